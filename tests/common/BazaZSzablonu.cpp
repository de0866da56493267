/*
 * Prepares encrypted databases for tests and gives short helpers for querying them. The costly
 * part, encrypting and upgrading the build's template, runs once per key in WzorzecBazy, and each
 * test then opens a plain file copy of the result. ModulDanychTestowy ties such a copy to the
 * global MirDM for its lifetime. Setup failures come back as text in `blad`, while the query
 * helpers report theirs through GoogleTest.
 */
#include "BazaZSzablonu.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include "data/schema/AktualizacjaBazy.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"

namespace wspolne {

QString SzablonBazy() { return QStringLiteral(MIR_BUILD_DIR "/baza/dbtemp"); }

bool NowaBazaZSzablonu(TMirDM& dm, const QString& plik, const QByteArray& klucz, QString* blad)
{
    const QString szablon = SzablonBazy();
    if (!QFile::exists(szablon)) {
        *blad = QStringLiteral("template not built: ") + szablon;
        return false;
    }
    if (!mir::DbConnection::EncryptPlainFile(szablon, plik, klucz, blad))
        return false;
    if (!dm.ADOBazaMirovel.Open(plik, klucz, false, blad))
        return false;
    QStringList komunikaty;
    // The hook holds a reference to the local list, so it has to be replaced before this function
    // returns.
    mir::HakiAktualizacjiBazy().Komunikat = [&](const QString& t) { komunikaty << t; };
    AktualizujSchematBazy(dm);
    mir::HakiAktualizacjiBazy() = mir::HakiAktualizacji{};
    // A message counts as failure even though the upgrade call itself returned.
    if (!komunikaty.isEmpty()) {
        *blad = komunikaty.join(QLatin1Char('\n'));
        return false;
    }
    return true;
}

QString WzorzecBazy(const QByteArray& klucz, QString* blad)
{
    // Both live until the program ends, so the paths handed out stay valid between tests.
    static QTemporaryDir katalog;
    static QHash<QByteArray, QString> wzorce;
    if (const auto it = wzorce.constFind(klucz); it != wzorce.cend())
        return *it;
    if (!katalog.isValid()) {
        *blad = QStringLiteral("no temporary folder");
        return {};
    }
    const QString plik = katalog.filePath(QStringLiteral("wzorzec%1.db").arg(wzorce.size()));
    TMirDM dm;
    if (!NowaBazaZSzablonu(dm, plik, klucz, blad))
        return {};
    const int wersja = dm.ADOBazaMirovel.Scalar(QStringLiteral("select wersja from wersja_bazy")).toInt();
    // Closed before anyone copies it, since the copy is made of the file on disk alone.
    dm.ADOBazaMirovel.Close();
    if (wersja != mir::WersjaSchematu) {
        *blad = QStringLiteral("schema version %1 after the upgrade, expected %2").arg(wersja).arg(mir::WersjaSchematu);
        return {};
    }
    // Stored only after the version check, so a failed attempt is not remembered and the next call
    // tries again.
    wzorce.insert(klucz, plik);
    return plik;
}

bool OtworzKopieWzorca(mir::DbConnection& db, const QString& plik, const QByteArray& klucz, QString* blad)
{
    const QString wzorzec = WzorzecBazy(klucz, blad);
    if (wzorzec.isEmpty())
        return false;
    if (!QFile::copy(wzorzec, plik)) {
        *blad = QStringLiteral("cannot copy the template database to ") + plik;
        return false;
    }
    QFile::setPermissions(plik, QFile::ReadOwner | QFile::WriteOwner);
    return db.Open(plik, klucz, false, blad);
}

QVariant Wartosc(mir::DbConnection& db, const QString& sql, const QVariantList& p)
{
    bool ok = false;
    const QVariant v = db.Scalar(sql, p, &ok);
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << db.LastError().toStdString();
    return v;
}

void Wykonaj(mir::DbConnection& db, const QString& sql, const QVariantList& p)
{
    QString b;
    // ASSERT_TRUE leaves only this helper; the calling test goes on after the failure.
    ASSERT_TRUE(db.Exec(sql, p, &b)) << sql.toStdString() << ": " << b.toStdString();
}

int WstawWiersz(mir::DbConnection& db, const QString& sql, const QVariantList& p)
{
    QString b;
    // ASSERT_TRUE needs a void function, so this one uses EXPECT_TRUE and still returns an id
    // after a failure.
    EXPECT_TRUE(db.Exec(sql, p, &b)) << sql.toStdString() << ": " << b.toStdString();
    return int(db.LastInsertId());
}

ModulDanychTestowy::ModulDanychTestowy(const QByteArray& klucz) : m_dm(std::make_unique<TMirDM>())
{
    m_otwarty = m_katalog.isValid() &&
                OtworzKopieWzorca(m_dm->ADOBazaMirovel, m_katalog.filePath(QStringLiteral("baza.db")), klucz, &m_blad);
    // MirDM is switched even when the database did not open, so check Otwarty() first. Nested
    // modules must end in reverse order for the saved pointer to be right.
    m_poprzedni = MirDM;
    MirDM = m_dm.get();
}

ModulDanychTestowy::~ModulDanychTestowy()
{
    // The members are destroyed after this body, so MirDM no longer points at the module when it
    // goes. m_dm is declared after m_katalog and is therefore destroyed before the folder holding
    // its file.
    ListaStanowisk.Wyczysc();
    ListaWszystkichStanowisk.Wyczysc();
    MirDM = m_poprzedni;
}

mir::DbConnection& ModulDanychTestowy::db() { return m_dm->ADOBazaMirovel; }

}  // namespace wspolne
