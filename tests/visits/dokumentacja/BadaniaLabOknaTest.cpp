// The visit window's laboratory tab over a database made from the program's template: a group's record shown
// in the grid and written back, who may change it, the save question on a selection change (also when the
// save fails), groups and tests from the laboratory dictionary, deleting and the printed summary. Stored
// records are read back with the sqlcipher tool.
#include "visits/OknoWizytyBaza.h"
#include "common/SqlcipherCli.h"
#include "data/raport/RaportForm.h"
#include "visits/GrupaBadan.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <gtest/gtest.h>

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

namespace {

// The full text of the message shown when a save fails. The recorder keeps it bare, so the tests
// compare it whole, unlike a question, which carries a "Pytanie|" prefix.
const QString kBlad =
    QStringLiteral("Wystąpił błąd podczas zapisywania danych do bazy!\n\nWpisz wyniki badań laboratoryjnych ponownie.");
const QString kPytanie = QStringLiteral("Pytanie|Czy zapisać zmiany wprowadzonych badań laboratoryjnych?");

// Fixture for the laboratory tab: patient 1 with two visits, 12 being the one the tests open and
// 11 an earlier one. Groups go straight into the table with Grupa, Edytuj opens the visit and
// reads the list, and the small helpers then act on the widgets and read them back.
class BadaniaLabOkna : public wspolne::OknoWizytyBaza {
protected:
    BadaniaLabOkna() : OknoWizytyBaza(QByteArrayLiteral("klucz badań")) {}
    void SetUp() override
    {
        // An ASSERT inside a called function only leaves that function, so the wrapper is what
        // stops SetUp when the database could not be opened.
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        MirStanowisko st = NoweStanowisko(1, QStringLiteral("Gabinet 1"));
        st.NAZWA_LEKARZA = st.NAZWA;
        st.prawa = QString(25, QLatin1Char('1'));
        // The station has to be in the lists before UtworzOkno at the end, because the window
        // builds its menus from them.
        DodajStanowisko(st);
        // PrzygotujBaze has already opened the patient query, so the number is written first and
        // the query reopened to pick it up. The print test expects it next to the patient's name.
        E("update kartoteka set PESEL = '86010112340' where IDKARTY = 1");
        dm.ADOQPacjenci.Close();
        dm.ADOQPacjenci.Open();
        // The id doubles as the day of the month: visit 11 is dated 2026-03-11 and visit 12 is
        // dated 2026-03-12.
        for (int id : {11, 12})
            E(QStringLiteral("insert into wizyty (IDWIZYTY, IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko)"
                             " values (?, 1, ?, 'Porada', 1)"),
              {id, QStringLiteral("2026-03-%1 00:00:00").arg(id)});
        komunikaty.odpowiedz = true;
        UtworzOkno();
    }

