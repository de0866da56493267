// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The calendar commands' work without the window: lengths, captions of notes, the delete of an empty group
// reservation and the move of a remembered reservation, read back with the sqlcipher tool.
#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include "calendar/PoleceniaKalendarza.h"
#include "calendar/ZapisRezerwacji.h"
#include "common/BazaZSzablonu.h"
#include "common/SqlcipherCli.h"
#include "common/UruchomProgram.h"
#include "data/util/DataCzas.h"
#include "data/db/DbConnection.h"

using namespace mir;

namespace {

// The same key opens the copy in SetUp, the second connection of the length test and the sqlcipher
// tool in Cli, so all of them can read the one file.
const QByteArray kKlucz = QByteArrayLiteral("klucz-polecen");

// The boundary lies at half a minute: 44 min 30 s gives 45, while one second less gives 44. Below
// zero it mirrors, so -30 s gives -1 and -29 s gives 0; plain truncation or rounding up would fail
// one side or the other.
TEST(PoleceniaKalendarza, LengthsRoundToWholeMinutesHalvesAwayFromZero)
{
    const QDateTime od(QDate(2026, 3, 11), QTime(10, 0), Qt::UTC);
    struct Przypadek {
        int sekundy;
        int minuty;
    };
    const Przypadek przypadki[] = {{45 * 60, 45}, {44 * 60 + 30, 45}, {44 * 60 + 29, 44}, {29, 0}, {30, 1},
                                   {-30, -1},     {-29, 0},           {0, 0}};
    for (const Przypadek& c : przypadki)
        EXPECT_EQ(MinutyRezerwacji(od, od.addSecs(c.sekundy)), c.minuty) << c.sekundy;
    // An invalid start has no length to measure, and the result is 0 rather than an error.
    EXPECT_EQ(MinutyRezerwacji(QDateTime(), od), 0);
}

// Each line of the note gets its own CR LF, the last one too, and only then is the whole cut to 50
// characters. The cut knows nothing of line ends, so it may fall inside the pair.
TEST(PoleceniaKalendarza, CaptionOfANoteEndsEveryLineAndFitsTheColumn)
{
    const QString dlugi(70, QLatin1Char('x'));
    struct Przypadek {
        QStringList tekst;
        QString tytul;
    };
    // The last two cases sit on the limit: 48 letters and CR LF make exactly 50 and stay whole,
    // while 49 letters make 51, so the LF is lost and a lone CR remains. A line of 70 letters
    // loses its ending altogether, and an empty list gives an empty caption with no line end.
    const Przypadek przypadki[] = {
        {{QStringLiteral("Zadzwonić")}, QStringLiteral("Zadzwonić\r\n")},
        {{QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("a\r\nb\r\n")},
        {{}, QString()},
        {{dlugi}, dlugi.left(50)},
        {{QString(48, QLatin1Char('y'))}, QString(48, QLatin1Char('y')) + QStringLiteral("\r\n")},
        {{QString(49, QLatin1Char('y'))}, QString(49, QLatin1Char('y')) + QStringLiteral("\r")},
    };
    for (const Przypadek& c : przypadki) {
        EXPECT_EQ(TytulBezOsoby(c.tekst), c.tytul) << c.tekst.join(QLatin1Char('|')).toStdString();
        EXPECT_LE(TytulBezOsoby(c.tekst).size(), DlugoscTematu);
    }
    EXPECT_EQ(TytulNowejGrupowej(8), QStringLiteral("Max - 8"));
}

// Four days from 30 March run over the end of the month, so the day numbers must go 30, 31, 01, 02
// and not count on to 33.
TEST(PoleceniaKalendarza, PrintDaysFromTheFirstDay)
{
    const QStringList dni = DniWydruku(QDate(2026, 3, 30), 4);
    // Fatal on purpose: the loop below indexes both lists by the size of dni, and a longer list
    // would read past the end of oczekiwane.
    ASSERT_EQ(dni.size(), 4);
    // The pattern fixes only the shape: a word, a two-digit day, a word in brackets and a
    // four-digit year. The words themselves are left open, so the check does not hang on the
    // language they are written in.
    const QRegularExpression wzor(QStringLiteral("^\\S+ (\\d\\d) \\(\\S+\\), (\\d{4})$"));
    const QStringList oczekiwane{QStringLiteral("30"), QStringLiteral("31"), QStringLiteral("01"), QStringLiteral("02")};
    for (int i = 0; i < dni.size(); ++i) {
        const QRegularExpressionMatch m = wzor.match(dni.at(i));
        ASSERT_TRUE(m.hasMatch()) << dni.at(i).toStdString();
        EXPECT_EQ(m.captured(1), oczekiwane.at(i));
        EXPECT_EQ(m.captured(2), QStringLiteral("2026"));
    }
    // 30 March and 1 April must differ in their first word, which shows that it follows the date
    // and is not taken once from the first day.
    EXPECT_NE(dni.at(0).section(QLatin1Char(' '), 0, 0), dni.at(2).section(QLatin1Char(' '), 0, 0));
    EXPECT_TRUE(DniWydruku(QDate(2026, 3, 30), 0).isEmpty());
}

// Every test gets a fresh temporary directory with its own encrypted copy of the template
// database, so rows and ids do not carry over from one test to the next. The helpers put rows in
// by plain SQL, past the commands under test, and Cli reads the result back outside the program's
// connection.
class BazaPolecen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // database that did not open.
        ASSERT_TRUE(m_katalog.isValid());
        QString blad;
        ASSERT_TRUE(wspolne::OtworzKopieWzorca(db, Plik(), kKlucz, &blad)) << blad.toStdString();
    }
    QString Plik() const { return m_katalog.filePath(QStringLiteral("mirovel.db")); }
    // Patient 7, the subject, the notes and status 2 are the same in every row, and the move test
    // compares them literally afterwards; a change here must be repeated in its expected text. The
    // returned number is used by the tests as IDREZ. A rezI other than 0 is given for a
    // reservation that the move must refuse as Internetowa.
    int Rezerwacja(const QString& klucz, int st, const QDateTime& od, const QDateTime& doCzasu, int rezI = 0)
    {
        return wspolne::WstawWiersz(
            db,
            QStringLiteral("INSERT INTO Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, "
                           "NOTES, status, REZ_I) VALUES (?,?,7,?,?,'Kowalski Jan','USG\r\n',2,?)"),
            {klucz, st, DataCzasNaIso(od), DataCzasNaIso(doCzasu), rezI});
    }
    // One row in rez_grupa is what makes a group reservation occupied for UsunPustaGrupowa.
    void Uczestnik(int idRez, int pacjent)
    {
        wspolne::Wykonaj(db, QStringLiteral("INSERT INTO rez_grupa (IDREZ_S, IDPAC_K, liczba) VALUES (?,?,1)"),
                         {idRez, pacjent});
    }
    // The connection is closed while the tool has the file and opened again with the same key
    // afterwards, so a test can go on using db after the call. The output is trimmed, so expected
    // texts carry no final line break. The checks are EXPECT because gtest's ASSERT macros cannot
    // be used in a function that returns a value.
    QString Cli(const QByteArray& sql)
    {
        db.Close();
        const wspolne::WynikProgramu w =
            wspolne::SqlcipherZKluczem(Plik(), kKlucz, wspolne::ZaladujRozszerzenie() + sql);
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        QString blad;
        EXPECT_TRUE(db.Open(Plik(), kKlucz, false, &blad)) << blad.toStdString();
        return QString::fromUtf8(w.wyjscie.trimmed());
    }
    // Only the day is given; the month is March 2026 throughout, which keeps the expected texts in
    // the tests short.
    static QDateTime Czas(int d, int h, int m = 0, int s = 0)
    {
        return DataCzasScienny(QDate(2026, 3, d), QTime(h, m, s));
    }

