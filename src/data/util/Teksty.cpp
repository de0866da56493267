/*
 * Reads, cleans, formats and splits short texts for the rest of the program. The functions keep no
 * changing state between calls and build on a few shared helpers: CzytajLiczbe and
 * CzytajPoczatekLiczby read integers strictly or leniently, PrzytnijOdstepy trims before parsing,
 * and FormatujLiczbe lays out amounts and rounded numbers. Input that cannot be used leads to a
 * default, an empty text or a false result, not to an exception raised here.
 */
#include "data/util/Teksty.h"

#include <QtCore/QRandomGenerator>
#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mir {

bool CzytajLiczbe(const QString& tekst, int& wynik)
{
    qsizetype i = 0;
    const qsizetype n = tekst.size();
    while (i < n && tekst.at(i) == QLatin1Char(' '))
        ++i;
    bool ujemna = false;
    if (i < n && (tekst.at(i) == QLatin1Char('+') || tekst.at(i) == QLatin1Char('-'))) {
        ujemna = tekst.at(i) == QLatin1Char('-');
        ++i;
    }
    // Nothing but blanks or a lone sign is not a number.
    if (i >= n)
        return false;
    qint64 v = 0;
    for (; i < n; ++i) {
        const QChar c = tekst.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
        // Testing after each digit keeps the 64-bit value from overflowing on long input. The
        // extra one lets the digits of -2147483648 through; the range test after the sign is
        // applied then refuses 2147483648 without a minus.
        if (v > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (ujemna)
        v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    wynik = int(v);
    return true;
}

qint64 CzytajPoczatekLiczby(const QString& tekst)
{
    qsizetype i = 0;
    const qsizetype n = tekst.size();
    while (i < n && tekst.at(i) == QLatin1Char(' '))
        ++i;
    bool ujemna = false;
    if (i < n && (tekst.at(i) == QLatin1Char('+') || tekst.at(i) == QLatin1Char('-'))) {
        ujemna = tekst.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 v = 0;
    for (; i < n; ++i) {
        const QChar c = tekst.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // The cap of 4294967296 leaves room for the next multiplication by ten, so any number of
        // digits can follow without overflow.
        v = std::min<qint64>(v * 10 + (c.unicode() - '0'), qint64(1) << 32);
    }
    return ujemna ? -v : v;
}

QString PrzytnijOdstepy(const QString& tekst)
{
    qsizetype a = 0;
    qsizetype b = tekst.size();
    while (a < b && tekst.at(a).unicode() <= 0x20)
        ++a;
    while (b > a && tekst.at(b - 1).unicode() <= 0x20)
        --b;
    return tekst.mid(a, b - a);
}

QString JednaLinia(const QString& tekst, QStringView zakazane)
{
    QString w = tekst;
    // Each character is replaced one for one, so the length stays the same and a CR LF pair
    // becomes two blanks.
    for (QChar& c : w)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            || zakazane.contains(c))
            c = QLatin1Char(' ');
    return w;
}

QString KomorkaCSV(const QString& tekst)
{
    // A lone dash is no formula, and it is the writers' own mark for "none".
    if (tekst.isEmpty() || tekst == QLatin1String("-"))
        return tekst;
    // Only the first character decides; the test for an empty text above must come first, as
    // front() needs a character.
    switch (tekst.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return QLatin1Char('\'') + tekst;
    default:
        return tekst;
    }
}

QString TekstDoKomunikatu(const QString& tekst, int maks)
{
    // A limit below 1 would make the look at position n - 1 below fall outside the text.
    if (maks < 1)
        maks = 1;
    if (tekst.size() <= maks)
        return tekst;
    int n = maks;
    // Never split a surrogate pair: half a character shows as a box.
    if (tekst.at(n - 1).isHighSurrogate())
        --n;
    return tekst.left(n) + QStringLiteral("… (pokazano %1 z %2 znaków)").arg(n).arg(tekst.size());
}

QString TekstDoKomunikatu(const QByteArray& tresc, int maks)
{
    if (maks < 1)
        maks = 1;
    // Four bytes a character at most: decoding more than that of a 100 MB page only to cut it is waste.
    const qsizetype bajty = qMin<qsizetype>(tresc.size(), qsizetype(maks) * 4 + 4);
    QString poczatek = QString::fromUtf8(tresc.constData(), bajty);
    // When everything was decoded, the text overload makes the cut and can report the full length
    // in characters.
    if (bajty == tresc.size())
        return TekstDoKomunikatu(poczatek, maks);
    int n = qMin<int>(maks, int(poczatek.size()));
    if (n > 0 && poczatek.at(n - 1).isHighSurrogate())
        --n;
    // The rest was never decoded, so the total can only be given in bytes. With the default limit
    // of 4096 at most 16388 bytes are decoded.
    return poczatek.left(n) + QStringLiteral("… (pokazano początek z %1 bajtów)").arg(tresc.size());
}

QString MaleLiteryASCII(const QString& tekst)
{
    QString wynik = tekst;
    for (QChar& z : wynik)
        if (z >= QLatin1Char('A') && z <= QLatin1Char('Z'))
            z = QChar(z.unicode() + ('a' - 'A'));
    return wynik;
}

namespace {

// Digits of a number with ',' for the decimal point and ' ' between thousands.
QString FormatujLiczbe(double x, int miejsca)
{
    if (!std::isfinite(x))
        return QString::number(x);
    miejsca = std::clamp(miejsca, 0, 18);
    if (x == 0.0)
        x = 0.0;  // no "-0"
    // Digits are made from the absolute value, so that a minus sign does not count as a place when
    // thousands are grouped.
    QString s = QString::number(std::fabs(x), 'f', miejsca);
    // Looks at the rounded digits, not at x: -0.004 with two decimals shows as "0,00", without a
    // minus.
    bool zero = true;
    for (QChar c : s)
        if (c != QLatin1Char('0') && c != QLatin1Char('.'))
            zero = false;
    const qsizetype kropka = s.indexOf(QLatin1Char('.'));
    QString calosc = kropka < 0 ? s : s.left(kropka);
    const QString ulamek = kropka < 0 ? QString() : s.mid(kropka + 1);
    // Works from the right, so an insertion does not move the places still to come: 1234567
    // becomes "1234 567", then "1 234 567".
    for (qsizetype p = calosc.size() - 3; p > 0; p -= 3)
        calosc.insert(p, QLatin1Char(' '));
    QString wynik = (x < 0 && !zero) ? QStringLiteral("-") : QString();
    wynik += calosc;
    if (!ulamek.isEmpty())
        wynik += QLatin1Char(',') + ulamek;
    return wynik;
}

// Uniform byte 0..9 by rejection: 250 is the largest multiple of ten that fits a byte.
bool LosujCyfry(QString& wynik, int n)
{
    unsigned char bufor[64];
    // Rejected bytes yield no digit, so even a short request may need more than one buffer.
    while (wynik.size() < n) {
        if (RAND_bytes(bufor, int(sizeof bufor)) != 1)
            return false;
        for (unsigned char b : bufor) {
            if (b >= 250)
                continue;
            wynik += QChar(u'0' + b % 10);
            if (wynik.size() == n)
                break;
        }
    }
    return true;
}

}  // namespace

}  // namespace mir

using namespace mir;

QString PolaczTeksty(const QString& pierwszy, const QString& separator, const QString& drugi)
{
    if (drugi.isEmpty())
        return pierwszy;
    if (!pierwszy.isEmpty())
        return pierwszy + separator + drugi;
    return drugi;
}

QString WyluskajZnaki(const QString& tekst, int tryb)
{
    QString litery, cyfry;
    for (QChar c : tekst) {
        // Other characters that are neither letters nor the digits 0 to 9 are dropped as well.
        // Polish letters count as letters.
        if (c == QLatin1Char(' '))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            cyfry += c;
        else if (c.isLetter())
            litery += c;
    }
    if (tryb == 1)
        return litery;
    if (tryb == 2)
        return cyfry;
    return QString();
}

QString LosoweCyfry(int n)
{
    if (n <= 0)
        return QString();
    QString wynik;
    wynik.reserve(n);
    // A failure can come after some digits were already added, which is why the fallback clears
    // the text and starts again.
    if (LosujCyfry(wynik, n))
        return wynik;
    // OpenSSL's generator could not seed: fall back to the kernel's generator, with the same rejection.
    wynik.clear();
    QRandomGenerator* los = QRandomGenerator::system();
    while (wynik.size() < n) {
        const quint32 v = los->generate();
        if (v >= 4294967290u)  // largest multiple of ten below 2^32
            continue;
        wynik += QChar(u'0' + v % 10);
    }
    return wynik;
}

QString KwotaWaluta(double kwota)
{
    return FormatujLiczbe(kwota, 2) + QLatin1Char(' ');
}

QString TekstNaHTML(const QString& tekst)
{
    QString s = tekst;
    // The ampersand goes first; later it would also escape the ones that "&lt;" and "&gt;" bring
    // in.
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    // One kind of line break is chosen for the whole text: if any CR LF is present, a lone LF
    // stays as it is.
    if (s.contains(QLatin1String("\r\n")))
        s.replace(QLatin1String("\r\n"), QLatin1String("<BR>"));
    else
        s.replace(QLatin1Char('\n'), QLatin1String("<BR>"));
    // Pairs are taken from the left, so three blanks become one "&nbsp;" and one plain blank.
    s.replace(QLatin1String("  "), QLatin1String("&nbsp;"));
    return s;
}

QString ScalTekstRecept(const QString& t1, const QString& t2, const QString& t3, const QString& t4)
{
    // Puts a blank line between the texts, so the last block of one is not joined with the first
    // of the next.
    const QString odstep = QStringLiteral("\r\n\r\n");
    QString calosc = t1 + odstep + t2 + odstep + t3 + odstep + t4;
    // CR LF must be reduced before lone CR; the other way round each pair would become two breaks
    // and every line a block of its own.
    calosc.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    calosc.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList linie = calosc.split(QLatin1Char('\n'));

    static const QString kOdplatnosc = QStringLiteral("Odpłatność:");
    QStringList wynik;
    QString pozycja;
    // The flag runs across all four texts: an unclosed comment swallows everything up to the end,
    // while the block begun before it is still written.
    bool komentarz = false;
    for (const QString& surowa : linie) {
        const QString linia = PrzytnijOdstepy(surowa);
        // Tested before the comment flag, as otherwise the closing mark would be skipped like any
        // comment line. It also ends the pending block, so lines before and after a comment land
        // on separate output lines.
        if (linia == QLatin1String("*/")) {
            komentarz = false;
            wynik.append(pozycja);
            pozycja.clear();
        } else if (komentarz) {
            continue;
        } else if (linia.isEmpty()) {
            if (!pozycja.isEmpty())
                wynik.append(pozycja);
            pozycja.clear();
        } else if (linia.left(11) == kOdplatnosc) {
            // Skipped without ending the block: the lines around a payment line are still joined
            // by ", ".
            continue;
        } else if (linia == QLatin1String("/*")) {
            komentarz = true;
        } else if (pozycja.isEmpty()) {
            pozycja = linia;
        } else {
            pozycja += QLatin1String(", ") + linia;
        }
    }
    if (!pozycja.isEmpty())
        wynik.append(pozycja);
    QString tekst;
    for (const QString& w : wynik)
        tekst += w + QLatin1String("\r\n");
    return tekst;
}

void PodzielTekst(const QString& tekst, QChar separator, QStringList& lista)
{
    lista.clear();
    const QString t = PrzytnijOdstepy(tekst);
    const QChar cudzyslow = QLatin1Char('"');
    QString pole;
    bool wCudzyslowie = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == separator && !wCudzyslowie) {
            lista.append(pole);
            pole.clear();
        } else if (pole.isEmpty() && !wCudzyslowie) {
            // A quote opens a quoted field only as its first character. With ';' as separator,
            // "a;b";c gives a;b and c.
            if (c == cudzyslow)
                wCudzyslowie = true;
            else
                pole += c;
        } else if (c == cudzyslow) {
            // A doubled quote adds one quote and skips its partner; a single one ends the quoting,
            // and characters up to the next separator still join the field.
            if (i + 1 < t.size() && t.at(i + 1) == cudzyslow) {
                pole += cudzyslow;
                ++i;
            } else {
                wCudzyslowie = false;
            }
        } else {
            pole += c;
        }
    }
    // The last field has no separator after it, so it is added here even when empty. An unclosed
    // quote leaves the rest of the text in it.
    lista.append(pole);
}

