// Reading an exchange file (structure, sender, every item checked before anything is stored) and importing
// it into a fixture database in one transaction, read back with the sqlcipher tool.
#include <gtest/gtest.h>

#include "BazaWymiany.h"
#include "PlikTestowy.h"
#include "calendar/WymianaGrafiku.h"

namespace {

using namespace wymiana_test;

// Tests the two halves of an import: reading XML into items, then storing them. Shared helpers
// build items, change single attributes and wrap them into a file; Czytaj reads that file, and the
// Import fixture hands the items to ImportujPozycjeWymiany. Import tests place rows and cards
// first, import, then compare the returned result with what plain SQL reads back. Day numbers
// count from 1899-12-30, so 45363 is 2024-03-12 and adding 1 gives the next day.
constexpr int kWtorek = 45363;  // 2024-03-12

// Reads with NASZA as the receiver's own identifier. Without odmowa the file is meant to be
// readable, so a refusal fails the test here; with odmowa the text is handed over unchecked.
QList<mir::PozycjaWymiany> Czytaj(const QByteArray& xml, QString* odmowa = nullptr)
{
    QList<mir::PozycjaWymiany> p;
    const QString o = mir::CzytajPlikWymiany(xml, QStringLiteral("NASZA"), kDzis, p);
    if (odmowa)
        *odmowa = o;
    else
        EXPECT_EQ(o, QString());
    return p;
}

TEST(CzytajPlikWymiany, RefusesBrokenFilesOwnFilesAndAnyBadItemWhole)
{
    const Atrybuty dobra = Pozycja(QStringLiteral("Gabinet 1"), kWtorek, QStringLiteral("08:00"), QStringLiteral("08:30"),
                                   QStringLiteral("Nowak"), QStringLiteral("Jan"));
    // Puts the spoilt copy between two good items, so the refusal must name position 2, counted
    // from 1, and the good item read before it must not come back.
    const auto zla = [&dobra](const char* atrybut, const char* wartosc) {
        return PlikWymiany({dobra, Zmien(dobra, QLatin1String(atrybut), QLatin1String(wartosc)), dobra});
    };
    const QString blednaPozycja2 = QStringLiteral("Błędne dane w pliku z grafikiem (pozycja 2).");
    struct Przypadek {
        const char* opis;
        QByteArray xml;
        QString odmowa;
    };
    // The good item runs 08:00 to 08:30, so ENDTIME_MINUTA 00 makes the end equal to the start and
    // ENDTIME_GODZ 07 makes it 07:30. Day 49400 is 4037 days after kWtorek; only the end day
    // moves, so the end still follows the start and the row tests the limit on far days alone.
    // Status 8 is one above the 7 accepted in the next test.
    const QList<Przypadek> przypadki = {
        {"not XML", "to nie jest XML", QStringLiteral("Nie można wczytać danych z pliku!")},
        {"cut short", PlikWymiany({dobra}).left(120), QStringLiteral("Nie można wczytać danych z pliku!")},
        {"DOCTYPE with an entity",
         "<?xml version=\"1.0\"?><!DOCTYPE MIR_EXPORT [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
         "<MIR_EXPORT><REZERWACJE/></MIR_EXPORT>",
         QStringLiteral("Nie można wczytać danych z pliku!")},
        {"another root", "<EXPORT><REZERWACJE/></EXPORT>", QStringLiteral("Błędna struktura pliku XML!")},
        {"no REZERWACJE", "<MIR_EXPORT><ITEM/></MIR_EXPORT>", QStringLiteral("Błędna struktura pliku XML!")},
        {"own identifier", PlikWymiany({dobra}, QStringLiteral("NASZA")),
         QStringLiteral("Nie można importować własnych rezerwacji!")},
        {"hour 24", zla("STARTTIME_GODZ", "24"), blednaPozycja2},
        {"minute 60", zla("ENDTIME_MINUTA", "60"), blednaPozycja2},
        {"negative hour", zla("STARTTIME_GODZ", "-1"), blednaPozycja2},
        {"day not a number", zla("STARTTIME_DZIEN", "jutro"), blednaPozycja2},
        {"status not a number", zla("status", "1a"), blednaPozycja2},
        {"status 8", zla("status", "8"), blednaPozycja2},
        {"day eleven years ahead", zla("ENDTIME_DZIEN", "49400"), blednaPozycja2},
        {"day missing", zla("STARTTIME_DZIEN", ""), blednaPozycja2},
        {"end equal to start", zla("ENDTIME_MINUTA", "00"), blednaPozycja2},
        {"end before start", zla("ENDTIME_GODZ", "07"), blednaPozycja2},
    };
    for (const Przypadek& p : przypadki) {
        QString odmowa;
        const QList<mir::PozycjaWymiany> w = Czytaj(p.xml, &odmowa);
        EXPECT_EQ(odmowa, p.odmowa) << p.opis;
        EXPECT_TRUE(w.isEmpty()) << p.opis;
    }
}

TEST(CzytajPlikWymiany, ReadsItemsInOrderAndAcceptsAFileWithoutIdentifier)
{
    // First in the file although it starts later than the next item, so p[0] and p[1] below show
    // file order, not time order.
    Atrybuty a = Pozycja(QStringLiteral("Gabinet 2"), kWtorek, QStringLiteral("23:45"), QStringLiteral("00:15"),
                         QStringLiteral("Nowak"), QStringLiteral("Jan"), QStringLiteral("80010112340"));
    // The visit crosses midnight. With the end day left at kWtorek, 00:15 would come before 23:45
    // and the file would be refused.
    a = Zmien(a, QStringLiteral("ENDTIME_DZIEN"), QString::number(kWtorek + 1));
    a = Zmien(a, QStringLiteral("status"), QStringLiteral("7"));
    const Atrybuty b = Pozycja(QStringLiteral("Gabinet 1"), kWtorek, QStringLiteral("08:05"), QStringLiteral("08:35"),
                               QStringLiteral("Żak"), QStringLiteral("Łucja"));
    QByteArray xml = PlikWymiany({a, b}, QString());
    xml.replace("<ITEM", "<INNY/><ITEM");  // other elements are passed over
    const QList<mir::PozycjaWymiany> p = Czytaj(xml);
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].Stanowisko, QStringLiteral("Gabinet 2"));
    EXPECT_EQ(p[0].Status, 7);
    EXPECT_EQ(mir::DataCzasNaIso(p[0].Poczatek), QStringLiteral("2024-03-12 23:45:00"));
    EXPECT_EQ(mir::DataCzasNaIso(p[0].Koniec), QStringLiteral("2024-03-13 00:15:00"));
    EXPECT_EQ(p[0].Pacjent.value(QStringLiteral("pesel")), QStringLiteral("80010112340"));
    // value() gives an empty string for an absent key too, so the reader may leave the key out or
    // store it blank.
    EXPECT_EQ(p[0].Pacjent.value(QStringLiteral("email")), QString());
    EXPECT_EQ(p[1].Pacjent.value(QStringLiteral("Nazwisko")), QStringLiteral("Żak"));
    EXPECT_EQ(mir::DataCzasNaIso(p[1].Poczatek), QStringLiteral("2024-03-12 08:05:00"));
}

