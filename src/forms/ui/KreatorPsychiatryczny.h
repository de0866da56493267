#pragma once
// What the psychiatric and psychological interview wizards share: one page per step with only the current
// tab shown, the step checks on "Dalej", printing on the last step through the document form's builder,
// the result lines the visit keeps, and the summary step both psychiatric wizards ask the same way.
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include <functional>
#include <vector>

#include "data/uslugi/MigawkaFormularza.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace uslugi {
class TFormCreateWydruk;
}
namespace mir {
class PytaniaIKomunikaty;
}

namespace psychiatria {

/// One condition of a step and the message shown when it fails.
struct Warunek {
    std::function<bool()> spelniony;
    QString komunikat;
};

/// The first failed condition's message, in the table's order; empty when all hold.
QString PierwszyBlad(const std::vector<Warunek>& warunki);

/// A list counts as chosen when its text is not empty, blanks included.
bool Wybrano(const QComboBox* lista);
/// A typed field counts as filled when its text holds more than blanks.
bool Wpisano(const QPlainTextEdit* memo);
bool Wpisano(const QLineEdit* pole);

/// Controls named as the builders read them. Memos are `wysokosc` pixels high; lists are editable, so
/// that any typed text counts as a choice, and start with no text.
QPlainTextEdit* Memo(const char* nazwa, int wysokosc = 56);
QLineEdit* Pole(const char* nazwa);
QComboBox* Lista(const char* nazwa, const QStringList& pozycje);
QCheckBox* Zaznaczenie(const char* nazwa, const QString& tekst);
QGroupBox* Grupa(const char* nazwa, const QString& tytul = QString());
/// `kontrolka` under its label `tekst`, added to `uklad`.
void Dodaj(QVBoxLayout* uklad, const QString& tekst, QWidget* kontrolka);

/// The editable duration lists of both wizards: "< niż 1 rok", ">1 rok", "> niż 5 lat".
QStringList ListaCzasuTrwania();

/// The summary step of the psychiatric wizards: diagnosis, treatment, what was explained, warning symptoms,
/// next visit and suicidal thoughts.
struct StronaPodsumowania {
    QWidget* TabSheetPod = nullptr;
    QPlainTextEdit* MemoDiagonaza = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QPlainTextEdit* MemoLeczenie = nullptr;
    QCheckBox* CheckBoxPodsumowanieIstota = nullptr;
    QCheckBox* CheckBoxPodsumowaniePrzebieg = nullptr;
    QCheckBox* CheckBoxPodsumowanieRokowanie = nullptr;
    QCheckBox* CheckBoxPodsumowanieSkutkiUboczne = nullptr;
    QPlainTextEdit* MemoObjawy = nullptr;
    QLineEdit* AdvEditTerminNastepnejWizyty = nullptr;
    QCheckBox* CheckBoxMysliSamobojcze = nullptr;
    QGroupBox* GroupBoxMysliSamobojcze = nullptr;
    QPlainTextEdit* MemoSkierowanieSzpital = nullptr;

    /// Builds the page with its controls into `strony`.
    void Zbuduj(QTabWidget* strony);
    /// The step's conditions in their order.
    std::vector<Warunek> Warunki() const;
    void OdswiezWidocznosc();
    /// After OK of the ICD-10 dictionary (nothing preset) the memo holds one line per chosen code: the code,
    /// a blank and its name (the code again when the dictionary lacks it).
    void SpeedButton2Click();
};

/// The wizard window: pages, navigation buttons, the members the caller sets and reads.
class KreatorPsychiatryczny : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit KreatorPsychiatryczny(QWidget* parent = nullptr);

    /// Patient name (surname first), birth date and visit date (dd-MM-yyyy) for the report.
    QString PacjentNazwa;
    QString PacjentDataUrodzenia;
    QString DataBadania;
    /// The lines the visit description gets after "Zakończ": the builder's lines of the answers as they
    /// were when the wizard was finished.
    QStringList WynikOpisu;
    /// Messages; null: message boxes.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;

    QTabWidget* PageControl1 = nullptr;
    QPushButton* ButtonWstecz = nullptr;
    QPushButton* ButtonDalej = nullptr;
    QPushButton* ButtonKoniec = nullptr;
    QPushButton* Button4 = nullptr;

    /// Shows the dialog modally: mrOk after "Zakończ", mrCancel otherwise.
    int ShowModal();

    /// Shows page `indeks` alone and refreshes the buttons.
    void PokazKrok(int indeks);
    virtual void OdswiezKrok() = 0;
    virtual void OdswiezWidocznosc() = 0;

    void ButtonDalejClick();
    void ButtonWsteczClick();
    void ButtonKoniecClick();
    void Button4Click();
    void PageControl1Change();

protected:
    /// The current page's conditions; the page prints when it is the mode's last.
    virtual std::vector<Warunek> WarunkiStrony(int indeks) const = 0;
    virtual bool OstatniaStrona(int indeks) const = 0;
    /// Runs the mode's builder on the answers `wywiad`, filling WynikOpisu.
    virtual void Buduj(uslugi::TFormCreateWydruk& druk, const uslugi::MigawkaFormularza& wywiad) = 0;

    /// A page with a vertical layout; its tab stays hidden unless it is the current step.
    QVBoxLayout* DodajStrone(const QString& nazwa, QWidget** strona = nullptr);
    /// The step caption of the only visible tab and the buttons' states.
    void UstawKrok(int numer, int liczba, bool wstecz, bool koniec, bool drukuj);
    /// Clicking any of `przyciski` refreshes the visibility.
    void OdswiezajPo(std::initializer_list<QAbstractButton*> przyciski);
    mir::PytaniaIKomunikaty& K();

private:
    /// The builder on the current answers; with `podglad` the output routine's preview follows.
    bool Drukuj(bool podglad);
};

}  // namespace psychiatria
