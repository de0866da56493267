#include "Pomocnicze.h"

#include "data/util/Cp1250.h"
#include "shell/PlikIni.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using mir::PlikIni;
using testy::Python;

namespace {

class PlikIniTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Sciezka(const char* nazwa = "mirovel.ini") const { return dir.filePath(QString::fromLatin1(nazwa)); }
};

TEST_F(PlikIniTest, KluczeZapisanePrzezConfigparserZnajdujeBezWzgleduNaWielkoscLiter)
{
    // configparser writes "key = value" and keeps the letters' case as given.
    Python(QString::fromLatin1(testy::kParser) +
               "cp['USTAWIENIA'] = {'maxonstart': '0', 'NAZWAPORADNI': 'Przychodnia Łódź', 'Pusty': ''}\n"
               "cp['poczta'] = {'smtpPORT': '0x1E'}\n"
               "with open(sys.argv[1], 'w', encoding='utf-8') as f: cp.write(f)\n",
           {Sciezka()});
    const PlikIni ini(Sciezka());
    EXPECT_FALSE(ini.CzytajLogiczna("Ustawienia", "MaxOnStart", true));
    EXPECT_EQ(ini.CzytajTekst("Ustawienia", "NazwaPoradni", "x"), QStringLiteral("Przychodnia Łódź"));
    EXPECT_EQ(ini.CzytajLiczbe("Poczta", "SMTPPort", 587), 30);
    // Present but empty is empty, missing is the default.
    EXPECT_EQ(ini.CzytajTekst("Ustawienia", "pusty", "domyślna"), QString());
    EXPECT_EQ(ini.CzytajTekst("Ustawienia", "Brak", "domyślna"), QStringLiteral("domyślna"));
    EXPECT_EQ(ini.CzytajTekst("Brak", "MaxOnStart", "d"), QStringLiteral("d"));
}

TEST_F(PlikIniTest, ZapisZostawiaObceKluczeIKomentarzeNaMiejscu)
{
    const QByteArray przed =
        "; komentarz na poczatku\n"
        "[Inna]\n"
        "Obcy0=a\n"
        "\n"
        "[ustawienia]\n"
        "Obcy1 = jeden\n"
        "maxonstart=1\n"
        "; komentarz w sekcji\n"
        "Obcy2=dwa\n"
        "\n"
        "[Ostatnia]\n"
        "Obcy3=trzy\n";
    testy::ZapiszBajty(Sciezka(), przed);
    PlikIni ini(Sciezka());
    ini.ZapiszLogiczna("Ustawienia", "MaxOnStart", false);  // in place
    ini.ZapiszLiczbe("USTAWIENIA", "Nowy", 5);             // at the end of its section
    ini.ZapiszTekst("Poczta", "SMTPSerwer", "smtp.example.pl");  // new section at the end
    ASSERT_TRUE(ini.ZapiszPlik());

    const QByteArray po = testy::CzytajBajty(Sciezka());
    EXPECT_EQ(po,
              "; komentarz na poczatku\n"
              "[Inna]\n"
              "Obcy0=a\n"
              "\n"
              "[ustawienia]\n"
              "Obcy1 = jeden\n"
              "MaxOnStart=0\n"
              "; komentarz w sekcji\n"
              "Obcy2=dwa\n"
              "Nowy=5\n"
              "\n"
              "[Ostatnia]\n"
              "Obcy3=trzy\n"
              "[Poczta]\n"
              "SMTPSerwer=smtp.example.pl\n");

    // An outside reader sees every key, in order, with our values.
    const QString wynik = Python(QString::fromLatin1(testy::kParser) +
                                     "cp.read(sys.argv[1], encoding='utf-8')\n"
                                     "for s in cp.sections():\n"
                                     "    for k, v in cp.items(s): print(s + '/' + k + '=' + v)\n",
                                 {Sciezka()});
    EXPECT_EQ(wynik,
              "Inna/Obcy0=a\n"
              "ustawienia/Obcy1=jeden\n"
              "ustawienia/MaxOnStart=0\n"
              "ustawienia/Obcy2=dwa\n"
              "ustawienia/Nowy=5\n"
              "Ostatnia/Obcy3=trzy\n"
              "Poczta/SMTPSerwer=smtp.example.pl\n");
}

