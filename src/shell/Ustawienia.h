#pragma once
// The settings in memory: one member per key of the settings file (mirovel.ini), named by its key;
// where two sections use the same key name the member carries the section in front (`FakturaPlik`,
// `ReceptyPlik`). One table (TabelaUstawien) gives every key with its section, spelling, type and
// default, and drives the defaults, the loading and the writing back.
// The five reservation colours and the custom reservation kinds ([CustomItem_n]) are kept where the
// reservation code reads them: mir::KoloryRezerwacji() and mir::RezCustoms() (data/RezCustoms.h).
// Passwords and API keys (KluczUstawienia::Sekret) never go into the file: they are read from and
// written to a SecretStore; a value of such a key found in an old file is taken over and leaves the
// file at the next save.
#include "data/util/RezCustoms.h"
#include "shell/Globalne.h"
#include "shell/PlikIni.h"
#include "shell/SecretStore.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <array>
#include <functional>
#include <memory>
#include <vector>

struct Ustawienia {
    Ustawienia();  // every key at its default, the visit kinds at their built-in values

    // [Ustawienia] printout header and footer
    int PozycjaNaglowek = 0;
    int PozycjaStopka = 0;
    int WysokoscStopka = 0;
    QString NaglowekLogo;
    int gAdvEditSkalowanieLogo = 0;
    int gAdvComboBoxUkladNaglowka = 0;
    bool LiniaPodNaglowkiem = false;
    // [Ustawienia] document and description printing
    bool DrukujNazwyICD10 = false;
    int PokazPesel = 0;
    int PokazOznaczeniePlci = 0;
    int PokazNumerTelefonu = 0;
    bool gCheckBoxPokazNumerKarty = false;
    bool gCheckBoxPokazAdres = false;
    bool PokazDaneWNaglowku = false;
    int SzerokoscZdjecia = 0;
    bool PokazPole1 = false;
    bool ZaleceniaJakOpis = false;
    bool ZaleceniaDodajRozpoznania = false;
    bool gOpisBadaniaWiekszaCzcionka = false;
    bool PokazNaglowekWskierowaniuSzpital = false;
    bool PodgladDoc = false;
    bool GenDocNaglowek = false;
    bool NumerStronyStopka = false;
    bool UkryjLinieKartaPacjenta = false;
    bool gICD10Kopiuj = false;
    bool gRKKopiuj = false;
    bool PrzenosDoSkierowanOpisBadania = false;
    bool gPrzenosLekiDoZalecen = false;
    bool gZaleceniaReceptaDodajIloscOpakowan = false;
    bool ZapiszJakoPDF = false;
    bool ZapiszJakoPDFZalecenia = false;
    bool ZapiszJakoPDFOpis = false;
    bool ZapiszJakoPDFAutomatycznie = false;
    // [Ustawienia] prescription layouts #1, #2, #3
    int RecpeptaAdres = 0, RecpeptaAdres2 = 0, RecpeptaAdres3 = 0;
    int RecpeptaLeki = 0, RecpeptaLeki2 = 0, RecpeptaLeki3 = 0;
    int RecpeptaData = 0, RecpeptaData2 = 0, RecpeptaData3 = 0;
    int RecpeptaDataRealizacji = 0, RecpeptaDataRealizacji2 = 0, RecpeptaDataRealizacji3 = 0;
    int RecpeptaLeft = 0, RecpeptaLeft2 = 0, RecpeptaLeft3 = 0;
    int ReceptaNaglowek = 0, ReceptaNaglowek2 = 0, ReceptaNaglowek3 = 0;
    QString ReceptaDarukarka, ReceptaDarukarka2, ReceptaDarukarka3;
    QString ReceptaDarukarkaPodajnik, ReceptaDarukarkaPodajnik2, ReceptaDarukarkaPodajnik3;
    bool gReceptaDrukarkaUklad1 = false, gReceptaDrukarkaUklad2 = false, gReceptaDrukarkaUklad3 = false;
    int ReceptaLeftOddzial1 = 0, ReceptaLeftOddzial2 = 0, ReceptaLeftOddzial3 = 0;
    int ReceptaTopOddzial1 = 0, ReceptaTopOddzial2 = 0, ReceptaTopOddzial3 = 0;
    int ReceptaTopUprawnienia1 = 0, ReceptaTopUprawnienia2 = 0, ReceptaTopUprawnienia3 = 0;
    int ReceptaTopChoroby1 = 0, ReceptaTopChoroby2 = 0, ReceptaTopChoroby3 = 0;
    // [Ustawienia] further prescription keys
    int gReceptaPapierW = 0;
    int gReceptaPapierH = 0;
    bool gReceptaZmienrozmiarPapieru = false;
    bool gUkrywajPoziomOdplatnosci = false;
    bool RecpetaDrukujNapisPESEL = false;
    bool RecpetaPodglad = false;
    bool PelnaReceptaNIL = false;
    // [Ustawienia] eWUŚ
    bool gEwusAktive = false;
    QString gEwusUser;
    QString gEwusDomain;
    QString gEwusType;
    QString gEwusidWSD;
    QString gEwusHaslo;  // secret
    bool gEwusWersja3 = false;
    bool gEwusMFA = false;
    QString gEwusMFASecret;  // secret
    bool gEwusAutoCheck = false;
    bool gEwusAutoLogout = false;
    QString gEwusFolder;
    // The service's host and the host of its XML namespaces (name or address, optional ":port"); empty:
    // none, the deployment sets them.
    QString gEwusSerwer;
    QString gEwusSerwerNS;
    /// The settings window's "Platforma testowa": in memory only, false at every start, no key.
    bool gEwusPlatformaTestowa = false;
    // [Ustawienia] program behaviour and defaults
    bool AutoSlownik = false;
    bool UstawKursorZaWklejanyTekst = false;
    bool gSprawdzPisownie = false;
    bool gSkanujOfline = false;
    bool gStareBadaniaLab = false;
    bool gCheckBoxAutomatycznieAktualizujZaleceniaRecepta = false;
    bool MaxOnStart = false;
    QString BazaHaslo;  // secret
    QString NazwaPole1;
    QString NazwaPole2;
    QString NazwaOpisPole1;
    QString NazwaOpisPole2;
    QString Miejscowosc;
    QString OddzialNFZ;
    QString NazwaPoradni;
    QString ProgramEdycjaZdjec;
    QString FolderNasluch;
    bool FolderNasluchUsun = false;
    bool AddPictureWithPESEL = false;
    QString ZdjeciaKartaNazwa;
    // [Ustawienia] visit kinds: WizytaPokaz_n, WizytaSzablon_n, WizytaNazwa_n (n = 1..5); the older
    // keys DomyslnaNazwaWizyty and DomyslnaNazwaWizyty2 only feed the default names and are written empty.
    TRodzajeWizyt RodzajeWizyt;
    std::array<int, 5> RodzajeWizytWlaczone{};
    // [Ustawienia] registration and calendar view (the five status colours: KoloryStatusowRezerwacji)
    QString NazwaUslugiDom;
    bool RezerwacjaOdPoniedzialku = false;
    bool GrupowanieStanowisk = false;
    bool gPrzestawLiczbeDni = false;
    bool gAutomatycznaSzerokoscKolumn = false;
    int RezerwacjaLiczbaDni = 0;
    // [Ustawienia] choices remembered by other windows
    QString BackupFolder;
    bool DrukujZdjecia = false;
    bool SelectWithCtrl = false;
    int FiltrWizyty2 = 0;
    int FakturaAsk = 0;
    QString BadaniaHide;
    QString NazwaDokumentuZgody;
    bool SkierowaniaDrukRecepta = false;
    bool SkierowaniaLabDrukRecepta = false;
    QString PlikSzkicu;
    int SzkicuKolorPunkt = 0;
    int SzkicuKolorTekst = 0;
    // [Aktualizacja]
    bool Auto = false;
    // [SkierowanieSzpital]
    bool InformacjaDrugaStrona = false;
    bool WydrukZwarty = false;
    // [Rejestracja]
    bool Zdalna = false;
    QString Baza;
    QString Stanowisko;
    QString NakiedyAdres;   // https base address of the online booking service; empty: none
    QString NakiedyDomena;  // its name in captions and messages
    QString NakiedyPlikCA;  // an extra trusted CA file for it
    // [Siec]
    QString PlikCA;  // an extra trusted CA file (PEM) for the program's other https requests
    // [P1] the e-health platform's hosts (name or address, optional ":port") and main domain; empty: none,
    // the deployment sets them
    QString HostProdukcyjny;
    QString HostIntegracyjny;
    QString Domena;
    // [ZdarzeniaMedyczne] the change log and manual of the medical-events window; empty: shown without a link
    QString AdresZmian;
    QString AdresInstrukcji;
    // [SignOnTab]
    QString UserName;
    QString UserID;
    // [Poczta]
    QString SMTPSerwer;
    int SMTPPort = 0;
    bool gSMTPSSL = false;
    QString SMTPUser;
    QString SMTPPass;  // secret, kept only while SMTPPassSave
    bool SMTPPassSave = false;
    QString SMTPOd;
    QString SMTPEmail;
    QString SMTPKopiaDo;
    QString gDomyslnyAdresat;
    QString gPOPServer;
    QString gPOPPort;
    QString gIDNadawcy;
    // [TeleWizyta]
    bool PDFActvateProtection = false;
    bool TeleWizytaCheckBoxPDFProtected = false;
    int gTeleWizytaCheckBoxPESELLiczbaCyfr = 0;
    bool gTeleAddInfoSzyfr = false;
    bool GenerujOpisJakoPDF = false;
    bool WizytaPDFTylkoZalecenia = false;
    bool WlasneSzablonyMaili = false;
    // [Przelewy24]
    QString TeleWizytaP24DaneKonta;
    QString TeleWizytaP24KluczApi;  // secret
    // [Powiadomienie]
    bool SMSWyslij = false;
    bool MAILWyslij = false;
    int SMSSzablon = 0;
    int MAILSzablon = 0;
    int SMSLiczbaDni = 0;
    int MAILLiczbaDni = 0;
    // [SMS]
    QString SMSUser;
    QString SMSPass;  // secret, kept only while SMSZapiszHaslo
    bool SMSZapiszHaslo = false;
    QString SMSFrom;
    bool SMSeco = false;
    bool SMSZamienOgonki = false;
    QString SMSHost;  // the gateway's API host (and port); empty: none, nothing is sent
    // [Faktura]
    QString FakturaPlik;
    QString TypDokumentu;
    QString PKWiU;
    bool gFakturaTylkoProcedury = false;
    QString FakturaWWW;
    // [Ustawienia] the page of help on building questionnaires (https only)
    QString PomocAnkietyAdres;
    // [Ustawienia] the login page of the social-insurance portal (https only)
    QString AdresPUE;
    // [Recepty]
    QString ReceptyPlik;
};

