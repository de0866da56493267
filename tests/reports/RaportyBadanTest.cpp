// The five examination reports built into the document form's body from a form record, each compared with
// the dump the report must give, written out by hand.
#include "reports/RaportyTestPomoc.h"

#include "reports/RaportyBadan.h"

#include <gtest/gtest.h>

namespace raporty_test {
namespace {

using Budowniczy = void (*)(TFormCreateWydruk&, const mir::RaportForm&, const QString&, const QString&, const QString&);

struct Przypadek {
    const char* nazwa;
    mir::RaportForm raport;
    QStringList poOtwarciu;  // the body after the opening
};

class RaportyBadan : public FormaRaportu {
protected:
    void Sprawdz(Budowniczy budowniczy, const QString& tytul, bool aparat, const std::vector<Przypadek>& przypadki)
    {
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(p.nazwa);
            budowniczy(*forma, p.raport, QStringLiteral("Nowak Anna"), QStringLiteral("1980-03-04"),
                       QStringLiteral("05-06-2026"));
            const QString urzadzenie = mir::ZnajdzPozycjeRaportu(p.raport, QStringLiteral("Specjalnosc")).Wartosc;
            const QStringList oczekiwane = Otwarcie(tytul, aparat ? &urzadzenie : nullptr) + p.poOtwarciu;
            const QStringList jest = Zrzut();
            EXPECT_EQ(jest, oczekiwane) << Roznica(oczekiwane, jest);
            EXPECT_EQ(forma->TytulDokumentu, tytul);
        }
    }
};

TEST_F(RaportyBadan, TetniceDoglowowe)
{
    Sprawdz(&mir::raporty::PrzygotujWynikUSGTetnicDoglowowych, QStringLiteral("Wynik badania USG tętnic dogłowowych"),
            true,
            {
                {"pusty zapis: samo otwarcie", Raport({}), {}},
                {"tylko lewa wewnętrzna: nagłówek raz, przed lewą",
                 Raport({{"Specjalnosc", "Vivid E9"}, {"TD_TSWE_L_T", "blaszka miażdżycowa"}, {"TD_TSWE_L_PP", "120"}}),
                 {"¶1 12\"\"", "¶2 14\"Tętnice szyjne wewnętrzne\"", "¶2 11\"lewa   \" 10\"blaszka miażdżycowa\"",
                  "¶2 10\"prędkość przepływu   120 cm/sek\""}},
                {"kręgowa: sam test czynnościowy",
                 Raport({{"TD_TK_P_TC", "1"}}),
                 {"¶1 12\"\"", "¶2 14\"Tętnice kręgowe\"", "¶2 11\"prawa   \"", "¶2 10\"test czynnościowy ujemny\""}},
                {"kręgowa: test zapisany jako 0 nie drukuje się", Raport({{"TD_TK_L_TC", "0"}}), {}},
                {"kręgowa z średnicą i prędkością, wnioski w dwóch liniach",
                 Raport({{"Specjalnosc", "Vivid E9"},
                         {"TD_TK_P", "0"},
                         {"TD_TK_P_S", "4,2"},
                         {"TD_TK_P_PP", "45"},
                         {"TD_TK_L", "2"},
                         {"TD_WN", "Bez istotnych zwężeń.\r\nKontrola za rok.\r\n"}}),
                 {"¶1 12\"\"", "¶2 14\"Tętnice kręgowe\"",
                  "¶2 11\"prawa   \" 10\"prawidłowa w odcinkach V1-V3, o średnicy      4,2\"",
                  "¶2 10\"prędkość przepływu   45 cm/sek\"", "¶2 11\"lewa   \" 10\"całkowicie niedrożna\"",
                  "¶1 12\"\"", "¶2 14\"WNIOSKI\"", "¶2 10\"Bez istotnych zwężeń.\"", "¶2 10\"Kontrola za rok.\""}},
                {"znaki < i & drukują się, jak wpisane; CR, LF i CR LF to po jednym złamaniu",
                 Raport({{"TD_TSWS_P_T", "<b>zwężenie</b> & blaszka\rlinia 2\nlinia 3\r\nlinia 4"}}),
                 {"¶1 12\"\"", "¶2 14\"Tętnice szyjne wspólne\"",
                  "¶2 11\"prawa   \" 10\"<b>zwężenie</b> & blaszka\"", "¶2 10\"linia 2\"", "¶2 10\"linia 3\"",
                  "¶2 10\"linia 4\""}},
            });
}

TEST_F(RaportyBadan, TetniceKonczynDolnych)
{
    const QStringList udowe = {"¶1 14\"\"", "¶2 14\"Tętnice udowe\""};
    Sprawdz(&mir::raporty::PrzygotujWynikUSGTetnicKonczynDolnych,
            QStringLiteral("Wynik badania USG tętnic kończyn dolnych"), true,
            {
                {"pusty zapis: tętnice udowe między pustymi liniami", Raport({}), udowe + QStringList{"¶1 14\"\""}},
                {"prędkość udowa bez opisu: sam wiersz wartości",
                 Raport({{"TKD_TU_PPP", "80"}}),
                 udowe + QStringList{"¶2 10\"prędkość przepływu   80 cm/sek\"", "¶1 14\"\""}},
                {"tylko lewa podkolanowa: nagłówek pod linią 15-punktową",
                 Raport({{"TKD_TP_L", "drożna"}}),
                 udowe + QStringList{"¶1 14\"\"", "¶1 12\"\"", "¶2 14\"Tętnice podkolanowe\"",
                                     "¶2 11\"- lewa  \" 10\"drożna\""}},
                {"prawa podkolanowa: nagłówek pod linią 10-punktową; lewa już bez nagłówka",
                 Raport({{"TKD_TP_PPP", "60"}, {"TKD_TP_L", "drożna"}, {"TKD_TP_LWP", "0,9"}}),
                 udowe + QStringList{"¶1 14\"\"", "¶1 0\"\"", "¶2 14\"Tętnice podkolanowe\"", "¶2 11\"- prawa  \"",
                                     "¶2 10\"prędkość przepływu   60 cm/sek\"", "¶2 11\"- lewa  \" 10\"drożna\"",
                                     "¶2 10\"współczynnik podudzie/ramię   0,9\""}},
                {"przepływ śladowy z wartością: siedem spacji",
                 Raport({{"TKD_TPT_P", "3"}, {"TKD_TPT_PT", "0,5"}}),
                 udowe + QStringList{"¶1 14\"\"", "¶1 12\"\"", "¶2 14\"Tętnice piszczelowe tylne\"",
                                     "¶2 11\"- prawa   \" 10\"przepływ śladowy       0,5\""}},
                {"udowe obu stron z opisami i wnioski",
                 Raport({{"Specjalnosc", "Logiq"},
                         {"TKD_TU_PW", "drożna"},
                         {"TKD_TU_PG", "zwężenie\r\n50%\r\n"},
                         {"TKD_TU_PWU", "1,0"},
                         {"TKD_TU_LP", "niedrożna"},
                         {"TKD_TPT_LWK", "0,7"},
                         {"TKD_W", "Miażdżyca tętnic."}}),
                 udowe + QStringList{"¶2 11\"- prawa wspólna  \" 10\"drożna\"",
                                     "¶2 11\"- prawa głęboka  \" 10\"zwężenie\"", "¶2 10\"50%\"",
                                     "¶2 10\"współczynnik udo/ramię   1,0\"", "¶1 14\"\"",
                                     "¶2 11\"- lewa powierzchowna  \" 10\"niedrożna\"", "¶1 12\"\"",
                                     "¶2 14\"Tętnice piszczelowe tylne\"", "¶2 11\"- lewa   \"",
                                     "¶2 10\"współczynnik kostka/ramię   0,7\"", "¶1 12\"\"", "¶2 14\"WNIOSKI\"",
                                     "¶2 10\"Miażdżyca tętnic.\""}},
            });
}

TEST_F(RaportyBadan, ZylyKonczynDolnych)
{
    const auto pusty = [](const char* zyla) {
        return QStringList{"¶1 12\"\"", QStringLiteral("¶2 14\"%1\"").arg(QString::fromUtf8(zyla)), "¶2 10\"\"",
                           "¶2 10\"\"", "¶2 10\"\"", "¶2 10\"w czasie testów uciskowych i próby Valsalvy:   \""};
    };
    const QStringList lewaUdowaIPodkolanowe =
        pusty("Lewa żyła udowa") + pusty("Prawa żyła podkolanowa") + pusty("Lewa żyła podkolanowa");
    Sprawdz(&mir::raporty::PrzygotujWynikUSGZylKonczynDolnych, QStringLiteral("Wynik badania USG żył kończyn dolnych"),
            true,
            {
                {"pusty zapis: cztery nagłówki z trzema pustymi akapitami i stałą linią", Raport({}),
                 pusty("Prawa żyła udowa") + lewaUdowaIPodkolanowe},
                {"szczegół bez ustalenia; szczegół wielowierszowy; refluks z czasem",
                 Raport({{"ZKD_ZU_PST", "pogrubienie"},
                         {"ZKD_ZU_PZN", "0"},
                         {"ZKD_ZU_PZA", "1"},
                         {"ZKD_ZU_PZAU", "skrzeplina\r\ndo pachwiny\r\n"},
                         {"ZKD_ZU_PTE", "1"},
                         {"ZKD_ZU_PCT", "2 s"},
                         {"ZKD_W", "Zakrzepica żyły udowej prawej."}}),
                 QStringList{"¶1 12\"\"", "¶2 14\"Prawa żyła udowa\"", "¶2 10\"    pogrubienie\"",
                             "¶2 10\"naczynie zapada się pod wpływem kompresji\"",
                             "¶2 10\"wykazano cechy świeżej zakrzepicy    skrzeplina\"", "¶2 10\"do pachwiny\"",
                             "¶2 10\"w czasie testów uciskowych i próby Valsalvy:   stwierdzono istotne refluksy o "
                             "czasie trwania:    2 s\""} +
                     lewaUdowaIPodkolanowe +
                     QStringList{"¶1 12\"\"", "¶2 14\"WNIOSKI\"", "¶2 10\"Zakrzepica żyły udowej prawej.\""}},
            });
}

TEST_F(RaportyBadan, BadaniePodmiotowe)
{
    Sprawdz(&mir::raporty::PrzygotujBadaniePodmiotowe, QStringLiteral("Badanie podmiotowe"), false,
            {
                {"pusty zapis: otwarcie i pusta linia", Raport({}), {"¶1 12\"\""}},
                {"cukrzyca i wywiad rodzinny jako 1 i 2",
                 Raport({{"BPOD_CU", "typ 2"}, {"BPOD_WR", "ojciec: zawał"}}),
                 {"¶1 12\"\"", "¶2 11\"1. Cukrzyca: \" 10\"typ 2\"", "¶2 11\"2. Wywiad rodzinny: \" 10\"ojciec: zawał\""}},
                {"opis choroby i notatka w trzech liniach",
                 Raport({{"BPOD_OC", "duszność"}, {"BPOD_LS", "bisoprolol\r\nramipryl\r\natorwastatyna\r\n"}}),
                 {"¶1 12\"\"", "¶2 11\"Opis choroby: \" 10\"duszność\"", "¶1 12\"\"",
                  "¶2 11\"1. Leczenie stosowane wcześniej: \" 10\"bisoprolol\"", "¶2 10\"ramipryl\"",
                  "¶2 10\"atorwastatyna\""}},
            });
}

TEST_F(RaportyBadan, BadaniePrzedmiotowe)
{
    const QStringList stale1i2 = {"¶1 12\"\"", "¶2 11\"1. Objawy centralnego porażenia nerwu twarzowego: \"",
                                  "¶2 11\"2. Szmer nad tętnicą szyjną: \""};
    const QStringList zamkniecie = {"¶1 10\"\"", "¶2 11\"Uczulenie na leki: \"", "¶1 10\"\"",
                                    "¶2 11\"Palenie tytoniu: \""};
    Sprawdz(&mir::raporty::PrzygotujBadaniePrzedmiotowe, QStringLiteral("Badanie przedmiotowe"), false,
            {
                {"pusty zapis: dwa stałe ustalenia i dwa zamykające", Raport({}), stale1i2 + zamkniecie},
                {"ciśnienie i obrzęki jako 3 i 4",
                 Raport({{"BPRZ_CT", "130/80"}, {"BPRZ_O", "brak"}}),
                 stale1i2 + QStringList{"¶2 11\"3. Ciśnienie tętnicze: \" 10\"130/80\"", "¶2 11\"4. Obrzęki: \" 10\"brak\""} +
                     zamkniecie},
                {"tylko zastawka trójdzielna; grupa bez własnej pozycji",
                 Raport({{"BPRZ_OSZT", "szmer 2/6"}, {"BPRZ_GSG", "III m.ż."}}),
                 stale1i2 + QStringList{"¶2 11\"3. Granice serca: \"", "¶2 10\"  górna - III m.ż.\"",
                                        "¶2 11\"4. Osłuchiwanie serca: \"", "¶2 10\"  zastawka trójdzielna - szmer 2/6\""} +
                     zamkniecie},
                {"uczulenie \"1\" to \"tak\", z notatką; ustalenia z notatkami",
                 Raport({{"BPRZ_OC", "0"},
                         {"BPRZ_OCT", " lewostronne \r\n"},
                         {"BPRZ_SN", "1"},
                         {"BPRZ_L", "1"},
                         {"BPRZ_LT", "penicylina\r\naspiryna\r\n"},
                         {"BPRZ_P", "0"}}),
                 {"¶1 12\"\"", "¶2 11\"1. Objawy centralnego porażenia nerwu twarzowego: \" 10\"nie występują\"",
                  "¶2 10\"lewostronne\"", "¶2 11\"2. Szmer nad tętnicą szyjną: \" 10\"występuje\"", "¶1 10\"\"",
                  "¶2 11\"Uczulenie na leki: \" 10\"tak\"", "¶2 10\"penicylina\"", "¶2 10\"aspiryna\"", "¶1 10\"\"",
                  "¶2 11\"Palenie tytoniu: \" 10\"nie\""}},
                {"grupa z własną pozycją wielowierszową i podwierszami",
                 Raport({{"BPRZ_T", "miarowe\r\nsymetryczne"}, {"BPRZ_TP", "słabo wyczuwalne"}, {"BPRZ_I", "<brak> & inne"}}),
                 stale1i2 + QStringList{"¶2 11\"3. Tętno: \" 10\"miarowe\"", "¶2 10\"symetryczne\"",
                                        "¶2 10\"  tętnice podkolanowe - słabo wyczuwalne\"",
                                        "¶2 11\"4. Inne: \" 10\"<brak> & inne\""} +
                     zamkniecie},
            });
}

}  // namespace
}  // namespace raporty_test
