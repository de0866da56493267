// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The office window's way into the visit window: editing the current visit, a new visit of a fixed kind,
// and the station's section layout handed over to the visit window.
#include "patients/ui/TFormWizyty.h"

#include "patients/PanelWizyt.h"
#include "patients/ui/TFormWizyty_Wspolne.h"
#include "data/slowniki/SzablonyOpisow.h"
#include "visits/SzablonyFormularzy.h"

#include "data/util/DataCzas.h"
#include "data/util/Daty.h"
#include "data/widgets/EtykietaHtml.h"
#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "print/TFormCreateWydruk.h"
#include "shell/Globalne.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

using namespace wizyty_okno;

namespace {

// Rereads just these two fields of the current patient row. The edit and new-visit handlers call
// it right before copying the fields into the visit window, and PoZamknieciuWizyty calls it after
// a save. The list must stand on a patient row, so each caller tests JestPacjent or JestWizyta
// first.
void OdswiezNotatkiIKredyt(mir::TADOQuery& pacjenci)
{
    // The visit window shows and may change the patient's notes and credit: from the row as it is now, so
    // that closing it writes back nothing another station changed meanwhile.
    try {
        pacjenci.OdswiezBiezacy({QStringLiteral("notatki"), QStringLiteral("kredyt")});
    } catch (const std::exception&) {
        // the list row is shown; the save measures against it and says what changed
    }
}

}  // namespace

void TFormWizyty::PodlaczOknoWizyty()
{
    connect(ButtonedytujWizyta, &QPushButton::clicked, this, &TFormWizyty::ButtonedytujWizytaClick);
    connect(DBGrid2, &QTableView::doubleClicked, this, &TFormWizyty::ButtonedytujWizytaClick);
    // Fixed visit kinds carry negative tags, because WybierzSzablon treats a tag of 0 or more as a
    // template to fetch from BiezaceSzablony. A new fixed kind therefore needs its own unused
    // negative number.
    const std::pair<QAction*, int> stale[] = {
        {Wybierz1, -1}, {Wizytaoglna1, -4}, {Wizytaginekologicznopoonicza1, -2}, {WizytaKosmetyczna1, -3}};
    for (auto [a, tag] : stale) {
        UstawTag(a, tag);
        // The action pointer is captured by value, since the loop variable is gone by the time the
        // action is triggered.
        connect(a, &QAction::triggered, this, [this, a] { WybierzSzablon(a); });
    }
}

void TFormWizyty::PrzekazUkladSekcji()
{
    if (TFormDaneWizyty* w = Okna::JesliIstnieje<TFormDaneWizyty>())
        w->UstawUkladSekcji(SekcjeWizyty, UwagiWizytyWidoczne);
}

// MirDM is dereferenced without a test here, so call it only after JestPacjent or JestWizyta has
// returned true.
QString TFormWizyty::NaglowekWizyty()
{
    const QString nazwa = NazwaWNaglowkuWizyty(NazwiskoImiePacjenta(*MirDM, false), PolePacjenta("dataurodzenia"));
    return NaglowekPacjentaWizyty(nazwa, PolePacjenta("pesel"), AdresPacjenta(*MirDM, MirDM->ADOQPacjenci, true, true),
                                  PolePacjenta("TELEFON"), PolePacjenta("email"));
}

