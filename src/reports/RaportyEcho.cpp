// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The echocardiography results: the transthoracic examination with its measurement tables and valve
// blocks, and the transoesophageal one with its course, dimensions and described valves.
#include "reports/RaportyBadan.h"

#include "data/raport/RaportForm.h"
#include "data/util/Teksty.h"
#include "reports/SchematRaportu.h"

namespace mir::raporty {

namespace {

// Two entry points turn a filled RaportForm into a printed examination result: each opens the
// report, appends its parts and closes it. Small helpers fetch a value by its key, join it with a
// label and a unit, and pass the text on. Measurement tables are filled row by row and then
// handed, with their Sekcja, to ZakonczSekcjeTabeli, while the valves of the transthoracic report
// are written straight into the body. Everything is appended to the same forma, so the order of
// the calls is the order on paper.
QString K(const char* klucz)
{
    return QString::fromLatin1(klucz);
}

// Labels contain Polish letters and must be decoded as UTF-8; K is enough for the keys, which are
// plain ASCII.
QString U(const char* tekst)
{
    return QString::fromUtf8(tekst);
}

// One row of a two-measurement table: each half a label, an abbreviation, the key of the value and a unit.
struct Pomiary {
    // The struct only borrows its strings, so whatever they point to must live until the row is
    // printed. A key may be null, which marks a half that has no value to read.
    const char *etykietaL, *skrotL, *kluczL, *jednostkaL;
    const char *etykietaP, *skrotP, *kluczP, *jednostkaP;
};

// Spreads the row over eight cells, the left half first. The layout number is only passed through:
// the heart's dimensions use 1, the two ventricles 2.
void DodajPomiary(QTextTable* tabela, int uklad, const mir::RaportForm& r, const Pomiary& p)
{
    // Without the null test, a half with no key would ask the form for a field with an empty name.
    // With it the cell stays empty, as on the right of the LKLV_ASE row.
    const auto fraza = [&](const char* klucz) { return klucz ? Fraza(r, K(klucz)) : QString(); };
    DodajWierszTabeli(uklad, tabela,
                      {U(p.etykietaL), U(p.skrotL), fraza(p.kluczL), U(p.jednostkaL), U(p.etykietaP), U(p.skrotP),
                       fraza(p.kluczP), U(p.jednostkaP)});
}

// Both echocardiography reports print the same dimensions, under a 15-point empty line.
void WymiaryStrukturSerca(TFormCreateWydruk& forma, const mir::RaportForm& r)
{
    // Only literals are referenced here, so one static copy can serve both reports.
    static const Pomiary kWiersze[] = {
        {"PK", "RVIDd", "WSPK", "mm", "Przegroda międzykomorowa", "IVSd", "WSPM", "mm"},
        {"LK w końcu rozkurczu", "LVIDd", "WSLKR", "mm", "Tylna ściana LK w rozkurczu", "LVPWd", "WSTS", "mm"},
        {"LK w końcu skurczu", "LVIDs", "WSLS", "mm", "Lewy przedsionek", "LA", "WSLP", "mm"},
        {"Ao w pierścieniu", "Ao root diam", "WSAP", "mm", "Ao wstępująca", "Ao asc. diam", "WSAW", "mm"},
    };
    Sekcja sekcja{QStringLiteral("WYMIARY WYBRANYCH STRUKTUR  SERCA")};
    QTextTable* tabela = NowaTabelaWynikow(forma, 8);
    for (const Pomiary& p : kWiersze)
        DodajPomiary(tabela, 1, r, p);
    // The remark WSU is passed along with the table, and a remark alone is enough to make the
    // section print, even when no dimension was entered.
    ZakonczSekcjeTabeli(forma, sekcja, tabela, false, Fraza(r, K("WSU")));
}

// The value of a key with neither label nor unit, its leading blanks kept.
QString Wartosc(const mir::RaportForm& r, const char* klucz)
{
    // Callers put no separator before this value, so the gap between "Fala zwrotna" and what
    // follows is the blank that leads the value itself.
    return WartoscZJednostka(r, QString(), K(klucz), QString());
}

// The unit may be a phrase that completes the label: "szerokość fali zwrotnej obejmuje", the
// value, then "% szerokości LVOT".
struct Pomiar {
    const char *etykieta, *klucz, *jednostka;
};

// The measurements of a valve that print only when one of them has a value, on one line.
void PomiaryZastawki(TFormCreateWydruk& forma, const mir::RaportForm& r, std::initializer_list<Pomiar> pomiary,
                     const QString& dalej = QString())
{
    QString linia;
    // This relies on WartoscZJednostka giving nothing at all for an unfilled field. If the label
    // or the unit came back alone, the line would not be empty below and would print without a
    // single measurement.
    for (const Pomiar& p : pomiary)
        linia += WartoscZJednostka(r, U(p.etykieta), K(p.klucz), U(p.jednostka));
    // The continuation is joined before the test, so a filled dalej prints the line even when none
    // of the measurements has a value.
    linia = mir::PrzytnijOdstepy(linia + dalej);
    // Units such as cm2 need a raised digit, hence the superscript function in place of
    // DodajLinie.
    if (!linia.isEmpty())
        DodajTekstZIndeksemGornym(Cialo(forma), linia, 10, 2, -1);
}

// The valve's name with the first of its lines, which stands whatever the values.
void NazwaZastawki(TFormCreateWydruk& forma, const char* nazwa, const QString& ciag)
{
    const mir::druk::Miejsce cialo = Cialo(forma);
    TFormCreateWydruk::DodajTekst(cialo, U(nazwa), 11, 2);
    // The -1 lets the text go on behind the name, in the line the name has opened. With nothing to
    // add, the name stands alone.
    if (!ciag.isEmpty())
        TFormCreateWydruk::DodajLinie(cialo, ciag, 10, -1, 2);
}

// There is no test for emptiness because callers pass fixed opening words with the values: with
// nothing filled in, the line still reads "Fala zwrotna".
void LiniaZawsze(TFormCreateWydruk& forma, const QString& linia)
{
    TFormCreateWydruk::DodajLinie(Cialo(forma), linia, 10, 2, 2);
}

}  // namespace

// Runs from the tables (dimensions, both ventricles, segments) to the four valves, the remarks and
// the conclusions. Each table built here sits in its own block, so the names sekcja, tabela and
// kWiersze can be used again without mixing up two sections.
void PrzygotujWynikEcho(TFormCreateWydruk& forma, const mir::RaportForm& r, const QString& pacjent,
                        const QString& dataUrodzenia, const QString& dataBadania)
{
    OtworzRaport(forma, r, QStringLiteral("Wynik badania echokardiograficznego"), pacjent, dataUrodzenia, dataBadania,
                 true);
    const mir::druk::Miejsce cialo = Cialo(forma);

    WymiaryStrukturSerca(forma, r);

    // The left ventricle: its heading row is made to print by the single blanks in its value cells, so a
    // table holding only that row is no result.
    {
        // The label of the ejection fraction takes in the phrase stored under LKEFM, so it has to
        // be put together for each report and cannot be a literal like the other labels.
        const QString ef = QStringLiteral("EF(50-80%) ") + Fraza(r, K("LKEFM"));
        // Pomiary keeps raw pointers, so the encoded label needs a named buffer that lasts to the
        // end of the block. Calling constData() on a temporary would leave the first row pointing
        // at freed memory by the time it is printed.
        const QByteArray efUtf8 = ef.toUtf8();
        // This array must not become static like the other row tables: it would keep the pointer
        // into the first report's efUtf8 after that buffer is gone.
        const Pomiary kWiersze[] = {
            {efUtf8.constData(), "", "LKEFV", "%", "E/A (1-2)", "", "LKEA", ""},
            {"dp/dt (>1000mmHg/s)", "", "LKDP", "mmHg/s", "Em", "", "LKEM", "cm/s"},
            {"CO (3-5l/min.)", "", "LKCO", "l/min", "Am", "", "LKAM", "cm/s"},
            {"EPSS (<6mm)", "", "LKEP", "mm", "Em/Am (1-2)", "", "LKEMAM", ""},
            {"FS (28-44%)", "", "WSFS", "%", "PVS/PVd (1)", "", "LKPVS", ""},
            {"FAC", "", "LKFA", "%", "E dt (15-200ms)", "", "LKEDT", "ms"},
            {"LVMI(metodą powierzchnia/oś) (<125gM, <110gK)", "", "LKLV", "g/m2", "IVRT (50-100ms)", "", "LKIVRT", "ms"},
            {"LVMI(metodą ASE)", "", "LKLV_ASE", "g/m2", "", "", nullptr, ""},
            {"Sm", "", "LKSM", "cm/s", "a-dur - A-dur (<20ms)", "", "LKADUR", "ms"},
            {"E/Em", "", "LKE", "", "Vp (>45cm/s)", "", "LKVP", "cm/s"},
        };
        Sekcja sekcja{QStringLiteral("LEWA KOMORA")};
        QTextTable* tabela = NowaTabelaWynikow(forma, 8);
        DodajWierszTabeli(2, tabela,
                          {QStringLiteral("Funkcja skurczowa - parametry"), QString(), QStringLiteral(" "), QString(),
                           QStringLiteral("Funkcja rozkurczowa - parametry"), QString(), QStringLiteral(" "),
                           QString()});
        for (const Pomiary& p : kWiersze)
            DodajPomiary(tabela, 2, r, p);
        // The flag is true for tables that begin with a heading row. The -1 leaves out the empty
        // line above the section's heading.
        ZakonczSekcjeTabeli(forma, sekcja, tabela, true, Fraza(r, K("LKU")), -1);
    }

    {
        // All labels are literals again, so the rows can be static. The table has no heading row,
        // which is why false is passed when it is closed.
        static const Pomiary kWiersze[] = {
            {"EF (>45%)", "", "PKEF", "%", "E/A (1,2-1,8)", "", "PKEA", ""},
            {"TAM-TAPSE (>20mm)", "", "PKTA", "mm", "Sm (>13cm/s)", "", "PKSM", "cm/s"},
            {"Gradient TVR (<30mmHg)", "", "PKGR", "mmHg", "Em (>12 cm/s)", "", "PKEM", "cm/s"},
        };
        Sekcja sekcja{QStringLiteral("PRAWA KOMORA")};
        QTextTable* tabela = NowaTabelaWynikow(forma, 8);
        for (const Pomiary& p : kWiersze)
            DodajPomiary(tabela, 2, r, p);
        ZakonczSekcjeTabeli(forma, sekcja, tabela, false, Fraza(r, K("PKU")), -1);
    }

    // Segmental contractility: the heading with the overall finding stands whatever the segments.
    {
        Sekcja sekcja{QStringLiteral("KURCZLIWOŚĆ ODCINKOWA LEWEJ KOMORY  ") + Fraza(r, K("KOT"))};
        QTextTable* tabela = NowaTabelaWynikow(forma, 6);
        const QString segment = QStringLiteral("Segment"), sciana = QStringLiteral("Ściana"),
                      kurczliwosc = QStringLiteral("Kurczliwość");
        // A row is passed as eight texts although this table has six columns. The texts at indexes
        // 3 and 7 carry no values here; in the heading row the first of them is the single blank.
        DodajWierszTabeli(3, tabela,
                          {segment, sciana, kurczliwosc, QStringLiteral(" "), segment, sciana, kurczliwosc, QString()});
        // Two segments share a row and are numbered down the halves, not across. The first pass
        // reads KOSE1, KOSC1 and KOKU1 for the left half and KOSE3, KOSC3 and KOKU3 for the right;
        // the second pass takes segments 2 and 4.
        for (const auto& [a, b] : {std::pair{'1', '3'}, std::pair{'2', '4'}}) {
            const auto f = [&](const char* przedrostek, char n) {
                return Fraza(r, K(przedrostek) + QLatin1Char(n));
            };
            DodajWierszTabeli(3, tabela,
                              {f("KOSE", a), f("KOSC", a), f("KOKU", a), QString(), f("KOSE", b), f("KOSC", b),
                               f("KOKU", b), QString()});
        }
        ZakonczSekcjeTabeli(forma, sekcja, tabela, true, Fraza(r, K("KOU")), -1);
        // Asked for after the table, so that a section with no segments still gets its heading
        // before the index below. Both calls take the same sekcja, the object that stands for this
        // one heading.
        NaglowekSekcji(forma, sekcja, -1);
        const QString wmsi = Fraza(r, K("KOWT"));
        // The prefix is added only to a filled KOWT, otherwise a bare "WMSI - " would be printed.
        if (!wmsi.isEmpty())
            TFormCreateWydruk::DodajLinie(cialo, QStringLiteral("WMSI - ") + wmsi, 10, 2, 2);
    }

    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("ZASTAWKI SERCA"), 14, 2);

