#pragma once
// The e-health settings of a work station: the fixed lists of the editor's "Zdarzenia Medyczne" page, the
// form text kept in STANOWISKA.ZMUstawienia (18 named items), and which of the page's controls are enabled.
#include <QtCore/QStringList>

#include "data/raport/RaportForm.h"
#include "shell/EdycjaStanowiska.h"

namespace mir {

/// "Podmiot" (AdvComboBoxWystawca): index 0 "wybierz z listy" means none chosen.
const QStringList& ListaWystawcowZM();
/// "Domyślny typ ZM" (ZMTypZdarzenia).
const QStringList& ListaTypowZdarzenZM();
/// "Rola" (ZMNumerPWZGrupa): index 0 "wybierz" means none chosen.
const QStringList& ListaRolZM();
/// "Zawód medyczny" (ZMZawodMedyczny): 36 professions (code, blank, name) and one empty entry.
const QStringList& ListaZawodowMedycznych();
/// "Izba praktyki" (izba_praktyki): the 69 chambers, code + "-Numery wpisów " + name, in their stored order.
const QStringList& ListaIzbPraktyki();

/// Index of "11 lekarz" in ListaZawodowMedycznych.
constexpr int ZawodLekarz = 9;

/// Appends the page's 18 items (17 when "Platforma integracyjna" is off) to `form`, values trimmed.
void ZapiszUstawieniaZM(RaportForm& form, const DaneStanowiska& d);
/// Sets the page's values from `form`; keys that are missing or empty take the defaults, or keep what `d`
/// holds for ZMNumerPWZ, ZMNumerPWZGrupa, LETyp and EditLekarz.
void WczytajUstawieniaZM(const RaportForm& form, DaneStanowiska& d);

/// Enabled and visible states of the page's controls.
struct StanKontrolekZM {
    bool Raportuj = false;       ///< ZMNumerPWZ, AdvComboBoxWystawca, ZMZawodMedyczny, ZMNumerPWZGrupa
    bool PodmiotWybrany = false; ///< OID, register book, place code, chamber, platform, certificates
    bool IzbaWidoczna = false;   ///< izba_praktyki shown ("Praktyka lekarska")
};
StanKontrolekZM StanZM(bool raportuj, int wystawca);

/// The HTML of "Sprawdź certyfikaty": the TLS and WSS validity texts and the note about certificates made
/// by other generators.
QString RaportCertyfikatow(const QString& tekstTLS, const QString& tekstWSS);

}  // namespace mir
