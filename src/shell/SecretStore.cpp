/*
 * Keeps secrets behind one interface, either in a hash in memory or in the desktop keyring through
 * QtKeychain. The keyring methods each build a job for the service name and key, hand it to
 * Wykonaj and turn the returned Odpowiedz into a Wynik or a bool. Wykonaj makes the asynchronous
 * job look synchronous: it runs a local event loop until the job finishes or the limit passes.
 */
#include "shell/SecretStore.h"

#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace mir {

SecretStore::Wynik InMemorySecretStore::get(const QString& klucz, QString* wartosc)
{
    // Cleared before any check, so a failed read never leaves the caller's old text behind.
    if (wartosc)
        wartosc->clear();
    if (!dostepny_)
        return Wynik::Niedostepny;
    const auto it = wpisy_.constFind(klucz);
    if (it == wpisy_.constEnd())
        return Wynik::BrakWpisu;
    if (wartosc)
        *wartosc = it.value();
    return Wynik::Ok;
}

bool InMemorySecretStore::set(const QString& klucz, const QString& wartosc)
{
    if (!dostepny_)
        return false;
    wpisy_.insert(klucz, wartosc);
    return true;
}

bool InMemorySecretStore::remove(const QString& klucz)
{
    if (!dostepny_)
        return false;
    wpisy_.remove(klucz);
    return true;
}

namespace {

struct Odpowiedz {
    bool gotowa = false;
    // Stays OtherError until the job reports, so an answer that never came cannot pass for NoError
    // or EntryNotFound.
    QKeychain::Error blad = QKeychain::OtherError;
    QString tekst;
};

/// Starts a job and waits for its end. The job deletes itself once finished, also when we stopped
/// waiting for it; the shared answer outlives both sides.
Odpowiedz Wykonaj(QKeychain::Job* zadanie, int limitMs)
{
    auto odp = std::make_shared<Odpowiedz>();
    QEventLoop petla;
    // Turns null when this function returns, so a job finishing after the limit does not call quit
    // on a destroyed loop.
    QPointer<QEventLoop> wskPetli(&petla);
    zadanie->setAutoDelete(true);
    zadanie->setInsecureFallback(false);  // never a plain-text file instead of the keyring
    QObject::connect(zadanie, &QKeychain::Job::finished, zadanie, [odp, wskPetli](QKeychain::Job* z) {
        odp->gotowa = true;
        odp->blad = z->error();
        if (auto* czytaj = qobject_cast<QKeychain::ReadPasswordJob*>(z); czytaj && z->error() == QKeychain::NoError)
            odp->tekst = czytaj->textData();
        if (wskPetli)
            wskPetli->quit();
    });
    QTimer::singleShot(limitMs, &petla, &QEventLoop::quit);
    zadanie->start();
    // A job that finished inside start() has already called quit, which does nothing to a loop not
    // yet running; exec would then wait out the whole limit.
    if (!odp->gotowa)
        petla.exec(QEventLoop::ExcludeUserInputEvents);
    if (!odp->gotowa)
        return Odpowiedz{};
    return *odp;
}

}  // namespace

KeyringSecretStore::KeyringSecretStore(QString usluga, int limitMs) : usluga_(std::move(usluga)), limitMs_(limitMs) {}

SecretStore::Wynik KeyringSecretStore::get(const QString& klucz, QString* wartosc)
{
    if (wartosc)
        wartosc->clear();
    auto* zadanie = new QKeychain::ReadPasswordJob(usluga_);
    zadanie->setKey(klucz);
    const Odpowiedz odp = Wykonaj(zadanie, limitMs_);
    if (odp.gotowa && odp.blad == QKeychain::NoError) {
        if (wartosc)
            *wartosc = odp.tekst;
        return Wynik::Ok;
    }
    if (odp.gotowa && odp.blad == QKeychain::EntryNotFound)
        return Wynik::BrakWpisu;
    return Wynik::Niedostepny;
}

bool KeyringSecretStore::set(const QString& klucz, const QString& wartosc)
{
    auto* zadanie = new QKeychain::WritePasswordJob(usluga_);
    zadanie->setKey(klucz);
    zadanie->setTextData(wartosc);
    const Odpowiedz odp = Wykonaj(zadanie, limitMs_);
    return odp.gotowa && odp.blad == QKeychain::NoError;
}

bool KeyringSecretStore::remove(const QString& klucz)
{
    auto* zadanie = new QKeychain::DeletePasswordJob(usluga_);
    zadanie->setKey(klucz);
    const Odpowiedz odp = Wykonaj(zadanie, limitMs_);
    // A missing entry counts as removed, as in the memory store; a timeout gives false.
    return odp.gotowa && (odp.blad == QKeychain::NoError || odp.blad == QKeychain::EntryNotFound);
}

}  // namespace mir