TEST_F(PlikIniTest, PierwszeWystapienieKluczaWygrywaIZapisZmieniaWlasnieJe)
{
    PlikIni ini;
    ini.UstawTekst("[S]\nk=1\nK=2\n[s]\nk=3\n");
    EXPECT_EQ(ini.CzytajLiczbe("s", "k", 0), 1);
    ini.ZapiszLiczbe("S", "K", 9);
    EXPECT_EQ(ini.Tekst(), QStringLiteral("[S]\nK=9\nK=2\n[s]\nk=3\n"));
    ini.UsunKlucz("s", "k");
    EXPECT_EQ(ini.CzytajLiczbe("s", "k", 0), 2);
}

TEST_F(PlikIniTest, LiczbyDziesietneISzesnastkoweResztaDajeDomyslna)
{
    struct Przypadek {
        const char* tekst;
        int oczekiwana;
    };
    const int d = -777;
    const Przypadek przypadki[] = {
        {"30", 30},
        {"0x1E", 30},
        {"0X1e", 30},
        {"  42  ", 42},
        {"-5", -5},
        {"+7", 7},
        {"0", 0},
        {"-2147483648", -2147483647 - 1},
        {"2147483647", 2147483647},
        {"0xFF000018", -16777192},  // a system colour as stored
        {"0xFFFFFFFF", -1},
        {"2147483648", d},
        {"0x100000000", d},
        {"abc", d},
        {"12abc", d},
        {"1.5", d},
        {"1 000", d},
        {"0x", d},
        {"-", d},
        {"", d},
        {"$1E", d},
        {"١٢", d},  // Arabic-Indic digits are not digits here
    };
    for (const Przypadek& p : przypadki) {
        PlikIni ini;
        ini.UstawTekst(QStringLiteral("[S]\nk=") + QString::fromUtf8(p.tekst) + QLatin1Char('\n'));
        EXPECT_EQ(ini.CzytajLiczbe("S", "k", d), p.oczekiwana) << p.tekst;
    }
    // Booleans are integers: non-zero is true, anything else keeps the default.
    PlikIni ini;
    ini.UstawTekst("[S]\ndwa=2\nzero=0\nminus=-1\nslowo=tak\npusty=\n");
    EXPECT_TRUE(ini.CzytajLogiczna("S", "dwa", false));
    EXPECT_TRUE(ini.CzytajLogiczna("S", "minus", false));
    EXPECT_FALSE(ini.CzytajLogiczna("S", "zero", true));
    EXPECT_TRUE(ini.CzytajLogiczna("S", "slowo", true));
    EXPECT_FALSE(ini.CzytajLogiczna("S", "slowo", false));
    EXPECT_TRUE(ini.CzytajLogiczna("S", "pusty", true));
}

