// The JSON member lookup: one table of answers, each checked against the same lookup done with Python's
// json module, and malformed texts that must fail without harm.
#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <clocale>
#include <cstring>
#include <string>

#include "calendar/Json_sdk.h"
#include "common/UruchomProgram.h"

namespace {

// Checks how values are looked up in a JSON text by one key or two nested keys and returned as
// display text. Each table row goes through mir::JsonDrzewo and mir::JsonZnajdz, and the same rows
// go to a Python script in one batch; both answers must equal the expected text. Separate tests
// cover the decimal comma under the C locale and malformed input, where parsing may fail but the
// lookups must still return.
struct Przypadek {
    const char* json;
    const char* klucz;
    // Empty means a single-level lookup. Otherwise klucz must lead to an object, and the value is
    // taken from inside it: o then c in {"o": {"a": {"b": 7}, "c": 8}} gives 8.
    const char* klucz2;
    QString oczekiwany;
};

// Numbers come out in short form with a comma, so 1.5 gives 1,5 and 2.0 gives 2. A null, an
// object, an array and a missing key all give empty text, so a caller can't tell them apart. Keys
// are case-sensitive, and the first of two duplicates wins.
const Przypadek kPrzypadki[] = {
    {R"({"id": 5000000001})", "id", "", "5000000001"},
    {R"({"id": 9223372036854775807})", "id", "", "9223372036854775807"},
    {R"({"n": -42})", "n", "", "-42"},
    {R"({"n": -9223372036854775807})", "n", "", "-9223372036854775807"},
    {R"({"d": 1.5})", "d", "", "1,5"},
    {R"({"d": -0.25})", "d", "", "-0,25"},
    {R"({"d": 0.1})", "d", "", "0,1"},
    {R"({"d": 1e20})", "d", "", "1e+20"},
    {R"({"d": 3.14159265358979})", "d", "", "3,14159265358979"},
    {R"({"d": 2.0})", "d", "", "2"},
    {R"({"s": "Zażółć \"gęślą\"\tjaźń\\/"})", "s", "", "Zażółć \"gęślą\"\tjaźń\\/"},
    {R"({"s": "\u0105\u00f3 \/ \n"})", "s", "", "ąó / \n"},
    {R"({"s": "\ud83d\ude00!"})", "s", "", "\U0001F600!"},
    {R"({"s": ""})", "s", "", ""},
    {R"({"t": true, "f": false})", "t", "", "1"},
    {R"({"t": true, "f": false})", "f", "", "0"},
    {R"({"z": null})", "z", "", ""},
    {R"({"o": {"a": 1}})", "o", "", ""},
    {R"({"a": [1, 2]})", "a", "", ""},
    {R"({"a": 1})", "brak", "", ""},
    {R"({"x": "pierwszy", "x": "drugi"})", "x", "", "pierwszy"},
    {R"({"Id": 1, "id": 2})", "id", "", "2"},
    {R"({"Id": 1})", "ID", "", ""},
    {R"({"k\u0105t": "tak"})", u8"kąt", "", "tak"},
    {R"({"o": {"a": {"b": 7}, "c": 8}})", "o", "c", "8"},
    {R"({"o": {"a": 1, "a": 2}})", "o", "a", "1"},
    {R"({"o": "tekst"})", "o", "a", ""},
    {R"({"o": [{"a": 1}]})", "o", "a", ""},
    {R"({"o": {"a": null}})", "o", "a", ""},
    {R"([{"a": 1}])", "a", "", ""},
    {R"("tekst")", "a", "", ""},
};

}  // namespace

TEST(JsonZnajdz, TabelaZgodnaZPythonem)
{
    QJsonArray wejscie;
    QStringList nasze;
    for (const Przypadek& p : kPrzypadki) {
        // The JSON goes over as a string inside the outer array, so Python parses the original
        // text itself, duplicate keys and escapes included.
        wejscie.append(QJsonArray{QString::fromUtf8(p.json), QString::fromUtf8(p.klucz), QString::fromUtf8(p.klucz2)});
        const mir::JsonDrzewo drzewo(QByteArray(p.json));
        // Every row must parse, even those whose lookup finds nothing; otherwise an empty answer
        // could hide a parse failure.
        ASSERT_NE(drzewo.Korzen(), nullptr) << p.json << " " << drzewo.Blad().toStdString();
        nasze << mir::JsonZnajdz(drzewo.Korzen(), QString::fromUtf8(p.klucz), QString::fromUtf8(p.klucz2));
    }
    bool ok = false;
    const QByteArray odp = wspolne::UruchomProgram(
        QString::fromLatin1(wspolne::kPython),
        {QStringLiteral(MIR_TESTS_DIR "/calendar/online/fixtures/json_odniesienie.py")},
        QJsonDocument(wejscie).toJson(), &ok);
    ASSERT_TRUE(ok);
    const QJsonArray python = QJsonDocument::fromJson(odp).array();
    // The loop below indexes three sequences by the same i, so a short reply has to stop the test
    // here.
    ASSERT_EQ(python.size(), qsizetype(std::size(kPrzypadki)));
    for (qsizetype i = 0; i < python.size(); ++i) {
        const Przypadek& p = kPrzypadki[i];
        // Checked apart from Python's answer, so a failure shows which side differs from the
        // table.
        EXPECT_EQ(nasze[i], p.oczekiwany) << p.json << " [" << p.klucz << "][" << p.klucz2 << "]";
        EXPECT_EQ(python[i].toString(), p.oczekiwany) << "python: " << p.json;
    }
}

