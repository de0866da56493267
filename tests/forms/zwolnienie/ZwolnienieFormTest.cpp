// The sick-leave and pregnancy-observation dialog on the offscreen platform: the day count and the date
// check of a sick leave, and the observation text as stored bytes, written and read back.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "common/FakeUslugi.h"
#include "common/ModalneOkno.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"
#include "data/raport/RaportForm.h"
#include "forms/ui/UslugiFormularzyImpl.h"
#include "forms/ui/Zwolnienielekarskie.h"

namespace {

// The tests compare this with the whole list of shown messages, so the dialog's text has to match
// it to the letter.
const QString kZleDaty = QStringLiteral("Data końca zwolnienia nie może być wcześniejsza niż data początku zwolnienia!");

// The stored text of items in order, as the form-text format writes it.
QString Tekst(const QList<std::pair<QString, QString>>& pozycje)
{
    // One pair gives the key, the value and a separator on lines of their own: {"TYPE", "0"}
    // becomes "TYPE\r\n0\r\n#@#\r\n". The order of the pairs is kept, so a test that compares
    // texts also checks the order of the keys.
    QString t;
    for (const auto& p : pozycje)
        t += p.first + QStringLiteral("\r\n") + p.second + QStringLiteral("\r\n#@#\r\n");
    return t;
}

// GoogleTest builds a new fixture for each test, so no dialog or recorded message passes from one
// test to the next. Inside a test the rows of a table share one form, and the Ustaw... call at the
// start of a row has to bring it back to a known state.
class ZwolnienieForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TFormZwolnienieForm>();
        // The form gets a plain pointer to the fixture's recorder, so messages end up in a list
        // that the test can read.
        form->Komunikaty = &komunikaty;
    }
    // Zapisz; true when the dialog accepted (it closes with OK only then).
    bool Zapisz()
    {
        // Clears the result of an earlier save. Without this a refused save after an accepted one
        // would still read as mrOk.
        form->setResult(0);
        // click() runs the connected slots before it returns, and it works on a dialog that was
        // never shown, so the result can be read on the next line.
        form->Button2->click();
        return form->result() == TFormZwolnienieForm::mrOk;
    }
    // Most tests never show the form, and isVisible() would then be false for all its children.
    // isHidden() on a child tells only whether the child itself was hidden, which is what the type
    // rule changes.
    bool Widoczny(QWidget* w) const { return !w->isHidden(); }
    QString Zapisany() const { return mir::ZamienRaportNaTekst(form->ObserwacjaWartosci()); }

    // Declared before the form so that it is destroyed after it; the form's pointer to the
    // recorder stays valid for the form's whole life.
    wspolne::ZapisKomunikatow komunikaty;
    std::unique_ptr<TFormZwolnienieForm> form;
};

// Both end days count. From 27 February to 2 March 2024 the difference is 4 days because of the
// 29th, so the count is 5. The reversed pair, 5 to 1 March, differs by -4; without the sign that
// is 4, and the count is again 5.
TEST_F(ZwolnienieForm, DayCountIsTheDifferenceWithoutSignPlusOne)
{
    const struct {
        QDate od, doDnia;
        int dni;
    } przypadki[] = {
        {QDate(2024, 3, 4), QDate(2024, 3, 4), 1},
        {QDate(2024, 3, 1), QDate(2024, 3, 5), 5},
        {QDate(2024, 2, 27), QDate(2024, 3, 2), 5},   // across the leap day
        {QDate(2023, 12, 30), QDate(2024, 1, 2), 4},  // across the year
        {QDate(2024, 3, 5), QDate(2024, 3, 1), 5},    // a stored pair the other way round
    };
    for (const auto& p : przypadki) {
        form->UstawZwolnienie(p.od, p.doDnia, QStringLiteral("uwaga"));
        // Read before the save: preparing the form must already fill the label, without a change
        // in the date boxes by the user.
        EXPECT_EQ(form->Label4->text(), QString::number(p.dni)) << p.od.toString(Qt::ISODate).toStdString();
        ASSERT_TRUE(Zapisz());
        EXPECT_EQ(form->ZwolnienieLiczbaDni(), p.dni);
        // For the reversed pair this and the next check show that a save returns the two dates as
        // they were given, neither swapped nor corrected.
        EXPECT_EQ(form->ZwolnienieOd(), p.od);
        EXPECT_EQ(form->ZwolnienieDo(), p.doDnia);
        EXPECT_EQ(form->ZwolnienieUwagi(), QStringLiteral("uwaga"));
    }
    // The recorder is not cleared in the loop, so this one check covers all the rows, the reversed
    // pair and its save included.
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << "preparing never checks the dates";
}

