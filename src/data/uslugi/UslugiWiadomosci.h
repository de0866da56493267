#pragma once
// What shell uses of messaging: file downloads with a question, the SMS gateway's account queries.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

class QProgressBar;

namespace uslugi {

/// The sending window's shared operations.
class TFormSendEmail {
public:
    virtual ~TFormSendEmail() = default;
    /// Unless `bezPytania`, asks `pytanie` first (Yes, No, Cancel) and does nothing but on Yes; downloads
    /// `adres` into `plik`, reports the result by `nazwa` itself. 1 downloaded, 0 otherwise.
    virtual int PobierzPlik(QProgressBar* pasek, const QString& adres, const QString& plik,
                            const QString& pytanie, const QString& nazwa, bool bezPytania) = 0;
    /// The account's active sender names at the gateway `host` (the settings page asks the host typed on it,
    /// saved or not); false with `blad` set on failure.
    virtual bool PobierzNadawcowSMS(const QString& host, const QString& uzytkownik, const QString& hasloMD5, QStringList& lista,
                                    QString& blad) = 0;
    /// The account's balance at the gateway `host`: 0 with the points and the SMS count, -1 with `blad` set.
    virtual int PobierzSaldoSMS(const QString& host, const QString& uzytkownik, const QString& hasloMD5, QString& blad,
                                int& liczbaSMS, double& punkty) = 0;
    /// Stores the attachments' password and whether it is taken from the patient's PESEL; the visit window
    /// clears it (0, "", false) before each showing.
    virtual void UstawKodZalacznikow(int flaga, const QString& haslo, bool zPeselu) = 0;
    /// The station whose data fill the station placeholders of the templates.
    virtual void UstawStanowisko(int idStanowiska) = 0;
    /// Presets a new message: recipient, subject, one attachment file (none when empty), kind (0 e-mail,
    /// 1 SMS, 3 and 4 the visit's e-mails), the visit date (invalid: none) and whether the kind and template
    /// choices are hidden; clears the body.
    virtual void UstawWiadomosc(const QString& adres, const QString& temat, const QString& zalacznik, int rodzaj,
                                const QDateTime& dataWizyty, bool ukryjWybor) = 0;
    /// Adds one more attachment file to the message being prepared.
    virtual void DodajZalacznik(const QString& plik) = 0;
    /// Adds an attachment listed as `nazwa` followed by the file's extension, ticked or not; a file that does
    /// not exist is skipped without a message.
    virtual void DodajZalacznikNazwany(const QString& plik, const QString& nazwa, bool zaznaczony) = 0;
    /// The recipient's name, surname first: the templates' "#WIZYTA_PACJENT#".
    virtual void UstawNazwePacjenta(const QString& nazwa) = 0;
    /// The visit's texts of the templates: "#WIZYTA_OPIS#", "#WIZYTA_ZALECENIA#", "#WIZYTA_ROZPOZNANIE#" and
    /// "#NAZWA_DOKUMENTU#".
    virtual void UstawTekstyWizyty(const QString& opis, const QString& zalecenia, const QString& rozpoznanie,
                                   const QString& nazwaDokumentu) = 0;
    /// The message's text (its memo), set after UstawWiadomosc.
    virtual void UstawTresc(const QString& tresc) = 0;
    /// The attachments' password held; "" when none was set.
    virtual QString KodZalacznikow() const = 0;
    /// The notice telling the recipient the attachments' password, for an SMS.
    virtual QString TekstKoduZalacznikow() const = 0;
    virtual int ShowModal() = 0;
};

/// The reminders window.
class TFormPowiadomienia {
public:
    virtual ~TFormPowiadomienia() = default;
    /// The reservation the window is opened from, -1 all of the chosen day; resets the progress.
    virtual void UstawRezerwacje(int idRezerwacji) = 0;
    virtual int ShowModal() = 0;
};

/// One session with a POP3 mailbox: implicit TLS (`tlsOdRazu`) or a required STLS, the server's certificate
/// verified; plain text is never used. Messages are numbered from 1 in server order.
class SkrzynkaPOP3 {
public:
    virtual ~SkrzynkaPOP3() = default;
    /// Connects and logs in; false with `blad` set.
    virtual bool Polacz(const QString& serwer, int port, const QString& uzytkownik, const QString& haslo,
                        bool tlsOdRazu, QString& blad) = 0;
    /// The number of messages; -1 on failure.
    virtual int Liczba() = 0;
    /// The subject of message `i` (from its headers alone).
    virtual QString Temat(int i) = 0;
    /// When message `i` was sent (its Date header, local "dd-MM-yyyy HH:mm"); "" when it cannot be told.
    virtual QString Data(int) { return {}; }
    /// Retrieves message `i` and writes its first attachment whose file name is exactly one of `nazwy` to
    /// `sciezka` (0600, through a temporary name renamed when whole). True when it was written; false with
    /// `blad` empty when there is no such attachment, or set when retrieving or writing failed.
    virtual bool ZapiszZalacznik(int i, const QStringList& nazwy, const QString& sciezka, QString& blad) = 0;
    /// True once the user stopped the session with "Przerwij": a call that failed since then says nothing of
    /// the message it was about.
    virtual bool Przerwana() const { return false; }
    /// Marks message `i` for deletion.
    virtual bool Usun(int i) = 0;
    /// Ends the session; the server then removes the marked messages.
    virtual void Zakoncz() = 0;
};

}  // namespace uslugi

class UslugiWiadomosci {
public:
    virtual ~UslugiWiadomosci() = default;
    virtual uslugi::TFormSendEmail& FormSendEmail() = 0;
    virtual uslugi::TFormPowiadomienia& FormPowiadomienia() = 0;
    /// A new mailbox session; null while no mail client is there.
    virtual std::unique_ptr<uslugi::SkrzynkaPOP3> NowaSkrzynkaPOP3() { return nullptr; }
};
