/*
 * Checks the date helpers: texts for SQL and ISO, age, comparison, local time to UTC, parsing of
 * typed dates and the Polish display formats. Where a result depends on today, the tests pass a
 * fixed day, so they do not change with the calendar. The conversion to UTC is compared with
 * Python's zoneinfo for 1970 to 2100 and the month names with Qt's Polish locale, so the run needs
 * Python and time zone data.
 */
#include <gtest/gtest.h>

#include "common/StrefaSystemu.h"
#include "common/UruchomProgram.h"
#include "data/util/Daty.h"

#include <QtCore/QLocale>


TEST(Daty, DataDoSQLIDataNaISO)
{
    // The month comes first, a time of day is dropped, the year is padded to four digits and an
    // invalid date gives an empty text.
    EXPECT_EQ(DataDoSQL(QDate(2024, 1, 5)), "01/05/2024");
    EXPECT_EQ(DataDoSQL(QDateTime(QDate(2024, 3, 7), QTime(13, 45))), "03/07/2024");
    EXPECT_EQ(DataDoSQL(QDate(987, 12, 31)), "12/31/0987");
    EXPECT_EQ(DataDoSQL(QDate()), "");

    bool ok = false;
    EXPECT_EQ(DataNaISO("05-01-2024", &ok), "2024-01-05");
    EXPECT_TRUE(ok);
    // Bad input reports failure instead of raising.
    for (const char* zly : {"30-02-2023", "ab-01-2024", "5-1-2024", "", "05-13-2024", "05-01-20x4"}) {
        // Set to true before each call, so that a function which forgot to report the failure
        // would be caught.
        ok = true;
        EXPECT_EQ(DataNaISO(zly, &ok), "") << zly;
        EXPECT_FALSE(ok) << zly;
    }
}

TEST(Daty, WiekLataMiesiaceDni)
{
    struct P { QDate od, doDaty; int lata, miesiace, dni; };
    // A month without the starting day is complete on its last day: 31 January to 28 February is
    // one month. For 15 May 2000 to 14 May 2024, 23 years reach 15 May 2023, 11 months reach 15
    // April 2024, and 29 days remain. An end before the start gives zeros.
    const P tabela[] = {
        {QDate(2023, 1, 31), QDate(2023, 2, 28), 0, 1, 0},
        {QDate(2020, 2, 29), QDate(2021, 2, 28), 1, 0, 0},
        {QDate(2000, 5, 15), QDate(2024, 5, 14), 23, 11, 29},
        {QDate(2000, 5, 15), QDate(2024, 5, 15), 24, 0, 0},
        {QDate(2024, 1, 10), QDate(2024, 1, 30), 0, 0, 20},
        {QDate(2024, 1, 10), QDate(2023, 1, 30), 0, 0, 0},
    };
    for (const auto& p : tabela) {
        // -1 is no possible result, so an output left unset would show.
        int l = -1, m = -1, d = -1;
        EXPECT_TRUE(WiekLataMiesiaceDni(p.od.startOfDay(), p.doDaty.startOfDay(), l, m, d));
        EXPECT_EQ(l, p.lata) << p.od.toString().toStdString() << " " << p.doDaty.toString().toStdString();
        EXPECT_EQ(m, p.miesiace) << p.od.toString().toStdString();
        EXPECT_EQ(d, p.dni) << p.od.toString().toStdString();
    }
    // Full date-times are compared: one minute short of a whole day is not a day.
    int l, m, d;
    WiekLataMiesiaceDni(QDateTime(QDate(2024, 1, 1), QTime(12, 0)), QDateTime(QDate(2024, 1, 2), QTime(11, 59)), l,
                        m, d);
    EXPECT_EQ(d, 0);
}

