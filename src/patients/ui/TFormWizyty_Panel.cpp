// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The office window's lower half: the current patient's header, the current visit's summary and status,
// the visit buttons, deleting a visit, the chosen reservation and the new-visit menu with its keys.
#include "patients/ui/TFormWizyty.h"

#include "data/util/DataCzas.h"
#include "data/db/DbConnection.h"
#include "ehealth/SesjaZM.h"
#include "data/util/Daty.h"
#include "data/widgets/Kontrolki.h"
#include "data/raport/OpisGinekologiczny.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/raport/RaportForm.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/slowniki/SzablonyOpisow.h"
#include "data/util/Teksty.h"
#include "data/widgets/EtykietaHtml.h"
#include "data/ui/Upytanie.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiRejestracji.h"
#include "data/uslugi/UslugiWizyt.h"
#include "patients/PanelWizyt.h"
#include "patients/ui/TFormWizyty_Wspolne.h"
#include "visits/RegulyWizyty.h"
#include "shell/Globalne.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

using namespace wizyty_okno;

// Wires the lower half of the window. Button3 and the first list item pass true, which selects the
// local registration list, while the remote item has its own handler that switches to the other
// database first.
void TFormWizyty::PodlaczPanel()
{
    // The patient's name goes into this label as it is stored, so markup in it must be shown as
    // text. Other labels below get stored text through TekstZwykly instead.
    Panel10->setTextFormat(Qt::PlainText);
    connect(ButtonNowaWizyta, &QPushButton::clicked, this, &TFormWizyty::ButtonNowaWizytaClick);
    connect(ButtonUsunWizyta, &QPushButton::clicked, this, &TFormWizyty::ButtonUsunWizytaClick);
    connect(Button4, &QPushButton::clicked, this, &TFormWizyty::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFormWizyty::Button5Click);
    connect(AdvPopupMenu1, &QMenu::aboutToShow, this, &TFormWizyty::AdvPopupMenu1Popup);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(true); });
    connect(Pokalistpacjentwzrejestracji1, &QAction::triggered, this, [this] { Button3Click(true); });
    connect(Pokalistpacjentwzrejestracjizdalnej1, &QAction::triggered, this,
            &TFormWizyty::Pokalistpacjentwzrejestracjizdalnej1Click);
    for (QAction* a : {Szablonyopisw1, Edytujszablony2})
        connect(a, &QAction::triggered, this, &TFormWizyty::Szablonyopisw1Click);
    connect(TELEKONSULTACJAMEDYCZNA1, &QAction::triggered, this, &TFormWizyty::TELEKONSULTACJAMEDYCZNA1Click);
    // Sets the starting state by the same rule that UstawWybranaRezerwacje applies later: an id of
    // -1 means no reservation and hides the panel.
    PanelWybranaRezerwacja->setVisible(IdWybranejRezerwacji != -1);
}

