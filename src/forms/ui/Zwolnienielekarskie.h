#pragma once
// One small dialog with two uses, each showing only its own page: the period of a sick leave issued during
// a visit, and a pregnancy observation of the visit (the report of a pregnancy or of its end), kept as a
// name/value text in the visit's procedure row.
#include <QtCore/QDate>
#include <QtWidgets/QDialog>

#include "data/raport/RaportForm.h"
#include "data/uslugi/UslugiFormularzy.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormZwolnienieForm : public QDialog, public uslugi::TFormZwolnienieForm {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TFormZwolnienieForm(QWidget* parent = nullptr);

    // The preparing operations; each decides the page in use.
    void UstawZwolnienie(const QDate& od, const QDate& doDnia, const QString& uwagi) override;
    void UstawObserwacje(bool nowa, const QString& opis) override;
    /// mrOk after Zapisz, mrCancel otherwise.
    int ShowModal() override;

    QString ObserwacjaKod() const override { return KodObserwacji; }
    QString ObserwacjaNazwa() const override { return NazwaObserwacji; }
    QString ObserwacjaDotyczy() const override { return OpisObserwacji; }
    /// The values written on saving (also left in gRaportForm).
    mir::RaportForm ObserwacjaWartosci() const override { return wartosci_; }
    QDate ZwolnienieOd() const override;
    QDate ZwolnienieDo() const override;
    int ZwolnienieLiczbaDni() const override { return LiczbaDni; }
    QString ZwolnienieUwagi() const override;

    // Handlers.
    void Button2Click();
    void Button1Click();
    void DateTimePickerDataOdChange();
    void AdvComboBoxTypObserwacjiChange();

    /// The days of the sick leave, counted on saving.
    int LiczbaDni = 0;
    QString KodObserwacji;
    QString NazwaObserwacji;
    QString OpisObserwacji;
    /// Where messages go; message boxes when null.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetZwolniena = nullptr;
    QWidget* TabSheetObserwacja = nullptr;
    QDateEdit* DateTimePickerDataOd = nullptr;
    QDateEdit* DateTimePickerDo = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* MemoUwagi = nullptr;
    QLabel* LabelTyp = nullptr;
    QComboBox* AdvComboBoxTypObserwacji = nullptr;
    QLabel* LabelDataPorodu = nullptr;
    QDateEdit* DateTimePickerDataPorodu = nullptr;
    QLabel* LabelMetoda = nullptr;
    QComboBox* AdvComboBoxMotodaCiazy = nullptr;
    QLabel* LabelZakonczenie = nullptr;
    QComboBox* AdvComboBoxSposobZakonczenia = nullptr;
    QCheckBox* CheckBoxCiazaMnoga = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;

private:
    bool Obserwacja() const;
    void PokazStrone(QWidget* strona);
    int LiczDni() const;

    mir::RaportForm wartosci_;
};
