#pragma once
// The office window: the patient list with its search panels above, the current patient's visits, the
// visit buttons and the photos and documents tabs below. One instance, made on first use and shown modally
// at every run of the office module.
//
// This unit: creation, the station's rights and layout, the activation, the search, the patient list and
// commands, the close query. Later areas add TFormWizyty_<Area>.cpp files.
#include "data/net/UstawieniaSieci.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "patients/UkladSekcji.h"

#include <QtCore/QDateTime>
#include <QtCore/QVariantList>
#include <QtWidgets/QDialog>

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace mir {
class DataSetModel;
class PytaniaIKomunikaty;
}
namespace uslugi {
class TFormCreateWydruk;
class FormularzWpisu;
struct MigawkaFormularza;
}
struct KontekstWpisu;
struct WierszDokumentuWpisu;
class ModelListyPacjentow;
struct ZapytaniePacjentow;

class TFormWizyty : public QDialog, public uslugi::TFormWizyty {
    Q_OBJECT
public:
    explicit TFormWizyty(QWidget* parent = nullptr);
    ~TFormWizyty() override;

    // uslugi::TFormWizyty
    void Ustaw(const UstawieniaFormWizyty& u) override;
    void UstawPrawaStanowiska() override;
    int ShowModal() override;
    void OdswiezPanelPacjenta() override;
    void OdswiezZdjeciaIDokumenty() override;

    /// Relabels search items 1 to 3 for the English variant (field 3 then searches the birth date).
    void UstawWersjeIrlandzka();

    // Printouts (TFormWizyty_Wydruki.cpp)
    void UstawStopkeWydruku() override;
    int WydrukOpisuWizyty(bool podglad, bool zalecenia, bool doPliku, bool otworz, const QString& plik) override;
    void WydrukRecepty(bool zDialogiem, const QString& linie, const QString& kodUprawnien) override;
    void DrukujKarte() override;
    // Referrals, certificates, consents and cards (TFormWizyty_Dokumenty.cpp); the visit window calls these
    // without a sender, after it filled the visit-dependent fields.
    void doszpitala1Click() override;
    void nabadanieTKtrybambulatoryjny1Click() override;
    void Orzeczenielekarskie1Click(int tag) override;
    void Zawiadczenielekarskieoglne1Click() override;
    void dolaboratorium1Click() override;
    void kartabadaniahistopatologicznego1Click() override;
    void Wynikkonsultacjispecjalistycznej1Click() override;
    void ZLECENIENAZAOPATRZENIEWWYROBYMEDYCZNE1Click() override;
    void ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1Click() override;
    void DrukujDokumentZSzablonu(int idPacjenta, int idWizyty, const QString& tytul, const QString& tekst,
                                 int rodzajSzablonu) override;
    void zszablonu1Click() override;
    void UstawRozpoznanieWstepne(const QString& tekst) override;
    void dopracownidiagnostycznej1Click(int tag) override;
    void DopracowniTK1Click() override;
    void nabadanierezonanesemmagnetycznym1Click(int tag) override;
    void Informacjadlalekarzakierujcego1Click() override;
    void Zawiadczenielekraskie1Click() override;
    void Owiadczenienawykonaniezabiegu1Click() override;
    void Maazgodanazabieg1Click() override;
    void Kartainformacyjna1Click() override;
    int DrukujUpowaznienie(int idPacjenta, int idWizyty, int tryb) override;
    /// "Oświadczenie o udzielaniu informacji o stanie zdrowia" for the current patient.
    void UdzielanieInfoemacjiClick();
    /// "Rozpoznania kliniczne": the own clinical-diagnoses dictionary.
    void Rozpoznaniakliniczne1Click();
    /// The medical-devices order; with a sender the ICD-10 field is emptied.
    void ZlecenieWyrobowMedycznych(bool zNadawca);
    /// The time letter file names are made of; unset: the wall clock.
    std::function<QDateTime()> ZegarListu;
    /// The download server's host for the order's page pictures; unset: the setting.
    std::function<QString()> SerwerPobieraniaWzorow;
    /// Whom those downloads trust and how long they wait.
    mir::UstawieniaSieci SiecPobierania;
    /// The preliminary diagnosis handed over for the next occupational-medicine document.
    QString RozpoznanieWstepne;
    /// The current patient's name, surname first, with the age on `data` when the birth date is valid.
    QString NazwiskoIWiekPacjenta(const QDate& data);
    /// The patient the prescription printout last ran for (0 at start); kept for the whole run, so that the
    /// entitlement document survives between prescriptions of one patient only.
    inline static int OstatniPacjentRecepty = 0;