class Import : public BazaWymiany {
protected:
    // Goes through the XML form, so an item the reader refuses fails the test in Czytaj. The last
    // argument ends up in OPERATOR of new cards.
    mir::WynikImportuGrafiku Importuj(const QList<Atrybuty>& pozycje)
    {
        return mir::ImportujPozycjeWymiany(dm, Czytaj(PlikWymiany(pozycje)), stanowiska, QStringLiteral("dr Operator"));
    }
    // Texts that can hold Polish letters are decoded as UTF-8; times, PESEL and birth date go
    // through Latin-1 and must stay ASCII. With the defaults the item has neither PESEL nor birth
    // date, so the import makes a new card for it.
    static Atrybuty Poz(const char* st, const char* od, const char* doo, const char* nazwisko, const char* imie,
                        const char* pesel = "", const char* urodzony = "", const char* temat = "Wizyta")
    {
        return Pozycja(QString::fromUtf8(st), kWtorek, QLatin1String(od), QLatin1String(doo), QString::fromUtf8(nazwisko),
                       QString::fromUtf8(imie), QLatin1String(pesel), QLatin1String(urodzony), QString::fromUtf8(temat));
    }
    /// subject|station|patient|start|end|REZ_I|REZ_I_ID of every reservation.
    QStringList Rezerwacje()
    {
        return Cli("select SUBJECT, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, REZ_I, REZ_I_ID from Schedules "
                   "order by IDREZ;");
    }
    QStringList Pacjenci()
    {
        return Cli("select IDKARTY, NAZWISKO, IMIE, PESEL, PREFIXKARTY, NRKARTY, KARTA, OPERATOR, ARCHIWUM, "
                   "INNY_DOKUMENT_TYP from KARTOTEKA order by IDKARTY;");
    }
};

