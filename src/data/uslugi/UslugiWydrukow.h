#pragma once
// What data and shell use of the print engine: the document form, the preview, the paper trays.
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include "data/uslugi/DaneHistoriiChoroby.h"
#include "data/uslugi/MigawkaFormularza.h"
#include <array>
#include <functional>
#include <memory>

class QPainter;
namespace mir { class TADOQuery; }

/// One paper tray of a printer: the driver's bin name and bin number.
struct PodajnikDrukarki {
    QString Nazwa;
    int Numer = 0;
};

/// The options of the patient card that its builder reads.
struct OpcjeKartyPacjenta {
    bool DanePacjenta = false;           // the patient's description, allergies, diagnoses, past illnesses
    bool Recepty = false;                // the visits' prescription texts
    bool PokazNumerKarty = false;        // the patient's card number
    bool PodpisPoKazdejWizycie = false;  // the doctor's signature after each visit
};

/// What a drawn thumbnail reports of its picture.
struct MiniaturaObrazu {
    QRect obraz;           ///< (0, 0, the picture's width, height); empty when none was read
    double skala = 0;      ///< drawn size / own size
    int przesuniecie = 0;  ///< left offset of the drawn picture within the box
};

namespace uslugi {

/// The inputs through which callers hand a printout's data to the document form's builders; every
/// printout rewrites those it uses before its builder runs.
struct PolaDokumentu {
    QStringList ListaOpis;       // the visit description lines
    QStringList ListaZalecenia;  // recommendations, or the prescription lines
    QString NazwaPola1, WartoscPola1;
    QStringList ListaNaglowek;   // page header lines
    QStringList ListaStopka;     // footer lines
    QStringList ListaZdjec;      // full paths of the pictures printed after a visit description
    bool TrybRecepty = false;    // fixed-layout mode
    QString DanePacjentaRecepty;
    int LiczbaLekowNaRecepcie = 0;  // prescription groups per page: 1-5, 0 no split, -1 one page, no groups
    std::array<QString, 11> DaneWizyty;
    QString NaglowekRecepty, OddzialNFZRecepty, KodUprawnienRecepty;
    bool XDataRealizacji = false;
    bool OpcjeRecepty = false;   // the prescription options dialog was used
    bool ChorobyPrzewlekleRecepty = false;
    QDateTime DataRealizacji;
    int SzerokoscZdjec = 0;
    int UkladRecepty = 0;        // prescription layout 1 to 3
    int TypWizyty = 0;
    int IdWizytyDokumentacji = -1;  // the visit of the PDF copy, -1 none
    bool DodanoDoDokumentacji = false;
    int IdPacjentaDokumentacji = -1;
    QString TytulDokumentu;          // the name under which a PDF copy is registered; every builder sets it
    bool AktywnyPrzyciskPDF = false; // one-shot: the preview's attach button even without a target patient
    int LiczbaStron = 0;             // pages of the last pagination
    bool BezPacjenta = false;   // a report of many patients: its saved copies name no patient
};

/// One group of the laboratory summary: the list's date text, the group's name and its stored record.
struct GrupaBadanWydruku {
    QString Data, Nazwa, Wartosc;
};

/// The document form (never shown).
class TFormCreateWydruk : public PolaDokumentu {
public:
    virtual ~TFormCreateWydruk() = default;
    /// The print job title, "Wydruk z programu " + the program name (TytulZadaniaWydruku).
    virtual void UstawTytulZadaniaWydruku(const QString& tytul) = 0;
    /// The paginator's bottom margin in whole millimetres (WysokoscStopka).
    virtual void UstawDolnyMargines(int milimetry) = 0;
    /// The signature-tablet offsets of sign fields (PrzesuniecieXPola, PrzesuniecieYPola).
    virtual void UstawPrzesunieciePola(int x, int y) = 0;
    /// The work station whose header, footer and description style the next documents take.
    virtual void UstawStanowisko(int idStanowiska) = 0;
    /// Chooses the description text style of the station set by UstawStanowisko.
    virtual void UstawStylOpisu() = 0;
    /// With `wlacz` the patient (and label) receive the PDF copy of the next printout; else none (-1).
    virtual void UstawPacjentaDokumentacji(bool wlacz, int idPacjenta, const QString& etykieta) = 0;
    /// Builds the visit description, or with `zalecenia` the recommendations, from the fields above.
    virtual void PrzygotujOpisWizyty(int idWizyty, bool zalecenia) = 0;
    /// Prescription mode on and one empty page per group of prescription lines.
    virtual void PrzygotujStronyRecepty() = 0;
    /// The patient card of the current row of `pacjenci` with every row of `wizyty`.
    virtual void PrzygotujKartePacjenta(mir::TADOQuery& pacjenci, mir::TADOQuery& wizyty, const QString& okres,
                                        const OpcjeKartyPacjenta& opcje) = 0;
    /// The output routine: a PDF file (`doPliku`) or the preview; kind -1, 1 description, 2 recommendations.
    virtual int PodgladWydruku(bool doPliku, const QString& plik, int rodzaj, bool otworz, bool word) = 0;
    /// Held while a long report is built under a wait window for the preview: its pages so far are shown while
    /// it grows (see the print layer's PodgladNarastajacy). Null where the preview cannot be shown so.
    struct PodgladBudowy {
        virtual ~PodgladBudowy() = default;
    };
    virtual std::unique_ptr<PodgladBudowy> PodgladPodczasBudowy() { return nullptr; }
    /// Empties the document without a word: what a build the user stopped leaves, whichever way it was to go
    /// out, so that no half of it is held for a later printout.
    virtual void BezDokumentu() = 0;
    /// Prints the composed document straight to the printer.
    virtual void DrukujOpisBadania() = 0;
    /// The output routine with the usual arguments: preview, kind -1, open after.
    virtual int PodgladWydrukuOld() = 0;
    /// Copies `plik` into the patient's external documentation under `nazwa` (the visit's when `idWizyty`
    /// is above 0); the id of the new results row, or -1 after a message.
    virtual int DodajDoDokumentacji(const QString& nazwa, const QString& plik, int idWizyty, int idPacjenta) = 0;

