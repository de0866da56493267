/*
 * Finds the files of a folder that are new since a reference time, then either counts them or
 * takes them into a visit. A load lists the folder, filters the listing, and copies and records
 * the files one at a time, stopping at the first failure. The filter and the next reference time
 * share one margin, so a file held back as too fresh by one load is still new to the next.
 */
#include "visits/FolderNasluchu.h"

#include "data/db/DbConnection.h"
#include "data/util/Pliki.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace folder_nasluchu {

QList<PlikFolderu> NowePliki(const QList<PlikFolderu>& lista, const QDateTime& odniesienie,
                             const QDateTime& chwilaListy, const QList<PobranyPlik>& pobrane, bool tylkoLiczba)
{
    const QDateTime granicaZapisu = chwilaListy.addMSecs(-OkresZapisuMs);
    QList<PlikFolderu> nowe;
    for (const PlikFolderu& p : lista) {
        // Either time is enough, because a file copied into the folder can keep its old write time
        // and only its creation time is recent. An invalid time counts for nothing, so a file with
        // neither is not new.
        const bool nowszy = (p.Utworzony.isValid() && p.Utworzony > odniesienie)
                            || (p.Zmieniony.isValid() && p.Zmieniony > odniesienie);
        if (!nowszy)
            continue;
        // A file rewritten under the same name with another size or write time no longer matches
        // and is taken again.
        if (pobrane.contains(PobranyPlik{p.Nazwa, p.Rozmiar, p.Zmieniony}))
            continue;
        if (!tylkoLiczba && ((p.Zmieniony.isValid() && p.Zmieniony > granicaZapisu)
                             || (p.Utworzony.isValid() && p.Utworzony > granicaZapisu)))
            continue;
        nowe << p;
    }
    return nowe;
}

QDateTime NoweOdniesienie(const QDateTime& chwilaListy)
{
    // This must be the same limit as in NowePliki. With a listing at 12:00:10, a file written at
    // 12:00:09 is skipped and stays newer than the new reference, 12:00:08; one written at exactly
    // 12:00:08 is taken now and is not newer later.
    return chwilaListy.addMSecs(-OkresZapisuMs);
}

QString RozszerzenieKopii(const QString& nazwa)
{
    const int kropka = nazwa.lastIndexOf(QLatin1Char('.'));
    if (kropka < 0)
        return QString();
    const QString r = nazwa.mid(kropka + 1);
    if (r.isEmpty() || r.size() > 10)
        return QString();
    // isLetterOrNumber also accepts letters such as "ł", hence the extra ASCII test. Only the part
    // after the last dot is looked at: "a.tar.gz" gives ".gz".
    for (const QChar c : r)
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return QString();
    return QLatin1Char('.') + r;
}

bool ListujFolder(const QString& folder, QList<PlikFolderu>& wynik)
{
    wynik.clear();
    const QDir d(folder);
    if (folder.isEmpty() || !d.exists() || !d.isReadable())
        return false;
    // A link could bring any file of the computer into the visit: only the device's own files are taken.
    const QStringList nazwy =
        d.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& n : nazwy) {
        InfoPliku info;
        if (!PobierzInfoPliku(d.filePath(n), info))
            continue;
        wynik << PlikFolderu{n, info.Utworzony, info.Zmieniony, info.Rozmiar};
    }
    return true;
}

WynikFolderu WczytajFolder(mir::DbConnection* db, const ParametryFolderu& p)
{
    WynikFolderu w;
    QList<PlikFolderu> lista;
    if (!ListujFolder(p.Folder, lista)) {
        w.FolderNieczytelny = true;
        return w;
    }
    const QList<PlikFolderu> nowe = NowePliki(lista, p.Odniesienie, p.Teraz, p.Pobrane, p.TylkoLiczba);
    // Counting ends before anything is copied or written, so it does not use `db`.
    if (p.TylkoLiczba) {
        w.Liczba = nowe.size();
        return w;
    }
    w.Odniesienie = NoweOdniesienie(p.Teraz);
    const QString zdjecia = mir::DolaczDoFolderu(p.FolderDanych, QStringLiteral("zdjecia"));
    const QDir zrodla(p.Folder);
    for (const PlikFolderu& plik : nowe) {
        const QString zrodlo = zrodla.filePath(plik.Nazwa);
        QString blad;
        const QString kopia = mir::KopiujDoWolnegoPliku(zrodlo, zdjecia, QStringLiteral("zdjecie_%1").arg(p.IdWizyty),
                                                        RozszerzenieKopii(plik.Nazwa), &blad);
        if (kopia.isEmpty()) {
            w.BladKopii = true;
            w.Blad = blad;
            break;
        }
        // The row comes after the copy, so that it never names a file that was not made.
        if (!db || !db->Exec(QStringLiteral("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA, SCIEZKA) values (?, ?, ?)"),
                             {p.IdWizyty, plik.Nazwa, kopia}, &w.Blad)) {
            // No row names the copy: it would only take space.
            QFile::remove(mir::DolaczDoFolderu(zdjecia, kopia));
            break;
        }
        w.Pobrane << PobranyPlik{plik.Nazwa, plik.Rozmiar, plik.Zmieniony};
        // The source goes last, once both the copy and its row exist. A failed delete does not
        // stop the loop.
        if (p.UsunZrodla)
            QFile::remove(zrodlo);
        ++w.Liczba;
    }
    return w;
}

}  // namespace folder_nasluchu
