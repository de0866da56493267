// Office window: the patient list's CSV export and the PDF files import.
#include "patients/ui/TFormWizyty.h"
#include "patients/ui/TFormWizyty_Wspolne.h"

#include <QtWidgets/QPushButton>

#include "data/db/MirovelBazaModule.h"
#include "data/widgets/Kontrolki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/db/TADOQuery.h"
#include "patients/EksportListyPacjentow.h"
#include "patients/ImportCSV.h"
#include "patients/ui/Importcsv.h"
#include "shell/ui/Okna.h"

void TFormWizyty::PolaczEksportIImport()
{
    connect(ImiNazwiskoRozpozanaOpispacjenta1, &QAction::triggered, this,
            &TFormWizyty::ImiNazwiskoRozpozanaOpispacjenta1Click);
    connect(ImportujplikiPDF1, &QAction::triggered, this, &TFormWizyty::ImportujplikiPDF1Click);
}

void TFormWizyty::ImiNazwiskoRozpozanaOpispacjenta1Click()
{
    if (!MirDM)
        return;
    const QString plik = WybierzPlikEksportuCSV(this, PlikEksportuCSV);
    if (plik.isEmpty())
        return;
    // Exactly the rows of the current search: its SQL with the values it was opened with (a list another
    // window opened with SQL of its own has none).
    mir::TADOQuery& lista = MirDM->ADOQPacjenci;
    const QString sql = lista.SQL();
    const QVariantList parametry = sql == m_sqlListy ? m_parametryLiczby : QVariantList();
    QString blad;
    if (!mir::eksport::EksportujListePacjentowCSV(MirDM->ADOBazaMirovel, sql, parametry, plik, &blad)) {
        mir::PokazBladKrytyczny(this, blad);
        return;
    }
    K().Pokaz(QStringLiteral("Eksport został wykonany do pliku: [") + plik + QLatin1Char(']'));
}

void TFormWizyty::ImportzCSV1Click()
{
    if (!MirDM)
        return;
    mir::import::OtworzImportCSV(*MirDM, Okno<TFormImportCSV>());
    // The import listed every patient; the window's own search shows its list again.
    Szukaj(SpeedButton1);
}

void TFormWizyty::ImportujplikiPDF1Click()
{
    TFormImportCSV& okno = Okno<TFormImportCSV>();
    okno.IdStanowiska = IdStanowiska;
    okno.Tryb = 2;
    okno.ShowModal();
    Szukaj(SpeedButton1);
}
