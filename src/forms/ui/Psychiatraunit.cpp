/*
 * Runs the first psychiatric interview as a row of pages. The constructor builds them in step
 * order, registers the controls that open or close detail groups, and ends with
 * PrzygotujFormularz, which sizes the grids, empties the answers and shows the first step. From
 * then on OdswiezWidocznosc shows the groups that the answers open, WarunkiStrony lists what a
 * step demands, and Buduj hands the interview to the print. Diagnoses can be taken from the ICD-10
 * dictionary. Page order, the case numbers in WarunkiStrony and kLiczbaKrokow have to agree.
 */
#include "forms/ui/Psychiatraunit.h"

#include <QtCore/QEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/slowniki/Slowniki.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "forms/WyborICD10.h"

using namespace psychiatria;

namespace {

constexpr int kWierszeSiatki = 10;  // the header row and nine entry rows
// Serves both as the row height and in the fixed height of the grid, so that the ten rows fit
// without a scroll bar.
constexpr int kWysokoscWiersza = 21;

// The duration column of the somatic diseases: chosen from a fixed list, an empty entry first.
class EdytorCzasuLeczenia : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The view calls this when editing starts in a cell of the column. The list gets `rodzic` as
    // its parent, so it lives inside the grid. The empty first entry lets the user take a duration
    // back.
    QWidget* createEditor(QWidget* rodzic, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* lista = new QComboBox(rodzic);
        lista->addItems(QStringList{QString()} + ListaCzasuTrwania());
        return lista;
    }
    // findText gives -1 for a text that is not in the list, and qMax turns that into 0, the empty
    // entry. An empty cell finds the same entry at 0.
    void setEditorData(QWidget* edytor, const QModelIndex& indeks) const override
    {
        auto* lista = static_cast<QComboBox*>(edytor);
        lista->setCurrentIndex(qMax(0, lista->findText(indeks.data().toString())));
    }
    // The cast holds because createEditor makes no other editor than a QComboBox. The text is
    // stored, not the index, and setEditorData looks it up again by that text.
    void setModelData(QWidget* edytor, QAbstractItemModel* model, const QModelIndex& indeks) const override
    {
        model->setData(indeks, static_cast<QComboBox*>(edytor)->currentText());
    }
};

// A click into the memo works as its dictionary button.
class KlikniecieMemo : public QObject {
public:
    // `akcja` runs on the release of any mouse button over the watched object. The filter takes
    // `rodzic` as its parent and is deleted with it.
    KlikniecieMemo(QObject* rodzic, std::function<void()> akcja) : QObject(rodzic), akcja_(std::move(akcja)) {}
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override
    {
        // The action runs first; the base class then returns false, so the watched widget still
        // gets the release event.
        if (zdarzenie->type() == QEvent::MouseButtonRelease)
            akcja_();
        return QObject::eventFilter(obiekt, zdarzenie);
    }

private:
    std::function<void()> akcja_;
};

// Makes a grid whose captions are the cells of row 0, as the real headers are hidden. Entries use
// rows 1 to 9, and their items come later from WyczyscSiatke. Code that walks the entries must
// therefore start at row 1.
QTableWidget* Siatka(const char* nazwa, const QStringList& kolumny, int szerokosc)
{
    auto* s = new QTableWidget(kWierszeSiatki, kolumny.size());
    s->setObjectName(QString::fromLatin1(nazwa));
    s->horizontalHeader()->hide();
    s->verticalHeader()->hide();
    s->verticalHeader()->setDefaultSectionSize(kWysokoscWiersza);
    // The height adds up the rows, the frame on both sides and 2 pixels more: with a frame of 1
    // pixel it is 10 * 21 + 2 * 1 + 2 = 214. setFixedSize also resizes the grid at once, so
    // PrzygotujFormularz can work with its width() before the form is shown.
    s->setFixedSize(szerokosc, kWierszeSiatki * kWysokoscWiersza + 2 * s->frameWidth() + 2);
    s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int k = 0; k < kolumny.size(); ++k) {
        s->setColumnWidth(k, TFormPsychiatra::kSzerokoscKolumny0);
        auto* naglowek = new QTableWidgetItem(kolumny[k]);
        // With ItemIsEnabled alone the caption can be neither selected nor edited.
        naglowek->setFlags(Qt::ItemIsEnabled);
        naglowek->setBackground(s->palette().button());
        QFont f = naglowek->font();
        f.setBold(true);
        naglowek->setFont(f);
        s->setItem(0, k, naglowek);
    }
    return s;
}

// Starts at row 1 to leave the captions alone. setItem deletes the item it replaces, so old texts
// go with their items. Afterwards each entry cell has an item: three columns give 9 * 3 = 27.
void WyczyscSiatke(QTableWidget* s)
{
    for (int r = 1; r < s->rowCount(); ++r)
        for (int k = 0; k < s->columnCount(); ++k)
            s->setItem(r, k, new QTableWidgetItem);
}

// A QButtonGroup is exclusive by default, so the buttons added to one group release each other
// wherever they stand in the layouts.
QRadioButton* Radio(const char* nazwa, const QString& tekst, QButtonGroup* grupa)
{
    auto* r = new QRadioButton(tekst);
    r->setObjectName(QString::fromLatin1(nazwa));
    grupa->addButton(r);
    return r;
}

/// The three answers of a radio question in one row under its label.
void DodajPytanie(QVBoxLayout* uklad, const QString& pytanie, std::initializer_list<QRadioButton*> odpowiedzi)
{
    // The buttons are packed into one widget so that Dodaj can put them under a single label.
    auto* wiersz = new QWidget;
    auto* h = new QHBoxLayout(wiersz);
    h->setContentsMargins(0, 0, 0, 0);
    for (QRadioButton* r : odpowiedzi)
        h->addWidget(r);
    h->addStretch();
    Dodaj(uklad, pytanie, wiersz);
}

