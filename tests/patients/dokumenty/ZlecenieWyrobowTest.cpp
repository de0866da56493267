// The medical-devices order: its five page pictures looked for beside the program and in the user-files
// folder, each missing one offered for download from a local HTTPS server the test starts (its own CA
// trusted through the connection settings), and the order printed only when all five are there.
#include "patients/dokumenty/DokumentyBaza.h"

#include "data/util/Pliki.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>

using namespace dokumenty_test;

namespace {

QByteArray Zawartosc(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ZapiszJpeg(const QString& plik, int n)
{
    QDir().mkpath(QFileInfo(plik).absolutePath());
    QImage obraz(60, 85, QImage::Format_RGB32);
    obraz.fill(QColor(20 * n, 200, 255 - 20 * n));
    return obraz.save(plik, "JPEG");
}

class ZlecenieWyrobow : public DokumentyOkna {
protected:
    void SetUp() override
    {
        DokumentyOkna::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(tmp.isValid());
        FolderAplikacji = tmp.filePath(QStringLiteral("program"));
        mir::Foldery().FolderKonfiguracji = tmp.filePath(QStringLiteral("uzytkownik")) + QLatin1Char('/');
        mir::Foldery().TrybPrzenosny = false;
        serwis = tmp.filePath(QStringLiteral("serwer/pobierz/mobile/"));
        ASSERT_TRUE(QDir().mkpath(serwis));
        // A certificate for 127.0.0.1 made by openssl; the program trusts it only through the CA file given.
        const QString cert = tmp.filePath(QStringLiteral("serwer.pem")), klucz = tmp.filePath(QStringLiteral("serwer.key"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), klucz, QStringLiteral("-out"), cert});
        ASSERT_TRUE(openssl.waitForFinished(30000));
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
        serwer.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(MIR_TESTS_DIR "/patients/dokumenty/fixtures/serwer_https.py"), QStringLiteral("--folder"),
                      tmp.filePath(QStringLiteral("serwer")), QStringLiteral("--cert"), cert, QStringLiteral("--key"), klucz});
        ASSERT_TRUE(serwer.waitForStarted(10000));
        QByteArray port;
        while (!port.contains('\n') && serwer.waitForReadyRead(10000))
            port += serwer.readAllStandardOutput();
        ASSERT_GT(port.trimmed().toInt(), 0) << serwer.readAllStandardError().toStdString();
        okno->SerwerPobieraniaWzorow = [p = QString::fromLatin1(port.trimmed())] { return QStringLiteral("127.0.0.1:") + p; };
        okno->SiecPobierania.plikCA = cert;
        okno->SiecPobierania.limitCalkowitySek = 20;
    }
    void TearDown() override
    {
        serwer.kill();
        serwer.waitForFinished(5000);
        FolderAplikacji.clear();
        DokumentyOkna::TearDown();
    }

    QString Obok(int n) const
    {
        return FolderAplikacji + QStringLiteral("/klasyfikacja/") + mir::NazwaStronyZleceniaWyrobow(n);
    }
    QString Pobrany(int n) const
    {
        return mir::Foldery().FolderKonfiguracji + QStringLiteral("klasyfikacja/") + mir::NazwaStronyZleceniaWyrobow(n);
    }
    QString NaSerwerze(int n) const { return serwis + mir::NazwaStronyZleceniaWyrobow(n); }

    QTemporaryDir tmp;
    QString serwis;
    QProcess serwer;
};

TEST_F(ZlecenieWyrobow, BrakujaceStronyPobieraneKazdaDoSwojegoPliku)
{
    for (int n : {1, 3, 4})
        ASSERT_TRUE(ZapiszJpeg(Obok(n), n));
    for (int n : {2, 5})
        ASSERT_TRUE(ZapiszJpeg(NaSerwerze(n), n + 10));
    komunikaty.tak = true;
    fake::FormularzWpisu& f = Wpis("TFormZaopatrzenieMed");
    f.wynikiModalne = {1};
    Pozycja("ZLECENIENAZAOPATRZENIEWWYROBYMEDYCZNE1")->trigger();

    ASSERT_EQ(komunikaty.pytania.size(), 2) << komunikaty.pytania.join('\n').toStdString();
    EXPECT_EQ(komunikaty.pytania.at(0),
              QStringLiteral("Brak szablonu [Zaopatrzenie w wyroby medyczne] Część 2 z 5.\r\n\r\nCzy chcesz go pobrać?"));
    EXPECT_TRUE(komunikaty.pytania.at(1).contains(QStringLiteral("Część 5 z 5.")));
    for (int n : {2, 5}) {
        EXPECT_EQ(Zawartosc(Pobrany(n)), Zawartosc(NaSerwerze(n))) << n;
        EXPECT_FALSE(QFileInfo::exists(Obok(n))) << n;
    }
    EXPECT_NE(Zawartosc(Pobrany(2)), Zawartosc(Pobrany(5)));
    // The order: for the current patient, the ICD-10 field emptied from the menu, printed without a footer.
    const QStringList zapis = Zapis(QStringLiteral("TFormZaopatrzenieMed::"));
    EXPECT_EQ(zapis.first(), QStringLiteral("TFormZaopatrzenieMed::UstawPacjenta(%1)").arg(Id("Nowak")));
    EXPECT_TRUE(zapis.contains(QStringLiteral("TFormZaopatrzenieMed::UstawTekst(AdvEditKodICD10,)")));
    EXPECT_EQ(Zapis(QStringLiteral("TFormCreateWydruk::PrzygotujZlecenieWyrobyMedyczne")).size(), 1);
    EXPECT_TRUE(Druk().ListaStopka.isEmpty());
    EXPECT_EQ(Druk().lewyMargines, 20);
    EXPECT_FALSE(Druk().trybZleceniaWyrobow);
    EXPECT_TRUE(uslugi.wywolania.contains(QStringLiteral("TFormCreateWydruk::UstawTrybZleceniaWyrobow(true)")));

    // Now all five are there: no question, the dialog at once; without a sender the ICD-10 field stays.
    komunikaty.pytania.clear();
    uslugi.wywolania.clear();
    okno->ZLECENIENAZAOPATRZENIEWWYROBYMEDYCZNE1Click();
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
    EXPECT_EQ(Zapis(QStringLiteral("TFormZaopatrzenieMed::ShowModal")).size(), 1);
    EXPECT_TRUE(Zapis(QStringLiteral("TFormZaopatrzenieMed::UstawTekst")).isEmpty());
}

