// The calendar's commands: new reservations, notes and group reservations, editing, deleting, moving and
// resizing items, the clipboard of one reservation, the other windows the menus open, and closing.
#include "calendar/ui/TFormRejestracjaKalendarz.h"

#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QPushButton>

#include "calendar/FiltryList.h"
#include "calendar/PoleceniaKalendarza.h"
#include "calendar/ZapisRezerwacji.h"
#include "calendar/ui/Planer.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/util/RezCustoms.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/ui/Upytanie.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiPodpisu.h"
#include "data/uslugi/UslugiRejestracji.h"
#include "data/uslugi/UslugiStatystyk.h"
#include "data/uslugi/UslugiWiadomosci.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "shell/Globalne.h"
#include "shell/StronyWWW.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

using mir::PlanerElement;

namespace {

// FormShortCut compares with this value, while the QShortcut in polaczPolecenia is built from Qt's
// own key constant.
constexpr int KlawiszF5 = 116;
// An item's Tag holds the patient's id when a person is chosen. This value marks a reservation or
// note without one, and its title is then built from the notes.
constexpr int TagBezOsoby = -1;
// Opens in the ordinary editor just as -1 does, but keeps the caption the editor returned, because
// only TagBezOsoby gets a title made from the notes.
constexpr int TagZewnetrznejBezOsoby = -100;

// Gives all four colours one value, so the status colour stays the same whether or not the item is
// selected.
void KolorStatusu(PlanerElement& e, int status)
{
    e.Color = e.ColorTo = e.SelectColor = e.SelectColorTo = KolorStatusuRezerwacji(status);
}

// The editors take the notes as one string, so the lines are joined with CR LF here; the way back
// from an editor goes through mir::LinieNotatek.
QString TekstElementu(const PlanerElement& e)
{
    return e.Text.join(QStringLiteral("\r\n"));
}

}  // namespace

