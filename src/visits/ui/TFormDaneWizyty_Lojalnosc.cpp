// The visit window: loyalty points of the visit posted to the patient's card.
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "print/TFormCreateWydruk.h"
#include "visits/RegulyWizyty.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>

// Posts the visit's points to the patient's card through the card window, or only opens that
// window when the sender is SpeedButtonKarta. True means the points count as settled: posted,
// already posted that day, zero, or no card to post to. A failed posting gives false, and so does
// viewing an existing card. The window comes from the service registry and is switched into visit
// mode, so each exit after UstawZWizyty(true) has to switch it back.
bool TFormDaneWizyty::ZmianaSaldaKArty(QObject* sender)
{
    UslugiPacjentow* pacjenci = RejestrUslug().pacjenci;
    uslugi::TFormKartaStalego& karta = pacjenci->FormKartaStalego();
    bool ksieguj = sender != SpeedButtonKarta;

    QString nazwa;
    const int idPacjenta = IdPacjenta();
    if (idPacjenta != -1)
        nazwa = MirDM->ADOQPacjenci.FieldByName(QStringLiteral("NAZWISKO")).AsString() + QLatin1Char(' ')
                + MirDM->ADOQPacjenci.FieldByName(QStringLiteral("IMIE")).AsString();
    if (idPacjenta == -1 || !karta.UstawPacjenta(idPacjenta, nazwa, false)) {
        K().Pokaz(QStringLiteral("Brak karty dla wybranego pacjenta!"));
        // Nothing can ever be posted without a card, so the points count as settled.
        return true;
    }

    FormCreateWydruk().IdWizytyDokumentacji = -1;
    FormCreateWydruk().IdPacjentaDokumentacji = -1;
    karta.UstawZWizyty(true);

    const DaneWizyty d = DaneZKontrolek();
    // Viewing passes 0 points and skips the zero check below. The amount may be negative: anything
    // under 1 is worded as points taken off.
    const int punkty = ksieguj ? PunktyDoZaksiegowania(d.LiczbaPunktow, PunktyWizyty) : 0;
    if (ksieguj && punkty == 0) {
        K().Pokaz(QStringLiteral("Liczba punktów jest równa zero!"));
        karta.UstawZWizyty(false);
        return true;
    }

    uslugi::TFormKartaStalego::DaneWizytyKarty dk;
    dk.Koszt = d.Koszt;
    dk.Punkty = punkty;
    dk.Osoba = ListaWszystkichStanowisk.NazwaLekarza(IdStanowiskaWizyty(), false);
    dk.Kod = d.Nazwa;
    dk.Data = DateTimePicker1->date();
    dk.DataTekst = dk.Data.toString(QStringLiteral("dd-MM-yyyy"));
    // The visit's data and the duplicate check have to be set before WczytajKarte runs, and
    // Duplikat is asked only afterwards. The check is on just for that one load.
    karta.UstawDaneWizyty(dk);
    karta.UstawSprawdzanieDuplikatu(ksieguj);
    karta.WczytajKarte(QString(), false);
    karta.UstawSprawdzanieDuplikatu(false);

    bool zaksiegowano = false;
    if (ksieguj && karta.Duplikat()) {
        K().Pokaz(punkty >= 1 ? QStringLiteral("Punkty zostały już dodane w tym dniu!")
                              : QStringLiteral("Punkty zostały już odjęte w tym dniu!"));
        // The card already holds such a posting; the user settles it in the card window.
        ksieguj = false;
        zaksiegowano = true;
    }
    // With a duplicate found, ksieguj is already false, so control goes to the card window and
    // nothing is posted a second time.
    if (ksieguj) {
        zaksiegowano = karta.DodajPunktyWizyty();
        if (zaksiegowano)
            K().Pokaz(punkty >= 1 ? QStringLiteral("Punkty zostały dodane!") : QStringLiteral("Punkty zostały odjęte!"));
        else
            K().Pokaz(QStringLiteral("Wystąpił błąd podczas dodawania/odejmowania punktów!"));
    } else {
        karta.ShowModal();
    }
    karta.UstawZWizyty(false);
    return zaksiegowano;
}

void TFormDaneWizyty::AdvEditLiczbaPunktowEnter(QObject*) {}

void TFormDaneWizyty::AdvEditLiczbaPunktowExit(QObject*) {}
