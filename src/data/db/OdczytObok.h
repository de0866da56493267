#pragma once
// A read on a second connection to the same database, on a thread of its own, while the caller goes on with
// another on its own connection: for a long report made of parts that do not depend on each other. SQLite
// connections are not shared between threads, so the second one is opened anew, its key derived again (a
// few tens of milliseconds): worth it for reads of some hundreds of milliseconds and more.
#include <functional>
#include <thread>

namespace mir {

class DbConnection;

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
    /// The work's thread was started (the connection may still fail to open).
    bool Uruchomiony() const { return watek_.joinable(); }

private:
    std::function<bool(DbConnection&)> praca_;
    std::thread watek_;
    bool wykonana_ = false;
};

}  // namespace mir