TEST_F(ZwolnienieForm, OnlyThePageInUseShowsItsTab)
{
    // Both pages are prepared on one form in turn, so the second call must also hide the tab that
    // the first one showed.
    form->UstawZwolnienie(QDate(2024, 3, 1), QDate(2024, 3, 1), QString());
    QTabWidget* p = form->PageControl1;
    EXPECT_EQ(p->currentWidget(), form->TabSheetZwolniena);
    // Tabs are addressed by index; indexOf() finds it from the page, so the test doesn't depend on
    // the order of the tabs.
    EXPECT_TRUE(p->isTabVisible(p->indexOf(form->TabSheetZwolniena)));
    EXPECT_FALSE(p->isTabVisible(p->indexOf(form->TabSheetObserwacja)));
    EXPECT_EQ(p->tabText(p->indexOf(form->TabSheetZwolniena)), QStringLiteral("Rejestr zwolnień lekarskich"));

    form->UstawObserwacje(true, QString());
    EXPECT_EQ(p->currentWidget(), form->TabSheetObserwacja);
    EXPECT_FALSE(p->isTabVisible(p->indexOf(form->TabSheetZwolniena)));
    EXPECT_TRUE(p->isTabVisible(p->indexOf(form->TabSheetObserwacja)));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Mirovel Lekarski"));
}

TEST_F(ZwolnienieForm, LastDayBeforeTheFirstIsBroughtBackWithAMessage)
{
    // It is the last day that gives way in both cases. Here the 1st lies before the first day, the
    // 4th, so the last day becomes the 4th and the count 0 + 1 = 1. Below, the first day moves to
    // the 10th, past the 8th, and pulls the last day along to the 10th.
    form->UstawZwolnienie(QDate(2024, 3, 4), QDate(2024, 3, 8), QString());
    form->DateTimePickerDo->setDate(QDate(2024, 3, 1));
    EXPECT_EQ(form->DateTimePickerDo->date(), QDate(2024, 3, 4));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("1"));
    // Comparing the whole list also proves that the message came once, although bringing the date
    // back is a second change of the same box.
    EXPECT_EQ(komunikaty.pokazane, QStringList{kZleDaty});

    // Moving the first day past the last one is caught the same way.
    form->UstawZwolnienie(QDate(2024, 3, 4), QDate(2024, 3, 8), QString());
    // Cleared after the form is prepared again, so that only a message caused by the next change
    // is counted.
    komunikaty.pokazane.clear();
    form->DateTimePickerDataOd->setDate(QDate(2024, 3, 10));
    EXPECT_EQ(form->DateTimePickerDo->date(), QDate(2024, 3, 10));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("1"));
    EXPECT_EQ(komunikaty.pokazane, QStringList{kZleDaty});

    // A valid change counts again, without a message.
    komunikaty.pokazane.clear();
    // The first day is still the 10th from the step above: 14 - 10 + 1 = 5.
    form->DateTimePickerDo->setDate(QDate(2024, 3, 14));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("5"));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

