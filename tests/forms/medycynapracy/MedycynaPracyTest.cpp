// The occupational-medicine dialog on the offscreen platform: preparation per document kind, the resets,
// the wording and dependency handlers whose captions are printed, the date pickers, the checks of
// "Drukuj dokument", the name and address getters, the dictionaries and the services' access.
#include <gtest/gtest.h>

#include <functional>

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include "common/FakeUslugi.h"
#include "common/ModalneOkno.h"
#include "common/ZapisKomunikatow.h"
#include "forms/ui/TFormCzynnikiZagrozenia.h"
#include "forms/ui/TFormMedycynaPracy.h"
#include "forms/ui/UslugiFormularzyImpl.h"

namespace {

// A fixed day keeps the expected dates and the year 2026 independent of the day the tests run.
const QDate kDzis(2026, 12, 14);

class MedycynaPracy : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Messages and questions go to a recorder instead of real boxes, which would block the
        // test.
        form.Komunikaty = &komunikaty;
        // The day is read from the fixture at each call, so a test can change dzis halfway through
        // and the form follows.
        form.Dzisiaj = [this] { return dzis; };
    }
    // The form is mostly not shown in these tests, so plain isVisible would be false for
    // everything. This asks whether the control would appear with the form, which also takes
    // hidden parents, such as a tab page that is not current, into account.
    bool Widac(QWidget* w) const { return w->isVisibleTo(&form); }
    // Every field of the kind filled so that no rule holds.
    void Wypelnij(int rodzaj)
    {
        // The reset has to come first, as it would wipe fields filled before it. It also sets the
        // year, which is why no year is written below.
        form.UstawRodzajDokumentu(rodzaj, true);
        // Series and number are shared patient fields that belong to no single tab, so they are
        // written again for each kind in case an earlier step cleared one of them.
        form.AdvEditNazwaDokumentuSeria->setText(QStringLiteral("ABC"));
        form.AdvEditNazwaDokumentuNumer->setText(QStringLiteral("123456"));
        switch (rodzaj) {
        case 1:
            form.AdvEditNumer->setText(QStringLiteral("12"));
            form.AdvEditDataNext->setText(QStringLiteral("14-12-2027"));
            break;
        case 2:
            form.AdvEditBONumer->setText(QStringLiteral("7"));
            // The preparation leaves this list with nothing chosen, which counts as unfilled, so
            // an item has to be picked.
            form.AdvComboBoxBORodzjaBadania->setCurrentIndex(1);
            form.AdvEditBOBadanieZDnia->setText(QStringLiteral("01-12-2026"));
            form.MemoBOPraca->setPlainText(QStringLiteral("Huta"));
            form.AdvEditBOSt->setText(QStringLiteral("Spawacz"));
            form.AdvEdit2BOData->setText(QStringLiteral("14-12-2027"));
            break;
        case 3:
            form.MemoPraca->setPlainText(QStringLiteral("Piekarnia"));
            form.AdvEditNaStanowisku->setText(QStringLiteral("Piekarz"));
            form.AdvEditDataNastepnegoBadania->setText(QStringLiteral("14-12-2027"));
            break;
        case 4:
            form.AdvEditZLNegNumer->setText(QStringLiteral("3"));
            form.AdvComboBoxAdvEditZLNegRokRodzaj->setCurrentIndex(0);
            form.AdvEditZLNegSkierowanie->setText(QStringLiteral("01-12-2026"));
            form.MemoZLNPraca->setPlainText(QStringLiteral("Huta"));
            form.AdvEditZLNStanowisko->setText(QStringLiteral("Spawacz"));
            break;
        // The other kinds have no fields of their own filled here; kind 8, for one, is accepted
        // with its workplace empty.
        default:
            break;
        }
    }

    // The order of the members matters. The form uses the recorder and the day through a pointer
    // and a lambda, so both are declared before it: they exist when it is built and are destroyed
    // after it.
    QDate dzis = kDzis;
    FakeUslugi uslugi;
    wspolne::ZapisKomunikatow komunikaty;
    TFormMedycynaPracy form;
};

