#pragma once
// The style sheet every printout is built with: text and paragraph styles addressed by number, as the
// builders name them. Sizes of text are points; spacing, indents, widths and borders are pixels of a
// fixed 96-dpi layout (1 px = 0.75 pt), the unit the documents are laid out in.
#include <QtGui/QTextBlockFormat>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextFormat>

class QFont;
class QPaintDevice;

namespace mir::druk {

constexpr int LiczbaStyliTekstu = 32;
constexpr int LiczbaStyliAkapitu = 20;

/// Properties our formats carry beyond Qt's own: the style numbers (so a built document can be read back
/// by style) and the paragraph borders, which the page painter draws itself.
enum WlasnoscFormatu : int {
    NumerStyluTekstu = QTextFormat::UserProperty + 1,
    NumerStyluAkapitu,
    KrawedzGornaAkapitu,     ///< width in px of a line above the paragraph; absent: none
    KrawedzWokolAkapitu,     ///< width in px of a line on all four sides; absent: none
    OdstepKrawedziAkapitu,   ///< px between the line and the text
    TrzymajTabeleRazem,      ///< on a table format: the paginator moves the whole table to the next page
    KropkowanaKrawedzWierszy,  ///< on a table format: rows above the first get a dotted top line
    Zastepczy,               ///< on a block format: the empty block a document or a table leaves behind
    WysokoscKomorki,         ///< on a cell format: its least height in px
    WysokosciKomorekTabeli,  ///< on a table format: some of its cells have a least height
};

/// Text style `nr`; an unknown number gives style 0.
QTextCharFormat StylTekstu(int nr);
/// Paragraph style `nr`; an unknown number gives style 0.
QTextBlockFormat StylAkapitu(int nr);

/// Keeps ligatures ("fi", "fl", …) out of the text: a PDF's text layer gives a ligature glyph back as one
/// character (U+FB01 for "fi"), so "Zofia" would read back "Zoﬁa" and a search for the name would fail.
/// Every text style carries it; a font made otherwise for printing gets it through the second form.
void BezLigatur(QTextCharFormat& f);
void BezLigatur(QFont& f);

/// The dotted-underline styles in which runs of blanks are fill-in lines.
bool StylWypelnienia(int nr);
/// A run of two or more blanks becomes no-break blanks with a zero-width break chance every few of them,
/// so that an underline is drawn under them and a long run wraps over several lines.
QString LiniaDoWypelnienia(const QString& tekst);
/// The format fill-in style `nr` inserts `linia` (a LiniaDoWypelnienia text) with: the style's, held to the
/// style's own font when that font has every character the line shows. The zero-width break chances have
/// a glyph in no font of the styles and show nothing; let Qt merge fonts for them and a PDF embeds a
/// fallback font for them alone, whose taller line also makes a fill-in line higher than its text.
QTextCharFormat FormatLiniiDoWypelnienia(int nr, const QString& linia);

/// The file of Wine's Tahoma (fonts-wine), regular or bold.
QString PlikTahoma(bool pogrubiona);

/// Registers Wine's Tahoma with the application, once: the regular face by path, the bold one as a face Qt
/// emboldens (Wine's is no darker than the regular), with the bold widths. False when the files are
/// missing or unreadable (the texts then fall back to a similar face).
bool ZarejestrujCzcionki();

/// Whether ZarejestrujCzcionki has run: a layout made before it used other faces.
bool CzcionkiZarejestrowane();

/// Where a Windows canvas puts a line of text in the font, in pixels of the font's pixel size: the baseline
/// Wznios below the line's top, each next line WysokoscLinii lower. They come from the font's OS/2 table
/// (usWinAscent, and usWinAscent + usWinDescent), which Windows reads where Qt reads the typographic
/// ascent; a font without the table gets Qt's own ascent and line spacing.
struct MetrykiWindows {
    int Wznios = 0;
    int WysokoscLinii = 0;
};
MetrykiWindows MetrykiCzcionkiWindows(const QFont& czcionka);

/// A paint device of 96 dpi on which every document is laid out, independent of the screen.
QPaintDevice* UrzadzenieUkladu();

/// Pixels of the 96-dpi layout for millimetres.
inline double PikseleZMilimetrow(double mm) { return mm * 96.0 / 25.4; }

}  // namespace mir::druk
