#pragma once
// Built-in contents of five form dictionaries. When the dictionary dialog is prepared for one of these keys
// and its dictionary is empty, the built-in list is written into the database for the dialog's station
// (after a question, except for the contraindications). A dictionary that holds anything is never refilled,
// so only a whole list is ever written: a list whose file is missing or empty writes nothing and says so,
// once per program run.
//
// The lists are data files beside the program, klasyfikacja/slowniki/<key>.txt: UTF-8, one entry per
// line in list order, CR LF or LF, empty lines skipped, no comments. They are read once per run.
#include "data/slowniki/Slowniki.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace mir {

class PytaniaIKomunikaty;

/// One dictionary with built-in contents.
struct SlownikWbudowany {
    QString klucz;
    QString pytanie;  ///< asked with Yes/No/Cancel under "Uwaga"; empty: filled without a question
};

/// The five keys in the order their checks run.
const QList<SlownikWbudowany>& SlownikiZDomyslnaZawartoscia();

/// The restriction-code lines whose entries form the groups of their subcodes (codes 01 to 45).
const QStringList& LinieGrupOgraniczen();
/// The group of a restriction-code line: a subcode line ("02.01 - ...") goes to the group line with the
/// same first two characters ("Inne" when none); a code line below 45 is its own group; anything else "Inne".
QString GrupaOgraniczenia(const QString& linia);
/// The entry a line of key `klucz` becomes: id -1, the key in the code field, the line's first 199
/// characters as its name, and the group by the key's rule (medical devices: the section letter;
/// restriction codes: GrupaOgraniczenia; others: none).
SL_Item PozycjaWbudowana(const QString& klucz, const QString& linia);

/// Folder of the list files beside the program.
QString FolderListWbudowanych();
/// The lines of a list file; empty lines dropped; medical-device lines kept untrimmed, others trimmed.
/// Empty when the file is missing or unreadable.
QStringList CzytajListeWbudowana(const QString& plik, const QString& klucz);
/// Reads every list from `folder` now (tests point it at fixtures) and forgets which missing lists were
/// already reported.
void WczytajListyWbudowane(const QString& folder);

/// The check for one preparation of the dialog: when `klucz` is one of the five and `liczbaPozycji` is 0,
/// asks (when the key asks) through `k` and on Yes hands every entry of the list to `zapisz`. A missing or
/// empty list shows "Brak wbudowanej listy dla słownika " ... once per run and writes nothing.
/// True when entries were handed over.
bool WypelnijSlownikWbudowany(const QString& klucz, int liczbaPozycji, PytaniaIKomunikaty& k,
                              const std::function<void(const SL_Item&)>& zapisz);

}  // namespace mir
