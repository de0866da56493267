// The visit-reports dialog offscreen: what each mode shows, the check of the period, what it keeps after
// "Generuj zestawienie", and that only the patient-card mode closes with OK.
#include "common/ModalneOkno.h"
#include "common/TekstyMieszczaSie.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/MirovelBazaModule.h"
#include "stats/ui/Raportzestawienierejestracja.h"
#include "stats/ui/TFormRaportZestawienie.h"
#include "shell/ui/Okna.h"
#include "stats/ui/UslugiStatystykImpl.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the visit-reports dialog through its controls: a test sets a mode with
// UstawRodzajRaportu, fills dates and boxes, and compares the dialog's fields and the messages
// recorded in komunikaty. Where the modal result matters, Pokaz queues an action and then blocks
// in ShowModal, so that action has to close the dialog before it ends. An accepted click moves the
// control values into DataOd, DataDo and SortujRosnaco, which a refused one leaves as they were.
// The last test leaves the fixture aside and checks that the statistics service hands out one
// registration report window.
class OknoRaportu : public ::testing::Test {
protected:
    void SetUp() override
    {
        okno = std::make_unique<TFormRaportZestawienie>();
        // The dialog keeps a pointer to the fixture's recorder, so the recorder has to outlive it.
        okno->Komunikaty = &komunikaty;
    }
    /// The dialog shown modally; `akcja` runs inside it. The modal result.
    int Pokaz(const std::function<void(TFormRaportZestawienie&)>& akcja)
    {
        // Queued before ShowModal, because that call returns only once the dialog is closed. The
        // action is captured by value and does not depend on the caller's temporary.
        wspolne::PoOtwarciuModalnego([this, akcja](QWidget*) { akcja(*okno); });
        return okno->ShowModal();
    }
    void Daty(const QDate& od, const QDate& do_)
    {
        okno->DateTimePicker1->setDate(od);
        okno->DateTimePicker2->setDate(do_);
    }

    // Declared before okno on purpose: members are destroyed in reverse order, so the dialog goes
    // before the recorder it points to.
    wspolne::ZapisKomunikatow komunikaty;
    std::unique_ptr<TFormRaportZestawienie> okno;
};

