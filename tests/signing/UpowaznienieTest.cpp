// The authorisation statement's and the COVID questionnaire's markup, read back by the questionnaire parser.
#include "common/ZapisKomunikatow.h"
#include "signing/Ankieta.h"
#include "signing/Upowaznienie.h"

#include <gtest/gtest.h>

namespace {

using namespace upowaznienie;

// Parses the markup into an Ankieta and fails the calling test if the parser reported any message.
// The check is an EXPECT, so the parsed result is still returned and the caller's own checks run
// too.
Ankieta Czytaj(const QString& znaczniki)
{
    wspolne::ZapisKomunikatow k;
    Ankieta a;
    a.Wczytaj(QStringLiteral("t"), znaczniki, QString(), &k);
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join('|').toStdString();
    return a;
}

// Keeps just the items that carry a marker, in document order, so plain text lines don't shift the
// indexes used by the tests. The pointers refer into the argument's own list, so the Ankieta must
// outlive the result.
QVector<const AnkietaItem*> Pytania(const Ankieta& a)
{
    QVector<const AnkietaItem*> p;
    for (const AnkietaItem& it : a.Pytania)
        if (!it.Znacznik.isEmpty())
            p << &it;
    return p;
}

QVector<bool> Wybrane(const AnkietaItem& it)
{
    QVector<bool> w;
    for (const auto& o : it.Odpowiedzi)
        w << o.Zaznaczona;
    return w;
}

TEST(Upowaznienie, StatementPlaceholders)
{
    struct Przypadek {
        const char* nazwa;
        DaneOswiadczenia dane;
        QVector<bool> kto, info, dok;
        QStringList wartosci;
    };
    // The blank-form flag must win: name, authorisation and scope are set here, yet the expected
    // form has nothing ticked and no text.
    DaneOswiadczenia pusty;
    pusty.pustyFormularz = true;
    pusty.upowazniam = true;
    pusty.informacje = true;
    pusty.nazwa = QStringLiteral("Jan Nowak");
    DaneOswiadczenia bezZakresu;
    bezZakresu.upowazniam = true;
    bezZakresu.nazwa = QStringLiteral("Jan Nowak");
    bezZakresu.pesel = QStringLiteral("80010112345");
    bezZakresu.adres = QStringLiteral("Łódź, 600100200");
    // With nobody authorised the second option of the first question is ticked, while both scope
    // answers still follow their own flags.
    DaneOswiadczenia nikogo;
    nikogo.informacje = true;
    nikogo.dokumentacja = true;
    // Values holding markup characters must come back as text: "[S]{UT}" is expected as "(S)(UT)",
    // so typed data can't be taken for a marker or a placeholder.
    DaneOswiadczenia nawiasy;
    nawiasy.upowazniam = true;
    nawiasy.nazwa = QStringLiteral("Anna ] Kowalska");
    nawiasy.pesel = QStringLiteral("{x}");
    nawiasy.adres = QStringLiteral("[S]{UT}");
    for (const Przypadek& p : QList<Przypadek>{
             {"blank form", pusty, {false, false}, {false, false}, {false, false}, {"", "", ""}},
             {"authorised, both scopes off", bezZakresu, {true, false}, {false, true}, {false, true},
              {"Jan Nowak", "80010112345", "Łódź, 600100200"}},
             {"nobody", nikogo, {false, true}, {true, false}, {true, false}, {"", "", ""}},
             {"brackets and braces", nawiasy, {true, false}, {false, true}, {false, true},
              {"Anna ) Kowalska", "(x)", "(S)(UT)"}},
         }) {
        SCOPED_TRACE(p.nazwa);
        const QString t = TrescOswiadczenia(SzablonOswiadczenia(), p.dane);
        EXPECT_FALSE(t.contains(QStringLiteral("{UT}")) || t.contains(QStringLiteral("{IN}")) || t.contains(QStringLiteral("{DN}")));
        const Ankieta a = Czytaj(t);
        const auto q = Pytania(a);
        // Stops before the indexing below. Index 0 is the choice of person, 1 to 3 the name, PESEL
        // and address, 4 and 5 the two scopes.
        ASSERT_EQ(q.size(), 6);
        EXPECT_EQ(Wybrane(*q[0]), p.kto);
        EXPECT_EQ(Wybrane(*q[4]), p.info);
        EXPECT_EQ(Wybrane(*q[5]), p.dok);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(q[1 + i]->Wartosc, p.wartosci[i]) << i;
            EXPECT_EQ(q[1 + i]->Rodzic, QStringLiteral("00itemradio")) << i;
        }
    }
}

TEST(Upowaznienie, CovidMarkup)
{
    const QString miejsce = QStringLiteral("Łódź, 02-03-2026 r.");
    EXPECT_EQ(TrescAnkietyCovid(QString(), miejsce), QStringLiteral("\nŁódź, 02-03-2026 r.\n\n"));
    // The empty line between the questions yields no question of its own, and an empty place adds
    // no closing line.
    EXPECT_EQ(TrescAnkietyCovid(QStringLiteral("Gorączka?\n\nKaszel?"), QString()),
              QStringLiteral("[Q-G-RADIO-R][H]Gorączka?\nTak\nNie\n\n\n[Q-G-RADIO-R][H]Kaszel?\nTak\nNie\n\n"));

    const Ankieta a = Czytaj(TrescAnkietyCovid(DomyslnePytaniaCovid(), miejsce));
    const auto q = Pytania(a);
    ASSERT_EQ(q.size(), 6);
    for (const AnkietaItem* it : q) {
        EXPECT_EQ(it->Znacznik, QStringLiteral("[Q-G-RADIO-R]"));
        EXPECT_EQ(it->KierunekOdpowiedzi, QStringLiteral("H"));
        ASSERT_EQ(it->Odpowiedzi.size(), 2);
        EXPECT_EQ(it->Odpowiedzi[0].Tekst, QStringLiteral("Tak"));
        EXPECT_EQ(it->Odpowiedzi[1].Tekst, QStringLiteral("Nie"));
        EXPECT_EQ(Wybrane(*it), (QVector<bool>{false, false}));
    }
    EXPECT_TRUE(q[0]->Tekst.contains(QStringLiteral("https://www.who.int/emergencies/diseases/novel-coronavirus-2019/situation-reports)")));
    // The place line has no marker, so Pytania drops it; it has to be looked for in the full item
    // list.
    bool jestMiejsce = false;
    for (const AnkietaItem& it : a.Pytania)
        jestMiejsce |= it.Znacznik.isEmpty() && it.Tekst == miejsce;
    EXPECT_TRUE(jestMiejsce);
}

TEST(Upowaznienie, DocumentNames)
{
    // The last argument selects the suffix: 100 gives the questionnaire, 1 the health information.
    // An empty middle part disappears together with its underscore.
    EXPECT_EQ(NazwaDokumentu(12, QStringLiteral("85010112345"), 100), QStringLiteral("12_85010112345_ankieta_covid"));
    EXPECT_EQ(NazwaDokumentu(12, QString(), 100), QStringLiteral("12_ankieta_covid"));
    EXPECT_EQ(NazwaDokumentu(12, QStringLiteral("85010112345"), 1), QStringLiteral("12_85010112345_informacja o stanie zdrowia"));
}

}  // namespace
