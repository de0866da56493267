/*
 * Draws a calendar grid of positions (columns, joined into groups) and time rows, with items
 * placed on it, and turns mouse and keyboard input into a cell selection, item moves, resizes and
 * signals. The geometry object m_geo holds columns, rows and scroll offsets, while the widget owns
 * the items, the cell colours and the header texts. Setters end in zmiana(), which marks the
 * layout stale; uloz() rebuilds the item rectangles only when painting or a hit test next needs
 * them. A drag changes just the preview m_podglad until the button is released, then umiesc()
 * writes the new place and a signal reports the old one. Callers set positions and rows first,
 * because colours and headers are sized from them.
 */
#include "calendar/ui/Planer.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolTip>

#include "data/widgets/EtykietaHtml.h"

#include <algorithm>

namespace mir {

namespace {

const QColor kLinia(0xC8, 0xC8, 0xC8);
const QColor kLiniaGodziny(0x90, 0x90, 0x90);
const QColor kNaglowek(0xEE, 0xEE, 0xEE);
// The alpha of 90 lets the cell colours show through the selection.
const QColor kZaznaczenie(0x33, 0x66, 0xCC, 90);

// Gives `domyslny` when the TColor has no valid Qt colour, so painting always has a brush to work
// with.
QColor kolor(TColor k, const QColor& domyslny)
{
    const QColor c = KolorQt(k);
    return c.isValid() ? c : domyslny;
}

}  // namespace

// Starts with no positions and hourly rows 0 to 23, so the geometry can be asked for rows before
// the owner has configured anything.
Planer::Planer(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would arrive only with a button held, and the resize cursor
    // could not appear on hover.
    viewport()->setMouseTracking(true);
    // The vertical bar counts rows, not pixels, so one step is one row.
    verticalScrollBar()->setSingleStep(1);
    m_geo.UstawKolumny(0, 1, 0);
    m_geo.UstawWiersze(60, 0, 23);
}

Planer::~Planer() = default;

// ---- layout

void Planer::UstawPozycje(int pozycje, int grupa, int stalaSzerokosc)
{
    m_geo.UstawKolumny(pozycje, grupa, stalaSzerokosc);
    m_naglowkiPozycji.resize(m_geo.Pozycje());
    m_naglowkiGrup.resize(m_geo.Grupy());
    m_kolory.fill(clNone, m_geo.Pozycje() * m_wierszeDnia);
    // The selected position no longer exists. The selection is dropped without ZmianaPozycji, as
    // there is no new position to report.
    if (m_selPoz >= m_geo.Pozycje())
        m_selPoz = m_selKotwica = m_selKoniec = -1;
    zmiana();
}

// Changing only the visible range keeps the cell colours, since they are stored for the whole day;
// a new scale changes the number of rows in a day and clears them.
void Planer::UstawWiersze(int skala, int pierwszy, int ostatni)
{
    const int stara = m_geo.Skala();
    m_geo.UstawWiersze(skala, pierwszy, ostatni);
    if (m_geo.Skala() != stara || m_kolory.size() != m_geo.Pozycje() * m_wierszeDnia) {
        // Rows in a whole day, whatever range is shown: a scale of 15 minutes gives 1440 / 15 =
        // 96.
        m_wierszeDnia = 1440 / m_geo.Skala();
        m_kolory.fill(clNone, m_geo.Pozycje() * m_wierszeDnia);
    }
    // Both ends are pulled into the new range, so that the selection does not point at rows that
    // are no longer shown.
    if (m_selPoz >= 0) {
        m_selKotwica = std::clamp(m_selKotwica, m_geo.PierwszyWiersz(), m_geo.OstatniWiersz());
        m_selKoniec = std::clamp(m_selKoniec, m_geo.PierwszyWiersz(), m_geo.OstatniWiersz());
    }
    zmiana();
}

void Planer::UstawWysokoscWiersza(int px, double wspolczynnikCzcionki)
{
    m_geo.UstawWysokoscWiersza(px, wspolczynnikCzcionki);
    zmiana();
}

void Planer::UstawDzienPozycji(std::function<QDate(int)> f)
{
    m_geo.UstawDzienPozycji(std::move(f));
    zmiana();
}

// Scrolls without going through zmiana(), so it takes effect even between BeginUpdate and
// EndUpdate. Item rectangles depend on the scroll offset and have to be computed again.
void Planer::UstawGornyWiersz(int wiersz)
{
    m_geo.UstawGornyWiersz(wiersz);
    ustawPaski();
    m_ulozone = false;
    viewport()->update();
}

void Planer::WyczyscNaglowki()
{
    m_naglowkiGrup.fill(QString());
    m_naglowkiPozycji.fill(QString());
    zmiana();
}

// A group outside the current layout is ignored, so UstawPozycje has to come first.
void Planer::UstawNaglowekGrupy(int grupa, const QString& tekst)
{
    if (grupa >= 0 && grupa < m_naglowkiGrup.size())
        m_naglowkiGrup[grupa] = tekst;
    zmiana();
}

void Planer::UstawNaglowekPozycji(int pozycja, const QString& tekst)
{
    if (pozycja >= 0 && pozycja < m_naglowkiPozycji.size())
        m_naglowkiPozycji[pozycja] = tekst;
    zmiana();
}

// Cells outside the positions or the day are ignored. The row counts within the whole day, not
// from the first visible row.
void Planer::UstawKolorKomorki(int pozycja, int wiersz, TColor k)
{
    if (pozycja < 0 || pozycja >= m_geo.Pozycje() || wiersz < 0 || wiersz >= m_wierszeDnia)
        return;
    // Positions lie one after another, each with a full day of rows: with 96 rows a day, row 10 of
    // position 2 is at 2 * 96 + 10 = 202.
    m_kolory[pozycja * m_wierszeDnia + wiersz] = k;
    // Colours do not move items, so a repaint is enough and the layout stays valid. During an
    // update block EndUpdate repaints.
    if (m_blokada == 0)
        viewport()->update();
}

// Answers clNone outside the grid, which lets the painting loop ask without checking bounds
// itself.
TColor Planer::KolorKomorki(int pozycja, int wiersz) const
{
    if (pozycja < 0 || pozycja >= m_geo.Pozycje() || wiersz < 0 || wiersz >= m_wierszeDnia)
        return clNone;
    return m_kolory[pozycja * m_wierszeDnia + wiersz];
}

void Planer::WyczyscKolory()
{
    m_kolory.fill(clNone);
    zmiana();
}

// Calls nest: only the EndUpdate that brings the counter back to 0 refreshes the widget, so every
// BeginUpdate needs its own EndUpdate.
void Planer::BeginUpdate()
{
    ++m_blokada;
}

void Planer::EndUpdate()
{
    // An EndUpdate with no open block does nothing, and the counter never goes below 0.
    if (m_blokada > 0 && --m_blokada == 0)
        zmiana();
}

// The common end of the changes. The layout is marked stale even while updates are blocked, so
// that a hit test or rectangle query inside the block still works on current data; only the scroll
// bars and the repaint wait.
void Planer::zmiana()
{
    m_ulozone = false;
    if (m_blokada > 0)
        return;
    ustawPaski();
    viewport()->update();
}

// Copies the geometry's scroll state into the bars: rows vertically, pixels horizontally. When a
// bar's value changes here, Qt calls scrollContentsBy, which copies the bar values back into the
// geometry.
void Planer::ustawPaski()
{
    verticalScrollBar()->setRange(m_geo.PierwszyWiersz(), m_geo.MaksGornyWiersz());
    verticalScrollBar()->setPageStep(std::max(1, m_geo.WidoczneWiersze()));
    verticalScrollBar()->setValue(m_geo.GornyWiersz());
    horizontalScrollBar()->setRange(0, m_geo.MaksPrzesuniecieX());
    // The time bar on the left does not scroll, so it is not part of a horizontal page. The page
    // is at least 1 even in a very narrow window.
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() - PlanerGeometria::SzerokoscPaska));
    horizontalScrollBar()->setValue(m_geo.PrzesuniecieX());
}

