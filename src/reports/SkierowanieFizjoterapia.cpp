// The referral for physiotherapy treatments: the clinic's stamp box, the patient and diagnosis, up to three
// ordered treatments, the doctor's signature line and the grid in which each treatment given is signed.
#include "reports/SkierowanieFizjoterapia.h"

#include "data/stanowiska/Stanowiska.h"
#include "data/uslugi/UslugiFormularzy.h"
#include "data/util/Teksty.h"
#include "print/TFormCreateWydruk.h"

#include <QtGui/QTextTable>

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;
using mir::druk::StronaKomorki;

namespace mir::raporty {

namespace {

// Names with t are text styles and names with p are paragraph styles. Where a paragraph style is
// expected, -1 keeps the text in the current paragraph.
constexpr int tNormalny = 0, tStopka = 3, tTabela = 10, tTabelaPogrubiony = 11, tPogrubiony = 14,
              tDoWypelnienia = 15, tMaly = 17;
constexpr int pSrodek = 1, pLewy = 2, pPrawy = 3;

const QColor kSzary(128, 128, 128);

// Works on a single cell, so the stamp box can have a visible frame while the cells on both sides
// of it have width 0.
void Krawedzie(QTextTable* t, int w, int k, const KrawedzKomorki& krawedz)
{
    for (StronaKomorki s : {StronaKomorki::Gora, StronaKomorki::Dol, StronaKomorki::Lewa, StronaKomorki::Prawa})
        TFormCreateWydruk::UstawKrawedz(t, w, k, s, krawedz);
}

// N is deduced from the braced list, so {50, 300, 350} sets columns 0 to 2. The list must not be
// longer than the table has columns.
template <std::size_t N>
void Szerokosci(QTextTable* t, const double (&szerokosci)[N])
{
    for (int k = 0; k < int(N); ++k)
        TFormCreateWydruk::UstawSzerokoscKolumny(t, k, szerokosci[k]);
}

// The frame of the treatment table and of the record grid: neighbours share one line.
void RamkaTabeli(QTextTable* t)
{
    // format() returns a copy, so none of the changes below reach the table until setFormat()
    // hands it back.
    QTextTableFormat tf = t->format();
    // The table draws no outer border of its own; the visible lines come from the cell borders set
    // at the end.
    tf.setBorder(0);
    tf.setBorderBrush(kSzary);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    t->setFormat(tf);
    TFormCreateWydruk::UstawKrawedzieWszystkich(t, KrawedzKomorki{1});
}

// A label in bold and its value on the same line; a value of several lines goes on in paragraphs of its own.
void Pozycja(const Miejsce& m, const QString& etykieta, const QString& wartosc)
{
    // The label opens a left-aligned paragraph and the value joins it through -1. The last
    // argument styles the paragraphs that a value with line breaks goes on into.
    TFormCreateWydruk::DodajTekst(m, etykieta, tTabelaPogrubiony, pLewy);
    TFormCreateWydruk::DodajLinie(m, wartosc, tTabela, -1, pLewy);
}

}  // namespace

// The settings win whenever anything is left of them after trimming. If both sources are empty the
// result is empty, and the stamp box then shows just its caption.
QString NaglowekPieczeci(const QStringList& linieUstawien, const QString& naglowekStanowiska)
{
    const QString ustawienia = mir::PrzytnijOdstepy(linieUstawien.join(QLatin1Char('\n')));
    if (ustawienia.isEmpty() && !naglowekStanowiska.isEmpty())
        return mir::PrzytnijOdstepy(naglowekStanowiska);
    return ustawienia;
}

// Name and address come ready-made from the dialog; the other texts are read by control name from
// one snapshot taken at the start.
DaneSkierowaniaFizjoterapia DaneZDialogu(const uslugi::TFormMedycynaPracy& dialog)
{
    const uslugi::MigawkaFormularza m = dialog.Migawka();
    // The names must match the dialog's controls letter for letter, including spellings such as
    // "Rodzja". The lambda holds m by reference, so it must not outlive this function.
    const auto t = [&m](const char* nazwa) { return m.Tekst(QString::fromLatin1(nazwa)); };
    DaneSkierowaniaFizjoterapia d;
    d.ImieNazwisko = dialog.PodajImieNazwisko();
    d.Adres = dialog.PodajAdres();
    d.Pesel = t("AdvEditPESEL");
    d.Rozpoznanie = t("MemoRozpoznanie");
    d.RozpoznanieKod = t("MemoRozpoznanieKod");
    d.Cel = t("CelZabiegow");
    // Position i here and position i in Okolice describe the same treatment; both are printed in
    // table column i + 2, so the two lists must keep the same order.
    d.Zabiegi = {t("AdvEditRodzjaZabiegu1"), t("AdvEditRodzjaZabiegu2"), t("AdvEditRodzjaZabiegu3")};
    d.Okolice = {t("AdvEditOkolice1"), t("AdvEditOkolice2"), t("AdvEditOkolice3")};
    return d;
}

// A blank edit gives an empty list, which keeps its number off the paper too. "a;b" gives two
// parts and leaves the third row of its column empty.
QStringList CzesciZabiegu(const QString& zabieg)
{
    // Only the whole edit is trimmed: a part keeps the blanks typed around its ";".
    if (mir::PrzytnijOdstepy(zabieg).isEmpty())
        return {};
    // The limit of three protects the table: parts go to rows 0 to 2, and a fourth, as in
    // "a;b;c;d", would land in row 3, which belongs to the body area.
    return ::PodzielTekstNaListe(zabieg, QLatin1Char(';')).mid(0, 3);
}

// Replaces whatever the form's document held. The form's ListaNaglowek and IdStanowiska must be
// set beforehand, because the stamp text is taken from them.
void PrzygotujSkierowanieFizjoterapia(TFormCreateWydruk& forma, const DaneSkierowaniaFizjoterapia& d)
{
    const QString tytul = QStringLiteral("Skierowanie na zabiegi fizjoterapeutyczne");
    // All four modes are switched off explicitly, so the result does not depend on what the form
    // was used for before.
    forma.UstawTrybOL9N14(false, false);
    forma.UstawTrybZleceniaWyrobow(false);
    forma.UstawTrybNiepelnosprawnosci(false);
    forma.UstawTrybPlikuPDF(false);
    forma.WyczyscDokument();
    forma.UstawLewyMargines(5);
    // Groups the whole composition into one change of the document. The block belongs to the
    // document and not to this temporary cursor, so every path from here on must reach
    // endEditBlock() below.
    QTextCursor(&forma.RichViewEdit1).beginEditBlock();
    forma.TytulDokumentu = tytul;
    forma.DodajNaglowek(true, QString(), QString(), false);
    const Miejsce cialo(&forma.RichViewEdit1);

    // The stamp box, and the place, date and title beside it.
    QTextTable* naglowek = TFormCreateWydruk::DodajTabele(cialo, 1, 3, 700);
    // The widths add up to the table's 700. The empty 50 on the left returns in the patient and
    // treatment tables, so their contents start at the same indent.
    Szerokosci(naglowek, {50, 300, 350});
    Krawedzie(naglowek, 0, 0, KrawedzKomorki{0});
    Krawedzie(naglowek, 0, 2, KrawedzKomorki{0});
    Krawedzie(naglowek, 0, 1, KrawedzKomorki{1, kSzary});
    const Miejsce pieczec(naglowek, 0, 1);
    // -1 puts the first line into the paragraph a new cell already has; opening another would
    // leave an empty line at the top of the box.
    TFormCreateWydruk::DodajLinie(
        pieczec, NaglowekPieczeci(forma.ListaNaglowek, ListaWszystkichStanowisk.NaglowekStopka(forma.IdStanowiska, true)),
        tTabelaPogrubiony, -1, pSrodek);
    TFormCreateWydruk::DodajTekst(pieczec, QString(), tMaly, pSrodek);
    TFormCreateWydruk::DodajTekst(pieczec, QStringLiteral("Pieczęć nagłówkowa z numerem umowy z NFZ"), tMaly, pSrodek);
    // The stamp's first line was added without a paragraph style of its own, so the cell is
    // centred as a whole once its text is in.
    TFormCreateWydruk::UstawStylAkapitowKomorki(naglowek, 0, 1, pSrodek);
    // With the text aligned to the bottom, spare height collects above it and the caption stays at
    // the lower edge.
    TFormCreateWydruk::UstawWysokoscKomorki(naglowek, 0, 1, 90);
    TFormCreateWydruk::UstawWyrownaniePionowe(naglowek, 0, 1, Qt::AlignBottom);
    const Miejsce prawa(naglowek, 0, 2);
    TFormCreateWydruk::DodajTekst(prawa, forma.MiejsceIData(), tNormalny, pPrawy);
    // Empty texts such as this one add blank paragraphs as vertical spacing.
    TFormCreateWydruk::DodajTekst(prawa, QString(), tNormalny, pPrawy);
    TFormCreateWydruk::DodajTekst(prawa, tytul, tPogrubiony, pSrodek);
    TFormCreateWydruk::DodajTekst(prawa, QString(), tNormalny, pPrawy);
    TFormCreateWydruk::DodajTekst(prawa,
                                  QStringLiteral("Brak chorób oraz innych czynników mogących mieć istotny wpływ na "
                                                 "proces rehabilitacji lub na postępowanie fizjoterapeutyczne."),
                                  tNormalny, pSrodek);
    TFormCreateWydruk::DodajTekst(prawa, QString(), tNormalny, pPrawy);

    // The patient.
    QTextTable* pacjent = TFormCreateWydruk::DodajTabele(cialo, 1, 2, 650);
    // 50 + 600 makes the table's 650; column 0 stays empty and serves as the indent.
    Szerokosci(pacjent, {50, 600});
    TFormCreateWydruk::UstawKrawedzieWszystkich(pacjent, KrawedzKomorki{0});
    const Miejsce dane(pacjent, 0, 1);
    TFormCreateWydruk::DodajTekst(dane, QStringLiteral("Proszę o wykonanie zabiegów fizjoterapeutycznych u Pacjenta:"),
                                  tTabela, pLewy);
    Pozycja(dane, QStringLiteral("Imię i nazwisko:   "), d.ImieNazwisko);
    // Both PESEL pieces use -1 and so continue the line that ends with the name; the address below
    // opens the next paragraph.
    TFormCreateWydruk::DodajTekst(dane, QStringLiteral("      PESEL:   "), tTabelaPogrubiony, -1);
    TFormCreateWydruk::DodajTekst(dane, d.Pesel, tTabela, -1);
    Pozycja(dane, QStringLiteral("Adres zamieszkania:   "), d.Adres);
    // The data structure has no value for this label, so it is printed alone and the diagnosis
    // starts a new paragraph.
    TFormCreateWydruk::DodajTekst(dane, QStringLiteral("Gmina:   "), tTabelaPogrubiony, pLewy);
    Pozycja(dane, QStringLiteral("Rozpoznanie: "), d.Rozpoznanie);
    Pozycja(dane, QStringLiteral("ICD-10: "), d.RozpoznanieKod);
    Pozycja(dane, QStringLiteral("Cel zabiegów (określenie dysfunkcji): "), d.Cel);

    // The treatments, one column each.
    QTextTable* zabiegi = TFormCreateWydruk::DodajTabele(cialo, 4, 5, 680);
    // 50 + 150 + 3 × 160 = 680, the width given to the table.
    Szerokosci(zabiegi, {50, 150, 160, 160, 160});
    RamkaTabeli(zabiegi);
    // The order is tied to the rows: the first three match the order of the parts from
    // CzesciZabiegu, and the last is the row of body areas.
    const QString etykiety[] = {QStringLiteral("Rodzaj zabiegów:"), QStringLiteral("Ilość powtórzeń/czas zabiegu:"),
                                QStringLiteral("Parametry:"), QStringLiteral("Okolica ciała:")};
    for (int w = 0; w < 4; ++w) {
        // Must come after RamkaTabeli, which gives every cell a border; the other way round the
        // indent column would be framed again.
        Krawedzie(zabiegi, w, 0, KrawedzKomorki{0});
        TFormCreateWydruk::DodajTekst(Miejsce(zabiegi, w, 1), etykiety[w], tTabela, -1);
    }
    // Treatment z goes to column z + 2, after the indent and the row labels. "laser;10 x;5 J"
    // typed as the second treatment fills column 3 with "2) laser", "10 x" and "5 J" from the top.
    for (int z = 0; z < 3; ++z) {
        const QStringList czesci = CzesciZabiegu(d.Zabiegi[z]);
        for (int w = 0; w < czesci.size(); ++w)
            TFormCreateWydruk::DodajTekst(Miejsce(zabiegi, w, z + 2),
                                          (w == 0 ? QString::number(z + 1) + QStringLiteral(") ") : QString()) + czesci[w],
                                          tTabela, -1);
        // Printed whether or not the treatment has any parts, so an area typed alone still
        // appears, without a number above it.
        TFormCreateWydruk::DodajTekst(Miejsce(zabiegi, 3, z + 2), d.Okolice[z], tTabela, -1);
    }

    // The doctor signs on a dotted line.
    TFormCreateWydruk::DodajTekst(cialo, QString(), tNormalny, pSrodek);
    QTextTable* podpis = TFormCreateWydruk::DodajTabele(cialo, 1, 2, 770);
    // 520 + 250 = 770; the empty left column pushes the signature to the right.
    Szerokosci(podpis, {520, 250});
    const Miejsce lekarz(podpis, 0, 1);
    // The 48 blanks carry the dotted line, which the text style draws, so their number sets its
    // length.
    TFormCreateWydruk::DodajTekst(lekarz, QString(48, QLatin1Char(' ')), tDoWypelnienia, pSrodek);
    TFormCreateWydruk::DodajTekst(lekarz, QStringLiteral("Pieczęć i podpis lekarza"), tStopka, pSrodek);

    // The record grid: three groups of five columns, 36 slots in all, between two narrow separators.
    TFormCreateWydruk::DodajTekst(cialo, QString(), tNormalny, pSrodek);
    // One heading row and 12 rows to sign; 17 columns are 3 × 5 plus the two separators. No width
    // is given here because it is summed up from the columns below.
    QTextTable* siatka = TFormCreateWydruk::DodajTabele(cialo, 13, 17);
    RamkaTabeli(siatka);
    // Indexed by the position within a group, 0 to 4. Position 5 is a separator and has no
    // heading, so the loop must skip it before reading this array.
    const QString kolumny[] = {QStringLiteral("data"), QStringLiteral("rodzaj zabiegu (kod)"),
                               QStringLiteral("czas trwania (min)"), QStringLiteral("Podpis wykonują- cego"),
                               QStringLiteral("Podpis pacjenta")};
    // The signature heading's column is wider than the others' 48: "wykonują-" set in Tahoma needs about
    // 60 px, and in a narrower column it would break inside the word instead of at its hyphen.
    double suma = 0;
    for (int k = 0; k < 17; ++k) {
        // Six columns make one period, five of a group and a separator. Columns 5 and 11 give 5,
        // while the last column, 16, gives 4, so the grid ends without a separator.
        const int wGrupie = k % 6;
        // A group takes 30 + 48 + 48 + 62 + 48 = 236, so three groups and two separators of 2 come
        // to 712.
        const double szerokosc = wGrupie == 5 ? 2 : wGrupie == 0 ? 30 : wGrupie == 3 ? 62 : 48;
        TFormCreateWydruk::UstawSzerokoscKolumny(siatka, k, szerokosc);
        // Added before separators are skipped, because their width counts towards the table's too.
        suma += szerokosc;
        if (wGrupie == 5)
            continue;
        TFormCreateWydruk::DodajTekst(Miejsce(siatka, 0, k), kolumny[wGrupie], tTabela, -1);
        TFormCreateWydruk::UstawStylAkapitowKomorki(siatka, 0, k, pSrodek);
    }
    // Starts from the table's current format, since setFormat() replaces it whole; a fresh one
    // would drop the frame and the column widths set above.
    QTextTableFormat tf = siatka->format();
    tf.setWidth(QTextLength(QTextLength::FixedLength, suma));
    siatka->setFormat(tf);
    // One cell per row is enough, as a row is as high as its tallest cell. Row 0 is left out and
    // takes its height from the headings.
    for (int w = 1; w < 13; ++w)
        TFormCreateWydruk::UstawWysokoscKomorki(siatka, w, 0, 32);
    for (int k : {5, 11}) {
        // Merging first makes the strip a single cell, so clearing its top and bottom removes the
        // lines at both ends of the grid and the three groups look like separate tables.
        TFormCreateWydruk::ScalKomorki(siatka, 0, k, 13, 1);
        TFormCreateWydruk::UstawKrawedz(siatka, 0, k, StronaKomorki::Gora, KrawedzKomorki{0});
        TFormCreateWydruk::UstawKrawedz(siatka, 0, k, StronaKomorki::Dol, KrawedzKomorki{0});
    }

    // Closes the block opened at the start, through another temporary cursor on the same document,
    // so that the formatting below works on the finished content.
    QTextCursor(&forma.RichViewEdit1).endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

}  // namespace mir::raporty
