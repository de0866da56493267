#include "patients/NumeracjaZdjec.h"

#include "data/db/DbConnection.h"
#include "data/util/Pliki.h"
#include "data/db/TADOQuery.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <vector>

namespace {

struct WierszZdjecia {
    qint64 Id = 0;
    int IdWizyty = 0;
    QString Sciezka;
};

/// The stored path's extension with its dot ("" when it has none); a Windows path is read as one.
QString Rozszerzenie(QString sciezka)
{
    sciezka.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString nazwa = sciezka.section(QLatin1Char('/'), -1);
    const int kropka = nazwa.lastIndexOf(QLatin1Char('.'));
    return kropka < 0 ? QString() : nazwa.mid(kropka);
}

}  // namespace

WynikNumeracjiZdjec NumerujZdjecia(mir::DbConnection& db, const QString& folderDanych)
{
    WynikNumeracjiZdjec w;
    // The rows are read whole first: the updates below must not meet a statement still stepping the table.
    std::vector<WierszZdjecia> wiersze;
    try {
        mir::TADOQuery q(&db);
        q.SetSQL(QStringLiteral("select IDZDJECIA, IDWIZYTYZDJECIA, SCIEZKA from zdjecia order by IDZDJECIA"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            wiersze.push_back({q.Fields(0).AsInteger(), q.Fields(1).AsInteger(), q.Fields(2).AsString()});
    } catch (const std::exception& e) {
        w.Blad = QString::fromUtf8(e.what());
        return w;
    }
    const QString folder = mir::DolaczDoFolderu(folderDanych, QStringLiteral("zdjecia"));
    for (const WierszZdjecia& r : wiersze) {
        const QString plik = PelnaSciezkaZalacznika(r.Sciezka, 1, folderDanych);
        if (plik.isEmpty() || !QFileInfo(plik).isFile())
            continue;
        const QString nazwa = mir::KopiujDoWolnegoPliku(plik, folder, QStringLiteral("zdjecie_%1").arg(r.IdWizyty),
                                                        Rozszerzenie(r.Sciezka), &w.Blad);
        if (nazwa.isEmpty())
            return w;
        if (!db.Exec(QStringLiteral("update zdjecia set SCIEZKA=? where IDZDJECIA=?"), {nazwa, r.Id}, &w.Blad)) {
            // No row names the copy: it would only take a number.
            QFile::remove(QDir(folder).filePath(nazwa));
            return w;
        }
        ++w.Zmienione;
    }
    return w;
}
