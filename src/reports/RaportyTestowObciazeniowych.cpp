// The provocation tests: the standing test with carotid sinus massage and head-up tilt, and the dobutamine
// stress echocardiography with its per-dose haemodynamics and contractility.
#include "reports/RaportyBadan.h"

#include "data/raport/OpisyPol.h"
#include "data/raport/RaportForm.h"
#include "data/util/Teksty.h"
#include "reports/SchematRaportu.h"

#include <QtGui/QTextTable>

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;
using mir::druk::StronaKomorki;

namespace mir::raporty {

namespace {

// Two entry points build the reports of provocation tests, reading the form through keys put
// together from a prefix and running numbers. The tilt-test report collects its rows first and
// gives them to SekcjaPomiarow, which prints the fixed note only if the table stays. The
// stress-echo report fills its tables directly, and kDawki supplies the doses for two of them. In
// its contractility table the blocks grow with the number of segments worth reporting, so row
// positions are taken from the table as it grows and the bottom edge is drawn after the last
// block.
QString N(int n)
{
    return QString::number(n);
}

// A measurement table of the tilt-test report: printed, with its heading and note, only when a row was
// measured; the heading row alone is no result.
void SekcjaPomiarow(TFormCreateWydruk& forma, const QString& naglowek, bool pustaLinia, const QString& notatka,
                    const std::array<QString, 8>& wierszNaglowkowy, const std::vector<std::array<QString, 8>>& wiersze)
{
    // The rows carry eight texts, but this table has six columns: callers fill indexes 0 to 5 and
    // leave the last two empty.
    QTextTable* tabela = NowaTabelaWynikow(forma, 6);
    DodajWierszTabeli(4, tabela, wierszNaglowkowy);
    for (const auto& w : wiersze)
        DodajWierszTabeli(4, tabela, w);
    // The closing call gets an empty remark and reports whether the table was kept, and the note
    // follows only then. pustaLinia asks for a 14-point empty line above the heading, -1 for none.
    Sekcja sekcja{naglowek};
    // The fixed note would otherwise make the section print without a table.
    if (ZakonczSekcjeTabeli(forma, sekcja, tabela, true, QString(), pustaLinia ? 14 : -1))
        DodajNotatke(forma, notatka);
}

// The label goes to index 0 and the fields numbered 1 to 5 behind it: the prefix "TP_1_" reads
// TP_1_1 to TP_1_5. Indexes 6 and 7 stay empty, and the prefix has to bring its own final
// underscore.
std::array<QString, 8> Wiersz(const mir::RaportForm& r, const QString& etykieta, const QString& przedrostek)
{
    std::array<QString, 8> w;
    w[0] = etykieta;
    for (int c = 1; c <= 5; ++c)
        w[c] = Fraza(r, przedrostek + N(c));
    return w;
}

// The standing test and the sinus massage share the first and the last column heading; only the
// four positions between them differ. The arguments must follow the order of the numbered fields,
// because Wiersz puts field 1 under c2 and field 4 under c5.
std::array<QString, 8> NaglowekParametru(const char* c2, const char* c3, const char* c4, const char* c5)
{
    return {QStringLiteral("Mierzony parametr"), QString::fromUtf8(c2), QString::fromUtf8(c3), QString::fromUtf8(c4),
            QString::fromUtf8(c5), QStringLiteral("Pomiar dodatkowy"), QString(), QString()};
}

// The printed name and the part used in the keys are kept apart because they differ for the
// resting values, which are printed in words but stored under PS.
struct Dawka {
    const char* drukowana;
    const char* kod;
};

// The order matters twice. It is the order of the contractility blocks, and the haemodynamics
// table finds the name of its row n at position n - 1. A dose added or moved here would shift the
// names against the numbered fields there.
constexpr Dawka kDawki[] = {{"parametry spoczynkowe", "PS"}, {"5", "5"}, {"10", "10"}, {"20", "20"}, {"30", "30"},
                            {"40", "40"}};

// One dose's block of the contractility table: the dose row with the overall assessment, a row for each
// segment described otherwise than normal, and the dose's remarks in one cell over the block.
void BlokDawki(QTextTable* tabela, const mir::RaportForm& r, const Dawka& dawka)
{
    // For the dose 20 this gives TO_20, from which all keys of the block are made, such as
    // TO_20_WK or TO_20_S1.
    const QString p = QStringLiteral("TO_") + QLatin1String(dawka.kod);
    // Must be read before the dose row is added, when the row count equals the index that row will
    // get. The merge, the remarks and the paragraph style below all start from it.
    const int pierwszy = tabela->rows();
    DodajWierszTabeli(6, tabela,
                      {QString::fromLatin1(dawka.drukowana), QString(), QString(), mir::OpisPrawidlowosci(r, p)});
    // The key without a number holds the remark on the whole dose; with 1 to 5 added, as in
    // TO_20_U3, it is the remark on one segment.
    const QString uwagi = Fraza(r, p + QStringLiteral("_U"));
    const QString wk = Fraza(r, p + QStringLiteral("_WK"));
    for (int k = 1; k <= 5; ++k) {
        const QString poziom = mir::OpisPoziomuSegmentu(r, p + QStringLiteral("_S") + N(k));
        const QString sciana = mir::OpisScianySegmentu(r, p + QStringLiteral("_C") + N(k));
        const QString kurczliwosc = mir::OpisKurczliwosciSegmentu(r, p + QStringLiteral("_K") + N(k));
        const QString uwaga = Fraza(r, p + QStringLiteral("_U") + N(k));
        // Joining the four texts tests them at once. The segment is skipped if nothing was entered
        // or if the single word for normal is all there is. A normal segment with a level, a wall
        // or a remark gives a longer text and keeps its row.
        const QString razem = poziom + sciana + kurczliwosc + uwaga;
        if (razem.isEmpty() || razem == QStringLiteral("prawidłowa"))
            continue;
        DodajWierszTabeli(6, tabela, {QString(), poziom, sciana, kurczliwosc, uwaga, uwagi, wk});
    }
    // Counts the dose row and the segment rows printed under it. If the block began at row 7 and
    // two segments were added, the table now has 10 rows, the result is 3, and column 4 is merged
    // over rows 7 to 9.
    const int wierszy = tabela->rows() - pierwszy;
    // A dose without segment rows has a single cell there, and nothing to merge.
    if (wierszy > 1)
        TFormCreateWydruk::ScalKomorki(tabela, pierwszy, 4, wierszy, 1);
    // Taken after the merge, so that the remarks go into the joined cell and not into the cell of
    // the dose row alone.
    const Miejsce komorka(tabela, pierwszy, 4);
    if (!uwagi.isEmpty())
        TFormCreateWydruk::DodajLinie(komorka, uwagi, 3, -1, 6);
    if (!wk.isEmpty()) {
        // Without remarks the WK value goes on in the paragraph the cell already has. With remarks
        // it gets a paragraph of its own, set off from them by an empty one.
        if (uwagi.isEmpty()) {
            TFormCreateWydruk::DodajTekst(komorka, QStringLiteral("WK=") + wk, 3, -1);
        } else {
            TFormCreateWydruk::DodajTekst(komorka, QString(), 3, 6);
            TFormCreateWydruk::DodajTekst(komorka, QStringLiteral("WK=") + wk, 3, 6);
        }
    }
    // Comes last so that it also covers the paragraphs added just above.
    TFormCreateWydruk::UstawStylAkapitowKomorki(tabela, pierwszy, 4, 6);
}

}  // namespace

// Builds up to three tables, each of which disappears with its heading and note when nothing was
// measured. The type of test is passed to OtworzRaport as a finished line, where the stress-echo
// report passes the form itself.
void PrzygotujWynikTestuPionizacyjnego(TFormCreateWydruk& forma, const mir::RaportForm& r, const QString& pacjent,
                                       const QString& dataUrodzenia, const QString& dataBadania)
{
    OtworzRaport(forma,
                 QStringLiteral("Wynik badania testu pionizacyjnego, masażu tętnicy szyjnej i testu pochyleniowego"),
                 pacjent, dataUrodzenia, dataBadania, QStringLiteral("Typ testu: ") + Fraza(r, QStringLiteral("TP_TT")));
    const Miejsce cialo = Cialo(forma);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 14, 1);

