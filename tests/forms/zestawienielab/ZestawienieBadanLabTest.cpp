// The laboratory results table on the offscreen platform: its stored text read and written, the column
// and row commands, hidden rows, closing with unsaved changes, read-only mode, results that follow their
// tests when the extra test list changes, and the printout's table.
#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include "common/FakeUslugi.h"
#include "forms/ZestawienieBadanLab.h"
#include "forms/ui/Unitzestawienebadanlab.h"
#include "forms/ui/UslugiFormularzyImpl.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"

namespace {

// Row 0 of the table holds the dates, so the built-in tests fill rows 1 to 41 and the extra ones
// start at row 42.
constexpr int kWbudowane = 41;

class ZestawienieLab : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hidden rows and Ust are shared by the whole process, so they are emptied before the
        // form is built, and the list again in TearDown; otherwise one test's hidden rows would
        // show up in the next.
        mir::UkryteWierszeBadanLab().clear();
        Ust.BadaniaHide.clear();
        form = std::make_unique<TFormZestawienieBadanLab>();
        // dodatkowe is read when the form asks for the list, so a test sets it before
        // UstawZestawienie.
        form->ZrodloBadanDodatkowych = [this] { return dodatkowe; };
        form->ZrodloNaglowka = [] { return QStringList{QStringLiteral("Gabinet"), QStringLiteral("ul. Polna 1")}; };
        // Takes the place of the message box: notes the question as title|text and returns the
        // answer the test chose, so closing does not wait for a user.
        form->Zapytaj = [this](const QString& tytul, const QString& pytanie) {
            pytania << tytul + QLatin1Char('|') + pytanie;
            return odpowiedz;
        };
    }
    void TearDown() override { mir::UkryteWierszeBadanLab().clear(); }

    QTableWidget* G() const { return form->AdvStringGrid1; }
    // A missing cell reads as empty text, also for row -1 from Wiersz, so a test that was not
    // found gives a failed comparison instead of a crash.
    QString K(int r, int c) const { return G()->item(r, c) ? G()->item(r, c)->text() : QString(); }
    // Works like an edit by the user, since setText() emits the table's change signal; the cell
    // must already have an item.
    void Wpisz(int r, int c, const QString& t) { G()->item(r, c)->setText(t); }
    // Goes through the button, and click() does nothing on a disabled one; in read-only mode the
    // earlier text would come back.
    QString Zapisz()
    {
        form->ButtonZapisz->click();
        return form->TekstZestawienia;
    }
    void Wybierz(int r, int c) { G()->setCurrentCell(r, c); }
    int Wiersz(const QString& badanie) const
    {
        for (int r = 1; r < G()->rowCount(); ++r)
            if (K(r, 0) == badanie)
                return r;
        return -1;
    }

    QString dodatkowe;
    QStringList pytania;
    int odpowiedz = QMessageBox::Cancel;
    std::unique_ptr<TFormZestawienieBadanLab> form;
};

TEST_F(ZestawienieLab, TestRowsAreTheBuiltInListThenTheTrimmedExtraTests)
{
    // Mixed line ends, outer spaces and a blank line: two tests should remain, which makes 41 + 3
    // = 44 rows with the date row and puts Ferrytyna in row 43.
    dodatkowe = QStringLiteral("  Witamina D \r\n\r\nFerrytyna\n");
    form->UstawZestawienie(QString(), false);
    const QStringList wbudowane = form->MemoBadaniaPR->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(wbudowane.size(), kWbudowane);
    EXPECT_EQ(wbudowane.first(), QStringLiteral("Hemoglobina g%"));
    EXPECT_EQ(wbudowane[11], QStringLiteral("białko całkowite g/L"));
    EXPECT_EQ(wbudowane.last(), QStringLiteral("Inne"));
    EXPECT_EQ(form->MemoAll->toPlainText().split(QLatin1Char('\n')),
              (wbudowane + QStringList{QStringLiteral("Witamina D"), QStringLiteral("Ferrytyna")}));
    ASSERT_EQ(G()->rowCount(), kWbudowane + 3);
    for (int r = 1; r <= kWbudowane; ++r)
        EXPECT_EQ(K(r, 0), wbudowane[r - 1]);
    EXPECT_EQ(K(kWbudowane + 2, 0), QStringLiteral("Ferrytyna"));
    EXPECT_EQ(G()->columnWidth(0), 150);
    EXPECT_EQ(G()->columnWidth(1), 85);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Zestawienie badań laboratoryjnych"));
}