// Rebuilds the header, the visit summary and the button states from the current rows of the two
// queries. Call it after either query has moved or been reopened. Other code relies on its
// outcome: the printouts pop-up copies button states set here, and the function keys work only
// while the new-visit button is enabled.
void TFormWizyty::OdswiezPanelPacjenta()
{
    // While this flag is set the call changes nothing, so the panel keeps its former contents
    // until a later call.
    if (Odswiezanie)
        return;
    const bool pacjent = JestPacjent();
    const bool wizyta = JestWizyta();
    AdvPanel3->setEnabled(pacjent);
    // Cleared before the rows are looked at, because the branches below fill these fields only
    // when there is something to show. Without it a patient with no visit would keep the summary
    // of the previous one.
    PanelKredyt->clear();
    PanelKredyt->hide();
    LabelStanowisko->clear();
    MemoDane->clear();
    LabelWizytaStatus->clear();
    Label1->clear();
    DBText1->clear();
    DBText2->clear();
    if (!pacjent) {
        Panel10->setText(QStringLiteral("!!!  NIE WYBRANO PACJENTA  !!!"));
        LabelOpis->clear();
    } else {
        QString nazwa = NazwiskoImiePacjenta(*MirDM, false);
        QDate urodzenie;
        // A missing or unreadable birth date leaves the name without an age.
        if (ParsujDate(PolePacjenta("dataurodzenia"), urodzenie) && urodzenie.isValid())
            nazwa += OpisWieku(urodzenie, false, false, QDate::currentDate(), true);
        const QString kredyt = PolePacjenta("kredyt");
        // Empty text converts to 0, so the credit panel stays hidden unless the amount is above
        // zero.
        if (kredyt.toDouble() > 0) {
            PanelKredyt->setText(TekstZwykly(QStringLiteral("kredyt: ") + kredyt + QStringLiteral("  ")));
            PanelKredyt->show();
        }
        const int id = MirDM->ADOQPacjenci.FieldByName(QStringLiteral("IDKARTY")).AsInteger();
        const QDate dzis = QDate::currentDate();
        LabelOpis->setText(TekstZwykly(
            TekstOstatniejWizyty(*MirDM, IdStanowiska, id, QStringLiteral("  Ostatnia: "))
            + TekstNajblizszejRezerwacji(*MirDM, -1, mir::DataCzasScienny(dzis.addDays(1)),
                                         mir::DataCzasScienny(dzis, QTime::currentTime()), IdStanowiska, id,
                                         QStringLiteral(" <-> Następna: "))));
        Panel10->setText(nazwa);
    }
    if (wizyta) {
        mir::TADOQuery& w = MirDM->ADOQueryWizyty;
        // A null station is looked up as -1, so the list supplies the text for a visit without a
        // station.
        mir::TField& st = w.FieldByName(QStringLiteral("idstanowisko"));
        LabelStanowisko->setText(TekstZwykly(QStringLiteral("Stanowisko: ")
                                             + ListaWszystkichStanowisk.Nazwa(st.IsNull() ? -1 : st.AsInteger(), true)));
        Label1->setText(QStringLiteral("Data: "));
        DBText1->setText(TekstZwykly(PoleWizyty("NazwaWizyty")));
        DBText2->setText(w.FieldByName(QStringLiteral("datawizyty")).AsDateTime().date().toString(QStringLiteral("dd-MM-yyyy")));
        const StatusWizyty s = TekstStatusuWizyty(w.FieldByName(QStringLiteral("ZMStatus")).AsInteger(),
                                                  PoleWizyty("ZMTypZdarzenia"),
                                                  w.FieldByName(QStringLiteral("datawizyty")).AsDateTime().date());
        LabelWizytaStatus->setText(TekstZwykly(s.tekst));
        // Any other colour gives an empty style sheet, which takes off the red or green left by
        // the visit shown before.
        LabelWizytaStatus->setStyleSheet(s.kolor == StatusWizyty::Czerwony  ? QStringLiteral("color: red;")
                                         : s.kolor == StatusWizyty::Zielony ? QStringLiteral("color: green;")
                                                                            : QString());
        QStringList linie;
        // Blank parts are dropped and each kept part is followed by an empty line. Parts "A" and
        // "B" become A, blank, B, blank; after the join and the final trim below, one blank line
        // separates them and none is left at the end.
        auto dodaj = [&linie](const QString& t) {
            if (!t.trimmed().isEmpty())
                linie << t.trimmed() << QString();
        };
        // Two flags choose what the summary holds. With no description, or one without FORM_TYPE,
        // the visit is plain and gets diagnoses and recommendations. FORM_GIN gets diagnoses but
        // not the recommendations field. Another form type gets neither, just its own text.
        // Prescriptions and the P1 reference follow in each case.
        bool zwykly = true, ginekologiczny = false;
        const QString opis = PoleWizyty("OPIS");
        if (!opis.trimmed().isEmpty()) {
            mir::RaportForm form;
            // Has to come before the FORM_TYPE lookup: this call reads the description into form
            // as well as returning its readable text.
            dodaj(mir::OpisFormularzaGinekologicznego(form, opis));
            const QString typ = mir::ZnajdzPozycjeRaportu(form, QStringLiteral("FORM_TYPE")).Wartosc;
            zwykly = typ.isEmpty();
            ginekologiczny = typ == QLatin1String("FORM_GIN");
        }
        if (zwykly || ginekologiczny) {
            if (!PoleWizyty("rozpoznanie").trimmed().isEmpty())
                dodaj(QStringLiteral("Rozpoznanie: ") + PoleWizyty("rozpoznanie").trimmed());
            if (!PoleWizyty("rozpoznania_user").trimmed().isEmpty())
                dodaj(QStringLiteral("Rozpoznanie kliniczne: ") + PoleWizyty("rozpoznania_user").trimmed());
        }
        if (zwykly)
            dodaj(PoleWizyty("ZALECENIA"));
        for (const char* r : {"RECEPTA", "RECEPTA2", "RECEPTA3", "RECEPTA4"})
            dodaj(PoleWizyty(r));
        if (!PoleWizyty("ZMRefID").trimmed().isEmpty())
            dodaj(QStringLiteral("P1 reference: ") + PoleWizyty("ZMRefID").trimmed() + QStringLiteral(" v.")
                  + PoleWizyty("ZMVersion"));
        MemoDane->setPlainText(linie.join(QLatin1Char('\n')).trimmed());
        // Back to the top, so a long summary is read from its beginning.
        MemoDane->moveCursor(QTextCursor::Start);
        MemoDane->ensureCursorVisible();
    }
    // A new visit needs just a patient; editing, printing, preview and deletion need a current
    // visit as well.
    ButtonNowaWizyta->setEnabled(pacjent);
    for (QPushButton* b : {ButtonedytujWizyta, ButtonDrukujWizyta, ButtonPodglad, ButtonUsunWizyta, ButtonDrukujRecepta})
        b->setEnabled(wizyta);
    ButtonEdytujPacjenta->setEnabled(pacjent);
    ButtonUsunPacjent->setEnabled(pacjent);
}

