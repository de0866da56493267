// The item editor and the dialog's maintenance commands over a real database: which boxes each kind shows,
// saving new and edited entries, laboratory tests one per line, groups after the refresh, an entry deleted
// meanwhile, the CSV export read back by Python, and the risk factors of a work post.
#include "BazaOkna.h"
#include "Pomoc.h"

#include "common/ModalneOkno.h"
#include "common/SqlcipherCli.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

using slowniki_testy::BazaOkna;

namespace {

class EdycjaSlownika : public BazaOkna {
protected:
    // The key is assigned on each call, so a second Otworz without one also drops the key of the
    // first. It has to stand before UstawSlownik, which prepares the dictionary for the key set at
    // that moment.
    void Otworz(int rodzaj, const QString& klucz = QString(), const QString& grupa = QString())
    {
        d->Klucz = klucz;
        d->UstawSlownik(QStringLiteral("Słownik"), rodzaj, false, grupa, 0, false);
        d->show();
        QCoreApplication::processEvents();
    }
    // A caption that is not found fails the test, but the ASSERT leaves only this helper; the
    // calling test runs on with the old selection.
    void Zaznacz(const QString& podpis)
    {
        const int w = Wiersz(podpis);
        ASSERT_GE(w, 0) << podpis.toStdString();
        d->ListViewWizyty->setCurrentIndex(d->ListViewWizyty->model()->index(w, 0));
    }
    // Presses `przycisk`; the editor that opens gets `akcja`. False when no editor opened. The watch ends
    // with the command, so nothing of it is left for a later test.
    bool WEdytorze(QPushButton* przycisk, std::function<void(TFormSlownikEdycja&)> akcja)
    {
        // The click does not return while the modal editor is open, so the action has to run from
        // inside the editor's own event loop. The timer does that: it looks every 5 ms for an
        // active modal window of the editor's type. It is owned by the guard object, which is
        // destroyed before the flag the lambda refers to.
        bool otwarty = false;
        QObject straz;
        auto* zegar = new QTimer(&straz);
        zegar->setInterval(5);
        QObject::connect(zegar, &QTimer::timeout, &straz, [&] {
            auto* e = qobject_cast<TFormSlownikEdycja*>(QApplication::activeModalWidget());
            if (!e)
                return;
            // Stopped before the action, which may run events of its own and would otherwise be
            // entered a second time.
            zegar->stop();
            otwarty = true;
            akcja(*e);
            // An action that did not close the editor would leave the click waiting for ever, so
            // the editor is rejected here.
            if (e->isVisible())
                e->reject();
        });
        zegar->start();
        przycisk->click();
        return otwarty;
    }
};

}  // namespace

