// The referrals, certificates, consents and cards of the current patient: each filled in its entry dialog,
// shown, and printed on every confirmation until the dialog is closed. The dialogs are addressed by class
// name.
#include "patients/ui/TFormWizyty.h"

#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/util/Teksty.h"
#include "data/db/TADOQuery.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiFormularzy.h"
#include "data/uslugi/UslugiPodpisu.h"
#include "data/uslugi/UslugiWizyt.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "patients/DaneDokumentow.h"
#include "patients/ui/TFormWizyty_Wspolne.h"
#include "data/net/PobieranieHTTP.h"
#include "print/EksportPDF.h"
#include "print/PlikListu.h"
#include "shell/Globalne.h"
#include "shell/UruchomienieModulu.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <exception>
#include <functional>
#include <memory>

using uslugi::FormularzWpisu;
using uslugi::MigawkaFormularza;

/// What a row's steps see: the dialog, the document form, the patient and how the handler was called.
struct KontekstWpisu {
    // The context only borrows the form, the print window, the patient and the office window. It
    // lives on the stack of DrukujZFormularza, so a row's step may use it during its call but must
    // not keep it for later.
    FormularzWpisu& f;
    // One print window serves every document. A mode, margin or list that one row sets is still
    // set for the next document unless the row's later steps or the common loop put it back.
    uslugi::TFormCreateWydruk& druk;
    // Read once, before the dialog is first shown. Later prints from the same dialog use the same
    // patient data, even if the list has moved to another row.
    const PacjentDokumentu& p;
    TFormWizyty& okno;
    // True when a menu item of this window started the document: the filling step then sets or
    // empties the visit-dependent fields itself. False when the visit window called the handler:
    // it has filled those fields already, and emptying them here would lose its texts.
    bool zNadawca;
    // The variant of a row that covers several documents, for example 1 or 2 for the two referral
    // kinds built on TFormSkierowanie. Rows without variants get 0.
    int tag;
};

/// One document of the common road: its dialog, how the dialog is filled, whether the station's footer goes
/// under it, its builder, and what is done after each output and after the loop.
struct WierszDokumentuWpisu {
    // The rows below are initialised by position, so the order of these members is part of each
    // row. A new member belongs at the end with a default value, as the last one has; otherwise
    // the existing rows shift.
    const char* klasa;
    // Runs once, before the first showing of the dialog. It does not run between two prints, so
    // what the user typed stays for the next one.
    std::function<void(KontekstWpisu&)> wypelnij;
    // False makes the loop clear the footer list, so that the footer of an earlier document does
    // not come out under this one.
    bool stopkaStanowiska;
    // Gets the dialog's state as a snapshot taken after the confirmation. It can run twice for one
    // confirmation, once for the prescription printer and once for the PDF copy, so it must give a
    // complete document at each call.
    std::function<void(KontekstWpisu&, const MigawkaFormularza&)> buduj;
    // Runs after each output, before the dialog is shown again. It is the place to undo what the
    // builder changed for one print only.
    std::function<void(KontekstWpisu&)> poWydruku;
    // Runs once when the dialog closes without a confirmation, also when nothing was printed at
    // all.
    std::function<void(KontekstWpisu&)> poPetli;
    /// The setting that prints this document on the prescription printer; null for none.
    bool Ustawienia::*drukRecepta = nullptr;
};

