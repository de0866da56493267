// The configuration window over a real database (offscreen): the station list's filter and sort, adding,
// deleting, the reassignments, the value pages and the administration commands.
#include <QtCore/QFile>
#include <functional>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>

#include "BazaKonfiguracji.h"
#include "common/FakeUslugi.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/stanowiska/WartosciBazy.h"
#include "shell/ui/TFormStanowiska.h"
#include "common/PlikiTestu.h"
#include "data/slowniki/ICD9List.h"
#include "data/util/Pliki.h"
#include <QtCore/QFileInfo>

using konfiguracja_test::BazaKonfiguracji;
using konfiguracja_test::Komunikaty;

namespace {

// Drives the real window through its controls, found by name. The message recorder, the question
// and the station editor are replaced, so no modal dialog waits for a user during a test.
class OknoKonfiguracji : public BazaKonfiguracji {
protected:
    void SetUp() override
    {
        // A fatal failure in the base ends only the base method, so it has to be checked here
        // before a window is built over a database that may not be ready.
        BazaKonfiguracji::SetUp();
        if (HasFatalFailure())
            return;
        okno = std::make_unique<TFormStanowiska>();
        okno->Komunikaty = &komunikaty;
        // Questions asked through this hook are recorded and answered with the current value of
        // odpowiedz, which a test may change between two commands.
        okno->Pytanie = [this](const QString& t) {
            pytania << t;
            return odpowiedz;
        };
        // By default the editor behaves as cancelled. Tests that need a saved edit put in their
        // own function returning true.
        okno->EdytorStanowiska = [] { return false; };
    }

    void TearDown() override
    {
        // The window goes first, while the data module whose queries it shows still exists.
        okno.reset();
        BazaKonfiguracji::TearDown();
    }

    // The names are the Qt object names of the form, so renaming a control there needs the same
    // change in these tests. A wrong name or a wrong type both end in the failure below.
    template <class T>
    T* Kontrolka(const char* nazwa)
    {
        T* k = okno->findChild<T*>(QLatin1String(nazwa));
        EXPECT_NE(k, nullptr) << nazwa;
        return k;
    }

    QTableView* Siatka() { return Kontrolka<QTableView>("DBAdvGridNabywcy"); }

    // The grid's rows as the user sees them: the column "Nazwa stanowiska" (fetching every row).
    QStringList Nazwy()
    {
        // The model loads its rows in portions and rowCount covers those loaded so far. Without
        // the loop a longer list would look cut off.
        QAbstractItemModel* m = Siatka()->model();
        while (m->canFetchMore({}))
            m->fetchMore({});
        QStringList n;
        for (int w = 0; w < m->rowCount(); ++w)
            n << m->data(m->index(w, 1)).toString();
        return n;
    }

    // Reads the rows already loaded and does not fetch more, so Nazwy() has to be called first
    // when the whole column matters.
    QStringList Kolumna(int k)
    {
        QAbstractItemModel* m = Siatka()->model();
        QStringList n;
        for (int w = 0; w < m->rowCount(); ++w)
            n << m->data(m->index(w, k)).toString();
        return n;
    }

    void KliknijNaglowek(int sekcja)
    {
        // The click goes to the header's viewport at the middle of the section, so the sort is
        // started the way a user starts it. A click near the edge could be taken for resizing the
        // column.
        QHeaderView* h = Siatka()->horizontalHeader();
        const int x = h->sectionViewportPosition(sekcja) + h->sectionSize(sekcja) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    }

    // Selects by name, since the row number changes with sort and filter. A failed ASSERT leaves
    // this helper but not the test that called it.
    void WybierzWiersz(const QString& nazwa)
    {
        const int w = int(Nazwy().indexOf(nazwa));
        ASSERT_GE(w, 0) << nazwa.toStdString();
        Siatka()->setCurrentIndex(Siatka()->model()->index(w, 1));
        // The window's commands work on the current record of this query, so the selection in the
        // grid must have moved the query too.
        ASSERT_EQ(dm->ADOQueryStanowiska.FieldByName(QStringLiteral("NAZWA")).AsString(), nazwa);
    }

