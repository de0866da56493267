#pragma once
// The visit window's field filling without its widgets: text inserted at a caret, drugs appended to a
// prescription, when a dictionary opens, what "Z poprzedniej" copies and the queries of the rows it copies.
#include "visits/SlownikWybor.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace mir {

/// As WstawPrzyKursorze, for a text whose caret counts a CR LF pair as one character (a rich edit's): the
/// pairs of the text and of the insertion become CR first, so that the caret and the text agree.
WstawienieDoMemo WstawWOpisiePrzyKursorze(const QString& tekst, int kursor, const QString& wstawka, bool kursorZa);

/// One drug as the dictionary dialog hands it back.
struct LekZeSlownika {
    QString Nazwa;
    QString Odplatnosc;  ///< payment level; empty means full payment
    QString Opakowanie;
    QString Dawkowanie;
};

/// The drugs of one dictionary choice, zipped from the dialog's parallel lists (a missing item is empty).
QList<LekZeSlownika> LekiZWyniku(const uslugi::WynikSlownika& wynik);

/// The prescription's lines after appending `leki`: each drug with a name, after an empty line when the
/// prescription already holds text, as its name, its payment ("Odpłatność: 100%" when `pelnaOdplatnosc`),
/// its pack and "S. " + its dosage, the last two only when given. The text is trimmed before each drug.
QString DopiszLeki(const QString& recepta, const QList<LekZeSlownika>& leki, bool pelnaOdplatnosc);

/// Whether inserting drugs asks "Osoba bez uprawnień. Czy zmienić odpłatność na 100%?": the insurance
/// check is on and its status is known and grants no rights.
bool PytacOPelnaOdplatnosc(bool ewusAktywny, const QString& statusEwus);

/// Whether a dictionary of the descriptions, recommendations or drugs (Tags 2 to 4) opens: always from its own
/// button or into an empty field, otherwise only with AutoSlownik.
bool OtworzycSlownik(bool autoSlownik, bool celPusty, bool wlasnyPrzycisk);

/// What a "Z poprzedniej" item copies, by its Tag (5 does every other) and this visit's form kind.
struct PlanKopii {
    bool ZapiszNajpierw = false;  ///< a new visit is validated and saved before rows are copied
    bool Opis = false;
    bool Rozpoznania = false;        ///< the ICD-10 rows
    bool RozpoznaniaWlasne = false;  ///< the clinical diagnoses text
    bool Zalecenia = false;
    bool Recepty = false;
};
PlanKopii PlanKopiiZPoprzedniej(int tag, int rodzajFormularza, bool nowaWizyta);

/// How the previous visit's description fills this one.
enum class KopiaOpisu {
    Nic,         ///< a form of another kind: nothing is filled
    Formularz,   ///< the form's controls are filled from the form text
    Tekst,       ///< the text goes into the description unchanged
};
/// `typFormularza` is the FORM_TYPE of the previous description ("" for plain text).
KopiaOpisu KopiaOpisuZPoprzedniej(const QString& typFormularza, int rodzajFormularza);

/// The query of the rows KopiujPozycjeWizyty copies: the diagnoses (typ_proc 1000 to 1099) or the procedures
/// (below 1000) of a visit, or the one row `idPozycji` when it is not -1; the id is a bound parameter.
struct ZapytanieKopii {
    QString Sql;
    QVariantList Parametry;
};
ZapytanieKopii ZapytanieKopiiPozycji(bool rozpoznania, int idWizyty, int idPozycji);

}  // namespace mir
