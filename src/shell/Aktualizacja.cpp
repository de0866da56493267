/*
 * Asks the update service whether another version exists, then opens the update page or, in
 * portable mode, downloads the program and swaps it in later. An answer passes from
 * ZapytajSerwis() through OcenOdpowiedz() to PoSprawdzeniuWersji(), either in one thread or with
 * the request moved to a worker by SprawdzanieWTle. The settings file carries state between runs:
 * the day that governs automatic checks, the installation's identifier and the public key's path.
 * The admin's paths have to be set before a download, and the swap runs when the admin object is
 * destroyed.
 */
#include "shell/Aktualizacja.h"

#include "data/net/PobieranieHTTP.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "shell/Globalne.h"
#include "shell/KomunikatyStartu.h"
#include "shell/PlikIni.h"
#include "shell/StronyWWW.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtCore/QUuid>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <mutex>
#include <system_error>

namespace mir {

// Being a global, this object is destroyed as the program ends, and its destructor performs the
// swap at that moment.
TPortableAdmin PortableAdmin;

namespace {

// Days are stored as whole numbers counted from this date: 1 January 1900 is 2 and 1 January 2024
// is 45292.
const QDate kDzienZero(1899, 12, 30);

QString Sekcja() { return QString::fromLatin1(SekcjaAktualizacji); }

QString TylkoHost(QString s)
{
    // Reduces a configured address to what follows the scheme, without trailing slashes; a path in
    // the middle stays. A value made of a scheme alone becomes empty, which SerwerAktualizacji()
    // replaces with the default server.
    s = s.trimmed();
    const int schemat = s.indexOf(QLatin1String("://"));
    if (schemat >= 0)
        s = s.mid(schemat + 3);
    while (s.endsWith(u'/'))
        s.chop(1);
    return s;
}

// The file name split at its last '.': ("mirovel", "") or ("MirovelLekarski", ".exe").
void RozdzielNazwe(const QString& nazwa, QString& rdzen, QString& rozszerzenie)
{
    const int kropka = nazwa.lastIndexOf(u'.');
    // A dot in first place does not start an extension, so a name such as ".profile" stays whole
    // instead of leaving an empty stem.
    if (kropka <= 0) {
        rdzen = nazwa;
        rozszerzenie.clear();
    } else {
        rdzen = nazwa.left(kropka);
        rozszerzenie = nazwa.mid(kropka);
    }
}

void ZapiszSprawdz(const KontekstAktualizacji& k, int dzien)
{
    // With saving switched off the postponement is dropped silently, and later checks go by the
    // day already in the file.
    if (k.ZapisUstawien)
        PlikIni::ZapiszWartoscWPliku(k.PlikUstawien, Sekcja(), QStringLiteral("Sprawdz"), QString::number(dzien));
}

QDate Dzis(const KontekstAktualizacji& k) { return k.Dzisiaj.isValid() ? k.Dzisiaj : QDate::currentDate(); }

TPortableAdmin& Admin(const KontekstAktualizacji& k) { return k.Admin ? *k.Admin : PortableAdmin; }

void OtworzStrone(const KontekstAktualizacji& k, const QString& adres)
{
    if (k.OtworzStrone)
        k.OtworzStrone(adres);
    else
        OtworzStroneWWW(adres, k.Komunikaty);
}

struct UsunKlucz {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct UsunKontekst {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

}  // namespace

QString SerwerAktualizacji(const PlikIni& plik)
{
    const QString s =
        TylkoHost(plik.CzytajTekst(Sekcja(), QString::fromLatin1(KluczSerweraAktualizacji), QString()));
    return s.isEmpty() ? QString::fromLatin1(DomyslnySerwerAktualizacji) : s;
}

QString AdresZapytaniaOWersje(const QString& serwer, const QString& wersja)
{
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("akc"), QStringLiteral("check"));
    q.addQueryItem(QStringLiteral("id"), QString::fromLatin1(KodProduktu));
    // The value is encoded before it enters the query, so that a character such as '&' or '#' in
    // the version cannot end the item early; the fully encoded output keeps those escapes.
    q.addQueryItem(QStringLiteral("ver"), QString::fromUtf8(QUrl::toPercentEncoding(wersja)));
    return AdresPobierania(serwer, QStringLiteral("akt.php?") + q.toString(QUrl::FullyEncoded));
}

QString AdresStronyAktualizacji(const QString& serwer, const QString& identyfikator, const QString& wersja)
{
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("id"), QString::fromUtf8(QUrl::toPercentEncoding(identyfikator)));
    q.addQueryItem(QStringLiteral("ver"), QString::fromUtf8(QUrl::toPercentEncoding(wersja)));
    return AdresPobierania(serwer, QStringLiteral("update.php?") + q.toString(QUrl::FullyEncoded));
}

QByteArray KluczPublicznyAktualizacji(const QString& plikUstawien)
{
    const PlikIni plik(plikUstawien);
    QString sciezka = plik.CzytajTekst(Sekcja(), QString::fromLatin1(KluczKluczaPublicznego), QString()).trimmed();
    if (sciezka.isEmpty())
        return {};
    // A relative path is taken from the settings file's folder, so the key is found whatever the
    // current directory is.
    if (QFileInfo(sciezka).isRelative())
        sciezka = QFileInfo(plikUstawien).absoluteDir().filePath(sciezka);
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A public key is small; anything large is not one.
    return f.readAll().left(64 * 1024);
}

// Returns the stored identifier or creates a random one. With `zapisz` false the new one is not
// stored, so the next call yields a different value.
QString IdentyfikatorInstalacji(const QString& plikUstawien, bool zapisz)
{
    const QString klucz = QString::fromLatin1(KluczIdentyfikatora);
    QString id = PlikIni(plikUstawien).CzytajTekst(Sekcja(), klucz, QString()).trimmed();
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (zapisz)
            PlikIni::ZapiszWartoscWPliku(plikUstawien, Sekcja(), klucz, id);
    }
    return id;
}

