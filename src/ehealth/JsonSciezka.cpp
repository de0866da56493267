/*
 * Walks a parsed JSON tree along a dotted path and returns a pointer into that tree, or its text.
 * Each step takes a member by name and then applies its bracketed indexes from left to right; the
 * first failure ends the walk with null.
 */
#include "ehealth/JsonSciezka.h"

#include "calendar/Json_sdk.h"

#include <json-parser/json.h>

namespace mir {

const _json_value* JsonWartosc(const _json_value* korzen, const QString& sciezka)
{
    if (!korzen || sciezka.isEmpty())
        return nullptr;
    const _json_value* biezaca = korzen;
    for (const QString& krok : sciezka.split(QLatin1Char('.'))) {
        const qsizetype nawias = krok.indexOf(QLatin1Char('['));
        const QString nazwa = nawias < 0 ? krok : krok.left(nawias);
        // A step may consist of indexes alone: "[0].id" indexes the current value itself.
        if (!nazwa.isEmpty()) {
            biezaca = JsonCzlonek(biezaca, nazwa);
            if (!biezaca)
                return nullptr;
        } else if (nawias < 0) {
            return nullptr;  // "a..b"
        }
        QString reszta = nawias < 0 ? QString() : krok.mid(nawias);
        while (!reszta.isEmpty()) {
            const qsizetype koniec = reszta.indexOf(QLatin1Char(']'));
            // The closing bracket of "[0]" is at 2; "[]" has it at 1 and an unclosed one gives -1,
            // so both are refused.
            if (!reszta.startsWith(QLatin1Char('[')) || koniec < 2)
                return nullptr;
            bool ok = false;
            const uint indeks = reszta.mid(1, koniec - 1).toUInt(&ok);
            unsigned ile = 0;
            // toUInt refuses signs such as "-1" and letters.
            if (!ok || !JsonCzyTablica(biezaca, &ile) || indeks >= ile)
                return nullptr;
            biezaca = JsonElement(biezaca, indeks);
            if (!biezaca)
                return nullptr;
            reszta = reszta.mid(koniec + 1);
        }
    }
    return biezaca;
}

bool JsonTekstSciezki(const _json_value* korzen, const QString& sciezka, QString& wynik)
{
    const _json_value* w = JsonWartosc(korzen, sciezka);
    // `wynik` is left untouched on false, so a caller's preset value survives.
    if (!w || w->type == json_null || w->type == json_none)
        return false;
    wynik = JsonTekst(w);
    return true;
}

}  // namespace mir
