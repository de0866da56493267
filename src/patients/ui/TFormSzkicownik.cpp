// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "patients/ui/TFormSzkicownik.h"

#include "data/util/Kolory.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/util/ZapisPliku.h"
#include "data/ui/Podajtekst.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QImageReader>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

// Sets the object name and hands the pointer back with its type unchanged, so the constructor can
// create, name and store a widget in one line.
template <class T>
T* Nazwany(T* w, const char* nazwa)
{
    w->setObjectName(QString::fromLatin1(nazwa));
    return w;
}

// Replaces a marker's own colour on screen while its row is selected in the list.
const QColor kWybrany(0, 255, 64);

uslugi::TFormCreateWydruk* Wydruki()
{
    return &RejestrUslug().wydruki->FormCreateWydruk();
}

// Adds the closing slash when it is missing, so "/a" becomes "/a/". An empty folder stays empty
// instead of becoming the root, which lets the two path methods below report that there is no
// place to write.
QString FolderZUkosnikiem(QString f)
{
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

}  // namespace

// Builds the sketch and template tabs and the tool column, then loads the colours and the
// template. FormCreate comes last because it fills the text field made here.
TFormSzkicownik::TFormSzkicownik(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSzkicownik"));
    setWindowTitle(QStringLiteral("Szkicownik"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1000, 700);
    auto* uklad = new QHBoxLayout(this);

    PageControl1 = Nazwany(new QTabWidget(this), "PageControl1");
    uklad->addWidget(PageControl1, 1);
    Panel2 = Nazwany(new QWidget, "Panel2");
    auto* szkic = new QVBoxLayout(Panel2);
    szkic->setContentsMargins(0, 0, 0, 0);
    PaintBox1 = Nazwany(new QWidget(Panel2), "PaintBox1");
    PaintBox1->setMinimumSize(300, 300);
    // The sketch area is a plain widget; its painting, resizing and clicks are handled in
    // eventFilter.
    PaintBox1->installEventFilter(this);
    szkic->addWidget(PaintBox1);
    PageControl1->addTab(Panel2, QStringLiteral("Szkic"));
    auto* tresc = Nazwany(new QWidget, "TabSheetTresc");
    auto* trescUklad = new QVBoxLayout(tresc);
    trescUklad->addWidget(new QLabel(QStringLiteral("Szablon"), tresc));
    MemoTrescSzablonu = Nazwany(new QPlainTextEdit(tresc), "MemoTrescSzablonu");
    trescUklad->addWidget(MemoTrescSzablonu, 1);
    auto* uwaga = new QLabel(QStringLiteral("UWAGA! Zmiany wprowadzone do szablonu będą zapamiętane. Szablon /jeżeli jest "
                                            "wypełniony/ drukowany jest na następnej kartce."),
                             tresc);
    uwaga->setWordWrap(true);
    trescUklad->addWidget(uwaga);
    PageControl1->addTab(tresc, QStringLiteral("Dodatkowa treść do wydruku"));

    auto* prawa = new QVBoxLayout;
    uklad->addLayout(prawa);
    Button1 = Nazwany(new QPushButton(QStringLiteral("Wstaw/Zmień plik graficzny"), this), "Button1");
    prawa->addWidget(Button1);
    RadioGroup1 = Nazwany(new QGroupBox(QStringLiteral("  Wstawianie  "), this), "RadioGroup1");
    auto* radio = new QHBoxLayout(RadioGroup1);
    RadioPunkt = Nazwany(new QRadioButton(QStringLiteral("punkt"), RadioGroup1), "RadioPunkt");
    RadioTekst = Nazwany(new QRadioButton(QStringLiteral("tekst"), RadioGroup1), "RadioTekst");
    RadioPunkt->setChecked(true);
    radio->addWidget(RadioPunkt);
    radio->addWidget(RadioTekst);
    prawa->addWidget(RadioGroup1);
    GroupBoxLista = Nazwany(new QGroupBox(QStringLiteral(" Lista obiektów "), this), "GroupBoxLista");
    auto* lista = new QVBoxLayout(GroupBoxLista);
    ListBox1 = Nazwany(new QListWidget(GroupBoxLista), "ListBox1");
    lista->addWidget(ListBox1, 1);
    auto* usun = new QHBoxLayout;
    Button2 = Nazwany(new QPushButton(QStringLiteral("Usuń"), GroupBoxLista), "Button2");
    Button3 = Nazwany(new QPushButton(QStringLiteral("Usuń wszystkie"), GroupBoxLista), "Button3");
    usun->addWidget(Button2);
    usun->addWidget(Button3);
    lista->addLayout(usun);
    prawa->addWidget(GroupBoxLista, 1);
    Button4 = Nazwany(new QPushButton(QStringLiteral("Drukuj"), this), "Button4");
    prawa->addWidget(Button4);
    GroupBoxKolory = Nazwany(new QGroupBox(QStringLiteral("  Kolory  "), this), "GroupBoxKolory");
    auto* kolory = new QGridLayout(GroupBoxKolory);
    PanelKolorTekst = Nazwany(new QFrame(GroupBoxKolory), "PanelKolorTekst");
    PanelkolorPunkt = Nazwany(new QFrame(GroupBoxKolory), "PanelkolorPunkt");
    int kolumna = 0;
    for (auto [panel, opis] : {std::pair{PanelKolorTekst, "tekst"}, std::pair{PanelkolorPunkt, "punkt"}}) {
        panel->setFrameShape(QFrame::Box);
        panel->setFixedSize(48, 28);
        // The frame paints its palette's window colour only with this switched on, and that colour
        // is both what the user sees and where the choice is kept.
        panel->setAutoFillBackground(true);
        panel->setCursor(Qt::PointingHandCursor);
        panel->installEventFilter(this);
        kolory->addWidget(panel, 0, kolumna, Qt::AlignHCenter);
        kolory->addWidget(new QLabel(QString::fromLatin1(opis), GroupBoxKolory), 1, kolumna, Qt::AlignHCenter);
        ++kolumna;
    }
    prawa->addWidget(GroupBoxKolory);
    Button5 = Nazwany(new QPushButton(QStringLiteral("Pomoc"), this), "Button5");
    prawa->addWidget(Button5);

    connect(Button1, &QPushButton::clicked, this, &TFormSzkicownik::Button1Click);
    // A click on the row that is already current does not change the row, so both signals are
    // connected; either one just asks for a repaint.
    connect(ListBox1, &QListWidget::itemClicked, this, &TFormSzkicownik::ListBox1Click);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFormSzkicownik::ListBox1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormSzkicownik::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormSzkicownik::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormSzkicownik::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFormSzkicownik::Button5Click);
    UstawKolorPanelu(PanelKolorTekst, KolorQt(TColorZLiczby(Ust.SzkicuKolorTekst)));
    UstawKolorPanelu(PanelkolorPunkt, KolorQt(TColorZLiczby(Ust.SzkicuKolorPunkt)));
    FormCreate();
}

