// The clipboard entries of the visit window read by another program (xclip) through a real X server; the
// offscreen runs skip these cases.
#include "visits/OknoWizytyBaza.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTreeWidget>
#include "common/TenTestPod.h"

namespace {

/// What xclip reads from the clipboard; the program's event loop serves it meanwhile.
QByteArray Xclip(const QStringList& dodatkowe = {})
{
    QProcess p;
    p.start(QStringLiteral("xclip"), QStringList{QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")} + dodatkowe);
    QElapsedTimer t;
    t.start();
    // xclip asks this process for the selection, so a plain blocking wait would leave that request
    // unanswered. Event handling and short waits alternate until xclip ends or ten seconds pass;
    // if xclip could not start, the loop ends at once and the result is empty.
    while (p.state() != QProcess::NotRunning && t.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        p.waitForFinished(10);
    }
    return p.readAllStandardOutput();
}

// Off xcb, SetUp returns before the database and the window are made, so a test must check the
// platform before it touches okno.
class SchowekX11 : public wspolne::OknoWizytyBaza {
protected:
    SchowekX11() : OknoWizytyBaza(QByteArrayLiteral("klucz schowka")) {}
    void SetUp() override
    {
        // Without an X server the test body runs itself again under one.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        MirStanowisko st = NoweStanowisko(1, QStringLiteral("Gabinet 1"));
        st.prawa = QString(25, QLatin1Char('1'));
        DodajStanowisko(st);
        E("update kartoteka set pesel = '80030412343' where IDKARTY = 1");
        // The patient query is reopened after the update so that it reads the PESEL just written.
        dm.ADOQPacjenci.Close();
        dm.ADOQPacjenci.Open();
        // ZALECENIA has a blank at both ends; entry 6 must give the text trimmed.
        E("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko, ZALECENIA)"
          " values (1, '2026-06-05 00:00:00', 'Porada', 1, ' Dieta lekkostrawna ')");
        const int id = W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
        UtworzOkno();
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->Przygotuj(1, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        okno->PierwszaAktywacja = false;
    }
};

TEST_F(SchowekX11, DziesiecWpisowCzytanychPrzezXclip)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return wspolne::UruchomTenTestPodX11();
    okno->ListViewRozpoznania->clear();
    new QTreeWidgetItem(okno->ListViewRozpoznania, {QString(), QStringLiteral("J06.9"), QStringLiteral("Infekcja")});
    new QTreeWidgetItem(okno->ListViewRozpoznania, {QString(), QStringLiteral("R05"), QStringLiteral("Kaszel")});
    // The trailing line break here and the blanks around Ospa must not reach the clipboard,
    // neither in entries 7 and 8 nor in the joined entry 10.
    okno->AdvEditPacRozp->setPlainText(QStringLiteral("Astma\n"));
    okno->AdvEditPacChoroby->setPlainText(QStringLiteral(" Ospa "));
    okno->AdvEditPacLekiUczul->setPlainText(QStringLiteral("Penicylina"));
    // Listed in menu order: the action at index n - 1 must copy the text at index n - 1. Lines
    // within an entry are parted by CR LF.
    const QByteArray oczekiwane[] = {
        "Anna Nowak", "80030412343, Anna Nowak", "80030412343", "Anna Nowak PESEL: 80030412343",
        "J06.9 Infekcja\r\nR05 Kaszel", "Dieta lekkostrawna", "Astma", "Ospa", "Penicylina",
        "Astma\r\nOspa\r\nPenicylina"};
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        okno->PozycjaMenu2(QStringLiteral("Kopiujdoschowka1"))->menu()->actions().at(n - 1)->trigger();
        EXPECT_EQ(Xclip().toStdString(), oczekiwane[n - 1].toStdString());
        // TARGETS lists the formats on offer. The hint is expected for entries 2 to 4, the ones
        // whose text holds the PESEL, and must be missing from the others.
        EXPECT_EQ(Xclip({QStringLiteral("-t"), QStringLiteral("TARGETS")}).contains("x-kde-passwordManagerHint"),
                  n >= 2 && n <= 4);
    }

    // Ctrl+0 in the window, with the allergies empty: no trailing line break.
    okno->AdvEditPacLekiUczul->clear();
    okno->show();
    okno->activateWindow();
    // The shortcuts below work only in an active window, and activation under X is asynchronous.
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno.get()));
    // A known old text shows that the key press itself replaced the clipboard, not a leftover from
    // the loop.
    QGuiApplication::clipboard()->setText(QStringLiteral("stare"));
    QTest::keyClick(okno->MemoOpisWizyty, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(Xclip().toStdString(), std::string("Astma\r\nOspa"));
    // Ctrl+1 gives the first entry, as Ctrl+0 gives the tenth.
    QTest::keyClick(okno->MemoOpisWizyty, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(Xclip().toStdString(), std::string("Anna Nowak"));
    okno->hide();
}

}  // namespace
