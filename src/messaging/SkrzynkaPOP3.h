#pragma once
// The POP3 mailbox of the schedule exchange over libcurl: pop3s:// (TLS from the first byte) or pop3:// with
// STLS required, the server's certificate verified against the system store and the extra CA file of the
// settings. Every command runs off the user-interface thread behind the job's window with "Przerwij"
// (siec::Wykonaj), bounded by the silence rule and a whole limit. One connection serves the whole session, so the deletions it marks take effect only when it ends
// with QUIT; a connection that breaks before then deletes nothing. Retrieved messages are read with GMime.
#include "data/net/UstawieniaSieci.h"
#include "data/uslugi/UslugiWiadomosci.h"

#include <QtCore/QByteArray>

#include <memory>

namespace mir {

/// What the user reads when the server refused the log-in because another session holds the mailbox.
inline const QString kSkrzynkaZajeta =
    QStringLiteral("Skrzynka pocztowa jest w tej chwili używana przez inne połączenie (inny program lub inne "
                   "stanowisko pobiera z niej pocztę). Spróbuj ponownie za chwilę.");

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
    /// nothing at `sciezka`. A message cut short (a multipart without its closing boundary) and a base64
    /// attachment with anything but whole groups of its alphabet are refused with their cause, nothing written.
    bool ZapiszZalacznik(int i, const QStringList& nazwy, const QString& sciezka, QString& blad) override;
    bool Usun(int i) override;
    void Zakoncz() override;
    bool Przerwana() const override { return przerwana_; }

    /// The largest message retrieved (bytes): a schedule file with room to spare; a larger one is refused
    /// while it arrives.
    static constexpr qsizetype kNajwiekszaWiadomosc = 16 * 1024 * 1024;
    /// An exchange message carries one attachment: more parts than this, or more parts holding parts (which
    /// bounds the depth; their Content-Type headers read unfolded), and it is refused while it arrives, before
    /// anything parses it.
    static constexpr int kNajwiecejCzesci = 100;
    static constexpr int kNajglebszeZagniezdzenie = 8;
    /// The whole limit of one command (a retrieval of the largest message included) unless the settings set one.
    static constexpr int kLimitPolecenia = 120;

private:
    struct Sesja;
    /// One request on the session's connection: `polecenie` (empty: RETR of message `i`), with no answer
    /// body when `bezTresci`. False with `blad` set.
    bool Wykonaj(int i, const char* polecenie, bool bezTresci, QByteArray* tresc, QString& blad);
    /// Message `i`'s header lines (TOP i 0); empty when they could not be read.
    QByteArray Naglowki(int i);

    UstawieniaSieci siec_;
    std::unique_ptr<Sesja> sesja_;
    bool przerwana_ = false;
};

}  // namespace mir
