#pragma once
// Questionnaires, consents and similar documents that a patient fills in and signs on a tablet are
// written as plain text in a small line-oriented markup, kept as description templates. The parser here
// turns such a text into an ordered list of items (plain lines and questions with their options, scoring
// and formatting); it draws nothing itself, the document layout does.
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QVector>

struct SignField;

namespace mir {
class PytaniaIKomunikaty;
}

/// The no-break space appended before the "*" of a required question, so the mark never wraps alone.
inline constexpr QChar TwardaSpacja = QChar(0x00A0);

/// One option of a choice question.
struct AnkietaItemPart {
    QString Tekst;             ///< the option text, markers removed
    double Wysokosc = 0;       ///< measured by the layout
    bool PoleTekstowe = false; ///< carries a free-text input ("[TEXT]")
    bool Zaznaczona = false;   ///< preselected ("[S]")
    int Punkty = -1;           ///< -1 when the question is not scored
    bool MaPunkty = false;

    /// Reads an option line: trimmed, then "[TEXT]" and "[S]". Either marker is looked for anywhere,
    /// but its length is cut from the start, so the markers belong at the start in that order.
    void CzytajTekst(const QString& linia);
    /// Option `i` of `n`: `od` + i rising, `od` + (n - 1 - i) falling.
    void UstawPunkty(int i, int n, bool rosnaco, int od);
};

/// One line of the markup: a plain line (empty `Znacznik`) or a question with its options.
struct AnkietaItem {
    QString Znacznik;           ///< the tag as written, e.g. "[Q-G-RADIO-R]"
    QString KierunekOdpowiedzi; ///< "H" or "V" for single choice; empty otherwise
    QString Tekst;
    QString Wartosc;            ///< prefilled value of a text or check question
    QString Rodzic;             ///< parent form field of a text or check question
    double WysokoscTekstu = 0;  ///< measured by the layout
    bool Formatowanie = false;  ///< the line carried a formatting prefix; the next three count only then
    bool Pogrubienie = false;
    int Wyrownanie = 0;         ///< 0 left, 1 centre, 2 right
    int RozmiarCzcionki = 12;   ///< 6..40
    bool Punktowane = false;    ///< the next two count only then
    int PunktyOd = 0;
    bool Rosnaco = false;
    QVector<AnkietaItemPart> Odpowiedzi;

    /// Applies a formatting prefix ("[B-22-C]": bold, size, alignment) when `Tekst` carries one: longer
    /// than eight characters, "[" first and "]" eighth. The prefix is cut off, the rest kept untrimmed.
    void CzytajFormatowanie();
    /// Marks the question scored from `od`, rising or falling, and removes every `znacznik` from the text.
    void UstawPunktacje(const QString& znacznik, int od, bool rosnaco);
    /// Appends the option read from `linia`.
    void DodajOdpowiedz(const QString& linia);
};

/// Tag classes; exact, case-sensitive comparison.
bool JestGrupaJednokrotnegoWyboru(const QString& znacznik);
bool JestGrupaWyboru(const QString& znacznik);
bool JestPolemTekstowym(const QString& znacznik);
bool JestPolemWyboru(const QString& znacznik);
bool JestWymagane(const QString& znacznik);

class Ankieta {
public:
    QString Nazwa;
    QVector<AnkietaItem> Pytania;
    double WysokoscWiersza = 0; ///< the layout's own; the parser leaves it alone

    /// Replaces the content by the parse of `znaczniki`. "[Q-FILE]" inserts are read only from
    /// `folderWstawek`: a name that could leave it (separators, "..", ":", control characters, a link
    /// pointing outside) counts as missing, as does every insert when no folder is given. A missing insert
    /// is reported through `komunikaty` (message boxes when null) and parsing goes on.
    void Wczytaj(const QString& nazwa, const QString& znaczniki, const QString& folderWstawek,
                 mir::PytaniaIKomunikaty* komunikaty = nullptr);
    void Wyczysc();
    void DodajPytanie(const AnkietaItem& pytanie);
};

/// The one questionnaire every document is parsed into.
extern Ankieta gAnkieta;

/// Fills `pole` for one form field of a questionnaire: the name is question number, option number,
/// "item" and the kind ("00itemradio"); a check box is ticked only by the value "Y" or "T"; a text area
/// takes the value; with `grupa` the value becomes the question's group tag "item_" + question number.
void UstawPoleAnkiety(SignField& pole, int strona, const QString& rodzaj, int nrPytania, int nrOdpowiedzi,
                      bool wymagane, const QString& etykieta, const QString& wartosc, const QRect& prostokat,
                      bool grupa);
