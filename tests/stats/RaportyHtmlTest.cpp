// The three visit reports as the page the dialog writes, read back by Python's html.parser from the
// Windows-1250 bytes of the file.
#include "BazaRaportow.h"

#include "common/UruchomProgram.h"
#include "data/util/Cp1250.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace raporty_test {
namespace {

// The title, every table row as its cells' texts, and the whole text with <BR> as a line break.
const char* const kCzytnik = R"py(
import sys, json
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(s):
        super().__init__(); s.rows=[]; s.row=None; s.cell=None; s.h1=None; s.inh1=False; s.texts=[]
    def handle_starttag(s, t, a):
        if t == 'tr': s.row = []
        elif t == 'td': s.cell = ''
        elif t == 'h1': s.inh1 = True; s.h1 = ''
        elif t == 'br': s.texts.append('\n')
    def handle_endtag(s, t):
        if t == 'td' and s.row is not None: s.row.append(s.cell); s.cell = None
        elif t == 'tr' and s.row is not None: s.rows.append(s.row); s.row = None
        elif t == 'h1': s.inh1 = False
    def handle_data(s, d):
        if s.cell is not None: s.cell += d
        if s.inh1: s.h1 += d
        s.texts.append(d)
p = P()
p.feed(open(sys.argv[1], 'rb').read().decode('cp1250'))
print(json.dumps({'h1': p.h1, 'rows': p.rows, 'text': ''.join(p.texts)}))
)py";

// What a test sees of a written page. A page that could not be read leaves all three fields empty,
// so an empty `wiersze` proves nothing unless the title is checked too.
struct Strona {
    QString tytul;
    QList<QStringList> wiersze;  // the header row first
    QString tekst;
};

// Runs the kCzytnik script on the file and unpacks the JSON it prints. The script decodes the
// bytes as cp1250 and lets the parser resolve entities, so the tests compare text rather than
// markup. Output that is not JSON parses to an empty object and gives an empty Strona instead of
// an error here.
Strona Czytaj(const QString& plik)
{
    const QByteArray json =
        wspolne::UruchomProgram(QString::fromLatin1(wspolne::kPython), {QStringLiteral("-c"), QString::fromLatin1(kCzytnik), plik});
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    Strona s;
    s.tytul = o.value(QStringLiteral("h1")).toString();
    s.tekst = o.value(QStringLiteral("text")).toString();
    // The script collects only TD cells, so the header row has to be written with TD as well to
    // come out as row 0.
    for (const QJsonValue& w : o.value(QStringLiteral("rows")).toArray()) {
        QStringList komorki;
        for (const QJsonValue& k : w.toArray())
            komorki << k.toString();
        s.wiersze << komorki;
    }
    return s;
}

// Used for failure messages only: a row a line, with the cells parted by '|', so that a wrong
// table can be read in the test's output.
QString Pokaz(const QList<QStringList>& wiersze)
{
    QStringList l;
    for (const QStringList& w : wiersze)
        l << w.join(QLatin1Char('|'));
    return l.join(QLatin1Char('\n'));
}

