// The calculator dialog and the derived values of the echocardiography and renal-artery forms on the
// offscreen platform: guards that leave no result, mode changes, values handed over after the
// preparation, and the forms' handlers with their messages.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <functional>

#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "forms/ui/TFormBadanie.h"
#include "forms/ui/TFormPodajDane.h"
#include "shell/ui/Okna.h"

namespace {

// Acts on the calculator shown modally right after this call, then closes it if it is still open.
void PrzyKalkulatorze(std::function<void(TFormPodajDane&)> dzialanie)
{
    // The zero timer fires once an event loop runs, which is inside the modal call. So this must
    // be called before the handler or ShowModal that blocks. If no calculator is visible by then,
    // the action is skipped without a failure, and the test has to notice that from its own
    // values.
    QTimer::singleShot(0, [dzialanie] {
        TFormPodajDane* k = Okna::JesliIstnieje<TFormPodajDane>();
        if (!k || !k->isVisible())
            return;
        dzialanie(*k);
        // An action that pressed no button would leave the modal loop running and the test
        // hanging, so the dialog is closed here with its cancel result.
        if (k->isVisible())
            k->Button2Click();
    });
}

// Counts the calculator's showings while it lives and closes each one at once, with its title noted.
class LicznikOtwarc : public QObject {
public:
    // The filter sits on the shared dialog for the life of this object, so tests put the counter
    // in an inner block to limit what is counted.
    LicznikOtwarc() { Okno<TFormPodajDane>().installEventFilter(this); }
    ~LicznikOtwarc() override { Okno<TFormPodajDane>().removeEventFilter(this); }
    int otwarto = 0;
    QString tytul;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The Show event arrives while the dialog is still opening. Closing it directly here would
        // come too early, so the close is queued for the event loop; the title is read at once,
        // while it still belongs to this opening.
        if (e->type() == QEvent::Show) {
            ++otwarto;
            auto* k = static_cast<TFormPodajDane*>(o);
            tytul = k->LabelTytul->text();
            QTimer::singleShot(0, k, [k] { k->Button2Click(); });
        }
        // The event is only watched; returning true would swallow it and disturb the dialog.
        return false;
    }
};

// Texts go in from field 0 upwards and fields past the end of the list keep their content, so
// {"35"} touches the first one alone. The dialog reacts to each setText, so it passes through
// intermediate results before the last value is in.
void Wpisz(TFormPodajDane& k, std::initializer_list<const char*> wartosci)
{
    int i = 0;
    for (const char* w : wartosci)
        k.AdvEditPole[i++]->setText(QString::fromUtf8(w));
}

class OknoKalkulatora : public ::testing::Test {
protected:
    // The dialog is shared with the other tests, not built afresh, so inputs and remembered values
    // can carry over. A test therefore has to choose its mode and set what it relies on first.
    TFormPodajDane& k = Okno<TFormPodajDane>();
};

// A calculation that cannot be done must empty both the shown and the stored result, yet keep the
// last good values that other calculations use. For LVMI, 200 / √(175 · 80 / 3600) = 200 / 1,9720
// = 101,42.
TEST_F(OknoKalkulatora, AFailedGuardLeavesNoResultAndTheRememberedValues)
{
    k.UstawTryb(QStringLiteral("LVMI"));
    Wpisz(k, {"200", "175", "80"});
    EXPECT_EQ(k.AdvEditPoleWynik->text(), QStringLiteral("101,42"));
    EXPECT_EQ(k.Wzrost, 175);
    EXPECT_EQ(k.MasaCiala, 80);
    // Fields 1 and 2 are height and weight. Refilling all three first brings back a valid result,
    // so the emptiness seen afterwards comes from the zero and not from the round before.
    for (int pole : {1, 2}) {
        Wpisz(k, {"200", "175", "80"});
        k.AdvEditPole[pole]->setText(QStringLiteral("0"));
        EXPECT_TRUE(k.AdvEditPoleWynik->text().isEmpty());
        EXPECT_TRUE(k.Wynik.isEmpty());
        EXPECT_EQ(k.Wzrost, 175);
        EXPECT_EQ(k.MasaCiala, 80);
    }
    k.UstawTryb(QStringLiteral("E/A"));
    Wpisz(k, {"80", "64"});
    // 80 / 64 = 1,25, and E is remembered as 80 because the calculation succeeded.
    EXPECT_EQ(k.Wynik, QStringLiteral("1,25"));
    EXPECT_EQ(k.WartoscE, 80);
    k.AdvEditPole[1]->setText(QStringLiteral("0"));
    // With A at 0 the new E of 90 gives no result, so it must not replace the remembered 80.
    k.AdvEditPole[0]->setText(QStringLiteral("90"));
    EXPECT_TRUE(k.Wynik.isEmpty());
    EXPECT_EQ(k.WartoscE, 80);
    k.UstawTryb(QStringLiteral("RI [nerka prawa]"));
    // The index divides by the PSV handed over from the form, so a PSV of 0 leaves no result
    // whatever is typed.
    k.WartoscPSV = 0;
    Wpisz(k, {"35"});
    EXPECT_TRUE(k.AdvEditPoleWynik->text().isEmpty());
    // Unreadable input counts as 0.
    k.UstawTryb(QStringLiteral("CO"));
    // The blank second input makes the product 0. That is a real result shown as "0", unlike the
    // empty text of a failed guard.
    Wpisz(k, {"2", "", "70"});
    EXPECT_EQ(k.Wynik, QStringLiteral("0"));
}

