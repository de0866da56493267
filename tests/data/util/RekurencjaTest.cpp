/*
 * Pins down how a weekday is written into and read from a weekly recurrence rule. A table of loose
 * and malformed texts fixes what the reader accepts, a round trip ties the writer to the reader,
 * and python-dateutil then reads the written texts as an independent judge. Days run from 0 for
 * Monday to 6 for Sunday throughout.
 */
#include <gtest/gtest.h>

#include "common/UruchomProgram.h"
#include "data/util/Rekurencja.h"

using wspolne::UruchomProgram;
using wspolne::kPython;

TEST(Rekurencja, ParserCzytaFormyNiescisle)
{
    // The number is kept as text because DzienTygodnia returns a QString in every mode; "-1" with
    // an empty name means no weekday was found.
    struct P { const char* tekst; const char* nazwa; const char* numer; };
    const P tabela[] = {
        {"FREQ=WEEKLY;BYDAY=SU", "niedziela", "6"},
        {"FREQ=WEEKLY;BYDAY=MO", "poniedziałek", "0"},
        {"", "", "-1"},
        {"FREQ=WEEKLY; BYDAY=TU", "wtorek", "1"},
        {"  BYDAY=WE ;FREQ=WEEKLY", "środa", "2"},
        {"FREQ=WEEKLY;byday=FR", "piątek", "4"},
        {"FREQ=WEEKLY;ByDay=TH", "czwartek", "3"},
        {"FREQ=WEEKLY;BYDAY=fr", "", "-1"},
        {"FREQ=WEEKLY;BYDAY=MO,WE", "", "-1"},
        {"FREQ=WEEKLY", "", "-1"},
        {"\"BYDAY=SA\"", "sobota", "5"},
        // The first BYDAY item counts.
        {"BYDAY=SA;BYDAY=MO", "sobota", "5"},
        // A blank inside the value ends the item.
        {"BYDAY= MO", "", "-1"},
        {"FREQ=WEEKLY;BYDAY=TUE", "", "-1"},
    };
    for (const auto& p : tabela) {
        // Mode 1 gives the Polish name; modes 2 and 0 both give the number.
        EXPECT_EQ(DzienTygodnia(QString::fromUtf8(p.tekst), 1), QString::fromUtf8(p.nazwa)) << p.tekst;
        EXPECT_EQ(DzienTygodnia(QString::fromUtf8(p.tekst), 2), QString::fromUtf8(p.numer)) << p.tekst;
        EXPECT_EQ(DzienTygodnia(QString::fromUtf8(p.tekst), 0), QString::fromUtf8(p.numer)) << p.tekst;
    }
}

TEST(Rekurencja, PisarzeIParserSaZgodne)
{
    EXPECT_EQ(PowtarzanieTygodniowe(2), "FREQ=WEEKLY;BYDAY=WE");
    // Days just outside 0..6 give an empty text, not a rule with a wrong day.
    EXPECT_EQ(PowtarzanieTygodniowe(7), "");
    EXPECT_EQ(PowtarzanieTygodniowe(-1), "");
    EXPECT_EQ(PowtarzanieOkresuPracy(true, 3), "");
    EXPECT_EQ(DzienTygodnia(PowtarzanieOkresuPracy(true, 3), 2), "-1");
    for (int d = 0; d <= 6; ++d) {
        EXPECT_EQ(PowtarzanieOkresuPracy(false, d), PowtarzanieTygodniowe(d));
        EXPECT_EQ(DzienTygodnia(PowtarzanieTygodniowe(d), 2), QString::number(d));
    }
}

// What we write is a real iCalendar rule: python-dateutil reads it as weekly on the same weekday
// (dateutil numbers weekdays 0 Monday .. 6 Sunday, as we do).
TEST(Rekurencja, DateutilCzytaTeksty)
{
    QStringList teksty;
    for (int d = 0; d <= 6; ++d)
        teksty.append(PowtarzanieTygodniowe(d));
    // The script splits on whitespace, so a blank inside a rule would break the count of seven
    // lines. 2024-01-01 is a Monday and after() excludes its start, so day 0 yields 8 January,
    // still a Monday.
    const char* skrypt = R"(
import sys, datetime
from dateutil.rrule import rrulestr, WEEKLY
for line in sys.stdin.read().split():
    r = rrulestr(line, dtstart=datetime.datetime(2024, 1, 1))
    dni = sorted(r._byweekday)
    nast = r.after(datetime.datetime(2024, 1, 1))
    print(int(r._freq == WEEKLY), ','.join(map(str, dni)), nast.weekday())
)";
    bool ok = false;
    const QByteArray wyjscie =
        UruchomProgram(kPython, {"-c", QString::fromLatin1(skrypt)}, teksty.join('\n').toLatin1() + '\n', &ok);
    ASSERT_TRUE(ok);
    const QList<QByteArray> linie = wyjscie.trimmed().split('\n');
    ASSERT_EQ(linie.size(), 7);
    for (int d = 0; d <= 6; ++d) {
        // For d = 2 the line is "1 2 2": weekly, the only weekday in the rule, the weekday of the
        // next date.
        const QByteArray oczekiwane = "1 " + QByteArray::number(d) + " " + QByteArray::number(d);
        EXPECT_EQ(linie[d].trimmed(), oczekiwane) << teksty[d].toStdString();
    }
}
