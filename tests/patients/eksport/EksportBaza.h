#pragma once
// The patients database of the patient tests with files written and read by Python's csv module and iconv,
// readers and writers this program did not make.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>

#include "common/PlikiTestu.h"
#include "common/UruchomProgram.h"
#include "patients/eksport/PythonCSV.h"
#include "patients/BazaPacjentow.h"

namespace eksport_test {

class EksportBaza : public pacjenci_test::BazaPacjentow {
protected:
    /// `wiersze` written by Python's csv writer (CR LF line ends) with `separator`, as UTF-8 with a byte-order
    /// mark or, through iconv, as CP1250. The file's path.
    QString PlikCSV(const QString& nazwa, const QList<QStringList>& wiersze, QChar separator, bool cp1250 = false)
    {
        QJsonArray a;
        for (const QStringList& w : wiersze)
            a.append(QJsonArray::fromStringList(w));
        const QString skrypt = QStringLiteral(
            "import csv, io, json, sys\n"
            "buf = io.StringIO(newline='')\n"
            "csv.writer(buf, delimiter=sys.argv[1], lineterminator='\\r\\n').writerows(json.load(sys.stdin))\n"
            "sys.stdout.buffer.write(buf.getvalue().encode('utf-8'))\n");
        QByteArray utf8 = wspolne::UruchomProgram(QString::fromLatin1(wspolne::kPython),
                                                  {QStringLiteral("-c"), skrypt, QString(separator)},
                                                  QJsonDocument(a).toJson());
        QByteArray dane = cp1250 ? wspolne::UruchomProgram(QStringLiteral("iconv"),
                                                           {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                                            QStringLiteral("-t"), QStringLiteral("CP1250")},
                                                           utf8)
                                 : QByteArray("\xEF\xBB\xBF") + utf8;
        const QString plik = katalog.filePath(nazwa);
        wspolne::Zapisz(plik, dane);
        return plik;
    }
};

}  // namespace eksport_test