void Planer::resizeEvent(QResizeEvent* ev)
{
    QAbstractScrollArea::resizeEvent(ev);
    // The geometry must know the new size before ustawPaski() asks it for ranges and visible rows.
    m_geo.UstawWidok(viewport()->width(), viewport()->height());
    m_ulozone = false;
    ustawPaski();
}

// The deltas are not used: the new offsets are read from the bars, and everything is repainted
// because the header and time bar do not move like the cells.
void Planer::scrollContentsBy(int, int)
{
    m_geo.UstawGornyWiersz(verticalScrollBar()->value());
    m_geo.UstawPrzesuniecieX(horizontalScrollBar()->value());
    m_ulozone = false;
    viewport()->update();
}

// ---- items

PlanerElement* Planer::DodajElement()
{
    m_elementy.push_back(std::make_unique<PlanerElement>());
    zmiana();
    return m_elementy.back().get();
}

// The new item runs from the start of the first selected cell to the end of the last one. Null,
// with nothing added, when no position is selected.
PlanerElement* Planer::UtworzElementWZaznaczeniu()
{
    if (m_selPoz < 0)
        return nullptr;
    PlanerElement* e = DodajElement();
    e->ItemPos = m_selPoz;
    e->ItemStartTime = e->ItemRealStartTime = PoczatekZaznaczenia();
    e->ItemEndTime = e->ItemRealEndTime = KoniecZaznaczenia();
    return e;
}

// False when the pointer is not one of the widget's items; it is only compared, not dereferenced,
// until found.
bool Planer::UsunElement(PlanerElement* e)
{
    auto it = std::find_if(m_elementy.begin(), m_elementy.end(), [e](const auto& u) { return u.get() == e; });
    if (it == m_elementy.end())
        return false;
    // A drag of this item ends here, otherwise the next mouse move would use a deleted item.
    if (m_przeciagany == e) {
        m_przeciagany = nullptr;
        m_tryb = Tryb::Brak;
    }
    // An open title editor is closed, whichever item it belongs to.
    if (m_edytor)
        m_edytor->deleteLater();
    m_elementy.erase(it);
    zmiana();
    return true;
}

void Planer::UsunElementy()
{
    m_przeciagany = nullptr;
    // Dragging out a cell selection holds no item pointer, so it may go on while the items are
    // reloaded.
    if (m_tryb != Tryb::Zaznaczanie)
        m_tryb = Tryb::Brak;
    if (m_edytor)
        m_edytor->deleteLater();
    m_elementy.clear();
    zmiana();
}

void Planer::Aktualizuj()
{
    zmiana();
}

// The item's time as minutes counted from the day of its position, the form in which the geometry
// works. It uses the displayed times, not the real ones.
PlanerOdcinek Planer::odcinek(const PlanerElement* e) const
{
    const QDate dzien = m_geo.DzienPozycji(e->ItemPos);
    return {e->ItemPos, MinutyOdDnia(dzien, e->ItemStartTime), MinutyOdDnia(dzien, e->ItemEndTime)};
}

int Planer::WierszPoczatku(const PlanerElement* e) const
{
    return m_geo.WierszPoczatku(odcinek(e).Od);
}

