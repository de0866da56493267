/*
 * Computes the MD5 digest of a text and leaves it in HashValue as 32 upper-case hex digits.
 * HashString converts the held text to bytes and passes them to MDString, which runs MD5Init,
 * MD5Update for each piece and MD5Final, in that order, on a local context. The context carries
 * the running state, the bit count and the bytes still waiting for a full block. MD5Transform
 * mixes each full 64-byte block into the state.
 */
#include "data/Tmd5.h"

#include "data/Cp1250.h"

#include <cstring>

namespace {

// Per-round shift amounts (RFC 1321, 3.4).
constexpr int kS[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// T[i] = floor(2^32 * |sin(i + 1)|), the sine table of RFC 1321.
constexpr std::uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// n must be 1 to 31: with 0 the right shift would be by 32, which is undefined. The shifts in kS
// run from 4 to 23.
inline std::uint32_t ObrotWLewo(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

}  // namespace

TMD5::TMD5(QObject* parent) : QObject(parent) {}

void TMD5::HashString()
{
    const QByteArray bajty = mir::NaCp1250(wejscie_);
    // A QByteArray is always zero-terminated, so the digest stops at the first zero byte as for any C text.
    MDString(bajty.constData());
}

void TMD5::MDString(const char* bajty)
{
    // A null pointer counts as an empty text; the loop below then never touches it.
    const std::size_t dlugosc = bajty ? std::strlen(bajty) : 0;
    MD5_CTX ctx;
    unsigned char skrot[16];
    MD5Init(ctx);
    // Fed in pieces so that texts longer than 4 GiB stay within the 32-bit length of an update.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bajty);
    std::size_t zostalo = dlugosc;
    while (zostalo > 0) {
        // A full piece is 1 GiB, a multiple of 64, so it leaves no bytes waiting in the buffer.
        const std::uint32_t kawalek = zostalo > 0x40000000u ? 0x40000000u : std::uint32_t(zostalo);
        MD5Update(ctx, p, kawalek);
        p += kawalek;
        zostalo -= kawalek;
    }
    MD5Final(skrot, ctx);
    static const char kHex[] = "0123456789ABCDEF";
    QString wynik;
    wynik.reserve(32);
    for (unsigned char b : skrot) {
        // High half first: byte 0x0f gives "0F".
        wynik += QLatin1Char(kHex[b >> 4]);
        wynik += QLatin1Char(kHex[b & 0x0f]);
    }
    MD5_memset(skrot, 0, sizeof skrot);
    HashValue = wynik;
}

void TMD5::MD5Init(MD5_CTX& ctx)
{
    // The message length in bits, low word first; MD5Update also derives the buffer's fill from
    // it.
    ctx.count[0] = ctx.count[1] = 0;
    ctx.state[0] = 0x67452301;
    ctx.state[1] = 0xefcdab89;
    ctx.state[2] = 0x98badcfe;
    ctx.state[3] = 0x10325476;
    MD5_memset(ctx.buffer, 0, sizeof ctx.buffer);
}

void TMD5::MD5Update(MD5_CTX& ctx, const unsigned char* dane, std::uint32_t dlugosc)
{
    std::uint32_t zajete = (ctx.count[0] >> 3) & 0x3f;  // bytes already waiting in the buffer
    const std::uint32_t bity = dlugosc << 3;
    ctx.count[0] += bity;
    // An unsigned sum smaller than what was added has wrapped, so one is carried to the high word.
    if (ctx.count[0] < bity)
        ++ctx.count[1];
    // The three top bits that the shift by 3 pushed out: 0x40000000 bytes add 0 to the low word
    // and 2 here, 2^33 bits in all.
    ctx.count[1] += dlugosc >> 29;

    const std::uint32_t wolne = 64 - zajete;
    std::uint32_t i = 0;
    // With 60 bytes waiting and 10 arriving, 4 complete the block and the other 6 go to the start
    // of the buffer. Further whole blocks are read straight from dane; with too few bytes to fill
    // the block, i stays 0 and all are appended.
    if (dlugosc >= wolne) {
        MD5_memcpy(ctx.buffer + zajete, dane, wolne);
        MD5Transform(ctx.state, ctx.buffer);
        for (i = wolne; i + 63 < dlugosc; i += 64)
            MD5Transform(ctx.state, dane + i);
        zajete = 0;
    }
    MD5_memcpy(ctx.buffer + zajete, dane + i, dlugosc - i);
}

void TMD5::MD5Final(unsigned char skrot[16], MD5_CTX& ctx)
{
    static const unsigned char kDopelnienie[64] = {0x80};
    unsigned char dlugoscBitow[8];
    // Saved before padding, because the MD5Update calls below also raise the count.
    Encode(dlugoscBitow, ctx.count, 8);
    // Pad to 56 bytes mod 64, then append the 64-bit length.
    const std::uint32_t zajete = (ctx.count[0] >> 3) & 0x3f;
    // There is always at least the 0x80 byte: 3 waiting bytes get 53 more, while 60 get 60 and run
    // into a second block, leaving room for the length each time.
    const std::uint32_t dopelnienie = zajete < 56 ? 56 - zajete : 120 - zajete;
    MD5Update(ctx, kDopelnienie, dopelnienie);
    // These 8 bytes complete the last block, so the state is final only after this call.
    MD5Update(ctx, dlugoscBitow, 8);
    Encode(skrot, ctx.state, 16);
    MD5_memset(&ctx, 0, sizeof ctx);
}

void TMD5::MD5Transform(std::uint32_t stan[4], const unsigned char blok[64])
{
    std::uint32_t x[16];
    Decode(x, blok, 64);
    std::uint32_t a = stan[0], b = stan[1], c = stan[2], d = stan[3];
    // Four rounds of 16 steps, each round with its own mixing function and its own order of the
    // block's words. Round 1, for example, begins with words 1, 6 and 11.
    for (int i = 0; i < 64; ++i) {
        const int runda = i / 16;
        std::uint32_t f;
        int k;
        switch (runda) {
        case 0:
            f = (b & c) | (~b & d);
            k = i;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            k = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            k = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            k = (7 * i) % 16;
            break;
        }
        // Needs the old a and b, so it comes before the four values move along by one place.
        const std::uint32_t nowe = b + ObrotWLewo(a + f + x[k] + kT[i], kS[runda][i % 4]);
        a = d;
        d = c;
        c = b;
        b = nowe;
    }
    // Added to the previous state, not stored over it, so each block's result depends on those
    // before it.
    stan[0] += a;
    stan[1] += b;
    stan[2] += c;
    stan[3] += d;
    MD5_memset(x, 0, sizeof x);
}

// Lowest byte first whatever the machine's byte order: 0x67452301 becomes 01 23 45 67. dlugosc is
// in bytes and must be a multiple of 4; Decode is the exact reverse.
void TMD5::Encode(unsigned char* wyjscie, const std::uint32_t* wejscie, std::uint32_t dlugosc)
{
    for (std::uint32_t i = 0, j = 0; j < dlugosc; ++i, j += 4) {
        wyjscie[j] = static_cast<unsigned char>(wejscie[i] & 0xff);
        wyjscie[j + 1] = static_cast<unsigned char>((wejscie[i] >> 8) & 0xff);
        wyjscie[j + 2] = static_cast<unsigned char>((wejscie[i] >> 16) & 0xff);
        wyjscie[j + 3] = static_cast<unsigned char>((wejscie[i] >> 24) & 0xff);
    }
}

void TMD5::Decode(std::uint32_t* wyjscie, const unsigned char* wejscie, std::uint32_t dlugosc)
{
    // Each byte is widened to unsigned 32 bits first, as shifting a promoted int by 24 could reach
    // its sign bit.
    for (std::uint32_t i = 0, j = 0; j < dlugosc; ++i, j += 4)
        wyjscie[i] = std::uint32_t(wejscie[j]) | (std::uint32_t(wejscie[j + 1]) << 8) |
                     (std::uint32_t(wejscie[j + 2]) << 16) | (std::uint32_t(wejscie[j + 3]) << 24);
}

void TMD5::MD5_memcpy(unsigned char* dokad, const unsigned char* skad, std::uint32_t dlugosc)
{
    if (dlugosc > 0)
        std::memcpy(dokad, skad, dlugosc);
}

void TMD5::MD5_memset(void* dokad, int wartosc, std::uint32_t dlugosc)
{
    // Through a volatile pointer, so wiping a context that is about to go out of scope is not optimised away.
    volatile unsigned char* p = static_cast<volatile unsigned char*>(dokad);
    while (dlugosc--)
        *p++ = static_cast<unsigned char>(wartosc);
}

#include "moc_Tmd5.cpp"
