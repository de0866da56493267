/*
 * Shows a document before printing, with paging, zoom, printing and export. A finished document
 * comes through UstawDokument and is then shown by PokazModalnie. A report still being built comes
 * through repeated calls of PokazNarastajacy, until UstawDokument brings the whole,
 * ZamknijNarastajacy puts the window away or the user gives up. While narastajacy_ is set,
 * printing and export are off. The window and its page view each hold the layout, so both get
 * every new one together, and the outcome is left in Wydrukowano, DolaczPDF and WybierzDrukarke.
 */
#include "print/ui/TfrmPreview.h"

#include "data/util/OtworzZapisanyPlik.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "print/EksportPDF.h"
#include "print/PisarzRTF.h"
#include "print/WyjscieWydruku.h"
#include "print/ui/PodgladStron.h"

#include <QtCore/QFileInfo>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QKeyEvent>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Shared by the constructor and PrzygotujPrzyciskPdf, which puts this text back after a click has
// changed it.
const char* const kPrzyciskPdf = "Zapisz jako PDF do dok. zew.";

QPushButton* Przycisk(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    auto* b = new QPushButton(tekst, rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    // Enter belongs to the zoom box, never to a default button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

TfrmPreview::TfrmPreview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    resize(884, 569);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setFixedHeight(38);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    panel->setFont(f);
    auto* pasek = new QHBoxLayout(panel);
    pasek->setContentsMargins(6, 4, 6, 4);
    pasek->setSpacing(4);

    cmb = new QComboBox(panel);
    cmb->setObjectName(QStringLiteral("cmb"));
    cmb->setEditable(true);
    // A typed zoom is used but does not become a new entry of the list.
    cmb->setInsertPolicy(QComboBox::NoInsert);
    cmb->setMaxVisibleItems(20);
    cmb->addItems({QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("100%"), QStringLiteral("75%"),
                   QStringLiteral("50%"), QStringLiteral("25%"), QStringLiteral("10%"), QStringLiteral("Szerokość strony"),
                   QStringLiteral("Cała strona")});
    // Entry 2 is 100%, the zoom the page view starts with.
    cmb->setCurrentIndex(2);
    cmb->setMinimumContentsLength(14);
    // Both the box and its line edit are watched, since a key may reach either; leaving is taken
    // from the box alone, so it is handled once.
    cmb->installEventFilter(this);
    cmb->lineEdit()->installEventFilter(this);

    Button5 = Przycisk(panel, "Button5", QStringLiteral("Drukuj"));
    Button6 = Przycisk(panel, "Button6", QStringLiteral("Drukuj bieżącą"));
    ButtonDokZewPDF = Przycisk(panel, "ButtonDokZewPDF", QString::fromUtf8(kPrzyciskPdf));
    QFont gruba = ButtonDokZewPDF->font();
    gruba.setBold(true);
    ButtonDokZewPDF->setFont(gruba);
    Button7 = Przycisk(panel, "Button7", QStringLiteral("Eksportuj ..."));
    SpeedButton1 = new QToolButton(panel);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Drukarka"));
    SpeedButton1->setAutoRaise(true);
    // First, previous, next, last page: the double arrows go to the ends.
    Button1 = Przycisk(panel, "Button1", QStringLiteral("<<"));
    Button2 = Przycisk(panel, "Button2", QStringLiteral("<"));
    Button3 = Przycisk(panel, "Button3", QStringLiteral(">"));
    Button4 = Przycisk(panel, "Button4", QStringLiteral(">>"));
    for (QPushButton* b : {Button1, Button2, Button3, Button4})
        b->setFixedWidth(32);
    Label1 = new QLabel(QStringLiteral("%d z %d"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Not shown as a label: UstawSkale takes the text of its message from here.
    LabelKom = new QLabel(QStringLiteral("Wpisz skale w zakresie od 10 do 500"), panel);
    LabelKom->setObjectName(QStringLiteral("LabelKom"));
    LabelKom->hide();
    LabelPostep = new QLabel(panel);
    LabelPostep->setObjectName(QStringLiteral("LabelPostep"));
    LabelPostep->hide();
    ButtonPrzerwij = Przycisk(panel, "ButtonPrzerwij", QStringLiteral("Przerwij"));
    ButtonPrzerwij->hide();
    // While a report grows, its page count and progress change at every turn: their places are as wide as their
    // longest texts, for a wider number not to lay the window out anew and paint the page shown again.
    Label1->setMinimumWidth(Label1->fontMetrics().horizontalAdvance(QStringLiteral("00000 z 00000…")));
    LabelPostep->setMinimumWidth(
        LabelPostep->fontMetrics().horizontalAdvance(QStringLiteral("Trwa przygotowanie wydruku... 100%")));

    pasek->addWidget(cmb);
    for (QWidget* w : std::initializer_list<QWidget*>{Button5, Button6, ButtonDokZewPDF, Button7, SpeedButton1, Button1,
                                                      Button2, Button3, Button4, Label1})
        pasek->addWidget(w);
    pasek->addStretch(1);
    // At the right end: "Przerwij" stays where it is while the texts before it grow.
    pasek->addWidget(LabelPostep);
    pasek->addWidget(ButtonPrzerwij);

    rvpp = new PodgladStron(this);
    rvpp->setObjectName(QStringLiteral("rvpp"));

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addWidget(panel);
    // The stretch gives the page view all the height that the panel does not need.
    uklad->addWidget(rvpp, 1);

    connect(Button1, &QPushButton::clicked, this, &TfrmPreview::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmPreview::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmPreview::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TfrmPreview::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TfrmPreview::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TfrmPreview::Button6Click);
    connect(ButtonDokZewPDF, &QPushButton::clicked, this, &TfrmPreview::ButtonDokZewPDFClick);
    connect(Button7, &QPushButton::clicked, this, &TfrmPreview::Button7Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmPreview::BitBtn1Click);
    // The report is not wanted: the window goes, and the building stops at its next turn.
    connect(ButtonPrzerwij, &QPushButton::clicked, this, [this] { reject(); });
    // Closed while the report grew: the report is not wanted, and the next one starts anew.
    connect(this, &QDialog::rejected, this, [this] {
        // Rejection also comes from Esc and from the window's close button, so they count as an
        // interruption too. Once the report is whole, narastajacy_ is off and closing is just
        // closing.
        if (narastajacy_) {
            przerwanoNarastajacy_ = true;
            UstawNarastanie(false);
        }
    });
    // This signal comes only from the user's choice, so a text set by rvppZoomChanged does not
    // start a new scaling.
    connect(cmb, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbExit(); });
    connect(rvpp, &PodgladStron::ZmienionoSkale, this, &TfrmPreview::rvppZoomChanged);
    // Replaces the placeholder text of Label1, at this point with 0 z 0.
    PokazPozycje();
}

void TfrmPreview::UstawTytul(const QString& tytul)
{
    // Kept without the addition, so that the plain title can return when the report is whole.
    tytul_ = tytul;
    setWindowTitle(narastajacy_ ? tytul + QStringLiteral(" – trwa przygotowanie wydruku") : tytul);
}

// Clears what an earlier document left behind, so it belongs before the showing whose results are
// to be read. While a report grows the button stays disabled, and pdfWlaczony_ remembers the wish
// until UstawNarastanie can apply it.
void TfrmPreview::PrzygotujPrzyciskPdf(bool wlaczony)
{
    Wydrukowano = false;
    DolaczPDF = false;
    ButtonDokZewPDF->setText(QString::fromUtf8(kPrzyciskPdf));
    pdfWlaczony_ = wlaczony;
    ButtonDokZewPDF->setEnabled(wlaczony && !narastajacy_);
}

// Takes a finished document, either fresh or as the end of a report that was growing. In the
// second case the view gets only the new layout and goes on with the document it was first given,
// so d has to be the same report.
void TfrmPreview::UstawDokument(const mir::druk::DokumentDoDruku& d, const mir::druk::UkladStron& u,
                                const QString& tytulZadania, const QString& plikPdfZewnetrzny)
{
    dokument_ = d;
    uklad_ = u;
    TytulZadania = tytulZadania;
    plikZewnetrzny_ = plikPdfZewnetrzny;
    // The whole of a report shown while it grew: the user stays on the page they went to.
    if (narastajacy_ && isVisible())
        rvpp->UstawStrony(u);
    else
        rvpp->UstawDokument(d, u);
    // Only now, because the choice above depends on narastajacy_, and because the export button is
    // set from the new dokument_.
    UstawNarastanie(false);
    PokazPozycje();
}

// Shows or refreshes an unfinished report and returns at once, so the caller can go on building.
// An interruption is recorded in przerwanoNarastajacy_, not in the returned value. It also clears
// narastajacy_, so a further call would open the window again as for a new report.
bool TfrmPreview::PokazNarastajacy(const mir::druk::DokumentDoDruku& d, const mir::druk::UkladStron& u, double czesc)
{
    if (!narastajacy_) {
        przerwanoNarastajacy_ = false;
        dokument_ = d;
        uklad_ = u;
        rvpp->UstawDokument(d, u);
        // Before show, because showEvent runs FormActivate, which must already find narastajacy_
        // set to keep the export disabled.
        UstawNarastanie(true);
        // Set while the window is still hidden, as Qt applies a change of modality only at the
        // next showing. It keeps the user out of the program's other windows although exec is not
        // used.
        setWindowModality(Qt::ApplicationModal);
        show();
        raise();
        activateWindow();
    } else {
        uklad_ = u;
        rvpp->UstawStrony(u);
    }
    // A negative share means that the progress is not known. Otherwise 0.426 shows 43%, and
    // anything above 1 shows 100%.
    LabelPostep->setText(czesc < 0 ? QStringLiteral("Trwa przygotowanie wydruku...")
                                   : QStringLiteral("Trwa przygotowanie wydruku... %1%").arg(qRound(std::clamp(czesc, 0.0, 1.0) * 100)));
    PokazPozycje();
    return true;
}

void TfrmPreview::ZamknijNarastajacy()
{
    // A window whose report is already whole, or was given up, is left as it is.
    if (!narastajacy_)
        return;
    // The state goes first, so the hiding is not taken for an interruption by the user.
    UstawNarastanie(false);
    hide();
}

// Switches the whole window between growing and finished: the title, the buttons and the progress.
// The title changes only when the state does, but the buttons are set on every call, because a new
// document may need them otherwise.
void TfrmPreview::UstawNarastanie(bool narasta)
{
    // The title says the report is not whole yet: the taskbar shows it too.
    if (narasta != narastajacy_) {
        // Taken from the window itself, so a title set without UstawTytul is kept as well.
        if (narasta)
            tytul_ = windowTitle();
        // Must precede UstawTytul, which reads the flag to decide whether to add the note to the
        // title.
        narastajacy_ = narasta;
        UstawTytul(tytul_);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Button5, Button6, Button7, SpeedButton1})
        w->setEnabled(!narasta);
    // The loop above has enabled all four; a prescription must lose the export again.
    if (!narasta)
        Button7->setEnabled(!dokument_.TrybRecepty);
    ButtonDokZewPDF->setEnabled(pdfWlaczony_ && !narasta);
    LabelPostep->setVisible(narasta);
    ButtonPrzerwij->setVisible(narasta);
}

void TfrmPreview::PokazModalnie()
{
    // The dialog's code is not passed on; the caller reads the outcome from the public fields.
    exec();
}

void TfrmPreview::UstawieniaDrukarki()
{
    mir::druk::UstawieniaDrukarki(this);
}

bool TfrmPreview::CzyDokumentZeStron() const
{
    return dokument_.ZObrazowStron();
}

void TfrmPreview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmPreview::FormActivate()
{
    // Cleared at each showing, so afterwards it is true only if the printer button closed this
    // one.
    WybierzDrukarke = false;
    Button7->setEnabled(!dokument_.TrybRecepty && !narastajacy_);
}

// The view does not announce a change of page, so whoever changes the page or the layout calls
// this afterwards. Page 2 of 5 reads 2 z 5, with an ellipsis while more pages are coming.
void TfrmPreview::PokazPozycje()
{
    // The pages of a report still being built are those so far: more are coming.
    Label1->setText(QStringLiteral("%1 z %2%3").arg(rvpp->Strona()).arg(uklad_.LiczbaStron)
                        .arg(narastajacy_ ? QStringLiteral("…") : QString()));
}

void TfrmPreview::Button1Click()
{
    rvpp->UstawStrone(1);
    PokazPozycje();
}

void TfrmPreview::Button2Click()
{
    // On page 1 this asks for 0, which the view clamps back to 1, so nothing moves. The next-page
    // button relies on the same clamp at the last page.
    rvpp->UstawStrone(rvpp->Strona() - 1);
    PokazPozycje();
}

void TfrmPreview::Button3Click()
{
    rvpp->UstawStrone(rvpp->Strona() + 1);
    PokazPozycje();
}

void TfrmPreview::Button4Click()
{
    rvpp->UstawStrone(uklad_.LiczbaStron);
    PokazPozycje();
}

void TfrmPreview::cmbExit()
{
    UstawSkale();
}

// Applies what stands in the zoom box: one of the two fitting modes, or a number from 10 to 500
// with or without the per cent sign. Anything else brings up a message and leaves the page view as
// it was.
void TfrmPreview::UstawSkale()
{
    if (skalowanie_)
        return;
    // The message below takes the focus from the box, and that could lead back here through
    // eventFilter; the flag stops the second run and is restored on every return.
    const QScopedValueRollback<bool> blokada(skalowanie_, true);
    QString tekst = cmb->currentText().trimmed();
    // The text must match the entry added in the constructor letter for letter, or it would be
    // read as a number and refused.
    if (tekst == QStringLiteral("Szerokość strony")) {
        rvpp->UstawTryb(PodgladStron::Tryb::SzerokoscStrony);
        return;
    }
    if (tekst == QStringLiteral("Cała strona")) {
        rvpp->UstawTryb(PodgladStron::Tryb::CalaStrona);
        return;
    }
    if (tekst.endsWith(QLatin1Char('%')))
        tekst.chop(1);
    bool ok = false;
    // Trimmed again, since cutting the sign may leave a space: 75 % becomes 75. Text that is no
    // number counts as 0 and so falls outside the range.
    int procent = tekst.trimmed().toInt(&ok);
    if (!ok)
        procent = 0;
    if (procent >= 10 && procent <= 500) {
        rvpp->UstawProcent(procent);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Skala"), LabelKom->text(), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TfrmPreview::rvppZoomChanged(int procent)
{
    // The box shows the zoom that resulted, so after a fitting mode is chosen its name gives way
    // to a figure such as 63%.
    const QSignalBlocker b(cmb);
    cmb->setEditText(QString::number(procent) + QLatin1Char('%'));
}

bool TfrmPreview::eventFilter(QObject* obj, QEvent* e)
{
    // The line edit is checked too, as the key may be delivered there.
    if (obj == cmb || obj == cmb->lineEdit()) {
        if (e->type() == QEvent::KeyPress) {
            const int klawisz = static_cast<QKeyEvent*>(e)->key();
            if (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter) {
                UstawSkale();
                return true;  // consumed: no default button, no list entry
            }
        } else if (e->type() == QEvent::FocusOut && obj == cmb) {
            // Leaving the box is going to another control of the window: not its own list, not another
            // window (the zoom message itself takes the focus).
            const Qt::FocusReason powod = static_cast<QFocusEvent*>(e)->reason();
            if (!cmb->view()->isVisible() && powod != Qt::ActiveWindowFocusReason && powod != Qt::PopupFocusReason)
                UstawSkale();
        }
    }
    // A focus event goes on to the box even after the zoom was applied, because the box needs it
    // for its own state.
    return QDialog::eventFilter(obj, e);
}

void TfrmPreview::Button5Click()
{
    Drukuj(1, uklad_.LiczbaStron);
}

void TfrmPreview::Button6Click()
{
    // A range that begins and ends with the page shown prints that page alone.
    Drukuj(rvpp->Strona(), rvpp->Strona());
}

void TfrmPreview::Drukuj(int od, int doStrony)
{
    // Only a document that went to the printer is offered as printed (attached as a PDF copy afterwards).
    QString blad;
    // A failure shows its reason and leaves Wydrukowano alone, so an earlier successful printing
    // in the same showing still counts.
    if (mir::druk::DrukujNaDrukarceProgramu(dokument_, uklad_, od, doStrony, TytulZadania, &blad))
        Wydrukowano = true;
    else
        mir::KomunikatyLubOkienne(Komunikaty).Pokaz(mir::druk::KomunikatNieWydrukowano(blad));
}

void TfrmPreview::BitBtn1Click()
{
    // No printer is chosen here: the window closes with OK, and the flag tells the caller why.
    WybierzDrukarke = true;
    accept();
}

// Writes no file, but only marks that a PDF copy is wanted, and counts the document as printed for
// that purpose. The button then stays off, as pdfWlaczony_ is cleared too, until
// PrzygotujPrzyciskPdf sets it up again.
void TfrmPreview::ButtonDokZewPDFClick()
{
    Wydrukowano = true;
    DolaczPDF = true;
    ButtonDokZewPDF->setText(QStringLiteral("Dokument został dodany"));
    pdfWlaczony_ = false;
    ButtonDokZewPDF->setEnabled(false);
}

void TfrmPreview::Button7Click()
{
    // Without content there is nothing to export, so the file dialog is not even opened.
    if (!dokument_.Tresc)
        return;
    QFileDialog dialog(this, QStringLiteral("Eksport do pliku DOC lub PDF"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("Plik (*.pdf)"), QStringLiteral("Plik (*.doc)")});
    // Added to a name typed without an extension, because Eksportuj chooses the format by the
    // extension: raport becomes raport.pdf.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    Eksportuj(dialog.selectedFiles().constFirst());
}

// Writes the document to the named file in the format its extension asks for, then opens the
// result. Each failure ends in a message or an empty name, and then nothing is opened.
void TfrmPreview::Eksportuj(const QString& plik)
{
    if (!dokument_.Tresc)
        return;
    mir::PytaniaIKomunikaty& k = mir::KomunikatyLubOkienne(Komunikaty);
    // Only the part after the last dot counts, in either case of letters: raport.v2.Doc gives DOC.
    const QString rozszerzenie = QFileInfo(plik).suffix().toUpper();
    // Both extensions get the same RTF content; only the file's name differs.
    if (rozszerzenie == QStringLiteral("RTF") || rozszerzenie == QStringLiteral("DOC")) {
        if (CzyDokumentZeStron()) {
            k.Pokaz(QStringLiteral("Tego dokumentu nie można zapisać do formatu DOC!"));
            return;
        }
        QString blad;
        if (!mir::druk::ZapiszRtf(*dokument_.Tresc, &dokument_.Strona, uklad_.SzerokoscTresci, plik, &blad)) {
            k.Pokaz(blad);
            return;
        }
        mir::OtworzZapisanyPlik(plik);
        return;
    }
    if (rozszerzenie == QStringLiteral("PDF")) {
        QString wynik;
        // Such a document already exists as a PDF file, the one named in UstawDokument, so it is
        // copied and not painted anew.
        if (dokument_.TrybPlikuPDF) {
            mir::druk::BladPlikuPdf blad;
            wynik = mir::druk::KopiujPlikPdf(plikZewnetrzny_, plik, &blad);
            if (wynik.isEmpty())
                k.Pokaz(mir::druk::KomunikatBleduPdf(blad));
        } else {
            wynik = ZapiszPodgladJakoPDF(dokument_, mir::druk::ZRozszerzeniemPdf(plik), false, Komunikaty);
        }
        // An empty name means that no file was made; otherwise the name returned is opened, not
        // the one asked for.
        if (!wynik.isEmpty())
            mir::OtworzZapisanyPlik(wynik);
        return;
    }
    // Reached with any other extension, and also with none.
    k.Pokaz(QStringLiteral("Raport można zapisać tylko do formatu RTF, DOC lub PDF"));
}

#include "moc_TfrmPreview.cpp"