    // Declared before db, so it is destroyed after it: members go in reverse order, and the
    // directory is removed only once the connection object is gone.
    QTemporaryDir m_katalog;
    DbConnection db;
};

// Both rows stand at the same station and differ in the one participant, so that row alone
// decides. An id with no reservation, 999, also gives false, the same answer as an occupied one.
// The two selects then show that neither the occupied row nor its participant was touched.
TEST_F(BazaPolecen, AnEmptyGroupReservationGoesAnOccupiedOneStays)
{
    const int pusta = Rezerwacja(QStringLiteral("pusta"), 3, Czas(11, 10), Czas(11, 11));
    const int zajeta = Rezerwacja(QStringLiteral("zajeta"), 3, Czas(11, 12), Czas(11, 13));
    Uczestnik(zajeta, 4);
    EXPECT_TRUE(UsunPustaGrupowa(db, pusta));
    EXPECT_FALSE(UsunPustaGrupowa(db, zajeta));
    EXPECT_FALSE(UsunPustaGrupowa(db, 999));
    EXPECT_EQ(Cli("select KEYFIELD from Schedules; select count(*) from rez_grupa;"), QStringLiteral("zajeta\n1"));
}

// The 45 minutes from 10:00 to 10:45 are carried to the new start: 12:30 gives an end at 13:15.
// The second row has REZ_I set to 1 and must stay at station 1 with its old times after the
// refusal.
TEST_F(BazaPolecen, MovingKeepsTheLengthAndEverythingElse)
{
    const int id = Rezerwacja(QStringLiteral("{A}"), 1, Czas(11, 10), Czas(11, 10, 45));
    const int obca = Rezerwacja(QStringLiteral("{B}"), 1, Czas(11, 14), Czas(11, 15), 1);
    EXPECT_EQ(PrzeniesRezerwacje(db, id, 2, Czas(12, 12, 30)), WynikPrzeniesienia::Przeniesiona);
    EXPECT_EQ(PrzeniesRezerwacje(db, obca, 2, Czas(12, 8)), WynikPrzeniesienia::Internetowa);
    EXPECT_EQ(PrzeniesRezerwacje(db, 999, 2, Czas(12, 8)), WynikPrzeniesienia::Brak);
    // The notes are read as hex because their CR LF would break the tool's output into extra
    // lines; 5553470D0A is USG followed by CR and LF.
    EXPECT_EQ(Cli("select KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, hex(NOTES), status "
                  "from Schedules order by KEYFIELD;"),
              QStringLiteral("{A}|2|7|2026-03-12 12:30:00|2026-03-12 13:15:00|Kowalski Jan|5553470D0A|2\n"
                             "{B}|1|7|2026-03-11 14:00:00|2026-03-11 15:00:00|Kowalski Jan|5553470D0A|2"));
    // Moved again from where it is now.
    EXPECT_EQ(PrzeniesRezerwacje(db, id, 1, Czas(13, 8)), WynikPrzeniesienia::Przeniesiona);
    // The length is measured on the moved row, 12:30 to 13:15, so the new start at 08:00 ends at
    // 08:45.
    EXPECT_EQ(Cli("select ID_STANOWISKA, STARTTIME, ENDTIME from Schedules where KEYFIELD = '{A}';"),
              QStringLiteral("1|2026-03-13 08:00:00|2026-03-13 08:45:00"));
}