int Planer::WierszKonca(const PlanerElement* e) const
{
    const PlanerOdcinek o = odcinek(e);
    return m_geo.WierszKonca(o.Od, o.Do);
}

// Rebuilds the rectangles when they are stale. m_prostokaty and m_doTrafienia run parallel to
// m_elementy, so one index means the same item in all three.
void Planer::uloz()
{
    if (m_ulozone)
        return;
    QVector<PlanerOdcinek> odcinki;
    odcinki.reserve(int(m_elementy.size()));
    for (const auto& e : m_elementy)
        odcinki.append(odcinek(e.get()));
    // Tracks are computed from all items together, because the place of one depends on those it
    // shares time with.
    const QVector<PlanerTor> tory = UlozTory(odcinki);
    m_prostokaty.resize(odcinki.size());
    m_doTrafienia.resize(odcinki.size());
    for (int i = 0; i < odcinki.size(); ++i) {
        m_prostokaty[i] = m_geo.ProstokatElementu(odcinki[i], tory[i]);
        const PlanerElement& e = *m_elementy[size_t(i)];
        // The hit test learns along with the rectangle whether the item has a delete button and
        // whether its edges can be resized.
        m_doTrafienia[i] = {m_prostokaty[i], e.DeleteButton, !e.FixedSize};
    }
    m_ulozone = true;
}

// An empty rectangle for an item that is not in the widget.
QRect Planer::ProstokatElementu(const PlanerElement* e)
{
    uloz();
    for (size_t i = 0; i < m_elementy.size(); ++i)
        if (m_elementy[i].get() == e)
            return m_prostokaty[int(i)];
    return {};
}

PlanerTrafienie Planer::Trafienie(const QPoint& p)
{
    uloz();
    return m_geo.Trafienie(p, m_doTrafienia);
}

// The hit carries an index into m_elementy; null when it was not on an item.
PlanerElement* Planer::elementTrafienia(const PlanerTrafienie& t) const
{
    return t.Element >= 0 && t.Element < int(m_elementy.size()) ? m_elementy[size_t(t.Element)].get() : nullptr;
}

// Moves the item and remembers the old place for CofnijZmiane. Only one step is kept: a second
// move overwrites the first. The real times are set to the displayed ones.
void Planer::umiesc(PlanerElement* e, const PlanerPolozenie& p)
{
    e->m_poprzedniaPozycja = e->ItemPos;
    e->m_poprzedniStart = e->ItemStartTime;
    e->m_poprzedniKoniec = e->ItemEndTime;
    e->m_poprzedniRealStart = e->ItemRealStartTime;
    e->m_poprzedniRealKoniec = e->ItemRealEndTime;
    const QDate dzien = m_geo.DzienPozycji(p.Pozycja);
    e->ItemPos = p.Pozycja;
    e->ItemStartTime = e->ItemRealStartTime = CzasZMinut(dzien, p.Od);
    e->ItemEndTime = e->ItemRealEndTime = CzasZMinut(dzien, p.Do);
    zmiana();
}

// Lets a receiver of the move or resize signal reject the change. A previous position of -1 means
// there is nothing to undo, so a second call does nothing.
void Planer::CofnijZmiane(PlanerElement* e)
{
    if (!e || e->m_poprzedniaPozycja < 0)
        return;
    e->ItemPos = e->m_poprzedniaPozycja;
    e->ItemStartTime = e->m_poprzedniStart;
    e->ItemEndTime = e->m_poprzedniKoniec;
    e->ItemRealStartTime = e->m_poprzedniRealStart;
    e->ItemRealEndTime = e->m_poprzedniRealKoniec;
    e->m_poprzedniaPozycja = -1;
    zmiana();
}

// ---- selection

void Planer::ustawPozycjeZaznaczenia(int pozycja)
{
    const bool zmieniona = pozycja != m_selPoz;
    m_selPoz = pozycja;
    if (zmieniona && pozycja >= 0)
        emit ZmianaPozycji(pozycja);
}

// Rows are clamped to the shown range, while an invalid position leaves the selection as it was.
void Planer::UstawZaznaczenie(int pozycja, int od, int doWiersza)
{
    if (pozycja < 0 || pozycja >= m_geo.Pozycje())
        return;
    m_selKotwica = std::clamp(od, m_geo.PierwszyWiersz(), m_geo.OstatniWiersz());
    m_selKoniec = std::clamp(doWiersza, m_geo.PierwszyWiersz(), m_geo.OstatniWiersz());
    ustawPozycjeZaznaczenia(pozycja);
    viewport()->update();
}

QDateTime Planer::PoczatekZaznaczenia() const
{
    return m_selPoz < 0 ? QDateTime() : m_geo.PoczatekKomorki(m_selPoz, ZaznaczenieOd());
}

QDateTime Planer::KoniecZaznaczenia() const
{
    return m_selPoz < 0 ? QDateTime() : m_geo.KoniecKomorki(m_selPoz, ZaznaczenieDo());
}

QVector<PlanerElement*> Planer::Zaznaczone() const
{
    QVector<PlanerElement*> w;
    for (const auto& e : m_elementy)
        if (e->m_zaznaczony)
            w.append(e.get());
    return w;
}

PlanerElement* Planer::JedynyZaznaczony() const
{
    const QVector<PlanerElement*> z = Zaznaczone();
    return z.size() == 1 ? z.first() : nullptr;
}

// With `dodaj` the item is toggled and the others stay; without it the item becomes the only
// selected one. A null item without `dodaj` clears the selection.
void Planer::ZaznaczElement(PlanerElement* e, bool dodaj)
{
    if (!dodaj)
        for (auto& x : m_elementy)
            x->m_zaznaczony = false;
    if (e)
        e->m_zaznaczony = dodaj ? !e->m_zaznaczony : true;
    viewport()->update();
}

