/*
 * Converts a patient's laboratory table between its stored text and the rows and columns shown.
 * Reading first sorts the text into cells and test names, then gives each stored row a place: by
 * name, then by number, and otherwise after the list. Only when all places are known are the
 * columns sized and filled. Writing stores the test names beside the results, which is what lets
 * the next reading match them to a changed list.
 */
#include "forms/ZestawienieBadanLab.h"

#include <QtCore/QHash>
#include <QtCore/QMap>

#include <algorithm>

namespace mir {

namespace {

// No table holds this many examination dates; a damaged count must not exhaust memory.
constexpr int kNajwiecejKolumn = 10000;

QString JednaLinia(QString tekst, bool bezTabulatorow)
{
    // The pair goes first, so that one line break becomes one blank and not two.
    tekst.replace(QLatin1String("\r\n"), QLatin1String(" "));
    tekst.replace(QLatin1Char('\r'), QLatin1Char(' '));
    tekst.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (bezTabulatorow)
        tekst.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return tekst;
}

// Name/value lines: the first line of a name counts, names without regard to letter case.
QHash<QString, QString> CzytajWartosci(const QString& tekst)
{
    QHash<QString, QString> wartosci;
    QString t = tekst;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& linia : t.split(QLatin1Char('\n'))) {
        // Only the first equals sign separates, so "1_2=a=b" gives the value "a=b". A line without
        // one is skipped.
        const int rowna = linia.indexOf(QLatin1Char('='));
        if (rowna < 0)
            continue;
        // Names are kept in lower case, so the reader below has to ask for "k" and "n" although
        // the writer puts "K" and "N".
        const QString nazwa = linia.left(rowna).toLower();
        if (!wartosci.contains(nazwa))
            wartosci.insert(nazwa, linia.mid(rowna + 1));
    }
    return wartosci;
}

bool TenSamTest(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

QStringList& UkryteWierszeBadanLab()
{
    // One list for the whole program: a change made through the returned reference is seen by
    // every later caller.
    static QStringList lista;
    return lista;
}

const QStringList& BadaniaLabWbudowane()
{
    // A row stored without a name is found by its position here, so an item inserted in the middle
    // would shift such results to another test. Renaming an item sends results stored under the
    // old name to an added row.
    static const QStringList lista = {
        QStringLiteral("Hemoglobina g%"), QStringLiteral("Hematokryt %"), QStringLiteral("Erytrocyty mln/mm3"),
        QStringLiteral("Leukocyty tyś/mm3"), QStringLiteral("Rozmaz"), QStringLiteral("Płytki krwi tyś/mm3"),
        QStringLiteral("OB mm"), QStringLiteral("Na+ mEq/L"), QStringLiteral("K+ mEq/L"),
        QStringLiteral("Mg ++ mEq/L/mg%"), QStringLiteral("Ca ++ mEq/L"), QStringLiteral("białko całkowite g/L"),
        QStringLiteral("elektroforeza"), QStringLiteral("Czas krwawienia sek"), QStringLiteral("Czas krzepnięcia sek"),
        QStringLiteral("Fibrynogen mg%"), QStringLiteral("FDP D-dimer UI"), QStringLiteral("INR/"),
        QStringLiteral("Protrombina w %"), QStringLiteral("aPTT"), QStringLiteral("Bilirubina mg%"),
        QStringLiteral("GOT UI"), QStringLiteral("GPT UI"), QStringLiteral("GGTP UI"), QStringLiteral("Kreatynina mg%"),
        QStringLiteral("Mocznik mg%"), QStringLiteral("Cukier mg%"), QStringLiteral("CRP"), QStringLiteral("FA mg%"),
        QStringLiteral("CPK UI"), QStringLiteral("LDH UI"), QStringLiteral("Kwas moczowy mg%"),
        QStringLiteral("Cholesterol mg%"), QStringLiteral("LDL mg%"), QStringLiteral("HDL mg%"),
        QStringLiteral("TGL mg%"), QStringLiteral("Mocz ogólne"), QStringLiteral("TSH"), QStringLiteral("FT3"),
        QStringLiteral("FT4"), QStringLiteral("Inne")};
    return lista;
}

QStringList ListaBadanLab(const QString& dodatkowe)
{
    QStringList lista = BadaniaLabWbudowane();
    QString t = dodatkowe;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& linia : t.split(QLatin1Char('\n'))) {
        const QString badanie = linia.trimmed();
        if (!badanie.isEmpty())
            lista << badanie;
    }
    return lista;
}

ZestawienieBadanLab CzytajZestawienieBadanLab(const QString& tekst, const QStringList& badania)
{
    const QHash<QString, QString> wartosci = CzytajWartosci(tekst);
    bool ok = false;
    int k = wartosci.value(QStringLiteral("k")).trimmed().toInt(&ok);
    // A missing, unreadable or non-positive count still gives one column.
    if (!ok || k < 1)
        k = 1;
    k = std::min(k, kNajwiecejKolumn);

    // The stored cells by row, and the stored test names.
    QMap<int, QMap<int, QString>> wiersze;  // row -> column -> text
    QHash<int, QString> nazwy;
    for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it) {
        // "3_12" is column 3, row 12, and "n_12" the name of row 12. Names without an underscore,
        // "k" among them, or with nothing before it are passed over.
        const int podkreslenie = it.key().indexOf(QLatin1Char('_'));
        if (podkreslenie <= 0)
            continue;
        bool okW = false;
        const int r = it.key().mid(podkreslenie + 1).toInt(&okW);
        if (!okW || r < 0)
            continue;
        const QString przed = it.key().left(podkreslenie);
        if (przed == QLatin1String("n")) {
            if (r > 0)
                nazwy.insert(r, it.value());
            continue;
        }
        bool okK = false;
        const int c = przed.toInt(&okK);
        // Cells beyond the column count are dropped here, which keeps the column index used in the
        // filling below in range. An empty cell is not kept, so a row with no text takes no place.
        if (okK && c >= 1 && c <= k && !it.value().isEmpty())
            wiersze[r][c] = it.value();
    }

