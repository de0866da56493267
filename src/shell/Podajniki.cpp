/*
 * Finds printers and their paper trays, and keeps the printing choices made from them. Questions
 * go to a replaceable driver, by default one that asks CUPS and takes trays from a queue's PPD or,
 * without one, from its IPP attributes. A guard can put a thread's questions on a connection of
 * its own, which a watching thread cuts when the caller's stop test turns true. PO_Podajniki joins
 * the driver with the printing state: SetPrinterK() switches printer and tray and remembers the
 * earlier ones, and Przywroc() puts them back.
 */
#include "shell/Podajniki.h"

#include "data/widgets/PytaniaIKomunikaty.h"

#include <QtCore/QFile>

#include <cups/cups.h>
#include <cups/ppd.h>

#include <sys/socket.h>

#include <chrono>
#include <exception>
#include <stdexcept>

// The PPD functions are marked deprecated by CUPS 2.x but remain the only way to read a queue's driver
// options, and every queue with a driver still has a PPD.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace mir {

namespace {

QString Tekst(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

struct ZamknijPPD {
    void operator()(ppd_file_t* p) const { ppdClose(p); }
};

// Fits what cupsGetNamedDest() returns: one destination, freed as an array of one.
struct ZwolnijCel {
    void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};

struct ZwolnijInfo {
    void operator()(cups_dinfo_t* i) const { cupsFreeDestInfo(i); }
};

// The result is false in every case, so a caller can set the reason and leave in one return
// statement; a null `blad` is allowed.
bool Porazka(QString* blad, const QString& tekst)
{
    if (blad)
        *blad = tekst;
    return false;
}

// The innermost guard on this thread. Guards nest: each remembers the one before and puts it back,
// so they must end in reverse order on the thread that made them.
thread_local PytaniaCupsPrzerywalne* pytaniaWatku = nullptr;

// The connection a question of SterownikCups on this thread goes over; false when this thread's guard has none
// (stopped, or the scheduler out of reach), and the question is not asked.
bool Polaczenie(http_t** http)
{
    *http = CUPS_HTTP_DEFAULT;
    // Without a guard on the thread, CUPS_HTTP_DEFAULT stays and libcups uses its own connection.
    if (PytaniaCupsPrzerywalne* p = PytaniaCupsPrzerywalne::Biezace()) {
        *http = p->Polaczenie();
        return *http != nullptr;
    }
    return true;
}

}  // namespace

// Lingering switched on with zero seconds makes the close of a TCP connection drop unsent data and
// reset it, instead of finishing in the usual way. Nothing happens for a null connection or one
// without a socket.
void ZerwijPrzyZamknieciu(http_t* http)
{
    const int fd = http ? httpGetFd(http) : -1;
    if (fd < 0)
        return;
    const linger natychmiast{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &natychmiast, sizeof natychmiast);
}

// The thread starts in the body, when the members it uses are built. Without a stop test there is
// no thread, and Pilnuj() sets no timeout. The test is called both from the watching thread and
// from the connection's thread, so it must allow that.
StrazPrzerwaniaCups::StrazPrzerwaniaCups(std::function<bool()> przerwano) : przerwano_(std::move(przerwano))
{
    if (przerwano_)
        watek_ = std::thread([this] { Czuwaj(); });
}

StrazPrzerwaniaCups::~StrazPrzerwaniaCups()
{
    {
        // Set under the mutex, so the change cannot fall between Czuwaj()'s look at koniec_ and
        // its wait and be missed.
        const std::lock_guard<std::mutex> l(m_);
        koniec_ = true;
    }
    zmiana_.notify_all();
    if (watek_.joinable())
        watek_.join();
}

// Hands a connection to the watching thread, or with null takes it away. Null must be passed
// before the connection is closed, as Czuwaj() would otherwise use a freed one. Clearing
// zamkniete_ allows one cut for the new connection.
void StrazPrzerwaniaCups::Pilnuj(http_t* http)
{
    const std::lock_guard<std::mutex> l(m_);
    http_ = http;
    zamkniete_ = false;
    if (http && przerwano_)
        httpSetTimeout(http, 0.1, &StrazPrzerwaniaCups::CzekacDalej, this);
}

int StrazPrzerwaniaCups::CzekacDalej(http_t*, void* straz)
{
    // Asked on the connection's own thread: the other side is silent, and only a stop ends the wait.
    auto* s = static_cast<StrazPrzerwaniaCups*>(straz);
    // libcups gives up on 0 and waits on for 1. Przerwano() knows only what the watching thread
    // has noticed, so the test itself is asked too, and a stop need not wait for that thread's
    // next round.
    return s->Przerwano() || s->przerwano_() ? 0 : 1;
}

bool StrazPrzerwaniaCups::Przerwano()
{
    const std::lock_guard<std::mutex> l(m_);
    return uslyszano_;
}

// Looks every 50 ms until the destructor sets koniec_. Once a stop is heard the test is not asked
// again, but the rounds go on: a connection that has no socket yet, or that Pilnuj() hands over
// later, is still cut.
void StrazPrzerwaniaCups::Czuwaj()
{
    std::unique_lock<std::mutex> l(m_);
    while (!zmiana_.wait_for(l, std::chrono::milliseconds(50), [this] { return koniec_; })) {
        if (!uslyszano_) {
            // The test is the caller's code and may be slow, so it runs without the mutex, and
            // Pilnuj() and Przerwano() are not held up meanwhile. http_ is read only after the
            // mutex is taken again, since it may have changed.
            l.unlock();
            const bool teraz = przerwano_();
            l.lock();
            if (!teraz)
                continue;
            uslyszano_ = true;
            anuluj_ = 1;
        }
        // Once: a socket libcups makes again may take the same number, and its waits end by CzekacDalej. Only
        // the reading side: shutting the writing side would tell the other side that what went is all there is.
        const int fd = http_ ? httpGetFd(http_) : -1;
        if (fd >= 0 && !zamkniete_) {
            ZerwijPrzyZamknieciu(http_);
            ::shutdown(fd, SHUT_RD);
            zamkniete_ = true;
        }
    }
}

PytaniaCupsPrzerywalne::PytaniaCupsPrzerywalne(std::function<bool()> przerwano)
    : straz_(std::move(przerwano)), poprzednie_(pytaniaWatku)
{
    // A nested guard takes the server's name from the outer one, because cupsServer() by then
    // gives the socket path set at the end of the outer constructor.
    serwer_ = poprzednie_ ? poprzednie_->serwer_ : QByteArray(cupsServer());
    pytaniaWatku = this;
    // Made without connecting, so that the connect itself goes under the watch.
    http_ = httpConnect2(serwer_.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr);
    if (http_) {
        straz_.Pilnuj(http_);
        // Waits at most 30 seconds for the connection, less when the guard's cancel flag is set.
        // On failure http_ becomes null, and the questions of this thread are refused for as long
        // as this guard is the current one.
        if (httpReconnect2(http_, 30000, straz_.Anuluj()) != 0) {
            straz_.Pilnuj(nullptr);
            httpClose(http_);
            http_ = nullptr;
        }
    }
    // The thread's own connection, which libcups uses for a second question, goes to a socket that is not there.
    cupsSetServer("/nonexistent/mirovel/cups.sock");
}

PytaniaCupsPrzerywalne::~PytaniaCupsPrzerywalne()
{
    pytaniaWatku = poprzednie_;
    // With an outer guard still alive the thread's default must stay unreachable; only the
    // outermost one gives the real server back.
    cupsSetServer(poprzednie_ ? "/nonexistent/mirovel/cups.sock" : serwer_.constData());
    // The watching thread must let go before the connection is freed. straz_ itself ends only
    // after this body, so its thread is still running here.
    straz_.Pilnuj(nullptr);
    if (http_)
        httpClose(http_);
}

// Gives null once a stop was heard, although the connection still exists, so that no further
// question starts on it.
http_t* PytaniaCupsPrzerywalne::Polaczenie()
{
    return straz_.Przerwano() ? nullptr : http_;
}

PytaniaCupsPrzerywalne* PytaniaCupsPrzerywalne::Biezace()
{
    return pytaniaWatku;
}

// Numbers the trays from 1 in the order of the PPD's "InputSlot" choices: with "Auto" and "Tray1"
// they get 1 and 2. A PPD without page sizes is refused even when it lists trays, and after a
// refusal the list is empty.
bool PodajnikiZPPD(const QString& plikPpd, QList<OpisPodajnika>& lista, QString* blad)
{
    lista.clear();
    std::unique_ptr<ppd_file_t, ZamknijPPD> ppd(ppdOpenFile(QFile::encodeName(plikPpd).constData()));
    if (!ppd) {
        int linia = 0;
        const ppd_status_t st = ppdLastError(&linia);
        return Porazka(blad, QStringLiteral("PPD: ") + Tekst(ppdErrorString(st)) + QStringLiteral(" (")
                                 + QString::number(linia) + QLatin1Char(')'));
    }
    ppd_option_t* rozmiary = ppdFindOption(ppd.get(), "PageSize");
    if (!rozmiary || rozmiary->num_choices <= 0)
        return Porazka(blad, QStringLiteral("PPD: brak rozmiarów papieru"));
    ppd_option_t* sloty = ppdFindOption(ppd.get(), "InputSlot");
    if (!sloty || sloty->num_choices <= 0)
        return Porazka(blad, QStringLiteral("PPD: brak podajników"));
    for (int i = 0; i < sloty->num_choices; ++i) {
        const ppd_choice_t& c = sloty->choices[i];
        OpisPodajnika p;
        p.Slowo = Tekst(c.choice);
        p.Nazwa = Tekst(c.text).trimmed();
        // A choice without a readable text is shown by its keyword.
        if (p.Nazwa.isEmpty())
            p.Nazwa = p.Slowo;
        p.Numer = i + 1;
        lista.append(p);
    }
    return true;
}

// An empty list can also mean that the thread's guard gave no connection.
QStringList SterownikCups::Drukarki()
{
    QStringList wynik;
    http_t* http = nullptr;
    if (!Polaczenie(&http))
        return wynik;
    cups_dest_t* cele = nullptr;
    const int n = cupsGetDests2(http, &cele);
    for (int i = 0; i < n; ++i)
        if (!cele[i].instance)  // instances are option sets of a queue, not printers
            wynik.append(Tekst(cele[i].name));
    cupsFreeDests(n, cele);
    return wynik;
}

// Returns the path of the queue's PPD, or "" when there is none. `istnieje` tells a queue without
// a PPD from a name that was not found, and `tymczasowy` set to true obliges the caller to delete
// the file. Neither pointer may be null.
QString SterownikCups::PlikPPD(const QString& drukarka, bool* tymczasowy, bool* istnieje)
{
    *tymczasowy = false;
    *istnieje = false;
    http_t* http = nullptr;
    if (!Polaczenie(&http))
        return QString();
    const QByteArray nazwa = drukarka.toUtf8();
    std::unique_ptr<cups_dest_t, ZwolnijCel> cel(cupsGetNamedDest(http, nazwa.constData(), nullptr));
    *istnieje = bool(cel);
    // Asked again because a stop may have come during the first question. The queue is then known
    // but has no path, and in Podajniki() the refusal comes from ZrodlaIpp().
    if (!cel || !Polaczenie(&http))
        return QString();
    const char* plik = cupsGetPPD2(http, nazwa.constData());
    if (!plik)
        return QString();
    *tymczasowy = true;
    return QFile::decodeName(plik);
}

// Collects the tray keywords from "media-source", while of "media" only the presence of values
// matters. A printer that lacks either still gives true; Podajniki() judges what was found.
bool SterownikCups::ZrodlaIpp(const QString& drukarka, QStringList* zrodla, bool* saRozmiary, QString* blad)
{
    zrodla->clear();
    *saRozmiary = false;
    const QByteArray nazwa = drukarka.toUtf8();
    http_t* http = nullptr;
    if (!Polaczenie(&http))
        return Porazka(blad, Tekst(cupsLastErrorString()));
    std::unique_ptr<cups_dest_t, ZwolnijCel> cel(cupsGetNamedDest(http, nazwa.constData(), nullptr));
    if (!cel)
        return Porazka(blad, Tekst(cupsLastErrorString()));
    if (!Polaczenie(&http))
        return Porazka(blad, Tekst(cupsLastErrorString()));
    std::unique_ptr<cups_dinfo_t, ZwolnijInfo> info(cupsCopyDestInfo(http, cel.get()));
    if (!info)
        return Porazka(blad, Tekst(cupsLastErrorString()));
    // The attribute belongs to `info`, so it is not freed here and must not be used after `info`
    // is gone.
    if (ipp_attribute_t* a = cupsFindDestSupported(http, cel.get(), info.get(), "media-source"))
        for (int i = 0; i < ippGetCount(a); ++i)
            zrodla->append(Tekst(ippGetString(a, i, nullptr)));
    if (ipp_attribute_t* a = cupsFindDestSupported(http, cel.get(), info.get(), "media"))
        *saRozmiary = ippGetCount(a) > 0;
    return true;
}

bool SterownikCups::Podajniki(const QString& drukarka, QList<OpisPodajnika>& lista, QString* blad)
{
    lista.clear();
    bool tymczasowy = false, istnieje = false;
    const QString ppd = PlikPPD(drukarka, &tymczasowy, &istnieje);
    if (!istnieje)
        return Porazka(blad, QStringLiteral("Nieznana drukarka: ") + drukarka);
    if (!ppd.isEmpty()) {
        const bool ok = PodajnikiZPPD(ppd, lista, blad);
        // The temporary copy goes whether or not it could be read; the trays or the reason are
        // already taken from it.
        if (tymczasowy)
            QFile::remove(ppd);
        return ok;
    }
    // A driverless queue has no PPD: the printer itself lists its trays.
    QStringList zrodla;
    bool saRozmiary = false;
    if (!ZrodlaIpp(drukarka, &zrodla, &saRozmiary, blad))
        return false;
    if (!saRozmiary || zrodla.isEmpty())
        return Porazka(blad, QStringLiteral("IPP: brak rozmiarów papieru lub podajników"));
    // IPP gives just a keyword for a tray, so it serves as both name and word. Numbers start at 1,
    // as with a PPD.
    for (int i = 0; i < zrodla.size(); ++i)
        lista.append(OpisPodajnika{zrodla[i], zrodla[i], i + 1});
    return true;
}

QString SterownikCups::DrukarkaDomyslna()
{
    http_t* http = nullptr;
    if (!Polaczenie(&http))
        return QString();
    // A null name asks CUPS for the default destination.
    std::unique_ptr<cups_dest_t, ZwolnijCel> cel(cupsGetNamedDest(http, nullptr, nullptr));
    return cel ? Tekst(cel->name) : QString();
}

// Learns the answer by fetching the PPD, so a temporary copy has to be deleted again before
// returning.
bool SterownikCups::KolejkaZPPD(const QString& drukarka)
{
    bool tymczasowy = false, istnieje = false;
    const QString ppd = PlikPPD(drukarka, &tymczasowy, &istnieje);
    if (tymczasowy && !ppd.isEmpty())
        QFile::remove(ppd);
    return !ppd.isEmpty();
}

QStringList SterownikDrukarekWPamieci::Drukarki()
{
    if (rzucajListe)
        throw std::runtime_error("lista drukarek");
    return drukarki;
}

bool SterownikDrukarekWPamieci::Podajniki(const QString& drukarka, QList<OpisPodajnika>& lista, QString* blad)
{
    // Counted before anything can fail, so a question that throws or is refused counts too.
    ++liczbaZapytan;
    lista.clear();
    if (rzucaj)
        throw std::runtime_error("sterownik drukarki");
    auto it = podajniki.constFind(drukarka);
    if (it == podajniki.constEnd())
        return Porazka(blad, QStringLiteral("Nieznana drukarka: ") + drukarka);
    if (it->isEmpty())
        return Porazka(blad, QStringLiteral("brak podajników"));
    lista = *it;
    return true;
}

namespace {
std::unique_ptr<SterownikDrukarek>& Sterownik()
{
    static std::unique_ptr<SterownikDrukarek> s;
    return s;
}
}  // namespace

// Makes the CUPS driver at the first call if none was set. The reference holds until
// UstawSterownikDrukarek() replaces the driver; after a null passed there, the next call makes a
// new CUPS driver.
SterownikDrukarek& Drukarki()
{
    if (!Sterownik())
        Sterownik() = std::make_unique<SterownikCups>();
    return *Sterownik();
}

void UstawSterownikDrukarek(std::unique_ptr<SterownikDrukarek> sterownik)
{
    Sterownik() = std::move(sterownik);
}

StanDrukowania& StanDrukarki()
{
    static StanDrukowania stan;
    return stan;
}

}  // namespace mir

