// The list of persons over a fixture database: the seven filters (typed texts matched literally), the header
// sort, the picker's choice and close, adding and editing through the patient form, and deleting a person with
// its results and loyalty cards in one go, read back by the sqlcipher tool.
#include "patients/BazaPacjentow.h"

#include "common/FakeUslugi.h"
#include "common/SqlcipherCli.h"
#include "common/ZapisKomunikatow.h"
#include "patients/ui/Osobylista.h"
#include "shell/Globalne.h"
#include "shell/ui/Okna.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

using pacjenci_test::BazaPacjentow;

namespace {

// The fixture puts six persons into the test database, opens the list window over them and lets
// each test drive the window as a user would: set texts in the filter boxes, press buttons,
// trigger menu entries. What the window then lists is read by Lista() from the query it shares
// with the data module, and by Siatka() from the grid's model. Messages and the delete question go
// into komunikaty and pytania instead of dialogs, so no test waits for an answer.
class ListaOsob : public BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        // A fatal assertion inside the base SetUp returns from that function alone, so the state
        // is checked here before rows are inserted into a database that may not be ready.
        ASSERT_FALSE(HasFatalFailure());
        const auto osoba = [this](const char* nazwisko, const char* imie, const char* karta, const char* pesel,
                                  const char* ur, const char* adres, const char* tel, const char* jedn, int archiwum) {
            return Pacjent({{QStringLiteral("NAZWISKO"), QString::fromUtf8(nazwisko)},
                            {QStringLiteral("IMIE"), QString::fromUtf8(imie)},
                            {QStringLiteral("KARTA"), QString::fromUtf8(karta)},
                            {QStringLiteral("PESEL"), QString::fromUtf8(pesel)},
                            {QStringLiteral("dataUrodzenia"), QString::fromUtf8(ur)},
                            {QStringLiteral("ADRES"), QString::fromUtf8(adres)},
                            {QStringLiteral("TELEFON"), QString::fromUtf8(tel)},
                            {QStringLiteral("LekarzProwadzacy"), QString::fromUtf8(jedn)},
                            {QStringLiteral("archiwum"), archiwum}});
        };
        // Two persons share the surname Kowalska, so the order of first names within a surname
        // shows. Only this id is kept, because the picker test compares it with the chosen person.
        kowalska = osoba("Kowalska", "Anna", "A-1", "80010112345", "1980-01-01", "Kraków", "601234567",
                         "Poradnia Zdrowie", 0);
        // The archived person, missing from the list until a filter runs. The card "A_1" and the
        // phone "12%34" hold the SQL wildcards as plain characters.
        osoba("Kowal", "Piotr", "A_1", "81020212345", "1981-02-02", "Nowy Sącz", "12%34", "Szpital Miejski", 1);
        // A decoy for wildcard matching: its card "AB1" would fit "A_" and its phone "12034" would
        // fit "2%3" if these were taken as patterns. The birth date is in 1980 but the PESEL
        // begins with 75, which tells a search by date from one by PESEL.
        osoba("Kozioł", "Jan", "AB1", "75030312345", "1980-12-24", "Zakopane", "12034", "", 0);
        osoba("Makowski", "Adam", "B-7", "90040412345", "1990-04-04", "Stary Sącz", "700800900", "", 0);
        // Apostrophes in both the surname and the unit would end a quoted SQL text early if a
        // filter pasted them into the statement unescaped.
        osoba("O'Brien", "Sean", "C-1", "", "1979-05-05", "Dublin", "", "Poradnia O'Neill", 0);
        osoba("Kowalska", "Aleksandra", "A-2", "85060612345", "1985-06-06", "Kraków", "", "", 0);
        // The window is created after the rows are in, so whatever it loads sees all six persons.
        okno = std::make_unique<TFormBazaOsob>();
        okno->Komunikaty = &komunikaty;
        // Answers yes to the delete question and keeps its text. A test that needs a refusal
        // replaces this hook.
        okno->ZapytajUsun = [this](const QString& p) {
            pytania << p;
            return true;
        };
    }
    void TearDown() override
    {
        // The window works on the data module's query, so it goes first, then the remaining
        // windows, and the database under them last.
        okno.reset();
        Okna::ZniszczWszystkie();
        // A global flag that the filter test switches on. It is reset here so that a test which
        // ended early cannot pass it on to the next one.
        WersjaIrlandzka = false;
        BazaPacjentow::TearDown();
    }

    /// "Surname First-name" of every listed row, in the list's order.
    QStringList Lista()
    {
        QStringList w;
        mir::TADOQuery& q = dm->ADOQueryPacjenciRejestracja;
        // A closed query gives a marker instead of an empty list. Otherwise a case that expects no
        // rows, such as the filter "%", would pass although no query had run.
        if (!q.Active())
            return {QStringLiteral("<closed>")};
        // Read without moving the cursor: the window acts on its current row.
        q.RecordCount();
        // Finds a column by name without regard to case and gives -1 when the query has no such
        // column, so the helper does not depend on the order of the selected columns.
        const auto pole = [&q](const char* nazwa) {
            for (int i = 0; i < q.FieldCount(); ++i)
                if (q.Fields(i).FieldName().compare(QLatin1String(nazwa), Qt::CaseInsensitive) == 0)
                    return i;
            return -1;
        };
        const int nazwisko = pole("NAZWISKO"), imie = pole("IMIE");
        // ValueAt reads a given row directly, which leaves the current row, the one that edit and
        // delete work on, where the window put it.
        for (int r = 0; r < q.FetchedRows(); ++r)
            w << q.ValueAt(r, nazwisko).toString() + QLatin1Char(' ') + q.ValueAt(r, imie).toString();
        return w;
    }
    /// What the grid itself shows in the surname column.
    QStringList Siatka()
    {
        QStringList w;
        QAbstractItemModel* m = okno->DBAdvGridNabywcy->model();
        // A model may load its rows in portions, and rowCount() counts the loaded ones, so
        // everything is fetched before counting.
        while (m->canFetchMore({}))
            m->fetchMore({});
        // Column 3 is the surname; the header test below reads the same column as "Nazwisko".
        for (int r = 0; r < m->rowCount(); ++r)
            w << m->index(r, 3).data().toString();
        return w;
    }

    FakeUslugi zastepcze;
    wspolne::ZapisKomunikatow komunikaty;
    QStringList pytania;
    std::unique_ptr<TFormBazaOsob> okno;
    // Stays -1, the value the window uses for "nobody", until SetUp has inserted the person.
    int kowalska = -1;
};

