// The template editor over a database copy, every step checked in the table itself: names that clash
// apart from letter case (Polish letters too), rename and copy, quotes, the selection after "Zapisz jako
// nowy", deleting down to none, the restricted mode, the attachment, the length limit that keeps the
// user's edits, and placeholders put in at the caret without the clipboard.
#include "OknoWysylania.h"

#include "messaging/ui/Szablonywiadomosci.h"

#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextCursor>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

using namespace okno_wysylania;

namespace {

// Each test works the window through its widgets and reads the outcome back with SQL, so a window
// that only looks right does not pass. Messages gather in k and questions in pytania until a test
// clears them.
class Szablony : public BazaWiadomosci {
protected:
    void SetUp() override
    {
        BazaWiadomosci::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function, so its failure
        // is checked here before the window is touched.
        ASSERT_FALSE(HasFatalFailure());
        e = &Okno<TFormSzablony>();
        e->Komunikaty = &k;
        // The lambda reads tak when a question comes, not when it is hooked in, so a test can
        // change its answer between two clicks.
        e->Zapytaj = [this](const QString& p) {
            pytania << p;
            return tak;
        };
    }
    // The fixture neither creates nor deletes the window, but both hooks refer to the fixture's
    // members. They are cleared before it is destroyed, or a later message or question would reach
    // a dead object.
    void TearDown() override
    {
        e->hide();
        e->Komunikaty = nullptr;
        e->Zapytaj = nullptr;
        BazaWiadomosci::TearDown();
    }

    void Otworz(int id, bool ograniczony)
    {
        // In Qt show() does nothing on a visible widget, so a second call within one test needs
        // the hide to open the window afresh.
        e->hide();
        e->Przygotuj(id, ograniczony);
        e->show();
        QCoreApplication::processEvents();
    }
    // The attachment field is left as it was, and nothing is saved until a button is clicked.
    void Wpisz(const QString& nazwa, const QString& temat, const QString& tresc)
    {
        e->AdvEditNazwa->setText(nazwa);
        e->AdvEditTemat->setText(temat);
        e->MemoTresc->setPlainText(tresc);
    }
    // Ordered by IDS, so a renamed template keeps its place and a new one is expected last, unlike
    // in the window's list, which goes by name.
    QStringList Nazwy() { return Kolumna(QStringLiteral("select Nazwa from sl_szablony_pow order by IDS")); }
    // Takes the first column of each row. A failed query gives the same empty list as one without
    // rows, so only a comparison with a non-empty list proves that it ran.
    QStringList Kolumna(const QString& sql)
    {
        QStringList l;
        mir::TADOQuery q(&db());
        if (TMirDM::Wykonaj(q, sql, true))
            for (; !q.Eof(); q.Next())
                l << q.Fields(0).AsString();
        return l;
    }
    int Id(const QString& nazwa)
    {
        // The binary collation matches exact letters, so "Wyniki" is not found once the row has
        // been saved as "WYNIKI".
        return W(QStringLiteral("select IDS from sl_szablony_pow where Nazwa = ? collate binary"), {nazwa}).toInt();
    }
    /// "Zapisz", "Zapisz jako nowy", "Usuń szablon" enabled.
    QString Przyciski() const
    {
        // Each button has a fixed place and a dash stands for a disabled one: "Z-U" means that
        // saving and deleting are possible but creating is not.
        return QStringLiteral("%1%2%3")
            .arg(e->ButtonZapisz->isEnabled() ? 'Z' : '-')
            .arg(e->ButtonZapiszNew->isEnabled() ? 'N' : '-')
            .arg(e->ButtonUsun->isEnabled() ? 'U' : '-');
    }

    TFormSzablony* e = nullptr;
    wspolne::ZapisKomunikatow k;
    QStringList pytania;
    bool tak = true;
};

const QString kPoczatkowe[] = {QStringLiteral("E-MAIL - przypomnienie"), QStringLiteral("SMS - przypomnienie")};

}  // namespace

