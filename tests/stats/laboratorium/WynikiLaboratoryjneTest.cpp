// The laboratory printouts: the visit window's result groups and the results table, as dumps written out
// by hand, the bound on a stored item count, and both put out as PDF and read back by pdftotext.
#include "stats/RejestracjaStatystyk.h"
#include "stats/WynikiLaboratoryjne.h"

#include "reports/RaportyTestPomoc.h"

#include "common/DokumentTestPomoc.h"
#include "common/LinieUtf8.h"
#include "common/PodgladDoPdf.h"
#include "common/ZapisKomunikatow.h"
#include "common/ZrzutDokumentu.h"
#include "data/raport/RaportForm.h"
#include "data/stanowiska/Stanowiska.h"

#include <QtCore/QDate>

#include <gtest/gtest.h>

namespace {

using uslugi::GrupaBadanWydruku;

using raporty_test::Roznica;
using wspolne::Linie;

QString L(const char* linia)
{
    return QString::fromUtf8(linia);
}

/// A stored group form as the visit editor writes it.
QString Formularz(raporty_test::Pozycje pozycje)
{
    return mir::ZamienRaportNaTekst(raporty_test::Raport(pozycje));
}

QString Dzis()
{
    return QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
}

const QString kPacjent = QStringLiteral("Nowak Anna");
const QString kPesel = QStringLiteral("80030412345");
const QString kAdres = QStringLiteral("60-001 Poznań, Polna 1");

/// Place, title and the patient block: the whole printout without groups.
QStringList Poczatek(const QString& miejscowosc)
{
    return QStringList{L("¶3 0\"") + miejscowosc + L(", ") + Dzis() + L(" r.\"")}
           + Linie({"¶1 12\"\"", "¶1 12\"Zestawienie badań laboratoryjnych\"", "¶1 12\"\"", "¶2 4\"Dane pacjenta:\"",
                    "¶2 11\"Nazwisko i imię:   \" 10\"Nowak Anna\"", "¶2 11\"PESEL:   \" 10\"80030412345\"",
                    "¶2 11\"Adres:   \" 10\"60-001 Poznań, Polna 1\"", "¶1 12\"\""});
}

class Laboratorium : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        pomoc::FormaNaFolderach::SetUp();
        staraMiejscowosc = DomyslnaMiejscowosc;
        DomyslnaMiejscowosc = QStringLiteral("Poznań");
        forma->Komunikaty = &komunikaty;
    }
    void TearDown() override
    {
        DomyslnaMiejscowosc = staraMiejscowosc;
        pomoc::FormaNaFolderach::TearDown();
    }
    QStringList Grupy(const QList<GrupaBadanWydruku>& grupy)
    {
        mir::statystyki::PrzygotujZestawienieBadanLab(*forma, kPacjent, kPesel, kAdres, grupy);
        return wspolne::ZrzutDokumentu(forma->RichViewEdit1);
    }
    QStringList Tabela(const QString& tekst)
    {
        mir::statystyki::PrzygotujWynikiLaboratoryjne(*forma, kPacjent, QStringLiteral("1980-03-04"), tekst);
        return wspolne::ZrzutDokumentu(forma->RichViewEdit1);
    }
    QString staraMiejscowosc;
    wspolne::ZapisKomunikatow komunikaty;
};

const GrupaBadanWydruku kMorfologia{
    QStringLiteral("10-12-2026"), QStringLiteral("Morfologia"),
    Formularz({{"ILOSC", "3"},
               {"ITEM0_NAME", "Hemoglobina"}, {"ITEM0_VALUE", "14,2"}, {"ITEM0_UWAGI", "g/dl"},
               {"ITEM1_NAME", "Leukocyty"}, {"ITEM1_VALUE", "6,1"}, {"ITEM1_UWAGI", ""},
               {"ITEM3_NAME", "Płytki"}, {"ITEM3_VALUE", "250"}, {"ITEM3_UWAGI", "poza liczbą"}})};