// Binds the menu items, the search button and the planner's signals to the handlers below. The
// actions, menus, Button6 and Planner1 must exist by now, as their pointers are used directly. Run
// it once per window: connect() does not drop duplicates here, so a second run would make each
// command fire twice.
void TFormRejestracjaKalendarz::polaczPolecenia()
{
    // The action enters m_dostepne before pokaz runs, because an item whose command is not in that
    // set stays hidden. The visibility already decided by the window's rules is then applied
    // again, so connecting a command does not show an item the rules want hidden.
    const auto podlacz = [this](QAction* a, void (TFormRejestracjaKalendarz::*f)()) {
        m_dostepne.insert(a);
        pokaz(a, WidocznaWgZasad(a));
        connect(a, &QAction::triggered, this, f);
    };
    podlacz(Ustawieniaprogramu1, &TFormRejestracjaKalendarz::Ustawieniaprogramu1Click);
    podlacz(Odwiepoczeniezbazdanych1, &TFormRejestracjaKalendarz::Odwiepoczeniezbazdanych1Click);
    podlacz(Aktualizujjednostkikierujcedlaprzyszychrezerwacji1,
            &TFormRejestracjaKalendarz::Aktualizujjednostkikierujcedlaprzyszychrezerwacji1Click);
    podlacz(Aktualizujjednostkikierujcedlawszystkichrezerwacji1,
            &TFormRejestracjaKalendarz::Aktualizujjednostkikierujcedlawszystkichrezerwacji1Click);
    podlacz(Zestawieniewizyt1, &TFormRejestracjaKalendarz::Zestawieniewizyt1Click);
    podlacz(Zestawieniepacjentwtabelka1, &TFormRejestracjaKalendarz::Zestawieniepacjentwtabelka1Click);
    podlacz(Wystawrachunek1, &TFormRejestracjaKalendarz::Wystawrachunek1Click);
    podlacz(Wystawfakturwserwisieonline1, &TFormRejestracjaKalendarz::Wystawfakturwserwisieonline1Click);
    podlacz(Wylijpowiadomienie1, &TFormRejestracjaKalendarz::Wylijpowiadomienie1Click);
    podlacz(Wylijwiadomoemail1, &TFormRejestracjaKalendarz::Wylijwiadomoemail1Click);
    podlacz(WylijwiadomoSMS1, &TFormRejestracjaKalendarz::WylijwiadomoSMS1Click);
    podlacz(Pomoc1, &TFormRejestracjaKalendarz::Pomoc1Click);
    podlacz(Obsuga1, &TFormRejestracjaKalendarz::Obsuga1Click);
    podlacz(Zestawieniekart1, &TFormRejestracjaKalendarz::Zestawieniekart1Click);
    podlacz(Rezerwujtermin1, &TFormRejestracjaKalendarz::Rezerwujtermin1Click);
    podlacz(Rezerwacjagrupowa1, &TFormRejestracjaKalendarz::Rezerwacjagrupowa1Click);
    podlacz(Wstawnotatk1, &TFormRejestracjaKalendarz::Wstawnotatk1Click);
    podlacz(Edytujrezerwacj1, &TFormRejestracjaKalendarz::EdytujRezerwacje);
    podlacz(Kopiujpacjenta1, &TFormRejestracjaKalendarz::Kopiujpacjenta1Click);
    podlacz(Kopiuj1, &TFormRejestracjaKalendarz::Kopiuj1Click);
    podlacz(Wkejskopiowanrezerwacj1, &TFormRejestracjaKalendarz::Wkejskopiowanrezerwacj1Click);
    podlacz(Bazapacjentw1, &TFormRejestracjaKalendarz::Bazapacjentw1Click);
    podlacz(Usun1, &TFormRejestracjaKalendarz::UsunRezerwacje);
    // These menus are shown because they now hold items with a working command.
    for (QMenu* m : {Plik1, Wydruki1, Powiadomienia1, Kartastaegoklienta1})
        pokazMenu(m, true);

    connect(Button6, &QPushButton::clicked, this, &TFormRejestracjaKalendarz::Button6Click);
    // The cell arguments are dropped: the commands read the place and time from the planner's
    // current selection instead.
    connect(Planner1, &mir::Planer::KomorkiDwuklik, this, [this](int, int, int) { DBPlanner1PlannerDblClick(); });
    connect(Planner1, &mir::Planer::KomorkiKlawisz, this, &TFormRejestracjaKalendarz::DBPlanner1PlannerKeyDown);
    connect(Planner1, &mir::Planer::ElementDwuklik, this, &TFormRejestracjaKalendarz::DBPlannerOldItemDblClick);
    connect(Planner1, &mir::Planer::ElementUsun, this, &TFormRejestracjaKalendarz::DBPlanner1ItemDelete);
    connect(Planner1, &mir::Planer::ElementPrzesuniety, this, &TFormRejestracjaKalendarz::DBPlanner1ItemMove);
    connect(Planner1, &mir::Planer::ElementZmienionyRozmiar, this, &TFormRejestracjaKalendarz::DBPlanner1ItemSize);
    // F5 goes through FormShortCut instead of calling Odswiez directly, so the key has one
    // handling path. The window context makes it work whichever control of the calendar has the
    // focus.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, [this] {
        bool obsluzony = false;
        FormShortCut(KlawiszF5, obsluzony);
    });
}

// Calling an empty std::function throws, hence the test. No result comes back, so callers learn
// whether the connection works only from their next query.
void TFormRejestracjaKalendarz::polacz()
{
    if (PolaczZBaza)
        PolaczZBaza();
}

// ---- "Plik"

void TFormRejestracjaKalendarz::Ustawieniaprogramu1Click()
{
    TFormUstawienia& u = Okna::Okno<TFormUstawienia>();
    u.UstawWidok(0, false);
    u.exec();
}

// Connects first and reloads second: the reload reads through the connection that polacz has just
// renewed.
void TFormRejestracjaKalendarz::Odwiepoczeniezbazdanych1Click()
{
    polacz();
    Odswiez();
}

// close() on a visible dialog ends in reject(), so this command passes the same FormCloseQuery
// test as Esc and the title bar button.
void TFormRejestracjaKalendarz::Zamknij1Click()
{
    close();
}

void TFormRejestracjaKalendarz::Aktualizujjednostkikierujcedlaprzyszychrezerwacji1Click()
{
    // The flag separates this command (false) from the one for all reservations (true). Today's
    // date comes from the window's own clock, so a test that fixes Teraz also fixes the limit
    // between past and future. Without the data module the command does nothing.
    if (MirDM)
        AktualizujJednostkiKierujace(*MirDM, false, Komunikaty, dzis());
}

