#pragma once
// A real encrypted database with the program's full schema in a temporary folder, installed as the data
// module; a recorder of the window's messages and answers to its questions; and a runner for the outside
// tools the tests check files with.
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>
#include <gtest/gtest.h>

#include <memory>

#include "data/AktualizacjaBazy.h"
#include "data/DbConnection.h"
#include "data/MirovelBazaModule.h"
#include "data/PytaniaIKomunikaty.h"

namespace konfiguracja_test {

class Komunikaty : public mir::PytaniaIKomunikaty {
public:
    void Pokaz(const QString& tekst) override { teksty << tekst; }
    bool ZapytajTak(const QString& tytul, const QString& pytanie) override
    {
        pytania << tytul + QLatin1Char('|') + pytanie;
        if (odpowiedzi.isEmpty())
            return true;
        return odpowiedzi.takeFirst();
    }
    QStringList teksty;
    QStringList pytania;
    QList<bool> odpowiedzi;  // in order; once used up every answer is yes
};

class BazaKonfiguracji : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(katalog.isValid());
        const QString szablon = QStringLiteral(MIR_BUILD_DIR "/baza/dbtemp");
        plikBazy = katalog.filePath(QStringLiteral("mirovel.db"));
        QString blad;
        ASSERT_TRUE(QFile::exists(szablon)) << "template not built: " << szablon.toStdString();
        ASSERT_TRUE(mir::DbConnection::EncryptPlainFile(szablon, plikBazy, QByteArrayLiteral("klucz"), &blad))
            << blad.toStdString();
        dm = std::make_unique<TMirDM>();
        dm->HasloBazy = QStringLiteral("klucz");
        ASSERT_TRUE(db().Open(plikBazy, QByteArrayLiteral("klucz"), false, &blad)) << blad.toStdString();
        QStringList komunikaty;
        mir::HakiAktualizacjiBazy().Komunikat = [&](const QString& t) { komunikaty << t; };
        AktualizujSchematBazy(*dm);
        mir::HakiAktualizacjiBazy() = mir::HakiAktualizacji{};
        ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(QLatin1Char('\n')).toStdString();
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

    QVariant S(const QString& sql, const QVariantList& p = {})
    {
        bool ok = false;
        const QVariant v = db().Scalar(sql, p, &ok);
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << db().LastError().toStdString();
        return v;
    }

    void E(const QString& sql, const QVariantList& p = {})
    {
        QString b;
        ASSERT_TRUE(db().Exec(sql, p, &b)) << sql.toStdString() << ": " << b.toStdString();
    }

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

/// Runs a program with its arguments (no shell); its standard output, or the test fails.
inline QByteArray Uruchom(const QString& program, const QStringList& argumenty)
{
    QProcess p;
    p.start(program, argumenty);
    EXPECT_TRUE(p.waitForFinished(10000)) << program.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

}  // namespace konfiguracja_test
