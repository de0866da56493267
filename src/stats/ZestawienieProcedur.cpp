// The printed procedures report: one table per procedure name with its patients, dates and prices.
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/db/OdczytCzesciami.h"
#include "data/db/OdczytObok.h"
#include "data/db/SqlFunkcje.h"
#include "data/db/PrzegladZapytania.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/DataCzas.h"
#include "data/util/Teksty.h"
#include "data/widgets/OknoPracy.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "stats/ZestawieniaKit.h"

#include <sqlcipher/sqlite3.h>

#include <QtGui/QTextCursor>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using mir::druk::Miejsce;

namespace mir::statystyki {

namespace {

struct WierszProcedury {
    QString data, pesel, nazwa, adres;
    int zlote = 0, grosze = 0;
};

// A part's tables written as its rows come, in the report's order: for each procedure name its heading and table,
// the table's rows added one at a time (a name over a whole database has its first rows in the preview long
// before its last is read), its look and its total once the next name comes or the rows end.
class TabeleProcedur {
public:
    explicit TabeleProcedur(const Miejsce& cialo) : cialo_(cialo) {}
    void Dodaj(const QString& procedura, const WierszProcedury& r)
    {
        // Names differing only in letter case are tables of their own.
        if (!t_ || procedura != nazwa_) {
            Zakoncz();
            nazwa_ = procedura;
            TFormCreateWydruk::DodajTekst(cialo_, nazwa_, 14, 2);
            t_ = TabelaZestawienia(cialo_, {{QStringLiteral("LP"), 25},
                                            {QStringLiteral("Data"), 70},
                                            {QStringLiteral("PESEL"), 130},
                                            {QStringLiteral("Nazwisko i imię"), 300},
                                            {QStringLiteral("Cena"), 90}});
            t_->UstawWyrownanie(3);
        }
        const int w = DodajWierszZestawienia(t_);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 0), QString::number(w), 10, 3);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 1), r.data, 10, 3);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 2), r.pesel, 10, 3);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 3), r.nazwa, 10, 6);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 3), r.adres, 10, 6);
        TFormCreateWydruk::DodajTekst(Miejsce(t_, w, 4), FormatujKwote(r.zlote, r.grosze), 10, 3);
        zlote_ += r.zlote;
        grosze_ += r.grosze;
    }
    /// Ends the table being written, if any.
    void Zakoncz()
    {
        if (!t_)
            return;
        WygladTabeliZestawienia(t_, 0);
        if (t_->rows() > 2)
            TFormCreateWydruk::DodajTekst(
                cialo_, QStringLiteral("Razem: ") + FormatujKwote(int(zlote_ + grosze_ / 100), int(grosze_ % 100)), 10, 3);
        t_ = nullptr;
        zlote_ = grosze_ = 0;
    }

private:
    Miejsce cialo_;
    mir::druk::TabelaRaportu* t_ = nullptr;
    QString nazwa_;
    qint64 zlote_ = 0, grosze_ = 0;
};

// A price as a cursor reads it (an int, a stored real rounded); a negative one prints and adds as 0, as
// in the visits report.
int Cena(const WierszZapytania& q, int k) { return std::max(int(KwotaWiersza(q, k)), 0); }

// A value of the report's order as SQLite holds and compares it.
struct Wartosc {
    int typ = SQLITE_NULL;
    qint64 liczba = 0;
    double rzeczywista = 0;
    QByteArray bajty;  // a text's or a blob's
};

Wartosc WartoscKolumny(const WierszZapytania& q, int k)
{
    Wartosc w;
    w.typ = q.Typ(k);
    if (w.typ == SQLITE_INTEGER) {
        w.liczba = q.Liczba(k);
    } else if (w.typ == SQLITE_FLOAT) {
        w.rzeczywista = q.Rzeczywista(k);
    } else if (w.typ == SQLITE_TEXT || w.typ == SQLITE_BLOB) {
        const QByteArray b = q.Bajty(k);  // not copied by the reader: copied here
        w.bajty = QByteArray(b.constData(), b.size());
    }
    return w;
}