TEST(JsonZnajdz, PrzecinekILocaleC)
{
    // The program runs with the C library's LC_NUMERIC at "C"; reading an answer keeps it so, and the
    // decimal comma is the program's own.
    const std::string przed = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const mir::JsonDrzewo drzewo(QByteArrayLiteral(R"({"d": 12.75, "e": -1.0e-3})"));
    EXPECT_EQ(mir::JsonZnajdz(drzewo.Korzen(), QStringLiteral("d")), QStringLiteral("12,75"));
    EXPECT_EQ(mir::JsonZnajdz(drzewo.Korzen(), QStringLiteral("e")), QStringLiteral("-0,001"));
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, przed.c_str());
}

TEST(JsonDrzewo, ZlyTekstNieKonczySieAwaria)
{
    // Balanced and 10000 levels deep, to try a parser that recurses once per level.
    const QByteArray zagniezdzone = QByteArray(10000, '[') + QByteArray(10000, ']');
    const QByteArray otwarte = QByteArray(10000, '[');
    const QByteArray wielkaLiczba = "[" + QByteArray(5000, '9') + "]";
    // The last bad byte, 0xC3, opens a two-byte sequence and stands right before the closing
    // quote, so a decoder that trusted it would swallow the quote.
    const QByteArray zlyUtf8 = QByteArray("{\"s\": \"a\xff\xfe\xc3\"}");
    const struct {
        const char* nazwa;
        // Held as QByteArray with its own length: the text with a zero byte is built with an
        // explicit 7, since a plain C string would end at the zero.
        QByteArray tekst;
    } przypadki[] = {
        {"ucięty", QByteArrayLiteral(R"([{"id": 1, "date": "2024-)")},
        {"pusty", QByteArray()},
        {"same odstępy", QByteArrayLiteral("   \r\n ")},
        {"10000 zagnieżdżonych tablic", zagniezdzone},
        {"10000 otwartych tablic", otwarte},
        {"wielka liczba", wielkaLiczba},
        {"wielki wykładnik", QByteArrayLiteral("[1e999999, -1e999999]")},
        {"zły UTF-8", zlyUtf8},
        {"zero w środku", QByteArray("[\"a\0b\"]", 7)},
        {"śmieci", QByteArrayLiteral("\x01\x02{]}[")},
    };
    for (const auto& p : przypadki) {
        const mir::JsonDrzewo drzewo(p.tekst);
        // Whatever parsed is read as any answer would be: every lookup gives some text.
        const QString s = mir::JsonZnajdz(drzewo.Korzen(), QStringLiteral("s"));
        // The root can be null here, as it is for the truncated text, so the element access and
        // the text conversion have to accept null as well.
        const QString t = mir::JsonTekst(mir::JsonElement(drzewo.Korzen(), 0));
        // Nothing is compared, because the accepted result differs from text to text; reaching
        // this line for each one is the check.
        SUCCEED() << p.nazwa << s.size() << t.size();
    }
    EXPECT_EQ(mir::JsonDrzewo(QByteArrayLiteral(R"([{"id": 1, "date": "2024-)")).Korzen(), nullptr);
    EXPECT_EQ(mir::JsonDrzewo(otwarte).Korzen(), nullptr);
    // Invalid bytes become replacement characters, never text beyond the value.
    const mir::JsonDrzewo zly(zlyUtf8);
    // The parser may either reject the bad bytes or replace them. Only when it accepts the text is
    // there a value to check, and that must still begin with the valid a.
    if (zly.Korzen())
        EXPECT_TRUE(mir::JsonZnajdz(zly.Korzen(), QStringLiteral("s")).startsWith(QLatin1Char('a')));
}
