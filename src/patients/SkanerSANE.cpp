// One page through libsane. The devices and their options are read here; the page itself is read by
// mirovel_skaner, a process of its own (tools/skaner/main.cpp says why), and its raw frames are turned here
// into a QImage.
#include "patients/Skaner.h"
#include "patients/OpcjeSANE.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <cstring>
#include <mutex>

namespace mir {

namespace {

// Runs sane_init at most once per process, however many SkanerSANE objects ask. A failed first
// attempt is remembered too, so later calls return false without trying again; threads arriving
// during the first call wait for it.
bool InicjujSANE()
{
    static std::once_flag raz;
    static bool gotowy = false;
    std::call_once(raz, [] {
        SANE_Int wersja = 0;
        gotowy = sane_init(&wersja, nullptr) == SANE_STATUS_GOOD;
    });
    return gotowy;
}

using mir::sane::ZnajdzOpcje;

// A fixed-point word carries 16 fractional bits, so adding 0.5 before the cut to int rounds to the
// nearest: 299.7 gives 300. Integer options pass through unchanged.
int Dpi(const SANE_Option_Descriptor* d, SANE_Word w) { return d->type == SANE_TYPE_FIXED ? int(SANE_UNFIX(w) + 0.5) : w; }

// Gives an empty list unless the option exists, is active now and is limited to a list of texts.
// The texts are copied, because the descriptor belongs to the backend and must not be used once
// the handle is closed.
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

/// The largest data message mirovel_skaner writes (its read buffer).
constexpr int kBlokSkanera = 64 * 1024;
/// How long a process asked to stop may take to stop its device before it is ended.
constexpr int kCzasNaZatrzymanieMs = 10000;

QString& SciezkaProgramu()
{
    static QString sciezka;
    return sciezka;
}

/// One frame's samples, 8 bits each, `kanaly` per pixel; 16-bit samples keep their high byte and
/// 1-bit samples are black when set, as SANE defines them.
QByteArray Probki8(const QByteArray& dane, const SANE_Parameters& p, int linie, int kanaly)
{
    const int szer = p.pixels_per_line;
    QByteArray wynik(qsizetype(szer) * linie * kanaly, '\0');
    for (int y = 0; y < linie; ++y) {
        // Source lines advance by bytes_per_line, which may include padding, while the result is
        // packed tightly. Ten 1-bit grey pixels take at least 2 bytes per line here and exactly 10
        // in the result.
        const auto* wiersz = reinterpret_cast<const unsigned char*>(dane.constData()) + qsizetype(y) * p.bytes_per_line;
        unsigned char* cel = reinterpret_cast<unsigned char*>(wynik.data()) + qsizetype(y) * szer * kanaly;
        for (int n = 0; n < szer * kanaly; ++n) {
            if (p.depth == 8) {
                cel[n] = wiersz[n];
            } else if (p.depth == 16) {
                // The sample is taken in this machine's byte order, so the shift finds the high
                // byte on either endianness: 0x80FF becomes 0x80. memcpy avoids a misaligned read.
                quint16 v;
                std::memcpy(&v, wiersz + 2 * n, 2);
                cel[n] = static_cast<unsigned char>(v >> 8);
            } else {
                // The leftmost pixel sits in the highest bit: n = 10 reads byte 1 shifted right by
                // 5.
                const bool ustawiony = (wiersz[n / 8] >> (7 - n % 8)) & 1;
                cel[n] = ustawiony ? 0 : 255;
            }
        }
    }
    return wynik;
}

int KanalyRamki(const SANE_Parameters& p) { return p.format == SANE_FRAME_RGB ? 3 : 1; }

/// Parameters whose lines hold the samples they promise: a line shorter than its pixels would have them read
/// from the next line and, on the last, past the data.
bool RamkaCzytelna(const SANE_Parameters& p)
{
    // Besides rejecting unknown formats, this range keeps the index format - SANE_FRAME_RED in
    // DodajRamke within 0 to 2.
    if (p.format < SANE_FRAME_GRAY || p.format > SANE_FRAME_BLUE)
        return false;
    // DodajRamke divides by bytes_per_line, so zero must be stopped here.
    if (p.bytes_per_line <= 0 || p.pixels_per_line <= 0 || (p.depth != 1 && p.depth != 8 && p.depth != 16))
        return false;
    // Computed in 64 bits so that a huge width cannot overflow, then rounded up to whole bytes: 10
    // grey pixels of 1 bit need 2 bytes.
    const qint64 bity = qint64(p.pixels_per_line) * KanalyRamki(p) * p.depth;
    return (bity + 7) / 8 <= p.bytes_per_line;
}

/// The page as its frames come: a grey or RGB frame alone, or three single-colour frames woven into one.
class Strona {
public:
    /// A frame's data ended; false with the reason when it cannot be a part of the page.
    bool DodajRamke(const SANE_Parameters& p, const QByteArray& dane, QString* blad)
    {
        // The height comes from the data received, since p.lines may be unknown; an incomplete
        // last line is dropped. With 100 bytes per line, 1050 bytes make 10 lines. A stated line
        // count can only lower the result.
        int linie = int(std::min<qint64>(dane.size() / p.bytes_per_line, INT_MAX));
        if (p.lines > 0)
            linie = std::min(linie, p.lines);
        if (linie <= 0) {
            *blad = QStringLiteral("brak danych");
            return false;
        }
        switch (p.format) {
        case SANE_FRAME_GRAY:
            probki_ = Probki8(dane, p, linie, 1);
            break;
        case SANE_FRAME_RGB:
            rgb_ = true;
            probki_ = Probki8(dane, p, linie, 3);
            break;
        default:
            rgb_ = true;
            // Red, green and blue go to slots 0, 1 and 2 whatever order they arrive in; Obraz
            // weaves them together once all have come.
            kanalyRGB_[p.format - SANE_FRAME_RED] = Probki8(dane, p, linie, 1);
            break;
        }
        // Each frame overwrites the page size, so Obraz measures every colour plane against the
        // last frame's size and a plane of another size is refused.
        szer_ = p.pixels_per_line;
        linie_ = linie;
        return true;
    }

