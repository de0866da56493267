// The calendar's schedule exchange: "Wyślij dane" seals the coming weeks' reservations for the e-mail window,
// "Pobierz dane" fetches the sealed file of the other installation from the mailbox and imports it.
#include "calendar/ui/TFormRejestracjaKalendarz.h"

#include "data/net/PrzebiegSieci.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include "calendar/KopertaWymiany.h"
#include "calendar/WymianaGrafiku.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/stanowiska/WartosciBazy.h"
#include "data/util/ZapisPliku.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWiadomosci.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"
#include "shell/ui/WyborStanowiska.h"

namespace {

// The exchange passphrase; "" after telling the user it is not set.
QString HasloWymianyLubKomunikat(mir::DbConnection& db, mir::PytaniaIKomunikaty& k)
{
    // A passphrase that was never stored reads as the empty default, so "not set" and "set to
    // nothing" take the same path. The callers test the returned text only for emptiness and leave
    // without a message of their own, since one was already shown here.
    const QString haslo = CzytajWartosc(db, mir::KodHaslaWymiany, QString());
    if (haslo.isEmpty())
        k.Pokaz(mir::kBrakHaslaWymiany);
    return haslo;
}

// This installation's exchange identifier; "" after showing why it could not be had.
QString IdentyfikatorLubKomunikat(mir::DbConnection& db, mir::PytaniaIKomunikaty& k)
{
    QString blad;
    const QString lic = mir::IdentyfikatorWymiany(db, &blad);
    if (lic.isEmpty())
        k.Pokaz(blad);
    return lic;
}

}  // namespace

// Both actions go through the same steps, so a further exchange action needs only another pair in
// the list. Call it once per window: Qt does not merge repeated connections, and a second call
// would make each click run its handler twice.
void TFormRejestracjaKalendarz::polaczWymiane()
{
    for (auto [a, f] : {std::pair{Wylijdane1, &TFormRejestracjaKalendarz::Wylijdane1Click},
                        std::pair{Pobierzdane1, &TFormRejestracjaKalendarz::Pobierzdane1Click}}) {
        m_dostepne.insert(a);
        pokaz(a, WidocznaWgZasad(a));
        connect(a, &QAction::triggered, this, f);
    }
    pokazMenu(ImportEksport1, true);
}

// Passphrase and identifier are asked for before the export, so a station that lacks either stops
// before any reservation is read. Each later step also ends the handler with its own message, and
// the e-mail window opens only once the sealed file is written.
void TFormRejestracjaKalendarz::Wylijdane1Click()
{
    if (!MirDM)
        return;
    UslugiWiadomosci* w = RejestrUslug().wiadomosci;
    mir::DbConnection& db = MirDM->ADOBazaMirovel;
    const QString haslo = HasloWymianyLubKomunikat(db, komunikaty());
    if (haslo.isEmpty())
        return;
    const QString lic = IdentyfikatorLubKomunikat(db, komunikaty());
    if (lic.isEmpty())
        return;
    QString blad;
    QByteArray xml;
    if (!mir::EksportujGrafik(db, ListaStanowisk, dzis(), CzytajWartosc(db, mir::KodTygodniWymiany, QString()), lic,
                              xml, &blad)) {
        komunikaty().Pokaz(blad);
        return;
    }
    const QByteArray koperta = mir::ZapieczetujWymiane(xml, haslo);
    // The readable XML is overwritten as soon as it is sealed, ahead of the exits below, so none
    // of them leaves it behind in this buffer.
    xml.fill('\0');
    // Sealing has no error text to give; an empty envelope is its only sign of failure.
    if (koperta.isEmpty()) {
        komunikaty().Pokaz(QStringLiteral("Nie można zaszyfrować pliku z grafikiem."));
        return;
    }
    // Only the sealed file touches the disk, in a folder of this user alone, gone when the window closes.
    QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("mirovel-wymiana-XXXXXX")));
    if (!folder.isValid()) {
        komunikaty().Pokaz(QStringLiteral("Nie można utworzyć folderu tymczasowego.\n\n") + folder.errorString());
        return;
    }
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString plik = folder.filePath(mir::kZalacznikiWymiany.first());
    // Mode 0600 limits the file to its owner, as the folder's permissions do for the folder.
    if (!mir::ZapiszPlikCaly(plik, koperta, &blad, 0600)) {
        komunikaty().Pokaz(blad);
        return;
    }
    // ShowModal must block here: `folder` is a local object that deletes the attachment when it
    // goes out of scope, so a window that outlived this method would be left with a path to
    // nothing.
    uslugi::TFormSendEmail& s = w->FormSendEmail();
    s.UstawStanowisko(IdStanowiska);
    s.UstawWiadomosc(Ust.gDomyslnyAdresat, mir::NowyTematWymiany(), plik, 0, QDateTime(), true);
    s.UstawKodZalacznikow(0, QString(), false);
    s.ShowModal();
}

