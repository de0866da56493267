// The hospital referral dialog: the three history lists and their files, the ICD-10 and drug dictionaries,
// the compact diagnosis, the check boxes kept in the settings whatever closes the dialog, the prescription
// button, and how the office window (by class name) and the visit window (by its own interface) reach it.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/Pliki.h"
#include "data/slowniki/Slowniki.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/SkierowanieSzpital.h"
#include "forms/ui/UslugiFormularzyImpl.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"

namespace {

class OknoSkierowaniaDoSzpitala : public ::testing::Test {
protected:
    void SetUp() override
    {
        stareUst = Ust;
        Ust = Ustawienia();
        stareFoldery = mir::Foldery();
        ASSERT_TRUE(folder.isValid());
        mir::Foldery().FolderKonfiguracji = folder.path() + QLatin1Char('/');
        mir::Foldery().TrybPrzenosny = false;
    }
    void TearDown() override
    {
        Ust = stareUst;
        mir::Foldery() = stareFoldery;
        SlownikRozpoznan.Wyczysc();
    }

    QStringList LinieListy(const char* kontrolka) const
    {
        QFile f(folder.filePath(QStringLiteral("FormSkierowanieSzpital_") + QString::fromLatin1(kontrolka)
                                + QStringLiteral(".txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<missing>")};
        return QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    }

    Ustawienia stareUst;
    mir::FolderyProgramu stareFoldery;
    QTemporaryDir folder;
    FakeUslugi uslugi;
    wspolne::ZapisKomunikatow komunikaty{false};
};

QStringList Pozycje(const QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

// Each box keeps a typed text once, trimmed, and its file holds the list at once; a new dialog (the next
// run of the program) offers the lists again and starts with the boxes empty.
TEST_F(OknoSkierowaniaDoSzpitala, HistoriesKeptOnceTrimmedAndReadBack)
{
    {
        TFormSkierowanieSzpital f;
        const struct {
            const char* nazwa, *adres, *oddzial;
        } wpisy[] = {
            {"  Szpital Miejski  ", "ul. Szpitalna 1", "Interna"},
            {"Szpital Miejski", " ul. Szpitalna 1", "Interna "},
            {"Szpital Wojewódzki", "", "   "},
        };
        for (const auto& w : wpisy) {
            f.AdvComboBoxNazwa->setEditText(QString::fromUtf8(w.nazwa));
            f.AdvComboBoxAdres->setEditText(QString::fromUtf8(w.adres));
            f.AdvComboBoxNazwaOddzialu->setEditText(QString::fromUtf8(w.oddzial));
            f.ButtonZapiszClick();
            // What was typed is what prints, untrimmed.
            EXPECT_EQ(f.Wpis().Migawka().Tekst(QStringLiteral("AdvComboBoxNazwa")), QString::fromUtf8(w.nazwa));
        }
        EXPECT_EQ(Pozycje(f.AdvComboBoxNazwa), (QStringList{"Szpital Miejski", "Szpital Wojewódzki"}));
        EXPECT_EQ(Pozycje(f.AdvComboBoxAdres), QStringList{"ul. Szpitalna 1"});
        EXPECT_EQ(Pozycje(f.AdvComboBoxNazwaOddzialu), QStringList{"Interna"});
        // Written at each addition, before the dialog goes.
        EXPECT_EQ(LinieListy("AdvComboBoxNazwa"), (QStringList{"Szpital Miejski", "Szpital Wojewódzki"}));
    }
    EXPECT_EQ(LinieListy("AdvComboBoxAdres"), QStringList{"ul. Szpitalna 1"});
    EXPECT_EQ(LinieListy("AdvComboBoxNazwaOddzialu"), QStringList{"Interna"});

    TFormSkierowanieSzpital nowy;
    EXPECT_EQ(Pozycje(nowy.AdvComboBoxNazwa), (QStringList{"Szpital Miejski", "Szpital Wojewódzki"}));
    EXPECT_EQ(Pozycje(nowy.AdvComboBoxNazwaOddzialu), QStringList{"Interna"});
    EXPECT_TRUE(nowy.AdvComboBoxNazwa->currentText().isEmpty());
    // The office window's preparation empties the boxes by name.
    nowy.AdvComboBoxNazwa->setCurrentIndex(1);
    ASSERT_TRUE(nowy.Wpis().UstawTekst(QStringLiteral("AdvComboBoxNazwa"), QString()));
    EXPECT_TRUE(nowy.AdvComboBoxNazwa->currentText().isEmpty());
}

// A file that cannot be read leaves the lists empty, and the dialog still works without a user-files folder.
TEST_F(OknoSkierowaniaDoSzpitala, MissingFolderLeavesTheListsEmpty)
{
    mir::Foldery().FolderKonfiguracji.clear();
    TFormSkierowanieSzpital f;
    EXPECT_EQ(f.AdvComboBoxNazwa->count(), 0);
    f.AdvComboBoxNazwa->setEditText(QStringLiteral("Szpital"));
    f.ButtonZapiszClick();
    EXPECT_EQ(Pozycje(f.AdvComboBoxNazwa), QStringList{"Szpital"});
}

// The codes go into their field comma-delimited and the diagnosis gets one line per code: the name the
// ICD-10 list knows, else the code itself. Cancel changes nothing.
TEST_F(OknoSkierowaniaDoSzpitala, IcdCodesFillTheDiagnosis)
{
    SL_Item it;
    it.kod = QStringLiteral("J18");
    it.nazwa = QStringLiteral("Zapalenie płuc");
    SlownikRozpoznan.Dodaj(it);
    TFormSkierowanieSzpital f;
    f.MemoRozpoznanieKod->setText(QStringLiteral("I10"));
    f.MemoRozpoznanie->setPlainText(QStringLiteral("wpisane"));
    auto& slownik = uslugi.wizyty.formSlownikWybor;
    const struct {
        int wynik;
        QStringList kody;
        const char* kod;
        const char* memo;
    } przypadki[] = {
        {2, {"J18"}, "I10", "wpisane"},
        {1, {"X99.1", "Y01"}, "X99.1,Y01", "X99.1\nY01"},
        {1, {"J18", "X99.1"}, "J18,X99.1", "Zapalenie płuc\nX99.1"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        slownik.wynikShowModal = p.wynik;
        slownik.wynik.Wybrane = p.kody;
        f.SpeedButton5->click();
        EXPECT_EQ(f.MemoRozpoznanieKod->text(), QString::fromLatin1(p.kod));
        EXPECT_EQ(f.MemoRozpoznanie->toPlainText(), QString::fromUtf8(p.memo));
    }
    // The dictionary comes up with the field's codes chosen.
    EXPECT_EQ(slownik.wybrane, (QStringList{"X99.1", "Y01"}));
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::UstawSlownik")).value(0),
              QStringLiteral("TFormSlownikWybor::UstawSlownik(Słownik rozpoznań,5,true,,0,false)"));
}

// Diseases and justification come from their form dictionaries into their own memos; the admission date's
// button opens the calendar on the edit's date and writes the chosen day back.
TEST_F(OknoSkierowaniaDoSzpitala, DictionariesAndCalendarWriteIntoTheirControls)
{
    TFormSkierowanieSzpital f;
    f.show();
    QWidget* cel = nullptr;
    uslugi.wizyty.formSlownikWybor.przyWstawZeSlownika = [&cel](QWidget* w) { cel = w; };
    const struct {
        QToolButton* przycisk;
        const char* wpis;
        QWidget* kontrolka;
    } przypadki[] = {
        {f.SpeedButton2, "TFormSlownikWybor::WstawZeSlownika(ZOSZ_CHOROBY,Słownik chorób,false)", f.MemoChoroby},
        {f.SpeedButton3,
         "TFormSlownikWybor::WstawZeSlownika(SZPITAL_UZASADNIENIE,Słownik uzasadnień pobytu w szpitalu,false)",
         f.MemoUzasadnienie},
    };
    for (const auto& p : przypadki) {
        uslugi.wywolania.clear();
        cel = nullptr;
        p.przycisk->click();
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::")), QStringList{QString::fromUtf8(p.wpis)});
        EXPECT_EQ(cel, p.kontrolka) << p.wpis;
    }

    f.AdvDateTimePickerData->setText(QStringLiteral("05-03-2027"));
    f.SpeedButton1->click();
    auto* kalendarz = f.findChild<QCalendarWidget*>(QStringLiteral("KalendarzPodreczny"));
    ASSERT_TRUE(kalendarz);
    EXPECT_EQ(kalendarz->selectedDate(), QDate(2027, 3, 5));
    emit kalendarz->clicked(QDate(2027, 3, 12));
    EXPECT_EQ(f.AdvDateTimePickerData->text(), QStringLiteral("12-03-2027"));
}

// A drug's line joins only the parts that are there; a chosen entry without a name adds nothing.
TEST_F(OknoSkierowaniaDoSzpitala, DrugLinesFromTheDictionary)
{
    const struct {
        const char *nazwa, *opakowanie, *dawkowanie, *linia;
    } linie[] = {
        {"Amol", "op. 100 ml", "3 x dziennie", "Amol, op. 100 ml, S. 3 x dziennie"},
        {"Amol", "", "2 x 1", "Amol, S. 2 x 1"},
        {"Amol", "op. 20 tabl.", "", "Amol, op. 20 tabl."},
        {"Amol", "", "", "Amol"},
    };
    for (const auto& l : linie)
        EXPECT_EQ(szpital::LiniaLeku(QString::fromUtf8(l.nazwa), QString::fromUtf8(l.opakowanie),
                                     QString::fromUtf8(l.dawkowanie)),
                  QString::fromUtf8(l.linia));

    TFormSkierowanieSzpital f;
    f.MemoLeki->setPlainText(QStringLiteral("Aspiryna"));
    auto& slownik = uslugi.wizyty.formSlownikWybor;
    slownik.wynik.Wybrane = {QStringLiteral("Apap"), QStringLiteral("  "), QStringLiteral("Metformina")};
    slownik.wynik.WybraneOpakowania = {QStringLiteral("op. 10 tabl."), QStringLiteral("x"), QString()};
    slownik.wynik.WybraneDawkowania = {QStringLiteral("1 x dziennie"), QStringLiteral("y"), QStringLiteral("2 x 1")};
    slownik.wynikShowModal = 2;
    f.SpeedButtonSlownikLekow->click();
    EXPECT_EQ(f.MemoLeki->toPlainText(), QStringLiteral("Aspiryna"));
    slownik.wynikShowModal = 1;
    f.SpeedButtonSlownikLekow->click();
    EXPECT_EQ(f.MemoLeki->toPlainText(),
              QStringLiteral("Aspiryna\nApap, op. 10 tabl., S. 1 x dziennie\nMetformina, S. 2 x 1"));
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::UstawSlownik")).value(0),
              QStringLiteral("TFormSlownikWybor::UstawSlownik(Słownik leków,4,true,,0,false)"));
}

// What "Drukuj dokument" hands the builder: the diagnosis joined by "; " in the compact printout (empty
// lines add no separator) or trimmed with its breaks, the three memos trimmed, the rest as typed.
TEST_F(OknoSkierowaniaDoSzpitala, ResultFieldsForTheBuilder)
{
    const struct {
        const char* memo;
        bool zwarty;
        const char* tekst;
    } przypadki[] = {
        {"Zapalenie płuc\nNiewydolność oddechowa", true, "Zapalenie płuc; Niewydolność oddechowa"},
        {"Zapalenie płuc\nNiewydolność oddechowa", false, "Zapalenie płuc\nNiewydolność oddechowa"},
        {"Zapalenie płuc\n\nNiewydolność\n", true, "Zapalenie płuc; Niewydolność"},
        {"  Zapalenie płuc \n", false, "Zapalenie płuc"},
        {"", true, ""},
    };
    TFormSkierowanieSzpital f;
    f.AdvComboBoxDo->setCurrentIndex(2);
    f.AdvDateTimePickerData->setText(QStringLiteral("21-12-2026"));
    f.MemoChoroby->setPlainText(QStringLiteral("\n Cukrzyca \n"));
    f.MemoLeki->setPlainText(QStringLiteral("Metformina\n"));
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.memo);
        f.MemoRozpoznanie->setPlainText(QString::fromUtf8(p.memo));
        f.CheckBoxOdstepy->setChecked(p.zwarty);
        f.ButtonZapiszClick();
        const uslugi::MigawkaFormularza m = f.Wpis().Migawka();
        EXPECT_EQ(m.Tekst(QStringLiteral("MemoRozpoznanie")), QString::fromUtf8(p.tekst));
        EXPECT_EQ(m.Tekst(QStringLiteral("MemoChoroby")), QStringLiteral("Cukrzyca"));
        EXPECT_EQ(m.Tekst(QStringLiteral("MemoLeki")), QStringLiteral("Metformina"));
        EXPECT_EQ(m.Tekst(QStringLiteral("AdvComboBoxDo")), QStringLiteral("instytutu"));
        EXPECT_EQ(m.Tekst(QStringLiteral("AdvDateTimePickerData")), QStringLiteral("21-12-2026"));
        EXPECT_EQ(m.Zaznaczona(QStringLiteral("CheckBoxOdstepy")), p.zwarty);
        // The dialog keeps what was typed for the next referral.
        EXPECT_EQ(f.MemoRozpoznanie->toPlainText(), QString::fromUtf8(p.memo));
    }
}

