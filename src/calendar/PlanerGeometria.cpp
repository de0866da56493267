/*
 * Converts between positions, rows, minutes and viewport pixels, and spreads overlapping items
 * over lanes. The setters for columns, view and rows re-clamp the scroll offsets they affect, so
 * the queries work with offsets that are within range. Hit testing finds columns through the same
 * edge functions that build the rectangles, so both agree on every pixel boundary. Moving and
 * resizing work on minutes and return a new placement without changing the object.
 */
#include "calendar/PlanerGeometria.h"

#include <algorithm>
#include <numeric>

namespace mir {

namespace {

// Division rounding down, where C++ rounds toward zero. Minute -30 at 60 minutes a row gives
// quotient 0 and remainder -30, corrected to row -1; -60 divides evenly and stays -1.
int podlogaDziel(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return int(q);
}

// Each accepted scale divides 1440, so a day is a whole number of rows.
bool dozwolonaSkala(int skala)
{
    return skala == 5 || skala == 10 || skala == 15 || skala == 20 || skala == 30 || skala == 60;
}

}  // namespace

const QVector<PlanerSkalaWysokosci>& PlanerSkaleWysokosci()
{
    static const QVector<PlanerSkalaWysokosci> skale{{24, 1.8}, {18, 1.4}, {16, 1.2}, {14, 1.1}, {12, 1.0}};
    return skale;
}

// Counts calendar days and clock readings, not elapsed time, so a daylight saving change does not
// shift the result. 01:30 on the next day is 1440 + 90 = 1530. Seconds are dropped, and an invalid
// argument gives 0, the same as midnight.
int MinutyOdDnia(const QDate& dzien, const QDateTime& czas)
{
    if (!dzien.isValid() || !czas.isValid())
        return 0;
    const QTime t = czas.time();
    return int(dzien.daysTo(czas.date()) * 1440 + t.hour() * 60 + t.minute());
}

QDateTime CzasZMinut(const QDate& dzien, int minuty)
{
    if (!dzien.isValid())
        return {};
    // Rounding down keeps the remainder within 0 to 1439, as QTime needs: -30 gives day -1 and
    // 1410 minutes, so 23:30 of the day before.
    const int dni = podlogaDziel(minuty, 1440);
    const int reszta = minuty - dni * 1440;
    return QDateTime(dzien.addDays(dni), QTime(reszta / 60, reszta % 60));
}

// Sweeps the items by position and start, collecting a cluster until an item starts at or after
// everything in it has ended. For 0-60, 30-90 and 60-120 in one position the lanes are 0, 1, 0:
// the third reuses the lane freed at 60, yet belongs to the cluster because the second runs to 90.
// All three get a lane count of 2.
QVector<PlanerTor> UlozTory(const QVector<PlanerOdcinek>& odcinki)
{
    QVector<PlanerTor> wynik(odcinki.size());
    QVector<int> kolejnosc(odcinki.size());
    std::iota(kolejnosc.begin(), kolejnosc.end(), 0);
    auto koniec = [&](int i) { return std::max(odcinki[i].Do, odcinki[i].Od + 1); };
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(), [&](int a, int b) {
        const PlanerOdcinek& x = odcinki[a];
        const PlanerOdcinek& y = odcinki[b];
        if (x.Pozycja != y.Pozycja)
            return x.Pozycja < y.Pozycja;
        if (x.Od != y.Od)
            return x.Od < y.Od;
        return x.Do < y.Do;
    });

