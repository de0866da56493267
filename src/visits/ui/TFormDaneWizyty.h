#pragma once
// The visit window: one visit of the current patient with its description or examination form,
// recommendations, prescriptions, the patient's sections and the tabs of its lists. One instance, made when a
// module starts and reused for every visit; the office window fills a few members, calls Przygotuj and shows
// it modally, then reads back whether the visit was saved and whether the patient's data changed.
//
// This unit: creation, preparation, loading, validation and save. Every later area declares its members in a
// block of its own below and defines them in TFormDaneWizyty_<Area>.cpp.
#include "data/ui/OczekiwanieNaProgram.h"
#include "visits/DaneWizyty.h"
#include "visits/FolderNasluchu.h"
#include "visits/MyPair.h"
#include "visits/Procedury.h"
#include "data/db/EdycjaDoZapisu.h"
#include "data/db/ZapisPolOkna.h"
#include "patients/ZapisSekcjiPacjenta.h"

#include <QtCore/QDateTime>
#include <QtCore/QVariant>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QDate;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
struct UkladSekcji;
namespace nagranie {
class Nagrywanie;
class ZrodloDzwieku;
}

namespace mir {
class PytaniaIKomunikaty;
}

class TFormDaneWizyty : public QDialog {
    Q_OBJECT
public:
    explicit TFormDaneWizyty(QWidget* parent = nullptr);
    ~TFormDaneWizyty() override;

    /// Texts of the previous visit, offered for copying on a new visit.
    struct TPoprzedniaWizyta {
        QString opis, rozpoznanie, rozpoznania_user, zalecenia, recepta, recepta2, recepta3, recepta4;
        int IdPoprzedniejWizyty = -1;
    };

    // ---- state
    bool PierwszaAktywacja = false;
    QString NaglowekPacjenta;
    bool Zmieniono = false;
    bool TylkoDoOdczytu = false;
    bool StanowiskoRejestracji = false;
    int IdStanowiska = 0;
    int IdRezerwacji = 0;
    int IdPacjentaRezerwacji = 0;
    bool NowaWizyta = false;
    int IdWizyty = 0;
    QString NazwaWizyty;
    QString OpisDomyslny;
    int KosztZl = 0, KosztGr = 0;
    QString KodProcedury;
    int LiczbaPunktow = 0;
    QString StawkaVat;
    QString JednostkaKierujaca;
    QString KodRozpoznania;
    int RodzajFormularza = 1;
    bool JestPoprzedniaWizyta = false;
    TPoprzedniaWizyta PoprzedniaWizyta;
    MyPairList WizytyPacjenta;
    MyPairList RozpoznaniaWizyt;
    bool Zapisano = false;
    int TrybPsychiatryczny = 0;
    QDateTime CzasOtwarcia;
    int SzerokoscPaneluWizyty = 0;
    QString OpisPacjentaPoczatkowy, OpisPacjenta;
    int KredytPoczatkowy = 0, Kredyt = 0;
    /// The patient's row this window's sections were filled from, and what the sections showed of it.
    NotatkiIKredyt OdczytanyPacjent;
    SekcjeIKredyt PokazanyPacjent;
    // The visit as the window showed it when filled (or as last saved): a save writes only what differs from it.
    DaneWizyty PokazanaWizyta;
    /// The last save wrote the patient's sections or credit.
    bool ZmienionoDanePacjenta = false;
    int PunktyWizyty = 0;
    bool ZapisZKarty = false;
    bool MozeDodawacPliki = false;
    int LiczbaRozpoznanWizyty = 0;
    int IdGrupyBadanLab = 0;
    bool ZmianyBadanLab = false;
    bool NagrywanieAudio = false;
    bool EmailDoPrzygotowania = false;

    /// Messages; null: the message boxes.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;

    // ---- preparation, loading, save
    /// The patient's notes and credit as stored (NULL kept), shown in the sections by Przygotuj.
    void UstawDanePacjenta(const QVariant& notatki, const QVariant& kredyt);
    void Przygotuj(int rodzaj, bool nowa, const QString& nazwa, const QString& opis, int kosztZl, int kosztGr,
                   const QString& kodRozpoznania, const QString& kodProcedury, int punkty, const QString& stawkaVat,
                   const QString& jednostkaKierujaca);
    QString PodajOpisPacjenta() const { return OpisPacjenta; }
    int PodajKredyt() const { return Kredyt; }
    int ShowModal();

    QString OpisDoDokumentu(bool doSkierowania) const;
    QString ZaleceniaDoDokumentu() const;
    QString RozpoznaniaWlasneDoDokumentu() const;
    QString KodyRozpoznan(bool zNazwa, const QString& separator) const;

    bool SprawdzDane();
    /// The save; true when the visit row was written (false for a visit to be deleted or deleted in the
    /// e-health platform, a failed check, a registration station or a failed post).
    bool ZapiszDane();
    void UstawZmiany(bool zmieniono);
    bool StatusZMWizyty(bool wyslana, bool nowa, bool zmieniona, bool usunieta);
    void OznaczZmianeZM();
    QString OpisPacjentaZSekcji() const;
    SekcjeIKredyt SekcjeIKredytZOkna() const;
    /// The patient's row as it is now becomes what the sections measure against: a section (or the credit) the
    /// user left as shown takes its value now, one the user edited keeps what was typed.
    void PrzyjmijWierszPacjenta(const NotatkiIKredyt& wiersz);

    /// The office window's section layout of the station: each section through UstawSekcje (not stored) and
    /// the tick of its menu item; the remarks item is shown only when `uwagiWidoczne`.
    void UstawUkladSekcji(const UkladSekcji& uklad, bool uwagiWidoczne);

