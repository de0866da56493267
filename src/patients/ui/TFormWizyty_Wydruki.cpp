// The office window's printouts made without an entry form.
#include "patients/ui/TFormWizyty.h"

#include "data/MirovelBazaModule.h"
#include "data/Pliki.h"
#include "data/PytaniaIKomunikaty.h"
#include "data/RekordyPacjenta.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "print/PlikListu.h"

void TFormWizyty::Listownik1Click()
{
    UslugiWydrukow* wydruki = RejestrUslug().wydruki;
    if (!wydruki || !MirDM || !MirDM->ADOQPacjenci.Active() || MirDM->ADOQPacjenci.IsEmpty())
        return;
    TMirDM& dm = *MirDM;
    uslugi::TFormCreateWydruk& forma = wydruki->FormCreateWydruk();
    forma.PrzygotujListownik(NazwiskoImiePacjenta(dm, false),
                             dm.ADOQPacjenci.FieldByName(QStringLiteral("pesel")).AsString(),
                             AdresPacjenta(dm, dm.ADOQPacjenci, true, true));
    QString blad;
    const QString plik = mir::druk::NowyPlikListu(FolderDokumentow.isEmpty() ? FolderProgramu() : FolderDokumentow, {}, &blad);
    if (plik.isEmpty()) {
        K().Pokaz(blad);
        return;
    }
    forma.ZapiszRTFIOtworz(plik);
}
