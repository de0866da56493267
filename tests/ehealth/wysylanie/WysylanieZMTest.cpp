// Sending one visit end to end: an encrypted database with the visit, its patient and its coded rows, the
// stand-in platform with its FHIR store (it verifies the token and the Provenance's XAdES with xmlsec1), and
// after each send the database and the platform's request log. Then the tables of what the send fills.
#include "ehealth/p1/StacjaP1.h"

#include "common/BazaZSzablonu.h"
#include "data/db/MirovelBazaModule.h"
#include "data/raport/RaportForm.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/DataCzas.h"
#include "ehealth/KolejnoscR4.h"
#include "patients/InnyIdentyfikator.h"

#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

#include <memory>

#include <sqlcipher/sqlite3.h>

namespace {

using p1::Wpis;

const QString kPeselK = QStringLiteral("90010112349");  // a valid PESEL of a woman born 1 January 1990

/// A stored form text of these items.
QString Opis(std::initializer_list<std::pair<QString, QString>> pozycje)
{
    mir::RaportForm f;
    for (const auto& [nazwa, wartosc] : pozycje)
        mir::DodajPozycjeRaportu(f, nazwa, wartosc);
    return mir::ZamienRaportNaTekst(f);
}

class WysylanieZM : public p1::StacjaP1 {
protected:
    void SetUp() override
    {
        p1::StacjaP1::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(baza.Otwarty()) << baza.Blad().toStdString();
        stanowisko = wspolne::WstawWiersz(db(), "insert into STANOWISKA (NAZWA, NAZWA_LEKARZA, ZMRaportuj, typ_sta) "
                                                "values ('Gabinet 1', 'dr Nowak', 1, 0)");
        ASSERT_TRUE(WczytajStanowiska(baza.dm(), true));
        s.Podmiot.KodMiejsca = QStringLiteral("001");
        s.Podmiot.OIDPodmiotu = QStringLiteral("123456");
        s.Dzisiaj = QDate(2026, 6, 15);
        pacjent = Pacjent(kPeselK, "Nowak", "Anna");
    }

    mir::DbConnection& db() { return baza.db(); }

    int Pacjent(const QString& pesel, const char* nazwisko, const char* imie, const QString& urodzenie = {},
                const QString& plec = {})
    {
        return wspolne::WstawWiersz(db(),
                                    "insert into kartoteka (NAZWISKO, IMIE, PESEL, dataurodzenia, plec, telefon, "
                                    "inny_dokument_typ) values (?,?,?,?,?,'600700800',0)",
                                    {QString::fromUtf8(nazwisko), QString::fromUtf8(imie), pesel, urodzenie, plec});
    }

    int Wizyta(int status, const QString& refId = {}, const QString& wersja = {})
    {
        return wspolne::WstawWiersz(
            db(),
            "insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, ZMStatus, idstanowisko, ZMTypZdarzenia, "
            "ZMPayor, ZMNFZOddzial, ZMRefID, ZMVersion) values (?,?,'Wizyta',?,?,'4 Porada',2,'07 - Mazowiecki',?,?)",
            {pacjent, QDateTime(QDate(2026, 6, 14), QTime(10, 0)), status, stanowisko, refId, wersja});
    }

    /// A coded row of `wizyta`.
    int Wiersz(int wizyta, int typ, int status = 0, const QString& kod = QStringLiteral("89.00"),
               const QString& dotyczy = {}, const QString& opis = {})
    {
        return wspolne::WstawWiersz(db(),
                                    "insert into procedury (ID_PROC_WIZYTA, typ_proc, ZMStatus, kod_procedury, nazwa_proc, "
                                    "dotyczy, opis_proc, LiczbaPunktow, ZMRefID, ZMVersion) values (?,?,?,?,?,?,?,?,'x','1')",
                                    {wizyta, typ, status, kod, QStringLiteral("Nazwa ") + kod, dotyczy, opis,
                                     46187.5});
    }

    QVariant Pole(const char* sql, int id) { return wspolne::Wartosc(db(), QString::fromUtf8(sql), {id}); }

    /// "METHOD path-without-query" of every /fhir request from request `od` on.
    QStringList Sekwencja(int od = 0) const
    {
        QStringList w;
        const QList<QJsonObject> z = ZadaniaFhir();
        for (int i = od; i < z.size(); ++i) {
            const QString sciezka = z[i].value("sciezka").toString();
            w << z[i].value("metoda").toString() + QLatin1Char(' ') + sciezka.left(sciezka.indexOf('?') < 0 ? sciezka.size() : sciezka.indexOf('?'));
        }
        return w;
    }

