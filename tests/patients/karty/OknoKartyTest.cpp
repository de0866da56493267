// The loyalty-card window, its points dialog and the cards report window over a fixture database: looking a
// card up, binding one to a patient, the listed balance and discount, booking by hand and for a visit, the
// duplicate look, deleting transactions and cards (read back by the sqlcipher tool), the report's builder call.
#include "patients/BazaPacjentow.h"

#include "common/FakeUslugi.h"
#include "common/ModalneOkno.h"
#include "common/PrzerwijPrace.h"
#include "common/SqlcipherCli.h"
#include "common/ZapisKomunikatow.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/WartosciBazy.h"
#include "patients/ui/TFormKartaStalego.h"
#include "patients/ui/TFormRaportKartyKlienta.h"
#include "patients/ui/UslugiPacjentowImpl.h"
#include "shell/UruchomienieModulu.h"
#include "shell/WartosciProgramu.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

using pacjenci_test::BazaPacjentow;

namespace {

// Fixture for the card tests: two patients without cards, and a window whose messages, yes/no
// questions and card-number prompt are answered by the test instead of a person. A test sets
// komunikaty.odpowiedz, nowyNumer and podajNumer first, drives the window, then compares
// komunikaty.pokazane and komunikaty.pytania with the database rows.
class OknoKarty : public BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so its failure has
        // to be checked here before db() is used. TearDown still runs after a failed SetUp, with
        // okno null, which reset() accepts.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(karty::UtworzIndeksNumeruKarty(db()));
        // Each entry is percent=points: a balance of 75 earns 5%, 120 earns 10% and 30 earns
        // nothing. The list is global, so TearDown empties it for the tests that follow.
        PoziomyRabatu = QStringList{QStringLiteral("5=50"), QStringLiteral("10=100")};
        // Start values are global too. Resetting them gives each test the default points rate,
        // even after one that set LiczbaPunktow or read the setting from the database.
        WartosciUruchomienia = WartosciProgramu();
        anna = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")}, {QStringLiteral("IMIE"), QStringLiteral("Anna")}});
        jan = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Lis")}, {QStringLiteral("IMIE"), QStringLiteral("Jan")}});
        okno = std::make_unique<TFormKartaStalego>();
        okno->Komunikaty = &komunikaty;
        // Stands in for the number prompt. The number is written even when podajNumer is false, so
        // a refusal is told only by the returned value, and pytaniaONumer shows whether the window
        // asked at all.
        okno->PodajNumerKarty = [this](QString& numer) {
            ++pytaniaONumer;
            numer = nowyNumer;
            return podajNumer;
        };
    }
    void TearDown() override
    {
        // The window goes first, because it holds a pointer to komunikaty and a lambda capturing
        // this fixture, and because the base TearDown has yet to take the database away.
        okno.reset();
        Okna::ZniszczWszystkie();
        PoziomyRabatu.clear();
        WartosciUruchomienia = WartosciProgramu();
        BazaPacjentow::TearDown();
    }
    // Inserts a card straight into the table, past the window and its checks, and returns the row
    // id that tests compare with IdKarty.
    int Karta(int pacjent, const QString& numer, const QString& uwagi = {})
    {
        return wspolne::WstawWiersz(db(), QStringLiteral("insert into karty (ID_PAC_KAR, K_NUMER, K_UWAGI) values (?,?,?)"),
                                    {pacjent, numer, uwagi});
    }
    // Inserts one booking and returns its id. Points are given without a sign, since the kind
    // decides whether they add (10, 20, 30) or subtract (1000, 1010, 1020). The time is fixed at
    // midnight, so rows of one day tie on KT_DATA and their order must come from something else.
    int Trans(int karta, int pacjent, int typ, int punkty, const QString& data, const QString& uwagi = {})
    {
        return wspolne::WstawWiersz(db(),
                                    QStringLiteral("insert into karty_trans (ID_KT_KARTY, ID_KT_PAC, KT_TYP, KT_PUNKTY, "
                                                   "KT_DATA, KT_UWAGI) values (?,?,?,?,?,?)"),
                                    {karta, pacjent, typ, punkty, data + QStringLiteral(" 00:00:00"), uwagi});
    }
    /// The listed rows as "date|kind|points|remarks|operator".
    QStringList Wiersze()
    {
        // Rows are read from the top down, so comparisons check order as well as content. Column 0
        // is left out, and empty cells keep their bars: a row without remarks and operator ends in
        // "||".
        QStringList w;
        for (int i = 0; i < okno->ListViewZwolnienia->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = okno->ListViewZwolnienia->topLevelItem(i);
            w << QStringList{it->text(1), it->text(2), it->text(3), it->text(4), it->text(5)}.join(QLatin1Char('|'));
        }
        return w;
    }
    /// The controls a loaded card enables, as "1" or "0" each.
    QString StanKontrolek()
    {
        // Four digits tell whether the add button, the subtract button, the list and the remarks
        // are enabled; the fifth tells whether the footer is shown. A loaded card gives "11111",
        // none gives "00000". The footer is read with isHidden(), which reflects an explicit hide
        // even when the window itself was never shown, while isVisible() would be false
        // throughout.
        QString s;
        for (QWidget* w : std::initializer_list<QWidget*>{okno->ButtonDodajZwolnienie, okno->ButtonOdejmijZwolnienie,
                                                          okno->ListViewZwolnienia, okno->AdvEditUwagi})
            s += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        s += okno->HTMLabelZwolnieniaStopka->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
        return s;
    }
    // Looks a card up as the configuration road does: visit mode off, no patient, and true as the
    // last argument, which leaves the delete buttons visible. The number is filled in after those
    // calls so that nothing they do to the field can replace it, and Return starts the search.
    void Szukaj(const QString& numer)
    {
        okno->UstawZWizyty(false);
        okno->UstawPacjenta(-1, QString(), true);
        okno->UstawPrzyciski();
        okno->AdvEditNumer->setText(numer);
        QTest::keyClick(okno->AdvEditNumer, Qt::Key_Return);
    }
    /// `sql` run by the sqlcipher tool; the card number's index needs the program's collation.
    QString Sqlcipher(const QString& sql)
    {
        // A separate process reads the file, so the answer shows what really reached the disk and
        // not what the program's own connection believes. The extension is loaded ahead of the
        // query. The exit code uses EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(plik, Klucz(), wspolne::ZaladujRozszerzenie() + sql.toUtf8() + ";\n");
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        return QString::fromUtf8(w.wyjscie).trimmed();
    }

    // Declared before okno, which keeps its address: members are destroyed in reverse order, so
    // the window would go first even without TearDown.
    wspolne::ZapisKomunikatow komunikaty;
    std::unique_ptr<TFormKartaStalego> okno;
    QString nowyNumer;
    // The default, true with an empty nowyNumer, acts as a user who confirms the prompt without
    // typing anything.
    bool podajNumer = true;
    int pytaniaONumer = 0;
    int anna = -1, jan = -1;
};

}  // namespace

