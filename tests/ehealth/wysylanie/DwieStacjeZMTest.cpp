// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// Sending medical events from two stations on one encrypted file, with the stand-in platform: a second
// station (this test program again, in a child process with its own data module and exchange) sends the
// same visits while this one is in the middle of its send; a change made by another connection while a
// visit is being sent; and a send whose outcome cannot be known.
#include "ehealth/p1/StacjaP1.h"

#include "common/BazaZSzablonu.h"
#include "common/WolnyPort.h"
#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"
#include "ehealth/IdentyfikatoryZM.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QProcess>
#include <QtCore/QThread>

#include <cstdlib>

namespace {

const QString kPeselStacji = QStringLiteral("90010112349");
const QByteArray kKluczBazy = QByteArrayLiteral("klucz testowy");
const char kZmiennaDziecka[] = "MIR_TEST_DRUGA_STACJA_ZM";

/// Waits, pumping nothing, until `plik` exists; false after a minute.
bool CzekajNaPlik(const QString& plik)
{
    QElapsedTimer zegar;
    zegar.start();
    while (!QFile::exists(plik)) {
        if (zegar.elapsed() > 60000)
            return false;
        QThread::msleep(10);
    }
    return true;
}

void UtworzPlik(const QString& plik)
{
    QFile f(plik);
    f.open(QIODevice::WriteOnly);
}

/// The second station: the program's own data module on the first station's file and an exchange of its
/// own; once ready it says so and waits for the word to go, then sends its list in order as "send all"
/// does. Never returns.
[[noreturn]] void DrugaStacja(const QByteArray& opis)
{
    const QJsonObject o = QJsonDocument::fromJson(opis).object();
    TMirDM dm;
    QString blad;
    if (!dm.ADOBazaMirovel.Open(o.value("baza").toString(), kKluczBazy, false, &blad))
        std::_Exit(3);
    MirDM = &dm;
    if (!WczytajStanowiska(dm, true))
        std::_Exit(4);
    p1::OknoTestowe okno;
    mir::SesjaZM s{okno};
    p1::Ustaw(s, p1::Certyfikaty::Wspolne(), o.value("host").toString());
    s.Podmiot.KodMiejsca = QStringLiteral("001");
    s.Podmiot.OIDPodmiotu = QStringLiteral("123456");
    s.Dzisiaj = QDate(2026, 6, 15);
    UtworzPlik(o.value("gotowa").toString());
    if (!CzekajNaPlik(o.value("start").toString()))
        std::_Exit(5);
    for (const QJsonValue& v : o.value("wizyty").toArray()) {
        const QJsonArray w = v.toArray();
        if (s.WyslijZdarzenie(w[0].toInt(), w[1].toInt(), w[2].toInt()) == -1)
            std::_Exit(6);
    }
    std::_Exit(0);
}

class DwieStacjeZM : public p1::StacjaP1 {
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
        pacjent = wspolne::WstawWiersz(db(),
                                       "insert into kartoteka (NAZWISKO, IMIE, PESEL, telefon, inny_dokument_typ) "
                                       "values ('Nowak', 'Anna', ?, '600700800', 0)",
                                       {kPeselStacji});
    }

    mir::DbConnection& db() { return baza.db(); }

    /// A new visit at 10:00 plus `minut` minutes (the minute tells its Encounter apart) with one diagnosis.
    int Wizyta(int minut)
    {
        const int w = wspolne::WstawWiersz(
            db(),
            "insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, ZMStatus, idstanowisko, ZMTypZdarzenia, "
            "ZMPayor, ZMNFZOddzial) values (?,?,'Wizyta',0,?,'4 Porada',2,'07 - Mazowiecki')",
            {pacjent, Chwila(minut), stanowisko});
        Rozpoznanie(w, "J01.0");
        return w;
    }
    static QDateTime Chwila(int minut) { return QDateTime(QDate(2026, 6, 14), QTime(10, 0)).addSecs(60 * minut); }

    int Rozpoznanie(int wizyta, const char* kod)
    {
        return wspolne::WstawWiersz(db(),
                                    "insert into procedury (ID_PROC_WIZYTA, IDPAC_PROC, typ_proc, ZMStatus, "
                                    "kod_procedury, nazwa_proc, LiczbaPunktow) values (?,?,1001,0,?,'Rozpoznanie',46187.5)",
                                    {wizyta, pacjent, QString::fromLatin1(kod)});
    }

    QVariant Pole(const char* sql, int id) { return wspolne::Wartosc(db(), QString::fromUtf8(sql), {id}); }

    /// The Encounters created for the visit of `minut` (told apart by their period).
    int UtworzoneEncountery(int minut) const
    {
        const QString okres = mir::DataCzasFHIR(Chwila(minut));
        int n = 0;
        for (const QJsonObject& z : ZadaniaFhir())
            n += z.value("metoda").toString() == "POST" && z.value("sciezka").toString() == "/fhir/Encounter" &&
                 z.value("tresc").toString().contains(okres);
        return n;
    }

