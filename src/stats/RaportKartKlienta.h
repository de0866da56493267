#pragma once
// The loyalty-cards list built into the document form.
#include <QtCore/QString>

class TFormCreateWydruk;

namespace mir::statystyki {

/// "Zestawienie kart stałego klienta": a row per card in the order of the holders' names, with the holder
/// (and, `adres`, the address), the card number, the contact data (`daneKontaktowe`), the balance and the
/// discount level; `transakcje` adds under each card with transactions a row listing them, newest first.
void PrzygotujRaportKartyKlienta(TFormCreateWydruk& forma, const QString& tytul, bool adres, bool daneKontaktowe,
                                 bool transakcje);

}  // namespace mir::statystyki
