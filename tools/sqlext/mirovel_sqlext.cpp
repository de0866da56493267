// A loadable SQLite extension for outside tools: it registers on the tool's connection the same PL_CI
// collation and SQL functions the program registers on its own, so that the sqlcipher shell can check
// (PRAGMA integrity_check) and sort our files:
//
//     sqlcipher mirovel.db
//     sqlite> PRAGMA key = '...';
//     sqlite> .load /path/to/mirovel_sqlext
//     sqlite> PRAGMA integrity_check;
//
// The functions are SqlFunkcje.cpp itself (with DataCzas.cpp, the date reader), compiled a second time against
// the extension interface.
#include "data/db/SqlFunkcje.h"

SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** blad,
                                                                              const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    if (mir::ZarejestrujFunkcjeSql(db))
        return SQLITE_OK;
    if (blad)
        *blad = sqlite3_mprintf("mirovel_sqlext: %s", sqlite3_errmsg(db));
    return SQLITE_ERROR;
}