TEST_F(EdycjaSlownika, EditorShowsTheBoxesOfItsKind)
{
    auto& e = Okno<TFormSlownikEdycja>();
    const char* wszystkie[] = {"AdvEditCena", "AdvEditCzasTrwania", "AdvEditKodProcedury", "AdvEditStawkaVat",
                               "AdvEditLiczbaPunktow", "AdvEditOpakowanie", "AdvEditDawkowanie",
                               "AdvComboBoxOdplatnosc", "MemoLekUwagi", "AdvEditKod"};
    // For each kind, the optional boxes expected on screen; the boxes left out must be hidden.
    // Kind 5, for example, shows AdvEditKod and hides the other nine.
    const struct {
        int rodzaj;
        QStringList widoczne;
    } przypadki[] = {
        {1, {"AdvEditCena", "AdvEditCzasTrwania", "AdvEditKodProcedury", "AdvEditStawkaVat", "AdvEditLiczbaPunktow"}},
        {2, {}},
        {3, {}},
        {4, {"AdvEditOpakowanie", "AdvEditDawkowanie", "AdvComboBoxOdplatnosc", "MemoLekUwagi"}},
        {5, {"AdvEditKod"}},
        {6, {}},
    };
    for (const auto& p : przypadki) {
        e.Przygotuj(SL_Item(), {"A", "B"}, p.rodzaj, QString());
        // isVisible is true only when the parent window is shown as well, so the editor must be on
        // screen before the boxes are checked. The same window serves all kinds, so a box left
        // over from the previous kind would be caught.
        e.show();
        for (const char* n : wszystkie) {
            QWidget* w = e.findChild<QWidget*>(n);
            ASSERT_NE(w, nullptr) << n;
            EXPECT_EQ(w->isVisible(), p.widoczne.contains(QString::fromLatin1(n))) << p.rodzaj << " " << n;
        }
        EXPECT_TRUE(e.MemoNazwa->isVisible());
        EXPECT_TRUE(e.AdvComboBoxGrupa->isVisible());
        e.hide();
    }
    QStringList odplatnosci;
    for (int i = 0; i < e.AdvComboBoxOdplatnosc->count(); ++i)
        odplatnosci << e.AdvComboBoxOdplatnosc->itemText(i);
    EXPECT_EQ(odplatnosci, QStringList({"B", "R", "30%", "50%", "100%"}));

    // Laboratory tests get a taller name box; the next entry of another kind the usual one.
    e.Przygotuj(SL_Item(), {}, 6, "BADANIA_LABORATORYJNE");
    e.show();
    // Read while the window is shown, once the layout has given the box its size.
    const int wysoka = e.MemoNazwa->height();
    e.hide();
    e.Przygotuj(SL_Item(), {}, 6, "SL_UWAGI");
    e.show();
    EXPECT_GT(wysoka, e.MemoNazwa->height() * 2);
    e.hide();
}

TEST_F(EdycjaSlownika, PriceListEntryEditedAndSaved)
{
    // Starting values of the entry; the test changes four of them and expects the procedure code
    // to come through the save untouched.
    SL_Item it;
    it.nazwa = "Porada";
    it.grupa = "Wizyty";
    it.cena = 100;
    it.LiczbaPunktow = 1.5;
    it.kod_procedury = "89.00";
    it.stawkaVat = "zw";
    it.czas = 15;
    ZapiszPozycjeSlownika(*dm, it, 1, 1);
    Otworz(1);
    Zaznacz("Porada");
    QString tytul, punkty;
    // The old values are read from the editor before they are overwritten. Points use a decimal
    // comma on screen: 1.5 is shown as "1,5", and the typed "2,25" must reach the database as
    // 2.25. A negative price is accepted and stored as it is.
    ASSERT_TRUE(WEdytorze(d->BitBtnEdytuj, [&](TFormSlownikEdycja& e) {
        tytul = e.windowTitle();
        punkty = e.AdvEditLiczbaPunktow->text();
        EXPECT_EQ(e.AdvEditCena->text(), "100");
        EXPECT_EQ(e.AdvComboBoxGrupa->currentText(), "Wizyty");
        e.AdvEditCena->setText("-20");
        e.AdvEditLiczbaPunktow->setText("2,25");
        e.AdvEditCzasTrwania->setText("45");
        e.AdvEditStawkaVat->setText("8");
        e.Button2->click();
    }));
    EXPECT_EQ(tytul, "Edycja pozycji");
    EXPECT_EQ(punkty, "1,5");
    // Still one row: the edit updated the entry and did not add a second one.
    EXPECT_EQ(Licz("select count(*) from sl_wizyty"), 1);
    EXPECT_EQ(W("select cena from sl_wizyty").toInt(), -20);
    EXPECT_DOUBLE_EQ(W("select LiczbaPunktow from sl_wizyty").toDouble(), 2.25);
    EXPECT_EQ(W("select czas from sl_wizyty").toInt(), 45);
    EXPECT_EQ(W("select stawkaVat from sl_wizyty").toString(), "8");
    EXPECT_EQ(W("select kod_procedury from sl_wizyty").toString(), "89.00");

    // "Zamknij" changes nothing; a double click edits when the dialog is not choosing.
    ASSERT_TRUE(WEdytorze(d->BitBtnEdytuj, [&](TFormSlownikEdycja& e) {
        e.AdvEditCena->setText("999");
        e.Button1->click();
    }));
    // The 999 typed before closing was dropped, so the price saved earlier stands.
    EXPECT_EQ(W("select cena from sl_wizyty").toInt(), -20);
    Zaznacz("Porada");
    bool otwarty = false;
    // Has to be set up before Wybierz, which returns only after the modal window is closed.
    // Rejecting it leaves the entry as it was.
    wspolne::PoOtwarciuModalnego([&](QWidget* okno) {
        otwarty = qobject_cast<TFormSlownikEdycja*>(okno) != nullptr;
        static_cast<QDialog*>(okno)->reject();
    });
    d->Wybierz();
    EXPECT_TRUE(otwarty);
}

