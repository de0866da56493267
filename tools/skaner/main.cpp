// The scanning window's page, read from the device in a process of its own:
//
//     mirovel_skaner <device> <source> <mode> <dpi>
//
// (an empty source or mode and dpi 0 leave the device's own setting). Backends built on sanei_thread stop
// their reader thread with an asynchronous pthread_cancel, at the end of every frame and on sane_cancel; a
// thread cancelled inside malloc, strerror or the loader leaves that lock of the C library held for good, and
// the process then hangs at its next use of it or at exit. Here that can only stop this process, which the
// program ends; the program itself never runs a backend's reader.
//
// Standard input: any byte or its end asks to stop (sane_cancel, from the thread that reads). Standard
// output, in this machine's byte order (SkanerSANE.cpp reads it):
//   'P' + 6 x int32   a frame starts: format, last_frame, bytes_per_line, pixels_per_line, lines, depth
//   'D' + int32 n + n bytes   the frame's data, 0 < n <= kBlok
//   'E'               the frame ended
//   'K' + int32 code + int32 n + n bytes of text   the end: 0 a page, 1 stopped, 2 an error (the text says
//                     which); nothing is written after it
#include "patients/OpcjeSANE.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kBlok = 64 * 1024;

bool Zapisz(const void* dane, size_t ile)
{
    const char* p = static_cast<const char*>(dane);
    while (ile > 0) {
        const ssize_t n = write(STDOUT_FILENO, p, ile);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        ile -= size_t(n);
    }
    return true;
}

bool ZapiszZnak(char c) { return Zapisz(&c, 1); }

bool ZapiszLiczbe(int32_t v) { return Zapisz(&v, sizeof v); }

/// The program asked to stop, or is gone: a byte or the end on standard input.
bool Zatrzymaj()
{
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

/// Ends without the library finalisers: a reader thread cancelled inside the C library may have left one of
/// its locks held, and a finaliser taking it would wait forever.
[[noreturn]] void Koniec(int kod, const std::string& tekst)
{
    ZapiszZnak('K');
    ZapiszLiczbe(kod);
    ZapiszLiczbe(int32_t(tekst.size()));
    Zapisz(tekst.data(), tekst.size());
    _exit(0);
}

[[noreturn]] void KoniecStatusem(SANE_Status s) { Koniec(s == SANE_STATUS_CANCELLED ? 1 : 2, sane_strstatus(s)); }

using mir::sane::ZnajdzOpcje;

bool UstawTekst(SANE_Handle h, const char* nazwa, const std::string& wartosc)
{
    if (wartosc.empty())
        return true;
    const SANE_Option_Descriptor* d = nullptr;
    const int i = ZnajdzOpcje(h, nazwa, &d);
    if (i < 0 || d->type != SANE_TYPE_STRING || !SANE_OPTION_IS_SETTABLE(d->cap) || !SANE_OPTION_IS_ACTIVE(d->cap) ||
        d->size <= 0 || wartosc.size() >= size_t(d->size))
        return false;
    std::vector<char> bufor(size_t(d->size), '\0');
    std::memcpy(bufor.data(), wartosc.data(), wartosc.size());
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

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 5)
        Koniec(2, "argumenty");
    // The program gone, a write fails instead of ending this process before it stops the device.
    signal(SIGPIPE, SIG_IGN);
    SANE_Int wersja = 0;
    if (sane_init(&wersja, nullptr) != SANE_STATUS_GOOD)
        Koniec(2, "SANE");
    SANE_Handle h = nullptr;
    const SANE_Status otwarcie = sane_open(argv[1], &h);
    if (otwarcie != SANE_STATUS_GOOD)
        KoniecStatusem(otwarcie);
    // An option the device refuses would give a page other than the one chosen: an error.
    if (!UstawTekst(h, SANE_NAME_SCAN_SOURCE, argv[2]) || !UstawTekst(h, SANE_NAME_SCAN_MODE, argv[3]) ||
        !UstawRozdzielczosc(h, std::atoi(argv[4])))
        Koniec(2, "opcje");

    std::vector<char> bufor(kBlok);
    for (;;) {
        if (Zatrzymaj())
            Koniec(1, "");
        SANE_Parameters p{};
        SANE_Status s = sane_start(h);
        if (s == SANE_STATUS_GOOD)
            s = sane_get_parameters(h, &p);
        if (s != SANE_STATUS_GOOD) {
            sane_cancel(h);
            KoniecStatusem(s);
        }
        bool ok = ZapiszZnak('P');
        for (const int32_t v : {int32_t(p.format), int32_t(p.last_frame), int32_t(p.bytes_per_line),
                                int32_t(p.pixels_per_line), int32_t(p.lines), int32_t(p.depth)})
            ok = ok && ZapiszLiczbe(v);
        for (;;) {
            if (!ok || Zatrzymaj()) {
                sane_cancel(h);
                Koniec(1, "");
            }
            SANE_Int ile = 0;
            s = sane_read(h, reinterpret_cast<SANE_Byte*>(bufor.data()), kBlok, &ile);
            if (s == SANE_STATUS_EOF)
                break;
            if (s != SANE_STATUS_GOOD) {
                sane_cancel(h);
                KoniecStatusem(s);
            }
            if (ile > 0 && ile <= kBlok)
                ok = ZapiszZnak('D') && ZapiszLiczbe(ile) && Zapisz(bufor.data(), size_t(ile));
        }
        if (!ZapiszZnak('E'))
            Koniec(1, "");
        if (p.last_frame)
            break;
    }
    sane_cancel(h);
    sane_close(h);
    Koniec(0, "");
}
