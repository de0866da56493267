#pragma once
// What passes between the visit window and the two outside programs: the e-prescription program (its
// request, as a Base64 argument of its command line, and its answer, read from the clipboard) and the
// invoicing program (the bill, put on the clipboard). Plain functions of plain values; the window reads its
// controls and the database and hands the values in.
#include "data/slowniki/TekstRachunku.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class SL_SlownikList;

namespace mir {

/// The patient's columns the request carries, as their texts (not trimmed).
struct PacjentEPrzekazania {
    QString Imie, Nazwisko, Miejscowosc, KodPocztowy, Ulica, Panstwo, NumerDomu, Plec, Pesel, DataUrodzenia,
        Telefon, InnyDokumentTyp, InnyDokumentPanstwo, InnyDokumentNumer;
};

/// Everything the request is built from.
struct ZadanieEPrzekazania {
    PacjentEPrzekazania Pacjent;
    QString KodOddzialu;              ///< the branch code sent (the patient's or the accepted default)
    QString StatusEwus;               ///< "" unless the eWUŚ check is on
    std::optional<QString> Profil;    ///< the station's; absent when the station is not found
    std::optional<int> AutoKopia;     ///< the station's (0, 10 or 20); absent when the station is not found
    bool Skierowanie = false;
    QString Opis, Zalecenia, Choroby, RozpoznanieKliniczne;
    QString Rozpoznanie1, Rozpoznanie2;  ///< "code name"; empty: the line is left out
};

/// One row of the diagnoses list as the request reads it.
struct WierszRozpoznaniaListy {
    bool TejWizyty = false;  ///< the row belongs to the visit being edited
    QString Kod, Nazwa;
    QString Informacja;  ///< holds "[G]" (main) or "[W]" (coexisting)
};

/// The longest argument handed to a program: Linux refuses a longer single argument.
inline constexpr int kNajdluzszyArgument = 128 * 1024;
/// The longest clipboard answer taken.
inline constexpr int kNajdluzszaOdpowiedz = 64 * 1024;
/// The largest referral file copied.
inline constexpr qint64 kNajwiekszyPlikSkierowania = 50LL * 1024 * 1024;

/// The value of `inny_dokument_typ` as the request sends it: 0 for an empty column, -1 or text that is no
/// number.
int TypInnegoDokumentu(const QString& kolumna);
/// A control's text as one line: trimmed, then CR LF, LF and CR each replaced by "#$#".
QString TekstJednowierszowy(const QString& tekst);
/// "code name" of the first main ("[G]") and the first coexisting ("[W]") row of this visit;
/// "" where there is none.
QPair<QString, QString> RozpoznaniaDoZadania(const QList<WierszRozpoznaniaListy>& wiersze);
/// The request lines, each "KEY=value", in their fixed order; control characters left in a value (a line
/// break in a name) are written as blanks, so no value adds a line.
QStringList LinieZadania(const ZadanieEPrzekazania& z);
/// The lines joined, CR LF after every line (the last too).
QString TekstZadania(const ZadanieEPrzekazania& z);
/// The text's CP1250 bytes in standard Base64 without line breaks.
QString KonwertujNaAnsi(const QString& tekst);
/// The program's arguments: "remote" and the encoded request.
QStringList ArgumentyEPrzekazania(const QString& zakodowane);

/// The drugs text of a prescription answer: the lines before the first line "ZALECENIA", joined with
/// CR LF, trimmed.
QString LekiZOdpowiedzi(const QString& odpowiedz);

struct WystawioneSkierowanie {
    QString Identyfikator, Plik, KodDostepu;
};
/// One answer line (trimmed first) read by position: the identifier between the five-character label and
/// "File:", the file between "File:" and "Pin:", the four characters after "Pin:" (blanks skipped).
/// Control characters are dropped from the identifier and the code.
WystawioneSkierowanie SkierowanieZLinii(const QString& linia);
/// Every line of the answer that is not blank.
QList<WystawioneSkierowanie> SkierowaniaZOdpowiedzi(const QString& odpowiedz);
/// The name a referral file is stored under: its last part after "/", "\" or ":", without control
/// characters; "" when nothing usable is left ("." or "..").
QString NazwaPlikuSkierowania(const QString& sciezka);
/// Copies a referral file into `folder`: the source must be an existing regular file (not a link),
/// readable and at most 50 MB. Stored under its own name, or under the first free "name_n" when that is
/// taken. The stored name, or "" with the reason in `blad`.
QString KopiujPlikSkierowania(const QString& zrodlo, const QString& folder, QString* blad = nullptr);

/// The program to start: the configured path when that file exists (a relative path taken against
/// `folderProgramu` in a portable copy); "" otherwise.
QString ZnajdzProgram(const QString& sciezka, bool przenosny, const QString& folderProgramu);

/// A procedure of the visit as the bill lists it.
struct ProceduraRachunku {
    QString Nazwa;
    int Zlote = 0, Grosze = 0;
};
/// The procedures of a visit's list (WczytajProcedury) as the bill lists them, in the list's order.
QList<ProceduraRachunku> ProceduryRachunku(const SL_SlownikList& lista);
/// The services of a visit's bill: the procedures in their order, then the visit itself (no grosze line)
/// unless `tylkoProcedury`; a visit without procedures always sends itself alone.
QList<UslugaRachunku> UslugiWizyty(const QList<ProceduraRachunku>& procedury, bool tylkoProcedury,
                                  const QString& nazwaWizyty, int kosztWizyty);

}  // namespace mir
