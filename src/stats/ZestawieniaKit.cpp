#include "stats/ZestawieniaKit.h"

#include "data/stanowiska/Stanowiska.h"
#include "data/util/DataCzas.h"

#include <QtCore/QLocale>

namespace mir::statystyki {

namespace {
const QDate kDzienZero(1899, 12, 30);
const QDate kKoniecBezDaty(2100, 12, 31);

QString DzienTekst(const QDate& d)
{
    return QString::number(d.day()) + QLatin1Char(' ')
           + QLocale(QLocale::Polish, QLocale::Poland).standaloneMonthName(d.month(), QLocale::ShortFormat)
           + QLatin1Char(' ') + QString::number(d.year());
}
}  // namespace

int NumerDnia(const QDate& d) { return d.isValid() ? int(kDzienZero.daysTo(d)) : 0; }
bool DataWNaglowku(const QDate& d) { return NumerDnia(d) > 10; }
bool DataJakoGranica(const QDate& d) { return NumerDnia(d) >= 10; }

Okres OkresZadania(const ZadanieZestawienia& z, bool wizyty)
{
    Okres o;
    o.Od = DataNaIsoDzien(z.Od.isValid() ? z.Od : kDzienZero);
    if (DataJakoGranica(z.Do))
        o.DoWylacznie = DataNaIsoDzien(z.Do.addDays(1));
    else
        o.DoWylacznie = DataNaIsoDzien(wizyty ? kKoniecBezDaty.addDays(1) : kKoniecBezDaty);
    return o;
}

QString WarunekOkresu(const QString& kolumna, const Okres& okres, QVariantList& parametry)
{
    parametry << okres.Od << okres.DoWylacznie;
    return kolumna + QStringLiteral(" >= ? and ") + kolumna + QStringLiteral(" < ?");
}

QString WzorzecZawiera(const QString& tekst)
{
    QString w;
    w.reserve(tekst.size() + 2);
    w += QLatin1Char('%');
    for (const QChar c : tekst) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            w += QLatin1Char('\\');
        w += c;
    }
    w += QLatin1Char('%');
    return w;
}

QString TekstZakresuDat(const QDate& od, const QDate& do_)
{
    const bool maOd = DataWNaglowku(od), maDo = DataWNaglowku(do_);
    if (maOd && maDo)
        return DzienTekst(od) + QStringLiteral(" - ") + DzienTekst(do_);
    if (maOd)
        return QStringLiteral("od ") + DzienTekst(od);
    if (maDo)
        return QStringLiteral("do ") + DzienTekst(do_);
    return QStringLiteral("Brak");
}

QString WyrazenieGrupowania(int kod, bool wizyty)
{
    const QString kolumna = wizyty ? QStringLiteral("DATAWIZYTY") : QStringLiteral("STARTTIME");
    switch (kod) {
    case 2:
        return wizyty ? QStringLiteral("Nazwisko,imie,IDKARTY") : QStringLiteral("SUBJECT");
    case 3:
        return wizyty ? QStringLiteral("nazwaWizyty") : QStringLiteral("NOTES");
    case 4:
        return QStringLiteral("strftime('%Y %m %d',") + kolumna + QLatin1Char(')');
    case 5:
        return QStringLiteral("strftime('%Y %m',") + kolumna + QLatin1Char(')');
    case 6:
        return wizyty ? QStringLiteral("COALESCE(JedKier,'')") : QString();
    case 7:
        return wizyty ? QStringLiteral("Nazwisko,imie,IDKARTY,PESEL") : QString();
    default:
        return QString();
    }
}

int PodajIdStanowiska(const MirStanowiska& lista, int pozycja) { return lista.Pozycja(pozycja).IDST; }

}  // namespace mir::statystyki
