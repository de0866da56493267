/*
 * Checks the station list in two ways. The first tests build MirStanowisko records in memory with
 * Stanowisko(), Okres() and Blokada(), put them into a local MirStanowiska and run tables of
 * inputs against it. The tests on the WczytywanieStanowisk fixture insert rows into a fresh
 * database, call WczytajStanowiska and read the result from the global lists ListaStanowisk and
 * ListaWszystkichStanowisk. Those lists and the setting TylkoWizytyGrupy outlive a test, so the
 * fixture empties the lists in TearDown and UstawienieGrupy puts the setting back.
 */
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <QtCore/QSet>

#include "BazaTestowa.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/stanowiska/WartosciBazy.h"

using namespace stanowiska_test;

namespace {

// The name is built from the id ("St1" for 1), which the look-ups by name rely on. An empty status
// counts as active; "Nie" makes the station inactive.
MirStanowisko Stanowisko(int id, const QString& typ, int typ_sta = 0, const QString& status = QString())
{
    MirStanowisko st;
    st.IDST = id;
    st.NAZWA = QStringLiteral("St%1").arg(id);
    st.TYP = typ;
    st.typ_sta = typ_sta;
    st.STATUS = status;
    return st;
}

// Hours go through MinutyZGodziny, so "-" or an empty text is stored as -1. The dates count only
// when dataOd is valid, and then dataDo must be given as well, because ZakresDat is set for the
// pair.
StanowiskoPraca Okres(int dzien, const QString& od, const QString& doGodz, QDate dataOd = {}, QDate dataDo = {})
{
    StanowiskoPraca p;
    p.Dzien = dzien;
    p.Od = MirStanowiska::MinutyZGodziny(od);
    p.Do = MirStanowiska::MinutyZGodziny(doGodz);
    if (dataOd.isValid()) {
        p.DataOd = QDateTime(dataOd, QTime(0, 0));
        p.DataDo = QDateTime(dataDo, QTime(0, 0));
        p.ZakresDat = true;
    }
    return p;
}

StanowiskoPraca Blokada(QDate od, QDate doDnia)
{
    StanowiskoPraca p = Okres(0, QStringLiteral("-"), QStringLiteral("-"), od, doDnia);
    p.Wolne = true;
    return p;
}

// Keeps the program-wide setting of KOD 200 as a test found it.
struct UstawienieGrupy {
    // The initializer saves the old value before the body overwrites it. As the destructor
    // restores it, an ASSERT that leaves the test early cannot carry the setting into the next
    // one.
    explicit UstawienieGrupy(const QString& w) : stare(TylkoWizytyGrupy) { TylkoWizytyGrupy = w; }
    ~UstawienieGrupy() { TylkoWizytyGrupy = stare; }
    QString stare;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------

TEST(Stanowiska, FiltrSQLGrupy)
{
    MirStanowiska lista;
    lista.Dodaj(Stanowisko(5, QStringLiteral("Gin")));
    lista.Dodaj(Stanowisko(7, QStringLiteral("Gin"), 0, QStringLiteral("Nie")));  // inactive, still counted
    lista.Dodaj(Stanowisko(8, QStringLiteral("Gin"), 1));                         // operator, still counted
    lista.Dodaj(Stanowisko(9, QStringLiteral("gin")));                            // another type: case counts
    lista.Dodaj(Stanowisko(10, QStringLiteral("Orto")));
    lista.Dodaj(Stanowisko(11, QStringLiteral("Orto"), 1));

    struct Przypadek { const char* ustawienie; int id; bool wizyty; const char* wynik; };
    // The group is the stations with the same TYP as the asked one, in list order; the wizyty flag
    // picks the column, idstanowisko or ID_STANOWISKA. Station 10 brings in operator 11, while
    // asking for 11 itself gives an empty filter. Station 9, alone in its type, still gets one
    // term.
    const Przypadek tabela[] = {
        {"T", 5, true, " and (  idstanowisko=5 or  idstanowisko=7 or  idstanowisko=8) "},
        {"T", 5, false, " and (  ID_STANOWISKA=5 or  ID_STANOWISKA=7 or  ID_STANOWISKA=8) "},
        {"T", 9, true, " and (  idstanowisko=9) "},
        {"T", 10, true, " and (  idstanowisko=10 or  idstanowisko=11) "},
        {"T", 11, true, ""},   // an operator station has no group filter
        {"T", 99, true, ""},   // not in the list
        {"", 5, true, ""},
        {"N", 5, true, ""},
        {"t", 5, true, ""},    // the setting is compared exactly
    };
    for (const auto& p : tabela) {
        UstawienieGrupy u(QString::fromLatin1(p.ustawienie));
        EXPECT_EQ(lista.FiltrSQLGrupy(p.id, p.wizyty), QString::fromLatin1(p.wynik))
            << p.ustawienie << " " << p.id << " " << p.wizyty;
    }

    // The two stations of one type, as in the documented example.
    MirStanowiska para;
    para.Dodaj(Stanowisko(5, QStringLiteral("A")));
    para.Dodaj(Stanowisko(7, QStringLiteral("A")));
    UstawienieGrupy u(QStringLiteral("T"));
    EXPECT_EQ(para.FiltrSQLGrupy(7, true), " and (  idstanowisko=5 or  idstanowisko=7) ");
}

TEST(Stanowiska, PrawaPoWczytaniu)
{
    struct Przypadek { const char* opis; const char* zapis; int typ_sta; const char* wynik; };
    // A text of 25 characters is taken as it stands. The other lengths here are rebuilt: a
    // doctor's station gets positions 1 to 12 set, even from twenty zeros, and an operator's gets
    // 2 to 5, except that twenty ones come back as fourteen ones and eleven zeros.
    const Przypadek tabela[] = {
        {"doctor, empty", "", 0, "1111111111110000000000000"},
        {"operator, empty", "", 1, "0111100000000000000000000"},
        {"operator, 20 characters", "11111111111111111111", 1, "1111111111111100000000000"},
        {"doctor, 20 characters", "00000000000000000000", 0, "1111111111110000000000000"},
        {"25 characters stay", "0000000000001000000000001", 1, "0000000000001000000000001"},
        {"25 characters stay at a doctor's", "abcdefghijklmnopqrstuvwxy", 0, "abcdefghijklmnopqrstuvwxy"},
        {"other length", "101", 1, "0111100000000000000000000"},
    };
    for (const auto& p : tabela)
        EXPECT_EQ(mir::PrawaZZapisu(QString::fromLatin1(p.zapis), p.typ_sta), QString::fromLatin1(p.wynik)) << p.opis;

    // Positions 14..25 are left alone by the defaults.
    MirStanowisko st;
    st.typ_sta = 1;
    // Thirteen zeros, then twelve ones: the defaults of an operator's station turn on 2 to 5, and
    // a zero written past position 13 would show as a lost one.
    st.prawa = QStringLiteral("0000000000000111111111111");
    st.UstawDomyslnePrawa();
    EXPECT_EQ(st.prawa, "0111100000000111111111111");
}

TEST(Stanowiska, TestyPraw)
{
    // One right set at a time; [lab(2), photos(3), bill(5), patient list(9), may log in (13 not set)].
    struct Przypadek { int typ_sta; int pozycja; bool lab, zdjecia, rachunek, lista, loguje; };
    // pozycja counts from 1, and 0 means no right set. Position 13 works the other way round: a 1
    // there forbids logging in, at a doctor's station too.
    const Przypadek tabela[] = {
        {1, 0, false, false, false, false, true},
        {1, 2, true, false, false, false, true},
        {1, 3, false, true, false, false, true},
        {1, 5, false, false, true, false, true},
        {1, 9, false, false, false, true, true},
        {1, 13, false, false, false, false, false},
        {1, 4, false, false, false, false, true},
        {0, 0, true, true, true, true, true},     // a doctor's station has the four rights whatever is stored
        {0, 13, true, true, true, true, false},
    };
    for (const auto& p : tabela) {
        MirStanowisko st;
        st.typ_sta = p.typ_sta;
        st.prawa = QString(25, QLatin1Char('0'));
        if (p.pozycja > 0)
            st.prawa[p.pozycja - 1] = QLatin1Char('1');
        const std::string opis = st.prawa.toStdString() + " typ " + std::to_string(p.typ_sta);
        EXPECT_EQ(st.PrawoBadaniaLab(), p.lab) << opis;
        EXPECT_EQ(st.PrawoZdjecia(), p.zdjecia) << opis;
        EXPECT_EQ(st.PrawoRachunek(), p.rachunek) << opis;
        EXPECT_EQ(st.PrawoListaPacjentow(), p.lista) << opis;
        EXPECT_EQ(st.MozeLogowac(), p.loguje) << opis;
    }
}

TEST(Stanowiska, CzyGodzinaPracyNaKrancachOkresuIBlokady)
{
    MirStanowisko st = Stanowisko(3, QStringLiteral("A"));
    // Days 1 to 3 stand before the block in Praca, days 4 and 5 after it. 1 May 2024 is a
    // Wednesday, whose period comes before the block, and 2 May a Thursday, whose period comes
    // after; a search that stopped at the first matching period would wrongly open the Wednesday.
    for (int d = 1; d <= 3; ++d)
        st.Praca << Okres(d, QStringLiteral("08:00"), QStringLiteral("16:30"));
    // The block stands between working periods: it wins wherever it stands.
    st.Praca << Blokada(QDate(2024, 5, 1), QDate(2024, 5, 3));
    for (int d = 4; d <= 5; ++d)
        st.Praca << Okres(d, QStringLiteral("08:00"), QStringLiteral("16:30"));
    // Saturdays only between two dates.
    st.Praca << Okres(6, QStringLiteral("9:00"), QStringLiteral("12:00"), QDate(2024, 5, 4), QDate(2024, 5, 11));
    // A period whose end did not read as a time covers nothing.
    st.Praca << Okres(7, QStringLiteral("10:00"), QString());
    MirStanowiska lista;
    lista.Dodaj(st);

    struct Przypadek { QDate data; int dzien; int minuta; bool wynik; };
    // Minutes count from midnight: 08:00 is 8 * 60 = 480 and 16:30 is 990. The start belongs to
    // the period and the end does not, so 989 is working time and 990 is not. Dates differ: the
    // last day of a block or of a dated period still belongs to it. In the final row 700 is past
    // the 10:00 start, but the end is -1, so nothing is covered.
    const Przypadek tabela[] = {
        {QDate(2024, 4, 29), 1, 479, false},  // Monday, one minute before 08:00
        {QDate(2024, 4, 29), 1, 480, true},
        {QDate(2024, 4, 29), 1, 989, true},
        {QDate(2024, 4, 29), 1, 990, false},  // 16:30 itself is outside
        {QDate(2024, 4, 29), 6, 600, false},  // a weekday with no period that date
        {QDate(2024, 4, 30), 2, 600, true},   // the day before the block
        {QDate(2024, 5, 1), 3, 600, false},   // first day of the block
        {QDate(2024, 5, 2), 4, 600, false},
        {QDate(2024, 5, 3), 5, 600, false},   // last day of the block
        {QDate(2024, 5, 4), 6, 540, true},    // first day of the dated Saturday period
        {QDate(2024, 5, 4), 6, 720, false},
        {QDate(2024, 5, 11), 6, 600, true},   // its last day
        {QDate(2024, 4, 27), 6, 600, false},  // a Saturday before it
        {QDate(2024, 5, 18), 6, 600, false},  // and one after it
        {QDate(2024, 5, 6), 1, 600, true},    // the Monday after the block
        {QDate(2024, 5, 5), 7, 700, false},
    };
    for (const auto& p : tabela)
        EXPECT_EQ(lista.CzyGodzinaPracy(3, p.data, p.dzien, p.minuta), p.wynik)
            << p.data.toString(Qt::ISODate).toStdString() << " day " << p.dzien << " minute " << p.minuta;
    EXPECT_FALSE(lista.CzyGodzinaPracy(4, QDate(2024, 4, 29), 1, 600));

    // The block does not change the hours the calendar shows.
    int pierwsza = 0, ostatnia = 0;
    lista.ZakresGodzinPracy(3, pierwsza, ostatnia, QString());
    // The earliest start, 08:00, gives 7 and the latest end, 16:30, gives 18. A block has -1 as
    // its start, and a missing start reads as hour 0, as the next test shows, so counting the
    // block would drag the first hour down to 0.
    EXPECT_EQ(pierwsza, 7);
    EXPECT_EQ(ostatnia, 18);
}

TEST(Stanowiska, ZakresGodzinISkalaCzasu)
{
    MirStanowiska lista;
    MirStanowisko a = Stanowisko(1, QStringLiteral("A"));
    a.SKALACZASU = 15;
    a.Praca << Okres(1, QStringLiteral("08:00"), QStringLiteral("16:30"));
    MirStanowisko b = Stanowisko(2, QStringLiteral("A"));
    b.SKALACZASU = 30;
    b.Praca << Okres(2, QString(), QStringLiteral("23:00"));  // no start: hour 0
    MirStanowisko c = Stanowisko(3, QStringLiteral("B"), 0, QStringLiteral("Nie"));  // inactive
    c.SKALACZASU = 5;
    MirStanowisko d = Stanowisko(4, QStringLiteral("B"));
    d.SKALACZASU = 20;
    lista.Dodaj(a);
    lista.Dodaj(b);
    lista.Dodaj(c);
    lista.Dodaj(d);

    struct Przypadek { int id; const char* typ; int skala; int pierwsza; int ostatnia; };
    // An id of -1 asks for the active stations of a type, or of all types when typ is empty. For
    // type A, hours 7 to 18 of station 1 and 0 to 24 of station 2 join into 0 to 24. An inactive
    // or unknown id falls back to scale 60 and hours 7 to 24, so the 5 stored for station 3 is not
    // used.
    const Przypadek tabela[] = {
        {1, "", 15, 7, 18},
        {2, "", 30, 0, 24},
        {-1, "A", 15, 0, 24},
        {-1, "B", 20, 7, 24},   // the inactive station is not looked at; no periods: 7 to 24
        {-1, "", 15, 0, 24},
        {3, "", 60, 7, 24},     // inactive
        {99, "", 60, 7, 24},    // not in the list
    };
    for (const auto& p : tabela) {
        const QString typ = QString::fromLatin1(p.typ);
        EXPECT_EQ(lista.SkalaCzasu(p.id, typ), p.skala) << p.id << " " << p.typ;
        // Starts from -5, a value no row expects, so a range left unwritten would fail the checks.
        int pierwsza = -5, ostatnia = -5;
        lista.ZakresGodzinPracy(p.id, pierwsza, ostatnia, typ);
        EXPECT_EQ(pierwsza, p.pierwsza) << p.id << " " << p.typ;
        EXPECT_EQ(ostatnia, p.ostatnia) << p.id << " " << p.typ;
    }

    // Codes 0 to 5 stand for 5, 10, 15, 20, 30 and 60 minutes; a code outside that range, such as
    // 6 or -1, gives 60, the same as code 5.
    const int skale[][2] = {{0, 5}, {1, 10}, {2, 15}, {3, 20}, {4, 30}, {5, 60}, {6, 60}, {-1, 60}, {99, 60}};
    for (const auto& s : skale)
        EXPECT_EQ(mir::SkalaCzasuZKodu(s[0]), s[1]) << s[0];
}

TEST(Stanowiska, DrobneOdczyty)
{
    // The result is hours * 60 + minutes: "7:05:30" gives 7 * 60 + 5 = 425, the seconds being
    // dropped. Text that is no time of day gives -1, including "24:00", so the largest result is
    // 1439.
    const struct { const char* tekst; int minuty; } godziny[] = {
        {"08:00", 480}, {"8:00", 480}, {"16:30", 990}, {"23:59", 1439}, {"00:00", 0}, {"7:05:30", 425},
        {"", -1}, {"-", -1}, {"24:00", -1}, {"12:60", -1}, {"830", -1}, {"ab:cd", -1}, {"123:00", -1},
    };
    for (const auto& g : godziny)
        EXPECT_EQ(MirStanowiska::MinutyZGodziny(QString::fromLatin1(g.tekst)), g.minuty) << g.tekst;

    // The stored number holds red in its lowest byte, the reverse of HTML order: 1193046 is
    // 0x123456, so red is 56, green 34 and blue 12, written #563412. By that rule the negative
    // number would come out as #050000, so system colours need their own case.
    const struct { const char* rgb; const char* html; } kolory[] = {
        {"255", "#ff0000"}, {"16711680", "#0000ff"}, {"65280", "#00ff00"}, {"1193046", "#563412"},
        {"-16777211", "#ffffff"},  // the system window colour
        {"abc", ""}, {"", ""},
    };
    for (const auto& k : kolory)
        EXPECT_EQ(mir::KolorHTMLZRGB(QString::fromLatin1(k.rgb)), QString::fromLatin1(k.html)) << k.rgb;

    MirStanowiska lista;
    MirStanowisko a = Stanowisko(1, QStringLiteral("Gin"));
    a.msc = QStringLiteral("Kraków");
    a.naglowek = QStringLiteral("N");
    a.stopka = QStringLiteral("S");
    lista.Dodaj(a);
    lista.Dodaj(Stanowisko(2, QStringLiteral("gin")));  // a duplicate type by letter case
    lista.Dodaj(Stanowisko(3, QStringLiteral("Ąkupunktura")));
    lista.Dodaj(Stanowisko(4, QStringLiteral("Zęby"), 1));      // operator: not a type
    lista.Dodaj(Stanowisko(5, QStringLiteral("Bad"), 0, QStringLiteral("Nie")));  // inactive
    lista.Dodaj(Stanowisko(6, QString()));
    // Types are merged without regard to letter case and keep the first spelling, unlike
    // FiltrSQLGrupy, which tells "Gin" from "gin". "Ą" comes before "G" as in the Polish alphabet;
    // by character code it would come last. Station 6 has no type and adds nothing to this list.
    EXPECT_EQ(lista.ListaTypow(false), QStringList({QStringLiteral("Ąkupunktura"), QStringLiteral("Gin")}));
    EXPECT_EQ(lista.ListaTypow(true), QStringList({QString(), QStringLiteral("Ąkupunktura"), QStringLiteral("Gin")}));

    EXPECT_EQ(lista.Nazwa(1, true), "St1");
    EXPECT_EQ(lista.Nazwa(42, true), QStringLiteral("Stanowisko usunięte"));
    EXPECT_EQ(lista.Nazwa(42, false), "");
    EXPECT_EQ(lista.IdWgNazwy(QStringLiteral("St2")), 2);
    EXPECT_EQ(lista.IdWgNazwy(QStringLiteral("st2")), -1);
    EXPECT_EQ(lista.NaglowekStopka(1, true), "N");
    EXPECT_EQ(lista.NaglowekStopka(1, false), "S");
    EXPECT_EQ(lista.Miejscowosc(1, QStringLiteral("Gdańsk")), QStringLiteral("Kraków"));
    EXPECT_EQ(lista.Miejscowosc(2, QStringLiteral("Gdańsk")), QStringLiteral("Gdańsk"));
    EXPECT_EQ(lista.Miejscowosc(42, QString()),
              QStringLiteral("[Wypełnij pole domyślna miejscowość w ustawieniach programu] "));

    const QString zgoda = DomyslnySzablonZgody();
    const QStringList linie = zgoda.split(QStringLiteral("\r\n"));
    // ASSERT stops the test here if the count is wrong, since the indexes up to 14 below would run
    // past a shorter list.
    ASSERT_EQ(linie.size(), 15);  // fourteen lines, each ending with CR LF
    EXPECT_TRUE(linie[14].isEmpty());
    EXPECT_EQ(linie[1], "");
    EXPECT_TRUE(linie[6].startsWith(QLatin1String("Przewidywany")));
    EXPECT_TRUE(linie[7].startsWith(QLatin1String("W przypadku")));
    EXPECT_EQ(linie[13], "Zabieg zaplanowano na dzień <#ZABIEG_DATA> godz. <#ZABIEG_GODZINA>");
}

// ---------------------------------------------------------------------------------------------------------
// Loading from the database

namespace {

// SQLite calls this while the trace is on; kontekst is the set given to sqlite3_trace_v2. The
// statement text is stored with its white space folded, so equal texts are kept once.
int LicznikSledzenia(unsigned typ, void* kontekst, void* polecenie, void*)
{
    if (typ == SQLITE_TRACE_STMT) {
        auto* teksty = static_cast<QSet<QString>*>(kontekst);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(polecenie));
        // Only statements on the station tables; the cursor's own metadata look-ups are not counted.
        const QString tekst = sql ? QString::fromUtf8(sql).simplified() : QString();
        if (tekst.contains(QLatin1String("stanowiska"), Qt::CaseInsensitive) &&
            !tekst.startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive) &&
            !tekst.contains(QLatin1String("sqlite_master"), Qt::CaseInsensitive))
            teksty->insert(tekst);
    }
    return 0;
}

class WczytywanieStanowisk : public BazaTestowa {
protected:
    // wartosci must follow the order of kolumny. NAZWA takes the first placeholder, hence the loop
    // up to and including size(): three values give "?,?,?,?". An empty kolumny inserts a station
    // with just a name. Returns the new IDST.
    int Dodaj(const QString& nazwa, const QVariantList& wartosci, const QString& kolumny)
    {
        QString znaki;
        for (int i = 0; i <= wartosci.size(); ++i)
            znaki += i ? QStringLiteral(",?") : QStringLiteral("?");
        QVariantList p{nazwa};
        p += wartosci;
        QString blad;
        EXPECT_TRUE(db.Exec(QStringLiteral("insert into STANOWISKA (NAZWA") + (kolumny.isEmpty() ? "" : ", ") +
                                kolumny + QStringLiteral(") values (") + znaki + QStringLiteral(")"),
                            p, &blad))
            << blad.toStdString();
        return static_cast<int>(db.LastInsertId());
    }
    void SetUp() override
    {
        BazaTestowa::SetUp();
        // Only the stations a test adds (a new database holds one).
        ASSERT_TRUE(db.Exec(QStringLiteral("delete from STANOWISKA")));
    }
    void TearDown() override
    {
        ListaStanowisk.Wyczysc();
        ListaWszystkichStanowisk.Wyczysc();
    }
};

}  // namespace

