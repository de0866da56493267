/*
 * Builds a viewer window for one picture and turns keyboard, wheel and mouse input into calls on
 * Widok, which holds the image, its scale and its shift. PokazPowiekszenie creates the window,
 * hands it to PokazPlik to load the file and judge its name, and then shows it or discards it. The
 * inner canvas forwards its events to the window, while an event filter on the child widgets
 * gathers keys and wheel turns. The handlers share a pattern: change Widok, refresh the zoom
 * buttons where the scale may have changed, then request a repaint, so drawing happens only inside
 * the canvas's paint event.
 */
#include "patients/ui/TFormPwiekszenie.h"

#include "data/util/Pliki.h"
#include "data/widgets/EtykietaHtml.h"

#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace {

// The view's canvas: hands its paint, size and mouse events to the window.
class PaintBox : public QWidget {
public:
    PaintBox(TFormPwiekszenie* okno, QWidget* rodzic) : QWidget(rodzic), okno_(okno)
    {
        // Without tracking, Qt sends move events only while a button is held, and the hand cursor
        // could not appear on mere hovering.
        setMouseTracking(true);
        // The white palette takes effect only because auto-fill is on: Qt then paints the
        // background before each paintEvent, so what Widok draws starts from a blank canvas.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent*) override { okno_->PaintBoxZdjeciePaint(); }
    // The first resize arrives when the window is shown and laid out, which is how Widok learns
    // the real canvas size.
    void resizeEvent(QResizeEvent*) override { okno_->FormResize(); }
    void mousePressEvent(QMouseEvent* e) override { okno_->PaintBoxZdjecieMouseDown(e); }
    void mouseMoveEvent(QMouseEvent* e) override { okno_->PaintBoxZdjecieMouseMove(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { okno_->PaintBoxZdjecieMouseUp(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { okno_->AdvPicture1DblClick(e); }

private:
    // Not owned. The window owns this widget through the parent chain, so the pointer stays valid
    // as long as the canvas receives events.
    TFormPwiekszenie* okno_;
};

QFrame* Panel(const char* nazwa, QWidget* rodzic)
{
    auto* f = new QFrame(rodzic);
    f->setObjectName(QLatin1String(nazwa));
    return f;
}

// Shows the desktop theme's icon, or the text in `zapasowy` when the theme lacks it, so a button
// is not left blank. It takes no focus, so a click does not move the keyboard focus and the space
// bar cannot press it.
QPushButton* Przycisk(const char* nazwa, const char* ikona, const QString& zapasowy, const QString& podpowiedz,
                      QWidget* rodzic)
{
    auto* b = new QPushButton(rodzic);
    b->setObjectName(QLatin1String(nazwa));
    const QIcon i = QIcon::fromTheme(QLatin1String(ikona));
    if (i.isNull())
        b->setText(zapasowy);
    else
        b->setIcon(i);
    b->setToolTip(podpowiedz);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The row goes at the end of `uklad`, so the order of calls is the order of the fields on screen.
// The layout also creates the label for `etykieta`.
QLineEdit* PoleTylkoDoOdczytu(const char* nazwa, const QString& etykieta, QFormLayout* uklad, QWidget* rodzic)
{
    auto* e = new QLineEdit(rodzic);
    e->setObjectName(QLatin1String(nazwa));
    // Read-only edits show no caret, so none needs hiding while the window is idle.
    e->setReadOnly(true);
    uklad->addRow(etykieta, e);
    return e;
}

}  // namespace

TFormPwiekszenie::TFormPwiekszenie(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormPwiekszenie"));
    // Closing destroys the object, so the window must be created with new, and a pointer kept by a
    // caller dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Powiększenie"));
    setMinimumSize(700, 500);

    auto* glowny = new QVBoxLayout(this);
    glowny->setContentsMargins(0, 0, 0, 0);
    glowny->setSpacing(0);

    Panel1 = Panel("Panel1", this);
    Panel1->setAutoFillBackground(true);
    Panel1->setBackgroundRole(QPalette::ToolTipBase);
    PanelTytul = new QLabel(Panel1);
    PanelTytul->setObjectName(QStringLiteral("PanelTytul"));
    PanelTytul->setForegroundRole(QPalette::ToolTipText);
    (new QHBoxLayout(Panel1))->addWidget(PanelTytul);
    glowny->addWidget(Panel1);

    auto* srodek = new QHBoxLayout;
    srodek->setSpacing(0);
    // The stretch factor gives this row the height left over by the title band above it.
    glowny->addLayout(srodek, 1);

    PanelPowiekszenie = Panel("PanelPowiekszenie", this);
    PanelPowiekszenie->setAutoFillBackground(true);
    {
        QPalette p = PanelPowiekszenie->palette();
        p.setColor(QPalette::Window, Qt::white);
        PanelPowiekszenie->setPalette(p);
    }
    srodek->addWidget(PanelPowiekszenie, 1);
    auto* uklad = new QVBoxLayout(PanelPowiekszenie);
    uklad->setContentsMargins(0, 0, 0, 0);

    PanelPreview = Panel("PanelPreview", PanelPowiekszenie);
    uklad->addWidget(PanelPreview, 1);
    auto* ukladPreview = new QVBoxLayout(PanelPreview);
    ukladPreview->setContentsMargins(0, 0, 0, 0);
    ScrollBoxPreview = new QScrollArea(PanelPreview);
    ScrollBoxPreview->setObjectName(QStringLiteral("ScrollBoxPreview"));
    ScrollBoxPreview->setFrameShape(QFrame::NoFrame);
    // The scroll area keeps its content as large as the viewport, so the canvas follows the window
    // size and its resize event drives the fitting of the picture. Zooming changes only what Widok
    // draws, not the size of the widget.
    ScrollBoxPreview->setWidgetResizable(true);
    ukladPreview->addWidget(ScrollBoxPreview);
    // Created without a parent because setWidget below takes ownership.
    PanelZdjecieIMG = new QWidget;
    PanelZdjecieIMG->setObjectName(QStringLiteral("PanelZdjecieIMG"));
    auto* ukladIMG = new QVBoxLayout(PanelZdjecieIMG);
    ukladIMG->setContentsMargins(0, 0, 0, 0);
    PaintBoxZdjecie = new PaintBox(this, PanelZdjecieIMG);
    PaintBoxZdjecie->setObjectName(QStringLiteral("PaintBoxZdjecie"));
    ukladIMG->addWidget(PaintBoxZdjecie);
    ScrollBoxPreview->setWidget(PanelZdjecieIMG);

    GroupBox1 = new QGroupBox(PanelPowiekszenie);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    uklad->addWidget(GroupBox1);
    auto* ukladGrupy = new QHBoxLayout(GroupBox1);
    ukladGrupy->setContentsMargins(4, 0, 4, 0);
    Panel7 = Panel("Panel7", GroupBox1);
    auto* ukladRekordu = new QFormLayout(Panel7);
    AdvEditData = PoleTylkoDoOdczytu("AdvEditData", QStringLiteral("Data:"), ukladRekordu, Panel7);
    AdvEditKategoria = PoleTylkoDoOdczytu("AdvEditKategoria", QStringLiteral("Kategoria:"), ukladRekordu, Panel7);
    AdvEdit1 = PoleTylkoDoOdczytu("AdvEdit1", QStringLiteral("Opis:"), ukladRekordu, Panel7);
    Memo1 = new QPlainTextEdit(Panel7);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setCursorWidth(0);
    ukladRekordu->addRow(Memo1);
    ukladGrupy->addWidget(Panel7, 1);
    Panel4 = Panel("Panel4", GroupBox1);
    auto* ukladPrzyciskow = new QHBoxLayout(Panel4);
    ukladPrzyciskow->setContentsMargins(0, 0, 0, 0);
    ButtonUp = Przycisk("ButtonUp", "zoom-in", QStringLiteral("+"), QString(), Panel4);
    ButtonDown = Przycisk("ButtonDown", "zoom-out", QStringLiteral("−"), QString(), Panel4);
    Button1 = Przycisk("Button1", "document-open", QStringLiteral("…"),
                       QStringLiteral("Otwórz zdjęcie za pomocą domyślnego programu"), Panel4);
    Button4 = Przycisk("Button4", "zoom-fit-best", QStringLiteral("[ ]"), QStringLiteral("Dopasuj do strony"), Panel4);
    ButtonMenuObrot = Przycisk("ButtonMenuObrot", "object-rotate-right", QStringLiteral("↻"), QString(), Panel4);
    for (QPushButton* b : {ButtonUp, ButtonDown, Button1, Button4, ButtonMenuObrot})
        ukladPrzyciskow->addWidget(b);
    // A hidden Panel7 takes no room in the layout, and this stretch then keeps the buttons at the
    // right edge.
    ukladGrupy->addStretch(1);
    ukladGrupy->addWidget(Panel4);

    PanelInneZdjecia = Panel("PanelInneZdjecia", this);
    srodek->addWidget(PanelInneZdjecia);

    connect(ButtonUp, &QPushButton::clicked, this, &TFormPwiekszenie::ButtonUpClick);
    connect(ButtonDown, &QPushButton::clicked, this, &TFormPwiekszenie::ButtonDownClick);
    connect(Button4, &QPushButton::clicked, this, &TFormPwiekszenie::Button4Click);
    connect(Button1, &QPushButton::clicked, this, &TFormPwiekszenie::Button1Click);

    // Keys and the wheel count wherever the focus or the pointer is in the window.
    installEventFilter(this);
    // The search is recursive but does not include the window itself, hence the separate call
    // above. It must come after the last control is created: a widget added later would keep its
    // keys and wheel turns to itself.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

TFormPwiekszenie::~TFormPwiekszenie() = default;

// Fills the window and loads the picture even when the answer will be false, so the caller has to
// discard the window in that case. The result rests on the path alone, not on whether Widok
// managed to read the image.
bool TFormPwiekszenie::PokazPlik(const QString& plik, const QString& tytul, const QString& opis)
{
    PanelInneZdjecia->hide();
    Panel7->hide();
    GroupBox1->setFixedHeight(2 * ButtonUp->sizeHint().height());
    ButtonMenuObrot->hide();

    // The title doubles as data: Button1Click reads the path back from it, so a friendlier title
    // here would break opening the file in another program.
    setWindowTitle(plik);
    TytulZdjecia = tytul;
    OpisZdjecia = opis;
    // A QLabel by default renders text that looks like HTML as rich text, so the label gets the
    // title passed through TekstZwykly, while TytulZdjecia keeps it as given.
    PanelTytul->setText(TekstZwykly(tytul));
    Panel1->setVisible(!tytul.isEmpty());

    Memo1->setPlainText(opis);
    AdvEditData->clear();
    AdvEditKategoria->clear();

    PlikZdjecia = plik;
    // The old image is released before loading, and the area is set after it. In a new window the
    // canvas has not been laid out yet, so FormResize repeats the UstawObszar call once the real
    // size is known.
    Widok.ZwolnijObraz();
    Widok.Wczytaj(plik);
    Widok.UstawObszar(true, PaintBoxZdjecie, PaintBoxZdjecie->width(), PaintBoxZdjecie->height());
    UstawPrzyciski();

    for (QPushButton* b : {ButtonUp, ButtonDown, Button4})
        b->setVisible(!Widok.ZastepczyObraz);

    // Entries are upper case with a leading dot, the form built below; a new entry in any other
    // form would not match.
    static const QStringList kRozszerzenia = {QStringLiteral(".BMP"),  QStringLiteral(".GIF"),
                                              QStringLiteral(".JFIF"), QStringLiteral(".JPG"),
                                              QStringLiteral(".JPEG"), QStringLiteral(".PNG")};
    const QFileInfo info(plik);
    // The suffix is what follows the last dot: "skan.old.jpg" gives ".JPG" and is accepted, while
    // "skan" gives an empty string, which is not in the list.
    const QString rozszerzenie = info.suffix().isEmpty() ? QString() : u'.' + info.suffix().toUpper();
    return !plik.isEmpty() && info.isFile() && kRozszerzenia.contains(rozszerzenie);
}

void TFormPwiekszenie::UstawPrzyciski()
{
    // Until Widok has determined the button states, the buttons keep the state they have.
    if (!Widok.PrzyciskiUstawione())
        return;
    ButtonUp->setEnabled(Widok.PrzyciskPowiekszWlaczony());
    ButtonDown->setEnabled(Widok.PrzyciskPomniejszWlaczony());
}

void TFormPwiekszenie::FormResize()
{
    Widok.UstawObszar(true, PaintBoxZdjecie, PaintBoxZdjecie->width(), PaintBoxZdjecie->height());
    UstawPrzyciski();
    PaintBoxZdjecie->update();
}

void TFormPwiekszenie::PaintBoxZdjeciePaint()
{
    Widok.Rysuj();
}

// Converts a canvas position to one measured from the picture's corner by subtracting the gap and
// the margin. With OdstepX 40 and Margines 5, x = 145 gives 100, which is inside a drawing 300
// wide. Both edges count as inside, and because the cast truncates toward zero, x = 44.5 gives 0
// and is accepted too. `punkt` is written even when the result is false, so use it only after
// true.
bool TFormPwiekszenie::NaObrazie(const QPointF& wPaintBox, QPoint& punkt) const
{
    punkt = QPoint(static_cast<int>(wPaintBox.x() - Widok.OdstepX - Widok.Margines),
                   static_cast<int>(wPaintBox.y() - Widok.OdstepY - Widok.Margines));
    return !Widok.Obraz.isNull() && punkt.x() >= 0 && punkt.y() >= 0 && punkt.x() <= Widok.SzerokoscRysunku
           && punkt.y() <= Widok.WysokoscRysunku;
}

void TFormPwiekszenie::PaintBoxZdjecieMouseDown(QMouseEvent* e)
{
    QPoint p;
    if (e->button() != Qt::LeftButton || !NaObrazie(e->position(), p))
        return;
    PaintBoxZdjecie->setCursor(KursorPrzesuwania);
    Widok.Przeciaganie(true);
    // Start and current point are set equal, so a drag begins with no distance between them.
    Widok.UstawPunktStartu(p.x(), p.y());
    Widok.UstawPunktBiezacy(p.x(), p.y());
    PaintBoxZdjecie->update();
}

void TFormPwiekszenie::PaintBoxZdjecieMouseMove(QMouseEvent* e)
{
    QPoint p;
    // Leaving the picture does not end a drag: the shift just stops following the pointer, and
    // resumes if it comes back with the button still held.
    if (!NaObrazie(e->position(), p)) {
        PaintBoxZdjecie->unsetCursor();
        return;
    }
    PaintBoxZdjecie->setCursor(Widok.Przeciagane() ? KursorPrzesuwania : QCursor(Qt::PointingHandCursor));
    if (Widok.Przeciagane()) {
        Widok.UstawPunktBiezacy(p.x(), p.y());
        // Works from the current point, so it has to follow UstawPunktBiezacy.
        Widok.ObliczPrzesuniecie();
        PaintBoxZdjecie->update();
    }
}

// The position is not tested, because Qt delivers the release to the widget that took the press
// even when the pointer has left it, and the drag has to end there as well.
void TFormPwiekszenie::PaintBoxZdjecieMouseUp(QMouseEvent*)
{
    Widok.Przeciaganie(false);
    PaintBoxZdjecie->unsetCursor();
}

void TFormPwiekszenie::AdvPicture1DblClick(QMouseEvent* e)
{
    QPoint p;
    if (NaObrazie(e->position(), p))
        close();
}

// The common path for zooming by wheel, keys and buttons. The wheel passes the pointer's place on
// the picture, which is never negative; the keys and buttons pass -2, -2, which therefore cannot
// be mistaken for such a place.
void TFormPwiekszenie::Powieksz(bool powieksz, double x, double y)
{
    const bool zmiana = Widok.Powieksz(powieksz, x, y);
    UstawPrzyciski();
    if (zmiana)
        PaintBoxZdjecie->update();
}

bool TFormPwiekszenie::FormMouseWheel(QWheelEvent* e)
{
    QPoint p;
    // The filter sees wheel events of many widgets, each with positions relative to itself, so the
    // global position is mapped to the canvas.
    if (!NaObrazie(PaintBoxZdjecie->mapFromGlobal(e->globalPosition()), p))
        return false;
    // Only the sign counts: a delta of 120 or 240 makes one zoom step. A purely horizontal turn
    // gives 0 and zooms nothing, yet is still taken.
    const int obrot = e->angleDelta().y();
    if (obrot != 0)
        Powieksz(obrot > 0, p.x(), p.y());
    return true;
}

void TFormPwiekszenie::Przesun(double dx, double dy)
{
    // The shift is applied between switching dragging on and off, so a key press acts as a
    // complete short drag and leaves no drag running.
    Widok.Przeciaganie(true);
    Widok.UstawPrzesuniecie(dx, dy);
    Widok.Przeciaganie(false);
    PaintBoxZdjecie->update();
}

bool TFormPwiekszenie::FormShortCut(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool klawiatura = e->modifiers() & Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Escape:
        // Deletion on close is deferred to the event loop, so returning through this object
        // afterwards still works.
        close();
        return true;
    // Ctrl with Up or Down zooms; tested before the plain arrows, which would take every arrow key.
    case Qt::Key_Up:
        if (ctrl)
            Powieksz(true, -2, -2);
        else
            Przesun(0, 90);
        return true;
    case Qt::Key_Down:
        if (ctrl)
            Powieksz(false, -2, -2);
        else
            Przesun(0, -90);
        return true;
    // Ctrl is not looked at for Left and Right; they pan either way. Opposite arrows use opposite
    // signs, so one press of each cancels out as far as Widok sets no limit.
    case Qt::Key_Left:
        Przesun(90, 0);
        return true;
    case Qt::Key_Right:
        Przesun(-90, 0);
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // Plus and minus of the main key row are left to the focused widget; only the numeric
        // keypad zooms.
        if (!klawiatura)
            return false;
        Powieksz(e->key() == Qt::Key_Plus, -2, -2);
        return true;
    default:
        return false;
    }
}

void TFormPwiekszenie::ButtonUpClick()
{
    Powieksz(true, -2, -2);
}

void TFormPwiekszenie::ButtonDownClick()
{
    Powieksz(false, -2, -2);
}

void TFormPwiekszenie::Button4Click()
{
    // Fitting changes the scale, so the zoom buttons are refreshed before the repaint.
    Widok.Dopasuj();
    UstawPrzyciski();
    PaintBoxZdjecie->update();
}

void TFormPwiekszenie::Button1Click()
{
    mir::OtworzPlikLubLink(windowTitle(), Komunikaty);
}

// Runs before the target widget gets the event. True stops it there, so the arrows pan instead of
// moving a text cursor; false lets it continue, for example to scroll a text field when the
// pointer is off the picture.
bool TFormPwiekszenie::eventFilter(QObject* obiekt, QEvent* e)
{
    if (e->type() == QEvent::KeyPress)
        return FormShortCut(static_cast<QKeyEvent*>(e));
    if (e->type() == QEvent::Wheel)
        return FormMouseWheel(static_cast<QWheelEvent*>(e));
    return QWidget::eventFilter(obiekt, e);
}

void TFormPwiekszenie::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Centring happens on the first show only, so a window the user has moved keeps its place when
    // hidden and shown again.
    if (wysrodkowane_)
        return;
    wysrodkowane_ = true;
    if (const QScreen* ekran = screen()) {
        // The frame rectangle is used because move() also positions the frame. A 700 by 500 frame
        // on a free area of 1920 by 1080 at the origin lands at 610, 290.
        QRect r = frameGeometry();
        r.moveCenter(ekran->availableGeometry().center());
        move(r.topLeft());
    }
}

TFormPwiekszenie* PokazPowiekszenie(const QString& plik, const QString& tytul, const QString& opis,
                                    mir::PytaniaIKomunikaty* komunikaty, QWidget* wlasciciel)
{
    auto* okno = new TFormPwiekszenie(wlasciciel);
    okno->Komunikaty = komunikaty;
    if (!okno->PokazPlik(plik, tytul, opis)) {
        // The window has not been shown, so it is deleted directly; close-time deletion would not
        // come into play.
        delete okno;
        mir::OtworzPlikLubLink(plik, komunikaty);
        return nullptr;
    }
    okno->show();
    return okno;
}

#include "moc_TFormPwiekszenie.cpp"
