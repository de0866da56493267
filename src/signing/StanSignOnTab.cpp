/*
 * Drives one document through a signing request: sending it to a device, polling, cancelling or
 * deleting, fetching the signed copy and attaching it to the patient's documentation. Przygotuj
 * fills the state and the first Aktywacja sends; after that SprawdzStatus moves the request on,
 * and PobierzPodpisany or one of the ending operations closes it. The client's IdZadania is the
 * shared mark of a request still open, so the buttons, the hide option, the device change and the
 * close guard depend on when it is cleared. Results reach the window through public fields, and
 * messages and questions go through the message object.
 */
#include "signing/StanSignOnTab.h"

#include "data/util/Teksty.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "signing/PodpisPdf.h"
#include "signing/UnitSignOnTabApi.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {
const QString kUwaga = QStringLiteral("Uwaga");
// Shared by TekstStatusu and WyslijDokument, so a request just sent reads the same as one the
// service reports as pending.
const QString kWTrakcie = QStringLiteral("w trakcie");
}  // namespace

StanSignOnTab::StanSignOnTab(TFormSignTab& klient, mir::PytaniaIKomunikaty* komunikaty)
    : klient_(klient), komunikaty_(komunikaty)
{
}

QString StanSignOnTab::TekstStatusu(const QString& status)
{
    if (status == QLatin1String("signed"))
        return QStringLiteral("podpisany");
    if (status == QLatin1String("pending"))
        return kWTrakcie;
    if (status == QLatin1String("canceled"))
        return QStringLiteral("anulowany");
    // The service's own word, as it sent it: a status of megabytes shows as its start.
    return mir::TekstDoKomunikatu(status);
}

void StanSignOnTab::Pokaz(const QString& tekst) { mir::KomunikatyLubOkienne(komunikaty_).Pokaz(tekst); }

bool StanSignOnTab::Zapytaj(const QString& pytanie) { return mir::KomunikatyLubOkienne(komunikaty_).ZapytajTak(kUwaga, pytanie); }

void StanSignOnTab::Przygotuj(const QString& plikPdf, const QString& nazwa, const QString& plikDoWyslania,
                              const QRect& ramka, int stronaRamki, const QVector<SignField>& pola)
{
    UkryjOkno = false;
    ZmianaUrzadzenia = false;
    ZapisanoWDokumentacji = false;
    Adnotacja.clear();
    SprawdzWlaczony = true;
    AnulujWlaczony = true;
    PodpisanyWidoczny = false;
    PlikPdf = plikPdf;
    const QFileInfo fi(plikPdf);
    // Only the last extension is replaced: "umowa.pdf" has 9 characters and a suffix of 3, so
    // left(5) gives "umowa" and the result is "umowa_signed.pdf". With no suffix there is no dot
    // to cut, and the whole name is kept.
    PlikPodpisany = fi.suffix().isEmpty() ? plikPdf + QStringLiteral("_signed.pdf")
                                          : plikPdf.left(plikPdf.size() - fi.suffix().size() - 1) + QStringLiteral("_signed.pdf");
    NazwaDokumentu = nazwa;
    PlikDoWyslania = plikDoWyslania;
    ProstokatRamki = ramka;
    StronaRamki = stronaRamki;
    Pola = pola;
    // Nothing is sent here; the next Aktywacja does it, once.
    WyslijPrzyAktywacji = true;
    PokazUrzadzenie();
    OdswiezUkrywanie();
}

// A signed request still counts as active until its copy is stored or the request is deleted,
// because only clearing the id ends it.
bool StanSignOnTab::JestAktywneZadanie() const { return !klient_.IdZadania.isEmpty(); }

void StanSignOnTab::Aktywacja()
{
    if (WyslijPrzyAktywacji) {
        // Cleared before the send, so that an activation arriving while WyslijDokument shows a
        // message does not send the document a second time.
        WyslijPrzyAktywacji = false;
        WyslijDokument();
    }
    OdswiezUkrywanie();
}

bool StanSignOnTab::WyslijDokument()
{
    // Both buttons go off first, so the early return for a missing device leaves them off; they
    // come back only once a request id exists.
    SprawdzWlaczony = false;
    AnulujWlaczony = false;
    ZapisanoWDokumentacji = false;
    Adnotacja.clear();
    Status.clear();
    // Read again at each send, so a device changed in the settings since the last one is used.
    // Without the callback the last known pair stays.
    if (CzytajUrzadzenie)
        std::tie(userName_, userId_) = CzytajUrzadzenie();
    if (userName_.isEmpty()) {
        Pokaz(QStringLiteral("Nie wybrano urządzenia na którym ma być podpisany dokument. Kliknij przycisk Zmień!"));
        Status = QStringLiteral("-");
        return false;
    }
    klient_.UstawUzytkownika(userName_, userId_);
    klient_.UtworzZadaniePodpisu(NazwaDokumentu, PlikDoWyslania, ProstokatRamki, StronaRamki, Pola);
    // The outcome of the send is judged by whether the client now holds a request id.
    const bool aktywne = JestAktywneZadanie();
    SprawdzWlaczony = aktywne;
    AnulujWlaczony = aktywne;
    OdswiezUkrywanie();
    if (!aktywne) {
        Pokaz(QStringLiteral("Nie można wyświetlić dokumentu do podpisu!"));
        return false;
    }
    Status = kWTrakcie;
    return true;
}

