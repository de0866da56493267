#pragma once
// The patients database of the patient tests with files written and read by Python's csv module and iconv,
// readers and writers this program did not make.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>

#include "common/PlikiTestu.h"
#include "common/UruchomProgram.h"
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

    /// The rows of a CSV file as Python's csv reader gives them (encoding utf-8-sig, so a byte-order mark is
    /// not part of the first field).
    QList<QStringList> CzytajCSVPythonem(const QString& plik)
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
};

}  // namespace eksport_test
