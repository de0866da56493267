// The treatment summary: the split of a diagnosis text as a table, then the summary over a small database
// with its edge cases, printed (the document's table) and as CSV lines, and written to a file that Python's
// csv module reads back.
#include "BazaRaportow.h"

#include "common/KopiaTabel.h"
#include "common/LimitCzasu.h"
#include "common/PythonCSV.h"
#include "common/UruchomProgram.h"
#include "data/raport/RaportForm.h"
#include "data/util/RaportWizytItem.h"
#include "print/TFormCreateWydruk.h"
#include "shell/ui/PrzygotowanieBazy.h"
#include "stats/EksportyCSV.h"
#include "stats/ZestawienieCzasuLeczenia.h"

#include <atomic>
#include <functional>

#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>
#include <QtCore/QJsonDocument>
#include <QtGui/QTextCursor>
#include <QtGui/QTextFrame>
#include <QtGui/QTextTable>

#include "common/ZrzutDokumentu.h"

#include <limits>

namespace raporty_test {
namespace {

using namespace mir::statystyki;

TEST(KodyRozpoznania, PodzialJakTabela)
{
    struct Przypadek {
        const char* tekst;
        QStringList kody;
    };
    const Przypadek przypadki[] = {
        {"I10, E11", {"I10", "E11"}},
        {"  I10 ,E11", {"I10", "E11"}},
        {"I10 E11", {"I10", "E11"}},  // a blank that is no comma starts the next entry
        {"I10,,E11", {"I10", "", "E11"}},
        {"I10, , E11", {"I10", "", "E11"}},
        {"I10,", {"I10", ""}},  // a comma at the very end: a final empty entry
        {"\"J 45\", I10", {"J 45", "I10"}},
        {"\"a \"\"b\"\"\",c", {"a \"b\"", "c"}},
        {"I10\r\nE11\t,K21", {"I10", "E11", "K21"}},
        {"", {}},
        {"  \t ", {}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(KodyRozpoznania(QString::fromUtf8(p.tekst)), p.kody) << p.tekst;
}

TEST(LiniaCSVZestawien, KomorkiWCudzyslowachTylkoGdyTrzeba)
{
    struct Przypadek {
        const char* komorka;
        bool tekst;  // a stored text (else a value the program wrote)
        const char* zapis;
    };
    const Przypadek przypadki[] = {
        {"Kowalska", true, "Kowalska"},
        {"", true, ""},
        {"Anna Maria", true, "\"Anna Maria\""},
        {"a;b", true, "\"a;b\""},
        {"Say \"hi\"", true, "\"Say \"\"hi\"\"\""},
        {"dwie\r\nlinie", true, "\"dwie\r\nlinie\""},
        {"tab\tem", true, "\"tab\tem\""},
        {"\x01", true, "\"\x01\""},
        {"=SUMA(A1)", true, "\"'=SUMA(A1)\""},
        {"+48600", true, "\"'+48600\""},
        {"-Jan", true, "\"'-Jan\""},
        {"@x", true, "\"'@x\""},
        {"-", false, "-"},
        {"-2,5", false, "-2,5"},
        {"05-03-2024 10:00", false, "\"05-03-2024 10:00\""},
    };
    for (const Przypadek& p : przypadki) {
        LiniaCSV l;
        const QString k = QString::fromUtf8(p.komorka);
        p.tekst ? l.Tekst(k) : l.Wartosc(k);
        EXPECT_EQ(l.Linia(), QString::fromUtf8(p.zapis)) << p.komorka;
    }
    EXPECT_EQ(LiniaCSV().Wartosc(QStringLiteral("1")).Tekst(QString()).Wartosc(QStringLiteral("x y")).Linia(),
              QStringLiteral("1;;\"x y\""));
    // The forms a long export uses write what Tekst() and Wartosc() write; a line started anew holds none of
    // the last one.
    for (const Przypadek& p : przypadki)
        if (p.tekst)
            EXPECT_EQ(LiniaCSV().Gotowa(LiniaCSV::KomorkaTekstu(QString::fromUtf8(p.komorka))).Linia(), QString::fromUtf8(p.zapis));
    LiniaCSV l;
    l.Tekst(QStringLiteral("a;b")).Liczba(7);
    EXPECT_EQ(l.Nowa().Liczba(0).Liczba(-12).Liczba(std::numeric_limits<qint64>::min()).Wartosc(QLatin1String("x y"))
                  .Wartosc(QLatin1String("05-03-2024")).Linia(),
              QStringLiteral("0;-12;-9223372036854775808;\"x y\";05-03-2024"));
}

/// The rows of a CSV file as Python's csv module reads it (Windows-1250, ";", newline='').
QList<QStringList> CzytajCSV(const QString& plik)
{
    return wspolne::CzytajCSVPythonem(plik, QStringLiteral("cp1250"), QLatin1Char(';'));
}

/// The cells of the first table of a document, row by row.
QList<QStringList> KomorkiTabeli(QTextDocument& d)
{
    return wspolne::KomorkiRaportu(d);
}

class CzasLeczenia : public BazaRaportow {
protected:
    void SetUp() override
    {
        BazaRaportow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Lekarskie({3, 5}, {}, {QStringLiteral("dr Trzeci"), QStringLiteral("dr Piąty")});
        mir::RaportForm notatki;
        mir::DodajPozycjeRaportu(notatki, QStringLiteral("FORM_TYPE"), QStringLiteral("FORM_OPIS"));
        mir::DodajPozycjeRaportu(notatki, QStringLiteral("ROZ"), QStringLiteral("nadciśnienie"));
        mir::DodajPozycjeRaportu(notatki, QStringLiteral("OPIS"), QStringLiteral("Uczulenie\r\nna penicylinę"));
        a = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Kowalska")},
                     {QStringLiteral("IMIE"), QStringLiteral("Anna")},
                     {QStringLiteral("PESEL"), QStringLiteral("90010112345")},
                     {QStringLiteral("TELEFON"), QStringLiteral("600100200")},
                     {QStringLiteral("NOTATKI"), mir::ZamienRaportNaTekst(notatki)}});
        b = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("=Nowak")},
                     {QStringLiteral("IMIE"), QStringLiteral("Jan")},
                     {QStringLiteral("TELEFON"), QStringLiteral("+48 600")},
                     {QStringLiteral("NOTATKI"), QStringLiteral("zwykła notatka")}});
        c = Osoba(QStringLiteral("Zieliński"), QStringLiteral("Piotr"));
        // Two codes in one visit, then one of them again at another station, with three procedures rows.
        Wizyta(a, QStringLiteral("2024-01-10 09:00:00"), 3, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("I10, E11")}});
        const int w = Wizyta(a, QStringLiteral("2024-03-01 10:00:00"), 5, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("I10")}});
        for (int typ : {0, 1000, 2000})
            E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, nazwa_proc, typ_proc) values (?,?,?,?)"),
              {a, w, QStringLiteral("EKG"), typ});
        // 182 days after the last counted visit is counted; 183 is not, nor anything after it.
        Wizyta(b, QStringLiteral("2024-01-01 00:00:00"), 3, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("J45, J46")}});
        Wizyta(b, QStringLiteral("2024-07-01 00:00:00"), 3, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("J45")}});
        Wizyta(b, QStringLiteral("2024-07-02 00:00:00"), 3, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("J46")}});
        Wizyta(b, QStringLiteral("2024-07-09 00:00:00"), 3, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("J46")}});
        // Letter case, an empty code between two commas, a station not in the list, no codes at all.
        Wizyta(c, QStringLiteral("2024-02-01 00:00:00"), 7, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("I10, i10")}});
        Wizyta(c, QStringLiteral("2024-02-02 00:00:00"), 7, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("I10,,E11")}});
        Wizyta(c, QStringLiteral("2024-02-03 00:00:00"), 7, 0);
        // Finished or not, against today: the last visit 213 and 214 days before it.
        Wizyta(c, Dni(-274), 3, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("K21")}});
        Wizyta(c, Dni(-213), 3, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("K21")}});
        Wizyta(c, Dni(-314), 3, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("K22")}});
        Wizyta(c, Dni(-214), 3, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("K22")}});
    }
    static QString Dni(int ile) { return kDzisiaj.addDays(ile).toString(QStringLiteral("yyyy-MM-dd 00:00:00")); }
    static inline const QDate kDzisiaj{2026, 12, 1};

    int a = 0, b = 0, c = 0;
};