// A number no card has: the message names it and the card's controls stay off; no number at all asks for one.
TEST_F(OknoKarty, NieznanyNumer)
{
    // One real card is present, so the search fails because the number differs and not because the
    // table is empty.
    Karta(anna, QStringLiteral("A-100"));
    Szukaj(QStringLiteral("A-999"));
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Brak danych o karcie: A-999")});
    EXPECT_EQ(okno->IdKarty, -1);
    EXPECT_EQ(StanKontrolek(), QStringLiteral("00000"));
    EXPECT_TRUE(Wiersze().isEmpty());

    // The recorder accumulates messages. Clearing it lets the next comparison prove that exactly
    // one new message came.
    komunikaty.pokazane.clear();
    Szukaj(QString());
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Wpisz numer karty!")});
}

// The listed balance and discount: the rows with their labels and signs, an unknown kind by its number.
TEST_F(OknoKarty, SaldoIRabatWStopce)
{
    // Worked balances: 100 - 30 + 5 = 75 reaches the 50 threshold but not 100, so 5%; 100 + 20 =
    // 120 gives 10%; 40 - 10 = 30 gives none. Kinds the program has no label for still count: 77
    // adds and 1777 subtracts, so 60 - 5 = 55 gives 5%.
    const struct {
        const char* opis;
        QList<std::pair<int, int>> transakcje;
        int saldo;
        int rabat;
    } przypadki[] = {
        {"próg 5%", {{10, 100}, {1000, 30}, {20, 5}}, 75, 5},
        {"próg 10%", {{10, 100}, {30, 20}}, 120, 10},
        {"żaden próg", {{20, 40}, {1020, 10}}, 30, 0},
        {"nieznane typy", {{77, 60}, {1777, 5}}, 55, 5},
    };
    int n = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The counter makes both the card number (S1 to S4) and the day of the bookings. The date
        // pattern has room for one digit, so a tenth case would need another format.
        const QString numer = QStringLiteral("S%1").arg(++n);
        const int karta = Karta(anna, numer, QStringLiteral("złota"));
        for (const auto& [typ, punkty] : p.transakcje)
            Trans(karta, anna, typ, punkty, QStringLiteral("2026-02-0%1").arg(n));
        Szukaj(numer);
        EXPECT_TRUE(komunikaty.pokazane.isEmpty());
        EXPECT_EQ(okno->IdKarty, karta);
        EXPECT_EQ(okno->IdPacjenta, anna);
        EXPECT_EQ(okno->AdvEditNazwa->text(), QStringLiteral("Anna Nowak"));
        EXPECT_EQ(okno->AdvEditUwagi->text(), QStringLiteral("złota"));
        // The expected text comes from the program's own formatter, so this pins the balance and
        // the discount, not the wording of the footer.
        EXPECT_EQ(okno->HTMLabelZwolnieniaStopka->text(), karty::TekstStopki(p.saldo, p.rabat));
        EXPECT_EQ(okno->RabatKarty(), p.rabat);
        EXPECT_EQ(StanKontrolek(), QStringLiteral("11111"));
    }
    // Only the last case is listed, which shows that loading a card replaces the rows of the
    // previous one. Its two bookings share a date, and the later one stands on top.
    EXPECT_EQ(Wiersze(), (QStringList{QStringLiteral("04-02-2026|? [1777]|5 (-)||"),
                                      QStringLiteral("04-02-2026|? [77]|60 (+)||")}));
}

