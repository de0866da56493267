/*
 * Builds SMS texts from the recommendations and the attachment name of a sent document; each
 * function depends on its argument alone.
 */
#include "visits/TekstySMS.h"

#include "data/util/Teksty.h"

#include <QtCore/QStringList>

#include <algorithm>

namespace mir::wizyta {

QString ZaleceniaSMS(const QString& zalecenia) { return QString(zalecenia).remove(QLatin1Char('-')).trimmed(); }

QString KodyReceptSMS(const QString& zalecenia)
{
    constexpr int kDlugoscKodu = 9;  // "PIN" and six characters
    QStringList kody;
    // The search resumes 9 characters on, past the whole code, so a "PIN" among a code's own six
    // characters does not start another one.
    for (int i = zalecenia.indexOf(QLatin1String("PIN")); i >= 0;
         i = zalecenia.indexOf(QLatin1String("PIN"), i + kDlugoscKodu)) {
        const QString kod = zalecenia.mid(i, kDlugoscKodu);
        if (!kody.contains(kod))
            kody << kod;
    }
    if (kody.isEmpty())
        return {};
    std::sort(kody.begin(), kody.end());
    return QStringLiteral("Kody do wystawionych recept\r\n") + kody.join(QStringLiteral("\r\n"));
}

QString NazwaZalacznikaDokumentu(const QString& nazwa) { return MaleLiteryASCII(nazwa); }

}  // namespace mir::wizyta
