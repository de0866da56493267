/*
 * Writes the rows of a statement to a CSV file, one row at a time. Both entry points build a
 * reader and hand it to ZapiszWiersze, which settles the list of columns once and then sends each
 * cell through TekstKomorki, WartoscDoCSV and, for stored texts, KomorkaCSV, before LiniaDanychCSV
 * quotes the row. The output file is opened only after the reader reports no error and committed
 * only after reading and flushing have succeeded, so a return on the way leaves it uncommitted.
 */
#include "shell/EksportCSV.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>

#include <sqlcipher/sqlite3.h>

#include <memory>
#include <vector>

#include "data/util/DataCzas.h"
#include "data/db/DbConnection.h"
#include "data/db/OdczytCzesciami.h"
#include "data/widgets/OknoPracy.h"
#include "data/raport/OpisyPol.h"
#include "data/util/ZapisPliku.h"
#include "data/raport/RaportForm.h"
#include "data/util/Teksty.h"
#include "shell/Globalne.h"

namespace mir {

namespace {

// Compared whole, all ten characters with their spaces, so a mask with even one digit typed in is
// kept as a value.
const QString kPustaMaskaDaty = QStringLiteral("  -  -    ");

// How a column's value reads as text: as the cursor's fields read it (TField::AsString), so that the file
// holds what the program shows.
enum class RodzajKolumny { Zwykla, Data, Logiczna, Zmiennoprzecinkowa };

// The first group with a matching word wins, so the order of the tests is part of the rule:
// DATETIME gives Data, NUMERIC(10,2) gives Zmiennoprzecinkowa.
RodzajKolumny RodzajZDeklaracji(const char* deklaracja)
{
    // SQLite has no declared type for a column computed by an expression; its cells are then
    // formatted by their stored type alone.
    if (!deklaracja)
        return RodzajKolumny::Zwykla;
    const QString t = QString::fromUtf8(deklaracja).toUpper();
    if (t.contains(QLatin1String("BOOL")) || t.contains(QLatin1String("LOGICAL")) || t == QLatin1String("BIT")
        || t.contains(QLatin1String("YESNO")))
        return RodzajKolumny::Logiczna;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return RodzajKolumny::Data;
    // Tested before the floating-point words, so a name holding both kinds ends here: FLOATING
    // POINT contains INT. TekstKomorki still gives a stored fraction its comma.
    if (t.contains(QLatin1String("INT")) || t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT"))
        || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("MEMO")))
        return RodzajKolumny::Zwykla;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB"))
        || t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")) || t.contains(QLatin1String("CURR"))
        || t.contains(QLatin1String("MONEY")))
        return RodzajKolumny::Zmiennoprzecinkowa;
    return RodzajKolumny::Zwykla;
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as 0,3. From 1e15 up the
// text turns to exponent form.
QString LiczbaZPrzecinkiem(double d) { return QString::number(d, 'g', 15).replace(u'.', u','); }

// The program's date form, with the time unless it is midnight.
QString TekstDaty(const QDateTime& d)
{
    const QString data = d.toString(QLatin1String(FormatDaty));
    if (d.time() == QTime(0, 0))
        return data;
    return data + d.toString(QStringLiteral(" HH:mm:ss"));
}

// `wlasny`: the text is a number, date or truth value the program wrote itself, not a stored text.
QString TekstKomorki(const WierszZapytania& q, int i, RodzajKolumny rodzaj, bool& wlasny)
{
    // SQLite types each cell on its own, whatever the column declares, so the stored type is
    // weighed together with the declared kind.
    const int typ = q.Typ(i);
    wlasny = true;
    if (typ == SQLITE_NULL)
        return {};
    const bool liczba = typ == SQLITE_INTEGER || typ == SQLITE_FLOAT;
    switch (rodzaj) {
    case RodzajKolumny::Data: {
        const QString surowy = liczba ? QString() : q.Tekst(i);
        const QDateTime d = liczba ? DzienNaDataCzas(q.Rzeczywista(i)) : TekstNaDataCzas(surowy);
        // A value that converts to no date is still written: a number with its decimal point, a
        // text as stored. The text also loses the wlasny mark, so ZapiszWiersze passes it through
        // KomorkaCSV.
        if (!d.isValid()) {
            wlasny = liczba;
            return liczba ? QString::number(q.Rzeczywista(i), 'g', 15) : surowy;
        }
        return TekstDaty(d);
    }
    case RodzajKolumny::Logiczna:
        if (liczba)
            return q.Rzeczywista(i) != 0 ? QStringLiteral("True") : QStringLiteral("False");
        break;
    case RodzajKolumny::Zmiennoprzecinkowa:
        if (liczba)
            return LiczbaZPrzecinkiem(q.Rzeczywista(i));
        break;
    case RodzajKolumny::Zwykla:
        break;
    }
    // Reached by cells of plain columns and by texts standing in truth-value or floating-point
    // columns. A 2.5 stored in an INTEGER column is written as 2,5.
    if (typ == SQLITE_FLOAT)
        return LiczbaZPrzecinkiem(q.Rzeczywista(i));
    if (typ == SQLITE_INTEGER)
        return QString::number(q.Liczba(i));
    wlasny = false;
    return q.Tekst(i);
}

// The file from the rows of `q` (a PrzegladZapytania or an OdczytCzesciami, read from its first row).
template <class Odczyt>
WynikEksportuCSV ZapiszWiersze(Odczyt& q, const QString& plik, const WariantCSV& wariant)
{
    WynikEksportuCSV wynik;
    if (!q.Ok()) {
        wynik.Blad = q.Blad();
        return wynik;
    }
    // These three lists run in parallel: position k is the same exported column in each, while
    // kolumny[k] is its index in the result, which is larger than k once a column has been left
    // out.
    std::vector<int> kolumny;  // exported result columns
    std::vector<RodzajKolumny> rodzaje;
    QStringList nazwy;
    for (int i = 0; i < q.LiczbaKolumn(); ++i) {
        const QString nazwa = q.NazwaKolumny(i);
        if (KolumnaPominietaCSV(nazwa))
            continue;
        kolumny.push_back(i);
        const QByteArray deklaracja = q.Deklaracja(i);
        // constData() of a null QByteArray points to an empty string, not to null, so a missing
        // declaration has to be passed on explicitly.
        rodzaje.push_back(RodzajZDeklaracji(deklaracja.isNull() ? nullptr : deklaracja.constData()));
        nazwy << nazwa;
    }

    // The export holds patient data: only the owner may read it, from the first byte on.
    ZapisPliku plikZapisu(plik);
    // The byte-order mark goes to the file before the line writer exists, because it must be the
    // first three bytes.
    if (!plikZapisu.Otworz() || (wariant.Utf8 && !plikZapisu.Pisz("\xEF\xBB\xBF", 3))) {
        wynik.Blad = plikZapisu.Blad();
        return wynik;
    }

    ZapisLinii zapis(plikZapisu, wariant.Utf8);
    // The title line is written for an empty table too, so the file still says what it holds.
    zapis.Linia(LiniaTytulowaCSV(nazwy, wariant.Separator));
    QStringList wartosci;
    while (q.Nastepny()) {
        wartosci.clear();
        for (size_t k = 0; k < kolumny.size(); ++k) {
            bool wlasny = false;
            // WartoscDoCSV comes before KomorkaCSV so that the guard sees the final text,
            // including notes joined from a form.
            const QString t = WartoscDoCSV(nazwy.at(int(k)), TekstKomorki(q, kolumny[k], rodzaje[k], wlasny));
            wartosci << (wlasny ? t : KomorkaCSV(t));
        }
        // Raised before the line is built, since the count doubles as the row's LP: the first row
        // is 1.
        ++wynik.Wiersze;
        zapis.Linia(LiniaDanychCSV(wynik.Wiersze, wartosci, wariant.Separator));
        if (!zapis.Ok())
            break;
    }
    // The loop also ends when reading fails, so the reader is asked again before the commit;
    // otherwise a shortened table would be put in place as a whole one.
    if (!q.Ok() && zapis.Ok()) {
        wynik.Blad = q.Blad();
        return wynik;
    }
    if (!zapis.Oproznij() || !plikZapisu.Zatwierdz()) {
        wynik.Blad = plikZapisu.Blad();
        return wynik;
    }
    wynik.Sukces = true;
    return wynik;
}

}  // namespace

