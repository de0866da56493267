/*
 * Collects the settings of a schedule printout and keeps the chosen days in step with two
 * dependent lists. The owner sets PierwszyDzien and LiczbaDni, and the first showing fills both
 * lists from them through FormActivate. Choosing a start day rebuilds the end list from that day
 * on, so the end can't precede the start. IndeksOd, DataOd and DataDo hold the resulting range,
 * while the other settings are read from the controls themselves. Nothing is printed here: the
 * dialog only ends as accepted or rejected.
 */
#include "calendar/ui/TFormUstawieniaWydruku.h"

#include <QtGui/QIntValidator>
#include <QtGui/QShowEvent>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "calendar/PoleceniaKalendarza.h"

namespace {

// The validator limits typing to 0..999, yet an empty field can still be left, since QIntValidator
// treats it as unfinished rather than wrong. Whoever reads a margin has to expect empty text.
QLineEdit* Margines(QWidget* rodzic, const char* nazwa, int wartosc)
{
    auto* e = new QLineEdit(QString::number(wartosc), rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setValidator(new QIntValidator(0, 999, e));
    e->setMaximumWidth(60);
    return e;
}

}  // namespace

TFormUstawieniaWydruku::TFormUstawieniaWydruku(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormUstawieniaWydruku"));
    setWindowTitle(QStringLiteral("Ustawienia wydruku"));
    auto* pion = new QVBoxLayout(this);

    auto* zakres = new QFormLayout;
    // Both day lists stay empty here, because the range isn't known until the owner has set it;
    // FormActivate fills them.
    ComboBoxOd = new QComboBox(this);
    ComboBoxOd->setObjectName(QStringLiteral("ComboBoxOd"));
    ComboBoxDo = new QComboBox(this);
    ComboBoxDo->setObjectName(QStringLiteral("ComboBoxDo"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("poziomy"), QStringLiteral("pionowy")});
    // Index 0 is landscape and 1 portrait, so portrait is preselected; reordering the items
    // changes what the index means.
    ComboBox1->setCurrentIndex(1);
    // Reserves room for 22 characters, as the lists have no texts yet to take a width from.
    for (QComboBox* c : {ComboBoxOd, ComboBoxDo})
        c->setMinimumContentsLength(22);
    zakres->addRow(QStringLiteral("Data od"), ComboBoxOd);
    zakres->addRow(QStringLiteral("Data do"), ComboBoxDo);
    zakres->addRow(QStringLiteral("Układ wydruku"), ComboBox1);
    pion->addLayout(zakres);

    auto* marginesy = new QGroupBox(QStringLiteral("Marginesy"), this);
    auto* siatka = new QGridLayout(marginesy);
    AdvEditMarginesLewy = Margines(marginesy, "AdvEditMarginesLewy", 20);
    AdvEditMarginesPrawy = Margines(marginesy, "AdvEditMarginesPrawy", 20);
    AdvEditMarginesGorny = Margines(marginesy, "AdvEditMarginesGorny", 30);
    AdvEditMarginesDolny = Margines(marginesy, "AdvEditMarginesDolny", 60);
    siatka->addWidget(new QLabel(QStringLiteral("Lewy"), marginesy), 0, 0);
    siatka->addWidget(AdvEditMarginesLewy, 0, 1);
    siatka->addWidget(new QLabel(QStringLiteral("Prawy"), marginesy), 0, 2);
    siatka->addWidget(AdvEditMarginesPrawy, 0, 3);
    siatka->addWidget(new QLabel(QStringLiteral("Górny"), marginesy), 1, 0);
    siatka->addWidget(AdvEditMarginesGorny, 1, 1);
    siatka->addWidget(new QLabel(QStringLiteral("Dolny"), marginesy), 1, 2);
    siatka->addWidget(AdvEditMarginesDolny, 1, 3);
    pion->addWidget(marginesy);

    auto* tytul = new QFormLayout;
    AdvEditTytul = new QLineEdit(this);
    AdvEditTytul->setObjectName(QStringLiteral("AdvEditTytul"));
    tytul->addRow(QStringLiteral("Tytuł"), AdvEditTytul);
    pion->addLayout(tytul);

    CheckBoxBezKolorow = new QCheckBox(QStringLiteral("Pomiń kolory rezerwacji"), this);
    CheckBoxBezKolorow->setObjectName(QStringLiteral("CheckBoxBezKolorow"));
    CheckBoxEkonomiczny =
        new QCheckBox(QStringLiteral("Druk ekonomiczny {tło białe, aktywne godziny szare}"), this);
    CheckBoxEkonomiczny->setObjectName(QStringLiteral("CheckBoxEkonomiczny"));
    CheckBoxTylkoDni = new QCheckBox(QStringLiteral("Nie pokazuj dat. Pokaż tylko nazwy dni"), this);
    CheckBoxTylkoDni->setObjectName(QStringLiteral("CheckBoxTylkoDni"));
    for (QCheckBox* c : {CheckBoxBezKolorow, CheckBoxEkonomiczny, CheckBoxTylkoDni})
        pion->addWidget(c);

    auto* przyciski = new QHBoxLayout;
    SpeedButton1 = new QPushButton(QStringLiteral("Ustawienia drukarki"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    ButtonZamknij->setObjectName(QStringLiteral("ButtonZamknij"));
    ButtonZamknij->setAutoDefault(false);
    ButtonDrukuj = new QPushButton(QStringLiteral("Drukuj"), this);
    ButtonDrukuj->setObjectName(QStringLiteral("ButtonDrukuj"));
    // Enter means "Drukuj"; the other two buttons have auto-default off so that they don't take
    // over that role when focused.
    ButtonDrukuj->setDefault(true);
    przyciski->addWidget(SpeedButton1);
    przyciski->addStretch(1);
    przyciski->addWidget(ButtonDrukuj);
    przyciski->addWidget(ButtonZamknij);
    pion->addLayout(przyciski);

    // activated reports choices by the user only. The setCurrentIndex calls in the handlers and in
    // FormActivate therefore don't start these slots again.
    connect(ComboBoxOd, qOverload<int>(&QComboBox::activated), this, &TFormUstawieniaWydruku::ComboBoxOdChange);
    connect(ComboBoxDo, qOverload<int>(&QComboBox::activated), this, &TFormUstawieniaWydruku::ComboBoxDoChange);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFormUstawieniaWydruku::SpeedButton1Click);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonDrukuj, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here, where QPrinter is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
TFormUstawieniaWydruku::~TFormUstawieniaWydruku() = default;

void TFormUstawieniaWydruku::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous event comes from the window system, such as restoring a minimised window, and
    // is no new opening of the dialog.
    if (!e->spontaneous())
        FormActivate();
}

void TFormUstawieniaWydruku::FormActivate()
{
    // Filled once, so a later showing keeps the user's choice. A changed PierwszyDzien or
    // LiczbaDni reaches the lists only if Wypelnione is set back to false.
    if (Wypelnione)
        return;
    Wypelnione = true;
    const QStringList dni = mir::DniWydruku(PierwszyDzien, LiczbaDni);
    ComboBoxOd->clear();
    ComboBoxOd->addItems(dni);
    ComboBoxDo->clear();
    ComboBoxDo->addItems(dni);
    // Starts with the whole range selected; with no days both indexes are -1 and both dates fall
    // back to PierwszyDzien.
    ComboBoxOd->setCurrentIndex(dni.isEmpty() ? -1 : 0);
    ComboBoxDo->setCurrentIndex(int(dni.size()) - 1);
    IndeksOd = 0;
    DataOd = PierwszyDzien;
    DataDo = PierwszyDzien.addDays(IndeksOd + std::max(0, ComboBoxDo->currentIndex()));
}

void TFormUstawieniaWydruku::ComboBoxOdChange()
{
    // The end list now begins at the start day, so its indexes count from there, and the end jumps
    // to the last day, dropping an earlier choice. With 3 June as the first of 7 days, picking
    // index 2 gives DataOd 5 June and 5 entries; the last, index 4, gives DataDo 3 June + 2 + 4 =
    // 9 June.
    IndeksOd = std::max(0, ComboBoxOd->currentIndex());
    ComboBoxDo->clear();
    ComboBoxDo->addItems(mir::DniWydruku(PierwszyDzien.addDays(IndeksOd), LiczbaDni - IndeksOd));
    ComboBoxDo->setCurrentIndex(ComboBoxDo->count() - 1);
    DataOd = PierwszyDzien.addDays(IndeksOd);
    DataDo = PierwszyDzien.addDays(IndeksOd + std::max(0, ComboBoxDo->currentIndex()));
}

void TFormUstawieniaWydruku::ComboBoxDoChange()
{
    // The index is relative to the start day, hence the added IndeksOd; max turns the -1 of an
    // empty list into 0.
    DataDo = PierwszyDzien.addDays(IndeksOd + std::max(0, ComboBoxDo->currentIndex()));
}

QPrinter& TFormUstawieniaWydruku::Drukarka()
{
    // Created on first use and then kept, so settings made in the set-up dialog are still there
    // when the owner asks for the printer. The form owns it, and the reference is valid only as
    // long as the form lives.
    if (!m_drukarka)
        m_drukarka = std::make_unique<QPrinter>();
    return *m_drukarka;
}

void TFormUstawieniaWydruku::SpeedButton1Click()
{
    // The dialog works on the form's own printer, so its exec() result isn't needed here and no
    // print job is started.
    QPrintDialog dialog(&Drukarka(), this);
    dialog.exec();
}

#include "moc_TFormUstawieniaWydruku.cpp"
