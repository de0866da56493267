#pragma once
// Network, mail, zip and one-time codes: the free functions the shell and the outside
// exchanges share. Nothing here keeps state between calls.
#include <QtCore/QString>

#include "data/net/Archiwum.h"
#include "data/net/PobieranieHTTP.h"
#include "data/net/Poczta.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/net/UstawieniaSieci.h"

namespace mir {

/// The current six-digit one-time code (RFC 6238: SHA-1, 30-second steps from the Unix epoch)
/// of a base32 secret; the empty text when the secret cannot be decoded. Never throws.
QString KodTOTP(const QString& sekret);
/// The same code at the given moment (seconds since the Unix epoch).
QString KodTOTPNaChwile(const QString& sekret, qint64 sekundyUnix);

}  // namespace mir