    // Both labels serve the first two tables, in which the prefix ending in 1_ belongs to the
    // pressure row and the one ending in 2_ to the pulse row.
    const QString cisnienie = QStringLiteral("ciśnienie tętnicze w mmHg"), tetno = QStringLiteral("tętno 1/min");
    // No empty line is asked for here, because one of 14 points has just been added to the body.
    SekcjaPomiarow(forma, QStringLiteral("Test pionizacji"), false,
                   QStringLiteral("Wynik dodatni -spadek skurczowego ciśnienia tętniczego o więcej niż 20 mmHg lub "
                                  "poniżej 90 mmHg skurczowe"),
                   NaglowekParametru("Po 5 minutach w pozycji leżącej", "W 1 minucie pionizacji",
                                      "W 3 minucie pionizacji", "W 5 minucie pionizacji"),
                   {Wiersz(r, cisnienie, QStringLiteral("TP_1_")), Wiersz(r, tetno, QStringLiteral("TP_2_"))});
    // The columns go right artery lying, right standing, left lying, left standing, so MZ_1_3 is
    // the pressure during massage of the left artery in the lying position.
    SekcjaPomiarow(forma, QStringLiteral("Masaż zatok tętnicy szyjnej"), true,
                   QStringLiteral("Wynik dodatni-pauza RR>3 sekund i lub spadek skurczowego ciśnienia tętniczego o "
                                  "więcej niż 50 mmHg"),
                   NaglowekParametru("Masaż prawej tętnicy szyjnej na leżąco",
                                      "Masaż prawej tętnicy szyjnej- pionizacja",
                                      "Masaż lewej tętnicy szyjnej na leżąco", "Masaż lewej tętnicy szyjnej-pionizacja"),
                   {Wiersz(r, cisnienie, QStringLiteral("MZ_1_")), Wiersz(r, tetno, QStringLiteral("MZ_2_"))});

