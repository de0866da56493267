#pragma once
// The program's messaging services: the SMS gateway's account queries and the file download for every
// window that needs them, and the message being prepared for the sending window. Until the sending and
// the reminders windows are built, showing either of them says that the module is not available. The
// mailbox sessions of the schedule exchange are real.
#include "data/uslugi/UslugiWiadomosci.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace mir {
class PytaniaIKomunikaty;
}

/// The sending window's service object: the gateway queries and the download are real; the message
/// preset by the openers is kept for the window.
class UslugaWysylania : public uslugi::TFormSendEmail {
public:
    /// mir::PobierzPlikZPytaniem, trusting the settings' extra CA file ([Siec] PlikCA) too.
    int PobierzPlik(QProgressBar* pasek, const QString& adres, const QString& plik, const QString& pytanie,
                    const QString& nazwa, bool bezPytania) override;
    /// Through the gateway of the program's settings ([SMS] SMSHost, [Siec] PlikCA).
    bool PobierzNadawcowSMS(const QString& uzytkownik, const QString& hasloMD5, QStringList& lista,
                            QString& blad) override;
    int PobierzSaldoSMS(const QString& uzytkownik, const QString& hasloMD5, QString& blad, int& liczbaSMS,
                        double& punkty) override;

    void UstawKodZalacznikow(int flaga, const QString& haslo, bool zPeselu) override;
    void UstawStanowisko(int idStanowiska) override;
    void UstawWiadomosc(const QString& adres, const QString& temat, const QString& zalacznik, int rodzaj,
                        const QDateTime& dataWizyty, bool ukryjWybor) override;
    void DodajZalacznik(const QString& plik) override;
    void DodajZalacznikNazwany(const QString& plik, const QString& nazwa, bool zaznaczony) override;
    void UstawNazwePacjenta(const QString& nazwa) override;
    void UstawTekstyWizyty(const QString& opis, const QString& zalecenia, const QString& rozpoznanie,
                           const QString& nazwaDokumentu) override;
    void UstawTresc(const QString& tresc) override;
    QString KodZalacznikow() const override { return HasloZalacznikow; }
    /// "" while the attachments are not to be encrypted, else "Kod do załączników: " and the password or
    /// which digits of the PESEL it is.
    QString TekstKoduZalacznikow() const override;
    /// Says that the module is not available; Cancel (2).
    int ShowModal() override;

    /// One attachment row: file, listed name, ticked.
    struct Zalacznik {
        QString plik;
        QString nazwa;
        bool zaznaczony = true;
    };
    // The message as the openers preset it.
    int FlagaHasla = 0;
    QString HasloZalacznikow;
    bool HasloZPESEL = false;
    int IdStanowiska = -1;
    QString Adres, Temat, Tresc, NazwaPacjenta;
    int Rodzaj = 0;
    QDateTime DataWizyty;
    bool UkryjWybor = false;
    QList<Zalacznik> Zalaczniki;
    QString OpisWizyty, ZaleceniaWizyty, RozpoznanieWizyty, NazwaDokumentu;
    /// "Szyfruj załączniki (tylko pliki PDF)": the setting PDFActvateProtection at each preset.
    std::optional<bool> SzyfrujZalaczniki;

    /// Where the messages go (message boxes when null).
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
};

/// Stands in for the reminders window: every showing says the module is not available.
class PowiadomieniaNiedostepne : public uslugi::TFormPowiadomienia {
public:
    void UstawRezerwacje(int) override {}
    /// Says so and gives Cancel (2).
    int ShowModal() override;
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
};

class UslugiWiadomosciImpl : public UslugiWiadomosci {
public:
    uslugi::TFormSendEmail& FormSendEmail() override { return wysylanie; }
    uslugi::TFormPowiadomienia& FormPowiadomienia() override { return powiadomienia; }
    /// A mailbox session over libcurl, trusting the settings' extra CA file ([Siec] PlikCA) too.
    std::unique_ptr<uslugi::SkrzynkaPOP3> NowaSkrzynkaPOP3() override;

    UslugaWysylania wysylanie;
    PowiadomieniaNiedostepne powiadomienia;
};