int NumerDnia(const QDate& data)
{
    return int(kDzienZero.daysTo(data));
}

QString WersjaZOdpowiedzi(const QString& odpowiedz)
{
    // An answer counts only if it has text after "OK:". "OK:2.5" followed by a line end gives
    // "2.5"; a bare "OK:" or any other text gives an empty string, which OcenOdpowiedz() takes as
    // no new version. At most 100 characters are read.
    if (odpowiedz.size() <= 3 || !odpowiedz.startsWith(QLatin1String("OK:")))
        return {};
    QString w = odpowiedz.mid(3, 100);
    // The service ends its answer with a line end, which is not part of the version.
    while (w.endsWith(u'\n') || w.endsWith(u'\r'))
        w.chop(1);
    return w;
}

// Signatures -------------------------------------------------------------------------------------------

bool SprawdzPodpis(const QString& plik, const QString& plikPodpisu, const QByteArray& kluczPem, QString* blad)
{
    const auto nie = [blad](const QString& tekst) {
        if (blad)
            *blad = tekst;
        return false;
    };
    if (kluczPem.isEmpty())
        return nie(QStringLiteral("brak klucza publicznego"));
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(kluczPem.constData(), int(kluczPem.size())),
                                                   &BIO_free);
    if (!bio)
        return nie(QStringLiteral("brak pamięci"));
    std::unique_ptr<EVP_PKEY, UsunKlucz> klucz(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!klucz)
        return nie(QStringLiteral("niepoprawny klucz publiczny"));

    QFile fp(plikPodpisu);
    if (!fp.open(QIODevice::ReadOnly))
        return nie(QStringLiteral("brak podpisu"));
    const QByteArray podpis = fp.read(16 * 1024);
    if (podpis.isEmpty())
        return nie(QStringLiteral("pusty podpis"));

    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return nie(QStringLiteral("brak pliku"));
    if (f.size() <= 0)
        return nie(QStringLiteral("pusty plik"));
    // Mapping avoids loading the whole program into memory. Where it is not possible the file is
    // read instead, and `kopia` has to live as long as `dane` points into it; a short read is
    // refused.
    const uchar* dane = f.map(0, f.size());
    QByteArray kopia;
    if (!dane) {
        kopia = f.readAll();
        if (kopia.size() != f.size())
            return nie(QStringLiteral("błąd odczytu pliku"));
        dane = reinterpret_cast<const uchar*>(kopia.constData());
    }

    const int typ = EVP_PKEY_base_id(klucz.get());
    // Ed25519 and Ed448 hash internally, and OpenSSL requires a null digest for them; other key
    // types are verified over SHA-256. These two also need the one-shot EVP_DigestVerify() below,
    // as they do not support feeding data in parts.
    const EVP_MD* skrot = (typ == EVP_PKEY_ED25519 || typ == EVP_PKEY_ED448) ? nullptr : EVP_sha256();
    std::unique_ptr<EVP_MD_CTX, UsunKontekst> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, skrot, nullptr, klucz.get()) != 1)
        return nie(QStringLiteral("nieobsługiwany klucz"));
    const int wynik = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(podpis.constData()),
                                       size_t(podpis.size()), dane, size_t(f.size()));
    // Only 1 means a match. OpenSSL can also return negative values for errors, so testing for
    // non-zero would accept those.
    if (wynik != 1)
        return nie(QStringLiteral("podpis nie zgadza się z plikiem"));
    return true;
}

