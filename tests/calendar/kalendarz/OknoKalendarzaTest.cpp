// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The calendar window over a fixture database: activation from the settings, the side list with and without
// grouping, the group view, the day list, the Monday option, navigation, the pop-up's rules, the clock,
// refreshing and writing an item back.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "StanowiskaTestowe.h"
#include "calendar/ui/Planer.h"
#include "calendar/ui/TFormRejestracjaKalendarz.h"
#include "common/BazaZSzablonu.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"

using namespace kalendarz_test;

namespace {

// Serves both to make the template database and to open the copy of it, so the two calls in SetUp
// must be given the same value.
const QByteArray kKlucz = QByteArrayLiteral("klucz-okna");
const QDate kDzis(2026, 3, 11);  // a Wednesday

// Gives each test its own window over its own copy of the template database, with the clock, the
// station list and the message output replaced by test versions. The window also works through
// globals (MirDM, FolderDanych, Ust, ListaStanowisk), so SetUp fills them before the window is
// built and TearDown destroys the window before clearing them.
class OknoKalendarza : public ::testing::Test {
protected:
    // A failed ASSERT leaves SetUp at once. GoogleTest then skips the test body but still runs
    // TearDown, which therefore has to cope with a window that was never created.
    void SetUp() override
    {
        ASSERT_TRUE(m_katalog.isValid());
        QString blad;
        const QString wzor = wspolne::WzorzecBazy(kKlucz, &blad);
        ASSERT_FALSE(wzor.isEmpty()) << blad.toStdString();
        // Tests insert, update and delete rows, so they work on a copy and the shared template
        // keeps its contents for the next test.
        ASSERT_TRUE(QFile::copy(wzor, Plik()));
        ASSERT_TRUE(dm.ADOBazaMirovel.Open(Plik(), kKlucz, false, &blad)) << blad.toStdString();
        MirDM = &dm;
        FolderDanych = m_katalog.path() + QLatin1Char('/');
        // Ust is global and the menu actions in these tests write to it. Starting from default
        // settings keeps one test's choices out of the next; the lines below set the values the
        // expectations count on.
        Ust = Ustawienia();
        Ust.RezerwacjaLiczbaDni = 7;
        Ust.GrupowanieStanowisk = true;
        Ust.gPrzestawLiczbeDni = true;
        // Chosen for the edge cases of the side list: "Lek" and "lek" differ only in letter case,
        // station 3 alone has 10 places, station 4 is alone in its group, and station 5 has an
        // empty group.
        stanowiska = {Stanowisko(1, QStringLiteral("Gabinet 1"), QStringLiteral("Lek"), 15, 1, TydzienPracy()),
                      Stanowisko(2, QStringLiteral("Gabinet 2"), QStringLiteral("lek"), 15, 1, TydzienPracy()),
                      Stanowisko(3, QStringLiteral("Joga"), QStringLiteral("Rehab"), 30, 10, TydzienPracy()),
                      Stanowisko(4, QStringLiteral("Stary"), QStringLiteral("Archiwum"), 15),
                      Stanowisko(5, QStringLiteral("Bez grupy"), QString(), 60)};
        // Makes station 4 inactive, so neither it nor its group "Archiwum" may appear in the side
        // list, and a caller asking for it gets another station.
        stanowiska[3].STATUS = QStringLiteral("Nie");
        okno = std::make_unique<TFormRejestracjaKalendarz>();
        // A fixed "now" keeps the expected dates and day offsets the same on whatever day the
        // tests run.
        okno->Teraz = [] { return QDateTime(kDzis, QTime(10, 7), Qt::UTC); };
        // Reads the fixture's list at the time of the call, not now, so a test may replace
        // stanowiska up to the moment it calls Aktywuj. Clearing first keeps a repeated reload
        // from doubling the stations.
        okno->PrzeladujStanowiska = [this] {
            ListaStanowisk.Wyczysc();
            for (const MirStanowisko& st : stanowiska)
                ListaStanowisk.Dodaj(st);
        };
        // Messages are collected in k.pokazane, where a test can check their text and number.
        okno->Komunikaty = &k;
        okno->resize(1000, 600);
    }
    void TearDown() override
    {
        // The window holds a pointer to k, and k is declared after okno, so it would be destroyed
        // first if the window were left to the fixture's destructor. The reset also comes while
        // the station list and MirDM are still in place.
        okno.reset();
        ListaStanowisk.Wyczysc();
        MirDM = nullptr;
    }
    QString Plik() const { return m_katalog.filePath(QStringLiteral("mirovel.db")); }
    // Inserts a row straight into the table, past the window, so an open window shows it only
    // after a refresh. The key is repeated in the subject, which lets tests recognise a booking by
    // its caption: key "a" gives "Pacjent a". The status is always 1, and the end is counted from
    // the start in minutes.
    void Rezerwacja(const QString& klucz, int st, const QDateTime& od, int minuty, int pacjent = 5, int img = 0)
    {
        wspolne::Wykonaj(dm.ADOBazaMirovel,
                         QStringLiteral("INSERT INTO Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, "
                                        "ENDTIME, SUBJECT, status, IMG) VALUES (?,?,?,?,?,?,1,?)"),
                         {klucz, st, pacjent, mir::DataCzasNaIso(od), mir::DataCzasNaIso(od.addSecs(60 * minuty)),
                          QStringLiteral("Pacjent ") + klucz, img});
    }
    static QDateTime Czas(const QDate& d, int godz, int min = 0) { return mir::DataCzasScienny(d, QTime(godz, min)); }
    // Opens the window as a caller would, with the settings handed over before it is shown. The
    // default station is 2, not the first one, so a fall back to station 1 cannot pass for
    // success. A failed ASSERT here ends only this helper, not the test that called it.
    void Aktywuj(int idStanowiska = 2)
    {
        UstawieniaFormRejestracjaKalendarz u;
        u.IdStanowiska = idStanowiska;
        okno->Ustaw(u);
        okno->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    }
    QStringList Wpisy() const
    {
        QStringList w;
        for (int i = 0; i < okno->ListViewStanowiska->count(); ++i)
            w << okno->ListViewStanowiska->item(i)->text();
        return w;
    }
    // Picks an entry of the side list by its whole text. Exactly one entry must match, so a group
    // and a station with the same name could not be told apart here.
    void Wybierz(const QString& tekst)
    {
        const QList<QListWidgetItem*> w = okno->ListViewStanowiska->findItems(tekst, Qt::MatchExactly);
        ASSERT_EQ(w.size(), 1) << tekst.toStdString();
        okno->ListViewStanowiska->setCurrentItem(w.first());
    }
    // Sorted, so that comparisons do not depend on the order in which the planner holds its items.
    QStringList Tytuly() const
    {
        QStringList w;
        for (int i = 0; i < okno->Planner1->LiczbaElementow(); ++i)
            w << okno->Planner1->Element(i)->CaptionText;
        w.sort();
        return w;
    }

