#include "data/util/Cp1250.h"

#include <QtCore/QStringDecoder>

#include <cerrno>
#include <vector>
#include <iconv.h>

namespace mir {

namespace {

QByteArray Konwertuj(const char* do_, const char* z, const QByteArray& wejscie, bool zastepuj)
{
    iconv_t cd = iconv_open(do_, z);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QByteArray();
    QByteArray wynik;
    wynik.reserve(wejscie.size() * 2 + 8);
    char* in = const_cast<char*>(wejscie.constData());
    size_t inLeft = size_t(wejscie.size());
    char bufor[4096];
    while (inLeft > 0) {
        char* out = bufor;
        size_t outLeft = sizeof bufor;
        const size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        wynik.append(bufor, int(out - bufor));
        if (r == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            if (!zastepuj)
                break;
            // Skip the one character iconv cannot map (a whole UTF-8 sequence) and mark it.
            wynik.append('?');
            int dl = 1;
            const unsigned char c = static_cast<unsigned char>(*in);
            if (c >= 0xF0)
                dl = 4;
            else if (c >= 0xE0)
                dl = 3;
            else if (c >= 0xC0)
                dl = 2;
            dl = int(qMin<size_t>(size_t(dl), inLeft));
            in += dl;
            inLeft -= size_t(dl);
        }
    }
    iconv_close(cd);
    return wynik;
}

}  // namespace

QByteArray NaCp1250(const QString& tekst)
{
    // An export of millions of lines is encoded here: a table of the code page, made once from the code
    // page's own bytes, costs a fraction of a conversion through UTF-8 and iconv. A character with no byte
    // (surrogate pairs too, and lone surrogates) becomes one '?'.
    static const std::vector<char> kBajty = [] {
        std::vector<char> t(0x10000, 0);
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QByteArray znak = Konwertuj("UTF-8", "CP1250", QByteArray(1, char(b)), false);
            const QString z = QString::fromUtf8(znak);
            if (z.size() == 1 && z.at(0).unicode() >= 0x80)
                t[z.at(0).unicode()] = char(b);
        }
        return t;
    }();
    QByteArray wynik(tekst.size(), Qt::Uninitialized);
    char* cel = wynik.data();
    const char16_t* z = reinterpret_cast<const char16_t*>(tekst.utf16());
    const char16_t* const koniec = z + tekst.size();
    for (; z < koniec; ++z) {
        const char16_t c = *z;
        if (c < 0x80) {
            *cel++ = char(c);
            continue;
        }
        const char b = kBajty[c];
        *cel++ = b ? b : '?';
        if (QChar::isHighSurrogate(c) && z + 1 < koniec && QChar::isLowSurrogate(z[1]))
            ++z;
    }
    wynik.truncate(cel - wynik.data());
    return wynik;
}

QString OdwolaniaPozaCp1250(const QString& tekst)
{
    // The characters CP1250 holds above ASCII: each byte that decodes to one character not '?' (the mark
    // of a byte the code page leaves undefined).
    static const QString kZnaki = [] {
        QString z;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QString c = ZCp1250(QByteArray(1, char(b)));
            if (c.size() == 1 && c != QLatin1String("?"))
                z += c;
        }
        return z;
    }();
    QString wynik;
    wynik.reserve(tekst.size());
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst.at(i);
        if (c.unicode() < 0x80 || kZnaki.contains(c)) {
            wynik += c;
            continue;
        }
        char32_t kod = c.unicode();
        if (c.isHighSurrogate() && i + 1 < tekst.size() && tekst.at(i + 1).isLowSurrogate())
            kod = QChar::surrogateToUcs4(c, tekst.at(++i));
        wynik += QStringLiteral("&#") + QString::number(quint32(kod)) + QLatin1Char(';');
    }
    return wynik;
}

QString ZCp1250(const QByteArray& bajty)
{
    return QString::fromUtf8(Konwertuj("UTF-8", "CP1250", bajty, true));
}

QString ZUtf8LubCp1250(const QByteArray& bajty)
{
    // Line by line: one stray byte (a CP1250 letter typed into a UTF-8 file by another editor) must
    // not turn every other Polish letter of the file into the wrong characters.
    QString wynik;
    wynik.reserve(bajty.size());
    qsizetype poczatek = 0;
    while (poczatek < bajty.size()) {
        qsizetype koniec = bajty.indexOf('\n', poczatek);
        koniec = koniec < 0 ? bajty.size() : koniec + 1;
        const QByteArray linia = bajty.mid(poczatek, koniec - poczatek);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString t = utf8.decode(linia);
        wynik += utf8.hasError() ? ZCp1250(linia) : t;
        poczatek = koniec;
    }
    return wynik;
}

std::optional<QString> ZZnacznikiemBom(const QByteArray& bajty)
{
    if (bajty.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bajty.constData() + 3, bajty.size() - 3);
    if (bajty.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringConverter::Utf16LE);
        return d(bajty.mid(2));
    }
    if (bajty.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringConverter::Utf16BE);
        return d(bajty.mid(2));
    }
    return std::nullopt;
}

}  // namespace mir
