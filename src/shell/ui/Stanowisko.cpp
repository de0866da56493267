/*
 * A modal editor for one station record: identity, rights, print headers, working hours,
 * integrations and e-health settings. The constructor builds the pages, Otworz loads the current
 * row of the stations query into m_dane and the controls, Dane reads the controls back over a copy
 * of m_dane, and ZapiszDane checks and stores the result. m_dane is thus both the source of the
 * station id for the lists and the baseline a save is measured against. Working periods and day
 * colours follow another path: each is edited in its own dialog through EdytujWpis and written at
 * once, apart from the main save button. The e-health fields can also be carried from station to
 * station through SchowekZM.
 */
#include "shell/ui/Stanowisko.h"

#include <QtGui/QIntValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/db/RegulaZapisu.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/ui/Upytanie.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "shell/Certyfikat.h"
#include "shell/Globalne.h"
#include "shell/LogoNaglowka.h"
#include "shell/StronyWWW.h"
#include "shell/UstawieniaZM.h"
#include "shell/ui/GodzinyPracy.h"
#include "shell/ui/Kolorystyka.h"
#include "shell/ui/Okna.h"
#include "data/db/EdycjaDoZapisu.h"
#include "data/db/ZapisPolOkna.h"

namespace {

// Columns of the two lists: the shown ones first, then the values kept with each item.
enum KolumnyPracy { kpOd, kpDo, kpOkresOd, kpOkresDo, kpDzien, kpOpis, kpId };
// The enum values are column numbers, so their order must follow the header lists passed to Lista.
// Here kkOpis and kkNazwa are shown, and columns 2 to 4 only carry the RGB value, the dates and
// the row id that leads back to m_kolory.
enum KolumnyKolorow { kkOpis, kkNazwa, kkRGB, kkDaty, kkId };

// Indexes of the pages in PageControl1.
enum Strony { sOgolne, sNaglowki, sSzablon, sGodziny, sTermin, sStareGodziny, sKolory, sIntegracja, sZM, sSignOnTab };

// The position is the meaning: text i labels CheckBoxP[i] and the right d.Prawa[i], so i = 8 is
// the patient-list right behind CheckBoxP9. Inserting or moving a text would put a label on
// another right. The bytes are read with fromUtf8, so the source must stay UTF-8.
const char* const kCaptionsPraw[13] = {
    "Podgląd opisu wizyty",
    "Edycja badań laboratoryjnych",
    "Dodawanie i edycja zdjęć i dokumentacji zewnętrznej",
    "Drukowanie recept",
    "Drukowanie rachunku/faktury",
    "Inne wydruki",
    "Edycja procedur",
    "Generowanie zestawień",
    "Widoczna lista pacjentów",
    "Edycja słownika nazw wizyt",
    "Edycja ustawień programu",
    "Dodawanie i edycja wizyt",
    "Brak możliwości zalogowania do modułu Mirovel",
};

// Sets the object name and hands back the same pointer with its own type, so a control can be
// made, named and assigned in one expression. The names matter at run time: ZapiszDane finds the
// control to focus by the name the data check returns.
template <class T>
T* Nazwany(T* w, const char* nazwa)
{
    w->setObjectName(QString::fromLatin1(nazwa));
    return w;
}

// The class name is attached through UstawKlaseVcl separately from the Qt type, as several kinds
// of edit box here are all plain QLineEdit objects. Callers that give none get "TAdvEdit".
QLineEdit* Edit(QWidget* rodzic, const char* nazwa, const char* klasa = "TAdvEdit")
{
    auto* e = Nazwany(new QLineEdit(rodzic), nazwa);
    UstawKlaseVcl(e, QString::fromLatin1(klasa));
    return e;
}

QPlainTextEdit* Memo(QWidget* rodzic, const char* nazwa)
{
    auto* m = Nazwany(new QPlainTextEdit(rodzic), nazwa);
    UstawKlaseVcl(m, QStringLiteral("TMemo"));
    return m;
}

// For a list that cannot be edited, Qt selects the first entry as soon as items are added. A fresh
// box therefore stands at index 0, not -1, until PokazDane sets it.
QComboBox* Combo(QWidget* rodzic, const char* nazwa, const QStringList& pozycje, bool edytowalny = false)
{
    auto* c = Nazwany(new QComboBox(rodzic), nazwa);
    c->setEditable(edytowalny);
    c->addItems(pozycje);
    return c;
}

QPushButton* Przycisk(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    return Nazwany(new QPushButton(tekst, rodzic), nazwa);
}

// Makes a flat list with single-row selection. Only the first `widoczne` columns stay visible; the
// rest hold values kept with the row. With 7 headers and widoczne = 5, columns 5 and 6 are hidden,
// yet their text can still be set and read.
QTreeWidget* Lista(QWidget* rodzic, const char* nazwa, const QStringList& naglowki, int widoczne)
{
    auto* l = Nazwany(new QTreeWidget(rodzic), nazwa);
    l->setRootIsDecorated(false);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setHeaderLabels(naglowki);
    for (int i = widoczne; i < naglowki.size(); ++i)
        l->setColumnHidden(i, true);
    return l;
}

// Returns the selected row or null. Lista allows a single selection, so the first element is the
// whole selection.
QTreeWidgetItem* Wybrany(QTreeWidget* lista)
{
    const QList<QTreeWidgetItem*> wybrane = lista->selectedItems();
    return wybrane.isEmpty() ? nullptr : wybrane.first();
}

// Guards against stored numbers the box has no entry for. In a box of 6 entries 5 is accepted,
// while 6 or -2 becomes -1, which shows an empty box instead of some other choice.
void UstawIndeks(QComboBox* c, int i)
{
    c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
}

}  // namespace

