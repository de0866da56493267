#pragma once
// A port for the tests' stand-in servers, and for connections that must be refused.

namespace wspolne {

/// A port on 127.0.0.1 that was free a moment ago and has no listener now (another process may still take
/// it before the test does); 0 when the system gave none.
int WolnyPort();

}  // namespace wspolne