    // Called once the last frame is in. Returns code 0 with the image, or the default code 2 with
    // a reason in Blad.
    WynikSkanu Obraz()
    {
        WynikSkanu w;
        // rgb_ set with no samples in probki_ means that only single-colour frames came; a true
        // RGB frame has already filled probki_.
        if (rgb_ && probki_.isEmpty()) {
            // Three single-colour frames: a missing or short frame is an error.
            for (const QByteArray& k : kanalyRGB_)
                if (k.size() != qsizetype(szer_) * linie_) {
                    w.Blad = QStringLiteral("format");
                    return w;
                }
            // Pixel n takes bytes 3n to 3n + 2 in red, green, blue order, as Format_RGB888
            // expects.
            probki_.resize(qsizetype(szer_) * linie_ * 3);
            for (qsizetype n = 0; n < qsizetype(szer_) * linie_; ++n)
                for (int k = 0; k < 3; ++k)
                    probki_[n * 3 + k] = kanalyRGB_[k][n];
        }
        const int kanaly = rgb_ ? 3 : 1;
        if (probki_.size() != qsizetype(szer_) * linie_ * kanaly) {
            w.Blad = QStringLiteral("format");
            return w;
        }
        QImage obraz(szer_, linie_, rgb_ ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
        // A page without any frame also ends here: its size is 0 by 0, which passes the length
        // check above but gives a null image.
        if (obraz.isNull()) {
            w.Blad = QStringLiteral("pamięć");
            return w;
        }
        for (int y = 0; y < linie_; ++y)
            std::memcpy(obraz.scanLine(y), probki_.constData() + qsizetype(y) * szer_ * kanaly, size_t(szer_) * kanaly);
        w.Kod = 0;
        w.Obraz = obraz;
        return w;
    }

private:
    QByteArray kanalyRGB_[3];
    QByteArray probki_;
    bool rgb_ = false;
    int szer_ = 0;
    int linie_ = 0;
};

/// mirovel_skaner's messages as they arrive, in pieces of any size.
class StrumienSkanera {
public:
    void Dopisz(const QByteArray& dane) { bufor_.append(dane); }
    bool Pusty() const { return poz_ >= bufor_.size(); }
    /// The next `ile` bytes, or false (and nothing taken) while they have not all come.
    bool Wez(qsizetype ile, QByteArray* cel)
    {
        // Taking bytes only moves poz_ and leaves them in bufor_, so a message that turns out to
        // be incomplete can be read again from its start after Cofnij.
        if (bufor_.size() - poz_ < ile)
            return false;
        *cel = bufor_.mid(poz_, ile);
        poz_ += ile;
        return true;
    }
    // The numbers are 32-bit in this machine's byte order, as both processes run on the same
    // computer. Like Wez, it takes nothing until all of them are there.
    bool WezLiczby(int ile, qint32* cel)
    {
        QByteArray b;
        if (!Wez(qsizetype(ile) * 4, &b))
            return false;
        std::memcpy(cel, b.constData(), size_t(ile) * 4);
        return true;
    }
    /// Where the next message starts; what was taken is dropped.
    void Zaznacz()
    {
        bufor_.remove(0, poz_);
        poz_ = 0;
    }
    // Returns to the start of the message being read, for another attempt when more bytes have
    // come.
    void Cofnij() { poz_ = 0; }

private:
    QByteArray bufor_;
    qsizetype poz_ = 0;
};

// The interrupt flag is never cleared, so an object serves one scan: after Przerwij, a later
// Skanuj on the same object ends as cancelled.
class SkanerSANE : public Skaner {
public:
    bool Otworz() override { return InicjujSANE(); }