/// The settings of this run (the program-wide variables).
extern Ustawienia Ust;

namespace mir {

/// How a key is written and read.
enum class TypKlucza {
    Logiczny,        // "1"/"0"; read as an integer, non-zero is true
    LogicznyLiczba,  // the integer held, read as an integer
    Liczba,          // signed decimal (read also as 0x hex)
    Indeks,          // item index, as Liczba
    Kolor,           // 32-bit colour value, as Liczba
    Tekst,           // as held
};

/// Keys whose reading or writing has a rule of its own.
enum class RegulaKlucza {
    Zwykla,
    DawnaNazwaWizyty,  // DomyslnaNazwaWizyty(2): when not empty replaces a default visit name; written empty
    PelnaReceptaNIL,   // default true unless the file already has RecpeptaAdres in [Ustawienia]
    ProgramFaktura,    // empty: the installed invoicing program, when one is found
    ProgramRecepty,    // empty: the installed e-prescription program, when one is found
    Wlasny,            // written at once by its own code, never by the bulk load and save
};

struct KluczUstawienia {
    const char* Sekcja;
    const char* Klucz;
    TypKlucza Typ;
    int DomyslnaLiczba;         // booleans 1/0
    const char* DomyslnyTekst;  // UTF-8; texts only
    // Where the value lives; exactly one is set, except for the older visit-name keys.
    bool Ustawienia::*Flaga;
    int Ustawienia::*Liczba;
    QString Ustawienia::*Tekst;
    quint32 KoloryStatusowRezerwacji::*KolorStatusu;  // the five status colours
    int RodzajWizyty;  // 1..5: WizytaPokaz_n / WizytaSzablon_n / WizytaNazwa_n (RodzajeWizyt*), else 0
    bool Sekret;
    bool Ustawienia::*ZapisujGdy;  // a secret kept only while this flag is set (SMTPPass, SMSPass)
    RegulaKlucza Regula;
    int Indeks;  // DawnaNazwaWizyty: which default name (0 or 1)

