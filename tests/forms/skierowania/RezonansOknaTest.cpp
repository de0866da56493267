// The MR referral dialog: the two questionnaire lists and the grid they build, the clearing buttons, the
// variant's controls and their places, the sorted history lists and their files, and how the office window
// reaches it by class name.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/Pliki.h"
#include "data/uslugi/WyborWSiatce.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/TFormSkierowanieRezonans.h"
#include "forms/ui/UslugiFormularzyImpl.h"
#include "shell/ui/Okna.h"

namespace {

// Drives the MR referral dialog through its public widgets and checks what a user or the office
// window would see. Before each test the process-wide folder settings are copied and pointed at a
// fresh temporary directory; afterwards they are put back. Most tests build their own dialog on
// that directory, while the class-name test takes the shared window from Okna. The static helpers
// turn a combo box or grid row into plain values, so expectations can compare whole lists and find
// questions by text instead of row number.
class OknoRezonansu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied before the assertion: gtest runs TearDown even after SetUp fails, and it would
        // otherwise write empty settings back over the real ones.
        stareFoldery = mir::Foldery();
        ASSERT_TRUE(folder.isValid());
        // QTemporaryDir::path() has no trailing separator, so one is added to the folder setting.
        mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
        mir::Foldery().TrybPrzenosny = false;
    }
    void TearDown() override { mir::Foldery() = stareFoldery; }

    // The file name joins the form's name without its leading T and the control's name:
    // "MemoSkierowanieDo" gives FormSkierowanieRezonans_MemoSkierowanieDo.txt.
    QString Plik(const char* kontrolka) const
    {
        return folder.filePath(QStringLiteral("FormSkierowanieRezonans_%1.txt").arg(QString::fromLatin1(kontrolka)));
    }
    // Items come in list order with duplicates kept, so one comparison checks the content, the
    // sorting and the absence of repeats.
    static QStringList Pozycje(const QComboBox* c)
    {
        QStringList p;
        for (int i = 0; i < c->count(); ++i)
            p << c->itemText(i);
        return p;
    }
    // A yes/no answer is a widget in column 2 holding two radio buttons, "tak" at 0 and "nie" at
    // 1. A row without such a widget gives an empty list, so callers may test size() on any row
    // but may index only into a choice row.
    static QList<QRadioButton*> Opcje(QTableWidget* g, int r)
    {
        QWidget* w = g->cellWidget(r, 2);
        return w ? w->findChildren<QRadioButton*>() : QList<QRadioButton*>{};
    }
    // Matches column 1 exactly, leading and doubled spaces included, and returns the first hit or
    // -1. Cells without an item are skipped rather than dereferenced.
    static int Wiersz(QTableWidget* g, const QString& pytanie)
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 1) && g->item(r, 1)->text() == pytanie)
                return r;
        return -1;
    }

    mir::FolderyProgramu stareFoldery;
    QTemporaryDir folder;
    // Shares its name with the uslugi namespace. Lookup of a name before :: ignores variables, so
    // uslugi::MigawkaFormularza inside a test still finds the namespace.
    FakeUslugi uslugi;
};

