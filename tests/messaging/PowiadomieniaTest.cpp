// The reminders core over a database copy: which reservations make the day's list and what each row's
// contact and status cells say, the reservation placeholders, the SMS schedule moment checked against
// Python's zoneinfo, and the statuses stored per channel.
#include "OknoWysylania.h"
#include "PrzebiegPrzezSerwery.h"
#include "common/PrzerwijPrace.h"

#include "data/net/SiecTestowa.h"
#include "messaging/BramkaSMS.h"
#include "messaging/Powiadomienia.h"
#include "messaging/SesjaSMTP.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include <functional>
#include <map>

#include <sqlcipher/sqlite3.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>

using namespace okno_wysylania;
using przebieg_powiadomien::PrzebiegPrzezSerwery;

namespace {

// Fixture that adds row builders and a list reader to the database of BazaWiadomosci. The tests
// book reservations with Rezerwacja or PacjenciZRezerwacjami, read them back through Lista, let
// the reminders code act on them and then compare the status columns with plain SQL.
class Powiadomienia : public BazaWiadomosci {
protected:
    // Inserts one reservation at station 7 and returns its id, which the tests use as IDREZ. Mind
    // the argument order: the contacts go mail, then phone, but the statuses go SMS, then e-mail.
    // POTW_SMS_IDMSG is always stored as 'x', so that a test can see whether a status write
    // cleared it.
    int Rezerwacja(int pacjent, const QString& od, const QString& do_, const QString& mail = {},
                   const QString& tel = {}, int sms = 0, int email = 0)
    {
        // One counter for the whole process, so KEYFIELD never repeats, even across tests. The
        // number in the "Pacjent N" subject therefore depends on which tests ran before, and
        // checks must take the name from the list and not write it out.
        static int n = 0;
        return wspolne::WstawWiersz(
            db(),
            QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, "
                           "NOTES, REZ_I_MAIL, REZ_I_TEL, POTW_SMS, POTW_EMAIL, POTW_SMS_IDMSG) "
                           "values (?,7,?,?,?,?,?,?,?,?,?,'x')"),
            {QStringLiteral("pw-%1").arg(++n), pacjent, od, do_, QStringLiteral("Pacjent %1").arg(n),
             QStringLiteral("Konsultacja"), mail, tel, sms, email});
    }
    // Every card carries the same surname and first name; only the id and the contacts differ. An
    // empty QString leaves that contact out.
    void Pacjent(int id, const QString& mail, const QString& tel)
    {
        wspolne::Wykonaj(db(), QStringLiteral("insert into KARTOTEKA (IDKARTY, NAZWISKO, IMIE, EMAIL, telefon) "
                                              "values (?, 'Nowak', 'Jan', ?, ?)"),
                         {id, mail, tel});
    }
    /// `ile` patients from id `pierwszy` on, the i-th with the address and the phone of `mail` and `tel` with i
    /// put in, each booked on 11 March 2026 for half an hour from 10+i o'clock; the reservations' ids.
    QList<int> PacjenciZRezerwacjami(int ile, int pierwszy, const char* mail, const char* tel)
    {
        // `ile` must not go above 10, because i is pasted in as the second digit of the hour: i =
        // 2 gives 12:00 to 12:30, but i = 10 would give "110:00:00". The ids come back in the
        // order of i, so id.at(i) belongs to the address and phone with i in them.
        QList<int> id;
        for (int i = 0; i < ile; ++i) {
            Pacjent(pierwszy + i, QString::fromLatin1(mail).arg(i), QString::fromLatin1(tel).arg(i));
            id << Rezerwacja(pierwszy + i, QStringLiteral("2026-03-11 1%1:00:00").arg(i),
                             QStringLiteral("2026-03-11 1%1:30:00").arg(i));
        }
        return id;
    }
    // Reads the list of day `d` and sorts it by reservation id, so that row i is the i-th one
    // inserted, whatever order the list itself came in. The list's own numbering is still there in
    // `lp`.
    QList<mir::WierszPowiadomienia> Lista(const QDate& d)
    {
        QList<mir::WierszPowiadomienia> l;
        QString blad;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one. A failed read is reported and the callers go on
        // with whatever is in `l`, so they check its size first.
        EXPECT_TRUE(mir::ListaPowiadomien(db(), d, l, &blad)) << blad.toStdString();
        std::sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a.idRez < b.idRez; });
        return l;
    }
};

// Stores all the cases in one go and reads the day once, so a hidden reservation that slipped in
// would shift the rows and change the size.
TEST_F(Powiadomienia, ListaDniaZKomorkamiAdresowIStatusow)
{
    const QDate dzien(2026, 3, 11);  // "    na jutro " seen on 2026-03-10
    // Patient cards whose contacts an online booking must not use.
    Pacjent(501, QStringLiteral("jan@example.pl"), QStringLiteral("+48 601-234-567"));
    // Contacts that cannot be used: 502 has no e-mail and a landline, 503 has a domain without a
    // dot and a landline with the country prefix. The list must show such a contact as it is
    // stored, behind "? - ", and an absent one as an empty cell; the status cell is "-" in both
    // situations.
    Pacjent(502, QString(), QStringLiteral("22 123 45 67"));
    Pacjent(503, QStringLiteral("zly@localhost"), QStringLiteral("48221234567"));
    Pacjent(504, QStringLiteral("b@example.pl"), QStringLiteral("601234567"));

    // One reservation and the cells expected for it. For a row with `widoczny` false the text
    // pointers are left null by the aggregate initialisation, so they must not be read. The
    // statuses are stored as sms, email, while the expected cells are written the other way round,
    // e-mail first.
    struct Przypadek {
        int pacjent;
        const char* od;
        const char* do_;
        int sms, email;
        bool widoczny;
        const char* data;
        const char* mail;
        const char* tel;
        const char* stEmail;
        const char* stSMS;
    };
    // Both bounds of the day are strict, so a visit starting at 00:00:00 or ending at the next
    // 00:00:00 is left out. The row with its end typed wrong passes the end bound (09:30 on the
    // 11th) and is stopped only by the upper bound on the start. As for statuses, 1, -1 means SMS
    // sent and e-mail failed, hence "błąd" then "wysłano"; 7 and 3 are no known status and give
    // "?".
    const Przypadek przypadki[] = {
        {501, "2026-03-11 09:00:00", "2026-03-11 09:30:00", 0, 0, true, "11-03-2026 09:00", "jan@example.pl",
         "601234567", "", ""},
        {501, "2026-03-11 00:00:00", "2026-03-11 00:30:00", 0, 0, false},  // starts on the bound
        {501, "2026-03-11 23:30:00", "2026-03-12 00:00:00", 0, 0, false},  // ends on the next bound
        {501, "2026-03-11 23:30:00", "2026-03-12 00:30:00", 0, 0, false},  // runs past midnight
        {501, "2026-03-10 10:00:00", "2026-03-10 10:30:00", 0, 0, false},  // today
        {501, "2026-03-12 09:00:00", "2026-03-11 09:30:00", 0, 0, false},  // the next day's, its end typed wrong
        {-100, "2026-03-11 10:00:00", "2026-03-11 10:15:00", 0, 0, true, "11-03-2026 10:00", "online@example.pl",
         "602000111", "", ""},
        {502, "2026-03-11 11:00:00", "2026-03-11 11:15:00", 0, 0, true, "11-03-2026 11:00", "",
         "? - 22 123 45 67", "-", "-"},
        {503, "2026-03-11 12:00:00", "2026-03-11 12:15:00", 0, 0, true, "11-03-2026 12:00", "? - zly@localhost",
         "? - 48221234567", "-", "-"},
        {504, "2026-03-11 13:00:00", "2026-03-11 13:15:00", -2, -2, true, "11-03-2026 13:00", "b@example.pl",
         "601234567", "blok.", "blok."},
        {504, "2026-03-11 14:00:00", "2026-03-11 14:15:00", 1, -1, true, "11-03-2026 14:00", "b@example.pl",
         "601234567", "błąd", "wysłano"},
        {504, "2026-03-11 15:00:00", "2026-03-11 15:15:00", 7, 3, true, "11-03-2026 15:00", "b@example.pl",
         "601234567", "?", "?"},
    };
    QList<int> oczekiwane;
    for (const Przypadek& p : przypadki) {
        // Every row gets the same online contacts, yet only patient -100, who has no card here,
        // may show them. For the others the card decides, even when, as with 502 and 503, nothing
        // on it can be used.
        const int id = Rezerwacja(p.pacjent, QString::fromLatin1(p.od), QString::fromLatin1(p.do_),
                                  QStringLiteral("online@example.pl"), QStringLiteral("+48 602 000 111"), p.sms, p.email);
        if (p.widoczny)
            oczekiwane << id;
    }
    const auto lista = Lista(dzien);
    // Has to stop the test on a mismatch: the loop below reads lista.at(i) for each visible case.
    ASSERT_EQ(lista.size(), oczekiwane.size());
    QList<int> numery;
    // Counts the visible cases only; it moves on at the end of the loop body, which the hidden
    // ones never reach. It works as an index because both `oczekiwane` and the list are in the
    // order of insertion.
    int i = 0;
    for (const Przypadek& p : przypadki) {
        if (!p.widoczny)
            continue;
        const auto& w = lista.at(i);
        SCOPED_TRACE(p.od);
        EXPECT_EQ(w.idRez, oczekiwane.at(i));
        EXPECT_EQ(w.dataWizyty, QString::fromLatin1(p.data));
        EXPECT_EQ(w.email, QString::fromUtf8(p.mail));
        EXPECT_EQ(w.telefon, QString::fromUtf8(p.tel));
        EXPECT_EQ(w.statusEmail, QString::fromUtf8(p.stEmail));
        EXPECT_EQ(w.statusSMS, QString::fromUtf8(p.stSMS));
        EXPECT_EQ(w.uwagi, QStringLiteral("Konsultacja"));
        EXPECT_EQ(w.idStanowiska, 7);
        numery << w.lp;
        ++i;
    }
    // The rows were put in order of id, which need not be the order of `lp`. Sorted, the seven
    // numbers must be exactly 1 to 7, which rules out gaps, repeats and counting from 0.
    std::sort(numery.begin(), numery.end());
    for (int n = 0; n < numery.size(); ++n)
        EXPECT_EQ(numery.at(n), n + 1);
}

