/*
 * Connects the reservation windows with the person records: it reads a patient from KARTOTEKA,
 * runs the patient form, the person list and the service dictionary, and turns what the user did
 * into plain result structures. The forms come from the services in RejestrUslug(), while queries
 * go through the TMirDM passed in. WczytajOsobe leaves its row in the shared ADOQueryPom, and
 * EdytujOsobe hands that same query to the form, so the read must come first. The functions at the
 * end are small helpers for messages, keys and controls.
 */
#include "calendar/ui/OsobaRezerwacji.h"

#include "data/util/Daty.h"

#include <QtCore/QLocale>
#include <QtGui/QIntValidator>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "data/uslugi/Uslugi.h"
#include "shell/KomunikatyStartu.h"
#include "shell/StronyWWW.h"

namespace rezerwacje {

namespace {

const QString kWierszOsoby = QStringLiteral("select * from KARTOTEKA where IDKARTY=?");

UslugiPacjentow* Pacjenci()
{
    return RejestrUslug().pacjenci;
}

}  // namespace

// A null `dm` means the global MirDM, which must then already exist.
TMirDM& Baza(TMirDM* dm) { return dm ? *dm : *MirDM; }

OsobaKartoteki WczytajOsobe(TMirDM& dm, int idPacjenta)
{
    OsobaKartoteki o;
    // A failed query and a missing row look the same to the caller: both return before Jest is
    // set.
    if (!dm.WykonajSQLPom(kWierszOsoby, true, {idPacjenta}))
        return o;
    mir::TADOQuery& q = dm.ADOQueryPom;
    if (q.Eof())
        return o;
    o.Jest = true;
    o.Id = q.FieldByName(QStringLiteral("IDKARTY")).AsInteger();
    o.Nazwisko = q.FieldByName(QStringLiteral("NAZWISKO")).AsString();
    o.Imie = q.FieldByName(QStringLiteral("IMIE")).AsString();
    o.Pesel = q.FieldByName(QStringLiteral("PESEL")).AsString();
    o.Telefon = q.FieldByName(QStringLiteral("TELEFON")).AsString();
    o.Email = q.FieldByName(QStringLiteral("EMAIL")).AsString();
    return o;
}

QString TekstDatyRezerwacji(const QDateTime& data)
{
    if (!data.isValid())
        return QString();
    return FormatDaty(data, QStringLiteral("dd (dddd) MMMM yyyy hh:nn"));
}

// False means only that no patient service is registered. A cancelled form returns true with
// `wynik` just reset, so callers must look at `rodzaj` to learn whether anything was saved.
bool EdytujOsobe(TMirDM& dm, int idPacjenta, EdycjaOsoby& wynik)
{
    wynik = EdycjaOsoby();
    UslugiPacjentow* p = Pacjenci();
    if (!p)
        return false;
    uslugi::TFormOsoba& form = p->FormOsoba();
    const OsobaKartoteki osoba = WczytajOsobe(dm, idPacjenta);
    if (osoba.Jest) {
        // ADOQueryPom still stands on the row WczytajOsobe has just read; another query run
        // through it in between would give the form different data.
        form.Przygotuj(false, dm.ADOQueryPom);
        if (form.Pokaz(-1) != 1)
            return true;
        wynik.rodzaj = EdycjaOsoby::Zapisano;
        wynik.wynik = form.Wynik();
        // The phone and e-mail the form saved, as the row now holds them.
        wynik.osoba = WczytajOsobe(dm, idPacjenta);
        return true;
    }
    mir::TADOQuery& q = dm.ADOQueryPacjenciRejestracja;
    if (!q.Active()) {
        // The person list has not opened it yet: any query over kartoteka takes the new row.
        if (!TMirDM::Wykonaj(q, kWierszOsoby, true, {-1}))
            return true;
    }
    form.Przygotuj(true, q);
    if (form.Pokaz(-1) != 1)
        return true;
    wynik.wynik = form.Wynik();
    // An IdIstniejacejOsoby other than -1 is reported as Duplikat. `wynik.osoba` is not filled for
    // an added person, only for an edited one.
    wynik.rodzaj = wynik.wynik.IdIstniejacejOsoby != -1 ? EdycjaOsoby::Duplikat : EdycjaOsoby::Zapisano;
    return true;
}

WyborOsoby WybierzOsobe(TMirDM& dm, bool filtrPesel, const QString& pesel)
{
    WyborOsoby w;
    UslugiPacjentow* p = Pacjenci();
    if (!p)
        return w;
    uslugi::TFormBazaOsob& lista = p->FormBazaOsob();
    lista.Przygotuj(-1, true);
    if (filtrPesel) {
        lista.AdvGlowButton5Click();
        lista.UstawFiltrPesel(pesel);
        lista.ZmianaFiltru();
    }
    lista.ShowModal();
    // -1 means nobody was chosen; the name, doctor and record are then not read.
    w.Id = lista.IdWybranejOsoby();
    if (w.Id == -1)
        return w;
    w.Nazwa = lista.NazwaWybranejOsoby();
    w.LekarzProwadzacy = lista.LekarzProwadzacy();
    w.osoba = WczytajOsobe(dm, w.Id);
    return w;
}

std::optional<uslugi::WynikSlownika> WybierzUsluge(int idStanowiska)
{
    UslugiWizyt* wizyty = RejestrUslug().wizyty;
    uslugi::TFormSlownikWybor& s = wizyty->FormSlownikWybor();
    // The form keeps its station between calls, so the dictionary is marked for reloading only
    // when the station differs.
    if (s.IdStanowiskaSlownika() != idStanowiska) {
        s.UstawIdStanowiska(idStanowiska);
        SlownikWizyt.PrzeladujSlownik = true;
    }
    s.UstawSlownik(QStringLiteral("Słownik nazw wizyt oraz procedur"), 1, true, QString(), 0, false);
    if (s.ShowModal() != 1)
        return std::nullopt;
    return s.Wynik();
}

void Pokaz(QWidget* okno, mir::PytaniaIKomunikaty* komunikaty, const QString& tekst)
{
    if (komunikaty)
        komunikaty->Pokaz(tekst);
    else
        mir::PokazInformacje(okno, tekst);
}

// Meant for event filters: gives the key press when it goes to `okno` or a widget inside it, else
// null. isAncestorOf is false for the window itself, hence the separate comparison, and for
// widgets in another window, such as a dialog opened from it.
QKeyEvent* KlawiszOkna(QWidget* okno, QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || !okno->isVisible() || !o->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(o);
    // A key the window acts on is consumed at its first delivery, so it never reaches the parents twice.
    return w == okno || okno->isAncestorOf(w) ? static_cast<QKeyEvent*>(e) : nullptr;
}

QPushButton* NowyPrzycisk(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    auto* b = new QPushButton(tekst, rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    return b;
}

QLineEdit* NowaEdycja(QWidget* rodzic, const char* nazwa, bool liczbowa)
{
    auto* e = new QLineEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    if (liczbowa) {
        // The validator belongs to the edit and goes with it. It still lets the field be left
        // empty, so a reader of the text must expect that.
        e->setValidator(new QIntValidator(-999999, 9999999, e));
        e->setAlignment(Qt::AlignRight);
    }
    return e;
}

}  // namespace rezerwacje