// Both lists parse into their rows; headings span columns 1 to 4, a three-field text answer columns 2 to 4, a
// five-field line has its choice, its second label and an editable second answer. Only columns 2 and 4 edit.
TEST_F(OknoRezonansu, ListsBuildTheGridTheSnapshotCarries)
{
    // List positions count from 0: at(26) below is the 27th line and at(23) the last of the 24.
    // The third field picks the kind of answer, "L" a yes/no choice and "T" typed text.
    EXPECT_EQ(rezonans::ListaAnkiety(1).size(), 38);
    EXPECT_EQ(rezonans::ListaAnkiety(2).size(), 24);
    EXPECT_EQ(rezonans::RozbierzPytanie(rezonans::ListaAnkiety(1).at(26)).Pola,
              (QStringList{" ", "              możliwa ciąża", "L"}));
    EXPECT_EQ(rezonans::RozbierzPytanie(rezonans::ListaAnkiety(2).at(23)).Pola, (QStringList{"24.", "", "T"}));

    TFormSkierowanieRezonans f(nullptr, folder.path());
    QTableWidget* g = f.AdvStringGrid1;
    const struct {
        int wariant, wierszy;
    } listy[] = {{1, 38}, {2, 24}};
    for (const auto& l : listy) {
        SCOPED_TRACE(l.wariant);
        f.Wariant = l.wariant;
        // The variant has to be set first, because this call rebuilds the grid from the list of
        // the variant then in force.
        f.WyczyscFormularz(false);
        ASSERT_EQ(g->rowCount(), l.wierszy);
        ASSERT_EQ(g->columnCount(), 5);
        EXPECT_EQ((QList<int>{g->columnWidth(0), g->columnWidth(1), g->columnWidth(2), g->columnWidth(3), g->columnWidth(4)}),
                  (QList<int>{30, 250, 150, 100, 100}));
        EXPECT_EQ(g->verticalHeader()->defaultSectionSize(), 35);
        // Editability goes by column alone, whatever the kind of row. Cells that have no item are
        // passed over.
        for (int r = 0; r < g->rowCount(); ++r)
            for (int k = 0; k < 5; ++k)
                if (QTableWidgetItem* it = g->item(r, k)) {
                    EXPECT_EQ(bool(it->flags() & Qt::ItemIsEditable), k == 2 || k == 4) << r << "," << k;
                }
        EXPECT_EQ(Opcje(g, 0).size(), 2);
        EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("rozrusznik serca"));
    }

    // The loop ended on variant 2, while the questions below belong to the first list.
    f.Wariant = 1;
    f.WyczyscFormularz(false);
    // Qt reports a merged cell's width for every column it covers, so a heading over columns 1 to
    // 4 reads 4 from column 2 as well. A three-field row reads 1 and 3, a five-field row 1 and 1.
    const struct {
        const char* pytanie;
        int span1, span2;
        bool takNie;
        const char* etykieta2;
    } wiersze[] = {
        {"w razie badania jamy ustnej:", 4, 4, false, nullptr},
        {"poprzednie badania:", 4, 4, false, nullptr},
        {"choroby  krwi", 1, 3, false, nullptr},
        {"czy jest Pani w ciąży", 1, 1, true, "który miesiąc"},
        {"menopauza", 1, 1, true, "od kiedy"},
        {"              inne", 1, 3, false, nullptr},
        {"              możliwa ciąża", 1, 3, true, nullptr},
    };
    for (const auto& w : wiersze) {
        SCOPED_TRACE(w.pytanie);
        const int r = Wiersz(g, QString::fromUtf8(w.pytanie));
        ASSERT_GE(r, 0);
        EXPECT_EQ(g->columnSpan(r, 1), w.span1);
        EXPECT_EQ(g->columnSpan(r, 2), w.span2);
        EXPECT_EQ(Opcje(g, r).size(), w.takNie ? 2 : 0);
        if (w.etykieta2) {
            EXPECT_EQ(g->item(r, 3)->text(), QString::fromUtf8(w.etykieta2));
            EXPECT_TRUE(g->item(r, 4)->flags() & Qt::ItemIsEditable);
        }
    }
    const int ciaza = Wiersz(g, QStringLiteral("czy jest Pani w ciąży"));
    // The trailing spaces are part of the caption, and the comparison is exact.
    EXPECT_EQ(Opcje(g, ciaza).at(0)->text(), QStringLiteral("tak    "));
    EXPECT_EQ(Opcje(g, ciaza).at(1)->text(), QStringLiteral("nie"));

    // What the builders read: texts, merges, choice and its selection.
    Opcje(g, ciaza).at(0)->click();
    g->item(ciaza, 4)->setText(QStringLiteral("3"));
    const int krew = Wiersz(g, QStringLiteral("choroby  krwi"));
    g->item(krew, 2)->setText(QStringLiteral("anemia"));
    const uslugi::MigawkaFormularza migawka = f.Wpis().Migawka();
    const QString siatka = QStringLiteral("AdvStringGrid1");
    const auto m = migawka.Siatki.value(siatka);
    ASSERT_EQ(m.size(), 38);
    // Being a choice and having an answer are separate facts. The pregnancy row is a choice with
    // index 0, "tak"; row 0 is a choice with Wybor -1, since clearing with false left it
    // unanswered; the blood row is no choice at all.
    EXPECT_TRUE(uslugi::JestWyboremWSiatce(migawka, siatka, ciaza, 2));
    EXPECT_EQ(migawka.Indeks(uslugi::KluczWyboruWSiatce(siatka, ciaza, 2)), 0);
    EXPECT_TRUE(uslugi::JestWyboremWSiatce(migawka, siatka, 0, 2)) << "unanswered, still a choice";
    EXPECT_EQ(m[ciaza][2].Wybor, 0);
    EXPECT_EQ(m[ciaza][3].Tekst, QStringLiteral("który miesiąc"));
    EXPECT_EQ(m[ciaza][4].Tekst, QStringLiteral("3"));
    EXPECT_EQ(m[0][2].Wybor, -1);
    EXPECT_FALSE(uslugi::JestWyboremWSiatce(migawka, siatka, krew, 2));
    // The merge width is stored at the first column it covers: 3 at column 2 for a text answer, 4
    // at column 1 for a heading.
    EXPECT_EQ(m[krew][2].Scalenie, 3);
    EXPECT_EQ(m[krew][2].Tekst, QStringLiteral("anemia"));
    EXPECT_EQ(m[29][1].Scalenie, 4);
    // Index 29 is the thirtieth row yet reads "29.", because the row at index 26 carries a blank
    // instead of a number.
    EXPECT_EQ(m[29][0].Tekst, QStringLiteral("29."));
}

