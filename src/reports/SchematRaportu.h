#pragma once
// What the examination result reports share: the opening of every report, values with their units, the
// kinds of printed rows (section headings, value rows, side blocks, conclusions, table sections), the result
// table with its six row layouts and the writer of texts with superscript units. A report composes into
// the body of the document form; the values come from a form record, read only.
#include "print/TFormCreateWydruk.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QTextFormat>

#include <array>
#include <optional>

class QTextTable;

namespace mir {
class RaportForm;
}

namespace mir::raporty {

/// The horizontal inner margin of the result table's cells, on the table's format, in px.
constexpr int MarginesKomorekTabeli = QTextFormat::UserProperty + 200;

/// The report's body, where its builder writes.
mir::druk::Miejsce Cialo(TFormCreateWydruk& forma);

/// A note: every line of `tekst` a paragraph of style 2 in text style 10; nothing for an empty text.
void DodajNotatke(TFormCreateWydruk& forma, const QString& tekst);

/// The printed phrase of an item (OpisWartosciPola), without the line break that ends a stored
/// multi-line value.
QString Fraza(const mir::RaportForm& raport, const QString& klucz);

/// The opening: the drawn-form flags and the body cleared, the document title, the page header, the
/// examination date, the title, the device line ("Aparat: " and the raw "Specjalnosc", only with
/// `aparat`), the name and the birth date. Opens the body's one edit, which ZakonczRaport closes.
void OtworzRaport(TFormCreateWydruk& forma, const mir::RaportForm& raport, const QString& tytul,
                  const QString& pacjent, const QString& dataUrodzenia, const QString& dataBadania, bool aparat);
/// The same opening with `liniaAparatu` in place of the device line, none without it.
void OtworzRaport(TFormCreateWydruk& forma, const QString& tytul, const QString& pacjent, const QString& dataUrodzenia,
                  const QString& dataBadania, const std::optional<QString>& liniaAparatu);

/// "" for an empty phrase; otherwise five blanks, the label, a blank, the phrase and the unit part: nothing
/// for no unit, the unit itself when it begins with "%" or ".", else a blank and the unit.
QString WartoscZJednostka(const mir::RaportForm& raport, const QString& etykieta, const QString& klucz,
                          const QString& jednostka);

/// A section whose heading prints at most once, before the first of its blocks that prints.
struct Sekcja {
    QString Naglowek;
    bool Wydrukowana = false;
};

/// The heading of the section unless already printed: an empty text in `stylPustejLinii` as a centred
/// paragraph (none for -1), then the heading in bold.
void NaglowekSekcji(TFormCreateWydruk& forma, Sekcja& sekcja, int stylPustejLinii = 12);

/// A value row: the text trimmed, in its own paragraph; nothing when that leaves it empty.
void WierszWartosci(TFormCreateWydruk& forma, const QString& wartosc);

/// One side of a paired vessel: its label, the phrase that continues the label's line, its value rows
/// (values with units, untrimmed).
struct BlokStrony {
    QString Etykieta;
    QString Fraza;
    QStringList Wiersze;
};

/// Prints the block when its phrase or one of its rows has text, the section's heading first; false when
/// nothing printed.
bool DodajBlokStrony(TFormCreateWydruk& forma, Sekcja& sekcja, const BlokStrony& blok, int stylPustejLinii = 12);

/// The conclusions of item `klucz`: the empty line in `stylPustejLinii` (none for -1), the heading and the
/// text, when there is one.
void DodajWnioski(TFormCreateWydruk& forma, const mir::RaportForm& raport, const QString& klucz,
                  int stylPustejLinii = 12, const QString& naglowek = QStringLiteral("WNIOSKI"));

/// The end of every report: the body's edit that OtworzRaport began closed, then the body laid out at the
/// page's text width.
void ZakonczRaport(TFormCreateWydruk& forma);

/// The result table at the end of the body: one empty row of `kolumny` cells, which the rows appended by
/// DodajWierszTabeli follow.
QTextTable* NowaTabelaWynikow(TFormCreateWydruk& forma, int kolumny);

/// Appends one row in layout 1 to 6 when the layout's condition holds; sets the table's frame at every call.
void DodajWierszTabeli(int uklad, QTextTable* tabela, const std::array<QString, 8>& c);

/// The end of a table section: a table without a data row (no appended row, or with `wierszNaglowkowy` only
/// its heading row) is removed, else its first empty row. When the table stays or the note has text, the
/// section's heading (under an empty line in `stylPustejLinii`, none for -1) goes before the table and the
/// note after it. Returns the table, or null when removed.
QTextTable* ZakonczSekcjeTabeli(TFormCreateWydruk& forma, Sekcja& sekcja, QTextTable* tabela, bool wierszNaglowkowy,
                                const QString& notatka, int stylPustejLinii = 12);

/// Adds a text with every "cm2" and "s^2" written with a superscript 2: parts on one line, the first part
/// starting a paragraph of style `pierwszy`. Without a mark the text is added whole, as lines when `dalsze`
/// is not -1.
void DodajTekstZIndeksemGornym(const mir::druk::Miejsce& gdzie, const QString& tekst, int styl, int pierwszy,
                               int dalsze);

}  // namespace mir::raporty
