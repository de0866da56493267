// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/TFormBadanie.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QVariant>
#include <QtGui/QFocusEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QScreen>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/raport/RaportForm.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "forms/FormularzeBadan.h"
#include "forms/KalkulatorBadan.h"
#include "forms/ui/TFormPodajDane.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

using namespace mir::badania;

namespace {

// Marks the controls that carry examination data. The same value is passed with each transfer
// between the controls and the report, so both sides must agree on it.
constexpr int kTagDanych = 10;
// Pixels scrolled for one wheel step.
constexpr int kKrokKolka = 5;

// Gives a control the marks that other code finds it by. For a form field the object name is the
// field's key, which Kontrolka searches for.
void Oznacz(QWidget* w, const QString& nazwa, int tag, const char* klasa)
{
    w->setObjectName(nazwa);
    w->setProperty("Tag", tag);
    w->setProperty("vclClass", QString::fromLatin1(klasa));
}

// A label that tells which keys it names; the form's tests read the labels through it.
QLabel* Etykieta(const QString& tekst, const QStringList& klucze, QWidget* rodzic, bool jednostka = false)
{
    auto* l = new QLabel(tekst, rodzic);
    l->setProperty(jednostka ? "jednostkaDla" : "dla", klucze);
    return l;
}

// A captioned panel whose body the caption's button folds away.
class SekcjaZwijana : public QFrame {
public:
    // Folding hides the body but destroys nothing: the fields inside stay in m_kontrolki and are
    // still handed over when the form is loaded, cleared or saved.
    SekcjaZwijana(const QString& tytul, QWidget* rodzic) : QFrame(rodzic)
    {
        setFrameShape(QFrame::StyledPanel);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(4, 2, 4, 4);
        v->setSpacing(2);
        Przycisk = new QToolButton(this);
        Przycisk->setObjectName(QStringLiteral("SekcjaTytul"));
        Przycisk->setText(tytul);
        Przycisk->setCheckable(true);
        Przycisk->setChecked(true);
        Przycisk->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        Przycisk->setArrowType(Qt::DownArrow);
        Przycisk->setAutoRaise(true);
        QFont f = Przycisk->font();
        f.setBold(true);
        Przycisk->setFont(f);
        // Stretches the title button over the full width, so a click anywhere along the caption
        // folds the section.
        Przycisk->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        v->addWidget(Przycisk);
        Tresc = new QWidget(this);
        v->addWidget(Tresc);
        // The button's checked state is the single source for both the body's visibility and the
        // arrow, so the two cannot disagree after a toggle.
        connect(Przycisk, &QToolButton::toggled, this, [this](bool rozwinieta) {
            Tresc->setVisible(rozwinieta);
            Przycisk->setArrowType(rozwinieta ? Qt::DownArrow : Qt::RightArrow);
        });
    }
    QToolButton* Przycisk;
    QWidget* Tresc;
};

// Collects the keys in field order, for a row label that names several cells at once.
QStringList KluczePol(const QList<Pole>& pola)
{
    QStringList k;
    for (const Pole& p : pola)
        k << p.Klucz;
    return k;
}

}  // namespace