// Guards the speed of the list: the day must be found by a range search in the index on STARTTIME
// and not by reading the whole table. The statement is only planned, never run, so its parameters
// can stay unbound.
TEST_F(Powiadomienia, ZapytanieKorzystaZIndeksuPoczatku)
{
    QString blad;
    ASSERT_TRUE(db().Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS schedules_start ON Schedules(STARTTIME)"), &blad));
    // The list's own statement, planned by SQLite itself.
    sqlite3_stmt* st = nullptr;
    // The query is written out here in full, so a change of the list's query has to be repeated in
    // this text, or the test goes on checking the old one.
    const QByteArray sql = QByteArrayLiteral(
        "EXPLAIN QUERY PLAN SELECT s.IDREZ, s.ID_PACJENTA, s.ID_STANOWISKA, s.STARTTIME, s.SUBJECT, s.NOTES, "
        "s.REZ_I_MAIL, s.REZ_I_TEL, s.POTW_SMS, s.POTW_EMAIL, k.EMAIL, k.telefon FROM Schedules s LEFT JOIN KARTOTEKA k "
        "ON s.ID_PACJENTA = k.IDKARTY WHERE s.STARTTIME > ? AND s.STARTTIME < ? AND s.ENDTIME < ?");
    ASSERT_EQ(sqlite3_prepare_v2(db().Handle(), sql.constData(), -1, &st, nullptr), SQLITE_OK);
    QString plan;
    // One row comes back for each step of the plan, and column 3 holds its readable description.
    // They are joined so that the check does not depend on which step is the one for Schedules.
    while (sqlite3_step(st) == SQLITE_ROW)
        plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + QStringLiteral(" | ");
    sqlite3_finalize(st);
    // Both comparisons must be in the index search. With the lower bound alone, SQLite would walk
    // through every reservation from that day to the end of the table. ENDTIME is not in the index
    // and is compared row by row.
    EXPECT_TRUE(plan.contains(QLatin1String("schedules_start (STARTTIME>? AND STARTTIME<?)"))) << plan.toStdString();
}

// One text covers the rules of replacement: a placeholder is replaced wherever it occurs (the date
// stands there twice), letter case matters, so #rezerwacja_data# stays, and a name that is not a
// reservation placeholder, such as #WIZYTA_DATA#, stays as well.
TEST_F(Powiadomienia, ZnacznikiRezerwacji)
{
    mir::WierszPowiadomienia w;
    w.nazwa = QStringLiteral("Żak Ewa");
    // Date and hour are both cut from this one text: "11-03-2026 09:05" gives "11-03-2026" for
    // #REZERWACJA_DATA# and "09:05" for #REZERWACJA_GODZINA#.
    w.dataWizyty = QStringLiteral("11-03-2026 09:05");
    w.idRez = 1234;
    w.uwagi = QStringLiteral("USG");
    // The doctor's name comes first and the station's heading second, as the expected text at the
    // end of the test shows.
    const mir::TekstyStanowiska st{QStringLiteral("dr Anna Żak"), QStringLiteral("Gabinet Żak")};
    EXPECT_EQ(mir::ZamienZnacznikiRezerwacji(
                  QStringLiteral("#REZERWACJA_DATA# #REZERWACJA_GODZINA# #REZERWACJA_DATA# #rezerwacja_data# "
                                 "#REZERWACJA_NAZWA_USLUGI# #REZERWACJA_ID# #REZERWACJA_NAZWA_KLIENT# "
                                 "#IMIE_NAZWISKO_LEKARZA# #NAGLOWEK_STANOWISKA# #WIZYTA_DATA#"),
                  w, st),
              QStringLiteral("11-03-2026 09:05 11-03-2026 #rezerwacja_data# USG 1234 Żak Ewa dr Anna Żak Gabinet Żak "
                             "#WIZYTA_DATA#"));
}

// The expected number comes from Python's time zone data and not from Qt's, so a mistake in the
// conversion cannot hide in both sides of the comparison. The hour is local: 18:00 in Warsaw in
// December, one hour ahead of UTC.
TEST_F(Powiadomienia, HarmonogramSMSWSekundachUTC)
{
    QProcess py;
    py.start(QStringLiteral("python3"),
             {QStringLiteral("-c"), QStringLiteral("import datetime,zoneinfo;print(int(datetime.datetime(2026,12,24,18,0,"
                                                   "tzinfo=zoneinfo.ZoneInfo('Europe/Warsaw')).timestamp()))")});
    // Also fails when python3 cannot be started, so the test needs it on the PATH.
    ASSERT_TRUE(py.waitForFinished(10000));
    const QString oczekiwane = QString::fromLatin1(py.readAllStandardOutput()).trimmed();
    // When the script fails, for instance because no zone data is installed, its error goes to the
    // other stream and this output is empty. Without this line the comparison below would blame
    // the tested function.
    ASSERT_FALSE(oczekiwane.isEmpty());
    EXPECT_EQ(mir::TekstHarmonogramuSMS(QDate(2026, 12, 24), QTime(18, 0), QTimeZone("Europe/Warsaw")), oczekiwane);
    // Checks Python's answer itself against a moment given directly in UTC: 17:00 on 24 December
    // 2026 is 1798131600 seconds, so a zone taken as UTC would be 3600 too high.
    EXPECT_EQ(oczekiwane, QString::number(QDateTime(QDate(2026, 12, 24), QTime(17, 0), Qt::UTC).toSecsSinceEpoch()));
}

// A result of 0 stands for a channel that was not tried, and its column must keep what it held.
// The message id is cleared whenever there is an SMS result, good or bad, and kept when there is
// none.
TEST_F(Powiadomienia, StatusyZapisywaneNaKanal)
{
    // `sms` and `email` are the results passed in, `poSMS` and `poEmail` the columns expected
    // afterwards.
    struct Przypadek {
        int sms, email;
        int poSMS, poEmail;
        bool idmsgWyczyszczony;
    };
    // Both columns start at 5, a value that none of the results has, so an untouched column can be
    // told from a written one: {1, 0} must leave 1 and 5, and {0, 0} must leave 5 and 5.
    const Przypadek przypadki[] = {
        {1, 1, 1, 1, true}, {1, -1, 1, -1, true}, {-1, 1, -1, 1, true},
        {1, 0, 1, 5, true}, {0, -1, 5, -1, false}, {0, 0, 5, 5, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.sms << "," << p.email);
        const int id = Rezerwacja(0, QStringLiteral("2026-03-11 09:00:00"), QStringLiteral("2026-03-11 09:30:00"), {},
                                  {}, 5, 5);
        // A neighbour that must not change. Its two statuses are checked as a sum, 5 + 5 = 10,
        // after the write to the other reservation.
        const int inny = Rezerwacja(0, QStringLiteral("2026-03-11 10:00:00"), QStringLiteral("2026-03-11 10:30:00"),
                                    {}, {}, 5, 5);
        ASSERT_TRUE(mir::ZapiszWynikPowiadomienia(db(), id, p.sms, p.email));
        EXPECT_EQ(W(QStringLiteral("select POTW_SMS from Schedules where IDREZ=?"), {id}).toInt(), p.poSMS);
        EXPECT_EQ(W(QStringLiteral("select POTW_EMAIL from Schedules where IDREZ=?"), {id}).toInt(), p.poEmail);
        // 'x' is what Rezerwacja stored. A cleared id may be NULL or an empty text, as both read
        // back as an empty string.
        EXPECT_EQ(W(QStringLiteral("select POTW_SMS_IDMSG from Schedules where IDREZ=?"), {id}).toString(),
                  p.idmsgWyczyszczony ? QString() : QStringLiteral("x"));
        EXPECT_EQ(W(QStringLiteral("select POTW_SMS + POTW_EMAIL from Schedules where IDREZ=?"), {inny}).toInt(), 10);
    }
}

// Blocking and resetting each write both channels at once, over whatever was there; here the start
// is an SMS sent and an e-mail failed.
TEST_F(Powiadomienia, BlokadaIZerowanieObuKanalow)
{
    Pacjent(601, QStringLiteral("c@example.pl"), QString());
    const int id = Rezerwacja(601, QStringLiteral("2026-03-11 09:00:00"), QStringLiteral("2026-03-11 09:30:00"), {}, {},
                              1, -1);
    ASSERT_TRUE(mir::UstawStatusPowiadomien(db(), id, mir::kZablokowano));
    auto l = Lista(QDate(2026, 3, 11));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.at(0).statusEmail, QStringLiteral("blok."));
    // The block is shown even for the channel without a contact: this card has no phone, and once
    // the block is lifted the same cell turns to "-".
    EXPECT_EQ(l.at(0).statusSMS, QStringLiteral("blok."));
    ASSERT_TRUE(mir::UstawStatusPowiadomien(db(), id, mir::kNieWyslano));
    l = Lista(QDate(2026, 3, 11));
    EXPECT_EQ(l.at(0).statusEmail, QString());
    EXPECT_EQ(l.at(0).statusSMS, QStringLiteral("-"));  // no phone: never sent
    // The reset forgets the message id too, so the 'x' put there by Rezerwacja must be gone.
    EXPECT_EQ(W(QStringLiteral("select POTW_SMS_IDMSG from Schedules where IDREZ=?"), {id}).toString(), QString());
}

