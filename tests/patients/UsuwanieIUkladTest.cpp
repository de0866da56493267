// Deleting a patient, checked by the sqlcipher tool as well; and the visit-window layout file of a station.
#include "BazaWyszukiwania.h"

#include "common/SqlcipherCli.h"
#include "patients/UkladSekcji.h"
#include "patients/UsuwaniePacjenta.h"

#include <QtCore/QTemporaryDir>

using namespace wyszukiwanie_test;

namespace {

// Each test sets up patients through PacjentZKarta and reads the outcome back through Wiersze, so
// the checks look at the database file itself and not at the connection that did the deleting.
class Usuwanie : public BazaWyszukiwania {
protected:
    /// A patient with a result, a loyalty card and two card transactions.
    int PacjentZKarta(const char* nazwisko)
    {
        const int id = Pacjent({nazwisko, "Jan", "", "", "", "", "", "", "", "", "", "", "", 0, 0});
        E(QStringLiteral("insert into wyniki (IDPAC, nazwa, typ) values (?, 'wynik', 2)"), {id});
        const int karta = Wstaw(QStringLiteral("insert into karty (ID_PAC_KAR, K_NUMER) values (?, ?)"),
                                {id, QStringLiteral("K%1").arg(id)});
        // Two transactions on one card, so a whole patient reads as "1|1|1|2" in Wiersze; the last
        // count differs from the others and shows which table it came from.
        for (int punkty : {10, 20})
            E(QStringLiteral("insert into karty_trans (ID_KT_KARTY, ID_KT_PAC, KT_PUNKTY) values (?,?,?)"),
              {karta, id, punkty});
        return id;
    }
    /// Rows of the patient in the four tables, as the sqlcipher tool reads the file: "kartoteka|wyniki|karty|trans".
    QString Wiersze(int id)
    {
        // One arg call fills every %1 with the same id, and the four counts come back joined in a
        // single line, such as "1|1|1|2", that a test can compare whole.
        const QByteArray sql = QStringLiteral("select (select count(*) from kartoteka where IDKARTY=%1) || '|' ||"
                                              " (select count(*) from wyniki where IDPAC=%1) || '|' ||"
                                              " (select count(*) from karty where ID_PAC_KAR=%1) || '|' ||"
                                              " (select count(*) from karty_trans where ID_KT_PAC=%1);\n")
                                   .arg(id)
                                   .toUtf8();
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(Plik(), Klucz(), sql);
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        return QString::fromUtf8(w.wyjscie).trimmed();
    }
};

TEST_F(Usuwanie, ZWizytaOdmowa)
{
    const int id = PacjentZKarta("Zwizytą");
    Wstaw(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY) values (?, '2026-01-01 00:00:00')"), {id});
    EXPECT_EQ(UsunPacjenta(db, id), WynikUsuwaniaPacjenta::MaWizyty);
    EXPECT_EQ(Wiersze(id), QStringLiteral("1|1|1|2"));
}

TEST_F(Usuwanie, BezWizytKartaITransakcjeTez)
{
    const int id = PacjentZKarta("Bezwizyt");
    // A second patient with the same kinds of rows: a delete that forgot its patient condition
    // would empty these counts too.
    const int inny = PacjentZKarta("Inny");
    EXPECT_EQ(UsunPacjenta(db, id), WynikUsuwaniaPacjenta::Usunieto);
    EXPECT_EQ(Wiersze(id), QStringLiteral("0|0|0|0"));
    EXPECT_EQ(Wiersze(inny), QStringLiteral("1|1|1|2"));
}

TEST_F(Usuwanie, AwariaNieUsuwaNiczego)
{
    const int id = PacjentZKarta("Awaria");
    // The last statement fails: the results, cards and transactions deleted before it must come back.
    E(QStringLiteral("create trigger awaria before delete on kartoteka begin select raise(abort, 'awaria'); end"));
    QString blad;
    // The trigger aborts the delete from kartoteka, and its message has to reach the caller
    // through blad. The transaction must also be closed by then, or the connection would stay
    // inside it for later work.
    EXPECT_EQ(UsunPacjenta(db, id, &blad), WynikUsuwaniaPacjenta::Blad);
    EXPECT_TRUE(blad.contains(QStringLiteral("awaria"))) << blad.toStdString();
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(Wiersze(id), QStringLiteral("1|1|1|2"));
}

TEST(UkladSekcji, PlikUkladu)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The QFile is closed when the lambda returns, so the text is on disk before CzytajUkladSekcji
    // opens the path.
    auto plik = [&](const char* nazwa, const char* tekst) {
        const QString p = tmp.filePath(QString::fromLatin1(nazwa));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tekst);
        return p;
    };
    const UkladSekcji domyslny;
    struct P {
        const char* opis;
        QString plik;
        std::array<bool, 5> widoczna;
        std::array<int, 5> wysokosc;
    } przypadki[] = {
        {"brak pliku", tmp.filePath(QStringLiteral("brak.ini")), domyslny.Widoczna, domyslny.Wysokosc},
        {"klucze innego stanowiska", plik("inne.ini", "[Sekcja]\r\n7_0=0\r\n120_1=0\r\n[Height]\r\n7_0=99\r\n"),
         domyslny.Widoczna, domyslny.Wysokosc},
        {"ukryta sekcja z wysokością",
         plik("ukryta.ini", "[sekcja]\r\n12_2=0\r\n12_4=1\r\n[HEIGHT]\r\n12_2=150\r\n12_0=0x40\r\n"),
         {true, true, false, true, true}, {64, -1, 150, -1, -1}},
        {"plik, który nie jest INI", plik("zly.ini", "\x01\x02 binarne śmieci"), domyslny.Widoczna, domyslny.Wysokosc},
    };
    for (const P& p : przypadki) {
        // Keys read as station_section. For station 12, "12_2=0" hides section 2 and "12_0=0x40"
        // gives section 0 a height of 64, while sections without a key keep their defaults.
        // "120_1" belongs to station 120, although it starts with the same digits.
        const UkladSekcji u = CzytajUkladSekcji(p.plik, 12);
        EXPECT_EQ(u.Widoczna, p.widoczna) << p.opis;
        EXPECT_EQ(u.Wysokosc, p.wysokosc) << p.opis;
    }
}

}  // namespace
