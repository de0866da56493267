/*
 * Keeps form values as an ordered list of name and value pairs and converts that list to and from
 * a line-based text. Writing removes the end mark from values and unifies their line breaks, so
 * that the reader can rely on a line equal to the mark closing an item. Reading alternates between
 * expecting a name and collecting value lines. The check-list helpers work on a single value and
 * give "#" and "|" a meaning that the record itself does not know.
 */
#include "data/raport/RaportForm.h"

#include "data/raport/RaportFormPomoc.h"

namespace mir {

RaportForm BiezacyRaport;
RaportForm& gRaportForm = BiezacyRaport;

namespace {

// Constant-initialized, so that code running before main (other globals) can use the format too.
constexpr QLatin1String kKoniecPozycji("#@#");
constexpr QLatin1String kCrLf("\r\n");

// Covers control characters and the ordinary space only; a no-break space is not white here and
// stays part of a piece.
bool JestBialy(QChar c)
{
    return c.unicode() <= 0x20;
}

// Value as it may be stored: without any "#@#" (removing one occurrence can join the pieces of
// another, as in "##@#@#", so repeat until none is left).
QString BezZnacznikowKonca(QString v)
{
    // One pass is not enough: "##@#@#" first loses its middle and becomes "#@#", which the second
    // pass removes.
    while (v.contains(kKoniecPozycji))
        v.remove(kKoniecPozycji);
    return v;
}

// Lines of a value to be written: every line break splits, empty lines included, so that the reader
// rebuilds the same lines.
QStringList LinieWartosci(const QString& v)
{
    QStringList linie;
    qsizetype start = 0;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            linie.append(v.mid(start, i - start));
            // CR LF counts as one break; without this step it would yield an extra empty line.
            if (c == QLatin1Char('\r') && i + 1 < v.size() && v.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // The last piece is added even when empty, so "" gives one line and "a" followed by a break
    // gives two. This is where the function differs from PodzielNaLinie.
    linie.append(v.mid(start));
    return linie;
}

}  // namespace

namespace raport {

QStringList PodzielNaLinie(const QString& tekst)
{
    QStringList linie;
    qsizetype start = 0;
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            linie.append(tekst.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < tekst.size() && tekst.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // A break at the very end closes the last line and does not start another, so "a" plus CR LF
    // gives one line and an empty text gives none.
    if (start < tekst.size())
        linie.append(tekst.mid(start));
    return linie;
}

}  // namespace raport

void DodajPozycjeRaportu(RaportForm& form, const QString& nazwa, const QString& wartosc)
{
    form.Pozycje.append(RaportItem{nazwa, wartosc});
}

void DodajPoleRaportu(RaportForm& form, const QString& nazwa, const QString& wartosc)
{
    form.Pozycje.append(RaportItem{nazwa, raport::PrzytnijDoSpacji(wartosc)});
}

void WyczyscRaport(RaportForm& form)
{
    form.Pozycje.clear();
}

int LiczbaPozycjiRaportu(const RaportForm& form)
{
    return int(form.Pozycje.size());
}

RaportItem PobierzPozycjeRaportu(const RaportForm& form, int i)
{
    return form.Pozycje.at(i);
}

RaportItem ZnajdzPozycjeRaportu(const RaportForm& form, const QString& nazwa)
{
    // A linear search in insertion order, so with repeated names the item added first hides the
    // later ones.
    for (const RaportItem& p : form.Pozycje) {
        if (p.Nazwa == nazwa)
            return p;
    }
    return RaportItem{};
}

QString ZamienRaportNaTekst(const RaportForm& form)
{
    QString tekst;
    for (const RaportItem& p : form.Pozycje) {
        tekst += p.Nazwa;
        tekst += kCrLf;
        // The marks are removed before the ending is examined, because a break standing in front
        // of a final mark becomes the end of the value only once that mark is gone.
        QString v = BezZnacznikowKonca(p.Wartosc);
        // The reader ends every line of a multi-line value with CR LF; writing that last break as a
        // line of its own would add an empty line on every save.
        if (v.endsWith(kCrLf))
            v.chop(2);
        else if (v.endsWith(QLatin1Char('\n')) || v.endsWith(QLatin1Char('\r')))
            v.chop(1);
        // An empty value still writes one empty line, which the reader turns back into an empty
        // value.
        for (const QString& linia : LinieWartosci(v)) {
            tekst += linia;
            tekst += kCrLf;
        }
        tekst += kKoniecPozycji;
        tekst += kCrLf;
    }
    return tekst;
}

void WczytajRaportZTekstu(RaportForm& form, const QString& tekst)
{
    // The lines are copied out before the record is emptied, so tekst may even refer to a value
    // held in this record.
    const QStringList linie = raport::PodzielNaLinie(tekst);
    form.Pozycje.clear();
    bool czekaNaNazwe = true;
    QString nazwa;
    QStringList bufor;
    for (const QString& linia : linie) {
        // The name is taken before the mark is checked, so any line in this position becomes a
        // name, an empty one or "#@#" included.
        if (czekaNaNazwe) {
            nazwa = linia;
            bufor.clear();
            czekaNaNazwe = false;
        } else if (linia == kKoniecPozycji) {
            QString wartosc;
            // A single line is stored without a break and so reads back exactly. Two lines "a" and
            // "b" become "a", CR LF, "b", CR LF, and no lines at all give an empty value.
            if (bufor.size() == 1) {
                wartosc = bufor.first();
            } else {
                for (const QString& b : bufor) {
                    wartosc += b;
                    wartosc += kCrLf;
                }
            }
            form.Pozycje.append(RaportItem{nazwa, wartosc});
            czekaNaNazwe = true;
        } else {
            bufor.append(linia);
        }
    }
}

QString FormatujWartoscListy(const QString& wartosc)
{
    QString w = wartosc;
    w.replace(QLatin1Char('#'), QLatin1Char(' '));
    w.replace(QLatin1Char('|'), QStringLiteral(", "));
    return w;
}

// Scans once from left to right, taking a piece and then at most one "|" with the white space
// around it. The value a b|"c|d"| gives "a", "b", "c|d" and an empty piece.
QStringList PodzielWartoscListy(const QString& wartosc)
{
    QStringList kawalki;
    const qsizetype n = wartosc.size();
    qsizetype i = 0;
    while (i < n && JestBialy(wartosc.at(i)))
        ++i;
    while (i < n) {
        QString kawalek;
        if (wartosc.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (wartosc.at(i) == QLatin1Char('"')) {
                    // A doubled quote adds one quote character and the piece goes on. A quote that
                    // is never closed runs to the end of the value.
                    if (i + 1 < n && wartosc.at(i + 1) == QLatin1Char('"')) {
                        kawalek += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;  // closing quote
                    break;
                }
                kawalek += wartosc.at(i);
                ++i;
            }
        } else {
            const qsizetype start = i;
            // Standing directly on a "|" this takes nothing, so "a||b" yields an empty piece
            // between "a" and "b". The separator step below then moves on, which keeps the outer
            // loop from stalling.
            while (i < n && !JestBialy(wartosc.at(i)) && wartosc.at(i) != QLatin1Char('|'))
                ++i;
            kawalek = wartosc.mid(start, i - start);
        }
        kawalki.append(kawalek);
        while (i < n && JestBialy(wartosc.at(i)))
            ++i;
        if (i < n && wartosc.at(i) == QLatin1Char('|')) {
            // The outer loop ends right after this "|", so the empty piece behind it has to be
            // added here.
            if (i + 1 == n)
                kawalki.append(QString());
            ++i;
            while (i < n && JestBialy(wartosc.at(i)))
                ++i;
        }
    }
    return kawalki;
}

QString WartoscUstawienia(const RaportForm& form, const QString& nazwa, const QString& domyslna)
{
    const QString w = ZnajdzPozycjeRaportu(form, nazwa).Wartosc;
    // A stored empty value cannot override the default, as it looks the same as a missing item.
    return w.isEmpty() ? domyslna : w;
}

}  // namespace mir