TEST_F(MedycynaPracy, PreparationShowsTheKindsTabCaptionAndPatientFields)
{
    // One row per document kind: the tab page, the window title and which optional patient fields
    // show. Kinds 6 and 60 share a page but differ in title and fields, 9 and 109 are alike in all
    // columns, 60 alone hides the date of birth, and 7 shows a number without a series.
    const struct {
        int rodzaj;
        QWidget* strona;
        const char* tytul;
        bool dataUr, nazwaDok, seria, numer, panstwo, zalaczniki;
    } przypadki[] = {
        {1, form.TabSheetOL, "Medycyna pracy", true, true, true, true, false, false},
        {2, form.TabSheetZL, "Medycyna pracy", true, false, false, false, false, false},
        {3, form.TabSheetZLSE, "Medycyna pracy", true, false, false, false, false, false},
        {4, form.TabSheetZLNega, "Medycyna pracy", true, false, false, false, false, false},
        {5, form.TabSheetSkierowanieNaBadW, "Skierowanie", true, false, false, false, false, false},
        {6, form.TabSheetZaswiadczenieOStanieZdrowia, "Zaświadczenie o stanie zdrowia ZUS N-9", true, true, true, true,
         true, true},
        {60, form.TabSheetZaswiadczenieOStanieZdrowia, "Zaświadczenie o stanie zdrowia KRUS N-14", false, true, true,
         true, false, false},
        {7, form.TabSheetSzpital, "Skierowanie", true, true, false, true, false, false},
        {8, form.TabSheetOrzeczenieLekarsckeiCelEpidemiologiczny, "Medycyna pracy", true, false, false, false, false,
         false},
        {9, form.TabSheetSkierowanieFizjo, "Skierowanie", true, false, false, false, false, false},
        {109, form.TabSheetSkierowanieFizjo, "Skierowanie", true, false, false, false, false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rodzaj);
        form.UstawRodzajDokumentu(p.rodzaj, true);
        EXPECT_EQ(form.RodzajDokumentu, p.rodzaj);
        // Preparation sets this flag afresh; showing the dialog clears it, as the test of the two
        // closing buttons checks.
        EXPECT_TRUE(form.PierwszaAktywacja);
        EXPECT_EQ(form.PageControl1->currentWidget(), p.strona);
        // Exactly one tab may be visible, so the user cannot reach the fields of another document
        // kind.
        for (int i = 0; i < form.PageControl1->count(); ++i)
            EXPECT_EQ(form.PageControl1->isTabVisible(i), form.PageControl1->widget(i) == p.strona) << i;
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(p.tytul));
        EXPECT_EQ(Widac(form.AdvEditPacjentPacjentDataUr), p.dataUr);
        EXPECT_EQ(Widac(form.AdvComboBoxNazwaDokumentu), p.nazwaDok);
        EXPECT_EQ(Widac(form.AdvEditNazwaDokumentuSeria), p.seria);
        EXPECT_EQ(Widac(form.AdvEditNazwaDokumentuNumer), p.numer);
        EXPECT_EQ(Widac(form.AdvEditPanstwo), p.panstwo);
        EXPECT_EQ(Widac(form.AdvEditLiczbaZalacznikowZus), p.zalaczniki);
        // These seven name, number and address fields have to show for all the kinds in the table.
        for (QWidget* w : {form.AdvEditPacjentPacjentImie, form.AdvEditPacjentPacjentNazwisko, form.AdvEditPESEL,
                           form.AdvEditAdrKod, form.AdvEditAdrMsc, form.AdvEditAdrUlica, form.AdvEditAdrUlicaNr})
            EXPECT_TRUE(Widac(w)) << w->objectName().toStdString();
        // Both kinds use the same page, so the height must be set each time either is prepared: 1
        // pixel tucks the panel away for kind 6, and 220 opens it for kind 60.
        if (p.rodzaj == 6 || p.rodzaj == 60)
            EXPECT_EQ(form.AdvPanelWynikiBadanPomocniczych->height(), p.rodzaj == 6 ? 1 : 220);
    }
}

TEST_F(MedycynaPracy, PreparingAKindResetsOnlyItsOwnTab)
{
    // Three tabs and one shared patient field are marked first, so it can be seen which of them a
    // preparation touches.
    form.AdvEditNumer->setText(QStringLiteral("z kierowcy"));
    form.MemoPraca->setPlainText(QStringLiteral("z sanepidu"));
    form.AdvEditZLNegNumer->setText(QStringLiteral("z negatywnego"));
    form.AdvEditPESEL->setText(QStringLiteral("80010112345"));
    // Only the workplace memo belongs to kind 3. The other tabs keep their text, and the shared
    // PESEL stays because it describes the patient and not the document.
    form.UstawRodzajDokumentu(3, true);
    EXPECT_EQ(form.AdvEditNumer->text(), QStringLiteral("z kierowcy"));
    EXPECT_TRUE(form.MemoPraca->toPlainText().isEmpty());
    EXPECT_EQ(form.AdvEditZLNegNumer->text(), QStringLiteral("z negatywnego"));
    EXPECT_EQ(form.AdvEditPESEL->text(), QStringLiteral("80010112345"));

    // With false the kind is selected but nothing is reset, so earlier entries of that tab
    // survive.
    form.UstawRodzajDokumentu(1, false);
    EXPECT_EQ(form.AdvEditNumer->text(), QStringLiteral("z kierowcy"));
    // The defaults are moved away from their usual state first; otherwise the checks after the
    // reset would pass even if it did nothing.
    form.AdvEditPodstawa->clear();
    form.RadioButtonANB->setChecked(true);
    form.CheckBoxOdwolanie->setChecked(false);
    form.AdvComboBoxStwierdzam->setCurrentIndex(2);
    form.UstawRodzajDokumentu(1, true);
    EXPECT_TRUE(form.AdvEditNumer->text().isEmpty());
    // The reset does not just empty the tab: it writes the current year, the usual legal basis and
    // the default choices.
    EXPECT_EQ(form.AdvEditRok->text(), QStringLiteral("2026"));
    EXPECT_EQ(form.AdvEditPodstawa->text(), QStringLiteral("ust. 1 pkt 1"));
    EXPECT_EQ(form.AdvComboBoxStwierdzam->currentIndex(), 0);
    EXPECT_TRUE(form.RadioButtonAX->isChecked());
    EXPECT_TRUE(form.RadioButtonCNB->isChecked());
    EXPECT_TRUE(form.CheckBoxOdwolanie->isChecked());
    EXPECT_EQ(form.AdvEditZLNegNumer->text(), QStringLiteral("z negatywnego"));
}