    // Declared before dm and so destroyed after it: the directory with the database file outlives
    // the connection to it.
    QTemporaryDir m_katalog;
    TMirDM dm;
    QList<MirStanowisko> stanowiska;
    std::unique_ptr<TFormRejestracjaKalendarz> okno;
    wspolne::ZapisKomunikatow k;
};

// The week shown runs from 11 to 17 March. Of the five bookings only "a" and "b" belong to station
// 2 and start within it; "c" starts on the 10th, "e" on the 18th, and "d" is at station 1.
TEST_F(OknoKalendarza, ActivationShowsTheCallersStationForAWeekFromToday)
{
    Rezerwacja(QStringLiteral("a"), 2, Czas(kDzis, 9), 30);
    Rezerwacja(QStringLiteral("b"), 2, Czas(kDzis.addDays(6), 23, 30), 60);  // crosses midnight: its start day
    Rezerwacja(QStringLiteral("c"), 2, Czas(kDzis.addDays(-1), 9), 30);      // before the first day
    Rezerwacja(QStringLiteral("d"), 1, Czas(kDzis, 9), 30);                  // another station
    Rezerwacja(QStringLiteral("e"), 2, Czas(kDzis.addDays(7), 9), 30);       // after the last day
    Aktywuj(2);
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Terminarz"));
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(QLatin1Char('|')).toStdString();
    // The entry for all comes first, then the groups, then the active stations. "lek" is folded
    // into "Lek", the empty group of station 5 gets no entry, and "Archiwum" is missing because
    // its one station is inactive.
    EXPECT_EQ(Wpisy(), (QStringList{QStringLiteral("-- wszystkie --"), QStringLiteral("Lek"), QStringLiteral("Rehab"),
                                    QStringLiteral("Gabinet 1"), QStringLiteral("Gabinet 2"), QStringLiteral("Joga"),
                                    QStringLiteral("Bez grupy")}));
    EXPECT_EQ(okno->ListViewStanowiska->currentItem()->text(), QStringLiteral("Gabinet 2"));
    // The caller's station is made the current entry without being selected, so code that asks for
    // selectedItems() finds nothing right after activation.
    EXPECT_TRUE(okno->ListViewStanowiska->selectedItems().isEmpty());
    EXPECT_TRUE(okno->HTMLabelTekst->isHidden());
    EXPECT_EQ(okno->IdStanowiska, 2);
    EXPECT_FALSE(okno->WidokGrupy);
    EXPECT_EQ(okno->LiczbaDni, 7);
    EXPECT_EQ(okno->AdvComboBoxLiczbDni->currentText(), QStringLiteral("tydzień"));
    EXPECT_EQ(okno->DateTimePicker1->date(), kDzis);
    EXPECT_EQ(okno->DateTimePicker1->displayFormat(), QStringLiteral("dd-MM-yyyy"));
    // With a single station each position is one day, so all seven positions carry the same
    // station number and DniPozycji tells them apart.
    EXPECT_EQ(okno->StanowiskaPozycji, QVector<int>(7, 2));
    EXPECT_EQ(okno->DniPozycji.first(), mir::NumerDnia(kDzis));
    EXPECT_EQ(okno->Planner1->Geometria().Pozycje(), 7);
    EXPECT_EQ(okno->Planner1->Geometria().PierwszyWiersz(), 28);
    EXPECT_EQ(okno->Planner1->KolorKomorki(0, 30), 0xB9FFB9u);
    EXPECT_EQ(okno->Planner1->KolorKomorki(3, 40), 0xCECEFFu);
    EXPECT_EQ(okno->Planner1->NaglowekPozycji(1).right(3), QStringLiteral(" +1"));
    EXPECT_EQ(Tytuly(), (QStringList{QStringLiteral("Pacjent a"), QStringLiteral("Pacjent b")}));
    EXPECT_EQ(okno->IdKopiowanejRezerwacji, -1);
    // The path is built from FolderDanych, which SetUp points at the temporary directory.
    EXPECT_EQ(okno->PlikImportuGrafiku, m_katalog.filePath(QStringLiteral("grafik_eksport.mirx")));
    EXPECT_TRUE(okno->GrupowaniestanowiskwgpolaTYP1->isChecked());
    EXPECT_TRUE(okno->Dlagrupywidok1dziedlawybranegostanowiskatydzie1->isChecked());
    EXPECT_FALSE(okno->Autmatycznaszerokokolumn1->isChecked());
    EXPECT_FALSE(okno->WTrakcieUstawiania);
    EXPECT_FALSE(TFormRejestracjaKalendarz::WidocznaWgZasad(okno->ZapiszdoformatuHTML1));
    EXPECT_TRUE(TFormRejestracjaKalendarz::WidocznaWgZasad(okno->Zestawieniepacjentwtabelka1));
    for (const char* menu : {"Widok1", "Plik1"})
        EXPECT_TRUE(okno->findChild<QMenu*>(QLatin1String(menu))->menuAction()->isVisible()) << menu;
    // The reservation crossing midnight shows on its start day only.
    const mir::PlanerElement* e = nullptr;
    for (int i = 0; i < okno->Planner1->LiczbaElementow(); ++i)
        if (okno->Planner1->Element(i)->DBKey == QLatin1String("b"))
            e = okno->Planner1->Element(i);
    ASSERT_TRUE(e);
    // Position 6 is the seventh day, 17 March, where "b" starts at 23:30. Its end, 00:30 on the
    // 18th, lies past the last position.
    EXPECT_EQ(e->ItemPos, 6);
    EXPECT_TRUE(e->ReadOnly);
    EXPECT_EQ(e->Color, 0xFF0000u);
}

// Station 4 exists but is inactive, while -1 and 77 match no station; all three must lead to
// station 1.
TEST_F(OknoKalendarza, AnInactiveOrUnknownCallersStationFallsBackToTheFirstActive)
{
    for (int id : {4, -1, 77}) {
        // The same window serves all three rounds, so it is hidden first to make each Aktywuj a
        // fresh showing.
        okno->hide();
        Aktywuj(id);
        EXPECT_EQ(okno->IdStanowiska, 1) << id;
        EXPECT_EQ(okno->ListViewStanowiska->currentItem()->text(), QStringLiteral("Gabinet 1")) << id;
        // value(0) yields 0 for an empty vector, so a window without positions fails the
        // comparison instead of stopping the run.
        EXPECT_EQ(okno->StanowiskaPozycji.value(0), 1) << id;
    }
}

TEST_F(OknoKalendarza, NoActiveStationShowsTheNotice)
{
    // Keeps just the inactive station. The window then explains itself in its label, with no
    // message shown, no positions in the planner and -1 as the current station.
    stanowiska = {stanowiska[3]};
    Aktywuj(4);
    EXPECT_EQ(Wpisy(), QStringList{QStringLiteral("-- wszystkie --")});
    EXPECT_TRUE(okno->HTMLabelTekst->isVisible());
    EXPECT_TRUE(okno->HTMLabelTekst->text().contains(QStringLiteral("W programie nie zdefiniowano stanowisk.")));
    EXPECT_EQ(okno->Planner1->Geometria().Pozycje(), 0);
    EXPECT_EQ(okno->IdStanowiska, -1);
    EXPECT_TRUE(k.pokazane.isEmpty());
}

TEST_F(OknoKalendarza, SideListWithoutGroupingAndTheGroupView)
{
    Ust.GrupowanieStanowisk = false;
    Rezerwacja(QStringLiteral("g1"), 1, Czas(kDzis, 9), 30);
    // Patient -10 with IMG 4 stands for a group booking. On a station with 10 places its caption
    // becomes "4 / 10   (6)": 4 of 10, with 10 - 4 = 6 remaining.
    Rezerwacja(QStringLiteral("g3"), 3, Czas(kDzis, 9), 60, -10, 4);
    Rezerwacja(QStringLiteral("jutro"), 1, Czas(kDzis.addDays(1), 9), 30);
    Aktywuj(1);
    EXPECT_EQ(Wpisy(), (QStringList{QStringLiteral("-- wszystkie --"), QStringLiteral("Gabinet 1"),
                                    QStringLiteral("Gabinet 2"), QStringLiteral("Joga"), QStringLiteral("Bez grupy")}));
    // The grouping item rebuilds the list with the groups and stores its state.
    okno->GrupowaniestanowiskwgpolaTYP1->trigger();
    EXPECT_TRUE(Ust.GrupowanieStanowisk);
    EXPECT_EQ(Wpisy().mid(1, 2), (QStringList{QStringLiteral("Lek"), QStringLiteral("Rehab")}));

    Wybierz(QStringLiteral("-- wszystkie --"));
    EXPECT_TRUE(okno->WidokGrupy);
    EXPECT_EQ(okno->GrupaStanowisk, QString());
    // Entering the group view cuts the days to one because gPrzestawLiczbeDni is on. The change
    // holds for the window only: the stored setting stays at 7, here and after the return to a
    // station below.
    EXPECT_EQ(okno->LiczbaDni, 1);
    EXPECT_EQ(Ust.RezerwacjaLiczbaDni, 7);
    EXPECT_EQ(okno->AdvComboBoxLiczbDni->currentText(), QStringLiteral("1 dzień"));
    EXPECT_FALSE(okno->CheckBoxStartPon->isEnabled());
    // With one day shown, each position is an active station. Position numbers are therefore not
    // station numbers: index 3 holds station 5, as the inactive station 4 is left out.
    EXPECT_EQ(okno->StanowiskaPozycji, (QVector<int>{1, 2, 3, 5}));
    EXPECT_EQ(okno->Planner1->NaglowekPozycji(2), QStringLiteral("Joga"));
    EXPECT_TRUE(okno->Planner1->NaglowekGrupy(0).endsWith(QStringLiteral(" 2026")));
    // The booking "jutro" is missing since it starts on the next day, outside the single day
    // shown.
    EXPECT_EQ(Tytuly(), (QStringList{QStringLiteral("4 / 10   (6)"), QStringLiteral("Pacjent g1")}));
    EXPECT_EQ(okno->IdStanowiska, 1);  // the station of the first position
    EXPECT_EQ(okno->LabelTytul->text(), QStringLiteral("[Lek]  -> Gabinet 1"));
    EXPECT_EQ(okno->StanowiskoPozycji(2), 3);

    // A group of the list: TYP compared exactly, so "lek" is not in "Lek".
    Wybierz(QStringLiteral("Lek"));
    EXPECT_EQ(okno->GrupaStanowisk, QStringLiteral("Lek"));
    EXPECT_EQ(okno->StanowiskaPozycji, (QVector<int>{1}));

    // Back to a station: six days.
    Wybierz(QStringLiteral("Joga"));
    EXPECT_FALSE(okno->WidokGrupy);
    EXPECT_EQ(okno->IdStanowiska, 3);
    EXPECT_EQ(okno->LiczbaDni, 6);
    EXPECT_EQ(okno->AdvComboBoxLiczbDni->currentText(), QStringLiteral("6 dni "));
    EXPECT_TRUE(okno->CheckBoxStartPon->isEnabled());
    // The number of places comes from the chosen station, so it changes with each choice in the
    // list.
    EXPECT_EQ(okno->MaksMiejsc, 10);
    EXPECT_EQ(okno->LabelTytul->text(), QStringLiteral("[Rehab]  -> Joga"));
    EXPECT_EQ(Ust.RezerwacjaLiczbaDni, 7);
}

// Groups appear once whatever their letter case (the first met stays), in Polish alphabetical order.
TEST_F(OknoKalendarza, GroupsOnceEachInPolishOrder)
{
    // Station 3 comes before station 4, so the spelling "chirurgia" is the one kept. Comparing by
    // character codes would put "Dieta" before "chirurgia" and "Ćwiczenia" after "zabiegi", so the
    // expected order needs Polish collation.
    stanowiska = {Stanowisko(1, QStringLiteral("A"), QStringLiteral("Dieta")),
                  Stanowisko(2, QStringLiteral("B"), QStringLiteral("Ćwiczenia")),
                  Stanowisko(3, QStringLiteral("C"), QStringLiteral("chirurgia")),
                  Stanowisko(4, QStringLiteral("D"), QStringLiteral("Chirurgia")),
                  Stanowisko(5, QStringLiteral("E"), QStringLiteral("zabiegi"))};
    Aktywuj(1);
    EXPECT_EQ(Wpisy().mid(0, 5), (QStringList{QStringLiteral("-- wszystkie --"), QStringLiteral("chirurgia"),
                                              QStringLiteral("Ćwiczenia"), QStringLiteral("Dieta"),
                                              QStringLiteral("zabiegi")}));
}

TEST_F(OknoKalendarza, WithoutTheDaySwitchTheDayCountStays)
{
    Ust.gPrzestawLiczbeDni = false;
    Aktywuj(2);
    Wybierz(QStringLiteral("-- wszystkie --"));
    EXPECT_EQ(okno->LiczbaDni, 7);
    // Without the switch the group view keeps all seven days, and each of the 4 active stations
    // takes a position for every day: 28 in all.
    EXPECT_EQ(okno->StanowiskaPozycji.size(), 4 * 7);
    EXPECT_EQ(okno->Planner1->Geometria().StalaSzerokosc(), 80);
    // The automatic width makes the positions share the width from the next reload on.
    okno->Autmatycznaszerokokolumn1->trigger();
    EXPECT_TRUE(Ust.gAutomatycznaSzerokoscKolumn);
    okno->ZaladujGrafik(false);
    // Zero means no fixed width, where the 80 above was one.
    EXPECT_EQ(okno->Planner1->Geometria().StalaSzerokosc(), 0);
    // The day-switch item stores its state.
    okno->Dlagrupywidok1dziedlawybranegostanowiskatydzie1->trigger();
    EXPECT_TRUE(Ust.gPrzestawLiczbeDni);
}

TEST_F(OknoKalendarza, DayCountFromTheSettingsAndFromTheList)
{
    // A stored count of 10 is used as it is, although the box then reads "6 dni ". The text of the
    // box is thus no reliable source for the number of days; LiczbaDni is.
    Ust.RezerwacjaLiczbaDni = 10;
    Aktywuj(2);
    EXPECT_EQ(okno->LiczbaDni, 10);
    EXPECT_EQ(okno->StanowiskaPozycji.size(), 10);
    EXPECT_EQ(okno->AdvComboBoxLiczbDni->currentText(), QStringLiteral("6 dni "));
    EXPECT_TRUE(okno->CheckBoxStartPon->isEnabled());
    struct Przypadek {
        int indeks, dni;
        bool poniedzialek;
    };
    // The Monday option is offered from five days up: the last two cases, 4 and 5 days, sit on
    // either side of that limit.
    for (const Przypadek& c : {Przypadek{7, 14, true}, Przypadek{8, 30, true}, Przypadek{9, 40, true},
                               Przypadek{3, 4, false}, Przypadek{4, 5, true}}) {
        okno->AdvComboBoxLiczbDni->setCurrentIndex(c.indeks);
        // QComboBox emits activated only for a choice made by the user, so setCurrentIndex alone
        // would not count as one and the signal is sent by hand.
        emit okno->AdvComboBoxLiczbDni->activated(c.indeks);
        EXPECT_EQ(okno->LiczbaDni, c.dni);
        EXPECT_EQ(Ust.RezerwacjaLiczbaDni, c.dni);
        EXPECT_EQ(okno->StanowiskaPozycji.size(), c.dni);
        EXPECT_EQ(okno->CheckBoxStartPon->isEnabled(), c.poniedzialek) << c.dni;
    }
}

TEST_F(OknoKalendarza, MondayOptionDatePickerAndNavigation)
{
    Ust.RezerwacjaOdPoniedzialku = true;
    Aktywuj(2);
    // 11 March is a Wednesday, so the Monday of its week is two days earlier, 9 March.
    const QDate pon = kDzis.addDays(-2);
    EXPECT_TRUE(okno->CheckBoxStartPon->isChecked());
    EXPECT_EQ(okno->DateTimePicker1->date(), pon);
    EXPECT_EQ(okno->DniPozycji.first(), mir::NumerDnia(pon));

    // With seven days shown an arrow moves a whole week: on to 16 March, then twice back to 2
    // March. The box stays ticked, so a date changed by the arrows is not treated as a date picked
    // by the user.
    okno->Planner1PlannerNext();
    EXPECT_EQ(okno->DateTimePicker1->date(), pon.addDays(7));
    okno->Planner1PlannerPrev();
    okno->Planner1PlannerPrev();
    EXPECT_EQ(okno->DateTimePicker1->date(), pon.addDays(-7));
    EXPECT_TRUE(okno->CheckBoxStartPon->isChecked());
    EXPECT_EQ(okno->DniPozycji.first(), mir::NumerDnia(pon.addDays(-7)));

    // With three days the arrows move one day whatever the option says.
    okno->AdvComboBoxLiczbDni->setCurrentIndex(2);
    emit okno->AdvComboBoxLiczbDni->activated(2);
    okno->Planner1PlannerNext();
    // From 2 March one day forward is 3 March, six days before the Monday of the 9th.
    EXPECT_EQ(okno->DateTimePicker1->date(), pon.addDays(-6));

    // A date picked turns the option off and stores it so.
    okno->DateTimePicker1->setDate(QDate(2026, 4, 2));
    EXPECT_FALSE(okno->CheckBoxStartPon->isChecked());
    EXPECT_FALSE(Ust.RezerwacjaOdPoniedzialku);
    EXPECT_EQ(okno->DniPozycji.first(), mir::NumerDnia(QDate(2026, 4, 2)));

    // Ticking the box again moves to the Monday of the picked week.
    okno->AdvComboBoxLiczbDni->setCurrentIndex(6);
    emit okno->AdvComboBoxLiczbDni->activated(6);
    okno->CheckBoxStartPon->click();
    EXPECT_TRUE(Ust.RezerwacjaOdPoniedzialku);
    // 2 April 2026 is a Thursday; its week starts on 30 March, in the previous month.
    EXPECT_EQ(okno->DateTimePicker1->date(), QDate(2026, 3, 30));
    EXPECT_EQ(okno->DniPozycji.first(), mir::NumerDnia(QDate(2026, 3, 30)));
}

// The pop-up's rules depend on the selected item, the copied reservation and the number of places
// at the station. The enabled states are worked out in PopupMenu1Popup, so it has to be called
// again after the selection or the copy changes.
TEST_F(OknoKalendarza, PopupEnablingAndReservationItems)
{
    Rezerwacja(QStringLiteral("a"), 2, Czas(kDzis, 9), 30);
    Aktywuj(2);
    okno->PopupMenu1Popup();
    for (QAction* a : {okno->Edytujrezerwacj1, okno->Usun1, okno->Kopiujpacjenta1, okno->Kopiuj1,
                       okno->Wkejskopiowanrezerwacj1})
        EXPECT_FALSE(TFormRejestracjaKalendarz::WlaczonaWgZasad(a)) << a->objectName().toStdString();
    ASSERT_EQ(okno->Planner1->LiczbaElementow(), 1);
    okno->Planner1->ZaznaczElement(okno->Planner1->Element(0));
    // Any number other than the initial -1 counts as a copied reservation here. Nothing is pasted,
    // so no row with this number is needed.
    okno->IdKopiowanejRezerwacji = 12;
    okno->PopupMenu1Popup();
    for (QAction* a : {okno->Edytujrezerwacj1, okno->Usun1, okno->Kopiujpacjenta1, okno->Kopiuj1,
                       okno->Wkejskopiowanrezerwacj1})
        EXPECT_TRUE(TFormRejestracjaKalendarz::WlaczonaWgZasad(a)) << a->objectName().toStdString();

    // Station 2 has one place and offers the single booking; "Joga" with its 10 places offers the
    // group booking instead.
    EXPECT_TRUE(TFormRejestracjaKalendarz::WidocznaWgZasad(okno->Rezerwujtermin1));
    EXPECT_FALSE(TFormRejestracjaKalendarz::WidocznaWgZasad(okno->Rezerwacjagrupowa1));
    Wybierz(QStringLiteral("Joga"));
    EXPECT_FALSE(TFormRejestracjaKalendarz::WidocznaWgZasad(okno->Rezerwujtermin1));
    EXPECT_TRUE(TFormRejestracjaKalendarz::WidocznaWgZasad(okno->Rezerwacjagrupowa1));
    // An unknown station also gets MaksMiejsc 1, yet neither booking item is shown. One place is
    // therefore not enough for the single booking to appear; the station must be known as well.
    okno->UstawTytulStanowiska(99);
    EXPECT_EQ(okno->LabelTytul->text(), QStringLiteral("?"));
    EXPECT_EQ(okno->MaksMiejsc, 1);
    EXPECT_FALSE(TFormRejestracjaKalendarz::WidocznaWgZasad(okno->Rezerwujtermin1));
    EXPECT_FALSE(TFormRejestracjaKalendarz::WidocznaWgZasad(okno->Rezerwacjagrupowa1));
}

TEST_F(OknoKalendarza, ClockBalloonAndSidePanel)
{
    Aktywuj(2);
    EXPECT_EQ(okno->Timer1->interval(), 5000);
    EXPECT_TRUE(okno->Timer1->isActive());
    okno->Teraz = [] { return QDateTime(QDate(2026, 12, 6), QTime(8, 5), Qt::UTC); };
    // Called directly, as waiting for the timer would take five seconds.
    okno->Timer1Timer();
    EXPECT_EQ(okno->LabelGodzina->text(), QStringLiteral("niedziela, 06 grudnia 2026\n08:05"));
    okno->hide();
    okno->Teraz = [] { return QDateTime(QDate(2026, 12, 7), QTime(9, 0), Qt::UTC); };
    // The clock runs while the window is hidden too.
    okno->Timer1->setInterval(5);
    QTest::qWait(40);
    EXPECT_EQ(okno->LabelGodzina->text(), QStringLiteral("poniedziałek, 07 grudnia 2026\n09:00"));

    // A child of a hidden window never counts as visible, so the window must be shown again for
    // the panel checks to mean anything.
    okno->show();
    okno->PanelStanowiska->close();
    EXPECT_FALSE(okno->PanelStanowiska->isVisible());
    okno->Edytujmirovele1->trigger();
    EXPECT_TRUE(okno->PanelStanowiska->isVisible());
}

TEST_F(OknoKalendarza, RefreshKeepsTheLayoutAndReplacesTheItems)
{
    Rezerwacja(QStringLiteral("a"), 2, Czas(kDzis, 9), 30);
    Aktywuj(2);
    // Row 40 is well away from row 28, the planner's first row after activation, so a refresh that
    // scrolled back to the start would be noticed.
    okno->Planner1->UstawGornyWiersz(40);
    Rezerwacja(QStringLiteral("nowa"), 2, Czas(kDzis.addDays(1), 11), 30);
    wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("DELETE FROM Schedules WHERE KEYFIELD='a'"));
    okno->Odswiez();
    EXPECT_EQ(Tytuly(), QStringList{QStringLiteral("Pacjent nowa")});
    EXPECT_EQ(okno->Planner1->GornyWiersz(), 40);
    // The new booking is for tomorrow, which is position 1 when the week starts today.
    EXPECT_EQ(okno->Planner1->Element(0)->ItemPos, 1);
}

