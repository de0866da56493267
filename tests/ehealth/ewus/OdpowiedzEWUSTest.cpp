// Reading the service's answers without a server: fault classification, the check's answer, the status
// text and its colour, and the text between tags.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "data/util/Kolory.h"
#include "ehealth/eWUS.h"
#include "ehealth/ewus/KlientOdpowiedzi.h"

using ewustest::Klient;
using ewustest::WCzasie;

namespace {

// The exception names go into the detail element and the fault text stays apart from them, so a
// case can name an exception without the name showing up in the text it expects.
QString Fault(const QString& wyjatki, const QString& tekst, bool ns1)
{
    // This name fills both tags of the text element, so one flag switches the opening and closing
    // tag together between the prefixed and the plain form.
    const QString f = ns1 ? QStringLiteral("ns1:faultstring") : QStringLiteral("faultstring");
    return QStringLiteral("<soapenv:Envelope><soapenv:Body><soapenv:Fault><%1>%2</%1><detail>%3</detail>"
                          "</soapenv:Fault></soapenv:Body></soapenv:Envelope>")
        .arg(f, tekst, wyjatki);
}

// `id` is a whole attribute with its own leading blank, so an empty string removes the attribute
// instead of leaving it empty. The prefixes soapenv, ns2 and ns3 are not declared here, so a test
// that expects such an answer to be read relies on a reader that does not insist on declarations.
QString Odpowiedz(const QString& wnetrze, const QString& id = QStringLiteral(" id_operacji=\"OP-7\""))
{
    return QStringLiteral("<soapenv:Envelope><soapenv:Body><ns3:executeServiceReturn><ns2:status_cwu_odp "
                          "data_czas_operacji=\"x\"%1>%2</ns2:status_cwu_odp></ns3:executeServiceReturn>"
                          "</soapenv:Body></soapenv:Envelope>")
        .arg(id, wnetrze);
}

// `extra` lands after the insurance status, still inside the person, and `dn` is an attribute with
// its own leading blank. Callers pass text that is already escaped for XML, because nothing is
// escaped here.
QString Osoba(int cwu, int ubezp, const QString& extra = {}, const QString& dn = {},
              const QString& nazwisko = QStringLiteral("Nowak"))
{
    // The order of the calls matters: each single-value arg fills the lowest marker left, so `cwu`
    // takes %1 and `ubezp` %2, and the last call gives %3, %4 and %5 to `extra`, `dn` and
    // `nazwisko`. The surname is %5 although it stands before %3 in the text.
    return QStringLiteral("<ns2:status_cwu>%1</ns2:status_cwu><ns2:osoba><ns2:imie>Jan</ns2:imie><ns2:nazwisko>%5"
                          "</ns2:nazwisko><ns2:status_ubezp%4>%2</ns2:status_ubezp>%3</ns2:osoba>")
        .arg(cwu)
        .arg(ubezp)
        .arg(extra, dn, nazwisko);
}

/// How long reading the largest answer may take. It takes well under a second on an idle machine (the quadratic
/// readers took minutes to an hour); the bound leaves room for a loaded one, and more under the sanitizers.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kCzasCzytaniaMs = 8000;
#else
constexpr int kCzasCzytaniaMs = 2000;
#endif

/// The largest answer the client reads.
constexpr int kCzteryMB = 4 * 1024 * 1024;

// This is the complete message for a client without a folder, which is why the tests here can
// compare it for equality. With a folder set, the session tests expect the path of the saved
// answer after it.
const QString kNieczytelna =
    QStringLiteral("Nie można odczytać odpowiedzi serwera eWUŚ: odpowiedź jest niepełna lub uszkodzona.");

// The code and the value are attributes of one self-closing element, so a quote or an angle
// bracket in an argument would have to come already escaped.
QString Info(const QString& kod, const QString& wartosc)
{
    return QStringLiteral("<ns2:informacje_dodatkowe><ns2:informacja kod=\"%1\" poziom=\"W\" wartosc=\"%2\"/>"
                          "</ns2:informacje_dodatkowe>")
        .arg(kod, wartosc);
}

}  // namespace

