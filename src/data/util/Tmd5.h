#pragma once
// MD5 (RFC 1321) of a text taken as its Windows-1250 bytes, as 32 upper-case hexadecimal digits.
// The stored password hashes and the SMS gateway's signatures were made that way.
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <cstdint>

class TMD5 : public QObject {
    Q_OBJECT
public:
    explicit TMD5(QObject* parent = nullptr);

    void SetInputString(const QString& tekst) { wejscie_ = tekst; }
    QString GetInputString() const { return wejscie_; }

    /// Digest of the input text's CP1250 bytes, up to the first zero byte, into HashValue.
    void HashString();
    /// Digest of the bytes up to the first zero byte into HashValue.
    void MDString(const char* bajty);

    /// "" until the first computation, then exactly 32 characters 0-9 A-F.
    QString HashValue;

private:
    struct MD5_CTX {
        std::uint32_t state[4];   // chaining values A B C D
        std::uint32_t count[2];   // bits processed, low word first
        unsigned char buffer[64]; // bytes of the block being filled
    };

    void MD5Init(MD5_CTX& ctx);
    void MD5Update(MD5_CTX& ctx, const unsigned char* dane, std::uint32_t dlugosc);
    void MD5Final(unsigned char skrot[16], MD5_CTX& ctx);
    static void MD5Transform(std::uint32_t stan[4], const unsigned char blok[64]);
    static void Encode(unsigned char* wyjscie, const std::uint32_t* wejscie, std::uint32_t dlugosc);
    static void Decode(std::uint32_t* wyjscie, const unsigned char* wejscie, std::uint32_t dlugosc);
    static void MD5_memcpy(unsigned char* dokad, const unsigned char* skad, std::uint32_t dlugosc);
    static void MD5_memset(void* dokad, int wartosc, std::uint32_t dlugosc);

    QString wejscie_;
};
