// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The ultrasound results of the carotid and vertebral arteries, the lower-limb arteries, the lower-limb
// veins and the renal arteries.
#include "reports/RaportyBadan.h"

#include "data/raport/RaportForm.h"
#include "data/util/Teksty.h"
#include "reports/SchematRaportu.h"

namespace mir::raporty {

namespace {

// Four entry points build the ultrasound results, going through the vessels in a fixed order. Some
// vessels are printed as blocks that share a Sekcja, right side before left; the femoral arteries,
// the leg veins, the aorta and the kidneys are written line by line into the body, under headings
// that stand whatever the values. Where a loop covers several vessels, a small local table holds
// the labels and keys that differ. In the renal report the punctuation travels inside labels and
// units, so it appears or vanishes together with the values.
const QString kPredkosc = QStringLiteral("prędkość przepływu  ");
const QString kCmSek = QStringLiteral("cm/sek");

// Meant for ASCII text only: the keys, and the RAR norms of the renal report. Headings and labels
// with Polish letters are decoded with fromUtf8.
QString K(const char* klucz)
{
    return QString::fromLatin1(klucz);
}

}  // namespace

// A side's block has three parts: the label, the text behind it on the same line, and a list of
// lines that go below.
void PrzygotujWynikUSGTetnicDoglowowych(TFormCreateWydruk& forma, const mir::RaportForm& r, const QString& pacjent,
                                        const QString& dataUrodzenia, const QString& dataBadania)
{
    OtworzRaport(forma, r, QStringLiteral("Wynik badania USG tętnic dogłowowych"), pacjent, dataUrodzenia,
                 dataBadania, true);
    // Label and unit come only together with a value, so a velocity that was not measured leaves
    // no words without a number.
    const auto predkosc = [&](const char* klucz) { return WartoscZJednostka(r, kPredkosc, K(klucz), kCmSek); };

    // The carotid arteries: a free description on the side's line, the flow velocity below it.
    const struct {
        const char *naglowek, *opisP, *predkoscP, *opisL, *predkoscL;
    } szyjne[] = {
        {"Tętnice szyjne wspólne", "TD_TSWS_P_T", "TD_TSWS_P_PP", "TD_TSWS_L_T", "TD_TSWS_L_PP"},
        {"Tętnice szyjne wewnętrzne", "TD_TSWE_P_T", "TD_TSWE_P_PP", "TD_TSWE_L_T", "TD_TSWE_L_PP"},
    };
    for (const auto& s : szyjne) {
        // Created anew for each pair of arteries and shared by its two sides, so that both stand
        // under one heading.
        Sekcja sekcja{QString::fromUtf8(s.naglowek)};
        DodajBlokStrony(forma, sekcja, {QStringLiteral("prawa   "), Fraza(r, K(s.opisP)), {predkosc(s.predkoscP)}});
        DodajBlokStrony(forma, sekcja, {QStringLiteral("lewa   "), Fraza(r, K(s.opisL)), {predkosc(s.predkoscL)}});
    }

    // The vertebral arteries: the coded finding with the diameter on the side's line, then the velocity and
    // the functional test.
    Sekcja kregowe{QStringLiteral("Tętnice kręgowe")};
    // The second text is both a key and the start of others: TD_TK_P holds the finding, TD_TK_P_S
    // the diameter, TD_TK_P_PP the velocity and TD_TK_P_TC the functional test.
    for (const auto& [etykieta, strona] : {std::pair{QStringLiteral("prawa   "), QStringLiteral("TD_TK_P")},
                                           std::pair{QStringLiteral("lewa   "), QStringLiteral("TD_TK_L")}}) {
        DodajBlokStrony(forma, kregowe,
                        {etykieta, Fraza(r, strona) + WartoscZJednostka(r, QString(), strona + QStringLiteral("_S"), QString()),
                         {WartoscZJednostka(r, kPredkosc, strona + QStringLiteral("_PP"), kCmSek),
                          WartoscZJednostka(r, QStringLiteral("test czynnościowy"), strona + QStringLiteral("_TC"), QString())}});
    }

    DodajWnioski(forma, r, QStringLiteral("TD_WN"));
    ZakonczRaport(forma);
}

// The femoral arteries have three vessels to a side and are written out by hand; the popliteal and
// posterior tibial arteries have one and use the common side block.
void PrzygotujWynikUSGTetnicKonczynDolnych(TFormCreateWydruk& forma, const mir::RaportForm& r,
                                           const QString& pacjent, const QString& dataUrodzenia,
                                           const QString& dataBadania)
{
    OtworzRaport(forma, r, QStringLiteral("Wynik badania USG tętnic kończyn dolnych"), pacjent, dataUrodzenia,
                 dataBadania, true);
    const mir::druk::Miejsce cialo = Cialo(forma);

    // The femoral arteries print their heading whatever the values, and each side its vessels without a
    // side label.
    TFormCreateWydruk::DodajTekst(cialo, QString(), 14, 1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Tętnice udowe"), 14, 2);
    const struct {
        const char *wspolna, *powierzchowna, *gleboka;
        // The last two keys belong to the whole side and not to one vessel. They are easily
        // confused with the others: TKD_TU_PP is the right superficial artery, TKD_TU_PPP the
        // velocity on the right side.
        const char *kluczWspolnej, *kluczPowierzchownej, *kluczGlebokiej, *kluczPredkosci, *kluczWspolczynnika;
    } udowe[] = {
        {"- prawa wspólna  ", "- prawa powierzchowna  ", "- prawa głęboka  ", "TKD_TU_PW", "TKD_TU_PP", "TKD_TU_PG",
         "TKD_TU_PPP", "TKD_TU_PWU"},
        {"- lewa wspólna  ", "- lewa powierzchowna  ", "- lewa głęboka  ", "TKD_TU_LW", "TKD_TU_LP", "TKD_TU_LG",
         "TKD_TU_LPP", "TKD_TU_LWU"},
    };
    // Puts the empty line between the two sides only, so the right side follows directly under the
    // heading.
    bool pierwsza = true;
    for (const auto& u : udowe) {
        if (!pierwsza)
            TFormCreateWydruk::DodajTekst(cialo, QString(), 14, 1);
        pierwsza = false;
        for (const auto& [etykieta, klucz] : {std::pair{u.wspolna, u.kluczWspolnej},
                                              std::pair{u.powierzchowna, u.kluczPowierzchownej},
                                              std::pair{u.gleboka, u.kluczGlebokiej}}) {
            // The label is a separate text from the value, so an unfilled vessel has to be skipped
            // before its label is written.
            const QString fraza = Fraza(r, K(klucz));
            if (fraza.isEmpty())
                continue;
            TFormCreateWydruk::DodajTekst(cialo, QString::fromUtf8(etykieta), 11, 2);
            TFormCreateWydruk::DodajLinie(cialo, fraza, 10, -1, 2);
        }
        // The velocity and the ratio are read even when none of the three vessels was described,
        // so measurements without a description are not lost.
        WierszWartosci(forma, WartoscZJednostka(r, kPredkosc, K(u.kluczPredkosci), kCmSek));
        WierszWartosci(forma, WartoscZJednostka(r, QStringLiteral("współczynnik udo/ramię  "), K(u.kluczWspolczynnika),
                                                QString()));
    }

    // The popliteal arteries: the right side's heading stands under a smaller empty line than the left's.
    Sekcja podkolanowe{QStringLiteral("Tętnice podkolanowe")};
    const QString podudzie = QStringLiteral("współczynnik podudzie/ramię  ");
    // The first letter after TKD_TP_ is the side: PPP and PWP are the velocity and the ratio of
    // the right leg, LPP and LWP those of the left.
    DodajBlokStrony(forma, podkolanowe,
                    {QStringLiteral("- prawa  "), Fraza(r, K("TKD_TP_P")),
                     {WartoscZJednostka(r, kPredkosc, K("TKD_TP_PPP"), kCmSek),
                      WartoscZJednostka(r, podudzie, K("TKD_TP_PWP"), QString())}},
                    0);
    DodajBlokStrony(forma, podkolanowe,
                    {QStringLiteral("- lewa  "), Fraza(r, K("TKD_TP_L")),
                     {WartoscZJednostka(r, kPredkosc, K("TKD_TP_LPP"), kCmSek),
                      WartoscZJednostka(r, podudzie, K("TKD_TP_LWP"), QString())}});

    // The posterior tibial arteries: the coded flow with the value behind it on the side's line.
    Sekcja piszczelowe{QStringLiteral("Tętnice piszczelowe tylne")};
    const QString kostka = QStringLiteral("współczynnik kostka/ramię  ");
    // The label of the second value is a single blank. It separates that value from the coded flow
    // and, as it comes only with a value, adds nothing when TKD_TPT_PT is empty.
    DodajBlokStrony(forma, piszczelowe,
                    {QStringLiteral("- prawa   "),
                     Fraza(r, K("TKD_TPT_P")) + WartoscZJednostka(r, QStringLiteral(" "), K("TKD_TPT_PT"), QString()),
                     {WartoscZJednostka(r, kPredkosc, K("TKD_TPT_PPP"), kCmSek),
                      WartoscZJednostka(r, kostka, K("TKD_TPT_PWK"), QString())}});
    DodajBlokStrony(forma, piszczelowe,
                    {QStringLiteral("- lewa   "),
                     Fraza(r, K("TKD_TPT_L")) + WartoscZJednostka(r, QStringLiteral(" "), K("TKD_TPT_LT"), QString()),
                     {WartoscZJednostka(r, kPredkosc, K("TKD_TPT_LPP"), kCmSek),
                      WartoscZJednostka(r, kostka, K("TKD_TPT_LWK"), QString())}});

    DodajWnioski(forma, r, QStringLiteral("TKD_W"));
    ZakonczRaport(forma);
}

// Each vein is written as finding lines, some of them continued by a detail. The details depend on
// what was written just before them, so the calls in the loop cannot be reordered freely.
void PrzygotujWynikUSGZylKonczynDolnych(TFormCreateWydruk& forma, const mir::RaportForm& r, const QString& pacjent,
                                        const QString& dataUrodzenia, const QString& dataBadania)
{
    OtworzRaport(forma, r, QStringLiteral("Wynik badania USG żył kończyn dolnych"), pacjent, dataUrodzenia,
                 dataBadania, true);
    const mir::druk::Miejsce cialo = Cialo(forma);
    // A detail continues its finding's line after four blanks.
    const auto szczegol = [&](const QString& klucz) {
        // An empty detail is skipped, otherwise the four blanks would be added to the finding's
        // line for nothing.
        const QString tekst = Fraza(r, klucz);
        if (!tekst.isEmpty())
            TFormCreateWydruk::DodajLinie(cialo, QStringLiteral("    ") + tekst, 10, -1, 2);
    };
    // Has no test for emptiness on purpose: a detail continues whatever line was opened last, so
    // leaving out an empty finding would hang its detail on the one before.
    const auto ustalenie = [&](const QString& klucz) {
        TFormCreateWydruk::DodajLinie(cialo, mir::PrzytnijOdstepy(Fraza(r, klucz)), 10, 2, 2);
    };

    // Every vein prints its block, filled or not.
    const struct {
        const char *naglowek, *przedrostek;
    } zyly[] = {
        {"Prawa żyła udowa", "ZKD_ZU_P"},
        {"Lewa żyła udowa", "ZKD_ZU_L"},
        {"Prawa żyła podkolanowa", "ZKD_ZP_P"},
        {"Lewa żyła podkolanowa", "ZKD_ZP_L"},
    };
    for (const auto& z : zyly) {
        // The suffixes follow the side letter without a separator: for the right femoral vein the
        // keys read ZKD_ZU_PS, ZKD_ZU_PST, ZKD_ZU_PZN and so on.
        const QString p = K(z.przedrostek);
        TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);
        TFormCreateWydruk::DodajTekst(cialo, QString::fromUtf8(z.naglowek), 14, 2);
        ustalenie(p + QStringLiteral("S"));
        szczegol(p + QStringLiteral("ST"));
        ustalenie(p + QStringLiteral("ZN"));
        ustalenie(p + QStringLiteral("ZA"));
        szczegol(p + QStringLiteral("ZAU"));
        // The fixed words open the line here, so the result below is added with -1 to continue it;
        // ustalenie would start a new line instead.
        TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("w czasie testów uciskowych i próby Valsalvy:   "), 10, 2);
        TFormCreateWydruk::DodajLinie(cialo, mir::PrzytnijOdstepy(Fraza(r, p + QStringLiteral("TE"))), 10, -1, 2);
        szczegol(p + QStringLiteral("CT"));
    }