// An integer against a real as SQLite compares them: exactly, also where the integer has no exact real.
int PorownajCalkowitaZRzeczywista(qint64 i, double r)
{
    if (r < -9223372036854775808.0)
        return 1;
    if (r >= 9223372036854775808.0)
        return -1;
    const qint64 y = qint64(r);
    if (i != y)
        return i < y ? -1 : 1;
    const double s = double(i);
    return s < r ? -1 : s > r ? 1 : 0;
}

int PorownajBajty(const QByteArray& a, const QByteArray& b)
{
    const int n = std::min(a.size(), b.size());
    const int r = n ? std::memcmp(a.constData(), b.constData(), size_t(n)) : 0;
    return r ? r : (a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0);
}

// As ORDER BY compares two values: NULL first, then the numbers by their values, the texts by the collation
// (the column's PL_CI, or their bytes), the blobs by their bytes.
int PorownajWartosci(const Wartosc& a, const Wartosc& b, bool plCi)
{
    const auto klasa = [](int typ) {
        return typ == SQLITE_NULL ? 0 : typ == SQLITE_INTEGER || typ == SQLITE_FLOAT ? 1 : typ == SQLITE_TEXT ? 2 : 3;
    };
    const int ka = klasa(a.typ), kb = klasa(b.typ);
    if (ka != kb)
        return ka < kb ? -1 : 1;
    switch (ka) {
    case 0: return 0;
    case 1:
        if (a.typ == SQLITE_INTEGER && b.typ == SQLITE_INTEGER)
            return a.liczba < b.liczba ? -1 : a.liczba > b.liczba ? 1 : 0;
        if (a.typ == SQLITE_FLOAT && b.typ == SQLITE_FLOAT)
            return a.rzeczywista < b.rzeczywista ? -1 : a.rzeczywista > b.rzeczywista ? 1 : 0;
        return a.typ == SQLITE_INTEGER ? PorownajCalkowitaZRzeczywista(a.liczba, b.rzeczywista)
                                       : -PorownajCalkowitaZRzeczywista(b.liczba, a.rzeczywista);
    case 2:
        if (plCi)
            return PorownajPlCiUtf8(a.bajty.constData(), int(a.bajty.size()), b.bajty.constData(), int(b.bajty.size()));
        return PorownajBajty(a.bajty, b.bajty);
    default: return PorownajBajty(a.bajty, b.bajty);
    }
}

// One row as the tables take it, with the values that place it in the report's order.
struct WierszCzesci {
    QString procedura;
    WierszProcedury r;
    Wartosc nazwa, data, nazwisko, imie, pesel;
    qint64 id = 0;
};

// The report's order: the names in the Polish order, names differing only in letter case then kept apart (by
// their bytes) so that each is one table with one total; within a name by date, patient and PESEL, and by the
// procedure's number where all of those are the same.
bool PrzedWRaporcie(const WierszCzesci& a, const WierszCzesci& b)
{
    int r = PorownajWartosci(a.nazwa, b.nazwa, true);
    if (!r)
        r = PorownajWartosci(a.nazwa, b.nazwa, false);
    if (!r)
        r = PorownajWartosci(a.data, b.data, false);
    if (!r)
        r = PorownajWartosci(a.nazwisko, b.nazwisko, true);
    if (!r)
        r = PorownajWartosci(a.imie, b.imie, true);
    if (!r)
        r = PorownajWartosci(a.pesel, b.pesel, true);
    return r ? r < 0 : a.id < b.id;
}

// What a row of the report is read with, and the names its columns are read by.
const char* const kKolumnyWierszy = "WIZYTY.DATAWIZYTY, KARTOTEKA.Nazwisko, KARTOTEKA.imie, KARTOTEKA.PESEL, "
                                    "KARTOTEKA.kodpocztowy, KARTOTEKA.adres, KARTOTEKA.Ulica, KARTOTEKA.UlicaNumer, "
                                    "procedury.nazwa_proc as nazwaProcedury, procedury.cena_proc, procedury.cena_proc_gr, "
                                    "procedury.id_procedury as idProcedury";
const char* const kNazwyKolumnWierszy = "DATAWIZYTY, Nazwisko, imie, PESEL, kodpocztowy, adres, Ulica, UlicaNumer, "
                                        "nazwaProcedury, cena_proc, cena_proc_gr, idProcedury";

