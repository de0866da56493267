#pragma once
// The POP3 mailbox of the schedule exchange over libcurl: pop3s:// (TLS from the first byte) or pop3:// with
// STLS required, the server's certificate verified against the system store and the extra CA file of the
// settings. One connection serves the whole session, so the deletions it marks take effect only when it ends
// with QUIT; a connection that breaks before then deletes nothing. Retrieved messages are read with GMime.
#include "data/net/UstawieniaSieci.h"
#include "data/uslugi/UslugiWiadomosci.h"

#include <QtCore/QByteArray>

#include <memory>

namespace mir {

class SkrzynkaPOP3Curl : public uslugi::SkrzynkaPOP3 {
public:
    explicit SkrzynkaPOP3Curl(const UstawieniaSieci& siec = {});
    ~SkrzynkaPOP3Curl() override;

    bool Polacz(const QString& serwer, int port, const QString& uzytkownik, const QString& haslo, bool tlsOdRazu,
                QString& blad) override;
    int Liczba() override;
    QString Temat(int i) override;
    QString Data(int i) override;
    /// A file that cannot be written gives "Nie można zapisać pliku", the path and the reason in `blad`, and
    /// nothing at `sciezka`.
    bool ZapiszZalacznik(int i, const QStringList& nazwy, const QString& sciezka, QString& blad) override;
    bool Usun(int i) override;
    void Zakoncz() override;

    /// The largest message retrieved whole (bytes); a larger one is a failure.
    static constexpr qsizetype kNajwiekszaWiadomosc = 64 * 1024 * 1024;

private:
    struct Sesja;
    /// One request on the session's connection: `polecenie` (empty: RETR of message `i`), with no answer
    /// body when `bezTresci`. False with `blad` set.
    bool Wykonaj(int i, const char* polecenie, bool bezTresci, QByteArray* tresc, QString& blad);

    UstawieniaSieci siec_;
    std::unique_ptr<Sesja> sesja_;
};

}  // namespace mir