// The drugs and legal highs steps: the question with "Nie", "Tak" and "Sporadycznie" in one row, the group of
// "Tak" in two columns for the step's own controls, then the group of "Sporadycznie" with its description.
struct NazwyPytania {
    // The callers fill this by position, and all six names are of one type, so swapped names would
    // compile and end up on the wrong controls. Keep the order: the three answers, the group of
    // Tak, the group of Sporadycznie, its memo.
    const char *Nie, *Tak, *Sporadycznie, *GrupaTak, *GrupaSporadycznie, *Opis;
};
struct PytanieUzywki {
    // The pointers have no initial values; DodajPytanieUzywki sets all eight before it returns the
    // struct. Lewa and Prawa are the columns that take the step's own controls.
    QRadioButton *Nie, *Tak, *Sporadycznie;
    QGroupBox *GrupaTak, *GrupaSporadycznie;
    QVBoxLayout *Lewa, *Prawa;
    QPlainTextEdit* Opis;
};

// `wlasciciel` owns the button group, which joins no layout. The page is closed here with a
// stretch, so callers add their controls to Lewa and Prawa; added to `strona` they would come
// below the stretch.
PytanieUzywki DodajPytanieUzywki(QVBoxLayout* strona, QObject* wlasciciel, const QString& pytanie, const NazwyPytania& n)
{
    PytanieUzywki p;
    auto* grupa = new QButtonGroup(wlasciciel);
    p.Nie = Radio(n.Nie, QStringLiteral("Nie"), grupa);
    p.Tak = Radio(n.Tak, QStringLiteral("Tak"), grupa);
    p.Sporadycznie = Radio(n.Sporadycznie, QStringLiteral("Sporadycznie"), grupa);
    DodajPytanie(strona, pytanie, {p.Nie, p.Tak, p.Sporadycznie});
    p.GrupaTak = Grupa(n.GrupaTak);
    auto* kolumny = new QHBoxLayout(p.GrupaTak);
    p.Lewa = new QVBoxLayout;
    p.Prawa = new QVBoxLayout;
    // Equal factors share the width evenly. Both columns are still empty, and the caller ends each
    // with a stretch after its last control.
    kolumny->addLayout(p.Lewa, 1);
    kolumny->addLayout(p.Prawa, 1);
    strona->addWidget(p.GrupaTak);
    p.GrupaSporadycznie = Grupa(n.GrupaSporadycznie);
    auto* g = new QVBoxLayout(p.GrupaSporadycznie);
    p.Opis = Memo(n.Opis, 80);
    Dodaj(g, QStringLiteral("Opis"), p.Opis);
    strona->addWidget(p.GrupaSporadycznie);
    strona->addStretch();
    return p;
}

// Shared by the drugs and the legal highs steps, so that both offer the same frequencies.
const QStringList kJakCzesto{QStringLiteral("raz na tydzień"), QStringLiteral("raz na dzień"),
                             QStringLiteral("więcej niż raz dziennie")};
const QString kCzasNalogu = QStringLiteral("Czas trwania  nałogu");

}  // namespace

// The order of the building calls is the step order. ZbudujEPIIUrazy and ZbudujRodzineIUczulenia
// add two pages each, so the steps run: reason 1, treatment 2, somatic diseases 3, EPI 4, head
// injuries 5, smoking and alcohol 6, drugs 7, legal highs 8, family 9, allergies 10, then the
// summary. Moving a call means changing the case numbers in WarunkiStrony.
TFormPsychiatra::TFormPsychiatra(QWidget* parent) : KreatorPsychiatryczny(parent)
{
    setObjectName(QStringLiteral("FormPsychiatra"));
    setWindowTitle(QStringLiteral("Formularz badania psychiatrycznego [pierwsza wizyta]"));

    auto* przyczyna = DodajStrone(QStringLiteral("TabSheetPrzyczyna"));
    MemoPrzyczyna = Memo("MemoPrzyczyna", 200);
    Dodaj(przyczyna, QStringLiteral("Przyczyna wizyty"), MemoPrzyczyna);
    przyczyna->addStretch();

    ZbudujLeczenie();
    ZbudujChorobySomatyczne();
    ZbudujEPIIUrazy();
    ZbudujUzywki();
    ZbudujNarkotyki();
    ZbudujDopalacze();
    ZbudujRodzineIUczulenia();
    Podsumowanie.Zbuduj(PageControl1);

    // Names the controls whose state decides what OdswiezWidocznosc shows; a new one has to be
    // added in both places. The Nie buttons are left out because no group is tied to them. The
    // builders must have run, as the list holds their pointers.
    OdswiezajPo({CheckBoxLeczonyPsychiat, CheckBoxLeczenieAmb, CheckBoxSzpitalne, CheckBoxChorobySomatyczne,
                 CheckBoxEPI, CheckBoxUrazyGlowy, CheckBoxPaliPapierosy, RadioButtonPijeAlkohol,
                 RadioButtonPijeSporadycznie, RadioButtonNarkotykiTak, CheckBoxNarkotykiJakieInne,
                 RadioButtonNarkotykiSporadycznie, RadioButtonDopalaczeTak, RadioButtonDopalaczeSporadycznie,
                 CheckBoxChorobyRodzina, Podsumowanie.CheckBoxMysliSamobojcze});
    PrzygotujFormularz();
}