// Seven visits shared by the tests: six at station 1 with costs 10 + 20 + 30 + 0 + none + 40 =
// 100, and one at station 2 with 50. The expected counts and sums below follow from these, so a
// visit added or changed here changes several tests.
class RaportyHtml : public BazaRaportow {
protected:
    void SetUp() override
    {
        BazaRaportow::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function only. Without this
        // check the visits would be added to a fixture that is half set up.
        ASSERT_FALSE(HasFatalFailure());
        const int a = Osoba(QStringLiteral("Kowalska"), QStringLiteral("Anna"), QStringLiteral("ZOZ Północ"));
        // A name that holds markup must show as written.
        const int b = Osoba(QStringLiteral("Nowak"), QStringLiteral("<b>Jan</b>"));
        const auto nazwa = [](const char* n) {
            return std::vector<std::pair<QString, QVariant>>{{QStringLiteral("NazwaWizyty"), QString::fromUtf8(n)}};
        };
        Wizyta(a, QStringLiteral("2023-10-05 00:00:00"), 1, 10, nazwa("Porada"));
        Wizyta(a, QStringLiteral("2024-01-15 00:00:00"), 1, 20, nazwa("Porada"));
        // Stored with a time of day: still a visit of its day.
        Wizyta(b, QStringLiteral("2024-01-15 14:30:00"), 1, 30, nazwa("USG jamy brzusznej"));
        // A cost of 0 and a NULL cost fall on one day: both visits must be counted while the day's
        // sum stays 0,00.
        Wizyta(a, QStringLiteral("2024-03-05 00:00:00"), 1, 0, nazwa("Kontrola"));
        Wizyta(b, QStringLiteral("2024-03-05 00:00:00"), 1, QVariant(), nazwa("Kontrola"));
        Wizyta(b, QStringLiteral("2024-10-02 00:00:00"), 1, 40, nazwa("Porada"));
        // The same day as the visit above but at the other station, so a report that ignored the
        // station would show 2 visits and 90,00 for it.
        Wizyta(a, QStringLiteral("2024-10-02 00:00:00"), 2, 50, nazwa("EKG"));
        okno->UstawRodzajRaportu(1);
        // Station 1 holds unless a test selects another or ticks CheckBoxZbiorcze.
        okno->UstawStanowisko(1);
    }

    // Selects the report, presses the button and reads the page back. The dates must be set
    // beforehand. The checks are EXPECTs, so the page is still read and compared after one of them
    // fails.
    Strona Generuj(QRadioButton* rodzaj)
    {
        rodzaj->setChecked(true);
        okno->BitBtn2Click();
        EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
        // The list must hold exactly this one file, so a test that makes several reports has to
        // clear `otwarte` before each call.
        EXPECT_EQ(otwarte, QStringList{PlikRaportu()});
        return Czytaj(PlikRaportu());
    }
};

TEST_F(RaportyHtml, DzienneSumujeDniStanowiskaIZamykaWierszemRazem)
{
    Daty(QDate(2024, 1, 1), QDate(2024, 12, 31));
    const Strona s = Generuj(okno->RB_Dzienne);
    EXPECT_EQ(s.tytul, QStringLiteral("Dzienne zestawienie wizyt"));
    // The period drops the visit of 2023 and the station drops the one costing 50. 15 January
    // gives 20 + 30 = 50, 5 March 0, 2 October 40: 5 visits and 90 together. The closing row has
    // three cells, not four.
    const QList<QStringList> oczekiwane = {
        {"LP", "Data", "Liczba wizyt", "Suma kosztów"},
        {"1", "15-01-2024", "2", "50,00 "},
        {"2", "05-03-2024", "2", "0,00 "},
        {"3", "02-10-2024", "1", "40,00 "},
        {"Razem: ", "5", "90,00 "},
    };
    EXPECT_EQ(s.wiersze, oczekiwane) << Pokaz(s.wiersze).toStdString();
    EXPECT_TRUE(s.tekst.contains(QStringLiteral("Zakres dat: 01-01-2024  - 31-12-2024\nStanowisko: Gabinet 1")))
        << s.tekst.toStdString();
    EXPECT_TRUE(s.tekst.contains(QStringLiteral("Stopka użytkownika")));
}

TEST_F(RaportyHtml, DzienneBezKosztowNieMaWierszaRazem)
{
    // March holds just the visits with cost 0 and with no cost, so the sum is 0 and the closing
    // row must be left out although there are visits.
    Daty(QDate(2024, 3, 1), QDate(2024, 3, 31));
    const Strona s = Generuj(okno->RB_Dzienne);
    const QList<QStringList> oczekiwane = {{"LP", "Data", "Liczba wizyt", "Suma kosztów"},
                                           {"1", "05-03-2024", "2", "0,00 "}};
    EXPECT_EQ(s.wiersze, oczekiwane) << Pokaz(s.wiersze).toStdString();
}