// A null driver or state means the shared one, looked up at each use, so a shared driver replaced
// later is picked up. Objects passed in must outlive this one.
PO_Podajniki::PO_Podajniki(mir::SterownikDrukarek* sterownik, mir::PytaniaIKomunikaty* komunikaty,
                           mir::StanDrukowania* stan)
    : komunikaty_(komunikaty), sterownik_(sterownik), stan_(stan)
{
}

mir::SterownikDrukarek& PO_Podajniki::S()
{
    return sterownik_ ? *sterownik_ : mir::Drukarki();
}

mir::StanDrukowania& PO_Podajniki::Stan()
{
    return stan_ ? *stan_ : mir::StanDrukarki();
}

// True does not promise trays: when the driver throws, a message is shown and the result is true
// with an empty list. A plain refusal gives false and shows nothing.
bool PO_Podajniki::GetListaPodajnikow(const QString& drukarka, QList<mir::OpisPodajnika>& lista)
{
    lista.clear();
    if (drukarka.isEmpty())
        return false;
    try {
        return S().Podajniki(drukarka, lista);
    } catch (...) {
        lista.clear();
        mir::KomunikatyLubOkienne(komunikaty_).Pokaz(QStringLiteral("ERROR: Podajniki::GetListaPodajnikow") + drukarka);
        return true;
    }
}

