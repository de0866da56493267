/*
 * Checks how settings travel between Ustawienia, the INI file and the secret store. Much of it is
 * driven by the table of keys: the tests walk its entries and set or compare values through them,
 * so a key added to the table is covered without being named here. Within the first fixture a load
 * and a save each open the file anew, so values pass from one to the other through the disk and
 * the store. The second fixture repeats this for the program-wide settings, which outlive a test
 * and have to be put back. The checks of hosts, logins and reservation kinds need no file on disk.
 */
#include "Pomocnicze.h"

#include "data/stanowiska/Stanowiska.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"
#include "shell/PolaUstawien.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using mir::InMemorySecretStore;
using mir::KluczUstawienia;
using mir::PlikIni;
using mir::TabelaUstawien;
using mir::TypKlucza;

namespace {

QString Opis(const KluczUstawienia& k)
{
    // The section/key form, which is also the name of the entry in the secret store, labels the
    // key in failure messages.
    return k.NazwaSekretu();
}

/// No outside program is installed in these tests.
mir::DomyslneProgramy BezProgramow()
{
    mir::DomyslneProgramy p = mir::DomyslneProgramyWine();
    // The probe says no to any path, so the defaults do not depend on what is installed on the
    // machine running the tests.
    p.Istnieje = [](const QString&) { return false; };
    return p;
}

/// A value of the key's type that differs from its default and survives the file.
QVariant Zmieniona(const KluczUstawienia& k)
{
    const QVariant d = k.Domyslna();
    // A key bound to a bool can hold just two values, so the opposite of the default is the only
    // choice. This is asked before the type, because the numbers below would not come back
    // unchanged from a bool.
    if (k.Flaga)
        return !d.toBool();
    switch (k.Typ) {
    case TypKlucza::Tekst:
        // The non-ASCII letters, the equals sign, the semicolon and the hash are what an INI
        // reader or writer could damage or take for syntax. The key's name at the end makes values
        // of differently named keys differ, so two keys swapped would show.
        return QStringLiteral("Zmieniony ąę=x;y #") + k.NazwaKlucza();
    case TypKlucza::LogicznyLiczba:
        // A default of 0 gives 3 and any other gives 0. The 3 shows that such a key keeps its
        // integer and is not cut down to 1.
        return d.toInt() == 0 ? 3 : 0;
    case TypKlucza::Kolor:
        // The negative number is a colour with the top bit of its 32 bits set, so the round trip
        // covers the sign as well. 0x123456 steps in for a key whose default is already that
        // value.
        return d.toInt() == -16777201 ? 0x123456 : -16777201;
    default:
        // Shifting by 13 cannot give the default back: 587, for instance, becomes 600.
        return d.toInt() + 13;
    }
}

/// A settings object with its own status colours and custom kinds.
struct Stan {
    Ustawienia u;
    KoloryStatusowRezerwacji kolory;
    RezCustomsList wlasne;
    // The result refers to the members of this object, so a temporary is enough to load into them
    // or save from them, but it must not outlive the object. Making it anew on each call keeps a
    // copied Stan from pointing at the one it came from.
    mir::CelUstawien Cel() { return mir::CelUstawien{u, kolory, wlasne}; }
};

QList<const KluczUstawienia*> KluczeWartosci()
{
    // The keys left out are bound to no member, so there is no value to read or set through them.
    // The list holds pointers into the table, which must therefore stay alive while the list is in
    // use.
    QList<const KluczUstawienia*> wynik;
    for (const KluczUstawienia& k : TabelaUstawien())
        if (!mir::KluczWlasny(k) && k.Regula != mir::RegulaKlucza::DawnaNazwaWizyty)
            wynik << &k;
    return wynik;
}

// GoogleTest builds a new fixture object for each test, so the folder and the store both start
// empty and nothing is carried from one test to the next. QTemporaryDir deletes the folder when
// the object goes.
class UstawieniaTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    InMemorySecretStore sejf;
    QString Sciezka() const { return dir.filePath("mirovel.ini"); }

    Stan Wczytaj()
    {
        // Loading starts from a fresh object, so no value of an earlier Stan can slip into the
        // result. The secrets come from sejf, which the loads and saves of one test share.
        Stan s;
        WczytajUstawienia(s.Cel(), PlikIni(Sciezka()), &sejf, BezProgramow());
        return s;
    }
    mir::WynikZapisuUstawien Zapisz(Stan& s)
    {
        // The file is opened first, so a save works on what is already there. That is how keys
        // outside the table and the file's own order survive it.
        PlikIni plik(Sciezka());
        return ZapiszUstawienia(s.Cel(), plik, &sejf);
    }
    mir::WynikZapisuUstawien Zapisz(const Ustawienia& u)
    {
        Stan s;
        // For tests that care about Ustawienia alone: the settings are copied into a new Stan, and
        // the colours and custom kinds are saved with their defaults.
        s.u = u;
        return Zapisz(s);
    }
};

