// The driver of our fuzz targets (gcc has no libFuzzer; a target is a libFuzzer entry point all the same).
//
// fuzz_<cel> [--ziarna KATALOG] [--czas S] [--ziarno N] [--limit-ms MS] [--maks BAJTY] [--wyniki KATALOG] [PLIK...]
//
// With files, each is run once (to replay a failure). Otherwise every file of the seed folder and every seed
// the target makes in code runs first, then mutations of them (bit flips, inserts, deletes, splices between
// seeds, repeated chunks, large numbers in place of digit runs, cuts) until the time is up. The random seed
// is printed, so a run can be repeated exactly (MIR_FUZZ_ZIARNO or --ziarno). An input that crashes, or that
// takes longer than the budget (a freeze), is written out to the results folder and ends the run with a
// failure. The environment gives the defaults: MIR_FUZZ_CZAS, MIR_FUZZ_ZIARNO, MIR_FUZZ_LIMIT_MS.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t rozmiar);

// Optional in a target: seeds too large to keep as files, and words its inputs are made of.
__attribute__((weak)) std::vector<std::string> ZiarnaZKodu();
__attribute__((weak)) std::vector<std::string> SlownikCelu();

// The undefined-behaviour sanitizer otherwise reports in one line and leaves by exit(1), past our handlers and the
// address sanitizer's death callback: the input would be lost. Aborting goes through Sygnal, which writes it out.
// The environment's UBSAN_OPTIONS still override these; without the sanitizer nothing calls this.
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:abort_on_error=1";
}

namespace {

namespace fs = std::filesystem;
using Zegar = std::chrono::steady_clock;

// What a signal handler or the watchdog may need: the input running now and where to write it.
const uint8_t* volatile gDane = nullptr;
volatile size_t gRozmiar = 0;
std::atomic<int64_t> gStart{0};  // ns of the steady clock when the input started; 0 between inputs
char gPlikAwarii[4096];
char gPlikZawieszenia[4096];

void ZapiszWejscie(const char* plik)
{
    // Only calls that a signal handler may make.
    const int fd = ::open(plik, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const uint8_t* d = gDane;
    size_t n = gRozmiar, w = 0;
    while (d && w < n) {
        const ssize_t k = ::write(fd, d + w, n - w);
        if (k <= 0)
            break;
        w += size_t(k);
    }
    ::close(fd);
    const char* a = "\nfuzz: the input is written to ";
    [[maybe_unused]] ssize_t r = ::write(2, a, strlen(a));
    r = ::write(2, plik, strlen(plik));
    r = ::write(2, "\n", 1);
}

void PoAwarii()
{
    ZapiszWejscie(gPlikAwarii);
}

void Sygnal(int numer)
{
    PoAwarii();
    std::signal(numer, SIG_DFL);
    std::raise(numer);
}

int64_t Teraz()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Zegar::now().time_since_epoch()).count();
}

/// One input through the target, timed; the time it took in ms.
double Uruchom(const std::string& wejscie)
{
    gDane = reinterpret_cast<const uint8_t*>(wejscie.data());
    gRozmiar = wejscie.size();
    const int64_t start = Teraz();
    gStart = start;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(wejscie.data()), wejscie.size());
    gStart = 0;
    return double(Teraz() - start) / 1e6;
}

