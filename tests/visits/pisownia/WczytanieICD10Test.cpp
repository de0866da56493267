// The ICD-10 list of the e-health centre at its full published size, chosen with "Wczytaj bazę ICD-10...": some
// 680,000 entries in 63 MB of XML, just under the largest file the program takes. It is read beside the window's
// thread under the wait window, the windows' events going on meanwhile, and every entry is in the data folder's
// list afterwards; "Przerwij" leaves the list read before as it was. A file over the size the program takes is
// refused as too large, not as unreadable.
#include "common/LimitCzasu.h"
#include "common/PamiecProcesu.h"
#include "common/PlikiTestu.h"
#include "common/ZapisKomunikatow.h"
#include "data/slowniki/ICD10.h"
#include "data/slowniki/ICD9List.h"
#include "data/slowniki/Slowniki.h"
#include "data/widgets/OknoPracy.h"
#include "visits/PlikiPomocnicze.h"

#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using mir::RodzajPlikuPomocniczego;

// The published list's size: entries, and bytes (63 MiB, the program taking at most 64 MiB).
constexpr int kPozycji = 677696;
constexpr qint64 kBajtow = 63LL * 1024 * 1024;
// The largest file the program takes as a helper file.
constexpr qint64 kNajwiekszyPlik = 64LL * 1024 * 1024;
// Subdivisions of a subcode in the generated list.
constexpr int kPodzialow = 25;

const QByteArray kPoprzedni = "A00 Cholera\nA01 Dur brzuszny i dur rzekomy\n";

/// The peak of the process's resident memory since the last Zeruj(), in MiB; -1 where the system does not tell it.
struct SzczytPamieci {
    bool Zeruj()
    {
        QFile f(QStringLiteral("/proc/self/clear_refs"));
        return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
    }
    static qint64 MiB() { return qint64(wspolne::PamiecProcesuMiB("VmHWM")); }
};

/// The e-health centre's ICD-10 list in its XML form (as tests/dzien/fixtures/icd10_centrum.xml), at the size of the
/// published one: chapters, their codes, subcodes and their subdivisions nested in each other, names with Polish
/// letters, some with entities. Written to `plik`; `oczekiwane` is the SHA-1 of the text list the program is to make
/// of it (an entry a line, code, blank, name, in the file's order).
void ZapiszWielkiSlownik(const QString& plik, QByteArray& oczekiwane)
{
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCryptographicHash lista(QCryptographicHash::Sha1);
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat data=\"2022-02-01\">\n";
    int pozycji = 0;
    qint64 zapisane = 0;
    // Names of many lengths, together nearly kBajtow.
    const QByteArray dopelnienie(kPodzialow, 'x');
    const auto pozycja = [&](int poziom, const QByteArray& kod, const QByteArray& nazwa, const QByteArray& nazwaWXML,
                             bool zamknieta) {
        xml += QByteArray(2 * poziom, ' ') + "<pozycja_slownika kod=\"" + kod + "\" nazwa=\"" + nazwaWXML
               + (zamknieta ? "\"/>\n" : "\">\n");
        lista.addData(kod + ' ' + nazwa + '\n');
        ++pozycji;
    };
    const auto zamknij = [&](int poziom) { xml += QByteArray(2 * poziom, ' ') + "</pozycja_slownika>\n"; };
    const auto oddaj = [&] {
        if (xml.size() > (1 << 20)) {
            zapisane += f.write(xml);
            xml.clear();
        }
    };
    // The last subcodes have no subdivisions, so that the count is the published one.
    const int podzialow = kPozycji - 26 * (1 + 100 * (1 + 10));
    ASSERT_LE(podzialow, 26 * 100 * 10 * kPodzialow);
    int liscie = 0;
    for (char litera = 'A'; litera <= 'Z'; ++litera) {
        const QByteArray l(1, litera);
        pozycja(1, l + "00-" + l + "99", "Rozdział " + l + ": choroby, urazy i przyczyny zgłoszeń",
                "Rozdzia&#x142; " + l + ": choroby, urazy i przyczyny zgłoszeń", false);
        for (int k = 0; k < 100; ++k) {
            const QByteArray kod = l + QByteArray::number(k).rightJustified(2, '0');
            pozycja(2, kod, "Zakażenie ostre & przewlekłe " + kod, "Zakażenie ostre &amp; przewlekłe " + kod, false);
            for (int p = 0; p < 10; ++p) {
                const QByteArray pod = kod + '.' + QByteArray::number(p);
                pozycja(3, pod, "Żółtaczka, postać " + pod, "Żółtaczka,\n      postać " + pod, false);
                for (int d = 0; d < kPodzialow && liscie < podzialow; ++d, ++liscie) {
                    const QByteArray kodD = pod + QByteArray::number(d).rightJustified(2, '0');
                    const QByteArray nazwa = "Gorączka nieokreślona " + dopelnienie.left(d) + kodD;
                    pozycja(4, kodD, nazwa, nazwa, true);
                }
                zamknij(3);
                oddaj();
            }
            zamknij(2);
        }
        zamknij(1);
    }
    xml += "</komunikat>\n";
    zapisane += f.write(xml);
    ASSERT_EQ(pozycji, kPozycji);
    // A comment fills the file up to the published size.
    const qint64 brak = kBajtow - zapisane;
    ASSERT_GT(brak, 7);
    zapisane += f.write("<!--" + QByteArray(brak - 8, ' ') + "-->\n");
    ASSERT_EQ(zapisane, kBajtow);
    oczekiwane = lista.result();
}