    std::vector<std::array<QString, 8>> wiersze;
    // Row 1 is the horizontal phase. Rows 2 to 11 are the passive phase in steps of two minutes:
    // row 2 gives 2 and row 11 gives 20. Rows 12 to 21 start the count again for the NTG phase:
    // row 12 gives 2, row 21 gives 20. Rows 22 to 25 have no fixed time and take their label from
    // the form, as from T_22_0.
    for (int w = 1; w <= 25; ++w) {
        QString etykieta;
        if (w == 1)
            etykieta = QStringLiteral("FAZA BIERNA 5 minutowa faza horyzontalna");
        else if (w <= 11)
            etykieta = QStringLiteral("FAZA BIERNA ") + N(2 * w - 2) + QStringLiteral(" minuta");
        else if (w <= 21)
            etykieta = QStringLiteral("STYMULACJA NTG ") + N(2 * (w - 11)) + QStringLiteral(" minuta");
        else
            etykieta = Fraza(r, QStringLiteral("T_") + N(w) + QStringLiteral("_0"));
        // Rows without values are passed on too, so the times stay complete once the table prints.
        // The underscore after the row number separates it from the column: T_2_1 is row 2, column
        // 1.
        wiersze.push_back(Wiersz(r, etykieta, QStringLiteral("T_") + N(w) + QLatin1Char('_')));
    }
    // This test has no fixed note, so an empty one is passed. The heading lists six texts, and the
    // other two of the array are left empty.
    SekcjaPomiarow(forma, QStringLiteral("Test pochyleniowy"), false, QString(),
                   {QStringLiteral("Czas trwania testu"), QStringLiteral("Ciśnienie skurczowe w mmHg"),
                    QStringLiteral("Ciśnienie rozkurczowe w mmHg"), QStringLiteral("Tętno"), QStringLiteral("Objawy"),
                    QStringLiteral("Uwagi")},
                   wiersze);

    DodajWnioski(forma, r, QStringLiteral("TN_W"), 14);
    ZakonczRaport(forma);
}