// Removes the current visit in one of two ways. A visit never reported to P1 is deleted with its
// related rows; one that P1 already has is marked with status 3 instead. A visit being sent or
// already withdrawn is refused. Because other stations work on the same database, the state is
// read from it again before each decisive step, not taken from the list.
void TFormWizyty::ButtonUsunWizytaClick()
{
    if (!JestWizyta())
        return;
    mir::TADOQuery& w = MirDM->ADOQueryWizyty;
    if (WizytaZablokowana(WartosciUruchomienia.BlokadaEdycjiWizyty, w.FieldByName(QStringLiteral("DATAWPR")).AsDateTime())) {
        K().Pokaz(QStringLiteral("Wizyta została utworzona 2 godziny wcześniej.\nWizyty nie można usunąć.\n\n"
                                 "Funkcję można wyłączyć w konfiguracji programu."));
        return;
    }
    mir::TField& st = w.FieldByName(QStringLiteral("idstanowisko"));
    // A null station counts as -1, the same value used when the panel shows the station's name.
    const int stanowisko = st.IsNull() ? -1 : st.AsInteger();
    if (stanowisko != IdStanowiska) {
        // The visit belongs to another station, so it is refused either way. The text depends on
        // whether that station still exists: if it does, the user learns its name; if not, the
        // user is told how to reassign its visits.
        if (ListaWszystkichStanowisk.Znajdz(stanowisko))
            K().Pokaz(QStringLiteral("Nie można usunąć tej wizyty, ponieważ została ona dodana z innego stanowiska [")
                      + ListaWszystkichStanowisk.Nazwa(stanowisko, true) + QStringLiteral("]!"));
        else
            K().Pokaz(QStringLiteral("Nie można usunąć tej wizyty, ponieważ została ona dodana ze stanowiska, które "
                                     "zostało już usunięte!\nWejdź do konfiguracji, wybierz stanowisko i wybierz funkcję "
                                     "Przypisz do tego stanowiska wszystkie wizyty, które zostały dodane ze stanowisk, "
                                     "które zostały następnie usunięte."));
        return;
    }
    // Taken before the questions and before odswiez reopens the query, so the later steps keep to
    // the visit the user chose even if the current row changes.
    const int id = w.FieldByName(QStringLiteral("IDWIZYTY")).AsInteger();
    mir::DbConnection& db = MirDM->ADOBazaMirovel;
    const int wiersz = w.RecNo();
    // Reads the visits again and returns to the same place in the list. With the last of 5 rows
    // deleted, wiersz is 5 and the count 4, so row 4 is chosen; an empty list is left alone. A
    // failed reopening is swallowed so that the panel is still refreshed.
    auto odswiez = [&] {
        try {
            w.Close();
            w.Open();
            if (!w.IsEmpty())
                w.SetRecNo(std::min(wiersz, w.RecordCount()));
        } catch (const std::exception&) {
        }
        OdswiezPanelPacjenta();
    };
    // The window's row may be older than another station's send of the visit: what is done with it is decided
    // from the row as it is now. -1: no such visit any more; 0: never reported; 1: the platform has it;
    // 10: already withdrawn; 20: a send holds it (or held it and its outcome is not known).
    auto stanTeraz = [&]() -> int {
        bool ok = false;
        // The order of the cases decides: a withdrawn visit gives 10 before a send is considered,
        // and a visit being sent gives 20 even if it has a reference. A visit with no reference
        // that is not being sent gives 0. The case has an else, so a null value means that the row
        // is gone.
        const QVariant v = db.Scalar(QStringLiteral("select case when coalesce(ZMStatus, 0) = 10 then 10 when %1 then 20"
                                                    " when coalesce(ZMRefID, '') <> '' then 1 else 0 end"
                                                    " from wizyty where IDWIZYTY = ?")
                                         .arg(WarunekWizytyWysylanej(QString())),
                                     {id}, &ok);
        if (!ok)
            return -2;
        return v.isNull() ? -1 : v.toInt();
    };
    const QString usunietaGdzieIndziej = QStringLiteral("Wizyta została już usunięta na innym stanowisku.");
    // Neither deleted nor marked: the send decides from what it read and stores its own status at its end.
    auto wysylana = [&] {
        K().Pokaz(KomunikatWizytyWysylanej());
        odswiez();
    };
    // Beside stanTeraz's answers: -2 the database failed, -3 rows were added to the visit meanwhile, -4 deleted.
    int stan = stanTeraz();
    // The refusals come first and each one returns. Past them stan is 0, 1 or 10: 0 goes on to
    // deletion, 10 to the notice about a withdrawn visit and 1 to the question about marking.
    if (stan == -2) {
        K().Pokaz(QStringLiteral("Nie udało się usunąć wizyty."));
        return;
    }
    if (stan == -1) {
        K().Pokaz(usunietaGdzieIndziej);
        odswiez();
        return;
    }
    if (stan == 20) {
        wysylana();
        return;
    }
    const QString maProcedury = QStringLiteral("Nie można usunąć wizyty, która ma dodane procedury, rozpoznania, "
                                               "obserwacje!\r\n\r\nWejdź do wizyty i usuń procedury lub rozpoznania");
    if (stan == 0) {
        // Checked before the question, so the user is not asked to confirm something that would
        // then be refused.
        if (CzyWizytaMaProcedury(*MirDM, id)) {
            K().Pokaz(maProcedury);
            return;
        }
        const QString pytanie = QStringLiteral("Czy chcesz usunąć wizytę?");
        // ZapytajUsun, when set, answers in place of the dialog. A refusal ends here with nothing
        // changed.
        if (!(ZapytajUsun ? ZapytajUsun(pytanie) : Okno<TFormPytanie>().Zapytaj(pytanie)))
            return;
        {
            // Decided again inside the deletion's transaction: a send by another station while the question
            // was open makes the visit one to withdraw, not to delete.
            mir::DbTransaction t(db);
            stan = t.Started() ? stanTeraz() : -2;
            // A row added to the visit meanwhile would go with it.
            if (stan == 0 && CzyWizytaMaProcedury(*MirDM, id))
                stan = -3;
            // Commit is tried only after the deletion succeeded, and -4 is given only when both
            // did; otherwise stan becomes -2 and the failure message follows.
            if (stan == 0)
                stan = UsunWizyteZPowiazaniami(db, id) && t.Commit() ? -4 : -2;
        }
        // Told once the transaction is over: a message waiting for the user must not hold the write lock.
        if (stan == -4) {
            odswiez();
            return;
        }
        if (stan == -3) {
            K().Pokaz(maProcedury);
            odswiez();
            return;
        }
        if (stan == -2) {
            K().Pokaz(QStringLiteral("Nie udało się usunąć wizyty."));
            return;
        }
        if (stan == -1) {
            K().Pokaz(usunietaGdzieIndziej);
            odswiez();
            return;
        }
        if (stan == 20) {
            wysylana();
            return;
        }
    }
    // Reached with 10 from the first reading or from the one inside the transaction.
    if (stan == 10) {
        K().Pokaz(QStringLiteral("Wybrana pozycja została już w systemie P1 oznaczona jako usunięta. Nie można jej "
                                 "więc usunąć z programu Mirovel."));
        odswiez();
        return;
    }
    // What is left here is a visit that P1 has. Marking it cannot be undone, so it is confirmed
    // separately, even if the user has just agreed to a deletion.
    if (!K().ZapytajTak(QStringLiteral("Uwaga"),
                        QStringLiteral("Wizyta została już wysłana do systemu P1. Czy chcesz ustawić status wizyty na "
                                       "[Usunięta]? Operacji nie będzie można cofnąć!")))
        return;
    QString blad;
    // A send that took the visit while the question was open keeps it: the mark waits for its end.
    if (!db.Exec(QStringLiteral("update wizyty set ZMStatus = 3 where IDWIZYTY = ? and coalesce(ZMStatus, 0) <> 10"
                                " and not %1")
                     .arg(WarunekWizytyWysylanej(QString())),
                 {id}, &blad)) {
        K().Pokaz(TekstBleduZapisu(blad));
        return;
    }
    // The statement ran without an error but matched no row, so the state changed after it was
    // last read. It is read once more to choose the message.
    if (db.Changes() != 1) {
        stan = stanTeraz();
        if (stan == 20) {
            wysylana();
            return;
        }
        K().Pokaz(stan == 10 ? QStringLiteral("Wybrana pozycja została już w systemie P1 oznaczona jako "
                                              "usunięta. Nie można jej więc usunąć z programu Mirovel.")
                             : usunietaGdzieIndziej);
    }
    // Reached after a successful mark and after the message above alike, so the list shows the
    // present status.
    odswiez();
}