    DodajWnioski(forma, r, QStringLiteral("ZKD_W"));
    ZakonczRaport(forma);
}

namespace {

// A line that starts with its heading in bold, whatever the values, and goes on with them.
void LiniaZNaglowkiem(TFormCreateWydruk& forma, const QString& naglowek, const QStringList& wartosci)
{
    const mir::druk::Miejsce cialo = Cialo(forma);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);
    TFormCreateWydruk::DodajTekst(cialo, naglowek, 14, 2);
    // The parts are trimmed and added one after another to the heading's line with nothing put
    // between them. A part that needs a separator must bring it in its label, as ", " does: its
    // comma comes first and survives the trimming.
    for (const QString& w : wartosci) {
        const QString tekst = mir::PrzytnijOdstepy(w);
        if (!tekst.isEmpty())
            TFormCreateWydruk::DodajLinie(cialo, tekst, 10, -1, 2);
    }
}

// A memo as it was typed: every line a paragraph.
void TekstWolny(TFormCreateWydruk& forma, const mir::RaportForm& r, const QString& klucz)
{
    DodajNotatke(forma, Fraza(r, klucz));
}

// Selects how WierszZlaczony finishes its sentence: as it is, with a capital for the coefficients,
// or through the superscript function for units with an exponent.
enum class Zlaczenie { Zwykle, Wspolczynniki, ZIndeksem };

