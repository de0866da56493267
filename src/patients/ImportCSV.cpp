/*
 * Turns import files into values in separate steps: bytes to text, text to lines, lines to visit
 * records, and fields already split to patient or visit values by the chosen bindings. The steps
 * share no state, and each takes what an earlier one or the caller hands it. Text that is no date
 * gives an invalid date, while a bound column missing from the row throws. OtworzImportCSV stands
 * apart: it fills two queries and runs the import window on them.
 */
#include "patients/ImportCSV.h"

#include <QtCore/QFileInfo>

#include "data/util/Cp1250.h"
#include "data/util/TekstRozdzielany.h"
#include "data/util/ZapisPliku.h"
#include "data/util/Teksty.h"
#include "data/db/MirovelBazaModule.h"
#include "data/uslugi/UslugiPacjentow.h"

namespace mir::import {

QString DekodujPlikImportu(const QByteArray& bajty)
{
    if (std::optional<QString> t = ZZnacznikiemBom(bajty))
        return *t;
    return ZCp1250(bajty);
}

bool CzytajPlikImportu(const QString& sciezka, QString& tekst, QString* blad)
{
    QByteArray b;
    // On failure `tekst` keeps its former content.
    if (!mir::CzytajPlikCaly(sciezka, b, blad))
        return false;
    tekst = DekodujPlikImportu(b);
    return true;
}

QStringList LinieTekstu(const QString& tekst)
{
    QStringList linie;
    const int n = int(tekst.size());
    int poczatek = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = tekst.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        linie << tekst.mid(poczatek, i - poczatek);
        // Skips the LF of a CR LF pair so that it does not end a second, empty line. "a", CR LF,
        // CR LF gives "a" and one empty line.
        if (c == QLatin1Char('\r') && i + 1 < n && tekst.at(i + 1) == QLatin1Char('\n'))
            ++i;
        poczatek = i + 1;
    }
    if (poczatek < n)
        linie << tekst.mid(poczatek);
    return linie;
}

QList<RekordWizyty> PodzielNaRekordyWizyt(const QStringList& linie)
{
    QList<RekordWizyty> rekordy;
    RekordWizyty biezacy;
    // Kept across lines, so a quoted line break joins them into one record.
    bool wCudzyslowie = false;
    int pozycja = 0;  // of the character being looked at, from 1
    auto znak = [&](QChar c) {
        // Counts dropped characters too, so positions refer to the file's text and not to the
        // record. The lines a"b and c"d make one record, "ab" LF "cd", with position 10.
        ++pozycja;
        if (c == QLatin1Char('\r'))
            return;
        if (c == QLatin1Char('"')) {
            // A doubled quote flips the state twice and leaves nothing in the text.
            wCudzyslowie = !wCudzyslowie;
            return;
        }
        if (c == QLatin1Char('\n') && !wCudzyslowie) {
            biezacy.pozycja = pozycja;
            rekordy << biezacy;
            biezacy = RekordWizyty();
            return;
        }
        biezacy.tekst += c;
    };
    for (const QString& linia : linie) {
        for (QChar c : linia)
            znak(c);
        znak(QLatin1Char('\r'));
        znak(QLatin1Char('\n'));
    }
    // Each line was fed with its own line break, so text is left here only when a quote was never
    // closed.
    if (!biezacy.tekst.isEmpty()) {
        biezacy.pozycja = pozycja + 1;
        rekordy << biezacy;
    }
    return rekordy;
}

namespace {

int Liczba(const QString& t, int od, int ile, bool& ok)
{
    const QString czesc = t.mid(od, ile);
    // Checked digit by digit because toInt would also accept a sign or surrounding blanks. An
    // empty piece passes the loop and fails in toInt.
    for (QChar c : czesc)
        if (!c.isDigit() || c.unicode() > 127) {
            ok = false;
            return 0;
        }
    return czesc.toInt(&ok);
}

}  // namespace

QDate CzytajDateWizyty(const QString& tekst)
{
    if (tekst.size() != 10)
        return {};
    bool a = true, b = true, c = true;
    // The separators at positions 4 and 7 are not looked at. "05.03.2024" fails here, as "05.0" is
    // no number, and the second reading gives 5 March 2024.
    QDate d(Liczba(tekst, 0, 4, a), Liczba(tekst, 5, 2, b), Liczba(tekst, 8, 2, c));
    if (a && b && c && d.isValid())
        return d;
    a = b = c = true;
    d = QDate(Liczba(tekst, 6, 4, c), Liczba(tekst, 3, 2, b), Liczba(tekst, 0, 2, a));
    if (a && b && c && d.isValid())
        return d;
    return {};
}

