// The template list over a real database: the rows its filters, switches and sorting return, its grid
// texts, and adding, editing, deleting and choosing templates through the editor.
#include "visits/szablony/BazaSzablonow.h"

#include "common/ModalneOkno.h"
#include "common/SqlcipherCli.h"
#include "visits/ui/TFormSzablonyOpisow.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

using namespace szablony_testy;

namespace {

// Drives the template list window over rows of SZABLONY_OPISOW and checks the outcome in the
// grid's model, in the table by SQL, or in the recorded messages. A test usually inserts rows with
// Szablon, calls Przygotuj with a set of switches, then reads the grid through Nazwy and Komorka.
// Steps that open the modal editor first register a handler that fills and closes it, and only
// then run the action that opens it. The recorder komunikaty is shared by the list and the test:
// it collects messages and questions, and its odpowiedz decides how a question is answered.
class ListaSzablonow : public BazaSzablonow {
protected:
    void SetUp() override
    {
        BazaSzablonow::SetUp();
        // Connecting the recorder here, ahead of the test body, lets a test assert on messages and
        // questions and choose the answers itself.
        l().UstawKomunikaty(&komunikaty);
    }
    TFormSzablonyOpisow& l() { return Okno<TFormSzablonyOpisow>(); }

    // Reads the model directly and fetches nothing, so a row that may not be loaded yet needs a
    // Nazwy call first.
    QString Komorka(int wiersz, int kolumna)
    {
        QAbstractItemModel* m = l().DBAdvGridNabywcy->model();
        return m->index(wiersz, kolumna).data().toString();
    }
    // The names the grid shows, in its order.
    QStringList Nazwy()
    {
        QAbstractItemModel* m = l().DBAdvGridNabywcy->model();
        // A model that loads in portions counts just the rows fetched so far in rowCount, so the
        // loop fetches until nothing is left; without it a longer list would look cut short.
        while (m->canFetchMore({}))
            m->fetchMore({});
        QStringList n;
        for (int i = 0; i < m->rowCount(); ++i)
            n << Komorka(i, 1);
        return n;
    }
    // The number holds only for the current filter and sort order, so look it up again after
    // either changes or the list is reloaded. A name the grid does not show gives -1, and of equal
    // names the first is found.
    int Wiersz(const QString& nazwa) { return int(Nazwy().indexOf(nazwa)); }
    // Counts in the table and not in the grid, so neither a filter nor a stale list can affect the
    // answer.
    int Liczba(const QString& nazwa)
    {
        return W(U("select count(*) from SZABLONY_OPISOW where NAZWA_SZAB = ?"), {nazwa}).toInt();
    }
    // Runs `akcja`, which opens the template editor, and fills the editor's names and saves (or cancels).
    void WEdytorze(const std::function<void()>& akcja, const QString& nazwa, const QString& wizyta, bool zapisz = true,
                   int* rodzaj = nullptr)
    {
        // Set only inside the handler. If the action opens no editor, the handler's own checks do
        // not run, and the expectation after the action is what fails.
        bool otwarty = false;
        // Registered before the action runs, because a modal window keeps its caller waiting until
        // it is closed; code placed after the action would come too late to fill it.
        wspolne::PoOtwarciuModalnego([&](QWidget* okno) {
            auto* e = qobject_cast<TFormSzablonOpisu*>(okno);
            // A failed ASSERT leaves just this lambda, not the test; otwarty then stays false and
            // the check after the action fails as well.
            ASSERT_NE(e, nullptr);
            otwarty = true;
            // Read before any button is clicked, so it is the kind the editor opened with. The
            // number comes from the item's data, not its text.
            if (rodzaj)
                *rodzaj = e->AdvComboBoxTypSzablonu->currentData().toInt();
            // The check is for a null string, not an empty one: QString() keeps what the editor
            // was opened with, while an empty non-null text would clear the field.
            if (!nazwa.isNull())
                e->AdvEditSzablon->setText(nazwa);
            if (!wizyta.isNull())
                e->AdvEditWizyta->setText(wizyta);
            (zapisz ? e->ButtonZapisz : e->ButtonZamknij)->click();
        });
        akcja();
        EXPECT_TRUE(otwarty);
    }
};

TEST_F(ListaSzablonow, FiltrNazwDoslowny)
{
    // The names hold characters special to SQL or LIKE, next to decoys a pattern would catch:
    // "50%" as a pattern would also match "500 zł", and "a_" would also match "axb".
    for (const char* n : {"O'Neil", "Onet", "50% rabatu", "500 zł", "a_b", "axb", "Ostatni"})
        Szablon(U(n), 0, U(n) + U(" wizyta"));
    // Both filters must hold at once: "O" alone fits O'Neil, Onet and Ostatni, but with the visit
    // filter "On" just Onet remains. The pair "o'n" and "O'Neil" shows that letter case does not
    // matter.
    struct Przypadek {
        const char* szablon;
        const char* wizyta;
        QStringList wynik;
    } przypadki[] = {
        {"O'Neil", "", {U("O'Neil")}},
        {"o'n", "", {U("O'Neil")}},
        {"50%", "", {U("50% rabatu")}},
        {"a_", "", {U("a_b")}},
        {"", "500", {U("500 zł")}},
        {"O", "On", {U("Onet")}},
        {"", "", {U("50% rabatu"), U("500 zł"), U("a_b"), U("axb"), U("O'Neil"), U("Onet"), U("Ostatni")}},
    };
    l().Przygotuj(-1, false, false, false, false, false, false);
    for (const Przypadek& p : przypadki) {
        // Setting the two texts is enough; no button is clicked and Przygotuj is not repeated, so
        // the grid has to follow the fields by itself.
        l().EditNazwaSzablonu->setText(U(p.szablon));
        l().EditNazwaWizyty->setText(U(p.wizyta));
        // The order of names that differ in punctuation is the collation's business.
        QStringList n = Nazwy(), oczekiwane = p.wynik;
        n.sort();
        oczekiwane.sort();
        EXPECT_EQ(n, oczekiwane) << p.szablon << "|" << p.wizyta;
    }
    l().ButtonUsunFiltr->click();
    EXPECT_EQ(l().EditNazwaSzablonu->text(), QString());
    EXPECT_EQ(Nazwy().size(), 7);
}

TEST_F(ListaSzablonow, PrzelacznikiRodzajow)
{
    // Padding to three digits makes name order equal number order (1 becomes S001, 12 becomes
    // S012, 100 stays S100), so the expected lists can be written by rising kind number.
    for (int typ : {0, 1, 12, 13, 14, 15, 100, 110, 160, 200})
        Szablon(U("S") + QString::number(typ).rightJustified(3, u'0'), typ);
    // Kinds 13, 14 and 15 appear only in the case with psychiatryczne set. Choosing without a
    // further switch narrows the list to 0, 1 and 12, while zgody, dokumenty, rodo and ankiety
    // each leave a single kind: 100, 200, 110 and 160.
    struct Przypadek {
        const char* opis;
        bool wybor, zgody, dokumenty, psychiatryczne, rodo, ankiety;
        const char* wynik;
    } przypadki[] = {
        {"wszystkie", false, false, false, true, false, false, "S000 S001 S012 S013 S014 S015 S100 S110 S160 S200"},
        {"bez psychiatrycznych", false, false, false, false, false, false, "S000 S001 S012 S100 S110 S160 S200"},
        {"wybór bez przełączników", true, false, false, false, false, false, "S000 S001 S012"},
        {"zgody", true, true, false, false, false, false, "S100"},
        {"dokumenty", true, false, true, false, false, false, "S200"},
        {"RODO", false, false, false, false, true, false, "S110"},
        {"ankiety", true, false, false, false, false, true, "S160"},
    };
    for (const Przypadek& p : przypadki) {
        l().Przygotuj(-1, p.wybor, p.zgody, p.dokumenty, p.psychiatryczne, p.rodo, p.ankiety);
        EXPECT_EQ(Nazwy().join(u' '), U(p.wynik)) << p.opis;
        // isVisibleTo asks whether the button would show if the window did, so the check works
        // even when the window itself is not on screen; isVisible would be false then. The menu
        // action has no such dependence on a parent.
        EXPECT_EQ(l().ButtonWybierz->isVisibleTo(&l()), p.wybor) << p.opis;
        EXPECT_EQ(l().Wybierz1->isVisible(), p.wybor) << p.opis;
    }
}

TEST_F(ListaSzablonow, SortowanieZostajePoPonownymPrzygotowaniu)
{
    // The prices are 10,50, 10,05 and 2,99. Sorted as text they would give B A C, and by the whole
    // part alone A and B would tie; only comparing the full amount gives C B A.
    Szablon(U("A"), 0, U("W"), 10, 50);
    Szablon(U("B"), 0, U("W"), 10, 5);
    Szablon(U("C"), 0, U("W"), 2, 99);
    l().Przygotuj(-1, false, false, false, false, false, false);
    EXPECT_EQ(Nazwy().join(u' '), U("A B C"));
    QHeaderView* h = l().DBAdvGridNabywcy->horizontalHeader();
    h->setSortIndicator(5, Qt::AscendingOrder);
    EXPECT_EQ(Nazwy().join(u' '), U("C B A"));
    // The hundredths are padded to two digits: 10 and 5 show as 10,05, not 10,5.
    EXPECT_EQ(Komorka(1, 5), U("10,05"));
    // All three rows are of kind 0, so they stay listed when wybor is switched on, and just the
    // order can differ. It must still be by price, although nothing sets the sort indicator again.
    l().Przygotuj(-1, true, false, false, false, false, false);
    EXPECT_EQ(Nazwy().join(u' '), U("C B A"));
    h->setSortIndicator(5, Qt::DescendingOrder);
    EXPECT_EQ(Nazwy().join(u' '), U("A B C"));
    h->setSortIndicator(1, Qt::DescendingOrder);
    EXPECT_EQ(Nazwy().join(u' '), U("C B A"));
}

TEST_F(ListaSzablonow, TekstySiatki)
{
    // The leading digits fix the row order, so row i of the grid belongs to entry i of the
    // expected table. The last argument is the station: 0, null and -1 all show as [wszystkie],
    // idA shows that station's name, and 99999 shows an empty text.
    Szablon(U("1 forma"), 7, U("W"), 0, 0, 0);
    Szablon(U("2 brak"), 160, U("W"), 0, 0, QVariant());
    Szablon(U("3 gabinet"), 0, U("W"), 0, 0, idA);
    Szablon(U("4 nieznane"), 100, U("W"), 0, 0, 99999);
    Szablon(U("5 minus"), 200, U("W"), 0, 0, -1);
    l().Przygotuj(-1, false, false, false, false, false, false);
    // Stops the test when a row is missing, so the loop below does not read cells that are not
    // there.
    ASSERT_EQ(Nazwy().size(), 5);
    const char* const oczekiwane[][3] = {{"FORM", "[wszystkie]", "1,50"},
                                         {"ZGODA - ANKIETA", "[wszystkie]", "1,50"},
                                         {"TEKST", "Gabinet A", "1,50"},
                                         {"ZGODA", "", "1,50"},
                                         {"DOKUMENT", "[wszystkie]", "1,50"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Komorka(i, 0), U(oczekiwane[i][0])) << i;
        EXPECT_EQ(Komorka(i, 7), U(oczekiwane[i][1])) << i;
        EXPECT_EQ(Komorka(i, 4), U(oczekiwane[i][2])) << i;
    }
    // These titles also explain the column numbers used in this class: 1 is the template name, 4
    // the points, 5 the price and 7 the station.
    const QStringList tytuly = {U("Typ"), U("Nazwa szablonu"), U("Nazwa wizyty / procedury / zabiegu"),
                                U("Procedura / Rozpoznanie"), U("L. pkt."), U("Cena"), U("VAT"), U("Stanowisko"),
                                U("Stanowisko Typ")};
    for (int i = 0; i < tytuly.size(); ++i)
        EXPECT_EQ(l().DBAdvGridNabywcy->model()->headerData(i, Qt::Horizontal).toString(), tytuly[i]);
}

TEST_F(ListaSzablonow, DodajWgPrzelacznika)
{
    // Each case sets at most one switch, and that switch decides the kind a new template starts
    // with; with none set it is 0.
    struct Przypadek {
        bool zgody, dokumenty, rodo, ankiety;
        int rodzaj;
    } przypadki[] = {{false, false, false, false, 0}, {true, false, false, false, 100},
                     {false, true, false, false, 200}, {false, false, true, false, 110},
                     {false, false, false, true, 160}};
    for (const Przypadek& p : przypadki) {
        const QString nazwa = U("Nowy ") + QString::number(p.rodzaj);
        l().Przygotuj(-1, true, p.zgody, p.dokumenty, false, p.rodo, p.ankiety);
        // No case expects -1, so a kind that was not read cannot pass for a real one.
        int wEdytorze = -1;
        WEdytorze([&] { l().ButtonDodaj->click(); }, nazwa, U("Wizyta"), true, &wEdytorze);
        // The kind is checked twice: here as the editor offered it, and next as it was stored,
        // since either could go wrong alone.
        EXPECT_EQ(wEdytorze, p.rodzaj);
        EXPECT_EQ(W(U("select TYP from SZABLONY_OPISOW where NAZWA_SZAB = ?"), {nazwa}).toInt(), p.rodzaj);
        // A new template gets station -1, which the grid shows as [wszystkie]. A missing row would
        // read as 0 here, so it cannot be mistaken for this value.
        EXPECT_EQ(W(U("select STAN_ID from SZABLONY_OPISOW where NAZWA_SZAB = ?"), {nazwa}).toInt(), -1);
        // Both code fields were left blank, and the stored text then consists of the two markers
        // alone.
        EXPECT_EQ(W(U("select kod_procedury from SZABLONY_OPISOW where NAZWA_SZAB = ?"), {nazwa}).toString(),
                  U("P: R:"));
    }
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

TEST_F(ListaSzablonow, DodajSzablonZwracaPotwierdzenieEdytora)
{
    const QString tele = U("Telekonsultacja medyczna");
    bool wynik = false;
    // The null names leave the editor's fields untouched, so what is saved later comes from the
    // arguments of DodajSzablon. Here the editor is closed without saving: the result is false and
    // no row appears.
    WEdytorze([&] { wynik = l().DodajSzablon(tele, tele); }, QString(), QString(), false);
    EXPECT_FALSE(wynik);
    EXPECT_EQ(Liczba(tele), 0);

    WEdytorze([&] { wynik = l().DodajSzablon(tele, tele); }, QString(), QString());
    EXPECT_TRUE(wynik);
    EXPECT_EQ(W(U("select NAZWA_WIZYTY from SZABLONY_OPISOW where NAZWA_SZAB = ?"), {tele}).toString(), tele);

    // A write that fails is reported and undone; the editor was still confirmed.
    E(U("create trigger bez_zapisu before insert on SZABLONY_OPISOW begin select raise(abort, 'zapis wstrzymany'); end"));
    // The trigger now aborts inserts into the table. The result is still true because it tells how
    // the editor was closed, not whether a row was written; a caller that needs the row must check
    // for it.
    WEdytorze([&] { wynik = l().DodajSzablon(U("Drugi"), U("Drugi")); }, QString(), QString());
    EXPECT_TRUE(wynik);
    EXPECT_EQ(Liczba(U("Drugi")), 0);
    // Has to be fatal, as the lines below index the first message.
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane[0].startsWith(
        U("Wystąpił błąd w zapisie danych.\nSprawdź poprawności danych na formularzu i ponownie wykonaj funkcję."
          "\r\n\r\nBłąd:\r\n")));
    // The database's own error text follows the fixed opening, so it is searched for and not
    // compared as a whole.
    EXPECT_TRUE(komunikaty.pokazane[0].contains(U("zapis wstrzymany")));
    // The list is usable after the failure: its rows are those of the table.
    EXPECT_EQ(Nazwy(), QStringList{tele});
}

TEST_F(ListaSzablonow, EdycjaIUsuwanie)
{
    Szablon(U("Pierwszy"), 0);
    Szablon(U("Drugi"), 0);
    l().Przygotuj(-1, false, false, false, true, false, false);
    // The same row number serves the selection and the double click's index, so both point at one
    // template.
    const int w = Wiersz(U("Pierwszy"));
    l().DBAdvGridNabywcy->selectRow(w);
    // The signal is emitted directly, which does not move the selection as a mouse click would;
    // hence selectRow above. With wybor false a double click edits the template, while in choosing
    // mode it picks it.
    WEdytorze([&] { emit l().DBAdvGridNabywcy->doubleClicked(l().DBAdvGridNabywcy->model()->index(w, 1)); },
              QString(), U("Zmieniona wizyta"));
    EXPECT_EQ(W(U("select NAZWA_WIZYTY from SZABLONY_OPISOW where NAZWA_SZAB = 'Pierwszy'")).toString(),
              U("Zmieniona wizyta"));
    // Only the visit name was typed, so the codes must come through the save unchanged.
    EXPECT_EQ(W(U("select kod_procedury from SZABLONY_OPISOW where NAZWA_SZAB = 'Pierwszy'")).toString(),
              U("P:89.00 R:J06"));
    // Still two rows: saving an edit updates the row and does not add one.
    EXPECT_EQ(W(U("select count(*) from SZABLONY_OPISOW")).toInt(), 2);

    // Looked up afresh, because the row number taken before the edit may no longer fit the list.
    l().DBAdvGridNabywcy->selectRow(Wiersz(U("Drugi")));
    // The first attempt is refused and the row must stay; the second is accepted and removes it.
    // One goes through the menu and the other through the button, and both must ask the same
    // question.
    komunikaty.odpowiedz = false;
    l().Usun1->trigger();
    EXPECT_EQ(Liczba(U("Drugi")), 1);
    komunikaty.odpowiedz = true;
    l().ButtonUsun->click();
    EXPECT_EQ(Liczba(U("Drugi")), 0);
    EXPECT_EQ(komunikaty.pytania, (QStringList{U("|Czy chcesz usunąć wybrany szablon?"),
                                              U("|Czy chcesz usunąć wybrany szablon?")}));
    EXPECT_EQ(Nazwy(), QStringList{U("Pierwszy")});
}

TEST_F(ListaSzablonow, WybranySzablon)
{
    l().Przygotuj(-1, true, false, false, false, false, false);
    // Choosing on an empty list still ends with mrYes, and the id -1 is what tells that there is
    // no template. A caller therefore has to look at IDSZABLON as well as at the result.
    l().WybierzClick();
    EXPECT_EQ(l().result(), uslugi::TFormSzablonyOpisow::mrYes);
    EXPECT_EQ(l().WybranySzablon().IDSZABLON, -1);

    const int id = Szablon(U("Porada"), 1, U("Porada lekarska"), 120, 7);
    Szablon(U("Inny"), 0);
    l().Przygotuj(-1, true, false, false, false, false, false);
    l().DBAdvGridNabywcy->selectRow(Wiersz(U("Porada")));
    // Clears the mrYes left by the earlier choice; otherwise the check after the double click
    // would pass even if the click did nothing.
    l().setResult(0);
    emit l().DBAdvGridNabywcy->doubleClicked(l().DBAdvGridNabywcy->model()->index(Wiersz(U("Porada")), 0));
    EXPECT_EQ(l().result(), uslugi::TFormSzablonyOpisow::mrYes);
    // The record is compared field by field with what Szablon stored. Fields not passed above,
    // such as the points 1.5 and the VAT rate, come from that helper's defaults.
    const SzablonOpisu s = l().WybranySzablon();
    EXPECT_EQ(s.IDSZABLON, id);
    EXPECT_EQ(s.NAZWA_WIZYTY, U("Porada lekarska"));
    EXPECT_EQ(s.TRESC, U("Treść Porada"));
    EXPECT_EQ(s.KWOTA, 120);
    EXPECT_EQ(s.KWOTA_GR, 7);
    EXPECT_EQ(s.TYP, 1);
    EXPECT_EQ(s.kod_procedury, U("P:89.00 R:J06"));
    EXPECT_EQ(s.stawkaVat, U("zw"));
    EXPECT_DOUBLE_EQ(s.LiczbaPunktow, 1.5);

    // Preparing again forgets the choice.
    l().Przygotuj(-1, true, false, false, false, false, false);
    EXPECT_EQ(l().WybranySzablon().IDSZABLON, -1);
}

TEST_F(ListaSzablonow, MenuFunkcji)
{
    l().Przygotuj(-1, false, false, false, false, false, false);
    QStringList pozycje;
    // actions() also returns hidden entries, so Wybierz is listed although wybor is false here;
    // its visibility is checked in PrzelacznikiRodzajow. Separators become "-" so that their
    // places are compared too.
    for (QAction* a : l().PopupMenu1->actions())
        pozycje << (a->isSeparator() ? U("-") : a->text());
    EXPECT_EQ(pozycje, (QStringList{U("Wybierz"), U("-"), U("Dodaj ..."), U("Edytuj ..."), U("-"), U("Usuń"), U("-")}));
    EXPECT_EQ(l().windowTitle(), U("Lista szablonów"));
    // Edit and delete on an empty list do nothing.
    l().EdytujClick();
    l().UsunClick();
    // An empty list of questions shows that deleting stopped before asking the user.
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
}

// Another station (the sqlcipher tool, a process of its own) changes a template after this list read it: before
// the editor opens, or while it is open. The editor shows the template as it is when it opens; a field the user
// leaves survives the save; one the user changes too is told with its value now, and the editor opens again
// with what the user typed, from where saving applies it.
TEST_F(ListaSzablonow, EdycjaPoZmianieNaInnymStanowisku)
{
    // In every case the user types "Wizyta A". When the other station wrote "Wizyta B" to the same
    // field, the first save stops with a message: closing the reopened editor leaves "Wizyta B",
    // while saving again stores "Wizyta A". When it changed TRESC, both changes end up in the row.
    const struct {
        const char* opis;
        const char* przedOtwarciem;  // "" nothing
        const char* wEdytorze;       // "" nothing
        bool zapiszPonownie;         // the editor shown again: save (else close)
        const char* tresc;           // what the editor shows first
        const char* komunikat;       // "" none
        const char* potem;           // NAZWA_WIZYTY|TRESC
    } przypadki[] = {
        {"changed before the editor opens", "update SZABLONY_OPISOW set TRESC = 'Treść B'", "", false, "Treść B", "",
         "Wizyta A|Treść B"},
        {"a field the user leaves, changed while the editor is open", "", "update SZABLONY_OPISOW set TRESC = 'Treść B'",
         false, "Treść Pierwszy", "", "Wizyta A|Treść B"},
        {"the same field, the editor closed after the message", "",
         "update SZABLONY_OPISOW set NAZWA_WIZYTY = 'Wizyta B'", false, "Treść Pierwszy", "Wizyta B",
         "Wizyta B|Treść Pierwszy"},
        {"the same field, saved again", "", "update SZABLONY_OPISOW set NAZWA_WIZYTY = 'Wizyta B'", true,
         "Treść Pierwszy", "Wizyta B", "Wizyta A|Treść Pierwszy"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Each case needs exactly one row: the updates in the table above have no condition, and
        // the final query reads without one.
        E(U("delete from SZABLONY_OPISOW"));
        Szablon(U("Pierwszy"), 0);
        komunikaty.pokazane.clear();
        // The list reads the row here, before the other station writes, so its copy is out of date
        // in the first case.
        l().Przygotuj(-1, false, false, false, true, false, false);
        l().DBAdvGridNabywcy->selectRow(Wiersz(U("Pierwszy")));
        auto drugie = [this](const char* sql) {
            if (!*sql)
                return;
            // The path and key must be those of the database the list works on, and the extension
            // is loaded ahead of the statement in the same script.
            const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
                katalog.filePath("mirovel.db"), QByteArrayLiteral("klucz szablonów"),
                wspolne::ZaladujRozszerzenie() + QByteArray(sql) + ";\n");
            ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
        };
        // ASSERT_EQ inside the lambda leaves the lambda only; this wrapper ends the test if the
        // other station's write failed.
        ASSERT_NO_FATAL_FAILURE(drugie(p.przedOtwarciem));
        QString pokazanaTresc, ponownie;
        bool otwarty = false;
        wspolne::PoOtwarciuModalnego([&](QWidget* okno) {
            auto* e = qobject_cast<TFormSzablonOpisu*>(okno);
            ASSERT_NE(e, nullptr);
            otwarty = true;
            // Taken before the other station's write below, so it is the text the editor opened
            // with.
            pokazanaTresc = e->MemoTrescSzablonu->toPlainText();
            // The order matters: the write has to fall after the editor has read the row and
            // before the save click, which is the moment the conflict is meant to arise.
            drugie(p.wEdytorze);
            e->AdvEditWizyta->setText(U("Wizyta A"));
            // The editor shown again after the message.
            if (*p.komunikat)
                wspolne::PoOtwarciuModalnego([&](QWidget* okno2) {
                    auto* e2 = qobject_cast<TFormSzablonOpisu*>(okno2);
                    ASSERT_NE(e2, nullptr);
                    ponownie = e2->AdvEditWizyta->text();
                    (p.zapiszPonownie ? e2->ButtonZapisz : e2->ButtonZamknij)->click();
                });
            // The inner handler must already be registered, since this click can lead to the
            // message and to the second editor.
            e->ButtonZapisz->click();
        });
        l().EdytujClick();
        EXPECT_TRUE(otwarty);
        EXPECT_EQ(pokazanaTresc, QString::fromUtf8(p.tresc));
        EXPECT_EQ(W(U("select NAZWA_WIZYTY || '|' || TRESC from SZABLONY_OPISOW")).toString(), QString::fromUtf8(p.potem));
        if (*p.komunikat) {
            ASSERT_EQ(komunikaty.pokazane.size(), 1);
            EXPECT_TRUE(komunikaty.pokazane[0].contains(QString::fromUtf8(p.komunikat)))
                << komunikaty.pokazane[0].toStdString();
            // A conflict has its own message and must not look like a failed write, whose text
            // starts with these words.
            EXPECT_FALSE(komunikaty.pokazane[0].startsWith(U("Wystąpił błąd"))) << komunikaty.pokazane[0].toStdString();
            EXPECT_EQ(ponownie, U("Wizyta A")) << "the editor opens again with what was typed";
        } else {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
        }
    }
}

}  // namespace