// A second station holds the database's write lock at one moment of the run: before the first row's SMS, after
// the second row's SMS was answered, after its e-mail was answered. The run stops there with the database's
// message naming that row, nothing after it is sent, and once the lock is gone the next run sends what is left:
// every row's SMS and e-mail went exactly once over both runs, and the one whose status could not be stored
// stays "in progress" (shown "?").
// Between the list's reading and the claim another station gives the reservation to another doctor at the same
// hour, renames it or changes its service: no message naming what the list read goes out, the row is counted
// as skipped and stays pending, and the next run's message names what the row holds then.
TEST_F(Powiadomienia, PrzypomnienieNazywaToCoRezerwacjaMaTeraz)
{
    struct Przypadek {
        const char* opis;
        const char* przed;   // how both reservations are stored before the list is read
        const char* zmiana;  // the other station's update of the reservation
        const char* stare;   // in the message only as the list read it
        const char* nowe;    // in the next run's message
    };
    // The case that differs only in letter case shows that the stored texts are compared exactly.
    // In the last case both rows have no service when the list is read, so the old message would
    // read "dr Nowak: Pacjent 5,  10:00"; the comma with two spaces after it is found only where
    // the service is empty.
    const Przypadek przypadki[] = {
        {"inny lekarz o tej samej godzinie", nullptr, "update Schedules set ID_STANOWISKA = 8 where IDREZ = ?",
         "dr Nowak", "dr Lis"},
        {"inna nazwa", nullptr, "update Schedules set SUBJECT = 'Kowalska Ewa' where IDREZ = ?", "Pacjent",
         "Kowalska Ewa"},
        {"inna usługa", nullptr, "update Schedules set NOTES = 'USG' where IDREZ = ?", "Konsultacja", "USG"},
        {"ta sama usługa inną wielkością liter", nullptr,
         "update Schedules set NOTES = 'KONSULTACJA' where IDREZ = ?", "Konsultacja", "KONSULTACJA"},
        {"usługa dopisana tam, gdzie jej nie było", "update Schedules set NOTES = NULL",
         "update Schedules set NOTES = 'USG' where IDREZ = ?", ",  ", "USG"},
    };
    // The hour stands last, so the end of a message tells which of the two reservations it is for:
    // 10:00 is the changed one, 11:00 the untouched one.
    const QString szablon =
        QStringLiteral("#IMIE_NAZWISKO_LEKARZA#: #REZERWACJA_NAZWA_KLIENT#, #REZERWACJA_NAZWA_USLUGI# "
                       "#REZERWACJA_GODZINA#");
    int numer = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(db().Exec(QStringLiteral("delete from Schedules")));
        // The patients' cards stay in KARTOTEKA when Schedules is emptied, so each case starts ten
        // ids further on: 710, 720 and so on.
        const QList<int> id = PacjenciZRezerwacjami(2, 700 + 10 * ++numer, "s%1@example.pl", "60500000%1");
        // The other station: a separate connection to the same database file.
        mir::DbConnection druga;
        QString blad;
        ASSERT_TRUE(druga.Open(tmp.filePath(QStringLiteral("baza.db")), Klucz(), false, &blad)) << blad.toStdString();
        QStringList wyslane, komunikaty;
        mir::KanalyPowiadomien k;
        // The two channels report success differently: an SMS that went out returns 0, an e-mail
        // returns 1.
        k.wyslijSMS = [&](const QString&, const QString& tresc, QString&) {
            wyslane << QStringLiteral("SMS ") + tresc;
            return 0;
        };
        k.wyslijEmail = [&](const mir::WierszPowiadomienia&, const QString& tresc) {
            wyslane << QStringLiteral("e-mail ") + tresc;
            return 1;
        };
        // Rezerwacja books everything at station 7, which gets "dr Nowak" here. Only station 8, to
        // which the first case moves the reservation, is "dr Lis".
        k.stanowisko = [](std::optional<int> st) {
            return mir::TekstyStanowiska{st == 8 ? QStringLiteral("dr Lis") : QStringLiteral("dr Nowak"), {}};
        };
        k.komunikat = [&](const QString& t) { komunikaty << t; };

        // The order of the next steps is the point of the test: the starting state is stored
        // first, then the list is read, and only then does the other station write. With the
        // update before the reading, the list would already hold the new values and nothing would
        // be skipped.
        if (p.przed)
            ASSERT_TRUE(db().Exec(QString::fromUtf8(p.przed)));
        const auto wiersze = Lista(QDate(2026, 3, 11));
        ASSERT_EQ(wiersze.size(), 2);
        ASSERT_TRUE(druga.Exec(QString::fromUtf8(p.zmiana), {id.at(0)}));
        // The result is false although a row was skipped: a skipped reservation is reported in a
        // message but is not a failed run.
        EXPECT_FALSE(mir::WyslijPowiadomienia(db(), wiersze, true, true, szablon, szablon, k));
        // Only the reservation nobody changed is reminded.
        EXPECT_EQ(wyslane.size(), 2) << wyslane.join(u'|').toStdString();
        for (const QString& t : wyslane)
            EXPECT_TRUE(t.endsWith(QStringLiteral("11:00"))) << t.toStdString();
        EXPECT_TRUE(komunikaty.join(u'|').contains(QStringLiteral("Pominięto rezerwacje zmienione po odczytaniu listy")))
            << komunikaty.join(u'|').toStdString();
        // Neither channel of the skipped row may be left claimed or marked as failed, because then
        // the next run would pass it over.
        EXPECT_EQ(W(QStringLiteral("select POTW_SMS || '/' || POTW_EMAIL from Schedules where IDREZ=?"), {id.at(0)})
                      .toString(),
                  QStringLiteral("0/0"));

        wyslane.clear();
        komunikaty.clear();
        // The list is read again, so it now agrees with the database. The untouched reservation is
        // already stored as sent, which leaves two messages, the SMS and the e-mail of the changed
        // one.
        EXPECT_FALSE(mir::WyslijPowiadomienia(db(), Lista(QDate(2026, 3, 11)), true, true, szablon, szablon, k));
        EXPECT_EQ(wyslane.size(), 2) << wyslane.join(u'|').toStdString();
        for (const QString& t : wyslane) {
            EXPECT_TRUE(t.contains(QString::fromUtf8(p.nowe)) && t.endsWith(QStringLiteral("10:00"))) << t.toStdString();
            // The old text must be gone as well: a message with both the new and the old value
            // would pass the check above. The comparison minds letter case, so "KONSULTACJA" does
            // not count as "Konsultacja".
            EXPECT_FALSE(t.contains(QString::fromUtf8(p.stare))) << t.toStdString();
        }
        EXPECT_EQ(W(QStringLiteral("select POTW_SMS || '/' || POTW_EMAIL from Schedules where IDREZ=?"), {id.at(0)})
                      .toString(),
                  QStringLiteral("1/1"));
    }
}