    QVector<int> grupa;       // the current cluster
    QVector<int> koniecToru;  // per lane, the end of its last item
    int koniecGrupy = 0;
    int pozycja = 0;
    auto zamknij = [&] {
        // The lane count is known only once the cluster is complete, so it is written back to all
        // its members here.
        for (int i : grupa)
            wynik[i].LiczbaTorow = int(koniecToru.size());
        grupa.clear();
        koniecToru.clear();
    };
    for (int i : kolejnosc) {
        const PlanerOdcinek& o = odcinki[i];
        // Compared with the latest end in the cluster, not that of the previous item, because a
        // long item can outlast shorter ones that follow it.
        if (!grupa.isEmpty() && (o.Pozycja != pozycja || o.Od >= koniecGrupy))
            zamknij();
        if (grupa.isEmpty())
            koniecGrupy = koniec(i);
        pozycja = o.Pozycja;
        int tor = 0;
        while (tor < koniecToru.size() && koniecToru[tor] > o.Od)
            ++tor;
        if (tor == koniecToru.size())
            koniecToru.append(0);
        koniecToru[tor] = koniec(i);
        koniecGrupy = std::max(koniecGrupy, koniec(i));
        wynik[i].Tor = tor;
        grupa.append(i);
    }
    // No later item closes the last cluster. With empty input this does nothing.
    zamknij();
    return wynik;
}

// ---- columns

void PlanerGeometria::UstawKolumny(int pozycje, int grupa, int stalaSzerokosc)
{
    m_pozycje = std::max(0, pozycje);
    // At least 1, because positions are divided by the group size.
    m_grupa = std::max(1, grupa);
    m_stala = std::max(0, stalaSzerokosc);
    // Fewer or narrower columns can shrink the scroll range, so the old offset is clamped again.
    UstawPrzesuniecieX(m_przesuniecieX);
}

void PlanerGeometria::UstawWidok(int szerokosc, int wysokosc)
{
    m_szerokosc = std::max(0, szerokosc);
    m_wysokoscWidoku = std::max(0, wysokosc);
    UstawPrzesuniecieX(m_przesuniecieX);
    UstawGornyWiersz(m_gorny);
}

// Width left for the positions after the time bar and the gaps. A 660 px viewport with 4 positions
// in groups of 2 leaves 660 - 50 - 5 = 605.
int PlanerGeometria::obszarSzerokosc() const
{
    return std::max(0, m_szerokosc - SzerokoscPaska - (Grupy() > 0 ? (Grupy() - 1) * Odstep : 0));
}

// Columns have the fixed width if one is set, the minimum width if they would otherwise be too
// narrow, and share the area otherwise. With an area of 605 and 4 positions in groups of 2,
// position 2 starts at 50 + 302 + 5 = 357 when unscrolled. The sharing branch divides by the
// position count, so it needs at least one position.
int PlanerGeometria::LewaPozycji(int pozycja) const
{
    const int odstepy = (pozycja / m_grupa) * Odstep;
    int x;
    const int obszar = obszarSzerokosc();
    if (m_stala > 0 || obszar < m_pozycje * MinimalnaSzerokosc) {
        const int w = m_stala > 0 ? m_stala : MinimalnaSzerokosc;
        x = pozycja * w;
    } else {
        x = int((long long)pozycja * obszar / m_pozycje);
    }
    return SzerokoscPaska + x + odstepy - m_przesuniecieX;
}

int PlanerGeometria::SzerokoscPozycji(int pozycja) const
{
    if (pozycja < 0 || pozycja >= m_pozycje)
        return 0;
    const int obszar = obszarSzerokosc();
    if (m_stala > 0)
        return m_stala;
    if (obszar < m_pozycje * MinimalnaSzerokosc)
        return MinimalnaSzerokosc;
    // The difference of two rounded edges, not a rounded quotient, so columns meet without stray
    // pixels and add up to the area: 605 over 4 gives 151, 151, 151 and 152.
    return int((long long)(pozycja + 1) * obszar / m_pozycje - (long long)pozycja * obszar / m_pozycje);
}

QRect PlanerGeometria::ProstokatGrupy(int grupa) const
{
    if (grupa < 0 || grupa >= Grupy())
        return {};
    const int pierwsza = grupa * m_grupa;
    // The last group may be incomplete: with 5 positions in groups of 2, group 2 holds only
    // position 4.
    const int ostatnia = std::min(m_pozycje, pierwsza + m_grupa) - 1;
    const int lewa = LewaPozycji(pierwsza);
    const int prawa = LewaPozycji(ostatnia) + SzerokoscPozycji(ostatnia);
    return QRect(lewa, 0, prawa - lewa, WierszGrup);
}

