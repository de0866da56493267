#include "shell/Baza.h"

#include "data/DbConnection.h"
#include "data/MirovelBazaModule.h"
#include "shell/Foldery.h"
#include "shell/Globalne.h"
#include "shell/PlikIni.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>

#include <cstdio>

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

TworzenieBazy UtworzPlikBazy(TMirDM& dm, const QString& szablon, const QString& folder, const QString& haslo)
{
    TworzenieBazy t;
    QString katalog = folder;
    while (katalog.size() > 1 && katalog.endsWith(QLatin1Char('/')))
        katalog.chop(1);
    t.Plik = katalog + QLatin1Char('/') + KrotkaNazwa + QStringLiteral(".db");
    if (QFileInfo::exists(t.Plik)) {
        t.Wynik = WynikTworzeniaBazy::PlikIstnieje;
        return t;
    }
    // The template goes straight into an encrypted file: a new database is never plain on disk.
    if (haslo.isEmpty() || !DbConnection::EncryptPlainFile(szablon, t.Plik, haslo.toUtf8(), &t.Blad)) {
        if (haslo.isEmpty())
            t.Blad = QStringLiteral("Hasło bazy danych jest puste.");
        t.Wynik = QFileInfo::exists(t.Plik) ? WynikTworzeniaBazy::PlikIstnieje : WynikTworzeniaBazy::BladKopiowania;
        return t;
    }
    UtworzFolder(katalog + QStringLiteral("/zdjecia"));
    UtworzFolder(katalog + QStringLiteral("/dokumentacja"));

    // The upgrade runs on the new file with the password of the new file; the run's own password stays.
    const QString poprzednieHaslo = dm.HasloBazy;
    if (dm.ADOBazaMirovel.Connected())
        dm.RozlaczBaze();
    dm.HasloBazy = haslo;
    const bool polaczono = dm.PolaczBaze(t.Plik, &t.Blad);
    dm.RozlaczBaze();
    dm.HasloBazy = poprzednieHaslo;
    if (!polaczono) {
        t.Wynik = WynikTworzeniaBazy::BladBazy;
        return t;
    }
    if (!BazaChronionaHaslem(t.Plik, haslo)) {
        t.Wynik = WynikTworzeniaBazy::BezHasla;
        t.Blad = QStringLiteral("Plik bazy danych nie jest chroniony hasłem.");
        return t;
    }
    t.Wynik = WynikTworzeniaBazy::Utworzona;
    return t;
}

void PolaczBazeModulu(TMirDM& dm, const QString& plik, const QString& haslo, bool otworzZapytania)
{
    dm.HasloBazy = haslo;
    dm.RozlaczBaze();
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

WynikZmianyHasla ZmienHasloBazy(TMirDM& dm, const QString& plik, const QString& stare, const QString& nowe,
                                QString* blad)
{
    if (nowe.isEmpty())
        return Porazka(blad, WynikZmianyHasla::NieZmienione, QStringLiteral("Nowe hasło jest puste."));
    // No connection of this program may stay on the file while its key changes.
    if (dm.ADOBazaMirovel.Connected())
        dm.RozlaczBaze();
    if (dm.ADOConnectionZdalnaBaza.Connected() && TenSamPlik(dm.ADOConnectionZdalnaBaza.FileName(), plik))
        dm.ADOConnectionZdalnaBaza.Close();

    QString e;
    DbConnection c;
    if (!c.Open(plik, stare.toUtf8(), false, &e))
        return Porazka(blad, WynikZmianyHasla::BledneHaslo, e);
    // Exclusive locking mode: the lock taken by the write transaction is kept until the connection closes,
    // and taking it fails while any other connection reads or writes the file.
    if (!c.Exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), &e) || !c.Exec(QStringLiteral("BEGIN EXCLUSIVE"), &e) ||
        !c.Exec(QStringLiteral("COMMIT"), &e)) {
        c.Close();
        return Porazka(blad, WynikZmianyHasla::BledneHaslo, e);
    }

    if (!stare.isEmpty()) {
        const bool zmieniono = c.Rekey(nowe.toUtf8(), &e);
        c.Close();
        if (!zmieniono)
            return Porazka(blad, WynikZmianyHasla::NieZmienione, e);
    } else {
        // A plain file: an encrypted copy beside it replaces it in one rename.
        c.Close();
        const QString kopia = plik + QStringLiteral(".nowe-") + QUuid::createUuid().toString(QUuid::Id128);
        if (!DbConnection::EncryptPlainFile(plik, kopia, nowe.toUtf8(), &e))
            return Porazka(blad, WynikZmianyHasla::NieZmienione, e);
        if (std::rename(QFile::encodeName(kopia).constData(), QFile::encodeName(plik).constData()) != 0) {
            QFile::remove(kopia);
            return Porazka(blad, WynikZmianyHasla::NieZmienione, QStringLiteral("Nie można zastąpić pliku bazy danych."));
        }
    }
    DbConnection proba;
    if (!proba.Open(plik, nowe.toUtf8(), false, &e))
        return Porazka(blad, WynikZmianyHasla::NieZmienione, e);
    return WynikZmianyHasla::Zmienione;
}

}  // namespace mir
