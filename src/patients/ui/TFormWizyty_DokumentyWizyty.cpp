// Documents of the current patient and visit that the visit window fills and hands to this window. Those
// whose dialogs are not in the program yet say so; the occupational-medicine documents are shown and printed.
#include "patients/ui/TFormWizyty.h"

#include "data/MirovelBazaModule.h"
#include "data/PytaniaIKomunikaty.h"
#include "data/TADOQuery.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiFormularzy.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "shell/StronyWWW.h"

namespace {

// Looks up one column of the current patient row by name. A missing data module, a closed or empty
// query, or an unknown column all give an empty string, so callers can fill window fields without
// checking first.
QString PolePacjenta(const char* nazwa)
{
    if (!MirDM || !MirDM->ADOQPacjenci.Active() || MirDM->ADOQPacjenci.IsEmpty())
        return QString();
    mir::TADOQuery& q = MirDM->ADOQPacjenci;
    mir::TField* f = q.FindField(QString::fromLatin1(nazwa));
    return f ? f->AsString() : QString();
}

/// The builder of an occupational-medicine document kind; false for a kind without one.
bool ZbudujDokumentMedycynyPracy(uslugi::TFormCreateWydruk& f, int rodzaj)
{
    switch (rodzaj) {
    case 1: f.PrzygotujOrzeczenieKierowcy(); return true;
    case 2: f.PrzygotujOrzeczenieOkresowe(); return true;
    case 3: f.PrzygotujZaswiadczenieSanitarne(); return true;
    case 4: f.PrzygotujOrzeczenieNegatywne(); return true;
    case 5: f.PrzygotujSkierowanieNaBadania(); return true;
    // Kinds 6 and 60 share one builder, as do 9 and 109. Only the builder is shared: the window
    // still receives the original tag through UstawRodzajDokumentu.
    case 6:
    case 60: f.PrzygotujZaswiadczenieOL9N14(); return true;
    case 7: f.PrzygotujSkierowanieSzpitalPsychiatryczny(); return true;
    case 8: f.PrzygotujOrzeczenieEpidemiologiczne(); return true;
    case 9:
    case 109: f.PrzygotujSkierowanieFizjoterapia(); return true;
    // False ends the print loop in Orzeczenielekarskie1Click, so a new kind needs a case here
    // before it can be previewed.
    default: return false;
    }
}

}  // namespace

void TFormWizyty::doszpitala1Click() { K().Pokaz(mir::TekstModulNiedostepny()); }
void TFormWizyty::nabadanieTKtrybambulatoryjny1Click() { K().Pokaz(mir::TekstModulNiedostepny()); }
void TFormWizyty::Zawiadczenielekarskieoglne1Click() { K().Pokaz(mir::TekstModulNiedostepny()); }
void TFormWizyty::dolaboratorium1Click() { K().Pokaz(mir::TekstModulNiedostepny()); }
void TFormWizyty::kartabadaniahistopatologicznego1Click() { K().Pokaz(mir::TekstModulNiedostepny()); }
void TFormWizyty::Wynikkonsultacjispecjalistycznej1Click() { K().Pokaz(mir::TekstModulNiedostepny()); }
void TFormWizyty::ZLECENIENAZAOPATRZENIEWWYROBYMEDYCZNE1Click() { K().Pokaz(mir::TekstModulNiedostepny()); }
void TFormWizyty::ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1Click() { K().Pokaz(mir::TekstModulNiedostepny()); }
void TFormWizyty::DrukujDokumentZSzablonu(int, int, const QString&, const QString&, int)
{
    K().Pokaz(mir::TekstModulNiedostepny());
}
void TFormWizyty::zszablonu1Click() { K().Pokaz(mir::TekstModulNiedostepny()); }

// Holds the text for the next Orzeczenielekarskie1Click, which uses it once and then clears it.
// Set it before each opening that should show a diagnosis.
void TFormWizyty::UstawRozpoznanieWstepne(const QString& tekst) { RozpoznanieWstepne = tekst; }

void TFormWizyty::Orzeczenielekarskie1Click(int tag)
{
    UslugiFormularzy* formularze = RejestrUslug().formularze;
    UslugiWydrukow* wydruki = RejestrUslug().wydruki;
    // Both services are needed, one for the window and one for the printout. Leaving here keeps
    // RozpoznanieWstepne stored for a later call.
    if (!formularze || !wydruki) {
        K().Pokaz(mir::TekstModulNiedostepny());
        return;
    }
    uslugi::TFormMedycynaPracy& f = formularze->FormMedycynaPracy();
    f.UstawTekst(QStringLiteral("AdvEditPacjentPacjentImie"), PolePacjenta("imie"));
    f.UstawTekst(QStringLiteral("AdvEditPacjentPacjentNazwisko"), PolePacjenta("nazwisko"));
    f.UstawTekst(QStringLiteral("AdvEditAdrKod"), PolePacjenta("kodpocztowy"));
    f.UstawTekst(QStringLiteral("AdvEditAdrMsc"), PolePacjenta("adres"));
    f.UstawTekst(QStringLiteral("AdvEditAdrUlica"), PolePacjenta("ulica"));
    f.UstawTekst(QStringLiteral("AdvEditAdrUlicaNr"), PolePacjenta("UlicaNumer").trimmed());
    f.UstawTekst(QStringLiteral("AdvEditPESEL"), PolePacjenta("pesel"));
    f.UstawTekst(QStringLiteral("AdvEditPacjentPacjentDataUr"), PolePacjenta("dataurodzenia"));
    f.UstawRodzajDokumentu(tag, true);
    f.UstawTekst(QStringLiteral("MemoRozpoznanieWstepne"), RozpoznanieWstepne);
    f.UstawTekst(QStringLiteral("MemoZSZCP"), RozpoznanieWstepne);
    // Cleared once copied into both memo fields, so the next opening does not inherit this
    // diagnosis.
    RozpoznanieWstepne.clear();
    uslugi::TFormCreateWydruk& druk = wydruki->FormCreateWydruk();
    // Result 1 prints and then shows the same window again without refilling it; any other result
    // ends the loop. With tag 3, accepting twice and then closing gives two previews.
    while (f.ShowModal() == 1) {
        // The same print form serves every pass, so footer entries from the previous one are
        // dropped before building.
        druk.ListaStopka.clear();
        // A tag without a builder, such as 10, stops after the first acceptance with no preview.
        if (!ZbudujDokumentMedycynyPracy(druk, tag))
            break;
        druk.PodgladWydruku(false, QString(), -1, true, false);
    }
    // Reached however the loop ends, but not after the early return above.
    f.UstawZachowajRozpoznanie(false);
}