TEST(Daty, OpisWieku)
{
    const QDate dzis(2024, 6, 15);
    struct P { QDate ur; bool tylko, krotko, znaczniki; const char* wynik; };
    // The unit depends on the age: days at first, then months (a year and two months is 14), then
    // years. The first flag hides the age of the 30-year-old but not those of 17 and 65. The
    // second shortens 4 years to a bare number yet leaves 3 with its unit. The third adds a mark
    // at 70 and at 10, and none at 30. A birth date in the future counts as 0 days.
    const P tabela[] = {
        {dzis.addDays(-20), false, false, false, " (20 dni)"},
        {dzis.addYears(-1).addMonths(-2), false, false, false, " (14 mies.)"},
        {dzis.addYears(-4), false, false, false, " (4 lata)"},
        {dzis.addYears(-30), true, false, false, ""},
        {dzis.addYears(-70), false, false, true, " (70 lat) | SENIOR"},
        {dzis.addYears(-10), false, false, true, " (10 lat) | DZ"},
        {dzis.addYears(-4), false, true, false, " (4)"},
        {dzis.addYears(-3), false, true, false, " (3 lata)"},
        {dzis.addYears(-65), true, false, false, " (65 lat)"},
        {dzis.addYears(-17), true, false, false, " (17 lat)"},
        {dzis.addYears(-30), false, false, true, " (30 lat)"},
        {dzis, false, false, false, " (0 dni)"},
        {dzis.addDays(3), false, false, false, " (0 dni)"},
    };
    for (const auto& p : tabela)
        EXPECT_EQ(OpisWieku(p.ur, p.tylko, p.krotko, dzis, p.znaczniki, dzis), QString::fromUtf8(p.wynik))
            << p.ur.toString().toStdString();
    // The age is counted to the reference date, not to today.
    EXPECT_EQ(OpisWieku(QDate(2000, 1, 1), false, false, QDate(2010, 1, 1), false, dzis), " (10 lat)");
}

// The two differ only for equal moments: DataPrzed is strict, DataNiePozniej accepts them.
TEST(Daty, DataPrzedINiePozniej)
{
    const QDateTime a(QDate(2024, 1, 1), QTime(8, 0)), b(QDate(2024, 1, 1), QTime(9, 0));
    EXPECT_TRUE(DataPrzed(a, b));
    EXPECT_FALSE(DataPrzed(a, a));
    EXPECT_TRUE(DataNiePozniej(a, a));
    EXPECT_FALSE(DataNiePozniej(b, a));
}

TEST(Daty, LokalnyNaUTCWgCzasuTejChwili)
{
    const QTimeZone warszawa("Europe/Warsaw");
    ASSERT_TRUE(warszawa.isValid());
    struct P { QDateTime lokalny, utc; };
    const P tabela[] = {
        // Winter +1, summer +2, whatever the date of the call.
        {QDateTime(QDate(2024, 1, 15), QTime(12, 0)), QDateTime(QDate(2024, 1, 15), QTime(11, 0), Qt::UTC)},
        {QDateTime(QDate(2024, 7, 1), QTime(12, 0)), QDateTime(QDate(2024, 7, 1), QTime(10, 0), Qt::UTC)},
        // Either side of the change of 31 March 2024 at 02:00.
        {QDateTime(QDate(2024, 3, 31), QTime(1, 30)), QDateTime(QDate(2024, 3, 31), QTime(0, 30), Qt::UTC)},
        {QDateTime(QDate(2024, 3, 31), QTime(3, 30)), QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC)},
        // And of 27 October 2024 at 03:00.
        {QDateTime(QDate(2024, 10, 27), QTime(1, 0)), QDateTime(QDate(2024, 10, 26), QTime(23, 0), Qt::UTC)},
        {QDateTime(QDate(2024, 10, 27), QTime(4, 0)), QDateTime(QDate(2024, 10, 27), QTime(3, 0), Qt::UTC)},
    };
    for (const auto& p : tabela) {
        // The clock reading is taken as Warsaw time whatever zone the system has: 12:00 on 15
        // January gives 11:00 UTC.
        const QDateTime wynik = LokalnyNaUTC(p.lokalny, warszawa);
        EXPECT_EQ(wynik, p.utc) << p.lokalny.toString(Qt::ISODate).toStdString();
        // Equality of QDateTime compares moments only, so a local value of the same moment would
        // pass the line above; the UTC form needs its own check.
        EXPECT_EQ(wynik.timeSpec(), Qt::UTC);
    }
    // The system's zone by default: the result is the same moment as the local value.
    const QDateTime teraz(QDate(2024, 7, 1), QTime(12, 0));
    // Moments are compared and not readings, because the clock readings differ wherever the
    // system's zone is not at UTC.
    EXPECT_EQ(LokalnyNaUTC(teraz).toMSecsSinceEpoch(), teraz.toMSecsSinceEpoch());
    EXPECT_FALSE(LokalnyNaUTC(QDateTime()).isValid());
}

