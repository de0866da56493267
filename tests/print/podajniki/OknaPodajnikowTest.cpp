// The prescription options dialog and the tray test window on the offscreen platform.
#include "../WydrukTestPomoc.h"

#include "common/ModalneOkno.h"
#include "common/PodgladDoPdf.h"
#include "common/ZapisKomunikatow.h"
#include "print/ui/TFormDrukuRecepte.h"
#include "print/ui/TestowaniePodajnikowUnit.h"
#include "print/ui/TfrmPreview.h"
#include "shell/Podajniki.h"
#include "shell/Ustawienia.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

// Gives each dialog test its own settings: SetUp keeps the global Ust and replaces it with a
// default-built Ustawienia, and TearDown puts the kept copy back. The tests write to Ust freely,
// so without this one test's branch or check box values would leak into the next. A field that a
// test relies on has to be set in that test.
class OknoRecepty : public ::testing::Test {
protected:
    void SetUp() override
    {
        stareUst = Ust;
        Ust = Ustawienia();
    }
    void TearDown() override { Ust = stareUst; }
    Ustawienia stareUst;
};

}  // namespace

TEST_F(OknoRecepty, ControlsAndActivationDefaults)
{
    // Set to values the fields can be told apart by: after FormActivate the branch box has to read
    // "12" and both check boxes have to be checked.
    Ust.OddzialNFZ = QStringLiteral("12");
    Ust.PelnaReceptaNIL = true;
    Ust.RecpetaPodglad = true;
    TFormDrukuRecepte okno;
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Wydruk recepty"));
    EXPECT_EQ(okno.ButtonZapisz->text(), QStringLiteral("Drukuj"));
    EXPECT_EQ(okno.ButtonZamknij->text(), QStringLiteral("Zamknij"));
    EXPECT_EQ(okno.CheckBoxXDataRealizacji->text(), QStringLiteral("Drukuj X w polu \"Data realizacji od dnia\""));
    // Count and last entry are checked together: with 13 codes, index 12 is the last one, so a
    // code added or dropped shows here.
    EXPECT_EQ(okno.AdvComboBoxKodUprawnien->count(), 13);
    EXPECT_EQ(okno.AdvComboBoxKodUprawnien->itemText(12), QStringLiteral("DZ"));
    EXPECT_EQ(okno.AdvComboBoxDziel->itemText(0), QStringLiteral("bez podziału"));
    EXPECT_EQ(okno.AdvComboBoxUstawieniaWydruku->itemText(2), QStringLiteral("Ustawienia #3"));
    EXPECT_EQ(okno.DateTimePickerDataRealizacji->date(), QDate::currentDate());
    EXPECT_EQ(okno.Wynik().Uklad, 1) << "layout 1 until the dialog is first confirmed";

    // Called by hand because this test never shows the window, so no activation would come from
    // the window system.
    okno.FormActivate();
    EXPECT_EQ(okno.AdvEditDomyslnyOdzialNFZ->text(), QStringLiteral("12"));
    EXPECT_TRUE(okno.CheckBoxcPelnaReceptaNIL->isChecked());
    EXPECT_TRUE(okno.CheckBoxDrukuj->isChecked());
    EXPECT_EQ(okno.AdvComboBoxKodUprawnien->currentText(), QStringLiteral("X"));
    // A default branch typed by the user is not overwritten by the next activation.
    okno.AdvEditDomyslnyOdzialNFZ->setText(QStringLiteral("03"));
    okno.FormActivate();
    EXPECT_EQ(okno.AdvEditDomyslnyOdzialNFZ->text(), QStringLiteral("03"));
}

