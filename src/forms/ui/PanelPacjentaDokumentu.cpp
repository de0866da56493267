/*
 * Builds the patient group with its fields in a two-column grid and hands back pointers to them.
 * The group gets `okno` as its parent; placing it in a layout and filling the fields are left to
 * the caller.
 */
#include "forms/ui/PanelPacjentaDokumentu.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>

#include "forms/ui/TFormMedycynaPracy_Wspolne.h"

namespace dokumenty {

PanelPacjentaDokumentu UtworzPanelPacjentaDokumentu(QWidget* okno, bool telefon)
{
    using namespace medycyna;
    PanelPacjentaDokumentu p;
    p.Grupa = Nazwany(new QGroupBox(QStringLiteral("  Dane pacjenta  "), okno), "GroupBoxPacjent");
    auto* g = new QGridLayout(p.Grupa);
    p.Nazwa = Edycja("AdvEditPacjentPacjentNazwa");
    p.Pesel = Edycja("AdvEditPacjentPESEL");
    p.Adres = Edycja("AdvEditPacjentPacjentAdres");
    g->addWidget(ZPodpisem(QStringLiteral("Nazwisko i imię"), p.Nazwa), 0, 0);
    g->addWidget(ZPodpisem(QStringLiteral("PESEL"), p.Pesel), 0, 1);
    if (telefon) {
        p.Telefon = Edycja("AdvEditNazwaTELEFON");
        g->addWidget(ZPodpisem(QStringLiteral("Adres zamieszkania"), p.Adres), 1, 0);
        g->addWidget(ZPodpisem(QStringLiteral("Telefon"), p.Telefon), 1, 1);
    } else {
        // Without the phone the address spans both columns and p.Telefon stays null, so callers
        // must test it before use.
        g->addWidget(ZPodpisem(QStringLiteral("Adres zamieszkania"), p.Adres), 1, 0, 1, 2);
    }
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 1);
    return p;
}

}  // namespace dokumenty