void TFormWizyty::DBAdvGrid2DblClickCell(int wiersz, int kolumna)
{
    // An index of -1 means that the double click did not hit a cell.
    if (wiersz != -1 && kolumna != -1)
        ButtonedytujWizytaClick();
}

// Opens the menu of visit kinds when there is no chosen reservation or when it belongs to the
// current patient. With a reservation for patient 7 and patient 9 selected, the reservation is
// dropped and the user is told; the menu stays closed, so the button has to be pressed again.
void TFormWizyty::ButtonNowaWizytaClick()
{
    if (!JestPacjent())
        return;
    if (IdWybranejRezerwacji == -1
        || IdPacjentaRezerwacji == MirDM->ADOQPacjenci.FieldByName(QStringLiteral("IDKARTY")).AsInteger()) {
        // The point is the button's lower left corner in screen coordinates, so the menu drops
        // down from it.
        AdvPopupMenu1->popup(ButtonNowaWizyta->mapToGlobal(QPoint(0, ButtonNowaWizyta->height())));
        return;
    }
    Button4Click();
    K().Pokaz(QStringLiteral("Rezerwacja dotyczy innego pacjenta niż ten, który jest wskazany na liście.\r\n\r\n"
                             "Wybór z rejestracji został anulowany!"));
}

// Sets or, with an id of -1, cancels the chosen reservation. It also wipes the person's details,
// notes, price and the remote mark, so a caller that has such values must assign them after this
// call, as Button3Click does. IdPacjentaRezerwacji is not touched here.
void TFormWizyty::UstawWybranaRezerwacje(int id, int rodzaj, const QString& tekst)
{
    IdWybranejRezerwacji = id;
    RezerwacjaZdalna = false;
    PanelWybranaRezerwacja->setVisible(id != -1);
    LabelTypRezerwacji->setText(rodzaj == 1 ? QStringLiteral("Wybrana rezerwacja") : QStringLiteral("Wybrana transakcja"));
    OpisRezerwacji = tekst;
    RezImie.clear();
    RezNazwisko.clear();
    RezMiejscowosc.clear();
    RezTelefon.clear();
    RezEmail.clear();
    NotatkiRezerwacji.clear();
    CenaRezerwacji = 0;
}

