#pragma once
// A progress bar handed down to work that knows no widgets (downloads, zip archives).
#include <QtCore/QObject>
#include <QtCore/QPointer>

class QProgressBar;

namespace mir {

/// Holds the bar weakly: its window may close while the work goes on, and then nothing is shown.
class PasekPostepu {
public:
    explicit PasekPostepu(QProgressBar* pasek = nullptr);

    /// 0 of 100.
    void Zeruj();
    /// `procent` of 100 (kept within 0..100); `odmaluj` paints it at once, for work that blocks the event loop.
    void Ustaw(int procent, bool odmaluj = false);
    bool Jest() const { return !m_pasek.isNull(); }

private:
    QPointer<QObject> m_pasek;
};

}  // namespace mir
