// The referral dialogs: what each keeps of its last "Drukuj dokument", its modes and visibility rules, its
// dictionaries and ICD-10 choice, the fixed-layout option in the settings file, the CT addressee's history
// file and the close question; and how the office and visit windows reach them by class name.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtCore/QTimer>
#include <QtWidgets/QToolButton>

#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/Cp1250.h"
#include "data/util/Pliki.h"
#include "data/slowniki/Slowniki.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/TFormSkierowanie.h"
#include "forms/ui/TFormSkierowanieTK.h"
#include "forms/ui/UslugiFormularzyImpl.h"
#include "shell/PlikIni.h"
#include "shell/SecretStore.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"

namespace {

// FakeUslugi logs a call as "Class::Method(arguments)"; this prefix serves both as the filter for
// counting such calls and as the head of the entry the dictionary test expects.
const QString kWstaw = QStringLiteral("TFormSlownikWybor::WstawZeSlownika");

// Swaps the program-wide settings and folders for defaults and a temporary folder while a test
// runs. Dialogs declared in a test body are destroyed before TearDown, so whatever they write on
// the way out still goes to the temporary folder.
class OknaSkierowan : public ::testing::Test {
protected:
    void SetUp() override
    {
        stareUst = Ust;
        Ust = Ustawienia();
        // Both copies are taken before the assertion: a fatal failure in SetUp skips the test body
        // but still runs TearDown, which must have real values to put back.
        stareFoldery = mir::Foldery();
        ASSERT_TRUE(folder.isValid());
        mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
        mir::Foldery().TrybPrzenosny = false;
    }
    void TearDown() override
    {
        Ust = stareUst;
        mir::Foldery() = stareFoldery;
        // The diagnosis list is global as well; the J20 entry added by the ICD-10 test would
        // otherwise still be known to later tests.
        SlownikRozpoznan.Wyczysc();
    }

    Ustawienia stareUst;
    mir::FolderyProgramu stareFoldery;
    QTemporaryDir folder;
    // No test hands this to a dialog, yet the dialogs' dictionary calls arrive here: it records
    // them and plays back the scripted results.
    FakeUslugi uslugi;
    // The constructor argument is the answer given to every question, here Yes; the close test
    // makes its own recorder that starts with No.
    wspolne::ZapisKomunikatow komunikaty{true};
};

// Tryb 2 prints the "Prośba o" choice, not what is left in the hidden edit; Tryb 1 the edit. Preparation
// empties the free fields and keeps what the opener (or the visit window) put into the diagnosis and purpose.
TEST_F(OknaSkierowan, ModesAndTheSnapshotOfPrinting)
{
    TFormSkierowanie f;
    f.Komunikaty = &komunikaty;
    const struct {
        int tryb;
        const char* tytul;
        const char* nazwa;
        const char* cel;
        const char* rodzaj;
    } przypadki[] = {
        {1, "Skierowanie do pracowni diagnostycznej", "Nazwa pracowni", "Cel badania (uzasadnienie)", "USG jamy brzusznej"},
        {2, "Skierowanie do poradni specjalistycznej", "Nazwa poradni", "Cel porady (uzasadnienie)",
         "objęcie leczeniem specjalistycznym"},
    };
    // One dialog goes through both modes, so the second pass also shows that the preparation
    // undoes the captions and hidden controls left by the first.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        uslugi::FormularzWpisu& wpis = f.Wpis();
        // Leftovers of an earlier referral, there so that the emptiness checked after FormActivate
        // means something.
        f.AdvEditNazwaPoradniPracowni->setText(QStringLiteral("stara"));
        f.MemoSkierPRacPorUwagi->setPlainText(QStringLiteral("stare uwagi"));
        f.MemoBadaniaWykonane->setPlainText(QStringLiteral("stare badania"));
        f.AdvComboBoxRodzjaPorady->setCurrentIndex(1);
        ASSERT_TRUE(wpis.UstawZnacznik(QStringLiteral("Tryb"), p.tryb));
        ASSERT_TRUE(wpis.UstawTekst(QStringLiteral("MemoRozpoznanie"), QStringLiteral("Kamica nerkowa")));
        ASSERT_TRUE(wpis.UstawTekst(QStringLiteral("MemoCel"), QStringLiteral("Ocena nerek")));
        // The action is run by name through the interface, before the dialog has ever been shown,
        // so the preparation can't depend on a show event.
        ASSERT_TRUE(wpis.Wykonaj(QStringLiteral("FormActivate")));
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(p.tytul));
        EXPECT_EQ(f.LabelNazwa->text(), QString::fromUtf8(p.nazwa));
        EXPECT_EQ(f.LabelCel->text(), QString::fromUtf8(p.cel));
        // isHidden() reads the control's own flag. isVisible() would be false for all controls
        // here, as the dialog itself isn't on screen yet.
        EXPECT_EQ(f.AdvEditRodzajBadania->isHidden(), p.tryb == 2);
        EXPECT_EQ(f.SpeedButton2->isHidden(), p.tryb == 2);
        EXPECT_EQ(f.AdvComboBoxRodzjaPorady->isHidden(), p.tryb == 1);
        EXPECT_TRUE(f.AdvEditNazwaPoradniPracowni->text().isEmpty());
        EXPECT_TRUE(f.MemoSkierPRacPorUwagi->toPlainText().isEmpty());
        EXPECT_TRUE(f.MemoBadaniaWykonane->toPlainText().isEmpty());
        EXPECT_EQ(f.AdvComboBoxRodzjaPorady->currentText(), QStringLiteral("poradę specjalistyczną"));
        EXPECT_EQ(f.MemoRozpoznanie->toPlainText(), QStringLiteral("Kamica nerkowa"));
        EXPECT_EQ(f.MemoCel->toPlainText(), QStringLiteral("Ocena nerek"));