    /// One PDF page per picture, in order, each on A4 turned to the picture's shape; true when written.
    /// False, and no file, for an empty list or an unreadable picture (its name appended to `nieczytelne`).
    virtual bool ZapiszObrazyJakoPDF(const QString& plik, const QStringList& obrazy, QStringList* nieczytelne = nullptr) = 0;
    /// The picture turned (1 a quarter clockwise, 2 anticlockwise, 3 half, 4 mirrored across, 5 top to
    /// bottom, other codes unchanged) and saved as JPEG to `cel`, which may be the source.
    virtual bool ObrocObrazJpeg(const QString& zrodlo, int kod, const QString& cel) = 0;
    /// The picture fitted into (0, 0, szerokosc, wysokosc); an empty name paints it white. False when the
    /// file cannot be read.
    virtual bool RysujObrazDopasowany(QPainter& p, const QString& plik, int szerokosc, int wysokosc) = 0;
    /// A thumbnail of the picture within the rectangle less the margin; 0 and an empty grey-framed box when
    /// the picture cannot be read, else 1.
    virtual int RysujMiniature(QPainter& p, const QRect& prostokat, int margines, const QString& plik, bool pelnaJakosc,
                               MiniaturaObrazu* wynik, bool ramka) = 0;

    /// Composes the letterhead with the patient's block (name, PESEL, address).
    virtual void PrzygotujListownik(const QString& nazwisko, const QString& pesel, const QString& adres) = 0;
    /// Composes the printout of a sketch picture with the patient's name and an optional description.
    virtual void PrzygotujSzkic(const QString& plik, const QString& nazwisko, const QString& opis) = 0;
    /// Saves the composed body as RTF under `plik` and opens it; a failed save is reported and nothing is
    /// opened (false).
    virtual bool ZapiszRTFIOtworz(const QString& plik) = 0;

