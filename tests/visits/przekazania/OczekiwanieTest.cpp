// The wait for an outside program: real child processes (small shell scripts). The clipboard traffic runs
// against a real X server and is skipped elsewhere (ctest runs those cases again under xvfb-run).
#include "visits/OknoWizytyBaza.h"
#include "data/widgets/Kontrolki.h"
#include "data/ui/OczekiwanieNaProgram.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <csignal>
#include "common/TenTestPod.h"

namespace {

// The script is closed when f goes out of scope at the return, before a test runs it; a file still
// open for writing cannot be executed on Linux. Tests pass only the body, as the shebang line is
// added here.
QString Skrypt(const QTemporaryDir& d, const char* nazwa, const QByteArray& tresc)
{
    const QString p = d.filePath(QLatin1String(nazwa));
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + tresc);
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return p;
}

// A file that is missing or unreadable gives empty bytes, so a script that never wrote its output
// shows up as a failed comparison.
QByteArray Czytaj(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool JestX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

TEST(Oczekiwanie, PrzestanCzekacZostawiaProgramUruchomiony)
{
    QTemporaryDir d;
    const QString pid = d.filePath(QStringLiteral("pid"));
    // $$ is the shell's own process number, and exec keeps that number for sleep. The number in
    // the file therefore belongs to the program that goes on running, with no shell left in
    // between.
    const QString program = Skrypt(d, "dlugi", "echo $$ > \"$1\"\nexec sleep 30\n");
    QString etykieta;
    // UruchomIZaczekaj blocks, so the click has to be arranged beforehand: the timer fires inside
    // the event loop of the waiting window. The ASSERT leaves only this lambda, not the test.
    QTimer::singleShot(300, [&] {
        QWidget* okno = QApplication::activeModalWidget();
        ASSERT_NE(okno, nullptr);
        etykieta = okno->findChild<QLabel*>(QStringLiteral("LabelOczekiwanie"))->text();
        okno->findChild<QPushButton*>(QStringLiteral("ButtonPrzestanCzekac"))->click();
    });
    bool poKoncu = false;
    mir::OpcjeOczekiwania o;
    // The callback writes to a local by reference and may run after UruchomIZaczekaj has returned,
    // so the test stays in this scope until it has fired or the polling below gives up.
    o.PoZakonczeniu = [&poKoncu] { poKoncu = true; };
    QElapsedTimer t;
    t.start();
    const mir::WynikOczekiwania w = mir::UruchomIZaczekaj(nullptr, program, {pid}, o);
    // The script sleeps for 30 seconds, so returning in under 10 shows that the button ended the
    // wait and not the program.
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_TRUE(w.Uruchomiono);
    EXPECT_FALSE(w.Zakonczono);
    EXPECT_EQ(etykieta, QStringLiteral("Oczekiwanie na zakończenie programu …"));
    // An empty or unreadable file converts to 0. The check below must stop the test then, because
    // kill with process number 0 would signal the test's whole process group.
    const int numer = Czytaj(pid).trimmed().toInt();
    ASSERT_GT(numer, 0);
    // Signal 0 delivers nothing; it only reports whether the process exists.
    EXPECT_EQ(::kill(numer, 0), 0) << "the program still runs";
    ::kill(numer, SIGTERM);
    // Its end is still noticed.
    for (int i = 0; i < 100 && !poKoncu; ++i)
        QTest::qWait(50);
    // The loop above gives the callback up to 100 × 50 ms, about 5 seconds. qWait keeps the event
    // loop running, and without that the end of the process could not be reported.
    EXPECT_TRUE(poKoncu);
}

TEST(Oczekiwanie, ArgumentyBezPowlokiIKoniec)
{
    QTemporaryDir d;
    const QString wyjscie = d.filePath(QStringLiteral("argumenty"));
    // printf repeats its format for each argument, so the file holds every argument followed by a
    // bar. The first argument is the output path itself, which is why it also heads the expected
    // text.
    const QString program = Skrypt(d, "echo", "printf '%s|' \"$@\" > \"$1\"\n");
    const mir::WynikOczekiwania w =
        mir::UruchomIZaczekaj(nullptr, program, {wyjscie, QStringLiteral("a b; rm -rf x"), QStringLiteral("$(id)")});
    EXPECT_TRUE(w.Uruchomiono);
    EXPECT_TRUE(w.Zakonczono);
    EXPECT_FALSE(w.Schowek.has_value());
    // Had a shell parsed the arguments, the semicolon would have split the command and $(id) would
    // have been replaced by its output. Both arrive literally, and the spaces do not split the
    // argument.
    EXPECT_EQ(Czytaj(wyjscie), QByteArray(wyjscie.toUtf8() + "|a b; rm -rf x|$(id)|"));
    // A path with no file behind it is reported through Uruchomiono instead of leaving the call
    // waiting.
    EXPECT_FALSE(mir::UruchomIZaczekaj(nullptr, d.filePath(QStringLiteral("brak")), {}).Uruchomiono);
}

// --- real clipboard traffic under X

class PrzekazaniaX11 : public wspolne::OknoWizytyBaza {
protected:
    PrzekazaniaX11() : OknoWizytyBaza(QByteArrayLiteral("klucz x11")) {}
    // The early return leaves no window and no database rows behind, so a test of this fixture has
    // to check JestX11() before it touches okno.
    void SetUp() override
    {
        // Without an X server the test body runs itself again under one.
        if (!JestX11())
            return;
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        MirStanowisko st = NoweStanowisko(1, QStringLiteral("Gabinet 1"));
        st.prawa = QString(25, QLatin1Char('1'));
        DodajStanowisko(st);
        E("update kartoteka set pesel = '80030412343', dataurodzenia = '1980-03-04', plec = 'K', KodKasyChorych = '06',"
          " ADRES = 'Kraków', kodpocztowy = '30-001', Ulica = 'Długa', UlicaNumer = '5a' where IDKARTY = 1");
        // The row was changed by direct SQL, so the patient query is reopened to make the window
        // see the new values.
        dm.ADOQPacjenci.Close();
        dm.ADOQPacjenci.Open();
        E("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko, ZMStatus)"
          " values (1, '2026-06-05 00:00:00', 'Porada', 1, 0)");
        const int id = W(QStringLiteral("select max(IDWIZYTY) from wizyty")).toInt();
        E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, nazwa_proc, cena_proc,"
                         " cena_proc_gr) values (1, ?, 0, 'Zabieg #1 ąę', 30, 50)"),
          {id});
        UtworzOkno();
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->Przygotuj(1, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        okno->PierwszaAktywacja = false;
        Ust.gPrzenosLekiDoZalecen = true;
    }
    QTemporaryDir d;
};

