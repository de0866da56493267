/*
 * Translates answer codes stored in a form record into Polish phrases. The general lookup picks
 * the phrase set by field name from a table built on first use, while the four specialised lookups
 * each carry a fixed set and leave it to the caller to pair them with the right field. All of them
 * read the record without changing it and return a code they do not know as it was stored, so free
 * text passes through.
 */
#include "data/raport/OpisyPol.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

namespace mir {

namespace {

// One row: the fields sharing it and the phrases of the codes "0", "1", ... in order.
struct WierszOpisu {
    QStringList pola;
    // The position is the code, so inserting or reordering phrases changes the meaning of values
    // already stored. New phrases belong at the end.
    QStringList frazy;
};

using Kody = QHash<QString, QString>;

// Keys are plain decimal numbers from 0, so {"nie", "tak"} becomes "0" for "nie" and "1" for
// "tak". An empty phrase is kept as an entry of its own and makes its code produce no text.
Kody KodyZFraz(const QStringList& frazy)
{
    Kody k;
    for (int i = 0; i < frazy.size(); ++i)
        k.insert(QString::number(i), frazy.at(i));
    return k;
}

QHash<QString, Kody> ZbudujTabele()
{
    // These word pairs are shared by several rows and differ in grammatical form, so each row must
    // take the pair that agrees with the noun printed beside it.
    const QStringList prawidlowe{QStringLiteral("prawidłowe"), QStringLiteral("nieprawidłowe")};
    const QStringList prawidlowa{QStringLiteral("prawidłowa"), QStringLiteral("nieprawidłowa")};
    const QStringList wystepuja{QStringLiteral("nie występują"), QStringLiteral("występują")};
    const QStringList stwierdzono{QStringLiteral("nie stwierdzono"), QStringLiteral("stwierdzono")};
    const QStringList nieTak{QStringLiteral("nie"), QStringLiteral("tak")};

    // Rows starting with "" treat code "0" as no answer; without that entry the digit itself would
    // be shown. No row covers "-1", so that value comes back as "-1" from the general lookup.
    const QList<WierszOpisu> wiersze{
        {{"LKEFM"},
         {"metodą wizualną", "metodą Simpsona", "4D", "AQ", "metodą Teicholza"}},
        {{"ZM"}, prawidlowe},
        {{"ZAP"}, prawidlowe},
        {{"ZTP"}, prawidlowa},
        {{"ZT_"}, prawidlowa},
        {{"ZMEOSM"}, wystepuja},
        {{"ZAEOSA"}, wystepuja},
        {{"ZT_GFZ"}, stwierdzono},
        {{"ZAPWAB"},
         {"", "obecny przepływ wsteczny w aorcie zstępującej i brzusznej",
          "nieobecny przepływ wsteczny w aorcie zstępującej i brzusznej"}},
        {{"ZMFZ", "ZAFZ", "ZTPFZ", "ZT_FZ"},
         {"nie stwierdzono", "śladowa", "1+", "1+/2+", "2+", "2+/3+", "3+", "3+/4+", "4+"}},
        {{"KOT"}, prawidlowa},
        {{"KOSE1", "KOSE2", "KOSE3", "KOSE4"}, {"", "podstawny", "środkowy", "koniuszkowy"}},
        {{"KOSC1", "KOSC2", "KOSC3", "KOSC4"},
         {"", "przednia", "przednio-przegrodowa", "przegrodowa", "boczna", "dolna tylna"}},
        {{"KOKU1", "KOKU2", "KOKU3", "KOKU4"}, {"", "normokineza", "hipokineza", "akineza", "dyskineza"}},
        {{"TD_TK_P_TC", "TD_TK_L_TC"}, {"", "ujemny", "dodatni"}},
        {{"TD_TK_P", "TD_TK_L"},
         {"prawidłowa w odcinkach V1-V3, o średnicy", "nieprawidłowa", "całkowicie niedrożna"}},
        {{"TKD_TPT_P", "TKD_TPT_L"},
         {"przepływy prawidłowe", "przepływ nieznacznie obniżony", "przepływ istotnie obniżony",
          "przepływ śladowy", "brak przepływu"}},
        {{"ZKD_ZP_LS", "ZKD_ZP_PS", "ZKD_ZU_LS", "ZKD_ZU_PS"},
         {"ściany naczynia prawidłowe", "ściany naczynia pogrubiałe", "ściany naczynia ze zwapnieniami"}},
        {{"ZKD_ZU_PZN", "ZKD_ZU_LZN", "ZKD_ZP_PZN", "ZKD_ZP_LZN"},
         {"naczynie zapada się pod wpływem kompresji", "naczynie nie zapada się pod wpływem kompresji",
          "naczynie częściowo zap. się pod wpływem kompresji"}},
        {{"ZKD_ZU_PZA", "ZKD_ZU_LZA", "ZKD_ZP_PZA", "ZKD_ZP_LZA"},
         {"nie wykazano cech zakrzepicy", "wykazano cechy świeżej zakrzepicy",
          "wykazano cechy przebytej zakrzepicy"}},
        {{"ZKD_ZU_PTE", "ZKD_ZU_LTE", "ZKD_ZP_PTE", "ZKD_ZP_LTE"},
         {"nie stwierdzono istotnych refluksów", "stwierdzono istotne refluksy o czasie trwania:",
          "nie wykonywano - świeża zakrzepica"}},
        {{"TN_A_B"},
         {"o prawidłowych ścianach", "ze zmianami przyściennymi", "z zaawansowanymi zmianami miażdżycowymi"}},
        {{"TN_A_P"}, {"nieposzerzona", "poszerzona"}},
        {{"TN_A_PTB"}, {"prawidłowy", "nieprawidłowy"}},
        {{"TN_NP_NW", "TN_NL_NW"}, {"przepływ prawidłowy", "obecne zaburzenia przepływu"}},
        {{"TN_NP_P", "TN_NL_P"}, {"przepływ prawidłowy", "widoczne zaburzenia przepływu"}},
        {{"TN_NP_E", "TN_NL_E"}, prawidlowa},
        {{"BPRZ_L", "BPRZ_P"}, nieTak},
        {{"BPRZ_OC"}, wystepuja},
        {{"BPRZ_SN"}, {"nie występuje", "występuje"}},
        {{"TEE_BW"}, {"bez premedykacji", "po premedykacji"}},
        {{"TEE_PB"}, {"bez powikłań", "z powikłaniami"}},
        {{"TP_TT"}, {"Protokół włoski", "Protokół westminsterski"}},
        {{"TO_PH_1_3", "TO_PH_2_3", "TO_PH_3_3", "TO_PH_4_3", "TO_PH_5_3", "TO_PH_6_3", "TO_PH_7_3"}, nieTak},
    };

    QHash<QString, Kody> tabela;
    // Flattens the rows to one entry per field, so that a lookup needs only the field name. If a
    // name were listed in two rows, the later row would win, because insert replaces the earlier
    // entry.
    for (const WierszOpisu& w : wiersze) {
        const Kody kody = KodyZFraz(w.frazy);
        for (const QString& pole : w.pola)
            tabela.insert(pole, kody);
    }
    return tabela;
}

const QHash<QString, Kody>& TabelaPol()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The language guarantees a single initialization.
    static const QHash<QString, Kody> tabela = ZbudujTabele();
    return tabela;
}

// Common path of the specialised lookups: the field name only locates the value, and the set of
// phrases comes from the caller.
QString Mapuj(const RaportForm& form, const QString& nazwa, const Kody& kody)
{
    const QString v = ZnajdzPozycjeRaportu(form, nazwa).Wartosc;
    if (v.isEmpty())
        return QString();
    // The second argument is the fallback: a code missing from the set is returned as stored
    // instead of being lost.
    return kody.value(v, v);
}

}  // namespace

