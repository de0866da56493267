// The office window's main menu, its printouts pop-up and the medical-events button: the dictionaries,
// settings and printer set-up, the results register, the reports of many patients, the registration
// calendar opened from the office, the help page and the renumbering of stored pictures.
#include "patients/ui/TFormWizyty.h"

#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiEZdrowia.h"
#include "data/uslugi/UslugiRejestracji.h"
#include "data/uslugi/UslugiStatystyk.h"
#include "data/uslugi/UslugiWizyt.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "patients/NumeracjaZdjec.h"
#include "patients/WyszukiwaniePacjentow.h"
#include "patients/ui/TFormEwidencjaWynikow.h"
#include "patients/ui/TFormWizyty_Wspolne.h"
#include "print/DrukarkaProgramu.h"
#include "shell/Globalne.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <exception>

using namespace wizyty_okno;

namespace {

/// Holds the after-scroll signal of a query back while it lives; when released, the query reports once the
/// row it then stands on, if it moved meanwhile.
class WstrzymaneOdswiezanie {
public:
    explicit WstrzymaneOdswiezanie(mir::TADOQuery& q) : q_(q) { q_.DisableControls(); }
    ~WstrzymaneOdswiezanie() { q_.EnableControls(); }
    // Copying is ruled out because DisableControls and EnableControls have to pair up: a second
    // copy would release the query twice for a single hold.
    WstrzymaneOdswiezanie(const WstrzymaneOdswiezanie&) = delete;
    WstrzymaneOdswiezanie& operator=(const WstrzymaneOdswiezanie&) = delete;

private:
    // Kept as a reference, not owned: the query has to outlive this object, since the destructor
    // still calls it.
    mir::TADOQuery& q_;
};

/// The last full calendar year: the statistics item reports it.
int RokZestawieniaPorad()
{
    // Worked out at each call instead of being stored: during 2025 it gives 2024, and from the
    // next New Year's Day it gives 2025.
    return QDate::currentDate().year() - 1;
}

}  // namespace

// Ties the menu items, the pop-up and the medical-events button to their handlers. It is meant to
// run once, after the actions exist: a second run would connect the same signals again and one
// click would then start its handler twice.
void TFormWizyty::PolaczMenu()
{
    connect(Aktualizuj1, &QAction::triggered, this, &TFormWizyty::Aktualizuj1Click);
    connect(Ustawieniaprogramu1, &QAction::triggered, this, &TFormWizyty::Ustawieniaprogramu1Click);
    connect(Ustawieniadrukarki1, &QAction::triggered, this, &TFormWizyty::Ustawieniadrukarki1Click);
    connect(Sowniknazwwizyt1, &QAction::triggered, this, &TFormWizyty::Sowniknazwwizyt1Click);
    connect(Sownikzal1, &QAction::triggered, this, &TFormWizyty::Sownikzal1Click);
    connect(Leki1, &QAction::triggered, this, &TFormWizyty::Leki1Click);
    connect(Opisy1, &QAction::triggered, this, &TFormWizyty::Opisy1Click);
    connect(Rozpoznanie1, &QAction::triggered, this, &TFormWizyty::Rozpoznanie1Click);
    connect(Odwiepoczeniezbazdanych1, &QAction::triggered, this, &TFormWizyty::Odwiepoczeniezbazdanych1Click);
    connect(ImportzCSV1, &QAction::triggered, this, &TFormWizyty::ImportzCSV1Click);
    connect(Ewidencjawynikw1, &QAction::triggered, this, &TFormWizyty::Ewidencjawynikw1Click);
    connect(Zestawieniewizyt1, &QAction::triggered, this, &TFormWizyty::Zestawieniewizyt1Click);
    connect(h1, &QAction::triggered, this, &TFormWizyty::hClick);
    connect(Listapacjentwktrzymieliwizytponaddwalatatemu1, &QAction::triggered, this,
            &TFormWizyty::Listapacjentwktrzymieliwizytponaddwalatatemu1Click);
    connect(Zestawienieporadzarok20221, &QAction::triggered, this, &TFormWizyty::Zestawienieporadzarok20221Click);
    connect(Pokarejestracj1, &QAction::triggered, this, &TFormWizyty::Pokarejestracj1Click);
    connect(Instrukacjaobsugi1, &QAction::triggered, this, &TFormWizyty::Instrukacjaobsugi1Click);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TFormWizyty::PopupMenu1Popup);
    connect(ButtonSendZM, &QPushButton::clicked, this, &TFormWizyty::ButtonSendZMClick);
    connect(Obsuga1, &QAction::triggered, this, &TFormWizyty::Obsuga1Click);
    connect(Zestawieniekart1, &QAction::triggered, this, &TFormWizyty::Zestawieniekart1Click);
    // The statistics item names its year: it follows the calendar while the program runs.
    connect(Raportyizestawienia1, &QMenu::aboutToShow, this, &TFormWizyty::UstawPozycjeZestawieniaPorad);
    // Called once here as well, so the item has its year before the menu is first opened.
    UstawPozycjeZestawieniaPorad();
}

