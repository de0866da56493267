// Reading text of unknown encoding: each line on its own, so one stray CP1250 line cannot garble the rest.
#include "data/util/Cp1250.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace {

TEST(Cp1250, EachLineIsUtf8OrElseCp1250)
{
    const QByteArray utf8("\xC5\x81\xC3\xB3" "d\xC5\xBA");  // "Łódź"
    const QByteArray cp1250("\xA3\xF3" "d\x9F");               // "Łódź" in CP1250
    const struct {
        const char* opis;
        QByteArray bajty;
        QString tekst;
    } przypadki[] = {
        {"all UTF-8", utf8 + "\r\n" + utf8 + "\n", QStringLiteral("Łódź\r\nŁódź\n")},
        {"all CP1250", cp1250 + "\r\n" + cp1250, QStringLiteral("Łódź\r\nŁódź")},
        {"one CP1250 line among UTF-8", utf8 + "\n" + cp1250 + "\n" + utf8, QStringLiteral("Łódź\nŁódź\nŁódź")},
        {"CP1250 last line without its end", utf8 + "\r\n" + cp1250, QStringLiteral("Łódź\r\nŁódź")},
        {"a UTF-8 sequence cut by a line end is no UTF-8", QByteArray("a\xC5\n\x9F"), QStringLiteral("aĹ\nź")},
        {"empty", QByteArray(), QString()},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::ZUtf8LubCp1250(p.bajty), p.tekst) << p.opis;
}

// The system's iconv, from UTF-8, each character it cannot map made one '?'.
QByteArray Cp1250ZIconv(const QString& tekst)
{
    iconv_t cd = iconv_open("CP1250", "UTF-8");
    const QByteArray wejscie = tekst.toUtf8();
    QByteArray wynik;
    char* in = const_cast<char*>(wejscie.constData());
    size_t inLeft = size_t(wejscie.size());
    while (inLeft > 0) {
        char bufor[64];
        char* out = bufor;
        size_t outLeft = 1;  // a character at a time, so that a failure leaves nothing half done
        const size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        wynik.append(bufor, int(out - bufor));
        if (r == size_t(-1) && errno == EILSEQ) {
            wynik.append('?');
            const unsigned char c = static_cast<unsigned char>(*in);
            const size_t dl = std::min<size_t>(inLeft, c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1);
            in += dl;
            inLeft -= dl;
        }
    }
    iconv_close(cd);
    return wynik;
}

// Every character of the basic plane, a pair of surrogates and lone ones, encoded as iconv encodes them.
TEST(Cp1250, KazdyZnakJakWIconv)
{
    QString wszystkie;
    for (uint u = 1; u < 0x10000; ++u)
        if (!QChar::isSurrogate(char32_t(u)))
            wszystkie += QChar(char16_t(u));
    wszystkie += QString::fromUcs4(U"a\U0001F600b");
    ASSERT_EQ(mir::NaCp1250(wszystkie), Cp1250ZIconv(wszystkie));
    const QChar samotne[] = {QChar(u'x'), QChar(char16_t(0xD800)), QChar(u'y'), QChar(char16_t(0xDC00))};
    EXPECT_EQ(mir::NaCp1250(QString(samotne, 4)), QByteArray("x?y?"));
    EXPECT_EQ(mir::NaCp1250(QString(QChar(char16_t(0xD83D)))), QByteArray("?")) << "a high surrogate at the end";
    EXPECT_EQ(mir::NaCp1250(QString()), QByteArray());
    EXPECT_EQ(mir::NaCp1250(QString(QChar(u'\0')) + QLatin1Char('a')), QByteArray("\0a", 2));
}

}  // namespace
