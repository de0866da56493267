#pragma once
// The external tools list: named entries, each a file path or an online link, kept per user under the
// key Software\Vantiro\Korlin\Tools (QSettings of organisation "Vantiro", application "Korlin", group
// "Tools"): `Liczba` the number of entries, `TN_`i and `TP_`i the name and path of entry i (1-based).
// Values numbered above `Liczba` are ignored on reading and left in place on writing.
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

class QSettings;

namespace mir {

struct Narzedzie {
    QString Nazwa;
    QString Sciezka;
    bool operator==(const Narzedzie& o) const { return Nazwa == o.Nazwa && Sciezka == o.Sciezka; }
};

/// The per-user settings holding the list (group not yet entered).
std::unique_ptr<QSettings> UstawieniaNarzedzi();

/// Reads the list from the group "Tools" of `s`. A `Liczba` that is missing or not a whole number ends
/// the reading with an empty list; a missing name or path reads as "". At most MaksNarzedzi entries.
QList<Narzedzie> CzytajNarzedzia(QSettings& s);
/// Writes `Liczba` and the entries into the group "Tools" of `s`; false when the store reports an error.
bool ZapiszNarzedzia(QSettings& s, const QList<Narzedzie>& lista);

/// A damaged count must not make the program build millions of empty entries.
inline constexpr int MaksNarzedzi = 10000;

/// The name an entry gets from its path: the text after the last '\', ':' or (not in a link) '/', cut
/// before the last '.' of that part: "/home/a/wynik.badania.pdf" and "C:\wyniki\wynik.badania.pdf" give
/// "wynik.badania"; "https://x.pl/opis.html" gives "//x.pl/opis".
QString NazwaZeSciezki(const QString& sciezka);

}  // namespace mir
