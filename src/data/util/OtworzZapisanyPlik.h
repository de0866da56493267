#pragma once
// Opening a file the program has just written for the user (defined with the other openers in Pliki.cpp).
#include <QtCore/QString>

namespace mir {

/// Opens a file the program has just written for the user wherever the user keeps it (a letter in the
/// documents folder) with the desktop's program for it, through the same hand as OtworzPlikLubLink: only
/// an absolute path naming a regular file that no one may execute and that is no script nor desktop
/// entry. True when something took it; nothing is reported either way.
bool OtworzZapisanyPlik(const QString& sciezka);

}  // namespace mir