    /// Every resource written is in R4's element order, and every Provenance's signature held.
    void SprawdzZasoby() const
    {
        for (const QJsonObject& z : ZadaniaFhir()) {
            const QString m = z.value("metoda").toString();
            if (m != "POST" && m != "PUT")
                continue;
            EXPECT_EQ(zm_testy::SprawdzKolejnosc(z.value("tresc").toString()), QString()) << z.value("sciezka").toString().toStdString();
            if (z.value("sciezka").toString() == "/fhir/Provenance")
                EXPECT_EQ(z.value("podpis").toString(), "OK") << z.value("xmlsec1").toString().toStdString();
        }
    }

    /// The live resources of `typ` the platform lists for the encounter `refId`.
    int NaPlatformie(const QString& typ, const QString& refId)
    {
        mir::ZadanieZM z = p1::Get(("/fhir/" + typ + "?encounter=" + refId + "&plsubject=x").toUtf8());
        z.Naglowki << "Authorization: " + s.NaglowekAutoryzacji.toUtf8();
        if (!s.WyslijZadanie(z))
            return -1;
        return QJsonDocument::fromJson(s.Odpowiedz.Tresc).object().value("total").toInt();
    }

    int Wyslij(int wizyta, int status) { return s.WyslijZdarzenie(wizyta, pacjent, status); }

    wspolne::ModulDanychTestowy baza;
    int stanowisko = 0, pacjent = 0;
};

// A new visit: no signature search (the platform does not know the event), the patient searched and created,
// the Encounter and the rows created in the rows' order, the versions read for the signature, the Provenance
// created; the kinds 1500 and 2500 are passed over and a row marked for removal is closed locally.
TEST_F(WysylanieZM, NowaWizyta)
{
    const int w = Wizyta(0);
    Wiersz(w, 5, 0, "89.01");
    Wiersz(w, 1001, 0, "J01.0", "lewa strona");
    Wiersz(w, 1500);
    const int doUsuniecia = Wiersz(w, 1000, 3, "J02.0");
    Wiersz(w, 2000, 0, "", {}, Opis({{"TYPE", "1"}, {"PH_CIAZA_MNOGA", "T"}}));
    Wiersz(w, 2500);
    Wiersz(w, 1000, 0, "J03.0", "obie strony");

    ASSERT_EQ(Wyslij(w, 0), 1) << ::testing::PrintToString(okno.log);
    EXPECT_EQ(okno.stanowiska, std::vector<int>{stanowisko});
    EXPECT_EQ(Sekwencja(), (QStringList{"GET /fhir/Patient", "POST /fhir/Patient", "POST /fhir/Encounter",
                                        "POST /fhir/Procedure", "POST /fhir/Condition", "POST /fhir/Observation",
                                        "POST /fhir/Condition", "GET /fhir/Patient/patient-1/_history/1",
                                        "GET /fhir/Encounter/encounter-2/_history/1",
                                        "GET /fhir/Procedure/procedure-3/_history/1",
                                        "GET /fhir/Condition/condition-4/_history/1",
                                        "GET /fhir/Condition/condition-6/_history/1",
                                        "GET /fhir/Observation/observation-5/_history/1", "POST /fhir/Provenance"}));
    SprawdzZasoby();
    EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w).toInt(), 1);
    EXPECT_EQ(Pole("select ZMRefID from wizyty where idwizyty=?", w).toString(), "encounter-2");
    EXPECT_EQ(Pole("select ZMVersion from wizyty where idwizyty=?", w).toString(), "1");
    EXPECT_EQ(Pole("select ZMStatus from procedury where id_procedury=?", doUsuniecia).toInt(), 10);
    EXPECT_EQ(Pole("select coalesce(ZMRefID,'') || coalesce(ZMVersion,'') from procedury where id_procedury=?",
                   doUsuniecia).toString(), "");
    // The rows sent keep their own columns.
    EXPECT_EQ(wspolne::Wartosc(db(), "select count(*) from procedury where ZMRefID='x' and ZMStatus=0").toInt(), 6);
    const QString cond = ZadaniaFhir()[4].value("tresc").toString();
    EXPECT_TRUE(cond.contains("J01.0") && cond.contains("left")) << cond.toStdString();
    ASSERT_GE(okno.log.size(), 2u);
    EXPECT_EQ(okno.log[okno.log.size() - 2], (Wpis{"INFO", "Status", "Wysłano"}));
    EXPECT_EQ(okno.log.back().tekst, "Send time: (s): ");
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d$").match(okno.log.back().szczegoly).hasMatch());
    EXPECT_EQ(okno.Wpisy("Wersja: ").size(), 1u);
    EXPECT_FALSE(s.BladREGWER3776);
}