TEST_F(CzasLeczenia, WierszeWydrukILinieCSV)
{
    ZadanieZestawienia z;
    z.Tytul = QStringLiteral("Czas leczenia");
    const QString naglowek = QStringLiteral("LP;Stanowisko;Rozpoznanie;PESEL;Pacjent;Opis;Telefon;\"Data Od\";\"Data Do\";"
                                            "\"Liczba Wizyt\";\"Czas Leczenia\";Zakończone");
    const QStringList oczekiwane = {
        // Counted once though joined to three procedures rows; the station of the first visit kept.
        QStringLiteral("1;\"dr Trzeci\";I10;90010112345;\"Kowalska Anna\";\"Uczulenie\r\nna penicylinę\";600100200;"
                       "10-01-2024;01-03-2024;2;1;TAK"),
        QStringLiteral("2;\"dr Trzeci\";E11;90010112345;\"Kowalska Anna\";\"Uczulenie\r\nna penicylinę\";600100200;"
                       "10-01-2024;10-01-2024;1;0;TAK"),
        QStringLiteral("3;\"dr Trzeci\";J45;;\"'=Nowak Jan\";\"zwykła notatka\";\"'+48 600\";01-01-2024;01-07-2024;2;5;TAK"),
        QStringLiteral("4;\"dr Trzeci\";J46;;\"'=Nowak Jan\";\"zwykła notatka\";\"'+48 600\";01-01-2024;01-01-2024;1;0;TAK"),
        QStringLiteral("5;7;I10;;\"Zieliński Piotr\";;;01-02-2024;02-02-2024;2;0;TAK"),
        QStringLiteral("6;7;i10;;\"Zieliński Piotr\";;;01-02-2024;01-02-2024;1;0;TAK"),
        QStringLiteral("7;7;;;\"Zieliński Piotr\";;;02-02-2024;02-02-2024;1;0;TAK"),
        QStringLiteral("8;7;E11;;\"Zieliński Piotr\";;;02-02-2024;02-02-2024;1;0;TAK"),
    };
    ListaLiniiCSV linie;
    ASSERT_TRUE(PrzygotujZestawienieCzasuLeczenia(z, linie, kDzisiaj));
    ASSERT_EQ(linie.Linie.size(), 11) << linie.Linie.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linie.Linie.at(0), naglowek);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(linie.Linie.at(i + 1), oczekiwane.at(i));
    // 214 days: finished, its months from the first visit to the last (100 days); 213: not finished, its
    // months run to today (274 days).
    const auto data = [](int dni) { return kDzisiaj.addDays(dni).toString(QStringLiteral("dd-MM-yyyy")); };
    EXPECT_EQ(linie.Linie.at(9), QStringLiteral("9;\"dr Trzeci\";K22;;\"Zieliński Piotr\";;;") + data(-314) + ';'
                                     + data(-214) + QStringLiteral(";2;3;TAK"));
    EXPECT_EQ(linie.Linie.at(10), QStringLiteral("10;\"dr Trzeci\";K21;;\"Zieliński Piotr\";;;") + data(-274) + ';'
                                      + data(-213) + QStringLiteral(";2;9;NIE"));

    // The printed road: the same rows in the ten columns.
    TFormCreateWydruk forma;
    PrzygotujZestawienieCzasuLeczenia(forma, z, kDzisiaj);
    EXPECT_TRUE(forma.RichViewEdit1.toPlainText().startsWith(QStringLiteral("Czas leczenia")));
    const QList<QStringList> tabela = KomorkiTabeli(forma.RichViewEdit1);
    ASSERT_EQ(tabela.size(), 11);
    EXPECT_EQ(tabela.at(0), (QStringList{"LP", "Lekarz", "ICD 10", "PESEL", "Pacjent", "Pierwsza wizyta", "Ostatnia wizyta",
                                         "Liczba wizyt", "Czas [m-c]", "Lecz. zak."}));
    EXPECT_EQ(tabela.at(1), (QStringList{"1", "dr Trzeci", "I10", "90010112345", "Kowalska Anna", "10-01-2024", "01-03-2024",
                                         "2", "1", "TAK"}));
    EXPECT_EQ(tabela.at(5), (QStringList{"5", "7", "I10", "", "Zieliński Piotr", "01-02-2024", "02-02-2024", "2", "0", "TAK"}));
    EXPECT_EQ(tabela.at(9).mid(7), (QStringList{"2", "3", "TAK"}));
    EXPECT_EQ(tabela.at(10).mid(7), (QStringList{"2", "9", "NIE"}));
}

