/*
 * Builds reservation exchange XML in memory without calling the program's exporter, so a test can
 * feed the reader content of its own choosing. Pozycja gives an ordered list of attribute pairs,
 * Zmien returns an altered copy and can be nested for several changes, and PlikWymiany turns the
 * lists into one document. The values stay plain strings throughout and are not checked, so
 * malformed ones reach the reader as given.
 */
#pragma once
// Exchange files written by the tests themselves (not by the program's writer), item by item.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QXmlStreamWriter>

namespace wymiana_test {

using Atrybuty = QList<QPair<QString, QString>>;

/// An item of the given start and end (day numbers, "HH", "mm") on `stanowisko`, with a patient.
inline Atrybuty Pozycja(const QString& stanowisko, int dzien, const QString& od, const QString& doo,
                        const QString& nazwisko, const QString& imie, const QString& pesel = {},
                        const QString& urodzony = {}, const QString& temat = QStringLiteral("Wizyta"))
{
    // "08:30" splits into "08" and "30". Text without a colon leaves the minutes empty, because
    // value(1) past the end gives an empty string.
    const QStringList a = od.split(QLatin1Char(':')), b = doo.split(QLatin1Char(':'));
    return {{QStringLiteral("ST_NAZWA"), stanowisko},
            {QStringLiteral("ID_PACJENTA"), QStringLiteral("77")},
            {QStringLiteral("SUBJECT"), temat},
            {QStringLiteral("NOTES"), QStringLiteral("z innej placówki")},
            {QStringLiteral("status"), QStringLiteral("1")},
            {QStringLiteral("STARTTIME_DZIEN"), QString::number(dzien)},
            {QStringLiteral("STARTTIME_GODZ"), a.value(0)},
            {QStringLiteral("STARTTIME_MINUTA"), a.value(1)},
            {QStringLiteral("ENDTIME_DZIEN"), QString::number(dzien)},
            {QStringLiteral("ENDTIME_GODZ"), b.value(0)},
            {QStringLiteral("ENDTIME_MINUTA"), b.value(1)},
            {QStringLiteral("Nazwisko"), nazwisko},
            {QStringLiteral("imie"), imie},
            {QStringLiteral("pesel"), pesel},
            {QStringLiteral("adres"), QStringLiteral("Kraków")},
            {QStringLiteral("ulica"), QStringLiteral("Polna 3")},
            {QStringLiteral("telefon"), QStringLiteral("500600700")},
            {QStringLiteral("dataurodzenia"), urodzony},
            {QStringLiteral("inny_dokument_typ"), QString()}};
}

/// The same item with one attribute changed (or added).
inline Atrybuty Zmien(Atrybuty a, const QString& nazwa, const QString& wartosc)
{
    // Works on its own copy, so the caller's item stays unchanged. Only the first pair of that
    // name is altered.
    for (auto& p : a)
        if (p.first == nazwa) {
            p.second = wartosc;
            return a;
        }
    a.append({nazwa, wartosc});
    return a;
}

inline QByteArray PlikWymiany(const QList<Atrybuty>& pozycje, const QString& lic = QStringLiteral("INNA-PLACOWKA"))
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("MIR_EXPORT"));
    w.writeStartElement(QStringLiteral("REZERWACJE"));
    // A null `lic` leaves the attribute out, while an empty but non-null one is written as LIC="".
    if (!lic.isNull())
        w.writeAttribute(QStringLiteral("LIC"), lic);
    for (const Atrybuty& p : pozycje) {
        w.writeStartElement(QStringLiteral("ITEM"));
        for (const auto& a : p)
            w.writeAttribute(a.first, a.second);
        w.writeEndElement();
    }
    // Also closes REZERWACJE and MIR_EXPORT, which are still open here.
    w.writeEndDocument();
    return xml;
}

}  // namespace wymiana_test