// A changed visit sent after a first send: the old signature and rows are deleted, the Encounter updated
// under its id, the rows created again, a new Provenance made; the platform then holds one set of rows.
TEST_F(WysylanieZM, ZmienionaWizytaWyslanaPonownie)
{
    const int w = Wizyta(0);
    Wiersz(w, 5, 0, "89.01");
    Wiersz(w, 1001, 0, "J01.0");
    ASSERT_EQ(Wyslij(w, 0), 1) << ::testing::PrintToString(okno.log);
    const QString ref = Pole("select ZMRefID from wizyty where idwizyty=?", w).toString();
    db().Exec("update wizyty set ZMStatus=2 where idwizyty=?", {w});
    const int od = ZadaniaFhir().size();
    okno.log.clear();

    ASSERT_EQ(Wyslij(w, 2), 1) << ::testing::PrintToString(okno.log);
    const QStringList seq = Sekwencja(od);
    EXPECT_EQ(seq.mid(0, 4), (QStringList{"GET /fhir/Provenance", "DELETE /fhir/Provenance/provenance-5",
                                          "GET /fhir/Provenance", "GET /fhir/Patient"}));
    EXPECT_TRUE(seq.contains("PUT /fhir/Encounter/" + ref)) << seq.join('\n').toStdString();
    EXPECT_TRUE(seq.contains("DELETE /fhir/Procedure/procedure-3"));
    EXPECT_TRUE(seq.contains("DELETE /fhir/Condition/condition-4"));
    EXPECT_EQ(seq.filter(QRegularExpression("^POST /fhir/(Procedure|Condition)$")).size(), 2);
    EXPECT_EQ(seq.last(), "POST /fhir/Provenance");
    EXPECT_FALSE(seq.contains("POST /fhir/Encounter"));
    SprawdzZasoby();
    EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w).toInt(), 1);
    EXPECT_EQ(Pole("select ZMRefID from wizyty where idwizyty=?", w).toString(), ref);
    EXPECT_EQ(Pole("select ZMVersion from wizyty where idwizyty=?", w).toString(), "2");
    EXPECT_EQ(NaPlatformie("Procedure", ref), 1);
    EXPECT_EQ(NaPlatformie("Condition", ref), 1);
}

// A visit marked for removal: the signature, the rows and then the Encounter deleted, nothing created, the
// rows marked for removal closed, status 10.
TEST_F(WysylanieZM, UsuniecieWizyty)
{
    const int w = Wizyta(0);
    Wiersz(w, 5, 0, "89.01");
    const int r = Wiersz(w, 1001, 0, "J01.0");
    ASSERT_EQ(Wyslij(w, 0), 1) << ::testing::PrintToString(okno.log);
    const QString ref = Pole("select ZMRefID from wizyty where idwizyty=?", w).toString();
    db().Exec("update wizyty set ZMStatus=3 where idwizyty=?", {w});
    db().Exec("update procedury set ZMStatus=3 where id_procedury=?", {r});
    const int od = ZadaniaFhir().size();
    okno.log.clear();

    ASSERT_EQ(Wyslij(w, 3), 1) << ::testing::PrintToString(okno.log);
    const QStringList seq = Sekwencja(od);
    // The patient is looked up (and written when the platform lacks it) as for any send; nothing else is made.
    EXPECT_EQ(seq.filter(QRegularExpression("^POST /fhir/(?!Patient)")), QStringList()) << seq.join('\n').toStdString();
    EXPECT_TRUE(seq.contains("DELETE /fhir/Provenance/provenance-5"));
    EXPECT_TRUE(seq.contains("DELETE /fhir/Procedure/procedure-3"));
    EXPECT_TRUE(seq.contains("DELETE /fhir/Condition/condition-4"));
    EXPECT_EQ(seq.last(), "DELETE /fhir/Encounter/" + ref);
    EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w).toInt(), 10);
    EXPECT_EQ(Pole("select ZMStatus from procedury where id_procedury=?", r).toInt(), 10);
    EXPECT_EQ(okno.Wpisy("Generowanie podpisu dla ZM").size(), 0u);
    EXPECT_EQ(okno.log[okno.log.size() - 2], (Wpis{"INFO", "Status", "Zdarzenie Medyczne zostało usunięte"}));
}

// A visit marked for removal that the platform never got: nothing of the event is created on the way.
TEST_F(WysylanieZM, UsuniecieNigdyNieWyslanej)
{
    const int w = Wizyta(3);
    const int r = Wiersz(w, 1001, 3, "J01.0");
    ASSERT_EQ(Wyslij(w, 3), 1) << ::testing::PrintToString(okno.log);
    EXPECT_EQ(Sekwencja().filter(QRegularExpression("Encounter|Condition|Procedure|Observation|Provenance")), QStringList());
    EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w).toInt(), 10);
    EXPECT_EQ(Pole("select ZMStatus from procedury where id_procedury=?", r).toInt(), 10);
}

