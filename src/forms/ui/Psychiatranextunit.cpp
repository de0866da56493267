/*
 * Runs two interviews in one form, with Tryb choosing between them. The constructor builds the
 * pages of both, in the order of the Strona indexes, and PrzygotujFormularz then sets the mode,
 * empties the answers and opens that mode's first page. Tick boxes and radio buttons decide which
 * detail groups show, and WarunkiStrony demands details when the answer that calls for them is
 * given. Buduj passes the finished interview to the print that fits the mode.
 */
#include "forms/ui/Psychiatranextunit.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/uslugi/UslugiWydrukow.h"

using namespace psychiatria;

// The order of the calls matters. Page indexes follow the order in which pages are added, so the
// follow-up pages come first (0 and 1) and the psychological ones after them (2 to 5). OdswiezajPo
// and PrzygotujFormularz use pointers that the two builders set, so they have to come later.
TFormPsychiatraNext::TFormPsychiatraNext(QWidget* parent) : KreatorPsychiatryczny(parent)
{
    setObjectName(QStringLiteral("FormPsychiatraNext"));
    ZbudujKolejnaWizyte();
    ZbudujPsychologie();
    OdswiezajPo({CheckBoxDzoalaniaNiepozadaneZane, CheckBoxDzoalaniaNiepozadaneNieZane,
                 Podsumowanie.CheckBoxMysliSamobojcze, CheckBoxPsychPomocTerapetyczna, CheckBoxPsychoSamobojstwo,
                 RadioButtonPsychoKontraktTak, RadioButtonPsychoKontraktNie});
    PrzygotujFormularz(1);
}

// Adds page kPrzyczyna and then, through Podsumowanie, page kPod. A new page put before or between
// them would shift the indexes that WarunkiStrony, OdswiezKrok and OstatniaStrona test.
void TFormPsychiatraNext::ZbudujKolejnaWizyte()
{
    auto* s = DodajStrone(QStringLiteral("TabSheetPrzyczyna"));
    MemoSamopoczucie = Memo("MemoSamopoczucie", 110);
    Dodaj(s, QStringLiteral("Ogólne samopoczucie Pacjenta"), MemoSamopoczucie);
    CheckBoxDzoalaniaNiepozadaneZane = Zaznaczenie("CheckBoxDzoalaniaNiepozadaneZane", QStringLiteral("Tak"));
    Dodaj(s,
          QStringLiteral("Czy pojawiły się działania niepożądane, o których Pacjent był uprzedzony podczas poprzedniej wizyty"),
          CheckBoxDzoalaniaNiepozadaneZane);
    // The tick box stays outside the group, on the page itself, so that it can still be reached
    // while OdswiezWidocznosc hides the group.
    GroupBoxDzialaniaNieporzadaneZnane = Grupa("GroupBoxDzialaniaNieporzadaneZnane");
    auto* znane = new QVBoxLayout(GroupBoxDzialaniaNieporzadaneZnane);
    MemoDzialaniaZnane = Memo("MemoDzialaniaZnane", 70);
    Dodaj(znane, QStringLiteral("Jakie"), MemoDzialaniaZnane);
    s->addWidget(GroupBoxDzialaniaNieporzadaneZnane);
    CheckBoxDzoalaniaNiepozadaneNieZane = Zaznaczenie("CheckBoxDzoalaniaNiepozadaneNieZane", QStringLiteral("Tak"));
    Dodaj(s,
          QStringLiteral("Czy pojawiły się inne działania niepożądane, o których Pacjent nie był uprzedzony podczas "
                         "poprzedniej wizyty"),
          CheckBoxDzoalaniaNiepozadaneNieZane);
    GroupBoxDzialaniaNieporzadaneNieznane = Grupa("GroupBoxDzialaniaNieporzadaneNieznane");
    auto* nieznane = new QVBoxLayout(GroupBoxDzialaniaNieporzadaneNieznane);
    MemoDzialaniaNieZnane = Memo("MemoDzialaniaNieZnane", 70);
    Dodaj(nieznane, QStringLiteral("Jakie"), MemoDzialaniaNieZnane);
    s->addWidget(GroupBoxDzialaniaNieporzadaneNieznane);
    s->addStretch();

    Podsumowanie.Zbuduj(PageControl1);
}

