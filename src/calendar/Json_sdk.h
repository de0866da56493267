#pragma once
// Reading the online booking service's JSON answers: a parsed tree owned for the time of one read, and the
// lookup of a member's value as text. Nothing else of the tree is interpreted.
#include <QtCore/QByteArray>
#include <QtCore/QString>

struct _json_value;

namespace mir {

/// Owns json-parser's tree of one text. The text is given as UTF-8 bytes (the parser's build takes 8-bit
/// input); names and strings are converted when they are read. The parser's memory is capped, so that a
/// hostile answer cannot exhaust it; a text over the cap fails to parse like a malformed one.
class JsonDrzewo {
public:
    explicit JsonDrzewo(const QByteArray& tekst);
    ~JsonDrzewo();
    JsonDrzewo(const JsonDrzewo&) = delete;
    JsonDrzewo& operator=(const JsonDrzewo&) = delete;

    /// The root value, or null when the text is not JSON.
    const _json_value* Korzen() const { return m_korzen; }
    /// The parser's reason when the text did not parse.
    QString Blad() const { return m_blad; }

    static constexpr unsigned long kLimitPamieci = 64ul * 1024 * 1024;

private:
    _json_value* m_korzen = nullptr;
    QString m_blad;
};

/// The value of the first member of `obiekt` named exactly `klucz` (case-sensitive), or null when
/// `obiekt` is not an object or has no such member.
const _json_value* JsonCzlonek(const _json_value* obiekt, const QString& klucz);

/// The text of the member `klucz` of `obiekt`, or, when `klucz2` is not empty, of the member `klucz2` of
/// that member's value; empty when nothing matches.
QString JsonZnajdz(const _json_value* obiekt, const QString& klucz, const QString& klucz2 = {});

/// The text of a scalar: integers in decimal digits, doubles in the general format with "," as the
/// decimal separator, strings as they are, booleans "1" and "0"; objects, arrays, null and none (and a
/// null pointer) give empty text.
QString JsonTekst(const _json_value* wartosc);

/// True when `wartosc` is an integer (not a double, not a numeric string).
bool JsonCzyCalkowita(const _json_value* wartosc);
/// True when `wartosc` is a string.
bool JsonCzyTekst(const _json_value* wartosc);
/// True when `wartosc` is an array; `ile` receives its length, `element` reads one item.
bool JsonCzyTablica(const _json_value* wartosc, unsigned* ile = nullptr);
const _json_value* JsonElement(const _json_value* tablica, unsigned i);

}  // namespace mir
