#include "data/widgets/CzekanieNaBlokade.h"

#include "data/db/DbConnection.h"
#include "data/widgets/OknoNadrzedne.h"
#include "data/widgets/OknoPracy.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <memory>

namespace mir {
namespace {

// Shorter waits (another station's ordinary save) pass without a window.
constexpr int kPokazMs = 250;

struct Czekanie {
    QElapsedTimer zegar;
    std::unique_ptr<OknoPracy> okno;
    QPointer<QMessageBox> pytanie;
    QPointer<QAbstractButton> czekajDalej;
    QAbstractButton* odpowiedz = nullptr;
    qint64 pytanieOd = 0;
    qint64 granica = 0;  // when the question comes
    bool wTurze = false;
    bool sprawdzenieZlecone = false;

    // A wait whose queued check never ran (the program left its event loop first) ends at exit, after the
    // application object: its windows cannot be destroyed then, and the process is going anyway.
    ~Czekanie()
    {
        if (!QCoreApplication::instance())
            (void)okno.release();
    }
};

std::unique_ptr<Czekanie>& Biezace()
{
    static std::unique_ptr<Czekanie> c;
    return c;
}

// The wait is over (the statement got its lock or failed): its windows go.
void Zakoncz()
{
    std::unique_ptr<Czekanie>& b = Biezace();
    if (!b || b->wTurze)
        return;
    const std::unique_ptr<Czekanie> c = std::move(b);
    delete c->pytanie.data();
}

// SQLite tells nothing when the lock is got: a check queued after each turn that runs outside a turn means the
// statement went on without waiting again.
void ZlecSprawdzenie(Czekanie& c)
{
    if (c.sprawdzenieZlecone)
        return;
    c.sprawdzenieZlecone = true;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (Biezace())
                Biezace()->sprawdzenieZlecone = false;
            Zakoncz();
        },
        Qt::QueuedConnection);
}

void Zapytaj(Czekanie& c, qint64 teraz)
{
    const int limitS = CzasCzekaniaNaBlokadeMs() / 1000;
    auto* p = new QMessageBox(QMessageBox::Question, QStringLiteral("Baza danych jest zajęta"),
                              QStringLiteral("Inne stanowisko zapisuje w bazie danych już od %1 s.\n"
                                             "Czekać dalej na zakończenie tamtego zapisu?\n\n"
                                             "Bez odpowiedzi czekanie skończy się za %2 s, a zmian nie zapisze.")
                                  .arg(teraz / 1000)
                                  .arg(limitS));
    p->setObjectName(QLatin1String(kPytanieCzekania));
    c.czekajDalej = p->addButton(QStringLiteral("Czekaj dalej"), QMessageBox::AcceptRole);
    QPushButton* przerwij = p->addButton(QStringLiteral("Przerwij"), QMessageBox::RejectRole);
    p->setDefaultButton(przerwij);
    p->setEscapeButton(przerwij);
    p->setWindowModality(Qt::ApplicationModal);
    p->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(p, &QMessageBox::buttonClicked, p, [](QAbstractButton* b) {
        if (Biezace())
            Biezace()->odpowiedz = b;
    });
    UstawNadOknem(p);
    c.pytanie = p;
    c.pytanieOd = teraz;
    c.odpowiedz = nullptr;
    p->show();
}

bool Tura()
{
    std::unique_ptr<Czekanie>& b = Biezace();
    if (!b) {
        b = std::make_unique<Czekanie>();
        b->zegar.start();
        b->granica = CzasCzekaniaNaBlokadeMs();
        b->okno = std::make_unique<OknoPracy>(QStringLiteral("Czekam na zapis innego stanowiska w bazie danych…"),
                                              kPokazMs);
    }
    Czekanie& c = *b;
    c.wTurze = true;
    const qint64 teraz = c.zegar.elapsed();
    bool dalej = true;
    if (c.pytanie && c.odpowiedz) {
        dalej = c.odpowiedz == c.czekajDalej.data();
        delete c.pytanie.data();
        c.granica = teraz + CzasCzekaniaNaBlokadeMs();
    } else if (c.pytanie) {
        dalej = c.pytanie->isVisible() && teraz - c.pytanieOd < CzasCzekaniaNaBlokadeMs();
    } else if (teraz >= c.granica) {
        Zapytaj(c, teraz);
    }
    // The wait window shows after its delay and then turns the events itself; till then the windows are painted
    // and the clock turns, the user's clicks waiting.
    if (dalej && !KrokPracy(-1))
        dalej = false;
    if (dalej && teraz < kPokazMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (dalej && c.pytanie && c.odpowiedz && c.odpowiedz != c.czekajDalej.data())
        dalej = false;
    c.wTurze = false;
    if (!dalej) {
        Zakoncz();
        return false;
    }
    ZlecSprawdzenie(c);
    return true;
}

}  // namespace

void WlaczCzekanieNaBlokade() { UstawCzekanieNaBlokade(&Tura); }

}  // namespace mir
