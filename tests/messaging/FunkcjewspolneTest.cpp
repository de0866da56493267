// Which stored contacts can receive a reminder: the e-mail address and the mobile number checks.
#include <gtest/gtest.h>

#include <QtCore/QString>

#include <set>

#include "messaging/Funkcjewspolne.h"

namespace {

// The first two digits of Polish landline numbers, as the numbering plan lists them.
const std::set<int> kStacjonarne = {12, 13, 14, 15, 16, 17, 18, 22, 23, 24, 25, 29, 30, 32, 33, 34, 38, 39,
                                    41, 42, 43, 44, 46, 48, 52, 54, 55, 56, 58, 59, 61, 62, 63, 65, 67, 68,
                                    71, 74, 75, 76, 77, 81, 82, 83, 84, 85, 86, 87, 89, 91, 94, 95};

}  // namespace

TEST(AdresEmail, Table)
{
    const std::pair<const char*, bool> wiersze[] = {
        {"", true},
        {"jan.kowalski@wp.pl", true},
        {"Jan.Kowalski@WP.PL", true},
        {"a_b-c.d@poczta.onet.pl", true},
        {"jan@2com.pl", true},  // a domain label may begin with a digit
        {"jan@a-b.pl", true},
        // A local part may begin with a digit and hold "+": common addresses that must get their reminders.
        {"1234@o2.pl", true},
        {"jan+gabinet@wp.pl", true},
        {"+jan@wp.pl", true},
        {".jan@wp.pl", false},
        {"_jan@wp.pl", false},
        {"-jan@wp.pl", false},
        {"jan@wp", false},
        {"jan@wp.pl.", false},
        {"jan@.wp.pl", false},
        {"jan@wp..pl", false},
        {"jan@-wp.pl", false},
        {"jan@w_p.pl", false},
        {"jan@w+p.pl", false},
        {"jan kowalski@wp.pl", false},
        {"jan@wp.pl ", false},
        {" jan@wp.pl", false},
        {"żaneta@wp.pl", false},
        {"ŻANETA@wp.pl", false},
        {"jan@wę.pl", false},
        {"janwp.pl", false},
        {"@wp.pl", false},
        {"jan@", false},
        {"jan@wp@pl.pl", false},
        {"\"jan\"@wp.pl", false},
        {"jan\t@wp.pl", false},
    };
    for (const auto& [adres, dobry] : wiersze)
        EXPECT_EQ(mir::SprawdzEmail(QString::fromUtf8(adres)), dobry) << adres;
    EXPECT_FALSE(mir::SprawdzZnakiEmail(QString(), true));
    EXPECT_FALSE(mir::SprawdzZnakiEmail(QStringLiteral("a_b"), false));
    EXPECT_TRUE(mir::SprawdzZnakiEmail(QStringLiteral("a_b"), true));
    EXPECT_TRUE(mir::SprawdzZnakiEmail(QStringLiteral("1ab"), false));
}

TEST(NumerKomorkowy, Table)
{
    const std::pair<const char*, const char*> wiersze[] = {
        {"", ""},
        {"500123456", "500123456"},
        {"600123456", "600123456"},
        {"690123456", "690123456"},
        {"720123456", "720123456"},
        {"780123456", "780123456"},
        {"790123456", "790123456"},
        {"880123456", "880123456"},
        {"221234567", ""},
        {"121234567", ""},
        {"+48 600 123 456", "600123456"},
        {"+ 48 600 123 456", "600123456"},  // blanks go first
        {"+48600-123-456", "600123456"},
        {"600-123-456", "600123456"},
        {"0048600123456", ""},  // thirteen digits
        {"0600123456", ""},     // ten digits
        {"060012345", "060012345"},
        // Eleven digits with the country code are tested on the nine after it.
        {"48600123456", "48600123456"},
        {"48 600 123 456", "48600123456"},
        {"48221234567", ""},
        {"49600123456", "49600123456"},
        {"(22)1234567", ""},
        {"60012345a", ""},
        {"600/123/45", ""},
        {"６００１２３４５６", ""},  // digits of another script
    };
    for (const auto& [telefon, wynik] : wiersze)
        EXPECT_EQ(mir::NumerKomorkowy(QString::fromUtf8(telefon)), QString::fromUtf8(wynik)) << telefon;
}

TEST(NumerKomorkowy, EveryPrefix)
{
    ASSERT_EQ(kStacjonarne.size(), 52u);
    for (int p = 10; p <= 99; ++p) {
        const QString dziewiec = QString::number(p) + QStringLiteral("1234567");
        const QString jedenascie = QStringLiteral("48") + dziewiec;
        const bool stacjonarny = kStacjonarne.count(p) > 0;
        EXPECT_EQ(mir::NumerKomorkowy(dziewiec), stacjonarny ? QString() : dziewiec) << p;
        EXPECT_EQ(mir::NumerKomorkowy(jedenascie), stacjonarny ? QString() : jedenascie) << p;
        EXPECT_EQ(mir::NumerKomorkowy(QStringLiteral("+48 ") + dziewiec), stacjonarny ? QString() : dziewiec) << p;
    }
}
