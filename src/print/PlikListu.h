#pragma once
// The free name of a letter file in the user's documents folder.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <functional>

namespace mir::druk {

/// Creates a new empty file (for its owner only) named "dokument_mirovle_" + the time as
/// "dd-MM-yyyy hh_mm_ss" + ".doc" in `folder`; while that name is taken, the same with "_" + n before
/// ".doc" (n from 1), the time taken again at every try. The name is taken with create-new, so no file
/// that exists, or appears meanwhile, is ever replaced. The path, or "" with the Polish reason in `blad`.
/// `zegar` gives the time (the wall clock when empty).
QString NowyPlikListu(const QString& folder, const std::function<QDateTime()>& zegar = {}, QString* blad = nullptr);

/// Creates `sciezka` empty and for its owner only (0600, whatever the umask), never over an existing name nor
/// through a link in its place. 0, or the system's error number (EEXIST: the name is taken).
int UtworzNowyPlik(const QString& sciezka);

/// Creates (as `UtworzNowyPlik`) the first free path `nazwa(n)` gives for n = 0, 1, … up to `prob` tries.
/// The path, or "" with the system's error number in `numer` (EEXIST when every try was taken).
QString UtworzPierwszyWolnyPlik(const std::function<QString(int)>& nazwa, int prob, int& numer);

}  // namespace mir::druk
