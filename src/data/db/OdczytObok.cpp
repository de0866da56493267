#include "data/db/OdczytObok.h"

#include "data/db/DbConnection.h"

#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <exception>

namespace mir {

DrugiePolaczenie::DrugiePolaczenie(QString plik, QByteArray klucz) : plik_(std::move(plik)), klucz_(std::move(klucz)) {}

DrugiePolaczenie::~DrugiePolaczenie()
{
    klucz_.fill('\0');
}

std::unique_ptr<DbConnection> DrugiePolaczenie::Wypozycz()
{
    {
        const std::lock_guard<std::mutex> l(m_);
        if (wolne_)
            return std::move(wolne_);
    }
    auto c = std::make_unique<DbConnection>();
    if (!c->Open(plik_, klucz_, false))
        return nullptr;
    return c;
}

void DrugiePolaczenie::Oddaj(std::unique_ptr<DbConnection> c)
{
    if (!c || !c->Connected())
        return;
    // A statement left in the middle of its rows would hold the file's shared lock, which keeps every other
    // connection from committing, and the read it began, which hides their later commits from this one.
    sqlite3* h = c->Handle();
    for (sqlite3_stmt* s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s))
        if (sqlite3_stmt_busy(s))
            sqlite3_reset(s);
    if (!sqlite3_get_autocommit(h))
        return;
    const std::lock_guard<std::mutex> l(m_);
    if (!wolne_)
        wolne_ = std::move(c);
    // Else `c`, opened while the kept one was lent, is closed as it goes.
}

OdczytObok::OdczytObok(const DbConnection* db, std::function<bool(DbConnection&)> praca)
    : OdczytObok(db, std::move(praca), nullptr)
{
}

OdczytObok::OdczytObok(const DbConnection* db, std::function<bool(DbConnection&)> praca, std::function<void()> poKoncu)
    : praca_(std::move(praca))
{
    if (!db || !db->Connected())
        return;
    watek_ = std::thread([this, obok = db->PolaczenieObok(), poKoncu = std::move(poKoncu)]() mutable {
        {
            // Let go before the work is over, not when the thread ends: a reading connection that its database
            // let go meanwhile is closed by then.
            const std::shared_ptr<DrugiePolaczenie> polaczenie = std::move(obok);
            if (std::unique_ptr<DbConnection> drugie = przerwana_ ? nullptr : polaczenie->Wypozycz()) {
                {
                    const std::lock_guard<std::mutex> l(stan_);
                    drugie_ = drugie->Handle();
                }
                try {
                    wykonana_ = !przerwana_ && praca_(*drugie);
                } catch (const std::exception&) {
                    // Done again by the caller, on its own connection.
                }
                {
                    const std::lock_guard<std::mutex> l(stan_);
                    drugie_ = nullptr;
                }
                // An interrupt that came between two statements is forgotten when the next one starts.
                polaczenie->Oddaj(std::move(drugie));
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