    // A double click as the user makes it: the first click of the pair, then the double click.
    void DwuklikWiersza(int wiersz)
    {
        // The position is computed from the laid-out grid, so the tests show the window and wait
        // for it before calling this.
        const QPoint p = Siatka()->visualRect(Siatka()->model()->index(wiersz, 1)).center();
        QTest::mouseClick(Siatka()->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(Siatka()->viewport(), Qt::LeftButton, {}, p);
    }

    int Liczba(const QString& sql, const QVariantList& p = {}) { return S(sql, p).toInt(); }

    // Declared before the window, which holds a pointer to it, so it also outlives the window if
    // TearDown is not what destroys it.
    Komunikaty komunikaty;
    QStringList pytania;
    // The answer to the next questions: yes unless a test sets it otherwise.
    bool odpowiedz = true;
    std::unique_ptr<TFormStanowiska> okno;
};

TEST_F(OknoKonfiguracji, FiltrNazwyIStatusu)
{
    // The five stations cover the forms a status can take: Tak, TAK, Nie, an empty text and none
    // given. Their names hold an apostrophe, a percent sign and different letter cases for the
    // name filter.
    Stanowisko(QStringLiteral("Karol"), QStringLiteral("gin"), QStringLiteral("Tak"));
    Stanowisko(QStringLiteral("Kar'owski"), QStringLiteral("int"));
    Stanowisko(QStringLiteral("Kardiologia"), QStringLiteral("kard"), QStringLiteral("Nie"));
    Stanowisko(QStringLiteral("50% zniżki"), QStringLiteral("int"), QString(""));
    Stanowisko(QStringLiteral("50 zł"), QStringLiteral("gin"), QStringLiteral("TAK"));
    okno->Przygotuj(-1, false);
    EXPECT_FALSE(Kontrolka<QPushButton>("AdvGlowButtonWybierz")->isVisibleTo(okno.get()));
    // The unfiltered list comes in order of name, not of insertion.
    EXPECT_EQ(Nazwy(), QStringList({QStringLiteral("50 zł"), QStringLiteral("50% zniżki"), QStringLiteral("Kar'owski"),
                                    QStringLiteral("Kardiologia"), QStringLiteral("Karol")}));

    auto* nazwa = Kontrolka<QComboBox>("AdvOfficeComboBoxNAZWA");
    // The typed text is in small letters and the names begin with a capital, so the filter has to
    // ignore case. It follows the typing, with no button to press.
    QTest::keyClicks(nazwa->lineEdit(), QStringLiteral("kar"));
    EXPECT_EQ(Nazwy(), QStringList({QStringLiteral("Kar'owski"), QStringLiteral("Kardiologia"), QStringLiteral("Karol")}));
    // The apostrophe is added to the text typed before. It must reach the query as a character to
    // look for and not end the SQL text.
    QTest::keyClicks(nazwa->lineEdit(), QStringLiteral("'"));
    EXPECT_EQ(Nazwy(), QStringList({QStringLiteral("Kar'owski")}));
    // Wildcards typed by the user are plain characters.
    nazwa->setEditText(QStringLiteral("50%"));
    EXPECT_EQ(Nazwy(), QStringList({QStringLiteral("50% zniżki")}));
    // Taken as a wildcard, the underscore would match any character and find both names beginning
    // with 50.
    nazwa->setEditText(QStringLiteral("_0"));
    EXPECT_TRUE(Nazwy().isEmpty());

    nazwa->setEditText(QString());
    auto* status = Kontrolka<QComboBox>("AdvOfficeComboBoxStatus");
    status->setCurrentIndex(1);  // aktywne: no status or "Tak", not an empty text
    EXPECT_EQ(Nazwy(), QStringList({QStringLiteral("50 zł"), QStringLiteral("Kar'owski"), QStringLiteral("Karol")}));
    // The inactive list holds the station with Nie alone. The one with an empty status appears
    // under neither choice, just in the full list.
    status->setCurrentIndex(2);
    EXPECT_EQ(Nazwy(), QStringList({QStringLiteral("Kardiologia")}));

    nazwa->setEditText(QStringLiteral("x"));
    // The button clears the name and the status together, and the list returns to all five
    // stations.
    QTest::mouseClick(Kontrolka<QPushButton>("AdvGlowButton5"), Qt::LeftButton);
    EXPECT_EQ(nazwa->currentText(), QString());
    EXPECT_EQ(status->currentIndex(), 0);
    EXPECT_EQ(Nazwy().size(), 5);
}

TEST_F(OknoKonfiguracji, SortowaniePoKolumnieZostajePoZmianieFiltra)
{
    Stanowisko(QStringLiteral("B"), QStringLiteral("ginekologia"));
    Stanowisko(QStringLiteral("A"), QStringLiteral("okulistyka"));
    Stanowisko(QStringLiteral("C"), QStringLiteral("interna"));
    Stanowisko(QStringLiteral("AA"), QStringLiteral("chirurgia"));
    okno->Przygotuj(-1, false);
    // No column has been clicked yet, so the window reports no sort of its own.
    EXPECT_EQ(okno->Sortowanie(), QString());

    // The first click on a column sorts upwards and the second one on the same column downwards.
    KliknijNaglowek(2);  // "Typ"
    EXPECT_EQ(okno->Sortowanie(), QStringLiteral(" order by TYP asc"));
    // Called for its side effect: it loads all rows, which Kolumna does not do by itself.
    Nazwy();
    EXPECT_EQ(Kolumna(2), QStringList({QStringLiteral("chirurgia"), QStringLiteral("ginekologia"),
                                       QStringLiteral("interna"), QStringLiteral("okulistyka")}));
    KliknijNaglowek(2);
    EXPECT_EQ(okno->Sortowanie(), QStringLiteral(" order by TYP desc"));
    // Seen through the names, the falling order of types is okulistyka, interna, ginekologia,
    // chirurgia, hence A, C, B, AA.
    EXPECT_EQ(Nazwy(), QStringList({QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("AA")}));

    // The filter leaves okulistyka and chirurgia, in this order only while the falling sort by
    // type is kept. A return to the rising sort would put AA first.
    Kontrolka<QComboBox>("AdvOfficeComboBoxNAZWA")->setEditText(QStringLiteral("a"));
    EXPECT_EQ(Nazwy(), QStringList({QStringLiteral("A"), QStringLiteral("AA")}));
    // Prepared again for the next showing: sort and filter stay.
    okno->Przygotuj(-1, false);
    EXPECT_EQ(Nazwy(), QStringList({QStringLiteral("A"), QStringLiteral("AA")}));
    // Another column starts upwards again and does not take over the direction of the previous
    // one.
    KliknijNaglowek(0);
    EXPECT_EQ(okno->Sortowanie(), QStringLiteral(" order by IDST asc"));
}

TEST_F(OknoKonfiguracji, DodajBezZatwierdzeniaNieZostawiaNic)
{
    Stanowisko(QStringLiteral("Istniejące"));
    okno->Przygotuj(-1, false);
    int edytowane = -1;
    // Plays the editor from inside the command. At this moment the new station already has a row
    // and a number, which the editor needs for its dependent rows.
    okno->EdytorStanowiska = [&] {
        // The editor opens on the new row and writes its working periods and colours at once.
        edytowane = dm->ADOQueryStanowiska.FieldByName(QStringLiteral("IDST")).AsInteger();
        EXPECT_EQ(dm->ADOQueryStanowiska.FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("Nowe Stanowisko"));
        E(QStringLiteral("insert into stanowiska_praca (IDSP_ST, GODZ_OD, GODZ_DO) values (?, '08:00', '12:00')"), {edytowane});
        E(QStringLiteral("insert into stanowiska_kolory (IDSK_ST, KOLOR_OPIS) values (?, 'x')"), {edytowane});
        return false;
    };
    QTest::mouseClick(Kontrolka<QPushButton>("AdvGlowButtonDodaj"), Qt::LeftButton);
    // Shows that the editor was really opened on a stored row. Without this the checks below would
    // also pass if the button did nothing.
    ASSERT_GT(edytowane, 0);
    EXPECT_EQ(Liczba(QStringLiteral("select count(*) from STANOWISKA")), 1);
    // Cancelling removes the dependent rows as well as the station; otherwise they would stay
    // behind with the number of a station that no longer exists.
    EXPECT_EQ(Liczba(QStringLiteral("select count(*) from stanowiska_praca")), 0);
    EXPECT_EQ(Liczba(QStringLiteral("select count(*) from stanowiska_kolory")), 0);
    EXPECT_EQ(Nazwy(), QStringList({QStringLiteral("Istniejące")}));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(u'\n').toStdString();

    okno->EdytorStanowiska = [&] {
        edytowane = dm->ADOQueryStanowiska.FieldByName(QStringLiteral("IDST")).AsInteger();
        return true;
    };
    // This time the editor confirms. The row stays, and it is still the current one, so the next
    // command works on the station just added.
    okno->DodajTowar();
    EXPECT_EQ(Liczba(QStringLiteral("select count(*) from STANOWISKA where NAZWA='Nowe Stanowisko' and IDST=?"), {edytowane}), 1);
    EXPECT_EQ(dm->ADOQueryStanowiska.FieldByName(QStringLiteral("IDST")).AsInteger(), edytowane);
}

TEST_F(OknoKonfiguracji, EdycjaOdswiezaListeTylkoPoZapisie)
{
    const int a = Stanowisko(QStringLiteral("A"));
    Stanowisko(QStringLiteral("B"));
    okno->Przygotuj(-1, false);
    WybierzWiersz(QStringLiteral("A"));
    // The editor's save is played by a direct update, unseen by the open query. The new name can
    // show up only if the window reads the list again after the editor returns true.
    okno->EdytorStanowiska = [&] {
        E(QStringLiteral("update STANOWISKA set NAZWA='Z' where IDST=?"), {a});
        return true;
    };
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    // Row 0 is A, as the list is in order of name.
    DwuklikWiersza(0);
    EXPECT_EQ(Nazwy(), QStringList({QStringLiteral("B"), QStringLiteral("Z")}));
    // After the rename the station moves from the first row to the second. The window must find it
    // again by its number and not by its old position.
    EXPECT_EQ(dm->ADOQueryStanowiska.FieldByName(QStringLiteral("IDST")).AsInteger(), a);
}

TEST_F(OknoKonfiguracji, UsuniecieStanowiska)
{
    const int a = Stanowisko(QStringLiteral("A"));
    Stanowisko(QStringLiteral("B"));
    E(QStringLiteral("insert into stanowiska_praca (IDSP_ST, GODZ_OD, GODZ_DO) values (?, '08:00', '12:00')"), {a});
    const int w = Wizyta(a);
    okno->Przygotuj(-1, false);
    WybierzWiersz(QStringLiteral("A"));
    // A refusal first: the question is asked once and both stations remain.
    odpowiedz = false;
    okno->UsunTowarZListy();
    EXPECT_EQ(pytania, QStringList({QStringLiteral("Czy chcesz usunąć wybrane stanowisko?")}));
    EXPECT_EQ(Nazwy().size(), 2);

    odpowiedz = true;
    WybierzWiersz(QStringLiteral("A"));
    okno->UsunTowarZListy();
    EXPECT_EQ(Nazwy(), QStringList({QStringLiteral("B")}));
    EXPECT_EQ(Liczba(QStringLiteral("select count(*) from stanowiska_praca")), 0);
    // The visit still carries the number of the deleted station, which makes it a case for the
    // next command.
    EXPECT_EQ(Liczba(QStringLiteral("select idstanowisko from wizyty where IDWIZYTY=?"), {w}), a);

    // The visits of the deleted station go to another one, which the window says.
    WybierzWiersz(QStringLiteral("B"));
    okno->MenuPrzypiszZUsunietychClick();
    EXPECT_EQ(pytania.last(),
              QStringLiteral("Czy chcesz przypisać wszystkie wizyty z usuniętych stanowisk\n do stanowiska [B]?"));
    EXPECT_EQ(komunikaty.pokazane.last(), QStringLiteral("Liczba zmienionych wpisów: 1"));
    // The visit has left the old number. Together with the reported count of 1 this shows that the
    // message speaks of a change really made.
    EXPECT_NE(Liczba(QStringLiteral("select idstanowisko from wizyty where IDWIZYTY=?"), {w}), a);
}

TEST_F(OknoKonfiguracji, PrzypisanieWszystkichWizytPytaIMowiIle)
{
    const int a = Stanowisko(QStringLiteral("A"));
    const int b = Stanowisko(QStringLiteral("B"));
    Wizyta(a);
    Wizyta(a);
    Wizyta(b);
    okno->Przygotuj(-1, false);
    WybierzWiersz(QStringLiteral("B"));

    odpowiedz = false;
    // Started through the menu action, so the link between the action and its command is tested
    // too.
    okno->Przypiszwszystkiewizytydotegostanowiska1->trigger();
    EXPECT_EQ(pytania, QStringList({QStringLiteral("Czy chcesz przypisać wszystkie wizyty do stanowiska [B]?")}));
    EXPECT_EQ(Liczba(QStringLiteral("select count(*) from wizyty where idstanowisko=?"), {a}), 2);
    // After a refusal there is no message, not even one with a count of zero.
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());

