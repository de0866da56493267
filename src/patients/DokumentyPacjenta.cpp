/*
 * Lists, adds and deletes a patient's documents, keeping each `wyniki` row in step with its file
 * in the documents folder. Both ways of adding put the file in place first and store the row
 * through `ZapiszWynik` second, removing the file again if the row fails. Deleting goes the other
 * way, row first and file second. So a step that fails midway is not meant to leave a row pointing
 * at a file that was never written.
 */
#include "patients/DokumentyPacjenta.h"

#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/db/TADOQuery.h"
#include "patients/ZdjeciaWizyt.h"
#include "shell/Foldery.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <exception>

namespace {

const QString kPodfolder = QStringLiteral("dokumentacja/");
// The select in `WczytajDokumentyPacjenta` spells this 5 out in its text, so the two must change
// together or new documents drop out of the list.
constexpr int kTypDokumentu = 5;

QString FolderDokumentow(const QString& folderDanych) { return mir::DolaczDoFolderu(folderDanych, kPodfolder); }

}  // namespace

bool WczytajDokumentyPacjenta(mir::DbConnection& db, int idPacjenta, QList<DokumentPacjenta>& wynik)
{
    wynik.clear();
    try {
        mir::TADOQuery q(&db);
        q.SetSQL(QStringLiteral("select id_wynik, data, nazwa, wartosc from wyniki where typ=5 and IDPAC=?"
                                " order by data desc, id_wynik desc"));
        q.SetParams({idPacjenta});
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            DokumentPacjenta d;
            d.Id = q.FieldByName(QStringLiteral("id_wynik")).AsInteger();
            d.Data = q.FieldByName(QStringLiteral("data")).AsDateTime().date();
            d.Nazwa = q.FieldByName(QStringLiteral("nazwa")).AsString();
            d.NazwaOdczytana = q.FieldByName(QStringLiteral("nazwa")).Value();
            d.Plik = q.FieldByName(QStringLiteral("wartosc")).AsString();
            wynik << d;
        }
    } catch (const std::exception&) {
        // Rows appended before the exception stay in `wynik`, so a caller must check the result
        // before taking the list as complete.
        return false;
    }
    return true;
}

WynikDokumentu DodajPlikDokumentu(TMirDM& dm, const QString& folderDanych, int idPacjenta, int idWizyty,
                                  const QString& plik)
{
    WynikDokumentu w;
    const QString folder = FolderDokumentow(folderDanych);
    mir::UtworzFolder(folder);
    const QFileInfo info(plik);
    // `suffix()` is the part after the last dot: "wynik.tar.gz" gives ".gz" here and the row name
    // "wynik.tar" below. A source without an extension adds no dot.
    const QString rozszerzenie = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString blad;
    const QString nazwa = mir::KopiujDoWolnegoPliku(plik, folder, QStringLiteral("dokument_r_%1").arg(idPacjenta),
                                                    rozszerzenie, &blad);
    if (nazwa.isEmpty()) {
        w.Blad = QStringLiteral("Pliku [") + plik + QStringLiteral("]nie można skopiować do folderu: ") + folder;
        return w;
    }
    int id = -1;
    if (!ZapiszWynik(dm, idPacjenta, idWizyty, -1, kTypDokumentu, -1, info.completeBaseName(), nazwa, id)) {
        // No row names the copy: it would only take room.
        QFile::remove(mir::DolaczDoFolderu(folder, nazwa));
        w.Blad = QStringLiteral("Pliku [") + plik + QStringLiteral("]nie można skopiować do folderu: ") + folder;
        return w;
    }
    w.IdWyniku = id;
    w.Plik = nazwa;
    return w;
}

WynikDokumentu DodajSkanDokumentu(TMirDM& dm, const QString& folderDanych, int idPacjenta, int idWizyty,
                                  const QString& nazwa, const QStringList& strony,
                                  const std::function<bool(const QString& pdf, const QStringList& strony)>& zapiszPdf)
{
    WynikDokumentu w;
    const QString folder = FolderDokumentow(folderDanych);
    // Set in advance so that each early return carries the message; only the success path clears
    // it.
    w.Blad = QStringLiteral("Pliku nie można utworzyć lub nie można go skopiować do folderu: ") + folder;
    mir::UtworzFolder(folder);
    // The number is taken by an empty file first; the PDF then replaces it whole.
    const QString plik = mir::UtworzWolnyPlik(folder, QStringLiteral("skan_dokumentu_%1").arg(idPacjenta),
                                              QStringLiteral(".pdf"));
    if (plik.isEmpty())
        return w;
    const QString pdf = mir::DolaczDoFolderu(folder, plik);
    int id = -1;
    // The order matters: the row is stored only after the PDF was written, and an empty
    // `zapiszPdf` counts as a failure. The removal below takes away either the reserved empty file
    // or the finished PDF.
    if (!zapiszPdf || !zapiszPdf(pdf, strony)
        || !ZapiszWynik(dm, idPacjenta, idWizyty, -1, kTypDokumentu, -1, nazwa, plik, id)) {
        QFile::remove(pdf);
        return w;
    }
    w.Blad.clear();
    w.IdWyniku = id;
    w.Plik = plik;
    return w;
}

bool UsunDokumentPacjenta(mir::DbConnection& db, const QString& folderDanych, qint64 idWyniku, const QString& plik,
                          QString* blad)
{
    const QString pelna = PlikZalacznikaDoUsuniecia(folderDanych, kPodfolder, plik);
    // If the delete fails, the file is left alone and the row still has its document. The result
    // reports the row only, not the file's removal.
    if (!db.Exec(QStringLiteral("delete from wyniki where id_wynik=?"), {idWyniku}, blad))
        return false;
    if (!pelna.isEmpty())
        QFile::remove(pelna);
    return true;
}

