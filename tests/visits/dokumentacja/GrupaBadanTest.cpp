// The stored record of a laboratory group read back and written again, and the rules of what the visit
// window lets the user change on rows of other visits.
#include "data/raport/RaportForm.h"
#include "visits/GrupaBadan.h"

#include <gtest/gtest.h>

namespace {

// Builds a record from name and value pairs through the same mir calls that read it back below,
// keeping the given order. Expected texts and malformed records are thus made without spelling out
// the record's separators here.
QString Zapis(const QList<QPair<QString, QString>>& pozycje)
{
    mir::RaportForm r;
    for (const auto& p : pozycje)
        mir::DodajPozycjeRaportu(r, p.first, p.second);
    return mir::ZamienRaportNaTekst(r);
}

TEST(GrupaBadan, ZapisIOdczytWTejSamejKolejnosci)
{
    // The padding is deliberate: spaces, a tab and line breaks around the values, a CRLF inside a
    // name and a null remark.
    const QList<BadanieLab> badania = {{QStringLiteral("Hemoglobina"), QStringLiteral(" 13,5 "), QStringLiteral("\tw normie\n")},
                                       {QStringLiteral("Leukocyty\r\nogółem"), QStringLiteral("6,1"), QString()}};
    const QString tekst = TekstGrupyBadan(badania);
    mir::RaportForm r;
    mir::WczytajRaportZTekstu(r, tekst);
    QStringList nazwy;
    for (const mir::RaportItem& p : r.Pozycje)
        nazwy << p.Nazwa + QLatin1Char('=') + p.Wartosc;
    // Comparing the whole list fixes the order too: the count first, then name, value and remark
    // of items numbered from 0. An extra or missing position also fails.
    EXPECT_EQ(nazwy, (QStringList{"ILOSC=2", "ITEM0_NAME=Hemoglobina", "ITEM0_VALUE=13,5", "ITEM0_UWAGI=w normie",
                                  "ITEM1_NAME=Leukocyty ogółem", "ITEM1_VALUE=6,1", "ITEM1_UWAGI="}));
    const QList<BadanieLab> odczyt = BadaniaZTekstu(tekst);
    ASSERT_EQ(odczyt.size(), 2);
    // What comes back is the trimmed form, so " 13,5 " does not return as it was given.
    EXPECT_EQ(odczyt[0], (BadanieLab{QStringLiteral("Hemoglobina"), QStringLiteral("13,5"), QStringLiteral("w normie")}));
    EXPECT_EQ(odczyt[1], (BadanieLab{QStringLiteral("Leukocyty ogółem"), QStringLiteral("6,1"), QString()}));
}

TEST(GrupaBadan, PustaGrupaZapisujeIlosc0)
{
    EXPECT_EQ(TekstGrupyBadan({}), Zapis({{"ILOSC", "0"}}));
    EXPECT_TRUE(BadaniaZTekstu(TekstGrupyBadan({})).isEmpty());
}

TEST(GrupaBadan, ZlaLiczbaBadanNieRozrastaSiatki)
{
    // The count is an upper bound, and reading also ends where the items do: 2000000000 with one
    // item gives 1 row, while a count of 1 with two items drops the second.
    const struct {
        const char* opis;
        QString tekst;
        int ile;
    } przypadki[] = {
        {"no record", QString(), 0},
        {"no count", Zapis({{"ITEM0_NAME", "A"}, {"ITEM0_VALUE", "1"}, {"ITEM0_UWAGI", ""}}), 0},
        {"count not a number", Zapis({{"ILOSC", "dwa"}, {"ITEM0_NAME", "A"}, {"ITEM0_VALUE", "1"}, {"ITEM0_UWAGI", ""}}), 0},
        {"negative count", Zapis({{"ILOSC", "-3"}}), 0},
        {"count far above the items", Zapis({{"ILOSC", "2000000000"}, {"ITEM0_NAME", "A"}, {"ITEM0_VALUE", "1"}, {"ITEM0_UWAGI", ""}}), 1},
        {"count below the items", Zapis({{"ILOSC", "1"}, {"ITEM0_NAME", "A"}, {"ITEM0_VALUE", "1"}, {"ITEM0_UWAGI", ""},
                                          {"ITEM1_NAME", "B"}, {"ITEM1_VALUE", "2"}, {"ITEM1_UWAGI", ""}}), 1},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(BadaniaZTekstu(p.tekst).size(), p.ile) << p.opis;
}

TEST(GrupaBadan, NazwaWJednejLinii)
{
    // A CRLF pair counts as one break and becomes one space, as does a lone CR or LF. Runs are not
    // merged, so two CRLF pairs leave two spaces.
    const struct {
        QString nazwa, wynik;
    } przypadki[] = {
        {"Morfologia\r\nkrwi", "Morfologia krwi"},
        {"a\rb\nc", "a b c"},
        {"a\r\n\r\nb", "a  b"},
        {"bez zmian", "bez zmian"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(NazwaBadaniaWJednejLinii(p.nazwa), p.wynik) << p.nazwa.toStdString();
}

TEST(GrupaBadan, ZmianaWierszaInnejWizyty)
{
    // Without prawo the answer is no, even for the visit's own row. With it, a row of another
    // visit also needs poprzednie; a row whose visit is -1 is treated as another visit's.
    const struct {
        bool prawo;
        int wizytaWiersza, wizyta;
        bool poprzednie, wynik;
    } przypadki[] = {
        {true, 12, 12, false, true},   {true, 11, 12, false, false}, {true, 11, 12, true, true},
        {false, 12, 12, false, false}, {false, 11, 12, true, false}, {true, -1, 12, false, false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(MoznaZmienicWiersz(p.prawo, p.wizytaWiersza, p.wizyta, p.poprzednie), p.wynik)
            << p.prawo << ' ' << p.wizytaWiersza << ' ' << p.wizyta << ' ' << p.poprzednie;
    // The match is exact: lower case or a leading space already means no.
    EXPECT_TRUE(WartoscPozwala(QStringLiteral("T")));
    for (const char* w : {"N", "t", "", " T"})
        EXPECT_FALSE(WartoscPozwala(QString::fromLatin1(w))) << w;
    EXPECT_EQ(IdWizytyZTekstu(QString()), -1);
    EXPECT_EQ(IdWizytyZTekstu(QStringLiteral("x")), -1);
    EXPECT_EQ(IdWizytyZTekstu(QStringLiteral("12")), 12);
}

}  // namespace