    odpowiedz = true;
    okno->Przypiszwszystkiewizytydotegostanowiska1->trigger();
    EXPECT_EQ(Liczba(QStringLiteral("select count(*) from wizyty where idstanowisko=?"), {b}), 3);
    // Two visits come from A and one was already at B; the count covers all three.
    EXPECT_EQ(komunikaty.pokazane, QStringList({QStringLiteral("Liczba zmienionych wpisów: 3")}));

    // The single dictionary entry of this test, so the command reports 1 across all the
    // dictionaries.
    E(QStringLiteral("insert into sl_leki (nazwa, idst) values ('x', ?)"), {a});
    okno->Przypiszwszystkiesownikidotegostanowiska1->trigger();
    EXPECT_TRUE(pytania.last().startsWith(QStringLiteral("Czy chcesz przypisać wszystkie wpisy w słownikach")));
    EXPECT_EQ(komunikaty.pokazane.last(), QStringLiteral("Liczba zmienionych wpisów: 1"));

    // Losing one of the dictionary tables makes the whole command fail, and the window has to say
    // that nothing was changed instead of giving a partial count.
    E(QStringLiteral("drop table sl_opisy"));
    okno->Przypiszwszystkiesownikidotegostanowiska1->trigger();
    EXPECT_TRUE(komunikaty.pokazane.last().startsWith(QStringLiteral("Wystąpił błąd. Nic nie zostało zmienione.")));
}

TEST_F(OknoKonfiguracji, StronaUstawienZapisIWartosciGlobalne)
{
    // Stored before Przygotuj, which reads the values into the controls. The two ticks checked
    // after this one have no stored value and show their default, on.
    ASSERT_TRUE(ZapiszWartosc(db(), 210, QStringLiteral("T")));
    okno->Przygotuj(-1, false);
    auto* edycja = Kontrolka<QCheckBox>("AdvOfficeCheckBoxEdycjaDanychWizyty");
    EXPECT_TRUE(edycja->isChecked());
    EXPECT_TRUE(Kontrolka<QCheckBox>("AdvOfficeCheckBoxAktualizujStatusRezerwacji")->isChecked());
    EXPECT_TRUE(Kontrolka<QRadioButton>("AdvOfficeRadioButtonWszystkie")->isChecked());

    edycja->setChecked(false);
    // Choosing the group is the opposite of showing all visits, and it ends as T in the global
    // TylkoWizytyGrupy.
    Kontrolka<QRadioButton>("AdvOfficeRadioButtonGrupa")->setChecked(true);
    Kontrolka<QCheckBox>("AdvOfficeCheckBoxUsuwajZalaczniki")->setChecked(false);
    QTest::mouseClick(Kontrolka<QPushButton>("AdvGlowButton6"), Qt::LeftButton);
    // Clearing this tick leaves a NULL in the row of code 210, while the tick of code 710 is
    // stored as N.
    EXPECT_TRUE(S(QStringLiteral("select WARTOSC from GRUPY where KOD=210")).isNull());
    EXPECT_EQ(CzytajWartosc(db(), 710, QString()), QStringLiteral("N"));
    // A tick left as shown is not written.
    EXPECT_TRUE(S(QStringLiteral("select count(*) from GRUPY where KOD=300")).toInt() == 0);
    // The save also refreshes the running program's global values, so the choice works without a
    // restart.
    EXPECT_EQ(TylkoWizytyGrupy, QStringLiteral("T"));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    // Puts the global values back, as they are shared with the other tests of this process.
    TylkoWizytyGrupy.clear();
    WartosciUruchomienia = WartosciProgramu{};
}

TEST_F(OknoKonfiguracji, StronaRezerwacjiTygodnieIZapis)
{
    // The box does not show 13 weeks; it falls back to 8. Showing the page does not rewrite the
    // stored value, the save below does.
    ASSERT_TRUE(ZapiszWartosc(db(), 270, QStringLiteral("13")));
    okno->Przygotuj(-1, false);
    auto* tygodnie = Kontrolka<QComboBox>("AdvComboBoxTygodnie");
    EXPECT_EQ(tygodnie->currentText(), QStringLiteral("8"));
    tygodnie->setCurrentText(QStringLiteral("16"));
    Kontrolka<QLineEdit>("AdvEditLogin")->setText(QStringLiteral("gabinet"));
    QTest::mouseClick(Kontrolka<QPushButton>("AdvGlowButton9"), Qt::LeftButton);
    EXPECT_EQ(CzytajWartosc(db(), 270, QString()), QStringLiteral("16"));
    EXPECT_EQ(CzytajWartosc(db(), 230, QString()), QStringLiteral("gabinet"));
    // A field the user did not touch gets no row at all, so it goes on following the default.
    EXPECT_TRUE(S(QStringLiteral("select count(*) from GRUPY where KOD=250")).toInt() == 0);
}

TEST_F(OknoKonfiguracji, HasloWymianyGrafikowZakryteIZapisywane)
{
    ASSERT_TRUE(ZapiszWartosc(db(), 272, QStringLiteral("stare hasło")));
    okno->Przygotuj(-1, false);
    auto* haslo = Kontrolka<QLineEdit>("AdvEditHasloWymiany");
    // The password is shown covered, yet the field holds the real text. Saving the page without
    // touching it therefore does not replace the password with dots.
    EXPECT_EQ(haslo->echoMode(), QLineEdit::Password);
    EXPECT_EQ(haslo->text(), QStringLiteral("stare hasło"));
    haslo->setText(QStringLiteral("nowe hasło wymiany"));
    QTest::mouseClick(Kontrolka<QPushButton>("AdvGlowButton9"), Qt::LeftButton);
    EXPECT_EQ(CzytajWartosc(db(), 272, QString()), QStringLiteral("nowe hasło wymiany"));
}

TEST_F(OknoKonfiguracji, StronaKartyWalidacjaIZapis)
{
    // Stored as one text with a line per threshold: a discount of 5 for 100 points and of 10 for
    // 500.
    ASSERT_TRUE(ZapiszWartosc(db(), 290, QStringLiteral("5=100\r\n10=500")));
    okno->Przygotuj(-1, false);
    auto* progi = Kontrolka<QTableWidget>("ValueListEditorProgi");
    ASSERT_EQ(progi->rowCount(), 3);  // two thresholds and the empty row for a new one
    EXPECT_EQ(Kontrolka<QLineEdit>("AdvEditLiczbaPunktow")->text(), QStringLiteral("1"));

    // A discount of 101 is refused, and the stored text must stay as it was, including the row
    // that was correct.
    progi->item(1, 0)->setText(QStringLiteral("101"));
    okno->ZapiszZmianyKarta();
    EXPECT_EQ(komunikaty.pokazane, QStringList({QStringLiteral("Wartości w kolumnie rabat mogą być z zakresu [1-100]!")}));
    EXPECT_EQ(CzytajWartosc(db(), 290, QString()), QStringLiteral("5=100\r\n10=500"));

    progi->item(1, 0)->setText(QStringLiteral("20"));
    progi->item(2, 0)->setText(QStringLiteral("30"));
    progi->item(2, 1)->setText(QStringLiteral("900"));
    // Filling the last row adds a new empty one under it, so there is always room for a further
    // threshold.
    EXPECT_EQ(progi->rowCount(), 4);
    Kontrolka<QLineEdit>("AdvEditLiczbaPunktow")->setText(QStringLiteral("2"));
    okno->ZapiszZmianyKarta();
    // Still the one message from the refused save: a successful save is silent.
    EXPECT_EQ(komunikaty.pokazane.size(), 1);
    // The empty row at the end is not stored. Otherwise each save would leave one more blank line
    // in the text.
    EXPECT_EQ(CzytajWartosc(db(), 290, QString()), QStringLiteral("5=100\r\n20=500\r\n30=900"));
    EXPECT_EQ(CzytajWartosc(db(), 280, QString()), QStringLiteral("2"));
}

TEST_F(OknoKonfiguracji, ZmianaHaslaKonfiguracji)
{
    okno->Przygotuj(-1, false);
    // Returning false means that the user closed the dialog, and the command then ends without a
    // message.
    okno->ZmianaHasla = [](QString&, QString&) { return false; };
    okno->UstawZmiehasodostpudomoduu1Click();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());