// ---- mouse and keys

int Planer::wierszY(int y) const
{
    return m_geo.GornyWiersz() + (y >= PlanerGeometria::WysokoscNaglowka
                                      ? (y - PlanerGeometria::WysokoscNaglowka) / m_geo.WysokoscWiersza()
                                      : -((PlanerGeometria::WysokoscNaglowka - y - 1) / m_geo.WysokoscWiersza() + 1));
}

void Planer::mousePressEvent(QMouseEvent* ev)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint p = ev->position().toPoint();
    const PlanerTrafienie t = Trafienie(p);
    PlanerElement* e = elementTrafienia(t);
    m_start = p;
    // The drag counts as started only once the pointer has moved far enough, in mouseMoveEvent.
    m_przeciaga = false;
    m_tryb = Tryb::Brak;
    if (ev->button() != Qt::LeftButton)
        return;
    switch (t.Obszar) {
    case PlanerObszar::Poprzedni:
        emit Poprzedni();
        return;
    case PlanerObszar::Nastepny:
        emit Nastepny();
        return;
    case PlanerObszar::ElementUsun:
        emit ElementUsun(e);
        return;
    case PlanerObszar::Komorka:
        ZaznaczElement(nullptr);
        // Shift moves just the end of the selection and keeps the anchor, but only within the same
        // position, as a selection cannot span several.
        if ((ev->modifiers() & Qt::ShiftModifier) && t.Pozycja == m_selPoz) {
            m_selKoniec = t.Wiersz;
        } else {
            m_selKotwica = m_selKoniec = t.Wiersz;
            ustawPozycjeZaznaczenia(t.Pozycja);
        }
        m_tryb = Tryb::Zaznaczanie;
        viewport()->update();
        return;
    case PlanerObszar::Element:
    case PlanerObszar::ElementGora:
    case PlanerObszar::ElementDol: {
        // Ctrl only toggles the item and starts no drag.
        if (ev->modifiers() & Qt::ControlModifier) {
            ZaznaczElement(e, true);
            return;
        }
        // Must be read before ZaznaczElement(e), which makes the item the only selected one and
        // would make this true each time.
        const bool byl = e->m_zaznaczony && Zaznaczone().size() == 1;
        ZaznaczElement(e);
        ustawPozycjeZaznaczenia(e->ItemPos);
        // A click on the title strip of the item that was already the only one selected opens the
        // title editor instead of a drag. With a font 16 px high the strip is the top 20 px.
        if (byl && !e->ReadOnly && t.Obszar == PlanerObszar::Element &&
            p.y() < ProstokatElementu(e).top() + fontMetrics().height() + 4) {
            edytujTytul(e);
            return;
        }
        // For an item with FixedPos hit in its middle the mode stays Brak, so no move follows.
        m_przeciagany = e;
        if (t.Obszar == PlanerObszar::Element && !e->FixedPos)
            m_tryb = Tryb::Przesuwanie;
        else if (t.Obszar == PlanerObszar::ElementGora)
            m_tryb = Tryb::Gora;
        else if (t.Obszar == PlanerObszar::ElementDol)
            m_tryb = Tryb::Dol;
        const PlanerOdcinek o = odcinek(e);
        // The preview starts equal to the present place; the release compares the two to see
        // whether anything changed.
        m_podglad = {o.Pozycja, o.Od, o.Do};
        return;
    }
    default:
        return;
    }
}

void Planer::mouseMoveEvent(QMouseEvent* ev)
{
    const QPoint p = ev->position().toPoint();
    // No drag in progress: only the cursor changes, to show edges that can be resized.
    if (m_tryb == Tryb::Brak) {
        const PlanerObszar o = Trafienie(p).Obszar;
        viewport()->setCursor(o == PlanerObszar::ElementGora || o == PlanerObszar::ElementDol ? Qt::SizeVerCursor
                                                                                               : Qt::ArrowCursor);
        return;
    }
    if (!(ev->buttons() & Qt::LeftButton))
        return;
    if (m_tryb == Tryb::Zaznaczanie) {
        // Dragging above or below the grid stops at the first or last row. The position stays the
        // one that was pressed.
        m_selKoniec = std::clamp(wierszY(p.y()), m_geo.PierwszyWiersz(), m_geo.OstatniWiersz());
        viewport()->update();
        return;
    }
    if (!m_przeciagany)
        return;
    // Small hand movements during a click must not move the item. Once the distance is passed,
    // m_przeciaga stays set, and coming back near the start no longer stops the drag.
    if (!m_przeciaga && (p - m_start).manhattanLength() < QApplication::startDragDistance())
        return;
    m_przeciaga = true;
    // The item itself is unchanged until the release, so each preview is computed from the
    // original place and rounding does not add up.
    const PlanerOdcinek o = odcinek(m_przeciagany);
    const PlanerPolozenie teraz{o.Pozycja, o.Od, o.Do};
    if (m_tryb == Tryb::Przesuwanie) {
        int pozycja = o.Pozycja;
        if (!m_przeciagany->FixedPos) {
            // The pointer's position, or the nearest one when it is over a gap, the time bar or outside.
            int najblizsza = o.Pozycja, odl = INT_MAX;
            for (int i = 0; i < m_geo.Pozycje(); ++i) {
                const int l = m_geo.LewaPozycji(i), r = l + m_geo.SzerokoscPozycji(i);
                // Distance from the pointer to the column, 0 inside it. For a column covering 100
                // to 199 (l = 100, r = 200), x = 90 gives 10 and x = 205 gives 6. On a tie the
                // column checked first wins.
                const int d = p.x() < l ? l - p.x() : (p.x() >= r ? p.x() - r + 1 : 0);
                if (d < odl) {
                    odl = d;
                    najblizsza = i;
                }
            }
            pozycja = najblizsza;
        }
        // The shift is the number of rows between the press and the pointer, so the item keeps its
        // offset under the pointer rather than jumping with its top to it.
        m_podglad = m_geo.Przesun(teraz, wierszY(p.y()) - wierszY(m_start.y()), pozycja);
    } else if (m_tryb == Tryb::Gora) {
        m_podglad = m_geo.ZmienGore(teraz, wierszY(p.y()));
    } else if (m_tryb == Tryb::Dol) {
        m_podglad = m_geo.ZmienDol(teraz, wierszY(p.y()));
    }
    viewport()->update();
}