namespace {

// The control name must match the dialog's name for the control exactly. Nothing is reported back
// here, so a misspelt name in a row is not noticed by this code.
void Tekst(FormularzWpisu& f, const char* kontrolka, const QString& tekst)
{
    f.UstawTekst(QString::fromLatin1(kontrolka), tekst);
}

// Emptying matters because the text of the previous patient could otherwise be printed for the
// next one: the rows use this for fields that the patient record does not fill.
void Oproznij(FormularzWpisu& f, std::initializer_list<const char*> kontrolki)
{
    for (const char* k : kontrolki)
        f.UstawTekst(QString::fromLatin1(k), QString());
}

// Flags are named values kept by the dialog, not texts in its controls. They carry ids, variants
// and switches between this code and the dialog in both directions.
void Znacznik(FormularzWpisu& f, const char* nazwa, const QVariant& wartosc)
{
    f.UstawZnacznik(QString::fromLatin1(nazwa), wartosc);
}

// A flag that was never set comes back as an invalid QVariant, which converts to false, so the
// clinical fields are emptied unless someone has asked to keep them.
bool ZachowajDaneKliniczne(FormularzWpisu& f)
{
    return f.Znacznik(QStringLiteral("ZachowajDaneKliniczne")).toBool();
}

/// The patient block most dialogs share: name (surname first or not), PESEL, address, phone.
void DanePacjenta(KontekstWpisu& k, bool imieNajpierw)
{
    // The flag chooses only the order of the name; the other three fields are the same for both. A
    // dialog with other control names, such as the medical certificate with its AdvEditPESEL, must
    // fill them itself.
    Tekst(k.f, "AdvEditPacjentPacjentNazwa", imieNajpierw ? k.p.ImieNazwisko : k.p.NazwiskoImie);
    Tekst(k.f, "AdvEditPacjentPESEL", k.p.Pesel);
    Tekst(k.f, "AdvEditPacjentPacjentAdres", k.p.Adres);
    Tekst(k.f, "AdvEditNazwaTELEFON", k.p.Telefon);
}

// Tells the dialog which station it works for. Rows whose dialog activates itself through
// FormActivate call this first, so the station is already known there.
void Stanowisko(KontekstWpisu& k)
{
    Znacznik(k.f, "Stanowisko", k.okno.IdStanowiska);
}

/// Keeps an object's value for a scope and puts it back at its end, also when the scope is left by an
/// exception.
template <class T>
class Przywrocenie {
public:
    // The function is stored, not called: the value to put back is worked out at the end of the
    // scope. It can therefore reflect a change made in between, such as a check box the user has
    // switched, and not just the value from the start.
    Przywrocenie(T& miejsce, std::function<T()> wartosc) : miejsce_(miejsce), wartosc_(std::move(wartosc)) {}
    ~Przywrocenie()
    {
        // A destructor that lets an exception out during unwinding ends the program. If the value
        // cannot be worked out, the object keeps what it holds at that moment.
        try {
            miejsce_ = wartosc_();
        } catch (...) {
        }
    }
    // A copy would put the value back a second time, at the end of a different scope.
    Przywrocenie(const Przywrocenie&) = delete;
    Przywrocenie& operator=(const Przywrocenie&) = delete;

private:
    // Only a reference: the object must outlive the guard.
    T& miejsce_;
    std::function<T()> wartosc_;
};

/// Removes files at the end of a scope, whatever the road out; a file that cannot be removed is left.
class UsuniecPlikow {
public:
    // Takes the list known at the start; names that become known later are handed over with Dodaj.
    // Creating the guard before the files are worked on means that a failure halfway still removes
    // them.
    explicit UsuniecPlikow(QStringList pliki = {}) : pliki_(std::move(pliki)) {}
    ~UsuniecPlikow()
    {
        // Empty names are skipped, since a dialog flag may hold no path. A failed removal is not
        // reported, because at this point the document itself is finished.
        for (const QString& p : pliki_)
            if (!p.isEmpty())
                QFile::remove(p);
    }
    // Adds to the list without checking for duplicates. A name given twice only makes the second
    // removal fail, which has no effect.
    void Dodaj(const QStringList& pliki) { pliki_ << pliki; }
    UsuniecPlikow(const UsuniecPlikow&) = delete;
    UsuniecPlikow& operator=(const UsuniecPlikow&) = delete;

private:
    QStringList pliki_;
};

// Asked by DrukujNaDrukarceRecept when a document was printed in the prescription layout and
// neither the preview nor the automatic setting has already decided about the copy.
const QString kPytanieOKopii = QStringLiteral(
    "Czy utworzyć obraz dokumentu w postaci pliku PDF i dodać go do danych pacjenta do karty [Dokumentacja medyczna "
    "zewnętrzna]?");

/// The prescription printer for one output: selected with its tray, orientation and paper on creation,
/// the program's printer, A4 and portrait put back at the end, also when the output fails.
class DrukarkaRecept {
public:
    // The layout number comes from the dialog's UstawienieWydruku flag and is turned into printer,
    // tray and orientation by UkladRecepty. The same service object is kept for the destructor,
    // because it is the one that knows what to restore.
    DrukarkaRecept(UslugiWydrukow& w, int uklad) : p_(w.NowePodajniki())
    {
        const wizyty_okno::UkladDrukarki u = wizyty_okno::UkladRecepty(uklad);
        // The result is remembered so that the destructor calls Przywroc only after a real change
        // of printer or tray.
        zmieniono_ = p_->UstawDrukarkePodajnik(u.Drukarka, u.Podajnik);
        p_->SetOrientation(u.Drukarka, u.Pionowa);
        p_->SetPapierRozmiar(u.Drukarka, QStringLiteral("REC"), Ust.gReceptaPapierW, Ust.gReceptaPapierH,
                             Ust.gReceptaZmienrozmiarPapieru);
    }
    ~DrukarkaRecept()
    {
        // The guard also ends while a failed output unwinds, so an exception from the printer
        // service must not leave the destructor.
        try {
            if (zmieniono_)
                p_->Przywroc();
            // Asked only after Przywroc, so that the paper and the orientation below are set on
            // the printer that is in force again, not on the prescription printer.
            const QString biezaca = p_->DrukarkaProgramu();
            p_->SetPapierRozmiar(biezaca, QStringLiteral("A4"), Ust.gReceptaPapierW, Ust.gReceptaPapierH,
                                 Ust.gReceptaZmienrozmiarPapieru);
            p_->SetOrientation(biezaca, true);
        } catch (...) {
        }
    }
    DrukarkaRecept(const DrukarkaRecept&) = delete;
    DrukarkaRecept& operator=(const DrukarkaRecept&) = delete;

private:
    std::unique_ptr<uslugi::PO_Podajniki> p_;
    bool zmieniono_ = false;
};

// For documents whose builder may leave the printer in another orientation. It sets portrait only
// and leaves paper and tray alone.
void PortretNaDrukarceProgramu()
{
    std::unique_ptr<uslugi::PO_Podajniki> p = RejestrUslug().wydruki->NowePodajniki();
    p->SetOrientation(p->DrukarkaProgramu(), true);
}

// ---- the rows

const WierszDokumentuWpisu kZaswiadczenieLekarskie{
    "TFormZaswiadczenieLekarskie",
    [](KontekstWpisu& k) {
        // This dialog names its controls differently from the shared block (AdvEditPESEL, no phone
        // field), so DanePacjenta does not fit and the fields are set one by one.
        Tekst(k.f, "AdvEditPacjentPacjentNazwa", k.p.ImieNazwisko);
        Tekst(k.f, "AdvEditPacjentPacjentAdres", k.p.Adres);
        Tekst(k.f, "AdvEditPacjentPacjentDataUr", k.p.DataUrodzenia);
        Tekst(k.f, "AdvEditNazwaDokumentuTozsamosci", k.p.Dokument);
        Tekst(k.f, "AdvEditPESEL", k.p.Pesel);
        Oproznij(k.f, {"MemoCel", "MemoHistoriaHoroby"});
        // The diagnosis is emptied only for a call from the menu. Called from the visit window, it
        // already holds the visit's diagnosis and must stay.
        if (k.zNadawca)
            Oproznij(k.f, {"MemoRozpoznanie"});
        Stanowisko(k);
    },
    true,
    [](KontekstWpisu& k, const MigawkaFormularza& m) { k.druk.PrzygotujZaswiadczenieLekarskie(m); },
    {},
    {}};

const WierszDokumentuWpisu kSkierowaniePracownia{
    "TFormSkierowanie",
    [](KontekstWpisu& k) {
        // The variant must be known before FormActivate runs at the end of this step; the same tag
        // goes to the builder, so dialog and printout belong to the same kind. The menu uses 1 for
        // the diagnostic workshop and 2 for the specialist clinic.
        Znacznik(k.f, "Tryb", k.tag);
        DanePacjenta(k, false);
        Tekst(k.f, "AdvEditLiczbaLat", k.p.Wiek);
        Stanowisko(k);
        // Run by name here because the dialog's own preparation has to see the patient, the
        // variant and the station set above. Keep it as the last step.
        k.f.Wykonaj(QStringLiteral("FormActivate"));
    },
    true,
    [](KontekstWpisu& k, const MigawkaFormularza& m) { k.druk.PrzygotujSkierowaniePracownia(k.tag, m); },
    {},
    [](KontekstWpisu& k) { Oproznij(k.f, {"MemoRozpoznanie", "MemoRozpoznanieKod", "MemoCel"}); },
    &Ustawienia::SkierowaniaDrukRecepta};

const WierszDokumentuWpisu kSkierowanieLaboratorium{
    "TFormSkierowanieLaboratorium",
    [](KontekstWpisu& k) {
        DanePacjenta(k, false);
        Tekst(k.f, "AdvEditLiczbaLat", k.p.Wiek);
        Stanowisko(k);
        // Emptied whoever calls, with or without a sender: this row has no field that the visit
        // window fills beforehand.
        Oproznij(k.f, {"MemoRozpoznanie", "MemoCel"});
    },
    true,
    [](KontekstWpisu& k, const MigawkaFormularza& m) { k.druk.PrzygotujSkierowanieLaboratorium(m); },
    {},
    {},
    &Ustawienia::SkierowaniaLabDrukRecepta};

const WierszDokumentuWpisu kSkierowanieTK{
    "TFormSkierowanieTK",
    [](KontekstWpisu& k) {
        DanePacjenta(k, true);
        Tekst(k.f, "DataUrodzenia", k.p.DataUrodzenia);
        Oproznij(k.f, {"Zawod", "NrHistoriiHoroby", "Poziomy", "KonicznoscLekarza", "Uczulenie", "Nadczynnosc",
                       "WydolnoscNerek"});
        k.f.UstawIndeks(QStringLiteral("BadanieTK"), 0);
        // The flag lets the dialog keep the diagnosis and the clinical data for another opening;
        // all the other fields are reset regardless.
        if (!ZachowajDaneKliniczne(k.f))
            Oproznij(k.f, {"Rozpoznanie", "DaneKliniczne"});
    },
    false,
    [](KontekstWpisu& k, const MigawkaFormularza& m) { k.druk.PrzygotujSkierowanieTK(m); },
    {},
    {}};

const WierszDokumentuWpisu kSkierowanieTK2{
    "TFormSkierowanieTK2",
    [](KontekstWpisu& k) {
        DanePacjenta(k, true);
        Tekst(k.f, "DataUrodzenia", k.p.DataUrodzenia);
        Oproznij(k.f, {"Zawod", "Poziomy"});
        k.f.UstawIndeks(QStringLiteral("BadanieTK"), 0);
        // The outpatient variant starts from preset answers (general, planned, outpatient, first
        // examination), so a new referral is complete for the common case and the user changes
        // only what differs.
        Tekst(k.f, "AdvComboBoxRodzjaBadania", QStringLiteral("ogólne"));
        Tekst(k.f, "AdvComboBoxTrybBadania", QStringLiteral("planowy"));
        k.f.UstawZaznaczenie(QStringLiteral("CheckBoxPacjentAmbulatoryjny"), true);
        Tekst(k.f, "AdvComboBoxBadanie", QStringLiteral("pierwsze"));
        Oproznij(k.f, {"Uczulenie", "Nadczynnosc", "WydolnoscNerek", "MemoPrzeciwwskazania", "ComboBoxPodanoSrodkiJakie",
                       "ComboBoxPowiklaniaJakie"});
        // Both questions are set to their second entry, and the fields for details that belong to
        // them were emptied just above. Index and details have to be kept in step.
        k.f.UstawIndeks(QStringLiteral("ComboBoxPodanoSrodki"), 1);
        k.f.UstawIndeks(QStringLiteral("ComboBoxPowiklania"), 1);
        if (!ZachowajDaneKliniczne(k.f))
            Oproznij(k.f, {"Rozpoznanie", "DaneKliniczne"});
    },
    false,
    [](KontekstWpisu& k, const MigawkaFormularza& m) { k.druk.PrzygotujSkierowanieTKAmbulatoryjne(m); },
    {},
    {}};

const WierszDokumentuWpisu kSkierowanieRM{
    "TFormSkierowanieRezonans",
    [](KontekstWpisu& k) {
        DanePacjenta(k, true);
        Tekst(k.f, "wiek", k.p.Wiek);
        // The sex is worked out from the PESEL and not read from a field of its own, so it depends
        // on a usable number.
        Tekst(k.f, "plec", SlowoPlci(k.p.Pesel, false));
        Oproznij(k.f, {"waga", "wzrost", "oddzialkierujacy", "lekarzkierujacy", "rodzajbadania", "pacjentzoddzialu"});
        // Tag 2 is the outpatient variant, with preset answers. For the other tag the outpatient
        // field is emptied expressly, because the same dialog may still hold the TAK of an earlier
        // opening.
        if (k.tag == 2) {
            Tekst(k.f, "ambulatoryjny", QStringLiteral("TAK"));
            Tekst(k.f, "AdvComboBoxRMRodzaj", QStringLiteral("ogólne"));
            Tekst(k.f, "AdvComboBoxRMOkolice", QStringLiteral("głowa"));
            Tekst(k.f, "AdvComboBoxBadanie", QStringLiteral("pierwsze"));
        } else {
            Oproznij(k.f, {"ambulatoryjny"});
        }
        if (!ZachowajDaneKliniczne(k.f))
            Oproznij(k.f, {"Rozpoznanie", "historiachoroby"});
        // The variant is set after the fields, followed by the request to refresh the
        // questionnaire, so that the refresh can work with the values of this patient.
        Znacznik(k.f, "Wariant", k.tag);
        Znacznik(k.f, "OdswiezAnkiete", true);
    },
    false,
    [](KontekstWpisu& k, const MigawkaFormularza& m) {
        // The same tag that filled the dialog chooses the builder: 2 goes to
        // PrzygotujSkierowanieRM2, anything else to the ordinary referral.
        if (k.tag == 2)
            k.druk.PrzygotujSkierowanieRM2(m);
        else
            k.druk.PrzygotujSkierowanieRM(m);
    },
    {},
    [](KontekstWpisu& k) { Znacznik(k.f, "ZachowajDaneKliniczne", false); }};

const WierszDokumentuWpisu kSkierowanieSzpital{
    "TFormSkierowanieSzpital",
    [](KontekstWpisu& k) {
        DanePacjenta(k, false);
        // Takes the age from WiekLiczba, while the laboratory and workshop referrals put Wiek into
        // the control of the same name.
        Tekst(k.f, "AdvEditLiczbaLat", k.p.WiekLiczba);
        Stanowisko(k);
        k.f.UstawIndeks(QStringLiteral("AdvComboBoxDo"), 0);
        Oproznij(k.f, {"AdvComboBoxNazwa", "AdvComboBoxAdres", "AdvComboBoxNazwaOddzialu", "MemoChoroby",
                       "MemoUzasadnienie", "MemoLeki", "AdvDateTimePickerData"});
        // From the menu the current visit supplies the diagnoses, once expanded to names and once
        // as codes, and the prescriptions as a flag. Without a sender these three are left as the
        // visit window set them.
        if (k.zNadawca) {
            Tekst(k.f, "MemoRozpoznanie", k.okno.RozpoznaniaWizyty(true));
            Tekst(k.f, "MemoRozpoznanieKod", k.okno.RozpoznaniaWizyty(false));
            Znacznik(k.f, "TekstRecept", k.okno.ReceptyWizyty());
        }
        // Set last, when all the fields are in place, to tell the dialog that it has been filled
        // from outside.
        Znacznik(k.f, "Przygotowany", true);
    },
    false,
    [](KontekstWpisu& k, const MigawkaFormularza& m) { k.druk.PrzygotujSkierowanieSzpital(m); },
    {},
    {}};

const WierszDokumentuWpisu kHistopatologia{
    "TFormBadanieHistoPat",
    [](KontekstWpisu& k) {
        Tekst(k.f, "AdvEditPacjentPacjentNazwa", k.p.NazwiskoImie);
        Tekst(k.f, "AdvEditPacjentPESEL", k.p.Pesel);
        Tekst(k.f, "wiek", k.p.Wiek);
        // Uses the other form of the sex text than the resonance referral does: the second
        // argument of SlowoPlci is true here and false there.
        Tekst(k.f, "plec", SlowoPlci(k.p.Pesel, true));
        Oproznij(k.f, {"AdvComboBoxMaterial", "AdvComboBoxPobrany", "AdvComboBoxUtrwalony", "DaneKliniczne", "Uwagi"});
    },
    true,
    [](KontekstWpisu& k, const MigawkaFormularza& m) { k.druk.PrzygotujSkierowanieHistopatologia(m); },
    {},
    {}};

const WierszDokumentuWpisu kInformacjaDlaLekarza{
    "TFormInformacjaDlaLekarzaKierujacego",
    [](KontekstWpisu& k) {
        // Surname and first name go into separate controls here, so the joined name of the shared
        // block is not used.
        Tekst(k.f, "AdvEditPacjentPacjentNazwa", k.p.Nazwisko);
        Tekst(k.f, "AdvEditPacjentPacjentImie", k.p.Imie);
        Tekst(k.f, "AdvEditPacjentPESEL", k.p.Pesel);
        // The diagnosis code, description and drug treatment depend on the visit, so they survive
        // a call without a sender. The fields after them are reset in both cases.
        if (k.zNadawca)
            Oproznij(k.f, {"MemoRozpoznanieKod", "MemoOpis", "farmakoterapia"});
        k.f.UstawIndeks(QStringLiteral("wytyczne"), -1);
        Oproznij(k.f, {"Specjalnosc", "diagnostyka", "inne"});
        Znacznik(k.f, "SpecjalnoscWidoczna", false);
    },
    false,
    [](KontekstWpisu& k, const MigawkaFormularza& m) {
        // The check box is read from the snapshot of this confirmation, so the user can print one
        // layout, change the box and print the other without leaving the dialog.
        if (m.Zaznaczona(QStringLiteral("CheckBoxDwieKopie")))
            k.druk.PrzygotujInformacjeDlaLekarza2008(m);
        else
            k.druk.PrzygotujInformacjeDlaLekarza(m);
    },
    [](KontekstWpisu& k) {
        // Done after every output, because the next pass may use the other layout, and the print
        // window and the printer are shared with all other documents.
        PortretNaDrukarceProgramu();
        k.druk.UstawLewyMargines(20);
    },
    {}};

const WierszDokumentuWpisu kWynikKonsultacji{
    "TFormWynikKonsultacjiSpecjalistycznej",
    [](KontekstWpisu& k) {
        Tekst(k.f, "AdvEditPacjentPacjentNazwa", k.p.ImieNazwisko);
        Tekst(k.f, "AdvEditPacjentPacjentAdres", k.p.Adres);
        Tekst(k.f, "AdvEditPacjentPESEL", k.p.Pesel);
        // The dialog empties itself through its own command. Skipping this without a sender keeps
        // what the visit window has put in.
        if (k.zNadawca)
            k.f.Wykonaj(QStringLiteral("WyczyscFormularz"));
    },
    true,
    [](KontekstWpisu& k, const MigawkaFormularza& m) { k.druk.PrzygotujWynikKonsultacji(m); },
    {},
    {}};

const WierszDokumentuWpisu kNiepelnosprawnosc{
    "TFormZaswiadczenieNiepenosprawnosc",
    [](KontekstWpisu& k) {
        // This dialog gets only the patient's id and reads the rest itself, unlike the dialogs
        // that are filled control by control.
        k.f.Wykonaj(QStringLiteral("UstawPacjenta"), {k.p.IdKarty});
        k.druk.UstawTrybNiepelnosprawnosci(false);
    },
    false,
    [](KontekstWpisu& k, const MigawkaFormularza&) {
        // The mode is switched on only for building and printing. It stays on between two prints
        // from the same dialog and is switched off after the loop; left on, it would carry over to
        // the next document of the shared print window.
        k.druk.UstawTrybNiepelnosprawnosci(true);
        k.druk.PrzygotujZaswiadczenieNiepelnosprawnosc();
    },
    {},
    [](KontekstWpisu& k) {
        k.druk.UstawLewyMargines(20);
        k.druk.UstawTrybNiepelnosprawnosci(false);
    }};

const WierszDokumentuWpisu kOswiadczenieZabieg{
    "TFormOswiadczenie",
    [](KontekstWpisu& k) {
        Tekst(k.f, "AdvEditPacjentPacjentNazwa", k.p.NazwiskoImie);
        Tekst(k.f, "AdvEditPacjentPacjentAdres", k.p.Adres);
        Tekst(k.f, "AdvEditPacjentPacjentDataUr", k.p.DataUrodzenia);
        // The procedure's name is suggested from the current visit. With no visit the field is
        // emptied, so that no name is left from an earlier opening.
        Tekst(k.f, "AdvEditNazwaZabiegu", wizyty_okno::JestWizyta() ? wizyty_okno::PoleWizyty("NazwaWizyty") : QString());
        Stanowisko(k);
        k.f.Wykonaj(QStringLiteral("FormActivate"));
    },
    true,
    [](KontekstWpisu& k, const MigawkaFormularza& m) { k.druk.PrzygotujOswiadczenieZabieg(m); },
    {},
    {}};

const WierszDokumentuWpisu kZgodaMala{
    "TFormZgodaMala",
    [](KontekstWpisu& k) {
        DanePacjenta(k, false);
        // The ids tell the dialog which patient and visit the consent belongs to; -1 stands for no
        // visit.
        Znacznik(k.f, "IdPacjenta", k.p.IdKarty);
        Znacznik(k.f, "IdWizyty",
                 wizyty_okno::JestWizyta() ? wizyty_okno::PoleWizyty("IDWIZYTY").toInt() : -1);
        if (k.zNadawca)
            Oproznij(k.f, {"MemoRozpoznanie"});
        // Set back before the first showing and again after each output, so that the flag never
        // carries over from one round of the dialog to the next.
        Znacznik(k.f, "ZamknijBezPytania", false);
    },
    true,
    [](KontekstWpisu& k, const MigawkaFormularza& m) { k.druk.PrzygotujZgodeNaZabieg(m); },
    [](KontekstWpisu& k) { Znacznik(k.f, "ZamknijBezPytania", false); },
    {}};

const WierszDokumentuWpisu kKartaInformacyjna{
    "TFormKartaInformacyjna",
    [](KontekstWpisu& k) {
        DanePacjenta(k, true);
        // Whether there is a sender is passed on, so for this document the dialog itself decides
        // what happens to the visit-dependent fields.
        k.f.Wykonaj(QStringLiteral("FormActivate"), {k.zNadawca});
    },
    true,
    [](KontekstWpisu& k, const MigawkaFormularza& m) { k.druk.PrzygotujKarteInformacyjna(m); },
    {},
    {}};

/// The general certificate: the free-document form of kind 10, titled and emptied.
const WierszDokumentuWpisu kZaswiadczenieOgolne{
    "TFormDokumentOgolny",
    [](KontekstWpisu& k) {
        // The kind must agree with the 10 given to the builder below: the flag sets up the dialog,
        // the argument sets up the printout.
        Znacznik(k.f, "Rodzaj", 10);
        Tekst(k.f, "AdvEditPacjentPacjentNazwa", k.p.ImieNazwisko);
        Tekst(k.f, "AdvEditPacjentPacjentAdres", k.p.Adres);
        Tekst(k.f, "AdvEditPacjentPESEL", k.p.Pesel);
        Tekst(k.f, "AdvEditNazwaTELEFON", k.p.Telefon);
        Tekst(k.f, "MemoTytul", QStringLiteral("ZAŚWIADCZENIE LEKARSKIE"));
        Oproznij(k.f, {"MemoTresc"});
        Znacznik(k.f, "Przygotowany", true);
        k.okno.UstawStopkeWydruku();
    },
    true,
    [](KontekstWpisu& k, const MigawkaFormularza& m) {
        // Prints the texts as they stand in the dialog, not those of the patient record, so
        // corrections made by the user before confirming appear on paper.
        k.druk.PrzygotujOswiadczenie(10, m.Tekst(QStringLiteral("AdvEditPacjentPacjentNazwa")),
                                     m.Tekst(QStringLiteral("AdvEditPacjentPacjentAdres")),
                                     m.Tekst(QStringLiteral("AdvEditPacjentPESEL")),
                                     m.Tekst(QStringLiteral("AdvEditNazwaTELEFON")),
                                     m.Tekst(QStringLiteral("AdvEditLiczbaLat")), m.Tekst(QStringLiteral("MemoTytul")),
                                     m.Tekst(QStringLiteral("MemoTresc")));
    },
    {},
    {}};

}  // namespace