// Rows with REZ_I 1 and a REZ_I_ID of null or 0 are replaced. An online booking also has REZ_I 1
// but a real REZ_I_ID, 555 here, and stays, as does an own row with REZ_I 0.
TEST_F(Import, EarlierExchangeRowsAreReplacedWhileOnlineBookingsAndOwnRowsStay)
{
    Rezerwacja({1, "2024-03-12 12:00", "2024-03-12 12:30", -1, "Stara wymiana", 1});
    Rezerwacja({1, "2024-03-12 13:00", "2024-03-12 13:30", -1, "Stara wymiana 0", 1, 0});
    Rezerwacja({1, "2024-03-12 14:00", "2024-03-12 14:30", -100, "Rezerwacja online", 1, 555});
    Rezerwacja({2, "2024-03-12 15:00", "2024-03-12 15:30", -1, "Własna"});
    // The birth date lets the second pass find the card by name; without it each pass would make a
    // new one.
    const QList<Atrybuty> plik = {Poz("Gabinet 2", "08:00", "08:30", "Nowak", "Jan", "", "1970-05-05")};
    // The second pass replaces the row stored by the first, so both must end with the same three
    // rows.
    for (int raz = 0; raz < 2; ++raz) {
        const mir::WynikImportuGrafiku w = Importuj(plik);
        ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
        EXPECT_EQ(w.Zapisane, 1);
        EXPECT_EQ(Rezerwacje(),
                  (QStringList{QStringLiteral("Rezerwacja online|1|-100|2024-03-12 14:00:00|2024-03-12 14:30:00|1|555"),
                               QStringLiteral("Własna|2|-1|2024-03-12 15:00:00|2024-03-12 15:30:00|0|"),
                               QStringLiteral("Wizyta|2|1|2024-03-12 08:00:00|2024-03-12 08:30:00|1|")}))
            << raz;
    }
    // The second import found the patient the first one made.
    EXPECT_EQ(Pacjenci(), QStringList{QStringLiteral("1|Nowak|Jan||N|1|N-1|dr Operator|0|0")});
}

// A valid PESEL decides alone, even when the surname differs. Otherwise surname, first name and
// birth date must agree, letter case aside.
TEST_F(Import, PatientsAreMatchedByValidPeselOrByNameAndBirthDateElseCreated)
{
    // These cards get ids 1 to 3, on which the query with IDKARTY > 3 below relies. Keep the
    // PESEL's check digit right when changing it: weights 1, 3, 7, 9, 1, 3, 7, 9, 1, 3 give 60
    // here, so the digit is 0.
    const int pesel = Pacjent(QStringLiteral("Kowalska"), QStringLiteral("Anna"), QStringLiteral("80010112340"));
    // The item below carries the same names and PESEL text, but % is a wildcard in SQL LIKE and no
    // digit, so it must not lead to this card.
    const int procenty = Pacjent(QStringLiteral("Procent"), QStringLiteral("Ola"), QStringLiteral("%%%%%%%%%%%"));
    const int nazwa = Pacjent(QStringLiteral("Wiśniewski"), QStringLiteral("Piotr"), QString(), QStringLiteral("1975-02-03"));
    struct Przypadek {
        const char* opis;
        Atrybuty pozycja;
        int pacjent;  // 0: a new card
    };
    // The visits follow one another in quarter hours, so sorting by STARTTIME returns them in
    // table order.
    const QList<Przypadek> przypadki = {
        {"valid PESEL, other names", Poz("Gabinet 1", "08:00", "08:15", "Kowalska-Nowak", "Anna", "80010112340"), pesel},
        {"percent PESEL", Poz("Gabinet 1", "08:15", "08:30", "Procent", "Ola", "%%%%%%%%%%%"), 0},
        {"name and birth date in another case", Poz("Gabinet 1", "08:30", "08:45", "WIŚNIEWSKI", "piotr", "", "1975-02-03"),
         nazwa},
        {"name without birth date", Poz("Gabinet 1", "08:45", "09:00", "Wiśniewski", "Piotr"), 0},
        {"name with another birth date", Poz("Gabinet 1", "09:00", "09:15", "Wiśniewski", "Piotr", "", "1975-02-04"), 0},
        {"valid PESEL nobody has", Poz("Gabinet 1", "09:15", "09:30", "żuk", "Ewa", "02270812343"), 0},
    };
    QList<Atrybuty> plik;
    for (const Przypadek& p : przypadki)
        plik << p.pozycja;
    const mir::WynikImportuGrafiku w = Importuj(plik);
    ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
    const QStringList wiersze = Cli("select ID_PACJENTA from Schedules order by STARTTIME;");
    ASSERT_EQ(wiersze.size(), przypadki.size());
    QSet<int> nowi;
    for (int i = 0; i < przypadki.size(); ++i) {
        const int id = wiersze[i].toInt();
        if (przypadki[i].pacjent)
            EXPECT_EQ(id, przypadki[i].pacjent) << przypadki[i].opis;
        else {
            // nazwa is the newest card placed before the import, so a larger id means a new card.
            EXPECT_GT(id, nazwa) << przypadki[i].opis;
            EXPECT_FALSE(nowi.contains(id)) << przypadki[i].opis;
            nowi.insert(id);
        }
    }
    EXPECT_NE(wiersze[1].toInt(), procenty);
    // The prefix is the surname's first letter in upper case, so żuk keeps its spelling but gets
    // Ż-1. Numbers count up within a prefix, hence W-1 and W-2.
    EXPECT_EQ(Cli("select NAZWISKO, PESEL, KARTA from KARTOTEKA where IDKARTY > 3 order by IDKARTY;"),
              (QStringList{QStringLiteral("Procent|%%%%%%%%%%%|P-1"), QStringLiteral("Wiśniewski||W-1"),
                           QStringLiteral("Wiśniewski||W-2"), QStringLiteral("żuk|02270812343|Ż-1")}));
}

