#pragma once
// What the occupational-medicine documents share: how a document starts and ends, the convention for
// printed alternatives, the recurring blocks (stamp box, place and date, signature tables, dotted fill-in
// edges, the instruction page), the fixed legal texts, and the way the document form calls a builder with
// what the occupational-medicine dialog holds. Each document is composed from its dialog's snapshot; no
// builder ever reads a widget, prints, shows or attaches anything.
#include "data/uslugi/MigawkaFormularza.h"
#include "print/BudowniczowieZewnetrzni.h"
#include "print/TFormCreateWydruk.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <initializer_list>

namespace mir::raporty {

/// The start of every occupational-medicine document: prescription mode off, an empty body on the
/// default page set-up, an empty page header (these forms carry no station header) and the title under
/// which a copy of the printout is registered.
void ZacznijDokumentMedycynyPracy(TFormCreateWydruk& forma, const QString& tytul);
/// The end: the body laid out at the width between the margins, which also draws the dotted fill-in
/// edges and gives cells their least heights.
void ZakonczDokumentMedycynyPracy(TFormCreateWydruk& forma);

/// `gdyTak` when the condition holds, else `gdyNie`.
int WybierzStyl(bool warunek, int gdyTak, int gdyNie);
/// The style of one printed alternative of an official form: the chosen one in `stylWybranej`; the others
/// struck out (26), or plain (0) where the chosen one is underlined (18) instead.
int StylAlternatywy(bool wybrana, int stylWybranej);

/// A control of the dialog's snapshot by its name: its text, whether it is ticked, its item index (-1 for
/// none).
inline QString Tekst(const uslugi::MigawkaFormularza& m, const char* kontrolka)
{
    return m.Tekst(QLatin1String(kontrolka));
}
inline bool Zaznaczona(const uslugi::MigawkaFormularza& m, const char* kontrolka)
{
    return m.Zaznaczona(QLatin1String(kontrolka));
}
inline int Indeks(const uslugi::MigawkaFormularza& m, const char* kontrolka)
{
    return m.Indeks(QLatin1String(kontrolka));
}

/// A piece of text as the documents give it: a line (`Akapit` >= 0 starts a paragraph of that style) or a
/// run (`Akapit` -1 continues the current one), in text style `Styl`.
struct Kawalek {
    QString Tekst;
    int Styl = 0;
    int Akapit = -1;
};
/// Adds the pieces in order.
void Wpisz(const mir::druk::Miejsce& gdzie, std::initializer_list<Kawalek> kawalki);

/// The stamp box of an issuing unit: a borderless 2 × 2 table. Cell (0, 0) holds, as centred lines in
/// style 17, `pustychLinii` empty lines, a line of `kropek` full stops and the caption lines; cell (1, 0)
/// is the empty stamp area, 50 px high and `szerokosc` px wide; the right column stays empty.
QTextTable* DodajPieczec(TFormCreateWydruk& forma, int pustychLinii, int kropek, const QStringList& podpis,
                         int szerokosc);

/// A 1 × 2 table of two cells' pieces (signature, place and date, fill-in lines), no lines drawn; a
/// width above 0 is the column's preferred width in px, below 0 in per cent of the table.
QTextTable* DodajTabeleDwuKomorek(const mir::druk::Miejsce& gdzie, std::initializer_list<Kawalek> lewa,
                                  std::initializer_list<Kawalek> prawa, double szerokoscLewej = 0,
                                  double szerokoscPrawej = 0);

/// Hides every side of every cell of the table.
void BezKrawedzi(QTextTable* tabela);
/// The top edge of a cell below the first row drawn as a dotted black fill-in line: the edge is made
/// visible and the table marked for the dotted drawing, which the end of the document applies.
void KropkowanaGora(QTextTable* tabela, int wiersz, int kolumna);

/// "[locality], dnia dd-MM-yyyy r.": the locality of the form's work station (or the program's, or the
/// prompt to fill one in), then the day.
QString MiejsceIDataDnia(const TFormCreateWydruk& forma, const QDate& dzien = QDate::currentDate());

/// The instruction page that closes a ruling or referral: an empty line in text style `stylPustejLinii`
/// (centred) that starts a new page, then the memo's text as justified lines in style 0.
void DodajStronePouczenia(TFormCreateWydruk& forma, const QString& memo, int stylPustejLinii);

/// Fills the document form's three fixed legal texts (MemoMedycynaPracyOLNegPouczenie,
/// MemoMedycynaPracyBOPouczenie, MemoMedycynaPracySkierowanie) from the library's resource, line for
/// line, empty lines included, joined by line feeds.
void UstawTekstyPouczen(TFormCreateWydruk& forma);
/// Empties them again.
void WyczyscTekstyPouczen(TFormCreateWydruk& forma);

/// What an occupational-medicine builder reads of the dialog: its snapshot, the person's name ("first
/// last") and address as the dialog joins them.
struct DaneMedycynyPracy {
    uslugi::MigawkaFormularza Migawka;
    QString ImieNazwisko;
    QString Adres;
};
using BudowniczyMedycynyPracy = void (*)(TFormCreateWydruk&, const DaneMedycynyPracy&);

/// The document form's member for a builder: it reads the program's occupational-medicine dialog at the
/// moment of the call; without the dialog the form says the module is not available.
mir::druk::BudowniczowieZewnetrzni::Prosty NaDialoguMedycynyPracy(BudowniczyMedycynyPracy budowniczy);

}  // namespace mir::raporty
