// Pages from SANE's own `test` backend, compared with what scanimage reads from the same device with the
// same options.
#include "patients/Skaner.h"

#include "PomocSkanu.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <sane/sane.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <thread>

namespace {

class SkanerSANETest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pomoc::KonfiguracjaSANE();
        skaner = mir::UtworzSkanerSANE();
        ASSERT_TRUE(skaner->Otworz());
    }
    std::unique_ptr<mir::Skaner> skaner;
};

TEST_F(SkanerSANETest, UrzadzeniaIOpcjeTylkoZBackenduTest)
{
    QStringList nazwy;
    for (const mir::UrzadzenieSkanera& u : skaner->Urzadzenia())
        nazwy << u.Nazwa;
    EXPECT_EQ(nazwy, (QStringList{QStringLiteral("test:0"), QStringLiteral("test:1")}));
    const mir::MozliwosciSkanera m = skaner->Mozliwosci(QStringLiteral("test:0"));
    EXPECT_TRUE(m.Tryby.contains(QStringLiteral("Color")));
    EXPECT_TRUE(m.Tryby.contains(QStringLiteral("Gray")));
    EXPECT_TRUE(m.Zrodla.contains(QStringLiteral("Flatbed")));
    EXPECT_TRUE(m.Rozdzielczosci.contains(75));
    EXPECT_TRUE(m.Rozdzielczosci.contains(1200));
    EXPECT_FALSE(m.Rozdzielczosci.contains(2400));  // beyond the device's range
}

// Size, colour format and every pixel as scanimage gives them for the same device and options.
TEST_F(SkanerSANETest, StronaJakZeScanimage)
{
    const struct {
        const char* tryb;
        int dpi;
        QImage::Format format;
        const char* pnm;  // scanimage's PNM kind for that mode
    } przypadki[] = {
        {"Color", 50, QImage::Format_RGB888, "P6"},
        {"Gray", 75, QImage::Format_Grayscale8, "P5"},
    };
    QTemporaryDir tmp;
    for (const auto& p : przypadki) {
        mir::UstawieniaSkanu u;
        u.Urzadzenie = QStringLiteral("test:0");
        u.Zrodlo = QStringLiteral("Flatbed");
        u.Tryb = QString::fromLatin1(p.tryb);
        u.Rozdzielczosc = p.dpi;
        int ostatniPostep = -5;
        const mir::WynikSkanu w = skaner->Skanuj(u, [&](int proc) { ostatniPostep = proc; });
        ASSERT_EQ(w.Kod, 0) << p.tryb << " " << w.Blad.toStdString();
        EXPECT_EQ(ostatniPostep, 100);
        EXPECT_EQ(w.Obraz.format(), p.format) << p.tryb;

        const QByteArray pnm = pomoc::PnmZeScanimage(
            {QStringLiteral("-d"), QStringLiteral("test:0"), QStringLiteral("--source"), QStringLiteral("Flatbed"),
             QStringLiteral("--mode"), u.Tryb, QStringLiteral("--resolution"), QString::number(p.dpi)});
        ASSERT_TRUE(pnm.startsWith(p.pnm)) << p.tryb;
        const QImage wzor = QImage::fromData(pnm, "PNM");
        ASSERT_FALSE(wzor.isNull());
        EXPECT_EQ(w.Obraz.size(), wzor.size()) << p.tryb;
        EXPECT_EQ(w.Obraz, wzor.convertToFormat(p.format)) << p.tryb;
    }
}

TEST_F(SkanerSANETest, NieznaneUrzadzenieToBlad)
{
    mir::UstawieniaSkanu u;
    u.Urzadzenie = QStringLiteral("test:9");
    const mir::WynikSkanu w = skaner->Skanuj(u, {});
    EXPECT_EQ(w.Kod, 2);
    EXPECT_TRUE(w.Obraz.isNull());
}

TEST_F(SkanerSANETest, OpcjaOdrzuconaPrzezUrzadzenieToBlad)
{
    mir::UstawieniaSkanu u;
    u.Urzadzenie = QStringLiteral("test:0");
    u.Tryb = QStringLiteral("Lineart");  // the test device knows only Gray and Color
    EXPECT_EQ(skaner->Skanuj(u, {}).Kod, 2);
}