TEST_F(Szablony, EditsCheckedByTheTable)
{
    // Every list of names expected below starts from these two rows, so the test stops here if the
    // database holds others.
    ASSERT_EQ(Nazwy(), (QStringList{kPoczatkowe[0], kPoczatkowe[1]}));
    Otworz(-1, false);
    EXPECT_EQ(e->AdvComboBoxSzablon->count(), 2);
    EXPECT_EQ(e->AdvComboBoxSzablon->currentIndex(), -1);
    EXPECT_EQ(Przyciski(), "---");

    // A new template with quotes, selected afterwards by its exact name.
    Wpisz(QStringLiteral("Wyniki"), QStringLiteral("Wyniki pana O'Briena"), QStringLiteral("Dzień 'dobry'\n#WIZYTA_DATA#"));
    // No template is chosen yet, so there is no row to save over or to delete.
    EXPECT_EQ(Przyciski(), "-N-");
    e->ButtonZapiszNew->click();
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join('|').toStdString();
    const int wyniki = Id(QStringLiteral("Wyniki"));
    ASSERT_GT(wyniki, 0);
    EXPECT_EQ(W(QStringLiteral("select Temat from sl_szablony_pow where IDS = ?"), {wyniki}).toString(),
              "Wyniki pana O'Briena");
    // The memo's line break "\n" is stored as "\r\n", so the column differs from the text typed
    // in.
    EXPECT_EQ(W(QStringLiteral("select TRESC from sl_szablony_pow where IDS = ?"), {wyniki}).toString(),
              "Dzień 'dobry'\r\n#WIZYTA_DATA#");
    EXPECT_EQ(e->AdvComboBoxSzablon->currentText(), "Wyniki");
    EXPECT_EQ(e->IdSzablonu, wyniki);
    // The name in the field is now that of the chosen template itself, so creating another under
    // it is switched off.
    EXPECT_EQ(Przyciski(), "Z-U");

    struct Krok {
        const char* opis;
        QString nazwa;
        // The state expected after the name is typed and before the button is clicked.
        const char* przyciski;
        bool nowy;  // "Zapisz jako nowy", else "Zapisz"
        // Empty when the save is to succeed, which must then show no message at all.
        QString komunikat;
        QStringList nazwyPo;
    };
    const QString istnieje = QStringLiteral("Szablon o takiej nazwie już istnieje!");
    // The steps share one window and one table, so their order matters. A refused step leaves the
    // chosen template as it was: "Wyniki" is still chosen when its own name is saved in capitals.
    // After "copied" the chosen one is "Kopia", which makes "żÓŁW" a clash with another's name and
    // not with its own.
    const Krok kroki[] = {
        {"another's name apart from case, as new", QStringLiteral("e-mail - PRZYPOMNIENIE"), "ZNU", true, istnieje,
         {kPoczatkowe[0], kPoczatkowe[1], QStringLiteral("Wyniki")}},
        {"another's name apart from case, saved", QStringLiteral("e-mail - PRZYPOMNIENIE"), "ZNU", false, istnieje,
         {kPoczatkowe[0], kPoczatkowe[1], QStringLiteral("Wyniki")}},
        {"its own name in other case is saved", QStringLiteral("WYNIKI"), "Z-U", false, QString(),
         {kPoczatkowe[0], kPoczatkowe[1], QStringLiteral("WYNIKI")}},
        {"renamed", QStringLiteral("Żółw"), "ZNU", false, QString(),
         {kPoczatkowe[0], kPoczatkowe[1], QStringLiteral("Żółw")}},
        {"copied", QStringLiteral("Kopia"), "ZNU", true, QString(),
         {kPoczatkowe[0], kPoczatkowe[1], QStringLiteral("Żółw"), QStringLiteral("Kopia")}},
        {"another's Polish name apart from case, as new", QStringLiteral("żÓŁW"), "ZNU", true, istnieje,
         {kPoczatkowe[0], kPoczatkowe[1], QStringLiteral("Żółw"), QStringLiteral("Kopia")}},
        {"another's Polish name apart from case, saved", QStringLiteral("żÓŁW"), "ZNU", false, istnieje,
         {kPoczatkowe[0], kPoczatkowe[1], QStringLiteral("Żółw"), QStringLiteral("Kopia")}},
    };
    for (const Krok& kr : kroki) {
        SCOPED_TRACE(kr.opis);
        k.pokazane.clear();
        // Only the name changes between steps; the subject and text stay in their fields, which is
        // how the copy gets them.
        e->AdvEditNazwa->setText(kr.nazwa);
        EXPECT_EQ(Przyciski(), QLatin1String(kr.przyciski));
        (kr.nowy ? e->ButtonZapiszNew : e->ButtonZapisz)->click();
        EXPECT_EQ(k.pokazane, kr.komunikat.isEmpty() ? QStringList{} : QStringList{kr.komunikat});
        EXPECT_EQ(Nazwy(), kr.nazwyPo);
        if (kr.komunikat.isEmpty())
            EXPECT_EQ(e->AdvComboBoxSzablon->currentText(), kr.nazwa);
    }
    // The copy has the text, quotes intact; the list is in name order.
    EXPECT_EQ(W(QStringLiteral("select TRESC from sl_szablony_pow where Nazwa = 'Kopia'")).toString(),
              "Dzień 'dobry'\r\n#WIZYTA_DATA#");
    QStringList lista;
    for (int i = 0; i < e->AdvComboBoxSzablon->count(); ++i)
        lista << e->AdvComboBoxSzablon->itemText(i);
    // The indexes used below rest on this order: 0 is the e-mail reminder and 1 is "Kopia".
    EXPECT_EQ(lista, (QStringList{kPoczatkowe[0], QStringLiteral("Kopia"), kPoczatkowe[1], QStringLiteral("Żółw")}));

    // The attachment is stored, shown on choosing and kept by a save that does not touch it.
    e->AdvEditNazwa->setText(QStringLiteral("Kopia"));
    // "Kopia" is still the chosen template, but the last refused step had left "żÓŁW" in the name
    // field. With its own name back, the save updates its row.
    e->AdvEditZalacznik->setText(QStringLiteral("/dane/regulamin.pdf"));
    e->ButtonZapisz->click();
    e->AdvComboBoxSzablon->setCurrentIndex(0);
    // Setting the index from code does not emit the activated signal of a user's choice, so the
    // handler is called directly.
    e->AdvComboBoxSzablonChange();
    // The other template has no attachment, so the path of "Kopia" must not linger in the field.
    EXPECT_EQ(e->AdvEditZalacznik->text(), "");
    e->AdvComboBoxSzablon->setCurrentIndex(1);
    e->AdvComboBoxSzablonChange();
    EXPECT_EQ(e->AdvEditZalacznik->text(), "/dane/regulamin.pdf");
    e->AdvEditTemat->setText(QStringLiteral("Nowy temat"));
    e->ButtonZapisz->click();
    // In SQLite joining with a null gives null, so a lost attachment would fail the comparison as
    // well.
    EXPECT_EQ(W(QStringLiteral("select ZALACZNIK || '|' || Temat from sl_szablony_pow where Nazwa = 'Kopia'")).toString(),
              "/dane/regulamin.pdf|Nowy temat");

    // Over 200 characters: refused before writing, the edits stay.
    k.pokazane.clear();
    // One character over the limit of 200, the shortest name that must be refused.
    const QString dluga(201, QLatin1Char('n'));
    e->AdvEditNazwa->setText(dluga);
    e->MemoTresc->setPlainText(QStringLiteral("moja zmiana"));
    for (QPushButton* p : {e->ButtonZapisz, e->ButtonZapiszNew})
        p->click();
    // One message for each button: saving and creating both check the length.
    EXPECT_EQ(k.pokazane, QStringList(2, QStringLiteral("Nazwa, temat i załącznik szablonu mogą mieć najwyżej 200 znaków.")));
    EXPECT_EQ(e->AdvEditNazwa->text(), dluga);
    EXPECT_EQ(e->MemoTresc->toPlainText(), "moja zmiana");
    EXPECT_EQ(Nazwy().size(), 4);
    // A statement that fails says so and keeps the edits too.
    k.pokazane.clear();
    e->AdvEditNazwa->setText(QStringLiteral("Kopia"));
    // The trigger makes the database itself reject the update. The name is valid again by now, so
    // the window's own checks pass and the failure comes from the statement.
    wspolne::Wykonaj(db(), QStringLiteral("create trigger blokada before update on sl_szablony_pow begin "
                                          "select raise(abort, 'zablokowane'); end"));
    e->ButtonZapisz->click();
    // Fatal, because the lines below read the first message.
    ASSERT_EQ(k.pokazane.size(), 1);
    EXPECT_TRUE(k.pokazane[0].startsWith(QStringLiteral("Nie udało się zapisać szablonu.")));
    EXPECT_TRUE(k.pokazane[0].contains(QStringLiteral("zablokowane"))) << k.pokazane[0].toStdString();
    EXPECT_EQ(e->MemoTresc->toPlainText(), "moja zmiana");
    wspolne::Wykonaj(db(), QStringLiteral("drop trigger blokada"));

    // Deletion asks; "NIE" keeps the row.
    tak = false;
    e->ButtonUsun->click();
    // No earlier step asked anything, so this is the only question so far.
    EXPECT_EQ(pytania, QStringList{QStringLiteral("Czy chcesz usunąć wybrany szablon?")});
    EXPECT_EQ(Nazwy().size(), 4);
    tak = true;
    e->ButtonUsun->click();
    EXPECT_EQ(Nazwy(), (QStringList{kPoczatkowe[0], kPoczatkowe[1], QStringLiteral("Żółw")}));
    // With the chosen row gone, the window is back in the state it had when opened without a
    // template.
    EXPECT_EQ(e->AdvComboBoxSzablon->currentIndex(), -1);
    EXPECT_EQ(e->AdvEditNazwa->text(), "");
    EXPECT_EQ(Przyciski(), "---");
}

