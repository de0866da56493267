// The local signing-service stand-in of the tests, as a program of its own for the walks of the real program.
// It makes its throw-away CA and certificate in the folder it is given, listens on 127.0.0.1 and says on one
// line (JSON) where: {"port", "ca", "client_id", "sekret"}. Then it takes commands, one a line, and answers each
// on one line:
//   podpisz <punkty>...  the current request's next status is "signed", the document the one uploaded, with a
//                        questionnaire field of each score given: "ok"
//   podpisz_pdf <punkty>...  the same, the document the uploaded one signed with the stand-in's certificate
//                        (an incremental update, as pdfsig checks it): "ok", or "blad" with the reason
//   pdf <plik>           the document of the last signed status (or else the last uploaded PDF) written to that
//                        file: "ok"
//   zapytania            {"zapytania": ["METHOD path", ...], "bledy": [...]}
// It ends at the end of its input.
#include "common/SerwerSignOnTab.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>

#include <iostream>
#include <string>

namespace {

void Powiedz(const QByteArray& linia)
{
    std::cout << linia.toStdString() << std::endl;
}

QByteArray Json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "użycie: serwer_signontab <folder na certyfikaty>" << std::endl;
        return 2;
    }
    wspolne::CertyfikatyTestowe cert;
    if (!wspolne::UtworzCertyfikatyTestowe(QString::fromLocal8Bit(argv[1]), cert)) {
        std::cerr << "openssl nie utworzył certyfikatów" << std::endl;
        return 1;
    }
    wspolne::SerwerSignOnTab serwer;
    if (!serwer.Uruchom(cert.cert, cert.klucz)) {
        std::cerr << "serwer nie nasłuchuje" << std::endl;
        return 1;
    }
    Powiedz(Json({{QStringLiteral("port"), serwer.Port()},
                  {QStringLiteral("ca"), cert.ca},
                  {QStringLiteral("client_id"), serwer.clientId},
                  {QStringLiteral("sekret"), serwer.clientSecret}}));

    QByteArray podpisany;  // the document of the last "podpisz_pdf"
    std::string linia;
    while (std::getline(std::cin, linia)) {
        const QStringList slowa = QString::fromStdString(linia).split(u' ', Qt::SkipEmptyParts);
        const QString polecenie = slowa.value(0);
        if (polecenie == QLatin1String("podpisz") || polecenie == QLatin1String("podpisz_pdf")) {
            QList<int> punkty;
            for (const QString& p : slowa.mid(1))
                punkty << p.toInt();
            podpisany.clear();
            if (polecenie == QLatin1String("podpisz_pdf")) {
                QString blad;
                podpisany = serwer.PodpiszPrzeslany(cert.cert, cert.klucz, &blad);
                if (podpisany.isEmpty()) {
                    Powiedz("blad " + blad.simplified().toUtf8());
                    continue;
                }
            }
            serwer.PodpiszNastepnyStatus(punkty, podpisany);
            Powiedz("ok");
        } else if (polecenie == QLatin1String("pdf") && slowa.size() == 2) {
            QFile f(slowa[1]);
            const QByteArray dokument = podpisany.isEmpty() ? serwer.PrzeslanyPdf() : podpisany;
            bool ok = f.open(QIODevice::WriteOnly) && f.write(dokument) == dokument.size();
            // Written out before the answer: the walk reads the file as soon as it hears "ok".
            f.close();
            ok = ok && f.error() == QFileDevice::NoError;
            Powiedz(ok ? "ok" : "blad");
        } else if (polecenie == QLatin1String("zapytania")) {
            QJsonArray z;
            for (const wspolne::ZapytanieTestowe& q : serwer.Zapytania())
                z.append(QString::fromLatin1(q.metoda) + u' ' + QUrl::fromPercentEncoding(q.sciezka));
            Powiedz(Json({{QStringLiteral("zapytania"), z}, {QStringLiteral("bledy"), QJsonArray::fromStringList(serwer.Bledy())}}));
        } else {
            Powiedz("nieznane polecenie");
        }
    }
    return 0;
}
