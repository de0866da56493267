/*
 * Gives each test a private copy of the database in a temporary folder, with the program's global
 * dictionaries, station lists and filter settings emptied, and short helpers for running SQL
 * against it. SetUp opens the copy before it clears the globals; TearDown clears them again while
 * the data module still exists and then destroys it, so settings made by one test do not reach the
 * next. The SQL helpers go through db(), the same connection the functions under test use, so they
 * need it to be open.
 */
#pragma once
// A fresh encrypted database with the program's whole schema for every test: each test gets its own copy of
// the file made once per test program from the build's template.
#include "common/ZapisKomunikatow.h"
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>

#include <memory>

#include "common/BazaZSzablonu.h"
#include "data/db/DbConnection.h"
#include "data/slowniki/ICD9List.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/slowniki/SzablonyOpisow.h"

namespace slowniki_test {

inline QByteArray Klucz() { return QByteArrayLiteral("klucz słowników"); }

using Komunikaty = wspolne::ZapisKomunikatow;

inline QString Fixture(const char* nazwa)
{
    return QStringLiteral(MIR_TESTS_DIR "/data/slowniki/fixtures/") + QString::fromUtf8(nazwa);
}

/// The program-wide state these units keep, back to how the program starts.
inline void WyczyscStanProgramu()
{
    for (int r = 1; r <= 6; ++r)
        SlownikRodzaju(r)->Wyczysc();
    PrzeladujSlowniki();
    SlownikiNaStanowisko = false;
    PoziomyRabatu.clear();
    BiezaceSzablony.Wyczysc();
    BiezaceSzablony.UstawStan(-100, false);
    ListaICD9.Wyczysc();
    ListaStanowisk.Wyczysc();
    ListaWszystkichStanowisk.Wyczysc();
    TylkoWizytyGrupy.clear();
}

class BazaSlownikow : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString blad;
        ASSERT_TRUE(m_katalog.isValid());
        // On failure ASSERT_TRUE leaves SetUp at once; gtest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(wspolne::OtworzKopieWzorca(db(), Plik(), Klucz(), &blad)) << blad.toStdString();
        WyczyscStanProgramu();
    }

    void TearDown() override
    {
        WyczyscStanProgramu();
        dm.reset();
    }

    QString Plik() const { return m_katalog.filePath(QStringLiteral("mirovel.db")); }
    mir::DbConnection& db() { return dm->ADOBazaMirovel; }

    void E(const QString& sql, const QVariantList& p = {}) { wspolne::Wykonaj(db(), sql, p); }

    /// Runs an insert and gives the new row's id.
    int Wstaw(const QString& sql, const QVariantList& p = {}) { return wspolne::WstawWiersz(db(), sql, p); }

    QVariant W(const QString& sql, const QVariantList& p = {}) { return wspolne::Wartosc(db(), sql, p); }

    int Pacjent(const QString& nazwisko, const QString& imie = QString())
    {
        // An empty first name is bound as NULL, not as an empty string.
        return Wstaw(QStringLiteral("insert into kartoteka (NAZWISKO, IMIE) values (?, ?)"),
                     {nazwisko, imie.isEmpty() ? QVariant() : QVariant(imie)});
    }

    static MirStanowisko Stanowisko(int id, const QString& nazwa, const QString& lekarz = QString(),
                                    const QString& typ = QString())
    {
        MirStanowisko st;
        st.IDST = id;
        st.NAZWA = nazwa;
        st.NAZWA_LEKARZA = lekarz;
        st.TYP = typ;
        return st;
    }

    // Declared before dm and so destroyed after it: the folder outlives the connection to the file
    // inside it.
    QTemporaryDir m_katalog;
    std::unique_ptr<TMirDM> dm = std::make_unique<TMirDM>();
    Komunikaty komunikaty;
};

}  // namespace slowniki_test
