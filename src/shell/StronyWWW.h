#pragma once
// Web pages of the program (help, version changes, invoices) handed to the desktop's browser, and the
// answer of a command whose part of the program is not there yet. The browser is reached through the
// one opener of paths and links (OtworzStroneWWW, UstawOtwieraczStron in data/Pliki.h).
#include "data/util/Pliki.h"

#include <QtCore/QString>

namespace mir {

/// The maker's technical-help page (https), opened by "Pomoc techniczna" of the start and office windows.
QString StronaPomocy();

}  // namespace mir
