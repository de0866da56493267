// The patient list written as CSV, read back by Python's csv module.
#include <gtest/gtest.h>

#include "common/PlikiTestu.h"
#include "data/raport/RaportForm.h"
#include "patients/EksportListyPacjentow.h"
#include "patients/eksport/EksportBaza.h"

namespace {

using eksport_test::EksportBaza;

// Builds notes in the stored report form: typ goes in as FORM_TYPE, and roz and opis are the two
// values the export should bring out in its last two columns. The fixed "uwagi" text is there to
// be left out; if it turned up in a column, the wrong item was read.
QString Notatki(const QString& typ, const QString& roz, const QString& opis)
{
    mir::RaportForm f;
    mir::DodajPozycjeRaportu(f, QStringLiteral("FORM_TYPE"), typ);
    mir::DodajPozycjeRaportu(f, QStringLiteral("OPIS"), opis);
    mir::DodajPozycjeRaportu(f, QStringLiteral("UWAGI"), QStringLiteral("uwagi"));
    mir::DodajPozycjeRaportu(f, QStringLiteral("CHOROBY"), QString());
    mir::DodajPozycjeRaportu(f, QStringLiteral("ROZ"), roz);
    mir::DodajPozycjeRaportu(f, QStringLiteral("LEKI"), QString());
    return mir::ZamienRaportNaTekst(f);
}

class EksportListy : public EksportBaza {};

// Quotes appear when the field holds a blank, a tab, a line break, a comma or a quote. A semicolon
// needs none, because the list is separated by commas.
TEST(PoleEksportu, CudzyslowyTylkoGdyPotrzebne)
{
    const struct {
        const char* pole;
        // The exact bytes expected in the file. An inner quote is doubled and the whole is quoted,
        // so "Kuba" with its own quotes ends up with three on each side. Only the first character
        // decides on the apostrophe: a=1 stays bare, and a blank before =1 brings quotes but no
        // apostrophe.
        const char* zapis;
    } przypadki[] = {
        {"Anna", "Anna"},          {"", ""},
        {"Nowak Kowalska", "\"Nowak Kowalska\""},
        {"a\tb", "\"a\tb\""},      {"a\r\nb", "\"a\r\nb\""},
        {"J65, J66", "\"J65, J66\""}, {"J65,J66", "\"J65,J66\""},
        {"\"Kuba\"", "\"\"\"Kuba\"\"\""}, {"żółć;ą", "żółć;ą"},
        // A spreadsheet would run these: an apostrophe keeps them text, and the quotes keep the apostrophe.
        {"=1+1", "\"'=1+1\""},   {"+48", "\"'+48\""},     {"-2", "\"'-2\""},
        {"@SUM(1)", "\"'@SUM(1)\""}, {"\t=1", "\"'\t=1\""}, {"\r=1", "\"'\r=1\""},
        {"a=1", "a=1"},            {" =1", "\" =1\""},
        // A lone dash is the file's own "none", no formula; a dash with anything after it stays guarded.
        {"-", "-"},                {"--", "\"'--\""},      {"- ", "\"'- \""},      {"-A1", "\"'-A1\""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pole);
        EXPECT_EQ(mir::eksport::PoleCSV(QString::fromUtf8(p.pole)), QString::fromUtf8(p.zapis));
    }
}

// The rows must come in the order of the query, not of insertion, and LP counts that order: Zofia
// 1, Jan 2, Ewa 3, Anna 4, Adam 5.
TEST_F(EksportListy, PythonCzytaWierszeWyszukiwaniaWKolejnosci)
{
    Pacjent({{"IMIE", "Anna"}, {"NAZWISKO", "Nowak"}});
    // The tab, comma, quotes and line break all force quoting, so the Python reader has to give
    // back exactly what was stored.
    Pacjent({{"IMIE", "Ewa\tMaria"}, {"NAZWISKO", "Nowak Kowalska"},
             {"NOTATKI", Notatki("FORM_OPIS", "J45, \"astma\"", "pierwsza linia\r\ndruga linia")}});
    // A report of another type: its ROZ and OPIS are filled in, yet both columns must show a dash.
    Pacjent({{"IMIE", "Jan"}, {"NAZWISKO", "Nowakowski"}, {"NOTATKI", Notatki("FORM_GIN", "X", "Y")}});
    Pacjent({{"IMIE", "Piotr"}, {"NAZWISKO", "Zieliński"}});  // not found by the search below
    Pacjent({{"IMIE", "Zofia"}, {"NAZWISKO", "Nowak"}, {"NOTATKI", QStringLiteral("zwykła notatka")}});
    Pacjent({{"IMIE", "Adam"}, {"NAZWISKO", "Nowak"}, {"NOTATKI", Notatki("FORM_OPIS", "-", "-1+1")}});

    const QString plik = katalog.filePath(QStringLiteral("lista.csv"));
    QString blad;
    // The pattern is bound to the question mark. Nowak% takes in Nowak, Nowak Kowalska and
    // Nowakowski.
    ASSERT_TRUE(mir::eksport::EksportujListePacjentowCSV(
        db(), QStringLiteral("select * from kartoteka where nazwisko like ? order by imie desc"),
        {QStringLiteral("Nowak%")}, plik, &blad))
        << blad.toStdString();

    const QByteArray bajty = wspolne::Czytaj(plik);
    EXPECT_TRUE(bajty.startsWith("\xEF\xBB\xBF"));
    // The escape \xBF ends here only because L is no hexadecimal digit. A first heading starting
    // with a digit or with A to F would be drawn into it, and the literal would have to be split.
    EXPECT_TRUE(bajty.startsWith("\xEF\xBB\xBFLP,Imie,Nazwisko,Rozpoznania,Opis\r\n"));
    EXPECT_TRUE(bajty.endsWith("\r\n"));
    // Checked in the raw bytes, since a CSV reader returns the same dash whether or not it was
    // quoted.
    EXPECT_TRUE(bajty.contains("\r\n4,Anna,Nowak,-,-\r\n"));

    const QList<QStringList> wiersze = eksport_test::CzytajCSVPythonem(plik);
    ASSERT_EQ(wiersze.size(), 6);
    EXPECT_EQ(wiersze[0], QStringList({"LP", "Imie", "Nazwisko", "Rozpoznania", "Opis"}));
    EXPECT_EQ(wiersze[1], QStringList({"1", "Zofia", "Nowak", "-", "-"}));
    EXPECT_EQ(wiersze[2], QStringList({"2", "Jan", "Nowakowski", "-", "-"}));
    // Stops the test before the indexing below if the row was split wrongly.
    ASSERT_EQ(wiersze[3].size(), 5);
    EXPECT_EQ(wiersze[3][1], QStringLiteral("Ewa\tMaria"));
    EXPECT_EQ(wiersze[3][2], QStringLiteral("Nowak Kowalska"));
    EXPECT_EQ(wiersze[3][3], QStringLiteral("J45, \"astma\""));
    // The description's line break is kept inside the quotes (the stored multi-line value ends with one).
    EXPECT_TRUE(wiersze[3][4].startsWith(QStringLiteral("pierwsza linia\r\ndruga linia"))) << wiersze[3][4].toStdString();
    EXPECT_EQ(wiersze[4], QStringList({"4", "Anna", "Nowak", "-", "-"}));
    // The apostrophe is part of the value, not of the CSV quoting, so it is still there after
    // reading. The lone dash in Rozpoznania has none.
    EXPECT_EQ(wiersze[5], QStringList({"5", "Adam", "Nowak", "-", "'-1+1"}));
}

// An empty result is a success that writes only the byte-order mark and the heading. A failed
// export returns false and leaves the file of the last good one as it was.
TEST_F(EksportListy, PustaListaDajeSamNaglowekAZlyPlikZostawiaStary)
{
    const QString plik = katalog.filePath(QStringLiteral("pusta.csv"));
    ASSERT_TRUE(mir::eksport::EksportujListePacjentowCSV(db(), QStringLiteral("select * from kartoteka"), {}, plik));
    EXPECT_EQ(wspolne::Czytaj(plik), QByteArray("\xEF\xBB\xBFLP,Imie,Nazwisko,Rozpoznania,Opis\r\n"));

    // Nowak Anna without notes as the first row.
    Pacjent({{"IMIE", "Anna"}, {"NAZWISKO", "Nowak"}});
    // The same path again: the new list replaces the old contents and is not added to them.
    ASSERT_TRUE(mir::eksport::EksportujListePacjentowCSV(db(), QStringLiteral("select * from kartoteka"), {}, plik));
    EXPECT_EQ(wspolne::Czytaj(plik), QByteArray("\xEF\xBB\xBFLP,Imie,Nazwisko,Rozpoznania,Opis\r\n1,Anna,Nowak,-,-\r\n"));
    QString blad;
    // The folder brak does not exist and the export does not create it; the cause comes back
    // through blad.
    EXPECT_FALSE(mir::eksport::EksportujListePacjentowCSV(db(), QStringLiteral("select * from kartoteka"), {},
                                                          katalog.filePath(QStringLiteral("brak/x.csv")), &blad));
    EXPECT_FALSE(blad.isEmpty());
    // Here the path is good and the query fails, so this call could destroy the list already
    // stored there.
    EXPECT_FALSE(mir::eksport::EksportujListePacjentowCSV(db(), QStringLiteral("select * from brak_tabeli"), {}, plik,
                                                          &blad));
    EXPECT_EQ(wspolne::Czytaj(plik), QByteArray("\xEF\xBB\xBFLP,Imie,Nazwisko,Rozpoznania,Opis\r\n1,Anna,Nowak,-,-\r\n"));
}

}  // namespace