// The reservation remembered for a move was lengthened on another station before it was put down: it keeps the
// length it has then, not the one it had when it was remembered.
TEST_F(BazaPolecen, MovingTakesTheLengthTheRowHasNow)
{
    const int id = Rezerwacja(QStringLiteral("{A}"), 1, Czas(11, 10), Czas(11, 10, 45));
    DbConnection b;  // station B
    QString blad;
    ASSERT_TRUE(b.Open(Plik(), kKlucz, false, &blad)) << blad.toStdString();
    // The row now lasts 90 minutes instead of 45, written through a separate connection so that db
    // has no part in the change. A move by the remembered length would end at 12:45; the expected
    // end is 13:30.
    ASSERT_TRUE(b.Exec(QStringLiteral("update Schedules set ENDTIME = '2026-03-11 11:30:00' where IDREZ = ?"), {id}));
    b.Close();
    EXPECT_EQ(PrzeniesRezerwacje(db, id, 2, Czas(12, 12)), WynikPrzeniesienia::Przeniesiona);
    EXPECT_EQ(Cli("select ID_STANOWISKA, STARTTIME, ENDTIME from Schedules;"),
              QStringLiteral("2|2026-03-12 12:00:00|2026-03-12 13:30:00"));
}

// Rows of older versions, imports and outside tools hold their times in every form the program's reader takes.
// Each is moved, resized, moved elsewhere and edited by the time the program reads in it, and each row stays
// editable after: never an end SQLite's own date functions make of a day number or of "dd-MM-yyyy", and never
// a refusal for a change nobody made.
TEST_F(BazaPolecen, EveryStoredFormOfTimeIsChangedByTheTimeTheProgramReadsInIt)
{
    const QDateTime dziewiata = Czas(11, 9), polnoc = Czas(11, 0);
    struct Forma {
        const char* opis;
        QVariant od, doCzasu;
        QDateTime poczatek;  // as the program reads it
    };
    // Each form describes a reservation of 45 minutes, so one length check serves them all. The
    // half second stands at both ends and cancels out. Midnight is used where the start holds no
    // time of day; there the cast to qint64 loses nothing and stores the day number as an integer.
    const Forma formy[] = {
        {"ISO", QStringLiteral("2026-03-11 09:00:00"), QStringLiteral("2026-03-11 09:45:00"), dziewiata},
        {"ISO bez sekund", QStringLiteral("2026-03-11 09:00"), QStringLiteral("2026-03-11 09:45"), dziewiata},
        {"ISO z T", QStringLiteral("2026-03-11T09:00:00"), QStringLiteral("2026-03-11T09:45:00"), dziewiata},
        {"ułamek sekundy", QStringLiteral("2026-03-11 09:00:00.500"), QStringLiteral("2026-03-11 09:45:00.500"),
         dziewiata.addMSecs(500)},
        {"dd-MM-yyyy hh:mm", QStringLiteral("11-03-2026 09:00"), QStringLiteral("11-03-2026 09:45"), dziewiata},
        {"dd.MM.yyyy hh:mm:ss", QStringLiteral("11.03.2026 09:00:00"), QStringLiteral("11.03.2026 09:45:00"),
         dziewiata},
        {"numer dnia", DataCzasNaDzien(dziewiata), DataCzasNaDzien(Czas(11, 9, 45)), dziewiata},
        {"numer dnia całkowity", qint64(DataCzasNaDzien(polnoc)), DataCzasNaDzien(Czas(11, 0, 45)), polnoc},
        {"sama data", QStringLiteral("2026-03-11"), QStringLiteral("2026-03-11 00:45"), polnoc},
    };
    const QDateTime gdzie = Czas(12, 10, 30);
    // The values index nazwy in the trace text, so the two lists must keep the same order.
    enum Zmiana { Notatki, Rozciagniecie, Przesuniecie, PrzesuniecieIRozciagniecie, Przeniesienie };
    const char* nazwy[] = {"notatki", "rozciągnięcie", "przesunięcie", "przesunięcie i rozciągnięcie",
                           "przeniesienie"};
    // Runs on through both loops, so the 45 rows, nine forms by five changes, get different
    // KEYFIELD values in the one database.
    int n = 0;
    for (const Forma& f : formy) {
        for (const Zmiana z : {Notatki, Rozciagniecie, Przesuniecie, PrzesuniecieIRozciagniecie, Przeniesienie}) {
            SCOPED_TRACE(std::string(f.opis) + " / " + nazwy[z]);
            const int id = wspolne::WstawWiersz(
                db,
                QStringLiteral("INSERT INTO Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, "
                               "SUBJECT, NOTES, status) VALUES (?,1,7,?,?,'Kowalski Jan','USG',2)"),
                {QStringLiteral("{%1}").arg(++n), f.od, f.doCzasu});
            PolaRezerwacji odczyt;
            ASSERT_TRUE(OdczytajPolaRezerwacji(db, id, odczyt));
            // The reading is checked before anything is changed; if it were wrong, the later
            // comparisons would blame the write for it.
            ASSERT_EQ(odczyt.Poczatek, f.poczatek);
            ASSERT_EQ(odczyt.Dlugosc, 45 * 60);
            // Starting from a copy means that only the fields set below differ from odczyt, and
            // ZapiszZmianyRezerwacji is given just those as the user's change.
            PolaRezerwacji nowe = odczyt;
            QDateTime poczatek = f.poczatek;
            qint64 dlugosc = odczyt.Dlugosc;
            if (z == Notatki)
                nowe.Notatki = QStringLiteral("USG jamy brzusznej");
            if (z == Rozciagniecie || z == PrzesuniecieIRozciagniecie)
                nowe.Dlugosc = dlugosc = 90 * 60;
            if (z == Przesuniecie || z == PrzesuniecieIRozciagniecie || z == Przeniesienie)
                nowe.Poczatek = poczatek = gdzie;
            // The move elsewhere goes through PrzeniesRezerwacje and also changes the station to
            // 2; the other four changes are saves at station 1 that compare what was read with
            // what is wanted.
            if (z == Przeniesienie) {
                ASSERT_EQ(PrzeniesRezerwacje(db, id, 2, gdzie), WynikPrzeniesienia::Przeniesiona);
            } else {
                const WynikZapisuRezerwacji w = ZapiszZmianyRezerwacji(db, id, odczyt, nowe);
                ASSERT_EQ(w.Wynik, WynikZapisuRezerwacji::Zapisano) << w.Blad.toStdString();
            }
            // The end as written, to the second, from the time read and the length kept or given.
            const QString koniec = db.Scalar(QStringLiteral("select ENDTIME from Schedules where IDREZ = ?"), {id})
                                       .toString();
            // With only the notes changed, the end must keep its stored form, so 11-03-2026 09:45
            // is not rewritten as ISO. Any other change writes ISO: a stretch from 09:00 to 90
            // minutes ends at 10:30:00, a shift to 10:30 with the old 45 minutes ends at 11:15:00.
            EXPECT_EQ(koniec.toStdString(),
                      (z == Notatki ? f.doCzasu.toString() : DataCzasNaIso(poczatek.addSecs(dlugosc))).toStdString());
            PolaRezerwacji teraz;
            ASSERT_TRUE(OdczytajPolaRezerwacji(db, id, teraz));
            EXPECT_EQ(DataCzasNaIso(teraz.Poczatek).toStdString(), DataCzasNaIso(poczatek).toStdString());
            EXPECT_EQ(teraz.IdStanowiska, z == Przeniesienie ? 2 : 1);
            // The row stays the user's to change: the next save from what is read now is written.
            PolaRezerwacji dalej = teraz;
            // The start moves by a quarter of an hour and the length is left alone, so the state
            // handed back in Teraz must show the new start with the same length.
            dalej.Poczatek = teraz.Poczatek.addSecs(15 * 60);
            dalej.Notatki = QStringLiteral("Kontrola");
            const WynikZapisuRezerwacji w = ZapiszZmianyRezerwacji(db, id, teraz, dalej);
            EXPECT_EQ(w.Wynik, WynikZapisuRezerwacji::Zapisano) << w.Blad.toStdString();
            EXPECT_EQ(DataCzasNaIso(w.Teraz.Poczatek).toStdString(), DataCzasNaIso(dalej.Poczatek).toStdString());
            EXPECT_EQ(w.Teraz.Dlugosc, teraz.Dlugosc);
        }
    }
}

