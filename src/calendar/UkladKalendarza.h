#pragma once
// What the registration calendar shows, computed without the window: the positions of the planner (one per
// station and day), their captions, the time range and the colour of every cell; the query of the shown
// reservations; an item's look from its Schedules row; and the one write of an item back to Schedules.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtCore/QVector>

#include "calendar/ObiektRezerwacji.h"
#include "data/util/Kolory.h"
#include "shell/Aktualizacja.h"       // NumerDnia
#include "shell/EdycjaStanowiska.h"  // DataNumeruDnia

class MirStanowiska;

namespace mir {

class DbConnection;
class PytaniaIKomunikaty;
class TADOQuery;
class TField;

// ---- dates and captions

/// "" for today, " +n" for a later day, " -n" for an earlier one.
QString PrzyrostekDnia(const QDate& dzien, const QDate& dzis);

/// The clock's text: "dddd, dd MMMM yyyy", a line break, "hh:nn".
QString TekstZegara(const QDateTime& teraz);

// ---- layout

struct ParametryUkladu {
    int IdStanowiska = -1;
    bool WidokGrupy = false;
    QString GrupaStanowisk;  // TYP of the group shown; empty: every active station
    QDate PierwszyDzien;
    int LiczbaDni = 6;
    QDate Dzis;
    bool AutomatycznaSzerokosc = false;  // gAutomatycznaSzerokoscKolumn
};

struct UkladKalendarza {
    static constexpr int SzerokoscWaska = 80;  // every position's width when there are many and no automatic width

    QVector<int> StanowiskaPozycji;  // station of each position
    QVector<int> DniPozycji;         // day number of each position
    QStringList NaglowkiGrup;        // one per day
    QStringList NaglowkiPozycji;     // one per position
    int Grupa = 0;                   // positions per day
    int SzerokoscPozycji = 0;        // 0: the positions share the width
    int Skala = 60;                  // minutes per row
    int GodzinaOd = 7, GodzinaDo = 24;
    int PierwszyWiersz = 0, OstatniWiersz = 0;
    /// Cell colours, position by position, each the displayed rows from the first.
    QVector<TColor> Kolory;