TEST_F(EdycjaSlownika, LaboratoryLinesBecomeOneEntryEach)
{
    Otworz(6, "BADANIA_LABORATORYJNE");
    ASSERT_TRUE(WEdytorze(d->BitBtnDodaj, [](TFormSlownikEdycja& e) {
        // Four lines with one of them empty: the blank line gives no entry and the blanks around
        // TSH are cut, so three entries are stored.
        e.MemoNazwa->setPlainText("Glukoza\n  TSH  \n\nLipidogram");
        e.AdvComboBoxGrupa->setEditText("Biochemia");
        e.Button2->click();
    }));
    EXPECT_EQ(Licz("select count(*) from sl_opisy_form where typ = 'BADANIA_LABORATORYJNE' and grupa = 'Biochemia'"
                   " and idst = 1"),
              3);
    // Shown in alphabetical order and not in the order typed: Lipidogram now stands before TSH.
    EXPECT_EQ(Podpisy(), QStringList({"Glukoza", "Lipidogram", "TSH"}));
    // The dialog has moved to the group that was typed in the editor.
    EXPECT_EQ(d->Grupa, "Biochemia");
}

TEST_F(EdycjaSlownika, NewEntryUnderAllIsShownInItsGroupAfterTheRefresh)
{
    Zapisz(2, "Stara", "A");
    Otworz(2);
    // The test depends on no group being chosen at the start; that is why the editor must offer an
    // empty group below.
    ASSERT_EQ(d->ListBoxGrupy->currentRow(), 0);  // "<wszystkie>"
    QString grupaNaStart;
    ASSERT_TRUE(WEdytorze(d->BitBtnDodaj, [&](TFormSlownikEdycja& e) {
        grupaNaStart = e.AdvComboBoxGrupa->currentText();
        e.MemoNazwa->setPlainText("Nowa fraza");
        e.AdvComboBoxGrupa->setEditText("Nowe");
        e.Button2->click();
    }));
    EXPECT_TRUE(grupaNaStart.isEmpty());
    // The new group joins the list without the dictionary being opened again.
    EXPECT_EQ(d->ListaGrup, QStringList({"<wszystkie>", "A", "Nowe"}));
    EXPECT_EQ(d->ListBoxGrupy->currentItem()->text(), "Nowe");
    // Only the new entry is listed. "Stara" belongs to group A and is out of view, because the
    // dialog now stands on "Nowe".
    EXPECT_EQ(Podpisy(), QStringList({"Nowa fraza"}));
    EXPECT_EQ(W("select idst from sl_opisy where nazwa = 'Nowa fraza'").toInt(), 1);
}

