/*
 * Shows a percentage on a progress bar, doing nothing when the held pointer yields none.
 */
#include "data/widgets/PasekPostepu.h"

#include <QtWidgets/QProgressBar>

namespace mir {

PasekPostepu::PasekPostepu(QProgressBar* pasek) : m_pasek(pasek) {}

void PasekPostepu::Zeruj()
{
    if (auto* p = qobject_cast<QProgressBar*>(m_pasek.data())) {
        p->setValue(0);
        p->setMaximum(100);
    }
}

void PasekPostepu::Ustaw(int procent, bool odmaluj)
{
    auto* p = qobject_cast<QProgressBar*>(m_pasek.data());
    if (!p)
        return;
    // 130 becomes 100, so a bar already at 100 returns below without repainting.
    procent = qBound(0, procent, 100);
    if (p->value() == procent)
        return;
    p->setValue(procent);
    // Paints at once, without waiting for the event loop.
    if (odmaluj)
        p->repaint();
}

}  // namespace mir
