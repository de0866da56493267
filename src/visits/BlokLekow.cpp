/*
 * Cuts the recommendations at the first drugs heading and joins the user's text around a newly
 * built block, so repeated calls replace the block instead of adding another.
 */
#include "visits/BlokLekow.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

namespace mir {

QString ZaleceniaZBlokiemLekow(const QString& leki, const QString& zalecenia)
{
    const QString naglowek = QLatin1String(kNaglowekLekow);
    const QString linia = QLatin1String(kLiniaLekow);
    const QString d = leki.trimmed();

    const int p = zalecenia.indexOf(naglowek);
    const QString przed = (p < 0 ? zalecenia : zalecenia.left(p)).trimmed();
    QString po;
    if (p >= 0) {
        // Hyphens typed before the block are the user's text, not the block's end.
        const int h = zalecenia.indexOf(linia, p + naglowek.size());
        // With no hyphen line after the heading, all the text from the heading on counts as the
        // block.
        if (h >= 0)
            po = zalecenia.mid(h + linia.size()).trimmed();
    }

    QStringList linie;
    if (!przed.isEmpty())
        linie << przed;
    if (!d.isEmpty()) {
        if (!linie.isEmpty())
            linie << QString();
        linie << naglowek << d << linia;
    }
    if (!po.isEmpty())
        linie << po;
    QString wynik = linie.join(QStringLiteral("\r\n"));
    // A CR LF pair is matched as a whole, so it stays one line end, while a lone CR or LF becomes
    // a pair.
    wynik.replace(QRegularExpression(QStringLiteral("\r?\n|\r")), QStringLiteral("\r\n"));
    return wynik.trimmed();
}

}  // namespace mir