// PortableAdmin ----------------------------------------------------------------------------------------

TPortableAdmin::~TPortableAdmin()
{
    Zamien();
}

// Derives every path from the program's own file. "MirovelLekarski.exe" gives
// "MirovelLekarski.update", "MirovelLekarski_wersja_ostatnia.exe" and, in wersje_programu, a name
// like "MirovelLekarski_2024_03_05_09_07.exe". The paths are set even when the result is false;
// the result tells whether Zamien() may swap.
bool TPortableAdmin::Ustaw(const QString& oczekiwanaNazwa, bool wymus, const QString& plikProgramu,
                           const QDateTime& teraz)
{
    PlikProgramu = plikProgramu.isEmpty() ? QCoreApplication::applicationFilePath() : plikProgramu;
    const QFileInfo fi(PlikProgramu);
    FolderPliku = fi.absolutePath() + u'/';
    QString rdzen, rozszerzenie;
    RozdzielNazwe(fi.fileName(), rdzen, rozszerzenie);
    PlikAktualizacji = FolderPliku + rdzen + QStringLiteral(".update");
    PlikPoprzedniejWersji = FolderPliku + rdzen + QStringLiteral("_wersja_ostatnia") + rozszerzenie;
    const QDateTime czas = teraz.isValid() ? teraz : QDateTime::currentDateTime();
    PlikArchiwalny = FolderPliku + QStringLiteral("wersje_programu/") + rdzen + u'_'
                     + czas.toString(QStringLiteral("yyyy_MM_dd_HH_mm")) + rozszerzenie;
    QDir().mkpath(FolderPliku + QStringLiteral("wersje_programu"));
    Podmien = wymus || fi.fileName().compare(oczekiwanaNazwa, Qt::CaseInsensitive) == 0;
    return Podmien;
}

bool TPortableAdmin::ArchiwizujPoprzednia()
{
    if (PlikPoprzedniejWersji.isEmpty() || !QFileInfo::exists(PlikPoprzedniejWersji))
        return true;
    // QFile::copy() does not overwrite, and the archive name is exact only to the minute, so a
    // file of the same name is removed first. The previous version is deleted only after a
    // successful copy.
    QFile::remove(PlikArchiwalny);
    if (QFile::copy(PlikPoprzedniejWersji, PlikArchiwalny))
        QFile::remove(PlikPoprzedniejWersji);
    return true;
}

