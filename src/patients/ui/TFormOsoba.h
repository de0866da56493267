#pragma once
// "Dane pacjenta": the patient form. It edits the current row of a query over kartoteka handed over by the
// caller, or inserts a new patient into it; it checks the PESEL and card number against the other
// patients, takes an automatic card number inside the insert, and hands back who was stored.
//
// One instance, made on first use (Okno<TFormOsoba>()), serves every caller:
//   form.Przygotuj(true, MirDM->ADOQPacjenci); form.Wypelnij(...); if (form.Pokaz(-1) == 1) form.Wynik();
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>

#include <functional>

#include "data/uslugi/DaneHistoriiChoroby.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "patients/DanePacjenta.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMirDM;

class TFormOsoba : public QDialog, public uslugi::TFormOsoba {
    Q_OBJECT
public:
    explicit TFormOsoba(QWidget* parent = nullptr);
    ~TFormOsoba() override;

    /// Modal results as callers read them.
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    // ---- uslugi::TFormOsoba
    void UstawPeselMozeSiePowtarzac(bool mozna) override { PeselMozeSiePowtarzac = mozna; }
    void Przygotuj(bool nowy, mir::TADOQuery& zbior) override;
    void Wypelnij(const uslugi::DaneWstepneOsoby& dane) override;
    int Pokaz(int idWizyty) override;
    uslugi::WynikFormOsoba Wynik() const override;

    void WczytajDane();
    void PokazKarte();
    void ZapiszDane(QObject* sender);
    /// The form's values as a snapshot, and back.
    DanePacjenta DaneZKontrolek() const;
    void UstawKontrolki(const DanePacjenta& d);
    /// The texts the medical history sheet prints, as they stand in the controls.
    uslugi::DaneHistoriiChoroby DaneHistoriiChoroby() const;

    // ---- the state of one use
    mir::TADOQuery* ZbiorOsob = nullptr;
    bool TrybNowy = false;
    int IdOsoby = -1;
    int IdIstniejacejOsoby = -1;
    int IdWizytyWywolujacej = -1;
    QString ZapisaneNazwiskoImie;
    QString ZapisanaJednostkaKierujaca;
    QString ImieNazwiskoKarty;
    /// What the controls held once filled (or last saved): a save writes only what the user changed from it.
    DanePacjenta Pokazane;
    bool PokazKartePoZapisie = false;
    bool PeselMozeSiePowtarzac = false;
    bool ZapisBezZamykania = false;
    bool ZapisUdany = false;
    bool MiejscowosciDoWczytania = true;
    bool PytajPrzyZamykaniu = true;

    // ---- what the form asks of the user and where it stores; tests replace them
    /// Messages; empty: a message box.
    std::function<void(const QString& tekst)> Komunikat;
    /// A question with Yes, No and Cancel; empty: a message box.
    std::function<QMessageBox::StandardButton(const QString& tytul, const QString& tekst)> Pytanie;
    /// The data module the checks and the card numbers go through; null: the program's MirDM.
    TMirDM* Dm = nullptr;