TEST_F(PlikIniTest, PlikWCp1250IWUtf8ZBom)
{
    // The old program wrote the system's 8-bit code page.
    testy::ZapiszBajty(Sciezka(), mir::NaCp1250(QStringLiteral("[Ustawienia]\r\nMiejscowosc=Łódź Śródmieście\r\n")));
    ASSERT_TRUE(testy::CzytajBajty(Sciezka()).contains("\xA3\xF3\x64\x9F"));  // "Łódź" in CP1250
    PlikIni ini(Sciezka());
    EXPECT_EQ(ini.CzytajTekst("Ustawienia", "Miejscowosc", ""), QStringLiteral("Łódź Śródmieście"));
    // Saved again it becomes UTF-8 that Python reads, and keeps its CR LF.
    ini.ZapiszTekst("Ustawienia", "NazwaPoradni", "Gabinet Żółć");
    ASSERT_TRUE(ini.ZapiszPlik());
    EXPECT_TRUE(testy::CzytajBajty(Sciezka()).contains("Miejscowosc=\xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\x9A"));
    EXPECT_TRUE(testy::CzytajBajty(Sciezka()).contains("\r\nNazwaPoradni=Gabinet \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87\r\n"));
    EXPECT_EQ(Python(QString::fromLatin1(testy::kParser) + "cp.read(sys.argv[1], encoding='utf-8')\n"
                                                           "print(cp['Ustawienia']['NazwaPoradni'], end='')\n",
                     {Sciezka()}),
              QStringLiteral("Gabinet Żółć"));

    testy::ZapiszBajty(Sciezka("bom.ini"), QByteArray("\xEF\xBB\xBF[Ustawienia]\nMiejscowosc=Kraków\n"));
    EXPECT_EQ(PlikIni(Sciezka("bom.ini")).CzytajTekst("Ustawienia", "Miejscowosc", ""), QStringLiteral("Kraków"));
}

TEST_F(PlikIniTest, KodowanieRozstrzyganeDlaKazdejLinii)
{
    // A UTF-8 file into which another editor put one CP1250 line: only that line is read as CP1250.
    const QByteArray bajty = QByteArray("[Ustawienia]\r\nMiejscowosc=\xC5\x81\xC3\xB3" "d\xC5\xBA\r\n") +
                             mir::NaCp1250(QStringLiteral("NazwaPoradni=Gabinet Żółć\r\n")) +
                             "Ulica=\xC5\x9Aw. \xC5\x81ucji\r\n";
    testy::ZapiszBajty(Sciezka(), bajty);
    PlikIni ini(Sciezka());
    EXPECT_EQ(ini.CzytajTekst("Ustawienia", "Miejscowosc", ""), QStringLiteral("Łódź"));
    EXPECT_EQ(ini.CzytajTekst("Ustawienia", "NazwaPoradni", ""), QStringLiteral("Gabinet Żółć"));
    EXPECT_EQ(ini.CzytajTekst("Ustawienia", "Ulica", ""), QStringLiteral("Św. Łucji"));
    // Saved, the whole file is UTF-8 that Python reads, every value whole.
    ASSERT_TRUE(ini.ZapiszPlik());
    EXPECT_EQ(Python(QString::fromLatin1(testy::kParser) + "cp.read(sys.argv[1], encoding='utf-8')\n"
                                                           "u = cp['Ustawienia']\n"
                                                           "print(u['Miejscowosc'], u['NazwaPoradni'], u['Ulica'], sep='|', end='')\n",
                     {Sciezka()}),
              QStringLiteral("Łódź|Gabinet Żółć|Św. Łucji"));
}

TEST_F(PlikIniTest, WczytanyIZapisanyPlikWracaBajtWBajt)
{
    const QByteArray przypadki[] = {
        "[S]\r\nk=v\r\r\nx=1\r\n",             // a line ending in CR CR LF
        "[S]\nk=v\r\r",                            // CR CR at the end, no line feed
        "[S]\nk=v\r",                               // one CR at the end
        "[S]\r\nk=v\nx=1\r\n",                     // line ends mixed
        "[S]\nk=a\rb\n",                            // a CR inside a line
        "\xEF\xBB\xBF[S]\r\nk=\xC5\x81\r\n",       // byte-order mark
        "[S]\nk=v",                                  // no line end after the last line
        "\n\n[S]\n\n\n",                            // blank lines
        "",
    };
    for (const QByteArray& przed : przypadki) {
        SCOPED_TRACE(przed.toPercentEncoding().toStdString());
        testy::ZapiszBajty(Sciezka(), przed);
        for (int raz = 0; raz < 3; ++raz) {
            PlikIni ini(Sciezka());
            ASSERT_TRUE(ini.ZapiszPlik());
            EXPECT_EQ(testy::CzytajBajty(Sciezka()), przed) << "after save " << raz + 1;
        }
    }
    // The value itself has no CR; a key added after a last line without its end starts a line of its own.
    testy::ZapiszBajty(Sciezka(), "[S]\r\nk=v\r\r");
    PlikIni ini(Sciezka());
    EXPECT_EQ(ini.CzytajTekst("S", "k", ""), QStringLiteral("v"));
    ini.ZapiszTekst("S", "nowy", "1");
    ini.ZapiszTekst("S", "k", "w");
    ASSERT_TRUE(ini.ZapiszPlik());
    EXPECT_EQ(testy::CzytajBajty(Sciezka()), QByteArray("[S]\r\nk=w\r\nnowy=1\r\n"));
}