// "Ustaw wszystko na NIE" and "Wyczyść formularz" both drop every typed answer; the first sets each choice on
// "nie", the second leaves none chosen. The grid at creation has every choice on "nie".
TEST_F(OknoRezonansu, ClearingButtonsEraseAnswers)
{
    TFormSkierowanieRezonans f(nullptr, folder.path());
    QTableWidget* g = f.AdvStringGrid1;
    // A new dialog already holds the 24-row list before any variant is assigned.
    EXPECT_EQ(g->rowCount(), 24);
    EXPECT_TRUE(Opcje(g, 0).at(1)->isChecked());
    f.Wariant = 2;
    const struct {
        const char* przycisk;
        bool nie;
    } przypadki[] = {{"Button3", true}, {"Button2", false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.przycisk);
        // Each pass first spoils the grid with a "tak" and two texts, so the button has something
        // to erase. The second pass also starts from the "nie" answers left by Button3, which
        // Button2 must remove.
        Opcje(g, 0).at(0)->click();
        g->item(21, 2)->setText(QStringLiteral("jod"));
        g->item(23, 2)->setText(QStringLiteral("uwaga"));
        f.findChild<QPushButton*>(QString::fromLatin1(p.przycisk))->click();
        EXPECT_EQ(g->item(21, 2)->text(), QString());
        EXPECT_EQ(g->item(23, 2)->text(), QString());
        EXPECT_FALSE(Opcje(g, 0).at(0)->isChecked());
        EXPECT_EQ(Opcje(g, 0).at(1)->isChecked(), p.nie);
        // Row 22 was never clicked, which shows that the buttons reach every kind of state,
        // touched or not.
        EXPECT_EQ(Opcje(g, 22).at(1)->isChecked(), p.nie);
    }
}

