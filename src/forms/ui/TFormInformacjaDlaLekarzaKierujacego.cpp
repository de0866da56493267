// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/TFormInformacjaDlaLekarzaKierujacego.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "forms/HistoriaFormularza.h"
#include "forms/WyborICD10.h"
#include "forms/ui/FormularzWpisuOkna.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"
#include "forms/ui/TFormSkierowanie.h"

using namespace medycyna;

namespace {

// Position of "wydano skierowanie na hospitalizację" in the `wytyczne` list that the constructor
// fills, counted from 0. wytyczneChange() and ButtonZapiszClick() both compare with it, so
// reordering that list, or adding an entry before the third, means changing this number as well.
constexpr int kSkierowanieNaHospitalizacje = 2;

// Made anew for each use from the same two names: the constructor reads the specialties through it
// and ButtonZapiszClick() writes them back. Both ends have to use the same pair, or a saved
// specialty would not return when the dialog is next created.
mir::HistoriaFormularza ListaSpecjalnosci()
{
    return mir::HistoriaFormularza(QStringLiteral("FormInformacjaDlaLekarzaKierujacego"), QStringLiteral("Specjalnosc"));
}

QLabel* Podpis(const QString& tekst, QWidget* pole)
{
    auto* l = new QLabel(tekst);
    l->setBuddy(pole);
    return l;
}

}  // namespace

