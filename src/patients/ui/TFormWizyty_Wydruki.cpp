// The office window's printouts of the current patient and visit: the visit description and the
// recommendations, the prescription, the patient card and the ordered-examinations report.
#include "patients/ui/TFormWizyty.h"
#include "patients/ui/TFormWizyty_Wspolne.h"

#include "data/util/DataCzas.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/db/TADOQuery.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiStatystyk.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "patients/WydrukiWizyty.h"
#include "print/PlikListu.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

namespace {

// Gives an empty text for a closed query, an empty result or an absent column, so the readers
// below can fill their structures without testing each field.
QString Pole(mir::TADOQuery& q, const char* nazwa)
{
    if (!q.Active() || q.IsEmpty())
        return QString();
    mir::TField* f = q.FindField(QString::fromLatin1(nazwa));
    return f ? f->AsString() : QString();
}

// Falls back to domyslna in the same cases as Pole and also for a null value. With a default of
// -1, a missing IDKARTY or IDWIZYTY reads as "no row", which WydrukOpisuWizyty tests for.
int PoleLiczba(mir::TADOQuery& q, const char* nazwa, int domyslna)
{
    if (!q.Active() || q.IsEmpty())
        return domyslna;
    mir::TField* f = q.FindField(QString::fromLatin1(nazwa));
    return f && !f->IsNull() ? f->AsInteger() : domyslna;
}

// Copies the current patient row into a plain structure, so the functions that compose the
// printouts work on values and not on the live query.
PacjentWydruku CzytajPacjenta(TMirDM& dm)
{
    mir::TADOQuery& q = dm.ADOQPacjenci;
    PacjentWydruku p;
    p.IdKarty = PoleLiczba(q, "IDKARTY", -1);
    p.NazwiskoImie = NazwiskoImiePacjenta(dm, false);
    p.Karta = Pole(q, "KARTA");
    p.Pesel = Pole(q, "pesel");
    p.Telefon = Pole(q, "telefon");
    p.DataUrodzenia = Pole(q, "dataurodzenia");
    // AdresPacjenta gets the query itself and not a field through Pole, so the open state has to
    // be tested here. On a closed query both addresses stay empty.
    if (q.Active()) {
        p.AdresPelny = AdresPacjenta(dm, q, true, true);
        p.KodIMiasto = AdresPacjenta(dm, q, true, false);
    }
    p.Ulica = Pole(q, "Ulica");
    p.UlicaNumer = Pole(q, "UlicaNumer");
    p.Dokument = Pole(q, "dokument");
    p.InnyDokumentTyp = PoleLiczba(q, "inny_dokument_typ", 0);
    p.InnyDokumentNumer = Pole(q, "inny_dokument_numer");
    p.KodKasyChorych = Pole(q, "KodKasyChorych");
    return p;
}

WizytaWydruku CzytajWizyte(TMirDM& dm)
{
    mir::TADOQuery& q = dm.ADOQueryWizyty;
    WizytaWydruku w;
    w.IdWizyty = PoleLiczba(q, "IDWIZYTY", -1);
    // DataWizyty has no fallback argument, so without a row or the column it keeps the structure's
    // initial value.
    if (q.Active() && !q.IsEmpty())
        if (mir::TField* f = q.FindField(QStringLiteral("DATAWIZYTY")))
            w.DataWizyty = f->AsDateTime().date();
    w.TypWizyty = PoleLiczba(q, "typ_wizyty", 0);
    w.Opis = Pole(q, "opis");
    w.Zalecenia = Pole(q, "zalecenia");
    w.Rozpoznanie = Pole(q, "rozpoznanie");
    w.RozpoznaniaUser = Pole(q, "rozpoznania_user");
    w.NazwaWizyty = Pole(q, "NazwaWizyty");
    w.KodProcedury = Pole(q, "kod_procedury");
    w.Pole1 = Pole(q, "pole1");
    return w;
}

// Gathers the station's print settings into one value for DaneOpisu. Settings stored as numbers
// become flags, with any value other than 0 meaning yes.
UstawieniaOpisuWizyty UstawieniaOpisu()
{
    UstawieniaOpisuWizyty u;
    u.ZaleceniaDodajRozpoznania = Ust.ZaleceniaDodajRozpoznania;
    u.PokazPole1 = Ust.PokazPole1;
    u.NazwaPole1 = Ust.NazwaPole1;
    u.PokazNumerKarty = Ust.gCheckBoxPokazNumerKarty;
    u.PokazPesel = Ust.PokazPesel != 0;
    u.PokazPlec = Ust.PokazOznaczeniePlci != 0;
    u.PokazAdres = Ust.gCheckBoxPokazAdres;
    u.PokazTelefon = Ust.PokazNumerTelefonu != 0;
    u.DrukujZdjecia = Ust.DrukujZdjecia;
    u.SzerokoscZdjecia = Ust.SzerokoscZdjecia;
    return u;
}

/// Puts the program's printer back as it was before a prescription, also when the printout fails
/// midway: the previous printer and tray, A4 and portrait.
class PrzywrocenieDrukarki {
public:
    // Only references are kept, so the print form and the tray object must outlive this guard.
    // zmieniono tells whether there is a previous printer to go back to.
    PrzywrocenieDrukarki(uslugi::TFormCreateWydruk& f, uslugi::PO_Podajniki& p, bool zmieniono)
        : f_(f), p_(p), zmieniono_(zmieniono)
    {
    }
    ~PrzywrocenieDrukarki()
    {
        // A destructor is noexcept by default, so an exception leaving it would end the program,
        // even when the guard runs because a printout has just failed. A step that throws skips
        // the steps after it.
        try {
            f_.TrybRecepty = false;
            if (zmieniono_)
                p_.Przywroc();
            // Asked for only after Przywroc, so that the A4 size and the portrait setting go to
            // the program's printer and not to the prescription's.
            const QString biezaca = p_.DrukarkaProgramu();
            p_.SetPapierRozmiar(biezaca, QStringLiteral("A4"), Ust.gReceptaPapierW, Ust.gReceptaPapierH,
                                Ust.gReceptaZmienrozmiarPapieru);
            p_.SetOrientation(biezaca, true);
        } catch (...) {
        }
    }
    // A copy would run the restoring steps a second time.
    PrzywrocenieDrukarki(const PrzywrocenieDrukarki&) = delete;
    PrzywrocenieDrukarki& operator=(const PrzywrocenieDrukarki&) = delete;

private:
    uslugi::TFormCreateWydruk& f_;
    uslugi::PO_Podajniki& p_;
    bool zmieniono_;
};

}  // namespace