QRect PlanerGeometria::ProstokatPozycji(int pozycja) const
{
    if (pozycja < 0 || pozycja >= m_pozycje)
        return {};
    return QRect(LewaPozycji(pozycja), WierszGrup, SzerokoscPozycji(pozycja), WysokoscNaglowka - WierszGrup);
}

int PlanerGeometria::SzerokoscTresci() const
{
    if (m_pozycje == 0)
        return 0;
    const int ostatnia = m_pozycje - 1;
    // Adding the scroll offset cancels the one subtracted in the left edge.
    return LewaPozycji(ostatnia) + SzerokoscPozycji(ostatnia) + m_przesuniecieX - SzerokoscPaska;
}

int PlanerGeometria::MaksPrzesuniecieX() const
{
    return std::max(0, SzerokoscTresci() - (m_szerokosc - SzerokoscPaska));
}

void PlanerGeometria::UstawPrzesuniecieX(int px)
{
    m_przesuniecieX = 0;  // the range is measured unscrolled
    m_przesuniecieX = std::clamp(px, 0, MaksPrzesuniecieX());
}

// ---- rows

void PlanerGeometria::UstawWiersze(int skala, int pierwszy, int ostatni)
{
    m_skala = dozwolonaSkala(skala) ? skala : 60;
    const int wszystkie = 1440 / m_skala;
    // Row numbers count from midnight in the new scale, so the scale must be set first. The last
    // row is clamped to no less than the first, which leaves at least one row.
    m_pierwszy = std::clamp(pierwszy, 0, wszystkie - 1);
    m_ostatni = std::clamp(ostatni, m_pierwszy, wszystkie - 1);
    UstawGornyWiersz(m_gorny);
}

void PlanerGeometria::UstawWysokoscWiersza(int px, double wspolczynnik)
{
    m_wysokosc = std::max(4, px);
    m_wspolczynnik = wspolczynnik;
    UstawGornyWiersz(m_gorny);
}

int PlanerGeometria::WidoczneWiersze() const
{
    return std::max(0, (m_wysokoscWidoku - WysokoscNaglowka) / m_wysokosc);
}

int PlanerGeometria::MaksGornyWiersz() const
{
    // With rows 0 to 95 and 25 of them visible the limit is 71, showing 71 to 95. When everything
    // fits it is the first row, which also keeps the clamp bounds below in order.
    return std::max(m_pierwszy, m_ostatni - WidoczneWiersze() + 1);
}

void PlanerGeometria::UstawGornyWiersz(int wiersz)
{
    m_gorny = std::clamp(wiersz, m_pierwszy, MaksGornyWiersz());
}

int PlanerGeometria::GoraWiersza(int wiersz) const
{
    return WysokoscNaglowka + (wiersz - m_gorny) * m_wysokosc;
}

int PlanerGeometria::WierszMinuty(int minuty) const
{
    return podlogaDziel(minuty, m_skala);
}

int PlanerGeometria::YMinuty(int minuty) const
{
    // Multiplies before dividing to keep positions inside a row. At 15 minutes and 24 px a row
    // with row 32 on top, minute 490 lies 10 minutes below 480, so y is 50 + 16 = 66.
    return WysokoscNaglowka + podlogaDziel((long long)(minuty - m_gorny * m_skala) * m_wysokosc, m_skala);
}

int PlanerGeometria::WierszKonca(int odMinuty, int doMinuty) const
{
    // The end minute is exclusive: 480-540 at 30 minutes a row ends in row 17, not 18. A
    // zero-length item covers the row of its start.
    return doMinuty > odMinuty ? WierszMinuty(doMinuty - 1) : WierszMinuty(odMinuty);
}

// ---- cells and times

QDate PlanerGeometria::DzienPozycji(int pozycja) const
{
    return m_dzien ? m_dzien(pozycja) : QDate();
}

QDateTime PlanerGeometria::PoczatekKomorki(int pozycja, int wiersz) const
{
    return CzasZMinut(DzienPozycji(pozycja), MinutaWiersza(wiersz));
}

