// Every window of the shell (and the small dialogs of the data layer) shown in each of its states and
// pages: no text is cut, no tab bar needs scroll arrows, no window is smaller than its contents. And
// the keys of the small dialogs: Enter in the database password logs in, a time typed after a click
// anywhere in an empty "__:__" is taken.
#include "common/BazaZSzablonu.h"
#include "common/CaleTeksty.h"
#include "data/db/MirovelBazaModule.h"
#include "data/ui/Podajtekst.h"
#include "data/ui/Upytanie.h"
#include "shell/KomunikatyStartu.h"
#include "shell/ui/GodzinyPracy.h"
#include "shell/ui/Kolorystyka.h"
#include "shell/ui/Konfiguratortoolsedit.h"
#include "shell/ui/Koniguratornarzedzi.h"
#include "shell/ui/PasswordDlg.h"
#include "shell/ui/Stanowisko.h"
#include "shell/ui/TFormArchiwum.h"
#include "shell/ui/TFormLogin.h"
#include "shell/ui/TFormStanowiska.h"
#include "shell/ui/UstawieniaProgramu.h"
#include "shell/ui/WyborStanowiska.h"

#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Making an encrypted database is done once for the suite, and the tests share it through the
// static dm. The windows find their data through the global MirDM, so each test points that global
// at dm and puts the former value back afterwards.
class UkladyOkien : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        dm = new TMirDM;
        // The module holds the same password that the new database is encrypted with below; the
        // two words must stay equal.
        dm->HasloBazy = QStringLiteral("klucz");
        QString blad;
        ASSERT_TRUE(wspolne::NowaBazaZSzablonu(*dm, dir->filePath(QStringLiteral("mirovel.db")), QByteArrayLiteral("klucz"),
                                               &blad))
            << blad.toStdString();
    }
    static void TearDownTestSuite()
    {
        // The module goes before the folder: destroying a QTemporaryDir removes its contents, and
        // the database file of the module lies there.
        delete dm;
        delete dir;
        dm = nullptr;
        dir = nullptr;
    }
    void SetUp() override
    {
        // Kept for TearDown, so that the global never points at dm after the suite has deleted it.
        poprzedni = MirDM;
        MirDM = dm;
    }
    void TearDown() override { MirDM = poprzedni; }

    /// Shows the window (each page of `strony` in turn) and collects what is cut.
    static QStringList Sprawdz(QWidget& okno, QTabWidget* strony = nullptr)
    {
        QStringList uciete;
        okno.show();
        // Without a tab widget the loop runs once and examines the window as it stands.
        const int n = strony ? strony->count() : 1;
        for (int i = 0; i < n; ++i) {
            if (strony) {
                // A hidden page cannot be reached by the user, so its texts do not count.
                if (!strony->isTabVisible(i))
                    continue;
                strony->setCurrentIndex(i);
            }
            // Qt posts layout and resize work as events. Measuring before they are handled would
            // judge the geometry of the page as it was before the switch.
            QApplication::processEvents();
            // With pages, each finding starts with the tab's title and " | ", so a failure names
            // the page to look at.
            for (const QString& u : wspolne::UcieteTeksty(&okno))
                uciete << (strony ? strony->tabText(i) + QStringLiteral(" | ") : QString()) + u;
        }
        okno.hide();
        return uciete;
    }

    // Static because the suite set-up and tear-down are static functions; inline lets the
    // definition stand inside the class.
    static inline QTemporaryDir* dir = nullptr;
    static inline TMirDM* dm = nullptr;
    TMirDM* poprzedni = nullptr;
};