// Builds the window without reading any data. Otworz has to run before the dialog is shown, or the
// controls hold only their starting values and m_dane has no station behind it.
TFormStanowisko::TFormStanowisko(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormStanowisko"));
    setWindowTitle(QStringLiteral("Opis stanowiska"));

    LENazwa = Edit(this, "LENazwa", "TLabeledEdit");
    LETyp = Edit(this, "LETyp", "TLabeledEdit");
    EditLekarz = Edit(this, "EditLekarz", "TEdit");
    CheckBoxOperator = Nazwany(
        new QCheckBox(QStringLiteral("Stanowisko operatora [rejestratorka] [brak możliwości dodawania wizyt]"), this),
        "CheckBoxOperator");
    AdvComboBoxStatus = Combo(this, "AdvComboBoxStatus", {QStringLiteral("Tak"), QStringLiteral("Nie")});

    auto* gora = new QGridLayout;
    gora->addWidget(new QLabel(QStringLiteral("Nazwa stanowiska"), this), 0, 0);
    gora->addWidget(LENazwa, 0, 1);
    gora->addWidget(new QLabel(QStringLiteral("Typ"), this), 0, 2);
    gora->addWidget(LETyp, 0, 3);
    gora->addWidget(new QLabel(QStringLiteral("Imię i nazwisko"), this), 1, 0);
    gora->addWidget(EditLekarz, 1, 1);
    gora->addWidget(new QLabel(QStringLiteral("Stanowisko aktywne"), this), 1, 2);
    gora->addWidget(AdvComboBoxStatus, 1, 3);
    gora->addWidget(CheckBoxOperator, 2, 0, 1, 4);

    PageControl1 = Nazwany(new QTabWidget(this), "PageControl1");
    // The pages are built before anything is connected to them from here, because the code below
    // uses their members. The Enter handler copies the memo pointers into its list, so those memos
    // must exist by then.
    TabSheetOgolne = ZbudujOgolne();
    TabSheetNaglowki = ZbudujNaglowki();
    TabSheetSzablon = ZbudujSzablon();
    TabSheetGodziny = ZbudujGodziny();
    TabSheetTermin = ZbudujTermin();
    TabSheet5 = ZbudujStareGodziny();
    TabSheetTerminKolory = ZbudujKolory();
    Integracja = ZbudujIntegracje();
    TabSheetZM = ZbudujZM();
    TabSheet1 = ZbudujSignOnTab();
    // The tabs must be added in the order of the Strony enum, since setTabVisible and
    // setCurrentIndex address them by those numbers. TabSheetZM, for example, is added ninth and
    // so has index 8, the value of sZM.
    PageControl1->addTab(TabSheetOgolne, QStringLiteral("Ogólne"));
    PageControl1->addTab(TabSheetNaglowki, QStringLiteral("Nagłówki i stopka"));
    PageControl1->addTab(TabSheetSzablon, QStringLiteral("Szablon zgody"));
    PageControl1->addTab(TabSheetGodziny, QStringLiteral("Godziny pracy"));
    PageControl1->addTab(TabSheetTermin, QStringLiteral("Rezerwacja internetowa"));
    PageControl1->addTab(TabSheet5, QStringLiteral("Godziny"));
    PageControl1->addTab(TabSheetTerminKolory, QStringLiteral("Kolory"));
    PageControl1->addTab(Integracja, QStringLiteral("Integracja"));
    PageControl1->addTab(TabSheetZM, QStringLiteral("Zdarzenia Medyczne"));
    PageControl1->addTab(TabSheet1, QStringLiteral("SignNoTab"));
    // Hidden pages are still built, because other methods work on their controls without asking
    // whether the page shows. The old hours in MaskEdit, for instance, are filled by PokazDane and
    // read again by Dane, so a save carries them unchanged.
    for (int s : {sTermin, sStareGodziny, sKolory, sSignOnTab})
        PageControl1->setTabVisible(s, false);

    ButtonZapisz = Przycisk(this, "ButtonZapisz", QStringLiteral("Zapisz dane"));
    ButtonZapisz->setDefault(true);
    Button1 = Przycisk(this, "Button1", QStringLiteral("Zamknij"));
    Button1->setAutoDefault(false);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(ButtonZapisz);
    przyciski->addWidget(Button1);

    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(gora);
    uklad->addWidget(PageControl1, 1);
    uklad->addLayout(przyciski);

    // The result window for the certificate check is made once and kept as a child of this dialog.
    // Button6Click only replaces its text and runs it again.
    HTMLDialog1 = Nazwany(new QDialog(this), "HTMLDialog1");
    HTMLDialog1->setWindowTitle(QStringLiteral("Wynik sprawdzenia certyfikatów"));
    HTMLDialog1Tekst = Nazwany(new QTextBrowser(HTMLDialog1), "HTMLDialog1Tekst");
    HTMLDialog1Tekst->setOpenExternalLinks(true);
    auto* zamknijHtml = Przycisk(HTMLDialog1, "HTMLDialog1Zamknij", QStringLiteral("Zamknij"));
    auto* htmlUklad = new QVBoxLayout(HTMLDialog1);
    htmlUklad->addWidget(HTMLDialog1Tekst);
    htmlUklad->addWidget(zamknijHtml, 0, Qt::AlignRight);
    HTMLDialog1->resize(560, 320);
    connect(zamknijHtml, &QPushButton::clicked, HTMLDialog1, &QDialog::accept);

    connect(ButtonZapisz, &QPushButton::clicked, this, &TFormStanowisko::ZapiszDane);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(CheckBoxOperator, &QCheckBox::clicked, this, &TFormStanowisko::CheckBoxOperatorClick);

    // Enter moves on, except in a memo that already holds text (a new line) and on the two buttons.
    const QList<QWidget*> memo = {MemoOpis, MemoStopka, MemoSzablonZgody, MemoRecepta, MemoPodpis, MemoNaglowek};
    // The handler answers true when Enter should be left to the focused widget and false when it
    // should act as Tab. An empty memo gives false, so Enter passes through it, but once it holds
    // text Enter makes a new line. The isAncestorOf test also covers focus that lies in a child
    // widget of the memo.
    UstawEnterJakTabWOknie(this, [this, memo](QWidget* fokus) {
        if (fokus == ButtonZapisz || fokus == Button1)
            return true;
        for (QWidget* m : memo)
            if (fokus == m || (fokus && m->isAncestorOf(fokus)))
                return !static_cast<QPlainTextEdit*>(m)->toPlainText().isEmpty();
        return false;
    });
    resize(760, 620);
}

QWidget* TFormStanowisko::ZbudujOgolne()
{
    auto* s = Nazwany(new QWidget(this), "TabSheetOgolne");
    // STANOWISKA.OPIS is varchar(250).
    MemoOpis = Nazwany(MemoZLimitem(s, QStringLiteral("Opis"), 250, [this](const QString& t) { Pokaz(t); }),
                       "MemoOpis");
    // The memo comes from MemoZLimitem and not from Memo, so the class name that Memo would attach
    // has to be set here.
    UstawKlaseVcl(MemoOpis, QStringLiteral("TMemo"));
    AdvEditMax = Edit(s, "AdvEditMax");
    // The validator limits typing to whole numbers from 0 to 9999. It does not act on setText, so
    // a loaded value is shown as stored, and an empty field can still reach SprawdzDaneStanowiska.
    AdvEditMax->setValidator(new QIntValidator(0, 9999, AdvEditMax));
    Label20 = Nazwany(new QLabel(QStringLiteral("Więcej niż 1 osoba na jednej pozycji oznacza rezerwacje grupowe."), s),
                      "Label20");
    ComboBoxSkalaCzasu = Combo(s, "ComboBoxSkalaCzasu",
                               {QStringLiteral("5 minut"), QStringLiteral("10 minut"), QStringLiteral("15 minut"),
                                QStringLiteral("20 minut"), QStringLiteral("30 minut"), QStringLiteral("60 minut")});
    AdvEditMiejscowosc = Edit(s, "AdvEditMiejscowosc");
    Button5 = Przycisk(s, "Button5", QStringLiteral("Słownik nazw wizyty ..."));

    auto* prawa = new QGroupBox(QStringLiteral("Uprawnienia"), s);
    auto* prawaUklad = new QVBoxLayout(prawa);
    // A box is made for each of the 13 rights although only 2, 3, 5, 9 and 13 are shown. PokazDane
    // and Dane go through the full array, so the hidden ones must exist, and they return the
    // stored right untouched. The array counts from 0 and the names from 1: i = 4 gives
    // CheckBoxP5.
    for (int i = 0; i < 13; ++i) {
        auto* cb = new QCheckBox(QString::fromUtf8(kCaptionsPraw[i]), prawa);
        cb->setObjectName(QStringLiteral("CheckBoxP%1").arg(i + 1));
        CheckBoxP[size_t(i)] = cb;
        prawaUklad->addWidget(cb);
        const int n = i + 1;
        cb->setVisible(n == 2 || n == 3 || n == 5 || n == 9 || n == 13);
        // The hint belongs under the box it explains, so it is added to the layout inside the
        // loop, right after CheckBoxP9. CheckBoxP9Click later shows or hides it.
        if (n == 9) {
            LabelP9 = Nazwany(
                new QLabel(QStringLiteral("/aby wyszukać pacjenta należy w filtrze podać Imię i Nazwisko lub PESEL/"),
                           prawa),
                "LabelP9");
            prawaUklad->addWidget(LabelP9);
        }
    }
    connect(CheckBoxP[8], &QCheckBox::clicked, this, &TFormStanowisko::CheckBoxP9Click);

    EditHaslo = Edit(s, "EditHaslo", "TEdit");
    EditHaslo->setEchoMode(QLineEdit::Password);
    EditHaslo2 = Edit(s, "EditHaslo2", "TEdit");
    EditHaslo2->setEchoMode(QLineEdit::Password);
    CheckBoxUsunHaslo = Nazwany(new QCheckBox(QStringLiteral("Usuń hasło zabezpieczające dostęp do stanowiska"), s),
                                "CheckBoxUsunHaslo");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Opis"), MemoOpis);
    form->addRow(QStringLiteral("Liczba osób na jednej pozycji w terminarzu"), AdvEditMax);
    form->addRow(Label20);
    form->addRow(QStringLiteral("Rejestracja co "), ComboBoxSkalaCzasu);
    form->addRow(QStringLiteral("Domyślna miejscowość dla wydruków z tego stanowiska"), AdvEditMiejscowosc);
    form->addRow(QStringLiteral("Hasło dostępu"), EditHaslo);
    form->addRow(QStringLiteral("Powtórz hasło dostępu"), EditHaslo2);
    form->addRow(CheckBoxUsunHaslo);
    form->addRow(Button5);
    auto* uklad = new QHBoxLayout(s);
    uklad->addLayout(form, 1);
    uklad->addWidget(prawa);

    connect(Button5, &QPushButton::clicked, this, &TFormStanowisko::Button5Click);
    return s;
}

QWidget* TFormStanowisko::ZbudujNaglowki()
{
    auto* s = Nazwany(new QWidget(this), "TabSheetNaglowki");
    MemoNaglowek = Memo(s, "MemoNaglowek");
    MemoStopka = Memo(s, "MemoStopka");
    MemoRecepta = Memo(s, "MemoRecepta");
    MemoPodpis = Memo(s, "MemoPodpis");
    AdvEditLog = Edit(s, "AdvEditLog");
    // The field is read-only because it holds the file name that mir::KopiujLogo returned, not
    // free text. It changes through WstawLogo, through Button4Click and when a station is loaded.
    AdvEditLog->setReadOnly(true);
    Button3 = Przycisk(s, "Button3", QStringLiteral("Wstaw / Zmień"));
    Button4 = Przycisk(s, "Button4", QStringLiteral("Usuń"));
    auto* logo = new QHBoxLayout;
    logo->addWidget(AdvEditLog, 1);
    logo->addWidget(Button3);
    logo->addWidget(Button4);
    auto* form = new QFormLayout(s);
    form->addRow(QStringLiteral("Nagłówek"), MemoNaglowek);
    form->addRow(QStringLiteral("Stopka"), MemoStopka);
    form->addRow(QStringLiteral("Recepta"), MemoRecepta);
    form->addRow(QStringLiteral("Podpis"), MemoPodpis);
    form->addRow(QStringLiteral("Nagłówek (JPEG)"), logo);
    connect(Button3, &QPushButton::clicked, this, &TFormStanowisko::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormStanowisko::Button4Click);
    return s;
}

