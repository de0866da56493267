#pragma once
// Where passwords and API keys live instead of the settings file: the desktop keyring in the
// program, a map in memory in tests. A store that cannot be reached says so; nothing here ever
// falls back to a plain file.
#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>

namespace mir {

class SecretStore {
public:
    enum class Wynik { Ok, BrakWpisu, Niedostepny };

    virtual ~SecretStore() = default;
    /// Ok and the value; BrakWpisu when the store holds nothing under the key; Niedostepny when the
    /// store cannot be reached (the value is then left empty).
    virtual Wynik get(const QString& klucz, QString* wartosc) = 0;
    /// False when the store could not keep the value.
    virtual bool set(const QString& klucz, const QString& wartosc) = 0;
    /// Removing a key the store does not hold succeeds; false only when the store cannot be reached.
    virtual bool remove(const QString& klucz) = 0;
};

/// A store in memory, for tests; it can be made unreachable to show what the program does then.
class InMemorySecretStore : public SecretStore {
public:
    Wynik get(const QString& klucz, QString* wartosc) override;
    bool set(const QString& klucz, const QString& wartosc) override;
    bool remove(const QString& klucz) override;

    void UstawDostepny(bool dostepny) { dostepny_ = dostepny; }
    const QHash<QString, QString>& Wpisy() const { return wpisy_; }

private:
    QHash<QString, QString> wpisy_;
    bool dostepny_ = true;
};

/// The desktop keyring (Secret Service, KWallet) through QtKeychain. Each call waits for the
/// keyring's answer in a local event loop, at most `limitMs`; entries are kept under the given
/// service name. With no keyring service reachable every call fails.
class KeyringSecretStore : public SecretStore {
public:
    explicit KeyringSecretStore(QString usluga, int limitMs = 120000);
    Wynik get(const QString& klucz, QString* wartosc) override;
    bool set(const QString& klucz, const QString& wartosc) override;
    bool remove(const QString& klucz) override;

    QString Usluga() const { return usluga_; }

private:
    QString usluga_;
    int limitMs_;
};

}  // namespace mir
