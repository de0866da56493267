// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The calendar commands' work without the window: lengths, captions of notes, the delete of an empty group
// reservation and the move of a remembered reservation, read back with the sqlcipher tool.
#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include "calendar/PoleceniaKalendarza.h"
#include "common/BazaZSzablonu.h"
#include "common/SqlcipherCli.h"
#include "common/UruchomProgram.h"
#include "data/util/DataCzas.h"
#include "data/db/DbConnection.h"

using namespace mir;

namespace {

const QByteArray kKlucz = QByteArrayLiteral("klucz-polecen");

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
    EXPECT_EQ(MinutyRezerwacji(QDateTime(), od), 0);
}

TEST(PoleceniaKalendarza, CaptionOfANoteEndsEveryLineAndFitsTheColumn)
{
    const QString dlugi(70, QLatin1Char('x'));
    struct Przypadek {
        QStringList tekst;
        QString tytul;
    };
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

TEST(PoleceniaKalendarza, PrintDaysFromTheFirstDay)
{
    const QStringList dni = DniWydruku(QDate(2026, 3, 30), 4);
    ASSERT_EQ(dni.size(), 4);
    const QRegularExpression wzor(QStringLiteral("^\\S+ (\\d\\d) \\(\\S+\\), (\\d{4})$"));
    const QStringList oczekiwane{QStringLiteral("30"), QStringLiteral("31"), QStringLiteral("01"), QStringLiteral("02")};
    for (int i = 0; i < dni.size(); ++i) {
        const QRegularExpressionMatch m = wzor.match(dni.at(i));
        ASSERT_TRUE(m.hasMatch()) << dni.at(i).toStdString();
        EXPECT_EQ(m.captured(1), oczekiwane.at(i));
        EXPECT_EQ(m.captured(2), QStringLiteral("2026"));
    }
    EXPECT_NE(dni.at(0).section(QLatin1Char(' '), 0, 0), dni.at(2).section(QLatin1Char(' '), 0, 0));
    EXPECT_TRUE(DniWydruku(QDate(2026, 3, 30), 0).isEmpty());
}

class BazaPolecen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_katalog.isValid());
        QString blad;
        ASSERT_TRUE(wspolne::OtworzKopieWzorca(db, Plik(), kKlucz, &blad)) << blad.toStdString();
    }
    QString Plik() const { return m_katalog.filePath(QStringLiteral("mirovel.db")); }
    int Rezerwacja(const QString& klucz, int st, const QDateTime& od, const QDateTime& doCzasu, int rezI = 0)
    {
        return wspolne::WstawWiersz(
            db,
            QStringLiteral("INSERT INTO Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, "
                           "NOTES, status, REZ_I) VALUES (?,?,7,?,?,'Kowalski Jan','USG\r\n',2,?)"),
            {klucz, st, DataCzasNaIso(od), DataCzasNaIso(doCzasu), rezI});
    }
    void Uczestnik(int idRez, int pacjent)
    {
        wspolne::Wykonaj(db, QStringLiteral("INSERT INTO rez_grupa (IDREZ_S, IDPAC_K, liczba) VALUES (?,?,1)"),
                         {idRez, pacjent});
    }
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
    static QDateTime Czas(int d, int h, int m = 0, int s = 0)
    {
        return DataCzasScienny(QDate(2026, 3, d), QTime(h, m, s));
    }

    QTemporaryDir m_katalog;
    DbConnection db;
};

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

TEST_F(BazaPolecen, MovingKeepsTheLengthAndEverythingElse)
{
    const int id = Rezerwacja(QStringLiteral("{A}"), 1, Czas(11, 10), Czas(11, 10, 45));
    const int obca = Rezerwacja(QStringLiteral("{B}"), 1, Czas(11, 14), Czas(11, 15), 1);
    EXPECT_EQ(PrzeniesRezerwacje(db, id, 2, Czas(12, 12, 30)), WynikPrzeniesienia::Przeniesiona);
    EXPECT_EQ(PrzeniesRezerwacje(db, obca, 2, Czas(12, 8)), WynikPrzeniesienia::Internetowa);
    EXPECT_EQ(PrzeniesRezerwacje(db, 999, 2, Czas(12, 8)), WynikPrzeniesienia::Brak);
    EXPECT_EQ(Cli("select KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, hex(NOTES), status "
                  "from Schedules order by KEYFIELD;"),
              QStringLiteral("{A}|2|7|2026-03-12 12:30:00|2026-03-12 13:15:00|Kowalski Jan|5553470D0A|2\n"
                             "{B}|1|7|2026-03-11 14:00:00|2026-03-11 15:00:00|Kowalski Jan|5553470D0A|2"));
    // Moved again from where it is now.
    EXPECT_EQ(PrzeniesRezerwacje(db, id, 1, Czas(13, 8)), WynikPrzeniesienia::Przeniesiona);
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
    ASSERT_TRUE(b.Exec(QStringLiteral("update Schedules set ENDTIME = '2026-03-11 11:30:00' where IDREZ = ?"), {id}));
    b.Close();
    EXPECT_EQ(PrzeniesRezerwacje(db, id, 2, Czas(12, 12)), WynikPrzeniesienia::Przeniesiona);
    EXPECT_EQ(Cli("select ID_STANOWISKA, STARTTIME, ENDTIME from Schedules;"),
              QStringLiteral("2|2026-03-12 12:00:00|2026-03-12 13:30:00"));
}

}  // namespace
