#pragma once
// A real encrypted database with the program's full schema in a temporary folder, installed as the data
// module the windows use; and a recorder of the messages a window shows.
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "data/AktualizacjaBazy.h"
#include "data/DbConnection.h"
#include "data/MirovelBazaModule.h"
#include "data/PytaniaIKomunikaty.h"
#include "data/TADOQuery.h"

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
        const QString szablon = QStringLiteral(MIR_BUILD_DIR "/baza/dbtemp");
        const QString plik = katalog.filePath(QStringLiteral("mirovel.db"));
        QString blad;
        ASSERT_TRUE(QFile::exists(szablon)) << "template not built: " << szablon.toStdString();
        ASSERT_TRUE(mir::DbConnection::EncryptPlainFile(szablon, plik, QByteArrayLiteral("klucz"), &blad))
            << blad.toStdString();
        dm = std::make_unique<TMirDM>();
        ASSERT_TRUE(db().Open(plik, QByteArrayLiteral("klucz"), false, &blad)) << blad.toStdString();
        QStringList komunikaty;
        mir::HakiAktualizacjiBazy().Komunikat = [&](const QString& t) { komunikaty << t; };
        AktualizujSchematBazy(*dm);
        mir::HakiAktualizacjiBazy() = mir::HakiAktualizacji{};
        ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(QLatin1Char('\n')).toStdString();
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
        EXPECT_TRUE(ok) << sql.toStdString();
        return v;
    }

    void E(const QString& sql, const QVariantList& p = {})
    {
        QString b;
        ASSERT_TRUE(db().Exec(sql, p, &b)) << sql.toStdString() << ": " << b.toStdString();
    }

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

/// Runs `akcja` on the next modal window as soon as it is shown (from inside its exec()).
inline void PoOtwarciuModalnego(std::function<void(QWidget*)> akcja)
{
    auto* zegar = new QTimer;
    auto proby = std::make_shared<int>(0);
    zegar->setInterval(5);
    QObject::connect(zegar, &QTimer::timeout, [zegar, proby, akcja] {
        QWidget* okno = QApplication::activeModalWidget();
        if (!okno && ++*proby < 400)
            return;
        zegar->stop();
        zegar->deleteLater();
        if (okno) {
            akcja(okno);
            // A failed expectation must not leave the test waiting on an open window.
            if (auto* d = qobject_cast<QDialog*>(okno); d && d->isVisible())
                d->reject();
        }
    });
    zegar->start();
}

}  // namespace stanowisko_test