// ---- the common road

uslugi::FormularzWpisu* TFormWizyty::FormularzDokumentu(const char* klasa)
{
    // The free-document form belongs to the signing services, all the others to the form services.
    // The rows name just the class and need not know the difference.
    const QString k = QString::fromLatin1(klasa);
    if (k == QLatin1String("TFormDokumentOgolny"))
        return RejestrUslug().podpisy->FormDokumentOgolny();
    return RejestrUslug().formularze->FormularzWpisu(k);
}

void TFormWizyty::DrukujZFormularza(const WierszDokumentuWpisu& w, bool zNadawca, int tag)
{
    // The road of every row: fill once, then show, snapshot, build and preview for as long as the
    // dialog is confirmed. For example, two confirmations and a cancel give one call of wypelnij,
    // two of buduj and poWydruku and one of poPetli.
    FormularzWpisu* f = FormularzDokumentu(w.klasa);
    if (!MirDM)
        return;
    uslugi::TFormCreateWydruk& druk = RejestrUslug().wydruki->FormCreateWydruk();
    const PacjentDokumentu p = CzytajPacjentaDokumentu(*MirDM, MirDM->ADOQPacjenci);
    KontekstWpisu k{*f, druk, p, *this, zNadawca, tag};
    // Filling comes before the targets of the copy are read below, because a row's step has access
    // to the print window as well.
    if (w.wypelnij)
        w.wypelnij(k);
    // Remembered before the first output, since printing on the prescription printer sets both to
    // -1 for a while. The saved values are used for restoring them and for storing the copy.
    const int wizytaKopii = druk.IdWizytyDokumentacji;
    const int pacjentKopii = druk.IdPacjentaDokumentacji;
    // 1 is the dialog's confirmation; any other result ends the loop. The dialog keeps its
    // contents between the rounds, so a second copy needs no new input.
    while (f->ShowModal() == 1) {
        druk.ListaNaglowek = Okno<TFormUstawienia>().LinieNaglowka();
        if (w.stopkaStanowiska)
            UstawStopkeWydruku();
        else
            druk.ListaStopka.clear();
        // The print window still has the pictures of its last document; without this they could be
        // printed here too.
        druk.ListaZdjec.clear();
        // The place and date printed are this window's station's, not those of whatever printed last.
        druk.UstawStanowisko(IdStanowiska);
        // Taken once per round after the dialog has closed, so the builder and a possible copy
        // work from exactly the same input.
        const MigawkaFormularza m = f->Migawka();
        if (w.drukRecepta) {
            // Rows with such a setting go this way even while the setting is off; whether the
            // prescription printer is really used is decided inside.
            DrukujNaDrukarceRecept(k, w, m, wizytaKopii, pacjentKopii);
        } else {
            w.buduj(k, m);
            druk.PodgladWydruku(false, QString(), -1, true, false);
        }
        if (w.poWydruku)
            w.poWydruku(k);
    }
    if (w.poPetli)
        w.poPetli(k);
}

