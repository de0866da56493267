/*
 * Checks that a FakeUslugi object puts itself into the service registry when built and takes
 * itself out when destroyed. In between, calls made through RejestrUslug() reach the fakes, which
 * return values preset on the object and log the calls in order in one shared list.
 */
#include "common/FakeUslugi.h"

#include "data/util/UTILStrStrList.h"

#include <gtest/gtest.h>

namespace {

// Code of data and shell reaches its neighbours only through the registry; the fakes record what it asked.
TEST(Uslugi, FakeRejestrujeSieINagrywa)
{
    EXPECT_EQ(RejestrUslug().ezdrowie, nullptr);
    {
        FakeUslugi f;
        f.ezdrowie.formZM.liczbaZdarzen = 3;
        ASSERT_EQ(RejestrUslug().ezdrowie, &f.ezdrowie);
        uslugi::TFormZM& zm = RejestrUslug().ezdrowie->FormZM();
        zm.UstawStanowisko(false, -1);
        EXPECT_EQ(zm.LiczbaZdarzenDoWyslania(), 3);
        // The form doesn't exist until FormWizyty() is first called; asking with this method
        // doesn't create it.
        EXPECT_EQ(RejestrUslug().pacjenci->FormWizytyJesliIstnieje(), nullptr);
        RejestrUslug().pacjenci->FormWizyty().UstawPrawaStanowiska();
        EXPECT_NE(RejestrUslug().pacjenci->FormWizytyJesliIstnieje(), nullptr);
        f.podpisy.formSignTab.urzadzenia = {{QStringLiteral("Tablet 2"), QStringLiteral("b2")},
                                            {QStringLiteral("Tablet 1"), QStringLiteral("a1")}};
        UTILStrStrList lista;
        EXPECT_TRUE(RejestrUslug().podpisy->FormSignTab().PobierzUrzadzenia(lista));
        EXPECT_EQ(lista.Pobierz(QStringLiteral("Tablet 1")), QStringLiteral("a1"));
        // The list starts with one entry to show that the fake empties it as well as returning
        // false.
        QList<PodajnikDrukarki> podajniki{{QStringLiteral("x"), 1}};
        EXPECT_FALSE(RejestrUslug().wydruki->NowePodajniki()->GetListaPodajnikow(QString(), podajniki));
        EXPECT_TRUE(podajniki.isEmpty());
        // In the log an output argument appears as * and an empty string as nothing, hence "(,*)".
        EXPECT_EQ(f.wywolania, (QStringList{"TFormZM::UstawStanowisko(false,-1)", "TFormZM::LiczbaZdarzenDoWyslania()",
                                             "TFormWizyty::UstawPrawaStanowiska()", "TFormSignTab::PobierzUrzadzenia(*)",
                                             "PO_Podajniki::GetListaPodajnikow(,*)"}));
        EXPECT_EQ(f.Wywolania(QStringLiteral("TFormZM::")).size(), 2);
    }
    EXPECT_EQ(RejestrUslug().ezdrowie, nullptr);
    EXPECT_EQ(RejestrUslug().pacjenci, nullptr);
}

}  // namespace
