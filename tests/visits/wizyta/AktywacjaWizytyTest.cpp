// The visit window around its edits, over a database made from the program's template: the first
// activation, the closing questions, the change handler, the dictionaries that fill the fields and the copy
// from the previous visit.
#include "visits/OknoWizytyBaza.h"
#include "common/SqlcipherCli.h"
#include "data/slowniki/ICD9List.h"
#include "data/db/MirovelBazaModule.h"
#include "data/raport/RaportForm.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/uslugi/Uslugi.h"
#include "shell/Globalne.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "visits/WypelnianieWizyty.h"
#include "visits/ui/TFormDaneWizyty.h"
#include "visits/ui/TFormSpellForm.h"
#include "shell/ui/Okna.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <utility>

namespace {

// Fixture for one window over its own database. SetUp makes the database and adds station 1 before
// the window is created; the tests then call Edytuj or Nowa, which place the cursors, set the
// window's public fields and run Przygotuj. Answers reach the window by two routes: `odpowiedzi`
// feeds the questions asked through okno->Pytanie, whose texts are kept in `pytania`, while
// komunikaty.odpowiedz is a single yes or no for the questions listed in komunikaty.pytania. Calls
// to other windows are read from uslugi.wywolania, which the tests clear before the step they
// check.
class AktywacjaWizyty : public wspolne::OknoWizytyBaza {
protected:
    AktywacjaWizyty() : OknoWizytyBaza(QByteArrayLiteral("klucz aktywacji")) {}
    void SetUp() override
    {
        // A fatal failure here leaves SetUp at once and GoogleTest then skips the test body, so no
        // test runs over a half-made database or without a window.
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        Ust.UstawKursorZaWklejanyTekst = true;
        MirStanowisko st = NoweStanowisko(1, QStringLiteral("Gabinet 1"));
        st.ZMRaportuj = true;
        DodajStanowisko(st);
        UtworzOkno();
        // Stands in for the modal question box. Each question is recorded as "title|text" and
        // takes the next answer from the front of the queue, so the answers must be listed in the
        // order of asking. With an empty queue the answer is No, so an unforeseen question does
        // not block the run and shows only where `pytania` is compared.
        okno->Pytanie = [this](const QString& tytul, const QString& pytanie) {
            pytania << tytul + QLatin1Char('|') + pytanie;
            return odpowiedzi.isEmpty() ? int(QMessageBox::No) : int(odpowiedzi.takeFirst());
        };
    }

    int LiczbaWizyt() { return W(QStringLiteral("select count(*) from wizyty")).toInt(); }

    /// A visit of patient 1 at station 1 with its texts filled.
    int Wizyta(const QString& opis = QStringLiteral("Ból gardła\r\nod wczoraj"))
    {
        // Only the description is bound; the other texts are fixed. The name and the event type
        // are filled because a save refuses a visit without them, so a visit made here can be
        // saved again by the window. The returned number is the id that the tests pass to Edytuj
        // and Nowa.
        return wspolne::WstawWiersz(
            dm.ADOBazaMirovel,
            QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, OPIS, ZALECENIA, NazwaWizyty, idstanowisko,"
                           " rozpoznania_user, recepta, recepta2, recepta3, recepta4, ZMTypZdarzenia, ZMStatus)"
                           " values (1, '2026-03-10 00:00:00', ?, 'Dużo pić', 'Porada', 1, 'angina', 'Rp. 1',"
                           " 'Rp. 2', 'Rp. 3', 'Rp. 4', '4 Porada', 0)"),
            {opis});
    }

