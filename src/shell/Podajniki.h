#pragma once
// Printers and their paper trays, as the print system (CUPS) knows them.
//
// A tray is one choice of the printer's PPD option "InputSlot" (its text as shown by the driver, its
// keyword as a job option takes it), or, for a queue without a PPD, one value of the printer's IPP
// attribute "media-source-supported". Trays are numbered 1, 2, ... in the driver's order.
//
// Windows and the print engine reach the system through one program-wide SterownikDrukarek (Drukarki()),
// which tests replace with SterownikDrukarekWPamieci.
#include "data/uslugi/UslugiWydrukow.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

typedef struct _http_s http_t;  // <cups/http.h>

namespace mir {

/// A print system that takes the connection and does not answer holds libcups in its connect or its request for
/// a minute or more. This watch beside the asking thread hears "Przerwij" (`przerwano`, asked every 50 ms)
/// meanwhile: it cancels a connect under way and shuts the reading side of the watched connection's socket (only
/// that: the connection stays its owner's), which ends a wait for the answer at once, and the connection, once
/// closed, is reset (ZerwijPrzyZamknieciu). libcups may connect again within the call it is in, on a socket of the
/// same number: every wait of the watched connection for the other side, to read or to write, asks the watch too,
/// each tenth of a second, and gives up once stopped: a silent print system is waited for under the wait window
/// until the user stops it. Nothing is watched with no `przerwano`.
class StrazPrzerwaniaCups {
public:
    explicit StrazPrzerwaniaCups(std::function<bool()> przerwano);
    ~StrazPrzerwaniaCups();
    StrazPrzerwaniaCups(const StrazPrzerwaniaCups&) = delete;
    StrazPrzerwaniaCups& operator=(const StrazPrzerwaniaCups&) = delete;

    /// For cupsConnectDest and httpReconnect2: set once the work is stopped.
    int* Anuluj() { return &anuluj_; }
    /// The connection whose socket a stop shuts and whose waits it ends; null: none.
    void Pilnuj(http_t* http);
    /// The watch heard the stop.
    bool Przerwano();

private:
    void Czuwaj();
    static int CzekacDalej(http_t* http, void* straz);

    std::function<bool()> przerwano_;
    std::mutex m_;
    std::condition_variable zmiana_;
    bool koniec_ = false;
    bool uslyszano_ = false;
    int anuluj_ = 0;
    bool zamkniete_ = false;
    http_t* http_ = nullptr;
    std::thread watek_;
};

/// The connection's close resets it: the other side reads an error, never the end of what was sent. A printer that
/// took a document cut off by an ordinary close for a whole one would print it.
void ZerwijPrzyZamknieciu(http_t* http);

/// While one lives, the questions SterownikCups asks on its thread go over a connection of its own to the
/// print scheduler, under a StrazPrzerwaniaCups of `przerwano`: a scheduler that never answers holds "Przerwij"
/// back no longer than the watch's turn. Once stopped, or when the scheduler cannot be reached, no question is
/// asked and each gives what a scheduler without printers would. libcups asks again on its own connection of the
/// thread, out of reach of the watch, when a question about a named queue failed: meanwhile that connection
/// leads nowhere, and such a second question fails at once.
class PytaniaCupsPrzerywalne {
public:
    explicit PytaniaCupsPrzerywalne(std::function<bool()> przerwano);
    ~PytaniaCupsPrzerywalne();
    PytaniaCupsPrzerywalne(const PytaniaCupsPrzerywalne&) = delete;
    PytaniaCupsPrzerywalne& operator=(const PytaniaCupsPrzerywalne&) = delete;

    /// The connection to the scheduler; null when it could not be made or the work was stopped.
    http_t* Polaczenie();
    bool Przerwano() { return straz_.Przerwano(); }
    /// The guard of the calling thread; null when none lives.
    static PytaniaCupsPrzerywalne* Biezace();

