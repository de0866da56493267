#pragma once
// The rules of the reservations and visits report window over a plain copy of its controls: the check of
// the period, the request the builders get, the default titles, which builder runs and when the CSV button
// shows. The window only copies its controls in and acts on the answers.
#include "stats/ZestawieniaKit.h"

#include <QtCore/QDate>
#include <QtCore/QString>

namespace mir::statystyki {

/// The report kinds of the window's first radio group.
enum class RodzajZestawienia { Lista, Zbiorcze, Procedury, CzasLeczenia };

/// The window's controls as the rules read them. "Widoczne" means not hidden by the mode.
struct KontrolkiZestawienia {
    int Tryb = 1;  ///< 1 reservations, 2 patient card, 3 visits, 4 patients table
    bool Ograniczony = false;
    bool DataOdZaznaczona = true, DataDoZaznaczona = true;
    QDate DataOd, DataDo;
    bool TylkoStatus = true;
    int PozycjaStatusu = 2;  ///< "Nowa", "Oczekuje na wizytę", "Zakończona", "Zapłacona"
    bool TylkoStanowisko = true;
    int IdWybranegoStanowiska = -1;  ///< -1: nothing chosen in the list
    bool GrupujStanowiskaWidoczne = false, GrupujStanowiska = false;
    bool GrupujJednostkiWidoczne = false, GrupujJednostki = false;
    bool PominPuste = false;
    RodzajZestawienia Rodzaj = RodzajZestawienia::Lista;
    int KodPola = 2;  ///< the chosen grouping field as its code (2..7)
    int UkladRezerwacji = 0, UkladWizyt = 2;
    bool Ewus = false, NrKarty = false, JednostkaKierujaca = false;
    QString Icd10, Tytul;
    int IdPacjenta = -1;
    QString NazwaPacjenta;
    bool DlaNfz = true;
    QString PierwszyNumer;
};

/// The first failure of the window's checks in their order, empty when the choices pass; `od` and `do_`
/// get the period (invalid: not given) when the dates pass. A ticked "Tylko wybrane stanowisko" with
/// nothing chosen in its list is refused ("Wybierz stanowisko z listy!").
QString SprawdzZestawienie(const KontrolkiZestawienia& k, const QDate& dzisiaj, QDate& od, QDate& do_);

/// The station selector: the chosen station, -2 per station, -1 all; -3 per referring unit wins.
int ZakresStanowiskZKontrolek(const KontrolkiZestawienia& k);
/// -1 any; the list position, "Zapłacona" giving 4.
int StatusZKontrolek(const KontrolkiZestawienia& k);
/// 1 except for the grouped kind, which gives its field's code.
int KodGrupowaniaZKontrolek(const KontrolkiZestawienia& k);
/// The title printed: "Tytuł zestawienia" when not empty (blanks count), else the default of the kind.
QString TytulZestawienia(const KontrolkiZestawienia& k);

/// The request of a checked period (see SprawdzZestawienie): everything the builders read.
ZadanieZestawienia ZadanieZKontrolek(const KontrolkiZestawienia& k, const QDate& od, const QDate& do_);

enum class Budowniczy { Recepty, CzasLeczenia, Procedury, Wizyty, Rezerwacje };
Budowniczy BudowniczyZestawienia(const KontrolkiZestawienia& k);

/// "Eksport do CSV" shows for the list kind in mode 1 and for the treatment-time summary where it shows
/// (mode 3), also when the window is activated again with either still chosen.
bool EksportCSVWidoczny(const KontrolkiZestawienia& k);

}  // namespace mir::statystyki
