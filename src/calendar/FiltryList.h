#pragma once
// The queries and texts of the reservation lists and the booking person picker, without the windows: the
// filters of the registration list and of the other database's list, the person search of a booking, the
// grids' display texts and the sort clauses (taken only from the grids' own columns).
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include "calendar/UkladKalendarza.h"  // ZapytanieSql

class RezCustomsList;

namespace mir {

class DbConnection;

// ---- the registration list

/// Day choices of the registration list, in the order of its combo box.
enum DzienListy { NaDzisiaj = 0, NaJutro, NaWczoraj, WybranaData, OdDzisiaj, DowolnaData };
/// Range choices: unfinished reservations of the station, the station's, every station's.
enum ZakresListy { NieZakonczone = 0, TegoStanowiska, WszystkichStanowisk };

struct FiltrListyRezerwacji {
    int Dzien = NaDzisiaj;
    QDate Data;  // the date picker's date
    int Zakres = NieZakonczone;
    QString Nazwa;        // the name box, searched anywhere in SUBJECT
    int IdStanowiska = -1;
    QString Sortowanie;   // KlauzulaSortowaniaListy's text; empty: by start
};

/// SELECT of every Schedules column and `datem` (the end's then the start's "hhmm"), all values bound.
ZapytanieSql ZapytanieListyRezerwacji(const FiltrListyRezerwacji& f);

/// The field a header click on the registration list's column sorts by: columns 1 to 8, "Godzina" (5) by
/// STARTTIME; "" for any other column.
QString PoleSortowaniaListy(int kolumna);
/// " order by <field> asc|desc" for a column of the registration list; "" for a column that does not sort.
QString KlauzulaSortowaniaListy(int kolumna, bool malejaco);

/// "09:30 - 45 min." from `datem` (end hhmm, start hhmm); across midnight the length counts on into the next
/// day. Without four numbers only the start part ("09:30" from its characters) is shown.
QString TekstGodzinyRezerwacji(const QString& datem);

/// A stored status as the lists show it: "" and "0" "Nowa", 1 "Potwierdzona", 2 "Zakończona", 3 "Blokada -
/// Notatka", 4 "Zapłacona", 5 to 7 the own kinds' names; anything else as stored.
QString NazwaStatusuRezerwacji(const QString& status, const RezCustomsList& wlasne);
/// The status a shown text stands for; an unknown text counts as the first own kind (5).
int StatusZNazwy(const QString& tekst, const RezCustomsList& wlasne);

/// Deletes a reservation with its group participants in one transaction; false with the reason in `blad`
/// when nothing was deleted.
bool UsunRezerwacjeZUczestnikami(DbConnection& db, int idRezerwacji, QString* blad);

// ---- the other database's list

/// Range choices of that list, in the order of its combo box.
enum DzienListyZdalnej { ZdalnaNaDzisiaj = 0, ZdalnaNaJutro, ZdalnaNaWczoraj, ZdalnaWybranaData, ZdalnaDowolnaData };

struct FiltrListyZdalnej {
    int Dzien = ZdalnaNaDzisiaj;
    QDate Data;
    QString Nazwa;      // the beginning of SUBJECT
    int Status = 0;     // 0 all, else the stored status + 1
    QString Stanowisko; // the station's name in the other file; empty: every station
    QString Sortowanie; // KlauzulaSortowaniaZdalnej's text; empty: by start
};

ZapytanieSql ZapytanieListyZdalnej(const FiltrListyZdalnej& f);
/// Fields of the other list's columns 1 to 6; "" for any other column.
QString PoleSortowaniaZdalnej(int kolumna);
QString KlauzulaSortowaniaZdalnej(int kolumna, bool malejaco);
/// The range choice a picked date stands for (today, tomorrow, yesterday, or a chosen date).
int DzienZDaty(const QDate& data, const QDate& dzis);

// ---- the booking person picker

/// Patients whose surname and first name begin with the booking's, or whose e-mail holds the booking's
/// (only when it has one). Neither condition without the values it needs: nothing is listed then.
ZapytanieSql ZapytanieOsobRezerwacji(const QString& imie, const QString& nazwisko, const QString& email);

/// The booking's person as the picker's label shows it, every value escaped.
QString EtykietaOsobyRezerwacji(const QString& imie, const QString& nazwisko, const QString& telefon,
                                const QString& email);

}  // namespace mir