// The outpatient and hospital groups lie inside GroupBoxLeczeniePsych, so hiding the outer group
// hides both, whatever their own boxes say. The ticks themselves stay, which is why WarunkiStrony
// tests the outer answer along with the inner one.
void TFormPsychiatra::ZbudujLeczenie()
{
    auto* s = DodajStrone(QStringLiteral("TabSheetLeczeniePsy"));
    CheckBoxLeczonyPsychiat = Zaznaczenie("CheckBoxLeczonyPsychiat", QStringLiteral("Tak"));
    Dodaj(s, QStringLiteral("Czy pacjent był wcześniej leczony psychiatrycznie?"), CheckBoxLeczonyPsychiat);
    GroupBoxLeczeniePsych = Grupa("GroupBoxLeczeniePsych");
    auto* g = new QVBoxLayout(GroupBoxLeczeniePsych);

    CheckBoxLeczenieAmb = Zaznaczenie("CheckBoxLeczenieAmb", QStringLiteral("Ambulatoryjnie"));
    g->addWidget(CheckBoxLeczenieAmb);
    GroupBoxAmublatoryjne = Grupa("GroupBoxAmublatoryjne");
    auto* amb = new QHBoxLayout(GroupBoxAmublatoryjne);
    auto* czasAmb = new QVBoxLayout;
    AdvComboBoxCzasLeczeniaAmb = Lista("AdvComboBoxCzasLeczeniaAmb", ListaCzasuTrwania());
    Dodaj(czasAmb, QStringLiteral("Łączny czas trwania  leczenia ambulatoryjnego"), AdvComboBoxCzasLeczeniaAmb);
    czasAmb->addStretch();
    amb->addLayout(czasAmb);
    auto* rozpoznanie = new QVBoxLayout;
    MemoLeczenieAmbRozpoznanie = Memo("MemoLeczenieAmbRozpoznanie", 44);
    MemoLeczenieAmbRozpoznanie->setToolTip(QStringLiteral("Kliknięcie otwiera słownik rozpoznań"));
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Słownik rozpoznań"));
    // Wraps the memo and its button in one widget so that they share the label.
    auto* pole = new QWidget;
    auto* h = new QHBoxLayout(pole);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(MemoLeczenieAmbRozpoznanie, 1, Qt::AlignTop);
    h->addWidget(SpeedButton1, 0, Qt::AlignTop);
    Dodaj(rozpoznanie, QStringLiteral("Rozpoznanie"), pole);
    rozpoznanie->addStretch();
    amb->addLayout(rozpoznanie, 1);
    g->addWidget(GroupBoxAmublatoryjne);

    CheckBoxSzpitalne = Zaznaczenie("CheckBoxSzpitalne", QStringLiteral("Szpitalne"));
    g->addWidget(CheckBoxSzpitalne);
    GroupBoxSzpitalne = Grupa("GroupBoxSzpitalne");
    auto* szp = new QVBoxLayout(GroupBoxSzpitalne);
    auto* wiersz = new QHBoxLayout;
    auto* czas = new QVBoxLayout;
    AdvComboBoxCzasLeczeniaSzpitalnego = Lista("AdvComboBoxCzasLeczeniaSzpitalnego", ListaCzasuTrwania());
    Dodaj(czas, QStringLiteral("Łączny czas trwania  leczenie szpitalnego"), AdvComboBoxCzasLeczeniaSzpitalnego);
    wiersz->addLayout(czas);
    auto* liczba = new QVBoxLayout;
    AdvEditSzpitalLiczbaPobytow = Pole("AdvEditSzpitalLiczbaPobytow");
    AdvEditSzpitalLiczbaPobytow->setFixedWidth(120);
    Dodaj(liczba, QStringLiteral("Liczba pobytów"), AdvEditSzpitalLiczbaPobytow);
    wiersz->addLayout(liczba);
    wiersz->addStretch();
    szp->addLayout(wiersz);
    AdvStringGridPobyty = Siatka("AdvStringGridPobyty",
                                 {QStringLiteral("Miasto"), QStringLiteral("Data"), QStringLiteral("Rozpoznanie")}, 700);
    // DoubleClicked is left out of the triggers because a double click goes to WybierzKodyKomorki,
    // which opens the dictionary or starts the editing itself. With the trigger on, a diagnosis
    // cell would get an editor as well.
    AdvStringGridPobyty->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                         QAbstractItemView::SelectedClicked);
    Dodaj(szp, QStringLiteral("Pobyty w szpitalu"), AdvStringGridPobyty);
    g->addWidget(GroupBoxSzpitalne);
    s->addWidget(GroupBoxLeczeniePsych);
    s->addStretch();

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    // Mouse events of a text area arrive at its viewport, so a filter on the memo itself would
    // miss the click. The memo owns the filter object.
    MemoLeczenieAmbRozpoznanie->viewport()->installEventFilter(
        new KlikniecieMemo(MemoLeczenieAmbRozpoznanie, [this] { SpeedButton1Click(); }));
    connect(AdvStringGridPobyty, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int k) { AdvStringGridPobytyDblClickCell(r, k); });
}

void TFormPsychiatra::ZbudujChorobySomatyczne()
{
    auto* s = DodajStrone(QStringLiteral("TabSheetSoma"));
    CheckBoxChorobySomatyczne = Zaznaczenie("CheckBoxChorobySomatyczne", QStringLiteral("Tak"));
    Dodaj(s, QStringLiteral("Choroby somatyczne"), CheckBoxChorobySomatyczne);
    GroupBoxChorobySomatyczne = Grupa("GroupBoxChorobySomatyczne");
    auto* g = new QVBoxLayout(GroupBoxChorobySomatyczne);
    AdvStringGridChorobySomatyczne = Siatka(
        "AdvStringGridChorobySomatyczne",
        {QStringLiteral("Rozpoznanie"), QStringLiteral("Czas trwania leczenia"), QStringLiteral("Obecnie stosowane leczenie")},
        740);
    // setItemDelegateForColumn does not take ownership, so the grid is made the parent that
    // deletes the delegate. The other columns keep the plain text editor.
    AdvStringGridChorobySomatyczne->setItemDelegateForColumn(1, new EdytorCzasuLeczenia(AdvStringGridChorobySomatyczne));
    AdvStringGridChorobySomatyczne->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    g->addWidget(AdvStringGridChorobySomatyczne);
    s->addWidget(GroupBoxChorobySomatyczne);
    s->addStretch();
    connect(AdvStringGridChorobySomatyczne, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int k) { AdvStringGridChorobySomatyczneDblClickCell(r, k); });
}

