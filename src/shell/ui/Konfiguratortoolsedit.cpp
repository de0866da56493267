/*
 * Edits one entry made of a name and a path or link. Values travel through the public fields:
 * FormShow copies Nazwa and Sciezka into the edits at every showing, and BitBtn1Click copies them
 * back once both are filled in. Zapisano carries the outcome, so one window object can be shown
 * again and again. A change of the path also fills in the name while that is empty.
 */
#include "shell/ui/Konfiguratortoolsedit.h"

#include "data/Kontrolki.h"
#include "shell/KomunikatyStartu.h"
#include "shell/Narzedzia.h"

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

TFormEdycjaNarzedzia::TFormEdycjaNarzedzia(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormEdycjaNarzedzia"));
    setWindowTitle(QStringLiteral("Edycja"));
    setModal(true);

    auto* s = new QGridLayout(this);
    LabelNazwa = new QLabel(QStringLiteral("Nazwa"), this);
    LabelNazwa->setObjectName(QStringLiteral("LabelNazwa"));
    AdvEditNazwa = new QLineEdit(this);
    AdvEditNazwa->setObjectName(QStringLiteral("AdvEditNazwa"));
    UstawKlaseVcl(AdvEditNazwa, QStringLiteral("TAdvEdit"));
    LabelNazwa->setBuddy(AdvEditNazwa);

    LabelProgram = new QLabel(QStringLiteral("Plik lub link do dokumentu online"), this);
    LabelProgram->setObjectName(QStringLiteral("LabelProgram"));
    AdvFileNameEditProgram = new QLineEdit(this);
    AdvFileNameEditProgram->setObjectName(QStringLiteral("AdvFileNameEditProgram"));
    UstawKlaseVcl(AdvFileNameEditProgram, QStringLiteral("TAdvFileNameEdit"));
    LabelProgram->setBuddy(AdvFileNameEditProgram);
    AdvFileNameEditProgramPrzycisk = new QToolButton(this);
    AdvFileNameEditProgramPrzycisk->setObjectName(QStringLiteral("AdvFileNameEditProgramPrzycisk"));
    AdvFileNameEditProgramPrzycisk->setText(QStringLiteral("..."));

    BitBtn1 = new QPushButton(QStringLiteral("Zapisz"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Zamknij"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Buttons in a dialog are auto-default, so Enter in an edit would press one of them; this
    // turns that off.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    s->addWidget(LabelNazwa, 0, 0);
    s->addWidget(LabelProgram, 0, 1, 1, 2);
    s->addWidget(AdvEditNazwa, 1, 0);
    s->addWidget(AdvFileNameEditProgram, 1, 1);
    s->addWidget(AdvFileNameEditProgramPrzycisk, 1, 2);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(BitBtn1);
    przyciski->addWidget(BitBtn2);
    s->addLayout(przyciski, 2, 0, 1, 3);
    s->setColumnStretch(0, 1);
    s->setColumnStretch(1, 2);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormEdycjaNarzedzia::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormEdycjaNarzedzia::BitBtn2Click);
    // textChanged is sent for setText too, so a path picked in the file dialog reaches the same
    // handler as a typed one.
    connect(AdvFileNameEditProgram, &QLineEdit::textChanged, this,
            &TFormEdycjaNarzedzia::AdvFileNameEditProgramChange);
    connect(AdvFileNameEditProgramPrzycisk, &QToolButton::clicked, this, [this] {
        // Starts from the current path and uses WybierzPlik in place of the Qt dialog when it is
        // set. An empty answer means cancelled and leaves the path as it was.
        const QString plik = WybierzPlik ? WybierzPlik(AdvFileNameEditProgram->text())
                                         : QFileDialog::getOpenFileName(this, QString(), AdvFileNameEditProgram->text(),
                                                                        FiltrPlikow());
        if (!plik.isEmpty())
            AdvFileNameEditProgram->setText(plik);
    });
    // A fixed dialog; the fonts of this desktop decide how much height the three rows take.
    setFixedSize(695, qMax(83, sizeHint().height()));
}

// The ";;" separates two filters: the first, offered initially, lists image files, and the second
// lists every file.
QString TFormEdycjaNarzedzia::FiltrPlikow()
{
    return QStringLiteral("All (*.jpg *.jpeg *.png *.bmp *.ico *.emf *.wmf);;Wszystkie pliki (*)");
}

// Loading happens on show rather than in the constructor, because the caller sets Nazwa and
// Sciezka after the window has been created.
void TFormEdycjaNarzedzia::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

// Clearing Zapisano first means that closing by Escape or the title bar, which bypasses
// BitBtn2Click, also counts as not saved.
void TFormEdycjaNarzedzia::FormShow()
{
    Zapisano = false;
    AdvEditNazwa->setFocus();
    // The name must be in place before the path handler's final call: a given Nazwa is kept, while
    // an empty one is derived from Sciezka.
    AdvEditNazwa->setText(Nazwa);
    AdvFileNameEditProgram->setText(Sciezka);
    // The name is filled from the path also when the path edit already held this text.
    AdvFileNameEditProgramChange();
}

// Only an empty name is replaced, so a name the user typed survives later changes of the path.
void TFormEdycjaNarzedzia::AdvFileNameEditProgramChange()
{
    if (AdvEditNazwa->text().isEmpty())
        AdvEditNazwa->setText(mir::NazwaZeSciezki(AdvFileNameEditProgram->text()));
}

// Checks the name first, then the path, and stops at the first empty one with the window still
// open and Nazwa and Sciezka unchanged.
void TFormEdycjaNarzedzia::BitBtn1Click()
{
    if (AdvEditNazwa->text().isEmpty()) {
        mir::Komunikat(QStringLiteral("Podaj nazwę dla dokumentu!"));
        AdvEditNazwa->setFocus();
        return;
    }
    if (AdvFileNameEditProgram->text().isEmpty()) {
        mir::Komunikat(QStringLiteral("Wybierz dokument lub wprowadź link do dokumentu online!"));
        AdvFileNameEditProgram->setFocus();
        return;
    }
    // The results are stored before accept, since that ends the modal run and the caller reads
    // them right after it.
    Zapisano = true;
    Nazwa = AdvEditNazwa->text();
    Sciezka = AdvFileNameEditProgram->text();
    accept();
}

void TFormEdycjaNarzedzia::BitBtn2Click()
{
    Zapisano = false;
    reject();
}

#include "moc_Konfiguratortoolsedit.cpp"
