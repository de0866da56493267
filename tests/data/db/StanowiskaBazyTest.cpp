// The stations' mark on a database file (ZnacznikBazy), held by every open connection, against a second
// process and other connections of this one; and what a station is told when the file's password was changed
// at another station.
#include "DbTestPomoc.h"

#include "common/StacjaTestowa.h"

#include <QtCore/QFileInfo>

using namespace mirtest;

namespace {

[[maybe_unused]] const int kStacja = wspolne::StacjaJesliZamowiona();

class StanowiskaBazy : public BazaTestowa {};

bool WolnyDoZastapienia(const QString& plik)
{
    mir::ZnacznikBazy z;
    bool zajety = false;
    const bool wolny = z.Zajmij(plik, true, 0, &zajety);
    EXPECT_TRUE(wolny || zajety);  // refused only because it is held
    return wolny;
}

// Who holds the file open, and whether the mark then lets the file be replaced. Connections of one process
// hold their marks independently: closing one leaves another's (a POSIX record lock of the process would have
// gone with it), and a killed process leaves none.
TEST_F(StanowiskaBazy, ZnacznikTrzymanyPrzezKazdePolaczenie)
{
    // `db` of the fixture is open.
    EXPECT_FALSE(WolnyDoZastapienia(plik));
    {
        mir::DbConnection druga;
        ASSERT_TRUE(druga.Open(plik, kKlucz));
        druga.Close();
        EXPECT_FALSE(WolnyDoZastapienia(plik)) << "closing another connection let the fixture's mark go";
    }
    // A second shared mark goes with the first.
    {
        mir::ZnacznikBazy wspolny;
        EXPECT_TRUE(wspolny.Zajmij(plik, false, 0));
    }
    db.Close();
    EXPECT_TRUE(WolnyDoZastapienia(plik));
    EXPECT_FALSE(QFileInfo::exists(mir::ZnacznikBazy::PlikZnacznika(plik)));

    // Another process, idle; then killed.
    wspolne::Stacja stacja;
    ASSERT_TRUE(stacja.Uruchom(plik, kKlucz));
    EXPECT_FALSE(WolnyDoZastapienia(plik));
    stacja.Proces().kill();
    ASSERT_TRUE(stacja.Proces().waitForFinished(10000));
    EXPECT_TRUE(WolnyDoZastapienia(plik));

    // While the file is being replaced, opening it waits and then says why.
    mir::ZnacznikBazy wylaczny;
    ASSERT_TRUE(wylaczny.Zajmij(plik, true, 0));
    wspolne::Stacja czekajaca;
    EXPECT_FALSE(czekajaca.Uruchom(plik, kKlucz));
    czekajaca.Zakoncz();
    wylaczny.Zwolnij();
    ASSERT_TRUE(db.Open(plik, kKlucz));
}

// The password changed at one station: the other station's reads and saves are refused with a text that says
// so, not SQLite's "file is encrypted or is not a database".
TEST_F(StanowiskaBazy, HasloZmienioneNaInnymStanowisku)
{
    DodajPacjenta(QStringLiteral("Nowak"), QStringLiteral("Jan"));
    db.Close();
    wspolne::Stacja stacja;
    ASSERT_TRUE(stacja.Uruchom(plik, kKlucz));
    ASSERT_EQ(stacja.Polecenie(QStringLiteral("czytaj SELECT count(*) FROM kartoteka")), QStringLiteral("ok 1"));
    {
        mir::DbConnection zmieniajaca;
        ASSERT_TRUE(zmieniajaca.Open(plik, kKlucz));
        QString blad;
        ASSERT_TRUE(zmieniajaca.Rekey(QByteArrayLiteral("Inne-Haslo_2"), &blad)) << blad.toStdString();
    }
    for (const char* polecenie : {"zapisz INSERT INTO kartoteka (NAZWISKO) VALUES ('Kowal')",
                                  "czytaj SELECT count(*) FROM kartoteka"}) {
        const QString odpowiedz = stacja.Polecenie(QString::fromUtf8(polecenie));
        EXPECT_TRUE(odpowiedz.startsWith(QLatin1String("blad ")) &&
                    odpowiedz.contains(QStringLiteral("hasło bazy danych zostało zmienione na innym stanowisku")))
            << polecenie << ": " << odpowiedz.toStdString();
    }
    stacja.Zakoncz();
    ASSERT_TRUE(db.Open(plik, QByteArrayLiteral("Inne-Haslo_2")));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT count(*) FROM kartoteka")).toInt(), 1);
}

}  // namespace
