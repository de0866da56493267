#include "messaging/Funkcjewspolne.h"

#include "data/util/Teksty.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <iterator>

namespace mir {

namespace {

// The first two digits of Polish landline numbers.
constexpr int kPrefiksyStacjonarne[] = {12, 13, 14, 15, 16, 17, 18, 22, 23, 24, 25, 29, 30, 32, 33, 34, 38, 39,
                                        41, 42, 43, 44, 46, 48, 52, 54, 55, 56, 58, 59, 61, 62, 63, 65, 67, 68,
                                        71, 74, 75, 76, 77, 81, 82, 83, 84, 85, 86, 87, 89, 91, 94, 95};

bool Cyfra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

bool SprawdzZnakiEmail(const QString& czesc, bool lokalna)
{
    if (czesc.isEmpty())
        return false;
    // Only A-Z is lowered: a letter with a diacritic stays what it is, and is refused.
    const QString t = MaleLiteryASCII(czesc);
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        const bool pierwszy = i == 0;
        // A local part may begin with a digit and hold "+" ("1234@o2.pl", "jan+gabinet@wp.pl").
        const bool dobry = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || Cyfra(c) ||
                           (lokalna && c == QLatin1Char('+')) ||
                           (!pierwszy && (c == QLatin1Char('.') || c == QLatin1Char('-') ||
                                          (lokalna && c == QLatin1Char('_'))));
        if (!dobry)
            return false;
    }
    return true;
}

bool SprawdzEmail(const QString& adres)
{
    const QString a = MaleLiteryASCII(adres);
    if (a.isEmpty())
        return true;
    const qsizetype malpa = a.indexOf(QLatin1Char('@'));
    if (malpa < 0 || !SprawdzZnakiEmail(a.left(malpa), true))
        return false;
    const QStringList etykiety = a.mid(malpa + 1).split(QLatin1Char('.'));
    return etykiety.size() >= 2 &&
           std::all_of(etykiety.begin(), etykiety.end(), [](const QString& e) { return SprawdzZnakiEmail(e, false); });
}

QString NumerKomorkowy(const QString& telefon)
{
    if (telefon.isEmpty())
        return {};
    QString n = telefon;
    n.remove(QLatin1Char(' ')).remove(QLatin1String("+48")).remove(QLatin1Char('-')).remove(QLatin1Char('+'));
    if (n.size() != 9 && n.size() != 11)
        return {};
    if (!std::all_of(n.begin(), n.end(), Cyfra))
        return {};
    // Eleven digits beginning with 48 carry the country code; 48 is a landline prefix as well, so the
    // test looks past it.
    const qsizetype od = n.size() == 11 && n.startsWith(QLatin1String("48")) ? 2 : 0;
    const int prefiks = (n.at(od).unicode() - '0') * 10 + (n.at(od + 1).unicode() - '0');
    if (std::find(std::begin(kPrefiksyStacjonarne), std::end(kPrefiksyStacjonarne), prefiks) !=
        std::end(kPrefiksyStacjonarne))
        return {};
    return n;
}

}  // namespace mir