    static QString Rekord(const QList<BadanieLab>& b) { return TekstGrupyBadan(b); }
    // Stores one group of patient 1 under the given visit and returns its id, taken as the highest
    // in the table. The window does not learn of the row until the list is read again, so groups
    // are added before Edytuj or followed by another call of it.
    int Grupa(int wizyta, const QString& nazwa, const QString& rekord, const char* dzien = "2026-03-05")
    {
        E(QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, data, nazwa, typ, wartosc) values (1,?,?,?,3,?)"),
          {wizyta, QString::fromLatin1(dzien), nazwa, rekord});
        return W(QStringLiteral("select max(id_wynik) from wyniki")).toInt();
    }
    // Opens visit `id` in the window the way the tests need it, with or without the laboratory
    // right. It can be called repeatedly in one test to reread the list after rows were added or a
    // setting was changed.
    void Edytuj(int id, bool prawo = true)
    {
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->TylkoDoOdczytu = false;
        okno->Przygotuj(1, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        // Set after Przygotuj so that the value given here is the one in force when the list is
        // loaded; the load comes last for the same reason. The -1 asks for no particular group,
        // where a group's id would preselect it.
        okno->PrawoLaboratorium = prawo;
        okno->WczytajBadaniaLab(1, -1);
    }
    QTreeWidget* Lista() const { return okno->ListViewBadaLabLista; }
    QTableWidget* Siatka() const { return okno->AdvStringGrid1; }
    // Picks a group by the name in column 2, the first match winning. Changing the current item
    // sets off the window's own selection handling, so a pending edit brings up the save question
    // inside this call and its answer must be prepared beforehand. An unknown name fails the test
    // but does not stop it.
    void Wybierz(const QString& nazwa)
    {
        for (int i = 0; i < Lista()->topLevelItemCount(); ++i)
            if (Lista()->topLevelItem(i)->text(2) == nazwa) {
                Lista()->setCurrentItem(Lista()->topLevelItem(i));
                return;
            }
        ADD_FAILURE() << "no group " << nazwa.toStdString();
    }
    // Reads the selection rather than the current item, since Qt keeps the two apart and a refused
    // change of group has to restore what the user sees as selected.
    QString Wybrana() const
    {
        const QList<QTreeWidgetItem*> w = Lista()->selectedItems();
        return w.isEmpty() ? QString() : w.first()->text(2);
    }
    // Each grid row as name|value|remark. An empty remark leaves a trailing bar, as in "CRP|1|",
    // and a cell without an item reads as empty text.
    QStringList Wiersze() const
    {
        QStringList w;
        for (int r = 0; r < Siatka()->rowCount(); ++r) {
            QStringList k;
            for (int c = 0; c < 3; ++c)
                k << (Siatka()->item(r, c) ? Siatka()->item(r, c)->text() : QString());
            w << k.join(QLatin1Char('|'));
        }
        return w;
    }
    // Setting the text of an item makes the table emit its change signal, as a finished edit
    // would. It does not consult the editable flag, and the cell must already have an item.
    void Wpisz(int r, int c, const QString& tekst) { Siatka()->item(r, c)->setText(tekst); }
    /// The stored tests of a group as the sqlcipher tool reads its record.
    QList<BadanieLab> Zapisane(int id)
    {
        // The tool prints CR LF inside the value as they are: the record reader takes both.
        return BadaniaZTekstu(Narzedziem(QStringLiteral("select wartosc from wyniki where id_wynik=%1").arg(id)));
    }
    // From this call on every UPDATE of the results table is aborted and leaves its row as it was,
    // while inserts and deletes still work. The trigger stays in this test's copy of the database
    // until the test ends.
    void ZablokujZapis() { E("create trigger bez_zapisu before update on wyniki begin select raise(abort, 'blokada'); end"); }
};

// Follows one record all the way: from the table into the grid, through edits of value, remark and
// date, and back into the file, with an empty group beside it that must stay untouched.
TEST_F(BadaniaLabOkna, RekordWSiatceIZPowrotem)
{
    const int pusta = Grupa(12, QStringLiteral("Pusta"), Rekord({}), "2026-03-01");
    const int morf = Grupa(12, QStringLiteral("Morfologia"),
                           Rekord({{"Hemoglobina", "13,5", ""}, {"Leukocyty", "6,1", "po posiłku"}}), "2026-03-04");
    Edytuj(12);
    // The number in the caption counts groups, not tests; an empty group counts too, as the later
    // test with three empty groups and "(3)" shows.
    EXPECT_EQ(okno->AdvOfficePagerDolny->tabText(okno->AdvOfficePagerDolny->indexOf(okno->AdvOfficePageBadaniaLab)),
              QStringLiteral("Badania lab. (2)"));
    EXPECT_TRUE(okno->ButtonDrukujBadaniaLab->isEnabled());
    EXPECT_EQ(okno->GroupBoxGrupaBadan->title(), QStringLiteral("Wybierz grupę badań"));

    Wybierz(QStringLiteral("Pusta"));
    EXPECT_EQ(Siatka()->rowCount(), 0) << "only the header";
    Wybierz(QStringLiteral("Morfologia"));
    EXPECT_EQ(Wiersze(), (QStringList{"Hemoglobina|13,5|", "Leukocyty|6,1|po posiłku"}));
    EXPECT_EQ(okno->AdvEditGrupa->text(), QStringLiteral("Morfologia"));
    EXPECT_EQ(okno->DateTimePickerDataGrupyBadan->date(), QDate(2026, 3, 4));
    // The layout: the header's titles, the value right-aligned and bold, value and remark on a pale yellow.
    QStringList naglowki;
    for (int c = 0; c < 3; ++c)
        naglowki << Siatka()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(naglowki, (QStringList{"Nazwa badania", "Wartość", "Uwagi"}));
    EXPECT_EQ(Siatka()->columnWidth(0), 250);
    EXPECT_EQ(Siatka()->rowHeight(0), 25);
    EXPECT_TRUE(Siatka()->item(0, 1)->font().bold());
    EXPECT_TRUE(Siatka()->item(0, 1)->textAlignment() & Qt::AlignRight);
    EXPECT_EQ(Siatka()->item(0, 2)->background().color(), QColor(0xFF, 0xFF, 0xE1));
    // Filling the grid from a record also sets cell texts, and that must not pass for an edit by
    // the user.
    EXPECT_FALSE(okno->ButtonBadanieLabZapisz->isEnabled());

    // The spaces and the tab around the typed text are cut off on saving: "  14,0 \t" is stored as
    // "14,0" and " na czczo " as "na czczo".
    Wpisz(0, 1, QStringLiteral("  14,0 \t"));
    Wpisz(1, 2, QStringLiteral(" na czczo "));
    okno->DateTimePickerDataGrupyBadan->setDate(QDate(2026, 3, 6));
    EXPECT_TRUE(okno->ButtonBadanieLabZapisz->isEnabled());
    okno->ButtonBadanieLabZapisz->click();
    EXPECT_FALSE(okno->ZmianyBadanLab);
    EXPECT_FALSE(okno->ButtonBadanieLabZapisz->isEnabled());
    // Read by a separate process from the database file, so the values must really have been
    // written and not just be held by the window.
    EXPECT_EQ(Zapisane(morf), (QList<BadanieLab>{{"Hemoglobina", "14,0", ""}, {"Leukocyty", "6,1", "na czczo"}}));
    EXPECT_EQ(Narzedziem(QStringLiteral("select date(data) from wyniki where id_wynik=%1").arg(morf)), "2026-03-06");
    // The list row follows the saved date without the test reloading the list; it shows
    // day-month-year, while the table holds 2026-03-06.
    EXPECT_EQ(Lista()->currentItem()->text(1), QStringLiteral("06-03-2026"));
    EXPECT_EQ(Zapisane(pusta), QList<BadanieLab>());
}

// Editing needs the laboratory right and, for a group of another visit, also the setting "T". So
// "Poprzednia" with the right is locked under "N" and open under "T", and without the right even
// the visit's own group stays locked.
TEST_F(BadaniaLabOkna, KtoMozeZmieniacGrupe)
{
    Grupa(12, QStringLiteral("Ta wizyta"), Rekord({{"A", "1", ""}}));
    Grupa(11, QStringLiteral("Poprzednia"), Rekord({{"B", "2", ""}}));
    const struct {
        const char* grupa;
        bool prawo;
        const char* poprzednie;
        bool edycja;
    } przypadki[] = {
        {"Ta wizyta", true, "N", true},   {"Poprzednia", true, "N", false}, {"Poprzednia", true, "T", true},
        {"Ta wizyta", false, "T", false}, {"Poprzednia", false, "T", false},
    };
    for (const auto& p : przypadki) {
        // Set before the visit is opened and the group chosen, so that both steps work under the
        // setting of this case.
        WartosciUruchomienia.EdycjaDanychPoprzednichWizyt = QString::fromLatin1(p.poprzednie);
        Edytuj(12, p.prawo);
        Wybierz(QString::fromUtf8(p.grupa));
        const std::string opis = std::string(p.grupa) + (p.prawo ? " L " : " - ") + p.poprzednie;
        EXPECT_EQ(okno->AdvEditGrupa->isEnabled(), p.edycja) << opis;
        EXPECT_EQ(okno->DateTimePickerDataGrupyBadan->isEnabled(), p.edycja) << opis;
        EXPECT_EQ(bool(Siatka()->item(0, 1)->flags() & Qt::ItemIsEditable), p.edycja) << opis;
        EXPECT_EQ(Siatka()->editTriggers() != QAbstractItemView::NoEditTriggers, p.edycja) << opis;
        // The window is never shown here, so isVisible would be false for every child; isHidden
        // tells whether the widget itself was hidden.
        EXPECT_EQ(!okno->PanelBadan->isHidden(), p.edycja) << opis;
        // The add button depends on the right alone: in the case "Poprzednia", right, "N" the
        // group is locked, yet a new one can still be added.
        EXPECT_EQ(okno->ButtonBadanieLabDodaj->isHidden(), !p.prawo) << opis;
    }
}

// Takes the question through its three outcomes in one run, each starting from the state the one
// before left: 90 is saved as 95, 120 is thrown away, and 130 cannot be saved.
TEST_F(BadaniaLabOkna, ZmianaZaznaczeniaPytaOZapis)
{
    const int a = Grupa(12, QStringLiteral("A"), Rekord({{"Glukoza", "90", ""}}), "2026-03-05");
    Grupa(12, QStringLiteral("B"), Rekord({{"CRP", "1", ""}}), "2026-03-04");
    Edytuj(12);

    // Yes: stored before the other group is shown.
    Wybierz(QStringLiteral("A"));
    Wpisz(0, 1, QStringLiteral("95"));
    // The answer is queued before the selection changes, because the question is asked and
    // answered within Wybierz.
    komunikaty.odpowiedzi = {true};
    Wybierz(QStringLiteral("B"));
    EXPECT_EQ(komunikaty.pytania, QStringList{kPytanie});
    EXPECT_EQ(Zapisane(a), (QList<BadanieLab>{{"Glukoza", "95", ""}}));
    EXPECT_EQ(Wiersze(), QStringList{"CRP|1|"});

    // No: the edit is dropped.
    Wybierz(QStringLiteral("A"));
    Wpisz(0, 1, QStringLiteral("120"));
    komunikaty.odpowiedzi = {false};
    Wybierz(QStringLiteral("B"));
    EXPECT_EQ(Zapisane(a), (QList<BadanieLab>{{"Glukoza", "95", ""}}));
    // Group B was not edited, so going back raises no question, and A is shown from its stored
    // record: 95, not the dropped 120.
    Wybierz(QStringLiteral("A"));
    EXPECT_EQ(Wiersze(), QStringList{"Glukoza|95|"});

    // Yes, and the save fails: the message, and the unsaved group stays open, selected and changed.
    Wpisz(0, 1, QStringLiteral("130"));
    // Blocked only now, after the first save had to succeed; the typed 130 is already waiting in
    // the grid.
    ZablokujZapis();
    // The recorder accumulates, and the two questions asked above would otherwise be counted with
    // this one.
    komunikaty.pytania.clear();
    komunikaty.odpowiedzi = {true};
    Wybierz(QStringLiteral("B"));
    // Exactly one question: putting the selection back on A after the failed save must not ask
    // again.
    EXPECT_EQ(komunikaty.pytania, QStringList{kPytanie});
    EXPECT_EQ(komunikaty.pokazane, QStringList{kBlad});
    EXPECT_EQ(Wybrana(), QStringLiteral("A"));
    EXPECT_EQ(Wiersze(), QStringList{"Glukoza|130|"});
    EXPECT_TRUE(okno->ZmianyBadanLab);
    EXPECT_TRUE(okno->ButtonBadanieLabZapisz->isEnabled());
    // The id of the open group has to agree with the restored selection; were it B's, a later save
    // of these values would be aimed at the wrong record.
    EXPECT_EQ(okno->IdGrupyBadanLab, a);
    EXPECT_EQ(Zapisane(a), (QList<BadanieLab>{{"Glukoza", "95", ""}}));

    // "Zapisz" fails the same way and keeps the values.
    komunikaty.pokazane.clear();
    // The button saves without asking, so the block is met here on a second path. The trigger is
    // still in place.
    okno->ButtonBadanieLabZapisz->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{kBlad});
    EXPECT_TRUE(okno->ZmianyBadanLab);
    EXPECT_EQ(Wiersze(), QStringList{"Glukoza|130|"});
}