QByteArray Sha1(const QString& plik)
{
    QFile f(plik);
    QCryptographicHash h(QCryptographicHash::Sha1);
    if (f.open(QIODevice::ReadOnly))
        h.addData(&f);
    return h.result();
}

class WczytanieICD10 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new QTemporaryDir;
        ASSERT_TRUE(folder_->isValid());
        ASSERT_NO_FATAL_FAILURE(ZapiszWielkiSlownik(WielkiPlik(), oczekiwane_));
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }
    static QString WielkiPlik() { return folder_->filePath(QStringLiteral("icd10_2022_02.xml")); }

    void SetUp() override
    {
        ASSERT_TRUE(dane_.isValid());
        cel_ = dane_.filePath(QStringLiteral("icd10_2022_02.txt"));
        wspolne::Zapisz(cel_, kPoprzedni);
        pp_.Rodzaj = RodzajPlikuPomocniczego::ICD10;
        pp_.Plik = cel_;
        pp_.Nazwa = QStringLiteral("Baza kodów ICD-10");
        SlownikRozpoznan.PrzeladujSlownik = false;
    }
    void TearDown() override
    {
        SlownikRozpoznan.Wyczysc();
        SlownikRozpoznan.PrzeladujSlownik = true;
    }

    /// Chooses `plik` with "Wczytaj bazę ICD-10..." while a timer of the window's thread ticks; `poOknie` is called at
    /// the ticks once the wait window is up. The wait window is one of the test's own that shows at once, however
    /// fast the machine: the load's own becomes it, with the load's text, and turns it.
    bool Wczytaj(const QString& plik, const std::function<void(QProgressDialog&)>& poOknie = {})
    {
        const mir::OknoPracy okno(QStringLiteral("Test"), 0);
        QTimer zegar;
        zegar.setInterval(20);
        QElapsedTimer czas;
        qint64 ostatni = -1;
        QObject::connect(&zegar, &QTimer::timeout, [&] {
            if (!wTrakcie_)
                return;
            const qint64 teraz = czas.elapsed();
            ++tykniec_;
            przerwaMs_ = std::max(przerwaMs_, teraz - (ostatni < 0 ? 0 : ostatni));
            ostatni = teraz;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* o = qobject_cast<QProgressDialog*>(w); o && o->isVisible()
                                                                  && o->objectName() == QLatin1String("OknoPracy")) {
                    oknoPracy_ = o->labelText();
                    if (poOknie)
                        poOknie(*o);
                }
        });
        zegar.start();
        czas.start();
        wTrakcie_ = true;
        const bool wynik = mir::WczytajPlikPomocniczyZDysku(pp_, [&] { return plik; }, k_);
        // The ticks that came after the work would have hidden a window that froze till its end.
        przerwaMs_ = std::max(przerwaMs_, czas.elapsed() - (ostatni < 0 ? 0 : ostatni));
        wTrakcie_ = false;
        czasMs_ = czas.elapsed();
        return wynik;
    }

    static inline QTemporaryDir* folder_ = nullptr;
    static inline QByteArray oczekiwane_;
    QTemporaryDir dane_;
    QString cel_;
    mir::PlikPomocniczy pp_;
    wspolne::ZapisKomunikatow k_;
    bool wTrakcie_ = false;
    int tykniec_ = 0;
    qint64 przerwaMs_ = 0;
    qint64 czasMs_ = 0;
    QString oknoPracy_;  // what the wait window said
};