void TFormWizyty::DrukujNaDrukarceRecept(KontekstWpisu& k, const WierszDokumentuWpisu& w, const MigawkaFormularza& m,
                                         int wizytaKopii, int pacjentKopii)
{
    // Prints one confirmed document and, if it went out in the prescription layout, can add a PDF
    // in the ordinary layout to the patient's documents. With the setting off it builds and shows
    // the document once and stops there.
    UslugiWydrukow& wydruki = *RejestrUslug().wydruki;
    uslugi::TFormCreateWydruk& druk = k.druk;
    // A reference to the program's setting itself, not a copy. It is changed further down for the
    // length of the copy and has to come back.
    bool& ustawienie = Ust.*(w.drukRecepta);
    // The decision is copied before the output, so the later question whether a copy is due refers
    // to the layout that was really used.
    const bool naRecepcie = ustawienie;
    bool wydrukowano = false, dolaczono = false;
    {
        // Stays empty when the setting is off. Its block ends before the copy is built, so the
        // copy is made with the program's ordinary printer back in force.
        std::unique_ptr<DrukarkaRecept> drukarka;
        if (naRecepcie) {
            const int uklad = k.f.Znacznik(QStringLiteral("UstawienieWydruku")).toInt();
            drukarka = std::make_unique<DrukarkaRecept>(wydruki, uklad);
            // The prescription layout is never the copy: the copy, when wanted, is built below in the
            // ordinary layout.
            druk.IdWizytyDokumentacji = -1;
            druk.UstawPacjentaDokumentacji(false, -1, QString());
        }
        // The saved targets of the copy come back whatever the build or the output does.
        struct Cele {
            // Declared after the printer guard and therefore destroyed before it: first the
            // targets come back, then the printer. The first argument of UstawPacjentaDokumentacji
            // becomes true only for a real patient, not for -1.
            uslugi::TFormCreateWydruk& d;
            int wizyta, pacjent;
            ~Cele()
            {
                d.IdWizytyDokumentacji = wizyta;
                d.UstawPacjentaDokumentacji(pacjent != -1, pacjent, QString());
            }
        } cele{druk, wizytaKopii, pacjentKopii};
        w.buduj(k, m);
        druk.AktywnyPrzyciskPDF = true;
        druk.PodgladWydruku(false, QString(), -1, true, false);
        // Both answers must be taken before the block ends, as long as the print window still
        // describes this preview.
        wydrukowano = druk.PodgladWydrukowano();
        dolaczono = druk.PodgladDolaczono();
    }
    // A copy needs the prescription layout, a known patient and either a request from the preview
    // or a finished print with ZapiszJakoPDF on. Example: patient 12, printed, ZapiszJakoPDF on,
    // nothing requested in the preview: the road goes on. Closed without printing: it ends here.
    if (!naRecepcie || pacjentKopii == -1 || !(dolaczono || (Ust.ZapiszJakoPDF && wydrukowano)))
        return;
    // The question is left out when the user asked for the copy in the preview or when copies are
    // made automatically. In the remaining case a no ends the method before any file is written.
    if (!dolaczono && !Ust.ZapiszJakoPDFAutomatycznie && !K().ZapytajTak(QStringLiteral("Uwaga"), kPytanieOKopii))
        return;
    // The ordinary layout for the copy; the check box's state is in force again afterwards, whatever happens.
    Przywrocenie<bool> przywroc(ustawienie, [&k] {
        return k.f.Migawka().Zaznaczona(QStringLiteral("CheckBoxDrukRecepta"));
    });
    // The builder reads this setting to choose its layout. False makes the second build of the
    // same snapshot come out in the ordinary one.
    ustawienie = false;
    w.buduj(k, m);
    const QString plik = FolderProgramu() + NazwaPlikuTymczasowego() + QStringLiteral(".pdf");
    // The guard exists before the file does. At the end the file is removed first and then the
    // setting is put back, in the reverse order of their creation.
    UsuniecPlikow usun({plik});
    // Unlike the preview calls, this one is given a file name and writes the document there.
    druk.PodgladWydruku(true, plik, -1, false, false);
    // Uses the targets saved before the loop. Only a result other than -1 counts as stored, so a
    // failed copy does not set the flag.
    if (druk.DodajDoDokumentacji(druk.TytulDokumentu, plik, wizytaKopii, pacjentKopii) != -1)
        druk.DodanoDoDokumentacji = true;
}