// The rows' select in parts; the caller adds what picks the rows and the order the parts are read in.
OdczytCzesciami::Zapytanie ZapytanieWierszy(const QString& warunek, const QVariantList& p)
{
    OdczytCzesciami::Zapytanie z;
    z.Kolumny = QLatin1String(kKolumnyWierszy);
    z.Zrodlo = QStringLiteral("from KARTOTEKA join WIZYTY on KARTOTEKA.IDKARTY = WIZYTY.IDKARTYWIZYTY join procedury on "
                              "WIZYTY.IDWIZYTY = procedury.ID_PROC_WIZYTA");
    z.Warunek = WarunekWierszyWMocy(RodzajWierszyWizyty::Procedury, QStringLiteral("procedury"))
                + QStringLiteral(" and ") + warunek;
    z.Parametry = p;
    return z;
}

// The rows of the request's visits (`warunek` on WIZYTY, with `p`) read by slices of the visits' numbers, each
// visit with its procedures in one slice, into the reading connection's table, then from there in parts by the
// procedure's number: each row is read once, as its slice read it, wherever another station moves its visit
// (a date, a patient) meanwhile. A short period's visits, or one patient's, are found from their index first;
// without an ICD-10 text the visits' columns come from the index of their numbers, which holds them all.
OdczytCzesciami::Zapytanie WierszeWizytWPlastrach(const ZadanieZestawienia& z, const Okres& okres,
                                                  const QString& warunek, const QVariantList& p)
{
    GrupyRaportu g = PlastryWizyt(z, okres, p);
    if (z.Icd10.isEmpty())
        g.Indeks = QStringLiteral("wizyty_numery");
    g.Kolumny = QLatin1String(kNazwyKolumnWierszy);
    // The visits first (CROSS JOIN keeps that order), each one's procedures from the index that joins them.
    g.Czesc = QStringLiteral("select ") + QLatin1String(kKolumnyWierszy)
              + QStringLiteral(" from WIZYTY%2 cross join procedury cross join KARTOTEKA where %1 and "
                               "procedury.ID_PROC_WIZYTA = WIZYTY.IDWIZYTY and KARTOTEKA.IDKARTY = WIZYTY.IDKARTYWIZYTY and ")
              + WarunekWierszyWMocy(RodzajWierszyWizyty::Procedury, QStringLiteral("procedury"))
              + QStringLiteral(" and ") + warunek;
    g.Porzadek = QStringLiteral("idProcedury");
    OdczytCzesciami::Zapytanie q;
    q.Kolumny = QLatin1String(kNazwyKolumnWierszy);
    q.Zrodlo = QStringLiteral("from temp.grupy_raportu");
    q.Porzadek = {{QStringLiteral("grupy_raportu.idProcedury")}};
    q.Przed = PlastryListy(g);
    return q;
}

// The columns of the rows' select, looked up once: by name for every row, the look-ups cost as much as the texts.
struct KolumnyCzesci {
    explicit KolumnyCzesci(const WierszZapytania& q)
        : procedura(q.Kolumna(QStringLiteral("nazwaProcedury"))), nazwisko(q.Kolumna(QStringLiteral("Nazwisko"))),
          imie(q.Kolumna(QStringLiteral("imie"))), pesel(q.Kolumna(QStringLiteral("PESEL"))),
          data(q.Kolumna(QStringLiteral("DATAWIZYTY"))), zlote(q.Kolumna(QStringLiteral("cena_proc"))),
          grosze(q.Kolumna(QStringLiteral("cena_proc_gr"))), kod(q.Kolumna(QStringLiteral("kodpocztowy"))),
          miasto(q.Kolumna(QStringLiteral("adres"))), ulica(q.Kolumna(QStringLiteral("Ulica"))),
          numer(q.Kolumna(QStringLiteral("UlicaNumer"))), id(q.Kolumna(QStringLiteral("idProcedury")))
    {
    }
    void Czytaj(const WierszZapytania& q, WierszCzesci& w) const
    {
        w.procedura = q.Tekst(procedura);
        WierszProcedury& r = w.r;
        r.nazwa = q.Tekst(nazwisko) + QLatin1Char(' ') + q.Tekst(imie);
        r.adres = TekstAdresu(q.Tekst(kod), q.Tekst(miasto), q.Tekst(ulica), q.Tekst(numer));
        r.pesel = q.Tekst(pesel);
        QDateTime d = q.DataCzas(data);
        // The day forms people type, read as the cursor reads them.
        if (!d.isValid() && !q.Pusta(data))
            d = TekstNaDataCzas(q.Tekst(data));
        r.data = TekstDniaListy(d);
        r.zlote = Cena(q, zlote);
        r.grosze = Cena(q, grosze);
        w.nazwa = WartoscKolumny(q, procedura);
        w.data = WartoscKolumny(q, data);
        w.nazwisko = WartoscKolumny(q, nazwisko);
        w.imie = WartoscKolumny(q, imie);
        w.pesel = WartoscKolumny(q, pesel);
        w.id = q.Liczba(id);
    }
    int procedura, nazwisko, imie, pesel, data, zlote, grosze, kod, miasto, ulica, numer, id;
};

