#pragma once
// Qt 6.4 hashes texts (QHash, QSet keys) with 256-bit AES code on processors that have VAES, and that code
// returns without clearing the upper halves of the vector registers. Until something clears them, every
// SSE instruction that follows waits on a merge with those halves: SQLite's and OpenSSL's page and record
// code, Qt's own text code and ours. A scan of a million index entries took twice as long after the first
// hash of a text, and the long reports a third longer as a whole.

namespace mir {

/// Makes Qt hash with its 128-bit AES code, which leaves no such state. Done once when the library loads,
/// before main() and before any table is seeded: the two codes give one key different hashes, so a table
/// filled before the change could no longer find its keys. Leaves Qt as it is when its version or its
/// record of the processor's features is not the one this was checked against. The program calls it
/// first thing in main(), which also links it into the program.
void HaszujBezRejestrowYmm();

}  // namespace mir
