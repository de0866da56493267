#pragma once
// What data and shell use of the patient records and the office window.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace mir { class TADOQuery; }
namespace uslugi { class TFormSkanuj; }

/// Values the office module hands the office window before each showing.
struct UstawieniaFormWizyty {
    bool Zmaksymalizowane = false;  // window state: maximised (MaxOnStart) or normal
    QString FolderDokumentow;       // the user's documents folder, with a trailing separator
    int IndeksWyszukiwania = 0;     // item of the search-field chooser AdvComboBox1 (FiltrWizyty2); the window
                                    // takes item 0 when it refuses the index
    QDate DataOd, DataDo;           // visit-filter pickers DateTimePickerDataOd and DateTimePickerDataDo
    int IdStanowiska = -1;          // the chosen work station
};

namespace uslugi {

/// The office window.
class TFormWizyty {
public:
    virtual ~TFormWizyty() = default;
    virtual void Ustaw(const UstawieniaFormWizyty& u) = 0;
    /// Applies the rights of the station set by Ustaw to the window's commands.
    virtual void UstawPrawaStanowiska() = 0;
    virtual int ShowModal() = 0;
    /// Rebuilds the panel of the current patient and visit from the data module's rows; reads through ADOQuery
    /// and moves neither ADOQPacjenci nor ADOQueryWizyty.
    virtual void OdswiezPanelPacjenta() = 0;
    /// Rebuilds the photos and documents tabs of the current visit or patient.
    virtual void OdswiezZdjeciaIDokumenty() = 0;
    /// The document form's footer lines: the station's footer, or the settings' user footer.
    virtual void UstawStopkeWydruku() = 0;
    /// The current visit's description (or recommendations) through the preview or a PDF file (`podglad`), or
    /// straight to the printer; the output routine's result, or 1 after printing.
    virtual int WydrukOpisuWizyty(bool podglad, bool zalecenia, bool doPliku, bool otworz, const QString& plik) = 0;
    /// The current patient's prescription (or recommendations, without the dialog) in the prescription layout.
    virtual void WydrukRecepty(bool zDialogiem, const QString& linie, const QString& kodUprawnien) = 0;
    /// The current patient's card for a period asked in the visit-reports dialog.
    virtual void DrukujKarte() = 0;