// Runs a group through its life with a scripted dictionary dialog: created with its tests,
// extended, emptied and saved, and finally a cancelled dialog that must change nothing.
TEST_F(BadaniaLabOkna, GrupaITestyZeSlownika)
{
    Edytuj(12);
    fake::FormSlownikWybor& s = uslugi.wizyty.formSlownikWybor;
    s.wstawiono = true;
    s.wynik.WybranaGrupa = QStringLiteral("Morfologia");
    // The line break inside a name must end up as a single space, for CR LF here as for the lone
    // LF in the tests added later.
    s.wynik.PozycjeGrupy = {QStringLiteral("Hemoglobina"), QStringLiteral("Leukocyty\r\nogółem")};
    uslugi.wywolania.clear();
    okno->ButtonBadanieLabDodaj->click();
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::")),
              (QStringList{"TFormSlownikWybor::WstawZeSlownika(BADANIA_LABORATORYJNE,Grupy badań laboratoryjnych,false)",
                           "TFormSlownikWybor::Tryby(true,true)"}));
    // The dialog object is shared between uses, so a mode left on would carry over to the next
    // one.
    EXPECT_FALSE(s.trybDodawaniaICD9) << "switched off afterwards";
    // The row is in the file straight after the dialog, before any press of the save button, and
    // it belongs to visit 12 and patient 1.
    EXPECT_EQ(Narzedziem("select nazwa || '|' || typ || '|' || ID_WYNIK_WIZYTA || '|' || IDPAC from wyniki"),
              QStringLiteral("Morfologia|3|12|1"));
    const int id = W(QStringLiteral("select max(id_wynik) from wyniki")).toInt();
    EXPECT_EQ(Zapisane(id), (QList<BadanieLab>{{"Hemoglobina", "", ""}, {"Leukocyty ogółem", "", ""}}));
    EXPECT_EQ(Wybrana(), QStringLiteral("Morfologia"));
    EXPECT_EQ(Wiersze(), (QStringList{"Hemoglobina||", "Leukocyty ogółem||"}));
    EXPECT_TRUE(Lista()->currentItem()->font(2).bold());

    // Tests are appended in the dictionary's order; the group is changed.
    s.wynik.Wybrane = {QStringLiteral("CRP"), QStringLiteral("OB\nwg Westergrena")};
    uslugi.wywolania.clear();
    okno->ButtonBadanieItemAdd->click();
    // The first argument tells the two uses apart: true when a whole group is chosen, false when
    // single tests are picked for the open group.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::Tryby")), QStringList{"TFormSlownikWybor::Tryby(false,true)"});
    EXPECT_EQ(Wiersze(), (QStringList{"Hemoglobina||", "Leukocyty ogółem||", "CRP||", "OB wg Westergrena||"}));
    EXPECT_TRUE(okno->ButtonBadanieLabZapisz->isEnabled());

    // Removing every test and saving stores ILOSC 0.
    komunikaty.odpowiedz = true;
    // Deletes from the bottom up. The button acts on the current row, so that is set each time,
    // and the ASSERT ends the test if the button is disabled, where the loop would otherwise never
    // finish. Two tests of the group and two added ones make the four questions checked below.
    while (Siatka()->rowCount() > 0) {
        Siatka()->setCurrentCell(Siatka()->rowCount() - 1, 0);
        ASSERT_TRUE(okno->ButtonBadanieItemDelete->isEnabled());
        okno->ButtonBadanieItemDelete->click();
    }
    EXPECT_EQ(komunikaty.pytania.count(QStringLiteral("Pytanie|Czy chcesz usunąć wybrane badanie?")), 4);
    okno->ButtonBadanieLabZapisz->click();
    // Read as a plain report instead of through Zapisane, which would give only a list of tests;
    // this way the stored count "0" can be checked, and that no entry of a removed test is left
    // beside it.
    mir::RaportForm r;
    mir::WczytajRaportZTekstu(r, Narzedziem(QStringLiteral("select wartosc from wyniki where id_wynik=%1").arg(id)));
    EXPECT_EQ(mir::ZnajdzPozycjeRaportu(r, QStringLiteral("ILOSC")).Wartosc, QStringLiteral("0"));
    EXPECT_EQ(r.Pozycje.size(), 1);

    // Without a confirmed choice nothing is added.
    s.wstawiono = false;
    // The dialog still holds the earlier group and tests, so it is the unset confirmation alone
    // that keeps a second row from being stored.
    okno->ButtonBadanieLabDodaj->click();
    EXPECT_EQ(Narzedziem("select count(*) from wyniki"), "1");
}