void TFormPsychiatra::ZbudujEPIIUrazy()
{
    auto* epi = DodajStrone(QStringLiteral("TabSheetEPI"));
    CheckBoxEPI = Zaznaczenie("CheckBoxEPI", QStringLiteral("Tak"));
    Dodaj(epi, QStringLiteral("EPI"), CheckBoxEPI);
    GroupBoxEPI = Grupa("GroupBoxEPI");
    auto* g = new QVBoxLayout(GroupBoxEPI);
    AdvComboBoxEPICzasTrwania = Lista("AdvComboBoxEPICzasTrwania", ListaCzasuTrwania());
    Dodaj(g, QStringLiteral("Czas trwania  leczenia"), AdvComboBoxEPICzasTrwania);
    MemoEPILeczenie = Memo("MemoEPILeczenie", 100);
    Dodaj(g, QStringLiteral("Obecnie stosowane leczenie"), MemoEPILeczenie);
    epi->addWidget(GroupBoxEPI);
    epi->addStretch();

    auto* urazy = DodajStrone(QStringLiteral("TabSheetUrazyGlowy"));
    CheckBoxUrazyGlowy = Zaznaczenie("CheckBoxUrazyGlowy", QStringLiteral("Tak"));
    Dodaj(urazy, QStringLiteral("Urazy głowy"), CheckBoxUrazyGlowy);
    // This grid has no diagnosis column, so it gets no double-click handler and keeps the default
    // edit triggers. It lies straight on the page, so OdswiezWidocznosc shows and hides the grid
    // itself.
    AdvStringGridUrazyGlowy = Siatka("AdvStringGridUrazyGlowy", {QStringLiteral("Data"), QStringLiteral("Uwagi")}, 740);
    urazy->addWidget(AdvStringGridUrazyGlowy);
    urazy->addStretch();
}

void TFormPsychiatra::ZbudujUzywki()
{
    auto* s = DodajStrone(QStringLiteral("TabSheetPap"));
    CheckBoxPaliPapierosy = Zaznaczenie("CheckBoxPaliPapierosy", QStringLiteral("Tak"));
    Dodaj(s, QStringLiteral("Czy Pacjent pali papierosy?"), CheckBoxPaliPapierosy);
    GroupBoxPali = Grupa("GroupBoxPali");
    auto* pali = new QVBoxLayout(GroupBoxPali);
    AdvComboBoxPapierosyCzasTrwaniaNalogu = Lista("AdvComboBoxPapierosyCzasTrwaniaNalogu", ListaCzasuTrwania());
    Dodaj(pali, kCzasNalogu, AdvComboBoxPapierosyCzasTrwaniaNalogu);
    AdvComboBoxPapierosyIleDzienie = Lista("AdvComboBoxPapierosyIleDzienie",
                                           {QStringLiteral("paczka na tydzień"), QStringLiteral("paczka na dzień"),
                                            QStringLiteral("więcej niż paczka dziennie")});
    Dodaj(pali, QStringLiteral("Liczba paczek spalanych dziennie"), AdvComboBoxPapierosyIleDzienie);
    s->addWidget(GroupBoxPali);

    // Smoking and alcohol share one page, so WarunkiStrony checks both under case 6.
    auto* alkohol = new QButtonGroup(this);
    RadioButtonAlkoholNie = Radio("RadioButtonAlkoholNie", QStringLiteral("Nie"), alkohol);
    RadioButtonPijeAlkohol = Radio("RadioButtonPijeAlkohol", QStringLiteral("Tak"), alkohol);
    RadioButtonPijeSporadycznie = Radio("RadioButtonPijeSporadycznie", QStringLiteral("Sporadycznie"), alkohol);
    DodajPytanie(s, QStringLiteral("Czy Pacjent pije alkohol?"),
                 {RadioButtonAlkoholNie, RadioButtonPijeAlkohol, RadioButtonPijeSporadycznie});
    GroupBoxPijeAlkohol = Grupa("GroupBoxPijeAlkohol");
    auto* pije = new QVBoxLayout(GroupBoxPijeAlkohol);
    AdvComboBoxAlkoholCzasTrwania = Lista("AdvComboBoxAlkoholCzasTrwania", ListaCzasuTrwania());
    Dodaj(pije, kCzasNalogu, AdvComboBoxAlkoholCzasTrwania);
    AdvComboBoxAlkoholIlosc = Lista("AdvComboBoxAlkoholIlosc",
                                    {QStringLiteral("0.5 litra na tydzień"), QStringLiteral("0.5 litra na dzień"),
                                     QStringLiteral("więcej niż 0.5 litra dziennie")});
    Dodaj(pije, QStringLiteral("Ilość spożywanego alkoholu"), AdvComboBoxAlkoholIlosc);
    s->addWidget(GroupBoxPijeAlkohol);
    GroupBoxPijeSporadycznie = Grupa("GroupBoxPijeSporadycznie");
    auto* sporadycznie = new QVBoxLayout(GroupBoxPijeSporadycznie);
    // This memo lies in the group of occasional drinking and describes the drinking, not the
    // smoking.
    MemoPaliSporadycznieTXT = Memo("MemoPaliSporadycznieTXT", 70);
    Dodaj(sporadycznie, QStringLiteral("Opis"), MemoPaliSporadycznieTXT);
    s->addWidget(GroupBoxPijeSporadycznie);
    s->addStretch();
}

