#include "patients/ImportDanych.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QVariant>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <optional>
#include <unistd.h>

#include <sqlcipher/sqlite3.h>

#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pesel.h"
#include "data/util/Pliki.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/util/ZapisPliku.h"
#include "patients/DanePacjenta.h"

namespace mir::import {

QString OperatorImportu() { return QStringLiteral("Adminstrator -> Import CSV"); }

namespace {

/// An empty text is stored as NULL, as the cursors store it.
QVariant Tekst(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

QString NaCrLf(QString t)
{
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

/// The write transactions of a batch import: one is open while rows are written, and every
/// kWierszyWPartii rows it is committed and the next one begun. While a batch holds the write lock no other
/// station can take a card number, so the numbers of each prefix are read once per batch and counted on.
class Partia {
public:
    /// The next card number of `prefiks` in this batch (the highest stored is read at its first use); -1 on
    /// failure. Taken() once the row with it is stored.
    int NastepnyNumer(const QString& prefiks)
    {
        // Prefixes compare as the column does: without regard to case.
        const QString klucz = prefiks.toLower();
        auto it = m_numery.constFind(klucz);
        if (it == m_numery.constEnd()) {
            bool ok = false;
            const QVariant v = NajwyzszyNumerKarty(m_db, prefiks, &ok);
            if (!ok)
                return -1;
            it = m_numery.insert(klucz, int(v.toLongLong()));
        }
        return *it + 1;
    }
    void Wziety(const QString& prefiks, int numer) { m_numery.insert(prefiks.toLower(), numer); }

    explicit Partia(DbConnection& db) : m_db(db) {}
    bool Wiersz(QString* blad)
    {
        if (m_t && ++m_wiersze >= kWierszyWPartii && !Zatwierdz(blad))
            return false;
        if (!m_t) {
            m_t.emplace(m_db);
            m_wiersze = 0;
            if (!m_t->Started()) {
                m_t.reset();
                if (blad)
                    *blad = m_db.LastError();
                return false;
            }
        }
        return true;
    }
    bool Zatwierdz(QString* blad = nullptr)
    {
        if (!m_t)
            return true;
        const bool ok = m_t->Commit(blad);
        m_t.reset();
        m_numery.clear();
        return ok;
    }

private:
    DbConnection& m_db;
    std::optional<DbTransaction> m_t;
    int m_wiersze = 0;
    QHash<QString, int> m_numery;  // prefix (lower case) -> the last number taken in this batch
};

/// Commits what the batch holds when the import leaves, also through an exception.
struct ZatwierdzNaKoniec {
    Partia& p;
    ~ZatwierdzNaKoniec() { p.Zatwierdz(); }
};

/// Runs a statement of the import, prepared once per connection (the insert into kartoteka alone checks
/// every column's length, and preparing it for every row would cost more than the row). The first column of
/// the first row, or a null value; throws DbError on failure.
QVariant Zapamietane(DbConnection& db, const char* sql, const QVariantList& p)
{
    QString blad;
    sqlite3_stmt* st = db.CachedStatement(QByteArray(sql), &blad);
    if (!st)
        throw DbError(blad);
    struct Reset {
        sqlite3_stmt* st;
        ~Reset()
        {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    } reset{st};
    for (int i = 0; i < p.size(); ++i)
        if (PowiazWartosc(st, i + 1, p.at(i)) != SQLITE_OK)
            throw DbError(OpisBleduBazy(db.Handle()));
    QVariant wynik;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        wynik = OdczytajKolumne(st, 0);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
    }
    if (rc != SQLITE_DONE)
        throw DbError(OpisBleduBazy(db.Handle()));
    return wynik;
}

/// Zapamietane for a look-up: false (and the reason in `blad`) instead of an exception.
bool Szukaj(DbConnection& db, const char* sql, const QVariantList& p, QVariant& wynik, QString* blad = nullptr)
{
    try {
        wynik = Zapamietane(db, sql, p);
        return true;
    } catch (const DbError& e) {
        if (blad)
            *blad = QString::fromUtf8(e.what());
        return false;
    }
}

}  // namespace

WynikImportuPacjentow ImportujPacjentow(TMirDM& dm, const QStringList& linie, QChar separator,
                                        const PowiazaniaPacjenta& p, Unikatowosc u, const PodgladPacjenta& podglad)
{
    WynikImportuPacjentow wynik;
    DbConnection& db = dm.ADOBazaMirovel;
    Partia partia(db);
    ZatwierdzNaKoniec koniec{partia};
    QStringList pola;
    for (int i = 1; i < linie.size(); ++i) {
        PodzielWierszCSV(dm, linie.at(i), separator, pola);
        WartosciPacjenta w = CzytajWierszPacjenta(pola, p);
        QString& pesel = w.pole[PP_Pesel];
        if (pesel.size() == 9)
            pesel.prepend(QStringLiteral("00"));
        if (pesel.size() != 11 && u != Unikatowosc::PeselLubDane)
            continue;
        ++wynik.liczniki.rekordy;
        QDate urodzony;
        int plec = 0;
        const QString dataUrodzenia = SprawdzPesel(pesel, urodzony, plec) == 1
                                          ? urodzony.toString(QStringLiteral("dd-MM-yyyy"))
                                          : QString();
        if (podglad) {
            if (!podglad(w, dataUrodzenia))
                break;
            continue;
        }
        QString blad;
        if (!partia.Wiersz(&blad)) {
            wynik.blad = true;
            wynik.peselBledu = pesel;
            wynik.opisBledu = blad;
            break;
        }
        // Empty texts are stored as NULL: ifnull makes an empty value of the file match them.
        QVariant istniejacy;
        const bool ok =
            pesel.size() == 11
                ? Szukaj(db, "select IDKARTY from kartoteka where pesel=? limit 1", {pesel}, istniejacy, &blad)
                : Szukaj(db,
                         "select IDKARTY from kartoteka where ifnull(Nazwisko,'')=ifnull(?,'') and "
                         "ifnull(imie,'')=ifnull(?,'') and ifnull(ulica,'')=ifnull(?,'') and "
                         "ifnull(adres,'')=ifnull(?,'') limit 1",
                         {w.pole[PP_Nazwisko], w.pole[PP_Imie], w.pole[PP_Ulica], w.pole[PP_Miejscowosc]},
                         istniejacy, &blad);
        if (ok && !istniejacy.isNull()) {
            ++wynik.liczniki.odrzucone;
            continue;
        }
        const QString prefiks = PrefiksAutomatyczny(w.pole[PP_Nazwisko]);
        // One statement: a row the database refuses leaves nothing behind, so no savepoint is needed.
        int numer = ok ? partia.NastepnyNumer(prefiks) : -1;
        if (ok && numer < 0)
            blad = db.LastError();
        if (numer >= 0) {
            try {
                Zapamietane(db,
                            "insert into kartoteka (pesel, imie, Nazwisko, dataurodzenia, adres, kodpocztowy, operator, "
                            "ulica, ulicanumer, KodKasyChorych, notatki, telefon, prefixkarty, nrkarty, karta, archiwum, "
                            "kredyt, KARTA_STAN_B) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,1)",
                            {Tekst(pesel), Tekst(w.pole[PP_Imie]), Tekst(w.pole[PP_Nazwisko]), Tekst(dataUrodzenia),
                             Tekst(w.pole[PP_Miejscowosc]), Tekst(w.pole[PP_Kod]), OperatorImportu(),
                             Tekst(w.pole[PP_Ulica]),
                             Tekst(UlicaINumer(w.pole[PP_NumerDomu], w.pole[PP_NumerMieszkania])),
                             Tekst(w.pole[PP_Oddzial].left(2).trimmed()), Tekst(w.pole[PP_Uwagi]),
                             Tekst(w.pole[PP_Telefon]), Tekst(prefiks), numer, TekstKarty(prefiks, numer)});
                partia.Wziety(prefiks, numer);
            } catch (const DbError& e) {
                blad = QString::fromUtf8(e.what());
                numer = -1;
            }
        }
        if (numer < 0) {
            wynik.blad = true;
            wynik.peselBledu = pesel;
            wynik.opisBledu = blad;
            break;
        }
        ++wynik.liczniki.wstawione;
    }
    return wynik;
}

WynikImportuWizyt ImportujWizyty(TMirDM& dm, const QList<RekordWizyty>& rekordy, QChar separator,
                                 const PowiazaniaWizyty& p, const PodgladWizyty& podglad)
{
    WynikImportuWizyt wynik;
    DbConnection& db = dm.ADOBazaMirovel;
    Partia partia(db);
    ZatwierdzNaKoniec koniec{partia};
    QStringList pola;
    for (const RekordWizyty& r : rekordy) {
        PodzielWierszCSV(dm, r.tekst, separator, pola);
        WartosciWizyty w;
        try {
            w = CzytajWierszWizyty(pola, p);
        } catch (const BrakPolaWiersza& e) {
            QString linia;
            for (const QString& pole : pola)
                linia += pole + QLatin1Char('\n');
            wynik.bledy << QStringLiteral("Brak wpisu o indeksie: ") + QString::number(e.indeks)
                        << QStringLiteral("Linia z błędem: ") + linia
                        << QStringLiteral("Problem z analizą linii: ") + QString::number(r.pozycja);
            break;
        }
        if (w.pole[PW_Pesel].size() != 11 || w.pole[PW_Data].isEmpty())
            continue;
        ++wynik.liczniki.rekordy;
        if (podglad) {
            if (!podglad(w))
                break;
            continue;
        }
        // A visit that cannot be stored is dropped without a word, as the ones the database refuses.
        if (!partia.Wiersz(nullptr))
            continue;
        QVariant id;
        if (!Szukaj(db, "select IDKARTY from kartoteka where pesel=? limit 1", {w.pole[PW_Pesel]}, id) || id.isNull()) {
            ++wynik.liczniki.odrzucone;
            continue;
        }
        // One statement, so a refused visit leaves nothing behind without a savepoint of its own.
        QVariant nic;
        if (!Szukaj(db,
                    "insert into wizyty (IDKARTYWIZYTY, idstanowisko, idrejestracji, KOSZT, typ_wizyty, numer_badania, "
                    "wynik_badania, LiczbaPunktow, NazwaWizyty, datawizyty, rozpoznanie, rozpoznania_user, zalecenia, "
                    "recepta, opis) values (?,?,-1,0,0,NULL,NULL,0,?,?,?,?,?,?,?)",
                    {id, kStanowiskoImportu, Tekst(w.pole[PW_Nazwa]), w.data, Tekst(NaCrLf(w.pole[PW_ICD10])),
                     Tekst(NaCrLf(w.pole[PW_Rozpoznanie])), Tekst(w.pole[PW_Zalecenia]), Tekst(w.pole[PW_Recepta]),
                     Tekst(NaCrLf(w.pole[PW_Opis]))},
                    nic))
            continue;
        ++wynik.liczniki.wstawione;
    }
    return wynik;
}

bool UsunZaimportowaneWizyty(DbConnection& db, QString* blad)
{
    return db.Exec(QStringLiteral("delete from wizyty where idstanowisko=?"), {kStanowiskoImportu}, blad);
}

bool PrzeniesBezZastepowania(const QString& zrodlo, const QString& cel)
{
    const QByteArray z = QFile::encodeName(zrodlo);
    const QByteArray c = QFile::encodeName(cel);
    if (::renameat2(AT_FDCWD, z.constData(), AT_FDCWD, c.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a hard link takes the name only when it is free.
    if (::link(z.constData(), c.constData()) != 0)
        return false;
    if (::unlink(z.constData()) != 0) {
        ::unlink(c.constData());
        return false;
    }
    return true;
}

namespace {

/// Copies the file into `folder` under its own name, or the first free "<name>_<n>" when that is taken;
/// never over an existing file. The stored name, or "" (nothing left behind).
QString KopiujDoDokumentacji(const QString& sciezka, const QString& folder, const QString& nazwaPliku)
{
    // The import folder is not the user's alone: the file is copied only as a regular file, never through
    // a link swapped in for it.
    bool zajeta = false;
    if (KopiujPlik(sciezka, DolaczDoFolderu(folder, nazwaPliku), false, nullptr, 0, &zajeta))
        return nazwaPliku;
    if (!zajeta)
        return {};
    const QFileInfo fi(nazwaPliku);
    const QString rozszerzenie = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    return KopiujDoWolnegoPliku(sciezka, folder, fi.completeBaseName(), rozszerzenie);
}

}  // namespace

WynikPlikuPDF ImportujPlikPDF(TMirDM& dm, const QString& folderDanych, const QString& nazwaPliku,
                              const QString& sciezka, int idStanowiska, const QString& nazwaWizyty,
                              const QDate& dzisiaj)
{
    WynikPlikuPDF wynik;
    DbConnection& db = dm.ADOBazaMirovel;
    const PacjentZNazwyPliku pacjent = RozbierzNazwePlikuPDF(nazwaPliku);
    const QString prefiks = PrefiksAutomatyczny(pacjent.nazwisko);

    DbTransaction plik(db);
    // The birth date is stored as the patient form keeps it; a third part that is no date refuses the patient.
    QString dataUrodzenia;
    bool dataDobra = true;
    if (!pacjent.dataUrodzenia.isEmpty()) {
        const QDate d = QDate::fromString(pacjent.dataUrodzenia, QStringLiteral("d-M-yyyy"));
        dataDobra = d.isValid();
        dataUrodzenia = d.toString(QStringLiteral("dd-MM-yyyy"));
    }
    const int numer =
        plik.Started() && dataDobra
            ? ZapiszZNastepnymNumeremKarty(dm, prefiks,
                                           [&](int n) {
                                               Zapamietane(db,
                                                           "insert into kartoteka (Nazwisko, imie, dataurodzenia, "
                                                           "prefixkarty, nrkarty, karta, operator, archiwum, kredyt, "
                                                           "KARTA_STAN_B) values (?,?,?,?,?,?,?,0,0,1)",
                                                     {Tekst(pacjent.nazwisko), Tekst(pacjent.imie),
                                                      Tekst(dataUrodzenia), Tekst(prefiks), n, TekstKarty(prefiks, n),
                                                      OperatorImportu()});
                                               wynik.idPacjenta = int(db.LastInsertId());
                                           })
            : -1;
    if (numer < 0) {
        wynik.komunikaty << QStringLiteral("Wystąpił błąd podczas dodawania pacjenta!");
        return wynik;
    }
    QString blad;
    if (!db.Exec(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, idstanowisko, idrejestracji, NazwaWizyty, "
                                "datawizyty, typ_wizyty, numer_badania, LiczbaPunktow) values (?,?,-1,?,?,0,NULL,0)"),
                 {wynik.idPacjenta, idStanowiska, Tekst(nazwaWizyty), dzisiaj}, &blad)) {
        wynik.komunikaty << QStringLiteral("Wystąpił błąd podczas tworzenia wizyty.");
        return wynik;
    }
    wynik.idWizyty = int(db.LastInsertId());

    // The caller reports a failed copy with the file's name; the file then stays where it is.
    const QString folder = DolaczDoFolderu(folderDanych, QStringLiteral("dokumentacja"));
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return wynik;
    wynik.zapisanaNazwa = KopiujDoDokumentacji(sciezka, folder, nazwaPliku);
    if (wynik.zapisanaNazwa.isEmpty())
        return wynik;
    const QString kopia = DolaczDoFolderu(folder, wynik.zapisanaNazwa);
    int idWyniku = -1;
    if (!ZapiszWynik(dm, wynik.idPacjenta, wynik.idWizyty, -1, 4, -1, QFileInfo(nazwaPliku).completeBaseName(),
                     wynik.zapisanaNazwa, idWyniku) ||
        idWyniku < 0) {
        QFile::remove(kopia);
        wynik.komunikaty << QStringLiteral("Nie można podłączyć dokumentu PDF do wizyty");
        return wynik;
    }
    if (!plik.Commit(&blad)) {
        QFile::remove(kopia);
        wynik.komunikaty << QStringLiteral("Wystąpił błąd podczas dodawania pacjenta!");
        return wynik;
    }
    wynik.ok = true;
    return wynik;
}

}  // namespace mir::import
