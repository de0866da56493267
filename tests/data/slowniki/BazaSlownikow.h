#pragma once
// A fresh encrypted database with the program's whole schema for every test: the build's template is
// encrypted and upgraded once per test program, and each test gets its own copy of that file.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>

#include <memory>

#include "data/AktualizacjaBazy.h"
#include "data/DbConnection.h"
#include "data/ICD9List.h"
#include "data/MirovelBazaModule.h"
#include "data/PytaniaIKomunikaty.h"
#include "data/Slowniki.h"
#include "data/Stanowiska.h"
#include "data/SzablonyOpisow.h"

namespace slowniki_test {

inline QByteArray Klucz() { return QByteArrayLiteral("klucz słowników"); }

/// Messages and answers without windows.
class Komunikaty : public mir::PytaniaIKomunikaty {
public:
    QStringList teksty;
    void Pokaz(const QString& tekst) override { teksty << tekst; }
    bool ZapytajTak(const QString&, const QString&) override { return false; }
};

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
    static void SetUpTestSuite()
    {
        s_katalog = new QTemporaryDir;
        ASSERT_TRUE(s_katalog->isValid());
        const QString szablon = QStringLiteral(MIR_BUILD_DIR "/baza/dbtemp");
        ASSERT_TRUE(QFile::exists(szablon)) << "template not built: " << szablon.toStdString();
        const QString plik = s_katalog->filePath(QStringLiteral("wzor.db"));
        QString blad;
        ASSERT_TRUE(mir::DbConnection::EncryptPlainFile(szablon, plik, Klucz(), &blad)) << blad.toStdString();
        TMirDM dm;
        ASSERT_TRUE(dm.ADOBazaMirovel.Open(plik, Klucz(), false, &blad)) << blad.toStdString();
        QStringList komunikaty;
        mir::HakiAktualizacjiBazy().Komunikat = [&](const QString& t) { komunikaty << t; };
        AktualizujSchematBazy(dm);
        mir::HakiAktualizacjiBazy() = mir::HakiAktualizacji{};
        ASSERT_TRUE(komunikaty.isEmpty()) << komunikaty.join(QLatin1Char('\n')).toStdString();
        dm.ADOBazaMirovel.Close();
        s_wzor = plik;
    }

    static void TearDownTestSuite()
    {
        delete s_katalog;
        s_katalog = nullptr;
    }

    void SetUp() override
    {
        ASSERT_FALSE(s_wzor.isEmpty());
        ASSERT_TRUE(m_katalog.isValid());
        ASSERT_TRUE(QFile::copy(s_wzor, Plik()));
        QString blad;
        ASSERT_TRUE(db().Open(Plik(), Klucz(), false, &blad)) << blad.toStdString();
        WyczyscStanProgramu();
    }

    void TearDown() override
    {
        WyczyscStanProgramu();
        dm.reset();
    }

    QString Plik() const { return m_katalog.filePath(QStringLiteral("mirovel.db")); }
    mir::DbConnection& db() { return dm->ADOBazaMirovel; }

    void E(const QString& sql, const QVariantList& p = {})
    {
        QString b;
        ASSERT_TRUE(db().Exec(sql, p, &b)) << sql.toStdString() << ": " << b.toStdString();
    }

    /// Runs an insert and gives the new row's id.
    int Wstaw(const QString& sql, const QVariantList& p = {})
    {
        QString b;
        EXPECT_TRUE(db().Exec(sql, p, &b)) << sql.toStdString() << ": " << b.toStdString();
        return int(db().LastInsertId());
    }

    QVariant W(const QString& sql, const QVariantList& p = {})
    {
        bool ok = false;
        const QVariant v = db().Scalar(sql, p, &ok);
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << db().LastError().toStdString();
        return v;
    }

    int Pacjent(const QString& nazwisko, const QString& imie = QString())
    {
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

    QTemporaryDir m_katalog;
    std::unique_ptr<TMirDM> dm = std::make_unique<TMirDM>();
    Komunikaty komunikaty;

    static inline QTemporaryDir* s_katalog = nullptr;
    static inline QString s_wzor;
};

}  // namespace slowniki_test