// One class builds the different examination forms from the description that Formularz returns for
// the given number. The description must exist, since everything below reads it, and it is kept
// for later use by the dictionary call.
TFormBadanie::TFormBadanie(int rodzaj, QWidget* parent) : OknoWpisu(parent), m_opis(Formularz(rodzaj))
{
    Q_ASSERT(m_opis);
    // Drops the first letter of the class name, so "TFormX" names the window "FormX".
    setObjectName(m_opis->Klasa.mid(1));
    setWindowTitle(m_opis->Tytul);

    auto* glowny = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    glowny->addLayout(lewa, 1);

    // The header panel.
    auto* naglowek = new QFrame(this);
    naglowek->setObjectName(QStringLiteral("PanelNaglowek"));
    auto* h = new QGridLayout(naglowek);
    h->setContentsMargins(4, 4, 4, 4);
    AdvEditNazwa = new QLineEdit(naglowek);
    // Name and price get tag 0 and are not added to m_kontrolki. They travel through NazwaBadania
    // and CenaBadania instead of the report text, and clearing the form leaves them as they are.
    Oznacz(AdvEditNazwa, QStringLiteral("AdvEditNazwa"), 0, "TAdvEdit");
    AdvEditCena = new QLineEdit(QStringLiteral("0"), naglowek);
    Oznacz(AdvEditCena, QStringLiteral("AdvEditCena"), 0, "TAdvEdit");
    AdvEditCena->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Whole złoty only; nine digits always fit the stored integer.
    AdvEditCena->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), AdvEditCena));
    AdvEditCena->setMaximumWidth(90);
    h->addWidget(Etykieta(QStringLiteral("Nazwa"), {}, naglowek), 0, 0);
    h->addWidget(AdvEditNazwa, 0, 1);
    h->addWidget(Etykieta(QStringLiteral("Cena"), {}, naglowek), 0, 2);
    h->addWidget(AdvEditCena, 0, 3);
    h->setColumnStretch(1, 1);
    // Row 0 is taken by the name and the price, so the described header fields start at row 1.
    int wiersz = 1;
    for (const Pole& p : m_opis->Naglowek) {
        QWidget* w = UtworzKontrolke(p, naglowek);
        // value(0) yields an empty caption for a field without labels. The row number advances in
        // the next statement, which keeps the label and its control on the same row.
        h->addWidget(Etykieta(p.Etykiety.value(0), {p.Klucz}, naglowek), wiersz, 0);
        h->addWidget(w, wiersz++, 1, 1, 3);
    }
    // UtworzKontrolke sets this pointer as a side effect when it meets the field with that key, so
    // the check has to follow the header loop. The starting items are replaced on each
    // WczytajDane.
    if (Specjalnosc) {
        Specjalnosc->addItems(PoczatkoweAparaty());
        Specjalnosc->setCurrentIndex(0);
    }
    lewa->addWidget(naglowek);

    // The sections.
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The content follows the width of the area, which fits with the horizontal scroll bar being
    // switched off.
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* tresc = new QWidget(ScrollBox1);
    auto* v = new QVBoxLayout(tresc);
    v->setContentsMargins(2, 2, 2, 2);
    for (int i = 0; i < m_opis->Sekcje.size(); ++i)
        v->addWidget(ZbudujSekcje(i, tresc));
    v->addStretch(1);
    ScrollBox1->setWidget(tresc);
    // Wheel events over the scrolled area reach the viewport, so the filter is installed there and
    // not on the scroll area itself.
    ScrollBox1->viewport()->installEventFilter(this);
    lewa->addWidget(ScrollBox1, 1);

    // The buttons.
    auto* przyciski = new QVBoxLayout;
    ButtonZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    ButtonZapisz->setObjectName(QStringLiteral("ButtonZapisz"));
    // Enter confirms the form. The other two buttons have autoDefault switched off, because
    // otherwise the one holding the focus would take over Enter.
    ButtonZapisz->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Wyczyść"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    for (QPushButton* b : {ButtonZapisz, Button2, Button1}) {
        b->setMinimumWidth(100);
        przyciski->addWidget(b);
    }
    przyciski->addStretch(1);
    glowny->addLayout(przyciski);
    connect(ButtonZapisz, &QPushButton::clicked, this, [this] { ButtonZapiszClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { WyczyscFormularz(); });
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // Without a primary screen a size of 1366 by 768 is assumed. The window then becomes 1100
    // wide, as 1326 exceeds the limit, and 708 high, as 768 - 60 is below 720.
    const QSize ekran = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize() : QSize(1366, 768);
    resize(qMin(1100, ekran.width() - 40), qMin(720, ekran.height() - 60));
}

