#include "data/util/HaszowanieQt.h"

#include <QtCore/QtGlobal>
#include <QtCore/qbasicatomic.h>

#include <cstring>

// Qt's record of the processor's features (exported by QtCore, declared in its private headers), one bit
// a feature in the order of Qt 6.4's list.
extern Q_DECL_IMPORT QBasicAtomicInteger<quint64> qt_cpu_features[1];

namespace mir {

namespace {

constexpr quint64 kBit(int i) { return quint64(1) << i; }

}  // namespace

void HaszujBezRejestrowYmm()
{
#if defined(__x86_64__) && QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    if (std::strncmp(qVersion(), "6.4.", 4) != 0)
        return;
    constexpr quint64 kAes = kBit(8), kAvx512vl = kBit(22), kVaes = kBit(27), kWykryte = kBit(63);
    const quint64 cechy = qt_cpu_features[0].loadRelaxed();
    __builtin_cpu_init();  // this may run before the compiler's own library has asked the processor
    // The bits must say what the processor says, or they are not where this expects them.
    const bool zgodne = (cechy & kWykryte) && bool(cechy & kAes) == bool(__builtin_cpu_supports("aes")) &&
                        bool(cechy & kAvx512vl) == bool(__builtin_cpu_supports("avx512vl")) &&
                        bool(cechy & kVaes) == bool(__builtin_cpu_supports("vaes"));
    if (zgodne && (cechy & kVaes))
        qt_cpu_features[0].storeRelaxed(cechy & ~kVaes);
#endif
}

namespace {

// Before this library's own static objects (the default priority comes after 101), and after Qt's
// libraries have loaded, which seed no hash while they do.
__attribute__((constructor(101))) void PrzyLadowaniu() { HaszujBezRejestrowYmm(); }

}  // namespace

}  // namespace mir