void TFormRejestracjaKalendarz::Aktualizujjednostkikierujcedlawszystkichrezerwacji1Click()
{
    if (MirDM)
        AktualizujJednostkiKierujace(*MirDM, true, Komunikaty, dzis());
}

// Refuses to close while the signature window has an active task but is hidden. That window is
// then shown modally, and the answer is still false after it returns, so the user has to close the
// calendar once more.
bool TFormRejestracjaKalendarz::FormCloseQuery()
{
    // A calendar opened from the visits window closes at once, without looking at the signature
    // task.
    if (OtwartyZWizyt)
        return true;
    uslugi::TFormSignTab& podpis = RejestrUslug().podpisy->FormSignTab();
    if (!podpis.Widoczne() && podpis.JestAktywneZadanie()) {
        podpis.ShowModal();
        return false;
    }
    return true;
}

// When the query refuses, the base reject() is not called and the dialog simply stays open.
void TFormRejestracjaKalendarz::reject()
{
    if (FormCloseQuery())
        QDialog::reject();
}

// For any key other than F5 `obsluzony` is left as it was, so the caller must set it to false
// beforehand.
void TFormRejestracjaKalendarz::FormShortCut(int klawisz, bool& obsluzony)
{
    if (klawisz != KlawiszF5)
        return;
    Odswiez();
    obsluzony = true;
}

// ---- "Wydruki"

namespace {

/// The reservations report (1) or the patients table (4) of the station; the date limit applies unless the
/// calendar serves the office window.
void RaportRejestracji(int tryb, int idStanowiska, bool otwartyZWizyt, mir::PytaniaIKomunikaty& k)
{
    BezKopiiPDF();
    uslugi::TFormRaportZestawienieRejestracja& r = RejestrUslug().statystyki->FormRaportZestawienieRejestracja();
    r.UstawStanowisko(idStanowiska);
    r.UstawRodzajRaportu(tryb, !otwartyZWizyt);
    r.ShowModal();
}

}  // namespace

void TFormRejestracjaKalendarz::Zestawieniewizyt1Click()
{
    RaportRejestracji(1, IdStanowiska, OtwartyZWizyt, komunikaty());
}

void TFormRejestracjaKalendarz::Zestawieniepacjentwtabelka1Click()
{
    RaportRejestracji(4, IdStanowiska, OtwartyZWizyt, komunikaty());
}

void TFormRejestracjaKalendarz::Wystawrachunek1Click()
{
    // FakturaAsk works as a switch: at 1 the warning is asked, and a yes sets it to 2, so later
    // calls go straight to the invoice window. A no leaves it at 1, and the question comes back
    // next time.
    if (Ust.FakturaAsk == 1) {
        if (!komunikaty().ZapytajTak(QStringLiteral("Uwaga"), mir::kUwagaRachunki))
            return;
        Ust.FakturaAsk = 2;
    }
    uslugi::TFormWystawRachunek& r = RejestrUslug().pacjenci->FormWystawRachunek();
    r.UstawNabywce(-1);
    r.ShowModal();
}

void TFormRejestracjaKalendarz::Wystawfakturwserwisieonline1Click()
{
    OtworzStroneFaktur();
}

// ---- "Powiadomienia"

void TFormRejestracjaKalendarz::Wylijpowiadomienie1Click()
{
    uslugi::TFormPowiadomienia& p = RejestrUslug().wiadomosci->FormPowiadomienia();
    p.UstawRezerwacje(-1);
    p.ShowModal();
    // The window gives no result that is read here, so the planner is reloaded however it was
    // closed.
    Odswiez();
}

namespace {

// `rodzaj` is 0 for an e-mail and 1 for an SMS, as the two callers below pass it. The message
// starts with empty texts and a null date.
void NowaWiadomosc(int idStanowiska, int rodzaj, mir::PytaniaIKomunikaty& k)
{
    uslugi::TFormSendEmail& s = RejestrUslug().wiadomosci->FormSendEmail();
    s.UstawStanowisko(idStanowiska);
    s.UstawWiadomosc(QString(), QString(), QString(), rodzaj, QDateTime(), false);
    s.UstawKodZalacznikow(0, QString(), false);
    s.ShowModal();
}

}  // namespace

void TFormRejestracjaKalendarz::Wylijwiadomoemail1Click()
{
    NowaWiadomosc(IdStanowiska, 0, komunikaty());
}

void TFormRejestracjaKalendarz::WylijwiadomoSMS1Click()
{
    NowaWiadomosc(IdStanowiska, 1, komunikaty());
}