void Planer::mouseReleaseEvent(QMouseEvent* ev)
{
    // The drag state is cleared before any signal goes out, so that a receiver which reloads the
    // items or opens a dialog does not find a drag still running.
    const Tryb tryb = m_tryb;
    m_tryb = Tryb::Brak;
    PlanerElement* e = m_przeciagany;
    m_przeciagany = nullptr;
    if (!e || !m_przeciaga || ev->button() != Qt::LeftButton)
        return;
    m_przeciaga = false;
    const PlanerOdcinek o = odcinek(e);
    // The item was dropped where it was: no signal, only a repaint to remove the frame.
    if (m_podglad == PlanerPolozenie{o.Pozycja, o.Od, o.Do}) {
        viewport()->update();
        return;
    }
    // The old rows have to be taken before umiesc() overwrites the times; the signals pass them
    // on.
    const int poczatek = m_geo.WierszPoczatku(o.Od);
    const int koniec = m_geo.WierszKonca(o.Od, o.Do);
    umiesc(e, m_podglad);
    if (tryb == Tryb::Przesuwanie) {
        // The selection follows the item to its new position, before the move is reported.
        ustawPozycjeZaznaczenia(e->ItemPos);
        emit ElementPrzesuniety(e, poczatek, koniec, o.Pozycja);
    } else {
        emit ElementZmienionyRozmiar(e, poczatek, koniec);
    }
}

// Qt delivers the second press of a double click here and not to mousePressEvent, so the title
// editor opens only on a slower second click.
void Planer::mouseDoubleClickEvent(QMouseEvent* ev)
{
    if (ev->button() != Qt::LeftButton)
        return;
    const PlanerTrafienie t = Trafienie(ev->position().toPoint());
    switch (t.Obszar) {
    case PlanerObszar::Element:
    case PlanerObszar::ElementGora:
    case PlanerObszar::ElementDol:
        m_tryb = Tryb::Brak;
        m_przeciagany = nullptr;
        emit ElementDwuklik(elementTrafienia(t));
        break;
    case PlanerObszar::Komorka:
        m_tryb = Tryb::Brak;
        // The cells reported are the selection left by the first click.
        if (m_selPoz >= 0)
            emit KomorkiDwuklik(m_selPoz, ZaznaczenieOd(), ZaznaczenieDo());
        break;
    default:
        break;
    }
}

void Planer::keyPressEvent(QKeyEvent* ev)
{
    const int k = ev->key();
    const bool shift = ev->modifiers() & Qt::ShiftModifier;
    if (m_selPoz >= 0 && (k == Qt::Key_Up || k == Qt::Key_Down)) {
        const int krok = k == Qt::Key_Up ? -1 : 1;
        m_selKoniec = std::clamp(m_selKoniec + krok, m_geo.PierwszyWiersz(), m_geo.OstatniWiersz());
        // Without Shift the anchor follows and the selection shrinks to one cell.
        if (!shift)
            m_selKotwica = m_selKoniec;
        // Scrolls just enough to show the moved end. With top row 10 and 8 visible rows, moving to
        // row 18 makes the top row 18 - 8 + 1 = 11, so 11 to 18 are shown.
        if (m_selKoniec < m_geo.GornyWiersz())
            UstawGornyWiersz(m_selKoniec);
        else if (m_selKoniec >= m_geo.GornyWiersz() + m_geo.WidoczneWiersze())
            UstawGornyWiersz(m_selKoniec - m_geo.WidoczneWiersze() + 1);
        viewport()->update();
        return;
    }
    if (m_selPoz >= 0 && (k == Qt::Key_Left || k == Qt::Key_Right) && !shift) {
        // At the first or last position the clamp gives the same position, and no signal is sent.
        const int pozycja = std::clamp(m_selPoz + (k == Qt::Key_Left ? -1 : 1), 0, m_geo.Pozycje() - 1);
        ustawPozycjeZaznaczenia(pozycja);
        viewport()->update();
        return;
    }
    // A modifier pressed alone is not reported; the key it is combined with will be. The arrow
    // keys handled above return before this point.
    const bool modyfikator = k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Meta;
    if (m_selPoz >= 0 && !modyfikator)
        emit KomorkiKlawisz(k);
    QAbstractScrollArea::keyPressEvent(ev);
}

void Planer::contextMenuEvent(QContextMenuEvent* ev)
{
    const PlanerTrafienie t = Trafienie(ev->pos());
    PlanerElement* e = elementTrafienia(t);
    if (e) {
        // A right click on an item that is already selected keeps a multiple selection, so that
        // the menu can apply to all of it.
        if (!e->m_zaznaczony)
            ZaznaczElement(e);
    } else if (t.Obszar == PlanerObszar::Komorka) {
        // Likewise a click inside the selected cells keeps the range; one outside moves the
        // selection to the clicked cell.
        if (t.Pozycja != m_selPoz || t.Wiersz < ZaznaczenieOd() || t.Wiersz > ZaznaczenieDo()) {
            m_selKotwica = m_selKoniec = t.Wiersz;
            ustawPozycjeZaznaczenia(t.Pozycja);
        }
        ZaznaczElement(nullptr);
    } else {
        return;
    }
    // Sent before the menu appears, so that the owner can adapt it. The item is null when the menu
    // is for cells.
    emit PrzedMenu(e);
    if (m_menu)
        m_menu->popup(ev->globalPos());
}

