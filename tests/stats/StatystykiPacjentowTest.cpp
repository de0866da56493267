// The office window's patient statistics: the yearly consultations by age band and sex, the patients
// without a recent visit and the repeated PESEL numbers, over a real database and read back from the PDF
// with pdftotext.
#include "BazaRaportow.h"

#include "stats/RejestracjaStatystyk.h"
#include "shell/ui/PrzygotowanieBazy.h"
#include "stats/StatystykiPacjentow.h"
#include "data/db/OdczytCzesciami.h"
#include "stats/ZestawieniaKit.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QTextCursor>
#include <QtGui/QTextFrame>
#include <QtGui/QTextTable>

#include <atomic>
#include <functional>

#include "common/KopiaTabel.h"
#include "common/ZrzutDokumentu.h"

namespace raporty_test {
namespace {

using namespace mir::statystyki;

/// A valid PESEL of the birth date; `plec` the tenth digit (even female, odd male).
QString Pesel(const QDate& d, int plec, int seria = 123)
{
    const int miesiac = d.month() + (d.year() >= 2000 ? 20 : 0);
    QString p = QStringLiteral("%1%2%3%4%5")
                    .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                    .arg(miesiac, 2, 10, QLatin1Char('0'))
                    .arg(d.day(), 2, 10, QLatin1Char('0'))
                    .arg(seria, 3, 10, QLatin1Char('0'))
                    .arg(plec);
    const int wagi[] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        suma += wagi[i] * p.at(i).digitValue();
    return p + QString::number((10 - suma % 10) % 10);
}

TEST(PoradyZaRok, PrzedzialyWiekuIPlec)
{
    const QDate wizyta(2025, 6, 15);
    struct Przypadek {
        const char* opis;
        QString urodzenia, plec, pesel;
        int dzieci, dorosli, seniorzy, bezDaty, kobiety, mezczyzni, bezPlci;
    };
    const Przypadek przypadki[] = {
        {"dokładnie 18 lat", "15-06-2007", "K", "", 0, 1, 0, 0, 1, 0, 0},
        {"dzień przed 18", "16-06-2007", "M", "", 1, 0, 0, 0, 0, 1, 0},
        {"dokładnie 65 lat", "15-06-1960", "M", "", 0, 0, 1, 0, 0, 1, 0},
        {"dzień przed 65", "16-06-1960", "K", "", 0, 1, 0, 0, 1, 0, 0},
        {"dzień numer 2 bez PESEL", "01-01-1900", "K", "123", 0, 0, 0, 1, 1, 0, 0},
        {"dzień numer 2 z ważnym PESEL", "01-01-1900", "", Pesel(QDate(2007, 6, 15), 2), 0, 1, 0, 0, 1, 0, 0},
        {"PESEL wygrywa z płcią i datą", "01-01-1950", "K", Pesel(QDate(2010, 1, 1), 1), 1, 0, 0, 0, 0, 1, 0},
        {"małe k", " 01-01-1980 ", "k", "", 0, 1, 0, 0, 0, 0, 1},
        {"bez niczego", "", " ", "", 0, 0, 0, 1, 0, 0, 1},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        PoradyZaRok l;
        DodajPorade(l, wizyta, p.urodzenia, p.plec, p.pesel);
        EXPECT_EQ(l.Ogolem, 1);
        EXPECT_EQ(l.Dzieci, p.dzieci);
        EXPECT_EQ(l.Dorosli, p.dorosli);
        EXPECT_EQ(l.Seniorzy, p.seniorzy);
        EXPECT_EQ(l.BezDatyUrodzenia, p.bezDaty);
        EXPECT_EQ(l.Kobiety, p.kobiety);
        EXPECT_EQ(l.Mezczyzni, p.mezczyzni);
        EXPECT_EQ(l.BezPlci, p.bezPlci);
    }
}

class StatystykiPacjentow : public BazaRaportow {
protected:
    void SetUp() override
    {
        BazaRaportow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ::FormCreateWydruk().ZrodloNaglowka = [] { return QStringLiteral("Gabinet lekarski"); };
        ZarejestrujStatystyki();
    }
    void TearDown() override
    {
        WyrejestrujStatystyki();
        BazaRaportow::TearDown();
    }
    QStringList Pdf(const QString& nazwa)
    {
        DrukujDoPdf(nazwa);
        ::FormCreateWydruk().PodgladWydruku(false, QString(), -1, true, false);
        return wspolne::LiniePdf(katalog.filePath(nazwa));
    }
};

TEST_F(StatystykiPacjentow, PoradyZaRokPoliczoneRazPoKazdejWizycie)
{
    const int kobieta = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("A")},
                                 {QStringLiteral("PESEL"), Pesel(QDate(1950, 3, 3), 4)}});
    const int dziecko = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("B")},
                                 {QStringLiteral("dataurodzenia"), QStringLiteral("01-01-2015")},
                                 {QStringLiteral("plec"), QStringLiteral("M")}});
    const int nikt = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("C")},
                              {QStringLiteral("plec"), QStringLiteral("k")}});
    Wizyta(kobieta, QStringLiteral("2025-01-01 00:00:00"), 1, 10);
    Wizyta(kobieta, QStringLiteral("2025-12-31 23:30:00"), 2, 10);
    Wizyta(dziecko, QStringLiteral("2025-05-05 10:00:00"), 1, 10);
    Wizyta(nikt, QStringLiteral("2025-05-05 10:00:00"), 1, 10);
    Wizyta(dziecko, QStringLiteral("2025-06-01 00:00:00"), 1, 10, {{QStringLiteral("ZMStatus"), 3}});
    Wizyta(dziecko, QStringLiteral("2025-06-02 00:00:00"), 1, 10, {{QStringLiteral("ZMStatus"), 10}});
    Wizyta(kobieta, QStringLiteral("2026-01-01 00:00:00"), 1, 10);
    Wizyta(kobieta, QStringLiteral("2024-12-31 23:59:59"), 1, 10);

    ::FormCreateWydruk().PrzygotujZestawieniePoradZaRok(2025, QStringLiteral("Porady udzielone w roku 2025 r."), -1);
    QStringList l = Pdf(QStringLiteral("porady.pdf"));
    const QStringList oczekiwane = {
        "Porady udzielone w roku 2025 r.", "Stanowisko: Stanowisko usunięte", "Liczba porad ogółem: 4",
        "Liczba porad dzieciom i młodzieży w wieku do lat 18: 1", "Liczba porad osobom w wieku 65 lat i więcej: 2",
        "Liczba porad osobom w wieku 18-65: 0", "Liczba porad kobietom: 2", "Liczba porad mężczyznom: 1",
        "Liczba porad osobom bez daty urodzenia : 1", "Liczba porad osobom bez określonej płci: 1"};
    for (const QString& o : oczekiwane)
        EXPECT_TRUE(l.contains(o)) << o.toStdString() << "\n" << l.join('\n').toStdString();

    ::FormCreateWydruk().PrzygotujZestawieniePoradZaRok(2025, QStringLiteral("Porady"), 1);
    l = Pdf(QStringLiteral("porady1.pdf"));
    EXPECT_TRUE(l.contains(QStringLiteral("Stanowisko: Gabinet 1"))) << l.join('\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Liczba porad ogółem: 3"))) << l.join('\n').toStdString();
}