        wpis.UstawTekst(QStringLiteral("AdvEditPacjentPacjentNazwa"), QStringLiteral("Anna Nowak"));
        // Filled in both modes on purpose: in Tryb 2 this text stays in the hidden edit, and
        // Rodzaj must still come from entry 1 of the combo box, "objęcie leczeniem
        // specjalistycznym".
        f.AdvEditRodzajBadania->setText(QStringLiteral("USG jamy brzusznej"));
        f.AdvComboBoxRodzjaPorady->setCurrentIndex(1);
        f.AdvComboBoxUstawieniaWydruku->setCurrentIndex(2);
        f.MemoSkierPRacPorUwagi->setPlainText(QStringLiteral("  pilne "));
        // Queued before ShowModal, which blocks until the dialog closes; the zero timer fires
        // inside its event loop. A click placed after the call would not be reached.
        QTimer::singleShot(0, &f, [&] { f.findChild<QPushButton*>(QStringLiteral("ButtonZapisz"))->click(); });
        EXPECT_EQ(wpis.ShowModal(), OknoWpisu::mrOk);
        EXPECT_TRUE(komunikaty.pytania.isEmpty()) << "printing asks nothing";
        EXPECT_EQ(f.Teksty.Rodzaj, QString::fromUtf8(p.rodzaj));
        EXPECT_EQ(f.Teksty.Pacjent, QStringLiteral("Anna Nowak"));
        EXPECT_EQ(f.Teksty.Uwagi, QStringLiteral("  pilne ")) << "as typed";
        // The layout number counts from one while the combo box counts from zero: index 2 chosen
        // above becomes 3.
        EXPECT_EQ(f.UstawienieWydruku, 3);
        EXPECT_EQ(wpis.Znacznik(QStringLiteral("UstawienieWydruku")), QVariant(3));
        EXPECT_EQ(wpis.Znacznik(QStringLiteral("Tryb")), QVariant(p.tryb));
        // The printing side builds its texts from the snapshot alone, so the snapshot has to lead
        // to the same Rodzaj as the dialog's own Teksty.
        EXPECT_EQ(mir::druk::TekstySkierowaniaPracownia(p.tryb, wpis.Migawka()).Rodzaj, QString::fromUtf8(p.rodzaj));
    }
    // An unknown action name is reported by false, which lets a caller notice a misspelt one.
    EXPECT_FALSE(static_cast<uslugi::FormularzWpisu&>(f.Wpis()).Wykonaj(QStringLiteral("Nieznana")));
}