// Same-day rows: the last booked first; typing in the number unloads the card.
TEST_F(OknoKarty, KolejnoscIWpisanieNumeru)
{
    // Bookings are inserted as 1 March, 2 March, 1 March. The expected list is the second, the
    // third, then the first: newest date on top, and within a day the later insert first. Sorting
    // by insertion alone would put the third on top.
    const int karta = Karta(jan, QStringLiteral("L1"));
    Trans(karta, jan, 20, 1, QStringLiteral("2026-03-01"), QStringLiteral("rano"));
    Trans(karta, jan, 20, 2, QStringLiteral("2026-03-02"), QStringLiteral("wtorek"));
    Trans(karta, jan, 1000, 3, QStringLiteral("2026-03-01"), QStringLiteral("po południu"));
    Szukaj(QStringLiteral("L1"));
    EXPECT_EQ(Wiersze(), (QStringList{QStringLiteral("02-03-2026|Naliczenie [wizyta]|2 (+)|wtorek|"),
                                      QStringLiteral("01-03-2026|Odjęcie [odebranie nagrody]|3 (-)|po południu|"),
                                      QStringLiteral("01-03-2026|Naliczenie [wizyta]|1 (+)|rano|")}));

    // Real key events are sent because the window must react to typing. The field keeps "L12"
    // while card, patient, name and rows are cleared, so points cannot be booked to L1 under a
    // different displayed number. Nothing is searched until Return.
    QTest::keyClicks(okno->AdvEditNumer, QStringLiteral("2"));
    EXPECT_EQ(okno->IdKarty, -1);
    EXPECT_EQ(okno->IdPacjenta, -1);
    EXPECT_TRUE(okno->NumerKarty.isEmpty());
    EXPECT_TRUE(okno->AdvEditNazwa->text().isEmpty());
    EXPECT_TRUE(Wiersze().isEmpty());
    EXPECT_EQ(StanKontrolek(), QStringLiteral("00000"));
    EXPECT_EQ(okno->AdvEditNumer->text(), QStringLiteral("L12"));
}