// Variant 2 shows its own lists, the date only for "kontrolne"; variant 1 its four lists and the height, never
// the date. "ambulatoryjny" sits where "Rodzaj badania / okolice ciała" starts in variant 2 and 4 px under
// "Pacjent z oddziału" in variant 1; the panel 4 px under it.
TEST_F(OknoRezonansu, VariantControlsAndPlaces)
{
    TFormSkierowanieRezonans f(nullptr, folder.path());
    f.Wariant = 2;
    f.show();
    f.AdvComboBoxBadanie->setEditText(QStringLiteral("kontrolne"));
    // Pending layout work must run before positions and visibility are read.
    QApplication::processEvents();
    // isVisible() is true only when all ancestors are shown too, so the window must be open and
    // these controls' tab current. The list type is spelled out because the pointers have
    // different classes.
    for (QWidget* w : std::initializer_list<QWidget*>{f.AdvComboBoxRMRodzaj, f.AdvComboBoxRMOkolice, f.AdvComboBoxBadanie,
                                                     f.AdvDateTimePickerData, f.SpeedButton1, f.SpeedButton5})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{f.oddzialkierujacy, f.lekarzkierujacy, f.rodzajbadania,
                                                     f.pacjentzoddzialu, f.wzrost})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // Each of these controls sits in a wrapper that carries its position in the form; the
    // control's own y() would be relative to that wrapper.
    const auto opakowanie = [](QWidget* w) { return w->parentWidget(); };
    // Remembered now because switching to variant 1 moves this control.
    const int ambulatoryjnyW2 = opakowanie(f.ambulatoryjny)->y();
    // QRect::bottom() is y + height - 1, hence the extra 1. A wrapper at y 100 with height 30 has
    // bottom 129, so the panel belongs at 129 + 1 + 4 = 134.
    EXPECT_EQ(f.Panel7->y(), opakowanie(f.ambulatoryjny)->geometry().bottom() + 1 + 4);
    f.AdvComboBoxBadanie->setEditText(QStringLiteral("pierwsze"));
    // Read without processing events: the date field must follow the text at once.
    EXPECT_FALSE(f.AdvDateTimePickerData->isVisible());
    f.AdvComboBoxBadanie->setEditText(QStringLiteral(" Kontrolne "));
    EXPECT_TRUE(f.AdvDateTimePickerData->isVisible()) << "trimmed, any case";

    f.hide();
    // Changed while hidden, so the next showing lays out the other variant.
    f.Wariant = 1;
    f.show();
    QApplication::processEvents();
    // The examination box still holds " Kontrolne " from above, so here the variant overrules the
    // text.
    EXPECT_FALSE(f.AdvDateTimePickerData->isVisible()) << "variant 1 never shows the date";
    EXPECT_FALSE(f.SpeedButton1->isVisible());
    EXPECT_FALSE(f.AdvComboBoxRMRodzaj->isVisible());
    EXPECT_FALSE(f.SpeedButton5->isVisible());
    EXPECT_TRUE(f.wzrost->isVisible());
    EXPECT_TRUE(f.pacjentzoddzialu->isVisible());
    EXPECT_EQ(opakowanie(f.rodzajbadania)->y(), ambulatoryjnyW2);
    EXPECT_EQ(opakowanie(f.ambulatoryjny)->y(), opakowanie(f.pacjentzoddzialu)->geometry().bottom() + 1 + 4);
    EXPECT_EQ(f.Panel7->y(), opakowanie(f.ambulatoryjny)->geometry().bottom() + 1 + 4);

    // "Przejdź do ankiety >>" opens the questionnaire.
    f.Button4->click();
    EXPECT_EQ(f.PageControl1->currentIndex(), 1);
    EXPECT_EQ(f.PageControl1->tabText(0), QStringLiteral("  Dane ogólne  "));
    EXPECT_EQ(f.PageControl1->tabText(1), QStringLiteral(" Ankieta "));
    f.hide();
}

// Every referral starts unanswered on its variant's list; answers survive the showing again after a print.
TEST_F(OknoRezonansu, RefreshOnlyWhenTheOpenerAsks)
{
    TFormSkierowanieRezonans f(nullptr, folder.path());
    f.Wariant = 1;
    // A one-shot request: the showing rebuilds the questionnaire and drops the flag. The later
    // hide and show without setting it therefore keeps the "tak" answer.
    f.OdswiezAnkiete = true;
    f.show();
    EXPECT_FALSE(f.OdswiezAnkiete);
    QTableWidget* g = f.AdvStringGrid1;
    ASSERT_EQ(g->rowCount(), 38);
    // Unlike a newly created dialog, whose choices stand on "nie", a refreshed one leaves them
    // open.
    EXPECT_FALSE(Opcje(g, 0).at(1)->isChecked()) << "none chosen";
    Opcje(g, 0).at(0)->click();
    f.hide();
    f.show();
    EXPECT_TRUE(Opcje(g, 0).at(0)->isChecked()) << "kept between prints";
    f.hide();
    f.Wariant = 2;
    f.OdswiezAnkiete = true;
    f.show();
    EXPECT_EQ(g->rowCount(), 24);
    f.hide();
}