    okno->ZmianaHasla = [](QString& stare, QString& nowe) {
        // No password has been set yet, so the old one is given as empty.
        stare.clear();
        nowe = QStringLiteral("tajne1");
        return true;
    };
    okno->UstawZmiehasodostpudomoduu1Click();
    EXPECT_EQ(komunikaty.pokazane.last(), QStringLiteral("Hasło zostało zmienione!"));
    EXPECT_EQ(SprawdzHasloKonfiguracji(db(), QStringLiteral("tajne1"), QString(), true), WynikHasla::Poprawne);

    okno->ZmianaHasla = [](QString& stare, QString& nowe) {
        // The old password does not match now. The change must fail and the password set before
        // must go on working.
        stare = QStringLiteral("zle");
        nowe = QStringLiteral("inne22");
        return true;
    };
    okno->UstawZmiehasodostpudomoduu1Click();
    EXPECT_EQ(komunikaty.pokazane.last(), QStringLiteral("Wystąpił błąd podczas zmiany hasła!"));
    EXPECT_EQ(SprawdzHasloKonfiguracji(db(), QStringLiteral("tajne1"), QString(), true), WynikHasla::Poprawne);
}

// ---- administration page ----

TEST_F(OknoKonfiguracji, EksportZglaszaSukcesTylkoGdyPlikPowstal)
{
    Wizyta(1);
    okno->Przygotuj(-1, false);
    const QString plik = katalog.filePath(QStringLiteral("wizyty.csv"));
    okno->WyborPlikuCSV = [&](int& wpis) {
        // The chosen entry of the file dialog decides the form of the file. The check below
        // expects entry 3 to give a UTF-8 mark at the start and semicolons between the columns.
        wpis = 3;
        return plik;
    };
    QTest::mouseClick(Kontrolka<QPushButton>("AdvGlowButton16"), Qt::LeftButton);
    EXPECT_EQ(komunikaty.pokazane.last(), QStringLiteral("Operacja została zakończona. Plik został utworzony."));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("\xEF\xBB\xBF\"LP\";'IDWIZYTY'"));
    // The file holds patient data, so the group and other users get no right to read it.
    EXPECT_EQ(int(f.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup)), 0);

    okno->WyborPlikuCSV = [&](int& wpis) {
        wpis = 1;
        // The folder brak does not exist, so the file cannot be created and the window must not
        // report success.
        return katalog.filePath(QStringLiteral("brak/pacjenci.csv"));
    };
    QTest::mouseClick(Kontrolka<QPushButton>("AdvGlowButton15"), Qt::LeftButton);
    EXPECT_TRUE(komunikaty.pokazane.last().startsWith(QStringLiteral("Wystąpił błąd podczas eksportu.")));

    // An empty table: the file holds the title line, and the message says there were no rows.
    const QString pusty = katalog.filePath(QStringLiteral("pacjenci.csv"));
    okno->WyborPlikuCSV = [&](int& wpis) {
        wpis = 1;
        return pusty;
    };
    QTest::mouseClick(Kontrolka<QPushButton>("AdvGlowButton15"), Qt::LeftButton);
    EXPECT_EQ(komunikaty.pokazane.last(), QStringLiteral("Operacja została zakończona. Tabela nie zawiera danych: plik "
                                                       "zawiera tylko wiersz z nazwami kolumn."));
    QFile p(pusty);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    const QByteArray tresc = p.readAll();
    // Entry 1 writes no UTF-8 mark, so the title line begins with the first byte of the file.
    EXPECT_TRUE(tresc.startsWith("\"LP\";'IDKARTY'")) << tresc.left(40).toStdString();
    // A single line end means that there is a title line and no rows after it.
    EXPECT_EQ(tresc.count("\r\n"), 1);

    const int ile = int(komunikaty.pokazane.size());
    // An empty name means that the user cancelled the choice. No file is written and no message is
    // added.
    okno->WyborPlikuCSV = [](int&) { return QString(); };
    okno->EksportujDoCSV(2);
    EXPECT_EQ(komunikaty.pokazane.size(), ile);
}

