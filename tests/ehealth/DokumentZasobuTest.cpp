// The resource document's path setter, and what a reader of its text sees.
#include "ehealth/DokumentZasobu.h"
#include "ZdarzenieTestowe.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

using namespace mir;

namespace {

// One Ustaw call: the path, the attribute to set there and its value. The steps of a case run in
// list order, and several cases depend on that order.
struct Krok {
    const char* sciezka;
    const char* atrybut;
    const char* wartosc;
};

// The text with the declaration and the indentation taken out, so a case reads on one line.
QString Zwiniety(const QString& tekst)
{
    QString t = tekst;
    // The declaration is removed only at the very start, together with its line feed.
    t.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>\\n")));
    // A line feed goes together with the spaces after it, so elements end up side by side. A raw
    // line feed inside a value would vanish too, which is why the cases use one-line values.
    t.remove(QRegularExpression(QStringLiteral("\\n *")));
    return t;
}

TEST(DokumentZasobu, SciezkiWTabeli)
{
    // Indices count from zero: t[1] is the second t, and a plain t is the first. In the t[5] case
    // one t exists, so a single new one is added with value 5. The later t[1] then finds that same
    // element and overwrites 5 with 1, which is why the result holds two t elements and no 5.
    struct {
        const char* opis;
        std::vector<Krok> kroki;
        const char* wynik;
    } const przypadki[] = {
        {"one element filled by two paths", {{"a|b", "value", "1"}, {"a|c", "value", "2"}},
         R"(<R xmlns="http://hl7.org/fhir"><a><b value="1"/><c value="2"/></a></R>)"},
        {"the first child of the name, after others were made",
         {{"a", "value", "1"}, {"b", "value", "2"}, {"a|c", "value", "3"}},
         R"(<R xmlns="http://hl7.org/fhir"><a value="1"><c value="3"/></a><b value="2"/></R>)"},
        {"name[1] makes a second element, later paths fill it",
         {{"t|x", "value", "0"}, {"t[1]|x", "value", "1"}, {"t[1]|y", "value", "2"}, {"t|y", "value", "3"}},
         R"(<R xmlns="http://hl7.org/fhir"><t><x value="0"/><y value="3"/></t><t><x value="1"/><y value="2"/></t></R>)"},
        {"name[n] with fewer than n makes one new last child",
         {{"t", "value", "0"}, {"t[5]", "value", "5"}, {"t[1]", "value", "1"}},
         R"(<R xmlns="http://hl7.org/fhir"><t value="0"/><t value="1"/></R>)"},
        {"name[1] with none makes the first", {{"t[1]|x", "value", "1"}},
         R"(<R xmlns="http://hl7.org/fhir"><t><x value="1"/></t></R>)"},
        {"an attribute is replaced, not repeated", {{"a", "value", "1"}, {"a", "value", "2"}, {"a", "url", "u"}},
         R"(<R xmlns="http://hl7.org/fhir"><a value="2" url="u"/></R>)"},
        {"an empty path sets the root's attribute", {{"", "value", "1"}},
         R"(<R xmlns="http://hl7.org/fhir" value="1"/>)"},
        {"an empty value stays an attribute", {{"a|b", "value", ""}},
         R"(<R xmlns="http://hl7.org/fhir"><a><b value=""/></a></R>)"},
        {"xmlns is a namespace declaration before the other attributes",
         {{"e", "url", "u"}, {"e", "xmlns", "http://hl7.org/fhir"}, {"e", "xmlns", "http://hl7.org/fhir"}},
         R"(<R xmlns="http://hl7.org/fhir"><e xmlns="http://hl7.org/fhir" url="u"/></R>)"},
    };
    DokumentZasobu dok;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The same document serves all the cases, so Wyczysc must drop what the previous case
        // built, or its elements would show up in this result.
        dok.Wyczysc(QStringLiteral("R"));
        for (const Krok& k : p.kroki)
            dok.Ustaw(QString::fromUtf8(k.sciezka), QString::fromUtf8(k.atrybut), QString::fromUtf8(k.wartosc));
        EXPECT_EQ(Zwiniety(dok.Tekst()), QString::fromUtf8(p.wynik));
    }
}

// The id set on Patient must be gone after the second Wyczysc, leaving an Encounter root with no
// children.
TEST(DokumentZasobu, NowyDokumentZaKazdymRazem)
{
    DokumentZasobu dok;
    dok.Wyczysc(QStringLiteral("Patient"));
    dok.Ustaw(QStringLiteral("id"), QStringLiteral("value"), QStringLiteral("x"));
    dok.Wyczysc(QStringLiteral("Encounter"));
    const QString tekst = dok.Tekst();
    // Only the beginning is compared, so whatever follows the root element, such as a final line
    // break, is not fixed here. The declaration and the line feed after it are.
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Encounter xmlns=\"http://hl7.org/fhir\"/>")))
        << tekst.toStdString();
    // Two documents never share anything.
    DokumentZasobu inny;
    inny.Wyczysc(QStringLiteral("Patient"));
    inny.Ustaw(QStringLiteral("id"), QStringLiteral("value"), QStringLiteral("y"));
    // The first document is read again after the second one was filled, so state shared between
    // them would show up as an id element here.
    EXPECT_EQ(Zwiniety(dok.Tekst()), QStringLiteral("<Encounter xmlns=\"http://hl7.org/fhir\"/>"));
}

// What Python's parser reads back: escaped characters as they were, characters XML 1.0 cannot carry left out,
// and every element (the redeclared one too) in the FHIR namespace.
TEST(DokumentZasobu, WartosciCzytaneNiezaleznie)
{
    // The value mixes markup characters, three control characters XML forbids, the allowed tab,
    // line feed and carriage return, a surrogate without its partner, the noncharacter U+FFFE, and
    // an emoji that UTF-16 stores as a valid surrogate pair.
    const QString wartosc = QStringLiteral("A & B <c> \"d\" 'e' \x01\x0b\x1f\tf\ng\rh ") + QChar(0xD800) + QChar(0xFFFE)
                            + QStringLiteral("ż") + QString::fromUcs4(U"\U0001F600");
    // Only the forbidden characters disappear. The emoji stays, so a surrogate is dropped for
    // lacking its partner and not for being a surrogate.
    const QString oczekiwana = QStringLiteral("A & B <c> \"d\" 'e' \tf\ng\rh ż") + QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(BezZnakowSpozaXml(wartosc), oczekiwana);

    DokumentZasobu dok;
    dok.Wyczysc(QStringLiteral("Patient"));
    dok.Ustaw(QStringLiteral("name|family"), QStringLiteral("value"), wartosc);
    // The xmlns step redeclares the namespace on e, and f is then created below it. The second
    // query finds f only if e and f both ended up in the FHIR namespace.
    dok.Ustaw(QStringLiteral("x|e"), QStringLiteral("xmlns"), QStringLiteral("http://hl7.org/fhir"));
    dok.Ustaw(QStringLiteral("x|e|f"), QStringLiteral("value"), QStringLiteral("1"));
    const QString tekst = dok.Tekst();
    // A parser turns a raw tab, line feed or carriage return in an attribute into a space, so the
    // first query returns the expected value only if they were written as character references.
    const QJsonArray wyniki = zm_testy::Python("xpath", QJsonDocument(QJsonArray{
                                                            QJsonObject{{"xml", tekst}, {"sciezka", "f:name/f:family"}},
                                                            QJsonObject{{"xml", tekst}, {"sciezka", "f:x/f:e/f:f"}},
                                                        }))
                                  .array();
    ASSERT_EQ(wyniki.size(), 2) << tekst.toStdString();
    // Comparing whole arrays also proves that the path matched exactly one element.
    EXPECT_EQ(wyniki.at(0).toArray(), QJsonArray{oczekiwana});
    EXPECT_EQ(wyniki.at(1).toArray(), QJsonArray{"1"});
}

}  // namespace