    // ---- controls (objectName = member name)
    QLabel* HTMLabelDanePacjenta;
    QLineEdit *AdvEditNazwa, *AdvEditKoszt, *AdvEditLiczbaPunktow, *AdvEditStawkaVat, *AdvEditKodProcedury,
        *AdvEditJK, *_AdvEditRozpoznania, *AdvEditeWusStatus, *AdvEditeWusOperacja;
    QToolButton *SpeedButton2, *ButtonWybierzJK;
    QDateEdit* DateTimePicker1;
    QCheckBox* CheckBoxZabieg;

    QTabWidget* AdvOfficePagerDane;
    QWidget *AdvOfficePagerOpis, *AdvOfficePageInne, *AdvOfficePageGinekolog, *AdvOfficePageKosmetyczna,
        *AdvOfficePageWizyta2;
    QPlainTextEdit *MemoOpisWizyty, *MemoZalecenia, *MemonotatkiPriv, *MemoRozpoznanieWlasne;
    QToolButton *SpeedButtonWstawSkladoweOpisu, *Button2;
    QWidget* PanelNotatkiPrywatne;
    QLabel* HTMLabelNotatki;
    QLabel *LabelPle1, *LabelPle2, *LabelOpis1, *LabelOpis2;
    QLineEdit *AdvEditPle1, *AdvEditPle2, *AdvEditOpis1, *AdvEditOpis2, *AdvEditBadanieNumer, *AdvEditBadanieWynik;
    QToolButton* SpeedButton4;
    QGroupBox *AdvPanelWywiad, *AdvPanelBadaniePrzedmiotowe, *AdvPanelUSG, *AdvPanelZalecenia;
    QComboBox *GIN_BADANIE_TA, *GIN_BADANIE_WY, *GIN_BADANIE_OP, *GIN_USG_RB;
    QPlainTextEdit *GIN_BADANIE_MA, *GIN_USG_OPIS;
    QGroupBox *AdvPanel1, *AdvPanel2, *AdvPanel3, *AdvPanel4, *AdvPanel5, *AdvPanel6;
    QPlainTextEdit *MemoOpisBadPod, *MemoOpisBadRzed, *MemoOpisCis, *MemoOpisBadEKG, *MemoOpisBadCukier,
        *MemoOpisBadChole, *MemoOpisBadInne, *MemoOpisBadDiagnoza, *MemoOpisBadLeki, *MemoOpisBadZalec,
        *MemoOpisBadDataNext;
    QLineEdit *AdvEditBMIWaga, *AdvEditBMIWzrost;
    QToolButton* SpeedButton14;

    QGroupBox* Panel4;
    QComboBox *ZMTypZdarzenia, *ZMPlatnik, *ZMPlatnikNFZOddzial, *ZMSkierowanie;
    QLineEdit *ZMSkierowanieOID, *ZMSkierowanieNumer;

    QWidget* PanelPacjent;
    QToolButton* SpeedButton18;
    QMenu* PopupMenuSekcje;
    QAction *Opis1, *Rozpoznania1, *Przebytechoroby1, *Uczulenianaleki1, *Uwagi1;
    QPlainTextEdit *MemoOpisPacjenta, *AdvEditPacRozp, *AdvEditPacChoroby, *AdvEditPacLekiUczul, *MemoUwagi;
    QLineEdit* AdvEditKredyt;

    QTabWidget* AdvOfficePagerDolny;
    QWidget *AdvOfficePageRecepty, *AdvOfficePageProcedury, *AdvOfficePageRozpoznania, *AdvOfficePageObserwacje,
        *AdvOfficePageZwolnienia, *AdvOfficePageZdjecia, *AdvOfficePageDokumenty, *AdvOfficePageSkierowania,
        *AdvOfficePageBadaniaLab, *AdvOfficePageHistoria;
    QPlainTextEdit *MemoRecepta1, *MemoRecepta2, *MemoRecepta3, *MemoRecepta4;
    QTreeWidget* ListViewRozpoznania;
    QPushButton *ButtonDodajZdjecie, *ButtonWczytajZdjecia, *ButtonSkanujZdjecie, *ButtonDodajJakoLink, *ButtonStart,
        *ButtonPause, *ButtonStop, *ButtonZmienNazwe, *ButtonUsunZdjecie, *ButtonEdytuj;
    QPushButton *ButtonSkanujDokument, *ButtonDodajDokument, *ButtonOswiezDokZew, *SpeedButtonWyslijDokument;
    QPushButton *ButtonSkierowaniedodaj, *ButtonskierowanieKopia, *ButtonSkierowanieUsun, *ButtonSkierowaniePodglad;
    QPushButton* ButtonBadanieLabZapisz;
    QTextEdit* RichEdit1;

    QPushButton *ButtonZapisz, *SpeedButtonBadaniaLab, *SpeedButtonKarta, *ButtonZamknij;
    /// Opens the online invoicing page of the settings.
    QPushButton* SpeedButtonFakturaWWW = nullptr;
    QSplitter* SplitterOpisu = nullptr;

    // ---- later areas: declared here, empty bodies in TFormDaneWizyty_Zaslepki.cpp until their area lands
    void WczytajZdjecia(int idWizyty);
    /// True when a row was inserted.
    bool WstawProcedure(const QString& nazwa, const QString& kod, int rodzaj, int zl, int gr, bool drukuj,
                        const QString& opis, const QString& dotyczy);
    /// True when a row was inserted.
    bool DodajRozpoznanie(const QString& kod, const QString& nazwa, int typ, const QString& dotyczy);
    void WczytajListy(int idPacjenta);
    void WczytajHistorieWizyt(int idPacjenta, int idWizyty);
    void WczytajObserwacje(int idPacjenta, int idWizyty, int wiersz);
    void UstawPrawaStanowiska();
    void UstawSekcje(bool widoczna, int indeks, bool zapisz, int wysokosc);
    void SprawdzEwus(QObject* sender);
    /// True when the points were booked on the patient's card.
    bool ZmianaSaldaKArty(QObject* sender);
    void HTMLabelNotatkiAnchorClick(const QString& anchor);
    void ZMSkierowanieChange(QObject* sender);