TEST_F(ZestawienieLab, EmptyTextGivesOneUndatedColumnAndSavesTwoLines)
{
    form->UstawZestawienie(QString(), false);
    EXPECT_EQ(G()->columnCount(), 2);
    EXPECT_EQ(K(0, 1), QStringLiteral("- data -"));
    EXPECT_TRUE(form->ButtonZapisz->isEnabled()) << "Zapisz starts enabled in edit mode";
    EXPECT_EQ(Zapisz(), QStringLiteral("K=1\r\n1_0=- data -\r\n"));
    EXPECT_FALSE(form->Zmieniono);
}

TEST_F(ZestawienieLab, ColumnCountOfTheStoredText)
{
    // The name K matches in either letter case. Text that is no number, 0 and negative counts
    // become one column; the table itself then has one more, for the test names.
    const struct {
        QString tekst;
        int kolumny;
    } przypadki[] = {
        {QStringLiteral("K=3\r\n2_0=01-02-2024\r\n2_1=13,5"), 3},
        {QStringLiteral("k=2"), 2},
        {QStringLiteral("K=abc\r\n1_1=5"), 1},
        {QStringLiteral("K=0\r\n1_1=5"), 1},  // fewer than one column would leave no place for results
        {QStringLiteral("K=-4"), 1},
        {QStringLiteral("K=2\r\nK=5"), 2},    // the first line of a name counts
    };
    for (const auto& p : przypadki) {
        form->UstawZestawienie(p.tekst, false);
        EXPECT_EQ(G()->columnCount() - 1, p.kolumny) << p.tekst.toStdString();
    }
}

TEST_F(ZestawienieLab, OnlyTheMiddleColumnFilled)
{
    // Keys read column_row: 2_7=12 is column 2, row 7, and row 0 is the column's date.
    form->UstawZestawienie(QStringLiteral("K=3\r\n2_0=01-02-2024\r\n2_1=13,5\r\n2_7=12"), false);
    ASSERT_EQ(G()->columnCount(), 4);
    EXPECT_EQ(K(0, 1), QStringLiteral("- data -"));
    EXPECT_EQ(K(0, 2), QStringLiteral("01-02-2024"));
    EXPECT_EQ(K(0, 3), QStringLiteral("- data -"));
    EXPECT_EQ(K(1, 2), QStringLiteral("13,5"));
    EXPECT_EQ(K(7, 2), QStringLiteral("12"));
    EXPECT_EQ(K(1, 1), QString());
    // Saving goes column by column, writing each date and the cells that hold something, then adds
    // N_row lines with the names of rows that have a result, here 1 and 7. The names let a later
    // load find the test again after the list has changed.
    EXPECT_EQ(Zapisz(), QStringLiteral("K=3\r\n1_0=- data -\r\n2_0=01-02-2024\r\n2_1=13,5\r\n2_7=12\r\n3_0=- data -\r\n"
                                       "N_1=Hemoglobina g%\r\nN_7=OB mm\r\n"));
}

TEST_F(ZestawienieLab, EditingMarksTheTableChangedAndAnEmptiedDateComesBack)
{
    form->UstawZestawienie(QStringLiteral("K=1\r\n1_0=05-05-2024"), false);
    // Loading fills the cells in code, which must not count as a change by the user.
    EXPECT_FALSE(form->Zmieniono);
    EXPECT_FALSE(G()->item(3, 0)->flags() & Qt::ItemIsEditable) << "test names are not edited";
    EXPECT_TRUE(G()->item(3, 1)->flags() & Qt::ItemIsEditable);
    // An emptied date falls back to the placeholder at once, so the column keeps a header; it
    // still counts as a change.
    Wpisz(0, 1, QString());
    EXPECT_EQ(K(0, 1), QStringLiteral("- data -"));
    EXPECT_TRUE(form->Zmieniono);
    Wpisz(3, 1, QStringLiteral("4,5"));
    EXPECT_EQ(Zapisz(), QStringLiteral("K=1\r\n1_0=- data -\r\n1_3=4,5\r\nN_3=Erytrocyty mln/mm3\r\n"));
}

