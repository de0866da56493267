#pragma once
// The SQL of the list of persons, built from its seven filter texts. Every typed text is a bound value and is
// matched literally ("%", "_" and "\" match themselves): the beginning of the card, surname, first name and
// PESEL (or, in the English variant, the birth date), a part anywhere of the address, phone and referring unit.
#include <QtCore/QString>
#include <QtCore/QVariantList>

struct FiltryListyOsob {
    QString Karta, Nazwisko, Imie, Pesel, Adres, Telefon, JednostkaKierujaca;

    bool Puste() const;
};

struct ZapytanieListyOsob {
    QString Sql;
    QVariantList Parametry;
};

/// What the list shows before its first filter change: the active patients by surname and first name.
QString PoczatkoweZapytanieListyOsob();

/// The filtered list. No condition on the archive: a filtered list shows archived patients too. `sortowanie`
/// is an " order by ..." clause written by the program (SortowanieWgPola); empty orders by surname, and
/// persons of one surname by first name, so that the order never depends on the query plan.
ZapytanieListyOsob ZapytanieFiltruOsob(const FiltryListyOsob& f, bool wersjaIrlandzka, const QString& sortowanie);

/// The amount a visit is billed with: its cost in whole zloty when above 0, else 1.
int KwotaWizytyRachunku(int koszt);
