// The office window's template commands: the template list for maintaining templates, and adding the
// teleconsultation template, each marking the station's template cache for reloading only when needed.
#include "OknoWizytBaza.h"

#include "data/slowniki/SzablonyOpisow.h"

#include <QtGui/QAction>

using namespace okno_wizyt_test;

namespace {

TEST_F(OknoWizytWizyta, SzablonyOpisowOtwieraListe)
{
    Otworz();
    for (QAction* a : {okno->Szablonyopisw1, okno->Edytujszablony2}) {
        uslugi.wywolania.clear();
        BiezaceSzablony.UstawStan(1, false);
        a->trigger();
        // Every kind, psychiatric forms included, and nothing to choose.
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSzablonyOpisow::")),
                  (QStringList{QStringLiteral("TFormSzablonyOpisow::Przygotuj(-1,false,false,false,true,false,false)"),
                               QStringLiteral("TFormSzablonyOpisow::ShowModal()")}))
            << a->objectName().toStdString();
        EXPECT_TRUE(BiezaceSzablony.CzyPrzeladowac(1));
    }
}

TEST_F(OknoWizytWizyta, DodanieSzablonuTelekonsultacji)
{
    Otworz();
    for (bool dodany : {false, true}) {
        uslugi.wywolania.clear();
        uslugi.wizyty.formSzablonyOpisow.wynikDodajSzablon = dodany;
        BiezaceSzablony.UstawStan(1, false);
        okno->TELEKONSULTACJAMEDYCZNA1->trigger();
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSzablonyOpisow::")),
                  QStringList{QStringLiteral(
                      "TFormSzablonyOpisow::DodajSzablon(Telekonsultacja medyczna,Telekonsultacja medyczna)")});
        EXPECT_EQ(BiezaceSzablony.CzyPrzeladowac(1), dodany);
        EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    }
}

}  // namespace
