#pragma once
// A fresh encrypted database made from the build's template, with the upgrade's hooks captured: the
// messages it shows, every statement it runs, and a predicate that makes chosen statements fail.
#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

#include "common/BazaZSzablonu.h"
#include "data/schema/AktualizacjaBazy.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/schema/Schemat.h"

class BazaTestowa : public ::testing::Test {
protected:
    static QString SzablonBazy() { return wspolne::SzablonBazy(); }
    static QByteArray Klucz() { return QByteArrayLiteral("klucz-testowy"); }

    void SetUp() override
    {
        ASSERT_TRUE(katalog.isValid());
        WymusAktualizacjeBazy = false;
        auto& haki = mir::HakiAktualizacjiBazy();
        haki.Komunikat = [this](const QString& t) { komunikaty << t; };
        haki.WymuszonyBlad = [this](const QString& sql) {
            polecenia << sql;
            return blad && blad(sql);
        };
        haki.PrzeladujSlowniki = [this] { ++przeladowania; };
        dm = std::make_unique<TMirDM>();
    }

    void TearDown() override
    {
        dm.reset();
        mir::HakiAktualizacjiBazy() = mir::HakiAktualizacji{};
        WymusAktualizacjeBazy = false;
    }

    QString Plik() const { return katalog.filePath(QStringLiteral("mirovel.db")); }

    // The template copied and encrypted, as a new database is made; the main connection open on it.
    void NowaBaza()
    {
        QString bladTekst;
        ASSERT_TRUE(QFile::exists(SzablonBazy())) << "template not built: " << SzablonBazy().toStdString();
        ASSERT_TRUE(mir::DbConnection::EncryptPlainFile(SzablonBazy(), Plik(), Klucz(), &bladTekst))
            << bladTekst.toStdString();
        Polacz();
    }

    void Polacz()
    {
        QString bladTekst;
        ASSERT_TRUE(Db().Open(Plik(), Klucz(), false, &bladTekst)) << bladTekst.toStdString();
    }

    // Runs the upgrade with the statement log and the messages cleared first.
    void Aktualizuj()
    {
        polecenia.clear();
        komunikaty.clear();
        AktualizujSchematBazy(*dm);
    }

    mir::DbConnection& Db() { return dm->ADOBazaMirovel; }

    QVariant S(const QString& sql, const QVariantList& p = {}) { return wspolne::Wartosc(Db(), sql, p); }

    void E(const QString& sql, const QVariantList& p = {}) { wspolne::Wykonaj(Db(), sql, p); }

    // A Jet statement of the upgrade's kind, translated and run (to build an older database by hand).
    void Jet(const QString& jet)
    {
        for (const QString& s : mir::schemat::Przetlumacz(jet).sql)
            E(s);
    }

    int Wersja() { return S(QStringLiteral("select wersja from wersja_bazy")).toInt(); }

    // Every object of the schema with its SQL and the row count of each table: equal before and after a
    // run that must change nothing.
    QString ObrazBazy()
    {
        QString obraz;
        QStringList tabele;
        mir::TADOQuery q(&Db());
        q.SetSQL(QStringLiteral("select type, name, sql from sqlite_master order by type, name"));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            obraz += q.FieldByName(QStringLiteral("name")).AsString() + QLatin1Char('|')
                + q.FieldByName(QStringLiteral("sql")).AsString() + QLatin1Char('\n');
            if (q.FieldByName(QStringLiteral("type")).AsString() == QLatin1String("table"))
                tabele << q.FieldByName(QStringLiteral("name")).AsString();
        }
        for (const QString& t : tabele)
            obraz += t + QLatin1Char('=') + S(QStringLiteral("select count(*) from \"%1\"").arg(t)).toString()
                + QLatin1Char('\n');
        return obraz;
    }

    QByteArray SkrotPliku() const
    {
        QFile f(Plik());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    bool Jest(const QString& tabela, const QString& kolumna = QString())
    {
        return kolumna.isEmpty() ? Db().TableExists(tabela) : Db().ColumnExists(tabela, kolumna);
    }

    QTemporaryDir katalog;
    std::unique_ptr<TMirDM> dm;
    QStringList komunikaty;
    QStringList polecenia;
    std::function<bool(const QString&)> blad;
    int przeladowania = 0;
};

/// A predicate matching every statement that contains one of the texts (case-insensitive).
inline std::function<bool(const QString&)> Zawiera(const QStringList& teksty)
{
    return [teksty](const QString& sql) {
        for (const QString& t : teksty)
            if (sql.contains(t, Qt::CaseInsensitive))
                return true;
        return false;
    };
}
