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

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace mir {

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
};

/// The system's CUPS: destinations from cupsGetDests, trays from the queue's PPD, else from IPP.
class SterownikCups : public SterownikDrukarek {
public:
    QStringList Drukarki() override;
    bool Podajniki(const QString& drukarka, QList<OpisPodajnika>& lista, QString* blad = nullptr) override;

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
    QStringList Drukarki() override { return drukarki; }
    bool Podajniki(const QString& drukarka, QList<OpisPodajnika>& lista, QString* blad = nullptr) override;

    QStringList drukarki;
    QMap<QString, QList<OpisPodajnika>> podajniki;  // a printer missing here fails its tray query
    bool rzucaj = false;                            // the tray query throws (a driver fault)
    int liczbaZapytan = 0;
};

/// The program's print system (CUPS unless a test set another).
SterownikDrukarek& Drukarki();
void UstawSterownikDrukarek(std::unique_ptr<SterownikDrukarek> sterownik);

}  // namespace mir

/// Printer and tray selection for one query or job: made, used and let go.
class PO_Podajniki : public uslugi::PO_Podajniki {
public:
    /// Uses the program's print system and message boxes unless others are given.
    explicit PO_Podajniki(mir::SterownikDrukarek* sterownik = nullptr, mir::PytaniaIKomunikaty* komunikaty = nullptr);

    /// Empties `lista`; false with an empty list for an empty printer name; otherwise one entry per tray in the
    /// driver's order (its text and number) and true. False when the driver names no paper sizes or no trays
    /// or the query fails. A fault of the driver is shown as "ERROR: Podajniki::GetListaPodajnikow" followed
    /// by the printer name, and gives true.
    bool GetListaPodajnikow(const QString& drukarka, QList<PodajnikDrukarki>& lista) override;
    // Printer and tray selection of the tray issue; until it lands nothing is changed.
    bool UstawDrukarkePodajnik(const QString&, const QString&) override { return false; }
    void SetOrientation(const QString&, bool) override {}
    void SetPapierRozmiar(const QString&, const QString&, int, int, bool) override {}
    void Przywroc() override {}
    QString DrukarkaProgramu() override { return QString(); }
    /// The same with the full tray descriptions.
    bool GetListaPodajnikow(const QString& drukarka, QList<mir::OpisPodajnika>& lista);

    /// The printer and tray to restore after a job.
    QString Drukarka;
    QString Podajnik;

private:
    mir::SterownikDrukarek* sterownik_;
    mir::PytaniaIKomunikaty* komunikaty_;
};
