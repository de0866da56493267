#pragma once
// "Konfiguracja programu": the work stations (list, filter, sort, add, edit, delete, reassignment of visits
// and dictionary entries), the values kept in the database on the settings, online-booking and loyalty
// pages, the configuration password, and the administration page (CSV export and import, removal of old
// registration entries, index rebuild, diagnosis field, signing account).
//
// The window moves values between its controls and the core functions of shell/Konfiguracja.h and
// shell/EksportCSV.h; the station rows go through the data module's query ADOQueryStanowiska.
#include <QtCore/QHash>
#include <QtWidgets/QDialog>

#include <functional>

#include "shell/Konfiguracja.h"
#include "shell/UruchomienieModulu.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace mir {
class DataSetModel;
class DbConnection;
class PytaniaIKomunikaty;
}  // namespace mir

class TFormStanowiska : public QDialog, public uslugi::TFormStanowiska {
    Q_OBJECT
public:
    explicit TFormStanowiska(QWidget* parent = nullptr);
    ~TFormStanowiska() override;

    /// Modal result of "Wybierz" in selection mode.
    static constexpr int mrYes = 6;

    void Przygotuj(int idStanowiska, bool trybWyboru) override;
    int ShowModal() override;

    // ---- what the window asks of the user; tests replace them ----
    /// Messages and the Yes/No/Cancel questions titled "Uwaga"; null: message boxes.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// The helper file chosen from disk (its path, "" when cancelled); a file dialog unless replaced.
    std::function<QString(const QString& tytul, const QString& filtr)> WybierzPlik;
    /// The yes/no question; empty: the program's question window.
    std::function<bool(const QString&)> Pytanie;
    /// Opens the station editor on the current row of ADOQueryStanowiska; true when it saved the station.
    /// Empty: the program's station editor.
    std::function<bool()> EdytorStanowiska;
    /// The password dialog; true only when the user confirmed a change, with the two passwords typed.
    /// Empty: the program's password dialog.
    std::function<bool(QString& stare, QString& nowe)> ZmianaHasla;
    /// The export's save dialog: the chosen file ("" when cancelled) and its filter entry 1..4.
    /// Empty: the file dialog.
    std::function<QString(int& wpisFiltra)> WyborPlikuCSV;

    // ---- pages ----
    QTabWidget* AdvOfficePager1;
    QWidget* AdvOfficePageStanowiska;
    QWidget* AdvOfficePageUstawienia;
    QWidget* AdvOfficePageRezerwacje;
    QWidget* AdvOfficePageKarta;
    QWidget* AdvOfficePageAdministracja;

    // Stations.
    QComboBox* AdvOfficeComboBoxNAZWA;
    QComboBox* AdvOfficeComboBoxStatus;
    QPushButton* AdvGlowButton5;        // "Usuń filtr"
    QPushButton* AdvGlowButton2;        // "Wybierz funkcję ..."
    QPushButton* AdvGlowButtonDodaj;
    QPushButton* AdvGlowButtonEdytuj;
    QPushButton* AdvGlowButtonUsun;
    QPushButton* AdvGlowButtonWybierz;
    QTableView* DBAdvGridNabywcy;
    QMenu* PopupMenu1;
    QAction* Dodaj1;
    QAction* Edytuj1;
    QAction* Usun1;
    QAction* Edytujlistusug1;
    QAction* MenuPrzypiszZUsunietych;
    QAction* Przypiszwszystkiewizytydotegostanowiska1;
    QAction* Przypiszwszystkiesownikidotegostanowiska1;
    QAction* UstawZmiehasodostpudomoduu1;

    // Settings.
    QGroupBox* GroupBoxWidocznosc;
    QRadioButton* AdvOfficeRadioButtonWszystkie;
    QRadioButton* AdvOfficeRadioButtonGrupa;
    QCheckBox* AdvOfficeCheckBoxEdycjaDanychWizyty;
    QCheckBox* AdvOfficeCheckBoxBlokadaEdycja;
    QCheckBox* AdvOfficeCheckBoxSlowniki;
    QCheckBox* AdvOfficeCheckBoxOgraniczWydruk;
    QCheckBox* AdvOfficeCheckBoxNazwaWizytyWylaczEdycje;
    QCheckBox* AdvOfficeCheckBoxJednostkaKierujacaWylaczEdycje;
    QCheckBox* AdvOfficeCheckBoxDostepDoModuluRejestracjaBezLogowwania;
    QCheckBox* AdvOfficeCheckBoxAllowDoublePesel;
    QCheckBox* AdvOfficeCheckBoxAktualizujStatusRezerwacji;
    QCheckBox* AdvOfficeCheckBoxUsuwajZalaczniki;
    QCheckBox* AdvOfficeCheckBoxSlownikKonfiguracja;  // hidden
    QPushButton* AdvGlowButton6;        // "Zapisz zmiany"
    QPushButton* AdvGlowButtonHaslo;    // "Zmień hasło dostępu do modułu Konfiguracja ..."

    // Online booking.
    QLineEdit* AdvEditUlica;
    QLineEdit* AdvEditKod;
    QLineEdit* AdvEditMSC;
    QLineEdit* AdvEditTelefon;
    QLineEdit* AdvEditTelRez;
    QLineEdit* AdvEditMail;
    QLineEdit* AdvEditWWW;
    QPlainTextEdit* MemoNazwa;
    QLineEdit* AdvEditLogin;
    QLineEdit* AdvEditHaslo;
    QCheckBox* AdvOfficeCheckBoxGrupuj;  // hidden
    QCheckBox* AdvOfficeCheckBoxTylkoUsers;
    QCheckBox* AdvOfficeCheckBoxBlokujTermin;
    QComboBox* AdvComboBoxTygodnie;
    QLineEdit* AdvEditHasloWymiany;
    QLineEdit* AdvEditClientID;          // hidden
    QLineEdit* AdvEditSecretID;          // hidden
    QPushButton* AdvGlowButton9;         // "Zapisz zmiany"

