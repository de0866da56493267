/*
 * Works out where the program's files lie and prepares those places on disk. ObliczFoldery decides
 * in a fixed order, as each answer rests on the one before: the place of the settings file settles
 * the portable mode, the mode settles the source of the data folder, and that folder names the
 * database. WejscieSystemowe supplies its inputs and file-system callbacks, and PrzygotujFoldery
 * copies the result into the program-wide variables before it touches the disk.
 * UsunPlikiTymczasowe stands apart and takes its folder from the caller.
 */
#include "shell/Foldery.h"

#include "shell/Globalne.h"
#include "shell/PlikIni.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace mir {

namespace {

// The program file of a portable copy: <copy>/Program/mirovel, or a developer build <copy>/Debug/mirovel.
const char* const kKoncowkiPrzenosne[] = {"/Program/mirovel", "/Debug/mirovel"};

// An empty name stays empty: a lone slash would mean the root folder and would defeat the later
// isEmpty() tests for an unknown folder.
QString ZUkosnikiem(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

}  // namespace

UkladFolderow ObliczFoldery(const WejscieFolderow& we)
{
    UkladFolderow u;
    // An unset callback counts as "no such file", so neither the portable mode nor an existing
    // database is found.
    const auto istnieje = [&we](const QString& p) { return we.Istnieje && we.Istnieje(p); };

    u.FolderAplikacji = QFileInfo(we.PlikProgramu).absolutePath();
    u.FolderDokumentow = ZUkosnikiem(we.FolderDokumentowSystemu);
    u.FolderKonfiguracji = ZUkosnikiem(we.FolderKonfiguracjiSystemu) + QStringLiteral("vantiro/") + KrotkaNazwa +
                           QLatin1Char('/');
    u.FolderyDoUtworzenia << u.FolderKonfiguracji;
    u.PlikUstawien = u.FolderKonfiguracji + KrotkaNazwa + QStringLiteral(".ini");
    u.PlikSekcji = u.FolderKonfiguracji + KrotkaNazwa + QStringLiteral("_sekcje.ini");
    u.SzablonBazy = u.FolderAplikacji + QStringLiteral("/baza/dbtemp");

    // A settings file beside the program makes a portable copy; blokada.loc cancels the mode,
    // the settings files staying beside the program.
    const QString obok = u.FolderAplikacji + QLatin1Char('/') + KrotkaNazwa;
    if (istnieje(obok + QStringLiteral(".ini"))) {
        u.UstawieniaObokProgramu = true;
        u.PlikUstawien = obok + QStringLiteral(".ini");
        u.PlikSekcji = obok + QStringLiteral("_sekcje.ini");
        u.TrybPrzenosny = !istnieje(u.FolderAplikacji + QStringLiteral("/blokada.loc"));
    }

    if (u.TrybPrzenosny) {
        // The data folder is the sibling BazaDanych of the program's folder; the stored Folder is not used.
        QString koncowka;
        // The leading slash in each ending makes the folder name match whole:
        // /x/MojProgram/mirovel is refused, while /x/Program/mirovel leaves /x and gives
        // /x/BazaDanych/.
        for (const char* k : kKoncowkiPrzenosne)
            if (we.PlikProgramu.endsWith(QLatin1String(k), Qt::CaseSensitive))
                koncowka = QLatin1String(k);
        if (koncowka.isEmpty()) {
            // Returns with FolderDanych and PlikBazy still empty, so no database is looked for
            // under a wrong name.
            u.ZlaNazwaPliku = true;
            return u;
        }
        u.FolderDanych = we.PlikProgramu.left(we.PlikProgramu.size() - koncowka.size()) + QStringLiteral("/BazaDanych/");
        u.FolderyDoUtworzenia << u.FolderDanych;
    } else if (we.FolderZUstawien) {
        // Read from PlikUstawien as settled above, so with a cancelled portable mode the file
        // beside the program is asked. A value of blanks alone counts as no folder.
        u.FolderDanych = ZUkosnikiem(we.FolderZUstawien(u.PlikUstawien).trimmed());
    }

    const QString nazwaBazy = KrotkaNazwa + QStringLiteral(".db");
    if (u.FolderDanych.isEmpty()) {
        u.FolderStartowyBazy = u.FolderDokumentow + KrotkaNazwa + QLatin1Char('/');
        const QString kandydat = u.FolderStartowyBazy + QStringLiteral("dane/");
        // The default folders are listed even when no database is there yet, but FolderDanych
        // takes this place only if the file exists.
        u.FolderyDoUtworzenia << kandydat << kandydat + QStringLiteral("zdjecia")
                              << kandydat + QStringLiteral("dokumentacja");
        if (istnieje(kandydat + nazwaBazy)) {
            u.FolderDanych = kandydat;
            u.FolderDoUstawien = kandydat;
        }
    }
    // No data folder is known: PlikBazy stays empty and BrakBazy false, which differs from a known
    // folder lacking its database.
    if (u.FolderDanych.isEmpty())
        return u;

    u.PlikBazy = u.FolderDanych + nazwaBazy;
    for (const QString& podfolder : {QStringLiteral("zdjecia"), QStringLiteral("dokumentacja")}) {
        const QString f = u.FolderDanych + podfolder;
        // The default place has already listed both subfolders above, hence the test for
        // duplicates. A data folder named in the settings is not listed itself; it comes into
        // being as their parent.
        if (!u.FolderyDoUtworzenia.contains(f))
            u.FolderyDoUtworzenia << f;
    }
    if (!istnieje(u.PlikBazy)) {
        if (u.TrybPrzenosny)
            u.KopiujSzablon = true;
        else
            u.BrakBazy = true;
    }
    return u;
}

WejscieFolderow WejscieSystemowe()
{
    WejscieFolderow we;
    we.PlikProgramu = QCoreApplication::applicationFilePath();
    we.FolderKonfiguracjiSystemu = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    we.FolderDokumentowSystemu = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // isFile() follows links and refuses folders, so a folder named mirovel.db does not pass for a
    // database.
    we.Istnieje = [](const QString& p) { return QFileInfo(p).isFile(); };
    we.FolderZUstawien = [](const QString& plik) {
        return PlikIni(plik).CzytajTekst(QStringLiteral("Baza"), QStringLiteral("Folder"), QString());
    };
    return we;
}

bool UtworzFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    // Made absolute and cleaned first, so that the split below meets no "." or ".." parts and can
    // rebuild the path from the root.
    const QString bezwzgledny = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(bezwzgledny).isDir())
        return true;
    // Parents first; each folder we make is for the user only.
    const QStringList czesci = bezwzgledny.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString sciezka;
    for (const QString& c : czesci) {
        sciezka += QLatin1Char('/') + c;
        if (QFileInfo(sciezka).isDir())
            continue;
        // A failed mkdir is accepted when the folder exists by now, as another process may have
        // made it since the test above.
        if (::mkdir(QFile::encodeName(sciezka).constData(), 0700) != 0 && !QFileInfo(sciezka).isDir())
            return false;
    }
    return true;
}

