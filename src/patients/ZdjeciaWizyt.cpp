/*
 * Handles the files attached to visits: pictures, kept as a row in zdjecia plus a copy in the
 * zdjecia folder under the data folder, and documents listed from wyniki. Adding copies the file
 * before inserting the row, and removing deletes the row before the file, so a failed database
 * step never leaves a row whose file this code has deleted. Removal first passes the stored path
 * through the checks in PlikZalacznikaDoUsuniecia, which yields an empty path when the file must
 * be left alone.
 */
#include "patients/ZdjeciaWizyt.h"

#include "data/db/DbConnection.h"
#include "data/util/Pliki.h"
#include "data/db/TADOQuery.h"
#include "patients/NarzedziaObrazow.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <exception>
#include <sys/stat.h>

// Appends to `wynik` without clearing it, so the caller passes an empty list for a fresh one. On
// an exception the rows read so far stay in it and the result is false.
bool WpisyZdjecWizyt(mir::DbConnection& db, int idPacjenta, int idWizyty, bool wszystkie, QList<WpisZdjecia>& wynik)
{
    try {
        mir::TADOQuery q(&db);
        q.SetSQL(QStringLiteral("SELECT DATAWIZYTY,IDWIZYTY, IDKARTYWIZYTY, NAZWA, SCIEZKA, IDZDJECIA "
                                "FROM WIZYTY,ZDJECIA where IDWIZYTY = IDWIZYTYZDJECIA and ") +
                 (wszystkie ? QStringLiteral("IDKARTYWIZYTY=?") : QStringLiteral("IDWIZYTY=?")) +
                 QStringLiteral(" order by DATAWIZYTY desc, IDWIZYTY, IDZDJECIA"));
        // Both variants of the condition have a single placeholder, so one value is bound: the
        // patient's id for all visits, otherwise the visit's id.
        q.SetParams({wszystkie ? idPacjenta : idWizyty});
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            WpisZdjecia w;
            w.IdZdjecia = q.FieldByName(QStringLiteral("IDZDJECIA")).AsInteger();
            w.IdWizyty = q.FieldByName(QStringLiteral("IDWIZYTY")).AsInteger();
            w.DataWizyty = q.FieldByName(QStringLiteral("DATAWIZYTY")).AsDateTime().date();
            w.Nazwa = q.FieldByName(QStringLiteral("NAZWA")).AsString();
            w.Sciezka = q.FieldByName(QStringLiteral("SCIEZKA")).AsString();
            wynik.append(w);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

WynikDodaniaZdjecia DodajZdjecieWizyty(mir::DbConnection& db, const QString& folderDanych, int idWizyty,
                                       const QString& plik)
{
    WynikDodaniaZdjecia w;
    const QString folder = mir::DolaczDoFolderu(folderDanych, QStringLiteral("zdjecia"));
    // Checked before the copy, so that a visit without an id leaves no file behind.
    if (idWizyty < 1) {
        w.Blad = QStringLiteral("Wizyta nie została zapisana.");
        return w;
    }
    const QFileInfo info(plik);
    // Only the last suffix is kept, with its dot: "skan.tar.gz" gives ".gz", and a name without a
    // suffix gives an empty string rather than a lone dot.
    const QString rozszerzenie = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString blad;
    // The copy is named after the visit, for example from "zdjecie_12", while the original file
    // name survives only in NAZWA. The returned path is relative to `folder`, which is why the
    // cleanup below joins the two again.
    w.Sciezka = mir::KopiujDoWolnegoPliku(plik, folder, QStringLiteral("zdjecie_%1").arg(idWizyty), rozszerzenie,
                                          &blad);
    if (w.Sciezka.isEmpty()) {
        w.BladKopii = true;
        w.Blad = blad;
        return w;
    }
    // When the insert fails the fresh copy is removed and the path cleared, since no row would
    // refer to it. BladKopii is not set here, which lets the caller tell this failure from a
    // failed copy.
    if (!db.Exec(QStringLiteral("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA, SCIEZKA) values (?,?,?)"),
                 {idWizyty, info.fileName(), w.Sciezka}, &w.Blad)) {
        QFile::remove(mir::DolaczDoFolderu(folder, w.Sciezka));
        w.Sciezka.clear();
        return w;
    }
    w.IdZdjecia = db.LastInsertId();
    return w;
}

QString PlikZdjeciaDoUsuniecia(const QString& folderDanych, const QString& sciezka)
{
    return PlikZalacznikaDoUsuniecia(folderDanych, QStringLiteral("zdjecia/"), sciezka);
}

QString PlikZalacznikaDoUsuniecia(const QString& folderDanych, const QString& podfolder, const QString& sciezka)
{
    // Only a bare file name passes: "zdjecie_12.jpg" goes on, while "../a.jpg", "C:a.jpg" and
    // links give an empty result.
    if (sciezka.isEmpty() || sciezka == QLatin1String(".") || sciezka == QLatin1String("..")
        || sciezka.contains(QLatin1Char('/')) || sciezka.contains(QLatin1Char('\\')) || sciezka.contains(QChar(0))
        || sciezka.contains(QLatin1Char(':')) || mir::CzyLink(sciezka))
        return QString();
    QString pelna;
    if (!mir::SciezkaWFolderze(folderDanych, podfolder + sciezka, pelna))
        return QString();
    // lstat looks at the entry itself, so a symbolic link is not taken for the regular file it
    // points to. A missing file or a directory also ends with an empty path.
    struct stat st;
    if (::lstat(QFile::encodeName(pelna).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QString();
    return pelna;
}

bool UsunZdjecieWizyty(mir::DbConnection& db, const QString& folderDanych, qint64 idZdjecia, const QString& sciezka,
                       QString* blad)
{
    // The file is looked at before the row goes, the same way for every station.
    const QString plik = PlikZdjeciaDoUsuniecia(folderDanych, sciezka);
    // If the delete fails, the file is still in place for the row that remains.
    if (!db.Exec(QStringLiteral("delete from zdjecia where IDZDJECIA=?"), {idZdjecia}, blad))
        return false;
    // The outcome of the file removal is ignored: once the row is gone the result is true, even if
    // the file stays on disk.
    if (!plik.isEmpty())
        QFile::remove(plik);
    return true;
}

bool ZmienNazweZdjecia(mir::DbConnection& db, qint64 idZdjecia, const QString& nazwa, QString* blad)
{
    // An empty name is refused without touching `blad`, so the caller gets false with no message
    // from here.
    if (nazwa.isEmpty())
        return false;
    return db.Exec(QStringLiteral("update zdjecia set NAZWA=? where IDZDJECIA=?"), {nazwa, idZdjecia}, blad);
}

PrzyciskiZdjec StanPrzyciskowZdjec(bool zaznaczony, bool mozeDodawacPliki, int idWizytyWiersza, int idWizyty,
                                   bool edycjaPoprzednich, const QString& sciezka)
{
    PrzyciskiZdjec p;
    p.Podglad = zaznaczony;
    p.Dodawanie = mozeDodawacPliki;
    // A picture of visit 12 seen while visit 15 is open can be removed only with
    // `edycjaPoprzednich`; one of visit 15 does not need it.
    p.Usun = zaznaczony && mozeDodawacPliki && (edycjaPoprzednich || idWizytyWiersza == idWizyty);
    p.Edytuj = zaznaczony && mozeDodawacPliki && !mir::CzyLink(sciezka);
    return p;
}

bool PlikiDokumentowWizyt(mir::DbConnection& db, int idPacjenta, int idWizyty, bool wszystkie,
                          QList<PlikWizyty>& wynik, const QString& folderDanych)
{
    try {
        mir::TADOQuery q(&db);
        q.SetSQL(QStringLiteral("select * from wyniki where (typ=2 or typ=4) and ") +
                 (wszystkie ? QStringLiteral("IDPAC=?") : QStringLiteral("ID_WYNIK_WIZYTA=?")) +
                 QStringLiteral(" order by data desc, id_wynik desc"));
        q.SetParams({wszystkie ? idPacjenta : idWizyty});
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const QString zapis = q.FieldByName(QStringLiteral("wartosc")).AsString();
            // With no folder given, the call leaves out the third argument instead of passing an
            // empty one.
            const QString sciezka = folderDanych.isEmpty() ? PelnaSciezkaZalacznika(zapis, 2)
                                                           : PelnaSciezkaZalacznika(zapis, 2, folderDanych);
            // isFile is false for a missing file and for a directory, so rows pointing at either
            // are skipped without making the result false.
            if (sciezka.isEmpty() || mir::CzyLink(sciezka) || !QFileInfo(sciezka).isFile())
                continue;
            PlikWizyty p;
            p.DataWizyty = q.FieldByName(QStringLiteral("data")).AsDateTime().date();
            p.Nazwa = q.FieldByName(QStringLiteral("nazwa")).AsString();
            p.Sciezka = sciezka;
            p.IdWizyty = q.FieldByName(QStringLiteral("ID_WYNIK_WIZYTA")).AsInteger();
            wynik.append(p);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