QWidget* TFormStanowisko::ZbudujSzablon()
{
    auto* s = Nazwany(new QWidget(this), "TabSheetSzablon");
    MemoSzablonZgody = Memo(s, "MemoSzablonZgody");
    Button2 = Przycisk(s, "Button2", QStringLiteral("Przywróć treść domyślną"));
    auto* uklad = new QVBoxLayout(s);
    uklad->addWidget(MemoSzablonZgody, 1);
    uklad->addWidget(Button2, 0, Qt::AlignLeft);
    connect(Button2, &QPushButton::clicked, this, &TFormStanowisko::Button2Click);
    return s;
}

QWidget* TFormStanowisko::ZbudujGodziny()
{
    auto* s = Nazwany(new QWidget(this), "TabSheetGodziny");
    ComboBoxSortuj = Combo(s, "ComboBoxSortuj", mir::PozycjeSortowaniaOkresow());
    // The order is chosen before the connections below are made, so setting it does not start a
    // load. WczytajGodzinyPracy calls UstawPrzyciskiListy, which also reads ListViewKolory, and
    // that list is not built until ZbudujKolory runs.
    ComboBoxSortuj->setCurrentIndex(0);
    ListViewPraca = Lista(s, "ListViewPraca",
                          {QStringLiteral("Od"), QStringLiteral("Do"), QStringLiteral("Okres od"),
                           QStringLiteral("Okres do"), QStringLiteral("Opis"), QString(), QString()},
                          5);
    ButtonDodaj = Przycisk(s, "ButtonDodaj", QStringLiteral("Dodaj"));
    ButtonEdytuj = Przycisk(s, "ButtonEdytuj", QStringLiteral("Edytuj"));
    ButtonUsun = Przycisk(s, "ButtonUsun", QStringLiteral("Usuń"));
    auto* sort = new QHBoxLayout;
    sort->addWidget(new QLabel(QStringLiteral("Sortuj według"), s));
    sort->addWidget(ComboBoxSortuj);
    sort->addStretch();
    auto* przyciski = new QVBoxLayout;
    przyciski->addWidget(ButtonDodaj);
    przyciski->addWidget(ButtonEdytuj);
    przyciski->addWidget(ButtonUsun);
    przyciski->addStretch();
    auto* lista = new QHBoxLayout;
    lista->addWidget(ListViewPraca, 1);
    lista->addLayout(przyciski);
    auto* uklad = new QVBoxLayout(s);
    uklad->addLayout(sort);
    uklad->addLayout(lista, 1);

    connect(ComboBoxSortuj, &QComboBox::currentIndexChanged, this, &TFormStanowisko::WczytajGodzinyPracy);
    connect(ListViewPraca, &QTreeWidget::itemSelectionChanged, this, &TFormStanowisko::UstawPrzyciskiListy);
    // The double-click signal brings an item with it, but the slot takes no arguments and works
    // from the current selection, as the Edit button does.
    connect(ListViewPraca, &QTreeWidget::itemDoubleClicked, this, &TFormStanowisko::ButtonEdytujClick);
    connect(ButtonDodaj, &QPushButton::clicked, this, &TFormStanowisko::ButtonDodajClick);
    connect(ButtonEdytuj, &QPushButton::clicked, this, &TFormStanowisko::ButtonEdytujClick);
    connect(ButtonUsun, &QPushButton::clicked, this, &TFormStanowisko::ButtonUsunClick);
    return s;
}

QWidget* TFormStanowisko::ZbudujTermin()
{
    auto* s = Nazwany(new QWidget(this), "TabSheetTermin");
    AdvEditRezStId = Edit(s, "AdvEditRezStId");
    AdvEditRezStId->setReadOnly(true);
    CheckBoxWlasnyOpis = Nazwany(new QCheckBox(QStringLiteral("Stanowisko ma własny opis"), s), "CheckBoxWlasnyOpis");
    ButtonOpisStanowiska = Przycisk(s, "ButtonOpisStanowiska", QStringLiteral("Edytuj opis stanowiska ..."));
    auto* form = new QFormLayout(s);
    form->addRow(QStringLiteral("Identyfikator stanowiska w rezerwacji internetowej"), AdvEditRezStId);
    form->addRow(CheckBoxWlasnyOpis);
    form->addRow(ButtonOpisStanowiska);
    // The button follows the tick through toggled, which is also emitted when code changes the
    // box. It is not emitted when the box is merely enabled or disabled, so WczytajDane works out
    // the button's state again after loading.
    connect(CheckBoxWlasnyOpis, &QCheckBox::toggled, this, [this] {
        ButtonOpisStanowiska->setEnabled(CheckBoxWlasnyOpis->isChecked() && CheckBoxWlasnyOpis->isEnabled());
    });
    ButtonOpisStanowiska->setEnabled(false);
    return s;
}

QWidget* TFormStanowisko::ZbudujStareGodziny()
{
    auto* s = Nazwany(new QWidget(this), "TabSheet5");
    auto* grupa = new QGroupBox(QStringLiteral("  Podstawowe godziny pracy  "), s);
    auto* siatka = new QGridLayout(grupa);
    const char* dni[7] = {"Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota", "Niedziela"};
    // Two fields are made for each day, start and end. Field i goes to row i / 2 and column 1 + i
    // % 2, so i = 5 lands in row 2 (Środa), column 2. The day label is added only with the even
    // field, otherwise each day would get two. The same index is used for d.Godziny.
    for (int i = 0; i < 14; ++i) {
        auto* e = Edit(grupa, mir::KontrolkiGodzin()[size_t(i)], "TMaskEdit");
        MaskEdit[size_t(i)] = e;
        if (i % 2 == 0)
            siatka->addWidget(new QLabel(QString::fromUtf8(dni[i / 2]), grupa), i / 2, 0);
        siatka->addWidget(e, i / 2, 1 + i % 2);
    }
    auto* uklad = new QVBoxLayout(s);
    uklad->addWidget(grupa);
    uklad->addStretch();
    return s;
}

QWidget* TFormStanowisko::ZbudujKolory()
{
    auto* s = Nazwany(new QWidget(this), "TabSheetTerminKolory");
    ListViewKolory = Lista(s, "ListViewKolory",
                           {QStringLiteral("Opis"), QStringLiteral("Nazwa koloru"), QString(), QString(), QString()}, 2);
    ButtonKolorDodaj = Przycisk(s, "ButtonKolorDodaj", QStringLiteral("Dodaj"));
    ButtonKolorEdytuj = Przycisk(s, "ButtonKolorEdytuj", QStringLiteral("Edytuj"));
    ButtonKolorUsun = Przycisk(s, "ButtonKolorUsun", QStringLiteral("Usuń"));
    auto* przyciski = new QVBoxLayout;
    przyciski->addWidget(ButtonKolorDodaj);
    przyciski->addWidget(ButtonKolorEdytuj);
    przyciski->addWidget(ButtonKolorUsun);
    przyciski->addStretch();
    auto* uklad = new QHBoxLayout(s);
    uklad->addWidget(ListViewKolory, 1);
    uklad->addLayout(przyciski);
    connect(ListViewKolory, &QTreeWidget::itemSelectionChanged, this, &TFormStanowisko::UstawPrzyciskiListy);
    connect(ListViewKolory, &QTreeWidget::itemDoubleClicked, this, &TFormStanowisko::ButtonKolorEdytujClick);
    connect(ButtonKolorDodaj, &QPushButton::clicked, this, &TFormStanowisko::KolorystykaDodaj);
    connect(ButtonKolorEdytuj, &QPushButton::clicked, this, &TFormStanowisko::ButtonKolorEdytujClick);
    connect(ButtonKolorUsun, &QPushButton::clicked, this, &TFormStanowisko::ButtonKolorUsunClick);
    return s;
}