TEST_F(MedycynaPracy, ResetsOfTheRulingsAndCertificatesPutEveryPickerBackToItsPrompt)
{
    // Item 3 stands for a chosen period. These four lists belong to four different kinds, so it
    // takes a preparation of each kind to bring them all back.
    for (QComboBox* c : {form.AdvComboBoxOLKPData, form.AdvComboBox2, form.AdvComboBoxWybierz, form.AdvComboBoxWybierzOL})
        c->setCurrentIndex(3);
    // Each of these settings moves a control away from its default, and some change what is
    // visible or how a caption reads. The reset has to undo those effects as well as the choices
    // themselves.
    form.RadioButtonBOUtracil->setChecked(true);
    form.AdvComboBoxBO->setCurrentIndex(0);
    form.RadioButtonNieZdl->setChecked(true);
    form.RadioButtonNeizdolnyTrwale->setChecked(true);
    form.CheckBoxPonowneBadanie->setChecked(true);
    form.AdvComboBoxZatr->setCurrentIndex(1);
    form.AdvComboBoxBORodzjaBadania->setCurrentIndex(2);
    form.UstawRodzajDokumentu(2, true);
    EXPECT_TRUE(form.RadioButtonBOZdolny->isChecked());
    EXPECT_TRUE(form.AdvEditBODataUtracenia->text().isEmpty());
    // Visibility follows the option: with "fit" chosen again the date of loss is hidden and the
    // next examination date is back.
    EXPECT_FALSE(Widac(form.AdvEditBODataUtracenia));
    EXPECT_TRUE(Widac(form.AdvEdit2BOData));
    // No item is chosen after the reset, unlike the period lists, which go back to item 0. That is
    // what lets the check on printing notice an examination kind nobody picked.
    EXPECT_EQ(form.AdvComboBoxBORodzjaBadania->currentIndex(), -1);
    // Kind 2 was prepared above; these three reset the remaining period lists.
    for (int rodzaj : {1, 3, 8})
        form.UstawRodzajDokumentu(rodzaj, true);
    for (QComboBox* c : {form.AdvComboBoxOLKPData, form.AdvComboBox2, form.AdvComboBoxWybierz, form.AdvComboBoxWybierzOL})
        EXPECT_EQ(c->currentIndex(), 0) << c->objectName().toStdString();
    // The loop ended on kind 8, where anything on the page of kind 3 would count as hidden. Going
    // back without a reset makes the visibility check below meaningful and leaves the values as
    // the earlier preparation set them.
    form.UstawRodzajDokumentu(3, false);
    EXPECT_TRUE(form.RadioButtonZd->isChecked());
    EXPECT_TRUE(form.RadioButtonNeizdolnyCzasowo->isChecked());
    EXPECT_FALSE(form.CheckBoxPonowneBadanie->isChecked());
    EXPECT_FALSE(Widac(form.PanelNiezdolny));
    // The list stood on item 1, whose wording is "podjęcia". The caption must have returned to
    // "wykonywania" along with it.
    EXPECT_EQ(form.RadioButtonZd->text(),
              QStringLiteral("zdolny(a) do wykonywania prac w procesie produkcji i obrocie żywnością"));
}