TEST_F(OknoKonfiguracji, ImportPrzywracaWarunekArchiwum)
{
    // Stands in for the services of other modules and records their calls, so the import window is
    // checked without being opened.
    FakeUslugi uslugi;
    E(QStringLiteral("insert into kartoteka (NAZWISKO, archiwum) values ('Bieżący', 0)"));
    E(QStringLiteral("insert into kartoteka (NAZWISKO, archiwum) values ('Archiwalny', 1)"));
    okno->Przygotuj(-1, false);
    QTest::mouseClick(Kontrolka<QPushButton>("AdvGlowButtonImport"), Qt::LeftButton);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormImportCSV::")),
              QStringList({QStringLiteral("TFormImportCSV::Przygotuj(*,*,1,)"), QStringLiteral("TFormImportCSV::ShowModal()")}));
    // The import works on the program's own patient query and not on a copy. That is why the
    // window has to restore the query afterwards.
    EXPECT_EQ(uslugi.pacjenci.formImportCSV.pacjenci, &dm->ADOQPacjenci);
    EXPECT_EQ(uslugi.pacjenci.formImportCSV.druga, &dm->ADOQueryPom);
    mir::TADOQuery& p = dm->ADOQPacjenci;
    // After the import the patient list must be open again with its usual condition. Of the two
    // patients only the current one is in it; without the condition the archived one would appear
    // too.
    EXPECT_TRUE(p.SQL().contains(QStringLiteral("archiwum=0")));
    ASSERT_TRUE(p.Active());
    EXPECT_EQ(p.RecordCount(), 1);
    EXPECT_EQ(p.FieldByName(QStringLiteral("NAZWISKO")).AsString(), QStringLiteral("Bieżący"));
}