// Moves the running program aside and puts the update in its place. QFile::rename() refuses an
// existing target, so ArchiwizujPoprzednia() has to have cleared the previous version's name
// beforehand. After a swap the update file is gone, so a second call returns false.
bool TPortableAdmin::Zamien()
{
    if (!Podmien || PlikAktualizacji.isEmpty() || !QFileInfo::exists(PlikAktualizacji))
        return false;
    // Whatever lies under the update's name is run at the next start: only a file the maker signed.
    if (!SprawdzPodpis(PlikAktualizacji, PlikPodpisu(), KluczPubliczny)) {
        QFile::remove(PlikAktualizacji);
        QFile::remove(PlikPodpisu());
        return false;
    }
    // Read before the renames, while this name still belongs to the old program; the new file then
    // inherits these permissions.
    const QFileDevice::Permissions prawa = QFile::permissions(PlikProgramu);
    if (!QFile::rename(PlikProgramu, PlikPoprzedniejWersji))
        return false;
    if (!QFile::rename(PlikAktualizacji, PlikProgramu)) {
        // The old program gets its name back, so that a failed second step does not leave the
        // installation without an executable.
        QFile::rename(PlikPoprzedniejWersji, PlikProgramu);
        return false;
    }
    // A downloaded file need not be executable, so the owner's read and execute rights are added
    // to the inherited ones.
    QFile::setPermissions(PlikProgramu, prawa | QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile::remove(PlikPodpisu());
    return true;
}

void PrzygotujPortableAdmin(const QString& plikUstawien)
{
    // Ustaw() has to come first because archiving uses its paths. Forcing it makes the expected
    // name irrelevant, hence the empty one.
    PortableAdmin.Ustaw(QString(), true);
    PortableAdmin.ArchiwizujPoprzednia();
    PortableAdmin.KluczPubliczny = KluczPublicznyAktualizacji(plikUstawien);
}

// The check and the download ---------------------------------------------------------------------------

KontekstAktualizacji KontekstProgramu(QProgressBar* pasek, bool zapisUstawien)
{
    KontekstAktualizacji k;
    k.PlikUstawien = PlikUstawien;
    k.Wersja = WersjaProgramu;
    k.Przenosny = TrybPrzenosny;
    k.AutoWlaczone = Ust.Auto;
    k.Komunikaty = &KomunikatyStartu();
    k.Pasek = pasek;
    k.ZapisUstawien = zapisUstawien;
    k.Siec.plikCA = Ust.PlikCA;
    return k;
}

QString AdresZapytania(const KontekstAktualizacji& k)
{
    return AdresZapytaniaOWersje(SerwerAktualizacji(PlikIni(k.PlikUstawien)), k.Wersja);
}

OdpowiedzSerwisu ZapytajSerwis(const KontekstAktualizacji& k, const QString& adres)
{
    OdpowiedzSerwisu o;
    UstawieniaSieci siec = k.Siec;
    // A caller without a total limit gets the default one, because SprawdzanieWTle joins its
    // worker and would otherwise wait as long as the request lasts.
    if (siec.limitCalkowitySek <= 0)
        siec.limitCalkowitySek = kLimitZapytaniaOWersjeSek;
    try {
        o.Tekst = k.PobierzTekst ? k.PobierzTekst(adres) : PobierzTekstHTTP(adres, siec);
    } catch (...) {
        // Failures become a flag instead of an exception: this also runs on the worker, where an
        // escaping exception would terminate the program.
        o.Blad = true;
    }
    return o;
}

// Turns an answer into a yes or no and moves the stored day. A failed request stores tomorrow,
// another version stores today plus 7, and an empty or equal version leaves the day untouched.
bool OcenOdpowiedz(const KontekstAktualizacji& k, const OdpowiedzSerwisu& odpowiedz, QString* wersja)
{
    const int dzis = NumerDnia(Dzis(k));
    try {
        if (odpowiedz.Blad) {
            ZapiszSprawdz(k, dzis + 1);
            return false;
        }
        const QString zdalna = WersjaZOdpowiedzi(odpowiedz.Tekst);
        if (wersja)
            *wersja = zdalna;
        // Versions are compared as plain text for equality, with no ordering: any different text
        // counts as new.
        if (zdalna.isEmpty() || zdalna == k.Wersja)
            return false;
        ZapiszSprawdz(k, dzis + 7);
        return true;
    } catch (...) {
        ZapiszSprawdz(k, dzis + 1);
        return false;
    }
}

bool SprawdzWersje(const KontekstAktualizacji& k, QString* wersja)
{
    OdpowiedzSerwisu o;
    try {
        o = ZapytajSerwis(k, AdresZapytania(k));
    } catch (...) {
        o.Blad = true;
    }
    return OcenOdpowiedz(k, o, wersja);
}

void PoSprawdzeniuWersji(const KontekstAktualizacji& k, bool zMenu, bool nowaWersja)
{
    PytaniaIKomunikaty& kom = KomunikatyLubOkienne(k.Komunikaty);
    if (!nowaWersja) {
        if (zMenu)
            kom.Pokaz(QString::fromUtf8(TekstNajnowszaWersja));
        return;
    }
    // The portable branch goes straight on because PobierzAktualizacje() asks its own question;
    // asking here too would prompt twice.
    if (k.Przenosny) {
        PobierzAktualizacje(k);
        return;
    }
    if (kom.ZapytajTak(QStringLiteral("Uwaga"), QString::fromUtf8(TekstNowaWersjaPobrac)))
        Zmiany1Click(k);
}

void Sprawdczyjestnowawersjaprogramu(const KontekstAktualizacji& k, bool zMenu)
{
    PoSprawdzeniuWersji(k, zMenu, SprawdzWersje(k));
}

bool AutomatyczneSprawdzenieNaCzasie(const KontekstAktualizacji& k)
{
    try {
        const QDate dzisiaj = Dzis(k);
        int dzien = PlikIni(k.PlikUstawien).CzytajLiczbe(Sekcja(), QStringLiteral("Sprawdz"), 0);
        // Zero means no day was stored yet. Today plus 4 is stored, and since the comparison below
        // is strict, day 45292 stores 45296 and the first automatic check falls due on 45297.
        if (dzien == 0) {
            dzien = NumerDnia(dzisiaj) + 4;
            ZapiszSprawdz(k, dzien);
        }
        return k.AutoWlaczone && dzien < NumerDnia(dzisiaj);
    } catch (...) {
    }
    return false;
}

// The result tells whether a check was due and attempted, not whether it succeeded or found a
// version.
bool AutomatyczneSprawdzenie(const KontekstAktualizacji& k)
{
    if (!AutomatyczneSprawdzenieNaCzasie(k))
        return false;
    try {
        Sprawdczyjestnowawersjaprogramu(k, false);
    } catch (...) {
    }
    return true;
}

// The check off the user-interface thread ------------------------------------------------------------

struct SprawdzanieWTle::Stan {
    std::mutex m;
    bool anulowane = false;
};

SprawdzanieWTle::SprawdzanieWTle() : m_stan(std::make_shared<Stan>()), m_odbiorca(new QObject) {}

SprawdzanieWTle::~SprawdzanieWTle()
{
    {
        // Under the lock the worker has either posted its answer already or will see the flag and
        // post nothing.
        const std::lock_guard<std::mutex> blokada(m_stan->m);
        m_stan->anulowane = true;
    }
    // The worker uses m_odbiorca to post, so it has to be joined before that object is deleted.
    Zakoncz();
    // Goes with any answer the worker posted that was not yet delivered.
    delete m_odbiorca;
}

void SprawdzanieWTle::Zakoncz()
{
    if (m_watek.joinable())
        m_watek.join();
}

bool SprawdzanieWTle::Uruchom(const KontekstAktualizacji& k, bool zMenu)
{
    // One check at a time: a second request is refused, even from the menu, until the first one's
    // answer has been handled.
    if (m_trwa)
        return false;
    if (!zMenu && !AutomatyczneSprawdzenieNaCzasie(k))
        return false;
    QString adres;
    try {
        // The settings are read here, before the worker starts, so the worker receives a finished
        // address. A failure is treated like a failed request, which postpones the next automatic
        // check.
        adres = AdresZapytania(k);
    } catch (...) {
        OcenOdpowiedz(k, OdpowiedzSerwisu{QString(), true});
        return false;
    }
    // Assigning to a std::thread that is still joinable terminates the program, so any earlier
    // worker is joined first.
    Zakoncz();
    m_trwa = true;
    std::shared_ptr<Stan> stan = m_stan;
    QObject* odbiorca = m_odbiorca;
    // Runs in the thread that m_odbiorca belongs to, never in the worker, which could not join
    // itself. The context is captured by value, but the pointers in it are not owned, so the
    // messages and progress bar have to outlive the check.
    const auto gotowe = [this, k, zMenu](const OdpowiedzSerwisu& o) {
        Zakoncz();
        // Still pending while its dialogue is open, so an activation meanwhile does not ask again.
        try {
            PoSprawdzeniuWersji(k, zMenu, OcenOdpowiedz(k, o));
        } catch (...) {
        }
        m_trwa = false;
        if (PoOdpowiedzi)
            PoOdpowiedzi();
    };
    try {
        m_watek = std::thread([stan, odbiorca, k, adres, gotowe] {
            const OdpowiedzSerwisu o = ZapytajSerwis(k, adres);
            // The lock is held across both the test and the posting; released between them, the
            // destructor could cancel in the gap and the answer would still be posted.
            const std::lock_guard<std::mutex> blokada(stan->m);
            if (!stan->anulowane)
                QMetaObject::invokeMethod(odbiorca, [gotowe, o] { gotowe(o); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        m_trwa = false;
        return false;
    }
    return true;
}

// Returns 1 when a verified update lies ready for Zamien(), otherwise 0. Declining the question
// ends in the same "not downloaded" message as a failure does.
int PobierzAktualizacje(const KontekstAktualizacji& k)
{
    if (!k.Przenosny)
        return 0;
    TPortableAdmin& admin = Admin(k);
    PytaniaIKomunikaty& kom = KomunikatyLubOkienne(k.Komunikaty);
    const QString nazwa = QString::fromLatin1(NazwaProgramuPrzenosnego);
    const auto nieudane = [&] {
        kom.Pokaz(QString::fromUtf8(TekstAktualizacjaNiePobrana));
        return 0;
    };
    if (admin.PlikAktualizacji.isEmpty())
        return nieudane();
    if (!kom.ZapytajTak(QStringLiteral("Uwaga"), QString::fromUtf8(TekstNowaWersjaPobracPrzenosna)))
        return nieudane();

    // Both files arrive under names of their own and take the update's names only once the signature
    // verifies, so an unchecked file never lies where the swap at exit looks.
    const QString adres = AdresPobierania(SerwerPobierania(PlikIni(k.PlikUstawien)),
                                          QString::fromLatin1(SciezkaProgramuPrzenosnego));
    const QString plik = admin.PlikAktualizacji + QStringLiteral(".pobierane");
    const QString podpis = plik + QStringLiteral(".sig");
    const auto sprzatnij = [&] {
        QFile::remove(plik);
        QFile::remove(podpis);
    };
    const QByteArray klucz = KluczPublicznyAktualizacji(k.PlikUstawien);
    // The steps stop at the first failure, so nothing is verified unless both files arrived. Only
    // the program's download drives the progress bar.
    bool ok = PobierzPlikHTTP(k.Pasek, adres, plik, k.Siec)
              && PobierzPlikHTTP(nullptr, adres + QStringLiteral(".sig"), podpis, k.Siec)
              && SprawdzPodpis(plik, podpis, klucz);
    if (ok) {
        // Leftovers of an earlier download are removed because QFile::rename() does not replace an
        // existing file.
        QFile::remove(admin.PlikAktualizacji);
        QFile::remove(admin.PlikPodpisu());
        // The signature moves first, so the update never appears under its final name without its
        // signature beside it. If either move fails, both final names are cleared.
        ok = QFile::rename(podpis, admin.PlikPodpisu()) && QFile::rename(plik, admin.PlikAktualizacji);
        if (!ok) {
            QFile::remove(admin.PlikAktualizacji);
            QFile::remove(admin.PlikPodpisu());
        }
    }
    // After success both temporary names are already gone and this does nothing; after a failure
    // it removes partial downloads.
    sprzatnij();
    if (!ok) {
        kom.Pokaz(QStringLiteral("Wystąpił błąd podczas pobierania pliku z serwera: [") + nazwa + u']');
        return nieudane();
    }
    // Zamien() verifies the file again at the swap, so it is given the same key that accepted the
    // download.
    admin.KluczPubliczny = klucz;
    kom.Pokaz(QStringLiteral("Plik [") + nazwa + QStringLiteral("] został pobrany."));
    kom.Pokaz(QString::fromUtf8(TekstAktualizacjaPobrana));
    return 1;
}

void Zmiany1Click(const KontekstAktualizacji& k)
{
    const PlikIni plik(k.PlikUstawien);
    OtworzStrone(k, AdresStronyAktualizacji(SerwerAktualizacji(plik),
                                            IdentyfikatorInstalacji(k.PlikUstawien, k.ZapisUstawien), k.Wersja));
}

}  // namespace mir
