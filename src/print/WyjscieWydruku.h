#pragma once
// What the output routine decides and whom it talks to: the PDF-copy decision after the preview, the
// preview window as the routine sees it, and the program's own printer.
#include "print/MalowanieStron.h"
#include "print/DrukarkaProgramu.h"

#include <QtCore/QString>

class QPrinter;

namespace mir::druk {

/// The settings that allow a PDF copy for the patient's documentation.
struct UstawieniaKopiiPdf {
    bool ZapiszJakoPDF = true;
    bool ZapiszJakoPDFOpis = false;
    bool ZapiszJakoPDFZalecenia = false;
    bool ZapiszJakoPDFAutomatycznie = false;
};

/// The settings of the program (Ust).
UstawieniaKopiiPdf UstawieniaKopiiProgramu();

enum class DecyzjaKopii { Nie, Tak, Zapytaj };

/// Whether the document put out through the preview gets its PDF copy: kind -1 any document, 1 a visit
/// description, 2 recommendations; `wydrukowano` and `dolaczPdf` as the preview left them; `idPacjenta` the
/// target (-1 none: never a copy, whatever was pressed).
DecyzjaKopii DecyzjaKopiiPdf(int rodzaj, const UstawieniaKopiiPdf& u, bool wydrukowano, bool dolaczPdf, int idPacjenta);

/// The question asked before a copy that the settings do not make by themselves.
QString PytanieOKopiiPdf();

/// The preview window as the output routine fills, shows and reads it.
class OknoPodgladu {
public:
    virtual ~OknoPodgladu() = default;
    /// Before the first showing of one output: clears Wydrukowano and DolaczPDF, gives the attach
    /// button its first caption and enables it as asked.
    virtual void PrzygotujPrzyciskPdf(bool wlaczony) = 0;
    /// The document to show from its first page, with its pages, the print job title and, for the pages
    /// of an external PDF, that file.
    virtual void UstawDokument(const DokumentDoDruku& d, const UkladStron& u, const QString& tytulZadania,
                               const QString& plikPdfZewnetrzny) = 0;
    /// Shows the window modally until it is closed.
    virtual void PokazModalnie() = 0;
    /// The window was closed by its printer button.
    virtual bool WybranoDrukarke() const = 0;
    /// Printed, or the attach button pressed, since PrzygotujPrzyciskPdf.
    virtual bool CzyWydrukowano() const = 0;
    /// The attach button was pressed since PrzygotujPrzyciskPdf.
    virtual bool CzyDolaczycPDF() const = 0;
    /// The printer set-up dialog for the program's printer; its answer does not matter.
    virtual void UstawieniaDrukarki() = 0;
    /// A report's pages so far while it is being built (UkladStron::Narastajacy): shown at once, modally, and
    /// brought up to date by later calls, the page shown kept; `czesc` is how far the building got (0 to 1,
    /// negative when not known). Printing and saving wait for UstawDokument with the whole report, which keeps
    /// the page shown too. False when the window cannot show a report before it is whole.
    virtual bool PokazNarastajacy(const DokumentDoDruku&, const UkladStron&, double /*czesc*/) { return false; }
    /// Since PokazNarastajacy, the user closed the window or pressed its "Przerwij": the report is not wanted.
    virtual bool PrzerwanoNarastajacy() const { return false; }
    /// A report shown before it was whole will not be shown whole: the window closes.
    virtual void ZamknijNarastajacy() {}
};

/// Prints pages `od` to `doStrony` on the program's printer with the job title, one copy, not collated: a
/// document of text beside the window's thread under the wait window, a form's job handed to its tray beside it
/// (DrukujZwykly, DrukujUkladStaly). False when nothing could be printed, with the reason in `blad`
/// (PrzerwanoDrukowanie when the user stopped it).
bool DrukujNaDrukarceProgramu(const DokumentDoDruku& d, const UkladStron& u, int od, int doStrony,
                              const QString& tytulZadania, QString* blad = nullptr);

/// The message that a document was not printed, and why (a reason from DrukujNaDrukarceProgramu).
QString KomunikatNieWydrukowano(const QString& powod);

/// The path of a copy of `plik` (an external PDF) at `cel` with its extension set to ".pdf", replacing an
/// earlier file; "" when it cannot be written, with the path that failed and the system's reason in
/// `*blad` (as KomunikatBleduPdf wants them).
struct BladPlikuPdf {
    QString Sciezka;
    QString Powod;
};
QString KopiujPlikPdf(const QString& plik, const QString& cel, BladPlikuPdf* blad = nullptr);

/// "Wystąpił błąd z tworzeniem pliku PDF", and below it, when known, the file and the reason the system gave
/// ("Folder nie istnieje.", "Brak uprawnień do zapisu.", "Brak miejsca na dysku."): a user who typed a path
/// wrong, or whose disk is full, must be able to tell which.
QString KomunikatBleduPdf(const BladPlikuPdf& blad = {});

/// `nazwa` with its extension replaced by ".pdf" (or ".pdf" added when it has none).
QString ZRozszerzeniemPdf(const QString& nazwa);

}  // namespace mir::druk