TEST_F(MedycynaPracy, EachRuleOfKindsOneToFourInOrderWithItsMessage)
{
    using Zmiana = std::function<void(TFormMedycynaPracy&)>;
    // Builds the expected message from the field name alone, so the table holds just the part that
    // differs.
    const auto wypelnij = [](const char* pole) {
        return QStringLiteral("Wypełnij pole [") + QString::fromUtf8(pole) + QStringLiteral("]!");
    };
    // Each row starts from a fully filled form and spoils something. Rows that clear two fields
    // show the order of the rules, since only the first broken one is reported: number before
    // year, year before basis. In the row for the loss date the option is checked before the date
    // is cleared, because checking it writes today's date into an empty field.
    const struct {
        int rodzaj;
        const char* opis;
        Zmiana zmiana;
        const char* pole;  // nullptr: no rule holds
    } przypadki[] = {
        {1, "all filled", [](auto&) {}, nullptr},
        {1, "blanks count as filled", [](auto& f) { f.AdvEditNumer->setText(QStringLiteral("  ")); }, nullptr},
        {1, "number", [](auto& f) { f.AdvEditNumer->clear(); f.AdvEditRok->clear(); }, "Numer orzeczenia"},
        {1, "series without number", [](auto& f) { f.AdvEditNazwaDokumentuNumer->clear(); },
         "Seria i/lub numer dokumentu tożsamości"},
        {1, "number without series", [](auto& f) { f.AdvEditNazwaDokumentuSeria->clear(); },
         "Seria i/lub numer dokumentu tożsamości"},
        {1, "year", [](auto& f) { f.AdvEditRok->clear(); f.AdvEditPodstawa->clear(); }, "Rok"},
        {1, "basis", [](auto& f) { f.AdvEditPodstawa->clear(); }, "Podstawa badania lekarskiego"},
        {1, "next date", [](auto& f) { f.AdvEditDataNext->clear(); }, "Data ponownego badania"},
        {2, "all filled", [](auto&) {}, nullptr},
        {2, "number", [](auto& f) { f.AdvEditBONumer->clear(); }, "Numer orzeczenia"},
        {2, "year", [](auto& f) { f.AdvEditBORok->clear(); }, "Rok"},
        {2, "kind", [](auto& f) { f.AdvComboBoxBORodzjaBadania->setCurrentIndex(-1); }, "Rodzaj badania"},
        {2, "referral date", [](auto& f) { f.AdvEditBOBadanieZDnia->clear(); },
         "Data skierowania na badanie lekarskie"},
        {2, "workplace", [](auto& f) { f.MemoBOPraca->clear(); }, "Miejsce zatrudnienia"},
        {2, "post", [](auto& f) { f.AdvEditBOSt->clear(); }, "Stanowisko"},
        {2, "next date when fit", [](auto& f) { f.AdvEdit2BOData->clear(); }, "Data następnego badania"},
        {2, "no next date when unfit",
         [](auto& f) { f.AdvEdit2BOData->clear(); f.RadioButtonBONieZdolny->setChecked(true); }, nullptr},
        {2, "loss date with the loss option",
         [](auto& f) { f.RadioButtonBOUtracil->setChecked(true); f.AdvEditBODataUtracenia->clear(); },
         "Data utracenia zdolności"},
        {2, "no loss date without the loss option",
         [](auto& f) { f.RadioButtonBONieZdolny->setChecked(true); f.AdvEditBODataUtracenia->clear(); }, nullptr},
        {3, "all filled", [](auto&) {}, nullptr},
        {3, "workplace", [](auto& f) { f.MemoPraca->clear(); f.AdvEditNaStanowisku->clear(); },
         "Miejsce zatrudnienia"},
        {3, "post", [](auto& f) { f.AdvEditNaStanowisku->clear(); }, "Stanowisko"},
        {3, "next date when fit", [](auto& f) { f.AdvEditDataNastepnegoBadania->clear(); }, "Data następnego badania"},
        {3, "unfit for a period",
         [](auto& f) {
             f.AdvEditDataNastepnegoBadania->clear();
             // Being unfit for a period still requires a date for the next examination. The period
             // option is the default after the reset, so choosing "unfit" is enough here.
             f.RadioButtonNieZdl->setChecked(true);
         },
         "Data następnego badania"},
        {3, "unfit permanently",
         [](auto& f) {
             f.AdvEditDataNastepnegoBadania->clear();
             f.RadioButtonNieZdl->setChecked(true);
             // Being permanently unfit means there is no next examination, so the empty date
             // passes. Both options are needed, as the duration counts only together with "unfit".
             f.RadioButtonNeizdolnyTrwale->setChecked(true);
         },
         nullptr},
        {4, "all filled", [](auto&) {}, nullptr},
        {4, "number", [](auto& f) { f.AdvEditZLNegNumer->clear(); }, "Numer orzeczenia"},
        {4, "year", [](auto& f) { f.AdvEditZLNegRok->clear(); }, "Rok"},
        {4, "kind", [](auto& f) { f.AdvComboBoxAdvEditZLNegRokRodzaj->setCurrentIndex(-1); }, "Rodzaj badania"},
        {4, "referral date", [](auto& f) { f.AdvEditZLNegSkierowanie->clear(); },
         "Data skierowania na badanie lekarskie"},
        {4, "workplace", [](auto& f) { f.MemoZLNPraca->clear(); }, "Miejsce zatrudnienia"},
        {4, "post", [](auto& f) { f.AdvEditZLNStanowisko->clear(); }, "Stanowisko"},
        {8, "nothing filled", [](auto& f) { f.MemoPracaOL->clear(); }, nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.rodzaj) + " " + p.opis);
        // Preparing and filling again for each row keeps the damage done by one row out of the
        // next.
        Wypelnij(p.rodzaj);
        p.zmiana(form);
        komunikaty.pokazane.clear();
        // A dialog keeps its result code, so an mrOk from the row before would hide a refusal in
        // this one.
        form.setResult(0);
        EXPECT_FALSE(form.Drukowano());
        form.ButtonZapiszClick();
        // The flag tells that the print button was pressed, not that the check passed: it is true
        // after a refusal too. Code that needs to know whether the document was accepted has to
        // look at the dialog's result.
        EXPECT_TRUE(form.Drukowano());
        if (p.pole) {
            // Comparing the whole list proves that exactly one message appeared, even where two
            // fields are empty.
            EXPECT_EQ(komunikaty.pokazane, QStringList{wypelnij(p.pole)});
            EXPECT_EQ(form.result(), 0);
        } else {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(form.result(), OknoWpisu::mrOk);
        }
    }
    // Across all the rows, printing informs but does not ask anything.
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
}

