/*
 * Checks the validation of PESEL numbers and the reading of birth date and sex from them. Helpers
 * complete ten digits with a right or a wrong check digit, and the resulting table is run through
 * SprawdzPesel. The same numbers go in one batch to a Python process using python-stdnum, whose
 * answers confirm the expected values wherever both read the same century. Further tests cover
 * malformed text, the check digit 0 and the wording of the sex.
 */
#include <gtest/gtest.h>

#include <QtCore/QMap>
#include <QtCore/QSet>

#include "common/UruchomProgram.h"
#include "data/util/Pesel.h"

using wspolne::UruchomProgram;
using wspolne::kPython;

namespace {

// The check digit that makes the first ten digits a valid number.
QString ZCyfraKontrolna(const QString& dziesiec)
{
    // The argument must hold at least ten characters, all digits, since each is turned into a
    // number without a check.
    static const int wagi[10] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        suma += wagi[i] * (dziesiec.at(i).unicode() - '0');
    // For 4405140135 the weighted sum is 101, so the digit is 10 - 1 = 9. The outer % 10 turns 10
    // into 0 when the sum ends in 0.
    return dziesiec + QString::number((10 - suma % 10) % 10);
}

QString ZlaCyfraKontrolna(const QString& dziesiec)
{
    const QString dobry = ZCyfraKontrolna(dziesiec);
    const int c = dobry.at(10).unicode() - '0';
    // Adding 3 modulo 10 can never give the same digit back: 9 becomes 2, for example.
    return dziesiec + QString::number((c + 3) % 10);
}

// One table row: wynik is 1 for an accepted number and -1 for a refused one, and plec is 0 for a
// woman and 1 for a man.
struct Oczekiwane {
    QString pesel;
    int wynik;
    QDate data;  // invalid: the date is not written
    int plec;    // -1: sex not written
};

// What python-stdnum says of each number: validity, birth date and sex, independently of our code.
struct Stdnum {
    bool poprawny;
    QDate data;
    int plec;
};

// Sends the numbers one per line to a single Python process and keys the answers by number, so
// repeated numbers share one entry.
QMap<QString, Stdnum> ZapytajStdnum(const QStringList& numery)
{
    // Date and sex have separate try blocks, so a number without a valid date still gives a line
    // of four fields, with "-" for what failed.
    const char* skrypt = R"(
import sys
from stdnum.pl import pesel
for n in sys.stdin.read().split():
    try:
        d = pesel.get_birth_date(n).isoformat()
    except Exception:
        d = '-'
    try:
        g = '0' if pesel.get_gender(n) == 'F' else '1'
    except Exception:
        g = '-'
    print(n, int(pesel.is_valid(n)), d, g)
)";
    const QByteArray wyjscie =
        UruchomProgram(kPython, {"-c", QString::fromLatin1(skrypt)}, numery.join('\n').toLatin1() + '\n');
    QMap<QString, Stdnum> wynik;
    for (const QByteArray& linia : wyjscie.split('\n')) {
        const QList<QByteArray> pola = linia.split(' ');
        // The output ends with a newline, so the split leaves an empty last piece, which is
        // skipped here.
        if (pola.size() != 4)
            continue;
        // The "-" for a missing date does not parse as an ISO date and becomes an invalid QDate,
        // the same sign that the table uses.
        wynik.insert(QString::fromLatin1(pola[0]),
                     {pola[1] == "1", QDate::fromString(QString::fromLatin1(pola[2]), Qt::ISODate),
                      pola[3] == "-" ? -1 : pola[3].toInt()});
    }
    return wynik;
}

}  // namespace