    void Edytuj(int id, bool tylkoDoOdczytu = false)
    {
        // A fatal failure in placing the cursors leaves Edytuj before the window is touched. The
        // fields below are set on every call because one window serves several cases of a test,
        // and a flag left by an earlier Nowa or a read-only opening would carry over.
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        okno->IdStanowiska = 1;
        okno->TylkoDoOdczytu = tylkoDoOdczytu;
        okno->StanowiskoRejestracji = false;
        okno->JestPoprzedniaWizyta = false;
        okno->Przygotuj(0, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
    }

    /// A new visit of kind `rodzaj`; with `poprzednia` the visit of that id is offered for copying.
    void Nowa(int rodzaj, int poprzednia = -1)
    {
        // No visit row is selected for a new visit, so -1 serves here as "no visit", just as it
        // does for the reservation and for `poprzednia`.
        UstawKursory(-1);
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = false;
        okno->StanowiskoRejestracji = false;
        okno->JestPoprzedniaWizyta = poprzednia != -1;
        if (poprzednia != -1) {
            // Reads one column of the previous visit. A column name cannot be a bound parameter,
            // so it is put into the text of the query, while the id is bound.
            auto t = [&](const char* pole) {
                return W(QStringLiteral("select %1 from wizyty where IDWIZYTY = ?").arg(QLatin1String(pole)), {poprzednia})
                    .toString();
            };
            // Filled by position: the order must follow the members of the structure, and a
            // swapped pair of texts would still compile. Without a previous visit the old content
            // stays, but JestPoprzedniaWizyta is then false.
            okno->PoprzedniaWizyta = {t("opis"),     t("rozpoznanie"), t("rozpoznania_user"), t("zalecenia"),
                                      t("recepta"),  t("recepta2"),    t("recepta3"),         t("recepta4"),
                                      poprzednia};
        }
        okno->Przygotuj(rodzaj, true, QStringLiteral("Porada"), QStringLiteral("opis z szablonu"), 0, 0, QString(),
                        QString(), 0, QString(), QString());
    }

    /// Two diagnoses (one main, one reported) and a procedure of visit `id`.
    void WierszePoprzedniej(int id)
    {
        // The three rows differ in typ_proc: 1001 for the main diagnosis, 1000 for the other and 0
        // for the procedure. The first one also carries a reporting status and a reference, so
        // that a copy which took them over would be noticed.
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury, nazwa_proc,"
                         " dotyczy, ZMStatus, ZMRefID) values"
                         " (1, ?, 1001, 'J03.9', 'Ostre zapalenie migdałków', 'P', 1, 'ref-1'),"
                         " (1, ?, 1000, 'R50.9', 'Gorączka', '', 0, ''),"
                         " (1, ?, 0, '89.00', 'Porada lekarska', '', 0, '')"),
          {id, id, id});
    }
    // The rows expected after copying, in the column order of RozpoznaniaWizyty. The main
    // diagnosis had status 1 and reference 'ref-1' in the previous visit; here they are 0 and
    // empty, because the copy has not been reported itself. The last number is the patient.
    static inline const QString kSkopiowaneRozpoznania =
        QStringLiteral("1001|J03.9|Ostre zapalenie migdałków|P|0||1\n1000|R50.9|Gorączka||0||1");
    /// The visit's rows as the sqlcipher tool reads them.
    QString RozpoznaniaWizyty(int id)
    {
        // In SQL, joining NULL with || makes the whole text NULL, hence the coalesce around the
        // reference, which may be unset. Ordering by id_procedury makes the result comparable with
        // a fixed text.
        return Narzedziem(QStringLiteral("select typ_proc || '|' || kod_procedury || '|' || nazwa_proc || '|' || dotyczy"
                                         " || '|' || ZMStatus || '|' || coalesce(ZMRefID, '') || '|' || IDPAC_PROC"
                                         " from procedury where ID_PROC_WIZYTA = %1 order by id_procedury")
                              .arg(id));
    }

    QAction* Pozycja(int tag)
    {
        // Finds a menu item by its dynamic property "Tag". The tests use 1 for the description, 2
        // for the diagnoses, 5 for everything and 6 for the clinical diagnosis. An action without
        // the property reads as 0, and a tag that is not in the menu gives nullptr, which the
        // callers pass on unchecked.
        for (QAction* a : okno->PopupMenu1->actions())
            if (a->property("Tag").toInt() == tag)
                return a;
        return nullptr;
    }

    QStringList pytania;
    QList<QMessageBox::StandardButton> odpowiedzi;
};

// Builds the stored text of a form from name and value pairs, kept in the order given. Names are
// plain ASCII, but values may hold Polish letters and are therefore read as UTF-8.
QString Formularz(std::initializer_list<std::pair<const char*, const char*>> pozycje)
{
    mir::RaportForm f;
    for (auto [n, w] : pozycje)
        mir::DodajPoleRaportu(f, QString::fromLatin1(n), QString::fromUtf8(w));
    return mir::ZamienRaportNaTekst(f);
}

// Checks that the work of the first activation runs once after each Przygotuj. PierwszaAktywacja
// is the switch: preparation sets it, and the first activation does its work and clears it.
TEST_F(AktywacjaWizyty, PierwszaAktywacjaRazNaPrzygotowanie)
{
    const int poprzednia = Wizyta();
    Nowa(1, poprzednia);
    EXPECT_TRUE(okno->PierwszaAktywacja);
    // The status of a procedure row opened during the previous showing.
    okno->Procedura.Status = 3;
    okno->show();
    // Focus and activation come from the window system, so the checks below make sense only once
    // the window is really active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno.get()));
    EXPECT_FALSE(okno->PierwszaAktywacja);
    EXPECT_EQ(okno->Procedura.Status, 0);
    EXPECT_TRUE(okno->CzasOtwarcia.isValid());
    EXPECT_TRUE(okno->AdvToolButtonPrzepiszDane->isVisible());
    EXPECT_EQ(okno->focusWidget(), okno->MemoOpisWizyty);
    // The caret stands behind the last character, so typing continues the text already there.
    EXPECT_EQ(okno->MemoOpisWizyty->textCursor().position(), okno->MemoOpisWizyty->toPlainText().size());
    EXPECT_FALSE(okno->PanelEwus->isVisible());

    // Activated again after a dialog: the once-per-showing work does not run again.
    okno->JestPoprzedniaWizyta = false;
    // Both switches are turned to the opposite of what the panel and the button show now. If the
    // activation did its full work again, the button would vanish and the panel would appear;
    // unchanged visibility proves that it was skipped. The status 2 serves the same purpose.
    Ust.gEwusAktive = true;
    okno->Procedura.Status = 2;
    okno->FormActivate();
    EXPECT_TRUE(okno->AdvToolButtonPrzepiszDane->isVisible());
    EXPECT_FALSE(okno->PanelEwus->isVisible());
    EXPECT_EQ(okno->Procedura.Status, 2);

    // The next preparation shows it again by the new visit.
    Edytuj(poprzednia);
    // Called directly because the window is still shown and active, so no new activation event
    // would come. It must stay shown: isVisible() of a child is false whenever its window is
    // hidden.
    okno->FormActivate();
    EXPECT_EQ(okno->Procedura.Status, 0);
    EXPECT_FALSE(okno->AdvToolButtonPrzepiszDane->isVisible());
    EXPECT_TRUE(okno->PanelEwus->isVisible());
    okno->hide();
}