TEST_F(OknaSkierowan, LaboratoryKeepsItsSevenTexts)
{
    TFormSkierowanieLaboratorium f;
    f.Komunikaty = &komunikaty;
    uslugi::FormularzWpisu& wpis = f.Wpis();
    // The control names don't match their content in this dialog: MemoRozpoznanie holds the
    // laboratory's name and MemoCel the tests, so "Lab A" must come out as Laboratorium and
    // "OB\nCRP" as Badania.
    for (auto [k, t] : {std::pair{"AdvEditPacjentPacjentNazwa", "Jan Kowalski"}, std::pair{"AdvEditPacjentPESEL", "80010112345"},
                        std::pair{"AdvEditLiczbaLat", "46"}, std::pair{"AdvEditPacjentPacjentAdres", "ul. Polna 1"},
                        std::pair{"AdvEditNazwaTELEFON", "600"}, std::pair{"MemoRozpoznanie", "Lab A"},
                        std::pair{"MemoCel", "OB\nCRP"}})
        ASSERT_TRUE(wpis.UstawTekst(QString::fromLatin1(k), QString::fromUtf8(t))) << k;
    // The button's handler is called directly on a dialog that was never shown; it still has to
    // fill Teksty and set the result.
    f.ButtonZapiszClick();
    EXPECT_EQ(f.result(), OknoWpisu::mrOk);
    const mir::druk::TekstySkierowania& t = f.Teksty;
    EXPECT_EQ(QStringList({t.Pacjent, t.Pesel, t.Wiek, t.Adres, t.Telefon, t.Laboratorium, t.Badania}),
              QStringList({"Jan Kowalski", "80010112345", "46", "ul. Polna 1", "600", "Lab A", "OB\nCRP"}));
    // With no layout chosen the number is 1, not 0, in line with the one-based count.
    EXPECT_EQ(f.UstawienieWydruku, 1);
}

// Unticking "Drukuj jak receptę" hides the layout choice and turns the option off for every later referral
// of that form, also after the settings are written and read again as at a restart.
TEST_F(OknaSkierowan, FixedLayoutOptionIsWrittenAtOnceAndSurvivesARestart)
{
    const QString plik = folder.filePath(QStringLiteral("mirovel.ini"));
    for (bool laboratorium : {false, true}) {
        SCOPED_TRACE(laboratorium);
        // A pointer to member lets the same steps check either option through Ust.*opcja.
        bool Ustawienia::*opcja = laboratorium ? &Ustawienia::SkierowaniaLabDrukRecepta : &Ustawienia::SkierowaniaDrukRecepta;
        std::unique_ptr<OknoWpisu> okno;
        if (laboratorium)
            okno = std::make_unique<TFormSkierowanieLaboratorium>();
        else
            okno = std::make_unique<TFormSkierowanie>();
        auto* pole = okno->findChild<QCheckBox*>(QStringLiteral("CheckBoxDrukRecepta"));
        auto* uklad = okno->findChild<QComboBox*>(QStringLiteral("AdvComboBoxUstawieniaWydruku"));
        ASSERT_TRUE(pole && uklad);
        // In the second pass the first form's option is still true from the end of the first pass,
        // so an unticked box here also shows that the laboratory form has its own option.
        EXPECT_FALSE(pole->isChecked());
        EXPECT_TRUE(uklad->isHidden());
        pole->click();
        EXPECT_TRUE(Ust.*opcja) << "written at once";
        EXPECT_FALSE(uklad->isHidden());

        mir::InMemorySecretStore sejf;
        {
            // The block ends the writing object's life before the file is opened again through a
            // second PlikIni.
            mir::PlikIni ini(plik);
            ASSERT_TRUE(ZapiszUstawienia(mir::CelProgramu(), ini, &sejf).Zapisano);
        }
        // Back to the defaults, where the option is off, so the true checked next can come from
        // nowhere but the file.
        Ust = Ustawienia();
        WczytajUstawienia(mir::CelProgramu(), mir::PlikIni(plik), &sejf);
        EXPECT_TRUE(Ust.*opcja) << "read back after a restart";

        pole->click();
        EXPECT_FALSE(Ust.*opcja);
        EXPECT_TRUE(uklad->isHidden());
        {
            mir::PlikIni ini(plik);
            ASSERT_TRUE(ZapiszUstawienia(mir::CelProgramu(), ini, &sejf).Zapisano);
        }
        // The opposite value is put in memory first. Defaults would be false anyway and could not
        // tell a value read from the file from one that was not read at all.
        Ust.*opcja = true;
        WczytajUstawienia(mir::CelProgramu(), mir::PlikIni(plik), &sejf);
        EXPECT_FALSE(Ust.*opcja);
        // The next referral starts from the setting.
        Ust.*opcja = true;
        // The laboratory form takes the setting over when shown, the other one in FormActivate.
        // hide() is used rather than close(), which would bring up the close question.
        if (laboratorium) {
            okno->show();
            okno->hide();
        } else {
            static_cast<TFormSkierowanie*>(okno.get())->FormActivate();
        }
        EXPECT_TRUE(pole->isChecked());
        // The laboratory dialog is hidden again by now, but hiding a parent doesn't change a
        // child's own isHidden() flag, so the check holds for both forms.
        EXPECT_FALSE(uklad->isHidden());
    }
}