// "Zamknij" asks; No keeps the dialog open, yet the two check boxes are in the settings already; Yes closes,
// and "Drukuj dokument" stores them too.
TEST_F(OknoSkierowaniaDoSzpitala, CheckBoxesStoredWhateverTheAnswer)
{
    TFormSkierowanieSzpital f;
    f.Komunikaty = &komunikaty;
    komunikaty.odpowiedzi = {false, false, true};
    auto* zamknij = f.findChild<QPushButton*>(QStringLiteral("Button1"));
    ASSERT_TRUE(zamknij);
    QTimer::singleShot(0, &f, [&] {
        f.CheckBoxInfoDlaLekarzaDrugaStrona->setChecked(true);
        f.CheckBoxOdstepy->setChecked(true);
        zamknij->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(Ust.InformacjaDrugaStrona);
        EXPECT_TRUE(Ust.WydrukZwarty);
        f.CheckBoxOdstepy->setChecked(false);
        zamknij->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(Ust.WydrukZwarty);
        f.CheckBoxInfoDlaLekarzaDrugaStrona->setChecked(false);
        zamknij->click();
    });
    EXPECT_EQ(f.ShowModal(), OknoWpisu::mrCancel);
    EXPECT_EQ(komunikaty.pytania.size(), 3);
    EXPECT_EQ(komunikaty.pytania.value(0), QStringLiteral("Uwaga|Czy na pewno zamknąć?"));
    EXPECT_FALSE(Ust.InformacjaDrugaStrona);

    f.CheckBoxOdstepy->setChecked(true);
    QTimer::singleShot(0, &f, [&] { f.findChild<QPushButton*>(QStringLiteral("ButtonZapisz"))->click(); });
    EXPECT_EQ(f.ShowModal(), OknoWpisu::mrOk);
    EXPECT_TRUE(Ust.WydrukZwarty);
    EXPECT_EQ(komunikaty.pytania.size(), 3) << "OK closes without asking";
}