TEST_F(AktywacjaWizyty, ZmianaPolaWlaczaZapis)
{
    const int id = Wizyta();
    // Memos go through the spell checker; one-line edits, dates and boxes do not.
    const struct {
        const char* opis;
        std::function<void(TFormDaneWizyty&)> zmien;
        bool pisownia;
    } przypadki[] = {
        {"nazwa", [](TFormDaneWizyty& o) { QTest::keyClicks(o.AdvEditNazwa, QStringLiteral("x")); }, false},
        {"wynik badania", [](TFormDaneWizyty& o) { QTest::keyClicks(o.AdvEditBadanieWynik, QStringLiteral("7")); }, false},
        {"zalecenia", [](TFormDaneWizyty& o) { QTest::keyClicks(o.MemoZalecenia, QStringLiteral("y")); }, true},
        {"opis", [](TFormDaneWizyty& o) { QTest::keyClicks(o.MemoOpisWizyty, QStringLiteral("z")); }, true},
        {"data", [](TFormDaneWizyty& o) { o.DateTimePicker1->setDate(QDate(2026, 3, 11)); }, false},
        {"zabieg", [](TFormDaneWizyty& o) { o.CheckBoxZabieg->click(); }, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Loading the visit again undoes the edit of the previous case, and the disabled button
        // proves that filling the fields does not itself count as a change.
        Edytuj(id);
        ASSERT_FALSE(okno->ButtonZapisz->isEnabled());
        // Cleared after the preparation, so that only spell checks caused by the edit below are
        // counted.
        uslugi.wywolania.clear();
        p.zmien(*okno);
        EXPECT_TRUE(okno->Zmieniono);
        EXPECT_TRUE(okno->ButtonZapisz->isEnabled());
        // Compares two truths: whether any check was logged and whether one was expected. A field
        // that is checked needlessly fails just like a memo that is left out.
        EXPECT_EQ(!uslugi.Wywolania(QStringLiteral("TFormSpellForm::Sprawdz")).isEmpty(), p.pisownia);
    }
}

// Covers when the dictionary opens for a sender and with which arguments, then the two situations
// in which it does not open whatever the rules say.
TEST_F(AktywacjaWizyty, SlownikOpisowZalecenILekowOtwieraSieWedlugReguly)
{
    const int id = Wizyta();
    uslugi.wizyty.formSlownikWybor.wynikShowModal = 2;
    const struct {
        // The expected value follows one rule: the dictionary opens if AutoSlownik is on, or the
        // target is empty, or the target's own button was pressed. Only the second row meets none
        // of these: AutoSlownik off, a filled memo and the memo itself as sender, hence false.
        bool autoSlownik, pelny, wlasnyPrzycisk, otwiera;
    } reguly[] = {
        {false, false, false, true}, {false, true, false, false}, {false, true, true, true},
        {true, true, false, true},   {true, false, true, true},   {false, false, true, true},
    };
    const struct {
        int tag;
        const char* tytul;
        // Pointers to members name a field of the window without needing a window, so the table
        // can be written once and applied to `okno` in the loop.
        QPlainTextEdit* TFormDaneWizyty::*cel;
        QToolButton* TFormDaneWizyty::*przycisk;
    } rodzaje[] = {
        {2, "Słownik opisów", &TFormDaneWizyty::MemoOpisWizyty, &TFormDaneWizyty::SpeedButtonWstawSkladoweOpisu},
        {3, "Słownik zaleceń", &TFormDaneWizyty::MemoZalecenia, &TFormDaneWizyty::SpeedButton2},
        {4, "Słownik leków", &TFormDaneWizyty::MemoRecepta1, &TFormDaneWizyty::SpeedButton3},
    };
    for (const auto& r : rodzaje)
        for (const auto& p : reguly) {
            SCOPED_TRACE(testing::Message() << r.tytul << ", AutoSlownik " << p.autoSlownik << ", wypełniony "
                                            << p.pelny << ", własny przycisk " << p.wlasnyPrzycisk);
            Edytuj(id);
            Ust.AutoSlownik = p.autoSlownik;
            QPlainTextEdit* cel = (*okno).*r.cel;
            // Set after Edytuj, which loads the stored texts: the visit has a description,
            // recommendations and prescriptions, so without this line the "empty" cases would meet
            // a filled memo.
            cel->setPlainText(p.pelny ? QStringLiteral("coś") : QString());
            uslugi.wywolania.clear();
            // The sender decides the outcome. The cast is needed because a button and a memo are
            // unrelated pointer types, and the conditional expression must have one common type.
            okno->SlownikWybor(p.wlasnyPrzycisk ? static_cast<QObject*>((*okno).*r.przycisk) : cel);
            // For the first kind this reads "UstawSlownik(Słownik opisów,2,true,,0,false)"
            // followed by ShowModal(). An exact list also proves that nothing else was called on
            // that window and that the order is right.
            const QStringList oczekiwane =
                p.otwiera ? QStringList{QStringLiteral("TFormSlownikWybor::UstawSlownik(%1,%2,true,,0,false)")
                                            .arg(QString::fromUtf8(r.tytul))
                                            .arg(r.tag),
                                        QStringLiteral("TFormSlownikWybor::ShowModal()")}
                          : QStringList();
            EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::")), oczekiwane);
        }

    // A visit only to be read and a prescription page that is not active open nothing.
    Ust.AutoSlownik = true;
    Edytuj(id, true);
    uslugi.wywolania.clear();
    okno->SlownikWybor(okno->Button2);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Wizyty nie można edytować. Jest tylko do odczytu!")});
    Edytuj(id);
    for (int i = 0; i < okno->PageControlListaRecept->count(); ++i)
        okno->PageControlListaRecept->setTabVisible(i, false);
    okno->SlownikWybor(okno->SpeedButton3);
    // The log was cleared before the read-only attempt and not since, so this one check covers
    // both attempts.
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::")).isEmpty());
}

TEST_F(AktywacjaWizyty, WybraneWpisyTrafiajaDoPol)
{
    const int id = Wizyta();
    uslugi::WynikSlownika& wynik = uslugi.wizyty.formSlownikWybor.wynik;
    Ust.AutoSlownik = true;

    // Descriptions: at the caret, in the middle of a line, on lines of their own.
    Edytuj(id);
    okno->MemoOpisWizyty->setPlainText(QStringLiteral("Ból gardła"));
    QTextCursor c = okno->MemoOpisWizyty->textCursor();
    // Position 4 lies behind the blank of "Ból gardła", just before the "g".
    c.setPosition(4);
    okno->MemoOpisWizyty->setTextCursor(c);
    wynik.Wybrane = QStringList{QStringLiteral("migdałki powiększone"), QStringLiteral("nalot")};
    okno->SlownikWybor(okno->SpeedButtonWstawSkladoweOpisu);
    EXPECT_EQ(okno->MemoOpisWizyty->toPlainText(), QStringLiteral("Ból \nmigdałki powiększone\nnalot\ngardła"));
    // Counted from the start: "Ból " is 4 characters, the line break makes 5, "migdałki
    // powiększone" 25, the break 26, "nalot" 31 and the last break 32. The caret thus stands
    // behind the inserted lines, right before "gardła".
    EXPECT_EQ(okno->MemoOpisWizyty->textCursor().position(), 32);

    // Drugs into the prescription of the active page; a person without rights pays in full on request.
    Ust.gEwusAktive = true;
    okno->AdvEditeWusStatus->setText(QStringLiteral("osoba bez uprawnień"));
    // Index 2 is the third prescription page, so the text must land in MemoRecepta3 and leave
    // MemoRecepta1 as it was.
    okno->PageControlListaRecept->setCurrentIndex(2);
    wynik.Wybrane = QStringList{QStringLiteral("Ibuprofen"), QStringLiteral("Paracetamol")};
    // The lists run in parallel: entry n of each belongs to drug n, so they need equal lengths,
    // with an empty text where a drug has no such value. Empty packages and dosages produce no
    // line.
    wynik.WybraneOdplatnosci = QStringList{QString(), QStringLiteral("30%")};
    wynik.WybraneOpakowania = QStringList{QString(), QStringLiteral("20 tabl.")};
    wynik.WybraneDawkowania = QStringList{QStringLiteral("1 x dz."), QString()};
    komunikaty.odpowiedz = true;
    okno->SlownikWybor(okno->MemoRecepta3);
    // Each drug starts after a blank line, followed by payment, package and dosage. After the yes,
    // the payment is 100% both for the drug that had none and for the one that had 30%. The
    // question is asked once for the whole choice, not once per drug.
    EXPECT_EQ(okno->MemoRecepta3->toPlainText(),
              QStringLiteral("Rp. 3\n\nIbuprofen\nOdpłatność: 100%\nS. 1 x dz.\n\nParacetamol\nOdpłatność: 100%\n20 tabl."));
    EXPECT_EQ(komunikaty.pytania, QStringList{QStringLiteral("Uwaga|Osoba bez uprawnień. Czy zmienić odpłatność na 100%?")});
    EXPECT_EQ(okno->MemoRecepta1->toPlainText(), QStringLiteral("Rp. 1"));

    // ICD-10 names into the clinical diagnoses, a code missing from the list as it is.
    SlownikRozpoznan.PrzeladujSlownik = true;
    Ust.gICD10Kopiuj = true;
    uslugi.wizyty.formSlownikWybor.przyWczytajICD10 = [] {
        SL_Item it;
        it.kod = QStringLiteral("J03.9");
        it.nazwa = QStringLiteral("Ostre zapalenie migdałków, nieokreślone");
        SlownikRozpoznan.Dodaj(it);
    };
    wynik.Wybrane = QStringList{QStringLiteral("J03.9"), QStringLiteral("X99.9")};
    uslugi.wywolania.clear();
    okno->SlownikWybor(okno->_SpeedButtonRozpoznania);
    // The chosen entries go below the stored "angina", one per line, without replacing it.
    EXPECT_EQ(okno->MemoRozpoznanieWlasne->toPlainText(),
              QStringLiteral("angina\nOstre zapalenie migdałków, nieokreślone\nX99.9"));
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::")).first(),
              QStringLiteral("TFormSlownikWybor::UstawWybrane()"));
    // Without AutoSlownik the diagnoses' button opens nothing.
    Ust.AutoSlownik = false;
    uslugi.wywolania.clear();
    okno->SlownikWybor(okno->_SpeedButtonRozpoznania);
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::")).isEmpty());
}