TEST_F(EdycjaSlownika, DeletingTheLastEntryOfAGroupRemovesTheGroup)
{
    // Two entries, one in group G and one with an empty group. The empty group is a line of its
    // own in the list, apart from "<wszystkie>".
    Zapisz(3, "x", "G");
    Zapisz(3, "y", "");
    Otworz(3, QString(), "G");
    EXPECT_EQ(d->ListaGrup, QStringList({"<wszystkie>", "", "G"}));
    Zaznacz("x");
    d->BitBtnUsun->click();  // no question
    EXPECT_EQ(Licz("select count(*) from sl_zalecenia"), 1);
    // G had only "x" and goes with it; the empty group stays because "y" is still in it.
    EXPECT_EQ(d->ListaGrup, QStringList({"<wszystkie>", ""}));
}

TEST_F(EdycjaSlownika, EditingAnEntryDeletedMeanwhileGivesTheMessage)
{
    Zapisz(2, "Znika");
    Zapisz(2, "Zostaje");
    Otworz(2);
    Zaznacz("Znika");
    // Another window deletes it and reloads the cache.
    UsunPozycjeSlownika(*dm, W("select id from sl_opisy where nazwa = 'Znika'").toInt(), 2);
    WczytajSlownikOpisow(*dm, 1);
    // The editor must not open at all, so the action given here is never run.
    EXPECT_FALSE(WEdytorze(d->BitBtnEdytuj, [](TFormSlownikEdycja& e) { e.Button2->click(); }));
    EXPECT_EQ(komunikaty.pokazane, QStringList({"Pozycja jest już usunięta. Odśwież dane!"}));
    // The deleted entry was not written back; "Zostaje" is the one row left.
    EXPECT_EQ(Licz("select count(*) from sl_opisy"), 1);
}

TEST_F(EdycjaSlownika, CsvExportOfThePriceListReadByPython)
{
    SL_Item it;
    it.nazwa = "Wizyta; domowa";
    it.cena = 150;
    it.LiczbaPunktow = 2.5;
    it.kod_procedury = "89.00";
    it.stawkaVat = "zw";
    it.czas = 30;
    ZapiszPozycjeSlownika(*dm, it, 1, 1);
    // The same item is used again with only some fields reset, so the VAT rate "zw" carries over
    // into the second row.
    it.nazwa = "Zaświadczenie \"A\"";
    it.cena = 0;
    it.czas = 0;
    it.LiczbaPunktow = 0;
    it.kod_procedury.clear();
    ZapiszPozycjeSlownika(*dm, it, 1, 1);
    Otworz(1);
    const QString plik = katalog.filePath("cennik.csv");
    // Stands in for the file dialog. The lambda holds the path by reference, so the variable has
    // to live until the last click that uses it.
    d->WyborPlikuEksportu = [&] { return plik; };
    d->BitBtnEksport->click();
    const QList<QStringList> p = slowniki_testy::CzytajCSVPythonem(plik);
    // Columns are name, procedure code, points, price, VAT rate and duration. Points are written
    // with a decimal comma, 2.5 as "2,5", while a zero is written as "0" and an empty code stays
    // empty. The semicolon and the quotes inside the names must survive the reading.
    EXPECT_EQ(p, QList<QStringList>({{"Wizyta; domowa", "89.00", "2,5", "150", "zw", "30"},
                                     {"Zaświadczenie \"A\"", "", "0", "0", "zw", "0"}}));

    // A phrase dictionary exports the name alone; cancelling writes nothing; a refused file says so.
    Zapisz(2, "Bez zmian");
    Otworz(2);
    d->BitBtnEksport->click();
    // The same path as before: the price list is gone and the file holds the one phrase.
    EXPECT_EQ(slowniki_testy::CzytajCSVPythonem(plik), QList<QStringList>({{"Bez zmian"}}));
    // An empty path means that the user cancelled the choice.
    d->WyborPlikuEksportu = [] { return QString(); };
    d->BitBtnEksport->click();
    // The folder "brak" does not exist, so the file cannot be created.
    const QString zly = katalog.filePath("brak/x.csv");
    d->WyborPlikuEksportu = [&] { return zly; };
    d->BitBtnEksport->click();
    // One message in the whole test: the two exports that worked and the cancelled one said
    // nothing.
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane.at(0).startsWith("Nie można zapisać pliku\n"));
    EXPECT_TRUE(komunikaty.pokazane.at(0).contains(zly));
}

