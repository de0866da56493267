#include "data/db/OdczytObok.h"

#include "data/db/DbConnection.h"

#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <exception>

namespace mir {

DrugiePolaczenie::DrugiePolaczenie(QString plik, QByteArray klucz) : plik_(std::move(plik)), klucz_(std::move(klucz)) {}

DrugiePolaczenie::~DrugiePolaczenie()
{
    {
        const std::lock_guard<std::mutex> l(m_);
        koniec_ = true;
    }
    cv_.notify_all();
    if (watek_.joinable())
        watek_.join();
    polaczenie_.reset();
    klucz_.fill('\0');
}

bool DrugiePolaczenie::Zlec(std::function<void(const Polaczenie&)> praca, std::function<void()> koniec)
{
    return Zlec(std::move(praca), std::move(koniec), false);
}

bool DrugiePolaczenie::ZlecTrzymane(std::function<void(const Polaczenie&)> praca, std::function<void()> koniec)
{
    return Zlec(std::move(praca), std::move(koniec), true);
}

bool DrugiePolaczenie::Zajmij()
{
    const std::lock_guard<std::mutex> l(m_);
    if (zajete_ || trzymane_ || koniec_)
        return false;
    trzymane_ = true;
    return true;
}

void DrugiePolaczenie::Zwolnij(std::function<void(DbConnection&)> sprzatanie)
{
    {
        const std::lock_guard<std::mutex> l(m_);
        if (!trzymane_)
            return;
        // Nothing to clean, never used, or a work still under way (which the holder waits for first).
        if (!sprzatanie || !watek_.joinable() || zajete_ || koniec_) {
            trzymane_ = false;
            return;
        }
        zajete_ = true;
        praca_ = [this, sprzatanie = std::move(sprzatanie)](const Polaczenie&) {
            if (polaczenie_)
                sprzatanie(*polaczenie_);
        };
        poPracy_ = [this] {
            {
                const std::lock_guard<std::mutex> l(m_);
                trzymane_ = false;
            }
            cv_.notify_all();
        };
    }
    // Not waited for: dropping a large temporary table reads all its pages (seconds for a million rows), and a
    // read that comes meanwhile opens a connection of its own.
    cv_.notify_all();
}

bool DrugiePolaczenie::Zlec(std::function<void(const Polaczenie&)> praca, std::function<void()> koniec, bool trzymajacy)
{
    {
        const std::lock_guard<std::mutex> l(m_);
        if (zajete_ || koniec_ || (trzymane_ && !trzymajacy))
            return false;
        zajete_ = true;
        praca_ = std::move(praca);
        poPracy_ = std::move(koniec);
        if (!watek_.joinable())
            watek_ = std::thread([this] { Pracuj(); });
    }
    cv_.notify_all();
    return true;
}

void DrugiePolaczenie::Pracuj()
{
    const Polaczenie polaczenie = [this]() -> DbConnection* {
        if (!polaczenie_) {
            auto c = std::make_unique<DbConnection>();
            if (c->Open(plik_, klucz_, false))
                polaczenie_ = std::move(c);
        }
        return polaczenie_.get();
    };
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
        cv_.wait(l, [this] { return praca_ || koniec_; });
        if (!praca_)
            return;
        auto praca = std::move(praca_);
        auto koniec = std::move(poPracy_);
        praca_ = nullptr;
        poPracy_ = nullptr;
        l.unlock();
        praca(polaczenie);
        if (polaczenie_) {
            // A statement left in the middle of its rows would hold the file's shared lock, which keeps every
            // other connection from committing, and the read it began, which hides their later commits.
            sqlite3* h = polaczenie_->Handle();
            for (sqlite3_stmt* s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s))
                if (sqlite3_stmt_busy(s))
                    sqlite3_reset(s);
            if (!sqlite3_get_autocommit(h))
                polaczenie_.reset();
        }
        praca = nullptr;
        l.lock();
        zajete_ = false;
        l.unlock();
        // The next read may take the connection once this one is known to be over.
        koniec();
        koniec = nullptr;
        l.lock();
    }
}

OdczytObok::OdczytObok(const DbConnection* db, std::function<bool(DbConnection&)> praca)
    : OdczytObok(db, std::move(praca), nullptr)
{
}

OdczytObok::OdczytObok(const DbConnection* db, std::function<bool(DbConnection&)> praca, std::function<void()> poKoncu)
    : praca_(std::move(praca)), poKoncu_(std::move(poKoncu))
{
    if (!db || !db->Connected())
        return;
    obok_ = db->PolaczenieObok();
    uruchomiony_ = true;
    if (obok_->Zlec([this](const DrugiePolaczenie::Polaczenie& p) { Wykonaj(p); }, [this] { Skoncz(); }))
        return;
    // Another read has the database's reading connection.
    watek_ = std::thread([this, plik = obok_->Plik(), klucz = obok_->Klucz()] {
        {
            DbConnection wlasne;
            Wykonaj([&]() -> DbConnection* { return wlasne.Open(plik, klucz, false) ? &wlasne : nullptr; });
        }
        Skoncz();
    });
}

OdczytObok::OdczytObok(std::shared_ptr<DrugiePolaczenie> polaczenie, std::function<bool(DbConnection&)> praca)
    : praca_(std::move(praca)), obok_(std::move(polaczenie))
{
    uruchomiony_ = obok_ && obok_->ZlecTrzymane([this](const DrugiePolaczenie::Polaczenie& p) { Wykonaj(p); },
                                                [this] { Skoncz(); });
}

void OdczytObok::Wykonaj(const DrugiePolaczenie::Polaczenie& polaczenie)
{
    if (przerwana_)
        return;
    DbConnection* drugie = polaczenie();
    if (!drugie)
        return;
    {
        const std::lock_guard<std::mutex> l(stan_);
        drugie_ = drugie->Handle();
    }
    try {
        wykonana_ = !przerwana_ && praca_(*drugie);
    } catch (const std::exception&) {
        // Done again by the caller, on its own connection.
    }
    // An interrupt that came between two statements is forgotten when the next one starts.
    const std::lock_guard<std::mutex> l(stan_);
    drugie_ = nullptr;
}

void OdczytObok::Skoncz()
{
    if (poKoncu_)
        poKoncu_();
    // The caller may go as soon as it learns this: nothing of this object is touched after.
    const std::lock_guard<std::mutex> l(stan_);
    skonczona_ = true;
    koniec_.notify_all();
}

OdczytObok::~OdczytObok() { Zakoncz(); }

bool OdczytObok::Zakoncz()
{
    if (watek_.joinable()) {
        watek_.join();
    } else if (uruchomiony_) {
        std::unique_lock<std::mutex> l(stan_);
        koniec_.wait(l, [this] { return skonczona_; });
    }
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
    if (!uruchomiony_)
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
