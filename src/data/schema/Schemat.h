#pragma once
// The schema statements of the upgrade are kept in the Jet dialect the program has always written them in;
// this unit turns one such statement into the SQLite statements that make the same change.
//
// Column types:
//   autoincrement        -> INTEGER PRIMARY KEY AUTOINCREMENT (ids are never reused); any other column
//                           declared "primary key" in the same table becomes UNIQUE (Schedules.KEYFIELD)
//   integer              -> INTEGER
//   varchar(n)           -> VARCHAR(n) COLLATE PL_CI CHECK(length(col)<=n)   (Jet refused longer text too)
//   memo                 -> TEXT COLLATE PL_CI
//   float                -> REAL
//   date                 -> DATETIME (ISO text "yyyy-MM-dd HH:mm:ss")
//   logical              -> INTEGER (Jet wrote -1 for true)
// A multi-column "ALTER TABLE t add a x, b y" becomes one ADD COLUMN per column, to be run all or nothing.
// "ALTER TABLE t ALTER COLUMN c varchar(200)" changes nothing: the only such change the upgrade makes widens
// kod_procedury, which is created at its final width; it succeeds when the column exists, as Jet's did.
// "DROP INDEX x ON t" becomes "DROP INDEX x". Everything else passes unchanged.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mir::schemat {

struct Polecenie {
    enum class Rodzaj {
        Inne,           ///< passed through unchanged
        UtworzTabele,   ///< CREATE TABLE: `tabela`, all its `kolumny`
        DodajKolumny,   ///< ALTER ... ADD: `tabela`, the added `kolumny`
        ZmienKolumne,   ///< ALTER ... ALTER COLUMN: `tabela`, the one column in `kolumny`; no SQL to run
        UsunIndeks,     ///< DROP INDEX
    };
    Rodzaj rodzaj = Rodzaj::Inne;
    QString tabela;
    QStringList kolumny;
    QStringList sql;    ///< SQLite statements, to run in this order as one unit
};

/// One Jet statement in SQLite. A statement this unit cannot read is passed through unchanged (and then
/// fails in SQLite as it would have failed in Jet).
Polecenie Przetlumacz(const QString& jet);

/// SQLite column definition for a Jet column type ("varchar(200)", "memo", ...). `kluczGdzieIndziej`: the
/// table's key is another column, so "primary key" here means UNIQUE.
QString DefinicjaKolumny(const QString& nazwa, const QString& definicjaJet, bool kluczGdzieIndziej = false);

}  // namespace mir::schemat