TEST_F(Import, AnItemOfAnUnknownStationIsListedNotStored)
{
    const mir::WynikImportuGrafiku w = Importuj({Poz("Gabinet 7", "08:00", "08:30", "Nowak", "Jan"),
                                                 Poz("Gabinet 1", "08:00", "08:30", "Nowak", "Jan")});
    ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
    EXPECT_EQ(w.Raport, QStringList{QStringLiteral("Nieznane stanowisko: Gabinet 7")});
    EXPECT_EQ(w.Konflikty, 0);
    EXPECT_EQ(Cli("select ID_STANOWISKA, SUBJECT from Schedules;"), QStringList{QStringLiteral("1|Wizyta")});
    // Both items name Jan Nowak without a birth date, so each stored one would get its own card; a
    // count of 1 shows that the skipped item made none.
    EXPECT_EQ(Cli("select count(*) from KARTOTEKA;"), QStringList{QStringLiteral("1")});
}

// A conflict needs the same station and a real overlap; a shared end point is not enough. 08:30 to
// 09:00 falls within Miejscowa, 10:00 to 10:30 starts just as Przylega ends and is free, and 10:15
// to 10:45 meets the item before it in the file: two conflicts from three items.
TEST_F(Import, OverlapsWithALocalRowAndWithinTheFileGiveSixLinesEachAndAreStored)
{
    const int kowalski = Pacjent(QStringLiteral("Kowalski"), QStringLiteral("Adam"), QString(), QString(),
                                 QStringLiteral("111222333"), QStringLiteral("Gdańsk"));
    Rezerwacja({1, "2024-03-12 08:00", "2024-03-12 09:00", kowalski, "Miejscowa"});
    Rezerwacja({2, "2024-03-12 08:00", "2024-03-12 09:00", kowalski, "Inne stanowisko"});
    Rezerwacja({1, "2024-03-12 09:00", "2024-03-12 10:00", -1, "Przylega"});
    const mir::WynikImportuGrafiku w = Importuj({Poz("Gabinet 1", "08:30", "09:00", "Nowak", "Jan"),
                                                 Poz("Gabinet 1", "10:00", "10:30", "Lis", "Ewa"),
                                                 Poz("Gabinet 1", "10:15", "10:45", "Sowa", "Olga")});
    ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
    EXPECT_EQ(w.Konflikty, 2);
    EXPECT_EQ(w.Zapisane, 3);
    // The sixth line of a conflict is four spaces. The line for the patient who holds the time has
    // a comma between town and street, as for Ewa Lis; the line for the new patient has none.
    EXPECT_EQ(w.Raport, (QStringList{
                            QStringLiteral("1) 12-03-2024 08.30   /Gabinet 1/"),
                            QStringLiteral("\tTermin zajęty przez:"),
                            QStringLiteral("\t\t\tAdam Kowalski       Adres: Gdańsk    Telefon: 111222333"),
                            QStringLiteral("\tDane nowego pacjenta: "),
                            QStringLiteral("\t\t\tJan Nowak       Adres: Kraków Polna 3    Telefon: 500600700"),
                            QStringLiteral("    "),
                            QStringLiteral("2) 12-03-2024 10.15   /Gabinet 1/"),
                            QStringLiteral("\tTermin zajęty przez:"),
                            QStringLiteral("\t\t\tEwa Lis       Adres: Kraków, Polna 3    Telefon: 500600700"),
                            QStringLiteral("\tDane nowego pacjenta: "),
                            QStringLiteral("\t\t\tOlga Sowa       Adres: Kraków Polna 3    Telefon: 500600700"),
                            QStringLiteral("    "),
                        }));
    EXPECT_EQ(Cli("select count(*) from Schedules where REZ_I = 1;"), QStringList{QStringLiteral("3")});
}

