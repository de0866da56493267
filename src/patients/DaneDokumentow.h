#pragma once
// What the office window's document dialogs are prefilled with from the current patient: the names in
// both orders, the address, the age texts and the sex words.
#include <QtCore/QDate>
#include <QtCore/QString>

class TMirDM;

namespace mir {
class TADOQuery;
}

/// The current patient's items as the document dialogs take them.
struct PacjentDokumentu {
    int IdKarty = -1;
    QString NazwiskoImie;  ///< surname first
    QString ImieNazwisko;  ///< first name first
    QString Imie, Nazwisko;
    QString Adres;         ///< with postal code and street
    QString Pesel, Telefon, DataUrodzenia, Dokument;
    QString KodPocztowy, Miejscowosc, Ulica, UlicaNumer;
    QString PracaDane, PracaDzial, PracaStanowisko;
    QString Wiek;          ///< the plain age text, "" when the birth date does not parse
    QString WiekLiczba;    ///< the same, but " (" + years + ")" above 3 years
};

/// The items of the current row of `pacjenci`; an empty query gives empty items and id -1.
PacjentDokumentu CzytajPacjentaDokumentu(TMirDM& dm, mir::TADOQuery& pacjenci, const QDate& dzisiaj = QDate::currentDate());

/// The age of a "dd-mm-yyyy" birth date on `dzisiaj` as OpisWieku gives it without marks; with `liczba` the
/// short form above 3 years. "" for a date that does not parse.
QString WiekDokumentu(const QString& dataUrodzenia, bool liczba, const QDate& dzisiaj = QDate::currentDate());

/// The sex word of a PESEL as the forms print it: with more than 10 characters an even 10th digit gives the
/// feminine word, any other 10th character the masculine one; a shorter PESEL gives "". `biernik` gives the
/// accusative ("żeńską", "męską") instead of the nominative ("żeńska", "męska").
QString SlowoPlci(const QString& pesel, bool biernik);

/// The text with every run of spaces left by a double space cut to one, as the work data are shown.
QString BezPodwojnychSpacji(const QString& tekst);
