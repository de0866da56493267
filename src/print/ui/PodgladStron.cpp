/*
 * Shows one page of a paginated document in a scroll area, on an inner sheet widget that is as
 * large as the scaled page plus a grey border. The setters store the page, the layout or the zoom,
 * and the sheet reads these straight from the view whenever it paints. In the two fitting modes
 * Dopasuj works out the zoom from the window, and PrzeliczRozmiar then gives the sheet its size,
 * so they run in that order. Repainting is asked for only where the picture may have changed.
 */
#include "print/ui/PodgladStron.h"

#include "print/Paginacja.h"

#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kOdstep = 10;  // grey border around the sheet, px of the screen
}

// The sheet drawn at the view's zoom.
class ArkuszPodgladu : public QWidget {
public:
    explicit ArkuszPodgladu(PodgladStron* widok) : QWidget(widok), widok_(widok)
    {
        // Qt does not clear the background of such a widget, so paintEvent has to fill its whole
        // rectangle first, even when there is no page to show.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        const PodgladStron& w = *widok_;
        // Page 0 stands for a document without pages: only the grey is left.
        if (w.strona_ < 1 || w.strona_ > w.uklad_.LiczbaStron)
            return;
        const double skala = w.procent_ / 100.0;
        const QSizeF arkusz = w.Arkusz();
        const QRectF kartka(kOdstep, kOdstep, arkusz.width() * skala, arkusz.height() * skala);
        p.fillRect(kartka.translated(3, 3), QColor(64, 64, 64));
        p.fillRect(kartka, Qt::white);
        // The shift, scale and clip hold for the page alone. After restore the margins and the
        // frame are drawn in widget pixels, so their lines stay one pixel wide at any zoom.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(kartka.topLeft());
        p.scale(skala, skala);
        p.setClipRect(QRectF(QPointF(0, 0), arkusz));
        mir::druk::MalujStrone(p, w.dokument_, w.uklad_, w.strona_, mir::druk::CelStrony::Podglad);
        p.restore();
        // The print margins, as a dotted line that is not part of the page.
        const QMarginsF m = w.uklad_.Marginesy;
        QPen pen(QColor(150, 150, 150), 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(kartka.left() + m.left() * skala, kartka.top() + m.top() * skala,
                          (arkusz.width() - m.left() - m.right()) * skala, (arkusz.height() - m.top() - m.bottom()) * skala));
        p.setPen(Qt::black);
        p.drawRect(kartka);
    }

private:
    PodgladStron* widok_;
};

PodgladStron::PodgladStron(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    arkusz_ = new ArkuszPodgladu(this);
    setWidget(arkusz_);
    setWidgetResizable(false);
    verticalScrollBar()->setSingleStep(KrokKolka);
    horizontalScrollBar()->setSingleStep(KrokKolka);
    PrzeliczRozmiar();
}

QSizeF PodgladStron::Arkusz() const
{
    // Dopasuj divides by this size, so an empty one from a layout not yet set must not get
    // through.
    if (uklad_.Strona.isValid() && !uklad_.Strona.isEmpty())
        return uklad_.Strona;
    return mir::druk::RozmiarStronyPx(mir::druk::UstawieniaStrony());
}

void PodgladStron::UstawDokument(const mir::druk::DokumentDoDruku& d, const mir::druk::UkladStron& u)
{
    dokument_ = d;
    uklad_ = u;
    strona_ = u.LiczbaStron > 0 ? 1 : 0;
    Dopasuj();
    PrzeliczRozmiar();
    arkusz_->update();
}

void PodgladStron::UstawStrony(const mir::druk::UkladStron& u)
{
    // The page is kept if it still exists: page 7 of a layout that now has 5 becomes 5, and 0
    // becomes 1 once there are pages. The comparison below needs the old layout, so uklad_ is
    // replaced only after it.
    const int strona = u.LiczbaStron > 0 ? std::clamp(strona_, 1, u.LiczbaStron) : 0;
    // A report growing at the window's turns mostly adds pages after the one shown: that one is not painted again.
    const bool taSama = strona == strona_ && mir::druk::StronaJakPrzed(uklad_, u, strona);
    const int procent = procent_;
    uklad_ = u;
    strona_ = strona;
    Dopasuj();
    PrzeliczRozmiar();
    if (!taSama || procent != procent_)
        arkusz_->update();
}

void PodgladStron::UstawStrone(int strona)
{
    strona = uklad_.LiczbaStron > 0 ? std::clamp(strona, 1, uklad_.LiczbaStron) : 0;
    if (strona == strona_)
        return;
    strona_ = strona;
    // A new page is read from its top; the horizontal position stays.
    verticalScrollBar()->setValue(0);
    arkusz_->update();
}

void PodgladStron::UstawProcent(int procent)
{
    // A zoom given in per cent ends the fitting modes, so resizing the window no longer changes
    // it.
    tryb_ = Tryb::Procent;
    const int stary = procent_;
    procent_ = std::clamp(procent, 10, 500);
    PrzeliczRozmiar();
    if (procent_ != stary)
        arkusz_->update();
    // Sent even when the zoom is unchanged, so that a listener showing it can tidy its text, such
    // as a typed 100 into 100%.
    emit ZmienionoSkale(procent_);
}

void PodgladStron::UstawTryb(Tryb tryb)
{
    tryb_ = tryb;
    Dopasuj();
    PrzeliczRozmiar();
    arkusz_->update();
    emit ZmienionoSkale(procent_);
}

void PodgladStron::Dopasuj()
{
    if (tryb_ == Tryb::Procent)
        return;
    const QSizeF arkusz = Arkusz();
    // The size without scroll bars is used, so the result does not depend on whether they are
    // shown just now. The border taken off is the one PrzeliczRozmiar adds.
    const QSize okno = maximumViewportSize() - QSize(2 * kOdstep + 4, 2 * kOdstep + 4);
    const QScrollBar* pionowy = verticalScrollBar();
    double skala = (okno.width() - (tryb_ == Tryb::SzerokoscStrony ? pionowy->sizeHint().width() : 0)) / arkusz.width();
    if (tryb_ == Tryb::CalaStrona)
        skala = std::min(skala, okno.height() / arkusz.height());
    // Rounded down so that the sheet does not outgrow the room: 617 px for a sheet 800 wide gives
    // 0.771, so 77 per cent.
    procent_ = std::clamp(static_cast<int>(std::floor(skala * 100)), 10, 500);
}

void PodgladStron::PrzeliczRozmiar()
{
    const QSizeF arkusz = Arkusz() * (procent_ / 100.0);
    arkusz_->resize(static_cast<int>(std::ceil(arkusz.width())) + 2 * kOdstep + 4,
                    static_cast<int>(std::ceil(arkusz.height())) + 2 * kOdstep + 4);
}

void PodgladStron::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    if (tryb_ == Tryb::Procent)
        return;
    const int stary = procent_;
    Dopasuj();
    PrzeliczRozmiar();
    if (stary != procent_) {
        arkusz_->update();
        emit ZmienionoSkale(procent_);
    }
}

void PodgladStron::wheelEvent(QWheelEvent* e)
{
    if (!(e->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(e);
        return;
    }
    // One notch of a usual wheel is 120, so two notches at 100 per cent ask for 140. UstawProcent
    // keeps the result within 10 to 500.
    const int kroki = e->angleDelta().y() / 120;
    if (kroki != 0)
        UstawProcent(procent_ + kroki * KrokKolka);
    e->accept();
}

#include "moc_PodgladStron.cpp"
