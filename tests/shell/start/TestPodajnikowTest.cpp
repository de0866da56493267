// The start window's hidden "Test podajników" opens the tray test window of the print services.
#include "Srodowisko.h"

#include "common/ModalneOkno.h"
#include "print/ui/TestowaniePodajnikowUnit.h"
#include "print/ui/UslugiWydrukowImpl.h"

#include <QtGui/QAction>

namespace start {
namespace {

TEST_F(SrodowiskoStartu, UkrytaAkcjaTestuPodajnikowOtwieraOkno)
{
    UslugiWydrukowImpl wydruki;
    // The registry keeps only the address of this local object, so the pointer is valid only until
    // the test body ends.
    RejestrUslug().wydruki = &wydruki;
    TFormStarter& s = Starter();
    QAction* akcja = s.findChild<QAction*>(QStringLiteral("Testpodajnikw1"));
    ASSERT_NE(akcja, nullptr);
    EXPECT_FALSE(akcja->isVisible());
    QString tytul;
    QStringList przyciski;
    const QString zrzuty = qEnvironmentVariable("MIR_ZRZUTY");
    // Registered before the trigger because a modal window holds up the caller; the lambda fills
    // the captured locals, and if it never runs the title stays empty and the check below fails.
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        tytul = w->windowTitle();
        for (QPushButton* b : w->findChildren<QPushButton*>())
            przyciski << b->text();
        if (!zrzuty.isEmpty())
            w->grab().save(zrzuty + QStringLiteral("/test_podajnikow_z_menu.png"));
    });
    akcja->trigger();
    EXPECT_EQ(tytul, QStringLiteral("Testowanie podajników"));
    // Compares the whole list, so an extra button or a different child order fails too.
    EXPECT_EQ(przyciski, (QStringList{QStringLiteral("Recepta"), QStringLiteral("A4")}));
    RejestrUslug().wydruki = &uslugi->wydruki;
}

}  // namespace
}  // namespace start
