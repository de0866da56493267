#pragma once
// The bookings of one station for one day, read from the online booking service, reconciled with the
// internet reservations of Schedules: new bookings inserted, known ones refreshed, the day's ones the
// service no longer lists deleted. All of it in one transaction: a failure leaves the table as it was.
#include <QtCore/QDate>
#include <QtCore/QString>

#include <functional>

#include "calendar/TFormEksportDanych.h"

class TMirDM;

struct WynikImportuOnline {
    bool Ok = false;
    QString Blad;          ///< the message to show when !Ok
    int Liczba = 0;        ///< bookings in the answer
    bool Zapisano = false; ///< some row was written (the list is to be refreshed)
};

/// Reconciles `lista` with the internet reservations (REZ_I = 1) of station `idst` starting on `dzien`.
/// A booking is matched by REZ_I_ID over the whole table. A finished reservation (status 2) is never
/// deleted and keeps its data; one the office has tied to a patient keeps the patient and its subject.
/// An empty `lista` while the day holds reservations that would be deleted asks `usunac` (with their
/// number) first; false deletes nothing.
WynikImportuOnline ImportujRezerwacjeOnline(TMirDM& dm, int idst, const QDate& dzien,
                                            const RezerwacjaOnlineItemLista& lista,
                                            const std::function<bool(int)>& usunac);

/// The question asked before an empty answer deletes `n` reservations.
QString PytanieOUsuniecieRezerwacjiOnline(int n);