    /// The platform's Encounter `id` is the visit of `minut`.
    bool EncounterWizyty(const QString& id, int minut)
    {
        if (id.isEmpty())
            return false;
        mir::ZadanieZM z = p1::Get(("/fhir/Encounter/" + id).toUtf8());
        z.Naglowki << "Authorization: " + s.NaglowekAutoryzacji.toUtf8();
        return s.WyslijZadanie(z) && s.Odpowiedz.Status == 200 &&
               QString::fromUtf8(s.Odpowiedz.Tresc).contains(mir::DataCzasFHIR(Chwila(minut)));
    }

    /// The POSTs of `typ` whose body holds `tekst`.
    int Utworzone(const QString& typ, const QString& tekst) const
    {
        int n = 0;
        for (const QJsonObject& z : ZadaniaFhir())
            n += z.value("metoda").toString() == "POST" && z.value("sciezka").toString() == "/fhir/" + typ &&
                 z.value("tresc").toString().contains(tekst);
        return n;
    }

    wspolne::ModulDanychTestowy baza;
    int stanowisko = 0, pacjent = 0;
};

// Both stations send from a list read before either began: the same visit, the second station's whole send
// falling inside the first one's; and "send all" over twelve visits, the second station starting when the
// first has begun its first visit. Every visit has exactly one Encounter on the platform and its row points
// to it, both stations' lists notwithstanding.
TEST_F(DwieStacjeZM, DwieStacjeWysylajaTeSameWizyty)
{
    if (const QByteArray dziecko = qgetenv(kZmiennaDziecka); !dziecko.isEmpty())
        DrugaStacja(dziecko);

    struct Przypadek {
        const char* opis;
        int wizyt;
        bool calaWSrodku;  // the second station's send runs to its end inside the first one's first visit
    };
    const Przypadek przypadki[] = {
        {"the same visit", 1, true},
        {"send all, the second station one step behind", 12, false},
    };
    int minuty = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QList<int> wizyty, minutyWizyt;
        QJsonArray lista;
        for (int i = 0; i < p.wizyt; ++i) {
            minutyWizyt << minuty;
            wizyty << Wizyta(minuty++);
            lista.append(QJsonArray{wizyty.last(), pacjent, 0});
        }
        QTemporaryDir katalog;
        ASSERT_TRUE(katalog.isValid());
        const QString gotowa = katalog.filePath("gotowa"), start = katalog.filePath("start");
        QProcess druga;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kZmiennaDziecka),
                   QString::fromUtf8(QJsonDocument(QJsonObject{{"baza", db().FileName()},
                                                               {"host", platforma.Host()},
                                                               {"gotowa", gotowa},
                                                               {"start", start},
                                                               {"wizyty", lista}})
                                         .toJson(QJsonDocument::Compact)));
        druga.setProcessEnvironment(env);
        druga.setProcessChannelMode(QProcess::ForwardedChannels);
        const auto* t = testing::UnitTest::GetInstance()->current_test_info();
        druga.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(t->test_suite_name()), QLatin1String(t->name()))});
        ASSERT_TRUE(druga.waitForStarted(10000));
        ASSERT_TRUE(CzekajNaPlik(gotowa)) << "the second station never got ready";

        // The word to go is given at this station's first pump of its first visit: its list is read and the
        // visit's send has begun.
        bool ruszyla = false;
        okno.przyCzekaniu = [&] {
            if (ruszyla)
                return;
            ruszyla = true;
            UtworzPlik(start);
            if (p.calaWSrodku)
                druga.waitForFinished(120000);
        };
        for (const int w : wizyty)
            if (s.WyslijZdarzenie(w, pacjent, 0) == -1)
                break;
        okno.przyCzekaniu = nullptr;
        ASSERT_TRUE(ruszyla);
        ASSERT_TRUE(druga.state() == QProcess::NotRunning || druga.waitForFinished(120000));
        EXPECT_EQ(druga.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(druga.exitCode(), 0);

        for (int i = 0; i < wizyty.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(UtworzoneEncountery(minutyWizyt[i]), 1);
            EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", wizyty[i]).toInt(), 1);
            EXPECT_TRUE(EncounterWizyty(Pole("select ZMRefID from wizyty where idwizyty=?", wizyty[i]).toString(),
                                        minutyWizyt[i]));
        }
    }
}