void TFormRejestracjaKalendarz::Pomoc1Click()
{
    // No viewer of compiled help exists here: the help is a page in the program's folder.
    const QString plik = mir::DolaczDoFolderu(FolderProgramu(), QStringLiteral("pomoc/powiadomienia.html"));
    // Tested before opening, so that a missing help page gives a message with its full path.
    if (!QFileInfo(plik).isFile()) {
        komunikaty().Pokaz(QStringLiteral("Brak pliku pomocy: ") + plik);
        return;
    }
    mir::OtworzPlikLubLink(plik, Komunikaty);
}

// ---- "Karta stałego klienta" and the persons base

void TFormRejestracjaKalendarz::Obsuga1Click()
{
    uslugi::TFormKartaStalego& k = RejestrUslug().pacjenci->FormKartaStalego();
    k.UstawZWizyty(false);
    // Cards and transactions are deleted only from the configuration window.
    k.UstawPacjenta(-1, QString(), false);
    k.UstawPrzyciski();
    k.ShowModal();
}

void TFormRejestracjaKalendarz::Zestawieniekart1Click()
{
    BezKopiiPDF();
    RejestrUslug().pacjenci->FormRaportKartyKlienta().ShowModal();
}

void TFormRejestracjaKalendarz::Bazapacjentw1Click()
{
    uslugi::TFormBazaOsob& b = RejestrUslug().pacjenci->FormBazaOsob();
    b.Przygotuj(-1, false);
    b.ShowModal();
}

// ---- search

void TFormRejestracjaKalendarz::Button6Click()
{
    uslugi::TFormRejestracjaLista& lista = RejestrUslug().rejestracja->FormRejestracjaLista();
    lista.Przygotuj(IdStanowiska, false);
    lista.ShowModal();
    // Reloads when the list reports a change, and also when the calendar's own query is closed, as
    // it is after a lost connection. Otherwise the planner is left as it stands.
    if (lista.Zmieniono() || !ADOQueryZadania.Active())
        Odswiez();
}

// ---- new reservations

void TFormRejestracjaKalendarz::Rezerwujtermin1Click()
{
    nowaRezerwacja(false);
}

void TFormRejestracjaKalendarz::Wstawnotatk1Click()
{
    nowaRezerwacja(true);
}

// Puts the item into the planner first and lets the editor decide about it. Result 0 means
// cancelled with nothing stored, so the item is taken off again. After 1 it stays, and after -1
// the planner has already been reloaded from the stored rows, so there is nothing to remove.
void TFormRejestracjaKalendarz::nowaRezerwacja(bool notatka)
{
    // Null means the planner made no item from the selection, and the command ends without a
    // message.
    PlanerElement* e = Planner1->UtworzElementWZaznaczeniu();
    if (!e)
        return;
    e->CaptionText.clear();
    e->Text.clear();
    // The default service name becomes the first line of the notes, unless visit names may come
    // only from the dictionary.
    if (!WartosciUruchomienia.NazwaWizytyTylkoZeSlownika && !Ust.NazwaUslugiDom.isEmpty())
        e->Text << Ust.NazwaUslugiDom;
    e->DeleteButton = true;
    e->ReadOnly = true;
    e->Tag = TagBezOsoby;
    ObiektRezerwacji& o = NowyObiektElementu(*e);
    // Status 3 is what makes the item a note; an ordinary reservation starts at 0. The colour
    // below follows from it.
    o.Status = notatka ? 3 : 0;
    o.Miejsca = 1;
    KolorStatusu(*e, o.Status);
    Planner1->Aktualizuj();
    // The row is inserted only when the editor saves: a cancel or a crash leaves nothing behind, and other
    // stations never see a half-made reservation.
    if (edytujRezerwacje(e) == 0)
        Planner1->UsunElement(e);
}

