/*
 * Edits the hazard factors of one workplace, kept in a file. The constructor builds the factor
 * controls in a scrolling box, WczytajCzynniki fills them and remembers the file and the
 * workplace, and Button2Click writes the controls back to that same place. WczytajCzynniki must
 * therefore run before the form is shown, as saving has no other source for its target.
 */
#include "forms/ui/TFormCzynnikiZagrozenia.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include "data/PytaniaIKomunikaty.h"
#include "forms/CzynnikiStanowiskowe.h"
#include "forms/ui/PanelCzynnikow.h"

TFormCzynnikiZagrozenia::TFormCzynnikiZagrozenia(QWidget* parent) : OknoWpisu(parent)
{
    setObjectName(QStringLiteral("FormCzynnikiZagrozenia"));
    setWindowTitle(QStringLiteral("Edycja czynników zagrożenia na stanowisku"));
    auto* glowny = new QVBoxLayout(this);

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setMinimumHeight(32);
    // Keeps a workplace name that contains markup characters from being rendered as rich text.
    Panel1->setTextFormat(Qt::PlainText);
    QFont f = Panel1->font();
    f.setBold(true);
    Panel1->setFont(f);
    glowny->addWidget(Panel1);

    auto* obszar = new QScrollArea(this);
    obszar->setObjectName(QStringLiteral("ScrollBox1"));
    obszar->setWidgetResizable(true);
    // Created without a parent, because setWidget hands its ownership to the scroll area.
    auto* wnetrze = new QWidget;
    auto* kolumna = new QVBoxLayout(wnetrze);
    obszar->setWidget(wnetrze);
    glowny->addWidget(obszar, 1);

    // Loading and saving both go through this pair of control sets, so they work on the same
    // controls.
    const mir::KontrolkiCzynnikow k = mir::ZbudujPanelCzynnikow(wnetrze, kolumna, false);
    Pola = k.Pola;
    Teksty = k.Teksty;
    kolumna->addStretch();

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    Button2 = new QPushButton(QStringLiteral("Zapisz"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // In a dialog, buttons are auto-default, and Enter in an edit would press one; switched off, a
    // stray Enter neither saves nor closes.
    Button2->setAutoDefault(false);
    Button1->setAutoDefault(false);
    przyciski->addWidget(Button2);
    przyciski->addWidget(Button1);
    glowny->addLayout(przyciski);
    connect(Button2, &QPushButton::clicked, this, &TFormCzynnikiZagrozenia::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TFormCzynnikiZagrozenia::Button1Click);

    // A fixed size: every group whole without scrolling on an ordinary screen.
    setFixedSize(720, 760);
}

QString TFormCzynnikiZagrozenia::TakNie(bool zaznaczony) { return mir::TakNie(zaznaczony); }

void TFormCzynnikiZagrozenia::WczytajCzynniki(const QString& stanowisko, const QString& plik)
{
    Panel1->setText(stanowisko);
    PlikCzynnikow = plik;
    NazwaStanowiska = stanowisko;
    mir::PokazCzynniki({Pola, Teksty}, mir::WczytajCzynnikiStanowiska(plik, stanowisko));
}

// Closes with mrOk only after a successful write. On failure the message shows the reason and the
// form stays open with its entries, so the user can try again.
void TFormCzynnikiZagrozenia::Button2Click()
{
    QString blad;
    if (!mir::ZapiszCzynnikiStanowiska(PlikCzynnikow, NazwaStanowiska, mir::OdczytajCzynniki({Pola, Teksty}), &blad)) {
        mir::KomunikatyLubOkienne(Komunikaty).Pokaz(blad);
        return;
    }
    done(mrOk);
}

#include "moc_TFormCzynnikiZagrozenia.cpp"
