#pragma once
// The report window of reservations and visits: the period, station, status, patient and form of a report,
// then the printed report or a CSV file. Its rules live in stats/WyborZestawienia.h; one instance lives from
// its first use to exit and keeps its choices between openings.
//
// Controls known only by their captions have these names of ours:
//   CheckBoxDataPoczatkowa, DateTimePicker1, CheckBoxDataKoncowa, DateTimePicker2, CheckBoxStatus, ComboBoxStatus,
//   CheckBoxStanowisko, ComboBoxStanowisko, CheckBoxPacjent, EditPacjent, ButtonWybierz, EditICD10,
//   CheckBoxGrupujStanowiska, CheckBoxPominPuste, CheckBoxGrupujJednostki, EditTytul, PanelRodzaju,
//   RadioLista, RadioZbiorcze, RadioProcedury, RadioCzasLeczenia, ComboBoxUkladRezerwacji, ComboBoxUkladWizyt,
//   CheckBoxNrKarty, CheckBoxJednostka, CheckBoxEwus, RadioPolePesel, RadioPoleNazwisko, RadioPoleNazwa,
//   RadioPoleJednostka, RadioPoleData, RadioPoleMiesiac, PanelNFZ, CheckBoxNFZ, LabelNumerRecepty,
//   EditNumerRecepty, LabelCyfry, ButtonCSV, BitBtn2 ("Generuj zestawienie"), ButtonZamknij.
#include "data/uslugi/UslugiStatystyk.h"
#include "stats/WyborZestawienia.h"

#include <QtCore/QDate>
#include <QtWidgets/QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormRaportZestawienieRejestracja : public QDialog, public uslugi::TFormRaportZestawienieRejestracja {
    Q_OBJECT
public:
    explicit TFormRaportZestawienieRejestracja(QWidget* parent = nullptr);

    // uslugi::TFormRaportZestawienieRejestracja
    void UstawStanowisko(int idStanowiska) override { IdStanowiska = idStanowiska; }
    void UstawRodzajRaportu(int tryb, bool ograniczony) override;
    int ShowModal() override;

    /// Where messages go (message boxes when null).
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// The file the CSV export writes, asked instead of the save dialog when set (empty: cancelled).
    std::function<QString()> PlikEksportuCSV;
    /// Runs instead of the chosen builder and the preview when set (the tests record what would run).
    std::function<void(mir::statystyki::Budowniczy, const mir::statystyki::ZadanieZestawienia&)> Generuj;
    /// Today for the date limits (the clock when invalid).
    QDate Dzisiaj;

    int IdStanowiska = -1;
    int Tryb = 1;
    bool Ograniczony = false;
    QDate DataOd, DataDo;  ///< invalid: not given
    int IdPacjenta = -1;
    QString NazwaPacjenta;

    /// The controls as the rules read them.
    mir::statystyki::KontrolkiZestawienia Kontrolki() const;

    QGroupBox* GroupBox1;
    QCheckBox* CheckBoxDataPoczatkowa;
    QDateEdit* DateTimePicker1;
    QCheckBox* CheckBoxDataKoncowa;
    QDateEdit* DateTimePicker2;
    QCheckBox* CheckBoxStatus;
    QComboBox* ComboBoxStatus;
    QCheckBox* CheckBoxStanowisko;
    QComboBox* ComboBoxStanowisko;
    QCheckBox* CheckBoxPacjent;
    QLineEdit* EditPacjent;
    QPushButton* ButtonWybierz;
    QLineEdit* EditICD10;
    QLabel* LabelICD10;
    QCheckBox* CheckBoxGrupujStanowiska;
    QCheckBox* CheckBoxPominPuste;
    QCheckBox* CheckBoxGrupujJednostki;
    QLineEdit* EditTytul;
    QWidget* PanelRodzaju;
    QRadioButton* RadioLista;
    QRadioButton* RadioZbiorcze;
    QRadioButton* RadioProcedury;
    QRadioButton* RadioCzasLeczenia;
    QComboBox* ComboBoxUkladRezerwacji;
    QComboBox* ComboBoxUkladWizyt;
    QCheckBox* CheckBoxNrKarty;
    QCheckBox* CheckBoxJednostka;
    QCheckBox* CheckBoxEwus;
    QRadioButton* RadioPolePesel;
    QRadioButton* RadioPoleNazwisko;
    QRadioButton* RadioPoleNazwa;
    QRadioButton* RadioPoleJednostka;
    QRadioButton* RadioPoleData;
    QRadioButton* RadioPoleMiesiac;
    QWidget* PanelNFZ;
    QCheckBox* CheckBoxNFZ;
    QLabel* LabelNumerRecepty;
    QLineEdit* EditNumerRecepty;
    QLabel* LabelCyfry;
    QPushButton* ButtonCSV;
    QPushButton* BitBtn2;
    QPushButton* ButtonZamknij;

public slots:
    /// "Generuj zestawienie".
    void BitBtn2Click();
    /// "Eksport do CSV": the same checks, then the CSV road.
    void ButtonCSVClick();
    void FormActivate();
    void CheckBoxGrupowanieClick();
    void UstawDatePickery();
    void ButtonWybierzZmienClick();
    void CheckWybierzPacjenta();
    void grupujWgStanowiska();
    void grupujWgJednostkiKierujacej();

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    void showEvent(QShowEvent* e) override;

private:
    mir::PytaniaIKomunikaty& K();
    /// Steps 1 to 3 of both roads; false after a refusal (nothing changed).
    bool Sprawdz(mir::statystyki::ZadanieZestawienia& z);
    void Drukuj(const mir::statystyki::ZadanieZestawienia& z);
    void EksportCSV(const mir::statystyki::ZadanieZestawienia& z);
    void WczytajListeStanowisk();
    void Dopasuj();
    QButtonGroup* grupaRodzaju_;
    QButtonGroup* grupaPol_;
};