// Unlike nowaRezerwacja, this stores the row before the editor opens, so a cancel has to clean up
// in the database as well as in the planner.
void TFormRejestracjaKalendarz::Rezerwacjagrupowa1Click()
{
    // A group needs a station with more than one place; with 1 or fewer the command ends before
    // any item is made.
    const int miejsca = mir::MiejscaStanowiska(ListaStanowisk, IdStanowiska);
    if (miejsca <= 1)
        return;
    PlanerElement* e = Planner1->UtworzElementWZaznaczeniu();
    if (!e)
        return;
    e->CaptionText = mir::TytulNowejGrupowej(miejsca);
    e->Text.clear();
    if (!WartosciUruchomienia.NazwaWizytyTylkoZeSlownika && !Ust.NazwaUslugiDom.isEmpty())
        e->Text << Ust.NazwaUslugiDom;
    e->DeleteButton = true;
    e->ReadOnly = false;
    e->Tag = mir::TagGrupowej;
    // The red, green and blue parts are equal, so this is a neutral grey until a status colour
    // replaces it after the editor.
    e->Color = e->ColorTo = e->SelectColor = e->SelectColorTo = 0xC8C8C8;
    ObiektRezerwacji& o = NowyObiektElementu(*e);
    o.Miejsca = miejsca;
    // The participants are stored against the reservation's id, so the row must exist before the editor.
    if (!ZapiszRezerwacje(*e)) {
        Planner1->UsunElement(e);
        return;
    }
    // Read only after the write, since a new reservation has its id only once its row exists.
    const int idRez = o.IdRez;
    e->CaptionText = mir::TytulNowejGrupowej(miejsca);
    // Result 1 means the group is stored, and -1 that the planner was already reloaded. Only a
    // plain cancel goes on to the cleanup.
    if (edytujGrupowa(e) != 0)
        return;
    // The item leaves the planner only when the row was really deleted; if the delete reports
    // false, both stay.
    if (MirDM && mir::UsunPustaGrupowa(MirDM->ADOBazaMirovel, idRez))
        Planner1->UsunElement(e);
}

// Asks the window's rules which command applies, so a double click does what the popup menu would
// offer. The ordinary reservation is tried first, and when the rules allow neither command nothing
// happens.
void TFormRejestracjaKalendarz::DBPlanner1PlannerDblClick()
{
    if (WidocznaWgZasad(Rezerwujtermin1))
        Rezerwujtermin1Click();
    else if (WidocznaWgZasad(Rezerwacjagrupowa1))
        Rezerwacjagrupowa1Click();
}

void TFormRejestracjaKalendarz::DBPlanner1PlannerKeyDown(int klawisz)
{
    // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter; both act as a
    // double click on the selected cells.
    if (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter)
        DBPlanner1PlannerDblClick();
}

// ---- editing

PlanerElement* TFormRejestracjaKalendarz::JedynyZaznaczonyLubKomunikat()
{
    PlanerElement* e = Planner1->JedynyZaznaczony();
    if (!e)
        komunikaty().Pokaz(mir::kZaznaczJedna);
    return e;
}

void TFormRejestracjaKalendarz::EdytujRezerwacje()
{
    PlanerElement* e = JedynyZaznaczonyLubKomunikat();
    if (!e)
        return;
    DBPlannerOldItemDblClick(e);
}

void TFormRejestracjaKalendarz::DBPlannerOldItemDblClick(PlanerElement* e)
{
    // The flag blocks the editor while DBPlanner1ItemDelete is waiting for an answer, because a
    // modal question keeps processing events. An item without a reservation object, such as a
    // shading, has nothing to edit.
    if (WTrakcieUsuwania || !e || !ObiektElementu(*e))
        return;
    // The Tag picks the editor: the group tag opens the group one, while a patient id from 0 up,
    // -1 or -100 opens the ordinary one. Any other negative tag opens nothing.
    if (e->Tag == mir::TagGrupowej)
        edytujGrupowa(e);
    else if (e->Tag >= 0 || e->Tag == TagBezOsoby || e->Tag == TagZewnetrznejBezOsoby)
        edytujRezerwacje(e);
}

// Writes the item after an editor and sorts the outcome for the editing loops, which repeat on 0
// and stop on 1 or -1.
int TFormRejestracjaKalendarz::zapiszPoEdycji(PlanerElement& e)
{
    // A lost connection closes the calendar's query: connect again and still write what the user entered.
    const bool rozlaczono = !ADOQueryZadania.Active();
    if (rozlaczono)
        polacz();
    bool zmieniona = false;
    if (!ZapiszRezerwacje(e, &zmieniona)) {
        // A conflict returns without a reload on purpose: the item now holds the user's changes
        // over the fresh row, and reloading would throw them away before the editor opens again.
        if (zmieniona)
            return 0;
        // If the connection was already known to be lost, the user is told so. Otherwise the
        // failed write is itself taken as a sign of a broken connection, and a new one is made
        // before the reload.
        if (rozlaczono)
            komunikaty().Pokaz(mir::kRozlaczenie);
        else
            polacz();
        Odswiez();
        return -1;
    }
    if (rozlaczono)
        Odswiez();
    return 1;
}

