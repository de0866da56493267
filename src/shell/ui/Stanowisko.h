#pragma once
// The work-station editor ("Opis stanowiska"): one row of STANOWISKA, the current row of the data module's
// station query, with its working periods and day colours (written at once) and its e-health page.
// The rules live in shell/EdycjaStanowiska.h and shell/UstawieniaZM.h; this window moves values between
// its controls and a DaneStanowiska record.
#include <QtCore/QHash>
#include <QtWidgets/QDialog>

#include <array>
#include <functional>
#include <optional>

#include "data/raport/RaportForm.h"
#include "shell/EdycjaStanowiska.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormStanowisko : public QDialog {
    Q_OBJECT
public:
    explicit TFormStanowisko(QWidget* parent = nullptr);

    /// Fills every control from the current row of MirDM->ADOQueryStanowiska and the two lists from the
    /// database. Callers pass false; the window is then shown modally.
    void Otworz(bool nowy);
    void WczytajDane();

    /// The values the controls hold now.
    mir::DaneStanowiska Dane() const;
    /// Puts a record's values into the controls (the lists excepted) and applies the dependent states.
    void PokazDane(const mir::DaneStanowiska& d);

    /// Appends the e-health page's items to `form` / sets the page from `form`.
    void ZapiszUstawieniaZM(mir::RaportForm& form) const;
    void WczytajUstawieniaZM(const mir::RaportForm& form);

    /// The HTML that "Sprawdź certyfikaty" shows.
    QString TekstSprawdzeniaCertyfikatow() const;
    /// Copies a chosen header picture into the data folder and shows its name; false (and a message) when
    /// the copy fails.
    bool WstawLogo(const QString& plik);

    /// The copy buffer of the e-health settings; lives as long as the window.
    mir::RaportForm SchowekZM;

    /// Where messages go; null: message boxes.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// The yes/no question; empty: the program's question window.
    std::function<bool(const QString&)> Pytanie;

    // Above the pages.
    QLineEdit* LENazwa;
    QLineEdit* LETyp;
    QLineEdit* EditLekarz;
    QCheckBox* CheckBoxOperator;
    QComboBox* AdvComboBoxStatus;
    QTabWidget* PageControl1;
    QWidget* TabSheetOgolne;
    QWidget* TabSheetNaglowki;
    QWidget* TabSheetSzablon;
    QWidget* TabSheetGodziny;
    QWidget* TabSheetTermin;
    QWidget* TabSheet5;
    QWidget* TabSheetTerminKolory;
    QWidget* Integracja;
    QWidget* TabSheetZM;
    QWidget* TabSheet1;
    QPushButton* ButtonZapisz;
    QPushButton* Button1;

    // "Ogólne".
    QPlainTextEdit* MemoOpis;
    QLineEdit* AdvEditMax;
    QLabel* Label20;
    QComboBox* ComboBoxSkalaCzasu;
    QLineEdit* AdvEditMiejscowosc;
    std::array<QCheckBox*, 13> CheckBoxP{};
    QLabel* LabelP9;
    QLineEdit* EditHaslo;
    QLineEdit* EditHaslo2;
    QCheckBox* CheckBoxUsunHaslo;
    QPushButton* Button5;

    // "Nagłówki i stopka".
    QPlainTextEdit* MemoNaglowek;
    QPlainTextEdit* MemoStopka;
    QPlainTextEdit* MemoRecepta;
    QPlainTextEdit* MemoPodpis;
    QLineEdit* AdvEditLog;
    QPushButton* Button3;
    QPushButton* Button4;

    // "Szablon zgody".
    QPlainTextEdit* MemoSzablonZgody;
    QPushButton* Button2;

    // "Godziny pracy".
    QComboBox* ComboBoxSortuj;
    QTreeWidget* ListViewPraca;
    QPushButton* ButtonDodaj;
    QPushButton* ButtonEdytuj;
    QPushButton* ButtonUsun;

    // The online-booking page, the old weekday hours and the colours page (never shown).
    QLineEdit* AdvEditRezStId;
    QCheckBox* CheckBoxWlasnyOpis;
    QPushButton* ButtonOpisStanowiska;
    std::array<QLineEdit*, 14> MaskEdit{};
    QTreeWidget* ListViewKolory;
    QPushButton* ButtonKolorDodaj;
    QPushButton* ButtonKolorEdytuj;
    QPushButton* ButtonKolorUsun;

    // "Integracja".
    QLineEdit* AdvEditWRProfil;
    QComboBox* AdvComboBoxWRAkca;
    QLineEdit* AdvEditNaKiedyApi;
    QLineEdit* AdvEditNaKiedyIDPracownika;
    QGroupBox* GroupBoxZnanyLekarz;
    QLineEdit* AdvEditZNPlacowka;
    QLineEdit* AdvEditZNLekarz;
    QLineEdit* AdvEditZNAdres;
    QPushButton* ButtonZNUsun;

    // "Zdarzenia Medyczne".
    QCheckBox* ZMRaportuj;
    QLineEdit* ZMNumerPWZ;
    QComboBox* ZMNumerPWZGrupa;
    QComboBox* AdvComboBoxWystawca;
    QComboBox* izba_praktyki;
    QLabel* LabelIzba;
    QLineEdit* AdvEditKsiegaRejestrowa;
    QLineEdit* AdvEditKodMiejsca;
    QLineEdit* AdvEditOID;
    QComboBox* ZMZawodMedyczny;
    QComboBox* ZMTypZdarzenia;
    QLineEdit* AdvFileNameEditTLS;
    QToolButton* ButtonPlikTLS;
    QLineEdit* AdvEditPassTLS;
    QLineEdit* AdvFileNameEditWSS;
    QToolButton* ButtonPlikWSS;
    QLineEdit* AdvEditPassWSS;
    QCheckBox* AdvOfficeCheckBoxPlatforma;
    QPushButton* ButtonKopiuj;
    QPushButton* ButtonWklej;
    QPushButton* Button6;
    QDialog* HTMLDialog1;
    QTextBrowser* HTMLDialog1Tekst;

    // "SignNoTab".
    QLineEdit* AdvEditSignUzytkownik;
    QLineEdit* AdvEditSignUzytkownikID;
    QPushButton* ButtonSignUsun;