// Uses the same year function as the click handler, so the caption and the report agree. During
// 2025 the item reads "za rok 2024".
void TFormWizyty::UstawPozycjeZestawieniaPorad()
{
    Zestawienieporadzarok20221->setText(
        QStringLiteral("Zestawienie porad za rok %1 - (GUS  ZD-3)").arg(RokZestawieniaPorad()));
}

// "Plik" -----------------------------------------------------------------------------------------------

void TFormWizyty::Aktualizuj1Click()
{
    if (!MirDM)
        return;
    // The renumbering reports trouble through Blad instead of stopping the handler: the message is
    // shown and the pictures and documents are still refreshed afterwards, because some of them
    // may have been renumbered before the error.
    const WynikNumeracjiZdjec w = NumerujZdjecia(MirDM->ADOBazaMirovel, FolderDanych);
    if (!w.Blad.isEmpty())
        K().Pokaz(w.Blad);
    OdswiezZdjeciaIDokumenty();
}

void TFormWizyty::Ustawieniaprogramu1Click()
{
    TFormUstawienia& u = Okno<TFormUstawienia>();
    // A station that is no longer on the list gives an empty optional, and the settings window
    // then opens with false for the operator flag.
    const std::optional<MirStanowisko> st = ListaWszystkichStanowisk.Znajdz(IdStanowiska);
    u.UstawWidok(1, st && st->CzyOperatora());
    u.exec();
    // Runs after the modal window closes, whatever its result, so the shared print form takes up
    // the description style without waiting for the next printout.
    RejestrUslug().wydruki->FormCreateWydruk().UstawStylOpisu();
}

void TFormWizyty::Ustawieniadrukarki1Click()
{
    mir::druk::UstawieniaDrukarki(this);
}

// Common path of the five dictionary items. The number picks the dictionary: 1 visit names and
// procedures, 2 descriptions, 3 recommendations, 4 medicines, 5 diagnoses. It is set together with
// the title before the window is shown, because one selection form serves them all.
void TFormWizyty::PokazSlownik(const QString& tytul, int rodzaj)
{
    uslugi::TFormSlownikWybor& s = RejestrUslug().wizyty->FormSlownikWybor();
    s.UstawSlownik(tytul, rodzaj, QString(), false);
    s.ShowModal();
}

void TFormWizyty::Sowniknazwwizyt1Click()
{
    PokazSlownik(QStringLiteral("Słownik nazw wizyt oraz procedur"), 1);
}

void TFormWizyty::Sownikzal1Click()
{
    PokazSlownik(QStringLiteral("Słownik zaleceń"), 3);
}

void TFormWizyty::Leki1Click()
{
    PokazSlownik(QStringLiteral("Słownik leków"), 4);
}

void TFormWizyty::Opisy1Click()
{
    PokazSlownik(QStringLiteral("Słownik opisów"), 2);
}

void TFormWizyty::Rozpoznanie1Click()
{
    PokazSlownik(QStringLiteral("Słownik rozpoznań kody ICD-10"), 5);
}

void TFormWizyty::Odwiepoczeniezbazdanych1Click()
{
    // The work is done by the registration calendar's own handler, called directly without showing
    // the calendar.
    RejestrUslug().rejestracja->FormRejestracjaKalendarz().Odwiepoczeniezbazdanych1Click();
}

// "Wyniki badań" --------------------------------------------------------------------------------------