    // ---- state
    int IdStanowiska = -1;
    int IdPacjentaDoPokazania = -1;
    int LiczbaZdarzen = 0;
    bool Odswiezanie = false;
    int IdPacjentaRezerwacji = -1;
    int IdWybranejRezerwacji = -1;
    /// The chosen reservation is one of the other registration desk's file: its id means nothing here, so a
    /// saved visit finishes no local reservation.
    bool RezerwacjaZdalna = false;
    QString OpisRezerwacji;
    QString RezImie, RezNazwisko, RezMiejscowosc, RezTelefon, RezEmail;
    QString NotatkiRezerwacji;
    int CenaRezerwacji = 0;
    bool Aktywowano = false;
    QString FolderDokumentow;
    QString SortowanieSQL;
    bool BezListyPacjentow = false;
    bool BlokadaWyszukiwania = false;
    /// The station's visit-window sections as the layout file keeps them, read by UstawPrawaStanowiska for the
    /// visit window; and whether that window's remarks item is shown (not for a registration station).
    UkladSekcji SekcjeWizyty;
    bool UwagiWizytyWidoczne = true;

    /// Messages and questions; null: the message boxes.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// The delete question; unset: the program's question window.
    std::function<bool(const QString&)> ZapytajUsun;
    /// The database file to import from; unset: the open-file dialog. "" cancels.
    std::function<QString()> WyborBazyImportu;
    /// The names of the patients the running import created without PESEL and birth date.
    QStringList RaportImportu;
    /// The local patient for the source patient row the data module's ADOQueryZB2 holds; -1 on failure.
    int ZnajdzLubDodajPacjenta(int idZrodla, QString* blad = nullptr);
    /// Opens one file of the photos or documents tab; unset: PokazPowiekszenie.
    std::function<void(const QString& plik, const QString& tytul)> OtworzPlikZakladki;
    /// The target of the patient list's CSV export; unset: the save dialog. "" cancels.
    std::function<QString()> PlikEksportuCSV;

    // ---- controls (objectName = member name)
    QMenuBar* MainMenu1;
    QMenu *Plik1, *Slowniki1, *Narzedzia1, *PowtorzonePesel1, *Wynikibadan1, *Raportyizestawienia1, *EksportCSV1,
        *Rejestracja1, *KartaStalegoKlienta1, *Pomoc1;
    QAction *Aktualizuj1, *Ustawieniaprogramu1, *Ustawieniadrukarki1, *Sowniknazwwizyt1, *Sownikzal1, *Leki1,
        *Opisy1, *Rozpoznanie1, *Rozpoznaniakliniczne1, *Szablonyopisw1, *Odwiepoczeniezbazdanych1, *ImportzCSV1,
        *ImportzMDB1, *ImportujplikiPDF1, *Usuwszystkichzaimportowanychpacjentw1, *Zamknij1, *AnkietaSignOnTabTest1,
        *ListapowtrzonychnumerwPESEL2, *ListapowtrzonychnumerwPESEL1,
        *ZcaldowybranegopacjentainnychpacjentwotymsamymnumerzePESEL1, *Ewidencjawynikw1, *Zestawieniewizyt1,
        *Wydrukzleconychbada1, *h1, *Listapacjentwktrzymieliwizytponaddwalatatemu1, *Zestawienieporadzarok20221,
        *ImiNazwiskoRozpozanaOpispacjenta1, *Pokarejestracj1, *Pokalistpacjentwzrejestracji1,
        *Pokalistpacjentwzrejestracjizdalnej1, *Obsuga1, *Zestawieniekart1, *Instrukacjaobsugi1;

    QMenu* PopupMenu1;
    QAction *MPDrukujOpis, *MPPodgladOpisu, *MPDrukujRecepte, *MPDrukujZalecenia, *MPDrukujKarte, *Listownik1;
    QAction* Szkicownik1;
    QMenu* AdvPopupMenu1;
    QMenu* Szablon11;
    QAction *Wybierz1, *Wizytaoglna1, *Wizytaginekologicznopoonicza1, *WizytaKosmetyczna1, *Edytujszablony1,
        *Edytujszablony2, *TELEKONSULTACJAMEDYCZNA1;

    QGroupBox* AdvGroupBoxWyszukiwanie1;
    QLineEdit* AdvEditSzukaj;
    QComboBox* AdvComboBox1;
    QToolButton* SpeedButtonFiltrWyszukajHint;
    QPushButton* SpeedButton1;
    QCheckBox *CheckBoxDataWizyty, *CheckBoxDataRezerwacji, *CheckBoxArchiwum, *CheckBoxKredyt;
    QDateEdit *DateTimePickerDataOd, *DateTimePickerDataDo;
    QLabel *LabelOd, *LabelDo, *LabelLiczba;

    QGroupBox* AdvGroupBoxWysz2;
    QLineEdit *AdvEditSzuk2Imie, *AdvEditSzuk2Naz, *AdvEditWyszuk2Pesel;
    QPushButton* SpeedButton2;