// The whole list goes in, the window's thread turning meanwhile, and the program's dictionary then holds every
// entry. The memory the load takes is far below the gigabyte the whole-document read took.
TEST_F(WczytanieICD10, PelnyWielkiSlownikPodOknemPracy)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(240), "WczytanieICD10.PelnyWielkiSlownikPodOknemPracy");
    ASSERT_EQ(QFileInfo(WielkiPlik()).size(), kBajtow);
    SzczytPamieci pamiec;
    const bool zmierzona = pamiec.Zeruj();
    const qint64 przed = SzczytPamieci::MiB();

    ASSERT_TRUE(Wczytaj(WielkiPlik())) << k_.pokazane.join(QLatin1Char('|')).toStdString();
    const qint64 szczyt = SzczytPamieci::MiB();
    std::printf("63 MiB ICD-10 XML: %lld ms, peak resident memory %lld MiB (%lld MiB before), %d ticks of the "
                "window's thread, longest gap %lld ms\n",
                qlonglong(czasMs_), qlonglong(szczyt), qlonglong(przed), tykniec_, qlonglong(przerwaMs_));
    EXPECT_EQ(k_.pokazane, QStringList{QStringLiteral("Plik [Baza kodów ICD-10] został wczytany.")});
    EXPECT_TRUE(SlownikRozpoznan.PrzeladujSlownik);
    // The wait window came up, and the window's thread went on with its events all the while.
    EXPECT_EQ(oknoPracy_, QStringLiteral("Trwa wczytywanie pliku [Baza kodów ICD-10]. Proszę czekać..."));
    EXPECT_GT(tykniec_, 5);
    EXPECT_LT(przerwaMs_, 1500);
    if (zmierzona && szczyt > 0) {
        EXPECT_LT(szczyt - przed, 400) << "MiB over what the test held before the load";
    }

    // Every entry, as the centre's file means it, and the program's dictionary reads each.
    EXPECT_EQ(Sha1(cel_).toHex(), oczekiwane_.toHex());
    int pozycji = 0;
    QList<SL_Item> pierwsze;
    SL_Item ostatnia;
    ASSERT_TRUE(WczytajICD10(cel_, [&](const SL_Item& p) {
        if (++pozycji <= 3)
            pierwsze.append(p);
        ostatnia = p;
    }));
    EXPECT_EQ(pozycji, kPozycji);
    ASSERT_EQ(pierwsze.size(), 3);
    EXPECT_EQ(pierwsze[0].kod, QStringLiteral("A00-A99"));
    EXPECT_EQ(pierwsze[0].nazwa, QStringLiteral("Rozdział A: choroby, urazy i przyczyny zgłoszeń"));
    EXPECT_EQ(pierwsze[1].nazwa, QStringLiteral("Zakażenie ostre & przewlekłe A00"));
    EXPECT_EQ(pierwsze[2].nazwa, QStringLiteral("Żółtaczka, postać A00.0"));
    EXPECT_TRUE(ostatnia.kod.startsWith(QLatin1String("Z99.9"))) << ostatnia.kod.toStdString();
}

