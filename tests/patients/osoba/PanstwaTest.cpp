// The country list against Debian's iso-codes (numeric codes and the Polish catalogue read with Python's
// gettext), the country code of a name, the countries each identifier kind offers, the hints of the
// newborn and undocumented kinds, and the address text for the clipboard.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>
#include <gtest/gtest.h>

#include "common/UruchomProgram.h"
#include "common/WypisTekstu.h"
#include "patients/InnyIdentyfikator.h"

#include <ostream>

namespace {

// Reads the lines on standard input; prints a JSON object: the codes iso-codes does not know, and for
// every line whose name differs from the Polish catalogue's name of its code, "name|catalogue name".
const char* const kSkrypt = R"(
import gettext, json, sys
iso = json.load(open('/usr/share/iso-codes/json/iso_3166-1.json'))['3166-1']
pl = gettext.translation('iso_3166-1', localedir='/usr/share/locale', languages=['pl'])
po_kodzie = {int(e['numeric']): e for e in iso}
nieznane, rozne = [], []
for linia in sys.stdin.read().split('\n'):
    if not linia:
        continue
    kod = int(linia[2:linia.index('#')])
    nazwa = linia[linia.index('#') + 1:].strip()
    e = po_kodzie.get(kod)
    if e is None:
        nieznane.append(kod)
        continue
    nazwy = {pl.gettext(e[k]) for k in ('name', 'common_name') if k in e}
    if nazwa not in nazwy:
        rozne.append(nazwa + '|' + pl.gettext(e['name']))
print(json.dumps({'nieznane': nieznane, 'rozne': rozne}, ensure_ascii=False))
)";

// Checks the shape of each line here, then leaves the comparison of codes and names to the Python
// script, which needs the iso-codes data and its Polish catalogue installed on the machine.
TEST(ListaPanstw, LinesAreWellFormedAndMatchIsoCodes)
{
    const QStringList& linie = MemoPanstwaAll();
    ASSERT_EQ(linie.size(), 249);
    QSet<QString> kody;
    for (const QString& l : linie) {
        EXPECT_TRUE(l.startsWith(QLatin1String("T;")) || l.startsWith(QLatin1String("N;"))) << l.toStdString();
        // Exactly one space closes a line; a second one fails as well.
        EXPECT_TRUE(l.endsWith(QLatin1Char(' ')) && !l.endsWith(QLatin1String("  "))) << l.toStdString();
        // Takes what stands between the two-character mark and the '#': in "N;784#Zjednoczone
        // Emiraty Arabskie " the '#' is at 5, so three characters from 2 give "784". The set drops
        // repeats, so its size falls below 249 if two lines share a code.
        kody.insert(l.mid(2, l.indexOf(QLatin1Char('#')) - 2));
    }
    EXPECT_EQ(kody.size(), 249) << "a code appears twice";
    EXPECT_EQ(linie.first(), QStringLiteral("N;4#Afganistan "));
    EXPECT_EQ(linie.last(), QStringLiteral("N;784#Zjednoczone Emiraty Arabskie "));

    // The script travels as the argument of -c and the lines go in on standard input, joined by
    // line feeds as the script splits them.
    const QByteArray wynik = wspolne::UruchomProgram(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kSkrypt)},
                                                     linie.join(QLatin1Char('\n')).toUtf8());
    // Output that is not JSON becomes an empty object. The check for unknown codes would pass on
    // that, but the comparison with the non-empty expected list at the end of the test would not.
    const QJsonObject o = QJsonDocument::fromJson(wynik).object();
    EXPECT_TRUE(o.value(QStringLiteral("nieznane")).toArray().isEmpty()) << wynik.toStdString();
    QStringList rozne;
    for (const QJsonValue& v : o.value(QStringLiteral("rozne")).toArray())
        rozne << v.toString();
    // The form's short names where the catalogue gives the official or a longer one.
    const QStringList oczekiwane = {
        QStringLiteral("Brunei|Państwo Brunei"),
        QStringLiteral("Demokratyczna Republika Konga|Kongo, Demokratyczna Republika Konga"),
        QStringLiteral("Dominikana|Republika Dominikańska"),
        QStringLiteral("Falklandy|Falklandy (Malwiny)"),
        QStringLiteral("Francuskie Terytoria Południowe i Antarktyczne|Francuskie Terytoria Południowe"),
        QStringLiteral("Macedonia|Macedonia Północna"),
        QStringLiteral("Norfolk|Wyspy Norfolk"),
        QStringLiteral("Palestyna|Palestyna (państwo)"),
        QStringLiteral("Rosja|Federacja Rosyjska"),
        QStringLiteral("Rwanda|Ruanda"),
        QStringLiteral("Saint-Martin|Saint-Martin (część francuska)"),
        QStringLiteral("Sint Maarten|Sint Maarten (część holenderska)"),
        QStringLiteral("Watykan|Państwo Watykańskie (Stolica Apostolska)"),
        QStringLiteral("Wyspy Kokosowe|Wyspy Kokosowe (Wyspy Keelinga)"),
    };
    // The whole list must match, in the order of the country lines. A new difference fails, and so
    // does an expected one that disappears, for example when the installed catalogue changes a
    // name; the expected list then has to be updated.
    EXPECT_EQ(rozne, oczekiwane);
}