// The rows of `z` read in parts (each part's statement over before the next is awaited, so no other station's save
// waits for the read), taken a number at a time: while the tables take one name's rows, the next name's are read.
// A row that cannot be read ends the rows where they are.
class WierszeCzesci {
public:
    explicit WierszeCzesci(const OdczytCzesciami::Zapytanie& z) : q_(MirDM->ADOBazaMirovel, z, [] { return KrokPracy(); }) {}
    /// Up to `ile` more rows into Wiersze(), the wait window turned meanwhile; false once the user stopped the
    /// report there.
    bool Czytaj(size_t ile)
    {
        if (koniec_)
            return true;
        if (!kolumny_) {
            if (!q_.Otworz()) {
                koniec_ = true;
                return !q_.Przerwany();
            }
            kolumny_.emplace(q_);
        }
        for (size_t i = 0; i < ile; ++i) {
            if (!q_.Nastepny()) {
                koniec_ = true;
                return !q_.Przerwany();
            }
            wiersze_.emplace_back();
            kolumny_->Czytaj(q_, wiersze_.back());
        }
        return true;
    }
    std::vector<WierszCzesci>& Wiersze() { return wiersze_; }

private:
    OdczytCzesciami q_;
    std::optional<KolumnyCzesci> kolumny_;
    std::vector<WierszCzesci> wiersze_;
    bool koniec_ = false;
};

// The procedures' names in the report's order, one after another, each found by one short statement on the names'
// index (UtworzIndeksyProgramu): the names of procedures that are not in the report too, whose rows then are none.
// Each statement runs beside this thread, as the rows' parts do, while the wait window turns.
class NazwyProcedur {
public:
    explicit NazwyProcedur(DbConnection& db) : db_(db) {}
    /// The next name into `nazwa` (a NULL one first, when there is one); false after the last, on a failure or
    /// once the user stopped the report at the wait window (Przerwany).
    bool Nastepna(Wartosc& nazwa)
    {
        if (!poczatek_) {
            poczatek_ = true;
            if (!Pierwsza(QStringLiteral("nazwa_proc is null"), QStringLiteral("nazwa_proc"), {}, nazwa) && !Ok())
                return false;
            if (nazwa.typ == SQLITE_NULL && jest_)
                return true;
        }
        // The first after the NULLs: the column's texts and blobs (its affinity keeps no numbers) from the least
        // text on, a range of the index where "is not null" would pass over every NULL in one statement.
        if (ostatnia_.typ == SQLITE_NULL)
            return Pierwsza(QStringLiteral("nazwa_proc >= ''"),
                            QStringLiteral("nazwa_proc, nazwa_proc collate binary"), {}, nazwa);
        const QVariant v = Parametr(ostatnia_);
        // The next spelling of the same name (other letter case) from the index's second column, else the next name.
        return Pierwsza(QStringLiteral("nazwa_proc = ? and nazwa_proc collate binary > ?"),
                        QStringLiteral("nazwa_proc collate binary"), {v, v}, nazwa)
               || (Ok() && Pierwsza(QStringLiteral("nazwa_proc > ?"),
                                    QStringLiteral("nazwa_proc, nazwa_proc collate binary"), {v}, nazwa));
    }
    bool Ok() const { return blad_.isEmpty() && !przerwany_; }
    bool Przerwany() const { return przerwany_; }

