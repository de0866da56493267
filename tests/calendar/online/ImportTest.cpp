// The reconciliation of one day's bookings of a station with the internet reservations of a real
// database, read back through the sqlcipher tool: what is inserted, refreshed, kept and deleted, the
// question before an empty answer deletes, and a failure half-way that leaves the table as it was.
#include <gtest/gtest.h>

#include "calendar/ImportRezerwacjiOnline.h"
#include "RezerwacjaTestowa.h"
#include "calendar/listy/BazaList.h"
#include "common/SqlcipherCli.h"
#include "data/util/DataCzas.h"

#include <QtCore/QRegularExpression>

namespace {

using online_test::Booking;
using online_test::kDzien;

class ImportOnline : public listy_test::BazaList {
protected:
    struct Wiersz {
        const char* klucz;
        int stanowisko;
        const char* od;
        const char* doo;
        const char* temat;
        int status;
        int pacjent;
        int internet;
        QVariant idOnline;
        const char* imie;
        const char* nazwisko;
        const char* jednostka;
    };

    void Wstaw(const Wiersz& w)
    {
        E(QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, STARTTIME, ENDTIME, SUBJECT, NOTES, status, "
                         "ID_PACJENTA, REZ_I, REZ_I_ID, REZ_I_STATUS, REZ_I_IMIE, REZ_I_NAZ, REZ_I_MSC, REZ_I_TEL, "
                         "REZ_I_MAIL, Cena) values (?,?,?,?,?,'stara usługa',?,?,?,?,0,?,?,?,'111','x@y.pl',80)"),
          {QString::fromLatin1(w.klucz), w.stanowisko, QString::fromLatin1(w.od), QString::fromLatin1(w.doo),
           QString::fromUtf8(w.temat), w.status, w.pacjent, w.internet, w.idOnline, QString::fromUtf8(w.imie),
           QString::fromUtf8(w.nazwisko), QString::fromUtf8(w.jednostka)});
    }

    /// The station-1 day of 2024-03-05 with its neighbours.
    void Dzien()
    {
        pacjent = Osoba(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
        const QString p = QString::number(pacjent);
        Wstaw({"{A}", 1, "2024-03-05 08:00:00", "2024-03-05 08:30:00", "Stara Anna", 0, -100, 1, 101, "Stara", "Anna", ""});
        Wstaw({"{B}", 1, "2024-03-05 09:00:00", "2024-03-05 09:30:00", "Kowalski Jan (karta)", 1, pacjent, 1, 102,
               "Janek", "Kowal", "Poradnia K"});
        Wstaw({"{C}", 1, "2024-03-05 10:00:00", "2024-03-05 10:30:00", "Zakończona listowana", 2, pacjent, 1, 103, "Z",
               "L", "Poradnia Z"});
        Wstaw({"{D}", 1, "2024-03-05 11:00:00", "2024-03-05 11:30:00", "Zakończona nielistowana", 2, -100, 1, 104, "Z",
               "N", ""});
        Wstaw({"{E}", 1, "2024-03-05 12:00:00", "2024-03-05 12:30:00", "Odwołana", 0, -100, 1, 105, "O", "D", ""});
        Wstaw({"{F}", 2, "2024-03-05 12:00:00", "2024-03-05 12:30:00", "Inne stanowisko", 0, -100, 1, 201, "I", "S", ""});
        Wstaw({"{G}", 1, "2024-03-06 00:00:00", "2024-03-06 00:30:00", "Następny dzień", 0, -100, 1, 202, "N", "D", ""});
        Wstaw({"{H}", 1, "2024-03-05 13:00:00", "2024-03-05 13:30:00", "Zwykła", 0, pacjent, 0, QVariant(), "", "", ""});
        Wstaw({"{I}", 2, "2024-03-01 07:00:00", "2024-03-01 07:30:00", "Przeniesiona", 1, -100, 1, 107, "P", "R", ""});
    }

    /// Every reservation, read by the sqlcipher tool: key|station|start|end|subject|notes|status|patient|REZ_I|
    /// REZ_I_ID|REZ_I_STATUS|first name|surname|unit|phone|mail.
    QStringList Tabela()
    {
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
            plik, Klucz(),
            "select case when length(KEYFIELD) = 38 then 'GUID' else KEYFIELD end, "
            "ID_STANOWISKA, STARTTIME, ENDTIME, SUBJECT, NOTES, status, ID_PACJENTA, REZ_I, REZ_I_ID, REZ_I_STATUS, "
            "REZ_I_IMIE, REZ_I_NAZ, REZ_I_MSC, REZ_I_TEL, REZ_I_MAIL from Schedules order by IDREZ;\n");
        EXPECT_EQ(w.kod, 0) << w.bledy.constData();
        return QString::fromUtf8(w.wyjscie).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    WynikImportuOnline Importuj(const RezerwacjaOnlineItemLista& lista, int idst = 1)
    {
        return ImportujRezerwacjeOnline(*dm, idst, kDzien, lista, [this](int n) {
            pytania << n;
            return odpowiedz;
        });
    }

    int pacjent = 0;
    QList<int> pytania;
    bool odpowiedz = false;
};

}  // namespace

