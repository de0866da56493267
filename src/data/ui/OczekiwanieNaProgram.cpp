#include "data/ui/OczekiwanieNaProgram.h"

#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace mir {

namespace {
constexpr int kCzasNaZmianeSchowkaMs = 500;
}  // namespace

WynikOczekiwania UruchomIZaczekaj(QWidget* rodzic, const QString& program, const QStringList& argumenty,
                                  const OpcjeOczekiwania& opcje)
{
    WynikOczekiwania wynik;
    // Not parented: a process object destroyed while its program runs would kill it, and a program the
    // user stopped waiting for keeps running. It deletes itself once the program has ended.
    auto* proces = new QProcess;
    proces->setProgram(program);
    proces->setArguments(argumenty);
    proces->setStandardInputFile(QProcess::nullDevice());
    proces->setStandardOutputFile(QProcess::nullDevice());
    proces->setStandardErrorFile(QProcess::nullDevice());

    QClipboard* schowek = QGuiApplication::clipboard();
    bool zmienionoSchowek = false;
    QMetaObject::Connection polaczenieSchowka;
    if (schowek)
        polaczenieSchowka = QObject::connect(schowek, &QClipboard::dataChanged, [&zmienionoSchowek, schowek] {
            if (!schowek->ownsClipboard())
                zmienionoSchowek = true;
        });

    auto poZakonczeniu = opcje.PoZakonczeniu;
    QObject::connect(proces, &QProcess::finished, proces, [proces, poZakonczeniu] {
        if (poZakonczeniu)
            poZakonczeniu();
        proces->deleteLater();
    });

    proces->start();
    if (!proces->waitForStarted(-1)) {
        QObject::disconnect(polaczenieSchowka);
        delete proces;
        return wynik;
    }
    wynik.Uruchomiono = true;

    QDialog okno(rodzic);
    okno.setObjectName(QStringLiteral("FormOczekiwanie"));
    okno.setWindowTitle(QStringLiteral("Uwaga"));
    okno.setModal(true);
    auto* l = new QVBoxLayout(&okno);
    auto* etykieta = new QLabel(QStringLiteral("Oczekiwanie na zakończenie programu …"), &okno);
    etykieta->setObjectName(QStringLiteral("LabelOczekiwanie"));
    auto* przycisk = new QPushButton(QStringLiteral("Przestań czekać"), &okno);
    przycisk->setObjectName(QStringLiteral("ButtonPrzestanCzekac"));
    l->addWidget(etykieta);
    l->addWidget(przycisk, 0, Qt::AlignHCenter);
    // Closing the dialog any other way (Escape, the title bar) also only stops the waiting.
    QObject::connect(przycisk, &QPushButton::clicked, &okno, &QDialog::reject);
    QPointer<QProcess> straz(proces);
    bool zakonczony = false;
    const auto polaczenieKonca = QObject::connect(proces, &QProcess::finished, &okno, [&zakonczony, &okno] {
        zakonczony = true;
        okno.accept();
    });
    if (proces->state() != QProcess::NotRunning)
        okno.exec();
    else
        zakonczony = true;
    QObject::disconnect(polaczenieKonca);
    if (zakonczony && schowek && !zmienionoSchowek) {
        // A program that sets the clipboard just before it ends can be reported ended before the display
        // server's notice of the new owner reaches us: give that notice a moment.
        QEventLoop petla;
        QTimer::singleShot(kCzasNaZmianeSchowkaMs, &petla, &QEventLoop::quit);
        const auto c = QObject::connect(schowek, &QClipboard::dataChanged, &petla, &QEventLoop::quit);
        petla.exec();
        QObject::disconnect(c);
    }
    QObject::disconnect(polaczenieSchowka);

    wynik.Zakonczono = zakonczony || !straz || straz->state() == QProcess::NotRunning;
    if (zmienionoSchowek && schowek)
        wynik.Schowek = schowek->text();
    return wynik;
}

}  // namespace mir