// The template is saved here, while the text field still exists; QWidget deletes the children
// after this body.
TFormSzkicownik::~TFormSzkicownik() { FormDestroy(); }

// An empty result means that no program folder is known, and loading and saving are then both
// skipped.
QString TFormSzkicownik::PlikSzablonu() const
{
    const QString f = FolderZUkosnikiem(FolderProgramu());
    return f.isEmpty() ? QString() : f + QStringLiteral("FormSzkicownik_MemoTrescSzablonu.txt");
}

// The name is fixed, so each printout replaces the picture of the one before.
QString TFormSzkicownik::PlikWydruku() const
{
    const QString f = FolderZUkosnikiem(FolderProgramu());
    return f.isEmpty() ? QString() : f + QStringLiteral("zdjecie_szkicownik.jpg");
}

// A file that is missing or cannot be opened leaves the template empty, as on first use.
void TFormSzkicownik::FormCreate()
{
    const QString plik = PlikSzablonu();
    if (plik.isEmpty())
        return;
    QFile f(plik);
    if (f.open(QIODevice::ReadOnly))
        MemoTrescSzablonu->setPlainText(QString::fromUtf8(f.readAll()));
}

// Writes the whole template as UTF-8, matching how FormCreate reads it, whether or not it was
// edited.
void TFormSzkicownik::FormDestroy()
{
    const QString plik = PlikSzablonu();
    if (!plik.isEmpty())
        mir::ZapiszPlikCaly(plik, MemoTrescSzablonu->toPlainText().toUtf8());  // a failure is of no consequence
}