void TFormWizyty::PolaczWydruki()
{
    // The button and both menu actions for the description open the preview; only
    // ButtonDrukujWizyta prints straight away.
    connect(ButtonPodglad, &QPushButton::clicked, this, &TFormWizyty::ButtonDrukujWizytaClick);
    connect(MPDrukujOpis, &QAction::triggered, this, &TFormWizyty::ButtonDrukujWizytaClick);
    connect(MPPodgladOpisu, &QAction::triggered, this, &TFormWizyty::ButtonDrukujWizytaClick);
    connect(ButtonDrukujWizyta, &QPushButton::clicked, this, &TFormWizyty::DrukujOpisKarta);
    connect(MPDrukujZalecenia, &QAction::triggered, this, &TFormWizyty::ButtonDrukujZaleceniaClick);
    connect(ButtonDrukujRecepta, &QPushButton::clicked, this, [this] { DrukujRecepte(true); });
    connect(MPDrukujRecepte, &QAction::triggered, this, [this] { DrukujRecepte(true); });
    connect(MPDrukujKarte, &QAction::triggered, this, &TFormWizyty::DrukujKarte);
    connect(Wydrukzleconychbada1, &QAction::triggered, this, &TFormWizyty::Wydrukzleconychbada1Click);
}

QString TFormWizyty::NazwiskoIWiekPacjenta(const QDate& data)
{
    if (!MirDM)
        return QString();
    return NazwiskoIWiek(NazwiskoImiePacjenta(*MirDM, false), Pole(MirDM->ADOQPacjenci, "dataurodzenia"), data);
}