    // Documents of the current patient and visit, each shown in its dialog and printed. Called by the visit
    // window after it filled the dialog, so the office window keeps what was filled.
    virtual void doszpitala1Click() = 0;
    virtual void nabadanieTKtrybambulatoryjny1Click() = 0;
    /// The occupational-medicine document of kind `tag` (the sender's Tag).
    virtual void Orzeczenielekarskie1Click(int tag) = 0;
    virtual void Zawiadczenielekarskieoglne1Click() = 0;
    virtual void dolaboratorium1Click() = 0;
    virtual void kartabadaniahistopatologicznego1Click() = 0;
    virtual void Wynikkonsultacjispecjalistycznej1Click() = 0;
    virtual void ZLECENIENAZAOPATRZENIEWWYROBYMEDYCZNE1Click() = 0;
    virtual void ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1Click() = 0;
    /// The free document for a patient and visit with a title, a text and the template kind it offers.
    virtual void DrukujDokumentZSzablonu(int idPacjenta, int idWizyty, const QString& tytul, const QString& tekst,
                                         int rodzajSzablonu) = 0;
    /// A document template chosen by the user, printed as DrukujDokumentZSzablonu prints.
    virtual void zszablonu1Click() = 0;
    /// The preliminary diagnosis the next occupational-medicine document takes; emptied by that document.
    virtual void UstawRozpoznanieWstepne(const QString& tekst) = 0;
    /// The diagnostic (`tag` 1) or specialist (2) referral.
    virtual void dopracownidiagnostycznej1Click(int tag) = 0;
    virtual void DopracowniTK1Click() = 0;
    /// The MR referral: `tag` 1 ordinary, 2 ambulatory.
    virtual void nabadanierezonanesemmagnetycznym1Click(int tag) = 0;
    virtual void Informacjadlalekarzakierujcego1Click() = 0;
    virtual void Zawiadczenielekraskie1Click() = 0;
    virtual void Owiadczenienawykonaniezabiegu1Click() = 0;
    virtual void Maazgodanazabieg1Click() = 0;
    virtual void Kartainformacyjna1Click() = 0;
    virtual void Listownik1Click() = 0;
    virtual void Szkicownik1Click() = 0;
    /// The authorisation statement (`tryb` 1) or the qualification questionnaire (100) for a patient; the
    /// modal result of the closing minus one.
    virtual int DrukujUpowaznienie(int idPacjenta, int idWizyty, int tryb) = 0;
};

/// Texts a new patient arrives with (the office window's search, a reservation's person); each one given
/// replaces what the preparation put into its control, the others stay.
struct DaneWstepneOsoby {
    std::optional<QString> Nazwisko, Imie, Miejscowosc, Telefon, Email;
};

/// What the patient form hands back after it closed with OK.
struct WynikFormOsoba {
    /// Not -1: the PESEL of the new patient belongs to this existing patient and nothing was stored.
    int IdIstniejacejOsoby = -1;
    int IdOsoby = -1;                    // the stored patient (IDKARTY)
    QString ZapisaneNazwiskoImie;        // "surname first-name" as saved
    QString ZapisanaJednostkaKierujaca;  // the referring unit as saved
    QString Pesel, Telefon, Email;       // the texts of the form's edits
};

/// The patient form.
class TFormOsoba {
public:
    virtual ~TFormOsoba() = default;
    /// Another patient may hold the same PESEL (the value kept under KOD 440 is exactly "T").
    virtual void UstawPeselMozeSiePowtarzac(bool mozna) = 0;
    /// Resets the form for one use on `zbior`, an open query over kartoteka: a new patient is inserted into
    /// it, otherwise its current row is edited. Every caller prepares the form before Pokaz.
    virtual void Przygotuj(bool nowy, mir::TADOQuery& zbior) = 0;
    /// Between Przygotuj and Pokaz: fills the given texts into the new patient's controls.
    virtual void Wypelnij(const DaneWstepneOsoby& dane) = 0;
    /// Shows the form modally for the calling visit (-1 none): 1 (OK) when the patient was saved and the form
    /// closed, or when a new patient's PESEL belongs to an existing patient; 2 (Cancel) otherwise.
    virtual int Pokaz(int idWizyty) = 0;
    virtual WynikFormOsoba Wynik() const = 0;
};

/// The CSV and PDF import window.
class TFormImportCSV {
public:
    virtual ~TFormImportCSV() = default;
    /// Keeps the two opened queries the import works through, empties the file name and resets every
    /// column binding to "* pomiń *". `tryb` is the import kind: 1 CSV, 2 PDF files.
    virtual void Przygotuj(mir::TADOQuery& pacjenci, mir::TADOQuery& druga, int tryb, const QString& tekst) = 0;
    virtual int ShowModal() = 0;
};

/// The loyalty-card window.
class TFormKartaStalego {
public:
    virtual ~TFormKartaStalego() = default;
    /// The window serves a visit ("Punkty z wizyty" enabled); callers without a visit clear it.
    virtual void UstawZWizyty(bool zWizyty) = 0;
    /// Binds the window to a patient; -1 binds none and opens the window for a look-up by card number.
    virtual bool UstawPacjenta(int idPacjenta, const QString& tekst, bool pokazNumer) = 0;
    /// Loads the card by number, or the bound patient's card when the number is empty, and lists its
    /// transactions; with `tylkoTransakcje` only the list is refreshed.
    virtual void WczytajKarte(const QString& numer, bool tylkoTransakcje) = 0;
    virtual void UstawPrzyciski() = 0;
    virtual int ShowModal() = 0;