std::string Czytaj(const fs::path& plik)
{
    std::ifstream f(plik, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class Mutator {
public:
    Mutator(uint64_t ziarno, const std::vector<std::string>& korpus, std::vector<std::string> slownik, size_t maks)
        : los_(ziarno), korpus_(korpus), slownik_(std::move(slownik)), maks_(maks)
    {
    }

    std::string Nastepne()
    {
        std::string w = (!ostatnie_.empty() && Z(4) == 0) ? ostatnie_ : korpus_[Z(korpus_.size())];
        const size_t ile = 1 + Z(4);
        for (size_t i = 0; i < ile; ++i)
            Mutuj(w);
        if (w.size() > maks_)
            w.resize(maks_);
        ostatnie_ = w;
        return w;
    }

private:
    size_t Z(size_t n) { return n ? size_t(los_() % n) : 0; }
    /// A length for a chunk: mostly short, now and then long.
    size_t Dlugosc(size_t gorna)
    {
        if (gorna == 0)
            return 0;
        const size_t d = Z(8) == 0 ? 1 + Z(4096) : 1 + Z(16);
        return std::min(d, gorna);
    }

    void Mutuj(std::string& w)
    {
        static const char ciekawe[] = {'\0', '\xff', '<', '>', '&', ';', '"', '\'', '/', ' ', '\n', '=', '#', '[',
                                       ']', '(', ')', '\\', '0', '9', '-', ':', '{', '}', ','};
        static const char* const liczby[] = {"9223372036854775807", "9223372036854775808", "-9223372036854775808",
                                             "18446744073709551615", "99999999999999999999", "4294967296",
                                             "2147483648", "2147483647", "-2147483649", "-1", "0", "65536",
                                             "1e308", "0.000000000000000000001"};
        const size_t n = w.size();
        switch (Z(12)) {
        case 0:  // a bit flipped
            if (n)
                w[Z(n)] ^= char(1u << Z(8));
            break;
        case 1:  // a random byte
            if (n)
                w[Z(n)] = char(Z(256));
            break;
        case 2:  // a byte that means something to a parser
            if (n)
                w[Z(n)] = ciekawe[Z(sizeof ciekawe)];
            else
                w += ciekawe[Z(sizeof ciekawe)];
            break;
        case 3: {  // random bytes inserted
            std::string s(1 + Z(16), '\0');
            for (char& c : s)
                c = char(Z(256));
            w.insert(Z(n + 1), s);
            break;
        }
        case 4:  // a word of the target's inserted
            if (!slownik_.empty())
                w.insert(Z(n + 1), slownik_[Z(slownik_.size())]);
            break;
        case 5:  // a range deleted
            if (n) {
                const size_t p = Z(n);
                w.erase(p, Dlugosc(n - p));
            }
            break;
        case 6: {  // a chunk of another seed inserted
            const std::string& inny = korpus_[Z(korpus_.size())];
            if (!inny.empty()) {
                const size_t p = Z(inny.size());
                w.insert(Z(n + 1), inny.substr(p, Dlugosc(inny.size() - p)));
            }
            break;
        }
        case 7: {  // the tail replaced by another seed's tail
            const std::string& inny = korpus_[Z(korpus_.size())];
            w = w.substr(0, Z(n + 1)) + inny.substr(Z(inny.size() + 1));
            break;
        }
        case 8:  // a chunk repeated, up to many times: lengths and counts grow past what a parser expects
            if (n && n < maks_) {
                const size_t p = Z(n);
                const std::string kawalek = w.substr(p, std::min<size_t>(1 + Z(64), n - p));
                size_t razy = size_t(1) << Z(17);
                razy = std::max<size_t>(1, std::min(razy, (maks_ - n) / kawalek.size()));
                std::string s;
                s.reserve(kawalek.size() * razy);
                for (size_t i = 0; i < razy; ++i)
                    s += kawalek;
                w.insert(p, s);
            }
            break;
        case 9: {  // a large or odd number in place of a run of digits
            const std::string liczba = liczby[Z(std::size(liczby))];
            size_t p = n ? Z(n) : 0;
            while (p < n && !(w[p] >= '0' && w[p] <= '9'))
                ++p;
            if (p >= n) {
                w.insert(n ? Z(n + 1) : 0, liczba);
                break;
            }
            size_t k = p;
            while (k < n && w[k] >= '0' && w[k] <= '9')
                ++k;
            if (p > 0 && w[p - 1] == '-')
                --p;
            w.replace(p, k - p, liczba);
            break;
        }
        case 10:  // cut short, as by a closed connection
            if (n)
                w.resize(Z(n));
            break;
        case 11:  // a chunk copied over another place
            if (n > 1) {
                const size_t z = Z(n), d = Z(n);
                const size_t dl = std::min(Dlugosc(n - z), n - d);
                w.replace(d, dl, w.substr(z, dl));
            }
            break;
        }
    }

    std::mt19937_64 los_;
    const std::vector<std::string>& korpus_;
    std::vector<std::string> slownik_;
    size_t maks_;
    std::string ostatnie_;
};

const char* Srodowisko(const char* nazwa, const char* domyslna)
{
    const char* v = std::getenv(nazwa);
    return v && *v ? v : domyslna;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string cel = fs::path(argv[0]).filename().string();
    double czas = std::atof(Srodowisko("MIR_FUZZ_CZAS", "10"));
    uint64_t ziarno = 0;
    bool maZiarno = false;
    if (const char* z = std::getenv("MIR_FUZZ_ZIARNO"); z && *z) {
        ziarno = std::strtoull(z, nullptr, 10);
        maZiarno = true;
    }
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers run the parsers of a large input five to ten times slower (each large buffer is fresh
    // memory); a freeze is still minutes, far past this.
    long limitMs = std::atol(Srodowisko("MIR_FUZZ_LIMIT_MS", "10000"));
#else
    long limitMs = std::atol(Srodowisko("MIR_FUZZ_LIMIT_MS", "2000"));
#endif
    size_t maks = 512 * 1024;
    std::string katalogZiaren, wyniki = ".";
    std::vector<std::string> pliki;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool jestWartosc = i + 1 < argc;
        if (a == "--ziarna" && jestWartosc)
            katalogZiaren = argv[++i];
        else if (a == "--czas" && jestWartosc)
            czas = std::atof(argv[++i]);
        else if (a == "--ziarno" && jestWartosc)
            ziarno = std::strtoull(argv[++i], nullptr, 10), maZiarno = true;
        else if (a == "--limit-ms" && jestWartosc)
            limitMs = std::atol(argv[++i]);
        else if (a == "--maks" && jestWartosc)
            maks = size_t(std::atol(argv[++i]));
        else if (a == "--wyniki" && jestWartosc)
            wyniki = argv[++i];
        else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "fuzz: unknown option %s\n", a.c_str());
            return 2;
        } else
            pliki.push_back(a);
    }
    if (!maZiarno)
        ziarno = std::random_device{}() ^ uint64_t(Teraz());

    std::error_code blad;
    fs::create_directories(wyniki, blad);
    std::snprintf(gPlikAwarii, sizeof gPlikAwarii, "%s/awaria-%s-%llu", wyniki.c_str(), cel.c_str(),
                  static_cast<unsigned long long>(ziarno));
    std::snprintf(gPlikZawieszenia, sizeof gPlikZawieszenia, "%s/zawieszenie-%s-%llu", wyniki.c_str(), cel.c_str(),
                  static_cast<unsigned long long>(ziarno));
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reports a bad access with its stack and then calls PoAwarii; a handler of ours for
    // the same signals would take its place and leave a crash without a word of where it came from.
    for (int s : {SIGILL, SIGABRT})
        std::signal(s, Sygnal);
    __sanitizer_set_death_callback(PoAwarii);
#else
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(s, Sygnal);
#endif

    // The watchdog: an input over its budget is a freeze.
    std::thread([limitMs] {
        while (true) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const int64_t start = gStart;
            if (start && (Teraz() - start) / 1000000 > limitMs) {
                std::fprintf(stderr, "fuzz: an input has taken more than %ld ms (a freeze)", limitMs);
                ZapiszWejscie(gPlikZawieszenia);
                std::_Exit(3);
            }
        }
    }).detach();

    if (!pliki.empty()) {
        for (const std::string& p : pliki) {
            const double ms = Uruchom(Czytaj(p));
            std::printf("fuzz: %s: %.1f ms\n", p.c_str(), ms);
        }
        return 0;
    }

    std::vector<std::string> korpus;
    std::vector<std::string> nazwy;
    if (!katalogZiaren.empty()) {
        std::vector<fs::path> lista;
        for (const fs::directory_entry& e : fs::directory_iterator(katalogZiaren, blad))
            if (e.is_regular_file())
                lista.push_back(e.path());
        std::sort(lista.begin(), lista.end());
        for (const fs::path& p : lista) {
            korpus.push_back(Czytaj(p));
            nazwy.push_back(p.filename().string());
        }
    }
    if (ZiarnaZKodu)
        for (std::string& z : ZiarnaZKodu()) {
            korpus.push_back(std::move(z));
            nazwy.push_back("(made in code #" + std::to_string(nazwy.size()) + ")");
        }
    if (korpus.empty())
        korpus.emplace_back();
    std::printf("fuzz: %s, random seed %llu (repeat with MIR_FUZZ_ZIARNO=%llu), %.0f s, %zu seeds, budget %ld ms "
                "an input\n",
                cel.c_str(), static_cast<unsigned long long>(ziarno), static_cast<unsigned long long>(ziarno), czas,
                korpus.size(), limitMs);
    std::fflush(stdout);

    double najdluzej = 0;
    std::string najdluzsze;
    for (size_t i = 0; i < korpus.size(); ++i) {
        const double ms = Uruchom(korpus[i]);
        if (ms > najdluzej)
            najdluzej = ms, najdluzsze = nazwy[i];
    }
    std::printf("fuzz: seeds done, the longest %.1f ms (%s)\n", najdluzej, najdluzsze.c_str());

    Mutator m(ziarno, korpus, SlownikCelu ? SlownikCelu() : std::vector<std::string>{}, maks);
    const auto koniec = Zegar::now() + std::chrono::duration_cast<Zegar::duration>(std::chrono::duration<double>(czas));
    uint64_t n = 0;
    size_t najwiekszy = 0;
    najdluzej = 0;
    while (Zegar::now() < koniec) {
        const std::string w = m.Nastepne();
        najwiekszy = std::max(najwiekszy, w.size());
        najdluzej = std::max(najdluzej, Uruchom(w));
        ++n;
    }
    std::printf("fuzz: %llu mutated inputs, the largest %zu bytes, the longest %.1f ms\n",
                static_cast<unsigned long long>(n), najwiekszy, najdluzej);
    return 0;
}