    /// The value bound as it is stored, so that it compares as the column's.
    static QVariant Parametr(const Wartosc& w)
    {
        switch (w.typ) {
        case SQLITE_INTEGER: return QVariant(qlonglong(w.liczba));
        case SQLITE_FLOAT: return QVariant(w.rzeczywista);
        case SQLITE_TEXT: return QVariant(QString::fromUtf8(w.bajty));
        case SQLITE_BLOB: return QVariant(w.bajty);
        default: return {};
        }
    }

private:
    // The first name of the procedures where `warunek` holds, in the order `porzadek`: true when there is one.
    bool Pierwsza(const QString& warunek, const QString& porzadek, const QVariantList& p, Wartosc& nazwa)
    {
        const QString sql = QStringLiteral("select nazwa_proc from procedury where ") + warunek
                            + QStringLiteral(" order by ") + porzadek + QStringLiteral(" limit 1");
        jest_ = false;
        QString blad;
        Wartosc w;
        const auto czytaj = [&](DbConnection& db) {
            PrzegladZapytania q(db, sql, p);
            jest_ = q.Nastepny();
            if (jest_)
                w = WartoscKolumny(q, 0);
            blad = q.Blad();
            return q.Ok();
        };
        bool zrobione = false;
        if (!db_.InTransaction()) {
            OdczytObok obok(&db_, czytaj);
            if (!obok.Czekaj([] { return KrokPracy(); })) {
                przerwany_ = true;
                return false;
            }
            zrobione = obok.Zakoncz();
        }
        // Not read beside (a transaction, which the other connection would not see, or no connection there): here.
        if (!zrobione)
            czytaj(db_);
        blad_ = blad;
        if (!jest_ || !blad_.isEmpty())
            return false;
        nazwa = w;
        ostatnia_ = w;
        return true;
    }

    DbConnection& db_;
    bool poczatek_ = false;
    bool jest_ = false;
    bool przerwany_ = false;
    Wartosc ostatnia_;
    QString blad_;
};

}  // namespace