TEST_F(ListaOsob, FiltryDosloownieWKolejnosciNazwisk)
{
    struct Przypadek {
        const char* nazwa;
        // A pointer to member names the filter box without needing a window, so one table can
        // cover all seven boxes and the loop applies it to the current window.
        QComboBox* TFormBazaOsob::*pole;
        const char* tekst;
        bool irlandzka;
        QStringList oczekiwane;
    };
    // Surname and PESEL match from the start: "0101" lies inside 80010112345 and still finds
    // nobody. Address, phone and unit match anywhere, as "800" does in 700800900. The wildcard
    // cases show literal matching: "A_" as a pattern would list the cards A-1, A_1, AB1 and A-2,
    // but one person is expected.
    const Przypadek przypadki[] = {
        // Archived patients are listed once a filter runs; "Makowski" holds "ko" but does not begin with it.
        {"Ko w nazwisku", &TFormBazaOsob::AdvOfficeComboBoxNAZWISKO, "Ko", false,
         {"Kowal Piotr", "Kowalska Aleksandra", "Kowalska Anna", "Kozioł Jan"}},
        {"wielkość liter", &TFormBazaOsob::AdvOfficeComboBoxNAZWISKO, "kOZ", false, {"Kozioł Jan"}},
        {"środek miejscowości", &TFormBazaOsob::AdvOfficeComboBoxAdres, "Sącz", false,
         {"Kowal Piotr", "Makowski Adam"}},
        {"środek telefonu", &TFormBazaOsob::AdvOfficeComboBoxTelefon, "800", false, {"Makowski Adam"}},
        {"apostrof", &TFormBazaOsob::AdvOfficeComboBoxNAZWISKO, "O'B", false, {"O'Brien Sean"}},
        {"apostrof w jednostce", &TFormBazaOsob::AdvOfficeComboBoxJedKier, "O'Neill", false, {"O'Brien Sean"}},
        {"procent dosłownie", &TFormBazaOsob::AdvOfficeComboBoxTelefon, "2%3", false, {"Kowal Piotr"}},
        {"podkreślenie dosłownie", &TFormBazaOsob::AdvOfficeComboBoxKARTA, "A_", false, {"Kowal Piotr"}},
        {"sam procent", &TFormBazaOsob::AdvOfficeComboBoxNAZWISKO, "%", false, {}},
        {"początek karty", &TFormBazaOsob::AdvOfficeComboBoxKARTA, "A-", false,
         {"Kowalska Aleksandra", "Kowalska Anna"}},
        {"początek imienia", &TFormBazaOsob::AdvOfficeComboBoxIMIE, "Al", false, {"Kowalska Aleksandra"}},
        {"PESEL od początku", &TFormBazaOsob::AdvOfficeComboBoxPESEL, "80", false, {"Kowalska Anna"}},
        {"środek PESEL nie", &TFormBazaOsob::AdvOfficeComboBoxPESEL, "0101", false, {}},
        {"D.O.B. 1980", &TFormBazaOsob::AdvOfficeComboBoxPESEL, "1980", true, {"Kowalska Anna", "Kozioł Jan"}},
        {"jednostka w środku", &TFormBazaOsob::AdvOfficeComboBoxJedKier, "miejski", false, {"Kowal Piotr"}},
    };
    for (const Przypadek& p : przypadki) {
        // Set before the filter runs, because in the Irish version the PESEL box searches the
        // birth date: "1980" then finds 1980-01-01 and 1980-12-24, although the second person's
        // PESEL begins with 75.
        WersjaIrlandzka = p.irlandzka;
        // Empties the boxes so that the text of the previous case does not narrow this one.
        okno->AdvGlowButton5Click(nullptr);
        // The surname box starts a filter on every change of its text. The lock is held while the
        // text is set, so each case, whichever box it uses, is the result of the one explicit
        // ZmianaFiltru() call.
        okno->BlokadaFiltru = true;
        (okno.get()->*p.pole)->setEditText(QString::fromUtf8(p.tekst));
        okno->BlokadaFiltru = false;
        okno->ZmianaFiltru();
        QStringList oczekiwane = p.oczekiwane;
        EXPECT_EQ(Lista(), oczekiwane) << p.nazwa;
        // Compares the row count of the grid as well, since a grid that missed the reload would
        // still show the rows of the previous case.
        EXPECT_EQ(Siatka().size(), oczekiwane.size()) << p.nazwa;
    }
    // Two filters together narrow the list.
    WersjaIrlandzka = false;
    // The address alone would leave both Kowalskas of Kraków; "An" in the first name then drops
    // Aleksandra. The lower-case "kraków" also shows that case is ignored for a word with a Polish
    // letter.
    okno->AdvGlowButton5Click(nullptr);
    okno->AdvOfficeComboBoxAdres->setEditText(QStringLiteral("kraków"));
    okno->AdvOfficeComboBoxIMIE->setEditText(QStringLiteral("An"));
    okno->ZmianaFiltru();
    EXPECT_EQ(Lista(), QStringList{QStringLiteral("Kowalska Anna")});
}

