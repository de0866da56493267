#pragma once
// The one rule of a save on a file several stations write. A field is written only when the user edited it:
// what the window showed when it was filled is compared with what it holds at the save, both in the window's own
// form, so a value the window only showed differently from what is stored (NULL shown as 0 or "", notes shown
// in their sections, CR LF) is no change. What is written is compared with the row exactly, by the column's
// stored type: the value as read goes into the save's WHERE, and a value another station left there is told
// by the field's label in the window (TField::DisplayLabel, PoleOkna::etykieta) with its value now as the
// window shows it (TField::OnTekstWartosci, PoleOkna::pokaz), cut to an excerpt (WycinekWartosci).
#include <QtCore/QVariant>

#include <exception>

#include "data/db/TADOQuery.h"

namespace mir {

/// A number of any of the kinds QVariant carries (bool included).
bool JestLiczbaWariantu(const QVariant& v);

/// Whether `a` and `b` are one stored value of a column of type `typ`: NULL equals only NULL; numbers by value
/// (a boolean column by truth); text exactly, not through the case-insensitive collation; a blob by its bytes;
/// a date column's "2026-01-05" and "2026-01-05 00:00:00" are one day.
bool TaSamaWartoscZapisana(TFieldType typ, const QVariant& a, const QVariant& b);

/// Whether the user edited a field: `pokazana` is what the window showed when it was filled, `teraz` what it holds
/// at the save, both as the window holds them (a widget's text, number, date or the text it would write). The
/// empty text and NULL are one thing to a window; otherwise values compare exactly.
bool PoleEdytowane(const QVariant& pokazana, const QVariant& teraz);

/// A value as a refused save's message shows it: CR LF as one line break, and at most
/// kDlugoscWartosciKonfliktu characters ("…" after a cut, never inside a character).
QString WycinekWartosci(QString tekst);

/// Whether `e` is a save refused because of another station (KonfliktZapisu, WierszUsuniety): its text is the
/// whole message, not a fault of what the user typed.
bool OdmowaInnegoStanowiska(const std::exception& e);

/// Whether a save through `q` assigns a field: every field of an insert; in an edit only one the user edited
/// (PoleEdytowane), so that the cursor never writes what the window only showed.
bool PoleDoZapisu(const TADOQuery& q, const QVariant& pokazana, const QVariant& teraz);

}  // namespace mir
