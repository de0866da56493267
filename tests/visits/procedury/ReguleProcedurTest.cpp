// Rules of the procedure rows without widgets: which rows of other visits are listed, the ICD-9 check of a
// code and a name over the ICD-9 fixture, the money text and the page captions.
#include "data/slowniki/ICD9List.h"
#include "data/util/Teksty.h"
#include "visits/Procedury.h"

#include <gtest/gtest.h>

namespace {

// Calls CzyPokazacPozycje on plain values, with the viewed visit fixed at id 10 and station 1. The
// cases rank the rules: a row of visit 10 shows whatever else is set. A row of another visit needs
// wszystkie and a known station (not -1), then shows if the station is 1 or tylkoGrupy is off.
// Otherwise both types must be known, non-empty and identical, letter case included.
TEST(ProceduryWidocznosc, TabelaPrzypadkow)
{
    const QString gin = QStringLiteral("GIN");
    const struct {
        const char* opis;
        int wizytaWiersza;
        bool wszystkie;
        int stanowiskoWiersza;
        bool tylkoGrupy;
        // std::nullopt is a type that is not known, while an engaged QString() is one that is
        // known but empty. The table has both, and neither counts as a match: two empty types are
        // equal, yet the row stays hidden.
        std::optional<QString> typWiersza, typWizyty;
        bool widoczny;
    } przypadki[] = {
        {"ta wizyta, bez przełącznika", 10, false, 1, true, gin, gin, true},
        {"ta wizyta nawet gdy nie ma jej na liście", 10, false, -1, true, std::nullopt, std::nullopt, true},
        {"inna wizyta bez przełącznika", 11, false, 1, false, gin, gin, false},
        {"wizyta spoza listy wizyt pacjenta", 11, true, -1, false, gin, gin, false},
        {"to samo stanowisko", 11, true, 1, true, QStringLiteral("USG"), gin, true},
        {"inne stanowisko, 200 nie T", 11, true, 2, false, QStringLiteral("USG"), gin, true},
        {"inne stanowisko, 200 T, ten sam TYP", 11, true, 2, true, gin, gin, true},
        {"inne stanowisko, 200 T, inny TYP", 11, true, 2, true, QStringLiteral("USG"), gin, false},
        {"inne stanowisko, 200 T, pusty TYP obu", 11, true, 2, true, QString(), QString(), false},
        {"inne stanowisko, 200 T, stanowisko wiersza nieznane", 11, true, 2, true, std::nullopt, gin, false},
        {"inne stanowisko, 200 T, TYP różny wielkością liter", 11, true, 2, true, QStringLiteral("gin"), gin, false},
    };
    for (const auto& p : przypadki) {
        WidocznoscPozycji w;
        w.IdWizytyWiersza = p.wizytaWiersza;
        w.IdWizyty = 10;
        w.WszystkieWizyty = p.wszystkie;
        w.StanowiskoWiersza = p.stanowiskoWiersza;
        w.StanowiskoWizyty = 1;
        w.TylkoWizytyGrupy = p.tylkoGrupy;
        w.TypWiersza = p.typWiersza;
        w.TypWizyty = p.typWizyty;
        EXPECT_EQ(CzyPokazacPozycje(w), p.widoczny) << p.opis;
    }
}

TEST(ProceduryKodICD9, TabelaNadPlikiemICD9)
{
    ICD9List lista;
    // Asserted, not expected, because the table below means nothing without the entries of the
    // fixture.
    ASSERT_TRUE(WczytajICD9(QStringLiteral(MIR_TESTS_DIR "/data/slowniki/fixtures/icd9.xml"), lista));
    const QString usg = QStringLiteral("Badanie USG jamy brzusznej");
    const struct {
        const char* opis;
        // UTF-8 bytes, decoded with fromUtf8 in the loop; a Latin-1 conversion would break the
        // code Ż30.
        const char* kod;
        QString nazwa;
        // The name to use, empty when the code is refused. A message alone is no refusal: A10 with
        // "USG brzucha" gives both the list's name and a message, while 99.99 gives a message and
        // no name.
        QString wynik;
        QString komunikat;
    } przypadki[] = {
        {"pusty kod", "", usg, QString(),
         QStringLiteral("Kod procedury ICD-9 nie może być pusty!\r\nPopraw wpis na liście szablonów!")},
        {"kod spoza listy", "99.99", usg, QString(), QStringLiteral("Brak w bazie ICD-9 kodu: 99.99")},
        {"kod pozycji podrzędnej", "A10.1", usg, QString(), QStringLiteral("Brak w bazie ICD-9 kodu: A10.1")},
        {"kod wielkimi literami zamiast małych", "B20", usg, QString(), QStringLiteral("Brak w bazie ICD-9 kodu: B20")},
        {"ta sama nazwa", "A10", usg, usg, QString()},
        {"nazwa różna tylko wielkością liter i odstępami", "A10", QStringLiteral("  badanie usg JAMY brzusznej "), usg,
         QString()},
        {"inna nazwa", "A10", QStringLiteral("USG brzucha"), usg,
         QStringLiteral("Niepoprawna nazwa [USG brzucha] dla kodu: A10. Zostanie użyta nazwa: ") + usg},
        {"pusta nazwa bierze nazwę z listy bez komunikatu", "A10", QString(), usg, QString()},
        {"polskie litery bez względu na wielkość", "Ż30", QStringLiteral("żółtaczka – zabiegi"),
         QStringLiteral("ŻÓŁTACZKA – ZABIEGI"), QString()},
    };
    for (const auto& p : przypadki) {
        const WynikKoduICD9 w = SprawdzKodICD9(lista, QString::fromUtf8(p.kod), p.nazwa);
        EXPECT_EQ(w.Nazwa, p.wynik) << p.opis;
        EXPECT_EQ(w.Komunikat, p.komunikat) << p.opis;
    }
    // A10 is accepted in the table above, so the refusal here can come from nothing but the empty
    // list.
    EXPECT_EQ(SprawdzKodICD9(ICD9List(), QStringLiteral("A10"), usg).Komunikat,
              QStringLiteral("Brak w bazie ICD-9 kodu: A10"))
        << "an empty list refuses every code";
}

// Grosze from 100 up are carried into złote and the rest is padded to two digits: 3 zł and 250 gr
// make 3 + 2 = 5 and 50, so "5,50", and 0 zł with 1005 gr makes "10,05".
TEST(ProceduryKwota, PrzeniesienieGroszy)
{
    const struct {
        int zl, gr;
        const char* tekst;
    } przypadki[] = {{0, 0, "0,00"}, {1, 99, "1,99"}, {1, 100, "2,00"}, {0, 1005, "10,05"}, {12, 5, "12,05"},
                     {3, 250, "5,50"}, {0, 120, "1,20"}, {120, 50, "120,50"}};
    for (const auto& p : przypadki)
        EXPECT_EQ(FormatujKwote(p.zl, p.gr), QLatin1String(p.tekst)) << p.zl << " " << p.gr;
}

// A count of zero leaves the caption bare instead of adding "(0)".
TEST(ProceduryTytul, TytulZLiczba)
{
    EXPECT_EQ(TytulZLiczba(QStringLiteral("Rozpoznania"), 0), QStringLiteral("Rozpoznania"));
    EXPECT_EQ(TytulZLiczba(QStringLiteral("Rozpoznania"), 2), QStringLiteral("Rozpoznania (2)"));
}

}  // namespace