TEST_F(UkladyOkien, ZadenTekstNieJestUciety)
{
    // Every row builds its window inside its own lambda, so a window exists only while its row
    // runs. One window with several modes has a row for each, since the mode decides which texts
    // appear.
    const struct {
        const char* okno;
        std::function<QStringList()> sprawdz;
    } okna[] = {
        {"TFormLogin", [] { TFormLogin o; return Sprawdz(o); }},
        {"TFormWyborStanowiska Mirovel", [] { TFormWyborStanowiska o; o.Przygotuj(1); return Sprawdz(o); }},
        {"TFormWyborStanowiska Rejestracja", [] { TFormWyborStanowiska o; o.Przygotuj(2); return Sprawdz(o); }},
        {"TFormWyborStanowiska KONFIGURACJA", [] { TFormWyborStanowiska o; o.Przygotuj(3); return Sprawdz(o); }},
        {"TPasswordDlg", [] { TPasswordDlg o; return Sprawdz(o); }},
        {"TFormUstawienia", [] { TFormUstawienia o; o.UstawWidok(1, false); return Sprawdz(o, o.PageControl1); }},
        {"TFormUstawienia ograniczone", [] { TFormUstawienia o; o.UstawWidok(1, true); return Sprawdz(o, o.PageControl1); }},
        {"TFormKonfiguratorNarzedzi", [] {
             // Declared before the dialog and therefore destroyed after it: the settings file
             // keeps its folder as long as the dialog lives.
             QTemporaryDir d;
             const QString plik = d.filePath(QStringLiteral("narzedzia.ini"));
             // The dialog gets a function that opens the settings, not an open QSettings. The path
             // is captured by value, so each call yields a new object on the same temporary file
             // and the user's own settings stay out of the test.
             TFormKonfiguratorNarzedzi o([plik] { return std::make_unique<QSettings>(plik, QSettings::IniFormat); });
             return Sprawdz(o);
         }},
        {"TFormEdycjaNarzedzia", [] { TFormEdycjaNarzedzia o; return Sprawdz(o); }},
        {"TFormStanowiska", [] { TFormStanowiska o; o.Przygotuj(-1, false); return Sprawdz(o, o.AdvOfficePager1); }},
        {"TFormStanowisko", [] {
             // The query belongs to the module shared by all rows, so it is closed first, whatever
             // an earlier row left, then given its SQL and opened before the window is made.
             mir::TADOQuery& q = MirDM->ADOQueryStanowiska;
             q.Close();
             q.SetSQL(QStringLiteral("select * from STANOWISKA"));
             q.Open();
             TFormStanowisko o;
             o.Otworz(false);
             return Sprawdz(o, o.PageControl1);
         }},
        {"TFormGodzinyPracy", [] {
             TFormGodzinyPracy o;
             // One window is measured with two fillings: hours with a weekday text, then dashes
             // with a range of dates. The findings are joined, so a cut text in either fails the
             // row.
             o.Ustaw(QStringLiteral("08:00"), QStringLiteral("16:00"), QStringLiteral("w poniedziałki"), {}, {});
             QStringList u = Sprawdz(o);
             o.Ustaw(QStringLiteral("-"), QStringLiteral("-"), {}, QStringLiteral("01-07-2024"), QStringLiteral("14-07-2024"));
             return u + Sprawdz(o);
         }},
        {"TFormKolorystyka", [] { TFormKolorystyka o; return Sprawdz(o); }},
        {"TFormArchiwum", [] { TFormArchiwum o; return Sprawdz(o, o.PageControl1); }},
        {"TFormTekst", [] { TFormTekst o; return Sprawdz(o); }},
        {"TFormPytanie", [] { TFormPytanie o; return Sprawdz(o); }},
    };
    // EXPECT lets the remaining windows run after a failure, and comparing with an empty list
    // prints the cut texts themselves.
    for (const auto& o : okna)
        EXPECT_EQ(o.sprawdz(), QStringList()) << o.okno;
}

