/*
 * Composes two laboratory printouts into the body of a document form, each from data the caller
 * has already read. One walks a list of result groups, loads each group's stored text into a
 * report form and lays its numbered items out as a table; the other splits a tab-separated text
 * into a single grid. Both first clear the form, then add the header and write the body inside one
 * edit block, and they call the final formatting only after that block is closed. Small helpers
 * for filling and padding cells are shared by both.
 */
#include "stats/WynikiLaboratoryjne.h"

#include "data/raport/OpisyPol.h"
#include "data/raport/RaportForm.h"
#include "data/util/Teksty.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"

#include <QtGui/QTextCursor>
#include <QtGui/QTextTable>

#include <QtGui/QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace mir::statystyki {

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;
using mir::druk::StronaKomorki;

namespace {

// Changes only the left and right padding: the cell's current format is copied, altered and
// written back, so a border set on the cell earlier stays. Without the write-back the change would
// be lost, since format() returns a copy.
void OdstepPoziomy(QTextTable* tabela, int wiersz, int kolumna, double piksele)
{
    QTextTableCell komorka = tabela->cellAt(wiersz, kolumna);
    QTextTableCellFormat f = komorka.format().toTableCellFormat();
    f.setLeftPadding(piksele);
    f.setRightPadding(piksele);
    komorka.setFormat(f);
}

/// A cell of one paragraph (more for a text of several lines), all of paragraph style `p`.
void WypelnijKomorke(QTextTable* t, int wiersz, int kolumna, const QString& tekst, int styl, int p)
{
    // An empty cell keeps the line height of its text style.
    t->cellAt(wiersz, kolumna).firstCursorPosition().setBlockCharFormat(mir::druk::StylTekstu(styl));
    TFormCreateWydruk::DodajLinie(Miejsce(t, wiersz, kolumna), tekst, styl, -1, p);
    TFormCreateWydruk::UstawStylAkapitowKomorki(t, wiersz, kolumna, p);
}

/// A stored value as its lines: the break that ends a stored multi-line value makes no empty paragraph.
QString BezKoncaLinii(QString tekst)
{
    // Only one final break is removed, so "A\r\nB\r\n" becomes "A\r\nB", while "A\r\n\r\n" still
    // keeps one break. The text is taken by value, so the caller's copy is untouched.
    if (tekst.endsWith(QLatin1String("\r\n")))
        tekst.chop(2);
    return tekst;
}

void DodajGrupe(const Miejsce& cialo, const uslugi::GrupaBadanWydruku& grupa, mir::RaportForm& raport)
{
    TFormCreateWydruk::DodajTekst(cialo, grupa.Data, 27, 2);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral(" r.  [") + grupa.Nazwa + QLatin1Char(']'), 27, -1);

    mir::WczytajRaportZTekstu(raport, grupa.Wartosc);
    const int ile = LiczbaPozycjiBadan(mir::OpisWartosciPola(raport, QStringLiteral("ILOSC")));
    // A group without a usable count still prints its heading, only with no table under it.
    if (ile == 0)
        return;
    // The total of 560 px repeats the three widths in szerokosci below; change them together.
    QTextTable* t = TFormCreateWydruk::DodajTabele(cialo, ile, 3, 250 + 140 + 170);
    // Placed as the indented table paragraph: 30 px in, 10 above, 6 below.
    QTextTableFormat tf = t->format();
    tf.setLeftMargin(30);
    tf.setTopMargin(10);
    tf.setBottomMargin(6);
    t->setFormat(tf);
    const double szerokosci[] = {250, 140, 170};
    const int akapity[] = {3, 6, 6};
    const KrawedzKomorki srebrna{1, QColor(0xC0, 0xC0, 0xC0), QTextFrameFormat::BorderStyle_Solid};
    for (int n = 0; n < ile; ++n) {
        // Items are numbered from 0: an ILOSC of 2 reads ITEM0_NAME and ITEM1_NAME with their
        // _VALUE and _UWAGI. The index k below ties each text to its width and paragraph style, so
        // the three arrays must keep the same order.
        const QString p = QStringLiteral("ITEM") + QString::number(n);
        const QString teksty[] = {
            PolaczTeksty(mir::OpisWartosciPola(raport, p + QStringLiteral("_NAME")), QStringLiteral(":"),
                              QStringLiteral(" ")),
            mir::OpisWartosciPola(raport, p + QStringLiteral("_VALUE")),
            mir::OpisWartosciPola(raport, p + QStringLiteral("_UWAGI"))};
        for (int k = 0; k < 3; ++k) {
            WypelnijKomorke(t, n, k, BezKoncaLinii(teksty[k]), 0, akapity[k]);
            TFormCreateWydruk::UstawKrawedz(t, n, k, StronaKomorki::Dol, srebrna);
            OdstepPoziomy(t, n, k, 3);
        }
    }
    for (int k = 0; k < 3; ++k)
        TFormCreateWydruk::UstawSzerokoscKolumny(t, k, szerokosci[k]);
}

}  // namespace

// Examples: " 12 " gives 12, "5000" gives 1000, and "-3", "12.5" or an empty text give 0. The cap
// limits how many table rows a damaged stored count can ask for.
int LiczbaPozycjiBadan(const QString& ilosc)
{
    const QString t = ilosc.trimmed();
    bool liczba = false;
    // A count of 25 digits fails this conversion and is caught by the digits test below, giving
    // 1000. That test needs its own check for an empty text, because all_of is true on an empty
    // range and a missing count would otherwise become 1000.
    const qlonglong n = t.toLongLong(&liczba);
    // Digits too many for a number are still far above the bound.
    if (!liczba && !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar z) { return z >= QLatin1Char('0') && z <= QLatin1Char('9'); }))
        return kNajwiecejPozycjiBadan;
    if (!liczba || n < 0)
        return 0;
    return int(std::min<qlonglong>(n, kNajwiecejPozycjiBadan));
}