TEST_F(ZestawienieLab, HiddenRowKeepsItsResultsAndShowAllShowsItAgain)
{
    form->UstawZestawienie(QStringLiteral("K=1\r\n1_0=01-01-2024\r\n1_5=obecny"), false);
    Wybierz(5, 1);
    // Acts on the current cell's row. Row numbers are appended to the setting in the order of
    // hiding, so 5 and then 8 give 5,8.
    form->Ukryj1->trigger();
    EXPECT_TRUE(G()->isRowHidden(5));
    EXPECT_FALSE(form->Zmieniono) << "hiding is not a change";
    EXPECT_EQ(Ust.BadaniaHide, QStringLiteral("5"));
    Wybierz(8, 1);
    form->Ukryj1->trigger();
    EXPECT_EQ(Ust.BadaniaHide, QStringLiteral("5,8"));

    const QString tekst = Zapisz();
    EXPECT_TRUE(tekst.contains(QStringLiteral("1_5=obecny\r\n")));

    // The choice outlives the patient: the next table opens with the rows hidden.
    form->UstawZestawienie(tekst, false);
    EXPECT_TRUE(G()->isRowHidden(5));
    EXPECT_TRUE(G()->isRowHidden(8));
    EXPECT_EQ(K(5, 1), QStringLiteral("obecny"));

    // One command undoes three things together: the hidden rows in the table, the shared list and
    // the stored setting.
    form->Pokawszystkie1->trigger();
    EXPECT_FALSE(G()->isRowHidden(5));
    EXPECT_FALSE(G()->isRowHidden(8));
    EXPECT_TRUE(mir::UkryteWierszeBadanLab().isEmpty());
    EXPECT_EQ(Ust.BadaniaHide, QString());
}

TEST_F(ZestawienieLab, HiddenRowEntriesThatAreNoRowAreSkipped)
{
    // Of the five entries 3 alone names a result row: x is no number, 999 lies past the end, 0 is
    // the date row and -2 is negative.
    mir::UkryteWierszeBadanLab() = QStringList{QStringLiteral("x"), QStringLiteral("3"), QStringLiteral("999"),
                                               QStringLiteral("0"), QStringLiteral("-2")};
    form->UstawZestawienie(QString(), false);
    for (int r = 0; r < G()->rowCount(); ++r)
        EXPECT_EQ(G()->isRowHidden(r), r == 3) << r;
}

TEST_F(ZestawienieLab, ClearingAColumnLeavesTheResultsOfHiddenRows)
{
    mir::UkryteWierszeBadanLab() = QStringList{QStringLiteral("2")};
    form->UstawZestawienie(QStringLiteral("K=1\r\n1_0=01-01-2024\r\n1_1=a\r\n1_2=b\r\n1_3=c"), false);
    Wybierz(1, 1);
    // Clears the date and the shown rows. Row 2 is hidden, so b stays, along with its name line;
    // the user does not lose a result that was out of sight.
    form->WyczyscDane->trigger();
    EXPECT_EQ(Zapisz(), QStringLiteral("K=1\r\n1_0=- data -\r\n1_2=b\r\nN_2=Hematokryt %\r\n"));
}

