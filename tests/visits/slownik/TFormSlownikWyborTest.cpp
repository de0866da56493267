// The dictionary dialog as a window on the offscreen platform: writing a confirmed choice into each kind of
// control, the search debounce, and the keys of the entry list.
#include "SlownikFixture.h"

#include "common/FakeUslugi.h"
#include "data/slowniki/ICD10.h"
#include "data/slowniki/ICD9List.h"
#include "common/LimitCzasu.h"
#include "common/ModalneOkno.h"
#include "common/PrzerwijPrace.h"
#include "data/util/Pliki.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "visits/ui/TFormSlownikWybor.h"
#include "visits/ui/UslugiWizytImpl.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QTreeView>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace slownik_testy;

namespace {

// Fixture around one freshly built dialog per test. The dictionaries and Ust live outside the
// dialog and outlast it, so SetUp puts them into a known state and TearDown undoes that. Otherwise
// one test's entries or options would show up in the next.
class OknoSlownikaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int r = 1; r <= 6; ++r)
            Wypelnij(*SlownikRodzaju(r), {});
        d = std::make_unique<TFormSlownikWybor>();
        // Kind 6 is the one whose contents depend on a key, so its entries are looked up in
        // formularze at each load. A key that was not put there gives an empty list, which the
        // "PUSTY" cases rely on. For the other kinds the loader does nothing, and the entries a
        // test filled in stay.
        d->UstawLadowanie([this](int rodzaj, const QString& klucz, int) {
            if (rodzaj == 6)
                Wypelnij(SlownikOpisowFormularza, formularze.value(klucz));
        });
        // The whole settings object is copied before the two options are fixed, so TearDown can
        // put back everything a test or the dialog changes in it.
        zapamietaneUst = Ust;
        Ust.SelectWithCtrl = true;
        Ust.UstawKursorZaWklejanyTekst = true;
    }
    void TearDown() override
    {
        // The dialog must go first. Its loader captures the fixture and reads formularze, which is
        // declared after d and would be destroyed before it if the dialog were left to the
        // destructor.
        d.reset();
        Ust = zapamietaneUst;
        for (int r = 1; r <= 6; ++r) {
            SlownikRodzaju(r)->Wyczysc();
            // Marks the emptied list as due for loading again, so that its emptiness is not taken
            // for the result of a load.
            SlownikRodzaju(r)->PrzeladujSlownik = true;
        }
    }
    // Captions of the rows the dialog currently holds, in their order. They come from its own row
    // list, not from the view's model, so the dialog need not be on screen.
    QStringList Wiersze() const
    {
        QStringList p;
        for (const auto& w : d->Wiersze)
            p << w.podpis;
        return p;
    }

    std::unique_ptr<TFormSlownikWybor> d;
    // Dictionary key to entries, read by the loader set in SetUp. Fill it before the call that
    // loads the key.
    QMap<QString, QList<SL_Item>> formularze;
    Ustawienia zapamietaneUst;
};

// One row of the table below. klasa and widzet are independent: the dialog is told the class name
// through a property, while widzet picks the Qt control really built. So "TMemo" is tried on both
// QPlainTextEdit and QTextEdit, and three different class names share QLineEdit.
struct PrzypadekKontrolki {
    const char* opis;
    QString klasa;   // vclClass
    QString widzet;  // "memo", "rich", "edit", "combo", "label"
    int tag;
    QString klucz;
    QString przed;
    QList<int> klikniete;  // rows clicked with CTRL before confirming
    bool ok;               // "Wybierz" (true) or "Zamknij"
    QString po;
    // Expected value of the dialog's flag and of the same flag in its result. It is false when the
    // control must keep its text.
    bool wstawiono;
};

