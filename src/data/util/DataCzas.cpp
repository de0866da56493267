/*
 * Moves dates between QDateTime, ISO text and fractional day numbers. The text readers take digits
 * from fixed positions, let QDate and QTime refuse impossible values, and build the result through
 * DataCzasScienny. In the other direction, Iso fills a fixed-width buffer digit by digit. The
 * functions share only constants, so they can be called in any order.
 */
#include "data/util/DataCzas.h"

#include <cmath>

namespace mir {

namespace {
const QDate kDzienZero(1899, 12, 30);
constexpr qint64 kMsNaDzien = 86400000;
// Day numbers of 0100-01-01 and of the day after 9999-12-31: the years a stored date may have.
constexpr double kNajmniejszyDzien = -657434.0;
constexpr double kZaNajwiekszymDniem = 2958466.0;

// `ile` digits at `p`; -1 when one of them is not a digit.
int Cyfry(const QChar* p, int ile)
{
    // The caller must have checked that `ile` characters exist at `p`. At most four are read here,
    // so `w` cannot overflow.
    int w = 0;
    for (int i = 0; i < ile; ++i) {
        const char16_t c = p[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        w = w * 10 + int(c - u'0');
    }
    return w;
}

// " HH:mm", " HH:mm:ss" or " HH:mm:ss.zzz" (the separator already checked by the caller) from `p`, `n` chars.
bool CzytajCzas(const QChar* p, int n, bool zMilisekundami, QTime& czas)
{
    int h, m, s = 0, ms = 0;
    // The length alone decides the layout, so it is tested before any character is read; an empty
    // remainder fails here too.
    if (n != 5 && n != 8 && !(zMilisekundami && n == 12))
        return false;
    if ((h = Cyfry(p, 2)) < 0 || p[2] != u':' || (m = Cyfry(p + 3, 2)) < 0)
        return false;
    if (n >= 8 && (p[5] != u':' || (s = Cyfry(p + 6, 2)) < 0))
        return false;
    if (n == 12 && (p[8] != u'.' || (ms = Cyfry(p + 9, 3)) < 0))
        return false;
    if (!QTime::isValid(h, m, s, ms))
        return false;
    // `czas` is written only after every check, so a refused text leaves the caller's value alone.
    czas = QTime(h, m, s, ms);
    return true;
}

// Fills `ile` cells from the right and moves `o` past them: 7 in two cells becomes "07". Digits
// that do not fit are dropped, so callers pass values within the width.
void DopiszCyfry(QChar*& o, int v, int ile)
{
    for (int i = ile - 1; i >= 0; --i) {
        o[i] = QChar(u'0' + v % 10);
        v /= 10;
    }
    o += ile;
}

QString Iso(const QDate& d, const QTime& t)
{
    int r, m, dz;
    d.getDate(&r, &m, &dz);
    if (r < 0 || r > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd")) + t.toString(QStringLiteral(" HH:mm:ss"));
    // 19 is ten characters of date, a blank and eight of time. The buffer starts uninitialised, so
    // each cell has to be written below. Milliseconds are dropped, not rounded.
    QString w(19, Qt::Uninitialized);
    QChar* o = w.data();
    DopiszCyfry(o, r, 4);
    *o++ = u'-';
    DopiszCyfry(o, m, 2);
    *o++ = u'-';
    DopiszCyfry(o, dz, 2);
    *o++ = u' ';
    DopiszCyfry(o, t.hour(), 2);
    *o++ = u':';
    DopiszCyfry(o, t.minute(), 2);
    *o++ = u':';
    DopiszCyfry(o, t.second(), 2);
    return w;
}
}  // namespace

QDateTime DataCzasScienny(const QDate& d, const QTime& t)
{
    return QDateTime(d, t, Qt::UTC);
}

QString DataCzasNaIso(const QDateTime& dt)
{
    if (!dt.isValid())
        return QString();
    return Iso(dt.date(), dt.time());
}

QString DataNaIsoDzien(const QDate& d)
{
    if (!d.isValid())
        return QString();
    return Iso(d, QTime(0, 0));
}

QDateTime IsoNaDataCzas(const QString& tekst)
{
    const QString t = tekst.trimmed();
    const int n = int(t.size());
    const QChar* p = t.constData();
    if (n < 10)
        return {};
    int r, m, d;
    if ((r = Cyfry(p, 4)) < 0 || p[4] != u'-' || (m = Cyfry(p + 5, 2)) < 0 || p[7] != u'-' ||
        (d = Cyfry(p + 8, 2)) < 0)
        return {};
    const QDate data(r, m, d);
    if (!data.isValid())
        return {};
    QTime czas(0, 0);
    // A separator with nothing after it, as in "2024-01-05T", is refused, because CzytajCzas gets
    // a length of 0.
    if (n > 10 && ((p[10] != u' ' && p[10] != u'T') || !CzytajCzas(p + 11, n - 11, true, czas)))
        return {};
    return DataCzasScienny(data, czas);
}

QDateTime TekstNaDataCzas(const QString& tekst)
{
    // The two layouts cannot be confused: ISO needs a digit at index 2, the day-first form a
    // separator.
    QDateTime w = IsoNaDataCzas(tekst);
    if (w.isValid())
        return w;
    const QString t = tekst.trimmed();
    const int n = int(t.size());
    const QChar* p = t.constData();
    if (n < 10)
        return {};
    const QChar sep = p[2];
    if ((sep != u'-' && sep != u'.') || p[5] != sep)
        return {};
    int r, m, d;
    if ((d = Cyfry(p, 2)) < 0 || (m = Cyfry(p + 3, 2)) < 0 || (r = Cyfry(p + 6, 4)) < 0)
        return {};
    const QDate data(r, m, d);
    if (!data.isValid())
        return {};
    QTime czas(0, 0);
    if (n > 10 && (p[10] != u' ' || !CzytajCzas(p + 11, n - 11, false, czas)))
        return {};
    return DataCzasScienny(data, czas);
}

qint64 SekundyMiedzy(const QDateTime& od, const QDateTime& doCzasu) { return od.secsTo(doCzasu); }

double DataCzasNaDzien(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0.0;
    const qint64 dni = kDzienZero.daysTo(dt.date());
    const double ulamek = double(dt.time().msecsSinceStartOfDay()) / double(kMsNaDzien);
    // Before day zero the fraction is subtracted: 1899-12-29 06:00 is day -1 and a quarter, stored
    // as -1.25.
    return dni >= 0 ? double(dni) + ulamek : double(dni) - ulamek;
}

QDateTime DzienNaDataCzas(double dzien)
{
    // Checked before any conversion to an integer: a value out of range has no integer to become.
    if (!std::isfinite(dzien) || dzien <= kNajmniejszyDzien - 1.0 || dzien >= kZaNajwiekszymDniem)
        return QDateTime();
    // Truncation towards zero splits -1.25 into day -1 and 06:00. That is also why the lower limit
    // above is one day wider: -657434.5 is still noon of the first allowed day.
    const double cale = std::trunc(dzien);
    qint64 ms = std::llround(std::fabs(dzien - cale) * double(kMsNaDzien));
    qint64 dni = qint64(cale);
    if (ms >= kMsNaDzien) {  // rounding reached the next day
        ms -= kMsNaDzien;
        dni += dzien >= 0 ? 1 : -1;
    }
    const QDate data = kDzienZero.addDays(dni);
    // Checked again after rounding, since a value just below the upper limit can be carried into
    // year 10000.
    if (data.year() < 100 || data.year() > 9999)
        return QDateTime();
    return DataCzasScienny(data, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

}  // namespace mir