// Ties three things together: the code found for a name, the T mark in the country lines, and the
// list offered for each identifier kind.
TEST(ListaPanstw, EuKindsOfferTheThirtyThreeMarkedCountries)
{
    // Each entry is name and code, split at the colon below: "Austria:40" gives "Austria" and
    // "40". The set is wider than the European Union; Switzerland, San Marino and the United
    // Kingdom are in it.
    const QStringList ue = {
        "Austria:40",   "Belgia:56",      "Bułgaria:100",      "Chorwacja:191",  "Cypr:196",   "Czechy:203",
        "Dania:208",    "Estonia:233",    "Finlandia:246",     "Francja:250",    "Grecja:300", "Hiszpania:724",
        "Holandia:528", "Irlandia:372",   "Islandia:352",      "Liechtenstein:438", "Litwa:440", "Luksemburg:442",
        "Łotwa:428",    "Malta:470",      "Niemcy:276",        "Norwegia:578",   "Polska:616", "Portugalia:620",
        "Rumunia:642",  "San Marino:674", "Słowacja:703",      "Słowenia:705",   "Szwajcaria:756", "Szwecja:752",
        "Węgry:348",    "Wielka Brytania:826", "Włochy:380"};
    QStringList nazwy;
    for (const QString& p : ue) {
        const QString nazwa = p.section(QLatin1Char(':'), 0, 0);
        nazwy << nazwa;
        EXPECT_EQ(KodPanstwa(nazwa), p.section(QLatin1Char(':'), 1)) << p.toStdString();
    }
    QStringList t;
    for (const QString& l : MemoPanstwaAll())
        if (l.startsWith(QLatin1Char('T')))
            t << NazwaZLiniiPanstwa(l);
    // Order counts here as well as content, so a country newly marked T must be added to the table
    // above at the same place.
    EXPECT_EQ(t, nazwy);  // the list's order is the Polish alphabetical order of the Part's list

    struct Przypadek {
        int rodzaj;
        int liczba;
        const char* pierwszy;
    };
    // Three groups: kinds 0, 1 and 3 offer just the marked countries, 9 and 10 Ukraine alone, and
    // the other kinds in this table the full list.
    for (const Przypadek& p : {Przypadek{0, 33, "Austria"}, Przypadek{1, 33, "Austria"}, Przypadek{3, 33, "Austria"},
                               Przypadek{4, 249, "Afganistan"}, Przypadek{5, 249, "Afganistan"},
                               Przypadek{8, 249, "Afganistan"}, Przypadek{9, 1, "Ukraina"},
                               Przypadek{10, 1, "Ukraina"}, Przypadek{11, 249, "Afganistan"},
                               Przypadek{12, 249, "Afganistan"}}) {
        const QStringList l = PanstwaDlaRodzaju(p.rodzaj);
        EXPECT_EQ(l.size(), p.liczba) << "kind " << p.rodzaj;
        // value(0) gives an empty string for an empty list, so a kind that offers nothing fails
        // the comparison instead of stopping the program.
        EXPECT_EQ(l.value(0), QString::fromUtf8(p.pierwszy)) << "kind " << p.rodzaj;
    }
    // The table looked only at the size and the first name; here one full-list kind is compared
    // name by name, in order.
    EXPECT_EQ(PanstwaDlaRodzaju(5), [] {
        QStringList w;
        for (const QString& l : MemoPanstwaAll())
            w << NazwaZLiniiPanstwa(l);
        return w;
    }());
}

TEST(ListaPanstw, CodeOfANameIsFoundTrimmedAndUpperCased)
{
    // Spaces, tabs and line ends around the name are ignored, and so is case, Polish letters
    // included ("łotwa" and "ŁOTWA" both give 428). The match is on the whole name: "Polsk" finds
    // nothing, nor does "#Polska", although that text occurs in a country line. An unknown or
    // blank name gives an empty code, and codes carry no leading zeros: "4", not "004".
    const std::pair<const char*, const char*> przypadki[] = {
        {" polska ", "616"}, {"Ukraina", "804"}, {"Kosowo", ""},  {"", ""},          {"   ", ""},
        {"ŁOTWA", "428"},    {"łotwa", "428"},   {"WĘGRY", "348"}, {"\tniemcy\n", "276"},
        {"Afganistan", "4"}, {"Polsk", ""},      {"#Polska", ""},
    };
    for (const auto& [nazwa, kod] : przypadki)
        EXPECT_EQ(KodPanstwa(QString::fromUtf8(nazwa)), QString::fromUtf8(kod)) << nazwa;
}