    const int n = badania.size();
    // Indexed by row number from 1, hence the extra element; row 0 is the date and takes no part
    // in the matching.
    std::vector<bool> zajety(n + 1, false);
    QMap<int, int> cel;  // stored row -> shown row
    QList<int> bezMiejsca;
    // Named rows first: a name is the surer guide, and its own place is preferred among equal names.
    for (auto it = wiersze.cbegin(); it != wiersze.cend(); ++it) {
        const int r = it.key();
        if (r == 0 || !nazwy.contains(r))
            continue;
        const QString nazwa = nazwy.value(r);
        int gdzie = -1;
        // If the list holds the same name at 28 and 42, a result stored in row 42 stays there
        // instead of moving to 28.
        if (r <= n && !zajety[r] && TenSamTest(badania[r - 1], nazwa))
            gdzie = r;
        // Finds a test that has moved: a result stored in row 43 goes to 42 once the extra test
        // before it is removed.
        for (int i = 1; gdzie < 0 && i <= n; ++i)
            if (!zajety[i] && TenSamTest(badania[i - 1], nazwa))
                gdzie = i;
        if (gdzie > 0) {
            zajety[gdzie] = true;
            cel.insert(r, gdzie);
        } else {
            bezMiejsca << r;
        }
    }
    // Rows without a name get only the places left free. Run before the named rows, this pass
    // could take a place that belongs to a named test.
    for (auto it = wiersze.cbegin(); it != wiersze.cend(); ++it) {
        const int r = it.key();
        if (r == 0 || nazwy.contains(r))
            continue;
        if (r <= n && !zajety[r]) {
            zajety[r] = true;
            cel.insert(r, r);
        } else {
            bezMiejsca << r;
        }
    }
    // The two passes collected these rows separately; sorting puts them back in stored order.
    std::sort(bezMiejsca.begin(), bezMiejsca.end());

    ZestawienieBadanLab z;
    z.Badania = badania;
    for (int r : bezMiejsca) {
        z.Badania << nazwy.value(r);
        // The size after the append is the new row's number, since rows count from 1: after a list
        // of 41 tests the first added row is 42. A row without a stored name gets an empty one.
        cel.insert(r, z.Badania.size());
    }
    const int liczbaWierszy = z.Badania.size() + 1;
    for (int c = 1; c <= k; ++c) {
        QStringList kolumna;
        for (int r = 0; r < liczbaWierszy; ++r)
            kolumna << QString();
        z.Kolumny << kolumna;
    }
    for (auto it = wiersze.cbegin(); it != wiersze.cend(); ++it) {
        // Every stored row other than 0 has an entry in cel by now. One without it would get 0 and
        // land in the date cell.
        const int wiersz = it.key() == 0 ? 0 : cel.value(it.key());
        for (auto k2 = it.value().cbegin(); k2 != it.value().cend(); ++k2)
            z.Kolumny[k2.key() - 1][wiersz] = k2.value();
    }
    // The placeholder is ordinary text in the cell, so the writer stores it like a real date.
    for (QStringList& kolumna : z.Kolumny)
        if (kolumna[0].isEmpty())
            kolumna[0] = PustaDataBadanLab();
    return z;
}

QString ZapiszZestawienieBadanLab(const ZestawienieBadanLab& z)
{
    QString tekst = QStringLiteral("K=%1\r\n").arg(z.Kolumny.size());
    QList<bool> zWynikiem(z.Badania.size() + 1, false);
    for (int c = 0; c < z.Kolumny.size(); ++c) {
        const QStringList& kolumna = z.Kolumny[c];
        for (int r = 0; r < kolumna.size(); ++r) {
            if (kolumna[r].isEmpty())
                continue;
            // The value is appended after the numbers are filled in, so a "%1" typed in a result
            // is not taken for a placeholder.
            tekst += QStringLiteral("%1_%2=").arg(c + 1).arg(r) + JednaLinia(kolumna[r], false) + QLatin1String("\r\n");
            if (r > 0 && r < zWynikiem.size())
                zWynikiem[r] = true;
        }
    }
    // Uses the same row numbers as the cells above. A test gone from the list but shown in row 42
    // is thus saved as row 42 with its name, and is found by that name next time.
    for (int r = 1; r < zWynikiem.size(); ++r)
        if (zWynikiem[r])
            tekst += QStringLiteral("N_%1=").arg(r) + JednaLinia(z.Badania[r - 1], false) + QLatin1String("\r\n");
    return tekst;
}

QString TabelaTekstowa(const QList<QStringList>& wiersze)
{
    QStringList linie;
    for (const QStringList& wiersz : wiersze) {
        QStringList komorki;
        // Tabs are replaced here as well, since a tab inside a cell would shift the rest of its
        // row by a column.
        for (const QString& k : wiersz)
            komorki << JednaLinia(k, true);
        linie << komorki.join(QLatin1Char('\t'));
    }
    return linie.join(QLatin1String("\r\n"));
}

}  // namespace mir