// Shows the editor, copies its result into the item and writes it, round after round while the
// write reports a conflict. Nothing in the item changes before the editor is confirmed, so a
// cancel in the first round leaves it exactly as it was.
int TFormRejestracjaKalendarz::edytujRezerwacje(PlanerElement* e)
{
    ObiektRezerwacji* o = ObiektElementu(*e);
    if (!o)
        return 0;
    // Changed on another station meanwhile: the editor opens again with what the user typed over the row as it
    // is now.
    for (bool ponownie = false;; ponownie = true) {
        uslugi::TFormRezerwacjaItem& f = RejestrUslug().edytoryRezerwacji->FormRezerwacjaItem();
        // The station comes from the item's own column and not from IdStanowiska, because in the
        // group view the columns can belong to different stations.
        f.Ustaw(IdWybranegoPacjenta, StanowiskoPozycji(e->ItemPos));
        f.Przygotuj(o->IdRez, e->CaptionText, o->JednostkaKierujaca, TekstElementu(*e), o->Status, o->Cena, e->Tag,
                    mir::MinutyRezerwacji(e->ItemRealStartTime, e->ItemRealEndTime), e->ItemRealStartTime, o->Imie,
                    o->Nazwisko, o->Telefon, o->Email, o->TypRezerwacji);
        const int wynik = f.ShowModal();
        const WynikRezerwacjaItem w = f.Wynik();
        // Taken over before the result is checked, so the chosen patient is offered in the next
        // editor even when this one was cancelled.
        IdWybranegoPacjenta = w.IdWybranegoPacjenta;
        if (wynik != 1) {
            if (!ponownie)
                return 0;
            // The item shows what the user typed, never stored: the planner shows the rows as they are.
            Odswiez();
            return -1;
        }
        e->CaptionText = w.Osoba;
        e->Text = mir::LinieNotatek(w.Opis);
        e->Tag = w.IdPacjenta;
        e->Hint = e->CaptionText;
        o->JednostkaKierujaca = w.JednostkaKierujaca;
        // A duration of 0 or less leaves the times alone. Otherwise both ends are counted from
        // ItemStartTime: a start at 10:00 with 45 minutes adds 45 * 60 = 2700 seconds and ends at
        // 10:45. The real start is set to the same base, so the shown and the real times agree.
        if (w.CzasTrwania > 0) {
            e->ItemRealStartTime = e->ItemStartTime;
            e->ItemEndTime = e->ItemRealEndTime = e->ItemStartTime.addSecs(qint64(w.CzasTrwania) * 60);
        }
        o->Status = w.Status;
        o->Cena = w.Cena;
        o->TypRezerwacji = w.KolejnaWizyta;
        KolorStatusu(*e, o->Status);
        UstawZnacznikiRezerwacji(*e, o->TypRezerwacji, o->Internetowa == 1);
        // Without a person there is no name to show, so the title is made from the notes, before
        // the write.
        if (e->Tag == TagBezOsoby)
            e->CaptionText = mir::TytulBezOsoby(e->Text);
        // Both 1 and -1 end the editing. Only 0 falls through to the next round, with `ponownie`
        // set so that a cancel there reloads the planner.
        if (const int zapis = zapiszPoEdycji(*e); zapis != 0)
            return zapis;
    }
}