TEST_F(OknoKonfiguracji, UsuwanieStarychWpisowRejestracji)
{
    okno->Przygotuj(-1, false);
    // One answer is enough here: with no old entries the command stops after the first question,
    // before the one about the number.
    komunikaty.odpowiedzi = {true};
    QTest::mouseClick(Kontrolka<QPushButton>("AdvGlowButton17"), Qt::LeftButton);
    ASSERT_EQ(komunikaty.pytania.size(), 1);
    EXPECT_EQ(komunikaty.pytania[0],
              QStringLiteral("Uwaga|Czy chcesz usunąć wpisy sprzed roku z modułu Rejestracja?\nPozostaną wpisy tylko z "
                             "ostatniego roku.\n\nUwaga! Dane o wizytach nie zostaną usunięte."));
    EXPECT_EQ(komunikaty.pokazane, QStringList({QStringLiteral("Brak wpisów do usunięcia!")}));

    // The dates are counted from today, as the command uses the real date. The first entry lies
    // one day before the boundary, the second exactly at its midnight, the earliest moment that is
    // kept.
    const QString stary = QDate::currentDate().addYears(-1).addDays(-1).toString(Qt::ISODate) + QStringLiteral(" 10:00:00");
    const QString nowy = QDate::currentDate().addYears(-1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
    E(QStringLiteral("insert into Schedules (KEYFIELD, STARTTIME) values ('a', ?)"), {stary});
    E(QStringLiteral("insert into Schedules (KEYFIELD, STARTTIME) values ('b', ?)"), {nowy});
    komunikaty.pytania.clear();
    // Yes to the general question and no to the one with the number: both entries must still be
    // there.
    komunikaty.odpowiedzi = {true, false};
    okno->AdvGlowButton17Click();
    EXPECT_EQ(komunikaty.pytania.last(), QStringLiteral("Uwaga|Liczba wpisów do usunięcia: [1]. Czy chcesz je usunąć?"));
    EXPECT_EQ(Liczba(QStringLiteral("select count(*) from Schedules")), 2);

    // No answers are queued for this run, which goes through to the deletion, so the recorder's
    // default answer has to be yes.
    okno->AdvGlowButton17Click();
    EXPECT_EQ(komunikaty.pokazane.last(), QStringLiteral("Wpisy zostały usunięte."));
    EXPECT_EQ(Liczba(QStringLiteral("select count(*) from Schedules where KEYFIELD='b'")), 1);
    EXPECT_EQ(Liczba(QStringLiteral("select count(*) from Schedules")), 1);
}

TEST_F(OknoKonfiguracji, IndeksyIRozpoznaniaZglaszajaNiepowodzenie)
{
    okno->Przygotuj(-1, false);
    QTest::mouseClick(Kontrolka<QPushButton>("AdvGlowButton18"), Qt::LeftButton);
    EXPECT_EQ(komunikaty.pokazane.last(), QStringLiteral("Indeksy zostały założone."));

    // The visit belongs to patient 4, the same as in the procedure row below. A code is taken over
    // only when both patient and visit agree.
    const int w = Wizyta(1, 4);
    E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury) values (4, ?, 1000, 'J00')"), {w});
    QTest::mouseClick(Kontrolka<QPushButton>("AdvGlowButtonRozpoznanie"), Qt::LeftButton);
    EXPECT_EQ(komunikaty.pokazane.last(), QStringLiteral("Operacja została wykonana.\n\nLiczba aktualizacji: 1"));

    // With this table gone both commands have to fail, and each must say so in its own message.
    E(QStringLiteral("drop table procedury"));
    QTest::mouseClick(Kontrolka<QPushButton>("AdvGlowButtonRozpoznanie"), Qt::LeftButton);
    EXPECT_TRUE(komunikaty.pokazane.last().startsWith(QStringLiteral("Wystąpił błąd podczas aktualizacji pola Rozpoznanie.")));
    QTest::mouseClick(Kontrolka<QPushButton>("AdvGlowButton18"), Qt::LeftButton);
    EXPECT_TRUE(komunikaty.pokazane.last().startsWith(QStringLiteral("Nie udało się założyć indeksów: ")));
    // The message has to name the table that failed. Letter case is ignored, since the name may
    // come in either form from the database.
    EXPECT_TRUE(komunikaty.pokazane.last().contains(QStringLiteral("procedury"), Qt::CaseInsensitive));
}

