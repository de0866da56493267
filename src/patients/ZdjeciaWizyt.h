#pragma once
// Pictures and files of visits (table `zdjecia`, files in the data folder's "zdjecia/"): the rows of a
// patient or a visit, adding a copy of a chosen file, deleting an entry, and which of the visit window's
// picture buttons an entry allows.
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include "patients/WydrukiWizyty.h"

namespace mir {
class DbConnection;
}

/// One row of `zdjecia` with its visit's date, as stored.
struct WpisZdjecia {
    qint64 IdZdjecia = 0;
    int IdWizyty = -1;
    QDate DataWizyty;
    QString Nazwa;
    QString Sciezka;  ///< as stored: a name in "zdjecia/", a path, or a web address
};

/// The entries of the visit, or of every visit of the patient (`wszystkie`), newest visit first, then by
/// visit and entry; entries whose visit row is gone are not among them. False when the query failed (the
/// list then holds what was read).
bool WpisyZdjecWizyt(mir::DbConnection& db, int idPacjenta, int idWizyty, bool wszystkie, QList<WpisZdjecia>& wynik);

/// The result of adding a file to a visit.
struct WynikDodaniaZdjecia {
    qint64 IdZdjecia = 0;  ///< the new row; 0 when nothing was stored
    QString Sciezka;       ///< the stored name "zdjecie_<visit>_<n><extension>"
    bool BladKopii = false;
    QString Blad;          ///< why nothing was stored
};

/// Copies `plik` into `folderDanych`'s "zdjecia/" under the visit's first free number, keeping its
/// extension as the file system spells it, and stores the entry named after the file. A visit id below 1
/// stores nothing; a row that cannot be written takes its copy away again.
WynikDodaniaZdjecia DodajZdjecieWizyty(mir::DbConnection& db, const QString& folderDanych, int idWizyty,
                                       const QString& plik);

/// The file that deleting an entry may remove: only a plain stored name (no folder, not "." or "..",
/// no web address) of a regular file, no link, inside `folderDanych`'s "zdjecia/". "" otherwise: entries
/// naming a file elsewhere lose their row only.
QString PlikZdjeciaDoUsuniecia(const QString& folderDanych, const QString& sciezka);
/// The same rule for a stored attachment name in `podfolder` (ending with '/') of `folderDanych`.
QString PlikZalacznikaDoUsuniecia(const QString& folderDanych, const QString& podfolder, const QString& sciezka);

/// Deletes the entry's row and then, per PlikZdjeciaDoUsuniecia, its file. False with the reason when
/// the row could not be deleted (the file then stays); a file that cannot be removed is left.
bool UsunZdjecieWizyty(mir::DbConnection& db, const QString& folderDanych, qint64 idZdjecia, const QString& sciezka,
                       QString* blad = nullptr);

/// Writes a new display name; an empty one stores nothing and false comes back.
bool ZmienNazweZdjecia(mir::DbConnection& db, qint64 idZdjecia, const QString& nazwa, QString* blad = nullptr);

/// The state of the visit window's picture buttons after a selection change.
struct PrzyciskiZdjec {
    bool Podglad = false;   ///< "Podgląd"
    bool Dodawanie = false; ///< "Dodaj", "Skanuj", "Dodaj jako link", the audio buttons, "Wczytaj z folderu"
    bool Usun = false;      ///< "Usuń"
    bool Edytuj = false;    ///< "Edytuj"
};

/// `zaznaczony` whether a row is selected; `idWizytyWiersza` and `sciezka` that row's; `idWizyty` the
/// window's visit (-1 unsaved); `edycjaPoprzednich` the "T" of the value kept under KOD 210.
PrzyciskiZdjec StanPrzyciskowZdjec(bool zaznaczony, bool mozeDodawacPliki, int idWizytyWiersza, int idWizyty,
                                   bool edycjaPoprzednich, const QString& sciezka);

/// The external documents (rows of `wyniki` of kinds 2 and 4) of the visit, or of the patient
/// (`wszystkie`), whose file exists in the data folder's "dokumentacja/" (the data folder of the program
/// when `folderDanych` is empty); newest first. False when the query failed (the list then holds what was
/// read). `IdWizyty` of each holds the row's visit.
bool PlikiDokumentowWizyt(mir::DbConnection& db, int idPacjenta, int idWizyty, bool wszystkie,
                          QList<PlikWizyty>& wynik, const QString& folderDanych = QString());
