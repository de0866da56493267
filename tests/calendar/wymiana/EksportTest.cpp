// The export of the coming weeks' reservations: the period, which rows go, and the file itself read by
// xmllint and by Python's xml.etree, its day numbers checked against Python's datetime.
#include <gtest/gtest.h>

#include "BazaWymiany.h"
#include "calendar/WymianaGrafiku.h"
#include "data/stanowiska/WartosciBazy.h"

namespace {

using namespace wymiana_test;

// A value from 4 to 28 gives two more weeks than it says: 4 makes 6 weeks or 42 days, 8 makes 70,
// 28 makes 210. Anything else, whether empty, not a whole number or out of range, counts as 2 and
// gives 28 days.
TEST(TygodnieWymiany, WholeNumbersFrom4To28CountOthersAreTwo)
{
    struct Przypadek {
        const char* wartosc;
        int dni;
    };
    for (const Przypadek& p : {Przypadek{"8", 70}, {"4", 42}, {"28", 210}, {"", 28}, {"abc", 28}, {"3", 28},
                               {"30", 28}, {"8.5", 28}, {"-8", 28}}) {
        EXPECT_EQ(kDzis.daysTo(mir::KoniecOkresuWymiany(kDzis, QString::fromLatin1(p.wartosc))), p.dni) << p.wartosc;
    }
}

// The opening part takes 16 characters and the closing bracket one, which leaves 36 between the
// brackets, the length of a UUID written with hyphens.
TEST(TematWymiany, EveryExportHasItsOwnSubjectOf53Characters)
{
    const QString a = mir::NowyTematWymiany(), b = mir::NowyTematWymiany();
    EXPECT_NE(a, b);
    for (const QString& t : {a, b}) {
        EXPECT_EQ(t.size(), 53) << t.toStdString();
        EXPECT_TRUE(t.startsWith(QStringLiteral("mir_grafik_XYZ_{"))) << t.toStdString();
        EXPECT_TRUE(t.endsWith(QLatin1Char('}')));
    }
}

class Eksport : public BazaWymiany {
protected:
    // The file object is local, so it is flushed and closed on return, before xmllint or Python
    // opens the path.
    QString Zapisz(const QByteArray& xml)
    {
        const QString plik = Sciezka(QStringLiteral("grafik.xml"));
        QFile f(plik);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        return plik;
    }
};

TEST_F(Eksport, IdentifierIsMadeOnceAndSharedThroughTheDatabase)
{
    const QString a = mir::IdentyfikatorWymiany(db());
    EXPECT_EQ(a.size(), 36);
    EXPECT_EQ(mir::IdentyfikatorWymiany(db()), a);
    // Read straight from the stored values with an empty default: an identifier kept only in
    // memory would pass the line above but fail here.
    EXPECT_EQ(CzytajWartosc(db(), mir::KodIdentyfikatoraWymiany, QString()), a);
}

TEST_F(Eksport, TheFileCarriesThePeriodsOwnReservationsInOrderWithAll35Attributes)
{
    // Every patient field is filled, with Polish letters and with characters that XML must escape.
    // Patient 41 below has only a name, which shows what goes out for fields left unset.
    E(QStringLiteral("insert into KARTOTEKA (IDKARTY, NAZWISKO, IMIE, PESEL, KODPOCZTOWY, ADRES, ULICA, ULICANUMER, "
                     "TELEFON, EMAIL, NOTATKI, GRUPA, DATAURODZENIA, ARCHIWUM, KREDYT, KODKASYCHORYCH, UBEZ_RODZAJ, "
                     "PLEC, DOKUMENT, INNY_DOKUMENT_TYP, INNY_DOKUMENT_PANSTWO, INNY_DOKUMENT_NUMER) values "
                     "(40, 'Żak', 'Łucja', '80010112340', '00-950', 'Łódź', 'Długa', '5/7', '600 100 200', "
                     "'l@x.pl', 'alergia <lateks> & \"pyłki\"', 'A', '1980-01-01', 1, 1, '07', 'X', 'K', 'dowód', "
                     "3, 'PL', 'ABC123')"));
    E(QStringLiteral("insert into KARTOTEKA (IDKARTY, NAZWISKO, IMIE) values (41, 'Nowak', 'Jan')"));
    // Put in first but expected second: the items go by start time across stations, so the 07:00
    // entry of 12 March at station 2 comes before it.
    Rezerwacja({1, "2024-03-15 08:05", "2024-03-15 08:35", 40, "Kontrola"});
    // The default period of 28 days from 11 March ends at midnight on 8 April. This row ends
    // exactly then and goes; the next one ends a minute later and stays out.
    Rezerwacja({1, "2024-04-07 23:00", "2024-04-08 00:00", 41, "Do północy"});
    Rezerwacja({1, "2024-04-07 23:01", "2024-04-08 00:01", 41, "Minutę za długo"});
    Rezerwacja({1, "2024-03-10 10:00", "2024-03-10 10:30", 41, "Wczoraj"});
    // A row without a patient is still exported. The remaining three are left out: one started
    // before today, one has REZ_I set to 1, and one stands at a station that is not on the list.
    Rezerwacja({2, "2024-03-12 07:00", "2024-03-12 07:15", -1, "Notatka"});
    Rezerwacja({2, "2024-03-12 09:00", "2024-03-12 09:15", 41, "Z wymiany", 1});
    Rezerwacja({9, "2024-03-12 09:00", "2024-03-12 09:15", 41, "Usunięte stanowisko"});
    // The line break in an attribute is the hard part: an XML parser turns a raw one into spaces,
    // so it comes back as CR LF only if written as character references.
    E(QStringLiteral("update Schedules set NOTES = ?, Cena = 120, IMG = 0, typ_rezerwacji = 1 where SUBJECT = 'Kontrola'"),
      {QStringLiteral("pierwsza linia\r\ndruga \"linia\" <&>")});

    QByteArray xml;
    QString blad;
    ASSERT_TRUE(mir::EksportujGrafik(db(), stanowiska, kDzis, QString(), QStringLiteral("LIC-A"), xml, &blad))
        << blad.toStdString();
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xml.left(60).constData();
    const QString plik = Zapisz(xml);

    const wspolne::WynikProgramu lint = wspolne::Uruchom(QStringLiteral("xmllint"), {QStringLiteral("--noout"), plik});
    EXPECT_EQ(lint.kod, 0) << lint.bledy.toStdString();

    // For every ITEM: its attribute names, then its values, then the day numbers Python's datetime gives.
    const QString skrypt = QStringLiteral(
        "import sys, datetime, xml.etree.ElementTree as ET\n"
        "r = ET.parse(sys.argv[1]).getroot()\n"
        "assert r.tag == 'MIR_EXPORT' and len(r) == 1\n"
        "z = r[0]\n"
        "print(z.tag, z.get('LIC'))\n"
        "e = datetime.datetime(1899, 12, 30)\n"
        "for i in z:\n"
        "    print(','.join(i.attrib.keys()))\n"
        "    print(repr(list(i.attrib.values())))\n"
        "    s = e + datetime.timedelta(days=int(i.get('STARTTIME_DZIEN')), hours=int(i.get('STARTTIME_GODZ')), minutes=int(i.get('STARTTIME_MINUTA')))\n"
        "    k = e + datetime.timedelta(days=int(i.get('ENDTIME_DZIEN')), hours=int(i.get('ENDTIME_GODZ')), minutes=int(i.get('ENDTIME_MINUTA')))\n"
        "    print(s.isoformat(' '), k.isoformat(' '))\n");
    // Python prints one line for the envelope and three for each item, ten for the three expected
    // rows. Its own date arithmetic counts the days from 1899-12-30, so 45363 must come back as
    // 2024-03-12.
    const QStringList linie = QString::fromUtf8(Python(skrypt, {plik})).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString nazwy = mir::AtrybutyPozycjiWymiany().join(QLatin1Char(','));
    EXPECT_EQ(mir::AtrybutyPozycjiWymiany().size(), 35);
    // The names are spelled out here because the expected lines below use the program's own list;
    // without this check, a change of order in that list would pass unnoticed.
    EXPECT_EQ(nazwy,
              QStringLiteral("ST_NAZWA,ID_PACJENTA,SUBJECT,NOTES,status,Cena,IMG,typ_rezerwacji,STARTTIME_DZIEN,"
                             "STARTTIME_GODZ,STARTTIME_MINUTA,ENDTIME_DZIEN,ENDTIME_GODZ,ENDTIME_MINUTA,Nazwisko,imie,"
                             "pesel,kodpocztowy,adres,ulica,ulicanumer,telefon,email,notatki,grupa,dataurodzenia,"
                             "archiwum,kredyt,KodKasyChorych,ubez_rodzaj,plec,dokument,inny_dokument_typ,"
                             "inny_dokument_panstwo,inny_dokument_numer"));
    // The values are in Python's repr form, hence the doubled backslashes before r and n. Without
    // a patient the texts are empty, but archiwum and kredyt are 0. Hours and minutes have two
    // digits, and an end at midnight is hour 00 of the next day, 45390.
    const QStringList oczekiwane = {
        QStringLiteral("REZERWACJE LIC-A"),
        nazwy,
        QStringLiteral("['Gabinet 2', '-1', 'Notatka', 'notatka', '0', '0', '0', '0', '45363', '07', '00', '45363', "
                       "'07', '15', '', '', '', '', '', '', '', '', '', '', '', '', '0', '0', '', '', '', '', '', '', '']"),
        QStringLiteral("2024-03-12 07:00:00 2024-03-12 07:15:00"),
        nazwy,
        QStringLiteral("['Gabinet 1', '40', 'Kontrola', 'pierwsza linia\\r\\ndruga \"linia\" <&>', '0', '120', '0', '1', "
                       "'45366', '08', '05', '45366', '08', '35', 'Żak', 'Łucja', '80010112340', '00-950', 'Łódź', "
                       "'Długa', '5/7', '600 100 200', 'l@x.pl', 'alergia <lateks> & \"pyłki\"', 'A', '1980-01-01', "
                       "'1', '1', '07', 'X', 'K', 'dowód', '3', 'PL', 'ABC123']"),
        QStringLiteral("2024-03-15 08:05:00 2024-03-15 08:35:00"),
        nazwy,
        QStringLiteral("['Gabinet 1', '41', 'Do północy', 'notatka', '0', '0', '0', '0', '45389', '23', '00', '45390', "
                       "'00', '00', 'Nowak', 'Jan', '', '', '', '', '', '', '', '', '', '', '0', '0', '', '', '', '', '', "
                       "'', '']"),
        QStringLiteral("2024-04-07 23:00:00 2024-04-08 00:00:00"),
    };
    EXPECT_EQ(linie.join(QLatin1Char('\n')).toStdString(), oczekiwane.join(QLatin1Char('\n')).toStdString());
}

// With no rows in the database the export still succeeds and writes REZERWACJE with no items. The
// time of export is passed in, so CZAS can be compared exactly: 10:05:07 and 9 ms in UTC is
// written as 10:05:07.009Z, with the milliseconds padded to three digits.
TEST_F(Eksport, AnEmptyPeriodStillGivesTheEnvelopeOfTheFile)
{
    QByteArray xml;
    ASSERT_TRUE(mir::EksportujGrafik(db(), stanowiska, kDzis, QStringLiteral("8"), QStringLiteral("L"), xml, nullptr,
                                     QDateTime(kDzis, QTime(10, 5, 7, 9), Qt::UTC)));
    const QByteArray wynik = Python(QStringLiteral("import sys, xml.etree.ElementTree as ET\n"
                                                   "r = ET.fromstring(sys.stdin.buffer.read())\n"
                                                   "print(r.tag, [(c.tag, dict(c.attrib), len(c)) for c in r])\n"),
                                    {}, xml);
    EXPECT_EQ(wynik.trimmed(),
              QByteArray("MIR_EXPORT [('REZERWACJE', {'LIC': 'L', 'CZAS': '2024-03-11T10:05:07.009Z'}, 0)]"));
}

}  // namespace
