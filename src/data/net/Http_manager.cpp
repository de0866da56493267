/*
 * Turns a base32 secret and a moment into a one-time code through liboath, with an empty text for
 * any failure.
 */
#include "data/net/Http_manager.h"

#include <QtCore/QDateTime>

#include <liboath/oath.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace mir {

QString KodTOTPNaChwile(const QString& sekret, qint64 sekundyUnix)
{
    static std::once_flag raz;
    std::call_once(raz, [] { oath_init(); });

    const QByteArray b32 = sekret.toLatin1();
    if (b32.isEmpty())
        return {};
    char* klucz = nullptr;
    size_t dlugosc = 0;
    if (oath_base32_decode(b32.constData(), size_t(b32.size()), &klucz, &dlugosc) != OATH_OK || !klucz)
        return {};
    char kod[16] = {};
    // Seconds 30 to 59 all give step 1 (59 / 30), so the code changes at 60.
    const int wynik = oath_totp_generate(klucz, dlugosc, time_t(sekundyUnix), OATH_TOTP_DEFAULT_TIME_STEP_SIZE,
                                         OATH_TOTP_DEFAULT_START_TIME, 6, kod);
    // Wiped before the result check, so failure also leaves no key bytes in freed memory.
    explicit_bzero(klucz, dlugosc);
    free(klucz);
    if (wynik != OATH_OK)
        return {};
    return QString::fromLatin1(kod);
}

QString KodTOTP(const QString& sekret)
{
    return KodTOTPNaChwile(sekret, QDateTime::currentSecsSinceEpoch());
}

}  // namespace mir
