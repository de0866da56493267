#pragma once
// What the module launch uses of the registration calendar, and the two reservation editors that the
// calendar and the reservation list open.
#include <QtCore/QDateTime>
#include <QtCore/QString>

/// Values the registration module hands the calendar before each showing.
struct UstawieniaFormRejestracjaKalendarz {
    bool Zmaksymalizowane = false;  // window state: maximised (MaxOnStart) or normal
    int IdStanowiska = -1;          // -1: registration without a chosen station
    int IdWybranegoPacjenta = -1;   // patient to preselect; -1 none
    bool OtwartyZWizyt = false;     // shown from the office window
};

namespace uslugi {

/// The registration calendar.
class TFormRejestracjaKalendarz {
public:
    virtual ~TFormRejestracjaKalendarz() = default;
    virtual void Ustaw(const UstawieniaFormRejestracjaKalendarz& u) = 0;
    virtual int ShowModal() = 0;
    /// Sets or clears the opened-from-office mark alone.
    virtual void UstawOtwartyZWizyt(bool otwarty) = 0;
    /// The calendar's command "Odśwież połączenie z bazą danych...", run without a sender.
    virtual void Odwiepoczeniezbazdanych1Click() = 0;
};

}  // namespace uslugi

/// The row chosen on the registration list (IdPacjenta -1: nothing chosen); texts trimmed.
struct WynikListyRezerwacji {
    int IdPacjenta = -1;  // ID_PACJENTA; -100 an outside booking whose person is no patient yet
    int IdRezerwacji = -1;
    QString Osoba, Opis;
    int Cena = 0;
    QString ImieInternet, NazwiskoInternet, JednostkaKierujaca, TelefonInternet, EmailInternet;
};

/// The reservation chosen on the other database's list: IdPacjenta is the local patient it was found as or
/// copied to (-1: nothing chosen).
struct WynikListyZdalnej {
    int IdPacjenta = -1;
    int IdRezerwacji = -1;
    QString Osoba, Opis;
    int Cena = 0;
};

namespace uslugi {

/// The registration list. Every use: Przygotuj, ShowModal (6 a row chosen, 7 an empty list, 2 closed).
class TFormRejestracjaLista {
public:
    virtual ~TFormRejestracjaLista() = default;
    virtual void Przygotuj(int idStanowiska, bool trybWyboru) = 0;
    virtual int ShowModal() = 0;
    virtual WynikListyRezerwacji Wynik() const = 0;
    /// A reservation was edited or deleted during the last showing.
    virtual bool Zmieniono() const = 0;
};

/// The other database's registration list. The caller has checked that the file opens; the station is the
/// setting's name there (empty: every station). Whether anything was chosen is told by Wynik().IdPacjenta.
class TFormRejestracjaListaZdalna {
public:
    virtual ~TFormRejestracjaListaZdalna() = default;
    virtual void Przygotuj(const QString& stanowisko, bool trybWyboru) = 0;
    virtual int ShowModal() = 0;
    virtual WynikListyZdalnej Wynik() const = 0;
};

/// The patient of an outside booking: SzukajOsoby, ShowModal (1 OK, 2 closed), then WybranaOsoba (a patient
/// id, or -1 for a new card).
class TFormRezerwacjaWyborOsoby {
public:
    virtual ~TFormRezerwacjaWyborOsoby() = default;
    virtual void SzukajOsoby(const QString& imie, const QString& nazwisko, const QString& telefon,
                             const QString& email) = 0;
    virtual int ShowModal() = 0;
    virtual int WybranaOsoba() const = 0;
};

}  // namespace uslugi

class UslugiRejestracji {
public:
    virtual ~UslugiRejestracji() = default;
    /// Created on first use (the first module launch); lives until exit.
    virtual uslugi::TFormRejestracjaKalendarz& FormRejestracjaKalendarz() = 0;
    /// The lists and the person picker; created on first use, live until exit.
    virtual uslugi::TFormRejestracjaLista& FormRejestracjaLista() = 0;
    virtual uslugi::TFormRejestracjaListaZdalna& FormRejestracjaListaZdalna() = 0;
    virtual uslugi::TFormRezerwacjaWyborOsoby& FormRezerwacjaWyborOsoby() = 0;
};

/// What the reservation editor hands back (read after ShowModal; the fields of its last use).
struct WynikRezerwacjaItem {
    int IdPacjenta = -1;           // ID_PACJENTA
    QString Osoba;                 // SUBJECT
    QString JednostkaKierujaca;    // REZ_I_MSC
    QString Opis;                  // NOTES
    int CzasTrwania = 0;           // minutes; above 0: the end is the start plus this
    int Status = 0;
    int Cena = 0;                  // whole złoty
    int KolejnaWizyta = 0;         // typ_rezerwacji
    int IdWybranegoPacjenta = -1;  // the patient the calendar offers; the editor may reset it to -1
};

/// What the group reservation editor hands back.
struct WynikRezerwacjaGrupowaItem {
    QString Temat;  // as passed in
    QString OpisUslugi;
    int CzasTrwania = 0;
    int StatusRezerwacji = 0;
    int CenaRezerwacji = 0;
    int Zajete = 0;  // taken places of the last list reload, also after "Zamknij"
    int SumaCen = 0;
    bool WyslijPowiadomienie = false;
};

namespace uslugi {

/// The reservation editor. Every use: Ustaw, Przygotuj, ShowModal (1 OK only after a save), Wynik.
class TFormRezerwacjaItem {
public:
    virtual ~TFormRezerwacjaItem() = default;
    /// The patient offered for a reservation without a person (-1 none) and the reservation's station.
    virtual void Ustaw(int idWybranegoPacjenta, int idStanowiska) = 0;
    /// `typ` is the reservation's typ_rezerwacji (1 follow-up visit).
    virtual void Przygotuj(int idRezerwacji, const QString& osoba, const QString& jednostkaKierujaca,
                           const QString& opis, int status, int cena, int idPacjenta, int czasTrwania,
                           const QDateTime& poczatek, const QString& imieInternet, const QString& nazwiskoInternet,
                           const QString& telefonInternet, const QString& emailInternet, int typ) = 0;
    virtual int ShowModal() = 0;
    virtual WynikRezerwacjaItem Wynik() const = 0;
};

/// The group reservation editor; its participants are written at once, the reservation row by the caller.
class TFormRezerwacjaGrupowaItem {
public:
    virtual ~TFormRezerwacjaGrupowaItem() = default;
    /// Loads the participants; resets the station to -1, so the caller sets it afterwards.
    virtual void Przygotuj(int idRezerwacji, const QString& temat, const QString& opisUslugi, int status, int cena,
                           int liczbaMiejsc, int czasTrwania, const QDateTime& poczatek) = 0;
    virtual void UstawIdStanowiska(int idStanowiska) = 0;
    virtual int ShowModal() = 0;
    virtual WynikRezerwacjaGrupowaItem Wynik() const = 0;
};

}  // namespace uslugi

class UslugiEdytorowRezerwacji {
public:
    virtual ~UslugiEdytorowRezerwacji() = default;
    /// Created on first use; live until exit.
    virtual uslugi::TFormRezerwacjaItem& FormRezerwacjaItem() = 0;
    virtual uslugi::TFormRezerwacjaGrupowaItem& FormRezerwacjaGrupowaItem() = 0;
};