TEST_F(ZestawienieLab, RemovingColumns)
{
    // The only column is cleared instead.
    form->UstawZestawienie(QStringLiteral("K=1\r\n1_0=01-01-2024\r\n1_1=a"), false);
    Wybierz(1, 1);
    // The table keeps at least one result column, so removing the last one empties it and sets the
    // date back to the placeholder.
    form->Usun->trigger();
    EXPECT_EQ(G()->columnCount(), 2);
    EXPECT_TRUE(form->Zmieniono);
    EXPECT_EQ(Zapisz(), QStringLiteral("K=1\r\n1_0=- data -\r\n"));

    // One of several goes, and the columns right of it take lower numbers; hidden rows move with them.
    mir::UkryteWierszeBadanLab() = QStringList{QStringLiteral("4")};
    form->UstawZestawienie(QStringLiteral("K=3\r\n1_0=d1\r\n1_1=a\r\n2_0=d2\r\n2_1=b\r\n3_0=d3\r\n3_1=c\r\n3_4=ukryty"),
                           false);
    // Column 2 goes and column 3 takes its number: 3_4=ukryty is saved as 2_4, although row 4 is
    // hidden and the user cannot see it move.
    Wybierz(1, 2);
    form->Usun->trigger();
    EXPECT_EQ(Zapisz(), QStringLiteral("K=2\r\n1_0=d1\r\n1_1=a\r\n2_0=d3\r\n2_1=c\r\n2_4=ukryty\r\n"
                                       "N_1=Hemoglobina g%\r\nN_4=Leukocyty tyś/mm3\r\n"));
}

TEST_F(ZestawienieLab, NewColumnIsDatedTodayLeftOfTheCurrentOne)
{
    form->UstawZestawienie(QStringLiteral("K=2\r\n1_0=d1\r\n2_0=d2\r\n2_1=b"), false);
    // With column 2 current the new one takes number 2, and d2 with its result b moves to 3.
    Wybierz(1, 2);
    form->DodajNowa->trigger();
    const QString dzis = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    ASSERT_EQ(G()->columnCount(), 4);
    EXPECT_EQ(K(0, 1), QStringLiteral("d1"));
    EXPECT_EQ(K(0, 2), dzis);
    EXPECT_EQ(K(0, 3), QStringLiteral("d2"));
    EXPECT_EQ(K(1, 3), QStringLiteral("b"));
    EXPECT_EQ(G()->currentRow(), 0);
    EXPECT_EQ(G()->currentColumn(), 2);
    EXPECT_TRUE(form->Zmieniono);
    EXPECT_EQ(G()->columnWidth(2), 85);
}

TEST_F(ZestawienieLab, ColumnCommandsNeedAResultColumn)
{
    form->UstawZestawienie(QStringLiteral("K=1\r\n1_0=d1\r\n1_1=a"), false);
    // Column 0 holds the test names; from there the commands have no result column to act on and
    // must leave the table unchanged.
    Wybierz(1, 0);
    for (QAction* a : {form->DodajNowa, form->WyczyscDane, form->Usun})
        a->trigger();
    EXPECT_EQ(G()->columnCount(), 2);
    EXPECT_EQ(K(1, 1), QStringLiteral("a"));
    EXPECT_FALSE(form->Zmieniono);
}