    QList<UrzadzenieSkanera> Urzadzenia() override
    {
        QList<UrzadzenieSkanera> lista;
        const SANE_Device** urz = nullptr;
        // SANE_FALSE asks for network devices as well as local ones. The array stays the backend's
        // property and ends with a null pointer, so its texts are copied and nothing is freed
        // here.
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
        // Once the device is open, every path must reach sane_close below, and descriptors must
        // not be used after it. A device that will not open gives empty lists.
        if (!InicjujSANE() || sane_open(urzadzenie.toUtf8().constData(), &h) != SANE_STATUS_GOOD)
            return m;
        m.Zrodla = ListaTekstow(h, SANE_NAME_SCAN_SOURCE);
        m.Tryby = ListaTekstow(h, SANE_NAME_SCAN_MODE);
        const SANE_Option_Descriptor* d = nullptr;
        const int i = ZnajdzOpcje(h, SANE_NAME_SCAN_RESOLUTION, &d);
        // The option must be exactly one word, because the value is later read into the single
        // variable w and a longer one would write past it.
        if (i >= 0 && (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED) && d->size == sizeof(SANE_Word)) {
            if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
                // Element 0 of a SANE word list holds the count, so the values start at 1.
                for (int n = 1; n <= d->constraint.word_list[0]; ++n)
                    m.Rozdzielczosci << Dpi(d, d->constraint.word_list[n]);
            } else if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
                // Only the usual values inside the range are offered: limits of 100 and 600 leave
                // 100, 150, 200, 300, 400 and 600.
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

    // Starts the scanner process and reads its output as messages with a one-byte type: P opens a
    // frame with its parameters, D carries data, E closes the frame and K is the final status. P,
    // D and E repeat for pages sent as several frames. The call blocks until the page, an error or
    // a cancellation, and looks for an interrupt between reads.
    WynikSkanu Skanuj(const UstawieniaSkanu& u, const std::function<void(int)>& postep) override
    {
        WynikSkanu w;
        QProcess proces;
        proces.setProgram(ProgramSkanera());
        proces.setArguments({u.Urzadzenie, u.Zrodlo, u.Tryb, QString::number(u.Rozdzielczosc)});
        // The backends' own messages go nowhere: nothing reads them, and a full pipe would stop the process.
        proces.setStandardErrorFile(QProcess::nullDevice());
        proces.start();
        if (!proces.waitForStarted(-1)) {
            w.Blad = QStringLiteral("brak programu %1").arg(proces.program());
            return w;
        }
        StrumienSkanera strumien;
        SANE_Parameters p{};
        bool wRamce = false;
        QByteArray dane;
        qint64 oczekiwane = -1;
        // Starts at a value that is neither a percentage nor -1, so the first progress is reported
        // even when the length is unknown.
        int ostatni = -2;
        Strona strona;
        bool zatrzymany = false;
        QDeadlineTimer czasNaZatrzymanie;
        // Every exit that may leave the process alive goes through here: it is killed and waited
        // for, so none outlives the scan.
        const auto koniec = [&](int kod, const QString& blad) {
            if (proces.state() != QProcess::NotRunning) {
                proces.kill();
                proces.waitForFinished(-1);
            }
            WynikSkanu k;
            k.Kod = kod;
            k.Blad = blad;
            return k;
        };
        for (;;) {
            if (przerwane_ && !zatrzymany) {
                // The process stops its device from the thread that reads it, and ends.
                zatrzymany = true;
                // The end of its standard input is the request to stop. Output is still read
                // afterwards, so the process can finish and send its last message before the time
                // runs out.
                proces.closeWriteChannel();
                czasNaZatrzymanie.setRemainingTime(kCzasNaZatrzymanieMs);
            }
            if (zatrzymany && czasNaZatrzymanie.hasExpired())
                return koniec(1, QString());
            // The wait is limited to 100 ms so that an interrupt is noticed even while the scanner
            // sends nothing.
            const bool przyszlo = proces.waitForReadyRead(100);
            if (przyszlo)
                strumien.Dopisz(proces.readAllStandardOutput());
            else if (proces.state() == QProcess::NotRunning)
                strumien.Dopisz(proces.readAllStandardOutput());
            // Handles every complete message in the buffer. A break means that the rest of a
            // message has not come yet; Cofnij then rewinds to its type byte and the next read
            // tries again.
            while (!strumien.Pusty()) {
                QByteArray znak;
                strumien.Wez(1, &znak);
                const char typ = znak.at(0);
                if (typ == 'P' && !wRamce) {
                    qint32 v[6];
                    if (!strumien.WezLiczby(6, v))
                        break;
                    p.format = SANE_Frame(v[0]);
                    p.last_frame = v[1];
                    p.bytes_per_line = v[2];
                    p.pixels_per_line = v[3];
                    p.lines = v[4];
                    p.depth = v[5];
                    // Must come before any data is accepted, because DodajRamke and Probki8 rely
                    // on these parameters without checking them again.
                    if (!RamkaCzytelna(p))
                        return koniec(2, QStringLiteral("format"));
                    wRamce = true;
                    dane.clear();
                    // -1 stands for a length not known in advance; the frame then grows until E
                    // and progress is reported as -1.
                    oczekiwane = p.lines > 0 ? qint64(p.bytes_per_line) * p.lines : -1;
                } else if (typ == 'D' && wRamce) {
                    qint32 ile = 0;
                    if (!strumien.WezLiczby(1, &ile))
                        break;
                    // An impossible length means the stream is out of step; waiting for that many
                    // bytes would be pointless.
                    if (ile <= 0 || ile > kBlokSkanera)
                        return koniec(2, QStringLiteral("format"));
                    QByteArray kawalek;
                    if (!strumien.Wez(ile, &kawalek))
                        break;
                    // What a frame sends past its stated lines is no part of the page.
                    if (oczekiwane < 0 || dane.size() < oczekiwane)
                        dane.append(kawalek.constData(),
                                    oczekiwane < 0 ? ile : qsizetype(std::min<qint64>(ile, oczekiwane - dane.size())));
                    // With 200000 bytes expected, 50000 received give 25. The callback is called
                    // only when the value changes, not for each block.
                    const int proc = oczekiwane > 0 ? int(std::min<qint64>(100, dane.size() * 100 / oczekiwane)) : -1;
                    if (postep && proc != ostatni) {
                        ostatni = proc;
                        postep(proc);
                    }
                } else if (typ == 'E' && wRamce) {
                    wRamce = false;
                    QString blad;
                    if (!strona.DodajRamke(p, dane, &blad))
                        return koniec(2, blad);
                    dane = QByteArray();
                } else if (typ == 'K') {
                    qint32 v[2];
                    QByteArray tekst;
                    if (!strumien.WezLiczby(2, v) || v[1] < 0 || v[1] > 4096 || !strumien.Wez(v[1], &tekst))
                        break;
                    // K is the last message, so the process should now end by itself; it is killed
                    // if it has not done so in time.
                    if (!proces.waitForFinished(kCzasNaZatrzymanieMs)) {
                        proces.kill();
                        proces.waitForFinished(-1);
                    }
                    // A page counts only if the process reported success, no frame is still open
                    // and nobody cancelled, even if the cancellation came after the last data.
                    if (v[0] == 0 && !wRamce && !zatrzymany && !przerwane_)
                        return strona.Obraz();
                    return koniec(zatrzymany || przerwane_ || v[0] == 1 ? 1 : 2, QString::fromLocal8Bit(tekst));
                } else {
                    return koniec(2, QStringLiteral("format"));
                }
                // Reached only after a whole message, so its bytes can be dropped.
                strumien.Zaznacz();
            }
            strumien.Cofnij();
            // Checked only after the remaining output has been read and parsed above, so a final K
            // sent just before the end is still honoured.
            if (!przyszlo && proces.state() == QProcess::NotRunning) {
                // Ended without its last word: stopped, or failed.
                return koniec(zatrzymany ? 1 : 2, QStringLiteral("program skanera"));
            }
        }
    }

    // Only sets the flag, as it may run on another thread while QProcess belongs to the one in
    // Skanuj. The loop there does the actual stopping.
    void Przerwij() override { przerwane_ = true; }

private:
    std::atomic<bool> przerwane_{false};
};

// An empty function means the SANE implementation; UtworzSkaner tests for that on each call.
std::function<std::unique_ptr<Skaner>()>& Fabryka()
{
    static std::function<std::unique_ptr<Skaner>()> f;
    return f;
}

}  // namespace

QString ProgramSkanera()
{
    const QString& s = SciezkaProgramu();
    // The default is worked out on each call, and setting an empty path brings it back.
    return s.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/mirovel_skaner") : s;
}

void UstawProgramSkanera(const QString& sciezka) { SciezkaProgramu() = sciezka; }

std::unique_ptr<Skaner> UtworzSkanerSANE() { return std::make_unique<SkanerSANE>(); }

void UstawFabrykeSkanera(std::function<std::unique_ptr<Skaner>()> fabryka) { Fabryka() = std::move(fabryka); }

std::unique_ptr<Skaner> UtworzSkaner() { return Fabryka() ? Fabryka()() : UtworzSkanerSANE(); }

}  // namespace mir