// ---- handlers

void TFormWizyty::Zawiadczenielekraskie1Click() { DrukujZFormularza(kZaswiadczenieLekarskie, false, 0); }
// These handlers are the entrance for the visit window. Most pass false, to keep the fields it has
// filled. The four that pass true (workshop, resonance, general certificate, disability
// certificate) use rows that never look at the sender, so the value makes no difference there.
void TFormWizyty::dopracownidiagnostycznej1Click(int tag) { DrukujZFormularza(kSkierowaniePracownia, true, tag); }
void TFormWizyty::dolaboratorium1Click() { DrukujZFormularza(kSkierowanieLaboratorium, false, 0); }
void TFormWizyty::DopracowniTK1Click() { DrukujZFormularza(kSkierowanieTK, false, 0); }
void TFormWizyty::nabadanieTKtrybambulatoryjny1Click() { DrukujZFormularza(kSkierowanieTK2, false, 0); }
void TFormWizyty::nabadanierezonanesemmagnetycznym1Click(int tag) { DrukujZFormularza(kSkierowanieRM, true, tag); }
void TFormWizyty::doszpitala1Click() { DrukujZFormularza(kSkierowanieSzpital, false, 0); }
void TFormWizyty::kartabadaniahistopatologicznego1Click() { DrukujZFormularza(kHistopatologia, false, 0); }
void TFormWizyty::Informacjadlalekarzakierujcego1Click() { DrukujZFormularza(kInformacjaDlaLekarza, false, 0); }
void TFormWizyty::Wynikkonsultacjispecjalistycznej1Click() { DrukujZFormularza(kWynikKonsultacji, false, 0); }
void TFormWizyty::Zawiadczenielekarskieoglne1Click() { DrukujZFormularza(kZaswiadczenieOgolne, true, 0); }
void TFormWizyty::ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1Click()
{
    DrukujZFormularza(kNiepelnosprawnosc, true, 0);
}
void TFormWizyty::Owiadczenienawykonaniezabiegu1Click() { DrukujZFormularza(kOswiadczenieZabieg, false, 0); }
void TFormWizyty::Maazgodanazabieg1Click() { DrukujZFormularza(kZgodaMala, false, 0); }
void TFormWizyty::Kartainformacyjna1Click() { DrukujZFormularza(kKartaInformacyjna, false, 0); }

