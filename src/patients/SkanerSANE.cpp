// One page through libsane: open the device, set source, mode and resolution, read every frame and
// turn the raw samples into a QImage.
#include "patients/Skaner.h"

#include <QtCore/QByteArray>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace mir {

namespace {

void* KoniecWatku(void*)
{
    pthread_exit(nullptr);
}

/// Backends end their reader thread with pthread_cancel while that thread may itself be in pthread_exit.
/// The C library loads its unwinder on the first thread exit or cancel of the process, holding the loader's
/// lock; an asynchronous cancel landing inside that load leaves the lock held forever, and the program then
/// hangs at exit. One thread ending on its own before any scan makes the unwinder loaded already.
void ZaladujUnwinder()
{
    pthread_t w;
    if (pthread_create(&w, nullptr, KoniecWatku, nullptr) == 0)
        pthread_join(w, nullptr);
}

bool InicjujSANE()
{
    static std::once_flag raz;
    static bool gotowy = false;
    std::call_once(raz, [] {
        ZaladujUnwinder();
        SANE_Int wersja = 0;
        gotowy = sane_init(&wersja, nullptr) == SANE_STATUS_GOOD;
    });
    return gotowy;
}

QString OpisStatusu(SANE_Status s) { return QString::fromLocal8Bit(sane_strstatus(s)); }

/// The option of that well-known name, or -1.
int ZnajdzOpcje(SANE_Handle h, const char* nazwa, const SANE_Option_Descriptor** opis)
{
    for (int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (!d)
            return -1;
        if (d->name && std::strcmp(d->name, nazwa) == 0) {
            if (opis)
                *opis = d;
            return i;
        }
    }
}

bool UstawTekst(SANE_Handle h, const char* nazwa, const QString& wartosc)
{
    if (wartosc.isEmpty())
        return true;
    const SANE_Option_Descriptor* d = nullptr;
    const int i = ZnajdzOpcje(h, nazwa, &d);
    if (i < 0 || d->type != SANE_TYPE_STRING || !SANE_OPTION_IS_SETTABLE(d->cap) || !SANE_OPTION_IS_ACTIVE(d->cap))
        return false;
    QByteArray bufor(std::max<int>(d->size, wartosc.toUtf8().size() + 1), '\0');
    const QByteArray w = wartosc.toUtf8();
    if (w.size() >= d->size)
        return false;
    std::memcpy(bufor.data(), w.constData(), size_t(w.size()));
    return sane_control_option(h, i, SANE_ACTION_SET_VALUE, bufor.data(), nullptr) == SANE_STATUS_GOOD;
}

bool UstawRozdzielczosc(SANE_Handle h, int dpi)
{
    if (dpi <= 0)
        return true;
    const SANE_Option_Descriptor* d = nullptr;
    const int i = ZnajdzOpcje(h, SANE_NAME_SCAN_RESOLUTION, &d);
    if (i < 0 || !SANE_OPTION_IS_SETTABLE(d->cap))
        return false;
    SANE_Word w = d->type == SANE_TYPE_FIXED ? SANE_FIX(dpi) : dpi;
    return sane_control_option(h, i, SANE_ACTION_SET_VALUE, &w, nullptr) == SANE_STATUS_GOOD;
}

int Dpi(const SANE_Option_Descriptor* d, SANE_Word w) { return d->type == SANE_TYPE_FIXED ? int(SANE_UNFIX(w) + 0.5) : w; }

QStringList ListaTekstow(SANE_Handle h, const char* nazwa)
{
    const SANE_Option_Descriptor* d = nullptr;
    QStringList lista;
    if (ZnajdzOpcje(h, nazwa, &d) < 0 || !SANE_OPTION_IS_ACTIVE(d->cap) ||
        d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return lista;
    for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
        lista << QString::fromUtf8(*s);
    return lista;
}

QString BiezacyTekst(SANE_Handle h, const char* nazwa)
{
    const SANE_Option_Descriptor* d = nullptr;
    const int i = ZnajdzOpcje(h, nazwa, &d);
    if (i < 0 || d->type != SANE_TYPE_STRING || !SANE_OPTION_IS_ACTIVE(d->cap))
        return QString();
    QByteArray bufor(d->size + 1, '\0');
    if (sane_control_option(h, i, SANE_ACTION_GET_VALUE, bufor.data(), nullptr) != SANE_STATUS_GOOD)
        return QString();
    return QString::fromUtf8(bufor.constData());
}

/// One frame's samples, 8 bits each, `kanaly` per pixel; 16-bit samples keep their high byte and
/// 1-bit samples are black when set, as SANE defines them.
QByteArray Probki8(const QByteArray& dane, const SANE_Parameters& p, int linie, int kanaly)
{
    const int szer = p.pixels_per_line;
    QByteArray wynik(qsizetype(szer) * linie * kanaly, '\0');
    for (int y = 0; y < linie; ++y) {
        const auto* wiersz = reinterpret_cast<const unsigned char*>(dane.constData()) + qsizetype(y) * p.bytes_per_line;
        unsigned char* cel = reinterpret_cast<unsigned char*>(wynik.data()) + qsizetype(y) * szer * kanaly;
        for (int n = 0; n < szer * kanaly; ++n) {
            if (p.depth == 8) {
                cel[n] = wiersz[n];
            } else if (p.depth == 16) {
                quint16 v;
                std::memcpy(&v, wiersz + 2 * n, 2);
                cel[n] = static_cast<unsigned char>(v >> 8);
            } else {
                const bool ustawiony = (wiersz[n / 8] >> (7 - n % 8)) & 1;
                cel[n] = ustawiony ? 0 : 255;
            }
        }
    }
    return wynik;
}

class SkanerSANE : public Skaner {
public:
    ~SkanerSANE() override { Zamknij(); }

    bool Otworz() override { return InicjujSANE(); }

    QList<UrzadzenieSkanera> Urzadzenia() override
    {
        QList<UrzadzenieSkanera> lista;
        const SANE_Device** urz = nullptr;
        if (!InicjujSANE() || sane_get_devices(&urz, SANE_FALSE) != SANE_STATUS_GOOD || !urz)
            return lista;
        for (int i = 0; urz[i]; ++i) {
            const SANE_Device* d = urz[i];
            lista.append({QString::fromUtf8(d->name),
                          QStringLiteral("%1 %2 (%3)")
                              .arg(QString::fromUtf8(d->vendor), QString::fromUtf8(d->model), QString::fromUtf8(d->name))});
        }
        return lista;
    }

    MozliwosciSkanera Mozliwosci(const QString& urzadzenie) override
    {
        MozliwosciSkanera m;
        SANE_Handle h = nullptr;
        if (!InicjujSANE() || sane_open(urzadzenie.toUtf8().constData(), &h) != SANE_STATUS_GOOD)
            return m;
        m.Zrodla = ListaTekstow(h, SANE_NAME_SCAN_SOURCE);
        m.Tryby = ListaTekstow(h, SANE_NAME_SCAN_MODE);
        const SANE_Option_Descriptor* d = nullptr;
        const int i = ZnajdzOpcje(h, SANE_NAME_SCAN_RESOLUTION, &d);
        if (i >= 0 && (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED) && d->size == sizeof(SANE_Word)) {
            if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
                for (int n = 1; n <= d->constraint.word_list[0]; ++n)
                    m.Rozdzielczosci << Dpi(d, d->constraint.word_list[n]);
            } else if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
                const int od = Dpi(d, d->constraint.range->min), doMax = Dpi(d, d->constraint.range->max);
                for (int r : {75, 100, 150, 200, 300, 400, 600, 1200})
                    if (r >= od && r <= doMax)
                        m.Rozdzielczosci << r;
            }
            SANE_Word w = 0;
            if (sane_control_option(h, i, SANE_ACTION_GET_VALUE, &w, nullptr) == SANE_STATUS_GOOD)
                m.DomyslnaRozdzielczosc = Dpi(d, w);
        }
        sane_close(h);
        return m;
    }

