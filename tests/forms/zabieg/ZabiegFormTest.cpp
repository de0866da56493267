// The procedure form on the offscreen platform: plain and results-form descriptions, editing the grid,
// the save checks, the "Dotyczy" history (written at once, read in either code page), read-only and print
// modes, and the dictionary that a new, empty procedure opens by itself.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/Cp1250.h"
#include "forms/ui/Zabiegunit.h"

namespace {

// A results form of two parts and three rows. The grid gives a part four columns, so the value of
// part p sits in column 4*(p-1)+2: POZ_1_2_VALUE is cell (1, 2) and POZ_2_1_VALUE is cell (0, 6).
// Row 2 and part 2 have labels without value lines, row 3 is a heading marked by #, and the text
// ends without a line break.
const QString kFormularz = QStringLiteral(
    "FORM\r\nCZESCI=2\r\nWIERSZE=3\r\n\r\nPOZ_1_1_LABEL=Etykieta 1\r\nPOZ_1_1_VALUE=\r\nPOZ_1_1_JM=[mm]\r\n"
    "POZ_1_2_LABEL=Bez linii wartości\r\nPOZ_1_3_LABEL=Nagłówek\r\nPOZ_1_3_VALUE=#\r\nPOZ_2_1_LABEL=Etykieta 3");

class ZabiegForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(katalog.isValid());
        Nowy();
    }
    // Builds another form on the same folder, which stands for the next start of the program: the
    // constructor reads the history file again. The earlier form is destroyed once the new one is
    // ready.
    void Nowy()
    {
        form = std::make_unique<TFormZabiegForm>(nullptr, katalog.path());
        form->Komunikaty = &komunikaty;
    }
    QString PlikHistorii() const { return katalog.filePath(QStringLiteral("FormZabiegForm_dotyczy.txt")); }
    QByteArray Historia() const
    {
        QFile f(PlikHistorii());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Prepares one use of the form. The read-only flag has to be set before UstawOpis, which
    // applies it to the controls and the grid, and fields filled by a test come after this call
    // because it clears the form.
    void Przygotuj(const QString& opis, bool tylkoDoOdczytu = false, bool wydruk = false)
    {
        form->WyczyscFormularz();
        form->TylkoDoOdczytu = tylkoDoOdczytu;
        form->UstawOpis(opis, wydruk);
    }

    QTemporaryDir katalog;
    FakeUslugi uslugi;
    wspolne::ZapisKomunikatow komunikaty;
    // Declared last, so it is destroyed first: it holds a plain pointer to komunikaty, and its
    // folder must still exist.
    std::unique_ptr<TFormZabiegForm> form;
};

