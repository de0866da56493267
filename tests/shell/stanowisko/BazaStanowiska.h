#pragma once
// A real encrypted database with the program's full schema in a temporary folder, installed as the data
// module the windows use; and a recorder of the messages a window shows.
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "common/BazaZSzablonu.h"
#include "common/ModalneOkno.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/db/TADOQuery.h"

namespace stanowisko_test {

class Komunikaty : public mir::PytaniaIKomunikaty {
public:
    void Pokaz(const QString& tekst) override { teksty << tekst; }
    bool ZapytajTak(const QString&, const QString& pytanie) override
    {
        teksty << pytanie;
        return true;
    }
    QStringList teksty;
};

class BazaStanowiska : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(katalog.isValid());
        const QString plik = katalog.filePath(QStringLiteral("mirovel.db"));
        QString blad;
        dm = std::make_unique<TMirDM>();
        ASSERT_TRUE(wspolne::NowaBazaZSzablonu(*dm, plik, QByteArrayLiteral("klucz"), &blad)) << blad.toStdString();
        poprzedni = MirDM;
        MirDM = dm.get();
    }

    void TearDown() override
    {
        MirDM = poprzedni;
        dm.reset();
    }

    mir::DbConnection& db() { return dm->ADOBazaMirovel; }

    QVariant S(const QString& sql, const QVariantList& p = {}) { return wspolne::Wartosc(db(), sql, p); }

    void E(const QString& sql, const QVariantList& p = {}) { wspolne::Wykonaj(db(), sql, p); }

    /// Adds a station row and returns its IDST.
    int NoweStanowisko(const QString& nazwa)
    {
        EXPECT_TRUE(db().Exec(QStringLiteral("insert into STANOWISKA (NAZWA) values (?)"), {nazwa}));
        return int(db().LastInsertId());
    }

    /// The station query on the one station, as the configuration window leaves it before opening the editor.
    void UstawZapytanie(int idst)
    {
        mir::TADOQuery& q = dm->ADOQueryStanowiska;
        q.Close();
        q.SetSQL(QStringLiteral("select * from STANOWISKA where IDST=:id"));
        q.ParamByName(QStringLiteral("id")) = idst;
        q.Open();
        ASSERT_FALSE(q.IsEmpty());
    }

    QTemporaryDir katalog;
    std::unique_ptr<TMirDM> dm;
    TMirDM* poprzedni = nullptr;
};

using wspolne::PoOtwarciuModalnego;

}  // namespace stanowisko_test
