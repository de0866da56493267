#pragma once
// Encrypted test databases with the program's whole schema, made as the program makes a new one: the
// build's template copied and encrypted, then brought up to date by the upgrade that runs after every
// connection.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>

#include <memory>

class TMirDM;
namespace mir {
class DbConnection;
}

namespace wspolne {

/// The plain template database the build makes.
QString SzablonBazy();

/// The template encrypted with `klucz` into `plik`, opened as dm's main connection and upgraded (the upgrade
/// must show no message). False with the reason in `*blad`.
bool NowaBazaZSzablonu(TMirDM& dm, const QString& plik, const QByteArray& klucz, QString* blad);

/// Such a database made once per test program and key, closed, for tests to copy: the upgrade must also
/// have reached the current schema version. Empty (the reason in `*blad`) when it cannot be made.
QString WzorzecBazy(const QByteArray& klucz, QString* blad);

/// A copy of WzorzecBazy(klucz) at `plik` (owner-only), opened on `db`. False with the reason in `*blad`.
bool OtworzKopieWzorca(mir::DbConnection& db, const QString& plik, const QByteArray& klucz, QString* blad);

/// The one value `sql` gives; a failing query fails the test (with the statement and the error).
QVariant Wartosc(mir::DbConnection& db, const QString& sql, const QVariantList& p = {});

/// Runs `sql`; a failing statement fails the test (with the statement and the error).
void Wykonaj(mir::DbConnection& db, const QString& sql, const QVariantList& p = {});

/// Runs an insert and gives the new row's id; a failing statement fails the test.
int WstawWiersz(mir::DbConnection& db, const QString& sql, const QVariantList& p = {});

/// The program's data module on its own copy of WzorzecBazy(klucz) in a folder of its own, made MirDM while
/// it lives; at its end MirDM is what it was and the station lists are empty.
class ModulDanychTestowy {
public:
    explicit ModulDanychTestowy(const QByteArray& klucz = QByteArrayLiteral("klucz testowy"));
    ~ModulDanychTestowy();
    ModulDanychTestowy(const ModulDanychTestowy&) = delete;
    ModulDanychTestowy& operator=(const ModulDanychTestowy&) = delete;

    /// The database is open; else Blad() says why.
    bool Otwarty() const { return m_otwarty; }
    const QString& Blad() const { return m_blad; }
    TMirDM& dm() { return *m_dm; }
    mir::DbConnection& db();

private:
    QTemporaryDir m_katalog;
    std::unique_ptr<TMirDM> m_dm;
    TMirDM* m_poprzedni = nullptr;
    bool m_otwarty = false;
    QString m_blad;
};

}  // namespace wspolne
