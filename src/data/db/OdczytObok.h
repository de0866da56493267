#pragma once
// A read on a second connection to the same database, on a thread beside the caller's, while the caller goes
// on with another on its own connection: for a long report made of parts that do not depend on each other, or
// for a long statement while the user-interface thread turns the wait window. Opening a connection derives the
// key again (tens of milliseconds) and starts with an empty page cache, every page read then decrypted again;
// starting a thread costs milliseconds on a busy machine. So the open database keeps one reading connection
// with a thread of its own (DbConnection::PolaczenieObok), which take the reads beside one after another:
// their key derived once, their cache warm. A read that comes while another has them opens a connection and a
// thread of its own, closed after it.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace mir {

class DbConnection;
class TADOQuery;

/// The reading connection kept for one open database and the thread that uses it, for one read beside at a
/// time. Made by the database's connection (DbConnection::PolaczenieObok), which lets it go when it closes,
/// opens another file or changes its key; a read that has it then ends first.
class DrugiePolaczenie {
public:
    DrugiePolaczenie(QString plik, QByteArray klucz);
    /// Waits for the read that has the connection, then ends its thread and closes it.
    ~DrugiePolaczenie();
    DrugiePolaczenie(const DrugiePolaczenie&) = delete;
    DrugiePolaczenie& operator=(const DrugiePolaczenie&) = delete;

    /// The connection as a read gets it: opened by the first call, null when the file does not open.
    using Polaczenie = std::function<DbConnection*()>;
    /// Hands `praca` to the connection's thread when no other read has them: true. Once `praca` is over the
    /// connection is made ready for the next read (its statements reset, so that it holds no lock and sees
    /// what is committed meanwhile; closed when `praca` left a transaction open), the next read may take it,
    /// and `koniec` runs on the thread. False, nothing done, while another read has them.
    bool Zlec(std::function<void(const Polaczenie&)> praca, std::function<void()> koniec);
    /// As above, for a work of the read that holds them (Zajmij), which other reads cannot take meanwhile.
    bool ZlecTrzymane(std::function<void(const Polaczenie&)> praca, std::function<void()> koniec);
    /// Takes the connection for one read of several works (what one leaves there, a temporary table, the next
    /// one reads), when no other read has it: true. Till Zwolnij only that read's works are given it
    /// (ZlecTrzymane); any other read opens a connection of its own.
    bool Zajmij();
    /// Ends Zajmij's hold once the read's last work is over: `sprzatanie` runs first, on the connection's thread
    /// (when the connection is open), so that nothing the read left there meets the next read; then another read
    /// may take it. Returns at once; without `sprzatanie` the connection is free then.
    void Zwolnij(std::function<void(DbConnection&)> sprzatanie);

    const QString& Plik() const { return plik_; }
    const QByteArray& Klucz() const { return klucz_; }

private:
    void Pracuj();
    bool Zlec(std::function<void(const Polaczenie&)> praca, std::function<void()> koniec, bool trzymajacy);

    const QString plik_;
    QByteArray klucz_;
    std::mutex m_;
    std::condition_variable cv_;
    bool zajete_ = false;
    bool trzymane_ = false;  // Zajmij
    bool koniec_ = false;
    std::function<void(const Polaczenie&)> praca_;
    std::function<void()> poPracy_;
    std::unique_ptr<DbConnection> polaczenie_;  // used by watek_ alone
    std::thread watek_;
};

class OdczytObok {
public:
    /// Starts `praca` beside the caller, on `db`'s reading connection (see above). Starts nothing without
    /// `db`, or when `db` is not open; the work is then done by Zakoncz(DbConnection&). Done a second time,
    /// `praca` starts its results anew. Made on the thread that uses `db`.
    OdczytObok(const DbConnection* db, std::function<bool(DbConnection&)> praca);
    /// As above; `poKoncu` runs on the work's thread once it is over, whether the connection opened or not:
    /// for a caller that takes the work's results as they come.
    OdczytObok(const DbConnection* db, std::function<bool(DbConnection&)> praca, std::function<void()> poKoncu);
    /// Starts `praca` on `polaczenie`, a reading connection the caller holds (DrugiePolaczenie::Zajmij, or one
    /// made for its read alone) for a read of several works (what one leaves there, a temporary table, the next
    /// one reads). Not started while another work has it.
    OdczytObok(std::shared_ptr<DrugiePolaczenie> polaczenie, std::function<bool(DbConnection&)> praca);
    /// Waits for the work.
    ~OdczytObok();
    OdczytObok(const OdczytObok&) = delete;
    OdczytObok& operator=(const OdczytObok&) = delete;

    /// Waits for the work; true when it was done and returned true. False when it was not started, the second
    /// connection did not open, or the work returned false or failed with an exception: the caller then does
    /// it on its own connection.
    bool Zakoncz();
    /// Waits for the work and, when it was not done beside, does it on `tutaj`: the work's result.
    bool Zakoncz(DbConnection& tutaj);
    /// Waits for the work, asking `tura` on this thread every `msTury` while it goes on. Once `tura` says
    /// false the work is stopped (Przerwij) and, when it has ended, false is returned; else true (whether the
    /// work was done is then Zakoncz()'s answer).
    bool Czekaj(const std::function<bool()>& tura, int msTury = 100);
    /// Interrupts the statement the work runs on the second connection, and keeps the work from starting
    /// when it has no connection yet: the work then fails.
    void Przerwij();
    /// The work was started (the connection may still fail to open).
    bool Uruchomiony() const { return uruchomiony_; }

private:
    // On the work's thread: the work on the connection `polaczenie` gives, then the end made known.
    void Wykonaj(const DrugiePolaczenie::Polaczenie& polaczenie);
    void Skoncz();

    std::function<bool(DbConnection&)> praca_;
    std::function<void()> poKoncu_;
    std::shared_ptr<DrugiePolaczenie> obok_;
    std::thread watek_;  // when the reading connection was taken: a thread and a connection of the work's own
    bool uruchomiony_ = false;
    bool wykonana_ = false;
    std::atomic<bool> przerwana_{false};
    std::mutex stan_;
    std::condition_variable koniec_;
    bool skonczona_ = false;
    sqlite3* drugie_ = nullptr;  // while the work runs; under stan_, so that it is not closed while interrupted
};

/// Opens `q` (its SQL and parameters set) with every row read in the statement's one run, the statement run
/// on a second connection (OdczytObok) while `tura` is asked on this thread about every 100 ms: a grouping
/// or a sort over a whole database gives its first row only after seconds, all in one step of SQLite. The
/// rows and fields are then as Open gives them. Where the second connection would not see the rows of this
/// one (inside a transaction), or the statement does not run there, it runs on the query's own connection,
/// as Open does, without turns. False, the query closed, once `tura` said false; throws DbError as Open does.
bool OtworzObok(TADOQuery& q, const std::function<bool()>& tura);
/// As above, with `przed` run first on the connection the statement then runs on, for a statement that reads
/// what `przed` made there (a temporary table, which is that connection's own), and `po` once the rows are
/// read. `przed` fails by throwing DbError, as the statement would.
bool OtworzObok(TADOQuery& q, const std::function<bool()>& tura, const std::function<void(DbConnection&)>& przed,
                const std::function<void(DbConnection&)>& po);

}  // namespace mir
