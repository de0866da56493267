/*
 * Asks for the current password and twice for a new one, and hands the texts to the caller without
 * checking the current one or storing anything. Each showing passes through showEvent to
 * FormActivate, which empties the edits, so one instance can be used repeatedly. Typing runs
 * EditChange, which enables the confirming button by MoznaZmienic. The ways of closing handled
 * here end in done() with one of two codes, and Zmieniono is set only on confirmation.
 */
#include "shell/ui/PasswordDlg.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TPasswordDlg::TPasswordDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Zmiana hasła"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);

    // escape() turns the hyphen into a literal, so it cannot form a range inside the brackets. The
    // star lets an edit be empty.
    const QRegularExpression wzor(QStringLiteral("[") + QRegularExpression::escape(DozwoloneZnaki()) +
                                  QStringLiteral("]*"));
    auto* uklad = new QVBoxLayout(this);
    auto* pola = new QFormLayout;
    auto edycja = [&](const char* nazwa, const char* etykieta, QLabel*& opis) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nazwa));
        e->setEchoMode(QLineEdit::Password);
        e->setValidator(new QRegularExpressionValidator(wzor, e));
        opis = new QLabel(QString::fromUtf8(etykieta), this);
        opis->setObjectName(QStringLiteral("Label") + QLatin1String(nazwa));
        opis->setBuddy(e);
        pola->addRow(opis, e);
        connect(e, &QLineEdit::textChanged, this, &TPasswordDlg::EditChange);
        return e;
    };
    LEPass = edycja("LEPass", "Obecne hasło", LabelPass);
    LE1 = edycja("LE1", "Nowe hasło", LabelLE1);
    LE2 = edycja("LE2", "Powtórz hasło", LabelLE2);
    uklad->addLayout(pola);

    Label1 = new QLabel(QStringLiteral("Hasło musi zawierać minimum 5 znaków"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    uklad->addWidget(Label1);

    SBHaslo = new QPushButton(QStringLiteral("Zmień hasło"), this);
    SBHaslo->setObjectName(QStringLiteral("SBHaslo"));
    // Enter in an edit presses this button, but only once it is enabled.
    SBHaslo->setDefault(true);
    SBHaslo->setEnabled(false);
    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(SBHaslo);
    przyciski->addWidget(Button1);
    uklad->addStretch();
    uklad->addLayout(przyciski);
    setFixedSize(340, 190);

    connect(SBHaslo, &QPushButton::clicked, this, &TPasswordDlg::SBHasloClick);
    connect(Button1, &QPushButton::clicked, this, &TPasswordDlg::Button1Click);
}

const QString& TPasswordDlg::DozwoloneZnaki()
{
    static const QString znaki =
        QStringLiteral("qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM1234567890_-");
    return znaki;
}

bool TPasswordDlg::MoznaZmienic(const QString& nowe, const QString& powtorzone)
{
    // "abcd" typed twice fails on length (4), "abcde" with "abcdE" on letter case.
    return nowe.size() >= 5 && powtorzone.size() >= 5 && nowe == powtorzone;
}

int TPasswordDlg::ShowModal()
{
    return exec();
}

void TPasswordDlg::FormActivate()
{
    SBHaslo->setEnabled(false);
    LEPass->clear();
    LE1->clear();
    LE2->clear();
    NoweHaslo.clear();
    LEPass->setEnabled(!BezObecnegoHasla);
    LE1->setEnabled(true);
    LE2->setEnabled(true);
    // A disabled edit cannot take the focus, so typing then starts at the new password.
    if (BezObecnegoHasla)
        LE1->setFocus();
    else
        LEPass->setFocus();
    Zmieniono = false;
}

void TPasswordDlg::EditChange()
{
    SBHaslo->setEnabled(MoznaZmienic(LE1->text(), LE2->text()));
}

void TPasswordDlg::SBHasloClick()
{
    // The slot is public and can be called without the button, so the rule is tested again.
    if (!MoznaZmienic(LE1->text(), LE2->text()))
        return;
    // The results are stored before done() ends the modal loop, as the caller reads them right
    // after it.
    StareHaslo = LEPass->text();
    NoweHaslo = LE1->text();
    Zmieniono = true;
    done(WynikZmien);
}

void TPasswordDlg::Button1Click()
{
    done(WynikZamknij);
}

void TPasswordDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// The base handler is not called: it would reject the dialog with result 0. A dialog already
// hidden keeps the result it has.
void TPasswordDlg::closeEvent(QCloseEvent* e)
{
    // The close box: result 2, like the window of old; only Zmieniono tells a confirmed change.
    if (isVisible())
        done(WynikZmien);
    e->accept();
}

void TPasswordDlg::keyPressEvent(QKeyEvent* e)
{
    // Taken before QDialog sees the key, which would reject with 0 instead of -1.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        done(WynikZamknij);
        return;
    }
    QDialog::keyPressEvent(e);
}

#include "moc_PasswordDlg.cpp"
