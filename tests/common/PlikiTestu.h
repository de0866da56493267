#pragma once
// Files the tests write and read back whole.
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace wspolne {

/// Writes `dane` into `plik` (its folders made first); a failure fails the test.
void Zapisz(const QString& plik, const QByteArray& dane);

/// The whole file; empty when it cannot be read.
QByteArray Czytaj(const QString& plik);

}  // namespace wspolne