// "Przerwij" at the wait window ends the load soon after, with no message, and the list read before stays as it
// was: the data folder's file byte for byte, no other file beside it, the dictionary not to be read again.
TEST_F(WczytanieICD10, PrzerwijZostawiaPoprzedniSlownik)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(240), "WczytanieICD10.PrzerwijZostawiaPoprzedniSlownik");
    QElapsedTimer odKlikniecia;
    const bool wynik = Wczytaj(WielkiPlik(), [&](QProgressDialog& o) {
        if (odKlikniecia.isValid())
            return;
        for (QPushButton* p : o.findChildren<QPushButton*>())
            if (p->text() == QStringLiteral("Przerwij")) {
                odKlikniecia.start();
                p->click();
            }
    });
    ASSERT_TRUE(odKlikniecia.isValid()) << "no wait window with \"Przerwij\"";
    const qint64 poKliknieciu = odKlikniecia.elapsed();
    std::printf("\"Przerwij\" during the load of the 63 MiB list answered in %lld ms\n", qlonglong(poKliknieciu));
    EXPECT_FALSE(wynik);
    EXPECT_LT(poKliknieciu, 5000);
    EXPECT_TRUE(k_.pokazane.isEmpty()) << k_.pokazane.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QString::fromUtf8(wspolne::Czytaj(cel_)), QString::fromUtf8(kPoprzedni));
    EXPECT_EQ(QDir(dane_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("icd10_2022_02.txt")});
    EXPECT_FALSE(SlownikRozpoznan.PrzeladujSlownik);
}

// A file larger than the program takes is refused as too large, not as unreadable, whatever it holds; one of the
// largest size is taken.
TEST_F(WczytanieICD10, PlikPonadNajwiekszyRozmiar)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(120), "WczytanieICD10.PlikPonadNajwiekszyRozmiar");
    const QByteArray lista = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat><pozycja_slownika kod=\"J02\" "
                             "nazwa=\"Ostre zapalenie gardła\"/></komunikat>\n";
    const struct {
        const char* opis;
        qint64 rozmiar;
        bool zaDuzy;
    } przypadki[] = {
        {"one byte over the largest size", kNajwiekszyPlik + 1, true},
        {"200 MB", 200LL * 1000 * 1000, true},
        {"the largest size", kNajwiekszyPlik, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString plik = dane_.filePath(QStringLiteral("wybor/icd10.xml"));
        QDir().mkpath(QFileInfo(plik).absolutePath());
        {
            // The list, and blanks after it up to the size (a sparse file's zeros where it is not to be read).
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(lista);
            if (p.zaDuzy)
                ASSERT_TRUE(f.resize(p.rozmiar));
            else
                f.write(QByteArray(p.rozmiar - lista.size(), ' '));
        }
        ASSERT_EQ(QFileInfo(plik).size(), p.rozmiar);
        k_.pokazane.clear();
        SlownikRozpoznan.PrzeladujSlownik = false;
        const bool wczytany = Wczytaj(plik);
        ASSERT_EQ(k_.pokazane.size(), 1);
        if (p.zaDuzy) {
            EXPECT_FALSE(wczytany);
            EXPECT_EQ(k_.pokazane[0], QStringLiteral("Plik nie został wczytany.\n\nPlik jest pusty lub zbyt duży: ")
                                          + QDir::toNativeSeparators(plik));
            EXPECT_EQ(QString::fromUtf8(wspolne::Czytaj(cel_)), QString::fromUtf8(kPoprzedni));
            EXPECT_FALSE(SlownikRozpoznan.PrzeladujSlownik);
        } else {
            EXPECT_TRUE(wczytany) << k_.pokazane[0].toStdString();
            EXPECT_EQ(QString::fromUtf8(wspolne::Czytaj(cel_)), QStringLiteral("J02 Ostre zapalenie gardła\n"));
        }
        QFile::remove(plik);
    }
}

