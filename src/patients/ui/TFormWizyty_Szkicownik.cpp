// The office window's road to the sketch pad.
#include "patients/ui/TFormWizyty.h"

#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/db/TADOQuery.h"
#include "patients/ui/TFormSzkicownik.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"

void TFormWizyty::Szkicownik1Click()
{
    if (!MirDM || !MirDM->ADOQPacjenci.Active() || MirDM->ADOQPacjenci.IsEmpty())
        return;
    // The sketch prints through the document form, which takes the station's footer from here.
    UstawStopkeWydruku();
    TFormSzkicownik& szkic = Okno<TFormSzkicownik>();
    szkic.NazwiskoPacjenta = NazwiskoImiePacjenta(*MirDM, false);
    szkic.PlikPodkladu = Ust.PlikSzkicu;
    szkic.Przygotuj();
    szkic.ShowModal();
}