    // ---- controls
    QLabel *LabelNazwisko, *LabelImie, *LabelPESEL, *LabelDataUrodzenia, *LabelBladPesel;
    QLineEdit *LENazwisko, *LEImie, *EditPesel, *AdvEditDataUrodzenia;
    QComboBox* ComboBoxPlec;
    QLineEdit* AdvEditDokToz;
    QComboBox* EditAdres;
    QLineEdit *EditUlica, *EditUlicaNumer, *EditKodPocztowy, *EditPanstwo, *EditTel, *EditMail, *EditGrupa;
    QComboBox *AdvComboBoxUbezpieczenie, *AdvEditOddzialNFZ;
    QLineEdit *EditKod, *AdvEditPrefiks, *AdvEditNumer, *AdvEditJednostkaKierujaca, *AdvEditKredyt;
    QCheckBox* CheckBoxArchiwum;
    QCheckBox* CheckBoxInnyIdentyfikator;
    QComboBox* ComboBoxInnyIdentyfikatorTyp;
    QLabel *LabelInnyIdentyfikatorPanstwo, *LabelInnyIdentyfikatorNr;
    QComboBox* AdvEditInnyPanstwo;
    QLineEdit* AdvEditInnyNr;
    QTabWidget* PageControl;
    QWidget *TabSheetOpis, *TabSheetRozpoznania, *TabSheetChoroby, *TabSheetLeki, *TabSheetUwagi, *TabSheetPraca;
    QPlainTextEdit *MemoOpis, *EditRozpoznania, *EditChoroby, *EditLeki, *MemoUwagi;
    QPlainTextEdit* MemoPracaMiejsce;
    QLineEdit *EditPracaDzial, *EditPracaStanowisko;
    QLabel *LabelWprOperator, *LabelWprData, *LabelOpis, *LabelStatus;
    QPushButton *ButtonZapisz, *Button1, *ButtonKartaUtworz, *Button2;

    // ---- the other identifier's countries, the documents, the consents and the small actions
    /// The numeric code of a country of the form's list, "" when the name is not in it.
    static QString KodPanstwa(const QString& nazwa);
    void ComboBoxInnyIdentyfikatorTypChange();
    /// Refills the country list for the chosen kind, keeping a typed country.
    void AdvEditInnyPanstwoDropDown();
    void WczytajDokumenty();
    void UstawPrzyciskiDokumentow();
    void Button3Click();
    void SkanujClick();
    void DodajSkan(int rodzaj);
    void UsunDokument();
    void SpeedButtonEditClick();
    void ListViewDokumentyDblClick();
    void ListViewDokumentySelectItem();
    /// "COVID" (100), "RODO" (110) and "Formularz | Ankieta" (160).
    void AAnkietaCovid(int tag);
    void ButtonZgodaClick();
    void SpeedButton5Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void JednostkaKlik();
    /// The history card of the typed data; may run without the form being shown.
    void Button2Click();
    void Button4Click();
    void SpeedButton6Click();
    void SpeedButton7Click();

    /// The chosen files of "Dodaj pliki..."; empty: the file dialog.
    std::function<QStringList()> WyborPlikow;
    /// Asks for a text (caption, label, in/out text), true when accepted; empty: an input dialog.
    std::function<bool(const QString& tytul, const QString& etykieta, QString& tekst)> PodajTekst;
    /// The data folder whose "dokumentacja/" holds the documents; empty: the program's.
    QString FolderDanych;

    QWidget* TabSheetOsoby;
    QTreeWidget* ListViewDokumenty;
    QPushButton *SpeedButton8, *SpeedButton9, *SpeedButtonUsun, *SpeedButtonEdit;
    QPushButton *ButtonCovid, *ButtonRodo, *ButtonAnkieta, *ButtonZgoda, *Button4;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6, *SpeedButton7;

public slots:
    void Button1Click();
    void ZmianaDaneDodatkowe();
    void EditPeselExit();
    void LENazwiskoChange();
    void ButtonKartaUtworzClick();
    void EditMailExit() {}
    void CheckBoxInnyIdentyfikatorClick();

public:
    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* e) override;

private:
    void FormActivate();
    void PokazKomunikat(const QString& tekst);
    QMessageBox::StandardButton Zapytaj(const QString& tekst);
    TMirDM& BazaDanych() const;
    void UstawWersjeJezykowa();
    void BladZapisu(const QString& blad);
    /// Builds the documents tab, the consent row and wires the small actions (TFormOsoba_Dokumenty.cpp).
    void UtworzDokumenty(QVBoxLayout* glowny);
    QComboBox* UtworzListePanstw();
    QToolButton* PrzyciskSlownika(const char* nazwa);
    /// Saves without closing; true when a stored patient is there to act on.
    bool ZapiszBezZamykania();
    bool PodwojneKlikniecie(QObject* obiekt);
    QString FolderDanychDokumentow() const;
};
