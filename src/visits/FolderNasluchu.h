#pragma once
// The watched folder of the visit window: devices in the surgery (an ultrasound scanner, a camera) save
// files there while a visit is open, and the visit takes every file that appeared or changed since the
// window was opened. Which files count is a pure function of a listing, so that it can be reasoned about
// (and tested) without a clock or a disk; the load itself copies, records and optionally deletes.
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace mir {
class DbConnection;
}

namespace folder_nasluchu {

/// One file of the folder as listed.
struct PlikFolderu {
    QString Nazwa;  ///< without the folder
    QDateTime Utworzony;
    QDateTime Zmieniony;
    qint64 Rozmiar = 0;
};

/// A file already taken into the visit: the same name, size and last write is not taken again.
struct PobranyPlik {
    QString Nazwa;
    qint64 Rozmiar = 0;
    QDateTime Zmieniony;
    bool operator==(const PobranyPlik& o) const
    {
        return Nazwa == o.Nazwa && Rozmiar == o.Rozmiar && Zmieniony == o.Zmieniony;
    }
};

/// A file written this little before the listing may still be open in the device that writes it.
constexpr qint64 OkresZapisuMs = 2000;

/// The files of `lista` that count as new against `odniesienie`: created or written strictly after it and
/// not already taken. A load (`tylkoLiczba` false) leaves out files written less than OkresZapisuMs before
/// `chwilaListy`, to be taken by the next load; the count includes them, since they are waiting all the same.
QList<PlikFolderu> NowePliki(const QList<PlikFolderu>& lista, const QDateTime& odniesienie,
                             const QDateTime& chwilaListy, const QList<PobranyPlik>& pobrane, bool tylkoLiczba);

/// The reference time for the next load after one listed at `chwilaListy`: files too fresh to be taken
/// then are still newer than it.
QDateTime NoweOdniesienie(const QDateTime& chwilaListy);

/// The extension the stored copy keeps: "." + the source's extension when that is 1 to 10 letters and
/// digits, else "" (no extension, or one that could carry anything into a file name).
QString RozszerzenieKopii(const QString& nazwa);

/// The regular files of `folder` (no sub-folders, no links), in name order. False when the folder cannot
/// be listed.
bool ListujFolder(const QString& folder, QList<PlikFolderu>& wynik);

/// What a load or a count did.
struct WynikFolderu {
    bool FolderNieczytelny = false;
    int Liczba = 0;            ///< files taken (or, counting, found)
    bool BladKopii = false;    ///< a copy failed: the loop ended there, earlier files stay taken
    QString Blad;              ///< why the copy or the row failed
    QList<PobranyPlik> Pobrane;  ///< the files taken by this load
    QDateTime Odniesienie;     ///< the reference for the next load (loads only)
};

/// The parameters of one load.
struct ParametryFolderu {
    QString Folder;          ///< the watched folder
    QString FolderDanych;    ///< the copies go to its "zdjecia/"
    int IdWizyty = -1;
    QDateTime Odniesienie;
    QDateTime Teraz;         ///< the moment of the listing
    QList<PobranyPlik> Pobrane;
    bool TylkoLiczba = false;
    bool UsunZrodla = false; ///< delete each source after its row is written
};

/// Counts, or copies each new file into "zdjecia/" as "zdjecie_<visit>_<n><ext>" (n the first number no
/// file "zdjecie_<visit>_<n>" of any extension holds; the copy never overwrites) and records it in
/// `zdjecia` with NAZWA the source's name and SCIEZKA the copy's. A row that cannot be written takes its
/// copy away and ends the loop with the data layer's error in Blad.
WynikFolderu WczytajFolder(mir::DbConnection* db, const ParametryFolderu& p);

}  // namespace folder_nasluchu