bool PO_Podajniki::GetListaPodajnikow(const QString& drukarka, QList<PodajnikDrukarki>& lista)
{
    lista.clear();
    QList<mir::OpisPodajnika> opisy;
    const bool wynik = GetListaPodajnikow(drukarka, opisy);
    for (const mir::OpisPodajnika& o : opisy)
        lista.append(PodajnikDrukarki{o.Nazwa, o.Numer});
    return wynik;
}

// Turns a tray's displayed name into the driver's word. Names must match exactly, including case,
// and the first of several equal names wins.
bool PO_Podajniki::GetKodPodajnika(const QString& drukarka, const QString& podajnik, QString& slowo)
{
    slowo.clear();
    try {
        QList<mir::OpisPodajnika> lista;
        if (!S().Podajniki(drukarka, lista))
            return false;
        for (const mir::OpisPodajnika& p : lista)
            if (p.Nazwa == podajnik) {
                slowo = p.Slowo;
                return true;
            }
        return false;
    } catch (...) {
        mir::KomunikatyLubOkienne(komunikaty_)
            .Pokaz(QStringLiteral("ERROR: Podajniki::GetKodPodajnika") + drukarka + QLatin1Char(' ') + podajnik);
        return false;
    }
}

bool PO_Podajniki::SetPrinterK(const QString& drukarka, const QString& slowo)
{
    mir::StanDrukowania& stan = Stan();
    ZmienionoDrukarke = false;
    Drukarka = drukarka;
    try {
        // A fault after the printer was switched would leave the caller believing in a tray it does not
        // have and restoring nothing: the switch happens last, after every question was answered.
        const QString biezaca = stan.Biezaca(S());
        const QStringList drukarki = S().Drukarki();
        QString znaleziona;
        for (const QString& d : drukarki)
            if (d.compare(drukarka, Qt::CaseInsensitive) == 0) {
                // The driver's own spelling is kept, because it becomes both the current printer's
                // name and the key in stan.Podajniki.
                znaleziona = d;
                break;
            }
        if (znaleziona.isEmpty())
            return false;
        PoprzedniaDrukarka = biezaca;
        // The flag marks a real change only, so Przywroc() leaves the printer alone when it was
        // already the right one.
        if (znaleziona != biezaca) {
            stan.Drukarka = znaleziona;
            ZmienionoDrukarke = true;
        }
        // No tray asked for: the tray already noted for this printer stays in the state, and the
        // cleared fields keep Przywroc() from touching it.
        if (slowo.isEmpty()) {
            UstawionoPodajnik = false;
            Podajnik.clear();
            PoprzedniPodajnik.clear();
            return true;
        }
        // Empty when the printer had no tray noted; Przywroc() then removes the entry instead of
        // storing an empty word.
        PoprzedniPodajnik = stan.Podajniki.value(znaleziona);
        stan.Podajniki.insert(znaleziona, slowo);
        Podajnik = slowo;
        UstawionoPodajnik = true;
        return true;
    } catch (...) {
        mir::KomunikatyLubOkienne(komunikaty_)
            .Pokaz(QStringLiteral("ERROR: Podajniki::SetPrinterK") + drukarka + QLatin1Char(' ') + slowo);
        return false;
    }
}