void TFormWizyty::Button4Click()
{
    // Cancelling is the same as choosing id -1: the panel is hidden and the details are emptied.
    UstawWybranaRezerwacje(-1, 0, QString());
}

void TFormWizyty::Button5Click()
{
    QString t = QStringLiteral("Została wybrana rezerwacja z modułu Rejestracja.\n\nNowa wizyta zostanie podłączona do "
                               "tej rezerwacji.");
    if (!OpisRezerwacji.isEmpty())
        t += QStringLiteral("\r\n\r\n") + OpisRezerwacji;
    K().Pokaz(t);
}

// Lets the user pick a reservation from the local or the remote list and then shows its patient.
// With zNadawca true the local list is forced; with false the current Ust.Zdalna decides.
void TFormWizyty::Button3Click(bool zNadawca)
{
    if (zNadawca)
        Ust.Zdalna = false;
    // The former choice is dropped before a list opens, so closing the list without choosing
    // leaves no reservation.
    IdPacjentaRezerwacji = -1;
    RezImie.clear();
    RezNazwisko.clear();
    RezMiejscowosc.clear();
    Button4Click();
    UslugiRejestracji* rejestracja = RejestrUslug().rejestracja;
    if (!MirDM)
        return;
    if (Ust.Zdalna) {
        // A small query tries the connection first, so a wrong setting ends with a clear message
        // instead of an empty list window.
        if (!MirDM->WykonajSQLZdalnaBaza(QStringLiteral("select * from STANOWISKA"), Ust.Baza, true)) {
            K().Pokaz(QStringLiteral("Nie można połączyć się z bazą rejestracji!\n\nSprawdź ustawienia programu na karcie "
                                     "[Zdalna rejestracja]"));
            return;
        }
        uslugi::TFormRejestracjaListaZdalna& lista = rejestracja->FormRejestracjaListaZdalna();
        lista.Przygotuj(Ust.Stanowisko, true);
        lista.ShowModal();
        const WynikListyZdalnej w = lista.Wynik();
        if (w.IdPacjenta == -1)
            return;
        // Set before Szukaj at the end of this branch, so the search knows which patient to show.
        IdPacjentaDoPokazania = IdPacjentaRezerwacji = w.IdPacjenta;
        UstawWybranaRezerwacje(w.IdRezerwacji, 1, QString());
        // Must follow UstawWybranaRezerwacje, which resets the remote mark, the notes and the
        // price.
        RezerwacjaZdalna = true;
        NotatkiRezerwacji = w.Opis;
        CenaRezerwacji = w.Cena;
        Szukaj(nullptr);
        return;
    }
    uslugi::TFormRejestracjaLista& lista = rejestracja->FormRejestracjaLista();
    lista.Przygotuj(IdStanowiska, true);
    lista.ShowModal();
    const WynikListyRezerwacji w = lista.Wynik();
    if (w.IdPacjenta == -1)
        return;
    IdPacjentaDoPokazania = IdPacjentaRezerwacji = w.IdPacjenta;
    UstawWybranaRezerwacje(w.IdRezerwacji, 1, QString());
    // Assigned after UstawWybranaRezerwacje for the same reason as in the remote branch. The name,
    // telephone and e-mail must also be in place before the person window below, which searches by
    // them.
    NotatkiRezerwacji = w.Opis;
    CenaRezerwacji = w.Cena;
    RezImie = w.ImieInternet;
    RezNazwisko = w.NazwiskoInternet;
    RezMiejscowosc = w.JednostkaKierujaca;
    RezTelefon = w.TelefonInternet;
    RezEmail = w.EmailInternet;
    // Two special ids come from the list: -1 means that nothing was chosen and has returned above,
    // -100 means a booking without a patient record.
    if (w.IdPacjenta == -100) {
        // A booking made without a patient record: an existing patient, or a new card from its person.
        uslugi::TFormRezerwacjaWyborOsoby& wybor = rejestracja->FormRezerwacjaWyborOsoby();
        wybor.SzukajOsoby(RezImie, RezNazwisko, RezTelefon, RezEmail);
        if (wybor.ShowModal() != 1)
            return;
        // Here -1 means that no existing patient was picked, so a new card is opened and the
        // search at the end is skipped. A picked patient replaces -100 in both fields and is then
        // searched for.
        if (wybor.WybranaOsoba() == -1) {
            NowyPacjent(false);
            IdPacjentaRezerwacji = -100;
            return;
        }
        IdPacjentaDoPokazania = IdPacjentaRezerwacji = wybor.WybranaOsoba();
    }
    Szukaj(nullptr);
}