    // Builders hosted by the reports and statistics subsystems; each reads its own windows.
    virtual void PrzygotujZaswiadczenieOL9N14() = 0;
    virtual void PrzygotujZlecenieWyrobyMedyczne() = 0;
    virtual void PrzygotujZaswiadczenieNiepelnosprawnosc() = 0;
    virtual void PrzygotujOrzeczenieEpidemiologiczne() = 0;
    virtual void PrzygotujOrzeczenieKierowcy() = 0;
    virtual void PrzygotujOrzeczenieNegatywne() = 0;
    virtual void PrzygotujOrzeczenieOkresowe() = 0;
    virtual void PrzygotujSkierowanieFizjoterapia() = 0;
    virtual void PrzygotujSkierowanieNaBadania() = 0;
    virtual void PrzygotujSkierowanieSzpitalPsychiatryczny() = 0;
    virtual void PrzygotujZaswiadczenieSanitarne() = 0;
    /// From the wizard's answers `wywiad`; also fills `wyniki` with the lines the visit keeps of the interview.
    virtual void PrzygotujBadaniePsychiatryczne(const MigawkaFormularza& wywiad, const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty,
        QStringList& wyniki) = 0;
    virtual void PrzygotujBadaniePsychiatryczneKolejne(const MigawkaFormularza& wywiad, const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty,
        QStringList& wyniki) = 0;
    virtual void PrzygotujBadaniePsychologiczne(const MigawkaFormularza& wywiad, const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty,
        QStringList& wyniki) = 0;
    virtual void PrzygotujWynikiLaboratoryjne(const QString& pacjent, const QString& dataUrodzenia, const QString& tekst) = 0;
    /// Examination results of a procedure (form kinds 2 to 11), read from the shared report form.
    virtual void PrzygotujWynikEcho(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) = 0;
    virtual void PrzygotujWynikUSGTetnicDoglowowych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) = 0;
    virtual void PrzygotujWynikUSGTetnicKonczynDolnych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) = 0;
    virtual void PrzygotujWynikUSGZylKonczynDolnych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) = 0;
    virtual void PrzygotujWynikUSGTetnicNerkowych(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) = 0;
    virtual void PrzygotujWynikEchoObciazeniowe(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) = 0;
    virtual void PrzygotujWynikTestuPionizacyjnego(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) = 0;
    virtual void PrzygotujWynikEchoTEE(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) = 0;
    virtual void PrzygotujBadaniePodmiotowe(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) = 0;
    virtual void PrzygotujBadaniePrzedmiotowe(const QString& pacjent, const QString& dataUrodzenia, const QString& dataWizyty) = 0;
    /// The patients whose last visit of a kind is more than `lata` years old (station -1: all stations).
    virtual void PrzygotujPacjentowBezWizyt(const QString& tytul, int idStanowiska, int lata) = 0;
    /// The consultations of calendar year `rok` by age band and sex (station -1: all stations).
    virtual void PrzygotujZestawieniePoradZaRok(int rok, const QString& tytul, int idStanowiska) = 0;
    /// The cover sheet of the patient's paper medical history ("HISTORIA CHOROBY") from the patient form's
    /// texts. Its caller empties the footer lists and the PDF-copy target and switches page numbers off.
    virtual void PrzygotujHistorieChoroby(const DaneHistoriiChoroby& dane) = 0;

    // Referrals, cards and statements built from an entry dialog's snapshot.
    /// The diagnostic (`tryb` 1) or specialist (`tryb` 2) referral.
    virtual void PrzygotujSkierowaniePracownia(int tryb, const MigawkaFormularza& skierowanie) = 0;
    virtual void PrzygotujSkierowanieLaboratorium(const MigawkaFormularza& skierowanie) = 0;
    /// "Zestawienie badań laboratoryjnych" of the patient (name surname first), from the groups in order.
    virtual void PrzygotujZestawienieBadanLab(const QString& pacjent, const QString& pesel, const QString& adres,
                                              const QList<GrupaBadanWydruku>& grupy) = 0;
    /// The histopathology card.
    virtual void PrzygotujSkierowanieHistopatologia(const MigawkaFormularza& karta) = 0;
    /// The qualification questionnaire: one question per non-empty line of `pytania`, the patient from the
    /// authorisation form's snapshot.
    virtual void PrzygotujAnkieteKwalifikacyjna(const MigawkaFormularza& upowaznienie, const QString& pytania) = 0;
    /// The authorisation statement; `puste` prints a blank form.
    virtual void PrzygotujUpowaznienie(const MigawkaFormularza& upowaznienie, bool puste) = 0;
    /// A titled statement of kind `rodzaj` (100 and 110 with the signature box).
    virtual void PrzygotujOswiadczenie(int rodzaj, const QString& nazwa, const QString& adres, const QString& pesel,
        const QString& telefon, const QString& wiek, const QString& tytul, const QString& tekst) = 0;

    // The office window's certificates, referrals, statements and cards, each from its entry dialog's snapshot.
    virtual void PrzygotujZaswiadczenieLekarskie(const MigawkaFormularza& formularz) = 0;
    virtual void PrzygotujSkierowanieTK(const MigawkaFormularza& formularz) = 0;
    virtual void PrzygotujSkierowanieTKAmbulatoryjne(const MigawkaFormularza& formularz) = 0;
    virtual void PrzygotujSkierowanieRM(const MigawkaFormularza& formularz) = 0;
    /// The MR referral of the ambulatory mode.
    virtual void PrzygotujSkierowanieRM2(const MigawkaFormularza& formularz) = 0;
    virtual void PrzygotujSkierowanieSzpital(const MigawkaFormularza& formularz) = 0;
    virtual void PrzygotujInformacjeDlaLekarza(const MigawkaFormularza& formularz) = 0;
    /// Two copies side by side on one landscape A4 sheet.
    virtual void PrzygotujInformacjeDlaLekarza2008(const MigawkaFormularza& formularz) = 0;
    virtual void PrzygotujWynikKonsultacji(const MigawkaFormularza& formularz) = 0;
    virtual void PrzygotujOswiadczenieZabieg(const MigawkaFormularza& formularz) = 0;
    virtual void PrzygotujZgodeNaZabieg(const MigawkaFormularza& formularz) = 0;
    virtual void PrzygotujKarteInformacyjna(const MigawkaFormularza& formularz) = 0;
    /// A document of the pages of an external PDF file, one page picture each; false when the file cannot
    /// be read.
    virtual bool PrzygotujWydrukPDF(const QString& tytul, const QString& plikPdf) = 0;
    /// The page pictures the last PrzygotujWydrukPDF made.
    virtual QStringList ObrazyStronPDF() const = 0;
    /// The modes in which the page painter draws an official form: the medical-devices order's scanned
    /// pages, the disability certificate, the OL-9 (`ol9`) or N-14 certificate, an external PDF's pages.
    virtual void UstawTrybZleceniaWyrobow(bool wlacz) = 0;
    virtual void UstawTrybNiepelnosprawnosci(bool wlacz) = 0;
    virtual void UstawTrybOL9N14(bool wlacz, bool ol9) = 0;
    virtual void UstawTrybPlikuPDF(bool wlacz) = 0;
    /// The left margin of the next documents in millimetres.
    virtual void UstawLewyMargines(double milimetry) = 0;
    /// What the user did in the preview of the last output: printed it (or pressed attach), pressed attach.
    virtual bool PodgladWydrukowano() const = 0;
    virtual bool PodgladDolaczono() const = 0;
    /// The list of every loyalty card with its owner, balance and discount level; the address, the contact
    /// data and each card's transactions when asked.
    virtual void PrzygotujRaportKartyKlienta(const QString& tytul, bool adres, bool daneKontaktowe,
                                             bool transakcje) = 0;
    /// The numbered list of the 11-character PESEL numbers that more than one patient holds, with how many.
    virtual void PrzygotujPowtorzonePesel(const QString& tytul) = 0;
};