    // ---- rights, small handlers and loyalty points
    bool PrawoLaboratorium = false;  ///< laboratory results may be added and edited
    bool PrawoZabiegow = false;      ///< procedures may be added
    void WlasneRozppozania(QObject* sender);
    void MemoRozpoznanieWlasneChange(QObject* sender);
    /// Also the double click of AdvEditJK and AdvEditeWusOperacja; the choice always goes to AdvEditJK.
    void ButtonWybierzJKClick(QObject* sender);
    void SpeedButtonKartaClick(QObject* sender);
    void AdvSplitter1Moved(QObject* sender);
    void TimerNasluchTimer(QObject* sender);
    void AdvEditLiczbaPunktowEnter(QObject* sender);
    void AdvEditLiczbaPunktowExit(QObject* sender);

    // ---- diagnoses
    QToolButton* SpeedButtonWstaRozpoznania = nullptr;  ///< "< R"
    /// Appends the visit's diagnoses with their names to the description.
    void SpeedButtonWstaRozpoznaniaClick(QObject* sender);
    QPushButton *SpeedButtonAddRozp = nullptr, *ButtonRozUsun = nullptr, *ButtonKopiujRozpoznanie = nullptr;
    QToolButton* AdvToolButtonRozwiecej = nullptr;  ///< "Więcej": the kind and side menu
    QMenu* PopupMenuRozpoznania = nullptr;
    /// Adds the codes chosen in the ICD-10 dictionary to the visit.
    void AddRozpoznania(QObject* sender);
    void UsunRozpoznanie(QObject* sender);
    /// The "Więcej" menu's entry `pozycja`: 1 main, 2 coexisting, 3 no side, 4 left, 5 right, 6 both sides.
    void Oibiestrony1Click(int pozycja);
    /// Copies the selected diagnosis, of whatever visit, into this one.
    void KopiujRozpoznanie(QObject* sender);
    /// Rewrites the visit row's diagnosis codes after its diagnoses changed.
    void ZapiszRozpoznanieWizyty();
    void ListViewRozpoznaniaSelectItem(QObject* sender);

    // ---- procedures and the diagnoses list
    /// Where the list items of procedures and diagnoses keep their row's values (data of column 0).
    /// RolaTyp, RolaDotyczy: a diagnosis's typ_proc and dotyczy as the list read them (NULL kept).
    enum RolaPozycji {
        RolaIdWiersza = Qt::UserRole + 1,
        RolaIdWizyty,
        RolaRefID,
        RolaStatus,
        RolaTyp,
        RolaDotyczy,
        RolaOdczytana  // a column's stored value as the list read it, for a save from that list
    };
    QTreeWidget* ListViewZabiegi = nullptr;
    QPushButton *ButtonDodajZabieg = nullptr, *ButtonDodajZSzablonu = nullptr, *ButtonEdytujZabieg = nullptr,
                *ButtonUsunZabieg = nullptr, *BitBtn1 = nullptr;
    QCheckBox* CheckBoxProcZWszystkich = nullptr;
    QCheckBox* CheckBoxRozZWszystkich = nullptr;
    static constexpr int kMrOk = 1;  ///< a dialog of the tabs confirmed (ShowModal)
    PolaProcedury Procedura;        ///< the working copy of the procedure being added, edited or loaded
    QVariantList ProceduraOdczytana;  ///< the edited row's stored values as read, for a save of what changed
    QVariantList ProceduraPokazana;   ///< the row as read, as the form shows it: the user's edits are
                                      ///< measured from it
    bool TrybWczytania = false;     ///< load only: DodajProcedure without a sender stops once the row is read
    int SumaProcedurGr = 0;         ///< the listed procedures of this visit, in grosze
    bool ListyKodowWczytane = false;
    /// The clock a diagnosis' insertion time and the history's day counts are read from; null: the system's.
    std::function<QDateTime()> Teraz;

    void DodajProcedure(QObject* sender);
    void EdycjaProcedury(QObject* sender);
    void UsunProcedure(QObject* sender);
    void ListViewZabiegiSelectItem(QObject* sender, QTreeWidgetItem* item, bool selected);
    void ListViewZabiegiCustomDrawItem(QObject* sender, QTreeWidgetItem* item);
    void BitBtn1Click(QObject* sender);
    void WczytajListeProcedur(int idPacjenta);
    void ProceduryTaWizyta(int);
    bool CzyPokazacPozycje(int idWizytyWiersza, bool wszystkie) const;
    /// The station of one of the patient's visits; -1 when it is not among them.
    int StanowiskoWizyty(int idWizyty) const;
    /// The name to store for the code, or "" when the code is refused (the message shown).
    QString SprawdzKodICD9(const QString& kod, const QString& nazwa);
    /// Shows the dialog of the working copy's kind; true after OK, with the working copy then holding its values.
    bool EdytujFormularzProcedury(bool tylkoDoOdczytu);
    void WczytajListeRozpoznan(int idPacjenta, const QVariant& idWiersza);

