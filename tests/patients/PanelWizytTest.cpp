// The visit half's rules: the reporting-status line, the two-hour lock (also against the real clock across
// the clock changes, run under faketime), the removal of a visit never reported checked by the sqlcipher
// tool, the escaped patient header and the name and price a new visit starts with.
#include "BazaWyszukiwania.h"

#include "common/SqlcipherCli.h"
#include "common/StrefaSystemu.h"
#include "common/TenTestPod.h"
#include "data/util/DataCzas.h"
#include "data/slowniki/SzablonyOpisow.h"
#include "patients/PanelWizyt.h"

#include <QtCore/QTimeZone>

using namespace wyszukiwanie_test;

namespace {

TEST(StatusWizyty, TekstIKolor)
{
    const QDate pozna(2024, 5, 6);
    struct Przypadek {
        int status;
        const char* typ;
        QDate data;
        const char* tekst;
        StatusWizyty::Kolor kolor;
    } przypadki[] = {
        {0, "", pozna, "Status P1: [Nowa - do wysłania]", StatusWizyty::TekstOkna},
        {1, "", pozna, "Status P1: [Wysłana]", StatusWizyty::Zielony},
        {2, "", pozna, "Status P1: [Zmodyfikowana - do aktualizacji]", StatusWizyty::TekstOkna},
        {3, "", pozna, "Status P1: [Do usunięcia]", StatusWizyty::TekstOkna},
        {10, "", pozna, "Status P1: [Usunięta]", StatusWizyty::Czerwony},
        {100, "", pozna, "Status P1: [Archiwum - zbyt odległa w czasie]", StatusWizyty::Zielony},
        // being sent by a station, or its outcome unknown: from new, changed and to be deleted alike
        {20, "", pozna, "Status P1: [Wysyłana lub wynik nieznany - sprawdź w P1]", StatusWizyty::TekstOkna},
        {22, "", pozna, "Status P1: [Wysyłana lub wynik nieznany - sprawdź w P1]", StatusWizyty::TekstOkna},
        {23, "", pozna, "Status P1: [Wysyłana lub wynik nieznany - sprawdź w P1]", StatusWizyty::TekstOkna},
        {20, "porada - nie dotyczy", pozna, "Status P1: [Wysyłana lub wynik nieznany - sprawdź w P1]",
         StatusWizyty::TekstOkna},
        {7, "", pozna, "Status: [?] - kod: 7", StatusWizyty::TekstOkna},
        {-1, "", pozna, "Status: [?] - kod: -1", StatusWizyty::TekstOkna},
        {0, "porada - nie dotyczy", pozna, "Status P1: [Typ zdarzenia - nie dotyczy]", StatusWizyty::TekstOkna},
        // only a new visit's event type counts
        {1, "nie dotyczy", pozna, "Status P1: [Wysłana]", StatusWizyty::Zielony},
        // a visit before July 2021 says so whatever its status; the colour stays the status's
        {10, "", QDate(2021, 6, 30), "Status P1: [Wizyta sprzed 1-07-2021 r.]", StatusWizyty::Czerwony},
        {0, "nie dotyczy", QDate(2021, 6, 30), "Status P1: [Wizyta sprzed 1-07-2021 r.]", StatusWizyty::TekstOkna},
        {1, "", QDate(2021, 7, 1), "Status P1: [Wysłana]", StatusWizyty::Zielony},
        {0, "", QDate(), "Status P1: [Nowa - do wysłania]", StatusWizyty::TekstOkna},
    };
    for (const Przypadek& p : przypadki) {
        const StatusWizyty s = TekstStatusuWizyty(p.status, QString::fromUtf8(p.typ), p.data);
        EXPECT_EQ(s.tekst, QString::fromUtf8(p.tekst)) << p.status << ' ' << p.typ;
        EXPECT_EQ(s.kolor, p.kolor) << p.status << ' ' << p.typ;
    }
}

TEST(BlokadaWizyty, PelneGodzinyMiedzyChwilami)
{
    const QDateTime teraz(QDate(2026, 5, 6), QTime(12, 0), Qt::UTC);
    struct Przypadek {
        bool wlaczona;
        qint64 sekundyTemu;  // negative: in the future
        bool zablokowana;
    } przypadki[] = {
        {true, 1 * 3600 + 59 * 60, false}, {true, 1 * 3600 + 59 * 60 + 59, false}, {true, 2 * 3600, true},
        {true, 30 * 24 * 3600, true},      {true, -3 * 3600, false},               {true, 0, false},
        {false, 2 * 3600, false},          {false, 30 * 24 * 3600, false},         {false, -3 * 3600, false},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(BlokadaDwochGodzin(p.wlaczona, teraz.addSecs(-p.sekundyTemu), teraz), p.zablokowana)
            << p.wlaczona << ' ' << p.sekundyTemu;
    EXPECT_FALSE(BlokadaDwochGodzin(true, QDateTime(), teraz));
}

TEST(BlokadaWizyty, ZmianaCzasuLiczyPrawdziweGodziny)
{
    // The entry time is stored as the local wall clock; the lock counts the real time since.
    wspolne::StrefaSystemu strefa("Europe/Warsaw");
    struct Przypadek {
        const char* wprowadzono;  // wall clock
        const char* terazUtc;
        bool zablokowana;
    } przypadki[] = {
        // March: 01:30 CET to 03:30 CEST reads two hours on the clock, but only one has passed
        {"2026-03-29 01:30:00", "2026-03-29T01:30:00", false},
        {"2026-03-29 01:00:00", "2026-03-29T02:00:00", true},
        // October: 01:30 CEST to 02:45 CET reads 1:15 on the clock, but 2:15 have passed
        {"2026-10-25 01:30:00", "2026-10-25T01:45:00", true},
        {"2026-10-25 01:30:00", "2026-10-25T01:15:00", false},
    };
    for (const Przypadek& p : przypadki) {
        const QDateTime wpr = ChwilaZCzasuSciennego(mir::IsoNaDataCzas(QString::fromLatin1(p.wprowadzono)));
        QDateTime teraz = QDateTime::fromString(QString::fromLatin1(p.terazUtc), Qt::ISODate);
        teraz.setTimeSpec(Qt::UTC);
        EXPECT_EQ(BlokadaDwochGodzin(true, wpr, teraz), p.zablokowana) << p.wprowadzono << " / " << p.terazUtc;
    }
}

// The two-hour lock of a visit against the real clock across the clock changes of Europe/Warsaw: each case
// runs in a child under faketime (the clock given in UTC, the program in the Polish zone). CTest also has an
// entry per case (MIR_PRZYPADEK_ZEGARA), so a failing case is named.
struct PrzypadekZegara {
    const char* nazwa;
    const char* terazUtc;
    const char* wprowadzono;  // wall clock
    bool blokada;
};
const PrzypadekZegara kPrzypadkiZegara[] = {
    {"marzec_wolna", "2026-03-29 01:30:00", "2026-03-29 01:30:00", false},
    {"marzec_dwie", "2026-03-29 02:00:00", "2026-03-29 01:00:00", true},
    {"pazdziernik_dwie", "2026-10-25 01:45:00", "2026-10-25 01:30:00", true},
    {"pazdziernik_wolna", "2026-10-25 01:15:00", "2026-10-25 01:30:00", false},
};

TEST(BlokadaZegara, WizytaZablokowanaWedlugZegara)
{
    const QByteArray jeden = qgetenv("MIR_PRZYPADEK_ZEGARA");
    if (!wspolne::JestemDzieckiemTestu()) {
        for (const PrzypadekZegara& p : kPrzypadkiZegara)
            if (jeden.isEmpty() || jeden == p.nazwa) {
                SCOPED_TRACE(p.nazwa);
                wspolne::UruchomTenTestPod({QStringLiteral("env"), QStringLiteral("TZ=UTC"), QStringLiteral("faketime"),
                                            QString::fromLatin1(p.terazUtc), QStringLiteral("env"),
                                            QStringLiteral("TZ=Europe/Warsaw")},
                                           {QStringLiteral("MIR_PRZYPADEK_ZEGARA=") + QString::fromLatin1(p.nazwa)});
            }
        return;
    }
    const PrzypadekZegara* p = nullptr;
    for (const PrzypadekZegara& q : kPrzypadkiZegara)
        if (jeden == q.nazwa)
            p = &q;
    ASSERT_NE(p, nullptr) << jeden.constData();
    const QDateTime wpr = mir::IsoNaDataCzas(QString::fromLatin1(p->wprowadzono));
    EXPECT_EQ(WizytaZablokowana(true, wpr), p->blokada)
        << p->wprowadzono << " at " << QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
    EXPECT_FALSE(WizytaZablokowana(false, wpr));
}

class UsuwanieWizyty : public BazaWyszukiwania {
protected:
    /// A visit of Nowak with two pictures rows, a sick leave and (optionally) a procedure row.
    int WizytaZPowiazaniami(bool procedura)
    {
        const int id = Wizyta("Nowak", "2026-03-10 00:00:00");
        for (const char* plik : {"a.jpg", "b.jpg"})
            E(QStringLiteral("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA) values (?,?)"), {id, QString::fromLatin1(plik)});
        E(QStringLiteral("insert into zwolnienia (id_zw_wizyta) values (?)"), {id});
        if (procedura)
            E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury) values (?,?,5,'89.00')"),
              {Id("Nowak"), id});
        return id;
    }
    /// "wizyty|zdjecia|zwolnienia|procedury" rows of the visit, as the sqlcipher tool reads the file.
    QString Wiersze(int id)
    {
        const QByteArray sql = QStringLiteral("select (select count(*) from wizyty where IDWIZYTY=%1) || '|' ||"
                                              " (select count(*) from zdjecia where idwizytyzdjecia=%1) || '|' ||"
                                              " (select count(*) from zwolnienia where id_zw_wizyta=%1) || '|' ||"
                                              " (select count(*) from procedury where id_proc_wizyta=%1);\n")
                                   .arg(id)
                                   .toUtf8();
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(Plik(), Klucz(), sql);
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        return QString::fromUtf8(w.wyjscie).trimmed();
    }
};

