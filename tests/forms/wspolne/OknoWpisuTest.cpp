// The shared parts of the entry dialogs: the close question, the pop-up calendar, and the history lists'
// files.
#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLineEdit>

#include "common/ZapisKomunikatow.h"
#include "data/util/Cp1250.h"
#include "forms/HistoriaFormularza.h"
#include "forms/ui/KalendarzPodreczny.h"
#include "forms/ui/OknoWpisu.h"

namespace {

// Three ways out of the dialog: mrOk closes without a question, while reject() asks first and the
// recorder's answer decides whether the window goes or stays.
TEST(OknoWpisu, AnyCloseButOkAsksAndOnlyYesCloses)
{
    const struct {
        const char* jak;
        bool ok;
        bool odpowiedz;
        bool zamkniete;
    } przypadki[] = {
        {"OK", true, false, true},         {"Zamknij, Tak", false, true, true},
        {"Zamknij, Nie/Anuluj", false, false, false},
    };
    for (const auto& p : przypadki) {
        wspolne::ZapisKomunikatow k(p.odpowiedz);
        OknoWpisu okno;
        okno.Komunikaty = &k;
        int wynik = -1;
        // Queued before ShowModal, because that call blocks until the dialog ends; the timer fires
        // inside its event loop and plays the user. With okno as context object the callback is
        // dropped if the window is destroyed first.
        QTimer::singleShot(0, &okno, [&] {
            if (p.ok)
                okno.done(OknoWpisu::mrOk);
            else
                okno.reject();
            // After a refused close the window is still visible and ShowModal would not return.
            // The forced mrOk gets the test out, which is why the Nie/Anuluj row expects mrOk
            // below although nobody pressed OK.
            if (okno.isVisible())
                okno.done(OknoWpisu::mrOk);  // still open: end the test's loop
        });
        wynik = okno.ShowModal();
        EXPECT_EQ(k.pytania, p.ok ? QStringList() : QStringList{QStringLiteral("Uwaga|Czy na pewno zamknąć?")}) << p.jak;
        EXPECT_EQ(wynik, p.zamkniete && !p.ok ? OknoWpisu::mrCancel : OknoWpisu::mrOk) << p.jak;
    }
    // The window's close button and Escape take the same road.
    wspolne::ZapisKomunikatow nie(false);
    OknoWpisu okno;
    okno.Komunikaty = &nie;
    okno.show();
    EXPECT_FALSE(okno.close());
    QTest::keyClick(&okno, Qt::Key_Escape);
    EXPECT_TRUE(okno.isVisible());
    // One question from close() and one from Escape; a road that skipped the question would leave
    // 1 here.
    EXPECT_EQ(nie.pytania.size(), 2);
    nie.odpowiedz = true;
    EXPECT_TRUE(okno.close());
}

TEST(KalendarzPodreczny, OpensOnTheEditsDateAndWritesTheChosenDay)
{
    QLineEdit pole;
    pole.show();
    const struct {
        const char* tekst;
        // The day expected on opening. Empty text, the bare input mask and 31-02-2024, which has
        // the right shape but is no real day, fall back to today.
        QDate otwarcie;
    } przypadki[] = {
        {"05-03-2024", QDate(2024, 3, 5)}, {"", QDate::currentDate()}, {"  -  -    ", QDate::currentDate()},
        {"31-02-2024", QDate::currentDate()},
    };
    for (const auto& p : przypadki) {
        pole.setText(QString::fromUtf8(p.tekst));
        // A QPointer, since the calendar may delete itself on closing; the pointer then turns null
        // instead of dangling, and the last check accepts either a deleted or a hidden calendar.
        QPointer<QCalendarWidget> k = mir::PokazKalendarzPodreczny(&pole);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->selectedDate(), p.otwarcie) << p.tekst;
        EXPECT_EQ(k->firstDayOfWeek(), Qt::Monday);
        EXPECT_EQ(k->locale().language(), QLocale::Polish);
        k->close();  // dismissed: nothing changes
        QApplication::processEvents();
        EXPECT_EQ(pole.text(), QString::fromUtf8(p.tekst));
    }
    pole.clear();
    QPointer<QCalendarWidget> k = mir::PokazKalendarzPodreczny(&pole);
    // Emits the signal a mouse click on a day would give. The handler writes day-month-year, so
    // 2026-12-24 becomes 24-12-2026.
    emit k->clicked(QDate(2026, 12, 24));
    EXPECT_EQ(pole.text(), QStringLiteral("24-12-2026"));
    QApplication::processEvents();
    EXPECT_TRUE(k.isNull() || !k->isVisible());
    // Asks the window which child holds its focus, so the check does not depend on the window
    // being the active one.
    EXPECT_EQ(pole.window()->focusWidget(), &pole);
}