TEST_F(CzasLeczenia, FiltryIPlik)
{
    struct Przypadek {
        int stanowisko, pacjent;
        const char* icd;
        QStringList kody;
    };
    const Przypadek przypadki[] = {
        // The filter keeps visits whose text contains it; every code of such a visit gets its row.
        {-1, -1, "I1", {"I10", "E11", "I10", "i10", "", "E11"}},
        {-2, b, "", {"J45", "J46"}},
        {5, -1, "", {"I10"}},
        {-1, -1, "I1'", {}},
        {-1, -1, "%", {}},
    };
    for (const Przypadek& p : przypadki) {
        ZadanieZestawienia z;
        z.ZakresStanowisk = p.stanowisko;
        z.IdPacjenta = p.pacjent;
        z.Icd10 = QString::fromUtf8(p.icd);
        QStringList kody;
        ASSERT_TRUE(ZbierzCzasLeczenia(z, [&kody](const RaportWizytLista& pacjenta) {
            for (const RaportWizytItem& w : pacjenta.Wiersze())
                kody << w.klucz;
            return true;
        }));
        EXPECT_EQ(kody, p.kody) << p.icd << " " << p.stanowisko;
    }

    // Written to a file and read back by Python: a notes cell over two lines of the file, the file's own
    // line ends CR LF, no byte-order mark, Windows-1250.
    const QString plik = katalog.filePath(QStringLiteral("czas.csv"));
    QString blad;
    ASSERT_TRUE(ZapiszCSV(plik, [](OdbiorcaLiniiCSV& l) { return PrzygotujZestawienieCzasuLeczenia({}, l, kDzisiaj); },
                          &blad))
        << blad.toStdString();
    const QList<QStringList> wiersze = CzytajCSV(plik);
    ASSERT_EQ(wiersze.size(), 11);
    for (const QStringList& w : wiersze)
        EXPECT_EQ(w.size(), 12);
    EXPECT_EQ(wiersze.at(0).at(11), QStringLiteral("Zakończone"));
    EXPECT_EQ(wiersze.at(1).at(5), QStringLiteral("Uczulenie\r\nna penicylinę"));
    EXPECT_EQ(wiersze.at(3).at(4), QStringLiteral("'=Nowak Jan"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bajty = f.readAll();
    EXPECT_TRUE(bajty.startsWith("LP;Stanowisko;"));
    EXPECT_TRUE(bajty.contains("Zako\xF1" "czone\r\n1;"));
    EXPECT_TRUE(bajty.endsWith(";2;9;NIE\r\n"));
    EXPECT_EQ(QFile::permissions(plik) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST_F(CzasLeczenia, WartosciWiazaneIIndeksPacjentaIDaty)
{
    mir::UtworzIndeksyProgramu(db());
    ZadanieZestawienia z;
    z.ZakresStanowisk = 3;
    z.IdPacjenta = 987654;
    z.Icd10 = QStringLiteral("J4'5");
    Sledzac([&] {
        ZbierzCzasLeczenia(z, [](const RaportWizytLista&) { return true; });
        ListaLiniiCSV l;
        EksportujWizytyDoCSV(z, l);
    });
    for (const QString& s : sledzone)
        for (const char* w : {"987654", "J4", "= 3"})
            EXPECT_FALSE(s.contains(QString::fromLatin1(w))) << s.toStdString();
    // The summary in parts: the first column's NULLs, then its values each statement up to a bound read from
    // that column's index alone, which is the index of patient and date.
    QStringList odczyty;
    for (const QString& s : sledzone)
        if (!s.contains(QStringLiteral(" limit 1 offset ")) && !s.contains(QStringLiteral(") is null and "))
            && s.startsWith(QStringLiteral("select")) && s.contains(QStringLiteral(" join WIZYTY ")))
            odczyty << s;
    ASSERT_EQ(odczyty.size(), 1) << sledzone.join('\n').toStdString();
    EXPECT_TRUE(Plan(odczyty.at(0)).contains(QStringLiteral("COVERING INDEX wizyty_pacjent_data")))
        << odczyty.at(0).toStdString() << "\n" << Plan(odczyty.at(0)).toStdString();
    // The export lists the patient's visits from their index, then reads them by slices of their numbers: no
    // statement reads the visits whole.
    const QRegularExpression wstaw(QStringLiteral("^insert into temp\\.[a-z_]+ "));
    int wstawien = 0;
    for (QString s : sledzone) {
        if (!s.contains(wstaw) || !s.contains(QStringLiteral("WIZYTY")))
            continue;
        ++wstawien;
        s.remove(wstaw);
        const QString plan = Plan(s);
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN TABLE WIZYTY")) || plan.contains(QStringLiteral("SCAN WIZYTY")))
            << s.toStdString() << "\n" << plan.toStdString();
    }
    EXPECT_EQ(wstawien, 2) << sledzone.join('\n').toStdString();
}

TEST_F(CzasLeczenia, NieudaneZapytanieNieZostawiaPliku)
{
    const QString plik = katalog.filePath(QStringLiteral("stary.csv"));
    ASSERT_TRUE(mir::ZapiszPlikCaly(plik, "stary"));
    E(QStringLiteral("alter table wizyty rename to wizyty_stare"));
    QString blad;
    EXPECT_FALSE(ZapiszCSV(plik, [](OdbiorcaLiniiCSV& l) { return PrzygotujZestawienieCzasuLeczenia({}, l, kDzisiaj); },
                           &blad));
    EXPECT_EQ(blad, kNieMoznaUtworzycRaportu);
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("stary"));
    // The printed road reads it as no rows: the header row alone.
    TFormCreateWydruk forma;
    PrzygotujZestawienieCzasuLeczenia(forma, {}, kDzisiaj);
    EXPECT_EQ(KomorkiTabeli(forma.RichViewEdit1).size(), 1);
}

// Another station saves while the summary is read: between two parts of the visits' numbers (each a visit here,
// read on the program's own connection), once the visits up to the last one of the first patient below are
// read. The lines are those the database gives before the change or those it gives after it: no visit counted
// twice (given to a patient read later) or left out (given to one read before), a patient's texts as one read
// gives them.
TEST_F(CzasLeczenia, ZmianaPodczasOdczytu)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(60));
    const int x = Osoba(QStringLiteral("Xiński"), QStringLiteral("Adam"));
    std::vector<int> inni;
    for (int i = 0; i < 3; ++i)
        inni.push_back(Osoba(QStringLiteral("Środkowy"), QString::number(i)));
    const int y = Osoba(QStringLiteral("Ygrek"), QStringLiteral("Ewa"));
    // Visits of x below the read's place in the visits' numbers, y's above it, others between.
    Wizyta(x, QStringLiteral("2024-04-01 09:00:00"), 3, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("I10")}});
    const int ostatniaX =
        Wizyta(x, QStringLiteral("2024-05-01 09:00:00"), 3, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("I10, E11")}});
    for (int p : inni)
        Wizyta(p, QStringLiteral("2024-04-15 09:00:00"), 5, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("K21")}});
    const int pierwszaY =
        Wizyta(y, QStringLiteral("2024-04-10 09:00:00"), 5, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("I10")}});
    Wizyta(y, QStringLiteral("2024-06-10 09:00:00"), 5, 0, {{QStringLiteral("rozpoznanie"), QStringLiteral("J45")}});
    const auto S = [](qint64 n) { return QString::number(n); };
    struct Przypadek {
        const char* opis;
        QString zmiana;
    };
    const Przypadek przypadki[] = {
        // A card merge: the visits already read go to a patient read later, and back.
        {"x's visits given to y", QStringLiteral("update wizyty set IDKARTYWIZYTY = %1 where IDKARTYWIZYTY = %2").arg(S(y), S(x))},
        {"y's visits given to x", QStringLiteral("update wizyty set IDKARTYWIZYTY = %1 where IDKARTYWIZYTY = %2").arg(S(x), S(y))},
        {"a visit read already moved a year on", QStringLiteral("update wizyty set DATAWIZYTY = '2025-05-01 09:00:00' where "
                                                                 "IDWIZYTY = ") + S(ostatniaX)},
        {"a visit not read yet moved back", QStringLiteral("update wizyty set DATAWIZYTY = '2023-01-10 09:00:00' where "
                                                            "IDWIZYTY = ") + S(pierwszaY)},
        {"a diagnosis changed", QStringLiteral("update wizyty set rozpoznanie = 'Z00, I10' where IDWIZYTY = ") + S(pierwszaY)},
        {"a surname corrected", QStringLiteral("update kartoteka set NAZWISKO = 'Xińska' where IDKARTY = ") + S(x)},
        {"a visit added", QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, rozpoznanie) values "
                                         "(%1, '2024-05-20 09:00:00', 3, 'I10')").arg(S(x))},
        {"a visit read already deleted", QStringLiteral("delete from wizyty where IDWIZYTY = ") + S(ostatniaX)},
        {"a visit not read yet deleted", QStringLiteral("delete from wizyty where IDWIZYTY = ") + S(pierwszaY)},
    };
    const auto linie = [] {
        ListaLiniiCSV l;
        EXPECT_TRUE(PrzygotujZestawienieCzasuLeczenia({}, l, kDzisiaj));
        return l.Linie.join(QLatin1Char('\n'));
    };
    const auto wydruk = [] {
        TFormCreateWydruk forma;
        PrzygotujZestawienieCzasuLeczenia(forma, {}, kDzisiaj);
        QStringList w;
        for (const QStringList& r : KomorkiTabeli(forma.RichViewEdit1))
            w << r.join(QLatin1Char('|'));
        return w.join(QLatin1Char('\n'));
    };
    const std::pair<const char*, std::function<QString()>> drogi[] = {{"CSV", linie}, {"printed", wydruk}};
    wspolne::KopiaTabel kopia(db(), {QStringLiteral("wizyty"), QStringLiteral("kartoteka")});
    const qint64 pierwsza = db().Scalar(QStringLiteral("select min(IDWIZYTY) from wizyty")).toLongLong();
    mir::DbConnection inne;
    ASSERT_TRUE(inne.Open(plik, Klucz(), false));
    // A part of each visit's number and of each patient, read on the program's connection: the change comes
    // right after the part of x's last visit.
    UstawCzesciCzasuLeczenia(1, 1);
    CzytelnikCzasuLeczeniaOtwarty = [](int) { return false; };
    struct Zwykle {
        ~Zwykle()
        {
            HakMiedzyCzesciamiCzasuLeczenia = nullptr;
            CzytelnikCzasuLeczeniaOtwarty = nullptr;
            UstawCzesciCzasuLeczenia();
        }
    } zwykle;
    // Read from the visits' rows, then from the program's indexes of them.
    for (const bool indeksy : {false, true}) {
        if (indeksy)
            mir::UtworzIndeksyProgramu(db());
        for (const auto& [droga, czytaj] : drogi) {
            for (const Przypadek& p : przypadki) {
                SCOPED_TRACE(std::string(droga) + (indeksy ? " with the indexes: " : ": ") + p.opis);
                const QString przed = czytaj();
                E(p.zmiana);
                const QString po = czytaj();
                kopia.Przywroc();
                ASSERT_NE(przed, po);
                int wywolan = 0;
                bool zmieniono = false;
                HakMiedzyCzesciamiCzasuLeczenia = [&] {
                    if (++wywolan == ostatniaX - pierwsza + 1) {
                        zmieniono = true;
                        EXPECT_TRUE(inne.Exec(p.zmiana)) << inne.LastError().toStdString();
                    }
                };
                const QString t = czytaj();
                HakMiedzyCzesciamiCzasuLeczenia = nullptr;
                kopia.Przywroc();
                EXPECT_TRUE(zmieniono);
                EXPECT_TRUE(t == przed || t == po) << t.toStdString() << "\nbefore:\n"
                                                   << przed.toStdString() << "\nafter:\n"
                                                   << po.toStdString();
            }
        }
    }
}