// The lock is taken from inside the sending callbacks, that is between the moment a message goes
// out and the moment its result is stored. No status can be written after that, so the 2 left in
// the row shows that the run stores "in progress" before it sends.
TEST_F(Powiadomienia, StatusNiezapisanyZatrzymujePrzebieg)
{
    enum Kiedy { PrzedPierwszym, PoOdpowiedziSMS, PoOdpowiedziEmail };
    struct Przypadek {
        const char* opis;
        Kiedy kiedy;
        const char* skutek;     // what the message says of the row's message
        QStringList statusyPo;  // after the second run
    };
    // With the lock there from the start, the first row cannot even be claimed, so nothing is sent
    // and the second run completes all three rows. In the other cases the caught channel keeps 2
    // for good and the second run fills in the rest: "2/1" is the second row with its SMS unknown
    // and its e-mail sent by the second run.
    const Przypadek przypadki[] = {
        {"locked before the run", PrzedPierwszym, "Powiadomienie nie zostało wysłane.", {"1/1", "1/1", "1/1"}},
        {"locked after the second SMS", PoOdpowiedziSMS, "Powiadomienie zostało wysłane;", {"1/1", "2/1", "1/1"}},
        {"locked after the second e-mail", PoOdpowiedziEmail, "Powiadomienie zostało wysłane;", {"1/1", "1/2", "1/1"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(db().Exec(QStringLiteral("delete from Schedules")));
        const QList<int> id = PacjenciZRezerwacjami(3, 900 + 10 * int(p.kiedy), "l%1@example.pl", "60300000%1");
        // The other station, and this one waiting for its lock only briefly.
        mir::DbConnection druga;
        QString blad;
        ASSERT_TRUE(druga.Open(tmp.filePath(QStringLiteral("baza.db")), Klucz(), false, &blad)) << blad.toStdString();
        // Waits 200 ms for a lock, so that the run meets the busy database quickly and the test
        // does not sit through a long wait.
        sqlite3_busy_timeout(db().Handle(), 200);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first
        // write and the run would get through. Reading stays possible meanwhile.
        const auto zablokuj = [&] { EXPECT_TRUE(druga.Exec(QStringLiteral("BEGIN IMMEDIATE"))); };
        std::map<QString, int> sms, maile;
        QStringList komunikaty;
        mir::KanalyPowiadomien k;
        bool zablokowana = false;
        k.wyslijSMS = [&](const QString& numer, const QString&, QString&) {
            // The count comes first in the condition so that every SMS is counted, whichever case
            // is running. The number ending in 1 is the second row. The lock is taken before 0 is
            // returned, so the gateway has answered but the answer cannot be stored.
            if (++sms[numer] == 1 && numer.endsWith(u'1') && p.kiedy == PoOdpowiedziSMS && !zablokowana) {
                zablokuj();
                zablokowana = true;
            }
            return 0;
        };
        k.wyslijEmail = [&](const mir::WierszPowiadomienia& w, const QString&) {
            // Same arrangement for the e-mail of the second row: counted first, then the lock,
            // then the answer of success.
            if (++maile[w.email] == 1 && w.email.startsWith(QLatin1String("l1")) && p.kiedy == PoOdpowiedziEmail &&
                !zablokowana) {
                zablokuj();
                zablokowana = true;
            }
            return 1;
        };
        k.komunikat = [&](const QString& t) { komunikaty << t; };
        // Read before any lock is taken and kept, because the row's name and date are needed for
        // the check of the message.
        auto wiersze = Lista(QDate(2026, 3, 11));
        ASSERT_EQ(wiersze.size(), 3);
        if (p.kiedy == PrzedPierwszym) {
            zablokuj();
            zablokowana = true;
        }
        // WyslijPowiadomienia returns true when the run ended in an error, false when it went
        // through.
        EXPECT_TRUE(mir::WyslijPowiadomienia(db(), wiersze, true, true, QStringLiteral("SMS"), QStringLiteral("E-mail"), k));
        ASSERT_EQ(komunikaty.size(), 1) << komunikaty.join(u'|').toStdString();
        // The row the run stopped at: the first when the lock was there from the start, otherwise
        // the second, whose callback took it.
        const mir::WierszPowiadomienia& nazwany = wiersze.at(p.kiedy == PrzedPierwszym ? 0 : 1);
        EXPECT_TRUE(komunikaty.at(0).contains(QStringLiteral("„%1” z %2").arg(nazwany.nazwa, nazwany.dataWizyty)))
            << komunikaty.at(0).toStdString();
        EXPECT_TRUE(komunikaty.at(0).contains(QString::fromUtf8(p.skutek))) << komunikaty.at(0).toStdString();
        EXPECT_TRUE(komunikaty.at(0).contains(QStringLiteral("Baza danych jest zajęta"))) << komunikaty.at(0).toStdString();
        // Nothing after the row went out.
        EXPECT_EQ(sms.count(QStringLiteral("603000002")) + maile.count(QStringLiteral("l2@example.pl")), 0u);

        ASSERT_TRUE(druga.Exec(QStringLiteral("ROLLBACK")));
        komunikaty.clear();
        // The list has to be read anew: the rows in `wiersze` carry the statuses from before the
        // first run.
        wiersze = Lista(QDate(2026, 3, 11));
        EXPECT_FALSE(mir::WyslijPowiadomienia(db(), wiersze, true, true, QStringLiteral("SMS"), QStringLiteral("E-mail"), k))
            << komunikaty.join(u'|').toStdString();
        // The counters are not cleared between the runs, so a message repeated by the second run
        // would show up as 2 and a lost one would be missing.
        EXPECT_EQ(sms, (std::map<QString, int>{{"603000000", 1}, {"603000001", 1}, {"603000002", 1}}));
        EXPECT_EQ(maile, (std::map<QString, int>{{"l0@example.pl", 1}, {"l1@example.pl", 1}, {"l2@example.pl", 1}}));
        QStringList statusy;
        for (const int r : id)
            statusy << W(QStringLiteral("select POTW_SMS || '/' || POTW_EMAIL from Schedules where IDREZ=?"), {r}).toString();
        EXPECT_EQ(statusy, p.statusyPo);
        // Ends the short wait, so that the next case's setup has up to ten seconds for a lock
        // again.
        sqlite3_busy_timeout(db().Handle(), 10000);
    }
}

// Five pending rows sent through the stand-in gateway and a local aiosmtpd; the gateway refuses the third
// SMS. Rows 1 and 2 are stored as sent, the third's e-mail still goes and its SMS is stored as an error,
// rows 4 and 5 stay pending, and the whole run is one SMTP session.
TEST_F(Powiadomienia, PrzebiegZatrzymanyOdmowaSMS)
{
    // One certificate serves both servers, and the same file is given to both clients as the
    // authority to accept, which lets them connect over TLS on this machine.
    testsiec::Certyfikat cert;
    ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("lokalny"), cert));
    const QString skrzynka = tmp.filePath(QStringLiteral("skrzynka"));
    QDir().mkpath(skrzynka);
    testsiec::SerwerPythona smtp, sms;
    ASSERT_TRUE(smtp.Uruchom(QStringLiteral(MIR_TESTS_DIR "/data/net/fixtures/smtp_serwer.py"),
                             {"--tryb", "starttls", "--cert", cert.cert, "--key", cert.klucz, "--katalog", skrzynka}))
        << smtp.blad().toStdString();
    // The gateway gets the name of this file at its start, but the file does not exist until the
    // third SMS; writing it is how the test makes the gateway refuse.
    const QString tryb = tmp.filePath(QStringLiteral("tryb.txt"));
    ASSERT_TRUE(sms.Uruchom(QStringLiteral(MIR_TESTS_DIR "/messaging/fake_sms.py"),
                            {"--cert", cert.cert, "--key", cert.klucz, "--dziennik", tmp.filePath("dziennik.jsonl"),
                             "--tryb", tryb, "--uzytkownik", "gabinet", "--haslo", "Tajne-haslo1"}))
        << sms.blad().toStdString();

    const QList<int> id = PacjenciZRezerwacjami(5, 700, "p%1@example.pl", "60100000%1");
    auto wiersze = Lista(QDate(2026, 3, 11));
    ASSERT_EQ(wiersze.size(), 5);
    // Back to the order in which the list numbers the rows. The run goes through them as given,
    // and the expected statuses rely on it meeting them in the order of `id`.
    std::sort(wiersze.begin(), wiersze.end(), [](const auto& a, const auto& b) { return a.lp < b.lp; });

    mir::UstawieniaPoczty u;
    u.host = QStringLiteral("127.0.0.1");
    u.port = QString::number(smtp.port());
    u.uzytkownik = QStringLiteral("lekarz");
    u.haslo = QStringLiteral("tajne-hasło");
    u.siec.plikCA = cert.cert;
    mir::SesjaSMTP sesja;
    ASSERT_EQ(sesja.Polacz(u), 1) << sesja.Blad().toStdString();
    mir::UstawieniaBramkiSMS ub;
    ub.host = QStringLiteral("127.0.0.1:%1").arg(sms.port());
    ub.siec.plikCA = cert.cert;
    const mir::BramkaSMS bramka(ub);
    // The client gets the MD5 of the password as upper-case hex, while the gateway was started
    // with the password itself.
    const QString md5 = QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayLiteral("Tajne-haslo1"), QCryptographicHash::Md5).toHex().toUpper());

    QStringList komunikaty;
    int wyslaneSMS = 0;
    mir::KanalyPowiadomien k;
    k.wyslijSMS = [&](const QString& numer, const QString& tresc, QString& blad) {
        // The braces matter: the file is closed, and so written out, when `f` goes out of scope,
        // before the third request leaves. The first two requests find no file and are accepted.
        if (++wyslaneSMS == 3) {
            QFile f(tryb);
            f.open(QIODevice::WriteOnly);
            f.write("103");
        }
        QString idMsg;
        return bramka.WyslijSMS(QStringLiteral("gabinet"), md5, numer, QString(), true, tresc, blad, idMsg, QString());
    };
    // Filled anew for each row and read by the session through the lookup below, which gives an
    // empty text for a name that is not in the map.
    std::map<QString, QString> p;
    k.wyslijEmail = [&](const mir::WierszPowiadomienia& w, const QString& tresc) {
        const QString adres = w.email;
        p = {{QStringLiteral("FROM_NAME"), QStringLiteral("Gabinet")},
             {QStringLiteral("FROM_EMAIL"), QStringLiteral("gabinet@example.pl")},
             {QStringLiteral("TO_EMAIL"), adres}, {QStringLiteral("SUBJECT"), QStringLiteral("Wizyta")},
             {QStringLiteral("BODY"), tresc}, {QStringLiteral("ATTACHMENT_COUNT"), QStringLiteral("0")}};
        return sesja.Wyslij([&p](const QString& x) { return p.count(x) ? p.at(x) : QString(); });
    };
    k.komunikat = [&](const QString& t) { komunikaty << t; };
    EXPECT_TRUE(mir::WyslijPowiadomienia(db(), wiersze, true, true, QStringLiteral("Wizyta #REZERWACJA_DATA#"),
                                         QStringLiteral("Wizyta #REZERWACJA_GODZINA#"), k));
    // Closing the session is what makes the server write its last log line, so this has to come
    // before the log is read.
    sesja.Zamknij();

    const auto status = [&](int i) {
        return QStringLiteral("%1/%2").arg(W(QStringLiteral("select POTW_SMS from Schedules where IDREZ=?"), {id.at(i)}).toInt())
            .arg(W(QStringLiteral("select POTW_EMAIL from Schedules where IDREZ=?"), {id.at(i)}).toInt());
    };
    QStringList statusy;
    for (int i = 0; i < 5; ++i)
        statusy << status(i);
    // The third row shows that the refusal stops the run only after that row is finished: its SMS
    // is -1, its e-mail still 1. The rows after it were never claimed.
    EXPECT_EQ(statusy, (QStringList{"1/1", "1/1", "-1/1", "0/0", "0/0"}));
    // The first message is about the refused SMS, the second closes the run.
    ASSERT_EQ(komunikaty.size(), 2);
    EXPECT_EQ(komunikaty.at(1), QStringLiteral("Wystąpił błąd podczas wysyłania danych. Popraw wyświetlone błędy i spróbuj ponownie."));
    EXPECT_EQ(QDir(skrzynka).entryList({QStringLiteral("*.eml")}).size(), 3);
    const auto logSesji = [&] {
        QFile f(skrzynka + QStringLiteral("/sesje.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // The log is written by another process, so its last line may come a little late. Fifty turns
    // of 20 ms give it up to one second.
    for (int i = 0; i < 50 && !logSesji().contains(QLatin1String("koniec")); ++i)
        QThread::msleep(20);
    // One start and one end for three e-mails: the connection was reused and not opened for each
    // row.
    EXPECT_EQ(logSesji(), QStringLiteral("start 1\nkoniec 1\n"));
}

// A run killed (SIGKILL) at the second row, then run again: while the server holds that row's e-mail (after the
// gateway took its SMS), while the gateway holds its SMS, and after the gateway answered its SMS but before the
// run stored the answer. Counted on the stand-ins over both runs, every row's SMS and e-mail arrived exactly once
// (the held one included); the channel the kill caught stays "in progress" and every other is stored as sent.
// The killed run is this test's own program in a child process.
TEST_F(Powiadomienia, PrzebiegZabityIWznowionyNieWysylaDwaRazy)
{
    // The value also travels to the child process as a number, so both sides use the same
    // enumeration.
    enum Kiedy { SerwerTrzymaEmail, BramkaTrzymaSMS, PoOdpowiedziSMS };
    const QDate dzien(2026, 3, 11);
    // With this variable set, the program is the child. It runs the same test but turns off here,
    // and works on the parent's database file instead of the one of its own fixture. Each way out
    // is _Exit, so that it never goes on to the parent's part.
    if (const QByteArray dziecko = qgetenv("MIR_TEST_ZABITY_PRZEBIEG"); !dziecko.isEmpty()) {
        const QJsonObject o = QJsonDocument::fromJson(dziecko).object();
        mir::DbConnection baza;
        QString blad;
        if (!baza.Open(o.value(QStringLiteral("baza")).toString(), Klucz(), false, &blad))
            std::_Exit(3);
        QStringList komunikaty;
        const QString znacznik = o.value(QStringLiteral("znacznik")).toString();
        PrzebiegPrzezSerwery(baza, dzien,
                             {o.value(QStringLiteral("smtp")).toInt(), o.value(QStringLiteral("sms")).toInt(),
                              o.value(QStringLiteral("ca")).toString()},
                             komunikaty, [&](int n) {
                                 // Called after the n-th SMS has been answered and before the
                                 // answer is stored. Only the third kind of case stops here; in
                                 // the other two, one of the servers does the holding.
                                 if (o.value(QStringLiteral("kiedy")).toInt() != PoOdpowiedziSMS || n != 2)
                                     return;
                                 // Creates the empty file the parent is waiting for, then sleeps
                                 // until it is killed. The file must come first, as the parent has
                                 // no other sign that the second row was reached.
                                 QFile(znacznik).open(QIODevice::WriteOnly);
                                 for (;;)
                                     QThread::sleep(1);
                             });
        std::_Exit(4);  // the run is held at the second row: it never gets here before the kill
    }

    struct Przypadek {
        const char* opis;
        Kiedy kiedy;
        QStringList statusy;
    };
    // The kill leaves 2 in the channel it caught, and the second run does everything else. In the
    // first case the second row's SMS was already stored, hence "1/2"; in the other two its e-mail
    // had not been tried yet and goes out in the second run, hence "2/1".
    const Przypadek przypadki[] = {
        {"the server holds the second e-mail", SerwerTrzymaEmail, {"1/1", "1/2", "1/1"}},
        {"the gateway holds the second SMS", BramkaTrzymaSMS, {"1/1", "2/1", "1/1"}},
        {"killed after the second SMS's answer", PoOdpowiedziSMS, {"1/1", "2/1", "1/1"}},
    };
    testsiec::Certyfikat cert;
    ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("lokalny"), cert));
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString katalog = tmp.filePath(QStringLiteral("przypadek%1").arg(int(p.kiedy)));
        const QString skrzynka = katalog + QStringLiteral("/skrzynka"), skrzynka2 = katalog + QStringLiteral("/skrzynka2");
        ASSERT_TRUE(QDir().mkpath(skrzynka) && QDir().mkpath(skrzynka2));
        const QString dziennik = katalog + QStringLiteral("/dziennik.jsonl");
        // The gateway lives through both runs of a case, so its log holds the requests of the
        // killed run and of the next one together.
        testsiec::SerwerPythona sms;
        ASSERT_TRUE(sms.Uruchom(QStringLiteral(MIR_TESTS_DIR "/messaging/fake_sms.py"),
                                QStringList{"--cert", cert.cert, "--key", cert.klucz, "--dziennik", dziennik, "--tryb",
                                            katalog + "/tryb.txt", "--uzytkownik", "gabinet", "--haslo", "Tajne-haslo1"} +
                                    (p.kiedy == BramkaTrzymaSMS ? QStringList{"--wstrzymaj", "2"} : QStringList{})))
            << sms.blad().toStdString();
        ASSERT_TRUE(db().Exec(QStringLiteral("delete from Schedules")));
        const QList<int> id = PacjenciZRezerwacjami(3, 800 + 10 * int(p.kiedy), "z%1@example.pl", "60200000%1");
        // The file that says the second row is being held. Who creates it depends on the case: the
        // mail server in its mailbox, the gateway next to its log, or the child itself.
        const QString znacznik = p.kiedy == SerwerTrzymaEmail ? skrzynka + QStringLiteral("/wstrzymano")
                                 : p.kiedy == BramkaTrzymaSMS ? dziennik + QStringLiteral(".wstrzymano")
                                                              : katalog + QStringLiteral("/po_odpowiedzi");
        {
            // This mail server serves only the killed run and goes away with the block, together
            // with the connection it may be holding. The second run gets a new server and a
            // mailbox of its own.
            testsiec::SerwerPythona smtp;
            ASSERT_TRUE(smtp.Uruchom(QStringLiteral(MIR_TESTS_DIR "/data/net/fixtures/smtp_serwer.py"),
                                     QStringList{"--tryb", "starttls", "--cert", cert.cert, "--key", cert.klucz,
                                                 "--katalog", skrzynka} +
                                         (p.kiedy == SerwerTrzymaEmail ? QStringList{"--wstrzymaj", "2"} : QStringList{})))
                << smtp.blad().toStdString();
            QProcess dziecko;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Everything the child needs is passed as one JSON text: the database file, both
            // ports, the certificate, the kind of case and the marker file.
            env.insert(QStringLiteral("MIR_TEST_ZABITY_PRZEBIEG"),
                       QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("baza"), tmp.filePath(QStringLiteral("baza.db"))},
                                                                   {QStringLiteral("smtp"), smtp.port()},
                                                                   {QStringLiteral("sms"), sms.port()},
                                                                   {QStringLiteral("ca"), cert.cert},
                                                                   {QStringLiteral("kiedy"), int(p.kiedy)},
                                                                   {QStringLiteral("znacznik"), znacznik}})
                                             .toJson(QJsonDocument::Compact)));
            dziecko.setProcessEnvironment(env);
            dziecko.setProcessChannelMode(QProcess::ForwardedChannels);
            const auto* t = testing::UnitTest::GetInstance()->current_test_info();
            // The filter names this very test, so the child runs nothing else.
            dziecko.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(t->test_suite_name()), QLatin1String(t->name()))});
            ASSERT_TRUE(dziecko.waitForStarted(10000));
            QElapsedTimer zegar;
            zegar.start();
            // Ends on the marker, after 60 seconds or when the child stops by itself. The check
            // that follows looks at the marker alone, since only that means the second row was
            // reached.
            while (!QFile::exists(znacznik) && zegar.elapsed() < 60000 && dziecko.state() == QProcess::Running)
                QThread::msleep(20);
            ASSERT_TRUE(QFile::exists(znacznik)) << "the run never reached the second row";
            ::kill(pid_t(dziecko.processId()), SIGKILL);
            // The child must be gone before the second run, so that it no longer holds the
            // database.
            ASSERT_TRUE(dziecko.waitForFinished(10000));
            // Tells the kill from the child leaving by itself: exit codes 3 (database not opened)
            // and 4 (run finished) would count as a normal exit.
            EXPECT_EQ(dziecko.exitStatus(), QProcess::CrashExit);
        }

        testsiec::SerwerPythona smtp;
        ASSERT_TRUE(smtp.Uruchom(QStringLiteral(MIR_TESTS_DIR "/data/net/fixtures/smtp_serwer.py"),
                                 {"--tryb", "starttls", "--cert", cert.cert, "--key", cert.klucz, "--katalog", skrzynka2}))
            << smtp.blad().toStdString();
        QStringList komunikaty;
        // Here true means that the run went through, the opposite of what WyslijPowiadomienia
        // returns.
        EXPECT_TRUE(PrzebiegPrzezSerwery(db(), dzien, {smtp.port(), sms.port(), cert.cert}, komunikaty))
            << komunikaty.join(u'|').toStdString();

        std::map<QString, int> smsNaNumer;
        QFile f(dziennik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // One JSON object stands on each line of the log. The empty piece after the last line
        // break parses to an empty object, has no path and is passed over, as are requests to
        // other paths.
        for (const QByteArray& linia : f.readAll().split('\n'))
            if (const QJsonObject z = QJsonDocument::fromJson(linia).object();
                z.value(QStringLiteral("sciezka")).toString() == QLatin1String("/sms.do"))
                ++smsNaNumer[z.value(QStringLiteral("wartosci")).toObject().value(QStringLiteral("to")).toString()];
        EXPECT_EQ(smsNaNumer, (std::map<QString, int>{{QStringLiteral("602000000"), 1}, {QStringLiteral("602000001"), 1},
                                                      {QStringLiteral("602000002"), 1}}));
        // Collects the recipients from both mailboxes. The held e-mail has no file in either, so
        // its address is put in by hand; had the second run sent it again, z1 would stand here
        // twice and the comparison would fail.
        QStringList adresaci;
        // The held e-mail reached the server, which never answered it.
        if (p.kiedy == SerwerTrzymaEmail)
            adresaci << QStringLiteral("z1@example.pl");
        for (const QString& k : {skrzynka, skrzynka2})
            for (const QString& n : QDir(k).entryList({QStringLiteral("*.json")})) {
                QFile j(k + u'/' + n);
                ASSERT_TRUE(j.open(QIODevice::ReadOnly));
                adresaci << QJsonDocument::fromJson(j.readAll()).object().value(QStringLiteral("rcpt_tos")).toVariant().toStringList();
            }
        std::sort(adresaci.begin(), adresaci.end());
        EXPECT_EQ(adresaci, (QStringList{"z0@example.pl", "z1@example.pl", "z2@example.pl"}));
        QStringList statusy;
        for (const int r : id)
            statusy << W(QStringLiteral("select POTW_SMS || '/' || POTW_EMAIL from Schedules where IDREZ=?"), {r}).toString();
        EXPECT_EQ(statusy, p.statusy);
        // The list shows the caught channel as unknown, and a run leaves it alone.
        const auto lista = Lista(dzien);
        // Row 1 is the one the kill caught, as Lista sorts by id.
        ASSERT_EQ(lista.size(), 3);
        EXPECT_EQ(p.kiedy == SerwerTrzymaEmail ? lista.at(1).statusEmail : lista.at(1).statusSMS, QStringLiteral("?"));
    }
}

}  // namespace