TEST(HistoriaFormularza, ReadsEitherCodePageAndWritesUtf8ForTheOwnerOnly)
{
    QTemporaryDir d;
    mir::HistoriaFormularza h(QStringLiteral("FormSkierowanie"), QStringLiteral("Lekarz"), d.path());
    EXPECT_EQ(h.Plik(), d.filePath(QStringLiteral("FormSkierowanie_Lekarz.txt")));
    EXPECT_TRUE(h.Wczytaj().isEmpty()) << "a missing file is an empty list";
    QFile f(h.Plik());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first line is CP1250 with CRLF, the second plain ASCII with a bare LF, so reading has to
    // handle the code page and both line ends in one file.
    f.write(mir::NaCp1250(QStringLiteral("dr Łucja Żmuda\r\n")) + QByteArray("dr Jan Nowak\n"));
    f.close();
    EXPECT_EQ(h.Wczytaj(), (QStringList{QStringLiteral("dr Łucja Żmuda"), QStringLiteral("dr Jan Nowak")}));
    ASSERT_TRUE(h.Zapisz({QStringLiteral("dr Łucja Żmuda")}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QStringLiteral("dr Łucja Żmuda\r\n").toUtf8());
    // The test created this file itself with ordinary permissions, so saving has to leave no group
    // or other bits even on a file that already existed.
    EXPECT_EQ(f.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    const struct {
        const char* tekst;
        // The first member turns trimming on, the second says how entries are compared: "  Kolano
        // " is stored as "Kolano", while "Kolano " without trimming counts as a different entry.
        mir::ZasadaHistorii zasada;
        bool dodano;
    } przypadki[] = {
        {"  Kolano ", {true, Qt::CaseInsensitive}, true},  {"kolano", {true, Qt::CaseInsensitive}, false},
        {"kolano", {true, Qt::CaseSensitive}, true},       {"Kolano ", {false, Qt::CaseSensitive}, true},
        {"", {true, Qt::CaseInsensitive}, false},          {"   ", {true, Qt::CaseInsensitive}, false},
    };
    // One list runs through the whole table, so row order matters: the second row is refused
    // because the first put Kolano there.
    QStringList lista;
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::DodajDoHistorii(lista, QString::fromUtf8(p.tekst), p.zasada), p.dodano) << p.tekst;
    EXPECT_EQ(lista, (QStringList{QStringLiteral("Kolano"), QStringLiteral("kolano"), QStringLiteral("Kolano ")}));
}

}  // namespace

#include "forms/ui/FormularzWpisuOkna.h"

namespace {

// A caller driving a dialog by class name must hear "no such operation or mark" rather than a silent no-op,
// and see the controls it filled in the snapshot the builder takes.
TEST(FormularzWpisuOkna, ControlsOperationsAndMarksByName)
{
    OknoWpisu okno;
    auto* edycja = new QLineEdit(&okno);
    edycja->setObjectName(QStringLiteral("AdvEditPacjent"));
    int tryb = 0;
    QStringList wywolania;
    // The callbacks below hold references to tryb and wywolania, so these are declared before f
    // and outlive it.
    FormularzWpisuOkna f(&okno);
    f.DodajOperacje(QStringLiteral("FormActivate"), [&](const QVariantList& a) {
        wywolania << QStringLiteral("FormActivate:%1").arg(a.value(0).toInt());
        return QVariant(7);
    });
    f.DodajZnacznik(QStringLiteral("Tryb"), [&](const QVariant& v) { tryb = v.toInt(); }, [&] { return QVariant(tryb); });

    EXPECT_TRUE(f.UstawTekst(QStringLiteral("AdvEditPacjent"), QStringLiteral("Nowak Anna")));
    EXPECT_FALSE(f.UstawTekst(QStringLiteral("Brak"), QStringLiteral("x")));
    EXPECT_EQ(f.Migawka().Tekst(QStringLiteral("AdvEditPacjent")), QStringLiteral("Nowak Anna"));

    QVariant wynik;
    EXPECT_TRUE(f.Wykonaj(QStringLiteral("FormActivate"), {2}, &wynik));
    EXPECT_EQ(wynik.toInt(), 7);
    EXPECT_EQ(wywolania, QStringList{QStringLiteral("FormActivate:2")});
    EXPECT_FALSE(f.Wykonaj(QStringLiteral("UstawPacjenta"), {5}, &wynik));

    EXPECT_TRUE(f.UstawZnacznik(QStringLiteral("Tryb"), 2));
    EXPECT_EQ(f.Znacznik(QStringLiteral("Tryb")).toInt(), 2);
    EXPECT_FALSE(f.UstawZnacznik(QStringLiteral("Przygotowany"), true));
    // An unknown mark reads as an invalid QVariant, which keeps it apart from a known mark whose
    // value is 0 or false.
    EXPECT_FALSE(f.Znacznik(QStringLiteral("Przygotowany")).isValid());
}

}  // namespace
