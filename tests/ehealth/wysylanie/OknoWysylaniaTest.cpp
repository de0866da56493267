// The medical-events window's sends reaching the stand-in platform: the station's settings, the [P1] hosts and
// the trusted CA taken from the program's settings, "Wyślij zaznaczoną", "Wyślij wszystkie" stopping without
// a token, and the tab "EDM"'s token test.
#include "ehealth/SerwerP1.h"

#include "common/BazaZSzablonu.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/MirovelBazaModule.h"
#include "data/raport/RaportForm.h"
#include "data/stanowiska/Stanowiska.h"
#include "ehealth/ui/TFormZM.h"
#include "shell/Ustawienia.h"

#include <QtWidgets/QCheckBox>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTreeView>

#include <memory>

namespace {

const QDate kDzis(2026, 6, 15);

class OknoWysylania : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(c.gotowe);
        ASSERT_TRUE(platforma.uruchomiony) << platforma.serwer.blad().toStdString();
        ASSERT_TRUE(baza.Otwarty()) << baza.Blad().toStdString();
        // Ust is global, so it is copied before the first change and TearDown can give later tests
        // the old values.
        zapisane = Ust;
        Ust.HostIntegracyjny = platforma.Host();
        Ust.HostProdukcyjny = QStringLiteral("127.0.0.1:1");
        Ust.Domena = p1::kDomena;
        Ust.PlikCA = c.Plik("ca.pem");
        pacjent = wspolne::WstawWiersz(db(), "insert into kartoteka (NAZWISKO, IMIE, PESEL) values ('Zając', 'Łucja', "
                                             "'90010112349')");
        stanowisko = Stanowisko(0);
        ASSERT_TRUE(WczytajStanowiska(baza.dm(), true));
        okno = std::make_unique<TFormZM>();
        okno->Komunikaty = &komunikaty;
        okno->Dzisiaj = kDzis;
    }

    void TearDown() override
    {
        // The window goes first, so that it sees this test's settings for its whole life.
        okno.reset();
        Ust = zapisane;
    }

    mir::DbConnection& db() { return baza.db(); }

    /// A station reporting to the integration host; `id` 0 takes the next one.
    int Stanowisko(int id)
    {
        mir::RaportForm u;
        const QList<QPair<QString, QString>> pozycje{
            {"ZMPlatforma", "1"}, {"ZMWystawca", "1"}, {"ZMOID", "9999"}, {"ZMKsiegaRejestrowa", "000000012345"},
            {"ZMKodMiejsca", "001"}, {"ZMIzba", "2.4.63-Izba"}, {"ZMZaMedNumer", "11"}, {"ZMTLS", c.Plik("tls.p12")},
            {"ZMPassTLS", p1::kHasloTLS}, {"ZMWSS", c.Plik("wss.p12")}, {"ZMPassWSS", p1::kHasloWSS}};
        for (const auto& [k, v] : pozycje)
            mir::DodajPozycjeRaportu(u, k, v);
        // Only the id differs between the two statements and it is written into the text, so the
        // same four bound values fit both: Stanowisko(6) gives "values (6,?,?,1,0,?,11,?)".
        const QString sql = id ? QStringLiteral("insert into STANOWISKA (IDST, NAZWA, NAZWA_LEKARZA, ZMRaportuj, typ_sta, "
                                                "ZMNumerPWZ, ZMNumerPWZGrupa, ZMUstawienia) values (%1,?,?,1,0,?,11,?)")
                                     .arg(id)
                               : QStringLiteral("insert into STANOWISKA (NAZWA, NAZWA_LEKARZA, ZMRaportuj, typ_sta, "
                                                "ZMNumerPWZ, ZMNumerPWZGrupa, ZMUstawienia) values (?,?,1,0,?,11,?)");
        return wspolne::WstawWiersz(db(), sql, {QStringLiteral("Gabinet"), QStringLiteral("Jan Nowak"),
                                                QStringLiteral("1234567"), mir::ZamienRaportNaTekst(u)});
    }

    int Wizyta()
    {
        // The visit is unsent (ZMStatus 0) and dated 14 June 2026 at 10:00, the day before kDzis.
        // It needs the patient and station that SetUp made.
        return wspolne::WstawWiersz(
            db(),
            "insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, ZMStatus, idstanowisko, ZMTypZdarzenia, "
            "ZMPayor, ZMNFZOddzial) values (?,?,'Wizyta',0,?,'4 Porada',2,'07 - Mazowiecki')",
            {pacjent, QDateTime(kDzis.addDays(-1), QTime(10, 0)), stanowisko});
    }

    void Otworz()
    {
        okno->UstawStanowisko(false, -1);
        // Cleared so that Inicjuj starts from the uninitialised state.
        okno->Zainicjowany = false;
        okno->Inicjuj();
        okno->UstawPrzyciski();
    }

    QString Log() const { return okno->MemoLog->toPlainText(); }

    int Ile(const QString& sciezka) const
    {
        int n = 0;
        // Each comparison adds 0 or 1. The path must match exactly, so one with a query or an id
        // after it is not counted.
        for (const QJsonObject& z : platforma.Zadania())
            n += z.value("sciezka").toString() == sciezka;
        return n;
    }

    p1::Certyfikaty& c = p1::Certyfikaty::Wspolne();
    p1::Platforma platforma{c, QStringLiteral("serwer"), true};
    wspolne::ModulDanychTestowy baza;
    Ustawienia zapisane;
    wspolne::ZapisKomunikatow komunikaty;
    // Declared after komunikaty, which the window points to, so it is also destroyed before it.
    std::unique_ptr<TFormZM> okno;
    int pacjent = 0, stanowisko = 0;
};