// Writes a moved item back, reads it again, then tries to write it once its row is gone.
TEST_F(OknoKalendarza, AnItemIsWrittenWithTheStationOfItsPosition)
{
    Rezerwacja(QStringLiteral("{A}"), 1, Czas(kDzis, 9), 30);
    Aktywuj(2);
    Wybierz(QStringLiteral("-- wszystkie --"));
    ASSERT_EQ(okno->Planner1->LiczbaElementow(), 1);
    mir::PlanerElement* e = okno->Planner1->Element(0);
    // Moved to the third station's column an hour later, as a drag would leave it.
    e->ItemPos = 2;
    e->ItemStartTime = Czas(kDzis, 10);
    e->ItemEndTime = Czas(kDzis, 11);
    ASSERT_TRUE(okno->ZapiszRezerwacje(*e));
    EXPECT_EQ(wspolne::Wartosc(dm.ADOBazaMirovel, QStringLiteral("SELECT ID_STANOWISKA || ' ' || STARTTIME || ' ' || "
                                                                 "SUBJECT FROM Schedules")),
              QVariant(QStringLiteral("3 2026-03-11 10:00:00 Pacjent {A}")));

    // A reload shows it in its new column; the balloon adds the referring unit.
    wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("UPDATE Schedules SET REZ_I_MSC='Szpital', REZ_I=1"));
    okno->Odswiez();
    ASSERT_EQ(okno->Planner1->LiczbaElementow(), 1);
    // The refresh replaced the planner's items, so the earlier pointer must not be used and the
    // item is fetched again.
    e = okno->Planner1->Element(0);
    EXPECT_EQ(e->ItemPos, 2);
    EXPECT_EQ(e->Attachement, QStringLiteral("a"));
    QString dymek = e->Hint;
    // The handler extends the string passed to it by reference. Since dymek is a copy, the item's
    // own Hint keeps its text.
    emit okno->Planner1->Dymek(e, dymek);
    EXPECT_EQ(dymek, QStringLiteral("Pacjent {A}\r\nSzpital"));

    // Deleted elsewhere meanwhile: refused with the message.
    wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("DELETE FROM Schedules"));
    EXPECT_FALSE(okno->ZapiszRezerwacje(*e));
    // The whole list is compared, so this also proves that the successful write earlier showed no
    // message.
    EXPECT_EQ(k.pokazane, QStringList{mir::kUsunietaPozycja});
}

TEST_F(OknoKalendarza, AFailingQueryLeavesNoItemsAndSaysWhy)
{
    Rezerwacja(QStringLiteral("a"), 2, Czas(kDzis, 9), 30);
    Aktywuj(2);
    ASSERT_EQ(okno->Planner1->LiczbaElementow(), 1);
    // Closing the connection makes the next query fail. The item loaded before must disappear
    // rather than stay on screen as if current, and the user gets exactly one message.
    dm.ADOBazaMirovel.Close();
    okno->Odswiez();
    EXPECT_EQ(okno->Planner1->LiczbaElementow(), 0);
    EXPECT_EQ(k.pokazane.size(), 1);
}

}  // namespace