    // ---- activation, closing and the filling of fields
    QToolButton* AdvToolButtonPrzepiszDane = nullptr;  ///< "Z poprzedniej", with the copy items of PopupMenu1
    QMenu* PopupMenu1 = nullptr;
    QToolButton* SpeedButton3 = nullptr;               ///< the drugs dictionary
    QToolButton* _SpeedButtonRozpoznania = nullptr;    ///< the ICD-10 dictionary into the clinical diagnoses
    QToolButton* SpeedButton6 = nullptr;
    QTabWidget* PageControlListaRecept = nullptr;
    QWidget* PanelEwus = nullptr;
    QPushButton* Button4 = nullptr;  ///< "Sprawdź"
    /// Questions with Yes, No and Cancel; the answer as a QMessageBox::StandardButton. Empty: a message box.
    std::function<int(const QString& tytul, const QString& pytanie)> Pytanie;
    /// Every activation; the rest of the work once per preparation.
    void FormActivate();
    /// The closing steps: false keeps the window open; `wynik` is the modal result to close with.
    bool FormClose(int& wynik);
    void AdvEditNazwaChange(QObject* sender);
    void SlownikWybor(QObject* sender);
    void WstawZPoprzedniejWizyty(QObject* sender);
    void KopiujPozycjeWizyty(bool rozpoznania, int idWizyty, int idPozycji);
    void WstawTekstWMemo(const QString& tekst, QPlainTextEdit* memo);
    void WstawTekstWOpisie(const QString& tekst, QPlainTextEdit* opis);
    /// True when the key was taken (Ctrl+A without Alt selects the whole text).
    bool MemoOpisWizytyOldKeyDown(QObject* sender, QKeyEvent* e);
    void SpeedButton4Click(QObject* sender);
    void SpeedButton6Click(QObject* sender);
    /// The prescription memo of the active tab of PageControlListaRecept; null when no such tab is active.
    QPlainTextEdit* AktywnaRecepta() const;
    // operations of later areas (empty until they land)
    /// The number of files created in the watched folder since the window opened; with `tylkoLiczba` false
    /// they are also added to the visit.
    int WczytajPlikiZFolderu(bool tylkoLiczba);
    /// Ends a running recording; with `zapisz` its whole wave file takes the name `plik` (true when it did).
    bool ZakonczNagrywanie(bool zapisz = false, const QString& plik = QString());
    void UstawPrzyciskiNagrywania();
    /// True when the edited lab group was written.
    bool ZapiszGrupeBadan(int idGrupy);
    void Pierwszawizyta1Click(QObject* sender);
    void Kolejnawizyta1Click(QObject* sender);
    void AktualizujZaleceniaLeki(QObject* sender);

    // ---- observations
    QTreeWidget* ListViewObservation = nullptr;
    QPushButton *ButtonObservationAdd = nullptr, *ButtonObservationEdit = nullptr, *ButtonObservationDel = nullptr;
    QCheckBox* CheckBoxObsZWszystkich = nullptr;
    /// Observations may be added and changed (not read-only, not an operator station): set with the rights.
    bool PrawoEdycjiObserwacji = false;
    /// The observation being added or edited.
    struct TObserwacja {
        QString Kod, Nazwa, Dotyczy, Opis;
        int Typ = 2000;
        int Status = 0;
    };
    TObserwacja Obserwacja;
    QVariantList ObserwacjaOdczytana;  ///< the edited row's stored values as read, for a save of what changed
    /// Shows the observation tab of the sick-leave window for `Obserwacja`; true after OK, with
    /// `Obserwacja` then holding what was entered.
    bool EdytujObserwacje();
    void DodajObservation(QObject* sender);
    void EdycjaObseravtion(QObject* sender);
    void UsunObservatio(QObject* sender);
    void ListViewObservationSelectItem(QObject* sender);

    // ---- sick-leave register
    /// Columns: the other visit's date, first day, last day, days, remark, then hidden: the record, the first
    /// and last day as whole day numbers and the record's visit.
    enum KolumnaZwolnienia { ZwWizyta, ZwOd, ZwDo, ZwDni, ZwUwagi, ZwId, ZwNumerOd, ZwNumerDo, ZwIdWizyty, ZwKolumn };
    QTreeWidget* ListViewZwolnienia = nullptr;
    QPushButton *ButtonDodajZwolnienie = nullptr, *ButtonEdytujZwolnienie = nullptr, *ButtonUsunZwolnienie = nullptr;
    QLabel* HTMLabelZwolnieniaStopka = nullptr;
    bool MaZwolnienie = false;  ///< a listed record belongs to this (saved) visit
    int SumaDniZwolnien = 0;
    void WczytajZwolnienia(int idPacjenta);
    /// The date text of the patient's visit `idWizyty`, else `domyslny`.
    QString DataWizytyZListy(int idWizyty, const QString& domyslny) const;
    /// With a sender adds a record to this visit; without one edits the selected record.
    void DodajPozycjeZwolnienia(QObject* sender);
    void EdycjaZwolnienia(QObject* sender);
    void UsunPozycjeZwolnienia(QObject* sender);
    void ListViewZwolnieniaSelectItem(QObject* sender);
    void ListViewZwolnieniaCustomDrawItem(QObject* sender, QTreeWidgetItem* item);