QWidget* TFormStanowisko::ZbudujIntegracje()
{
    auto* s = Nazwany(new QWidget(this), "Integracja");
    auto* wr = new QGroupBox(QStringLiteral("Integracja z programem Ostrel"), s);
    AdvEditWRProfil = Edit(wr, "AdvEditWRProfil");
    AdvComboBoxWRAkca = Combo(wr, "AdvComboBoxWRAkca",
                              {QStringLiteral("nic nie rób"),
                               QStringLiteral("utwórz kopię ostatniej recepty i przejdź do wydruku"),
                               QStringLiteral("utwórz kopię ostatniej recepty i przejdź do edycji")});
    auto* wrForm = new QFormLayout(wr);
    wrForm->addRow(QStringLiteral("Nazwa profilu"), AdvEditWRProfil);
    wrForm->addRow(QStringLiteral("Po przejściu"), AdvComboBoxWRAkca);

    auto* nk = new QGroupBox(QStringLiteral("Rezerwacje Nakiedy"), s);
    AdvEditNaKiedyApi = Edit(nk, "AdvEditNaKiedyApi");
    AdvEditNaKiedyIDPracownika = Edit(nk, "AdvEditNaKiedyIDPracownika");
    auto* nkForm = new QFormLayout(nk);
    nkForm->addRow(QStringLiteral("Klucz API"), AdvEditNaKiedyApi);
    nkForm->addRow(QStringLiteral("ID pracownika"), AdvEditNaKiedyIDPracownika);

    GroupBoxZnanyLekarz = Nazwany(new QGroupBox(QStringLiteral("ZnanyLekarz"), s), "GroupBoxZnanyLekarz");
    AdvEditZNPlacowka = Edit(GroupBoxZnanyLekarz, "AdvEditZNPlacowka");
    AdvEditZNLekarz = Edit(GroupBoxZnanyLekarz, "AdvEditZNLekarz");
    AdvEditZNAdres = Edit(GroupBoxZnanyLekarz, "AdvEditZNAdres");
    // The link data can be seen but not typed. The fields still go both ways between the record
    // and the form, even though the group is hidden below.
    for (QLineEdit* e : {AdvEditZNPlacowka, AdvEditZNLekarz, AdvEditZNAdres})
        e->setReadOnly(true);
    ButtonZNUsun = Przycisk(GroupBoxZnanyLekarz, "ButtonZNUsun", QStringLiteral("Usuń powiązanie"));
    auto* znForm = new QFormLayout(GroupBoxZnanyLekarz);
    znForm->addRow(QStringLiteral("Obiekt"), AdvEditZNPlacowka);
    znForm->addRow(QStringLiteral("Lekarz"), AdvEditZNLekarz);
    znForm->addRow(QStringLiteral("Adres"), AdvEditZNAdres);
    znForm->addRow(ButtonZNUsun);
    GroupBoxZnanyLekarz->hide();

    auto* uklad = new QVBoxLayout(s);
    uklad->addWidget(wr);
    uklad->addWidget(nk);
    uklad->addWidget(GroupBoxZnanyLekarz);
    uklad->addStretch();
    return s;
}

QWidget* TFormStanowisko::ZbudujZM()
{
    auto* s = Nazwany(new QWidget(this), "TabSheetZM");
    ZMRaportuj = Nazwany(new QCheckBox(QStringLiteral("Raportuj zdarzenia medyczne z tego stanowiska"), s), "ZMRaportuj");
    ZMNumerPWZ = Edit(s, "ZMNumerPWZ");
    ZMNumerPWZGrupa = Combo(s, "ZMNumerPWZGrupa", mir::ListaRolZM());
    AdvComboBoxWystawca = Combo(s, "AdvComboBoxWystawca", mir::ListaWystawcowZM());
    izba_praktyki = Combo(s, "izba_praktyki", mir::ListaIzbPraktyki());
    AdvEditKsiegaRejestrowa = Edit(s, "AdvEditKsiegaRejestrowa");
    AdvEditKodMiejsca = Edit(s, "AdvEditKodMiejsca");
    AdvEditOID = Edit(s, "AdvEditOID");
    ZMZawodMedyczny = Combo(s, "ZMZawodMedyczny", mir::ListaZawodowMedycznych());
    // This box is editable, unlike the others on the page, so setCurrentText can show a stored
    // event type that is not on the list. OdczytajUstawieniaZM therefore reads its text and not an
    // index.
    ZMTypZdarzenia = Combo(s, "ZMTypZdarzenia", mir::ListaTypowZdarzenZM(), true);
    AdvFileNameEditTLS = Edit(s, "AdvFileNameEditTLS", "TAdvFileNameEdit");
    ButtonPlikTLS = Nazwany(new QToolButton(s), "ButtonPlikTLS");
    ButtonPlikTLS->setText(QStringLiteral("..."));
    AdvEditPassTLS = Edit(s, "AdvEditPassTLS");
    AdvEditPassTLS->setEchoMode(QLineEdit::Password);
    AdvFileNameEditWSS = Edit(s, "AdvFileNameEditWSS", "TAdvFileNameEdit");
    ButtonPlikWSS = Nazwany(new QToolButton(s), "ButtonPlikWSS");
    ButtonPlikWSS->setText(QStringLiteral("..."));
    AdvEditPassWSS = Edit(s, "AdvEditPassWSS");
    AdvEditPassWSS->setEchoMode(QLineEdit::Password);
    AdvOfficeCheckBoxPlatforma = Nazwany(new QCheckBox(QStringLiteral("Platforma integracyjna"), s),
                                         "AdvOfficeCheckBoxPlatforma");
    ButtonKopiuj = Przycisk(s, "ButtonKopiuj", QStringLiteral("Kopiuj"));
    ButtonWklej = Przycisk(s, "ButtonWklej", QStringLiteral("Wklej"));
    // Paste starts disabled because nothing may have been copied yet. WczytajDane and
    // ButtonKopiujClick enable it once SchowekZM holds at least one item.
    ButtonWklej->setEnabled(false);
    Button6 = Przycisk(s, "Button6", QStringLiteral("Sprawdź certyfikaty"));

    // Packs an edit and its browse button into one widget, since a form row takes a single field.
    // Adding them to the layout moves both under the new widget, and the zero margins keep the
    // edit in line with the rows around it.
    auto plik = [s](QLineEdit* e, QToolButton* b) {
        auto* w = new QWidget(s);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(e, 1);
        l->addWidget(b);
        return w;
    };
    // The label is kept in a member because UstawDostepnoscZM hides it together with the box. A
    // label made by the form from a text would be out of its reach and would stay behind alone.
    LabelIzba = new QLabel(QStringLiteral("Izba praktyki"), s);
    auto* form = new QFormLayout;
    form->addRow(ZMRaportuj);
    form->addRow(QStringLiteral("Numer PWZ"), ZMNumerPWZ);
    form->addRow(QStringLiteral("Rola"), ZMNumerPWZGrupa);
    form->addRow(QStringLiteral("Zawód medyczny"), ZMZawodMedyczny);
    form->addRow(QStringLiteral("Podmiot"), AdvComboBoxWystawca);
    form->addRow(LabelIzba, izba_praktyki);
    form->addRow(QStringLiteral("Numer księgi rejestrowej"), AdvEditKsiegaRejestrowa);
    form->addRow(QStringLiteral("Kod miejsca/jednostki/komórki"), AdvEditKodMiejsca);
    form->addRow(QStringLiteral("OID (nadany przez P1)"), AdvEditOID);
    form->addRow(QStringLiteral("Domyślny typ ZM"), ZMTypZdarzenia);
    form->addRow(QStringLiteral("TLS"), plik(AdvFileNameEditTLS, ButtonPlikTLS));
    form->addRow(QStringLiteral("Hasło do TLS"), AdvEditPassTLS);
    form->addRow(QStringLiteral("WSS"), plik(AdvFileNameEditWSS, ButtonPlikWSS));
    form->addRow(QStringLiteral("Hasło do WSS"), AdvEditPassWSS);
    form->addRow(AdvOfficeCheckBoxPlatforma);
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(ButtonKopiuj);
    przyciski->addWidget(ButtonWklej);
    przyciski->addStretch();
    przyciski->addWidget(Button6);
    auto* uklad = new QVBoxLayout(s);
    uklad->addLayout(form);
    uklad->addLayout(przyciski);
    uklad->addStretch();

    // A cancelled file dialog returns an empty string, which is ignored so that the path already
    // entered stays.
    auto wybierzPlik = [this](QLineEdit* e) {
        const QString p = QFileDialog::getOpenFileName(this, QString(), e->text(),
                                                       QStringLiteral("Certyfikaty (*.p12 *.pfx);;Wszystkie pliki (*)"));
        if (!p.isEmpty())
            e->setText(p);
    };
    // The lambdas capture by value on purpose: wybierzPlik is a local of this method and is gone
    // when the button is clicked, so a reference to it would dangle.
    connect(ButtonPlikTLS, &QToolButton::clicked, this, [=] { wybierzPlik(AdvFileNameEditTLS); });
    connect(ButtonPlikWSS, &QToolButton::clicked, this, [=] { wybierzPlik(AdvFileNameEditWSS); });
    // The clicked signal comes only from the user, so setChecked in PokazDane does not reach this
    // slot. That is why the loading code calls UstawDostepnoscZM itself.
    connect(ZMRaportuj, &QCheckBox::clicked, this, &TFormStanowisko::UstawDostepnoscZM);
    connect(AdvComboBoxWystawca, &QComboBox::currentIndexChanged, this, &TFormStanowisko::UstawDostepnoscZM);
    connect(ButtonKopiuj, &QPushButton::clicked, this, &TFormStanowisko::ButtonKopiujClick);
    connect(ButtonWklej, &QPushButton::clicked, this, &TFormStanowisko::ButtonWklejClick);
    connect(Button6, &QPushButton::clicked, this, &TFormStanowisko::Button6Click);
    return s;
}