// Creates the control for one field, names it with the field's key and records it in m_kontrolki.
// Placing it in a grid is left to the caller. Event filters and the dictionary entry are set up
// here as well, so a field behaves the same in the header, in a section and in a table.
QWidget* TFormBadanie::UtworzKontrolke(const Pole& p, QWidget* rodzic)
{
    QWidget* w = nullptr;
    switch (p.Rodzaj) {
    case RodzajPola::Edycja: {
        auto* e = new QLineEdit(rodzic);
        Oznacz(e, p.Klucz, kTagDanych, "TLabeledEdit");
        e->setMinimumWidth(p.Obok ? 160 : 90);
        w = e;
        break;
    }
    case RodzajPola::Memo: {
        auto* m = new QPlainTextEdit(rodzic);
        Oznacz(m, p.Klucz, kTagDanych, "TMemo");
        // Tab moves on to the next field instead of putting a tab character into the text.
        m->setTabChangesFocus(true);
        m->setFixedHeight(56);
        // A text area's mouse events go to its viewport, so the filter watches that, and m_slownik
        // maps the viewport back to the memo that receives the chosen text.
        m->viewport()->installEventFilter(this);
        if (p.Slownik)
            m_slownik.insert(m->viewport(), m);
        w = m;
        break;
    }
    case RodzajPola::Lista:
    case RodzajPola::Combo: {
        auto* c = new QComboBox(rodzic);
        Oznacz(c, p.Klucz, kTagDanych, "TAdvComboBox");
        // Both kinds use the same widget; a Combo accepts free text, while a Lista offers its
        // items alone.
        c->setEditable(p.Rodzaj == RodzajPola::Combo);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(p.Pozycje);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The wheel over a list that the user has not entered scrolls the form, never its value.
        c->setFocusPolicy(Qt::StrongFocus);
        c->installEventFilter(this);
        if (p.Klucz == QLatin1String("Specjalnosc"))
            Specjalnosc = c;
        w = c;
        break;
    }
    }
    // A line edit gets its mouse and focus events directly, so it is filtered itself and serves as
    // both key and value in m_slownik.
    if (p.Rodzaj == RodzajPola::Edycja) {
        w->installEventFilter(this);
        if (p.Slownik)
            m_slownik.insert(w, w);
    }
    // The list keeps the order of creation. Loading, clearing and saving all work on it, so a
    // control left out here would take no part in them.
    m_kontrolki << w;
    return w;
}

// Places one field in a section's grid and moves the caller's row counter on, unless the field
// goes beside the previous one. The previous control and its row are remembered between calls in
// m_poprzednia and m_wiersz.
void TFormBadanie::DodajPole(QGridLayout* siatka, int& wiersz, const Pole& p, QWidget* rodzic)
{
    // Columns: 0 and 1 the labels, 2 the control, 3 the unit, 4 the free text beside it.
    if (p.Obok && m_poprzednia && m_wiersz.contains(m_poprzednia)) {
        QWidget* w = UtworzKontrolke(p, rodzic);
        siatka->addWidget(w, m_wiersz.value(m_poprzednia), 4);
        // The new control becomes the previous one but gets no entry in m_wiersz. A second
        // "beside" field straight after it therefore finds no row and starts a new one, instead of
        // covering column 4.
        m_poprzednia = w;
        return;
    }
    QWidget* w = UtworzKontrolke(p, rodzic);
    const int r = wiersz++;
    m_wiersz.insert(w, r);
    m_poprzednia = w;
    // A memo with a caption spans columns 2 to 4; without one it takes the full width, columns 0
    // to 4. Neither a second caption nor a unit is shown for it.
    if (p.Rodzaj == RodzajPola::Memo) {
        if (!p.Etykiety.isEmpty()) {
            auto* l = Etykieta(p.Etykiety.first(), {p.Klucz}, rodzic);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            siatka->addWidget(l, r, 0, 1, 2);
            siatka->addWidget(w, r, 2, 1, 3);
        } else {
            siatka->addWidget(w, r, 0, 1, 5);
        }
        return;
    }
    // With two captions each has its own column; a single caption spans both, so the controls in
    // column 2 stay aligned.
    if (p.Etykiety.size() >= 2) {
        siatka->addWidget(Etykieta(p.Etykiety[0], {p.Klucz}, rodzic), r, 0);
        siatka->addWidget(Etykieta(p.Etykiety[1], {p.Klucz}, rodzic), r, 1);
    } else if (p.Etykiety.size() == 1) {
        siatka->addWidget(Etykieta(p.Etykiety[0], {p.Klucz}, rodzic), r, 0, 1, 2);
    }
    siatka->addWidget(w, r, 2);
    if (!p.Jednostka.isEmpty())
        siatka->addWidget(Etykieta(p.Jednostka, {p.Klucz}, rodzic, true), r, 3);
}