// Adds four pages in the order of their indexes: reason 2, earlier therapy 3, suicidal thoughts 4,
// summary with the contract 5. Widgets made here without a parent get one when they join the
// layout of a widget, which then also deletes them.
void TFormPsychiatraNext::ZbudujPsychologie()
{
    auto* powod = DodajStrone(QStringLiteral("TabSheetPsychologiaPowod"));
    MemoPsychPowod = Memo("MemoPsychPowod", 200);
    Dodaj(powod, QStringLiteral("Powód zgłoszenia się pacjenta na wizytę"), MemoPsychPowod);
    powod->addStretch();

    auto* wczesniej = DodajStrone(QStringLiteral("TabSheetPsychologiaWczesniejsze"));
    CheckBoxPsychPomocTerapetyczna = Zaznaczenie("CheckBoxPsychPomocTerapetyczna", QStringLiteral("Tak"));
    Dodaj(wczesniej, QStringLiteral("Czy pacjent korzystał wcześniej z pomocy psychoterapeuty?"),
          CheckBoxPsychPomocTerapetyczna);
    GroupBoxPsychPomocTerapetyczna = Grupa("GroupBoxPsychPomocTerapetyczna");
    auto* pomoc = new QVBoxLayout(GroupBoxPsychPomocTerapetyczna);
    AdvComboBoxPsychCzasTrwania = Lista("AdvComboBoxPsychCzasTrwania",
                                        {QStringLiteral("kilka wizyt"), QStringLiteral("do pół roku"),
                                         QStringLiteral("powyżej pół roku")});
    Dodaj(pomoc, QStringLiteral("Czas trwania"), AdvComboBoxPsychCzasTrwania);
    MemoPsychoTematy = Memo("MemoPsychoTematy", 110);
    Dodaj(pomoc,
          QStringLiteral("Obszar tematów, które były omawiane podczas terapii ( jeśli inne  niż obecne)"),
          MemoPsychoTematy);
    wczesniej->addWidget(GroupBoxPsychPomocTerapetyczna);
    wczesniej->addStretch();

    auto* mysli = DodajStrone(QStringLiteral("TabSheetPsychologiaMysliSamo"));
    CheckBoxPsychoSamobojstwo = Zaznaczenie("CheckBoxPsychoSamobojstwo", QStringLiteral("Tak"));
    Dodaj(mysli, QStringLiteral("Czy Pacjent zgłasza myśli samobójcze?"), CheckBoxPsychoSamobojstwo);
    GroupBoxPsychoSamob = Grupa("GroupBoxPsychoSamob");
    auto* samob = new QVBoxLayout(GroupBoxPsychoSamob);
    MemoPsychoSamobSzpital = Memo("MemoPsychoSamobSzpital", 80);
    Dodaj(samob, QStringLiteral("do jakiego Szpitala został skierowany?"), MemoPsychoSamobSzpital);
    MemoPsychoSamoPsychiatraTarnela = Memo("MemoPsychoSamoPsychiatraTarnela", 80);
    Dodaj(samob, QStringLiteral("do którego psychiatry w Tarnela skierowano pacjenta?"), MemoPsychoSamoPsychiatraTarnela);
    mysli->addWidget(GroupBoxPsychoSamob);
    mysli->addStretch();

    auto* dzialania = DodajStrone(QStringLiteral("TabSheetPsychologiaDzialania"));
    auto* podsumowanie = new QGroupBox(QStringLiteral("Podsumowanie"));
    auto* p = new QVBoxLayout(podsumowanie);
    AdvEditPsychoTermin = Pole("AdvEditPsychoTermin");
    Dodaj(p, QStringLiteral("Termin następnej wizyty"), AdvEditPsychoTermin);
    // The button group makes Tak and Nie exclude each other. It is no widget and joins no layout,
    // so the form is given as its owner.
    auto* kontrakt = new QButtonGroup(this);
    RadioButtonPsychoKontraktTak = new QRadioButton(QStringLiteral("Tak"));
    RadioButtonPsychoKontraktTak->setObjectName(QStringLiteral("RadioButtonPsychoKontraktTak"));
    RadioButtonPsychoKontraktNie = new QRadioButton(QStringLiteral("Nie"));
    RadioButtonPsychoKontraktNie->setObjectName(QStringLiteral("RadioButtonPsychoKontraktNie"));
    kontrakt->addButton(RadioButtonPsychoKontraktTak);
    kontrakt->addButton(RadioButtonPsychoKontraktNie);
    auto* odpowiedzi = new QWidget;
    auto* h = new QHBoxLayout(odpowiedzi);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(RadioButtonPsychoKontraktTak);
    h->addWidget(RadioButtonPsychoKontraktNie);
    h->addStretch();
    Dodaj(p, QStringLiteral("czy został zawarty kontrakt?"), odpowiedzi);
    GroupBoxPsychoKontraktTak = Grupa("GroupBoxPsychoKontraktTak");
    auto* tak = new QVBoxLayout(GroupBoxPsychoKontraktTak);
    AdvEditPsychoKontrakIleSPotkan = Pole("AdvEditPsychoKontrakIleSPotkan");
    AdvEditPsychoKontrakIleSPotkan->setFixedWidth(120);
    Dodaj(tak, QStringLiteral("Liczbą spotkań"), AdvEditPsychoKontrakIleSPotkan);
    MemoPsychoKontrakTemat = Memo("MemoPsychoKontrakTemat", 90);
    Dodaj(tak, QStringLiteral("Temat kontraktu"), MemoPsychoKontrakTemat);
    p->addWidget(GroupBoxPsychoKontraktTak);
    GroupBoxPsychoKontraktNie = Grupa("GroupBoxPsychoKontraktNie");
    auto* nie = new QVBoxLayout(GroupBoxPsychoKontraktNie);
    AdvEditPsychoKiedyZostanieZawartyKontrakt = Pole("AdvEditPsychoKiedyZostanieZawartyKontrakt");
    Dodaj(nie, QStringLiteral("Kiedy zostanie zawarty kontrakt"), AdvEditPsychoKiedyZostanieZawartyKontrakt);
    p->addWidget(GroupBoxPsychoKontraktNie);
    dzialania->addWidget(podsumowanie);
    dzialania->addStretch();
}

