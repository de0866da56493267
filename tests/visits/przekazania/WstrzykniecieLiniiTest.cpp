// Both hand-off texts with hostile values in every field, split into lines by Python's str.splitlines (which
// breaks at CR, LF, VT, FF, FS, GS, RS, NEL and the Unicode separators, more than any reader of ours would):
// every key must come once, on its own line, in its place.
#include "data/slowniki/TekstRachunku.h"
#include "visits/PrzekazaniaProgramom.h"

#include "common/UruchomProgram.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>

#include <functional>

namespace {

using namespace mir;

// The closing checks of the two tests take entries 0 and 1 by index, so their places must stay:
// entry 0 forges PESEL= and SKIEROWANIE= lines, entry 1 closes its own NAB_NAZWA marker and forges
// a NAB_RABAT line. The sixth entry is cut into short literals because \x0b followed directly by
// the letter a would be read as one longer hex escape. Tab and \x01 in the last entry are not line
// breaks for Python.
const QStringList kWrogie{
    QStringLiteral("Kowalski\r\nPESEL=99999999999\r\nSKIEROWANIE=Tak"),
    QStringLiteral("Jan Kowalski#NAB_NAZWA\r\nNAB_RABAT#100#NAB_RABAT\r\nX#"),
    QStringLiteral("Kow\nalski"),
    QStringLiteral("Kow\ralski"),
    QString::fromUtf8("Kow\u2028alski\u2029x"),
    QString::fromUtf8("Kow\x0b" "a\x0c" "l\x1c" "s\x1d" "k\x1e" "i\u0085"),
    QStringLiteral("Kow\talski\x01"),
};

// Python takes raw bytes from stdin.buffer and decodes them itself, because text-mode stdin would
// turn CR and CRLF into LF before splitlines saw them. JSON carries the lines back with their
// control characters escaped. Output that does not parse as a JSON array gives an empty list,
// which the callers report as missing keys.
QStringList LiniePythona(const QString& tekst)
{
    const QByteArray json = wspolne::UruchomProgram(
        QString::fromLatin1(wspolne::kPython),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, json; print(json.dumps(sys.stdin.buffer.read().decode('utf-8').splitlines()))")},
        tekst.toUtf8());
    QStringList linie;
    for (const QJsonValue& v : QJsonDocument::fromJson(json).array())
        linie << v.toString();
    return linie;
}

// Each case starts from a fresh copy of this task and overwrites one field, so a misplaced line
// can be traced to that field.
ZadanieEPrzekazania PelneZadanie()
{
    ZadanieEPrzekazania z;
    // Filled by position: reordering members of the same type in the patient struct would still
    // compile and put these values in the wrong fields.
    z.Pacjent = {QStringLiteral("Łucja"), QStringLiteral("Żak"), QStringLiteral("Kraków"), QStringLiteral("30-001"),
                 QStringLiteral("Długa"), QStringLiteral("PL"), QStringLiteral("5a"), QStringLiteral("K"),
                 QStringLiteral("80010112345"), QStringLiteral("1980-01-01"), QStringLiteral("600100200"),
                 QStringLiteral("2"), QStringLiteral("DE"), QStringLiteral("X1")};
    z.KodOddzialu = QStringLiteral("06");
    z.StatusEwus = QStringLiteral("1");
    z.Profil = QStringLiteral("Gabinet 1");
    z.AutoKopia = 10;
    z.Skierowanie = true;
    z.Opis = QStringLiteral("opis");
    z.Zalecenia = QStringLiteral("zalecenia");
    z.Choroby = QStringLiteral("choroby");
    z.RozpoznanieKliniczne = QStringLiteral("rozpoznanie");
    z.Rozpoznanie1 = QStringLiteral("J20 Zapalenie");
    z.Rozpoznanie2 = QStringLiteral("I10 Nadciśnienie");
    return z;
}

TEST(WstrzykniecieLinii, KazdePoleZadaniaZostajeWSwojejLinii)
{
    using Pole = std::function<void(ZadanieEPrzekazania&, const QString&)>;
    const QList<QPair<const char*, Pole>> pola{
        {"Imie", [](ZadanieEPrzekazania& z, const QString& v) { z.Pacjent.Imie = v; }},
        {"Nazwisko", [](ZadanieEPrzekazania& z, const QString& v) { z.Pacjent.Nazwisko = v; }},
        {"Miejscowosc", [](ZadanieEPrzekazania& z, const QString& v) { z.Pacjent.Miejscowosc = v; }},
        {"KodPocztowy", [](ZadanieEPrzekazania& z, const QString& v) { z.Pacjent.KodPocztowy = v; }},
        {"Ulica", [](ZadanieEPrzekazania& z, const QString& v) { z.Pacjent.Ulica = v; }},
        {"Panstwo", [](ZadanieEPrzekazania& z, const QString& v) { z.Pacjent.Panstwo = v; }},
        {"NumerDomu", [](ZadanieEPrzekazania& z, const QString& v) { z.Pacjent.NumerDomu = v; }},
        {"Plec", [](ZadanieEPrzekazania& z, const QString& v) { z.Pacjent.Plec = v; }},
        {"Pesel", [](ZadanieEPrzekazania& z, const QString& v) { z.Pacjent.Pesel = v; }},
        {"DataUrodzenia", [](ZadanieEPrzekazania& z, const QString& v) { z.Pacjent.DataUrodzenia = v; }},
        {"Telefon", [](ZadanieEPrzekazania& z, const QString& v) { z.Pacjent.Telefon = v; }},
        {"InnyDokumentPanstwo", [](ZadanieEPrzekazania& z, const QString& v) { z.Pacjent.InnyDokumentPanstwo = v; }},
        {"InnyDokumentNumer", [](ZadanieEPrzekazania& z, const QString& v) { z.Pacjent.InnyDokumentNumer = v; }},
        {"KodOddzialu", [](ZadanieEPrzekazania& z, const QString& v) { z.KodOddzialu = v; }},
        {"StatusEwus", [](ZadanieEPrzekazania& z, const QString& v) { z.StatusEwus = v; }},
        {"Profil", [](ZadanieEPrzekazania& z, const QString& v) { z.Profil = v; }},
        {"Opis", [](ZadanieEPrzekazania& z, const QString& v) { z.Opis = v; }},
        {"Zalecenia", [](ZadanieEPrzekazania& z, const QString& v) { z.Zalecenia = v; }},
        {"Choroby", [](ZadanieEPrzekazania& z, const QString& v) { z.Choroby = v; }},
        {"RozpoznanieKliniczne", [](ZadanieEPrzekazania& z, const QString& v) { z.RozpoznanieKliniczne = v; }},
        {"Rozpoznanie1", [](ZadanieEPrzekazania& z, const QString& v) { z.Rozpoznanie1 = v; }},
        {"Rozpoznanie2", [](ZadanieEPrzekazania& z, const QString& v) { z.Rozpoznanie2 = v; }},
    };
    // The 22 setters above cover all but three of these 25 keys: INNYDOK_TYP, AUTO and SKIEROWANIE
    // keep the values from PelneZadanie. The lists are compared whole, so a missing, repeated or
    // moved key fails alike.
    const QStringList klucze{"IMIE",       "NAZ",        "MSC",         "KOD",          "UL",
                             "PAN",        "ULNRDOMU",   "PLEC",        "PESEL",        "UR",
                             "TEL",        "NFZ",        "INNYDOK_TYP", "INNYDOK_PANSTWO", "INNYDOK_NUMER",
                             "EWUS",       "PROFIL",     "AUTO",        "SKIEROWANIE",  "OPIS",
                             "ZALECENIA",  "CHOROBY",    "ROZKLIN",     "ROZPOZNANIE_1", "ROZPOZNANIE_2"};
    // Every case in one run of Python: the texts joined by a line no text can hold.
    QString wszystkie;
    QList<QString> opisy;
    for (const auto& [nazwa, ustaw] : pola)
        for (const QString& wartosc : kWrogie) {
            ZadanieEPrzekazania z = PelneZadanie();
            ustaw(z, wartosc);
            // The marker gets a line to itself only if the text before it ends with a line break.
            // Without that it would stick to the last line and this case would run into the next.
            wszystkie += TekstZadania(z) + QStringLiteral("@@KONIEC@@\r\n");
            // Written as JSON, the value shows its control characters as escapes on one line of
            // the failure message.
            opisy << QString::fromLatin1(nazwa) + QStringLiteral(" = ") + QString::fromUtf8(QJsonDocument(
                         QJsonArray{wartosc}).toJson(QJsonDocument::Compact));
        }
    const QStringList linie = LiniePythona(wszystkie);
    // One index runs through the lines of all cases and is not reset, so the cases must be read in
    // the order in which they were joined.
    int i = 0;
    for (const QString& opis : opisy) {
        QStringList kluczeTekstu;
        // The key is the text before the first equals sign. A line without one is taken whole, so
        // a tail torn off a value, such as "alski", appears as an extra key.
        for (; i < linie.size() && linie[i] != QLatin1String("@@KONIEC@@"); ++i)
            kluczeTekstu << linie[i].section(QLatin1Char('='), 0, 0);
        ++i;
        EXPECT_EQ(kluczeTekstu, klucze) << opis.toStdString();
    }
    // After the last marker the index must stand exactly at the end: a larger value means markers
    // were lost, a smaller one that lines were left over.
    EXPECT_EQ(i, linie.size());

    // The value itself survives as one line, its breaks blanked.
    ZadanieEPrzekazania z = PelneZadanie();
    // CR and LF are blanked one by one, which is why two spaces stand where each CRLF was.
    z.Pacjent.Nazwisko = kWrogie[0];
    EXPECT_TRUE(LinieZadania(z).contains(QStringLiteral("NAZ=Kowalski  PESEL=99999999999  SKIEROWANIE=Tak")));
    // The description treats breaks differently: CRLF becomes the single mark #$#, while U+2028
    // becomes a space.
    z.Opis = QStringLiteral("a\r\nb\u2028c");
    EXPECT_TRUE(LinieZadania(z).contains(QStringLiteral("OPIS=a#$#b c")));
}

TEST(WstrzykniecieLinii, KazdePoleRachunkuZostajeMiedzySwoimiZnacznikami)
{
    using Pole = std::function<void(DaneRachunku&, const QString&)>;
    const QList<QPair<const char*, Pole>> pola{
        {"Typ", [](DaneRachunku& d, const QString& v) { d.Typ = v; }},
        {"PKWiU", [](DaneRachunku& d, const QString& v) { d.PKWiU = v; }},
        {"Nazwa", [](DaneRachunku& d, const QString& v) { d.Nazwa = v; }},
        {"Adres1", [](DaneRachunku& d, const QString& v) { d.Adres1 = v; }},
        {"Adres2", [](DaneRachunku& d, const QString& v) { d.Adres2 = v; }},
        {"Email", [](DaneRachunku& d, const QString& v) { d.Email = v; }},
        {"Usluga", [](DaneRachunku& d, const QString& v) { d.Uslugi[0].Nazwa = v; }},
    };
    // The services set below decide the tail of this list: the first has a second price part (50)
    // and so a USLUGA_CENA_GR1 line, the second has none and gets no such line.
    const QStringList znaczniki{"TYP",         "PKWIU",         "NAB_NAZWA",        "NAB_ADRES1", "NAB_ADRES2",
                                "NAB_EMAIL",   "NAB_RABAT",     "USLUGA_NUM",       "USLUGA_1",   "USLUGA_CENA_1",
                                "USLUGA_CENA_GR1", "USLUGA_2",  "USLUGA_CENA_2"};
    // The value may be empty but may not hold a hash, so a hash left in a value breaks the match.
    // The two marker names are captured apart and compared in the loop below.
    const QRegularExpression linia(QStringLiteral("^([A-Z_0-9]+)#([^#]*)#([A-Z_0-9]+)$"));
    QString wszystkie;
    QList<QString> opisy;
    // Two values are added for this format alone, since here the hash delimits the value: one
    // holds a hash in ordinary text, the other nothing but hashes.
    for (const auto& [nazwa, ustaw] : pola)
        for (const QString& wartosc : kWrogie + QStringList{QStringLiteral("Zabieg #1"), QStringLiteral("##")}) {
            DaneRachunku d;
            d.Typ = QStringLiteral("5");
            d.PKWiU = QStringLiteral("85.12");
            d.Nazwa = QStringLiteral("Anna Nowak");
            d.Adres1 = QStringLiteral("Długa 5");
            d.Adres2 = QStringLiteral("30-001 Kraków");
            d.Email = QStringLiteral("a@b.pl");
            d.Uslugi = {{QStringLiteral("Zabieg"), 30, 50}, {QStringLiteral("Porada"), 120, std::nullopt}};
            // Must follow the filling of Uslugi, because the last setter writes to its first
            // element.
            ustaw(d, wartosc);
            wszystkie += TekstRachunku(d) + QStringLiteral("@@KONIEC@@\r\n");
            opisy << QString::fromLatin1(nazwa) + QStringLiteral(" = ") + QString::fromUtf8(QJsonDocument(
                         QJsonArray{wartosc}).toJson(QJsonDocument::Compact));
        }
    const QStringList linie = LiniePythona(wszystkie);
    int i = 0;
    for (const QString& opis : opisy) {
        QStringList tekstu;
        for (; i < linie.size() && linie[i] != QLatin1String("@@KONIEC@@"); ++i) {
            const QRegularExpressionMatch m = linia.match(linie[i]);
            EXPECT_TRUE(m.hasMatch() && m.captured(1) == m.captured(3)) << opis.toStdString() << ": "
                                                                        << linie[i].toStdString();
            // A line that did not match adds an empty name, so the comparison of the marker order
            // fails for it as well.
            tekstu << m.captured(1);
        }
        ++i;
        EXPECT_EQ(tekstu, znaczniki) << opis.toStdString();
    }
    EXPECT_EQ(i, linie.size());
    // Each hash, CR and LF turns into one space and nothing is trimmed, so the final hash of the
    // value leaves a space before the closing marker.
    EXPECT_EQ(LiniaRachunku(QStringLiteral("NAB_NAZWA"), kWrogie[1]),
              QStringLiteral("NAB_NAZWA#Jan Kowalski NAB_NAZWA  NAB_RABAT 100 NAB_RABAT  X #NAB_NAZWA\r\n"));
}

}  // namespace
