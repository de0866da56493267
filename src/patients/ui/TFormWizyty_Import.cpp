// The office window's import of the visits of another database file of the program. Its menu item stays
// hidden; the handler runs where a caller invokes it.
#include "patients/ui/TFormWizyty.h"

#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "patients/ImportZInnejBazy.h"

#include <QtGui/QAction>
#include <QtWidgets/QFileDialog>

void TFormWizyty::PolaczImport()
{
    connect(ImportzMDB1, &QAction::triggered, this, &TFormWizyty::ImportzMDB1Click);
}

int TFormWizyty::ZnajdzLubDodajPacjenta(int idZrodla, QString* blad)
{
    if (!MirDM)
        return -1;
    return ZnajdzLubDodajPacjentaImportu(*MirDM, idZrodla, RaportImportu, blad);
}

void TFormWizyty::ImportzMDB1Click()
{
    if (!MirDM)
        return;
    const QString plik = WyborBazyImportu
                             ? WyborBazyImportu()
                             : QFileDialog::getOpenFileName(this, ImportzMDB1->text(), QString(),
                                                            QStringLiteral("Baza danych (*.db)"));
    if (plik.isEmpty())
        return;
    RaportImportu.clear();
    const WynikImportu w = ImportujZInnejBazy(
        *MirDM, plik, [this](int idZrodla, QString* blad) { return ZnajdzLubDodajPacjenta(idZrodla, blad); });
    if (!w.Otwarto) {
        K().Pokaz(QStringLiteral("Nie można otworzyć pliku: ") + plik);
    } else if (!w.Zakonczono) {
        // The visit being copied left nothing behind; those before it stay.
        K().Pokaz(w.Blad);
    } else {
        K().Pokaz(RaportImportu.join(QLatin1Char('\n')));
    }
    RaportImportu.clear();
}