// Tryb has to be set first, as OdswiezKrok reads it for the step numbers. Clearing comes before
// OdswiezWidocznosc so that the groups follow the emptied answers: the contract's Tak group is
// shown and the others set here are hidden. WynikOpisu goes into the print, so result lines of an
// earlier interview must not stay in it.
void TFormPsychiatraNext::PrzygotujFormularz(int tryb)
{
    Tryb = tryb;
    const bool kolejna = Tryb == 1;
    setWindowTitle(kolejna ? QStringLiteral("Formularz badania psychiatrycznego [kolejna wizyta]")
                           : QStringLiteral("Formularz badania psychologicznego [pierwsza wizyta]"));
    WyczyscFormularz();
    WynikOpisu.clear();
    OdswiezWidocznosc();
    PokazKrok(kolejna ? kPrzyczyna : kPsychologiaPowod);
}

// Finds text fields and tick boxes by type, so new ones of these kinds are cleared without further
// code. The list and the radio buttons are handled by name, so a new one needs its own line here.
void TFormPsychiatraNext::WyczyscFormularz()
{
    for (QPlainTextEdit* m : findChildren<QPlainTextEdit*>())
        m->clear();
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    AdvComboBoxPsychCzasTrwania->setCurrentIndex(-1);
    AdvComboBoxPsychCzasTrwania->setEditText(QString());
    for (QCheckBox* c : findChildren<QCheckBox*>())
        c->setChecked(false);
    // An exclusive group does not let its checked button be unticked directly, so the reset ticks
    // Tak, and that releases Nie.
    RadioButtonPsychoKontraktTak->setChecked(true);
}

// Hiding a group keeps what was typed into it; the text is there again when the answer is changed
// back.
void TFormPsychiatraNext::OdswiezWidocznosc()
{
    GroupBoxDzialaniaNieporzadaneZnane->setVisible(CheckBoxDzoalaniaNiepozadaneZane->isChecked());
    GroupBoxDzialaniaNieporzadaneNieznane->setVisible(CheckBoxDzoalaniaNiepozadaneNieZane->isChecked());
    Podsumowanie.OdswiezWidocznosc();
    GroupBoxPsychPomocTerapetyczna->setVisible(CheckBoxPsychPomocTerapetyczna->isChecked());
    GroupBoxPsychoSamob->setVisible(CheckBoxPsychoSamobojstwo->isChecked());
    GroupBoxPsychoKontraktTak->setVisible(RadioButtonPsychoKontraktTak->isChecked());
    GroupBoxPsychoKontraktNie->setVisible(RadioButtonPsychoKontraktNie->isChecked());
}

