// Polish collation, like/upper/lower, Jet functions and literals, and index use by the query planner.
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>

#include <sqlcipher/sqlite3.h>

#include "DbTestPomoc.h"
#include "common/BazaZSzablonu.h"
#include "common/SqlcipherCli.h"
#include "common/UruchomProgram.h"
#include "data/db/SqlFunkcje.h"

using namespace mirtest;

namespace {

// Checks the program's SQL layer in two ways: plain tests call the mir functions directly on
// strings, while tests on this fixture go through SQL on its open database. The fixture tests
// insert rows, then read them back through Kolumna or ask PlanPelny how SQLite would run a query.
// Both helpers hand their text straight to SQLite on the fixture's handle, so Jet syntax is not
// rewritten there. Most cases sit in tables of input and expected result, compared as text. Two
// tests also need outside programs: Python's sqlite3 module as a second opinion on like(), and the
// sqlcipher tool for the date functions.
class FunkcjeSql : public BazaTestowa {
protected:
    // Returns the first column of every row as text, in the order SQLite delivers them, so ORDER
    // BY can be checked by comparing lists. The loop ends at whatever is not a row, so an error in
    // the middle of a query shows only as a shorter list.
    QStringList Kolumna(const QString& sql, const QVariantList& parametry = {})
    {
        QStringList w;
        sqlite3_stmt* st = nullptr;
        const QByteArray u = sql.toUtf8();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a list. After a failed prepare the statement is null, stepping it yields no row,
        // and the caller gets an empty list.
        EXPECT_EQ(sqlite3_prepare_v2(db.Handle(), u.constData(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db.Handle());
        // SQLite numbers parameters from 1 and the list from 0, so parametry.at(0) goes to the
        // first question mark.
        for (int i = 0; i < parametry.size(); ++i)
            mir::PowiazWartosc(st, i + 1, parametry.at(i));
        while (sqlite3_step(st) == SQLITE_ROW)
            w << mir::OdczytajKolumne(st, 0).toString();
        sqlite3_finalize(st);
        return w;
    }
    // Asks for the plan without running the query. Placeholders may stay unbound, since only the
    // shape of the query is wanted. Steps are joined with line breaks so that a test can look for
    // a phrase anywhere in the plan.
    QString PlanPelny(const QString& sql)
    {
        QStringList w;
        sqlite3_stmt* st = nullptr;
        const QByteArray u = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(db.Handle(), u.constData(), -1, &st, nullptr), SQLITE_OK);
        // Column 3 of EXPLAIN QUERY PLAN is the readable description of the step; the columns
        // before it are numbers.
        while (sqlite3_step(st) == SQLITE_ROW)
            w << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        return w.join(u'\n');
    }
};

TEST_F(FunkcjeSql, PolishLettersSortAfterTheirBaseLettersIgnoringCase)
{
    // The order is shuffled on purpose: rows coming back in insertion order cannot pass by
    // accident.
    const QStringList nazwiska = {QStringLiteral("Żak"),   QStringLiteral("Śliwa"), QStringLiteral("Zając"),
                                  QStringLiteral("Łoś"),   QStringLiteral("Lis"),   QStringLiteral("Ćma"),
                                  QStringLiteral("Szary"), QStringLiteral("ziółko"), QStringLiteral("Źrebiec"),
                                  QStringLiteral("Cyra"),  QStringLiteral("luty"),  QStringLiteral("Sowa"),
                                  QStringLiteral("Dąb"),   QStringLiteral("Ąbel"),  QStringLiteral("Azor")};
    for (const QString& n : nazwiska)
        DodajPacjenta(n, QStringLiteral("x"));
    // Case and diacritics are both at work here: "luty" stands between "Lis" and "Łoś" despite its
    // small letter, "Szary" comes before "Śliwa" because S and Ś are different letters, and
    // "ziółko", "Źrebiec", "Żak" show the order z, ź, ż.
    const QStringList oczekiwane = {QStringLiteral("Azor"),  QStringLiteral("Ąbel"),   QStringLiteral("Cyra"),
                                    QStringLiteral("Ćma"),   QStringLiteral("Dąb"),    QStringLiteral("Lis"),
                                    QStringLiteral("luty"),  QStringLiteral("Łoś"),    QStringLiteral("Sowa"),
                                    QStringLiteral("Szary"), QStringLiteral("Śliwa"),  QStringLiteral("Zając"),
                                    QStringLiteral("ziółko"), QStringLiteral("Źrebiec"), QStringLiteral("Żak")};
    // The query names no collation, so the order comes from the one declared for the column.
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT NAZWISKO FROM kartoteka ORDER BY NAZWISKO")), oczekiwane);
}

TEST(PorownaniePlCi, TableOfPairs)
{
    // The sign expected when a is compared with b: -1 when a comes first, 0 when they are equal, 1
    // when a comes later.
    struct Przypadek {
        const char* a;
        const char* b;
        int znak;
    };
    // The first differing letter decides, whatever follows: "Lz" is before "Ła" because L is
    // before Ł. Digits compare as characters, so "10" is before "9". A foreign accented letter
    // falls between its base and the next letter: "é" is after "e" but before "f".
    const Przypadek przypadki[] = {
        {"Łukasz", "łukasz", 0},  {"ŁUKASZ", "łukasz", 0}, {"Lukasz", "Łukasz", -1}, {"Lz", "Ła", -1},
        {"S", "Ś", -1},           {"Sz", "Śa", -1},        {"Z", "Ź", -1},          {"Ź", "Ż", -1},
        {"Zz", "Źa", -1},         {"ó", "p", -1},          {"o", "Ó", -1},          {"abc", "ABCD", -1},
        {"", "a", -1},            {"10", "9", -1},          {"9", "a", -1},          {" a", "a", -1},
        {"é", "e", 1},            {"e", "f", -1},          {"é", "f", -1},          {"Ą", "ą", 0},
        {"Kowalska", "Kowalski", -1}, {"Ńa", "na", 1},     {"日本", "Żak", 1},
    };
    for (const auto& p : przypadki) {
        const int w = mir::PorownajPlCi(QString::fromUtf8(p.a), QString::fromUtf8(p.b));
        // Only the sign counts, not the size of the result, so it is reduced to -1, 0 or 1 first.
        EXPECT_EQ((w > 0) - (w < 0), p.znak) << p.a << " vs " << p.b;
        // Swapping the arguments must flip the sign. A collation that breaks this rule gives
        // unstable sorting and index lookups that miss rows.
        const int odwrotnie = mir::PorownajPlCi(QString::fromUtf8(p.b), QString::fromUtf8(p.a));
        EXPECT_EQ((odwrotnie > 0) - (odwrotnie < 0), -p.znak) << p.b << " vs " << p.a;
    }
}

TEST_F(FunkcjeSql, EqualityLikeUpperLowerIgnoreCaseForPolishLetters)
{
    // Two rows are enough to tell the counts apart: a pattern that fits one name gives 1, and
    // '%%%', which fits any text, gives 2.
    DodajPacjenta(QStringLiteral("Łukasz"), QStringLiteral("Żółć"));
    DodajPacjenta(QStringLiteral("100%_pewny"), QStringLiteral("a"));
    // Each query yields exactly one row, so the result is compared with a list of one. In '_Ó_Ć'
    // the underscores take Ż and ł, and the other letters match "Żółć" without regard to case.
    // With ESCAPE, '100\%\_%' wants a real percent sign and underscore, which "100%_pewny" has.
    // The nz case also shows that a missing second argument gives empty text: a NULL there would
    // turn the whole concatenation into NULL.
    struct {
        const char* sql;
        const char* wynik;
    } przypadki[] = {
        {"SELECT count(*) FROM kartoteka WHERE NAZWISKO = 'łukasz'", "1"},
        {"SELECT count(*) FROM kartoteka WHERE NAZWISKO LIKE 'ŁUK%'", "1"},
        {"SELECT count(*) FROM kartoteka WHERE IMIE LIKE '_Ó_Ć'", "1"},
        {"SELECT count(*) FROM kartoteka WHERE NAZWISKO LIKE 'luk%'", "0"},  // Ł is not L
        {"SELECT count(*) FROM kartoteka WHERE NAZWISKO LIKE '100\\%\\_%' ESCAPE '\\'", "1"},
        {"SELECT count(*) FROM kartoteka WHERE NAZWISKO LIKE '100\\%x%' ESCAPE '\\'", "0"},
        {"SELECT count(*) FROM kartoteka WHERE NAZWISKO LIKE '%%%' ", "2"},
        {"SELECT upper('żółć gęślą')", "ŻÓŁĆ GĘŚLĄ"},
        {"SELECT lower('ŻÓŁĆ')", "żółć"},
        {"SELECT ucase('ąę') || lcase('ĄĘ')", "ĄĘąę"},
        {"SELECT len('Łódź')", "4"},
        {"SELECT nz(NULL, 'x') || nz('y', 'z') || nz(NULL) || '.'", "xy."},
        {"SELECT iif(1 > 0, 'tak', 'nie') || iif(NULL, 'tak', 'nie') || iif(0, 'tak', 'nie')", "taknienie"},
        {"SELECT 'abc' LIKE 'a_c' AND 'ABC' LIKE 'a%' AND NOT ('ab' LIKE 'a_c')", "1"},
        {"SELECT count(*) FROM kartoteka WHERE NULL LIKE '%'", "0"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Kolumna(QString::fromUtf8(p.sql)), QStringList{QString::fromUtf8(p.wynik)}) << p.sql;
    QString blad;
    // ESCAPE takes a single character, so a two-character one has to fail the statement instead of
    // being cut short.
    EXPECT_FALSE(db.Exec(QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE 'ab'"), &blad));
}

TEST_F(FunkcjeSql, SurnameIndexServesTheListOrderAndThePrefixSearch)
{
    const QString lista = QStringLiteral("SELECT * FROM kartoteka WHERE archiwum=0 ORDER BY nazwisko, imie");
    // The index must deliver the rows already in surname and first name order. A "TEMP B-TREE" in
    // the plan would mean that SQLite collects the rows and sorts them separately.
    const QString planListy = PlanPelny(lista);
    EXPECT_TRUE(planListy.contains(QStringLiteral("USING INDEX kartoteka_nazwisko"))) << planListy.toStdString();
    EXPECT_FALSE(planListy.contains(QStringLiteral("TEMP B-TREE"))) << planListy.toStdString();

    QVariantList parametry;
    // The helper returns the condition's text and puts the values for its placeholders into
    // parametry. They are not bound here, because the plan alone is examined.
    const QString warunek = mir::WarunekPrefiksu(QStringLiteral("nazwisko"), QStringLiteral("kow"), parametry);
    const QString szukanie = QStringLiteral("SELECT * FROM kartoteka WHERE ") + warunek + QStringLiteral(" ORDER BY nazwisko, imie");
    const QString planSzukania = PlanPelny(szukanie);
    // Both bounds must appear on the index, as this is what makes the search a range read and not
    // a scan of the table. The phrase is SQLite's own and its wording differs between releases, so
    // an upgrade of the library can fail this line with the plan unchanged.
    EXPECT_TRUE(planSzukania.contains(QStringLiteral("SEARCH TABLE kartoteka USING INDEX kartoteka_nazwisko (NAZWISKO>? AND NAZWISKO<?)")))
        << planSzukania.toStdString();
    EXPECT_FALSE(planSzukania.contains(QStringLiteral("TEMP B-TREE"))) << planSzukania.toStdString();
}

TEST_F(FunkcjeSql, PrefixConditionFindsExactlyTheCaseInsensitivePrefix)
{
    // Near misses surround the wanted names: shorter ones ("Kow", "Ko"), ones that differ by a
    // diacritic ("Kówal", "Kowálski"), and ones that hold '%' or '_' as ordinary characters. The
    // last name continues with a character outside the 16-bit range, which sorts after the letters
    // and so tests the upper end of the range.
    for (const char* n : {"Kowal", "kowalska", "KOWALSKI", "Kowalczyk", "Kow", "Ko", "Kox", "Kówal", "Kowal%",
                          "Kowal_ski", "Kowéal", "Kowálski", "Łowal", "Kowal\xf0\x9f\x98\x80"})
        DodajPacjenta(QString::fromUtf8(n), QStringLiteral("x"));
    // The expected names stand in collation order. For "kowal" that puts '%' and '_' before
    // letters, and "Kowálski" is absent because á is not a. The prefixes "kowal%" and "kowal_"
    // find one name each, so wildcards typed by a user count as plain characters.
    struct {
        const char* prefiks;
        QStringList wynik;
    } przypadki[] = {
        {"kowal", {"Kowal", "Kowal%", "Kowal_ski", "Kowalczyk", "kowalska", "KOWALSKI", "Kowal\xf0\x9f\x98\x80"}},
        {"kowal%", {"Kowal%"}},
        {"kowal_", {"Kowal_ski"}},
        {"kó", {"Kówal"}},
        {"ł", {"Łowal"}},
        {"zzz", {}},
    };
    for (const auto& p : przypadki) {
        // A fresh list for each case keeps the values in step with the placeholders of that one
        // query.
        QVariantList parametry;
        // IDKARTY settles the order of names which the collation holds equal, so that the result
        // is repeatable.
        const QString sql = QStringLiteral("SELECT NAZWISKO FROM kartoteka WHERE ") +
                            mir::WarunekPrefiksu(QStringLiteral("NAZWISKO"), QString::fromUtf8(p.prefiks), parametry) +
                            QStringLiteral(" ORDER BY NAZWISKO, IDKARTY");
        EXPECT_EQ(Kolumna(sql, parametry), p.wynik) << p.prefiks;
    }
    QVariantList nic;
    // A column name cannot be bound as a value and has to be part of the SQL text, so anything but
    // a plain name is refused with an exception.
    EXPECT_THROW(mir::WarunekPrefiksu(QStringLiteral("x; DROP"), QStringLiteral("a"), nic), mir::DbError);
}

TEST(NormalizacjaJet, TableOfStatements)
{
    // Jet dates put the month first: #3/5/2024 9:07# is 5 March and becomes '2024-03-05 09:07:00',
    // with missing time parts filled with zeros. '&' turns into '||' only outside quotes, brackets
    // and comments. A doubled quote, as in 'it''s', does not end the text, and a "--" comment ends
    // at the line break, so the '&' after it is rewritten again.
    struct {
        const char* wej;
        const char* wyj;
    } przypadki[] = {
        {"select * from w where d >= #03/15/2024#", "select * from w where d >= '2024-03-15 00:00:00'"},
        {"d < #3/5/2024 9:07#", "d < '2024-03-05 09:07:00'"},
        {"d = #12/31/2023 23:59:58#", "d = '2023-12-31 23:59:58'"},
        {"select a & b & 'x' from t", "select a || b || 'x' from t"},
        {"select 'R&D #01/02/2024#' & \"a&b\"", "select 'R&D #01/02/2024#' || \"a&b\""},
        {"select 'it''s & #1/1/2024#' & x", "select 'it''s & #1/1/2024#' || x"},
        {"select [a&b] from t -- c & d\n & e", "select [a&b] from t -- c & d\n || e"},
        {"select /* # & */ 1", "select /* # & */ 1"},
        {"select #13/45/2024#", "select #13/45/2024#"},  // not a date: left alone
        {"select #1/2/24#", "select #1/2/24#"},
        {"", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::NormalizujJetSql(QString::fromUtf8(p.wej)), QString::fromUtf8(p.wyj)) << p.wej;
}

TEST_F(FunkcjeSql, JetLiteralsWorkThroughExec)
{
    // Exec rewrites the Jet syntax before SQLite sees it. The check below goes through Kolumna,
    // which does not, and therefore joins with '||'.
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO kartoteka (NAZWISKO, DATA_UR) VALUES ('A' & 'b', #02/29/2024 10:30#)")));
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT NAZWISKO || '|' || DATA_UR FROM kartoteka")),
              QStringList{QStringLiteral("Ab|2024-02-29 10:30:00")});
}

TEST(EscapowanieLike, UserTextBecomesLiteral)
{
    // With the C++ escapes removed, 50%_a\b becomes 50\%\_a\\b: the escape character itself has to
    // be doubled too, or it would swallow the letter after it.
    EXPECT_EQ(mir::EscapujLike(QStringLiteral("50%_a\\b")), QStringLiteral("50\\%\\_a\\\\b"));
    // Escaping takes away the wildcards only; letters still match without regard to case.
    EXPECT_TRUE(mir::LikePlCi(mir::EscapujLike(QStringLiteral("50%_a\\b")), QStringLiteral("50%_A\\B"), u'\\'));
    // Unescaped, "50%" would match "500".
    EXPECT_FALSE(mir::LikePlCi(mir::EscapujLike(QStringLiteral("50%")), QStringLiteral("500"), u'\\'));
}

// Our like() against SQLite's own (through Python's sqlite3 module) on ASCII, where both ignore case
// alike: random short patterns of letters, wildcards and escapes over random texts, with and without
// ESCAPE, so that runs of '%', '_' next to '%' and escapes at the end all come up.
TEST(LikeWzorzec, NaAsciiJakLikeSqlite)
{
    // A fixed seed gives the same cases on each run, so a reported difference can be reproduced.
    QRandomGenerator los(20261213);
    // '%' and '_' are listed twice to make them twice as likely as any other character in a
    // pattern.
    const QString znakiWzorca = QStringLiteral("aAbB%%__\\x");
    const QString znakiTekstu = QStringLiteral("aAbB%_\\x");
    // bounded() excludes its upper limit, hence the + 1: lengths run from 0 to najwiecej, and
    // empty patterns and texts come up too.
    const auto losowy = [&](const QString& znaki, int najwiecej) {
        QString w;
        for (int n = int(los.bounded(najwiecej + 1)); n > 0; --n)
            w += znaki.at(int(los.bounded(int(znaki.size()))));
        return w;
    };
    struct Przypadek {
        QString wzorzec, tekst;
        QChar escape;
    };
    QList<Przypadek> przypadki;
    // Odd cases use the backslash as escape, even ones pass a null QChar, which stands for no
    // ESCAPE clause; there the backslash is an ordinary character.
    for (int i = 0; i < 3000; ++i)
        przypadki.append({losowy(znakiWzorca, 8), losowy(znakiTekstu, 10), i % 2 ? QChar(u'\\') : QChar()});
    // Backtracking needs: the last '%' must be retried further on, an earlier one need not.
    przypadki.append({QStringLiteral("%ab%ab"), QStringLiteral("aabaab"), {}});
    // Each 'a' fails as a start: the characters two places after the first two are 'x' and 'a',
    // and the third has only one character left. The answer is no match.
    przypadki.append({QStringLiteral("%a_b%"), QStringLiteral("aaxab"), {}});
    // The first 'c' is not at the end of the text, so the last '%' has to stretch on to the second
    // one.
    przypadki.append({QStringLiteral("a%b%c"), QStringLiteral("abcbc"), {}});
    // '_' needs one character, so the empty text must not match, however many '%' surround it.
    przypadki.append({QStringLiteral("%%_%"), QString(), {}});

    QJsonArray wejscie;
    // A missing escape travels as JSON null and arrives in Python as None, which selects the query
    // without ESCAPE.
    for (const Przypadek& p : przypadki)
        wejscie.append(QJsonArray{p.wzorzec, p.tekst, p.escape.isNull() ? QJsonValue() : QJsonValue(QString(p.escape))});
    // The script comes with -c, which leaves standard input free for the cases. One process
    // answers them in order, and the answers are matched to the cases by position alone.
    const char* skrypt =
        "import json, sqlite3, sys\n"
        "db = sqlite3.connect(':memory:')\n"
        "w = []\n"
        "for p, t, e in json.load(sys.stdin):\n"
        "    if e is None:\n"
        "        w.append(db.execute('select ? like ?', (t, p)).fetchone()[0])\n"
        "    else:\n"
        "        w.append(db.execute('select ? like ? escape ?', (t, p, e)).fetchone()[0])\n"
        "print(json.dumps(w))\n";
    bool ok = false;
    const QByteArray wynik = wspolne::UruchomProgram(QString::fromLatin1(wspolne::kPython),
                                                     {QStringLiteral("-c"), QString::fromLatin1(skrypt)},
                                                     QJsonDocument(wejscie).toJson(QJsonDocument::Compact), &ok);
    ASSERT_TRUE(ok);
    const QJsonArray sqlite = QJsonDocument::fromJson(wynik).array();
    // Checked before the loop, since a missing answer would otherwise be read as 0.
    ASSERT_EQ(sqlite.size(), przypadki.size());
    int rozne = 0;
    // Stops after ten differences: one mistake in the matcher may show in hundreds of cases.
    for (int i = 0; i < przypadki.size() && rozne < 10; ++i) {
        const Przypadek& p = przypadki.at(i);
        const bool nasz = mir::LikePlCi(p.wzorzec, p.tekst, p.escape);
        if (nasz != (sqlite.at(i).toInt() == 1)) {
            ++rozne;
            // This branch is reached only when the two disagree, so SQLite's answer is the
            // opposite of ours.
            ADD_FAILURE() << "'" << p.tekst.toStdString() << "' LIKE '" << p.wzorzec.toStdString() << "'"
                          << (p.escape.isNull() ? "" : " ESCAPE '\\'") << ": ours " << nasz << ", SQLite's "
                          << !nasz;
        }
    }
}

// Beyond ASCII, where SQLite's own like() knows no case: the results the program has always given.
TEST(LikeWzorzec, PolskieLiteryIUnicode)
{
    // An escape of 0 means none. "Łódź!" has 5 characters but 8 bytes in UTF-8, so exactly five
    // underscores fit it. Folding goes letter by letter, which is why "straße" does not match
    // "STRASSE". A pattern that ends in a lone escape matches nothing, even a text with a
    // backslash in that place.
    struct {
        const char* wzorzec;
        const char* tekst;
        char16_t escape;
        bool pasuje;
    } przypadki[] = {
        {"Ż%Ć", "żółć", 0, true},
        {"_ó_ć", "ŻÓŁĆ", 0, true},
        {"%Ą", "gęślą", 0, true},
        {"%ś%ą%", "GĘŚLĄ JAŹŃ", 0, true},
        {"%ą%ą%", "gęślą", 0, false},
        {"luk%", "Łukasz", 0, false},  // Ł is a letter of its own, not L
        {"ł_kasz", "ŁUKASZ", 0, true},
        {"_____", "Łódź!", 0, true},  // '_' is one character, not one byte
        {"____", "Łódź!", 0, false},
        {"______", "Łódź!", 0, false},
        {"%%ó%%ż%%", "DRÓŻKA", 0, true},
        {"é%", "Église", 0, true},
        {"straße", "STRASSE", 0, false},
        {"σοφία", "ΣΟΦΊΑ", 0, true},
        {"50\\%ę", "50%Ę", u'\\', true},
        {"50\\%ę", "500ę", u'\\', false},
        {"ąą%", "Ąbc", u'ą', true},  // an escaped ordinary letter stands for itself
        {"żółć\\", "żółć\\", u'\\', false},
        {"%😀_", "x😀ą", 0, true},
        {"", "", 0, true},
        {"%", "", 0, true},
        {"_", "", 0, false},
        // A run of ASCII letters against texts beyond ASCII: a letter there may fold to an ASCII one.
        {"%kow%", "\xE2\x84\xAAOWALSKI", 0, true},  // KELVIN SIGN is a capital k
        {"%kow", "żKOW", 0, true},
        {"kow%", "żkow", 0, false},
        {"%ska", "Kowalską", 0, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.tekst) + " LIKE " + p.wzorzec);
        EXPECT_EQ(mir::LikePlCi(QString::fromUtf8(p.wzorzec), QString::fromUtf8(p.tekst),
                                p.escape ? QChar(p.escape) : QChar()),
                  p.pasuje);
    }
}

// Typed search text may hold many '%': the time grows with the text, not exponentially with the '%'.
TEST_F(FunkcjeSql, WieleProcentowNieWydluzaDopasowania)
{
    // 59 letters 'a' and a final 'ż', with no 'b' for the pattern to end on. Trying each placement
    // of the eight 'a' would mean over two billion combinations before giving up.
    const QString tekst = QString(59, u'a') + u'ż';
    const QString wzorzec = QStringLiteral("%a%a%a%a%a%a%a%a%b");  // 18 characters, never matches
    ASSERT_EQ(wzorzec.size(), 18);
    QElapsedTimer zegar;
    zegar.start();
    EXPECT_FALSE(mir::LikePlCi(wzorzec, tekst));
    EXPECT_TRUE(mir::LikePlCi(QStringLiteral("%a%a%a%a%a%a%a%a%Ż"), tekst));
    // The limit is in milliseconds and covers both matches, the failing and the succeeding one.
    EXPECT_LT(zegar.elapsed(), 10);

    zegar.restart();
    // The same match through the SQL operator. Here the text comes first and the pattern second,
    // the reverse of LikePlCi.
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT ? LIKE ?"), {tekst, wzorzec}), QStringList{QStringLiteral("0")});
    EXPECT_LT(zegar.elapsed(), 10);
}

// Stored dates read in SQL as the program reads them, on its own connections and in the sqlcipher tool with the
// program's extension: a number is a day number (SQLite's date functions take it for a Julian day), text any form
// the program's reader takes ("dd-MM-yyyy" too, which SQLite's do not know), anything else no date.
TEST_F(FunkcjeSql, StoredDatesReadAsTheProgramReadsThem)
{
    struct Przypadek {
        const char* wartosc;  // an SQL value as a row may hold it
        const char* czas;     // czas_mir of it ("" for NULL)
        const char* koniec;   // koniec_mir of it and 45 minutes
        const char* dlugosc;  // dlugosc_mir from it to 2026-03-11 10:00
    };
    // Day 46092 is 2026-03-11, and 0.375 of 24 hours makes 09:00. The same number in quotes is
    // text in no known date form, so it gives no date. Half a second is dropped from the time
    // shown but still counts in the length: 3599.5 seconds are cut to 3599.
    const Przypadek przypadki[] = {
        {"'2026-03-11 09:00:00'", "2026-03-11 09:00:00", "2026-03-11 09:45:00", "3600"},
        {"'2026-03-11 09:00'", "2026-03-11 09:00:00", "2026-03-11 09:45:00", "3600"},
        {"'2026-03-11T09:00:00'", "2026-03-11 09:00:00", "2026-03-11 09:45:00", "3600"},
        {"'2026-03-11 09:00:00.500'", "2026-03-11 09:00:00", "2026-03-11 09:45:00", "3599"},
        {"'2026-03-11'", "2026-03-11 00:00:00", "2026-03-11 00:45:00", "36000"},
        {"'11-03-2026 09:00'", "2026-03-11 09:00:00", "2026-03-11 09:45:00", "3600"},
        {"'11.03.2026 09:00:00'", "2026-03-11 09:00:00", "2026-03-11 09:45:00", "3600"},
        {"46092.375", "2026-03-11 09:00:00", "2026-03-11 09:45:00", "3600"},
        {"46092", "2026-03-11 00:00:00", "2026-03-11 00:45:00", "36000"},
        {"'jutro'", "", "", ""},
        {"'46092.375'", "", "", ""},
        {"NULL", "", "", ""},
        {"X'3230'", "", "", ""},
        {"1e300", "", "", ""},
    };
    QByteArray skrypt;
    QStringList oczekiwane;
    for (const Przypadek& p : przypadki) {
        // NULL joined with '||' makes the whole result NULL, so each part is replaced by empty
        // text first. 2700 seconds are the 45 minutes of the koniec column.
        const QString sql = QStringLiteral("SELECT coalesce(czas_mir(%1), '') || '|' || coalesce(koniec_mir(%1, 2700), "
                                           "'') || '|' || coalesce(dlugosc_mir(%1, '2026-03-11 10:00:00'), '')")
                                .arg(QString::fromLatin1(p.wartosc));
        const QString oczekiwany = QStringLiteral("%1|%2|%3").arg(QString::fromLatin1(p.czas),
                                                                  QString::fromLatin1(p.koniec),
                                                                  QString::fromLatin1(p.dlugosc));
        EXPECT_EQ(Kolumna(sql), QStringList{oczekiwany}) << p.wartosc;
        // The same queries are gathered for the sqlcipher tool, so both routes are held to one
        // list of results.
        skrypt += sql.toUtf8() + ";\n";
        oczekiwane << oczekiwany;
    }
    // A length that is no number gives no end.
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT koniec_mir('2026-03-11 09:00:00', NULL) IS NULL AND "
                                     "koniec_mir('2026-03-11 09:00:00', 'x') IS NULL")),
              QStringList{QStringLiteral("1")});

    QString blad;
    const QString wzorzec = wspolne::WzorzecBazy(kKlucz, &blad);
    ASSERT_FALSE(wzorzec.isEmpty()) << blad.toStdString();
    // The extension has to be loaded ahead of the queries, because the tool does not know the date
    // functions by itself.
    const wspolne::WynikProgramu z =
        wspolne::SqlcipherZKluczem(wzorzec, kKlucz, wspolne::ZaladujRozszerzenie() + skrypt, true);
    EXPECT_EQ(z.kod, 0);
    // One line per query. A value that is no date still prints "||", so dropping empty parts
    // removes only the end of the output and no result.
    EXPECT_EQ(QString::fromUtf8(z.wyjscie).split(u'\n', Qt::SkipEmptyParts), oczekiwane);
}

}  // namespace