TEST_F(WczytywanieStanowisk, PolaListyIKolejnosc)
{
    const int lekarz = Dodaj(QStringLiteral("Łódź gabinet"),
                             {QStringLiteral("Gin"), 3, 0, 15, 0, QString(), 1,
                              QStringLiteral("ZMTyp\r\n2\r\n#@#\r\n"), QStringLiteral("Tak")},
                             QStringLiteral("TYP, SKALACZASU, REZ_ST_ID, WRAutoCopy, max_poz, SzablonZgody, "
                                            "ZMRaportuj, ZMUstawienia, STATUS"));
    const int operatora = Dodaj(QStringLiteral("Lublin rejestracja"),
                                {2, 20, 77, 4, 9, QStringLiteral("Własna zgoda"), QStringLiteral("11111111111111111111")},
                                QStringLiteral("typ_sta, WRAutoCopy, REZ_ST_ID, max_poz, SKALACZASU, SzablonZgody, prawa"));
    const int trzecie = Dodaj(QStringLiteral("Anna"), {}, QString());  // every column empty

    // The rows of lekarz are a weekly Tuesday period, a block with "-" for both hours, and a
    // Sunday period with no end hour and just one date. The weekday comes from BYDAY in OPIS: TU
    // and SU become 2 and 7, and a missing OPIS gives 0.
    ASSERT_TRUE(db.Exec(QStringLiteral("insert into stanowiska_praca (IDSP_ST, GODZ_OD, GODZ_DO, DATA_OD, DATA_DO, OPIS) "
                                       "values (?, '08:00', '16:30', null, null, 'FREQ=WEEKLY;BYDAY=TU'), "
                                       "(?, '-', '-', '2024-05-01 00:00:00', '2024-05-03 00:00:00', null), "
                                       "(?, '9:00', '', '2024-05-04 00:00:00', null, 'FREQ=WEEKLY; byday=SU'), "
                                       "(?, '10:00', '11:00', null, null, 'FREQ=WEEKLY;BYDAY=MO')"),
                        {lekarz, lekarz, lekarz, operatora}));
    ASSERT_TRUE(db.Exec(QStringLiteral("insert into stanowiska_kolory (IDSK_ST, KOLOR_OPIS, KOLOR_NAZWA_KOLOR, "
                                       "KOLOR_RGB, KOLOR_DATY) values (?, 'Dyżur', 'czerwony', '255', '01-05-2024'), "
                                       "(?, 'Inny', 'niebieski', '16711680', ''), (?, 'Zły', 'x', 'abc', '')"),
                        {lekarz, lekarz, operatora}));

    QSet<QString> polecenia;
    // Switched on after the inserts and off right after the load, so polecenia holds statements of
    // WczytajStanowiska alone.
    sqlite3_trace_v2(db.Handle(), SQLITE_TRACE_STMT, LicznikSledzenia, &polecenia);
    ASSERT_TRUE(WczytajStanowiska(db, false));
    sqlite3_trace_v2(db.Handle(), 0, nullptr, nullptr);
    // One statement each for stations, periods and colours, however many stations there are.
    EXPECT_EQ(polecenia.size(), 3) << QStringList(polecenia.values()).join(" | ").toStdString();

    // Doctors only in the working list; every station in the other, in Polish name order.
    ASSERT_EQ(ListaWszystkichStanowisk.Ilosc(), 3);
    // The stations were inserted in the opposite order. Ł is a letter of its own after L, so
    // "Lublin" precedes "Łódź"; treated as a plain L, "Łódź" would come first, as o precedes u.
    EXPECT_EQ(ListaWszystkichStanowisk.Pozycja(0).IDST, trzecie);
    EXPECT_EQ(ListaWszystkichStanowisk.Pozycja(1).IDST, operatora);
    EXPECT_EQ(ListaWszystkichStanowisk.Pozycja(2).IDST, lekarz);
    ASSERT_EQ(ListaStanowisk.Ilosc(), 2);
    EXPECT_FALSE(ListaStanowisk.CzyIstnieje(operatora));

    const MirStanowisko l = *ListaStanowisk.Znajdz(lekarz);
    // Some stored values are replaced on loading: REZ_ST_ID 0 becomes the station's own id,
    // WRAutoCopy 15 becomes 0, max_poz 0 becomes 1, scale code 3 becomes 20 minutes and an empty
    // consent text becomes the default one. The operator's row below keeps its 77, 20 and 4.
    EXPECT_EQ(l.REZ_ST_ID, lekarz);
    EXPECT_EQ(l.WRAutoCopy, 0);
    EXPECT_EQ(l.max_poz, 1);
    EXPECT_EQ(l.SKALACZASU, 20);
    EXPECT_EQ(l.SzablonZgody, DomyslnySzablonZgody());
    EXPECT_TRUE(l.ZMRaportuj);
    // ZMUstawienia keeps a key line, a value line and a "#@#" line after them; the look-up by key
    // returns the value line.
    EXPECT_EQ(mir::WartoscUstawienia(l.ZMUstawienia, QStringLiteral("ZMTyp"), QString()), "2");
    EXPECT_EQ(l.prawa, "1111111111110000000000000");
    ASSERT_EQ(l.Praca.size(), 3);
    EXPECT_EQ(l.Praca[0].Dzien, 2);
    EXPECT_EQ(l.Praca[0].Od, 480);
    EXPECT_EQ(l.Praca[0].Do, 990);
    EXPECT_FALSE(l.Praca[0].ZakresDat);
    EXPECT_TRUE(l.Praca[1].Wolne);
    EXPECT_TRUE(l.Praca[1].ZakresDat);
    EXPECT_EQ(l.Praca[1].Dzien, 0);
    EXPECT_EQ(l.Praca[1].DataDo, QDateTime(QDate(2024, 5, 3), QTime(0, 0)));
    EXPECT_EQ(l.Praca[2].Dzien, 7);      // key in any case, blank after ';'
    EXPECT_EQ(l.Praca[2].Do, -1);
    EXPECT_FALSE(l.Praca[2].ZakresDat);  // only one date set
    ASSERT_EQ(l.Kolory.size(), 2);
    EXPECT_EQ(l.Kolory[0].KolorHTML, "#ff0000");
    EXPECT_EQ(l.Kolory[0].Opis, QStringLiteral("Dyżur"));
    EXPECT_EQ(l.Kolory[1].KolorHTML, "#0000ff");

    const MirStanowisko o = *ListaWszystkichStanowisk.Znajdz(operatora);
    EXPECT_TRUE(o.CzyOperatora());
    EXPECT_EQ(o.REZ_ST_ID, 77);
    EXPECT_EQ(o.WRAutoCopy, 20);
    EXPECT_EQ(o.max_poz, 4);
    EXPECT_EQ(o.SKALACZASU, 60);  // code 9 is no scale: the default
    EXPECT_EQ(o.SzablonZgody, QStringLiteral("Własna zgoda"));
    EXPECT_EQ(o.prawa, "1111111111111100000000000");
    ASSERT_EQ(o.Praca.size(), 1);
    ASSERT_EQ(o.Kolory.size(), 1);
    // KOLOR_RGB was "abc": the colour row stays in the list with an empty HTML value instead of
    // failing the load.
    EXPECT_EQ(o.Kolory[0].KolorHTML, "");

    const MirStanowisko t = *ListaWszystkichStanowisk.Znajdz(trzecie);
    EXPECT_TRUE(t.CzyLekarskie());
    EXPECT_TRUE(t.CzyAktywne());
    EXPECT_EQ(t.SKALACZASU, 5);   // an empty column reads as code 0
    EXPECT_TRUE(t.Praca.isEmpty());

    // Asking for all stations puts the operator station into the working list too.
    ASSERT_TRUE(WczytajStanowiska(db, true));
    // Three, not five: the second load replaces the contents of the list instead of adding to
    // them.
    EXPECT_EQ(ListaStanowisk.Ilosc(), 3);
}