/// A report of many patients: `buduj` makes it in `f` under the wait window ("Przerwij"; a summary over an
/// office's years is a million rows), its pages growing in the preview meanwhile when `rosnacy`; then it goes
/// out (to a PDF file with `doPliku`, else to the preview) with its saved copies naming no patient. A report
/// the user stopped goes nowhere, and no half of it is held for a later printout.
void WydrukujZestawienie(TFormCreateWydruk& f, const std::function<void()>& buduj, bool rosnacy,
                         bool doPliku = false);

/// The preview window.
class TfrmPreview {
public:
    virtual ~TfrmPreview() = default;
    virtual void UstawTytul(const QString& tytul) = 0;
};

/// The printer-tray test window; nothing is set before or read after.
class TFormPodajnikiTest {
public:
    virtual ~TFormPodajnikiTest() = default;
    virtual int ShowModal() = 0;
};

/// Printer and tray selection for one job.
class PO_Podajniki {
public:
    virtual ~PO_Podajniki() = default;
    /// Empties `lista`; false and an empty list for an empty printer name; otherwise one entry per bin in the
    /// driver's order. Reports a driver failure itself.
    virtual bool GetListaPodajnikow(const QString& drukarka, QList<PodajnikDrukarki>& lista) = 0;
    /// The keyword of the printer's first tray named exactly `podajnik`; false when there is none or the
    /// driver cannot be asked (a fault of the driver is also reported).
    virtual bool GetKodPodajnika(const QString& drukarka, const QString& podajnik, QString& slowo) = 0;
    /// Makes the printer the program's current one and, unless `slowo` is empty, its tray; false for a
    /// printer that is not installed (no message) and after a fault of the driver (reported).
    virtual bool SetPrinterK(const QString& drukarka, const QString& slowo) = 0;
    /// Makes the printer, and the tray when one is named, the program's current ones and remembers the
    /// previous; false when the printer is not installed (nothing changed).
    virtual bool UstawDrukarkePodajnik(const QString& drukarka, const QString& podajnik) = 0;
    virtual void SetOrientation(const QString& drukarka, bool pionowa) = 0;
    /// Nothing unless `wlaczone`; "REC" a paper of the size in millimetres, other names their fixed sizes.
    virtual void SetPapierRozmiar(const QString& drukarka, const QString& papier, int szerokosc, int wysokosc,
                                  bool wlaczone) = 0;
    /// Puts back the program's printer and tray of before UstawDrukarkePodajnik.
    virtual void Przywroc() = 0;
    /// The program's current printer (never the desktop's default unless the program uses it).
    virtual QString DrukarkaProgramu() = 0;
};