bool Planer::viewportEvent(QEvent* ev)
{
    if (ev->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(ev);
        PlanerElement* e = elementTrafienia(Trafienie(h->pos()));
        if (!e) {
            QToolTip::hideText();
            return true;
        }
        QString tekst = e->Hint;
        emit Dymek(e, tekst);
        // Blank text hides a tip still shown for another item.
        if (tekst.trimmed().isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(h->globalPos(), TekstZwykly(tekst), viewport(), ProstokatElementu(e));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(ev);
}

// Opens a line edit over the item's title. Enter writes the text into the item; leaving the field
// closes the editor and drops the text.
void Planer::edytujTytul(PlanerElement* e)
{
    if (m_edytor)
        m_edytor->deleteLater();
    const QRect r = ProstokatElementu(e);
    // As a child of the viewport the editor shares the coordinates of the item rectangles.
    auto* ed = new QLineEdit(viewport());
    ed->setObjectName(QStringLiteral("PlanerEdytorTytulu"));
    ed->setText(e->CaptionText);
    ed->setGeometry(r.left() + 6, r.top() + 1, std::max(20, r.width() - 8), fontMetrics().height() + 6);
    m_edytor = ed;
    connect(ed, &QLineEdit::returnPressed, this, [this, ed, e] {
        // The item may have gone meanwhile (a reload): write only into one that is still ours.
        for (const auto& x : m_elementy)
            if (x.get() == e)
                e->CaptionText = ed->text();
        ed->deleteLater();
        zmiana();
    });
    // Enter emits returnPressed first and editingFinished after it, so the text is written before
    // this closes the editor. Asking twice for deletion does no harm.
    connect(ed, &QLineEdit::editingFinished, ed, &QObject::deleteLater);
    ed->show();
    ed->setFocus();
}

// ---- painting

void Planer::paintEvent(QPaintEvent* ev)
{
    QPainter p(viewport());
    Rysuj(p, ev->rect());
}

// Paints from back to front: cells, selection, grid, items and the drag frame, all clipped to the
// grid area; then the header, the corner and the time bar, which do not scroll with the cells.
void Planer::Rysuj(QPainter& p, const QRect& obszar)
{
    uloz();
    const int W = m_geo.SzerokoscTresci() + PlanerGeometria::SzerokoscPaska;
    const int szer = viewport()->width();
    const int wys = viewport()->height();
    const int naglowek = PlanerGeometria::WysokoscNaglowka;
    const int pasek = PlanerGeometria::SzerokoscPaska;
    const int h = m_geo.WysokoscWiersza();
    const int gorny = m_geo.GornyWiersz();
    // The extra row covers the one cut off by the lower edge.
    const int dolny = std::min(m_geo.OstatniWiersz(), gorny + (wys - naglowek) / h + 1);
    p.fillRect(obszar, palette().color(QPalette::Window));

    // Visible positions.
    int pierwszaPoz = 0, ostatniaPoz = m_geo.Pozycje() - 1;
    // Leaves out the columns scrolled completely behind the time bar; the next loop leaves out
    // those beyond the right edge.
    while (pierwszaPoz <= ostatniaPoz &&
           m_geo.LewaPozycji(pierwszaPoz) + m_geo.SzerokoscPozycji(pierwszaPoz) <= pasek)
        ++pierwszaPoz;
    while (ostatniaPoz >= pierwszaPoz && m_geo.LewaPozycji(ostatniaPoz) >= szer)
        --ostatniaPoz;

    // Cells: runs of one colour in a column are filled at once.
    p.save();
    p.setClipRect(QRect(pasek, naglowek, szer - pasek, wys - naglowek));
    for (int poz = pierwszaPoz; poz <= ostatniaPoz; ++poz) {
        const int x = m_geo.LewaPozycji(poz);
        const int w = m_geo.SzerokoscPozycji(poz);
        int r = gorny;
        while (r <= dolny) {
            const TColor k = KolorKomorki(poz, r);
            int r2 = r;
            while (r2 + 1 <= dolny && KolorKomorki(poz, r2 + 1) == k)
                ++r2;
            p.fillRect(QRect(x, m_geo.GoraWiersza(r), w, (r2 - r + 1) * h), kolor(k, Qt::white));
            r = r2 + 1;
        }
        // While an item is being moved the selection is hidden, leaving the dashed frame as the
        // only marker.
        if (poz == m_selPoz && m_tryb != Tryb::Przesuwanie) {
            const int y1 = m_geo.GoraWiersza(ZaznaczenieOd());
            const int y2 = m_geo.GoraWiersza(ZaznaczenieDo() + 1);
            p.fillRect(QRect(x, y1, w, y2 - y1), kZaznaczenie);
        }
    }
    // Grid.
    const int prawa = std::min(szer, W - m_geo.PrzesuniecieX());
    // Each line is drawn just above its row, so one more than the last row is needed to close the
    // grid. Full hours get the darker line.
    for (int r = gorny; r <= dolny + 1; ++r) {
        const int y = m_geo.GoraWiersza(r);
        p.setPen(m_geo.MinutaWiersza(r) % 60 == 0 ? kLiniaGodziny : kLinia);
        p.drawLine(pasek, y - 1, prawa, y - 1);
    }
    p.setPen(kLiniaGodziny);
    for (int poz = pierwszaPoz; poz <= ostatniaPoz; ++poz) {
        const int x = m_geo.LewaPozycji(poz) + m_geo.SzerokoscPozycji(poz) - 1;
        p.drawLine(x, naglowek, x, m_geo.GoraWiersza(m_geo.OstatniWiersz() + 1));
    }

    // Items.
    for (size_t i = 0; i < m_elementy.size(); ++i) {
        const QRect& r = m_prostokaty[int(i)];
        if (r.isEmpty() || r.bottom() < naglowek || r.top() >= wys || r.right() < pasek || r.left() >= szer)
            continue;
        rysujElement(p, *m_elementy[i], r);
    }
    // The item being dragged, where it would land.
    if (m_przeciaga && m_przeciagany) {
        // Drawn from the preview, while the item itself is still painted at its old place.
        const QRect r = m_geo.ProstokatElementu({m_podglad.Pozycja, m_podglad.Od, m_podglad.Do}, {0, 1});
        p.setPen(QPen(Qt::black, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
    p.restore();

    // Header.
    p.fillRect(QRect(0, 0, szer, naglowek), kNaglowek);
    p.save();
    // The clip keeps headers scrolled to the left out of the corner with the arrows.
    p.setClipRect(QRect(pasek, 0, szer - pasek, naglowek));
    QFont gruby = font();
    gruby.setBold(true);
    p.setPen(palette().color(QPalette::WindowText));
    for (int g = 0; g < m_geo.Grupy(); ++g) {
        const QRect r = m_geo.ProstokatGrupy(g);
        if (r.right() < pasek || r.left() >= szer)
            continue;
        p.setFont(gruby);
        const QString t = QFontMetrics(gruby).elidedText(m_naglowkiGrup.value(g), Qt::ElideRight, r.width() - 4);
        p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter, t);
        p.setPen(kLiniaGodziny);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.setPen(palette().color(QPalette::WindowText));
    }
    p.setFont(font());
    for (int poz = pierwszaPoz; poz <= ostatniaPoz; ++poz) {
        const QRect r = m_geo.ProstokatPozycji(poz);
        const QString t = fontMetrics().elidedText(m_naglowkiPozycji.value(poz), Qt::ElideRight, r.width() - 4);
        p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter, t);
        p.setPen(kLinia);
        p.drawLine(r.right(), r.top() + 3, r.right(), r.bottom() - 3);
        p.setPen(palette().color(QPalette::WindowText));
    }
    p.restore();
    p.setPen(kLiniaGodziny);
    p.drawLine(0, naglowek - 1, szer, naglowek - 1);

    // Corner: previous and next.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(palette().color(QPalette::WindowText));
    p.setPen(Qt::NoPen);
    const int c = PlanerGeometria::WierszGrup / 2;
    // The arrows are centred at one and three quarters of the bar's width: for 60 px, q = 15, the
    // left one spans 11 to 19 and the right one 41 to 49. Clicks on them are recognised by the
    // geometry's hit test, so the two must agree.
    const int q = pasek / 4;
    p.drawPolygon(QPolygon({QPoint(q - 4, c), QPoint(q + 4, c - 6), QPoint(q + 4, c + 6)}));
    p.drawPolygon(QPolygon({QPoint(3 * q + 4, c), QPoint(3 * q - 4, c - 6), QPoint(3 * q - 4, c + 6)}));
    p.setRenderHint(QPainter::Antialiasing, false);

    // Time bar: the hour large, the minutes small beside it.
    p.fillRect(QRect(0, naglowek, pasek, wys - naglowek), kNaglowek);
    p.save();
    p.setClipRect(QRect(0, naglowek, pasek, wys - naglowek));
    QFont godzinowa = font();
    // QFontInfo gives the real pixel size even when the font was set in points, where
    // QFont::pixelSize() answers -1.
    godzinowa.setPixelSize(std::max(8, int(QFontInfo(font()).pixelSize() * m_geo.WspolczynnikCzcionki())));
    QFont minutowa = font();
    minutowa.setPixelSize(std::max(7, QFontInfo(font()).pixelSize() * 3 / 4));
    const QFontMetrics fmg(godzinowa);
    for (int r = gorny; r <= dolny; ++r) {
        const int m = m_geo.MinutaWiersza(r);
        const int y = m_geo.GoraWiersza(r);
        p.setPen(m % 60 == 0 ? kLiniaGodziny : kLinia);
        p.drawLine(m % 60 == 0 ? 0 : pasek / 2, y - 1, pasek, y - 1);
        p.setPen(palette().color(QPalette::WindowText));
        if (m % 60 == 0) {
            p.setFont(godzinowa);
            const QString g = QString::number(m / 60);
            p.drawText(QRect(0, y, pasek / 2 + 6, fmg.height()), Qt::AlignRight | Qt::AlignTop, g);
        }
        // In rows lower than 14 px only the full hours keep their minutes, so that the labels do
        // not run into each other.
        if (h >= 14 || m % 60 == 0) {
            p.setFont(minutowa);
            p.drawText(QRect(pasek / 2 + 8, y, pasek / 2 - 8, h), Qt::AlignLeft | Qt::AlignTop,
                       QStringLiteral("%1").arg(m % 60, 2, 10, QLatin1Char('0')));
        }
    }
    p.restore();
    p.setPen(kLiniaGodziny);
    p.drawLine(pasek - 1, 0, pasek - 1, wys);
}

// Paints one item inside its rectangle. The text's right limit shrinks step by step, first for the
// delete button and then for the paper clip, so both must be placed before the text is drawn.
void Planer::rysujElement(QPainter& p, const PlanerElement& e, const QRect& r) const
{
    const bool zazn = e.m_zaznaczony;
    QLinearGradient tlo(r.topLeft(), r.bottomLeft());
    tlo.setColorAt(0, kolor(zazn ? e.SelectColor : e.Color, Qt::white));
    tlo.setColorAt(1, kolor(zazn ? e.SelectColorTo : e.ColorTo, Qt::white));
    p.fillRect(r, tlo);
    int lewa = r.left() + 2;
    if (e.TrackVisible) {
        p.fillRect(QRect(r.left(), r.top(), 5, r.height()), kolor(zazn ? e.TrackSelectColor : e.TrackColor, Qt::blue));
        lewa = r.left() + 7;
    }
    p.setPen(zazn ? QPen(Qt::black, 2) : QPen(QColor(0x60, 0x60, 0x60)));
    p.setBrush(Qt::NoBrush);
    // drawRect paints one pixel beyond the width and height given, and the thicker pen of a
    // selected item also needs room on the inner side.
    p.drawRect(zazn ? r.adjusted(1, 1, -1, -1) : r.adjusted(0, 0, -1, -1));

    QRect tresc(lewa, r.top() + 1, r.right() - lewa - 1, r.height() - 2);
    const QRect usun = e.DeleteButton ? PlanerGeometria::ProstokatUsun(r) : QRect();
    if (!usun.isEmpty()) {
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
        p.fillRect(usun, QColor(0xF4, 0xF4, 0xF4));
        p.drawRect(usun.adjusted(0, 0, -1, -1));
        p.drawLine(usun.topLeft() + QPoint(3, 3), usun.bottomRight() - QPoint(3, 3));
        p.drawLine(QPoint(usun.left() + 3, usun.bottom() - 3), QPoint(usun.right() - 3, usun.top() + 3));
    }
    int prawaTytulu = usun.isEmpty() ? tresc.right() : usun.left() - 2;
    // The clip is left out when it would take most of a narrow title; otherwise it costs the title
    // 10 px.
    if (e.Attachement == QLatin1String("a") && prawaTytulu - tresc.left() > 16) {
        // A paper clip.
        const int x = prawaTytulu - 8, y = r.top() + 3;
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2));
        p.setRenderHint(QPainter::Antialiasing, true);
        p.drawRoundedRect(QRectF(x, y, 6, 11), 3, 3);
        p.drawLine(QPointF(x + 3, y + 3), QPointF(x + 3, y + 9));
        p.setRenderHint(QPainter::Antialiasing, false);
        prawaTytulu = x - 2;
    }

    // Status colours can be dark (blue for a confirmed visit): the text then turns white to stay legible.
    const QColor tloTekstu = kolor(e.Color, Qt::white);
    // qGray weighs the channels: pure blue gives 39 and so white text, pure yellow 215 and black
    // text. A selected item uses its own font colour instead.
    const QColor pioro = zazn ? kolor(e.SelectFontColor, Qt::black)
                              : (qGray(tloTekstu.rgb()) < 110 ? QColor(Qt::white) : QColor(Qt::black));
    p.setPen(pioro);
    QFont gruby = font();
    gruby.setBold(true);
    const QFontMetrics fmg(gruby);
    const QFontMetrics fm(font());
    int y = tresc.top();
    // Keeps the text clear of the progress bar, which is 10 px high at the bottom.
    const int dol = e.CompletionDisplay == PlanerElement::Postep::Poziomy ? tresc.bottom() - 11 : tresc.bottom();
    if (!e.CaptionText.isEmpty() && y + fmg.height() <= dol + 2) {
        p.setFont(gruby);
        const QString t = fmg.elidedText(e.CaptionText, Qt::ElideRight, std::max(0, prawaTytulu - tresc.left()));
        p.drawText(QRect(tresc.left(), y, prawaTytulu - tresc.left(), fmg.height()), Qt::AlignLeft | Qt::AlignTop, t);
        y += fmg.height();
    }
    p.setFont(font());
    for (const QString& linia : e.Text) {
        // Lines that no longer fit are dropped whole; 2 px of overlap are tolerated.
        if (y + fm.height() > dol + 2)
            break;
        // Lines beside the delete button end before it, those below it use the full width.
        const int prawa = y < usun.bottom() ? prawaTytulu : tresc.right();
        p.drawText(QRect(tresc.left(), y, prawa - tresc.left(), fm.height()), Qt::AlignLeft | Qt::AlignTop,
                   fm.elidedText(linia, Qt::ElideRight, std::max(0, prawa - tresc.left())));
        y += fm.height();
    }
    if (e.CompletionDisplay == PlanerElement::Postep::Poziomy && tresc.height() >= 12) {
        const QRect pasek(tresc.left(), tresc.bottom() - 9, tresc.width(), 10);
        // Values outside 0 to 100 are limited, so 130 shows a full bar and "100%". At 25 a bar 80
        // px wide is filled for 80 * 25 / 100 = 20 px.
        const int proc = std::clamp(e.Completion, 0, 100);
        p.fillRect(pasek, Qt::white);
        p.fillRect(QRect(pasek.left(), pasek.top(), pasek.width() * proc / 100, pasek.height()), QColor(0x4C, 0xAF, 0x50));
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawRect(pasek.adjusted(0, 0, -1, -1));
        QFont maly = font();
        maly.setPixelSize(9);
        p.setFont(maly);
        p.setPen(Qt::black);
        p.drawText(pasek, Qt::AlignCenter, QStringLiteral("%1%").arg(proc));
        p.setFont(font());
    }
}

}  // namespace mir

#include "moc_Planer.cpp"