    WynikSkanu Skanuj(const UstawieniaSkanu& u, const std::function<void(int)>& postep) override
    {
        WynikSkanu w;
        if (!InicjujSANE()) {
            w.Blad = QStringLiteral("SANE");
            return w;
        }
        SANE_Handle h = nullptr;
        const SANE_Status otwarcie = sane_open(u.Urzadzenie.toUtf8().constData(), &h);
        if (otwarcie != SANE_STATUS_GOOD) {
            w.Blad = OpisStatusu(otwarcie);
            return w;
        }
        {
            QMutexLocker blokada(&mutex_);
            uchwyt_ = h;
        }
        // An option the device refuses would give a page other than the one chosen: an error.
        if (!UstawTekst(h, SANE_NAME_SCAN_SOURCE, u.Zrodlo) || !UstawTekst(h, SANE_NAME_SCAN_MODE, u.Tryb) ||
            !UstawRozdzielczosc(h, u.Rozdzielczosc)) {
            w.Blad = QStringLiteral("opcje");
            Zamknij();
            return w;
        }
        w = Czytaj(h, postep);
        Zamknij();
        return w;
    }

    void Przerwij() override
    {
        przerwane_ = true;
        QMutexLocker blokada(&mutex_);
        if (uchwyt_)
            sane_cancel(uchwyt_);
    }

private:
    WynikSkanu Czytaj(SANE_Handle h, const std::function<void(int)>& postep)
    {
        WynikSkanu w;
        QByteArray kanalyRGB[3];
        QByteArray szary;
        bool rgb = false;
        SANE_Parameters p{};
        int linie = 0;
        for (;;) {
            if (przerwane_) {
                w.Kod = 1;
                return w;
            }
            SANE_Status s = sane_start(h);
            if (s == SANE_STATUS_GOOD)
                s = sane_get_parameters(h, &p);
            if (s != SANE_STATUS_GOOD) {
                w.Kod = s == SANE_STATUS_CANCELLED || przerwane_ ? 1 : 2;
                w.Blad = OpisStatusu(s);
                return w;
            }
            if (p.bytes_per_line <= 0 || p.pixels_per_line <= 0 || (p.depth != 1 && p.depth != 8 && p.depth != 16)) {
                w.Blad = QStringLiteral("format");
                return w;
            }
            QByteArray dane;
            if (p.lines > 0)
                dane.reserve(qsizetype(p.bytes_per_line) * p.lines);
            const qint64 oczekiwane = p.lines > 0 ? qint64(p.bytes_per_line) * p.lines : -1;
            QByteArray bufor(64 * 1024, '\0');
            int ostatni = -2;
            for (;;) {
                SANE_Int ile = 0;
                s = sane_read(h, reinterpret_cast<SANE_Byte*>(bufor.data()), SANE_Int(bufor.size()), &ile);
                if (s == SANE_STATUS_EOF)
                    break;
                if (s != SANE_STATUS_GOOD || przerwane_) {
                    w.Kod = s == SANE_STATUS_CANCELLED || przerwane_ ? 1 : 2;
                    w.Blad = OpisStatusu(s);
                    return w;
                }
                dane.append(bufor.constData(), ile);
                const int proc = oczekiwane > 0 ? int(std::min<qint64>(100, dane.size() * 100 / oczekiwane)) : -1;
                if (postep && proc != ostatni) {
                    ostatni = proc;
                    postep(proc);
                }
            }
            linie = int(dane.size() / p.bytes_per_line);
            if (p.lines > 0)
                linie = std::min(linie, p.lines);
            if (linie <= 0) {
                w.Blad = QStringLiteral("brak danych");
                return w;
            }
            switch (p.format) {
            case SANE_FRAME_GRAY:
                szary = Probki8(dane, p, linie, 1);
                break;
            case SANE_FRAME_RGB:
                rgb = true;
                szary = Probki8(dane, p, linie, 3);
                break;
            case SANE_FRAME_RED:
            case SANE_FRAME_GREEN:
            case SANE_FRAME_BLUE:
                rgb = true;
                kanalyRGB[p.format - SANE_FRAME_RED] = Probki8(dane, p, linie, 1);
                break;
            default:
                w.Blad = QStringLiteral("format");
                return w;
            }
            if (p.last_frame)
                break;
        }
        const int szer = p.pixels_per_line;
        if (rgb && szary.isEmpty()) {
            // Three single-colour frames: woven into one RGB picture; a missing or short frame is an error.
            for (const QByteArray& k : kanalyRGB)
                if (k.size() != qsizetype(szer) * linie) {
                    w.Blad = QStringLiteral("format");
                    return w;
                }
            szary.resize(qsizetype(szer) * linie * 3);
            for (qsizetype n = 0; n < qsizetype(szer) * linie; ++n)
                for (int k = 0; k < 3; ++k)
                    szary[n * 3 + k] = kanalyRGB[k][n];
        }
        const int kanaly = rgb ? 3 : 1;
        QImage obraz(szer, linie, rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
        if (obraz.isNull()) {
            w.Blad = QStringLiteral("pamięć");
            return w;
        }
        for (int y = 0; y < linie; ++y)
            std::memcpy(obraz.scanLine(y), szary.constData() + qsizetype(y) * szer * kanaly, size_t(szer) * kanaly);
        w.Kod = 0;
        w.Obraz = obraz;
        return w;
    }

    void Zamknij()
    {
        QMutexLocker blokada(&mutex_);
        if (!uchwyt_)
            return;
        sane_cancel(uchwyt_);
        sane_close(uchwyt_);
        uchwyt_ = nullptr;
    }

    QMutex mutex_;
    SANE_Handle uchwyt_ = nullptr;
    std::atomic<bool> przerwane_{false};
};

std::function<std::unique_ptr<Skaner>()>& Fabryka()
{
    static std::function<std::unique_ptr<Skaner>()> f;
    return f;
}

}  // namespace

std::unique_ptr<Skaner> UtworzSkanerSANE() { return std::make_unique<SkanerSANE>(); }

void UstawFabrykeSkanera(std::function<std::unique_ptr<Skaner>()> fabryka) { Fabryka() = std::move(fabryka); }

std::unique_ptr<Skaner> UtworzSkaner() { return Fabryka() ? Fabryka()() : UtworzSkanerSANE(); }

}  // namespace mir
