#include "shell/ui/Okna.h"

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

}  // namespace
