#pragma once
// Fixed-layout jobs (forms printed onto pre-printed paper from a chosen tray) go to the print system as a
// PDF of the exact paper size with the tray, paper and orientation as job options: no desktop setting,
// default printer or saved printer option is touched for them.
#include "print/MalowanieStron.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QPageLayout>
#include <QtPrintSupport/QPrinter>

#include <functional>
#include <memory>

namespace mir {
struct StanDrukowania;
class SterownikDrukarek;
}  // namespace mir

namespace mir::druk {

using OpcjeDruku = QList<QPair<QByteArray, QByteArray>>;

/// One job as handed to the print system.
struct ZadanieDruku {
    QString Drukarka;  ///< the queue
    QString PlikPdf;   ///< the document, removed by the caller after the hand-over
    QString Tytul;     ///< job-name
    OpcjeDruku Opcje;
    /// Asked while the document goes to the print system: true cancels the job there, and nothing is printed.
    std::function<bool()> Przerwano;
    /// The value of option `nazwa`; empty when the job has none.
    QByteArray Opcja(const char* nazwa) const;
};

/// The options of a job on the printing state: the tray of the current printer (InputSlot for a queue
/// with a driver, media-source for a driverless one), the paper (media: "Custom.WxHmm", "A4", "A3" for a
/// driver, the self-describing names of the standard for a driverless queue) and the orientation
/// (orientation-requested 3 portrait, 4 landscape).
OpcjeDruku OpcjeZadania(const StanDrukowania& stan, const QString& podajnik, bool kolejkaZPPD);

/// The sheet of the printing state in millimetres, turned for landscape.
QSizeF ArkuszStanuMm(const StanDrukowania& stan);

/// Hands jobs to the print system.
class WysylkaZadan {
public:
    virtual ~WysylkaZadan() = default;
    /// False, with the reason in `blad`, when the job was not accepted.
    virtual bool Wyslij(const ZadanieDruku& zadanie, QString* blad) = 0;
};

/// The system's CUPS (libcups), or a printer reached at its own address.
class WysylkaCups : public WysylkaZadan {
public:
    bool Wyslij(const ZadanieDruku& zadanie, QString* blad) override;
    /// Queues reached at an ipp:// address of their own instead of through the local scheduler.
    QMap<QString, QString> Adresy;
};

/// For tests: keeps every job and the bytes of its document.
class WysylkaNagrywana : public WysylkaZadan {
public:
    bool Wyslij(const ZadanieDruku& zadanie, QString* blad) override;
    QList<ZadanieDruku> zadania;
    QList<QByteArray> dokumenty;
    bool wynik = true;
    /// A printer that takes its time: the hand-over waits till the job's Przerwano says true (then cancelled,
    /// nothing kept) or 60 s go by.
    bool czekajNaPrzerwanie = false;
    /// Jobs cancelled by Przerwano.
    int anulowane = 0;
};

/// The program's hand-over (CUPS unless a test set another).
WysylkaZadan& Wysylka();
void UstawWysylke(std::unique_ptr<WysylkaZadan> wysylka);

/// The reason of a print the user stopped ("Przerwij"): not an error, and nothing was printed.
QString PrzerwanoDrukowanie();

/// The options Qt's print system gives a job of QPrinter `drukarka` as it is set now: its paper, sides,
/// orientation and the options the printer dialog set (OpcjeWydruku of the printer's settings).
OpcjeDruku OpcjeDrukarki(const QPrinter& drukarka);

/// The options of a job of the paper and orientation of `uklad`, `kopii` copies (collated when `sortowane`),
/// printed on the sides `strony` says, followed by the driver's options (name, value, name, value, ...), as Qt's
/// own CUPS engine gives them: more than one copy as copies (and Collate), both sides of the printer's choice
/// bound on the long edge of a portrait page and the short edge of a landscape one.
OpcjeDruku OpcjeWydruku(const QPageLayout& uklad, int kopii, bool sortowane, QPrinter::DuplexMode strony,
                        const QStringList& opcjeSterownika = {});

/// Pages `od` to `doStrony` of a fixed-layout document rendered into a temporary PDF on the paper of the
/// printing state and handed to its current printer with the state's options; the PDF is removed
/// afterwards. On the window's thread the hand-over goes beside it under the wait window, "Przerwij" cancelling
/// the job. False, with the reason, when there is no page, no printer, the job was refused or stopped
/// (PrzerwanoDrukowanie).
bool DrukujUkladStaly(const DokumentDoDruku& d, const UkladStron& u, int od, int doStrony, const QString& tytul,
                      QString* blad = nullptr);

/// An ordinary document on QPrinter `drukarka` set to the printing state's printer, paper and orientation
/// (a landscape document stays landscape). False, with the reason, when there is no printer (none set and
/// none in the system, or a file printer without its file), no page, or the printer refused the job. A document
/// of text is painted beside the window's thread under the wait window, with its progress by page and
/// "Przerwij" (ObokDokumentu): a stopped one reaches no printer and leaves a file printer's file as it was
/// (PrzerwanoDrukowanie). The pages go to a file first and to the print system only when whole, a file
/// printer's file takes its name only then.
bool DrukujZwykly(QPrinter& drukarka, const DokumentDoDruku& d, const UkladStron& u, int od, int doStrony,
                  QString* blad = nullptr);

}  // namespace mir::druk
