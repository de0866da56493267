#pragma once
// Whether a stored contact can receive a reminder: the form of an e-mail address and a mobile number.
#include <QtCore/QString>

namespace mir {

/// True when the address is empty or well formed: a local part, one "@", and a domain of at least two
/// dot-separated labels. Letters are compared after plain ASCII lower-casing, so a letter with a
/// diacritic or any blank refuses the address.
bool SprawdzEmail(const QString& adres);

/// The characters of one part of an address: letters a-z and digits anywhere; "-" and "." not first;
/// in a local part also "_" (not first) and "+". An empty part is refused.
bool SprawdzZnakiEmail(const QString& czesc, bool lokalna);

/// The digits handed to the SMS gateway, or "" when the number is not a Polish mobile one: blanks, "+48",
/// "-" and "+" removed, 9 or 11 digits, and no landline prefix: eleven digits beginning with the country
/// code 48 are tested on the two digits after it, any other number on its first two.
QString NumerKomorkowy(const QString& telefon);

}  // namespace mir