QDateTime PlanerGeometria::KoniecKomorki(int pozycja, int wiersz) const
{
    // Taken as the start of the next row, so the day's last row ends at 00:00 of the following
    // day.
    return CzasZMinut(DzienPozycji(pozycja), MinutaWiersza(wiersz + 1));
}

QRect PlanerGeometria::ProstokatElementu(const PlanerOdcinek& o, const PlanerTor& t) const
{
    if (o.Pozycja < 0 || o.Pozycja >= m_pozycje)
        return {};
    const bool zerowy = o.Do <= o.Od;
    // A zero-length item is judged by its start alone. The ordinary test would drop one lying
    // exactly at the start of the range.
    if (zerowy ? (o.Od < PoczatekZakresu() || o.Od >= KoniecZakresu())
               : (o.Do <= PoczatekZakresu() || o.Od >= KoniecZakresu()))
        return {};
    const int gora = YMinuty(std::max(o.Od, PoczatekZakresu()));
    int dol = YMinuty(std::min(o.Do, KoniecZakresu()));
    dol = std::max(dol, gora + 6);  // a zero-length or very short item stays visible and clickable
    const int lewa = LewaPozycji(o.Pozycja);
    const int w = SzerokoscPozycji(o.Pozycja);
    const int tory = std::max(1, t.LiczbaTorow);
    // Both edges come from the same formula, so neighbouring lanes meet; the width below then
    // gives up 1 px to separate them.
    const int x1 = lewa + w * t.Tor / tory;
    const int x2 = lewa + w * (t.Tor + 1) / tory;
    return QRect(x1, gora, std::max(1, x2 - x1 - 1), dol - gora);
}

QRect PlanerGeometria::ProstokatUsun(const QRect& element)
{
    // An item narrower than 18 px or lower than 14 px gets no button, and the hit test then treats
    // its whole area as item or edge.
    if (element.width() < PrzyciskUsun + 6 || element.height() < PrzyciskUsun + 2)
        return {};
    return QRect(element.right() - PrzyciskUsun - 1, element.top() + 2, PrzyciskUsun, PrzyciskUsun);
}

// ---- hit test