TEST(LiczbaPozycjiBadan, Granice)
{
    const struct {
        const char* ilosc;
        int liczba;
    } przypadki[] = {
        {"3", 3},     {"0", 0},       {"", 0},           {"abc", 0},    {"-4", 0},
        {"3.5", 0},   {" 7 ", 7},     {"1000", 1000},    {"1001", 1000}, {"5000", 1000},
        {"99999999999999999999999", 1000},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::statystyki::LiczbaPozycjiBadan(QString::fromUtf8(p.ilosc)), p.liczba) << p.ilosc;
}

TEST_F(Laboratorium, BezGrup)
{
    forma->TrybRecepty = true;
    const QStringList zrzut = Grupy({});
    EXPECT_EQ(zrzut, Poczatek(QStringLiteral("Poznań"))) << Roznica(Poczatek(QStringLiteral("Poznań")), zrzut);
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Zestawienie badań laboratoryjnych"));
    EXPECT_FALSE(forma->TrybRecepty);
}

// ILOSC 3 with the keys of items 0 and 1: the third row a blank, an empty value and empty remarks, item 3
// not printed; a group without ILOSC only its heading; 5000 read as 1000; an unreadable or negative count
// as none.
TEST_F(Laboratorium, GrupyIIchPozycje)
{
    const GrupaBadanWydruku bezIlosci{QStringLiteral("09-12-2026"), QStringLiteral("Glukoza"),
                                      Formularz({{"ITEM0_NAME", "Glukoza"}, {"ITEM0_VALUE", "95"}})};
    const GrupaBadanWydruku ujemna{QStringLiteral("08-12-2026"), QStringLiteral("Lipidogram"),
                                   Formularz({{"ILOSC", "-2"}, {"ITEM0_NAME", "LDL"}})};
    const QStringList zrzut = Grupy({kMorfologia, bezIlosci, ujemna});
    const QStringList oczekiwane =
        Poczatek(QStringLiteral("Poznań"))
        + Linie({"¶2 27\"10-12-2026 r.  [Morfologia]\"", "tabela 3×3 szer 250 140 170",
                 "[0,0] .D.. ¶3 0\"Hemoglobina: \"", "[0,1] .D.. ¶6 0\"14,2\"", "[0,2] .D.. ¶6 0\"g/dl\"",
                 "[1,0] .D.. ¶3 0\"Leukocyty: \"", "[1,1] .D.. ¶6 0\"6,1\"", "[1,2] .D.. ¶6 0\"\"",
                 "[2,0] .D.. ¶3 0\" \"", "[2,1] .D.. ¶6 0\"\"", "[2,2] .D.. ¶6 0\"\"",
                 "¶2 27\"09-12-2026 r.  [Glukoza]\"", "¶2 27\"08-12-2026 r.  [Lipidogram]\""});
    EXPECT_EQ(zrzut, oczekiwane) << Roznica(oczekiwane, zrzut);

    const GrupaBadanWydruku duzo{QStringLiteral("07-12-2026"), QStringLiteral("Uszkodzony"),
                                 Formularz({{"ILOSC", "5000"}})};
    const QStringList zrzutDuzo = Grupy({duzo});
    EXPECT_TRUE(zrzutDuzo.contains(QStringLiteral("tabela 1000×3 szer 250 140 170")))
        << zrzutDuzo.mid(0, 12).join('\n').toStdString();
}

// The locality of the document form's station heads the printout; without one, and without a program-wide
// one, the prompt to fill it in.
TEST_F(Laboratorium, MiejscowoscStanowiska)
{
    MirStanowisko st;
    st.IDST = 7;
    st.msc = QStringLiteral("Gniezno");
    ListaWszystkichStanowisk.Dodaj(st);
    forma->UstawStanowisko(7);
    EXPECT_EQ(Grupy({}).first(), L("¶3 0\"Gniezno, ") + Dzis() + L(" r.\""));

    forma->UstawStanowisko(8);
    DomyslnaMiejscowosc.clear();
    const QStringList zrzut = Grupy({});
    const QStringList oczekiwane = Poczatek(QStringLiteral("[Wypełnij pole domyślna miejscowość w ustawieniach programu] "));
    EXPECT_EQ(zrzut, oczekiwane) << Roznica(oczekiwane, zrzut);
}

