#pragma once
// Text and lines drawn in millimetres on the fixed-layout forms (prescription, referrals), sized in points.
#include "print/StylWydruku.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace mir::druk {

// Draws text of a size in points on a painter whose unit is the millimetre. The text is set in the
// device's own pixels, so that fonts keep their true size on any printer, in the PDF and in the preview
// at any zoom.
class PlotnoMm {
public:
    explicit PlotnoMm(QPainter& p) : p_(p), t_(p.combinedTransform())
    {
        k_ = t_.m11() > 0 ? t_.m11() : 1;
        dpi_ = p.device() && p.device()->logicalDpiY() > 0 ? p.device()->logicalDpiY() : 96;
        Czcionka(9, false);
    }

    void Czcionka(double punkty, bool pogrubiona)
    {
        f_ = StylTekstu(0).font();
        f_.setPointSizeF(punkty * 25.4 * k_ / dpi_);
        f_.setBold(pogrubiona);
        f_.setItalic(false);
        f_.setUnderline(false);
    }

    /// The width of the text in millimetres.
    double Szerokosc(const QString& tekst) const
    {
        return QFontMetricsF(f_, p_.device()).horizontalAdvance(tekst) / k_;
    }
    /// The height of "Hp" in millimetres.
    double WysokoscLinii() const
    {
        return QFontMetricsF(f_, p_.device()).boundingRect(QStringLiteral("Hp")).height() / k_;
    }

    /// The width of the text in whole device pixels, as the page is measured for its blanks.
    int SzerokoscPikseli(const QString& tekst) const
    {
        return int(std::lround(QFontMetricsF(f_, p_.device()).horizontalAdvance(tekst)));
    }
    /// A length in millimetres cut down to whole device pixels.
    double CalePiksele(double mm) const { return std::floor(mm * k_) / k_; }

    /// The text in the box, cut off at its edges; the height drawn in millimetres.
    double Tekst(const QRectF& mm, int flagi, const QString& tekst)
    {
        if (mm.width() <= 0 || mm.height() <= 0)
            return 0;
        p_.save();
        p_.resetTransform();
        p_.setFont(f_);
        p_.setPen(Qt::black);
        p_.setBackgroundMode(Qt::TransparentMode);
        const QRectF r = t_.mapRect(mm);
        p_.setClipRect(r);
        QRectF zajete;
        p_.drawText(r, flagi, tekst, &zajete);
        p_.restore();
        return std::min(zajete.height(), r.height()) / k_;
    }
    /// One line of text from its top-left corner, unwrapped.
    void Napis(double x, double y, const QString& tekst)
    {
        Tekst(QRectF(x, y, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, tekst);
    }

    void Linia(double x, double y, double dx, double dy)
    {
        p_.save();
        p_.setPen(QPen(Qt::black, 0.2));
        p_.drawLine(QPointF(x, y), QPointF(x + dx, y + dy));
        p_.restore();
    }

private:
    QPainter& p_;
    QTransform t_;
    double k_ = 1;
    int dpi_ = 96;
    QFont f_;
};

}  // namespace mir::druk
