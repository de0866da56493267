/*
 * Builds the SQL and the display texts of the reservation lists and the person search, without
 * touching a window. Each query function appends conditions to the text and, in the same step,
 * their values to the parameter list, so the order of appending must match the order of the
 * question marks. Sort clauses are the exception: they are pasted in as text and come from fixed
 * column tables. Status numbers and start times are turned into readable texts here as well, and
 * one function deletes a reservation together with its participants.
 */
#include "calendar/FiltryList.h"

#include "data/util/DataCzas.h"
#include "data/db/DbConnection.h"
#include "data/widgets/EtykietaHtml.h"
#include "data/util/RezCustoms.h"
#include "data/db/SqlFunkcje.h"

namespace mir {

namespace {

// Names the backslash as LIKE's escape character. SQLite has none by default, so a pattern made
// with EscapujLike needs this clause right after its question mark.
const QString kEscape = QStringLiteral(" ESCAPE '\\'");

// An empty field gives an empty clause, which the query functions take as a request for their
// default order.
QString Klauzula(const QString& pole, bool malejaco)
{
    if (pole.isEmpty())
        return QString();
    return QStringLiteral(" order by ") + pole + (malejaco ? QStringLiteral(" desc") : QStringLiteral(" asc"));
}

/// The whole day of `d`: from its midnight to the next one.
void DzienDaty(const QString& poczatek, const QString& koniec, const QDate& d, bool bezKonca, QString& sql,
               QVariantList& p)
{
    // Adds one or two question marks and exactly as many values. For 10 May the start must be at
    // or after 10 May and the end at or before 11 May, so a reservation ending at midnight is
    // included and one running past it is not.
    sql += QStringLiteral(" ") + poczatek + QStringLiteral(" >= ?");
    p << DataNaIsoDzien(d);
    if (!bezKonca) {
        sql += QStringLiteral(" and ") + koniec + QStringLiteral(" <= ?");
        p << DataNaIsoDzien(d.addDays(1));
    }
}

}  // namespace

// The values are bound in the order day, station, name, whichever of them are present.
// NieZakonczone also limits to the station, since only WszystkichStanowisk drops that condition.
ZapytanieSql ZapytanieListyRezerwacji(const FiltrListyRezerwacji& f)
{
    ZapytanieSql z;
    z.Sql = QStringLiteral("SELECT *, strftime('%H%M', ENDTIME) || strftime('%H%M', STARTTIME) as datem FROM Schedules ");
    const bool stanowisko = f.Zakres != WszystkichStanowisk;
    if (f.Dzien == DowolnaData) {
        // The neutral 1=1 keeps a WHERE in place, so the later conditions can all begin with
        // "and".
        z.Sql += stanowisko ? QStringLiteral(" WHERE ID_STANOWISKA = ?") : QStringLiteral(" WHERE 1=1 ");
    } else {
        z.Sql += QStringLiteral(" WHERE ");
        // OdDzisiaj leaves the end open but still starts from f.Data, so the caller has to put the
        // wanted first day there.
        DzienDaty(QStringLiteral("STARTTIME"), QStringLiteral("ENDTIME"), f.Data, f.Dzien == OdDzisiaj, z.Sql,
                  z.Parametry);
        if (stanowisko)
            z.Sql += QStringLiteral(" and ID_STANOWISKA = ?");
    }
    // Bound here for both branches above: after the day's values, or first when there is no day.
    if (stanowisko)
        z.Parametry << f.IdStanowiska;
    if (f.Zakres == NieZakonczone)
        z.Sql += QStringLiteral(" and ifnull(STATUS, 0)<>2 ");  // a status never set is a new reservation
    if (!f.Nazwa.isEmpty()) {
        z.Sql += QStringLiteral(" and SUBJECT like ?") + kEscape;
        z.Parametry << QStringLiteral("%") + EscapujLike(f.Nazwa) + QStringLiteral("%");
    }
    // Goes into the statement as raw SQL, because a column name cannot be bound. It must therefore
    // come from KlauzulaSortowaniaListy and not from typed text.
    z.Sql += f.Sortowanie.isEmpty() ? QStringLiteral(" order by STARTTIME asc") : f.Sortowanie;
    return z;
}

QString PoleSortowaniaListy(int kolumna)
{
    // The index is the grid's column number; entry 0 only fills the gap. The range check below
    // must change together with the table's length.
    static const char* const pola[] = {nullptr,     "IDREZ", "SUBJECT", "REZ_I_MSC",    "STARTTIME",
                                       "STARTTIME", "NOTES", "STATUS",  "ID_STANOWISKA"};
    if (kolumna < 1 || kolumna > 8)
        return QString();
    return QString::fromLatin1(pola[kolumna]);
}

QString KlauzulaSortowaniaListy(int kolumna, bool malejaco) { return Klauzula(PoleSortowaniaListy(kolumna), malejaco); }

QString TekstGodzinyRezerwacji(const QString& datem)
{
    // The end comes first in the text: "10150930" means end 10:15 and start 09:30.
    const QString sh = datem.mid(4, 2), sm = datem.mid(6, 2);
    const QString poczatek = sh + QStringLiteral(":") + sm;
    bool ok[4] = {};
    const int eh = datem.mid(0, 2).toInt(&ok[0]), em = datem.mid(2, 2).toInt(&ok[1]);
    const int h = sh.toInt(&ok[2]), m = sm.toInt(&ok[3]);
    if (datem.size() != 8 || !ok[0] || !ok[1] || !ok[2] || !ok[3])
        return poczatek;
    // For "10150930" this is 615 - 570 = 45 minutes. For "00152330" it is 15 - 1410 = -1395, and
    // adding 1440 gives 45 again.
    int minuty = eh * 60 + em - h * 60 - m;
    if (minuty < 0)
        minuty += 24 * 60;  // ends after midnight
    return poczatek + QStringLiteral(" - ") + QString::number(minuty) + QStringLiteral(" min.");
}

QString NazwaStatusuRezerwacji(const QString& status, const RezCustomsList& wlasne)
{
    const QString s = status.trimmed();
    if (s.isEmpty() || s == QLatin1String("0"))
        return QStringLiteral("Nowa");
    if (s == QLatin1String("1"))
        return QStringLiteral("Potwierdzona");
    if (s == QLatin1String("2"))
        return QStringLiteral("Zakończona");
    if (s == QLatin1String("3"))
        return QStringLiteral("Blokada - Notatka");
    if (s == QLatin1String("4"))
        return QStringLiteral("Zapłacona");
    // The own kinds follow the five fixed statuses, so "6" is the entry at index 1. With only two
    // kinds defined, "7" falls through and is shown as stored.
    for (int i = 0; i < 3 && i < wlasne.Ilosc(); ++i)
        if (s == QString::number(5 + i))
            return wlasne.Pozycja(i).nazwa;
    return status;
}

// The fixed names are searched first, so an own kind called "Nowa" would still give 0. The
// comparison is exact, including case and spaces.
int StatusZNazwy(const QString& tekst, const RezCustomsList& wlasne)
{
    static const QStringList stale = {QStringLiteral("Nowa"), QStringLiteral("Potwierdzona"),
                                      QStringLiteral("Zakończona"), QStringLiteral("Blokada - Notatka"),
                                      QStringLiteral("Zapłacona")};
    // The position in the list is the status number, so the order of the names must not change.
    const int i = stale.indexOf(tekst);
    if (i >= 0)
        return i;
    for (int k = 0; k < wlasne.Ilosc(); ++k)
        if (wlasne.Pozycja(k).nazwa == tekst)
            return 5 + k;
    return 5;
}

// A reservation number that matches no row is not an error in SQL, so true means the statements
// ran, not that a row existed.
bool UsunRezerwacjeZUczestnikami(DbConnection& db, int idRezerwacji, QString* blad)
{
    DbTransaction t(db);
    if (!t.Started()) {
        if (blad)
            *blad = db.LastError();
        return false;
    }
    // The short circuit skips the second delete when the first fails, and leaving before Commit
    // keeps either delete from becoming permanent.
    if (!db.Exec(QStringLiteral("delete from rez_grupa where IDREZ_S = ?"), {idRezerwacji}, blad)
        || !db.Exec(QStringLiteral("delete from Schedules where IDREZ = ?"), {idRezerwacji}, blad))
        return false;
    return t.Commit(blad);
}

// ---- the other database's list

ZapytanieSql ZapytanieListyZdalnej(const FiltrListyZdalnej& f)
{
    ZapytanieSql z;
    z.Sql = QStringLiteral("SELECT Schedules.*, STANOWISKA.* FROM Schedules INNER JOIN STANOWISKA ON "
                           "Schedules.ID_STANOWISKA = STANOWISKA.IDST WHERE ");
    if (f.Dzien != ZdalnaDowolnaData) {
        DzienDaty(QStringLiteral("Schedules.STARTTIME"), QStringLiteral("Schedules.ENDTIME"), f.Data, false, z.Sql,
                  z.Parametry);
        // Joins the day's conditions to the station condition, which is always present and so
        // needs no neutral WHERE.
        z.Sql += QStringLiteral(" and");
    }
    z.Sql += QStringLiteral(" STANOWISKA.NAZWA like ?") + kEscape;
    // A given name is bound without wildcards and has to match as a whole; the lone "%" accepts
    // any name that is not NULL.
    z.Parametry << (f.Stanowisko.isEmpty() ? QStringLiteral("%") : EscapujLike(f.Stanowisko));
    if (!f.Nazwa.isEmpty()) {
        z.Sql += QStringLiteral(" and Schedules.SUBJECT like ?") + kEscape;
        z.Parametry << EscapujLike(f.Nazwa) + QStringLiteral("%");
    }
    if (f.Status > 0) {
        z.Sql += QStringLiteral(" and ifnull(Schedules.STATUS, 0) = ?");
        // The choice is one higher than the stored status because 0 means all: choice 3 looks for
        // status 2, and choice 1 finds status 0 as well as a status never set.
        z.Parametry << f.Status - 1;
    }
    z.Sql += f.Sortowanie.isEmpty() ? QStringLiteral(" order by Schedules.STARTTIME") : f.Sortowanie;
    return z;
}

QString PoleSortowaniaZdalnej(int kolumna)
{
    static const char* const pola[] = {nullptr,           "Schedules.SUBJECT", "Schedules.STARTTIME", "Schedules.ENDTIME",
                                       "Schedules.status", "Schedules.NOTES",   "STANOWISKA.NAZWA"};
    if (kolumna < 1 || kolumna > 6)
        return QString();
    return QString::fromLatin1(pola[kolumna]);
}

QString KlauzulaSortowaniaZdalnej(int kolumna, bool malejaco) { return Klauzula(PoleSortowaniaZdalnej(kolumna), malejaco); }

// Today is passed in rather than read from the clock, so the answer depends on the arguments
// alone.
int DzienZDaty(const QDate& data, const QDate& dzis)
{
    if (data == dzis)
        return ZdalnaNaDzisiaj;
    if (data == dzis.addDays(1))
        return ZdalnaNaJutro;
    if (data == dzis.addDays(-1))
        return ZdalnaNaWczoraj;
    return ZdalnaWybranaData;
}

// ---- the booking person picker

ZapytanieSql ZapytanieOsobRezerwacji(const QString& imie, const QString& nazwisko, const QString& email)
{
    ZapytanieSql z;
    QStringList warunki;
    // One of the two names is enough. The blank one becomes the pattern "%", so surname "Kowal"
    // alone searches for "Kowal%" with any first name recorded.
    if (!nazwisko.trimmed().isEmpty() || !imie.trimmed().isEmpty()) {
        warunki << QStringLiteral("(NAZWISKO like ?") + kEscape + QStringLiteral(" and IMIE like ?") + kEscape
                       + QStringLiteral(")");
        z.Parametry << EscapujLike(nazwisko) + QStringLiteral("%") << EscapujLike(imie) + QStringLiteral("%");
    }
    if (!email.trimmed().isEmpty()) {
        warunki << QStringLiteral("EMAIL like ?") + kEscape;
        z.Parametry << QStringLiteral("%") + EscapujLike(email.trimmed()) + QStringLiteral("%");
    }
    // A constant false condition: with nothing to search by, the query stays valid and returns no
    // rows instead of the whole card index.
    if (warunki.isEmpty())
        warunki << QStringLiteral("0");
    // The conditions are alternatives, so a matching e-mail is enough even when the name differs.
    // IDKARTY last keeps people of the same name in a stable order.
    z.Sql = QStringLiteral("select * from KARTOTEKA where ") + warunki.join(QStringLiteral(" or "))
            + QStringLiteral(" order by NAZWISKO, IMIE, IDKARTY");
    return z;
}

QString EtykietaOsobyRezerwacji(const QString& imie, const QString& nazwisko, const QString& telefon,
                                const QString& email)
{
    return QStringLiteral("<B>") + TekstHtml(nazwisko) + QStringLiteral(" ") + TekstHtml(imie)
           + QStringLiteral("</B><BR><BR>tel.: ") + TekstHtml(telefon) + QStringLiteral("<BR>e-mail: ")
           + TekstHtml(email) + QStringLiteral("<BR>");
}

}  // namespace mir