TEST_F(RaportyHtml, StanowiskoOgraniczaWizyty)
{
    okno->UstawStanowisko(2);
    // Two invalid dates mean no bound on either side, which the page shows as "Brak".
    Daty(QDate(), QDate());
    const Strona s = Generuj(okno->RB_Dzienne);
    const QList<QStringList> oczekiwane = {{"LP", "Data", "Liczba wizyt", "Suma kosztów"},
                                           {"1", "02-10-2024", "1", "50,00 "},
                                           {"Razem: ", "1", "50,00 "}};
    EXPECT_EQ(s.wiersze, oczekiwane) << Pokaz(s.wiersze).toStdString();
    EXPECT_TRUE(s.tekst.contains(QStringLiteral("Zakres dat: Brak\nStanowisko: Gabinet 2"))) << s.tekst.toStdString();
}

TEST_F(RaportyHtml, MiesieczneWKolejnosciKalendarzaZeWszystkichStanowisk)
{
    Daty(QDate(), QDate());
    // With this box ticked the station chosen in SetUp no longer limits the visits, and the page
    // carries no station line.
    okno->CheckBoxZbiorcze->setChecked(true);
    const Strona s = Generuj(okno->RB_Miesieczne);
    EXPECT_EQ(s.tytul, QStringLiteral("Miesięczne zestawienie wizyt"));
    // Sorting by the month's name would put marzec first, and grouping by month alone would merge
    // the two Octobers. October 2024 adds both stations: 40 + 50 = 90.
    const QList<QStringList> oczekiwane = {
        {"LP", "Data", "Liczba wizyt", "Suma kosztów"},
        {"1", "październik-2023", "1", "10,00 "},
        {"2", "styczeń-2024", "2", "50,00 "},
        {"3", "marzec-2024", "2", "0,00 "},
        {"4", "październik-2024", "2", "90,00 "},
        {"Razem: ", "7", "150,00 "},
    };
    EXPECT_EQ(s.wiersze, oczekiwane) << Pokaz(s.wiersze).toStdString();
    EXPECT_TRUE(s.tekst.contains(QStringLiteral("Zakres dat: Brak"))) << s.tekst.toStdString();
    EXPECT_FALSE(s.tekst.contains(QStringLiteral("Stanowisko:"))) << s.tekst.toStdString();
}

// A period without visits still gives a page with its title and dates, but not even a header row.
// The title check also tells this result from a page that failed to parse.
TEST_F(RaportyHtml, MiesieczneBezWizytNieMaTabeli)
{
    Daty(QDate(2025, 1, 1), QDate(2025, 12, 31));
    const Strona s = Generuj(okno->RB_Miesieczne);
    EXPECT_EQ(s.tytul, QStringLiteral("Miesięczne zestawienie wizyt"));
    EXPECT_TRUE(s.wiersze.isEmpty()) << Pokaz(s.wiersze).toStdString();
    EXPECT_TRUE(s.tekst.contains(QStringLiteral("Zakres dat: 01-01-2025  - 31-12-2025")));
}

TEST_F(RaportyHtml, ListaWizytJednegoDniaZNazwiskamiJakoTekst)
{
    // Equal dates cover that one day, the visit stored with a time included.
    Daty(QDate(2024, 1, 15), QDate(2024, 1, 15));
    const Strona s = Generuj(okno->RB_Bezgrupowania);
    EXPECT_EQ(s.tytul, QStringLiteral("Zestawienie wizyt pacjentów"));
    // Had the first name been written unescaped, the parser would have taken <b> for a tag and the
    // cell would read "Nowak Jan". A patient without a ZOZ keeps an empty cell, so the columns
    // stay in place. The closing row has two cells, the label and 20 + 30 = 50.
    const QList<QStringList> oczekiwane = {
        {"LP", "Data", "Nazwisko i imię", "ZOZ", "Nazwa wizyty", "Suma kosztów"},
        {"1", "15-01-2024", "Kowalska Anna", "ZOZ Północ", "Porada", "20,00 "},
        {"2", "15-01-2024", "Nowak <b>Jan</b>", "", "USG jamy brzusznej", "30,00 "},
        {"Razem: ", "50,00 "},
    };
    EXPECT_EQ(s.wiersze, oczekiwane) << Pokaz(s.wiersze).toStdString();
    EXPECT_TRUE(s.tekst.contains(QStringLiteral("Zakres dat: 15-01-2024  - 15-01-2024"))) << s.tekst.toStdString();
}