void TFormWizyty::Ewidencjawynikw1Click()
{
    if (!MirDM)
        return;
    mir::TADOQuery& q = MirDM->ADOQueryEwidencjaWynikow;
    try {
        // Closed first so that Open runs the query again and the register starts from the present
        // rows, not from those of an earlier opening. A failure in either call ends here with its
        // message, and an empty result is announced instead of opening an empty window.
        q.Close();
        q.Open();
    } catch (const std::exception& e) {
        K().Pokaz(QString::fromUtf8(e.what()));
        return;
    }
    if (q.IsEmpty()) {
        K().Pokaz(QStringLiteral("Wszystkie wyniki zostały już wpisane!"));
        return;
    }
    TFormEwidencjaWynikow& okno = Okno<TFormEwidencjaWynikow>();
    // The register window gets this window's message object before it is shown, so its messages go
    // the same way as the ones here.
    okno.Komunikaty = Komunikaty;
    okno.ShowModal();
}

// "Wydruki" -------------------------------------------------------------------------------------------

void TFormWizyty::Zestawieniewizyt1Click()
{
    BezKopiiPDF();
    uslugi::TFormRaportZestawienieRejestracja& raport = RejestrUslug().statystyki->FormRaportZestawienieRejestracja();
    // Station and report kind are set before ShowModal, since the window is modal and nothing here
    // runs until it closes.
    raport.UstawStanowisko(IdStanowiska);
    raport.UstawRodzajRaportu(3, false);
    raport.ShowModal();
}

// Common path of the three patient and advice reports: it prepares the shared print form, then
// hands over a callback that fills it through buduj. The callback holds f and buduj by reference,
// so it is valid only while this method runs and must not be kept for later.
void TFormWizyty::DrukujZestawienie(const std::function<void(uslugi::TFormCreateWydruk&)>& buduj, bool doPliku)
{
    uslugi::TFormCreateWydruk& f = RejestrUslug().wydruki->FormCreateWydruk();
    BezKopiiPDF();
    f.ListaNaglowek = Okno<TFormUstawienia>().LinieNaglowka();
    UstawStopkeWydruku();
    // Emptied so that pictures and recommendations already on the shared form do not end up in a
    // report about many patients.
    f.ListaZdjec.clear();
    f.ListaZalecenia.clear();
    uslugi::WydrukujZestawienie(f, [&f, &buduj] { buduj(f); }, true, doPliku);
}

void TFormWizyty::hClick()
{
    // The last argument is the number of years without a visit and has to match the title: 1 here,
    // 2 in the next handler.
    DrukujZestawienie([](uslugi::TFormCreateWydruk& f) {
        f.PrzygotujPacjentowBezWizyt(QStringLiteral("Lista pacjentów, którzy mieli wizytę ponad rok temu"), -1, 1);
    });
}

void TFormWizyty::Listapacjentwktrzymieliwizytponaddwalatatemu1Click()
{
    DrukujZestawienie([](uslugi::TFormCreateWydruk& f) {
        f.PrzygotujPacjentowBezWizyt(QStringLiteral("Lista pacjentów, którzy mieli wizytę ponad dwa lata temu"), -1,
                                     2);
    });
}

void TFormWizyty::Zestawienieporadzarok20221Click()
{
    // The year is read once and captured by value, so the data and the title use the same number
    // even if the year turns while the report is being built.
    const int rok = RokZestawieniaPorad();
    const int stanowisko = IdStanowiska;
    DrukujZestawienie([rok, stanowisko](uslugi::TFormCreateWydruk& f) {
        f.PrzygotujZestawieniePoradZaRok(rok, QStringLiteral("Porady udzielone w roku %1 r.").arg(rok), stanowisko);
    });
}

// "Rejestracja" ---------------------------------------------------------------------------------------

void TFormWizyty::Pokarejestracj1Click()
{
    BezKopiiPDF();
    uslugi::TFormRejestracjaKalendarz& kalendarz = RejestrUslug().rejestracja->FormRejestracjaKalendarz();
    {
        // The office mark goes however the calendar ends.
        struct Znacznik {
            uslugi::TFormRejestracjaKalendarz& k;
            ~Znacznik()
            {
                // An exception leaving a destructor would end the program, so a failure to clear
                // the mark is swallowed here.
                try {
                    k.UstawOtwartyZWizyt(false);
                } catch (...) {
                }
            }
        } znacznik{kalendarz};
        // Filled in after the guard exists, so an exception from Ustaw or ShowModal still clears
        // the mark. Without a current patient the calendar is given -1.
        UstawieniaFormRejestracjaKalendarz u;
        u.Zmaksymalizowane = Ust.MaxOnStart;
        u.IdStanowiska = IdStanowiska;
        u.IdWybranegoPacjenta = JestPacjent() ? wizyty_okno::PolePacjenta("IDKARTY").toInt() : -1;
        u.OtwartyZWizyt = true;
        kalendarz.Ustaw(u);
        kalendarz.ShowModal();
    }
    // Comes after the inner block, when the mark is already gone. The stations are read again
    // because the calendar may have been used to change them.
    if (MirDM)
        WczytajStanowiska(*MirDM, true);
}