void TFormSzkicownik::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Runs each time the window is shown, so colours changed in the settings since then are picked up
// and the background is drawn for the present size.
void TFormSzkicownik::FormActivate()
{
    UstawKolorPanelu(PanelKolorTekst, KolorQt(TColorZLiczby(Ust.SzkicuKolorTekst)));
    UstawKolorPanelu(PanelkolorPunkt, KolorQt(TColorZLiczby(Ust.SzkicuKolorPunkt)));
    Odswiez();
}

// The panel's palette is the store of the chosen colour; new markers and the saved settings are
// both read from it.
QColor TFormSzkicownik::KolorPanelu(const QFrame* panel) { return panel->palette().color(QPalette::Window); }

// An invalid colour becomes black, so KolorPanelu has a usable colour to return after this call.
void TFormSzkicownik::UstawKolorPanelu(QFrame* panel, const QColor& kolor)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, kolor.isValid() ? kolor : QColor(Qt::black));
    panel->setPalette(p);
}

int TFormSzkicownik::WybranyIndeks() const { return ListBox1->currentRow(); }

void TFormSzkicownik::Panel2Resize() { Odswiez(); }

// Redraws the background at the size of the sketch area and learns from the miniature how image
// points map to the screen: the scale, the left shift and the image's full size. The values are
// reset first, so a failed drawing cannot leave those of an earlier image. Markers are not part of
// this picture.
void TFormSzkicownik::Odswiez()
{
    // The cached picture spares PaintBox1Paint from reading the image file on each repaint.
    Podklad = QImage(PaintBox1->size(), QImage::Format_RGB32);
    Podklad.fill(Qt::white);
    SkalaPodkladu = 1;
    PrzesuniecieX = 0;
    RozmiarObrazu = QSize(0, 0);
    if (uslugi::TFormCreateWydruk* f = Wydruki()) {
        QPainter p(&Podklad);
        MiniaturaObrazu m;
        f->RysujMiniature(p, QRect(QPoint(0, 0), Podklad.size()), 0, PlikPodkladu, true, &m, true);
        RozmiarObrazu = m.obraz.size();
        SkalaPodkladu = m.skala;
        PrzesuniecieX = m.przesuniecie;
    }
    OdswiezListe();
    PaintBox1->update();
}

// Puts the cached background down first and the markers over it, using the scale and shift that
// Odswiez found for that same background.
void TFormSzkicownik::PaintBox1Paint()
{
    QPainter p(PaintBox1);
    if (!Podklad.isNull())
        p.drawImage(0, 0, Podklad);
    RysujZnaczniki(p, SkalaPodkladu, PrzesuniecieX);
}

// Draws the markers for both the screen and the printout; the caller supplies the mapping. The
// selected row is shown in kWybrany, so a caller that wants the true colours must clear the
// selection first. The painter's state is restored at the end.
void TFormSzkicownik::RysujZnaczniki(QPainter& p, double skala, int przesuniecie)
{
    const int wybrany = WybranyIndeks();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < Znaczniki.size(); ++i) {
        const _SzkicItem& z = Znaczniki.at(i);
        // Markers are stored in image pixels. With scale 0.5 and shift 40, a marker at 100, 60
        // lands at 90, 30; the printout passes 1 and 0 and keeps 100, 60.
        const int x = int(przesuniecie + skala * z.X);
        const int y = int(skala * z.Y);
        const QColor kolor = i == wybrany ? kWybrany : z.Kolor;
        // A nonzero Rozmiar means a point and 0 means text. The size is not scaled: 8 gives a
        // radius of 4 on the target, whatever the zoom.
        if (z.Rozmiar != 0) {
            // Centred on the marker's own point, so the printout shows it where it was clicked.
            const int r = z.Rozmiar / 2;
            p.setPen(kolor);
            p.setBrush(kolor);
            p.drawEllipse(QRect(x - r, y - r, 2 * r, 2 * r));
        } else {
            QFont czcionka(QStringLiteral("Tahoma"));
            czcionka.setPointSize(10);
            p.setFont(czcionka);
            p.setPen(kolor);
            p.setBrush(Qt::NoBrush);
            // drawText takes the baseline, so adding the ascent puts the top of the text line at
            // the marker's Y.
            p.drawText(QPoint(x, y + p.fontMetrics().ascent()), z.Tekst);
        }
    }
    p.restore();
    OdswiezListe();
}