// Choosing a visit name that carries a procedure code fills the name and the cost, then asks
// whether to add the procedure. The row needs the id of its visit, so a new visit must be saved
// first, and each case counts the new visits and the rows left by that chain.
TEST_F(AktywacjaWizyty, NazwaZKodemProceduryZapisujeNowaWizyte)
{
    const int zapisana = Wizyta();
    ListaICD9.Dodaj({QStringLiteral("88.76"), QStringLiteral("USG jamy brzusznej"), QStringLiteral("T")});
    uslugi::WynikSlownika& wynik = uslugi.wizyty.formSlownikWybor.wynik;
    wynik.WybranaCena = 150;
    const QString usg = QStringLiteral("USG jamy brzusznej");
    // A name of 201 characters makes the visit fail its check, which gives a way to see that a
    // refused save also stops the procedure row.
    const QString zaDluga(201, QLatin1Char('x'));
    const struct {
        const char* opis;
        bool nowa;
        QString nazwa, kod;
        bool tak;
        int nowychWizyt;
        bool wiersz;  // the procedure row of the list's name, kind 0, no price, not printed, new to reporting
        QStringList pokazane;
    } przypadki[] = {
        {"Nie: nic nie zapisano", true, usg, QStringLiteral("88.76"), false, 0, false, {}},
        {"Tak: wizyta zapisana, potem wiersz", true, usg, QStringLiteral("88.76"), true, 1, true, {}},
        {"Tak na zapisanej wizycie: tylko wiersz", false, usg, QStringLiteral("88.76"), true, 0, true, {}},
        {"Tak, kod spoza ICD-9: wizyta zapisana, bez wiersza", true, usg, QStringLiteral("99.99"), true, 1, false,
         {QStringLiteral("Brak w bazie ICD-9 kodu: 99.99")}},
        {"Tak, wizyta nie przechodzi sprawdzenia: nic", true, zaDluga, QStringLiteral("88.76"), true, 0, false, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The query at the end reads the whole table without a condition, so rows of earlier cases
        // must be gone.
        E(QStringLiteral("delete from procedury"));
        if (p.nowa)
            Nowa(1);
        else
            Edytuj(zapisana);
        wynik.WybranaNazwa = p.nazwa;
        wynik.WybranyKodProcedury = p.kod;
        komunikaty.pytania.clear();
        komunikaty.pokazane.clear();
        komunikaty.odpowiedz = p.tak;
        // Counted after the preparation and before the choice, because visits saved by earlier
        // cases stay in the table.
        const int wizyt = LiczbaWizyt();
        okno->SlownikWybor(okno->Button2);
        EXPECT_EQ(okno->AdvEditNazwa->text(), p.nazwa);
        EXPECT_EQ(okno->AdvEditKoszt->text(), QStringLiteral("150"));
        EXPECT_EQ(komunikaty.pytania,
                  QStringList{QStringLiteral("Uwaga|Czy dodać procedurę [%1] do listy procedur?").arg(p.kod)});
        // Saving is not undone when the code turns out to be missing: for 99.99 one visit is added
        // although no row follows.
        EXPECT_EQ(LiczbaWizyt() - wizyt, p.nowychWizyt);
        if (p.nowa) {
            EXPECT_EQ(okno->NowaWizyta, p.nowychWizyt == 0);
        }
        if (p.nowychWizyt) {
            // The saved row already holds the chosen name and price, so the fields were filled
            // before the save.
            EXPECT_EQ(W(QStringLiteral("select NazwaWizyty || '|' || KOSZT from wizyty where IDWIZYTY = ?"),
                        {okno->IdWizyty})
                          .toString(),
                      QStringLiteral("USG jamy brzusznej|150"));
        }
        // An empty list in the table means "not compared", not "no message": the case with the
        // long name leaves its message open.
        if (!p.pokazane.isEmpty()) {
            EXPECT_EQ(komunikaty.pokazane, p.pokazane);
        }
        // The name in the row comes from the ICD-9 list. The chosen price 150 goes to the cost of
        // the visit only, so both price columns of the row are 0.
        EXPECT_EQ(Narzedziem(QStringLiteral(
                      "select ID_PROC_WIZYTA || '|' || IDPAC_PROC || '|' || nazwa_proc || '|' || kod_procedury || '|'"
                      " || typ_proc || '|' || cena_proc || '|' || cena_proc_gr || '|' || wydruk || '|' || ZMStatus"
                      " from procedury")),
                  p.wiersz ? QStringLiteral("%1|1|USG jamy brzusznej|88.76|0|0|0|0|0").arg(okno->IdWizyty) : QString());
        EXPECT_EQ(okno->ListViewZabiegi->topLevelItemCount(), p.wiersz ? 1 : 0);
    }
}

// Runs FormClose over each combination of station, number of diagnoses and answers. The question
// about the missing diagnosis comes first, and only a No to it leads on to the question about
// unsaved changes.
TEST_F(AktywacjaWizyty, Zamykanie)
{
    const int id = Wizyta();
    using B = QMessageBox::StandardButton;
    const QString pytaniePorada = QStringLiteral(
        "Uwaga|Uwaga! Dla Zdarzenia Medycznego typu [Porada] musi być podane co najmniej jedno rozpoznanie!\r\n\r\n"
        "Czy chcesz dodać rozpoznanie?");
    const QString pytanieZmiany = QStringLiteral("Uwaga|Wprowadzono zmiany. Czy zapisać?");
    const struct {
        const char* opis;
        // The table's own conventions: the answers are used up in order, and an empty
        // `zapisanyOpis` means that the stored description is not compared.
        bool rejestracja;
        int rozpoznan;
        QString nazwa;  // empty: the description is changed instead
        QList<B> odpowiedzi;
        bool zamknieto;
        QStringList pytania;
        QString zapisanyOpis;
    } przypadki[] = {
        {"rejestracja ze zmianami: bez pytań", true, 0, {}, {}, true, {}, QStringLiteral("Ból gardła\r\nod wczoraj")},
        {"porada bez rozpoznań, Tak", false, 0, {}, {B::Yes}, false, {pytaniePorada}, QString()},
        {"porada bez rozpoznań, Anuluj", false, 0, {}, {B::Cancel}, false, {pytaniePorada}, QString()},
        {"porada bez rozpoznań, Nie, zmiany zapisane", false, 0, {}, {B::No, B::Yes}, true,
         {pytaniePorada, pytanieZmiany}, QStringLiteral("nowy opis")},
        {"zmiany, Tak", false, 1, {}, {B::Yes}, true, {pytanieZmiany}, QStringLiteral("nowy opis")},
        {"zmiany, Tak, zapis nieudany", false, 1, QString(201, QLatin1Char('x')), {B::Yes}, false, {pytanieZmiany},
         QStringLiteral("Ból gardła\r\nod wczoraj")},
        {"zmiany, Nie", false, 1, {}, {B::No}, true, {pytanieZmiany}, QStringLiteral("Ból gardła\r\nod wczoraj")},
        {"zmiany, Anuluj", false, 1, {}, {B::Cancel}, false, {pytanieZmiany}, QStringLiteral("Ból gardła\r\nod wczoraj")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Some cases save "nowy opis" into this same visit, so the original text is put back
        // before each one.
        E(QStringLiteral("update wizyty set OPIS = 'Ból gardła\r\nod wczoraj' where IDWIZYTY = ?"), {id});
        Edytuj(id);
        okno->StanowiskoRejestracji = p.rejestracja;
        // Set after Edytuj and by hand: the visit has no diagnosis rows, and the number alone
        // decides whether the first question is asked.
        okno->LiczbaRozpoznanWizyty = p.rozpoznan;
        okno->AdvEditeWusStatus->setText(QStringLiteral("uprawnienie do świadczeń"));
        if (p.nazwa.isEmpty())
            okno->MemoOpisWizyty->setPlainText(QStringLiteral("nowy opis"));
        else
            okno->AdvEditNazwa->setText(p.nazwa);
        // Starts on the prescriptions page, so that a jump to the diagnoses page after Yes or
        // Cancel can be told from no movement at all.
        okno->AdvOfficePagerDolny->setCurrentWidget(okno->AdvOfficePageRecepty);
        pytania.clear();
        odpowiedzi = p.odpowiedzi;
        uslugi.wywolania.clear();
        int wynik = QDialog::Rejected;
        EXPECT_EQ(okno->FormClose(wynik), p.zamknieto);
        EXPECT_EQ(pytania, p.pytania);
        if (!p.zapisanyOpis.isEmpty()) {
            EXPECT_EQ(W(QStringLiteral("select OPIS from wizyty where IDWIZYTY = ?"), {id}).toString(), p.zapisanyOpis);
        }
        if (p.pytania.value(0) == pytaniePorada && !p.zamknieto) {
            EXPECT_EQ(okno->AdvOfficePagerDolny->currentWidget(), okno->AdvOfficePageRozpoznania);
        }
        // The mark of changes is cleared only by a successful save. It stays when the window
        // remains open, when the last answer is No and at the registration station, which asks
        // nothing. For an empty list of answers value(-1) gives a default button, which equals
        // neither No nor Yes.
        EXPECT_EQ(okno->Zmieniono, !p.zamknieto || p.odpowiedzi.value(p.odpowiedzi.size() - 1) == B::No
                                        || p.rejestracja);
        // What the closing resets.
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::")).size(), p.zamknieto ? 1 : 0);
        EXPECT_EQ(okno->AdvEditeWusStatus->text().isEmpty(), p.zamknieto);
        // The result becomes Accepted only if the window closes after a Yes. In the case No, Yes
        // the last answer counts, so it is Accepted; a Yes with a failed save leaves it Rejected.
        EXPECT_EQ(wynik, p.zamknieto && p.odpowiedzi.value(p.odpowiedzi.size() - 1) == B::Yes ? QDialog::Accepted
                                                                                               : QDialog::Rejected);
    }
    // Saving while closing changes the existing row and adds no visit, in whichever case.
    EXPECT_EQ(LiczbaWizyt(), 1);
}

// The visit services with the program's own spell checker, which marks the memos as the window fills them.
class WizytyZPisownia : public fake::Wizyty {
public:
    using fake::Wizyty::Wizyty;
    SprawdzaniePisowni pisownia;
    uslugi::TFormSpellForm& FormSpellForm() override { return pisownia; }
};

// A visit as offices keep them, with an hour and a long description, is opened, checked by the spell checker
// (whose dictionary arrives after the window is shown, and which then marks the text again) and closed: only
// an edit of the user's asks whether to save.
TEST_F(AktywacjaWizyty, OtwartaIZamknietaBezZmianNiePyta)
{
    WizytyZPisownia wizyty(uslugi.wywolania);
    // The window reaches its services through this registry, so the replacement must be in place
    // before the visit is opened.
    RejestrUslug().wizyty = &wizyty;
    QString opis;
    for (int i = 1; i <= 60; ++i)
        opis += QStringLiteral("opis%1 ból gardła, gorączka, osłabienie; ").arg(i);
    const int id = Wizyta(opis);
    // Wizyta stores midnight, so the hour is set separately. Loading a visit whose time is not
    // midnight must not pass for a change of its date.
    E(QStringLiteral("update wizyty set DATAWIZYTY = '2026-03-10 10:30:15' where IDWIZYTY = ?"), {id});
    const QString pytanieZmiany = QStringLiteral("Uwaga|Wprowadzono zmiany. Czy zapisać?");
    const struct {
        const char* opis;
        std::function<void(TFormDaneWizyty&)> zmien;  // empty: nothing is edited
        QStringList pytania;
    } przypadki[] = {
        {"bez zmian", {}, {}},
        {"dopisany opis", [](TFormDaneWizyty& o) { QTest::keyClicks(o.MemoOpisWizyty, QStringLiteral(" x")); },
         {pytanieZmiany}},
        {"zmieniona nazwa", [](TFormDaneWizyty& o) { QTest::keyClicks(o.AdvEditNazwa, QStringLiteral("y")); },
         {pytanieZmiany}},
    };
    TFormSpellForm& sprawdzacz = Okno<TFormSpellForm>();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Edytuj(id);
        // With at least one diagnosis the question about the missing one is not asked, which
        // leaves the question about changes as the only possible one.
        okno->LiczbaRozpoznanWizyty = 1;
        okno->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(okno.get()));
        // The dictionary may still be loading or be ready from an earlier case, and in the second
        // case no signal would come. The wait is therefore made only during loading, for at most
        // 30 seconds.
        if (sprawdzacz.WczytywanieSlownika()) {
            QSignalSpy wczytany(&sprawdzacz, &TFormSpellForm::SlownikWczytany);
            ASSERT_TRUE(wczytany.wait(30000));
        }
        // What the dictionary's arrival does, in every case: the memo checked last is marked again; the
        // description too.
        for (const PolePisowni& pole : {sprawdzacz.Kontrolka, PolePisowni(okno->MemoOpisWizyty)})
            sprawdzacz.Sprawdz(true, sprawdzacz.PlikSlownika, sprawdzacz.PlikIgnorowanych, pole);
        // Lets queued notifications arrive first; otherwise a late one could set the mark of
        // changes after the check below.
        QCoreApplication::processEvents();
        EXPECT_FALSE(okno->Zmieniono);
        if (p.zmien)
            p.zmien(*okno);
        pytania.clear();
        // The answer No discards the edit, so the next case loads the same stored text. In the
        // case without changes the answer stays unused and is replaced on the next pass.
        odpowiedzi = {QMessageBox::No};
        okno->reject();
        EXPECT_FALSE(okno->isVisible());
        EXPECT_EQ(pytania, p.pytania);
    }
    EXPECT_EQ(W(QStringLiteral("select OPIS from wizyty where IDWIZYTY = ?"), {id}).toString(), opis);
    // The registry holds the address of a local object, so the fixture's own service is put back
    // before that object is destroyed.
    RejestrUslug().wizyty = &uslugi.wizyty;
}

