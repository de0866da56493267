/*
 * Wraps a parsed JSON tree and reads members, elements and texts out of it. JsonDrzewo owns the
 * tree, and the pointers the lookup functions return point into it, so they are valid only while
 * that object lives. The readers accept null and answer with null, false or an empty text, so
 * lookups can be chained without checks between them.
 */
#include "calendar/Json_sdk.h"

#include <json-parser/json.h>

#include <cstring>

namespace mir {

JsonDrzewo::JsonDrzewo(const QByteArray& tekst)
{
    json_settings ustawienia;
    // The parser reads all the settings fields; zeroed ones select its defaults, including its own
    // allocation functions.
    std::memset(&ustawienia, 0, sizeof ustawienia);
    ustawienia.max_memory = kLimitPamieci;
    char blad[json_error_max] = {0};
    m_korzen = json_parse_ex(&ustawienia, tekst.constData(), size_t(tekst.size()), blad);
    if (!m_korzen)
        m_blad = QString::fromUtf8(blad);
}

JsonDrzewo::~JsonDrzewo()
{
    if (m_korzen)
        json_value_free(m_korzen);
}

const _json_value* JsonCzlonek(const _json_value* obiekt, const QString& klucz)
{
    if (!obiekt || obiekt->type != json_object)
        return nullptr;
    for (unsigned i = 0; i < obiekt->u.object.length; ++i) {
        const json_object_entry& c = obiekt->u.object.values[i];
        if (QString::fromUtf8(c.name, qsizetype(c.name_length)) == klucz)
            return c.value;  // the first member of the name decides
    }
    return nullptr;
}

// With klucz2 given, the second key is looked up inside the first one's value; a value that is not
// an object gives an empty text.
QString JsonZnajdz(const _json_value* obiekt, const QString& klucz, const QString& klucz2)
{
    const _json_value* w = JsonCzlonek(obiekt, klucz);
    if (!w)
        return {};
    return klucz2.isEmpty() ? JsonTekst(w) : JsonZnajdz(w, klucz2);
}

QString JsonTekst(const _json_value* w)
{
    if (!w)
        return {};
    switch (w->type) {
    case json_integer:
        return QString::number(qint64(w->u.integer));
    // 36.6 becomes "36,6", with at most 15 significant digits.
    case json_double:
        // Qt's formatting ignores the C locale, so the separator is ours whatever LC_NUMERIC says.
        return QString::number(w->u.dbl, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case json_string:
        // The stored length is used, so a zero character inside the string does not cut it short.
        return QString::fromUtf8(w->u.string.ptr, qsizetype(w->u.string.length));
    case json_boolean:
        return w->u.boolean ? QStringLiteral("1") : QStringLiteral("0");
    // Null, objects and arrays give an empty text, the same as a missing member.
    default:
        return {};
    }
}

bool JsonCzyCalkowita(const _json_value* w) { return w && w->type == json_integer; }

bool JsonCzyTekst(const _json_value* w) { return w && w->type == json_string; }

bool JsonCzyTablica(const _json_value* w, unsigned* ile)
{
    const bool tak = w && w->type == json_array;
    // The count is set to 0 for anything but an array, so a loop over it needs no separate type
    // check.
    if (ile)
        *ile = tak ? w->u.array.length : 0;
    return tak;
}

const _json_value* JsonElement(const _json_value* tablica, unsigned i)
{
    if (!JsonCzyTablica(tablica) || i >= tablica->u.array.length)
        return nullptr;
    return tablica->u.array.values[i];
}

}  // namespace mir