// A typed text goes into its sorted list trimmed, once; blanks add an empty item; each addition is written at
// once; the addressee and the lists come back with the next start.
TEST_F(OknoRezonansu, HistoryListsAndFiles)
{
    {
        // Lives in its own scope, so it is destroyed before the second dialog reads the same
        // folder.
        TFormSkierowanieRezonans f(nullptr, folder.path());
        f.Komunikaty = nullptr;
        f.oddzialkierujacy->setEditText(QStringLiteral("  Neurologia "));
        // Three spaces are not an empty text, so they pass and are trimmed to an empty item; the
        // empty QString on the next line adds nothing.
        f.lekarzkierujacy->setEditText(QStringLiteral("   "));
        f.rodzajbadania->setEditText(QString());
        f.pacjentzoddzialu->setEditText(QStringLiteral("Żywienie"));
        f.MemoSkierowanieDo->setPlainText(QStringLiteral("Pracowni RM\nSzpitala Miejskiego"));
        f.ButtonZapiszClick();
        EXPECT_EQ(f.result(), OknoWpisu::mrOk);
        EXPECT_EQ(Pozycje(f.oddzialkierujacy), QStringList{QStringLiteral("Neurologia")});
        EXPECT_EQ(Pozycje(f.lekarzkierujacy), QStringList{QString()}) << "blanks add an empty item";
        EXPECT_TRUE(Pozycje(f.rodzajbadania).isEmpty()) << "an empty text adds nothing";
        // Checked while the dialog still exists, so the files cannot come from its destruction.
        for (const char* k : {"oddzialkierujacy", "lekarzkierujacy", "pacjentzoddzialu", "MemoSkierowanieDo"})
            EXPECT_TRUE(QFile::exists(Plik(k))) << k << ": written at the addition";
        // No addition was made to this list, so no file appears.
        EXPECT_FALSE(QFile::exists(Plik("rodzajbadania")));

        f.oddzialkierujacy->setEditText(QStringLiteral("Neurologia  "));
        f.pacjentzoddzialu->setEditText(QStringLiteral("Chirurgia"));
        f.ButtonZapiszClick();
        EXPECT_EQ(Pozycje(f.oddzialkierujacy), QStringList{QStringLiteral("Neurologia")}) << "equal after trimming";
        f.pacjentzoddzialu->setEditText(QStringLiteral("Okulistyka"));
        f.ButtonZapiszClick();
        EXPECT_EQ(Pozycje(f.pacjentzoddzialu),
                  (QStringList{QStringLiteral("Chirurgia"), QStringLiteral("Okulistyka"), QStringLiteral("Żywienie")}))
            << "Polish order";
        // Okulistyka lands between two existing items, and that insertion must not disturb the
        // edit field.
        EXPECT_EQ(f.pacjentzoddzialu->currentText(), QStringLiteral("Okulistyka")) << "the typed text stays";
    }
    TFormSkierowanieRezonans f(nullptr, folder.path());
    EXPECT_EQ(f.MemoSkierowanieDo->toPlainText(), QStringLiteral("Pracowni RM\nSzpitala Miejskiego"));
    EXPECT_EQ(Pozycje(f.pacjentzoddzialu),
              (QStringList{QStringLiteral("Chirurgia"), QStringLiteral("Okulistyka"), QStringLiteral("Żywienie")}));
    EXPECT_EQ(Pozycje(f.oddzialkierujacy), QStringList{QStringLiteral("Neurologia")});
    // Qt makes the first item put into an empty combo box current, so loading the history has to
    // leave the field blank afterwards.
    EXPECT_EQ(f.oddzialkierujacy->currentText(), QString());
}

