#pragma once
#include <QtCore/QDate>
// Rules of the office window's visit half that need no window: the reporting-status line of a visit, the
// two-hour lock, the removal of a visit never reported, the patient header handed to the visit window and
// the name and price a new visit starts with.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mir {
class DbConnection;
}
struct SzablonOpisu;

/// The reporting-status label of a visit: its text and how it is coloured.
struct StatusWizyty {
    enum Kolor { TekstOkna, Czerwony, Zielony };
    QString tekst;
    Kolor kolor = TekstOkna;
};

/// The label for a visit's ZMStatus, event type and visit date (an invalid date counts as no date).
StatusWizyty TekstStatusuWizyty(int zmStatus, const QString& typZdarzenia, const QDate& dataWizyty);

/// The two date-time values are equal, both read as wall-clock values (date and time, whatever their time zone setting).
bool RowneDaty(const QDateTime& a, const QDateTime& b);

/// The moment a stored wall-clock value (Qt::UTC holding the local date and time) stood for in the
/// system's time zone, so that intervals across a clock change count real hours.
QDateTime ChwilaZCzasuSciennego(const QDateTime& scienny);

/// The two-hour lock between two points in time: on when the setting is on, the entry lies before now and
/// at least two whole hours (rounded down) have passed since.
bool BlokadaDwochGodzin(bool wlaczona, const QDateTime& wprowadzono, const QDateTime& teraz);
/// The same for a stored wall-clock entry time against the current moment.
bool WizytaZablokowana(bool wlaczona, const QDateTime& wprowadzonoScienny);

/// Removes a visit never reported with its pictures rows, sick leave and procedure rows, all or nothing.
/// The picture files stay on disk. False with the reason in `blad` when anything failed.
bool UsunWizyteZPowiazaniami(mir::DbConnection& db, int idWizyty, QString* blad = nullptr);

/// The save-error message with the error's own text.
QString TekstBleduZapisu(const QString& blad);

/// The name in the visit window's patient header: `nazwiskoImie` and, when `dataUrodzenia` is a "dd-mm-yyyy"
/// date, the age on `naDzien` in years alone from 4 years up (" (41)"; the worded forms below), without marks.
/// Every road that opens or refreshes the header gives this one form.
QString NazwaWNaglowkuWizyty(const QString& nazwiskoImie, const QString& dataUrodzenia,
                             const QDate& naDzien = QDate::currentDate());

/// The patient header of the visit window in the label markup; every value is escaped.
QString NaglowekPacjentaWizyty(const QString& nazwa, const QString& pesel, const QString& adres,
                               const QString& telefon, const QString& email);

/// What a new visit starts with.
struct PoczatekWizyty {
    int rodzaj = 1;  ///< form kind
    QString nazwa;
    int kwotaZl = 0;
    int kwotaGr = 0;
};

/// The form kind, name and price of a new visit from a template (tag >= 0) or a fixed kind (tag = minus the
/// kind): the reservation's notes and a positive price win over the template's; an empty name takes the
/// default name of the kind (`domyslneNazwy` holds the defaults of kinds n = 1 to 5, index n - 1), except
/// for the description kind, whose preparation supplies it.
PoczatekWizyty PoczatekNowejWizyty(int tag, const SzablonOpisu& szablon, const QString& notatkiRezerwacji,
                                   int cenaRezerwacji, const QStringList& domyslneNazwy);