TEST_F(OknoRaportu, StartujeOdBiezacegoMiesiaca)
{
    const QDate dzis = QDate::currentDate();
    EXPECT_EQ(okno->DateTimePicker1->date(), QDate(dzis.year(), dzis.month(), 1));
    // The default period is the whole current month: on any day of February 2024 it would run from
    // 1 to 29 February.
    EXPECT_EQ(okno->DateTimePicker2->date(), QDate(dzis.year(), dzis.month(), dzis.daysInMonth()));
    EXPECT_EQ(okno->DateTimePicker1->displayFormat(), QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(okno->size(), QSize(467, 404));
    EXPECT_EQ(okno->GroupBox1->title(), QStringLiteral("   Zakres wydruku     "));
    // The pickers already show a month, but the result fields stay invalid until a period has been
    // accepted.
    EXPECT_FALSE(okno->DataOd.isValid());
    EXPECT_FALSE(okno->DataDo.isValid());
}

TEST_F(OknoRaportu, TrybUstalaTytulIWidoczneKontrolki)
{
    struct Przypadek {
        int tryb;
        const char* tytul;
        bool zbiorcze, opcjeKarty, rodzaj;
    };
    const Przypadek przypadki[] = {
        {1, "Zestawienie wizyt", true, false, true},
        {2, "Wydruk karty pacjenta", false, true, false},
        {3, "Wydruk zleconych badań", false, false, false},
        {7, "Wydruk zleconych badań", false, false, false},  // no caption of its own: the last one stays
    };
    // All rows run on one dialog, so a row also proves that controls hidden by the row before come
    // back. The order counts: mode 7 has to follow mode 3 to inherit its caption.
    for (const Przypadek& p : przypadki) {
        okno->UstawRodzajRaportu(p.tryb);
        SCOPED_TRACE(p.tryb);
        EXPECT_EQ(okno->Tryb, p.tryb);
        EXPECT_EQ(okno->windowTitle(), QString::fromUtf8(p.tytul));
        // The dialog is not shown here, and isVisible() is false for children of a hidden window;
        // isHidden() tells whether the control itself was switched off.
        EXPECT_FALSE(okno->CheckBoxDataPoczatkowa->isHidden());
        EXPECT_FALSE(okno->DateTimePicker2->isHidden());
        EXPECT_EQ(!okno->CheckBoxZbiorcze->isHidden(), p.zbiorcze);
        // The element type is spelled out because check boxes and a label have no common pointer
        // type the compiler could deduce.
        for (QWidget* w : std::initializer_list<QWidget*>{okno->CheckBoxSorotwanie, okno->CheckBoxDolaczOpisPacjenta,
                                                          okno->CheckBoxRecepty, okno->CheckBoxPokazNumerKartyPacjenta,
                                                          okno->CheckBoxDodajPodpisLekarzaPoKazdejWizycie,
                                                          okno->LabelPodpisLekarzaInfo})
            EXPECT_EQ(!w->isHidden(), p.opcjeKarty) << w->objectName().toStdString();
        EXPECT_EQ(!okno->PanelRodzajuRaportu->isHidden(), p.rodzaj);
    }
}

// In each mode the dialog is set in the program's font, like every other window, and shows every text whole;
// the screenshots are kept for a look.
TEST_F(OknoRaportu, TekstyCaleWCzcionceProgramu)
{
    EXPECT_EQ(okno->font(), QApplication::font());
    for (int tryb : {1, 2, 3}) {
        SCOPED_TRACE(tryb);
        okno->UstawRodzajRaportu(tryb);
        okno->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
        // The offending texts are joined into one string, so a failure prints them instead of just
        // a count.
        EXPECT_EQ(wspolne::TekstyNieMieszczaSie(okno.get()).join(QLatin1Char('|')).toStdString(), std::string());
        // The size set at construction is a lower bound here: a window may grow to fit its texts
        // but must not shrink below it.
        EXPECT_GE(okno->width(), 467);
        EXPECT_GE(okno->height(), 404);
        QDir().mkpath(QStringLiteral(MIR_BUILD_DIR "/zrzuty"));
        okno->grab().save(QStringLiteral(MIR_BUILD_DIR "/zrzuty/raport_zestawienie_%1.png").arg(tryb));
        okno->hide();
    }
}

TEST_F(OknoRaportu, TrybZleconychBadanZostawiaWybranyRodzaj)
{
    okno->UstawRodzajRaportu(1);
    EXPECT_TRUE(okno->RadioButtonZestawienieWizyt->isChecked());
    okno->UstawRodzajRaportu(3);
    EXPECT_TRUE(okno->RadioButton2->isChecked());
    // Mode 3 moved the choice to RadioButton2, and going back to mode 1 does not reset it to the
    // first kind.
    okno->UstawRodzajRaportu(1);
    EXPECT_TRUE(okno->RadioButton2->isChecked());
    EXPECT_FALSE(okno->RadioButtonZestawienieWizyt->isChecked());
}

TEST_F(OknoRaportu, PolaDatWlaczajaSwojeKalendarze)
{
    okno->UstawRodzajRaportu(2);
    okno->show();
    // The click is aimed near the left edge, at the indicator. The default point is the widget's
    // centre, which can lie to the right of the text, where a check box does not react.
    QTest::mouseClick(okno->CheckBoxDataPoczatkowa, Qt::LeftButton, {}, QPoint(5, okno->CheckBoxDataPoczatkowa->height() / 2));
    EXPECT_FALSE(okno->CheckBoxDataPoczatkowa->isChecked());
    EXPECT_FALSE(okno->DateTimePicker1->isEnabled());
    EXPECT_TRUE(okno->DateTimePicker2->isEnabled());
    QTest::mouseClick(okno->CheckBoxDataPoczatkowa, Qt::LeftButton, {}, QPoint(5, okno->CheckBoxDataPoczatkowa->height() / 2));
    EXPECT_TRUE(okno->DateTimePicker1->isEnabled());
    okno->hide();
}

TEST_F(OknoRaportu, KartaPacjentaKonczyOKZWybranymiOpcjami)
{
    okno->UstawRodzajRaportu(2);
    const int wynik = Pokaz([this](TFormRaportZestawienie& o) {
        Daty(QDate(2024, 2, 1), QDate(2024, 2, 29));
        o.CheckBoxSorotwanie->setChecked(false);
        o.CheckBoxDolaczOpisPacjenta->setChecked(true);
        o.CheckBoxPokazNumerKartyPacjenta->setChecked(true);
        QTest::mouseClick(o.Button2, Qt::LeftButton);
    });
    // 1 comes from an accepted Button2; closing by Button1 or by close() gives 2 in the tests
    // below.
    EXPECT_EQ(wynik, 1);
    const WynikRaportuZestawienie w = okno->Wynik();
    EXPECT_EQ(w.DataOd, QDate(2024, 2, 1));
    EXPECT_EQ(w.DataDo, QDate(2024, 2, 29));
    EXPECT_FALSE(w.Rosnaco);
    EXPECT_TRUE(w.Opcje.DanePacjenta);
    EXPECT_FALSE(w.Opcje.Recepty);
    EXPECT_TRUE(w.Opcje.PokazNumerKarty);
    EXPECT_FALSE(w.Opcje.PodpisPoKazdejWizycie);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());

    // The options keep their state to the next opening; unticked dates are not given.
    const int drugi = Pokaz([](TFormRaportZestawienie& o) {
        o.CheckBoxDataPoczatkowa->setChecked(false);
        o.CheckBoxDataKoncowa->setChecked(false);
        o.CheckBoxRecepty->setChecked(true);
        o.CheckBoxDodajPodpisLekarzaPoKazdejWizycie->setChecked(true);
        QTest::mouseClick(o.Button2, Qt::LeftButton);
    });
    EXPECT_EQ(drugi, 1);
    const WynikRaportuZestawienie w2 = okno->Wynik();
    // An unticked box yields an invalid date, meaning no bound on that side, although the picker
    // still holds its February day.
    EXPECT_FALSE(w2.DataOd.isValid());
    EXPECT_FALSE(w2.DataDo.isValid());
    EXPECT_FALSE(w2.Rosnaco);
    EXPECT_TRUE(w2.Opcje.DanePacjenta && w2.Opcje.Recepty && w2.Opcje.PokazNumerKarty && w2.Opcje.PodpisPoKazdejWizycie);
}