QStringList PodzielTekstNaListe(const QString& tekst, QChar separator)
{
    QStringList lista;
    PodzielTekst(tekst, separator, lista);
    return lista;
}

QString DwieCyfry(const QString& tekst)
{
    return tekst.size() == 1 ? QLatin1Char('0') + tekst : tekst;
}

QString TekstGodziny(int minuty, bool znaczniki)
{
    // Hours do not wrap at a day: 1500 minutes give "25:00". The form with markup leaves the hour
    // unpadded.
    const QString godziny = QString::number(minuty / 60);
    const QString reszta = DwieCyfry(QString::number(minuty % 60));
    if (znaczniki)
        return QLatin1String("<BIG>") + godziny + QLatin1String("</BIG> <SUP>") + reszta + QLatin1String("</SUP>");
    return DwieCyfry(godziny) + QLatin1Char(':') + reszta;
}

QString ZaokraglijDoTekstu(double x, int n)
{
    if (!std::isfinite(x))
        return FormatujLiczbe(x, n);
    // Scales by p, moves half a unit away from zero and cuts: 1234.567 with n = 2 becomes
    // 123456.7, then 123457.2, then 123457, shown as "1 234,57". A negative n rounds left of the
    // decimal point, so 1234 with n = -2 gives "1 200".
    const double p = std::pow(10.0, -n);
    const double zaokraglona = x >= 0 ? p * std::trunc(x / p + 0.5) : p * std::trunc(x / p - 0.5);
    return FormatujLiczbe(zaokraglona, n);
}

