#include "data/db/OdczytObok.h"

#include "data/db/DbConnection.h"

#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <exception>

namespace mir {

OdczytObok::OdczytObok(const DbConnection* db, std::function<bool(DbConnection&)> praca)
    : OdczytObok(db, std::move(praca), nullptr)
{
}

OdczytObok::OdczytObok(const DbConnection* db, std::function<bool(DbConnection&)> praca, std::function<void()> poKoncu)
    : praca_(std::move(praca))
{
    if (!db || !db->Connected())
        return;
    watek_ = std::thread([this, plik = db->FileName(), klucz = db->Key(), poKoncu = std::move(poKoncu)] {
        {
            DbConnection drugie;
            if (!przerwana_ && drugie.Open(plik, klucz, false)) {
                {
                    const std::lock_guard<std::mutex> l(stan_);
                    drugie_ = drugie.Handle();
                }
                try {
                    wykonana_ = !przerwana_ && praca_(drugie);
                } catch (const std::exception&) {
                    // Done again by the caller, on its own connection.
                }
                const std::lock_guard<std::mutex> l(stan_);
                drugie_ = nullptr;
            }
        }
        {
            const std::lock_guard<std::mutex> l(stan_);
            skonczona_ = true;
        }
        koniec_.notify_all();
        if (poKoncu)
            poKoncu();
    });
}

OdczytObok::~OdczytObok() { Zakoncz(); }

bool OdczytObok::Zakoncz()
{
    if (watek_.joinable())
        watek_.join();
    return wykonana_;
}

bool OdczytObok::Zakoncz(DbConnection& tutaj) { return Zakoncz() || praca_(tutaj); }

void OdczytObok::Przerwij()
{
    przerwana_ = true;
    const std::lock_guard<std::mutex> l(stan_);
    if (drugie_)
        sqlite3_interrupt(drugie_);
}

bool OdczytObok::Czekaj(const std::function<bool()>& tura, int msTury)
{
    if (!watek_.joinable())
        return true;
    for (;;) {
        {
            std::unique_lock<std::mutex> l(stan_);
            if (koniec_.wait_for(l, std::chrono::milliseconds(msTury), [this] { return skonczona_; }))
                return true;
        }
        if (!tura())
            break;
    }
    // An interrupt that comes between two of the work's statements is forgotten when the next one starts:
    // it is given again until the work ends.
    for (;;) {
        Przerwij();
        std::unique_lock<std::mutex> l(stan_);
        if (koniec_.wait_for(l, std::chrono::milliseconds(20), [this] { return skonczona_; }))
            break;
    }
    Zakoncz();
    return false;
}

}  // namespace mir
