#include "shell/ui/Okna.h"

#include "common/ModalneOkno.h"

#include <QtGui/QWindow>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

namespace {

QStringList& Dziennik()
{
    static QStringList d;
    return d;
}

template <int N>
class OknoTestowe : public QWidget {
public:
    OknoTestowe() { Dziennik() << QStringLiteral("+%1").arg(N); }
    ~OknoTestowe() override { Dziennik() << QStringLiteral("-%1").arg(N); }
};

// A window whose construction uses another window, as windows do through the registry.
class OknoZaleznie : public QWidget {
public:
    OknoZaleznie()
    {
        Okno<OknoTestowe<1>>();
        Dziennik() << QStringLiteral("+Z");
    }
};

class OknoZBledem : public QWidget {
public:
    OknoZBledem() { throw std::runtime_error("konstrukcja"); }
};

class Rejestr : public ::testing::Test {
protected:
    void SetUp() override
    {
        Okna::ZniszczWszystkie();
        Dziennik().clear();
    }
    void TearDown() override { Okna::ZniszczWszystkie(); }
};

TEST_F(Rejestr, TworzyRazPrzyPierwszymUzyciu)
{
    EXPECT_EQ(Okna::JesliIstnieje<OknoTestowe<1>>(), nullptr);
    EXPECT_TRUE(Dziennik().isEmpty());
    OknoTestowe<1>& a = Okno<OknoTestowe<1>>();
    OknoTestowe<1>& b = Okno<OknoTestowe<1>>();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(Okna::JesliIstnieje<OknoTestowe<1>>(), &a);
    EXPECT_EQ(Dziennik(), QStringList{QStringLiteral("+1")});
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(Okna::Liczba(), 1);
}

TEST_F(Rejestr, NiszczyWOdwrotnejKolejnosci)
{
    Okno<OknoTestowe<2>>();
    Okno<OknoZaleznie>();  // creates 1 first, inside its own construction
    Okno<OknoTestowe<3>>();
    EXPECT_EQ(Dziennik(), (QStringList{"+2", "+1", "+Z", "+3"}));
    Dziennik().clear();
    Okna::ZniszczWszystkie();
    EXPECT_EQ(Dziennik(), (QStringList{"-3", "-1", "-2"}));
    EXPECT_EQ(Okna::Liczba(), 0);
    // Asked again after that, a window is made anew.
    Okno<OknoTestowe<2>>();
    EXPECT_EQ(Dziennik().last(), QStringLiteral("+2"));
}

TEST_F(Rejestr, OknoZniszczoneGdzieIndziejPowstajeOdNowa)
{
    auto* a = &Okno<OknoTestowe<1>>();
    delete a;
    EXPECT_EQ(Okna::JesliIstnieje<OknoTestowe<1>>(), nullptr);
    Okno<OknoTestowe<1>>();
    EXPECT_EQ(Dziennik(), (QStringList{"+1", "-1", "+1"}));
    EXPECT_EQ(Okna::Liczba(), 1);
}

TEST_F(Rejestr, BladKonstrukcjiNieZostawiaWpisu)
{
    EXPECT_THROW(Okno<OknoZBledem>(), std::runtime_error);
    EXPECT_EQ(Okna::JesliIstnieje<OknoZBledem>(), nullptr);
    EXPECT_THROW(Okno<OknoZBledem>(), std::runtime_error);  // tried again, not taken for recursion
}

// A module window runs modally as a dialog of the window that opens it: the start window, or the module
// window in front (the calendar opened from the office); it keeps its maximize button and its state, never
// has a minimize button, and the start window is forgotten with it.
TEST(OknaModulow, ModulJestOknemDialogowymWlasciciela)
{
    auto glowne = std::make_unique<QMainWindow>();
    glowne->show();
    Okna::UstawOknoGlowne(glowne.get());
    QDialog biuro;
    biuro.setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    biuro.setWindowState(Qt::WindowMaximized);
    QDialog kalendarz;
    kalendarz.setWindowFlag(Qt::WindowMaximizeButtonHint);
    kalendarz.setWindowFlag(Qt::WindowMinimizeButtonHint);

    const auto sprawdz = [](QDialog& okno, QWidget* wlasciciel, const char* opis) {
        SCOPED_TRACE(opis);
        EXPECT_TRUE(okno.isModal());
        EXPECT_EQ(okno.windowType(), Qt::Dialog);
        EXPECT_FALSE(okno.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(okno.windowFlags() & Qt::WindowMaximizeButtonHint);
        ASSERT_NE(okno.windowHandle(), nullptr);
        EXPECT_EQ(okno.windowHandle()->transientParent(), wlasciciel->windowHandle());
    };
    QStringList przebieg;
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        ASSERT_EQ(w, &biuro);
        przebieg << QStringLiteral("biuro");
        sprawdz(biuro, glowne.get(), "opened from the start window");
        EXPECT_TRUE(biuro.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(Okna::WlascicielModulu(&kalendarz), &biuro);
        wspolne::PoOtwarciuModalnego([&](QWidget* k) {
            ASSERT_EQ(k, &kalendarz);
            przebieg << QStringLiteral("kalendarz");
            sprawdz(kalendarz, &biuro, "opened from the office window");
            kalendarz.accept();
        });
        EXPECT_EQ(Okna::PokazModalnie(kalendarz), QDialog::Accepted);
        biuro.accept();
    });
    EXPECT_EQ(Okna::PokazModalnie(biuro), QDialog::Accepted);
    EXPECT_EQ(przebieg, (QStringList{QStringLiteral("biuro"), QStringLiteral("kalendarz")}));

    // Opened again from the start window, the calendar belongs to it again.
    wspolne::PoOtwarciuModalnego([&](QWidget*) {
        sprawdz(kalendarz, glowne.get(), "opened again from the start window");
        kalendarz.accept();
    });
    EXPECT_EQ(Okna::PokazModalnie(kalendarz), QDialog::Accepted);
    glowne.reset();
    EXPECT_EQ(Okna::WlascicielModulu(&kalendarz), nullptr);
}

}  // namespace