void TFormWizyty::UtworzMenuDokumentow()
{
    // The office menu calls with its item as the sender: the visit-dependent fields are the handler's own.
    // These items are hidden in this window, as designed; the visit window reaches the same handlers.
    auto pozycja = [this](QMenu* menu, const char* nazwa, const QString& tekst, int tag, std::function<void()> obsluga) {
        // The handler gets its variant from the captured values and not from the action's data, so
        // changing the data later does not change which document opens.
        QAction* a = menu->addAction(tekst);
        a->setObjectName(QString::fromLatin1(nazwa));
        a->setData(tag);
        // Hidden from the start; an item appears in this window only if other code makes it
        // visible.
        a->setVisible(false);
        connect(a, &QAction::triggered, this, std::move(obsluga));
        return a;
    };
    auto wiersz = [this](const WierszDokumentuWpisu& w, int tag) {
        // The row is captured by reference and used long after this method has returned. That
        // works because the rows are constants of the whole file; a row made locally here would be
        // gone by the time of the click.
        return [this, &w, tag] { DrukujZFormularza(w, true, tag); };
    };
    QMenu* skierowanie = PopupMenu1->addMenu(QStringLiteral("Skierowanie"));
    skierowanie->setObjectName(QStringLiteral("Skierowanie1"));
    // Hides the submenu's own entry in the pop-up; the items inside are hidden one by one as well.
    skierowanie->menuAction()->setVisible(false);
    pozycja(skierowanie, "dopracownidiagnostycznej1", QStringLiteral("do pracowni diagnostycznej"), 1,
            wiersz(kSkierowaniePracownia, 1));
    pozycja(skierowanie, "dopracownispecjalistycznej1", QStringLiteral("do poradni specjalistycznej"), 2,
            wiersz(kSkierowaniePracownia, 2));
    pozycja(skierowanie, "dolaboratorium1", QStringLiteral("do laboratorium"), 0, wiersz(kSkierowanieLaboratorium, 0));
    pozycja(skierowanie, "DopracowniTK1", QStringLiteral("na badanie TK"), 0, wiersz(kSkierowanieTK, 0));
    pozycja(skierowanie, "nabadanieTKtrybambulatoryjny1", QStringLiteral("na badanie TK [tryb ambulatoryjny]"), 0,
            wiersz(kSkierowanieTK2, 0));
    pozycja(skierowanie, "nabadanierezonanesemmagnetycznym1", QStringLiteral("na badanie RM"), 1, wiersz(kSkierowanieRM, 1));
    pozycja(skierowanie, "nabadanieRMtrybambulatoryjny1", QStringLiteral("na badanie RM [tryb ambulatoryjny]"), 2,
            wiersz(kSkierowanieRM, 2));
    pozycja(skierowanie, "doszpitala1", QStringLiteral("do szpitala"), 0, wiersz(kSkierowanieSzpital, 0));
    // Kinds 7 and 9 stand among the referrals but are documents of the occupational-medicine
    // dialog, so they do not use a row of the common road.
    pozycja(skierowanie, "doszpitalapsychiatrycznego1", QStringLiteral("do szpitala psychiatrycznego"), 7,
            [this] { Orzeczenielekarskie1Click(7); });
    pozycja(skierowanie, "nab1", QStringLiteral("na zabiegi fizjoterapeutyczne"), 9, [this] { Orzeczenielekarskie1Click(9); });
    pozycja(skierowanie, "kartabadaniahistopatologicznego1", QStringLiteral("karta badania histopatologicznego"), 0,
            wiersz(kHistopatologia, 0));
    pozycja(skierowanie, "zszablonu1", QStringLiteral("z szablonu..."), 0, [this] { zszablonu1Click(); });

    pozycja(PopupMenu1, "Zawiadczenielekraskie1", QStringLiteral("Zaświadczenie lekarskie"), 0,
            wiersz(kZaswiadczenieLekarskie, 0));
    pozycja(PopupMenu1, "Zawiadczenielekarskieoglne1", QStringLiteral("Zaświadczenie lekarskie ogólne"), 0,
            wiersz(kZaswiadczenieOgolne, 0));
    pozycja(PopupMenu1, "ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1",
            QStringLiteral("Zaświadczenie lekarskie [Orzekanie o Niepełnosprawności]"), 0, wiersz(kNiepelnosprawnosc, 0));
    pozycja(PopupMenu1, "Informacjadlalekarzakierujcego1", QStringLiteral("Informacja dla lekarza kierującego"), 0,
            wiersz(kInformacjaDlaLekarza, 0));
    pozycja(PopupMenu1, "Wynikkonsultacjispecjalistycznej1", QStringLiteral("Wynik konsultacji specjalistycznej"), 0,
            wiersz(kWynikKonsultacji, 0));
    struct Orzeczenie {
        const char* nazwa;
        const char* tekst;
        int tag;
    };
    // The tags are the kinds that ZbudujDokumentMedycynyPracy understands. A new entry here needs
    // a case there, otherwise its dialog opens but confirming it prints nothing.
    static const Orzeczenie orzeczenia[] = {
        {"Orzeczenielekarskiekierowaniepojazdami1", "Orzeczenie lekarskie (kierowanie pojazdami)", 1},
        {"Orzeczenielekarskie1", "Orzeczenie lekarskie (badania okresowe)", 2},
        {"Zawiadczenielekarskiecelsanitarnoepidem1", "Zaświadczenie lekarskie (cel sanitarno-epidem.)", 3},
        {"Zawiadczenielekarskienegatywne1", "Orzeczenie lekarskie (negatywne)", 4},
        {"Skierowanienabadanie1", "Skierowanie na badanie", 5},
        {"ZawiadczenieostaniezdrowiaZUSN91", "Zaświadczenie o stanie zdrowia ZUS OL-9", 6},
        {"ZawiadczenieostaniezdrowiaN91", "Zaświadczenie o stanie zdrowia KRUS N-14", 60},
        {"Orzeczenielekarskiedocelwepidemiologicznych1", "Orzeczenie lekarskie do celów epidemiologicznych", 8},
    };
    for (const Orzeczenie& o : orzeczenia) {
        // Copied so that the lambda holds the number itself and not a reference to the loop
        // variable, which changes with every entry.
        const int tag = o.tag;
        pozycja(PopupMenu1, o.nazwa, QString::fromUtf8(o.tekst), tag, [this, tag] { Orzeczenielekarskie1Click(tag); });
    }
    // A separator with an object name and a handler of its own. It shares its row with the text
    // item that follows, whose name ends in 2, so the two names must stay different.
    QAction* separator = PopupMenu1->addSeparator();
    separator->setObjectName(QStringLiteral("Owiadczenienawykonaniezabiegu1"));
    separator->setVisible(false);
    connect(separator, &QAction::triggered, this, wiersz(kOswiadczenieZabieg, 0));
    pozycja(PopupMenu1, "Owiadczenienawykonaniezabiegu2", QStringLiteral("Oświadczenie na wykonanie zabiegu"), 0,
            wiersz(kOswiadczenieZabieg, 0));
    pozycja(PopupMenu1, "Maazgodanazabieg1", QStringLiteral("Mała zgoda na zabieg"), 0, wiersz(kZgodaMala, 0));
    pozycja(PopupMenu1, "Kartainformacyjna1", QStringLiteral("Karta informacyjna"), 0, wiersz(kKartaInformacyjna, 0));
    pozycja(PopupMenu1, "UdzielanieInfoemacji", QStringLiteral("Oświadczenie o udzielaniu informacji o stanie zdrowia"), 0,
            [this] { UdzielanieInfoemacjiClick(); });
    pozycja(PopupMenu1, "ZLECENIENAZAOPATRZENIEWWYROBYMEDYCZNE1",
            QStringLiteral("Zlecenie na zaopatrzenie w wyroby medyczne"), 0, [this] { ZlecenieWyrobowMedycznych(true); });
    // The dictionary item belongs to the main menu and exists already; it is only connected here
    // and its visibility is left as it is.
    connect(Rozpoznaniakliniczne1, &QAction::triggered, this, &TFormWizyty::Rozpoznaniakliniczne1Click);
}

// ---- occupational medicine

namespace {

/// The builder of an occupational-medicine document kind; false for a kind without one.
bool ZbudujDokumentMedycynyPracy(uslugi::TFormCreateWydruk& f, int rodzaj)
{
    // 6 and 60 share one builder and differ only in the mode set before it: 6 gives (true, true),
    // 60 gives (true, false). 9 and 109 give the same document.
    switch (rodzaj) {
    case 1: f.PrzygotujOrzeczenieKierowcy(); return true;
    case 2: f.PrzygotujOrzeczenieOkresowe(); return true;
    case 3: f.PrzygotujZaswiadczenieSanitarne(); return true;
    case 4: f.PrzygotujOrzeczenieNegatywne(); return true;
    case 5: f.PrzygotujSkierowanieNaBadania(); return true;
    case 6:
    case 60:
        f.UstawTrybOL9N14(true, rodzaj == 6);
        f.PrzygotujZaswiadczenieOL9N14();
        return true;
    case 7: f.PrzygotujSkierowanieSzpitalPsychiatryczny(); return true;
    case 8: f.PrzygotujOrzeczenieEpidemiologiczne(); return true;
    case 9:
    case 109: f.PrzygotujSkierowanieFizjoterapia(); return true;
    // Tells the caller that nothing was built, so that it does not preview what the print window
    // held before.
    default: return false;
    }
}

}  // namespace

// Keeps the text for one document only: the next Orzeczenielekarskie1Click puts it into the form
// and empties it.
void TFormWizyty::UstawRozpoznanieWstepne(const QString& tekst) { RozpoznanieWstepne = tekst; }