void TFormWizyty::Pokalistpacjentwzrejestracjizdalnej1Click()
{
    // Set before the call, which gets false so that it does not clear the flag again. The flag
    // stays on until the local list is opened.
    Ust.Zdalna = true;
    Button3Click(false);
}

// Gives the diagnoses of the current visit as stored codes or, with rozwin, as dictionary names
// one per line. The result is empty without a visit and also when the description is a form with a
// FORM_TYPE.
QString TFormWizyty::RozpoznaniaWizyty(bool rozwin)
{
    if (!JestWizyta())
        return QString();
    const QString opis = PoleWizyty("opis").trimmed();
    if (!opis.isEmpty()) {
        mir::RaportForm form;
        // The returned text is not needed; the call is made to fill form so that its type can be
        // looked up.
        mir::OpisFormularzaGinekologicznego(form, opis);
        if (!mir::ZnajdzPozycjeRaportu(form, QStringLiteral("FORM_TYPE")).Wartosc.isEmpty())
            return QString();
    }
    const QString rozpoznanie = PoleWizyty("rozpoznanie").trimmed();
    if (!rozwin)
        return rozpoznanie;
    QString wynik;
    // Commas and white space in a row count as one separator and empty parts are skipped, so "J06,
    // I10" gives the two codes J06 and I10. The final trim removes the line break after the last
    // name.
    for (const QString& kod : rozpoznanie.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts))
        wynik += NazwaZeSlownika(SlownikRozpoznan, kod, true) + QStringLiteral("\r\n");
    return wynik.trimmed();
}