    QGroupBox* GroupBoxPacjenci;
    QPushButton *Button1, *ButtonEdytujPacjenta, *ButtonUsunPacjent, *Button3;

    QTableView* DBAdvGrid1;

    QLabel* Panel10;
    QLabel* PanelKredyt;
    QLabel* LabelOpis;
    QGroupBox* AdvPanel3;
    QTableView* DBGrid2;
    QLabel *Label1, *DBText1, *DBText2, *LabelStanowisko, *LabelWizytaStatus;
    QPlainTextEdit* MemoDane;
    QWidget* PanelWybranaRezerwacja;
    QLabel* LabelTypRezerwacji;
    QPushButton *Button4, *Button5;
    QPushButton *ButtonNowaWizyta, *ButtonedytujWizyta, *ButtonUsunWizyta, *ButtonDrukujWizyta, *ButtonPodglad,
        *ButtonDrukujRecepta, *ButtonInneWydruki, *ButtonSendZM, *ButtonGenVizyty, *ButtonDelWizyty;
    QCheckBox* CheckBoxDrukujZdjecia;

    QTabWidget* PageControl1;
    QWidget *TabSheetZdjecia, *TabSheetDokumenty;
    QTreeWidget *ListViewPliki, *ListViewDokumenty;
    QCheckBox* CheckBoxWszystkie;
    QPushButton* ButtonPowieksz;

public slots:
    void FormActivate();
    void AdvEditSzukajChange();
    /// The full search with a sender (nullptr: show IdPacjentaDoPokazania).
    void Szukaj(QObject* sender);
    void WyszukajPacjentow2();
    void SpeedButtonFiltrWyszukajHintClick();
    void Button1Click();
    /// "Nowy pacjent"; without a sender a reservation without a patient record fills the new patient's data.
    void NowyPacjent(bool zNadawca);
    void EdycjaPacjenta();
    void ButtonUsunPacjentClick();
    void PageControl1Change();
    /// The double click on either tab's list and "Powiększ": the selected file of the active tab.
    void ThumbnailList1DblClick();
    void ListViewPlikiSelectItem();
    void CheckBoxWszystkieClick();
    void OdswiezLicznikZdarzen();
    void WczytajICD9();
    /// Ctrl+F5, wherever the program has the focus while this window exists.
    bool ApplicationEvents1ShortCut();
    void DBAdvGrid1ClickSort(int kolumna);
    void DBAdvGrid1DblClickCell(int wiersz, int kolumna);
    void CheckBoxDrukujZdjeciaClick();
    void ButtonInneWydrukiClick();
    /// "Papier firmowy ": the letterhead with the current patient's data, saved as a new word-processor
    /// file in the documents folder and opened.
    void Listownik1Click() override;
    /// "Szkicownik": the sketch pad for the current patient, printing with the station's footer.
    void Szkicownik1Click() override;
    void Zamknij1Click();
    void ImiNazwiskoRozpozanaOpispacjenta1Click();
    void ImportujplikiPDF1Click();
    // Printouts
    void ButtonDrukujWizytaClick();
    void DrukujOpisKarta();
    void ButtonDrukujZaleceniaClick();
    /// "Drukuj receptę" and "Recepta" (zNadawca); without a sender the recommendations, without the dialog.
    void DrukujRecepte(bool zNadawca);
    void Wydrukzleconychbada1Click();
    /// "Edytuj wizytę" and the double click of the visit list: the current visit in the visit window.
    void ButtonedytujWizytaClick();
    /// A new visit from a template (the item's Tag is its id) or of a fixed kind (minus the form kind).
    void WybierzSzablon(QObject* sender);
    // The patient panel and the visit commands (TFormWizyty_Panel.cpp)
    void OdswiezZdjeciaOld() {}
    void ButtonUsunWizytaClick();
    void ButtonNowaWizytaClick();
    /// Choosing a reservation from the registration; from a control (zNadawca) the local list.
    void Button3Click(bool zNadawca);
    void Pokalistpacjentwzrejestracjizdalnej1Click();
    void UstawWybranaRezerwacje(int id, int rodzaj, const QString& tekst);
    void Button4Click();
    void Button5Click();
    void Button2Click() {}
    void DBAdvGrid2DblClickCell(int wiersz, int kolumna);
    void AdvPopupMenu1Popup();
    void Szablonyopisw1Click();
    void TELEKONSULTACJAMEDYCZNA1Click();
    /// F1 to F12 start new visits; the key is never marked handled.
    void FormShortCut(QKeyEvent* e);
    /// The current visit's diagnoses for printouts: expanded to names, or as the codes.
    QString RozpoznaniaWizyty(bool rozwin);
    QString ReceptyWizyty();
    // The main menu, the printouts pop-up and the medical events (TFormWizyty_Menu.cpp)
    void Aktualizuj1Click();
    void Ustawieniaprogramu1Click();
    void Ustawieniadrukarki1Click();
    void Sowniknazwwizyt1Click();
    void Sownikzal1Click();
    void Leki1Click();
    void Opisy1Click();
    void Rozpoznanie1Click();
    void Odwiepoczeniezbazdanych1Click();
    void ImportzCSV1Click();
    void Ewidencjawynikw1Click();
    void Zestawieniewizyt1Click();
    void hClick();
    void Listapacjentwktrzymieliwizytponaddwalatatemu1Click();
    void Zestawienieporadzarok20221Click();
    void Pokarejestracj1Click();
    void Instrukacjaobsugi1Click();
    void PopupMenu1Popup();
    void ButtonSendZMClick();
    void Obsuga1Click();
    void Zestawieniekart1Click();
    // PESEL duplicates, merging and the clean-ups of imported data (TFormWizyty_Pesel.cpp)
    void ZcaldowybranegopacjentainnychpacjentwotymsamymnumerzePESEL1Click();
    void ListapowtrzonychnumerwPESEL2Click();
    void ListapowtrzonychnumerwPESEL1Click();
    void Usuwszystkichzaimportowanychpacjentw1Click();
    /// Copies the documents linked to no visit aside; no menu item leads here.
    void Usubdnewpisy1Click();
    // Import from another database file (TFormWizyty_Import.cpp)
    void ImportzMDB1Click();

public:
    /// The close query; true when the window may close.
    bool FormCloseQuery();
    /// The field names of the patient grid's 14 columns ("" for column 0).
    static QStringList PolaListy();

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void UtworzMenu();
    void PolaczWydruki();
    void UtworzKontrolki();
    void UstawSiatke();
    /// Opens the patient list on a search and shows its count; with `liczbaPoPrzerwie` the count waits until
    /// no further search came for a moment (the label shows no number meanwhile).
    void OtworzListe(const ZapytaniePacjentow& z, bool odswiezPanel = true, bool liczbaPoPrzerwie = false);
    void PokazLiczbe();
    /// The count of the list just opened: at once, or while the window is being shown after its first paint.
    void PokazLiczbeListy();
    /// The patient form; null (with the message) while the program has none.
    uslugi::TFormOsoba* FormularzOsoby();
    mir::PytaniaIKomunikaty& K();
    void PolaczEksportIImport();
    void ZapiszSzerokosci();
    // The visit window (TFormWizyty_Wizyta.cpp).
    void PodlaczOknoWizyty();
    void PrzekazUkladSekcji();
    QString NaglowekWizyty();
    void PoZamknieciuWizyty(bool zapisano, bool nowa);
    // The patient panel and the visit commands (TFormWizyty_Panel.cpp).
    void PodlaczPanel();
    // The menus and the medical events (TFormWizyty_Menu.cpp).
    void PolaczMenu();
    void PolaczPesel();
    void PolaczImport();
    void PokazSlownik(const QString& tytul, int rodzaj);
    void UstawPozycjeZestawieniaPorad();
    /// A report of many patients: header, footer, the builder, then the preview (or with `doPliku` a PDF
    /// file, opened) with no patient named.
    void DrukujZestawienie(const std::function<void(uslugi::TFormCreateWydruk&)>& buduj, bool doPliku = false);
    // The documents of the entry dialogs (TFormWizyty_Dokumenty.cpp).
    void UtworzMenuDokumentow();
    uslugi::FormularzWpisu* FormularzDokumentu(const char* klasa);
    void DrukujZFormularza(const WierszDokumentuWpisu& w, bool zNadawca, int tag);
    void DrukujNaDrukarceRecept(KontekstWpisu& k, const WierszDokumentuWpisu& w, const uslugi::MigawkaFormularza& m,
                                int wizytaKopii, int pacjentKopii);
    void ZapiszDanePracy(const uslugi::MigawkaFormularza& m);
    /// Offers each missing page picture of the medical-devices order for download; true when all five are there.
    bool ObrazyStronZlecenia();

    ModelListyPacjentow* m_model = nullptr;
    mir::DataSetModel* m_modelWizyt = nullptr;
    QString m_sqlListy;              // the list's last search, which the CSV export runs again
    QString m_sqlLiczby;             // the count of the list's last search
    QVariantList m_parametryLiczby;
    QTimer* m_liczbaPoPrzerwie = nullptr;  // the count of a search typed letter by letter
    int m_policzono = 0;                    // counts shown so far
    bool m_wPokazaniu = false;              // the activation runs from the window's showing
    bool m_liczbaPoNamalowaniu = false;     // the list's count waits for the window's next paint
    bool m_malejaco = false;
    int m_kolumnaSortowania = -1;
};