WynikFolderow PrzygotujFoldery(const UkladFolderow& u)
{
    WynikFolderow wynik;
    FolderAplikacji = u.FolderAplikacji;
    FolderKonfiguracji = u.FolderKonfiguracji;
    PlikUstawien = u.PlikUstawien;
    PlikSekcji = u.PlikSekcji;
    TrybPrzenosny = u.TrybPrzenosny;
    FolderDanych = u.FolderDanych;
    PlikBazy = u.PlikBazy;
    // Folders come before the settings write below, because the settings file may lie in a
    // configuration folder that does not exist yet.
    for (const QString& f : u.FolderyDoUtworzenia)
        UtworzFolder(f);
    if (u.ZlaNazwaPliku) {
        wynik.Zakoncz = true;
        wynik.Komunikaty << QString::fromUtf8(KomunikatZlaNazwa);
        return wynik;
    }
    if (!u.FolderDoUstawien.isEmpty())
        PlikIni::ZapiszWartoscWPliku(u.PlikUstawien, QStringLiteral("Baza"), QStringLiteral("Folder"),
                                     u.FolderDoUstawien);
    if (u.BrakBazy)
        wynik.Komunikaty << QString::fromUtf8(KomunikatBrakPliku) + u.PlikBazy;
    return wynik;
}

int UsunPlikiTymczasowe(const QString& folder)
{
    // Without a folder the search would start wherever the process stands.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return 0;
    // Only where the program puts them (the folder itself and its "tempPDF"), never deeper: in a
    // portable copy the folder is the shared data folder, whose documents may carry such names. Only
    // this user's own files: other users of a shared folder may still be working with theirs.
    int usuniete = 0;
    for (const QString& miejsce : {folder, QDir(folder).filePath(QStringLiteral("tempPDF"))}) {
        QDirIterator it(miejsce, QStringList{QStringLiteral("file_temp_*")},
                        QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        while (it.hasNext()) {
            const QString plik = it.next();
            struct stat st;
            // lstat looks at the entry itself and not at a link's target. The regular-file test is
            // needed because QDir::System also lists pipes, sockets and devices.
            if (::lstat(QFile::encodeName(plik).constData(), &st) != 0 || !S_ISREG(st.st_mode)
                || st.st_uid != ::getuid())
                continue;
            if (QFile::remove(plik))
                ++usuniete;
        }
    }
    return usuniete;
}

}  // namespace mir