// The platform refuses the event as too old: both ERROR lines, the archive status, result 1, no row sent.
TEST_F(WysylanieZM, ZbytOdlegleTrafiaDoArchiwum)
{
    const int w = Wizyta(0);
    Wiersz(w, 5);
    platforma.Fhir(QJsonObject{{"limit_konca", "2100-01-01"}});
    ASSERT_EQ(Wyslij(w, 0), 1) << ::testing::PrintToString(okno.log);
    EXPECT_TRUE(s.BladREGWER3776);
    EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w).toInt(), 100);
    EXPECT_EQ(okno.Wpisy("Zasób [Encounter]"), (std::vector<Wpis>{{"ERROR", "Zasób [Encounter]", "Błąd"}}));
    ASSERT_EQ(okno.Wpisy("Zdarzenie zbyt odległe w czasie").size(), 1u);
    EXPECT_EQ(Sekwencja().filter("Procedure").size(), 0);
    EXPECT_EQ(Sekwencja().filter("Provenance").size(), 0);
    EXPECT_TRUE(Pole("select ZMRefID from wizyty where idwizyty=?", w).toString().isEmpty());
}

// The patient the platform has: with the same names nothing is written for it and its id is used; with
// another name it is updated under its id.
TEST_F(WysylanieZM, PacjentZnalezionyNaPlatformie)
{
    const int w1 = Wizyta(0);
    ASSERT_EQ(Wyslij(w1, 0), 1) << ::testing::PrintToString(okno.log);

    struct Przypadek {
        const char* szukaj;
        QStringList zapis;
    };
    for (const Przypadek& p : {Przypadek{"te_same", {}}, Przypadek{"inna_litera", {"PUT /fhir/Patient/patient-1"}}}) {
        SCOPED_TRACE(p.szukaj);
        platforma.Fhir(QJsonObject{{"szukaj", p.szukaj}, {"pacjent", "patient-1"}});
        const int w = Wizyta(0);
        const int od = ZadaniaFhir().size();
        ASSERT_EQ(Wyslij(w, 0), 1) << ::testing::PrintToString(okno.log);
        const QStringList seq = Sekwencja(od);
        EXPECT_EQ(seq.filter(QRegularExpression("^(POST|PUT) /fhir/Patient")), p.zapis);
        const QJsonObject enc = ZadaniaFhir()[od + 1 + p.zapis.size()];
        EXPECT_TRUE(enc.value("tresc").toString().contains("Patient/patient-1")) << enc.value("tresc").toString().toStdString();
        SprawdzZasoby();
    }
}

// Failures before anything is written: a stale list status and a bad birth date give 0 with their line and
// no request; an unknown visit or patient gives its line.
TEST_F(WysylanieZM, BledyPrzedWysylaniem)
{
    const int w = Wizyta(1);
    const int od = platforma.Zadania().size();
    EXPECT_EQ(Wyslij(w, 0), 0);
    EXPECT_EQ(okno.log.front(), (Wpis{"ERROR", "Status wizyty ID: " + QString::number(w),
                                     "Lista zdarzeń jest nieaktualna. Odśwież listę."}));
    EXPECT_EQ(okno.log.back().tekst, "Send time: (s): ");

    okno.log.clear();
    pacjent = Pacjent("123", "Kowal", "Jan", "1990-01-01", "M");
    const int w2 = Wizyta(0);
    EXPECT_EQ(Wyslij(w2, 0), 0);
    EXPECT_EQ(okno.Wpisy("Błędna data urodzenia pacjenta"),
              (std::vector<Wpis>{{"ERROR", "Błędna data urodzenia pacjenta", "1990-01-01"}}));
    EXPECT_EQ(okno.log.back().tekst, "Send time: (s): ");

    okno.log.clear();
    EXPECT_EQ(s.WyslijWizyte(999999, pacjent, 0), 0);
    EXPECT_EQ(okno.log, (std::vector<Wpis>{{"ERROR", "Brak danych wizyty ID:", "999999"}}));
    okno.log.clear();
    pacjent = 999998;
    EXPECT_EQ(s.WyslijWizyte(w2, pacjent, 0), 0);
    EXPECT_EQ(okno.Wpisy("Brak danych pacjenta o ID"), (std::vector<Wpis>{{"ERROR", "Brak danych pacjenta o ID", "999998"}}));

    okno.log.clear();
    okno.stanowisko = [](int) { return false; };
    EXPECT_EQ(s.WyslijWizyte(w2, pacjent, 0), 0);
    EXPECT_TRUE(okno.log.empty());
    EXPECT_EQ(platforma.Zadania().size(), od);
    EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w2).toInt(), 0);
}