TEST_F(OknoRecepty, XBoxHidesTheDatePickerAndItsLabel)
{
    TFormDrukuRecepte okno;
    // isVisible() is true for a child only while its window is shown. Without this call the
    // "hidden" checks would pass for the wrong reason and the later "visible" ones would fail.
    okno.show();
    EXPECT_TRUE(okno.CheckBoxXDataRealizacji->isChecked());
    EXPECT_FALSE(okno.DateTimePickerDataRealizacji->isVisible());
    EXPECT_FALSE(okno.LabelDataRealizacji->isVisible());
    // A change made in code emits toggled but not clicked, so the date picker has to follow the
    // state of the box and not the mouse.
    okno.CheckBoxXDataRealizacji->setChecked(false);
    EXPECT_TRUE(okno.DateTimePickerDataRealizacji->isVisible());
    EXPECT_TRUE(okno.LabelDataRealizacji->isVisible());
    EXPECT_FALSE(okno.CheckBoxChorobyPrzewlekle->isVisible()) << "kept hidden";
}

// One dialog object goes through two confirmed runs and one closed run, so the test also covers
// what carries over from run to run.
TEST_F(OknoRecepty, ResultsAndTheLayoutKept)
{
    Ust.OddzialNFZ = QStringLiteral("12");
    TFormDrukuRecepte okno;
    struct Przypadek {
        QString oddzialPacjenta;
        QString oddzial;
    } przypadki[] = {{QStringLiteral("07"), QStringLiteral("07")}, {QString(), QStringLiteral("12")}};
    // The patient's branch wins when there is one ("07"); an empty one falls back to the "12" of
    // the settings. The order matters: the empty case runs on a dialog that last held "07", so a
    // leftover value would be caught.
    for (const Przypadek& p : przypadki) {
        okno.UstawOddzialNFZ(p.oddzialPacjenta);
        okno.UstawKodUprawnien(QStringLiteral("IB"));
        // Registered before ShowModal, which does not return until the dialog is closed. The
        // handler fills in the fields and its last click ends the dialog, so the changes have to
        // come before that click.
        wspolne::PoOtwarciuModalnego([](QWidget* w) {
            auto* o = static_cast<TFormDrukuRecepte*>(w);
            o->CheckBoxXDataRealizacji->setChecked(false);
            o->DateTimePickerDataRealizacji->setDate(QDate(2026, 12, 24));
            o->AdvComboBoxDziel->setCurrentIndex(3);
            o->AdvComboBoxUstawieniaWydruku->setCurrentIndex(2);
            o->CheckBoxcPelnaReceptaNIL->setChecked(false);
            o->CheckBoxDrukuj->setChecked(true);
            o->ButtonZapisz->click();
        });
        // ShowModal gives 1 when the dialog was left through the print button and 0 when it was
        // closed.
        ASSERT_EQ(okno.ShowModal(), 1);
        const uslugi::WynikDrukuRecepty r = okno.Wynik();
        EXPECT_EQ(r.OddzialNFZ, p.oddzial);
        EXPECT_EQ(r.KodUprawnien, QStringLiteral("IB"));
        EXPECT_FALSE(r.XDataRealizacji);
        EXPECT_EQ(r.DataRealizacji.date(), QDate(2026, 12, 24));
        // The division is the list index itself, 0 being "bez podziału", while the layout is the
        // index plus one: index 3 gives Dziel 3, and index 2, shown as "Ustawienia #3", gives
        // Uklad 3.
        EXPECT_EQ(r.Dziel, 3);
        EXPECT_EQ(r.Uklad, 3);
        // Confirming also carries the two check boxes into the settings: the unchecked one is
        // expected as false, the checked one as true.
        EXPECT_FALSE(Ust.PelnaReceptaNIL);
        EXPECT_TRUE(Ust.RecpetaPodglad);
    }
    // Closed without printing: the results of the last print and its layout stay.
    wspolne::PoOtwarciuModalnego([](QWidget* w) {
        auto* o = static_cast<TFormDrukuRecepte*>(w);
        // Index 0 would mean layout 1 if it were taken over, so the 3 expected below shows that
        // closing discards the choice.
        o->AdvComboBoxUstawieniaWydruku->setCurrentIndex(0);
        o->ButtonZamknij->click();
    });
    EXPECT_EQ(okno.ShowModal(), 0);
    EXPECT_EQ(okno.Wynik().Uklad, 3);
    // The entitlement code of the last print comes back on activation.
    okno.FormActivate();
    EXPECT_EQ(okno.AdvComboBoxKodUprawnien->currentText(), QStringLiteral("IB"));
}

