/*
 * Composes the negative and the periodic ruling of occupational medicine into the document form's
 * body, each from the same dialog snapshot. Text is only appended, so the order of the calls is
 * the order on the page: the document is started, the shared head is written, the builder adds its
 * own finding, and the shared ending closes the document. The head serves both rulings because a
 * table of control names tells it which tab's fields to read.
 */
#include "reports/OrzeczeniaMedycynyPracy.h"

#include <QtGui/QTextTable>

namespace mir::raporty {

using mir::druk::Miejsce;

namespace {

/// The controls that the two rulings read from their own tabs.
struct Kontrolki {
    // Each field holds a control's name, not its text. It is the key that Tekst looks up in the
    // snapshot, so an odd spelling has to stay as long as the dialog's control carries it.
    const char* rodzaj;
    const char* numer;
    const char* rok;
    const char* skierowanie;
    const char* praca;
};

// Initialised by position, in the order kind, number, year, referral, workplace. All the members
// are plain strings, so two swapped names would still compile and print in each other's place.
constexpr Kontrolki kNegatywne{"AdvComboBoxAdvEditZLNegRokRodzaj", "AdvEditZLNegNumer", "AdvEditZLNegRok",
                               "AdvEditZLNegSkierowanie", "MemoZLNPraca"};
constexpr Kontrolki kOkresowe{"AdvComboBoxBORodzjaBadania", "AdvEditBONumer", "AdvEditBORok", "AdvEditBOBadanieZDnia",
                              "MemoBOPraca"};

// The head of both rulings down to the workplace: stamp, kind of examination, number, referral date, legal
// basis and the person.
void DodajGlowe(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane, const Kontrolki& k,
                const QString& podstawa, const QString& zatrudnienie)
{
    const uslugi::MigawkaFormularza& m = dane.Migawka;
    QTextDocument* d = &forma.RichViewEdit1;
    DodajPieczec(forma, 4, 88, {QStringLiteral("(oznaczenie podmiotu przeprowadzającego badanie lekarskie)")}, 250);
    // Each entry is a text, its text style and its paragraph style. Paragraph -1 continues the
    // current paragraph, which keeps the chosen kind on the line of its label; an empty text with
    // a paragraph style leaves a blank line.
    Wpisz(d, {{QStringLiteral("Rodzaj badania lekarskiego: "), 0, 3}, {Tekst(m, k.rodzaj), 1, -1},
              {QString(), 12, 1},
              {QStringLiteral("ORZECZENIE LEKARSKIE nr ") + Tekst(m, k.numer) + QStringLiteral(" / ") + Tekst(m, k.rok), 16, 1},
              {QString(), 0, 1},
              {QStringLiteral("wydane na podstawie skierowania na badania lekarskie z dnia ") + Tekst(m, k.skierowanie), 1, 1},
              {QString(), 12, 1}});
    TFormCreateWydruk::DodajLinie(d, podstawa, 0, 2, 2);
    // PESEL, name and address don't go through `k`, as both rulings take them from the same place.
    // The last entry differs: the negative ruling passes a fixed word, the periodic one the text
    // chosen in its combo box.
    Wpisz(d, {{QString(), 12, 1},
              {QStringLiteral("Pan(i)  "), 0, 2}, {dane.ImieNazwisko, 14, -1},
              {QStringLiteral("nr PESEL **) "), 0, 2}, {Tekst(m, "AdvEditPESEL"), 14, -1},
              {QStringLiteral("zamieszkały(a) w "), 0, 2}, {dane.Adres, 14, -1},
              {zatrudnienie, 0, 2}});
    TFormCreateWydruk::DodajLinie(d, QStringLiteral("w "), 0, 2, 2);
    // The workplace comes from a memo and may have several lines: the first follows "w " in the
    // same paragraph (-1), further ones open paragraphs of style 2.
    TFormCreateWydruk::DodajLinie(d, Tekst(m, k.praca), 14, -1, 2);
}

// Signature and, on a page of its own, the instruction.
void DodajZakonczenie(TFormCreateWydruk& forma, const QString& pouczenie)
{
    // The left cell keeps blank room over its caption, as place and date are not filled in from
    // the data here.
    DodajTabeleDwuKomorek(&forma.RichViewEdit1,
                          {{QString(47, QLatin1Char(' ')), 15, 1}, {QStringLiteral("(miejscowość, data)"), 3, 1}},
                          {{QString(62, QLatin1Char(' ')), 15, 1},
                           {QStringLiteral("(pieczątka i podpis lekarza"), 3, 1},
                           {QStringLiteral("przeprowadzającego badanie lekarskie)"), 3, 1}});
    DodajStronePouczenia(forma, pouczenie, 12);
    // Closes what ZacznijDokumentMedycynyPracy opened, so a builder must add its content before
    // calling DodajZakonczenie.
    ZakonczDokumentMedycynyPracy(forma);
}

}  // namespace

void PrzygotujOrzeczenieNegatywne(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane)
{
    const uslugi::MigawkaFormularza& m = dane.Migawka;
    QTextDocument* d = &forma.RichViewEdit1;
    ZacznijDokumentMedycynyPracy(forma, QStringLiteral("Orzeczenie lekarskie - negatywne"));
    DodajGlowe(forma, dane, kNegatywne,
               QStringLiteral("W wyniku badania lekarskiego i oceny narażeń występujących na stanowisku pracy, "
                              "stosownie do art. 55 § 1, art. 201 § 2, art. 230 § 1 i art. 231 ustawy z dnia 26 "
                              "czerwca 1974 r. - Kodeks pracy (Dz. U. z 2016r. poz. 1666), orzeka się, co następuje:"),
               QStringLiteral("zatrudniony (a) "));
    Wpisz(d, {{QStringLiteral("na stanowisku "), 0, 2}, {Tekst(m, "AdvEditZLNStanowisko"), 14, -1},
              {QString(), 0, 1},
              {QStringLiteral("ze względu na: "), 0, 2}});
    // Every reason prints; those not ticked are struck out, as on the paper form.
    for (const char* powod : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"})
        TFormCreateWydruk::DodajTekst(d, QStringLiteral("- ") + Tekst(m, powod), WybierzStyl(Zaznaczona(m, powod), 0, 26), 2);
    Wpisz(d, {{QString(), 0, 1},
              {QStringLiteral("stał(a) się niezdolny(a) do wykonywania dotychczasowej pracy."), 0, 2},
              {QStringLiteral("W związku z powyższym konieczne jest przeniesienie do pracy na innym stanowisku na "
                              "okres"),
               0, 2}});
    // The period gets a line of its own between two blank ones. When the field is empty all three
    // are left out, so no gap opens before the remarks.
    const QString okres = Tekst(m, "AdvEditOkresNiezdolnosci");
    if (!okres.isEmpty())
        Wpisz(d, {{QString(), 0, 1}, {okres, 0, 1}, {QString(), 0, 1}});
    const QString uwagi = Tekst(m, "MemoZLNegUwagi");
    if (!uwagi.isEmpty())
        TFormCreateWydruk::DodajLinie(d, QStringLiteral("Uwagi lekarza: ") + uwagi, 0, 2, 2);
    Wpisz(d, {{QString(), 0, 1}, {QString(), 0, 1}});
    // The instruction is read from the document form, not from the dialog's snapshot; each ruling
    // has its own text there.
    DodajZakonczenie(forma, forma.MemoMedycynaPracyOLNegPouczenie);
}

void PrzygotujOrzeczenieOkresowe(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane)
{
    const uslugi::MigawkaFormularza& m = dane.Migawka;
    QTextDocument* d = &forma.RichViewEdit1;
    ZacznijDokumentMedycynyPracy(forma, QStringLiteral("Orzeczenie lekarskie - badanie okresowe"));
    DodajGlowe(forma, dane, kOkresowe,
               QStringLiteral("W wyniku badania lekarskiego i oceny narażeń występujących na stanowisku pracy, "
                              "stosownie do art. 43 pkt 2 i art. 229 § 4 ustawy z dnia 26 czerwca 1974 r. - Kodeks "
                              "pracy (Dz. U. z 2016r. poz. 1666), orzeka się, że:"),
               Tekst(m, "AdvComboBoxBO"));
    // The caption before the post is read from the dialog too, so the print follows whatever the
    // label shows there.
    Wpisz(d, {{Tekst(m, "LabelBOSt") + QLatin1Char(' '), 0, 2}, {Tekst(m, "AdvEditBOSt"), 14, -1}, {QString(), 0, 1}});

    // The three outcomes are tested one by one, and all of them print. The date of the next
    // examination belongs to the first only: when that is not ticked, its sentence is struck out
    // (style 26) and the date line is left out.
    if (Zaznaczona(m, "RadioButtonBOZdolny"))
        Wpisz(d, {{Tekst(m, "RadioButtonBOZdolny"), 14, 2},
                  {QStringLiteral("Data następnego badania okresowego "), 0, 3},
                  {Tekst(m, "AdvEdit2BOData"), 14, -1}});
    else
        Wpisz(d, {{Tekst(m, "RadioButtonBOZdolny"), 26, 2}});
    Wpisz(d, {{QString(), 0, 1},
              {Tekst(m, "RadioButtonBONieZdolny"), StylAlternatywy(Zaznaczona(m, "RadioButtonBONieZdolny"), 14), 2},
              {QString(), 0, 1}});
    // The symbol follows the date when this outcome is chosen: sentence, space, date, " /symbol
    // 23/". Otherwise the date is dropped and the symbol joins the sentence in one run, so that
    // both are struck out together.
    if (Zaznaczona(m, "RadioButtonBOUtracil"))
        Wpisz(d, {{Tekst(m, "RadioButtonBOUtracil"), 14, 2}, {QStringLiteral(" "), 0, -1},
                  {Tekst(m, "AdvEditBODataUtracenia"), 14, -1}, {QStringLiteral(" /symbol 23/"), 0, -1}});
    else
        Wpisz(d, {{Tekst(m, "RadioButtonBOUtracil") + QStringLiteral("  /symbol 23/"), 26, 2}});
    TFormCreateWydruk::DodajTekst(d, QString(), 0, 1);
    const QString uwagi = Tekst(m, "MemoBOUwagi");
    // Remarks of nothing but spaces or line breaks count as none, so the heading doesn't print
    // over an empty text.
    if (!uwagi.trimmed().isEmpty()) {
        TFormCreateWydruk::DodajTekst(d, QStringLiteral("Uwagi: "), 0, 2);
        TFormCreateWydruk::DodajLinie(d, uwagi, 14, 2, 2);
    }
    TFormCreateWydruk::DodajTekst(d, QString(), 0, 1);
    DodajZakonczenie(forma, forma.MemoMedycynaPracyBOPouczenie);
}

}  // namespace mir::raporty