// Turns one described section into a folding panel. Fields, subtitles and tables share a
// five-column grid and one running row counter, so they appear in the order of the description.
QWidget* TFormBadanie::ZbudujSekcje(int indeks, QWidget* rodzic)
{
    const Sekcja& s = m_opis->Sekcje[indeks];
    auto* panel = new SekcjaZwijana(s.Tytul, rodzic);
    // Names count from one: index 0 gives "Sekcja1".
    panel->setObjectName(QStringLiteral("Sekcja%1").arg(indeks + 1));
    QWidget* t = panel->Tresc;
    auto* siatka = new QGridLayout(t);
    siatka->setContentsMargins(4, 0, 4, 0);
    siatka->setHorizontalSpacing(6);
    siatka->setVerticalSpacing(3);
    // Spare width goes to the free text column, so the captions and controls stay close together.
    siatka->setColumnStretch(4, 1);
    int wiersz = 0;
    // Forgets the last field of the previous section. Its row belongs to another grid, and a
    // leading "beside" field would otherwise be placed by that row number.
    m_poprzednia = nullptr;
    for (const Element& e : s.Elementy) {
        if (e.typ == Element::PoleFormularza) {
            DodajPole(siatka, wiersz, e.pole, t);
        } else if (e.typ == Element::Podtytul) {
            auto* pasek = new QWidget(t);
            auto* hl = new QHBoxLayout(pasek);
            hl->setContentsMargins(0, 4, 0, 0);
            // A tab separates columns of a subtitle: "A\tB" gives two bold labels of equal
            // stretch.
            for (const QString& tekst : e.Tekst.split(QLatin1Char('\t'))) {
                auto* l = new QLabel(tekst, pasek);
                QFont f = l->font();
                f.setBold(true);
                l->setFont(f);
                hl->addWidget(l, 1);
            }
            siatka->addWidget(pasek, wiersz++, 0, 1, 5);
            // A subtitle breaks the chain, so a following "beside" field opens its own row rather
            // than joining the one above the subtitle.
            m_poprzednia = nullptr;
        } else {
            // A table has a grid of its own, so its column widths do not depend on the section's
            // columns. Row 0 holds the headings, and column 0 holds the row labels.
            auto* blok = new QWidget(t);
            auto* g = new QGridLayout(blok);
            g->setContentsMargins(0, 2, 0, 2);
            g->setHorizontalSpacing(4);
            g->setVerticalSpacing(2);
            if (!e.Tekst.isEmpty())
                g->addWidget(new QLabel(e.Tekst, blok), 0, 0);
            for (int c = 0; c < e.Naglowki.size(); ++c) {
                if (e.Naglowki[c].isEmpty())
                    continue;
                // Gathers the keys of the fields standing under this heading, so that the label
                // can tell which ones it names.
                QStringList klucze;
                for (const WierszSiatki& w : e.Wiersze) {
                    // When a row's first field takes the place of its label, the data cells begin
                    // one field later. Heading 0 then belongs to Pola[1], which is placed in
                    // column 1, just under it.
                    const int i = c + (w.PierwszePoleEtykieta ? 1 : 0);
                    // Rows may have fewer fields than there are headings; such a row adds no key
                    // for the missing cell.
                    if (i < w.Pola.size())
                        klucze << w.Pola[i].Klucz;
                }
                auto* l = Etykieta(e.Naglowki[c], klucze, blok);
                l->setWordWrap(true);
                l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
                g->addWidget(l, 0, c + 1);
            }
            int r = 1;
            for (const WierszSiatki& w : e.Wiersze) {
                int kolumna = 0;
                // Works on a copy, because takeFirst below removes the field used as the row label
                // and the description must stay intact.
                QList<Pole> komorki = w.Pola;
                if (w.PierwszePoleEtykieta) {
                    g->addWidget(UtworzKontrolke(komorki.takeFirst(), blok), r, kolumna);
                } else if (!w.Etykieta.isEmpty()) {
                    g->addWidget(Etykieta(w.Etykieta, KluczePol(komorki), blok), r, kolumna);
                }
                // The column is advanced before placing, so data cells start at column 1 whether
                // or not the row has a label.
                for (const Pole& p : komorki)
                    g->addWidget(UtworzKontrolke(p, blok), r, ++kolumna);
                ++r;
            }
            for (int c = 1; c <= e.Naglowki.size(); ++c)
                g->setColumnStretch(c, 1);
            siatka->addWidget(blok, wiersz++, 0, 1, 5);
            // As after a subtitle, a field that follows the table cannot attach itself to a row
            // above it.
            m_poprzednia = nullptr;
        }
    }
    return panel;
}