// A file at PlikImportuGrafiku means that an earlier import did not finish, because ImportujGrafik
// removes it after a success or when the envelope does not open. The user may import that file
// again; otherwise it is deleted and a new one is fetched to the same path.
void TFormRejestracjaKalendarz::Pobierzdane1Click()
{
    if (!MirDM)
        return;
    const QString haslo = HasloWymianyLubKomunikat(MirDM->ADOBazaMirovel, komunikaty());
    if (haslo.isEmpty())
        return;
    const QFileInfo plik(PlikImportuGrafiku);
    if (plik.exists() &&
        komunikaty().ZapytajTak(QString(), QStringLiteral("Plik z grafikiem jest już pobrany ale nie został poprawnie "
                                                          "obsłużony! Czy chcesz ponownie wczytać dane z tego pliku?"))) {
        ImportujGrafik();
        return;
    }
    // Declined, the old file makes way for a fresh fetch.
    QFile::remove(PlikImportuGrafiku);
    // The result is checked on the disk, not by the return value of remove, so a file that was
    // never there counts as removed. exists() follows links and is false for a dangling one, hence
    // the separate isSymLink test.
    if (QFileInfo(PlikImportuGrafiku).exists() || QFileInfo(PlikImportuGrafiku).isSymLink()) {
        komunikaty().Pokaz(
            QStringLiteral("Nie można usunąć pliku z grafikiem. Usuń plik ręcznie i wykonaj funkcję ponownie\n\n") +
            PlikImportuGrafiku);
        return;
    }
    std::unique_ptr<uslugi::SkrzynkaPOP3> skrzynka = RejestrUslug().wiadomosci->NowaSkrzynkaPOP3();
    mir::KontoPOP3 konto;
    // The mailbox has its own server and port but takes the user, password and TLS setting from
    // the SMTP settings.
    konto.Serwer = Ust.gPOPServer;
    konto.Port = Ust.gPOPPort;
    konto.Uzytkownik = Ust.SMTPUser;
    konto.Haslo = Ust.SMTPPass;
    konto.TlsOdRazu = Ust.gSMTPSSL;
    QString komunikat;
    mir::WynikPobraniaGrafiku wynik;
    {
        // One window with "Przerwij" for the whole fetch, the mailbox's closing included.
        mir::siec::ZadanieSieci zadanie(QStringLiteral("Pobieranie grafiku z serwera poczty…"));
        wynik = mir::PobierzGrafikZeSkrzynki(*skrzynka, konto, haslo, PlikImportuGrafiku, komunikat);
        // The mailbox is declared outside the block and would otherwise stay open through the
        // messages and the import below.
        skrzynka.reset();
    }
    // A successful fetch can still bring a text, which is shown before the import starts. With no
    // message found the wording is fixed and `komunikat` is not used.
    switch (wynik) {
    case mir::WynikPobraniaGrafiku::Pobrano:
        if (!komunikat.isEmpty())
            komunikaty().Pokaz(komunikat);
        komunikaty().Pokaz(QStringLiteral("Plik z grafikiem został pobrany z serwera! Kliknij OK aby wczytać dane."));
        ImportujGrafik();
        break;
    case mir::WynikPobraniaGrafiku::BrakWiadomosci:
        komunikaty().Pokaz(QStringLiteral("Brak wiadomości e-mail z grafikiem"));
        break;
    case mir::WynikPobraniaGrafiku::Blad:
        komunikaty().Pokaz(komunikat);
        break;
    }
}