QString TFormWizyty::ReceptyWizyty()
{
    if (!JestWizyta())
        return QString();
    // The four prescription fields of the visit are merged into one text, so callers need not know
    // how it was divided.
    return ScalTekstRecept(PoleWizyty("RECEPTA"), PoleWizyty("RECEPTA2"), PoleWizyty("RECEPTA3"), PoleWizyty("RECEPTA4"))
        .trimmed();
}

// The new-visit menu -----------------------------------------------------------------------------------

void TFormWizyty::AdvPopupMenu1Popup()
{
    const QString tele = QStringLiteral("Telekonsultacja medyczna");
    bool jestTele = false;
    for (int i = 0; i < BiezaceSzablony.Ilosc(); ++i)
        jestTele = jestTele || BiezaceSzablony.Pozycja(i).NAZWA_SZAB == tele;
    // Reloading depends on the station, so the menu is rebuilt when the cache asks for it, not at
    // each opening. A station missing from the list is passed as -1 with an empty type.
    if (BiezaceSzablony.CzyPrzeladowac(IdStanowiska) && MirDM) {
        const std::optional<MirStanowisko> st = ListaWszystkichStanowisk.Znajdz(IdStanowiska);
        WczytajSzablonyOpisow(*MirDM, st ? st->IDST : -1, st ? st->TYP : QString());
        // Removes the old template items, which the menu owns, before new ones are added;
        // otherwise each reload would repeat them.
        Szablon11->clear();
        for (int i = 0; i < BiezaceSzablony.Ilosc(); ++i) {
            const SzablonOpisu s = BiezaceSzablony.Pozycja(i);
            QAction* a = Szablon11->addAction(s.NAZWA_SZAB);
            UstawTag(a, s.IDSZABLON);
            // The first eight templates get keys: i = 0 gives F5 and i = 7 gives F12. Later ones
            // can be chosen from the menu only.
            if (i < 8)
                a->setShortcut(QKeySequence(Qt::Key_F5 + i));
            connect(a, &QAction::triggered, this, [this, a] { WybierzSzablon(a); });
            jestTele = jestTele || s.NAZWA_SZAB == tele;
        }
    }
    // The number is the index into the enabled flags and the configured captions. FormShortCut
    // lists the same four actions in the same order, so a change here has to be made there too.
    const std::pair<QAction*, int> stale[] = {
        {Wybierz1, 0}, {Wizytaoglna1, 1}, {Wizytaginekologicznopoonicza1, 2}, {WizytaKosmetyczna1, 3}};
    for (auto [a, i] : stale) {
        a->setVisible(RodzajeWizytWlaczone[i] == 1);
        // An empty configured caption leaves the text the item already has.
        if (!RodzajeWizyt.Menu.value(i).isEmpty())
            a->setText(RodzajeWizyt.Menu.value(i));
    }
    // The item that adds the teleconsultation template is offered only if no template with exactly
    // that name was found.
    TELEKONSULTACJAMEDYCZNA1->setVisible(!jestTele);
}