// Searches the described fields alone, so the name and price edits are not found. The first match
// wins, and an unknown key gives null, which callers have to check.
QWidget* TFormBadanie::Kontrolka(const QString& klucz) const
{
    for (QWidget* w : m_kontrolki)
        if (w->objectName() == klucz)
            return w;
    return nullptr;
}

// Fills the window for one examination. The device list is rebuilt first, then the fields are
// cleared, the text is read into the shared report, and the report is copied to the controls. The
// list must be ready before that last step, so that a stored choice meets the current items.
void TFormBadanie::WczytajDane(const QString& nazwa, int cena, const QString& tekst)
{
    NazwaBadania = nazwa;
    CenaBadania = cena;
    TekstFormularza = tekst;
    if (Specjalnosc) {
        // A source set from outside takes precedence; without one the list comes from the settings
        // window.
        const QString lista = ZrodloAparatow ? ZrodloAparatow() : Okno<TFormUstawienia>().PodajAparaty();
        QStringList aparaty;
        // Each line is taken as a copy so that the carriage return can be removed. Blank lines are
        // dropped, while the spaces within or around other lines are kept.
        for (QString linia : lista.split(QLatin1Char('\n'))) {
            linia.remove(QLatin1Char('\r'));
            if (!linia.trimmed().isEmpty())
                aparaty << linia;
        }
        Specjalnosc->clear();
        Specjalnosc->addItems(aparaty);
        // With no devices there is nothing to select, so any text left in an editable box is
        // removed.
        if (aparaty.isEmpty())
            Specjalnosc->setEditText(QString());
        else
            Specjalnosc->setCurrentIndex(0);
    }
    AdvEditNazwa->setText(nazwa);
    AdvEditCena->setText(QString::number(cena));
    // The same call that WyczyscFormularz makes. It runs before the new text is read, so fields
    // missing from that text do not keep values of the previous examination.
    mir::ZapiszKontrolkiFormularza(mir::gRaportForm, m_kontrolki, 1, kTagDanych);
    // gRaportForm is global and shared by the forms, so it has to be filled right before the
    // controls are set from it.
    mir::WczytajRaportZTekstu(mir::gRaportForm, tekst);
    mir::ZapiszKontrolkiFormularza(mir::gRaportForm, m_kontrolki, 3, kTagDanych);
    // The window may have been scrolled during its previous use; each load starts at the top.
    ScrollBox1->verticalScrollBar()->setValue(0);
}

// Resets the described fields. The name, the price and the stored TekstFormularza are left
// unchanged.
void TFormBadanie::WyczyscFormularz() { mir::ZapiszKontrolkiFormularza(mir::gRaportForm, m_kontrolki, 1, kTagDanych); }

// The controls are first gathered into the shared report, which is then turned into text; swapping
// the two would save old contents. The results wait in the public fields, so they are set before
// the dialog ends.
void TFormBadanie::ButtonZapiszClick()
{
    mir::ZapiszKontrolkiFormularza(mir::gRaportForm, m_kontrolki, 2, kTagDanych);
    TekstFormularza = mir::ZamienRaportNaTekst(mir::gRaportForm);
    NazwaBadania = AdvEditNazwa->text();
    // The validator lets the price be empty, and toInt then gives 0.
    CenaBadania = AdvEditCena->text().toInt();
    done(mrOk);
}

// The scroll bar limits the value to its own range, so a step at the bottom has no effect.
void TFormBadanie::ScrollBox1MouseWheelDown()
{
    QScrollBar* s = ScrollBox1->verticalScrollBar();
    s->setValue(s->value() + kKrokKolka);
}

void TFormBadanie::ScrollBox1MouseWheelUp()
{
    QScrollBar* s = ScrollBox1->verticalScrollBar();
    s->setValue(qMax(0, s->value() - kKrokKolka));
}

