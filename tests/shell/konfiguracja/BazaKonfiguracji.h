#pragma once
// A real encrypted database with the program's full schema in a temporary folder, installed as the data
// module; and a recorder of the window's messages and answers to its questions.
#include "common/ZapisKomunikatow.h"
#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>
#include <gtest/gtest.h>

#include <memory>

#include "common/BazaZSzablonu.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"

namespace konfiguracja_test {

/// Messages recorded; questions answered from `odpowiedzi`, then Yes.
class Komunikaty : public wspolne::ZapisKomunikatow {
public:
    Komunikaty() : ZapisKomunikatow(true) {}
};

class BazaKonfiguracji : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(katalog.isValid());
        plikBazy = katalog.filePath(QStringLiteral("mirovel.db"));
        QString blad;
        dm = std::make_unique<TMirDM>();
        dm->HasloBazy = QStringLiteral("klucz");
        ASSERT_TRUE(wspolne::NowaBazaZSzablonu(*dm, plikBazy, QByteArrayLiteral("klucz"), &blad)) << blad.toStdString();
        // The upgrade adds one station of its own; the tests start from none.
        E(QStringLiteral("delete from STANOWISKA"));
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

    int Stanowisko(const QString& nazwa, const QVariant& typ = {}, const QVariant& status = {})
    {
        EXPECT_TRUE(db().Exec(QStringLiteral("insert into STANOWISKA (NAZWA, TYP, STATUS) values (?, ?, ?)"),
                              {nazwa, typ, status}));
        return int(db().LastInsertId());
    }

    int Wizyta(const QVariant& idst, int idPacjenta = 1, const QString& data = QStringLiteral("2024-01-01 10:00:00"))
    {
        EXPECT_TRUE(db().Exec(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko) values (?, ?, ?)"),
                              {idPacjenta, data, idst}));
        return int(db().LastInsertId());
    }

    QTemporaryDir katalog;
    QString plikBazy;
    std::unique_ptr<TMirDM> dm;
    TMirDM* poprzedni = nullptr;
};

}  // namespace konfiguracja_test