TEST_F(RaportyHtml, OkresJednostronny)
{
    struct Przypadek {
        QDate od, do_;
        const char* okres;
    };
    for (const Przypadek& p : {Przypadek{QDate(2024, 3, 5), QDate(), "Zakres dat: od 05-03-2024"},
                               Przypadek{QDate(), QDate(2024, 3, 5), "Zakres dat: do 05-03-2024"}}) {
        Daty(p.od, p.do_);
        // Generuj expects a single opened file, and this loop makes two reports.
        otwarte.clear();
        const Strona s = Generuj(okno->RB_Dzienne);
        EXPECT_TRUE(s.tekst.contains(QString::fromUtf8(p.okres))) << s.tekst.toStdString();
        // The lower bound keeps the visits of March and after, the upper those up to March.
        EXPECT_EQ(s.wiersze.value(1).value(1), p.od.isValid() ? QStringLiteral("05-03-2024") : QStringLiteral("05-10-2023"));
    }
}

TEST_F(RaportyHtml, PlikWCp1250ZNaglowkiemWedlugPozycji)
{
    Daty(QDate(), QDate());
    // Each character here tests one conversion: & becomes &amp;, the line break <BR>, and the two
    // spaces before the 1 a single &nbsp;.
    Okno<TFormUstawienia>().MemoNaglowek->setPlainText(QStringLiteral("Gabinet & Syn\nul. Długa  1"));
    struct Przypadek {
        int pozycja;
        const char* poczatek;
    };
    // Position 0 writes the header with no wrapper, 1 centres it, 2 aligns it right, and 3 leaves
    // it out so that the page starts with the rule and the title.
    for (const Przypadek& p : {Przypadek{0, "Gabinet &amp; Syn<BR>ul. D\xc5\x82uga&nbsp;1<HR"},
                               Przypadek{1, "<center>Gabinet &amp; Syn<BR>"},
                               Przypadek{2, "<div align=\"right\">Gabinet &amp; Syn<BR>"},
                               Przypadek{3, "<HR size=\"1\"><H1>Dzienne zestawienie wizyt</H1>Zakres dat: Brak"}}) {
        Ust.PozycjaNaglowek = p.pozycja;
        otwarte.clear();
        okno->RB_Dzienne->setChecked(true);
        okno->BitBtn2Click();
        QFile f(PlikRaportu());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bajty = f.readAll();
        // Sixteen lines of the head, then the page as one line.
        const QList<QByteArray> linie = bajty.split('\n');
        // The checks below index lines up to 16, so a shorter file has to stop the test here.
        ASSERT_GE(linie.size(), 17);
        EXPECT_EQ(linie.at(2).trimmed(), QByteArray("<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=windows-1250\">"));
        EXPECT_EQ(linie.at(15).trimmed(), QByteArray("<BODY >"));
        const QByteArray strona = linie.at(16);
        // The expected text is UTF-8 in the source (\xc5\x82 is "ł") and must be turned into the
        // file's encoding before bytes are compared.
        const QByteArray poczatek = mir::NaCp1250(QString::fromUtf8(p.poczatek));
        EXPECT_TRUE(strona.startsWith(poczatek)) << p.pozycja << ": " << strona.left(120).toStdString();
        // Polish letters as single Windows-1250 bytes: "ł" is 0xB3, "ż" of "użytkownika" 0xBF.
        EXPECT_TRUE(bajty.contains("u\xbfytkownika"));
        // 0xC5 is the first byte of "ł" and "ż" in UTF-8, so finding it would mean that text
        // reached the file unconverted.
        EXPECT_FALSE(bajty.contains("\xc5"));
    }
}