// ICD-10: codes missing from the cache come back as their names; OK with none chosen empties both fields;
// Cancel changes nothing.
TEST_F(OknaSkierowan, IcdChoiceFillsTheDiagnosisAndItsCodes)
{
    SL_Item it;
    it.kod = QStringLiteral("J20");
    it.nazwa = QStringLiteral("Ostre zapalenie oskrzeli");
    // J20 is the one code with a known name; X99.9, chosen further down, is left out so that it
    // has to appear as itself.
    SlownikRozpoznan.Dodaj(it);
    TFormSkierowanie f;
    auto& slownik = uslugi.wizyty.formSlownikWybor;
    f.MemoRozpoznanieKod->setText(QStringLiteral("I10"));
    f.MemoRozpoznanie->setPlainText(QStringLiteral("stare"));

    // 2 stands for Cancel and 1 for OK. The scripted choice is filled in for Cancel too, so a
    // dialog that ignored the return value would overwrite the fields and fail here.
    slownik.wynikShowModal = 2;
    slownik.wynik.Wybrane = {QStringLiteral("J20")};
    f.SpeedButton5->click();
    // wybrane is what the dialog passed in, wynik.Wybrane what the dictionary gives back.
    EXPECT_EQ(slownik.wybrane, QStringList{QStringLiteral("I10")}) << "the dictionary starts with the field's codes";
    EXPECT_EQ(f.MemoRozpoznanie->toPlainText(), QStringLiteral("stare"));
    EXPECT_EQ(f.MemoRozpoznanieKod->text(), QStringLiteral("I10"));

    slownik.wynikShowModal = 1;
    slownik.wynik.Wybrane = {QStringLiteral("J20"), QStringLiteral("X99.9")};
    f.SpeedButton5->click();
    // The two fields use different separators: names are joined by a comma and a space, codes by a
    // bare comma, with the order of the choice kept in both.
    EXPECT_EQ(f.MemoRozpoznanie->toPlainText(), QStringLiteral("Ostre zapalenie oskrzeli, X99.9"));
    EXPECT_EQ(f.MemoRozpoznanieKod->text(), QStringLiteral("J20,X99.9"));
    // value(0) yields an empty string when nothing was logged, so a missing call shows up as a
    // mismatch and not as an index out of range.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::UstawSlownik")).value(0),
              QStringLiteral("TFormSlownikWybor::UstawSlownik(Słownik rozpoznań,5,true,,0,false)"));

    // The return value is still 1 from above, so this is OK with an empty choice, not a Cancel.
    slownik.wynik.Wybrane.clear();
    f.SpeedButton5->click();
    EXPECT_TRUE(f.MemoRozpoznanie->toPlainText().isEmpty());
    EXPECT_TRUE(f.MemoRozpoznanieKod->text().isEmpty());
}

