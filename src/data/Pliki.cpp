/*
 * Builds paths of the program's files, searches folders by mask and reads file details. Foldery
 * holds the one shared set of folders, from which the short form of PelnaSciezkaZalacznika and
 * FolderProgramu take theirs at each call. ZnajdzPliki tests names with PasujeDoMaski, which
 * relies on PasujeWzorzec, and builds its paths with DolaczDoFolderu.
 */
#include "data/Pliki.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace mir {

FolderyProgramu& Foldery()
{
    static FolderyProgramu foldery;
    return foldery;
}

// An empty folder gives the bare name rather than "/name", which would point to the root.
QString DolaczDoFolderu(const QString& folder, const QString& nazwa)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + nazwa;
    return folder + QLatin1Char('/') + nazwa;
}

namespace {

// Wildcard match as the old file search did it: '*' any run, '?' one character, letter case ignored.
bool PasujeWzorzec(QStringView nazwa, QStringView wzorzec)
{
    // gwiazdka is the last '*' met and powrot the place in the name where its run ends. On a
    // mismatch the run grows by one character and matching resumes after the star: for "abab" and
    // "*ab" the first "ab" leaves text over, so the run grows to "ab" and the second one matches.
    qsizetype n = 0, w = 0;
    qsizetype gwiazdka = -1, powrot = 0;
    while (n < nazwa.size()) {
        if (w < wzorzec.size() && wzorzec[w] == QLatin1Char('*')) {
            gwiazdka = w++;
            powrot = n;
        } else if (w < wzorzec.size() &&
                   (wzorzec[w] == QLatin1Char('?') || wzorzec[w].toCaseFolded() == nazwa[n].toCaseFolded())) {
            ++n;
            ++w;
        } else if (gwiazdka >= 0) {
            w = gwiazdka + 1;
            n = ++powrot;
        } else {
            return false;
        }
    }
    // Stars left at the end match an empty run.
    while (w < wzorzec.size() && wzorzec[w] == QLatin1Char('*'))
        ++w;
    return w == wzorzec.size();
}

// "README" fails "read*.*" for want of a dot, then passes against "read*".
bool PasujeDoMaski(const QString& nazwa, const QString& maska)
{
    if (PasujeWzorzec(nazwa, maska))
        return true;
    // "name.*" also finds names without any extension ("*.*" finds every file).
    if (maska.endsWith(QLatin1String(".*")) && !nazwa.contains(QLatin1Char('.')))
        return PasujeWzorzec(nazwa, QStringView(maska).chopped(2));
    return false;
}

}  // namespace

}  // namespace mir

using namespace mir;

QString FolderProgramu()
{
    const FolderyProgramu& f = Foldery();
    return f.TrybPrzenosny ? f.FolderDanych : f.FolderKonfiguracji;
}

QString PelnaSciezkaZalacznika(const QString& nazwa, int rodzaj, const QString& folderDanych)
{
    static const char* const kSchematy[] = {"http://", "https://", "ftp://"};
    for (const char* s : kSchematy)
        if (nazwa.startsWith(QLatin1String(s), Qt::CaseInsensitive))
            return nazwa;
    // A name with a separator is taken as a path already and is not joined to folderDanych; only
    // its backslashes change. Web addresses have returned before this, so theirs stay.
    if (nazwa.contains(QLatin1Char('\\')) || nazwa.contains(QLatin1Char('/'))) {
        QString sciezka = nazwa;
        sciezka.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return sciezka;
    }
    // With folder "/dane", "a.jpg" of kind 1 becomes "/dane/zdjecia/a.jpg"; other kinds go to
    // dokumentacja.
    const QString podfolder = rodzaj == 1 ? QStringLiteral("zdjecia/") : QStringLiteral("dokumentacja/");
    return DolaczDoFolderu(folderDanych, podfolder + nazwa);
}

QString PelnaSciezkaZalacznika(const QString& nazwa, int rodzaj)
{
    return PelnaSciezkaZalacznika(nazwa, rodzaj, Foldery().FolderDanych);
}

// Adds to licznik without clearing it, so the caller sets the start value. A null lista only
// counts. Files of a folder come before those of its subfolders.
void ZnajdzPliki(const QString& folder, QStringList* lista, const QString& maska, int& licznik)
{
    const QDir katalog(folder);
    if (!katalog.exists())
        return;
    const QFileInfoList wpisy =
        katalog.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    int ile = 0;
    for (const QFileInfo& w : wpisy) {
        if (w.isDir() || !PasujeDoMaski(w.fileName(), maska))
            continue;
        ++ile;
        if (lista)
            lista->append(DolaczDoFolderu(folder, w.fileName()));
    }
    licznik += ile;
    for (const QFileInfo& w : wpisy) {
        // Linked folders are not entered, so a link back to a parent cannot make the recursion
        // endless. The mask applies to subfolder names too.
        if (!w.isDir() || w.isSymLink() || !PasujeDoMaski(w.fileName(), maska))
            continue;
        ZnajdzPliki(DolaczDoFolderu(folder, w.fileName()) + QLatin1Char('/'), lista, maska, licznik);
    }
}

bool PobierzInfoPliku(const QString& sciezka, InfoPliku& info)
{
    const QFileInfo fi(sciezka);
    const QString nazwa = fi.fileName();
    if (sciezka.isEmpty() || nazwa == QLatin1String(".") || nazwa == QLatin1String("..") || !fi.exists() ||
        fi.isDir())
        return false;
    info.Nazwa = nazwa;
    info.Rozmiar = fi.size();
    info.TylkoDoOdczytu = !fi.isWritable();
    info.Ukryty = fi.isHidden();
    const QDateTime zmieniony = fi.lastModified();
    const QDateTime utworzony = fi.birthTime();
    info.Zmieniony = zmieniony.toUTC();
    // Some file systems keep no creation time; the modification time then stands in for it.
    info.Utworzony = (utworzony.isValid() ? utworzony : zmieniony).toUTC();
    info.Odczytany = fi.lastRead().toUTC();
    return true;
}
