// The procedures report over a small database, exported to PDF and read back by pdftotext: the groups and
// their totals, the parts per station and per referring unit with their page breaks, the headings.
#include "BazaRaportow.h"

#include "common/PodgladDoPdf.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "stats/ZestawieniaKit.h"

namespace raporty_test {
namespace {

using namespace mir::statystyki;

// Checks the procedures report from database rows to printed text. SetUp stores two patients and
// four visits whose procedures differ in station, referring unit, letter case, type, status and
// date. Marzec makes a request for March 2024; Strony prepares the document from it, has the
// preview write a PDF and splits the text of pdftotext into pages of tidied lines. The tests
// mostly compare whole lines, so a changed word or number fails them while column spacing does
// not. The document form is the program's shared one, so its contents and titles carry over from
// one Strony call to the next.
class ZestawienieProcedur : public BazaRaportow {
protected:
    void SetUp() override
    {
        BazaRaportow::SetUp();
        // A fatal assertion leaves just the function it stands in, so a failure in the base SetUp
        // has to be asked for here, before the rows below are written.
        ASSERT_FALSE(HasFatalFailure());
        Lekarskie({1, 2, 3});
        DrukujDoPdf(QStringLiteral("procedury.pdf"));

        const int a = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Kowalska")},
                               {QStringLiteral("IMIE"), QStringLiteral("Anna")},
                               {QStringLiteral("PESEL"), QStringLiteral("90010112345")},
                               {QStringLiteral("KODPOCZTOWY"), QStringLiteral("00-950")},
                               {QStringLiteral("ADRES"), QStringLiteral("Warszawa")},
                               {QStringLiteral("ULICA"), QStringLiteral("Długa")},
                               {QStringLiteral("ULICANUMER"), QStringLiteral("5")}});
        const int b = Osoba(QStringLiteral("Nowak"), QStringLiteral("Jan"), {}, QStringLiteral("80020254321"));
        const int v1 = Wizyta(a, QStringLiteral("2024-03-05 10:00:00"), 1, 0);
        Procedura(v1, a, QStringLiteral("USG"), 0, 30, 50);
        const int v2 = Wizyta(b, QStringLiteral("2024-03-06 10:00:00"), 1, 0, {{QStringLiteral("JedKier"), QString()}});
        // The null QString above stands for a missing value, '' for an empty one: v2 ends with an
        // empty unit, while v1 was given none. The parts per unit need both kinds.
        E(QStringLiteral("update wizyty set JedKier = '' where IDWIZYTY = ?"), {v2});
        Procedura(v2, b, QStringLiteral("usg"), 0, 10, 0);
        const int v3 = Wizyta(b, QStringLiteral("2024-03-07 10:00:00"), 3, 0,
                              {{QStringLiteral("JedKier"), QStringLiteral("Poradnia 'A'")},
                               {QStringLiteral("rozpoznanie"), QStringLiteral("I10")}});
        Procedura(v3, b, QStringLiteral("USG"), 0, 20, 70);
        Procedura(v3, b, QStringLiteral("EKG"), 0, 15, 0);
        // Type 1000 sets this row apart from the procedures, which have type 0: its name must not
        // become a group of the report.
        Procedura(v3, b, QStringLiteral("I10"), 1000, 0, 0);
        // Status 3 keeps the row out, although its visit is in the period and at a station the
        // report covers.
        Procedura(v3, b, QStringLiteral("Usunięta"), 0, 99, 0, 3);
        const int v4 = Wizyta(a, QStringLiteral("2024-04-02 10:00:00"), 1, 0);
        // Dated 2 April, past the 31 March that Marzec sets as the end of the period.
        Procedura(v4, a, QStringLiteral("Poza okresem"), 0, 1, 0);
    }
    // The price goes in as two whole numbers, zl and gr: 30 and 50 are printed as 30,50, and 10
    // and 0 as 10,00.
    void Procedura(int wizyta, int pacjent, const QString& nazwa, int typ, int zl, int gr, int zmStatus = 0)
    {
        E(QStringLiteral("insert into procedury (ID_PROC_WIZYTA, IDPAC_PROC, nazwa_proc, typ_proc, cena_proc, "
                         "cena_proc_gr, ZMStatus) values (?,?,?,?,?,?,?)"),
          {wizyta, pacjent, nazwa, typ, zl, gr, zmStatus});
    }
    // The argument is either one of the constants for a way of dividing the report or the number
    // of a single station, as in Marzec(3).
    static ZadanieZestawienia Marzec(int zakres = kWszystkieStanowiska)
    {
        ZadanieZestawienia z;
        z.Tytul = QStringLiteral("Zestawienie wykonanych procedur");
        z.Od = QDate(2024, 3, 1);
        z.Do = QDate(2024, 3, 31);
        z.ZakresStanowisk = zakres;
        return z;
    }
    /// The pages of the printed report, each as its non-empty lines with runs of blanks made one.
    QList<QStringList> Strony(const ZadanieZestawienia& z)
    {
        // Without this a PDF left by an earlier call could be read as the result of this one.
        QFile::remove(podglad.plik);
        PrzygotujZestawienieProcedur(::FormCreateWydruk(), z);
        // An empty document is not sent to the preview; the caller sees it as a list without
        // pages.
        if (::FormCreateWydruk().RichViewEdit1.isEmpty())
            return {};
        ::FormCreateWydruk().PodgladWydruku(false, QString(), -1, true, false);
        // -layout keeps the cells of a table row on one text line, and the final "-" sends the
        // text to standard output.
        const QString tekst = QString::fromUtf8(wspolne::UruchomProgram(
            QStringLiteral("pdftotext"), {QStringLiteral("-layout"), podglad.plik, QStringLiteral("-")}));
        QList<QStringList> strony;
        for (const QString& s : tekst.split(QLatin1Char('\f'))) {
            QStringList linie;
            for (const QString& l : s.split(QLatin1Char('\n')))
                if (!l.trimmed().isEmpty())
                    linie << l.simplified();
            // pdftotext ends a page with a form feed, so the split leaves an empty piece after the
            // last one; dropping it keeps the page count right.
            if (!linie.isEmpty())
                strony << linie;
        }
        return strony;
    }
    static QString Tekst(const QList<QStringList>& strony)
    {
        QStringList l;
        for (const QStringList& s : strony)
            l << s;
        return l.join(QLatin1Char('\n'));
    }
};