TEST_F(MedycynaPracy, WordingCaptionsFollowTheChosenItem)
{
    // The expected captions are put together from parts, since the chosen item changes just one
    // word, "wykonywania" or "podjęcia". These captions are printed, so spacing and punctuation
    // matter.
    const QString zywnosc = QStringLiteral(" prac w procesie produkcji i obrocie żywnością");
    const QString zakazenie =
        QStringLiteral(" prac przy wykonywaniu, których istnieje możliwość przeniesienia zakażenia na inne osoby");
    const QString st21 = QStringLiteral(" pracy na określonym stanowisku /symbol 21/");
    // The two captions of kind 2 differ in more than one word: symbol 21 stands between slashes
    // and symbol 22 in brackets. They cannot be built from a common ending.
    const QString st22 = QStringLiteral(" pracy na określonym stanowisku (symbol 22)");
    const QString bz = QStringLiteral("wobec braku przeciwwskazań zdrowotnych jest zdolny(a) do ");
    const QString iz = QStringLiteral("wobec istnienia przeciwwskazań zdrowotnych jest niezdolny(a) do ");
    const struct {
        int rodzaj;
        QComboBox* lista;
        int pozycja;
        QRadioButton* zdolny;
        QString tekstZdolny;
        QRadioButton* niezdolny;
        QString tekstNiezdolny;
    } przypadki[] = {
        {3, form.AdvComboBoxZatr, 0, form.RadioButtonZd, "zdolny(a) do wykonywania" + zywnosc, form.RadioButtonNieZdl,
         "niezdolny(a) do wykonywania" + zywnosc},
        {3, form.AdvComboBoxZatr, 1, form.RadioButtonZd, "zdolny(a) do podjęcia" + zywnosc, form.RadioButtonNieZdl,
         "niezdolny(a) do podjęcia" + zywnosc},
        {8, form.AdvComboBoxOLCel, 0, form.RadioButtonZdOL, "zdolny(a) do wykonywania" + zakazenie,
         form.RadioButtonNieZdlOL, "niezdolny(a) do wykonywania" + zakazenie},
        {8, form.AdvComboBoxOLCel, 1, form.RadioButtonZdOL, "zdolny(a) do podjęcia" + zakazenie,
         form.RadioButtonNieZdlOL, "niezdolny(a) do podjęcia" + zakazenie},
        {2, form.AdvComboBoxBO, 0, form.RadioButtonBOZdolny, bz + "wykonywania" + st21, form.RadioButtonBONieZdolny,
         iz + "wykonywania" + st22},
        {2, form.AdvComboBoxBO, 1, form.RadioButtonBOZdolny, bz + "podjęcia" + st21, form.RadioButtonBONieZdolny,
         iz + "podjęcia" + st22},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.rodzaj) + " item " + std::to_string(p.pozycja));
        form.UstawRodzajDokumentu(p.rodzaj, true);
        // Setting an item that is already current raises no signal. If the preparation left item 0
        // chosen, its captions must therefore be right from the preparation itself.
        p.lista->setCurrentIndex(p.pozycja);
        EXPECT_EQ(p.zdolny->text(), p.tekstZdolny);
        EXPECT_EQ(p.niezdolny->text(), p.tekstNiezdolny);
        // The printouts read these captions from the snapshot.
        EXPECT_EQ(form.Migawka().Tekst(p.zdolny->objectName()), p.tekstZdolny);
        // For kind 2 the second item is about taking up work. The label changes its case ending,
        // and the option of having lost fitness is switched off, since it makes sense just for
        // someone already working.
        if (p.rodzaj == 2) {
            EXPECT_EQ(form.LabelBOSt->text(), p.pozycja == 0 ? QStringLiteral("na stanowisku")
                                                             : QStringLiteral("na stanowisko"));
            EXPECT_EQ(form.RadioButtonBOUtracil->isEnabled(), p.pozycja == 0);
        }
    }
}

TEST_F(MedycynaPracy, HiringWithTheLossOptionCheckedMovesTheChoiceToFit)
{
    form.UstawRodzajDokumentu(2, true);
    EXPECT_FALSE(Widac(form.AdvEditBODataUtracenia));
    // A real click is used, so the option goes through the same path as with a user.
    QTest::mouseClick(form.RadioButtonBOUtracil, Qt::LeftButton);
    ASSERT_TRUE(form.RadioButtonBOUtracil->isChecked());
    // The date of loss was empty, so checking the option proposes today's date, taken from the
    // fixture's day.
    EXPECT_EQ(form.AdvEditBODataUtracenia->text(), QStringLiteral("14-12-2026"));
    EXPECT_TRUE(Widac(form.AdvEditBODataUtracenia));
    // The date of the next examination and its list give way to the date of loss; the two sets are
    // not shown together.
    EXPECT_FALSE(Widac(form.AdvEdit2BOData));
    EXPECT_FALSE(Widac(form.AdvComboBox2));

    form.AdvEditBODataUtracenia->setText(QStringLiteral("01-11-2026"));
    // Another option is chosen and the loss option set again, to show that today's date is
    // proposed only for an empty field.
    form.RadioButtonBONieZdolny->setChecked(true);
    form.RadioButtonBOUtracil->setChecked(true);
    EXPECT_EQ(form.AdvEditBODataUtracenia->text(), QStringLiteral("01-11-2026"));  // a typed date stays

    // The second item disables the option that is checked at this moment. A disabled option must
    // not stay the answer, so the choice moves to "fit", and the visible date fields change with
    // it.
    form.AdvComboBoxBO->setCurrentIndex(1);
    EXPECT_TRUE(form.RadioButtonBOZdolny->isChecked());
    EXPECT_FALSE(form.RadioButtonBOUtracil->isEnabled());
    EXPECT_FALSE(Widac(form.AdvEditBODataUtracenia));
    EXPECT_TRUE(Widac(form.AdvEdit2BOData));
    EXPECT_TRUE(Widac(form.AdvComboBox2));
}

TEST_F(MedycynaPracy, UnfitShowsThePeriodChoice)
{
    // Kinds 3 and 8 have separate controls with the same behaviour, so one loop serves both. The
    // casts give the two tuples the same type, which the braced list needs.
    for (const auto& [rodzaj, niezdolny, zdolny, panel] :
         {std::tuple{3, form.RadioButtonNieZdl, form.RadioButtonZd, static_cast<QWidget*>(form.PanelNiezdolny)},
          std::tuple{8, form.RadioButtonNieZdlOL, form.RadioButtonZdOL, static_cast<QWidget*>(form.PanelNiezdolnyOL)}}) {
        // The panel can count as visible only while its page is the current one, so the kind is
        // prepared first. The reset also makes sure the round starts from "fit".
        form.UstawRodzajDokumentu(rodzaj, true);
        EXPECT_FALSE(Widac(panel));
        QTest::mouseClick(niezdolny, Qt::LeftButton);
        EXPECT_TRUE(Widac(panel));
        // Going back to "fit" must hide the panel again, not just leave it as it was.
        QTest::mouseClick(zdolny, Qt::LeftButton);
        EXPECT_FALSE(Widac(panel));
    }
}