// Goes through reject(), as the user does, rather than through FormClose. The first attempt is
// cancelled and the window stays; the second is answered No and also brings up the question about
// laboratory tests.
TEST_F(AktywacjaWizyty, ZamykanieOknaIPytanieOBadaniaLaboratoryjne)
{
    const int id = Wizyta();
    Edytuj(id);
    okno->LiczbaRozpoznanWizyty = 1;
    okno->show();
    okno->MemoOpisWizyty->setPlainText(QStringLiteral("inny"));
    odpowiedzi = {QMessageBox::Cancel};
    okno->reject();
    EXPECT_TRUE(okno->isVisible());

    okno->IdGrupyBadanLab = 4;
    okno->ZmianyBadanLab = true;
    // This yes belongs to the laboratory question, while the No queued below belongs to the
    // description. The two use different routes, so they can be answered differently.
    komunikaty.odpowiedz = true;
    odpowiedzi = {QMessageBox::No};
    okno->reject();
    EXPECT_FALSE(okno->isVisible());
    EXPECT_EQ(komunikaty.pytania,
              QStringList{QStringLiteral("Uwaga|Czy zapisać zmiany wprowadzonych badań laboratoryjnych?")});
    // The group of this test is not stored: the save fails, the user is told, the window closes all the same.
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Wystąpił błąd podczas zapisywania danych do bazy!\n\n"
                                                              "Wpisz wyniki badań laboratoryjnych ponownie.")});
    // A failed save keeps the mark of laboratory changes, yet the group number is reset to -1 as
    // the window closes.
    EXPECT_TRUE(okno->ZmianyBadanLab);
    EXPECT_EQ(okno->IdGrupyBadanLab, -1);
    EXPECT_EQ(W(QStringLiteral("select OPIS from wizyty where IDWIZYTY = ?"), {id}).toString(),
              QStringLiteral("Ból gardła\r\nod wczoraj"));
}