TEST_F(WczytywanieStanowisk, NieudaneZapytanieZostawiaPusteListy)
{
    Dodaj(QStringLiteral("A"), {}, QString());
    ASSERT_TRUE(WczytajStanowiska(db, true));
    ASSERT_EQ(ListaStanowisk.Ilosc(), 1);
    // The first load left one station in the lists, so the zeros below show that a failed load
    // empties them rather than keeping the earlier stations.
    ASSERT_TRUE(db.Exec(QStringLiteral("drop table stanowiska_praca; drop table stanowiska_kolory; "
                                       "drop table STANOWISKA")));
    EXPECT_FALSE(WczytajStanowiska(db, true));
    EXPECT_EQ(ListaStanowisk.Ilosc(), 0);
    EXPECT_EQ(ListaWszystkichStanowisk.Ilosc(), 0);
}

TEST_F(WczytywanieStanowisk, HasloStanowiskaStarySkrotOdnawiany)
{
    const int id = Dodaj(QStringLiteral("A"), {SkrotHasla(QStringLiteral("doktor1"))}, QStringLiteral("PASS"));
    const int bez = Dodaj(QStringLiteral("B"), {}, QString());
    ASSERT_TRUE(WczytajStanowiska(db, true));

    EXPECT_TRUE(mir::SprawdzHasloStanowiska(db, *ListaStanowisk.Znajdz(bez), QStringLiteral("cokolwiek")));
    EXPECT_FALSE(mir::SprawdzHasloStanowiska(db, *ListaStanowisk.Znajdz(id), QStringLiteral("doktor2")));
    // A wrong password must leave the stored digest as it was; it is replaced only after a match.
    EXPECT_EQ(Wartosc(QStringLiteral("select PASS from STANOWISKA where IDST=?"), {id}).toString(),
              SkrotHasla(QStringLiteral("doktor1")));

    EXPECT_TRUE(mir::SprawdzHasloStanowiska(db, *ListaStanowisk.Znajdz(id), QStringLiteral("doktor1")));
    const QString nowy = Wartosc(QStringLiteral("select PASS from STANOWISKA where IDST=?"), {id}).toString();
    EXPECT_TRUE(nowy.startsWith(QLatin1String("pbkdf2-sha256$")));
    // Both global lists must show the new digest too, or the next check, which takes the station
    // from a list, would compare against the replaced one.
    EXPECT_EQ(ListaStanowisk.Znajdz(id)->PASS, nowy);
    EXPECT_EQ(ListaWszystkichStanowisk.Znajdz(id)->PASS, nowy);
    EXPECT_TRUE(mir::SprawdzHasloStanowiska(db, *ListaStanowisk.Znajdz(id), QStringLiteral("doktor1")));
    EXPECT_FALSE(mir::SprawdzHasloStanowiska(db, *ListaStanowisk.Znajdz(id), QStringLiteral("doktor2")));
}