    /// The scheduler the thread's own connection led to before the first of these lived on it.
    const QByteArray& Serwer() const { return serwer_; }

private:
    StrazPrzerwaniaCups straz_;
    http_t* http_ = nullptr;
    PytaniaCupsPrzerywalne* poprzednie_ = nullptr;
    QByteArray serwer_;
};

class PytaniaIKomunikaty;

/// One paper tray of a printer.
struct OpisPodajnika {
    QString Nazwa;  // the driver's text for the tray ("Tray 1"); the keyword when it has none
    QString Slowo;  // the keyword a job option names ("Tray1"): InputSlot=<Slowo> or media-source=<Slowo>
    int Numer = 0;  // 1, 2, ... in the driver's order

    bool operator==(const OpisPodajnika& o) const { return Nazwa == o.Nazwa && Slowo == o.Slowo && Numer == o.Numer; }
};

/// The print system as the program sees it.
class SterownikDrukarek {
public:
    virtual ~SterownikDrukarek() = default;
    /// Names of the installed printers (queues), in the system's order; empty when none or unreachable.
    virtual QStringList Drukarki() = 0;
    /// The trays of `drukarka` in the driver's order. False, with the reason in `blad` when given, when the
    /// printer is unknown, the query fails, or the driver names no paper sizes or no trays.
    virtual bool Podajniki(const QString& drukarka, QList<OpisPodajnika>& lista, QString* blad = nullptr) = 0;
    /// The system's default printer; empty when there is none.
    virtual QString DrukarkaDomyslna() { return QString(); }
    /// True when the queue has a driver (PPD), whose trays a job names with InputSlot; false for a
    /// driverless queue, whose trays a job names with media-source.
    virtual bool KolejkaZPPD(const QString&) { return false; }
};

/// The system's CUPS: destinations from cupsGetDests, trays from the queue's PPD, else from IPP.
class SterownikCups : public SterownikDrukarek {
public:
    QStringList Drukarki() override;
    bool Podajniki(const QString& drukarka, QList<OpisPodajnika>& lista, QString* blad = nullptr) override;
    QString DrukarkaDomyslna() override;
    bool KolejkaZPPD(const QString& drukarka) override;

protected:
    /// The queue's PPD file: `tymczasowy` tells whether the caller must delete it afterwards. Empty when the
    /// queue has none (a driverless queue) or it cannot be fetched; `istnieje` false for an unknown printer.
    virtual QString PlikPPD(const QString& drukarka, bool* tymczasowy, bool* istnieje);
    /// The printer's "media-source-supported" and whether it lists any "media-supported"; false when the
    /// printer cannot be asked.
    virtual bool ZrodlaIpp(const QString& drukarka, QStringList* zrodla, bool* saRozmiary, QString* blad);
};

/// The trays the PPD file names under InputSlot. False when the file cannot be read as a PPD or names no
/// paper sizes (PageSize) or no trays.
bool PodajnikiZPPD(const QString& plikPpd, QList<OpisPodajnika>& lista, QString* blad = nullptr);

/// A stand-in for tests: printers and their trays held in memory.
class SterownikDrukarekWPamieci : public SterownikDrukarek {
public:
    QStringList Drukarki() override;
    bool Podajniki(const QString& drukarka, QList<OpisPodajnika>& lista, QString* blad = nullptr) override;

    QString DrukarkaDomyslna() override { return domyslna; }
    bool KolejkaZPPD(const QString& drukarka) override { return zPPD.contains(drukarka); }

    QStringList drukarki;
    QMap<QString, QList<OpisPodajnika>> podajniki;  // a printer missing here fails its tray query
    bool rzucaj = false;                            // the tray query throws (a driver fault)
    bool rzucajListe = false;                       // the printer list throws (a driver fault)
    QString domyslna;
    QStringList zPPD;                               // queues with a driver
    int liczbaZapytan = 0;
};

/// The program's print system (CUPS unless a test set another).
SterownikDrukarek& Drukarki();
void UstawSterownikDrukarek(std::unique_ptr<SterownikDrukarek> sterownik);

/// The program's own printing state: which printer its jobs go to, the tray of each printer, the paper
/// and the orientation. Jobs carry these as their options; the system's default printer and the user's
/// saved printer options are never changed.
struct StanDrukowania {
    QString Drukarka;                 ///< the current printer; empty: the system's default
    QMap<QString, QString> Podajniki; ///< printer -> tray keyword; none: the printer's own choice
    double PapierSzerokoscMm = 210;   ///< the paper as the printer takes it, portrait measures
    double PapierWysokoscMm = 297;
    QString RodzajPapieru = QStringLiteral("A4");  ///< "A4", "A3" or "Custom" (a size of its own)
    bool Pionowa = true;

