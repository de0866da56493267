#pragma once
// What data and shell use of the e-health exchanges: the one eWUŚ client and the medical-events window.
#include <QtCore/QString>

/// The login data of the eWUŚ client, as the settings hold them.
struct DaneLogowaniaEWUS {
    QString Login;                     // gEwusUser
    QString Domena;                    // gEwusDomain
    QString TypUzytkownika;            // gEwusType
    QString IdentyfikatorUzytkownika;  // gEwusidWSD
    QString Haslo;                     // gEwusHaslo
    bool Wersja3 = false;              // gEwusWersja3
    QString SekretTOTP;                // gEwusMFASecret
    bool MFA = false;                  // gEwusMFA

    bool operator==(const DaneLogowaniaEWUS& o) const
    {
        return Login == o.Login && Domena == o.Domena && TypUzytkownika == o.TypUzytkownika
            && IdentyfikatorUzytkownika == o.IdentyfikatorUzytkownika && Haslo == o.Haslo
            && Wersja3 == o.Wersja3 && SekretTOTP == o.SekretTOTP && MFA == o.MFA;
    }
    bool operator!=(const DaneLogowaniaEWUS& o) const { return !(*this == o); }
};

/// What the medical-events window leaves after it closes.
struct WynikFormZM {
    bool IdzDoWizyty = false;  // "Idź do wizyty" was chosen
    int IdPacjenta = -1;       // the chosen visit's patient
    int IdWizyty = -1;         // the chosen visit
};

namespace uslugi {

/// The program's one eWUŚ insurance-check client.
class eWUS {
public:
    virtual ~eWUS() = default;
    virtual DaneLogowaniaEWUS DaneLogowania() const = 0;
    virtual void UstawDaneLogowania(const DaneLogowaniaEWUS& dane) = 0;
    /// When `zmieniono`, logs out first and forgets the session; stores the platform choice and rebuilds the
    /// request templates.
    virtual void UstawPlatforme(bool platformaTestowa, bool zmieniono) = 0;
    /// Logs out when a session is open; errors are swallowed, the session is forgotten all the same.
    virtual void Wyloguj() = 0;
    /// The insurance check; the results stay in Blad, OpisBledu and OpisStatusu.
    virtual void SprawdzUbezpieczenie(const QString& pesel) = 0;
    virtual bool PlatformaTestowa() const = 0;
    virtual bool Blad() const = 0;
    virtual QString OpisBledu() const = 0;
    /// The status text of the last exchange.
    virtual QString OpisStatusu() const = 0;
    /// True when the result code of the last answer is "000".
    virtual bool KodOdpowiedziOK() const = 0;
    /// The status text of the last answer ("uprawnienie do świadczeń", "brak osoby w CWU", ...), its
    /// parts joined by `separator`.
    virtual QString OpisStatusu(const QString& separator) const = 0;
    /// The colour of a status text: red, fuchsia, light green or the hint colour (0x00BBGGRR, or a
    /// system colour with the top byte 0xFF).
    virtual quint32 KolorStatusu(const QString& opisStatusu) const = 0;
    /// Saves the last answer into `folder` as a UTF-8 XML file; nothing when the folder is empty or missing.
    virtual void ZapiszOdpowiedz(const QString& folder) = 0;
    /// The message text of the last answer ("" when it carries none).
    virtual QString Komunikat() const = 0;
    /// The additional information of the last check without its codes ("" when it carries none).
    virtual QString InformacjeDodatkowe() const = 0;
    /// The operation id of the last answer ("" when it carries none).
    virtual QString IdOperacji() const = 0;
};

/// The medical-events window.
class TFormZM {
public:
    virtual ~TFormZM() = default;
    /// Presets the window: the station, whether the list is limited to it; enables "Idź do wizyty" by the flag.
    virtual void UstawStanowisko(bool tylkoStanowisko, int idStanowiska) = 0;
    /// Copies of the last requests and answers (KopieRobocze) written into `folder` (FolderKopii).
    virtual void UstawKopieRobocze(bool kopie, const QString& folder) = 0;
    virtual int ShowModal() = 0;
    /// Visits of the last 30 days waiting to be reported.
    virtual int LiczbaZdarzenDoWyslania() = 0;
    /// The validity text of a PKCS#12 certificate file (loaded with `haslo`), e.g.
    /// "TLS - certyfikat ważny do dnia: ..." or "TLS - brak pliku i/lub błędne hasło!".
    virtual QString WaznoscCertyfikatu(const QString& plik, const QString& haslo, const QString& etykieta,
                                       int dniOstrzezenia, bool ostrzezenie) = 0;
    /// The go-to-visit choice of the last showing.
    virtual WynikFormZM Wynik() const = 0;
};

}  // namespace uslugi

class UslugiEZdrowia {
public:
    virtual ~UslugiEZdrowia() = default;
    virtual uslugi::eWUS& KlientEWUS() = 0;
    virtual uslugi::TFormZM& FormZM() = 0;
};
