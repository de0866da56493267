#pragma once
// One SQLCipher database connection.
//
// Every connection is set up the same way: the key (an empty key means a plain file), a check that
// PRAGMA cipher_version answers, the cipher parameters pinned right after the key (the SQLCipher 3
// defaults, so that files stay readable whatever defaults a later library brings), foreign keys on,
// a busy timeout, journal mode DELETE with synchronous FULL, a page cache of up to 64 MiB (every page read
// from the file is decrypted and checked, so long lists must not read pages twice), and the Polish
// collation PL_CI with the program's SQL functions (see SqlFunkcje.h). The key is verified by reading
// sqlite_master.
//
// Outside tools (the sqlcipher shell) open the file with the key but do not know PL_CI: they can read
// the rows, while checking an index built on a PL_CI column needs this program.
//
// A connection is used by one thread at a time (a worker thread opens a connection of its own): it is opened
// without SQLite's per-connection mutex, which every column read would otherwise take and release.
//
// The key lives only in memory (Key()), so that a second connection can be opened with the same bytes;
// it is never put into SQL text, a connection string or a log. Reads on other threads go through one reading
// connection kept beside this one (PolaczenieObok, OdczytObok.h), so that the key is derived once for them.
//
// Locking: with journal mode DELETE a statement left in the middle of its rows holds a SHARED lock on
// the file, and every other connection or process then fails to COMMIT (after the busy timeout). The
// cursors of this layer therefore never leave a statement mid-step between calls (see TADOQuery.h).
//
// Several stations on one file: SQLite's locks are held only while a statement or transaction runs, so an
// idle open connection is invisible to them. Every connection therefore holds a shared mark (ZnacznikBazy)
// for as long as it is open; replacing the file (a restore, the encryption of a plain file) takes the mark
// alone and is refused while any station holds it. Should the file be replaced anyway (by hand, by an older
// program), the connection stops using it: a read or write that begins on a file whose name now points to
// another file fails with SQLITE_READONLY_DBMOVED, told as a replaced database, so that a station never plays
// another file's journal into its old one nor writes there.
//
// Waiting for another station's lock: on the thread that installed a wait (UstawCzekanieNaBlokade, the
// user-interface thread) a statement that meets the lock sleeps in short steps and hands each turn to that
// wait, which keeps the windows turning and may stop it; elsewhere it sleeps up to the busy timeout.
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mir {

class DrugiePolaczenie;

struct DbError : std::runtime_error {
    using std::runtime_error::runtime_error;
    explicit DbError(const QString& tekst) : std::runtime_error(tekst.toStdString()) {}
};

/// Something that holds statements of a connection and must let them go before the connection closes
/// (the cursors register themselves).
class DbUzytkownik {
public:
    virtual ~DbUzytkownik() = default;
    virtual void PolaczenieZamykane() = 0;
    /// The connection object itself is going away.
    virtual void PolaczenieUsuwane() {}
};

/// The mark a station holds on a database file: an OS lock on a file beside the database (`<plik>-stanowiska`),
/// shared while a connection is open, taken alone by whatever replaces the database file. The lock, not the
/// file's existence, is the mark: it dies with the process that held it, so a killed station blocks nothing.
/// The lock is an open-file-description lock (F_OFD_SETLK; flock where the file system has none), so
/// connections of one process hold theirs independently and closing one leaves the others'. The last holder to
/// let go removes the file. The file is named after the database's real path (links resolved), so stations that
/// reach the file under other names share one mark, and it takes the database file's rights (mode bits, and its
/// owner and group where the process may give them), so stations of several system users share it.
class ZnacznikBazy {
public:
    ZnacznikBazy() = default;
    ~ZnacznikBazy() { Zwolnij(); }
    ZnacznikBazy(const ZnacznikBazy&) = delete;
    ZnacznikBazy& operator=(const ZnacznikBazy&) = delete;

    /// Takes the mark of database `plikBazy`, shared or alone, trying for up to `czekajMs`. False with
    /// `zajety` set while a conflicting mark is held (by another station or connection); false with it clear
    /// when the mark cannot be made at all. A shared mark in a folder without the right to write is not
    /// needed (nothing there can replace the file) and succeeds without one.
    bool Zajmij(const QString& plikBazy, bool wylacznie, int czekajMs, bool* zajety = nullptr);
    void Zwolnij();
    bool Zajety() const { return m_fd >= 0; }
    /// The file beside the database that carries the mark.
    static QString PlikZnacznika(const QString& plikBazy);
    /// Why the last Zajmij failed when no other station held the mark: the mark's file exists but its rights
    /// do not let this user open it (told with the file and its rights), or it cannot be made at all.
    QString OpisNiepowodzenia() const;

private:
    int m_fd = -1;
    QByteArray m_sciezka;
    QString m_plikBezPraw;  // the mark's file this user may not open, after a failed Zajmij
    QString m_plikNieutworzony;
};

/// Gives the file or folder open as `fd` the rights of the database file `plikBazy`, as SQLite gives them to the
/// database's journal: its read and write bits (a folder also the search bit beside each read bit), and its owner
/// and group where this process may give them. Other files are left as they are when `plikBazy` does not exist.
void NadajPrawaBazy(int fd, const QString& plikBazy, bool folder = false);
/// The same for a path (never following a link at its end).
void NadajPrawaBazy(const QString& sciezka, const QString& plikBazy);
/// The database file's real path: links resolved when the file exists, else the absolute path.
QString PrawdziwaSciezkaBazy(const QString& plikBazy);
/// An open-file-description lock of byte 0 of `fd` (flock where the file system knows none), shared or alone,
/// without waiting. It ends with the last descriptor of the open file, so it dies with a killed process.
bool ZablokujPlik(int fd, bool wylacznie);

/// What a station is told when its database file was replaced under it (restored or encrypted elsewhere).
QString TekstZastapionejBazy();
/// Why the file cannot be replaced now: another station holds the mark.
QString TekstBazyOtwartejGdzieIndziej();
/// Why a database file with more than one name (hard links) is not opened nor replaced.
QString TekstBazyZDowiazaniami(const QString& plik);

/// How a statement waits for a lock another station or program holds, on the calling thread: `tura` is called
/// every few tens of milliseconds while the statement waits there; false stops the wait and the statement fails
/// as refused by a busy database. During a turn every other statement of the waiting connection is refused
/// (see TekstZapisuWToku), and a statement of another connection that meets a lock does not wait inside the
/// wait. Null: every thread waits as the others do.
void UstawCzekanieNaBlokade(std::function<bool()> tura);
/// How long a statement waits for a lock without a wait of its own, in milliseconds.
int CzasCzekaniaNaBlokadeMs();
/// Why a statement was refused while a save of its connection waits for another station.
QString TekstZapisuWToku();

class DbConnection {
public:
    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    /// Opens (creates if missing only when `utworz`; a new file gets mode 0600), applies the key (empty key =
    /// plain file), checks PRAGMA cipher_version, pins cipher parameters, foreign_keys=ON, busy_timeout,
    /// journal_mode=DELETE, synchronous=FULL, registers PL_CI and the functions; verifies the key by reading
    /// sqlite_master. An open connection is closed first. False with the reason in `blad` on any failure.
    bool Open(const QString& plik, const QByteArray& klucz, bool utworz = false, QString* blad = nullptr);
    void Close();
    bool Connected() const;
    QString FileName() const;
    QByteArray Key() const;
    sqlite3* Handle() const;

    /// One or more statements separated by ';', Jet literals normalised. Stops at the first failure.
    bool Exec(const QString& sql, QString* blad = nullptr);
    /// One statement with positional (`?`) or named parameters bound in order of appearance.
    bool Exec(const QString& sql, const QVariantList& params, QString* blad = nullptr);
    /// First column of the first row; a null QVariant when there is no row (ok stays true).
    QVariant Scalar(const QString& sql, const QVariantList& params = {}, bool* ok = nullptr);
    qint64 LastInsertId() const;
    int Changes() const;
    QString LastError() const;
    /// SQLite's primary result code of the last failure of Open (SQLITE_NOTADB for a wrong key, SQLITE_BUSY
    /// for a file another station holds); 0 after a success.
    int LastErrorCode() const { return m_ostatniKod; }

    /// BEGIN IMMEDIATE (the write lock is taken at once, so the busy timeout applies to it).
    bool Begin(QString* blad = nullptr);
    bool Commit(QString* blad = nullptr);
    bool Rollback();
    bool InTransaction() const;

    /// New key for an encrypted file (sqlite3_rekey). A plain file is encrypted with EncryptPlainFile.
    bool Rekey(const QByteArray& nowyKlucz, QString* blad = nullptr);

    /// The reading connection kept for reads beside this one, on other threads (OdczytObok.h): the same file
    /// with the same key, opened by the first such read and kept, its key derived once and its page cache
    /// warm, until this connection closes, opens another file or changes its key. Null when not connected.
    /// Asked on the thread that uses this connection.
    std::shared_ptr<DrugiePolaczenie> PolaczenieObok() const;
    /// Lets the kept reading connection go: closed now, or when the read that has it ends; the next read
    /// beside opens a new one.
    void ZamknijPolaczenieObok();

    bool TableExists(const QString& tabela);
    bool ColumnExists(const QString& tabela, const QString& kolumna);

    /// Copies a plain database into a new encrypted file (sqlcipher_export), keyed and pinned as Open does.
    /// The target must not exist yet; on failure no target file is left behind. With `podBlokada` the plain
    /// file is held in SQLite's exclusive lock from before the export until `podBlokada` (given the encrypted
    /// copy, opened and checked) has returned: no program's commit lands in the plain file in between, so a
    /// caller that puts the copy in the plain file's place loses nothing a writer was told was stored. A
    /// false from it (with its reason in `blad`) fails the whole.
    static bool EncryptPlainFile(const QString& plainPath, const QString& encryptedPath,
                                 const QByteArray& klucz, QString* blad = nullptr,
                                 const std::function<bool(QString* blad)>& podBlokada = {});

    /// The SQLCipher version the library reports ("" when the library has no codec).
    static QString CipherVersion();

    // ---- for the cursors of this layer ----
    /// A prepared statement kept for the life of the connection, keyed by its UTF-8 text. The caller binds,
    /// steps and must sqlite3_reset it (and clear bindings) before returning. Null on failure.
    sqlite3_stmt* CachedStatement(const QByteArray& sqlUtf8, QString* blad = nullptr);
    void Zarejestruj(DbUzytkownik* u);
    void Wyrejestruj(DbUzytkownik* u);
    /// Nesting depth of DbTransaction savepoints (internal).
    int& PoziomZapisu() { return m_poziomZapisu; }
    /// A statement of this connection waits for another station while the windows turn: anything else run on
    /// the connection now would run inside it (within its write, when that is open), so it is refused.
    bool ZapisCzeka() const { return m_zapisCzeka; }

private:
    bool UstawBlad(QString* blad, const QString& tekst);
    bool OdmowaWCzasieZapisu(QString* blad);
    void ZwolnijPamiecPolecen();
    static int CzekajNaBlokade(void* polaczenie, int proba);

    sqlite3* m_db = nullptr;
    QString m_plik;
    QByteArray m_klucz;
    QString m_ostatniBlad;
    int m_ostatniKod = 0;
    ZnacznikBazy m_znacznik;
    QHash<QByteArray, sqlite3_stmt*> m_polecenia;
    std::vector<DbUzytkownik*> m_uzytkownicy;
    int m_poziomZapisu = 0;
    bool m_zapisCzeka = false;
    mutable std::shared_ptr<DrugiePolaczenie> m_obok;
};

/// RAII: rolls back unless Commit() succeeded. The outermost guard uses BEGIN IMMEDIATE (or, when the
/// connection is already inside a transaction begun with Begin(), a savepoint); inner guards use SAVEPOINTs.
class DbTransaction {
public:
    explicit DbTransaction(DbConnection& c);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;
    bool Commit(QString* blad = nullptr);
    /// False when the transaction could not even begin (e.g. the file is locked past the busy timeout).
    bool Started() const { return m_rozpoczeta; }

private:
    DbConnection& m_c;
    QString m_punkt;        // savepoint name, empty for the outermost BEGIN
    bool m_rozpoczeta = false;
    bool m_zakonczona = false;
};

/// The text of the connection's last error as the program shows it. A write refused for a full disk, a
/// read-only file or folder, a file replaced at another station, a key that no longer opens the file (its
/// password changed at another station) or a lock held by another program or station is said in Polish,
/// naming which; every other error keeps SQLite's own text. Every error text of this layer and of the cursors comes from
/// here.
QString OpisBleduBazy(sqlite3* db);

/// Jet literals to SQLite: #MM/dd/yyyy[ hh:nn[:ss]]# -> 'yyyy-MM-dd HH:mm:ss' and & -> ||, leaving quoted
/// strings, [bracketed] and "quoted" names and comments untouched.
QString NormalizujJetSql(const QString& sql);

/// Binds a QVariant: null -> NULL, bool -> -1/0 (as Jet stored true), integers, double, QString -> text,
/// QByteArray -> blob, QDate/QDateTime -> ISO text "yyyy-MM-dd HH:mm:ss". Returns the sqlite result code.
int PowiazWartosc(sqlite3_stmt* st, int indeks, const QVariant& wartosc);
/// Column value as QVariant: NULL -> null QVariant, INTEGER -> qlonglong, REAL -> double, TEXT -> QString,
/// BLOB -> QByteArray.
QVariant OdczytajKolumne(sqlite3_stmt* st, int kolumna);

/// A table's or column's name as SQL names it: in double quotes, its own doubled.
QString Cytuj(const QString& nazwa);
/// How many columns index `indeks` has; 0 when there is no such index.
int KolumnyIndeksu(DbConnection& db, const char* indeks);
/// Makes index `nazwa` on `tabela` with `kolumny` (`liczbaKolumn` of them); one of an earlier version with
/// another number of columns is made again.
bool UtworzIndeksZKolumnami(DbConnection& db, const char* nazwa, const char* tabela, const char* kolumny,
                            int liczbaKolumn, QString* blad = nullptr);

}  // namespace mir