// Binding from the patient form's road: an existing card, a new one, a taken number, a refusal.
TEST_F(OknoKarty, PowiazanieZPacjentem)
{
    const int kartaJana = Karta(jan, QStringLiteral("J-1"));
    // A patient who already has a card gets it loaded with no question asked. The false as last
    // argument hides both delete buttons; the true used further down leaves them visible.
    EXPECT_TRUE(okno->UstawPacjenta(jan, QStringLiteral("Jan Lis"), false));
    EXPECT_EQ(okno->IdKarty, kartaJana);
    EXPECT_EQ(okno->AdvEditNumer->text(), QStringLiteral("J-1"));
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
    EXPECT_TRUE(okno->ButtonUsunKarte->isHidden());
    EXPECT_TRUE(okno->ButtonUsunZwolnienie->isHidden());

    // Yes to the question, but the number belongs to Jan: the window reports it, returns false and
    // adds no row.
    komunikaty.odpowiedz = true;
    nowyNumer = QStringLiteral("J-1");
    EXPECT_FALSE(okno->UstawPacjenta(anna, QStringLiteral("Anna Nowak"), false));
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Karta o takim numerze jest już użyta!")});
    EXPECT_EQ(S(QStringLiteral("select count(*) from karty")).toInt(), 1);

    // Two ways of giving no number: the prompt is refused, then it is confirmed with an empty
    // text. Both must return false and leave the single card of Jan.
    podajNumer = false;
    EXPECT_FALSE(okno->UstawPacjenta(anna, QStringLiteral("Anna Nowak"), false));
    podajNumer = true;
    nowyNumer.clear();
    EXPECT_FALSE(okno->UstawPacjenta(anna, QStringLiteral("Anna Nowak"), false));
    EXPECT_EQ(S(QStringLiteral("select count(*) from karty")).toInt(), 1);

    // Answering no ends the attempt before the number prompt. The counter therefore stays at 3,
    // one for each of the three earlier attempts, and the name is cleared so that no unbound
    // patient stays on display.
    komunikaty.odpowiedz = false;
    EXPECT_FALSE(okno->UstawPacjenta(anna, QStringLiteral("Anna Nowak"), false));
    EXPECT_TRUE(okno->AdvEditNazwa->text().isEmpty());
    EXPECT_EQ(pytaniaONumer, 3);

    komunikaty.odpowiedz = true;
    nowyNumer = QStringLiteral("A-7");
    EXPECT_TRUE(okno->UstawPacjenta(anna, QStringLiteral("Anna Nowak"), true));
    EXPECT_EQ(komunikaty.pytania.last(),
              QStringLiteral("Karta stałego klienta|Pacjent nie ma powiązanej karty stałego klienta. Czy chcesz dodać kartę?"));
    EXPECT_EQ(okno->NumerKarty, QStringLiteral("A-7"));
    EXPECT_EQ(S(QStringLiteral("select ID_PAC_KAR from karty where id_karty=?"), {okno->IdKarty}).toInt(), anna);
    EXPECT_FALSE(okno->ButtonUsunKarte->isHidden());
    // An empty number here loads the card already bound to the chosen patient, unlike the empty
    // search from the number field, which asks for a number.
    okno->WczytajKarte(QString(), false);
    EXPECT_EQ(okno->AdvEditNazwa->text(), QStringLiteral("Anna Nowak"));
    EXPECT_EQ(StanKontrolek(), QStringLiteral("11111"));
}