void PrzygotujZestawienieBadanLab(TFormCreateWydruk& forma, const QString& pacjent, const QString& pesel,
                                  const QString& adres, const QList<uslugi::GrupaBadanWydruku>& grupy)
{
    forma.WyczyscDokument();
    forma.DodajNaglowek(false, QString(), QString(), true);
    forma.TytulDokumentu = QStringLiteral("Zestawienie badań laboratoryjnych");

    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, forma.MiejsceIData(), 0, 3);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);
    TFormCreateWydruk::DodajTekst(cialo, forma.TytulDokumentu, 12, 1);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Dane pacjenta:"), 4, 2);
    const QString dane[][2] = {{QStringLiteral("Nazwisko i imię:   "), pacjent},
                               {QStringLiteral("PESEL:   "), pesel},
                               {QStringLiteral("Adres:   "), adres}};
    for (const auto& [etykieta, wartosc] : dane) {
        TFormCreateWydruk::DodajTekst(cialo, etykieta, 11, 2);
        TFormCreateWydruk::DodajTekst(cialo, wartosc, 10, -1);
    }
    TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);

    // One report form serves all groups; DodajGrupe loads it from the group's own text before
    // reading any item.
    mir::RaportForm raport;
    for (const uslugi::GrupaBadanWydruku& grupa : grupy)
        DodajGrupe(cialo, grupa, raport);
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

void PrzygotujWynikiLaboratoryjne(TFormCreateWydruk& forma, const QString& pacjent, const QString& dataUrodzenia,
                                  const QString& tabela)
{
    forma.WyczyscDokument();
    forma.TytulDokumentu = QStringLiteral("Wyniki badań laboratoryjnych");
    forma.DodajNaglowek(false, QString(), QString(), true);

    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);
    TFormCreateWydruk::DodajTekst(cialo, forma.TytulDokumentu, 14, 2);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Nazwisko i imię:   "), 14, 2);
    TFormCreateWydruk::DodajTekst(cialo, pacjent, 0, -1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Data urodzenia:   "), 14, 2);
    TFormCreateWydruk::DodajTekst(cialo, dataUrodzenia, 0, -1);

    QList<QStringList> wiersze;
    int kolumny = 0;
    if (!tabela.isEmpty()) {
        // A non-empty text gives at least one row with one cell, so column 0 exists for its width
        // below. A CR LF at the very end adds one more row, an empty one.
        for (const QString& linia : tabela.split(QLatin1String("\r\n"))) {
            wiersze << linia.split(QLatin1Char('\t'));
            kolumny = std::max(kolumny, int(wiersze.last().size()));
        }
    }
    if (QTextTable* t = TFormCreateWydruk::DodajTabele(cialo, int(wiersze.size()), kolumny)) {
        TFormCreateWydruk::UstawWyrownanieTabeli(t, 6);
        // 110 px for the names and 55 for each date; a date or result wider than its 55 px widens its column
        // rather than break in two.
        const QFontMetricsF miara(mir::druk::StylTekstu(10).font(), mir::druk::UrzadzenieUkladu());
        QVector<double> szerokosci(kolumny, 55);
        szerokosci[0] = 110;
        for (int r = 0; r < wiersze.size(); ++r)
            for (int c = 0; c < kolumny; ++c) {
                // Rows may be shorter than the widest one: value(c) gives an empty text past a
                // row's end, so the missing cells are still filled and styled.
                const QString tekst = wiersze.at(r).value(c);
                // Text style 10 must stay the one miara was built from, or the measured widths
                // would not match the printed text.
                WypelnijKomorke(t, r, c, tekst, 10, c == 0 ? 6 : 3);
                OdstepPoziomy(t, r, c, 3);
                // The 2 * 3 is the left and right padding set just above. A text 60.2 px wide
                // needs 61 + 6 + 2 = 69 px, so its column grows from 55 to 69. Column 0 stays at
                // 110 however long its names are.
                if (c > 0)
                    szerokosci[c] = std::max(szerokosci[c], std::ceil(miara.horizontalAdvance(tekst)) + 2 * 3 + 2);
            }
        TFormCreateWydruk::UstawKrawedzieWszystkich(t, KrawedzKomorki{1, Qt::black, QTextFrameFormat::BorderStyle_Solid});
        // More dates than the page holds share its width in the same proportion instead of running off it.
        double razem = 0;
        for (double w : szerokosci)
            razem += w;
        const bool miesciSie = razem <= forma.SzerokoscTekstu();
        // When the columns do not fit, each gets its share as a negative percentage. With 110 px
        // and ten columns of 55 px, razem is 660; on a text width of 500 the first gets about
        // -16.67 and the others about -8.33, adding up to -100 to go with the table's 100 percent
        // width below.
        for (int c = 0; c < kolumny; ++c)
            TFormCreateWydruk::UstawSzerokoscKolumny(t, c, miesciSie ? szerokosci[c] : -100.0 * szerokosci[c] / razem);
        QTextTableFormat tf = t->format();
        tf.setWidth(miesciSie ? QTextLength(QTextLength::FixedLength, razem)
                              : QTextLength(QTextLength::PercentageLength, 100));
        t->setFormat(tf);
    }
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

}  // namespace mir::statystyki