namespace {

// Runs the tray test window against a driver kept in memory with two printers, "Biuro" (the
// default, one tray) and "Recepty" (two trays). The window holds plain pointers to the driver and
// the message record, so both are declared before it and destroyed after it.
class OknoTestuPodajnikow : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        pomoc::FormaNaFolderach::SetUp();
        // The printing state is shared by the whole program. It is cleared before and after each
        // test so that a printer or paper chosen in one is not current in the next.
        mir::StanDrukarki().Wyczysc();
        sterownik.drukarki = {QStringLiteral("Biuro"), QStringLiteral("Recepty")};
        sterownik.domyslna = QStringLiteral("Biuro");
        sterownik.podajniki[QStringLiteral("Biuro")] = {{QStringLiteral("Automatycznie"), QStringLiteral("Auto"), 1}};
        // The first text of a tray is what the window lists, the second is what the printing state
        // reports: choosing "Podajnik 2" ends as "Tray2".
        sterownik.podajniki[QStringLiteral("Recepty")] = {{QStringLiteral("Podajnik 1"), QStringLiteral("Tray1"), 1},
                                                         {QStringLiteral("Podajnik 2"), QStringLiteral("Tray2"), 2}};
        okno.Forma = forma.get();
        okno.Sterownik = &sterownik;
        // Window and form write to the same record, so a message from either is kept there instead
        // of opening a box that waits for a click.
        okno.Komunikaty = &komunikaty;
        forma->Komunikaty = &komunikaty;
    }
    void TearDown() override
    {
        mir::StanDrukarki().Wyczysc();
        pomoc::FormaNaFolderach::TearDown();
    }
    mir::SterownikDrukarekWPamieci sterownik;
    wspolne::ZapisKomunikatow komunikaty;
    TFormPodajnikiTest okno;
};

// Keeps the list order, so comparing the result also catches entries that changed places.
QStringList Pozycje(const QComboBox* c)
{
    QStringList p;
    for (int i = 0; i < c->count(); ++i)
        p << c->itemText(i);
    return p;
}

}  // namespace

TEST_F(OknoTestuPodajnikow, ControlsTagsAndLabels)
{
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Testowanie podajników"));
    EXPECT_EQ(okno.Button1->text(), QStringLiteral("Recepta"));
    EXPECT_EQ(okno.Button2->text(), QStringLiteral("A4"));
    // The tags are not unique: the second printer box and its tray box both carry 2. For the tray
    // boxes they match the numbers passed to AdvComboBoxReceptaDrukarkaPodajnikDropDown, 1 for the
    // first pair and 2 for the second.
    EXPECT_EQ(okno.AdvComboBoxReceptaDrukarka->property("Tag").toInt(), 0);
    EXPECT_EQ(okno.AdvComboBoxReceptaDrukarkaPodajnik->property("Tag").toInt(), 1);
    EXPECT_EQ(okno.AdvComboBoxReceptaDrukarka1->property("Tag").toInt(), 2);
    EXPECT_EQ(okno.AdvComboBoxReceptaDrukarkaPodajnik1->property("Tag").toInt(), 2);
    int drukarek = 0, podajnikow = 0;
    for (QLabel* l : okno.findChildren<QLabel*>()) {
        // Each comparison adds 1 when the text matches, and one label of either kind is expected
        // per pair of boxes.
        drukarek += l->text() == QStringLiteral("Domyślna drukarka");
        podajnikow += l->text() == QStringLiteral("Podajnik");
    }
    EXPECT_EQ(drukarek, 2);
    EXPECT_EQ(podajnikow, 2);
}

