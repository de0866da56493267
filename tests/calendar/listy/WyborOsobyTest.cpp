// The booking person picker on the offscreen platform over a real database: who is offered for a booking's
// name and e-mail, the booking shown as text, and the three ways out.
#include <QtTest/QTest>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include "BazaList.h"
#include "calendar/ui/TFormRezerwacjaWyborOsoby.h"

namespace {

// Checks the person picker by running searches on one window over a real database and reading its
// widgets back. The fixture stores five people, and each test calls SzukajOsoby before it looks at
// the list, the labels or the buttons. The tests cover who is listed, how the booking's own data
// is escaped for display, and which result and person id each button leaves behind. The window
// needs its Dm set before the first search, so SetUp does that right after creating it.
class WyborOsoby : public listy_test::BazaList {
protected:
    void SetUp() override
    {
        BazaList::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would go on with a half-prepared database.
        if (HasFatalFailure())
            return;
        okno = &Okno<TFormRezerwacjaWyborOsoby>();
        okno->Dm = dm.get();
        kowalska = Osoba(QStringLiteral("Kowalska-Nowak"), QStringLiteral("Anna Maria"), QStringLiteral("85010112345"),
                         QStringLiteral("600"), QStringLiteral("anna@example.com"));
        Osoba(QStringLiteral("O'Neil"), QStringLiteral("Sean"), QString(), QString(), QStringLiteral("sean@example.com"));
        // No e-mail on file, so this person can be found by name only. The id is kept because
        // Wyjscia compares the chosen person with it.
        bezEmaila = Osoba(QStringLiteral("Lis"), QStringLiteral("Ola"));
        Osoba(QStringLiteral("Inny"), QStringLiteral("Ktoś"), QString(), QString(), QStringLiteral("ktos@example.com"));
        Osoba(QStringLiteral("Procent"), QStringLiteral("Jan"), QString(), QString(), QStringLiteral("a1b@example.com"));
    }

    // Gives column 0 in display order, so comparing with a list checks the order of the people as
    // well as who is there.
    QStringList Lista() const
    {
        QStringList l;
        for (int i = 0; i < okno->ListView1->topLevelItemCount(); ++i)
            l << okno->ListView1->topLevelItem(i)->text(0);
        return l;
    }

    TFormRezerwacjaWyborOsoby* okno = nullptr;
    int kowalska = -1, bezEmaila = -1;
};

TEST_F(WyborOsoby, KogoOferuje)
{
    struct Przypadek {
        QString imie, nazwisko, email;
        QStringList osoby;
    };
    const Przypadek przypadki[] = {
        {"Anna", "Kowalska", "", {"Kowalska-Nowak Anna Maria"}},  // both prefixes
        {"anna", "KOWALSKA", "", {"Kowalska-Nowak Anna Maria"}},
        {"Sean", "O'Neil", "", {"O'Neil Sean"}},
        {"Ola", "Lis", "ola@example.com", {"Lis Ola"}},           // the name alone, no e-mail on file
        {"Ewa", "Zając", "ktos@EXAMPLE.com", {"Inny Ktoś"}},      // the e-mail alone
        {"Ewa", "Zając", "", {}},                                 // an empty e-mail matches nobody
        {"Ewa", "Zając", "a_b", {}},                              // typed wildcards are plain characters
        {"Ewa", "Zając", "%", {}},
        {"", "", "", {}},
        {"Anna", "Kowalska", "sean@example.com", {"Kowalska-Nowak Anna Maria", "O'Neil Sean"}},
    };
    for (const Przypadek& p : przypadki) {
        // The window is shared by all rows, so each search must also clear the previous answer:
        // the sixth row expects an empty list right after Inny Ktoś was shown.
        okno->SzukajOsoby(p.imie, p.nazwisko, QString(), p.email);
        EXPECT_EQ(Lista(), p.osoby) << p.nazwisko.toStdString() << " " << p.imie.toStdString() << " "
                                    << p.email.toStdString();
    }
    okno->SzukajOsoby(QStringLiteral("Anna"), QStringLiteral("Kowalska"), QString(), QString());
    const QTreeWidgetItem* w = okno->ListView1->topLevelItem(0);
    // topLevelItem gives null for a missing row, so the test must stop here before the pointer is
    // used.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text(1), QStringLiteral("85010112345"));
    EXPECT_EQ(w->text(3), QStringLiteral("600"));
    EXPECT_EQ(w->text(4), QStringLiteral("anna@example.com"));
    // The id travels as text in a hidden column.
    EXPECT_EQ(w->text(TFormRezerwacjaWyborOsoby::KolumnaId), QString::number(kowalska));
    EXPECT_TRUE(okno->ListView1->isColumnHidden(TFormRezerwacjaWyborOsoby::KolumnaId));
}

TEST_F(WyborOsoby, DaneRezerwacjiJakoTekst)
{
    // Markup characters sit in the name, surname and e-mail, so a field inserted unescaped would
    // change the label's text.
    okno->SzukajOsoby(QStringLiteral("<i>Ola</i>"), QStringLiteral("Lis & syn"), QStringLiteral("600"),
                      QStringLiteral("<b>x@y.pl</b>"));
    EXPECT_EQ(okno->HTMLabel1->text(), QStringLiteral("<B>Lis &amp; syn &lt;i&gt;Ola&lt;/i&gt;</B><BR><BR>tel.: 600<BR>"
                                                      "e-mail: &lt;b&gt;x@y.pl&lt;/b&gt;<BR>"));
    EXPECT_EQ(okno->GroupBox1->title(), QStringLiteral("  Dane osoby z rezerwacji on-line  "));
    EXPECT_EQ(okno->GroupBox2->title(),
              QStringLiteral("  Lista osób o takim samym nazwisku i imieniu lub adresie e-mail  "));
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Wybór osoby"));
}

TEST_F(WyborOsoby, Wyjscia)
{
    okno->SzukajOsoby(QStringLiteral("Ola"), QStringLiteral("Lis"), QString(), QString());
    EXPECT_FALSE(okno->ButtonWybor->isEnabled());
    // Nothing selected: the choice does nothing.
    okno->setResult(0);
    // The handler is called directly because click() does nothing on a disabled button. The result
    // was set to 0 first so that any change would show.
    okno->ButtonWyborClick();
    EXPECT_EQ(okno->result(), 0);
    // Selecting the row from code is enough to enable the button, with no mouse event needed.
    okno->ListView1->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(okno->ButtonWybor->isEnabled());
    okno->ButtonWybor->click();
    EXPECT_EQ(okno->result(), TFormRezerwacjaWyborOsoby::mrOk);
    EXPECT_EQ(okno->WybranaOsoba(), bezEmaila);

    // A new search forgets the last choice; a new card is OK with -1, closing is Cancel.
    okno->SzukajOsoby(QStringLiteral("Ola"), QStringLiteral("Lis"), QString(), QString());
    EXPECT_EQ(okno->WybranaOsoba(), -1);
    okno->Button3->click();
    EXPECT_EQ(okno->result(), TFormRezerwacjaWyborOsoby::mrOk);
    EXPECT_EQ(okno->WybranaOsoba(), -1);
    // The result is still mrOk from the previous click, so mrCancel can only come from this
    // button.
    okno->Button1->click();
    EXPECT_EQ(okno->result(), TFormRezerwacjaWyborOsoby::mrCancel);
}

}  // namespace
