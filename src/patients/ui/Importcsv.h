#pragma once
// The import window: patients and visits from CSV files, and PDF files turned into patients with a visit.
// Mode 1 (the configuration window) shows the patients and visits tabs, mode 2 (the office window's
// "Importuj pliki PDF...") the visits and PDF tabs.
#include "data/uslugi/UslugiPacjentow.h"
#include "patients/ImportCSV.h"

#include <QtWidgets/QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace mir {
class PytaniaIKomunikaty;
class TADOQuery;
}  // namespace mir

class TFormImportCSV : public QDialog, public uslugi::TFormImportCSV {
    Q_OBJECT
public:
    explicit TFormImportCSV(QWidget* parent = nullptr);

    void Przygotuj(mir::TADOQuery& pacjenci, mir::TADOQuery& druga, int tryb, const QString& tekst) override;
    int ShowModal() override;

    /// 1 CSV import, 2 PDF import.
    int Tryb = 1;
    /// The work station of the visits the PDF import makes (the office window's).
    int IdStanowiska = -1;

    /// Where messages and Yes/No/Cancel questions go (message boxes when null).
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// The preview box ("Podgląd danych", OK and Cancel): true for OK. Empty: a message box.
    std::function<bool(const QString& tekst)> PodgladDanych;
    /// The files "Dodaj" adds. Empty: the open dialog.
    std::function<QStringList()> WyborPlikowPDF;
    /// The data folder whose "dokumentacja/" receives the PDF files. Empty: the program's.
    QString FolderDanych;

    QTabWidget* PageControl1;
    QWidget *TabSheetPacjenci, *TabSheetWizyty, *TabSheetPDF;

    // Patients tab
    QLineEdit* CSVFileName;
    QToolButton* CSVFileNameButton;
    QComboBox* AdvComboBoxSep;
    QPushButton* Button2;
    QComboBox* AdvComboBoxUnikatowosc;
    QGroupBox* GroupBoxPacjenci;
    QComboBox *AdvComboBoxPoleImie, *AdvComboBoxPoleNazwisko, *AdvComboBoxPolePESEL, *AdvComboBoxPoleKod,
        *AdvComboBoxPoleMiejscowosc, *AdvComboBoxPoleUlica, *AdvComboBoxPoleNumerDomu,
        *AdvComboBoxPoleNumerMiesykania, *AdvComboBoxTelefon, *AdvComboBoxOdzial, *AdvComboBoxUwagi;
    QComboBox *ComboBoxImie, *ComboBoxNaz, *ComboBoxKod, *ComboBoxMiej;
    QPushButton *ButtonZapisz, *Button1, *Button4;

    // Visits tab
    QLineEdit* AdvFileNameEditCSVWizyty;
    QToolButton* AdvFileNameEditCSVWizytyButton;
    QComboBox* AdvComboBoxSepWizyty;
    QPushButton *Button8, *Button12;
    QGroupBox* GroupBoxWizyty;
    QComboBox *AdvComboBoxWizytaNazwa, *AdvComboBoxWizytaData, *AdvComboBoxWizytaPESEL, *AdvComboBoxWizytaICD10,
        *AdvComboBoxWizytaRozpozanie, *AdvComboBoxWizytaZalecenia, *AdvComboBoxWizytaRecepta, *AdvComboBoxWizytaOpis;
    QPushButton *Button9, *Button11, *Button10;

    // PDF tab
    QTreeWidget* ListViewPliki;
    QPushButton *Button3, *Button6, *Button7, *Button5;
    QLineEdit* AdvEditNazwa;

public slots:
    void FormActivate();
    void Button2Click();
    /// Import with a sender, preview without one.
    void ImportujDane(QObject* nadawca);
    void Button8Click();
    void ImportujWizyty(QObject* nadawca);
    void Button12Click();
    void Button3Click();
    void Button6Click();
    void Button7Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    mir::PytaniaIKomunikaty& K();
    bool Podglad(const QString& tekst);
    QList<QComboBox*> PowiazaniaPacjentaLista() const;
    QList<QComboBox*> PowiazaniaWizytyLista() const;
    /// The first line of the file split at the separator into the binding lists.
    void WczytajNaglowek(const QString& plik, const QString& separator, const QList<QComboBox*>& listy);
    /// The file's lines; false after the message when there is no file name or no file.
    bool CzytajLinie(const QString& plik, QStringList& linie);
    QString FolderDanychImportu() const;

    mir::TADOQuery* m_pacjenci = nullptr;
    mir::TADOQuery* m_wizyty = nullptr;
};