QWidget* TFormStanowisko::ZbudujSignOnTab()
{
    auto* s = Nazwany(new QWidget(this), "TabSheet1");
    auto* grupa = new QGroupBox(QStringLiteral(" Integracja z serwisem SignOnTab "), s);
    AdvEditSignUzytkownik = Edit(grupa, "AdvEditSignUzytkownik");
    AdvEditSignUzytkownikID = Edit(grupa, "AdvEditSignUzytkownikID");
    ButtonSignUsun = Przycisk(grupa, "ButtonSignUsun", QStringLiteral("Usuń wybranego użytkownika"));
    auto* form = new QFormLayout(grupa);
    form->addRow(QStringLiteral("Użytkownik"), AdvEditSignUzytkownik);
    form->addRow(QStringLiteral("Użytkownik ID"), AdvEditSignUzytkownikID);
    form->addRow(ButtonSignUsun);
    auto* uklad = new QVBoxLayout(s);
    uklad->addWidget(grupa);
    uklad->addStretch();
    // Clears just the two fields on the form; nothing is written to the database here.
    connect(ButtonSignUsun, &QPushButton::clicked, this, [this] {
        AdvEditSignUzytkownik->clear();
        AdvEditSignUzytkownikID->clear();
    });
    return s;
}

// ---------------------------------------------------------------------------------------------------------

void TFormStanowisko::showEvent(QShowEvent* e)
{
    // The base class handles the event first, then focus goes to the name field. This happens on
    // each showing, so a window opened again does not start at the control last used.
    QDialog::showEvent(e);
    LENazwa->setFocus();
}

void TFormStanowisko::Pokaz(const QString& tekst)
{
    mir::KomunikatyLubOkienne(Komunikaty).Pokaz(tekst);
}

// Asks a yes/no question. When the Pytanie function is set it gives the answer and no window
// opens; otherwise the question dialog is run.
bool TFormStanowisko::Zapytaj(const QString& tekst)
{
    if (Pytanie)
        return Pytanie(tekst);
    return Okno<TFormPytanie>().Zapytaj(tekst);
}

// The entry point for callers. `nowy` is remembered because ZapiszDane then saves with no
// baseline, so the whole form of a station just added is stored and not only the fields that
// differ.
void TFormStanowisko::Otworz(bool nowy)
{
    m_nowe = nowy;
    WczytajDane();
}

// Takes the station from the current row of ADOQueryStanowiska, so the caller must have that row
// selected. With no data module, or a closed or empty query, a default record is shown.
void TFormStanowisko::WczytajDane()
{
    mir::DaneStanowiska d;
    if (MirDM && MirDM->ADOQueryStanowiska.Active() && !MirDM->ADOQueryStanowiska.IsEmpty()) {
        // Another station may have saved this one's settings since the list was read.
        try {
            MirDM->ADOQueryStanowiska.OdswiezBiezacy();
        } catch (const std::exception&) {
            // the list row is shown; a save measures against it and says what changed
        }
        d = mir::WczytajDaneStanowiska(MirDM->ADOQueryStanowiska);
    }
    // m_dane must be set before the two lists are loaded, as both are read by m_dane.IDST. It
    // keeps the state the editor showed, and ZapiszDane compares against it.
    m_dane = d;
    PokazDane(d);
    ButtonWklej->setEnabled(mir::LiczbaPozycjiRaportu(SchowekZM) > 0);
    WczytajGodzinyPracy();
    WczytajKolory();
    ButtonOpisStanowiska->setEnabled(CheckBoxWlasnyOpis->isChecked() && CheckBoxWlasnyOpis->isEnabled());
    // The dependent states are worked out after the controls are filled, because the check boxes
    // report only user clicks. This also brings the first page to the front.
    CheckBoxOperatorClick();
    UstawDostepnoscZM();
    ButtonZNUsun->setEnabled(!AdvEditZNPlacowka->text().isEmpty());
    CheckBoxP9Click();
}

// Puts a record into the controls; Dane is its counterpart. A field added here and not there would
// be shown, but the user's change to it would not be saved.
void TFormStanowisko::PokazDane(const mir::DaneStanowiska& d)
{
    LENazwa->setText(d.Nazwa);
    CheckBoxOperator->setChecked(d.Operator);
    AdvComboBoxStatus->setCurrentText(d.Status);
    MemoOpis->setPlainText(d.Opis);
    AdvEditMax->setText(d.Max);
    for (int i = 0; i < 13; ++i)
        CheckBoxP[size_t(i)]->setChecked(d.Prawa[size_t(i)]);
    EditHaslo->setText(d.Haslo);
    EditHaslo2->setText(d.Haslo2);
    CheckBoxUsunHaslo->setChecked(d.UsunHaslo);
    // Removing the password is offered only when the record says it is possible, so the box can
    // show a value and still be locked.
    CheckBoxUsunHaslo->setEnabled(d.UsunHasloDostepne);
    MemoNaglowek->setPlainText(d.Naglowek);
    MemoStopka->setPlainText(d.Stopka);
    MemoRecepta->setPlainText(d.Recepta);
    MemoPodpis->setPlainText(d.Podpis);
    AdvEditMiejscowosc->setText(d.Miejscowosc);
    AdvEditLog->setText(d.Logo);
    MemoSzablonZgody->setPlainText(d.SzablonZgody);
    UstawIndeks(ComboBoxSkalaCzasu, d.SkalaCzasu);
    AdvEditWRProfil->setText(d.WRProfil);
    UstawIndeks(AdvComboBoxWRAkca, d.WRAkcja);
    AdvEditNaKiedyApi->setText(d.NaKiedyApi);
    AdvEditNaKiedyIDPracownika->setText(d.NaKiedyIdPracownika);
    AdvEditRezStId->setText(d.RezStId);
    for (int i = 0; i < 14; ++i)
        MaskEdit[size_t(i)]->setText(d.Godziny[size_t(i)]);
    AdvEditZNPlacowka->setText(d.ZLObiekt);
    AdvEditZNLekarz->setText(d.ZLLekarz);
    AdvEditZNAdres->setText(d.ZLAdres);
    ZMRaportuj->setChecked(d.ZMRaportuj);
    PokazUstawieniaZM(d);
    CheckBoxOperatorClick();
    UstawDostepnoscZM();
    CheckBoxP9Click();
}

// The part of the record that copy and paste also use, kept apart so that ButtonWklejClick can
// refresh it alone. The type and doctor fields at the top of the window belong to it. The
// ZMRaportuj tick does not, so pasting leaves that as it is. The caller has to run
// UstawDostepnoscZM afterwards.
void TFormStanowisko::PokazUstawieniaZM(const mir::DaneStanowiska& d)
{
    LETyp->setText(d.Typ);
    EditLekarz->setText(d.Lekarz);
    ZMNumerPWZ->setText(d.ZMNumerPWZ);
    UstawIndeks(ZMNumerPWZGrupa, d.ZMNumerPWZGrupa);
    {
        // Filling the box must not re-apply the enabling halfway through.
        const QSignalBlocker blokada(AdvComboBoxWystawca);
        UstawIndeks(AdvComboBoxWystawca, d.Wystawca);
    }
    AdvEditOID->setText(d.OID);
    ZMTypZdarzenia->setCurrentText(d.TypZdarzenia);
    AdvEditKsiegaRejestrowa->setText(d.KsiegaRejestrowa);
    AdvEditKodMiejsca->setText(d.KodMiejsca);
    // The chamber is stored as text, and findText gives -1 for a text that is not on the list,
    // which leaves the box empty.
    izba_praktyki->setCurrentIndex(izba_praktyki->findText(d.Izba));
    UstawIndeks(ZMZawodMedyczny, d.ZawodMedyczny);
    AdvFileNameEditTLS->setText(d.PlikTLS);
    AdvEditPassTLS->setText(d.HasloTLS);
    AdvFileNameEditWSS->setText(d.PlikWSS);
    AdvEditPassWSS->setText(d.HasloWSS);
    AdvOfficeCheckBoxPlatforma->setChecked(d.Platforma);
}

