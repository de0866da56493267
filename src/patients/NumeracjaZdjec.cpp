#include "patients/NumeracjaZdjec.h"

#include "data/DbConnection.h"
#include "data/Pliki.h"
#include "data/TADOQuery.h"
#include "data/ZapisPliku.h"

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

bool Kopiuj(const QString& zrodlo, const QString& cel, QString* blad)
{
    QFile we(zrodlo);
    if (!we.open(QIODevice::ReadOnly)) {
        *blad = QStringLiteral("Nie można odczytać pliku\n[%1]\n%2").arg(zrodlo, we.errorString());
        return false;
    }
    mir::ZapisPliku z(cel, 0600, false);
    if (!z.Otworz()) {
        *blad = z.Blad();
        return false;
    }
    char bufor[64 * 1024];
    for (;;) {
        const qint64 n = we.read(bufor, sizeof bufor);
        if (n < 0) {
            z.Porzuc();
            *blad = QStringLiteral("Nie można odczytać pliku\n[%1]\n%2").arg(zrodlo, we.errorString());
            return false;
        }
        if (n == 0)
            break;
        if (!z.Pisz(bufor, n)) {
            *blad = z.Blad();
            return false;
        }
    }
    if (!z.Zatwierdz()) {
        *blad = z.Blad();
        return false;
    }
    return true;
}

}  // namespace

QString WolnaNazwaZdjecia(const QString& folder, int idWizyty, const QString& rozszerzenie)
{
    const QDir katalog(folder);
    for (int n = 1;; ++n) {
        const QString nazwa = QStringLiteral("zdjecie_%1_%2%3").arg(idWizyty).arg(n).arg(rozszerzenie);
        if (!QFileInfo::exists(katalog.filePath(nazwa)))
            return nazwa;
    }
}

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
        const QString nazwa = WolnaNazwaZdjecia(folder, r.IdWizyty, Rozszerzenie(r.Sciezka));
        if (!Kopiuj(plik, QDir(folder).filePath(nazwa), &w.Blad))
            return w;
        if (!db.Exec(QStringLiteral("update zdjecia set SCIEZKA=? where IDZDJECIA=?"), {nazwa, r.Id}, &w.Blad))
            return w;
        ++w.Zmienione;
    }
    return w;
}
