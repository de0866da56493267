// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The wave writer and the recorder over a fake sound source: the files are read back by Python's `wave`
// module, which knows nothing of our writer; the pause leaves a gap that is not recorded.
#include "visits/NagranieAudio.h"

#include "common/UruchomProgram.h"

#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>

namespace {

using nagranie::Nagrywanie;
using nagranie::ZrodloDzwieku;

/// A sound source the test feeds by hand; what the recorder asked of it goes to `wywolania`.
class FakeZrodlo : public ZrodloDzwieku {
public:
    Start start = Start::Dziala;
    QString bladStartu;
    QStringList* wywolania = nullptr;

    Start Uruchom(QString& blad) override
    {
        Zapisz(QStringLiteral("start"));
        blad = bladStartu;
        return start;
    }
    void Wstrzymaj() override { Zapisz(QStringLiteral("suspend")); }
    void Wznow() override { Zapisz(QStringLiteral("resume")); }
    void Zatrzymaj() override { Zapisz(QStringLiteral("stop")); }
    void Podaj(const QByteArray& d)
    {
        if (Dane)
            Dane(d);
    }

private:
    void Zapisz(const QString& s)
    {
        if (wywolania)
            *wywolania << s;
    }
};

/// `n` stereo frames whose samples count up from `od` (left) and down (right).
QByteArray Ramki(int od, int n)
{
    QByteArray b(n * nagranie::BajtyRamki, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) {
        qToLittleEndian<qint16>(qint16(od + i), b.data() + i * 4);
        qToLittleEndian<qint16>(qint16(-(od + i)), b.data() + i * 4 + 2);
    }
    return b;
}

/// "rate channels width frames sha256-of-frames" as Python's wave module reads the file.
QString CzytajWave(const QString& plik)
{
    const QByteArray skrypt =
        "import sys, wave, hashlib\n"
        "w = wave.open(sys.argv[1], 'rb')\n"
        "n = w.getnframes()\n"
        "d = w.readframes(n)\n"
        "print(w.getframerate(), w.getnchannels(), w.getsampwidth(), n, hashlib.sha256(d).hexdigest())\n";
    return QString::fromUtf8(wspolne::UruchomProgram(QString::fromLatin1(wspolne::kPython),
                                                     {QStringLiteral("-c"), QString::fromUtf8(skrypt), plik}))
        .trimmed();
}

QString Oczekiwane(const QByteArray& probki)
{
    return QStringLiteral("44100 2 2 %1 %2")
        .arg(probki.size() / nagranie::BajtyRamki)
        .arg(QString::fromLatin1(QCryptographicHash::hash(probki, QCryptographicHash::Sha256).toHex()));
}

QStringList PlikiFolderu(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(ZapisWav, PlikCzytanyPrzezModulWave)
{
    QTemporaryDir d;
    const QString cel = d.filePath(QStringLiteral("n.wav"));
    const struct {
        const char* opis;
        QList<QByteArray> kawalki;
        QByteArray oczekiwane;
    } przypadki[] = {
        {"no samples", {}, {}},
        {"whole frames in two pieces", {Ramki(0, 100), Ramki(100, 50)}, Ramki(0, 150)},
        // A piece that ends within a frame waits for the rest of it; a last half frame is not written.
        {"frames split across pieces", {Ramki(0, 3).left(5), Ramki(0, 3).mid(5), Ramki(3, 1).left(2)}, Ramki(0, 3)},
    };
    for (const auto& p : przypadki) {
        nagranie::ZapisWav z;
        ASSERT_TRUE(z.Otworz(d.path())) << z.Blad().toStdString();
        // Until the end nothing stands under the target's name.
        EXPECT_FALSE(QFile::exists(cel));
        for (const QByteArray& k : p.kawalki)
            ASSERT_TRUE(z.Dopisz(k));
        ASSERT_TRUE(z.Zakoncz(cel)) << z.Blad().toStdString();
        EXPECT_EQ(CzytajWave(cel), Oczekiwane(p.oczekiwane)) << p.opis;
        EXPECT_EQ(QFileInfo(cel).size(), 44 + p.oczekiwane.size()) << p.opis;
        EXPECT_EQ(PlikiFolderu(d.path()), QStringList{QStringLiteral("n.wav")}) << p.opis;
        QFile::remove(cel);
    }
    // The header is the canonical 44 bytes: RIFF size, PCM, 176,400 bytes a second, blocks of 4.
    EXPECT_EQ(nagranie::ZapisWav::Naglowek(8).toHex(),
              QByteArray("524946462c00000057415645666d7420100000000100020044ac000010b102000400100064617461"
                         "08000000"));
}

TEST(ZapisWav, NieudanyZapisNieZostawiaPlikow)
{
    QTemporaryDir d;
    nagranie::ZapisWav brakFolderu;
    EXPECT_FALSE(brakFolderu.Otworz(d.filePath(QStringLiteral("nie_ma"))));
    EXPECT_FALSE(brakFolderu.Blad().isEmpty());
    EXPECT_FALSE(brakFolderu.Dopisz(Ramki(0, 1)));

    nagranie::ZapisWav z;
    ASSERT_TRUE(z.Otworz(d.path()));
    ASSERT_TRUE(z.Dopisz(Ramki(0, 10)));
    EXPECT_FALSE(z.Zakoncz(d.filePath(QStringLiteral("nie_ma/n.wav"))));
    EXPECT_TRUE(PlikiFolderu(d.path()).isEmpty());
    {
        nagranie::ZapisWav porzucony;
        ASSERT_TRUE(porzucony.Otworz(d.path()));
        ASSERT_TRUE(porzucony.Dopisz(Ramki(0, 10)));
    }
    EXPECT_TRUE(PlikiFolderu(d.path()).isEmpty());
}

TEST(Nagrywanie, PauzaZostawiaPrzerwe)
{
    QTemporaryDir d;
    QStringList wywolania;
    auto zrodlo = std::make_unique<FakeZrodlo>();
    zrodlo->wywolania = &wywolania;
    FakeZrodlo* z = zrodlo.get();
    Nagrywanie n(std::move(zrodlo));
    QString blad;
    ASSERT_EQ(n.Uruchom(d.path(), blad), Nagrywanie::Start::Dziala);
    z->Podaj(Ramki(0, 100));
    n.Pauza();
    EXPECT_TRUE(n.Wstrzymane());
    // A device that still delivers while suspended does not fill the gap.
    z->Podaj(Ramki(1000, 50));
    n.Wznow();
    z->Podaj(Ramki(2000, 30));
    const QString cel = d.filePath(QStringLiteral("nagranie_7_1.wav"));
    ASSERT_TRUE(n.Zakoncz(true, cel));
    EXPECT_FALSE(n.Trwa());
    EXPECT_EQ(wywolania, (QStringList{"start", "suspend", "resume", "stop"}));
    EXPECT_EQ(CzytajWave(cel), Oczekiwane(Ramki(0, 100) + Ramki(2000, 30)));
}

TEST(Nagrywanie, StartyIKonce)
{
    const struct {
        const char* opis;
        ZrodloDzwieku::Start zrodla;
        Nagrywanie::Start oczekiwany;
    } starty[] = {
        {"running", ZrodloDzwieku::Start::Dziala, Nagrywanie::Start::Dziala},
        {"no device", ZrodloDzwieku::Start::BrakUrzadzenia, Nagrywanie::Start::BrakUrzadzenia},
        {"format refused", ZrodloDzwieku::Start::Format, Nagrywanie::Start::Format},
    };
    for (const auto& p : starty) {
        QTemporaryDir d;
        auto zrodlo = std::make_unique<FakeZrodlo>();
        zrodlo->start = p.zrodla;
        zrodlo->bladStartu = QStringLiteral("format odrzucony");
        Nagrywanie n(std::move(zrodlo));
        QString blad;
        EXPECT_EQ(n.Uruchom(d.path(), blad), p.oczekiwany) << p.opis;
        EXPECT_EQ(n.Trwa(), p.oczekiwany == Nagrywanie::Start::Dziala) << p.opis;
        if (p.oczekiwany == Nagrywanie::Start::Format)
            EXPECT_EQ(blad, QStringLiteral("format odrzucony"));
        // A recording that did not start leaves no temporary file.
        if (!n.Trwa())
            EXPECT_TRUE(PlikiFolderu(d.path()).isEmpty()) << p.opis;
    }

    QTemporaryDir d;
    {
        Nagrywanie n(std::make_unique<FakeZrodlo>());
        QString blad;
        EXPECT_EQ(n.Uruchom(d.filePath(QStringLiteral("nie_ma")), blad), Nagrywanie::Start::BrakPliku);
        EXPECT_FALSE(n.Trwa());
    }
    {
        // Dropped, and ended with the recorder: nothing stays.
        auto zrodlo = std::make_unique<FakeZrodlo>();
        FakeZrodlo* z = zrodlo.get();
        Nagrywanie n(std::move(zrodlo));
        QString blad;
        ASSERT_EQ(n.Uruchom(d.path(), blad), Nagrywanie::Start::Dziala);
        z->Podaj(Ramki(0, 10));
        EXPECT_FALSE(n.Zakoncz(false, d.filePath(QStringLiteral("x.wav"))));
        EXPECT_TRUE(PlikiFolderu(d.path()).isEmpty());
        ASSERT_EQ(n.Uruchom(d.path(), blad), Nagrywanie::Start::Dziala);
    }
    EXPECT_TRUE(PlikiFolderu(d.path()).isEmpty());
}

}  // namespace
