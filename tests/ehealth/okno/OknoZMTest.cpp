// The medical-events window on a real encrypted database: the list with its filters and counts, the buttons,
// the row colours, the log and waiting label, reset and archive, sending one or all visits through a stand-in
// send, the station checks, and the go-to-visit choice.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <memory>

#include "common/BazaZSzablonu.h"
#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/MirovelBazaModule.h"
#include "data/raport/RaportForm.h"
#include "data/stanowiska/Stanowiska.h"
#include "ehealth/OknoTestowe.h"
#include "ehealth/SesjaZM.h"
#include "ehealth/ui/TFormZM.h"
#include "ehealth/ui/UslugiEZdrowiaImpl.h"
#include "shell/Ustawienia.h"

namespace {

// The same key opens the copied template database in SetUp; the tests work on that copy, so rows
// they insert or delete stay inside the temporary directory.
const QByteArray kKlucz = QByteArrayLiteral("klucz testowy");
// Fixed "today" that is also given to the window in SetUp. Visits are dated backwards from it, so
// the period filters give the same result whatever day the tests run.
const QDate kDzis(2026, 6, 15);

// Each test gets a fresh database copy, a data module installed in the global MirDM, three
// stations, one patient and a window that has not been opened yet. A test inserts its visits
// first, then calls Otworz, because the window shows what it read at the last load.
class OknoZMTest : public ::testing::Test {
protected:
    // The order matters: the database must be open before rows are inserted, and the station rows
    // must exist before WczytajStanowiska reads them. A failed ASSERT leaves SetUp early;
    // GoogleTest then skips the test body but still runs TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(katalog.isValid());
        QString blad;
        dm = std::make_unique<TMirDM>();
        ASSERT_TRUE(wspolne::OtworzKopieWzorca(dm->ADOBazaMirovel, katalog.filePath("baza.db"), kKlucz, &blad))
            << blad.toStdString();
        // The previous global module is remembered so that TearDown can put it back before this
        // one is destroyed.
        poprzedni = MirDM;
        MirDM = dm.get();
        // Two stations that report and one that does not. The third is there to prove that its
        // visits and its name stay out of the list, the counts and the station choice.
        st1 = Stanowisko("Gabinet 1", "dr Nowak", 1);
        st2 = Stanowisko("Gabinet 2", "dr Kowal", 1);
        stBez = Stanowisko("Rejestracja", "", 0);
        pacjent = wspolne::WstawWiersz(db(), "insert into kartoteka (NAZWISKO, IMIE) values ('Zając', 'Łucja')");
        ASSERT_TRUE(WczytajStanowiska(*dm, true));
        okno = std::make_unique<TFormZM>();
        // Messages go to a recorder instead of the screen, so a test does not stop at a dialog and
        // can check the texts in komunikaty.pokazane.
        okno->Komunikaty = &komunikaty;
        okno->Dzisiaj = kDzis;
    }

    void TearDown() override
    {
        // The window goes first, while the module and its database are still alive. The station
        // lists are global and would carry this test's stations into the next one. MirDM is
        // restored before dm is reset, so the global never points to a destroyed module.
        okno.reset();
        ListaStanowisk.Wyczysc();
        ListaWszystkichStanowisk.Wyczysc();
        MirDM = poprzedni;
        dm.reset();
    }

    mir::DbConnection& db() { return dm->ADOBazaMirovel; }

    // Returns the new station's id. The type is fixed at 0 and no reporting settings are written,
    // which is why a real send for such a station cannot get through the checks.
    int Stanowisko(const char* nazwa, const char* lekarz, int raportuj)
    {
        return wspolne::WstawWiersz(db(),
                                    "insert into STANOWISKA (NAZWA, NAZWA_LEKARZA, ZMRaportuj, typ_sta) values (?,?,?,0)",
                                    {QString::fromUtf8(nazwa), QString::fromUtf8(lekarz), raportuj});
    }

    /// A visit `dni` days before today at `godzina`.
    int Wizyta(int status, int stanowisko, const QString& rodzaj = QStringLiteral("4 Porada"), int dni = 1,
               QTime godzina = QTime(10, 0), int platnik = 2, const QString& oddzial = QStringLiteral("07 - Mazowiecki"))
    {
        // The reference "ref-1" and version "2" are written for every status, so later tests can
        // tell whether an action kept or cleared them. With the default arguments the visit is at
        // 10:00 yesterday, after the start of even the shortest period, so the period filter does
        // not hide it.
        return wspolne::WstawWiersz(
            db(),
            "insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, ZMStatus, idstanowisko, ZMTypZdarzenia, "
            "ZMPayor, ZMNFZOddzial, ZMRefID, ZMVersion) values (?,?,?,?,?,?,?,?,?,?)",
            {pacjent, QDateTime(kDzis.addDays(-dni), godzina), QStringLiteral("Wizyta"), status, stanowisko, rodzaj,
             platnik, oddzial, QStringLiteral("ref-1"), QStringLiteral("2")});
    }

    // Can be called several times in one test: clearing Zainicjowany makes Inicjuj run again on
    // the same window. With tylko the window is bound to station st; without it the user picks a
    // station. Check boxes set by Boksy beforehand keep their state, and several tests rely on
    // that.
    void Otworz(bool tylko = false, int st = -1)
    {
        okno->UstawStanowisko(tylko, st);
        okno->Zainicjowany = false;
        okno->Inicjuj();
        okno->UstawPrzyciski();
    }

    QStringList Kolumna(int k) const
    {
        QStringList w;
        for (int i = 0; i < okno->ModelZM->rowCount(); ++i)
            w << okno->ModelZM->index(i, k).data().toString();
        return w;
    }

    // Visit ids in the order of the rows, so a comparison checks both which visits are listed and
    // how they are sorted.
    QList<int> Wizyty() const
    {
        QList<int> w;
        for (int i = 0; i < okno->ModelZM->rowCount(); ++i)
            w << okno->WizytaWiersza(i);
        return w;
    }