TEST_F(OknoKonfiguracji, KontoPodpisuZapisywaneTakzeBezPolaczenia)
{
    FakeUslugi uslugi;
    okno->Przygotuj(-1, false);
    auto* zapisz = Kontrolka<QPushButton>("AdvGlowButtonSprawszZapisz");
    // Nothing has been edited yet, so there is nothing to save. The first change of a field
    // enables the button.
    EXPECT_FALSE(zapisz->isEnabled());
    // The spaces around the server and the offset are there on purpose: the checks below expect
    // both values stored and passed on without them.
    Kontrolka<QLineEdit>("AdvEditSignSerwer")->setText(QStringLiteral("  sign.example.pl "));
    EXPECT_TRUE(zapisz->isEnabled());
    Kontrolka<QLineEdit>("AdvEditSignOnTabX")->setText(QStringLiteral(" 7"));
    Kontrolka<QComboBox>("AdvComboBoxPodpisBiometryczny")->setCurrentIndex(2);

    // The service cannot deliver the list of devices. The settings must be stored all the same, so
    // the user does not have to type them again.
    uslugi.podpisy.formSignTab.wynikUrzadzen = false;
    QTest::mouseClick(zapisz, Qt::LeftButton);
    // The button stays enabled, so the connection can be tried again without editing a field.
    EXPECT_TRUE(zapisz->isEnabled());
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_EQ(CzytajWartosc(db(), 600, QString()), QStringLiteral("sign.example.pl"));
    EXPECT_EQ(CzytajWartosc(db(), 622, QString()), QStringLiteral("7"));
    // The mode of the biometric signature is stored as the position in the list, here 2.
    EXPECT_EQ(CzytajWartosc(db(), 630, QString()), QStringLiteral("2"));
    EXPECT_EQ(uslugi.podpisy.formSignTab.serwer, QStringLiteral("sign.example.pl"));

    uslugi.podpisy.formSignTab.wynikUrzadzen = true;
    for (int i = 1; i <= 8; ++i)
        uslugi.podpisy.formSignTab.urzadzenia.append({QStringLiteral("u%1").arg(i), QString::number(i)});
    // The second try succeeds with eight devices. The window shows the shortened list and disables
    // the button, as nothing is left to do.
    QTest::mouseClick(zapisz, Qt::LeftButton);
    EXPECT_EQ(komunikaty.pokazane, QStringList({QStringLiteral("Lista użytkowników/urządzeń: u1,u2,u3,u4,u5,u6,... Razem: 8")}));
    EXPECT_FALSE(zapisz->isEnabled());
}

