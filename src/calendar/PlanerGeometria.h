#pragma once
// The arithmetic of the calendar's planner, kept apart from the widget so that it can be checked on its own:
// where columns and rows lie, which minute a row is, what a point hits, how overlapping items share a
// column, and where a dragged or resized item lands.
//
// Coordinates are those of the planner's viewport: the header is fixed at the top, the time bar at the left;
// the cell area scrolls by whole rows vertically and by pixels horizontally.
// Times are wall-clock values: a date plus minutes, never shifted by a time zone.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QVector>

#include <functional>

namespace mir {

/// Row height in pixels and the time bar's hour-font ratio of one scale step of the calendar.
struct PlanerSkalaWysokosci {
    int WysokoscWiersza;
    double WspolczynnikCzcionki;
};
/// The five steps, largest first (24 px with 1.8 down to 12 px with 1.0).
const QVector<PlanerSkalaWysokosci>& PlanerSkaleWysokosci();

/// Whole minutes from the start of `dzien` to `czas` (negative before it, above 1440 on later days).
int MinutyOdDnia(const QDate& dzien, const QDateTime& czas);
/// `dzien` at `minuty` past its midnight (1440 is the next day's 00:00).
QDateTime CzasZMinut(const QDate& dzien, int minuty);

/// One item as the layout sees it: minutes from its position's day and its position.
struct PlanerOdcinek {
    int Pozycja = 0;
    int Od = 0;
    int Do = 0;
};

/// The lane of one item among the items of its column that overlap it, directly or through others.
struct PlanerTor {
    int Tor = 0;
    int LiczbaTorow = 1;
};

/// Lanes for `odcinki` (result in the same order). Items of one position that overlap, directly or through a
/// chain, form a cluster whose lanes share the width. Items are placed in the order start, end, then input
/// order, each in the lowest free lane. A zero-length item counts as one minute long, so it is never hidden
/// under another item.
QVector<PlanerTor> UlozTory(const QVector<PlanerOdcinek>& odcinki);

/// What a point of the planner hits.
enum class PlanerObszar {
    Nic,              // outside everything, or a gap between groups
    Rog,              // the corner above the time bar
    Poprzedni,        // the corner's "previous" button
    Nastepny,         // the corner's "next" button
    NaglowekGrupy,
    NaglowekPozycji,
    PasekCzasu,
    Komorka,
    Element,
    ElementUsun,      // the item's delete button
    ElementGora,      // the item's top resize edge
    ElementDol,       // the item's bottom resize edge
};

struct PlanerTrafienie {
    PlanerObszar Obszar = PlanerObszar::Nic;
    int Pozycja = -1;  // cells, position captions and items
    int Grupa = -1;    // group captions, cells, position captions
    int Wiersz = -1;   // cells and time bar
    int Element = -1;  // index into the item rectangles given to the hit test
};

/// Result of moving or resizing an item: its new minutes and position.
struct PlanerPolozenie {
    int Pozycja = 0;
    int Od = 0;
    int Do = 0;
    bool operator==(const PlanerPolozenie& o) const { return Pozycja == o.Pozycja && Od == o.Od && Do == o.Do; }
};

class PlanerGeometria {
public:
    static constexpr int Odstep = 5;           // between position groups
    static constexpr int SzerokoscPaska = 50;  // time bar
    static constexpr int WysokoscNaglowka = 50;
    static constexpr int WierszGrup = 25;      // upper header row: group captions; lower: position captions
    static constexpr int PrzyciskUsun = 12;    // delete button square
    static constexpr int Krawedz = 4;          // resize edge band
    static constexpr int MinimalnaSzerokosc = 8;

    // Columns.
    void UstawKolumny(int pozycje, int grupa, int stalaSzerokosc);
    void UstawWidok(int szerokosc, int wysokosc);
    int Pozycje() const { return m_pozycje; }
    int Grupa() const { return m_grupa; }
    int Grupy() const { return m_grupa > 0 ? (m_pozycje + m_grupa - 1) / m_grupa : 0; }
    int StalaSzerokosc() const { return m_stala; }
    /// Left edge and width of a position, in viewport pixels after the horizontal scroll.
    int LewaPozycji(int pozycja) const;
    int SzerokoscPozycji(int pozycja) const;
    QRect ProstokatGrupy(int grupa) const;     // its caption cell in the header
    QRect ProstokatPozycji(int pozycja) const; // its caption cell in the header
    /// Width of all positions and gaps (the horizontal scroll range adds to the viewport's).
    int SzerokoscTresci() const;
    void UstawPrzesuniecieX(int px);
    int PrzesuniecieX() const { return m_przesuniecieX; }
    int MaksPrzesuniecieX() const;