    void Zaznacz(int wiersz)
    {
        okno->ListViewZM->selectionModel()->setCurrentIndex(
            okno->ModelZM->index(wiersz, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Only sets the boxes. The list follows at the next load, through Button9Click, WczytajListe
    // or Otworz. The order of the arguments is the order of the cases in KazdyStatusPodSwoimPolem.
    void Boksy(bool nowe, bool zmienione, bool wyslane, bool usuniete, bool archiwum)
    {
        okno->CheckBoxNowe->setChecked(nowe);
        okno->CheckBoxZmienione->setChecked(zmienione);
        okno->CheckBoxWyslane->setChecked(wyslane);
        okno->CheckBoxUsuniete->setChecked(usuniete);
        okno->CheckBoxArchiwum->setChecked(archiwum);
    }

    // Splitting an empty memo gives one empty string, not an empty list, so "nothing was logged"
    // is written as {""} in expectations.
    QStringList Log() const { return okno->MemoLog->toPlainText().split(QLatin1Char('\n')); }

    QTemporaryDir katalog;
    std::unique_ptr<TMirDM> dm;
    TMirDM* poprzedni = nullptr;
    std::unique_ptr<TFormZM> okno;
    wspolne::ZapisKomunikatow komunikaty;
    int st1 = 0, st2 = 0, stBez = 0, pacjent = 0;
};

TEST_F(OknoZMTest, KazdyStatusPodSwoimPolem)
{
    // One visit for each status the boxes know, and one with status 5, which belongs to none of
    // them.
    const QList<int> statusy{0, 1, 2, 3, 10, 100, 5};
    QMap<int, int> wizyta;
    for (int s : statusy)
        wizyta[s] = Wizyta(s, st1);
    struct Przypadek {
        const char* pole;
        QList<int> widoczne;
    };
    const Przypadek przypadki[] = {
        {"Nowe", {0}}, {"Zmienione", {2, 3}}, {"Wysłane", {1}}, {"Usunięte", {10}}, {"Archiwum", {100}}};
    Otworz();
    for (int p = 0; p < 5; ++p) {
        // Exactly one box is ticked in each round; p picks both the box and the row of przypadki,
        // so the table must keep the order of Boksy's parameters.
        Boksy(p == 0, p == 1, p == 2, p == 3, p == 4);
        okno->Button9Click();
        QList<int> oczekiwane;
        for (int s : przypadki[p].widoczne)
            oczekiwane << wizyta[s];
        // All the visits share one date and time, so only the id decides. For "Zmienione" the
        // visit with status 3 was inserted after the one with status 2, has the higher id and is
        // expected first.
        std::sort(oczekiwane.begin(), oczekiwane.end(), std::greater<int>());  // same date: newest id first
        EXPECT_EQ(Wizyty(), oczekiwane) << przypadki[p].pole;
    }
    Boksy(true, true, true, true, true);
    okno->Button9Click();
    EXPECT_EQ(okno->ModelZM->rowCount(), 6) << "status 5 is never listed";
    EXPECT_FALSE(Wizyty().contains(wizyta[5]));
    // Of the six listed visits only statuses 0, 2 and 3 wait to be sent, hence 3.
    EXPECT_EQ(okno->ButtonSendAll->text(), QStringLiteral("Wyślij wszystkie [3]"));

    // The database still holds pending visits, yet the button loses its number and is disabled: it
    // counts the listed rows, unlike LiczbaZdarzenDoWyslania, which ignores the boxes.
    Boksy(false, false, false, false, false);
    okno->Button9Click();
    EXPECT_EQ(okno->ModelZM->rowCount(), 0);
    EXPECT_EQ(okno->ButtonSendAll->text(), QStringLiteral("Wyślij wszystkie"));
    EXPECT_FALSE(okno->ButtonSendAll->isEnabled());
}

// An empty list says why in one line: no station reports to P1 (or not the one the window is for), or nothing
// of the filter's period, stations and statuses; a list with rows says nothing.
TEST_F(OknoZMTest, PustaListaMowiDlaczego)
{
    const QString filtr =
        QStringLiteral("Lista jest pusta: brak zdarzeń z wybranego okresu i stanowisk o zaznaczonych statusach.");
    const QString nieRaportuje =
        QStringLiteral("Lista jest pusta: %1 nie raportuje zdarzeń do P1 (opis stanowiska, karta \"Zdarzenia Medyczne\").");
    // isVisible is true only when the window itself is shown, so the label could not be checked on
    // a hidden window.
    okno->show();
    Otworz();
    EXPECT_TRUE(okno->LabelPustaLista->isVisible());
    EXPECT_EQ(okno->LabelPustaLista->text(), filtr);

    Wizyta(0, st1);
    okno->Button9Click();
    EXPECT_EQ(okno->ModelZM->rowCount(), 1);
    EXPECT_FALSE(okno->LabelPustaLista->isVisible());

    // The visit of Gabinet 1 is still in the database, but the window is now bound to a station
    // that does not report, so the reason given is the station and not the filter.
    Otworz(true, stBez);
    EXPECT_EQ(okno->LabelPustaLista->text(), nieRaportuje.arg(QStringLiteral("to stanowisko")));

    // Reporting is switched off for all stations in the table, and the stations must then be read
    // again, because the window works from the global lists filled by WczytajStanowiska.
    ASSERT_TRUE(db().Exec(QStringLiteral("update STANOWISKA set ZMRaportuj = 0")));
    ASSERT_TRUE(WczytajStanowiska(*dm, true));
    Otworz();
    EXPECT_TRUE(okno->LabelPustaLista->isVisible());
    EXPECT_EQ(okno->LabelPustaLista->text(), nieRaportuje.arg(QStringLiteral("żadne stanowisko")));
    EXPECT_LT(okno->LabelPustaLista->sizeHint().width(), okno->width()) << "one line in the window";
}

TEST_F(OknoZMTest, RodzajStanowiskoIPlatnik)
{
    // The times rise from visit to visit, so the expected order is simply the order of insertion.
    // Payers 0 and 1 are both shown as "Pacjent"; payer 2 is shown as "NFZ" followed by the
    // branch.
    const int porada = Wizyta(0, st1, "4 Porada", 1, QTime(8, 0), 0);
    const int pusty = Wizyta(0, st1, "", 1, QTime(9, 0), 1);
    // A kind is left out when it contains "nie dotyczy" anywhere, as this visit and the next show.
    // The match is case sensitive, so "Nie Dotyczy" below stays in the list, and so does the empty
    // kind above.
    Wizyta(0, st1, "nie dotyczy", 1, QTime(10, 0));
    Wizyta(0, st1, "x nie dotyczy x", 1, QTime(10, 30));
    const int wielkie = Wizyta(0, st1, "Nie Dotyczy", 1, QTime(10, 40));
    // Left out although pending: this one belongs to a station that does not report, the next to a
    // station id the fixture never created.
    Wizyta(0, stBez, "4 Porada", 1, QTime(11, 0));
    Wizyta(0, 9999, "4 Porada", 1, QTime(12, 0));
    const int nfz = Wizyta(2, st2, "4 Porada", 1, QTime(13, 0), 2, "07 - Mazowiecki");
    Otworz();
    EXPECT_EQ(Wizyty(), (QList<int>{porada, pusty, wielkie, nfz}));
    EXPECT_EQ(Kolumna(8), (QStringList{"Pacjent", "Pacjent", "NFZ 07 - Mazowiecki", "NFZ 07 - Mazowiecki"}));
    EXPECT_EQ(Kolumna(1), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(Kolumna(2), (QStringList{"Nowa", "Nowa", "Nowa", "Zmodyfikowana"}));
    EXPECT_EQ(Kolumna(3).first(), QStringLiteral("Gabinet 1 dr Nowak"));
    EXPECT_EQ(Kolumna(4).first(), kDzis.addDays(-1).toString("dd-MM-yyyy"));
    EXPECT_EQ(Kolumna(7).first(), QStringLiteral("Zając Łucja"));
    EXPECT_EQ(Kolumna(0).first(), QString());
    // Three new visits and one modified, all of them pending.
    EXPECT_EQ(okno->ButtonSendAll->text(), QStringLiteral("Wyślij wszystkie [4]"));
    EXPECT_TRUE(okno->ButtonSendAll->isEnabled());
}

TEST_F(OknoZMTest, GraniceOkresu)
{
    struct Przypadek {
        int okres;
        int dni;  // the start date: visits strictly after its midnight
    };
    // Each row pairs a period's index in the combo box with how many days back it starts. For
    // index 1 the start is 15 June minus 4 days, 11 June at 00:00: the visit at 00:00 is out,
    // 00:01 is in, and 10 June at 23:59 is out.
    const Przypadek przypadki[] = {{0, 1}, {1, 4}, {2, 8}, {3, 30}};
    for (const Przypadek& p : przypadki) {
        // Visits from the previous round would fall inside the next, longer period and spoil the
        // comparison.
        wspolne::Wykonaj(db(), "delete from wizyty");
        const int polnoc = Wizyta(0, st1, "4 Porada", p.dni, QTime(0, 0));
        const int minuta = Wizyta(0, st1, "4 Porada", p.dni, QTime(0, 1));
        const int dzienWczesniej = Wizyta(0, st1, "4 Porada", p.dni + 1, QTime(23, 59));
        Otworz();
        // The period is chosen after the window is opened and takes effect only with the reload in
        // the next line.
        okno->AdvComboBoxData->setCurrentIndex(p.okres);
        okno->Button9Click();
        EXPECT_EQ(Wizyty(), QList<int>{minuta}) << "okres " << p.okres;
        Q_UNUSED(polnoc);
        Q_UNUSED(dzienWczesniej);
    }
}

TEST_F(OknoZMTest, ZaznaczeniePoWczytaniu)
{
    // The oldest visit comes first in the list, so a is row 0, the row selected after opening and
    // also the fallback when the requested visit is not listed.
    const int a = Wizyta(0, st1, "4 Porada", 3);
    const int b = Wizyta(0, st1, "4 Porada", 2);
    const int c = Wizyta(1, st1, "4 Porada", 1);
    Otworz();
    EXPECT_EQ(okno->ZaznaczonyWiersz(), 0);
    okno->WczytajListe(b);
    EXPECT_EQ(okno->WizytaWiersza(okno->ZaznaczonyWiersz()), b);
    okno->WczytajListe(c);  // not listed: status 1 is not asked for
    EXPECT_EQ(okno->WizytaWiersza(okno->ZaznaczonyWiersz()), a);
}

TEST_F(OknoZMTest, TabelaPrzyciskow)
{
    struct Przypadek {
        int status;
        const char* rodzaj;
        bool wyslij, reset, archiwum;
    };
    // Pending visits (0, 2, 3) can be sent and archived, but only a new one can also be reset. A
    // sent (1) or deleted (10) visit allows none of the three, and an archived one (100) only the
    // reset. The last row shows that an empty kind changes nothing.
    const Przypadek przypadki[] = {
        {0, "4 Porada", true, true, true},    {1, "4 Porada", false, false, false},
        {2, "4 Porada", true, false, true},   {3, "4 Porada", true, false, true},
        {10, "4 Porada", false, false, false}, {100, "4 Porada", false, true, false},
        {0, "", true, true, true},
    };
    Boksy(true, true, true, true, true);
    // The whole table runs twice, for the free window and for one bound to a station. Only the
    // go-to-visit button may differ between the two runs; it needs the bound window.
    for (bool tylko : {false, true}) {
        for (const Przypadek& p : przypadki) {
            wspolne::Wykonaj(db(), "delete from wizyty");
            Wizyta(p.status, st1, QString::fromUtf8(p.rodzaj));
            Otworz(tylko, st1);
            ASSERT_EQ(okno->ZaznaczonyWiersz(), 0);
            const std::string opis = "status " + std::to_string(p.status) + (tylko ? " preset" : "");
            EXPECT_EQ(okno->ButtonSendOne->isEnabled(), p.wyslij) << opis;
            EXPECT_EQ(okno->ButtonSendReset->isEnabled(), p.reset) << opis;
            EXPECT_EQ(okno->ButtonArchiwum->isEnabled(), p.archiwum) << opis;
            EXPECT_TRUE(okno->ButtonEditStan->isEnabled()) << opis;
            EXPECT_TRUE(okno->ButtonEditPacjent->isEnabled()) << opis;
            EXPECT_EQ(okno->ButtonWizyta->isEnabled(), tylko) << opis;
        }
    }
    // No row selected: every test fails.
    wspolne::Wykonaj(db(), "delete from wizyty");
    // Opened bound to a station on purpose: in the free window ButtonWizyta would be disabled
    // anyway, and the missing row would prove nothing about it.
    Otworz(true, st1);
    for (QPushButton* b : {okno->ButtonSendOne, okno->ButtonSendReset, okno->ButtonArchiwum, okno->ButtonEditStan,
                           okno->ButtonEditPacjent, okno->ButtonWizyta})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
}

TEST_F(OknoZMTest, KoloryWierszyZModelu)
{
    Boksy(true, true, true, true, true);
    // Falling day counts put the rows in the order of insertion: row 0 is new, row 1 deleted, row
    // 2 sent, row 3 modified.
    Wizyta(0, st1, "4 Porada", 4);
    Wizyta(10, st1, "4 Porada", 3);
    Wizyta(1, st1, "4 Porada", 2);
    Wizyta(2, st1, "4 Porada", 1);
    Otworz();
    ASSERT_EQ(okno->ModelZM->rowCount(), 4);
    // The colours are read from the model's roles rather than from painted pixels, so the window
    // need not be shown.
    auto tlo = [&](int w) { return okno->ModelZM->index(w, 2).data(Qt::BackgroundRole).value<QColor>(); };
    auto tekst = [&](int w) { return okno->ModelZM->index(w, 2).data(Qt::ForegroundRole).value<QColor>(); };
    // The background alternates with the row number and does not depend on the status: rows 0 and
    // 2 match although one is new and the other sent. The status shows in the text colour, red for
    // deleted and green for sent.
    EXPECT_EQ(tlo(0), QColor(255, 255, 225));
    EXPECT_EQ(tlo(1), QColor(255, 255, 253));
    EXPECT_EQ(tlo(2), QColor(255, 255, 225));
    EXPECT_EQ(tekst(1), QColor(255, 0, 0));
    EXPECT_EQ(tekst(2), QColor(0, 128, 0));
    EXPECT_NE(tekst(0), QColor(255, 0, 0));
    EXPECT_NE(tekst(0), QColor(0, 128, 0));
}

TEST_F(OknoZMTest, PresetDlaStanowiskaIZeStartu)
{
    const int w1 = Wizyta(0, st1);
    const int w2 = Wizyta(0, st2);
    Otworz(true, st2);
    // Bound to a station, the combo box holds just that station and is locked, so the user cannot
    // move the list to another one.
    ASSERT_EQ(okno->AdvComboBoxStanowiska->count(), 1);
    EXPECT_EQ(okno->AdvComboBoxStanowiska->itemText(0), QStringLiteral("Gabinet 2 dr Kowal"));
    EXPECT_FALSE(okno->AdvComboBoxStanowiska->isEnabled());
    EXPECT_EQ(Wizyty(), QList<int>{w2});
    EXPECT_TRUE(okno->ButtonWizyta->isEnabled());

    Otworz(false, -1);
    EXPECT_EQ(okno->AdvComboBoxStanowiska->count(), 3);  // the station without reporting is not offered
    EXPECT_EQ(okno->AdvComboBoxStanowiska->itemText(0), QStringLiteral("[Wszystkie]"));
    EXPECT_EQ(okno->AdvComboBoxStanowiska->itemText(1), QStringLiteral("Gabinet 1 dr Nowak"));
    EXPECT_TRUE(okno->AdvComboBoxStanowiska->isEnabled());
    EXPECT_FALSE(okno->ButtonWizyta->isEnabled());
    // Both visits have the same date and time, so the one inserted later, w2, comes first.
    EXPECT_EQ(Wizyty(), (QList<int>{w2, w1}));
    okno->AdvComboBoxStanowiska->setCurrentIndex(1);
    okno->Button9Click();
    EXPECT_EQ(Wizyty(), QList<int>{w1});
}

TEST_F(OknoZMTest, IdzDoWizytyWynik)
{
    const int w = Wizyta(0, st1);
    Otworz(true, st1);
    // The button closes the window as accepted and leaves the patient and visit ids in Wynik,
    // where the caller reads them after the dialog ends.
    okno->ButtonWizytaClick();
    const WynikFormZM wynik = okno->Wynik();
    EXPECT_TRUE(wynik.IdzDoWizyty);
    EXPECT_EQ(wynik.IdPacjenta, pacjent);
    EXPECT_EQ(wynik.IdWizyty, w);
    EXPECT_EQ(okno->result(), QDialog::Accepted);
    // Setting the station again forgets the choice.
    okno->UstawStanowisko(true, st1);
    EXPECT_FALSE(okno->Wynik().IdzDoWizyty);
}

TEST_F(OknoZMTest, EdycjaPacjentaNaWlasnymKursorze)
{
    FakeUslugi uslugi;
    const int w = Wizyta(0, st1);
    Otworz();
    // The office window's patient list, narrowed to another selection, must stay as it is.
    ASSERT_TRUE(TMirDM::Wykonaj(dm->ADOQPacjenci, "select * from kartoteka where IDKARTY = -1", true));
    uslugi.pacjenci.formOsoba.wynikPokaz = 1;
    int idOsoby = -1;
    uslugi.pacjenci.formOsoba.przyPokaz = [&] {
        idOsoby = uslugi.pacjenci.formOsoba.zbior->FieldByName("IDKARTY").AsInteger();
        wspolne::Wykonaj(db(), "update kartoteka set NAZWISKO = 'Nowak' where IDKARTY = ?", {pacjent});
    };
    okno->edycjaDanychPacjenta();
    EXPECT_EQ(idOsoby, pacjent);
    // The form must get its own data set. Had the window reused ADOQPacjenci, the office window's
    // patient list would now hold this patient instead of the empty selection made above.
    EXPECT_NE(uslugi.pacjenci.formOsoba.zbior, &dm->ADOQPacjenci);
    EXPECT_TRUE(dm->ADOQPacjenci.IsEmpty());
    // OK reloads the list at the visit.
    EXPECT_EQ(Kolumna(7), QStringList{"Nowak Łucja"});
    EXPECT_EQ(okno->WizytaWiersza(okno->ZaznaczonyWiersz()), w);
}

TEST_F(OknoZMTest, LiczbaDoWyslania)
{
    // The first three visits are the ones to be counted: statuses 0, 2 and 3, at most 29 days old,
    // at stations that report. Each of the others fails one condition: too old, already sent,
    // archived, an excluded kind, or a station that does not report.
    Wizyta(0, st1, "4 Porada", 29);
    Wizyta(2, st1, "4 Porada", 29, QTime(0, 1));
    Wizyta(3, st2, "4 Porada", 1);
    Wizyta(0, st1, "4 Porada", 30, QTime(0, 0));  // midnight of the start date: out
    Wizyta(0, st1, "4 Porada", 31);
    Wizyta(1, st1);
    Wizyta(100, st1);
    Wizyta(0, st1, "nie dotyczy");
    Wizyta(0, stBez);
    Otworz();
    // No box is ticked and the shortest period is chosen, so the list is empty. The count must
    // still be 3, because it takes its own 30 days and its own statuses and not the filter.
    Boksy(false, false, false, false, false);
    okno->AdvComboBoxData->setCurrentIndex(0);
    okno->Button9Click();
    EXPECT_EQ(okno->LiczbaZdarzenDoWyslania(), 3);
    // Binding the window to a station narrows the count at once, without reloading: two visits
    // belong to the first station and one to the second.
    okno->UstawStanowisko(true, st1);
    EXPECT_EQ(okno->LiczbaZdarzenDoWyslania(), 2);
    okno->UstawStanowisko(true, st2);
    EXPECT_EQ(okno->LiczbaZdarzenDoWyslania(), 1);
}

TEST_F(OknoZMTest, Log)
{
    struct Przypadek {
        const char *rodzaj, *tekst, *szczegoly;
        QStringList linie;  // the memo after this entry, starting from an empty memo
    };
    // An entry is written as kind=text, with ": " and the details added only when there are
    // details. A text that ends in a colon therefore shows two, as in "ID:: 7". The leading line
    // break in the first case splits the entry into "INFO=" and the text. DATA drops the text and
    // frames the details, and XML writes nothing.
    const Przypadek przypadki[] = {
        {"INFO", "\r\nZdarzenie numer ", "3", {"INFO=", "Zdarzenie numer : 3"}},
        {"ERROR", "Wysyłanie", "", {"ERROR=Wysyłanie"}},
        {"", "Brak danych stanowiska ID:", "7", {"=Brak danych stanowiska ID:: 7"}},
        {"DATA", "pominięty", "<x/>", {"DATA_BEGIN", "<x/>", "DATA_END"}},
        {"XML", "a", "b", {""}},
    };
    for (const Przypadek& p : przypadki) {
        okno->MemoLog->clear();
        okno->DodajDoLogu(QString::fromUtf8(p.rodzaj), QString::fromUtf8(p.tekst), QString::fromUtf8(p.szczegoly));
        EXPECT_EQ(Log(), p.linie) << p.rodzaj << p.tekst;
    }
    // An entry with an empty text clears the memo, even when it has details, so nothing is left of
    // the entry before it.
    okno->DodajDoLogu("INFO", "a", "");
    okno->DodajDoLogu("INFO", "", "b");
    EXPECT_EQ(okno->MemoLog->toPlainText(), QString());
}

TEST_F(OknoZMTest, Postep)
{
    QLabel* l = okno->LabelProgrss;
    // The first flag starts the label and the second ends it. The start shows the text without
    // dots, and the first step after it changes nothing.
    okno->PokazPostep(true, false, "Czekam");
    EXPECT_EQ(l->text(), QStringLiteral("Czekam    "));
    okno->PokazPostep(false, false, "Czekam");  // counter 0: unchanged
    EXPECT_EQ(l->text(), QStringLiteral("Czekam    "));
    // After that first step the dots go round in threes, so the fourth frame equals the first and
    // the fifth equals the second.
    const QStringList klatki{"Czekam.   ", "Czekam. . ", "Czekam. . .", "Czekam.   ", "Czekam. . "};
    for (const QString& k : klatki) {
        okno->PokazPostep(false, false, "Czekam");
        EXPECT_EQ(l->text(), k);
    }
    okno->PokazPostep(false, true, "");
    EXPECT_EQ(l->text(), QString());
}

// --- reset and archive --------------------------------------------------------------------------------------

int Procedura(mir::DbConnection& db, int wizyta, int status)
{
    // The reference "p-ref" and version "5" are the same for each procedure, so any difference
    // after a reset comes from the reset.
    return wspolne::WstawWiersz(db,
                                "insert into procedury (ID_PROC_WIZYTA, ZMStatus, ZMRefID, ZMVersion) values (?,?,?,?)",
                                {wizyta, status, QStringLiteral("p-ref"), QStringLiteral("5")});
}

TEST_F(OknoZMTest, ResetZachowujeIdWizyty)
{
    const int w = Wizyta(100, st1);
    const int inna = Wizyta(100, st2);
    // One procedure for each way the reset treats a row: with status 1 or 2 it becomes new and
    // loses its reference and version, with status 3 it becomes 10 and keeps both. The procedure
    // of the other visit must stay as it was.
    const int p1 = Procedura(db(), w, 1), p2 = Procedura(db(), w, 2), p3 = Procedura(db(), w, 3);
    const int obca = Procedura(db(), inna, 1);
    Boksy(false, false, false, false, true);
    Otworz();
    // Both archived visits have the same time, so the newer one, inna, is on row 0 and selected
    // after opening. The load has to name w, or the reset would hit the wrong visit.
    okno->WczytajListe(w);
    okno->ButtonSendResetClick();
    struct Oczekiwany {
        const char* sql;
        int id;
        QString wynik;
    };
    // coalesce is needed because joining with null gives null in SQL: without it a cleared
    // reference would turn the whole result into null and hide the status.
    const QString wiersz = QStringLiteral("select ZMStatus || '|' || coalesce(ZMRefID,'') || '|' || coalesce(ZMVersion,'') ");
    const Oczekiwany tabela[] = {
        {"from wizyty where IDWIZYTY=?", w, "0|ref-1|2"},
        {"from wizyty where IDWIZYTY=?", inna, "100|ref-1|2"},
        {"from procedury where id_procedury=?", p1, "0||"},
        {"from procedury where id_procedury=?", p2, "0||"},
        {"from procedury where id_procedury=?", p3, "10|p-ref|5"},
        {"from procedury where id_procedury=?", obca, "1|p-ref|5"},
    };
    for (const Oczekiwany& o : tabela)
        EXPECT_EQ(wspolne::Wartosc(db(), wiersz + o.sql, {o.id}).toString(), o.wynik) << o.sql << o.id;
    // Reloaded, the visit is now new and no longer under "Archiwum".
    EXPECT_EQ(okno->ModelZM->rowCount(), 1);
}

TEST_F(OknoZMTest, ArchiwumZachowujeId)
{
    const int w = Wizyta(3, st1);
    const int p = Procedura(db(), w, 3);
    Otworz();
    okno->WczytajListe(w);
    okno->PrzeniesDoArchiwum();
    EXPECT_EQ(wspolne::Wartosc(db(), "select ZMStatus || '|' || ZMRefID from wizyty where IDWIZYTY=?", {w}).toString(),
              QStringLiteral("100|ref-1"));
    // Archiving changes only the visit. Its procedure keeps status 3, unlike in the reset, which
    // rewrites the procedures too.
    EXPECT_EQ(wspolne::Wartosc(db(), "select ZMStatus from procedury where id_procedury=?", {p}).toInt(), 3);
    EXPECT_EQ(okno->ModelZM->rowCount(), 0);
    // Not offered for a visit that is not pending: the button does nothing then.
    const int wyslana = Wizyta(1, st1);
    // With all boxes ticked the sent visit is listed and can be selected, so its unchanged status
    // proves that the action refused it and not that no row was selected.
    Boksy(true, true, true, true, true);
    okno->WczytajListe(wyslana);
    okno->PrzeniesDoArchiwum();
    EXPECT_EQ(wspolne::Wartosc(db(), "select ZMStatus from wizyty where IDWIZYTY=?", {wyslana}).toInt(), 1);
}

// --- sending ------------------------------------------------------------------------------------------------

TEST_F(OknoZMTest, WyslijWszystkieBezOczekujacych)
{
    Wizyta(1, st1);
    Wizyta(10, st1);
    Boksy(true, true, true, true, true);
    Otworz();
    int wywolania = 0, wczytania = 0;
    // The comma expression counts the call and returns 1, the result for a successful send. It
    // must not be called here, since a sent and a deleted visit leave nothing to send.
    okno->WysylaniePodmienione = [&](int, int, int) { return ++wywolania, 1; };
    // Counts reloads of the list. When nothing was sent there is no reason to read it again.
    QObject::connect(okno->ModelZM, &QAbstractItemModel::modelReset, [&] { ++wczytania; });
    okno->wyslijwszystkie();
    EXPECT_EQ(wywolania, 0);
    EXPECT_EQ(wczytania, 0);
    // Each summary entry takes two lines, as its text begins with a line break.
    EXPECT_EQ(Log(), (QStringList{"INFO=", "Wysłano pozycji: 0", "INFO=", "Liczba wizyt z błędem: 0", "INFO=",
                                  "Przeniesiono do archiwum: 0"}));
    EXPECT_FALSE(okno->TrwaWysylanie);
    // The window is not shown in this test, so isVisible would be false in any case. isVisibleTo
    // tells whether the bar would be seen if the window were.
    EXPECT_FALSE(okno->AdvProgressWysylka->isVisibleTo(okno.get()));
}

TEST_F(OknoZMTest, WyslijWszystkieBrakTokenuKonczyPetle)
{
    QList<int> w;
    for (int i = 0; i < 5; ++i)
        w << Wizyta(0, st1, "4 Porada", 1, QTime(8 + i, 0));
    Otworz();
    QList<int> wyslane;
    // Any result other than 1 counts as an error, but only -1 also ends the loop. The results here
    // are 5, 5, -1: three visits are tried, three errors are logged, and the fourth and fifth
    // visits are never attempted.
    okno->WysylaniePodmienione = [&](int idW, int, int) {
        wyslane << idW;
        return wyslane.size() == 3 ? -1 : 5;
    };
    okno->wyslijwszystkie();
    EXPECT_EQ(wyslane, w.mid(0, 3));
    EXPECT_TRUE(Log().contains("Liczba wizyt z błędem: 3"));
    EXPECT_TRUE(Log().contains("Wysłano pozycji: 0"));
}

TEST_F(OknoZMTest, WyslijWszystkieLiczyArchiwum)
{
    const int a = Wizyta(0, st1, "4 Porada", 1, QTime(8, 0));
    const int b = Wizyta(2, st1, "4 Porada", 1, QTime(9, 0));
    Wizyta(1, st1, "4 Porada", 1, QTime(10, 0));
    const int c = Wizyta(3, st1, "4 Porada", 1, QTime(11, 0));
    Boksy(true, true, true, false, false);
    Otworz();
    QList<int> wyslane;
    okno->WysylaniePodmienione = [&](int idW, int idP, int status) {
        EXPECT_EQ(idP, pacjent);
        wyslane << idW;
        if (idW == b) {
            EXPECT_EQ(status, 2);
            okno->BladREGWER3776 = true;
            wspolne::Wykonaj(db(), "update wizyty set ZMStatus=100 where IDWIZYTY=?", {idW});
        } else {
            wspolne::Wykonaj(db(), "update wizyty set ZMStatus=1 where IDWIZYTY=?", {idW});
        }
        return 1;
    };
    okno->wyslijwszystkie();
    EXPECT_EQ(wyslane, (QList<int>{a, b, c}));
    const QStringList log = Log();
    EXPECT_TRUE(log.contains("Zdarzenie numer : 1"));
    EXPECT_TRUE(log.contains("Zdarzenie numer : 4"));  // the fourth row; the sent third is passed over
    EXPECT_TRUE(log.contains("Wysłano pozycji: 2"));
    EXPECT_TRUE(log.contains("Przeniesiono do archiwum: 1"));
    EXPECT_TRUE(log.contains("Liczba wizyt z błędem: 0"));
    // Reloaded at the last visit sent.
    EXPECT_EQ(okno->WizytaWiersza(okno->ZaznaczonyWiersz()), c);
    EXPECT_EQ(okno->ButtonSendAll->text(), QStringLiteral("Wyślij wszystkie"));
}

TEST_F(OknoZMTest, PrzerwijDwaRazyJedenWpis)
{
    Wizyta(0, st1, "4 Porada", 1, QTime(8, 0));
    Wizyta(0, st1, "4 Porada", 1, QTime(9, 0));
    Otworz();
    int wywolania = 0;
    // The interrupt button is pressed twice from inside the first send. That send is allowed to
    // finish, the second visit is not started, the log gets one entry and not two, and the request
    // is cleared once the loop ends.
    okno->WysylaniePodmienione = [&](int, int, int) {
        ++wywolania;
        okno->ButtonPrzerwij->click();
        okno->ButtonPrzerwij->click();
        return 1;
    };
    okno->wyslijwszystkie();
    EXPECT_EQ(wywolania, 1);
    EXPECT_EQ(Log().count("INFO=Przerwano wysyłanie ZM: Trwa zatrzymywanie procesu wysyłania ZM"), 1);
    EXPECT_FALSE(okno->PrzerwijWysylanie());
}

TEST_F(OknoZMTest, PrzerwanieJednejWysylkiNieZostaje)
{
    Wizyta(0, st1);
    Otworz();
    QList<bool> przerwane;
    // Notes whether an interrupt is already pending when a send begins. Both entries must be
    // false: the press made during the first send must not stop the second.
    okno->WysylaniePodmienione = [&](int, int, int) {
        przerwane << okno->PrzerwijWysylanie();
        EXPECT_TRUE(okno->ButtonPrzerwij->isVisibleTo(okno.get()));
        okno->ButtonPrzerwijClick();
        // A result of 0 leaves the visit new and still listed, so the same row can be sent again
        // below.
        return 0;
    };
    okno->ButtonSendOneClick();
    EXPECT_FALSE(okno->PrzerwijWysylanie());
    EXPECT_FALSE(okno->ButtonPrzerwij->isVisibleTo(okno.get()));
    okno->ButtonSendOneClick();
    EXPECT_EQ(przerwane, (QList<bool>{false, false}));
}

// A visit another station is sending, or whose send ended without an answer, is listed with the changed ones
// under its own name; it can be neither sent nor archived from the list, and "Resetuj status" gives it back
// the status it was sent from with its rows untouched, unless its status changed since the list was read.
TEST_F(OknoZMTest, ResetWysylkiBezOdpowiedzi)
{
    Boksy(false, true, false, false, false);
    for (int przed : {0, 2, 3}) {
        for (bool zmienionaPotem : {false, true}) {
            SCOPED_TRACE(std::to_string(przed) + (zmienionaPotem ? " changed since" : ""));
            wspolne::Wykonaj(db(), "delete from wizyty");
            // The status of a visit being sent is kZMWToku plus the status it had before, so the
            // reset can work the old one out: kZMWToku + 2 goes back to 2.
            const int w = Wizyta(mir::kZMWToku + przed, st1);
            const int wiersz = Procedura(db(), w, 1);
            Otworz();
            okno->WczytajListe(w);
            ASSERT_EQ(okno->WizytaWiersza(okno->ZaznaczonyWiersz()), w);
            EXPECT_EQ(okno->NazwaStatusu(mir::kZMWToku + przed), QStringLiteral("Wysyłana lub wynik nieznany - sprawdź w P1"));
            EXPECT_FALSE(okno->ButtonSendOne->isEnabled());
            EXPECT_FALSE(okno->ButtonArchiwum->isEnabled());
            EXPECT_TRUE(okno->ButtonSendReset->isEnabled());
            // Plays another station that finishes its send after this list was read. The reset
            // must then leave the new status 1 alone, otherwise a visit already sent would look
            // pending and could be sent twice.
            if (zmienionaPotem)
                wspolne::Wykonaj(db(), "update wizyty set ZMStatus = 1 where IDWIZYTY = ?", {w});
            okno->ButtonSendResetClick();
            EXPECT_EQ(wspolne::Wartosc(db(), "select ZMStatus from wizyty where IDWIZYTY=?", {w}).toInt(),
                      zmienionaPotem ? 1 : przed);
            // Unlike the reset of an archived visit, this one does not touch the procedures: the
            // status stays 1 and the reference stays.
            EXPECT_EQ(wspolne::Wartosc(db(), "select ZMStatus || '|' || ZMRefID from procedury where id_procedury=?",
                                       {wiersz}).toString(),
                      QStringLiteral("1|p-ref"));
        }
    }
}

TEST_F(OknoZMTest, JednaWysylkaNaRaz)
{
    const int w = Wizyta(0, st1, "4 Porada", 1, QTime(8, 0));
    // An archived visit as a second row. It is not pending, so the later send of all visits still
    // makes exactly one call.
    Wizyta(100, st1, "4 Porada", 1, QTime(9, 0));
    Boksy(true, true, true, true, true);
    Otworz(true, st1);
    int wywolania = 0;
    okno->WysylaniePodmienione = [&](int, int, int) {
        ++wywolania;
        // The window pumps while it waits for the platform: every button is pressed meanwhile.
        for (QPushButton* b : okno->findChildren<QPushButton*>())
            if (b != okno->ButtonPrzerwij)
                b->click();
        // click does nothing on a disabled button, so the actions are also called directly. They
        // have to refuse by themselves and not depend on the buttons being disabled.
        okno->ButtonSendOneClick();
        okno->wyslijwszystkie();
        okno->ButtonSendResetClick();
        okno->PrzeniesDoArchiwum();
        okno->ButtonWizytaClick();
        okno->Button9Click();
        QCoreApplication::processEvents();
        return 0;
    };
    okno->WczytajListe(w);
    okno->ButtonSendOneClick();
    EXPECT_EQ(wywolania, 1);
    // The window is bound to a station, where this choice is normally allowed, so only the running
    // send can have stopped it.
    EXPECT_FALSE(okno->Wynik().IdzDoWizyty);
    EXPECT_EQ(wspolne::Wartosc(db(), "select ZMStatus from wizyty where IDWIZYTY=?", {w}).toInt(), 0);
    wywolania = 0;
    okno->wyslijwszystkie();
    EXPECT_EQ(wywolania, 1);
    // After the sends every action works again.
    EXPECT_TRUE(okno->ButtonSendOne->isEnabled());
    EXPECT_TRUE(okno->Button9->isEnabled());
}

// "Wyślij zaznaczoną" reaches the real send: a station without its reporting settings stops it with the
// window's message before any request, and the timed line still closes the log.
TEST_F(OknoZMTest, WysylanieSprawdzaStanowiskoWizyty)
{
    const int w = Wizyta(0, st1);
    Otworz();
    okno->ButtonSendOneClick();
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    // The missing platform address is reported first, ahead of the station's own missing data.
    // Only the beginning is compared, as the message goes on to say where the setting is found.
    EXPECT_TRUE(komunikaty.pokazane[0].startsWith("Nie ustawiono adresu platformy P1"))
        << komunikaty.pokazane[0].toStdString();
    ASSERT_FALSE(Log().isEmpty());
    EXPECT_TRUE(Log().last().startsWith("INFO=Send time: (s): ")) << Log().join('|').toStdString();
    EXPECT_EQ(wspolne::Wartosc(db(), "select ZMStatus from wizyty where IDWIZYTY=?", {w}).toInt(), 0);
}

// --- station checks ---------------------------------------------------------------------------------------

class SprawdzanieStanowiskaZM : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(katalog.isValid());
        tls = katalog.filePath("tls.p12");
        wss = katalog.filePath("wss.p12");
        // The certificate files are created empty. That is enough for the station checks, which
        // want the files to exist and do not read their contents.
        for (const QString& f : {tls, wss}) {
            QFile p(f);
            ASSERT_TRUE(p.open(QIODevice::WriteOnly));
        }
        // Ust is global and the tests change it, so the whole object is saved here and put back in
        // TearDown.
        zapisane = Ust;
        Ust.HostProdukcyjny = "p1.produkcja.test";
        Ust.HostIntegracyjny = "p1.integracja.test:8443";
        Ust.Domena = "p1.test";
    }
    void TearDown() override { Ust = zapisane; }

    // A station that passes all the checks, so that each case can break one thing and get that
    // thing's message. It has no ZMPlatforma entry, which makes it use the production host.
    MirStanowisko Pelne() const
    {
        MirStanowisko st;
        st.IDST = 4;
        st.NAZWA = "Gabinet 4";
        st.NAZWA_LEKARZA = "Jan Nowak";
        st.ZMNumerPWZ = "1234567";
        st.ZMNumerPWZGrupa = 11;
        st.ZMRaportuj = true;
        const QList<QPair<QString, QString>> u{{"ZMWystawca", "1"},
                                               {"ZMOID", "9999"},
                                               {"ZMKsiegaRejestrowa", "000000012345"},
                                               {"ZMKodMiejsca", "001"},
                                               {"ZMIzba", "2.4.63-Numery wpisów Wielkopolskiej Izby Lekarskiej w Poznaniu"},
                                               {"ZMZaMedNumer", "11"},
                                               {"ZMTLS", tls},
                                               {"ZMPassTLS", "t"},
                                               {"ZMWSS", wss},
                                               {"ZMPassWSS", "w"}};
        for (const auto& [k, v] : u)
            mir::DodajPozycjeRaportu(st.ZMUstawienia, k, v);
        return st;
    }

    // Returns a changed copy of the station; the argument is taken by value, so the original stays
    // as it was. The settings are rebuilt without the given key, and the key is then added at the
    // end with its new value.
    static MirStanowisko Z(MirStanowisko st, const QString& klucz, const QString& wartosc)
    {
        mir::RaportForm f;
        for (const mir::RaportItem& i : st.ZMUstawienia.Pozycje)
            if (i.Nazwa != klucz)
                mir::DodajPozycjeRaportu(f, i.Nazwa, i.Nazwa == klucz ? wartosc : i.Wartosc);
        // A null value removes the entry altogether, while an empty string keeps it with no value.
        // The missing type in case 2 uses the first, most other cases the second.
        if (!wartosc.isNull())
            mir::DodajPozycjeRaportu(f, klucz, wartosc);
        st.ZMUstawienia = f;
        return st;
    }

    QTemporaryDir katalog;
    QString tls, wss;
    Ustawienia zapisane;
};

// The common ending of the messages about missing station data. It carries the name set in Pelne;
// the messages about the platform host and domain end differently.
const QString kPrzyrostek =
    QStringLiteral("\r\nBrak wymaganych danych dla stanowiska: [Gabinet 4]\r\nWejdź do modułu Konfiguracja a "
                   "następnie przejdź do edycji tego stanowiska i na karcie [Zdarzenia Medyczne] uzupełnij "
                   "brakujące dane.");

TEST_F(SprawdzanieStanowiskaZM, TrzynascieSprawdzenIHost)
{
    struct Przypadek {
        const char* opis;
        // A case may change the station it is given, the global Ust, or both, which is why the
        // loop restores both before each one.
        std::function<void(MirStanowisko&)> zmiana;
        QString komunikat;  // empty: passes
    };
    const QString brakTLS = katalog.filePath("brak-tls.p12");
    const QString brakWSS = katalog.filePath("brak-wss.p12");
    // The numbered cases cover the station data; those before them cover the platform host and
    // domain. The chamber entry must have a dash after its number, so "bez myślnika" fails. Type 2
    // needs no chamber. Where two things are missing at once, the case fixes which message wins.
    const std::vector<Przypadek> przypadki = {
        {"pełne", [](MirStanowisko&) {}, ""},
        {"host produkcyjny pusty", [](MirStanowisko&) { Ust.HostProdukcyjny.clear(); },
         QStringLiteral("Nie ustawiono adresu platformy P1. ") + mir::MiejsceUstawienia(mir::KartaP1, mir::PoleHostaP1)},
        {"host integracyjny pusty",
         [](MirStanowisko& s) {
             // Clearing this host is not enough: the station must also choose the integration
             // platform, or the production host would be checked and the case would pass.
             Ust.HostIntegracyjny.clear();
             s = Z(s, "ZMPlatforma", "1");
         },
         QStringLiteral("Nie ustawiono adresu platformy P1. ")
             + mir::MiejsceUstawienia(mir::KartaP1, mir::PoleHostaP1Integracyjnego)},
        {"domena pusta", [](MirStanowisko&) { Ust.Domena.clear(); },
         QStringLiteral("Nie ustawiono domeny platformy P1. ") + mir::MiejsceUstawienia(mir::KartaP1, mir::PoleDomenyP1)},
        {"host z adresem", [](MirStanowisko&) { Ust.HostProdukcyjny = "https://p1.test/x"; },
         "Nieprawidłowy adres platformy P1: https://p1.test/x"},
        {"1 izba", [](MirStanowisko& s) { s = Z(s, "ZMIzba", "bez myślnika"); },
         "Nie wybrano numeru izby lekarskiej dla praktyki!" + kPrzyrostek},
        {"2 typ brak", [](MirStanowisko& s) { s = Z(s, "ZMWystawca", QString()); },
         "Nie wybrano typu podmiotu!" + kPrzyrostek},
        {"3 księga", [](MirStanowisko& s) { s = Z(s, "ZMKsiegaRejestrowa", ""); },
         "Nie podano numeru księgi rejestrowej!" + kPrzyrostek},
        {"4 miejsce", [](MirStanowisko& s) { s = Z(s, "ZMKodMiejsca", ""); },
         "Nie podano kodu miejsca/jednostki lub komórki!" + kPrzyrostek},
        {"5 OID", [](MirStanowisko& s) { s = Z(s, "ZMOID", ""); },
         "Nie podano numeru OID nadanego przez system P1!" + kPrzyrostek},
        {"6 TLS", [](MirStanowisko& s) { s = Z(s, "ZMTLS", ""); },
         "Nie wskazano pliku z certyfikatem TLS!" + kPrzyrostek},
        {"7 hasło TLS", [](MirStanowisko& s) { s = Z(s, "ZMPassTLS", ""); },
         "Nie podano hasła dla certyfikatu TLS!" + kPrzyrostek},
        {"8 plik TLS", [&](MirStanowisko& s) { s = Z(s, "ZMTLS", brakTLS); },
         "Brak pliku z certyfikatem TLS: [" + brakTLS + "]!" + kPrzyrostek},
        {"9 WSS", [](MirStanowisko& s) { s = Z(s, "ZMWSS", ""); },
         "Nie wskazano pliku z certyfikatem WSS!" + kPrzyrostek},
        {"10 plik WSS przed hasłem",
         [&](MirStanowisko& s) {
             // Both the file and the password are wrong here, and the message is about the file,
             // so the file is checked before the password.
             s = Z(s, "ZMWSS", brakWSS);
             s = Z(s, "ZMPassWSS", "");
         },
         "Brak pliku z certyfikatem WSS: [" + brakWSS + "]!" + kPrzyrostek},
        {"11 hasło WSS", [](MirStanowisko& s) { s = Z(s, "ZMPassWSS", ""); },
         "Nie podano hasła dla certyfikatu WSS!" + kPrzyrostek},
        {"12 PWZ", [](MirStanowisko& s) { s.ZMNumerPWZ.clear(); }, "Nie podano numeru PWZ lekarza!" + kPrzyrostek},
        {"13 lekarz", [](MirStanowisko& s) { s.NAZWA_LEKARZA.clear(); },
         "Nie podano imienia i nazwiska lekarza!" + kPrzyrostek},
        {"typ 2 bez izby", [](MirStanowisko& s) { s = Z(Z(s, "ZMWystawca", "2"), "ZMIzba", ""); }, ""},
        {"typ 1 bez izby i księgi: izba pierwsza",
         [](MirStanowisko& s) { s = Z(Z(s, "ZMIzba", ""), "ZMKsiegaRejestrowa", ""); },
         "Nie wybrano numeru izby lekarskiej dla praktyki!" + kPrzyrostek},
    };
    const Ustawienia wzorzec = Ust;
    for (const Przypadek& p : przypadki) {
        // Some cases clear or change the platform settings; without this line the next cases would
        // stop at the host message.
        Ust = wzorzec;
        MirStanowisko st = Pelne();
        p.zmiana(st);
        p1::OknoTestowe okno;  // the checks never reach it
        mir::SesjaZM sesja(okno);
        EXPECT_EQ(SprawdzStanowiskoZM(st, sesja, "/opt/mirovel/mirovel"), p.komunikat) << p.opis;
    }
}

TEST_F(SprawdzanieStanowiskaZM, PolaSesji)
{
    TFormZM okno;
    mir::SesjaZM& s = okno.Sesja();
    MirStanowisko st = Z(Z(Pelne(), "ZMZaMedNumer", "1 "), "ZMPlatforma", "1");
    ASSERT_EQ(SprawdzStanowiskoZM(st, s, "/opt/mirovel/mirovel"), QString());
    // Only the part of the chamber entry before the dash is kept: "2.4.63-Numery wpisów..."
    // becomes "2.4.63".
    EXPECT_EQ(s.Podmiot.OIDIzby, QStringLiteral("2.4.63"));
    EXPECT_EQ(s.Pracownik.KodZawodu, QStringLiteral("1"));
    EXPECT_EQ(s.HostPlatformy, QStringLiteral("p1.integracja.test:8443"));
    EXPECT_EQ(s.AdresPlatformy, QStringLiteral("https://p1.integracja.test:8443"));
    EXPECT_EQ(s.Podmiot.TypWystawcy, 1);
    EXPECT_EQ(s.PlikWSS, wss);
    // The second check uses the same session on purpose: the code 1 and the integration host from
    // the first station must be replaced, or a visit would be sent with another station's data.
    ASSERT_EQ(SprawdzStanowiskoZM(Z(Pelne(), "ZMZaMedNumer", QString()), s, "/opt/mirovel/mirovel"), QString());
    EXPECT_EQ(s.Pracownik.KodZawodu, QStringLiteral("11"));
    EXPECT_EQ(s.HostPlatformy, QStringLiteral("p1.produkcja.test"));
}

TEST_F(SprawdzanieStanowiskaZM, WczytajDaneStanowiska)
{
    TFormZM okno;
    wspolne::ZapisKomunikatow k;
    okno.Komunikaty = &k;
    ListaWszystkichStanowisk.Wyczysc();
    ListaWszystkichStanowisk.Dodaj(Pelne());
    EXPECT_FALSE(okno.WczytajDaneStanowiska(77));
    // An unknown station is only logged, with an empty kind, and shows no message; a station that
    // fails the checks shows its message, as the end of this test proves.
    EXPECT_EQ(okno.MemoLog->toPlainText(), QStringLiteral("=Brak danych stanowiska ID:: 77"));
    EXPECT_TRUE(k.pokazane.isEmpty());
    ASSERT_TRUE(okno.WczytajDaneStanowiska(4));
    EXPECT_EQ(okno.Sesja().Pracownik.NumerPWZ, QStringLiteral("1234567"));
    EXPECT_EQ(okno.Sesja().Pracownik.GrupaPWZ, 11);
    // The doctor's name is one field in the station, so the whole of it goes into Nazwisko and
    // Imie stays empty.
    EXPECT_EQ(okno.Sesja().Pracownik.Nazwisko, QStringLiteral("Jan Nowak"));
    EXPECT_EQ(okno.Sesja().Pracownik.Imie, QString());
    // The list is emptied first because the new station has the same id, 4, as the complete one.
    ListaWszystkichStanowisk.Wyczysc();
    MirStanowisko bez = Pelne();
    bez.ZMNumerPWZ.clear();
    ListaWszystkichStanowisk.Dodaj(bez);
    EXPECT_FALSE(okno.WczytajDaneStanowiska(4));
    EXPECT_EQ(k.pokazane, QStringList{"Nie podano numeru PWZ lekarza!" + kPrzyrostek});
    // This fixture's TearDown does not clear the global station list, so the test does it itself.
    ListaWszystkichStanowisk.Wyczysc();
}

TEST(UwagiZM, LinkiZUstawien)
{
    // With no addresses set, the headings stay but no link is made.
    EXPECT_EQ(TekstUwagZM("", ""), QStringLiteral("Zmiany wprowadzone w poszczególnych wersjach programu:<br><br>"
                                                  "Aktualna instrukcja:"));
    // The address goes into an HTML attribute, so its special characters must be escaped: "&"
    // becomes "&amp;", "<" becomes "&lt;" and ">" becomes "&gt;".
    const QString t = TekstUwagZM("https://przyklad.test/zmiany?a=1&b=<2>", "https://przyklad.test/instrukcja.pdf");
    EXPECT_TRUE(t.contains("<a href=\"https://przyklad.test/zmiany?a=1&amp;b=&lt;2&gt;\">"));
    EXPECT_TRUE(t.contains("Aktualna instrukcja: <a href=\"https://przyklad.test/instrukcja.pdf\">"));
}

TEST(UslugiEZdrowiaZM, FormZMToOknoZRejestru)
{
    UslugiEZdrowiaImpl u;
    uslugi::TFormZM& zm = u.FormZM();
    EXPECT_NE(dynamic_cast<TFormZM*>(&zm), nullptr);
    // Repeated calls must give the same window, because the caller sets the station, runs the
    // dialog and reads the result through separate calls.
    EXPECT_EQ(&u.FormZM(), &zm);
}

}  // namespace