// A list of thousands of patients is read beside the program's connection, in parts that two readers take
// turns at: the lines come whole and in order, as read on the program's own connection inside a transaction,
// which also sees a visit not yet committed. A sink that fails stops the reading, and no line follows.
TEST_F(CzasLeczenia, DlugaListaCzytanaObok)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(60));
    E(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
                     "insert into kartoteka (NAZWISKO, IMIE) select 'Pacjent ' || i, 'Imię' from n"));
    E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, rozpoznanie) select IDKARTY, "
                     "'2024-05-0' || (IDKARTY % 9 + 1) || ' 10:00:00', 3, 'A1, B' || (IDKARTY % 7) from kartoteka "
                     "where NAZWISKO like 'Pacjent %'"));
    // Parts far smaller than the tables, so that the readers take turns at both the visits and the patients.
    UstawCzesciCzasuLeczenia(512, 256);
    struct Zwykle {
        ~Zwykle() { UstawCzesciCzasuLeczenia(); }
    } zwykle;
    ListaLiniiCSV obok;
    ASSERT_TRUE(PrzygotujZestawienieCzasuLeczenia({}, obok, kDzisiaj));
    ASSERT_EQ(obok.Linie.size(), 1 + 10 + 10000);
    for (int i = 1; i < obok.Linie.size(); ++i)
        ASSERT_TRUE(obok.Linie.at(i).startsWith(QString::number(i) + QLatin1Char(';'))) << i;

    ASSERT_TRUE(db().Exec(QStringLiteral("BEGIN")));
    ListaLiniiCSV tutaj;
    ASSERT_TRUE(PrzygotujZestawienieCzasuLeczenia({}, tutaj, kDzisiaj));
    EXPECT_EQ(tutaj.Linie, obok.Linie);
    Wizyta(Osoba(QStringLiteral("Żak"), QStringLiteral("Jan")), QStringLiteral("2024-06-01 10:00:00"), 3, 0,
           {{QStringLiteral("rozpoznanie"), QStringLiteral("Z99")}});
    tutaj = ListaLiniiCSV();
    ASSERT_TRUE(PrzygotujZestawienieCzasuLeczenia({}, tutaj, kDzisiaj));
    ASSERT_EQ(tutaj.Linie.size(), obok.Linie.size() + 1);
    EXPECT_TRUE(tutaj.Linie.last().contains(QStringLiteral(";Z99;"))) << tutaj.Linie.last().toStdString();
    ASSERT_TRUE(db().Exec(QStringLiteral("ROLLBACK")));

    // A file moved from under the program is a file replaced: the program's own connection reads nothing from
    // it either, and the summary says it was not made rather than giving a part of it.
    db().ZamknijPolaczenieObok();
    const QString plik = db().FileName(), gdzieIndziej = plik + QStringLiteral(".gdzie_indziej");
    ASSERT_TRUE(QFile::rename(plik, gdzieIndziej));
    tutaj = ListaLiniiCSV();
    const bool przeczytane = PrzygotujZestawienieCzasuLeczenia({}, tutaj, kDzisiaj);
    ASSERT_TRUE(QFile::rename(gdzieIndziej, plik));
    EXPECT_FALSE(przeczytane);
    // Back at its place, the file is read as before.
    tutaj = ListaLiniiCSV();
    ASSERT_TRUE(PrzygotujZestawienieCzasuLeczenia({}, tutaj, kDzisiaj));
    EXPECT_EQ(tutaj.Linie, obok.Linie);

    // Readers whose connections do not open leave their parts to the program's own connection: the lines are
    // the same, whole and in order, with no reader or with one of them reading.
    const struct {
        const char* opis;
        std::function<bool(int)> otwarty;
    } bezCzytelnikow[] = {
        {"no reader opens", [](int) { return false; }},
        {"the first reader does not open", [](int c) { return c != 0; }},
    };
    for (const auto& p : bezCzytelnikow) {
        SCOPED_TRACE(p.opis);
        std::atomic<int> zapytani{0};
        CzytelnikCzasuLeczeniaOtwarty = [&](int c) {
            ++zapytani;
            return p.otwarty(c);
        };
        tutaj = ListaLiniiCSV();
        const bool przeczytane = PrzygotujZestawienieCzasuLeczenia({}, tutaj, kDzisiaj);
        CzytelnikCzasuLeczeniaOtwarty = nullptr;
        EXPECT_GE(zapytani.load(), 2);
        ASSERT_TRUE(przeczytane);
        EXPECT_EQ(tutaj.Linie, obok.Linie);
    }

    struct Przerywajacy : OdbiorcaLiniiCSV {
        int linie = 0;
        bool Dodaj(const QString&) override { return ++linie < 5000; }
    } przerywajacy;
    EXPECT_FALSE(PrzygotujZestawienieCzasuLeczenia({}, przerywajacy, kDzisiaj));
    EXPECT_EQ(przerywajacy.linie, 5000);

    // The printed road takes the same rows.
    TFormCreateWydruk forma;
    PrzygotujZestawienieCzasuLeczenia(forma, {}, kDzisiaj);
    const QList<QStringList> tabela = KomorkiTabeli(forma.RichViewEdit1);
    ASSERT_EQ(tabela.size(), obok.Linie.size());
    EXPECT_EQ(tabela.last().first(), QString::number(10010));
    EXPECT_EQ(tabela.last().at(4), QStringLiteral("Pacjent 5000 Imię"));
}

}  // namespace
}  // namespace raporty_test