// No access token: -1 with the station's name, nothing else sent.
TEST_F(WysylanieZM, TokenOdrzucony)
{
    const int w = Wizyta(0);
    platforma.Tryb("blad400");
    const int od = ZadaniaFhir().size();
    EXPECT_EQ(Wyslij(w, 0), -1);
    ASSERT_EQ(okno.Wpisy("Nie można utworzyć tokenu uwierzytelniającego.").size(), 1u);
    EXPECT_EQ(okno.Wpisy("Nie można utworzyć tokenu uwierzytelniającego.")[0].szczegoly,
              "Sprawdź dane wprowadzone na karcie Zdarzenia Medyczne dla stanowiska: Gabinet 1");
    EXPECT_EQ(ZadaniaFhir().size(), od);
    EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w).toInt(), 0);
}

// The third of five rows refused: two created, its kind named, the rest not sent, no signature.
TEST_F(WysylanieZM, TrzeciWierszOdrzucony)
{
    const int w = Wizyta(0);
    Wiersz(w, 5, 0, "89.01");
    Wiersz(w, 5, 0, "89.02");
    Wiersz(w, 1001, 0, "J01.0");
    Wiersz(w, 5, 0, "89.03");
    Wiersz(w, 2000);
    okno.przyCzekaniu = [&] {
        if (okno.Wpisy("Procedure").size() == 2)
            platforma.Fhir(QJsonObject{{"odpowiedz", "400"}});
    };
    EXPECT_EQ(Wyslij(w, 0), 0);
    EXPECT_EQ(Sekwencja().filter(QRegularExpression("^POST /fhir/(Procedure|Condition|Observation)$")),
              (QStringList{"POST /fhir/Procedure", "POST /fhir/Procedure", "POST /fhir/Condition"}));
    EXPECT_EQ(okno.Wpisy("Zasób [Rozpoznanie]"), (std::vector<Wpis>{{"ERROR", "Zasób [Rozpoznanie]", "Błąd operacji: 0"}}));
    EXPECT_EQ(Sekwencja().filter("Provenance").size(), 0);
    EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w).toInt(), 0);
    // The Encounter's id is kept, so the next send updates it.
    EXPECT_EQ(Pole("select ZMRefID from wizyty where idwizyty=?", w).toString(), "encounter-2");
}

// A version that cannot be read back leaves the signature empty: no Provenance is sent and the visit is not
// marked sent.
TEST_F(WysylanieZM, BezPodpisuNieMaWyslania)
{
    const int w = Wizyta(0);
    Wiersz(w, 1001, 0, "J01.0");
    platforma.Fhir(QJsonObject{{"blad_odczytu", "Condition"}});
    EXPECT_EQ(Wyslij(w, 0), 0);
    EXPECT_EQ(okno.Wpisy("Tworzenie zasobu [Provenance] - Podpis cyfrowy dla całej wizyty"),
              (std::vector<Wpis>{{"ERROR", "Tworzenie zasobu [Provenance] - Podpis cyfrowy dla całej wizyty", "Błąd"}}));
    EXPECT_EQ(Sekwencja().filter("POST /fhir/Provenance").size(), 0);
    EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w).toInt(), 0);
}

// "Przerwij" pressed while a request of the polled path waits: the platform stops answering once the token is
// there, and the button is pressed at the next frame of the waiting animation. The step fails, nothing more is
// sent and the visit stays as it was.
TEST_F(WysylanieZM, PrzerwijPodczasZadania)
{
    const int w = Wizyta(0);
    okno.wersja2 = false;
    int klatki = -1;
    okno.przyCzekaniu = [&] {
        if (klatki < 0 && !s.AccessToken.isEmpty()) {
            platforma.Tryb("stoj");
            klatki = okno.klatek;
        } else if (klatki >= 0 && okno.klatek > klatki) {
            okno.przerwij = true;
        }
    };
    QElapsedTimer czas;
    czas.start();
    EXPECT_EQ(Wyslij(w, 0), 0);
    EXPECT_LT(czas.elapsed(), 10000);
    EXPECT_TRUE(okno.przerwij);
    EXPECT_EQ(Sekwencja(), QStringList());
    EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w).toInt(), 0);
    EXPECT_EQ(okno.log.back().tekst, "Send time: (s): ");
}

// A platform that keeps listing a resource it deleted ends the removal with its line.
TEST_F(WysylanieZM, UsuwanieMaGranice)
{
    mir::ZMEncounter e = p1::StacjaP1::Wizyta(1, 0, 0);
    Zglos(e);
    platforma.Fhir(QJsonObject{{"szukaj", "z_usunietymi"}});
    okno.log.clear();
    EXPECT_FALSE(s.UsunZasobyZdarzenia(e, QStringLiteral("Procedure")));
    EXPECT_EQ(okno.Wpisy("Search for [Procedure]"),
              (std::vector<Wpis>{{"ERROR", "Search for [Procedure]",
                                  "Serwer nadal zwraca usunięty zasób ID: " + e.Procedura(0).RefID}}));
    EXPECT_EQ(Sekwencja().filter("DELETE").size(), 1);
    // An event the platform never got: nothing is asked.
    const int od = ZadaniaFhir().size();
    e.RefID.clear();
    EXPECT_TRUE(s.UsunZasobyZdarzenia(e, QStringLiteral("Procedure")));
    EXPECT_EQ(ZadaniaFhir().size(), od);
}

