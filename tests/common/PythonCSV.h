#pragma once
// CSV files read by Python's csv module, a reader this program did not write.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QList>
#include <QtCore/QStringList>

#include "common/UruchomProgram.h"

namespace wspolne {

/// The rows of a CSV file as Python's csv reader gives them, the file opened with `kodowanie` (utf-8-sig: a
/// byte-order mark is not part of the first field) and newline='' (line breaks inside quoted fields kept
/// as they are), the fields split at `separator`.
inline QList<QStringList> CzytajCSVPythonem(const QString& plik, const QString& kodowanie = QStringLiteral("utf-8-sig"),
                                            QChar separator = QLatin1Char(','))
{
    const QString skrypt = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], encoding=sys.argv[2], newline='') as f:\n"
        "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[3]))))\n");
    const QByteArray wyjscie = UruchomProgram(QString::fromLatin1(kPython),
                                              {QStringLiteral("-c"), skrypt, plik, kodowanie, QString(separator)});
    QList<QStringList> wiersze;
    for (const QJsonValue& w : QJsonDocument::fromJson(wyjscie).array()) {
        QStringList l;
        for (const QJsonValue& p : w.toArray())
            l << p.toString();
        wiersze << l;
    }
    return wiersze;
}

}  // namespace wspolne
