#pragma once
// A real encrypted database file in a temporary folder, with the program's schema.
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "common/BazaZSzablonu.h"
#include "common/UruchomProgram.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"

namespace stanowiska_test {

/// A fresh encrypted database for one test: the build's template copied and encrypted as a new database is
/// made, then brought to the current schema by the upgrade that runs after every connection. The upgraded
/// file is made once per test program; every test works on its own copy.
class BazaTestowa : public ::testing::Test {
protected:
    static QByteArray Klucz() { return QByteArrayLiteral("klucz testowy"); }

    void SetUp() override
    {
        ASSERT_TRUE(m_katalog.isValid());
        QString blad;
        ASSERT_TRUE(wspolne::OtworzKopieWzorca(db, m_katalog.filePath(QStringLiteral("mirovel.db")), Klucz(), &blad))
            << blad.toStdString();
    }

    QVariant Wartosc(const QString& sql, const QVariantList& p = {}) { return wspolne::Wartosc(db, sql, p); }

    QTemporaryDir m_katalog;
    std::unique_ptr<TMirDM> dm = std::make_unique<TMirDM>();
    mir::DbConnection& db = dm->ADOBazaMirovel;
};

/// Output of an outside program run with an argument list (and bytes on its standard input).
inline QByteArray Uruchom(const QString& program, const QStringList& argumenty, const QByteArray& wejscie = {})
{
    wspolne::OpcjeProgramu o;
    o.wejscie = wejscie;
    o.limitMs = 10000;
    return wspolne::Uruchom(program, argumenty, o).wyjscie.trimmed();
}

}  // namespace stanowiska_test