// In mode 1 page 0 is step 1 of 2 and page 1 is step 2. The other mode's pages begin at index 2,
// so i - 1 gives step 1 for index 2 and step 4 for index 5. The three flags are false on a mode's
// first page and true on its last.
void TFormPsychiatraNext::OdswiezKrok()
{
    const int i = PageControl1->currentIndex();
    const bool ostatnia = OstatniaStrona(i);
    if (Tryb == 1)
        UstawKrok(i + 1, 2, i == kPod, i == kPod, ostatnia);
    else
        UstawKrok(i - 1, 4, i >= kPsychologiaWczesniejsze, i == kPsychologiaDzialania, ostatnia);
}

// Returns the checks of one page, each with its message. A check is true when the page is in
// order: `!box || filled` lets an unticked question pass with an empty memo, while a ticked one
// needs the text. The lambdas read the controls when they are called, not when the list is made,
// and they hold `this`, so the list must not outlive the form.
std::vector<Warunek> TFormPsychiatraNext::WarunkiStrony(int indeks) const
{
    switch (indeks) {
    case kPrzyczyna:
        return {
            {[this] { return Wpisano(MemoSamopoczucie); }, QStringLiteral("Wypełnij pole [Ogólne samopoczucie pacjenta]!")},
            {[this] { return !CheckBoxDzoalaniaNiepozadaneZane->isChecked() || Wpisano(MemoDzialaniaZnane); },
             QStringLiteral("Opisz działania niepożądane, o których Pacjent był uprzedzony podczas poprzedniej wizyty!")},
            {[this] { return !CheckBoxDzoalaniaNiepozadaneNieZane->isChecked() || Wpisano(MemoDzialaniaNieZnane); },
             QStringLiteral("Opisz działania niepożądane, o których Pacjent nie był uprzedzony podczas poprzedniej wizyty!")},
        };
    case kPod:
        return Podsumowanie.Warunki();
    case kPsychologiaPowod:
        return {{[this] { return Wpisano(MemoPsychPowod); }, QStringLiteral("Wpisz powód wizyty!")}};
    case kPsychologiaWczesniejsze:
        return {{[this] { return !CheckBoxPsychPomocTerapetyczna->isChecked() || Wybrano(AdvComboBoxPsychCzasTrwania); },
                 QStringLiteral("Wybierz czas trwania!")}};
    // Of the two memos in this group the hospital is demanded; the psychiatrist may stay empty.
    case kPsychologiaMysliSamo:
        return {{[this] { return !CheckBoxPsychoSamobojstwo->isChecked() || Wpisano(MemoPsychoSamobSzpital); },
                 QStringLiteral("Wpisz do jakiego szpitala skierowano pacjenta!")}};
    // Tak and Nie exclude each other, so a given answer brings in either the two checks of the
    // contract or the one for its later date, and the rest pass.
    case kPsychologiaDzialania:
        return {
            {[this] { return Wpisano(AdvEditPsychoTermin); }, QStringLiteral("Wpisz termin następnej wizyty!")},
            {[this] { return !RadioButtonPsychoKontraktTak->isChecked() || Wpisano(AdvEditPsychoKontrakIleSPotkan); },
             QStringLiteral("Wpisz liczbę spotkań!")},
            {[this] { return !RadioButtonPsychoKontraktTak->isChecked() || Wpisano(MemoPsychoKontrakTemat); },
             QStringLiteral("Wpisz temat kontraktu!")},
            {[this] {
                 return !RadioButtonPsychoKontraktNie->isChecked() || Wpisano(AdvEditPsychoKiedyZostanieZawartyKontrakt);
             },
             QStringLiteral("Wpisz kiedy zostanie zawarty kontrakt!")},
        };
    default:
        return {};
    }
}

// Splits as the other methods do: 1 gives the psychiatric print, any other value the psychological
// one. Tryb must therefore not change between filling in the form and printing it.
void TFormPsychiatraNext::Buduj(uslugi::TFormCreateWydruk& druk, const uslugi::MigawkaFormularza& wywiad)
{
    if (Tryb == 1)
        druk.PrzygotujBadaniePsychiatryczneKolejne(wywiad, PacjentNazwa, PacjentDataUrodzenia, DataBadania, WynikOpisu);
    else
        druk.PrzygotujBadaniePsychologiczne(wywiad, PacjentNazwa, PacjentDataUrodzenia, DataBadania, WynikOpisu);
}

#include "moc_Psychiatranextunit.cpp"