void TFormWizyty::Orzeczenielekarskie1Click(int tag)
{
    if (!MirDM)
        return;
    uslugi::TFormCreateWydruk& druk = RejestrUslug().wydruki->FormCreateWydruk();
    // The mode belongs to kinds 6 and 60 alone. It is switched off here and again at the end, so
    // that neither an earlier document nor this one affects another.
    druk.UstawTrybOL9N14(false, false);
    const PacjentDokumentu p = CzytajPacjentaDokumentu(*MirDM, MirDM->ADOQPacjenci);
    uslugi::TFormMedycynaPracy& f = RejestrUslug().formularze->FormMedycynaPracy();
    // Shortens the filling below; it does the same for this form as the Tekst helper does for the
    // entry dialogs.
    auto T = [&f](const char* k, const QString& t) { f.UstawTekst(QString::fromLatin1(k), t); };
    T("AdvEditPacjentPacjentImie", p.Imie);
    T("AdvEditPacjentPacjentNazwisko", p.Nazwisko);
    T("AdvEditAdrKod", p.KodPocztowy);
    T("AdvEditAdrMsc", p.Miejscowosc);
    T("AdvEditAdrUlica", p.Ulica);
    T("AdvEditAdrUlicaNr", p.UlicaNumer.trimmed());
    T("AdvEditPESEL", p.Pesel);
    T("AdvEditPacjentPacjentDataUr", p.DataUrodzenia);
    f.UstawIndeks(QStringLiteral("AdvComboBoxNazwaDokumentu"), 0);
    // The record keeps the identity document as one text, while the form has two fields: the call
    // with 1 gives the series, the call with 2 the number.
    T("AdvEditNazwaDokumentuSeria", WyluskajZnaki(p.Dokument, 1));
    T("AdvEditNazwaDokumentuNumer", WyluskajZnaki(p.Dokument, 2));
    // The patient data has no source for these two fields, so they are emptied; otherwise the
    // entries made for the previous patient would stay.
    T("AdvEditImieOjca", QString());
    T("AdvEditMiejsceUrodzenia", QString());
    f.UstawRodzajDokumentu(tag, true);
    // One form serves all the kinds, and each kind has its own controls for workplace and post.
    // All of them get the same text, so the chosen kind does not matter here.
    for (const char* k : {"MemoSKMP", "MemoBOPraca", "MemoPraca", "MemoZLNPraca", "MemoPracaOL"})
        T(k, p.PracaDane);
    T("MemoSKDzial", BezPodwojnychSpacji(p.PracaDzial));
    const QString stanowisko = BezPodwojnychSpacji(p.PracaStanowisko);
    for (const char* k : {"AdvEditSKStan", "AdvEditBOSt", "AdvEditNaStanowisku", "AdvEditZLNStanowisko", "AdvEditNaStanowiskuOL"})
        T(k, stanowisko);
    // The diagnosis handed over goes into both fields that can show it and is then forgotten, so a
    // later document for another patient does not inherit it.
    T("MemoRozpoznanieWstepne", RozpoznanieWstepne);
    T("MemoZSZCP", RozpoznanieWstepne);
    RozpoznanieWstepne.clear();
    while (f.ShowModal() == 1) {
        druk.ListaNaglowek = Okno<TFormUstawienia>().LinieNaglowka();
        druk.ListaStopka.clear();
        druk.ListaZdjec.clear();
        druk.UstawStanowisko(IdStanowiska);
        // For a kind without a builder the loop ends, but the closing steps after it still run and
        // leave the print window in order.
        if (!ZbudujDokumentMedycynyPracy(druk, tag))
            break;
        druk.PodgladWydruku(false, QString(), -1, true, false);
    }
    // The closing steps apply however the loop ended: the form's request to keep the diagnosis is
    // withdrawn, and the shared print window gets its left margin of 20 and its ordinary mode
    // back.
    f.UstawZachowajRozpoznanie(false);
    druk.UstawLewyMargines(20);
    // Only the referral for examinations writes back to the patient. It does so after the dialog
    // has closed, whether or not anything was printed.
    if (tag == 5)
        ZapiszDanePracy(f.Migawka());
    druk.UstawTrybOL9N14(false, false);
}

void TFormWizyty::ZapiszDanePracy(const MigawkaFormularza& m)
{
    // Without a current patient there is no row to edit.
    if (!wizyty_okno::JestPacjent())
        return;
    mir::TADOQuery& q = MirDM->ADOQPacjenci;
    // Through the patient row itself, so the list shows what was stored; the values are bound by the query.
    try {
        // Edit, the three fields and Post belong together: an error at any of them goes to the
        // handler below, and nothing is stored unless Post succeeds.
        q.Edit();
        // The three controls read here are those shown for kind 5; the other controls filled with
        // the same text at the start are not looked at.
        q.FieldByName(QStringLiteral("PRACA_DANE")).SetValue(m.Tekst(QStringLiteral("MemoSKMP")));
        q.FieldByName(QStringLiteral("PRACA_DZIAL")).SetValue(m.Tekst(QStringLiteral("MemoSKDzial")));
        q.FieldByName(QStringLiteral("PRACA_STANOWISKO")).SetValue(m.Tekst(QStringLiteral("AdvEditSKStan")));
        q.Post();
    } catch (const std::exception& e) {
        // Takes the query out of editing, so that the list stays usable after the failure. Cancel
        // may fail too, and this must not hide the first error, which is the one shown.
        try {
            q.Cancel();
        } catch (...) {
        }
        K().Pokaz(QStringLiteral("Wystąpił błąd w zapisie danych.\nSprawdź poprawności danych na formularzu i ponownie "
                                 "wykonaj funkcję.\r\n\r\nBłąd:\r\n") +
                  QString::fromUtf8(e.what()));
    }
}

// ---- letterhead, free documents, authorisation, dictionary

void TFormWizyty::Listownik1Click()
{
    // Works without a dialog: the letterhead is built from the current patient and written
    // straight to a file for further editing.
    UslugiWydrukow* wydruki = RejestrUslug().wydruki;
    if (!wydruki || !wizyty_okno::JestPacjent())
        return;
    TMirDM& dm = *MirDM;
    uslugi::TFormCreateWydruk& druk = wydruki->FormCreateWydruk();
    // A letterhead belongs to no visit, so the id left from an earlier document is taken away.
    druk.IdWizytyDokumentacji = -1;
    druk.ListaNaglowek = Okno<TFormUstawienia>().LinieNaglowka();
    UstawStopkeWydruku();
    druk.ListaZdjec.clear();
    const PacjentDokumentu p = CzytajPacjentaDokumentu(dm, dm.ADOQPacjenci);
    druk.PrzygotujListownik(p.NazwiskoImie, p.Pesel, p.Adres);
    // The name is taken by creating the file: a letter never replaces a file, also one made meanwhile.
    QString blad;
    // With no documents folder set, the letter goes to the program's user folder. An empty result
    // means that no file could be created; the reason is then in blad and nothing is written.
    const QString plik =
        mir::druk::NowyPlikListu(FolderDokumentow.isEmpty() ? FolderProgramu() : FolderDokumentow, ZegarListu, &blad);
    if (plik.isEmpty()) {
        K().Pokaz(blad);
        return;
    }
    druk.ZapiszRTFIOtworz(plik);
}

void TFormWizyty::DrukujDokumentZSzablonu(int idPacjenta, int idWizyty, const QString& tytul, const QString& tekst,
                                          int rodzaj)
{
    // Works from the ids it is given, so the visit window and the template list can both use it,
    // whatever row is current in the patient list.
    FormularzWpisu* f = FormularzDokumentu("TFormDokumentOgolny");
    if (!MirDM)
        return;
    // The patient named by the id, whichever row the list shows.
    if (!WykonajSQL(QStringLiteral(" select * from kartoteka where IDKARTY=?"), true, {idPacjenta}) ||
        MirDM->ADOQuery.IsEmpty())
        return;
    uslugi::TFormCreateWydruk& druk = RejestrUslug().wydruki->FormCreateWydruk();
    // Read directly after the select, while the general query still stands on this patient's row.
    const PacjentDokumentu p = CzytajPacjentaDokumentu(*MirDM, MirDM->ADOQuery);
    Znacznik(*f, "Rodzaj", rodzaj);
    Tekst(*f, "AdvEditPacjentPacjentNazwa", p.ImieNazwisko);
    Tekst(*f, "AdvEditPacjentPacjentAdres", p.Adres);
    Tekst(*f, "AdvEditPacjentPESEL", p.Pesel);
    Tekst(*f, "AdvEditNazwaTELEFON", p.Telefon);
    // The dialog gets both ids besides the visible texts; idWizyty may be -1 for a document
    // without a visit.
    Znacznik(*f, "IdPacjenta", idPacjenta);
    Znacznik(*f, "IdWizyty", idWizyty);
    Tekst(*f, "MemoTytul", tytul);
    Tekst(*f, "MemoTresc", tekst);
    Znacznik(*f, "Przygotowany", true);
    UstawStopkeWydruku();
    while (f->ShowModal() == 1) {
        druk.ListaNaglowek = Okno<TFormUstawienia>().LinieNaglowka();
        UstawStopkeWydruku();
        druk.ListaZdjec.clear();
        // The place and date printed are this window's station's, not those of whatever printed last.
        druk.UstawStanowisko(IdStanowiska);
        const MigawkaFormularza m = f->Migawka();
        // Kind 160 prints a ready PDF as page pictures. All other kinds are built from the texts
        // in the dialog.
        if (rodzaj == 160) {
            // The prepared PDF and the page pictures made of it are temporary, whatever the road out.
            UsuniecPlikow usun({f->Znacznik(QStringLiteral("PlikPDF")).toString()});
            // The guard above is created first, so the PDF is removed even if preparing it fails.
            const bool gotowy = druk.PrzygotujWydrukPDF(m.Tekst(QStringLiteral("MemoTytul")),
                                                        f->Znacznik(QStringLiteral("PlikPDF")).toString());
            // The names of the page pictures are known only now. They are added before the preview
            // and removed after it, since the preview still needs the files.
            usun.Dodaj(druk.ObrazyStronPDF());
            if (gotowy)
                druk.PodgladWydruku(false, QString(), -1, true, false);
        } else {
            druk.PrzygotujOswiadczenie(rodzaj, m.Tekst(QStringLiteral("AdvEditPacjentPacjentNazwa")),
                                       m.Tekst(QStringLiteral("AdvEditPacjentPacjentAdres")),
                                       m.Tekst(QStringLiteral("AdvEditPacjentPESEL")),
                                       m.Tekst(QStringLiteral("AdvEditNazwaTELEFON")),
                                       m.Tekst(QStringLiteral("AdvEditLiczbaLat")), m.Tekst(QStringLiteral("MemoTytul")),
                                       m.Tekst(QStringLiteral("MemoTresc")));
            druk.PodgladWydruku(false, QString(), -1, true, false);
        }
    }
    // Kind 160 leaves the print window in PDF mode; it is switched off for all kinds once the
    // dialog is closed.
    druk.UstawTrybPlikuPDF(false);
}

