// "Wydruk zleconych badań" from the dialog through the program's document form: the preview receives the
// list, which is written to PDF and read back by pdftotext.
#include "BazaRaportow.h"

#include "common/PodgladDoPdf.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"

#include <QtCore/QRegularExpression>

namespace raporty_test {
namespace {

// Checks the list of ordered tests, started from the report dialog as a user would. SetUp stores
// seven visits, three of which are open orders of station 1 in 2024, and sets the dialog to report
// type 3 and that station. A test then sets the period with Daty and calls Generuj, which presses
// the button, checks that the preview came up once more and returns the lines of the PDF. The
// column title taken from Ust.NazwaPole1 and the dialog's own state must be set before Generuj is
// called.
class ZleconeBadania : public BazaRaportow {
protected:
    void SetUp() override
    {
        BazaRaportow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        DrukujDoPdf(QStringLiteral("zlecone.pdf"));
        ::FormCreateWydruk().ZrodloNaglowka = [] { return Okno<TFormUstawienia>().MemoNaglowek->toPlainText(); };

        const int a = Osoba(QStringLiteral("Kowalska"), QStringLiteral("Anna"), {}, QStringLiteral("90010112345"));
        const int b = Osoba(QStringLiteral("Nowak"), QStringLiteral("Jan"), {}, QStringLiteral("80020254321"));
        using P = std::vector<std::pair<QString, QVariant>>;
        const QString numer = QStringLiteral("numer_badania"), wynik = QStringLiteral("wynik_badania"),
                      pole = QStringLiteral("pole1");
        Wizyta(a, QStringLiteral("2024-01-15 00:00:00"), 1, 0, P{{numer, 7}, {pole, QStringLiteral("Lewa ręka")}});
        // No pole1 here, so the row printed for this visit ends with its date.
        Wizyta(b, QStringLiteral("2024-01-16 00:00:00"), 1, 0, P{{numer, 3}});
        // Shares number 3 with the visit above, which leaves the number alone unable to order the
        // two rows.
        Wizyta(a, QStringLiteral("2024-01-17 00:00:00"), 1, 0, P{{numer, 3}, {pole, QStringLiteral("Kolano")}});
        // Left out: a result entered, no number, another station, before the period.
        Wizyta(a, QStringLiteral("2024-01-18 00:00:00"), 1, 0, P{{numer, 5}, {wynik, QStringLiteral("w normie")}});
        Wizyta(b, QStringLiteral("2024-01-19 00:00:00"), 1, 0, P{{pole, QStringLiteral("Bez numeru")}});
        Wizyta(b, QStringLiteral("2024-01-20 00:00:00"), 2, 0, P{{numer, 9}});
        Wizyta(b, QStringLiteral("2023-12-31 00:00:00"), 1, 0, P{{numer, 11}});
        okno->UstawRodzajRaportu(3);
        okno->UstawStanowisko(1);
    }
    QStringList Generuj()
    {
        // The PDF name is the same for each call in a test, so the old file must go before its
        // lines are read.
        QFile::remove(podglad.plik);
        okno->BitBtn2Click();
        // Counts on both sides: a second Generuj in the same test expects 2, so a report that
        // skips the preview, or shows it twice, fails here.
        EXPECT_EQ(podglad.pokazan, ++pokazan);
        return wspolne::LiniePdf(podglad.plik);
    }
    static QString Tekst(const QStringList& l) { return l.join(QLatin1Char('\n')); }