TEST(Daty, ParsujDate)
{
    QDate d(1999, 9, 9);
    EXPECT_TRUE(ParsujDate("31-12-2023", d));
    EXPECT_EQ(d, QDate(2023, 12, 31));
    EXPECT_TRUE(ParsujDate("31/12/2022", d));
    EXPECT_EQ(d, QDate(2022, 12, 31));
    // Day and month need two digits and the year exactly four; a form's unfilled mask, made of
    // spaces and dashes, is refused as well.
    for (const char* zly : {"30-02-2023", "1-1-2023", "  -  -    ", "", "aa-bb-cccc", "31-12-20233", "00-01-2023",
                            "01-01-0000"}) {
        // A failed parse must leave the caller's date as it was, hence a known value before each
        // call.
        QDate przed(1999, 9, 9);
        EXPECT_FALSE(ParsujDate(zly, przed)) << zly;
        EXPECT_EQ(przed, QDate(1999, 9, 9)) << zly;
    }
}

TEST(Daty, LokalnyNaUTCAgreesWithPythonZoneinfo1970To2100)
{
    // LokalnyNaUTC is called below without a zone and then uses the system's, so that is set to
    // Warsaw first.
    const wspolne::StrefaSystemu strefa("Europe/Warsaw");
    // Wall-clock readings (held as Qt::UTC values, which no zone moves): every change night of every year, half-hourly through the hours around the change (the skipped and
    // the repeated hour included), 2038-03-28 hour by hour, and a spread of other instants.
    QList<QDateTime> chwile;
    for (int rok = 1970; rok <= 2100; ++rok) {
        for (int miesiac : {3, 4, 9, 10}) {
            // Starts at the last day of the month and steps back to a Sunday: in October 2024 from
            // Thursday the 31st to the 27th, in March 2024 it stays on the 31st.
            QDate d(rok, miesiac, QDate(rok, miesiac, 1).daysInMonth());
            while (d.dayOfWeek() != Qt::Sunday)
                d = d.addDays(-1);
            // Both ends count, so each Sunday gives 11 readings from 00:00 to 05:00.
            for (int minuty = 0; minuty <= 5 * 60; minuty += 30)
                chwile << QDateTime(d, QTime(0, 0).addSecs(minuty * 60), Qt::UTC);
        }
        // One winter and one summer instant a year; the 250 ms check that fractions of a second
        // are kept.
        chwile << QDateTime(QDate(rok, 1, 15), QTime(12, 0, 0, 250), Qt::UTC)
               << QDateTime(QDate(rok, 7, 1), QTime(23, 59, 59), Qt::UTC);
    }
    for (int h = 0; h < 24; ++h)
        chwile << QDateTime(QDate(2038, 3, 28), QTime(h, 0), Qt::UTC);
    // 47847 is the number of days from 1970 to the end of 2100. It has no common factor with
    // 23911, so the 2000 dates are all different and none falls outside the range. For i=1 this
    // gives day 23911 at 01:00:07.
    for (int i = 0; i < 2000; ++i)
        chwile << QDateTime(QDate(1970, 1, 1).addDays(qint64(i) * 23'911 % 47'847), QTime(0, 0).addSecs(i * 3'607 % 86'400),
                            Qt::UTC);

    // One reading a line in the order of chwile, so that line i of the answer belongs to instant
    // i.
    QByteArray wejscie;
    for (const QDateTime& c : chwile)
        wejscie += c.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1() + '\n';
    // replace(tzinfo=z) leaves fold at 0, so a repeated hour means its first pass and a skipped
    // one uses the offset before the change. 02:30 on 2024-03-31 becomes 01:30 UTC, and 02:30 on
    // 2024-10-27 becomes 00:30 UTC. LokalnyNaUTC has to choose the same way. The cut to 23
    // characters turns microseconds into milliseconds.
    const char* skrypt =
        "import sys\n"
        "from datetime import datetime, timezone\n"
        "from zoneinfo import ZoneInfo\n"
        "z = ZoneInfo('Europe/Warsaw')\n"
        "for w in sys.stdin.read().split('\\n'):\n"
        "    if w:\n"
        "        d = datetime.strptime(w, '%Y-%m-%d %H:%M:%S.%f').replace(tzinfo=z)\n"
        "        print(d.astimezone(timezone.utc).strftime('%Y-%m-%d %H:%M:%S.%f')[:23])\n";
    bool ok = false;
    const QList<QByteArray> wzorzec =
        wspolne::UruchomProgram(QString::fromLatin1(wspolne::kPython), {QStringLiteral("-c"), QString::fromLatin1(skrypt)},
                                wejscie, &ok)
            .split('\n');
    ASSERT_TRUE(ok);
    // Not an exact match, because splitting after a final line end leaves one empty entry more.
    // The check also keeps wzorzec.at(i) within the list.
    ASSERT_GE(wzorzec.size(), chwile.size());
    int rozne = 0;
    for (int i = 0; i < chwile.size(); ++i) {
        const QDateTime utc = LokalnyNaUTC(chwile.at(i));
        ASSERT_EQ(utc.timeSpec(), Qt::UTC);
        const QByteArray nasz = utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
        // Every difference is counted, but only the first ten are printed, so that one wrong rule
        // does not flood the log.
        if (nasz != wzorzec.at(i) && ++rozne <= 10)
            ADD_FAILURE() << chwile.at(i).toString(Qt::ISODateWithMs).toStdString() << ": " << nasz.toStdString()
                          << " instead of " << wzorzec.at(i).toStdString();
    }
    EXPECT_EQ(rozne, 0) << "of " << chwile.size();
}