// The footer is kept in the shared print form, so it has to be set again before a printout that
// uses it. It joins the lines of the current station with those from the program settings.
void TFormWizyty::UstawStopkeWydruku()
{
    UslugiWydrukow* w = RejestrUslug().wydruki;
    w->FormCreateWydruk().ListaStopka = LinieStopkiWydruku(ListaWszystkichStanowisk.NaglowekStopka(IdStanowiska, false),
                                                           Okno<TFormUstawienia>().LinieStopki());
}

// Reads the patient and visit into structures, lets DaneOpisu compose the content, copies that
// into the shared print form and then previews or prints. Returns 0 without the data module, the
// preview's own result for a preview, and 1 after direct printing.
int TFormWizyty::WydrukOpisuWizyty(bool podglad, bool zalecenia, bool doPliku, bool otworz, const QString& plik)
{
    if (!MirDM)
        return 0;
    TMirDM& dm = *MirDM;
    uslugi::TFormCreateWydruk& f = RejestrUslug().wydruki->FormCreateWydruk();
    f.UstawStanowisko(IdStanowiska);

    const PacjentWydruku pacjent = CzytajPacjenta(dm);
    const WizytaWydruku wizyta = CzytajWizyte(dm);
    const DaneOpisuWizyty d = DaneOpisu(pacjent, wizyta, UstawieniaOpisu(), zalecenia);
    f.TypWizyty = d.TypWizyty;
    f.ListaOpis = d.ListaOpis;
    f.ListaZalecenia = d.ListaZalecenia;
    f.DaneWizyty = d.DaneWizyty;
    f.NazwaPola1 = d.NazwaPola1;
    f.WartoscPola1 = d.WartoscPola1;

    f.ListaNaglowek = Okno<TFormUstawienia>().LinieNaglowka();
    UstawStopkeWydruku();
    // The print form is shared between printouts, so pictures left from the previous one must go
    // even when this one has none.
    f.ListaZdjec.clear();
    // DaneOpisu decides whether pictures belong in this printout. An id of -1 means there is no
    // current visit whose pictures could be picked.
    if (d.ZeZdjeciami && wizyta.IdWizyty != -1) {
        OdswiezZdjeciaIDokumenty();
        // The tab may list every visit of the patient; only the printed visit's pictures go in.
        QList<PlikWizyty> pliki;
        PlikiZdjecWizyt(dm.ADOBazaMirovel, pacjent.IdKarty, wizyta.IdWizyty, CheckBoxWszystkie->isChecked(), pliki);
        for (const PlikWizyty& p : pliki)
            if (p.IdWizyty == wizyta.IdWizyty)
                f.ListaZdjec << p.Sciezka;
    }
    f.UstawPacjentaDokumentacji(true, pacjent.IdKarty, d.EtykietaDokumentacji);
    // Cleared before each printout, so that a value left by an earlier one is not taken for this
    // one.
    f.DodanoDoDokumentacji = false;
    f.SzerokoscZdjec = d.SzerokoscZdjec;
    f.PrzygotujOpisWizyty(wizyta.IdWizyty, zalecenia);
    // otworz counts only for output to a file. A preview on screen passes true whatever the caller
    // gave, so doPliku false with otworz false still yields true.
    if (podglad)
        return f.PodgladWydruku(doPliku, plik, d.RodzajDokumentu, doPliku ? otworz : true, false);
    f.DrukujOpisBadania();
    return 1;
}

void TFormWizyty::ButtonDrukujWizytaClick()
{
    // WydrukOpisuWizyty does not touch this id, so a handler that needs it cleared must do so
    // before the call.
    RejestrUslug().wydruki->FormCreateWydruk().IdWizytyDokumentacji = -1;
    WydrukOpisuWizyty(true, false, false, false, QString());
}

void TFormWizyty::DrukujOpisKarta()
{
    WydrukOpisuWizyty(false, false, false, false, QString());
}

void TFormWizyty::ButtonDrukujZaleceniaClick()
{
    RejestrUslug().wydruki->FormCreateWydruk().IdWizytyDokumentacji = -1;
    // The setting picks the layout: recommendations printed like a visit description, or on the
    // prescription form without its dialog.
    if (Ust.ZaleceniaJakOpis)
        WydrukOpisuWizyty(true, true, false, false, QString());
    else
        DrukujRecepte(false);
}