// The expected description is the exception's own line, then a line break and the fault text. With
// "s" the ServiceException case ends in a line break and "s"; with an empty text the line break is
// missing too, while the blank that ends the AuthorizationException line stays.
TEST(BledyEWUS, KazdyWyjatekISesja)
{
    struct Przypadek {
        QString odpowiedz;
        QString opis;
        bool ponow;
    } przypadki[] = {
        {Fault("AuthenticationException", "zle", true),
         "AuthenticationException – brak uwierzytelnienia – wymagane jest ponowne logowanie do systemu. Sprawdź dane "
         "do logowania.\nzle",
         false},
        {Fault("AuthorizationException", "", false), "AuthorizationException – brak autoryzacji ", false},
        {Fault("ServiceException", "s", false), "ServiceException – błąd generowany przez serwis\ns", false},
        {Fault("AuthTokenException", "t", false),
         "AuthTokenException – brak lub niepoprawny token autoryzacyjny – wymagane ponowne logowanie do systemu. "
         "Kliknij ponownie przycisk Sprawdź.\nt",
         true},
        {Fault("ServerException", "x", false), "ServerException – nieznany błąd serwera\nx", false},
        {Fault("InputException", "p", false),
         "InputException – błąd w parametrach wejściowych dla komunikatu (brak lub błędny numer PESEL)\np", false},
        {Fault("SessionException", "s", false),
         "SessionException – błąd sesji - wymagane ponowne logowanie do systemu. Kliknij ponownie przycisk Sprawdź.\ns",
         true},
        // Both session faults: the last in the table wins.
        {Fault("SessionException AuthTokenException", "", false),
         "SessionException – błąd sesji - wymagane ponowne logowanie do systemu. Kliknij ponownie przycisk Sprawdź.",
         true},
        {"", "Błąd komunikacji z serwerem eWUŚ. Sprawdź działanie sieci Internet!", false},
        // The name counts wherever it stands.
        {"<a>ServiceException</a>", "ServiceException – błąd generowany przez serwis", false},
        // The namespaced fault text comes first; Polish letters in it are restored.
        {"<ns1:faultstring>B&amp;#322;&amp;#261;d</ns1:faultstring><faultstring>inny</faultstring>ServerException",
         "ServerException – nieznany błąd serwera\nBłąd", false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.odpowiedz.toStdString());
        // A fresh client starts with session "S" and token "T", so if they are found empty below,
        // reading this one answer emptied them.
        Klient k;
        k.Bledy(p.odpowiedz);
        EXPECT_TRUE(k.Blad());
        EXPECT_EQ(k.OpisBledu(), p.opis);
        EXPECT_EQ(k.PonowLogowanie, p.ponow);
        // `ponow` decides three results at once: a fault that asks for a new login must leave
        // neither session nor token behind, and any other fault must keep both.
        EXPECT_EQ(k.IdSesji.isEmpty(), p.ponow);
        EXPECT_EQ(k.Token.isEmpty(), p.ponow);
    }
    Klient k;
    // An answer that names no exception is not a fault, unlike the empty answer in the table,
    // which counts as a communication error.
    k.Bledy(QStringLiteral("<ok/>"));
    EXPECT_FALSE(k.Blad());
    EXPECT_TRUE(k.OpisBledu().isEmpty());
}

