/*
 * Turns typed text into two ready results for the visit window: the pregnancy line and the BMI
 * text. LiniaCiazy finds the date, checks it step by step and returns at the first problem with a
 * message and no line. WynikBMI reads the two numbers and lets KategoriaBMI add the words.
 */
#include "visits/CiazaBMI.h"

#include "data/util/Teksty.h"

#include <cmath>

namespace mir::wizyta {

namespace {

const QString kFormatDaty = QStringLiteral("dd-MM-yyyy");

QString Podpowiedz()
{
    return QStringLiteral("Informacja o dacie ostatniej miesiączki w polu [Opis pacjenta] powinna być wpisana w "
                          "postaci:\r\n\r\nOM:DD-MM-RRRR\r\n\r\nnp. OM:22-03-2025");
}

WynikCiazy Blad(const QString& komunikat) { return WynikCiazy{komunikat, QString()}; }

}  // namespace

WynikCiazy LiniaCiazy(const QString& opisPacjenta, const QDate& dzis)
{
    const int om = opisPacjenta.indexOf(QLatin1String("OM:"));
    if (om < 0)
        return Blad(QStringLiteral("Brak w polu [Opis pacjenta] informacji na temat daty ostatniej miesiączki!\r\n\r\n")
                    + Podpowiedz());
    // The ten characters directly after "OM:" are taken, so a blank typed there counts as one of
    // them.
    const QString tekstDaty = opisPacjenta.mid(om + 3, 10);
    if (tekstDaty.size() < 10)
        return Blad(Podpowiedz());
    const QDate miesiaczka = QDate::fromString(tekstDaty, kFormatDaty);
    if (!miesiaczka.isValid())
        return Blad(QStringLiteral("Niepoprawny format daty ostatniej miesiączki.\r\n\r\n") + Podpowiedz());
    if (miesiaczka > dzis)
        return Blad(QStringLiteral("Data ostatniej miesiączki wpisana w pole [Opis pacjenta] musi być wcześniejsza niż: ")
                    + dzis.toString(kFormatDaty));
    // The due date is 280 days after the period: OM:22-03-2025 gives 27-12-2025.
    const QDate termin = miesiaczka.addDays(280);
    // Up to 30 days past the due date the line is still made, with a warning. For 27-12-2025 that
    // lasts until 26-01-2026; the next day the answer is an error saying 31 days.
    if (termin.addDays(30) < dzis)
        return Blad(QStringLiteral("Uwaga! Termin porodu minął już ") + QString::number(termin.daysTo(dzis))
                    + QStringLiteral(" dni temu. Sprawdź datę ostatniej miesiączki wpisaną w polu [Opis pacjenta]."));
    WynikCiazy w;
    if (termin < dzis)
        w.Komunikat = QStringLiteral("Uwaga! Termin porodu już minął.");
    // On 30-05-2025 the same example is at 69 days, which is 9 weeks and 6 days.
    const qint64 dni = miesiaczka.daysTo(dzis);
    const QString tygodnie = QString::number(dni / 7);
    const QString reszta = QString::number(dni % 7);
    w.Linia = QStringLiteral("Ciąża: ") + tygodnie + QLatin1Char(' ') + JednostkaCzasuSlownie(tygodnie, QStringLiteral("wk"))
              + QLatin1Char(' ') + reszta + QLatin1Char(' ') + JednostkaCzasuSlownie(reszta, QStringLiteral("d"))
              + QStringLiteral(". Termin porodu: ") + termin.toString(kFormatDaty);
    return w;
}

QString KategoriaBMI(double bmi)
{
    // The limits are the calculator's own, below the usual round ones.
    if (bmi < 18.5)
        return QStringLiteral(" Niedowaga");
    if (bmi < 24.9)
        return QStringLiteral(" Prawidłowa masa ciała");
    if (bmi < 29.9)
        return QStringLiteral(" Nadwaga");
    if (bmi < 34.9)
        return QStringLiteral(" Otyłość I stopnia");
    // Values from 34.9 up to 39.9 match none of the tests and reach the last line. A limit itself
    // belongs to the higher category: 24.9 is already " Nadwaga".
    if (bmi >= 39.9)
        return QStringLiteral(" Otyłość III stopnia (skrajna)");
    return QStringLiteral(" Otyłość II stopnia");
}

QString WynikBMI(const QString& waga, const QString& wzrost)
{
    bool okWaga = false, okWzrost = false;
    const double kg = QString(waga.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okWaga);
    const int cm = wzrost.trimmed().toInt(&okWzrost);
    if (!okWaga || !okWzrost || cm == 0 || !std::isfinite(kg))
        return QStringLiteral("Wynik: ?");
    const double m = cm * 0.01;
    const double bmi = kg / (m * m);
    // 70 kg and 175 cm give 22.857, shown as 22.9. The category is chosen from the unrounded
    // value, so 24.88 is shown as 24.9 and is still " Prawidłowa masa ciała".
    return QStringLiteral("Wynik: ") + ZaokraglijDoTekstu(bmi, 1) + KategoriaBMI(bmi);
}

}  // namespace mir::wizyta