    // The fixed words are part of the text, so it is not empty even when ZM and ZMT are, and the
    // line then ends at the dash. The mitral and aortic valves share one scheme: leaflets,
    // regurgitation with its measurements, signs of stenosis with their gradients.
    NazwaZastawki(forma, "Zastawka mitralna: ", QStringLiteral(" Płatki zastawki mitralnej -") + Wartosc(r, "ZM") +
                                                    Wartosc(r, "ZMT"));
    LiniaZawsze(forma, QStringLiteral("Fala zwrotna") + Wartosc(r, "ZMFZ") + Wartosc(r, "ZMFZT"));
    PomiaryZastawki(forma, r,
                    {{"Vmax", "ZMVmax", "cm/s"},
                     {"talia fali zwrotnej", "ZMTFZ", "mm"},
                     {"powierzchnia fali zwrotnej", "ZMPFZ", "cm2"},
                     {"Qreg", "ZMPISA", "ml/s"},
                     {"EROA", "ZMEROA", "cm2"},
                     {"powierzchnia fali zwrotnej obejmuje", "ZMPFZO", "% powierzchni lewego przedsionka"},
                     {"frakcja fali zwrotnej", "ZMFFZ", "%"}});
    LiniaZawsze(forma, QStringLiteral("Echokardiograficzne objawy stenozy mitralnej -") + Wartosc(r, "ZMEOSM") +
                           Wartosc(r, "ZMEOSMT"));
    PomiaryZastawki(forma, r,
                    {{"maksymalny gradient rozkurczowy", "ZMMGR", "mmHg"},
                     {"średni gradient rozkurczowy", "ZMSGR", "mmHg"},
                     {"MVA", "ZMMVA", "cm2"}});