TEST_F(MedycynaPracy, DatePickersWriteTodayPlusTheYears)
{
    // The item's position is the number of years to add, and item 0 is a prompt that changes
    // nothing. 29 February becomes the 28th even where the target year is a leap year: four years
    // from 29-02-2028 gives 28-02-2032. A plain addition of years in Qt would give the 29th there.
    const struct {
        QDate dzis;
        int pozycja;
        const char* data;  // nullptr: the date stays as it was
    } przypadki[] = {
        {kDzis, 0, nullptr},
        {kDzis, 1, "14-12-2027"},
        {kDzis, 2, "14-12-2028"},
        {kDzis, 3, "14-12-2029"},
        {kDzis, 4, "14-12-2030"},
        {kDzis, 5, "14-12-2031"},
        {QDate(2028, 2, 29), 1, "28-02-2029"},
        {QDate(2028, 2, 29), 4, "28-02-2032"},
        {QDate(2028, 2, 28), 4, "28-02-2032"},
    };
    // Four lists on four tabs, each with the date field it writes to. They share one rule, so
    // every date case is run against every pair.
    const std::pair<QComboBox*, QLineEdit*> pary[] = {
        {form.AdvComboBoxOLKPData, form.AdvEditDataNext},
        {form.AdvComboBox2, form.AdvEdit2BOData},
        {form.AdvComboBoxWybierz, form.AdvEditDataNastepnegoBadania},
        {form.AdvComboBoxWybierzOL, form.AdvEditDataNastepnegoBadaniaOL},
    };
    // Ties the position to the wording: item 5 must read as five years, or the dates below would
    // be checked against the wrong item.
    for (const auto& [wybor, data] : pary)
        ASSERT_EQ(wybor->itemText(5), QStringLiteral("za pięć lat"));
    for (const auto& p : przypadki)
        for (const auto& [wybor, data] : pary) {
            SCOPED_TRACE(wybor->objectName().toStdString() + " " + std::to_string(p.pozycja));
            dzis = p.dzis;
            // A text that is not a date shows whether the field was written at all; for item 0 it
            // has to remain.
            data->setText(QStringLiteral("poprzednia"));
            wybor->setCurrentIndex(p.pozycja);
            // Qt sends activated for a user's choice and not for setCurrentIndex, so the signal is
            // sent by hand.
            emit wybor->activated(p.pozycja);
            EXPECT_EQ(data->text(), p.data ? QString::fromLatin1(p.data) : QStringLiteral("poprzednia"));
        }
}

TEST_F(MedycynaPracy, NameAndAddressAsThePrintoutsGetThem)
{
    // The two getters treat blanks differently. The name is first name, one space and surname,
    // joined as they stand, so an empty first name leaves a leading space. The address trims the
    // street and number and leaves out empty parts with their separators: "  Polna " and " 5a "
    // after "Warszawa" give "Warszawa, Polna 5a", and a number alone gives just "7".
    const struct {
        const char *imie, *nazwisko, *kod, *msc, *ulica, *nr;
        const char *imieNazwisko, *adres;
    } przypadki[] = {
        {"Jan", "Kowalski", "00-950", "Warszawa", "Polna", "5", "Jan Kowalski", "00-950 Warszawa, Polna 5"},
        {"", "Kowalski", "00-950", "Warszawa", "", "", " Kowalski", "00-950 Warszawa"},
        {" Jan", "Kowalski ", "", "Warszawa", "  Polna ", " 5a ", " Jan Kowalski ", "Warszawa, Polna 5a"},
        {"Jan", "", "", "", "", "7", "Jan ", "7"},
    };
    for (const auto& p : przypadki) {
        form.AdvEditPacjentPacjentImie->setText(QString::fromUtf8(p.imie));
        form.AdvEditPacjentPacjentNazwisko->setText(QString::fromUtf8(p.nazwisko));
        form.AdvEditAdrKod->setText(QString::fromUtf8(p.kod));
        form.AdvEditAdrMsc->setText(QString::fromUtf8(p.msc));
        form.AdvEditAdrUlica->setText(QString::fromUtf8(p.ulica));
        form.AdvEditAdrUlicaNr->setText(QString::fromUtf8(p.nr));
        EXPECT_EQ(form.PodajImieNazwisko(), QString::fromUtf8(p.imieNazwisko));
        EXPECT_EQ(form.PodajAdres(), QString::fromUtf8(p.adres));
    }
}