// Two measurements in one sentence; each label begins with ", ", which the sentence must not.
void WierszZlaczony(TFormCreateWydruk& forma, const QString& pierwszy, const QString& drugi, Zlaczenie rodzaj)
{
    // Cutting two characters removes the ", " of whichever measurement comes first, while that of
    // the second remains as the separator. If only the second is filled, its own ", " is the one
    // removed. With both empty the result is empty too, and nothing prints.
    QString tekst = (mir::PrzytnijOdstepy(pierwszy) + mir::PrzytnijOdstepy(drugi)).mid(2);
    if (tekst.isEmpty())
        return;
    // The labels are in lower case because either may stand in the middle of the sentence. Which
    // one opens it is known only after the cut, so the capital is set here.
    if (rodzaj == Zlaczenie::Wspolczynniki && tekst.startsWith(QLatin1Char('w')))
        tekst[0] = QLatin1Char('W');
    // Added after the test for emptiness, or two missing measurements would leave a line with only
    // a full stop.
    tekst += QLatin1Char('.');
    if (rodzaj == Zlaczenie::ZIndeksem)
        DodajTekstZIndeksemGornym(Cialo(forma), tekst, 10, 2, -1);
    else
        TFormCreateWydruk::DodajLinie(Cialo(forma), tekst, 10, 2, 2);
}

}  // namespace

