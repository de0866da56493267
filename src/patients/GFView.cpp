/*
 * Keeps a picture, a scale and a focus, which pairs a point of the drawn area with the picture
 * point under it, and derives from them the part to paint. Wczytaj clears the layout, so
 * UstawObszar must follow before zooming or painting has an effect. Layout and zoom steps run
 * Ogranicz, Wysrodkuj and UtworzBufory in that order, as each needs the results of the one before.
 * During a drag the start position and the shift replace the focus. Rysuj composes the picture in
 * two buffers before it touches the canvas.
 */
#include "patients/GFView.h"

#include <QtGui/QImageReader>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace mir {

namespace {

QImage CzytajObraz(const QString& plik)
{
    if (plik.isEmpty())
        return QImage();
    QImageReader czytnik(plik);
    return czytnik.read();
}

}  // namespace

void GFView::Wczytaj(const QString& plik, const QString& plikZastepczy)
{
    ZwolnijObraz();
    Obraz = CzytajObraz(plik);
    ZastepczyObraz = false;
    // A picture that could not be read is a null image of width 0. If the fallback fails too, the
    // sizes stay 0 and UstawObszar returns early.
    if (Obraz.width() == 0) {
        Obraz = CzytajObraz(plikZastepczy);
        ZastepczyObraz = true;
    }
    SzerokoscObrazu = Obraz.width();
    WysokoscObrazu = Obraz.height();
    PunktWidoku = QPointF(-1, -1);
    PunktObrazu = QPointF(SzerokoscObrazu / 2, WysokoscObrazu / 2);
    Zrodlo = QPointF(0, 0);
    // Scale 0 means "not laid out yet": Powieksz refuses it and NaObraz returns 0 instead of
    // dividing by it.
    Skala = SkalaMin = SkalaMax = 0;
    SzerokoscWidoku = WysokoscWidoku = OdstepX = OdstepY = SzerokoscRysunku = WysokoscRysunku = 0;
}

void GFView::ZwolnijObraz()
{
    Obraz = QImage();
    BuforObrazu = QImage();
    BuforWidoku = QImage();
}

void GFView::Ogranicz()
{
    // The lower limit is applied last, so it wins if the two ever cross.
    if (Skala > SkalaMax)
        Skala = SkalaMax;
    if (Skala < SkalaMin)
        Skala = SkalaMin;
    przyciskiUstawione_ = true;
}

void GFView::Wysrodkuj()
{
    // A picture smaller than the view gets equal gaps on both sides; a larger one gets none and
    // fills the view. View 400, picture 200, scale 1: gap 100, drawn width 200. At scale 3 the gap
    // is 0 and the drawn width 400.
    OdstepX = std::max(0.0, (SzerokoscWidoku - SzerokoscObrazu * Skala) / 2);
    OdstepY = std::max(0.0, (WysokoscWidoku - WysokoscObrazu * Skala) / 2);
    SzerokoscRysunku = SzerokoscWidoku - 2 * OdstepX;
    WysokoscRysunku = WysokoscWidoku - 2 * OdstepY;
}

void GFView::UtworzBufory(bool ogniskoNaSrodku)
{
    const int sr = static_cast<int>(SzerokoscRysunku), wr = static_cast<int>(WysokoscRysunku);
    const int sw = static_cast<int>(SzerokoscWidoku), ww = static_cast<int>(WysokoscWidoku);
    // A size below one pixel gives a null buffer, which Rysuj takes as nothing to paint.
    BuforObrazu = sr > 0 && wr > 0 ? QImage(sr, wr, QImage::Format_RGB32) : QImage();
    BuforWidoku = sw > 0 && ww > 0 ? QImage(sw, ww, QImage::Format_RGB32) : QImage();
    if (ogniskoNaSrodku) {
        PunktWidoku = QPointF(SzerokoscRysunku / 2, WysokoscRysunku / 2);
        PunktObrazu = QPointF(SzerokoscObrazu / 2, WysokoscObrazu / 2);
    }
}

