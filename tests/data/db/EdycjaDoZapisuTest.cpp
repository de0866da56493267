// The edit-until-saved loop of the windows, with the form, the save and the row read again played by scripts:
// the row merged after each refusal is the one each next merge and save is measured against.
#include <QtCore/QString>
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <ostream>
#include <vector>

#include "data/db/EdycjaDoZapisu.h"
#include "data/db/ZapisPolOkna.h"

namespace {

using mir::WynikZapisu;

struct Wiersz {
    QString nazwa, opis;
    bool operator==(const Wiersz& w) const { return nazwa == w.nazwa && opis == w.opis; }
};

void PrintTo(const Wiersz& w, std::ostream* os)
{
    *os << '{' << w.nazwa.toStdString() << ", " << w.opis.toStdString() << '}';
}

// Refused twice, then saved: the user's edit survives both merges, and a field another station changed twice
// takes its latest value. Measured against the row first shown, the second merge would keep the first other
// value as though the user had typed it, and the save would write it over the latest.
TEST(EdycjaDoZapisu, KazdeScalenieWzgledemWierszaCzytanegoPoOdmowie)
{
    const Wiersz pokazany{QStringLiteral("A"), QStringLiteral("opis 0")};
    Wiersz wpisany = pokazany;
    std::deque<Wiersz> teraz{{QStringLiteral("A"), QStringLiteral("opis 1")},
                             {QStringLiteral("A"), QStringLiteral("opis 2")}};
    std::deque<WynikZapisu> wyniki{WynikZapisu::InneStanowisko, WynikZapisu::InneStanowisko, WynikZapisu::Zapisano};
    std::vector<Wiersz> mierzoneWzgledem;
    std::vector<Wiersz> zapisywane;
    int pokazan = 0;
    const bool zapisano = mir::EdytujDoZapisu(
        pokazany,
        [&] {
            if (++pokazan == 1)
                wpisany.nazwa = QStringLiteral("B");  // the user's one edit
            return true;
        },
        [&](const Wiersz& wzgledem) {
            mierzoneWzgledem.push_back(wzgledem);
            zapisywane.push_back(wpisany);
            const WynikZapisu w = wyniki.front();
            wyniki.pop_front();
            return w;
        },
        [&]() -> std::optional<Wiersz> {
            const Wiersz w = teraz.front();
            teraz.pop_front();
            return w;
        },
        [&](const Wiersz& bylo, const Wiersz& w) {
            mir::ScalPoleZWierszemTeraz(wpisany.nazwa, bylo.nazwa, w.nazwa);
            mir::ScalPoleZWierszemTeraz(wpisany.opis, bylo.opis, w.opis);
        });
    EXPECT_TRUE(zapisano);
    EXPECT_EQ(pokazan, 3);
    const std::vector<Wiersz> oczekiwaneWzgledem{pokazany,
                                                 {QStringLiteral("A"), QStringLiteral("opis 1")},
                                                 {QStringLiteral("A"), QStringLiteral("opis 2")}};
    EXPECT_EQ(mierzoneWzgledem, oczekiwaneWzgledem);
    ASSERT_EQ(zapisywane.size(), 3u);
    EXPECT_EQ(zapisywane.back(), (Wiersz{QStringLiteral("B"), QStringLiteral("opis 2")}));
}

}  // namespace