TEST_F(ListaOsob, KiedyFiltryBiegna)
{
    okno->Przygotuj(-1, false);
    // Called directly with a null sender this empties the boxes without reloading. The button's
    // own click() further down does reload, and it lists all six persons.
    okno->AdvGlowButton5Click(nullptr);
    // Before its first filter the list shows the active patients only.
    QTimer::singleShot(0, okno.get(), [this] {
        // Five of the six: Kowal is archived. Within the surname Kowalska the first names are in
        // order too.
        EXPECT_EQ(Lista(), (QStringList{"Kowalska Aleksandra", "Kowalska Anna", "Kozioł Jan", "Makowski Adam",
                                        "O'Brien Sean"}));
        // "Nazwisko" runs on every change of its text.
        QTest::keyClicks(okno->AdvOfficeComboBoxNAZWISKO->lineEdit(), QStringLiteral("Koz"));
        // Each typed letter ran the filter, and the text "Koz" it ended with leaves one person
        // without Enter being pressed.
        EXPECT_EQ(Lista(), QStringList{QStringLiteral("Kozioł Jan")});
        // "Adres" runs on Enter only.
        okno->AdvOfficeComboBoxNAZWISKO->setEditText(QString());
        QTest::keyClicks(okno->AdvOfficeComboBoxAdres->lineEdit(), QStringLiteral("Dublin"));
        // Emptying the surname box already ran a filter with no text, which brought back all six,
        // the archived person included. Typing the address has not changed that yet.
        EXPECT_EQ(Lista().size(), 6);
        QTest::keyClick(okno->AdvOfficeComboBoxAdres->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(Lista(), QStringList{QStringLiteral("O'Brien Sean")});
        EXPECT_TRUE(okno->isVisible()) << "Enter in a filter does not close the window";
        // "Usuń filtr" lists everybody, archived persons too.
        okno->AdvGlowButton5->click();
        EXPECT_EQ(Lista().size(), 6);
        EXPECT_TRUE(okno->AdvOfficeComboBoxAdres->currentText().isEmpty());
        // Ends the modal loop; without it ShowModal() below would not return.
        okno->reject();
    });
    // ShowModal() runs the event loop in which the queued lambda does its checks, so everything
    // above happens with the window open.
    okno->ShowModal();
}

TEST_F(ListaOsob, SortowanieNaglowkiem)
{
    okno->AdvGlowButton5Click(nullptr);
    okno->ZmianaFiltru();
    QHeaderView* h = okno->DBAdvGridNabywcy->horizontalHeader();
    // The column numbers come from the window's own field list, so the test still clicks the right
    // headers when columns are rearranged.
    const int nazwisko = int(TFormBazaOsob::PolaSiatki().indexOf(QStringLiteral("NAZWISKO")));
    const int imie = int(TFormBazaOsob::PolaSiatki().indexOf(QStringLiteral("IMIE")));
    // The signal is emitted directly, as the header does for a mouse click, without having to work
    // out a position on the screen.
    emit h->sectionClicked(nazwisko);
    EXPECT_EQ(Lista(), (QStringList{"Kowal Piotr", "Kowalska Aleksandra", "Kowalska Anna", "Kozioł Jan",
                                    "Makowski Adam", "O'Brien Sean"}));
    emit h->sectionClicked(nazwisko);
    // The second click reverses the whole order, including the first names within one surname:
    // Anna now stands before Aleksandra.
    EXPECT_EQ(Lista(), (QStringList{"O'Brien Sean", "Makowski Adam", "Kozioł Jan", "Kowalska Anna",
                                    "Kowalska Aleksandra", "Kowal Piotr"}));
    // A click on another header starts ascending again, although the previous column was left
    // descending.
    emit h->sectionClicked(imie);
    EXPECT_EQ(Lista(), (QStringList{"Makowski Adam", "Kowalska Aleksandra", "Kowalska Anna", "Kozioł Jan",
                                    "Kowal Piotr", "O'Brien Sean"}));
    emit h->sectionClicked(imie);
    EXPECT_EQ(Lista(), (QStringList{"O'Brien Sean", "Kowal Piotr", "Kozioł Jan", "Kowalska Anna",
                                    "Kowalska Aleksandra", "Makowski Adam"}));
    // The order stays with a filter.
    okno->AdvOfficeComboBoxNAZWISKO->setEditText(QStringLiteral("Kowalska"));
    // The descending order of first names set by the last click still holds: Anna comes before
    // Aleksandra, the opposite of the default.
    EXPECT_EQ(Lista(), (QStringList{"Kowalska Anna", "Kowalska Aleksandra"}));
}

TEST_F(ListaOsob, WyborIZamkniecie)
{
    // "Wybierz" on an empty list: Yes, nobody chosen.
    okno->Przygotuj(-1, true);
    okno->AdvOfficeComboBoxNAZWISKO->setEditText(QStringLiteral("Nikt"));
    QTimer::singleShot(0, okno.get(), [this] {
        EXPECT_TRUE(okno->AdvGlowButtonWybierz->isVisible());
        okno->AdvGlowButtonWybierz->click();
    });
    // The result says "chosen" even though no row was there, so a caller has to look at the id,
    // where -1 means nobody, and not at the result alone.
    EXPECT_EQ(okno->ShowModal(), TFormBazaOsob::kWybrano);
    EXPECT_EQ(okno->IdWybranejOsoby(), -1);

    // The close box: nobody chosen either, even with rows.
    okno->Przygotuj(-1, true);
    okno->AdvOfficeComboBoxNAZWISKO->setEditText(QStringLiteral("Kowalska"));
    QTimer::singleShot(0, okno.get(), [this] { okno->close(); });
    EXPECT_NE(okno->ShowModal(), TFormBazaOsob::kWybrano);
    EXPECT_EQ(okno->IdWybranejOsoby(), -1);

    // Enter in the grid chooses the current row in picker mode.
    okno->Przygotuj(-1, true);
    QTimer::singleShot(0, okno.get(), [this] {
        okno->DBAdvGridNabywcy->setFocus();
        // The second of the two Kowalskas the kept filter lists.
        okno->DBAdvGridNabywcy->setCurrentIndex(okno->DBAdvGridNabywcy->model()->index(1, 3));
        // The default order puts Aleksandra in row 0 and Anna in row 1, so the key must choose
        // Anna, whose id SetUp kept. A choice that took the first row regardless would fail on the
        // id below.
        QTest::keyClick(okno->DBAdvGridNabywcy, Qt::Key_Return);
    });
    EXPECT_EQ(okno->ShowModal(), TFormBazaOsob::kWybrano);
    EXPECT_EQ(okno->IdWybranejOsoby(), kowalska);
    EXPECT_EQ(okno->NazwaWybranejOsoby(), QStringLiteral("Kowalska Anna"));
    EXPECT_EQ(okno->LekarzProwadzacy(), QStringLiteral("Poradnia Zdrowie"));
    EXPECT_EQ(okno->WybranyTelefon, QStringLiteral("601234567"));
    // The next preparation forgets the choice but keeps the filter and the rows.
    okno->Przygotuj(-1, false);
    EXPECT_EQ(okno->IdWybranejOsoby(), -1);
    // The window is closed at this point, so isVisible() would be false for any button.
    // isVisibleTo() asks whether the button would show together with the window, which depends on
    // the mode.
    EXPECT_FALSE(okno->AdvGlowButtonWybierz->isVisibleTo(okno.get()));
    EXPECT_EQ(okno->AdvOfficeComboBoxNAZWISKO->currentText(), QStringLiteral("Kowalska"));
}

TEST_F(ListaOsob, KalendarzUstawiaFiltrPesel)
{
    // The calendar's road: clear without reloading, set the PESEL, filter.
    uslugi::TFormBazaOsob& l = *okno;
    // The calls go through the service interface, as other windows make them, and not through the
    // concrete window class.
    l.Przygotuj(-1, true);
    l.AdvGlowButton5Click();
    l.UstawFiltrPesel(QStringLiteral("8102"));
    // Neither clearing nor setting the PESEL has opened the query; the rows are loaded once, by
    // the call that follows.
    EXPECT_FALSE(dm->ADOQueryPacjenciRejestracja.Active());
    l.ZmianaFiltru();
    // "8102" begins the PESEL 81020212345 of the archived person, who is listed because a filter
    // ran.
    EXPECT_EQ(Lista(), QStringList{QStringLiteral("Kowal Piotr")});
    // Another user of the shared query does not change what the list shows at its next showing.
    ASSERT_TRUE(TMirDM::Wykonaj(dm->ADOQueryPacjenciRejestracja,
                                QStringLiteral("select * from kartoteka where IDKARTY=-1"), true));
    QTimer::singleShot(0, okno.get(), [this] { okno->reject(); });
    l.ShowModal();
    // The statement above left the shared query with no rows. Showing the window loaded its own
    // list again, with the PESEL filter still applied.
    EXPECT_EQ(Lista(), QStringList{QStringLiteral("Kowal Piotr")});
}

TEST_F(ListaOsob, StrzalkiPrzenosząDoSiatki)
{
    QTimer::singleShot(0, okno.get(), [this] {
        okno->activateWindow();
        // Keyboard focus belongs to the active window, so the focus checks make sense only after
        // activation; the short wait lets pending focus events be handled.
        EXPECT_TRUE(QTest::qWaitForWindowActive(okno.get()));
        QTest::qWait(20);
        // In an editable combo box the focus may be reported by the box or by its inner line edit,
        // so either counts.
        EXPECT_TRUE(okno->AdvOfficeComboBoxNAZWISKO->hasFocus() || okno->AdvOfficeComboBoxNAZWISKO->lineEdit()->hasFocus());
        QTest::keyClick(okno->AdvOfficeComboBoxNAZWISKO->lineEdit(), Qt::Key_Down);
        EXPECT_TRUE(okno->DBAdvGridNabywcy->hasFocus());
        okno->reject();
    });
    okno->ShowModal();
}

TEST_F(ListaOsob, DodajIEdytujPrzezFormularzOsoby)
{
    okno->Przygotuj(-1, false);
    okno->AdvGlowButton5Click(nullptr);
    okno->ZmianaFiltru();
    okno->AdvGlowButton1->click();
    // The patient form is given the shared query itself, so it works on the same rows and the same
    // current row as the list.
    EXPECT_EQ(zastepcze.pacjenci.formOsoba.zbior, &dm->ADOQueryPacjenciRejestracja);
    okno->MenuEdytuj->trigger();
    // Plain-list mode: a double click edits.
    okno->DBAdvGridNabywcyDblClickCell(1, 3);
    // Three openings, each a Przygotuj followed by a Pokaz. The first argument is true for the new
    // person and false for the two edits, from the menu and from the double click.
    EXPECT_EQ(zastepcze.Wywolania(QStringLiteral("TFormOsoba::")),
              (QStringList{"TFormOsoba::Przygotuj(true,*)", "TFormOsoba::Pokaz(-1)", "TFormOsoba::Przygotuj(false,*)",
                           "TFormOsoba::Pokaz(-1)", "TFormOsoba::Przygotuj(false,*)", "TFormOsoba::Pokaz(-1)"}));
    // Editing needs a row.
    okno->AdvOfficeComboBoxNAZWISKO->setEditText(QStringLiteral("Nikt"));
    okno->AdvGlowButton3->click();
    // Still the six calls from before: with no row listed, the edit button did not reach the form.
    EXPECT_EQ(zastepcze.Wywolania(QStringLiteral("TFormOsoba::")).size(), 6);
}

// Adds persons with dependent rows in three tables, so a delete can be checked as a whole: either
// every table loses the person's rows or none does. Pokaz() brings the person to the top of the
// list, the delete command acts on the current row, and Wiersze() counts what is left in the file.
class UsuwanieOsoby : public ListaOsob {
protected:
    /// A person with a result, a loyalty card and two card transactions.
    int OsobaZKarta(const char* nazwisko)
    {
        const int id = Pacjent({{QStringLiteral("NAZWISKO"), QString::fromUtf8(nazwisko)},
                                {QStringLiteral("IMIE"), QStringLiteral("Ewa")}});
        E(QStringLiteral("insert into wyniki (IDPAC, nazwa, typ) values (?, 'wynik', 2)"), {id});
        E(QStringLiteral("insert into karty (ID_PAC_KAR, K_NUMER) values (?, ?)"), {id, QStringLiteral("K%1").arg(id)});
        // Read right after the card's insert, because the transactions inserted next would replace
        // the last id.
        const int karta = int(db().LastInsertId());
        for (int punkty : {10, 20})
            E(QStringLiteral("insert into karty_trans (ID_KT_KARTY, ID_KT_PAC, KT_PUNKTY) values (?,?,?)"),
              {karta, id, punkty});
        return id;
    }
    /// "kartoteka|wyniki|karty|trans" rows of the person, as the sqlcipher tool reads the file.
    QString Wiersze(int id)
    {
        // arg() replaces every %1, so one id serves all four counts. An untouched person from
        // OsobaZKarta() gives "1|1|1|2".
        const QByteArray sql = QStringLiteral("select (select count(*) from kartoteka where IDKARTY=%1) || '|' ||"
                                              " (select count(*) from wyniki where IDPAC=%1) || '|' ||"
                                              " (select count(*) from karty where ID_PAC_KAR=%1) || '|' ||"
                                              " (select count(*) from karty_trans where ID_KT_PAC=%1);\n")
                                   .arg(id)
                                   .toUtf8();
        // The tool opens the file as a separate program, so it sees what was committed and not
        // what the application's own connection still holds in an open transaction.
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(plik, Klucz(), sql);
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        return QString::fromUtf8(w.wyjscie).trimmed();
    }
    void Pokaz(const char* nazwisko)
    {
        okno->AdvGlowButton5Click(nullptr);
        okno->AdvOfficeComboBoxNAZWISKO->setEditText(QString::fromUtf8(nazwisko));
    }
};

TEST_F(UsuwanieOsoby, ZWizytaOdmowa)
{
    const int id = OsobaZKarta("Zwizyta");
    E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY) values (?, '2026-01-01 00:00:00')"), {id});
    Pokaz("Zwizyta");
    okno->AdvGlowButton4->click();
    // The question comes first and the visit is found after the user's yes, hence both one
    // question and one message.
    EXPECT_EQ(pytania, QStringList{QStringLiteral("Czy chcesz usunąć wybranego pacjenta?")});
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Nie można usunąć wybranej osoby, ponieważ do osoby dopisane są już wizyty!")});
    EXPECT_EQ(Wiersze(id), QStringLiteral("1|1|1|2"));
}