// The setting "T" opens groups of other visits for editing but not for deletion: the button is
// enabled, and the refusal comes only on the click.
TEST_F(BadaniaLabOkna, GrupyInnejWizytyNieUsunie)
{
    const int inna = Grupa(11, QStringLiteral("Poprzednia"), Rekord({{"A", "1", ""}}));
    const int ta = Grupa(12, QStringLiteral("Ta"), Rekord({{"B", "2", ""}}));
    WartosciUruchomienia.EdycjaDanychPoprzednichWizyt = QStringLiteral("T");
    Edytuj(12);
    Wybierz(QStringLiteral("Poprzednia"));
    EXPECT_TRUE(okno->ButtonBadanieLabUsun->isEnabled()) << "210 enables the button";
    okno->ButtonBadanieLabUsun->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{"Nie można usunąć danych wprowadzonych podczas innej wizyty!"});
    // The refusal comes before the confirmation question, so the user is not asked about something
    // that will not happen.
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
    Wybierz(QStringLiteral("Ta"));
    okno->ButtonBadanieLabUsun->click();
    EXPECT_EQ(komunikaty.pytania, QStringList{"Pytanie|Czy chcesz usunąć wybraną grupę badań laboratoryjnych?"});
    EXPECT_EQ(Narzedziem("select id_wynik from wyniki"), QString::number(inna));
    EXPECT_EQ(Lista()->topLevelItemCount(), 1);
    // With the open group gone there is none selected, which the window marks with -1; the count
    // in the caption drops with it.
    EXPECT_EQ(okno->IdGrupyBadanLab, -1);
    EXPECT_EQ(okno->AdvOfficePagerDolny->tabText(okno->AdvOfficePagerDolny->indexOf(okno->AdvOfficePageBadaniaLab)),
              QStringLiteral("Badania lab. (1)"));
    (void)ta;
}