// The list read as a stream takes from the centre's XML exactly what the dictionaries' XML reader
// (CzytajSlownikXML, over the whole document) takes, and refuses what it refuses with the same reason: entries
// only in an unbroken chain from the root, the attributes outside any namespace (as the file's declarations give
// them too), an entity declaration refused, other encodings as declared. A file nested deeper than the
// classification could be is refused before the reader's record of open elements grows with it.
TEST(WczytanieICD10XML, JakCzytnikSlownikow)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray dziesiec = [] {
        QByteArray t;
        for (int i = 0; i < 10; ++i)
            t += "<pozycja_slownika kod=\"A0" + QByteArray::number(i) + "\" nazwa=\"Cholera " + QByteArray::number(i) + "\"/>";
        return t;
    }();
    const QByteArray naglowek = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const auto zagniezdzone = [&](int poziomow) {
        QByteArray t = naglowek + "<komunikat>";
        for (int i = 1; i < poziomow; ++i)
            t += "<pozycja_slownika kod=\"J0" + QByteArray::number(i % 10) + "\" nazwa=\"Poziom " + QByteArray::number(i) + "\">";
        for (int i = 1; i < poziomow; ++i)
            t += "</pozycja_slownika>";
        return t + "</komunikat>";
    };
    const struct {
        const char* opis;
        QByteArray xml;
    } przypadki[] = {
        {"an entry inside another element is not the list's",
         naglowek + "<komunikat>" + dziesiec + "<grupa><pozycja_slownika kod=\"J03\" nazwa=\"Obca\"/></grupa>"
                    "<pozycja_slownika kod=\"J02\" nazwa=\"Ostre zapalenie gardła\"><uwaga><pozycja_slownika "
                    "kod=\"J04\" nazwa=\"Obca\"/></uwaga><pozycja_slownika kod=\"J02.9\" nazwa=\"Nieokreślone\"/>"
                    "</pozycja_slownika></komunikat>"},
        {"a name the file's declaration gives",
         naglowek + "<!DOCTYPE komunikat [<!ATTLIST pozycja_slownika nazwa CDATA \"Z deklaracji\">]><komunikat>" + dziesiec
             + "<pozycja_slownika kod=\"J02\"/></komunikat>"},
        {"attributes in a namespace are not the entry's",
         naglowek + "<komunikat xmlns:x=\"urn:x\">" + dziesiec
             + "<pozycja_slownika x:kod=\"Z99\" kod=\"J02\" x:nazwa=\"Obca\" nazwa=\"Ostre zapalenie gardła\"/></komunikat>"},
        {"the elements in a namespace of the file's own",
         naglowek + "<komunikat xmlns=\"urn:cez:slownik\">" + dziesiec + "</komunikat>"},
        {"declared in windows-1250",
         "<?xml version=\"1.0\" encoding=\"windows-1250\"?><komunikat>" + dziesiec
             + "<pozycja_slownika kod=\"J02\" nazwa=\"Ostre zapalenie gard\xb3""a\"/></komunikat>"},
        {"a parameter entity declared",
         naglowek + "<!DOCTYPE komunikat [<!ENTITY % p \"x\">]><komunikat>" + dziesiec + "</komunikat>"},
        {"another root, cut short", naglowek + "<slownik>" + dziesiec},
        {"another root", naglowek + "<slownik>" + dziesiec + "</slownik>"},
        {"nested as deep as is read", zagniezdzone(256)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString zrodlo = tmp.filePath(QStringLiteral("icd10.xml"));
        wspolne::Zapisz(zrodlo, p.xml);
        QString oczekiwanyBlad;
        QList<ICD9Item> pozycje;
        QString oczekiwane;
        if (CzytajSlownikXML(p.xml, QStringLiteral("ICD-10"), zrodlo, true, pozycje, &oczekiwanyBlad))
            for (const ICD9Item& i : std::as_const(pozycje))
                oczekiwane += i.kod + QLatin1Char(' ') + i.nazwa + QLatin1Char('\n');
        const QString cel = tmp.filePath(QStringLiteral("dane/icd10_2022_02.txt"));
        QFile::remove(cel);
        QString blad;
        const bool wstawiony = mir::WstawPlikPomocniczy(RodzajPlikuPomocniczego::ICD10, zrodlo, cel, &blad);
        EXPECT_EQ(wstawiony, !oczekiwane.isEmpty()) << blad.toStdString();
        EXPECT_EQ(blad, oczekiwanyBlad);
        EXPECT_EQ(QString::fromUtf8(wspolne::Czytaj(cel)), oczekiwane);
    }

    // One level deeper than is read.
    const QString zrodlo = tmp.filePath(QStringLiteral("gleboki.xml"));
    wspolne::Zapisz(zrodlo, zagniezdzone(257));
    QString blad;
    EXPECT_FALSE(mir::WstawPlikPomocniczy(RodzajPlikuPomocniczego::ICD10, zrodlo, tmp.filePath(QStringLiteral("cel.txt")),
                                          &blad));
    EXPECT_EQ(blad, QStringLiteral("Plik słownika ICD-10 nie jest poprawnym plikiem XML: ") + QDir::toNativeSeparators(zrodlo));
}

}  // namespace