void PrzygotujZestawienieProcedur(TFormCreateWydruk& forma, const ZadanieZestawienia& z)
{
    forma.WyczyscDokument();
    forma.TytulZadaniaWydruku = QStringLiteral("Wydruk z programu Mirovel");
    QStringList jednostki;
    if (z.ZakresStanowisk == kKazdaJednostka && MirDM) {
        // A missing unit and an empty one are one part, "Brak": the report never writes to the database.
        ListaJednostekKierujacych(*MirDM, jednostki);
        jednostki.removeDuplicates();
    }
    forma.TytulDokumentu = z.Tytul;
    forma.DodajNaglowek(false, QString(), QString(), true);

    const Okres okres = OkresZadania(z, true);
    const int czesci = z.ZakresStanowisk == kKazdeStanowisko ? ListaStanowisk.Ilosc()
                       : z.ZakresStanowisk == kKazdaJednostka ? int(jednostki.size())
                                                              : 1;
    const bool pomijalna = z.ZakresStanowisk == kKazdeStanowisko || z.ZakresStanowisk == kKazdaJednostka;

    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    bool cosWydrukowano = false;
    bool dalej = true;  // the user has not stopped the report at the wait window
    for (int i = 0; i < czesci; ++i) {
        std::optional<int> stanowisko;
        if (z.ZakresStanowisk >= 0)
            stanowisko = z.ZakresStanowisk;
        else if (z.ZakresStanowisk == kKazdeStanowisko)
            stanowisko = PodajIdStanowiska(ListaStanowisk, i);
        const QString* jednostka = z.ZakresStanowisk == kKazdaJednostka ? &jednostki.at(i) : nullptr;
        // Every part's rows are read in parts beside this thread (OdczytCzesciami), each part's statement over
        // before the next is awaited: a statement held open for the whole read kept every other station from
        // saving. No index gives the report's order across the visits and patients it joins, so the parts are
        // read in an order an index gives, and the rows are put in the report's order here.
        // Over many years, with neither a station, a patient nor a referring unit to pick the visits by, the
        // procedures' names are taken one after another from the names' index (UtworzIndeksyProgramu) and each
        // name's rows read by procedure number from the same index, its visit looked up and its period checked
        // ("+" keeps the planner off the date index): only one name's rows are held and sorted at a time, and
        // the first names' tables are written long before the last name is read. The other parts (a shorter
        // period's, a station's, a patient's or a unit's visits) are read by slices of the visits' numbers
        // (WierszeWizytWPlastrach) and sorted whole.
        const bool wgNazw = OkresWieloletni(z) && z.IdPacjenta == -1 && !jednostka && !stanowisko;
        QVariantList p;
        const QString warunek = WarunekWizyt(z, okres, stanowisko, jednostka, p, QStringLiteral("+WIZYTY.DATAWIZYTY"));
        TabeleProcedur tabele(cialo);
        std::optional<NazwyProcedur> nazwy;
        std::unique_ptr<WierszeCzesci> kolejne;  // the next name's rows, read while the tables take this name's
        // Begins reading the next name's rows; none after the last name.
        const auto zacznij = [&] {
            Wartosc nazwa;
            if (!nazwy->Nastepna(nazwa))
                return;
            QVariantList pn;  // the name's, then the period's and the others'
            QString wybor;
            if (nazwa.typ == SQLITE_NULL) {
                wybor = QStringLiteral("procedury.nazwa_proc is null and procedury.nazwa_proc collate binary is null");
            } else {
                wybor = QStringLiteral("procedury.nazwa_proc = ? and procedury.nazwa_proc collate binary = ?");
                pn << NazwyProcedur::Parametr(nazwa) << NazwyProcedur::Parametr(nazwa);
            }
            pn += p;
            OdczytCzesciami::Zapytanie q = ZapytanieWierszy(wybor + QStringLiteral(" and ") + warunek, pn);
            q.Porzadek = {{QStringLiteral("procedury.id_procedury")}};
            kolejne = std::make_unique<WierszeCzesci>(q);
        };
        bool calosc = false;  // the rows of a part read by date are taken
        // The next rows in the report's order into `wiersze`: the next name's over many years, else the part's;
        // empty after the last. False once the user stopped the report at the wait window.
        std::vector<WierszCzesci> wiersze;
        const auto nastepne = [&]() -> bool {
            wiersze.clear();
            if (!MirDM)
                return true;
            if (!wgNazw) {
                if (calosc)
                    return true;
                calosc = true;
                WierszeCzesci czesc(WierszeWizytWPlastrach(z, okres, warunek, p));
                if (!czesc.Czytaj(SIZE_MAX))
                    return false;
                wiersze = std::move(czesc.Wiersze());
                std::sort(wiersze.begin(), wiersze.end(), PrzedWRaporcie);
                return true;
            }
            if (!nazwy) {
                nazwy.emplace(MirDM->ADOBazaMirovel);
                zacznij();
            }
            while (wiersze.empty() && kolejne) {
                if (!kolejne->Czytaj(SIZE_MAX))
                    return false;
                wiersze = std::move(kolejne->Wiersze());
                kolejne.reset();
                std::sort(wiersze.begin(), wiersze.end(), PrzedWRaporcie);
                if (!KrokPracy())
                    return false;
                zacznij();
            }
            return !nazwy->Przerwany();
        };
        if (!nastepne()) {
            dalej = false;
            break;
        }
        if (wiersze.empty() && z.PominPuste && pomijalna)
            continue;
        NaglowekSekcji(forma, z, cosWydrukowano, stanowisko.has_value(), stanowisko.value_or(-1), jednostka, true);
        for (int nr = 0; dalej && !wiersze.empty();) {
            for (const WierszCzesci& w : wiersze) {
                // The next name's rows are read beside meanwhile, twice as fast as the tables take these.
                if (nr++ % kWierszyNaKrok == 0
                    && (!KrokPracy() || (kolejne && !kolejne->Czytaj(2 * kWierszyNaKrok)))) {
                    dalej = false;
                    break;
                }
                tabele.Dodaj(w.procedura, w.r);
            }
            if (dalej && !nastepne())
                dalej = false;
        }
        if (dalej)
            tabele.Zakoncz();
        if (!dalej || !pomijalna)
            break;
    }
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

}  // namespace mir::statystyki