TEST_F(ImportOnline, UzgodnienieDnia)
{
    Dzien();
    const RezerwacjaOnlineItemLista lista = {
        Booking(101, "Anna", "Nowa", "08:15", "08:45", "Konsultacja", "600", "a@n.pl"),
        Booking(102, "Jan", "Kowalski", "09:30", "10:00", "Kontrola", "601", "j@k.pl"),
        Booking(103, "Inna", "Osoba", "10:30", "11:00", "Zmieniona", "602", "i@o.pl"),
        Booking(106, "", "Nowakowska", "14:00", "14:20", "USG", "603", "n@n.pl"),
        Booking(107, "Piotr", "Ruch", "15:00", "15:30", "Przeniesiona usługa", "604", "p@r.pl"),
    };
    const WynikImportuOnline w = Importuj(lista);
    ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
    EXPECT_EQ(w.Liczba, 5);
    EXPECT_TRUE(w.Zapisano);
    EXPECT_TRUE(pytania.isEmpty());

    const QString p = QString::number(pacjent);
    const QStringList oczekiwane = {
        // updated in place: times, person, service; the unit emptied, the key kept
        "{A}|1|2024-03-05 08:15:00|2024-03-05 08:45:00|Anna Nowa|Konsultacja|0|-100|1|101|1|Anna|Nowa||600|a@n.pl",
        // tied to a patient: the patient, its subject and unit stay; the rest refreshed
        "{B}|1|2024-03-05 09:30:00|2024-03-05 10:00:00|Kowalski Jan (karta)|Kontrola|1|" + p +
            "|1|102|1|Jan|Kowalski|Poradnia K|601|j@k.pl",
        // finished and listed: only the mark
        "{C}|1|2024-03-05 10:00:00|2024-03-05 10:30:00|Zakończona listowana|stara usługa|2|" + p +
            "|1|103|1|Z|L|Poradnia Z|111|x@y.pl",
        // finished, not listed: kept
        "{D}|1|2024-03-05 11:00:00|2024-03-05 11:30:00|Zakończona nielistowana|stara usługa|2|-100|1|104|2|Z|N||111|"
        "x@y.pl",
        // {E}, cancelled in the service: gone
        "{F}|2|2024-03-05 12:00:00|2024-03-05 12:30:00|Inne stanowisko|stara usługa|0|-100|1|201|0|I|S||111|x@y.pl",
        "{G}|1|2024-03-06 00:00:00|2024-03-06 00:30:00|Następny dzień|stara usługa|0|-100|1|202|0|N|D||111|x@y.pl",
        "{H}|1|2024-03-05 13:00:00|2024-03-05 13:30:00|Zwykła|stara usługa|0|" + p + "|0||0||||111|x@y.pl",
        // moved in the service to another station's day: refreshed, its station kept
        "{I}|2|2024-03-05 15:00:00|2024-03-05 15:30:00|Piotr Ruch|Przeniesiona usługa|1|-100|1|107|1|Piotr|Ruch||604|"
        "p@r.pl",
        // new: a one-word name is the surname and the whole subject
        "GUID|1|2024-03-05 14:00:00|2024-03-05 14:20:00|Nowakowska|USG|0|-100|1|106|1||Nowakowska||603|n@n.pl",
    };
    EXPECT_EQ(Tabela(), oczekiwane);
    const QString klucz = S(QStringLiteral("select KEYFIELD from Schedules where REZ_I_ID = 106")).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"))
                    .match(klucz)
                    .hasMatch())
        << klucz.toStdString();

    // The same answer again changes nothing further.
    const QStringList po = Tabela();
    ASSERT_TRUE(Importuj(lista).Ok);
    EXPECT_EQ(Tabela(), po);
}