void GFView::UstawObszar(bool resetujSkale, QPaintDevice* plotno, int szerokosc, int wysokosc)
{
    przyciskiUstawione_ = false;
    if (Obraz.isNull() || SzerokoscObrazu <= 0 || WysokoscObrazu <= 0)
        return;
    Plotno = plotno;
    SzerokoscWidoku = szerokosc - 2 * Margines;
    WysokoscWidoku = wysokosc - 2 * Margines;
    // A tiny starting value that Ogranicz raises to SkalaMin, the fitting scale.
    if (resetujSkale)
        Skala = 0.0001;
    // The smaller ratio lets the whole picture fit on both axes.
    SkalaMin = std::min(SzerokoscWidoku / SzerokoscObrazu, WysokoscWidoku / WysokoscObrazu);
    // Up to twice the ratio of the larger to the smaller size on an axis: small pictures may be blown up,
    // large ones looked at closely.
    SkalaMax = SkalaMin;
    const double osie[2][2] = {{SzerokoscWidoku, SzerokoscObrazu}, {WysokoscWidoku, WysokoscObrazu}};
    // View 780 x 580 and picture 1560 x 580: SkalaMin is 0.5, the x axis gives 2 * 1560 / 780 = 4,
    // the equal y axis is skipped, so SkalaMax is 4.
    for (const auto& o : osie)
        if (o[0] != o[1] && o[0] > 0)
            SkalaMax = std::max(SkalaMax, 2 * std::max(o[0], o[1]) / std::min(o[0], o[1]));
    Ogranicz();
    Wysrodkuj();
    UtworzBufory(true);
}

// Finds the picture point that falls on the top left corner of the drawn area. Example for one
// axis: scale 2, drawn width 400, focus 200 on picture point 550 gives 550 - 100 = 450. The 200
// picture pixels shown would end at 650, so in a picture 600 wide the result is pulled back to
// 400.
QPointF GFView::ObliczZrodlo() const
{
    QPointF z(0, 0);
    if (TrwaPrzeciaganie)
        z = ZrodloStartu - Przesuniecie;
    else if (PunktWidoku != QPointF(-1, -1))
        z = PunktObrazu - QPointF(NaObraz(PunktWidoku.x()), NaObraz(PunktWidoku.y()));
    const auto naOsi = [this](double v, double rysunek, double obraz) {
        if (Skala == SkalaMin || v < 0)
            v = 0;
        const double widac = NaObraz(rysunek);
        if (v + widac > obraz)
            v = obraz - widac;
        // When more is visible than the picture holds, the correction above goes negative; the
        // start is then 0.
        return v < 0 ? 0.0 : v;
    };
    return QPointF(naOsi(z.x(), SzerokoscRysunku, SzerokoscObrazu), naOsi(z.y(), WysokoscRysunku, WysokoscObrazu));
}

void GFView::Rysuj()
{
    if (!Plotno || Obraz.isNull() || BuforObrazu.isNull() || BuforWidoku.isNull())
        return;
    BuforWidoku.fill(Qt::white);
    Zrodlo = ObliczZrodlo();
    {
        // The inner block ends this painter before the callback receives the buffer, since an
        // image takes only one active painter at a time.
        QPainter p(&BuforObrazu);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.fillRect(BuforObrazu.rect(), Qt::white);
        p.drawImage(QRectF(0, 0, BuforObrazu.width(), BuforObrazu.height()), Obraz,
                    QRectF(Zrodlo, QSizeF(NaObraz(BuforObrazu.width()), NaObraz(BuforObrazu.height()))));
    }
    // Called before the buffer is copied into the view, so whatever it draws appears on the
    // canvas.
    if (wywolanie_)
        wywolanie_(BuforObrazu, daneWywolania_, wartoscWywolania_);
    const int ox = static_cast<int>(OdstepX), oy = static_cast<int>(OdstepY);
    const int sr = BuforObrazu.width(), wr = BuforObrazu.height();
    {
        QPainter p(&BuforWidoku);
        p.drawImage(ox, oy, BuforObrazu);
        p.setPen(QPen(QColor(192, 192, 192), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(ox + 1, oy + 1), QPoint(ox + sr, oy + wr)));
    }
    QPainter p(Plotno);
    const int m = static_cast<int>(Margines);
    p.drawImage(m, m, BuforWidoku);
    // A shadow under the picture, on white below it.
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRect(QPoint(0, m + oy + wr), QPoint(BuforWidoku.width() + m, 2 * m + oy + BuforWidoku.height() + 1)));
    p.setPen(QPen(QColor(224, 224, 224), 2));
    p.drawLine(m + ox - 2, m + oy + wr + 2, m + ox + sr, m + oy + wr + 2);
}