// Every pattern the program shows dates with, in every month: with a day number the month is genitive, as
// Qt's own Polish long date (CLDR) writes it; without one it is nominative.
TEST(Daty, FormatDatyWszystkichWzorowProgramu)
{
    struct Przypadek {
        const char* wzor;
        QDateTime czas;
        const char* tekst;
    };
    const QDateTime grudzien(QDate(2026, 12, 14), QTime(8, 5));
    const QDateTime luty(QDate(2026, 2, 1), QTime(23, 59));
    // In these patterns nn means minutes. A weekday between the day and the month does not change
    // the case: "dd (dddd) MMMM" still gives "lutego". The short names, such as "gru" and "lut",
    // have one form for both cases.
    const Przypadek przypadki[] = {
        // the registration calendar's clock, captions and print lists
        {"dddd, dd MMMM yyyy", grudzien, "poniedziałek, 14 grudnia 2026"},
        {"hh:nn", grudzien, "08:05"},
        {"ddd", grudzien, "pon."},
        {"(ddd) dd MMM yyyy", luty, "(niedz.) 01 lut 2026"},
        {"dd MMM yy", grudzien, "14 gru 26"},
        {"MMM dd (ddd), yyyy", grudzien, "gru 14 (pon.), 2026"},
        // the patient's last visit and next booking, the booking editors, the booking list's start column
        {"dd-MMMM-yyyy", grudzien, "14-grudnia-2026"},
        {"dd-MMMM-yyyy", luty, "01-lutego-2026"},
        {"dd (dddd) MMMM yyyy hh:nn", luty, "01 (niedziela) lutego 2026 23:59"},
        {"dd MMM yyyy", QDateTime(QDate(2024, 5, 7), QTime()), "07 maj 2024"},
        // a month alone: the statistics' month rows
        {"MMMM-yyyy", grudzien, "grudzień-2026"},
        {"MMMM yyyy", luty, "luty 2026"},
        {"d MMMM", luty, "1 lutego"},
        {"dd-MM-yyyy", grudzien, "14-12-2026"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(FormatDaty(p.czas, QLatin1String(p.wzor)), QString::fromUtf8(p.tekst)) << p.wzor;
    EXPECT_EQ(FormatDaty(QDate(2026, 3, 9), QStringLiteral("d MMMM yyyy")), QStringLiteral("9 marca 2026"));
    // An invalid date-time gives an empty text, with none of the pattern's spaces left in it.
    EXPECT_EQ(FormatDaty(QDateTime(), QStringLiteral("dd MMMM yyyy")), QString());

    const QLocale pl(QLocale::Polish, QLocale::Poland);
    for (int m = 1; m <= 12; ++m) {
        const QDate d(2026, m, 14);
        SCOPED_TRACE(m);
        // A search and not an equality, so that other text in Qt's long format, such as a weekday,
        // does not matter.
        EXPECT_TRUE(pl.toString(d, QLocale::LongFormat).contains(FormatDaty(d, QStringLiteral("d MMMM yyyy"))))
            << pl.toString(d, QLocale::LongFormat).toStdString();
        EXPECT_EQ(FormatDaty(d, QStringLiteral("MMMM yyyy")), pl.standaloneMonthName(m) + QStringLiteral(" 2026"));
        // mid(3) drops the day and its space, "14 ", leaving the bare month. The two forms differ
        // in all twelve months, so using one form for both would fail here.
        EXPECT_NE(FormatDaty(d, QStringLiteral("dd MMMM")).mid(3), FormatDaty(d, QStringLiteral("MMMM")));
    }
}