void TFormWizyty::Szablonyopisw1Click()
{
    uslugi::TFormSzablonyOpisow& lista = RejestrUslug().wizyty->FormSzablonyOpisow();
    lista.Przygotuj(-1, false, false, false, true, false, false);
    lista.ShowModal();
    // Done whatever the user did in the window, so that edited templates are loaded again before
    // the menu next uses them.
    BiezaceSzablony.UstawStan(-1, true);
}

void TFormWizyty::TELEKONSULTACJAMEDYCZNA1Click()
{
    UslugiWizyt* u = RejestrUslug().wizyty;
    const QString nazwa = QStringLiteral("Telekonsultacja medyczna");
    // The template list is marked for reloading only when the template was really added.
    if (u->FormSzablonyOpisow().DodajSzablon(nazwa, nazwa))
        BiezaceSzablony.UstawStan(-1, true);
}

// Starts a new visit from the keyboard: F1 to F4 for the fixed kinds, F5 to F12 for the templates.
// Keys with Ctrl are left alone, and nothing happens while the new-visit button is disabled or
// hidden, so the keys follow the same rule as the button.
void TFormWizyty::FormShortCut(QKeyEvent* e)
{
    if ((e->modifiers() & Qt::ControlModifier) || !ButtonNowaWizyta->isEnabled() || ButtonNowaWizyta->isHidden())
        return;
    const int k = e->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F4) {
        QAction* const stale[] = {Wybierz1, Wizytaoglna1, Wizytaginekologicznopoonicza1, WizytaKosmetyczna1};
        // F3 gives index 2, the gynaecological visit. A kind that is switched off is hidden in the
        // menu and its key does nothing either.
        const int i = k - Qt::Key_F1;
        if (RodzajeWizytWlaczone[i] == 1)
            stale[i]->trigger();
    } else if (k >= Qt::Key_F5 && k <= Qt::Key_F12) {
        // The menu may not have been opened since the templates changed, so it is rebuilt first;
        // otherwise a key could start an outdated template.
        if (BiezaceSzablony.CzyPrzeladowac(IdStanowiska))
            AdvPopupMenu1Popup();
        const QList<QAction*> pozycje = Szablon11->actions();
        const int i = k - Qt::Key_F5;
        // With fewer than eight templates the remaining keys have no item: with three templates,
        // F8 gives index 3 and is ignored.
        if (i < pozycje.size())
            pozycje[i]->trigger();
    }
}
