#include "print/StylWydruku.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QRawFont>

#include <array>
#include <atomic>

namespace mir::druk {

namespace {

enum Efekt : unsigned {
    Brak = 0,
    Pogrubiona = 1,
    Pochylona = 2,
    Podkreslona = 4,
    Kropkowana = 8,
    Przekreslona = 16,
    Indeks = 32,
    Odnosnik = 64,
};

enum Kroj { Tahoma, Arial, Courier };

struct OpisStyluTekstu {
    Kroj kroj;
    double punkty;
    unsigned efekty;
    QRgb kolor;
};

constexpr QRgb kCzarny = 0xff000000;

// The 32 text styles in their numbered order.
const OpisStyluTekstu kStyleTekstu[LiczbaStyliTekstu] = {
    {Tahoma, 10, Brak, kCzarny},                          // 0 Normal text
    {Tahoma, 10, Pogrubiona, kCzarny},                    // 1 Nazwa
    {Tahoma, 8, Podkreslona, kCzarny},                    // 2 naglowek
    {Tahoma, 8, Brak, kCzarny},                           // 3 stopka
    {Tahoma, 9, Pogrubiona, kCzarny},                     // 4 naglowek_bold
    {Arial, 10, Pogrubiona, qRgb(0, 0, 255)},             // 5 Heading
    {Arial, 10, Pogrubiona, qRgb(0, 0, 128)},             // 6 Subheading
    {Arial, 10, Pochylona, qRgb(128, 0, 0)},              // 7 Keywords
    {Arial, 10, Podkreslona | Odnosnik, qRgb(0, 128, 0)},  // 8 Jump 1
    {Arial, 10, Podkreslona | Odnosnik, qRgb(0, 128, 0)},  // 9 Jump 2
    {Tahoma, 8, Brak, kCzarny},                           // 10 TextTab
    {Tahoma, 8, Pogrubiona, kCzarny},                     // 11 TextTabBold
    {Tahoma, 15, Pogrubiona, kCzarny},                    // 12 DokumentuNazwa
    {Tahoma, 8, Pochylona, kCzarny},                      // 13 DokumentPodpis
    {Tahoma, 10, Pogrubiona, kCzarny},                    // 14 NormalBold
    {Tahoma, 10, Kropkowana, kCzarny},                    // 15 TekstDoWypelniea
    {Tahoma, 12, Pogrubiona, kCzarny},                    // 16 BoldZgoda
    {Tahoma, 6, Brak, kCzarny},                           // 17 NormalSmall
    {Tahoma, 10, Podkreslona, kCzarny},                   // 18 TextNormalUnderline
    {Tahoma, 10, Kropkowana, kCzarny},                    // 19 NormalKropkowany
    {Tahoma, 8, Pogrubiona | Podkreslona, kCzarny},       // 20 underlineBold
    {Tahoma, 8, Brak, qRgb(0, 128, 192)},                 // 21 TabBlue
    {Tahoma, 8, Podkreslona, kCzarny},                    // 22 size8Underline
    {Tahoma, 8, Kropkowana, kCzarny},                     // 23 normatDotted8
    {Tahoma, 8, Indeks, kCzarny},                         // 24 indeksGorny
    {Tahoma, 12, Brak, kCzarny},                          // 25 NormalDuzy12
    {Tahoma, 10, Przekreslona, kCzarny},                  // 26 NormalPrzekreslony
    {Tahoma, 10, Brak, kCzarny},                          // 27 Normal9 (10 points, as named otherwise)
    {Tahoma, 8, Pogrubiona, kCzarny},                     // 28 Normal9Bold
    {Tahoma, 9, Pogrubiona, kCzarny},                     // 29 Normal9Bold
    {Tahoma, 10, Pogrubiona | Kropkowana, kCzarny},       // 30 normalBoldKropki
    {Courier, 10, Pogrubiona, kCzarny},                   // 31 TenSamRozmiarZnakow
};

struct OpisStyluAkapitu {
    Qt::Alignment wyrownanie;
    double wciecie, przed, po;
    int krawedzGorna;   // px, 0 none
    int krawedzWokol;   // px, 0 none
    int odstepKrawedzi; // px
};

const OpisStyluAkapitu kStyleAkapitu[LiczbaStyliAkapitu] = {
    {Qt::AlignLeft, 0, 0, 0, 0, 0, 0},      // 0 Paragraph Style
    {Qt::AlignHCenter, 0, 0, 0, 0, 0, 0},   // 1 Centered
    {Qt::AlignLeft, 0, 4, 0, 0, 0, 0},      // 2 Left
    {Qt::AlignRight, 0, 0, 0, 0, 0, 0},     // 3 Right
    {Qt::AlignJustify, 10, 10, 0, 0, 0, 0}, // 4 Srodek
    {Qt::AlignLeft, 0, 20, 0, 1, 0, 3},     // 5 Stopka
    {Qt::AlignLeft, 0, 0, 0, 0, 0, 0},      // 6 LeftTabela
    {Qt::AlignJustify, 0, 0, 0, 0, 0, 0},   // 7 Wyjustowany
    {Qt::AlignLeft, 0, 0, 4, 0, 0, 0},      // 8 Naglowki
    {Qt::AlignLeft, 0, 0, 0, 0, 0, 0},      // 9 LeftSmall
    {Qt::AlignLeft, 40, 0, 0, 0, 0, 0},     // 10 LeftOffest
    {Qt::AlignLeft, 70, 0, 0, 0, 0, 0},     // 11 LeftPodwujnewciecie
    {Qt::AlignJustify, 0, 0, 0, 1, 0, 0},   // 12 StanZdrowiaKreskaNad
    {Qt::AlignHCenter, 0, 0, 0, 1, 0, 0},   // 13 CenterKreskaNad
    {Qt::AlignLeft, 5, 0, 0, 0, 0, 0},      // 14 LeftAnkieta
    {Qt::AlignLeft, 0, 10, 5, 0, 0, 0},     // 15 HeaderBadanie
    {Qt::AlignHCenter, 0, 0, 0, 0, 2, 3},   // 16 BORDER
    {Qt::AlignLeft, 0, 10, 0, 0, 0, 0},     // 17 LelftObnizony
    {Qt::AlignLeft, 30, 10, 6, 0, 0, 0},    // 18 LeftTabela
    {Qt::AlignLeft, 0, 14, 0, 0, 0, 0},     // 19 LeftWydruk
};

QString RodzinaKroju(Kroj k)
{
    switch (k) {
    case Arial: return QStringLiteral("Liberation Sans");
    case Courier: return QStringLiteral("Liberation Mono");
    default: return QStringLiteral("Tahoma");
    }
}

}  // namespace

static QTextCharFormat ZbudujStylTekstu(int nr)
{
    const OpisStyluTekstu& o = kStyleTekstu[nr];
    QTextCharFormat f;
    f.setFontFamilies({RodzinaKroju(o.kroj)});
    f.setFontPointSize(o.punkty);
    f.setFontWeight((o.efekty & Pogrubiona) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(o.efekty & Pochylona);
    f.setFontStrikeOut(o.efekty & Przekreslona);
    if (o.efekty & Podkreslona)
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    else if (o.efekty & Kropkowana)
        f.setUnderlineStyle(QTextCharFormat::DotLine);
    else
        f.setUnderlineStyle(QTextCharFormat::NoUnderline);
    if (o.efekty & Kropkowana)
        f.setUnderlineColor(Qt::black);
    f.setVerticalAlignment((o.efekty & Indeks) ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
    f.setForeground(QColor::fromRgb(o.kolor));
    f.setAnchor(o.efekty & Odnosnik);
    f.setProperty(NumerStyluTekstu, nr);
    BezLigatur(f);
    return f;
}

static QTextBlockFormat ZbudujStylAkapitu(int nr)
{
    const OpisStyluAkapitu& o = kStyleAkapitu[nr];
    QTextBlockFormat f;
    f.setAlignment(o.wyrownanie);
    f.setLeftMargin(o.wciecie);
    f.setTopMargin(o.przed + o.odstepKrawedzi + o.krawedzGorna + o.krawedzWokol);
    f.setBottomMargin(o.po + (o.krawedzWokol ? o.odstepKrawedzi + o.krawedzWokol : 0));
    f.setProperty(NumerStyluAkapitu, nr);
    if (o.krawedzGorna)
        f.setProperty(KrawedzGornaAkapitu, o.krawedzGorna);
    if (o.krawedzWokol)
        f.setProperty(KrawedzWokolAkapitu, o.krawedzWokol);
    if (o.krawedzGorna || o.krawedzWokol)
        f.setProperty(OdstepKrawedziAkapitu, o.odstepKrawedzi);
    return f;
}

// Formats are shared copies: a long report asks for a style once per cell, and building one anew (font
// family list, colours, a dozen properties) cost more than inserting the text it styles. Style `nr` of N
// built once; an unknown number gives style 0.
template <typename Format, int N>
Format ZapamietanyStyl(int nr, Format (*zbuduj)(int))
{
    static const std::array<Format, N> style = [zbuduj] {
        std::array<Format, N> s;
        for (int i = 0; i < N; ++i)
            s[i] = zbuduj(i);
        return s;
    }();
    return style[nr < 0 || nr >= N ? 0 : nr];
}

QTextCharFormat StylTekstu(int nr)
{
    return ZapamietanyStyl<QTextCharFormat, LiczbaStyliTekstu>(nr, &ZbudujStylTekstu);
}

QTextBlockFormat StylAkapitu(int nr)
{
    return ZapamietanyStyl<QTextBlockFormat, LiczbaStyliAkapitu>(nr, &ZbudujStylAkapitu);
}

void BezLigatur(QTextCharFormat& f)
{
    // Qt's shaping leaves ligatures out of text that has a letter spacing of its own; this one is too small
    // to move any glyph by a fraction of a pixel.
    f.setFontLetterSpacingType(QFont::PercentageSpacing);
    f.setFontLetterSpacing(100.001);
}

void BezLigatur(QFont& f)
{
    f.setLetterSpacing(QFont::PercentageSpacing, 100.001);
}

bool StylWypelnienia(int nr)
{
    return nr == 15 || nr == 19 || nr == 23 || nr == 30;
}

QString LiniaDoWypelnienia(const QString& tekst)
{
    constexpr int kCoIle = 4;
    const QChar nbsp(0x00A0), przerwa(0x200B);
    QString wynik;
    wynik.reserve(tekst.size() + tekst.size() / kCoIle + 1);
    int i = 0;
    while (i < tekst.size()) {
        if (tekst.at(i) != QLatin1Char(' ')) {
            wynik += tekst.at(i++);
            continue;
        }
        int j = i;
        while (j < tekst.size() && tekst.at(j) == QLatin1Char(' '))
            ++j;
        const int dlugosc = j - i;
        if (dlugosc < 2) {
            wynik += QLatin1Char(' ');
        } else {
            for (int k = 0; k < dlugosc; ++k) {
                wynik += nbsp;
                if ((k + 1) % kCoIle == 0 && k + 1 < dlugosc)
                    wynik += przerwa;
            }
        }
        i = j;
    }
    return wynik;
}

QTextCharFormat FormatLiniiDoWypelnienia(int nr, const QString& linia)
{
    QTextCharFormat f = StylTekstu(nr);
    const QRawFont czcionka = QRawFont::fromFont(f.font());
    if (!czcionka.isValid())
        return f;
    for (const char32_t z : linia.toUcs4())
        if (z != 0x200B && !czcionka.supportsCharacter(z))
            return f;
    f.setFontStyleStrategy(QFont::StyleStrategy(f.fontStyleStrategy() | QFont::NoFontMerging));
    return f;
}

QString PlikTahoma(bool pogrubiona)
{
    return pogrubiona ? QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")
                      : QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
}

namespace {

std::atomic<bool> czcionkiZarejestrowane{false};

// Wine's bold Tahoma is the regular outlines set wider apart: on paper it is no darker than the regular
// face. Its file is registered with the bold flags taken off and a weight of 600, so that fontconfig still
// matches every bold Tahoma to it (its widths are those the layouts rely on) while Qt, seeing a face that
// is not bold, emboldens it: on screen by FreeType, in a PDF by drawing the glyphs a second time half the
// face's underline thickness to the right. That thickness is raised to a tenth of an em, so that the
// strokes of every size darken by a twentieth of an em (about 1.4 times the ink of the regular face).
// Empty when the data is not a TrueType font with these tables.
QByteArray TwarzPogrubiona(QByteArray d)
{
    const auto czytaj16 = [&d](qsizetype o) { return qFromBigEndian<quint16>(d.constData() + o); };
    const auto czytaj32 = [&d](qsizetype o) { return qFromBigEndian<quint32>(d.constData() + o); };
    const auto zapisz16 = [&d](qsizetype o, quint16 v) { qToBigEndian<quint16>(v, d.data() + o); };
    if (d.size() < 12)
        return QByteArray();
    qsizetype os2 = -1, head = -1, post = -1;
    const int tabel = czytaj16(4);
    for (int i = 0; i < tabel; ++i) {
        const qsizetype wpis = 12 + 16 * qsizetype(i);
        if (wpis + 16 > d.size())
            return QByteArray();
        const QByteArray znacznik = d.mid(wpis, 4);
        const qsizetype poczatek = czytaj32(wpis + 8);
        const qsizetype dlugosc = czytaj32(wpis + 12);
        if (poczatek + dlugosc > d.size())
            return QByteArray();
        if (znacznik == "OS/2" && dlugosc >= 64)
            os2 = poczatek;
        else if (znacznik == "head" && dlugosc >= 54)
            head = poczatek;
        else if (znacznik == "post" && dlugosc >= 12)
            post = poczatek;
    }
    if (os2 < 0 || head < 0 || post < 0 || czytaj16(head + 18) == 0)
        return QByteArray();
    zapisz16(os2 + 4, 600);  // usWeightClass
    quint16 wybor = czytaj16(os2 + 62) & ~0x20;  // fsSelection without BOLD
    if (!(wybor & 0x01))
        wybor |= 0x40;  // REGULAR
    zapisz16(os2 + 62, wybor);
    zapisz16(head + 44, czytaj16(head + 44) & ~0x01);  // macStyle without bold
    zapisz16(post + 10, quint16((czytaj16(head + 18) + 5) / 10));  // underlineThickness
    return d;
}

}  // namespace

bool CzcionkiZarejestrowane() { return czcionkiZarejestrowane; }

bool ZarejestrujCzcionki()
{
    static const bool zarejestrowane = [] {
        bool ok = QFontDatabase::addApplicationFont(PlikTahoma(false)) >= 0;
        QFile pogrubiona(PlikTahoma(true));
        const QByteArray twarz = pogrubiona.open(QIODevice::ReadOnly) ? TwarzPogrubiona(pogrubiona.readAll()) : QByteArray();
        if (twarz.isEmpty() || QFontDatabase::addApplicationFontFromData(twarz) < 0)
            ok = false;
        czcionkiZarejestrowane = true;
        return ok;
    }();
    return zarejestrowane;
}

MetrykiWindows MetrykiCzcionkiWindows(const QFont& czcionka)
{
    const QRawFont surowa = QRawFont::fromFont(czcionka);
    const QByteArray os2 = surowa.fontTable("OS/2");
    const double rozmiar = surowa.pixelSize();
    if (!surowa.isValid() || os2.size() < 78 || surowa.unitsPerEm() <= 0) {
        const QFontMetrics m(czcionka);
        return {m.ascent(), m.lineSpacing()};
    }
    // Each of the two is scaled to the pixel size and rounded on its own, as the canvas's text metrics are.
    const int wznios = qRound(qFromBigEndian<quint16>(os2.constData() + 74) * rozmiar / surowa.unitsPerEm());
    const int zejscie = qRound(qFromBigEndian<quint16>(os2.constData() + 76) * rozmiar / surowa.unitsPerEm());
    return {wznios, wznios + zejscie};
}

QPaintDevice* UrzadzenieUkladu()
{
    static QImage obraz = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int kropekNaMetr = qRound(96.0 / 0.0254);
        i.setDotsPerMeterX(kropekNaMetr);
        i.setDotsPerMeterY(kropekNaMetr);
        return i;
    }();
    return &obraz;
}

}  // namespace mir::druk