// "Pomoc" ---------------------------------------------------------------------------------------------

void TFormWizyty::Instrukacjaobsugi1Click()
{
    mir::OtworzStroneWWW(mir::StronaPomocy(), &K());
}

// The printouts pop-up --------------------------------------------------------------------------------

void TFormWizyty::PopupMenu1Popup()
{
    // Runs each time the pop-up is about to open. The documentation data on the shared print form
    // is first reset to no visit and no patient, then filled for the current patient if there is
    // one, so a choice made for an earlier patient does not carry over.
    const bool pacjent = JestPacjent();
    uslugi::TFormCreateWydruk& f = RejestrUslug().wydruki->FormCreateWydruk();
    f.IdWizytyDokumentacji = -1;
    f.UstawPacjentaDokumentacji(false, -1, QString());
    if (pacjent)
        f.UstawPacjentaDokumentacji(true, wizyty_okno::PolePacjenta("IDKARTY").toInt(), QString());
    f.DodanoDoDokumentacji = false;
    // The first three items copy the state of the window's buttons, which OdswiezPanelPacjenta
    // sets; the last two are worked out from the current visit and patient.
    MPDrukujOpis->setEnabled(ButtonDrukujWizyta->isEnabled());
    MPPodgladOpisu->setEnabled(ButtonPodglad->isEnabled());
    MPDrukujRecepte->setEnabled(ButtonDrukujRecepta->isEnabled());
    MPDrukujZalecenia->setEnabled(JestWizyta());
    MPDrukujKarte->setEnabled(pacjent);
}

// Medical events --------------------------------------------------------------------------------------

void TFormWizyty::ButtonSendZMClick()
{
    if (!MirDM)
        return;
    TMirDM& dm = *MirDM;
    uslugi::TFormZM& zm = RejestrUslug().ezdrowie->FormZM();
    zm.UstawStanowisko(true, IdStanowiska);
    zm.UstawKopieRobocze(true, FolderDanych);
    zm.ShowModal();
    // Read after the modal window has closed, because the result says whether the user chose a
    // visit to go to.
    const WynikFormZM w = zm.Wynik();
    if (w.IdzDoWizyty) {
        // The chosen visit is found with the visits' after-scroll held back: the panel is refreshed once,
        // for the row the list ends on, not for every row on the way.
        {
            // The inner braces matter: the hold is released at their end, after Locate, and before
            // the event counter is refreshed below.
            WstrzymaneOdswiezanie wstrzymane(dm.ADOQueryWizyty);
            OtworzListe(ZapytaniePacjenta(w.IdPacjenta, QString()), false);
            // The list may fail to open, and Locate is tried only on an open query.
            if (dm.ADOQueryWizyty.Active())
                dm.ADOQueryWizyty.Locate(QStringLiteral("IDWIZYTY"), w.IdWizyty, false);
        }
    } else {
        // No visit was chosen, but statuses may have changed in the window, so the visits are read
        // again. They are reopened only while the patient list is open; otherwise they stay closed
        // and the panel shows no visit.
        dm.ADOQueryWizyty.Close();
        if (dm.ADOQPacjenci.Active())
            dm.ADOQueryWizyty.Open();
        OdswiezPanelPacjenta();
    }
    OdswiezLicznikZdarzen();
}

// "Karta stałego klienta" -----------------------------------------------------------------------------

void TFormWizyty::Obsuga1Click()
{
    // Opens the card window with no patient, marked by -1 and an empty name. The buttons are set
    // last, after the origin and the patient they may depend on.
    uslugi::TFormKartaStalego& karta = RejestrUslug().pacjenci->FormKartaStalego();
    karta.UstawZWizyty(false);
    karta.UstawPacjenta(-1, QString(), false);
    karta.UstawPrzyciski();
    karta.ShowModal();
}

void TFormWizyty::Zestawieniekart1Click()
{
    BezKopiiPDF();
    RejestrUslug().pacjenci->FormRaportKartyKlienta().ShowModal();
}