TEST(Pesel, TabelaZgodnaZPythonStdnum)
{
    // Months raised by 20 mean the 2000s: 0021011234 is January 2000 and 9932311235 is December
    // 2099. The tenth digit gives the sex, odd for a man. February 29 is accepted for 2000 but not
    // for 1900, which was no leap year.
    QList<Oczekiwane> tabela = {
        {"44051401359", 1, QDate(1944, 5, 14), 1},
        {ZCyfraKontrolna("0001010012"), 1, QDate(1900, 1, 1), 0},
        {ZCyfraKontrolna("9912319993"), 1, QDate(1999, 12, 31), 1},
        {ZCyfraKontrolna("0021011234"), 1, QDate(2000, 1, 1), 0},
        {ZCyfraKontrolna("9932311235"), 1, QDate(2099, 12, 31), 1},
        {ZCyfraKontrolna("2425251238"), 1, QDate(2024, 5, 25), 0},
        {ZCyfraKontrolna("0022291231"), 1, QDate(2000, 2, 29), 1},
        {ZCyfraKontrolna("8412300007"), 1, QDate(1984, 12, 30), 1},
        // Wrong check digit: refused, yet the date and sex are written.
        {ZlaCyfraKontrolna("4405140135"), -1, QDate(1944, 5, 14), 1},
        {ZlaCyfraKontrolna("0525050004"), -1, QDate(2005, 5, 5), 0},
        // No such day: refused before anything is written.
        {ZCyfraKontrolna("0002291231"), -1, QDate(), -1},
        {ZCyfraKontrolna("0013011231"), -1, QDate(), -1},
        {ZCyfraKontrolna("0000011231"), -1, QDate(), -1},
        {ZCyfraKontrolna("0020011231"), -1, QDate(), -1},
        {ZCyfraKontrolna("0033011231"), -1, QDate(), -1},
        {ZCyfraKontrolna("0001321231"), -1, QDate(), -1},
        {ZCyfraKontrolna("0004311231"), -1, QDate(), -1},
    };
    // Codes of other centuries (1800s: +80, 2100s: +40, 2200s: +60) are refused here although valid numbers.
    const QStringList inneStulecia = {ZCyfraKontrolna("0482291231"), ZCyfraKontrolna("0141011231"),
                                      ZCyfraKontrolna("0161011231")};
    for (const QString& p : inneStulecia)
        tabela.append({p, -1, QDate(), -1});

    QStringList numery;
    for (const auto& o : tabela)
        numery.append(o.pesel);
    const QMap<QString, Stdnum> stdnum = ZapytajStdnum(numery);
    // Counts distinct numbers, because the map does. A failed Python run or a lost line stops the
    // test here instead of comparing against default answers.
    ASSERT_EQ(stdnum.size(), QSet<QString>(numery.begin(), numery.end()).size());

    for (const auto& o : tabela) {
        // A valid but impossible birth date as the starting value shows whether the function wrote
        // anything.
        QDate data(1111, 1, 1);
        int plec = -1;
        EXPECT_EQ(SprawdzPesel(o.pesel, data, plec), o.wynik) << o.pesel.toStdString();
        EXPECT_EQ(data, o.data.isValid() ? o.data : QDate(1111, 1, 1)) << o.pesel.toStdString();
        EXPECT_EQ(plec, o.plec) << o.pesel.toStdString();

        const Stdnum& s = stdnum[o.pesel];
        if (inneStulecia.contains(o.pesel)) {
            EXPECT_TRUE(s.poprawny) << o.pesel.toStdString();
            // The library reads a date in these centuries while the table expects none, so the
            // comparisons below cannot apply.
            continue;
        }
        // Where both read the same century they must agree on everything.
        EXPECT_EQ(s.poprawny, o.wynik == 1) << o.pesel.toStdString();
        EXPECT_EQ(s.data, o.data) << o.pesel.toStdString();
        // For an impossible day the library may still read a sex from the tenth digit, where
        // SprawdzPesel writes none.
        if (o.data.isValid()) {
            EXPECT_EQ(s.plec, o.plec) << o.pesel.toStdString();
        }
    }
}

// Every row is refused; plecPo shows how far the reading got. The twelve-character row has a digit
// in tenth place, yet the sex stays -1, so a wrong length is refused first.
TEST(Pesel, ZnakiIDlugosc)
{
    struct P { const char* pesel; int plecPo; };
    const P tabela[] = {
        {"4405140135", -1},   // ten characters
        {"440514013591", -1}, // twelve
        {"4405140135A", 1},   // a letter as the check digit: date and sex written, then refused
        {"44x51401359", -1},  // masked
        {"44X51401359", -1},
        {"44 51401359", -1},
        {"440514013x9", -1},  // a non-digit tenth character leaves the sex alone
        {"", -1},
    };
    for (const auto& p : tabela) {
        QDate data;
        int plec = -1;
        EXPECT_EQ(SprawdzPesel(QString::fromLatin1(p.pesel), data, plec), -1) << p.pesel;
        EXPECT_EQ(plec, p.plecPo) << p.pesel;
    }
}

TEST(Pesel, ResztaZeroPrzyjmujeTylkoZero)
{
    // Find ten digits whose weighted sum ends in 0.
    QString dziesiec;
    // The serial is padded to four digits to keep the length at ten. 8506120000 has the sum 84 and
    // 8506120001 has 87, so the search ends at 8506120002 with 90.
    for (int seria = 0; seria < 10000 && dziesiec.isEmpty(); ++seria) {
        const QString t = QStringLiteral("850612") + QStringLiteral("%1").arg(seria, 4, 10, QLatin1Char('0'));
        if (ZCyfraKontrolna(t).endsWith('0'))
            dziesiec = t;
    }
    ASSERT_FALSE(dziesiec.isEmpty());
    QDate d;
    int p;
    for (int c = 0; c <= 9; ++c)
        EXPECT_EQ(SprawdzPesel(dziesiec + QString::number(c), d, p), c == 0 ? 1 : -1) << c;
}

TEST(Pesel, PlecZPesel)
{
    EXPECT_EQ(PlecZPesel("44051401359", true), "M");
    EXPECT_EQ(PlecZPesel("44051401359", false), "Męska");
    // The check digit does not fit this number, yet the sex is given: only the tenth digit, here
    // an even 4, decides. The length must still be eleven, as the last case shows.
    EXPECT_EQ(PlecZPesel("44051401349", true), "K");
    EXPECT_EQ(PlecZPesel("44051401349", false), "Żeńska");
    EXPECT_EQ(PlecZPesel("440514013A9", true), "M");
    EXPECT_EQ(PlecZPesel("4405140135", true), "");
}
