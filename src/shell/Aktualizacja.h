#pragma once
// The update check and the portable copy's program update.
//
// The update service answers the version query with "OK:" and the newest version. The check runs on
// demand from the start window's menu and, when the start window becomes active, once the next-check
// day (`Sprawdz` of [Aktualizacja]) has passed. An installed copy then offers the maker's update page;
// a portable copy downloads the new program file beside the running one, and PortableAdmin puts it in
// place when the program ends and archives the replaced file at the next start.
//
// Every request uses HTTPS. A downloaded program file is accepted only with a detached signature
// (the file's name + ".sig", raw signature bytes) that verifies against the maker's public key: a PEM
// file named by `KluczPubliczny` of [Aktualizacja]. Without a key, or with a signature that does not
// verify, the files are removed and nothing is replaced. The signature is checked again at exit,
// right before the swap.
#include "data/net/UstawieniaSieci.h"

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <thread>

class QObject;
class QProgressBar;

namespace mir {

class PlikIni;
class PytaniaIKomunikaty;

// Settings ---------------------------------------------------------------------------------------------

inline constexpr char SekcjaAktualizacji[] = "Aktualizacja";
/// The host (and port) of the update service; a scheme or a trailing '/' written there is dropped.
inline constexpr char KluczSerweraAktualizacji[] = "SerwerAktualizacji";
inline constexpr char DomyslnySerwerAktualizacji[] = "www.vantiro.pl";
/// Path of the maker's PEM public key (absolute, or relative to the settings file's folder).
inline constexpr char KluczKluczaPublicznego[] = "KluczPubliczny";
/// The installation's identifier sent to the update page; made once and kept in the settings file.
inline constexpr char KluczIdentyfikatora[] = "Identyfikator";
/// The product's code in the version query.
inline constexpr char KodProduktu[] = "ML";
/// Path of the portable copy's program file on the download server; its signature is this + ".sig".
inline constexpr char SciezkaProgramuPrzenosnego[] = "pobierz/mobile/mirovel";
/// The name the download's messages give the program file.
inline constexpr char NazwaProgramuPrzenosnego[] = "mirovel";

/// Texts of the check and the download.
inline constexpr char TekstNajnowszaWersja[] = "Używasz najnowszej wersji programu.";
inline constexpr char TekstNowaWersjaPobrac[] = "Jest nowa wersja programu.\r\nCzy chcesz ją pobrać?";
inline constexpr char TekstNowaWersjaPobracPrzenosna[] = "Jest nowa wersja programu.\r\n\r\nCzy chcesz ją pobrać??";
inline constexpr char TekstAktualizacjaPobrana[] = "Aktualizacja została pobrana.\r\nUruchom ponownie program.";
inline constexpr char TekstAktualizacjaNiePobrana[] = "Aktualizacja nie została pobrana.\r\nSpróbuj ponownie.";

QString SerwerAktualizacji(const PlikIni& plik);
/// "https://" + host + "/akt.php?akc=check&id=" + KodProduktu + "&ver=" + wersja.
QString AdresZapytaniaOWersje(const QString& serwer, const QString& wersja);
/// "https://" + host + "/update.php?id=" + identyfikator + "&ver=" + wersja.
QString AdresStronyAktualizacji(const QString& serwer, const QString& identyfikator, const QString& wersja);
/// The maker's public key (PEM) named by the settings file; empty when not set or unreadable.
QByteArray KluczPublicznyAktualizacji(const QString& plikUstawien);
/// The installation's identifier; made (a random UUID) and, when `zapisz`, written into the settings file
/// when missing.
QString IdentyfikatorInstalacji(const QString& plikUstawien, bool zapisz = true);

/// Day number (days since 30 December 1899) of a date.
int NumerDnia(const QDate& data);

/// The version an answer of the service names: the text after "OK:" (at most 100 characters, line ends
/// at its end dropped), or "" when the answer is anything else.
QString WersjaZOdpowiedzi(const QString& odpowiedz);

// Signatures -------------------------------------------------------------------------------------------

/// Does the detached signature (raw bytes in `plikPodpisu`) of the whole file `plik` verify with the
/// PEM public key? Ed25519 and Ed448 keys sign the file itself, other keys (RSA, EC) its SHA-256 digest.
/// An empty file, a missing file or signature, or an unreadable key gives false with the reason.
bool SprawdzPodpis(const QString& plik, const QString& plikPodpisu, const QByteArray& kluczPem,
                   QString* blad = nullptr);

// PortableAdmin ----------------------------------------------------------------------------------------

/// The portable copy's program file replacement: one program-wide object, built before main runs and
/// destroyed after it returns. With a program file P = <folder>/<name>[.<ext>]:
/// - PlikAktualizacji: <folder>/<name>.update, the download target (its signature beside it + ".sig");
/// - PlikPoprzedniejWersji: <folder>/<name>_wersja_ostatnia[.<ext>];
/// - PlikArchiwalny: <folder>/wersje_programu/<name>_yyyy_MM_dd_HH_mm[.<ext>].
class TPortableAdmin {
public:
    TPortableAdmin() = default;
    /// Puts a verified update in place (Zamien).
    ~TPortableAdmin();
    TPortableAdmin(const TPortableAdmin&) = delete;
    TPortableAdmin& operator=(const TPortableAdmin&) = delete;