void TFormPsychiatra::ZbudujNarkotyki()
{
    PytanieUzywki p = DodajPytanieUzywki(DodajStrone(QStringLiteral("TabSheetNar")), this,
                                         QStringLiteral("Czy Pacjent przyjmuje narkotyki?"),
                                         {"RadioButtonNarkotykiNie", "RadioButtonNarkotykiTak",
                                          "RadioButtonNarkotykiSporadycznie", "GroupBoxNarkotyki",
                                          "GroupBoxNarkotykiSporadycznie", "MemoNarkotykiSporadycznieOpis"});
    // The struct is local, so its pointers are copied to the members, through which
    // OdswiezWidocznosc and WarunkiStrony reach the controls.
    RadioButtonNarkotykiNie = p.Nie;
    RadioButtonNarkotykiTak = p.Tak;
    RadioButtonNarkotykiSporadycznie = p.Sporadycznie;
    GroupBoxNarkotyki = p.GrupaTak;
    GroupBoxNarkotykiSporadycznie = p.GrupaSporadycznie;
    MemoNarkotykiSporadycznieOpis = p.Opis;

    AdvComboBoxNarkotykiCzasTrwania = Lista("AdvComboBoxNarkotykiCzasTrwania", ListaCzasuTrwania());
    Dodaj(p.Lewa, kCzasNalogu, AdvComboBoxNarkotykiCzasTrwania);
    auto* jakie = new QGroupBox(QStringLiteral("  Jakie? "));
    auto* j = new QVBoxLayout(jakie);
    CheckBoxNarkotykiJakieMar = Zaznaczenie("CheckBoxNarkotykiJakieMar", QStringLiteral("Marihuana"));
    CheckBoxNarkotykiJakieAmf = Zaznaczenie("CheckBoxNarkotykiJakieAmf", QStringLiteral("Amfetamina "));
    CheckBoxNarkotykiJakieLSD = Zaznaczenie("CheckBoxNarkotykiJakieLSD", QStringLiteral("LSD "));
    CheckBoxNarkotykiJakieKok = Zaznaczenie("CheckBoxNarkotykiJakieKok", QStringLiteral("Kokaina "));
    CheckBoxNarkotykiJakieInne = Zaznaczenie("CheckBoxNarkotykiJakieInne", QStringLiteral("Inne"));
    for (QCheckBox* c : {CheckBoxNarkotykiJakieMar, CheckBoxNarkotykiJakieAmf, CheckBoxNarkotykiJakieLSD,
                         CheckBoxNarkotykiJakieKok, CheckBoxNarkotykiJakieInne})
        j->addWidget(c);
    // Shown when Inne is ticked and the answer is Tak; WarunkiStrony then demands a text in it.
    MemoNarkotykiInne = Memo("MemoNarkotykiInne", 50);
    j->addWidget(MemoNarkotykiInne);
    p.Lewa->addWidget(jakie);
    AdvComboBoxNarkotykiJakCzesto = Lista("AdvComboBoxNarkotykiJakCzesto", kJakCzesto);
    Dodaj(p.Prawa, QStringLiteral("Jak często"), AdvComboBoxNarkotykiJakCzesto);
    MemoNarkotykiIle = Memo("MemoNarkotykiIle", 70);
    Dodaj(p.Prawa, QStringLiteral("Ile"), MemoNarkotykiIle);
    // The stretches follow the last control of each column and push the controls to the top, so a
    // new control has to be added before them.
    p.Lewa->addStretch();
    p.Prawa->addStretch();
}

void TFormPsychiatra::ZbudujDopalacze()
{
    // Has the same frame as the drugs step, but the kinds are typed into a memo instead of being
    // ticked. The names again follow the field order of NazwyPytania.
    PytanieUzywki p = DodajPytanieUzywki(DodajStrone(QStringLiteral("TabSheetDop")), this,
                                         QStringLiteral("Czy Pacjent przyjmuje dopalacze?"),
                                         {"RadioButtonDopalaczeNie", "RadioButtonDopalaczeTak",
                                          "RadioButtonDopalaczeSporadycznie", "GroupBoxDopalacze",
                                          "GroupBoxDopalaczeSporadycznie", "MemoMopalaczeSporadycznieOpis"});
    RadioButtonDopalaczeNie = p.Nie;
    RadioButtonDopalaczeTak = p.Tak;
    RadioButtonDopalaczeSporadycznie = p.Sporadycznie;
    GroupBoxDopalacze = p.GrupaTak;
    GroupBoxDopalaczeSporadycznie = p.GrupaSporadycznie;
    MemoMopalaczeSporadycznieOpis = p.Opis;

    AdvComboBoxDopalaczeCzasTrwania = Lista("AdvComboBoxDopalaczeCzasTrwania", ListaCzasuTrwania());
    Dodaj(p.Lewa, kCzasNalogu, AdvComboBoxDopalaczeCzasTrwania);
    MemoDopalaczeJakie = Memo("MemoDopalaczeJakie", 70);
    Dodaj(p.Lewa, QStringLiteral("Jakie"), MemoDopalaczeJakie);
    AdvComboBoxDopalaczeJakCzesto = Lista("AdvComboBoxDopalaczeJakCzesto", kJakCzesto);
    Dodaj(p.Prawa, QStringLiteral("Jak często"), AdvComboBoxDopalaczeJakCzesto);
    MemoDopalaczeIle = Memo("MemoDopalaczeIle", 70);
    Dodaj(p.Prawa, QStringLiteral("Ile"), MemoDopalaczeIle);
    p.Lewa->addStretch();
    p.Prawa->addStretch();
}

