// The patient's sections of the visit window (shown, hidden, enlarged; remembered per station in the layout
// file) and the collapsible panel of the visit's private notes.
#include "visits/ui/TFormDaneWizyty.h"

#include "data/widgets/EtykietaHtml.h"
#include "data/widgets/Kontrolki.h"
#include "shell/Globalne.h"
#include "shell/PlikIni.h"

#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>

// Sections and the notes panel are folded by fixed height alone: a section of height 1 counts as
// hidden, and the maximum height doubles as the stored state. UtworzSekcje wires the widgets
// first; menu and arrow clicks then reach UstawSekcje, which sizes a section and can write it to
// the layout file. The notes label runs its own small set of link commands. This default height is
// shared by every visit window and stays 0 until UstawSekcje first needs it.
int TFormDaneWizyty::DomyslnaWysokoscSekcji = 0;

namespace {

constexpr int kWysokoscPowiekszona = 200;
constexpr int kProgPowiekszenia = 100;
/// A section sized before the window was ever laid out has no height of its own to take as the default.
constexpr int kWysokoscNieulozonej = 80;

const QString kTekstNotatek = QStringLiteral("   <a href=\"change\">Notatki prywatne</a>");
const QString kTekstNotatekZTrescia = QStringLiteral("   <a href=\"change\">Notatki prywatne (...)</a>");

}  // namespace

void TFormDaneWizyty::UtworzSekcje()
{
    // The order must match PanelSekcji0 to PanelSekcji4: the index becomes the tag the click
    // handlers read back and part of the key in the layout file.
    QAction* akcje[] = {Opis1, Rozpoznania1, Przebytechoroby1, Uczulenianaleki1, Uwagi1};
    for (int i = 0; i < 5; ++i) {
        PanelSekcji[i] = findChild<QWidget*>(QStringLiteral("PanelSekcji%1").arg(i));
        UstawTag(PanelSekcji[i], i);
        auto* l = qobject_cast<QVBoxLayout*>(PanelSekcji[i]->layout());
        // The title gets the section's arrow button beside it.
        QLayoutItem* tytul = l->takeAt(0);
        auto* wiersz = new QHBoxLayout;
        wiersz->addWidget(tytul->widget(), 1);
        // takeAt hands over the layout item, which is deleted here; the title widget itself lives
        // on in the new row.
        delete tytul;
        auto* b = new QToolButton(PanelSekcji[i]);
        b->setObjectName(QStringLiteral("SpeedButtonSekcji%1").arg(i));
        UstawTag(b, i);
        b->setArrowType(Qt::DownArrow);
        b->setAutoRaise(true);
        b->setFixedSize(18, 16);
        b->setToolTip(QStringLiteral("Powiększ lub przywróć sekcję"));
        wiersz->addWidget(b);
        l->insertLayout(0, wiersz);
        PrzyciskSekcji[i] = b;
        connect(b, &QToolButton::clicked, this, [this, b] { SpeedButton22Click(b); });
        UstawTag(akcje[i], i);
        // The action pointer is copied into the lambda because the local array is gone when the
        // signal fires.
        connect(akcje[i], &QAction::triggered, this, [this, a = akcje[i]] { Uwagi1Click(a); });
    }
    // Sections keep the heights they are given; the room left stays below them.
    if (auto* kolumna = qobject_cast<QVBoxLayout*>(PanelPacjent->layout())) {
        for (int i = 0; i < 5; ++i)
            kolumna->setStretchFactor(PanelSekcji[i], 0);
        kolumna->insertStretch(kolumna->indexOf(PanelSekcji[4]) + 1, 1);
    }
    for (int i = 0; i < 5; ++i)
        PanelSekcji[i]->setFixedHeight(kWysokoscNieulozonej);
    // Earlier connections from this button to the window are dropped, or a click would run them as
    // well as the menu.
    SpeedButton18->disconnect(this);
    connect(SpeedButton18, &QToolButton::clicked, this, [this] { SpeedButton18Click(SpeedButton18); });
    for (QPlainTextEdit* m : {AdvEditPacRozp, AdvEditPacChoroby, AdvEditPacLekiUczul, MemoUwagi, MemoOpisBadPod,
                              MemoOpisBadRzed, MemoOpisBadEKG, MemoOpisBadInne, MemoOpisBadDiagnoza, MemoOpisBadLeki,
                              MemoOpisBadZalec, MemoOpisBadDataNext})
        connect(m, &QPlainTextEdit::textChanged, this, [this, m] { AdvEditPacRozpChange(m); });

    // The notes.
    HTMLabelNotatki->setTextFormat(Qt::RichText);
    HTMLabelNotatki->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    HTMLabelNotatki->setText(kTekstNotatek);
    connect(HTMLabelNotatki, &QLabel::linkActivated, this, [this](const QString& a) { HTMLabelNotatkiAnchorClick(a); });
    MemonotatkiPriv->setMaximumHeight(QWIDGETSIZE_MAX);
    connect(MemonotatkiPriv, &QPlainTextEdit::textChanged, this, [this] { MemonotatkiPrivChange(MemonotatkiPriv); });
    PanelNotatkiPrywatne->setFixedHeight(HTMLabelNotatki->sizeHint().height());
    MemonotatkiPriv->setVisible(false);
    PolaczKolkoStronBadan();
}