// The tray's name is translated first, so an unknown tray leaves the printing state as it was,
// printer included.
bool PO_Podajniki::UstawDrukarkePodajnik(const QString& drukarka, const QString& podajnik)
{
    Drukarka = drukarka;
    if (podajnik.isEmpty())
        return SetPrinterK(drukarka, QString());
    QString slowo;
    if (!GetKodPodajnika(drukarka, podajnik, slowo))
        return false;
    return SetPrinterK(drukarka, slowo);
}

void PO_Podajniki::SetOrientation(const QString&, bool pionowa)
{
    Stan().Pionowa = pionowa;
}

// The given sides are used for "REC" alone; the two DRUKIREC kinds only need them positive. "REC"
// with a side of 0 falls to the last branch and becomes upright A4.
void PO_Podajniki::SetPapierRozmiar(const QString&, const QString& papier, int szerokosc, int wysokosc, bool wlaczone)
{
    if (!wlaczone)
        return;
    mir::StanDrukowania& stan = Stan();
    const bool rozmiar = szerokosc > 0 && wysokosc > 0;
    // Pionowa is left as it was here, unlike in the other branches.
    if (rozmiar && papier == QLatin1String("REC")) {
        stan.RodzajPapieru = QStringLiteral("Custom");
        stan.PapierSzerokoscMm = szerokosc;
        stan.PapierWysokoscMm = wysokosc;
    } else if (rozmiar && papier == QLatin1String("DRUKIREC_A4")) {
        stan.RodzajPapieru = QStringLiteral("A4");
        stan.PapierSzerokoscMm = 210;
        stan.PapierWysokoscMm = 297;
        // Lying A4 keeps its sides as 210 by 297; only the flag turns it.
        stan.Pionowa = false;
    } else if (rozmiar && papier == QLatin1String("DRUKIREC_A3")) {
        stan.RodzajPapieru = QStringLiteral("A3");
        stan.PapierSzerokoscMm = 297;
        stan.PapierWysokoscMm = 420;
        stan.Pionowa = true;
    } else {
        stan.RodzajPapieru = QStringLiteral("A4");
        stan.PapierSzerokoscMm = 210;
        stan.PapierWysokoscMm = 297;
        stan.Pionowa = true;
    }
}

// The tray goes back first, while the state still holds the switched printer. After a change from
// A to B with a tray, B's entry is restored or removed and then A returns; in the other order A's
// entry would be changed.
void PO_Podajniki::Przywroc()
{
    mir::StanDrukowania& stan = Stan();
    if (UstawionoPodajnik && Podajnik != PoprzedniPodajnik) {
        const QString drukarka = stan.Biezaca(S());
        if (PoprzedniPodajnik.isEmpty())
            stan.Podajniki.remove(drukarka);
        else
            stan.Podajniki.insert(drukarka, PoprzedniPodajnik);
    }
    if (ZmienionoDrukarke)
        stan.Drukarka = PoprzedniaDrukarka;
    // With both flags down a second call changes nothing.
    UstawionoPodajnik = false;
    ZmienionoDrukarke = false;
}

QString PO_Podajniki::DrukarkaProgramu()
{
    try {
        return Stan().Biezaca(S());
    } catch (...) {
        // Finding the current printer may ask the driver, which can throw; the stored name,
        // possibly empty, is used then.
        return Stan().Drukarka;
    }
}
