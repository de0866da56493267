#pragma once
// Reading the platform's JSON answers by dotted paths ("error.diagnostics", "issue[0].details.text"),
// on the parsed tree of calendar/Json_sdk.h.
#include <QtCore/QString>

struct _json_value;

namespace mir {

/// The value at `sciezka` below `korzen`: member names separated by ".", each optionally followed by array
/// indexes in brackets ("entry[2]", "a[0][1]"). Null when any step is missing, an index is out of range or the
/// path is malformed.
const _json_value* JsonWartosc(const _json_value* korzen, const QString& sciezka);

/// The text of the scalar at `sciezka` (JsonTekst); false when there is no value there or it is JSON null.
bool JsonTekstSciezki(const _json_value* korzen, const QString& sciezka, QString& wynik);

}  // namespace mir