public slots:
    void ZapiszDane();
    void CheckBoxOperatorClick();
    void CheckBoxP9Click();
    void UstawDostepnoscZM();
    void WczytajGodzinyPracy();
    void WczytajKolory();
    void ButtonDodajClick();
    void ButtonEdytujClick();
    void ButtonUsunClick();
    void KolorystykaDodaj();
    void ButtonKolorEdytujClick();
    void ButtonKolorUsunClick();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void ButtonKopiujClick();
    void ButtonWklejClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* ZbudujOgolne();
    QWidget* ZbudujNaglowki();
    QWidget* ZbudujSzablon();
    QWidget* ZbudujGodziny();
    QWidget* ZbudujTermin();
    QWidget* ZbudujStareGodziny();
    QWidget* ZbudujKolory();
    QWidget* ZbudujIntegracje();
    QWidget* ZbudujZM();
    QWidget* ZbudujSignOnTab();
    void Pokaz(const QString& tekst);
    bool Zapytaj(const QString& tekst);
    void EdytujOkres(QTreeWidgetItem* item);
    void EdytujKolor(QTreeWidgetItem* item);
    template <class Okno, class Wiersz>
    void EdytujWpis(Okno& okno, std::optional<Wiersz> odczytany);
    void UstawPrzyciskiListy();
    void PokazUstawieniaZM(const mir::DaneStanowiska& d);
    void OdczytajUstawieniaZM(mir::DaneStanowiska& d) const;

    mir::DaneStanowiska m_dane;   // the values loaded, for the fields no control shows
    bool m_nowe = false;          // a station just added: its defaults are stored whole
    // The periods and colours as the lists read them, by id: what an edit is measured against.
    QHash<int, mir::WierszOkresuPracy> m_okresy;
    QHash<int, mir::WierszKoloru> m_kolory;
};
