#include <gtest/gtest.h>

#include <QtCore/QDateTime>

#include "SiecTestowa.h"
#include "data/net/Http_manager.h"

using namespace mir;

namespace {
// base32 of the RFC 6238 SHA-1 seed "12345678901234567890".
const QString kSekretRfc = QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ");
// 64 characters (40 bytes), the length of the one-time-code secrets the program stores.
const QString kSekret64 = QStringLiteral("JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXPMFRGGZDFMZTWQ2LKNNWG23TPOBYXE43U");
}  // namespace

// RFC 6238 appendix B lists eight-digit codes; six digits are their last six.
TEST(KodTOTP, WektoryRfc6238)
{
    const struct { qint64 czas; const char* kod8; } tabela[] = {
        {59, "94287082"},         {1111111109, "07081804"}, {1111111111, "14050471"},
        {1234567890, "89005924"}, {2000000000, "69279037"}, {20000000000, "65353130"},
    };
    for (const auto& w : tabela)
        EXPECT_EQ(KodTOTPNaChwile(kSekretRfc, w.czas), QString::fromLatin1(w.kod8).right(6)) << w.czas;
}

TEST(KodTOTP, ZgodnyZOathtoolTeraz)
{
    // A 30-second step may turn over between the two programs; one of the two sides must match.
    const QString przed = KodTOTP(kSekret64);
    const testsiec::Wynik w = testsiec::Uruchom(QStringLiteral("oathtool"),
                                                {QStringLiteral("--totp"), QStringLiteral("-b"), kSekret64});
    const QString po = KodTOTP(kSekret64);
    ASSERT_EQ(w.kod, 0) << w.bledy.constData();
    const QString oath = QString::fromLatin1(w.wyjscie).trimmed();
    ASSERT_EQ(oath.size(), 6);
    EXPECT_TRUE(oath == przed || oath == po) << oath.toStdString() << " vs " << przed.toStdString();
}

TEST(KodTOTP, NiedekodowalnySekretDajePustyTekst)
{
    for (const char* zly : {"", "1", "!!!!!!!!", "GEZDGNBV=1", "ŻÓŁW"})
        EXPECT_EQ(KodTOTP(QString::fromUtf8(zly)), QString()) << zly;
    EXPECT_EQ(KodTOTP(kSekret64).size(), 6);
}