TEST_F(Szablony, DeletingTheOnlyTemplateAndRestrictedMode)
{
    // Leaves a single row, so the queries below can do without a where clause.
    wspolne::Wykonaj(db(), QStringLiteral("delete from sl_szablony_pow where Nazwa <> ?"), {kPoczatkowe[0]});
    const int id = Id(kPoczatkowe[0]);
    // Restricted to one template: no list, creation or deletion, and the name stays.
    Otworz(id, true);
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(e->PanelGora->isHidden());
    EXPECT_TRUE(e->ButtonZapiszNew->isHidden());
    EXPECT_TRUE(e->AdvEditNazwa->isReadOnly());
    EXPECT_EQ(e->AdvEditNazwa->text(), kPoczatkowe[0]);
    e->AdvEditTemat->setText(QStringLiteral("Przypomnienie – zmienione"));
    e->MemoTresc->setPlainText(QStringLiteral("Nowa treść"));
    e->AdvEditZalacznik->setText(QStringLiteral("/dane/mapa.pdf"));
    e->ButtonZapisz->click();
    EXPECT_EQ(W(QStringLiteral("select Nazwa || '|' || Temat || '|' || TRESC || '|' || ZALACZNIK from sl_szablony_pow")).toString(),
              kPoczatkowe[0] + "|Przypomnienie – zmienione|Nowa treść|/dane/mapa.pdf");

    // The same window is opened again, so what the restricted mode hid and locked has to be
    // undone.
    Otworz(-1, false);
    EXPECT_FALSE(e->PanelGora->isHidden());
    EXPECT_FALSE(e->AdvEditNazwa->isReadOnly());
    e->AdvComboBoxSzablon->setCurrentIndex(0);
    e->AdvComboBoxSzablonChange();
    // tak is still true here, so the question is answered with consent.
    e->ButtonUsun->click();
    EXPECT_EQ(W(QStringLiteral("select count(*) from sl_szablony_pow")).toInt(), 0);
    EXPECT_EQ(e->AdvComboBoxSzablon->count(), 0);
    EXPECT_EQ(e->AdvEditTemat->text(), "");
    EXPECT_EQ(e->MemoTresc->toPlainText(), "");
    EXPECT_EQ(Przyciski(), "---");
    e->AdvEditNazwa->setText(QStringLiteral("Pierwszy"));
    // A name alone is enough to create the first template in an empty table.
    EXPECT_EQ(Przyciski(), "-N-");
}

