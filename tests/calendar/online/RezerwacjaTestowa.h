/*
 * Makes a booking from a few plain arguments, so that tests can feed the import without JSON or a
 * server. The bookings fall on the one day kDzien; only the hours, given as "HH:mm", differ.
 */
#pragma once
// A booking as the service's answer would give it, for the reconciliation and window tests.
#include <QtCore/QTime>

#include "calendar/TFormEksportDanych.h"
#include "data/util/DataCzas.h"

namespace online_test {

inline const QDate kDzien(2024, 3, 5);

inline PozycjaRezerwacjiOnline Booking(qint64 id, const QString& imie, const QString& nazwisko, const char* od,
                                       const char* doo, const QString& usluga, const QString& telefon = {},
                                       const QString& email = {})
{
    // Linia and the texts Data, GodzinaOd and GodzinaDo are not filled in, so a test cannot rely
    // on them.
    PozycjaRezerwacjiOnline p;
    RezerwacjaOnlineItem& r = p.Rezerwacja;
    r.IdRezerwacjiOnline = id;
    r.Imie = imie;
    r.Nazwisko = nazwisko;
    r.Usluga = usluga;
    r.Telefon = telefon;
    r.Email = email;
    r.Poczatek = mir::DataCzasScienny(kDzien, QTime::fromString(QString::fromLatin1(od), QStringLiteral("HH:mm")));
    r.Koniec = mir::DataCzasScienny(kDzien, QTime::fromString(QString::fromLatin1(doo), QStringLiteral("HH:mm")));
    return p;
}

}  // namespace online_test