QStringList FiltryEksportuCSV()
{
    return {QStringLiteral("Plik CSV  (ANSI, średnik) Excel Format"), QStringLiteral("Plik CSV  (ANSI, przecinek)"),
            QStringLiteral("Plik CSV  (UTF-8, średnik)"), QStringLiteral("Plik CSV  (UTF-8, przecinek)")};
}

WariantCSV WariantEksportuCSV(int wpis)
{
    // The numbers follow the order of the texts in FiltryEksportuCSV, so both must change
    // together. Entry 2 is CP1250 with a comma, entry 3 UTF-8 with a semicolon.
    WariantCSV w;
    w.Utf8 = wpis == 3 || wpis == 4;
    w.Separator = (wpis == 2 || wpis == 4) ? QLatin1Char(',') : QLatin1Char(';');
    return w;
}

QString ZapytanieEksportuCSV(TabelaCSV tabela)
{
    // A column added to either table is exported without a change here, unless KolumnaPominietaCSV
    // names it.
    return tabela == TabelaCSV::Pacjenci ? QStringLiteral("select * from kartoteka order by nazwisko,imie")
                                         : QStringLiteral("select * from wizyty order by DATAWIZYTY desc");
}

bool KolumnaPominietaCSV(const QString& nazwa)
{
    const QString n = nazwa.toLower();
    return n == QLatin1String("lekarzprowadzacy") || n == QLatin1String("ubez_data");
}

