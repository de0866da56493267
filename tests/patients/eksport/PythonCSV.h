#pragma once
// CSV files read by Python's csv module, a reader this program did not write.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QList>
#include <QtCore/QStringList>

#include "common/UruchomProgram.h"

namespace eksport_test {

/// The rows of a CSV file as Python's csv reader gives them (encoding utf-8-sig, so a byte-order mark is
/// not part of the first field).
inline QList<QStringList> CzytajCSVPythonem(const QString& plik)
{
    const QString skrypt = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
        "    print(json.dumps(list(csv.reader(f))))\n");
    const QByteArray wyjscie =
        wspolne::UruchomProgram(QString::fromLatin1(wspolne::kPython), {QStringLiteral("-c"), skrypt, plik});
    QList<QStringList> wiersze;
    for (const QJsonValue& w : QJsonDocument::fromJson(wyjscie).array()) {
        QStringList l;
        for (const QJsonValue& p : w.toArray())
            l << p.toString();
        wiersze << l;
    }
    return wiersze;
}

}  // namespace eksport_test