// The printout gets the groups newest first, whichever visit they belong to.
TEST_F(BadaniaLabOkna, WydrukListyWKolejnosci)
{
    Edytuj(12);
    EXPECT_FALSE(okno->ButtonDrukujBadaniaLab->isEnabled()) << "nothing to print";
    const QString r1 = Rekord({{"A", "1", ""}});
    const QString r2 = Rekord({{"B", "2", "x"}});
    // The older group is inserted first, so the order expected in the printout can only come from
    // the dates, not from the ids.
    Grupa(11, QStringLiteral("Starsza"), r1, "2026-02-01");
    Grupa(12, QStringLiteral("Nowsza"), r2, "2026-03-01");
    Edytuj(12);
    ASSERT_TRUE(okno->ButtonDrukujBadaniaLab->isEnabled());
    uslugi.wywolania.clear();
    okno->ButtonDrukujBadaniaLab->click();
    const QStringList z = uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::PrzygotujZestawienieBadanLab"));
    ASSERT_EQ(z.size(), 1);
    // The patient's number is the one SetUp wrote before reopening the patient query.
    EXPECT_TRUE(z[0].contains(QStringLiteral("Nowak Anna,86010112340,")));
    EXPECT_LT(z[0].indexOf(QStringLiteral("01-03-2026|Nowsza|") + r2), z[0].indexOf(QStringLiteral("01-02-2026|Starsza|") + r1));
    EXPECT_TRUE(uslugi.wywolania.contains(QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(false,-1,)")));
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::PodgladWydruku")).size(), 1);
}

TEST_F(BadaniaLabOkna, ListaWybranaGrupaPrzyciskiITytul)
{
    // Looks the page up each time it is called, so it gives the caption as it stands after the
    // latest load.
    auto tytul = [this] {
        return okno->AdvOfficePagerDolny->tabText(okno->AdvOfficePagerDolny->indexOf(okno->AdvOfficePageBadaniaLab));
    };
    // No group: the plain caption and nothing to print.
    Edytuj(12);
    EXPECT_EQ(tytul(), QStringLiteral("Badania lab."));
    EXPECT_FALSE(okno->ButtonDrukujBadaniaLab->isEnabled());

    Grupa(12, QStringLiteral("Lipidogram"), Rekord({}), "2026-03-01");
    const int morf = Grupa(11, QStringLiteral("Morfologia"), Rekord({}), "2026-03-04");
    Grupa(12, QStringLiteral("Glukoza"), Rekord({}), "2026-03-02");
    for (bool prawo : {true, false}) {
        Edytuj(12, prawo);
        // A second load, now with the id of a group, must select that group, even though it
        // belongs to visit 11 while visit 12 is open.
        okno->WczytajBadaniaLab(1, morf);
        EXPECT_EQ(Wybrana(), QStringLiteral("Morfologia")) << prawo;
        EXPECT_EQ(Lista()->currentItem()->text(2), QStringLiteral("Morfologia")) << prawo;
        // Without the right the three buttons that change data are hidden, while printing stays
        // available.
        for (QPushButton* p : {okno->ButtonBadanieLabDodaj, okno->ButtonBadanieLabUsun, okno->ButtonBadanieLabZapisz})
            EXPECT_EQ(p->isHidden(), !prawo) << p->objectName().toStdString() << prawo;
        EXPECT_TRUE(okno->ButtonDrukujBadaniaLab->isEnabled());
        EXPECT_EQ(tytul(), QStringLiteral("Badania lab. (3)"));
    }
}

}  // namespace

namespace {

// Another station (the sqlcipher tool, a process of its own) changes a group after the list read it: before
// it is opened, or while the user types into it. The tab shows the group as it is when opened; a field the user
// leaves survives the save; one the user changes too is told with its value now, nothing written, and saving
// again applies what the user typed.
TEST_F(BadaniaLabOkna, ZapisPoZmianieNaInnymStanowisku)
{
    // In all three cases the group is stored with 13,5 and the user types 14,0. What differs is
    // when the other station writes and whether it touches the same field.
    const struct {
        const char* opis;
        const char* przedOtwarciem;  // %1: the group's id; "" nothing
        const char* wTrakcie;        // the same
        const char* pokazanaData;    // the date the tab shows
        const char* komunikat;       // "" none
        const char* potem;           // nazwa|date(data), and the first test's value
        const char* wartosc;
    } przypadki[] = {
        {"changed before it is opened", "update wyniki set data = '2026-03-07' where id_wynik = %1", "", "07.03.2026",
         "", "Morfologia|2026-03-07", "14,0"},
        {"a field the user leaves, changed meanwhile", "",
         "update wyniki set nazwa = 'Morfologia B' where id_wynik = %1", "04.03.2026", "", "Morfologia B|2026-03-04",
         "14,0"},
        {"the same field, told and kept", "",
         "update wyniki set wartosc = '%2' where id_wynik = %1",
         "04.03.2026", "• Wyniki badań: „Hemoglobina: 12,0”", "Morfologia|2026-03-04", "12,0"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Leaves one row per case, which the later query without a condition relies on.
        E("delete from wyniki");
        const int id = Grupa(12, QStringLiteral("Morfologia"), Rekord({{"Hemoglobina", "13,5", ""}}), "2026-03-04");
        Edytuj(12);
        komunikaty.pokazane.clear();
        // %2: the record of another value, as another station's tab writes it.
        const QString rekordB = Rekord({{"Hemoglobina", "12,0", ""}}).replace(QLatin1Char('\''), QStringLiteral("''"));
        // Runs the other station's statement in its own process; an empty one does nothing. Both
        // markers are filled in a single call, so a percent sign in the record is not taken for a
        // marker, and the record's apostrophes were doubled to fit the SQL literal.
        auto drugie = [&](const char* sql) {
            if (!*sql)
                return;
            const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
                Plik(), Klucz(),
                wspolne::ZaladujRozszerzenie() + QString::fromLatin1(sql).arg(QString::number(id), rekordB).toUtf8()
                    + ";\n");
            ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
        };
        // The list has been read by now but the group not yet opened. The date shown must be the
        // new 07.03, which the list could not have known.
        ASSERT_NO_FATAL_FAILURE(drugie(p.przedOtwarciem));
        Wybierz(QStringLiteral("Morfologia"));
        EXPECT_EQ(okno->DateTimePickerDataGrupyBadan->date().toString(QStringLiteral("dd.MM.yyyy")),
                  QString::fromLatin1(p.pokazanaData));
        ASSERT_NO_FATAL_FAILURE(drugie(p.wTrakcie));
        Wpisz(0, 1, QStringLiteral("14,0"));
        okno->ButtonBadanieLabZapisz->click();
        // In the second case the other station's new name survives next to the user's 14,0, so the
        // save must not write back a name the user left alone.
        EXPECT_EQ(W("select nazwa || '|' || date(data) from wyniki").toString(), QString::fromUtf8(p.potem));
        // In the third case the first save writes nothing: the file keeps the other station's 12,0
        // although 14,0 was typed over 13,5.
        EXPECT_EQ(Zapisane(id).value(0).Wartosc, QString::fromUtf8(p.wartosc));
        if (*p.komunikat) {
            ASSERT_EQ(komunikaty.pokazane.size(), 1);
            EXPECT_TRUE(komunikaty.pokazane[0].contains(QString::fromUtf8(p.komunikat)))
                << komunikaty.pokazane[0].toStdString();
            // The record's own markup is not for the user's eyes.
            EXPECT_FALSE(komunikaty.pokazane[0].contains(QStringLiteral("#@#"))) << komunikaty.pokazane[0].toStdString();
            // What the user typed stays, and saving again applies it.
            EXPECT_EQ(Wiersze().value(0), QStringLiteral("Hemoglobina|14,0|"));
            EXPECT_TRUE(okno->ButtonBadanieLabZapisz->isEnabled());
            // The user has now been told about 12,0, so the second save goes through and 14,0
            // replaces it.
            okno->ButtonBadanieLabZapisz->click();
            EXPECT_EQ(Zapisane(id).value(0).Wartosc, QStringLiteral("14,0"));
        } else {
            // When the two stations touch different fields, or the change came before the group
            // was opened, the save is silent.
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
        }
    }
}

}  // namespace