TEST_F(PlikIniTest, WartoscCietaDo2047ZnakowIJednaLinia)
{
    PlikIni ini(Sciezka());
    ini.ZapiszTekst("S", "Dluga", QString(3000, QLatin1Char('x')));
    // A line break would start another key or section in the file; only the first line is kept.
    ini.ZapiszTekst("S", "Wstrzykniecie", "a\r\n[Baza]\nFolder=/tmp/obcy/");
    ASSERT_TRUE(ini.ZapiszPlik());
    const PlikIni znowu(Sciezka());
    EXPECT_EQ(znowu.CzytajTekst("S", "Dluga", "").size(), 2047);
    EXPECT_EQ(znowu.CzytajTekst("S", "Wstrzykniecie", ""), QStringLiteral("a"));
    EXPECT_FALSE(znowu.IstniejeSekcja("Baza"));
    EXPECT_EQ(Python(QString::fromLatin1(testy::kParser) + "cp.read(sys.argv[1], encoding='utf-8')\n"
                                                           "print(','.join(cp.sections()), end='')\n",
                     {Sciezka()}),
              QStringLiteral("S"));
}

TEST_F(PlikIniTest, NowyPlikTylkoDlaWlascicielaIstniejacyZachowujeTryb)
{
    PlikIni ini(Sciezka());
    ini.ZapiszTekst("S", "k", "v");
    ASSERT_TRUE(ini.ZapiszPlik());
    EXPECT_EQ(testy::Tryb(Sciezka()), 0600);

    ASSERT_TRUE(QFile::setPermissions(Sciezka(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ini.ZapiszTekst("S", "k", "w");
    ASSERT_TRUE(ini.ZapiszPlik());
    EXPECT_EQ(testy::Tryb(Sciezka()), 0640);
}

TEST_F(PlikIniTest, ZapisKtoregoSystemOdmawiaNieRuszaPliku)
{
    // A folder where the file should be: the rename cannot replace it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("plik.ini"));
    PlikIni ini(Sciezka("plik.ini"));
    ini.ZapiszTekst("S", "k", "v");
    QString blad;
    EXPECT_FALSE(ini.ZapiszPlik(&blad));
    EXPECT_FALSE(blad.isEmpty());
    EXPECT_TRUE(QFileInfo(Sciezka("plik.ini")).isDir());

    // A missing folder: nothing is created.
    PlikIni brak(dir.filePath("brak/mirovel.ini"));
    brak.ZapiszTekst("S", "k", "v");
    EXPECT_FALSE(brak.ZapiszPlik());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("brak")));

    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(PlikIniTest, ZapisJednejWartosciZachowujeResztePliku)
{
    testy::ZapiszBajty(Sciezka(), "[Ustawienia]\nMaxOnStart=0\n[Baza]\nfolder=/stary/\n");
    ASSERT_TRUE(PlikIni::ZapiszWartoscWPliku(Sciezka(), "Baza", "Folder", "/nowy/dane/"));
    const PlikIni ini(Sciezka());
    EXPECT_EQ(ini.CzytajTekst("Baza", "Folder", ""), QStringLiteral("/nowy/dane/"));
    EXPECT_FALSE(ini.CzytajLogiczna("Ustawienia", "MaxOnStart", true));
    EXPECT_EQ(ini.Klucze("Baza"), QStringList{"Folder"});
}

}  // namespace