TEST_F(ZlecenieWyrobow, BladPobieraniaLubNieObrazZostawiaBrakINicNieDrukuje)
{
    for (int n : {1, 3})
        ASSERT_TRUE(ZapiszJpeg(Obok(n), n));
    // Page 2 is not on the server (404); page 4 is a picture, but no A4 page, on which the boxes would miss
    // their fields; page 5 is served, but it is no picture.
    QImage poziomy(85, 60, QImage::Format_RGB32);
    poziomy.fill(Qt::white);
    ASSERT_TRUE(poziomy.save(NaSerwerze(4), "JPEG"));
    QFile tekst(NaSerwerze(5));
    ASSERT_TRUE(tekst.open(QIODevice::WriteOnly));
    tekst.write("<html>Strona nie istnieje</html>");
    tekst.close();
    komunikaty.tak = true;
    Pozycja("ZLECENIENAZAOPATRZENIEWWYROBYMEDYCZNE1")->trigger();
    EXPECT_EQ(komunikaty.pytania.size(), 3);
    // The message names the file, then the cause.
    EXPECT_FALSE(komunikaty.pokazane.filter(QStringLiteral(
        "Wystąpił błąd podczas pobierania pliku z serwera: [Zlecenie na zaopatrzenie w wyroby medyczne]\r\n\r\n"))
                     .isEmpty())
        << komunikaty.pokazane.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(Pobrany(2)));
    EXPECT_FALSE(QFileInfo::exists(Pobrany(4)));
    EXPECT_FALSE(QFileInfo::exists(Pobrany(5)));
    EXPECT_TRUE(Zapis(QStringLiteral("TFormZaopatrzenieMed::")).isEmpty());
    EXPECT_TRUE(Zapis(QStringLiteral("TFormCreateWydruk::")).isEmpty());

    // Declined downloads: asked again next time, nothing fetched.
    komunikaty.pytania.clear();
    komunikaty.tak = false;
    okno->ZLECENIENAZAOPATRZENIEWWYROBYMEDYCZNE1Click();
    EXPECT_EQ(komunikaty.pytania.size(), 3);
    EXPECT_TRUE(Zapis(QStringLiteral("TFormZaopatrzenieMed::")).isEmpty());
}

// The boxes of the official forms were measured on A4 portrait pages, and every page picture is stretched
// to the page: a picture of other proportions (beyond 2 %) is no template.
TEST(PlikKlasyfikacji, WzorStronyA4)
{
    QTemporaryDir tmp;
    const struct {
        int szerokosc, wysokosc;
        bool a4;
    } przypadki[] = {{2481, 3508, true}, {60, 85, true}, {2481, 3550, true}, {2481, 3450, true},
                     {2481, 3600, false}, {2481, 3420, false}, {3508, 2481, false}, {1000, 1000, false}};
    for (const auto& c : przypadki) {
        const QString plik = tmp.filePath(QStringLiteral("%1x%2.jpeg").arg(c.szerokosc).arg(c.wysokosc));
        QImage obraz(c.szerokosc, c.wysokosc, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        ASSERT_TRUE(obraz.save(plik, "JPEG"));
        EXPECT_EQ(mir::WzorStronyA4(plik), c.a4) << c.szerokosc << "x" << c.wysokosc;
    }
    QFile tekst(tmp.filePath(QStringLiteral("strona.jpeg")));
    ASSERT_TRUE(tekst.open(QIODevice::WriteOnly));
    tekst.write("<html>Strona nie istnieje</html>");
    tekst.close();
    EXPECT_FALSE(mir::WzorStronyA4(tekst.fileName()));
    EXPECT_FALSE(mir::WzorStronyA4(tmp.filePath(QStringLiteral("brak.jpeg"))));
    EXPECT_FALSE(mir::WzorStronyA4(QString()));
}

TEST(PlikKlasyfikacji, NajpierwObokProgramuPotemFolderPlikow)
{
    QTemporaryDir tmp;
    const QString program = tmp.filePath(QStringLiteral("program")), pliki = tmp.filePath(QStringLiteral("pliki/"));
    const QString nazwa = mir::NazwaStronyZleceniaWyrobow(3);
    EXPECT_EQ(nazwa, QStringLiteral("zlecenie_wyroby_med_072023_3.jpeg"));
    EXPECT_EQ(mir::PlikKlasyfikacji(nazwa, program, pliki), pliki + QStringLiteral("klasyfikacja/") + nazwa);
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/klasyfikacja")));
    QFile f(program + QStringLiteral("/klasyfikacja/") + nazwa);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(mir::PlikKlasyfikacji(nazwa, program, pliki), program + QStringLiteral("/klasyfikacja/") + nazwa);
}

}  // namespace