TEST_F(OknoKalkulatora, ModeChangesZeroTheInputsAndTheLVMIModesShareHeightAndWeight)
{
    k.UstawTryb(QStringLiteral("ZAEROA"));
    Wpisz(k, {"400"});
    // The two modes measure different valves, so the 400 typed for one must not be taken for the
    // other.
    k.UstawTryb(QStringLiteral("ZMEROA"));
    EXPECT_EQ(k.AdvEditPole[0]->text(), QStringLiteral("0"));
    EXPECT_EQ(k.LabelTytul->text(), QStringLiteral("Zastawka mitralna - pole EROA"));
    EXPECT_EQ(k.PoprzedniTryb, QStringLiteral("ZMEROA"));
    Wpisz(k, {"400"});
    // Choosing the mode that is already set is not a change, so the input stays.
    k.UstawTryb(QStringLiteral("ZMEROA"));
    EXPECT_EQ(k.AdvEditPole[0]->text(), QStringLiteral("400"));

    k.UstawTryb(QStringLiteral("LVMI_ASE"));
    // The dialog itself is not shown here; isVisibleTo tells whether the field would appear if it
    // were.
    EXPECT_TRUE(k.AdvEditPole[4]->isVisibleTo(&k));
    // In centimetres (1 + 5 + 1)³ − 5³ = 218; 0,8 · 1,04 · 218 + 0,6 = 181,98 g. The surface for
    // 80 and 180 is 2, so the result is 90,99.
    Wpisz(k, {"10", "50", "10", "80", "180"});
    EXPECT_EQ(k.Wynik, QStringLiteral("90,99"));
    k.UstawTryb(QStringLiteral("LVMI"));
    EXPECT_FALSE(k.AdvEditPole[4]->isVisibleTo(&k));
    EXPECT_EQ(k.AdvEditPole[0]->text(), QStringLiteral("0"));
    // The height 180 moves from field 4 to field 1 and the weight 80 from field 3 to field 2: they
    // are carried over by meaning, not by position.
    EXPECT_EQ(k.AdvEditPole[1]->text(), QStringLiteral("180"));
    EXPECT_EQ(k.AdvEditPole[2]->text(), QStringLiteral("80"));
    EXPECT_EQ(k.LabelPole[1]->text(), QStringLiteral("Wzrost"));
    EXPECT_EQ(k.LabelWynik->text(), QStringLiteral("g/m^2"));
}

// A dot typed is the decimal comma, as in the forms' own fields: "2.1" is 2,1 and not 21.
TEST_F(OknoKalkulatora, ATypedDotIsTheDecimalComma)
{
    k.UstawTryb(QStringLiteral("CO"));
    // Keys are sent one at a time, as a user types, because setText would bypass the handling of
    // typed keys. A second separator is dropped while its digits stay, so "2.1.3" becomes "2,13";
    // a leading dot gets no zero before it.
    const struct {
        const char* wpisane;
        const char* pole;
    } przypadki[] = {{"2.1", "2,1"}, {"2,1", "2,1"}, {"-0.5", "-0,5"}, {"2.1.3", "2,13"}, {".5", ",5"}};
    for (const auto& p : przypadki) {
        k.AdvEditPole[0]->clear();
        QTest::keyClicks(k.AdvEditPole[0], QString::fromLatin1(p.wpisane));
        EXPECT_EQ(k.AdvEditPole[0]->text(), QString::fromLatin1(p.pole)) << p.wpisane;
    }
    // Typed keys add to the text already there, so each field is emptied before typing.
    k.AdvEditPole[0]->clear();
    QTest::keyClicks(k.AdvEditPole[0], QStringLiteral("2.1"));
    k.AdvEditPole[1]->clear();
    QTest::keyClicks(k.AdvEditPole[1], QStringLiteral("20"));
    k.AdvEditPole[2]->clear();
    QTest::keyClicks(k.AdvEditPole[2], QStringLiteral("70"));
    EXPECT_EQ(k.AdvEditPoleWynik->text(), QStringLiteral("4,85"));  // 2.1² · π/4 · 20 · 70 / 1000
    EXPECT_EQ(k.Wynik, QStringLiteral("4,85"));
}

