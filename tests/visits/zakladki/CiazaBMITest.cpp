// The pregnancy line and the BMI text; the due dates and day counts are checked against python-dateutil.
#include "common/UruchomProgram.h"
#include "visits/CiazaBMI.h"

#include <gtest/gtest.h>

using mir::wizyta::KategoriaBMI;
using mir::wizyta::LiniaCiazy;
using mir::wizyta::WynikBMI;

namespace {

// Checks the pregnancy line built from a last-period date found in free text, and the BMI result
// with its category. The tested functions take their input as arguments, today's date included, so
// no window or database is needed. Fixing today at 14-12-2026 keeps the expected texts constant.
// Dates are computed by a Python script run as a separate process, which makes them independent of
// the date arithmetic under test.
const QDate kDzis(2026, 12, 14);

// The format hint. It is the whole message when the text after "OM:" is too short, and the second
// part of the messages about a missing or malformed date.
QString Podpowiedz()
{
    return QStringLiteral("Informacja o dacie ostatniej miesiączki w polu [Opis pacjenta] powinna być wpisana w "
                          "postaci:\r\n\r\nOM:DD-MM-RRRR\r\n\r\nnp. OM:22-03-2025");
}

/// "dd-mm-yyyy" of today minus `wstecz` days, plus `naprzod` days, by python-dateutil.
QString DataPythona(int wstecz, int naprzod)
{
    // The script repeats the date held in kDzis, so the two must be changed together. A negative
    // `wstecz` moves forward: -1 gives 15-12-2026.
    const QString skrypt = QStringLiteral(
        "import sys, datetime\nfrom dateutil.relativedelta import relativedelta\n"
        "d = datetime.date(2026, 12, 14) - relativedelta(days=%1) + relativedelta(days=%2)\n"
        "print(d.strftime('%d-%m-%Y'))\n").arg(wstecz).arg(naprzod);
    return QString::fromUtf8(wspolne::UruchomProgram(QString::fromLatin1(wspolne::kPython), {QStringLiteral("-c"), skrypt}))
        .trimmed();
}

}  // namespace

// Weeks and days are the day count divided by 7 with its remainder: 40 days give 5 weeks and 5
// days. The rows also cover the Polish plural forms, such as 1 tydzień, 2 tygodnie and 5 tygodni.
// The due date falls on day 280, and on that day there is no warning yet.
TEST(LiniaCiazy, DniOdOstatniejMiesiaczki)
{
    const struct {
        int dniTemu;
        QString poczatek;  // the line up to the due date
        bool ostrzezenie;
    } przypadki[] = {
        {40, QStringLiteral("Ciąża: 5 tygodni 5 dni. Termin porodu: "), false},
        {0, QStringLiteral("Ciąża: 0 tygodni 0 dni. Termin porodu: "), false},
        {8, QStringLiteral("Ciąża: 1 tydzień 1 dzień. Termin porodu: "), false},
        {16, QStringLiteral("Ciąża: 2 tygodnie 2 dni. Termin porodu: "), false},
        {280, QStringLiteral("Ciąża: 40 tygodni 0 dni. Termin porodu: "), false},
        {300, QStringLiteral("Ciąża: 42 tygodnie 6 dni. Termin porodu: "), true},
        {310, QStringLiteral("Ciąża: 44 tygodnie 2 dni. Termin porodu: "), true},  // 30 days after: still a line
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dniTemu);
        const QString om = DataPythona(p.dniTemu, 0);
        // The date sits on the second line between other words, so the function has to find the
        // marker inside the description.
        const auto w = LiniaCiazy(QStringLiteral("Alergia: brak\r\nOM:") + om + QStringLiteral(" regularne"), kDzis);
        EXPECT_FALSE(w.Blad());
        // The due date is the last period plus 280 days: 40 days ago is 04-11-2026, which gives
        // 11-08-2027.
        EXPECT_EQ(w.Linia, p.poczatek + DataPythona(p.dniTemu, 280));
        // Past the due date a result carries both the line and a warning, so a message alone does
        // not mean an error; Blad() tells the two apart.
        EXPECT_EQ(w.Komunikat, p.ostrzezenie ? QStringLiteral("Uwaga! Termin porodu już minął.") : QString());
    }
}