TEST_F(ZestawienieProcedur, GrupyISumy)
{
    const QList<QStringList> strony = Strony(Marzec());
    ASSERT_EQ(strony.size(), 1);
    const QStringList& l = strony.first();
    const QString t = Tekst(strony);
    EXPECT_TRUE(l.contains(QStringLiteral("Zestawienie wykonanych procedur"))) << t.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Zakres dat: 1 mar 2024 - 31 mar 2024"))) << t.toStdString();
    // EKG before USG; the names differing in case are tables of their own, USG one table with one total.
    const int ekg = int(l.indexOf(QStringLiteral("EKG"))), usg = int(l.indexOf(QStringLiteral("USG"))),
              male = int(l.indexOf(QStringLiteral("usg")));
    // indexOf gives -1 for a line that is not there. With EKG known to be found, the two
    // comparisons below also prove that USG and usg are present.
    ASSERT_GE(ekg, 0) << t.toStdString();
    EXPECT_LT(ekg, usg);
    EXPECT_LT(usg, male);
    EXPECT_EQ(l.at(ekg + 1), QStringLiteral("LP Data PESEL Nazwisko i imię Cena"));
    EXPECT_EQ(l.at(ekg + 2), QStringLiteral("1 07-03-2024 80020254321 Nowak Jan 15,00"));
    EXPECT_EQ(l.at(usg + 2), QStringLiteral("1 05-03-2024 90010112345 Kowalska Anna 30,50"));
    // The address takes a line of its own under the patient's row, which moves the second row to
    // usg + 4. Nowak was stored without an address, so the total follows his row directly.
    EXPECT_EQ(l.at(usg + 3), QStringLiteral("00-950 Warszawa, Długa 5"));
    EXPECT_EQ(l.at(usg + 4), QStringLiteral("2 07-03-2024 80020254321 Nowak Jan 20,70"));
    // 30,50 + 20,70 = 51,20; the 10,00 of the lower-case usg is not added.
    EXPECT_EQ(l.at(usg + 5), QStringLiteral("Razem: 51,20"));
    // Three tables but one total: EKG and usg have a single row each and get none.
    EXPECT_EQ(t.count(QStringLiteral("Razem:")), 1) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("I10"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Usunięta"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Poza okresem"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Stanowisko:"))) << t.toStdString();
}

TEST_F(ZestawienieProcedur, CzesciNaStronach)
{
    struct Przypadek {
        int zakres;
        bool pominPuste;
        std::vector<std::vector<const char*>> strony;  // lines each page holds, page by page
    };
    const Przypadek przypadki[] = {
        {kKazdeStanowisko, false,
         {{"Stanowisko: Gabinet 1", "USG", "usg"}, {"Stanowisko: Gabinet 2"}, {"Stanowisko: Gabinet 3", "EKG", "USG"}}},
        {kKazdeStanowisko, true, {{"Stanowisko: Gabinet 1"}, {"Stanowisko: Gabinet 3"}}},
        // A missing unit and an empty one are one part; the apostrophe of a unit is matched as it is.
        {kKazdaJednostka, false,
         {{"Jednostka kierująca: Brak", "USG", "usg", "1 05-03-2024 90010112345 Kowalska Anna 30,50",
           "1 06-03-2024 80020254321 Nowak Jan 10,00"},
          {"Jednostka kierująca: Poradnia 'A'", "EKG", "USG"}}},
        {kKazdaJednostka, true, {{"Jednostka kierująca: Brak"}, {"Jednostka kierująca: Poradnia 'A'"}}},
    };
    for (const Przypadek& p : przypadki) {
        ZadanieZestawienia z = Marzec(p.zakres);
        z.PominPuste = p.pominPuste;
        const QList<QStringList> strony = Strony(z);
        const QString t = Tekst(strony);
        // Checked before the loop, which indexes the expected pages by the number of the printed
        // page.
        ASSERT_EQ(strony.size(), int(p.strony.size())) << p.zakres << p.pominPuste << t.toStdString();
        for (int s = 0; s < strony.size(); ++s) {
            EXPECT_EQ(strony.at(s).first(), QStringLiteral("Zestawienie wykonanych procedur"));
            for (const char* linia : p.strony.at(size_t(s)))
                EXPECT_TRUE(strony.at(s).contains(QString::fromUtf8(linia))) << s << linia << t.toStdString();
        }
        // Station 2 has no visits, so its name appears once, as the heading of an empty part, and
        // just when the report is divided by station and empty parts are kept.
        EXPECT_EQ(t.count(QStringLiteral("Gabinet 2")), p.zakres == kKazdeStanowisko && !p.pominPuste ? 1 : 0);
    }
}

TEST_F(ZestawienieProcedur, NaglowkiIBezStanowisk)
{
    // Only a start date; a station and an ICD-10 text, in the report's order.
    ZadanieZestawienia z = Marzec(3);
    // With no end date the April visit is no longer too late, but it belongs to station 1 and to
    // Kowalska, so the other conditions still exclude it.
    z.Do = QDate();
    z.Od = QDate(2024, 3, 5);
    // Part of a code is enough: I1 finds the visit with the diagnosis I10.
    z.Icd10 = QStringLiteral("I1");
    z.IdPacjenta = int(S(QStringLiteral("select IDKARTY from kartoteka where NAZWISKO = 'Nowak'")).toInt());
    z.Pacjent = QStringLiteral("Nowak Jan");
    // value(0) gives an empty list when nothing was printed, so the test reports missing lines
    // instead of reading past the end.
    QStringList l = Strony(z).value(0);
    const QString t = l.join('\n');
    const QStringList naglowki = {QStringLiteral("Zakres dat: od 5 mar 2024"), QStringLiteral("Pacjent: Nowak Jan"),
                                  QStringLiteral("ICD-10: I1"), QStringLiteral("Stanowisko: Gabinet 3")};
    // Starting at -1 makes the first comparison fail as well when its heading is missing.
    int poprzedni = -1;
    for (const QString& n : naglowki) {
        const int i = int(l.indexOf(n));
        EXPECT_GT(i, poprzedni) << n.toStdString() << t.toStdString();
        poprzedni = i;
    }
    EXPECT_TRUE(l.contains(QStringLiteral("1 07-03-2024 80020254321 Nowak Jan 20,70"))) << t.toStdString();

    // Without doctors' stations: one part for all stations, nothing per station.
    ListaStanowisk.Wyczysc();
    EXPECT_TRUE(Tekst(Strony(Marzec())).contains(QStringLiteral("Razem: 51,20")));
    EXPECT_TRUE(Strony(Marzec(kKazdeStanowisko)).isEmpty());
    // For an empty document Strony returns before the preview, so the titles are read here as they
    // stand without a printout.
    EXPECT_EQ(::FormCreateWydruk().TytulDokumentu, QStringLiteral("Zestawienie wykonanych procedur"));
    EXPECT_EQ(::FormCreateWydruk().TytulZadaniaWydruku, QStringLiteral("Wydruk z programu Mirovel"));
}

}  // namespace
}  // namespace raporty_test
