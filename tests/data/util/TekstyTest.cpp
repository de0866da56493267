#include <gtest/gtest.h>

#include <QtCore/QSet>

#include "data/util/Teksty.h"

TEST(Teksty, PolaczTekstyPomijaPustaCzesc)
{
    EXPECT_EQ(PolaczTeksty("a", ", ", ""), "a");
    EXPECT_EQ(PolaczTeksty("", ", ", "b"), "b");
    EXPECT_EQ(PolaczTeksty("a", ", ", "b"), "a, b");
    EXPECT_EQ(PolaczTeksty("", ", ", ""), "");
}

TEST(Teksty, WyluskajZnakiRozdzielaLiteryICyfry)
{
    EXPECT_EQ(WyluskajZnaki("AB 12-ż3c", 1), "ABżc");
    EXPECT_EQ(WyluskajZnaki("AB 12-ż3c", 2), "123");
    EXPECT_EQ(WyluskajZnaki("AB 12", 3), "");
}

TEST(Teksty, LosoweCyfryZWszystkichDziesieciu)
{
    EXPECT_EQ(LosoweCyfry(0), "");
    EXPECT_EQ(LosoweCyfry(-3), "");
    EXPECT_EQ(LosoweCyfry(6).size(), 6);
    const QString duzo = LosoweCyfry(4000);
    ASSERT_EQ(duzo.size(), 4000);
    QSet<QChar> widziane;
    for (QChar c : duzo) {
        ASSERT_TRUE(c >= QLatin1Char('0') && c <= QLatin1Char('9')) << c.unicode();
        widziane.insert(c);
    }
    // 9 was never drawn by the old generator; every digit must be possible.
    EXPECT_EQ(widziane.size(), 10);
    EXPECT_NE(LosoweCyfry(20), LosoweCyfry(20));
}

TEST(Teksty, KwotaIZaokraglenie)
{
    EXPECT_EQ(KwotaWaluta(1234.5), "1 234,50 ");
    EXPECT_EQ(KwotaWaluta(0), "0,00 ");
    EXPECT_EQ(KwotaWaluta(-1234567.891), "-1 234 567,89 ");

    struct P { double x; int n; const char* wynik; };
    const P tabela[] = {
        {1234.567, 2, "1 234,57"}, {2.5, 0, "3"},          {-2.5, 0, "-3"},       {0.125, 2, "0,13"},
        {-0.001, 2, "0,00"},       {999999.996, 2, "1 000 000,00"}, {22.04, 1, "22,0"}, {100, 0, "100"},
        {-1234.5, 1, "-1 234,5"},
    };
    for (const auto& p : tabela)
        EXPECT_EQ(ZaokraglijDoTekstu(p.x, p.n), QString::fromUtf8(p.wynik)) << p.x << " " << p.n;
}

TEST(Teksty, TekstNaHTMLNajpierwEscapuje)
{
    EXPECT_EQ(TekstNaHTML("a\nb"), "a<BR>b");
    EXPECT_EQ(TekstNaHTML("a\r\nb\nc"), "a<BR>b\nc");
    EXPECT_EQ(TekstNaHTML("a   b    c"), "a&nbsp; b&nbsp;&nbsp;c");
    // Markup typed by the user shows as text; the replacements themselves stay markup.
    EXPECT_EQ(TekstNaHTML("<b>R&D</b>  x\n"), "&lt;b&gt;R&amp;D&lt;/b&gt;&nbsp;x<BR>");
}

