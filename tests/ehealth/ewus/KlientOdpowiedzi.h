#pragma once
// The answer-reading tests' client without a server, and the time bound that keeps a freeze from hanging them.
#include <QtCore/QString>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "ehealth/eWUS.h"

namespace ewustest {

/// A client whose answers are read from the given text; no folder, so no files.
struct Klient : eWUS {
    Klient()
    {
        Konfiguracja = [] { return KonfiguracjaEWUS{}; };
        IdSesji = QStringLiteral("S");
        Token = QStringLiteral("T");
    }
    void Bledy(const QString& odpowiedz)
    {
        OstatniaOdpowiedz = odpowiedz;
        SprawdzBledy();
    }
    void Odpowiedz(const QString& odpowiedz, const QString& pesel = QStringLiteral("44051401359"))
    {
        OstatniaOdpowiedz = odpowiedz;
        CzytajOdpowiedz(pesel);
    }
};

/// Runs `praca` on a thread of its own and waits for it at most `limit` ms: false when it did not end by then.
/// The thread is then left running, so that a freeze fails the test instead of hanging it.
inline bool WCzasie(std::function<void()> praca, int limit)
{
    auto koniec = std::make_shared<std::promise<void>>();
    std::future<void> f = koniec->get_future();
    std::thread([praca = std::move(praca), koniec] {
        praca();
        koniec->set_value();
    }).detach();
    return f.wait_for(std::chrono::milliseconds(limit)) == std::future_status::ready;
}

}  // namespace ewustest
