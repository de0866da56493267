/*
 * Composes the body of an examination report in the form's text document, in printing order.
 * OtworzRaport clears the form and begins one edit on the document, and ZakonczRaport ends that
 * edit and lays the body out, so the two must enclose the other calls. A Sekcja handed from call
 * to call remembers whether its heading is printed, which lets a section without content leave no
 * heading. A result table starts with a placeholder row, grows through DodajWierszTabeli and is
 * settled by ZakonczSekcjeTabeli, which removes it or puts the heading in front of it.
 */
#include "reports/SchematRaportu.h"

#include "data/raport/OpisyPol.h"
#include "data/raport/RaportForm.h"
#include "data/raport/RaportFormPomoc.h"
#include "data/util/Teksty.h"
#include "print/StylWydruku.h"

#include <QtGui/QTextCursor>
#include <QtGui/QTextTable>

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;
using mir::druk::StronaKomorki;

namespace mir::raporty {

namespace {

// Layouts 1 and 2 share cells, conditions and borders; 2 widens the first label of each half.
const std::array<double, 8> kSzerokosciUkladu1 = {135, 70, 40, 45, 160, 75, 40, 40};
// Each label and value pair keeps the sum it has in layout 1 (185 + 20 = 135 + 70 and 215 + 20 =
// 160 + 75), so both layouts are 605 px wide and their other columns line up.
const std::array<double, 8> kSzerokosciUkladu2 = {185, 20, 40, 45, 215, 20, 40, 40};
const std::array<double, 6> kSzerokosciUkladu3 = {90, 110, 90, 100, 115, 100};
const std::array<double, 6> kSzerokosciUkladu4 = {170, 85, 85, 85, 85, 85};
const std::array<double, 5> kSzerokosciUkladu5 = {140, 85, 65, 160, 140};
const std::array<double, 5> kSzerokosciUkladu6 = {120, 90, 120, 160, 130};

// The cell's present format is read first and written back with the new padding, so its other
// properties, such as borders, survive.
void UstawMarginesPoziomy(QTextTableCell komorka, double margines)
{
    QTextTableCellFormat f = komorka.format().toTableCellFormat();
    f.setLeftPadding(margines);
    f.setRightPadding(margines);
    komorka.setFormat(f);
}

// The frame every row call sets: no table border, black single lines of 1 px between cells shared by the
// neighbours, and the horizontal margin of every cell.
void UstawRamke(QTextTable* tabela, double margines)
{
    QTextTableFormat tf = tabela->format();
    tf.setBorder(0);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderBrush(Qt::black);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    // The margin last applied is kept as a property of the table's format, so walking over all
    // cells is needed just for a new table or when a row of another layout brings a different
    // margin. Cells of rows added later get theirs in DodajWierszTabeli.
    const bool zmiana = !tf.hasProperty(MarginesKomorekTabeli) || tf.doubleProperty(MarginesKomorekTabeli) != margines;
    tf.setProperty(MarginesKomorekTabeli, margines);
    tabela->setFormat(tf);
    if (!zmiana)
        return;
    for (int w = 0; w < tabela->rows(); ++w)
        for (int k = 0; k < tabela->columns(); ++k)
            UstawMarginesPoziomy(tabela->cellAt(w, k), margines);
}

// A column is as wide as the widest cell any row asked for; the table as wide as its columns.
template <std::size_t N>
void UstawSzerokosci(QTextTable* tabela, const std::array<double, N>& szerokosci)
{
    // A column without a constraint yet reads as a default QTextLength, which is not of fixed
    // type, and so takes the layout's width as it is.
    const QList<QTextLength> obecne = tabela->format().columnWidthConstraints();
    double suma = 0;
    for (int k = 0; k < int(N) && k < tabela->columns(); ++k) {
        const QTextLength l = obecne.value(k);
        // Widths only grow. With a row of layout 1 and a row of layout 2 in one table, the first
        // two columns end at max(135, 185) = 185 and max(70, 20) = 70, and the table is then wider
        // than either layout alone.
        const double s = l.type() == QTextLength::FixedLength ? std::max(l.rawValue(), szerokosci[k]) : szerokosci[k];
        TFormCreateWydruk::UstawSzerokoscKolumny(tabela, k, s);
        suma += s;
    }
    QTextTableFormat tf = tabela->format();
    tf.setWidth(QTextLength(QTextLength::FixedLength, suma));
    tabela->setFormat(tf);
}

// Writes one cell. Only a text equal to "g/m2" gets the raised 2, as a separate run in text style
// 24; the same unit inside a longer text is written as it stands.
void Wpisz(QTextTable* tabela, int wiersz, int kolumna, const QString& tekst)
{
    const Miejsce komorka(tabela, wiersz, kolumna);
    if (tekst == QLatin1String("g/m2")) {
        TFormCreateWydruk::DodajTekst(komorka, QStringLiteral("g/m"), 3, -1);
        TFormCreateWydruk::DodajTekst(komorka, QStringLiteral("2"), 24, -1);
        return;
    }
    TFormCreateWydruk::DodajLinie(komorka, tekst, 3, -1, 0);
}

void UkryjKrawedz(QTextTable* tabela, int wiersz, int kolumna, StronaKomorki strona)
{
    TFormCreateWydruk::UstawKrawedz(tabela, wiersz, kolumna, strona, KrawedzKomorki{0});
}

// The numbers count cells from 1, unlike the array: {3, 7} tests c[2] and c[6].
bool KtorykolwiekNiepusty(const std::array<QString, 8>& c, std::initializer_list<int> numery)
{
    for (int n : numery)
        if (!c[n - 1].isEmpty())
            return true;
    return false;
}

// The empty block DodajTabele leaves in front of a table.
QTextBlock BlokPrzedTabela(QTextTable* tabela)
{
    return tabela->firstCursorPosition().block().previous();
}

// The selection runs from the end of the block before the table to the end of the block after it,
// so the two merge into one. Text already in the block after the table would go too, which is why
// the note of a section is added after this call.
void UsunTabele(QTextTable* tabela)
{
    QTextDocument* d = tabela->document();
    const QTextBlock przed = BlokPrzedTabela(tabela);
    // One past the table's last position lies outside its frame, in the block that follows it.
    const QTextBlock po = d->findBlock(tabela->lastPosition() + 1);
    QTextCursor c(d);
    c.setPosition(przed.position() + przed.length() - 1);
    c.setPosition(po.position() + po.length() - 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

// The section heading in front of a table already placed: the empty block before the table becomes the
// empty line, the heading a paragraph of its own between it and the table; without the empty line the
// block takes the heading itself.
void NaglowekPrzedTabela(QTextTable* tabela, const QString& naglowek, int stylPustejLinii)
{
    QTextCursor c(BlokPrzedTabela(tabela));
    if (stylPustejLinii >= 0) {
        c.setBlockFormat(mir::druk::StylAkapitu(1));
        c.setBlockCharFormat(mir::druk::StylTekstu(stylPustejLinii));
        // The new block has to be split off at the end of the empty one, so that the heading lands
        // between the empty line and the table.
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertBlock(mir::druk::StylAkapitu(2), mir::druk::StylTekstu(14));
    } else {
        c.setBlockFormat(mir::druk::StylAkapitu(2));
        c.setBlockCharFormat(mir::druk::StylTekstu(14));
    }
    c.insertText(naglowek, mir::druk::StylTekstu(14));
}

}  // namespace

Miejsce Cialo(TFormCreateWydruk& forma)
{
    return Miejsce(&forma.RichViewEdit1);
}

void DodajNotatke(TFormCreateWydruk& forma, const QString& tekst)
{
    if (!tekst.isEmpty())
        TFormCreateWydruk::DodajLinie(Cialo(forma), tekst, 10, 2, 2);
}

QString Fraza(const mir::RaportForm& raport, const QString& klucz)
{
    // A trailing line break would push the unit that WartoscZJednostka appends onto a line of its
    // own.
    return mir::raport::BezKoncowegoZlamania(mir::OpisWartosciPola(raport, klucz));
}

// Builds the device line from the record and passes on to the overload below. With `aparat` set
// the line is printed even when the stored value is empty, as the label alone.
void OtworzRaport(TFormCreateWydruk& forma, const mir::RaportForm& raport, const QString& tytul,
                  const QString& pacjent, const QString& dataUrodzenia, const QString& dataBadania, bool aparat)
{
    OtworzRaport(forma, tytul, pacjent, dataUrodzenia, dataBadania,
                 aparat ? std::optional<QString>(QStringLiteral("Aparat: ") +
                                                 mir::ZnajdzPozycjeRaportu(raport, QStringLiteral("Specjalnosc")).Wartosc)
                        : std::nullopt);
}

void OtworzRaport(TFormCreateWydruk& forma, const QString& tytul, const QString& pacjent, const QString& dataUrodzenia,
                  const QString& dataBadania, const std::optional<QString>& liniaAparatu)
{
    // These modes are state of the form and outlast a printout, so each report switches them off
    // before it writes its own body.
    forma.UstawTrybOL9N14(false, false);
    forma.UstawTrybZleceniaWyrobow(false);
    forma.UstawTrybNiepelnosprawnosci(false);
    forma.UstawTrybPlikuPDF(false);
    forma.WyczyscDokument();
    // One edit to the end of the report: the document's layout would otherwise follow every change, and a
    // table's every cell, at a cost that grows with the body.
    QTextCursor(&forma.RichViewEdit1).beginEditBlock();
    forma.TytulDokumentu = tytul;
    forma.DodajNaglowek(false, QString(), QString(), true);

    const Miejsce cialo = Cialo(forma);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Data badania: ") + dataBadania, 0, 3);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);
    TFormCreateWydruk::DodajTekst(cialo, tytul, 14, 2);
    if (liniaAparatu)
        TFormCreateWydruk::DodajLinie(cialo, *liniaAparatu, 0, 2, 2);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Nazwisko i imię:   "), 14, 2);
    // Paragraph style -1 continues the current paragraph, so the name stays on the line of its
    // label; the birth date below works the same way.
    TFormCreateWydruk::DodajTekst(cialo, pacjent, 0, -1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Data urodzenia:   "), 14, 2);
    TFormCreateWydruk::DodajTekst(cialo, dataUrodzenia, 0, -1);
}

// With label "X" and phrase "5", the unit "%" gives "     X 5%" and the unit "cm" gives "     X 5
// cm". The leading blanks separate values joined on one line; callers that print a value by itself
// trim them.
QString WartoscZJednostka(const mir::RaportForm& raport, const QString& etykieta, const QString& klucz,
                          const QString& jednostka)
{
    const QString fraza = Fraza(raport, klucz);
    if (fraza.isEmpty())
        return QString();
    QString wynik = QStringLiteral("     ") + etykieta + QLatin1Char(' ') + fraza;
    if (jednostka.isEmpty())
        return wynik;
    if (jednostka.startsWith(QLatin1Char('%')) || jednostka.startsWith(QLatin1Char('.')))
        return wynik + jednostka;
    return wynik + QLatin1Char(' ') + jednostka;
}

// Safe to call before every block of a section: the flag in `sekcja` makes later calls do nothing,
// so the same object must be passed through the whole section.
void NaglowekSekcji(TFormCreateWydruk& forma, Sekcja& sekcja, int stylPustejLinii)
{
    if (sekcja.Wydrukowana)
        return;
    sekcja.Wydrukowana = true;
    const Miejsce cialo = Cialo(forma);
    if (stylPustejLinii >= 0)
        TFormCreateWydruk::DodajTekst(cialo, QString(), stylPustejLinii, 1);
    TFormCreateWydruk::DodajTekst(cialo, sekcja.Naglowek, 14, 2);
}

void WierszWartosci(TFormCreateWydruk& forma, const QString& wartosc)
{
    DodajNotatke(forma, mir::PrzytnijOdstepy(wartosc));
}

bool DodajBlokStrony(TFormCreateWydruk& forma, Sekcja& sekcja, const BlokStrony& blok, int stylPustejLinii)
{
    // Emptiness is settled before anything is written, because a heading once printed is not taken
    // back. Rows are tested after trimming, the same test WierszWartosci applies, while the phrase
    // counts as soon as it has any character.
    bool pusty = blok.Fraza.isEmpty();
    for (const QString& w : blok.Wiersze)
        pusty = pusty && mir::PrzytnijOdstepy(w).isEmpty();
    if (pusty)
        return false;
    NaglowekSekcji(forma, sekcja, stylPustejLinii);
    const Miejsce cialo = Cialo(forma);
    TFormCreateWydruk::DodajTekst(cialo, blok.Etykieta, 11, 2);
    if (!blok.Fraza.isEmpty())
        TFormCreateWydruk::DodajLinie(cialo, blok.Fraza, 10, -1, 2);
    for (const QString& w : blok.Wiersze)
        WierszWartosci(forma, w);
    return true;
}

void DodajWnioski(TFormCreateWydruk& forma, const mir::RaportForm& raport, const QString& klucz, int stylPustejLinii,
                  const QString& naglowek)
{
    // The empty label leaves six blanks in front of the phrase, and the trim removes them.
    const QString wnioski = mir::PrzytnijOdstepy(WartoscZJednostka(raport, QString(), klucz, QString()));
    if (wnioski.isEmpty())
        return;
    const Miejsce cialo = Cialo(forma);
    if (stylPustejLinii >= 0)
        TFormCreateWydruk::DodajTekst(cialo, QString(), stylPustejLinii, 1);
    TFormCreateWydruk::DodajTekst(cialo, naglowek, 14, 2);
    TFormCreateWydruk::DodajLinie(cialo, wnioski, 10, 2, 2);
}

void ZakonczRaport(TFormCreateWydruk& forma)
{
    // Qt counts open edits in the document, not in the cursor, so this temporary cursor closes the
    // edit begun through another one in OtworzRaport. The edit must end before Formatuj, since the
    // layout follows the changes only once it is closed.
    QTextCursor(&forma.RichViewEdit1).endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

// The single row made here is a placeholder: data rows start at index 1, and ZakonczSekcjeTabeli
// drops row 0.
QTextTable* NowaTabelaWynikow(TFormCreateWydruk& forma, int kolumny)
{
    return TFormCreateWydruk::DodajTabele(Cialo(forma), 1, kolumny);
}

// Decides from the cells whether the row is worth printing, appends it with a full frame, then
// lets the layout fill it, set the column widths and hide some edges. The layouts write to fixed
// columns, so the table needs eight for layouts 1 and 2, six for 3 and 4, and five for 5 and 6. A
// null table or another layout number does nothing.
void DodajWierszTabeli(int uklad, QTextTable* tabela, const std::array<QString, 8>& c)
{
    if (!tabela || uklad < 1 || uklad > 6)
        return;
    // Runs before the test below, so even a row that is then dropped sets the frame and margin of
    // the whole table.
    UstawRamke(tabela, (uklad == 4 || uklad == 5) ? 5 : 2);

    bool dodac = false;
    switch (uklad) {
    case 1:
    case 2: dodac = KtorykolwiekNiepusty(c, {3, 7}); break;
    case 3: dodac = KtorykolwiekNiepusty(c, {1, 2, 3, 4, 5, 6}); break;
    case 4: dodac = KtorykolwiekNiepusty(c, {2, 3, 4, 5, 6}); break;
    // An arrhythmia list never set reads as no arrhythmia, or a record without haemodynamic values would
    // print a row for every dose.
    case 5:
        // The first cell does not count by itself: c[0] = "10" with c[3] = "nie" and the rest
        // empty adds no row, while any other text in c[3] does.
        dodac = KtorykolwiekNiepusty(c, {2, 3, 5, 6}) || (!c[3].isEmpty() && c[3] != QLatin1String("nie"));
        break;
    default: dodac = true; break;
    }
    if (!dodac)
        return;

    TFormCreateWydruk::DodajWiersz(tabela);
    const int w = tabela->rows() - 1;
    // Row 0 is the placeholder, so the first appended row has index 1. Layouts 4 and 5 style it
    // differently from the rows below it, and layout 6 prints c[5] in it alone.
    const bool pierwszy = w == 1;
    const double margines = tabela->format().doubleProperty(MarginesKomorekTabeli);
    // Every cell starts with all four edges drawn. The layouts hide edges further down, and this
    // loop would undo that if it ran after them.
    for (int k = 0; k < tabela->columns(); ++k) {
        UstawMarginesPoziomy(tabela->cellAt(w, k), margines);
        for (StronaKomorki s : {StronaKomorki::Gora, StronaKomorki::Dol, StronaKomorki::Lewa, StronaKomorki::Prawa})
            TFormCreateWydruk::UstawKrawedz(tabela, w, k, s, KrawedzKomorki{1});
    }
    // The n-th number is the paragraph style of the n-th cell from the left.
    const auto style = [&](std::initializer_list<int> akapity) {
        int k = 0;
        for (int p : akapity)
            TFormCreateWydruk::UstawStylAkapitowKomorki(tabela, w, k++, p);
    };
    // Trimming drops the joining blank when one part is empty: "a" and "" give "a", and two empty
    // parts give an empty cell.
    const auto polaczone = [&](const QString& a, const QString& b) {
        return mir::PrzytnijOdstepy(a + QLatin1Char(' ') + b);
    };

    switch (uklad) {
    case 1:
    case 2:
        // The two halves of the row are independent. If c[2] is empty but c[6] is not, the first
        // four cells stay blank, label included.
        if (!c[2].isEmpty())
            for (int k = 0; k < 4; ++k)
                Wpisz(tabela, w, k, c[k]);
        if (!c[6].isEmpty())
            for (int k = 4; k < 8; ++k)
                Wpisz(tabela, w, k, c[k]);
        UstawSzerokosci(tabela, uklad == 1 ? kSzerokosciUkladu1 : kSzerokosciUkladu2);
        style({6, 6, 3, 6, 6, 6, 3, 6});
        // Removes the line inside the pairs 0-1, 2-3, 4-5 and 6-7. The edge is shared by two
        // cells, so it has to be hidden on both, or the neighbour's 1 px line would still show.
        for (int k : {0, 2, 4, 6}) {
            UkryjKrawedz(tabela, w, k, StronaKomorki::Prawa);
            UkryjKrawedz(tabela, w, k + 1, StronaKomorki::Lewa);
        }
        break;
    case 3:
        for (const auto& [k, tekst] : {std::pair{0, c[0]}, {1, c[1]}, {2, c[2]}, {3, c[4]}, {4, c[5]}, {5, c[6]}})
            Wpisz(tabela, w, k, tekst);
        UstawSzerokosci(tabela, kSzerokosciUkladu3);
        break;
    case 4:
        for (int k = 0; k < 6; ++k)
            Wpisz(tabela, w, k, c[k]);
        UstawSzerokosci(tabela, kSzerokosciUkladu4);
        if (pierwszy)
            style({6, 6, 6, 6, 6, 6});
        else
            style({6, 3, 3, 3, 3, 3});
        break;
    case 5:
    case 6:
        Wpisz(tabela, w, 0, c[0]);
        Wpisz(tabela, w, 1, c[1]);
        Wpisz(tabela, w, 2, c[2]);
        Wpisz(tabela, w, 3, polaczone(c[3], c[4]));
        if (uklad == 5 || pierwszy)
            Wpisz(tabela, w, 4, c[5]);
        if (uklad == 5) {
            UstawSzerokosci(tabela, kSzerokosciUkladu5);
            if (pierwszy)
                style({6, 6, 6, 6, 6});
            else
                style({6, 3, 3, 6, 6});
        } else {
            UstawSzerokosci(tabela, kSzerokosciUkladu6);
            style({6, 6, 6, 6, 6});
            // The line between two rows is left to the top edge of the lower one. A row with an
            // empty c[0] hides that too and so reads as a continuation of the row above; the last
            // column keeps all its lines.
            for (int k = 0; k < 4; ++k) {
                UkryjKrawedz(tabela, w, k, StronaKomorki::Dol);
                if (c[0].isEmpty())
                    UkryjKrawedz(tabela, w, k, StronaKomorki::Gora);
            }
        }
        break;
    }
}

QTextTable* ZakonczSekcjeTabeli(TFormCreateWydruk& forma, Sekcja& sekcja, QTextTable* tabela, bool wierszNaglowkowy,
                                const QString& notatka, int stylPustejLinii)
{
    if (tabela) {
        // The placeholder and, where there is one, the heading row are not data: a table of 2 rows
        // with a heading row gives 2 - 1 - 1 = 0 and is removed.
        const int danych = tabela->rows() - 1 - (wierszNaglowkowy ? 1 : 0);
        if (danych <= 0) {
            UsunTabele(tabela);
            tabela = nullptr;
        } else {
            // Drops the placeholder. This shifts the row numbers that DodajWierszTabeli relies on,
            // so no rows should be appended afterwards.
            tabela->removeRows(0, 1);
        }
    }
    if (!tabela && notatka.isEmpty())
        return nullptr;
    // The table is already in the body, so a heading not yet printed must be inserted in front of
    // it. In the other cases NaglowekSekcji either finds it printed or adds it at the end, ahead
    // of the note.
    if (tabela && !sekcja.Wydrukowana) {
        sekcja.Wydrukowana = true;
        NaglowekPrzedTabela(tabela, sekcja.Naglowek, stylPustejLinii);
    } else {
        NaglowekSekcji(forma, sekcja, stylPustejLinii);
    }
    DodajNotatke(forma, notatka);
    return tabela;
}

void DodajTekstZIndeksemGornym(const Miejsce& gdzie, const QString& tekst, int styl, int pierwszy, int dalsze)
{
    // With `dalsze` at -1, further lines take the style of the first, or style 0 when the first
    // part continues a paragraph: `pierwszy` 2 gives 2 and -1 gives 0.
    const int dalszeLinie = dalsze >= 0 ? dalsze : std::max(pierwszy, 0);
    QString reszta = tekst;
    bool znacznik = false;
    bool pierwszaCzesc = true;
    for (const auto& [znak, podstawa] : {std::pair{QStringLiteral("cm2"), QStringLiteral("cm")},
                                         std::pair{QStringLiteral("s^2"), QStringLiteral("s")}}) {
        // For "1.5 cm2, x" this writes "1.5 ", then "cm", then "2" in text style 24, and leaves ",
        // x" as the remainder. The remainder shrinks by at least the length of the mark each time,
        // so the loop ends.
        for (int i = reszta.indexOf(znak); i >= 0; i = reszta.indexOf(znak)) {
            // Only the first part may open a paragraph; all later parts use -1 so that the text
            // stays on one line.
            TFormCreateWydruk::DodajLinie(gdzie, reszta.left(i), styl, pierwszaCzesc ? pierwszy : -1, dalszeLinie);
            pierwszaCzesc = false;
            TFormCreateWydruk::DodajTekst(gdzie, podstawa, styl, -1);
            TFormCreateWydruk::DodajTekst(gdzie, QStringLiteral("2"), 24, -1);
            reszta = reszta.mid(i + znak.size());
            znacznik = true;
        }
    }
    if (!znacznik)
        TFormCreateWydruk::DodajLinie(gdzie, tekst, styl, pierwszy, dalszeLinie);
    else if (!reszta.isEmpty())
        TFormCreateWydruk::DodajLinie(gdzie, reszta, styl, -1, dalszeLinie);
}

}  // namespace mir::raporty