    // ---- patient data, visit history and closing
    QPushButton* Button1 = nullptr;  ///< "Edytuj" beside the patient header
    void EdytujDanePacjenta(QObject* sender);
    void ButtonZamknijClick(QObject* sender);
    // ---- other printouts, referrals, certificates and wizards; small handlers of the medical event
    QMenu* PopupMenu2 = nullptr;  ///< "Inne wydruki"
    QPushButton* SpeedButton11 = nullptr;  ///< "Inne wydruki"
    QPushButton* ButtonDrukuj = nullptr;   ///< "Drukuj" of the procedures tab
    QCheckBox* CheckBoxDrukujZdjecia = nullptr;
    /// The menu item of PopupMenu2 or of its sub-menus with that objectName; null when none.
    QAction* PozycjaMenu2(const QString& nazwa) const;
    void InneWydruki(QObject* sender);
    void PopupMenu2Popup(QObject* sender);
    void OdswiezDokumentacjePoWydruku();
    /// Reloads the external-documentation list of the patient.
    void WczytajDokumentacjeZewnetrzna(int idPacjenta);
    void ButtonDrukujClick(QObject* sender);
    void doszpitala1Click(QObject* sender);
    void nabadanieTKtrybambulatoryjny1Click(QObject* sender);
    /// The menu item of Tag 9 or the documentation tab's "Kopia" of Tag 109; `tag` is the sender's.
    void nazabiegifizjoterapeutyczne1Click(QObject* sender, int tag);
    void dolaboratorium1Click(QObject* sender);
    void kartabadaniahistopatologicznego1Click(QObject* sender);
    void Orzeczenielekarskiekierowaniepojazdami1Click(QObject* sender, int tag);
    void ZawiadczenieostaniezdrowiaN91Click(QObject* sender, int tag);
    void Zawiadczenielekarskiecelsanitarnoepidem1Click(QObject* sender, int tag);
    void Zawiadczenielekarskiebadaniaokresowe1Click(QObject* sender, int tag);
    void Zawiadczenielekarskieoglne1Click(QObject* sender);
    void Szablondokumentu1Click(QObject* sender);
    void SpeedButtonBadaniaLabClick(QObject* sender);
    void Wynikkonsultacjispecjalistycznej1Click(QObject* sender);
    void rert1Click(QObject* sender);
    void Owiadczenieoudzielaniuinformacjiostaniezdrowia1Click(QObject* sender);
    void ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1Click(QObject* sender);
    void zszablonu1Click(QObject* sender);
    /// "PUE /Zus/" (tag 1) and "PUE /Zus/ + PESEL" (tag 2).
    void Button3Click(QObject* sender, int tag);
    void CheckBoxDrukujZdjeciaClick(QObject* sender);
    void _AdvEditRozpoznaniaEnter(QObject* sender);
    void _AdvEditRozpoznaniaExit(QObject* sender);
    void _AdvEditRozpoznaniaChange(QObject* sender);
    void KopujDoKlinicznych(QObject* sender);
    // ---- description, recommendations and prescription printouts; documents prefilled for the office window
    QPushButton *SpeedButton9 = nullptr;   ///< "Podgląd"
    QPushButton *SpeedButton10 = nullptr;  ///< "Drukuj"
    QToolButton *SpeedButtonDrukujZalecenia = nullptr;
    QToolButton *SpeedButton7 = nullptr;   ///< "Drukuj" of the prescription pages
    /// "DN" when the insurance status holds it, otherwise "X".
    QString KodUprawnien() const;
    void SpeedButton9Click(QObject* sender);
    void DrukOpisBadani(QObject* sender);
    void DrukujZalecenia(QObject* sender);
    void DrukujRecepte(QObject* sender);
    void MPDrukujKarteClick(QObject* sender);
    void Maazgodanazabieg1Click(QObject* sender);
    void Owiadczenienawykonaniezabiegu1Click(QObject* sender);
    void Zawiadczenielekraskie1Click(QObject* sender);
    void Kartainformacyjna1Click(QObject* sender);
    /// `tag` 1 a diagnostic laboratory, 2 a specialist clinic.
    void dopracownidiagnostycznej1Click(QObject* sender, int tag);
    void Szkicownik1Click(QObject* sender);
    void Listownik1Click(QObject* sender);
    void Informacjadlalekarzakierujcego1Click(QObject* sender);
    void nabadanieTK1Click(QObject* sender);
    /// `tag` 1 ordinary, 2 ambulatory.
    void nabadanieRM1Click(QObject* sender, int tag);
    /// With `zalaczniki` this visit's attached files also go to the e-mail window.
    void WczytajDokumentacjeZewnetrzna(int idPacjenta, bool zalaczniki);
    // ---- pictures and files of the visit
    /// Column 0 holds the name; the file column's data keeps the entry's id and visit (RolaIdWiersza,
    /// RolaIdWizyty).
    QTreeWidget* ListViewZdjecia = nullptr;
    QPushButton* ButtonPowieksz = nullptr;  ///< "Podgląd"
    /// The file chosen for adding ("" when cancelled), given the dialog's filters; empty: the file dialog.
    std::function<QString(const QStringList& filtry)> OpenPictureDialog1;
    /// Starts the picture editor detached; empty: QProcess::startDetached. False when it did not start.
    std::function<bool(const QString& program, const QStringList& argumenty)> UruchomEdytorZdjec;
    /// Shows one entry; empty: PokazPowiekszenie (the viewer, or the desktop's program).
    std::function<void(const QString& plik, const QString& tytul)> PokazZdjecie;
    /// The page's caption: `tytul`, with " (" + count + ")" when the count is above 0.
    void UstawTytulZakladki(QWidget* strona, int liczba, const QString& tytul);
    void ButtonDodajZdjecieClick(QObject* sender);
    /// "Podgląd", "Edytuj" (`sender` ButtonEdytuj) and the double click.
    void ButtonPowiekszClick(QObject* sender);
    void ButtonUsunZdjecieClick(QObject* sender);
    void ListViewZdjeciaSelectItem(QObject* sender);
    void ListViewZdjeciaEdited(QTreeWidgetItem* item, const QString& tekst);
    void ListViewZdjeciaCustomDrawItem(QTreeWidgetItem* item);

    // ---- watched folder, preview, links and audio notes of the pictures tab
    QWidget* PaintBox1 = nullptr;  ///< the preview of the selected entry
    void PaintBox1Paint(QPainter& p);
    void ButtonWczytajZdjeciaClick(QObject* sender);
    /// When the watched folder was last taken from: files newer than this (or the window's opening) count.
    QDateTime CzasFolderuZdjec;
    /// The files of the watched folder taken while the window showed its current visit.
    QList<folder_nasluchu::PobranyPlik> PobraneZFolderu;
    QDateTime PobraneZFolderuOtwarcie;  ///< the opening PobraneZFolderu belongs to
    void ButtonDodajJakoLinkClick(QObject* sender);
    void ButtonStartClick(QObject* sender);
    void ButtonPauseClick(QObject* sender);
    /// Asks whether to keep the recording, then ends it (also on closing the window while recording).
    void ButtonStopClick(QObject* sender);
    void UtworzOknoNagrywania();
    bool NagrywanieWstrzymane = false;
    /// The sound source of a new recording; empty: the default recording device.
    std::function<std::unique_ptr<nagranie::ZrodloDzwieku>()> UtworzZrodloDzwieku;