// Copies everything into a visit not saved yet. The copied diagnoses need the id of their visit,
// so the visit is saved first and the texts are filled afterwards, which leaves it marked as
// changed.
TEST_F(AktywacjaWizyty, WszystkoZPoprzedniejWizytyNaNowejWizycie)
{
    const int poprzednia = Wizyta();
    WierszePoprzedniej(poprzednia);
    Nowa(1, poprzednia);
    ASSERT_EQ(okno->IdWizyty, -1);
    okno->WstawZPoprzedniejWizyty(Pozycja(5));
    // Saved once before the rows were copied, then filled.
    EXPECT_EQ(LiczbaWizyt(), 2);
    EXPECT_NE(okno->IdWizyty, -1);
    EXPECT_FALSE(okno->NowaWizyta);
    EXPECT_TRUE(okno->Zmieniono);
    // The second save must update the row made during copying: the count stays at 2, the previous
    // visit and this one.
    EXPECT_TRUE(okno->ZapiszDane());
    EXPECT_EQ(LiczbaWizyt(), 2);
    const QString kolumny = QStringLiteral("OPIS || '|' || ZALECENIA || '|' || rozpoznania_user || '|' || recepta || '|' ||"
                                           " recepta2 || '|' || recepta3 || '|' || recepta4");
    // Joining the columns compares all seven texts at once. Both sides are read from the database,
    // so the comparison also covers the saving.
    EXPECT_EQ(W(QStringLiteral("select %1 from wizyty where IDWIZYTY = ?").arg(kolumny), {okno->IdWizyty}).toString(),
              W(QStringLiteral("select %1 from wizyty where IDWIZYTY = ?").arg(kolumny), {poprzednia}).toString());
    // The diagnoses are copied as new rows of this visit, the procedure is not; the previous visit keeps its own.
    EXPECT_EQ(RozpoznaniaWizyty(okno->IdWizyty), kSkopiowaneRozpoznania);
    EXPECT_EQ(okno->LiczbaRozpoznanWizyty, 2);
    EXPECT_EQ(W(QStringLiteral("select count(*) from procedury where ID_PROC_WIZYTA = ?"), {poprzednia}).toInt(), 3);
}

