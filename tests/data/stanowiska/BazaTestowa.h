#pragma once
// A real encrypted database file in a temporary folder, with the program's schema.
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "data/AktualizacjaBazy.h"
#include "data/DbConnection.h"
#include "data/MirovelBazaModule.h"

namespace stanowiska_test {

/// A fresh encrypted database for one test: the build's template copied and encrypted as a new database is
/// made, then brought to the current schema by the upgrade that runs after every connection. The upgraded
/// file is made once per test program; every test works on its own copy.
class BazaTestowa : public ::testing::Test {
protected:
    static QByteArray Klucz() { return QByteArrayLiteral("klucz testowy"); }

    static QString Wzorzec()
    {
        static QTemporaryDir katalog;
        static QString plik;
        if (!plik.isEmpty() || !katalog.isValid())
            return plik;
        const QString szablon = QStringLiteral(MIR_BUILD_DIR "/baza/dbtemp");
        const QString cel = katalog.filePath(QStringLiteral("wzorzec.db"));
        QString blad;
        EXPECT_TRUE(QFile::exists(szablon)) << "template not built: " << szablon.toStdString();
        if (!mir::DbConnection::EncryptPlainFile(szablon, cel, Klucz(), &blad)) {
            ADD_FAILURE() << blad.toStdString();
            return plik;
        }
        TMirDM dm;
        if (!dm.ADOBazaMirovel.Open(cel, Klucz(), false, &blad)) {
            ADD_FAILURE() << blad.toStdString();
            return plik;
        }
        QStringList komunikaty;
        mir::HakiAktualizacjiBazy().Komunikat = [&](const QString& t) { komunikaty << t; };
        AktualizujSchematBazy(dm);
        mir::HakiAktualizacjiBazy() = mir::HakiAktualizacji{};
        EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(dm.ADOBazaMirovel.Scalar(QStringLiteral("select wersja from wersja_bazy")).toInt(),
                  mir::WersjaSchematu);
        dm.ADOBazaMirovel.Close();
        plik = cel;
        return plik;
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_katalog.isValid());
        const QString wzorzec = Wzorzec();
        ASSERT_FALSE(wzorzec.isEmpty());
        const QString plik = m_katalog.filePath(QStringLiteral("mirovel.db"));
        ASSERT_TRUE(QFile::copy(wzorzec, plik));
        QString blad;
        ASSERT_TRUE(db.Open(plik, Klucz(), false, &blad)) << blad.toStdString();
    }

    QVariant Wartosc(const QString& sql, const QVariantList& p = {})
    {
        bool ok = false;
        QVariant v = db.Scalar(sql, p, &ok);
        EXPECT_TRUE(ok) << sql.toStdString();
        return v;
    }

    QTemporaryDir m_katalog;
    std::unique_ptr<TMirDM> dm = std::make_unique<TMirDM>();
    mir::DbConnection& db = dm->ADOBazaMirovel;
};

/// Output of an outside program run with an argument list (and bytes on its standard input).
inline QByteArray Uruchom(const QString& program, const QStringList& argumenty, const QByteArray& wejscie = {})
{
    QProcess p;
    p.start(program, argumenty);
    if (!p.waitForStarted(5000))
        return {};
    p.write(wejscie);
    p.closeWriteChannel();
    p.waitForFinished(10000);
    return p.readAllStandardOutput().trimmed();
}

}  // namespace stanowiska_test
