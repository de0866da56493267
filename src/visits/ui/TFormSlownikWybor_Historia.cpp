// The dictionary dialog's visit-history panel: filled by the visit window when it loads a visit, collapsed
// when the visit window closes.
#include "visits/ui/PanelHistorii.h"
#include "visits/ui/TFormSlownikWybor.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace {
// Widths in pixels. The collapsed panel keeps a narrow strip instead of disappearing from the
// layout.
constexpr int kSzerokoscZwinieta = 10;
constexpr int kSzerokoscHistorii = 230;
}  // namespace

void TFormSlownikWybor::UtworzPanelHistorii(QHBoxLayout* zakladka)
{
    PanelHistoria = new QWidget;
    PanelHistoria->setObjectName(QStringLiteral("PanelHistoria"));
    auto* l = new QVBoxLayout(PanelHistoria);
    l->setContentsMargins(0, 0, 0, 0);
    RichEdit1 = new QTextEdit(PanelHistoria);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    l->addWidget(RichEdit1);
    zakladka->addWidget(PanelHistoria);
    // Comes last because it uses both PanelHistoria and RichEdit1; the panel starts collapsed
    // until a history is shown.
    ZwinPanelHistorii();
}

void TFormSlownikWybor::ZwinPanelHistorii()
{
    PanelHistoria->setFixedWidth(kSzerokoscZwinieta);
    RichEdit1->setVisible(false);
}

void TFormSlownikWybor::PokazHistorieWizyt(const QList<uslugi::LiniaHistorii>& linie)
{
    // The text goes in before the panel widens, so the box appears already filled. An empty list
    // of lines still opens the panel.
    WypelnijPanelHistorii(RichEdit1, linie);
    PanelHistoria->setFixedWidth(kSzerokoscHistorii);
    RichEdit1->setVisible(true);
}