void TFormWizyty::zszablonu1Click()
{
    if (!wizyty_okno::JestPacjent())
        return;
    const int idKarty = wizyty_okno::PolePacjenta("IDKARTY").toInt();
    uslugi::TFormSzablonyOpisow& lista = RejestrUslug().wizyty->FormSzablonyOpisow();
    // The patient's id was taken before the template list opens, so the document stays with that
    // patient.
    lista.Przygotuj(-1, true, false, true, false, false, false);
    // A chosen template fills title and text, and the document is linked to no visit (-1). Any
    // other way of closing the list opens the same dialog empty, linked to the current visit if
    // there is one.
    if (lista.ShowModal() == uslugi::TFormSzablonyOpisow::mrYes) {
        const SzablonOpisu s = lista.WybranySzablon();
        DrukujDokumentZSzablonu(idKarty, -1, s.NAZWA_WIZYTY, s.TRESC, 0);
    } else {
        const int idWizyty = wizyty_okno::JestWizyta() ? wizyty_okno::PoleWizyty("IDWIZYTY").toInt() : -1;
        DrukujDokumentZSzablonu(idKarty, idWizyty, QString(), QString(), 0);
    }
}

int TFormWizyty::DrukujUpowaznienie(int idPacjenta, int idWizyty, int tryb)
{
    FormularzWpisu* f = RejestrUslug().podpisy->FormUpowaznienie();
    // A patient that could not be read would leave the previous one's data in the form to be printed.
    QVariant przygotowano;
    // Stops only on an explicit -1. A form that does not know the command, or gives no value back,
    // is still shown.
    if (f->Wykonaj(QStringLiteral("PrzygotujFormularz"), {idPacjenta, idWizyty, tryb}, &przygotowano) &&
        przygotowano.isValid() && przygotowano.toInt() == -1)
        return 1;
    uslugi::TFormCreateWydruk& druk = RejestrUslug().wydruki->FormCreateWydruk();
    while (true) {
        const int wynik = f->ShowModal();
        // Leaves the loop on anything but a confirmation and returns the dialog's result less one:
        // a result of 2 gives 1, a result of 0 gives -1. After a confirmation the loop goes on, so
        // 0 is never returned.
        if (wynik != 1)
            return wynik - 1;
        druk.ListaNaglowek = Okno<TFormUstawienia>().LinieNaglowka();
        UstawStopkeWydruku();
        druk.ListaZdjec.clear();
        // The place and date printed are this window's station's, not those of whatever printed last.
        druk.UstawStanowisko(IdStanowiska);
        const MigawkaFormularza m = f->Migawka();
        // Mode 100 is the qualification questionnaire, which also needs its list of questions.
        // Every other mode prints the authorisation, as a blank form if the check box says so.
        if (tryb == 100)
            druk.PrzygotujAnkieteKwalifikacyjna(m, m.Tekst(QStringLiteral("MemoCovidAncietaPytania")));
        else
            druk.PrzygotujUpowaznienie(m, m.Zaznaczona(QStringLiteral("CheckBoxPokazPustyFormularzNowy")));
        druk.PodgladWydruku(false, QString(), -1, true, false);
    }
}

void TFormWizyty::UdzielanieInfoemacjiClick()
{
    if (!wizyty_okno::JestPacjent())
        return;
    // The declaration is mode 1 of the authorisation dialog and is linked to no visit. The result
    // is not needed, since nothing follows.
    DrukujUpowaznienie(wizyty_okno::PolePacjenta("IDKARTY").toInt(), -1, 1);
}

void TFormWizyty::Rozpoznaniakliniczne1Click()
{
    RejestrUslug().wizyty->FormSlownikWybor().WstawZeSlownika(QStringLiteral("BADANIA_ROZP_WLASNE"),
                                                              QStringLiteral("Rozpoznania kliniczne"), nullptr, false);
}

// ---- medical-devices order

void TFormWizyty::ZLECENIENAZAOPATRZENIEWWYROBYMEDYCZNE1Click() { ZlecenieWyrobowMedycznych(false); }

bool TFormWizyty::ObrazyStronZlecenia()
{
    const QString serwer = SerwerPobieraniaWzorow ? SerwerPobieraniaWzorow() : mir::SerwerPobierania();
    const QString etykieta = QStringLiteral("Zlecenie na zaopatrzenie w wyroby medyczne");
    bool komplet = true;
    // The loop goes on after a page that is still missing, so the user is asked about each one.
    // Example: page 3 is refused, pages 4 and 5 are still offered, and the result is false.
    for (int n = 1; n <= 5; ++n) {
        const QString nazwa = mir::NazwaStronyZleceniaWyrobow(n);
        // A page counts as present only if the file passes the A4 check, not merely because it
        // exists.
        if (mir::WzorStronyA4(mir::PlikKlasyfikacji(nazwa, FolderAplikacji, FolderProgramu())))
            continue;
        // The program's folder is read-only once installed: downloads go to the user-files folder.
        const QString cel = mir::DolaczDoFolderu(FolderProgramu(), QStringLiteral("klasyfikacja/") + nazwa);
        mir::PobierzPlikZPytaniem(nullptr, mir::AdresPobierania(serwer, QStringLiteral("pobierz/mobile/") + nazwa), cel,
                                  QStringLiteral("Brak szablonu [Zaopatrzenie w wyroby medyczne] Część %1 z 5.\r\n\r\n"
                                                 "Czy chcesz go pobrać?")
                                      .arg(n),
                                  etykieta, false, Komunikaty, SiecPobierania);
        // Whatever came that is not a picture (an error page served with success) or not an A4 page, on
        // which the boxes would miss their fields, is no page.
        if (QFileInfo::exists(cel) && !mir::WzorStronyA4(cel))
            QFile::remove(cel);
        // The file on disk decides, not the answer of the download: refused, failed and rejected
        // pages all end up here as missing.
        if (!QFileInfo::exists(cel))
            komplet = false;
    }
    return komplet;
}

void TFormWizyty::ZlecenieWyrobowMedycznych(bool zNadawca)
{
    FormularzWpisu* f = FormularzDokumentu("TFormZaopatrzenieMed");
    if (!MirDM)
        return;
    // The order is printed onto the page pictures, so with even one missing the dialog is not
    // opened at all.
    if (!ObrazyStronZlecenia())
        return;
    uslugi::TFormCreateWydruk& druk = RejestrUslug().wydruki->FormCreateWydruk();
    // Switched off while the dialog is being filled, on for each print and off again after the
    // loop, because the print window is shared with the other documents.
    druk.UstawTrybZleceniaWyrobow(false);
    // The dialog reads the patient by the id; -1 tells it that there is no current patient.
    f->Wykonaj(QStringLiteral("UstawPacjenta"),
               {wizyty_okno::JestPacjent() ? wizyty_okno::PolePacjenta("IDKARTY").toInt() : -1});
    // Without a sender the visit window has already entered the code, so it must not be emptied
    // here.
    if (zNadawca)
        Tekst(*f, "AdvEditKodICD10", QString());
    while (f->ShowModal() == 1) {
        druk.ListaNaglowek = Okno<TFormUstawienia>().LinieNaglowka();
        UstawStopkeWydruku();
        druk.ListaZdjec.clear();
        // The official form carries no footer.
        druk.ListaStopka.clear();
        druk.UstawTrybZleceniaWyrobow(true);
        druk.PrzygotujZlecenieWyrobyMedyczne();
        druk.PodgladWydruku(false, QString(), -1, true, false);
    }
    // The order may change margin and mode of the print window; both are put back even if the
    // dialog was closed without printing.
    druk.UstawLewyMargines(20);
    druk.UstawTrybZleceniaWyrobow(false);
}