// E-mails the server refuses are counted in the closing message, each with the server's reason; an e-mail the
// user cut off with "Przerwij", and every one after it, stays pending (not "błąd") and the run says it was stopped.
TEST_F(Powiadomienia, OdmowyEmailPoliczoneAPrzerwaneNiewyslane)
{
    const QString powod = QStringLiteral("Serwer poczty odrzucił adres odbiorcy (kod 550): „5.1.1 User unknown”.");
    struct Przypadek {
        const char* opis;
        enum { Nie, PrzyEmailu, PrzySMS } przerwij;  // when the user presses "Przerwij": during the second row's ...
        QList<int> statusy;
        QStringList wyslane;
    };
    // Only the e-mail status is compared. A refusal marks its own row and the run goes on to m2; a
    // stop leaves its own row and the later ones at "not sent". When the stop comes during the
    // second SMS, the e-mail of that row is not even tried, so m1 is missing from the sent ones.
    const Przypadek przypadki[] = {
        {"refused second", Przypadek::Nie, {mir::kWyslano, mir::kBladWysylania, mir::kWyslano},
         {"m0@example.pl", "m1@example.pl", "m2@example.pl"}},
        {"stopped during the second e-mail", Przypadek::PrzyEmailu, {mir::kWyslano, mir::kNieWyslano, mir::kNieWyslano},
         {"m0@example.pl", "m1@example.pl"}},
        {"stopped during the second SMS", Przypadek::PrzySMS, {mir::kWyslano, mir::kNieWyslano, mir::kNieWyslano},
         {"m0@example.pl"}},
    };
    int pierwszy = 700;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(db().Exec(QStringLiteral("delete from Schedules")));
        const QList<int> id = PacjenciZRezerwacjami(3, pierwszy, "m%1@example.pl", "60400000%1");
        pierwszy += 10;
        bool przerwano = false;
        QStringList wyslane, komunikaty;
        QString zakonczenie;
        mir::KanalyPowiadomien k;
        // Fails for the second row only, and only in the case stopped during an SMS. The flag is
        // set before returning, because the run asks `przerwano` after the failure.
        k.wyslijSMS = [&](const QString& numer, const QString&, QString& blad) {
            if (numer != QLatin1String("604000001") || p.przerwij != Przypadek::PrzySMS)
                return 0;
            przerwano = true;
            blad = QStringLiteral("Połączenie przerwano na żądanie użytkownika.");
            return -1;
        };
        k.wyslijEmail = [&](const mir::WierszPowiadomienia& w, const QString&) {
            wyslane << w.email;
            if (w.email != QLatin1String("m1@example.pl"))
                return 1;
            // The refused and the interrupted e-mail both return -2. The run can tell them apart
            // only through `przerwano`, which is why this is set before the return: false leads to
            // "błąd", true leaves the row pending.
            przerwano = p.przerwij == Przypadek::PrzyEmailu;
            return -2;
        };
        k.bladEmail = [&] { return przerwano ? QStringLiteral("Połączenie przerwano na żądanie użytkownika.") : powod; };
        k.przerwano = [&] { return przerwano; };
        k.komunikat = [&](const QString& t) { komunikaty << t; };
        k.zakonczenie = [&](const QString& t) { zakonczenie = t; };
        const auto wiersze = Lista(QDate(2026, 3, 11));
        // SMS are switched on only for the case that stops during one; the other two send e-mails
        // alone.
        mir::WyslijPowiadomienia(db(), wiersze, p.przerwij == Przypadek::PrzySMS, true, QStringLiteral("SMS"), QStringLiteral("E-mail"), k);
        EXPECT_EQ(wyslane, p.wyslane);
        QList<int> statusy;
        for (const int r : id)
            statusy << W(QStringLiteral("select POTW_EMAIL from Schedules where IDREZ=?"), {r}).toInt();
        EXPECT_EQ(statusy, p.statusy);
        // Only the SMS's own failure is shown on its own.
        EXPECT_EQ(komunikaty.size(), p.przerwij == Przypadek::PrzySMS ? 1 : 0) << komunikaty.join(u'|').toStdString();
        if (p.przerwij != Przypadek::Nie) {
            EXPECT_TRUE(zakonczenie.startsWith(QStringLiteral("Wysyłanie powiadomień przerwano."))) << zakonczenie.toStdString();
            // The e-mail cut off by the user must not be listed among those the server refused.
            EXPECT_FALSE(zakonczenie.contains(QStringLiteral("odrzucił"))) << zakonczenie.toStdString();
        } else {
            const mir::WierszPowiadomienia& w = wiersze.at(1);
            // The whole closing text is compared: the count, then one line for the refused row
            // with its name, date and address, and the server's reason at the end.
            EXPECT_EQ(zakonczenie, QStringLiteral("Zakończono wysyłanie powiadomień.\n\nNie wysłano "
                                                  "powiadomień e-mail: 1 (na liście mają stan „błąd”):\n– „%1” z %2 "
                                                  "(m1@example.pl): ")
                                           .arg(w.nazwa, w.dataWizyty) +
                                       powod);
        }
    }
}