PlanerTrafienie PlanerGeometria::Trafienie(const QPoint& p, const QVector<ElementDoTrafienia>& elementy) const
{
    PlanerTrafienie t;
    if (p.x() < 0 || p.y() < 0 || p.x() >= m_szerokosc || p.y() >= m_wysokoscWidoku)
        return t;

    // The position under x: the last one starting at or left of it, when x lies within it (not in a gap).
    auto pozycjaW = [&](int x) {
        // The binary search relies on left edges not decreasing with the position.
        int lo = 0, hi = m_pozycje - 1, znaleziona = -1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (LewaPozycji(mid) <= x) {
                znaleziona = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        if (znaleziona >= 0 && x >= LewaPozycji(znaleziona) + SzerokoscPozycji(znaleziona))
            znaleziona = -1;
        return znaleziona;
    };

    if (p.y() < WysokoscNaglowka) {
        if (p.x() < SzerokoscPaska) {
            if (p.y() < WierszGrup)
                t.Obszar = p.x() < SzerokoscPaska / 2 ? PlanerObszar::Poprzedni : PlanerObszar::Nastepny;
            else
                t.Obszar = PlanerObszar::Rog;
            return t;
        }
        const int poz = pozycjaW(p.x());
        if (poz < 0)
            return t;
        t.Grupa = poz / m_grupa;
        if (p.y() < WierszGrup) {
            t.Obszar = PlanerObszar::NaglowekGrupy;
        } else {
            t.Obszar = PlanerObszar::NaglowekPozycji;
            t.Pozycja = poz;
        }
        return t;
    }

    // The header was handled above, so the division is never negative. The row can still lie past
    // the last one, which each use below checks.
    const int wiersz = m_gorny + (p.y() - WysokoscNaglowka) / m_wysokosc;
    if (p.x() < SzerokoscPaska) {
        if (wiersz <= m_ostatni) {
            t.Obszar = PlanerObszar::PasekCzasu;
            t.Wiersz = wiersz;
        }
        return t;
    }

    // Walks backwards so that the item painted last is found first. The time bar has already
    // returned, so an item scrolled beneath it cannot be hit there.
    for (int i = int(elementy.size()) - 1; i >= 0; --i) {
        const ElementDoTrafienia& e = elementy[i];
        if (e.Prostokat.isEmpty() || !e.Prostokat.contains(p))
            continue;
        t.Element = i;
        t.Pozycja = pozycjaW(e.Prostokat.left());
        const QRect& r = e.Prostokat;
        // The button is tried first because it can overlap the top edge band. The top edge needs a
        // height of at least 12 px, so that a low item keeps a part to be dragged by; a 6 px item
        // has 2 px for moving and 4 px for its bottom edge.
        if (e.Usun && ProstokatUsun(r).contains(p))
            t.Obszar = PlanerObszar::ElementUsun;
        else if (e.Rozmiar && r.height() >= 3 * Krawedz && p.y() < r.top() + Krawedz)
            t.Obszar = PlanerObszar::ElementGora;
        else if (e.Rozmiar && p.y() > r.bottom() - Krawedz)
            t.Obszar = PlanerObszar::ElementDol;
        else
            t.Obszar = PlanerObszar::Element;
        return t;
    }

    const int poz = pozycjaW(p.x());
    if (poz < 0 || wiersz > m_ostatni)
        return t;
    t.Obszar = PlanerObszar::Komorka;
    t.Pozycja = poz;
    t.Grupa = poz / m_grupa;
    t.Wiersz = wiersz;
    return t;
}

// ---- drag and resize

PlanerPolozenie PlanerGeometria::Przesun(const PlanerPolozenie& p, int przesuniecieWierszy, int nowaPozycja) const
{
    PlanerPolozenie w;
    w.Pozycja = std::clamp(nowaPozycja, 0, std::max(0, m_pozycje - 1));
    const int dlugosc = std::max(0, p.Do - p.Od);
    // The start is snapped down to its row before the shift: at 30 minutes a row, 490-535 moved by
    // 2 rows becomes 540-585.
    int od = (WierszMinuty(p.Od) + przesuniecieWierszy) * m_skala;
    // Falls back to the last row from which the item still fits: with the range ending at 1080 and
    // 45 minutes, 1035 snaps to 1020.
    if (od + dlugosc > KoniecZakresu())
        od = WierszMinuty(KoniecZakresu() - dlugosc) * m_skala;
    // A zero-length item passes the test above even when it sits exactly on the end of the range,
    // where no row is shown.
    if (dlugosc == 0 && od >= KoniecZakresu())
        od = KoniecZakresu() - m_skala;
    // Comes last so that an item longer than the range starts at its first row and overruns the
    // end instead.
    od = std::max(od, PoczatekZakresu());
    w.Od = od;
    w.Do = od + dlugosc;
    return w;
}

PlanerPolozenie PlanerGeometria::ZmienGore(const PlanerPolozenie& p, int wiersz) const
{
    PlanerPolozenie w = p;
    const int ostatni = WierszKonca(p.Od, p.Do);
    // Only the start snaps to the grid: 490-535 dragged to row 17 at 30 minutes becomes 510-535.
    // The end moves only for an item that ended before the displayed range.
    w.Od = std::clamp(wiersz, m_pierwszy, std::max(m_pierwszy, ostatni)) * m_skala;
    w.Do = std::max(w.Do, w.Od);
    return w;
}

PlanerPolozenie PlanerGeometria::ZmienDol(const PlanerPolozenie& p, int wiersz) const
{
    PlanerPolozenie w = p;
    const int pierwszy = std::max(m_pierwszy, WierszMinuty(p.Od));
    // Adding 1 makes the chosen row part of the item: 490-535 dragged to row 18 at 30 minutes ends
    // at 570. Dragged above its start, it still keeps its first row and ends at 510.
    w.Do = (std::clamp(wiersz, pierwszy, std::max(pierwszy, m_ostatni)) + 1) * m_skala;
    w.Od = std::min(w.Od, w.Do);
    return w;
}

}  // namespace mir