TEST_F(EdycjaSlownika, RiskFactorsOfTheSelectedWorkPost)
{
    // Records the calls made to other windows instead of opening them; it must exist before the
    // button is pressed.
    FakeUslugi uslugi;
    // For dictionaries of kind 6 the code of an entry is the key of its dictionary, which is
    // stored in the column typ.
    Zapisz(6, "Spawacz", "", "SL_STANOWISKA_PRACY");
    Otworz(6, "SL_STANOWISKA_PRACY");
    EXPECT_TRUE(d->ButtonCzynnikiZagrozenia->isVisible());
    Zaznacz("Spawacz");
    d->ButtonCzynnikiZagrozenia->click();
    // The name of the selected post goes to the loading call together with the file beside the
    // program, and the window is shown only after that.
    EXPECT_EQ(uslugi.Wywolania("TFormCzynnikiZagrozenia::"),
              QStringList({"TFormCzynnikiZagrozenia::WczytajCzynniki(Spawacz,"
                               + mir::DolaczDoFolderu(FolderProgramu(), "czynnikiStanowiskowe.txt") + ")",
                           "TFormCzynnikiZagrozenia::ShowModal()"}));
    d->hide();
    // The button belongs to the work-post key and not to kind 6, so another key of the same kind
    // hides it.
    Otworz(6, "SL_UWAGI");
    EXPECT_FALSE(d->ButtonCzynnikiZagrozenia->isVisible());
}

// Another station (the sqlcipher tool, a process of its own) changes a price-list entry after this dialog read
// its list: a field the user leaves survives the save, one the user changes too is told and kept.
TEST_F(EdycjaSlownika, ZapisPoZmianieNaInnymStanowisku)
{
    const struct {
        const char* opis;
        const char* sqlB;
        const char* komunikat;  // "" none
        const char* potem;      // cena|czas|nazwa
    } przypadki[] = {
        {"a field the user leaves survives", "update sl_wizyty set czas = 30, nazwa = 'Porada B'", "", "120|30|Porada B"},
        {"a field both change is told, the other's value kept", "update sl_wizyty set cena = 150", "150", "150|15|Porada"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The checks read the table without a condition, so it must hold a single row in each
        // case.
        E("delete from sl_wizyty");
        SL_Item it;
        it.nazwa = "Porada";
        it.grupa = "Wizyty";
        it.cena = 100;
        it.czas = 15;
        ZapiszPozycjeSlownika(*dm, it, 1, 1);
        // The recorder lives through both cases; without this the message of one could be counted
        // in the next.
        komunikaty.pokazane.clear();
        Otworz(1);
        Zaznacz("Porada");
        // Runs after the dialog has read its list and before the editor opens, so the dialog still
        // holds the old values when the user presses edit.
        const wspolne::WynikProgramu b =
            wspolne::SqlcipherZKluczem(katalog.filePath("mirovel.db"), QByteArrayLiteral("klucz okna słownika"),
                                       wspolne::ZaladujRozszerzenie() + QByteArray(p.sqlB) + ";\n");
        ASSERT_EQ(b.kod, 0) << b.bledy.toStdString();
        ASSERT_TRUE(WEdytorze(d->BitBtnEdytuj, [&](TFormSlownikEdycja& e) {
            e.AdvEditCena->setText("120");
            e.Button2->click();
        }));
        EXPECT_EQ(W("select cena || '|' || czas || '|' || nazwa from sl_wizyty").toString(), QString::fromUtf8(p.potem));
        // An empty expected text stands for no message at all.
        EXPECT_TRUE(komunikaty.JedenZawierajacyAlboZaden(p.komunikat));
    }
}
