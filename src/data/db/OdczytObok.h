#pragma once
// A read on a second connection to the same database, on a thread of its own, while the caller goes on with
// another on its own connection: for a long report made of parts that do not depend on each other, or for a
// long statement while the user-interface thread turns the wait window. SQLite connections are not shared
// between threads, so the second one is opened anew, its key derived again (a few tens of milliseconds):
// worth it for reads of some hundreds of milliseconds and more.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;

namespace mir {

class DbConnection;
class TADOQuery;

class OdczytObok {
public:
    /// Starts `praca` on a new connection to the file `db` has open. Starts nothing without `db`, or when
    /// `db` is not open; the work is then done by Zakoncz(DbConnection&). Done a second time, `praca` starts
    /// its results anew.
    OdczytObok(const DbConnection* db, std::function<bool(DbConnection&)> praca);
    /// As above; `poKoncu` runs on the work's thread once it is over, whether the connection opened or not:
    /// for a caller that takes the work's results as they come.
    OdczytObok(const DbConnection* db, std::function<bool(DbConnection&)> praca, std::function<void()> poKoncu);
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
    /// when its connection is not open yet: the work then fails.
    void Przerwij();
    /// The work's thread was started (the connection may still fail to open).
    bool Uruchomiony() const { return watek_.joinable(); }

private:
    std::function<bool(DbConnection&)> praca_;
    std::thread watek_;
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

}  // namespace mir