void TFormPsychiatra::ZbudujRodzineIUczulenia()
{
    auto* s = DodajStrone(QStringLiteral("TabSheetChorPsy"));
    CheckBoxChorobyRodzina = Zaznaczenie("CheckBoxChorobyRodzina", QStringLiteral("Tak"));
    Dodaj(s, QStringLiteral("Choroby psychiczne w rodzinie?"), CheckBoxChorobyRodzina);
    GroupBoxChorobyRodzina = Grupa("GroupBoxChorobyRodzina");
    auto* g = new QVBoxLayout(GroupBoxChorobyRodzina);
    AdvStringGridChorobyRodzina = Siatka("AdvStringGridChorobyRodzina",
                                         {QStringLiteral("Kto chorował"), QStringLiteral("Rozpoznanie")}, 740);
    // As with the hospital stays, the double click is left to the handler: column 1 opens the
    // dictionary, column 0 the cell editor.
    AdvStringGridChorobyRodzina->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                                 QAbstractItemView::SelectedClicked);
    g->addWidget(AdvStringGridChorobyRodzina);
    s->addWidget(GroupBoxChorobyRodzina);
    s->addStretch();
    connect(AdvStringGridChorobyRodzina, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int k) { AdvStringGridChorobyRodzinaDblClickCell(r, k); });

    // No tick box opens this page, and step 10 has no case in WarunkiStrony, so both memos may
    // stay empty.
    auto* u = DodajStrone(QStringLiteral("TabSheet9"));
    auto* uczulenia = new QGroupBox(QStringLiteral("Uczulenia"));
    auto* l = new QVBoxLayout(uczulenia);
    MemoAlergeny = Memo("MemoAlergeny", 120);
    Dodaj(l, QStringLiteral("Alergeny"), MemoAlergeny);
    MemoUczulenieLeki = Memo("MemoUczulenieLeki", 120);
    Dodaj(l, QStringLiteral("Leki, o których pacjent wie, że jest na nie uczulony "), MemoUczulenieLeki);
    u->addWidget(uczulenia);
    u->addStretch();
}

// Preparation and display -----------------------------------------------------------------------------------

void TFormPsychiatra::PrzygotujFormularz()
{
    auto szerokosc = [](QTableWidget* s) { return s->width(); };
    const int k0 = kSzerokoscKolumny0;
    // The last column takes the rest of the grid less half a column: at a width of 740 the columns
    // add up to k0 + (740 - 1.5 * k0) = 740 - 0.5 * k0. The somatic grid has two columns of k0
    // before its last one, hence the 2.5 below.
    AdvStringGridChorobyRodzina->setColumnWidth(1, int(szerokosc(AdvStringGridChorobyRodzina) - 1.5 * k0));
    AdvStringGridChorobySomatyczne->setColumnWidth(2, int(szerokosc(AdvStringGridChorobySomatyczne) - 2.5 * k0));
    AdvStringGridPobyty->setColumnWidth(1, 100);
    // Here the columns give k0 + 100 + (700 - 150 - k0) = 650, so 50 of the 700 pixels stay free
    // on the right.
    AdvStringGridPobyty->setColumnWidth(2, int(szerokosc(AdvStringGridPobyty) - (1.5 * 100 + k0)));
    AdvStringGridUrazyGlowy->setColumnWidth(1, int(szerokosc(AdvStringGridUrazyGlowy) - 1.5 * k0));
    // Clearing comes first, as it gives the entry cells their items and resets the answers from
    // which OdswiezWidocznosc works out the groups. WynikOpisu is emptied too, or lines of an
    // earlier interview would reach the print through Buduj.
    WyczyscFormularz();
    WynikOpisu.clear();
    OdswiezWidocznosc();
    PokazKrok(0);
}

// Text fields, lists and tick boxes are found by type, so new ones are cleared without further
// code. Grids and radio questions are named one by one, and a new one has to be added to its list
// here.
void TFormPsychiatra::WyczyscFormularz()
{
    for (QPlainTextEdit* m : findChildren<QPlainTextEdit*>())
        m->clear();
    for (QComboBox* c : findChildren<QComboBox*>()) {
        // Index -1 leaves no entry chosen; setEditText then empties the text of a list that can be
        // typed into.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    for (QTableWidget* s : {AdvStringGridPobyty, AdvStringGridChorobySomatyczne, AdvStringGridUrazyGlowy,
                            AdvStringGridChorobyRodzina})
        WyczyscSiatke(s);
    for (QCheckBox* c : findChildren<QCheckBox*>())
        c->setChecked(false);
    // Ticking Nie releases the other two answers, since an exclusive group does not let its
    // checked button be unticked directly. The detail groups of the three questions therefore
    // start hidden.
    for (QRadioButton* r : {RadioButtonAlkoholNie, RadioButtonNarkotykiNie, RadioButtonDopalaczeNie})
        r->setChecked(true);
}

