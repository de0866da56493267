#pragma once
// Work stations in memory: the record of one station with its working periods and day colours, the list
// class with its lookups, the two program-wide lists and their loader.
//
// The lists are value containers. Every lookup hands out a copy (or an id), so nothing a caller keeps can
// dangle when the lists are reloaded.
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

#include "data/raport/RaportForm.h"

namespace mir {
class DbConnection;
}
class TMirDM;

/// One working period of a station (a row of stanowiska_praca).
struct StanowiskoPraca {
    bool Wolne = false;   ///< a free period (a block such as a holiday): GODZ_OD is exactly "-"
    int Od = -1;          ///< start, minutes after midnight; -1 when GODZ_OD is not a time
    int Do = -1;          ///< end, minutes after midnight; -1 when GODZ_DO is not a time
    QDateTime DataOd;     ///< DATA_OD; invalid when empty
    QDateTime DataDo;     ///< DATA_DO; invalid when empty
    bool ZakresDat = false;  ///< both dates set: the period applies only between them
    QString Opis;         ///< weekly recurrence text; empty for a block
    int Dzien = 0;        ///< 1 Monday .. 7 Sunday, 0 when the recurrence text names no day

    /// ZakresDat is set and DataOd <= data <= DataDo (date-times compared as they are).
    bool WZakresieDat(const QDateTime& data) const;
};

/// One day colour of a station (a row of stanowiska_kolory).
struct StanowiskoKolory {
    QString Opis;         ///< KOLOR_OPIS
    QString NazwaKoloru;  ///< KOLOR_NAZWA_KOLOR
    QString KolorRGB;     ///< KOLOR_RGB as stored (decimal colour number, 0x00BBGGRR)
    QString KolorHTML;    ///< "#rrggbb" of the same colour; empty when KolorRGB is not a whole number
    QString Daty;         ///< KOLOR_DATY
};

/// One work station: a row of STANOWISKA with its working periods and colours.
struct MirStanowisko {
    int IDST = 0;
    int REZ_ST_ID = 0;
    QString NAZWA;
    QString TYP;
    QString OPIS;
    QString naglowek;
    QString NaglowekLogo;
    QString podpis;
    QString STATUS;
    QString WRNazwaProfilu;
    int WRAutoCopy = 0;   ///< 0, 10 or 20
    QString stopka;
    int typ_sta = 0;      ///< 0 doctor's station, 1 operator (registration) station
    QString PASS;         ///< stored password form (see WartosciBazy.h); empty: no password
    QString recepta;
    QString NAZWA_LEKARZA;
    QString SzablonZgody;
    QString msc;
    QString prawa = QString(25, QLatin1Char('0'));  ///< rights string, 25 characters '0'/'1'
    QString ZLOBIEKT;
    QString ZLLEK;
    QString ZLADRES;
    bool ZMRaportuj = false;
    QString ZMNumerPWZ;
    mir::RaportForm ZMUstawienia;
    int ZMNumerPWZGrupa = 0;
    QList<StanowiskoPraca> Praca;
    QList<StanowiskoKolory> Kolory;
    int SKALACZASU = 60;  ///< minutes of the calendar's time scale
    int rez_tak = 0;
    QString rez_kod;
    QString rez_www;
    int max_poz = 1;

    /// STATUS is empty, "Tak" or "TAK".
    bool CzyAktywne() const;
    bool CzyLekarskie() const;
    bool CzyOperatora() const;
    /// Right 13 ("no login to the office module") is not granted.
    bool MozeLogowac() const;
    bool PrawoBadaniaLab() const;      ///< doctor's station, or right 2
    bool PrawoZdjecia() const;         ///< doctor's station, or right 3
    bool PrawoRachunek() const;        ///< doctor's station, or right 5
    bool PrawoListaPacjentow() const;  ///< doctor's station, or right 9
    /// Rights 1..13 to the defaults of the station's kind: operator 2..5, doctor 1..12. Rights 14..25 stay.
    /// A shorter string is first padded with '0' to 25 characters.
    void UstawDomyslnePrawa();
    /// Right n (1-based) is '1'. A position past the end of the string counts as not granted.
    bool Prawo(int n) const;
};

