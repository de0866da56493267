/*
 * Asks for the database password in a small fixed-size dialog and leaves the checking of it to the
 * caller. The constructor builds the controls and connects the buttons, and each show passes
 * through showEvent, which empties the edit by way of FormActivate. Zaloguj accepts whatever was
 * typed and Zamknij rejects, so the caller has to read the edit between the close and the next
 * show.
 */
#include "shell/ui/TFormLogin.h"

#include "data/widgets/OknoNadrzedne.h"
#include "data/widgets/Kontrolki.h"

#include <QtGui/QPalette>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFormLogin::TFormLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormLogin"));
    setWindowTitle(QStringLiteral("Logowanie do bazy danych"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);

    LabelHaslo = new QLabel(QStringLiteral("Wpisz hasło"), this);
    LabelHaslo->setObjectName(QStringLiteral("LabelHaslo"));
    AdvEditHaslo = new QLineEdit(this);
    AdvEditHaslo->setObjectName(QStringLiteral("AdvEditHaslo"));
    AdvEditHaslo->setEchoMode(QLineEdit::Password);
    UstawKlaseVcl(AdvEditHaslo, QStringLiteral("TAdvEdit"));
    QPalette paleta = AdvEditHaslo->palette();
    // Background and text are taken as a pair from the tooltip roles; changing one alone could
    // leave text that does not stand out in some themes.
    paleta.setColor(QPalette::Base, paleta.color(QPalette::ToolTipBase));
    paleta.setColor(QPalette::Text, paleta.color(QPalette::ToolTipText));
    AdvEditHaslo->setPalette(paleta);
    LabelHaslo->setBuddy(AdvEditHaslo);
    // Enter in the password logs in: the edit leaves the key to the dialog's default button.

    Label1 = new QLabel(TekstPodpowiedzi(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);

    ButtonLoguj = new QPushButton(QStringLiteral("Zaloguj"), this);
    ButtonLoguj->setObjectName(QStringLiteral("ButtonLoguj"));
    ButtonLoguj->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Push buttons in a dialog are auto-default, so without this a focused Zamknij would take over
    // the default role from Zaloguj.
    Button1->setAutoDefault(false);

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(ButtonLoguj);
    przyciski->addWidget(Button1);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(LabelHaslo);
    uklad->addWidget(AdvEditHaslo);
    uklad->addWidget(Label1);
    uklad->addStretch();
    uklad->addLayout(przyciski);
    UstalRozmiarOkna(this, 330);

    connect(ButtonLoguj, &QPushButton::clicked, this, &TFormLogin::ButtonLogujClick);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFormLogin::TekstPodpowiedzi()
{
    return QStringLiteral("UWAGA! Domyślne hasło nowej bazy danych zostało podane po jej utworzeniu.");
}

void TFormLogin::FormActivate()
{
    // A text put into the edit before showing is lost here.
    AdvEditHaslo->clear();
    AdvEditHaslo->setFocus();
}

void TFormLogin::ButtonLogujClick()
{
    // An empty password closes the dialog as accepted too.
    accept();
}

void TFormLogin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    mir::WezKlawiature(this);
    FormActivate();
}

#include "moc_TFormLogin.cpp"