// Each dictionary button opens its key and title for its field; the TK2 addressee memo (Tag 10) is the one
// whose text a choice replaces.
TEST_F(OknaSkierowan, DictionaryButtonsOpenTheirKeys)
{
    TFormSkierowanie s;
    TFormSkierowanieLaboratorium l;
    TFormSkierowanieTK2 tk2;
    QWidget* cel = nullptr;
    // The log holds the arguments as text without the target control; this hook catches the
    // control so that it can be compared as well.
    uslugi.wizyty.formSlownikWybor.przyWstawZeSlownika = [&cel](QWidget* w) { cel = w; };
    // The search is limited to the given dialog because button names repeat between them:
    // SpeedButton5 exists in both the laboratory and the TK2 form, with different dictionaries.
    const auto klik = [](QWidget* okno, const char* przycisk) {
        okno->findChild<QToolButton*>(QString::fromLatin1(przycisk))->click();
    };
    // The first two rows press the same button; Tryb is read at the click, so changing the field
    // is enough to switch from SL_NAZWA_PRACOWNI to SL_NAZWA_PORADNI without a new preparation.
    const struct {
        std::function<void()> akcja;
        const char* wpis;
        QWidget* pole;
    } przypadki[] = {
        {[&] { s.Tryb = 1; klik(&s, "SpeedButton1"); }, "SL_NAZWA_PRACOWNI,Nazwa pracowni diagnostycznej",
         s.AdvEditNazwaPoradniPracowni},
        {[&] { s.Tryb = 2; klik(&s, "SpeedButton1"); }, "SL_NAZWA_PORADNI,Nazwa poradni specjalistycznej",
         s.AdvEditNazwaPoradniPracowni},
        {[&] { klik(&s, "SpeedButton2"); }, "SL_SK_RODZAJ_BADANIA,Rodzaj badania", s.AdvEditRodzajBadania},
        {[&] { klik(&s, "SpeedButton4"); }, "SL_CEL_BADANIA,Cel badania", s.MemoCel},
        {[&] { klik(&s, "SpeedButton3"); }, "SL_PRACOWNI_PORADNIA_UWAGI,Uwagi do skierowania", s.MemoSkierPRacPorUwagi},
        {[&] { klik(&l, "SpeedButton5"); }, "LAB_NAZWA,Laboratoria", l.MemoRozpoznanie},
        {[&] { klik(&l, "SpeedButton1"); }, "LAB_BADANIA,Badania laboratoryjne", l.MemoCel},
        {[&] { klik(&tk2, "SpeedButton5"); }, "TK_NAZWA,Pracownie TK", tk2.MemoSkierowanieDo},
        {[&] { klik(&tk2, "SpeedButton2"); },
         "TK_PRZECIWWSKAZANIA,Przeciwwskazania do podania środków cieniujących", tk2.MemoPrzeciwwskazania},
    };
    for (const auto& p : przypadki) {
        // Cleared so that a control caught in the previous row can't pass for this one; the first
        // two rows share their target.
        cel = nullptr;
        // The log grows over the whole loop, so the count is taken before the click and must rise
        // by exactly one. A laboratory row, for example, adds
        // "TFormSlownikWybor::WstawZeSlownika(LAB_NAZWA,Laboratoria,false)".
        const int przed = uslugi.Wywolania(kWstaw).size();
        p.akcja();
        const QStringList w = uslugi.Wywolania(kWstaw);
        ASSERT_EQ(w.size(), przed + 1) << p.wpis;
        EXPECT_EQ(w.last(), kWstaw + QLatin1Char('(') + QString::fromUtf8(p.wpis) + QStringLiteral(",false)"));
        EXPECT_EQ(cel, p.pole) << p.wpis;
    }
    EXPECT_EQ(tk2.MemoSkierowanieDo->property("Tag").toInt(), 10);
    // A control without the property gives an invalid QVariant, which converts to 0, so these two
    // checks hold whether Tag is absent or merely different.
    EXPECT_NE(tk2.MemoPrzeciwwskazania->property("Tag").toInt(), 10);
    EXPECT_NE(l.MemoRozpoznanie->property("Tag").toInt(), 10);
}

// The TK2 visibility rules compare the trimmed lower-case text, so a typed value counts too.
TEST_F(OknaSkierowan, Tk2VisibilityRules)
{
    // The whole text has to match, not its beginning: " Kontrolne " becomes "kontrolne" and shows
    // the date, while "kontrolne badanie" does not.
    const struct {
        const char* tekst;
        bool data;
    } daty[] = {{"kontrolne", true}, {" Kontrolne ", true}, {"KONTROLNE", true}, {"pierwsze", false},
                {"kontrolne badanie", false}, {"", false}};
    for (const auto& p : daty)
        EXPECT_EQ(skierowania::PokazDatePoprzedniego(QString::fromUtf8(p.tekst)), p.data) << p.tekst;
    EXPECT_TRUE(skierowania::PokazPoziomy(QStringLiteral(" Kręgosłup")));
    EXPECT_FALSE(skierowania::PokazPoziomy(QStringLiteral("głowa")));

    TFormSkierowanieTK2 f;
    // Changing the edit text is enough to update the visibility; the dialog is not shown and no
    // item is picked from the list.
    f.AdvComboBoxBadanie->setEditText(QStringLiteral(" Kontrolne "));
    EXPECT_FALSE(f.AdvDateTimePickerData->isHidden());
    EXPECT_FALSE(f.SpeedButton1->isHidden());
    f.AdvComboBoxBadanie->setEditText(QStringLiteral("inne"));
    EXPECT_TRUE(f.AdvDateTimePickerData->isHidden());
    EXPECT_TRUE(f.SpeedButton1->isHidden());
    // The capitals include Ę and Ł, so the lower-casing has to handle Polish letters, not just
    // ASCII.
    f.BadanieTK->setEditText(QStringLiteral("KRĘGOSŁUP"));
    EXPECT_FALSE(f.Poziomy->isHidden());
    // Selecting the first entry replaces the typed text, and as that entry is not the spine, the
    // levels disappear again.
    f.BadanieTK->setCurrentIndex(0);
    EXPECT_TRUE(f.Poziomy->isHidden());

    EXPECT_EQ(f.ComboBoxPodanoSrodki->currentText(), QStringLiteral("Nie"));
    EXPECT_TRUE(f.ComboBoxPodanoSrodkiJakie->isHidden());
    // Entry 0 is the answer that opens the follow-up field, although the combo box starts on
    // "Nie".
    f.ComboBoxPodanoSrodki->setCurrentIndex(0);
    EXPECT_FALSE(f.ComboBoxPodanoSrodkiJakie->isHidden());
    EXPECT_FALSE(f.LabelPodanoSrodkiJakie->isHidden());
    // Still hidden after the contrast question was answered: the two questions control their own
    // follow-up fields independently.
    EXPECT_TRUE(f.ComboBoxPowiklaniaJakie->isHidden());
    f.ComboBoxPowiklania->setCurrentIndex(0);
    EXPECT_FALSE(f.ComboBoxPowiklaniaJakie->isHidden());

    EXPECT_TRUE(f.PanelAnkieta->isHidden());
    f.CheckBoxAnkieta->click();
    EXPECT_FALSE(f.PanelAnkieta->isHidden());
    f.CheckBoxAnkieta->click();
    EXPECT_TRUE(f.PanelAnkieta->isHidden());
}