void StanSignOnTab::PokazUrzadzenie()
{
    if (CzytajUrzadzenie)
        std::tie(userName_, userId_) = CzytajUrzadzenie();
    Urzadzenie = userName_.isEmpty() ? QStringLiteral("[Nie wybrano urządzenia]") : userName_;
}

void StanSignOnTab::OdswiezUkrywanie() { UkrywanieWlaczone = JestAktywneZadanie(); }

// Leaves the request id alone: SprawdzStatus keeps it after "signed", while the cancelling and
// deleting paths clear it themselves.
void StanSignOnTab::Zakonczone()
{
    SprawdzWlaczony = false;
    AnulujWlaczony = false;
}

void StanSignOnTab::SprawdzStatus()
{
    // A failed query changes nothing, so the last status stays shown and the check can be
    // repeated.
    if (!JestAktywneZadanie() || !klient_.PobierzStatus(klient_.IdZadania))
        return;
    const QString s = klient_.StatusZadania;
    Status = TekstStatusu(s);
    if (s == QLatin1String("signed")) {
        // The id is kept here, so MozeZamknac still asks before a signed but unsaved document is
        // dropped.
        Zakonczone();
        PodpisanyWidoczny = true;
        // The copy is judged as it arrives: "podpisany" only for one whose signature holds.
        if (!klient_.BladDokumentu.isEmpty()) {
            Status = QStringLiteral("podpisany, dokumentu nie sprawdzono");
            Pokaz(klient_.BladDokumentu);
        } else if (klient_.StanPodpisu != mir::StanPodpisuPdf::Podpisany) {
            Status = mir::OpisStanuPodpisu(klient_.StanPodpisu).toLower();
        }
        // Tested by the number of scored fields, not by the sum, so a survey that scored 0 still
        // reports its result.
        if (klient_.LiczbaPunktowanych > 0)
            Pokaz(QStringLiteral("Suma uzyskanych punktów w ankiecie to: ") + QString::number(klient_.SumaPunktow));
    } else if (s == QLatin1String("canceled") || s == QLatin1String("failed")) {
        Zakonczone();
        Pokaz(QStringLiteral("Żądanie podpisu zostało anulowane!"));
        klient_.IdZadania.clear();
    }
    OdswiezUkrywanie();
}

void StanSignOnTab::Anuluj()
{
    // The id is cleared only when the client reports success. After a refusal the request stays
    // active, which PrzygotujZmiane relies on to stop the device change.
    if (JestAktywneZadanie() && klient_.AnulujZadaniePodpisu(klient_.IdZadania)) {
        Zakonczone();
        Status = QStringLiteral("anulowany");
        klient_.IdZadania.clear();
    }
    OdswiezUkrywanie();
}

void StanSignOnTab::Usun()
{
    if (JestAktywneZadanie() && klient_.UsunZadaniePodpisu(klient_.IdZadania)) {
        Zakonczone();
        Status = QStringLiteral("usunięty");
        klient_.IdZadania.clear();
    }
    OdswiezUkrywanie();
}

// Preview and saving share the download and the signature note. Preview returns false even when it
// succeeds, since true would end the window.
bool StanSignOnTab::PobierzPodpisany(bool zapis)
{
    if (!klient_.ZapiszPodpisanyPlik(PlikPodpisany))
        return false;
    // A file whose signature fails its check is kept, never passed off as signed.
    Adnotacja = mir::OpisStanuPodpisu(klient_.StanPodpisu);
    if (!Adnotacja.isEmpty())
        Status = Adnotacja.toLower();
    if (!zapis) {
        if (OtworzPlik)
            OtworzPlik(PlikPodpisany);
        return false;
    }
    // Set before the call because ZapiszWDokumentacji refuses to run without it; taken back on
    // failure so that the close guard still protects the unsaved copy.
    ZapisanoWDokumentacji = true;
    Punktowana = klient_.LiczbaPunktowanych > 0;
    Wynik = klient_.SumaPunktow;
    // The request ends only with the copy safely stored: a failed attach keeps it, and the files, for another
    // try.
    if (ZapiszWDokumentacji() == -1) {
        ZapisanoWDokumentacji = false;
        return false;
    }
    klient_.IdZadania.clear();
    OdswiezUkrywanie();
    if (!Adnotacja.isEmpty())
        Pokaz(QStringLiteral("Dokument wrócił z usługi SignOnTab z adnotacją: ") + Adnotacja
              + QStringLiteral(".\r\nZapisano go w dokumentacji pacjenta z tą adnotacją."));
    return true;
}

