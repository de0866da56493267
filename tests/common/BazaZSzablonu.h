#pragma once
// Encrypted test databases with the program's whole schema, made as the program makes a new one: the
// build's template copied and encrypted, then brought up to date by the upgrade that runs after every
// connection.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariant>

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

}  // namespace wspolne