TEST_F(ZabiegForm, PlainTextOrGridDecideTheTabsAndTheWidth)
{
    // The first line decides: FORM in capitals switches to the grid, while "form" stays plain
    // text. Two parts give the panel's width plus 720; plain text and the three-part row give 670.
    const struct {
        QString opis;
        bool formularz;
        int szerokoscPonadPanel;  // 0: the window is 670 wide
    } przypadki[] = {
        {QStringLiteral("Zwykły opis zabiegu"), false, 0},
        {QStringLiteral("form\r\nWIERSZE=2"), false, 0},
        {kFormularz, true, 720},
        {QStringLiteral("FORM\r\nWIERSZE=2\r\nCZESCI=3\r\nPOZ_1_1_LABEL=A"), true, 0},
    };
    for (const auto& p : przypadki) {
        Przygotuj(p.opis);
        EXPECT_EQ(form->TrybFormularza, p.formularz) << p.opis.toStdString();
        EXPECT_EQ(form->PageControlOpis->isTabVisible(0), !p.formularz);
        EXPECT_EQ(form->PageControlOpis->isTabVisible(1), p.formularz);
        EXPECT_EQ(form->PageControlOpis->currentIndex(), p.formularz ? 1 : 0);
        EXPECT_EQ(form->MemoOpis->toPlainText(), QString(p.opis).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(form->width(), p.szerokoscPonadPanel ? form->PanelRight->width() + p.szerokoscPonadPanel : 670)
            << p.opis.toStdString();
    }
}

TEST_F(ZabiegForm, AnEditedCellReachesTheTextAndZapiszCopiesItToTheDescription)
{
    Przygotuj(kFormularz);
    QTableWidget* g = form->AdvStringGrid1;
    ASSERT_EQ(g->rowCount(), 3);
    ASSERT_EQ(g->columnCount(), 8);
    EXPECT_TRUE(form->AdvStringGrid1CanEditCell(1, 2)) << "a label without a value line is an input cell";
    EXPECT_FALSE(form->AdvStringGrid1CanEditCell(2, 2)) << "a heading";
    EXPECT_FALSE(form->AdvStringGrid1CanEditCell(1, 6)) << "no label";
    EXPECT_FALSE(form->AdvStringGrid1CanEditCell(0, 0)) << "not a value column";
    EXPECT_EQ(g->item(0, 2)->background().color(), QColor(0xFF, 0xFF, 0xE1));
    EXPECT_EQ(g->item(2, 2)->background().style(), Qt::NoBrush);

    // Setting the item's text emits the table's change signal, so the form reacts as it does after
    // typing. POZ_1_2 has no value line yet, and the new one is appended at the end of the text,
    // not next to its label.
    g->item(1, 2)->setText(QStringLiteral("12,5"));
    EXPECT_TRUE(form->MemoForm->toPlainText().endsWith(QStringLiteral("\nPOZ_1_2_VALUE=12,5")));
    g->item(0, 6)->setText(QStringLiteral("3"));  // part 2, row 1: its value line is missing too
    // Emptying the cell takes the whole value line away rather than leaving an empty one;
    // POZ_2_1_VALUE=3, appended after it, stays.
    g->item(1, 2)->setText(QString());
    EXPECT_FALSE(form->MemoForm->toPlainText().contains(QStringLiteral("POZ_1_2_VALUE")));
    // This value line exists, so it is filled where it stands, between the label and the unit.
    g->item(0, 2)->setText(QStringLiteral("7"));

    form->AdvEditKodProcedury->setText(QStringLiteral("89.52"));
    form->ButtonZapiszClick();
    EXPECT_EQ(form->result(), TFormZabiegForm::mrOk);
    const QString opis = form->MemoOpis->toPlainText();
    EXPECT_TRUE(opis.startsWith(QStringLiteral("FORM\nCZESCI=2\nWIERSZE=3\n\nPOZ_1_1_LABEL=Etykieta 1\nPOZ_1_1_VALUE=7\n")))
        << opis.toStdString();
    EXPECT_TRUE(opis.endsWith(QStringLiteral("POZ_2_1_LABEL=Etykieta 3\nPOZ_2_1_VALUE=3"))) << opis.toStdString();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

TEST_F(ZabiegForm, SaveChecksTheCodeThenTheGrosze)
{
    const QString brakKodu = QStringLiteral("Należy podać nazwę i kod procedury!\r\nWybierze ze słownika!");
    const QString zleGrosze = QStringLiteral("Cena wyrażona w groszach musi być z zakresu 0-99!");
    // An empty code with 100 grosze reports the code alone, so the code is checked first and ends
    // the save. 0 and 99 are the accepted limits, -1 and 100 the first values outside them.
    const struct {
        const char* kod;
        int grosze;
        const QString* komunikat;  // null: saved
    } przypadki[] = {
        {"", 0, &brakKodu}, {"", 100, &brakKodu}, {"89.52", 100, &zleGrosze},
        {"89.52", -1, &zleGrosze}, {"89.52", 99, nullptr}, {"89.52", 0, nullptr},
    };
    // Filled before show(), since an editable form shown with an empty name opens the dictionary
    // by itself after 400 ms.
    form->nazwa->setText(QStringLiteral("Nazwa jest, kodu może nie być"));
    form->show();  // the code field takes the focus only when it can
    for (const auto& p : przypadki) {
        Przygotuj(QStringLiteral("opis"));
        form->nazwa->setText(QStringLiteral("Nazwa jest, kodu może nie być"));
        form->AdvEditKodProcedury->setText(QString::fromUtf8(p.kod));
        // Relies on the spin box taking -1 and 100: setValue() clamps to the box's range, and a
        // range of 0-99 would keep the save check from being reached.
        form->grosze->setValue(p.grosze);
        // Forgets the previous row's result; after a saved row mrOk would otherwise still be there
        // and the next check would pass on it.
        form->setResult(0);
        komunikaty.pokazane.clear();
        form->ButtonZapiszClick();
        if (p.komunikat) {
            EXPECT_EQ(komunikaty.pokazane, QStringList{*p.komunikat}) << p.kod << " " << p.grosze;
            EXPECT_EQ(form->result(), 0) << "stays open";
            EXPECT_EQ(form->focusWidget(), p.komunikat == &brakKodu ? static_cast<QWidget*>(form->AdvEditKodProcedury)
                                                                    : static_cast<QWidget*>(form->grosze));
        } else {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << p.grosze;
            EXPECT_EQ(form->result(), TFormZabiegForm::mrOk);
        }
    }
}

TEST_F(ZabiegForm, DotyczyIsAddedTrimmedOnceAndWrittenAtOnce)
{
    // Five saves on one form leave two entries: the first is stored without its outer spaces, the
    // second and fifth match it regardless of letter case, Bark is new, and the empty one is
    // skipped.
    for (const char* wpis : {"  Kolano lewe ", "KOLANO LEWE", "Bark", "", "Kolano lewe"}) {
        Przygotuj(QStringLiteral("opis"));
        form->AdvEditKodProcedury->setText(QStringLiteral("81.91"));
        form->dotyczy->setEditText(QString::fromUtf8(wpis));
        form->ButtonZapiszClick();
        EXPECT_EQ(form->dotyczy->currentText(), QString::fromUtf8(wpis)) << "the typed text stays for the caller";
    }
    EXPECT_EQ(Historia(), QByteArray("Kolano lewe\r\nBark\r\n")) << "in the file before the form ends";
    EXPECT_EQ(QFile(PlikHistorii()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // A new form (the next start) reads it back; so does a file an older version wrote in CP1250.
    Nowy();
    EXPECT_EQ(form->dotyczy->count(), 2);
    QFile f(PlikHistorii());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // In CP1250 Ż is the single byte AF, which cannot start a UTF-8 character, so reading has to
    // notice that the file is not UTF-8 and fall back.
    f.write(mir::NaCp1250(QStringLiteral("Żołądek\r\nŁokieć prawy\r\n")));
    f.close();
    Nowy();
    ASSERT_EQ(form->dotyczy->count(), 2);
    EXPECT_EQ(form->dotyczy->itemText(0), QStringLiteral("Żołądek"));
    EXPECT_EQ(form->dotyczy->itemText(1), QStringLiteral("Łokieć prawy"));
}

// The program killed right after the user saved a procedure keeps the new entry.
TEST_F(ZabiegForm, AnEntryOutlivesAKilledProcess)
{
    // The parent's form goes before the fork, so the child has no copy of it and the entry can
    // come from the child's form alone.
    form.reset();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        TFormZabiegForm f(nullptr, katalog.path());
        // The code keeps the save from stopping at its first check; this form has been given no
        // message recorder.
        f.AdvEditKodProcedury->setText(QStringLiteral("81.91"));
        f.dotyczy->setEditText(QStringLiteral("Staw skokowy"));
        f.ButtonZapiszClick();
        // SIGKILL cannot be caught: no destructor and no exit handler runs, so whatever is in the
        // file was put there by ButtonZapiszClick. It also keeps the child from deleting the
        // temporary folder it shares with the parent.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Historia(), QByteArray("Staw skokowy\r\n"));
}

TEST_F(ZabiegForm, ReadOnlyModeAllowsOnlyClosing)
{
    form->TylkoDoOdczytu = true;
    form->UstawOpis(kFormularz, false);
    EXPECT_FALSE(form->ButtonZapisz->isEnabled());
    EXPECT_FALSE(form->SpeedButton1->isEnabled());
    EXPECT_FALSE(form->Panel3->isEnabled());
    EXPECT_TRUE(form->MemoOpis->isReadOnly());
    for (int r = 0; r < form->AdvStringGrid1->rowCount(); ++r)
        for (int c = 0; c < form->AdvStringGrid1->columnCount(); ++c) {
            // Both sides are checked because they work apart: the view opens an editor by the
            // item's flags, while AdvStringGrid1CanEditCell is the form's own rule.
            EXPECT_FALSE(form->AdvStringGrid1CanEditCell(r, c));
            EXPECT_FALSE(form->AdvStringGrid1->item(r, c)->flags() & Qt::ItemIsEditable);
        }
    EXPECT_TRUE(form->ButtonZamknij->isEnabled());
    form->ButtonZamknijClick();
    EXPECT_EQ(form->result(), TFormZabiegForm::mrCancel);
    // The next, editable use enables everything again.
    form->TylkoDoOdczytu = false;
    // The same form object is used again, so UstawOpis has to switch back on what it switched off,
    // or the next procedure would come up locked.
    form->UstawOpis(kFormularz, false);
    EXPECT_TRUE(form->ButtonZapisz->isEnabled());
    EXPECT_FALSE(form->MemoOpis->isReadOnly());
    EXPECT_TRUE(form->AdvStringGrid1CanEditCell(0, 2));
}

TEST_F(ZabiegForm, PrintModeShowsTheMarkers)
{
    Przygotuj(kFormularz, false, true);
    EXPECT_TRUE(form->TrybWydruku);
    // Cell (2, 2) comes from POZ_1_3_VALUE=#. Print mode shows the # as text; in ordinary use the
    // cell is left blank.
    EXPECT_EQ(form->AdvStringGrid1->item(2, 2)->text(), QStringLiteral("#"));
    Przygotuj(kFormularz);
    EXPECT_TRUE(form->AdvStringGrid1->item(2, 2)->text().isEmpty());
}

TEST_F(ZabiegForm, AnEmptyNameOpensTheDictionaryOnceAfter400Ms)
{
    uslugi.wizyty.formSlownikWybor.wynik.WybranaNazwa = QStringLiteral("Iniekcja dostawowa");
    uslugi.wizyty.formSlownikWybor.wynik.WybranyKodProcedury = QStringLiteral("81.92");
    const struct {
        bool tylkoDoOdczytu, wydruk;
        const char* nazwa;
        int otwarcia;
    } przypadki[] = {
        {false, false, "", 1}, {true, false, "", 0}, {false, true, "", 0}, {false, false, "Zabieg", 0},
    };
    for (const auto& p : przypadki) {
        uslugi.wywolania.clear();
        Przygotuj(QStringLiteral("opis"), p.tylkoDoOdczytu, p.wydruk);
        form->nazwa->setText(QString::fromUtf8(p.nazwa));
        form->show();
        // The waits bracket the 400 ms delay: at 250 ms nothing may have happened, at 650 ms the
        // dictionary has been opened if the row expects it. The 600 ms after the second show would
        // be enough for another delay to run out.
        QTest::qWait(250);
        EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::ShowModal")).isEmpty()) << "not before 400 ms";
        QTest::qWait(400);
        form->hide();
        form->show();  // activated again: the dictionary does not come twice
        QTest::qWait(600);
        form->hide();
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::ShowModal")).size(), p.otwarcia)
            << p.tylkoDoOdczytu << p.wydruk << p.nazwa;
        if (p.otwarcia) {
            EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::UstawSlownik")).value(0),
                      QStringLiteral("TFormSlownikWybor::UstawSlownik(Słownik procedur ICD-9,100,true,,0,true)"));
            EXPECT_EQ(form->nazwa->text(), QStringLiteral("Iniekcja dostawowa"));
            EXPECT_EQ(form->AdvEditKodProcedury->text(), QStringLiteral("81.92"));
        }
    }
}

TEST_F(ZabiegForm, CallersFillAndReadTheControlsByName)
{
    // The controls are reached through the interface. uslugi here is the namespace even though the
    // fixture has a member of that name, because a name before :: is looked up among namespaces,
    // types and templates and skips objects.
    uslugi::TFormZabiegForm& f = *form;
    f.WyczyscFormularz();
    const uslugi::MigawkaFormularza pusta = f.Migawka();
    EXPECT_EQ(pusta.Tekst(QStringLiteral("zlote")), QStringLiteral("0"));
    EXPECT_EQ(pusta.Tekst(QStringLiteral("AdvEditStawkaVat")), QStringLiteral("0"));
    EXPECT_TRUE(pusta.Zaznaczona(QStringLiteral("dolaczDoWydruku")));
    EXPECT_TRUE(f.UstawTekst(QStringLiteral("nazwa"), QStringLiteral("Opatrunek")));
    EXPECT_TRUE(f.UstawTekst(QStringLiteral("dotyczy"), QStringLiteral("Przedramię")));
    EXPECT_TRUE(f.UstawTekst(QStringLiteral("zlote"), QStringLiteral("120")));
    EXPECT_TRUE(f.UstawTekst(QStringLiteral("grosze"), QStringLiteral("50")));
    EXPECT_TRUE(f.UstawTekst(QStringLiteral("AdvEditLiczbaPunktow"), QStringLiteral("2,5")));
    EXPECT_TRUE(f.UstawZaznaczenie(QStringLiteral("dolaczDoWydruku"), false));
    EXPECT_TRUE(f.UstawTekst(QStringLiteral("MemoOpis"), QStringLiteral("Opis")));
    EXPECT_FALSE(f.UstawTekst(QStringLiteral("brak"), QStringLiteral("x")));
    // The name exists but belongs to a line edit, so a tick is refused as for an unknown control.
    EXPECT_FALSE(f.UstawZaznaczenie(QStringLiteral("nazwa"), true));
    const uslugi::MigawkaFormularza m = f.Migawka();
    EXPECT_EQ(m.Tekst(QStringLiteral("nazwa")), QStringLiteral("Opatrunek"));
    EXPECT_EQ(m.Tekst(QStringLiteral("dotyczy")), QStringLiteral("Przedramię"));
    EXPECT_EQ(m.Tekst(QStringLiteral("zlote")), QStringLiteral("120"));
    EXPECT_EQ(m.Tekst(QStringLiteral("grosze")), QStringLiteral("50"));
    // The text was 2,5, so the decimal comma is understood. 2.5 has an exact binary form, which
    // lets the test compare for equality.
    EXPECT_EQ(form->AdvEditLiczbaPunktow->value(), 2.5);
    EXPECT_FALSE(m.Zaznaczona(QStringLiteral("dolaczDoWydruku")));
    EXPECT_EQ(m.Tekst(QStringLiteral("MemoOpis")), QStringLiteral("Opis"));
    // A results form's grid comes with the snapshot.
    f.UstawOpis(kFormularz, false);
    const uslugi::MigawkaFormularza z = f.Migawka();
    ASSERT_EQ(z.Siatki.value(QStringLiteral("AdvStringGrid1")).size(), 3);
    EXPECT_EQ(z.Siatki.value(QStringLiteral("AdvStringGrid1"))[0][0].Tekst, QStringLiteral("Etykieta 1"));
}

}  // namespace

namespace {

// Pictures of the form for a person to look at: run with MIR_ZRZUTY=<folder> under a real display.
TEST_F(ZabiegForm, Screenshots)
{
    const QString folder = qEnvironmentVariable("MIR_ZRZUTY");
    if (folder.isEmpty())
        GTEST_SKIP() << "MIR_ZRZUTY not set";
    Przygotuj(QStringLiteral("Zabieg wykonano bez powikłań.\nZalecono kontrolę za 7 dni."));
    form->nazwa->setText(QStringLiteral("Usunięcie szwów"));
    form->AdvEditKodProcedury->setText(QStringLiteral("97.38"));
    form->dotyczy->setEditText(QStringLiteral("Przedramię lewe"));
    form->OczekujeSlownika = false;
    form->show();
    // Time to paint, yet shorter than the 400 ms after which the dictionary could open.
    QTest::qWait(200);
    form->grab().save(folder + QStringLiteral("/zabieg_opis.png"));
    form->hide();
    Przygotuj(QStringLiteral("FORM\r\nCZESCI=2\r\nWIERSZE=4\r\nPOZ_1_1_LABEL=Lewa komora (LVEDd)\r\nPOZ_1_1_JM=[mm]\r\n"
                             "POZ_1_1_NORMA=(do 56)\r\nPOZ_1_1_VALUE=52\r\nPOZ_1_2_LABEL=Przegroda (IVSd)\r\n"
                             "POZ_1_2_JM=[mm]\r\nPOZ_1_2_NORMA=(do 11)\r\nPOZ_1_3_LABEL=Uwagi\r\nPOZ_1_3_VALUE=#\r\n"
                             "POZ_2_1_LABEL=Frakcja wyrzutowa\r\nPOZ_2_1_JM=[%]\r\nPOZ_2_1_NORMA=(55-70)"));
    form->nazwa->setText(QStringLiteral("Echokardiografia"));
    form->OczekujeSlownika = false;
    form->show();
    QTest::qWait(200);
    form->grab().save(folder + QStringLiteral("/zabieg_formularz.png"));
    form->hide();
}

}  // namespace