    QString PlikAktualizacji;
    QString PlikPoprzedniejWersji;
    QString PlikProgramu;
    QString FolderPliku;  // with a trailing '/'
    QString PlikArchiwalny;
    bool Podmien = false;
    /// The maker's public key (PEM) the update's signature must verify with.
    QByteArray KluczPubliczny;

    /// Computes the members from `plikProgramu` (empty: the running program file) and the time `teraz`
    /// (invalid: now); creates FolderPliku + "wersje_programu/" with its parents. Podmien is set when
    /// `wymus` is, else when the program file's name equals `oczekiwanaNazwa` ignoring case.
    bool Ustaw(const QString& oczekiwanaNazwa, bool wymus, const QString& plikProgramu = {},
               const QDateTime& teraz = {});
    /// When PlikPoprzedniejWersji exists: copies it to PlikArchiwalny (overwriting) and deletes it.
    bool ArchiwizujPoprzednia();
    /// The signature file of the update.
    QString PlikPodpisu() const { return PlikAktualizacji + QStringLiteral(".sig"); }
    /// At program end, when Podmien is set and PlikAktualizacji exists: an update whose signature does
    /// not verify is removed with its signature; a verified one replaces the program file (the running
    /// file becomes PlikPoprzedniejWersji). When the second rename fails the first is undone, so the
    /// program file is never left missing. True when the program file was replaced.
    bool Zamien();
};

/// The program's object.
extern TPortableAdmin PortableAdmin;

/// Start step of a copy whose settings file lies beside the program (with or without blokada.loc):
/// PortableAdmin.Ustaw("", true), PortableAdmin.ArchiwizujPoprzednia(), and the public key from the
/// settings file.
void PrzygotujPortableAdmin(const QString& plikUstawien);

// The check and the download ---------------------------------------------------------------------------

/// The whole limit of the version query when the context's settings set none: closing the program waits for a
/// query still under way. The downloads keep their own (kLimitPobieraniaSek).
inline constexpr int kLimitZapytaniaOWersjeSek = 15;

/// What the check, the download and the update page need; KontekstProgramu() fills it from the program.
struct KontekstAktualizacji {
    QString PlikUstawien;     // holds Sprawdz, the hosts, the key and the identifier
    QString Wersja;           // WersjaProgramu
    bool Przenosny = false;   // TrybPrzenosny
    bool AutoWlaczone = true; // `Auto` of [Aktualizacja]
    QDate Dzisiaj;            // invalid: today
    /// Trust and limits of the query and the downloads; a limit left unset is each job's own.
    UstawieniaSieci Siec;
    PytaniaIKomunikaty* Komunikaty = nullptr;  // null: message boxes
    QProgressBar* Pasek = nullptr;             // the start window's ProgressBar1
    TPortableAdmin* Admin = nullptr;           // null: PortableAdmin
    /// False once the settings file was moved or removed for the next start: nothing writes it again.
    bool ZapisUstawien = true;
    /// GET of a text (PobierzTekstHTTP when empty).
    std::function<QString(const QString& adres)> PobierzTekst;
    /// Opens a web page (QDesktopServices when empty).
    std::function<void(const QString& adres)> OtworzStrone;
};

/// The program's context: the settings file of this run, WersjaProgramu, TrybPrzenosny, Ust.Auto, the extra
/// CA file ([Siec] PlikCA, as it stands now), the start window's messages (KomunikatyStartu), the given progress
/// bar and whether the settings file may be written.
KontekstAktualizacji KontekstProgramu(QProgressBar* pasek = nullptr, bool zapisUstawien = true);

/// What the version query brought: the service's text ("" when none came) and whether an error was raised.
struct OdpowiedzSerwisu {
    QString Tekst;
    bool Blad = false;
};

/// The address of the version query (reads the settings file).
QString AdresZapytania(const KontekstAktualizacji& k);
/// The query itself, on any thread: touches neither the settings file nor a window. Bounded by
/// kLimitZapytaniaOWersjeSek unless the context's settings set a whole limit.
OdpowiedzSerwisu ZapytajSerwis(const KontekstAktualizacji& k, const QString& adres);
/// Judges an answer: true when it names a version other than k.Wersja; then `Sprawdz` = today + 7. No
/// usable answer: false, nothing written. An error: `Sprawdz` = today + 1 and false. `wersja` receives the
/// version named.
bool OcenOdpowiedz(const KontekstAktualizacji& k, const OdpowiedzSerwisu& odpowiedz, QString* wersja = nullptr);

/// The version query and its judgement in one go (OcenOdpowiedz of ZapytajSerwis).
bool SprawdzWersje(const KontekstAktualizacji& k, QString* wersja = nullptr);

/// What follows the query: no new version says "Używasz najnowszej wersji programu." from the menu and
/// nothing when automatic; a new one is downloaded (portable copy) or its page offered.
void PoSprawdzeniuWersji(const KontekstAktualizacji& k, bool zMenu, bool nowaWersja);

/// The check with its dialogue ("Sprawdź czy jest nowa wersja programu"); `zMenu` false for the
/// automatic check, which says nothing when there is no new version.
void Sprawdczyjestnowawersjaprogramu(const KontekstAktualizacji& k, bool zMenu);

/// The schedule of the automatic check: `Sprawdz` 0 or missing becomes today + 4; true when `Auto` is on
/// and the stored day is before today. Failures are ignored (false).
bool AutomatyczneSprawdzenieNaCzasie(const KontekstAktualizacji& k);

/// The automatic check of the start window's activation: the check handler runs when
/// AutomatyczneSprawdzenieNaCzasie says so. True when the check ran.
bool AutomatyczneSprawdzenie(const KontekstAktualizacji& k);

/// The version check off the user-interface thread. The query runs on a worker thread; its answer is
/// judged and shown on the thread that started it, when it comes, so the window stays responsive however
/// long the server takes. One query at a time. Destroying the object drops an answer still to come and
/// waits for the worker, whose request ends within the context's network limits.
class SprawdzanieWTle {
public:
    SprawdzanieWTle();
    ~SprawdzanieWTle();
    SprawdzanieWTle(const SprawdzanieWTle&) = delete;
    SprawdzanieWTle& operator=(const SprawdzanieWTle&) = delete;

    /// Starts the check from the menu (`zMenu`) or the automatic one (only when its day has come). True
    /// when a query started; false while one is still pending or when the automatic check is not due.
    bool Uruchom(const KontekstAktualizacji& k, bool zMenu);
    /// A query started and its answer not yet handled.
    bool Trwa() const { return m_trwa; }
    /// Runs on the starting thread after each answer was handled (tests wait on it).
    std::function<void()> PoOdpowiedzi;

private:
    struct Stan;
    void Zakoncz();
    std::shared_ptr<Stan> m_stan;
    std::thread m_watek;
    QObject* m_odbiorca;
    bool m_trwa = false;
};

/// The portable download (nothing in an installed copy): asks, downloads the program file and its
/// signature, verifies it and leaves it as the admin's PlikAktualizacji, then shows the outcome.
/// 1 when the verified update is in place, else 0.
int PobierzAktualizacje(const KontekstAktualizacji& k);

/// Opens the update page ("Zmiany wprowadzone w poszczególnych  wersjach programu").
void Zmiany1Click(const KontekstAktualizacji& k);


}  // namespace mir
