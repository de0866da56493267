#pragma once
// A stand-in of the e-health exchange's window that records what the exchange does to it, for the platform
// tests and for any test whose session needs a window.
#include <QtCore/QString>

#include <functional>
#include <ostream>
#include <vector>

#include "ehealth/OknoZM.h"

namespace p1 {

/// One log entry: kind, text, detail.
struct Wpis {
    QString rodzaj, tekst, szczegoly;
    bool operator==(const Wpis& w) const { return rodzaj == w.rodzaj && tekst == w.tekst && szczegoly == w.szczegoly; }
};
inline std::ostream& operator<<(std::ostream& o, const Wpis& w)
{
    return o << '{' << w.rodzaj.toStdString() << '|' << w.tekst.toStdString() << '|' << w.szczegoly.toStdString() << '}';
}

/// Records what the exchange does to the window; `przyCzekaniu` runs at every pump and animation frame.
class OknoTestowe : public mir::OknoZM {
public:
    void DodajDoLogu(const QString& r, const QString& t, const QString& s) override { log.push_back({r, t, s}); }
    void PokazPostep(bool start, bool wyczysc, const QString& tekst) override
    {
        if (start)
            ++startow, etykieta = tekst;
        else if (wyczysc)
            ++wyczyszczen, etykieta.clear();
        else
            ++klatek, Czekanie();
    }
    bool PrzerwijWysylanie() const override { return przerwij; }
    bool Wersja2() const override { return wersja2; }
    bool RozszerzonyLog() const override { return rozszerzony; }
    void Pompuj() override
    {
        ++pompowan;
        Czekanie();
    }
    bool WczytajDaneStanowiska(int id) override
    {
        stanowiska.push_back(id);
        return stanowisko ? stanowisko(id) : true;
    }

    /// The entries whose text is `tekst`.
    std::vector<Wpis> Wpisy(const QString& tekst) const
    {
        std::vector<Wpis> w;
        for (const Wpis& x : log)
            if (x.tekst == tekst)
                w.push_back(x);
        return w;
    }

    std::vector<Wpis> log;
    bool przerwij = false, wersja2 = true, rozszerzony = false;
    int startow = 0, wyczyszczen = 0, klatek = 0, pompowan = 0;
    QString etykieta;
    std::function<void()> przyCzekaniu;
    /// The station step of a send (it succeeds when unset) and the stations it was asked for.
    std::function<bool(int)> stanowisko;
    std::vector<int> stanowiska;

private:
    void Czekanie()
    {
        if (przyCzekaniu)
            przyCzekaniu();
    }
};

}  // namespace p1
