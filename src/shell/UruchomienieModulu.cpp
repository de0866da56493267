/*
 * Prepares a module launch without any window of its own: it lists the helper data files to offer,
 * builds their download addresses and spreads the launch values. PlikiPomocnicze gives server
 * paths, which AdresPobierania joins to the host SerwerPobierania reads from the settings file.
 * ZastosujWartosciProgramu copies the values into globals and into whichever subsystems are
 * registered. FolderDanych and the settings in Ust must be set before these calls, since paths and
 * the signing account come from them.
 */
#include "shell/UruchomienieModulu.h"

#include "data/slowniki/Slowniki.h"

#include "data/slowniki/ICD10.h"
#include "data/slowniki/ICD9List.h"
#include "data/util/Pliki.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiPodpisu.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "shell/Globalne.h"
#include "shell/PlikIni.h"
#include "shell/Ustawienia.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

QString PlikSlownikaPisowni;
QString SlownikSystemowyPisowni = QStringLiteral("/usr/share/hunspell/pl_PL");
QString PlikIgnorowanych;
WartosciProgramu WartosciUruchomienia;

namespace mir {

namespace {

// An empty function here means that no window is registered. The reference lets both setters
// replace the one stored function in place.
std::function<uslugi::TFormStanowiska*()>& Konfiguracja()
{
    static std::function<uslugi::TFormStanowiska*()> fabryka;
    return fabryka;
}

}  // namespace

uslugi::TFormStanowiska* OknoKonfiguracji()
{
    // The first call fetches the function, the second runs it. It runs on every request, so
    // reusing one window is up to the factory.
    return Konfiguracja() ? Konfiguracja()() : nullptr;
}

void UstawOknoKonfiguracji(uslugi::TFormStanowiska* okno)
{
    // A null pointer must clear the function: a lambda returning null would still count as
    // registered. The pointer is not owned, so the window has to outlive its registration.
    if (okno)
        Konfiguracja() = [okno] { return okno; };
    else
        Konfiguracja() = nullptr;
}

void UstawOknoKonfiguracji(std::function<uslugi::TFormStanowiska*()> fabryka)
{
    Konfiguracja() = std::move(fabryka);
}

bool JestOknoKonfiguracji()
{
    return static_cast<bool>(Konfiguracja());
}

QString SerwerPobierania(const PlikIni& plik)
{
    QString s = plik.CzytajTekst(QLatin1String(SekcjaSerweraPobierania), QLatin1String(KluczSerweraPobierania),
                                 QString())
                    .trimmed();
    // Only a host is kept: the scheme is always HTTPS.
    const int schemat = s.indexOf(QLatin1String("://"));
    if (schemat >= 0)
        s = s.mid(schemat + 3);
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

QString SerwerPobierania()
{
    return SerwerPobierania(PlikIni(PlikUstawien));
}

QString AdresPobierania(const QString& serwer, const QString& sciezka)
{
    // The empty result tells the caller there is nothing to download. `sciezka` comes without a
    // leading '/', which is added here.
    if (serwer.isEmpty())
        return {};
    return QStringLiteral("https://") + serwer + QLatin1Char('/') + sciezka;
}

QList<PlikPomocniczy> PlikiPomocnicze()
{
    PlikSlownikaPisowni = DolaczDoFolderu(FolderDanych, QStringLiteral("pl-dict.oxt"));
    QList<PlikPomocniczy> pliki;
    // Hunspell needs both files, so one missing is enough to offer the package.
    if (!QFileInfo::exists(SlownikSystemowyPisowni + QStringLiteral(".aff"))
        || !QFileInfo::exists(SlownikSystemowyPisowni + QStringLiteral(".dic"))) {
        pliki.append({RodzajPlikuPomocniczego::Pisownia, PlikSlownikaPisowni,
                      QStringLiteral("Brak pliku do sprawdzania pisowni języka polskiego.?\r\n\r\nCzy chcesz go pobrać?"),
                      QStringLiteral("Plik ze słownikiem do języka polskiego"),
                      QStringLiteral("pobierz/mobile/pl-dict.oxt")});
    }
    // Both classifications are listed whether or not their files exist; the caller has to check
    // each Plik.
    return pliki + QList<PlikPomocniczy>{
        {RodzajPlikuPomocniczego::ICD9, PlikICD9(), QStringLiteral("Brak bazy kodów ICD-9.\r\n\r\nCzy chcesz ją pobrać?"),
         QStringLiteral("Baza kodów ICD-9"), QStringLiteral("pobierz/leki/icd9_2021_09.xml")},
        {RodzajPlikuPomocniczego::ICD10, PlikICD10(), QStringLiteral("Brak bazy kodów ICD-10.\r\n\r\nCzy chcesz ją pobrać?"),
         QStringLiteral("Baza kodów ICD-10"), QStringLiteral("pobierz/leki/") + QStringLiteral("icd10_2022_02.txt")},
    };
}

bool SkopiujICD10ZKlasyfikacji()
{
    const QString zrodlo = FolderAplikacji + QStringLiteral("/klasyfikacja/icd10_2022_02.txt");
    const QString cel = PlikICD10();
    if (FolderDanych.isEmpty() || !QFileInfo(zrodlo).isFile())
        return false;
    // Written beside the target and renamed over it: the older file stays whole until the new one is
    // complete, and readers see either the one or the other, never no file.
    QFile wejscie(zrodlo);
    QSaveFile wyjscie(cel);
    if (!wejscie.open(QIODevice::ReadOnly) || !wyjscie.open(QIODevice::WriteOnly))
        return false;
    // Copies in blocks of 65536 bytes. An empty block means either the end or a read error, so
    // error() is asked before commit().
    QByteArray blok;
    while (!(blok = wejscie.read(1 << 16)).isEmpty())
        if (wyjscie.write(blok) != blok.size())
            return false;  // the unfinished temporary file goes with `wyjscie`
    if (wejscie.error() != QFileDevice::NoError)
        return false;
    return wyjscie.commit();
}

void ZastosujWartosciProgramu(const WartosciProgramu& w)
{
    WartosciUruchomienia = w;
    TylkoWizytyGrupy = w.TylkoWizytyGrupy;
    SlownikiNaStanowisko = w.SlownikiNaStanowisko;
    PoziomyRabatu = w.PoziomyRabatu;
    // An unregistered subsystem is a null pointer here and is passed over.
    Uslugi& u = RejestrUslug();
    if (u.pacjenci)
        u.pacjenci->FormOsoba().UstawPeselMozeSiePowtarzac(w.PeselMozeSiePowtarzac);
    if (u.podpisy) {
        uslugi::TFormSignTab& podpis = u.podpisy->FormSignTab();
        // Server and client come from the database values, the user from the settings file through
        // Ust.
        podpis.UstawSerwer(w.SignSerwer, w.SignClientID, w.SignClientSecret);
        podpis.UstawUzytkownika(Ust.UserName, Ust.UserID);
        podpis.UstawTrybBiometrii(w.PodpisBiometryczny);
    }
    if (u.wydruki)
        u.wydruki->FormCreateWydruk().UstawPrzesunieciePola(w.SignOnTabX, w.SignOnTabY);
}

QString NapisZdarzenMedycznych(int n)
{
    // Zero and negative counts give the bare caption; 3 gives "Zdarzenia Medyczne [3]".
    if (n < 1)
        return QStringLiteral("Zdarzenia Medyczne");
    return QStringLiteral("Zdarzenia Medyczne [") + QString::number(n) + QLatin1Char(']');
}

}  // namespace mir
