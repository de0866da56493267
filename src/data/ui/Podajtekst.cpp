/*
 * Shows a modal prompt for one line of text and hands the text back with a yes or no. PodajTekst
 * fills the controls and blocks in exec, while the button handlers record the answer in Odpowiedz
 * and close the window. Enter in the edit is caught by an event filter; keys that reach the window
 * itself go through FormKeyDown.
 */
#include "data/ui/Podajtekst.h"

#include "data/Kontrolki.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFormTekst::TFormTekst(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormTekst"));
    setWindowTitle(QStringLiteral("Ostrzeżenie"));
    // CustomizeWindowHint switches off the default title bar set, leaving only the title and the
    // close button named here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    EtykietaAdvEdit1 = new QLabel(QStringLiteral("Tekst"), this);
    EtykietaAdvEdit1->setObjectName(QStringLiteral("EtykietaAdvEdit1"));
    EtykietaAdvEdit1->setTextFormat(Qt::PlainText);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    EtykietaAdvEdit1->setBuddy(AdvEdit1);
    // Needed for Enter to accept from the edit, since FormKeyDown acts on Enter only when a button
    // has the focus.
    AdvEdit1->installEventFilter(this);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ButtonTak = new QPushButton(QStringLiteral("Akceptuj"), Panel1);
    ButtonTak->setObjectName(QStringLiteral("ButtonTak"));
    ButtonNie = new QPushButton(QStringLiteral("Anuluj"), Panel1);
    ButtonNie->setObjectName(QStringLiteral("ButtonNie"));
    // No default button: Enter presses whichever button has the focus (FormKeyDown).
    ButtonTak->setAutoDefault(false);
    ButtonNie->setAutoDefault(false);
    auto* przyciski = new QHBoxLayout(Panel1);
    przyciski->setContentsMargins(0, 8, 0, 0);
    przyciski->addStretch();
    przyciski->addWidget(ButtonTak);
    przyciski->addWidget(ButtonNie);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(EtykietaAdvEdit1);
    uklad->addWidget(AdvEdit1);
    uklad->addStretch();
    uklad->addWidget(Panel1);
    setFixedSize(380, 140);

    connect(ButtonTak, &QPushButton::clicked, this, &TFormTekst::ButtonTakClick);
    connect(ButtonNie, &QPushButton::clicked, this, &TFormTekst::ButtonNieClick);
}

bool TFormTekst::PodajTekst(const QString& tytul, const QString& etykieta, QString& tekst)
{
    EtykietaAdvEdit1->setText(etykieta);
    setWindowTitle(tytul);
    AdvEdit1->setText(tekst);
    // Reset before each run: closing by the title bar passes through neither button handler and
    // must count as a refusal, also when the form is used again.
    Odpowiedz = false;
    exec();
    // Copied back after a cancel too, so the caller must look at the result before using tekst.
    tekst = AdvEdit1->text();
    return Odpowiedz;
}

void TFormTekst::ButtonTakClick()
{
    // Odpowiedz carries the answer because close() ends a QDialog as rejected, whichever button
    // was pressed; exec's own result would not tell them apart.
    Odpowiedz = true;
    close();
}

void TFormTekst::ButtonNieClick()
{
    Odpowiedz = false;
    close();
}

void TFormTekst::FormActivate()
{
    // The edit comes with its text selected, so typing replaces it and End keeps it.
    AdvEdit1->setFocus(Qt::OtherFocusReason);
    AdvEdit1->selectAll();
}

// PodajTekst sets the text before exec shows the window, so the selection made here covers the new
// text.
void TFormTekst::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    WysrodkujNaEkranie(this);
    FormActivate();
}

bool TFormTekst::eventFilter(QObject* obiekt, QEvent* e)
{
    if (obiekt == AdvEdit1 && e->type() == QEvent::KeyPress)
        return AdvEdit1KeyDown(static_cast<QKeyEvent*>(e));
    return QDialog::eventFilter(obiekt, e);
}

bool TFormTekst::AdvEdit1KeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        ButtonTakClick();
        // Returning true consumes the key, so it does not travel on to the window's own key
        // handling.
        return true;
    }
    return false;
}

void TFormTekst::keyPressEvent(QKeyEvent* e)
{
    FormKeyDown(e);
}

void TFormTekst::FormKeyDown(QKeyEvent* e)
{
    // The window does not preview its controls' keys: Esc cancels only when it reaches the window itself,
    // not when a control had the focus and passed it on.
    if (e->key() == Qt::Key_Escape) {
        QWidget* fokus = focusWidget();
        if (!fokus || fokus == this)
            ButtonNieClick();
        // The base class is bypassed on purpose: QDialog::keyPressEvent rejects the dialog on Esc,
        // even when a control passed the key on.
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // click() emits the same signal as the mouse, so the focused button's handler runs. With
        // the focus elsewhere the key is swallowed without effect.
        if (auto* przycisk = qobject_cast<QPushButton*>(focusWidget()))
            przycisk->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

#include "moc_Podajtekst.cpp"
