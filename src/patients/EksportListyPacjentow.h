#pragma once
// The office window's patient list as a CSV file for a spreadsheet: a running number, first name, surname,
// and the diagnoses and description the patient form keeps in the notes. UTF-8 with a byte-order mark,
// "," between fields, every line (the last too) ended by CR LF.
#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace mir {
class DbConnection;
}

namespace mir::eksport {

/// A field as the file holds it: a text a spreadsheet would take for a formula with a leading apostrophe
/// (KomorkaCSV), then inside double quotes (each double quote doubled) when it holds a space, a control
/// character, a double quote or a comma or got the apostrophe; otherwise, an empty one too, as it is.
QString PoleCSV(const QString& pole);

/// The whole file's text (without the byte-order mark) for the rows of `sql` with `parametry`, in their
/// order: the header LP,Imie,Nazwisko,Rozpoznania,Opis and one line per row. False with the reason when
/// the query fails.
bool TekstListyPacjentowCSV(DbConnection& db, const QString& sql, const QVariantList& parametry, QString& tekst,
                            QString* blad = nullptr);

/// Writes that text to `plik` whole or not at all (a temporary file renamed when complete); an existing
/// file is replaced. False with the Polish reason.
bool EksportujListePacjentowCSV(DbConnection& db, const QString& sql, const QVariantList& parametry,
                                const QString& plik, QString* blad = nullptr);

}  // namespace mir::eksport
