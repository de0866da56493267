/*
 * Holds the layout of ten examination forms as data and hands out the one asked for by number.
 * Small helpers make fields, headings and grids, and one builder per form strings them into
 * sections. The first call of Formularz runs all the builders, lets OznaczSlowniki decide which
 * fields open the dictionary, and keeps the results in a table that stays unchanged from then on.
 * Keys repeat between forms: TN_W is in forms 6 and 8, T_1_1 in 7 and 8. A key therefore has a
 * meaning only together with its form number, and the dictionary rules test both.
 */
#include "forms/FormularzeBadan.h"

#include <QtCore/QRegularExpression>

#include <functional>
#include <map>

namespace mir::badania {

namespace {

using L = QStringList;

// An edit field with any number of labels, as in {"PK", "RVIDd"}. A value that continues the field
// before it, such as LKEFV after the EF method, passes no label. The last flag is false in all
// these helpers because OznaczSlowniki sets it once the form is complete.
Pole E(const QString& k, const L& etykiety = {}, const QString& jedn = {})
{
    return Pole{k, RodzajPola::Edycja, etykiety, jedn, {}, false, false};
}
// A free text beside the list or value before it.
Pole T(const QString& k) { return Pole{k, RodzajPola::Edycja, {}, {}, {}, true, false}; }
// Without a caption the label list is empty, not a list holding one empty string, so an unlabelled
// memo looks the same as an unlabelled edit from E.
Pole M(const QString& k, const QString& etykieta = {})
{
    return Pole{k, RodzajPola::Memo, etykieta.isEmpty() ? L{} : L{etykieta}, {}, {}, false, false};
}
// The choices are fixed by the caller. Where an answer may be left open, the caller puts an empty
// string first in pozycje; lists such as kPlatki have no blank entry.
Pole Li(const QString& k, const L& etykiety, const L& pozycje)
{
    return Pole{k, RodzajPola::Lista, etykiety, {}, pozycje, false, false};
}

// The element type is left at its default. OznaczSlowniki marks only elements of type
// PoleFormularza, so a field has to be wrapped here, or sit in a grid row, to get its dictionary
// flag.
Element P(const Pole& p)
{
    Element e;
    e.pole = p;
    return e;
}
Element H(const QString& tekst)
{
    Element e;
    e.typ = Element::Podtytul;
    e.Tekst = tekst;
    return e;
}
// The fields of a row follow the order of naglowki, one field for each header. Rows built with
// their last flag true carry one extra field in front, in place of the fixed caption. An empty
// header keeps its column, so the count still has to match.
Element G(const QString& rog, const L& naglowki, const QList<WierszSiatki>& wiersze)
{
    Element e;
    e.typ = Element::Siatka;
    e.Tekst = rog;
    e.Naglowki = naglowki;
    e.Wiersze = wiersze;
    return e;
}
// Serves sections made of plain fields only. Sections that mix in headings or grids put their
// elements together by hand in the builders.
Sekcja S(const QString& tytul, const QList<Pole>& pola)
{
    Sekcja s{tytul, {}};
    for (const Pole& p : pola)
        s.Elementy << P(p);
    return s;
}
// Puts row and column numbers into keys: "T_" + N(2) + "_1" gives "T_2_1".
QString N(int n) { return QString::number(n); }

// Item lists shared by several keys ("list as").
const L kPrawidlowa{QStringLiteral("prawidłowa"), QStringLiteral("nieprawidłowa")};
// The same choice as kPrawidlowa in the plural, to agree with the label "Płatki zastawki".
const L kPlatki{QStringLiteral("prawidłowe"), QStringLiteral("nieprawidłowe")};
// Grades run from none to 4+ with half steps between. All four valves of the echocardiography form
// share this list, so a change here reaches each of them.
const L kFalaZwrotna{QStringLiteral("nie stwierdzono"), QStringLiteral("śladowa"), QStringLiteral("1+"),
                     QStringLiteral("1+/2+"),           QStringLiteral("2+"),      QStringLiteral("2+/3+"),
                     QStringLiteral("3+"),              QStringLiteral("3+/4+"),   QStringLiteral("4+")};
// Used for both the mitral and the aortic stenosis signs.
const L kObjawyStenozy{QStringLiteral("nie występują"), QStringLiteral("występują")};

// The eight dimensions shared by the echocardiography, stress-test and TEE forms; the last one differs.
QList<Pole> Wymiary(const Pole& ostatni)
{
    // Returns a new list on every call, so a caller may append its own fields without touching the
    // other forms. The eighth entry is the caller's: the ascending aorta in forms 2 and 9, the
    // ejection fraction in form 7.
    return {E("WSPK", {"PK", "RVIDd"}, "mm"),
            E("WSPM", {QStringLiteral("Przegroda międzykomorowa"), "IVSd"}, "mm"),
            E("WSLKR", {QStringLiteral("LK w końcu rozkurczu"), "LVIDd"}, "mm"),
            E("WSTS", {QStringLiteral("Tylna ściana LK w rozkurczu"), "LVPWd"}, "mm"),
            E("WSLS", {QStringLiteral("LK w końcu skurczu"), "LVIDs"}, "mm"),
            E("WSLP", {"Lewy przedsionek", "LA"}, "mm"),
            E("WSAP", {QStringLiteral("Ao w pierścieniu"), "Ao root diam"}, "mm"),
            ostatni};
}
// A namespace-scope object, like the lists above, built during start-up. Formularz reads them all
// on its first call, so that call must not come from the start-up code of another source file,
// where the order is not fixed.
const Pole kWstepujaca = E("WSAW", {QStringLiteral("Ao wstępująca (asc. diam)"), "Ao"}, "mm");

Pole Specjalnosc()
{
    // Builders put this field in the list ahead of the sections. OznaczSlowniki walks the sections
    // only, so its dictionary flag stays false. The key and the label differ: the label shown is
    // "Aparat", and the choice list is empty here.
    return Pole{"Specjalnosc", RodzajPola::Combo, {"Aparat"}, {}, {}, false, false};
}

// Form 2, the longest of the set. The list of fields in a section is also their order, so a free
// text from T has to follow directly after the list or value it belongs to.
OpisFormularza Echo()
{
    OpisFormularza f{"TFormBadanieEchokardiograficzne", "Badanie echokardiograficzne", 2, "ECHO",
                     "Badanie Echokardiograficzne", {Specjalnosc()}, {}};
    // WSU is appended to the copy that Wymiary returned, giving this section nine fields.
    f.Sekcje << S("Wymiary wybranych struktur serca", Wymiary(kWstepujaca) << M("WSU"));

    // The tab in the heading parts two captions, systolic on the left and diastolic on the right.
    Sekcja lk{"Lewa komora", {H(QStringLiteral("Funkcja skurczowa- parametry\tFunkcja rozkurczowa- parametry"))}};
    // After the EF pair the entries mostly alternate between the two captions of the heading: E/A
    // is diastolic, dp/dt systolic, Em diastolic, CO systolic. Insert new ones with that order in
    // mind. WSFS keeps its own prefix although it stands among the LK keys.
    const QList<Pole> lewa = {
        Li("LKEFM", {"EF(50-80%)"},
           {QStringLiteral("metodą wizualną"), QStringLiteral("metodą Simpsona"), "4D", "-",
            QStringLiteral("metodą Teicholza")}),
        E("LKEFV", {}, "%"),
        E("LKEA", {"E/A (1-2)"}),
        E("LKDP", {"dp/dt (>1000mmHg/s)"}, "mmHg/s"),
        E("LKEM", {"Em"}, "cm/s"),
        E("LKCO", {"CO (3-5l/min.)"}, "l/min"),
        E("LKAM", {"Am"}, "cm/s"),
        E("LKEP", {"EPSS (<6mm)"}, "mm"),
        E("LKEMAM", {"Em/Am (1-2)"}),
        E("WSFS", {"FS (28-44%)"}, "%"),
        E("LKPVS", {"PVS/PVd (1)"}),
        E("LKFA", {"FAC"}, "%"),
        E("LKEDT", {"E dt (15-200ms)"}, "ms"),
        E("LKLV", {QStringLiteral("LVMI(metodą pow./oś) (<125gM, <110gK)")}, "g/m^2"),
        E("LKIVRT", {"IVRT (50-100ms)"}, "ms"),
        E("LKLV_ASE", {QStringLiteral("LVMI(metodą ASE)")}, "g/m^2"),
        E("LKADUR", {"a-dur - A-dur (<20ms)"}, "ms"),
        E("LKSM", {"Sm"}, "cm/s"),
        E("LKVP", {"Vp (>45cm/s)"}, "cm/s"),
        E("LKE", {"E/Em"}),
        M("LKU"),
    };
    for (const Pole& p : lewa)
        lk.Elementy << P(p);
    f.Sekcje << lk;

    f.Sekcje << S("Prawa komora", {E("PKEF", {"EF (>45%)"}, "%"), E("PKEA", {"E/A (1,2-1,8)"}),
                                   E("PKTA", {"TAM-TAPSE (>20mm)"}, "mm"), E("PKSM", {"Sm (>13cm/s)"}, "cm/s"),
                                   E("PKGR", {"Gradient TVR (<30mmHg)"}, "mmHg"),
                                   E("PKEM", {"Em (>12 cm/s)"}, "cm/s"), M("PKU")});

    // Four rows of three lists, numbered in the key: row 2 holds KOSE2, KOSC2 and KOKU2. Each list
    // begins with an empty item, so rows that are not needed can stay blank. The rows have no
    // caption, hence the empty first member.
    QList<WierszSiatki> ko;
    for (int n = 1; n <= 4; ++n)
        ko << WierszSiatki{{},
                           {Li("KOSE" + N(n), {}, {"", "podstawny", QStringLiteral("środkowy"), "koniuszkowy"}),
                            Li("KOSC" + N(n), {},
                               {"", "przednia", "przednio-przegrodowa", "przegrodowa", "boczna", "dolna tylna"}),
                            Li("KOKU" + N(n), {}, {"", "normokineza", "hipokineza", "akineza", "dyskineza"})},
                           false};
    f.Sekcje << Sekcja{QStringLiteral("Kurczliwość odcinkowa lewej komory"),
                       {P(Li("KOT", {}, kPrawidlowa)),
                        G({}, {"Segment", QStringLiteral("Ściana"), QStringLiteral("Kurczliwość")}, ko), P(M("KOU")),
                        P(E("KOWT", {"WMSI -"}))}};

    // One section for all four valves, each opened by a heading. The key prefix tells them apart:
    // ZM mitral, ZA aortic, ZTP pulmonary, ZT_ tricuspid. ZSU closes the section with one memo for
    // all of them.
    Sekcja z{"Zastawki serca", {H("Zastawka mitralna:")}};
    for (const Pole& p : QList<Pole>{
             Li("ZM", {QStringLiteral("Płatki zastawki mitralnej")}, kPlatki), T("ZMT"),
             Li("ZMFZ", {"Fala zwrotna"}, kFalaZwrotna), T("ZMFZT"), E("ZMVmax", {"Vmax"}, "cm/s"),
             E("ZMTFZ", {"talia fali zwrotnej"}, "mm"), E("ZMPFZ", {"powierzchnia fali zwrotnej"}, "cm2"),
             E("ZMPISA", {"Qreg"}, "ml/s"), E("ZMEROA", {"EROA"}, "cm2"),
             E("ZMPFZO", {"powierzchnia fali zwrotnej obejmuje"}, "% powierzchni lewego przedsionka"),
             E("ZMFFZ", {"frakcja fali zwrotnej"}, "%"),
             Li("ZMEOSM", {"Echokardiograficzne objawy stenozy mitralnej"}, kObjawyStenozy), T("ZMEOSMT"),
             E("ZMMGR", {"maksymalny gradient rozkurczowy"}, "mmHg"),
             E("ZMSGR", {QStringLiteral("średni gradient rozkurczowy")}, "mmHg"), E("ZMMVA", {"MVA"}, "cm2")})
        z.Elementy << P(p);
    z.Elementy << H("Zastawka aortalna:");
    for (const Pole& p : QList<Pole>{
             Li("ZAP", {QStringLiteral("Płatki zastawki aortalnej")}, kPlatki), T("ZAPT"),
             Li("ZAFZ", {"Fala zwrotna"}, kFalaZwrotna), T("ZAFZT"), E("ZAVmax", {"Vmax"}, "cm/s"),
             E("ZATFZ", {"talia fali zwrotnej"}, "mm"), E("ZAPFZ", {"powierzchnia fali zwrotnej"}, "cm2"),
             E("ZAPISA", {"Qreg"}, "ml/s"), E("ZAEROA", {"EROA"}, "cm2"),
             E("ZASFZO", {QStringLiteral("szerokość fali zwrotnej obejmuje")}, QStringLiteral("% szerokości LVOT")),
             E("ZAPHT", {"PHT"}, "ms"), E("ZAFFZ", {"frakcja fali zwrotnej"}, "%"),
             Li("ZAPWAB", {QStringLiteral("przepływ wsteczny w aorcie zstępującej i brzusznej")},
                {"", "obecny", "nieobecny"}),
             Li("ZAEOSA", {"Echokardiograficzne objawy stenozy aortalnej"}, kObjawyStenozy), T("ZAEOSAT"),
             E("ZAMGS", {"maksymalny gradient skurczowy"}, "mmHg"),
             E("ZASGS", {QStringLiteral("średni gradient skurczowy")}, "mmHg"), E("ZAAVA", {"AVA"}, "cm2")})
        z.Elementy << P(p);
    z.Elementy << H(QStringLiteral("Zastawka tętnicy płucnej:"));
    for (const Pole& p : QList<Pole>{Li("ZTP", {}, kPrawidlowa), T("ZTPT"), Li("ZTPFZ", {"Fala zwrotna"}, kFalaZwrotna),
                                     T("ZTPFZT"), E("ZTPVmax", {"Vmax"}, "cm/s"), E("ZTPACCT", {"AcCT"}, "ms"),
                                     T("ZTPACCTT")})
        z.Elementy << P(p);
    z.Elementy << H(QStringLiteral("Zastawka trójdzielna:"));
    // The underscore in ZT_ is needed. Without it the tricuspid jet area, ZT plus PFZ, would
    // become ZTPFZ, which is already the pulmonary regurgitation list, ZTP plus FZ. ZTVmax can do
    // without it because the pulmonary key is ZTPVmax.
    for (const Pole& p : QList<Pole>{
             Li("ZT_", {}, kPrawidlowa), T("ZT_T"), Li("ZT_FZ", {"Fala zwrotna"}, kFalaZwrotna), T("ZT_FZT"),
             E("ZTVmax", {"Vmax"}, "cm/s"), E("ZT_TFZ", {"talia fali zwrotnej"}, "mm"),
             E("ZT_PFZ", {"powierzchnia fali zwrotnej"}, "cm2"), E("ZT_PISA", {"Qreg"}, "ml/s"),
             E("ZT_EROA", {"EROA"}, "cm2"),
             E("ZT_PFZO", {"powierzchnia fali zwrotnej obejmuje"}, "% powierzchni prawego przedsionka"),
             E("ZT_FFZ", {"frakcja fali zwrotnej"}, "%"),
             Li("ZT_GFZ", {"Gradient fali zwrotnej"}, {"nie stwierdzono", "stwierdzono"}), T("ZT_GFZT"), M("ZSU")})
        z.Elementy << P(p);
    f.Sekcje << z;
    f.Sekcje << S("Wnioski", {M("WNU")});
    return f;
}

// Form 3. In the keys P stands for the right side and L for the left, and the velocity field ends
// in _PP on both.
OpisFormularza Doglowowe()
{
    OpisFormularza f{"TFormBadanieUSGTetnicDoglowowych", QStringLiteral("Badanie USG tętnic dogłowowych"), 3,
                     "ECHO_USG_TETNIC", QStringLiteral("USG Tętnic dogłowowych"), {Specjalnosc()}, {}};
    const QString pp = QStringLiteral("prędkość przepływu");
    f.Sekcje << S(QStringLiteral("Tętnice szyjne wspólne"), {M("TD_TSWS_P_T", "prawa"), E("TD_TSWS_P_PP", {pp}, "cm/sek"),
                                                             M("TD_TSWS_L_T", "lewa"), E("TD_TSWS_L_PP", {pp}, "cm/sek")});
    f.Sekcje << S(QStringLiteral("Tętnice szyjne wewnętrzne"), {M("TD_TSWE_P_T", "prawa"), E("TD_TSWE_P_PP", {pp}, "cm/sek"),
                                                                M("TD_TSWE_L_T", "lewa"), E("TD_TSWE_L_PP", {pp}, "cm/sek")});
    // The first item breaks off at "o średnicy"; the diameter is typed in the free text that
    // follows the list, TD_TK_P_S or TD_TK_L_S.
    const L kregowa{QStringLiteral("prawidłowa w odcinkach V1-V3, o średnicy"), QStringLiteral("nieprawidłowa"),
                    QStringLiteral("całkowicie niedrożna")};
    // The empty first item leaves room for a test that was not done.
    const L test{"", "ujemny", "dodatni"};
    f.Sekcje << S(QStringLiteral("Tętnice kręgowe"),
                  {Li("TD_TK_P", {"prawa"}, kregowa), T("TD_TK_P_S"), E("TD_TK_P_PP", {pp}, "cm/sek"),
                   Li("TD_TK_P_TC", {QStringLiteral("test czynnościowy")}, test), Li("TD_TK_L", {"lewa"}, kregowa),
                   T("TD_TK_L_S"), E("TD_TK_L_PP", {pp}, "cm/sek"),
                   Li("TD_TK_L_TC", {QStringLiteral("test czynnościowy")}, test)});
    f.Sekcje << S("Wnioski", {M("TD_WN")});
    return f;
}

// Form 4. The right leg comes before the left within each section, and each leg ends with its
// velocity and its ratio to the arm: thigh, lower leg or ankle.
OpisFormularza TetniceKonczyn()
{
    OpisFormularza f{"TFormBadanieUSGTetnicKonczynDolnych", QStringLiteral("Badanie USG tętnic kończyn dolnych"), 4,
                     "ECHO_USG_TETNIC_KONCZYN_DOL", QStringLiteral("USG Tętnic kończyn dolnych"), {Specjalnosc()}, {}};
    const QString pp = QStringLiteral("prędkość przepływu");
    f.Sekcje << S(QStringLiteral("Tętnice udowe"),
                  {M("TKD_TU_PW", QStringLiteral("prawa wspólna")), M("TKD_TU_PP", "prawa powierzchniowa"),
                   M("TKD_TU_PG", QStringLiteral("prawa głęboka")), E("TKD_TU_PPP", {pp}, "cm/sek"),
                   E("TKD_TU_PWU", {QStringLiteral("współczynnik udo/ramie")}), M("TKD_TU_LW", QStringLiteral("lewa wspólna")),
                   M("TKD_TU_LP", "lewa powierzchniowa"), M("TKD_TU_LG", QStringLiteral("lewa głęboka")),
                   E("TKD_TU_LPP", {pp}, "cm/sek"), E("TKD_TU_LWU", {QStringLiteral("współczynnik udo/ramie")})});
    f.Sekcje << S(QStringLiteral("Tętnice podkolanowe"),
                  {M("TKD_TP_P", "prawa"), E("TKD_TP_PPP", {pp}, "cm/sek"),
                   E("TKD_TP_PWP", {QStringLiteral("współczynnik podudzie/ramie")}), M("TKD_TP_L", "lewa"),
                   E("TKD_TP_LPP", {pp}, "cm/sek"), E("TKD_TP_LWP", {QStringLiteral("współczynnik podudzie/ramie")})});
    // Five grades from normal flow to none, the same for both legs. The free texts after these
    // lists, TKD_TPT_PT and TKD_TPT_LT, are named one by one in OtwieraSlownik; another text field
    // added to this form opens no dictionary until it is named there as well.
    const L przeplyw{QStringLiteral("przepływy prawidłowe"), QStringLiteral("przepływ nieznacznie obniżony"),
                     QStringLiteral("przepływ istotnie obniżony"), QStringLiteral("przepływ śladowy"),
                     QStringLiteral("brak przepływu")};
    f.Sekcje << S(QStringLiteral("Tętnice piszczelowe tylne"),
                  {Li("TKD_TPT_P", {"prawa"}, przeplyw), T("TKD_TPT_PT"), E("TKD_TPT_PPP", {pp}, "cm/sek"),
                   E("TKD_TPT_PWK", {QStringLiteral("współczynnik kostka/ramie")}), Li("TKD_TPT_L", {"lewa"}, przeplyw),
                   T("TKD_TPT_LT"), E("TKD_TPT_LPP", {pp}, "cm/sek"),
                   E("TKD_TPT_LWK", {QStringLiteral("współczynnik kostka/ramie")})});
    f.Sekcje << S("Wnioski", {M("TKD_W")});
    return f;
}

// One vein: the seven fields of the right leg under "PRAWA", then their twins under "LEWA".
Sekcja Zyla(const QString& tytul, const QString& przedrostek)
{
    Sekcja s{tytul, {}};
    // The letter of the side goes into the key after the vein's prefix: "ZKD_ZU_" with "P" and
    // "ST" gives ZKD_ZU_PST, the wall remarks of the right femoral vein. Both legs get their
    // fields from one list, so a change to it applies to both.
    for (const QString& strona : {QStringLiteral("P"), QStringLiteral("L")}) {
        s.Elementy << H(strona == QLatin1String("P") ? "PRAWA" : "LEWA");
        const QString k = przedrostek + strona;
        // Three of the four lists have a free text right after them; ZN, on the collapse of the
        // vein, has none. The item ending in "o czasie trwania:" is completed by the duration
        // typed in the CT field.
        for (const Pole& p : QList<Pole>{
                 Li(k + "S", {QStringLiteral("Ściany naczynia")}, {QStringLiteral("prawidłowe"), QStringLiteral("pogrubiałe"), "ze zwapnieniami"}),
                 T(k + "ST"),
                 Li(k + "ZN", {"Zapadanie naczynia"},
                    {QStringLiteral("naczynie zapada się pod wpływem kompresji"),
                     QStringLiteral("naczynie nie zapada się pod wpływem kompresji"),
                     QStringLiteral("naczynie częściowo zap. się pod wpływem kompresji")}),
                 Li(k + "ZA", {"Zakrzepica"},
                    {"nie wykazano cech zakrzepicy", QStringLiteral("wykazano cechy świeżej zakrzepicy"),
                     "wykazano cechy przebytej zakrzepicy"}),
                 T(k + "ZAU"),
                 Li(k + "TE", {QStringLiteral("Test uciskowy i próba Valsalvy")},
                    {QStringLiteral("nie stwierdzono istotnych refluksów"),
                     QStringLiteral("stwierdzono istotne refluksy o czasie trwania:"),
                     QStringLiteral("nie wykonywano-świeża zakrzepica")}),
                 T(k + "CT")})
            s.Elementy << P(p);
    }
    return s;
}

// Form 5 runs Zyla twice, which makes two veins with two legs of seven fields each, 28 in all,
// before the single memo of conclusions.
OpisFormularza Zyly()
{
    OpisFormularza f{"TFormBadanieUSGZylKonczynDolnych", QStringLiteral("Badanie USG żył kończyn dolnych"), 5,
                     "ECHO_USG_ZYL_KOCZYN_DOL", QStringLiteral("USG żył kończyn dolnych"), {Specjalnosc()}, {}};
    f.Sekcje << Zyla(QStringLiteral("Żyła udowa"), "ZKD_ZU_") << Zyla(QStringLiteral("Żyła podkolanowa"), "ZKD_ZP_");
    f.Sekcje << S("Wnioski", {M("ZKD_W")});
    return f;
}

// One kidney: "P" right, "L" left.
Sekcja Nerka(bool prawa)
{
    // The prefix carries the side, so the same suffix names the same measurement on both:
    // TN_NP_WRI and TN_NL_WRI are the two resistance indices.
    const QString k = prawa ? "TN_NP_" : "TN_NL_";
    const QString pien = prawa ? QStringLiteral("Pień prawej tętnicy nerkowej") : QStringLiteral("Pień lewej tętnicy nerkowej");
    // Normal ranges travel in the unit text, not in the label. For AT and AI that text is worded
    // by side, "ms (norma 40-60)" on the right and "(norma 40-60ms)" on the left, so a changed
    // range has to be edited in both branches.
    return S(prawa ? "Nerka prawa" : "Nerka lewa",
             {Li(k + "E", {"Echostruktura"}, {QStringLiteral("prawidłowa"), QStringLiteral("nieprawidłowa")}),
              E(k + "W", {"wymiary"}, "cm"), M(k + "T"),
              E(k + "S", {prawa ? QStringLiteral("Prawa tętnica nerkowa o średnicy") : QStringLiteral("Lewa tętnica nerkowa o średnicy")}, "mm"),
              Li(k + "P", {pien}, {QStringLiteral("przepływ prawidłowy"), QStringLiteral("widoczne zaburzenia przepływu")}),
              M(k + "PU"), E(k + "WRAR", {QStringLiteral("Współczynnik  RAR")}, "(norma <3,0)"),
              E(k + "WPSV", {"PSV"}, "cm/sek (norma <180cm/sek)"),
              Li(k + "NW", {QStringLiteral("Naczynia wewnątrznerkowe")},
                 {QStringLiteral("przepływ prawidłowy"), QStringLiteral("obecne zaburzenia przepływu")}),
              E(k + "WRI", {QStringLiteral("Współczynnik RI")}, "(norma <0,56-0,7)"),
              E(k + "WPI", {QStringLiteral("współczynnik PI")}, "(norma 0,7-1,4)"),
              E(k + "WACT", {"AT"}, prawa ? "ms (norma 40-60)" : "(norma 40-60ms)"),
              E(k + "WACC", {"AI"}, prawa ? "m/s^2 (norma >3,0)" : "(norma >3,0)")});
}

// Form 6: the aorta, the right and left kidney, then conclusions. TN_WN_RI takes the difference
// between the sides as typed; it is not worked out from the two WRI fields here.
OpisFormularza Nerkowe()
{
    OpisFormularza f{"TFormBadanieUSGTetnicNerkowych", QStringLiteral("Badanie USG tętnic nerkowych"), 6,
                     "ECHO_USG_TETNIC_NERKOWYCH", QStringLiteral("USG Tętnic nerkowych"), {Specjalnosc()}, {}};
    f.Sekcje << S("Aorta", {Li("TN_A_B", {"Budowa"},
                               {QStringLiteral("o prawidłowych ścianach"), QStringLiteral("ze zmianami przyściennymi"),
                                QStringLiteral("z zaawansowanymi zmianami miażdżycowymi")}),
                            Li("TN_A_P", {}, {"nieposzerzona", "poszerzona"}), E("TN_A_S", {QStringLiteral("Średnica")}, "mm"),
                            M("TN_A_T"),
                            Li("TN_A_PTB", {QStringLiteral("Podział na tętnice biodrowe")},
                               {QStringLiteral("prawidłowy"), QStringLiteral("nieprawidłowy")}),
                            M("TN_A_PTBT"), E("TN_A_PSV", {"PSV"}, "cm/sek.")});
    f.Sekcje << Nerka(true) << Nerka(false);
    f.Sekcje << S("Wnioski", {E("TN_WN_RI", {QStringLiteral("RI (różnica P/L)")}, "(norma <0,05)"), M("TN_W")});
    return f;
}

// Form 7. The same six dose steps are used twice, as rows of the haemodynamic grid and as groups
// of the contractility section.
OpisFormularza TestObciazeniowy()
{
    OpisFormularza f{"TFormBadanieEchoTestObciazeniowy",
                     QStringLiteral("Badanie echokardiograficzne. Test obciążeniowy z zastosowaniem dobutaminy"), 7,
                     "ECHO_TEST_OBC", QStringLiteral("Badanie Echokardiograficzne - Test obciążeniowy"), {Specjalnosc()}, {}};
    // The key WSAW holds the ejection fraction in % here, while in forms 2 and 9 it is the
    // ascending aorta in mm. Code that reads this key has to know the form.
    f.Sekcje << S("WYMIARY WYBRANYCH STRUKTUR  SERCA TTE i TEE",
                  Wymiary(E("WSAW", {"Frakcja wyrzucania lewej komory", "EF"}, "%")));

    const QString dawka = QStringLiteral("Dawka dobutaminy w  µg/kg/min");
    // Shared by the grid captions and the group headings below. The first entry is the resting
    // state, the other five are doses.
    const L dawki{"parametry spoczynkowe", "5", "10", "20", "30", "40"};
    QList<WierszSiatki> hemo;
    // Rows 1 to 6 take their caption from dawki[r - 1], so row 2 is dose "5". Row 7 lies past the
    // end of that list; the test on r keeps the index in range and leaves its caption empty.
    for (int r = 1; r <= 7; ++r) {
        WierszSiatki w{r <= 6 ? dawki[r - 1] : QString(), {}, r == 7};
        // The extra row has its caption typed in by the user, in T_7_0. It must come first, ahead
        // of the five columns.
        if (r == 7)
            w.Pola << E("T_7_0");
        // Column 3 is a yes/no list under another prefix: row 2 holds T_2_1, T_2_2, TO_PH_2_3,
        // T_2_4 and T_2_5. Columns 4 and 5 are the ones OtwieraSlownik matches by pattern.
        w.Pola << E("T_" + N(r) + "_1") << E("T_" + N(r) + "_2") << Li("TO_PH_" + N(r) + "_3", {}, {"nie", "tak"})
               << E("T_" + N(r) + "_4") << E("T_" + N(r) + "_5");
        hemo << w;
    }
    f.Sekcje << Sekcja{"PARAMETRY HEMODYNAMICZNE",
                       {G(dawka, {QStringLiteral("Ciśnienie tętnicze w mmHg"), QStringLiteral("Tętno 1/min"),
                                  QStringLiteral("Zaburzenia rytmu serca"), {}, "Uwagi"},
                          hemo)}};

    Sekcja ocena{QStringLiteral("OCENA KURCZLIWOŚCI ODCINKOWEJ LEWEJ KOMORY SERCA"), {H(dawka)}};
    // Runs parallel to dawki, entry by entry: this list gives the key part, that one the visible
    // heading. They differ only at the start, "PS" against the full wording. A new dose has to go
    // into both at the same place.
    const L grupy{"PS", "5", "10", "20", "30", "40"};
    for (int i = 0; i < grupy.size(); ++i) {
        // For i = 1 the group key is TO_5: its grid rows run from TO_5_S1 to TO_5_U5, the remark
        // is TO_5_U and the index TO_5_WK. The remark of a row and that of the group differ only
        // by the digit.
        const QString g = "TO_" + grupy[i];
        ocena.Elementy << H(dawki[i]) << P(Li(g, {}, {QStringLiteral("prawidłowa"), QStringLiteral("nieprawidłowa")}));
        QList<WierszSiatki> wiersze;
        // Five rows per dose, each able to stay empty through the blank first items. The points
        // are part of the item texts; the WK value is an ordinary edit field and is not added up
        // from them here.
        for (int n = 1; n <= 5; ++n)
            wiersze << WierszSiatki{{},
                                    {Li(g + "_S" + N(n), {}, {"", "podstawny", QStringLiteral("środkowy"), "koniuszkowy"}),
                                     Li(g + "_C" + N(n), {},
                                        {"", "przedniej", "przednio-przegrodowej", "przegrodowej", "dolnej", "bocznej", "tylnej"}),
                                     Li(g + "_K" + N(n), {},
                                        {"", "normokineza 1 punkt", "hipokineza 2 punkty", "akineza 3 punkty",
                                         "dyskineza 4 punkty"}),
                                     E(g + "_U" + N(n))},
                                    false};
        ocena.Elementy << G({}, {"Segment", QStringLiteral("Ściany"), {}, {}}, wiersze) << P(M(g + "_U", "Uwagi"))
                       << P(E(g + "_WK", {"WK="}));
    }
    // Outside the loop, so there is one such memo after all six groups.
    ocena.Elementy << P(M("TO_INNE", "Inne"));
    f.Sekcje << ocena;
    f.Sekcje << S("WNIOSKI", {M("TO_W")});
    return f;
}

// Form 8 has the type of protocol in the place where other forms put the apparatus field. Being
// outside the sections, TP_TT gets no dictionary flag either.
OpisFormularza TestPionizacyjny()
{
    OpisFormularza f{"TFormBadanieTestPionizacyjny",
                     QStringLiteral("Test pionizacyjny, masaż tętnicy szyjnej, test pochyleniowy"), 8,
                     "ECHO_TEST_PIONIZACYJNY", QStringLiteral("Test pionizacyjny, Masaż, Test pochyleniowy"),
                     {Li("TP_TT", {"Typ testu"}, {QStringLiteral("Protokół włoski"), QStringLiteral("Protokół westminsterski")})},
                     {}};
    const L wiersze2{QStringLiteral("ciśnienie tętnicze w mmHg"), QStringLiteral("tętno 1/min")};
    // Makes the pressure row and the pulse row for the two grids that share this shape. The prefix
    // keeps their keys apart: TP_2_3 is the pulse in the third minute of standing, MZ_2_3 the
    // pulse during massage of the left artery lying down.
    auto dwaWiersze = [&](const QString& przedrostek) {
        QList<WierszSiatki> w;
        for (int r = 1; r <= 2; ++r) {
            WierszSiatki wiersz{wiersze2[r - 1], {}, false};
            for (int c = 1; c <= 5; ++c)
                wiersz.Pola << E(przedrostek + N(r) + "_" + N(c));
            w << wiersz;
        }
        return w;
    };
    f.Sekcje << Sekcja{"Test pionizacji",
                       {G({}, {QStringLiteral("Po 5 minutach w pozycji leżącej"), "W 1 minucie pionizacji",
                               "W 3 minucie pionizacji", "W 5 minucie pionizacji", "Pomiar dodatkowy"},
                          dwaWiersze("TP_"))}};
    f.Sekcje << Sekcja{QStringLiteral("Masaż zatok tętnicy szyjnej"),
                       {G({}, {QStringLiteral("Masaż prawej tętnicy szyjnej na leżąco"),
                               QStringLiteral("Masaż prawej tętnicy szyjnej- pionizacja"),
                               QStringLiteral("Masaż lewej tętnicy szyjnej na leżąco"),
                               QStringLiteral("Masaż lewej tętnicy szyjnej-pionizacja"), "Pomiar dodatkowy"},
                          dwaWiersze("MZ_"))}};
    QList<WierszSiatki> pochylenie;
    // Row 1 is the flat phase. Rows 2 to 11 count the passive phase in steps of two minutes, so
    // row 2 is minute 2 and row 11 is minute 20. Rows 12 to 21 start again for the NTG phase: row
    // 12 is minute 2, row 21 minute 20.
    for (int r = 1; r <= 25; ++r) {
        QString etykieta;
        if (r == 1)
            etykieta = "FAZA BIERNA 5 minutowa faza horyzontalna";
        else if (r <= 11)
            etykieta = "FAZA BIERNA " + N(2 * (r - 1)) + " minuta";
        else if (r <= 21)
            etykieta = "STYMULACJA NTG " + N(2 * (r - 11)) + " minuta";
        // Rows 22 to 25 match no branch above and have an empty caption. Their flag is true and
        // they get a leading field, T_22_0 to T_25_0, for a caption typed by the user.
        WierszSiatki w{etykieta, {}, r >= 22};
        if (r >= 22)
            w.Pola << E("T_" + N(r) + "_0");
        for (int c = 1; c <= 5; ++c)
            w.Pola << E("T_" + N(r) + "_" + N(c));
        pochylenie << w;
    }
    f.Sekcje << Sekcja{"Test pochyleniowy",
                       {G({}, {QStringLiteral("Ciśnienie skurczowe w mmHg"), QStringLiteral("Ciśnienie rozkurczowe w mmHg"),
                               QStringLiteral("Tętno"), "Objawy", "Uwagi"},
                          pochylenie)}};
    f.Sekcje << S("Wnioski", {M("TN_W")});
    return f;
}

// Form 9. The dimensions are the same nine fields as in form 2, under the same keys, and the rest
// is memos apart from two lists and one edit.
OpisFormularza TEE()
{
    OpisFormularza f{"TFormBadanieEchokardiograficzneTEE", "Badanie echokardiograficzne TEE", 9, "ECHO_TEE",
                     "Badanie Echokardiograficzne TEE", {Specjalnosc()}, {}};
    // The remarks after the two lists are memos, not side texts from T, so the plain memo rule
    // opens the dictionary for them. TEE_TB is an edit and has to be named in that rule.
    f.Sekcje << S("BADANIE", {Li("TEE_BW", {QStringLiteral("Badanie przezprzełykowe wykonano")}, {"bez premedykacji", "po premedykacji"}),
                              M("TEE_BWT"),
                              Li("TEE_PB", {"Przebieg badania"}, {QStringLiteral("bez powikłań"), QStringLiteral("z powikłaniami")}),
                              M("TEE_PBT"), E("TEE_TB", {"Tolerancja badania"})});
    f.Sekcje << S("WYMIARY WYBRANYCH STRUKTUR  SERCA TTE i TEE", Wymiary(kWstepujaca) << M("WSU"));
    f.Sekcje << S("ZASTAWKI SERCA", {M("TEE_ZM", "Zastawka mitralna"), M("TEE_ZA", "Zastawka aortalna"),
                                     M("TEE_ZTP", QStringLiteral("Zastawka tętnicy płucnej")),
                                     M("TEE_ZT", QStringLiteral("Zastawka trójdzielna"))});
    f.Sekcje << S("OPIS BADANIA", {M("TEE_OB")});
    f.Sekcje << S("WNIOSKI", {M("TEE_W")});
    return f;
}

// Form 10 has no apparatus field and consists of memos alone, so every field in it opens the
// dictionary.
OpisFormularza Podmiotowe()
{
    OpisFormularza f{"TFormBadaniePodmiotowe", "Badanie podmiotowe", 10, "ECHO_BADANIE_POD", "Badanie podmiotowe", {}, {}};
    f.Sekcje << S("Badanie podmiotowe",
                  {M("BPOD_OC", "Opis choroby"), M("BPOD_KL", QStringLiteral("Bóle w klatce piersiowej")),
                   M("BPOD_CT", QStringLiteral("Nadciśnienie tętnicze")), M("BPOD_ZR", "Zaburzenia rytmu serca"),
                   M("BPOD_UP", QStringLiteral("Utraty przytomności")), M("BPOD_CU", "Cukrzyca"),
                   M("BPOD_ZL", "Zaburzenia lipidowe"), M("BPOD_WR", "Wywiad rodzinny"), M("BPOD_IO", "Inne objawy"),
                   M("BPOD_LS", QStringLiteral("Leczenie stosowane wcześniej"))});
    return f;
}

// Form 11, also without an apparatus field. Some captions read on from one field to the next:
// "Granice serca:  prawa -", then "lewa -" and "górna -", so these three have to stay together.
OpisFormularza Przedmiotowe()
{
    OpisFormularza f{"TFormBadaniePrzedmiotowe", "Badanie przedmiotowe", 11, "ECHO_BADANIE_PRZED", "Badanie przedmiotowe",
                     {}, {}};
    const L nieTak{"Nie", "Tak"};
    // A T at the end of a key often marks the remark to a list, as BPRZ_LT does for BPRZ_L. It is
    // no rule: BPRZ_TPT is the posterior tibial arteries, not a remark to BPRZ_TP.
    f.Sekcje << S("Badanie przedmiotowe",
                  {Li("BPRZ_OC", {QStringLiteral("Objawy centralnego porażenia nerwu twarzowego")},
                      {QStringLiteral("nie występują"), QStringLiteral("występują")}),
                   M("BPRZ_OCT"),
                   Li("BPRZ_SN", {QStringLiteral("Szmer nad tętnicą szyjną")}, {QStringLiteral("nie występuje"), QStringLiteral("występuje")}),
                   M("BPRZ_SNT"), E("BPRZ_GSP", {"Granice serca:  prawa -"}), E("BPRZ_GSL", {"lewa -"}),
                   E("BPRZ_GSG", {QStringLiteral("górna -")}), M("BPRZ_OS", QStringLiteral("Osłuchiwanie serca")),
                   E("BPRZ_OSZM", {"zastawka mitralna"}), E("BPRZ_OSZA", {"zastawka aortalna"}),
                   E("BPRZ_OSZP", {QStringLiteral("zastawka płucna")}), E("BPRZ_OSZT", {QStringLiteral("zastawka trójdzielna")}),
                   E("BPRZ_RS", {"Rytm serca"}), E("BPRZ_CT", {QStringLiteral("Ciśnienie tętnicze")}),
                   M("BPRZ_OK", "Opukiwanie klatki piersiowej"), E("BPRZ_OKGP", {QStringLiteral("granice płuc")}),
                   E("BPRZ_OKO", {QStringLiteral("osłuchiwanie")}), E("BPRZ_B", {"Brzuch"}), E("BPRZ_T", {QStringLiteral("Tętno")}),
                   E("BPRZ_TU", {QStringLiteral("tętnice udowe")}), E("BPRZ_TP", {QStringLiteral("tętnice podkolanowe")}),
                   E("BPRZ_TPT", {QStringLiteral("tętnice piszczelowe tylne")}), E("BPRZ_O", {QStringLiteral("Obrzęki")}),
                   E("BPRZ_ZKD", {QStringLiteral("Żylaki  kończyn dolnych")}), E("BPRZ_I", {"Inne"}),
                   Li("BPRZ_L", {"Uczulenie na leki"}, nieTak), M("BPRZ_LT"), Li("BPRZ_P", {"Palenie tytoniu"}, nieTak),
                   M("BPRZ_PT")});
    return f;
}

// Which controls a double-click fills from the dictionary, per form.
bool OtwieraSlownik(int rodzaj, const Pole& p)
{
    const bool memo = p.Rodzaj == RodzajPola::Memo;
    const QString& k = p.Klucz;
    // Splits the list at blanks and compares whole keys. "TO_W" is therefore found in "TO_INNE
    // TO_W", while a longer or shorter key that merely resembles it is not.
    auto jedenZ = [&k](const char* lista) { return QString::fromLatin1(lista).split(' ').contains(k); };
    switch (rodzaj) {
    // Memos and the free texts beside lists. LKEFV also follows a list but is made with E, so it
    // stays out.
    case 2:
        return memo || p.Obok;
    // The side texts of the vertebral arteries, TD_TK_P_S and TD_TK_L_S, do not open the
    // dictionary here, unlike those of form 2.
    case 3:
        return memo;
    case 4:
        return memo || k == QLatin1String("TKD_TPT_PT") || k == QLatin1String("TKD_TPT_LT");
    // ZKD_W is the only memo of this form; all the others are side texts or lists.
    case 5:
        return p.Obok || k == QLatin1String("ZKD_W");
    case 6:
    case 10:
        return memo;
    // The first pattern takes the last two columns of the haemodynamic grid, T_1_4 to T_7_5. The
    // second takes the remarks of a dose with or without a row number, TO_PS_U and TO_PS_U3, but
    // not TO_PS_WK. The two remaining memos are named outright.
    case 7:
        return QRegularExpression(QStringLiteral("^T_\\d+_[45]$")).match(k).hasMatch() ||
               QRegularExpression(QStringLiteral("^TO_[^_]+_U\\d*$")).match(k).hasMatch() || jedenZ("TO_INNE TO_W");
    // Takes the symptoms and remarks columns of the tilt grid. The pattern wants the underscore
    // right after T, so TP_1_4 and the MZ_ keys of the other two grids do not match.
    case 8:
        return QRegularExpression(QStringLiteral("^T_\\d+_[45]$")).match(k).hasMatch() || k == QLatin1String("TN_W");
    case 9:
        return memo || k == QLatin1String("TEE_TB");
    // Edits and memos alike; only the yes/no and finding lists are left out.
    case 11:
        return p.Rodzaj != RodzajPola::Lista;
    // A new form opens no dictionary until it gets a case of its own.
    default:
        return false;
    }
}

// Sets the flag in place, so it has to run after the builder has added its last section and before
// the form is copied into the table. The rule needs the form number, which the field helpers do
// not know.
void OznaczSlowniki(OpisFormularza& f)
{
    auto oznacz = [&f](Pole& p) { p.Slownik = OtwieraSlownik(f.Rodzaj, p); };
    for (Sekcja& s : f.Sekcje)
        for (Element& e : s.Elementy) {
            // Headings and grids have a pole member too, but it is unused and stays unmarked.
            if (e.typ == Element::PoleFormularza)
                oznacz(e.pole);
            // Only elements made by G have rows, so for the others this loop does nothing.
            for (WierszSiatki& w : e.Wiersze)
                for (Pole& p : w.Pola)
                    oznacz(p);
        }
}

}  // namespace

// Returns nullptr for a number outside 2 to 11, so the caller has to test the result. Otherwise
// the pointer stays valid until the program ends and must not be deleted, as the table owns the
// form.
const OpisFormularza* Formularz(int rodzaj)
{
    // A local static is built once, on the first call, and the language makes other threads wait
    // until it is ready. Being const, the table can be read afterwards without a lock.
    static const std::map<int, OpisFormularza> formularze = [] {
        std::map<int, OpisFormularza> m;
        // Taken by value because the elements of an initializer list are const, while
        // OznaczSlowniki has to change the form.
        for (OpisFormularza f : {Echo(), Doglowowe(), TetniceKonczyn(), Zyly(), Nerkowe(), TestObciazeniowy(),
                                 TestPionizacyjny(), TEE(), Podmiotowe(), Przedmiotowe()}) {
            OznaczSlowniki(f);
            // The key is the number each builder gives its form. emplace does not replace an
            // existing entry, so of two forms with the same number the later one would be dropped
            // without a message.
            m.emplace(f.Rodzaj, f);
        }
        return m;
    }();
    const auto it = formularze.find(rodzaj);
    return it == formularze.end() ? nullptr : &it->second;
}

// Two ready-made apparatus texts, returned as a new list on each call, so the caller may extend
// it. Specjalnosc does not take them in itself.
QStringList PoczatkoweAparaty()
{
    return {QStringLiteral("GE Vivid 7 Dimension M3S, M4S, 3V, 10L, 9L, 6T"),
            QStringLiteral("GE Vivid 7 Expert - głowice M3S, 3V, 10L, 9L")};
}

}  // namespace mir::badania