// Changes visibility and nothing else: hidden controls keep their values, so an answer changed
// back brings its details up again.
void TFormPsychiatra::OdswiezWidocznosc()
{
    GroupBoxLeczeniePsych->setVisible(CheckBoxLeczonyPsychiat->isChecked());
    GroupBoxAmublatoryjne->setVisible(CheckBoxLeczenieAmb->isChecked());
    GroupBoxSzpitalne->setVisible(CheckBoxSzpitalne->isChecked());
    GroupBoxChorobySomatyczne->setVisible(CheckBoxChorobySomatyczne->isChecked());
    GroupBoxEPI->setVisible(CheckBoxEPI->isChecked());
    AdvStringGridUrazyGlowy->setVisible(CheckBoxUrazyGlowy->isChecked());
    GroupBoxPali->setVisible(CheckBoxPaliPapierosy->isChecked());
    GroupBoxPijeAlkohol->setVisible(RadioButtonPijeAlkohol->isChecked());
    GroupBoxPijeSporadycznie->setVisible(RadioButtonPijeSporadycznie->isChecked());
    GroupBoxNarkotyki->setVisible(RadioButtonNarkotykiTak->isChecked());
    // Inne can still be ticked after the answer has changed from Tak, so both are tested.
    MemoNarkotykiInne->setVisible(RadioButtonNarkotykiTak->isChecked() && CheckBoxNarkotykiJakieInne->isChecked());
    GroupBoxNarkotykiSporadycznie->setVisible(RadioButtonNarkotykiSporadycznie->isChecked());
    GroupBoxDopalacze->setVisible(RadioButtonDopalaczeTak->isChecked());
    GroupBoxDopalaczeSporadycznie->setVisible(RadioButtonDopalaczeSporadycznie->isChecked());
    GroupBoxChorobyRodzina->setVisible(CheckBoxChorobyRodzina->isChecked());
    Podsumowanie.OdswiezWidocznosc();
}

void TFormPsychiatra::OdswiezKrok()
{
    const int i = PageControl1->currentIndex();
    const bool ostatni = OstatniaStrona(i);
    // Page 0 is step 1 and page 3 is step 4. The third argument is true from the second page on;
    // the last two agree and are true on the last page.
    UstawKrok(i + 1, kLiczbaKrokow, i >= 1, ostatni, ostatni);
}

// The step checks -------------------------------------------------------------------------------------------

std::vector<Warunek> TFormPsychiatra::WarunkiStrony(int indeks) const
{
    // The cases are step numbers, one above the page index: the smoking page has index 5 and is
    // case 6. Steps 3, 5, 9 and 10 have no case and get an empty list from default. As a check is
    // true when the step is in order, they have nothing that could fail.
    switch (indeks + 1) {
    case 1:
        return {{[this] { return Wpisano(MemoPrzyczyna); }, QStringLiteral("Wypełnij pole [Przyczyna wizyty]!")}};
    case 2: {
        // These helpers are locals, gone once the list is returned, so the checks take copies of
        // them through [=]; a capture by reference would dangle. The copies hold `this` and read
        // the boxes at the time of the call.
        auto tak = [this] { return CheckBoxLeczonyPsychiat->isChecked(); };
        auto amb = [=] { return tak() && CheckBoxLeczenieAmb->isChecked(); };
        auto szp = [=] { return tak() && CheckBoxSzpitalne->isChecked(); };
        // With the main box ticked and neither kind chosen, the first check gives !true || false
        // || false = false, while the other three pass because amb() and szp() are false. With the
        // main box unticked all four pass, even if an inner box is still ticked.
        return {
            {[=] { return !tak() || CheckBoxLeczenieAmb->isChecked() || CheckBoxSzpitalne->isChecked(); },
             QStringLiteral("Wybierz ambulatoryjne i/lub szpitalne!")},
            {[=] { return !amb() || Wybrano(AdvComboBoxCzasLeczeniaAmb); },
             QStringLiteral("Wybierz czas leczenia ambulatoryjnego!")},
            {[=] { return !szp() || Wybrano(AdvComboBoxCzasLeczeniaSzpitalnego); },
             QStringLiteral("Wybierz czas leczenia szpitalnego!")},
            {[=] { return !szp() || Wpisano(AdvEditSzpitalLiczbaPobytow); },
             QStringLiteral("Podaj liczbę pobytów w szpitalu!")},
        };
    }
    // The treatment memo of this step is not demanded.
    case 4:
        return {{[this] { return !CheckBoxEPI->isChecked() || Wybrano(AdvComboBoxEPICzasTrwania); },
                 QStringLiteral("Wybierz czas leczenia!")}};
    case 6:
        return {
            {[this] {
                 // Both lists are covered by one message, so a smoker's answer fails if either of
                 // them is left without a choice.
                 return !CheckBoxPaliPapierosy->isChecked() ||
                        (Wybrano(AdvComboBoxPapierosyCzasTrwaniaNalogu) && Wybrano(AdvComboBoxPapierosyIleDzienie));
             },
             QStringLiteral("Wybierz czas trwania nałogu i liczbę paczek spalanych dziennie!")},
            {[this] {
                 // WyczyscFormularz ticks Nie, so an answer is there from the start.
                 return RadioButtonAlkoholNie->isChecked() || RadioButtonPijeAlkohol->isChecked() ||
                        RadioButtonPijeSporadycznie->isChecked();
             },
             QStringLiteral("Określ czy pacjent pije alkohol!")},
            {[this] {
                 // Details are demanded for Tak; the description under Sporadycznie may stay
                 // empty.
                 return !RadioButtonPijeAlkohol->isChecked() ||
                        (Wybrano(AdvComboBoxAlkoholCzasTrwania) && Wybrano(AdvComboBoxAlkoholIlosc));
             },
             QStringLiteral("Wybierz czas trwania nałogu i ilość spożywanego alkoholu!")},
        };
    case 7: {
        // `tak` guards all five checks, so Nie and Sporadycznie pass the step even when boxes are
        // still ticked from an earlier Tak.
        auto tak = [this] { return RadioButtonNarkotykiTak->isChecked(); };
        return {
            {[=] { return !tak() || Wybrano(AdvComboBoxNarkotykiCzasTrwania); },
             QStringLiteral("Wybierz czas trwania nałogu!")},
            {[=] { return !tak() || Wybrano(AdvComboBoxNarkotykiJakCzesto); },
             QStringLiteral("Wybierz jak często przyjmuje narkotyki!")},
            {[=] {
                 // At least one kind has to be ticked. Inne counts as one, but the next check then
                 // wants its memo filled.
                 return !tak() || CheckBoxNarkotykiJakieMar->isChecked() || CheckBoxNarkotykiJakieAmf->isChecked() ||
                        CheckBoxNarkotykiJakieLSD->isChecked() || CheckBoxNarkotykiJakieKok->isChecked() ||
                        CheckBoxNarkotykiJakieInne->isChecked();
             },
             QStringLiteral("Wybierz jakie narkotyki przyjmuje pacjent!")},
            {[=] { return !tak() || !CheckBoxNarkotykiJakieInne->isChecked() || Wpisano(MemoNarkotykiInne); },
             QStringLiteral("Wybierz jakie inne narkotyki przyjmuje pacjent!")},
            {[=] { return !tak() || Wpisano(MemoNarkotykiIle); }, QStringLiteral("Wpisz ile narkotyków przyjmuje pacjent!")},
        };
    }
    case 8: {
        // Guards the four checks in the same way, so for Sporadycznie nothing is demanded here
        // either.
        auto tak = [this] { return RadioButtonDopalaczeTak->isChecked(); };
        return {
            {[=] { return !tak() || Wybrano(AdvComboBoxDopalaczeCzasTrwania); },
             QStringLiteral("Wybierz czas trwania nałogu!")},
            {[=] { return !tak() || Wpisano(MemoDopalaczeJakie); }, QStringLiteral("Wpisz jakie przyjmuje dopalacze!")},
            {[=] { return !tak() || Wybrano(AdvComboBoxDopalaczeJakCzesto); },
             QStringLiteral("Wybierz jak często przyjmuje dopalacze!")},
            {[=] { return !tak() || Wpisano(MemoDopalaczeIle); }, QStringLiteral("Wpisz ile dopalaczy przyjmuje pacjent!")},
        };
    }
    // Reaches the summary as long as its page is the last of kLiczbaKrokow pages. A page added
    // before it needs the constant raised and the later case numbers moved.
    case kLiczbaKrokow:
        return Podsumowanie.Warunki();
    default:
        return {};
    }
}

