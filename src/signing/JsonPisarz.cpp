/*
 * Builds JSON as bytes appended to one buffer. Each value, key or opening bracket first passes
 * through Wartosc, which writes the separating comma from a stack holding one flag per open object
 * or array. Calls must be balanced by the caller: a surplus close still writes its bracket, and
 * nothing checks that a key stands in an object.
 */
#include "signing/JsonPisarz.h"

void JsonPisarz::Wartosc()
{
    // Klucz has already written any comma for the whole member, so the value after the colon only
    // clears the flag.
    if (poKluczu_) {
        poKluczu_ = false;
        return;
    }
    if (!pierwszy_.isEmpty()) {
        if (!pierwszy_.last())
            tekst_ += ',';
        pierwszy_.last() = false;
    }
}

void JsonPisarz::Obiekt()
{
    Wartosc();
    tekst_ += '{';
    // Pushed after Wartosc, so the comma before the bracket is judged by the parent level.
    pierwszy_.append(true);
}

void JsonPisarz::KoniecObiektu()
{
    tekst_ += '}';
    if (!pierwszy_.isEmpty())
        pierwszy_.removeLast();
}

void JsonPisarz::Tablica()
{
    Wartosc();
    tekst_ += '[';
    pierwszy_.append(true);
}

void JsonPisarz::KoniecTablicy()
{
    tekst_ += ']';
    if (!pierwszy_.isEmpty())
        pierwszy_.removeLast();
}

void JsonPisarz::Klucz(const QString& klucz)
{
    Wartosc();
    tekst_ += Napis(klucz);
    tekst_ += ':';
    poKluczu_ = true;
}

void JsonPisarz::Tekst(const QString& tekst)
{
    Wartosc();
    tekst_ += Napis(tekst);
}

void JsonPisarz::Liczba(qint64 liczba)
{
    Wartosc();
    tekst_ += QByteArray::number(liczba);
}

void JsonPisarz::Logiczna(bool wartosc)
{
    Wartosc();
    tekst_ += wartosc ? "true" : "false";
}

QByteArray JsonPisarz::Napis(const QString& tekst)
{
    const QByteArray utf8 = tekst.toUtf8();
    QByteArray w;
    w.reserve(utf8.size() + 2);
    w += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"': w += "\\\""; break;
        case '\\': w += "\\\\"; break;
        case '\b': w += "\\b"; break;
        case '\f': w += "\\f"; break;
        case '\n': w += "\\n"; break;
        case '\r': w += "\\r"; break;
        case '\t': w += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char cyfry[] = "0123456789abcdef";
                w += "\\u00";
                w += cyfry[(c >> 4) & 0xF];
                w += cyfry[c & 0xF];
            } else {
                w += c;
            }
        }
    }
    w += '"';
    return w;
}
