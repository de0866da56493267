/*
 * Checks that an exception thrown in a slot or timer ends up as a report while the program goes on
 * running, and that Qt's own dialogs show Polish texts. The fixture installs a reporter that
 * collects the messages in zgloszenia; one test puts the real error box back and clicks it away.
 * Because reports arrive through the event loop, the tests wait with Czekaj before they check.
 */
#include "shell/ui/MirAplikacja.h"
#include "common/ModalneOkno.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using wspolne::PoOtwarciuModalnego;

namespace {

// The reporter is static and captures this, so TearDown has to remove it before the fixture is
// destroyed.
class Aplikacja : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(qobject_cast<MirAplikacja*>(qApp), nullptr);
        MirAplikacja::UstawZglaszacza([this](const QString& t) { zgloszenia << t; });
    }
    void TearDown() override { MirAplikacja::UstawZglaszacza({}); }
    // Waits for at most 200 rounds of 5 ms, about one second, and returns without saying whether
    // the condition came true, so callers check it themselves afterwards.
    static void Czekaj(const std::function<bool()>& warunek)
    {
        for (int i = 0; i < 200 && !warunek(); ++i)
            QTest::qWait(5);
    }
    QStringList zgloszenia;
};

TEST_F(Aplikacja, WyjatekWSlocieKliknieciaIProgramDziala)
{
    QPushButton przycisk(QStringLiteral("Zapisz"));
    int klikniecia = 0;
    // Only the first click throws; the second shows that the connection survived the exception.
    QObject::connect(&przycisk, &QPushButton::clicked, [&] {
        ++klikniecia;
        if (klikniecia == 1)
            throw std::runtime_error("Błąd zapisu: kolumna \"x\"");
    });
    przycisk.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&przycisk));
    {
#if defined(__SANITIZE_ADDRESS__)
        // The exception unwinds through Qt's mouse delivery, which is not exception-safe and drops the
        // copy of the event it was delivering; that loss is Qt's, and the point here is that we go on.
        __lsan::ScopedDisabler bezZglaszaniaWyciekow;
#endif
        QTest::mouseClick(&przycisk, Qt::LeftButton);
    }
    ASSERT_EQ(zgloszenia, QStringList{QStringLiteral("Błąd zapisu: kolumna \"x\"")});
    // The button and the event loop go on working.
    QTest::mouseClick(&przycisk, Qt::LeftButton);
    EXPECT_EQ(klikniecia, 2);
    bool zegar = false;
    QTimer::singleShot(0, [&] { zegar = true; });
    Czekaj([&] { return zegar; });
    EXPECT_TRUE(zegar);
    // Still one report: neither the second click nor the timer added another.
    EXPECT_EQ(zgloszenia.size(), 1);
}

TEST_F(Aplikacja, WyjatekInnegoRodzajuMaPustyTekst)
{
    // An int isn't a std::exception and has no what(), so the report comes with an empty text
    // instead of being dropped.
    QTimer::singleShot(0, [] { throw 42; });
    Czekaj([&] { return !zgloszenia.isEmpty(); });
    EXPECT_EQ(zgloszenia, QStringList{QString()});
}

TEST_F(Aplikacja, OknoBleduPokazujeTekstIProgramIdzieDalej)
{
    MirAplikacja::UstawZglaszacza({});  // the real box
    QString tytul, tekst;
    bool ikonaBledu = false;
    // Set up before the throw, because the box is modal and holds up the code that opened it until
    // Ok is clicked.
    PoOtwarciuModalnego([&](QWidget* okno) {
        auto* box = qobject_cast<QMessageBox*>(okno);
        ASSERT_NE(box, nullptr);
        tytul = box->windowTitle();
        tekst = box->text();
        ikonaBledu = box->icon() == QMessageBox::Critical;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    bool poBledzie = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("Nie można otworzyć pliku."); });
    QTimer::singleShot(20, [&] { poBledzie = true; });
    // Waits for both signs, as the 20 ms timer alone doesn't prove that the box was seen.
    Czekaj([&] { return poBledzie && !tekst.isEmpty(); });
    EXPECT_EQ(tekst, QStringLiteral("Nie można otworzyć pliku."));
    EXPECT_EQ(tytul, QApplication::applicationDisplayName());
    EXPECT_TRUE(ikonaBledu);
    EXPECT_TRUE(poBledzie);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Qt's own dialogs speak Polish once the system's Qt translations are loaded: read from a real box.
TEST_F(Aplikacja, StandardowePrzyciskiPoPolsku)
{
    ASSERT_TRUE(MirAplikacja::WczytajTlumaczeniaQt()) << "qt6-translations-l10n is not installed";
    QMessageBox box(QMessageBox::Question, QStringLiteral("Uwaga"), QStringLiteral("Czy zamknąć program?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.show();
    // Button texts carry an & before the shortcut letter, which is removed before comparing.
    const auto tekst = [&](QMessageBox::StandardButton b) { return box.button(b)->text().remove(u'&'); };
    EXPECT_EQ(tekst(QMessageBox::Yes), QStringLiteral("Tak"));
    EXPECT_EQ(tekst(QMessageBox::No), QStringLiteral("Nie"));
    EXPECT_EQ(tekst(QMessageBox::Cancel), QStringLiteral("Anuluj"));
    box.hide();

    // Qt's own file dialog, as the program shows it on a desktop without a native one.
    QFileDialog pliki(nullptr, QStringLiteral("Wskaż plik z bazą danych"));
    // A native dialog would have none of the child widgets looked up below by Qt's internal object
    // names.
    pliki.setOption(QFileDialog::DontUseNativeDialog);
    pliki.setAcceptMode(QFileDialog::AcceptOpen);
    auto* szukajW = pliki.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    auto* nazwa = pliki.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    auto* przyciski = pliki.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(szukajW && nazwa && przyciski);
    EXPECT_EQ(szukajW->text(), QStringLiteral("Szukaj w:"));
    EXPECT_EQ(nazwa->text().remove(u'&'), QStringLiteral("Nazwa pliku:"));
    EXPECT_EQ(przyciski->button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Anuluj"));
}

}  // namespace