// Works like edytujRezerwacje, with one difference: the participants are already stored while the
// editor is open. A cancelled editor can therefore still leave a change that the reservation's row
// must follow.
int TFormRejestracjaKalendarz::edytujGrupowa(PlanerElement* e)
{
    ObiektRezerwacji* o = ObiektElementu(*e);
    if (!o)
        return 0;
    for (bool ponownie = false;; ponownie = true) {
        uslugi::TFormRezerwacjaGrupowaItem& f = RejestrUslug().edytoryRezerwacji->FormRezerwacjaGrupowaItem();
        f.Przygotuj(o->IdRez, e->CaptionText, TekstElementu(*e), o->Status, o->Cena, o->Miejsca,
                    mir::MinutyRezerwacji(e->ItemRealStartTime, e->ItemRealEndTime), e->ItemRealStartTime);
        f.UstawIdStanowiska(StanowiskoPozycji(e->ItemPos));
        const int wynik = f.ShowModal();
        const WynikRezerwacjaGrupowaItem w = f.Wynik();
        // A cancel counts as one only when the number of taken places is unchanged. Opened with 3
        // taken and cancelled with 3, it returns here; cancelled with 4, it goes on and writes the
        // row with the new number.
        if (wynik != 1 && w.Zajete == o->Zajete) {
            if (!ponownie)
                return 0;
            Odswiez();
            return -1;
        }
        e->CaptionText = w.Temat;
        e->Text = mir::LinieNotatek(w.OpisUslugi);
        e->Tag = mir::TagGrupowej;
        e->Hint = e->CaptionText;
        if (w.CzasTrwania > 0) {
            e->ItemRealStartTime = e->ItemStartTime;
            e->ItemEndTime = e->ItemRealEndTime = e->ItemStartTime.addSecs(qint64(w.CzasTrwania) * 60);
        }
        o->Status = w.StatusRezerwacji;
        o->Cena = w.CenaRezerwacji;
        KolorStatusu(*e, o->Status);
        // The group editor returns no reservation type, so 0 is passed; the online mark is kept
        // from the object.
        UstawZnacznikiRezerwacji(*e, 0, o->Internetowa == 1);
        o->Zajete = w.Zajete;
        const int zapis = zapiszPoEdycji(*e);
        // The planner was already reloaded by zapiszPoEdycji, so nothing more is drawn for this
        // item.
        if (zapis < 0)
            return -1;
        if (zapis == 0) {
            // The participants are written already: a cancelled editor has nothing more to try again.
            if (wynik != 1) {
                Odswiez();
                return -1;
            }
            // The editor was confirmed but the row had changed meanwhile: it opens again, filled
            // from the item as the write left it.
            continue;
        }
        e->CompletionDisplay = PlanerElement::Postep::Poziomy;
        e->Completion = mir::ProcentZajetosci(o->Zajete, o->Miejsca);
        e->CaptionText = mir::TekstZajetosci(o->Zajete, o->Miejsca);
        e->Hint = e->CaptionText;
        Planner1->Aktualizuj();
        return 1;
    }
}

// ---- deleting

void TFormRejestracjaKalendarz::UsunRezerwacje()
{
    PlanerElement* e = JedynyZaznaczonyLubKomunikat();
    if (!e)
        return;
    DBPlanner1ItemDelete(e);
}

void TFormRejestracjaKalendarz::DBPlanner1ItemDelete(PlanerElement* e)
{
    // Set before anything is asked, so that a double click arriving during the question cannot
    // open the editor. The guard clears it on every way out, including the early returns.
    WTrakcieUsuwania = true;
    const auto opusc = qScopeGuard([this] { WTrakcieUsuwania = false; });
    ObiektRezerwacji* o = e ? ObiektElementu(*e) : nullptr;
    if (!o)
        return;
    // Reservations made online cannot be deleted here; the user gets a message and the item stays.
    if (o->Internetowa == 1) {
        komunikaty().Pokaz(mir::kNieUsuwajInternetowych);
        return;
    }
    // The question goes to Komunikaty when one was given, as in tests, and otherwise to the
    // program's own question window.
    const bool tak = Komunikaty ? Komunikaty->ZapytajTak(QString(), mir::kPytanieUsun)
                                : Okna::Okno<TFormPytanie>().Zapytaj(mir::kPytanieUsun);
    if (!tak)
        return;
    const int id = o->IdRez;
    // The participants and the reservation go together or not at all; the item stays when they stay.
    if (!MirDM || !mir::UsunRezerwacjeZUczestnikami(MirDM->ADOBazaMirovel, id, nullptr)) {
        komunikaty().Pokaz(mir::kNieMoznaUsunac);
        return;
    }
    // The clipboard holds only an id, so it is emptied when that very reservation is deleted; a
    // later paste would otherwise ask to move a row that is gone.
    if (IdKopiowanejRezerwacji == id)
        IdKopiowanejRezerwacji = -1;
    // Comes last, once the rows are deleted, so the planner does not lose an item that is still
    // stored.
    Planner1->UsunElement(e);
}

// ---- moving and resizing