TEST_F(MedycynaPracy, FieldButtonsAndDoubleClicksOpenTheirDictionaries)
{
    // Each row gives a button, the field it serves, and the dictionary table and title expected in
    // the call. Several fields share a dictionary: the workplace and the post each have one common
    // to the document kinds.
    const struct {
        const char* przycisk;
        QWidget* pole;
        const char* wywolanie;
    } przypadki[] = {
        {"SpeedButtonOgraniczenia", form.AdvEditOgrnaniczenia,
         "SL_MP_OGRANICZENIA,Ograniczenia z korzystaniu z upr. do kierowania pojazdami"},
        {"SpeedButtonPodstawa", form.AdvEditPodstawa, "SL_MP_PODSTAWA_OL,Podstawa przeprowadzenia badania lekarskiego"},
        {"SpeedButton1", form.MemoBOPraca, "SL_MIEJSCA_PRACY,Miejsca pracy"},
        {"SpeedButton2", form.AdvEditBOSt, "SL_STANOWISKA_PRACY,Stanowiska pracy"},
        {"SpeedButton3", form.MemoBOUwagi, "SL_BADANIE_OKRESOWE,Badanie okresowe - uwagi"},
        {"SpeedButton4", form.MemoPraca, "SL_MIEJSCA_PRACY,Miejsca pracy"},
        {"SpeedButton7", form.AdvEditNaStanowisku, "SL_STANOWISKA_PRACY,Stanowiska pracy"},
        {"SpeedButton8", form.MemoZLNPraca, "SL_MIEJSCA_PRACY,Miejsca pracy"},
        {"SpeedButton9", form.AdvEditZLNStanowisko, "SL_STANOWISKA_PRACY,Stanowiska pracy"},
        {"SpeedButton10", form.AdvEditOkresNiezdolnosci, "SL_OKRES_NIEZDOLNOSCI,Okres niezdolności"},
        {"SpeedButton18", form.MemoZLNegUwagi, "SL_UWAGI_LEKARZA,Uwagi lekarza"},
        {"SpeedButton30", form.MemoPracaOL, "SL_MIEJSCA_PRACY,Miejsca pracy"},
        {"SpeedButton31", form.AdvEditNaStanowiskuOL, "SL_STANOWISKA_PRACY,Stanowiska pracy"},
    };
    const QString wywolanie = QStringLiteral("TFormSlownikWybor::WstawZeSlownika");
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.przycisk);
        // The recorded call is compared as text, with its arguments joined by commas, so a change
        // in any argument or in the title shows up here.
        const QString oczekiwane = wywolanie + QLatin1Char('(') + QString::fromUtf8(p.wywolanie) + QStringLiteral(",false)");
        auto* b = form.findChild<QToolButton*>(QString::fromLatin1(p.przycisk));
        ASSERT_NE(b, nullptr);
        // The log is emptied before each action, so the comparison also proves that the dictionary
        // opened once and not twice.
        uslugi.wywolania.clear();
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(uslugi.Wywolania(wywolanie), QStringList{oczekiwane});
        uslugi.wywolania.clear();
        auto* memo = qobject_cast<QPlainTextEdit*>(p.pole);
        // A multi-line field receives its mouse events on the viewport inside it, and a click sent
        // to the field itself would miss. A single-line field takes them directly.
        QTest::mouseDClick(memo ? memo->viewport() : p.pole, Qt::LeftButton);
        EXPECT_EQ(uslugi.Wywolania(wywolanie), QStringList{oczekiwane});
    }
}

TEST_F(MedycynaPracy, PrintClosesWithOkAndCloseAsks)
{
    // Kind 8 is accepted with empty fields, so the print button can close the dialog without any
    // filling.
    form.UstawRodzajDokumentu(8, true);
    // The action has to be registered beforehand, because ShowModal does not return until the
    // dialog closes.
    wspolne::PoOtwarciuModalnego([this](QWidget*) { QTest::mouseClick(form.ButtonZapisz, Qt::LeftButton); });
    EXPECT_EQ(form.ShowModal(), OknoWpisu::mrOk);
    EXPECT_FALSE(form.PierwszaAktywacja);
    EXPECT_TRUE(komunikaty.pytania.isEmpty());

    // Answers are used up in order: the first refuses to close and the second agrees.
    komunikaty.odpowiedzi = {false, true};
    bool otwarte = false;
    wspolne::PoOtwarciuModalnego([&](QWidget*) {
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        // Read between the two clicks, because the dialog is closed again by the time ShowModal
        // returns.
        otwarte = form.isVisible();
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    });
    EXPECT_EQ(form.ShowModal(), OknoWpisu::mrCancel);
    EXPECT_TRUE(otwarte);
    // The question is recorded as title and text joined by "|", and it is asked again on the
    // second click.
    EXPECT_EQ(komunikaty.pytania, QStringList(2, QStringLiteral("Uwaga|Czy na pewno zamknąć?")));
}