// The visit window's road: the visit's points booked unseen by their sign, and the duplicate look of a
// second booking on the same date.
TEST_F(OknoKarty, PunktyWizyty)
{
    // The sign of the visit's points picks the kind, and the stored value loses it: 15 is booked
    // as 15 of kind 20, -6 as 6 of kind 1010. Zero falls on the subtracting side, as 0 of kind
    // 1010.
    const struct {
        int punkty;
        int typ;
        int zapisane;
    } przypadki[] = {{15, 20, 15}, {0, 1010, 0}, {-6, 1010, 6}};
    const int karta = Karta(anna, QStringLiteral("W1"));
    int dzien = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.punkty);
        // The calls go through the interface type that other modules use, not through the window
        // class.
        uslugi::TFormKartaStalego& k = *okno;
        ASSERT_TRUE(k.UstawPacjenta(anna, QStringLiteral("Nowak Anna"), false));
        k.UstawZWizyty(true);
        uslugi::TFormKartaStalego::DaneWizytyKarty d;
        d.Koszt = 40;
        d.Punkty = p.punkty;
        d.Osoba = QStringLiteral("dr Lek");
        d.Kod = QStringLiteral("Porada");
        // Each case gets its own day, 11 to 13 June, or the booking of the previous case could be
        // taken for a duplicate.
        d.Data = QDate(2026, 6, 10 + ++dzien);
        d.DataTekst = d.Data.toString(QStringLiteral("dd-MM-yyyy"));
        k.UstawDaneWizyty(d);
        // The duplicate look is switched on before the load, as Duplikat() is read only once the
        // card has been loaded with the visit's data in place.
        k.UstawSprawdzanieDuplikatu(true);
        k.WczytajKarte(QString(), false);
        EXPECT_FALSE(k.Duplikat());
        ASSERT_TRUE(k.DodajPunktyWizyty());
        // The newest row is read as one text. In SQL, joining with a null yields null, so a column
        // left unset would make the whole comparison fail.
        EXPECT_EQ(S(QStringLiteral("select KT_TYP || '|' || KT_PUNKTY || '|' || date(KT_DATA) || '|' || KT_UWAGI || '|' || "
                                   "KP_PODPIS || '|' || ID_KT_PAC from karty_trans order by id_TRANS desc limit 1"))
                      .toString(),
                  QStringLiteral("%1|%2|%3|Porada|dr Lek|%4").arg(p.typ).arg(p.zapisane).arg(d.Data.toString(Qt::ISODate)).arg(anna));
        // The same visit once more: the booking is found.
        k.UstawSprawdzanieDuplikatu(true);
        k.WczytajKarte(QString(), false);
        EXPECT_TRUE(k.Duplikat());
        // The same window serves every round, so the duplicate look and visit mode are switched
        // off before the next patient call.
        k.UstawSprawdzanieDuplikatu(false);
        k.UstawZWizyty(false);
    }
    // Three cases, three rows: the second load of each visit only looks for the booking and adds
    // none.
    EXPECT_EQ(S(QStringLiteral("select count(*) from karty_trans where ID_KT_KARTY=?"), {karta}).toInt(), 3);
    EXPECT_EQ(okno->RabatKarty(), 0);  // 15 - 0 - 6
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

