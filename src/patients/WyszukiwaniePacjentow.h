#pragma once
// The SQL of the office window's patient searches, built from a plain record of the search inputs.
//
// Every value a person typed is a bound parameter. In the full search a typed "%" stays a wildcard (a station
// that may search may list everybody anyway), while "_" and "\" match themselves (LIKE ... ESCAPE '\').
// The reduced search of a station without the patient list compares whole values with "=", so that no
// pattern can widen it.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

namespace mir {
class DbConnection;
}

/// The search fields of the full search, in the order of the chooser's items.
enum PolePacjenta {
    PoleDanePodstawowe = 0,
    PoleNazwisko,
    PoleImie,
    PolePesel,
    PoleZoz,
    PoleKarta,
    PoleMiejscowosc,
    PoleUlica,
    PoleICD10,
    PoleTelefon,
    PoleOpis,
    PoleEmail,
    PoleJednostka,
    LiczbaPolPacjenta
};

/// The inputs of the full search.
struct KryteriaPacjentow {
    QString Tekst;               ///< the search text, not trimmed
    int Pole = PoleDanePodstawowe;
    bool Archiwum = false;       ///< archived patients instead of active ones
    bool Kredyt = false;         ///< only patients with a credit above 0
    bool OkresWizyty = false;    ///< only patients with a visit from DataOd to DataDo (that day's start)
    bool OkresRezerwacji = false;  ///< only patients with a reservation from DataOd to the end of DataDo
    QDate DataOd, DataDo;
    /// The station-group condition of the period's subselect, as MirStanowiska::FiltrSQLGrupy writes it
    /// (program text, never user text); empty for every station.
    QString FiltrGrupy;
    bool WersjaIrlandzka = false;  ///< field 3 searches the birth date instead of the PESEL
    /// The ORDER BY clause; empty gives " order by nazwisko,imie".
    QString Sortowanie;
};

/// One search: the condition with its values and the order.
struct ZapytaniePacjentow {
    QString Warunek;
    QVariantList Parametry;
    QString Sortowanie;

    /// "select * from kartoteka where " + condition + order.
    QString Sql() const;
    /// The number of patients the same condition finds, without reading their rows.
    QString SqlLiczby() const;
};

/// The default order of the list.
QString DomyslneSortowaniePacjentow();

/// The column a prefix or contains field searches ("" for fields 0 and 8).
QString KolumnaPola(int pole, bool wersjaIrlandzka);

/// The LIKE pattern of one word, for ESCAPE '\': "_" and "\" made literal, a typed "%" kept; with `zProcentem`
/// "%" in front and "%" at the end unless the text already ends with "%".
QString WzorzecLike(const QString& tekst, bool zProcentem);

/// The words of the "Dane podstawowe" search: split at blanks, a phrase in double quotes is one word.
QStringList SlowaWyszukiwania(const QString& tekst);

/// The full search.
ZapytaniePacjentow ZapytanieWyszukiwania(const KryteriaPacjentow& k);
/// The reduced search: exact PESEL (11 characters after trimming), else exact first name (at least 2) and
/// surname (more than 1); otherwise a condition no patient meets.
ZapytaniePacjentow ZapytanieWyszukiwaniaOgraniczonego(const QString& pesel, const QString& imie,
                                                      const QString& nazwisko);
/// One patient by id, in the given order.
ZapytaniePacjentow ZapytaniePacjenta(int idPacjenta, const QString& sortowanie);
/// Patients whose surname and first name begin with those of a reservation without a patient record (the
/// reservation's texts are taken literally, wildcards included).
ZapytaniePacjentow ZapytanieOsobyRezerwacji(const QString& nazwisko, const QString& imie);

/// The index on the visit date that the visit-period search uses, with the station, status and kind of the
/// medical event after the date (the count of events still to send reads nothing else). Idempotent (one of an
/// earlier version with the date alone is made again); made after every upgrade.
bool UtworzIndeksDatyWizyty(mir::DbConnection& db, QString* blad = nullptr);
/// The index UtworzIndeksDatyWizyty makes is there with all its columns.
bool IndeksDatyWizytyAktualny(mir::DbConnection& db);
/// The index on the archive flag with the list's default order: the office window's list of active (or
/// archived) patients reads its first page from it without sorting every patient, and the patient count
/// shown after every search reads it instead of every patient row. It also holds the other columns the
/// "Dane podstawowe" search looks into, so that the search reads a patient's row only when it matches.
/// Idempotent (an index of an earlier version, without those columns, is made again); made after every
/// upgrade.
bool UtworzIndeksArchiwum(mir::DbConnection& db, QString* blad = nullptr);
/// The index UtworzIndeksArchiwum makes is there with all its columns.
bool IndeksArchiwumAktualny(mir::DbConnection& db);
