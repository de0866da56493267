// The identifier systems, names and date-times every resource and the platform client share.
#include "common/StrefaSystemu.h"
#include "ehealth/IdentyfikatoryZM.h"
#include "ehealth/ZasobyFHIR.h"
#include "ZdarzenieTestowe.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace mir;

namespace {

// The prefix handed to the functions under test. Some tables below list their expected values
// without it and add it in the comparison.
const QString kP = QStringLiteral("urn:oid:");

TEST(SystemyIdentyfikatorow, PacjentWedlugRodzajuDokumentu)
{
    // Kinds 0 to 12 are followed by 13 and -1, which fall back to the result of kind 0. The second
    // half repeats the kinds with an empty country and entity OID. Kinds 0, 7 and 11 end in a
    // fixed 616 and do not change. The others insert the empty text as it is, so kind 1 ends in a
    // dot and kind 6 holds two dots in a row.
    struct {
        int typ;
        const char* kraj;
        const char* oidPodmiotu;
        const char* oczekiwany;
    } const przypadki[] = {
        {0, "804", "777", "2.16.840.1.113883.3.4424.1.1.616"},
        {1, "804", "777", "2.16.840.1.113883.3.4424.1.1.804"},
        {2, "804", "777", "2.16.840.1.113883.3.4424.1.2.804"},
        {3, "804", "777", "2.16.840.1.113883.3.4424.1.3.804"},
        {4, "804", "777", "2.16.840.1.113883.3.4424.1.5.804"},
        {5, "804", "777", "2.16.840.1.113883.4.330.804"},
        {6, "804", "777", "2.16.840.1.113883.3.4424.2.7.777.17.3"},
        {7, "804", "777", "2.16.840.1.113883.3.4424.1.7.1.616"},
        {8, "804", "777", "2.16.840.1.113883.3.4424.1.7.4.804"},
        {9, "804", "777", "2.16.840.1.113883.3.4424.1.2.804"},
        {10, "804", "777", "2.16.840.1.113883.3.4424.1.3.804"},
        {11, "804", "777", "2.16.840.1.113883.3.4424.1.8.616"},
        {12, "804", "777", "2.16.840.1.113883.3.4424.2.7.777.17.2"},
        {13, "804", "777", "2.16.840.1.113883.3.4424.1.1.616"},
        {-1, "804", "777", "2.16.840.1.113883.3.4424.1.1.616"},
        {0, "", "", "2.16.840.1.113883.3.4424.1.1.616"},
        {1, "", "", "2.16.840.1.113883.3.4424.1.1."},
        {2, "", "", "2.16.840.1.113883.3.4424.1.2."},
        {3, "", "", "2.16.840.1.113883.3.4424.1.3."},
        {4, "", "", "2.16.840.1.113883.3.4424.1.5."},
        {5, "", "", "2.16.840.1.113883.4.330."},
        {6, "", "", "2.16.840.1.113883.3.4424.2.7..17.3"},
        {7, "", "", "2.16.840.1.113883.3.4424.1.7.1.616"},
        {8, "", "", "2.16.840.1.113883.3.4424.1.7.4."},
        {9, "", "", "2.16.840.1.113883.3.4424.1.2."},
        {10, "", "", "2.16.840.1.113883.3.4424.1.3."},
        {11, "", "", "2.16.840.1.113883.3.4424.1.8.616"},
        {12, "", "", "2.16.840.1.113883.3.4424.2.7..17.2"},
        {13, "", "", "2.16.840.1.113883.3.4424.1.1.616"},
    };
    for (const auto& p : przypadki) {
        // The kind alone would not identify a row, since most kinds appear twice, so the trace
        // names the country as well.
        SCOPED_TRACE(testing::Message() << "kind " << p.typ << " country '" << p.kraj << "'");
        EXPECT_EQ(SystemIdentyfikatoraPacjenta(p.typ, QString::fromLatin1(p.kraj), QString::fromLatin1(p.oidPodmiotu), kP),
                  kP + QString::fromLatin1(p.oczekiwany));
    }
}

TEST(SystemyIdentyfikatorow, PodmiotIMiejsceWedlugRodzajuPodmiotu)
{
    // Kind 1 builds on the OID passed in, and its place system is the entity system with .1 added.
    // Kinds 2 and 3 share an entity system but differ in the place system. An unknown kind gives
    // an empty text, without even the prefix, so a caller can tell that there is no system.
    struct {
        int typ;
        const char* podmiot;
        const char* miejsce;
    } const przypadki[] = {
        {0, "", ""},
        {1, "urn:oid:2.16.840.1.113883.3.4424.2.4.57", "urn:oid:2.16.840.1.113883.3.4424.2.4.57.1"},
        {2, "urn:oid:2.16.840.1.113883.3.4424.2.3.1", "urn:oid:2.16.840.1.113883.3.4424.2.3.2"},
        {3, "urn:oid:2.16.840.1.113883.3.4424.2.3.1", "urn:oid:2.16.840.1.113883.3.4424.2.3.3"},
        {4, "urn:oid:2.16.840.1.113883.3.4424.2.9.1", "urn:oid:2.16.840.1.113883.3.4424.2.9.1.1"},
        {5, "", ""},
        {-1, "", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.typ);
        // The argument 2.4.57 shows up only in the results of kind 1. The other kinds ignore it.
        EXPECT_EQ(SystemIdentyfikatoraPodmiotu(p.typ, QStringLiteral("2.4.57"), kP), QString::fromLatin1(p.podmiot));
        EXPECT_EQ(SystemIdentyfikatoraMiejsca(p.typ, QStringLiteral("2.4.57"), kP), QString::fromLatin1(p.miejsce));
    }
    ZMPraktykaPodmiot podmiot;
    // Both parts are texts, so their leading zeros must survive: 000123 and 07 joined by the given
    // separator make 000123-07.
    podmiot.KsiegaRejestrowa = QStringLiteral("000123");
    podmiot.KodMiejsca = QStringLiteral("07");
    EXPECT_EQ(IdentyfikatorMiejsca(podmiot, QStringLiteral("-")), QStringLiteral("000123-07"));
}

TEST(SystemyIdentyfikatorow, NumerPWZWedlugGrupy)
{
    // Groups 14 and 15 share ending 3, while 16, 17 and 18 have endings of their own. The other
    // groups listed give 2, including 10 and 19 on either side of the range, so 2 acts as the
    // default.
    struct {
        int grupa;
        const char* koniec;
    } const przypadki[] = {{0, "2"},  {11, "2"}, {12, "2"}, {13, "2"}, {14, "3"}, {15, "3"},
                           {16, "1"}, {17, "5"}, {18, "4"}, {19, "2"}, {10, "2"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.grupa);
        ZMPracownikMedyczny pracownik;
        pracownik.GrupaPWZ = p.grupa;
        EXPECT_EQ(SystemNumeruPWZ(pracownik, kP),
                  QStringLiteral("urn:oid:2.16.840.1.113883.3.4424.1.6.") + QString::fromLatin1(p.koniec));
    }
}

TEST(SystemyIdentyfikatorow, SkierowanieWedlugRodzaju)
{
    // The event supplies only the OID, which lands in the middle of the result. The kind comes
    // from the argument: SkierowanieTyp is left untouched on this event while the results change
    // from row to row.
    ZMEncounter e;
    e.SkierowanieOID = QStringLiteral("555");
    // Kinds 2 and 4 share the 12 branch and differ only in the last number. Kinds outside 1 to 4
    // give an empty text.
    struct {
        int typ;
        const char* oczekiwany;
    } const przypadki[] = {
        {0, ""},
        {1, "urn:oid:2.16.840.1.113883.3.4424.2.7.555.4.1"},
        {2, "urn:oid:2.16.840.1.113883.3.4424.2.7.555.12.1"},
        {3, "urn:oid:2.16.840.1.113883.3.4424.2.7.555.18.1"},
        {4, "urn:oid:2.16.840.1.113883.3.4424.2.7.555.12.2"},
        {5, ""},
        {-1, ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.typ);
        EXPECT_EQ(SystemSkierowania(e, p.typ, kP), QString::fromLatin1(p.oczekiwany));
    }
}

TEST(NazwyZdarzenia, ImiePacjenta)
{
    // The flag picks the part: true returns the first given name, false what follows it. Outer
    // spaces and the run of spaces between the two parts are dropped, so "  Anna    Maria  "
    // splits into Anna and Maria. With a single name the rest is empty, and with blank input both
    // parts are.
    struct {
        const char* imiona;
        const char* pierwsze;
        const char* pozostale;
    } const przypadki[] = {
        {"  Anna    Maria  ", "Anna", "Maria"},
        {"Anna Maria Zofia", "Anna", "Maria Zofia"},
        {" Jan ", "Jan", ""},
        {"Jan", "Jan", ""},
        {"", "", ""},
        {"   ", "", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.imiona);
        EXPECT_EQ(ImiePacjenta(QString::fromLatin1(p.imiona), true), QString::fromLatin1(p.pierwsze));
        EXPECT_EQ(ImiePacjenta(QString::fromLatin1(p.imiona), false), QString::fromLatin1(p.pozostale));
    }
}

TEST(NazwyZdarzenia, NazwyOsobIPlec)
{
    ZMPacjent pacjent;
    // Only the first given name enters the full name, so Maria is left out. When there are no
    // given names, the surname must stand without a leading space.
    pacjent.Imiona = QStringLiteral(" Anna  Maria ");
    pacjent.Nazwisko = QStringLiteral("Nowak");
    EXPECT_EQ(NazwaPacjenta(pacjent), QStringLiteral("Anna Nowak"));
    pacjent.Imiona.clear();
    EXPECT_EQ(NazwaPacjenta(pacjent), QStringLiteral("Nowak"));

    ZMPracownikMedyczny pracownik;
    // The result is trimmed at its ends only. With no first name the trailing space of the surname
    // disappears. Once Piotr is added, that space stays next to the separator, so two spaces are
    // expected in the middle.
    pracownik.Nazwisko = QStringLiteral("Kowalski Jan ");
    EXPECT_EQ(NazwaPracownika(pracownik), QStringLiteral("Kowalski Jan"));
    pracownik.Imie = QStringLiteral("Piotr");
    EXPECT_EQ(NazwaPracownika(pracownik), QStringLiteral("Kowalski Jan  Piotr"));

    // The codes match exactly, with case and spaces counting: k, Female and "K " are neither woman
    // nor man. Callers must therefore expect both functions to return false for the same patient.
    struct {
        const char* plec;
        bool kobieta;
        bool mezczyzna;
    } const przypadki[] = {{"K", true, false},      {"F", true, false},     {"female", true, false},
                           {"M", false, true},      {"male", false, true},  {"k", false, false},
                           {"m", false, false},     {"Female", false, false}, {"", false, false},
                           {"K ", false, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.plec);
        pacjent.Plec = QString::fromLatin1(p.plec);
        EXPECT_EQ(JestKobieta(pacjent), p.kobieta);
        EXPECT_EQ(JestMezczyzna(pacjent), p.mezczyzna);
    }
    pacjent.TypIdentyfikatora = 0;
    EXPECT_FALSE(MaInnyIdentyfikator(pacjent));
    pacjent.TypIdentyfikatora = 5;
    EXPECT_TRUE(MaInnyIdentyfikator(pacjent));
}

TEST(GuidBezNawiasow, PostacIRoznorodnosc)
{
    // Lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12, without braces. The dollar
    // sign would also accept a line feed at the end, which the length check of 36 (32 digits and 4
    // hyphens) rules out.
    const QRegularExpression wzor(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    // A set keeps one copy of equal texts, so its final size reaches 10000 only if no identifier
    // was repeated.
    QSet<QString> widziane;
    for (int i = 0; i < 10000; ++i) {
        const QString g = GuidBezNawiasow();
        ASSERT_EQ(g.size(), 36) << g.toStdString();
        ASSERT_TRUE(wzor.match(g).hasMatch()) << g.toStdString();
        widziane.insert(g);
    }
    EXPECT_EQ(widziane.size(), 10000);
}

// Wall-clock times and instants around both clock changes of 2026 (29 March, 25 October) and in the middle of
// winter and summer, read by Python's zoneinfo.
TEST(DataCzasFHIR, ZgodnaZeStrefaPythona)
{
    // The expected offsets are those of Warsaw, so the zone is chosen before any date is made and
    // the result does not hang on the machine's own setting.
    wspolne::StrefaSystemu strefa("Europe/Warsaw");
    // The list includes times that are not ordinary: 02:00 and 02:30 on 29 March are skipped by
    // the clocks, and 02:00 to 02:59:59 on 25 October happens twice. For these the reference
    // answer decides which offset is right.
    const QStringList sciany = {
        QStringLiteral("2026-01-15T08:05:09"), QStringLiteral("2026-07-15T23:59:59"),
        QStringLiteral("2026-03-29T00:00:00"), QStringLiteral("2026-03-29T01:59:59"),
        QStringLiteral("2026-03-29T02:00:00"), QStringLiteral("2026-03-29T02:30:00"),
        QStringLiteral("2026-03-29T03:00:00"), QStringLiteral("2026-03-29T12:00:00"),
        QStringLiteral("2026-03-28T23:30:00"), QStringLiteral("2026-10-25T01:59:59"),
        QStringLiteral("2026-10-25T02:00:00"), QStringLiteral("2026-10-25T02:30:00"),
        QStringLiteral("2026-10-25T02:59:59"), QStringLiteral("2026-10-25T03:00:00"),
        QStringLiteral("2026-10-25T12:00:00"), QStringLiteral("2026-10-24T23:00:00"),
        QStringLiteral("2026-12-31T23:59:59"), QStringLiteral("2000-02-29T12:00:00"),
    };
    // 29 March 00:30, 01:00, 01:30 UTC; 25 October 00:30, 01:00, 01:30 UTC; 2026-06-15 12:00 UTC.
    const QList<qint64> chwile = {1774744200, 1774746000, 1774747800, 1792888200, 1792890000, 1792891800,
                                  1781524800};
    QJsonArray jSciany, jChwile;
    for (const QString& s : sciany)
        jSciany.append(s);
    for (qint64 c : chwile)
        jChwile.append(double(c));
    // Both lists go to Python in one call, and the answers come back under the same two keys,
    // matched to the inputs by position.
    const QJsonObject wzor =
        zm_testy::Python("daty", QJsonDocument(QJsonObject{{"sciany", jSciany}, {"chwile", jChwile}})).object();
    // A missing or short answer stops the test here, before the loop compares by index.
    ASSERT_EQ(wzor.value("sciany").toArray().size(), sciany.size());
    for (int i = 0; i < sciany.size(); ++i) {
        // A fraction of a second is dropped, never rounded.
        const QDateTime d = IsoNaDataCzas(sciany[i]).addMSecs(999);
        EXPECT_EQ(DataCzasFHIR(d), wzor.value("sciany").toArray().at(i).toString()) << sciany[i].toStdString();
    }
    ASSERT_EQ(wzor.value("chwile").toArray().size(), chwile.size());
    // The instants are built in UTC, so the function has to convert them to local time as well as
    // add the offset: 00:30 UTC on 25 October becomes 02:30 with +02:00.
    for (int i = 0; i < chwile.size(); ++i)
        EXPECT_EQ(DataCzasFHIRChwili(QDateTime::fromSecsSinceEpoch(chwile[i], Qt::UTC)),
                  wzor.value("chwile").toArray().at(i).toString())
            << chwile[i];
    // An invalid date-time gives an empty text from both functions, not a malformed date.
    EXPECT_EQ(DataCzasFHIR(QDateTime()), QString());
    EXPECT_EQ(DataCzasFHIRChwili(QDateTime()), QString());
    // Both passes through 02:30 on the night the clocks go back are told apart as instants.
    EXPECT_EQ(DataCzasFHIRChwili(QDateTime::fromSecsSinceEpoch(1792888200, Qt::UTC)),
              QStringLiteral("2026-10-25T02:30:00+02:00"));
    // This instant is 3600 seconds after the previous one and has the same wall-clock time, so
    // only the offset separates them.
    EXPECT_EQ(DataCzasFHIRChwili(QDateTime::fromSecsSinceEpoch(1792891800, Qt::UTC)),
              QStringLiteral("2026-10-25T02:30:00+01:00"));
}

TEST(ZMEncounter, ListyWierszyIDomyslne)
{
    // A new event is not blank: it carries a status, payer values and a filled-in patient. The
    // literals here pin those defaults, so changing one in the class has to be matched here.
    ZMEncounter e;
    EXPECT_EQ(e.Status, QStringLiteral("finished"));
    EXPECT_EQ(e.PlatnikNFZ, 1);
    EXPECT_EQ(e.OddzialNFZ, QStringLiteral("07"));
    EXPECT_EQ(e.SkierowanieTyp, 0);
    // The default visit time is the moment of construction. Up to five seconds may pass before it
    // is compared.
    EXPECT_LE(qAbs(e.DataWizyty.secsTo(DataCzasScienny(QDate::currentDate(), QTime::currentTime()))), 5);
    EXPECT_TRUE(e.Pacjent.RefID.isEmpty());
    EXPECT_EQ(e.Pacjent.TypIdentyfikatora, 1);
    EXPECT_EQ(e.Pacjent.Identyfikator, QStringLiteral("ABRdsgdgdgd3"));
    EXPECT_EQ(e.Pacjent.KrajDokumentu, QStringLiteral("191"));
    EXPECT_TRUE(e.Pacjent.DataUrodzenia.startsWith(QStringLiteral("1923-")));
    EXPECT_FALSE(e.Pacjent.Nazwisko.isEmpty());
    const ZMCondition c;
    EXPECT_FALSE(MaStrone(c));
    EXPECT_TRUE(c.Glowne);
    EXPECT_EQ(c.Data.date(), QDate::currentDate());
    EXPECT_EQ(DataCzasNaDzien(ZMObservation().DataPorodu), 0.0);

    for (int i = 0; i < 3; ++i) {
        // The code holds the loop index, so the checks below can tell that rows keep the order in
        // which they were added.
        ZMProcedure p;
        p.Kod = QString::number(i);
        e.DodajProcedure(p);
    }
    ZMCondition c2;
    // The default is true, so reading false back later shows that the stored row is this one and
    // not a fresh default.
    c2.Glowne = false;
    e.DodajRozpoznanie(c2);
    e.DodajObserwacje(ZMObservation());
    EXPECT_EQ(e.LiczbaProcedur(), 3);
    EXPECT_EQ(e.LiczbaRozpoznan(), 1);
    EXPECT_EQ(e.LiczbaObserwacji(), 1);
    EXPECT_EQ(e.Procedura(0).Kod, QStringLiteral("0"));
    EXPECT_EQ(e.Procedura(2).Kod, QStringLiteral("2"));
    EXPECT_FALSE(e.Rozpoznanie(0).Glowne);

    // A copy is a value: the sender marks the rows of its own copy only.
    ZMEncounter kopia = e;
    kopia.Procedura(1).RefID = QStringLiteral("pro-9");
    EXPECT_TRUE(e.Procedura(1).RefID.isEmpty());

    // With three rows the valid indices are 0 to 2. The index equal to the count is the first to
    // throw, and a negative one throws too.
    EXPECT_THROW(e.Procedura(3), std::out_of_range);
    EXPECT_THROW(e.Procedura(-1), std::out_of_range);
    // Going through a const reference selects the read-only accessor, so that one has its bounds
    // checked as well.
    EXPECT_THROW(std::as_const(e).Obserwacja(1), std::out_of_range);
    EXPECT_THROW(e.Rozpoznanie(1), std::out_of_range);
}

}  // namespace