    QString NazwaSekcji() const { return QString::fromLatin1(Sekcja); }
    QString NazwaKlucza() const { return QString::fromLatin1(Klucz); }
    /// "Sekcja/Klucz": the name of a secret in the SecretStore.
    QString NazwaSekretu() const { return NazwaSekcji() + QLatin1Char('/') + NazwaKlucza(); }
    /// The table's default (texts decoded, booleans as bool).
    QVariant Domyslna() const;
};

/// Every key the settings file holds besides [CustomItem_n], in the order ZapiszUstawienia writes
/// them (which gives a fresh file its order of sections). It also lists `Folder` of [Baza] and
/// `Sprawdz` of [Aktualizacja], which have no member: see KluczWlasny.
const std::vector<KluczUstawienia>& TabelaUstawien();
/// Keys written at once by their own code (the data folder, the next update check), never by the
/// bulk load and save.
inline bool KluczWlasny(const KluczUstawienia& k) { return k.Regula == RegulaKlucza::Wlasny; }
/// `Folder` of [Baza] and `Sprawdz` of [Aktualizacja].
const KluczUstawienia& KluczFolderBazy();
const KluczUstawienia& KluczSprawdz();
/// The table's entry of a key (section and key without regard to case), or nullptr.
const KluczUstawienia* ZnajdzKlucz(const QString& sekcja, const QString& klucz);

/// Where the settings are held: the settings object, the status colours and the custom kinds.
struct CelUstawien {
    Ustawienia& U;
    KoloryStatusowRezerwacji& Kolory;
    RezCustomsList& Wlasne;
};
/// The program's own: Ust, mir::KoloryRezerwacji(), mir::RezCustoms().
CelUstawien CelProgramu();

/// The value of a key (bool, int or QString; colours as signed 32-bit numbers), and its setter.
QVariant WartoscKlucza(const CelUstawien& cel, const KluczUstawienia& k);
void UstawWartoscKlucza(const CelUstawien& cel, const KluczUstawienia& k, const QVariant& wartosc);

/// Program files looked for when `Plik` of [Faktura] or [Recepty] is empty, in order; the last one
/// that exists wins.
struct DomyslneProgramy {
    QStringList Faktura;
    QStringList Recepty;
    std::function<bool(const QString&)> Istnieje;
};
/// The Windows programs' usual places inside the Wine prefix ($WINEPREFIX or ~/.wine).
DomyslneProgramy DomyslneProgramyWine();

/// What ZapiszUstawienia did.
struct WynikZapisuUstawien {
    bool Zapisano = false;  // the file was replaced
    QString Blad;
    QStringList NiezapisaneSekrety;  // "Sekcja/Klucz" of secrets with a value the store did not take
    QStringList PozostawioneWPliku;  // those of them an older file still holds in the clear
};

/// Gives every secret of `cel` to the store at once (a secret whose "remember" flag is off, or that is
/// empty, is removed from it). Returns "Sekcja/Klucz" of each secret with a value that the store did not
/// take; the values stay in `cel` for the running program and never go to the settings file.
QStringList ZapamietajSekrety(const CelUstawien& cel, SecretStore* sekrety);
/// A remembered database password that no longer opens the database would make every launch fail: when one
/// is remembered (in Ust) and differs from `haslo`, it becomes `haslo`, in the store at once. True when it
/// changed; `uwagi` gets the message of a store that did not take it.
bool NadazajZapamietanymHaslemBazy(const QString& haslo, QStringList& uwagi);
/// The user's name of a secret ("hasło do bazy danych") for messages.
QString NazwaSekretuDlaUzytkownika(const QString& nazwaSekretu);
/// The message telling the user which secrets were not remembered; "" for an empty list. `trwaPraca`:
/// the program goes on and keeps using them. Those of them named in `wPliku` are still in the clear in
/// the settings file `plikUstawien` (written by an older version): the message says so and names the file.
QString KomunikatNiezapamietanychSekretow(const QStringList& nazwySekretow, bool trwaPraca,
                                          const QStringList& wPliku = {}, const QString& plikUstawien = {});

/// "Sekcja/Klucz" of every secret the settings file holds with a value (an older file keeps them in the
/// clear).
QStringList SekretyWPliku(const PlikIni& plik);

/// Right after loading: every secret an older settings file holds goes to the store with the value `cel`
/// now holds (the store's own, when it had one), and its key leaves the file once the store has it; a key
/// whose secret is not to be remembered leaves the file too. The file is written only when a key left it.
/// Returns "Sekcja/Klucz" of the secrets the file still holds (the store could not take them, or the cleaned
/// file could not be written); the close reports them.
QStringList PrzeniesSekretyDoMagazynu(const CelUstawien& cel, PlikIni& plik, SecretStore* sekrety);

/// A login starting with "TEST" (capitals) selects the eWUŚ test platform.
bool EwusPlatformaTestowa(const QString& uzytkownik);

/// Whether `host` is a host setting as the settings hold one ([P1], [SMS] SMSHost): a name or an address
/// with an optional ":port" (1-65535); no scheme, path, query, user, blank or control character. Empty is not
/// a host.
bool PoprawnyHost(const QString& host);
/// "Nieprawidłowy adres platformy P1: " + `host`: the message of a [P1] host that PoprawnyHost refuses.
QString KomunikatHostaP1(const QString& host);
/// The settings window's pages and fields of the outside hosts, as the window shows them and messages name them.
inline const QString KartaSMS = QStringLiteral("SMS");
inline const QString KartaEWUS = QStringLiteral("eWUŚ");
inline const QString KartaP1 = QStringLiteral("Integracja");
inline const QString PoleBramkiSMS = QStringLiteral("Adres bramki SMS");
inline const QString PoleSerweraEWUS = QStringLiteral("Adres serwera eWUŚ");
inline const QString PoleSerweraNSEWUS = QStringLiteral("Adres przestrzeni nazw eWUŚ");
inline const QString PoleHostaP1 = QStringLiteral("Adres platformy P1");
inline const QString PoleHostaP1Integracyjnego = QStringLiteral("Adres platformy integracyjnej P1");
inline const QString PoleDomenyP1 = QStringLiteral("Domena P1");
/// The sentence that sends the user to the settings window's field of a setting: its page (`karta`, the tab's
/// text) and the field's label (`pole`).
QString MiejsceUstawienia(const QString& karta, const QString& pole);

// The program's settings file ------------------------------------------------------------------

/// The store of this run's secrets (the desktop keyring unless a test set another). The keyring
/// entries are kept apart per settings file, so an installed and a portable copy do not share them.
SecretStore* Sejf();
void UstawSejf(std::unique_ptr<SecretStore> sejf);

/// Code of higher layers that keeps copies of settings (the eWUŚ client) hooks in here: after
/// loading, and before writing.
void DodajPoWczytaniuUstawien(std::function<void(Ustawienia&)> hak);
void DodajPrzedZapisemUstawien(std::function<void(Ustawienia&)> hak);

}  // namespace mir