// "Przerwij" pressed while the first row's SMS is under way, over the stand-in gateway and a local aiosmtpd, as the
// window runs it: before any of the request left (the gateway's address takes the connection and never answers its
// handshake) the SMS stays pending, not "błąd", and the next run sends it; once the gateway holds the request its
// outcome is unknown ("?"), and the next run does not send it again. Either way the row's e-mail stays untried.
TEST_F(Powiadomienia, SMSPrzerwanyNiewyslanyLubNieznany)
{
    testsiec::Certyfikat cert;
    ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("lokalny"), cert));
    struct Przypadek {
        const char* opis;
        bool bramkaMilczy;         // the first run's gateway takes the connection and says nothing
        QStringList poPrzerwaniu;  // SMS/e-mail of both rows after the stopped run
        QStringList poNastepnym;   // ... after the next one
    };
    // The same press of the button ends in two ways. With no request out, the first row goes back
    // to "0/0" and the next run sends both its messages. With the request at the gateway the SMS
    // stays at 2, and the next run adds only the e-mail, hence "2/1".
    const Przypadek przypadki[] = {
        {"stopped before the request left", true, {"0/0", "0/0"}, {"1/1", "1/1"}},
        {"stopped while the gateway holds the request", false, {"2/0", "0/0"}, {"2/1", "1/1"}},
    };
    const QDate dzien(2026, 3, 11);
    int pierwszy = 950;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString katalog = tmp.filePath(QStringLiteral("przerwany%1").arg(pierwszy));
        const QString skrzynka = katalog + QStringLiteral("/skrzynka");
        ASSERT_TRUE(QDir().mkpath(skrzynka));
        const QString dziennik = katalog + QStringLiteral("/dziennik.jsonl");
        // Both servers stay up for the two runs of a case, so the gateway's log covers them
        // together.
        testsiec::SerwerPythona smtp, sms;
        ASSERT_TRUE(smtp.Uruchom(QStringLiteral(MIR_TESTS_DIR "/data/net/fixtures/smtp_serwer.py"),
                                 {"--tryb", "starttls", "--cert", cert.cert, "--key", cert.klucz, "--katalog", skrzynka}))
            << smtp.blad().toStdString();
        // Where the first run reaches the gateway, the gateway holds its first request.
        ASSERT_TRUE(sms.Uruchom(QStringLiteral(MIR_TESTS_DIR "/messaging/fake_sms.py"),
                                QStringList{"--cert", cert.cert, "--key", cert.klucz, "--dziennik", dziennik, "--tryb",
                                            katalog + "/tryb.txt", "--uzytkownik", "gabinet", "--haslo", "Tajne-haslo1"} +
                                    (p.bramkaMilczy ? QStringList{} : QStringList{"--wstrzymaj", "1"})))
            << sms.blad().toStdString();
        // The system completes the TCP connection for a listening socket, but nothing here ever
        // reads from it or writes to it, so the client's TLS handshake gets no answer and no
        // request can be sent.
        QTcpServer milczacy;
        ASSERT_TRUE(milczacy.listen(QHostAddress::LocalHost));
        ASSERT_TRUE(db().Exec(QStringLiteral("delete from Schedules")));
        const QList<int> id = PacjenciZRezerwacjami(2, pierwszy, "s%1@example.pl", "60500000%1");
        pierwszy += 10;
        const auto statusy = [&] {
            QStringList s;
            for (const int r : id)
                s << W(QStringLiteral("select POTW_SMS || '/' || POTW_EMAIL from Schedules where IDREZ=?"), {r}).toString();
            return s;
        };

        // "Przerwij" once the request is where the case wants it and the run's window is up.
        bool nacisniety = false;
        // The run below is called on this thread and blocks it, so the ticks come only while the
        // run itself handles events as it waits for the network.
        QTimer tury;
        QObject::connect(&tury, &QTimer::timeout, [&] {
            // Nothing is pressed until the run is where the case needs it: a connection waiting at
            // the silent server, or the gateway's file saying that it holds the request. Pressed
            // earlier, the button would stop the run in some other state.
            if (nacisniety || (!p.bramkaMilczy && !QFile::exists(dziennik + QStringLiteral(".wstrzymano"))) ||
                (p.bramkaMilczy && !milczacy.hasPendingConnections()))
                return;
            // Stays false when there was nothing to press yet, and the next tick, 20 ms later,
            // tries again.
            nacisniety = wspolne::NacisnijPrzerwij();
        });
        tury.start(20);
        QStringList komunikaty;
        {
            // Lives only for the first run, in its own block; the second run is made without it.
            mir::siec::ZadanieSieci zadanie(QStringLiteral("Wysyłanie powiadomień…"));
            // Only the gateway's port differs between the cases: the silent server or the real
            // one. False means that the run did not go through.
            EXPECT_FALSE(przebieg_powiadomien::PrzebiegPrzezSerwery(
                db(), dzien, {smtp.port(), p.bramkaMilczy ? int(milczacy.serverPort()) : sms.port(), cert.cert},
                komunikaty));
        }
        tury.stop();
        // Without a press, the statuses below would describe a finished run, so this is checked
        // first and shows what the run reported.
        ASSERT_TRUE(nacisniety) << "the run ended before it could be stopped: " << komunikaty.join(u'|').toStdString();
        EXPECT_EQ(statusy(), p.poPrzerwaniu);
        ASSERT_FALSE(komunikaty.isEmpty());
        EXPECT_TRUE(komunikaty.last().startsWith(QStringLiteral("Wysyłanie powiadomień przerwano.")))
            << komunikaty.last().toStdString();

        komunikaty.clear();
        // In both cases this run goes to the answering gateway, and it must go through to the end.
        EXPECT_TRUE(przebieg_powiadomien::PrzebiegPrzezSerwery(db(), dzien, {smtp.port(), sms.port(), cert.cert},
                                                                komunikaty))
            << komunikaty.join(u'|').toStdString();
        EXPECT_EQ(statusy(), p.poNastepnym);
        // Each SMS reached the gateway once, the held one included.
        std::map<QString, int> smsNaNumer;
        QFile f(dziennik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QByteArray& linia : f.readAll().split('\n'))
            if (const QJsonObject z = QJsonDocument::fromJson(linia).object();
                z.value(QStringLiteral("sciezka")).toString() == QLatin1String("/sms.do"))
                ++smsNaNumer[z.value(QStringLiteral("wartosci")).toObject().value(QStringLiteral("to")).toString()];
        // In the silent case both requests come from the second run. In the other, the first
        // number was logged by the stopped run, so sending it again would make its count 2.
        EXPECT_EQ(smsNaNumer, (std::map<QString, int>{{QStringLiteral("605000000"), 1}, {QStringLiteral("605000001"), 1}}));
    }
}