// The check itself sees a cut label, button, tab bar and column header.
TEST_F(UkladyOkien, SprawdzenieWidziUcieteTeksty)
{
    // No layout is used: sizes set by hand stay too small, where a layout would widen the controls
    // to fit their texts.
    QWidget okno;
    auto* etykieta = new QLabel(QStringLiteral("*) Jeżeli hasło nie zostało ustawione, to pozostaw pole puste"), &okno);
    etykieta->setGeometry(0, 0, 120, 20);
    auto* przycisk = new QPushButton(QStringLiteral("Zmień hasło dostępu do modułu Konfiguracja ..."), &okno);
    przycisk->setGeometry(0, 30, 60, 24);
    auto* strony = new QTabWidget(&okno);
    for (const char* t : {"Poczta elektroniczna", "Tele Medycyna", "Szablony wizyt"})
        strony->addTab(new QWidget, QString::fromUtf8(t));
    // Three long titles share 150 pixels, so the tab bar cannot show them all at once.
    strony->setGeometry(0, 60, 150, 80);
    QStandardItemModel model(1, 1);
    model.setHorizontalHeaderLabels({QStringLiteral("Nazwa stanowiska")});
    auto* siatka = new QTableView(&okno);
    siatka->setModel(&model);
    siatka->horizontalHeader()->resizeSection(0, 40);
    siatka->setGeometry(0, 150, 200, 80);
    okno.resize(300, 240);
    okno.show();
    QApplication::processEvents();
    const QStringList uciete = wspolne::UcieteTeksty(&okno);
    // One finding is expected for each of the four controls, so the three tabs count once
    // together. Without this test, a check that always returned an empty list would let the test
    // above pass.
    EXPECT_EQ(uciete.size(), 4) << uciete.join(u'\n').toStdString();
}

// Enter in the password field logs in at once.
TEST_F(UkladyOkien, EnterWHasleLoguje)
{
    TFormLogin o;
    bool zalogowano = false;
    // The accepted signal is the sign of a login: it comes only when the dialog closes with
    // success, not when it is merely hidden.
    QObject::connect(&o, &QDialog::accepted, [&] { zalogowano = true; });
    o.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&o));
    QTest::keyClicks(o.AdvEditHaslo, QStringLiteral("medyk"));
    // The key goes to the field itself, not to a button, so the way from the field to acceptance
    // is what is tested.
    QTest::keyClick(o.AdvEditHaslo, Qt::Key_Return);
    EXPECT_TRUE(zalogowano);
    EXPECT_EQ(o.AdvEditHaslo->text(), QStringLiteral("medyk"));
}

// A click anywhere in an empty or half-filled "__:__" and the digits typed after it: the time is taken
// from the first blank on.
TEST_F(UkladyOkien, GodzinaWpisanaPoKliknieciuWMaske)
{
    TFormGodzinyPracy o;
    o.Ustaw(QString(), QString(), QString(), {}, {});
    o.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&o));
    // Looked up by object name; if the field is renamed, the result is nullptr and the assertion
    // below ends the test before it is used.
    auto* pole = o.findChild<QLineEdit*>(QStringLiteral("MaskEditPnO"));
    ASSERT_NE(pole, nullptr);
    const struct {
        const char* przed;  // what the field holds
        double gdzie;       // where the click lands, as a share of the width
        const char* wpisane;
        const char* po;
    } przypadki[] = {
        {"", 0.95, "0830", "08:30"},
        {"", 0.5, "0830", "08:30"},
        {"", 0.02, "0830", "08:30"},
        {"08", 0.95, "30", "08:30"},
    };
    for (const auto& p : przypadki) {
        pole->clear();
        QTest::keyClicks(pole, QString::fromLatin1(p.przed));
        // The share becomes a pixel at half height: in a field 100 wide, 0.95 clicks at x = 95,
        // far behind the first blank.
        QTest::mouseClick(pole, Qt::LeftButton, {}, QPoint(int(pole->width() * p.gdzie), pole->height() / 2));
        QTest::keyClicks(pole, QString::fromLatin1(p.wpisane));
        // The mask supplies the colon, so "0830" reads back as "08:30". In the last row "08" is
        // already there and "30" must land behind the colon although the click fell near the right
        // edge.
        EXPECT_EQ(pole->text(), QString::fromLatin1(p.po)) << p.przed << " @" << p.gdzie;
    }
}

}  // namespace