// One flag chooses both the text and the way of printing: true takes the visit's recepta field and
// asks through the dialog, false takes zalecenia and prints without asking.
void TFormWizyty::DrukujRecepte(bool zNadawca)
{
    if (!MirDM)
        return;
    // A prescription never goes to the patient's documentation.
    uslugi::TFormCreateWydruk& f = RejestrUslug().wydruki->FormCreateWydruk();
    f.IdWizytyDokumentacji = -1;
    f.UstawPacjentaDokumentacji(false, -1, QString());
    if (zNadawca)
        WydrukRecepty(true, Pole(MirDM->ADOQueryWizyty, "recepta"), QStringLiteral("X"));
    else
        WydrukRecepty(false, Pole(MirDM->ADOQueryWizyty, "zalecenia"), QString());
}

// Collects the prescription's options from the dialog or from fixed values, fills the shared print
// form, switches to the layout's printer and prints. The guard then puts the printer back on every
// way out after the switch.
void TFormWizyty::WydrukRecepty(bool zDialogiem, const QString& linie, const QString& kodUprawnien)
{
    UslugiWydrukow* w = RejestrUslug().wydruki;
    if (!MirDM)
        return;
    uslugi::TFormCreateWydruk& f = w->FormCreateWydruk();
    uslugi::TFormDrukuRecepte& dialog = w->FormDrukuRecepte();
    const PacjentWydruku pacjent = CzytajPacjenta(*MirDM);
    // The entitlement document kept in the dialog belongs to one patient. A second prescription
    // for card 12 keeps it, while moving on to card 15 clears it before the dialog can show it.
    if (pacjent.IdKarty != OstatniPacjentRecepty) {
        dialog.UstawDokumentUprawnien(QString());
        OstatniPacjentRecepty = pacjent.IdKarty;
    }
    QString blok = BlokPacjentaRecepty(pacjent, Ust.RecpetaDrukujNapisPESEL, WersjaIrlandzka);
    dialog.UstawOddzialNFZ(pacjent.KodKasyChorych);

    if (zDialogiem) {
        dialog.UstawKodUprawnien(kodUprawnien);
        // Any result other than 1 leaves here, before the print form's prescription fields or the
        // printer have been changed.
        if (dialog.ShowModal() != 1)
            return;
        const uslugi::WynikDrukuRecepty r = dialog.Wynik();
        f.OddzialNFZRecepty = r.OddzialNFZ;
        f.KodUprawnienRecepty = WersjaIrlandzka ? QString() : r.KodUprawnien;
        f.ChorobyPrzewlekleRecepty = r.ChorobyPrzewlekle;
        f.XDataRealizacji = r.XDataRealizacji;
        f.DataRealizacji = r.DataRealizacji;
        f.OpcjeRecepty = true;
        f.UkladRecepty = r.Uklad;
        f.LiczbaLekowNaRecepcie = r.Dziel;
        // The document goes on a line of its own under the patient's data, and the line break is
        // added even when the document is empty.
        blok += QLatin1Char('\n') + dialog.DokumentUprawnien();
    } else {
        // Each option set in the other branch is set here too, because the shared form may still
        // hold the values of an earlier prescription.
        f.OddzialNFZRecepty.clear();
        f.KodUprawnienRecepty.clear();
        f.ChorobyPrzewlekleRecepty = false;
        f.XDataRealizacji = true;
        f.DataRealizacji = mir::DataCzasScienny(QDate::currentDate());
        f.OpcjeRecepty = false;
        // The dialog is not shown on this path, but the layout is still taken from its current
        // state.
        f.UkladRecepty = dialog.Wynik().Uklad;
        f.LiczbaLekowNaRecepcie = -1;
    }
    f.ListaZalecenia = LinieTekstu(linie);
    f.DanePacjentaRecepty = blok;
    f.NaglowekRecepty = ListaWszystkichStanowisk.Recepta(IdStanowiska);

    const wizyty_okno::UkladDrukarki u = wizyty_okno::UkladRecepty(f.UkladRecepty);
    std::unique_ptr<uslugi::PO_Podajniki> podajniki = w->NowePodajniki();
    const bool zmieniono = podajniki->UstawDrukarkePodajnik(u.Drukarka, u.Podajnik);
    // Must stand right after the printer switch and before the orientation and paper calls, so
    // that an exception in those still restores the printer. Being declared after podajniki, the
    // guard is destroyed first and can still use it.
    PrzywrocenieDrukarki przywroc(f, *podajniki, zmieniono);
    podajniki->SetOrientation(u.Drukarka, u.Pionowa);
    podajniki->SetPapierRozmiar(u.Drukarka, QStringLiteral("REC"), Ust.gReceptaPapierW, Ust.gReceptaPapierH,
                                Ust.gReceptaZmienrozmiarPapieru);
    f.PrzygotujStronyRecepty();
    // The guard acts only when the function ends, so the prescription's printer and paper stay set
    // until the preview or printing call has returned.
    if (Ust.RecpetaPodglad)
        f.PodgladWydruku(false, QString(), -1, true, false);
    else
        f.DrukujOpisBadania();
}