    /// The printer jobs go to now: Drukarka, or the system's default.
    QString Biezaca(SterownikDrukarek& s) const { return Drukarka.isEmpty() ? s.DrukarkaDomyslna() : Drukarka; }
    /// The tray keyword of the current printer; empty when none was chosen.
    QString PodajnikBiezacej(SterownikDrukarek& s) const { return Podajniki.value(Biezaca(s)); }
    /// A4 portrait on the system's default printer, no tray.
    void Wyczysc() { *this = StanDrukowania(); }
};

/// The one state of the running program.
StanDrukowania& StanDrukarki();

}  // namespace mir

/// Printer and tray selection for one job, on the program's printing state: made, used, undone by
/// Przywroc and let go.
class PO_Podajniki : public uslugi::PO_Podajniki {
public:
    /// Uses the program's print system, printing state and message boxes unless others are given.
    explicit PO_Podajniki(mir::SterownikDrukarek* sterownik = nullptr, mir::PytaniaIKomunikaty* komunikaty = nullptr,
                          mir::StanDrukowania* stan = nullptr);

    /// Empties `lista`; false with an empty list for an empty printer name; otherwise one entry per tray in the
    /// driver's order (its text and number) and true. False when the driver names no paper sizes or no trays
    /// or the query fails. A fault of the driver is shown as "ERROR: Podajniki::GetListaPodajnikow" followed
    /// by the printer name, and gives true.
    bool GetListaPodajnikow(const QString& drukarka, QList<PodajnikDrukarki>& lista) override;
    /// The same with the full tray descriptions.
    bool GetListaPodajnikow(const QString& drukarka, QList<mir::OpisPodajnika>& lista);
    bool GetKodPodajnika(const QString& drukarka, const QString& podajnik, QString& slowo) override;
    bool SetPrinterK(const QString& drukarka, const QString& slowo) override;
    /// The printer, and the tray when one is named (by the driver's text); false, with nothing changed, when
    /// either cannot be found.
    bool UstawDrukarkePodajnik(const QString& drukarka, const QString& podajnik) override;
    /// `drukarka` names the printer in a message only: the current printer's jobs take the orientation.
    void SetOrientation(const QString& drukarka, bool pionowa) override;
    /// Nothing unless `wlaczone`. "REC": a paper of its own, `szerokosc` × `wysokosc` mm, orientation kept;
    /// "DRUKIREC_A4": A4 landscape; "DRUKIREC_A3": A3 portrait; any other kind, or a size not above 0: A4
    /// portrait.
    void SetPapierRozmiar(const QString& drukarka, const QString& papier, int szerokosc, int wysokosc,
                          bool wlaczone) override;
    /// Puts back the tray set by SetPrinterK (when it changed one) and then the previous printer (when it
    /// was switched). Paper and orientation are the caller's to put back.
    void Przywroc() override;
    QString DrukarkaProgramu() override;

    /// The state of the job, for the restore.
    QString Drukarka;           ///< the printer last asked for
    QString PoprzedniaDrukarka; ///< the current printer before the change
    bool ZmienionoDrukarke = false;
    bool UstawionoPodajnik = false;
    QString Podajnik;           ///< the tray keyword set
    QString PoprzedniPodajnik;  ///< that printer's tray keyword before, empty: none

private:
    mir::SterownikDrukarek& S();
    mir::StanDrukowania& Stan();
    mir::PytaniaIKomunikaty* komunikaty_;
    mir::SterownikDrukarek* sterownik_;
    mir::StanDrukowania* stan_;
};