    NazwaZastawki(forma, "Zastawka aortalna: ", QStringLiteral(" Płatki zastawki aortalnej -") + Wartosc(r, "ZAP") +
                                                    Wartosc(r, "ZAPT"));
    LiniaZawsze(forma, QStringLiteral("Fala zwrotna") + Wartosc(r, "ZAFZ") + Wartosc(r, "ZAFZT"));
    // ZAPWAB goes in as the continuation: it ends the line after the measurements and can also
    // print it by itself.
    PomiaryZastawki(forma, r,
                    {{"Vmax", "ZAVmax", "cm/s"},
                     {"talia fali zwrotnej", "ZATFZ", "mm"},
                     {"szerokość fali zwrotnej obejmuje", "ZASFZO", "% szerokości LVOT"},
                     {"PHT", "ZAPHT", "ms"},
                     {"frakcja fali zwrotnej", "ZAFFZ", "%"},
                     {"Qreg", "ZAPISA", "ml/s"},
                     {"EROA", "ZAEROA", "cm2"},
                     {"powierzchnia fali zwrotnej", "ZAPFZ", "cm2"}},
                    Wartosc(r, "ZAPWAB"));
    LiniaZawsze(forma, QStringLiteral("Echokardiograficzne objawy stenozy aortalnej -") + Wartosc(r, "ZAEOSA") +
                           Wartosc(r, "ZAEOSAT"));
    PomiaryZastawki(forma, r,
                    {{"maksymalny gradient skurczowy", "ZAMGS", "mmHg"},
                     {"średni gradient skurczowy", "ZASGS", "mmHg"},
                     {"AVA", "ZAAVA", "cm2"}});