// The dialog's rate from the setting as the program reads it at start; the points follow the amount and
// stay editable; the booked row holds what the dialog was left with.
TEST_F(OknoKarty, DialogPunktowKursIZapis)
{
    // No row, "0" and text that is not a number all fall back to a rate of 1; only "3" is taken as
    // it stands.
    const struct {
        const char* wartosc;  // null: no row
        int kurs;
    } kursy[] = {{nullptr, 1}, {"0", 1}, {"abc", 1}, {"3", 3}};
    TFormKartaPunkty& d = *okno->FormKartaPunkty;
    for (const auto& k : kursy) {
        SCOPED_TRACE(k.wartosc ? k.wartosc : "brak");
        // The setting left by the previous round is removed, so the first case really has no row
        // and the others hold just their own value.
        E(QStringLiteral("delete from GRUPY where KOD=280"));
        if (k.wartosc) {
            ASSERT_TRUE(ZapiszWartosc(db(), 280, QString::fromUtf8(k.wartosc)));
        }
        WartosciUruchomienia = CzytajWartosciProgramu(db());
        // Adding points for an amount of 12 with kind 20 preselected: at rate 3 the dialog
        // proposes 12 * 3 = 36. Kind 20 sits at index 1 of the adding kinds.
        d.Przygotuj(true, 12, 20);
        EXPECT_EQ(d.Label1->text(), QStringLiteral("1 PLN to %1 punktów").arg(k.kurs));
        EXPECT_EQ(d.AdvEditLiczbaPunktow->text(), QString::number(12 * k.kurs));
        EXPECT_EQ(d.Panel1->text(), QStringLiteral("Naliczenie punktów"));
        EXPECT_EQ(d.AdvComboBoxGrupa->currentIndex(), 1);
        // Without clearing, the typed digits would join the 12 already there. Typing 25 must
        // recalculate the points, to 75 at rate 3.
        d.AdvEditCena->clear();
        QTest::keyClicks(d.AdvEditCena, QStringLiteral("25"));
        EXPECT_EQ(d.AdvEditLiczbaPunktow->text(), QString::number(25 * k.kurs));
    }
    d.Przygotuj(false, 0, 1000);
    EXPECT_EQ(d.Panel1->text(), QStringLiteral("Odjęcie punktów"));
    EXPECT_EQ(d.AdvComboBoxGrupa->count(), 4);
    EXPECT_EQ(d.AdvComboBoxGrupa->currentText(), QStringLiteral("Odjęcie [odebranie nagrody]"));

    const int karta = Karta(anna, QStringLiteral("D1"));
    Szukaj(QStringLiteral("D1"));
    // Registered before the click, because the click opens a modal dialog and does not return
    // until it is closed. The callback runs meanwhile and has to close the dialog itself.
    wspolne::PoOtwarciuModalnego([](QWidget* w) {
        auto* dialog = qobject_cast<TFormKartaPunkty*>(w);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Panel1->text(), QStringLiteral("Naliczenie punktów"));
        EXPECT_EQ(dialog->DateTimePicker1->date(), QDate::currentDate());
        EXPECT_TRUE(dialog->AdvEditOsoba->text().isEmpty());
        dialog->AdvComboBoxGrupa->setCurrentIndex(2);
        // The amount is typed before the points are set. Typing recalculates the points, so the
        // other order would overwrite the -4.
        QTest::keyClicks(dialog->AdvEditCena, QStringLiteral("0"));
        dialog->AdvEditLiczbaPunktow->setText(QStringLiteral("-4"));
        dialog->AdvEditOsoba->setText(QStringLiteral("Recepcja"));
        dialog->AdvEditKod->setText(QStringLiteral("urodziny"));
        dialog->DateTimePicker1->setDate(QDate(2026, 7, 1));
        dialog->Button2->click();
    });
    okno->ButtonDodajZwolnienie->click();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_EQ(S(QStringLiteral("select KT_TYP || '|' || KT_PUNKTY || '|' || date(KT_DATA) || '|' || KT_UWAGI || '|' || "
                               "KP_PODPIS from karty_trans where ID_KT_KARTY=?"),
                {karta})
                  .toString(),
              QStringLiteral("30|-4|2026-07-01|urodziny|Recepcja"));
    // Kept as typed: negative points on an adding kind take points away.
    EXPECT_EQ(Wiersze(), QStringList{QStringLiteral("01-07-2026|Naliczenie [bonus]|-4 (+)|urodziny|Recepcja")});
    EXPECT_EQ(okno->HTMLabelZwolnieniaStopka->text(), karty::TekstStopki(-4, 0));
}

// "Punkty z wizyty" fills the dialog from the visit; closing the dialog books nothing.
TEST_F(OknoKarty, PunktyZWizytyWDialogu)
{
    WartosciUruchomienia.LiczbaPunktow = 2;
    Karta(anna, QStringLiteral("V1"));
    ASSERT_TRUE(okno->UstawPacjenta(anna, QStringLiteral("Nowak Anna"), false));
    okno->UstawZWizyty(true);
    uslugi::TFormKartaStalego::DaneWizytyKarty d;
    // Only the cost is given and Punkty is left alone: the dialog works out its own proposal, 30 *
    // 2 = 60.
    d.Koszt = 30;
    d.Osoba = QStringLiteral("dr Lek");
    d.Kod = QStringLiteral("Kontrola");
    d.Data = QDate(2026, 2, 3);
    okno->UstawDaneWizyty(d);
    okno->WczytajKarte(QString(), false);
    EXPECT_TRUE(okno->ButtonPunktyZwizyty->isEnabled());
    // The expectations inside the callback prove nothing if no dialog opens, so this flag shows
    // that they ran.
    bool widziany = false;
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        auto* dialog = qobject_cast<TFormKartaPunkty*>(w);
        ASSERT_TRUE(dialog);
        widziany = true;
        EXPECT_EQ(dialog->AdvEditCena->text(), QStringLiteral("30"));
        EXPECT_EQ(dialog->AdvEditLiczbaPunktow->text(), QStringLiteral("60"));
        EXPECT_EQ(dialog->DateTimePicker1->date(), QDate(2026, 2, 3));
        EXPECT_EQ(dialog->AdvEditOsoba->text(), QStringLiteral("dr Lek"));
        EXPECT_EQ(dialog->AdvEditKod->text(), QStringLiteral("Kontrola"));
        EXPECT_EQ(dialog->AdvComboBoxGrupa->currentData().toInt(), 20);
        dialog->Button1->click();
    });
    okno->ButtonPunktyZwizyty->click();
    EXPECT_TRUE(widziany);
    EXPECT_EQ(S(QStringLiteral("select count(*) from karty_trans")).toInt(), 0);
    // Leaving visit mode is followed by UstawPrzyciski(), after which the visit button must be
    // disabled.
    okno->UstawZWizyty(false);
    okno->UstawPrzyciski();
    EXPECT_FALSE(okno->ButtonPunktyZwizyty->isEnabled());
}