// An index outside 0 to 4 is ignored, and a height below 2 means the default. With `zapisz` false
// only the screen changes.
void TFormDaneWizyty::UstawSekcje(bool widoczna, int indeks, bool zapisz, int wysokosc)
{
    if (indeks < 0 || indeks >= 5)
        return;
    // Measured once, from section 0, and only while it is visible and not folded; a folded height
    // of 1 would otherwise become the default.
    if (DomyslnaWysokoscSekcji <= 0)
        DomyslnaWysokoscSekcji = PanelSekcji[0]->isVisible() && PanelSekcji[0]->height() > 1 ? PanelSekcji[0]->height()
                                                                                             : kWysokoscNieulozonej;
    // Section 4 cannot be shown while its menu action is hidden, and the hidden state is then what
    // gets saved.
    if (indeks == 4 && !Uwagi1->isVisible())
        widoczna = false;
    QWidget* panel = PanelSekcji[indeks];
    QToolButton* przycisk = PrzyciskSekcji[indeks];
    if (widoczna) {
        przycisk->setVisible(true);
        const int h = wysokosc == -1 || wysokosc < 2 ? DomyslnaWysokoscSekcji : wysokosc;
        panel->setFixedHeight(h);
        przycisk->setArrowType(h > DomyslnaWysokoscSekcji ? Qt::UpArrow : Qt::DownArrow);
    } else {
        przycisk->setVisible(false);
        panel->setFixedHeight(1);
    }
    if (!zapisz || PlikSekcji.isEmpty())
        return;
    mir::PlikIni ini(PlikSekcji);
    // Station 3 and section 1 give the key "3_1", so stations sharing one file keep separate
    // layouts.
    const QString klucz = QString::number(IdStanowiska) + QLatin1Char('_') + QString::number(indeks);
    ini.ZapiszLogiczna(QStringLiteral("Sekcja"), klucz, widoczna);
    // setFixedHeight also sets the maximum, so this is the height just assigned, 1 for a hidden
    // section.
    ini.ZapiszLiczbe(QStringLiteral("Height"), klucz, panel->maximumHeight());
    // A layout that cannot be written only means the next run starts with the defaults.
    ini.ZapiszPlik();
}

void TFormDaneWizyty::SpeedButton18Click(QObject*)
{
    PopupMenuSekcje->popup(SpeedButton18->mapToGlobal(QPoint(0, SpeedButton18->height())));
}

void TFormDaneWizyty::Uwagi1Click(QObject* sender)
{
    auto* a = qobject_cast<QAction*>(sender);
    if (!a)
        return;
    UstawSekcje(a->isChecked(), Tag(a), true, -1);
}

void TFormDaneWizyty::SpeedButton22Click(QObject* sender)
{
    const int s = Tag(sender);
    if (s < 0 || s >= 5)
        return;
    // Hidden sections are skipped, since this call would open them; the other open ones return to
    // the default, leaving at most one enlarged.
    for (int i = 0; i < 5; ++i)
        if (i != s && PanelSekcji[i]->maximumHeight() > 1)
            UstawSekcje(true, i, true, DomyslnaWysokoscSekcji);
    // With a default of 80, the first click finds 80 <= 100 and sets 200; the next finds 200 and
    // passes -1, which restores 80.
    UstawSekcje(true, s, true, PanelSekcji[s]->maximumHeight() <= kProgPowiekszenia ? kWysokoscPowiekszona : -1);
}

void TFormDaneWizyty::AdvEditPacRozpChange(QObject*) { UstawZmiany(true); }

void TFormDaneWizyty::HTMLabelNotatkiAnchorClick(const QString& anchor)
{
    // The text is set before the label is measured, because both panel heights derive from its
    // size hint.
    HTMLabelNotatki->setText(TekstMemo(MemonotatkiPriv).isEmpty() ? kTekstNotatek : kTekstNotatekZTrescia);
    const int etykieta = HTMLabelNotatki->sizeHint().height();
    const int zwiniety = etykieta, rozwiniety = 5 * etykieta;
    // Collapsed, only the label shows: the memo would not fit beside it.
    auto ustaw = [this, zwiniety](int h) {
        PanelNotatkiPrywatne->setFixedHeight(h);
        MemonotatkiPriv->setVisible(h > zwiniety);
    };
    // Handled before the read-only check, so a read-only visit with notes still opens with them
    // expanded.
    if (anchor == QLatin1String("init")) {
        ustaw(TekstMemo(MemonotatkiPriv).isEmpty() ? zwiniety : rozwiniety);
        return;
    }
    const bool polecenie = anchor == QLatin1String("show") || anchor == QLatin1String("close")
                           || anchor == QLatin1String("change");
    if (!polecenie || TylkoDoOdczytu)
        return;
    int h = rozwiniety;
    // Twice the label height separates the two states: with a label of 16, a panel of 80 exceeds
    // 32 and folds to 16, while one of 16 opens to 80.
    if (anchor == QLatin1String("close")
        || (anchor == QLatin1String("change") && PanelNotatkiPrywatne->maximumHeight() > 2 * etykieta))
        h = zwiniety;
    ustaw(h);
}

void TFormDaneWizyty::MemonotatkiPrivChange(QObject*)
{
    // "edycja" is no command, so the call only refreshes the label, adding or removing "(...)",
    // and leaves the panel's size alone while the user types.
    HTMLabelNotatkiAnchorClick(QStringLiteral("edycja"));
    UstawZmiany(true);
}
