/*
 * Asks for the options of a prescription printout and hands them over as one result. The caller
 * sets the patient's branch and the entitlement code first, then calls ShowModal, which refreshes
 * some of the fields from the settings and runs the dialog. Only the print button fills wynik_ and
 * writes settings back; after any other way of closing, Wynik still returns what the last accepted
 * showing left. The widgets live as long as the window, so fields that FormActivate does not touch
 * keep their values from one showing to the next.
 */
#include "print/ui/TFormDrukuRecepte.h"

#include "data/DataCzas.h"
#include "shell/Ustawienia.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Returns the same pointer in its own type, so that a widget can be created, named and stored in
// its field in one expression.
template <class T>
T* Nazwany(T* w, const char* nazwa)
{
    w->setObjectName(QString::fromLatin1(nazwa));
    return w;
}

}  // namespace

TFormDrukuRecepte::TFormDrukuRecepte(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDrukuRecepte"));
    setWindowTitle(QStringLiteral("Wydruk recepty"));

    AdvEditOddzialNFZ = Nazwany(new QLineEdit(this), "AdvEditOddzialNFZ");
    AdvEditDomyslnyOdzialNFZ = Nazwany(new QLineEdit(this), "AdvEditDomyslnyOdzialNFZ");
    AdvComboBoxKodUprawnien = Nazwany(new QComboBox(this), "AdvComboBoxKodUprawnien");
    // A code outside the list can be typed, which is why the result is read from the text and not
    // from the index.
    AdvComboBoxKodUprawnien->setEditable(true);
    AdvComboBoxKodUprawnien->addItems({QStringLiteral("X"), QStringLiteral("AZ"), QStringLiteral("CN"), QStringLiteral("DN"),
                                       QStringLiteral("IB"), QStringLiteral("IN"), QStringLiteral("IW"), QStringLiteral("PO"),
                                       QStringLiteral("WP"), QStringLiteral("ZK"), QStringLiteral("S"), QStringLiteral("C"),
                                       QStringLiteral("DZ")});
    AdvComboBoxKodUprawnien->setEditText(QStringLiteral("X"));
    AdvEditdokUprawnein = Nazwany(new QLineEdit(this), "AdvEditdokUprawnein");
    CheckBoxXDataRealizacji = Nazwany(
        new QCheckBox(QStringLiteral("Drukuj X w polu \"Data realizacji od dnia\""), this), "CheckBoxXDataRealizacji");
    // Set before the signal is connected, so the call of PokazDate at the end of the constructor
    // is what first hides the date.
    CheckBoxXDataRealizacji->setChecked(true);
    LabelDataRealizacji = Nazwany(new QLabel(QStringLiteral("Data realizacji od dnia"), this), "LabelDataRealizacji");
    DateTimePickerDataRealizacji = Nazwany(new QDateEdit(QDate::currentDate(), this), "DateTimePickerDataRealizacji");
    DateTimePickerDataRealizacji->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    DateTimePickerDataRealizacji->setCalendarPopup(true);
    AdvComboBoxDziel = Nazwany(new QComboBox(this), "AdvComboBoxDziel");
    // The index itself is the result: 0 for no division, then 1 to 5 under the same numbers. A new
    // or moved entry would shift what ButtonZapiszClick stores.
    AdvComboBoxDziel->addItems({QStringLiteral("bez podziału"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4"), QStringLiteral("5")});
    AdvComboBoxUstawieniaWydruku = Nazwany(new QComboBox(this), "AdvComboBoxUstawieniaWydruku");
    AdvComboBoxUstawieniaWydruku->addItems(
        {QStringLiteral("Ustawienia #1"), QStringLiteral("Ustawienia #2"), QStringLiteral("Ustawienia #3")});
    CheckBoxcPelnaReceptaNIL = Nazwany(
        new QCheckBox(QStringLiteral("Drukuj całą receptę zgodną z zaleceniem NIL"), this), "CheckBoxcPelnaReceptaNIL");
    CheckBoxDrukuj = Nazwany(new QCheckBox(QStringLiteral("Pokaż podgląd recepty przed wydrukiem"), this), "CheckBoxDrukuj");
    CheckBoxChorobyPrzewlekle = Nazwany(new QCheckBox(QStringLiteral("Choroby przewlekłe"), this), "CheckBoxChorobyPrzewlekle");
    // Hidden, yet its state still goes into the result, so it counts as unticked unless code ticks
    // it.
    CheckBoxChorobyPrzewlekle->setVisible(false);
    ButtonZapisz = Nazwany(new QPushButton(QStringLiteral("Drukuj"), this), "ButtonZapisz");
    ButtonZapisz->setDefault(true);
    ButtonZamknij = Nazwany(new QPushButton(QStringLiteral("Zamknij"), this), "ButtonZamknij");

    auto* siatka = new QGridLayout;
    // The current grid row; it moves on with the last widget placed in a row, so a label and its
    // field share one number.
    int w = 0;
    auto etykieta = [this](const QString& tekst, QWidget* dla) {
        auto* l = new QLabel(tekst, this);
        l->setBuddy(dla);
        return l;
    };
    siatka->addWidget(etykieta(QStringLiteral("Oddział NFZ z danych pacjenta"), AdvEditOddzialNFZ), w, 0);
    siatka->addWidget(AdvEditOddzialNFZ, w++, 1);
    siatka->addWidget(etykieta(QStringLiteral("Oddział NFZ"), AdvEditDomyslnyOdzialNFZ), w, 0);
    siatka->addWidget(AdvEditDomyslnyOdzialNFZ, w, 1);
    siatka->addWidget(new QLabel(QStringLiteral("(gdy brak danych pacjenta)"), this), w++, 2);
    siatka->addWidget(etykieta(QStringLiteral("Kod uprawnień"), AdvComboBoxKodUprawnien), w, 0);
    siatka->addWidget(AdvComboBoxKodUprawnien, w++, 1);
    siatka->addWidget(etykieta(QStringLiteral("Ne dokumentu uprawnień"), AdvEditdokUprawnein), w, 0);
    siatka->addWidget(AdvEditdokUprawnein, w++, 1, 1, 2);
    siatka->addWidget(CheckBoxXDataRealizacji, w++, 0, 1, 3);
    siatka->addWidget(LabelDataRealizacji, w, 0);
    siatka->addWidget(DateTimePickerDataRealizacji, w++, 1);
    siatka->addWidget(etykieta(QStringLiteral("Liczba leków na jednej recepcie"), AdvComboBoxDziel), w, 0);
    siatka->addWidget(AdvComboBoxDziel, w++, 1);
    siatka->addWidget(etykieta(QStringLiteral("Ustawienia wydruku"), AdvComboBoxUstawieniaWydruku), w, 0);
    siatka->addWidget(AdvComboBoxUstawieniaWydruku, w++, 1);
    siatka->addWidget(CheckBoxcPelnaReceptaNIL, w++, 0, 1, 3);
    siatka->addWidget(CheckBoxDrukuj, w++, 0, 1, 3);
    siatka->addWidget(CheckBoxChorobyPrzewlekle, w++, 0, 1, 3);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(ButtonZapisz);
    przyciski->addWidget(ButtonZamknij);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(siatka);
    uklad->addStretch();
    uklad->addLayout(przyciski);

    connect(CheckBoxXDataRealizacji, &QCheckBox::toggled, this, [this] { PokazDate(); });
    connect(ButtonZapisz, &QPushButton::clicked, this, &TFormDrukuRecepte::ButtonZapiszClick);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::reject);
    PokazDate();
}

// The date and its label show only while the X is not to be printed in that field.
void TFormDrukuRecepte::PokazDate()
{
    const bool data = !CheckBoxXDataRealizacji->isChecked();
    LabelDataRealizacji->setVisible(data);
    DateTimePickerDataRealizacji->setVisible(data);
}

void TFormDrukuRecepte::UstawKodUprawnien(const QString& kod)
{
    // Remembered as well as shown, because FormActivate writes the box anew from ostatniKod_ and
    // would otherwise undo this call.
    ostatniKod_ = kod;
    AdvComboBoxKodUprawnien->setEditText(kod);
}

void TFormDrukuRecepte::UstawOddzialNFZ(const QString& oddzial)
{
    AdvEditOddzialNFZ->setText(oddzial);
}

QString TFormDrukuRecepte::DokumentUprawnien() const
{
    return AdvEditdokUprawnein->text();
}

void TFormDrukuRecepte::UstawDokumentUprawnien(const QString& tekst)
{
    AdvEditdokUprawnein->setText(tekst);
}

void TFormDrukuRecepte::FormActivate()
{
    // Filled only when empty, so a branch typed here earlier outlives the next showing. The boxes
    // below are overwritten from the settings each time.
    if (AdvEditDomyslnyOdzialNFZ->text().isEmpty())
        AdvEditDomyslnyOdzialNFZ->setText(Ust.OddzialNFZ);
    CheckBoxcPelnaReceptaNIL->setChecked(Ust.PelnaReceptaNIL);
    // A code typed in a showing that was then cancelled is dropped here, since only the print
    // button or UstawKodUprawnien changes ostatniKod_.
    AdvComboBoxKodUprawnien->setEditText(ostatniKod_);
    CheckBoxDrukuj->setChecked(Ust.RecpetaPodglad);
    PokazDate();
}

void TFormDrukuRecepte::ButtonZapiszClick()
{
    const QString oddzial = AdvEditOddzialNFZ->text();
    // The patient's own branch wins: with 07 there and 03 as the default the result is 07, and
    // with the patient's field empty it is 03.
    wynik_.OddzialNFZ = oddzial.isEmpty() ? AdvEditDomyslnyOdzialNFZ->text() : oddzial;
    Ust.RecpetaPodglad = CheckBoxDrukuj->isChecked();
    wynik_.KodUprawnien = AdvComboBoxKodUprawnien->currentText();
    ostatniKod_ = wynik_.KodUprawnien;
    wynik_.ChorobyPrzewlekle = CheckBoxChorobyPrzewlekle->isChecked();
    wynik_.XDataRealizacji = CheckBoxXDataRealizacji->isChecked();
    // Stored even when the X is chosen and the date is hidden, so a reader of the result has to
    // look at XDataRealizacji first.
    wynik_.DataRealizacji = mir::DataCzasScienny(DateTimePickerDataRealizacji->date());
    // A box with nothing selected has index -1, which becomes 0, no division.
    wynik_.Dziel = std::max(0, AdvComboBoxDziel->currentIndex());
    // Layouts are numbered from 1: the second entry has index 1 and gives 2, and no selection
    // gives 1.
    wynik_.Uklad = std::max(0, AdvComboBoxUstawieniaWydruku->currentIndex()) + 1;
    Ust.PelnaReceptaNIL = CheckBoxcPelnaReceptaNIL->isChecked();
    // Comes last, because it ends exec in ShowModal and the caller may then read the result at
    // once.
    accept();
}

int TFormDrukuRecepte::ShowModal()
{
    // Has to run before exec, so that the window opens with the current settings. The 1 returned
    // means that the print button was used, 0 any other closing.
    FormActivate();
    return exec() == QDialog::Accepted ? 1 : 0;
}

#include "moc_TFormDrukuRecepte.cpp"
