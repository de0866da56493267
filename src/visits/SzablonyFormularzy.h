#pragma once
// Reading a description template's code text: "P:" + procedure code + " R:" + ICD-10 code, or a bare
// procedure code.
#include <QtCore/QString>

struct SzablonOpisu;

/// The procedure part (`procedura` true) or the ICD-10 part of the template's code text. Without both
/// markers the procedure part is the whole text as it stands and the ICD-10 part is empty; otherwise the
/// procedure part lies between "P:" and "R:" and the ICD-10 part follows "R:" (at most 1000 characters),
/// both trimmed.
QString KodZSzablonu(const SzablonOpisu& szablon, bool procedura);
QString KodZSzablonu(const QString& kod, bool procedura);
