#pragma once
// The visit as the visit window edits it: a plain snapshot of one `wizyty` row, read from and written to the
// visit query, and the rules of the window that need no widgets (description form kinds, the checks before
// a save, the reporting status, the read-only state).
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QTime>

#include <array>
#include <optional>
#include <vector>

namespace mir {
class TADOQuery;
}

/// The six medical-event fields of a visit.
struct PolaZdarzenia {
    QString Typ;          ///< ZMTypZdarzenia (the combo box's text)
    int Platnik = 1;      ///< ZMPayor (item index)
    QString OddzialNFZ;   ///< ZMNFZOddzial
    int Skierowanie = 0;  ///< ZMSkierowanie (item index)
    QString OID;          ///< ZMSkierowanieOID
    QString Numer;        ///< ZMSkierowanieNumer

    bool operator==(const PolaZdarzenia& o) const
    {
        return Typ == o.Typ && Platnik == o.Platnik && OddzialNFZ == o.OddzialNFZ && Skierowanie == o.Skierowanie
               && OID == o.OID && Numer == o.Numer;
    }
    bool operator!=(const PolaZdarzenia& o) const { return !(*this == o); }
};

/// One visit's values.
struct DaneWizyty {
    int IdWizyty = -1;
    int IdStanowiska = -1;
    QString Opis;
    QString Zalecenia;
    QString NotatkiPriv;
    std::array<QString, 4> Recepty;
    int Koszt = 0;
    QDate Data;  ///< null: none stored (or a day number of 10 or below)
    /// The stored time of day: the window edits only the day, and a save must not move the visit to midnight.
    QTime Godzina = QTime(0, 0);
    QString Nazwa;
    QString JedKier;
    QString Rozpoznanie;  ///< shown only; never written back
    QString RozpoznaniaUser;
    QString KodProcedury;
    double LiczbaPunktow = 0;
    QString StawkaVat;
    QString EwusStatus;
    QString EwusOperacja;
    std::optional<qint32> NumerBadania;
    QString WynikBadania;
    QString Pole1, Pole2, OpisPola1, OpisPola2;
    bool Zabieg = false;
    PolaZdarzenia Zdarzenie;
    int ZMStatus = 0;
    QString ZMRefID;
};

/// The visit of the query's current row. The private notes stay empty when the query has no such column.
DaneWizyty CzytajWizyte(mir::TADOQuery& q);

/// Writes the visit's columns into the query's row, which the caller has put into Insert or Edit. `rodzaj`
/// is the description form kind: only kind 1 writes `zalecenia` and `notatki_priv` (the latter only when
/// the query has the column). Neither `rozpoznanie` nor `ZMStatus` is written here. In an edit only what the
/// user changed from `pokazana`, what the window showed, is assigned (without it, the row as read as the
/// window shows it): a NULL shown as 0 is never written. The fields carry the window's labels for a refused
/// save's message.
void ZapiszWizyte(mir::TADOQuery& q, const DaneWizyty& d, int rodzaj, const DaneWizyty* pokazana = nullptr);

/// The form kind of a stored description: 2 "FORM_GIN", 3 "FORM_KOSM", 4 "FORM_OPIS2", any other text 1.
int RodzajFormularzaOpisu(const QString& opis);
/// The `FORM_TYPE` value of kinds 2 to 4; "" for any other kind.
QString TypFormularza(int rodzaj);

/// The control a failed check points at.
enum class PoleWizyty { Nazwa, TypZdarzenia, SkierowanieOID, SkierowanieNumer };
struct BladWizyty {
    PoleWizyty Pole;
    QString Komunikat;
};
/// The checks before a save, in their order; the first failure, or nothing. Texts are tested untrimmed.
std::optional<BladWizyty> SprawdzWizyte(const QString& nazwa, const PolaZdarzenia& z);

/// The reporting status a save stores. A new visit gets 0. A reported visit (ZMRefID not empty) whose
/// event fields differ from the stored ones gets 2; before that, a change of its event kind to one holding
/// "nie dotyczy" is undone in `biezace` and `*przywroconoTyp` set. Otherwise, and for a visit being sent
/// (20, 22), deleted or being withdrawn (3, 10, 23), the stored status stays.
int StatusZMPoZapisie(bool nowa, const QString& zmRefId, int zapisanyStatus, const PolaZdarzenia& zapisane,
                      PolaZdarzenia& biezace, bool* przywroconoTyp);

/// The event kind of a new visit: the station's `ZMType` among the doctors' stations, else "4 Porada".
QString TypZdarzeniaStanowiska(int idStanowiska);
/// The window caption for a visit of that station.
QString TytulOknaWizyty(bool tylkoDoOdczytu, int idStanowiska);

/// What a read-only visit does to a control.
enum class SkutekOdczytu { TylkoOdczyt, Ukryta, Wylaczona };
struct RegulaOdczytu {
    const char* Kontrolka;
    SkutekOdczytu Skutek;
};
/// Every control a read-only visit changes, with what it does to it.
const std::vector<RegulaOdczytu>& RegulyTylkoDoOdczytu();

/// The items of the payer and referral choice lists (the event kinds are ListaTypowZdarzenZM, the health-fund
/// branches OddzialyNFZ).
QStringList Platnicy();
QStringList RodzajeSkierowan();

/// Text of `GIN_BADANIE_MA` on a new gynaecological visit.
QString DomyslneBadanieMacicy();