// Each store of what the platform now holds refused by the database (a trigger on the program's own connection
// raises, as a lock held past the busy timeout makes the store fail), and creations answered 2xx without an id
// the program can keep: the visit is never "sent" without its id, its outcome is left unknown (the claim stays,
// as after a lost answer), the user is told why, and the next send from the list makes nothing again. Where the
// Encounter's id was stored, the send after the user's "Resetuj status" updates that Encounter, never a second.
TEST_F(WysylanieZM, NieudanyZapisSkutkuZostawiaWynikNieznany)
{
    struct Przypadek {
        const char* nazwa;
        int status;                   // 0 new, 3 a sent visit marked for removal
        bool wierszDoUsuniecia;       // a coded row marked for removal
        const char* blokada;          // the trigger that refuses the store
        bool odczytObok;              // another connection holds a read from the Encounter's POST on
        QJsonObject platforma;        // the stand-in's settings for the send
        const char* powod;            // what the user is told of the outcome
        bool poResecieBezDrugiego;    // the Encounter's id was stored: the send after a reset updates it
    };
    const QJsonObject encounter201 = {{"odpowiedz", "201_zle_id"}, {"odpowiedz_dla", "Encounter"}};
    const QJsonObject encounter202 = {{"odpowiedz", "202"}, {"odpowiedz_dla", "Encounter"}};
    const Przypadek tabela[] = {
        {"identyfikator zdarzenia", 0, false,
         "before update of ZMRefID on wizyty begin select raise(abort, 'baza zajęta'); end", false, {},
         "identyfikator zdarzenia w P1 (Encounter/encounter-", false},
        {"identyfikator zdarzenia przy odczycie innego połączenia", 0, false, nullptr, true, {},
         "identyfikator zdarzenia w P1 (Encounter/encounter-", false},
        {"status wysłanej", 0, false,
         "before update of ZMStatus on wizyty when new.ZMStatus in (1, 2) begin select raise(abort, 'baza zajęta'); end",
         false, {}, "status wysłanej wizyty (baza zajęta", true},
        {"pozycja usunięta", 0, true,
         "before update on procedury begin select raise(abort, 'baza zajęta'); end", false, {},
         "status usuniętej pozycji wizyty (baza zajęta", true},
        {"usunięcie wizyty", 3, false,
         "before update of ZMStatus on wizyty when new.ZMStatus = 10 begin select raise(abort, 'baza zajęta'); end",
         false, {}, "status usuniętego zdarzenia (baza zajęta", true},
        {"archiwum", 0, false,
         "before update of ZMStatus on wizyty when new.ZMStatus = 100 begin select raise(abort, 'baza zajęta'); end",
         false, QJsonObject{{"limit_konca", "2100-01-01"}}, "przeniesienie zdarzenia do archiwum (baza zajęta", false},
        {"201 z id nie do przyjęcia", 0, false, nullptr, false, encounter201, "Nie wiadomo, czy P1 przyjął zdarzenie",
         false},
        {"202 bez treści", 0, false, nullptr, false, encounter202, "Nie wiadomo, czy P1 przyjął zdarzenie", false},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(p.nazwa);
        platforma.Fhir({});
        const int w = Wizyta(0);
        Wiersz(w, 5, 0, "89.01");
        if (p.wierszDoUsuniecia)
            Wiersz(w, 1000, 3, "J02.0");
        if (p.status == 3) {
            ASSERT_EQ(Wyslij(w, 0), 1) << ::testing::PrintToString(okno.log);
            ASSERT_TRUE(db().Exec("update wizyty set ZMStatus=3 where idwizyty=?", {w}));
        }
        if (p.blokada)
            ASSERT_TRUE(db().Exec(QStringLiteral("create temp trigger blokada ") + QString::fromUtf8(p.blokada)));
        platforma.Fhir(p.platforma);
        okno.log.clear();
        const int przed = ZadaniaFhir().size();
        // The other station's read begins once the platform has the Encounter and lasts past this station's
        // wait for the lock (shortened here from the program's ten seconds).
        mir::DbConnection druga;
        bool czyta = false;
        if (p.odczytObok) {
            QString blad;
            ASSERT_TRUE(druga.Open(db().FileName(), QByteArrayLiteral("klucz testowy"), false, &blad))
                << blad.toStdString();
            sqlite3_busy_timeout(db().Handle(), 300);
            okno.przyCzekaniu = [&] {
                if (czyta || Sekwencja(przed).filter("POST /fhir/Encounter").isEmpty())
                    return;
                czyta = druga.Exec("begin") && druga.Scalar("select count(*) from wizyty").toInt() > 0;
            };
        }
        EXPECT_EQ(Wyslij(w, p.status), 0) << ::testing::PrintToString(okno.log);
        okno.przyCzekaniu = nullptr;
        if (p.odczytObok) {
            EXPECT_TRUE(czyta);
            EXPECT_TRUE(druga.Exec("rollback"));
            druga.Close();
            sqlite3_busy_timeout(db().Handle(), 10000);
        }
        const int encounterow = Sekwencja(przed).filter(QRegularExpression("^POST /fhir/Encounter$")).size();
        EXPECT_EQ(encounterow, p.status == 3 ? 0 : 1);
        if (p.blokada)
            ASSERT_TRUE(db().Exec("drop trigger temp.blokada"));
        platforma.Fhir({});
        // Unknown, never "sent": the claim stays until the user has looked.
        EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w).toInt(), mir::kZMWToku + p.status);
        bool powiedziano = false;
        for (const Wpis& wpis : okno.Wpisy("Wizyta ID: " + QString::number(w)))
            powiedziano = powiedziano || (wpis.rodzaj == "ERROR" && wpis.szczegoly.contains(QString::fromUtf8(p.powod)) &&
                                          wpis.szczegoly.contains("Resetuj status"));
        EXPECT_TRUE(powiedziano) << ::testing::PrintToString(okno.log);
        // The list's next send makes nothing.
        const int potem = ZadaniaFhir().size();
        EXPECT_EQ(Wyslij(w, p.status), 0);
        EXPECT_EQ(ZadaniaFhir().size(), potem);
        if (!p.poResecieBezDrugiego)
            continue;
        // The user's "Resetuj status": the visit goes back to what it was sent from and is sent again.
        ASSERT_TRUE(db().Exec("update wizyty set ZMStatus=? where idwizyty=? and ZMStatus=?",
                              {p.status, w, mir::kZMWToku + p.status}));
        okno.log.clear();
        const int poResecie = ZadaniaFhir().size();
        EXPECT_EQ(Wyslij(w, p.status), 1) << ::testing::PrintToString(okno.log);
        EXPECT_EQ(Sekwencja(poResecie).filter("POST /fhir/Encounter"), QStringList());
        EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w).toInt(), p.status == 3 ? 10 : 1);
    }
}

