#pragma once
// The bill window: the buyer, chosen among the persons of the database, the buyer's visits, and the hand-off
// of the chosen visit's services to the invoicing program.
#include "data/ui/OczekiwanieNaProgram.h"
#include "data/uslugi/UslugiPacjentow.h"

#include <QtWidgets/QDialog>

#include <functional>

class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormWystawRachunek : public QDialog, public uslugi::TFormWystawRachunek {
    Q_OBJECT
public:
    explicit TFormWystawRachunek(QWidget* parent = nullptr);

    void UstawNabywce(int idPacjenta) override;
    int ShowModal() override;
    void WczytajUslugi();

    /// Where messages go (message boxes when null).
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// Replaces the settings window opened on its invoicing page (tests).
    std::function<void()> PokazUstawieniaIntegracji;

    int IdNabywcy = -1;
    QString NazwaNabywcy, AdresMiasto, AdresUlica;
    int IdWybranejWizyty = -1;

    QGroupBox* GroupBoxOsoba;
    QLineEdit *AdvEditNazwisko, *AdvEditAdres, *AdvEditTelefon, *AdvEditEmail;
    QPushButton *ButtonWybierzZmien, *ButtonEdytujNowy;
    QGroupBox* GroupBoxWizyty;
    QTreeWidget* ListView1;
    QPushButton* Buttonwystaw;
    QPlainTextEdit* Memo1;
    /// The last hand-off text as it went to the clipboard (the memo shows it with its own line ends).
    QString TekstPrzekazania;

public slots:
    void ButtonWybierzZmienClick();
    void ButtonEdytujNowyClick();
    void ListView1SelectItem();
    void ButtonwystawClick();
    /// F2 and F3; true when the key was handled.
    bool FormShortCut(int klawisz);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    /// Reads the buyer's row into the phone, e-mail and address texts and edits; false when there is none.
    bool WczytajDaneNabywcy(int id);
    void WyczyscNabywce();
    mir::PytaniaIKomunikaty& K() const;
};