// The page as a browser reads it: the file turned from Windows-1250 by iconv, then parsed by html5lib. The
// footer's text, the scripts the page holds and the visits' names (the list's third column).
const char* const kHtml5lib = R"py(
import sys, json, subprocess, html5lib
tekst = subprocess.run(['iconv', '-f', 'cp1250', '-t', 'utf-8', sys.argv[1]], check=True, capture_output=True).stdout.decode('utf-8')
doc = html5lib.parse(tekst, namespaceHTMLElements=False)
spans = doc.findall('.//span')
wiersze = [[''.join(td.itertext()) for td in tr.findall('td')] for tr in doc.iter('tr')]
print(json.dumps({'stopka': ''.join(spans[-1].itertext()) if spans else None,
                  'skrypty': len(doc.findall('.//script')),
                  'nazwiska': [w[2] for w in wiersze if len(w) > 2]}))
)py";

TEST_F(RaportyHtml, StopkaJakoTekstIZnakiSpozaStronyKodowej)
{
    // The surname has no letters in Windows-1250 while the first name fits it entirely, so one
    // cell needs both ways of writing.
    const int c = Osoba(QStringLiteral("Иванов"), QStringLiteral("Zażółć"));
    Wizyta(c, QStringLiteral("2024-01-15 09:00:00"), 1, 15, {{QStringLiteral("NazwaWizyty"), QStringLiteral("Porada")}});
    Okno<TFormUstawienia>().MemoStopkaUser->setPlainText(QStringLiteral("<script>alert(1)</script> & Syn"));
    Daty(QDate(2024, 1, 15), QDate(2024, 1, 15));
    Generuj(okno->RB_Bezgrupowania);
    QFile f(PlikRaportu());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bajty = f.readAll();
    // Polish letters as Windows-1250 bytes, the Cyrillic ones as references ("И" is U+0418).
    EXPECT_TRUE(bajty.contains(mir::NaCp1250(QStringLiteral("Zażółć")))) << bajty.toStdString();
    EXPECT_TRUE(bajty.contains("&#1048;&#1074;")) << bajty.toStdString();
    // A question mark is the usual substitute for a character the code page lacks. Nothing else on
    // this page may contain one, or the check would fail for the wrong reason.
    EXPECT_FALSE(bajty.contains('?')) << bajty.toStdString();

    const QJsonObject o = QJsonDocument::fromJson(wspolne::UruchomProgram(
                                                      QString::fromLatin1(wspolne::kPython),
                                                      {QStringLiteral("-c"), QString::fromLatin1(kHtml5lib), PlikRaportu()}))
                              .object();
    EXPECT_EQ(o.value(QStringLiteral("stopka")).toString(), QStringLiteral("<script>alert(1)</script> & Syn"));
    // The default of -1 keeps a failed script run, which gives no such key, from passing as zero
    // scripts.
    EXPECT_EQ(o.value(QStringLiteral("skrypty")).toInt(-1), 0);
    // The array also holds the header's third cell, hence contains() and not an exact comparison.
    // The closing row has two cells and is skipped by the script.
    EXPECT_TRUE(o.value(QStringLiteral("nazwiska")).toArray().contains(QStringLiteral("Иванов Zażółć")))
        << QJsonDocument(o).toJson().toStdString();
}

