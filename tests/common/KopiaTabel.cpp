#include "KopiaTabel.h"

#include "BazaZSzablonu.h"
#include "data/db/DbConnection.h"

#include <gtest/gtest.h>

namespace wspolne {

namespace {

QString Kopia(const QString& tabela) { return mir::Cytuj(QStringLiteral("kopia_") + tabela); }

}  // namespace

KopiaTabel::KopiaTabel(mir::DbConnection& db, const QStringList& tabele) : m_db(db)
{
    // The counters live in sqlite_sequence, which SQLite makes with the first AUTOINCREMENT table.
    m_saLiczniki = db.TableExists(QStringLiteral("sqlite_sequence"));
    for (const QString& t : tabele) {
        Tabela k{t, {}, {}};
        Wykonaj(db, QStringLiteral("create table %1 as select * from %2").arg(Kopia(t), mir::Cytuj(t)));
        if (m_saLiczniki) {
            const QString gdzie = QStringLiteral(" from sqlite_sequence where name = ? collate nocase");
            k.nazwaLicznika = Wartosc(db, QStringLiteral("select name") + gdzie, {t});
            k.licznik = Wartosc(db, QStringLiteral("select seq") + gdzie, {t});
        }
        m_tabele.push_back(k);
    }
}

KopiaTabel::~KopiaTabel()
{
    for (const Tabela& t : m_tabele)
        Wykonaj(m_db, QStringLiteral("drop table if exists ") + Kopia(t.nazwa));
}

void KopiaTabel::Przywroc()
{
    mir::DbTransaction tr(m_db);
    ASSERT_TRUE(tr.Started()) << m_db.LastError().toStdString();
    Wykonaj(m_db, QStringLiteral("pragma defer_foreign_keys = on"));
    for (const Tabela& t : m_tabele)
        Wykonaj(m_db, QStringLiteral("delete from ") + mir::Cytuj(t.nazwa));
    for (const Tabela& t : m_tabele) {
        Wykonaj(m_db, QStringLiteral("insert into %1 select * from %2").arg(mir::Cytuj(t.nazwa), Kopia(t.nazwa)));
        if (!m_saLiczniki)
            continue;
        // Putting the rows back leaves the counter at their highest number at least, and a row inserted and
        // gone again leaves it above that.
        Wykonaj(m_db, QStringLiteral("delete from sqlite_sequence where name = ? collate nocase"), {t.nazwa});
        if (!t.licznik.isNull())
            Wykonaj(m_db, QStringLiteral("insert into sqlite_sequence (name, seq) values (?, ?)"),
                    {t.nazwaLicznika, t.licznik});
    }
    QString blad;
    ASSERT_TRUE(tr.Commit(&blad)) << blad.toStdString();
}

}  // namespace wspolne