TEST_F(UsuwanieOsoby, BezWizytZWynikamiIKartami)
{
    const int id = OsobaZKarta("Bezwizyt");
    // The name begins with the same text, so the filter lists both persons, and the delete must go
    // by the person's id and not by what the filter matches.
    const int inny = OsobaZKarta("Bezwizytowy");
    Pokaz("Bezwizyt");
    // Fatal on purpose: the delete takes the current row, the first one here, so with another
    // order the checks below would speak about the wrong person.
    ASSERT_EQ(Lista(), (QStringList{"Bezwizyt Ewa", "Bezwizytowy Ewa"}));
    okno->MenuUsun->trigger();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('|').toStdString();
    EXPECT_EQ(Wiersze(id), QStringLiteral("0|0|0|0"));
    EXPECT_EQ(Wiersze(inny), QStringLiteral("1|1|1|2"));
    // The list no longer shows the person.
    EXPECT_EQ(Lista(), QStringList{QStringLiteral("Bezwizytowy Ewa")});
    // "No" deletes nothing.
    okno->ZapytajUsun = [](const QString&) { return false; };
    // The deleted person is gone from the list, so this click concerns the remaining one, whose
    // rows must all still be there.
    okno->AdvGlowButton4->click();
    EXPECT_EQ(Wiersze(inny), QStringLiteral("1|1|1|2"));
}

