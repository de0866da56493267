#pragma once
// The reservation a planner item of the calendar stands for, as loaded from its Schedules row.
#include <QtCore/QString>

#include "calendar/ZapisRezerwacji.h"

class ObiektRezerwacji {
public:
    virtual ~ObiektRezerwacji() = default;

    QString Temat;              // SUBJECT as loaded
    QString Notatki;            // NOTES as loaded
    int IdRez = 0;              // IDREZ; read back after every write
    int Status = 0;             // status
    int Cena = 0;               // whole zloty
    int PotwSms = 0;            // POTW_SMS
    int PotwEmail = 0;          // POTW_EMAIL
    int TypRezerwacji = 0;      // typ_rezerwacji: 1 a follow-up visit; 0 when the table has no such column
    int Internetowa = 0;        // REZ_I: 1 came from outside, cannot be moved, resized or deleted here
    QString Imie;               // REZ_I_IMIE
    QString Nazwisko;           // REZ_I_NAZ
    QString Telefon;            // REZ_I_TEL
    QString Email;              // REZ_I_MAIL
    QString JednostkaKierujaca; // REZ_I_MSC
    int Zajete = 0;             // IMG: places taken of a group reservation
    int Miejsca = 1;            // places of a group reservation (the station's max_poz)
    // The row as last read or written: a save writes only what the item changed from it.
    mir::PolaRezerwacji Odczyt;
};
