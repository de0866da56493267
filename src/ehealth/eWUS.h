#pragma once
// The program's client of the fund's eWUŚ service: one session, the three SOAP requests built from text
// templates, the classification of faults and the reading of the answers by their structure, with the XML reader.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <functional>

#include "data/net/UstawieniaSieci.h"
#include "data/uslugi/UslugiEZdrowia.h"

/// What the client takes from the settings at each request.
struct KonfiguracjaEWUS {
    QString Serwer;            // gEwusSerwer: the service's host, optional ":port"
    QString SerwerNS;          // gEwusSerwerNS: the host of its XML namespaces
    QString Folder;            // gEwusFolder: answer files and "login_error.xml"
    bool AutoWylogowanie = false;  // gEwusAutoLogout
    QString PlikCA;            // [Siec] PlikCA: extra trusted authorities
};

/// What one POST brought back: the body as it arrived ("" when nothing did).
struct OdpowiedzEWUS {
    bool Polaczono = false;
    QByteArray Tresc;
    /// The answer reached the size limit and was cut off (Tresc is then empty).
    bool Przerwana = false;
    /// Why no answer came, in Polish; empty when one did.
    QString Przyczyna;
};

class eWUS : public uslugi::eWUS {
public:
    eWUS();

    /// The service's answers nest their elements about ten deep. An answer nested deeper than this is none of
    /// them and is refused as unreadable, before the reader walks all of it.
    static constexpr int kNajglebszeZagniezdzenie = 32;

    // Login data.
    QString Login;
    QString Domena;
    QString TypUzytkownika;
    QString IdentyfikatorUzytkownika;
    QString Haslo;
    bool Wersja3 = false;
    QString SekretTOTP;
    // Results of the last check.
    QString Pesel;
    QString FIdOperacji;
    QString ImieOsoby;
    QString NazwiskoOsoby;
    bool MFA = false;
    QString FInformacjeDodatkowe;
    QString InformacjeDodatkoweKody;
    bool JestWCWU = false;
    bool BrakWCWU = false;
    bool PeselAnulowany = false;
    bool Ubezpieczony = false;
    bool OznaczenieDN = false;
    // Session and the last exchange.
    bool FPlatformaTestowa = false;
    QString Token;
    QString IdSesji;
    bool FBlad = false;
    bool PonowLogowanie = false;
    QString FOpisBledu;
    QString KomunikatLogowania;
    QString KodOdpowiedzi;
    QString OstatniaOdpowiedz;
    QString OstatniaPrzyczyna;  ///< why the last request brought nothing, for the message
    QString SzablonLogowania;
    QString SzablonSprawdzenia;
    QString SzablonWylogowania;

    /// The settings of each request; by default the program's.
    std::function<KonfiguracjaEWUS()> Konfiguracja;
    /// The one-time code box: false when the user cancelled. Without it no code can be typed.
    std::function<bool(QString& kod)> PodajKodTOTP;
    /// Shows a message (the test-platform warning).
    std::function<void(const QString&)> Pokaz;

    // uslugi::eWUS
    DaneLogowaniaEWUS DaneLogowania() const override;
    void UstawDaneLogowania(const DaneLogowaniaEWUS& dane) override;
    void UstawPlatforme(bool platformaTestowa, bool zmieniono) override;
    void Wyloguj() override;
    void SprawdzUbezpieczenie(const QString& pesel) override;
    bool PlatformaTestowa() const override { return FPlatformaTestowa; }
    bool Blad() const override { return FBlad; }
    QString OpisBledu() const override { return FOpisBledu; }
    /// The message of the last login answer.
    QString OpisStatusu() const override { return KomunikatLogowania; }
    bool KodOdpowiedziOK() const override { return KodOdpowiedzi == QLatin1String("000"); }
    QString OpisStatusu(const QString& separator) const override;
    quint32 KolorStatusu(const QString& opisStatusu) const override;
    void ZapiszOdpowiedz(const QString& folder) override;
    /// The login message when the login did not answer "000".
    QString Komunikat() const override { return KodOdpowiedziOK() ? QString() : KomunikatLogowania; }
    QString IdOperacji() const override { return FIdOperacji; }
    QString InformacjeDodatkowe() const override { return FInformacjeDodatkowe; }

    /// One check request, logging in first when there is no session.
    void SprawdzCWU(const QString& pesel);
    void Zaloguj();
    /// Classifies OstatniaOdpowiedz.
    void SprawdzBledy();
    /// Reads the answer to a check of `pesel` (after SprawdzBledy found no fault).
    void CzytajOdpowiedz(const QString& pesel);
    /// Reads the answer to a login (after SprawdzBledy found no fault): the session, or why there is none.
    void CzytajOdpowiedzLogowania();

    /// The text between the first `otwarcie` and the first `zamkniecie` with the Polish letters restored;
    /// "" when either is missing.
    static QString TekstMiedzyZnacznikami(const QString& tekst, const QString& otwarcie, const QString& zamkniecie);
    /// Every & < > " ' of `tekst` as its XML reference.
    static QString EscapujXML(const QString& tekst);
    /// The text an XML character data stands for: its five named references and numeric ones read.
    static QString TekstXML(const QString& tekst);
    /// The fund's domain of `serwer`: without its port and first label; an address stays whole.
    static QString DomenaFunduszu(const QString& serwer);
    /// "" when `serwer` gives a usable host (mir::CzytajWpisHosta), which it then becomes; else the message
    /// that names its settings field `pole`.
    static QString BladSerwera(QString& serwer, const QString& pole);
    /// The answer file's name for the last check, made at `chwila` (without the folder).
    QString NazwaPlikuOdpowiedzi(const QDateTime& chwila) const;

private:
    /// POST of `tresc` to `sciezka` on the service's host, off the user-interface thread.
    OdpowiedzEWUS Wyslij(const QString& sciezka, const QString& tresc);
    /// Rebuilds the templates when the hosts differ from those they were built with; false with Blad set
    /// when a host setting is missing or wrong.
    bool PrzygotujSerwer();
    void ZbudujSzablony();
    /// Keeps the last answer as "login_error.xml" in the answers' folder; its path, "" when not written.
    QString ZapiszBlednaOdpowiedz() const;
    /// An answer that cannot be read: the error "Nie można odczytać odpowiedzi serwera eWUŚ: " + `przyczyna`,
    /// with the answer kept as "login_error.xml".
    void NieczytelnaOdpowiedz(const QString& przyczyna);

    KonfiguracjaEWUS konf_;
    QString szablonySerwer_, szablonySerwerNS_;
    /// Why the last exchange brought no answer, when it was not the connection (a cut answer).
    QString bladOdpowiedzi_;
};