TEST_F(ImportOnline, PustaOdpowiedzPytaPrzedUsunieciem)
{
    Dzien();
    const QStringList przed = Tabela();

    odpowiedz = false;
    WynikImportuOnline w = Importuj({});
    EXPECT_TRUE(w.Ok);
    EXPECT_EQ(w.Liczba, 0);
    EXPECT_FALSE(w.Zapisano);
    EXPECT_EQ(pytania, QList<int>{3});  // A, B and E: the finished ones are never deleted
    EXPECT_EQ(Tabela(), przed);
    EXPECT_EQ(PytanieOUsuniecieRezerwacjiOnline(3),
              "Serwis nie zwrócił żadnych rezerwacji na ten dzień. Czy usunąć 3 rezerwacji internetowych?");

    odpowiedz = true;
    w = Importuj({});
    EXPECT_TRUE(w.Ok);
    EXPECT_TRUE(w.Zapisano);
    EXPECT_EQ(pytania, (QList<int>{3, 3}));
    QStringList klucze;
    for (const QString& wiersz : Tabela())
        klucze << wiersz.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(klucze, (QStringList{"{C}", "{D}", "{F}", "{G}", "{H}", "{I}"}));

    // Nothing left to delete: no question.
    pytania.clear();
    EXPECT_TRUE(Importuj({}).Ok);
    EXPECT_TRUE(pytania.isEmpty());
}

TEST_F(ImportOnline, BladWTrakcieNiczegoNieZmienia)
{
    Dzien();
    // The database refuses the insert of the third booking, after two rows were updated and the day marked.
    E(QStringLiteral("create trigger wstrzymaj before insert on Schedules when NEW.REZ_I_ID = 999 "
                     "begin select raise(abort, 'wstrzymane przez test'); end"));
    const QStringList przed = Tabela();
    const WynikImportuOnline w = Importuj({
        Booking(101, "Anna", "Nowa", "08:15", "08:45", "Konsultacja"),
        Booking(102, "Jan", "Kowalski", "09:30", "10:00", "Kontrola"),
        Booking(999, "Zła", "Rezerwacja", "16:00", "16:30", "X"),
        Booking(106, "", "Nowakowska", "14:00", "14:20", "USG"),
    });
    EXPECT_FALSE(w.Ok);
    EXPECT_TRUE(w.Blad.contains(QStringLiteral("wstrzymane przez test"))) << w.Blad.toStdString();
    EXPECT_EQ(Tabela(), przed);
    EXPECT_FALSE(db().InTransaction());
}

TEST_F(ImportOnline, TekstyDociete)
{
    // The subject is cut to its column; the reader has already cut the person's fields.
    const QString imie = QString(20, QLatin1Char('I')), nazwisko = QString(30, QChar(0x0141));
    ASSERT_TRUE(Importuj({Booking(300, imie, nazwisko, "08:00", "08:10", QString(250, QLatin1Char('u')))}).Ok);
    EXPECT_EQ(S(QStringLiteral("select SUBJECT from Schedules where REZ_I_ID = 300")).toString(),
              (imie + QLatin1Char(' ') + nazwisko).left(50));
    EXPECT_EQ(S(QStringLiteral("select length(NOTES) from Schedules where REZ_I_ID = 300")).toInt(), 250);
}
