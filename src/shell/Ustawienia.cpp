/*
 * Loads, holds and saves the program's settings, driven by one table with a row for each key. A
 * row names the section, key, type, default and the member holding the value, so the constructor,
 * loader and saver all walk the same table in the same order. Passwords take a separate path: they
 * go to a SecretStore, and the settings file is only a fallback for values it already holds. The
 * versions without parameters work on the global Ust, the program's store and PlikUstawien, and
 * run the registered hooks; loading must come before saving or moving secrets, which use the held
 * values.
 */
#include "shell/Ustawienia.h"

#include "data/net/PrzebiegSieci.h"
#include "shell/PolaUstawien.h"

#include "data/stanowiska/Stanowiska.h"
#include "data/util/Teksty.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QGuiApplication>

// The constructor runs during static initialisation and already needs the settings table. That
// works because TabelaUstawien builds the table on its first call instead of being a global that
// might not exist yet.
Ustawienia Ust;
// This and the next name are references into Ust, not copies: a change made through either side is
// seen by the other and is saved with Ust.
TRodzajeWizyt& RodzajeWizyt = Ust.RodzajeWizyt;
std::array<int, 5>& RodzajeWizytWlaczone = Ust.RodzajeWizytWlaczone;

namespace mir {

namespace {

using U = Ustawienia;
using T = TypKlucza;

// Starting point of each builder below: a row with no member pointer set, hence nowhere to hold a
// value. The builder then sets one pointer, and the readers and writers find the holder by looking
// for the one that is not null. The values are given by position, so their order must follow the
// fields of KluczUstawienia.
KluczUstawienia Pusty(const char* sekcja, const char* klucz, TypKlucza typ)
{
    return KluczUstawienia{sekcja, klucz, typ, 0, "", nullptr, nullptr, nullptr, nullptr, 0, false, nullptr,
                           RegulaKlucza::Zwykla, 0};
}

/// boolean: "1"/"0"
KluczUstawienia B(const char* sekcja, const char* klucz, bool U::*pole, bool domyslna)
{
    // The default is kept as 1 or 0 because the table has one number field for flags, numbers and
    // colours; Domyslna turns it back into a bool when it sees that Flaga is set.
    KluczUstawienia k = Pusty(sekcja, klucz, T::Logiczny);
    k.Flaga = pole;
    k.DomyslnaLiczba = domyslna ? 1 : 0;
    return k;
}

/// boolean as integer: the integer held
KluczUstawienia BL(const char* sekcja, const char* klucz, int U::*pole, int domyslna)
{
    // Unlike B, the number itself is kept: a 2 in the file is loaded as 2 and written back as 2,
    // where a bool member would turn it into 1.
    KluczUstawienia k = Pusty(sekcja, klucz, T::LogicznyLiczba);
    k.Liczba = pole;
    k.DomyslnaLiczba = domyslna;
    return k;
}

/// integer, item index or colour
KluczUstawienia I(const char* sekcja, const char* klucz, int U::*pole, int domyslna, TypKlucza typ = T::Liczba)
{
    // The type does not change how such a row is loaded or saved here: numbers, item indexes and
    // colours share one branch. It is there for code that looks at Typ.
    KluczUstawienia k = Pusty(sekcja, klucz, typ);
    k.Liczba = pole;
    k.DomyslnaLiczba = domyslna;
    return k;
}

/// one of the five reservation status colours
KluczUstawienia K(const char* klucz, quint32 KoloryStatusowRezerwacji::*pole, quint32 domyslna)
{
    // Colours are unsigned in memory but pass through the signed number field and the file as
    // qint32. The cast keeps all 32 bits, so -16777192 becomes 4278190104 in memory and the same
    // negative number again when it is saved.
    KluczUstawienia k = Pusty("Ustawienia", klucz, T::Kolor);
    k.KolorStatusu = pole;
    k.DomyslnaLiczba = qint32(domyslna);
    return k;
}

/// text
KluczUstawienia S(const char* sekcja, const char* klucz, QString U::*pole, const char* domyslna = "")
{
    // The default is a UTF-8 literal that ZUtf8 decodes when it is used, so Polish letters in it
    // come out whole.
    KluczUstawienia k = Pusty(sekcja, klucz, T::Tekst);
    k.Tekst = pole;
    k.DomyslnyTekst = domyslna;
    return k;
}

/// a password or key: never in the file
KluczUstawienia Sekret(const char* sekcja, const char* klucz, QString U::*pole, bool U::*zapisujGdy = nullptr)
{
    // Built as a text row with an empty default, then marked so that loading and saving branch off
    // before the ordinary text handling. A null `zapisujGdy` means the value is remembered
    // whenever it is not empty; otherwise the named flag must be on.
    KluczUstawienia k = S(sekcja, klucz, pole);
    k.Sekret = true;
    k.ZapisujGdy = zapisujGdy;
    return k;
}

KluczUstawienia Regula(KluczUstawienia k, RegulaKlucza r, int indeks = 0)
{
    // Works on a copy and returns it, so it can wrap the result of any builder inside push_back.
    // Indeks is read only for DawnaNazwaWizyty, as a zero-based position in the list of names.
    k.Regula = r;
    k.Indeks = indeks;
    return k;
}

// Entry n - 1 belongs to visit kind n in these four arrays. They are constant data, ready before
// any constructor runs, which the global Ust relies on when its constructor has the table built.
const char* const kPokaz[5] = {"WizytaPokaz_1", "WizytaPokaz_2", "WizytaPokaz_3", "WizytaPokaz_4", "WizytaPokaz_5"};
const char* const kSzablon[5] = {"WizytaSzablon_1", "WizytaSzablon_2", "WizytaSzablon_3", "WizytaSzablon_4",
                                 "WizytaSzablon_5"};
const char* const kNazwa[5] = {"WizytaNazwa_1", "WizytaNazwa_2", "WizytaNazwa_3", "WizytaNazwa_4", "WizytaNazwa_5"};
const char* const kWbudowane[5] = {"Wizyta", "Wizyta internistyczno-kardiologiczna", "Badanie ginekologiczne",
                                   "Zabieg kosmetyczny", "Telekonsultacja medyczna"};

KluczUstawienia Wizyta(const char* klucz, TypKlucza typ, int n)
{
    // No member pointer is set: RodzajWizyty, from 1 to 5, leads WartoscKlucza and
    // UstawWartoscKlucza to the lists instead. The switch defaults to 1, while caption and name
    // share one built-in text; for n = 2 both start as "Wizyta internistyczno-kardiologiczna".
    KluczUstawienia k = Pusty("Ustawienia", klucz, typ);
    k.RodzajWizyty = n;
    if (typ == T::LogicznyLiczba)
        k.DomyslnaLiczba = 1;
    else
        k.DomyslnyTekst = kWbudowane[n - 1];
    return k;
}

// The order of rows is part of the behaviour, because loading and saving go through them from top
// to bottom. A new plain setting needs just its member and a row here. Rows that must keep their
// place are the older visit names, which come before the WizytaNazwa rows, and
// RezerwacjaZaplacona, which closes the colours.
std::vector<KluczUstawienia> ZbudujTabele()
{
    constexpr const char* Ust_ = "Ustawienia";
    std::vector<KluczUstawienia> t;
    // Printout header and footer.
    t.push_back(I(Ust_, "PozycjaNaglowek", &U::PozycjaNaglowek, 1, T::Indeks));
    t.push_back(I(Ust_, "PozycjaStopka", &U::PozycjaStopka, 1, T::Indeks));
    t.push_back(I(Ust_, "WysokoscStopka", &U::WysokoscStopka, 20));
    t.push_back(S(Ust_, "NaglowekLogo", &U::NaglowekLogo));
    t.push_back(I(Ust_, "gAdvEditSkalowanieLogo", &U::gAdvEditSkalowanieLogo, 0));
    t.push_back(I(Ust_, "gAdvComboBoxUkladNaglowka", &U::gAdvComboBoxUkladNaglowka, 0, T::Indeks));
    t.push_back(B(Ust_, "LiniaPodNaglowkiem", &U::LiniaPodNaglowkiem, true));
    // Document and description printing.
    t.push_back(B(Ust_, "DrukujNazwyICD10", &U::DrukujNazwyICD10, false));
    t.push_back(BL(Ust_, "PokazPesel", &U::PokazPesel, 1));
    t.push_back(BL(Ust_, "PokazOznaczeniePlci", &U::PokazOznaczeniePlci, 0));
    t.push_back(BL(Ust_, "PokazNumerTelefonu", &U::PokazNumerTelefonu, 0));
    t.push_back(B(Ust_, "gCheckBoxPokazNumerKarty", &U::gCheckBoxPokazNumerKarty, true));
    t.push_back(B(Ust_, "gCheckBoxPokazAdres", &U::gCheckBoxPokazAdres, false));
    t.push_back(B(Ust_, "PokazDaneWNaglowku", &U::PokazDaneWNaglowku, true));
    t.push_back(I(Ust_, "SzerokoscZdjecia", &U::SzerokoscZdjecia, 200));
    t.push_back(B(Ust_, "PokazPole1", &U::PokazPole1, false));
    t.push_back(B(Ust_, "ZaleceniaJakOpis", &U::ZaleceniaJakOpis, true));
    t.push_back(B(Ust_, "ZaleceniaDodajRozpoznania", &U::ZaleceniaDodajRozpoznania, false));
    t.push_back(B(Ust_, "gOpisBadaniaWiekszaCzcionka", &U::gOpisBadaniaWiekszaCzcionka, false));
    t.push_back(B(Ust_, "PokazNaglowekWskierowaniuSzpital", &U::PokazNaglowekWskierowaniuSzpital, false));
    t.push_back(B(Ust_, "PodgladDoc", &U::PodgladDoc, false));
    t.push_back(B(Ust_, "GenDocNaglowek", &U::GenDocNaglowek, true));
    t.push_back(B(Ust_, "NumerStronyStopka", &U::NumerStronyStopka, false));
    t.push_back(B(Ust_, "UkryjLinieKartaPacjenta", &U::UkryjLinieKartaPacjenta, false));
    t.push_back(B(Ust_, "gICD10Kopiuj", &U::gICD10Kopiuj, false));
    t.push_back(B(Ust_, "gRKKopiuj", &U::gRKKopiuj, false));
    t.push_back(B(Ust_, "PrzenosDoSkierowanOpisBadania", &U::PrzenosDoSkierowanOpisBadania, true));
    t.push_back(B(Ust_, "gPrzenosLekiDoZalecen", &U::gPrzenosLekiDoZalecen, true));
    t.push_back(B(Ust_, "gZaleceniaReceptaDodajIloscOpakowan", &U::gZaleceniaReceptaDodajIloscOpakowan, true));
    t.push_back(B(Ust_, "ZapiszJakoPDF", &U::ZapiszJakoPDF, true));
    t.push_back(B(Ust_, "ZapiszJakoPDFZalecenia", &U::ZapiszJakoPDFZalecenia, false));
    t.push_back(B(Ust_, "ZapiszJakoPDFOpis", &U::ZapiszJakoPDFOpis, false));
    t.push_back(B(Ust_, "ZapiszJakoPDFAutomatycznie", &U::ZapiszJakoPDFAutomatycznie, false));
    // Prescription layouts #1, #2, #3.
    t.push_back(I(Ust_, "RecpeptaAdres", &U::RecpeptaAdres, 40));
    t.push_back(I(Ust_, "RecpeptaAdres2", &U::RecpeptaAdres2, 40));
    t.push_back(I(Ust_, "RecpeptaAdres3", &U::RecpeptaAdres3, 40));
    t.push_back(I(Ust_, "RecpeptaLeki", &U::RecpeptaLeki, 70));
    t.push_back(I(Ust_, "RecpeptaLeki2", &U::RecpeptaLeki2, 70));
    t.push_back(I(Ust_, "RecpeptaLeki3", &U::RecpeptaLeki3, 70));
    t.push_back(I(Ust_, "RecpeptaData", &U::RecpeptaData, 170));
    t.push_back(I(Ust_, "RecpeptaData2", &U::RecpeptaData2, 170));
    t.push_back(I(Ust_, "RecpeptaData3", &U::RecpeptaData3, 170));
    t.push_back(I(Ust_, "RecpeptaDataRealizacji", &U::RecpeptaDataRealizacji, 185));
    t.push_back(I(Ust_, "RecpeptaDataRealizacji2", &U::RecpeptaDataRealizacji2, 185));
    t.push_back(I(Ust_, "RecpeptaDataRealizacji3", &U::RecpeptaDataRealizacji3, 185));
    t.push_back(I(Ust_, "RecpeptaLeft", &U::RecpeptaLeft, 10));
    t.push_back(I(Ust_, "RecpeptaLeft2", &U::RecpeptaLeft2, 10));
    t.push_back(I(Ust_, "RecpeptaLeft3", &U::RecpeptaLeft3, 10));
    t.push_back(I(Ust_, "ReceptaNaglowek", &U::ReceptaNaglowek, 5));
    t.push_back(I(Ust_, "ReceptaNaglowek2", &U::ReceptaNaglowek2, 5));
    t.push_back(I(Ust_, "ReceptaNaglowek3", &U::ReceptaNaglowek3, 5));
    t.push_back(S(Ust_, "ReceptaDarukarka", &U::ReceptaDarukarka));
    t.push_back(S(Ust_, "ReceptaDarukarka2", &U::ReceptaDarukarka2));
    t.push_back(S(Ust_, "ReceptaDarukarka3", &U::ReceptaDarukarka3));
    t.push_back(S(Ust_, "ReceptaDarukarkaPodajnik", &U::ReceptaDarukarkaPodajnik));
    t.push_back(S(Ust_, "ReceptaDarukarkaPodajnik2", &U::ReceptaDarukarkaPodajnik2));
    t.push_back(S(Ust_, "ReceptaDarukarkaPodajnik3", &U::ReceptaDarukarkaPodajnik3));
    t.push_back(B(Ust_, "gReceptaDrukarkaUklad1", &U::gReceptaDrukarkaUklad1, true));
    t.push_back(B(Ust_, "gReceptaDrukarkaUklad2", &U::gReceptaDrukarkaUklad2, true));
    t.push_back(B(Ust_, "gReceptaDrukarkaUklad3", &U::gReceptaDrukarkaUklad3, true));
    t.push_back(I(Ust_, "ReceptaLeftOddzial1", &U::ReceptaLeftOddzial1, 80));
    t.push_back(I(Ust_, "ReceptaLeftOddzial2", &U::ReceptaLeftOddzial2, 80));
    t.push_back(I(Ust_, "ReceptaLeftOddzial3", &U::ReceptaLeftOddzial3, 80));
    t.push_back(I(Ust_, "ReceptaTopOddzial1", &U::ReceptaTopOddzial1, 45));
    t.push_back(I(Ust_, "ReceptaTopOddzial2", &U::ReceptaTopOddzial2, 45));
    t.push_back(I(Ust_, "ReceptaTopOddzial3", &U::ReceptaTopOddzial3, 45));
    t.push_back(I(Ust_, "ReceptaTopUprawnienia1", &U::ReceptaTopUprawnienia1, 55));
    t.push_back(I(Ust_, "ReceptaTopUprawnienia2", &U::ReceptaTopUprawnienia2, 55));
    t.push_back(I(Ust_, "ReceptaTopUprawnienia3", &U::ReceptaTopUprawnienia3, 55));
    t.push_back(I(Ust_, "ReceptaTopChoroby1", &U::ReceptaTopChoroby1, 80));
    t.push_back(I(Ust_, "ReceptaTopChoroby2", &U::ReceptaTopChoroby2, 80));
    t.push_back(I(Ust_, "ReceptaTopChoroby3", &U::ReceptaTopChoroby3, 80));
    // Further prescription keys.
    t.push_back(I(Ust_, "gReceptaPapierW", &U::gReceptaPapierW, 100));
    t.push_back(I(Ust_, "gReceptaPapierH", &U::gReceptaPapierH, 210));
    t.push_back(B(Ust_, "gReceptaZmienrozmiarPapieru", &U::gReceptaZmienrozmiarPapieru, true));
    t.push_back(B(Ust_, "gUkrywajPoziomOdplatnosci", &U::gUkrywajPoziomOdplatnosci, false));
    t.push_back(B(Ust_, "RecpetaDrukujNapisPESEL", &U::RecpetaDrukujNapisPESEL, true));
    {
        // Read as an integer, held as a flag.
        KluczUstawienia k = B(Ust_, "RecpetaPodglad", &U::RecpetaPodglad, false);
        // Only Typ is changed. Flaga stays set and is what the saver looks at, so the value is
        // still written through ZapiszLogiczna.
        k.Typ = T::LogicznyLiczba;
        t.push_back(k);
    }
    // The default of true serves the constructor only; when a file is loaded, the rule works out
    // its own default from the keys found there.
    t.push_back(Regula(B(Ust_, "PelnaReceptaNIL", &U::PelnaReceptaNIL, true), RegulaKlucza::PelnaReceptaNIL));
    // eWUŚ.
    t.push_back(B(Ust_, "gEwusAktive", &U::gEwusAktive, false));
    t.push_back(S(Ust_, "gEwusUser", &U::gEwusUser));
    t.push_back(S(Ust_, "gEwusDomain", &U::gEwusDomain));
    t.push_back(S(Ust_, "gEwusType", &U::gEwusType));
    t.push_back(S(Ust_, "gEwusidWSD", &U::gEwusidWSD));
    t.push_back(Sekret(Ust_, "gEwusHaslo", &U::gEwusHaslo));
    t.push_back(B(Ust_, "gEwusWersja3", &U::gEwusWersja3, false));
    t.push_back(B(Ust_, "gEwusMFA", &U::gEwusMFA, false));
    t.push_back(Sekret(Ust_, "gEwusMFASecret", &U::gEwusMFASecret));
    t.push_back(B(Ust_, "gEwusAutoCheck", &U::gEwusAutoCheck, true));
    t.push_back(B(Ust_, "gEwusAutoLogout", &U::gEwusAutoLogout, false));
    t.push_back(S(Ust_, "gEwusFolder", &U::gEwusFolder));
    t.push_back(S(Ust_, "gEwusSerwer", &U::gEwusSerwer));
    t.push_back(S(Ust_, "gEwusSerwerNS", &U::gEwusSerwerNS));
    // Program behaviour and defaults.
    t.push_back(B(Ust_, "AutoSlownik", &U::AutoSlownik, false));
    t.push_back(B(Ust_, "UstawKursorZaWklejanyTekst", &U::UstawKursorZaWklejanyTekst, true));
    t.push_back(B(Ust_, "gSprawdzPisownie", &U::gSprawdzPisownie, true));
    t.push_back(B(Ust_, "gSkanujOfline", &U::gSkanujOfline, false));
    t.push_back(B(Ust_, "gStareBadaniaLab", &U::gStareBadaniaLab, false));
    t.push_back(B(Ust_, "gCheckBoxAutomatycznieAktualizujZaleceniaRecepta",
                  &U::gCheckBoxAutomatycznieAktualizujZaleceniaRecepta, true));
    t.push_back(B(Ust_, "MaxOnStart", &U::MaxOnStart, true));
    t.push_back(Sekret(Ust_, "BazaHaslo", &U::BazaHaslo));
    t.push_back(S(Ust_, "NazwaPole1", &U::NazwaPole1, "Atrybut 1"));
    t.push_back(S(Ust_, "NazwaPole2", &U::NazwaPole2, "Atrybut 2"));
    t.push_back(S(Ust_, "NazwaOpisPole1", &U::NazwaOpisPole1, "Atrybut 3"));
    t.push_back(S(Ust_, "NazwaOpisPole2", &U::NazwaOpisPole2, "Atrybut 4"));
    t.push_back(S(Ust_, "Miejscowosc", &U::Miejscowosc));
    t.push_back(S(Ust_, "OddzialNFZ", &U::OddzialNFZ));
    t.push_back(S(Ust_, "NazwaPoradni", &U::NazwaPoradni, "..zmień w ustawieniach programu.."));
    // The photo editor every desktop of ours can be expected to have in place of the system's paint program.
    t.push_back(S(Ust_, "ProgramEdycjaZdjec", &U::ProgramEdycjaZdjec, "/usr/bin/gimp"));
    t.push_back(S(Ust_, "FolderNasluch", &U::FolderNasluch));
    t.push_back(B(Ust_, "FolderNasluchUsun", &U::FolderNasluchUsun, false));
    t.push_back(B(Ust_, "AddPictureWithPESEL", &U::AddPictureWithPESEL, false));
    t.push_back(S(Ust_, "ZdjeciaKartaNazwa", &U::ZdjeciaKartaNazwa, "Zdjęcia"));
    // Visit kinds: the older default names first, since they change the defaults of the names.
    t.push_back(Regula(Pusty(Ust_, "DomyslnaNazwaWizyty", T::Tekst), RegulaKlucza::DawnaNazwaWizyty, 0));
    t.push_back(Regula(Pusty(Ust_, "DomyslnaNazwaWizyty2", T::Tekst), RegulaKlucza::DawnaNazwaWizyty, 1));
    // Adds 15 rows, grouped by kind: WizytaPokaz_1, WizytaSzablon_1, WizytaNazwa_1, then the same
    // three for kind 2 and so on.
    for (int n = 1; n <= 5; ++n) {
        t.push_back(Wizyta(kPokaz[n - 1], T::LogicznyLiczba, n));
        t.push_back(Wizyta(kSzablon[n - 1], T::Tekst, n));
        t.push_back(Wizyta(kNazwa[n - 1], T::Tekst, n));
    }
    // Choices remembered by other windows.
    t.push_back(S(Ust_, "BackupFolder", &U::BackupFolder));
    t.push_back(B(Ust_, "DrukujZdjecia", &U::DrukujZdjecia, false));
    t.push_back(B(Ust_, "SelectWithCtrl", &U::SelectWithCtrl, true));
    t.push_back(I(Ust_, "FiltrWizyty2", &U::FiltrWizyty2, 0, T::Indeks));
    t.push_back(I(Ust_, "FakturaAsk", &U::FakturaAsk, 1));
    t.push_back(S(Ust_, "BadaniaHide", &U::BadaniaHide));
    t.push_back(S(Ust_, "NazwaDokumentuZgody", &U::NazwaDokumentuZgody, "Oświadczenie"));
    t.push_back(B(Ust_, "SkierowaniaDrukRecepta", &U::SkierowaniaDrukRecepta, false));
    t.push_back(B(Ust_, "SkierowaniaLabDrukRecepta", &U::SkierowaniaLabDrukRecepta, false));
    t.push_back(S(Ust_, "PlikSzkicu", &U::PlikSzkicu));
    t.push_back(I(Ust_, "SzkicuKolorPunkt", &U::SzkicuKolorPunkt, 16711680, T::Kolor));
    t.push_back(I(Ust_, "SzkicuKolorTekst", &U::SzkicuKolorTekst, 0, T::Kolor));
    // Sections in the order a fresh file gets them.
    t.push_back(B("Aktualizacja", "Auto", &U::Auto, true));
    // Has no member to be loaded into. The row lets KluczSprawdz find the section and key by the
    // same table as the other settings.
    t.push_back(Regula(Pusty("Aktualizacja", "Sprawdz", T::Liczba), RegulaKlucza::Wlasny));
    t.push_back(B("SkierowanieSzpital", "InformacjaDrugaStrona", &U::InformacjaDrugaStrona, false));
    t.push_back(B("SkierowanieSzpital", "WydrukZwarty", &U::WydrukZwarty, false));
    t.push_back(B("Rejestracja", "Zdalna", &U::Zdalna, false));
    t.push_back(S("Rejestracja", "Baza", &U::Baza));
    t.push_back(S("Rejestracja", "Stanowisko", &U::Stanowisko));
    t.push_back(S("Rejestracja", "NakiedyAdres", &U::NakiedyAdres));
    t.push_back(S("Rejestracja", "NakiedyDomena", &U::NakiedyDomena, "Nakiedy"));
    t.push_back(S("Rejestracja", "NakiedyPlikCA", &U::NakiedyPlikCA));
    t.push_back(S("Siec", "PlikCA", &U::PlikCA));
    t.push_back(S("P1", "HostProdukcyjny", &U::HostProdukcyjny));
    t.push_back(S("P1", "HostIntegracyjny", &U::HostIntegracyjny));
    t.push_back(S("P1", "Domena", &U::Domena));
    t.push_back(S("ZdarzeniaMedyczne", "AdresZmian", &U::AdresZmian));
    t.push_back(S("ZdarzeniaMedyczne", "AdresInstrukcji", &U::AdresInstrukcji));
    t.push_back(S("SignOnTab", "UserName", &U::UserName));
    t.push_back(S("SignOnTab", "UserID", &U::UserID));
    // Registration and calendar view; the custom kinds' sections follow the five colours.
    using KS = KoloryStatusowRezerwacji;
    t.push_back(K("RezerwacjaNowa", &KS::RezerwacjaNowa, 16777215));
    t.push_back(K("RezerwacjaPotwierdzona", &KS::RezerwacjaPotwierdzona, 16711680));
    t.push_back(K("RezerwacjaZakonczona", &KS::RezerwacjaZakonczona, 8421504));
    t.push_back(K("RezerwacjaNotatka", &KS::RezerwacjaNotatka, quint32(-16777192)));  // system colour 24
    // Must stay the last colour: KoniecKolorow recognises this row, and the CustomItem sections
    // are read and written right after it. A new status colour belongs above it.
    t.push_back(K("RezerwacjaZaplacona", &KS::RezerwacjaZaplacona, 32768));
    t.push_back(S(Ust_, "NazwaUslugiDom", &U::NazwaUslugiDom));
    t.push_back(B(Ust_, "RezerwacjaOdPoniedzialku", &U::RezerwacjaOdPoniedzialku, false));
    t.push_back(B(Ust_, "GrupowanieStanowisk", &U::GrupowanieStanowisk, true));
    t.push_back(B(Ust_, "gPrzestawLiczbeDni", &U::gPrzestawLiczbeDni, true));
    t.push_back(B(Ust_, "gAutomatycznaSzerokoscKolumn", &U::gAutomatycznaSzerokoscKolumn, false));
    t.push_back(I(Ust_, "RezerwacjaLiczbaDni", &U::RezerwacjaLiczbaDni, 7));
    // Mail.
    t.push_back(S("Poczta", "SMTPSerwer", &U::SMTPSerwer));
    t.push_back(I("Poczta", "SMTPPort", &U::SMTPPort, 587));
    t.push_back(B("Poczta", "gSMTPSSL", &U::gSMTPSSL, false));
    t.push_back(S("Poczta", "SMTPUser", &U::SMTPUser));
    // The password row may stand before its SMTPPassSave flag, because loading a secret does not
    // consult the flag. It matters only when secrets are stored or moved, and by then both values
    // are loaded.
    t.push_back(Sekret("Poczta", "SMTPPass", &U::SMTPPass, &U::SMTPPassSave));
    t.push_back(B("Poczta", "SMTPPassSave", &U::SMTPPassSave, false));
    t.push_back(S("Poczta", "SMTPOd", &U::SMTPOd, "nazwa wysyłającego e-mail"));
    t.push_back(S("Poczta", "SMTPEmail", &U::SMTPEmail, "zwrotny adres e-mail"));
    t.push_back(S("Poczta", "SMTPKopiaDo", &U::SMTPKopiaDo));
    t.push_back(S("Poczta", "gDomyslnyAdresat", &U::gDomyslnyAdresat));
    t.push_back(S("Poczta", "gPOPServer", &U::gPOPServer));
    t.push_back(S("Poczta", "gPOPPort", &U::gPOPPort, "110"));
    t.push_back(S("Poczta", "gIDNadawcy", &U::gIDNadawcy));
    // Telemedicine.
    t.push_back(B("TeleWizyta", "PDFActvateProtection", &U::PDFActvateProtection, true));
    t.push_back(B("TeleWizyta", "TeleWizytaCheckBoxPDFProtected", &U::TeleWizytaCheckBoxPDFProtected, true));
    t.push_back(I("TeleWizyta", "gTeleWizytaCheckBoxPESELLiczbaCyfr", &U::gTeleWizytaCheckBoxPESELLiczbaCyfr, 0,
                  T::Indeks));
    t.push_back(B("TeleWizyta", "gTeleAddInfoSzyfr", &U::gTeleAddInfoSzyfr, true));
    t.push_back(B("TeleWizyta", "GenerujOpisJakoPDF", &U::GenerujOpisJakoPDF, true));
    t.push_back(B("TeleWizyta", "WizytaPDFTylkoZalecenia", &U::WizytaPDFTylkoZalecenia, false));
    t.push_back(B("TeleWizyta", "WlasneSzablonyMaili", &U::WlasneSzablonyMaili, false));
    t.push_back(S("Przelewy24", "TeleWizytaP24DaneKonta", &U::TeleWizytaP24DaneKonta));
    t.push_back(Sekret("Przelewy24", "TeleWizytaP24KluczApi", &U::TeleWizytaP24KluczApi));
    // Reminders.
    t.push_back(B("Powiadomienie", "SMSWyslij", &U::SMSWyslij, false));
    t.push_back(B("Powiadomienie", "MAILWyslij", &U::MAILWyslij, true));
    t.push_back(I("Powiadomienie", "SMSSzablon", &U::SMSSzablon, -1));
    t.push_back(I("Powiadomienie", "MAILSzablon", &U::MAILSzablon, -1));
    t.push_back(I("Powiadomienie", "SMSLiczbaDni", &U::SMSLiczbaDni, 2));
    t.push_back(I("Powiadomienie", "MAILLiczbaDni", &U::MAILLiczbaDni, 3));
    // SMS gateway.
    t.push_back(S("SMS", "SMSUser", &U::SMSUser));
    t.push_back(Sekret("SMS", "SMSPass", &U::SMSPass, &U::SMSZapiszHaslo));
    t.push_back(B("SMS", "SMSZapiszHaslo", &U::SMSZapiszHaslo, false));
    t.push_back(S("SMS", "SMSFrom", &U::SMSFrom));
    t.push_back(B("SMS", "SMSeco", &U::SMSeco, true));
    t.push_back(B("SMS", "SMSZamienOgonki", &U::SMSZamienOgonki, true));
    t.push_back(S("SMS", "SMSHost", &U::SMSHost));
    // Outside programs.
    t.push_back(Regula(S("Faktura", "Plik", &U::FakturaPlik), RegulaKlucza::ProgramFaktura));
    t.push_back(S("Faktura", "TypDokumentu", &U::TypDokumentu, "5"));
    t.push_back(S("Faktura", "PKWiU", &U::PKWiU, "85.12"));
    t.push_back(B("Faktura", "gFakturaTylkoProcedury", &U::gFakturaTylkoProcedury, true));
    t.push_back(S("Faktura", "FakturaWWW", &U::FakturaWWW));
    t.push_back(S(Ust_, "PomocAnkietyAdres", &U::PomocAnkietyAdres));
    t.push_back(S(Ust_, "AdresPUE", &U::AdresPUE, "https://www.zus.pl/portal/logowanie.npi"));
    t.push_back(Regula(S("Recepty", "Plik", &U::ReceptyPlik), RegulaKlucza::ProgramRecepty));
    // Like Sprawdz, a row without a member. KluczFolderBazy depends on it being in the table.
    t.push_back(Regula(Pusty("Baza", "Folder", T::Tekst), RegulaKlucza::Wlasny));
    return t;
}

bool KoniecKolorow(const KluczUstawienia& k)
{
    // Compares member pointers, so rows that are not status colours, whose pointer is null, give
    // false.
    return k.KolorStatusu == &KoloryStatusowRezerwacji::RezerwacjaZaplacona;
}

/// WizytaSzablon_n (the menu caption) rather than WizytaNazwa_n (the default name).
bool JestSzablonem(const KluczUstawienia& k)
{
    // The 14 characters compared are the whole prefix with its underscore, so the digit after it
    // does not matter. This is the only thing that tells the two text rows of a visit kind apart,
    // so the key names cannot be changed freely.
    return qstrncmp(k.Klucz, "WizytaSzablon_", 14) == 0;
}

QString ZUtf8(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

const std::vector<KluczUstawienia>& TabelaUstawien()
{
    // Built once, on the first call, and not changed afterwards. References and pointers to its
    // rows therefore stay valid for the rest of the run, and ZnajdzKlucz and the two functions
    // after it hand them out.
    static const std::vector<KluczUstawienia> tabela = ZbudujTabele();
    return tabela;
}

const KluczUstawienia* ZnajdzKlucz(const QString& sekcja, const QString& klucz)
{
    // A plain search from the top, ignoring letter case in both names; the first match wins and an
    // unknown pair gives null, which the caller must expect.
    for (const KluczUstawienia& k : TabelaUstawien())
        if (k.NazwaSekcji().compare(sekcja, Qt::CaseInsensitive) == 0 &&
            k.NazwaKlucza().compare(klucz, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

const KluczUstawienia& KluczFolderBazy()
{
    // Dereferenced without a test, which holds as long as ZbudujTabele keeps its row for this
    // section and key. Removing or renaming that row means changing this function too.
    return *ZnajdzKlucz(QStringLiteral("Baza"), QStringLiteral("Folder"));
}

const KluczUstawienia& KluczSprawdz()
{
    return *ZnajdzKlucz(QStringLiteral("Aktualizacja"), QStringLiteral("Sprawdz"));
}

QVariant KluczUstawienia::Domyslna() const
{
    // Text is told by Typ, but a flag by its member pointer, so RecpetaPodglad gives a bool
    // although its type is LogicznyLiczba. Everything else gives the int, colours in their signed
    // form.
    if (Typ == TypKlucza::Tekst)
        return ZUtf8(DomyslnyTekst);
    if (Flaga)
        return DomyslnaLiczba != 0;
    return DomyslnaLiczba;
}

CelUstawien CelProgramu()
{
    // Only references are bundled: copying a CelUstawien copies no settings, and whatever is
    // written through it lands in the live objects. Code that should leave those alone fills in a
    // CelUstawien with objects of its own, as the constructor does with its local colours.
    return CelUstawien{Ust, KoloryRezerwacji(), RezCustoms()};
}

QVariant WartoscKlucza(const CelUstawien& cel, const KluczUstawienia& k)
{
    // The first holder found decides the type of the result: a signed int for a colour, then bool,
    // int or text. Rows without any holder, such as the older visit names, end in an invalid
    // QVariant.
    const Ustawienia& u = cel.U;
    if (k.KolorStatusu)
        return qint32(cel.Kolory.*k.KolorStatusu);
    if (k.Flaga)
        return u.*k.Flaga;
    if (k.Liczba)
        return u.*k.Liczba;
    if (k.Tekst)
        return u.*k.Tekst;
    if (k.RodzajWizyty > 0) {
        const int i = k.RodzajWizyty - 1;
        if (k.Typ == TypKlucza::LogicznyLiczba)
            return u.RodzajeWizytWlaczone[std::size_t(i)];
        const QStringList& lista = JestSzablonem(k) ? u.RodzajeWizyt.Menu : u.RodzajeWizyt.Nazwy;
        // value() gives an empty string when the list is shorter than the kind asked for, where
        // indexing would go out of range.
        return lista.value(i);
    }
    return QVariant();
}

void UstawWartoscKlucza(const CelUstawien& cel, const KluczUstawienia& k, const QVariant& wartosc)
{
    // The reverse of WartoscKlucza, with the same order of tests; the two have to be changed
    // together. A row without a holder is silently left alone.
    Ustawienia& u = cel.U;
    if (k.KolorStatusu)
        cel.Kolory.*k.KolorStatusu = quint32(wartosc.toInt());
    else if (k.Flaga)
        u.*k.Flaga = wartosc.toBool();
    else if (k.Liczba)
        u.*k.Liczba = wartosc.toInt();
    else if (k.Tekst)
        u.*k.Tekst = wartosc.toString();
    else if (k.RodzajWizyty > 0) {
        const int i = k.RodzajWizyty - 1;
        if (k.Typ == TypKlucza::LogicznyLiczba) {
            u.RodzajeWizytWlaczone[std::size_t(i)] = wartosc.toInt();
            return;
        }
        QStringList& lista = JestSzablonem(k) ? u.RodzajeWizyt.Menu : u.RodzajeWizyt.Nazwy;
        // Fills the gap before writing past the end of the list. With 2 entries and kind 5, i is
        // 4: three empty strings are added and the last of them is then overwritten, leaving
        // entries 2 and 3 empty.
        while (lista.size() <= i)
            lista << QString();
        lista[i] = wartosc.toString();
    }
}

DomyslneProgramy DomyslneProgramyWine()
{
    // Only puts together candidate paths inside the Wine prefix; nothing is looked up on the disk
    // yet. The loader does that through Istnieje, and only for a program whose path is empty, so a
    // caller can pass other lists or another test.
    QString prefiks = qEnvironmentVariable("WINEPREFIX");
    // Covers a variable that is not set as well as one set to nothing; both mean Wine's usual
    // folder in the home directory.
    if (prefiks.isEmpty())
        prefiks = QDir::homePath() + QStringLiteral("/.wine");
    const QString c = prefiks + QStringLiteral("/drive_c/");
    DomyslneProgramy p;
    p.Faktura = QStringList{c + QStringLiteral("Program Files/Brenvo/Faktura.exe"),
                            c + QStringLiteral("Program Files (x86)/Brenvo/Faktura.exe")};
    p.Recepty = QStringList{c + QStringLiteral("Program Files/Ostrel/Ostrel.exe"),
                            c + QStringLiteral("Program Files (x86)/Ostrel/Ostrel.exe")};
    p.Istnieje = [](const QString& sciezka) { return QFileInfo(sciezka).isFile(); };
    return p;
}

bool EwusPlatformaTestowa(const QString& uzytkownik)
{
    // Letter case and position count: "TEST1" is a test account, "test1" and " TEST1" are not.
    return uzytkownik.startsWith(QLatin1String("TEST"), Qt::CaseSensitive);
}

bool PoprawnyHost(const QString& host)
{
    // A colon at the end announces a port that is not given, so it is refused before the address
    // is parsed.
    if (host.isEmpty() || host.endsWith(QLatin1Char(':')))
        return false;
    for (const QChar c : host)
        if (c.unicode() <= ' ' || c.unicode() == 0x7f || c.isSpace() || QStringLiteral("/\\@?#%").contains(c))
            return false;
    // Strict mode makes QUrl reject a malformed host instead of repairing it. Port -1 means that
    // none was written and is accepted; "abc:8443" passes, while "abc:0" fails the range.
    const QUrl url(QStringLiteral("https://") + host, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() && url.path().isEmpty() &&
           (url.port() == -1 || (url.port() >= 1 && url.port() <= 65535));
}

// Ends both refusals of CzytajWpisHosta, so the user reads the same description of a correct entry
// whichever mistake was made.
const QString kPostacHosta =
    QStringLiteral("Oczekiwana postać: nazwa serwera lub jego adres IP, z numerem portu po dwukropku, gdy inny niż "
                   "443 (np. serwer.example.pl lub serwer.example.pl:8443), albo adres https:// tego serwera.");

WpisHosta CzytajWpisHosta(const QString& wpis, const QString& czego, const QString& karta, const QString& pole)
{
    // Exactly one part of the result is filled: the host when the entry can be used, or else a
    // message that says what is wrong and where to set it. The checks go from an empty entry
    // through a bare host to an https address, and what is left is refused.
    const QString t = wpis.trimmed();
    const QString miejsce = MiejsceUstawienia(karta, pole);
    if (t.isEmpty())
        return {{}, QStringLiteral("Nie ustawiono ") + czego + QStringLiteral(". ") + miejsce};
    if (PoprawnyHost(t))
        return {t, {}};
    const qsizetype koniecSchematu = t.indexOf(QLatin1String("://"));
    const QString schemat = koniecSchematu > 0 ? t.left(koniecSchematu).toLower() : QString();
    if (schemat == QLatin1String("https")) {
        QString host = t.mid(koniecSchematu + 3);
        // One closing slash is forgiven, as browsers add it when an address is copied. A second
        // slash or a real path stays in the text and makes PoprawnyHost refuse it.
        if (host.endsWith(QLatin1Char('/')))
            host.chop(1);
        if (PoprawnyHost(host))
            return {host, {}};
    }
    const QString pokazany = TekstDoKomunikatu(t);
    // An http address gets a message of its own and is not quietly changed to https. Giving arg()
    // both texts at once fills the places in one pass, so a "%2" typed by the user is shown as
    // typed.
    if (schemat == QLatin1String("http"))
        return {{},
                QStringLiteral("W polu \"%1\" wpisano adres „%2”: program łączy się z tym serwerem tylko przez "
                               "połączenie szyfrowane (TLS), więc adres zaczynający się od http:// nie może być użyty. ")
                        .arg(pole, pokazany)
                    + kPostacHosta + QLatin1Char(' ') + miejsce};
    return {{}, QStringLiteral("W polu \"%1\" wpisano „%2”, co nie jest adresem serwera. ").arg(pole, pokazany)
                    + kPostacHosta + QLatin1Char(' ') + miejsce};
}

QString KomunikatHostaP1(const QString& host)
{
    return QStringLiteral("Nieprawidłowy adres platformy P1: ") + host;
}


}  // namespace mir

using namespace mir;



// Gives a new object the table's defaults, so it can be used even when no file is ever loaded. The
// lists of visit kinds are filled first, and the rows of the table then write over their entries.
Ustawienia::Ustawienia()
{
    RodzajeWizyt.Menu = WbudowaneRodzajeWizyt();
    RodzajeWizyt.Nazwy = WbudowaneRodzajeWizyt();
    RodzajeWizytWlaczone.fill(1);
    // The status colours start at their defaults where they are kept.
    KoloryStatusowRezerwacji kolory;
    // CelUstawien needs something to refer to for colours and custom kinds. These locals only fill
    // those places: colour rows are skipped below, so nothing is written to them. CelProgramu
    // would not do here, since it points at Ust and not at the object being built.
    RezCustomsList wlasne;
    const CelUstawien cel{*this, kolory, wlasne};
    for (const KluczUstawienia& k : TabelaUstawien())
        if (!KluczWlasny(k) && k.Regula != RegulaKlucza::DawnaNazwaWizyty && !k.KolorStatusu)
            UstawWartoscKlucza(cel, k, k.Domyslna());
}

// Refreshes the kinds already in the list; it neither adds nor removes any. The section comes from
// the number of the item and not from its position, so number 3 reads CustomItem_3 wherever it
// stands. The present name and colour serve as defaults, so a missing key leaves them unchanged.
void WczytajRodzajeRezerwacji(RezCustomsList* lista, const PlikIni* plik)
{
    if (!lista || !plik)
        return;
    for (int i = 0; i < lista->Ilosc(); ++i) {
        RezCustomItem& r = lista->Pozycja(i);
        const QString sekcja = QStringLiteral("CustomItem_") + QString::number(r.numer);
        r.nazwa = plik->CzytajTekst(sekcja, QStringLiteral("Name"), r.nazwa);
        r.kolor = quint32(plik->CzytajLiczbe(sekcja, QStringLiteral("Color"), qint32(r.kolor)));
    }
}

// The counterpart of WczytajRodzajeRezerwacji, with the same sections and the same signed form of
// the colour. It does not call ZapiszPlik; that is left to the caller. Sections of numbers no
// longer in the list are not removed.
void ZapiszRodzajeRezerwacji(const RezCustomsList* lista, PlikIni* plik)
{
    if (!lista || !plik)
        return;
    for (int i = 0; i < lista->Ilosc(); ++i) {
        const RezCustomItem& r = lista->Pozycja(i);
        const QString sekcja = QStringLiteral("CustomItem_") + QString::number(r.numer);
        plik->ZapiszTekst(sekcja, QStringLiteral("Name"), r.nazwa);
        plik->ZapiszLiczbe(sekcja, QStringLiteral("Color"), qint32(r.kolor));
    }
}

void WczytajUstawienia(const CelUstawien& cel, const PlikIni& plik, SecretStore* sekrety, const DomyslneProgramy& programy)
{
    Ustawienia& u = cel.U;
    // Each row is handled by the first branch that fits: skipped, secret, special rule, visit
    // kind, and last the plain types. The `continue` statements inside the switch go on to the
    // next row, while `break` falls through to the branches below it.
    for (const KluczUstawienia& k : TabelaUstawien()) {
        if (KluczWlasny(k))
            continue;
        const QString sekcja = k.NazwaSekcji();
        const QString klucz = k.NazwaKlucza();
        if (k.Sekret) {
            // The store holds what we saved; a value still in the file is from before the move
            // (or from a run whose store could not take it).
            QString wartosc;
            // Anything but Ok, whether the store has no such entry or cannot be reached, leads to
            // the file. A null store does the same, so loading works without a keyring.
            if (!sekrety || sekrety->get(k.NazwaSekretu(), &wartosc) != SecretStore::Wynik::Ok)
                wartosc = plik.CzytajTekst(sekcja, klucz, QString());
            u.*k.Tekst = wartosc;
            continue;
        }
        switch (k.Regula) {
        case RegulaKlucza::DawnaNazwaWizyty: {
            // Changes the held name before the WizytaNazwa rows are reached, which then take it as
            // their default. With "Kontrola" under DomyslnaNazwaWizyty2 and no WizytaNazwa_2, kind
            // 2 is called "Kontrola"; with both keys, WizytaNazwa_2 wins.
            const QString dawna = plik.CzytajTekst(sekcja, klucz, QString());
            if (!dawna.isEmpty() && k.Indeks < u.RodzajeWizyt.Nazwy.size())
                u.RodzajeWizyt.Nazwy[k.Indeks] = dawna;
            continue;
        }
        case RegulaKlucza::PelnaReceptaNIL: {
            // An installation used before (it has prescription positions) keeps printing on forms.
            const bool domyslna = !plik.IstniejeKlucz(sekcja, QStringLiteral("RecpeptaAdres"));
            // A value in the file is always obeyed; RecpeptaAdres only picks the default. A file
            // with neither key gives true, one with RecpeptaAdres alone gives false. Saving writes
            // both keys, so the choice made at the first load is kept from then on.
            u.*k.Flaga = plik.CzytajLogiczna(sekcja, klucz, domyslna);
            continue;
        }
        case RegulaKlucza::ProgramFaktura:
        case RegulaKlucza::ProgramRecepty: {
            QString wartosc = plik.CzytajTekst(sekcja, klucz, ZUtf8(k.DomyslnyTekst));
            // The search is for an empty path only, and needs a test function; without one the
            // path simply stays empty.
            if (wartosc.isEmpty() && programy.Istnieje) {
                const QStringList& kandydaci =
                    k.Regula == RegulaKlucza::ProgramFaktura ? programy.Faktura : programy.Recepty;
                // The loop does not stop at the first hit, so with both paths present the later
                // one in the list is kept.
                for (const QString& c : kandydaci)
                    if (programy.Istnieje(c))
                        wartosc = c;
            }
            u.*k.Tekst = wartosc;
            continue;
        }
        default:
            break;
        }
        if (k.RodzajWizyty > 0) {
            // The held value (built-in, or the older key's) is the default.
            const QVariant biezaca = WartoscKlucza(cel, k);
            if (k.Typ == TypKlucza::Tekst)
                UstawWartoscKlucza(cel, k, plik.CzytajTekst(sekcja, klucz, biezaca.toString()));
            else
                UstawWartoscKlucza(cel, k, plik.CzytajLiczbe(sekcja, klucz, biezaca.toInt()));
            continue;
        }
        switch (k.Typ) {
        case TypKlucza::Tekst:
            u.*k.Tekst = plik.CzytajTekst(sekcja, klucz, ZUtf8(k.DomyslnyTekst));
            break;
        case TypKlucza::Logiczny:
        case TypKlucza::LogicznyLiczba:
        case TypKlucza::Liczba:
        case TypKlucza::Indeks:
        case TypKlucza::Kolor: {
            // The table default is returned for a missing key. For a flag, any number other than 0
            // counts as true; integers and colours go through UstawWartoscKlucza, which finds the
            // right holder.
            const int liczba = plik.CzytajLiczbe(sekcja, klucz, k.DomyslnaLiczba);
            if (k.Flaga)
                u.*k.Flaga = liczba != 0;
            else
                UstawWartoscKlucza(cel, k, liczba);
            break;
        }
        }
        // Reached once in a pass, after the last colour row. The saver has the same step at the
        // same row, which keeps the order of sections equal in both directions.
        if (KoniecKolorow(k))
            WczytajRodzajeRezerwacji(&cel.Wlasne, &plik);
    }
}

namespace {

/// The value a secret is kept with: empty while its "remember" flag is off.
QString WartoscDoZapamietania(const Ustawienia& u, const KluczUstawienia& k)
{
    // A null ZapisujGdy means there is no such choice and the value counts as it is. The callers
    // treat the empty result as "nothing to keep", which is how switching the flag off leads to
    // the stored password being removed.
    if (k.ZapisujGdy && !(u.*k.ZapisujGdy))
        return QString();
    return u.*k.Tekst;
}

}  // namespace

namespace mir {

// Brings the store into line with the held values and returns the names it did not take; an empty
// list means all is well. With a null store, every secret that should be remembered is returned,
// so the caller can warn about it.
QStringList ZapamietajSekrety(const CelUstawien& cel, SecretStore* sekrety)
{
    QStringList nieprzyjete;
    for (const KluczUstawienia& k : TabelaUstawien()) {
        if (!k.Sekret)
            continue;
        const QString wartosc = WartoscDoZapamietania(cel.U, k);
        // Removing is needed and not just skipping: a password cleared by the user, or no longer
        // to be remembered, would otherwise come back from the store at the next load.
        if (wartosc.isEmpty()) {
            // Nothing to remember; a store that cannot forget holds nothing we could reach either.
            if (sekrety)
                sekrety->remove(k.NazwaSekretu());
            continue;
        }
        if (!sekrety || !sekrety->set(k.NazwaSekretu(), wartosc))
            nieprzyjete << k.NazwaSekretu();
    }
    return nieprzyjete;
}

bool NadazajZapamietanymHaslemBazy(const QString& haslo, QStringList& uwagi)
{
    // An empty remembered password means the user did not ask for it to be kept, so a changed one
    // is not stored either. An equal one needs no work.
    if (Ust.BazaHaslo.isEmpty() || Ust.BazaHaslo == haslo)
        return false;
    Ust.BazaHaslo = haslo;
    // All secrets in the table are stored again, not only this one, so `uwagi` may also name
    // others that were refused. The result is still true then: the value in Ust has changed even
    // if the store did not take it.
    const QStringList nieprzyjete = ZapamietajSekrety(CelProgramu(), Sejf());
    if (!nieprzyjete.isEmpty())
        uwagi << KomunikatNiezapamietanychSekretow(nieprzyjete, true);
    return true;
}

QString NazwaSekretuDlaUzytkownika(const QString& nazwaSekretu)
{
    // Keyed by section and key joined with a slash. A new Sekret row needs an entry here as well;
    // without one the user is shown the raw name, which is what an unknown name returns.
    static const std::pair<const char*, const char*> nazwy[] = {
        {"Ustawienia/BazaHaslo", "hasło do bazy danych"},
        {"Ustawienia/gEwusHaslo", "hasło do systemu eWUŚ"},
        {"Ustawienia/gEwusMFASecret", "sekret kodów jednorazowych (TOTP) eWUŚ"},
        {"Poczta/SMTPPass", "hasło do serwera poczty (SMTP)"},
        {"SMS/SMSPass", "hasło do bramki SMS"},
        {"Przelewy24/TeleWizytaP24KluczApi", "klucz API Przelewy24"},
    };
    for (const auto& [klucz, nazwa] : nazwy)
        if (nazwaSekretu.compare(QLatin1String(klucz), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(nazwa);
    return nazwaSekretu;
}

QString KomunikatNiezapamietanychSekretow(const QStringList& nazwySekretow, bool trwaPraca, const QStringList& wPliku,
                                          const QString& plikUstawien)
{
    // No names, no message: callers may pass the list on without testing it first, and get an
    // empty text when everything was stored.
    if (nazwySekretow.isEmpty())
        return QString();
    const auto lista = [](const QStringList& nazwy) {
        QString t;
        for (const QString& n : nazwy)
            t += QStringLiteral("\n- ") + NazwaSekretuDlaUzytkownika(n);
        return t;
    };
    // Splits the names by what happens to them after a restart: `jawne` can still be read from the
    // file, `pozostale` must be typed again. With A and B refused and only B in `wPliku`, the full
    // text lists both, then B with the path of the file, then the closing sentence about the rest.
    QStringList jawne, pozostale;
    for (const QString& n : nazwySekretow)
        (wPliku.contains(n, Qt::CaseInsensitive) ? jawne : pozostale) << n;
    QString tekst = QStringLiteral("Systemowy magazyn haseł jest niedostępny. Nie zapamiętano:") + lista(nazwySekretow);
    tekst += QStringLiteral("\n\n");
    if (trwaPraca)
        tekst += QStringLiteral("Program używa tych danych do końca bieżącej pracy. ");
    // The common case ends here. The plain statement that passwords are not in the file may be
    // made only when none of the refused ones is.
    if (jawne.isEmpty()) {
        tekst += QStringLiteral("Hasła nie są zapisywane w pliku ustawień, więc po ponownym uruchomieniu programu "
                                "trzeba je wpisać jeszcze raz.");
        return tekst;
    }
    // A file from an older version still holds them: saying they are not in it would be false.
    tekst += QStringLiteral("Plik ustawień z wcześniejszej wersji programu nadal przechowuje jawnym tekstem:")
             + lista(jawne) + QStringLiteral("\nPlik: ") + QDir::toNativeSeparators(plikUstawien)
             + QStringLiteral("\nProgram przeniesie je do systemowego magazynu haseł i usunie z tego pliku, gdy magazyn "
                              "będzie dostępny; do tego czasu może je odczytać każdy, kto ma dostęp do pliku.");
    if (!pozostale.isEmpty())
        tekst += QStringLiteral("\n\nPozostałych haseł program nie zapisuje w pliku ustawień, więc po ponownym "
                                "uruchomieniu programu trzeba je wpisać jeszcze raz.");
    return tekst;
}

// Counts a secret only when its key has text; a key left empty gives nothing away and is not
// listed. It reads through the given object, so keys deleted from that object but not yet from the
// disk are not seen.
QStringList SekretyWPliku(const PlikIni& plik)
{
    QStringList nazwy;
    for (const KluczUstawienia& k : TabelaUstawien())
        if (k.Sekret && !plik.CzytajTekst(k.NazwaSekcji(), k.NazwaKlucza(), QString()).isEmpty())
            nazwy << k.NazwaSekretu();
    return nazwy;
}

// Takes secrets out of the settings file and returns the names whose values are still in it. The
// value moved is the one held in `cel`, so the settings must be loaded first; otherwise empty
// values would make the keys be deleted with nothing stored.
QStringList PrzeniesSekretyDoMagazynu(const CelUstawien& cel, PlikIni& plik, SecretStore* sekrety)
{
    QStringList wPliku;
    // Set only when a key was deleted, so a file with nothing to move is not rewritten. If writing
    // fails, `plik` no longer has the deleted keys although the disk does, and the answer is
    // therefore taken from a fresh reading.
    bool zmieniony = false;
    for (const KluczUstawienia& k : TabelaUstawien()) {
        if (!k.Sekret || !plik.IstniejeKlucz(k.NazwaSekcji(), k.NazwaKlucza()))
            continue;
        // An empty value, or one not to be remembered, has nothing to move: the key just goes.
        const QString wartosc = WartoscDoZapamietania(cel.U, k);
        // The store is asked before the key is deleted below, never after, so a refusal leaves the
        // value where it was. An empty key in the file is not reported, as it holds no secret.
        if (!wartosc.isEmpty() && (!sekrety || !sekrety->set(k.NazwaSekretu(), wartosc))) {
            if (!plik.CzytajTekst(k.NazwaSekcji(), k.NazwaKlucza(), QString()).isEmpty())
                wPliku << k.NazwaSekretu();
            continue;
        }
        plik.UsunKlucz(k.NazwaSekcji(), k.NazwaKlucza());
        zmieniony = true;
    }
    // A file that cannot be written stays as it was, every secret it held still in it.
    if (zmieniony && !plik.ZapiszPlik())
        return SekretyWPliku(PlikIni(plik.Sciezka()));
    return wPliku;
}

}  // namespace mir

// Writes each row's value into `plik` and the file once at the end. Rows that KluczWlasny picks
// out are not touched, so what the file has under them survives. The result tells whether the file
// was written, which secrets the store refused and which of those remain in the file.
WynikZapisuUstawien ZapiszUstawienia(const CelUstawien& cel, PlikIni& plik, SecretStore* sekrety)
{
    const Ustawienia& u = cel.U;
    WynikZapisuUstawien wynik;
    // Has to come before the loop, which decides from this list whether a secret may be deleted
    // from the file.
    wynik.NiezapisaneSekrety = ZapamietajSekrety(cel, sekrety);
    for (const KluczUstawienia& k : TabelaUstawien()) {
        if (KluczWlasny(k))
            continue;
        const QString sekcja = k.NazwaSekcji();
        const QString klucz = k.NazwaKlucza();
        if (k.Sekret) {
            // The file never receives a secret; it keeps one it already holds only while the store
            // cannot take that same value, so moving a secret never loses it.
            const bool zostaw = wynik.NiezapisaneSekrety.contains(k.NazwaSekretu()) &&
                                plik.IstniejeKlucz(sekcja, klucz) &&
                                plik.CzytajTekst(sekcja, klucz, QString()) == WartoscDoZapamietania(u, k);
            // All three conditions must hold for the key to stay. If the password was changed
            // during the run and the store refuses it, the file has the former value, which
            // differs from the held one: the outdated key is deleted and the new password is
            // reported as not remembered.
            if (!zostaw)
                plik.UsunKlucz(sekcja, klucz);
            else
                wynik.PozostawioneWPliku << k.NazwaSekretu();
            continue;
        }
        if (k.Regula == RegulaKlucza::DawnaNazwaWizyty) {
            // The name it carried is by now in the list of names and is saved by the WizytaNazwa
            // rows. An empty text is what the loader passes over, so the older key has no further
            // effect.
            plik.ZapiszTekst(sekcja, klucz, QString());
            continue;
        }
        const QVariant wartosc = WartoscKlucza(cel, k);
        // Typ settles the text rows, then Flaga the booleans; the rest are numbers. Integers meant
        // as booleans and signed colours go out unchanged through ZapiszLiczbe.
        if (k.Typ == TypKlucza::Tekst)
            plik.ZapiszTekst(sekcja, klucz, wartosc.toString());
        else if (k.Flaga)
            plik.ZapiszLogiczna(sekcja, klucz, wartosc.toBool());
        else
            plik.ZapiszLiczbe(sekcja, klucz, wartosc.toInt());
        if (KoniecKolorow(k))
            ZapiszRodzajeRezerwacji(&cel.Wlasne, &plik);
    }
    wynik.Zapisano = plik.ZapiszPlik(&wynik.Blad);
    return wynik;
}

namespace {

std::unique_ptr<SecretStore>& SejfProgramu()
{
    // Empty until Sejf is first called or UstawSejf puts a store here. It owns the store, and the
    // rest of the code gets plain pointers to it.
    static std::unique_ptr<SecretStore> sejf;
    return sejf;
}

std::vector<std::function<void(Ustawienia&)>>& HakiPoWczytaniu()
{
    // Hooks run in the order they were added. Being created on first use, the list also accepts
    // hooks registered while other globals are still being constructed.
    static std::vector<std::function<void(Ustawienia&)>> haki;
    return haki;
}

std::vector<std::function<void(Ustawienia&)>>& HakiPrzedZapisem()
{
    static std::vector<std::function<void(Ustawienia&)>> haki;
    return haki;
}

}  // namespace

namespace mir {

SecretStore* Sejf()
{
    std::unique_ptr<SecretStore>& sejf = SejfProgramu();
    // Made on first need, under a name that includes PlikUstawien, so different settings files do
    // not share passwords. The path must therefore be final before the first call; a later change
    // does not reach an existing store.
    if (!sejf)
        sejf = std::make_unique<KeyringSecretStore>(KrotkaNazwa + QLatin1Char(' ') + PlikUstawien);
    return sejf.get();
}

void UstawSejf(std::unique_ptr<SecretStore> sejf)
{
    // Destroys the former store, so pointers obtained from Sejf earlier must not be used
    // afterwards. Passing null makes the next Sejf call create the keyring store again.
    SejfProgramu() = std::move(sejf);
}

void DodajPoWczytaniuUstawien(std::function<void(Ustawienia&)> hak)
{
    // Affects loads that start later; a hook added after the settings were read is not run for
    // them.
    HakiPoWczytaniu().push_back(std::move(hak));
}

void DodajPrzedZapisemUstawien(std::function<void(Ustawienia&)> hak)
{
    // Runs before the values are written, so this is the place to bring state kept elsewhere back
    // into the settings it is given.
    HakiPrzedZapisem().push_back(std::move(hak));
}

}  // namespace mir

void WczytajUstawienia()
{
    // The same object is read for the settings and then cleaned of secrets, so both steps see one
    // state of the file. The move follows the loading because it stores the held values.
    PlikIni plik(PlikUstawien);
    WczytajUstawienia(CelProgramu(), plik, Sejf());
    // Passwords an older file holds in the clear leave it now, not only at the close: whatever the
    // program does meanwhile, they are no longer on the disk once the keyring has them.
    if (plik.Odczytany() && !SekretyWPliku(plik).isEmpty())
        PrzeniesSekretyDoMagazynu(CelProgramu(), plik, Sejf());
    // Copied before the hooks run: a hook that changes Ust.Miejscowosc does not change this
    // default.
    DomyslnaMiejscowosc = Ust.Miejscowosc;
    for (const auto& hak : HakiPoWczytaniu())
        hak(Ust);
    // Without an application object, or with a console one, the cast gives null and the name is
    // left alone, so settings can also be loaded where there is no GUI.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setApplicationName(NazwaProgramu);
}

WynikZapisuUstawien ZapiszUstawienia()
{
    // The hooks run first so that their changes are part of what is saved. They run even when the
    // file then turns out to be unreadable.
    for (const auto& hak : HakiPrzedZapisem())
        hak(Ust);
    // Read afresh: keys other code wrote during the run (data folder, update check) stay. A file
    // that is there but cannot be read is not replaced, or every key we do not know would be lost.
    PlikIni plik(PlikUstawien);
    // Returns before anything is stored, so in this case the secrets do not reach the keyring
    // either; Blad carries the reason with the path of the file.
    if (!plik.Odczytany()) {
        WynikZapisuUstawien wynik;
        wynik.Blad = QStringLiteral("Nie można odczytać pliku\n[") + PlikUstawien + QLatin1Char(']');
        return wynik;
    }
    return ZapiszUstawienia(CelProgramu(), plik, Sejf());
}
