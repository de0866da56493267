// Dialogs opened from the modal visit window under a real X server and window manager (openbox): each is
// transient for the visit window (WM_TRANSIENT_FOR read back with xprop), is stacked above it, and gets the
// keys typed by xdotool. The offscreen runs skip these cases.
#include "visits/OknoWizytyBaza.h"

#include "common/MenedzerOkien.h"
#include "common/OknaX11.h"
#include "common/TekstyMieszczaSie.h"
#include "common/TenTestPod.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/uslugi/FormularzWpisu.h"
#include "data/uslugi/Uslugi.h"
#include "forms/ui/UslugiFormularzyImpl.h"
#include "visits/ui/UslugiWizytImpl.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

#include <functional>

namespace {

using wspolne::NadOknem;
using wspolne::NarzedzieX;
using wspolne::TransientFor;

/// The text of a typing control.
QString TekstKontrolki(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    return {};
}

/// Runs `akcja` on the first modal window other than `pod` once it is up and active (about 10 s at most).
void PoOtwarciuNad(QWidget* pod, std::function<void(QWidget*)> akcja)
{
    auto* zegar = new QTimer;
    auto czas = std::make_shared<QElapsedTimer>();
    czas->start();
    zegar->setInterval(20);
    QObject::connect(zegar, &QTimer::timeout, [zegar, czas, pod, akcja] {
        QWidget* okno = QApplication::activeModalWidget();
        const bool jest = okno && okno != pod && okno->isVisible();
        if (!jest && czas->elapsed() < 10000)
            return;
        zegar->stop();
        zegar->deleteLater();
        if (!jest) {
            ADD_FAILURE() << "no dialog opened above the visit window";
            return;
        }
        akcja(okno);
        // Closed past the windows' own close questions.
        if (auto* d = qobject_cast<QDialog*>(okno); d && d->isVisible())
            d->QDialog::done(QDialog::Rejected);
    });
    zegar->start();
}

class DialogiX11 : public wspolne::OknoWizytyBaza {
protected:
    DialogiX11() : OknoWizytyBaza(QByteArrayLiteral("klucz dialogow")) {}
    void SetUp() override
    {
        // Without an X server the test body runs itself again under one.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        ASSERT_NO_FATAL_FAILURE(m_menedzer.Uruchom());
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        MirStanowisko st = NoweStanowisko(1, QStringLiteral("Gabinet 1"));
        st.prawa = QString(25, QLatin1Char('1'));
        DodajStanowisko(st);
        E("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko) "
          "values (1, '2026-06-05 00:00:00', 'Porada', 1)");
        const int id = W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
        // The dialogs themselves are the program's own; only the office window stays a recording fake.
        RejestrUslug().wizyty = &m_wizyty;
        RejestrUslug().formularze = &m_formularze;
        UtworzOkno();
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->Przygotuj(1, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        okno->PierwszaAktywacja = false;
    }

    /// The checks every dialog opened from the visit window must pass.
    void SprawdzNadOknemWizyty(QWidget* dialog)
    {
        SCOPED_TRACE(dialog->objectName().toStdString());
        Zrzut(dialog);
        EXPECT_EQ(TransientFor(dialog), quint64(okno->winId()));
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog, 10000));
        QTest::qWait(100);
        EXPECT_TRUE(NadOknem(dialog, okno.get()));
    }

