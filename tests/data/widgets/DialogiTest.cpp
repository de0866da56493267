#include "data/widgets/OknoNadrzedne.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/widgets/TWaitCursor.h"
#include "data/ui/Podajtekst.h"
#include "data/ui/Upytanie.h"
#include "common/ModalneOkno.h"
#include "shell/ui/TFormLogin.h"
#include "shell/ui/WyborStanowiska.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <memory>

using wspolne::PoOtwarciuModalnego;
using wspolne::Kontrolka;

namespace {

void Kliknij(QWidget* okno, const char* przycisk)
{
    auto* b = Kontrolka<QPushButton>(okno, przycisk);
    ASSERT_NE(b, nullptr) << przycisk;
    QTest::mouseClick(b, Qt::LeftButton);
}

// How a question is answered, and what Zapytaj gives back.
struct Odpowiedz {
    const char* opis;
    std::function<void(QWidget*)> akcja;
    bool wynik;
};

class Pytanie : public ::testing::TestWithParam<Odpowiedz> {
protected:
    static TFormPytanie& Okno()
    {
        static TFormPytanie* okno = new TFormPytanie;  // one instance reused, as in the program
        return *okno;
    }
};

TEST_P(Pytanie, Zapytaj)
{
    const Odpowiedz& p = GetParam();
    bool widzialTekst = false;
    PoOtwarciuModalnego([&](QWidget* okno) {
        widzialTekst = Kontrolka<QLabel>(okno, "LabelTekstPytania")->text() == QStringLiteral("Czy usunąć?");
        p.akcja(okno);
    });
    EXPECT_EQ(Okno().Zapytaj(QStringLiteral("Czy usunąć?")), p.wynik) << p.opis;
    EXPECT_TRUE(widzialTekst);
    EXPECT_FALSE(Okno().isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Odpowiedzi, Pytanie,
    ::testing::Values(
        Odpowiedz{"TAK", [](QWidget* o) { Kliknij(o, "ButtonTak"); }, true},
        Odpowiedz{"NIE", [](QWidget* o) { Kliknij(o, "ButtonNie"); }, false},
        Odpowiedz{"zamkniecie okna", [](QWidget* o) { o->close(); }, false},
        Odpowiedz{"Enter zaraz po otwarciu",
                  [](QWidget* o) {
                      // The focus starts on "NIE", so Enter answers no.
                      ASSERT_EQ(o->focusWidget(), Kontrolka<QPushButton>(o, "ButtonNie"));
                      QTest::keyClick(o->focusWidget(), Qt::Key_Return);
                  },
                  false},
        Odpowiedz{"Enter na TAK",
                  [](QWidget* o) {
                      auto* tak = Kontrolka<QPushButton>(o, "ButtonTak");
                      tak->setFocus();
                      QTest::keyClick(tak, Qt::Key_Return);
                  },
                  true},
        Odpowiedz{"Esc nie zamyka",
                  [](QWidget* o) {
                      QTest::keyClick(o->focusWidget(), Qt::Key_Escape);
                      ASSERT_TRUE(o->isVisible());
                      Kliknij(o, "ButtonTak");
                  },
                  true}));

TEST(PytanieStan, OdpowiedzNiePrzechodziNaNastepnePytanie)
{
    TFormPytanie okno;
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Ostrzeżenie"));
    PoOtwarciuModalnego([](QWidget* o) { Kliknij(o, "ButtonTak"); });
    EXPECT_TRUE(okno.Zapytaj(QStringLiteral("1")));
    PoOtwarciuModalnego([](QWidget* o) { o->close(); });
    EXPECT_FALSE(okno.Zapytaj(QStringLiteral("2")));
}

TEST(PytanieStan, DlugiePytanieMiesciSieWOknie)
{
    TFormPytanie okno;
    const QString dlugie = QStringLiteral("Czy chcesz przenieść pliki konfiguracyjne do folderu gdzie został "
                                          "zainstalowany programu?\n(wersja mobilna na nośniku PEN-DRIVE) ")
                               .repeated(4);
    int wysokoscEtykiety = 0, potrzebna = 0;
    PoOtwarciuModalnego([&](QWidget* o) {
        auto* l = Kontrolka<QLabel>(o, "LabelTekstPytania");
        wysokoscEtykiety = l->height();
        potrzebna = l->heightForWidth(l->width());
        o->close();
    });
    okno.Zapytaj(dlugie);
    EXPECT_GT(okno.height(), 170);
    EXPECT_GE(wysokoscEtykiety, potrzebna);
}

// How the prompt is answered: the starting text, what the user does, the result and the text handed back.
struct Wpisanie {
    const char* opis;
    const char* poczatek;
    std::function<void(QWidget*)> akcja;
    bool wynik;
    const char* tekst;
};

class Tekst : public ::testing::TestWithParam<Wpisanie> {};

TEST_P(Tekst, PodajTekst)
{
    const Wpisanie& p = GetParam();
    TFormTekst okno;
    QString tytul, etykieta;
    PoOtwarciuModalnego([&](QWidget* o) {
        tytul = o->windowTitle();
        etykieta = Kontrolka<QLabel>(o, "EtykietaAdvEdit1")->text();
        ASSERT_EQ(o->focusWidget(), Kontrolka<QLineEdit>(o, "AdvEdit1"));
        p.akcja(o);
    });
    QString tekst = QString::fromUtf8(p.poczatek);
    EXPECT_EQ(okno.PodajTekst(QStringLiteral("Nowy szablon"), QStringLiteral("Nazwa"), tekst), p.wynik) << p.opis;
    EXPECT_EQ(tekst, QString::fromUtf8(p.tekst)) << p.opis;
    EXPECT_EQ(tytul, QStringLiteral("Nowy szablon"));
    EXPECT_EQ(etykieta, QStringLiteral("Nazwa"));
    // The window keeps the caption and label of its last call.
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Nowy szablon"));
}

void Pisz(QWidget* o, const char* tekst)
{
    QTest::keyClicks(Kontrolka<QLineEdit>(o, "AdvEdit1"), QString::fromUtf8(tekst));
}

INSTANTIATE_TEST_SUITE_P(
    Odpowiedzi, Tekst,
    ::testing::Values(
        Wpisanie{"Akceptuj", "Wizyta",
                 [](QWidget* o) {
                     Pisz(o, "Kontrola");  // the text comes selected: typing replaces it
                     Kliknij(o, "ButtonTak");
                 },
                 true, "Kontrola"},
        Wpisanie{"Anuluj po zmianie oddaje zmieniony tekst", "a",
                 [](QWidget* o) {
                     QTest::keyClick(Kontrolka<QLineEdit>(o, "AdvEdit1"), Qt::Key_End);
                     Pisz(o, "bc");
                     Kliknij(o, "ButtonNie");
                 },
                 false, "abc"},
        Wpisanie{"Enter w pustym polu", "",
                 [](QWidget* o) { QTest::keyClick(Kontrolka<QLineEdit>(o, "AdvEdit1"), Qt::Key_Return); }, true,
                 ""},
        Wpisanie{"zamkniecie okna", "x", [](QWidget* o) { o->close(); }, false, "x"},
        Wpisanie{"Esc w polu nie zamyka",
                 "x",
                 [](QWidget* o) {
                     QTest::keyClick(Kontrolka<QLineEdit>(o, "AdvEdit1"), Qt::Key_Escape);
                     ASSERT_TRUE(o->isVisible());
                     Kliknij(o, "ButtonNie");
                 },
                 false, "x"}));

TEST(WaitCursor, ZagniezdzonePrzywracajaWOdwrotnejKolejnosci)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        TWaitCursor zewnetrzny;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            QGuiApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));
            TWaitCursor wewnetrzny;
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // Back to the cursor in force when the inner one was made.
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
        QGuiApplication::restoreOverrideCursor();
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace

