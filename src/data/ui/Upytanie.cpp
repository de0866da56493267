/*
 * Builds a fixed-width modal window with a wrapped question above two buttons and reports which
 * one was pressed. Zapytaj sets the text, fits the height, clears Odpowiedz and blocks in exec();
 * a button's slot then stores the answer and closes the window. Each showing centres the window
 * and puts the focus back on ButtonNie. Key handling turns Enter into a click, so keyboard and
 * mouse answers take the same path.
 */
#include "data/ui/Upytanie.h"

#include "data/Kontrolki.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFormPytanie::TFormPytanie(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPytanie"));
    setWindowTitle(QStringLiteral("Ostrzeżenie"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    LabelTekstPytania = new QLabel(Panel1);
    LabelTekstPytania->setObjectName(QStringLiteral("LabelTekstPytania"));
    LabelTekstPytania->setAlignment(Qt::AlignCenter);
    LabelTekstPytania->setWordWrap(true);
    // Plain text keeps characters such as < and & in a question from being read as markup.
    LabelTekstPytania->setTextFormat(Qt::PlainText);
    auto* panelUklad = new QVBoxLayout(Panel1);
    panelUklad->setContentsMargins(8, 8, 8, 8);
    panelUklad->addWidget(LabelTekstPytania);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    ButtonTak = new QPushButton(QStringLiteral("TAK"), this);
    ButtonTak->setObjectName(QStringLiteral("ButtonTak"));
    ButtonNie = new QPushButton(QStringLiteral("NIE"), this);
    ButtonNie->setObjectName(QStringLiteral("ButtonNie"));
    // No default button: Enter presses whichever button has the focus (keyPressEvent).
    ButtonTak->setAutoDefault(false);
    ButtonNie->setAutoDefault(false);

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(ButtonTak);
    przyciski->addSpacing(16);
    przyciski->addWidget(ButtonNie);
    przyciski->addStretch();

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Panel1, 1);
    uklad->addWidget(Bevel1);
    uklad->addLayout(przyciski);
    setFixedSize(420, 170);

    connect(ButtonTak, &QPushButton::clicked, this, &TFormPytanie::ButtonTakClick);
    connect(ButtonNie, &QPushButton::clicked, this, &TFormPytanie::ButtonNieClick);
}

bool TFormPytanie::Zapytaj(const QString& tekst)
{
    // The text goes in before the height is measured: at width 420 a needed 140 gives 170, a
    // needed 230 gives 230, and a short question after a long one shrinks the window again.
    LabelTekstPytania->setText(tekst);
    // A long question makes the window taller rather than being cut off.
    setFixedHeight(qMax(170, layout()->totalHeightForWidth(width())));
    // The close box runs neither slot, so without this reset it would return the previous answer.
    Odpowiedz = false;
    exec();
    return Odpowiedz;
}

void TFormPytanie::ButtonTakClick()
{
    // close() ends exec() with the same result code for both buttons, so the answer has to travel
    // in Odpowiedz.
    Odpowiedz = true;
    close();
}

void TFormPytanie::ButtonNieClick()
{
    Odpowiedz = false;
    close();
}

void TFormPytanie::FormActivate()
{
    // Enter right away answers "NIE" unless the user moved the focus.
    ButtonNie->setFocus(Qt::OtherFocusReason);
}

void TFormPytanie::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centred at every showing, since the height may differ from the last question's.
    WysrodkujNaEkranie(this);
    FormActivate();
}

void TFormPytanie::keyPressEvent(QKeyEvent* e)
{
    // There is no cancel button: Esc does nothing (the close box still closes with "NIE").
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Returning here keeps the key from QDialog, which would reject the dialog on Esc.
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // With no button focused nothing is clicked, yet the key still counts as handled.
        if (auto* przycisk = qobject_cast<QPushButton*>(focusWidget()))
            przycisk->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

#include "moc_Upytanie.cpp"
