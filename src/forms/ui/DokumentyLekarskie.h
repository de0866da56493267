#pragma once
// What the certificate, consent, information-card and consultation dialogs share beyond the entry-dialog
// base: the values that "Drukuj dokument" copies (the opener and the builders read those copies, never the
// controls, so an edit made after the printout cannot leak into it), the ICD-10 lines and codes taken from
// the diagnoses dictionary, a memo whose double click presses its dictionary button, and the mark that lets
// a dialog close without the close question.
#include "data/uslugi/MigawkaFormularza.h"
#include "forms/ui/OknoWpisu.h"

#include <memory>

class FormularzWpisuOkna;
class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;

class OknoDokumentuLekarskiego : public OknoWpisu {
    Q_OBJECT
public:
    explicit OknoDokumentuLekarskiego(QWidget* parent = nullptr);
    ~OknoDokumentuLekarskiego() override;

    /// The values of the last "Drukuj dokument" by control name; what `Wpis().Migawka()` gives.
    uslugi::MigawkaFormularza Wartosci;
    /// Copies every named control into Wartosci.
    void KopiujWartosci();

    /// While set, any close goes without the close question; the opener clears it before each showing.
    bool ZamknijBezPytania = false;
    void done(int wynik) override;

    /// The dialog as its callers drive it by class name: controls by name, the snapshot of the copied
    /// values, the mark "ZamknijBezPytania" and what the dialog adds in DodajDoWpisu.
    FormularzWpisuOkna& Wpis();

protected:
    /// Registers the dialog's own operations and marks; called once, on the first Wpis().
    virtual void DodajDoWpisu(FormularzWpisuOkna& wpis);

private:
    std::unique_ptr<FormularzWpisuOkna> wpis_;
};

namespace dokumenty {

/// The ICD-10 dictionary (several entries); after OK the memo holds one line per chosen code, "code - name"
/// ("code - code" for a code the cache lacks), in place of its earlier lines. False, with the memo as it
/// was, when the dictionary was cancelled or is not available.
bool WstawLinieICD10(QPlainTextEdit* memo);
/// The same dictionary; after OK the edit holds the chosen codes as one comma-delimited text.
bool WstawKodyICD10(QLineEdit* pole);
/// A double click into the memo presses `przycisk`.
void PodwojneKlikniecie(QPlainTextEdit* memo, QAbstractButton* przycisk);

}  // namespace dokumenty
