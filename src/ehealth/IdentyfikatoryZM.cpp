/*
 * Turns dates, identifier kinds and person data into the texts that resources carry. Both date
 * functions take the zone offset from the C library and share one formatter; they differ in
 * whether the input is read as a wall clock or as an instant. The identifier functions join a
 * prefix, a fixed or supplied root and a branch chosen by kind. Nothing here changes state, so the
 * calls may come in any order.
 */
#include "ehealth/IdentyfikatoryZM.h"

#include <QtCore/QUuid>

#include <ctime>

namespace mir {

namespace {

// Ends with a dot, so what is appended directly must not begin with one; endings placed after an
// OID from the data bring their own.
const QString kKorzen = QStringLiteral("2.16.840.1.113883.3.4424.");

// The zone's offset from UTC in seconds at an instant (seconds since the epoch), as the C library has the
// system's zone (TZ); whole minutes in every zone still in use.
long OffsetW(qint64 sekundyUtc)
{
    const std::time_t t = std::time_t(sekundyUtc);
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return 0;
    // Seconds east of UTC with summer time already counted in, so nothing needs adding for it.
    return tm.tm_gmtoff;
}

QString TekstFHIR(const QDate& d, const QTime& t, long offset)
{
    // The sign is taken off first so that division and remainder work on a positive number: -12600
    // seconds gives 210 minutes and "-03:30".
    const QChar znak = offset < 0 ? u'-' : u'+';
    const long minuty = (offset < 0 ? -offset : offset) / 60;
    return QStringLiteral("%1-%2-%3T%4:%5:%6%7%8:%9")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(znak)
        .arg(int(minuty / 60), 2, 10, QLatin1Char('0'))
        .arg(int(minuty % 60), 2, 10, QLatin1Char('0'));
}

}  // namespace

QString GuidBezNawiasow()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

QString DataCzasFHIR(const QDateTime& data)
{
    if (!data.isValid())
        return QString();
    const QDate d = data.date();
    const QTime t = QTime(data.time().hour(), data.time().minute(), data.time().second());
    // The wall-clock reading as if it were UTC; the instant is that minus the offset, found by trying the
    // offsets in force a day before and a day after (no zone changes twice within two days).
    const qint64 sciana = QDateTime(d, t, Qt::UTC).toSecsSinceEpoch();
    const long przed = OffsetW(sciana - 86400);
    const long po = OffsetW(sciana + 86400);
    // With clocks going from +01:00 to +02:00 at 01:00 UTC, 12:00 that day has 3600 before and
    // 7200 after; 11:00 UTC is not at 3600 but 10:00 UTC is at 7200, so the later offset wins. For
    // the skipped 02:30 neither offset confirms itself and 3600 stays. For a repeated 02:30 in
    // autumn the earlier 7200 confirms itself and is kept.
    long offset = przed;
    if (OffsetW(sciana - przed) != przed && OffsetW(sciana - po) == po)
        offset = po;
    return TekstFHIR(d, t, offset);
}

QString DataCzasFHIRChwili(const QDateTime& chwila)
{
    if (!chwila.isValid())
        return QString();
    const qint64 s = chwila.toSecsSinceEpoch();
    const long offset = OffsetW(s);
    // Shifting the seconds and reading them as UTC yields the local clock fields, so date, time
    // and printed offset come from the same zone source.
    const QDateTime lokalnie = QDateTime::fromSecsSinceEpoch(s + offset, Qt::UTC);
    return TekstFHIR(lokalnie.date(), lokalnie.time(), offset);
}

QString SystemIdentyfikatoraPacjenta(int typ, const QString& kraj, const QString& oidPodmiotu, const QString& prefiks)
{
    // Kinds 2 and 9 share a system, as do 3 and 10. Kinds 6 and 12 use the organisation's number
    // and differ only in the last figure, while 7, 11 and the default ignore both `kraj` and
    // `oidPodmiotu`. Kind 5 lies outside the common root. Kind 1 with country "616" gives the same
    // system as the default.
    QString oid;
    switch (typ) {
    case 1: oid = kKorzen + QStringLiteral("1.1.") + kraj; break;
    case 2: oid = kKorzen + QStringLiteral("1.2.") + kraj; break;
    case 3: oid = kKorzen + QStringLiteral("1.3.") + kraj; break;
    case 4: oid = kKorzen + QStringLiteral("1.5.") + kraj; break;
    case 5: oid = QStringLiteral("2.16.840.1.113883.4.330.") + kraj; break;
    case 6: oid = kKorzen + QStringLiteral("2.7.") + oidPodmiotu + QStringLiteral(".17.3"); break;
    case 7: oid = kKorzen + QStringLiteral("1.7.1.616"); break;
    case 8: oid = kKorzen + QStringLiteral("1.7.4.") + kraj; break;
    case 9: oid = kKorzen + QStringLiteral("1.2.") + kraj; break;
    case 10: oid = kKorzen + QStringLiteral("1.3.") + kraj; break;
    case 11: oid = kKorzen + QStringLiteral("1.8.616"); break;
    case 12: oid = kKorzen + QStringLiteral("2.7.") + oidPodmiotu + QStringLiteral(".17.2"); break;
    default: oid = kKorzen + QStringLiteral("1.1.616"); break;
    }
    return prefiks + oid;
}

QString SystemIdentyfikatoraPodmiotu(int typ, const QString& oidIzby, const QString& prefiks)
{
    // Kinds 2 and 3 share one system here but have separate ones in SystemIdentyfikatoraMiejsca,
    // so the two switches must be kept in step by kind.
    switch (typ) {
    case 1: return prefiks + kKorzen + oidIzby;
    case 2:
    case 3: return prefiks + kKorzen + QStringLiteral("2.3.1");
    case 4: return prefiks + kKorzen + QStringLiteral("2.9.1");
    default: return QString();
    }
}

QString SystemIdentyfikatoraMiejsca(int typ, const QString& oidIzby, const QString& prefiks)
{
    switch (typ) {
    case 1: return prefiks + kKorzen + oidIzby + QStringLiteral(".1");
    case 2: return prefiks + kKorzen + QStringLiteral("2.3.2");
    case 3: return prefiks + kKorzen + QStringLiteral("2.3.3");
    case 4: return prefiks + kKorzen + QStringLiteral("2.9.1.1");
    default: return QString();
    }
}

QString IdentyfikatorMiejsca(const ZMPraktykaPodmiot& podmiot, const QString& separator)
{
    return podmiot.KsiegaRejestrowa + separator + podmiot.KodMiejsca;
}

QString SystemNumeruPWZ(const ZMPracownikMedyczny& pracownik, const QString& prefiks)
{
    // Only the last figure depends on the group, and the default catches the rest, so the result
    // is never empty, unlike that of SystemSkierowania.
    QString koniec;
    switch (pracownik.GrupaPWZ) {
    case 14:
    case 15: koniec = QStringLiteral("3"); break;
    case 16: koniec = QStringLiteral("1"); break;
    case 17: koniec = QStringLiteral("5"); break;
    case 18: koniec = QStringLiteral("4"); break;
    default: koniec = QStringLiteral("2"); break;  // 11-13 and any group not chosen
    }
    return prefiks + kKorzen + QStringLiteral("1.6.") + koniec;
}

QString NazwaPracownika(const ZMPracownikMedyczny& pracownik)
{
    // Trimming removes the joining blank when either name is missing.
    return (pracownik.Nazwisko + QLatin1Char(' ') + pracownik.Imie).trimmed();
}

QString SystemSkierowania(const ZMEncounter& zdarzenie, int typ, const QString& prefiks)
{
    QString koniec;
    switch (typ) {
    case 1: koniec = QStringLiteral(".4.1"); break;
    case 2: koniec = QStringLiteral(".12.1"); break;
    case 3: koniec = QStringLiteral(".18.1"); break;
    case 4: koniec = QStringLiteral(".12.2"); break;
    default: return QString();
    }
    return prefiks + kKorzen + QStringLiteral("2.7.") + zdarzenie.SkierowanieOID + koniec;
}

QString ImiePacjenta(const QString& imiona, bool pierwsze)
{
    const QString t = imiona.trimmed();
    // "Jan Maria Piotr" splits at 3 into "Jan" and "Maria Piotr"; a single name is the first one
    // and leaves the rest empty. Only a space divides names, and the remainder is cut at 1000
    // characters.
    const qsizetype spacja = t.indexOf(QLatin1Char(' '));
    if (spacja < 0)
        return pierwsze ? t : QString();
    return pierwsze ? t.left(spacja).trimmed() : t.mid(spacja + 1, 1000).trimmed();
}

QString NazwaPacjenta(const ZMPacjent& pacjent)
{
    return (ImiePacjenta(pacjent.Imiona, true) + QLatin1Char(' ') + pacjent.Nazwisko).trimmed();
}

bool JestKobieta(const ZMPacjent& pacjent)
{
    // The comparison is case-sensitive, and a value in neither list makes both this and
    // JestMezczyzna false, so one is not the negation of the other.
    return pacjent.Plec == QLatin1String("K") || pacjent.Plec == QLatin1String("F")
           || pacjent.Plec == QLatin1String("female");
}

bool JestMezczyzna(const ZMPacjent& pacjent)
{
    return pacjent.Plec == QLatin1String("M") || pacjent.Plec == QLatin1String("male");
}

bool MaInnyIdentyfikator(const ZMPacjent& pacjent)
{
    return pacjent.TypIdentyfikatora != 0;
}

}  // namespace mir