TEST(Teksty, ScalTekstRecept)
{
    EXPECT_EQ(ScalTekstRecept("Lek A\r\n2x1\r\n\r\nOdpłatność: 100%\r\nLek B", "", "", ""),
              "Lek A, 2x1\r\nLek B\r\n");
    // Each of the four texts is its own block; lines are trimmed; LF-only texts read the same.
    EXPECT_EQ(ScalTekstRecept("  Lek A  \n 1x1", "Lek B", "", "Lek C"), "Lek A, 1x1\r\nLek B\r\nLek C\r\n");
    // A comment block is left out and its end closes the current item, even an empty one.
    EXPECT_EQ(ScalTekstRecept("Lek A\r\n/*\r\nukryte\r\n\r\nteż\r\n*/\r\nLek B", "", "", ""),
              "Lek A\r\nLek B\r\n");
    EXPECT_EQ(ScalTekstRecept("/*\r\nx\r\n*/", "", "", ""), "\r\n");
    EXPECT_EQ(ScalTekstRecept("", "", "", ""), "");
}

TEST(Teksty, PodzielTekstJakWierszCSV)
{
    EXPECT_EQ(PodzielTekstNaListe(" a;\"b;c\";\"d\"\"e\" ", QLatin1Char(';')), QStringList({"a", "b;c", "d\"e"}));
    EXPECT_EQ(PodzielTekstNaListe("", QLatin1Char(';')), QStringList({""}));
    EXPECT_EQ(PodzielTekstNaListe("a;\"b;c\";\"d\"\"e\";", QLatin1Char(';')), QStringList({"a", "b;c", "d\"e", ""}));
    // A quote inside an unquoted field is dropped; blanks inside a field stay.
    EXPECT_EQ(PodzielTekstNaListe("ab\"c;x y", QLatin1Char(';')), QStringList({"abc", "x y"}));
    EXPECT_EQ(PodzielTekstNaListe("\"\",,1", QLatin1Char(',')), QStringList({"", "", "1"}));
    QStringList lista{"stare"};
    PodzielTekst("n", QLatin1Char(','), lista);
    EXPECT_EQ(lista, QStringList({"n"}));
}

TEST(Teksty, DwieCyfryITekstGodziny)
{
    EXPECT_EQ(DwieCyfry("7"), "07");
    EXPECT_EQ(DwieCyfry("10"), "10");
    EXPECT_EQ(DwieCyfry(""), "");
    EXPECT_EQ(TekstGodziny(0, false), "00:00");
    EXPECT_EQ(TekstGodziny(75, false), "01:15");
    EXPECT_EQ(TekstGodziny(1380, false), "23:00");
    EXPECT_EQ(TekstGodziny(545, true), "<BIG>9</BIG> <SUP>05</SUP>");
}

// The Polish plural: 1 singular; last digit 2-4 except 12-14 "few"; everything else, 0 included, "many".
TEST(Teksty, JednostkaCzasuSlownieWedlugRegulyLiczbyMnogiej)
{
    struct J { const char* kod; const char* jeden; const char* kilka; const char* wiele; };
    const J jednostki[] = {
        {"h", "godzina", "godziny", "godzin"},
        {"d", "dzień", "dni", "dni"},
        {"wk", "tydzień", "tygodnie", "tygodni"},
        {"mo", "miesiąc", "miesiące", "miesięcy"},
    };
    for (const J& j : jednostki) {
        for (int n = 0; n <= 200; ++n) {
            const char* oczekiwane = j.wiele;
            if (n == 1)
                oczekiwane = j.jeden;
            else if (n % 10 >= 2 && n % 10 <= 4 && !(n % 100 >= 12 && n % 100 <= 14))
                oczekiwane = j.kilka;
            EXPECT_EQ(JednostkaCzasuSlownie(QString::number(n), j.kod), QString::fromUtf8(oczekiwane))
                << n << " " << j.kod;
        }
    }
    // Spot checks written out, so the rule above cannot hide a shared mistake.
    const struct { const char* liczba; const char* kod; const char* wynik; } tabela[] = {
        {"1", "h", "godzina"},   {"2", "h", "godziny"},  {"5", "h", "godzin"},      {"12", "h", "godzin"},
        {"22", "h", "godziny"},  {"112", "d", "dni"},    {"113", "wk", "tygodni"},  {"114", "mo", "miesięcy"},
        {"21", "wk", "tygodni"}, {"24", "wk", "tygodnie"}, {"0", "mo", "miesięcy"}, {"abc", "mo", "miesięcy"},
        {"5x", "h", "godzin"},   {"3", "y", "?"},        {"-2", "h", "godzin"},     {" 3", "d", "dni"},
        {"2", "H", "?"},         {"101", "h", "godzin"}, {"102", "mo", "miesiące"},
    };
    for (const auto& p : tabela)
        EXPECT_EQ(JednostkaCzasuSlownie(p.liczba, p.kod), QString::fromUtf8(p.wynik)) << p.liczba << p.kod;
}

