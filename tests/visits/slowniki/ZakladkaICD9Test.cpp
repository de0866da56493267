// The dictionary dialog's ICD-9 tab over a fixture list, and the favourites of both lists: the filter,
// single and multiple choice with their captions, the favourites menus and files, green rows, and the
// laboratory mode that hands the chosen names to the item editor.
#include "BazaOkna.h"
#include "Pomoc.h"

#include "common/ModalneOkno.h"
#include "visits/Ulubione.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>

using slowniki_testy::BazaOkna;

namespace {

// Adds a fixed procedure list to the shared window fixture. A test opens the dialog with Otworz,
// clicks rows or triggers menu entries with the helpers, then checks the dialog's public fields,
// the table model and the favourites files.
class ZakladkaICD9 : public BazaOkna {
protected:
    void SetUp() override
    {
        BazaOkna::SetUp();
        // Digit codes stand for procedures and letter codes for laboratory tests, three of each.
        // The order is deliberately not sorted: 87.03 comes after 89.01, so the expected lists
        // below show that the table keeps the list's own order.
        for (const auto& [kod, nazwa] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"89.00", "Porada lekarska, konsultacja, asysta"},
                 {"89.01", "Wywiad i ocena - skrócone"},
                 {"A01", "Morfologia krwi obwodowej"},
                 {"C53", "Glukoza"},
                 {"87.03", "Tomografia komputerowa głowy"},
                 {"G49", "Cholesterol całkowity"}})
            ListaICD9.Dodaj({QString::fromUtf8(kod), QString::fromUtf8(nazwa), QStringLiteral("T")});
        ListaICD9.FiltrLiter = true;
    }

    // Klucz is set before UstawSlownik, so the preparation already sees it. Kind 100 opens on the
    // ICD-9 tab by itself; for another kind the tab has to be brought to the front, or the clicks
    // would go to a hidden table.
    void Otworz(int rodzaj, bool jeden, const QString& klucz = QString())
    {
        d->Klucz = klucz;
        d->UstawSlownik(QStringLiteral("Słownik"), rodzaj, true, QString(), 0, jeden);
        d->show();
        QCoreApplication::processEvents();
        if (rodzaj != 100)
            d->PageControl1->setCurrentWidget(d->TabSheetICD9);
    }

    // Reads the first column from the top row down, so comparing the result with a list checks the
    // order of the rows as well as their content.
    QStringList Kody() const
    {
        QStringList k;
        auto* m = d->ListViewKody->model();
        for (int i = 0; i < m->rowCount(); ++i)
            k << m->index(i, 0).data().toString();
        return k;
    }

    // Sends a real mouse click to the middle of the row's second cell. visualRect gives viewport
    // coordinates, so the viewport has to receive the event. A failed ASSERT_GE leaves only this
    // helper, and the test itself goes on.
    void KliknijKod(const QString& kod)
    {
        const int i = int(Kody().indexOf(kod));
        ASSERT_GE(i, 0) << kod.toStdString();
        const QRect r = d->ListViewKody->visualRect(d->ListViewKody->model()->index(i, 1));
        QTest::mouseClick(d->ListViewKody->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Triggers the entry by its exact caption without opening the popup, which would wait for the
    // user. A caption that is not found fails the test instead of passing silently.
    void Menu(QMenu* m, const QString& pozycja)
    {
        for (QAction* a : m->actions())
            if (a->text() == pozycja) {
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no menu entry " << pozycja.toStdString();
    }

    // The code has to be in the current list: indexOf gives -1 for one that is not, and unlike in
    // KliknijKod the row is not checked here.
    QColor KolorKodu(const QString& kod) const
    {
        const int i = int(Kody().indexOf(kod));
        return d->ListViewKody->model()->index(i, 0).data(Qt::ForegroundRole).value<QColor>();
    }
};

}  // namespace

TEST_F(ZakladkaICD9, FilterByLaboratoryFlagWordsAndFavourites)
{
    struct {
        const char* opis;
        bool lab;
        QString filtr;
        bool ulubione;
        QStringList kody;
    } przypadki[] = {
        {"procedures only", false, "", false, {"89.00", "89.01", "87.03"}},
        {"laboratory tests only", true, "", false, {"A01", "C53", "G49"}},
        {"two words, any order and case", false, "konsultacja porada", false, {"89.00"}},
        {"words split at commas, code and name", false, "89.0,wywiad", false, {"89.01"}},
        {"no match", false, "porada glukoza", false, {}},
        {"favourites", false, "", true, {"89.01"}},
        {"favourites and laboratory flag", true, "", true, {"C53"}},
    };
    for (const auto& p : przypadki) {
        // Set before opening, because the flag decides which half of the list is shown: false
        // leaves the codes starting with a digit, true those starting with a letter.
        d->TrybDodawaniaICD9 = p.lab;
        Otworz(100, false);
        // Set after Otworz, because the preparation reads the favourites from the file and would
        // overwrite them. The lower-case "c53" still has to match C53.
        d->Ulubione = {"89.01", "c53"};
        d->AdvEditNazwa->setText(p.filtr);
        // setChecked emits no clicked signal, so the list is asked for with Button6 once both the
        // text and the box are set.
        d->CheckBoxIcd9->setChecked(p.ulubione);
        d->Button6->click();
        EXPECT_EQ(Kody(), p.kody) << p.opis;
    }
    // "X" empties the filter and lists again.
    d->TrybDodawaniaICD9 = false;
    // The last case left the box checked. With the favourites 89.01 and c53 still in force,
    // "tomografia" would find nothing.
    d->CheckBoxIcd9->setChecked(false);
    d->AdvEditNazwa->setText("tomografia");
    d->Button6->click();
    EXPECT_EQ(Kody(), QStringList({"87.03"}));
    d->ButtonUsun->click();
    EXPECT_TRUE(d->AdvEditNazwa->text().isEmpty());
    // All three procedures are back, and the laboratory rows stay out because the flag is off.
    EXPECT_EQ(Kody().size(), 3);
    // Enter in the filter box lists too.
    d->AdvEditNazwa->setText("wywiad");
    QTest::keyClick(d->AdvEditNazwa, Qt::Key_Return);
    EXPECT_EQ(Kody(), QStringList({"89.01"}));
    // Kind 100 shows the ICD-9 tab alone, with its own buttons.
    EXPECT_FALSE(d->PageControl1->isTabVisible(d->PageControl1->indexOf(d->TabSheetSlownik)));
    EXPECT_FALSE(d->PanelDol->isVisible());
    EXPECT_TRUE(d->ButtonWybierzSlownik2->isVisible());
}

// In single choice a click replaces the earlier choice: 89.01 gives way to 89.00, and the second
// click on 89.00 leaves it chosen, where multiple choice would take it off.
TEST_F(ZakladkaICD9, SingleChoiceKeepsTheRowOnSecondClickAndSetsTheResult)
{
    Otworz(100, true);
    KliknijKod("89.01");
    KliknijKod("89.00");
    KliknijKod("89.00");
    // An entry is the code, a space and the name; the two parts are also given separately in
    // WybranyKodProcedury and WybranaNazwa.
    EXPECT_EQ(d->WybraneICD9, QStringList({"89.00 Porada lekarska, konsultacja, asysta"}));
    EXPECT_EQ(d->WybranaNazwa, "Porada lekarska, konsultacja, asysta");
    EXPECT_EQ(d->WybranyKodProcedury, "89.00");
    EXPECT_EQ(d->WybranaStawkaVat, "0");
    EXPECT_EQ(d->WybranaCena, 0);
    EXPECT_EQ(d->ButtonWybierzSlownik2->text(), "Wybierz");
    EXPECT_FALSE(d->SpeedButtonUsunZaznaczone->isVisible());
    // Row 0 is 89.00, the row that stayed chosen, and carries the icon. Row 1 is 89.01, which was
    // clicked first and has to lose it.
    EXPECT_FALSE(d->ListViewKody->model()->index(0, 0).data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(d->ListViewKody->model()->index(1, 0).data(Qt::DecorationRole).isNull());
    // Enter confirms in single-choice mode.
    QTest::keyClick(d->ListViewKody, Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), TFormSlownikWybor::mrOk);
}

TEST_F(ZakladkaICD9, MultipleChoiceCountsInCaptionsAndEmptyConfirmIsCancel)
{
    Otworz(100, false);
    KliknijKod("89.00");
    KliknijKod("87.03");
    EXPECT_EQ(d->ButtonWybierzSlownik2->text(), "Wybierz (2)");
    EXPECT_EQ(d->SpeedButtonUsunZaznaczone->text(), "Wyczyść zaznaczenia (2)");
    EXPECT_TRUE(d->SpeedButtonUsunZaznaczone->isVisible());
    // A second click takes the row off again, so the count falls from 2 to 1 and only 87.03 is
    // left.
    KliknijKod("89.00");
    EXPECT_EQ(d->ButtonWybierzSlownik2->text(), "Wybierz (1)");
    EXPECT_EQ(d->WybraneICD9, QStringList({"87.03 Tomografia komputerowa głowy"}));

    d->SpeedButtonUsunZaznaczone->click();
    EXPECT_TRUE(d->WybraneICD9.isEmpty());
    // With nothing chosen the button still closes the dialog, but the caller gets mrCancel and so
    // never has to deal with an empty mrOk.
    d->ButtonWybierzSlownik2->click();
    EXPECT_EQ(d->result(), TFormSlownikWybor::mrCancel);

    Otworz(100, false);
    EXPECT_TRUE(d->WybraneICD9.isEmpty());  // emptied by the preparation
    KliknijKod("89.01");
    d->ButtonWybierzSlownik2->click();
    EXPECT_EQ(d->result(), TFormSlownikWybor::mrOk);
}

TEST_F(ZakladkaICD9, FavouritesMenuWritesCodesAndRowsTurnGreen)
{
    // Without per-station dictionaries the name holds the kind alone, here 100.
    const QString plik = katalog.filePath("ulubione_100.txt");
    Otworz(100, false);
    KliknijKod("89.00");
    KliknijKod("87.03");
    Menu(d->PopupMenuUlubioneICD9, "Dodaj do ulubionych");
    // Python reads the bytes independently of CzytajUlubione, so an error shared by the program's
    // own reader and writer would still show.
    const auto p = slowniki_testy::CzytajPythonem(plik);
    EXPECT_TRUE(p.bom);
    EXPECT_TRUE(p.crlf);
    // 89.00 was clicked first, yet the file starts with 87.03, because the favourites are kept
    // sorted.
    EXPECT_EQ(p.linie, QStringList({"87.03", "89.00"}));  // codes, not names
    EXPECT_EQ(KolorKodu("89.00"), QColor(Qt::darkGreen));
    EXPECT_EQ(KolorKodu("87.03"), QColor(Qt::darkGreen));
    EXPECT_NE(KolorKodu("89.01"), QColor(Qt::darkGreen));

    // Adding again keeps one copy; removing one that is not there changes nothing.
    Menu(d->PopupMenuUlubioneICD9, "Dodaj do ulubionych");
    EXPECT_EQ(mir::CzytajUlubione(plik), QStringList({"87.03", "89.00"}));
    // The choice survives the menu commands. Without clearing it, the removal below would also
    // take 89.00 and 87.03 out of the file.
    d->SpeedButtonUsunZaznaczone->click();
    KliknijKod("89.01");
    Menu(d->PopupMenuUlubioneICD9, "Usuń z ulubionych");
    EXPECT_EQ(mir::CzytajUlubione(plik), QStringList({"87.03", "89.00"}));

    // Read back at the next activation; "Ulubione" then lists them alone.
    d->hide();
    // Emptied in memory, so the codes expected after opening can come only from the file.
    d->Ulubione.clear();
    Otworz(100, false);
    EXPECT_EQ(d->Ulubione, QStringList({"87.03", "89.00"}));
    d->CheckBoxIcd9->click();
    // Favourites only filter the table: the rows keep the list's order, 89.00 before 87.03,
    // although the file is sorted the other way.
    EXPECT_EQ(Kody(), QStringList({"89.00", "87.03"}));
    // Back to the full list, so that 89.00 still has a row whose colour can be read once the
    // favourites are gone.
    d->CheckBoxIcd9->click();

    Menu(d->PopupMenuUlubioneICD9, "Usuń ulubione");
    EXPECT_TRUE(mir::CzytajUlubione(plik).isEmpty());
    EXPECT_NE(KolorKodu("89.00"), QColor(Qt::darkGreen));
}

TEST_F(ZakladkaICD9, FavouritesFilePerStationOnlyWithPerStationDictionaries)
{
    SlownikiNaStanowisko = true;
    for (int st : {4, 5}) {
        // The station has to be known before the preparation, which reads the favourites file.
        d->UstawIdStanowiska(st);
        Otworz(100, false);
        // Each station adds a different code, so a mixed-up file name would show in the content.
        KliknijKod(st == 4 ? "89.00" : "89.01");
        Menu(d->PopupMenuUlubioneICD9, "Dodaj do ulubionych");
        d->hide();
    }
    EXPECT_EQ(mir::CzytajUlubione(katalog.filePath("ulubione_100_4.txt")), QStringList({"89.00"}));
    EXPECT_EQ(mir::CzytajUlubione(katalog.filePath("ulubione_100_5.txt")), QStringList({"89.01"}));
    EXPECT_FALSE(QFile::exists(katalog.filePath("ulubione_100.txt")));

    // Switched off, both stations read the common file.
    SlownikiNaStanowisko = false;
    // The station files still hold 89.00 and 89.01, so finding 87.03 proves that the common file
    // was read.
    ASSERT_TRUE(mir::ZapiszUlubione(katalog.filePath("ulubione_100.txt"), {"87.03"}));
    for (int st : {4, 5}) {
        d->UstawIdStanowiska(st);
        Otworz(100, false);
        EXPECT_EQ(d->Ulubione, QStringList({"87.03"})) << st;
        d->hide();
    }
}

TEST_F(ZakladkaICD9, Icd10FavouritesMenuAndGreenRows)
{
    // Replaces the loading of dictionaries with two fixed diagnoses for kind 5 and does nothing
    // for other kinds. Clearing first keeps a repeated load from doubling the entries.
    d->UstawLadowanie([](int rodzaj, const QString&, int) {
        if (rodzaj != 5)
            return;
        SlownikRozpoznan.Wyczysc();
        for (const auto& [kod, nazwa] : {std::pair{"I10", "Nadciśnienie"}, {"J20", "Ostre zapalenie oskrzeli"}}) {
            SL_Item it;
            it.kod = kod;
            it.nazwa = QString::fromUtf8(nazwa);
            it.grupa = it.kod.left(1);
            SlownikRozpoznan.Dodaj(it);
        }
        SlownikRozpoznan.PrzeladujSlownik = false;
    });
    ASSERT_TRUE(mir::ZapiszUlubione(katalog.filePath("ulubione_5.txt"), {"J20"}));
    // Prepared by hand, since Otworz would switch a kind other than 100 to the ICD-9 tab.
    d->UstawSlownik("ICD-10", 5, true, QString(), 0, false);
    d->show();
    EXPECT_EQ(d->Ulubione, QStringList({"J20"}));  // read at the preparation
    auto kolor = [&](int w) {
        return d->ListViewWizyty->model()->index(w, 0).data(Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_NE(kolor(Wiersz("I10")), QColor(Qt::darkGreen));
    EXPECT_EQ(kolor(Wiersz("J20")), QColor(Qt::darkGreen));
    EXPECT_TRUE(d->SpeedButtonUlubione->isVisible());

    // J20 is already in the file, so adding both codes must leave one copy of each. The choice is
    // set directly, without clicks.
    d->Wybrane = {"I10", "J20"};
    Menu(d->PopupMenuUlubione, "Dodaj do ulubionych");
    EXPECT_EQ(mir::CzytajUlubione(katalog.filePath("ulubione_5.txt")), QStringList({"I10", "J20"}));
    EXPECT_EQ(kolor(Wiersz("I10")), QColor(Qt::darkGreen));
    d->Wybrane = {"J20"};
    Menu(d->PopupMenuUlubione, "Usuń z ulubionych");
    EXPECT_EQ(mir::CzytajUlubione(katalog.filePath("ulubione_5.txt")), QStringList({"I10"}));
    // Clears only the choice; the next two checks make sure that the favourites file is not
    // touched.
    Menu(d->PopupMenuUlubione, "Wyczyść zaznaczenie");
    EXPECT_TRUE(d->Wybrane.isEmpty());
    EXPECT_EQ(mir::CzytajUlubione(katalog.filePath("ulubione_5.txt")), QStringList({"I10"}));
    Menu(d->PopupMenuUlubione, "Usuń ulubione");
    EXPECT_TRUE(mir::CzytajUlubione(katalog.filePath("ulubione_5.txt")).isEmpty());
}

TEST_F(ZakladkaICD9, LaboratoryModeOpensTheEditorWithTheChosenNames)
{
    d->TrybDodawaniaICD9 = true;
    Otworz(6, false, "BADANIA_LABORATORYJNE");
    EXPECT_EQ(Kody(), QStringList({"A01", "C53", "G49"}));
    // The confirm button says where the codes go; a click then counts them.
    EXPECT_EQ(d->ButtonWybierzSlownik2->text(), QStringLiteral("Dodaj do własnego słownika"));
    // Clicked against the table's order, where A01 stands above C53, so the text in the editor
    // shows that the names follow the order of choosing.
    KliknijKod("C53");
    KliknijKod("A01");
    QString tytul, nazwy;
    // Registered before the click that opens the modal editor, so the callback can read the window
    // and press its button while it is open. The texts are copied out for checking after it has
    // closed.
    wspolne::PoOtwarciuModalnego([&](QWidget* okno) {
        auto& e = Okno<TFormSlownikEdycja>();
        ASSERT_EQ(okno, &e);
        tytul = e.windowTitle();
        nazwy = e.MemoNazwa->toPlainText();
        e.Button2->click();
    });
    d->ButtonWybierzSlownik2->click();
    EXPECT_EQ(tytul, "Nowa pozycja");
    EXPECT_EQ(nazwy, "Glukoza\nMorfologia krwi obwodowej");
    EXPECT_TRUE(d->NoweNazwy.isEmpty());
    EXPECT_EQ(d->PageControl1->currentWidget(), d->TabSheetSlownik);
    // Each line of the editor's text becomes a row of its own, stored under the key given to
    // Otworz, so two names give two rows.
    EXPECT_EQ(Licz("select count(*) from sl_opisy_form where typ = 'BADANIA_LABORATORYJNE'"), 2);
    EXPECT_EQ(Podpisy(), QStringList({"Glukoza", "Morfologia krwi obwodowej"}));

    // The laboratory dictionary's ICD-9 favourites go to kind 6's file.
    d->PageControl1->setCurrentWidget(d->TabSheetICD9);
    KliknijKod("G49");
    Menu(d->PopupMenuUlubioneICD9, "Dodaj do ulubionych");
    EXPECT_EQ(mir::CzytajUlubione(katalog.filePath("ulubione_6.txt")), QStringList({"G49"}));
}