    /// What a visit hands the window before the card is loaded for a posting or an edit.
    struct DaneWizytyKarty {
        int Koszt = 0;      ///< the visit's cost in whole zloty
        int Punkty = 0;     ///< points to post: positive adds, negative takes back
        QString Osoba;      ///< the name of the visit's work station
        QString Kod;        ///< the visit name
        QString DataTekst;  ///< the visit date as "dd-MM-yyyy"
        QDate Data;
    };
    virtual void UstawDaneWizyty(const DaneWizytyKarty& d) = 0;
    /// While on, WczytajKarte marks a transaction of the same date with the same points as a duplicate.
    virtual void UstawSprawdzanieDuplikatu(bool wlaczone) = 0;
    virtual bool Duplikat() const = 0;
    /// Posts the visit's points as a transaction of the loaded card; true when it was stored.
    virtual bool DodajPunktyWizyty() = 0;
    /// The discount level of the loaded card in percent; 0 until a card's transactions are listed.
    virtual int RabatKarty() const = 0;
};

/// The person list.
class TFormBazaOsob {
public:
    virtual ~TFormBazaOsob() = default;
    /// Resets the list for one use: no person chosen; the filters, the order and the rows stay as they were.
    /// `trybWywolania` is the caller's mode (-1 none); `wybierz` shows "Wybierz".
    virtual void Przygotuj(int trybWywolania, bool wybierz) = 0;
    /// The text of the PESEL filter box AdvOfficeComboBoxPESEL.
    virtual void UstawFiltrPesel(const QString& pesel) = 0;
    /// Rebuilds the list from the filter fields.
    virtual void ZmianaFiltru() = 0;
    /// "Usuń filtr" without its click: clears the filter fields only (the caller sets its own and runs
    /// ZmianaFiltru).
    virtual void AdvGlowButton5Click() = 0;
    virtual int ShowModal() = 0;
    /// After a choice: the chosen IDKARTY (-1 none), NAZWISKO + " " + IMIE and the row's LekarzProwadzacy.
    virtual int IdWybranejOsoby() const = 0;
    virtual QString NazwaWybranejOsoby() const = 0;
    virtual QString LekarzProwadzacy() const = 0;
};

/// The loyalty-cards report window.
class TFormRaportKartyKlienta {
public:
    virtual ~TFormRaportKartyKlienta() = default;
    virtual int ShowModal() = 0;
};

/// The bill window.
class TFormWystawRachunek {
public:
    virtual ~TFormWystawRachunek() = default;
    /// The buyer (a patient id), -1 none; the list of visits follows.
    virtual void UstawNabywce(int idPacjenta) = 0;
    virtual int ShowModal() = 0;
};

}  // namespace uslugi

class UslugiPacjentow {
public:
    virtual ~UslugiPacjentow() = default;
    /// The windows are created on first use and live until exit.
    virtual uslugi::TFormWizyty& FormWizyty() = 0;
    /// The office window when it has been created, else null (the data module refreshes it only then).
    virtual uslugi::TFormWizyty* FormWizytyJesliIstnieje() = 0;
    virtual uslugi::TFormOsoba& FormOsoba() = 0;
    virtual uslugi::TFormImportCSV& FormImportCSV() = 0;
    virtual uslugi::TFormKartaStalego& FormKartaStalego() = 0;
    /// The English (Irish) variant: relabels the patient form, the person list and the office window
    /// ("Surname", "Name", "P.P.S. No.", "D.O.B."), and frees the PESEL edit of its length and digit limits.
    virtual void UstawWersjeIrlandzka() = 0;
    /// The person list, created on first use.
    virtual uslugi::TFormBazaOsob& FormBazaOsob() = 0;
    /// Prepares the patient form in edit mode on the current row of `zbior` and prints its history card
    /// ("Drukuj kartę Historia Choroby").
    virtual void DrukujKarteHistoriiChoroby(mir::TADOQuery& zbior) = 0;
    /// The office window's authorisation and health-information statement form for a patient and visit
    /// (`tryb` 100: its COVID questionnaire); every confirmed form is printed until the user cancels.
    virtual void DrukujUpowaznienie(int idPacjenta, int idWizyty, int tryb) = 0;
    /// The scanning window, created on first use.
    virtual uslugi::TFormSkanuj& FormSkanuj() = 0;
    /// Created on first use; live until exit.
    virtual uslugi::TFormRaportKartyKlienta& FormRaportKartyKlienta() = 0;
    virtual uslugi::TFormWystawRachunek& FormWystawRachunek() = 0;
};

namespace uslugi {

/// The scanning window: pages from a scanner as JPEG files in page order, with a document name.
class TFormSkanuj {
public:
    virtual ~TFormSkanuj() = default;
    /// The caller's kind value (handed back unchanged) and whether it shows the window modally and stores
    /// the pages itself after OK; set before Przygotuj.
    virtual void Ustaw(int rodzajDokumentu, bool modalne) = 0;
    /// Resets the window for a caller: 1 the visit window, 2 the patient form.
    virtual void Przygotuj(int tryb) = 0;
    virtual bool Widoczne() const = 0;
    /// Shows the window without blocking its caller and brings it to the front.
    virtual void PokazNaWierzchu() = 0;
    /// 1 (OK) after acceptance, 2 otherwise.
    virtual int ShowModal() = 0;
    /// The page files in page order, filled on acceptance; the caller deletes them after storing.
    virtual QStringList StronyDokumentu() const = 0;
    virtual QString NazwaSkanu() const = 0;
    virtual int Rodzaj() const = 0;
    /// The storing routine of caller `tryb` on the non-modal road; it gets the kind value, reads the pages
    /// and the name, and closes the window through Zamknij.
    virtual void UstawZapis(int tryb, std::function<void(int)> zapisz) = 0;
    virtual void Zamknij() = 0;
};

}  // namespace uslugi
