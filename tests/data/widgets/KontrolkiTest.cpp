/*
 * Checks the widget helpers on real windows: two values kept as properties of a widget, Enter
 * moving the focus like Tab for one edit or a whole window, and F10 swallowed in exchange for an
 * action. The fixture shows its window before each test, and the tests send keys with QTest, then
 * look at the focus, the text and the counters. The counters tell whether a key reached its widget
 * or was consumed on the way.
 */
#include "data/widgets/Kontrolki.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(Kontrolki, TagIKlasaVcl)
{
    QLineEdit e;
    // A widget that was never given values reads as 0 and an empty string.
    EXPECT_EQ(Tag(&e), 0);
    EXPECT_EQ(KlasaVcl(&e), QString());
    UstawTag(&e, -200);
    UstawKlaseVcl(&e, QStringLiteral("TLabeledEdit"));
    EXPECT_EQ(Tag(&e), -200);
    // The values are also reachable under the property names "Tag" and "vclClass", so renaming
    // either breaks code that reads the property directly.
    EXPECT_EQ(e.property("Tag").toInt(), -200);
    EXPECT_EQ(KlasaVcl(&e), QStringLiteral("TLabeledEdit"));
    EXPECT_EQ(e.property("vclClass").toString(), QStringLiteral("TLabeledEdit"));
}

// A window of three edits, a memo, a hidden and a disabled edit, and two buttons, in this tab order.
class OknoKontrolek : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* u = new QVBoxLayout(&okno);
        // Adding a widget to the layout makes okno its parent, which then deletes it. The order of
        // the list also sets the tab order that the Enter tests rely on.
        for (QWidget* w : std::initializer_list<QWidget*>{a, b, memo, ukryta, wylaczona, c, przycisk, zamknij})
            u->addWidget(w);
        a->setObjectName(QStringLiteral("a"));
        b->setObjectName(QStringLiteral("b"));
        c->setObjectName(QStringLiteral("c"));
        memo->setObjectName(QStringLiteral("memo"));
        przycisk->setObjectName(QStringLiteral("przycisk"));
        przycisk->setAutoDefault(true);  // a focused button takes Enter, as in the dialogs
        ukryta->hide();
        wylaczona->setEnabled(false);
        // Counts only the Enter presses that the edit itself handles; a consumed one leaves it at
        // 0.
        QObject::connect(a, &QLineEdit::returnPressed, [this] { ++enterWA; });
        QObject::connect(przycisk, &QPushButton::clicked, [this] { ++klikniecia; });
        okno.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    }
    void Enter(QWidget* w)
    {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
    }
    // The window's own focus widget is remembered even while the window is not active, so the
    // result does not depend on the desktop activating it.
    QWidget* Fokus() { return okno.focusWidget(); }

    QWidget okno;
    QLineEdit* a = new QLineEdit;
    QLineEdit* b = new QLineEdit;
    QPlainTextEdit* memo = new QPlainTextEdit;
    QLineEdit* ukryta = new QLineEdit;
    QLineEdit* wylaczona = new QLineEdit;
    QLineEdit* c = new QLineEdit;
    QPushButton* przycisk = new QPushButton(QStringLiteral("OK"));
    QPushButton* zamknij = new QPushButton(QStringLiteral("Zamknij"));
    int enterWA = 0;
    int klikniecia = 0;
};

TEST_F(OknoKontrolek, EnterJakTabWKontrolce)
{
    UstawEnterJakTab(a);
    Enter(a);
    EXPECT_EQ(Fokus(), b);
    EXPECT_EQ(enterWA, 0);  // consumed before the edit saw it
    // Only the edit that asked for it: Enter in b stays in b.
    Enter(b);
    EXPECT_EQ(Fokus(), b);
    // Shift+Enter is not Enter.
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Fokus(), a);
}

TEST_F(OknoKontrolek, EnterWOknieOmijaUkryteIWylaczone)
{
    // The callback returns true for a focused widget that keeps Enter for itself: the button, and
    // the memo once it holds text. For the others Enter moves the focus on.
    UstawEnterJakTabWOknie(&okno, [this](QWidget* fokus) {
        if (fokus == przycisk)
            return true;
        return fokus == memo && !memo->toPlainText().isEmpty();
    });
    Enter(a);
    EXPECT_EQ(Fokus(), b);
    EXPECT_EQ(enterWA, 0);
    Enter(b);
    EXPECT_EQ(Fokus(), memo);  // an empty memo passes the focus on
    Enter(memo);
    EXPECT_EQ(Fokus(), c);  // past the hidden and the disabled edit
    EXPECT_TRUE(memo->toPlainText().isEmpty());

    memo->setPlainText(QStringLiteral("linia"));
    // Puts the cursor after "linia", so the line break lands at the end of the text and not before
    // it.
    memo->moveCursor(QTextCursor::End);
    Enter(memo);
    EXPECT_EQ(Fokus(), memo);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("linia\n"));

    Enter(przycisk);
    EXPECT_EQ(Fokus(), przycisk);
    EXPECT_EQ(klikniecia, 1);

    // The callback returns false for this button, so Enter moves on from the last widget to the
    // first instead of staying.
    Enter(zamknij);
    EXPECT_EQ(Fokus(), a);  // wraps around
}

TEST_F(OknoKontrolek, EnterWOknieNieDotyczyInnegoOkna)
{
    UstawEnterJakTabWOknie(&okno);
    QWidget inne;
    auto* x = new QLineEdit(&inne);
    // A second edit gives the focus somewhere to go; with x alone, a wrongly applied filter could
    // leave the focus unchanged.
    auto* y = new QLineEdit(&inne);
    int enterWX = 0;
    QObject::connect(x, &QLineEdit::returnPressed, [&] { ++enterWX; });
    inne.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&inne));
    x->setFocus();
    QTest::keyClick(x, Qt::Key_Return);
    EXPECT_EQ(inne.focusWidget(), x);
    EXPECT_EQ(enterWX, 1);
    (void)y;
}

TEST_F(OknoKontrolek, F10PolykaneIUruchamiaAkcje)
{
    int akcje = 0;
    PolknijF10(&okno, [&] { ++akcje; });
    bool f10DoszloDoEdycji = false;
    // Watches the events arriving at b and returns false, so it records F10 without consuming it.
    struct Podgladacz : QObject {
        bool* flaga;
        explicit Podgladacz(bool* f) : flaga(f) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F10)
                *flaga = true;
            return false;
        }
    } podgladacz(&f10DoszloDoEdycji);
    b->installEventFilter(&podgladacz);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_F10);
    EXPECT_EQ(akcje, 1);
    EXPECT_FALSE(f10DoszloDoEdycji);
    // Another function key must not run the action, so the count stays at 1.
    QTest::keyClick(b, Qt::Key_F9);
    EXPECT_EQ(akcje, 1);
    b->removeEventFilter(&podgladacz);
}

TEST_F(OknoKontrolek, FiltrOknaKonczySieZOknem)
{
    auto* krotkie = new QWidget;
    auto* e = new QLineEdit(krotkie);
    int akcje = 0;
    PolknijF10(krotkie, [&] { ++akcje; });
    UstawEnterJakTabWOknie(krotkie);
    // Deletes the window while both of its filters are installed. Were the F10 filter still active
    // afterwards, the key sent to b would raise akcje above 0.
    delete krotkie;
    (void)e;
    // The application still delivers keys after the window and its filters are gone.
    b->setFocus();
    QTest::keyClick(b, Qt::Key_F10);
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(akcje, 0);
}

}  // namespace