// The calendar opens on the edit's date, or on today when the edit holds none; a chosen day is written
// as dd-MM-yyyy.
TEST_F(OknaSkierowan, CalendarOnAnInvalidDateOpensOnToday)
{
    TFormSkierowanieTK2 f;
    // A follow-up examination is what makes the date edit and its calendar button visible.
    f.AdvComboBoxBadanie->setEditText(QStringLiteral("kontrolne"));
    f.show();
    const struct {
        const char* tekst;
        // "31-02-2024" has the right pattern but names no real day, so it must be treated like
        // "abc" and fall back to today.
        QDate data;
    } przypadki[] = {{"31-02-2024", QDate::currentDate()}, {"abc", QDate::currentDate()}, {"05-03-2024", QDate(2024, 3, 5)}};
    for (const auto& p : przypadki) {
        f.AdvDateTimePickerData->setText(QString::fromUtf8(p.tekst));
        f.SpeedButton1->click();
        auto* k = f.findChild<QCalendarWidget*>(QStringLiteral("KalendarzPodreczny"));
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->selectedDate(), p.data) << p.tekst;
        // Emitting the signal stands in for a user's click on a day; the date differs from all the
        // opening dates, so the text checked below must come from this choice.
        emit k->clicked(QDate(2025, 1, 9));
        QApplication::processEvents();
        // A calendar still alive would be found by name in the next pass with its old date. If it
        // is already gone, deleting a null pointer does nothing.
        delete f.findChild<QCalendarWidget*>(QStringLiteral("KalendarzPodreczny"));
        EXPECT_EQ(f.AdvDateTimePickerData->text(), QStringLiteral("09-01-2025"));
    }
    f.hide();
}

// The CT addressee: the placeholder before any history; what was printed is written at once and read by the
// next start; older files in the system code page are read too.
TEST_F(OknaSkierowan, CtHistoryRoundTripsAndNeedsAFolder)
{
    const QString plik = folder.filePath(QStringLiteral("FormSkierowanieTK_MemoSkierowanieDo.txt"));
    {
        TFormSkierowanieTK f;
        EXPECT_EQ(f.MemoSkierowanieDo->toPlainText().split(QLatin1Char('\n')), skierowania::DomyslnyAdresatTK());
        EXPECT_EQ(skierowania::DomyslnyAdresatTK().size(), 4);
        f.MemoSkierowanieDo->setPlainText(QStringLiteral("Pracowni TK\nSzpitala Miejskiego w Łodzi"));
        f.ButtonZapiszClick();
        EXPECT_TRUE(QFile::exists(plik)) << "written when the referral is printed";
        EXPECT_EQ(f.result(), OknoWpisu::mrOk);
        // Changed after printing and not printed again. The next dialog still reads this text,
        // which means the addressee is also written when the dialog is destroyed.
        f.MemoSkierowanieDo->setPlainText(QStringLiteral("Pracowni TK\nSzpitala Wojewódzkiego"));
    }  // exit
    {
        TFormSkierowanieTK f;
        EXPECT_EQ(f.MemoSkierowanieDo->toPlainText(), QStringLiteral("Pracowni TK\nSzpitala Wojewódzkiego"));
    }
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Polish letters in this code page don't form valid UTF-8, which the reader must cope with.
    // The CRLF breaks must become plain ones and the last one must not add an empty line.
    f.write(mir::NaCp1250(QStringLiteral("Pracowni Tomografii\r\nul. Żółta 5\r\n")));
    // Closing flushes the buffered bytes; the dialog built next reads the file through its own
    // handle.
    f.close();
    {
        TFormSkierowanieTK tk;
        EXPECT_EQ(tk.MemoSkierowanieDo->toPlainText(), QStringLiteral("Pracowni Tomografii\nul. Żółta 5"));
    }

    // Without a user-files folder: the placeholder, and nothing written anywhere.
    mir::Foldery().FolderKonfiguracji.clear();
    // The data folder is emptied too, and the assertion confirms that no folder remains to fall
    // back on.
    mir::Foldery().FolderDanych.clear();
    ASSERT_TRUE(FolderProgramu().isEmpty());
    // With an empty folder a bare file name would resolve against the current directory, so that
    // is where a stray file would turn up.
    const QStringList przed = QDir::current().entryList(QDir::Files);
    {
        TFormSkierowanieTK tk;
        EXPECT_EQ(tk.MemoSkierowanieDo->toPlainText().split(QLatin1Char('\n')), skierowania::DomyslnyAdresatTK());
        tk.MemoSkierowanieDo->setPlainText(QStringLiteral("Inny adresat"));
        tk.ButtonZapiszClick();
    }
    EXPECT_EQ(QDir::current().entryList(QDir::Files), przed);
    ASSERT_TRUE(QFile::exists(plik));
    // The history file in the temporary folder must not have been touched either, although its
    // folder was in use until a moment ago.
    QFile stary(plik);
    ASSERT_TRUE(stary.open(QIODevice::ReadOnly));
    EXPECT_FALSE(stary.readAll().contains("Inny"));
}