// Asks for the period and options, runs the query for the patient's visits in it, and previews the
// result. Cancelling the dialog or a failed query ends the method before anything is prepared.
void TFormWizyty::DrukujKarte()
{
    if (!MirDM)
        return;
    TMirDM& dm = *MirDM;
    uslugi::TFormCreateWydruk& f = RejestrUslug().wydruki->FormCreateWydruk();
    f.IdWizytyDokumentacji = -1;
    uslugi::TFormRaportZestawienie& dialog = RejestrUslug().statystyki->FormRaportZestawienie();
    dialog.UstawRodzajRaportu(2);
    if (dialog.ShowModal() != 1)
        return;
    const WynikRaportuZestawienie r = dialog.Wynik();
    const QString okres = OkresKartyPacjenta(r.DataOd, r.DataDo);
    // The visits are limited by the patient, the chosen dates and the filter of the current
    // station's group. With no patient row the id passed is -1.
    const ZapytanieWizytKarty z =
        ZapytanieKartyPacjenta(PoleLiczba(dm.ADOQPacjenci, "IDKARTY", -1), r.DataOd, r.DataDo,
                               ListaStanowisk.FiltrSQLGrupy(IdStanowiska, true), r.Rosnaco);
    if (!WykonajSQL(z.Sql, true, z.Parametry)) {
        K().Pokaz(QStringLiteral("Nie można wydrukować karty pacjenta!"));
        return;
    }
    f.ListaNaglowek = Okno<TFormUstawienia>().LinieNaglowka();
    UstawStopkeWydruku();
    f.ListaZdjec.clear();
    // Reads its rows from dm.ADOQuery, so a step added between running the SQL and this call must
    // leave that query alone.
    f.PrzygotujKartePacjenta(dm.ADOQPacjenci, dm.ADOQuery, okres, r.Opcje);
    f.PodgladWydruku(false, QString(), -1, true, false);
    f.UstawStanowisko(IdStanowiska);
}

// Only clears the documentation link and sets the report kind and station; the dialog's result is
// not used here, so nothing is printed from this method itself.
void TFormWizyty::Wydrukzleconychbada1Click()
{
    uslugi::TFormCreateWydruk& f = RejestrUslug().wydruki->FormCreateWydruk();
    f.IdWizytyDokumentacji = -1;
    f.UstawPacjentaDokumentacji(false, -1, QString());
    uslugi::TFormRaportZestawienie& dialog = RejestrUslug().statystyki->FormRaportZestawienie();
    dialog.UstawRodzajRaportu(3);
    dialog.UstawStanowisko(IdStanowiska);
    dialog.ShowModal();
}

// Layouts 2 and 3 have their own printer, tray and orientation. Every other number, such as 1, 0
// or -1, gets the first layout's settings, so the caller always receives a filled structure.
wizyty_okno::UkladDrukarki wizyty_okno::UkladRecepty(int uklad)
{
    switch (uklad) {
    case 2:
        return {Ust.ReceptaDarukarka2, Ust.ReceptaDarukarkaPodajnik2, Ust.gReceptaDrukarkaUklad2};
    case 3:
        return {Ust.ReceptaDarukarka3, Ust.ReceptaDarukarkaPodajnik3, Ust.gReceptaDrukarkaUklad3};
    default:
        return {Ust.ReceptaDarukarka, Ust.ReceptaDarukarkaPodajnik, Ust.gReceptaDrukarkaUklad1};
    }
}
