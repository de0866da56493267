// A target that fails on purpose, for the test of the driver itself (sterownik_test.py): the input names the
// fault. A bad access brings every build down; the overflows only a build with the sanitizers.
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t rozmiar)
{
    const std::string w(reinterpret_cast<const char*>(dane), rozmiar);
    if (w == "zly_adres") {
        volatile int* p = reinterpret_cast<volatile int*>(uintptr_t(16));
        *p = 1;
    } else if (w == "poza_tablica") {
        // A length the compiler cannot see, so that the address sanitizer, not a static bound, meets the write.
        const size_t n = rozmiar / 4;
        const std::unique_ptr<char[]> t(new char[n]);
        std::memset(t.get(), 0, n);
        volatile size_t i = rozmiar;
        t[i] = 1;
    } else if (w == "przepelnienie_int") {
        volatile int x = INT_MAX;
        x = x + int(rozmiar);
    }
    return 0;
}