// Within one visit the inputs, height and weight stay from one use to the next; another visit (another
// patient's, perhaps) starts at zero with no result.
TEST_F(OknoKalkulatora, InputsStayWithinOneVisitOnly)
{
    k.UstawWizyte(101);
    k.UstawTryb(QStringLiteral("LVMI"));
    Wpisz(k, {"200", "175", "80"});
    ASSERT_EQ(k.Wynik, QStringLiteral("101,42"));
    // Setting the same visit again must not count as a change; the text 200 and its result are
    // still there.
    k.UstawWizyte(101);
    k.UstawTryb(QStringLiteral("LVMI"));
    EXPECT_EQ(k.AdvEditPole[0]->text(), QStringLiteral("200"));
    EXPECT_EQ(k.Wynik, QStringLiteral("101,42"));
    k.UstawWizyte(102);
    // The mode is the same as before, so the zeros that follow can come only from the change of
    // visit. The result must be empty and not "0", since nothing has been calculated for this
    // visit yet.
    k.UstawTryb(QStringLiteral("LVMI"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(k.AdvEditPole[i]->text(), QStringLiteral("0")) << i;
    EXPECT_TRUE(k.Wynik.isEmpty());
    EXPECT_TRUE(k.AdvEditPoleWynik->text().isEmpty());
    EXPECT_EQ(k.Wzrost, 0);
    EXPECT_EQ(k.MasaCiala, 0);
    // Leaves the shared dialog on a number other than the visits used here.
    k.UstawWizyte(-1);
}

// The form may hand over the PSV after the input is already in place, so the result has to be
// worked out again on showing: (100 − 35) / 100 = 0,65.
TEST_F(OknoKalkulatora, AValueHandedOverAfterThePreparationCountsWhenShown)
{
    k.UstawTryb(QStringLiteral("RI [nerka lewa]"));
    Wpisz(k, {"35"});
    k.WartoscPSV = 100;
    QString pokazany;
    PrzyKalkulatorze([&](TFormPodajDane& d) { pokazany = d.AdvEditPoleWynik->text(); });
    // The action presses no button, so the helper closes the dialog and the result is mrCancel.
    EXPECT_EQ(k.ShowModal(), TFormPodajDane::mrCancel);
    EXPECT_EQ(pokazany, QStringLiteral("0,65"));
    // Reopened after the PSV changed: never the result of the old PSV.
    k.UstawTryb(QStringLiteral("RI [nerka lewa]"));
    // The mode did not change, so the 35 is still in the field: (200 − 35) / 200 = 0,825, rounded
    // away from zero to 0,83. Keeping the earlier text would show 0,65.
    k.WartoscPSV = 200;
    PrzyKalkulatorze([&](TFormPodajDane& d) {
        pokazany = d.AdvEditPoleWynik->text();
        QTest::keyClick(&d, Qt::Key_Escape);  // not a cancel button: stays open
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.Button1, Qt::LeftButton);
    });
    EXPECT_EQ(k.ShowModal(), TFormPodajDane::mrOk);
    EXPECT_EQ(pokazany, QStringLiteral("0,83"));
    EXPECT_EQ(k.Wynik, QStringLiteral("0,83"));
}

class Pochodne : public ::testing::Test {
protected:
    template <class T>
    T& Form(int rodzaj)
    {
        // The cast is unchecked, so the number and T must belong together: 2 goes with the
        // echocardiography form and 6 with the renal-artery form.
        auto* f = static_cast<T*>(FormularzBadania(rodzaj));
        f->ZrodloAparatow = [] { return QStringLiteral("Aparat"); };
        // The form outlives the test while the list belongs to the fixture, so a test has to fetch
        // its form through here to have the messages land in its own list.
        f->Komunikaty = &komunikaty;
        return *f;
    }
    static void Tekst(TFormBadanie& f, const char* klucz, const char* tekst)
    {
        // Fields are found by object name, which equals the key in the stored text. The lookup is
        // not checked for null, so the key must exist. Setting the text also fires the form's
        // change handlers.
        f.findChild<QLineEdit*>(QString::fromLatin1(klucz))->setText(QString::fromUtf8(tekst));
    }
    static QString Tekst(TFormBadanie& f, const char* klucz)
    {
        return f.findChild<QLineEdit*>(QString::fromLatin1(klucz))->text();
    }

    FakeUslugi uslugi;
    wspolne::ZapisKomunikatow komunikaty;
};

TEST_F(Pochodne, EchocardiographyValuesOfTheFormAndOfTheCalculator)
{
    auto& f = Form<TFormBadanieEchokardiograficzne>(2);
    // The stored text repeats a key line, a value line and a "#@#" line. It holds the ratio E/A
    // but not the velocity E itself, so after loading E/Em still cannot be worked out.
    f.WczytajDane(QStringLiteral("Echo"), 0, QStringLiteral("LKEA\r\n1,3\r\n#@#\r\nLKEM\r\n10\r\n#@#\r\n"));
    f.LKEEnter();
    EXPECT_EQ(komunikaty.pokazane.value(0),
              QStringLiteral("Nie można wyliczyć pola E/Em w sekcji Lewa komora! W pierwszej kolejności oblicz pole E/A."));
    EXPECT_TRUE(Tekst(f, "LKE").isEmpty());

    PrzyKalkulatorze([](TFormPodajDane& k) {
        Wpisz(k, {"80", "64"});
        k.Button1Click();
    });
    f.LKEAEnter();
    EXPECT_EQ(Tekst(f, "LKEA"), QStringLiteral("1,25"));
    // Accepting the calculator also hands E back to the form, which makes the next step possible:
    // 80 / 10 = 8,00 with the Em loaded above.
    EXPECT_EQ(f.WartoscE, 80);
    f.LKEEnter();
    EXPECT_EQ(Tekst(f, "LKE"), QStringLiteral("8,00"));

    Tekst(f, "WSLKR", "50");
    Tekst(f, "WSLS", "35");
    // (50 − 35) / 50 = 30 %. The form's own calculations write two decimals, while a calculator
    // result is taken over in its short form, as "0,3" below.
    f.WSFSEnter();
    EXPECT_EQ(Tekst(f, "WSFS"), QStringLiteral("30,00"));
    Tekst(f, "LKAM", "8");
    // The loaded Em of 10 divided by 8 gives 1,25.
    f.LKEMAMEnter();
    EXPECT_EQ(Tekst(f, "LKEMAM"), QStringLiteral("1,25"));
    komunikaty.pokazane.clear();
    // A blank, zero or unreadable diameter each gives one message and leaves the earlier 30,00 in
    // place.
    for (const char* lvidd : {"", "0", "x"}) {
        Tekst(f, "WSLKR", lvidd);
        f.WSFSEnter();
        EXPECT_EQ(Tekst(f, "WSFS"), QStringLiteral("30,00")) << lvidd;
    }
    EXPECT_EQ(komunikaty.pokazane.size(), 3);
    EXPECT_EQ(komunikaty.pokazane.value(0),
              QStringLiteral("Nie można wyliczyć pola FS w sekcji Lewa komora! Poprawnie wypełnij pola LVIDd i LVIDs."));

    // EROA: without a flow no calculator at all; with one, V max 400 gives 0,3.
    komunikaty.pokazane.clear();
    {
        // Should the calculator open by mistake, the counter also closes it, so the test fails
        // instead of hanging.
        LicznikOtwarc licznik;
        f.ZMEROAEnter();
        EXPECT_EQ(licznik.otwarto, 0);
    }
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Proszę wypełnić pole PISA w sekcji Zastawka mitralna!")});
    // Text that is present but not a number gets a message of its own, different from the one for
    // an empty field. The first message is still in the list, hence index 1.
    Tekst(f, "ZMPISA", "abc");
    f.ZMEROAEnter();
    EXPECT_EQ(komunikaty.pokazane.value(1), QStringLiteral("Nie można wyliczyć pola EROA w sekcji Zastawka mitralna!"));
    // 120 / 400 = 0,3.
    Tekst(f, "ZMPISA", "120");
    PrzyKalkulatorze([](TFormPodajDane& k) {
        Wpisz(k, {"400"});
        k.Button1Click();
    });
    f.ZMEROAEnter();
    EXPECT_EQ(Tekst(f, "ZMEROA"), QStringLiteral("0,3"));

    // "Zamknij", and "Zapisz" with no result, leave the field as it was.
    Tekst(f, "LKLV", "99");
    // Nothing is pressed in the action, so the helper cancels a calculator that does hold a valid
    // result; the field must still keep 99.
    PrzyKalkulatorze([](TFormPodajDane& k) { Wpisz(k, {"200", "175", "80"}); });
    f.LKLVEnter();
    EXPECT_EQ(Tekst(f, "LKLV"), QStringLiteral("99"));
    PrzyKalkulatorze([](TFormPodajDane& k) {
        // A height of 0 fails the guard, so there is no result to take over even though the
        // accepting button is pressed.
        Wpisz(k, {"200", "0", "80"});
        k.Button1Click();
    });
    f.LKLVEnter();
    EXPECT_EQ(Tekst(f, "LKLV"), QStringLiteral("99"));
}

TEST_F(Pochodne, EnteringACalculatorFieldByTabOpensTheCalculator)
{
    auto& f = Form<TFormBadanieEchokardiograficzne>(2);
    f.WczytajDane(QStringLiteral("Echo"), 0, QString());
    f.show();
    // Focus events reach a field only in an active window, so the form is shown and activated
    // first.
    QApplication::setActiveWindow(&f);
    QLineEdit* co = f.findChild<QLineEdit*>(QStringLiteral("LKCO"));
    {
        LicznikOtwarc licznik;
        co->setFocus(Qt::TabFocusReason);
        // Waits in steps of 10 ms, at most about half a second, and stops as soon as the
        // calculator has opened, since the opening need not happen within setFocus itself.
        for (int i = 0; i < 50 && licznik.otwarto == 0; ++i)
            QTest::qWait(10);
        EXPECT_EQ(licznik.otwarto, 1);
        EXPECT_EQ(licznik.tytul, QStringLiteral("Lewa komora - pole CO"));
        // The focus the program moves itself opens nothing.
        co->clearFocus();
        // The field gave up the focus first, otherwise setting it again would raise no focus
        // event. Only the reason differs from the first time.
        co->setFocus(Qt::OtherFocusReason);
        // Leaves time for a delayed opening to happen, so that the unchanged count means
        // something.
        QTest::qWait(100);
        EXPECT_EQ(licznik.otwarto, 1);
    }
    // A picture of the calculator over the form, for the reviewer, when asked for.
    if (const QByteArray folder = qgetenv("MIR_ZRZUT_BADAN"); !folder.isEmpty()) {
        PrzyKalkulatorze([folder](TFormPodajDane& k) {
            Wpisz(k, {"200", "175", "80"});
            QApplication::processEvents();
            k.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/kalkulator_LKLV.png"));
        });
        f.LKLVEnter();
    }
    // The form stays alive after the test, so it is hidden for the ones that follow.
    f.hide();
}

TEST_F(Pochodne, RenalRatiosFollowTheirInputsButNotALoad)
{
    auto& f = Form<TFormBadanieUSGTetnicNerkowych>(6);
    // The stored 9,99 disagrees on purpose with 250 / 100 = 2,50. If loading recalculated, the
    // saved value would be lost.
    const QString zapisany = QStringLiteral("TN_A_PSV\r\n100\r\n#@#\r\nTN_NP_WPSV\r\n250\r\n#@#\r\nTN_NP_WRAR\r\n9,99\r\n#@#\r\n");
    f.WczytajDane(QStringLiteral("Nerki"), 0, zapisany);
    EXPECT_EQ(Tekst(f, "TN_NP_WRAR"), QStringLiteral("9,99"));
    // Written as "250,0" because setting the identical text "250" would raise no change and the
    // ratio would not be worked out.
    Tekst(f, "TN_NP_WPSV", "250,0");
    EXPECT_EQ(Tekst(f, "TN_NP_WRAR"), QStringLiteral("2,50"));
    Tekst(f, "TN_NL_WPSV", "125");
    EXPECT_EQ(Tekst(f, "TN_NL_WRAR"), QStringLiteral("1,25"));
    // An aortic PSV that is gone or not a number leaves no stale ratio to be stored.
    for (const char* psv : {"", "abc", "0"}) {
        // A good value first fills both ratios again; otherwise the second and third rounds would
        // start from fields that are already empty.
        Tekst(f, "TN_A_PSV", "100");
        Tekst(f, "TN_A_PSV", psv);
        EXPECT_TRUE(Tekst(f, "TN_NP_WRAR").isEmpty()) << psv;
        EXPECT_TRUE(Tekst(f, "TN_NL_WRAR").isEmpty()) << psv;
    }
    // The difference is right minus left and keeps its sign: 0,65 − 0,6 = 0,05, the other way
    // round −0,05. With one side blank there is no difference.
    const struct {
        const char* prawa;
        const char* lewa;
        const char* roznica;
    } ri[] = {{"0,65", "0,6", "0,05"}, {"0,6", "0,65", "-0,05"}, {"0,5", "0,6", "-0,1"}, {"0,65", "", ""}};
    for (const auto& p : ri) {
        Tekst(f, "TN_NP_WRI", p.prawa);
        Tekst(f, "TN_NL_WRI", p.lewa);
        EXPECT_EQ(Tekst(f, "TN_WN_RI"), QString::fromUtf8(p.roznica)) << p.prawa << " " << p.lewa;
    }
    // "Wyczyść" computes nothing while it clears.
    Tekst(f, "TN_A_PSV", "100");
    Tekst(f, "TN_NP_WPSV", "250");
    QStringList zmiany;
    {
        // The form outlives this test: the watcher goes with the list it writes into.
        QObject straznik;
        // A change is noted as the new text plus "@" if the form's loading flag is on at that
        // moment. The one expected entry "@" thus means a single change, to empty text, made under
        // the flag; a recalculation during the clearing would add entries.
        QObject::connect(f.findChild<QLineEdit*>(QStringLiteral("TN_NP_WRAR")), &QLineEdit::textChanged, &straznik,
                         [&](const QString& t) { zmiany << t + (f.Wczytywanie ? QStringLiteral("@") : QString()); });
        f.WyczyscFormularz();
    }
    EXPECT_EQ(zmiany, QStringList{QStringLiteral("@")});
    Tekst(f, "TN_NP_WPSV", "300");
    EXPECT_EQ(zmiany, QStringList{QStringLiteral("@")}) << "no watcher left behind";
}

TEST_F(Pochodne, RenalCalculatorFieldsNeedTheirMeasuredValue)
{
    auto& f = Form<TFormBadanieUSGTetnicNerkowych>(6);
    f.WczytajDane(QStringLiteral("Nerki"), 0, QString());
    {
        LicznikOtwarc licznik;
        // The left side lacks its AT and the right side its PSV. The message names the missing
        // field and the section, and the calculator stays closed.
        f.TN_NL_WACCEnter();
        f.TN_NP_WRIEnter();
        EXPECT_EQ(licznik.otwarto, 0);
    }
    EXPECT_EQ(komunikaty.pokazane, (QStringList{QStringLiteral("Proszę wypełnić pole AT w sekcji Nerka lewa!"),
                                                QStringLiteral("Proszę wypełnić pole PSV w sekcji Nerka prawa!")}));
    Tekst(f, "TN_NP_WPSV", "100");
    // With the left index in place, taking over the right one, (100 − 35) / 100 = 0,65, also
    // updates the difference: 0,65 − 0,6 = 0,05.
    Tekst(f, "TN_NL_WRI", "0,6");
    PrzyKalkulatorze([](TFormPodajDane& k) {
        Wpisz(k, {"35"});
        k.Button1Click();
    });
    f.TN_NP_WRIEnter();
    EXPECT_EQ(Tekst(f, "TN_NP_WRI"), QStringLiteral("0,65"));
    EXPECT_EQ(Tekst(f, "TN_WN_RI"), QStringLiteral("0,05"));
    Tekst(f, "TN_NL_WACT", "50");
    PrzyKalkulatorze([](TFormPodajDane& k) {
        // The velocities are divided by 100 and the time of 50 by 1000: (0,6 − 0,2) / 0,05 = 8.
        Wpisz(k, {"60", "20"});
        k.Button1Click();
    });
    f.TN_NL_WACCEnter();
    EXPECT_EQ(Tekst(f, "TN_NL_WACC"), QStringLiteral("8"));
    // PSV 0: the calculator gives no result and the field keeps its text.
    Tekst(f, "TN_NP_WPSV", "0");
    PrzyKalkulatorze([](TFormPodajDane& k) {
        Wpisz(k, {"35"});
        k.Button1Click();
    });
    f.TN_NP_WRIEnter();
    EXPECT_EQ(Tekst(f, "TN_NP_WRI"), QStringLiteral("0,65"));
}

}  // namespace