// ---- what the send fills ----------------------------------------------------------------------------------

TEST(WypelnianieZM, KlasaZdarzenia)
{
    struct P {
        QString typ, kod, nazwa;
    };
    for (const P& p : {P{"4 Porada", "4", "Porada"}, P{"Porada", "", "Porada"}, P{" 4 Porada", "", "4 Porada"},
                       P{"12 Wizyta domowa", "12", "Wizyta domowa"}, P{"", "", ""}}) {
        QString kod = "?", nazwa = "?";
        mir::KlasaZdarzenia(p.typ, kod, nazwa);
        EXPECT_EQ(kod, p.kod) << p.typ.toStdString();
        EXPECT_EQ(nazwa, p.nazwa) << p.typ.toStdString();
    }
    QString kod, nazwa;
    mir::KlasaZdarzenia("4 " + QString(1200, 'x'), kod, nazwa);
    EXPECT_EQ(nazwa.size(), 1000);
}

TEST(WypelnianieZM, Platnik)
{
    mir::ZMEncounter e;
    mir::PlatnikZdarzenia(e, 2, " 7 - Mazowiecki");
    EXPECT_EQ(e.PlatnikNFZ, 1);
    EXPECT_EQ(e.OddzialNFZ, "7");
    mir::ZMEncounter f;
    const QString przed = f.OddzialNFZ;
    mir::PlatnikZdarzenia(f, 1, "12 - Śląski");
    EXPECT_EQ(f.PlatnikNFZ, 0);
    EXPECT_EQ(f.OddzialNFZ, przed);
}

TEST(WypelnianieZM, StronaRozpoznania)
{
    const std::pair<QString, QString> przypadki[] = {{"lewa strona", "left"},  {"prawa strona", "right"},
                                                     {"obie strony", "both"},  {"lewa i prawa", "right"},
                                                     {"", ""},                 {"Lewa", ""}};
    for (const auto& [dotyczy, strona] : przypadki) {
        mir::ZMCondition c;
        c.Strona = "stara";
        mir::UstawStroneRozpoznania(c, dotyczy);
        EXPECT_EQ(c.Strona, strona) << dotyczy.toStdString();
    }
}

