#pragma once
// The form values record: an ordered list of (name, value) texts that every data-entry form of the
// program keeps, and the form text it is stored as (examination forms in procedury.opis_proc, the visit
// window's variant pages in wizyty.opis, patient notes, a work station's e-health settings).
//
// Form text: for each item one line with the name, the value's lines, then a line "#@#"; every line ends
// with CR LF. Texts already stored by older versions are read by the same reader, which also accepts LF
// and lone CR line breaks.
//
// The controls serializer that moves values between a window and a record is in RaportFormKontrolki.h.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mir {

/// One (name, value) pair of a form. Names are control or field names; values are free text.
struct RaportItem {
    QString Nazwa;
    QString Wartosc;

    bool operator==(const RaportItem& o) const { return Nazwa == o.Nazwa && Wartosc == o.Wartosc; }
    bool operator!=(const RaportItem& o) const { return !(*this == o); }
};

/// The values of one form in insertion order. Names need not be unique; lookups take the first match.
class RaportForm {
public:
    QList<RaportItem> Pozycje;
};

/// The working record shared by the examination forms, the visit window and the description builders.
/// At any moment it holds the values of the last form handled. Only the user-interface thread uses it,
/// and whoever fills it must finish reading it before the next form is prepared.
extern RaportForm BiezacyRaport;
/// The same object, under the name the printouts use.
extern RaportForm& gRaportForm;

/// Appends (name, value) unchanged.
void DodajPozycjeRaportu(RaportForm& form, const QString& nazwa, const QString& wartosc);
/// Appends (name, value) with the value trimmed of characters at or below the space at both ends.
void DodajPoleRaportu(RaportForm& form, const QString& nazwa, const QString& wartosc);
/// Removes every item.
void WyczyscRaport(RaportForm& form);
/// Number of items.
int LiczbaPozycjiRaportu(const RaportForm& form);
/// Copy of item i (0-based); the caller keeps i in range.
RaportItem PobierzPozycjeRaportu(const RaportForm& form, int i);
/// Copy of the first item whose name equals nazwa exactly (case-sensitive); two empty texts when none.
RaportItem ZnajdzPozycjeRaportu(const RaportForm& form, const QString& nazwa);

/// The form text of the record. An empty record gives "". Every "#@#" inside a value is removed (until
/// none is left, so that no value line can ever read as an item end), line breaks inside a value are
/// written as CR LF, and one line break ending a value is not written again: the value's own last line
/// is already followed by CR LF. So a text read back and written again gives the same bytes, and a
/// multi-line value does not grow by an empty line on every save.
QString ZamienRaportNaTekst(const RaportForm& form);
/// Empties the record and fills it from a form text. Any text is accepted; lines are split at CR LF,
/// lone CR and lone LF. A value of one line reads back exactly; a value of several lines reads back with
/// CR LF after each line, the last one included. A name whose "#@#" line never comes is dropped.
void WczytajRaportZTekstu(RaportForm& form, const QString& tekst);

/// Display form of a stored check-list value: "#" becomes a space, then "|" becomes ", "
/// ('Ból#głowy|Nudności' shows as 'Ból głowy, Nudności').
QString FormatujWartoscListy(const QString& wartosc);

/// Pieces of a stored check-list value: split at every "|" and at every run of characters at or below
/// the space. A piece that begins with a double quote runs to its closing double quote ("" inside stands
/// for one); a "|" at the very end adds an empty piece; an empty value gives no piece. The "#" marks are
/// left in place (callers turn them into spaces).
QStringList PodzielWartoscListy(const QString& wartosc);

/// Value of the first item named nazwa (case-sensitive); domyslna when that value is empty or no item has
/// the name. Later items of the same name are never looked at.
QString WartoscUstawienia(const RaportForm& form, const QString& nazwa, const QString& domyslna);

}  // namespace mir