TEST_F(OknoTestuPodajnikow, ListsComeFromTheDriverAndAPrinterChangeEmptiesItsTrayBox)
{
    // One call fills the printer lists of both pairs.
    okno.AdvComboBoxReceptaDrukarkaDropDown();
    EXPECT_EQ(Pozycje(okno.AdvComboBoxReceptaDrukarka), sterownik.drukarki);
    EXPECT_EQ(Pozycje(okno.AdvComboBoxReceptaDrukarka1), sterownik.drukarki);

    okno.AdvComboBoxReceptaDrukarka->setCurrentText(QStringLiteral("Recepty"));
    okno.AdvComboBoxReceptaDrukarkaPodajnikDropDown(1);
    EXPECT_EQ(Pozycje(okno.AdvComboBoxReceptaDrukarkaPodajnik), (QStringList{"Podajnik 1", "Podajnik 2"}));
    okno.AdvComboBoxReceptaDrukarkaPodajnik->setCurrentIndex(1);
    // Filling the printer list again keeps the choice and the tray.
    okno.AdvComboBoxReceptaDrukarkaDropDown();
    EXPECT_EQ(okno.AdvComboBoxReceptaDrukarka->currentText(), QStringLiteral("Recepty"));
    EXPECT_EQ(okno.AdvComboBoxReceptaDrukarkaPodajnik->currentText(), QStringLiteral("Podajnik 2"));

    // A tray name belongs to one printer, so "Podajnik 2" must not survive the change to "Biuro".
    // The tray box stays empty until its list is opened again.
    okno.AdvComboBoxReceptaDrukarka->setCurrentText(QStringLiteral("Biuro"));
    EXPECT_EQ(okno.AdvComboBoxReceptaDrukarkaPodajnik->count(), 0);
    EXPECT_TRUE(okno.AdvComboBoxReceptaDrukarkaPodajnik->currentText().isEmpty());
    okno.AdvComboBoxReceptaDrukarkaPodajnikDropDown(1);
    EXPECT_EQ(Pozycje(okno.AdvComboBoxReceptaDrukarkaPodajnik), (QStringList{"Automatycznie"}));
    // The second pair is its own.
    EXPECT_EQ(okno.AdvComboBoxReceptaDrukarkaPodajnik1->count(), 0);
    okno.AdvComboBoxReceptaDrukarka1->setCurrentText(QStringLiteral("Recepty"));
    okno.AdvComboBoxReceptaDrukarkaPodajnikDropDown(2);
    EXPECT_EQ(okno.AdvComboBoxReceptaDrukarkaPodajnik1->count(), 2);
    // The first pair still has the single tray of "Biuro" while the second has the two of
    // "Recepty".
    EXPECT_EQ(okno.AdvComboBoxReceptaDrukarkaPodajnik->count(), 1);
}

