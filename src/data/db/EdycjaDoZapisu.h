#pragma once
// A row edited in a form until it is saved or the user gives up, on a file several stations write. What the user
// typed is never dropped because a save did not go through: a failed write opens the form again with it, and a
// save refused for another station's change opens it again over the row as it is now, the fields the user left
// taking the row's values (mir::ScalPoleZWierszemTeraz), so that saving again applies just the user's change.
// Every window that saves a row this way goes through here.
#include <optional>
#include <utility>

namespace mir {

/// How one save of a form ended; the save has told the user why it did not go through.
enum class WynikZapisu {
    Zapisano,        ///< saved
    Blad,            ///< the write failed (a text too long for its column, a locked file): the form opens again
    InneStanowisko,  ///< another station changed a field the user changed too: merged with the row now, again
    Usuniety,        ///< the row is gone: the edit ends
    Koniec,          ///< not saved, and not to be tried again from this form (the row may no longer be edited
                     ///< here, or the window ends the edit on a failed write): the edit ends
};

/// Shows the form (`edytuj`, false when the user gives up) and saves it (`zapisz(pokazane)`, measuring what the
/// form holds against `pokazane`, the row as the form showed it) until saved. After a refusal for another
/// station's change `czytajTeraz()` gives the row as it is now in the form's terms (none when it is gone or
/// cannot be read), `scal(pokazane, teraz)` merges it into what the form holds, and the next save is measured
/// against that row. A row gone at that point ends the edit, unless `gdyUsuniety(pokazane)` saves it otherwise
/// (e.g. adds it again): its outcome is then taken as a save's, a refusal ending the edit. True when saved.
template <class Pola, class Edytuj, class Zapisz, class CzytajTeraz, class Scal, class GdyUsuniety>
bool EdytujDoZapisu(Pola pokazane, Edytuj&& edytuj, Zapisz&& zapisz, CzytajTeraz&& czytajTeraz, Scal&& scal,
                    GdyUsuniety&& gdyUsuniety)
{
    while (edytuj()) {
        WynikZapisu w = zapisz(std::as_const(pokazane));
        if (w == WynikZapisu::InneStanowisko) {
            std::optional<Pola> teraz = czytajTeraz();
            if (teraz) {
                scal(std::as_const(pokazane), std::as_const(*teraz));
                pokazane = std::move(*teraz);
                continue;
            }
            w = gdyUsuniety(std::as_const(pokazane));
        }
        if (w == WynikZapisu::Zapisano)
            return true;
        if (w != WynikZapisu::Blad)
            return false;
    }
    return false;
}

template <class Pola, class Edytuj, class Zapisz, class CzytajTeraz, class Scal>
bool EdytujDoZapisu(Pola pokazane, Edytuj&& edytuj, Zapisz&& zapisz, CzytajTeraz&& czytajTeraz, Scal&& scal)
{
    return EdytujDoZapisu(std::move(pokazane), edytuj, zapisz, czytajTeraz, scal,
                          [](const Pola&) { return WynikZapisu::Usuniety; });
}

}  // namespace mir