int StanSignOnTab::ZapiszWDokumentacji()
{
    if (!ZapisanoWDokumentacji || !DodajDoDokumentacji)
        return -1;
    const int wizyta = IdWizyty == -1 ? -100 : IdWizyty;
    // Title "Ankieta" with a score of 12 and the note "BEZ PODPISU" becomes "Ankieta pkt. 12 [BEZ
    // PODPISU]".
    QString opis = TytulDokumentacji;
    if (Punktowana)
        opis += QStringLiteral(" pkt. ") + QString::number(Wynik);
    if (!Adnotacja.isEmpty())
        opis += QStringLiteral(" [") + Adnotacja + u']';
    return DodajDoDokumentacji(opis, PlikPodpisany, wizyta, IdPacjenta);
}

// ZmianaUrzadzenia blocks a second entry while a change is under way. Each failure after it is set
// resets it; on success it stays set until KoniecZmiany.
bool StanSignOnTab::PrzygotujZmiane()
{
    if (ZmianaUrzadzenia)
        return false;
    ZmianaUrzadzenia = true;
    if (JestAktywneZadanie()) {
        if (!Zapytaj(QStringLiteral("Trwa żądanie podpisania dokumentu aby wysłać na inne urządzenie trzeba je anulować.\r\n\r\n"
                                    "Czy anulować to żądanie?"))) {
            ZmianaUrzadzenia = false;
            return false;
        }
        Anuluj();
        OdswiezUkrywanie();
    }
    // Anuluj may have been refused; offering devices now would allow a second request beside the
    // open one.
    if (JestAktywneZadanie()) {
        ZmianaUrzadzenia = false;
        return false;
    }
    ListaUrzadzen.Wyczysc();
    if (!klient_.PobierzUrzadzenia(ListaUrzadzen)) {
        ZmianaUrzadzenia = false;
        return false;
    }
    if (ListaUrzadzen.Liczba() == 0) {
        Pokaz(QStringLiteral("Brak zdefiniowanych użytkowników!"));
        ZmianaUrzadzenia = false;
        return false;
    }
    return true;
}

// Positions run from 0 to Liczba() - 1, and any other, such as -1 for no choice, is ignored.
void StanSignOnTab::ZmienUrzadzenie(int pozycja)
{
    if (pozycja < 0 || pozycja >= ListaUrzadzen.Liczba())
        return;
    userName_ = ListaUrzadzen.PodajKlucz(pozycja);
    userId_ = ListaUrzadzen.PodajWartosc(pozycja);
    if (ZapiszUrzadzenie)
        ZapiszUrzadzenie(userName_, userId_);
    // Reads the device back through CzytajUrzadzenie, so the choice must be stored first or the
    // old device would replace it.
    PokazUrzadzenie();
    if (Zapytaj(QStringLiteral("Czy wysłać dokument na urządzenie: ") + userName_ + QLatin1Char('?')))
        WyslijDokument();
    OdswiezUkrywanie();
}

void StanSignOnTab::UsunPliki()
{
    QFile::remove(PlikPdf);
    QFile::remove(PlikPodpisany);
}

// Hiding returns at once and keeps the files and the request. A real close deletes the local
// files, after a question if an unsaved request is still open.
bool StanSignOnTab::MozeZamknac()
{
    if (UkryjOkno)
        return true;
    if (!ZapisanoWDokumentacji && JestAktywneZadanie()) {
        const QString s = klient_.StatusZadania;
        if (s == QLatin1String("canceled")) {
            UsunPliki();
            return true;
        }
        // Any status but "signed" is a request still waiting (an unknown text included): it is cancelled, or
        // the window could never be closed.
        const bool podpisany = s == QLatin1String("signed");
        const bool tak = Zapytaj(
            podpisany ? QStringLiteral("Dokument został podpisany ale nie został zapisany w dokumentacji. Czy chcesz go usunąć?")
                      : QStringLiteral("Trwa żądanie podpisania dokumentu, aby zamknąć formularz trzeba je anulować.\r\n\r\n"
                                       "Czy anulować to żądanie?"));
        if (!tak)
            return false;  // the files stay, so the document can still be sent or saved
        if (podpisany)
            Usun();
        else
            Anuluj();
    }
    UsunPliki();
    return true;
}
