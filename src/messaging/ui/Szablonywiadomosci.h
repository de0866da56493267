#pragma once
// The editor of the message templates (table sl_szablony_pow): lists, edits, adds and deletes templates
// and puts placeholders into a text from a menu. One instance for the whole run.
#include <QtWidgets/QDialog>

#include "data/db/ZapisPolOkna.h"

#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;
namespace mir {
class PytaniaIKomunikaty;
}

class TFormSzablony : public QDialog {
    Q_OBJECT
public:
    explicit TFormSzablony(QWidget* parent = nullptr);

    QWidget* PanelGora;
    QComboBox* AdvComboBoxSzablon;
    QPushButton* ButtonUsun;
    QLineEdit* AdvEditNazwa;
    QLineEdit* AdvEditTemat;
    QPlainTextEdit* MemoTresc;
    QGroupBox* GroupBoxZalacznik;
    QLineEdit* AdvEditZalacznik;
    QToolButton* ButtonZalacznik;
    QPushButton* ButtonZapisz;
    QPushButton* ButtonZapiszNew;
    QPushButton* Button2;
    QPushButton* Button1;
    QMenu* PopupMenuPola;

    /// IDS of the template in the fields; -1 none.
    int IdSzablonu = -1;
    /// Its name, subject, text and attachment as read when loaded into the fields, against which a save
    /// measures what the user edited.
    QList<mir::PoleOkna> PolaSzablonu;
    /// The fields' texts in PolaSzablonu's order.
    QVariantList TekstyPol() const;
    /// The name of a template just added, selected by the next reload.
    QString NazwaDoWybrania;
    /// Set by the opener: the template loaded at activation (-1 none) and whether only it may be edited.
    int SzablonWybrany = -1;
    bool Ograniczony = false;

    /// The opener's settings before ShowModal.
    void Przygotuj(int idSzablonu, bool ograniczony);
    int ShowModal();

    void WczytajSzablony(int id);
    void UstawPrzyciski();

    /// Messages (null: message boxes over this window).
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// The deletion question (null: TFormPytanie::Zapytaj).
    std::function<bool(const QString&)> Zapytaj;
    /// The attachment's file chooser (null: a file dialog); "" when nothing was chosen.
    std::function<QString()> WybierzPlik;

public slots:
    void FormActivate();
    void AdvComboBoxSzablonChange();
    void ButtonUsunClick();
    void AdvEditTematChange();
    void ButtonZapiszClick();
    void ButtonZapiszNewClick();
    void Button2Click();
    void Zasiedemdni1Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    mir::PytaniaIKomunikaty& K() const;
    /// The position of the list's name equal to `nazwa` apart from letter case (Polish letters too); -1 none.
    int PozycjaNazwy(const QString& nazwa) const;
    /// False, with the message shown, when a field is longer than the table takes.
    bool SprawdzDlugosci();
};
