// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/TFormZaswiadczenieLekarskie.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"
#include "forms/ui/TFormSkierowanie.h"

using namespace medycyna;

// Lays out a medical certificate dialog and passes its values on when the user accepts. The
// constructor creates the patient's fields and three memos, gives ButtonZapiszClick to the shared
// button row and ties the dictionary button to SpeedButton2Click. Accepting copies the values
// first and closes with mrOk second. IdStanowiska has no control on the form, so DodajDoWpisu
// registers it with the entry separately.
TFormZaswiadczenieLekarskie::TFormZaswiadczenieLekarskie(QWidget* parent) : OknoDokumentuLekarskiego(parent)
{
    setObjectName(QStringLiteral("FormZaswiadczenieLekarskie"));
    setWindowTitle(QStringLiteral("Zaświadczenie lekarskie"));
    auto* glowny = new QVBoxLayout(this);

    auto* grupa = Nazwany(new QGroupBox(QStringLiteral("  Dane pacjenta  "), this), "GroupBoxPacjent");
    auto* g = new QGridLayout(grupa);
    AdvEditPacjentPacjentNazwa = Edycja("AdvEditPacjentPacjentNazwa");
    AdvEditPacjentPacjentDataUr = Edycja("AdvEditPacjentPacjentDataUr");
    AdvEditPacjentPacjentAdres = Edycja("AdvEditPacjentPacjentAdres");
    AdvEditPESEL = Edycja("AdvEditPESEL");
    AdvEditNazwaDokumentuTozsamosci = Edycja("AdvEditNazwaDokumentuTozsamosci");
    g->addWidget(ZPodpisem(QStringLiteral("Nazwisko i imię"), AdvEditPacjentPacjentNazwa), 0, 0, 1, 2);
    g->addWidget(ZPodpisem(QStringLiteral("Data urodzenia"), AdvEditPacjentPacjentDataUr), 0, 2);
    g->addWidget(ZPodpisem(QStringLiteral("Adres zamieszkania"), AdvEditPacjentPacjentAdres), 1, 0, 1, 2);
    g->addWidget(ZPodpisem(QStringLiteral("Numer PESEL"), AdvEditPESEL), 1, 2);
    g->addWidget(ZPodpisem(QStringLiteral("Nazwa i nr dowodu tożsamości *)"), AdvEditNazwaDokumentuTozsamosci), 2, 0,
                 1, 2);
    auto* uwaga = Nazwany(new QLabel(QStringLiteral("* wypełnić  tylko w przypadkach uzasadnionych")), "LabelUwaga");
    g->addWidget(uwaga, 3, 0, 1, 3);
    // The stretches add up to 4: fields spanning columns 0 and 1 get 3 parts of the spare width,
    // while the date of birth and PESEL in column 2 get 1.
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    glowny->addWidget(grupa);

    MemoRozpoznanie = Memo("MemoRozpoznanie", 70);
    MemoHistoriaHoroby = Memo("MemoHistoriaHoroby", 90);
    MemoCel = Memo("MemoCel", 70);
    SpeedButton2 = skierowania::PrzyciskSlownika("SpeedButton2");
    SpeedButton2->setToolTip(QStringLiteral("Cel wydania zaświadczenia"));
    glowny->addWidget(Etykieta(QStringLiteral("Rozpoznanie")));
    glowny->addWidget(MemoRozpoznanie);
    glowny->addWidget(Etykieta(QStringLiteral("Historia choroby")));
    glowny->addWidget(MemoHistoriaHoroby);
    glowny->addWidget(Etykieta(QStringLiteral("Cel wydania zaświadczenia")));
    // The memo and its button go in as one composite widget, so both must exist before this line.
    glowny->addWidget(skierowania::ZPrzyciskiem(MemoCel, SpeedButton2));
    glowny->addStretch(1);
    glowny->addWidget(skierowania::UtworzPrzyciski(this, [this] { ButtonZapiszClick(); }));
    resize(600, 560);

    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    dokumenty::PodwojneKlikniecie(MemoCel, SpeedButton2);
}

TFormZaswiadczenieLekarskie::~TFormZaswiadczenieLekarskie() = default;

void TFormZaswiadczenieLekarskie::ButtonZapiszClick()
{
    // The copy has to come before done(), which closes the dialog and lets the opener carry on.
    KopiujWartosci();
    done(mrOk);
}

void TFormZaswiadczenieLekarskie::SpeedButton2Click()
{
    skierowania::WstawZeSlownika(QStringLiteral("ZL_CEL"), QStringLiteral("Cel wydania zaświadczenia"), MemoCel);
}

void TFormZaswiadczenieLekarskie::DodajDoWpisu(FormularzWpisuOkna& wpis)
{
    // The entry writes and reads the number through this pair of lambdas. Both hold `this`, so
    // they must not be called once the dialog is gone. A value that is not a number arrives as 0,
    // not as the initial -1.
    wpis.DodajZnacznik(
        QStringLiteral("Stanowisko"), [this](const QVariant& v) { IdStanowiska = v.toInt(); },
        [this] { return QVariant(IdStanowiska); });
}

#include "moc_TFormZaswiadczenieLekarskie.cpp"
