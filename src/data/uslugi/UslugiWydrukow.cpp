#include "data/uslugi/UslugiWydrukow.h"

#include "data/widgets/OknoPracy.h"
#include "data/widgets/TWaitCursor.h"

namespace uslugi {

void WydrukujZestawienie(TFormCreateWydruk& f, const std::function<void()>& buduj, bool rosnacy, bool doPliku)
{
    {
        TWaitCursor czekaj;
        mir::OknoPracy praca(QStringLiteral("Trwa przygotowanie zestawienia. Proszę czekać..."));
        const auto podglad = rosnacy && !doPliku ? f.PodgladPodczasBudowy() : nullptr;
        buduj();
        // Whichever way it was to go out, a half would be held for a later printout.
        if (praca.Przerwano()) {
            f.BezDokumentu();
            return;
        }
    }
    // The flag must not outlive this report, whatever the output routine does.
    struct Flaga {
        bool& f;
        ~Flaga() { f = false; }
    } bezPacjenta{f.BezPacjenta};
    f.BezPacjenta = true;
    f.PodgladWydruku(doPliku, QString(), -1, true, false);
}

}  // namespace uslugi