QString WybierzCzescPola(const QString& wartosc, CzescPola czesc)
{
    const int spacja = int(wartosc.indexOf(QLatin1Char(' ')));
    if (czesc == CzescPola::Cale || spacja < 0)
        return wartosc;
    if (czesc == CzescPola::PrzedSpacja)
        return wartosc.left(spacja).trimmed();
    // Only the first space divides: "A B C" gives "A" before it and "B C" after it.
    return wartosc.mid(spacja + 1, 1024).trimmed();
}

namespace {

QString Pole(const QStringList& pola, int kolumna)
{
    // Checks the upper bound only; both callers skip unbound columns (-1) first.
    if (kolumna >= pola.size())
        throw BrakPolaWiersza(kolumna);
    return pola.at(kolumna);
}

}  // namespace

WartosciPacjenta CzytajWierszPacjenta(const QStringList& pola, const PowiazaniaPacjenta& p)
{
    WartosciPacjenta w;
    for (int i = 0; i < PP_Liczba; ++i) {
        if (p.kolumna[i] < 0)
            continue;
        QString v = Pole(pola, p.kolumna[i]);
        // A quoted field may hold a line break; every value but the remarks is one line wherever it is shown.
        if (i != PP_Uwagi)
            v = JednaLinia(v);
        // Trimming comes before the split below; otherwise a leading blank would count as the
        // dividing space and the part before it would be empty.
        if (i != PP_Pesel)
            v = v.trimmed();
        if (i == PP_Imie || i == PP_Nazwisko || i == PP_Kod || i == PP_Miejscowosc)
            v = WybierzCzescPola(v, p.czesc[i]);
        w.pole[i] = v;
    }
    return w;
}

QString UlicaINumer(const QString& numerDomu, const QString& numerMieszkania)
{
    const QString dom = numerDomu.trimmed();
    const QString mieszkanie = numerMieszkania.trimmed();
    if (!dom.isEmpty() && !mieszkanie.isEmpty())
        return dom + QStringLiteral(" / ") + mieszkanie;
    if (!mieszkanie.isEmpty())
        return mieszkanie;
    return dom;
}

WartosciWizyty CzytajWierszWizyty(const QStringList& pola, const PowiazaniaWizyty& p)
{
    WartosciWizyty w;
    for (int i = 0; i < PW_Liczba; ++i) {
        if (p.kolumna[i] < 0)
            continue;
        const QString v = Pole(pola, p.kolumna[i]).trimmed();
        if (i == PW_Data) {
            w.data = CzytajDateWizyty(v);
            // The text form is rebuilt from the parsed date, so both input orders end alike:
            // "2024-03-05" becomes "05-03-2024".
            w.pole[i] = w.data.isValid() ? w.data.toString(QStringLiteral("dd-MM-yyyy")) : QString();
        } else {
            w.pole[i] = v;
        }
    }
    return w;
}

PacjentZNazwyPliku RozbierzNazwePlikuPDF(const QString& nazwaPliku)
{
    // A file name may hold a line break; the names taken from it are stored.
    QString rdzen = JednaLinia(nazwaPliku);
    // Only the last dot starts the extension, so dots in the birth date survive:
    // "A-B_C_01.02.1990.pdf" gives "A B", "C" and "01-02-1990".
    const int kropka = int(rdzen.lastIndexOf(QLatin1Char('.')));
    if (kropka >= 0)
        rdzen.truncate(kropka);
    const QStringList czesci = RozdzielTekst(rdzen, QLatin1Char('_'));
    PacjentZNazwyPliku p;
    if (czesci.size() > 0)
        p.nazwisko = QString(czesci.at(0)).replace(QLatin1Char('-'), QLatin1Char(' '));
    if (czesci.size() > 1)
        p.imie = czesci.at(1);
    if (czesci.size() > 2)
        p.dataUrodzenia = QString(czesci.at(2)).replace(QLatin1Char('.'), QLatin1Char('-'));
    return p;
}

}  // namespace mir::import

namespace mir::import {

void OtworzImportCSV(TMirDM& dm, uslugi::TFormImportCSV& okno)
{
    TMirDM::Wykonaj(dm.ADOQPacjenci, QStringLiteral("select * from kartoteka order by nazwisko,imie"), true);
    TMirDM::Wykonaj(dm.ADOQueryPom, QStringLiteral("select * from wizyty"), true);
    // The window works on these same two query objects, so both are filled before it is prepared.
    // ShowModal returns when the window closes.
    okno.Przygotuj(dm.ADOQPacjenci, dm.ADOQueryPom, 1, QString());
    okno.ShowModal();
}

}  // namespace mir::import