    int pokazan = 0;
};

TEST_F(ZleconeBadania, WizytyZNumeremBezWynikuWedlugNumeru)
{
    Daty(QDate(2024, 1, 1), QDate(2024, 12, 31));
    const QStringList l = Generuj();
    const int tytul = l.indexOf(QStringLiteral("Zestawienie zleconych badań"));
    ASSERT_GE(tytul, 0) << Tekst(l).toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Gabinet lekarski"))) << Tekst(l).toStdString();
    EXPECT_TRUE(Tekst(l).contains(QStringLiteral("Stopka użytkownika"))) << Tekst(l).toStdString();
    // The lines after the title: index 0 is the column header and the rows follow.
    const QStringList tabela = l.mid(tytul + 1);
    ASSERT_FALSE(tabela.isEmpty());
    EXPECT_TRUE(tabela.first().startsWith(QStringLiteral("LP Numer Nazwisko i imię PESEL Data Atrybut 1 Wynik")))
        << Tekst(l).toStdString();
    // The same number twice, in the order the query gives them; an empty first field stays empty.
    const int pierwszy = tabela.indexOf(QStringLiteral("1 3 Nowak Jan 80020254321 16-01-2024"));
    // Greater than 0 rather than at least 0, because the header holds index 0; a missing row gives
    // -1 and stops the test too.
    ASSERT_GT(pierwszy, 0) << Tekst(l).toStdString();
    // value() yields an empty string past the end, so a list that is too short fails the
    // comparison without an index error.
    EXPECT_EQ(tabela.value(pierwszy + 1), QStringLiteral("2 3 Kowalska Anna 90010112345 17-01-2024 Kolano"));
    EXPECT_EQ(tabela.value(pierwszy + 2), QStringLiteral("3 7 Kowalska Anna 90010112345 15-01-2024 Lewa ręka"));
    // One mark for each visit left out; the order with a result is looked for by its text and by
    // its date, 18-01-2024.
    for (const char* brak : {"w normie", "Bez numeru", "20-01-2024", "31-12-2023", "18-01-2024"})
        EXPECT_FALSE(Tekst(l).contains(QString::fromUtf8(brak))) << brak;
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    // The dialog stays for the next report.
    EXPECT_EQ(::FormCreateWydruk().TytulDokumentu, QString());
    EXPECT_FALSE(::FormCreateWydruk().BezPacjenta);
}

TEST_F(ZleconeBadania, NaglowekSzostejKolumnyIPustaLista)
{
    struct Przypadek {
        const char* nazwaPola;
        QDate od;
        const char* naglowek;
        int wierszy;
    };
    const Przypadek przypadki[] = {
        {"Ciśnienie", QDate(2024, 1, 1), "LP Numer Nazwisko i imię PESEL Data Ciśnienie Wynik", 3},
        // A period without orders: the header row alone.
        {"Atrybut 1", QDate(2025, 1, 1), "LP Numer Nazwisko i imię PESEL Data Atrybut 1 Wynik", 0},
    };
    for (const Przypadek& p : przypadki) {
        Ust.NazwaPole1 = QString::fromUtf8(p.nazwaPola);
        // Both periods end with 2025. Starting in 2024 they take in the three open orders of
        // January 2024, starting in 2025 none.
        Daty(p.od, QDate(2025, 12, 31));
        const QStringList l = Generuj();
        const int tytul = l.indexOf(QStringLiteral("Zestawienie zleconych badań"));
        ASSERT_GE(tytul, 0) << Tekst(l).toStdString();
        EXPECT_EQ(l.value(tytul + 1), QString::fromUtf8(p.naglowek)) << Tekst(l).toStdString();
        // Matches a row by its two leading numbers and a later date, as in "1 3 Nowak Jan
        // 80020254321 16-01-2024", so that a footer after the table is not counted.
        static const QRegularExpression wiersz(QStringLiteral("^\\d+ \\d+ .* \\d{2}-\\d{2}-\\d{4}"));
        int wierszy = 0;
        for (const QString& w : l.mid(tytul + 2))
            wierszy += wiersz.match(w).hasMatch() ? 1 : 0;
        EXPECT_EQ(wierszy, p.wierszy) << Tekst(l).toStdString();
    }
}

TEST_F(ZleconeBadania, TakzeZTrybuZestawienWizyt)
{
    // Replaces the type 3 chosen in SetUp: the same list is now reached through the visit
    // summaries with these two controls set.
    okno->UstawRodzajRaportu(1);
    okno->RadioButton2->setChecked(true);
    okno->CheckBoxZbiorcze->setChecked(true);
    // Null dates leave the period open at both ends, which lets in the order of 31-12-2023.
    Daty(QDate(), QDate());
    const QStringList l = Generuj();
    // Every station and every date: the other station's and the older order are in.
    EXPECT_TRUE(Tekst(l).contains(QStringLiteral("20-01-2024"))) << Tekst(l).toStdString();
    EXPECT_TRUE(Tekst(l).contains(QStringLiteral("31-12-2023"))) << Tekst(l).toStdString();
    // The list goes to the preview alone; no report file is left behind.
    EXPECT_FALSE(QFile::exists(PlikRaportu()));
}

}  // namespace
}  // namespace raporty_test
