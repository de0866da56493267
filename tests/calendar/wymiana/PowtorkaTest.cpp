// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// An authentic exchange file played again after a newer one: written by the program's exporter with its time,
// sealed, opened and imported as the window does it, in order. The older file must not put back the rows the
// newer one replaced, and a file without a time cannot slip in once times are known.
#include <gtest/gtest.h>

#include "BazaWymiany.h"
#include "PlikTestowy.h"
#include "calendar/KopertaWymiany.h"
#include "calendar/WymianaGrafiku.h"
#include "data/stanowiska/WartosciBazy.h"

namespace {

using namespace wymiana_test;

constexpr int kWtorek = 45363;  // 2024-03-12
const QString kHaslo = QStringLiteral("haslo-wymiany");

class Powtorka : public BazaWymiany {
protected:
    /// The sealed export of the other installation (its one reservation has `temat`), made at `czas`.
    QByteArray Eksport(const QString& temat, const QDateTime& czas)
    {
        E(QStringLiteral("delete from Schedules where coalesce(REZ_I, 0) <> 1"));
        Rezerwacja({1, QStringLiteral("2024-03-12 08:00"), QStringLiteral("2024-03-12 08:30"), -1, temat});
        QByteArray xml;
        QString blad;
        EXPECT_TRUE(mir::EksportujGrafik(db(), stanowiska, kDzis, QString(), QStringLiteral("INNA"), xml, &blad, czas))
            << blad.toStdString();
        E(QStringLiteral("delete from Schedules where coalesce(REZ_I, 0) <> 1"));
        return mir::ZapieczetujWymiane(xml, kHaslo);
    }
    /// The window's path: open the envelope, read, import. "" when imported, else the message shown.
    QString Wczytaj(const QByteArray& koperta)
    {
        QByteArray xml;
        if (!mir::OtworzWymiane(koperta, kHaslo, xml))
            return mir::kNiezaufanyGrafik;
        QList<mir::PozycjaWymiany> pozycje;
        QDateTime czas;
        const QString odmowa = mir::CzytajPlikWymiany(xml, QStringLiteral("NASZA"), kDzis, pozycje, &czas);
        if (!odmowa.isEmpty())
            return odmowa;
        const mir::WynikImportuGrafiku w = mir::ImportujPozycjeWymiany(dm, pozycje, stanowiska, QStringLiteral("dr"), czas);
        return w.Ok ? QString() : w.Blad;
    }
    QStringList Tematy() { return Cli("select SUBJECT from Schedules where REZ_I = 1 order by IDREZ;"); }
};

TEST_F(Powtorka, StarszyPlikPoNowszymJestOdrzucany)
{
    const QDateTime t1(kDzis, QTime(9, 0), Qt::UTC);
    const QByteArray a = Eksport(QStringLiteral("Stan A"), t1);
    const QByteArray b = Eksport(QStringLiteral("Stan B"), t1.addMSecs(1));
    const QByteArray c = Eksport(QStringLiteral("Stan C"), t1.addDays(1));
    // A file of the previous version: no time inside.
    const QByteArray bezCzasu = mir::ZapieczetujWymiane(
        PlikWymiany({Pozycja(QStringLiteral("Gabinet 1"), kWtorek, QStringLiteral("08:00"), QStringLiteral("08:30"),
                             QStringLiteral("Nowak"), QStringLiteral("Jan"), {}, {}, QStringLiteral("Stary format"))}),
        kHaslo);

    const struct {
        const char* opis;
        QByteArray plik;
        const char* odmowa;  // the start of the message, "" for an import
        const char* temat;   // the exchange row after it
    } kroki[] = {
        {"previous version's file on a fresh database", bezCzasu, "", "Stary format"},
        {"first file with a time", b, "", "Stan B"},
        {"an older file, a millisecond before", a, "Plik z grafikiem z ", "Stan B"},
        {"the previous version's file now", bezCzasu, "Plik z grafikiem nie podaje czasu utworzenia", "Stan B"},
        {"the same file again", b, "", "Stan B"},
        {"a newer file", c, "", "Stan C"},
        {"the first one replayed", b, "Plik z grafikiem z ", "Stan C"},
    };
    for (const auto& k : kroki) {
        SCOPED_TRACE(k.opis);
        const QString wynik = Wczytaj(k.plik);
        if (*k.odmowa) {
            EXPECT_TRUE(wynik.startsWith(QString::fromUtf8(k.odmowa))) << wynik.toStdString();
            EXPECT_TRUE(wynik.endsWith(QStringLiteral("Dane nie zostały wczytane."))) << wynik.toStdString();
        } else {
            EXPECT_EQ(wynik, QString());
        }
        EXPECT_EQ(Tematy(), QStringList{QString::fromUtf8(k.temat)});
    }
    EXPECT_EQ(CzytajWartosc(db(), mir::KodCzasuWymiany, QString()), QStringLiteral("2024-03-12T09:00:00.000Z"));
}

TEST_F(Powtorka, CzasWPlikuJestCzytanyISprawdzany)
{
    const QByteArray xml = PlikWymiany({});
    const auto zCzasem = [&xml](const char* czas) {
        QByteArray x = xml;
        return x.replace("LIC=\"INNA-PLACOWKA\"", QByteArray("LIC=\"INNA-PLACOWKA\" CZAS=\"") + czas + "\"");
    };
    const struct {
        const char* czas;
        bool przyjety;
        QDateTime oczekiwany;
    } przypadki[] = {
        {"2024-03-11T10:05:07.009Z", true, QDateTime(kDzis, QTime(10, 5, 7, 9), Qt::UTC)},
        {"2024-03-11 10:05:07", false, {}},
        {"wczoraj", false, {}},
        {"", false, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.czas);
        QList<mir::PozycjaWymiany> pozycje;
        QDateTime czas;
        const QString odmowa = mir::CzytajPlikWymiany(zCzasem(p.czas), QStringLiteral("NASZA"), kDzis, pozycje, &czas);
        EXPECT_EQ(odmowa.isEmpty(), p.przyjety) << odmowa.toStdString();
        EXPECT_EQ(czas, p.oczekiwany);
    }
    // The reader of the previous version ignores the attribute: the file reads without a time.
    QList<mir::PozycjaWymiany> pozycje;
    QDateTime czas = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(mir::CzytajPlikWymiany(xml, QStringLiteral("NASZA"), kDzis, pozycje, &czas), QString());
    EXPECT_FALSE(czas.isValid());
}

TEST_F(Powtorka, NazwyZPlikuBezZnakowSterujacych)
{
    QList<mir::PozycjaWymiany> pozycje;
    const QByteArray xml = PlikWymiany({Zmien(Zmien(Zmien(Pozycja(QStringLiteral("Gabinet 1"), kWtorek, QStringLiteral("08:00"),
                                                                  QStringLiteral("08:30"), QStringLiteral("x"),
                                                                  QStringLiteral("Jan")),
                                                          QStringLiteral("Nazwisko"), QStringLiteral("Kow\nalski\r\tx")),
                                                    QStringLiteral("SUBJECT"), QStringLiteral("Wizyta\ndruga")),
                                              QStringLiteral("NOTES"), QStringLiteral("linia 1\nlinia 2"))});
    ASSERT_TRUE(xml.contains("Kow&#10;alski")) << xml.constData();
    ASSERT_EQ(mir::CzytajPlikWymiany(xml, QStringLiteral("NASZA"), kDzis, pozycje), QString());
    ASSERT_EQ(pozycje.size(), 1);
    EXPECT_EQ(pozycje[0].Pacjent.value(QStringLiteral("Nazwisko")), QStringLiteral("Kow alski  x"));
    EXPECT_EQ(pozycje[0].Temat, QStringLiteral("Wizyta druga"));
    EXPECT_EQ(pozycje[0].Notatki, QStringLiteral("linia 1\nlinia 2"));
    ASSERT_TRUE(mir::ImportujPozycjeWymiany(dm, pozycje, stanowiska, QStringLiteral("dr")).Ok);
    EXPECT_EQ(Cli("select NAZWISKO from KARTOTEKA;"), QStringList{QStringLiteral("Kow alski  x")});
}

}  // namespace