    // ---- hand-offs to the e-prescription and invoicing programs; insurance check and the drugs block
    QPushButton *SpeedButton15 = nullptr;            ///< "E-Recepta"
    QPushButton *SpeedButtonEskierowanie = nullptr;  ///< "E-Skierowanie"
    QPushButton *SpeedButtonRachunek = nullptr;      ///< "Rachunek" / "Faktura"
    QToolButton *SpeedButtonWizyta2Zalecenia = nullptr, *SpeedButtonWizyta2Diagnoza = nullptr,
                *SpeedButton8 = nullptr, *SpeedButtonPobierzZRecept = nullptr;
    /// Runs an outside program and waits for it; empty: mir::UruchomIZaczekaj behind the busy dialog.
    std::function<mir::WynikOczekiwania(const QString& program, const QStringList& argumenty,
                                        const mir::OpcjeOczekiwania& opcje)>
        UruchomProgramZewnetrzny;
    /// Shows the settings window on its integration page; empty: the program's settings window.
    std::function<void()> PokazUstawieniaIntegracji;
    /// E-prescription (SpeedButton15) or e-referral (SpeedButtonEskierowanie) hand-off.
    void SpeedButton15Click(QObject* sender);
    void SpeedButtonRachunekClick(QObject* sender);
    /// "Informacja dla pacjenta [brak uprawnień]".
    void gdfgdfgdClick(QObject* sender);
    void ZmianaPolaRecepta(QObject* sender);
    void SpeedButtonWizyta2ZaleceniaClick(QObject* sender);
    void SpeedButtonWizyta2DiagnozaClick(QObject* sender);
    void SpeedButton8Click(QObject* sender);
    void SpeedButtonPobierzZReceptClick(QObject* sender);
    /// The trimmed joined drugs text of the four prescriptions.
    QString TekstLekowZRecept() const;
    // ---- external medical documentation
    /// Columns: the hidden caption, then "Data", "Dokument", "Dodatkowe informacje" and the hidden id,
    /// stored value, kind, visit and day number.
    enum KolumnaDokumentacji { DkPusta, DkData, DkNazwa, DkOpis, DkId, DkWartosc, DkTyp, DkIdWizyty, DkDzien, DkKolumn };
    QTreeWidget* ListViewSkierowania = nullptr;
    /// The signed column tag the list is sorted by; -1 as loaded (newest first).
    int SortowanieDokumentacji = -1;
    /// The file chosen for adding ("" when cancelled); empty: the file dialog.
    std::function<QString()> OpenDialog1;
    /// Asks for a text: false when cancelled; empty: an input dialog.
    std::function<bool(const QString& tytul, const QString& etykieta, QString& tekst)> PodajTekst;
    void ListViewSkierowaniaSelectItem(QObject* sender);
    void ButtonSkierowanieUsunClick(QObject* sender);
    void ButtonSkierowaniedodajClick(QObject* sender);
    void ButtonskierowanieKopiaClick(QObject* sender);
    void PodgladDokumentacjiMedycznej(QObject* sender);
    void DodajPlikDoDokumentacji(QObject* sender);
    /// `tag` 1 the documentation, 2 the pictures.
    void ButtonSkanujZdjecieClick(QObject* sender, int tag);
    void ButtonZmienNazweClick(QObject* sender);
    void ListViewSkierowaniaColumnClick(int kolumna);
    /// Below 0 when `a` goes before `b` for the signed column tag `d`.
    int ListViewSkierowaniaCompare(QTreeWidgetItem* a, QTreeWidgetItem* b, int d) const;
    void ListViewSkierowaniaCustomDrawItem(QTreeWidgetItem* item);
    /// Stores the scanning window's pages as one PDF: kind 1 the documentation, 2 the pictures. True when
    /// stored.
    bool DodajSkanDokumentu(int rodzaj);
    /// With the scanning window running beside the visit (gSkanujOfline), closes it when it is shown: it belongs
    /// to this visit and patient.
    void ZamknijSkanerBezBlokady();

    // ---- laboratory results
    QTreeWidget* ListViewBadaLabLista = nullptr;
    QTableWidget* AdvStringGrid1 = nullptr;
    QDateEdit* DateTimePickerDataGrupyBadan = nullptr;
    QLineEdit* AdvEditGrupa = nullptr;
    QGroupBox* GroupBoxGrupaBadan = nullptr;     ///< the detail area; its caption asks for a group
    QWidget* PanelDanychGrupy = nullptr;          ///< the date and the name with "Zapisz"
    QWidget* PanelBadan = nullptr;                ///< "Dodaj" and "Usuń" of the tests
    QPushButton *ButtonBadanieLabDodaj = nullptr, *ButtonBadanieLabUsun = nullptr, *ButtonDrukujBadaniaLab = nullptr,
                *ButtonBadanieItemAdd = nullptr, *ButtonBadanieItemDelete = nullptr;
    int IdWizytyGrupyBadanLab = -1;  ///< the visit that made the open group
    /// The open group's record, name and date as stored when it was opened (a save writes only while they
    /// still hold these) and as the tab showed them (what the user changed is what differs from these).
    QVariantList GrupaBadanOdczytana;
    QStringList GrupaBadanPokazana;
    /// The message of the last save of the group refused for another station's change ("" none).
    QString OdmowaZapisuGrupy;
    void WczytajBadaniaLab(int idPacjenta, int idWybranej);
    void ButtonBadanieLabDodajClick(QObject* sender);
    void ButtonBadanieLabUsunClick(QObject* sender);
    void ListViewBadaLabListaSelectItem(QObject* sender);
    void PokazGrupeBadan(int id, int idWizytyGrupy, const QString& tekst, const QString& nazwa, const QDate& data);
    void ButtonBadanieLabZapiszClick(QObject* sender);
    void ButtonBadanieItemAddClick(QObject* sender);
    void BadanieLabItemDelete(QObject* sender);
    bool AdvStringGrid1CanEditCell(int wiersz, int kolumna) const;
    void AdvStringGrid1EditChange(QObject* sender);
    void AdvStringGrid1SelectCell(QObject* sender);
    void DateTimePickerDataGrupyBadanChange(QObject* sender);
    void ListViewBadaLabListaCustomDrawItem(QTreeWidgetItem* item);
    void AdvStringGrid1EditCellDone(QObject*) {}
    void ListViewBadaLabListaChanging(QObject*) {}
    void DrukujBadaniaLab(QObject* sender);

