/*
 * Builds the options dialog for the loyalty-card list and starts its printout. Three check boxes
 * hold the choices, and Button2Click reads them while the report is being prepared. The print form
 * is reached through the service registry, and its header and footer lines are set from the
 * program settings before each run.
 */
#include "patients/ui/TFormRaportKartyKlienta.h"

#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "shell/StronyWWW.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFormRaportKartyKlienta::TFormRaportKartyKlienta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRaportKartyKlienta"));
    setWindowTitle(QStringLiteral("Raport: Zestawienie kart stałego klienta"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);

    GroupBox1 = new QGroupBox(QStringLiteral("   Zakres wydruku     "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    CheckBoxPokazAdres = new QCheckBox(QStringLiteral("Pokaż adres pacjenta"), GroupBox1);
    CheckBoxPokazAdres->setObjectName(QStringLiteral("CheckBoxPokazAdres"));
    CheckBoxPokazAdres->setChecked(true);
    CheckBoxPokazDaneKontaktowe = new QCheckBox(QStringLiteral("Pokaż dane kontaktowe"), GroupBox1);
    CheckBoxPokazDaneKontaktowe->setObjectName(QStringLiteral("CheckBoxPokazDaneKontaktowe"));
    CheckBoxPokazDaneKontaktowe->setChecked(true);
    CheckBoxPokazTranskacje =
        new QCheckBox(QStringLiteral("Pokaż zestawienie transakcji dla każdej karty"), GroupBox1);
    CheckBoxPokazTranskacje->setObjectName(QStringLiteral("CheckBoxPokazTranskacje"));
    auto* grupa = new QVBoxLayout(GroupBox1);
    grupa->addWidget(CheckBoxPokazAdres);
    grupa->addWidget(CheckBoxPokazDaneKontaktowe);
    grupa->addWidget(CheckBoxPokazTranskacje);

    Button2 = new QPushButton(QStringLiteral("Generuj zestawienie"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Enter starts the report. Button1 gives up auto-default below, so giving it the focus does
    // not make it the default button instead.
    Button2->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(Button2);
    przyciski->addWidget(Button1);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(GroupBox1);
    uklad->addStretch();
    uklad->addLayout(przyciski);
    setMinimumWidth(420);

    connect(Button2, &QPushButton::clicked, this, &TFormRaportKartyKlienta::Button2Click);
    // Ends the dialog with result 2, which ShowModal passes on unchanged; Esc or the window frame
    // ends it with QDialog::Rejected, which is 0.
    connect(Button1, &QPushButton::clicked, this, [this] { done(2); });
}

int TFormRaportKartyKlienta::ShowModal() { return exec(); }

void TFormRaportKartyKlienta::Button2Click()
{
    UslugiWydrukow* w = RejestrUslug().wydruki;
    uslugi::TFormCreateWydruk& f = w->FormCreateWydruk();
    // Both line sets are assigned anew on each click, so a change in the settings reaches the next
    // report without reopening this dialog.
    f.ListaNaglowek = Okno<TFormUstawienia>().LinieNaglowka();
    f.ListaStopka = Okno<TFormUstawienia>().LinieStopki();
    // The lambda holds this and a reference to f, so both must live until it has run. The check
    // boxes are read when it runs, not when it is created.
    uslugi::WydrukujZestawienie(f, [this, &f] {
        f.PrzygotujRaportKartyKlienta(QStringLiteral("Zestawienie kart stałego klienta"), CheckBoxPokazAdres->isChecked(),
                                      CheckBoxPokazDaneKontaktowe->isChecked(), CheckBoxPokazTranskacje->isChecked());
    }, false);
}

#include "moc_TFormRaportKartyKlienta.cpp"