// Runs from the file alone, so a fresh fetch and a leftover file share this path. Whether the file
// survives an exit decides if Pobierzdane1Click offers it again: a refused content or a failed
// import keeps it, while a finished import removes it.
void TFormRejestracjaKalendarz::ImportujGrafik()
{
    if (!MirDM)
        return;
    mir::DbConnection& db = MirDM->ADOBazaMirovel;
    const QString haslo = HasloWymianyLubKomunikat(db, komunikaty());
    if (haslo.isEmpty())
        return;
    QFile f(PlikImportuGrafiku);
    if (!f.open(QIODevice::ReadOnly)) {
        komunikaty().Pokaz(QStringLiteral("Nie można wczytać danych z pliku!"));
        return;
    }
    const QByteArray koperta = f.readAll();
    f.close();
    QByteArray xml;
    if (!mir::OtworzWymiane(koperta, haslo, xml)) {
        // Nothing a retry could change: the file is not kept to be offered again.
        QFile::remove(PlikImportuGrafiku);
        komunikaty().Pokaz(mir::kNiezaufanyGrafik);
        return;
    }
    const QString lic = IdentyfikatorLubKomunikat(db, komunikaty());
    if (lic.isEmpty())
        return;
    QList<mir::PozycjaWymiany> pozycje;
    QDateTime czasPliku;
    // An empty return means the file was accepted; any other text is the reason for refusal, ready
    // to show.
    const QString odmowa = mir::CzytajPlikWymiany(xml, lic, dzis(), pozycje, &czasPliku);
    // Cleared before the refusal is looked at, so both outcomes drop the readable text; from here
    // on only `pozycje` is used.
    xml.fill('\0');
    if (!odmowa.isEmpty()) {
        komunikaty().Pokaz(odmowa);
        return;
    }
    // Stays empty when the station choice window does not exist.
    QString operatorStanowiska;
    if (const TFormWyborStanowiska* ws = Okna::JesliIstnieje<TFormWyborStanowiska>())
        operatorStanowiska = ws->NazwaLekarza;
    const mir::WynikImportuGrafiku wynik =
        mir::ImportujPozycjeWymiany(*MirDM, pozycje, ListaStanowisk, operatorStanowiska, czasPliku);
    if (!wynik.Ok) {
        komunikaty().Pokaz(wynik.Blad);
        return;
    }
    // Conflicts do not make the import a failure: they are listed in a print preview, one per
    // line, and the method goes on to remove the file.
    if (!wynik.Raport.isEmpty()) {
        uslugi::TFormCreateWydruk& druk = RejestrUslug().wydruki->FormCreateWydruk();
        druk.ListaNaglowek = Okna::Okno<TFormUstawienia>().LinieNaglowka();
        druk.ListaStopka.clear();
        druk.IdWizytyDokumentacji = -1;
        druk.UstawPacjentaDokumentacji(false, -1, QString());
        druk.PrzygotujOswiadczenie(0, QString(), QString(), QString(), QString(), QString(),
                                   QStringLiteral("Konflikty podczas importu rezerwacji"),
                                   wynik.Raport.join(QStringLiteral("\r\n")));
        druk.PodgladWydruku(false, QString(), -1, true, false);
    }
    // Reached only after a successful import, so a failure above leaves the file for another try.
    QFile::remove(PlikImportuGrafiku);
    Odswiez();
}