void TFormRejestracjaKalendarz::zmienPolozenie(PlanerElement* e, const QString& pytanie)
{
    // The planner has already moved or resized the item when this runs. Refusing therefore means
    // undoing: an online reservation, a shading and the answer no all go back through
    // CofnijZmiane, and only a yes writes the new place.
    if (!e)
        return;
    ObiektRezerwacji* o = ObiektElementu(*e);
    if (!o || o->Internetowa == 1) {
        // An item that is no reservation has no row to write.
        if (o)
            komunikaty().Pokaz(mir::kNieZmieniajInternetowych);
        Planner1->CofnijZmiane(e);
        e->ReadOnly = true;
        Planner1->Aktualizuj();
        return;
    }
    const bool tak = Komunikaty ? Komunikaty->ZapytajTak(QString(), pytanie) : Okna::Okno<TFormPytanie>().Zapytaj(pytanie);
    if (!tak) {
        Planner1->CofnijZmiane(e);
    } else if (!ZapiszRezerwacje(*e)) {
        // The row was not changed (or is gone): show what is stored rather than where the item was dropped.
        Odswiez();
        return;
    }
    // Reached after a yes that was stored and after a no: in both cases the item is locked again.
    // After a failed write the reload replaces this step.
    e->ReadOnly = true;
    Planner1->Aktualizuj();
}

// The previous place is not needed here, since the planner itself can take the change back.
void TFormRejestracjaKalendarz::DBPlanner1ItemMove(PlanerElement* e, int, int, int)
{
    zmienPolozenie(e, mir::kPytaniePozycja);
}

void TFormRejestracjaKalendarz::DBPlanner1ItemSize(PlanerElement* e, int, int)
{
    zmienPolozenie(e, mir::kPytanieGodziny);
}

// ---- the clipboard of one reservation

void TFormRejestracjaKalendarz::Kopiuj1Click()
{
    PlanerElement* e = JedynyZaznaczonyLubKomunikat();
    if (!e)
        return;
    const ObiektRezerwacji* o = ObiektElementu(*e);
    if (!o)
        return;
    // Only the id is remembered, not the item's content, so a paste works on the row as it is
    // stored at that moment.
    IdKopiowanejRezerwacji = o->IdRez;
    CzasKopiowanejRezerwacji = mir::MinutyRezerwacji(e->ItemRealStartTime, e->ItemRealEndTime);
}

// Pasting moves the copied reservation to the selected column and start time; it does not make a
// second one. The remembered id is kept, so the same reservation can be pasted again elsewhere.
void TFormRejestracjaKalendarz::Wkejskopiowanrezerwacj1Click()
{
    if (IdKopiowanejRezerwacji == -1 || !MirDM)
        return;
    const int pozycja = Planner1->ZaznaczonaPozycja();
    if (pozycja < 0)
        return;
    switch (mir::PrzeniesRezerwacje(MirDM->ADOBazaMirovel, IdKopiowanejRezerwacji, StanowiskoPozycji(pozycja),
                                    Planner1->PoczatekZaznaczenia())) {
    // The only outcome that skips the reload: the move was refused and the planner still shows
    // what is stored. After the errors the reload follows the message, so the planner shows the
    // rows as they really are.
    case mir::WynikPrzeniesienia::Internetowa:
        komunikaty().Pokaz(mir::kNieZmieniajInternetowych);
        return;
    case mir::WynikPrzeniesienia::Blad:
        komunikaty().Pokaz(mir::kBladModyfikacji);
        break;
    case mir::WynikPrzeniesienia::NieczytelnyCzas:
        komunikaty().Pokaz(mir::kCzasRezerwacjiNieczytelny);
        break;
    case mir::WynikPrzeniesienia::Przeniesiona:
    case mir::WynikPrzeniesienia::Brak:
        break;
    }
    // True reloads just the reservations and leaves the layout of days and stations alone, since a
    // move does not affect it.
    ZaladujGrafik(true);
}

void TFormRejestracjaKalendarz::Kopiujpacjenta1Click()
{
    PlanerElement* e = Planner1->JedynyZaznaczony();
    // Needs a real patient id, so notes and reservations without a person are passed over without
    // a message. The id is then handed to the next ordinary editor through its Ustaw call.
    if (e && ObiektElementu(*e) && e->Tag > 0)
        IdWybranegoPacjenta = e->Tag;
}
