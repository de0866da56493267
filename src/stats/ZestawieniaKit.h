#pragma once
// What the reservations and visits reports share: the request the report window hands them, the period
// and filter rules written as bound SQL, the section headings and the station lookup.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <optional>
#include <vector>

class MirStanowiska;
class RaportWizytLista;
struct RaportWizytItem;
class TFormCreateWydruk;
namespace mir {
class WierszZapytania;
class TADOQuery;
class DbConnection;
}
namespace mir::druk {
struct Miejsce;
class TabelaRaportu;
}

namespace mir::statystyki {

/// Station selector values below 0.
constexpr int kWszystkieStanowiska = -1;
constexpr int kKazdeStanowisko = -2;
constexpr int kKazdaJednostka = -3;

/// One request of the report window.
struct ZadanieZestawienia {
    bool PominPuste = false;   ///< leave out empty sections (per station or per unit only)
    QString Tytul;
    QDate Od, Do;              ///< invalid: not given
    int ZakresStanowisk = kWszystkieStanowiska;
    int Status = -1;           ///< reservation status to keep, -1 any
    int KodGrupowania = 1;     ///< 1 list, 2.. grouped
    int Uklad = 0;             ///< layout index
    int IdPacjenta = -1;
    QString Pacjent;           ///< the chosen patient as the heading shows them
    QString Icd10;             ///< visits whose diagnosis contains it; empty for no filter
    bool Ewus = false, NrKarty = false, JednostkaKierujaca = false;
};

/// Days since 30 December 1899 (the date-time day number the window's rules speak of); 0 for no date.
int NumerDnia(const QDate& d);
/// A date is shown in a heading when its day number is above 10, and bounds the period from 10 on.
bool DataWNaglowku(const QDate& d);
bool DataJakoGranica(const QDate& d);

/// A period as ISO texts: from `Od` (inclusive) to `DoWylacznie` (exclusive).
struct Okres {
    QString Od, DoWylacznie;
};
/// The period of a request. Without an end the period ends on 31 December 2100 (exclusive for
/// reservations, inclusive for visits); an end date always counts with its whole day, so a reservation
/// at 23:30 or a visit stored with a time on that day is in.
Okres OkresZadania(const ZadanieZestawienia& z, bool wizyty);
/// The request's period lacks a start or an end, or spans more than two years: reading all visits in the
/// order of an index then costs less than sorting the period's visits.
bool OkresWieloletni(const ZadanieZestawienia& z);
/// The same of a period from `od` to `do_` (each invalid when not given).
bool OkresWieloletni(const QDate& od, const QDate& do_);

/// `column >= ? and column < ?` with the period's values appended to `parametry`.
QString WarunekOkresu(const QString& kolumna, const Okres& okres, QVariantList& parametry);

/// The conditions every visits report puts on WIZYTY joined with KARTOTEKA: the visits in force
/// (WarunekWizytWMocy), the period, the station (when given), the patient, the ICD-10 text and the
/// referring unit (when given; the empty one also matches a missing one), the values appended to `parametry`.
/// `kolumnaDaty` "+WIZYTY.DATAWIZYTY" keeps the planner off the date index, for a statement that reads its
/// rows in another index's order.
QString WarunekWizyt(const ZadanieZestawienia& z, const Okres& okres, std::optional<int> stanowisko,
                     const QString* jednostka, QVariantList& parametry,
                     const QString& kolumnaDaty = QStringLiteral("WIZYTY.DATAWIZYTY"));

/// A visit of `wizyty` (the table as the select names it) whose patient is on file, for a slice of a count
/// (GrupyRaportu::KartyPacjentow): the patient's number looked up in the reading connection's list of the
/// patients' numbers (made once, when the slices start), or else among the patients now (one made meanwhile).
/// A slice's cost follows its own visits, not the number of patients.
QString PacjentWizytyNaKarcie(const QString& wizyty);

/// A patient's notes as the reports show them: notes stored as a description form (FORM_TYPE
/// "FORM_OPIS") give its "OPIS" item, any other notes themselves.
QString NotatkiPacjenta(const QString& notatki);

/// A LIKE pattern (to be used with ESCAPE '\') matching texts that contain `tekst` exactly as typed.
QString WzorzecZawiera(const QString& tekst);

/// A day as a long list writes it, "dd-MM-yyyy", without the general formatter (a list writes one or two
/// a row); "" for no date.
QString TekstDniaListy(const QDateTime& d);
/// The same ten characters into `t`; false when the general formatter must write them (no date, or a year
/// of other than four digits).
bool ZnakiDniaListy(const QDateTime& d, char (&t)[10]);

/// How far a list read in the order of its days got, for the wait window (KrokPracy): the day of the row
/// between the first row's day and `koniec` (the period's last day, or today for a period without one).
class PostepWgDni {
public:
    explicit PostepWgDni(const QDate& koniec) : koniec_(koniec.isValid() ? koniec : QDate::currentDate()) {}
    double operator()(const QDate& dzien);

private:
    QDate koniec_, pierwszy_;
};
/// The period's last day a list goes up to: its end when given, else none.
QDate KoniecOkresu(const ZadanieZestawienia& z);
/// A whole amount of a row read by a statement: a stored real rounded, as the cursor reads one.
qint64 KwotaWiersza(const mir::WierszZapytania& q, int kolumna);
/// The rows between two of a long list's turns of the wait window: a turn costs a clock reading.
constexpr int kWierszyNaKrok = 64;

/// "Zakres dat: " value: "d mmm yyyy - d mmm yyyy", "Brak", "od ..." or "do ...".
QString TekstZakresuDat(const QDate& od, const QDate& do_);

/// The grouping expression of a code (reservations: 2..5, visits: 2..7); empty for another code.
QString WyrazenieGrupowania(int kod, bool wizyty);

/// The id of the station at a position of the list.
int PodajIdStanowiska(const MirStanowiska& lista, int pozycja);

// The report table look shared by the builders.
struct KolumnaZestawienia {
    QString naglowek;
    double szerokosc;  ///< px
};
/// A label in the small face with its value in bold on the same line.
void DodajEtykiete(const mir::druk::Miejsce& cialo, const QString& etykieta, const QString& wartosc);
/// The table with its header row and `wierszy` empty rows, the columns at their widths; a list whose length
/// is not known before it is read grows a row at a time (DodajWierszZestawienia).
mir::druk::TabelaRaportu* TabelaZestawienia(const mir::druk::Miejsce& cialo, const std::vector<KolumnaZestawienia>& kolumny,
                              int wierszy = 0);
/// The rows a section's query gave (all read by then), 0 without a query.
int WierszeSekcji(mir::TADOQuery* q);
/// Drops the rows after the first `wypelnione` below the header: those a list that ended early left empty.
void UsunNiewypelnione(mir::druk::TabelaRaportu* t, int wypelnione);
/// Appends a row; its index.
int DodajWierszZestawienia(mir::druk::TabelaRaportu* t);
/// Borders and padding once the rows are in; the first `bezKrawedziDo` cells of the last row show none.
void WygladTabeliZestawienia(mir::druk::TabelaRaportu* t, int bezKrawedziDo);
/// Row `lp` (made with the table) of a grouped table: number, group text (its lines as paragraphs of style
/// `akapit`), count, sum.
void DodajWierszGrupy(mir::druk::TabelaRaportu* t, int lp, const QString& nazwa, int akapit, qint64 liczba, qint64 suma);
/// The grouped table's total row ("Razem", the count, the sum text) and the table look.
void DodajRazemGrup(mir::druk::TabelaRaportu* t, qint64 liczba, const QString& suma);
/// A grouping key of a day (code 4, "yyyy mm dd") as "dd-mmmm-yyyy" or of a month (code 5, "yyyy mm")
/// as "mmmm-yyyy" or, `rokNajpierw`, "yyyy-mmmm"; empty for a key of another length.
QString TekstKluczaDaty(const QString& klucz, int kod, bool rokNajpierw);

/// What became of a report's select.
enum class Odczyt { Otwarty, Blad, Przerwany };
/// Runs a report's select on the data module's general query, every row read in the statement's one run (a
/// grouping or a sort over all visits costs the same for every page), on a second connection while the wait
/// window turns (OtworzObok): Przerwany, the query closed, once the user stopped the report there.
Odczyt OtworzZapytanieRaportu(const QString& sql, const QVariantList& parametry);

/// A count per group (rows counted and summed) or a sorted list over many rows of one table, read in slices:
/// with the rollback journal a statement in the middle of its rows holds the file, and a grouping or a sort
/// over a whole database would keep every other station from saving for seconds. Each slice is a range of the
/// rows' own numbers (which no save changes), sized to be read in a tenth of a second: each row is read exactly
/// once, as it is when its slice is read, however other stations change it meanwhile. Its groups (or rows) go
/// into a temporary table of the reading connection (which holds no lock on the file), and the report's select
/// then adds them up and orders them there. Counts and sums add, so the figures are those of one select over
/// all rows. A table without an index of the number is read by one statement, as slices would each read all
/// of it.
struct GrupyRaportu {
    QString Tabela;            ///< the table whose rows are counted, as the slices' select names it
    QString Klucz;             ///< the row's own number (the rowid, or an indexed number no save changes)
    /// When given: an indexed column whose range [Od, DoWylacznie) holds every row counted (a short period, one
    /// patient). The numbers of its rows are listed from its index first, and the slices read those rows alone.
    QString Zakres;
    QVariant Od, DoWylacznie;  ///< Zakres's bounds
    /// An index of the rows' numbers that holds every column a slice reads: read in place of the table's rows
    /// where the database has it. Empty for none.
    QString Indeks;
    /// The slices test their visits' patients (PacjentWizytyNaKarcie): the patients' numbers are listed first.
    bool KartyPacjentow = false;
    QString Kolumny;           ///< the partial groups' table: its columns, each with its group's collation
    /// One slice's groups in those columns: a select whose WHERE starts with "%1", which names the table
    /// followed by "%2" (the index it is read by).
    QString Czesc;
    QVariantList Parametry;    ///< Czesc's own, bound after the slice's
    QString Wynik;             ///< the groups added up and ordered, over temp.grupy_raportu
    /// For a list (PlastryListy): the columns of temp.grupy_raportu that give its order, indexed once the
    /// slices are in, so that the list is read from there in parts in that order.
    QString Porzadek;
    /// Columns of a second table attached to the rows counted, read by slices of that table's own numbers once
    /// the counted rows are in: each of its rows read once (not by every slice that counts it), as it is then.
    struct Dolaczenie {
        QString Tabela;   ///< empty: nothing attached
        QString Klucz;    ///< its rows' own numbers, as the select names them
        QString Numery;   ///< the column of temp.grupy_raportu that holds the numbers of the rows to attach
        QString Kolumny;  ///< temp.dolaczone_raportu's columns
        QString Czesc;    ///< a select of one slice's rows in those columns, its WHERE condition "%1"
    };
    Dolaczenie Dolacz;    ///< the report's select (Wynik) joins temp.dolaczone_raportu
};
/// The visits of a request read by slices of their numbers (WIZYTY.IDWIZYTY): one patient's visits, or a short
/// period's, found from their index first; `parametry` those of the slices' condition. Its columns, select and
/// result are the caller's.
GrupyRaportu PlastryWizyt(const ZadanieZestawienia& z, const Okres& okres, const QVariantList& parametry);
/// The same of the reservations (Schedules.rowid): one patient's, or a short period's, found from their index first.
GrupyRaportu PlastryRezerwacji(const ZadanieZestawienia& z, const Okres& okres, const QVariantList& parametry);
/// The rows of a list, `g`'s slices (its Czesc a select of each row's columns), into temp.grupy_raportu of the
/// connection it runs on, as OtworzGrupyRaportu reads them, then indexed by `g.Porzadek`: for
/// OdczytCzesciami::Zapytanie::Przed, the list then read from that table in parts in its order. Each row is
/// thus read once, as it is when its slice is read, wherever another station moves it in the list's order.
/// "Przerwij" at the wait window is heard between two slices.
std::function<void(mir::DbConnection&)> PlastryListy(const GrupyRaportu& g);
/// The definitions of `kolumny` of `tabela` on `db` (all its columns in their order when empty): each name with
/// the type the table declares and its collation, so that a temporary table of them holds, shows and orders the
/// values as the table does. Throws DbError for a column or a table that is not there.
QString KolumnyJakWTabeli(DbConnection& db, const QString& tabela, const QStringList& kolumny = {});
/// PlastryListy of rows of one table, g.Tabela, with `kolumny` of it (all of them, `*`, when empty):
/// temp.grupy_raportu gets those columns as the table declares them (KolumnyJakWTabeli, taken on the reading
/// connection); g.Czesc, when given, is each slice's select of values for them (a slice's groups of them), else
/// each slice copies those columns of its rows. g.Kolumny is not used.
std::function<void(mir::DbConnection&)> PlastryListyTabeli(const GrupyRaportu& g, const QStringList& kolumny = {});
/// Runs `g` on the data module's general query as OtworzZapytanieRaportu runs a select.
Odczyt OtworzGrupyRaportu(const GrupyRaportu& g);
/// The most rows one slice reads (at least 1); for tests, whose small tables must cross slices' edges.
/// Returns the number it replaces.
int UstawWierszePlastra(int wierszy);
/// For tests: `hak` runs on the reading thread between two slices (nothing runs there with an empty one). Set
/// while no report is read.
void UstawHakMiedzyPlastrami(std::function<void()> hak);

/// What became of a section's select.
enum class Sekcja { Otwarta, Pominieta, Przerwana };
/// Runs a section's select (OtworzZapytanieRaportu): `q` is the open query, or null when it failed (the
/// section then has no rows). Pominieta, with the query closed, when the section has no row and `pominPusta`
/// leaves such a section out; Przerwana when the user stopped the report meanwhile: the report ends there.
Sekcja OtworzSekcje(const QString& sql, const QVariantList& parametry, bool pominPusta, mir::TADOQuery*& q);
/// As above, for a count per group (OtworzGrupyRaportu).
Sekcja OtworzSekcje(const GrupyRaportu& g, bool pominPusta, mir::TADOQuery*& q);
/// The section's heading: a page break unless it is the first printed section, the title, the period,
/// the chosen patient, the station (when `zeStanowiskiem`), the ICD-10 text and the referring unit (when
/// given; "Brak" for the empty one). `icdPrzedStanowiskiem`: the procedures report's order of those two.
void NaglowekSekcji(TFormCreateWydruk& forma, const ZadanieZestawienia& z, bool& cosWydrukowano, bool zeStanowiskiem,
                    int stanowisko, const QString* jednostka, bool icdPrzedStanowiskiem = false);

/// "Zestawienie rezerwacji": the reservations of the request listed (code 1, layouts 0..6) or counted
/// and summed per group (codes 2..5), one section per pass of the station selector.
void PrzygotujZestawienieRezerwacji(TFormCreateWydruk& forma, const ZadanieZestawienia& z);

/// "Zestawienie wizyt": the visits of the request (layouts 0..3) or their procedures (4..7) listed with
/// costs (code 1), or counted and summed per group (codes 2..7); sections per station or referring unit.
void PrzygotujZestawienieWizyt(TFormCreateWydruk& forma, const ZadanieZestawienia& z);

/// "Zestawienie wykonanych procedur": the procedures (rows in force) of the request's visits, one table per
/// procedure name (letter case counts) with the patients, dates and prices and a total under a table of more
/// than one row; one part for the request, or per doctors' station (-2) or per referring unit (-3), each
/// part after the first printed one on a new page.
void PrzygotujZestawienieProcedur(TFormCreateWydruk& forma, const ZadanieZestawienia& z);

// The treatment summary: for every patient and ICD-10 code of the request's visits (each visit counted
// once), the first and last visit, their number, the months of treatment and whether it is finished.

/// Gathers the rows (DodajWizyteDoRaportu: a visit six whole months or more after the row's last counted
/// one is not counted) patient by patient: a row belongs to one patient, so each patient's finished rows go
/// to `pacjenta` in the order of the whole summary, and no list of every row is kept. Any negative station
/// selector means every station. False when the query failed or `pacjenta` returned false (which stops it).
bool ZbierzCzasLeczenia(const ZadanieZestawienia& z, const std::function<bool(const RaportWizytLista&)>& pacjenta);
/// The doctor's name of a doctors' station, or the id in decimal when the station is not in the list.
QString StanowiskoWiersza(int idStanowiska);
/// The printed summary (title, then one table of 10 columns).
void PrzygotujZestawienieCzasuLeczenia(TFormCreateWydruk& forma, const ZadanieZestawienia& z,
                                       const QDate& dzisiaj = QDate::currentDate());

}  // namespace mir::statystyki