// Another station changes the visit while this one is sending it (its rows already read, the signature
// being made): a diagnosis added, one withdrawn, the payer changed. The visit stays to be sent, and the next
// send carries the change. A change the platform never gets (the visit's description) leaves it sent.
TEST_F(DwieStacjeZM, ZmianaWTrakcieWysylaniaZostajeDoWyslania)
{
    mir::DbConnection druga;
    QString blad;
    ASSERT_TRUE(druga.Open(db().FileName(), kKluczBazy, false, &blad)) << blad.toStdString();

    struct Przypadek {
        const char* opis;
        const char* zmiana;  // by the other connection; ?1 the visit, ?2 the patient
        int status;          // after the send
        const char* wNastepnym;  // what the next send must create (a Condition's text), if anything
    };
    const Przypadek przypadki[] = {
        {"a diagnosis added",
         "insert into procedury (ID_PROC_WIZYTA, IDPAC_PROC, typ_proc, ZMStatus, kod_procedury, nazwa_proc, "
         "LiczbaPunktow) values (?1, ?2, 1000, 0, 'J06.9', 'Dodane w trakcie', 46187.5)",
         2, "J06.9"},
        {"a diagnosis withdrawn", "update procedury set ZMStatus = 3 where ID_PROC_WIZYTA = ?1 and ?2 = ?2", 2, nullptr},
        {"the payer changed", "update wizyty set ZMPayor = 1 where IDWIZYTY = ?1 and ?2 = ?2", 2, nullptr},
        {"the description changed", "update wizyty set opis = 'Dopisane' where IDWIZYTY = ?1 and ?2 = ?2", 1, nullptr},
    };
    int minuty = 100;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const int minut = minuty++;
        const int w = Wizyta(minut);
        const int od = ZadaniaFhir().size();
        bool zmieniono = false;
        okno.przyCzekaniu = [&] {
            if (zmieniono)
                return;
            // The signature reads the versions back once every row has gone.
            const QList<QJsonObject> z = ZadaniaFhir();
            for (int i = od; i < z.size(); ++i)
                if (z[i].value("metoda").toString() == "GET" && z[i].value("sciezka").toString().contains("/_history/")) {
                    zmieniono = true;
                    QString b;
                    EXPECT_TRUE(druga.Exec(QString::fromLatin1(p.zmiana), {w, pacjent}, &b)) << b.toStdString();
                    // The visit window marks a sent visit changed; one being sent is not "sent".
                    EXPECT_TRUE(druga.Exec(QStringLiteral("update wizyty set ZMStatus = 2 where IDWIZYTY = ? and ZMStatus = 1"),
                                           {w}, &b));
                    break;
                }
        };
        ASSERT_EQ(s.WyslijZdarzenie(w, pacjent, 0), 1) << ::testing::PrintToString(okno.log);
        okno.przyCzekaniu = nullptr;
        ASSERT_TRUE(zmieniono);
        EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w).toInt(), p.status);
        EXPECT_EQ(UtworzoneEncountery(minut), 1);
        if (p.status != 2)
            continue;
        const QString ref = Pole("select ZMRefID from wizyty where idwizyty=?", w).toString();
        EXPECT_EQ(s.WyslijZdarzenie(w, pacjent, 2), 1) << ::testing::PrintToString(okno.log);
        EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w).toInt(), 1);
        EXPECT_EQ(Pole("select ZMRefID from wizyty where idwizyty=?", w).toString(), ref);
        EXPECT_EQ(UtworzoneEncountery(minut), 1);
        if (p.wNastepnym)
            EXPECT_EQ(Utworzone("Condition", QString::fromLatin1(p.wNastepnym)), 1);
    }
}

// A send that ends without an answer to the Encounter's creation: the platform may hold the event, so the
// visit is neither sent again from the list it was on nor left for the next "send all", and the user is told
// to check it. A refusal the platform did answer, or a platform that could not be reached at all, gives the
// visit back to the list.
TEST_F(DwieStacjeZM, NieznanyWynikNieJestWysylanyPonownie)
{
    struct Przypadek {
        const char* opis;
        const char* ustawienia;
        bool nieosiagalna;  // the first send goes to a port with no listener
        int status;         // after the failed send
        int poPonownym;     // after the list's send again, the platform answering
        bool ostrzezenie;   // the user is told to check the event
    };
    const Przypadek przypadki[] = {
        {"no answer to the Encounter", R"({"bez_odpowiedzi": "Encounter"})", false, mir::kZMWToku, mir::kZMWToku, true},
        {"refused with 500", R"({"odpowiedz": "500"})", false, 0, 1, false},
        {"platform unreachable", "{}", true, 0, 1, false},
    };
    int minuty = 200;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const int minut = minuty++;
        const int w = Wizyta(minut);
        platforma.Fhir(QJsonDocument::fromJson(p.ustawienia).object());
        okno.log.clear();
        if (p.nieosiagalna) {
            const int port = wspolne::WolnyPort();
            ASSERT_NE(port, 0);
            p1::Ustaw(s, c, QStringLiteral("127.0.0.1:%1").arg(port));
        }
        EXPECT_EQ(s.WyslijZdarzenie(w, pacjent, 0) == 1, false);
        p1::Ustaw(s, c, platforma.Host());
        EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w).toInt(), p.status);
        bool powiedziano = false;
        for (const p1::Wpis& x : okno.log)
            powiedziano = powiedziano || x.szczegoly.contains(QStringLiteral("Sprawdź je w P1"));
        EXPECT_EQ(powiedziano, p.ostrzezenie) << ::testing::PrintToString(okno.log);

        platforma.Fhir({});
        s.WyslijZdarzenie(w, pacjent, 0);
        EXPECT_EQ(Pole("select ZMStatus from wizyty where idwizyty=?", w).toInt(), p.poPonownym);
        EXPECT_EQ(UtworzoneEncountery(minut), 1);
    }
}

}  // namespace
