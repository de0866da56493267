// The reservation list's import of one day's online bookings of its station.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "calendar/FiltryList.h"
#include "calendar/ImportRezerwacjiOnline.h"
#include "calendar/TFormEksportDanych.h"
#include "calendar/ui/TFormRejestracjaLista.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/widgets/TWaitCursor.h"

// Takes the domain from the settings on each call, so the caption follows a changed setting only
// once this runs again.
void TFormRejestracjaLista::UstawPrzyciskOnline()
{
    HTMLButton1->setText(QStringLiteral("Wczytaj z serwisu ") + SerwisZUstawien().Domena);
}

// Goes from checks to reading to import. A failed step shows its message and returns, so
// ImportujRezerwacjeOnline is reached only with a known station, a single day, both service values
// filled in and the bookings already read.
void TFormRejestracjaLista::HTMLButton1Click()
{
    TWaitCursor kursor;
    // Cleared first, so that a run stopped by a check does not leave the count of an earlier
    // import on screen.
    LabelLoadOnline->clear();
    mir::PytaniaIKomunikaty& k = komunikaty();
    const QString domena = SerwisZUstawien().Domena;
    const std::optional<MirStanowisko> st = ListaWszystkichStanowisk.Znajdz(IdStanowiska);
    if (!st) {
        k.Pokaz(QStringLiteral("Brak stanowiska o ID: ") + QString::number(IdStanowiska));
        return;
    }
    if (AdvOfficeComboBoxRezerwacja->currentIndex() == mir::OdDzisiaj) {
        k.Pokaz(QStringLiteral("Rezerwacje z systemu ") + domena +
                QStringLiteral(" wczytywane są tylko dla konkretnej daty!"));
        return;
    }
    // This message only informs: the import goes on for IdStanowiska, whatever range of stations
    // the list shows.
    if (AdvOfficeComboBoxZakres->currentIndex() == mir::WszystkichStanowisk)
        k.Pokaz(QStringLiteral("Rezerwacje z systemu ") + domena + QStringLiteral(" wczytywane będą tylko dla stanowiska: ") +
                st->NAZWA);
    if (st->rez_www.trimmed().isEmpty()) {
        k.Pokaz(QStringLiteral("Nie podano klucza API dla stanowiska: ") + st->NAZWA +
                QStringLiteral(".\r\n\r\nModuł Konfiguracja [wybierz stanowisko] -> Karta Integracja."));
        return;
    }
    if (st->rez_kod.trimmed().isEmpty()) {
        k.Pokaz(QStringLiteral("Nie podano identyfikatora pracownika dla stanowiska: ") + st->NAZWA +
                QStringLiteral(".\r\n\r\nnModuł Konfiguracja [wybierz stanowisko] -> Karta Integracja."));
        return;
    }

    const QDate dzien = DateTimePickerDataRez->date();
    RezerwacjaOnlineItemLista lista;
    QString blad;
    bool przeczytano;
    // A set CzytnikRezerwacji takes the place of TFormEksportDanych. Both get the chosen day and
    // the day after it, so 31 May is passed together with 1 June.
    if (CzytnikRezerwacji) {
        przeczytano = CzytnikRezerwacji(dzien, dzien.addDays(1), st->rez_kod, st->rez_www, lista, blad);
    } else {
        TFormEksportDanych eksport;
        przeczytano = eksport.WczytajRezerwacjeOnline(dzien, dzien.addDays(1), st->rez_kod, st->rez_www, lista);
        blad = eksport.OstatniBlad;
    }
    if (!przeczytano) {
        k.Pokaz(blad);
        return;
    }

    const WynikImportuOnline w = ImportujRezerwacjeOnline(dm(), st->IDST, dzien, lista, [&k](int n) {
        return k.ZapytajTak(QStringLiteral("Uwaga"), PytanieOUsuniecieRezerwacjiOnline(n));
    });
    if (!w.Ok) {
        k.Pokaz(w.Blad);
        return;
    }
    LabelLoadOnline->setText(QString::asprintf("Liczba wczytanych rejestracji: %d", w.Liczba));
    // The list is reread only when the import reports a write; the count above is shown either
    // way.
    if (w.Zapisano)
        ZmianaFiltru();
}
