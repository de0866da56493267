#include "data/slowniki/TekstRachunku.h"

#include "data/util/Teksty.h"

namespace mir {

QString LiniaRachunku(const QString& tag, const QString& wartosc)
{
    // A line break would start a line of its own and a '#' end the value early: a buyer's name could
    // otherwise add a discount line.
    return tag + QLatin1Char('#') + JednaLinia(wartosc, u"#") + QLatin1Char('#') + tag + QStringLiteral("\r\n");
}

QString TekstRachunku(const DaneRachunku& d)
{
    QString t;
    t += LiniaRachunku(QStringLiteral("TYP"), d.Typ);
    t += LiniaRachunku(QStringLiteral("PKWIU"), d.PKWiU);
    t += LiniaRachunku(QStringLiteral("NAB_NAZWA"), d.Nazwa);
    t += LiniaRachunku(QStringLiteral("NAB_ADRES1"), d.Adres1);
    t += LiniaRachunku(QStringLiteral("NAB_ADRES2"), d.Adres2);
    if (d.Email)
        t += LiniaRachunku(QStringLiteral("NAB_EMAIL"), *d.Email);
    t += LiniaRachunku(QStringLiteral("NAB_RABAT"), QString::number(d.Rabat));
    t += LiniaRachunku(QStringLiteral("USLUGA_NUM"), QString::number(d.Uslugi.size()));
    for (int i = 0; i < d.Uslugi.size(); ++i) {
        const UslugaRachunku& u = d.Uslugi[i];
        const QString n = QString::number(i + 1);
        t += LiniaRachunku(QStringLiteral("USLUGA_") + n, u.Nazwa);
        t += LiniaRachunku(QStringLiteral("USLUGA_CENA_") + n, QString::number(u.Zlote));
        if (u.Grosze)
            t += LiniaRachunku(QStringLiteral("USLUGA_CENA_GR") + n, QString::number(*u.Grosze));
    }
    return t;
}

}  // namespace mir
