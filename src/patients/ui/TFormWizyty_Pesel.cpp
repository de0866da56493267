// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The office window's maintenance of the patient table: the list of repeated PESEL numbers, merging the
// patients who share the current patient's PESEL into it, deleting the imported patients and copying the
// documents linked to no visit aside.
#include "patients/ui/TFormWizyty.h"

#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/ui/Upytanie.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "patients/ScalaniePacjentow.h"
#include "patients/ui/TFormWizyty_Wspolne.h"
#include "shell/Globalne.h"
#include "shell/ui/Okna.h"

#include <QtGui/QAction>
#include <QtWidgets/QPushButton>

using namespace wizyty_okno;

void TFormWizyty::PolaczPesel()
{
    connect(ZcaldowybranegopacjentainnychpacjentwotymsamymnumerzePESEL1, &QAction::triggered, this,
            &TFormWizyty::ZcaldowybranegopacjentainnychpacjentwotymsamymnumerzePESEL1Click);
    connect(ListapowtrzonychnumerwPESEL2, &QAction::triggered, this, &TFormWizyty::ListapowtrzonychnumerwPESEL2Click);
    connect(ListapowtrzonychnumerwPESEL1, &QAction::triggered, this, &TFormWizyty::ListapowtrzonychnumerwPESEL1Click);
    connect(Usuwszystkichzaimportowanychpacjentw1, &QAction::triggered, this,
            &TFormWizyty::Usuwszystkichzaimportowanychpacjentw1Click);
}

void TFormWizyty::ZcaldowybranegopacjentainnychpacjentwotymsamymnumerzePESEL1Click()
{
    if (!JestPacjent()) {
        K().Pokaz(QStringLiteral("Nie wybrano pacjenta!"));
        return;
    }
    const QString pesel = PolePacjenta("pesel");
    const QString nazwa = PolePacjenta("NAZWISKO") + QLatin1Char(' ') + PolePacjenta("IMIE");
    // Only the length counts: a merge of numbers that fail the checksum is still a merge of equal numbers.
    if (pesel.size() != 11) {
        K().Pokaz(QStringLiteral("Numer PESEL musi być wypełniony i zawierać 11 znaków!"));
        return;
    }
    const int cel = PolePacjenta("IDKARTY").toInt();
    QList<int> inni;
    QString blad;
    // A look-up that fails says so: it must not read as "nobody else has this number".
    if (!InniPacjenciOPeselu(MirDM->ADOBazaMirovel, pesel, cel, inni, &blad)) {
        K().Pokaz(blad);
        return;
    }
    if (inni.isEmpty()) {
        K().Pokaz(QStringLiteral("W bazie danych nie ma innych pacjentów o numerze PESEL [") + pesel +
                  QStringLiteral("]!"));
        return;
    }
    const QString pytanie = QStringLiteral("W bazie danych są inne osoby o tym samym numerze PESEL [") +
                            QString::number(inni.size()) + QStringLiteral("]. Czy scalić je do wybranej osoby?");
    if (!(ZapytajUsun ? ZapytajUsun(pytanie) : Okno<TFormPytanie>().Zapytaj(pytanie)))
        return;
    const WynikScalania w =
        ScalPacjentow(MirDM->ADOBazaMirovel, cel, nazwa, inni, [this](const QString& k) { K().Pokaz(k); }, pesel);
    if (w.Wszyscy)
        K().Pokaz(QStringLiteral("Scalanie zakończyło się sukcesem."));
    // A merge refused for a change elsewhere shows the list as it is now too.
    if (w.Scalonych > 0 || w.ZmianyObok)
        Szukaj(SpeedButton1);
}

void TFormWizyty::ListapowtrzonychnumerwPESEL2Click()
{
    DrukujZestawienie(
        [](uslugi::TFormCreateWydruk& f) { f.PrzygotujPowtorzonePesel(QStringLiteral("Lista powtórzonych numerów PESEL")); });
}

void TFormWizyty::ListapowtrzonychnumerwPESEL1Click()
{
    DrukujZestawienie(
        [](uslugi::TFormCreateWydruk& f) { f.PrzygotujPowtorzonePesel(QStringLiteral("Lista powtórzonych numerów PESEL")); },
        true);
}

void TFormWizyty::Usuwszystkichzaimportowanychpacjentw1Click()
{
    if (!MirDM)
        return;
    mir::DbConnection& db = MirDM->ADOBazaMirovel;
    const int liczba = LiczbaZaimportowanychPacjentow(db);
    if (liczba < 0) {
        K().Pokaz(QStringLiteral("Nie udało się usunąć zaimportowanych pacjentów."));
        return;
    }
    if (liczba > 0) {
        const QString pytanie = QStringLiteral("Czy usunąć wszystkich zaimportowanych pacjentów [") +
                                QString::number(liczba) + QStringLiteral("] wraz z ich wizytami?");
        if (!(ZapytajUsun ? ZapytajUsun(pytanie) : Okno<TFormPytanie>().Zapytaj(pytanie)))
            return;
        if (!UsunZaimportowanychPacjentow(db)) {
            K().Pokaz(QStringLiteral("Nie udało się usunąć zaimportowanych pacjentów."));
            return;
        }
    }
    Szukaj(SpeedButton1);
}

void TFormWizyty::Usubdnewpisy1Click()
{
    if (MirDM)
        KopiujNiepowiazaneDokumenty(MirDM->ADOBazaMirovel, FolderDanych);
}