// The first showing after a preparation takes the check boxes from the settings, opens the diagnosis page
// and shows the prescription button only when the visit has prescription drugs; later showings leave them.
TEST_F(OknoSkierowaniaDoSzpitala, FirstActivationAfterPreparation)
{
    TFormSkierowanieSzpital f;
    uslugi::FormularzWpisu& wpis = f.Wpis();
    const struct {
        bool przygotowany;
        QString recepta;
        bool ustawienie;
        bool zaznaczony, przycisk;
    } przypadki[] = {
        {true, QString(), true, true, false},
        {true, QStringLiteral("Apap 500 mg"), false, false, true},
        {false, QString(), true, false, true},  // as the last showing left it
        {true, QStringLiteral("Apap 500 mg"), true, true, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.recepta.toStdString() + (p.przygotowany ? " prepared" : " again"));
        ASSERT_TRUE(wpis.UstawZnacznik(QStringLiteral("TekstRecept"), p.recepta));
        if (p.przygotowany) {
            ASSERT_TRUE(wpis.UstawZnacznik(QStringLiteral("Przygotowany"), true));
        }
        Ust.InformacjaDrugaStrona = Ust.WydrukZwarty = p.ustawienie;
        f.Strony->setCurrentIndex(3);
        f.show();
        EXPECT_EQ(f.CheckBoxOdstepy->isChecked(), p.zaznaczony);
        EXPECT_EQ(f.CheckBoxInfoDlaLekarzaDrugaStrona->isChecked(), p.zaznaczony);
        EXPECT_EQ(f.Strony->currentIndex(), p.przygotowany ? 0 : 3);
        EXPECT_EQ(!f.SpeedButtonLekiFromRecepta->isHidden(), p.przycisk);
        EXPECT_FALSE(wpis.Znacznik(QStringLiteral("Przygotowany")).toBool());
        f.ZamknijBezPytania = true;
        f.done(OknoWpisu::mrCancel);
        f.ZamknijBezPytania = false;
    }
    f.MemoLeki->setPlainText(QStringLiteral("Aspiryna"));
    f.SpeedButtonLekiFromRecepta->click();
    EXPECT_EQ(f.MemoLeki->toPlainText(), QStringLiteral("Aspiryna\nApap 500 mg"));
}