    int Pozycje() const { return StanowiskaPozycji.size(); }
    int LiczbaWierszy() const { return OstatniWiersz - PierwszyWiersz + 1; }
    TColor Kolor(int pozycja, int wiersz) const;
    /// The first position showing that station on that day; -1 when none does.
    int Pozycja(int idStanowiska, int numerDnia) const;
};

/// Whether a station belongs to the view: the group view shows every active station of the group (all when the
/// group is empty; TYP compared exactly), the one-station view only the station itself.
UkladKalendarza ObliczUklad(const MirStanowiska& stanowiska, const ParametryUkladu& p);

/// The colour of a cell: white in working time; otherwise the weekend shades, grey on working days, and the
/// today colour, which wins over the others.
TColor KolorKomorki(const MirStanowiska& stanowiska, int idStanowiska, const QDate& dzien, int minuta,
                    const QDate& dzis);

constexpr TColor KolorPracy = 0xFFFFFF;
constexpr TColor KolorWolny = 0xDEDEDE;
constexpr TColor KolorSoboty = 0xCECEFF;
constexpr TColor KolorNiedzieli = 0x9191FF;
constexpr TColor KolorDzisiaj = 0xB9FFB9;

// ---- the reservations shown

struct ZapytanieSql {
    QString Sql;
    QVariantList Parametry;
};

/// The shown reservations: those of the station (every station in the group view) starting on or after the
/// first day and ending before the first day + days + 2. Rows starting later than that bound could not be
/// placed on any shown day, so the query leaves them out too, which lets it read an index range.
ZapytanieSql ZapytanieRezerwacji(bool widokGrupy, int idStanowiska, const QDate& pierwszyDzien, int liczbaDni);

/// The indexes the calendar's query reads by (one station, and every station). False with the reason on
/// failure.
bool UtworzIndeksyRezerwacji(DbConnection& db, QString* blad = nullptr);

/// One Schedules row as the calendar reads it; NULL numbers are 0 and NULL texts empty.
struct WierszRezerwacji {
    QString Klucz;
    int IdRez = 0;
    int IdStanowiska = 0;
    int IdPacjenta = 0;
    QDateTime Poczatek, Koniec;
    QString Temat, Notatki;
    int Status = 0, Cena = 0, PotwSms = 0, PotwEmail = 0, Zajete = 0, Internetowa = 0;
    int TypRezerwacji = 0;  // 0 when the row has no such column
    QString Imie, Nazwisko, Telefon, Email, JednostkaKierujaca;
};

/// Reads rows of an open Schedules cursor; the columns are looked up once.
class CzytnikRezerwacji {
public:
    explicit CzytnikRezerwacji(TADOQuery& q);
    WierszRezerwacji Wiersz() const;

private:
    TField *m_klucz, *m_idRez, *m_st, *m_pacjent, *m_od, *m_do, *m_temat, *m_notatki, *m_status, *m_cena,
        *m_sms, *m_email, *m_img, *m_rezI, *m_typ, *m_imie, *m_nazwisko, *m_tel, *m_mail, *m_msc;
};

// ---- an item's look

/// What the calendar sets on a planner item of a reservation.
struct WygladRezerwacji {
    QString CaptionText;
    QStringList Text;
    int Tag = 0;
    QString Hint;
    TColor Color = 0xFFFFFF;
    bool TrackVisible = true;
    TColor TrackColor = 0xD7FFFF;
    QString Attachement;
    bool Postep = false;  // a completion bar
    int Completion = 0;
};

constexpr int TagGrupowej = -10;
constexpr TColor KolorKolejnejWizyty = 0xFF0000;
constexpr TColor KolorZwyklejWizyty = 0xD7FFFF;

/// NOTES as lines: CR LF, LF or CR end a line, and the line break after the last line adds no empty line.
QStringList LinieNotatek(const QString& notatki);

/// The kind mark and the outside mark of an item.
void UstawZnacznikiRezerwacji(WygladRezerwacji& w, int typRezerwacji, bool internetowa);

/// "3 / 10   (7)".
QString TekstZajetosci(int zajete, int miejsca);
/// Taken places in whole percent, 100 when full or over.
int ProcentZajetosci(int zajete, int miejsca);
/// max_poz of the station (at least 1), 1 when it is not in the list.
int MiejscaStanowiska(const MirStanowiska& stanowiska, int idStanowiska);

/// The columns of the row a save compares with.
PolaRezerwacji PolaZWiersza(const WierszRezerwacji& w);

/// An item's look and reservation object from its row; for a group reservation the caption is the occupancy
/// of the station's places.
void WypelnijZWiersza(const WierszRezerwacji& w, const MirStanowiska& stanowiska, WygladRezerwacji& wyglad,
                      ObiektRezerwacji& obiekt);

/// The balloon of an item: never empty, and followed by the referring unit when the reservation has one.
QString TekstDymku(const QString& tekst, const ObiektRezerwacji* obiekt);

// ---- writing an item

/// An item as it is written to Schedules.
struct ZapisywanaRezerwacja {
    QString Klucz;             // empty for a new reservation; set to the new key after an insert
    int IdStanowiska = 0;      // the station of the item's position
    int Tag = -1;              // ID_PACJENTA
    QString Tytul;             // the caption; a group reservation's is replaced by its occupancy
    QStringList Tekst;         // NOTES, line by line
    QDateTime Poczatek, Koniec;
    ObiektRezerwacji* Obiekt = nullptr;
    /// Set by a save that found the row changed on another station in what the item changed: nothing was
    /// written, and the item holds what the user changed over the row as it is now, to be saved again.
    bool ZmienionaGdzieIndziej = false;
};

inline const QString kUsunietaPozycja =
    QStringLiteral("Aktualizowana pozycja została usunięta z bazy danych!\n\nOdśwież grafik.");
inline const QString kBladWstawiania = QStringLiteral("Wystąpił błąd podczas wstawiania rezerwacji!");
inline const QString kBladModyfikacji = QStringLiteral("Wystąpił błąd podczas modyfikacji rezerwacji!");

/// Writes the item through `q` (any cursor on the database). For an empty key a row is inserted under a new
/// braced GUID. An item with a row writes only what it changed from the row as it was read (the object's
/// Odczyt), and only while those columns still hold that (ZapiszZmianyRezerwacji); on success the item
/// (`r` and its object) holds the row as written, other stations' changes included. A row that is gone is
/// not recreated; one changed meanwhile in what the item changed is left as it is, and the message names the
/// field. On success the object's IdRez is the row's; a failed write leaves the row and the item's key as
/// they were. Messages go to `k`.
bool ZapiszRezerwacje(TADOQuery& q, ZapisywanaRezerwacja& r, const MirStanowiska& stanowiska,
                      PytaniaIKomunikaty& k);

}  // namespace mir