bool GFView::Powieksz(bool powieksz, double x, double y)
{
    if (ZastepczyObraz || Obraz.isNull() || Skala == 0)
        return false;
    const double stara = Skala;
    bool naSrodek = false;
    if (x == -2 && y == -2) {
        x = SzerokoscRysunku / 2;
        y = WysokoscRysunku / 2;
    }
    if (x > -1 && y > -1) {
        // The picture point under (x, y) now is the one kept there after the step.
        const QPointF teraz = ObliczZrodlo();
        PunktWidoku = QPointF(x, y);
        // Must be worked out with the old scale. Scale 1, source 100, x = 50 gives picture point
        // 150; at scale 2 the source becomes 150 - 25 = 125, and x = 50 still shows 150.
        PunktObrazu = QPointF(NaObraz(x) + teraz.x(), NaObraz(y) + teraz.y());
    } else {
        naSrodek = true;
    }
    // One hundredth of the range, but at least 0.1: a range of 0.5 to 4 would give 0.035, so the
    // step is 0.1.
    const double krok = std::max((SkalaMax - SkalaMin) * 0.01, 0.1);
    Skala += powieksz ? krok : -krok;
    Ogranicz();
    Wysrodkuj();
    UtworzBufory(naSrodek);
    // False when the scale already stood at the limit in that direction.
    return Skala != stara;
}

void GFView::Dopasuj()
{
    Skala = 0;
    Ogranicz();
    // Ogranicz has already raised the scale to SkalaMin and the step down is clamped back to it.
    // The call serves to lay the view out again with the focus at the centre.
    Powieksz(false, -1, -1);
}

void GFView::Przeciaganie(bool wlacz)
{
    // Taken before the drag state changes, because ObliczZrodlo depends on it.
    const QPointF z = ObliczZrodlo();
    if (TrwaPrzeciaganie && !wlacz && Skala > 0) {
        // What the drag shows stays shown: the focus moves with it.
        PunktWidoku = QPointF(SzerokoscRysunku / 2, WysokoscRysunku / 2);
        // Pairing the centre with the picture point now under it makes ObliczZrodlo return the
        // same position once the drag is off.
        PunktObrazu = z + QPointF(NaObraz(PunktWidoku.x()), NaObraz(PunktWidoku.y()));
    }
    Zrodlo = z;
    TrwaPrzeciaganie = wlacz;
    Przesuniecie = QPointF(0, 0);
    ZrodloStartu = z;
}

void GFView::UstawPunktStartu(double x, double y)
{
    PunktStartu = QPointF(x, y);
}

void GFView::UstawPunktBiezacy(double x, double y)
{
    PunktBiezacy = QPointF(x, y);
}

void GFView::ObliczPrzesuniecie()
{
    const QPointF d = PunktBiezacy - PunktStartu;
    // Screen distance becomes picture distance: 40 pixels at scale 2 are 20. ObliczZrodlo
    // subtracts it, so the picture follows the pointer.
    Przesuniecie = QPointF(NaObraz(d.x()), NaObraz(d.y()));
}

void GFView::UstawPrzesuniecie(double x, double y)
{
    // Has an effect only while a drag is on; ObliczZrodlo ignores the shift otherwise.
    Przesuniecie = QPointF(x, y);
}

void GFView::UstawWywolanie(FunkcjaWywolania funkcja, void* dane, int wartosc)
{
    wywolanie_ = std::move(funkcja);
    // Only the pointer is kept, so the data must outlive its use by the callback.
    daneWywolania_ = dane;
    wartoscWywolania_ = wartosc;
}

}  // namespace mir