// The mirror of PokazUstawieniaZM, and the two must cover the same fields. Boxes whose position is
// stored are read by index, the chamber and the event type by text.
void TFormStanowisko::OdczytajUstawieniaZM(mir::DaneStanowiska& d) const
{
    d.Typ = LETyp->text();
    d.Lekarz = EditLekarz->text();
    d.ZMNumerPWZ = ZMNumerPWZ->text();
    d.ZMNumerPWZGrupa = ZMNumerPWZGrupa->currentIndex();
    d.Wystawca = AdvComboBoxWystawca->currentIndex();
    d.OID = AdvEditOID->text();
    d.TypZdarzenia = ZMTypZdarzenia->currentText();
    d.KsiegaRejestrowa = AdvEditKsiegaRejestrowa->text();
    d.KodMiejsca = AdvEditKodMiejsca->text();
    d.Izba = izba_praktyki->currentText();
    d.ZawodMedyczny = ZMZawodMedyczny->currentIndex();
    d.PlikTLS = AdvFileNameEditTLS->text();
    d.HasloTLS = AdvEditPassTLS->text();
    d.PlikWSS = AdvFileNameEditWSS->text();
    d.HasloWSS = AdvEditPassWSS->text();
    d.Platforma = AdvOfficeCheckBoxPlatforma->isChecked();
}

mir::DaneStanowiska TFormStanowisko::Dane() const
{
    // Starts from the loaded record so that values without an editable control, such as the
    // station id, survive. Everything read below then replaces its loaded counterpart.
    mir::DaneStanowiska d = m_dane;
    d.Nazwa = LENazwa->text();
    d.Operator = CheckBoxOperator->isChecked();
    d.Status = AdvComboBoxStatus->currentText();
    d.Opis = MemoOpis->toPlainText();
    d.Max = AdvEditMax->text();
    for (int i = 0; i < 13; ++i)
        d.Prawa[size_t(i)] = CheckBoxP[size_t(i)]->isChecked();
    d.Haslo = EditHaslo->text();
    d.Haslo2 = EditHaslo2->text();
    d.UsunHaslo = CheckBoxUsunHaslo->isChecked();
    d.Naglowek = MemoNaglowek->toPlainText();
    d.Stopka = MemoStopka->toPlainText();
    d.Recepta = MemoRecepta->toPlainText();
    d.Podpis = MemoPodpis->toPlainText();
    d.Miejscowosc = AdvEditMiejscowosc->text();
    d.Logo = AdvEditLog->text();
    d.SzablonZgody = MemoSzablonZgody->toPlainText();
    d.SkalaCzasu = ComboBoxSkalaCzasu->currentIndex();
    d.WRProfil = AdvEditWRProfil->text();
    d.WRAkcja = AdvComboBoxWRAkca->currentIndex();
    d.NaKiedyApi = AdvEditNaKiedyApi->text();
    d.NaKiedyIdPracownika = AdvEditNaKiedyIDPracownika->text();
    for (int i = 0; i < 14; ++i)
        d.Godziny[size_t(i)] = MaskEdit[size_t(i)]->text();
    d.ZLObiekt = AdvEditZNPlacowka->text();
    d.ZLLekarz = AdvEditZNLekarz->text();
    d.ZLAdres = AdvEditZNAdres->text();
    d.ZMRaportuj = ZMRaportuj->isChecked();
    OdczytajUstawieniaZM(d);
    return d;
}

// Goes through Dane, so the copied settings are those on the screen now, including edits not yet
// saved.
void TFormStanowisko::ZapiszUstawieniaZM(mir::RaportForm& form) const
{
    mir::ZapiszUstawieniaZM(form, Dane());
}

void TFormStanowisko::WczytajUstawieniaZM(const mir::RaportForm& form)
{
    // The report is laid over what the form holds now. Starting from an empty record instead would
    // wipe each field that the report leaves unset.
    mir::DaneStanowiska d = Dane();
    mir::WczytajUstawieniaZM(form, d);
    PokazUstawieniaZM(d);
}

// An operator's station adds no visits, so the pages for headers, consent, hours and medical
// events disappear, as does the limit of persons per slot. The opposite state brings them back. It
// only changes visibility; the values in the hidden controls are kept and still saved.
void TFormStanowisko::CheckBoxOperatorClick()
{
    const bool lekarz = !CheckBoxOperator->isChecked();
    // Move to the general page before hiding others. If the current tab were one of those hidden,
    // the tab widget would pick another page by itself.
    PageControl1->setCurrentIndex(sOgolne);
    for (int s : {sNaglowki, sSzablon, sGodziny, sZM})
        PageControl1->setTabVisible(s, lekarz);
    AdvEditMax->setVisible(lekarz);
    Label20->setVisible(lekarz);
}

void TFormStanowisko::CheckBoxP9Click()
{
    LabelP9->setVisible(!CheckBoxP[8]->isChecked());
}

// Turns two inputs, the reporting tick and the chosen kind of entity, into the state of the page.
// StanZM holds the rules and this method only applies its three flags: Raportuj opens the personal
// data, PodmiotWybrany the entity and certificate fields, and IzbaWidoczna shows the chamber. The
// event type stays open in each case.
void TFormStanowisko::UstawDostepnoscZM()
{
    const mir::StanKontrolekZM s = mir::StanZM(ZMRaportuj->isChecked(), AdvComboBoxWystawca->currentIndex());
    for (QWidget* w : std::initializer_list<QWidget*>{ZMNumerPWZ, AdvComboBoxWystawca, ZMZawodMedyczny, ZMNumerPWZGrupa})
        w->setEnabled(s.Raportuj);
    for (QWidget* w : std::initializer_list<QWidget*>{AdvEditOID, AdvEditKsiegaRejestrowa, AdvEditKodMiejsca,
                                                      izba_praktyki, AdvOfficeCheckBoxPlatforma, AdvFileNameEditTLS,
                                                      ButtonPlikTLS, AdvFileNameEditWSS, ButtonPlikWSS, AdvEditPassTLS,
                                                      AdvEditPassWSS})
        w->setEnabled(s.PodmiotWybrany);
    izba_praktyki->setVisible(s.IzbaWidoczna);
    LabelIzba->setVisible(s.IzbaWidoczna);
    ZMTypZdarzenia->setEnabled(true);
}