// Keeps row i of the list describing marker i, which the selection and Button2Click rely on.
void TFormSzkicownik::OdswiezListe()
{
    QStringList opisy;
    for (const _SzkicItem& z : Znaczniki)
        opisy << (z.Rozmiar != 0 ? QStringLiteral("Punkt") : z.Tekst);
    // Rebuilt only when it changed, so that a repaint never moves the choice.
    QStringList biezace;
    for (int i = 0; i < ListBox1->count(); ++i)
        biezace << ListBox1->item(i)->text();
    if (biezace == opisy)
        return;
    const int wybrany = WybranyIndeks();
    // Clearing and reselecting would otherwise signal a row change and ask for a repaint, from
    // code that itself runs during painting.
    const QSignalBlocker blokada(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(opisy);
    // The earlier row is kept while it still exists. If row 2 was chosen and two markers remain,
    // the selection is dropped; -1 stays -1.
    ListBox1->setCurrentRow(wybrany < opisy.size() ? wybrany : -1);
}

// A click either selects the marker under it or adds a new one. Without a background it does
// nothing, and the test for a zero scale also protects the divisions further down.
void TFormSzkicownik::PaintBox1MouseDown(const QPoint& punkt)
{
    if (PlikPodkladu.isEmpty() || SkalaPodkladu == 0)
        return;
    const int X = punkt.x(), Y = punkt.y();
    // The image is centred horizontally and starts at the top. In an area 800 wide with a shift of
    // 100, X must lie from 100 to 700; a 900-pixel-high image at scale 0.5 accepts Y up to 450.
    if (X < PrzesuniecieX || X > PaintBox1->width() - PrzesuniecieX || Y > RozmiarObrazu.height() * SkalaPodkladu)
        return;
    for (int i = 0; i < Znaczniki.size(); ++i) {
        const _SzkicItem& z = Znaczniki.at(i);
        // The sensitive area reaches 2 image pixels to each side of the marker's point. With shift
        // 40, scale 0.5 and z.X 100 it runs from 89 to 91 on screen. Where areas overlap, the
        // marker added first is selected.
        const int lewy = int(PrzesuniecieX + SkalaPodkladu * (z.X - 2)), gorny = int(SkalaPodkladu * (z.Y - 2));
        const int prawy = int(PrzesuniecieX + SkalaPodkladu * (z.X + 2)), dolny = int(SkalaPodkladu * (z.Y + 2));
        if (X >= lewy && X <= prawy && Y >= gorny && Y <= dolny) {
            ListBox1->setCurrentRow(i);
            PaintBox1->update();
            return;
        }
    }
    _SzkicItem z;
    // Reverses the mapping used for drawing: screen X 90 with shift 40 and scale 0.5 gives 100.
    // Because image coordinates are stored, markers keep their place when the window is resized.
    z.X = int((X - PrzesuniecieX) / SkalaPodkladu);
    z.Y = int(Y / SkalaPodkladu);
    if (RadioTekst->isChecked()) {
        QString tekst;
        // Cancelling or entering nothing leaves the method before the marker is appended.
        if (!Okno<TFormTekst>().PodajTekst(QStringLiteral("Znacznik tekstowy"), QStringLiteral("Podaj tekst"), tekst) ||
            tekst.isEmpty())
            return;
        // The colour is copied into the marker, so a later change of the panel affects new markers
        // and not those already placed.
        z.Kolor = KolorPanelu(PanelKolorTekst);
        z.Rozmiar = 0;
        z.Tekst = tekst;
    } else {
        z.Kolor = KolorPanelu(PanelkolorPunkt);
        z.Rozmiar = 8;
    }
    Znaczniki.append(z);
    // The refresh also brings the new marker into the object list.
    Odswiez();
}

// A new background removes all markers, since their coordinates refer to the previous image; this
// holds even if the same file is chosen again. Cancelling changes nothing.
void TFormSzkicownik::Button1Click()
{
    QString plik;
    // When WyborPliku is set it supplies the path and no file dialog opens.
    if (WyborPliku) {
        plik = WyborPliku();
    } else {
        // The filter is built from the formats Qt can read at run time, each in the form "*.png",
        // so it follows the installed image plugins.
        QStringList filtry;
        for (const QByteArray& f : QImageReader::supportedImageFormats())
            filtry << QStringLiteral("*.") + QString::fromLatin1(f);
        plik = QFileDialog::getOpenFileName(this, QStringLiteral("Otwórz"), QString(),
                                            QStringLiteral("Pliki graficzne (%1);;Wszystkie pliki (*)").arg(filtry.join(' ')));
    }
    if (plik.isEmpty())
        return;
    PlikPodkladu = plik;
    Ust.PlikSzkicu = plik;
    Znaczniki.clear();
    Odswiez();
}

void TFormSzkicownik::ListBox1Click() { PaintBox1->update(); }

// Removes the marker and its row together, so the remaining indices still match. The index is
// checked first, as -1 means that nothing is selected.
void TFormSzkicownik::Button2Click()
{
    const int i = WybranyIndeks();
    if (i < 0 || i >= Znaczniki.size())
        return;
    Znaczniki.removeAt(i);
    {
        const QSignalBlocker blokada(ListBox1);
        delete ListBox1->takeItem(i);
        // Removing a row may make a neighbour current. Clearing that means a second click does not
        // delete a marker the user did not choose.
        ListBox1->setCurrentRow(-1);
    }
    PaintBox1->update();
}

// Empties the markers and the list but leaves the background, so new markers can be placed at
// once.
void TFormSzkicownik::Button3Click()
{
    Znaczniki.clear();
    {
        const QSignalBlocker blokada(ListBox1);
        ListBox1->clear();
    }
    PaintBox1->update();
}

// Draws the sketch again at the image's full size instead of enlarging the screen picture, saves
// it as a file and opens the print preview. Without a background that was read successfully, its
// size is 0 and nothing happens.
void TFormSzkicownik::Button4Click()
{
    if (RozmiarObrazu.width() == 0 || RozmiarObrazu.height() == 0 || PlikPodkladu.isEmpty())
        return;
    uslugi::TFormCreateWydruk* f = Wydruki();
    if (!f)
        return;
    QImage obraz(RozmiarObrazu, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    {
        const QSignalBlocker blokada(ListBox1);
        // The selection is cleared before drawing, so no marker is printed in the selection
        // colour.
        ListBox1->setCurrentRow(-1);
    }
    {
        // The block ends the painter before the image is encoded. Scale 1 and shift 0 put the
        // markers at their stored pixels.
        QPainter p(&obraz);
        f->RysujMiniature(p, QRect(QPoint(0, 0), RozmiarObrazu), 0, PlikPodkladu, true, nullptr, false);
        RysujZnaczniki(p, 1, 0);
    }
    // A real JPEG under the ".jpg" name, for the owner only.
    QByteArray dane;
    QBuffer bufor(&dane);
    bufor.open(QIODevice::WriteOnly);
    const QString plik = PlikWydruku();
    QString blad;
    // The conditions run in order, so nothing is written without a path or when encoding fails.
    // The general message is used when the write gave no reason of its own.
    if (plik.isEmpty() || !obraz.save(&bufor, "JPEG", 95) || !mir::ZapiszPlikCaly(plik, dane, &blad, 0600)) {
        mir::KomunikatyLubOkienne(Komunikaty).Pokaz(blad.isEmpty() ? QStringLiteral("Nie można zapisać pliku\n") + plik : blad);
        return;
    }
    // The sketch is prepared from the saved file, so this must come after the write, and the
    // preview after both.
    f->PrzygotujSzkic(plik, NazwiskoPacjenta, MemoTrescSzablonu->toPlainText());
    f->PodgladWydruku(false, QString(), -1, true, false);
}

// Serves both colour panels; the argument tells which was clicked.
void TFormSzkicownik::PanelKolorTekstClick(QFrame* panel)
{
    QColor kolor = KolorPanelu(panel);
    bool ok = false;
    if (WyborKoloru) {
        ok = WyborKoloru(kolor);
    } else {
        const QColor c = QColorDialog::getColor(kolor, this);
        // QColorDialog returns an invalid colour when cancelled, and the panel then keeps the one
        // it had.
        ok = c.isValid();
        kolor = c;
    }
    if (ok)
        UstawKolorPanelu(panel, kolor);
    // Both settings are read back from the panels, so the clicked panel must be updated first.
    // After a cancel this stores the colours already shown.
    Ust.SzkicuKolorPunkt = TColorNaLiczbe(TColorZQColor(KolorPanelu(PanelkolorPunkt)));
    Ust.SzkicuKolorTekst = TColorNaLiczbe(TColorZQColor(KolorPanelu(PanelKolorTekst)));
}

// The help text describes behaviour coded in this class, such as the markers vanishing with a new
// background and the green selection, so it must be changed along with that behaviour.
void TFormSzkicownik::Button5Click()
{
    QDialog pomoc(this);
    pomoc.setObjectName(QStringLiteral("HTMLDialog1"));
    pomoc.setWindowTitle(QStringLiteral("Pomoc"));
    auto* uklad = new QVBoxLayout(&pomoc);
    auto* tekst = new QTextBrowser(&pomoc);
    tekst->setHtml(QStringLiteral(
        "<p><b>Podkład</b> – przyciskiem „Wstaw/Zmień plik graficzny” wybierz obraz (np. zarys sylwetki lub "
        "schemat uzębienia), na którym będą umieszczane znaczniki. Zmiana podkładu usuwa wszystkie znaczniki.</p>"
        "<p><b>Znacznik punktowy</b> – zaznacz w grupie „Wstawianie” pozycję „punkt” i kliknij obraz w wybranym "
        "miejscu. Punkt ma kolor wskazany w polu „punkt”.</p>"
        "<p><b>Znacznik tekstowy</b> – zaznacz pozycję „tekst”, kliknij obraz i wpisz tekst. Tekst ma kolor "
        "wskazany w polu „tekst”.</p>"
        "<p>Znacznik wybrany na liście obiektów jest pokazany na obrazie innym (zielonym) kolorem; przycisk "
        "„Usuń” usuwa go, a „Usuń wszystkie” usuwa wszystkie znaczniki. Kolory zmienisz, klikając pola w grupie "
        "„Kolory”.</p>"));
    tekst->setMinimumSize(460, 300);
    uklad->addWidget(tekst);
    auto* przyciski = new QDialogButtonBox(&pomoc);
    auto* zamknij = przyciski->addButton(QStringLiteral("Zamknij"), QDialogButtonBox::RejectRole);
    zamknij->setObjectName(QStringLiteral("ButtonZamknij"));
    connect(przyciski, &QDialogButtonBox::rejected, &pomoc, &QDialog::reject);
    uklad->addWidget(przyciski);
    pomoc.exec();
}

// Painting and clicks on the sketch area end here, while a resize goes on to the default handling
// after the background is redrawn. The mouse button is not checked, so any of them places a marker
// or opens the colour choice.
bool TFormSzkicownik::eventFilter(QObject* obiekt, QEvent* e)
{
    if (obiekt == PaintBox1) {
        switch (e->type()) {
        case QEvent::Paint:
            PaintBox1Paint();
            return true;
        case QEvent::Resize:
            Panel2Resize();
            break;
        case QEvent::MouseButtonPress:
            PaintBox1MouseDown(static_cast<QMouseEvent*>(e)->position().toPoint());
            return true;
        default:
            break;
        }
    } else if ((obiekt == PanelKolorTekst || obiekt == PanelkolorPunkt) && e->type() == QEvent::MouseButtonRelease) {
        // The cast holds because the condition above admits just the two colour panels, both
        // QFrame objects.
        PanelKolorTekstClick(static_cast<QFrame*>(obiekt));
        return true;
    }
    return QDialog::eventFilter(obiekt, e);
}

#include "moc_TFormSzkicownik.cpp"