// Handles three things for the watched widgets: wheel scrolling, handlers run on entering a field,
// and the dictionary opened by a double click. Events not consumed here go on to the base class,
// apart from the wheel over a focused list, which goes straight to that list.
bool TFormBadanie::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Wheel) {
        auto* c = qobject_cast<QComboBox*>(o);
        // A list the user has entered handles the wheel itself and may change its value.
        if (c && c->hasFocus())
            return false;
        if (o == ScrollBox1->viewport() || c) {
            const int delta = static_cast<QWheelEvent*>(e)->angleDelta().y();
            // Counts notches of 120 units with a minimum of one: 240 gives 2 steps, or 10 pixels,
            // and a touchpad's 30 still gives 1. A purely sideways movement has a delta of 0, so
            // nothing scrolls, yet the event is consumed.
            const int kroki = qMax(1, qAbs(delta) / 120);
            for (int i = 0; i < kroki && delta != 0; ++i)
                delta < 0 ? ScrollBox1MouseWheelDown() : ScrollBox1MouseWheelUp();
            return true;
        }
    }
    if (e->type() == QEvent::FocusIn && m_wejscia.contains(o)) {
        // Reacts to the user moving into the field by Tab, Shift+Tab or mouse. Focus that returns
        // because a window was activated or a popup closed has another reason, so closing a dialog
        // opened by the handler does not start it again.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason) {
            // Run once the focus has settled, not inside the focus change.
            QMetaObject::invokeMethod(this, m_wejscia.value(o), Qt::QueuedConnection);
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        // A memo is looked up by its viewport and a line edit by itself; other objects give null
        // and pass through. Consuming the double click keeps the field from also selecting a word.
        if (QWidget* w = m_slownik.value(o)) {
            WstawZeSlownika(w);
            return true;
        }
    }
    return OknoWpisu::eventFilter(o, e);
}

// The dictionary is chosen by the form's description, so all fields of one form that have a
// dictionary use the same one, and the text goes to the control that was clicked.
void TFormBadanie::WstawZeSlownika(QWidget* kontrolka)
{
    RejestrUslug().wizyty->FormSlownikWybor().WstawZeSlownika(m_opis->KluczSlownika, m_opis->TytulSlownika,
                                                              kontrolka, false);
}

// Gives null both for an unknown key and for a field of another kind, such as a memo or a list.
QLineEdit* TFormBadanie::Edycja(const QString& klucz) const { return qobject_cast<QLineEdit*>(Kontrolka(klucz)); }

// A missing field is reported in the same way as one without a number, so calculations need a
// single check.
std::optional<double> TFormBadanie::Liczba(const QString& klucz) const
{
    const QLineEdit* e = Edycja(klucz);
    return e ? mir::kalkulator::CzytajLiczbe(e->text()) : std::nullopt;
}

// Messages go to the object in Komunikaty when one is set, and to a message box over this window
// otherwise.
void TFormBadanie::Pokaz(const QString& tekst) { Komunikaty ? Komunikaty->Pokaz(tekst) : mir::PokazInformacje(this, tekst); }

// Runs the calculator window in the given mode and puts its result into the field. The visit and
// mode are set before przekaz, so the caller's extra values are applied to an already configured
// window. Returns true when a result was accepted, even if klucz names no line edit.
bool TFormBadanie::ZKalkulatora(const QString& tryb, const QString& klucz,
                                const std::function<void(TFormPodajDane&)>& przekaz)
{
    TFormPodajDane& k = Okno<TFormPodajDane>();
    k.UstawWizyte(IdWizyty);
    k.UstawTryb(tryb);
    if (przekaz)
        przekaz(k);
    // An accepted but empty result counts as a cancellation, so the field keeps its value.
    if (k.ShowModal() != TFormPodajDane::mrOk || k.Wynik.isEmpty())
        return false;
    if (QLineEdit* e = Edycja(klucz))
        e->setText(k.Wynik);
    return true;
}

// Registers a handler to be run by eventFilter when the user enters the field. The control must
// already exist, since an unknown key is ignored, and a later registration for the same field
// replaces the earlier one. Line edits and lists are filtered directly; a memo is filtered on its
// viewport, whose events do not match the key stored here.
void TFormBadanie::PrzyWejsciu(const QString& klucz, std::function<void()> obsluga)
{
    if (QWidget* w = Kontrolka(klucz))
        m_wejscia.insert(w, std::move(obsluga));
}

// The ten forms -------------------------------------------------------------------------------------------