// A time the program cannot read is never replaced by one made up from it: the change of the term is refused
// with its reason and the row keeps what it held; the rest of the row is still the user's to change.
TEST_F(BazaPolecen, ATimeTheProgramCannotReadIsRefusedNotGuessed)
{
    struct Forma {
        const char* opis;
        QVariant od, doCzasu;
    };
    // One end at a time is unreadable or missing while the other is good, so a readable start does
    // not excuse the end, nor the other way round.
    const Forma formy[] = {
        {"początek", QStringLiteral("jutro 9:00"), QStringLiteral("2026-03-11 09:45:00")},
        {"koniec", QStringLiteral("2026-03-11 09:00:00"), QStringLiteral("11/03/2026 09:45")},
        {"brak końca", QStringLiteral("2026-03-11 09:00:00"), QVariant()},
    };
    int n = 0;
    for (const Forma& f : formy) {
        SCOPED_TRACE(f.opis);
        const int id = wspolne::WstawWiersz(
            db,
            QStringLiteral("INSERT INTO Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, "
                           "NOTES, status) VALUES (?,1,7,?,?,'Kowalski Jan','USG',2)"),
            {QStringLiteral("{%1}").arg(++n), f.od, f.doCzasu});
        // Reads the row anew at each call. In SQL a NULL joined with || makes the whole text NULL,
        // so without coalesce the case with no end would compare nothing.
        const auto wiersz = [&] {
            return db.Scalar(QStringLiteral("select ID_STANOWISKA || '|' || coalesce(STARTTIME, 'NULL') || '|' || "
                                            "coalesce(ENDTIME, 'NULL') from Schedules where IDREZ = ?"),
                             {id})
                .toString();
        };
        const QString przed = wiersz();
        PolaRezerwacji odczyt;
        // Reading the row must succeed even with a bad time in it; otherwise the notes could not
        // be edited at the end of the test.
        ASSERT_TRUE(OdczytajPolaRezerwacji(db, id, odczyt));
        PolaRezerwacji nowe = odczyt;
        nowe.Poczatek = Czas(12, 10);
        nowe.Dlugosc = 30 * 60;
        WynikZapisuRezerwacji w = ZapiszZmianyRezerwacji(db, id, odczyt, nowe);
        EXPECT_EQ(w.Wynik, WynikZapisuRezerwacji::Niezapisana);
        EXPECT_EQ(w.Blad.toStdString(), kCzasRezerwacjiNieczytelny.toStdString());
        // Back to what was read, so that this attempt changes the length alone. The first one
        // changed start and length together, even giving a complete new term, and was refused as
        // well.
        nowe = odczyt;
        nowe.Dlugosc = 30 * 60;
        w = ZapiszZmianyRezerwacji(db, id, odczyt, nowe);
        EXPECT_EQ(w.Wynik, WynikZapisuRezerwacji::Niezapisana);
        EXPECT_EQ(w.Blad.toStdString(), kCzasRezerwacjiNieczytelny.toStdString());
        EXPECT_EQ(PrzeniesRezerwacje(db, id, 2, Czas(12, 10)), WynikPrzeniesienia::NieczytelnyCzas);
        // Checked after all three refusals, two saves and a move, so a partial write by any of
        // them, such as the station alone, would show.
        EXPECT_EQ(wiersz().toStdString(), przed.toStdString());
        nowe = odczyt;
        nowe.Notatki = QStringLiteral("Kontrola");
        EXPECT_EQ(ZapiszZmianyRezerwacji(db, id, odczyt, nowe).Wynik, WynikZapisuRezerwacji::Zapisano);
    }
}

}  // namespace
