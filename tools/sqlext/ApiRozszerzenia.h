#pragma once
// Forced in front of every source of the loadable extension: every sqlite3_* call of those sources goes
// through the routines of the library that loaded the extension (the sqlcipher tool's own), not through a
// copy of SQLite of our own.
#include <sqlcipher/sqlite3ext.h>
SQLITE_EXTENSION_INIT3
