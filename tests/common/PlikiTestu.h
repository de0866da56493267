#pragma once
// Files the tests write and read back whole.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace wspolne {

/// Writes `dane` into `plik` (its folders made first); a failure fails the test.
void Zapisz(const QString& plik, const QByteArray& dane);

/// The whole file; empty when it cannot be read.
QByteArray Czytaj(const QString& plik);

/// Watches the modes of what lies under a folder while a file of patient data is being written there.
struct StrazPrawDostepu {
    int widziane = 0;      // entries looked at so far
    QStringList otwarte;   // "path mode" of each entry that group or others could open
    /// One look at every entry under `folder` (links not followed).
    void Sprawdz(const QString& folder);
};

}  // namespace wspolne
