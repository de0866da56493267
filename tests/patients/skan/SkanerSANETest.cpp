// Pages from SANE's own `test` backend, compared with what scanimage reads from the same device with the
// same options.
#include "patients/Skaner.h"

#include "PomocSkanu.h"
#include "common/UruchomProgram.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <atomic>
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

        bool ok = false;
        const QByteArray pnm = wspolne::UruchomProgram(
            QStringLiteral("scanimage"),
            {QStringLiteral("-d"), QStringLiteral("test:0"), QStringLiteral("--source"), QStringLiteral("Flatbed"),
             QStringLiteral("--mode"), u.Tryb, QStringLiteral("--resolution"), QString::number(p.dpi),
             QStringLiteral("--format=pnm")},
            {}, &ok);
        ASSERT_TRUE(ok);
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

}  // namespace