TEST(Teksty, TekstNaLiczbeZGranicami)
{
    EXPECT_EQ(TekstNaLiczbe("  ", 12, true, true, 6, 40), 12);
    EXPECT_EQ(TekstNaLiczbe("3", 12, true, true, 6, 40), 6);
    EXPECT_EQ(TekstNaLiczbe("55", 12, true, true, 6, 40), 40);
    EXPECT_EQ(TekstNaLiczbe("x", 12, true, true, 6, 40), 12);
    EXPECT_EQ(TekstNaLiczbe("20", 12, true, true, 6, 40), 20);
    EXPECT_EQ(TekstNaLiczbe("-7", 12, false, false, 6, 40), -7);
    EXPECT_EQ(TekstNaLiczbe("3.5", 12, false, false, 0, 0), 12);
    EXPECT_EQ(TekstNaLiczbe("99999999999", 12, false, false, 0, 0), 12);
    // The default is returned as it is, even outside the bounds.
    EXPECT_EQ(TekstNaLiczbe("", 100, true, true, 6, 40), 100);
}

TEST(Teksty, TekstDoKomunikatuPokazujeTylkoPoczatek)
{
    EXPECT_EQ(mir::TekstDoKomunikatu(QStringLiteral("Błąd 500")), QStringLiteral("Błąd 500"));
    // A megabyte page is cut to the limit, and the message says it was cut.
    const QByteArray strona(1 << 20, 'x');
    const QString k = mir::TekstDoKomunikatu(strona);
    EXPECT_LE(k.size(), mir::kMaksZnakowWKomunikacie + 64);
    EXPECT_TRUE(k.startsWith(QString(100, QLatin1Char('x'))));
    EXPECT_TRUE(k.contains(QString::number(strona.size())));
    // A cut never leaves half of a character outside the basic plane: the limit of 4 falls between the two
    // halves of the character at 3 and 4, of a text and of the bytes of a longer one.
    const auto bezPolowek = [](const QString& t) {
        for (qsizetype i = 0; i < t.size(); ++i)
            if ((t.at(i).isHighSurrogate() && (i + 1 == t.size() || !t.at(i + 1).isLowSurrogate())) ||
                (t.at(i).isLowSurrogate() && (i == 0 || !t.at(i - 1).isHighSurrogate())))
                return false;
        return true;
    };
    const QString usmiech = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString emoji = QString(3, QLatin1Char('a')) + usmiech;
    ASSERT_TRUE(emoji.at(3).isHighSurrogate());
    const QString e = mir::TekstDoKomunikatu(emoji, 4);
    EXPECT_TRUE(bezPolowek(e)) << e.toStdString();
    EXPECT_TRUE(e.startsWith(QStringLiteral("aaa…")));
    QString dlugi = QString(3, QLatin1Char('a'));
    for (int i = 0; i < 10; ++i)
        dlugi += usmiech;
    const QString b = mir::TekstDoKomunikatu(dlugi.toUtf8(), 4);
    EXPECT_TRUE(bezPolowek(b)) << b.toStdString();
    EXPECT_TRUE(b.startsWith(QStringLiteral("aaa…")));
    // UTF-8 cut in the middle of the bytes read still decodes to whole letters.
    const QByteArray polskie = QString(3000, QChar(0x0105)).toUtf8();
    EXPECT_TRUE(mir::TekstDoKomunikatu(polskie, 10).startsWith(QString(10, QChar(0x0105))));
}
