#pragma once
// Helpers of the dictionary tests: files read back by Python (independent of our readers).
#include "common/UruchomProgram.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace slowniki_testy {

/// Python's view of a favourites file: whether it starts with a UTF-8 byte-order mark, whether every line
/// ends with CR LF, and the lines (utf-8-sig).
struct PlikWidzianyPrzezPythona {
    bool bom = false;
    bool crlf = false;
    QStringList linie;
};

inline PlikWidzianyPrzezPythona CzytajPythonem(const QString& plik)
{
    const QString skrypt = QStringLiteral(
        "import sys, json\n"
        "b = open(sys.argv[1], 'rb').read()\n"
        "t = b.decode('utf-8-sig')\n"
        "crlf = b.count(b'\\n') == b.count(b'\\r\\n') and b.endswith(b'\\r\\n')\n"
        "print(json.dumps([b.startswith(b'\\xef\\xbb\\xbf'), crlf, t.split('\\r\\n')[:-1]]))\n");
    bool ok = false;
    const QByteArray wynik = wspolne::UruchomProgram(QString::fromLatin1(wspolne::kPython),
                                                     {QStringLiteral("-c"), skrypt, plik}, {}, &ok);
    PlikWidzianyPrzezPythona p;
    const QJsonArray a = QJsonDocument::fromJson(wynik).array();
    p.bom = a.at(0).toBool();
    p.crlf = a.at(1).toBool();
    for (const auto& v : a.at(2).toArray())
        p.linie << v.toString();
    return p;
}

/// The rows of a CP1250 ";" CSV file as Python's csv module reads them after iconv made it UTF-8.
inline QList<QStringList> CzytajCSVPythonem(const QString& plik)
{
    bool ok = false;
    const QByteArray utf8 = wspolne::UruchomProgram(
        QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1250"), QStringLiteral("-t"),
                                  QStringLiteral("UTF-8"), plik}, {}, &ok);
    if (!ok)
        return {};
    const QString skrypt = QStringLiteral(
        "import sys, csv, io, json\n"
        "d = sys.stdin.buffer.read().decode('utf-8')\n"
        "print(json.dumps(list(csv.reader(io.StringIO(d, newline=''), delimiter=';'))))\n");
    const QByteArray json = wspolne::UruchomProgram(QString::fromLatin1(wspolne::kPython),
                                                    {QStringLiteral("-c"), skrypt}, utf8, &ok);
    QList<QStringList> wiersze;
    for (const auto& w : QJsonDocument::fromJson(json).array()) {
        QStringList pola;
        for (const auto& p : w.toArray())
            pola << p.toString();
        wiersze << pola;
    }
    return wiersze;
}

}  // namespace slowniki_testy
