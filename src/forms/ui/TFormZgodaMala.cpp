// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/TFormZgodaMala.h"

#include <QtCore/QDate>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"
#include "forms/ui/TFormSkierowanie.h"

using namespace medycyna;

// Builds the dialog for a consent to a procedure and collects its texts. The consent and the
// declaration can be typed, taken from a template through WstawSzablon, or both set at once by
// Button2Click from two hidden memos that hold the default wording. Acceptance goes through
// ButtonZapiszClick, which copies the values and, when asked to, closes the dialog. DodajDoWpisu
// adds the two ids, which have no controls, and makes the acceptance callable through the entry.
TFormZgodaMala::TFormZgodaMala(QWidget* parent) : OknoDokumentuLekarskiego(parent)
{
    setObjectName(QStringLiteral("FormZgodaMala"));
    setWindowTitle(QStringLiteral("Zgoda na zabieg"));
    auto* glowny = new QVBoxLayout(this);
    auto* grupa = Nazwany(new QGroupBox(QStringLiteral("  Dane pacjenta  "), this), "GroupBoxPacjent");
    auto* g = new QGridLayout(grupa);
    AdvEditPacjentPacjentNazwa = Edycja("AdvEditPacjentPacjentNazwa");
    AdvEditPacjentPESEL = Edycja("AdvEditPacjentPESEL");
    AdvEditPacjentPacjentAdres = Edycja("AdvEditPacjentPacjentAdres");
    AdvEditNazwaTELEFON = Edycja("AdvEditNazwaTELEFON");
    g->addWidget(ZPodpisem(QStringLiteral("Imię i nazwisko"), AdvEditPacjentPacjentNazwa), 0, 0);
    g->addWidget(ZPodpisem(QStringLiteral("PESEL"), AdvEditPacjentPESEL), 0, 1);
    g->addWidget(ZPodpisem(QStringLiteral("Adres zamieszkania"), AdvEditPacjentPacjentAdres), 1, 0);
    g->addWidget(ZPodpisem(QStringLiteral("Telefon"), AdvEditNazwaTELEFON), 1, 1);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 1);
    glowny->addWidget(grupa);

    MemoRozpoznanie = Memo("MemoRozpoznanie", 60);
    MemoZgoda = Memo("MemoZgoda", 80);
    MemoOswiadczenie = Memo("MemoOswiadczenie", 80);
    SpeedButton5 = skierowania::PrzyciskSlownika("SpeedButton5");
    SpeedButton5->setToolTip(QStringLiteral("Słownik rozpoznań"));
    SpeedButton1 = skierowania::PrzyciskSlownika("SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("Szablony zgód"));
    SpeedButton2 = skierowania::PrzyciskSlownika("SpeedButton2");
    SpeedButton2->setToolTip(QStringLiteral("Szablony zgód"));
    glowny->addWidget(Etykieta(QStringLiteral("Rozpoznanie")));
    glowny->addWidget(skierowania::ZPrzyciskiem(MemoRozpoznanie, SpeedButton5));
    glowny->addWidget(Etykieta(QStringLiteral("Zgoda na zabieg")));
    glowny->addWidget(skierowania::ZPrzyciskiem(MemoZgoda, SpeedButton1));
    glowny->addWidget(Etykieta(QStringLiteral("Oświadczenie")));
    glowny->addWidget(skierowania::ZPrzyciskiem(MemoOswiadczenie, SpeedButton2));

    auto* dol = new QHBoxLayout;
    DateTimePickerData = Nazwany(new QDateEdit(QDate::currentDate()), "DateTimePickerData");
    DateTimePickerData->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    DateTimePickerData->setCalendarPopup(true);
    dol->addWidget(ZPodpisem(QStringLiteral("Data"), DateTimePickerData));
    dol->addStretch(1);
    Button2 = Nazwany(new QPushButton(QStringLiteral("Treść domyślna")), "Button2");
    // Without this, Enter pressed in a field of the dialog could trigger the button and overwrite
    // both texts.
    Button2->setAutoDefault(false);
    dol->addWidget(Button2, 0, Qt::AlignBottom);
    glowny->addLayout(dol);

    // The default texts, kept in the dialog out of sight.
    Memo1 = Memo("Memo1");
    Memo1->setPlainText(QStringLiteral("Wyrażam zgodę na zabieg i oświadczam, że zostałem/am poinformowany/a o \n"
                                       "technice zabiegu i możliwych powikłaniach."));
    Memo2 = Memo("Memo2");
    Memo2->setPlainText(QStringLiteral("Niniejszym oświadczam, że zostałem/am poinformowany/a o szczepieniu przeciw \n"
                                       "żółtaczce i nie jestem zaszczepiony/a.\n"
                                       "Nie wyrażam zgody na szczepienie."));
    // The two memos are placed in no layout, which would otherwise have given them a parent.
    // Setting it here makes the dialog own them, and the explicit hide() keeps them out of sight
    // when the dialog is shown.
    for (QPlainTextEdit* m : {Memo1, Memo2}) {
        m->setParent(this);
        m->hide();
    }

    glowny->addStretch(1);
    // The button row passes true, so accepting here both copies and closes.
    glowny->addWidget(skierowania::UtworzPrzyciski(this, [this] { ButtonZapiszClick(true); }));
    resize(600, 560);

    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

TFormZgodaMala::~TFormZgodaMala() = default;

void TFormZgodaMala::ButtonZapiszClick(bool zNadawca)
{
    // Copying happens in either case. With false the dialog stays open and its result is left
    // alone, so a caller can refresh the copied values without ending the dialog.
    KopiujWartosci();
    if (zNadawca)
        done(mrOk);
}

void TFormZgodaMala::Button2Click()
{
    // Replaces whatever was typed in both memos, without asking; the diagnosis is left as it is.
    // Memo1 belongs to the consent and Memo2 to the declaration, so the pairs must not be swapped.
    MemoZgoda->setPlainText(Memo1->toPlainText());
    MemoOswiadczenie->setPlainText(Memo2->toPlainText());
}

// Both template buttons use the same chooser and differ only in the memo that receives the text.
void TFormZgodaMala::SpeedButton1Click() { WstawSzablon(MemoZgoda); }

void TFormZgodaMala::SpeedButton2Click() { WstawSzablon(MemoOswiadczenie); }

void TFormZgodaMala::SpeedButton5Click() { dokumenty::WstawLinieICD10(MemoRozpoznanie); }

void TFormZgodaMala::WstawSzablon(QPlainTextEdit* memo)
{
    // The visit services must be registered before a template button is used, because the pointer
    // is dereferenced straight away.
    UslugiWizyt* wizyty = RejestrUslug().wizyty;
    uslugi::TFormSzablonyOpisow& s = wizyty->FormSzablonyOpisow();
    // The template window is obtained by reference and not created here, so it is prepared before
    // each showing.
    s.Przygotuj(-1, true, true, false, false, false, false);
    // Only mrYes counts as a choice; closing the window in any other way leaves the memo
    // unchanged.
    if (s.ShowModal() != uslugi::TFormSzablonyOpisow::mrYes)
        return;
    // "Wybierz" on an empty list chooses nothing; the typed text stays rather than being wiped.
    const SzablonOpisu wybrany = s.WybranySzablon();
    // An id of -1 marks "no template chosen". Any other id replaces the whole text of the memo,
    // even when the template's own text is empty.
    if (wybrany.IDSZABLON != -1)
        memo->setPlainText(wybrany.TRESC);
}

void TFormZgodaMala::DodajDoWpisu(FormularzWpisuOkna& wpis)
{
    // Each id is registered as a writer and a reader that work on the member directly, so the
    // entry sees its current value and not one taken at registration.
    wpis.DodajZnacznik(
        QStringLiteral("IdPacjenta"), [this](const QVariant& v) { IdPacjenta = v.toInt(); },
        [this] { return QVariant(IdPacjenta); });
    wpis.DodajZnacznik(
        QStringLiteral("IdWizyty"), [this](const QVariant& v) { IdWizyty = v.toInt(); },
        [this] { return QVariant(IdWizyty); });
    wpis.DodajOperacje(QStringLiteral("ButtonZapiszClick"), [this](const QVariantList& a) {
        // A call without arguments counts as true and so acts like the button: copy, then close.
        // Passing false only copies. The operation has no result, hence the empty QVariant.
        ButtonZapiszClick(a.value(0, true).toBool());
        return QVariant();
    });
}

#include "moc_TFormZgodaMala.cpp"