// Shows which menu items copy diagnosis rows and therefore save the new visit first, and that a
// refused save leaves neither rows nor texts behind.
TEST_F(AktywacjaWizyty, RozpoznaniaZPoprzedniejWizyty)
{
    const int poprzednia = Wizyta();
    WierszePoprzedniej(poprzednia);
    const QString zaDluga(201, QLatin1Char('x'));
    const struct {
        const char* opis;
        int tag;
        QString nazwa;  // empty: the visit passes its check
        bool zapisana, skopiowane;
    } przypadki[] = {
        {"Rozpoznanie: wizyta zapisana, rozpoznania skopiowane", 2, {}, true, true},
        {"Rozpoznanie, wizyta nie przechodzi sprawdzenia: nic", 2, zaDluga, false, false},
        {"Wszystko, wizyta nie przechodzi sprawdzenia: nic", 5, zaDluga, false, false},
        {"Rozpoznanie kliniczne: tylko tekst", 6, {}, false, false},
        {"Opis: bez wierszy", 1, {}, false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Nowa(1, poprzednia);
        if (!p.nazwa.isEmpty())
            okno->AdvEditNazwa->setText(p.nazwa);
        const int wizyt = LiczbaWizyt();
        okno->WstawZPoprzedniejWizyty(Pozycja(p.tag));
        EXPECT_EQ(LiczbaWizyt() - wizyt, p.zapisana ? 1 : 0);
        EXPECT_EQ(okno->IdWizyty == -1, !p.zapisana);
        // For a visit that was not saved the id is -1; no row carries it, so the query returns an
        // empty text.
        EXPECT_EQ(RozpoznaniaWizyty(okno->IdWizyty), p.skopiowane ? kSkopiowaneRozpoznania : QString());
        // Only item 6 brings the previous clinical text. Item 2 copies rows but not the text, and
        // item 5 stops at the refused save before filling anything.
        EXPECT_EQ(okno->MemoRozpoznanieWlasne->toPlainText() == QLatin1String("angina"), p.tag == 6);
    }
}

TEST_F(AktywacjaWizyty, OpisPoprzedniejWizytyWedlugRodzajuFormularza)
{
    const struct {
        const char* opis;
        QString poprzedni;
        QString wywiad;
    } przypadki[] = {
        {"ten sam formularz", Formularz({{"MemoOpisBadPod", "kaszel"}, {"FORM_TYPE", "FORM_OPIS2"}}),
         QStringLiteral("kaszel")},
        {"inny formularz: nic", Formularz({{"GIN_BADANIE_WY", "skąpa"}, {"FORM_TYPE", "FORM_GIN"}}), QString()},
        {"zwykły opis: nic", QStringLiteral("kaszel od tygodnia"), QString()},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Kind 4 is the form stored as FORM_OPIS2, so just the first description matches the form
        // of the new visit. Its entry MemoOpisBadPod goes to the field of the same name.
        Nowa(4, Wizyta(p.poprzedni));
        okno->WstawZPoprzedniejWizyty(Pozycja(1));
        EXPECT_EQ(okno->MemoOpisBadPod->toPlainText(), p.wywiad);
        // Taking over a description needs no id, so the visit stays unsaved.
        EXPECT_EQ(okno->IdWizyty, -1);
    }
}

TEST_F(AktywacjaWizyty, GenerowanyNumerBadaniaToIdWizyty)
{
    Nowa(1);
    // The number is the id of the visit, which exists only after the first save, so the click has
    // to save the new visit.
    okno->SpeedButton4->click();
    ASSERT_EQ(LiczbaWizyt(), 1);
    EXPECT_EQ(okno->AdvEditBadanieNumer->text(), W(QStringLiteral("select IDWIZYTY from wizyty")).toString());
}

TEST_F(AktywacjaWizyty, ZapytanieKopiowanychPozycji)
{
    const int id = Wizyta(), inna = Wizyta();
    // Rows 1 and 2 are diagnoses and row 3 is a procedure. Rows 4 and 5 have kinds that neither
    // variant may pick, and row 6 is a diagnosis of another visit.
    E(QStringLiteral("insert into procedury (id_procedury, IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury) values"
                     " (1, 1, ?, 1001, 'J03.9'), (2, 1, ?, 1000, 'R50.9'), (3, 1, ?, 0, '89.00'), (4, 1, ?, 1100, 'X'),"
                     " (5, 1, ?, 2000, 'O'), (6, 1, ?, 1000, 'J00')"),
      {id, id, id, id, id, inna});
    const struct {
        bool rozpoznania;
        // The value -1 takes all rows of the kind. A given id narrows the choice but does not
        // replace the condition on the kind: row 3 is a procedure, so asking for it among the
        // diagnoses gives nothing.
        int idPozycji;
        QStringList kody;
    } przypadki[] = {
        {true, -1, {QStringLiteral("J03.9"), QStringLiteral("R50.9")}},
        {false, -1, {QStringLiteral("89.00")}},
        {true, 2, {QStringLiteral("R50.9")}},
        {true, 3, {}},
        {false, 3, {QStringLiteral("89.00")}},
    };
    for (const auto& p : przypadki) {
        const mir::ZapytanieKopii z = mir::ZapytanieKopiiPozycji(p.rozpoznania, id, p.idPozycji);
        ASSERT_TRUE(dm.WykonajSQLPom(z.Sql, true, z.Parametry)) << z.Sql.toStdString();
        QStringList kody;
        for (dm.ADOQueryPom.First(); !dm.ADOQueryPom.Eof(); dm.ADOQueryPom.Next())
            kody << dm.ADOQueryPom.FieldByName(QStringLiteral("kod_procedury")).AsString();
        EXPECT_EQ(kody, p.kody) << "rozpoznania " << p.rozpoznania << ", pozycja " << p.idPozycji;
    }
}

}  // namespace
