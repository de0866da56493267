/*
 * Builds the world a template-window test runs in and takes it down again. SetUp copies the
 * template database into a temporary folder, opens it through dm, publishes dm as the global
 * MirDM, and only then inserts the stations and loads them into the global lists, since each step
 * uses what the one before left. The windows and the helpers W, E and Szablon work on that same
 * connection. Windows, lists, settings and MirDM are global, so TearDown resets them, roughly in
 * reverse order, before the next test.
 */
#pragma once
// The template windows over a real database: a fresh copy of the template database as the data module's
// main connection (MirDM) with no templates, four work stations (two active doctor stations, an inactive
// one and an operator station), fakes of the neighbouring services and a recorder of messages.
#include "common/BazaZSzablonu.h"
#include "common/FakeUslugi.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "visits/ui/TFormSzablonOpisu.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace szablony_testy {

inline QString U(const char* s) { return QString::fromUtf8(s); }

class BazaSzablonow : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString blad;
        const QByteArray klucz("klucz szablonów");
        const QString wzor = wspolne::WzorzecBazy(klucz, &blad);
        ASSERT_FALSE(wzor.isEmpty()) << blad.toStdString();
        ASSERT_TRUE(katalog.isValid());
        // Each test writes to its own copy, so the shared template file stays as it was.
        ASSERT_TRUE(QFile::copy(wzor, katalog.filePath("mirovel.db")));
        ASSERT_TRUE(dm->ADOBazaMirovel.Open(katalog.filePath("mirovel.db"), klucz, false, &blad)) << blad.toStdString();
        MirDM = dm.get();
        zapamietaneUst = Ust;
        E(U("delete from SZABLONY_OPISOW"));
        auto stanowisko = [this](const char* nazwa, const char* typ, const char* status, int typSta) {
            return wspolne::WstawWiersz(dm->ADOBazaMirovel,
                                        U("insert into STANOWISKA (NAZWA, TYP, STATUS, typ_sta) values (?,?,?,?)"),
                                        {U(nazwa), U(typ), U(status), typSta});
        };
        idA = stanowisko("Gabinet A", "USG", "Tak", 0);
        // An empty status counts as active too; the station switched off below has "Nie".
        idB = stanowisko("Gabinet B", "Kardiologia", "", 0);
        idNieaktywne = stanowisko("Gabinet stary", "Dawny typ", "Nie", 0);
        idOperatora = stanowisko("Rejestracja główna", "Rejestracja", "Tak", 1);
        ASSERT_TRUE(WczytajStanowiska(*dm, false));
        Okno<TFormSzablonOpisu>().UstawKomunikaty(&komunikaty);
    }
    void TearDown() override
    {
        // Windows go first, while the connection and the lists they may use still exist.
        Okna::ZniszczWszystkie();
        ListaStanowisk.Wyczysc();
        ListaWszystkichStanowisk.Wyczysc();
        Ust = zapamietaneUst;
        MirDM = nullptr;
        dm.reset();
    }

    QVariant W(const QString& sql, const QVariantList& p = {}) { return wspolne::Wartosc(dm->ADOBazaMirovel, sql, p); }
    void E(const QString& sql, const QVariantList& p = {}) { wspolne::Wykonaj(dm->ADOBazaMirovel, sql, p); }
    // Inserts one template and returns the new row's id. The text is derived from the name: "A"
    // gets "Treść A". The default station -1 means all stations.
    int Szablon(const QString& nazwa, int typ, const QString& wizyta = U("Wizyta"), int kwota = 0, int grosze = 0,
                const QVariant& stanId = -1)
    {
        return wspolne::WstawWiersz(dm->ADOBazaMirovel,
                                    U("insert into SZABLONY_OPISOW (NAZWA_SZAB, NAZWA_WIZYTY, TRESC, KWOTA, KWOTA_GR, TYP, "
                                      "kod_procedury, stawkaVat, LiczbaPunktow, STAN_ID, STAN_TYP) "
                                      "values (?,?,?,?,?,?,?,?,?,?,?)"),
                                    {nazwa, wizyta, U("Treść ") + nazwa, kwota, grosze, typ, U("P:89.00 R:J06"),
                                     U("zw"), 1.5, stanId, QString()});
    }

    FakeUslugi uslugi;
    QTemporaryDir katalog;
    std::unique_ptr<TMirDM> dm = std::make_unique<TMirDM>();
    wspolne::ZapisKomunikatow komunikaty;
    Ustawienia zapamietaneUst;
    int idA = 0, idB = 0, idNieaktywne = 0, idOperatora = 0;
};

}  // namespace szablony_testy