// The office window's row drives the dialog by class name: its marks, its controls, the close question and
// "Drukuj dokument".
TEST_F(OknoRezonansu, ReachedByClassNameWithItsMarks)
{
    UslugiFormularzyImpl u;
    uslugi::FormularzWpisu* f = u.FormularzWpisu(QStringLiteral("TFormSkierowanieRezonans"));
    ASSERT_NE(f, nullptr);
    // The same window that f works on: marks set through the interface are read back from its
    // fields.
    auto& okno = Okna::Okno<TFormSkierowanieRezonans>();
    EXPECT_TRUE(f->UstawZnacznik(QStringLiteral("Wariant"), 2));
    EXPECT_TRUE(f->UstawZnacznik(QStringLiteral("OdswiezAnkiete"), true));
    EXPECT_TRUE(f->UstawZnacznik(QStringLiteral("ZachowajDaneKliniczne"), true));
    EXPECT_EQ(okno.Wariant, 2);
    EXPECT_TRUE(okno.OdswiezAnkiete);
    EXPECT_EQ(f->Znacznik(QStringLiteral("ZachowajDaneKliniczne")), QVariant(true));
    // Only acceptance of each name is checked here. The list includes controls that variant 2
    // hides, so filling a control does not depend on its being shown.
    for (const char* k : {"AdvEditPacjentPacjentNazwa", "AdvEditPacjentPESEL", "AdvEditPacjentPacjentAdres",
                          "AdvEditNazwaTELEFON", "wiek", "plec", "waga", "wzrost", "oddzialkierujacy", "lekarzkierujacy",
                          "rodzajbadania", "pacjentzoddzialu", "ambulatoryjny", "AdvComboBoxRMRodzaj",
                          "AdvComboBoxRMOkolice", "AdvComboBoxBadanie", "Rozpoznanie", "historiachoroby"})
        EXPECT_TRUE(f->UstawTekst(QString::fromLatin1(k), QStringLiteral("x"))) << k;
    EXPECT_TRUE(f->UstawTekst(QStringLiteral("AdvComboBoxRMOkolice"), QStringLiteral("głowa")));
    EXPECT_TRUE(f->UstawTekst(QStringLiteral("plec"), QStringLiteral("żeńska")));
    // Runs the activation by name with the window still closed; the marks set above make it build
    // the 24-row list.
    EXPECT_TRUE(f->Wykonaj(QStringLiteral("FormActivate")));
    EXPECT_EQ(okno.AdvStringGrid1->rowCount(), 24);
    const uslugi::MigawkaFormularza m = f->Migawka();
    EXPECT_EQ(m.Tekst(QStringLiteral("AdvComboBoxRMOkolice")), QStringLiteral("głowa"));
    EXPECT_EQ(m.Tekst(QStringLiteral("plec")), QStringLiteral("żeńska"));
    EXPECT_EQ(m.Siatki.value(QStringLiteral("AdvStringGrid1")).size(), 24);

    // Answers every question with no and records it as "title|text".
    wspolne::ZapisKomunikatow nie(false);
    okno.Komunikaty = &nie;
    okno.show();
    okno.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(nie.pytania, QStringList{QStringLiteral("Uwaga|Czy na pewno zamknąć?")});
    // Saving closes the window even though the recorder would refuse a close question.
    okno.findChild<QPushButton*>(QStringLiteral("ButtonZapisz"))->click();
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.result(), OknoWpisu::mrOk);
    // The recorder is a local object, so the shared window must let go of it before it dies, and
    // before the windows are destroyed on the next line.
    okno.Komunikaty = nullptr;
    Okna::ZniszczWszystkie();
}

// Both variants and both tabs fit a 1366 x 768 screen with whole captions. With MIR_ZRZUTY set to a folder
// each state is saved there as a picture.
TEST_F(OknoRezonansu, FitsALowScreenWithWholeCaptions)
{
    TFormSkierowanieRezonans f(nullptr, folder.path());
    const QString zrzuty = qEnvironmentVariable("MIR_ZRZUTY");
    for (int wariant : {1, 2}) {
        for (int zakladka : {0, 1}) {
            // Names the state in failures: 10 and 11 are the two tabs of variant 1, 20 and 21
            // those of variant 2.
            SCOPED_TRACE(wariant * 10 + zakladka);
            f.Wariant = wariant;
            f.OdswiezAnkiete = true;
            // Brings out the date field in variant 2, so its caption and width are measured too.
            f.AdvComboBoxBadanie->setEditText(QStringLiteral("kontrolne"));
            f.PageControl1->setCurrentIndex(zakladka);
            f.show();
            QApplication::processEvents();
            // frameGeometry() includes the window frame. The height limit of 740 leaves 28 of the
            // 768 pixels free.
            EXPECT_LE(f.frameGeometry().width(), 1366);
            EXPECT_LE(f.frameGeometry().height(), 740);
            for (QLabel* e : f.findChildren<QLabel*>())
                if (e->isVisible()) {
                    // A label narrower than its size hint would cut its text. Hidden ones are
                    // skipped, as they need not have been laid out.
                    EXPECT_GE(e->width(), e->sizeHint().width()) << e->text().toStdString();
                }
            for (QAbstractButton* b : f.findChildren<QAbstractButton*>())
                if (b->isVisible()) {
                    // Buttons get 2 pixels of tolerance: a hint of 80 passes at 78. The search
                    // also finds the radio buttons inside the grid.
                    EXPECT_GE(b->width(), b->sizeHint().width() - 2) << b->text().toStdString();
                }
            // Files are named by variant and tab, such as rm1_0.png. The folder must already
            // exist, since saving does not create it and a failed save fails the test.
            if (!zrzuty.isEmpty())
                EXPECT_TRUE(f.grab().save(QDir(zrzuty).filePath(QStringLiteral("rm%1_%2.png").arg(wariant).arg(zakladka))));
            f.hide();
        }
    }
}

}  // namespace