    /// Types `tekst` with real key events into whatever has the X input focus, and gives back the text of the
    /// dialog's focused control once it shows it.
    QString Wpisz(QWidget* dialog, const QString& tekst)
    {
        NarzedzieX(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), tekst});
        QWidget* fokus = nullptr;
        QTest::qWaitFor(
            [&] {
                fokus = QApplication::focusWidget();
                return fokus && dialog->isAncestorOf(fokus) && TekstKontrolki(fokus).contains(tekst);
            },
            5000);
        return fokus && dialog->isAncestorOf(fokus) ? TekstKontrolki(fokus) : QString();
    }

    /// Every text of the window shows whole; its screenshot is kept for a look.
    static void Zrzut(QWidget* okno, const QString& nazwa = QString())
    {
        EXPECT_EQ(wspolne::TekstyNieMieszczaSie(okno).join(QLatin1Char('|')).toStdString(), std::string())
            << okno->objectName().toStdString();
        QDir().mkpath(QStringLiteral(MIR_BUILD_DIR "/zrzuty"));
        okno->grab().save(QStringLiteral(MIR_BUILD_DIR "/zrzuty/x11_")
                             + (nazwa.isEmpty() ? okno->objectName() : nazwa) + QStringLiteral(".png"));
    }

    UslugiWizytImpl m_wizyty;
    UslugiFormularzyImpl m_formularze;
    wspolne::MenedzerOkien m_menedzer;
};

TEST_F(DialogiX11, DialogiWizytyNadOknemWizytyIZKlawiatura)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return wspolne::UruchomTenTestPodX11();
    bool przeszlo = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(okno.get(), 10000));
        Zrzut(okno.get());

        // The recommendations dictionary.
        PoOtwarciuNad(okno.get(), [&](QWidget* slownik) {
            SprawdzNadOknemWizyty(slownik);
            EXPECT_EQ(Wpisz(slownik, QStringLiteral("dieta")), QStringLiteral("dieta"));
        });
        okno->findChild<QAbstractButton*>(QStringLiteral("SpeedButton2"))->click();

        // The medical certificate of "Inne wydruki", shown by the office window's handler as it does.
        uslugi.pacjenci.formWizyty.przyDokumencie = [this] {
            if (uslugi::FormularzWpisu* f = m_formularze.FormularzWpisu(QStringLiteral("TFormZaswiadczenieLekarskie")))
                f->ShowModal();
        };
        PoOtwarciuNad(okno.get(), [&](QWidget* zaswiadczenie) {
            EXPECT_EQ(zaswiadczenie->objectName(), QStringLiteral("FormZaswiadczenieLekarskie"));
            SprawdzNadOknemWizyty(zaswiadczenie);
            EXPECT_TRUE(Wpisz(zaswiadczenie, QStringLiteral("kontrola")).endsWith(QLatin1String("kontrola")));
        });
        okno->PozycjaMenu2(QStringLiteral("Zawiadczenielekraskie1"))->trigger();
        uslugi.pacjenci.formWizyty.przyDokumencie = nullptr;

        // A message box of the program's helper, given no window: Enter typed on the display closes it.
        bool zamkniety = false;
        PoOtwarciuNad(okno.get(), [&](QWidget* komunikat) {
            EXPECT_NE(qobject_cast<QMessageBox*>(komunikat), nullptr);
            SprawdzNadOknemWizyty(komunikat);
            NarzedzieX(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
            zamkniety = QTest::qWaitFor([komunikat] { return !komunikat->isVisible(); }, 5000);
        });
        mir::PokazInformacje(nullptr, QStringLiteral("Zapisano."));
        EXPECT_TRUE(zamkniety);

        przeszlo = true;
        okno->QDialog::done(2);
    });
    okno->ShowModal();
    EXPECT_TRUE(przeszlo);
}

// The diagnosis page's buttons, "Więcej" with its menu arrow among them, show their whole texts on the display.
TEST_F(DialogiX11, PrzyciskiRozpoznanCale)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return wspolne::UruchomTenTestPodX11();
    bool przeszlo = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(okno.get(), 10000));
        okno->AdvOfficePagerDolny->setCurrentWidget(okno->AdvOfficePageRozpoznania);
        QTest::qWait(100);
        ASSERT_TRUE(okno->AdvToolButtonRozwiecej->isVisible());
        Zrzut(okno.get(), QStringLiteral("wizyta_rozpoznania"));
        przeszlo = true;
        okno->QDialog::done(2);
    });
    okno->ShowModal();
    EXPECT_TRUE(przeszlo);
}

}  // namespace
