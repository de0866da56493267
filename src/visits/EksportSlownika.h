#pragma once
// A dictionary's entry list as a CSV file for spreadsheets: one line per row, the fields joined by ";",
// in CP1250 (a character CP1250 lacks becomes "?"), every line ended by CR LF.
//
// A field a spreadsheet would take for a formula gets a leading apostrophe (KomorkaCSV). A field is put in
// double quotes when it holds a blank, a control character, a double quote or ";" or got the apostrophe (a
// double quote inside is doubled); any other field, an empty one included, is written bare. A line of
// one empty field is written as "" so that it is not an empty line.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mir {

/// One field as the file holds it.
QString PoleCSVSlownika(const QString& pole);
/// One line without its line end.
QString LiniaCSVSlownika(const QStringList& pola);
/// The whole file's bytes.
QByteArray TekstCSVSlownika(const QList<QStringList>& wiersze);
/// Writes the file whole or not at all (an existing file is replaced only by a complete one). False with
/// the message for the user ("Nie można zapisać pliku\n" + the path and the reason) in `blad`.
bool ZapiszCSVSlownika(const QString& plik, const QList<QStringList>& wiersze, QString* blad = nullptr);

}  // namespace mir