    // Loyalty card.
    QLineEdit* AdvEditLiczbaPunktow;
    QTableWidget* ValueListEditorProgi;
    QPushButton* AdvGlowButtonZapiszKarta;  // "Zapisz zmiany"
    QPushButton* AdvGlowButton14;           // "Obsługa karty"

    // Administration.
    QPushButton* AdvGlowButton15;        // "Eksport pacjentów do CSV", tag 2
    QPushButton* AdvGlowButton16;        // "Eksport wizyt do CSV", tag 1
    QPushButton* AdvGlowButtonImport;    // "Import pacjentów i wizyt z CSV"
    /// "Wczytaj bazę ICD-10...", "Wczytaj bazę ICD-9...", "Wczytaj słownik pisowni...": the helper files
    /// taken from disk, for an office that cannot download them.
    QPushButton *ButtonPlikICD10, *ButtonPlikICD9, *ButtonPlikPisowni;
    QPushButton* AdvGlowButton17;        // "Usuń wpisy z rejestracji sprzed roku"
    QLineEdit* AdvEditSignSerwer;
    QLineEdit* AdvEditSignClientID;
    QLineEdit* AdvEditSignClientSecret;
    QLineEdit* AdvEditSignOnTabX;
    QLineEdit* AdvEditSignOnTabY;
    QComboBox* AdvComboBoxPodpisBiometryczny;
    QPushButton* AdvGlowButtonSprawszZapisz;  // "Zapisz"
    QPushButton* AdvGlowButton18;        // "Utwórz indeksy w BD"
    QPushButton* AdvGlowButtonRozpoznanie;  // "Aktualizuj pole Rozpoznanie ..."
    QGroupBox* GroupBoxInfakt;           // hidden
    QLineEdit* AdvEditInfaktToken;
    QLineEdit* AdvEditInfaktSerwer;
    QPushButton* AdvGlowButtonInfakt;

    /// Selection mode of the last Przygotuj.
    bool TrybWyboru() const { return m_trybWyboru; }
    /// The sort text of the station list ("" until the user sorts).
    QString Sortowanie() const { return m_sortowanie; }
    /// A settings page's save: a failure or another station's change of a value the user edited is told; false
    /// then, with what was typed kept in the page.
    bool ZapiszStrone(const std::function<bool()>& zapis);
    /// The settings pages' values as shown (code → text as the pages write them).
    mir::WartosciStron PokazaneWartosci;

public slots:
    void ZmianaFiltru();
    void DodajTowar();
    void EdytujTowar();
    void UsunTowarZListy();
    void DBAdvGridNabywcyClickSort(int kolumna, bool malejaco);
    void DBAdvGridNabywcyDblClickCell();
    void AdvOfficeComboBoxNAZWAChange();
    void AdvGlowButton5Click();
    void AdvGlowButton2Click();
    void AdvGlowButton6Click();
    void AdvGlowButton9Click();
    void ZapiszZmianyKarta();
    void AdvGlowButton14Click();
    void FormActivate();
    void Edytujlistusug1Click();
    void MenuPrzypiszZUsunietychClick();
    void Przypiszwszystkiewizytydotegostanowiska1Click();
    void Przypiszwszystkiesownikidotegostanowiska1Click();
    void UstawZmiehasodostpudomoduu1Click();
    void WybierzClick();

    // Administration page.
    void AdvGlowButton15Click();
    /// The export of the table the tag chooses (1 visits, 2 patients).
    void EksportujDoCSV(int tag);
    void importCSV();
    /// Chooses the helper file of kind `rodzaj` (as mir::RodzajPlikuPomocniczego) from disk and puts it in place.
    void WczytajPlikPomocniczy(int rodzaj);
    void AdvGlowButton17Click();
    void AdvGlowButtonSprawszZapiszClick();
    void AdvEditSignSerwerChange();
    void AdvGlowButton18Click();
    void AktualizujpoleRejestracja();
    void ZapiszInfakt();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* ZbudujStanowiska();
    QWidget* ZbudujUstawienia();
    QWidget* ZbudujRezerwacje();
    QWidget* ZbudujKarte();
    QWidget* ZbudujAdministracje();
    void WypelnijStrony();
    void NaglowekKlikniety(int kolumna);
    bool ListaPusta();
    int BiezaceIdst();
    QString BiezacaNazwa();
    void Pokaz(const QString& tekst);
    bool Zapytaj(const QString& tekst);
    bool ZapytajUwaga(const QString& tekst);
    /// The station editor on the current row; `nowy`: a row just added, whose defaults the editor stores whole.
    bool OtworzEdytor(bool nowy = false);
    void Przypisz(const QString& pytanie, int (*praca)(mir::DbConnection&, int, QString*));
    void DopiszWierszProgow();

    mir::DataSetModel* m_model;
    bool m_zajety = false;        // the filter refresh does nothing while set
    bool m_trybWyboru = false;
    QString m_sortowanie;         // kept from one showing to the next
    int m_sortKolumna = -1;
    bool m_sortMalejaco = false;
};
