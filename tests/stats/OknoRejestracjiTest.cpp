// The report window of reservations and visits offscreen over a real database: what each mode shows, the
// control rules, the refusals in their order, what the builders are given, the patient choice and the CSV
// road with the save dialog replaced (the files read back with Python's csv).
#include "BazaRaportow.h"

#include "common/FakeUslugi.h"
#include "common/ModalneOkno.h"
#include "common/PythonCSV.h"
#include "common/TekstyMieszczaSie.h"
#include "stats/ui/Raportzestawienierejestracja.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace raporty_test {
namespace {

using namespace mir::statystyki;

// Drives the registration report window over the database prepared by BazaRaportow. Generuj is
// replaced by a callback that notes the chosen builder and its request in wywolane, so most checks
// need no printed document; two tests set it to null to run the real builders and the real export.
// Tests that name a station call UstawStanowisko before the first UstawRodzajRaportu, then set
// dates and controls, and finish with BitBtn2Click or ButtonCSVClick. Dzisiaj is fixed at 20 March
// 2024, which makes default dates and day limits independent of the day of the run.
class OknoRejestracji : public BazaRaportow {
protected:
    void SetUp() override
    {
        BazaRaportow::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before the database is used.
        ASSERT_FALSE(HasFatalFailure());
        // Numbers and names are ordered differently on purpose: station 3 is "Gabinet B" and 5 is
        // "Gabinet A", so a list sorted by number would be caught. Station 7 differs in typ_sta
        // and must not be offered.
        E(QStringLiteral("insert into STANOWISKA (IDST, NAZWA, typ_sta) values (3, 'Gabinet B', 0), (5, 'Gabinet A', 0), "
                         "(7, 'Rejestracja', 1)"));
        r = std::make_unique<TFormRaportZestawienieRejestracja>();
        r->Komunikaty = &komunikaty;
        r->Dzisiaj = QDate(2024, 3, 20);
        // The request is copied into the vector, so it stays readable after the click that made it
        // has returned.
        r->Generuj = [this](Budowniczy b, const ZadanieZestawienia& z) { wywolane.push_back({b, z}); };
    }
    void TearDown() override
    {
        // The window goes first, while the database and the fixture its callback points to still
        // exist.
        r.reset();
        BazaRaportow::TearDown();
    }
    void Ogranicz(const QString& wartosc)
    {
        // This row is what switches the limit on: without it UstawRodzajRaportu(1, true) leaves
        // Ograniczony false.
        E(QStringLiteral("insert into GRUPY (KOD, WARTOSC, IDUSER) values (320, ?, 0)"), {wartosc});
    }
    void Okres(const QDate& od, const QDate& do_)
    {
        r->DateTimePicker1->setDate(od);
        r->DateTimePicker2->setDate(do_);
    }
    // Aims at the indicator near the left edge; a click in the empty space right of the text would
    // not toggle a check box or radio button.
    static void Klik(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    void Rezerwacja(int pacjent, const QString& kiedy, int stanowisko, int status, const QString& usluga)
    {
        // The counter gives the keys k1, k2 and so on, so reservations of one test never share a
        // KEYFIELD.
        E(QStringLiteral("insert into Schedules (KEYFIELD, ID_PACJENTA, STARTTIME, ID_STANOWISKA, Cena, STATUS, NOTES) "
                         "values (?,?,?,?,10,?,?)"),
          {QStringLiteral("k%1").arg(++klucz), pacjent, kiedy, stanowisko, status, usluga});
    }

    std::unique_ptr<TFormRaportZestawienieRejestracja> r;
    // Kept in call order, so index 1 is the second accepted press in a test.
    std::vector<std::pair<Budowniczy, ZadanieZestawienia>> wywolane;
    int klucz = 0;
};

TEST_F(OknoRejestracji, TrybyPokazujaSwojeKontrolki)
{
    EXPECT_EQ(r->DateTimePicker1->displayFormat(), QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(r->ComboBoxStatus->currentText(), QStringLiteral("Zakończona"));
    EXPECT_EQ(r->ComboBoxUkladRezerwacji->itemText(6),
              QStringLiteral("Data, Godzina, PESEL, Nazwisko i imię /adres/, Usługa, Wykonał"));
    EXPECT_EQ(r->ComboBoxUkladWizyt->itemText(1),
              QStringLiteral("Data  ,PESEL,  Nazwisko i imię             ,  Nazwa wizyty              , Cena"));
    EXPECT_EQ(r->ComboBoxUkladWizyt->currentIndex(), 2);
    EXPECT_TRUE(r->windowFlags() & Qt::WindowStaysOnTopHint);
    // -1 stands for no chosen patient; unticking the patient box brings it back.
    EXPECT_EQ(r->IdPacjenta, -1);

    struct Przypadek {
        int tryb;
        const char* tytul;
        bool wizyty, rodzaj, nfz, grupujStanowiska;
    };
    // Modes 1 and 4 share a caption and are told apart by their panels: mode 1 offers the kind of
    // report, mode 4 has PanelNFZ instead and no grouping by station.
    const Przypadek przypadki[] = {
        {1, "Zestawienie rezerwacji", false, true, false, true},
        {3, "Zestawienie wizyt", true, true, false, true},
        {4, "Zestawienie rezerwacji", false, false, true, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        // Chosen anew before every switch, so modes 1 and 4 really have a hidden choice to drop
        // and mode 3 has one to keep.
        r->RadioCzasLeczenia->setChecked(true);
        r->UstawStanowisko(5);
        r->UstawRodzajRaportu(p.tryb, false);
        EXPECT_EQ(r->windowTitle(), QString::fromUtf8(p.tytul));
        for (QWidget* w : std::initializer_list<QWidget*>{r->RadioProcedury, r->RadioCzasLeczenia, r->RadioPoleJednostka,
                                                          r->RadioPolePesel, r->EditICD10, r->ComboBoxUkladWizyt,
                                                          r->CheckBoxEwus, r->CheckBoxGrupujJednostki})
            EXPECT_EQ(!w->isHidden(), p.wizyty) << w->objectName().toStdString();
        // The status filter and the reservation layout are the mirror image of the visit controls:
        // hidden in mode 3, present in modes 1 and 4.
        EXPECT_EQ(r->CheckBoxStatus->isHidden(), p.wizyty);
        EXPECT_EQ(r->ComboBoxUkladRezerwacji->isHidden(), p.wizyty);
        EXPECT_EQ(!r->PanelRodzaju->isHidden(), p.rodzaj);
        EXPECT_EQ(!r->PanelNFZ->isHidden(), p.nfz);
        EXPECT_TRUE(r->EditNumerRecepty->isHidden());
        EXPECT_EQ(!r->CheckBoxGrupujStanowiska->isHidden(), p.grupujStanowiska);
        EXPECT_TRUE(r->RadioPoleNazwisko->isChecked());
        EXPECT_EQ(r->RadioCzasLeczenia->isChecked(), p.wizyty);  // a hidden kind falls back to the list
        // Doctors' stations by name, the caller's one chosen; the operator station is not offered.
        QStringList nazwy;
        for (int i = 0; i < r->ComboBoxStanowisko->count(); ++i)
            nazwy << r->ComboBoxStanowisko->itemText(i);
        EXPECT_FALSE(nazwy.contains(QStringLiteral("Rejestracja")));
        // If both names were missing, this would compare -1 with 0 and fail, so it checks presence
        // as well as order.
        EXPECT_EQ(nazwy.indexOf(QStringLiteral("Gabinet B")), nazwy.indexOf(QStringLiteral("Gabinet A")) + 1);
        EXPECT_EQ(r->ComboBoxStanowisko->currentText(), QStringLiteral("Gabinet A"));
    }
    EXPECT_EQ(r->DateTimePicker1->date(), QDate(2024, 3, 20));
    EXPECT_EQ(r->DateTimePicker2->date(), QDate(2024, 3, 20));
    EXPECT_FALSE(r->CheckBoxStatus->isChecked());
    r->UstawStanowisko(7);
    r->UstawRodzajRaportu(1, false);
    // A station that is not in the list leaves nothing selected, rather than silently falling to
    // the first doctor's station.
    EXPECT_EQ(r->ComboBoxStanowisko->currentIndex(), -1);
}

TEST_F(OknoRejestracji, TekstyCale)
{
    for (int tryb : {1, 3, 4}) {
        SCOPED_TRACE(tryb);
        r->UstawRodzajRaportu(tryb, false);
        r->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(r.get()));
        EXPECT_EQ(wspolne::TekstyNieMieszczaSie(r.get()).join(QLatin1Char('|')).toStdString(), std::string());
        // Lower bounds: a mode may widen the window to fit its texts, but not make it smaller than
        // this.
        EXPECT_GE(r->width(), 794);
        EXPECT_GE(r->height(), 582);
        QDir().mkpath(QStringLiteral(MIR_BUILD_DIR "/zrzuty"));
        r->grab().save(QStringLiteral(MIR_BUILD_DIR "/zrzuty/raport_rejestracji_%1.png").arg(tryb));
        r->hide();
    }
}

TEST_F(OknoRejestracji, RegulyKontrolek)
{
    r->UstawRodzajRaportu(3, false);
    r->show();
    // Grouping by station is disabled while a single station is chosen. Unticking
    // CheckBoxStanowisko below widens the report to all of them and enables it.
    EXPECT_FALSE(r->CheckBoxGrupujStanowiska->isEnabled());
    Klik(r->CheckBoxStanowisko);
    EXPECT_FALSE(r->ComboBoxStanowisko->isEnabled());
    EXPECT_TRUE(r->CheckBoxGrupujStanowiska->isEnabled());
    Klik(r->CheckBoxGrupujStanowiska);
    Klik(r->CheckBoxGrupujJednostki);
    // The two groupings exclude each other and the last one ticked wins; the next click checks the
    // same in the other direction.
    EXPECT_FALSE(r->CheckBoxGrupujStanowiska->isChecked());
    Klik(r->CheckBoxGrupujStanowiska);
    EXPECT_FALSE(r->CheckBoxGrupujJednostki->isChecked());
    Klik(r->CheckBoxStanowisko);  // choosing one station ends the per-station grouping
    EXPECT_FALSE(r->CheckBoxGrupujStanowiska->isChecked());
    EXPECT_FALSE(r->CheckBoxGrupujStanowiska->isEnabled());
    Klik(r->CheckBoxDataKoncowa);
    EXPECT_FALSE(r->DateTimePicker2->isEnabled());

    // The grouping fields belong to the collective report, so they are enabled while RadioZbiorcze
    // is chosen and disabled again by another kind.
    EXPECT_FALSE(r->RadioPoleData->isEnabled());
    EXPECT_TRUE(r->ButtonCSV->isHidden());
    Klik(r->RadioZbiorcze);
    EXPECT_TRUE(r->RadioPoleData->isEnabled());
    Klik(r->RadioCzasLeczenia);
    EXPECT_FALSE(r->RadioPoleData->isEnabled());
    // In mode 3 the export button is hidden for the list and appears for the treatment summary.
    EXPECT_FALSE(r->ButtonCSV->isHidden());
    r->hide();
    r->UstawRodzajRaportu(1, false);
    r->show();  // activation: the list in mode 1 shows the button
    EXPECT_FALSE(r->ButtonCSV->isHidden());
    Klik(r->RadioZbiorcze);
    // The collective report has no export in mode 1 either, so the button follows the kind as well
    // as the mode.
    EXPECT_TRUE(r->ButtonCSV->isHidden());
    r->hide();
}

TEST_F(OknoRejestracji, OdmowyWKolejnosci)
{
    r->UstawStanowisko(3);
    r->UstawRodzajRaportu(1, true);
    EXPECT_FALSE(r->Ograniczony);  // no limit configured
    // Sixty days, starting 79 days before Dzisiaj: it breaks both limits tested below, yet passes
    // while no limit is configured.
    Okres(QDate(2024, 1, 1), QDate(2024, 3, 1));
    r->BitBtn2Click();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    ASSERT_EQ(wywolane.size(), 1u);

    Ogranicz(QStringLiteral("T"));
    r->UstawRodzajRaportu(1, false);
    EXPECT_FALSE(r->Ograniczony);  // opened from the office window
    r->UstawRodzajRaportu(1, true);
    EXPECT_TRUE(r->Ograniczony);
    // Taken after the mode change and before the first refusal, to show at the end that none of
    // the four attempts stored its dates.
    const QDate poprzednieOd = r->DataOd;
    // Too long and too old at once; the message about 31 days shows that the length is checked
    // first.
    Okres(QDate(2024, 1, 1), QDate(2024, 3, 1));
    r->BitBtn2Click();
    // From 10 January to 5 February is 26 days, within the length limit, but the start lies 70
    // days before 20 March, past the 65 allowed.
    Okres(QDate(2024, 1, 10), QDate(2024, 2, 5));
    // The export goes through the same checks as the printout, so it cannot be used to get around
    // the limit.
    r->ButtonCSVClick();
    Okres(QDate(2024, 3, 10), QDate(2024, 3, 9));
    r->BitBtn2Click();
    // With no start the order of dates is not checked, but a limited window insists on a start
    // date. The unlimited one accepts a report without it, as the next test shows.
    r->CheckBoxDataPoczatkowa->setChecked(false);
    r->BitBtn2Click();
    EXPECT_EQ(komunikaty.pokazane,
              (QStringList{QStringLiteral("Zestawienie może obejmować maksymalnie 31 dni!"),
                           QStringLiteral("Zestawienie nie może obejmować okresu sprzed 65 dni!"),
                           QStringLiteral("Data końcowa musi być późniejsza od daty początkowej"),
                           QStringLiteral("Data początkowa musi być wypełniona!")}));
    // Still the one call made before the limit was configured: a refusal stops before the builder.
    EXPECT_EQ(wywolane.size(), 1u);
    EXPECT_EQ(r->DataOd, poprzednieOd);
}

TEST_F(OknoRejestracji, BudowniczowieDostajaZadanie)
{
    r->UstawStanowisko(3);
    r->UstawRodzajRaportu(1, false);
    Okres(QDate(2024, 3, 1), QDate(2024, 3, 20));
    r->ComboBoxStatus->setCurrentIndex(3);
    r->ComboBoxUkladRezerwacji->setCurrentIndex(4);
    r->CheckBoxNrKarty->setChecked(true);
    r->BitBtn2Click();
    ASSERT_EQ(wywolane.size(), 1u);
    EXPECT_EQ(wywolane[0].first, Budowniczy::Rezerwacje);
    // A reference into the vector: it is read before the next press adds an element, which may
    // move the earlier ones.
    const ZadanieZestawienia& z = wywolane[0].second;
    EXPECT_EQ(z.Od, QDate(2024, 3, 1));
    EXPECT_EQ(z.Do, QDate(2024, 3, 20));
    EXPECT_EQ(z.ZakresStanowisk, 3);
    // The entry at index 3 gives 4, so the request carries a status code and not the list
    // position. The layout below is passed on as its index, 4.
    EXPECT_EQ(z.Status, 4);
    EXPECT_EQ(z.Uklad, 4);
    EXPECT_TRUE(z.NrKarty);
    EXPECT_EQ(z.Tytul, QStringLiteral("Zestawienie rezerwacji"));

    r->UstawRodzajRaportu(3, false);
    r->CheckBoxDataPoczatkowa->setChecked(false);
    r->CheckBoxDataKoncowa->setChecked(false);
    // Grouping by unit overrides the chosen station: the scope becomes kKazdaJednostka although
    // station 3 is still set.
    r->CheckBoxGrupujJednostki->setChecked(true);
    r->RadioZbiorcze->setChecked(true);
    // Choosing the month sets both the grouping code 5 and the field name at the end of the title.
    r->RadioPoleMiesiac->setChecked(true);
    r->EditICD10->setText(QStringLiteral("J45"));
    r->BitBtn2Click();
    r->RadioProcedury->setChecked(true);
    r->BitBtn2Click();
    r->RadioCzasLeczenia->setChecked(true);
    r->BitBtn2Click();
    // Both bounds are ticked again so that the request of mode 4 has dates to compare.
    r->CheckBoxDataPoczatkowa->setChecked(true);
    r->CheckBoxDataKoncowa->setChecked(true);
    r->UstawRodzajRaportu(4, false);
    r->BitBtn2Click();
    ASSERT_EQ(wywolane.size(), 5u);
    EXPECT_EQ(wywolane[1].first, Budowniczy::Wizyty);
    EXPECT_FALSE(wywolane[1].second.Od.isValid());
    EXPECT_FALSE(wywolane[1].second.Do.isValid());
    EXPECT_EQ(wywolane[1].second.ZakresStanowisk, kKazdaJednostka);
    EXPECT_EQ(wywolane[1].second.KodGrupowania, 5);
    EXPECT_EQ(wywolane[1].second.Icd10, QStringLiteral("J45"));
    EXPECT_EQ(wywolane[1].second.Tytul, QStringLiteral("Zestawienie zbiorcze wizyt. Grupowanie według pola [miesiąc]"));
    EXPECT_EQ(wywolane[2].first, Budowniczy::Procedury);
    EXPECT_EQ(wywolane[3].first, Budowniczy::CzasLeczenia);
    EXPECT_EQ(wywolane[4].first, Budowniczy::Recepty);
    // Mode 4 brings the start back to Dzisiaj, so the 1 March set at the beginning of the test is
    // gone.
    EXPECT_EQ(wywolane[4].second.Od, QDate(2024, 3, 20));
    // Mode 4 leaves CheckBoxStatus unticked, and the request then carries -1 instead of a code.
    EXPECT_EQ(wywolane[4].second.Status, -1);
    EXPECT_EQ(wywolane[4].second.ZakresStanowisk, 3);  // the unit grouping is hidden and unticked
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

TEST_F(OknoRejestracji, ZestawienieDlaNfzNieOtwieraPustegoDokumentu)
{
    // Without the callback the window runs its own builder, so the message and the page settings
    // below come from the real path.
    r->Generuj = nullptr;
    r->UstawStanowisko(3);
    r->UstawRodzajRaportu(4, false);
    DrukujDoPdf(QStringLiteral("nfz.pdf"));
    // The document before it was a landscape one with a narrow margin.
    TFormCreateWydruk& f = ::FormCreateWydruk();
    f.Strona.Pozioma = true;
    f.Strona.Lewy = 5;
    r->BitBtn2Click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Brak danych do wydruku.")});
    EXPECT_FALSE(QFile::exists(katalog.filePath(QStringLiteral("nfz.pdf"))));
    // The page is set back to portrait with a left margin of 20 even though nothing is printed, so
    // settings of an earlier document do not linger.
    EXPECT_FALSE(f.Strona.Pozioma);
    EXPECT_EQ(f.Strona.Lewy, 20);
}

TEST_F(OknoRejestracji, WyborPacjenta)
{
    FakeUslugi uslugi;
    fake::FormBazaOsob& osoby = uslugi.pacjenci.formBazaOsob;
    osoby.idWybranej = 42;
    // The spaces around the name are deliberate: the window has to trim it before storing and
    // showing it.
    osoby.nazwaWybranej = QStringLiteral(" Nowak Anna ");
    r->UstawStanowisko(3);
    r->UstawRodzajRaportu(1, false);
    r->show();
    Klik(r->ButtonWybierz);
    EXPECT_EQ(r->IdPacjenta, 42);
    EXPECT_EQ(r->NazwaPacjenta, QStringLiteral("Nowak Anna"));
    EXPECT_EQ(r->EditPacjent->text(), QStringLiteral("Nowak Anna"));
    EXPECT_TRUE(r->CheckBoxPacjent->isChecked());
    EXPECT_TRUE(uslugi.wywolania.contains(QStringLiteral("TFormBazaOsob::Przygotuj(-1,true)")));

    Klik(r->CheckBoxPacjent);
    // Unticking clears the number, the name and the text together, so a later report cannot keep a
    // patient who is no longer shown.
    EXPECT_EQ(r->IdPacjenta, -1);
    EXPECT_TRUE(r->NazwaPacjenta.isEmpty());
    EXPECT_TRUE(r->EditPacjent->text().isEmpty());
    Klik(r->CheckBoxPacjent);  // ticking by hand chooses nobody
    EXPECT_EQ(r->IdPacjenta, -1);

    osoby.idWybranej = 7;
    osoby.nazwaWybranej = QStringLiteral("Kowal Jan");
    // A double click on the field opens the same choice as the button and replaces the empty
    // patient.
    QTest::mouseDClick(r->EditPacjent, Qt::LeftButton);
    EXPECT_EQ(r->IdPacjenta, 7);
    EXPECT_EQ(r->EditPacjent->text(), QStringLiteral("Kowal Jan"));
    r->BitBtn2Click();
    ASSERT_EQ(wywolane.size(), 1u);
    EXPECT_EQ(wywolane[0].second.IdPacjenta, 7);
    EXPECT_EQ(wywolane[0].second.Pacjent, QStringLiteral("Kowal Jan"));

    // A list closed without a choice keeps the patient.
    osoby.idWybranej = -1;
    Klik(r->ButtonWybierz);
    EXPECT_EQ(r->IdPacjenta, 7);
    r->hide();
}

TEST_F(OknoRejestracji, EksportCSV)
{
    const int a = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Wiśniewska")},
                           {QStringLiteral("IMIE"), QStringLiteral("Zofia")}});
    // Two reservations at station 3 with different statuses and one at station 5. The export
    // should hold the first two, which proves the station filter works while the status filter is
    // ignored.
    Rezerwacja(a, QStringLiteral("2024-03-05 10:00:00"), 3, 4, QStringLiteral("Porada"));
    Rezerwacja(a, QStringLiteral("2024-03-06 11:00:00"), 3, 0, QStringLiteral("Kontrola"));
    Rezerwacja(a, QStringLiteral("2024-03-06 12:00:00"), 5, 0, QStringLiteral("Inne stanowisko"));
    Wizyta(a, QStringLiteral("2024-03-05 10:00:00"), 3, 100, {{QStringLiteral("rozpoznanie"), QStringLiteral("I10")}});
    Lekarskie({3});

    r->Generuj = nullptr;
    r->UstawStanowisko(3);
    r->UstawRodzajRaportu(1, false);
    Okres(QDate(2024, 3, 1), QDate(2024, 3, 31));
    r->ComboBoxStatus->setCurrentIndex(0);  // "Nowa": the export lists every status anyway

    int pytania = 0;
    // An empty path is what a cancelled save dialog gives: the user is asked once, and nothing is
    // exported or reported.
    r->PlikEksportuCSV = [&] { ++pytania; return QString(); };
    r->ButtonCSVClick();
    EXPECT_EQ(pytania, 1);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());