QString LiniaTytulowaCSV(const QStringList& kolumny, QChar separator)
{
    QString linia = QStringLiteral("\"LP\"");
    for (const QString& k : kolumny) {
        QString nazwa = k.toUpper();
        nazwa.replace(QLatin1Char('\''), QLatin1String("''"));
        linia += separator;
        linia += QLatin1Char('\'') + nazwa + QLatin1Char('\'');
    }
    return linia;
}

QString LiniaDanychCSV(qint64 lp, const QStringList& wartosci, QChar separator)
{
    QString linia = QLatin1Char('"') + QString::number(lp) + QLatin1Char('"');
    for (const QString& w : wartosci) {
        QString t = w;
        // Inner quotes are doubled before the outer ones are added, so a"b becomes "a""b".
        t.replace(QLatin1Char('"'), QLatin1String("\"\""));
        linia += separator;
        linia += QLatin1Char('"') + t + QLatin1Char('"');
    }
    return linia;
}

QString WartoscDoCSV(const QString& kolumna, const QString& tekst)
{
    QString wartosc = tekst;
    if (kolumna.compare(QLatin1String("notatki"), Qt::CaseInsensitive) == 0 && !tekst.isEmpty()) {
        RaportForm form;
        WczytajRaportZTekstu(form, tekst);
        if (ZnajdzPozycjeRaportu(form, QStringLiteral("FORM_TYPE")).Wartosc == QLatin1String("FORM_OPIS")) {
            // The raw form text is dropped and rebuilt from these fields, in this order. Notes
            // holding another form type, or no form, keep their text.
            wartosc.clear();
            for (const char* pole : {"ROZ", "CHOROBY", "LEKI", "OPIS"})
                wartosc = PolaczTeksty(wartosc, QStringLiteral(" | "), OpisWartosciPola(form, QLatin1String(pole)));
        }
    }
    if (wartosc == kPustaMaskaDaty)
        return {};
    return wartosc;
}

WynikEksportuCSV EksportujCzesciamiCSV(DbConnection& db, const OdczytCzesciami::Zapytanie& z, const QString& plik,
                                       const WariantCSV& wariant)
{
    WynikEksportuCSV wynik;
    if (!db.Connected()) {
        wynik.Blad = QStringLiteral("Brak połączenia z bazą danych.");
        return wynik;
    }
    // Beside this thread while it turns the wait window: a statement in the middle of its rows would keep every
    // other station from saving.
    OdczytCzesciami q(db, z, [] { return KrokPracy(); });
    // Must come before ZapiszWiersze, which asks for the state and the columns at once.
    q.Otworz();
    wynik = ZapiszWiersze(q, plik, wariant);
    if (q.Przerwany())
        wynik.Blad = QStringLiteral("Przerwano.");
    return wynik;
}

WynikEksportuCSV EksportujZapytanieCSV(DbConnection& db, const QString& sql, const QString& plik,
                                       const WariantCSV& wariant)
{
    // One statement stays open for the whole export, without the wait-window steps of the reading
    // in parts.
    PrzegladZapytania q(db, sql);
    return ZapiszWiersze(q, plik, wariant);
}

}  // namespace mir