// Writes the aorta, the same sequence for the right and then the left kidney, and last the
// difference between the sides. Most sentences get their full stop through the unit argument, so a
// sentence with no value leaves no stray dot.
void PrzygotujWynikUSGTetnicNerkowych(TFormCreateWydruk& forma, const mir::RaportForm& r, const QString& pacjent,
                                      const QString& dataUrodzenia, const QString& dataBadania)
{
    OtworzRaport(forma, r, QStringLiteral("Wynik badania USG tętnic nerkowych"), pacjent, dataUrodzenia, dataBadania,
                 true);
    const auto w = [&](const QString& etykieta, const QString& klucz, const QString& jednostka) {
        return WartoscZJednostka(r, etykieta, klucz, jednostka);
    };
    const QString kropka = QStringLiteral(".");

    // A diameter, when given, ends the aorta's line in place of the full stop after its width.
    const bool srednicaAorty = !Fraza(r, K("TN_A_S")).isEmpty();
    // The three parts read as one sentence. With TN_A_S filled, the middle part has no ending and
    // the diameter closes the sentence with "mm."; without it the third part is empty and the
    // middle one closes with the dot.
    LiniaZNaglowkiem(forma, QStringLiteral("Aorta "),
                     {w(QString(), K("TN_A_B"), QString()),
                      w(QStringLiteral(", "), K("TN_A_P"), srednicaAorty ? QString() : kropka),
                      w(QStringLiteral(", o średnicy  "), K("TN_A_S"), QStringLiteral("mm."))});
    TekstWolny(forma, r, K("TN_A_T"));
    WierszWartosci(forma, w(QStringLiteral("Podział na tętnice biodrowe "), K("TN_A_PTB"), kropka));
    TekstWolny(forma, r, K("TN_A_PTBT"));
    WierszWartosci(forma, w(QStringLiteral("PSV "), K("TN_A_PSV"), QStringLiteral("cm/sek.")));

    const struct {
        // Holds what differs between the kidneys: printed labels, the norm of the RAR coefficient
        // and the start of the keys. TN_NP_ with WRAR added gives TN_NP_WRAR, the right kidney's
        // coefficient.
        const char *naglowek, *przedrostek, *tetnica, *pien, *normaRar;
    } nerki[] = {
        {"Nerka prawa - ", "TN_NP_", "Prawa tętnica nerkowa o średnicy  ", "Pień prawej tętnicy nerkowej - ",
         "(norma <3.0)"},
        {"Nerka lewa - ", "TN_NL_", "Lewa tętnica nerkowa o średnicy  ", "Pień lewej tętnicy nerkowej - ",
         "(norma <3,0)"},
    };
    for (const auto& n : nerki) {
        const QString p = K(n.przedrostek);
        // The same rule as for the aorta decides who ends the sentence. If dimensions are given,
        // the echostructure gets no dot and the line closes with "cm."; if not, the echostructure
        // brings the dot itself.
        const bool wymiary = !Fraza(r, p + QStringLiteral("W")).isEmpty();
        LiniaZNaglowkiem(forma, QString::fromUtf8(n.naglowek),
                         {w(QStringLiteral("echostruktura "), p + QStringLiteral("E"), wymiary ? QString() : kropka),
                          w(QStringLiteral(", wymiary  "), p + QStringLiteral("W"), QStringLiteral("cm."))});
        TekstWolny(forma, r, p + QStringLiteral("T"));
        WierszWartosci(forma, w(QString::fromUtf8(n.tetnica), p + QStringLiteral("S"), QStringLiteral("mm.")));
        WierszWartosci(forma, w(QString::fromUtf8(n.pien), p + QStringLiteral("P"), kropka));
        TekstWolny(forma, r, p + QStringLiteral("PU"));
        // The norms are part of the units, so each is printed only beside a measured value. The
        // label already begins with a capital, hence the plain variant.
        WierszZlaczony(forma, w(QStringLiteral(", Współczynnik  RAR "), p + QStringLiteral("WRAR"), K(n.normaRar)),
                       w(QStringLiteral(", PSV "), p + QStringLiteral("WPSV"), QStringLiteral("cm/sek (norma <180 cm/sek)")),
                       Zlaczenie::Zwykle);
        WierszWartosci(forma, w(QStringLiteral("Naczynia wewnątrznerkowe - "), p + QStringLiteral("NW"), kropka));
        // With RI missing and PI given, the sentence starts with the second label, which the
        // coefficient variant turns into "Współczynnik PI".
        WierszZlaczony(forma, w(QStringLiteral(", współczynnik  RI "), p + QStringLiteral("WRI"), QStringLiteral("(norma <0,56-0,7)")),
                       w(QStringLiteral(", współczynnik PI "), p + QStringLiteral("WPI"), QStringLiteral("(norma 0,7-1,4)")),
                       Zlaczenie::Wspolczynniki);
        // The unit m/s^2 has an exponent, so this sentence has to take the superscript path.
        WierszZlaczony(forma, w(QStringLiteral(", AT "), p + QStringLiteral("WACT"), QStringLiteral("ms(norma 40-60)")),
                       w(QStringLiteral(", AI "), p + QStringLiteral("WACC"), QStringLiteral("m/s^2(norma > 3,0)")),
                       Zlaczenie::ZIndeksem);
    }

    // This empty line is added whether or not the difference below was entered.
    TFormCreateWydruk::DodajTekst(Cialo(forma), QString(), 12, 1);
    const QString roznica = mir::PrzytnijOdstepy(
        w(QStringLiteral("Współczynnik RI (różnica P/L)"), K("TN_WN_RI"), QStringLiteral("(norma <0,05)")));
    // The full stop is joined only after the test, since adding it earlier would make the text
    // non-empty for a field that was not filled.
    if (!roznica.isEmpty())
        DodajTekstZIndeksemGornym(Cialo(forma), roznica + kropka, 10, 2, -1);

    // The tilt-test report reads its conclusions under the same key, so TN_W identifies a field
    // only together with the form it is read from.
    DodajWnioski(forma, r, QStringLiteral("TN_W"));
    ZakonczRaport(forma);
}

}  // namespace mir::raporty