// Loading and writing (names of the program-wide operations) ---------------------------------

/// Reads every key (Folder and Sprawdz excepted); secrets from `sekrety`, or, when the store holds
/// nothing or cannot be reached, from the file (an old file, or a store that failed at the last save).
void WczytajUstawienia(const mir::CelUstawien& cel, const mir::PlikIni& plik, mir::SecretStore* sekrety,
                       const mir::DomyslneProgramy& programy = mir::DomyslneProgramyWine());

/// Writes every key into `plik` (Folder and Sprawdz excepted) and saves the file; secrets go to
/// `sekrety` only. A secret's key leaves the file, unless the store could not take the value and the
/// file already holds exactly that value (a secret is never lost by moving it).
mir::WynikZapisuUstawien ZapiszUstawienia(const mir::CelUstawien& cel, mir::PlikIni& plik, mir::SecretStore* sekrety);

/// Section "CustomItem_" + number of each kind: Name and Color, with the kind's values as defaults.
/// Nothing happens without a file.
void WczytajRodzajeRezerwacji(RezCustomsList* lista, const mir::PlikIni* plik);
void ZapiszRodzajeRezerwacji(const RezCustomsList* lista, mir::PlikIni* plik);

/// Loads PlikUstawien into CelProgramu(), sets the default locality of the stations
/// (DomyslnaMiejscowosc), runs the hooks and sets the application's name for its windows.
void WczytajUstawienia();
/// Writes CelProgramu() into PlikUstawien (after the hooks).
mir::WynikZapisuUstawien ZapiszUstawienia();

