#pragma once
// The histopathology examination card of the current patient. The lists of materials, doctors and
// fixatives grow with every new value typed and live in the form's list files from one run to the next.
#include "forms/ui/OknoWpisu.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class FormularzWpisuOkna;

class TFormBadanieHistoPat : public OknoWpisu {
    Q_OBJECT
public:
    /// `folder`: where the list files are; empty: the user-files folder.
    explicit TFormBadanieHistoPat(QWidget* parent = nullptr, const QString& folder = QString());
    ~TFormBadanieHistoPat() override;

    /// Loads the three lists, each from its own file; a missing or unreadable file leaves its list empty.
    void FormCreate();
    /// "Drukuj dokument": every new trimmed value joins its list (compared without regard to letter case),
    /// which is written at once; the texts stay as typed. Then closes with OK.
    void ButtonZapiszClick();

    FormularzWpisuOkna& Wpis();

    QLineEdit *AdvEditPacjentPacjentNazwa = nullptr, *AdvEditPacjentPESEL = nullptr, *wiek = nullptr;
    QComboBox *plec = nullptr, *AdvComboBoxMaterial = nullptr, *AdvComboBoxPobrany = nullptr,
              *AdvComboBoxUtrwalony = nullptr;
    QPlainTextEdit *DaneKliniczne = nullptr, *Uwagi = nullptr;

private:
    QString folder_;
    std::unique_ptr<FormularzWpisuOkna> wpis_;
};