// The configuration road: deleting a transaction and the card after the question, the card's rows gone in
// the file; a deletion the database refuses is reported and never announced as done.
TEST_F(OknoKarty, Usuwanie)
{
    const int karta = Karta(anna, QStringLiteral("X1"));
    const int pierwsza = Trans(karta, anna, 20, 10, QStringLiteral("2026-01-01"));
    Trans(karta, anna, 30, 5, QStringLiteral("2026-01-02"));
    Szukaj(QStringLiteral("X1"));
    EXPECT_FALSE(okno->ButtonUsunZwolnienie->isEnabled());
    komunikaty.odpowiedz = true;

    // The trigger makes SQLite refuse any delete from karty_trans. It blocks deleting the card as
    // well as the single row, since a card is removed together with its transactions. Both
    // attempts must end in the error message, with the card still loaded and both rows in the
    // file.
    E(QStringLiteral("create trigger blokada before delete on karty_trans begin select raise(abort, 'blokada'); end"));
    okno->ListViewZwolnienia->setCurrentItem(okno->ListViewZwolnienia->topLevelItem(1));
    EXPECT_TRUE(okno->ButtonUsunZwolnienie->isEnabled());
    okno->ButtonUsunZwolnienie->click();
    okno->ButtonUsunKarte->click();
    EXPECT_EQ(komunikaty.pokazane, (QStringList{QStringLiteral("Nie udało się usunąć danych."),
                                                QStringLiteral("Nie udało się usunąć danych.")}));
    EXPECT_EQ(okno->IdKarty, karta);
    EXPECT_EQ(Sqlcipher(QStringLiteral("select count(*) from karty_trans")), QStringLiteral("2"));
    E(QStringLiteral("drop trigger blokada"));

    komunikaty.pokazane.clear();
    // The newest booking is on top, so index 1 is the one from 1 January, whose id is in pierwsza.
    okno->ListViewZwolnienia->setCurrentItem(okno->ListViewZwolnienia->topLevelItem(1));
    okno->ButtonUsunZwolnienie->click();
    EXPECT_EQ(komunikaty.pytania.last(), QStringLiteral("Karta stałego klienta|Czy chcesz usunąć wybraną pozycję?"));
    EXPECT_EQ(Sqlcipher(QStringLiteral("select count(*) from karty_trans where id_TRANS=%1").arg(pierwsza)),
              QStringLiteral("0"));
    EXPECT_EQ(Wiersze().size(), 1);

    // Added behind the window's back, so the list does not show it. Deleting the card must
    // therefore remove rows by card and not by what is listed.
    Trans(karta, anna, 1000, 2, QStringLiteral("2026-01-03"));
    komunikaty.odpowiedz = false;
    okno->ButtonUsunKarte->click();
    EXPECT_EQ(Sqlcipher(QStringLiteral("select count(*) from karty")), QStringLiteral("1"));
    komunikaty.odpowiedz = true;
    okno->ButtonUsunKarte->click();
    EXPECT_EQ(komunikaty.pytania.last(), QStringLiteral("Karta stałego klienta|Czy chcesz usunąć kartę: [X1]?"));
    // The messages were cleared after the refused deletions, so this also shows that deleting a
    // single transaction announces nothing.
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Karta została usunięta")});
    EXPECT_EQ(Sqlcipher(QStringLiteral("select (select count(*) from karty) || '|' || (select count(*) from karty_trans)")),
              QStringLiteral("0|0"));
    EXPECT_EQ(okno->IdKarty, -1);
    EXPECT_EQ(StanKontrolek(), QStringLiteral("00000"));
    EXPECT_FALSE(okno->ButtonUsunKarte->isHidden());
}