    const QString plik = katalog.filePath(QStringLiteral("rezerwacje.csv"));
    r->PlikEksportuCSV = [&] { return plik; };
    r->ButtonCSVClick();
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Eksport został wykonany do pliku: [") + plik + QStringLiteral("]")});
    const QList<QStringList> w = wspolne::CzytajCSVPythonem(plik, QStringLiteral("cp1250"), QLatin1Char(';'));
    // One header row and two reservations. The size is asserted first because at() must not go
    // past the end.
    ASSERT_EQ(w.size(), 3);
    EXPECT_EQ(w.at(1).at(15), QStringLiteral("Porada"));
    EXPECT_EQ(w.at(2).at(15), QStringLiteral("Kontrola"));

    // The treatment summary of the visits.
    komunikaty.pokazane.clear();
    const QString plik2 = katalog.filePath(QStringLiteral("czas.csv"));
    r->PlikEksportuCSV = [&] { return plik2; };
    r->UstawRodzajRaportu(3, false);
    r->RadioCzasLeczenia->setChecked(true);
    r->ButtonCSVClick();
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    const QList<QStringList> c = wspolne::CzytajCSVPythonem(plik2, QStringLiteral("cp1250"), QLatin1Char(';'));
    // A header and a single row for the one visit, whose diagnosis I10 was entered above.
    ASSERT_EQ(c.size(), 2);
    EXPECT_TRUE(c.at(1).contains(QStringLiteral("I10")));

    // A file that cannot be written: its message, never the success one, and no file.
    komunikaty.pokazane.clear();
    // The folder "brak" does not exist, so the file cannot be opened for writing.
    const QString zly = katalog.filePath(QStringLiteral("brak/x.csv"));
    r->PlikEksportuCSV = [&] { return zly; };
    r->ButtonCSVClick();
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane.at(0).startsWith(QStringLiteral("Nie można zapisać pliku"))) << komunikaty.pokazane.at(0).toStdString();
    EXPECT_FALSE(QFile::exists(zly));
}

}  // namespace
}  // namespace raporty_test