// Any close but "Drukuj dokument" asks "Czy na pewno zamknąć?"; only Yes closes.
TEST_F(OknaSkierowan, CloseQuestionOnEveryDialog)
{
    TFormSkierowanie s;
    TFormSkierowanieLaboratorium l;
    TFormSkierowanieTK tk;
    TFormSkierowanieTK2 tk2;
    // The close rule can be checked through the common base because all four dialogs name their
    // buttons alike, Button1 and ButtonZapisz.
    for (OknoWpisu* o : std::initializer_list<OknoWpisu*>{&s, &l, &tk, &tk2}) {
        SCOPED_TRACE(o->objectName().toStdString());
        // A fresh recorder per dialog, so the question counts below start from zero.
        wspolne::ZapisKomunikatow nie(false);
        o->Komunikaty = &nie;
        o->show();
        o->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        EXPECT_TRUE(o->isVisible()) << "No keeps it open";
        EXPECT_EQ(nie.pytania, QStringList{QStringLiteral("Uwaga|Czy na pewno zamknąć?")});
        // From here on the answer is Yes, and close() has to take the same route through the
        // question as the button did.
        nie.odpowiedz = true;
        EXPECT_TRUE(o->close());
        EXPECT_EQ(o->result(), OknoWpisu::mrCancel);
        o->show();
        o->findChild<QPushButton*>(QStringLiteral("ButtonZapisz"))->click();
        EXPECT_FALSE(o->isVisible());
        EXPECT_EQ(o->result(), OknoWpisu::mrOk);
        // One question from Button1 and one from close(); the second showing, ended by printing,
        // adds none.
        EXPECT_EQ(nie.pytania.size(), 2) << "printing asks nothing";
        EXPECT_TRUE(o->findChild<QPushButton*>(QStringLiteral("ButtonZapisz"))->isDefault());
        // The recorder dies at the end of this pass while the dialog lives on to the end of the
        // test, so the pointer must not be left behind.
        o->Komunikaty = nullptr;
    }
}