// SQLite does not enforce declared column widths, so the cut must come from the import: 80
// characters become 50 in SUBJECT, 300 become 100 in GRUPA.
TEST_F(Import, TextsAreCutToTheirColumns)
{
    const QString dlugi = QString(80, QLatin1Char('x'));
    const mir::WynikImportuGrafiku w =
        Importuj({Zmien(Zmien(Poz("Gabinet 1", "08:00", "08:30", "Nowak", "Jan"), QStringLiteral("SUBJECT"), dlugi),
                        QStringLiteral("grupa"), QString(300, QLatin1Char('g')))});
    ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
    EXPECT_EQ(Cli("select length(SUBJECT) from Schedules;"), QStringList{QStringLiteral("50")});
    EXPECT_EQ(Cli("select length(GRUPA) from KARTOTEKA;"), QStringList{QStringLiteral("100")});
}

// raise(abort) undoes only the statement that fired the trigger and leaves the transaction open,
// so what the first two items stored disappears only if the import itself rolls back.
TEST_F(Import, AFailureHalfWayLeavesTheDatabaseAsItWas)
{
    // A successful import would remove this row, so finding it afterwards shows that no deletion
    // remained either.
    Rezerwacja({1, "2024-03-12 12:00", "2024-03-12 12:30", -1, "Stara wymiana", 1});
    Pacjent(QStringLiteral("Kowalski"), QStringLiteral("Adam"));
    struct Przypadek {
        const char* opis;
        const char* wyzwalacz;
        QString blad;
    };
    // The last item of the file has both the subject BOOM and the surname Bum, so one file serves
    // both rows. A failed reservation passes on the database's message, a failed card gives a
    // fixed text.
    const QList<Przypadek> przypadki = {
        {"reservation", "create trigger boom before insert on Schedules when new.SUBJECT = 'BOOM' "
                        "begin select raise(abort, 'wstrzyknięty błąd'); end",
         QStringLiteral("wstrzyknięty błąd")},
        {"patient", "create trigger boom before insert on KARTOTEKA when new.NAZWISKO = 'Bum' "
                    "begin select raise(abort, 'wstrzyknięty błąd'); end",
         QStringLiteral("Nie można utworzyć kartoteki pacjenta! Błąd bazy danych.")},
    };
    const QStringList przed = Rezerwacje(), pacjenciPrzed = Pacjenci();
    for (const Przypadek& p : przypadki) {
        E(QString::fromUtf8(p.wyzwalacz));
        const mir::WynikImportuGrafiku w =
            Importuj({Poz("Gabinet 1", "08:00", "08:30", "Nowak", "Jan"), Poz("Gabinet 2", "08:00", "08:30", "Lis", "Ewa"),
                      Poz("Gabinet 1", "09:00", "09:30", "Bum", "Bartek", "", "", "BOOM")});
        EXPECT_FALSE(w.Ok) << p.opis;
        EXPECT_TRUE(w.Blad.contains(p.blad)) << p.opis << ": " << w.Blad.toStdString();
        EXPECT_TRUE(w.Raport.isEmpty()) << p.opis;
        EXPECT_EQ(Rezerwacje(), przed) << p.opis;
        EXPECT_EQ(Pacjenci(), pacjenciPrzed) << p.opis;
        // Both triggers are called boom, so the first must go before the second can be created.
        E(QStringLiteral("drop trigger boom"));
    }
}

}  // namespace
