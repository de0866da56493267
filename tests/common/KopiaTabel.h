#pragma once
// Tables put back as they were after each case of a table of cases that change them: a copy of each,
// kopia_<table> in the same database, made when this is made and dropped when it ends.
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <vector>

namespace mir {
class DbConnection;
}

namespace wspolne {

class KopiaTabel {
public:
    KopiaTabel(mir::DbConnection& db, const QStringList& tabele);
    ~KopiaTabel();
    KopiaTabel(const KopiaTabel&) = delete;
    KopiaTabel& operator=(const KopiaTabel&) = delete;

    /// Every table's rows as they were copied, with their numbers, and its autoincrement counter too: a row
    /// inserted after this gets the number one inserted after the copy got. All tables are emptied before any
    /// is filled, in one transaction whose foreign keys are checked at its end, so that a table another listed
    /// one cascades into or refers to is put back whole, whatever the order of the list.
    void Przywroc();

private:
    struct Tabela {
        QString nazwa;
        // The table's row in sqlite_sequence, its name as SQLite wrote it: a null licznik when it had none.
        QVariant nazwaLicznika, licznik;
    };
    mir::DbConnection& m_db;
    std::vector<Tabela> m_tabele;
    bool m_saLiczniki = false;
};

}  // namespace wspolne