void TFormBadanieEchokardiograficzne::WczytajDane(const QString& nazwa, int cena, const QString& tekst)
{
    // Cleared before the base class loads, so a value left from the previous examination is gone
    // when the fields are filled.
    WartoscE = 0;
    TFormBadanie::WczytajDane(nazwa, cena, tekst);
}

// Refuses to save while the method list stands on its "-" item: the message is shown and the
// window stays open with its entries. Without such a list the check is skipped.
void TFormBadanieEchokardiograficzne::ButtonZapiszClick()
{
    constexpr int kBezMetody = 3;  // the item "-"
    auto* metoda = qobject_cast<QComboBox*>(Kontrolka(QStringLiteral("LKEFM")));
    if (metoda && metoda->currentIndex() == kBezMetody) {
        const QString tekst = QStringLiteral("Wybierz prawidłową metodę oceny frakcji wyrzucania EF!");
        Komunikaty ? Komunikaty->Pokaz(tekst) : mir::PokazInformacje(this, tekst);
        return;
    }
    TFormBadanie::ButtonZapiszClick();
}

TFormBadanieUSGTetnicDoglowowych::TFormBadanieUSGTetnicDoglowowych(QWidget* parent) : TFormBadanie(3, parent) {}
TFormBadanieUSGTetnicKonczynDolnych::TFormBadanieUSGTetnicKonczynDolnych(QWidget* parent) : TFormBadanie(4, parent) {}
TFormBadanieUSGZylKonczynDolnych::TFormBadanieUSGZylKonczynDolnych(QWidget* parent) : TFormBadanie(5, parent) {}

// The flag is raised exactly while the base class fills the controls, which lets code reacting to
// field changes tell a load from the user's typing.
void TFormBadanieUSGTetnicNerkowych::WczytajDane(const QString& nazwa, int cena, const QString& tekst)
{
    Wczytywanie = true;
    TFormBadanie::WczytajDane(nazwa, cena, tekst);
    Wczytywanie = false;
}

void TFormBadanieUSGTetnicNerkowych::WyczyscFormularz()
{
    // Clearing changes the fields just as loading does, so it is covered by the same flag.
    Wczytywanie = true;
    TFormBadanie::WyczyscFormularz();
    Wczytywanie = false;
}

// The number passed to the base class selects the description and must match the case that returns
// this class in FormularzBadania.
TFormBadanieEchoTestObciazeniowy::TFormBadanieEchoTestObciazeniowy(QWidget* parent) : TFormBadanie(7, parent) {}
TFormBadanieTestPionizacyjny::TFormBadanieTestPionizacyjny(QWidget* parent) : TFormBadanie(8, parent) {}
TFormBadanieEchokardiograficzneTEE::TFormBadanieEchokardiograficzneTEE(QWidget* parent) : TFormBadanie(9, parent) {}
TFormBadaniePodmiotowe::TFormBadaniePodmiotowe(QWidget* parent) : TFormBadanie(10, parent) {}
TFormBadaniePrzedmiotowe::TFormBadaniePrzedmiotowe(QWidget* parent) : TFormBadanie(11, parent) {}

// Maps an examination's number, 2 to 11, to its window. The window comes from Okno by reference,
// so the caller must not delete it, and an unknown number gives null, which has to be checked
// before use.
TFormBadanie* FormularzBadania(int rodzaj)
{
    switch (rodzaj) {
    case 2: return &Okno<TFormBadanieEchokardiograficzne>();
    case 3: return &Okno<TFormBadanieUSGTetnicDoglowowych>();
    case 4: return &Okno<TFormBadanieUSGTetnicKonczynDolnych>();
    case 5: return &Okno<TFormBadanieUSGZylKonczynDolnych>();
    case 6: return &Okno<TFormBadanieUSGTetnicNerkowych>();
    case 7: return &Okno<TFormBadanieEchoTestObciazeniowy>();
    case 8: return &Okno<TFormBadanieTestPionizacyjny>();
    case 9: return &Okno<TFormBadanieEchokardiograficzneTEE>();
    case 10: return &Okno<TFormBadaniePodmiotowe>();
    case 11: return &Okno<TFormBadaniePrzedmiotowe>();
    default: return nullptr;
    }
}

#include "moc_TFormBadanie.cpp"