TEST(WypelnianieZM, ObserwacjaZOpisu)
{
    const QDate dzis(2026, 6, 15);
    mir::ZMObservation o;
    QString blad;
    ASSERT_TRUE(mir::ObserwacjaZOpisu(QString(), dzis, o, blad));
    EXPECT_EQ(o.StatusCiazy, 0);
    EXPECT_EQ(o.DataPorodu.date(), dzis);
    EXPECT_EQ(o.MetodaWyliczenia, 0);
    EXPECT_FALSE(o.CiazaMnoga);
    EXPECT_EQ(o.ZakonczenieCiazy, 0);
    EXPECT_EQ(o.Wersja, "0");

    const int dzien = static_cast<int>(mir::DataCzasNaDzien(mir::DataCzasScienny(QDate(2026, 12, 24))));
    ASSERT_TRUE(mir::ObserwacjaZOpisu(Opis({{"TYPE", "1"}, {"PH_DATA_PORODU", QString::number(dzien)},
                                            {"PH_METODA_WYLICZENIA_DATY", "2"}, {"PH_CIAZA_MNOGA", "T"},
                                            {"PH_ZAKONCZENIE_CIAZY", "1"}}),
                                      dzis, o, blad));
    EXPECT_EQ(o.StatusCiazy, 1);
    EXPECT_EQ(o.DataPorodu.date(), QDate(2026, 12, 24));
    EXPECT_EQ(o.MetodaWyliczenia, 2);
    EXPECT_TRUE(o.CiazaMnoga);
    EXPECT_EQ(o.ZakonczenieCiazy, 1);

    EXPECT_FALSE(mir::ObserwacjaZOpisu(Opis({{"TYPE", "1,5"}}), dzis, o, blad));
    EXPECT_EQ(blad, "Błędna wartość TYPE: 1,5");
}

TEST(WypelnianieZM, Pacjent)
{
    struct P {
        const char* opis;
        mir::KartaPacjentaZM k;
        bool ok;
        QString plec, urodzenie, tekst;
    };
    auto karta = [](const QString& pesel, const QString& urodzenie, const QString& plec) {
        mir::KartaPacjentaZM k;
        k.Nazwisko = " Nowak ";
        k.Imie = " Anna ";
        k.Pesel = pesel;
        k.DataUrodzenia = urodzenie;
        k.Plec = plec;
        return k;
    };
    const P przypadki[] = {
        {"valid PESEL wins over the columns", karta(kPeselK, "02-02-1980", "M"), true, "K", "1990-01-01", ""},
        {"invalid PESEL: the columns", karta("90010112340", " 02-02-1980 ", " M "), true, "M", "1980-02-02", ""},
        {"no birth date", karta("", "", "M"), false, "", "", "Nie podano daty urodzenia dla pacjenta"},
        {"no sex", karta("", "02-02-1980", ""), false, "", "", "Nie określono płci dla pacjenta"},
        {"bad birth date", karta("", "1980-02-02", "K"), false, "", "", "Błędna data urodzenia pacjenta"},
    };
    for (const P& p : przypadki) {
        SCOPED_TRACE(p.opis);
        mir::ZMPacjent pac;
        QString tekst, szczegoly;
        EXPECT_EQ(mir::PacjentZdarzenia(p.k, pac, tekst, szczegoly), p.ok);
        EXPECT_EQ(tekst, p.tekst);
        if (p.ok) {
            EXPECT_EQ(pac.Plec, p.plec);
            EXPECT_EQ(pac.DataUrodzenia, p.urodzenie);
            EXPECT_EQ(pac.Nazwisko, "Nowak");
            EXPECT_EQ(pac.Imiona, "Anna");
            EXPECT_EQ(pac.Identyfikator, p.k.Pesel);
        } else if (p.tekst != "Błędna data urodzenia pacjenta") {
            EXPECT_EQ(szczegoly, "Anna Nowak");
        }
    }

    // A foreign document: its number and the country's code; a country the list does not hold: no code.
    mir::KartaPacjentaZM k = karta(kPeselK, "", "");
    k.TypDokumentu = 1;
    k.NumerDokumentu = " X123 ";
    for (const QString& kraj : {QStringLiteral(" Niemcy "), QStringLiteral("Atlantyda")}) {
        k.PanstwoDokumentu = kraj;
        mir::ZMPacjent pac;
        QString tekst, szczegoly;
        ASSERT_TRUE(mir::PacjentZdarzenia(k, pac, tekst, szczegoly));
        EXPECT_EQ(pac.Identyfikator, "X123");
        EXPECT_EQ(pac.TypIdentyfikatora, 1);
        EXPECT_EQ(pac.KrajDokumentu, ::KodPanstwa(kraj.trimmed()));
    }
    EXPECT_FALSE(::KodPanstwa("Niemcy").isEmpty());
    EXPECT_TRUE(::KodPanstwa("Atlantyda").isEmpty());
}

}  // namespace