TFormInformacjaDlaLekarzaKierujacego::TFormInformacjaDlaLekarzaKierujacego(QWidget* parent) : OknoDokumentuLekarskiego(parent)
{
    setObjectName(QStringLiteral("FormInformacjaDlaLekarzaKierujacego"));
    setWindowTitle(QStringLiteral("Informacja dla lekarza kierującego"));
    auto* glowny = new QVBoxLayout(this);

    auto* grupa = Nazwany(new QGroupBox(QStringLiteral(" Dane świadczeniobiorcy "), this), "GroupBoxPacjent");
    auto* gp = new QGridLayout(grupa);
    AdvEditPacjentPacjentNazwa = Edycja("AdvEditPacjentPacjentNazwa");
    AdvEditPacjentPacjentImie = Edycja("AdvEditPacjentPacjentImie");
    AdvEditPacjentPESEL = Edycja("AdvEditPacjentPESEL");
    gp->addWidget(ZPodpisem(QStringLiteral("Nazwisko"), AdvEditPacjentPacjentNazwa), 0, 0);
    gp->addWidget(ZPodpisem(QStringLiteral("Imię"), AdvEditPacjentPacjentImie), 0, 1);
    gp->addWidget(ZPodpisem(QStringLiteral("PESEL"), AdvEditPacjentPESEL), 0, 2);
    glowny->addWidget(grupa);

    MemoRozpoznanieKod = Edycja("MemoRozpoznanieKod");
    SpeedButton5 = skierowania::PrzyciskSlownika("SpeedButton5");
    SpeedButton5->setToolTip(QStringLiteral("Słownik rozpoznań"));
    glowny->addWidget(Podpis(QStringLiteral("Ostateczne rozpoznanie (wg ICD-10)"), MemoRozpoznanieKod));
    glowny->addWidget(skierowania::ZPrzyciskiem(MemoRozpoznanieKod, SpeedButton5));

    MemoOpis = Memo("MemoOpis", 70);
    auto* opis = new QHBoxLayout;
    opis->addWidget(Podpis(QStringLiteral("Opis udzielonego świadczenia"), MemoOpis));
    opis->addWidget(new QLabel(QStringLiteral(" (obejmuje wykonane badania)")));
    opis->addStretch(1);
    glowny->addLayout(opis);
    glowny->addWidget(MemoOpis);

    wytyczne = Lista("wytyczne", {QStringLiteral("wymaga dalszego leczenia w poradni specjalistycznej"),
                                  QStringLiteral("nie wymaga aktualnie leczenia w poradni specjalistycznej "),
                                  QStringLiteral("wydano skierowanie na hospitalizację")});
    // Filling an empty combo box selects its first entry, so the selection is cleared:
    // ButtonZapiszClick() relies on index -1 to tell that no guideline has been chosen yet.
    wytyczne->setCurrentIndex(-1);
    glowny->addWidget(Podpis(QStringLiteral("Wytyczne dotyczące dalszego postępowania medycznego:"), wytyczne));
    auto* wybor = new QHBoxLayout;
    wybor->addWidget(wytyczne, 2);
    Specjalnosc = Nazwany(new QComboBox, "Specjalnosc");
    Specjalnosc->setProperty("vclClass", QStringLiteral("TComboBox"));
    Specjalnosc->setEditable(true);
    // Enter does not turn typed text into an entry; ButtonZapiszClick() does that, so the
    // drop-down and the stored list grow together.
    Specjalnosc->setInsertPolicy(QComboBox::NoInsert);
    LabelSpecjalnosc = Nazwany(Podpis(QStringLiteral("Specjalność"), Specjalnosc), "LabelSpecjalnosc");
    wybor->addWidget(LabelSpecjalnosc);
    wybor->addWidget(Specjalnosc, 1);
    glowny->addLayout(wybor);

    glowny->addWidget(new QLabel(QStringLiteral("Wskazówki dla lekarza kierującego:")));
    diagnostyka = Memo("diagnostyka", 46);
    farmakoterapia = Memo("farmakoterapia", 46);
    inne = Memo("inne", 46);
    glowny->addWidget(ZPodpisem(QStringLiteral("1. w zakresie diagnostyki"), diagnostyka));
    glowny->addWidget(ZPodpisem(QStringLiteral("2. w zakresie farmakoterapii"), farmakoterapia));
    glowny->addWidget(ZPodpisem(QStringLiteral("3. inne"), inne));

    CheckBoxDwieKopie = Pole("CheckBoxDwieKopie", QStringLiteral("Drukuj dwie kopie na jednej kartce A4"));
    CheckBoxDwieKopie->setChecked(true);
    glowny->addWidget(CheckBoxDwieKopie);
    glowny->addStretch(1);

    glowny->addWidget(skierowania::UtworzPrzyciski(this, [this] { ButtonZapiszClick(); }));
    resize(660, 640);

    // A list that cannot be read starts empty.
    Specjalnosc->addItems(ListaSpecjalnosci().Wczytaj());
    // Adding the stored entries to the empty combo box selects the first of them; without this
    // line an old specialty would already stand in the field and satisfy the check for an empty
    // one.
    Specjalnosc->setCurrentIndex(-1);
    // Called directly, because wytyczneChange() would show the field at this point: index -1 is
    // not 2.
    UstawWidocznoscSpecjalnosci(false);

    connect(wytyczne, &QComboBox::currentIndexChanged, this, [this] { wytyczneChange(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
}

TFormInformacjaDlaLekarzaKierujacego::~TFormInformacjaDlaLekarzaKierujacego() = default;

void TFormInformacjaDlaLekarzaKierujacego::UstawWidocznoscSpecjalnosci(bool widoczna)
{
    Specjalnosc->setVisible(widoczna);
    LabelSpecjalnosc->setVisible(widoczna);
}

void TFormInformacjaDlaLekarzaKierujacego::wytyczneChange()
{
    // Indexes 0 and 1 show the specialty, 2 hides it. Hiding keeps the text, so it is there again
    // if the guideline is changed back.
    UstawWidocznoscSpecjalnosci(wytyczne->currentIndex() != kSkierowanieNaHospitalizacje);
}

void TFormInformacjaDlaLekarzaKierujacego::ButtonZapiszClick()
{
    mir::PytaniaIKomunikaty& k = mir::KomunikatyLubOkienne(Komunikaty);
    if (MemoRozpoznanieKod->text().isEmpty()) {
        k.Pokaz(QStringLiteral("Wypełnij pole [Ostateczne rozpoznanie]!"));
        return;
    }
    const int wybor = wytyczne->currentIndex();
    if (wybor < 0) {
        k.Pokaz(QStringLiteral("Wybierz sposób dalszego postępowania!"));
        return;
    }
    // With a hospital referral the specialty is hidden, so it is neither required nor added to the
    // list, even when text was typed into it earlier.
    if (wybor != kSkierowanieNaHospitalizacje) {
        if (Specjalnosc->currentText().isEmpty()) {
            k.Pokaz(QStringLiteral("Wypełnij pole [Specjalność]!"));
            return;
        }
        QStringList lista;
        for (int i = 0; i < Specjalnosc->count(); ++i)
            lista << Specjalnosc->itemText(i);
        // `lista` is a working copy of the drop-down. Only when DodajDoHistorii() returns true is
        // its last entry added to the combo box and the whole list written; otherwise both stay
        // untouched.
        if (mir::DodajDoHistorii(lista, Specjalnosc->currentText())) {
            // The first entry added to an empty combo box becomes the current one and replaces the
            // edit text, so the typed text is set aside and put back afterwards.
            const QString tekst = Specjalnosc->currentText();
            Specjalnosc->addItem(lista.last());
            Specjalnosc->setEditText(tekst);
            // Kept at once, so a crash later never loses the new entry; a list that cannot be written
            // stays as it was.
            ListaSpecjalnosci().Zapisz(lista);
        }
    }
    // Reached only after the checks have passed, and before done() ends the dialog; a refused
    // attempt copies nothing.
    KopiujWartosci();
    done(mrOk);
}

void TFormInformacjaDlaLekarzaKierujacego::SpeedButton5Click()
{
    dokumenty::WstawKodyICD10(MemoRozpoznanieKod);
}

void TFormInformacjaDlaLekarzaKierujacego::DodajDoWpisu(FormularzWpisuOkna& wpis)
{
    // The visibility is registered with a setter and a getter of its own, as it is not the content
    // of a control. The getter asks isHidden() because isVisible() is also false while the window
    // itself is not shown, whereas isHidden() gives what UstawWidocznoscSpecjalnosci() last set.
    wpis.DodajZnacznik(
        QStringLiteral("SpecjalnoscWidoczna"), [this](const QVariant& v) { UstawWidocznoscSpecjalnosci(v.toBool()); },
        [this] { return QVariant(!Specjalnosc->isHidden()); });
}

#include "moc_TFormInformacjaDlaLekarzaKierujacego.cpp"