TEST_F(UsuwanieOsoby, AwariaNieUsuwaNiczego)
{
    const int id = OsobaZKarta("Awaria");
    // The cards' delete fails after the results' delete ran: the results must come back.
    E(QStringLiteral("create trigger awaria before delete on karty begin select raise(abort, 'awaria'); end"));
    Pokaz("Awaria");
    okno->AdvGlowButton4->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie udało się usunąć pacjenta.")});
    // The second number is the result row. It had been deleted before the trigger stopped the
    // card's delete, so a 1 here means the steps share one transaction.
    EXPECT_EQ(Wiersze(id), QStringLiteral("1|1|1|2"));
    EXPECT_EQ(Lista(), QStringList{QStringLiteral("Awaria Ewa")});
}

TEST_F(ListaOsob, WersjaIrlandzkaEtykiety)
{
    okno->UstawWersjeIrlandzka(true);
    // The filter label names the birth date because the PESEL box searches that date in this
    // version, while the grid keeps separate columns for the number and the date.
    EXPECT_EQ(okno->LabelPESEL->text(), QStringLiteral("D.O.B."));
    QAbstractItemModel* m = okno->DBAdvGridNabywcy->model();
    QStringList naglowki;
    for (int c = 3; c <= 6; ++c)
        naglowki << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(naglowki, (QStringList{"Surname", "Name", "P.P.S. No.", "D.O.B."}));
    // Switching back must restore every text, so the same labels and columns are read again in
    // Polish.
    okno->UstawWersjeIrlandzka(false);
    naglowki.clear();
    for (int c = 3; c <= 6; ++c)
        naglowki << m->headerData(c, Qt::Horizontal).toString().trimmed();
    // The PESEL column has its header like every other.
    EXPECT_EQ(naglowki, (QStringList{"Nazwisko", "Imię", "PESEL", "Data ur."}));
    EXPECT_EQ(okno->LabelPESEL->text(), QStringLiteral("PESEL"));
}

}  // namespace

