#pragma once
// Web pages of the program (help, version changes, invoices) handed to the desktop's browser, and the
// answer of a command whose part of the program is not there yet.
#include <QtCore/QString>

#include <functional>

namespace mir {

class PytaniaIKomunikaty;

/// "Moduł nie jest jeszcze dostępny."
QString TekstModulNiedostepny();

/// Who hands an address to the browser: true when something took it. An empty function puts back the
/// desktop's own (QDesktopServices); tests set one that records.
void UstawOtwieraczStron(std::function<bool(const QString& adres)> otwieracz);

/// Opens an http(s) page in the browser; any other address is refused. When nothing opens it (no browser
/// installed), says so with the address through `komunikaty` (message boxes when null). True when opened.
bool OtworzStroneWWW(const QString& adres, PytaniaIKomunikaty* komunikaty = nullptr);

}  // namespace mir
