#pragma once
// The patient's attached documents: rows of `wyniki` of kind 5 whose files lie in the data folder's
// "dokumentacja/" (added files "dokument_r_<patient>_<n><ext>", scans "skan_dokumentu_<patient>_<n>.pdf").
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

class TMirDM;
namespace mir {
class DbConnection;
}

/// One document row as stored.
struct DokumentPacjenta {
    qint64 Id = 0;  ///< id_wynik
    QDate Data;
    QString Nazwa;
    QVariant NazwaOdczytana;  ///< the stored name as read (NULL kept): a rename is saved over it
    QString Plik;   ///< wartosc: the stored file name
};

/// The patient's documents, newest day first, the same day by the higher key first. False when the query
/// failed (the list then holds what was read).
bool WczytajDokumentyPacjenta(mir::DbConnection& db, int idPacjenta, QList<DokumentPacjenta>& wynik);

/// What adding a document stored.
struct WynikDokumentu {
    int IdWyniku = -1;  ///< the new row, -1 when nothing was stored
    QString Plik;       ///< the stored file name
    QString Blad;       ///< the message for the user when nothing was stored
};

/// Copies `plik` into `folderDanych`'s "dokumentacja/" under the patient's first free number (never over a
/// file, for the owner only) and stores the row named after the source (without folder and extension) for
/// the calling visit (-1 none). A row that cannot be stored takes the copy away again.
WynikDokumentu DodajPlikDokumentu(TMirDM& dm, const QString& folderDanych, int idPacjenta, int idWizyty,
                                  const QString& plik);

/// Joins the scanned pages into one PDF "skan_dokumentu_<patient>_<n>.pdf" through `zapiszPdf` (which
/// replaces the reserved name whole or not at all) and stores its row under `nazwa`. On any failure no
/// file and no row are left; the pages are never touched here.
WynikDokumentu DodajSkanDokumentu(TMirDM& dm, const QString& folderDanych, int idPacjenta, int idWizyty,
                                  const QString& nazwa, const QStringList& strony,
                                  const std::function<bool(const QString& pdf, const QStringList& strony)>& zapiszPdf);

/// Deletes the row and then the file, but only a plain stored name of a regular file inside
/// "dokumentacja/": rows naming files elsewhere lose the row only. False with the reason when the row
/// could not be deleted (the file then stays).
bool UsunDokumentPacjenta(mir::DbConnection& db, const QString& folderDanych, qint64 idWyniku, const QString& plik,
                          QString* blad = nullptr);

