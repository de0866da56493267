#pragma once
// The renumbering of stored visit pictures: every row of `zdjecia` whose file exists gets a copy named
// "zdjecie_<visit>_<n><extension>" in the data folder's "zdjecia/" and its row points at the copy.
#include <QtCore/QString>

namespace mir {
class DbConnection;
}

struct WynikNumeracjiZdjec {
    int Zmienione = 0;  // rows that now name their copy
    QString Blad;       // empty when every row was done
};

/// Walks every picture row in key order. A row whose file is missing keeps its path. The copy is written
/// under the first free name (mir::KopiujDoWolnegoPliku, never over a file); the old file stays. The first
/// failure ends the run with its reason; the rows changed before keep their new names.
WynikNumeracjiZdjec NumerujZdjecia(mir::DbConnection& db, const QString& folderDanych);