QString OpisWartosciPola(const RaportForm& form, const QString& nazwa)
{
    const QString v = ZnajdzPozycjeRaportu(form, nazwa).Wartosc;
    if (v.isEmpty())
        return QString();
    const auto& tabela = TabelaPol();
    // Searching instead of indexing tells a field without phrases apart from a listed one and
    // leaves the shared table untouched.
    const auto it = tabela.constFind(nazwa);
    if (it == tabela.constEnd())
        return v;
    // For ZMFZ the value "3" gives "1+/2+", the fourth phrase, while "9" lies past the last phrase
    // and comes back as "9".
    return it->value(v, v);
}

QString OpisPoziomuSegmentu(const RaportForm& form, const QString& nazwa)
{
    // "0" and "-1" are listed with empty phrases on purpose: left out, they would fall through to
    // the fallback and appear as numbers in the text.
    static const Kody kody{{"0", ""}, {"-1", ""}, {"1", "podstawny"}, {"2", "środkowy"}, {"3", "koniuszkowy"}};
    return Mapuj(form, nazwa, kody);
}

QString OpisScianySegmentu(const RaportForm& form, const QString& nazwa)
{
    // The numbering is not that of the KOSC1 to KOSC4 row: "4" means the lower wall here but
    // "boczna" there, so the two sets cannot be exchanged.
    static const Kody kody{{"0", ""},
                           {"-1", ""},
                           {"1", "przedniej"},
                           {"2", "przednio-przegrodowej"},
                           {"3", "przegrodowej"},
                           {"4", "dolnej"},
                           {"5", "bocznej"},
                           {"6", "tylnej"}};
    return Mapuj(form, nazwa, kody);
}

QString OpisKurczliwosciSegmentu(const RaportForm& form, const QString& nazwa)
{
    // The codes follow the order of the KOKU1 to KOKU4 row, but each phrase also states the
    // points, which equal the code.
    static const Kody kody{{"0", ""},
                           {"-1", ""},
                           {"1", "normokineza 1 punkt"},
                           {"2", "hipokineza 2 punkty"},
                           {"3", "akineza 3 punkty"},
                           {"4", "dyskineza 4 punkty"}};
    return Mapuj(form, nazwa, kody);
}

QString OpisPrawidlowosci(const RaportForm& form, const QString& nazwa)
{
    // There is no entry for "-1", so unlike in the segment lookups a missing choice stored that
    // way stays visible.
    static const Kody kody{{"0", "prawidłowa"}, {"1", "nieprawidłowa"}};
    return Mapuj(form, nazwa, kody);
}

}  // namespace mir