// An empty number is replaced by the kind's template, while one already typed comes back
// unchanged, whether or not there is a message.
TEST(InnyIdentyfikator, KindsOfNewbornsAndUndocumentedPersonsHintTheirTemplates)
{
    const QString noworodek = QStringLiteral("XXXXXXXXXXX-RRRRMMDD-KK");
    struct Przypadek {
        int rodzaj;
        QString numer;
        QString poczatek;  // of the message, "" none
        QString numerPo;
    };
    const QString pesel = QStringLiteral("W pole Numer wpisz: XXXXXXXXXXX-RRRRMMDD-KK gdzie “XXXXXXXXXXX” oznacza numer PESEL matki");
    const QString paszport =
        QStringLiteral("W pole Numer wpisz: XXXXXXXXXXX-RRRRMMDD-KK gdzie “XXXXXXXXXXX” oznacza seria i numer paszportu matki");
    // Kind 6 gets its message even with a number filled in. Kinds 7 and 8 stay quiet for the
    // numbers that end in "-KK", but "12345" still brings the message. Kinds 0, 1 and 5 have
    // neither message nor template.
    const Przypadek przypadki[] = {
        {6, "", "W pole Numer wpisz: XXXXX-RRRR-NW gdzie gdzie “XXXXX” oznacza kolejny numer przypisany do konkretnej "
                "osoby, a “RRRR” rok.", "XXXXX-RRRR-NW"},
        {6, "00001-2026-NW", "W pole Numer wpisz: XXXXX-RRRR-NW", "00001-2026-NW"},
        {12, "", "W pole Numer wpisz: XXXXX-RRRR-NN gdzie gdzie “XXXXX” oznacza kolejny numer przypisany do konkretnej "
                 "osoby, a “RRRR” rok.", "XXXXX-RRRR-NN"},
        {7, "", pesel, noworodek},
        {7, "12345", pesel, "12345"},
        {7, "81030512347-20260101-KK", "", "81030512347-20260101-KK"},
        {8, "", paszport, noworodek},
        {8, "AB123-KK", "", "AB123-KK"},
        {5, "", "", ""},
        {1, "X", "", "X"},
        {0, "", "", ""},
    };
    for (const Przypadek& p : przypadki) {
        const WskazowkaIdentyfikatora w = WskazowkaDlaRodzaju(p.rodzaj, p.numer);
        EXPECT_EQ(w.Numer, p.numerPo) << p.rodzaj << " " << p.numer.toStdString();
        // The empty case needs its own branch, because every string starts with an empty one and
        // startsWith would accept an unwanted message.
        if (p.poczatek.isEmpty())
            EXPECT_TRUE(w.Komunikat.isEmpty()) << p.rodzaj << " " << w.Komunikat.toStdString();
        else
            EXPECT_TRUE(w.Komunikat.startsWith(p.poczatek)) << p.rodzaj << " " << w.Komunikat.toStdString();
    }
    // The table compares only how a message begins, so the explanation of the date and the child's
    // number at its end is checked here.
    EXPECT_TRUE(WskazowkaDlaRodzaju(7, QString()).Komunikat.endsWith(
        QStringLiteral(", RRRRMMDD - data urodzenia dziecka /rok miesiąc dzień (dzień 2 cyfry)/ a KK oznacza numer dziecka")));

    // The country is asked for every kind but the two newborn kinds without a passport.
    for (int rodzaj = 0; rodzaj <= 12; ++rodzaj) {
        // With the first argument false the country is not asked for, whatever the kind.
        EXPECT_FALSE(PanstwoInnegoIdentyfikatora(false, rodzaj));
        EXPECT_EQ(PanstwoInnegoIdentyfikatora(true, rodzaj), rodzaj != 6 && rodzaj != 7) << rodzaj;
    }
}

// The lines are name and surname, street and number, post code and town, each pair joined by one
// space.
TEST(AdresDoSchowka, ThreeTrimmedLinesJoinedByCrLf)
{
    struct Przypadek {
        const char* opis;
        QStringList pola;  // first name, surname, street, number, post code, town
        QString tekst;
    };
    // A missing street leaves an empty line between name and town, but empty lines at the start or
    // end are dropped. Trimming works on the joined line: "Jan " and "Nowak" keep two spaces
    // between them, while an empty street and "5" make " 5", which becomes "5".
    const Przypadek przypadki[] = {
        {"whole", {" Jan", "Nowak", "Długa", "5a", "30-001", "Kraków "}, "Jan Nowak\r\nDługa 5a\r\n30-001 Kraków"},
        {"lines trimmed, not fields", {"Jan ", "Nowak", "", "5", "", ""}, "Jan  Nowak\r\n5"},
        {"no street", {"Jan", "Nowak", "", "", "30-001", "Kraków"}, "Jan Nowak\r\n\r\n30-001 Kraków"},
        {"no name", {"", "", "Długa", "5", "30-001", "Kraków"}, "Długa 5\r\n30-001 Kraków"},
        {"no town", {"Anna", "Lis", "Krótka", "", "", ""}, "Anna Lis\r\nKrótka"},
        {"surname only", {"", "Lis", "", "", "", ""}, "Lis"},
        {"nothing", {"", "", "", "", "", ""}, ""},
    };
    // Every case needs all six fields, empty ones included, since they are read by index without a
    // check of the size.
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(AdresDoSchowka(p.pola[0], p.pola[1], p.pola[2], p.pola[3], p.pola[4], p.pola[5]), p.tekst) << p.opis;
}

}  // namespace
