#include "shell/Baza.h"

#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "shell/Foldery.h"
#include "shell/Globalne.h"
#include "shell/PlikIni.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>

#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace mir {

QString DomyslneHasloBazy(const PlikIni& plik)
{
    const QString haslo = plik.CzytajTekst(QLatin1String(SekcjaHaslaDomyslnego), QLatin1String(KluczHaslaDomyslnego),
                                           QString());
    return haslo.isEmpty() ? QString::fromLatin1(WbudowaneHasloBazy) : haslo;
}

QString DomyslneHasloBazy()
{
    return DomyslneHasloBazy(PlikIni(PlikUstawien));
}

bool BazaChronionaHaslem(const QString& plik, const QString& haslo)
{
    if (haslo.isEmpty() || !QFileInfo(plik).isFile())
        return false;
    {
        DbConnection bezHasla;
        if (bezHasla.Open(plik, QByteArray(), false))
            return false;
    }
    DbConnection zHaslem;
    return zHaslem.Open(plik, haslo.toUtf8(), false);
}

namespace {

QString BezUkosnikaNaKoncu(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// The file and its journal (a connection cut short may leave one beside it).
void UsunPlikBazy(const QString& plik)
{
    QFile::remove(plik);
    QFile::remove(plik + QStringLiteral("-journal"));
}

void SynchronizujFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Gives `z` the name `cel` unless a file of that name exists: a hard link fails on an existing name; file
// systems without links (a FAT memory stick) take a rename that refuses to replace.
bool PrzeniesBezNadpisania(const QString& z, const QString& cel)
{
    const QByteArray a = QFile::encodeName(z);
    const QByteArray b = QFile::encodeName(cel);
    if (::link(a.constData(), b.constData()) == 0) {
        ::unlink(a.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    return !QFileInfo::exists(cel) && ::rename(a.constData(), b.constData()) == 0;
}

// Where ZaszyfrujJawnaBaze writes the encrypted copy of `plik` (a name of its own, so a progress bar can
// watch it grow and a copy left by a cut-short run is known to be ours).
QString KopiaSzyfrowana(const QString& plik) { return plik + QStringLiteral("-szyfrowanie"); }

}  // namespace

TworzenieBazy UtworzPlikBazy(TMirDM& dm, const QString& szablon, const QString& folder, const QString& haslo)
{
    TworzenieBazy t;
    const QString katalog = BezUkosnikaNaKoncu(folder);
    t.Plik = katalog + QLatin1Char('/') + KrotkaNazwa + QStringLiteral(".db");
    if (QFileInfo::exists(t.Plik)) {
        t.Wynik = WynikTworzeniaBazy::PlikIstnieje;
        t.Istniejacy = RozpoznajPlikBazy(t.Plik);
        return t;
    }
    if (haslo.isEmpty()) {
        t.Blad = QStringLiteral("Hasło bazy danych jest puste.");
        return t;
    }
    // The new database is made and upgraded under a name of its own: whatever cuts the creation short
    // leaves no half-made mirovel.db behind.
    const QString tymczasowy = katalog + QStringLiteral("/.") + KrotkaNazwa + QStringLiteral(".db.nowa-") +
                               QUuid::createUuid().toString(QUuid::Id128);
    // The template goes straight into an encrypted file: a new database is never plain on disk.
    if (!DbConnection::EncryptPlainFile(szablon, tymczasowy, haslo.toUtf8(), &t.Blad)) {
        UsunPlikBazy(tymczasowy);
        return t;
    }

    // The upgrade runs on the new file with the password of the new file; the run's own password stays.
    const QString poprzednieHaslo = dm.HasloBazy;
    if (dm.ADOBazaMirovel.Connected())
        dm.RozlaczBaze();
    dm.HasloBazy = haslo;
    const bool polaczono = dm.PolaczBaze(tymczasowy, &t.Blad);
    dm.RozlaczBaze();
    dm.HasloBazy = poprzednieHaslo;
    if (!polaczono) {
        UsunPlikBazy(tymczasowy);
        t.Wynik = WynikTworzeniaBazy::BladBazy;
        return t;
    }
    if (!BazaChronionaHaslem(tymczasowy, haslo)) {
        UsunPlikBazy(tymczasowy);
        t.Wynik = WynikTworzeniaBazy::BezHasla;
        t.Blad = QStringLiteral("Plik bazy danych nie jest chroniony hasłem.");
        return t;
    }
    if (!PrzeniesBezNadpisania(tymczasowy, t.Plik)) {
        UsunPlikBazy(tymczasowy);
        t.Wynik = QFileInfo::exists(t.Plik) ? WynikTworzeniaBazy::PlikIstnieje : WynikTworzeniaBazy::BladKopiowania;
        t.Istniejacy = RozpoznajPlikBazy(t.Plik);
        t.Blad = QStringLiteral("Nie można nadać nowej bazie danych nazwy ") + t.Plik;
        return t;
    }
    SynchronizujFolder(katalog);
    UtworzFolder(katalog + QStringLiteral("/zdjecia"));
    UtworzFolder(katalog + QStringLiteral("/dokumentacja"));
    t.Wynik = WynikTworzeniaBazy::Utworzona;
    return t;
}

QString KomunikatNowejBazy(const QString& plik, const QString& haslo)
{
    return QStringLiteral("Baza została utworzona.\nNazwa bazy danych: [") + plik +
           QStringLiteral("]\n\nHasło bazy danych to [") + haslo +
           QStringLiteral("]!\n\nHasło zmienisz w oknie startowym programu: Plik -> Zmień hasło bazy danych ...");
}

QString PrzeszkodaPolaczenia(const QString& plik)
{
    const QString tekst = TekstNieuzywalnegoPliku(RozpoznajPlikBazy(plik), plik);
    if (!tekst.isEmpty())
        return tekst;
    if (!QFileInfo::exists(plik))
        return {};  // the connection says the file is missing
    return SprawdzPrawoZapisuBazy(plik);
}

void PolaczBazeModulu(TMirDM& dm, const QString& plik, const QString& haslo, bool otworzZapytania)
{
    dm.HasloBazy = haslo;
    dm.RozlaczBaze();
    const QString przeszkoda = PrzeszkodaPolaczenia(plik);
    if (!przeszkoda.isEmpty())
        throw DbError(przeszkoda);
    QString blad;
    if (!dm.PolaczBaze(plik, &blad))
        throw DbError(blad.isEmpty() ? QStringLiteral("Nie można połączyć się z bazą danych.") : blad);
    if (!otworzZapytania)
        return;
    try {
        dm.ADOQPacjenci.Open();
        dm.ADOQueryPacjenciRejestracja.Open();
        dm.ADOQueryWizyty.Open();
        dm.ADOQuerySzablony.Open();
    } catch (...) {
        dm.RozlaczBaze();
        throw;
    }
}

RozlaczNaKoniec::~RozlaczNaKoniec()
{
    if (m_dm.ADOBazaMirovel.Connected())
        m_dm.RozlaczBaze();
}

namespace {

// How long a change of the whole file waits for the other stations to close the database.
constexpr int kCzekanieNaStanowiskaMs = 3000;

bool TenSamPlik(const QString& a, const QString& b)
{
    const QString ka = QFileInfo(a).canonicalFilePath();
    return !ka.isEmpty() && ka == QFileInfo(b).canonicalFilePath();
}

WynikZmianyHasla Porazka(QString* blad, WynikZmianyHasla wynik, const QString& tekst)
{
    if (blad)
        *blad = tekst;
    return wynik;
}

}  // namespace

bool ZaszyfrujJawnaBaze(const QString& plik, const QString& haslo, QString* blad)
{
    auto porazka = [blad](const QString& tekst) {
        if (blad)
            *blad = tekst;
        return false;
    };
    if (haslo.isEmpty())
        return porazka(QStringLiteral("Nowe hasło jest puste."));
    const RodzajPlikuBazy rodzaj = RozpoznajPlikBazy(plik);
    if (rodzaj != RodzajPlikuBazy::JawnyNasz)
        return porazka(rodzaj == RodzajPlikuBazy::Zaszyfrowany
                           ? QStringLiteral("Plik bazy danych jest już zaszyfrowany.")
                           : TekstNieuzywalnegoPliku(rodzaj, plik));
    // The encrypted copy takes the file's place: no other station may have the plain file open meanwhile, or
    // its saves would go into the file renamed away. Held until the new file is in place.
    ZnacznikBazy znacznik;
    bool zajety = false;
    if (!znacznik.Zajmij(plik, true, kCzekanieNaStanowiskaMs, &zajety))
        return porazka(zajety ? TekstBazyOtwartejGdzieIndziej() : znacznik.OpisNiepowodzenia());
    const QString kopia = KopiaSzyfrowana(plik);
    UsunPlikBazy(kopia);  // left by a run cut short; never the database itself
    // Checked and put in place while the plain file is still locked: a program writing without the mark (an
    // outside tool, an older build) commits nothing into the plain file after the export has read it.
    const auto sprawdzIZastap = [&](QString* e) {
        DbConnection proba;
        bool ok = proba.Open(kopia, haslo.toUtf8(), false, e);
        const QString wynik = ok ? proba.Scalar(QStringLiteral("PRAGMA integrity_check")).toString() : QString();
        ok = ok && wynik == QLatin1String("ok") && MaTabeleProgramu(proba);
        proba.Close();
        if (!ok) {
            UsunPlikBazy(kopia);
            if (e->isEmpty())
                *e = QStringLiteral("Zaszyfrowana kopia bazy danych nie przeszła sprawdzenia poprawności: ") + wynik;
            return false;
        }
        // The stations of every user that worked on the plain file go on with the encrypted one.
        NadajPrawaBazy(kopia, plik);
        if (std::rename(QFile::encodeName(kopia).constData(), QFile::encodeName(plik).constData()) != 0) {
            UsunPlikBazy(kopia);
            *e = QStringLiteral("Nie można zastąpić pliku bazy danych.");
            return false;
        }
        return true;
    };
    QString e;
    if (!DbConnection::EncryptPlainFile(plik, kopia, haslo.toUtf8(), &e, sprawdzIZastap))
        return porazka(e);
    SynchronizujFolder(QFileInfo(plik).absolutePath());
    return true;
}

void OdlaczOdPliku(TMirDM& dm, const QString& plik)
{
    // No connection of this program may stay on the file while its key changes.
    if (dm.ADOBazaMirovel.Connected())
        dm.RozlaczBaze();
    if (dm.ADOConnectionZdalnaBaza.Connected() && TenSamPlik(dm.ADOConnectionZdalnaBaza.FileName(), plik))
        dm.ADOConnectionZdalnaBaza.Close();
}

WynikZmianyHasla ZmienHasloPliku(const QString& plik, const QString& stare, const QString& nowe, QString* blad)
{
    if (nowe.isEmpty())
        return Porazka(blad, WynikZmianyHasla::NieZmienione, QStringLiteral("Nowe hasło jest puste."));
    QString e;
    if (stare.isEmpty()) {
        // Without a current password only a plain file of the program can be meant: it gets encrypted.
        const RodzajPlikuBazy rodzaj = RozpoznajPlikBazy(plik);
        if (rodzaj == RodzajPlikuBazy::Zaszyfrowany || rodzaj == RodzajPlikuBazy::Brak)
            return Porazka(blad, WynikZmianyHasla::BledneHaslo, QStringLiteral("Plik bazy danych wymaga hasła."));
        if (!ZaszyfrujJawnaBaze(plik, nowe, &e))
            return Porazka(blad, WynikZmianyHasla::NieZmienione, e);
    } else {
        DbConnection c;
        if (!c.Open(plik, stare.toUtf8(), false, &e))
            return Porazka(blad, c.LastErrorCode() == SQLITE_NOTADB ? WynikZmianyHasla::BledneHaslo
                                                                     : WynikZmianyHasla::NieZmienione, e);
        // Exclusive locking mode: the lock taken by the write transaction is kept until the connection
        // closes, and taking it fails while any other connection reads or writes the file. The password was
        // right (the file opened with it): a refusal here is a busy file. The lock is taken before the mode is
        // set: a try that fails in exclusive mode keeps its read lock, and another station's save holding the
        // write lock would wait for it while this waits for that save.
        if (!c.Exec(QStringLiteral("BEGIN EXCLUSIVE"), &e) || !c.Exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), &e) ||
            !c.Exec(QStringLiteral("COMMIT"), &e)) {
            c.Close();
            return Porazka(blad, WynikZmianyHasla::NieZmienione, e);
        }
        const bool zmieniono = c.Rekey(nowe.toUtf8(), &e);
        c.Close();
        if (!zmieniono)
            return Porazka(blad, WynikZmianyHasla::NieZmienione, e);
    }
    DbConnection proba;
    if (!proba.Open(plik, nowe.toUtf8(), false, &e))
        return Porazka(blad, WynikZmianyHasla::NieZmienione, e);
    return WynikZmianyHasla::Zmienione;
}

int PostepZmianyHasla(const QString& plik, qint64 rozmiar)
{
    if (rozmiar <= 0)
        return 0;
    // The rekey copies every page into its journal before it writes the page anew; the encryption of a
    // plain file writes the encrypted copy page by page.
    const qint64 zapisane = qMax(QFileInfo(plik + QStringLiteral("-journal")).size(),
                                 QFileInfo(KopiaSzyfrowana(plik)).size());
    return int(qBound(qint64(0), zapisane * 100 / rozmiar, qint64(99)));
}

WynikZmianyHasla ZmienHasloBazy(TMirDM& dm, const QString& plik, const QString& stare, const QString& nowe,
                                QString* blad)
{
    OdlaczOdPliku(dm, plik);
    return ZmienHasloPliku(plik, stare, nowe, blad);
}

}  // namespace mir