TEST_F(UsuwanieWizyty, WszystkoAlboNic)
{
    Wypelnij();
    const int id = WizytaZPowiazaniami(true);
    const int inna = WizytaZPowiazaniami(true);
    ASSERT_EQ(Wiersze(id), QStringLiteral("1|2|1|1"));
    QString blad;
    EXPECT_TRUE(UsunWizyteZPowiazaniami(db, id, &blad)) << blad.toStdString();
    EXPECT_EQ(Wiersze(id), QStringLiteral("0|0|0|0"));
    EXPECT_EQ(Wiersze(inna), QStringLiteral("1|2|1|1"));

    // The visit row itself refuses: the rows removed before it come back.
    E(QStringLiteral("create trigger awaria before delete on wizyty begin select raise(abort, 'awaria'); end"));
    EXPECT_FALSE(UsunWizyteZPowiazaniami(db, inna, &blad));
    EXPECT_TRUE(blad.contains(QStringLiteral("awaria"))) << blad.toStdString();
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(Wiersze(inna), QStringLiteral("1|2|1|1"));
}

TEST(NaglowekWizyty, WartosciJakoTekst)
{
    const QString n = NaglowekPacjentaWizyty(QStringLiteral("O'Brien <b>Sean</b> (56 lat)"), QStringLiteral("7003"),
                                             QStringLiteral("Dublin & <i>Main</i>"), QStringLiteral("<BR>1"),
                                             QStringLiteral("a\"b@c.pl"));
    EXPECT_FALSE(n.contains(QStringLiteral("<b>"))) << n.toStdString();
    EXPECT_FALSE(n.contains(QStringLiteral("<i>"))) << n.toStdString();
    EXPECT_FALSE(n.contains(QStringLiteral("<BR>1"))) << n.toStdString();
    EXPECT_TRUE(n.startsWith(QStringLiteral("<B><FONT size=\"11\">O"))) << n.toStdString();
    EXPECT_TRUE(n.contains(QStringLiteral(" <IND x=\"400\">PESEL: 7003</FONT></B><BR>adres: Dublin &amp; ")))
        << n.toStdString();
    EXPECT_TRUE(n.contains(QStringLiteral("&lt;b&gt;Sean"))) << n.toStdString();
}

