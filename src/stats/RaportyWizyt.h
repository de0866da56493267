#pragma once
// The visit reports written as one HTML page (a list of visits, counts and costs per day and per month),
// and the list of examinations ordered at visits whose result has not come back.
#include "stats/ZestawieniaKit.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

class TFormCreateWydruk;

namespace mir::statystyki {

/// Which visits a report covers.
struct ZakresRaportu {
    QDate DataOd, DataDo;  ///< invalid: no bound
    bool Zbiorcze = false;  ///< every station's visits; else only those of IdStanowiska
    int IdStanowiska = -1;
};

/// The condition on `wizyty` that the reports append after their join condition: the visits in force
/// (WarunekWizytWMocy), the station and the dates, every value bound. The end date covers its whole day,
/// also for a visit stored with a time. The dates compare `kolumnaDaty`.
QString WarunekWizyt(const ZakresRaportu& zakres, QVariantList& parametry,
                     const QString& kolumnaDaty = QStringLiteral("wizyty.datawizyty"));

enum class RodzajRaportuWizyt { Lista, Dzienny, Miesieczny };

/// The title of a report kind ("Zestawienie wizyt pacjentów", ...).
QString TytulRaportu(RodzajRaportuWizyt rodzaj);

/// The longest list of visits made without asking first.
constexpr int NajwiecejWizytBezPytania = 1000;

enum class WynikRaportu { Gotowy, Blad, Przerwany };

/// Runs the report and composes its table in `tabela`: the counts by day and month read by slices
/// (WizytyWPlastrach), the list of visits by the same slices into the reading connection's table and from there
/// in parts in its order (PlastryListy, OdczytCzesciami), no statement holding the file for long.
/// The list of visits asks `potwierdz` (given the row count) before it composes more than
/// NajwiecejWizytBezPytania rows; a false answer gives Przerwany, as does "Przerwij" at the wait window. Any
/// failure of the query or of reading its rows gives Blad.
WynikRaportu TabelaRaportu(RodzajRaportuWizyt rodzaj, const ZakresRaportu& zakres, QString& tabela,
                           const std::function<bool(int liczba)>& potwierdz);

/// "Zakres dat: " with the period ("Brak" without dates), then, unless the report covers every station,
/// "<BR>Stanowisko: " and the station's name.
QString TekstOkresu(const ZakresRaportu& zakres, const QString& nazwaStanowiska);

/// The sixteen lines that open every report page: the head with its style sheet and the body's start.
QStringList WzorStronyRaportu();

/// The whole page: the template lines, then one line of the header `naglowekHtml` placed by
/// `pozycjaNaglowka` (0 as it is, 1 centred, 2 right, any other none), the title, the period, the table
/// and, when not empty, the footer: plain text, shown as typed.
QString StronaRaportu(const QString& naglowekHtml, int pozycjaNaglowka, const QString& tytul, const QString& okres,
                      const QString& tabela, const QString& stopka);

/// The page saved whole as Windows-1250 bytes (the code page its head declares), a character the code page
/// lacks written as a character reference. False with the reason in `blad`; an older file then stays as it
/// was.
bool ZapiszStroneRaportu(const QString& plik, const QString& strona, QString* blad = nullptr);

/// The visits of `zakres` (those of a patient on file, `warunek` from WarunekWizyt with its `parametry`) read
/// by slices (OtworzGrupyRaportu): a slice's select list `wiersze` into the columns `kolumny`, grouped by
/// `grupowanie` (" group by ...", or empty for the rows themselves), and `wynik` over them. Groups, and rows
/// of a period with both ends, are read by the visits' date (the groups' columns are in the visits' report
/// index); the rows of a longer period in the order the visits are stored, each row read where it lies rather
/// than looked up from an index.
GrupyRaportu WizytyWPlastrach(const ZakresRaportu& zakres, const QString& kolumny, const QString& wiersze,
                              const QString& grupowanie, const QString& wynik, const QString& warunek,
                              const QVariantList& parametry);

/// The ordered examinations that have no result yet, by examination number.
GrupyRaportu ZapytanieZleconychBadan(const ZakresRaportu& zakres);

/// Composes "Zestawienie zleconych badań" in the document form from the rows of `zapytanie` (which gives
/// numer_badania, Nazwisko, imie, PESEL, datawizyty and pole1); `nazwaPola1` heads the sixth column. A
/// failing query leaves the table with its header row alone.
void PrzygotujZestawienieZleconychBadan(TFormCreateWydruk& forma, const GrupyRaportu& zapytanie,
                                        const QString& nazwaPola1);

}  // namespace mir::statystyki