// Every dialog, in each of its states, fits a 1366 x 768 screen with no caption cut short. With MIR_ZRZUTY
// set to a folder, each state is also saved there as a picture (run under Xvfb to see the real rendering).
TEST_F(OknaSkierowan, EachDialogFitsALowScreenWithWholeCaptions)
{
    TFormSkierowanie s;
    TFormSkierowanieLaboratorium l;
    TFormSkierowanieTK tk;
    TFormSkierowanieTK2 tk2;
    // Switched on so that the layout combo box is visible and gets measured with the rest.
    Ust.SkierowaniaDrukRecepta = Ust.SkierowaniaLabDrukRecepta = true;
    // The order matters for tk2: its plain state comes first, since the last row opens the
    // questionnaire and both follow-up fields and nothing closes them again.
    const struct {
        const char* nazwa;
        OknoWpisu* okno;
        std::function<void()> przygotuj;
    } przypadki[] = {
        {"pracownia", &s, [&] { s.Tryb = 1; s.FormActivate(); }},
        {"poradnia", &s, [&] { s.Tryb = 2; s.FormActivate(); }},
        {"laboratorium", &l, [] {}},
        {"tk", &tk, [] {}},
        {"tk2", &tk2, [] {}},
        {"tk2_ankieta", &tk2,
         [&] {
             tk2.BadanieTK->setCurrentIndex(4);
             tk2.AdvComboBoxBadanie->setCurrentIndex(1);
             tk2.CheckBoxAnkieta->click();
             tk2.ComboBoxPodanoSrodki->setCurrentIndex(0);
             tk2.ComboBoxPowiklania->setCurrentIndex(0);
         }},
    };
    const QString zrzuty = qEnvironmentVariable("MIR_ZRZUTY");
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        p.przygotuj();
        p.okno->show();
        // Pending layout and show events must run first, or the sizes below would be those from
        // before the layout.
        QApplication::processEvents();
        EXPECT_LE(p.okno->frameGeometry().width(), 1366);
        // The limit is 28 pixels below the screen's 768, so the dialog may not use the full
        // height.
        EXPECT_LE(p.okno->frameGeometry().height(), 740);
        for (QLabel* e : p.okno->findChildren<QLabel*>()) {
            // Labels hidden in this state are skipped, as the layout gives them no meaningful
            // size.
            if (!e->isVisibleTo(p.okno))
                continue;
            // A wrapped label may be narrower than its text but needs enough height at that width;
            // a single-line one needs its full width.
            if (e->wordWrap()) {
                EXPECT_GE(e->height(), e->heightForWidth(e->width())) << e->text().toStdString();
            } else {
                EXPECT_GE(e->width(), e->sizeHint().width()) << e->text().toStdString();
            }
        }
        for (QAbstractButton* b : p.okno->findChildren<QAbstractButton*>()) {
            if (b->isVisibleTo(p.okno)) {
                // Buttons get a tolerance of two pixels against their preferred width.
                EXPECT_GE(b->width(), b->sizeHint().width() - 2) << b->text().toStdString();
            }
        }
        if (!zrzuty.isEmpty()) {
            // Saving doesn't create the folder, so a MIR_ZRZUTY that points to a missing one fails
            // the test.
            EXPECT_TRUE(p.okno->grab().save(QDir(zrzuty).filePath(QString::fromLatin1(p.nazwa) + QStringLiteral(".png"))));
        }
        p.okno->hide();
    }
}

// The office and visit windows reach the four dialogs by class name; the visit window's typed CT form is
// the same dialog.
TEST_F(OknaSkierowan, ReachedByClassName)
{
    UslugiFormularzyImpl u;
    for (const char* klasa : {"TFormSkierowanie", "TFormSkierowanieLaboratorium", "TFormSkierowanieTK", "TFormSkierowanieTK2"})
        EXPECT_NE(u.FormularzWpisu(QString::fromLatin1(klasa)), nullptr) << klasa;
    EXPECT_EQ(u.FormularzWpisu(QStringLiteral("TFormNieznany")), nullptr);

    uslugi::FormularzWpisu* tk2 = u.FormularzWpisu(QStringLiteral("TFormSkierowanieTK2"));
    // Set through the visit window's typed interface and read back as a named mark, which works
    // only if both lead to the same dialog.
    u.FormSkierowanieTK2()->UstawPrzygotowanyZWizyty(true);
    EXPECT_EQ(tk2->Znacznik(QStringLiteral("ZachowajDaneKliniczne")), QVariant(true));
    ASSERT_TRUE(u.FormSkierowanieTK2()->UstawTekst(QStringLiteral("Rozpoznanie"), QStringLiteral("J20")));
    EXPECT_EQ(tk2->Migawka().Tekst(QStringLiteral("Rozpoznanie")), QStringLiteral("J20"));
    EXPECT_TRUE(tk2->UstawZnacznik(QStringLiteral("ZachowajDaneKliniczne"), false));
    // The change made by name is seen in the field of the window held by Okna, the same instance
    // again.
    EXPECT_FALSE(Okna::Okno<TFormSkierowanieTK2>().ZachowajDaneKliniczne);

    uslugi::FormularzWpisu* tk = u.FormularzWpisu(QStringLiteral("TFormSkierowanieTK"));
    EXPECT_EQ(tk->Znacznik(QStringLiteral("ZachowajDaneKliniczne")), QVariant(false));
    EXPECT_TRUE(tk->UstawIndeks(QStringLiteral("BadanieTK"), 2));
    // The snapshot carries the text of the chosen entry, not its index.
    EXPECT_EQ(tk->Migawka().Tekst(QStringLiteral("BadanieTK")), QStringLiteral("kręgosłupa"));
    // These dialogs belong to Okna and outlive the test body. The CT one writes its addressee when
    // destroyed, so it must go before TearDown restores the real folders.
    Okna::ZniszczWszystkie();
}

}  // namespace