// A name from outside (an archive entry, a file) that looks like markup is shown as the characters it
// is made of, in every kind of message box the program opens.
TEST(OknaKomunikatow, ObcaNazwaToZwyklyTekst)
{
    const QString nazwa = QStringLiteral("Kopia <img src=\"/etc/passwd\"><b>pilne</b> &amp; 2026.zip");
    ASSERT_TRUE(Qt::mightBeRichText(nazwa));
    const QString tekst = QStringLiteral("Nie można odczytać pliku: ") + nazwa;
    const struct {
        const char* opis;
        std::function<void()> pokaz;
    } okna[] = {
        {"informacja", [&] { mir::PokazInformacje(nullptr, tekst); }},
        {"komunikat przez interfejs", [&] { mir::KomunikatyOkienne().Pokaz(tekst); }},
        {"pytanie", [&] { mir::KomunikatyOkienne().ZapytajTak(QStringLiteral("Uwaga"), tekst); }},
        {"błąd", [&] { mir::PokazBladKrytyczny(nullptr, tekst, QStringLiteral("BladAplikacji")); }},
    };
    for (const auto& o : okna) {
        SCOPED_TRACE(o.opis);
        bool widziane = false;
        PoOtwarciuModalnego([&](QWidget* okno) {
            auto* box = qobject_cast<QMessageBox*>(okno);
            ASSERT_NE(box, nullptr);
            widziane = true;
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            auto* etykieta = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(etykieta, nullptr);
            EXPECT_EQ(etykieta->textFormat(), Qt::PlainText);
            EXPECT_EQ(etykieta->text(), tekst);
        });
        o.pokaz();
        EXPECT_TRUE(widziane);
    }
}

