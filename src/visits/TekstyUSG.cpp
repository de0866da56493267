/*
 * Keeps one table of ultrasound descriptions and serves it in three forms: the list of kinds, a
 * kind's lines and its joined text. OpisUSGDoZastapienia goes the other way and tells from a
 * description whether it is still one of these texts unchanged. The table is the only source, so a
 * new entry shows up in all of them; it is built on first use and then only read.
 */
#include "visits/TekstyUSG.h"

#include <array>

namespace mir::wizyta {

namespace {

struct TekstWzorcowy {
    const char* rodzaj;
    std::initializer_list<const char*> linie;
};

// A comma ends a line, while literals that follow each other without one form a single line.
// Changing a text, even a blank in it, means that descriptions holding the earlier wording are no
// longer recognised by OpisUSGDoZastapienia.
const std::array<TekstWzorcowy, 5>& Teksty()
{
    static const std::array<TekstWzorcowy, 5> teksty = {{
        {"wczesna ciąża",
         {"W jamie macicy zarodek  pojedynczy żywy  o biometrii:", "", "CRL -  mm", "", "FHR około min - miarowe", "",
          "Trofoblast bez cech oddzielania  - ściana  przednia/ tylna"}},
        {"12 tydzień",
         {"W jamie macicy uwidoczniono pojedynczy żywy płód po wymiarach ", "CRL -  mm BPD - mm. NT-  NB - widoczna ",
          "",
          "Zachowana ciągłość jamy brzusznej, 4 kończyny, serce czterojamowe, prawidłowy przepływ w zastawce "
          "trójdzielnej, prawidłowy przepływ w przewodzie żylnym. ",
          "Uwidoczniono pęcherz moczowy i żołądek. ", "Prawidłowa ilość płynu owodniowego.",
          "Trofoblast bez cech oddzielania.", "", "Wydano zdjęć", "",
          "Poinformowano o możliwości wykonania testu Pappa."}},
        {"22 tydzień",
         {"Uwidoczniono płód pojedynczy żywy w położeniu dowolnym o biometrii jak w załączeniu. EFW -", "",
          "Obraz mózgoczaszki typowy, róg tylny komory bocznej dł   mm.",
          "Obraz twarzoczaszki typowy, zachowana ciągłość warg.",
          "Uwidoczniono serce czterojamowe, obraz 3 naczyń śródpiersia.", "", "Żołądek, pęcherz moczowy, 4 kończyny. ",
          "", "Łożysko na ścianie *przedniej/ *tylnej bez cech oddzielania i przodowania. "}},
        {"zaawansowana ciąża",
         {"W jamie macicy pojedynczy żywy płód w położeniu podłużnym główkowym/ miednicowym  o biometrii jak w "
          "załączeniu i o EFW  - 1600 g. FHR miarowe. ",
          "",
          "Uwidoczniono miarowy rytm serca płodu. AFI - N. Łożysko bez cech oddzielania i przodowania - ściana "
          "przednia/tylna.",
          "", "Szyjka w usg uformowana, okolica ujścia wewnętrznego niepodejrzana ", "", "Wydane zdjęcia"}},
        {"ginekologiczne",
         {"Trzon macicy  jednorodny/niejednorodny w przodozgięciu/ tyłozgięciu", "", "Endometrium mm, jednorodne.",
          "Jajnik prawy o wymiarach", "Jajnik lewy o wymiarach", "Bez płynu w zatoce Douglasa.", "",
          " Wydano zdjęć"}},
    }};
    return teksty;
}

QString BezZnakowKonca(QString t)
{
    // The pairs must go first: replacing a lone CR earlier would turn "\r\n" into two line ends.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

}  // namespace

const QStringList& RodzajeUSG()
{
    static const QStringList rodzaje = [] {
        QStringList r;
        for (const TekstWzorcowy& t : Teksty())
            r << QString::fromUtf8(t.rodzaj);
        return r;
    }();
    return rodzaje;
}

QStringList LinieUSG(const QString& rodzaj)
{
    for (const TekstWzorcowy& t : Teksty())
        if (rodzaj == QString::fromUtf8(t.rodzaj)) {
            QStringList linie;
            for (const char* l : t.linie)
                linie << QString::fromUtf8(l);
            return linie;
        }
    return {};
}

QString TekstUSG(const QString& rodzaj) { return LinieUSG(rodzaj).join(QStringLiteral("\r\n")); }

bool OpisUSGDoZastapienia(const QString& tekst)
{
    // The comparison is exact apart from line ends, including blanks: a text with "CRL -  mm"
    // filled in as "CRL - 12 mm" gives false, and so does an added line at its end. A description
    // of blanks alone counts as empty.
    const QString t = BezZnakowKonca(tekst);
    if (t.trimmed().isEmpty())
        return true;
    for (const QString& r : RodzajeUSG())
        if (t == LinieUSG(r).join(QLatin1Char('\n')))
            return true;
    return false;
}

}  // namespace mir::wizyta
