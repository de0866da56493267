#pragma once
// Form kinds of description templates, the template code text, the samples put into a template's text
// (own results form, echocardiography form, questionnaire questions) and the query of the template list.
//
// The own results form text itself (its "FORM" line, CZESCI, WIERSZE and POZ_p_r_... keys) is read and
// written by print/FormularzWynikow, which the procedure form and the printouts share.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtCore/QVector>

struct SzablonOpisu;

namespace mir {
class PytaniaIKomunikaty;
}

/// The procedure part (`procedura` true) or the ICD-10 part of the template's code text. Without both
/// markers the procedure part is the whole text as it stands and the ICD-10 part is empty; otherwise the
/// procedure part lies between "P:" and "R:" and the ICD-10 part follows "R:" (at most 1000 characters),
/// both trimmed.
QString KodZSzablonu(const SzablonOpisu& szablon, bool procedura);
QString KodZSzablonu(const QString& kod, bool procedura);

/// The code text a template stores: "P:" + trimmed procedure code + " R:" + trimmed ICD-10 code.
QString KodSzablonu(const QString& procedura, const QString& icd10);

namespace szablony {

/// One form kind: its number (SZABLONY_OPISOW.TYP, procedury.typ_proc), its name in the editor's kind
/// list and its text in the template list.
struct RodzajFormularza {
    int Numer;
    QString Nazwa;
    QString NaLiscie;
};

/// The 19 kinds in the order of the editor's list.
const QVector<RodzajFormularza>& RodzajeFormularzy();
/// Position of the kind in RodzajeFormularzy(), -1 when the number is not a kind.
int PozycjaRodzaju(int numer);
/// What the template list shows for a kind number: "TEKST", "ZGODA", "RODO", "ZGODA - ANKIETA",
/// "DOKUMENT", and "FORM" for any other number.
QString TekstRodzajuNaLiscie(int numer);

inline constexpr int kRodzajTekst = 0;
inline constexpr int kRodzajZgoda = 100;
inline constexpr int kRodzajRodo = 110;
inline constexpr int kRodzajAnkieta = 160;
inline constexpr int kRodzajDokument = 200;
inline constexpr int kRodzajFormularzWlasny = 1;

/// The text of a template of a predefined form (kinds 2 to 14).
QString TekstPredefiniowany();
/// The own results form sample put into the text when kind 1 is chosen; lines joined by CR LF.
QString PrzykladFormularzaWlasnego();
/// The echocardiography form sample; lines joined by CR LF.
QString PrzykladFormularzaEcho();

/// One entry of the questionnaire question menu: its caption ("-" a separator) and number.
struct PozycjaMenuAnkiety {
    QString Podpis;
    int Numer;
};
inline constexpr int kSeparatorAnkiety = 1000;
inline constexpr int kPomocAnkiety = 2000;
/// The entries in menu order.
const QVector<PozycjaMenuAnkiety>& MenuAnkiety();
/// The sample lines of a question number, ending with an empty line; none for a number without a sample.
QStringList LiniePytaniaAnkiety(int numer);
/// Every line of the list followed by CR LF.
QString TekstZLinii(const QStringList& linie);

/// `tekst` with `wstawka` put in at `kursor` (the start of any selection, which stays): a line break
/// (`nowaLinia`) goes first when the caret is past the start and the character before it ends no line.
/// `*nowyKursor`, when given, is set after the inserted text.
QString WstawPytanieAnkiety(const QString& tekst, int kursor, const QString& wstawka,
                            const QString& nowaLinia = QStringLiteral("\r\n"), int* nowyKursor = nullptr);

/// Opens the questionnaire help page `adres` (the settings' PomocAnkietyAdres): only an https address goes
/// to the browser. An empty address says "Nie zdefiniowano adresu strony pomocy."; any other address is
/// refused with the browser opener's message. True when opened.
bool OtworzPomocAnkiety(const QString& adres, mir::PytaniaIKomunikaty* komunikaty = nullptr);

/// What the template list filters by.
struct FiltrSzablonow {
    QString NazwaSzablonu;  ///< prefix of NAZWA_SZAB, taken literally
    QString NazwaWizyty;    ///< prefix of NAZWA_WIZYTY, taken literally
    bool Wybor = false;     ///< choose mode
    bool Zgody = false;     ///< only kind 100
    bool Dokumenty = false; ///< only kind 200
    bool Psychiatryczne = false;  ///< kinds 13, 14 and 15 shown too
    bool Rodo = false;      ///< only kind 110
    bool Ankiety = false;   ///< only kind 160
    int KolumnaSortowania = -1;   ///< the column last clicked (0-based over the nine), -1 none
    bool Malejaco = false;        ///< its direction
};

/// The list's select with its parameters appended to `parametry`.
QString ZapytanieSzablonow(const FiltrSzablonow& f, QVariantList& parametry);

/// Fields of the list's nine columns, in order (the price column shows KWOTAZLGR).
const QStringList& PolaKolumnSzablonow();
/// The sort clause for a click on column `kolumna` (0-based over the nine columns): " order by " + field
/// + " asc"/" desc", the price column by KWOTA and then KWOTA_GR; "" for any other column.
QString SortowanieSzablonow(int kolumna, bool malejaco);

/// The kind "Dodaj" gives a new template under the list's switches (a later switch in this order wins:
/// documents, consents, data protection, consent forms).
int RodzajNowegoSzablonu(const FiltrSzablonow& f);

}  // namespace szablony