// The marker is case-sensitive, so "om:" counts as missing. A space after it breaks the format
// although enough characters follow. The overdue count starts at day 280: 320 days ago gives 40
// days, and 311 gives 31, the first value refused after the 310 accepted above.
TEST(LiniaCiazy, Bledy)
{
    const struct {
        const char* opis;
        QString tekst;
        QString komunikat;
    } przypadki[] = {
        {"brak OM:", QStringLiteral("om:01-12-2026"),
         QStringLiteral("Brak w polu [Opis pacjenta] informacji na temat daty ostatniej miesiączki!\r\n\r\n") + Podpowiedz()},
        {"za mało znaków", QStringLiteral("OM:01-12-26"), Podpowiedz()},
        {"spacja po OM:", QStringLiteral("OM: 01-12-2026 "),
         QStringLiteral("Niepoprawny format daty ostatniej miesiączki.\r\n\r\n") + Podpowiedz()},
        {"nie data", QStringLiteral("OM:31-02-2026"),
         QStringLiteral("Niepoprawny format daty ostatniej miesiączki.\r\n\r\n") + Podpowiedz()},
        {"jutro", QStringLiteral("OM:") + DataPythona(-1, 0),
         QStringLiteral("Data ostatniej miesiączki wpisana w pole [Opis pacjenta] musi być wcześniejsza niż: 14-12-2026")},
        {"320 dni temu", QStringLiteral("OM:") + DataPythona(320, 0),
         QStringLiteral("Uwaga! Termin porodu minął już 40 dni temu. Sprawdź datę ostatniej miesiączki wpisaną w "
                        "polu [Opis pacjenta].")},
        {"311 dni temu", QStringLiteral("OM:") + DataPythona(311, 0),
         QStringLiteral("Uwaga! Termin porodu minął już 31 dni temu. Sprawdź datę ostatniej miesiączki wpisaną w "
                        "polu [Opis pacjenta].")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const auto w = LiniaCiazy(p.tekst, kDzis);
        EXPECT_TRUE(w.Blad());
        EXPECT_EQ(w.Komunikat, p.komunikat);
    }
}

// Weight is in kilograms and height in centimetres: 80 / 1.8² is 24.69, shown as 24,7. At a height
// of 100 the BMI equals the weight, so the rows can aim right at a limit: 24,89 is shown as 24,9
// yet still counts as normal. The weight may use a comma or a point; a zero, non-numeric text or
// the height "1,80" gives "?".
TEST(KalkulatorBMI, WynikiIGranice)
{
    const struct {
        QString waga, wzrost, wynik;
    } przypadki[] = {
        {QStringLiteral("80"), QStringLiteral("180"), QStringLiteral("Wynik: 24,7 Prawidłowa masa ciała")},
        {QStringLiteral("80,00"), QStringLiteral("180"), QStringLiteral("Wynik: 24,7 Prawidłowa masa ciała")},
        // The category comes from the exact value: 24.9 is already overweight.
        {QStringLiteral("24.9"), QStringLiteral("100"), QStringLiteral("Wynik: 24,9 Nadwaga")},
        {QStringLiteral("24,89"), QStringLiteral("100"), QStringLiteral("Wynik: 24,9 Prawidłowa masa ciała")},
        {QStringLiteral("50"), QStringLiteral("180"), QStringLiteral("Wynik: 15,4 Niedowaga")},
        {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("Wynik: ?")},
        {QStringLiteral("80"), QStringLiteral("0"), QStringLiteral("Wynik: ?")},
        {QStringLiteral("abc"), QStringLiteral("180"), QStringLiteral("Wynik: ?")},
        {QStringLiteral("80"), QStringLiteral("1,80"), QStringLiteral("Wynik: ?")},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(WynikBMI(p.waga, p.wzrost), p.wynik) << p.waga.toStdString() << " / " << p.wzrost.toStdString();

    // A limit belongs to the higher category: 18.5 is already normal weight and 39.9 already the
    // third degree of obesity. The category starts with a space because it is appended directly to
    // the number.
    const struct {
        double bmi;
        const char* kategoria;
    } granice[] = {
        {18.49, " Niedowaga"},        {18.5, " Prawidłowa masa ciała"}, {24.89, " Prawidłowa masa ciała"},
        {24.9, " Nadwaga"},           {29.9, " Otyłość I stopnia"},     {34.89, " Otyłość I stopnia"},
        {34.9, " Otyłość II stopnia"}, {39.89, " Otyłość II stopnia"},  {39.9, " Otyłość III stopnia (skrajna)"},
    };
    for (const auto& g : granice)
        EXPECT_EQ(KategoriaBMI(g.bmi), QString::fromUtf8(g.kategoria)) << g.bmi;
}
