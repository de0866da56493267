#pragma once
// The official forms printed over their scanned pages: the medical-devices order, the OL-9 and N-14 health
// certificates and the disability certificate. Each page is drawn into one A4 bitmap at 300 dpi (the
// template, then the dialog's values as text boxes at fixed pixels), saved as the page file the page
// painter puts behind that page, and the body gets one empty page per form page. The positions were
// measured on the original scans, so a template of other proportions counts as missing.
#include "data/uslugi/MigawkaFormularza.h"

#include <QtCore/QDate>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtGui/QFont>

class QPainter;
class TFormCreateWydruk;

namespace mir::raporty {

/// The page bitmap: A4 at 300 dpi.
inline constexpr int SzerokoscStronyFormularza = 2481;
inline constexpr int WysokoscStronyFormularza = 3508;

/// What a text box draws on. Positions are the top-left corner of the text's line box, never a baseline.
class PlotnoFormularza {
public:
    virtual ~PlotnoFormularza() = default;
    /// The advance of the text in the font, in pixels.
    virtual int SzerokoscTekstu(const QFont& czcionka, const QString& tekst);
    /// One line, transparent, its line box's top-left corner at (x, y).
    virtual void Tekst(const QFont& czcionka, int x, int y, const QString& tekst) = 0;
    /// Word-wrapped from the rectangle's top-left corner, line breaks kept, clipped to the rectangle.
    virtual void TekstZawijany(const QFont& czcionka, const QRect& prostokat, const QString& tekst) = 0;
    /// Solid white.
    virtual void Wybiel(const QRect& prostokat) = 0;
};

/// The canvas of a page bitmap.
class PlotnoObrazu : public PlotnoFormularza {
public:
    explicit PlotnoObrazu(QPainter& p) : p_(p) {}
    void Tekst(const QFont& czcionka, int x, int y, const QString& tekst) override;
    void TekstZawijany(const QFont& czcionka, const QRect& prostokat, const QString& tekst) override;
    void Wybiel(const QRect& prostokat) override;

private:
    QPainter& p_;
};

/// Wine's Tahoma whose glyphs stand about one line height tall on the 300-dpi page: the pixel size is set
/// outright (points of 0.7 × line height, truncated, at 96 dpi), so no screen setting changes a page.
QFont CzcionkaPolaFormularza(int wysokoscLinii, bool pogrubiona);

/// One text box. Single-line: `szerokosc` -1 from x (narrowed to end before the page's right margin when
/// it would run further), -2 centred on x, -3 ending at x, 0 or more comb cells
/// of that width (one character each, centred, a wider one from the cell's left edge), any other negative
/// width nothing. Multi-line: `szerokosc` is the right edge; with `bialeTlo` (x, y)–(szerokosc, y + n × lh)
/// is painted white first; the text is wrapped into the box and cut half a line below it; upper case and
/// bold do not apply. Upper case is Polish.
void RysujTekst(PlotnoFormularza& plotno, int x, int y, int szerokosc, int wysokoscLinii, const QString& tekst,
                bool wieleLinii, int liczbaLinii, bool wielkieLitery, bool bialeTlo, bool pogrubiony);
void RysujTekstPogrubiony(PlotnoFormularza& plotno, int x, int y, int szerokosc, int wysokoscLinii,
                          const QString& tekst, bool wieleLinii, int liczbaLinii, bool wielkieLitery, bool bialeTlo);

/// One box of a form page. `Tekst` names where its text comes from: a control of the dialog's snapshot,
/// "=" and a fixed text, or "@" and a composed value (see TekstPola). `Warunek`: empty always; a check
/// box's name when it is checked, "!" and the name when it is not; "#name=i" or "#name!=i" for a list's
/// item index.
struct PoleFormularza {
    QString Tekst;
    int X = 0, Y = 0;
    int Szerokosc = -1;  ///< placement, as RysujTekst
    int WysokoscLinii = 0;
    int Linii = 0;       ///< 0 single-line, else multi-line of that many lines
    bool Wielkie = false;
    bool Biale = false;
    bool Pogrubione = false;
    QString Warunek;
};

/// A form: page-file prefix, title, templates (one per page, in the "klasyfikacja" folders) and boxes.
struct OpisFormularza {
    QString Prefiks;
    QString Tytul;
    QStringList Wzory;
    QVector<QVector<PoleFormularza>> Strony;
};

OpisFormularza FormularzZleceniaWyrobow();
OpisFormularza FormularzOL9N14(bool ol9);
OpisFormularza FormularzNiepelnosprawnosci();

/// What the boxes' texts come from besides the dialog: the work station's locality and today.
struct ZrodloPol {
    uslugi::MigawkaFormularza Migawka;
    QString Miejscowosc;
    QDate Dzis = QDate::currentDate();
};

/// Whether the box is drawn, and its text before upper-casing.
bool WarunekPola(const PoleFormularza& pole, const ZrodloPol& z);
QString TekstPola(const PoleFormularza& pole, const ZrodloPol& z);

/// Draws the boxes of one page in their order.
void RysujPolaStrony(PlotnoFormularza& plotno, const QVector<PoleFormularza>& pola, const ZrodloPol& z);

/// The page procedure: starts the document (no header, the form's title), removes the form's old page
/// files, draws every page from white (its template when there is a usable one) with its boxes, writes
/// both page files (0600, whole) and gives the body one empty page per form page. A template missing, not
/// a picture or not A4 portrait leaves its page blank with the data in place and is named once in a
/// message. The names of those templates come back.
QStringList ZbudujFormularz(TFormCreateWydruk& forma, const OpisFormularza& opis, const ZrodloPol& z);

/// The three builders over their dialogs' snapshots.
void PrzygotujZlecenieWyrobyMedyczne(TFormCreateWydruk& forma, const uslugi::MigawkaFormularza& m);
void PrzygotujZaswiadczenieOL9N14(TFormCreateWydruk& forma, const uslugi::MigawkaFormularza& m, bool ol9);
void PrzygotujZaswiadczenieNiepelnosprawnosc(TFormCreateWydruk& forma, const uslugi::MigawkaFormularza& m);

}  // namespace mir::raporty