TEST_F(OknoKonfiguracji, TrybWyboruZamykaZWynikiemTak)
{
    Stanowisko(QStringLiteral("A"));
    // The second argument opens the window for choosing a station. It also makes the choose button
    // visible, which the filter test checks to be hidden otherwise.
    okno->Przygotuj(-1, true);
    EXPECT_TRUE(Kontrolka<QPushButton>("AdvGlowButtonWybierz")->isVisibleTo(okno.get()));
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    // In this mode a double click chooses the row and closes the window with mrYes. In the
    // ordinary mode the same click opens the editor.
    DwuklikWiersza(0);
    EXPECT_EQ(okno->result(), TFormStanowiska::mrYes);
}

// Commands of other parts of the program open the window their service registered, once.
TEST_F(OknoKonfiguracji, PoleceniaBezModuluMowiaOTym)
{
    FakeUslugi uslugi;
    Stanowisko(QStringLiteral("A"));
    okno->Przygotuj(-1, false);
    // Each row pairs a command with the call it must cause. The lambdas use the fixture's window;
    // the field of the same name in the structure is the text of the expected call.
    const struct {
        const char* polecenie;
        std::function<void()> wykonaj;
        const char* okno;
    } polecenia[] = {
        {"Słownik nazw wizyt ...", [this] { okno->Edytujlistusug1->trigger(); }, "TFormSlownikWybor::ShowModal"},
        {"Obsługa karty", [this] { okno->AdvGlowButton14->click(); }, "TFormKartaStalego::ShowModal"},
        {"Import pacjentów i wizyt z CSV", [this] { okno->AdvGlowButtonImport->click(); }, "TFormImportCSV::ShowModal"},
    };
    for (const auto& p : polecenia) {
        // Emptied for each command, so that a call left from the previous one cannot be counted
        // here.
        uslugi.wywolania.clear();
        komunikaty.pokazane.clear();
        p.wykonaj();
        // Exactly one call: none would mean a command linked to nothing, two a command linked
        // twice.
        EXPECT_EQ(uslugi.Wywolania(QString::fromLatin1(p.okno)).size(), 1) << p.polecenie;
        EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << p.polecenie;
    }
}

}  // namespace

namespace {

// "Pliki pomocnicze": each button takes its file from disk as a launch does; a file of another kind is refused
// and the data folder keeps what it had.
TEST_F(OknoKonfiguracji, PlikiPomocniczeZDysku)
{
    const QString dane = katalog.filePath(QStringLiteral("dane/"));
    // The data folder is a setting of the whole process, so it is remembered here and put back at
    // the end for the other tests.
    const QString poprzedniFolder = mir::Foldery().FolderDanych;
    mir::Foldery().FolderDanych = dane;
    const QString icd9 = katalog.filePath(QStringLiteral("wybor/icd9.xml"));
    const QString tekst = katalog.filePath(QStringLiteral("wybor/notatka.xml"));
    wspolne::Zapisz(icd9, "<?xml version=\"1.0\"?>\n<komunikat><pozycja_slownika kod=\"89\" nazwa=\"Wywiad\">"
                          "<pozycja_slownika kod=\"89.00\" nazwa=\"Porada\"/></pozycja_slownika></komunikat>\n");
    // The name ends in xml but the content is plain text. The file has to be judged by what is in
    // it.
    wspolne::Zapisz(tekst, "J06.9 to nie jest XML\n");
    QStringList tytuly;
    QString wybrany;
    // Records the title of each file dialog and returns the current value of wybrany. That
    // variable is captured by reference, so changing it changes the next choice.
    okno->WybierzPlik = [&](const QString& tytul, const QString&) {
        tytuly << tytul;
        return wybrany;
    };
    // The file is stored under this fixed name, whatever the chosen file was called.
    const QString cel = dane + QStringLiteral("icd9_2021_09.xml");
    wybrany = tekst;
    Kontrolka<QPushButton>("ButtonPlikICD9")->click();
    // A refused file must not leave a target behind, not even an empty one.
    EXPECT_FALSE(QFileInfo::exists(cel));
    EXPECT_TRUE(komunikaty.pokazane.value(0).startsWith(QStringLiteral("Plik nie został wczytany.")));
    wybrany = icd9;
    Kontrolka<QPushButton>("ButtonPlikICD9")->click();
    // The accepted file is copied byte for byte.
    EXPECT_EQ(wspolne::Czytaj(cel), wspolne::Czytaj(icd9));
    EXPECT_EQ(komunikaty.pokazane.value(1), QStringLiteral("Plik [Baza kodów ICD-9] został wczytany."));
    // An empty path is a cancelled choice: the title is recorded, but the number of messages stays
    // at 2.
    wybrany.clear();
    Kontrolka<QPushButton>("ButtonPlikICD10")->click();
    EXPECT_EQ(komunikaty.pokazane.size(), 2);
    EXPECT_EQ(tytuly, (QStringList{QStringLiteral("Wskaż plik: Baza kodów ICD-9"), QStringLiteral("Wskaż plik: Baza kodów ICD-9"),
                                   QStringLiteral("Wskaż plik: Baza kodów ICD-10")}));
    // ListaICD9 is shared by the whole process. It is emptied so that codes from this small file
    // cannot reach other tests.
    ListaICD9.Wyczysc();
    mir::Foldery().FolderDanych = poprzedniFolder;
}

}  // namespace
