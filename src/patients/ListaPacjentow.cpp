/*
 * Turns stored patient values into cell texts and a clicked column into an SQL order clause. The
 * functions share no state and don't call each other.
 */
#include "patients/ListaPacjentow.h"

#include "data/raport/RaportForm.h"
#include "data/util/Teksty.h"

#include <QtCore/QRegularExpression>

QString TekstOpisuPacjenta(const QString& notatki)
{
    mir::RaportForm r;
    mir::WczytajRaportZTekstu(r, notatki);
    if (mir::ZnajdzPozycjeRaportu(r, QStringLiteral("FORM_TYPE")).Wartosc != QLatin1String("FORM_OPIS"))
        return notatki;
    QString tekst;
    // The order of the names here is the order of the sections in the cell.
    for (const char* nazwa : {"ROZ", "CHOROBY", "LEKI", "OPIS"})
        tekst = PolaczTeksty(tekst, QStringLiteral(", "), mir::ZnajdzPozycjeRaportu(r, QString::fromLatin1(nazwa)).Wartosc);
    return tekst;
}

QString TekstUlicyPacjenta(const QString& ulica, const QString& numer)
{
    if (numer.isEmpty())
        return ulica;
    return ulica + QLatin1Char(' ') + numer;
}

QString SortowanieWgPola(const QString& pole, bool malejaco)
{
    // The field name goes into SQL text: only a plain column name is taken.
    static const QRegularExpression nazwa(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // ZapytanieFiltruOsob answers an empty clause with its default order.
    if (!nazwa.match(pole).hasMatch())
        return QString();
    const QString d = malejaco ? QStringLiteral(" desc") : QStringLiteral(" asc");
    const QString p = pole.toUpper();
    QString klauzula;
    // SQL applies a direction only to the term it follows, so both terms carry it: "KARTA"
    // descending sorts prefixkarty desc, then nrkarty desc.
    if (p == QLatin1String("NAZWISKO"))
        klauzula = QStringLiteral("NAZWISKO ") + d + QStringLiteral(", IMIE") + d;
    else if (p == QLatin1String("KARTA"))
        klauzula = QStringLiteral("prefixkarty ") + d + QStringLiteral(", nrkarty ") + d;
    else
        klauzula = pole + d;
    return QStringLiteral(" order by ") + klauzula;
}
