// Reading text of unknown encoding: each line on its own, so one stray CP1250 line cannot garble the rest.
#include "data/util/Cp1250.h"

#include <gtest/gtest.h>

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

}  // namespace