// The status text is derived from the flags, the insurance status and the additional information
// together. A UKR entry outranks the plain insured text: the same Osoba(1, 1) reads as entitled
// without it and as limited with UKR-DOROSLY.
TEST(OdpowiedzEWUS, PrzypadkiBrzegowe)
{
    struct Przypadek {
        const char* opis;
        QString odpowiedz;
        // The separator stands directly after the words and a blank follows it in either case, so
        // ":" gives "uprawnienia: UKR-..." and an empty one "uprawnienia UKR-...".
        QString status;       // separator ":"
        QString statusPusty;  // empty separator
        TColor kolor;
        // Exactly one of the three flags is true in each case. In the first case a person with
        // status 1 and then a status 0 follow the -1, and neither may set its own flag.
        bool anulowany, jest, brak;
    } przypadki[] = {
        {"-1 sets only the cancelled flag", Odpowiedz(QStringLiteral("<ns2:status_cwu>-1</ns2:status_cwu>") + Osoba(1, 1)
                                                      + QStringLiteral("<ns2:status_cwu>0</ns2:status_cwu>")),
         "PESEL anulowany", "PESEL anulowany", clRed, true, false, false},
        {"UKR-DOROSLY", Odpowiedz(Osoba(1, 1, Info("UKR", "UKR-DOROSLY"))), "ograniczone uprawnienia: UKR-DOROSLY",
         "ograniczone uprawnienia UKR-DOROSLY", clFuchsia, false, true, false},
        {"UKR-DZIECKO", Odpowiedz(Osoba(1, 1, Info("UKR", "UKR-DZIECKO"))), "ograniczone uprawnienia: UKR-DZIECKO",
         "ograniczone uprawnienia UKR-DZIECKO", clFuchsia, false, true, false},
        {"UKR alone", Odpowiedz(Osoba(1, 1, Info("UKR", "T"))), "uprawnienia: UKR-DZIECKO lub UKR-DOROSLY",
         "uprawnienia UKR-DZIECKO lub UKR-DOROSLY", clFuchsia, false, true, false},
        {"not insured", Odpowiedz(Osoba(1, 0)), "osoba bez uprawnień", "osoba bez uprawnień", clRed, false, true, false},
        {"DN", Odpowiedz(Osoba(1, 1, {}, QStringLiteral(" ozn_rec=\"DN\""))), "uprawnienie do świadczeń DN",
         "uprawnienie do świadczeń DN", 0xEEFFDD, false, true, false},
        {"insured", Odpowiedz(Osoba(1, 1)), "uprawnienie do świadczeń", "uprawnienie do świadczeń", 0xEEFFDD, false,
         true, false},
        {"not in the register", Odpowiedz(QStringLiteral("<ns2:status_cwu>0</ns2:status_cwu>")), "brak osoby w CWU",
         "brak osoby w CWU", clRed, false, false, true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Klient k;
        k.Odpowiedz(p.odpowiedz);
        ASSERT_FALSE(k.Blad());
        EXPECT_EQ(k.IdOperacji(), QStringLiteral("OP-7"));
        EXPECT_EQ(k.OpisStatusu(QStringLiteral(":")), p.status);
        EXPECT_EQ(k.OpisStatusu(QString()), p.statusPusty);
        // The colour is looked up from the text with the ":" separator. The same words without the
        // colon are not recognised, as the KolorStatusu test shows.
        EXPECT_EQ(k.KolorStatusu(p.status), p.kolor);
        EXPECT_EQ(k.PeselAnulowany, p.anulowany);
        EXPECT_EQ(k.JestWCWU, p.jest);
        EXPECT_EQ(k.BrakWCWU, p.brak);
    }
    // An answer without a status is no answer: an empty status must not pass for one.
    Klient k;
    // The envelope is whole and carries its operation id, so the missing status alone turns it
    // into an error.
    k.Odpowiedz(Odpowiedz(QString()));
    EXPECT_TRUE(k.Blad());
    EXPECT_TRUE(k.OpisBledu().startsWith(QStringLiteral("Nie można odczytać odpowiedzi serwera eWUŚ: brak statusu osoby.")))
        << k.OpisBledu().toStdString();
}

TEST(OdpowiedzEWUS, NazwiskaIInformacjeDodatkowe)
{
    Klient k;
    // 378 and 380, a once-escaped reference, an unlisted letter, the dash as a hyphen.
    k.Odpowiedz(Odpowiedz(Osoba(1, 1,
                                QStringLiteral("<ns2:informacje_dodatkowe><ns2:informacja kod=\"UKR\" wartosc=\"UKR-DOROSLY\"/>"
                                               "<ns2:informacja kod=\"UWAGA\" wartosc=\"M&amp;#252;ller &amp;#8211; "
                                               "zg&amp;#322;oszony\"/></ns2:informacje_dodatkowe>"),
                                {}, QStringLiteral("Gw&amp;#378;d&amp;#380; &#378; M&amp;#252;ller &amp;#7; &amp;#x41;"))));
    // Only decimal numbers escaped twice turn into letters: 378, 380 and 252 do. The reference
    // escaped once, the control character 7 and the hexadecimal x41 stay exactly as they were
    // sent.
    EXPECT_EQ(k.NazwiskoOsoby, QStringLiteral("Gwźdż &#378; Müller &amp;#7; &amp;#x41;"));
    // A line break precedes each pair, the first one included, so the text can be appended to
    // another line as it is.
    EXPECT_EQ(k.InformacjeDodatkoweKody,
              QStringLiteral("\r\nUKR: UKR-DOROSLY\r\nUWAGA: Müller - zgłoszony"));
    // The UKR pair is left out here because the status text already tells it, and code and value
    // are joined by a blank instead of a colon.
    EXPECT_EQ(k.InformacjeDodatkowe(), QStringLiteral("UWAGA Müller - zgłoszony"));
    EXPECT_EQ(k.OpisStatusu(QStringLiteral(":")), QStringLiteral("ograniczone uprawnienia: UKR-DOROSLY"));

    // Information without pairs comes out empty.
    Klient bez;
    bez.Odpowiedz(Odpowiedz(Osoba(1, 1, QStringLiteral("<ns2:informacje_dodatkowe>tekst</ns2:informacje_dodatkowe>"))));
    EXPECT_TRUE(bez.InformacjeDodatkoweKody.isEmpty());
    EXPECT_TRUE(bez.InformacjeDodatkowe().isEmpty());
}

TEST(OdpowiedzEWUS, BrakIdOperacji)
{
    Klient k;
    k.Odpowiedz(Odpowiedz(Osoba(1, 1), QString()));
    EXPECT_TRUE(k.Blad());
    EXPECT_EQ(k.OpisBledu(), QStringLiteral("Brak pola: [id_operacji]"));
    // The answer did name Jan and an insured status, so empty fields prove that an answer without
    // its operation id leaves no half-read person behind.
    EXPECT_TRUE(k.ImieOsoby.isEmpty());
    EXPECT_TRUE(k.OpisStatusu(QStringLiteral(":")).isEmpty());
}

TEST(TekstMiedzyZnacznikami, Przypadki)
{
    // Decimal references escaped twice become letters, and 8211, the en dash, becomes a plain
    // hyphen. Numbers that stand for no printable character stay as text: 0 and 127 are control
    // characters, 55296 is the first surrogate, and 99999999 lies beyond 1114111, the last Unicode
    // code point.
    struct Przypadek {
        QString tekst, otwarcie, zamkniecie, wynik;
    } przypadki[] = {
        {"<a>x</a>", "<a>", "</a>", "x"},
        {"x</a>", "<a>", "</a>", ""},           // closing tag without its opening tag
        {"<a>x", "<a>", "</a>", ""},            // opening tag without its closing tag
        {"</a><a>x</a>", "<a>", "</a>", ""},    // the closing tag comes first
        {"<a>&amp;#261;&amp;#260;&amp;#281;&amp;#280;&amp;#243;&amp;#211;&amp;#347;&amp;#346;&amp;#322;&amp;#321;"
         "&amp;#380;&amp;#379;&amp;#378;&amp;#377;&amp;#263;&amp;#262;&amp;#324;&amp;#323;&amp;#8211;</a>",
         "<a>", "</a>", "ąĄęĘóÓśŚłŁżŻźŹćĆńŃ-"},
        {"<a>&amp;#233;&amp;#0;&amp;#127;&amp;#55296;&amp;#99999999;&amp;#;</a>", "<a>", "</a>",
         "é&amp;#0;&amp;#127;&amp;#55296;&amp;#99999999;&amp;#;"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(eWUS::TekstMiedzyZnacznikami(p.tekst, p.otwarcie, p.zamkniecie), p.wynik) << p.tekst.toStdString();
}

// The whole text has to match, letter case and colon included: the capital "U" in the last row is
// enough to fall back to the colour that unknown and empty texts get.
TEST(KolorStatusu, KazdyTekst)
{
    Klient k;
    const std::pair<const char*, TColor> kolory[] = {
        {"brak osoby w CWU", 0x0000FF},
        {"PESEL anulowany", 0x0000FF},
        {"osoba bez uprawnień", 0x0000FF},
        {"ograniczone uprawnienia: UKR-DZIECKO", 0xFF00FF},
        {"ograniczone uprawnienia: UKR-DOROSLY", 0xFF00FF},
        {"uprawnienia: UKR-DZIECKO lub UKR-DOROSLY", 0xFF00FF},
        {"uprawnienie do świadczeń DN", 0xEEFFDD},
        {"uprawnienie do świadczeń", 0xEEFFDD},
        {"ograniczone uprawnienia UKR-DOROSLY", 0xFF000018},
        {"", 0xFF000018},
        {"Uprawnienie do świadczeń", 0xFF000018},
    };
    for (const auto& [tekst, kolor] : kolory)
        EXPECT_EQ(k.KolorStatusu(QString::fromUtf8(tekst)), kolor) << tekst;
    // A TColor keeps blue in the high byte and red in the low one, so 0xEEFFDD is blue 238, green
    // 255 and red 221, while QColor takes red first.
    EXPECT_EQ(KolorQt(0xEEFFDD), QColor(221, 255, 238));
}

TEST(NazwaPlikuOdpowiedzi, ZTekstuStatusuIIdOperacji)
{
    Klient k;
    // The slash, the backslash and the colon are dropped and the dots stay, so the id ends up in
    // the file name as "A1..bc".
    k.Odpowiedz(Odpowiedz(Osoba(1, 1, Info("UKR", "UKR-DOROSLY")), QStringLiteral(" id_operacji=\"A1/..\\b:c\"")));
    // The time is passed in, which lets the whole name be compared. The status part uses the empty
    // separator, since a colon must not reach the file name.
    EXPECT_EQ(k.NazwaPlikuOdpowiedzi(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
              QStringLiteral("44051401359_2026-03-04-05-06-07_ograniczone uprawnienia UKR-DOROSLY_A1..bc.xml"));
}

TEST(OdpowiedzEWUS, TylkoCalaKopertaJestOdczytana)
{
    // Both markers take the same number, giving a0="0", a1="1" and so on. The names must differ,
    // because a repeated attribute is itself malformed XML and would have the 64-attribute case
    // refused for the wrong reason.
    const auto atrybuty = [](int n) {
        QString a;
        for (int i = 0; i < n; ++i)
            a += QStringLiteral(" a%1=\"%1\"").arg(i);
        return a;
    };
    // The first cut keeps everything up to and including the closing status tag: section() takes
    // the part before that tag and the tag is then put back. The status is therefore complete and
    // the person missing, which must not pass for a finished answer.
    struct Przypadek {
        const char* opis;
        QString odpowiedz;
        bool czytana;
    } przypadki[] = {
        {"whole", Odpowiedz(Osoba(1, 1)), true},
        {"cut after the status", Odpowiedz(Osoba(1, 1)).section(QStringLiteral("</ns2:status_cwu>"), 0, 0)
                                     + QStringLiteral("</ns2:status_cwu>"), false},
        {"cut before the closing tag", Odpowiedz(Osoba(1, 1)).chopped(int(strlen("</soapenv:Envelope>"))), false},
        {"a second element after the envelope", Odpowiedz(Osoba(1, 1)) + QStringLiteral("<x/>"), false},
        {"mismatched tags", Odpowiedz(Osoba(1, 1)).replace(QStringLiteral("</ns2:osoba>"), QStringLiteral("</ns2:x>")),
         false},
        {"root other than an envelope",
         QStringLiteral("<Body id_operacji=\"OP-7\">") + Osoba(1, 1) + QStringLiteral("</Body>"), false},
        // Its entity would stand for a surname the service never sent.
        {"a document type", QStringLiteral("<!DOCTYPE soapenv:Envelope [<!ENTITY n \"Nowak\">]>")
                                + Odpowiedz(Osoba(1, 1, {}, {}, QStringLiteral("&n;"))), false},
        // Sixty-four attributes on one element pass, one more does not.
        {"64 attributes", Odpowiedz(Osoba(1, 1, QStringLiteral("<x") + atrybuty(64) + QStringLiteral("/>"))), true},
        {"65 attributes", Odpowiedz(Osoba(1, 1, QStringLiteral("<x") + atrybuty(65) + QStringLiteral("/>"))), false},
        // Equals signs and brackets in comments, sections and values count for no attribute.
        {"markup inside values and comments",
         Odpowiedz(Osoba(1, 1, QStringLiteral("<!--") + QString(100, u'=') + QStringLiteral("<-->")
                                   + QStringLiteral("<![CDATA[") + QString(100, u'=') + QStringLiteral("]]>")
                                   + QStringLiteral("<?pi ") + QString(100, u'=') + QStringLiteral("?>")
                                   + QStringLiteral("<x a=\"") + QString(100, u'=') + QStringLiteral(">\" b='>=>'/>"))),
         true},
    };
    // The last case puts 100 equals signs each into a comment, a section, a processing instruction
    // and a value. That is more than the 64 attributes allowed, so counting bare equals signs
    // would wrongly refuse it.
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Klient k;
        k.Odpowiedz(p.odpowiedz);
        if (p.czytana) {
            EXPECT_FALSE(k.Blad()) << k.OpisBledu().toStdString();
            EXPECT_EQ(k.OpisStatusu(QStringLiteral(":")), QStringLiteral("uprawnienie do świadczeń"));
            EXPECT_EQ(k.NazwiskoOsoby, QStringLiteral("Nowak"));
        } else {
            EXPECT_TRUE(k.Blad());
            EXPECT_EQ(k.OpisBledu(), kNieczytelna);
            // Complete fields may well stand ahead of the damage, so this checks that a refused
            // answer fills in nothing at all.
            EXPECT_TRUE(k.OpisStatusu(QStringLiteral(":")).isEmpty());
            EXPECT_TRUE(k.NazwiskoOsoby.isEmpty());
        }
    }
}

// Every reader of an answer is linear in its size: an answer of the largest size read is read at once, on the
// window's thread as it is, whatever it holds.
TEST(OdpowiedzEWUS, NajwiekszaOdpowiedzCzytanaOdRazu)
{
    // The names differ again so that the count of attributes, not a repeated name, is what is
    // wrong with the element. The element is left open here and the case below closes it.
    QString atrybuty = QStringLiteral("<x");
    for (int i = 0; atrybuty.size() < kCzteryMB; ++i)
        atrybuty += QStringLiteral(" a%1=''").arg(i);
    struct Przypadek {
        const char* opis;
        QString odpowiedz;
        bool blad;  // read as a fault (the classification), else as a check's answer
        // Runs after the reading thread has reported its end, so it may look at the client without
        // a lock.
        std::function<void(const Klient&)> sprawdz;
    } przypadki[] = {
        {"a fault text of ampersands", Fault(QStringLiteral("InputException"), QString(kCzteryMB, u'&'), false), true,
         [](const Klient& k) {
             EXPECT_TRUE(k.Blad());
             // The text of ampersands follows the exception's line directly and unchanged.
             EXPECT_TRUE(k.OpisBledu().contains(QStringLiteral("PESEL)\n&&&&")));
             // The message shows the text's start only.
             EXPECT_LT(k.OpisBledu().size(), 5000);
         }},
        {"a fault text of references without their semicolon",
         Fault(QStringLiteral("InputException"), QStringLiteral("&#x41").repeated(kCzteryMB / 5), true), true,
         [](const Klient& k) { EXPECT_TRUE(k.OpisBledu().contains(QStringLiteral("\n&#x41&#x41"))); }},
        {"a surname of escaped letters",
         Odpowiedz(Osoba(1, 1, {}, {}, QStringLiteral("&amp;#378;").repeated(kCzteryMB / 10))), false,
         [](const Klient& k) {
             EXPECT_FALSE(k.Blad()) << k.OpisBledu().left(200).toStdString();
             // One escaped letter takes 10 characters, so 4194304 / 10 gives 419430 letters, and
             // the surname must have exactly that many, none lost or cut off.
             EXPECT_EQ(k.NazwiskoOsoby, QString(kCzteryMB / 10, u'ź'));
         }},
        {"prefixed elements", Odpowiedz(Osoba(1, 1, QStringLiteral("<a:b/>").repeated(kCzteryMB / 6))), false,
         [](const Klient& k) {
             // 699050 foreign elements inside the person must slow the reading no more than other
             // text of that length, and must not change the status.
             EXPECT_EQ(k.OpisStatusu(QStringLiteral(":")), QStringLiteral("uprawnienie do świadczeń"));
         }},
        {"one element with every attribute", Odpowiedz(Osoba(1, 1, atrybuty + QStringLiteral("/>"))), false,
         [](const Klient& k) { EXPECT_EQ(k.OpisBledu(), kNieczytelna); }},
        {"a status tag never closed", QStringLiteral("<status_cwu ").repeated(kCzteryMB / 12), false,
         [](const Klient& k) { EXPECT_EQ(k.OpisBledu(), kNieczytelna); }},
    };
    for (Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Shared ownership matters when time runs out: the detached thread goes on reading after
        // the test has returned and needs a client that still exists. The answer is copied into
        // the thread for the same reason.
        auto k = std::make_shared<Klient>();
        QElapsedTimer zegar;
        zegar.start();
        const bool wCzasie = WCzasie(
            [k, odpowiedz = p.odpowiedz, blad = p.blad] { blad ? k->Bledy(odpowiedz) : k->Odpowiedz(odpowiedz); },
            kCzasCzytaniaMs);
        // This has to end the test, not just note the failure: the check below would otherwise
        // look at a client that the thread is still changing.
        ASSERT_TRUE(wCzasie) << "still reading after " << kCzasCzytaniaMs << " ms";
        std::printf("%s: %lld ms\n", p.opis, static_cast<long long>(zegar.elapsed()));
        p.sprawdz(*k);
    }
    // The letters of the text between tags, in one pass too.
    auto wynik = std::make_shared<QString>();
    const QString tekst = QStringLiteral("<a>") + QStringLiteral("&amp;#261;").repeated(kCzteryMB / 10) + QStringLiteral("</a>");
    ASSERT_TRUE(WCzasie(
        [wynik, tekst] { *wynik = eWUS::TekstMiedzyZnacznikami(tekst, QStringLiteral("<a>"), QStringLiteral("</a>")); },
        kCzasCzytaniaMs));
    EXPECT_EQ(*wynik, QString(kCzteryMB / 10, u'ą'));
}
