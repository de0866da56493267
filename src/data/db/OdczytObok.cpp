#include "data/db/OdczytObok.h"

#include "data/db/DbConnection.h"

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
            if (drugie.Open(plik, klucz, false)) {
                try {
                    wykonana_ = praca_(drugie);
                } catch (const std::exception&) {
                    // Done again by the caller, on its own connection.
                }
            }
        }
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

}  // namespace mir