TEST_F(RaportyHtml, PonadTysiacWizytTylkoPoZgodzie)
{
    const int pacjent = Osoba(QStringLiteral("Liczna"), QStringLiteral("Ewa"));
    // The recursion starts at 1 and adds rows while i < 997, which gives 997 visits in one
    // statement.
    E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, KOSZT) "
                     "with recursive n(i) as (select 1 union all select i+1 from n where i < 997) "
                     "select ?, '2022-06-01 00:00:00', 1, 1 from n"),
      {pacjent});
    Daty(QDate(2022, 1, 1), QDate(2024, 1, 15));  // 997 + 3 visits: exactly 1000
    struct Przypadek {
        int wizytDoDodania;
        bool odpowiedz;
        bool pytanie, plik;
    };
    // The cases share the database and depend on their order: 1000 visits raise no question, one
    // more makes 1001 and the answer is no, then the same 1001 are accepted.
    for (const Przypadek& p : {Przypadek{0, false, false, true}, Przypadek{1, false, true, false},
                               Przypadek{0, true, true, true}}) {
        for (int i = 0; i < p.wizytDoDodania; ++i)
            Wizyta(pacjent, QStringLiteral("2022-06-02 00:00:00"), 1, 1);
        // The file of the previous case would otherwise make the check for existence pass or fail
        // regardless of this one.
        QFile::remove(PlikRaportu());
        komunikaty.pytania.clear();
        komunikaty.odpowiedz = p.odpowiedz;
        otwarte.clear();
        okno->RB_Bezgrupowania->setChecked(true);
        okno->BitBtn2Click();
        if (p.pytanie)
            EXPECT_EQ(komunikaty.pytania, QStringList{QStringLiteral("Uwaga|Raport będzie zawierał [1001] pozycji!\nCzy kontynuować?")});
        else
            EXPECT_TRUE(komunikaty.pytania.isEmpty()) << komunikaty.pytania.join('\n').toStdString();
        EXPECT_EQ(QFile::exists(PlikRaportu()), p.plik);
        EXPECT_EQ(otwarte.size(), p.plik ? 1 : 0);
        EXPECT_TRUE(komunikaty.pokazane.isEmpty());
        if (p.plik && p.pytanie) {
            const Strona s = Czytaj(PlikRaportu());
            // The header, 1001 visits and the closing row.
            EXPECT_EQ(s.wiersze.size(), 1 + 1001 + 1);
        }
    }
}

TEST_F(RaportyHtml, BladZapytaniaNieZmieniaPliku)
{
    // Stands for a report made earlier. It must outlive a failed one, so the report may not open
    // its file for writing before its query has succeeded.
    QFile stary(PlikRaportu());
    ASSERT_TRUE(stary.open(QIODevice::WriteOnly));
    stary.write("stary raport");
    stary.close();
    // With the patients' table gone under its old name, each of the three reports is expected to
    // fail, the daily and monthly ones included.
    E(QStringLiteral("alter table kartoteka rename to kartoteka_inna"));
    for (QRadioButton* r : {okno->RB_Bezgrupowania, okno->RB_Dzienne, okno->RB_Miesieczne}) {
        // Cleared for each report, so that the comparison proves exactly one message per click.
        komunikaty.pokazane.clear();
        r->setChecked(true);
        okno->BitBtn2Click();
        EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie można utworzyć raportu!")}) << r->text().toStdString();
    }
    ASSERT_TRUE(stary.open(QIODevice::ReadOnly));
    EXPECT_EQ(stary.readAll(), QByteArray("stary raport"));
    EXPECT_TRUE(otwarte.isEmpty());
}

TEST_F(RaportyHtml, NiezapisanyPlikZglaszaISieNieOtwiera)
{
    // The folder does not exist, so the queries succeed and it is the opening of the file that
    // fails.
    mir::Foldery().FolderDanych = katalog.path() + QStringLiteral("/brak/folderu/");
    okno->RB_Dzienne->setChecked(true);
    okno->BitBtn2Click();
    // An ASSERT, because first() below needs a list that is not empty.
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane.first().contains(QStringLiteral("raport.html"))) << komunikaty.pokazane.first().toStdString();
    EXPECT_TRUE(otwarte.isEmpty());
}

}  // namespace
}  // namespace raporty_test