    // The pulmonary valve's measurements share the plain line of its regurgitation.
    NazwaZastawki(forma, "Zastawka tętnicy płucnej ", Wartosc(r, "ZTP") + Wartosc(r, "ZTPT"));
    // The measurements are joined behind fixed words, so no trimming or test is needed: unfilled
    // fields add nothing, and the finding keeps its place.
    LiniaZawsze(forma, QStringLiteral("Fala zwrotna") + Wartosc(r, "ZTPFZ") + Wartosc(r, "ZTPFZT") +
                           WartoscZJednostka(r, QStringLiteral("Vmax"), K("ZTPVmax"), QStringLiteral("cm/s")) +
                           WartoscZJednostka(r, QStringLiteral("AcCT"), K("ZTPACCT"), QStringLiteral("ms")) +
                           Wartosc(r, "ZTPACCTT"));

    // Only values are passed here, so with ZT_ and ZT_T empty the name prints alone. The
    // underscore in the keys matters: ZT_PFZ is the area of this valve's regurgitation, ZTPFZ the
    // regurgitation of the pulmonary valve.
    NazwaZastawki(forma, "Zastawka trójdzielna ", Wartosc(r, "ZT_") + Wartosc(r, "ZT_T"));
    LiniaZawsze(forma, QStringLiteral("Fala zwrotna") + Wartosc(r, "ZT_FZ") + Wartosc(r, "ZT_FZT"));
    PomiaryZastawki(forma, r,
                    {{"Vmax", "ZTVmax", "cm/s"},
                     {"talia fali zwrotnej", "ZT_TFZ", "mm"},
                     {"powierzchnia fali zwrotnej", "ZT_PFZ", "cm2"},
                     {"Qreg", "ZT_PISA", "ml/s"},
                     {"EROA", "ZT_EROA", "cm2"},
                     {"powierzchnia fali zwrotnej obejmuje", "ZT_PFZO", "% powierzchni prawego przedsionka"},
                     {"frakcja fali zwrotnej", "ZT_FFZ", "%"}});
    LiniaZawsze(forma, QStringLiteral("Gradient fali zwrotnej -") + Wartosc(r, "ZT_GFZ") +
                           WartoscZJednostka(r, QString(), K("ZT_GFZT"), QStringLiteral("mmHg")));

