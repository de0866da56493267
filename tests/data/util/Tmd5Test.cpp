#include <gtest/gtest.h>

#include "common/UruchomProgram.h"
#include "data/util/Tmd5.h"

using wspolne::UruchomProgram;

namespace {

QString Md5(const QString& tekst)
{
    TMD5 md5;
    md5.SetInputString(tekst);
    md5.HashString();
    return md5.HashValue;
}

}  // namespace

TEST(Tmd5, WektoryRFC1321)
{
    const struct { const char* wejscie; const char* skrot; } tabela[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& p : tabela) {
        EXPECT_EQ(Md5(QString::fromLatin1(p.wejscie)), p.skrot) << p.wejscie;
        TMD5 md5;
        md5.MDString(p.wejscie);
        EXPECT_EQ(md5.HashValue, p.skrot) << p.wejscie;
    }
}

TEST(Tmd5, GraniceBlokuZgodneZMd5sum)
{
    // 55 bytes leave room for the padding in one block, 56 need a second one, 64 fill a block exactly;
    // their neighbours and a multi-block text cover the buffering between updates.
    for (int dlugosc : {1, 54, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000}) {
        QByteArray bajty;
        for (int i = 0; i < dlugosc; ++i)
            bajty.append(char('a' + i % 26));
        const QByteArray oczekiwane = UruchomProgram("md5sum", {}, bajty).left(32).toUpper();
        EXPECT_EQ(Md5(QString::fromLatin1(bajty)), QString::fromLatin1(oczekiwane)) << dlugosc;
    }
    // printf "a%.0s" $(seq N) | md5sum, for N = 55, 56, 64
    EXPECT_EQ(Md5(QString(55, 'a')), "EF1772B6DFF9A122358552954AD0DF65");
    EXPECT_EQ(Md5(QString(56, 'a')), "3B0C8AC703F828B04C6C197006D17218");
    EXPECT_EQ(Md5(QString(64, 'a')), "014842D480B571495A4A0363793F7367");
}

TEST(Tmd5, PolskieLiteryJakoBajtyCP1250)
{
    const QString tekst = QStringLiteral("Zażółć gęślą jaźń ĄĘŚĆŻŹŃÓŁ");
    // The reference comes from the system tools: iconv -f UTF-8 -t CP1250 | md5sum
    const QByteArray cp1250 = UruchomProgram("iconv", {"-f", "UTF-8", "-t", "CP1250"}, tekst.toUtf8());
    ASSERT_EQ(cp1250.size(), tekst.size());
    const QByteArray oczekiwane = UruchomProgram("md5sum", {}, cp1250).left(32).toUpper();
    EXPECT_EQ(Md5(tekst), QString::fromLatin1(oczekiwane));
    // ... and not the digest of the UTF-8 bytes.
    const QByteArray zUtf8 = UruchomProgram("md5sum", {}, tekst.toUtf8()).left(32).toUpper();
    EXPECT_NE(Md5(tekst), QString::fromLatin1(zUtf8));
}

TEST(Tmd5, StanSkladnika)
{
    TMD5 md5;
    EXPECT_EQ(md5.HashValue, "");
    EXPECT_EQ(md5.GetInputString(), "");
    md5.SetInputString("abc");
    EXPECT_EQ(md5.GetInputString(), "abc");
    md5.HashString();
    // Computing again gives the same value: nothing is left over from the last run.
    md5.HashString();
    EXPECT_EQ(md5.HashValue, "900150983CD24FB0D6963F7D28E17F72");
    // The digest stops at the first zero byte.
    md5.SetInputString(QStringLiteral("abc") + QChar(0) + QStringLiteral("def"));
    md5.HashString();
    EXPECT_EQ(md5.HashValue, "900150983CD24FB0D6963F7D28E17F72");
    // A byte below 16 keeps its leading zero: every value has 32 digits.
    md5.SetInputString("a");
    md5.HashString();
    EXPECT_EQ(md5.HashValue.size(), 32);
    EXPECT_TRUE(md5.HashValue.startsWith("0C"));
}
