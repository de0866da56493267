// Build step: makes the template database (baza/dbtemp) from its SQL file.
//
//     mir_dbtemp <file.sql> <output>
//
// The template is a plain SQLite file without a key; a new database is made from it by encrypting a copy.
// Its text columns are declared COLLATE PL_CI, which exists only inside the program, so the plain sqlite3
// tool cannot read the DDL. This tool registers a stand-in PL_CI for the time the tables are created. The
// stand-in never orders a row: the template holds none (checked below), and every later connection
// registers the real collation before anything is stored. The file is written beside the output and
// renamed into place when complete.
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int ZastepczePorownanie(void*, int na, const void* a, int nb, const void* b)
{
    const int r = std::memcmp(a, b, static_cast<size_t>(na < nb ? na : nb));
    return r != 0 ? r : na - nb;
}

bool Wykonaj(sqlite3* db, const std::string& sql)
{
    char* blad = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &blad) != SQLITE_OK) {
        std::cerr << "mir_dbtemp: " << (blad ? blad : "error") << "\n";
        sqlite3_free(blad);
        return false;
    }
    return true;
}

// Every table of the file is empty.
bool BezWierszy(sqlite3* db)
{
    std::vector<std::string> tabele;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &st, nullptr) != SQLITE_OK)
        return false;
    while (sqlite3_step(st) == SQLITE_ROW)
        tabele.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const std::string& t : tabele) {
        if (t == "sqlite_sequence")
            continue;
        const std::string sql = "SELECT count(*) FROM \"" + t + "\"";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return false;
        const bool puste = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int64(st, 0) == 0;
        sqlite3_finalize(st);
        if (!puste) {
            std::cerr << "mir_dbtemp: the template must hold no rows (table " << t << ")\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mir_dbtemp <file.sql> <output>\n";
        return 2;
    }
    std::ifstream wej(argv[1], std::ios::binary);
    if (!wej) {
        std::cerr << "mir_dbtemp: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream sql;
    sql << wej.rdbuf();

    const std::string wynik = argv[2];
    const std::string tymczasowy = wynik + ".tmp";
    std::remove(tymczasowy.c_str());
    std::remove((tymczasowy + "-journal").c_str());

    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(tymczasowy.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK
        && sqlite3_create_collation(db, "PL_CI", SQLITE_UTF8, nullptr, &ZastepczePorownanie) == SQLITE_OK
        && Wykonaj(db, "BEGIN") && Wykonaj(db, sql.str()) && Wykonaj(db, "COMMIT") && BezWierszy(db);
    if (!ok && db && sqlite3_errcode(db) != SQLITE_OK)
        std::cerr << "mir_dbtemp: " << sqlite3_errmsg(db) << "\n";
    sqlite3_close(db);
    if (!ok || std::rename(tymczasowy.c_str(), wynik.c_str()) != 0) {
        std::remove(tymczasowy.c_str());
        std::cerr << "mir_dbtemp: cannot make " << wynik << "\n";
        return 1;
    }
    return 0;
}