    DodajNotatke(forma, mir::PrzytnijOdstepy(Wartosc(r, "ZSU")));
    DodajWnioski(forma, r, QStringLiteral("WNU"), -1);
    ZakonczRaport(forma);
}

// Describes the course of the examination first, then prints the same dimensions table as the
// transthoracic report, and gives each valve a single description in place of measurements.
void PrzygotujWynikEchoTEE(TFormCreateWydruk& forma, const mir::RaportForm& r, const QString& pacjent,
                           const QString& dataUrodzenia, const QString& dataBadania)
{
    OtworzRaport(forma, r, QStringLiteral("Wynik badania echokardiograficzne TEE"), pacjent, dataUrodzenia,
                 dataBadania, true);
    const mir::druk::Miejsce cialo = Cialo(forma);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);

    // With zawsze set, the label prints even without a value; notatka is the key of a remark and
    // may be null. On an empty form the first two labels still appear and the tolerance is left
    // out.
    const struct {
        const char *etykieta, *klucz, *notatka;
        bool zawsze;
    } kPrzebieg[] = {
        {"Badanie przezprzełykowe wykonano ", "TEE_BW", "TEE_BWT", true},
        {"Przebieg badania ", "TEE_PB", "TEE_PBT", true},
        {"Tolerancja badania ", "TEE_TB", nullptr, false},
    };
    for (const auto& p : kPrzebieg) {
        // Trimmed before the tests below, since Wartosc keeps leading blanks and a value made only
        // of blanks would count as filled.
        const QString wartosc = mir::PrzytnijOdstepy(Wartosc(r, p.klucz));
        // Leaving here skips the remark as well. That loses nothing now, because the one item with
        // zawsze off has no remark key; an item that has one would need the remark checked too.
        if (!p.zawsze && wartosc.isEmpty())
            continue;
        TFormCreateWydruk::DodajTekst(cialo, U(p.etykieta), 11, 2);
        if (!wartosc.isEmpty())
            TFormCreateWydruk::DodajLinie(cialo, wartosc, 10, -1, 2);
        if (p.notatka)
            DodajNotatke(forma, Fraza(r, K(p.notatka)));
    }

    WymiaryStrukturSerca(forma, r);

    // One Sekcja serves all four blocks, so the heading belongs to the group and not to a single
    // valve. The empty list means that no further lines follow a valve's description.
    Sekcja zastawki{QStringLiteral("Zastawki serca:   ")};
    for (const auto& [etykieta, klucz] : {std::pair{"Zastawka mitralna: ", "TEE_ZM"},
                                          std::pair{"Zastawka aortalna: ", "TEE_ZA"},
                                          std::pair{"Zastawka tętnicy płucnej : ", "TEE_ZTP"},
                                          std::pair{"Zastawka trójdzielna: ", "TEE_ZT"}})
        DodajBlokStrony(forma, zastawki, {U(etykieta), Fraza(r, K(klucz)), {}});

    // The function for conclusions also prints the description, under a heading of its own; the
    // next call names none and keeps the default.
    DodajWnioski(forma, r, QStringLiteral("TEE_OB"), 12, QStringLiteral("OPIS BADANIA"));
    DodajWnioski(forma, r, QStringLiteral("TEE_W"));
    ZakonczRaport(forma);
}

}  // namespace mir::raporty
