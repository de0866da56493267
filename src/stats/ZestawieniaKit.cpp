#include "stats/ZestawieniaKit.h"

#include "data/db/MirovelBazaModule.h"
#include "data/db/OdczytObok.h"
#include "data/db/PrzegladZapytania.h"
#include "data/db/TADOQuery.h"
#include "data/raport/OpisyPol.h"
#include "data/raport/RaportForm.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/DataCzas.h"
#include "data/widgets/OknoPracy.h"

#include <sqlcipher/sqlite3.h>

#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>

#include <algorithm>
#include <limits>
#include <atomic>
#include <memory>

namespace mir::statystyki {

namespace {
const QDate kDzienZero(1899, 12, 30);
const QDate kKoniecBezDaty(2100, 12, 31);

QString DzienTekst(const QDate& d)
{
    return QString::number(d.day()) + QLatin1Char(' ')
           + QLocale(QLocale::Polish, QLocale::Poland).standaloneMonthName(d.month(), QLocale::ShortFormat)
           + QLatin1Char(' ') + QString::number(d.year());
}

QString Miesiac(const QDate& d)
{
    return QLocale(QLocale::Polish, QLocale::Poland).standaloneMonthName(d.month(), QLocale::LongFormat);
}
}  // namespace

int NumerDnia(const QDate& d) { return d.isValid() ? int(kDzienZero.daysTo(d)) : 0; }
bool DataWNaglowku(const QDate& d) { return NumerDnia(d) > 10; }
bool DataJakoGranica(const QDate& d) { return NumerDnia(d) >= 10; }

Okres OkresZadania(const ZadanieZestawienia& z, bool wizyty)
{
    Okres o;
    o.Od = DataNaIsoDzien(z.Od.isValid() ? z.Od : kDzienZero);
    if (DataJakoGranica(z.Do))
        o.DoWylacznie = DataNaIsoDzien(z.Do.addDays(1));
    else
        o.DoWylacznie = DataNaIsoDzien(wizyty ? kKoniecBezDaty.addDays(1) : kKoniecBezDaty);
    return o;
}

bool OkresWieloletni(const QDate& od, const QDate& do_)
{
    if (!od.isValid() || !DataJakoGranica(od) || !DataJakoGranica(do_))
        return true;
    return od.daysTo(do_) > 2 * 366;
}

bool OkresWieloletni(const ZadanieZestawienia& z) { return OkresWieloletni(z.Od, z.Do); }

qint64 KwotaWiersza(const WierszZapytania& q, int kolumna)
{
    return q.JestLiczba(kolumna) ? qRound64(q.Rzeczywista(kolumna)) : q.Liczba(kolumna);
}

QDate KoniecOkresu(const ZadanieZestawienia& z) { return DataJakoGranica(z.Do) ? z.Do : QDate(); }

double PostepWgDni::operator()(const QDate& dzien)
{
    if (!dzien.isValid())
        return -1;
    if (!pierwszy_.isValid())
        pierwszy_ = dzien;
    const qint64 calosc = pierwszy_.daysTo(koniec_);
    if (calosc <= 0)
        return -1;
    return std::clamp(double(pierwszy_.daysTo(dzien)) / double(calosc), 0.0, 1.0);
}

QString WarunekOkresu(const QString& kolumna, const Okres& okres, QVariantList& parametry)
{
    parametry << okres.Od << okres.DoWylacznie;
    return kolumna + QStringLiteral(" >= ? and ") + kolumna + QStringLiteral(" < ?");
}

QString WarunekWizyt(const ZadanieZestawienia& z, const Okres& okres, std::optional<int> stanowisko,
                     const QString* jednostka, QVariantList& p, const QString& kolumnaDaty)
{
    QString warunek =
        WarunekOkresu(kolumnaDaty, okres, p) + QStringLiteral(" and ") + WarunekWizytWMocy(QStringLiteral("WIZYTY"));
    if (stanowisko) {
        warunek += QStringLiteral(" and WIZYTY.idstanowisko = ?");
        p << *stanowisko;
    }
    if (z.IdPacjenta != -1) {
        warunek += QStringLiteral(" and WIZYTY.IDKARTYWIZYTY = ?");
        p << z.IdPacjenta;
    }
    if (!z.Icd10.isEmpty()) {
        warunek += QStringLiteral(" and WIZYTY.rozpoznanie LIKE ? ESCAPE '\\'");
        p << WzorzecZawiera(z.Icd10);
    }
    if (jednostka) {
        // An empty text may bind as NULL, which equals nothing: the empty unit is written out.
        if (jednostka->isEmpty()) {
            warunek += QStringLiteral(" and COALESCE(WIZYTY.JedKier,'') = ''");
        } else {
            warunek += QStringLiteral(" and WIZYTY.JedKier = ?");
            p << *jednostka;
        }
    }
    return warunek;
}

QString NotatkiPacjenta(const QString& notatki)
{
    // Only a text holding the item's name can be a description form; the rest is not parsed at all.
    if (!notatki.contains(QLatin1String("FORM_TYPE")))
        return notatki;
    RaportForm form;
    WczytajRaportZTekstu(form, notatki);
    if (OpisWartosciPola(form, QStringLiteral("FORM_TYPE")) != QLatin1String("FORM_OPIS"))
        return notatki;
    // A value of several lines reads back with a line break after its last line too: the store's, not the user's.
    QString opis = OpisWartosciPola(form, QStringLiteral("OPIS"));
    while (opis.endsWith(QLatin1Char('\n')) || opis.endsWith(QLatin1Char('\r')))
        opis.chop(1);
    return opis;
}

bool ZnakiDniaListy(const QDateTime& d, char (&t)[10])
{
    if (!d.isValid())
        return false;
    int r, m, dz;
    d.date().getDate(&r, &m, &dz);
    if (r < 0 || r > 9999)
        return false;
    const char w[10] = {char('0' + dz / 10), char('0' + dz % 10), '-', char('0' + m / 10), char('0' + m % 10), '-',
                        char('0' + r / 1000), char('0' + r / 100 % 10), char('0' + r / 10 % 10), char('0' + r % 10)};
    std::copy(w, w + 10, t);
    return true;
}

QString TekstDniaListy(const QDateTime& d)
{
    char t[10];
    if (ZnakiDniaListy(d, t))
        return QString::fromLatin1(t, 10);
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

QString WzorzecZawiera(const QString& tekst)
{
    QString w;
    w.reserve(tekst.size() + 2);
    w += QLatin1Char('%');
    for (const QChar c : tekst) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            w += QLatin1Char('\\');
        w += c;
    }
    w += QLatin1Char('%');
    return w;
}

QString PacjentWizytyNaKarcie(const QString& wizyty)
{
    const QString pacjent = wizyty + QStringLiteral(".IDKARTYWIZYTY");
    return QStringLiteral("(+") + pacjent + QStringLiteral(" in temp.karty_raportu or exists (select 1 from KARTOTEKA where "
                                                           "KARTOTEKA.IDKARTY = ")
           + pacjent + QStringLiteral("))");
}

QString TekstZakresuDat(const QDate& od, const QDate& do_)
{
    const bool maOd = DataWNaglowku(od), maDo = DataWNaglowku(do_);
    if (maOd && maDo)
        return DzienTekst(od) + QStringLiteral(" - ") + DzienTekst(do_);
    if (maOd)
        return QStringLiteral("od ") + DzienTekst(od);
    if (maDo)
        return QStringLiteral("do ") + DzienTekst(do_);
    return QStringLiteral("Brak");
}

QString WyrazenieGrupowania(int kod, bool wizyty)
{
    const QString kolumna = wizyty ? QStringLiteral("DATAWIZYTY") : QStringLiteral("STARTTIME");
    switch (kod) {
    case 2:
        return wizyty ? QStringLiteral("Nazwisko,imie,IDKARTY") : QStringLiteral("SUBJECT");
    case 3:
        return wizyty ? QStringLiteral("nazwaWizyty") : QStringLiteral("NOTES");
    case 4:
        return QStringLiteral("strftime('%Y %m %d',") + kolumna + QLatin1Char(')');
    case 5:
        return QStringLiteral("strftime('%Y %m',") + kolumna + QLatin1Char(')');
    case 6:
        return wizyty ? QStringLiteral("COALESCE(JedKier,'')") : QString();
    case 7:
        return wizyty ? QStringLiteral("Nazwisko,imie,IDKARTY,PESEL") : QString();
    default:
        return QString();
    }
}

int PodajIdStanowiska(const MirStanowiska& lista, int pozycja) { return lista.Pozycja(pozycja).IDST; }

using mir::druk::KrawedzKomorki;
using mir::druk::TabelaRaportu;

namespace {
// The lines of the report table look.
const KrawedzKomorki kLinia{1.0, Qt::black, QTextFrameFormat::BorderStyle_Solid};
constexpr double kMarginesKomorki = 2;
}  // namespace
using mir::druk::Miejsce;

void DodajEtykiete(const Miejsce& cialo, const QString& etykieta, const QString& wartosc)
{
    TFormCreateWydruk::DodajTekst(cialo, etykieta, 10, 2);
    TFormCreateWydruk::DodajTekst(cialo, wartosc, 4, -1);
}

TabelaRaportu* TabelaZestawienia(const Miejsce& cialo, const std::vector<KolumnaZestawienia>& kolumny, int wierszy)
{
    std::vector<double> szerokosci;
    for (const KolumnaZestawienia& k : kolumny)
        szerokosci.push_back(k.szerokosc);
    // The cells start with the look WygladTabeliZestawienia gives them, which then changes only the last row.
    const mir::druk::WygladKomorek wyglad{kLinia, kMarginesKomorki};
    TabelaRaportu* t = TFormCreateWydruk::DodajTabeleRaportu(cialo, 1 + std::max(wierszy, 0), szerokosci, wyglad);
    for (int k = 0; k < int(kolumny.size()); ++k)
        TFormCreateWydruk::DodajTekst(Miejsce(t, 0, k), kolumny[k].naglowek, 4, 1);
    return t;
}

void WygladTabeliZestawienia(TabelaRaportu* t, int bezKrawedziDo)
{
    const KrawedzKomorki brak{0.0, Qt::black, QTextFrameFormat::BorderStyle_None};
    const int ostatni = t->rows() - 1;
    t->UstawKrawedzieWierszy(0, ostatni, kLinia, kMarginesKomorki);
    for (int k = 0; k < t->columns(); ++k)
        t->UstawKrawedzie(ostatni, k, k < bezKrawedziDo ? brak : kLinia, kMarginesKomorki);
}

int WierszeSekcji(TADOQuery* q) { return q ? q->RecordCount() : 0; }

void UsunNiewypelnione(TabelaRaportu* t, int wypelnione)
{
    t->UsunWiersze(wypelnione + 1);
}

int DodajWierszZestawienia(TabelaRaportu* t)
{
    t->DodajWiersz();
    return t->rows() - 1;
}

void DodajWierszGrupy(TabelaRaportu* t, int lp, const QString& nazwa, int akapit, qint64 liczba, qint64 suma)
{
    const int w = lp;
    TFormCreateWydruk::DodajTekst(Miejsce(t, w, 0), QString::number(lp), 10, 3);
    TFormCreateWydruk::DodajLinie(Miejsce(t, w, 1), nazwa, 10, akapit, akapit);
    TFormCreateWydruk::DodajTekst(Miejsce(t, w, 2), QString::number(liczba), 10, 3);
    TFormCreateWydruk::DodajTekst(Miejsce(t, w, 3), QString::number(suma), 10, 3);
}

void DodajRazemGrup(TabelaRaportu* t, qint64 liczba, const QString& suma)
{
    const int w = DodajWierszZestawienia(t);
    TFormCreateWydruk::DodajTekst(Miejsce(t, w, 1), QStringLiteral("Razem"), 10, 3);
    TFormCreateWydruk::DodajTekst(Miejsce(t, w, 2), QString::number(liczba), 10, 3);
    TFormCreateWydruk::DodajTekst(Miejsce(t, w, 3), suma, 10, 3);
    WygladTabeliZestawienia(t, 1);
}

QString TekstKluczaDaty(const QString& klucz, int kod, bool rokNajpierw)
{
    if (kod == 4 && klucz.size() == 10) {
        const QDate d = QDate::fromString(klucz, QStringLiteral("yyyy MM dd"));
        return d.isValid() ? d.toString(QStringLiteral("dd-")) + Miesiac(d) + QLatin1Char('-') + QString::number(d.year())
                           : QString();
    }
    if (kod == 5 && klucz.size() == 7) {
        const QDate d = QDate::fromString(klucz + QStringLiteral(" 01"), QStringLiteral("yyyy MM dd"));
        if (!d.isValid())
            return QString();
        return rokNajpierw ? QString::number(d.year()) + QLatin1Char('-') + Miesiac(d)
                           : Miesiac(d) + QLatin1Char('-') + QString::number(d.year());
    }
    return QString();
}

Odczyt OtworzZapytanieRaportu(const QString& sql, const QVariantList& parametry)
{
    if (!MirDM)
        return Odczyt::Blad;
    TADOQuery& q = MirDM->ADOQuery;
    try {
        q.Close();
        q.SetSQL(sql);
        q.SetParams(parametry);
        return OtworzObok(q, [] { return KrokPracy(); }) ? Odczyt::Otwarty : Odczyt::Przerwany;
    } catch (...) {
        q.Close();
        return Odczyt::Blad;
    }
}

namespace {

std::atomic<int> wierszePlastra{1 << 20};
// As a part of a long list is read (OdczytCzesciami): another station's save waits no longer than this.
constexpr qint64 kCzasPlastraMs = 100;
constexpr int kNajmniejWierszy = 512;

// The plan of `zapytanie` reads a table or an index whole, or sorts.
bool CzytaCalosc(DbConnection& db, const QString& zapytanie)
{
    const std::optional<bool> calosc = PlanCzytaCalosc(db, zapytanie);
    if (!calosc)
        throw DbError(OpisBleduBazy(db.Handle()));
    return *calosc;
}

// The rows of `g`'s table come in the order of its key from an index: the plan of a slice's bound sorts none.
bool KluczWIndeksie(DbConnection& db, const GrupyRaportu& g)
{
    return !CzytaCalosc(db, QStringLiteral("select ") + g.Klucz + QStringLiteral(" from ") + g.Tabela
                                + QStringLiteral(" where ") + g.Klucz + QStringLiteral(" > ? and ") + g.Klucz
                                + QStringLiteral(" < ? order by ") + g.Klucz + QStringLiteral(" limit 1 offset 1"));
}

std::function<void()>& HakMiedzyPlastrami()
{
    static std::function<void()> hak;
    return hak;
}

// The temporary tables a report's slices make on the reading connection.
const char* const kTabeleRaportu[] = {"grupy_raportu", "wiersze_raportu", "karty_raportu", "dolaczone_raportu"};

void UsunTabeleRaportu(DbConnection& db)
{
    for (const char* t : kTabeleRaportu)
        db.Exec(QStringLiteral("drop table if exists temp.") + QLatin1String(t));
}

// Slices of the rows whose numbers `klucz` of `zrodlo` gives, in the order of those numbers, each read by
// `plaster` with its range of them as a condition and that condition's values. The hook runs before every slice
// but the read's first (`pierwszy`); `stop` ends them between two.
void PlastryNumerow(DbConnection& db, const QString& zrodlo, const QString& klucz,
                    const std::function<void(const QString&, const QVariantList&)>& plaster, bool& pierwszy,
                    const std::atomic<bool>& stop, const std::shared_ptr<const std::atomic<bool>>& przycisk)
{
    const int najwiecej = std::max(1, wierszePlastra.load());
    // The first slice is the least one: its time is not known yet, and on a slow disk or a cold cache a larger one
    // could hold the file for seconds. The next ones grow to the time they take.
    int wierszy = std::min(kNajmniejWierszy, najwiecej);
    QVariant dolna;  // the last slice's upper bound
    for (;; pierwszy = false) {
        if (!pierwszy && HakMiedzyPlastrami())
            HakMiedzyPlastrami()();
        if (stop || (przycisk && *przycisk))
            throw DbError(QStringLiteral("Przerwano."));
        QElapsedTimer czas;
        czas.start();
        QString od;
        QVariantList p;
        // Each slice a range of the numbers' index, the first one's from the least number there can be.
        if (dolna.isValid()) {
            od = klucz + QStringLiteral(" > ?");
            p << dolna;
        } else {
            od = klucz + QStringLiteral(" >= ?");
            p << std::numeric_limits<qint64>::min();
        }
        // The slice's last number: as many rows on from its start, read from the numbers' index alone.
        bool ok = false;
        const QVariant gorna = db.Scalar(QStringLiteral("select ") + klucz + QStringLiteral(" from ") + zrodlo
                                             + QStringLiteral(" where ") + od + QStringLiteral(" order by ") + klucz
                                             + QStringLiteral(" limit 1 offset ") + QString::number(wierszy - 1),
                                         p, &ok);
        if (!ok)
            throw DbError(db.LastError());
        // Fewer rows are left than a slice reads: the last slice takes them all, up to the last number there is
        // now, and no later one.
        if (!gorna.isValid()) {
            plaster(od, p);
            pierwszy = false;
            return;
        }
        plaster(od + QStringLiteral(" and ") + klucz + QStringLiteral(" <= ?"), p + QVariantList{gorna});
        dolna = gorna;
        // The slices sized to the time they take (a slice's rows cost more on a busy machine or a cold cache),
        // but never so small that their statements' own cost outweighs their rows'.
        const qint64 ms = std::max<qint64>(1, czas.elapsed());
        const qint64 dalej = std::clamp<qint64>(qint64(wierszy) * kCzasPlastraMs / ms, wierszy / 4, qint64(wierszy) * 2);
        wierszy = int(std::clamp<qint64>(dalej, std::min(kNajmniejWierszy, najwiecej), najwiecej));
    }
}

// The slices of `g` into temp.grupy_raportu on `db`, each its own statement, then its second table's columns
// (g.Dolacz) by slices of that table's numbers; `stop` ends them between two.
void CzytajPlastry(DbConnection& db, const GrupyRaportu& g, const std::atomic<bool>& stop,
                   const std::shared_ptr<const std::atomic<bool>>& przycisk)
{
    // The stop is heard before each statement: on a warm connection the first ones begin at once.
    const auto sluchaj = [&] {
        if (stop || (przycisk && *przycisk))
            throw DbError(QStringLiteral("Przerwano."));
    };
    const auto wykonaj = [&](const QString& sql, const QVariantList& p) {
        sluchaj();
        QString blad;
        if (!db.Exec(sql, p, &blad))
            throw DbError(blad);
    };
    // What a stopped report left on this connection goes first, the stop heard before each table (dropping a
    // large one reads all its pages).
    for (const char* t : kTabeleRaportu)
        wykonaj(QStringLiteral("drop table if exists temp.") + QLatin1String(t), {});
    wykonaj(QStringLiteral("create temp table grupy_raportu (") + g.Kolumny + QLatin1Char(')'), {});
    if (g.KartyPacjentow) {
        // The patients' numbers once, from the smallest index that holds them: a look-up there costs a slice
        // far less than one among the patients' wide rows.
        wykonaj(QStringLiteral("create temp table karty_raportu (id integer primary key)"), {});
        wykonaj(QStringLiteral("insert into temp.karty_raportu select IDKARTY from KARTOTEKA"), {});
    }
    // Only the numbers' own ranges find a slice's rows: no other index (a station's, a patient's), which would
    // read all of its rows for every slice. The numbers' index that holds a slice's columns is read in place of
    // the rows.
    bool zIndeksem = false;
    if (!g.Indeks.isEmpty()) {
        bool ok = false;
        zIndeksem = db.Scalar(QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ?"),
                              {g.Indeks}, &ok)
                        .toInt()
                    > 0;
    }
    const QString przez = zIndeksem ? QStringLiteral(" indexed by ") + g.Indeks : QStringLiteral(" not indexed");
    const QString wstaw = QStringLiteral("insert into temp.grupy_raportu ") + QString(g.Czesc).replace(QStringLiteral("%2"), przez);
    const auto plastrem = [&wstaw](const QString& warunek) {
        return QString(wstaw).replace(QStringLiteral("%1"), QStringLiteral("(") + warunek + QStringLiteral(")"));
    };
    bool pierwszy = true;
    if (!KluczWIndeksie(db, g)) {
        // Without an index of the key (a database whose program indexes are not made yet) every slice would read
        // the whole table: the rows are then read by one statement, as they always were.
        wykonaj(plastrem(QStringLiteral("1")), g.Parametry);
        pierwszy = false;
    } else {
        // The slices are ranges of the rows' own numbers, which no save changes: a row is read once, as it is
        // when its slice is read, wherever another station moves it meanwhile. The numbers of a range's rows (a
        // short period, one patient) are listed first from that range's index by one statement (a row moved into
        // the range later is then not counted, as if read before the move), so that the slices read those rows
        // alone.
        QString zrodlo = g.Tabela + (zIndeksem ? przez : QString()), klucz = g.Klucz;
        if (!g.Zakres.isEmpty()) {
            wykonaj(QStringLiteral("create temp table wiersze_raportu (id integer primary key)"), {});
            wykonaj(QStringLiteral("insert into temp.wiersze_raportu select ") + g.Klucz + QStringLiteral(" from ")
                        + g.Tabela + QStringLiteral(" where ") + g.Zakres + QStringLiteral(" >= ? and ") + g.Zakres
                        + QStringLiteral(" < ? and ") + g.Klucz + QStringLiteral(" is not null"),
                    {g.Od, g.DoWylacznie});
            zrodlo = QStringLiteral("temp.wiersze_raportu");
            klucz = QStringLiteral("id");
        }
        PlastryNumerow(
            db, zrodlo, klucz,
            [&](const QString& warunek, const QVariantList& p) {
                wykonaj(plastrem(g.Zakres.isEmpty() ? warunek
                                                    : g.Klucz + QStringLiteral(" in (select id from temp.wiersze_raportu where ")
                                                          + warunek + QLatin1Char(')')),
                        p + g.Parametry);
            },
            pierwszy, stop, przycisk);
        if (!g.Zakres.isEmpty())
            wykonaj(QStringLiteral("drop table temp.wiersze_raportu"), {});
    }
    if (g.KartyPacjentow)
        wykonaj(QStringLiteral("drop table temp.karty_raportu"), {});
    if (g.Dolacz.Tabela.isEmpty())
        return;
    // The second table's rows of the numbers counted, once each, by slices of those numbers: a slice of the
    // counted rows then reads none of that table's (wide) rows, and each of them is read once, not once for
    // every slice that counted it. A number that is no whole number names no row of a table numbered by them.
    const GrupyRaportu::Dolaczenie& d = g.Dolacz;
    wykonaj(QStringLiteral("create temp table dolaczone_raportu (") + d.Kolumny + QLatin1Char(')'), {});
    wykonaj(QStringLiteral("create temp table wiersze_raportu (id integer primary key)"), {});
    wykonaj(QStringLiteral("insert or ignore into temp.wiersze_raportu select ") + d.Numery
                + QStringLiteral(" from temp.grupy_raportu where typeof(") + d.Numery + QStringLiteral(") = 'integer'"),
            {});
    const QString dolacz = QStringLiteral("insert into temp.dolaczone_raportu ") + d.Czesc;
    PlastryNumerow(
        db, QStringLiteral("temp.wiersze_raportu"), QStringLiteral("id"),
        [&](const QString& warunek, const QVariantList& p) {
            wykonaj(QString(dolacz).replace(QStringLiteral("%1"), QStringLiteral("(") + d.Klucz
                                                                    + QStringLiteral(" in (select id from temp.wiersze_raportu where ")
                                                                    + warunek + QStringLiteral("))")),
                    p);
        },
        pierwszy, stop, przycisk);
    wykonaj(QStringLiteral("drop table temp.wiersze_raportu"), {});
}

}  // namespace

namespace {
// Slices of `tabela`'s rows by `klucz`: the request's patient's rows, or a short period's, listed first from the
// index of `pacjent` or `data`.
GrupyRaportu PlastryTabeli(const ZadanieZestawienia& z, const Okres& okres, const QVariantList& parametry,
                           const QString& tabela, const QString& klucz, const QString& pacjent, const QString& data)
{
    GrupyRaportu g;
    g.Tabela = tabela;
    g.Klucz = klucz;
    if (z.IdPacjenta != -1) {
        g.Zakres = pacjent;
        g.Od = z.IdPacjenta;
        g.DoWylacznie = qint64(z.IdPacjenta) + 1;
    } else if (!OkresWieloletni(z)) {
        g.Zakres = data;
        g.Od = okres.Od;
        g.DoWylacznie = okres.DoWylacznie;
    }
    g.Parametry = parametry;
    return g;
}
}  // namespace

GrupyRaportu PlastryWizyt(const ZadanieZestawienia& z, const Okres& okres, const QVariantList& parametry)
{
    return PlastryTabeli(z, okres, parametry, QStringLiteral("WIZYTY"), QStringLiteral("WIZYTY.IDWIZYTY"),
                         QStringLiteral("WIZYTY.IDKARTYWIZYTY"), QStringLiteral("WIZYTY.DATAWIZYTY"));
}

GrupyRaportu PlastryRezerwacji(const ZadanieZestawienia& z, const Okres& okres, const QVariantList& parametry)
{
    return PlastryTabeli(z, okres, parametry, QStringLiteral("Schedules"), QStringLiteral("Schedules.rowid"),
                         QStringLiteral("Schedules.ID_PACJENTA"), QStringLiteral("Schedules.STARTTIME"));
}

namespace {
// A list's rows by `g`'s slices into temp.grupy_raportu of `db`, indexed in the list's order.
void WierszeListy(DbConnection& db, const GrupyRaportu& g, const std::shared_ptr<const std::atomic<bool>>& przycisk)
{
    const std::atomic<bool> stop{false};
    CzytajPlastry(db, g, stop, przycisk);
    if (!g.Porzadek.isEmpty()
        && !db.Exec(QStringLiteral("create index temp.porzadek_listy on grupy_raportu (") + g.Porzadek + QLatin1Char(')')))
        throw DbError(db.LastError());
}
}  // namespace

std::function<void(DbConnection&)> PlastryListy(const GrupyRaportu& g)
{
    // The button itself: the slices run on the reading thread, which does not turn the wait window.
    const std::shared_ptr<const std::atomic<bool>> przycisk = PrzerwanieOknaPracy();
    return [g, przycisk](DbConnection& db) { WierszeListy(db, g, przycisk); };
}

QString KolumnyJakWTabeli(DbConnection& db, const QString& tabela, const QStringList& kolumny)
{
    QStringList nazwy = kolumny;
    if (nazwy.isEmpty()) {
        PrzegladZapytania q(db, QStringLiteral("pragma table_info(") + Cytuj(tabela) + QLatin1Char(')'));
        while (q.Nastepny())
            nazwy << q.Tekst(q.Kolumna(QStringLiteral("name")));
        if (!q.Ok())
            throw DbError(q.Blad());
    }
    QStringList definicje;
    const QByteArray t = tabela.toUtf8();
    for (const QString& nazwa : nazwy) {
        const QByteArray k = nazwa.toUtf8();
        const char* typ = nullptr;
        const char* kolacja = nullptr;
        if (sqlite3_table_column_metadata(db.Handle(), nullptr, t.constData(), k.constData(), &typ, &kolacja, nullptr,
                                          nullptr, nullptr)
            != SQLITE_OK)
            throw DbError(OpisBleduBazy(db.Handle()));
        // The declared type keeps what the column's values read as (a date, a truth value) and their affinity,
        // the collation their order.
        QString d = Cytuj(nazwa);
        if (typ && *typ)
            d += QLatin1Char(' ') + QString::fromUtf8(typ);
        if (kolacja && *kolacja)
            d += QStringLiteral(" collate ") + Cytuj(QString::fromUtf8(kolacja));
        definicje << d;
    }
    if (definicje.isEmpty())
        throw DbError(QStringLiteral("Brak tabeli ") + tabela + QLatin1Char('.'));
    return definicje.join(QStringLiteral(", "));
}

std::function<void(DbConnection&)> PlastryListyTabeli(const GrupyRaportu& g, const QStringList& kolumny)
{
    const std::shared_ptr<const std::atomic<bool>> przycisk = PrzerwanieOknaPracy();
    return [g, kolumny, przycisk](DbConnection& db) {
        GrupyRaportu t = g;
        t.Kolumny = KolumnyJakWTabeli(db, g.Tabela, kolumny);
        if (t.Czesc.isEmpty()) {
            QStringList wybor;
            for (const QString& k : kolumny)
                wybor << Cytuj(k);
            t.Czesc = QStringLiteral("select ") + (wybor.isEmpty() ? QStringLiteral("*") : wybor.join(QStringLiteral(", ")))
                      + QStringLiteral(" from ") + g.Tabela + QStringLiteral("%2 where %1");
        }
        WierszeListy(db, t, przycisk);
    };
}

void UstawHakMiedzyPlastrami(std::function<void()> hak) { HakMiedzyPlastrami() = std::move(hak); }

int UstawWierszePlastra(int wierszy) { return wierszePlastra.exchange(std::max(1, wierszy)); }

Odczyt OtworzGrupyRaportu(const GrupyRaportu& g)
{
    if (!MirDM)
        return Odczyt::Blad;
    TADOQuery& q = MirDM->ADOQuery;
    // The slices are read on the reading connection's thread, which does not ask the wait window: it is told
    // to stop between two slices (a slice under way is interrupted).
    const auto stop = std::make_shared<std::atomic<bool>>(false);
    // The button itself, heard between two slices before the wait window's next turn passes it on.
    const std::shared_ptr<const std::atomic<bool>> przycisk = PrzerwanieOknaPracy();
    try {
        q.Close();
        q.SetSQL(g.Wynik);
        q.SetParams({});
        const bool otwarte = OtworzObok(
            q,
            [stop] {
                if (KrokPracy())
                    return true;
                *stop = true;
                return false;
            },
            [&g, stop, przycisk](DbConnection& db) { CzytajPlastry(db, g, *stop, przycisk); },
            // Once stopped, no statement more: the next report's slices drop what is left.
            [stop](DbConnection& db) {
                if (!*stop)
                    UsunTabeleRaportu(db);
            });
        return otwarte ? Odczyt::Otwarty : Odczyt::Przerwany;
    } catch (...) {
        q.Close();
        return *stop ? Odczyt::Przerwany : Odczyt::Blad;
    }
}

namespace {
Sekcja SekcjaOdczytu(Odczyt odczyt, bool pominPusta, TADOQuery*& q)
{
    q = nullptr;
    switch (odczyt) {
    case Odczyt::Przerwany:
        return Sekcja::Przerwana;
    case Odczyt::Otwarty:
        q = &MirDM->ADOQuery;
        break;
    case Odczyt::Blad:
        break;
    }
    if (!pominPusta || (q && !q->Eof()))
        return Sekcja::Otwarta;
    if (q)
        q->Close();
    return Sekcja::Pominieta;
}
}  // namespace

Sekcja OtworzSekcje(const QString& sql, const QVariantList& parametry, bool pominPusta, TADOQuery*& q)
{
    return SekcjaOdczytu(OtworzZapytanieRaportu(sql, parametry), pominPusta, q);
}

Sekcja OtworzSekcje(const GrupyRaportu& g, bool pominPusta, TADOQuery*& q)
{
    return SekcjaOdczytu(OtworzGrupyRaportu(g), pominPusta, q);
}

void NaglowekSekcji(TFormCreateWydruk& forma, const ZadanieZestawienia& z, bool& cosWydrukowano, bool zeStanowiskiem,
                    int stanowisko, const QString* jednostka, bool icdPrzedStanowiskiem)
{
    const Miejsce cialo(&forma.RichViewEdit1);
    if (cosWydrukowano)
        TFormCreateWydruk::ZlamStronePrzedNastepnym(forma.RichViewEdit1);
    cosWydrukowano = true;
    TFormCreateWydruk::DodajTekst(cialo, z.Tytul, 1, 2);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 2, 2);
    DodajEtykiete(cialo, QStringLiteral("Zakres dat: "), TekstZakresuDat(z.Od, z.Do));
    if (z.IdPacjenta != -1)
        DodajEtykiete(cialo, QStringLiteral("Pacjent: "), z.Pacjent);
    const auto icd = [&] {
        if (!z.Icd10.isEmpty())
            DodajEtykiete(cialo, QStringLiteral("ICD-10: "), z.Icd10);
    };
    if (icdPrzedStanowiskiem)
        icd();
    if (zeStanowiskiem)
        DodajEtykiete(cialo, QStringLiteral("Stanowisko: "), ListaStanowisk.Nazwa(stanowisko, false));
    if (!icdPrzedStanowiskiem)
        icd();
    if (jednostka)
        DodajEtykiete(cialo, QStringLiteral("Jednostka kierująca: "),
                      jednostka->isEmpty() ? QStringLiteral("Brak") : *jednostka);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 2, 2);
}

}  // namespace mir::statystyki