// Saves the form and closes the window only on success. After a failed check, a conflict or a
// database error it stays open with what was typed, so the user can correct it and try again.
void TFormStanowisko::ZapiszDane()
{
    if (!MirDM)
        return;
    const mir::DaneStanowiska d = Dane();
    const mir::WynikSprawdzenia w = mir::SprawdzDaneStanowiska(d);
    // Warnings are shown but do not stop the save; only a result that is not Poprawne does.
    for (const QString& o : w.Ostrzezenia)
        Pokaz(o);
    if (!w.Poprawne()) {
        Pokaz(w.Komunikat);
        // The check names the control by its object name. Focus moves only when that control can
        // take it: one on a page that is not in front counts as not visible, and the message alone
        // then tells the user what to change.
        if (auto* k = findChild<QWidget*>(w.Fokus); k && k->isVisible() && k->isEnabled())
            k->setFocus();
        return;
    }
    QString blad;
    // Only what the user changed from what the editor showed, unless the station was just added.
    bool konflikt = false;
    // A null baseline stands for a new station. Otherwise m_dane is passed, and `konflikt` tells a
    // refusal caused by another station from an ordinary failure, which gets a longer text
    // pointing at the entered data.
    if (!mir::ZapiszDaneStanowiska(MirDM->ADOQueryStanowiska, d, &blad, m_nowe ? nullptr : &m_dane, &konflikt)) {
        // Another station's change is told as it is, not as a fault of what was typed.
        if (konflikt) {
            Pokaz(blad);
            return;
        }
        Pokaz(QStringLiteral("Wystąpił błąd w zapisie danych.\nSprawdź poprawności danych na formularzu i ponownie "
                             "wykonaj funkcję.\r\n\r\nBłąd:\r\n")
              + blad);
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------------------------------------
// Working periods and day colours

void TFormStanowisko::UstawPrzyciskiListy()
{
    const bool praca = Wybrany(ListViewPraca) != nullptr;
    ButtonEdytuj->setEnabled(praca);
    ButtonUsun->setEnabled(praca);
    const bool kolor = Wybrany(ListViewKolory) != nullptr;
    ButtonKolorEdytuj->setEnabled(kolor);
    ButtonKolorUsun->setEnabled(kolor);
}

// Reads the periods again in the chosen order. The list shows texts, while m_okresy keeps the full
// row under its id; EdytujOkres takes from there the version the user saw, which a later save is
// compared with. Clearing the list deletes its items, so pointers to them must not be kept across
// this call.
void TFormStanowisko::WczytajGodzinyPracy()
{
    ListViewPraca->clear();
    m_okresy.clear();
    UstawPrzyciskiListy();
    if (!MirDM)
        return;
    for (const mir::WierszOkresuPracy& w : mir::WczytajOkresyPracy(*MirDM, m_dane.IDST, ComboBoxSortuj->currentIndex())) {
        auto* item = new QTreeWidgetItem(ListViewPraca);
        item->setText(kpOd, w.GodzOd);
        item->setText(kpDo, w.GodzDo);
        item->setText(kpOkresOd, w.DataOd);
        item->setText(kpOkresDo, w.DataDo);
        item->setText(kpDzien, w.Dzien);
        item->setText(kpOpis, w.Opis);
        item->setText(kpId, QString::number(w.Id));
        m_okresy.insert(w.Id, w);
    }
    UstawPrzyciskiListy();
}

// Works as WczytajGodzinyPracy does, with m_kolory holding the rows as read. There is no choice of
// order here.
void TFormStanowisko::WczytajKolory()
{
    ListViewKolory->clear();
    m_kolory.clear();
    UstawPrzyciskiListy();
    if (!MirDM)
        return;
    for (const mir::WierszKoloru& w : mir::WczytajKolory(*MirDM, m_dane.IDST)) {
        auto* item = new QTreeWidgetItem(ListViewKolory);
        item->setText(kkOpis, w.Opis);
        item->setText(kkNazwa, w.NazwaKoloru);
        item->setText(kkRGB, w.KolorRGB);
        item->setText(kkDaty, w.Daty);
        item->setText(kkId, QString::number(w.Id));
        m_kolory.insert(w.Id, w);
    }
    UstawPrzyciskiListy();
}

namespace {

// A null row means a new entry, for which the fields are set blank explicitly rather than left as
// they are.
void WypelnijWpis(TFormGodzinyPracy& okno, const mir::WierszOkresuPracy* w)
{
    if (w)
        okno.Ustaw(w->GodzOd, w->GodzDo, w->Opis, w->DataOd, w->DataDo);
    else
        okno.Ustaw(QString(), QString(), QString(), QString(), QString());
}

void WypelnijWpis(TFormKolorystyka& okno, const mir::WierszKoloru* w)
{
    okno.UstawWpis(w ? *w : mir::WierszKoloru());
}

// After a save refused for another station's change: a field the user left as the dialog showed it (`pokazany`)
// takes what the dialog shows of the row now (`teraz`), one the user changed keeps what was typed.
void ScalWpis(mir::WpisGodzinPracy& wpisany, const mir::WpisGodzinPracy& pokazany, const mir::WpisGodzinPracy& teraz)
{
    // For example, the dialog showed 08:00 to 16:00, the user typed 09:00 as the start and another
    // station changed the end to 15:00. The merge gives 09:00 to 15:00. Had the other station
    // changed the start too, the typed 09:00 would stay. A field missing from this list would keep
    // the old value and later look like the user's change.
    mir::ScalPoleZWierszemTeraz(wpisany.Blokada, pokazany.Blokada, teraz.Blokada);
    mir::ScalPoleZWierszemTeraz(wpisany.Od, pokazany.Od, teraz.Od);
    mir::ScalPoleZWierszemTeraz(wpisany.Do, pokazany.Do, teraz.Do);
    mir::ScalPoleZWierszemTeraz(wpisany.Dzien, pokazany.Dzien, teraz.Dzien);
    mir::ScalPoleZWierszemTeraz(wpisany.OkresOd, pokazany.OkresOd, teraz.OkresOd);
    mir::ScalPoleZWierszemTeraz(wpisany.OkresDo, pokazany.OkresDo, teraz.OkresDo);
    mir::ScalPoleZWierszemTeraz(wpisany.DataOd, pokazany.DataOd, teraz.DataOd);
    mir::ScalPoleZWierszemTeraz(wpisany.DataDo, pokazany.DataDo, teraz.DataDo);
}

void ScalWpis(mir::WierszKoloru& wpisany, const mir::WierszKoloru& pokazany, const mir::WierszKoloru& teraz)
{
    mir::ScalPoleZWierszemTeraz(wpisany.Opis, pokazany.Opis, teraz.Opis);
    mir::ScalPoleZWierszemTeraz(wpisany.NazwaKoloru, pokazany.NazwaKoloru, teraz.NazwaKoloru);
    mir::ScalPoleZWierszemTeraz(wpisany.KolorRGB, pokazany.KolorRGB, teraz.KolorRGB);
    mir::ScalPoleZWierszemTeraz(wpisany.Daty, pokazany.Daty, teraz.Daty);
}

// What the dialog holds after OK, measured against what it showed of the row read (`pokazany`).
bool ZapiszWpis(TFormGodzinyPracy& okno, int idst, const mir::WierszOkresuPracy* odczytany,
            const mir::WpisGodzinPracy& pokazany, QString* blad)
{
    // The shown entry is turned into a period in the same form as okno.Okres(), so the save
    // compares like with like. Setting it against the raw row could take a mere difference in form
    // for an edit.
    const mir::OkresPracy p = mir::OkresWpisu(pokazany);
    return mir::ZapiszOkresPracy(*MirDM, idst, odczytany, okno.Okres(), blad, &p);
}

bool ZapiszWpis(TFormKolorystyka& okno, int idst, const mir::WierszKoloru* odczytany, const mir::WierszKoloru& pokazany,
            QString* blad)
{
    return mir::ZapiszKolor(*MirDM, idst, odczytany, okno.Wpis(), blad, &pokazany);
}

template <class Wiersz>
std::optional<Wiersz> ZnajdzWiersz(const QList<Wiersz>& lista, int id)
{
    // Returns a copy, so the result stays valid when the temporary list it was found in is gone.
    for (const Wiersz& w : lista)
        if (w.Id == id)
            return w;
    return std::nullopt;
}

// The row as it is now; none when it is gone.
std::optional<mir::WierszOkresuPracy> WierszListyTeraz(int idst, const mir::WierszOkresuPracy& w)
{
    // Reads the station's whole list and picks the row by id, so the sort order 0 has no effect on
    // the result. MirDM must be set, which EdytujOkres and EdytujKolor check before they start.
    return ZnajdzWiersz(mir::WczytajOkresyPracy(*MirDM, idst, 0), w.Id);
}

std::optional<mir::WierszKoloru> WierszListyTeraz(int idst, const mir::WierszKoloru& w)
{
    return ZnajdzWiersz(mir::WczytajKolory(*MirDM, idst), w.Id);
}

}  // namespace

// An entry of the periods or colours, new (`odczytany` none) or as the list read it, edited in its dialog. A save
// refused for another station's change opens the dialog again on the row as it is now, with what the user typed
// in the fields the user changed, and measures the next save against that row; a row deleted meanwhile is added
// again only when the user says so; a save that failed opens the dialog again with what was typed.
template <class Okno, class Wiersz>
void TFormStanowisko::EdytujWpis(Okno& okno, std::optional<Wiersz> odczytany)
{
    using Wpis = decltype(okno.Wpis());
    // The dialog is filled first because its content right after filling is the first baseline.
    // The helpers called here and below are overloads for the two dialog and row types, so another
    // kind of entry needs its own WypelnijWpis, ScalWpis, ZapiszWpis and WierszListyTeraz.
    WypelnijWpis(okno, odczytany ? &*odczytany : nullptr);
    QString odmowa;  // another station's refusal of the last save, told once the row is read again
    Wpis wpisany;    // what the user typed, kept while the dialog is filled with the row now
    // Turns the three ways a save can end into one result. A false return and an ordinary
    // exception are shown at once and count as Blad. A refusal because of another station is only
    // remembered in `odmowa`, since it is not yet known whether the row still exists.
    const auto zapisz = [&](const Wpis& pokazany) {
        QString blad;
        try {
            if (ZapiszWpis(okno, m_dane.IDST, odczytany ? &*odczytany : nullptr, pokazany, &blad))
                return mir::WynikZapisu::Zapisano;
            Pokaz(blad);
        } catch (const std::exception& e) {
            if (mir::OdmowaInnegoStanowiska(e)) {
                odmowa = QString::fromUtf8(e.what());
                return mir::WynikZapisu::InneStanowisko;
            }
            Pokaz(QString::fromUtf8(e.what()));
        }
        return mir::WynikZapisu::Blad;
    };
    // Prepares the retry after a refusal. It returns nothing for a row that is gone, and for a new
    // entry, which has no row to read again.
    const auto czytajTeraz = [&]() -> std::optional<Wpis> {
        const std::optional<Wiersz> teraz = odczytany ? WierszListyTeraz(m_dane.IDST, *odczytany) : std::nullopt;
        if (!teraz)
            return std::nullopt;
        Pokaz(odmowa);
        // The order matters: the typed values are taken before the dialog is filled with the
        // present row, which overwrites them. `odczytany` then moves to that row so the next save
        // is measured against it and is not refused for the same change again.
        wpisany = okno.Wpis();
        WypelnijWpis(okno, &*teraz);
        odczytany = teraz;
        // Read back from the dialog and not taken from the row, so that the new baseline has the
        // form in which the dialog shows it.
        return okno.Wpis();
    };
    // Puts the merged entry into the dialog: the user's own changes from `wpisany`, the rest as
    // the row has it now.
    const auto scal = [&](const Wpis& pokazany, const Wpis& teraz) {
        ScalWpis(wpisany, pokazany, teraz);
        okno.UstawWpis(wpisany);
    };
    // A row deleted meanwhile is added again only when the user says so.
    const auto gdyUsuniety = [&](const Wpis& pokazany) {
        if (!Zapytaj(QString::fromUtf8(mir::WierszUsuniety().what())
                     + QStringLiteral("\n\nCzy dodać go ponownie z wpisanymi danymi?")))
            return mir::WynikZapisu::Usuniety;
        // From here on the entry counts as new. If this save fails, the next attempt also adds a
        // row instead of looking for the deleted one.
        odczytany.reset();
        QString blad;
        if (ZapiszWpis(okno, m_dane.IDST, nullptr, pokazany, &blad))
            return mir::WynikZapisu::Zapisano;
        Pokaz(blad);
        return mir::WynikZapisu::Blad;
    };
    // EdytujDoZapisu runs the steps and this method only supplies them: the entry first shown,
    // running the dialog, saving, reading again, merging and the case of a deleted row. The
    // lambdas share odczytany, odmowa and wpisany by reference, which is sound because these
    // locals live until the call returns.
    mir::EdytujDoZapisu(
        okno.Wpis(), [&] { return okno.exec() == QDialog::Accepted; }, zapisz, czytajTeraz, scal, gdyUsuniety);
}

void TFormStanowisko::EdytujOkres(QTreeWidgetItem* item)
{
    if (!MirDM)
        return;
    // Stays empty for a new entry, and also when the item's id is not in m_okresy. The row is
    // copied out because the reload below clears that map.
    std::optional<mir::WierszOkresuPracy> odczytany;
    if (item && m_okresy.contains(item->text(kpId).toInt()))
        odczytany = m_okresy.value(item->text(kpId).toInt());
    EdytujWpis(Okno<TFormGodzinyPracy>(), odczytany);
    // The list is read again even after a cancel, as a refused save may have shown that another
    // station changed the rows. `item` is no longer valid after this line.
    WczytajGodzinyPracy();
}

void TFormStanowisko::ButtonDodajClick()
{
    EdytujOkres(nullptr);
}

void TFormStanowisko::ButtonEdytujClick()
{
    if (QTreeWidgetItem* item = Wybrany(ListViewPraca))
        EdytujOkres(item);
}

void TFormStanowisko::ButtonUsunClick()
{
    QTreeWidgetItem* item = Wybrany(ListViewPraca);
    if (!item || !MirDM)
        return;
    // The deletion goes to the database as soon as it is confirmed. Closing the editor without
    // saving does not bring the period back.
    if (!Zapytaj(QStringLiteral("Czy chcesz usunąć wybraną pozycję rejestru?")))
        return;
    // The database comes first: if the call throws, the row is still in the list and the user sees
    // what is really stored.
    mir::UsunOkresPracy(*MirDM, item->text(kpId).toInt());
    delete item;
    UstawPrzyciskiListy();
}

// The counterpart of EdytujOkres for day colours, with the same rules: an empty `odczytany` for a
// new entry and a reload in any case.
void TFormStanowisko::EdytujKolor(QTreeWidgetItem* item)
{
    if (!MirDM)
        return;
    std::optional<mir::WierszKoloru> odczytany;
    if (item && m_kolory.contains(item->text(kkId).toInt()))
        odczytany = m_kolory.value(item->text(kkId).toInt());
    EdytujWpis(Okno<TFormKolorystyka>(), odczytany);
    WczytajKolory();
}

void TFormStanowisko::KolorystykaDodaj()
{
    EdytujKolor(nullptr);
}

void TFormStanowisko::ButtonKolorEdytujClick()
{
    if (QTreeWidgetItem* item = Wybrany(ListViewKolory))
        EdytujKolor(item);
}

void TFormStanowisko::ButtonKolorUsunClick()
{
    QTreeWidgetItem* item = Wybrany(ListViewKolory);
    if (!item || !MirDM)
        return;
    if (!Zapytaj(QStringLiteral("Czy chcesz usunąć wybraną pozycję?")))
        return;
    // As with the periods, the deletion takes effect at once and the row leaves the list only
    // afterwards.
    mir::UsunKolor(*MirDM, item->text(kkId).toInt());
    delete item;
    UstawPrzyciskiListy();
}

// ---------------------------------------------------------------------------------------------------------
// Header picture, consent text, dictionary

bool TFormStanowisko::WstawLogo(const QString& plik)
{
    QString powod;
    const QString nazwa = mir::KopiujLogo(plik, FolderDanych, &powod);
    if (nazwa.isEmpty()) {
        Pokaz(mir::KomunikatKopiiLogo(plik, FolderDanych, powod));
        return false;
    }
    AdvEditLog->setText(nazwa);
    return true;
}

void TFormStanowisko::Button3Click()
{
    const QString plik = QFileDialog::getOpenFileName(
        this, QString(), QString(),
        QStringLiteral("Wszystkie obrazy (*.jpg *.jpeg *.png *.bmp *.gif);;"
                       "JPEG (*.jpg *.jpeg);;PNG (*.png);;Bitmapy (*.bmp)"));
    if (!plik.isEmpty())
        WstawLogo(plik);
}

void TFormStanowisko::Button4Click()
{
    // Only the name is cleared, and only on the form. The picture file is not touched, and the
    // station keeps its logo until the data is saved.
    AdvEditLog->clear();
}

void TFormStanowisko::Button2Click()
{
    // Replaces the text without asking. The stored template changes only with the main save, so
    // closing the window keeps the old one.
    MemoSzablonZgody->setPlainText(DomyslnySzablonZgody());
}

void TFormStanowisko::Button5Click()
{
    if (SL_SlownikList* s = SlownikRodzaju(1))
        s->PrzeladujSlownik = true;
    UslugiWizyt* wizyty = RejestrUslug().wizyty;
    uslugi::TFormSlownikWybor& slownik = wizyty->FormSlownikWybor();
    slownik.UstawIdStanowiska(m_dane.IDST);
    slownik.UstawEdycjaDozwolona(true);
    // The chooser window belongs to the visits service and outlives this call. The guard switches
    // editing off again on leaving the method, also when ShowModal throws, so that other users of
    // the window do not find it editable.
    struct Wylacz {
        uslugi::TFormSlownikWybor& s;
        ~Wylacz() { s.UstawEdycjaDozwolona(false); }
    } wylacz{slownik};
    slownik.UstawSlownik(QStringLiteral("Słownik nazw wizyt oraz procedur"), 1, QString(), false);
    slownik.ShowModal();
}

// ---------------------------------------------------------------------------------------------------------
// E-health page

void TFormStanowisko::ButtonKopiujClick()
{
    // The clipboard is emptied first, otherwise items from an earlier copy could remain among the
    // new ones.
    mir::WyczyscRaport(SchowekZM);
    ZapiszUstawieniaZM(SchowekZM);
    UstawDostepnoscZM();
    ButtonWklej->setEnabled(mir::LiczbaPozycjiRaportu(SchowekZM) > 0);
}

void TFormStanowisko::ButtonWklejClick()
{
    // Fills the form only; the station is changed when the user saves. The pasted entity kind was
    // set with its signal blocked, so the enabling has to be refreshed by the next call.
    WczytajUstawieniaZM(SchowekZM);
    UstawDostepnoscZM();
}

// Checks the files and passwords as they stand on the form, so certificates can be tried before
// the station is saved. Both results are joined into one HTML text, which Button6Click shows.
QString TFormStanowisko::TekstSprawdzeniaCertyfikatow() const
{
    const QString tls = mir::WaznoscCertyfikatu(nullptr, AdvFileNameEditTLS->text(), AdvEditPassTLS->text(),
                                                QStringLiteral("TLS"), 7, true);
    const QString wss = mir::WaznoscCertyfikatu(nullptr, AdvFileNameEditWSS->text(), AdvEditPassWSS->text(),
                                                QStringLiteral("WSS"), 7, true);
    return mir::RaportCertyfikatow(tls, wss);
}

void TFormStanowisko::Button6Click()
{
    HTMLDialog1Tekst->setHtml(TekstSprawdzeniaCertyfikatow());
    HTMLDialog1->exec();
}

#include "moc_Stanowisko.cpp"
