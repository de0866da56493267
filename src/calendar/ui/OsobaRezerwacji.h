#pragma once
// What the reservation editors share: the person of a reservation or of a group participant (its patient
// row, the patient form for editing or creating it, the choice from the person list), the service chosen
// from the visit-names dictionary, the date text, their messages, form-level keys and controls. Each
// editor shows the results in its own controls.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiWizyt.h"

class QEvent;
class QKeyEvent;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;
class TMirDM;

namespace mir {
class PytaniaIKomunikaty;
}

namespace rezerwacje {

/// The columns of one KARTOTEKA row the editors show.
struct OsobaKartoteki {
    bool Jest = false;  // false: no row for the id
    int Id = -1;
    QString Nazwisko, Imie, Pesel, Telefon, Email;
};

/// Opens the patient row of `idPacjenta` (bound) in the data module's ADOQueryPom and leaves it there, so
/// that the patient form can edit it. A failed query counts as no row.
OsobaKartoteki WczytajOsobe(TMirDM& dm, int idPacjenta);

/// "dd (dddd) MMMM yyyy hh:nn" in Polish: "05 (wtorek) marca 2024 09:30".
QString TekstDatyRezerwacji(const QDateTime& data);

/// What the patient form ended in.
struct EdycjaOsoby {
    enum Rodzaj { Anulowano, Zapisano, Duplikat } rodzaj = Anulowano;
    uslugi::WynikFormOsoba wynik;  // Zapisano, Duplikat: the form's results
    OsobaKartoteki osoba;          // Zapisano over an existing row: the row as it is after the edit
};

/// The patient form over the row of `idPacjenta` when there is one, else for a new patient (inserted
/// through the data module's ADOQueryPacjenciRejestracja). False with nothing done when the patient
/// records are not available (the "not available" message shown).
bool EdytujOsobe(TMirDM& dm, int idPacjenta, EdycjaOsoby& wynik);

/// What the person list ended in.
struct WyborOsoby {
    int Id = -1;  // -1: no person chosen
    QString Nazwa, LekarzProwadzacy;
    OsobaKartoteki osoba;  // the chosen patient's row
};

/// The person list in choose mode with no person chosen; with `filtrPesel` its filter is first cleared,
/// its PESEL box set to `pesel` and the filter applied.
WyborOsoby WybierzOsobe(TMirDM& dm, bool filtrPesel, const QString& pesel);

/// The program's data module, or `dm` when given (tests).
TMirDM& Baza(TMirDM* dm);

/// The visit-names dictionary (kind 1) of `idStanowiska` in choose mode; its results after OK. When the
/// dialog worked for another station, it is switched and the kind-1 cache marked for reloading.
std::optional<uslugi::WynikSlownika> WybierzUsluge(int idStanowiska);

/// A message through `komunikaty`, or a message box over `okno`.
void Pokaz(QWidget* okno, mir::PytaniaIKomunikaty* komunikaty, const QString& tekst);

/// The key of a press delivered to `okno` (shown) or to one of its controls; null for any other event. The
/// editors watch the application's events with it, so that their keys act whichever control has the focus.
QKeyEvent* KlawiszOkna(QWidget* okno, QObject* o, QEvent* e);

/// Controls named as the editors' descriptions name them; a numeric edit takes whole numbers only.
QPushButton* NowyPrzycisk(QWidget* rodzic, const char* nazwa, const QString& tekst);
QLineEdit* NowaEdycja(QWidget* rodzic, const char* nazwa, bool liczbowa);

}  // namespace rezerwacje