TEST_F(ZwolnienieForm, NewObservationShowsTheDefaultsAndOnlyTheTypeList)
{
    form->UstawObserwacje(true, QString());
    EXPECT_EQ(form->AdvComboBoxTypObserwacji->currentIndex(), -1);
    // addMonths() keeps the day of the month where it can and otherwise takes the month's last
    // day: 31 May gives 28 or 29 February.
    EXPECT_EQ(form->DateTimePickerDataPorodu->date(), QDate::currentDate().addMonths(9));
    // This is the entry at index 1, not the first one: a method left untouched is saved as "1" in
    // SavedObservationTexts.
    EXPECT_EQ(form->AdvComboBoxMotodaCiazy->currentText(),
              QStringLiteral("Data porodu wyliczona na podstawie ostatniej menstruacji"));
    EXPECT_EQ(form->AdvComboBoxSposobZakonczenia->currentText(), QStringLiteral("Poród"));
    EXPECT_FALSE(form->CheckBoxCiazaMnoga->isChecked());
    EXPECT_TRUE(Widoczny(form->AdvComboBoxTypObserwacji));
    // The casts give the list a single element type; from pointers to different widget classes the
    // loop could not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(form->DateTimePickerDataPorodu), static_cast<QWidget*>(form->LabelDataPorodu),
                       static_cast<QWidget*>(form->AdvComboBoxMotodaCiazy), static_cast<QWidget*>(form->AdvComboBoxSposobZakonczenia),
                       static_cast<QWidget*>(form->CheckBoxCiazaMnoga)})
        EXPECT_FALSE(Widoczny(w)) << w->objectName().toStdString();

    // Saving without a type is refused and the dialog stays open.
    EXPECT_FALSE(Zapisz());
    // One entry in the list means that opening the empty observation said nothing and only the
    // refused save did.
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Wybierz typ obserwacji")});
}

TEST_F(ZwolnienieForm, TypeRuleShowsTheFieldsOfTheChosenType)
{
    form->UstawObserwacje(true, QString());
    const struct {
        int typ;
        bool data, metoda, zakonczenie;
    } przypadki[] = {{0, true, true, false}, {1, false, false, true}};
    // The second row follows the first on the same form, so going from type 0 to type 1 must also
    // hide the date, its label and the method again.
    for (const auto& p : przypadki) {
        form->AdvComboBoxTypObserwacji->setCurrentIndex(p.typ);
        EXPECT_EQ(Widoczny(form->DateTimePickerDataPorodu), p.data);
        EXPECT_EQ(Widoczny(form->LabelDataPorodu), p.data);
        EXPECT_EQ(Widoczny(form->AdvComboBoxMotodaCiazy), p.metoda);
        EXPECT_EQ(Widoczny(form->AdvComboBoxSposobZakonczenia), p.zakonczenie);
        EXPECT_TRUE(Widoczny(form->CheckBoxCiazaMnoga));
    }
}

// Stored dates are day numbers counted from 30 December 1899 as day 0. Python works out the number
// for 1 March 2025 independently of Qt, and the form's saved value must agree with it.
TEST_F(ZwolnienieForm, DayNumberOfTheDeliveryDateAgreesWithPython)
{
    bool ok = false;
    const QByteArray python = wspolne::UruchomProgram(
        QString::fromLatin1(wspolne::kPython),
        {QStringLiteral("-c"),
         QStringLiteral("import datetime;print((datetime.date(2025,3,1)-datetime.date(1899,12,30)).days)")},
        {}, &ok);
    ASSERT_TRUE(ok);
    // Pins the literal 45717 that the other tests use in their stored texts for 1 March 2025.
    // trimmed() drops the line end that print adds.
    EXPECT_EQ(python.trimmed(), QByteArray("45717"));

    form->UstawObserwacje(true, QString());
    // A type has to be chosen first, or the save below would be refused.
    form->AdvComboBoxTypObserwacji->setCurrentIndex(0);
    form->DateTimePickerDataPorodu->setDate(QDate(2025, 3, 1));
    ASSERT_TRUE(Zapisz());
    EXPECT_EQ(mir::ZnajdzPozycjeRaportu(form->ObserwacjaWartosci(), QStringLiteral("PH_DATA_PORODU")).Wartosc,
              QString::fromLatin1(python.trimmed()));
}