// The keys of the form T_n_c are also used by the tilt-test report with another meaning: T_1_1 is
// a systolic pressure there and the resting arterial pressure here. The report must therefore be
// given the form of its own examination.
void PrzygotujWynikEchoObciazeniowe(TFormCreateWydruk& forma, const mir::RaportForm& r, const QString& pacjent,
                                    const QString& dataUrodzenia, const QString& dataBadania)
{
    OtworzRaport(forma, r, QStringLiteral("Wynik echokardiograficznego testu obciążeniowego z zastosowaniem dobutaminy"),
                 pacjent, dataUrodzenia, dataBadania, true);
    const auto f = [&](const QString& klucz) { return Fraza(r, klucz); };
    const QString mm = QStringLiteral("mm");

    {
        Sekcja sekcja{QStringLiteral("WYMIARY WYBRANYCH STRUKTUR SERCA")};
        QTextTable* tabela = NowaTabelaWynikow(forma, 8);
        // The stress-echo form keeps the ejection fraction where the echocardiography form keeps the
        // ascending aorta.
        const std::array<std::array<QString, 8>, 4> wiersze = {{
            {QStringLiteral("PK"), QStringLiteral("RVIDd"), f(QStringLiteral("WSPK")), mm,
             QStringLiteral("Przegroda międzykomorowa"), QStringLiteral("IVSd"), f(QStringLiteral("WSPM")), mm},
            {QStringLiteral("LK w końcu rozkurczu"), QStringLiteral("LVIDd"), f(QStringLiteral("WSLKR")), mm,
             QStringLiteral("Tylna ściana LK w rozkurczu"), QStringLiteral("LVPWd"), f(QStringLiteral("WSTS")), mm},
            {QStringLiteral("LK w końcu skurczu"), QStringLiteral("LVIDs"), f(QStringLiteral("WSLS")), mm,
             QStringLiteral("Lewy przedsionek"), QStringLiteral("LA"), f(QStringLiteral("WSLP")), mm},
            {QStringLiteral("Ao w pierścieniu"), QStringLiteral("Ao root diam"), f(QStringLiteral("WSAP")), mm,
             QStringLiteral("Frakcja wyrzucania lewej komory"), QStringLiteral("EF"), f(QStringLiteral("WSAW")),
             QStringLiteral("%")},
        }};
        for (const auto& w : wiersze)
            DodajWierszTabeli(1, tabela, w);
        ZakonczSekcjeTabeli(forma, sekcja, tabela, false, QString(), 12);
    }

    {
        Sekcja sekcja{QStringLiteral("PARAMETRY HEMODYNAMICZNE")};
        QTextTable* tabela = NowaTabelaWynikow(forma, 5);
        // Rhythm disturbances take two texts, at indexes 3 and 4. The heading stands in the first
        // and leaves the second empty, while the rows below fill both from separate fields.
        DodajWierszTabeli(5, tabela,
                          {QStringLiteral("Dawka dobutaminy w  µg/kg/min"), QStringLiteral("Ciśnienie tętnicze w mmHg"),
                           QStringLiteral("Tętno 1/min"), QStringLiteral("Zaburzenia rytmu serca"), QString(),
                           QStringLiteral("Uwagi")});
        // The first six rows take their names from kDawki; the seventh has a label typed into the
        // form, T_7_0. The condition also keeps the index inside the array, which has no seventh
        // element.
        for (int n = 1; n <= 7; ++n) {
            // Four of the five values follow this prefix, but the third does not: row 2 reads
            // T_2_1, T_2_2, TO_PH_2_3, T_2_4 and T_2_5.
            const QString t = QStringLiteral("T_") + N(n) + QLatin1Char('_');
            DodajWierszTabeli(5, tabela,
                              {n <= 6 ? QString::fromLatin1(kDawki[n - 1].drukowana) : f(QStringLiteral("T_7_0")),
                               f(t + QLatin1Char('1')), f(t + QLatin1Char('2')),
                               f(QStringLiteral("TO_PH_") + N(n) + QStringLiteral("_3")), f(t + QLatin1Char('4')),
                               f(t + QLatin1Char('5'))});
        }
        ZakonczSekcjeTabeli(forma, sekcja, tabela, true, QString(), -1);
    }

    {
        Sekcja sekcja{QStringLiteral("OCENA KURCZLIWOŚCI ODCINKOWEJ LEWEJ KOMORY SERCA")};
        QTextTable* tabela = NowaTabelaWynikow(forma, 5);
        DodajWierszTabeli(6, tabela,
                          {QStringLiteral("Dawka dobutaminy w µg/kg/min"), QStringLiteral("segment"),
                           QStringLiteral("ściany"), QStringLiteral("kurczliwość"), QString(), QStringLiteral("Uwagi")});
        for (const Dawka& d : kDawki)
            BlokDawki(tabela, r, d);
        // Layout 6 hides the bottom edges of its rows, so the table closes here.
        const int ostatni = tabela->rows() - 1;
        // Done before the closing call, which may drop a table that holds no results.
        for (int k = 0; k < tabela->columns(); ++k) {
            // The remark cell of the last dose may span several rows, and a merged cell reports
            // the row where it starts. The edge is therefore set through the cell's own row and
            // column and not through ostatni, which could lie inside the span.
            const QTextTableCell komorka = tabela->cellAt(ostatni, k);
            TFormCreateWydruk::UstawKrawedz(tabela, komorka.row(), komorka.column(), StronaKomorki::Dol,
                                            KrawedzKomorki{1});
        }
        ZakonczSekcjeTabeli(forma, sekcja, tabela, true, QString(), -1);
    }

    DodajNotatke(forma, mir::PrzytnijOdstepy(WartoscZJednostka(r, QString(), QStringLiteral("TO_INNE"), QString())));
    DodajWnioski(forma, r, QStringLiteral("TO_W"), -1);
    ZakonczRaport(forma);
}

}  // namespace mir::raporty