TEST_F(PrzekazaniaX11, ReceptaZeSchowkaZapisanegoPrzezProgram)
{
    if (!JestX11())
        return wspolne::UruchomTenTestPodX11();
    // The old clipboard text is no answer: only what the program sets counts.
    QGuiApplication::clipboard()->setText(QStringLiteral("stary tekst"));
    // printf turns \304\207 into the two UTF-8 bytes of ć. The ZALECENIA line ends the drug list:
    // what follows it must not reach the prescription field, which receives just the first two
    // lines.
    Ust.ReceptyPlik = Skrypt(d, "ostrel",
                             "printf 'Apap 1 op.\\r\\nIbuprom\\r\\nZALECENIA\\r\\nPi\\304\\207' | xclip -i -selection "
                             "clipboard\n");
    okno->SpeedButton15->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Przepisane leki zostały wstawione do pola Recepta #1")});
    EXPECT_EQ(TekstMemo(okno->MemoRecepta1), QStringLiteral("Apap 1 op.\r\nIbuprom"));

    // This program exits without touching the clipboard. The text placed there beforehand must not
    // be taken for its answer, so the next free field, MemoRecepta2, stays empty.
    Ust.ReceptyPlik = Skrypt(d, "ostrel_cichy", "exit 0\n");
    QGuiApplication::clipboard()->setText(QStringLiteral("Lek spoza programu"));
    okno->SpeedButton15->click();
    EXPECT_TRUE(TekstMemo(okno->MemoRecepta2).isEmpty());
}

TEST_F(PrzekazaniaX11, RachunekCzytanyPrzezProgramBajtPoBajcie)
{
    if (!JestX11())
        return wspolne::UruchomTenTestPodX11();
    const QString plik = d.filePath(QStringLiteral("rachunek.txt"));
    const QString cele = d.filePath(QStringLiteral("cele.txt"));
    // The script reads the clipboard twice while it runs: first the text, then the list of offered
    // formats. The window must therefore keep serving the selection while it waits for the
    // program.
    Ust.FakturaPlik = Skrypt(d, "brenvo",
                             QByteArray("xclip -o -selection clipboard > '") + plik.toUtf8()
                                 + "'\nxclip -o -selection clipboard -t TARGETS > '" + cele.toUtf8() + "'\n");
    // With the value 2 the window starts the program without asking for confirmation first, so no
    // dialog blocks the test.
    Ust.FakturaAsk = 2;
    Ust.gFakturaTylkoProcedury = false;
    Ust.TypDokumentu = QStringLiteral("5");
    Ust.PKWiU = QStringLiteral("85.12");
    okno->AdvEditNazwa->setText(QStringLiteral("Porada"));
    okno->AdvEditKoszt->setText(QStringLiteral("120"));
    okno->SpeedButtonRachunek->click();
    // The # sign delimits fields, so the one in 'Zabieg #1' becomes a space, giving two in a row.
    // The text is UTF-8, a missing e-mail still gets its line, and the visit's own price has no
    // grosze line.
    const QByteArray oczekiwany =
        "TYP#5#TYP\r\nPKWIU#85.12#PKWIU\r\nNAB_NAZWA#Anna Nowak#NAB_NAZWA\r\nNAB_ADRES1#D\xc5\x82uga 5a#NAB_ADRES1\r\n"
        "NAB_ADRES2#30-001 Krak\xc3\xb3w#NAB_ADRES2\r\nNAB_EMAIL##NAB_EMAIL\r\nNAB_RABAT#0#NAB_RABAT\r\n"
        "USLUGA_NUM#2#USLUGA_NUM\r\nUSLUGA_1#Zabieg  1 \xc4\x85\xc4\x99#USLUGA_1\r\nUSLUGA_CENA_1#30#USLUGA_CENA_1\r\n"
        "USLUGA_CENA_GR1#50#USLUGA_CENA_GR1\r\nUSLUGA_2#Porada#USLUGA_2\r\nUSLUGA_CENA_2#120#USLUGA_CENA_2\r\n";
    EXPECT_EQ(Czytaj(plik).toStdString(), oczekiwany.toStdString());
    // This format is the hint by which clipboard managers such as KDE's know not to keep the text
    // in their history.
    EXPECT_TRUE(Czytaj(cele).contains("x-kde-passwordManagerHint"));
    // The program has ended: the bill no longer sits on the clipboard.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

}  // namespace
