#pragma once
// The medical certificate for a disability assessment, printed over the scanned pages of the official form:
// prepared from the patient's row by id, every control read by the page builder through the snapshot.
#include "forms/ui/OknoWpisu.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;
class FormularzWpisuOkna;

namespace mir {
class DbConnection;
}

class TFormZaswiadczenieNiepenosprawnosc : public OknoWpisu {
    Q_OBJECT
public:
    explicit TFormZaswiadczenieNiepenosprawnosc(QWidget* parent = nullptr);
    ~TFormZaswiadczenieNiepenosprawnosc() override;

    /// The database the patient is read from; null: the program's main connection.
    mir::DbConnection* Baza = nullptr;

    /// Prepares the certificate for the patient `idKarty`: 1, or -1 when the row cannot be read (the
    /// previous patient's data are emptied all the same). The place of birth stays only for the same
    /// patient as last time.
    int UstawPacjenta(int idKarty);
    /// The dictionary of the memo whose Tag the sender (a button or a memo) carries.
    void SpeedButton15Click(QObject* sender);

    FormularzWpisuOkna& Wpis();

    QLineEdit *AdvEditPacjentPacjentNazwisko = nullptr, *AdvEditPacjentPacjentImie = nullptr, *AdvEditPESEL = nullptr,
              *AdvEditPacjentPacjentDataUr = nullptr, *AdvEditMiejsceUrodzenia = nullptr, *AdvEditAdrKod = nullptr,
              *AdvEditAdrMsc = nullptr, *AdvEditAdrUlica = nullptr, *AdvEditAdrUlicaNr = nullptr,
              *AdvEditNazwaDokumentuSeria = nullptr;
    QDateEdit* DateTimePickerData = nullptr;
    /// MemoNumer1 to MemoNumer7, Tags 1 to 7.
    QPlainTextEdit* MemoNumer[7] = {};
    /// The dictionary buttons of the memos in Tag order: SpeedButton15, SpeedButton16, SpeedButton1 to 5.
    QToolButton* PrzyciskiMemo[7] = {};
    QScrollArea* ObszarMemo = nullptr;
    QWidget *AdvPanelRozpozania = nullptr, *AdvPanelZdolnosc = nullptr;
    QComboBox *CBWglad = nullptr, *CBWgladStalaOpieka = nullptr, *CBWgladNieDojazd = nullptr;
    QLineEdit *CBWgladDokRok = nullptr, *CBWgladOpiekaRok = nullptr;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    std::unique_ptr<FormularzWpisuOkna> wpis_;
    int ostatniPacjent_ = -1;
};