/// What the prescription options dialog keeps after "Drukuj".
struct WynikDrukuRecepty {
    QString OddzialNFZ;      // the patient's branch, else the default branch
    QString KodUprawnien;
    bool ChorobyPrzewlekle = false;
    bool XDataRealizacji = true;
    QDateTime DataRealizacji;
    int Dziel = 0;           // item index of the prescriptions-per-page list
    int Uklad = 1;           // layout 1 to 3; 1 until the dialog is first confirmed
};

/// The prescription options dialog "Wydruk recepty" (long-lived; keeps its values).
class TFormDrukuRecepte {
public:
    virtual ~TFormDrukuRecepte() = default;
    /// The entitlement code it shows on activation.
    virtual void UstawKodUprawnien(const QString& kod) = 0;
    /// The payer branch from the patient's data.
    virtual void UstawOddzialNFZ(const QString& oddzial) = 0;
    /// The entitlement document number, kept between uses.
    virtual QString DokumentUprawnien() const = 0;
    virtual void UstawDokumentUprawnien(const QString& tekst) = 0;
    /// 1 after "Drukuj".
    virtual int ShowModal() = 0;
    virtual WynikDrukuRecepty Wynik() const = 0;
};

}  // namespace uslugi

class UslugiWydrukow {
public:
    virtual ~UslugiWydrukow() = default;
    virtual uslugi::TFormCreateWydruk& FormCreateWydruk() = 0;
    virtual uslugi::TfrmPreview& frmPreview() = 0;
    virtual uslugi::TFormPodajnikiTest& FormPodajnikiTest() = 0;
    /// A new selection object, used for one query and let go.
    virtual std::unique_ptr<uslugi::PO_Podajniki> NowePodajniki() = 0;
    virtual uslugi::TFormDrukuRecepte& FormDrukuRecepte() = 0;
};

#include "data/uslugi/Uslugi.h"

/// No visit and no patient get a PDF copy of the next printout.
inline void BezKopiiPDF()
{
    uslugi::TFormCreateWydruk& f = RejestrUslug().wydruki->FormCreateWydruk();
    f.IdWizytyDokumentacji = -1;
    f.UstawPacjentaDokumentacji(false, -1, QString());
}