TEST(TabelaUstawienTest, KazdyKluczRazZPisowniaPliku)
{
    QSet<QString> widziane;
    int wczytywane = 0;
    for (const KluczUstawienia& k : TabelaUstawien()) {
        // Lower case, because keys are found regardless of case: two entries that differ just in
        // their capitals would name the same line of the file.
        const QString nazwa = (k.NazwaSekcji() + '/' + k.NazwaKlucza()).toLower();
        EXPECT_FALSE(widziane.contains(nazwa)) << nazwa.toStdString();
        widziane << nazwa;
        if (!mir::KluczWlasny(k))
            ++wczytywane;
        // Counts the members this key is bound to. An ordinary key needs exactly one: with none
        // its value would be lost on loading, and with two it would be unclear which one to save.
        const int wiazania = (k.Flaga != nullptr) + (k.Liczba != nullptr) + (k.Tekst != nullptr) +
                             (k.KolorStatusu != nullptr) + (k.RodzajWizyty > 0);
        const bool bezWiazania = mir::KluczWlasny(k) || k.Regula == mir::RegulaKlucza::DawnaNazwaWizyty;
        EXPECT_EQ(wiazania, bezWiazania ? 0 : 1) << Opis(k).toStdString();
    }
    // The settings file has 213 keys besides Folder, Sprawdz and the custom kinds' sections (the addresses of
    // the questionnaire help page, of the social-insurance portal, of the online booking service, of the
    // SMS gateway and of the eWUŚ service and its namespaces among them, the extra CA file of [Siec], the
    // e-health platform's hosts and domain, and the medical-events window's change log and manual).
    EXPECT_EQ(wczytywane, 213);
    // Spellings that differ from their neighbours are kept letter for letter.
    for (const char* k : {"RecpeptaAdres", "ReceptaNaglowek", "ReceptaDarukarka", "RecpetaPodglad", "gSkanujOfline",
                          "RecpetaDrukujNapisPESEL", "gReceptaZmienrozmiarPapieru", "gEwusidWSD"})
        EXPECT_TRUE(mir::ZnajdzKlucz("Ustawienia", k) && mir::ZnajdzKlucz("Ustawienia", k)->NazwaKlucza() == k) << k;
    // The lookup ignores case, but the entry it finds carries the spelling of the table.
    EXPECT_EQ(mir::ZnajdzKlucz("TeleWizyta", "pdfactvateprotection")->NazwaKlucza(), "PDFActvateProtection");
    EXPECT_EQ(mir::KluczFolderBazy().NazwaSekretu(), "Baza/Folder");
    EXPECT_EQ(mir::KluczSprawdz().NazwaSekretu(), "Aktualizacja/Sprawdz");
}

TEST(TabelaUstawienTest, SekretyToHaslaIKlucze)
{
    // The mark decides whether a value goes to the store or to the file, so the full list is
    // pinned here, in the order of the table. Its six entries are also the six that later tests
    // count.
    QStringList sekrety;
    for (const KluczUstawienia& k : TabelaUstawien())
        if (k.Sekret)
            sekrety << k.NazwaSekretu();
    EXPECT_EQ(sekrety, (QStringList{"Ustawienia/gEwusHaslo", "Ustawienia/gEwusMFASecret", "Ustawienia/BazaHaslo",
                                    "Poczta/SMTPPass", "Przelewy24/TeleWizytaP24KluczApi", "SMS/SMSPass"}));
}