    // ---- examination tabs (gynaecology and cosmetic)
    QLineEdit *GIN_WYWIAD_PZ = nullptr, *GIN_WYWIAD_OM = nullptr, *GIN_WYWIAD_PO = nullptr, *GIN_WYWIAD_AB = nullptr,
              *GIN_WYWIAD_UC = nullptr, *GIN_WYWIAD_CH = nullptr;
    QLineEdit *GIN_ZALECENIA_PR = nullptr, *GIN_ZALECENIA_WR = nullptr, *GIN_ZALECENIA_ZWOD = nullptr,
              *GIN_ZALECENIA_ZWDO = nullptr, *GIN_ZALECENIA_WS = nullptr;
    QComboBox *KOS_ROZ_RC = nullptr, *KOS_ROZ_WR = nullptr, *KOS_ROZ_KC = nullptr, *KOS_ROZ_PS = nullptr,
              *KOS_ROZ_NS = nullptr, *KOS_ROZ_NM = nullptr, *KOS_ROZ_KT = nullptr, *KOS_ROZ_ZM = nullptr,
              *KOS_ROZ_IN = nullptr, *KOS_PIE_ZT = nullptr, *KOS_PIE_PI = nullptr;
    QLineEdit *KOS_ROZ_TR = nullptr, *KOS_ROZ_MW = nullptr, *KOS_ANO_RB = nullptr, *KOS_ANO_ZM = nullptr,
              *KOS_ANO_UD = nullptr, *KOS_WYW_OS = nullptr, *KOS_WYW_CH = nullptr, *KOS_WYW_UL = nullptr;
    QPlainTextEdit *KOSM_DZ = nullptr, *KOSM_ZK = nullptr;
    QListWidget *KOS_ZAB_TWARZ_L = nullptr, *KOS_ZAB_TWARZ_O = nullptr, *KOS_ZAB_TWARZ_M = nullptr,
                *KOS_ZAB_CIALO = nullptr, *KOS_ZAB_KWASY = nullptr, *KOS_ZAB_KWASY_D = nullptr, *KOS_ZAB_INNE = nullptr;
    QToolButton *SpeedButton13 = nullptr, *SpeedButton16 = nullptr;
    void GIN_USG_RBChange(QObject* sender);
    void GIN_WYWIAD_PZChange(QObject* sender);
    void GIN_BADANIE_TAChange(QObject* sender);
    void KOS_ZAB_TWARZ_LClickCheck(QObject* sender);
    void SpeedButton13Click(QObject* sender);
    void SpeedButton16Click(QObject* sender);
    /// Scrolls the scroll area by 15 pixels; true when it moved.
    bool ScrollBoxGinekologMouseWheelDown(QObject* sender);
    bool ScrollBoxGinekologMouseWheelUp(QObject* sender);
    /// The data controls of both examination tabs in the order their stored texts list them.
    QList<QWidget*> KontrolkiStronBadan() const;

    // ---- patient sections and private notes
    QToolButton* PrzyciskSekcji[5] = {};  ///< the arrow button of each section (tag = index)
    QWidget* PanelSekcji[5] = {};
    /// The default section height of this run (the "Opis pacjenta" panel's at the first sizing); 0 until then.
    static int DomyslnaWysokoscSekcji;
    void SpeedButton18Click(QObject* sender);
    void Uwagi1Click(QObject* sender);
    void SpeedButton22Click(QObject* sender);
    void AdvEditPacRozpChange(QObject* sender);
    void MemonotatkiPrivChange(QObject* sender);

    // ---- consents, clipboard, pregnancy line, BMI and small handlers
    QToolButton* SpeedButtonDaneCiazy = nullptr;  ///< "< C"
    QPushButton* SpeedButtonOblicz = nullptr;     ///< "Oblicz" of the BMI calculator
    QLabel* LabelWynikBMI = nullptr;
    QLineEdit *AdvEditWaga = nullptr, *AdvEditWzrost = nullptr;
    QWidget* AdvOfficePageKalkulator = nullptr;
    /// The date taken as today by the pregnancy line; empty: the clock's.
    std::function<QDate()> Dzisiaj;
    void AnkietaCovid1Click(QObject* sender);
    /// The consent of a template kind (100, 110 or 160).
    void ZgodaZSzablonu(int rodzajSzablonu);
    /// The text of entry `n` (1 to 10) of "Kopiuj do schowka".
    QString TekstDoSchowka(int n) const;
    void KopiujDoSchowka(int n);
    /// Ctrl+0 to Ctrl+9: true when the key was taken.
    bool FormShortCut(QKeyEvent* e);
    void SpeedButtonDaneCiazyClick(QObject* sender);
    void SpeedButtonObliczClick(QObject* sender);
    void EZleceniastronaWWW1Click(QObject* sender);
    void ZmianaZdarzeniaMedycznego(QObject* sender);