TEST_F(ZestawienieLab, ClosingAfterAChangeAsks)
{
    const struct {
        const char* nazwa;
        int odpowiedz;
        bool otwarte;
        // Expected text afterwards: cancel and no leave K=1 as it was loaded, yes stores the typed
        // 7 and the name of its row.
        QString tekst;
    } przypadki[] = {
        {"cancel", QMessageBox::Cancel, true, QStringLiteral("K=1")},
        {"no", QMessageBox::No, false, QStringLiteral("K=1")},
        {"yes", QMessageBox::Yes, false, QStringLiteral("K=1\r\n1_0=- data -\r\n1_1=7\r\nN_1=Hemoglobina g%\r\n")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        pytania.clear();
        odpowiedz = p.odpowiedz;
        form->UstawZestawienie(QStringLiteral("K=1"), false);
        form->show();
        Wpisz(1, 1, QStringLiteral("7"));
        form->ButtonZamknij->click();
        EXPECT_EQ(pytania, QStringList{QStringLiteral("Uwaga|Wprowadzono zmiany. Czy zapisać?")});
        EXPECT_EQ(form->isVisible(), p.otwarte);
        EXPECT_EQ(form->TekstZestawienia, p.tekst);
        form->hide();
    }

    // Without a change nothing is asked.
    pytania.clear();
    form->UstawZestawienie(QStringLiteral("K=1"), false);
    form->show();
    form->ButtonZamknij->click();
    EXPECT_TRUE(pytania.isEmpty());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ZestawienieLab, ReadOnlyTableChangesNothingButPrints)
{
    FakeUslugi uslugi;
    form->UstawZestawienie(QStringLiteral("K=1\r\n1_0=01-01-2024\r\n1_1=12"), true);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Zestawienie badań laboratoryjnych [tylko do odczytu]"));
    EXPECT_FALSE(form->ButtonZapisz->isEnabled());
    EXPECT_FALSE(form->Button4->isEnabled());
    EXPECT_TRUE(form->Button1->isEnabled());
    EXPECT_EQ(G()->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < G()->rowCount(); ++r)
        for (int c = 0; c < G()->columnCount(); ++c)
            ASSERT_FALSE(G()->item(r, c)->flags() & Qt::ItemIsEditable) << r << "," << c;
    Wybierz(1, 1);
    // Commands change the table from code, past the edit triggers and item flags, so they need
    // their own stop in read-only mode.
    form->Usun->trigger();
    form->DodajNowa->trigger();
    EXPECT_EQ(G()->columnCount(), 2);
    EXPECT_EQ(K(1, 1), QStringLiteral("12"));
    form->Button1->click();
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::PrzygotujWynikiLaboratoryjne")).size(), 1);
    EXPECT_EQ(form->TekstZestawienia, QStringLiteral("K=1\r\n1_0=01-01-2024\r\n1_1=12")) << "printing does not save";

    // Back in edit mode the cells can be edited again.
    form->UstawZestawienie(QString(), false);
    EXPECT_TRUE(G()->item(1, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(form->Button4->isEnabled());
}

TEST_F(ZestawienieLab, ResultsFollowTheirTestsWhenTheExtraListChanges)
{
    dodatkowe = QStringLiteral("Witamina D\nFerrytyna\nHomocysteina");
    form->UstawZestawienie(QStringLiteral("K=1\r\n1_0=01-01-2024"), false);
    // The results go to rows 42 and 44 with row 43, Ferrytyna, left empty; the saved text names
    // both filled rows by N_ lines.
    Wpisz(kWbudowane + 1, 1, QStringLiteral("30"));  // Witamina D
    Wpisz(kWbudowane + 3, 1, QStringLiteral("9"));   // Homocysteina
    Wpisz(1, 1, QStringLiteral("14"));
    const QString zapisany = Zapisz();

    // Read by number alone, the shortened list would put the 30 of row 42 under Ferrytyna. By
    // name, Ferrytyna has row 42 to itself, empty, and the two gone tests get added rows after it,
    // so 41 + 3 rows.
    const struct {
        const char* nazwa;
        QString lista;
        int liczbaWierszy;  // rows of tests
    } przypadki[] = {
        {"reordered", QStringLiteral("Homocysteina\nWitamina D"), kWbudowane + 2},
        {"shortened", QStringLiteral("Ferrytyna"), kWbudowane + 3},  // both gone tests come back in added rows
        {"emptied", QString(), kWbudowane + 2},
        {"grown", QStringLiteral("Witamina D\nFerrytyna\nHomocysteina\nB12"), kWbudowane + 4},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        dodatkowe = p.lista;
        form->UstawZestawienie(zapisany, false);
        EXPECT_EQ(G()->rowCount() - 1, p.liczbaWierszy);
        EXPECT_EQ(K(Wiersz(QStringLiteral("Witamina D")), 1), QStringLiteral("30"));
        EXPECT_EQ(K(Wiersz(QStringLiteral("Homocysteina")), 1), QStringLiteral("9"));
        EXPECT_EQ(K(1, 1), QStringLiteral("14"));
        const int ferrytyna = Wiersz(QStringLiteral("Ferrytyna"));
        if (ferrytyna > 0)
            EXPECT_EQ(K(ferrytyna, 1), QString());
        // Saved under the new list and read back under the original one, nothing has moved.
        const QString ponownie = Zapisz();
        dodatkowe = QStringLiteral("Witamina D\nFerrytyna\nHomocysteina");
        form->UstawZestawienie(ponownie, false);
        EXPECT_EQ(K(kWbudowane + 1, 1), QStringLiteral("30"));
        EXPECT_EQ(K(kWbudowane + 3, 1), QStringLiteral("9"));
        // In the grown case B12 had no result and so no name line, which is why it does not come
        // back as an added row here.
        EXPECT_EQ(G()->rowCount() - 1, kWbudowane + 3);
    }
}

TEST_F(ZestawienieLab, UnnamedRowsBeyondTheListAreKept)
{
    // A text written before the test names were kept, for a longer list than the current one.
    form->UstawZestawienie(QStringLiteral("K=1\r\n1_0=d\r\n1_2=b\r\n1_44=stary"), false);
    EXPECT_EQ(K(2, 1), QStringLiteral("b"));
    // Row 44 has no name and lies past the 41 listed tests, so its result gets the first added
    // row, 42, with an empty name; the date row makes it 41 + 2.
    ASSERT_EQ(G()->rowCount(), kWbudowane + 2);
    EXPECT_EQ(K(kWbudowane + 1, 1), QStringLiteral("stary"));
    EXPECT_EQ(Zapisz(), QStringLiteral("K=1\r\n1_0=d\r\n1_2=b\r\n1_42=stary\r\nN_2=Hematokryt %\r\nN_42=\r\n"));
}

TEST_F(ZestawienieLab, PrintHandsTheShownRowsAndAllColumnsToTheDocumentForm)
{
    FakeUslugi uslugi;
    uslugi.pacjenci.formWizytyIstnieje = true;
    mir::UkryteWierszeBadanLab() = QStringList{QStringLiteral("2")};
    dodatkowe = QStringLiteral("Ferrytyna");
    // The tab inside the last cell matters: the printout's table is split by tabs and CRLF, so the
    // cell has to arrive as "f 1" or its row would gain a column.
    form->UstawZestawienie(QStringLiteral("K=2\r\n1_0=d1\r\n1_1=a\r\n1_2=ukryty\r\n2_0=d2\r\n2_42=f\t1"), false);
    form->PacjentNazwa = QStringLiteral("Nowak Anna");
    form->PacjentDataUrodzenia = QStringLiteral("01-02-1980");
    form->Button1->click();

    // The expected table starts with an empty corner cell and skips the hidden row 2, so the loop
    // begins at 3; rows without results are still printed, with two empty cells.
    QStringList wiersze{QStringLiteral("\td1\td2"), QStringLiteral("Hemoglobina g%\ta\t")};
    for (int r = 3; r <= kWbudowane; ++r)
        wiersze << mir::BadaniaLabWbudowane()[r - 1] + QStringLiteral("\t\t");
    wiersze << QStringLiteral("Ferrytyna\t\tf 1");
    const QString tabela = wiersze.join(QStringLiteral("\r\n"));
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::PrzygotujWynikiLaboratoryjne")),
              QStringList{QStringLiteral("TFormCreateWydruk::PrzygotujWynikiLaboratoryjne(Nowak Anna,01-02-1980,%1)")
                              .arg(tabela)});
    EXPECT_EQ(uslugi.wydruki.formCreateWydruk.ListaNaglowek,
              (QStringList{QStringLiteral("Gabinet"), QStringLiteral("ul. Polna 1")}));
    // Other calls are filtered out. The preparation is known from above to occur once, so with the
    // footer first and the preview last it must be the middle one.
    const QStringList kolejnosc = uslugi.wywolania.filter(QRegularExpression(
        QStringLiteral("^(TFormWizyty::UstawStopkeWydruku|TFormCreateWydruk::PrzygotujWynikiLaboratoryjne|"
                       "TFormCreateWydruk::PodgladWydrukuOld)")));
    ASSERT_EQ(kolejnosc.size(), 3);
    EXPECT_TRUE(kolejnosc[0].startsWith(QStringLiteral("TFormWizyty::UstawStopkeWydruku")));
    EXPECT_TRUE(kolejnosc[2].startsWith(QStringLiteral("TFormCreateWydruk::PodgladWydrukuOld")));
}

TEST_F(ZestawienieLab, ModuleStartSetsTheHiddenRowsWithoutBuildingTheWindow)
{
    UslugiFormularzyImpl uslugiFormularzy;
    uslugiFormularzy.FormZestawienieBadanLab().UstawUkryteWiersze(QStringLiteral("4,12"));
    EXPECT_EQ(mir::UkryteWierszeBadanLab(), (QStringList{QStringLiteral("4"), QStringLiteral("12")}));
    EXPECT_EQ(Okna::JesliIstnieje<TFormZestawienieBadanLab>(), nullptr);
    // The form was built in SetUp, before the rows were set, so the list has to be read on loading
    // and not in the constructor.
    form->UstawZestawienie(QString(), false);
    EXPECT_TRUE(G()->isRowHidden(4));
    EXPECT_TRUE(G()->isRowHidden(12));
}

TEST(ZestawienieBadanLabTekst, StoredRowsLandInTheRowOfTheirTest)
{
    // Extra tests take rows 42 (A), 43 (B) and 44 (A); the repeated name is kept.
    const QStringList lista = mir::ListaBadanLab(QStringLiteral("A\nB\nA"));
    const int n = kWbudowane;
    // Named results are placed first. Row 42 named B moves to 43; A stored in row 44 stays there
    // though 42 matches too; A in rows 1 and 2 fills 42 and 44 in turn. An unnamed result then
    // takes its own row if that is free: "bez" finds row 3 taken by Erytrocyty and goes to a new,
    // nameless row 45.
    const struct {
        const char* nazwa;
        QString tekst;
        QStringList badaniaDodane;            // rows added after the list
        QList<std::pair<int, QString>> komorki;  // row -> text of column 1
    } przypadki[] = {
        {"name found elsewhere", QStringLiteral("K=1\r\n1_%1=x\r\nN_%1=B").arg(n + 1), {}, {{n + 2, "x"}}},
        {"name matched without letter case", QStringLiteral("K=1\r\n1_%1=x\r\nn_%1=b").arg(n + 3), {}, {{n + 2, "x"}}},
        {"equal names keep their own place", QStringLiteral("K=1\r\n1_%1=x\r\nN_%1=A").arg(n + 3), {}, {{n + 3, "x"}}},
        {"two of a name fill both", QStringLiteral("K=1\r\n1_1=x\r\nN_1=A\r\n1_2=y\r\nN_2=A"), {}, {{n + 1, "x"}, {n + 3, "y"}}},
        {"gone test gets a row", QStringLiteral("K=1\r\n1_5=x\r\nN_5=Usunięte"), {"Usunięte"}, {{n + 4, "x"}}},
        {"a named row takes the place first", QStringLiteral("K=1\r\n1_3=bez\r\n1_9=x\r\nN_9=Erytrocyty mln/mm3"),
         {""}, {{3, "x"}, {n + 4, "bez"}}},
        {"cells beyond K are not read", QStringLiteral("K=1\r\n2_1=x"), {}, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const mir::ZestawienieBadanLab z = mir::CzytajZestawienieBadanLab(p.tekst, lista);
        EXPECT_EQ(z.Badania.mid(lista.size()), p.badaniaDodane);
        ASSERT_EQ(z.Kolumny.size(), 1);
        QList<std::pair<int, QString>> komorki;
        // Collects the filled cells instead of probing the expected ones, so a result copied to a
        // second row would fail too.
        for (int r = 1; r < z.Kolumny[0].size(); ++r)
            if (!z.Kolumny[0][r].isEmpty())
                komorki << std::make_pair(r, z.Kolumny[0][r]);
        EXPECT_EQ(komorki, p.komorki);
    }
}

}  // namespace
