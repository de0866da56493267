// Phrases of coded examination fields.
#include <gtest/gtest.h>

#include "data/raport/OpisyPol.h"

using namespace mir;

namespace {

// Uses the adding function that does not trim. With DodajPoleRaportu the value " 1" would turn
// into "1", and the exact-match cases below would test nothing.
RaportForm Jedno(const QString& nazwa, const QString& wartosc)
{
    RaportForm f;
    DodajPozycjeRaportu(f, nazwa, wartosc);
    return f;
}

// One row: the field name, its stored code and the phrase expected for it.
struct Przypadek {
    const char* pole;
    QString wartosc;
    QString opis;
};

}  // namespace

// Codes are matched as exact text, not as numbers: " 1", "01" and "1.0" come back unchanged. Field
// names are case-sensitive, so "lkefm" has no phrases. A code outside a field's table, such as
// LKEFM "5", is returned as stored.
TEST(OpisyPol, OpisWartosciPola)
{
    // Similar names do not share a table: "1" is "tak" for TO_PH_5_3 but stays "1" for TO_PH_8_3.
    // Zero differs as well: it is a phrase for LKEFM and empty text for ZAPWAB and KOKU4.
    const Przypadek przypadki[] = {
        {"LKEFM", "4", QStringLiteral("metodą Teicholza")},
        {"LKEFM", "0", QStringLiteral("metodą wizualną")},
        {"LKEFM", "5", "5"},
        {"ZAPWAB", "0", ""},
        {"ZAPWAB", "1", QStringLiteral("obecny przepływ wsteczny w aorcie zstępującej i brzusznej")},
        {"ZT_FZ", "7", "3+/4+"},
        {"ZTPFZ", "1", QStringLiteral("śladowa")},
        {"ZMFZ", "8", "4+"},
        {"ZM", "1", QStringLiteral("nieprawidłowe")},
        {"ZTP", "0", QStringLiteral("prawidłowa")},
        {"ZT_GFZ", "1", "stwierdzono"},
        {"KOSE2", "3", "koniuszkowy"},
        {"KOSC3", "5", "dolna tylna"},
        {"KOSC3", "6", "6"},
        {"KOKU4", "0", ""},
        {"KOKU1", "4", "dyskineza"},
        {"TD_TK_L_TC", "2", "dodatni"},
        {"TD_TK_P", "0", QStringLiteral("prawidłowa w odcinkach V1-V3, o średnicy")},
        {"TKD_TPT_L", "4", QStringLiteral("brak przepływu")},
        {"ZKD_ZU_PS", "2", "ściany naczynia ze zwapnieniami"},
        {"ZKD_ZP_LZN", "2", QStringLiteral("naczynie częściowo zap. się pod wpływem kompresji")},
        {"ZKD_ZP_PZA", "1", QStringLiteral("wykazano cechy świeżej zakrzepicy")},
        {"ZKD_ZU_LTE", "1", QStringLiteral("stwierdzono istotne refluksy o czasie trwania:")},
        {"TN_A_B", "2", QStringLiteral("z zaawansowanymi zmianami miażdżycowymi")},
        {"TN_NL_P", "1", QStringLiteral("widoczne zaburzenia przepływu")},
        {"BPRZ_SN", "0", QStringLiteral("nie występuje")},
        {"TEE_PB", "1", QStringLiteral("z powikłaniami")},
        {"TP_TT", "1", "Protokół westminsterski"},
        {"TO_PH_5_3", "1", "tak"},
        {"TO_PH_8_3", "1", "1"},
        {"LKEFM", " 1", " 1"},
        {"LKEFM", "01", "01"},
        {"LKEFM", "1.0", "1.0"},
        {"lkefm", "1", "1"},
        {"FORM_TYPE", "FORM_GIN", "FORM_GIN"},
        {"LKEFM", "", ""},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(OpisWartosciPola(Jedno(p.pole, p.wartosc), p.pole), p.opis) << p.pole << " = " << p.wartosc.toStdString();
}

TEST(OpisyPol, PierwszaPozycjaITakSamoNieobecnePole)
{
    // With a repeated name the first item wins, so "1" supplies the phrase and "2" is ignored. A
    // field that is absent gives empty text from the general function and from the four segment
    // functions.
    RaportForm f;
    DodajPozycjeRaportu(f, "LKEFM", "1");
    DodajPozycjeRaportu(f, "LKEFM", "2");
    EXPECT_EQ(OpisWartosciPola(f, "LKEFM"), QStringLiteral("metodą Simpsona"));
    EXPECT_EQ(OpisWartosciPola(f, "ZM"), QString());
    EXPECT_EQ(OpisPoziomuSegmentu(f, "BRAK"), QString());
    EXPECT_EQ(OpisScianySegmentu(f, "BRAK"), QString());
    EXPECT_EQ(OpisKurczliwosciSegmentu(f, "BRAK"), QString());
    EXPECT_EQ(OpisPrawidlowosci(f, "BRAK"), QString());
}

TEST(OpisyPol, FunkcjeSegmentow)
{
    using Funkcja = QString (*)(const RaportForm&, const QString&);
    struct P {
        Funkcja f;
        const char* nazwa;
        QString wartosc;
        QString opis;
    };
    // The phrase set belongs to the function, and the field name passed in is just the lookup key,
    // so made-up names work. For level and wall, "-1" gives empty text and a code past the end is
    // echoed: "4" for level, "7" for wall. OpisPrawidlowosci differs, returning "-1" as it is.
    const P przypadki[] = {
        {OpisPoziomuSegmentu, "poziom", "1", "podstawny"},
        {OpisPoziomuSegmentu, "poziom", "3", "koniuszkowy"},
        {OpisPoziomuSegmentu, "poziom", "0", ""},
        {OpisPoziomuSegmentu, "poziom", "-1", ""},
        {OpisPoziomuSegmentu, "poziom", "4", "4"},
        {OpisScianySegmentu, "sciana", "6", "tylnej"},
        {OpisScianySegmentu, "sciana", "4", "dolnej"},
        {OpisScianySegmentu, "sciana", "5", "bocznej"},
        {OpisScianySegmentu, "sciana", "2", "przednio-przegrodowej"},
        {OpisScianySegmentu, "sciana", "-1", ""},
        {OpisScianySegmentu, "sciana", "7", "7"},
        {OpisKurczliwosciSegmentu, "kurcz", "2", "hipokineza 2 punkty"},
        {OpisKurczliwosciSegmentu, "kurcz", "1", "normokineza 1 punkt"},
        {OpisKurczliwosciSegmentu, "kurcz", "-1", ""},
        {OpisPrawidlowosci, "praw", "0", QStringLiteral("prawidłowa")},
        {OpisPrawidlowosci, "praw", "1", QStringLiteral("nieprawidłowa")},
        {OpisPrawidlowosci, "praw", "-1", "-1"},
        {OpisPrawidlowosci, "praw", "", ""},
    };
    // The same name is used to store the value and to look it up, so an empty result comes from
    // the code and not from a missing field.
    for (const P& p : przypadki)
        EXPECT_EQ(p.f(Jedno(p.nazwa, p.wartosc), p.nazwa), p.opis) << p.nazwa << " = " << p.wartosc.toStdString();
}
