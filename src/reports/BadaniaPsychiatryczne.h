#pragma once
// The psychiatric first-visit and follow-up reports and the psychological first-visit report, composed from
// the wizard's snapshot into the document form's body, and at the same time the short result lines the
// wizard's caller adds to the visit description. A builder never prints or shows anything.
#include "data/uslugi/MigawkaFormularza.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class TFormCreateWydruk;

namespace mir::raporty {

/// "Tak" for a ticked box, else "Nie".
QString TakNie(bool zaznaczona);

/// "Badanie psychiatryczne": the sixteen sections of the first-visit wizard. `wyniki` is emptied first and
/// then holds the result lines in section order.
void PrzygotujBadaniePsychiatryczne(TFormCreateWydruk& forma, const uslugi::MigawkaFormularza& wywiad,
                                    const QString& pacjent, const QString& dataUrodzenia, const QString& dataBadania,
                                    QStringList& wyniki);
/// "Badanie psychiatryczne - kolejna wizyta": the eight sections of the follow-up wizard.
void PrzygotujBadaniePsychiatryczneKolejne(TFormCreateWydruk& forma, const uslugi::MigawkaFormularza& wywiad,
                                           const QString& pacjent, const QString& dataUrodzenia,
                                           const QString& dataBadania, QStringList& wyniki);
/// "Badanie psychologiczne": the five sections of the psychological wizard.
void PrzygotujBadaniePsychologiczne(TFormCreateWydruk& forma, const uslugi::MigawkaFormularza& wywiad,
                                    const QString& pacjent, const QString& dataUrodzenia, const QString& dataBadania,
                                    QStringList& wyniki);

}  // namespace mir::raporty
