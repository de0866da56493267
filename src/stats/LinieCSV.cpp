/*
 * Builds semicolon-separated lines cell by cell and writes them to a file as Windows-1250 text on
 * a second thread. ZapiszCSV opens the file, lets the export add its lines, then commits. Lines
 * gather in a buffer that goes in large parts through a bounded queue to the thread, so a slow
 * disk holds the export back instead of filling memory. Commit and error text both end the thread
 * first, after which no line is accepted.
 */
#include "stats/LinieCSV.h"

#include "data/util/Cp1250.h"
#include "data/util/TekstRozdzielany.h"
#include "data/util/Teksty.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace mir::statystyki {

// A flag marks the first cell, as the line's text may still be empty after it: Gotowa with "" and
// then "a" gives ";a".
void LiniaCSV::Separator()
{
    if (!pierwsza_)
        linia_ += QLatin1Char(';');
    else
        linia_.reserve(256);
    pierwsza_ = false;
}

void LiniaCSV::Dodaj(const QString& komorka, bool cytuj)
{
    Separator();
    mir::DodajPozycjeTekstu(linia_, komorka, QLatin1Char(';'), false, QLatin1Char('"'), cytuj);
}

void LiniaCSV::DodajTekst(QString& cel, const QString& tekst)
{
    const QString komorka = mir::KomorkaCSV(tekst);
    // A length changed by KomorkaCSV asks for quoting.
    mir::DodajPozycjeTekstu(cel, komorka, QLatin1Char(';'), false, QLatin1Char('"'), komorka.size() != tekst.size());
}

LiniaCSV& LiniaCSV::Tekst(const QString& tekst)
{
    Separator();
    DodajTekst(linia_, tekst);
    return *this;
}

LiniaCSV& LiniaCSV::Wartosc(const QString& tekst)
{
    Dodaj(tekst, false);
    return *this;
}

LiniaCSV& LiniaCSV::Wartosc(QLatin1String tekst)
{
    // Plain text skips the quoting code; the test c >= 0 keeps bytes above 127 out where char is
    // signed.
    for (const char c : tekst)
        if (c == ';' || c == '"' || (c >= 0 && c <= ' '))
            return Wartosc(QString(tekst));
    Separator();
    linia_ += tekst;
    return *this;
}

LiniaCSV& LiniaCSV::Liczba(qint64 liczba)
{
    char t[24];
    int i = int(sizeof t);
    // Negated as unsigned, so the lowest qint64 does not overflow. Digits fill the array from its
    // end: -120 writes 0, 2, 1, then the sign.
    quint64 reszta = liczba < 0 ? 0 - quint64(liczba) : quint64(liczba);
    do {
        t[--i] = char('0' + reszta % 10);
        reszta /= 10;
    } while (reszta);
    if (liczba < 0)
        t[--i] = '-';
    return Wartosc(QLatin1String(t + i, int(sizeof t) - i));
}

LiniaCSV& LiniaCSV::Nowa()
{
    linia_.resize(0);
    pierwsza_ = true;
    return *this;
}

QString LiniaCSV::KomorkaTekstu(const QString& tekst)
{
    QString komorka;
    DodajTekst(komorka, tekst);
    return komorka;
}

// The cell goes in as it is, so it must already be quoted, as KomorkaTekstu returns it.
LiniaCSV& LiniaCSV::Gotowa(const QString& komorka)
{
    Separator();
    linia_ += komorka;
    return *this;
}

namespace {
// Lines are handed to the writing thread in parts of this many characters, and at most a few parts wait.
constexpr qsizetype kCzesc = 256 * 1024;
constexpr size_t kCzekajacych = 4;
}  // namespace

// The mutex guards the queue and koniec; ok is atomic because it is read without the lock.
struct PlikCSV::Pisarz {
    std::mutex m;
    std::condition_variable zmiana;
    std::deque<QString> czesci;
    bool koniec = false;
    std::atomic<bool> ok{true};
    std::thread watek;
};

PlikCSV::PlikCSV(const QString& sciezka) : plik_(sciezka) {}

PlikCSV::~PlikCSV()
{
    Dokoncz();
}

bool PlikCSV::Otworz()
{
    if (!plik_.Otworz())
        return false;
    pisarz_ = std::make_unique<Pisarz>();
    Pisarz& p = *pisarz_;
    p.watek = std::thread([this, &p] {
        for (;;) {
            QString czesc;
            {
                std::unique_lock<std::mutex> l(p.m);
                p.zmiana.wait(l, [&p] { return !p.czesci.empty() || p.koniec; });
                // Ends only on an empty queue, so parts queued before koniec are still handled.
                if (p.czesci.empty())
                    return;
                czesc = std::move(p.czesci.front());
                p.czesci.pop_front();
            }
            // Wakes Oddaj if it waits for room; parts are taken even after a failed write, so it
            // cannot wait forever.
            p.zmiana.notify_all();
            // After a failed write nothing more is written: the file is dropped.
            if (p.ok && !plik_.Pisz(NaCp1250(czesc)))
                p.ok = false;
        }
    });
    return true;
}

void PlikCSV::Oddaj()
{
    if (!pisarz_ || bufor_.isEmpty())
        return;
    Pisarz& p = *pisarz_;
    {
        std::unique_lock<std::mutex> l(p.m);
        p.zmiana.wait(l, [&p] { return p.czesci.size() < kCzekajacych; });
        p.czesci.push_back(std::move(bufor_));
    }
    p.zmiana.notify_all();
    bufor_ = QString();
    bufor_.reserve(kCzesc + 1024);
}

bool PlikCSV::Dodaj(const QString& linia)
{
    if (!pisarz_ || pisarz_->koniec)
        return false;
    bufor_ += linia;
    bufor_ += QLatin1String("\r\n");
    if (bufor_.size() >= kCzesc)
        Oddaj();
    // True means no failure known yet: this line may still be in the buffer.
    return pisarz_->ok;
}

// May be called repeatedly. The buffer is handed over before koniec is set, or the thread could
// end without its last part.
void PlikCSV::Dokoncz()
{
    if (!pisarz_)
        return;
    Oddaj();
    Pisarz& p = *pisarz_;
    {
        const std::lock_guard<std::mutex> l(p.m);
        p.koniec = true;
    }
    p.zmiana.notify_all();
    if (p.watek.joinable())
        p.watek.join();
}

bool PlikCSV::Zatwierdz()
{
    Dokoncz();
    return pisarz_ && pisarz_->ok && plik_.Zatwierdz();
}

QString PlikCSV::Blad()
{
    Dokoncz();
    return plik_.Blad();
}

bool ZapiszCSV(const QString& sciezka, const std::function<bool(OdbiorcaLiniiCSV&)>& eksport, QString* blad)
{
    PlikCSV plik(sciezka);
    if (!plik.Otworz()) {
        if (blad)
            *blad = plik.Blad();
        return false;
    }
    // The export stops at a refused write; the file's own message says why.
    const bool ok = eksport(plik);
    // Blad ends the writing first, so a late write failure is seen before the commit and its
    // message wins over the general one.
    if (!plik.Blad().isEmpty() || (ok && !plik.Zatwierdz())) {
        if (blad)
            *blad = plik.Blad();
        return false;
    }
    if (!ok) {
        if (blad)
            *blad = kNieMoznaUtworzycRaportu;
        return false;
    }
    return true;
}

}  // namespace mir::statystyki