TEST_F(OknoTestuPodajnikow, SamplesLeaveTheSelectionAndA4KeepsTheHeader)
{
    QTemporaryDir katalog;
    wspolne::PodgladDoPdf podglad;
    podglad.plik = katalog.filePath(QStringLiteral("probka.pdf"));
    forma->ZrodloPodgladu = [&podglad]() -> mir::druk::OknoPodgladu* { return &podglad; };
    // A marker left by an earlier print: the A4 sample must keep it, and the prescription sample
    // further down must replace it.
    forma->NaglowekRecepty = QStringLiteral("Z poprzedniego wydruku");
    okno.AdvComboBoxReceptaDrukarka1->setCurrentText(QStringLiteral("Recepty"));
    // The tray list was not opened first, so the name is entered as text and still has to be
    // resolved to the driver's "Tray2".
    okno.AdvComboBoxReceptaDrukarkaPodajnik1->setCurrentText(QStringLiteral("Podajnik 2"));
    okno.Button2->click();
    EXPECT_EQ(podglad.pokazan, 1);
    EXPECT_EQ(forma->NaglowekRecepty, QStringLiteral("Z poprzedniego wydruku"));
    EXPECT_FALSE(forma->TrybRecepty);
    EXPECT_EQ(forma->LiczbaLekowNaRecepcie, -1);
    EXPECT_EQ(forma->UkladRecepty, 1);
    // Held by reference, so the checks after each later click read the state as it is then.
    mir::StanDrukowania& stan = mir::StanDrukarki();
    EXPECT_EQ(stan.Biezaca(sterownik), QStringLiteral("Recepty"));
    EXPECT_EQ(stan.PodajnikBiezacej(sterownik), QStringLiteral("Tray2"));
    EXPECT_EQ(stan.RodzajPapieru, QStringLiteral("A4"));

    // "Recepta" with an empty tray box: the printer only, the prescription paper, the station's header.
    okno.AdvComboBoxReceptaDrukarka->setCurrentText(QStringLiteral("Biuro"));
    okno.Button1->click();
    EXPECT_EQ(stan.Biezaca(sterownik), QStringLiteral("Biuro"));
    EXPECT_EQ(stan.RodzajPapieru, QStringLiteral("Custom"));
    EXPECT_EQ(stan.PapierSzerokoscMm, 100);
    EXPECT_EQ(stan.PapierWysokoscMm, 210);
    EXPECT_TRUE(forma->NaglowekRecepty.isEmpty()) << "station 2 has no prescription text here";
    EXPECT_FALSE(forma->TrybRecepty);

    // A printer that is not installed leaves the current one in use.
    okno.AdvComboBoxReceptaDrukarka->setCurrentText(QStringLiteral("Nie ma takiej"));
    okno.Button1->click();
    EXPECT_EQ(stan.Biezaca(sterownik), QStringLiteral("Biuro"));
    // The lambda refers to the local preview, which is gone when the test body ends, while the
    // form lives on into TearDown.
    forma->ZrodloPodgladu = nullptr;
}

// Pictures of the windows for a person to look at: only when MIR_ZRZUTY names a folder (run under Xvfb).
TEST_F(OknoTestuPodajnikow, PicturesOfTheWindows)
{
    const QString folder = qEnvironmentVariable("MIR_ZRZUTY");
    if (folder.isEmpty())
        GTEST_SKIP() << "MIR_ZRZUTY not set";
    TfrmPreview podglad;
    forma->ZrodloPodgladu = [&podglad]() -> mir::druk::OknoPodgladu* { return &podglad; };
    okno.show();
    okno.AdvComboBoxReceptaDrukarkaDropDown();
    okno.AdvComboBoxReceptaDrukarka->setCurrentText(QStringLiteral("Recepty"));
    // Comes after the printer is chosen, since that change empties the tray box, and before index
    // 1 is selected, which needs a filled list.
    okno.AdvComboBoxReceptaDrukarkaPodajnikDropDown(1);
    okno.AdvComboBoxReceptaDrukarkaPodajnik->setCurrentIndex(1);
    // Lets pending layout and paint events run, so the picture shows the window in its final
    // state.
    QApplication::processEvents();
    okno.grab().save(folder + QStringLiteral("/testowanie_podajnikow.png"));
    // Registered before the click, because the preview opens modally inside it.
    wspolne::PoOtwarciuModalnego([folder](QWidget* w) {
        w->resize(900, 1000);
        QApplication::processEvents();
        w->grab().save(folder + QStringLiteral("/podglad_probki.png"));
    });
    okno.Button1->click();
    Ust.OddzialNFZ = QStringLiteral("12");
    TFormDrukuRecepte recepta;
    // Registered only after the click on Button1 has returned, so it meets the options dialog and
    // not the preview.
    wspolne::PoOtwarciuModalnego([folder](QWidget* w) {
        // Unchecking the X box brings the date picker and its label into the picture.
        static_cast<TFormDrukuRecepte*>(w)->CheckBoxXDataRealizacji->setChecked(false);
        QApplication::processEvents();
        w->grab().save(folder + QStringLiteral("/wydruk_recepty.png"));
    });
    recepta.ShowModal();
}