    // ---- sending by e-mail and SMS
    QPushButton *SpeedButtonMAIL = nullptr, *SpeedButtonSMS = nullptr;
    QMenu* PopupMenuSMS = nullptr;
    void SpeedButtonMAILClick(QObject* sender);
    void WyslijDokument(QObject* sender);
    void SpeedButtonSMSClick(QObject* sender);
    /// The SMS menu's items: 1 "Zalecenia", 2 "Kody do recept", 3 "Hasło do szyfrowania załączników".
    void WyslijSMS(int pozycja);
    /// The private folder of the visit's temporary PDF ("" when none was made); removed with its file when the
    /// sending window closes.
    QString FolderTymczasowyPDF;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void UtworzStroneProcedur();
    void UtworzPrzyciskiRozpoznan();
    /// Runs one write of a diagnosis row and the visit's reporting mark in a transaction; false, with the
    /// message shown, when it failed.
    bool ZapiszZmianeRozpoznania(const QString& sql, const QVariantList& parametry, bool oznaczWizyte);
    /// Marks the reported procedures row `id` to be withdrawn, with the visit marked changed, in one
    /// transaction, unless a send holds the visit now. True when the row is marked (or was already withdrawn);
    /// else the user is told why: the send, the row deleted elsewhere, or `bladZapisu` (followed by the
    /// database's text when `zOpisemBledu`).
    bool WycofajWiersz(int id, const QString& bladZapisu, bool zOpisemBledu);
    void PrzygotujProcedury();
    /// Writes the working copy into row `idWiersza` (-1: a new row of this visit) and marks the visit
    /// changed, in one transaction. False, with the message shown, when the write failed; `odmowa` (when
    /// given) tells why.
    bool ZapiszProcedure(int idWiersza, mir::WynikZapisu* odmowa = nullptr);
    /// Saves the columns of the procedures row `id` the user changed (mir::ZapiszPolaOkna) with the visit
    /// marked changed for the platform when anything was written. A refusal is told with its fields, a failure
    /// with `bladZapisu` (followed by the database's text when `zOpisemBledu`). True when saved; `odmowa`
    /// (when given) tells why not.
    bool ZapiszZmianyProcedury(int id, QList<mir::PoleOkna> pola, const QString& dopisz,
                               const QVariantList& dopiszWartosci, const QString& bladZapisu, bool zOpisemBledu,
                               mir::WynikZapisu* odmowa = nullptr);
    void UstawTytulStrony(QWidget* strona, const QString& tytul);

private:
    void UtworzStroneZwolnien();
    void UtworzPrzyciskDanychPacjenta();

private:
    void UtworzStroneObserwacji();
    /// The shared steps of adding (`id` -1) and editing an observation.
    /// True when saved; `odmowa` (when given) tells why not.
    bool ZapiszObserwacje(int id, mir::WynikZapisu* odmowa = nullptr);

private:
    void UtworzStroneZdjec();
    bool m_wczytywanieZdjec = false;  ///< the list is being filled: its changes are no renaming

private:
    void UtworzFolderZdjec();
    void UtworzNagrania();
    /// The stored name of the selected picture entry ("" without a selection).
    QString WybranyPlikZdjecia() const;
    std::shared_ptr<nagranie::Nagrywanie> m_nagrywanie;

private:
    void PolaczPrawa();
    void PolaczAktywacje();
    /// The tab of AdvOfficePagerDane that shows `strona` (an examination form sits in a scroll box).
    int IndeksStronyDanych(QWidget* strona) const;
    /// The id of the station that owns the visit: the stored row's, or the window's for a new visit.
    int IdStanowiskaWizyty() const;

private:
    void UtworzInneWydruki();
    /// Hands a diagnosis text to the office window and prints the occupational document of kind `tag`.
    void DokumentMedycynyPracy(const std::optional<QString>& rozpoznanie, int tag);
    /// The patient's first name and surname, and the birth date as stored.
    QString ImieNazwiskoPacjenta() const;
    QString DataUrodzeniaPacjenta() const;
    /// Header from the settings, the station footer, no extra header lines.
    void UstawNaglowekIStopke();

private:
    void UtworzWydruki();
    /// Validates and saves the visit: false, and nothing to print, when it was not saved.
    bool ZapiszPrzedWydrukiem();
    /// The split codes of this visit with the ICD-10 list reloaded when it is marked for reloading.
    QStringList KodyWizytyDoDokumentu();

private:
    void UtworzPrzekazania();
    void UtworzUbezpieczenie();
    void KolorujPolaEwus();
    void PokazStroneIntegracji();
    /// Runs the program and waits; "Nie można uruchomić programu: " + path when it cannot start.
    mir::WynikOczekiwania UruchomZewnetrzny(const QString& program, const QStringList& argumenty,
                                           const mir::OpcjeOczekiwania& opcje);
    void UtworzStroneDokumentacji();
    /// A visit never saved is checked and saved: false when it has no id afterwards.
    bool WizytaZapisanaDlaDokumentu();
    void UtworzStroneBadanLab();
    /// A test row of the grid in its layout.
    void UstawWierszBadania(int wiersz, const QString& nazwa, const QString& wartosc, const QString& uwagi);
    void UstawPrzyciskUsunBadanie();
    /// The open group's editability (the station's lab right, its visit, the value kept under KOD 210).
    bool EdycjaGrupyDozwolona() const;
    /// Asks whether to save the open changed group; false when the answer was yes and the save failed.
    bool ZapytajOZapisGrupy();
    bool m_wypelnianieGrupy = false;  ///< the grid is being filled: its changes are no edits

private:
    void UtworzStronyBadan();
    /// Wheel turns over the examination tabs scroll them by 15 pixels.
    void PolaczKolkoStronBadan();
    void UtworzSekcje();
    void UtworzZgody();
    void UtworzWysylanie();
    /// Hands the sending window what every kind of message takes: the patient, the station and the visit's texts.
    void PrzygotujWysylanie(const QString& adres, int rodzaj, const QString& nazwaDokumentu);
    void UstawHasloZalacznikow();
    bool m_zmianaNotatek = false;  ///< the notes label is refreshed by a change of the memo

private:
    void UtworzKontrolki();
    void WczytajWizyte();
    /// The visit's values as the controls hold them (the description of kinds 2 to 4 included).
    DaneWizyty DaneZKontrolek() const;
    void PokazDane(const DaneWizyty& d);
    void UstawTylkoDoOdczytu();
    QString OpisFormularza() const;
    int IdPacjenta() const;
    mir::PytaniaIKomunikaty& K();

    /// Controls of the variant pages in the order their form text lists them.
    QList<QWidget*> m_kontrolkiFormularzy;
    /// The stored description's items, kept so that items no control of the page shows survive a save.
    QList<QPair<QString, QString>> m_pozycjeOpisu;
};