TEST(NowaWizyta, NazwaICenaWKolejnosci)
{
    const QStringList domyslne = {QStringLiteral("Wizyta"), QStringLiteral("Porada"), QStringLiteral("Badanie gin."),
                                  QStringLiteral("Zabieg kosm."), QStringLiteral("Telekonsultacja")};
    SzablonOpisu zSzablonu;
    zSzablonu.IDSZABLON = 7;
    zSzablonu.NAZWA_WIZYTY = QStringLiteral("Kontrola");
    zSzablonu.KWOTA = 120;
    zSzablonu.KWOTA_GR = 50;
    const SzablonOpisu pusty;
    struct Przypadek {
        int tag;
        const SzablonOpisu& szablon;
        const char* notatki;
        int cena;
        int rodzaj;
        const char* nazwa;
        int zl, gr;
    } przypadki[] = {
        {7, zSzablonu, "", 0, 1, "Kontrola", 120, 50},
        {7, zSzablonu, "USG", 150, 1, "USG", 150, 0},
        {7, zSzablonu, "", 150, 1, "Kontrola", 150, 0},
        {7, zSzablonu, "USG", 0, 1, "USG", 120, 50},
        {-1, pusty, "", 0, 1, "", 0, 0},  // the preparation names a description visit
        {-4, pusty, "", 0, 4, "Porada", 0, 0},
        {-2, pusty, "", 0, 2, "Badanie gin.", 0, 0},
        {-3, pusty, "", 0, 3, "Zabieg kosm.", 0, 0},
        {-5, pusty, "", 0, 5, "Telekonsultacja", 0, 0},
        {-2, pusty, "USG", 150, 2, "USG", 150, 0},
    };
    for (const Przypadek& p : przypadki) {
        const PoczatekWizyty w = PoczatekNowejWizyty(p.tag, p.szablon, QString::fromUtf8(p.notatki), p.cena, domyslne);
        EXPECT_EQ(w.rodzaj, p.rodzaj) << p.tag << ' ' << p.notatki;
        EXPECT_EQ(w.nazwa, QString::fromUtf8(p.nazwa)) << p.tag << ' ' << p.notatki;
        EXPECT_EQ(w.kwotaZl, p.zl) << p.tag << ' ' << p.notatki;
        EXPECT_EQ(w.kwotaGr, p.gr) << p.tag << ' ' << p.notatki;
    }
}

}  // namespace