// The office window finds the dialog by its class name with the marks it sets; the visit window fills the
// same dialog through its own interface, whose prescription drugs the office window then leaves alone.
TEST_F(OknoSkierowaniaDoSzpitala, ReachedByClassNameAndFromTheVisit)
{
    UslugiFormularzyImpl formularze;
    uslugi::FormularzWpisu* wpis = formularze.FormularzWpisu(QStringLiteral("TFormSkierowanieSzpital"));
    uslugi::TFormSkierowanieSzpital* wizyta = formularze.FormSkierowanieSzpital();
    ASSERT_TRUE(wpis && wizyta);
    TFormSkierowanieSzpital& f = Okno<TFormSkierowanieSzpital>();
    EXPECT_EQ(wpis, &f.Wpis());
    for (const char* z : {"Stanowisko", "TekstRecept", "Przygotowany", "ZamknijBezPytania"})
        EXPECT_TRUE(wpis->Znacznik(QString::fromLatin1(z)).isValid()) << z;
    EXPECT_TRUE(wpis->UstawZnacznik(QStringLiteral("Stanowisko"), 12));
    EXPECT_EQ(f.IdStanowiska, 12);

    wizyta->UstawTekstRecept(QStringLiteral("Apap"));
    EXPECT_TRUE(wizyta->UstawTekst(QStringLiteral("MemoRozpoznanie"), QStringLiteral("Grypa")));
    EXPECT_TRUE(wizyta->UstawTekst(QStringLiteral("MemoRozpoznanieKod"), QStringLiteral("J11")));
    EXPECT_EQ(wpis->Znacznik(QStringLiteral("TekstRecept")).toString(), QStringLiteral("Apap"));
    EXPECT_EQ(f.MemoRozpoznanie->toPlainText(), QStringLiteral("Grypa"));
    EXPECT_EQ(f.MemoRozpoznanieKod->text(), QStringLiteral("J11"));
    EXPECT_TRUE(wpis->UstawIndeks(QStringLiteral("AdvComboBoxDo"), 1));
    EXPECT_EQ(f.AdvComboBoxDo->currentText(), QStringLiteral("szpitala klinicznego"));
    EXPECT_EQ(f.AdvComboBoxDo->count(), 3);
}

}  // namespace
