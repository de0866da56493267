/*
 * Turns stored colour values and colour texts into numbers and QColor, and back. TekstNaKolor
 * yields a TColor from a name, a number or "#RRGGBB" without consulting a palette. System colours
 * stay symbolic until KolorQt looks up their role through RolaKoloru, so a stored system colour
 * follows whichever palette is in use when it is painted. TColorZQColor goes back to a plain
 * colour only, so the link to a system colour is lost on that path.
 */
#include "data/util/Kolory.h"

#include <QtGui/QGuiApplication>

namespace {

// One accepted colour name and its value.
struct NazwaKoloru {
    const char* nazwa;
    TColor kolor;
};

// Searched from the top, ignoring letter case. Several names may share a value, as "clGray",
// "clGrey" and "clDkGray" do. A new system colour also needs a case in RolaKoloru, or it will
// convert to an invalid QColor.
const NazwaKoloru kNazwy[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clGrey", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clLtGray", clSilver},
    {"clDkGray", clGray},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clHotLight", clHotLight},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuBar", clMenuBar},
    {"clNone", clNone},
    {"clDefault", clDefault},
};

// The place of a system colour in a QPalette: the role, and the widget state it is read for.
struct RolaSystemowa {
    QPalette::ColorGroup grupa;
    QPalette::ColorRole rola;
};

// The palette role that plays the part of each system colour index; index 25 is unused.
RolaSystemowa RolaKoloru(int indeks, bool& jest)
{
    // `jest` tells whether the index is known. When it comes back false, the returned role is only
    // a filler and must not be used. Several indexes share one role, so the mapping cannot be
    // reversed.
    jest = true;
    switch (indeks) {
    case 0: return {QPalette::Active, QPalette::Mid};                     // scroll bar track
    case 1: return {QPalette::Active, QPalette::Dark};                    // desktop
    case 2: return {QPalette::Active, QPalette::Highlight};               // active caption
    case 3: return {QPalette::Inactive, QPalette::Mid};                   // inactive caption
    case 4: return {QPalette::Active, QPalette::Window};                  // menu
    case 5: return {QPalette::Active, QPalette::Base};                    // window (edit background)
    case 6: return {QPalette::Active, QPalette::Shadow};                  // window frame
    case 7: return {QPalette::Active, QPalette::WindowText};              // menu text
    case 8: return {QPalette::Active, QPalette::Text};                    // window text
    case 9: return {QPalette::Active, QPalette::HighlightedText};         // caption text
    case 10: return {QPalette::Active, QPalette::Window};                 // active border
    case 11: return {QPalette::Inactive, QPalette::Window};               // inactive border
    case 12: return {QPalette::Active, QPalette::Mid};                    // application workspace
    case 13: return {QPalette::Active, QPalette::Highlight};              // selection
    case 14: return {QPalette::Active, QPalette::HighlightedText};        // selected text
    case 15: return {QPalette::Active, QPalette::Button};                 // button face
    case 16: return {QPalette::Active, QPalette::Dark};                   // button shadow
    case 17: return {QPalette::Disabled, QPalette::Text};                 // grey (disabled) text
    case 18: return {QPalette::Active, QPalette::ButtonText};             // button text
    case 19: return {QPalette::Inactive, QPalette::WindowText};           // inactive caption text
    case 20: return {QPalette::Active, QPalette::Light};                  // button highlight
    case 21: return {QPalette::Active, QPalette::Shadow};                 // dark 3-D shadow
    case 22: return {QPalette::Active, QPalette::Midlight};               // 3-D light
    case 23: return {QPalette::Active, QPalette::ToolTipText};            // tooltip text
    case 24: return {QPalette::Active, QPalette::ToolTipBase};            // tooltip background
    case 26: return {QPalette::Active, QPalette::Link};                   // hot-tracked item
    case 27: return {QPalette::Active, QPalette::Highlight};              // caption gradient
    case 28: return {QPalette::Inactive, QPalette::Mid};                  // inactive caption gradient
    case 29: return {QPalette::Active, QPalette::Highlight};              // menu highlight
    case 30: return {QPalette::Active, QPalette::Window};                 // menu bar
    default: jest = false; return {QPalette::Active, QPalette::Window};
    }
}

}  // namespace

QColor KolorQt(TColor kolor)
{
    // The application's palette is read only when a QGuiApplication exists; before that a default
    // QPalette stands in, so conversion still works without a running application.
    if ((kolor & 0xFF000000u) == clSystemColor)
        return KolorQt(kolor, qGuiApp ? QGuiApplication::palette() : QPalette());
    // This value is not a system colour, so the palette passed here is never read.
    return KolorQt(kolor, QPalette());
}

QColor KolorQt(TColor kolor, const QPalette& paleta)
{
    // The top byte decides the kind and the lower three bytes hold the index: 0xFF000005 is index
    // 5, the active Base colour. This test must precede the one for special values, which would
    // also catch 0xFF.
    if ((kolor & 0xFF000000u) == clSystemColor) {
        bool jest = false;
        const RolaSystemowa r = RolaKoloru(int(kolor & 0x00FFFFFFu), jest);
        if (!jest)
            return QColor();
        return paleta.color(r.grupa, r.rola);
    }
    if (kolor & 0xFF000000u)  // clNone, clDefault and other special values
        return QColor();
    // Red sits in the lowest byte, the reverse of the usual hexadecimal order: clMaroon, 0x000080,
    // gives red 128 with no green or blue.
    return QColor(int(kolor & 0xFF), int((kolor >> 8) & 0xFF), int((kolor >> 16) & 0xFF));
}

TColor TColorZQColor(const QColor& kolor)
{
    // Colours held in another model, such as HSV, are brought to RGB first. An invalid QColor has
    // zero components and so comes out as clBlack, not as clNone.
    const QColor k = kolor.toRgb();
    return TColor(k.red()) | (TColor(k.green()) << 8) | (TColor(k.blue()) << 16);
}

bool TekstNaKolor(const QString& tekst, TColor& kolor)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return false;
    // Names are tried before numbers. `kolor` is written only on the paths that return true.
    for (const NazwaKoloru& n : kNazwy) {
        if (t.compare(QLatin1String(n.nazwa), Qt::CaseInsensitive) == 0) {
            kolor = n.kolor;
            return true;
        }
    }
    bool ok = false;
    if (t.startsWith(QLatin1Char('#'))) {
        // Exactly six digits are required, so the short "#FFF" form is refused.
        if (t.size() != 7)
            return false;
        const uint rgb = t.mid(1).toUInt(&ok, 16);
        if (!ok)
            return false;
        // Red and blue change places while green stays: "#FF8000" becomes 0x0080FF.
        kolor = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
        return true;
    }
    // Read into 64 bits so that both spellings of a system colour fit: "-16777192" and "$FF000018"
    // give the same clInfoBk.
    qint64 liczba = 0;
    if (t.startsWith(QLatin1Char('$')))
        liczba = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        liczba = t.mid(2).toLongLong(&ok, 16);
    else
        liczba = t.toLongLong(&ok, 10);
    // The limits span signed and unsigned 32-bit values together. Without them the conversion
    // would wrap, and 4294967296 would silently turn into 0, which is black.
    if (!ok || liczba < -2147483648LL || liczba > 0xFFFFFFFFLL)
        return false;
    // Special values pass as well: "536870911" is clNone, which KolorQt later turns into an
    // invalid QColor.
    kolor = TColorZLiczby(liczba);
    return true;
}
