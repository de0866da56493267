#include "data/widgets/OknoPracy.h"

#include "data/widgets/OknoNadrzedne.h"
#include "data/widgets/PrzerwaniePracy.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtWidgets/QProgressDialog>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <cmath>

namespace mir {

struct OknoPracy::Stan {
    QString tekst;
    int opoznienieMs = 1000;
    QElapsedTimer zegar;
    qint64 ostatniaTura = -1;
    bool przerwano = false;
    // Set with przerwano at the press itself, for work beside this thread between its statements.
    std::shared_ptr<std::atomic<bool>> przerwanoObok = std::make_shared<std::atomic<bool>>(false);
    QPointer<QProgressDialog> okno;
    std::function<TuraPodgladu(double)> podglad;
    std::function<bool()> podgladPrzerwany;
    bool wTurze = false;  // the view is at its turn: work it does itself reports no turns of its own
};

namespace {

std::shared_ptr<OknoPracy::Stan>& Biezace()
{
    static std::shared_ptr<OknoPracy::Stan> stan;
    return stan;
}

// The window's turns: often enough to answer "Przerwij" at once, seldom enough to cost the work nothing.
constexpr qint64 kTuraMs = 50;

}  // namespace

OknoPracy::OknoPracy(const QString& tekst, int opoznienieMs)
{
    if (!qApp || QThread::currentThread() != qApp->thread())
        return;
    if (Biezace()) {
        stan_ = Biezace();
        zewnetrzne_ = true;
        poprzedniTekst_ = stan_->tekst;
        stan_->tekst = tekst;
        if (stan_->okno)
            stan_->okno->setLabelText(tekst);
        return;
    }
    stan_ = std::make_shared<Stan>();
    stan_->tekst = tekst;
    stan_->opoznienieMs = opoznienieMs;
    stan_->zegar.start();
    Biezace() = stan_;
}

OknoPracy::~OknoPracy()
{
    if (!stan_)
        return;
    if (zewnetrzne_) {
        stan_->tekst = poprzedniTekst_;
        if (stan_->okno)
            stan_->okno->setLabelText(poprzedniTekst_);
        return;
    }
    Biezace().reset();
    delete stan_->okno.data();
}

namespace {

// The view was stopped since its last turn: that stop is the work's.
bool PrzerwanyPodglad(OknoPracy::Stan& s)
{
    if (!s.przerwano && s.podgladPrzerwany && s.podgladPrzerwany())
        s.przerwano = *s.przerwanoObok = true;
    return s.przerwano;
}

}  // namespace

bool OknoPracy::Przerwano() const
{
    return stan_ && PrzerwanyPodglad(*stan_);
}

std::shared_ptr<const std::atomic<bool>> PrzerwanieOknaPracy()
{
    const std::shared_ptr<OknoPracy::Stan>& s = Biezace();
    return s ? s->przerwanoObok : nullptr;
}

void UstawPodgladPracy(std::function<TuraPodgladu(double czesc)> tura)
{
    const std::shared_ptr<OknoPracy::Stan>& s = Biezace();
    if (s)
        s->podglad = std::move(tura);
}

void UstawPrzerwaniePodgladu(std::function<bool()> przerwany)
{
    const std::shared_ptr<OknoPracy::Stan>& s = Biezace();
    if (s)
        s->podgladPrzerwany = std::move(przerwany);
}

bool PracaPrzerwana()
{
    const std::shared_ptr<OknoPracy::Stan>& s = Biezace();
    return s && PrzerwanyPodglad(*s);
}

bool KrokPracy(double czesc)
{
    // Held by a copy: the events processed below may end the wait window.
    const std::shared_ptr<OknoPracy::Stan> s = Biezace();
    if (!s || QThread::currentThread() != qApp->thread())
        return true;
    const qint64 teraz = s->zegar.elapsed();
    if (s->przerwano || s->wTurze || (s->ostatniaTura >= 0 && teraz - s->ostatniaTura < kTuraMs))
        return !s->przerwano;
    if (s->podglad) {
        s->ostatniaTura = teraz;
        s->wTurze = true;
        // Held by a copy: the view may end itself at its turn.
        const std::function<TuraPodgladu(double)> podglad = s->podglad;
        const TuraPodgladu t = podglad(czesc);
        s->wTurze = false;
        if (t == TuraPodgladu::Przerwij)
            s->przerwano = *s->przerwanoObok = true;
        if (t != TuraPodgladu::Brak) {
            delete s->okno.data();
            if (!s->przerwano)
                QCoreApplication::processEvents();
            return !PrzerwanyPodglad(*s);
        }
    }
    if (teraz < s->opoznienieMs)
        return true;
    s->ostatniaTura = teraz;
    if (!s->okno) {
        auto* okno = new QProgressDialog(s->tekst, QStringLiteral("Przerwij"), 0, 100);
        okno->setObjectName(QStringLiteral("OknoPracy"));
        okno->setWindowTitle(QStringLiteral("Proszę czekać"));
        okno->setWindowModality(Qt::ApplicationModal);
        okno->setAutoClose(false);
        okno->setAutoReset(false);
        okno->setMinimumDuration(0);
        // Closing the window asks to stop, as the button does.
        QObject::connect(okno, &QProgressDialog::canceled, okno, [st = std::weak_ptr<OknoPracy::Stan>(s)] {
            if (const auto s = st.lock()) {
                s->przerwano = true;
                *s->przerwanoObok = true;
            }
        });
        UstawNadOknem(okno);
        s->okno = okno;
        okno->show();
    }
    if (czesc < 0) {
        s->okno->setRange(0, 0);
    } else {
        s->okno->setRange(0, 100);
        s->okno->setValue(int(std::lround(std::clamp(czesc, 0.0, 1.0) * 100)));
    }
    QCoreApplication::processEvents();
    return !s->przerwano;
}

bool ObokPodOknemPracy(const QString& tekst, const std::function<void(const std::function<bool(double)>&)>& praca)
{
    OknoPracy okno(tekst);
    std::atomic<bool> przerwij{false};
    std::atomic<int> postep{-1};  // in thousandths
    const std::function<bool(double)> krok = [&](double czesc) {
        postep = czesc < 0 ? -1 : int(std::lround(std::clamp(czesc, 0.0, 1.0) * 1000));
        return !przerwij;
    };
    std::mutex m;
    std::condition_variable zmiana;
    bool koniec = false;
    std::thread watek;
    try {
        watek = std::thread([&] {
            praca(krok);
            const std::lock_guard<std::mutex> l(m);
            koniec = true;
            zmiana.notify_all();
        });
    } catch (const std::system_error&) {
        praca(krok);
        return false;
    }
    for (;;) {
        {
            std::unique_lock<std::mutex> l(m);
            if (zmiana.wait_for(l, std::chrono::milliseconds(20), [&] { return koniec; }))
                break;
        }
        const int p = postep;
        if (!przerwij && !KrokPracy(p < 0 ? -1.0 : p / 1000.0))
            przerwij = true;
        // The window shows once the work has lasted a while; till then the windows are painted (the file chooser
        // just closed over them), the user's clicks waiting.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    watek.join();
    return przerwij;
}


}  // namespace mir