TEST_F(UstawieniaTest, BezPlikuKazdyKluczMaWartoscDomyslna)
{
    Stan s = Wczytaj();
    const Ustawienia& u = s.u;
    // The value is read through the key's own binding and compared with the default in the same
    // table entry, so a member initialised differently from its entry fails here.
    for (const KluczUstawienia* k : KluczeWartosci())
        EXPECT_EQ(mir::WartoscKlucza(s.Cel(), *k), k->Domyslna()) << Opis(*k).toStdString();
    // A few defaults spelt out, so the table itself is checked too.
    EXPECT_TRUE(u.PelnaReceptaNIL);
    EXPECT_EQ(s.kolory.RezerwacjaNotatka, 0xFF000018u);
    EXPECT_EQ(u.PokazPesel, 1);
    EXPECT_EQ(u.SMTPPort, 587);
    EXPECT_EQ(u.gPOPPort, "110");
    EXPECT_EQ(u.NazwaPoradni, QStringLiteral("..zmień w ustawieniach programu.."));
    EXPECT_EQ(u.ZdjeciaKartaNazwa, QStringLiteral("Zdjęcia"));
    EXPECT_EQ(u.SMSSzablon, -1);
    EXPECT_EQ(u.RodzajeWizyt.Nazwy, WbudowaneRodzajeWizyt());
    EXPECT_EQ(u.RodzajeWizyt.Menu[4], "Telekonsultacja medyczna");
    EXPECT_EQ(u.RodzajeWizytWlaczone, (std::array<int, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(s.wlasne.Pozycja(2).nazwa, QStringLiteral("Własny #3"));
    EXPECT_EQ(s.wlasne.Pozycja(2).kolor, 0xFFFFFFu);
}

TEST_F(UstawieniaTest, KazdyKluczWracaZPlikuZDomyslnaIZmienionaWartoscia)
{
    // Defaults: written, then read over a settings object where every key differs.
    Stan domyslne;
    ASSERT_TRUE(Zapisz(domyslne).Zapisano);
    Stan s;
    // A key that the load skipped would keep its changed value and fail the comparison. Over a
    // fresh object it would hold the default anyway and go unnoticed.
    for (const KluczUstawienia* k : KluczeWartosci())
        mir::UstawWartoscKlucza(s.Cel(), *k, Zmieniona(*k));
    s.wlasne.Pozycja(0).nazwa = "inna";
    WczytajUstawienia(s.Cel(), PlikIni(Sciezka()), &sejf, BezProgramow());
    for (const KluczUstawienia* k : KluczeWartosci())
        EXPECT_EQ(mir::WartoscKlucza(s.Cel(), *k), k->Domyslna()) << Opis(*k).toStdString();
    // The custom kinds are not among the keys walked above, so one is checked by hand. Position 0
    // is the kind numbered 1.
    EXPECT_EQ(s.wlasne.Pozycja(0).nazwa, QStringLiteral("Własny #1"));

    // Changed values: written over that file, read into fresh defaults.
    Stan zmienione;
    for (const KluczUstawienia* k : KluczeWartosci())
        mir::UstawWartoscKlucza(zmienione.Cel(), *k, Zmieniona(*k));
    ASSERT_TRUE(zmienione.u.SMTPPassSave && zmienione.u.SMSZapiszHaslo);  // so the two passwords are kept
    zmienione.wlasne.Pozycja(1) = RezCustomItem{2, QStringLiteral("Kontrola"), 0xFF00000Fu};
    ASSERT_TRUE(Zapisz(zmienione).Zapisano);
    // The secrets among these keys come back from sejf, the others from the file.
    Stan wczytane = Wczytaj();
    for (const KluczUstawienia* k : KluczeWartosci()) {
        EXPECT_EQ(mir::WartoscKlucza(wczytane.Cel(), *k), Zmieniona(*k)) << Opis(*k).toStdString();
        // Guards the test itself: if Zmieniona returned the default, the comparison above would
        // pass with nothing stored at all.
        EXPECT_NE(mir::WartoscKlucza(wczytane.Cel(), *k), k->Domyslna()) << Opis(*k).toStdString();
    }
    EXPECT_EQ(wczytane.wlasne.Pozycja(1).nazwa, QStringLiteral("Kontrola"));
    EXPECT_EQ(wczytane.wlasne.Pozycja(1).kolor, 0xFF00000Fu);
    EXPECT_EQ(wczytane.wlasne.Pozycja(0).nazwa, QStringLiteral("Własny #1"));
}

TEST_F(UstawieniaTest, ZadenSekretNieTrafiaDoPliku)
{
    Ustawienia u;
    u.SMTPPassSave = true;
    u.SMSZapiszHaslo = true;
    // The shared prefix lets one search of the raw bytes find a secret under whatever section or
    // key it was written. The key's name after it shows that each value reached its own entry in
    // the store.
    for (const KluczUstawienia& k : TabelaUstawien())
        if (k.Sekret)
            u.*k.Tekst = QStringLiteral("TAJNE-") + k.NazwaKlucza();
    const mir::WynikZapisuUstawien wynik = Zapisz(u);
    ASSERT_TRUE(wynik.Zapisano);
    EXPECT_TRUE(wynik.NiezapisaneSekrety.isEmpty());

    const QByteArray bajty = testy::CzytajBajty(Sciezka());
    EXPECT_FALSE(bajty.contains("TAJNE")) << bajty.constData();
    const PlikIni plik(Sciezka());
    for (const KluczUstawienia& k : TabelaUstawien())
        if (k.Sekret) {
            EXPECT_FALSE(plik.IstniejeKlucz(k.NazwaSekcji(), k.NazwaKlucza())) << Opis(k).toStdString();
            EXPECT_EQ(sejf.Wpisy().value(k.NazwaSekretu()), QStringLiteral("TAJNE-") + k.NazwaKlucza());
        }

    // Not even when the store cannot be reached.
    sejf.UstawDostepny(false);
    u.BazaHaslo = "TAJNE-nowe";
    const mir::WynikZapisuUstawien bezSejfu = Zapisz(u);
    EXPECT_TRUE(bezSejfu.Zapisano);
    // Zapisano speaks for the file alone, and secrets that did not reach the store are listed
    // apart. All six are listed, although five of them have not changed since the save that
    // worked.
    EXPECT_EQ(bezSejfu.NiezapisaneSekrety.size(), 6);
    EXPECT_FALSE(testy::CzytajBajty(Sciezka()).contains("TAJNE"));
}

TEST_F(UstawieniaTest, HasloBezZapamietaniaZnikaZSejfuPrzyZapisie)
{
    Ustawienia u;
    u.SMTPPassSave = true;
    u.SMTPPass = "smtp-haslo";
    u.SMSZapiszHaslo = true;
    u.SMSPass = "sms-haslo";
    ASSERT_TRUE(Zapisz(u).Zapisano);
    EXPECT_EQ(Wczytaj().u.SMTPPass, "smtp-haslo");

    u.SMTPPassSave = false;  // the password stays in memory for this run only
    ASSERT_TRUE(Zapisz(u).Zapisano);
    EXPECT_EQ(u.SMTPPass, "smtp-haslo");
    // Turning the flag off deletes the entry left by the earlier save. If the save merely skipped
    // the password, the next load would bring the old one back.
    EXPECT_FALSE(sejf.Wpisy().contains("Poczta/SMTPPass"));
    const Stan wczytane = Wczytaj();
    EXPECT_EQ(wczytane.u.SMTPPass, QString());
    // Each password follows its own flag, so this one stays when the other goes.
    EXPECT_EQ(wczytane.u.SMSPass, "sms-haslo");
}

TEST_F(UstawieniaTest, SekretZeStaregoPlikuPrzechodziDoSejfu)
{
    // A file from before the store: two passwords in plain text, a third secret key present but
    // empty, a key outside the table, and CRLF line ends.
    testy::ZapiszBajty(Sciezka(), "[Ustawienia]\r\nBazaHaslo=stare-haslo\r\nObcy=zostaje\r\n"
                                  "[Poczta]\r\nSMTPPass=smtp-stare\r\nSMTPPassSave=1\r\n"
                                  "[Przelewy24]\r\nTeleWizytaP24KluczApi=\r\n");
    Stan s = Wczytaj();
    // The store has no entry yet, so the load falls back to the value in the file.
    EXPECT_EQ(s.u.BazaHaslo, "stare-haslo");
    EXPECT_EQ(s.u.SMTPPass, "smtp-stare");

    ASSERT_TRUE(Zapisz(s).Zapisano);
    const PlikIni plik(Sciezka());
    EXPECT_FALSE(plik.IstniejeKlucz("Ustawienia", "BazaHaslo"));
    EXPECT_FALSE(plik.IstniejeKlucz("Poczta", "SMTPPass"));
    // The empty key leaves the file too, though it had no value to move.
    EXPECT_FALSE(plik.IstniejeKlucz("Przelewy24", "TeleWizytaP24KluczApi"));
    EXPECT_EQ(plik.CzytajTekst("Ustawienia", "Obcy", ""), "zostaje");
    EXPECT_EQ(sejf.Wpisy().value("Ustawienia/BazaHaslo"), "stare-haslo");
    EXPECT_EQ(sejf.Wpisy().value("Poczta/SMTPPass"), "smtp-stare");
    // With the line gone from the file, this load can get the password from the store alone.
    EXPECT_EQ(Wczytaj().u.BazaHaslo, "stare-haslo");
}

TEST_F(UstawieniaTest, BezSejfuSekretZeStaregoPlikuNieGinie)
{
    testy::ZapiszBajty(Sciezka(), "[Ustawienia]\nBazaHaslo=stare-haslo\ngEwusHaslo=ewus-stare\n");
    sejf.UstawDostepny(false);
    // With the store out of reach the passwords still load, from the old lines of the file.
    Stan s = Wczytaj();
    EXPECT_EQ(s.u.BazaHaslo, "stare-haslo");
    s.u.gEwusHaslo = "ewus-nowe";  // changed during the run: the old one must not stay behind
    const mir::WynikZapisuUstawien wynik = Zapisz(s);
    EXPECT_TRUE(wynik.Zapisano);
    EXPECT_TRUE(wynik.NiezapisaneSekrety.contains("Ustawienia/BazaHaslo"));
    EXPECT_TRUE(wynik.NiezapisaneSekrety.contains("Ustawienia/gEwusHaslo"));
    const PlikIni plik(Sciezka());
    // The two secrets part ways here. BazaHaslo has not changed and the file holds its only
    // lasting copy, so its line stays. The old line of gEwusHaslo no longer matches the value in
    // memory, so it goes, and the new value is not written in its place.
    EXPECT_EQ(plik.CzytajTekst("Ustawienia", "BazaHaslo", ""), "stare-haslo");
    EXPECT_FALSE(plik.IstniejeKlucz("Ustawienia", "gEwusHaslo"));
    EXPECT_FALSE(testy::CzytajBajty(Sciezka()).contains("ewus-nowe"));

    // Once the keyring answers again the move completes.
    sejf.UstawDostepny(true);
    // This load takes BazaHaslo from the line that was kept, so the next save has a value to move.
    Stan znowu = Wczytaj();
    ASSERT_TRUE(Zapisz(znowu).Zapisano);
    EXPECT_FALSE(PlikIni(Sciezka()).IstniejeKlucz("Ustawienia", "BazaHaslo"));
    EXPECT_EQ(sejf.Wpisy().value("Ustawienia/BazaHaslo"), "stare-haslo");
}

TEST_F(UstawieniaTest, PelnaReceptaNILZalezyOdWczesniejszegoUzycia)
{
    struct Przypadek {
        const char* plik;
        bool oczekiwana;
    };
    // When PelnaReceptaNIL is in the file, its value wins, even next to RecpeptaAdres. When it is
    // missing, RecpeptaAdres decides: present in [Ustawienia], in any case of letters, it gives
    // false, and absent it gives true. The same key in another section does not count, as the last
    // row shows.
    const Przypadek przypadki[] = {
        {"", true},
        {"[Ustawienia]\nMaxOnStart=1\n", true},
        {"[Ustawienia]\nrecpeptaadres=40\n", false},
        {"[Ustawienia]\nRecpeptaAdres=40\nPelnaReceptaNIL=1\n", true},
        {"[Ustawienia]\nPelnaReceptaNIL=0\n", false},
        {"[Inna]\nRecpeptaAdres=40\n", true},
    };
    for (const Przypadek& p : przypadki) {
        // Writing truncates the file, so no row sees the keys of the one before.
        testy::ZapiszBajty(Sciezka(), p.plik);
        EXPECT_EQ(Wczytaj().u.PelnaReceptaNIL, p.oczekiwana) << p.plik;
    }
}

TEST_F(UstawieniaTest, WartosciZPlikuWedlugTypu)
{
    // One line for each way of reading a value: an empty text, a hexadecimal number, a word where
    // a number belongs, booleans other than 0 and 1, and a colour. The section names differ in
    // case from the table and must still match.
    testy::ZapiszBajty(Sciezka(), "[ustawienia]\n"
                                  "NazwaPoradni=\n"
                                  "WysokoscStopka=0x1E\n"
                                  "SzerokoscZdjecia=dwieście\n"
                                  "MaxOnStart=2\n"
                                  "PokazPesel=7\n"
                                  "RecpetaPodglad=5\n"
                                  "RezerwacjaNowa=0xFF00000F\n"
                                  "[POCZTA]\nsmtpport=465\n");
    Stan s = Wczytaj();
    const Ustawienia& u = s.u;
    EXPECT_EQ(u.NazwaPoradni, QString());  // present but empty: not the default
    // 0x1E is 1 * 16 + 14 = 30.
    EXPECT_EQ(u.WysokoscStopka, 30);
    // The word has no digits to read, so the default stands.
    EXPECT_EQ(u.SzerokoscZdjecia, 200);
    EXPECT_TRUE(u.MaxOnStart);
    EXPECT_EQ(u.PokazPesel, 7);  // boolean as integer: held as read
    EXPECT_TRUE(u.RecpetaPodglad);
    EXPECT_EQ(s.kolory.RezerwacjaNowa, 0xFF00000Fu);
    EXPECT_EQ(u.SMTPPort, 465);

    ASSERT_TRUE(Zapisz(s).Zapisano);
    const PlikIni plik(Sciezka());
    // An integer member writes back the 7 it read. The two bool members below kept only that their
    // 5 and 2 were not zero, so they are written as 1.
    EXPECT_EQ(plik.CzytajTekst("Ustawienia", "PokazPesel", ""), "7");
    EXPECT_EQ(plik.CzytajTekst("Ustawienia", "RecpetaPodglad", ""), "1");
    EXPECT_EQ(plik.CzytajTekst("Ustawienia", "MaxOnStart", ""), "1");
    // Colours are written as signed 32-bit numbers: 0xFF00000F is 4278190095, and 4278190095 -
    // 4294967296 = -16777201.
    EXPECT_EQ(plik.CzytajTekst("Ustawienia", "RezerwacjaNowa", ""), "-16777201");
    EXPECT_EQ(plik.Sekcje().first(), "ustawienia");  // the file's own spelling of a section stays
}

TEST_F(UstawieniaTest, DawneNazwyWizytZmieniajaDomyslnaNazwe)
{
    // The older key has no number for the first kind and 2 for the second. Numbers in the file
    // start at 1 and positions in memory at 0, so WizytaPokaz_3 switches off position 2 and
    // WizytaSzablon_4 sets Menu[3].
    testy::ZapiszBajty(Sciezka(), "[Ustawienia]\nDomyslnaNazwaWizyty=Porada\nDomyslnaNazwaWizyty2=Kontrola\n"
                                  "WizytaNazwa_2=Wizyta kontrolna\nWizytaPokaz_3=0\nWizytaSzablon_4=Kosmetyka\n");
    Stan s = Wczytaj();
    const Ustawienia& u = s.u;
    EXPECT_EQ(u.RodzajeWizyt.Nazwy[0], "Porada");            // the older key fills the missing one
    EXPECT_EQ(u.RodzajeWizyt.Nazwy[1], "Wizyta kontrolna");  // the newer key wins
    EXPECT_EQ(u.RodzajeWizyt.Nazwy[2], "Badanie ginekologiczne");
    EXPECT_EQ(u.RodzajeWizytWlaczone, (std::array<int, 5>{1, 1, 0, 1, 1}));
    EXPECT_EQ(u.RodzajeWizyt.Menu[3], "Kosmetyka");

    ASSERT_TRUE(Zapisz(s).Zapisano);
    const PlikIni plik(Sciezka());
    // The name taken from the older key is now saved under the newer one.
    EXPECT_EQ(plik.CzytajTekst("Ustawienia", "WizytaNazwa_1", ""), "Porada");
    EXPECT_TRUE(plik.IstniejeKlucz("Ustawienia", "DomyslnaNazwaWizyty"));
    // The older keys stay in the file but are emptied. The fallback x would come back for a
    // missing key, so an empty result means the key is there without a value.
    EXPECT_EQ(plik.CzytajTekst("Ustawienia", "DomyslnaNazwaWizyty", "x"), QString());
    EXPECT_EQ(plik.CzytajTekst("Ustawienia", "DomyslnaNazwaWizyty2", "x"), QString());
}

TEST_F(UstawieniaTest, ProgramFakturWybieranyGdyKluczPusty)
{
    const QString p64 = dir.filePath("pf/Faktura.exe");
    const QString p86 = dir.filePath("pf86/Faktura.exe");
    const QString recepty = dir.filePath("pf86/Ostrel.exe");
    mir::DomyslneProgramy programy;
    programy.Faktura = QStringList{p64, p86};
    programy.Recepty = QStringList{dir.filePath("pf/Ostrel.exe"), recepty};
    // No file is created: three paths merely count as installed. The lambda holds references to
    // the local strings, so it must not be called after this test ends.
    programy.Istnieje = [&](const QString& p) { return p == p64 || p == p86 || p == recepty; };

    // Plik of [Faktura] is present but empty and the [Recepty] section is missing; both lead to a
    // search among the candidates.
    testy::ZapiszBajty(Sciezka(), "[Faktura]\nPlik=\n");
    Stan s;
    WczytajUstawienia(s.Cel(), PlikIni(Sciezka()), &sejf, programy);
    EXPECT_EQ(s.u.FakturaPlik, p86);  // both exist: the second wins
    EXPECT_EQ(s.u.ReceptyPlik, recepty);

    testy::ZapiszBajty(Sciezka(), "[Faktura]\nPlik=/opt/inny/faktura\n");
    WczytajUstawienia(s.Cel(), PlikIni(Sciezka()), &sejf, programy);
    // A path given in the file is taken as it is, even though the probe would say no to it.
    EXPECT_EQ(s.u.FakturaPlik, "/opt/inny/faktura");
}

TEST_F(UstawieniaTest, NowyPlikMaSekcjeWKolejnosciZapisuIKazdyKlucz)
{
    ASSERT_TRUE(Zapisz(Ustawienia()).Zapisano);
    const PlikIni plik(Sciezka());
    EXPECT_EQ(plik.Sekcje(), (QStringList{"Ustawienia", "Aktualizacja", "SkierowanieSzpital", "Rejestracja", "Siec",
                                          "P1", "ZdarzeniaMedyczne", "SignOnTab", "CustomItem_1", "CustomItem_2", "CustomItem_3", "Poczta",
                                          "TeleWizyta", "Przelewy24", "Powiadomienie", "SMS", "Faktura", "Recepty"}));
    int klucze = 0;
    // Summed over the sections found in the file, so a stray key in any of them breaks the total.
    // The older visit names belong to the 213, which means a new file gets them too.
    for (const QString& s : plik.Sekcje())
        klucze += plik.Klucze(s).size();
    // 213 keys less the six secrets, plus Name and Color of three custom kinds.
    EXPECT_EQ(klucze, 213 - 6 + 6);
    // This key is left to other code, so saving the settings must not create it.
    EXPECT_FALSE(plik.IstniejeKlucz("Aktualizacja", "Sprawdz"));
    EXPECT_EQ(plik.CzytajTekst("CustomItem_1", "Name", ""), QStringLiteral("Własny #1"));
    // 0xFFFFFF in decimal.
    EXPECT_EQ(plik.CzytajTekst("CustomItem_1", "Color", ""), "16777215");
}

TEST_F(UstawieniaTest, ZapisNieRuszaKluczyInnegoKoduINieznanych)
{
    testy::ZapiszBajty(Sciezka(), "[Baza]\nFolder=/dane/mirovel/\n[Aktualizacja]\nSprawdz=45000\nAuto=0\n"
                                  "[Ustawienia]\nNieznany=1\n");
    Stan s = Wczytaj();
    EXPECT_FALSE(s.u.Auto);
    // The flip makes the save change a key in the same section as Sprawdz, which has to come
    // through untouched.
    s.u.Auto = true;
    ASSERT_TRUE(Zapisz(s).Zapisano);
    const PlikIni plik(Sciezka());
    EXPECT_EQ(plik.Sekcje().first(), "Baza");
    EXPECT_EQ(plik.CzytajTekst("Baza", "Folder", ""), "/dane/mirovel/");
    EXPECT_EQ(plik.CzytajLiczbe("Aktualizacja", "Sprawdz", 0), 45000);
    EXPECT_TRUE(plik.CzytajLogiczna("Aktualizacja", "Auto", false));
    // Keys added by the save go after the ones already in the section.
    EXPECT_EQ(plik.Klucze("Ustawienia").first(), "Nieznany");
}

TEST(RodzajeRezerwacjiTest, SekcjeWedlugNumeruRodzaju)
{
    PlikIni plik;
    // The number in the section name picks the kind, so CustomItem_2 fills position 1, whatever
    // its case. The first kind has no section and the third has a colour that is not a number, so
    // both keep their defaults.
    plik.UstawTekst("[customitem_2]\nname=Szczepienie\nColor=0xFF00FF\n[CustomItem_3]\nColor=abc\n");
    RezCustomsList lista;
    WczytajRodzajeRezerwacji(&lista, &plik);
    EXPECT_EQ(lista.Pozycja(0).nazwa, QStringLiteral("Własny #1"));
    EXPECT_EQ(lista.Pozycja(1).nazwa, "Szczepienie");
    EXPECT_EQ(lista.Pozycja(1).kolor, 0xFF00FFu);
    EXPECT_EQ(lista.Pozycja(2).kolor, 0xFFFFFFu);

    WczytajRodzajeRezerwacji(&lista, nullptr);  // no file: nothing changes
    ZapiszRodzajeRezerwacji(&lista, nullptr);
    EXPECT_EQ(lista.Pozycja(1).nazwa, "Szczepienie");
}

TEST(EwusTest, PlatformaTestowaTylkoDlaLoginuTESTWielkimiLiterami)
{
    // The login has to begin with TEST in capitals. Letters may follow, but a leading space is not
    // skipped, and TES is too short to match.
    EXPECT_TRUE(mir::EwusPlatformaTestowa("TEST"));
    EXPECT_TRUE(mir::EwusPlatformaTestowa("TESTlekarz1"));
    EXPECT_FALSE(mir::EwusPlatformaTestowa("testlekarz1"));
    EXPECT_FALSE(mir::EwusPlatformaTestowa("TES"));
    EXPECT_FALSE(mir::EwusPlatformaTestowa(" TEST"));
}

// The platform's addresses are the deployment's: nothing is built in, and what the file holds comes back.
TEST_F(UstawieniaTest, AdresyPlatformyP1ICAZPliku)
{
    // There is no file yet, so these are the defaults.
    Stan puste = Wczytaj();
    EXPECT_TRUE(puste.u.HostProdukcyjny.isEmpty());
    EXPECT_TRUE(puste.u.HostIntegracyjny.isEmpty());
    EXPECT_TRUE(puste.u.Domena.isEmpty());
    EXPECT_TRUE(puste.u.PlikCA.isEmpty());

    Ustawienia u;
    u.HostProdukcyjny = "p1.example.test";
    u.HostIntegracyjny = "isus.p1.example.test:8443";
    u.Domena = "example.test";
    u.PlikCA = "/etc/mirovel/ca.pem";
    ASSERT_TRUE(Zapisz(u).Zapisano);
    // The file is read key by key as well as through Wczytaj: a load and a save that agreed on a
    // wrong section would pass the round trip alone. PlikCA belongs to [Siec], the others to [P1].
    const PlikIni plik(Sciezka());
    EXPECT_EQ(plik.CzytajTekst("P1", "HostProdukcyjny", ""), "p1.example.test");
    EXPECT_EQ(plik.CzytajTekst("P1", "HostIntegracyjny", ""), "isus.p1.example.test:8443");
    EXPECT_EQ(plik.CzytajTekst("P1", "Domena", ""), "example.test");
    EXPECT_EQ(plik.CzytajTekst("Siec", "PlikCA", ""), "/etc/mirovel/ca.pem");
    Stan s = Wczytaj();
    EXPECT_EQ(s.u.HostProdukcyjny, u.HostProdukcyjny);
    EXPECT_EQ(s.u.HostIntegracyjny, u.HostIntegracyjny);
    EXPECT_EQ(s.u.Domena, u.Domena);
    EXPECT_EQ(s.u.PlikCA, u.PlikCA);
}

TEST(HostTest, NazwaLubAdresZPortemBezSchematuISciezki)
{
    // The brackets around the IPv6 address keep its own colons apart from the one before the port.
    for (const char* dobry : {"p1.example.test", "p1.example.test:443", "127.0.0.1:8443", "[::1]:443", "localhost"})
        EXPECT_TRUE(mir::PoprawnyHost(dobry)) << dobry;
    // Ports run from 1 to 65535, so 0 and 65536 fall just outside, and a colon with nothing after
    // it is refused too. The other entries carry a scheme, a path, a user, a query, a fragment, a
    // backslash or white space.
    for (const char* zly : {"", "https://p1.example.test", "p1.example.test/fhir", "user@p1.example.test",
                            "p1.example .test", "p1.example.test:", "p1.example.test:0", "p1.example.test:65536",
                            "p1.example.test\\x", "p1.example.test?x=1", "p1.example.test#x", "p1\texample", "p1\r\n"})
        EXPECT_FALSE(mir::PoprawnyHost(QString::fromUtf8(zly))) << zly;
    EXPECT_EQ(mir::KomunikatHostaP1("https://x/y"), QStringLiteral("Nieprawidłowy adres platformy P1: https://x/y"));
}

// What the user types in a host field (the SMS gateway's here): a host, or the https address the service's
// page shows, gives the host; anything else is refused with why, the form expected and the field to mend.
TEST(HostTest, WpisPolaHostaDajeHostAlboMowiCoJestZle)
{
    // The card and field names are spelt out here, not taken from KartaSMS and PoleBramkiSMS, so a
    // change to either constant fails the comparison.
    const QString miejsce = QStringLiteral("Ustawisz to w oknie \"Ustawienia\" (menu Plik -> Ustawienia programu ...), "
                                           "na karcie \"SMS\", w polu \"Adres bramki SMS\".");
    const QString postac = QStringLiteral(
        "Oczekiwana postać: nazwa serwera lub jego adres IP, z numerem portu po dwukropku, gdy inny niż 443 "
        "(np. serwer.example.pl lub serwer.example.pl:8443), albo adres https:// tego serwera.");
    const auto nieAdres = [&](const QString& wpis) {
        return QStringLiteral("W polu \"Adres bramki SMS\" wpisano „%1”, co nie jest adresem serwera. ").arg(wpis)
               + postac + QLatin1Char(' ') + miejsce;
    };
    // Each row expects either a host or a message, never both. Spaces at the ends, the https
    // scheme in any case and a single closing slash are dropped, and the port is kept. A real
    // path, a user name, port 0 or another scheme is refused. An entry of spaces alone counts as
    // not set, and http has its own message about encryption.
    const struct {
        QString wpis, host, blad;
    } przypadki[] = {
        {"bramka.example.pl", "bramka.example.pl", {}},
        {" bramka.example.pl:8443 ", "bramka.example.pl:8443", {}},
        {"https://bramka.example.pl", "bramka.example.pl", {}},
        {"https://bramka.example.pl:8443/", "bramka.example.pl:8443", {}},
        {"HTTPS://[::1]:8443/", "[::1]:8443", {}},
        {"http://bramka.example.pl",
         {},
         QStringLiteral("W polu \"Adres bramki SMS\" wpisano adres „http://bramka.example.pl”: program łączy się z tym "
                        "serwerem tylko przez połączenie szyfrowane (TLS), więc adres zaczynający się od http:// nie "
                        "może być użyty. ")
             + postac + QLatin1Char(' ') + miejsce},
        {"", {}, QStringLiteral("Nie ustawiono adresu bramki SMS. ") + miejsce},
        {"   ", {}, QStringLiteral("Nie ustawiono adresu bramki SMS. ") + miejsce},
        {"ftp://bramka.example.pl", {}, nieAdres("ftp://bramka.example.pl")},
        {"https://bramka.example.pl/api/", {}, nieAdres("https://bramka.example.pl/api/")},
        {"https://ja@bramka.example.pl", {}, nieAdres("https://ja@bramka.example.pl")},
        {"https://bramka.example.pl:0", {}, nieAdres("https://bramka.example.pl:0")},
        {"https://", {}, nieAdres("https://")},
        {"bramka example pl", {}, nieAdres("bramka example pl")},
        {"://bramka.example.pl", {}, nieAdres("://bramka.example.pl")},
    };
    for (const auto& p : przypadki) {
        // Adds the entry to a failure message, which would otherwise not tell which row failed.
        SCOPED_TRACE(p.wpis.toStdString());
        const mir::WpisHosta w =
            mir::CzytajWpisHosta(p.wpis, QStringLiteral("adresu bramki SMS"), mir::KartaSMS, mir::PoleBramkiSMS);
        EXPECT_EQ(w.host, p.host);
        EXPECT_EQ(w.blad, p.blad);
    }
    // A message carries only the start of a long entry.
    const QString dlugi = QStringLiteral("ftp://") + QString(20000, QLatin1Char('x'));
    // The entry has 6 + 20000 = 20006 characters, so a message shorter than 10000 cannot hold all
    // of it.
    EXPECT_LT(mir::CzytajWpisHosta(dlugi, QString(), mir::KartaSMS, mir::PoleBramkiSMS).blad.size(), 10000);
}

// The file path, the store, the settings, the colours and the default town are shared by the whole
// process. SetUp points them at this test's folder and store and resets them, and TearDown undoes
// that, so that tests running later do not see these values.
class UstawieniaProgramuTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Borrowed: the program owns the store after SetUp, and this pointer is good only until
    // TearDown replaces it.
    InMemorySecretStore* sejf = nullptr;
    QString poprzedniPlik;
    void SetUp() override
    {
        poprzedniPlik = PlikUstawien;
        PlikUstawien = dir.filePath("mirovel.ini");
        auto s = std::make_unique<InMemorySecretStore>();
        // Taken before the move, which leaves s empty.
        sejf = s.get();
        mir::UstawSejf(std::move(s));
        Wyzeruj();
    }
    static void Wyzeruj()
    {
        Ust = Ustawienia();
        mir::KoloryRezerwacji() = KoloryStatusowRezerwacji();
        mir::RezCustoms() = RezCustomsList();
        DomyslnaMiejscowosc.clear();
    }
    void TearDown() override
    {
        PlikUstawien = poprzedniPlik;
        mir::UstawSejf(nullptr);
        Wyzeruj();
    }
};

TEST_F(UstawieniaProgramuTest, WczytanieIZapisUstawienProgramu)
{
    testy::ZapiszBajty(PlikUstawien, "[Ustawienia]\nWizytaNazwa_5=Teleporada\nBazaHaslo=z-pliku\nMiejscowosc=Opole\n"
                                     "RezerwacjaZaplacona=255\n[CustomItem_2]\nColor=0x00FF00\n[Baza]\nFolder=/d/\n");
    // Hooks stay for the whole process: they touch nothing of this test's own.
    static int poWczytaniu = 0;
    // Static counters need no capture, so the hooks hold no reference to a local that is gone when
    // the test returns.
    static int przedZapisem = 0;
    poWczytaniu = przedZapisem = 0;
    // Counts the call only if the password is already in place, so it also proves that the hook
    // runs after the secrets are read.
    mir::DodajPoWczytaniuUstawien([](Ustawienia& u) { poWczytaniu += u.BazaHaslo == "z-pliku"; });
    mir::DodajPrzedZapisemUstawien([](Ustawienia& u) {
        ++przedZapisem;
        u.MaxOnStart = false;
    });
    WczytajUstawienia();
    EXPECT_EQ(poWczytaniu, 1);
    EXPECT_EQ(RodzajeWizyt.Nazwy[4], "Teleporada");  // the program-wide name sees the settings
    // The reservation code and the stations read what the settings file holds.
    EXPECT_EQ(KolorStatusuRezerwacji(4), 255u);
    // Status 6 is the second custom kind, whose colour comes from [CustomItem_2].
    EXPECT_EQ(KolorStatusuRezerwacji(6), 0x00FF00u);
    EXPECT_EQ(DomyslnaMiejscowosc, "Opole");
    RodzajeWizytWlaczone[0] = 0;
    mir::RezCustoms().Pozycja(2).nazwa = "Szczepienia";

    // The data folder written meanwhile by other code survives the close.
    ASSERT_TRUE(PlikIni::ZapiszWartoscWPliku(PlikUstawien, "Baza", "Folder", "/nowe/"));
    // Had the save written back the file as it was loaded, Folder would be /d/ again.
    const mir::WynikZapisuUstawien wynik = ZapiszUstawienia();
    EXPECT_TRUE(wynik.Zapisano);
    EXPECT_EQ(przedZapisem, 1);
    const PlikIni plik(PlikUstawien);
    EXPECT_EQ(plik.CzytajTekst("Baza", "Folder", ""), "/nowe/");
    EXPECT_EQ(plik.CzytajLiczbe("Ustawienia", "WizytaPokaz_1", 1), 0);
    EXPECT_EQ(plik.CzytajTekst("CustomItem_3", "Name", ""), "Szczepienia");
    EXPECT_EQ(plik.CzytajLiczbe("Ustawienia", "RezerwacjaZaplacona", 0), 255);
    // The fallback is true, so false must come from the file: the hook changed the value before it
    // was written.
    EXPECT_FALSE(plik.CzytajLogiczna("Ustawienia", "MaxOnStart", true));
    EXPECT_FALSE(plik.IstniejeKlucz("Ustawienia", "BazaHaslo"));
    EXPECT_EQ(sejf->Wpisy().value("Ustawienia/BazaHaslo"), "z-pliku");
}

TEST_F(UstawieniaProgramuTest, PlikKtoregoNieMoznaPrzeczytacNieJestNadpisywany)
{
    // A folder in the file's place cannot be read: writing would lose every key we do not know.
    ASSERT_TRUE(QDir().mkdir(PlikUstawien));
    // A missing file is simply created by a save, as the other fixture's tests show, but one that
    // exists and cannot be read has to stop it, with a reason in Blad.
    const mir::WynikZapisuUstawien wynik = ZapiszUstawienia();
    EXPECT_FALSE(wynik.Zapisano);
    EXPECT_FALSE(wynik.Blad.isEmpty());
    // The folder is still there, so the save did not put a new file in its place.
    EXPECT_TRUE(QFileInfo(PlikUstawien).isDir());
}

}  // namespace