TEST_F(OknoSlownikaTest, WstawZeSlownikaWedlugKlasyKontrolki)
{
    // The same three entries stand under both keys, so a different outcome for "SL_UWAGI_LEKARZA"
    // can come from the key alone: rows 0 and 2 give "Alfa, Delta" in place of the old text
    // instead of new lines below it.
    for (const QString& k : {QStringLiteral("K"), QStringLiteral("SL_UWAGI_LEKARZA")})
        formularze[k] = {Wpis("Alfa"), Wpis("Beta gamma"), Wpis("Delta")};
    // These entries carry a code, a dash and a description. For this key only the part before the
    // dash is written, joined by slashes: the two entries become "01.01/05.01".
    formularze[QStringLiteral("SL_MP_OGRANICZENIA")] = {Wpis("01.01 -  okulary,"),
                                                        Wpis("05.01 -  jazda tylko przy świetle dziennym,")};
    // Memos take one entry per line, except under the notes key; edits and combo boxes take the
    // entries joined by a comma and a space. The cases with no clicked row separate two
    // situations: a filled list falls back to its highlighted row, an empty one has none to fall
    // back to.
    const QList<PrzypadekKontrolki> przypadki = {
        {"memo with tag 10 is emptied first", "TMemo", "memo", 10, "K", "stary", {0, 1}, true, "Alfa\nBeta gamma",
         true},
        {"memo with another tag keeps its text", "TMemo", "memo", 0, "K", "stary", {0, 1}, true,
         "stary\nAlfa\nBeta gamma", true},
        {"rich memo", "TMemo", "rich", 0, "K", "stary", {2}, true, "stary\nDelta", true},
        {"doctor's notes replace the memo's text", "TMemo", "memo", 0, "SL_UWAGI_LEKARZA", "stary", {0, 2}, true,
         "Alfa, Delta", true},
        {"labeled edit appends", "TLabeledEdit", "edit", 0, "K", "abc", {1}, true, "abc Beta gamma", true},
        {"empty labeled edit", "TLabeledEdit", "edit", 0, "K", "", {1}, true, "Beta gamma", true},
        {"adv edit replaces", "TAdvEdit", "edit", 0, "K", "stare", {0, 2}, true, "Alfa, Delta", true},
        {"limitations give their codes", "TAdvEdit", "edit", 0, "SL_MP_OGRANICZENIA", "", {0, 1}, true,
         "01.01/05.01", true},
        {"combo box", "TComboBox", "combo", 0, "K", "x", {2}, true, "Delta", true},
        {"adv combo box", "TAdvComboBox", "combo", 0, "K", "x", {0, 1}, true, "Alfa, Beta gamma", true},
        {"unknown class writes nothing", "TEdit", "edit", 0, "K", "x", {0}, true, "x", false},
        {"Cancel writes nothing", "TLabeledEdit", "edit", 0, "K", "abc", {0}, false, "abc", false},
        {"nothing ticked: the highlighted row", "TMemo", "memo", 10, "K", "stary", {}, true, "Alfa", true},
        {"nothing ticked in an edit: the highlighted row", "TAdvEdit", "edit", 0, "K", "stare", {}, true, "Alfa", true},
        {"an empty dictionary writes nothing, not even the tag-10 emptying", "TMemo", "memo", 10, "PUSTY", "stary", {},
         true, "stary", false},
        {"an empty dictionary leaves an edit as it was", "TAdvEdit", "edit", 0, "PUSTY", "stare", {}, true, "stare",
         false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // w owns the control, whichever type it is. The raw pointers are typed views of it; just
        // one is set per case, and the text is read back through that one.
        std::unique_ptr<QWidget> w;
        QPlainTextEdit* memo = nullptr;
        QTextEdit* rich = nullptr;
        QLineEdit* edit = nullptr;
        QComboBox* combo = nullptr;
        if (p.widzet == "memo") {
            w.reset(memo = new QPlainTextEdit(p.przed));
            // Text goes in at the cursor, and a new editor has its cursor at the start. Without
            // this move the entries would land before "stary" instead of after it.
            memo->moveCursor(QTextCursor::End);
        } else if (p.widzet == "rich") {
            w.reset(rich = new QTextEdit);
            rich->setPlainText(p.przed);
            rich->moveCursor(QTextCursor::End);
        } else if (p.widzet == "edit") {
            w.reset(edit = new QLineEdit(p.przed));
        } else {
            w.reset(combo = new QComboBox);
            // setEditText works only on an editable combo box. The starting text "x" is not among
            // its items, so it could not be shown otherwise.
            combo->setEditable(true);
            combo->setEditText(p.przed);
        }
        // Both properties must be set before WstawZeSlownika, which chooses the way of writing by
        // them.
        w->setProperty("vclClass", p.klasa);
        w->setProperty("Tag", p.tag);

        bool otwarte = false;
        // The action is registered before the call because WstawZeSlownika blocks until the dialog
        // closes. otwarte stays false if the action never runs or a different window opened, so a
        // case cannot pass without the dialog having been shown.
        wspolne::PoOtwarciuModalnego([&](QWidget* okno) {
            otwarte = okno == d.get();
            // The second argument stands for CTRL being held, so a later click adds a row to those
            // already ticked instead of replacing them.
            for (int wiersz : p.klikniete)
                d->ListViewWizytyClick(wiersz, true);
            (p.ok ? d->ButtonWybierz : d->Button1)->click();
        });
        d->WstawZeSlownika(p.klucz, QStringLiteral("Słownik"), w.get(), false);
        EXPECT_TRUE(otwarte);
        const QString po = memo ? memo->toPlainText() : rich ? rich->toPlainText() : edit ? edit->text()
                                                                                     : combo->currentText();
        EXPECT_EQ(po, p.po);
        EXPECT_EQ(d->Wstawiono, p.wstawiono);
        EXPECT_EQ(d->Wynik().Wstawiono, p.wstawiono);
    }
}

TEST_F(OknoSlownikaTest, WstawDoMemoKursorPoWstawieniuLubPrzedNim)
{
    // With the cursor at 2 in "abcd", the inserted text gets lines of its own and "\r\n" counts as
    // one break: "ab", "X", "Y", "cd". Position 7 is the start of "cd", just after the insertion;
    // position 2 is where the cursor stood before it.
    for (bool za : {true, false}) {
        SCOPED_TRACE(za);
        Ust.UstawKursorZaWklejanyTekst = za;
        QPlainTextEdit memo(QStringLiteral("abcd"));
        QTextCursor c = memo.textCursor();
        c.setPosition(2);
        memo.setTextCursor(c);
        d->WstawDoMemo(QStringLiteral("X\r\nY"), &memo);
        EXPECT_EQ(memo.toPlainText(), QStringLiteral("ab\nX\nY\ncd"));
        EXPECT_EQ(memo.textCursor().position(), za ? 7 : 2);
    }
}

TEST_F(OknoSlownikaTest, TrzyZnakiW300msUruchamiajaJednoSzukanie)
{
    formularze[QStringLiteral("PAC_MSC")] = {Wpis("Gdańsk"), Wpis("Gdynia"), Wpis("Łódź")};
    // The key has to be set before UstawSlownik, since the loader finds the entries of kind 6 by
    // it.
    d->Klucz = QStringLiteral("PAC_MSC");
    d->UstawSlownik(QStringLiteral("Miejscowości"), 6, true, QString(), 0, false);
    ASSERT_EQ(Wiersze().size(), 3);
    QTest::keyClicks(d->AdvEditSzukaj, QStringLiteral("gdy"));
    // Well inside the 300 ms delay: no search may have run yet, and the list must still show
    // everything.
    QTest::qWait(100);
    EXPECT_EQ(d->LiczbaWyszukan, 0);
    EXPECT_EQ(Wiersze().size(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(d->LiczbaWyszukan, 1, 2000);
    // Longer than the delay, so a second search left over from the earlier key presses would have
    // run by now and raised the count to 2.
    QTest::qWait(400);
    EXPECT_EQ(d->LiczbaWyszukan, 1);
    // Letter case is ignored: "gdy" finds "Gdynia" but not "Gdańsk".
    EXPECT_EQ(Wiersze(), QStringList({"Gdynia"}));
    EXPECT_EQ(d->AdvEditSzukaj->text(), QStringLiteral("gdy"));
}

TEST_F(OknoSlownikaTest, EnterNaLiscieZaznaczaIZamyka)
{
    Wypelnij(SlownikZalecen, {Wpis("Dieta"), Wpis("Spacer")});
    d->UstawSlownik(QStringLiteral("Zalecenia"), 3, true, QString(), 0, false);
    wspolne::PoOtwarciuModalnego([&](QWidget*) {
        const QModelIndex i = d->ListViewWizyty->model()->index(1, 0);
        // The row is made current through the selection model, not by a click, so the ticking
        // checked below comes from the Enter key alone.
        d->ListViewWizyty->selectionModel()->setCurrentIndex(
            i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTest::keyClick(d->ListViewWizyty, Qt::Key_Return);
    });
    EXPECT_EQ(d->ShowModal(), TFormSlownikWybor::mrOk);
    EXPECT_EQ(d->Wybrane, QStringList({"Spacer"}));
    EXPECT_EQ(d->WybranaNazwa, QStringLiteral("Spacer"));
}

// Typing a code highlights its row; "Wybierz" with nothing ticked takes that row instead of closing empty.
TEST_F(OknoSlownikaTest, WybierzBezZaznaczeniaBierzePodswietlonyWiersz)
{
    Wypelnij(SlownikRozpoznan, {Icd("I10", "Nadciśnienie"), Icd("J06", "Ostre zakażenie"), Icd("J06.9", "Nieokreślone")});
    // Starts with no earlier choice, so the result can come only from the highlighted row.
    d->UstawWybrane({});
    d->UstawSlownik(QStringLiteral("ICD-10"), 5, true, QString(), 0, false);
    wspolne::PoOtwarciuModalnego([&](QWidget*) {
        QTest::keyClicks(d->AdvEditSzukaj, QStringLiteral("J06"));
        // The search is delayed, so the test waits for its effect. "I10" is the first row until
        // then; once "J06" is first, the search has been applied. "J06.9" also begins with the
        // typed text, yet the exact code is the one taken.
        QTRY_COMPARE_WITH_TIMEOUT(Wiersze().value(0), QStringLiteral("J06"), 2000);
        ASSERT_TRUE(d->Wybrane.isEmpty());
        // The button is found by its object name and given a real mouse click, so renaming the
        // object breaks this test. For ICD-10 the result holds the entry's code, not its name.
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ButtonWybierz")), Qt::LeftButton);
    });
    EXPECT_EQ(d->ShowModal(), TFormSlownikWybor::mrOk);
    EXPECT_EQ(d->Wynik().Wybrane, QStringList({"J06"}));
}

// An empty ICD-10 list says why it is empty and how to fill it; a filled one, or another kind, does not.
TEST_F(OknoSlownikaTest, PustaListaICD10MowiDlaczego)
{
    Wypelnij(SlownikZalecen, {});
    struct Przypadek {
        const char* opis;
        int rodzaj;
        QList<SL_Item> rozpoznania;
        bool opis_widoczny;
    };
    // The first two cases differ only in whether the list has entries, the first and third only in
    // the kind. The line must therefore depend on both conditions.
    const Przypadek przypadki[] = {
        {"ICD-10 without its file", 5, {}, true},
        {"ICD-10 read", 5, {Icd("J06", "Ostre zakażenie")}, false},
        {"an empty recommendations list", 3, {}, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Wypelnij(SlownikRozpoznan, p.rozpoznania);
        d->UstawSlownik(QStringLiteral("Słownik"), p.rodzaj, true, QString(), 0, false);
        // The dialog is never shown here, so isVisible would be false in every case. isVisibleTo
        // tells whether the label would appear if the dialog did.
        EXPECT_EQ(d->LabelPustaLista->isVisibleTo(d.get()), p.opis_widoczny);
    }
    EXPECT_EQ(d->LabelPustaLista->text(), OpisPustejListyICD10());
    EXPECT_TRUE(d->LabelPustaLista->text().contains(QStringLiteral("icd10_2022_02.txt")));
}

// An ICD-9 search that finds nothing says so (a code that is only a nested sub-entry of the file is not in
// the list); a search that finds entries, or an emptied filter, hides the line again.
TEST_F(OknoSlownikaTest, SzukanieICD9BezWynikuMowiOTym)
{
    // This list is not among those the fixture resets, so the test empties it itself, here and
    // again near the end.
    ListaICD9.Wyczysc();
    ListaICD9.Dodaj({QStringLiteral("89.0"), QStringLiteral("Wywiad i ocena"), QStringLiteral("T")});
    ListaICD9.Dodaj({QStringLiteral("88.76"), QStringLiteral("USG jamy brzusznej"), QStringLiteral("T")});
    d->CheckBoxIcd9->setChecked(false);
    const struct {
        const char* filtr;
        int wiersze;
        QString linia;  // "" hidden
    } przypadki[] = {
        {"89.00", 0, QStringLiteral("Nie znaleziono procedur ICD-9 pasujących do: 89.00.")},
        {"USG", 1, QString()},
        {"", 2, QString()},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.filtr);
        d->AdvEditNazwa->setText(QString::fromUtf8(p.filtr));
        // Refreshing directly applies the filter at once, with no waiting for a search delay.
        d->PokazZawartoscSlownika();
        EXPECT_EQ(d->IloscWidocznychICD9(), p.wiersze);
        // The label's own state: its tab is not the window's current one here.
        EXPECT_EQ(!d->LabelPustaListaICD9->isHidden(), !p.linia.isEmpty());
        if (!p.linia.isEmpty())
            EXPECT_EQ(d->LabelPustaListaICD9->text(), p.linia);
    }
    // With nothing in the list at all the label must explain the empty list, not report a failed
    // search. The filter is still blank from the last case.
    ListaICD9.Wyczysc();
    d->PokazZawartoscSlownika();
    EXPECT_FALSE(d->LabelPustaListaICD9->isHidden());
    EXPECT_EQ(d->LabelPustaListaICD9->text(), OpisPustejListyICD9());
}

TEST_F(OknoSlownikaTest, StrzalkiPrzechodzaMiedzySzukaniemALista)
{
    Wypelnij(SlownikZalecen, {Wpis("Dieta"), Wpis("Spacer")});
    d->UstawSlownik(QStringLiteral("Zalecenia"), 3, true, QString(), 0, false);
    // Focus is recorded while the dialog is open and compared after it closes, when it could no
    // longer be asked for.
    QWidget* poDol = nullptr;
    QWidget* poGore = nullptr;
    QWidget* poGoreZDrugiego = nullptr;
    wspolne::PoOtwarciuModalnego([&](QWidget* okno) {
        okno->activateWindow();
        // An application has a focus widget only while one of its windows is active. Without this
        // wait the recorded pointers could be null.
        ASSERT_TRUE(QTest::qWaitForWindowActive(okno));
        d->AdvEditSzukaj->setFocus();
        QTest::keyClick(d->AdvEditSzukaj, Qt::Key_Down);
        poDol = QApplication::focusWidget();
        QTest::keyClick(d->ListViewWizyty, Qt::Key_Up);  // on the first row
        poGore = QApplication::focusWidget();
        // The previous Up moved the focus to the search box, so it has to be put back before
        // trying the key from the second row.
        d->ListViewWizyty->setFocus();
        d->ListViewWizyty->selectionModel()->setCurrentIndex(
            d->ListViewWizyty->model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTest::keyClick(d->ListViewWizyty, Qt::Key_Up);  // from the second row: the list moves up
        poGoreZDrugiego = QApplication::focusWidget();
        d->Button1->click();
    });
    EXPECT_EQ(d->ShowModal(), TFormSlownikWybor::mrCancel);
    EXPECT_EQ(poDol, d->ListViewWizyty);
    EXPECT_EQ(poGore, d->AdvEditSzukaj);
    EXPECT_EQ(poGoreZDrugiego, d->ListViewWizyty);
}

// The controls offered depend on more than the kind: both rows of kind 6 differ in key and group
// mode, and with them in the ICD-9 tab, the risk-factor button and the caption of the choosing
// button.
TEST_F(OknoSlownikaTest, AktywacjaPokazujeKontrolkiRodzaju)
{
    Wypelnij(SlownikWizyt, {Wpis("Porada")});
    Wypelnij(SlownikRozpoznan, {Icd("I10", "Nadciśnienie")});
    struct P {
        int rodzaj;
        QString klucz;
        bool trybGrup;
        int kolumny;
        bool ulubione, ctrl, icd9, czynniki;
        QString wybierz;
    };
    const QList<P> przypadki = {
        {1, "", false, 6, false, false, false, false, "Wybierz"},
        {5, "", false, 2, true, true, false, false, "Wybierz"},
        {6, "SL_STANOWISKA_PRACY", false, 1, false, true, false, true, "Wybierz"},
        {6, "BADANIA_LABORATORYJNE", true, 1, false, true, true, false, "Wybierz grupę"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rodzaj);
        // Key and group mode are set before UstawSlownik and before the window opens, because the
        // checks read what the dialog has set up by the time it is on screen.
        d->Klucz = p.klucz;
        d->TrybGrup = p.trybGrup;
        d->UstawSlownik(QStringLiteral("Tytuł"), p.rodzaj, true, QString(), 0, false);
        // The checks run inside the open dialog, since isVisible is true only when the parents are
        // shown too.
        wspolne::PoOtwarciuModalnego([&](QWidget*) {
            EXPECT_EQ(d->ListViewWizyty->model()->columnCount(), p.kolumny);
            EXPECT_EQ(d->CheckBoxUlubione->isVisible(), p.ulubione);
            EXPECT_EQ(d->CheckBoxSelectWithCtrl->isVisible(), p.ctrl);
            EXPECT_EQ(d->PageControl1->isTabVisible(d->PageControl1->indexOf(d->TabSheetICD9)), p.icd9);
            EXPECT_EQ(d->ButtonCzynnikiZagrozenia->isVisible(), p.czynniki);
            EXPECT_EQ(d->ButtonWybierz->text(), p.wybierz);
            // The search box keeps room for its text whatever options stand beside it.
            EXPECT_GE(d->AdvEditSzukaj->width(), 140);
            EXPECT_EQ(d->PageControl1->tabText(d->PageControl1->indexOf(d->TabSheetSlownik)),
                      QStringLiteral("Tytuł"));
            d->Button1->click();
        });
        d->ShowModal();
    }
    // The last case left group mode on; it is switched off before the column widths are tried.
    d->TrybGrup = false;
    // Widths the user left are used at the next showing of the kind.
    d->UstawSlownik(QStringLiteral("Wizyty"), 1, true, QString(), 0, false);
    wspolne::PoOtwarciuModalnego([&](QWidget*) {
        d->ListViewWizyty->header()->resizeSection(1, 77);
        d->Button1->click();
    });
    d->ShowModal();
    // Widths are stored per kind and column; kind 1 is at index 0, so [0][1] is its second column.
    // The second showing must take 77 from there.
    EXPECT_EQ(d->SzerokosciKolumn[0][1], 77);
    wspolne::PoOtwarciuModalnego([&](QWidget*) {
        EXPECT_EQ(d->ListViewWizyty->header()->sectionSize(1), 77);
        d->Button1->click();
    });
    d->ShowModal();
}

TEST_F(OknoSlownikaTest, UtrzymanieSlownikaBezWybierz)
{
    Wypelnij(SlownikWizyt, {Wpis("Porada")});
    // Going through the service interface uses its four-argument UstawSlownik, which opens the
    // dictionary for upkeep instead of for choosing.
    uslugi::TFormSlownikWybor& u = *d;
    u.UstawSlownik(QStringLiteral("Słownik nazw wizyt oraz procedur"), 1, QString(), false);
    EXPECT_FALSE(d->WybierzWidoczny);
    wspolne::PoOtwarciuModalnego([&](QWidget*) {
        EXPECT_FALSE(d->ButtonWybierz->isVisible());
        // A double click while maintaining does not close: it edits the entry.
        QString edytor;
        // The nested action must be registered before Wybierz is called, because Wybierz opens the
        // entry editor as a second modal window and returns only after that one closes.
        wspolne::PoOtwarciuModalnego([&](QWidget* okno) { edytor = okno->windowTitle(); });
        d->Wybierz();
        EXPECT_EQ(edytor, QStringLiteral("Edycja pozycji"));
        EXPECT_TRUE(d->isVisible());
        d->Button1->click();
    });
    EXPECT_EQ(d->ShowModal(), TFormSlownikWybor::mrCancel);
}

TEST_F(OknoSlownikaTest, WypelnijListeDajeNazwyKlucza)
{
    formularze[QStringLiteral("PAC_MSC")] = {Wpis("Gdańsk"), Wpis("Łódź")};
    // A key other than the requested one is set beforehand, to show that WypelnijListe leaves the
    // dialog's own key as it was. The old item "stare" shows that the given list is replaced, not
    // extended.
    d->Klucz = QStringLiteral("INNY");
    QStringList lista{QStringLiteral("stare")};
    d->WypelnijListe(lista, QStringLiteral("PAC_MSC"));
    EXPECT_EQ(lista, QStringList({"Gdańsk", "Łódź"}));
    EXPECT_EQ(d->Klucz, QStringLiteral("INNY"));
}

// The ICD-10 list (the published one is some 680,000 entries) is read beside the window's thread when the
// dictionary needs it. The file is a named pipe the test feeds: the second half of the list comes only once the
// window's thread has turned while the reading waits for it (or once "Przerwij" was pressed at the wait window),
// so the reading cannot end before what is checked happened. Read whole, every entry is in the cache in the file's
// order; stopped, nothing of the file is, and the load says it must be done again.
TEST_F(OknoSlownikaTest, ListaICD10CzytanaObokWatkuOkna)
{
    // Opening a pipe for writing blocks until someone opens it for reading. A load that never
    // opened the file would leave the writer and the join waiting forever, hence the time limit.
    const wspolne::LimitCzasu limit(std::chrono::minutes(2));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString poprzedni = mir::Foldery().FolderDanych;
    mir::Foldery().FolderDanych = folder.path();
    // Restores the data folder even when an ASSERT leaves the test early. Being declared after
    // folder, it is destroyed first, so the setting no longer points at the temporary directory
    // when that is removed.
    struct Przywroc {
        QString folder;
        ~Przywroc() { mir::Foldery().FolderDanych = folder; }
    } przywroc{poprzedni};
    // The path is asked for only after the data folder was switched, so the pipe is created inside
    // the temporary directory.
    const QByteArray sciezka = QFile::encodeName(PlikICD10());
    ASSERT_EQ(::mkfifo(sciezka.constData(), 0600), 0);

    constexpr int kPozycji = 200000;
    QByteArray lista;
    for (int i = 0; i < kPozycji; ++i)
        lista += QStringLiteral("%1%2.%3 Rozpoznanie numer %4\n")
                     .arg(QChar(u'A' + i % 26))
                     .arg(i / 26 % 100, 2, 10, QLatin1Char('0'))
                     .arg(i / 2600)
                     .arg(i)
                     .toUtf8();
    // The cut falls just after the first line end at or past the middle, so both halves consist of
    // whole lines.
    const qsizetype polowa = lista.indexOf('\n', lista.size() / 2) + 1;

    struct Przypadek {
        const char* opis;
        bool przerwij;
    };
    const Przypadek przypadki[] = {{"read whole", false}, {"stopped", true}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // These values are shared between the window's thread and the writer, so they are atomic.
        std::atomic<int> tury{0};
        std::atomic<bool> nacisniety{false};
        QTimer zegar;
        // The timer fires only when the window's thread processes events, so tury measures whether
        // that thread keeps turning during the load. In the stopped case each tick tries to press
        // "Przerwij" until one attempt succeeds, as the wait window may not be up at the first.
        QObject::connect(&zegar, &QTimer::timeout, [&] {
            ++tury;
            if (!p.przerwij || nacisniety)
                return;
            nacisniety = wspolne::NacisnijPrzerwij();
        });
        zegar.start(20);
        // Stays -1 if the writer could not open the pipe, which then fails the check for at least
        // 5 turns.
        std::atomic<int> turyPrzedDruga{-1};
        // The writer needs a thread of its own: opening the pipe waits for the reader, and writing
        // waits whenever the pipe is full, while this thread is busy in WczytajICD10.
        std::thread pisarz([&] {
            // A reader stopped early closes the pipe: the write then fails instead of ending the program.
            sigset_t s;
            sigemptyset(&s);
            sigaddset(&s, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &s, nullptr);
            const int fd = ::open(sciezka.constData(), O_WRONLY);
            if (fd < 0)
                return;
            const auto pisz = [fd](const char* d, qsizetype n) {
                // A single write may take only part of the data, so the rest is sent in further
                // rounds. An error, such as the reader having closed the pipe, ends the writing
                // quietly.
                while (n > 0) {
                    const ssize_t w = ::write(fd, d, size_t(n));
                    if (w <= 0)
                        return;
                    d += w;
                    n -= w;
                }
            };
            pisz(lista.constData(), polowa);
            // Bounded: a reading on the window's thread turns it no more, and must still end.
            const int od = tury;
            // At most 1000 waits of 20 ms, about 20 seconds. Normally it ends much sooner, after
            // five timer ticks or once the button was pressed.
            for (int i = 0; i < 1000; ++i) {
                if (p.przerwij ? nacisniety.load() : tury - od >= 5)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            turyPrzedDruga = tury - od;
            pisz(lista.constData() + polowa, lista.size() - polowa);
            ::close(fd);
        });
        // Emptied before each case, so the second does not start with the first one's 200000
        // entries and its count of 0 speaks for the stopped load alone. The flag is then set to
        // make the file be read.
        Wypelnij(SlownikRozpoznan, {});
        SlownikRozpoznan.PrzeladujSlownik = true;
        const bool caly = d->WczytajICD10(true);
        // The writer uses this round's local variables by reference, so it must end before they go
        // out of scope and before turyPrzedDruga is checked.
        pisarz.join();
        zegar.stop();
        if (p.przerwij) {
            EXPECT_TRUE(nacisniety) << "no wait window with \"Przerwij\" while the list was read";
            EXPECT_FALSE(caly);
            EXPECT_EQ(SlownikRozpoznan.Ilosc(), 0);
            continue;
        }
        EXPECT_GE(turyPrzedDruga.load(), 5) << "the window's thread did not turn while the list was read";
        EXPECT_TRUE(caly);
        ASSERT_EQ(SlownikRozpoznan.Ilosc(), kPozycji);
        // The first, last and middle entries are compared with the generated lines, which together
        // with the count shows that order was kept across the join of the two halves.
        EXPECT_EQ(SlownikRozpoznan.Element(0).kod, QStringLiteral("A00.0"));
        EXPECT_EQ(SlownikRozpoznan.Element(kPozycji - 1).kod, QStringLiteral("H92.76"));
        EXPECT_EQ(SlownikRozpoznan.Element(kPozycji - 1).nazwa, QStringLiteral("Rozpoznanie numer 199999"));
        EXPECT_EQ(SlownikRozpoznan.Element(kPozycji / 2).nazwa, QStringLiteral("Rozpoznanie numer 100000"));
    }
}

TEST(UslugiWizytImpl, DajeJednoOknoSlownikaZRejestru)
{
    UslugiWizytImpl u;
    // The first call comes before the registry is asked, since JesliIstnieje only looks up an
    // existing window. The service hands out the interface type, so dynamic_cast is needed to
    // compare it with the registered dialog.
    uslugi::TFormSlownikWybor& a = u.FormSlownikWybor();
    EXPECT_EQ(&a, &u.FormSlownikWybor());
    EXPECT_EQ(dynamic_cast<TFormSlownikWybor*>(&a), Okna::JesliIstnieje<TFormSlownikWybor>());
    EXPECT_EQ(Okna::JesliIstnieje<TFormSlownikWybor>()->windowTitle(), QStringLiteral("Wybór ze słownika"));
}

}  // namespace