TEST_F(ZwolnienieForm, SavedObservationTexts)
{
    // PH_CIAZA_MNOGA is written only when the box is checked; there is no key for "no". The other
    // keys are written for both types, so an end report also carries the hidden date and method,
    // and a pregnancy the untouched ending "0".
    const struct {
        const char* nazwa;
        int typ;
        int zakonczenie;  // -1: untouched
        bool mnoga;
        QString tekst, nazwaObs, dotyczy;
    } przypadki[] = {
        {"pregnancy, multiple", 0, -1, true,
         Tekst({{"TYPE", "0"}, {"PH_DATA_PORODU", "45717"}, {"PH_CIAZA_MNOGA", "T"}, {"PH_ZAKONCZENIE_CIAZY", "0"},
                {"PH_METODA_WYLICZENIA_DATY", "1"}}),
         QStringLiteral("Zgłoszenie ciąży"), QStringLiteral("Data porodu: 01-03-2025, ciąża mnoga")},
        {"end, stillbirth", 1, 1, false,
         Tekst({{"TYPE", "1"}, {"PH_DATA_PORODU", "45717"}, {"PH_ZAKONCZENIE_CIAZY", "1"},
                {"PH_METODA_WYLICZENIA_DATY", "1"}}),
         QStringLiteral("Zakończenie ciąży"), QStringLiteral("Zakończenie: Poród martwy")},
        {"end, other, multiple", 1, 2, true,
         Tekst({{"TYPE", "1"}, {"PH_DATA_PORODU", "45717"}, {"PH_CIAZA_MNOGA", "T"}, {"PH_ZAKONCZENIE_CIAZY", "2"},
                {"PH_METODA_WYLICZENIA_DATY", "1"}}),
         QStringLiteral("Zakończenie ciąży"), QStringLiteral("Zakończenie: Inne, ciąża mnoga")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        form->UstawObserwacje(true, QString());
        form->DateTimePickerDataPorodu->setDate(QDate(2025, 3, 1));  // the hidden date of an end report too
        form->AdvComboBoxTypObserwacji->setCurrentIndex(p.typ);
        // With -1 the list is left alone, so the "0" expected in the first row is the form's own
        // default and not a value set by the test.
        if (p.zakonczenie >= 0)
            form->AdvComboBoxSposobZakonczenia->setCurrentIndex(p.zakonczenie);
        form->CheckBoxCiazaMnoga->setChecked(p.mnoga);
        ASSERT_TRUE(Zapisz());
        // Compared as UTF-8 bytes, so a difference in line ends or separators fails too.
        EXPECT_EQ(Zapisany().toUtf8(), p.tekst.toUtf8());
        // A save also leaves its report in this global, which outlives the form and holds the last
        // saved observation.
        EXPECT_EQ(mir::ZamienRaportNaTekst(mir::gRaportForm), p.tekst);
        EXPECT_EQ(form->ObserwacjaKod(), QStringLiteral("Histora ciąży"));
        // The code above is the same for both types; the name follows the type. The text below
        // gives the delivery date for type 0 and the ending for type 1, with the multiple
        // pregnancy added when the box is checked.
        EXPECT_EQ(form->ObserwacjaNazwa(), p.nazwaObs);
        EXPECT_EQ(form->ObserwacjaDotyczy(), p.dotyczy);
    }
}

TEST_F(ZwolnienieForm, ReopenedObservationShowsItsStoredValuesAndSavesThemUnchanged)
{
    // The stored methods, 2 and 0, differ from the default 1, so a value replaced by its default
    // would show. Day 44000 is 18 June 2020. The second row has no PH_CIAZA_MNOGA and must uncheck
    // the box that the first row left checked.
    const struct {
        const char* nazwa;
        QString tekst;
        int typ, metoda, zakonczenie;
        bool mnoga;
        QDate data;
    } przypadki[] = {
        {"pregnancy", Tekst({{"TYPE", "0"}, {"PH_DATA_PORODU", "45717"}, {"PH_CIAZA_MNOGA", "T"},
                             {"PH_ZAKONCZENIE_CIAZY", "0"}, {"PH_METODA_WYLICZENIA_DATY", "2"}}),
         0, 2, 0, true, QDate(2025, 3, 1)},
        // The date and method of an end report are kept hidden, so the next save does not replace them.
        {"end", Tekst({{"TYPE", "1"}, {"PH_DATA_PORODU", "44000"}, {"PH_ZAKONCZENIE_CIAZY", "2"},
                       {"PH_METODA_WYLICZENIA_DATY", "0"}}),
         1, 0, 2, false, QDate(2020, 6, 18)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        form->UstawObserwacje(false, p.tekst);
        EXPECT_EQ(form->AdvComboBoxTypObserwacji->currentIndex(), p.typ);
        EXPECT_EQ(form->AdvComboBoxMotodaCiazy->currentIndex(), p.metoda);
        EXPECT_EQ(form->AdvComboBoxSposobZakonczenia->currentIndex(), p.zakonczenie);
        EXPECT_EQ(form->CheckBoxCiazaMnoga->isChecked(), p.mnoga);
        EXPECT_EQ(form->DateTimePickerDataPorodu->date(), p.data);
        EXPECT_EQ(Widoczny(form->AdvComboBoxSposobZakonczenia), p.typ == 1);
        EXPECT_EQ(Widoczny(form->DateTimePickerDataPorodu), p.typ == 0);
        // A missing PH_CIAZA_MNOGA is a normal "no" and gives no message, unlike a missing date.
        EXPECT_TRUE(komunikaty.pokazane.isEmpty());
        ASSERT_TRUE(Zapisz());
        EXPECT_EQ(Zapisany(), p.tekst);
    }
}

TEST_F(ZwolnienieForm, UnreadableStoredValueIsSaidAndTakesItsDefault)
{
    // The default date as a stored day number. On 1 June 2024, nine months on is 1 March 2025,
    // which gives 45717.
    const QString dzis9 = QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate().addMonths(9)));
    // Each row spoils a single key, and the others must keep their stored values: a method "x"
    // becomes 1 and an ending 7 becomes 0, while a missing date or one too large to be a day
    // becomes the default date.
    const struct {
        const char* nazwa;
        QString tekst;
        QString klucz;      // the unreadable key
        QString zapisane;   // what the next save writes
    } przypadki[] = {
        {"date missing", Tekst({{"TYPE", "0"}, {"PH_ZAKONCZENIE_CIAZY", "0"}, {"PH_METODA_WYLICZENIA_DATY", "2"}}),
         "PH_DATA_PORODU",
         Tekst({{"TYPE", "0"}, {"PH_DATA_PORODU", dzis9}, {"PH_ZAKONCZENIE_CIAZY", "0"}, {"PH_METODA_WYLICZENIA_DATY", "2"}})},
        {"method not a number",
         Tekst({{"TYPE", "0"}, {"PH_DATA_PORODU", "45717"}, {"PH_ZAKONCZENIE_CIAZY", "0"}, {"PH_METODA_WYLICZENIA_DATY", "x"}}),
         "PH_METODA_WYLICZENIA_DATY",
         Tekst({{"TYPE", "0"}, {"PH_DATA_PORODU", "45717"}, {"PH_ZAKONCZENIE_CIAZY", "0"}, {"PH_METODA_WYLICZENIA_DATY", "1"}})},
        {"ending beyond the list",
         Tekst({{"TYPE", "1"}, {"PH_DATA_PORODU", "45717"}, {"PH_CIAZA_MNOGA", "T"}, {"PH_ZAKONCZENIE_CIAZY", "7"},
                {"PH_METODA_WYLICZENIA_DATY", "0"}}),
         "PH_ZAKONCZENIE_CIAZY",
         Tekst({{"TYPE", "1"}, {"PH_DATA_PORODU", "45717"}, {"PH_CIAZA_MNOGA", "T"}, {"PH_ZAKONCZENIE_CIAZY", "0"},
                {"PH_METODA_WYLICZENIA_DATY", "0"}})},
        {"date no day", Tekst({{"TYPE", "1"}, {"PH_DATA_PORODU", "99999999"}, {"PH_ZAKONCZENIE_CIAZY", "1"},
                               {"PH_METODA_WYLICZENIA_DATY", "1"}}),
         "PH_DATA_PORODU",
         Tekst({{"TYPE", "1"}, {"PH_DATA_PORODU", dzis9}, {"PH_ZAKONCZENIE_CIAZY", "1"}, {"PH_METODA_WYLICZENIA_DATY", "1"}})},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Each row expects exactly one message, so the one from the row before has to go first.
        komunikaty.pokazane.clear();
        form->UstawObserwacje(false, p.tekst);
        EXPECT_EQ(komunikaty.pokazane,
                  QStringList{QStringLiteral("Nie można odczytać pola ") + p.klucz + QStringLiteral(" zapisanej obserwacji.")});
        ASSERT_TRUE(Zapisz());
        // The default doesn't stay on the screen only: the next save puts it in place of the
        // unreadable value.
        EXPECT_EQ(Zapisany(), p.zapisane);
    }
}