namespace {

// Makes `okno` the active window, as a click of the user's would.
void Aktywuj(QWidget* okno)
{
    okno->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno, 2000)) << okno->objectName().toStdString();
}

}  // namespace

// A window that stays on top (the signing window) covers the window that opened it. While it is still
// activating, the statement under it is the active window; every message and dialog opened then goes above
// the window on top, whoever asks for it.
TEST(OknoNaWierzchu, KomunikatNadOknemZawszeNaWierzchu)
{
    QWidget oswiadczenie;
    oswiadczenie.setObjectName(QStringLiteral("oswiadczenie"));
    oswiadczenie.show();
    ASSERT_NO_FATAL_FAILURE(Aktywuj(&oswiadczenie));
    QDialog podpis(&oswiadczenie);
    podpis.setObjectName(QStringLiteral("podpis"));
    podpis.setWindowFlag(Qt::WindowStaysOnTopHint);
    podpis.show();
    // The window manager has not activated it yet.
    ASSERT_NO_FATAL_FAILURE(Aktywuj(&oswiadczenie));
    EXPECT_EQ(mir::OknoAktywne(), &podpis);

    QWindow* wlascicielKomunikatu = nullptr;
    PoOtwarciuModalnego([&](QWidget* okno) { wlascicielKomunikatu = okno->windowHandle()->transientParent(); });
    mir::KomunikatyOkienne().Pokaz(
        QStringLiteral("Nie wybrano urządzenia na którym ma być podpisany dokument. Kliknij przycisk Zmień!"));
    EXPECT_EQ(wlascicielKomunikatu, podpis.windowHandle());

    // A dialog given the statement as its parent goes above the signing window too; one given the signing
    // window stays with it.
    QDialog zOswiadczenia(&oswiadczenie);
    zOswiadczenia.show();
    EXPECT_EQ(zOswiadczenia.windowHandle()->transientParent(), podpis.windowHandle());
    zOswiadczenia.hide();
    QDialog zPodpisu(&podpis);
    zPodpisu.show();
    EXPECT_EQ(zPodpisu.windowHandle()->transientParent(), podpis.windowHandle());
    zPodpisu.hide();

    // Of two windows that stay on top, the one that came up later is on top.
    QDialog wizyta;
    wizyta.setObjectName(QStringLiteral("wizyta"));
    wizyta.setWindowFlag(Qt::WindowStaysOnTopHint);
    wizyta.show();
    ASSERT_NO_FATAL_FAILURE(Aktywuj(&wizyta));
    EXPECT_EQ(mir::OknoAktywne(), &wizyta);
    wizyta.hide();
    podpis.hide();
}

// A window that asks for input takes the keyboard when it opens, even when the window manager left another
// window active.
TEST(OknoNaWierzchu, OknoLogowaniaBierzeKlawiature)
{
    QWidget inne;
    inne.setObjectName(QStringLiteral("inne"));
    inne.show();
    ASSERT_NO_FATAL_FAILURE(Aktywuj(&inne));
    TFormWyborStanowiska stanowisko;
    stanowisko.Przygotuj(3);
    TFormLogin baza;
    for (QDialog* okno : std::initializer_list<QDialog*>{&stanowisko, &baza}) {
        SCOPED_TRACE(okno->objectName().toStdString());
        okno->show();
        inne.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(okno, 2000));
        EXPECT_EQ(okno->focusWidget(), okno->findChild<QLineEdit*>(QStringLiteral("AdvEditHaslo")));
        okno->hide();
        ASSERT_NO_FATAL_FAILURE(Aktywuj(&inne));
    }
}