QString JednostkaCzasuSlownie(const QString& liczba, const QString& jednostka)
{
    struct Slowa { const char* kod; const char16_t* jeden; const char16_t* kilka; const char16_t* wiele; };
    static const Slowa kSlowa[] = {
        {"h", u"godzina", u"godziny", u"godzin"},
        {"d", u"dzień", u"dni", u"dni"},
        {"wk", u"tydzień", u"tygodnie", u"tygodni"},
        {"mo", u"miesiąc", u"miesiące", u"miesięcy"},
    };
    const Slowa* slowa = nullptr;
    for (const Slowa& s : kSlowa)
        if (jednostka == QLatin1String(s.kod))
            slowa = &s;
    if (!slowa)
        return QStringLiteral("?");
    const qint64 n = std::max<qint64>(0, CzytajPoczatekLiczby(liczba));
    const qint64 jednosci = n % 10;
    const qint64 dwieOstatnie = n % 100;
    if (n == 1)
        return QString::fromUtf16(slowa->jeden);
    // The second form goes with last digits 2 to 4 except in 12 to 14: 22 gives "godziny", but 12
    // and 112 give "godzin". Zero and 21 take the third form too.
    if (jednosci >= 2 && jednosci <= 4 && !(dwieOstatnie >= 12 && dwieOstatnie <= 14))
        return QString::fromUtf16(slowa->kilka);
    return QString::fromUtf16(slowa->wiele);
}

int TekstNaLiczbe(const QString& tekst, int domyslna, bool uzyjMinimum, bool uzyjMaksimum, int minimum,
                  int maksimum)
{
    // Both returns of domyslna come before the limits, so it may lie outside them.
    if (PrzytnijOdstepy(tekst).isEmpty())
        return domyslna;
    int v = domyslna;
    // Stricter than the trim above: "5 " has a character after its digits and gives domyslna.
    if (!CzytajLiczbe(tekst, v))
        return domyslna;
    if (uzyjMinimum && v < minimum)
        v = minimum;
    // Applied last, so the maximum wins if the two limits cross.
    if (uzyjMaksimum && v > maksimum)
        v = maksimum;
    return v;
}

QString FormatujKwote(int zlote, int grosze)
{
    // Carries before formatting, so the part after the comma keeps two digits: 3 and 250 become 5
    // and 50.
    if (grosze >= 100) {
        zlote += grosze / 100;
        grosze %= 100;
    }
    // Pads grosze with a zero, so 5 shows as "05"; the złoty get no blanks between thousands,
    // unlike in KwotaWaluta.
    return QString::number(zlote) + QLatin1Char(',') + QStringLiteral("%1").arg(grosze, 2, 10, QLatin1Char('0'));
}
