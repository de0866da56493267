/*
 * Checks the source path, the data folder, the name's ending and the decoded content in turn, and
 * only then reads the bytes and looks for a name. Candidate names are tried in order until one is
 * already held by an identical file or can be written. Refusals go through one helper, so the
 * reason and the empty result are set together. A second function words a refusal for display.
 */
#include "shell/LogoNaglowka.h"

#include "data/util/ZapisPliku.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtGui/QImageReader>

namespace mir {

namespace {

const QString kNieObraz = QStringLiteral("Plik nie jest obrazem JPEG, PNG, BMP ani GIF.");

// A link whose target is gone counts as taken: exists() follows the link and gives false, yet the
// name is in use.
bool Zajeta(const QString& sciezka)
{
    const QFileInfo i(sciezka);
    return i.exists() || i.isSymLink();
}

// Sizes are compared first, so both files are read whole only when they can match. A link, or a
// file that cannot be opened, counts as different and the caller goes on to the next number.
bool TakiSam(const QString& sciezka, const QString& zrodlo)
{
    const QFileInfo i(sciezka);
    if (i.isSymLink() || !i.isFile() || i.size() != QFileInfo(zrodlo).size())
        return false;
    QFile a(sciezka), b(zrodlo);
    return a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
}

QString Odmowa(QString* powod, const QString& tekst)
{
    if (powod)
        *powod = tekst;
    return QString();
}

}  // namespace

QString KopiujLogo(const QString& plik, const QString& folderDanych, QString* powod)
{
    // The name keeps a picture's ending: none of the program's own files has one.
    static const QStringList rozszerzenia = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                             QStringLiteral("bmp"), QStringLiteral("gif")};
    static const QList<QByteArray> formaty = {"jpeg", "png", "bmp", "gif"};
    const QFileInfo zrodlo(plik);
    if (plik.isEmpty() || !zrodlo.isFile())
        return Odmowa(powod, QStringLiteral("Plik nie istnieje."));
    if (folderDanych.isEmpty() || !QFileInfo(folderDanych).isDir())
        return Odmowa(powod, QStringLiteral("Folder danych nie istnieje."));
    if (!rozszerzenia.contains(zrodlo.suffix().toLower()))
        return Odmowa(powod, kNieObraz);
    {
        // The content decides, not the name: a renamed database or document is refused.
        QImageReader czytnik(plik);
        czytnik.setDecideFormatFromContent(true);
        // format() keeps out other types a Qt plugin may read, and read() decodes the picture, so
        // a good header is not enough. Ending and content need not agree: a PNG named "a.jpg"
        // passes.
        if (!czytnik.canRead() || !formaty.contains(czytnik.format().toLower()) || czytnik.read().isNull())
            return Odmowa(powod, kNieObraz);
    }
    const QDir folder(folderDanych);
    const QString nazwa = zrodlo.fileName();
    const QFileInfo cel(folder.filePath(nazwa));
    // A missing target has an empty canonical path, hence exists() first.
    if (cel.exists() && cel.canonicalFilePath() == zrodlo.canonicalFilePath())
        return nazwa;  // the picture already lies in the data folder

    QFile wejscie(plik);
    if (!wejscie.open(QIODevice::ReadOnly))
        return Odmowa(powod, QStringLiteral("Nie można odczytać pliku."));
    const QByteArray dane = wejscie.readAll();
    if (wejscie.error() != QFileDevice::NoError)
        return Odmowa(powod, QStringLiteral("Nie można odczytać pliku."));

    // Cut at the last dot: "logo.v2.png" becomes "logo.v2_1.png".
    const QString baza = zrodlo.completeBaseName();
    const QString rozszerzenie = zrodlo.suffix();
    for (int n = 0; n <= 1000; ++n) {
        const QString wybrana =
            n == 0 ? nazwa : baza + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') + rozszerzenie;
        const QString sciezka = folder.filePath(wybrana);
        if (Zajeta(sciezka)) {
            // Copying the same picture again ends here with the earlier name, so repeats add no
            // files.
            if (TakiSam(sciezka, plik))
                return wybrana;
            continue;
        }
        // Taken with link(), never by replacing: a file that appeared meanwhile stays as it is.
        ZapisPliku zapis(sciezka, 0600, false);
        if (zapis.Otworz() && zapis.Pisz(dane) && zapis.Zatwierdz())
            return wybrana;
        // Only a name taken since the check above leads to the next number; other failures end the
        // copy.
        if (!zapis.CelIstnieje())
            return Odmowa(powod, zapis.Powod());
    }
    return Odmowa(powod, QStringLiteral("Brak wolnej nazwy pliku w folderze danych."));
}

QString KomunikatKopiiLogo(const QString& plik, const QString& folderDanych, const QString& powod)
{
    QString tekst = QStringLiteral("Nie można skopiować pliku\n[") + plik + QStringLiteral("]\ndo folderu\n[")
                    + folderDanych + QLatin1Char(']');
    if (!powod.isEmpty())
        tekst += QLatin1Char('\n') + powod;
    return tekst;
}

}  // namespace mir