TEST_F(Szablony, PlaceholderGoesInAtTheCaretWithoutTheClipboard)
{
    Otworz(-1, false);
    // A marker that must still be there at the end; inserting by way of the clipboard would
    // replace it.
    QGuiApplication::clipboard()->setText(QStringLiteral("skopiowane przez użytkownika"));
    // The menu: every item in order, separators after tags 5, 102, 104 and 108.
    QStringList menu;
    for (QAction* a : e->PopupMenuPola->actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->property("Tag").toString());
    // The order is not numeric: 105, 106 and 107 stand before 102.
    EXPECT_EQ(menu.join(' '), "1 2 3 4 5 - 100 105 106 107 102 - 103 104 - 108 - 110");
    EXPECT_EQ(e->findChild<QAction*>(QStringLiteral("Pole4"))->text(), "Rezerwacja  -  Imię i nazwisko pacjenta");

    e->AdvEditTemat->setText(QStringLiteral("temat"));
    e->MemoTresc->setPlainText(QStringLiteral("abc def ghi"));
    QTextCursor c = e->MemoTresc->textCursor();
    c.setPosition(4);
    // Keeping the anchor at 4 while the caret goes to 7 selects "def", which the placeholder then
    // replaces.
    c.setPosition(7, QTextCursor::KeepAnchor);
    e->MemoTresc->setTextCursor(c);
    e->findChild<QAction*>(QStringLiteral("Pole104"))->trigger();
    EXPECT_EQ(e->MemoTresc->toPlainText(), "abc #NAGLOWEK_STANOWISKA# ghi");
    c = e->MemoTresc->textCursor();
    // textCursor() returns a copy, so the move takes effect only once it is set back. Without
    // KeepAnchor there is no selection, and the next placeholder is inserted without replacing
    // text.
    c.setPosition(0);
    e->MemoTresc->setTextCursor(c);
    e->findChild<QAction*>(QStringLiteral("Pole110"))->trigger();
    EXPECT_EQ(e->MemoTresc->toPlainText(), "#SZYFROWANIE#abc #NAGLOWEK_STANOWISKA# ghi");
    // "#SZYFROWANIE#" has 13 characters, so the caret stands right behind it, ready for typing on.
    EXPECT_EQ(e->MemoTresc->textCursor().position(), 13);
    EXPECT_EQ(e->AdvEditTemat->text(), "temat");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "skopiowane przez użytkownika");
}