namespace {

TEST_F(ListaOsob, UkladOknaNicNieUciete)
{
    // Picker mode, so that the "Wybierz" button is shown and measured with the others.
    okno->Przygotuj(-1, true);
    okno->AdvGlowButton5Click(nullptr);
    okno->ZmianaFiltru();
    okno->resize(1100, 600);
    okno->show();
    // Widths are settled by the layout when the window is shown; before that the comparison would
    // measure default sizes.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    // A label narrower than its size hint would cut off its text.
    for (QLabel* l : {okno->LabelKarta, okno->LabelNazwisko, okno->LabelImie, okno->LabelPESEL, okno->LabelAdres,
                      okno->LabelTelefon, okno->LabelJedKier})
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
    for (QPushButton* p : {okno->AdvGlowButton5, okno->AdvGlowButton2, okno->AdvGlowButton1, okno->AdvGlowButton3,
                           okno->AdvGlowButton4, okno->AdvGlowButtonWybierz})
        EXPECT_GE(p->width(), p->sizeHint().width()) << p->text().toStdString();
    // The pop-up menu of "Wybierz funkcję ..." opens just below the button.
    okno->AdvGlowButton2->click();
    // The click has returned and the menu is still open, so the menu is shown without blocking the
    // caller.
    EXPECT_TRUE(okno->AdvPopupMenu1->isVisible());
    // (A small screen pushes it to the left, never up over the button.)
    const QPoint rog = okno->AdvGlowButton2->mapToGlobal(QPoint(0, okno->AdvGlowButton2->height()));
    EXPECT_EQ(okno->AdvPopupMenu1->pos().y(), rog.y());
    EXPECT_LE(okno->AdvPopupMenu1->pos().x(), rog.x());
    okno->AdvPopupMenu1->hide();
    // With this variable set to a folder, a picture of the window is saved there; otherwise the
    // test leaves no file.
    const QByteArray folder = qgetenv("MIR_ZRZUTY");
    if (!folder.isEmpty())
        okno->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/lista_osob.png"));
    okno->hide();
}

}  // namespace
