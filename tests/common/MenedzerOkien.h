#pragma once
// A real window manager (openbox) on the test's X server, for the checks that only hold where one decorates,
// stacks and places the windows: transient dialogs, frames at the screen's edges, texts at the real fonts.
#include <QtCore/QProcess>

namespace wspolne {

class MenedzerOkien {
public:
    /// Starts openbox unless a manager already holds the display; fails the test when none does afterwards.
    void Uruchom();
    ~MenedzerOkien();

private:
    QProcess m_proces;
};

}  // namespace wspolne