/// An ordered list of stations with the lookups the program uses. Positions count from 0.
class MirStanowiska {
public:
    int Ilosc() const { return static_cast<int>(m_lista.size()); }
    /// Copy of the station at position i; the caller keeps i in range (an out-of-range i gives an empty record).
    MirStanowisko Pozycja(int i) const;
    /// Copy of the first station with that id, or nothing.
    std::optional<MirStanowisko> Znajdz(int id) const;
    bool CzyIstnieje(int id) const;
    /// IDST of the first station whose NAZWA equals nazwa exactly (case counts); -1 when none.
    int IdWgNazwy(const QString& nazwa) const;
    /// NAZWA; for a missing station "Stanowisko usunięte" when usuniete, else "".
    QString Nazwa(int id, bool usuniete) const;
    QString NazwaLekarza(int id, bool usuniete) const;
    QString Recepta(int id) const;
    QString Podpis(int id) const;
    QString LogoNaglowka(int id) const;
    /// naglowek when naglowek is true, stopka when false; "" for a missing station.
    QString NaglowekStopka(int id, bool naglowek) const;
    /// The station's msc; else the program-wide default locality (DomyslnaMiejscowosc); else a reminder text.
    QString Miejscowosc(int id) const;
    QString Miejscowosc(int id, const QString& domyslnaMiejscowosc) const;
    /// Sorted TYP texts of the active doctors' stations, duplicates (case-insensitive) left out, with one
    /// empty first entry when pustyPierwszy.
    QStringList ListaTypow(bool pustyPierwszy) const;
    /// SQL condition limiting visits (wizyty true: idstanowisko) or reservations (ID_STANOWISKA) to the
    /// station's group, when the program-wide setting TylkoWizytyGrupy is "T"; otherwise "".
    QString FiltrSQLGrupy(int id, bool wizyty) const;
    /// Minutes of the calendar's time scale for the station, or (id -1) the finest of the active stations
    /// of the type (all, when typ is empty); 60 when nothing matches.
    int SkalaCzasu(int id, const QString& typ) const;
    /// First and last hour the calendar shows for the station (or, id -1, the stations of the type).
    void ZakresGodzinPracy(int id, int& pierwsza, int& ostatnia, const QString& typ) const;
    /// Whether the station works on that date (weekday 1 Monday .. 7 Sunday) at that minute of the day.
    bool CzyGodzinaPracy(int id, const QDateTime& data, int dzien, int minuta) const;
    bool CzyGodzinaPracy(int id, const QDate& data, int dzien, int minuta) const;
    /// Minutes after midnight of an "h:mm"/"hh:mm[:ss]" text; -1 when the text is not a time.
    static int MinutyZGodziny(const QString& tekst);

    void Wyczysc() { m_lista.clear(); }
    void Dodaj(const MirStanowisko& st) { m_lista.append(st); }
    /// Sets PASS of every station with the id (after a password was re-stored in a newer form).
    void UstawHaslo(int id, const QString& zapis);
    /// Sets NAZWA_LEKARZA and SzablonZgody of every station with the id (after they were stored).
    void UstawSzablonZgody(int id, const QString& nazwaLekarza, const QString& szablonZgody);

private:
    const MirStanowisko* Wskaz(int id) const;
    template <typename F>
    void WybraneAktywne(int id, const QString& typ, F&& f) const;
    QList<MirStanowisko> m_lista;
};

/// The working list: every station after a load that asked for all, otherwise the doctors' stations.
extern MirStanowiska ListaStanowisk;
/// Every station, operator stations included.
extern MirStanowiska ListaWszystkichStanowisk;

/// Program-wide value of the setting kept in the database under KOD 200 ("T": show only the visits of the
/// chosen station's group). Set by the module launch and by the configuration window after it saves.
extern QString TylkoWizytyGrupy;
/// Program-wide default locality (settings key Miejscowosc of section Ustawienia), used by
/// MirStanowiska::Miejscowosc when a station has none. Set when the settings file is loaded.
extern QString DomyslnaMiejscowosc;

/// Reloads both lists from the database: one query for the stations, one for all working periods and one
/// for all colours. False (and both lists empty) when the station query fails.
bool WczytajStanowiska(mir::DbConnection& db, bool wszystkie);
bool WczytajStanowiska(TMirDM& dm, bool wszystkie);

/// The default consent template; every line ends with CR LF.
QString DomyslnySzablonZgody();

namespace mir {

/// Minutes of the time scale for a stored SKALACZASU code 0..5; any other code gives 60.
int SkalaCzasuZKodu(int kod);

/// "#rrggbb" of a stored colour number (0x00BBGGRR, system colours resolved to their usual RGB values);
/// "" when the text is not a whole number.
QString KolorHTMLZRGB(const QString& kolorRGB);

/// The rights string as a station gets it when loaded from the stored text (see the station loader).
QString PrawaZZapisu(const QString& zapis, int typ_sta);

/// Checks a typed password against a station's stored PASS. An empty PASS lets anyone in. A matching
/// password stored in the old short-hash form is stored again in the current form (database and both
/// lists); a failure of that re-store does not refuse the entry.
bool SprawdzHasloStanowiska(DbConnection& db, const MirStanowisko& st, const QString& haslo);

}  // namespace mir