TEST_F(OknoWysylania, WyslijZaznaczonaDocieraDoPlatformy)
{
    const int w = Wizyta();
    Otworz();
    ASSERT_EQ(okno->ModelZM->rowCount(), 1);
    // The index is in column 1, but the Rows flag selects the whole row.
    okno->ListViewZM->selectionModel()->setCurrentIndex(okno->ModelZM->index(0, 1),
                                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    okno->ButtonSendOneClick();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('|').toStdString();
    EXPECT_TRUE(Log().contains("INFO=Status: Wysłano")) << Log().toStdString();
    EXPECT_EQ(wspolne::Wartosc(db(), "select ZMStatus from wizyty where IDWIZYTY=?", {w}).toInt(), 1);
    EXPECT_EQ(Ile("/fhir/Provenance"), 1);
    // The list was read again: a sent visit is not shown while "Wysłane" is unchecked.
    EXPECT_EQ(okno->ModelZM->rowCount(), 0);
}

TEST_F(OknoWysylania, WyslijWszystkieZatrzymujeSieBezTokenu)
{
    Wizyta();
    Wizyta();
    Otworz();
    // Set only now, so that the window opens against a platform answering normally.
    platforma.Tryb(QStringLiteral("blad400"));
    okno->wyslijwszystkie();
    // With two visits waiting, a second token request would mean that the loop went on after the
    // first refusal.
    EXPECT_EQ(Ile("/token"), 1);
    EXPECT_TRUE(Log().contains("Liczba wizyt z błędem: 1")) << Log().toStdString();
    EXPECT_EQ(wspolne::Wartosc(db(), "select count(*) from wizyty where ZMStatus=0").toInt(), 2);
}

TEST_F(OknoWysylania, TestTokenuSAML)
{
    // The button looks up station 2, or 6 when "Podmiot" is checked, and SetUp's own station may
    // have taken either id.
    ASSERT_TRUE(db().Exec("delete from STANOWISKA where IDST in (2, 6)"));
    ASSERT_TRUE(WczytajStanowiska(baza.dm(), true));
    Otworz();
    // No station 2 in the database: nothing is signed or sent.
    okno->Button10Click();
    EXPECT_TRUE(Log().contains("Brak danych stanowiska ID:: 2")) << Log().toStdString();
    EXPECT_FALSE(Log().contains("getXMLTokenSAML"));
    EXPECT_EQ(Ile("/services/ObslugaGenerowanieTokenuSamlWS"), 0);
    okno->MemoLog->clear();
    okno->CheckBoxPodmiot->setChecked(true);
    okno->Button10Click();
    EXPECT_TRUE(Log().contains("Brak danych stanowiska ID:: 6")) << Log().toStdString();
    EXPECT_EQ(Ile("/services/ObslugaGenerowanieTokenuSamlWS"), 0);

    // "Podmiot": station 6, whose platform host is the stand-in whatever the template's wsa:To says.
    Stanowisko(6);
    ASSERT_TRUE(WczytajStanowiska(baza.dm(), true));
    // Emptied because the startsWith check below needs this press's first line at the top.
    okno->MemoLog->clear();
    okno->CheckBoxPodmiot->setChecked(true);
    okno->MemoGenTokenSAML->setPlainText(mir::SzablonTokenuSAML(QStringLiteral("inny.host.test")));
    okno->Button10Click();
    EXPECT_TRUE(Log().startsWith("INFO=getXMLTokenSAML")) << Log().toStdString();
    EXPECT_EQ(Ile("/services/ObslugaGenerowanieTokenuSamlWS"), 1);
    EXPECT_TRUE(okno->Button10->isEnabled());
}

}  // namespace
