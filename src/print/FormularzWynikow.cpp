/*
 * Reads and edits a results form kept as plain text: a first line "FORM", then lines of
 * name=value. Lookups and edits split the text into lines, search them by name and, for an edit,
 * join them again with the same separator, so untouched lines stay as they were. The layout
 * builder reads the row and part counts first and then fills a grid of cells from keys built out
 * of part, row and field. Nothing is kept between calls; the text itself is the only state.
 */
#include "print/FormularzWynikow.h"

#include <QtCore/QStringList>

namespace mir {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Lines of a text and the separator to join them with again: CR LF, unless the text only ever used LF.
struct Linie {
    QStringList linie;
    QString separator;
};

// The separator is chosen once for the whole text. When CR LF occurs anywhere, a lone LF does not
// split and stays inside its line.
Linie Podziel(const QString& tekst)
{
    Linie l;
    l.separator = (tekst.contains(kCrLf) || !tekst.contains(QLatin1Char('\n'))) ? kCrLf : QStringLiteral("\n");
    l.linie = tekst.split(l.separator);
    return l;
}

// The index of the first line named `nazwa`, or -1.
int IndeksNazwy(const QStringList& linie, const QString& nazwa)
{
    // Lines without "=" are skipped, the "FORM" line among them. Names match whole and without
    // regard to case, and the first of several equal names wins.
    for (int i = 0; i < linie.size(); ++i) {
        const int rowne = int(linie[i].indexOf(QLatin1Char('=')));
        if (rowne >= 0 && QStringView(linie[i]).left(rowne).compare(nazwa, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Only the first "=" separates, so "A=b=c" gives "b=c" for "A". A missing name and an empty value
// both give an empty string; `jest` tells them apart.
QString WartoscLinii(const QStringList& linie, const QString& nazwa, bool* jest = nullptr)
{
    const int i = IndeksNazwy(linie, nazwa);
    if (jest)
        *jest = i >= 0;
    return i < 0 ? QString() : linie[i].mid(linie[i].indexOf(QLatin1Char('=')) + 1);
}

}  // namespace

// The first line must be exactly "FORM", in capitals and without spaces; it may end in LF, CR LF
// or the end of the text.
bool CzyFormularzWynikow(const QString& tekst)
{
    const int koniec = int(tekst.indexOf(QLatin1Char('\n')));
    QStringView pierwsza = koniec < 0 ? QStringView(tekst) : QStringView(tekst).left(koniec);
    if (pierwsza.endsWith(QLatin1Char('\r')))
        pierwsza.chop(1);
    return pierwsza == QLatin1String("FORM");
}

QString WartoscFormularzaWynikow(const QString& tekst, const QString& nazwa, bool* jest)
{
    return WartoscLinii(Podziel(tekst).linie, nazwa, jest);
}

// An empty value deletes the line, so a name set to nothing later reads as missing. Only the first
// line of that name is changed or removed.
QString UstawWartoscFormularzaWynikow(const QString& tekst, const QString& nazwa, const QString& wartosc)
{
    Linie l = Podziel(tekst);
    const int i = IndeksNazwy(l.linie, nazwa);
    if (wartosc.isEmpty()) {
        if (i < 0)
            return tekst;
        l.linie.removeAt(i);
    } else if (i >= 0) {
        // Keeps the name as the text spells it, even when the caller's differs in case.
        l.linie[i] = l.linie[i].left(l.linie[i].indexOf(QLatin1Char('=')) + 1) + wartosc;
    } else {
        // Adding A=1 to "FORM" and CR LF gives "FORM", CR LF, "A=1", CR LF. An empty text splits
        // into one empty piece, which is replaced so that the result does not begin with a line
        // break.
        const QString nowa = nazwa + QLatin1Char('=') + wartosc;
        // A text ending in a line break keeps it: the new line goes before that last, empty piece.
        if (l.linie.size() > 1 && l.linie.last().isEmpty())
            l.linie.insert(l.linie.size() - 1, nowa);
        else if (tekst.isEmpty())
            l.linie = QStringList{nowa};
        else
            l.linie << nowa;
    }
    return l.linie.join(l.separator);
}

// Skips leading spaces, takes one sign and stops at the first character that is not a digit: " -12
// szt." gives -12, and a text without a leading number gives 0.
int LiczbaZPoczatkuTekstu(const QString& tekst)
{
    int i = 0;
    const int n = int(tekst.size());
    while (i < n && tekst[i] == QLatin1Char(' '))
        ++i;
    bool ujemna = false;
    if (i < n && (tekst[i] == QLatin1Char('-') || tekst[i] == QLatin1Char('+')))
        ujemna = tekst[i++] == QLatin1Char('-');
    qint64 w = 0;
    for (; i < n && tekst[i] >= QLatin1Char('0') && tekst[i] <= QLatin1Char('9'); ++i) {
        w = w * 10 + (tekst[i].unicode() - '0');
        if (w > 1000000000)  // far past any count this text holds; the clamp decides
            break;
    }
    return int(ujemna ? -w : w);
}

// Part and row count from 1: part 2, row 3 and "VALUE" give "POZ_2_3_VALUE".
QString KluczFormularzaWynikow(int czesc, int wiersz, const char* pole)
{
    return QStringLiteral("POZ_%1_%2_").arg(czesc).arg(wiersz) + QLatin1String(pole);
}

UkladFormularzaWynikow UlozFormularzWynikow(const QString& tekst, bool trybWydruku)
{
    UkladFormularzaWynikow u;
    const QStringList linie = Podziel(tekst).linie;
    auto wartosc = [&](const QString& nazwa) { return WartoscLinii(linie, nazwa); };
    int wiersze = LiczbaZPoczatkuTekstu(wartosc(QStringLiteral("WIERSZE")));
    // A negative count becomes the maximum, not zero. A missing count reads as 0 and gives a grid
    // without rows.
    if (wiersze > kMaksWierszyFormularza || wiersze < 0)
        wiersze = kMaksWierszyFormularza;
    const int czesci = LiczbaZPoczatkuTekstu(wartosc(QStringLiteral("CZESCI")));
    u.Wiersze = wiersze;
    u.Czesci = (czesci == 1 || czesci == 2) ? czesci : 1;
    const int dwie[] = {150, 60, 60, 60};
    const int jedna[] = {220, 80, 80, 80};
    // The widths repeat for each part of four columns: one part is 220 + 3 * 80 = 460 wide, two
    // parts are 2 * (150 + 3 * 60) = 660.
    for (int c = 0; c < u.Kolumny(); ++c) {
        u.Szerokosci << (u.Czesci == 2 ? dwie[c % 4] : jedna[c % 4]);
        u.SzerokoscSiatki += u.Szerokosci.last();
    }
    u.Komorki.resize(wiersze);
    for (int j = 0; j < wiersze; ++j) {
        QVector<KomorkaFormularzaWynikow>& w = u.Komorki[j];
        w.resize(u.Kolumny());
        for (int p = 1; p <= u.Czesci; ++p) {
            const int c = (p - 1) * 4;
            const QString etykieta = wartosc(KluczFormularzaWynikow(p, j + 1, "LABEL"));
            const QString v = wartosc(KluczFormularzaWynikow(p, j + 1, "VALUE"));
            // A value of "#" closes the cell to input and is shown only in print mode. A row
            // without a label takes no input either, though its value is still shown.
            const bool znacznik = v == QLatin1String("#");
            w[c].Tekst = etykieta;
            w[c + 1].Tekst = wartosc(KluczFormularzaWynikow(p, j + 1, "JM"));
            w[c + 2].Tekst = (!znacznik || trybWydruku) ? v : QString();
            w[c + 3].Tekst = wartosc(KluczFormularzaWynikow(p, j + 1, "NORMA"));
            w[c + 2].Wejsciowa = !etykieta.isEmpty() && !znacznik;
            w[c + 2].TylkoOdczyt = !w[c + 2].Wejsciowa;
        }
    }
    return u;
}

// The value is the third of each part's four columns, so counted from 0 it is column 2 in part 1
// and 6 in part 2. Other columns give -1.
int CzescKolumnyWartosci(int kolumna)
{
    return kolumna == 2 ? 1 : kolumna == 6 ? 2 : -1;
}

}  // namespace mir