QStringList TabelaPoczatek()
{
    return Linie({"¶1 12\"\"", "¶2 14\"Wyniki badań laboratoryjnych\"", "¶1 12\"\"",
                  "¶2 14\"Nazwisko i imię:   \" 0\"Nowak Anna\"", "¶2 14\"Data urodzenia:   \" 0\"1980-03-04\""});
}

// The results table as the laboratory window passes it: every cell as it stands, the first column left and
// the others right, all edges drawn; a one-row grid a one-row table; an empty one no table. A date is wider
// than 55 px in this face: its column widens rather than break it in two.
TEST_F(Laboratorium, TabelaWynikow)
{
    const struct {
        const char* nazwa;
        QString tekst;
        QStringList tabela;
    } przypadki[] = {
        {"trzy wiersze",
         QStringLiteral("Badanie\t01-12-2026\t10-12-2026\r\nHemoglobina\t13,9\t14,2\r\nLeukocyty\t\t6,1"),
         Linie({"tabela 3×3 szer 110 64 64", "[0,0] GDLP ¶6 10\"Badanie\"", "[0,1] GDLP ¶3 10\"01-12-2026\"",
                "[0,2] GDLP ¶3 10\"10-12-2026\"", "[1,0] GDLP ¶6 10\"Hemoglobina\"", "[1,1] GDLP ¶3 10\"13,9\"",
                "[1,2] GDLP ¶3 10\"14,2\"", "[2,0] GDLP ¶6 10\"Leukocyty\"", "[2,1] GDLP ¶3 10\"\"",
                "[2,2] GDLP ¶3 10\"6,1\""})},
        {"jeden wiersz", QStringLiteral("Badanie\t01-12-2026"),
         Linie({"tabela 1×2 szer 110 64", "[0,0] GDLP ¶6 10\"Badanie\"", "[0,1] GDLP ¶3 10\"01-12-2026\""})},
        {"krótkie kolumny", QStringLiteral("Badanie\tI\tII\r\nCRP\t3\t12,5"),
         Linie({"tabela 2×3 szer 110 55 55", "[0,0] GDLP ¶6 10\"Badanie\"", "[0,1] GDLP ¶3 10\"I\"",
                "[0,2] GDLP ¶3 10\"II\"", "[1,0] GDLP ¶6 10\"CRP\"", "[1,1] GDLP ¶3 10\"3\"",
                "[1,2] GDLP ¶3 10\"12,5\""})},
        {"pusta", QString(), {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        forma->TrybRecepty = true;
        const QStringList zrzut = Tabela(p.tekst);
        EXPECT_EQ(zrzut, TabelaPoczatek() + p.tabela) << Roznica(TabelaPoczatek() + p.tabela, zrzut);
        EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Wyniki badań laboratoryjnych"));
        EXPECT_FALSE(forma->TrybRecepty);
    }
}

// More dates than the page holds: the columns share the page's width in the same proportion.
TEST_F(Laboratorium, TabelaSzerszaNizStrona)
{
    QStringList naglowek{QStringLiteral("Badanie")};
    for (int i = 1; i <= 15; ++i)
        naglowek << QStringLiteral("%1-11-2026").arg(i, 2, 10, QLatin1Char('0'));
    const QStringList zrzut = Tabela(naglowek.join('\t'));
    ASSERT_GT(zrzut.size(), 5);
    EXPECT_TRUE(zrzut.at(5).startsWith(QStringLiteral("tabela 1×16 szer "))) << zrzut.at(5).toStdString();
    EXPECT_EQ(zrzut.at(5).count(QLatin1Char('%')), 16) << zrzut.at(5).toStdString();
}

// The document form's members, as the visit window and the laboratory window call them: the printouts of
// the registered statistics.
TEST_F(Laboratorium, PrzezFormeDokumentu)
{
    mir::statystyki::ZarejestrujStatystyki();
    komunikaty.pokazane.clear();
    forma->PrzygotujZestawienieBadanLab(kPacjent, kPesel, kAdres, {kMorfologia});
    const QStringList grupy = wspolne::ZrzutDokumentu(forma->RichViewEdit1);
    forma->PrzygotujWynikiLaboratoryjne(kPacjent, QStringLiteral("1980-03-04"), QStringLiteral("Badanie"));
    const QStringList tabela = wspolne::ZrzutDokumentu(forma->RichViewEdit1);
    mir::statystyki::WyrejestrujStatystyki();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
    EXPECT_TRUE(grupy.contains(QStringLiteral("tabela 3×3 szer 250 140 170"))) << grupy.join('\n').toStdString();
    EXPECT_TRUE(tabela.contains(QStringLiteral("tabela 1×1 szer 110"))) << tabela.join('\n').toStdString();
}

// Both printouts through the output routine as PDF, read back by pdftotext: Polish letters whole, the
// groups' rows and the table's cells on their lines.
TEST_F(Laboratorium, PdfPrzezPodglad)
{
    wspolne::PodgladDoPdf podglad;
    forma->ZrodloPodgladu = [&podglad]() -> mir::druk::OknoPodgladu* { return &podglad; };
    const auto pdf = [&](const QString& nazwa) {
        podglad.plik = dane.filePath(nazwa);
        EXPECT_EQ(forma->PodgladWydruku(false, QString(), -1, true, false), 0);
        return wspolne::LiniePdf(podglad.plik);
    };

    const GrupaBadanWydruku jedna{QStringLiteral("01-12-2026"), QStringLiteral("Próby wątrobowe"),
                                  Formularz({{"ILOSC", "1"}, {"ITEM0_NAME", "ALAT"}, {"ITEM0_VALUE", "28"},
                                             {"ITEM0_UWAGI", "w normie"}})};
    Grupy({kMorfologia, jedna});
    const QStringList grupy = pdf(QStringLiteral("grupy.pdf"));
    const QStringList oczekiwaneGrupy{QStringLiteral("Poznań, ") + Dzis() + QStringLiteral(" r."),
                                      QStringLiteral("Zestawienie badań laboratoryjnych"),
                                      QStringLiteral("Dane pacjenta:"),
                                      QStringLiteral("Nazwisko i imię: Nowak Anna"),
                                      QStringLiteral("PESEL: 80030412345"),
                                      QStringLiteral("Adres: 60-001 Poznań, Polna 1"),
                                      QStringLiteral("10-12-2026 r. [Morfologia]"),
                                      QStringLiteral("Hemoglobina: 14,2 g/dl"),
                                      QStringLiteral("Leukocyty: 6,1"),
                                      QStringLiteral("01-12-2026 r. [Próby wątrobowe]"),
                                      QStringLiteral("ALAT: 28 w normie")};
    raporty_test::WKolejnosci(grupy, oczekiwaneGrupy);
    EXPECT_FALSE(grupy.join('\n').contains(QStringLiteral("Płytki")));

    Tabela(QStringLiteral("Badanie\t01-12-2026\t10-12-2026\r\nHemoglobina\t13,9\t14,2\r\nŻelazo\t\t92"));
    const QStringList tabela = pdf(QStringLiteral("tabela.pdf"));
    const QStringList oczekiwanaTabela{QStringLiteral("Wyniki badań laboratoryjnych"),
                                       QStringLiteral("Nazwisko i imię: Nowak Anna"),
                                       QStringLiteral("Data urodzenia: 1980-03-04"),
                                       QStringLiteral("Badanie 01-12-2026 10-12-2026"),
                                       QStringLiteral("Hemoglobina 13,9 14,2"), QStringLiteral("Żelazo 92")};
    raporty_test::WKolejnosci(tabela, oczekiwanaTabela);
}

}  // namespace