TEST_F(StatystykiPacjentow, PacjenciBezWizytOdGranicy)
{
    const int a = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Adamska")},
                           {QStringLiteral("IMIE"), QStringLiteral("Ewa")},
                           {QStringLiteral("KODPOCZTOWY"), QStringLiteral("00-950")},
                           {QStringLiteral("ADRES"), QStringLiteral("Łódź")},
                           {QStringLiteral("ULICA"), QStringLiteral("Długa")},
                           {QStringLiteral("ULICANUMER"), QStringLiteral("5")},
                           {QStringLiteral("TELEFON"), QStringLiteral("600100200")},
                           {QStringLiteral("EMAIL"), QStringLiteral("ewa@example.org")}});
    const int b = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Bielski")},
                           {QStringLiteral("IMIE"), QStringLiteral("Jan")},
                           {QStringLiteral("ULICA"), QStringLiteral("Leśna")}});
    const int c = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Cichy")}, {QStringLiteral("IMIE"), QStringLiteral("Olek")}});
    const QDate dzis(2024, 2, 29);  // a year back is 28 February 2023
    Wizyta(a, QStringLiteral("2023-02-27 12:00:00"), 1, 10, {{QStringLiteral("NazwaWizyty"), QStringLiteral("Porada")}});
    Wizyta(a, QStringLiteral("2023-01-10 12:00:00"), 1, 10, {{QStringLiteral("NazwaWizyty"), QStringLiteral("Porada")}});
    Wizyta(a, QStringLiteral("2024-01-10 12:00:00"), 1, 10, {{QStringLiteral("NazwaWizyty"), QStringLiteral("Kontrola")}});
    Wizyta(b, QStringLiteral("2023-02-28 00:00:00"), 1, 10, {{QStringLiteral("NazwaWizyty"), QStringLiteral("Porada")}});
    Wizyta(c, QStringLiteral("2020-05-05 00:00:00"), 1, 10, {{QStringLiteral("NazwaWizyty"), QStringLiteral("Szczepienie")}});

    TFormCreateWydruk& f = ::FormCreateWydruk();
    PrzygotujPacjentowBezWizyt(f, QStringLiteral("Lista pacjentów, którzy mieli wizytę ponad rok temu"), -1, 1, dzis);
    const QStringList l = Pdf(QStringLiteral("bez_wizyt.pdf"));
    const QString s = l.join('\n');
    EXPECT_TRUE(l.contains(QStringLiteral("Lista pacjentów, którzy mieli wizytę ponad rok temu"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("1 Adamska Ewa Porada 27-02-2023 00-950 Łódź 600100200"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Długa 5 ewa@example.org"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("2 Cichy Olek Szczepienie 05-05-2020"))) << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("Kontrola")));  // recent
    EXPECT_FALSE(s.contains(QStringLiteral("Bielski")));   // exactly on the cut-off

    // A day later Bielski is in: his address cell starts with an empty line, the street under it.
    PrzygotujPacjentowBezWizyt(f, QStringLiteral("Lista"), -1, 1, QDate(2024, 3, 1));
    const QString s2 = Pdf(QStringLiteral("bez_wizyt2.pdf")).join('\n');
    EXPECT_TRUE(s2.contains(QStringLiteral("Bielski Jan Porada 28-02-2023"))) << s2.toStdString();
    EXPECT_TRUE(s2.contains(QStringLiteral("\nLeśna"))) << s2.toStdString();

    // Through the document form's member, as the office window calls it.
    f.PrzygotujPacjentowBezWizyt(QStringLiteral("Dwa lata"), -1, 2);
    EXPECT_TRUE(Pdf(QStringLiteral("bez_wizyt3.pdf")).join('\n').contains(QStringLiteral("Cichy Olek Szczepienie")));
}

// One row per patient and visit name, the name's letter case ignored (shown as at the latest visit), patients
// of one name apart, a visit without a name a row of its own, a visit of a patient no longer on file none;
// the visits read from the index of patient and name, the patients from the index of their names, nothing
// sorted.
TEST_F(StatystykiPacjentow, PacjenciBezWizytWierszNaPacjentaINazwe)
{
    mir::UtworzIndeksyProgramu(db());
    const QString nazwa = QStringLiteral("NazwaWizyty");
    const int nowak = Osoba(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    const int drugiNowak = Osoba(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    const int adamska = Osoba(QStringLiteral("Adamska"), QStringLiteral("Ewa"));
    Wizyta(nowak, QStringLiteral("2020-01-01 10:00:00"), 1, 10, {{nazwa, QStringLiteral("USG")}});
    Wizyta(nowak, QStringLiteral("2021-03-01 10:00:00"), 1, 10, {{nazwa, QStringLiteral("usg")}});
    Wizyta(nowak, QStringLiteral("2022-01-01 10:00:00"), 1, 10, {{nazwa, QStringLiteral("EKG")}});
    Wizyta(nowak, QStringLiteral("2024-01-01 10:00:00"), 1, 10, {{nazwa, QStringLiteral("ekg")}});
    Wizyta(nowak, QStringLiteral("2019-05-05 10:00:00"), 1, 10);
    Wizyta(nowak, QStringLiteral("2018-02-02 10:00:00"), 2, 10, {{nazwa, QStringLiteral("Porada")}});
    Wizyta(drugiNowak, QStringLiteral("2019-01-01 10:00:00"), 1, 10, {{nazwa, QStringLiteral("Porada")}});
    Wizyta(987654, QStringLiteral("2018-01-01 10:00:00"), 1, 10, {{nazwa, QStringLiteral("Porada")}});
    Wizyta(adamska, QStringLiteral("2020-07-07 10:00:00"), 1, 10, {{nazwa, QStringLiteral("Kontrola")}});

    // The name, service and date cells of the document's table, a row a line.
    const auto wiersze = [] {
        QStringList w;
        const QList<QStringList> komorki = wspolne::KomorkiRaportu(::FormCreateWydruk().RichViewEdit1);
        for (int r = 1; r < komorki.size(); ++r)
            w << komorki[r].mid(0, 4).join(QLatin1Char(';'));
        return w;
    };
    struct Przypadek {
        int stanowisko;
        QStringList oczekiwane;
    };
    const Przypadek przypadki[] = {
        {-1,
         {"1;Adamska Ewa;Kontrola;07-07-2020", "2;Nowak Jan;;05-05-2019", "3;Nowak Jan;Porada;02-02-2018",
          "4;Nowak Jan;usg;01-03-2021", "5;Nowak Jan;Porada;01-01-2019"}},
        // Only that station's visits count: the other station's recent "ekg" no longer hides "EKG".
        {2, {"1;Nowak Jan;Porada;02-02-2018"}},
        {1,
         {"1;Adamska Ewa;Kontrola;07-07-2020", "2;Nowak Jan;;05-05-2019", "3;Nowak Jan;usg;01-03-2021",
          "4;Nowak Jan;Porada;01-01-2019"}},
    };
    for (const Przypadek& p : przypadki) {
        Sledzac([&] { PrzygotujPacjentowBezWizyt(::FormCreateWydruk(), QStringLiteral("Lista"), p.stanowisko, 1, QDate(2024, 6, 1)); });
        EXPECT_EQ(wiersze(), p.oczekiwane) << p.stanowisko;
        // Read in parts: the patients a row at a time cross every part's edge, with the same rows.
        const int bylo = mir::OdczytCzesciami::UstawWierszeCzesci(1);
        PrzygotujPacjentowBezWizyt(::FormCreateWydruk(), QStringLiteral("Lista"), p.stanowisko, 1, QDate(2024, 6, 1));
        mir::OdczytCzesciami::UstawWierszeCzesci(bylo);
        EXPECT_EQ(wiersze(), p.oczekiwane) << p.stanowisko << " in parts";
        // The visits, then the patients, each once: by ranges of their numbers into the reading connection's
        // table (the visits from the index of their numbers alone, the station and the date bound, not written
        // in), then taken from there straight from that table's index: the last visits, and the patients in the
        // order of their names (those without a name, then the others up to a bound read from that index alone).
        // Each statement's plan is taken with the table made as it was at that point.
        int plastryWizyt = 0, plastryOsob = 0, odczytow = 0;
        for (const QString& s : sledzone) {
            if (s.startsWith(QStringLiteral("create temp table grupy_raportu"))) {
                db().Exec(QStringLiteral("drop table if exists temp.grupy_raportu"));
                ASSERT_TRUE(db().Exec(s)) << s.toStdString();
                continue;
            }
            if (s.startsWith(QStringLiteral("create index temp.porzadek_listy"))) {
                ASSERT_TRUE(db().Exec(s)) << s.toStdString();
                continue;
            }
            const QString plan = s.contains(QStringLiteral("grupy_raportu")) && !s.contains(QStringLiteral(" limit 1 offset "))
                                     ? Plan(s)
                                     : QString();
            if (plan.isEmpty())
                continue;
            if (s.startsWith(QStringLiteral("insert into temp.grupy_raportu"))) {
                const bool wizyty = s.contains(QStringLiteral("from WIZYTY"));
                ++(wizyty ? plastryWizyt : plastryOsob);
                for (const char* w : {"2023", "= 1", "= 2"})
                    EXPECT_FALSE(s.contains(QString::fromLatin1(w))) << s.toStdString();
                EXPECT_TRUE(plan.contains(wizyty ? QStringLiteral("USING COVERING INDEX wizyty_numery (IDWIZYTY>")
                                                 : QStringLiteral("USING INTEGER PRIMARY KEY")))
                    << s.toStdString() << '\n' << plan.toStdString();
            } else {
                ++odczytow;
                EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
                EXPECT_TRUE(plan.contains(QStringLiteral("INDEX porzadek_listy"))) << plan.toStdString();
            }
        }
        EXPECT_GE(plastryWizyt, 1) << sledzone.join('\n').toStdString();
        EXPECT_GE(plastryOsob, 1) << sledzone.join('\n').toStdString();
        EXPECT_EQ(odczytow, 3) << sledzone.join('\n').toStdString();
        db().Exec(QStringLiteral("drop table temp.grupy_raportu"));
    }
}

// The visits are read beside the list on a second connection, which does not see what this one has not yet
// committed: inside a transaction they are read here, and a patient added in it has their visits and address.
TEST_F(StatystykiPacjentow, PacjenciBezWizytWTrakcieTransakcji)
{
    const int dawny = Osoba(QStringLiteral("Adamska"), QStringLiteral("Ewa"));
    Wizyta(dawny, QStringLiteral("2020-01-01 10:00:00"), 1, 10, {{QStringLiteral("NazwaWizyty"), QStringLiteral("USG")}});
    ASSERT_TRUE(db().Exec(QStringLiteral("BEGIN")));
    const int nowy = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")},
                              {QStringLiteral("IMIE"), QStringLiteral("Jan")},
                              {QStringLiteral("ADRES"), QStringLiteral("Kraków")},
                              {QStringLiteral("TELEFON"), QStringLiteral("600700800")}});
    Wizyta(nowy, QStringLiteral("2021-01-01 10:00:00"), 1, 10, {{QStringLiteral("NazwaWizyty"), QStringLiteral("EKG")}});
    ASSERT_TRUE(db().InTransaction());
    PrzygotujPacjentowBezWizyt(::FormCreateWydruk(), QStringLiteral("Lista"), -1, 1, QDate(2024, 6, 1));
    ASSERT_TRUE(db().Exec(QStringLiteral("COMMIT")));
    QStringList wiersze;
    const QList<QStringList> komorki = wspolne::KomorkiRaportu(::FormCreateWydruk().RichViewEdit1);
    for (int r = 1; r < komorki.size(); ++r)
        wiersze << komorki[r].join(QLatin1Char(';'));
    ASSERT_EQ(wiersze.size(), 2) << wiersze.join('\n').toStdString();
    EXPECT_TRUE(wiersze[0].startsWith(QStringLiteral("1;Adamska Ewa;USG;01-01-2020"))) << wiersze[0].toStdString();
    EXPECT_EQ(wiersze[1], QStringLiteral("2;Nowak Jan;EKG;01-01-2021;Kraków;600700800"));
}

// Another station corrects a patient (or gives a visit to another) while the list of last visits reads the visits
// and then the patients in the order of their names: between two slices of their numbers, or between two parts of
// that order. The list is the one made before the change or the one made after it (a row whose patient did not
// move may be either): never a patient twice or left out. The patients are as imports leave them too: no
// surname, blanks after it, lower case.
TEST_F(StatystykiPacjentow, PacjenciBezWizytZmianaPacjentaPodczasListy)
{
    const char* osoby[][2] = {{"Adamska", "Ewa"}, {"bielski", "jan"}, {"Cichy  ", "Olek"}, {nullptr, "Ola"},
                              {"Nowak", "Anna"},  {"Nowak", "Jan"},   {"Zieliński", "Piotr"}, {"Żak", "Olga"}};
    for (const auto& o : osoby) {
        std::vector<std::pair<QString, QVariant>> k{{QStringLiteral("IMIE"), QString::fromUtf8(o[1])},
                                                    {QStringLiteral("ADRES"), QStringLiteral("Łódź")}};
        if (o[0])
            k.emplace_back(QStringLiteral("NAZWISKO"), QString::fromUtf8(o[0]));
        Wizyta(Pacjent(k), QStringLiteral("2020-01-01 10:00:00"), 1, 10, {{QStringLiteral("NazwaWizyty"), QStringLiteral("Porada")}});
    }
    struct Przypadek {
        const char* opis;
        const char* zmiana;
        int przy;  // the part before which it is made
    };
    const Przypadek przypadki[] = {
        {"a surname corrected: the patient moves before the read's place",
         "update kartoteka set NAZWISKO = 'Aaa' where NAZWISKO = 'Żak'", 3},
        {"a surname corrected: the patient moves past the read's place",
         "update kartoteka set NAZWISKO = 'Zzz' where NAZWISKO = 'Adamska'", 3},
        {"a lower-case surname of an import corrected", "update kartoteka set NAZWISKO = 'Wielski' where NAZWISKO = 'bielski'", 4},
        {"a surname given where an import left none", "update kartoteka set NAZWISKO = 'Zzz' where NAZWISKO is null", 3},
        {"a first name changed", "update kartoteka set IMIE = 'Aaron' where NAZWISKO = 'Nowak' and IMIE = 'Jan'", 4},
        {"a patient deleted", "delete from kartoteka where NAZWISKO = 'Nowak' and IMIE = 'Anna'", 3},
        {"a visit given to another patient (cards merged)",
         "update wizyty set IDKARTYWIZYTY = (select IDKARTY from kartoteka where NAZWISKO = 'Żak') "
         "where IDKARTYWIZYTY = (select IDKARTY from kartoteka where NAZWISKO = 'Adamska')", 3},
    };
    const auto lista = [] {
        PrzygotujPacjentowBezWizyt(::FormCreateWydruk(), QStringLiteral("Lista"), -1, 1, QDate(2024, 6, 1));
        QStringList w;
        const QList<QStringList> komorki = wspolne::KomorkiRaportu(::FormCreateWydruk().RichViewEdit1);
        for (int r = 1; r < komorki.size(); ++r)
            w << komorki[r].join(QLatin1Char(';'));
        return w;
    };
    wspolne::KopiaTabel kopia(db(), {QStringLiteral("wizyty"), QStringLiteral("kartoteka")});
    mir::DbConnection inne;
    ASSERT_TRUE(inne.Open(plik, Klucz(), false));
    for (const Przypadek& p : przypadki) {
        const QStringList przed = lista();
        E(QString::fromUtf8(p.zmiana));
        const QStringList po = lista();
        kopia.Przywroc();
        ASSERT_NE(przed, po) << p.opis;
        for (const bool wPlastrach : {true, false}) {
            SCOPED_TRACE(std::string(p.opis) + (wPlastrach ? ", between slices" : ", between parts"));
            std::atomic<int> wywolan{0}, zmian{0};
            const std::function<void()> zmiana = [&] {
                if (++wywolan == (wPlastrach ? 1 : p.przy) && zmian++ == 0) {
                    EXPECT_TRUE(inne.Exec(QString::fromUtf8(p.zmiana))) << inne.LastError().toStdString();
                }
            };
            // A row a slice and a part: the change comes inside the read.
            const int bylo = UstawWierszePlastra(1);
            const int byloCzesci = mir::OdczytCzesciami::UstawWierszeCzesci(1);
            (wPlastrach ? UstawHakMiedzyPlastrami(zmiana) : mir::OdczytCzesciami::UstawHakMiedzyCzesciami(zmiana));
            const QStringList l = lista();
            UstawHakMiedzyPlastrami({});
            mir::OdczytCzesciami::UstawHakMiedzyCzesciami({});
            mir::OdczytCzesciami::UstawWierszeCzesci(byloCzesci);
            UstawWierszePlastra(bylo);
            kopia.Przywroc();
            EXPECT_EQ(zmian, 1);
            bool zgodne = l == przed || l == po;
            if (!zgodne && l.size() == przed.size() && l.size() == po.size()) {
                zgodne = true;
                for (int i = 0; i < l.size(); ++i)
                    zgodne = zgodne && (l[i] == przed[i] || l[i] == po[i]);
            }
            EXPECT_TRUE(zgodne) << l.join('\n').toStdString() << "\nbefore:\n"
                                << przed.join('\n').toStdString() << "\nafter:\n" << po.join('\n').toStdString();
        }
    }
}

TEST_F(StatystykiPacjentow, PowtorzonePeselTylko11Znakow)
{
    const QString p = Pesel(QDate(1980, 1, 1), 1);
    for (const QString& pesel : {p, p, QString(), QString(), QStringLiteral("123"), QStringLiteral("123")})
        Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("X")}, {QStringLiteral("PESEL"), pesel}});
    ::FormCreateWydruk().PrzygotujPowtorzonePesel(QStringLiteral("Lista powtórzonych numerów PESEL"));
    const QStringList l = Pdf(QStringLiteral("pesel.pdf"));
    EXPECT_TRUE(l.contains(QStringLiteral("1 ") + p + QStringLiteral(" 2"))) << l.join('\n').toStdString();
    EXPECT_FALSE(l.join('\n').contains(QStringLiteral("123 2")));
    EXPECT_FALSE(l.join('\n').contains(QRegularExpression(QStringLiteral("^2 "), QRegularExpression::MultilineOption)));
}

}  // namespace
}  // namespace raporty_test