// "Generuj zestawienie": the header and user footer of the settings, the builder with the three options,
// the preview of a report without a patient; the window stays open.
TEST_F(OknoKarty, RaportKart)
{
    // Declared before the report window, so it is destroyed after it and can still take its calls.
    FakeUslugi uslugi;
    TFormUstawienia& u = Okno<TFormUstawienia>();
    u.MemoNaglowek->setPlainText(QStringLiteral("Gabinet\nul. Krótka 1"));
    u.MemoStopkaUser->setPlainText(QStringLiteral("Dziękujemy"));
    TFormRaportKartyKlienta raport;
    EXPECT_TRUE(raport.CheckBoxPokazAdres->isChecked());
    EXPECT_TRUE(raport.CheckBoxPokazDaneKontaktowe->isChecked());
    EXPECT_FALSE(raport.CheckBoxPokazTranskacje->isChecked());
    // Four of the eight combinations are enough: each option is seen on and off, and any two
    // options differ in at least one row, so swapped arguments would be noticed.
    const struct {
        bool adres, kontakt, transakcje;
    } przypadki[] = {{true, true, false}, {false, true, true}, {true, false, false}, {false, false, true}};
    for (const auto& p : przypadki) {
        // The log is emptied so that each click is compared with its own two calls, the builder
        // first and then the preview. Clicking the same window four times also shows that it stays
        // usable.
        uslugi.wywolania.clear();
        raport.CheckBoxPokazAdres->setChecked(p.adres);
        raport.CheckBoxPokazDaneKontaktowe->setChecked(p.kontakt);
        raport.CheckBoxPokazTranskacje->setChecked(p.transakcje);
        raport.Button2->click();
        auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")),
                  (QStringList{QStringLiteral("TFormCreateWydruk::PrzygotujRaportKartyKlienta(Zestawienie kart stałego "
                                              "klienta,%1,%2,%3)")
                                   .arg(b(p.adres), b(p.kontakt), b(p.transakcje)),
                               QStringLiteral("TFormCreateWydruk::PodgladWydruku(false,,-1,true,false)")}));
    }
    const fake::FormCreateWydruk& f = uslugi.wydruki.formCreateWydruk;
    // The multi-line settings texts reach the builder as lists, one entry per line.
    EXPECT_EQ(f.wejsciaZestawienia.ListaNaglowek, (QStringList{QStringLiteral("Gabinet"), QStringLiteral("ul. Krótka 1")}));
    EXPECT_EQ(f.wejsciaZestawienia.ListaStopka, QStringList{QStringLiteral("Dziękujemy")});
    // The no-patient flag was on while the preview ran and is off again afterwards, so it cannot
    // leak into a later printout.
    EXPECT_TRUE(f.bezPacjentaPodgladu);
    EXPECT_FALSE(f.BezPacjenta);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

// "Przerwij" at the report's wait window: no preview, and the half-built report is dropped, not kept for a
// later printout.
TEST_F(OknoKarty, PrzerwanyRaportKartNieJestPokazany)
{
    FakeUslugi uslugi;
    TFormRaportKartyKlienta raport;
    // The hook interrupts from inside the builder call, as a user would during the wait. The
    // options are left at their defaults, hence true, true, false below, and BezDokumentu() takes
    // the place of the preview.
    uslugi.wydruki.formCreateWydruk.przyRaporcieKart = [] { wspolne::PrzerwijPrace(); };
    raport.Button2->click();
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")),
              (QStringList{QStringLiteral("TFormCreateWydruk::PrzygotujRaportKartyKlienta(Zestawienie kart stałego "
                                          "klienta,true,true,false)"),
                           QStringLiteral("TFormCreateWydruk::BezDokumentu()")}));
}

// The services object answers the real windows, one instance each.
TEST_F(OknoKarty, UslugiDajaOkna)
{
    UslugiPacjentowImpl uslugi;
    // The services return interface references. Casting the address gives null for a wrong type,
    // which the test can report, whereas casting the reference would throw.
    EXPECT_NE(dynamic_cast<TFormKartaStalego*>(&uslugi.FormKartaStalego()), nullptr);
    EXPECT_EQ(&uslugi.FormKartaStalego(), &uslugi.FormKartaStalego());
    EXPECT_NE(dynamic_cast<TFormRaportKartyKlienta*>(&uslugi.FormRaportKartyKlienta()), nullptr);
}