void TFormPsychiatra::Buduj(uslugi::TFormCreateWydruk& druk, const uslugi::MigawkaFormularza& wywiad)
{
    druk.PrzygotujBadaniePsychiatryczne(wywiad, PacjentNazwa, PacjentDataUrodzenia, DataBadania, WynikOpisu);
}

// Diagnoses from the dictionary -----------------------------------------------------------------------------

void TFormPsychiatra::SpeedButton1Click()
{
    // Runs from the button and from a click into the memo. The dictionary is given the present
    // text; if it returns false the memo stays as it was, otherwise the new codes replace the
    // whole text, including anything typed by hand.
    QStringList kody;
    if (!mir::OtworzSlownikICD10(mir::WariantICD10::SiatkiPsychiatria, MemoLeczenieAmbRozpoznanie->toPlainText(), &kody))
        return;
    MemoLeczenieAmbRozpoznanie->setPlainText(
        mir::WynikWyboruICD10(mir::WariantICD10::SiatkiPsychiatria, kody, SlownikRozpoznan).Kody);
}

// Handles a double click for the three grids that have a diagnosis column. In the hospital stays
// that column is 2, so a double click on row 3, column 1 starts the cell editor and one on row 3,
// column 2 opens the dictionary.
void TFormPsychiatra::WybierzKodyKomorki(QTableWidget* siatka, int wiersz, int kolumna, int kolumnaRozpoznania)
{
    // Row 0 holds the captions, which must not be overwritten with codes.
    if (wiersz < 1)
        return;
    QTableWidgetItem* komorka = siatka->item(wiersz, kolumna);
    // item() gives null for a cell without an item, so one is made before its text is read or
    // edited. The grid takes ownership of it.
    if (!komorka) {
        komorka = new QTableWidgetItem;
        siatka->setItem(wiersz, kolumna, komorka);
    }
    if (kolumna != kolumnaRozpoznania) {
        // Starts editing from code, whatever the edit triggers are; in the duration column of the
        // somatic diseases this brings up the list of EdytorCzasuLeczenia.
        siatka->editItem(komorka);
        return;
    }
    QStringList kody;
    // When the dictionary returns false the cell keeps its text.
    if (!mir::OtworzSlownikICD10(mir::WariantICD10::SiatkiPsychiatria, komorka->text(), &kody))
        return;
    komorka->setText(mir::WynikWyboruICD10(mir::WariantICD10::SiatkiPsychiatria, kody, SlownikRozpoznan).Kody);
}

void TFormPsychiatra::AdvStringGridPobytyDblClickCell(int wiersz, int kolumna)
{
    // The diagnosis is the third column here, after the town and the date.
    WybierzKodyKomorki(AdvStringGridPobyty, wiersz, kolumna, 2);
}

void TFormPsychiatra::AdvStringGridChorobyRodzinaDblClickCell(int wiersz, int kolumna)
{
    // Column 0 says who was ill, so the dictionary belongs to column 1.
    WybierzKodyKomorki(AdvStringGridChorobyRodzina, wiersz, kolumna, 1);
}

void TFormPsychiatra::AdvStringGridChorobySomatyczneDblClickCell(int wiersz, int kolumna)
{
    // Here the diagnosis comes first; columns 1 and 2 go to the cell editor.
    WybierzKodyKomorki(AdvStringGridChorobySomatyczne, wiersz, kolumna, 0);
}

#include "moc_Psychiatraunit.cpp"
