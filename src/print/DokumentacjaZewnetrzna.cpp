/*
 * Takes a file chosen by the user into the documentation folder and registers it in the database.
 * The steps depend on their order: the extension is checked, the folder is made and checked, a
 * free name is reserved by creating an empty file, the bytes are copied into that file, and only
 * then is the row written. A row is thus not written for a copy that failed. Once the name is
 * reserved, a failing step removes the file before the message is shown.
 */
#include "print/DokumentacjaZewnetrzna.h"

#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/util/ZapisPliku.h"
#include "print/PlikListu.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace mir::druk {

namespace {

constexpr int kNajwiecejProb = 100000;

// Compares paths with links and ".." resolved. canonicalFilePath() is empty for a path that does
// not exist, so both must exist already. The added slash keeps "/dane/dok2" from counting as
// inside "/dane/dok".
bool WewnatrzFolderu(const QString& folder, const QString& sciezka)
{
    const QString f = QFileInfo(folder).canonicalFilePath();
    const QString s = QFileInfo(sciezka).canonicalFilePath();
    return !f.isEmpty() && !s.isEmpty() && s.startsWith(f + QLatin1Char('/'));
}

// Copies the bytes of `zrodlo` into the file `cel` made for it; the file is synced before it counts.
bool KopiujDo(const QString& zrodlo, const QString& cel)
{
    QFile wej(zrodlo);
    QFile wyj(cel);
    // ExistingOnly makes the open fail if the reserved file has gone, instead of creating a new
    // one under that name.
    if (!wej.open(QIODevice::ReadOnly) || !wyj.open(QIODevice::WriteOnly | QIODevice::ExistingOnly))
        return false;
    QByteArray bufor(1 << 16, Qt::Uninitialized);
    while (true) {
        const qint64 n = wej.read(bufor.data(), bufor.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (wyj.write(bufor.constData(), n) != n)
            return false;
    }
    // flush() must come first: it hands Qt's own buffer to the system, and fsync() syncs only what
    // the system already holds.
    if (!wyj.flush() || ::fsync(wyj.handle()) != 0)
        return false;
    // close() returns nothing, so a failure in it shows only through error().
    wyj.close();
    return wyj.error() == QFileDevice::NoError;
}

}  // namespace

QString PrefiksDokumentacji(int idWizyty, int idPacjenta)
{
    if (idWizyty > 0)
        return QStringLiteral("dokument_w_") + QString::number(idWizyty) + QLatin1Char('_');
    return QStringLiteral("dokument_p_") + QString::number(idPacjenta) + QLatin1Char('_');
}

bool RozszerzenieDokumentacji(const QString& plik, QString& rozszerzenie)
{
    // Cleared first, so a refused name leaves no old extension with the caller. "skan.tar.gz"
    // gives ".gz", while "skan." is refused because nothing follows the dot.
    rozszerzenie.clear();
    const QString nazwa = QFileInfo(plik).fileName();
    const int kropka = nazwa.lastIndexOf(QLatin1Char('.'));
    if (kropka < 0)
        return true;
    const QString r = nazwa.mid(kropka + 1);
    if (r.isEmpty() || r.size() > 10)
        return false;
    // isLetterOrNumber() alone would also let through letters such as "ą"; the limit of 128 leaves
    // only ASCII.
    for (const QChar c : r)
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return false;
    rozszerzenie = QLatin1Char('.') + r;
    return true;
}

QString ZarezerwujPlikDokumentacji(const QString& folder, const QString& prefiks, const QString& rozszerzenie,
                                   QString* blad)
{
    // Holds the system's error number when no file could be created, which is why it is read only
    // for an empty path.
    int numer = 0;
    const QString sciezka = UtworzPierwszyWolnyPlik(
        [&](int n) { return DolaczDoFolderu(folder, prefiks + QString::number(n + 1) + rozszerzenie); }, kNajwiecejProb,
        numer);
    if (sciezka.isEmpty() && blad)
        *blad = PowodBleduPliku(numer);
    return sciezka;
}

QString FolderDokumentacji(const QString& folderDanych)
{
    QString folder;
    if (!SciezkaWFolderze(folderDanych, QStringLiteral("dokumentacja"), folder))
        return QString();
    if (!QFileInfo(folder).isDir()) {
        // EEXIST is no failure here: another station may have made the folder after the check
        // above. If the name belongs to something other than a folder, the isDir() test below
        // refuses it.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            return QString();
    }
    // A folder put in its place meanwhile, or one reached through a link, may lead out of the data folder.
    if (!WewnatrzFolderu(folderDanych, folder) || !QFileInfo(folder).isDir())
        return QString();
    return folder;
}

int DodajPlikDoDokumentacji(TMirDM& dm, const QString& folderDanych, const QString& nazwa, const QString& zrodlo,
                            int idWizyty, int idPacjenta, PytaniaIKomunikaty* komunikaty)
{
    PytaniaIKomunikaty& k = KomunikatyLubOkienne(komunikaty);
    if (zrodlo.isEmpty() || !QFileInfo(zrodlo).isFile()) {
        k.Pokaz(QStringLiteral("Plik, który ma być skopiowany nie istnieje!"));
        return -1;
    }
    QString rozszerzenie;
    if (!RozszerzenieDokumentacji(zrodlo, rozszerzenie)) {
        k.Pokaz(QStringLiteral("Nieprawidłowa nazwa pliku: ") + QFileInfo(zrodlo).fileName());
        return -1;
    }
    const QString bladKopii = QStringLiteral("Pliku nie można skopiować dokumentu do folderu: ")
                              + DolaczDoFolderu(folderDanych, QStringLiteral("dokumentacja/"));
    const QString folder = FolderDokumentacji(folderDanych);
    const QString cel = folder.isEmpty() ? QString()
                                         : ZarezerwujPlikDokumentacji(folder, PrefiksDokumentacji(idWizyty, idPacjenta),
                                                                      rozszerzenie);
    if (cel.isEmpty()) {
        k.Pokaz(bladKopii);
        return -1;
    }
    // The reserved file already exists at this point, so a failure has to remove it or an empty
    // file would keep the name taken.
    if (!WewnatrzFolderu(folder, cel) || !KopiujDo(zrodlo, cel)) {
        QFile::remove(cel);
        k.Pokaz(bladKopii);
        return -1;
    }
    // Starts at -1 so that a registration that sets no id counts as failed.
    int id = -1;
    WynikBadania(dm, idPacjenta, idWizyty, -1, 4, -1, nazwa, QFileInfo(cel).fileName(), true, id);
    if (id < 0) {
        QFile::remove(cel);
        k.Pokaz(QStringLiteral("Nie można zapisać dokumentu w bazie danych."));
        return -1;
    }
    return id;
}

}  // namespace mir::druk