// Stopping mid-page (from another thread, as the window's "Anuluj" does) ends the read as a cancel.
TEST_F(SkanerSANETest, PrzerwanieWTrakcieToAnulowanie)
{
    mir::UstawieniaSkanu u;
    u.Urzadzenie = QStringLiteral("test:0");
    u.Tryb = QStringLiteral("Color");
    u.Rozdzielczosc = 1200;  // a page of hundreds of megabytes: far from done when stopped
    std::atomic<int> wywolania{0};
    mir::Skaner* s = skaner.get();
    const mir::WynikSkanu w = skaner->Skanuj(u, [&](int) {
        if (wywolania++ == 0)
            std::thread([s] { s->Przerwij(); }).join();
    });
    EXPECT_EQ(w.Kod, 1);
    EXPECT_TRUE(w.Obraz.isNull());
    EXPECT_GE(wywolania.load(), 1);
}

// What the page reader sends is checked before it is used: a stream that is not a whole page, or that would
// have samples read past their lines, is an error and no page.
TEST(StrumienSkanera, NiepelnyLubNiespojnyToBlad)
{
    const auto liczby = [](std::initializer_list<qint32> v) {
        QByteArray b;
        for (const qint32 x : v)
            b.append(reinterpret_cast<const char*>(&x), sizeof x);
        return b;
    };
    // A grey frame of 4 pixels by 2 lines, and its 8 bytes.
    const QByteArray ramka = "P" + liczby({SANE_FRAME_GRAY, 1, 4, 4, 2, 8});
    const QByteArray dane = "D" + liczby({8}) + QByteArray("\x00\x40\x80\xff\x10\x20\x30\x40", 8);
    const QByteArray koniec = "K" + liczby({0, 0});
    const QByteArray cala = ramka + dane + "E" + koniec;
    const struct {
        const char* opis;
        QByteArray strumien;
        int kod;
    } przypadki[] = {
        {"cała strona", cala, 0},
        {"bez ostatniego słowa", ramka + dane + "E", 2},
        {"koniec w środku drugiej ramki", ramka + dane + "E" + ramka + dane + koniec, 2},
        {"bez ramki", koniec, 2},
        {"linia krótsza niż jej piksele", "P" + liczby({SANE_FRAME_RGB, 1, 4, 4, 2, 8}) + dane + "E" + koniec, 2},
        {"kawałek większy niż blok programu",
         ramka + "D" + liczby({64 * 1024 + 1}) + QByteArray(64 * 1024 + 1, '\x7f') + "E" + koniec, 2},
        {"nieznany komunikat", ramka + "X" + dane + "E" + koniec, 2},
    };
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    pomoc::KonfiguracjaSANE();
    for (const auto& p : przypadki) {
        const QString plik = tmp.filePath(QStringLiteral("strumien"));
        const QString program = tmp.filePath(QStringLiteral("skaner.sh"));
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(p.strumien);
        f.close();
        QFile s(program);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
        s.write("#!/bin/sh\nexec cat '" + plik.toLocal8Bit() + "'\n");
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        mir::UstawProgramSkanera(program);
        const mir::WynikSkanu w = mir::UtworzSkanerSANE()->Skanuj({}, {});
        EXPECT_EQ(w.Kod, p.kod) << p.opis;
        EXPECT_EQ(w.Obraz.isNull(), p.kod != 0) << p.opis;
        if (p.kod == 0)
            EXPECT_EQ(w.Obraz.size(), QSize(4, 2)) << p.opis;
    }
    mir::UstawProgramSkanera(QStringLiteral(MIR_PROGRAM_SKANERA));
}

// A page reader that does not stop when asked (a backend hung in its cancel) is ended: "Anuluj" always ends the
// scan, within the program's wait for the device and far from the bound here.
TEST(StrumienSkanera, ProgramKtoryNieKonczySieJestZatrzymany)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    pomoc::KonfiguracjaSANE();
    const QString pid = tmp.filePath(QStringLiteral("pid"));
    const QString program = tmp.filePath(QStringLiteral("skaner.sh"));
    QFile s(program);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("#!/bin/sh\necho $$ > '" + pid.toLocal8Bit() + "'\nexec sleep 600 </dev/null\n");
    s.close();
    s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    mir::UstawProgramSkanera(program);
    auto skaner = mir::UtworzSkanerSANE();
    auto wynik = std::async(std::launch::async, [&] { return skaner->Skanuj({}, {}); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(pid); }, 30000));
    skaner->Przerwij();
    const bool skonczony = wynik.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (!skonczony) {
        // Ended here, so that the test ends.
        QFile f(pid);
        if (f.open(QIODevice::ReadOnly))
            ::kill(pid_t(f.readAll().trimmed().toInt()), SIGKILL);
    }
    EXPECT_TRUE(skonczony);
    EXPECT_EQ(wynik.get().Kod, 1);
    mir::UstawProgramSkanera(QStringLiteral(MIR_PROGRAM_SKANERA));
}

}  // namespace
