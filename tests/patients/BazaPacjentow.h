#pragma once
// A real encrypted database with the program's schema and the indexes made after every upgrade, installed
// as the program's data module; patients are put in by plain SQL.
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "common/BazaZSzablonu.h"
#include "common/WypisTekstu.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/db/TADOQuery.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "patients/DanePacjenta.h"

#include <ostream>

// Failures show texts as texts.

namespace pacjenci_test {

class BazaPacjentow : public ::testing::Test {
protected:
    static QByteArray Klucz() { return QByteArrayLiteral("klucz pacjentow"); }

    void SetUp() override
    {
        ASSERT_TRUE(katalog.isValid());
        QString blad;
        plik = katalog.filePath(QStringLiteral("mirovel.db"));
        ASSERT_TRUE(wspolne::OtworzKopieWzorca(db(), plik, Klucz(), &blad)) << blad.toStdString();
        ASSERT_TRUE(UtworzIndeksNumeruKarty(db(), &blad)) << blad.toStdString();
        ASSERT_TRUE(UtworzIndeksPeselu(db(), &blad)) << blad.toStdString();
        ASSERT_TRUE(UstawDomyslnaDateWprowadzenia(db(), &blad)) << blad.toStdString();
        poprzedni = MirDM;
        MirDM = dm.get();
    }

    void TearDown() override { MirDM = poprzedni; }

    mir::DbConnection& db() { return dm->ADOBazaMirovel; }
    QVariant S(const QString& sql, const QVariantList& p = {}) { return wspolne::Wartosc(db(), sql, p); }
    void E(const QString& sql, const QVariantList& p = {}) { wspolne::Wykonaj(db(), sql, p); }

    /// A patient with the given columns; its IDKARTY.
    int Pacjent(const std::vector<std::pair<QString, QVariant>>& kolumny)
    {
        QStringList nazwy, znaki;
        QVariantList wartosci;
        for (const auto& [n, w] : kolumny) {
            nazwy << n;
            znaki << QStringLiteral("?");
            wartosci << w;
        }
        E(QStringLiteral("insert into kartoteka (%1) values (%2)").arg(nazwy.join(','), znaki.join(',')), wartosci);
        return int(db().LastInsertId());
    }

    /// Every column of the patient, each as SQLite's quote() gives it (type and bytes).
    QStringList Wiersz(int id)
    {
        QStringList kolumny;
        mir::TADOQuery q(&db());
        q.SetSQL(QStringLiteral("select * from kartoteka where IDKARTY=?"));
        q.SetParams({id});
        q.Open();
        for (int i = 0; i < q.FieldCount(); ++i)
            kolumny << q.Fields(i).FieldName();
        QStringList w;
        for (const QString& k : kolumny)
            w << k + QLatin1Char('=')
                    + S(QStringLiteral("select quote(\"%1\") from kartoteka where IDKARTY=?").arg(k), {id}).toString();
        return w;
    }

    QTemporaryDir katalog;
    QString plik;
    std::unique_ptr<TMirDM> dm = std::make_unique<TMirDM>();
    TMirDM* poprzedni = nullptr;
};

}  // namespace pacjenci_test