TEST_F(OknoRaportu, KoniecPrzedPoczatkiemOdrzuconyRownyPrzyjety)
{
    okno->UstawRodzajRaportu(2);
    Daty(QDate(2024, 5, 1), QDate(2024, 5, 31));
    // Called without showing the dialog, to store a known good period that the refused attempt
    // below must not overwrite.
    okno->BitBtn2Click();
    ASSERT_EQ(okno->DataOd, QDate(2024, 5, 1));

    Daty(QDate(2024, 5, 10), QDate(2024, 5, 9));
    // A second probe: if the refused click stored anything before checking the dates,
    // SortujRosnaco would turn false.
    okno->CheckBoxSorotwanie->setChecked(false);
    const int wynik = Pokaz([](TFormRaportZestawienie& o) {
        QTest::mouseClick(o.Button2, Qt::LeftButton);
        EXPECT_TRUE(o.isVisible());
        // The refusal leaves the dialog open, so the action has to close it or ShowModal would not
        // return.
        QTest::mouseClick(o.Button1, Qt::LeftButton);
    });
    EXPECT_EQ(wynik, 2);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Data końcowa musi być późniejsza od daty początkowej")});
    EXPECT_EQ(okno->DataOd, QDate(2024, 5, 1));
    EXPECT_EQ(okno->DataDo, QDate(2024, 5, 31));
    EXPECT_TRUE(okno->SortujRosnaco);

    // The same dates with one box unticked are no period to check.
    komunikaty.pokazane.clear();
    okno->CheckBoxDataPoczatkowa->setChecked(false);
    okno->BitBtn2Click();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_FALSE(okno->DataOd.isValid());
    EXPECT_EQ(okno->DataDo, QDate(2024, 5, 9));

    okno->CheckBoxDataPoczatkowa->setChecked(true);
    // Equal dates make a valid one-day period, although the message speaks of a later end date.
    Daty(QDate(2024, 5, 9), QDate(2024, 5, 9));
    EXPECT_EQ(Pokaz([](TFormRaportZestawienie& o) { QTest::mouseClick(o.Button2, Qt::LeftButton); }), 1);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_EQ(okno->DataOd, QDate(2024, 5, 9));
    EXPECT_EQ(okno->DataDo, QDate(2024, 5, 9));
}

TEST_F(OknoRaportu, ZestawienieWizytNieZamykaOkna)
{
    // Without a database the report fails, and the dialog stays open until it is closed.
    TMirDM* poprzedni = MirDM;
    // The global is put back only after Pokaz returns, since the click that needs it empty runs
    // inside that call.
    MirDM = nullptr;
    okno->UstawRodzajRaportu(1);
    const int wynik = Pokaz([](TFormRaportZestawienie& o) {
        QTest::mouseClick(o.Button2, Qt::LeftButton);
        EXPECT_TRUE(o.isVisible());
        o.close();
    });
    MirDM = poprzedni;
    EXPECT_EQ(wynik, 2);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie można utworzyć raportu!")});
}

TEST(UslugiStatystyk, RaportRejestracjiToJednoOkno)
{
    UslugiStatystykImpl uslugi;
    uslugi::TFormRaportZestawienieRejestracja& r = uslugi.FormRaportZestawienieRejestracja();
    // The same address both times, so the station and mode set through the interface reach the
    // window that is later shown.
    EXPECT_EQ(&r, &uslugi.FormRaportZestawienieRejestracja());
    auto* okno = dynamic_cast<TFormRaportZestawienieRejestracja*>(&r);
    ASSERT_NE(okno, nullptr);
    r.UstawStanowisko(3);
    // Mode numbers differ between the two windows: this caption belongs to mode 3 here and to mode
    // 1 in the visit-reports dialog.
    r.UstawRodzajRaportu(3, false);
    EXPECT_EQ(okno->IdStanowiska, 3);
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Zestawienie wizyt"));
    // Destroys the program's windows, so r and okno must not be used after this call.
    Okna::ZniszczWszystkie();
}

}  // namespace