// Fills the visit window from the current visit row, works out whether it may be edited, and
// blocks in ShowModal until the user closes it. All the window's inputs must be set before that
// call.
void TFormWizyty::ButtonedytujWizytaClick()
{
    if (!JestWizyta())
        return;
    mir::TADOQuery& wizyty = MirDM->ADOQueryWizyty;
    TFormDaneWizyty& okno = Okno<TFormDaneWizyty>();
    // The header gives the age at every opening, as for a new visit.
    okno.NaglowekPacjenta = NaglowekWizyty();
    okno.RodzajFormularza = 1;
    okno.IdStanowiska = IdStanowiska;
    okno.IdRezerwacji = IdWybranejRezerwacji;
    okno.IdPacjentaRezerwacji = IdPacjentaRezerwacji;
    OdswiezNotatkiIKredyt(MirDM->ADOQPacjenci);
    okno.UstawDanePacjenta(MirDM->ADOQPacjenci.FieldByName(QStringLiteral("notatki")).Value(),
                           MirDM->ADOQPacjenci.FieldByName(QStringLiteral("kredyt")).Value());

    const int status = wizyty.FieldByName(QStringLiteral("ZMStatus")).AsInteger();
    mir::TField& st = wizyty.FieldByName(QStringLiteral("idstanowisko"));
    // A visit with no station becomes -1, which the test below does not count as a foreign
    // station. With IdStanowiska 5, a null station or 5 leaves the visit editable, while 7 makes
    // it read-only.
    const int stanowiskoWizyty = st.IsNull() ? -1 : st.AsInteger();
    const std::optional<MirStanowisko> stanowisko = ListaWszystkichStanowisk.Znajdz(IdStanowiska);
    okno.StanowiskoRejestracji = stanowisko && stanowisko->CzyOperatora();
    // One true condition is enough to lock the visit: one of the three statuses, another station's
    // visit, or an operator station at this desk.
    bool tylkoDoOdczytu = status == 3 || status == 10 || status == 23 || (stanowiskoWizyty != -1 && stanowiskoWizyty != IdStanowiska)
                          || okno.StanowiskoRejestracji;
    // This check can only add the lock, never lift one set above.
    if (WizytaZablokowana(WartosciUruchomienia.BlokadaEdycjiWizyty,
                           wizyty.FieldByName(QStringLiteral("DATAWPR")).AsDateTime())) {
        K().Pokaz(QStringLiteral("Wizyta została utworzona 2 godziny wcześniej.\nWizyty nie można już edytować.\n\n"
                                 "Funkcję można wyłączyć w konfiguracji programu."));
        tylkoDoOdczytu = true;
    }
    okno.TylkoDoOdczytu = tylkoDoOdczytu;
    // The second argument is false for an existing visit and true in WybierzSzablon. The template
    // texts and amounts stay empty because nothing is being started from a template.
    okno.Przygotuj(0, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
    okno.TrybPsychiatryczny = 0;
    okno.JestPoprzedniaWizyta = false;
    okno.UstawPrawaStanowiska();
    okno.ShowModal();
    PoZamknieciuWizyty(okno.Zapisano, false);
}

void TFormWizyty::WybierzSzablon(QObject* sender)
{
    if (!JestPacjent())
        return;
    const int tag = Tag(sender);
    // Tag 3 fetches a template, while -4 gets a default-constructed one, so the template fields
    // used further down hold their defaults for the fixed kinds.
    const SzablonOpisu szablon = tag >= 0 ? BiezaceSzablony.Szablon(tag) : SzablonOpisu();
    TFormDaneWizyty& okno = Okno<TFormDaneWizyty>();
    okno.NaglowekPacjenta = NaglowekWizyty();
    okno.TylkoDoOdczytu = false;
    // The reservation's notes and price are taken here, while the reservation is still selected.
    // PoZamknieciuWizyty clears the selection after a save.
    const PoczatekWizyty p = PoczatekNowejWizyty(tag, szablon, NotatkiRezerwacji, CenaRezerwacji, RodzajeWizyt.Nazwy);
    OdswiezNotatkiIKredyt(MirDM->ADOQPacjenci);
    okno.UstawDanePacjenta(MirDM->ADOQPacjenci.FieldByName(QStringLiteral("notatki")).Value(),
                           MirDM->ADOQPacjenci.FieldByName(QStringLiteral("kredyt")).Value());
    mir::TADOQuery& wizyty = MirDM->ADOQueryWizyty;
    const bool saWizyty = wizyty.Active() && !wizyty.IsEmpty();
    // The date compared is that of the row the visit list stands on. Answering no leaves before
    // the window is shown, and the selected reservation stays selected for another try.
    if (saWizyty
        && RowneDaty(wizyty.FieldByName(QStringLiteral("datawizyty")).AsDateTime(), mir::DataCzasScienny(QDate::currentDate()))
        && !K().ZapytajTak(QStringLiteral("Uwaga"),
                           QStringLiteral("Pacjent ma już wizytę w dniu dzisiejszym. Czy mimo to utworzyć kolejną wizytę?")))
        return;
    okno.IdStanowiska = IdStanowiska;
    okno.IdRezerwacji = IdWybranejRezerwacji;
    okno.IdPacjentaRezerwacji = IdPacjentaRezerwacji;
    // PoprzedniaWizyta is filled only when the list has a row and is otherwise left untouched, so
    // this flag must always be set along with it.
    okno.JestPoprzedniaWizyta = saWizyty;
    if (saWizyty) {
        auto t = [&wizyty](const char* pole) { return wizyty.FieldByName(QString::fromLatin1(pole)).AsString(); };
        // The values are matched by position: eight texts, then the visit's id. Keep this order in
        // step with the structure's members.
        okno.PoprzedniaWizyta = {t("opis"),    t("rozpoznanie"), t("rozpoznania_user"), t("zalecenia"), t("recepta"),
                                 t("recepta2"), t("recepta3"),   t("recepta4"),
                                 wizyty.FieldByName(QStringLiteral("idwizyty")).AsInteger()};
    }
    okno.Przygotuj(p.rodzaj, true, p.nazwa, szablon.TRESC, p.kwotaZl, p.kwotaGr, KodZSzablonu(szablon, false),
                   KodZSzablonu(szablon, true), int(szablon.LiczbaPunktow), szablon.stawkaVat, RezMiejscowosc);
    // Types 12 to 14 become modes 1 to 3, so 13 gives 2. Types 11 and 15 fall outside the range
    // and give 0.
    okno.TrybPsychiatryczny = szablon.TYP >= 12 && szablon.TYP <= 14 ? szablon.TYP - 11 : 0;
    okno.UstawPrawaStanowiska();
    okno.ShowModal();
    PoZamknieciuWizyty(okno.Zapisano, true);
}

// Runs after the visit window closes, saved or not. Only a save reopens the visit list, and only a
// saved new visit touches the reservation; the panel, pictures and event counter are refreshed
// either way.
void TFormWizyty::PoZamknieciuWizyty(bool zapisano, bool nowa)
{
    FormCreateWydruk().IdWizytyDokumentacji = -1;
    // The visit window saved the patient's sections and credit with the visit; the panel refreshed below shows
    // the row as stored.
    if (zapisano && JestPacjent())
        OdswiezNotatkiIKredyt(MirDM->ADOQPacjenci);
    mir::TADOQuery& wizyty = MirDM->ADOQueryWizyty;
    // The id has to be read before Close, while the row is still there. For a new visit it stays
    // -1 and no Locate is done.
    if (zapisano) {
        // The new row shows in the list; the edited visit stays the current one.
        const int id = !nowa && wizyty.Active() && !wizyty.IsEmpty()
                           ? wizyty.FieldByName(QStringLiteral("IDWIZYTY")).AsInteger()
                           : -1;
        // A failed reopen is swallowed and can leave the list closed, which is why the reservation
        // step below tests Active again.
        try {
            wizyty.Close();
            wizyty.Open();
            if (id != -1)
                wizyty.Locate(QStringLiteral("IDWIZYTY"), id);
        } catch (const std::exception&) {
        }
        OdswiezPanelPacjenta();
        if (nowa) {
            if (WartosciUruchomienia.AktualizujStatusRezerwacji && IdWybranejRezerwacji != -1 && !RezerwacjaZdalna) {
                QString nazwa;
                if (wizyty.Active() && !wizyty.IsEmpty()) {
                    wizyty.First();
                    nazwa = wizyty.FieldByName(QStringLiteral("NazwaWizyty")).AsString();
                }
                // The visit is already saved at this point, so a failed status change is only
                // reported, and the reservation is still deselected afterwards.
                try {
                    ZmienStatusRezerwacji(*MirDM, IdWybranejRezerwacji, 2, nazwa);
                } catch (const std::exception& e) {
                    K().Pokaz(TekstBleduZapisu(QString::fromUtf8(e.what())));
                }
            }
            // Without this the next new visit would be tied to the same reservation.
            UstawWybranaRezerwacje(-1, 0, QString());
        }
    }
    OdswiezPanelPacjenta();
    {
        // setChecked would emit the box's signals as if the user had clicked it. The inner block
        // ends the blocking before the pictures are refreshed.
        const QSignalBlocker b(CheckBoxDrukujZdjecia);
        CheckBoxDrukujZdjecia->setChecked(Ust.DrukujZdjecia);
    }
    OdswiezZdjeciaIDokumenty();
    OdswiezLicznikZdarzen();
}
