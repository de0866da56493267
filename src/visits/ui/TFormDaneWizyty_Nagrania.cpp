// The pictures tab's links and audio notes: "Dodaj jako link" records a file or an online document under a
// name without copying it; "Start", "Pause" and "Stop" record a note from the default recording device
// into a wave file of the visit's pictures folder.
#include "visits/ui/TFormDaneWizyty.h"

#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/widgets/EtykietaHtml.h"
#include "shell/Foldery.h"
#include "shell/Globalne.h"
#include "shell/ui/Konfiguratortoolsedit.h"
#include "visits/NagranieAudio.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace {

const QString kPytanieZapisu = QStringLiteral("Czy chcesz zapisać nagranie?");

/// A row of the visit's pictures and files; false with the data layer's reason in `blad`.
bool WstawWpis(int idWizyty, const QString& nazwa, const QString& sciezka, QString& blad)
{
    return MirDM
           && MirDM->ADOBazaMirovel.Exec(
               QStringLiteral("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA, SCIEZKA) values (?, ?, ?)"),
               {idWizyty, nazwa, sciezka}, &blad);
}

}  // namespace

void TFormDaneWizyty::UtworzNagrania()
{
    connect(ButtonDodajJakoLink, &QPushButton::clicked, this,
            [this] { ButtonDodajJakoLinkClick(ButtonDodajJakoLink); });
    connect(ButtonStart, &QPushButton::clicked, this, [this] { ButtonStartClick(ButtonStart); });
    connect(ButtonPause, &QPushButton::clicked, this, [this] { ButtonPauseClick(ButtonPause); });
    connect(ButtonStop, &QPushButton::clicked, this, [this] { ButtonStopClick(ButtonStop); });
    // "Continue" is the longer caption: the button keeps one width whichever it shows.
    ButtonPause->setMinimumWidth(ButtonPause->fontMetrics().horizontalAdvance(QStringLiteral("Continue")) + 20);
    UstawPrzyciskiNagrywania();
}

void TFormDaneWizyty::ButtonDodajJakoLinkClick(QObject*)
{
    TFormEdycjaNarzedzia e(this);
    e.Nazwa.clear();
    e.Sciezka.clear();
    e.exec();
    if (!e.Zapisano || !MirDM || !WizytaZapisanaDlaDokumentu())
        return;
    // Stored as typed: opening it later goes through the one opener, which takes only web pages and files
    // inside the data folders.
    QString blad;
    if (!WstawWpis(IdWizyty, e.Nazwa, e.Sciezka, blad))
        K().Pokaz(blad);
    WczytajZdjecia(IdWizyty);
}

void TFormDaneWizyty::UstawPrzyciskiNagrywania()
{
    const bool r = MozeDodawacPliki && !TylkoDoOdczytu;
    ButtonStart->setEnabled(r && !NagrywanieAudio);
    ButtonStop->setEnabled(r && NagrywanieAudio);
    ButtonPause->setEnabled(r && NagrywanieAudio);
    ButtonPause->setText(NagrywanieWstrzymane ? QStringLiteral("Continue") : QStringLiteral("Pause"));
}

void TFormDaneWizyty::ButtonStartClick(QObject*)
{
    if (!NagrywanieAudio) {
        if (WizytaZapisanaDlaDokumentu())
            UtworzOknoNagrywania();
    }
    UstawPrzyciskiNagrywania();
}

void TFormDaneWizyty::UtworzOknoNagrywania()
{
    if (NagrywanieAudio)
        ZakonczNagrywanie(false);
    std::unique_ptr<nagranie::ZrodloDzwieku> zrodlo =
        UtworzZrodloDzwieku ? UtworzZrodloDzwieku() : nagranie::UtworzZrodloSystemowe();
    m_nagrywanie = std::make_shared<nagranie::Nagrywanie>(std::move(zrodlo));
    const QString folder = mir::DolaczDoFolderu(mir::Foldery().FolderDanych, QStringLiteral("zdjecia"));
    mir::UtworzFolder(folder);
    QString blad;
    switch (m_nagrywanie->Uruchom(folder, blad)) {
    case nagranie::Nagrywanie::Start::Dziala:
        NagrywanieAudio = true;
        NagrywanieWstrzymane = false;
        return;
    case nagranie::Nagrywanie::Start::BrakUrzadzenia:
        K().Pokaz(QStringLiteral("Error Creating MCIWnd Window!"));
        break;
    case nagranie::Nagrywanie::Start::Format:
        if (Komunikaty)
            Komunikaty->Pokaz(blad);
        else
            QMessageBox::warning(this, QStringLiteral("MCI_WAVE_SET_1"), TekstZwykly(blad));
        break;
    case nagranie::Nagrywanie::Start::BrakPliku:
        K().Pokaz(QStringLiteral("Nie udało się zapisać nagrania.\n") + blad);
        break;
    }
    m_nagrywanie.reset();
}

void TFormDaneWizyty::ButtonPauseClick(QObject*)
{
    if (NagrywanieAudio && m_nagrywanie) {
        if (NagrywanieWstrzymane)
            m_nagrywanie->Wznow();
        else
            m_nagrywanie->Pauza();
        NagrywanieWstrzymane = !NagrywanieWstrzymane;
    }
    UstawPrzyciskiNagrywania();
}

void TFormDaneWizyty::ButtonStopClick(QObject*)
{
    if (!NagrywanieAudio) {
        UstawPrzyciskiNagrywania();
        return;
    }
    const bool zapisz = K().ZapytajTak(QString(), kPytanieZapisu);
    if (!zapisz) {
        ZakonczNagrywanie(false);
        UstawPrzyciskiNagrywania();
        return;
    }
    const QString folder = mir::DolaczDoFolderu(mir::Foldery().FolderDanych, QStringLiteral("zdjecia"));
    QString blad;
    // The name is taken at once, so that nothing else can take it while the recording is written.
    const QString nazwa =
        IdWizyty >= 1 ? mir::UtworzWolnyPlik(folder, QStringLiteral("nagranie_%1").arg(IdWizyty), QStringLiteral(".wav"),
                                             &blad)
                      : QString();
    const QString plik = nazwa.isEmpty() ? QString() : mir::DolaczDoFolderu(folder, nazwa);
    const bool zapisano = !plik.isEmpty() && ZakonczNagrywanie(true, plik);
    if (!zapisano) {
        ZakonczNagrywanie(false);
        if (!plik.isEmpty())
            QFile::remove(plik);
        K().Pokaz(QStringLiteral("Nie udało się zapisać nagrania."));
    } else {
        if (!WstawWpis(IdWizyty, QStringLiteral("Nagranie"), nazwa, blad)) {
            QFile::remove(plik);  // no row names it
            K().Pokaz(QStringLiteral("Nie udało się zapisać nagrania.\n") + blad);
        }
        WczytajZdjecia(IdWizyty);
    }
    UstawPrzyciskiNagrywania();
}

bool TFormDaneWizyty::ZakonczNagrywanie(bool zapisz, const QString& plik)
{
    bool zapisano = false;
    if (m_nagrywanie && m_nagrywanie->Trwa())
        zapisano = m_nagrywanie->Zakoncz(zapisz, plik);
    m_nagrywanie.reset();
    NagrywanieAudio = false;
    NagrywanieWstrzymane = false;
    return zapisano;
}
