#pragma once
// The patient's sections and credit a window beside the visit shows and lets the user change, saved on a file
// several stations write: each section is a field of its own, so another station's change to one section the
// user left alone is kept, and the credit is written only when the user edited it.
#include <QtCore/QString>
#include <QtCore/QVariant>

#include "patients/DanePacjenta.h"

namespace mir {
class DbConnection;
}

/// The row's notes and credit as stored (NULL kept).
struct NotatkiIKredyt {
    QVariant notatki, kredyt;
};

/// The sections and the credit as a window holds them: the memos' texts and the credit field's text.
struct SekcjeIKredyt {
    SekcjePacjenta sekcje;
    QString kredyt;
};

/// The section's label as the windows show it ("Uczulenia na leki"), by its place in SekcjePacjenta.
QString EtykietaSekcji(int i);
/// The section `i` (0 Opis … 4 Leki, the order of EtykietaSekcji).
QString& Sekcja(SekcjePacjenta& s, int i);
inline const QString& Sekcja(const SekcjePacjenta& s, int i) { return Sekcja(const_cast<SekcjePacjenta&>(s), i); }
constexpr int kLiczbaSekcjiPacjenta = 5;

/// The patient's row as it is now; throws mir::WierszUsuniety when it is gone, mir::DbError.
NotatkiIKredyt CzytajNotatkiIKredyt(mir::DbConnection& db, int idKarty);

/// Writes to the patient `idKarty` what the user edited (`wpisane` against `pokazane`, what the window showed of
/// `odczytane`): the notes take each edited section into the notes as they are now, the others keep what is stored
/// now in whatever form (plain text, CR LF); notes no section of which was edited are not written. The credit is
/// written only when edited, and only while it holds what was read. `teraz` receives the row as it is now (also
/// when the save is refused). True when something was written. Throws mir::KonfliktZapisu naming by its label
/// each section or the credit that the user and another station both changed, with its value now;
/// mir::WierszUsuniety when the patient is gone; mir::DbError. Nothing is written then.
bool ZapiszSekcjePacjenta(mir::DbConnection& db, int idKarty, const NotatkiIKredyt& odczytane,
                          const SekcjeIKredyt& pokazane, const SekcjeIKredyt& wpisane, NotatkiIKredyt* teraz = nullptr);