TEST_F(MedycynaPracy, TheWheelMovesAScrollBoxBy15)
{
    form.UstawRodzajDokumentu(6, true);
    // The content is made much taller than the box, so that there is something to scroll whatever
    // the size of the window.
    form.ScrollBox2->widget()->setMinimumHeight(3000);
    form.show();
    QScrollBar* pasek = form.ScrollBox2->verticalScrollBar();
    const auto kolko = [&](int delta) {
        // An angle of 120 is one notch of an ordinary wheel; a negative value scrolls down.
        QWheelEvent e(QPointF(10, 10), form.ScrollBox2->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event goes to the viewport, where a real wheel turn over the box would arrive.
        QApplication::sendEvent(form.ScrollBox2->viewport(), &e);
    };
    kolko(-120);
    kolko(-120);
    // Two notches down move 2 · 15 = 30, independent of the system's own setting for lines per
    // notch.
    EXPECT_EQ(pasek->value(), 30);
    kolko(120);
    kolko(120);
    kolko(120);
    // Three notches up from 30 would lead to −15; the bar stops at 0.
    EXPECT_EQ(pasek->value(), 0);
    // Leaves the bar at 15, so the next check sees a real return to the top. Kinds 6 and 60 use
    // the same page, and the second document must not open scrolled to where the first one was
    // left.
    kolko(-120);
    form.UstawRodzajDokumentu(60, true);
    EXPECT_EQ(pasek->value(), 0);
    form.hide();
}

TEST_F(MedycynaPracy, ControlsByNameAndTheSnapshot)
{
    form.UstawRodzajDokumentu(1, true);
    // Code that has just a control's name sets values through these calls; they report whether a
    // control was found, so an unknown name gives false and not a crash.
    EXPECT_TRUE(form.UstawTekst(QStringLiteral("AdvEditPESEL"), QStringLiteral("80010112345")));
    EXPECT_TRUE(form.UstawIndeks(QStringLiteral("AdvComboBoxStwierdzam"), 1));
    // Checking this option has to release CNB, the one chosen by the reset, as the snapshot
    // confirms below.
    EXPECT_TRUE(form.UstawZaznaczenie(QStringLiteral("RadioButtonCX"), true));
    EXPECT_FALSE(form.UstawTekst(QStringLiteral("BrakTakiego"), QStringLiteral("x")));
    // The snapshot is taken after the changes and read by the same names. It covers controls that
    // were not touched as well, such as the check box left on by the reset.
    const uslugi::MigawkaFormularza m = form.Migawka();
    EXPECT_EQ(m.Tekst(QStringLiteral("AdvEditPESEL")), QStringLiteral("80010112345"));
    EXPECT_EQ(m.Indeks(QStringLiteral("AdvComboBoxStwierdzam")), 1);
    EXPECT_TRUE(m.Zaznaczona(QStringLiteral("RadioButtonCX")));
    EXPECT_FALSE(m.Zaznaczona(QStringLiteral("RadioButtonCNB")));
    EXPECT_TRUE(m.Zaznaczona(QStringLiteral("CheckBoxOdwolanie")));
    // For a list the snapshot gives both the position and the text of the current item.
    EXPECT_EQ(m.Tekst(QStringLiteral("AdvComboBoxNazwaDokumentu")), QStringLiteral("dowód osobisty"));
}

// Pictures of the dialogs for the reviewer, when a folder is given.
TEST_F(MedycynaPracy, PicturesOnRequest)
{
    const QString folder = qEnvironmentVariable("MIR_ZRZUTY_MEDYCYNY");
    // With no folder given the test is marked as skipped, so ordinary runs write no files.
    if (folder.isEmpty())
        GTEST_SKIP();
    const auto zrzut = [&folder](QWidget* w, const QString& nazwa) {
        w->show();
        QApplication::processEvents();
        // Gives the window time to lay itself out and paint before the picture is taken.
        QTest::qWait(100);
        EXPECT_TRUE(w->grab().save(folder + QLatin1Char('/') + nazwa + QStringLiteral(".png")));
        w->hide();
    };
    // Names with Polish letters make a missing glyph visible in the pictures.
    form.AdvEditPacjentPacjentImie->setText(QStringLiteral("Zażółć"));
    form.AdvEditPacjentPacjentNazwisko->setText(QStringLiteral("Gęślą-Jaźń"));
    form.AdvEditPESEL->setText(QStringLiteral("80010112345"));
    form.AdvEditPacjentPacjentDataUr->setText(QStringLiteral("01-01-1980"));
    form.AdvEditAdrKod->setText(QStringLiteral("00-950"));
    form.AdvEditAdrMsc->setText(QStringLiteral("Łódź"));
    form.AdvEditAdrUlica->setText(QStringLiteral("Źródlana"));
    form.AdvEditAdrUlicaNr->setText(QStringLiteral("12/4"));
    for (int rodzaj : {1, 2, 3, 4, 8, 5, 6, 60, 7, 9}) {
        Wypelnij(rodzaj);
        // The unfit option opens the panel with the period, which would otherwise be missing from
        // the picture.
        if (rodzaj == 3)
            form.RadioButtonNieZdl->setChecked(true);
        zrzut(&form, QStringLiteral("medycyna_pracy_%1").arg(rodzaj));
    }
    // The directory removes itself with its content at the end of the test.
    QTemporaryDir katalog;
    QFile f(katalog.filePath(QStringLiteral("czynniki.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The section name is the post, and the editor below is asked for that same name. The entries
    // mix plain "TAK" marks with values and free text, so different kinds of field appear filled.
    f.write("[Spawacz]\nLECF1=TAK\nLECF8=TAK\nLECI14=TAK\nLECI13=C+E\nLEPO1=Hala spawalni\n");
    // Closing writes out what is still buffered; the editor opens the file by its path and would
    // otherwise find it incomplete.
    f.close();
    TFormCzynnikiZagrozenia edytor;
    edytor.WczytajCzynniki(QStringLiteral("Spawacz"), f.fileName());
    zrzut(&edytor, QStringLiteral("czynniki_zagrozenia"));
}

TEST(UslugiFormularzyMedycynyPracy, TheDialogsAreOneInstanceEachAndRealWindows)
{
    UslugiFormularzyImpl uslugi;
    // The local variable has the same name as the namespace. This still compiles, because a name
    // before "::" is looked up among namespaces and types only.
    uslugi::TFormMedycynaPracy& a = uslugi.FormMedycynaPracy();
    EXPECT_EQ(&a, &uslugi.FormMedycynaPracy());
    // A flag set through one reference and read through a second call shows that the state is
    // shared: callers may fetch the dialog again instead of passing it around.
    a.UstawZachowajRozpoznanie(true);
    EXPECT_TRUE(uslugi.FormMedycynaPracy().ZachowajRozpoznanie());
    // The service hands out an interface type. The cast confirms that the real dialog stands
    // behind it.
    EXPECT_NE(dynamic_cast<TFormMedycynaPracy*>(&a), nullptr);
    EXPECT_NE(dynamic_cast<TFormCzynnikiZagrozenia*>(&uslugi.FormCzynnikiZagrozenia()), nullptr);
}

}  // namespace