    // Rows.
    void UstawWiersze(int skala, int pierwszy, int ostatni);
    int Skala() const { return m_skala; }
    int PierwszyWiersz() const { return m_pierwszy; }
    int OstatniWiersz() const { return m_ostatni; }
    int LiczbaWierszy() const { return m_ostatni - m_pierwszy + 1; }
    void UstawWysokoscWiersza(int px, double wspolczynnik);
    int WysokoscWiersza() const { return m_wysokosc; }
    double WspolczynnikCzcionki() const { return m_wspolczynnik; }
    /// The top visible row, kept between the first row and the last row that still fills the viewport.
    void UstawGornyWiersz(int wiersz);
    int GornyWiersz() const { return m_gorny; }
    int MaksGornyWiersz() const;
    int WidoczneWiersze() const;
    int GoraWiersza(int wiersz) const;  // viewport y

    // Rows and minutes.
    int MinutaWiersza(int wiersz) const { return wiersz * m_skala; }
    int WierszMinuty(int minuty) const;  // the row holding that minute (floor)
    int PoczatekZakresu() const { return m_pierwszy * m_skala; }
    int KoniecZakresu() const { return (m_ostatni + 1) * m_skala; }
    /// Viewport y of a minute, on the row grid (may lie outside the viewport).
    int YMinuty(int minuty) const;

    // Cells and times through the position's day.
    void UstawDzienPozycji(std::function<QDate(int)> f) { m_dzien = std::move(f); }
    QDate DzienPozycji(int pozycja) const;
    /// Start and end of rows `od`..`do` (inclusive) of a position: the end is the end of the last row.
    QDateTime PoczatekKomorki(int pozycja, int wiersz) const;
    QDateTime KoniecKomorki(int pozycja, int wiersz) const;
    /// The first and last row an item covers (the last row is the one holding its last minute).
    int WierszPoczatku(int odMinuty) const { return WierszMinuty(odMinuty); }
    int WierszKonca(int odMinuty, int doMinuty) const;

    /// The item's rectangle in the viewport, clipped to the displayed rows; empty when none of it is shown.
    QRect ProstokatElementu(const PlanerOdcinek& o, const PlanerTor& t) const;
    static QRect ProstokatUsun(const QRect& element);

    /// What the point hits. `elementy` are the item rectangles in paint order (the last drawn wins); empty
    /// rectangles are skipped. Items without a delete button or that cannot be resized are flagged so.
    struct ElementDoTrafienia {
        QRect Prostokat;
        bool Usun = true;
        bool Rozmiar = true;
    };
    PlanerTrafienie Trafienie(const QPoint& p, const QVector<ElementDoTrafienia>& elementy = {}) const;

    // Drag arithmetic. `przesuniecie` is in rows; the duration is kept, the result is snapped to rows and
    // lies within the displayed range (an item longer than the range starts at its first row).
    PlanerPolozenie Przesun(const PlanerPolozenie& p, int przesuniecieWierszy, int nowaPozycja) const;
    /// The top edge dragged to row `wiersz`: from the first displayed row down to the item's last row.
    PlanerPolozenie ZmienGore(const PlanerPolozenie& p, int wiersz) const;
    /// The bottom edge dragged to row `wiersz` (the item then ends with that row): from the item's first row
    /// down to the last displayed row.
    PlanerPolozenie ZmienDol(const PlanerPolozenie& p, int wiersz) const;

private:
    int obszarSzerokosc() const;
    int m_pozycje = 0;
    int m_grupa = 1;
    int m_stala = 0;
    int m_szerokosc = 0;
    int m_wysokoscWidoku = 0;
    int m_przesuniecieX = 0;
    int m_skala = 60;
    int m_pierwszy = 0;
    int m_ostatni = 23;
    int m_wysokosc = 24;
    double m_wspolczynnik = 1.8;
    int m_gorny = 0;
    std::function<QDate(int)> m_dzien;
};

}  // namespace mir