TEST_F(ZwolnienieForm, OtherTypesOpenAsANewObservation)
{
    // An unknown type, a text without TYPE and a text not in the format at all are treated alike.
    for (const QString& tekst : {Tekst({{"TYPE", "2"}, {"PH_DATA_PORODU", "45717"}}),
                                 Tekst({{"TERMIN_PORODU", "2024-01-01"}}), QStringLiteral("dowolny tekst")}) {
        form->UstawObserwacje(false, tekst);
        EXPECT_EQ(form->AdvComboBoxTypObserwacji->currentIndex(), -1);
        // The first text does hold a readable date, 45717, but it is dropped along with the
        // unknown type, and the default is shown.
        EXPECT_EQ(form->DateTimePickerDataPorodu->date(), QDate::currentDate().addMonths(9));
        EXPECT_FALSE(Widoczny(form->CheckBoxCiazaMnoga));
    }
    // No text of the loop may give a message; that is kept for an unreadable field of a known
    // type.
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

TEST_F(ZwolnienieForm, ModalResultsAndTheServiceOfTheForms)
{
    form->UstawZwolnienie(QDate(2024, 3, 1), QDate(2024, 3, 2), QString());
    // ShowModal() doesn't return until the dialog closes, so the click has to be arranged before
    // the call. It is arranged again for the second opening.
    wspolne::PoOtwarciuModalnego([](QWidget* w) { wspolne::Kontrolka<QPushButton>(w, "Button2")->click(); });
    EXPECT_EQ(form->ShowModal(), TFormZwolnienieForm::mrOk);
    EXPECT_EQ(form->ZwolnienieLiczbaDni(), 2);
    wspolne::PoOtwarciuModalnego([](QWidget* w) { wspolne::Kontrolka<QPushButton>(w, "Button1")->click(); });
    EXPECT_EQ(form->ShowModal(), TFormZwolnienieForm::mrCancel);

    UslugiFormularzyImpl uslugi;
    // The variable above has the same name as this qualifier. Before "::" the compiler looks only
    // for namespaces and types, so the variable doesn't get in the way.
    uslugi::TFormZwolnienieForm* okno = uslugi.FormZwolnienieForm();
    // Has to come before the comparison, since two null pointers would also be equal.
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno, uslugi.FormZwolnienieForm()) << "one instance serves every use";
}

}  // namespace
