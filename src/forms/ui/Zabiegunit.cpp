// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/Zabiegunit.h"

#include <algorithm>

#include <QtCore/QTimer>
#include <QtGui/QFont>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "forms/HistoriaFormularza.h"
#include "forms/ui/KontrolkiPoNazwie.h"
#include "print/FormularzWynikow.h"

namespace {

// The least width UstawOpis gives the window; a wide results form makes it wider.
constexpr int kSzerokoscOkna = 670;
constexpr int kRodzajICD9 = 100;
const QColor kKolorWejscia(0xFF, 0xFF, 0xE1);

// Returns the widget, so that it can be created and named in one expression. UstawTekst,
// UstawZaznaczenie, UstawIndeks and Migawka work by these names, so renaming a control changes
// what their callers must pass.
template <typename T>
T* Nazwany(T* w, const char* nazwa)
{
    w->setObjectName(QLatin1String(nazwa));
    return w;
}

// A read-only edit shows shaded, as the fields filled only from the dictionary.
QLineEdit* PoleZeSlownika(const char* nazwa)
{
    auto* e = Nazwany(new QLineEdit, nazwa);
    e->setReadOnly(true);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    e->setPalette(p);
    return e;
}

// Reading in the constructor and writing in ZapiszHistorie both go through here, so they use the
// same form, field and folder.
mir::HistoriaFormularza HistoriaDotyczy(const QString& folder)
{
    return mir::HistoriaFormularza(QStringLiteral("FormZabiegForm"), QStringLiteral("dotyczy"), folder);
}

}  // namespace

TFormZabiegForm::TFormZabiegForm(QWidget* parent, const QString& folderHistorii)
    : QDialog(parent), folderHistorii_(folderHistorii)
{
    setObjectName(QStringLiteral("FormZabiegForm"));
    setWindowTitle(QStringLiteral("Edycja czynności / procedury / zabiegu"));

    // Most controls are created without a parent and get one, and with it an owner, when their
    // layout or tab takes them in. A new control has to be placed in the same way.
    Panel3 = Nazwany(new QFrame, "Panel3");
    auto* g = new QGridLayout(Panel3);
    nazwa = PoleZeSlownika("nazwa");
    AdvEditKodProcedury = PoleZeSlownika("AdvEditKodProcedury");
    SpeedButton1 = Nazwany(new QToolButton, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("..."));
    zlote = Nazwany(new QSpinBox, "zlote");
    zlote->setRange(0, 99999999);
    zlote->setSuffix(QStringLiteral(" zł"));
    // Any number may be typed: the save check tells the user when the grosze are out of range.
    grosze = Nazwany(new QSpinBox, "grosze");
    grosze->setRange(-999, 999);
    grosze->setSuffix(QStringLiteral(" gr"));
    AdvEditLiczbaPunktow = Nazwany(new QDoubleSpinBox, "AdvEditLiczbaPunktow");
    AdvEditLiczbaPunktow->setDecimals(2);
    AdvEditLiczbaPunktow->setRange(-99999999, 99999999);
    AdvEditStawkaVat = Nazwany(new QLineEdit, "AdvEditStawkaVat");
    dolaczDoWydruku = Nazwany(new QCheckBox(QStringLiteral("Dołącz do opisu wizyty")), "dolaczDoWydruku");
    dotyczy = Nazwany(new QComboBox, "dotyczy");
    dotyczy->setEditable(true);
    // Enter in the field must not add entries by itself; new ones join the list in
    // ButtonZapiszClick, through DodajDoHistorii.
    dotyczy->setInsertPolicy(QComboBox::NoInsert);

    auto* nazwaIPrzycisk = new QHBoxLayout;
    nazwaIPrzycisk->addWidget(nazwa, 1);
    nazwaIPrzycisk->addWidget(SpeedButton1);
    auto* cena = new QHBoxLayout;
    cena->addWidget(zlote);
    cena->addWidget(grosze);
    cena->addWidget(new QLabel(QStringLiteral("L. pkt.")));
    cena->addWidget(AdvEditLiczbaPunktow);
    cena->addWidget(new QLabel(QStringLiteral("VAT")));
    cena->addWidget(AdvEditStawkaVat);
    cena->addStretch(1);
    g->addWidget(new QLabel(QStringLiteral("Nazwa")), 0, 0);
    g->addLayout(nazwaIPrzycisk, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Kod procedury")), 1, 0);
    g->addWidget(AdvEditKodProcedury, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Cena")), 2, 0);
    g->addLayout(cena, 2, 1);
    g->addWidget(dolaczDoWydruku, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Dotyczy")), 4, 0);
    g->addWidget(dotyczy, 4, 1);
    g->setColumnStretch(1, 1);

    PageControlOpis = Nazwany(new QTabWidget, "PageControlOpis");
    TabSheetOpis = Nazwany(new QWidget, "TabSheetOpis");
    MemoOpis = Nazwany(new QPlainTextEdit, "MemoOpis");
    (new QVBoxLayout(TabSheetOpis))->addWidget(MemoOpis);
    TabSheetForm = Nazwany(new QWidget, "TabSheetForm");
    AdvStringGrid1 = Nazwany(new QTableWidget, "AdvStringGrid1");
    AdvStringGrid1->horizontalHeader()->hide();
    AdvStringGrid1->verticalHeader()->hide();
    AdvStringGrid1->verticalHeader()->setDefaultSectionSize(mir::kWysokoscWierszaFormularza);
    AdvStringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Holds the text of the results form behind the grid: ZbudujFormularz reads it and each edited
    // value is written back to it.
    MemoForm = Nazwany(new QPlainTextEdit, "MemoForm");
    MemoForm->hide();
    auto* lf = new QVBoxLayout(TabSheetForm);
    lf->addWidget(AdvStringGrid1);
    lf->addWidget(MemoForm);
    PageControlOpis->addTab(TabSheetOpis, QStringLiteral("Opis"));
    PageControlOpis->addTab(TabSheetForm, QStringLiteral("Formularz"));

    PanelRight = Nazwany(new QFrame, "PanelRight");
    PanelRight->setFixedWidth(110);
    ButtonZapisz = Nazwany(new QPushButton(QStringLiteral("Zapisz")), "ButtonZapisz");
    ButtonZamknij = Nazwany(new QPushButton(QStringLiteral("Zamknij")), "ButtonZamknij");
    // In a dialog, Enter presses an auto-default button, so without this Enter in a text field
    // could save or close the form.
    ButtonZapisz->setAutoDefault(false);
    ButtonZamknij->setAutoDefault(false);
    auto* lp = new QVBoxLayout(PanelRight);
    lp->addWidget(ButtonZapisz);
    lp->addWidget(ButtonZamknij);
    lp->addStretch(1);

    auto* lewa = new QVBoxLayout;
    lewa->addWidget(Panel3);
    lewa->addWidget(PageControlOpis, 1);
    auto* calosc = new QHBoxLayout(this);
    calosc->addLayout(lewa, 1);
    calosc->addWidget(PanelRight);

    // Gives the dialog time to appear before the dictionary opens over it. The timer repeats by
    // nature; Timer1Timer stops it at the first tick.
    Timer1 = Nazwany(new QTimer(this), "Timer1");
    Timer1->setInterval(400);

    connect(ButtonZapisz, &QPushButton::clicked, this, [this] { ButtonZapiszClick(); });
    connect(ButtonZamknij, &QPushButton::clicked, this, [this] { ButtonZamknijClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // itemChanged also fires while ZbudujFormularz sets up items. Without the flag, building the
    // grid would write back into the text it is built from.
    connect(AdvStringGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (!budowanie_)
            AdvStringGrid1EditCellDone(it->row(), it->column());
    });

    // Adding items to an empty combo box selects the first one, so the old entry would show as
    // typed text; WyczyscFormularz below clears it.
    dotyczy->addItems(HistoriaDotyczy(folderHistorii_).Wczytaj());
    resize(kSzerokoscOkna, 560);
    WyczyscFormularz();
}

// The controls still exist in the destructor's body, so the list can be read from the combo box
// here.
TFormZabiegForm::~TFormZabiegForm() { ZapiszHistorie(); }

// Puts the fields back to a new procedure: price 0, VAT "0" and the procedure added to the visit's
// description. The history entries of dotyczy stay, since only its edit text is cleared.
void TFormZabiegForm::WyczyscFormularz()
{
    nazwa->clear();
    dotyczy->setEditText(QString());
    AdvEditKodProcedury->clear();
    MemoOpis->clear();
    zlote->setValue(0);
    grosze->setValue(0);
    AdvEditStawkaVat->setText(QStringLiteral("0"));
    AdvEditLiczbaPunktow->setValue(0);
    dolaczDoWydruku->setChecked(true);
}

// Loads the description and shows one of the two tabs, depending on whether the text is a results
// form. TylkoDoOdczytu has to be set before the call, because the grid cells and the buttons take
// their state from it here.
void TFormZabiegForm::UstawOpis(const QString& tekst, bool trybWydruku)
{
    // Arms the dictionary offer that FormActivate makes once at the next showing.
    OczekujeSlownika = true;
    TrybWydruku = trybWydruku;
    MemoOpis->setPlainText(tekst);
    // Filled before ZbudujFormularz, which takes the text from this memo and not from the
    // argument.
    MemoForm->setPlainText(tekst);
    if (mir::CzyFormularzWynikow(tekst)) {
        PageControlOpis->setTabVisible(0, false);
        PageControlOpis->setTabVisible(1, true);
        PageControlOpis->setCurrentIndex(1);
        TrybFormularza = true;
        ZbudujFormularz(trybWydruku);
        // The side panel is 110 wide, so a grid of 600 gives 110 + 600 + 60 = 770, while one of
        // 400 gives 570 and the window keeps 670.
        resize(std::max(kSzerokoscOkna, PanelRight->width() + SzerokoscSiatki + 60), height());
    } else {
        PageControlOpis->setTabVisible(0, true);
        PageControlOpis->setTabVisible(1, false);
        PageControlOpis->setCurrentIndex(0);
        TrybFormularza = false;
        resize(kSzerokoscOkna, height());
    }
    ButtonZapisz->setEnabled(!TylkoDoOdczytu);
    SpeedButton1->setEnabled(!TylkoDoOdczytu);
    Panel3->setEnabled(!TylkoDoOdczytu);
    MemoOpis->setReadOnly(TylkoDoOdczytu);
}

// Rebuilds the grid from MemoForm. The layout rules decide its size, texts and locked cells; this
// method adds the look and the editable flags, with budowanie_ raised so that the changes are not
// taken for edits.
void TFormZabiegForm::ZbudujFormularz(bool trybWydruku)
{
    budowanie_ = true;
    AdvStringGrid1->clearContents();
    // The memo holds the text with LF breaks; the results-form rules read it with CR LF.
    const mir::UkladFormularzaWynikow u =
        mir::UlozFormularzWynikow(MemoForm->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")),
                                  trybWydruku);
    AdvStringGrid1->setRowCount(u.Wiersze);
    AdvStringGrid1->setColumnCount(u.Kolumny());
    for (int c = 0; c < u.Kolumny(); ++c)
        AdvStringGrid1->setColumnWidth(c, u.Szerokosci[c]);
    SzerokoscSiatki = u.SzerokoscSiatki;
    QFont maly = AdvStringGrid1->font();
    maly.setPointSize(8);
    QFont gruby = maly;
    gruby.setBold(true);
    for (int j = 0; j < u.Wiersze; ++j) {
        AdvStringGrid1->setRowHeight(j, mir::kWysokoscWierszaFormularza);
        for (int c = 0; c < u.Kolumny(); ++c) {
            const mir::KomorkaFormularzaWynikow& k = u.Komorki[j][c];
            auto* it = new QTableWidgetItem(k.Tekst);
            Qt::ItemFlags flagi = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Columns repeat in groups of four. The third of each group, such as columns 2 and 6,
            // holds the values and is the only one that can become editable.
            switch (c % 4) {
            case 1:
                it->setFont(maly);
                it->setForeground(QColor(0, 0, 0xFF));
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            case 2:
                it->setFont(gruby);
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // Colour and editing are decided separately: a coloured cell is still locked when
                // its layout entry or the whole dialog is read-only.
                if (k.Wejsciowa)
                    it->setBackground(kKolorWejscia);
                if (!k.TylkoOdczyt && !TylkoDoOdczytu)
                    flagi |= Qt::ItemIsEditable;
                break;
            case 3:
                it->setFont(maly);
                break;
            default:
                break;
            }
            it->setFlags(flagi);
            AdvStringGrid1->setItem(j, c, it);
        }
    }
    budowanie_ = false;
}

// A value column alone is not enough: the item must also carry the editable flag set by
// ZbudujFormularz. A cell without an item cannot be edited.
bool TFormZabiegForm::AdvStringGrid1CanEditCell(int wiersz, int kolumna) const
{
    if (TylkoDoOdczytu || mir::CzescKolumnyWartosci(kolumna) < 0)
        return false;
    const QTableWidgetItem* it = AdvStringGrid1->item(wiersz, kolumna);
    return it && (it->flags() & Qt::ItemIsEditable);
}

// Stores one edited value in the form text. Changes in columns that hold no values are ignored.
void TFormZabiegForm::AdvStringGrid1EditCellDone(int wiersz, int kolumna)
{
    const int czesc = mir::CzescKolumnyWartosci(kolumna);
    const QTableWidgetItem* it = AdvStringGrid1->item(wiersz, kolumna);
    if (czesc < 0 || !it)
        return;
    const QString tekst = MemoForm->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The keys count rows from 1, so an edit in grid row 0 goes to row 1 of the form.
    const QString nowy = mir::UstawWartoscFormularzaWynikow(
        tekst, mir::KluczFormularzaWynikow(czesc, wiersz + 1, "VALUE"), it->text());
    // The memo works with LF, so the CR LF breaks needed by the form rules are turned back. The
    // copy is there because replace() changes the string it is called on.
    MemoForm->setPlainText(QString(nowy).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Checks the procedure code first and then the grosze; a failed check shows a message and leaves
// the dialog open with nothing stored. A price of 99 gr passes, 100 gr does not.
void TFormZabiegForm::ButtonZapiszClick()
{
    if (AdvEditKodProcedury->text().isEmpty()) {
        Pokaz(QStringLiteral("Należy podać nazwę i kod procedury!\r\nWybierze ze słownika!"));
        if (AdvEditKodProcedury->isEnabled() && AdvEditKodProcedury->isVisible())
            AdvEditKodProcedury->setFocus();
        return;
    }
    if (grosze->value() < 0 || grosze->value() > 99) {
        Pokaz(QStringLiteral("Cena wyrażona w groszach musi być z zakresu 0-99!"));
        grosze->setFocus();
        return;
    }
    QStringList lista;
    for (int i = 0; i < dotyczy->count(); ++i)
        lista << dotyczy->itemText(i);
    if (mir::DodajDoHistorii(lista, dotyczy->currentText())) {
        // In an empty combo box addItem would select the new entry and overwrite the edit text, so
        // the typed text is kept and put back. ZapiszHistorie reads the combo box and therefore
        // comes after addItem.
        const QString tekst = dotyczy->currentText();
        dotyczy->addItem(lista.last());
        dotyczy->setEditText(tekst);
        ZapiszHistorie();
    }
    // Grid edits reach only MemoForm, so they are copied over; after a save MemoOpis holds the
    // description in both modes.
    if (TrybFormularza)
        MemoOpis->setPlainText(MemoForm->toPlainText());
    done(mrOk);
}

void TFormZabiegForm::ButtonZamknijClick() { done(mrCancel); }

// Offers the ICD-9 dictionary. Name and code are replaced together, and only after mrOk; a
// cancelled choice leaves both as they were.
void TFormZabiegForm::SpeedButton1Click()
{
    UslugiWizyt* wizyty = RejestrUslug().wizyty;
    uslugi::TFormSlownikWybor& s = wizyty->FormSlownikWybor();
    s.UstawSlownik(QStringLiteral("Słownik procedur ICD-9"), kRodzajICD9, true, QString(), 0, true);
    if (s.ShowModal() != mrOk)
        return;
    const uslugi::WynikSlownika w = s.Wynik();
    nazwa->setText(w.WybranaNazwa);
    AdvEditKodProcedury->setText(w.WybranyKodProcedury);
}

// Opens the dictionary by itself for a procedure without a name, unless the dialog is read-only or
// in print mode. The flag is lowered when the timer starts, so showing the window again does not
// repeat the offer until UstawOpis arms it.
void TFormZabiegForm::FormActivate()
{
    if (OczekujeSlownika && !TylkoDoOdczytu && !TrybWydruku && nazwa->text().isEmpty()) {
        OczekujeSlownika = false;
        Timer1->start();
    }
}

void TFormZabiegForm::Timer1Timer()
{
    // Stopped before the dictionary opens: its modal loop goes on handling timers, and the next
    // tick would open the dictionary a second time.
    Timer1->stop();
    SpeedButton1Click();
}

// Esc and the window's close button end with QDialog's own code 0, which is turned into mrCancel.
int TFormZabiegForm::ShowModal()
{
    const int w = exec();
    return w == mrOk ? mrOk : mrCancel;
}

bool TFormZabiegForm::UstawTekst(const QString& kontrolka, const QString& tekst)
{
    return mir::UstawTekstKontrolki(this, kontrolka, tekst);
}

bool TFormZabiegForm::UstawZaznaczenie(const QString& kontrolka, bool zaznaczona)
{
    return mir::UstawZaznaczenieKontrolki(this, kontrolka, zaznaczona);
}

bool TFormZabiegForm::UstawIndeks(const QString& kontrolka, int indeks)
{
    return mir::UstawIndeksKontrolki(this, kontrolka, indeks);
}

uslugi::MigawkaFormularza TFormZabiegForm::Migawka() const { return mir::MigawkaOkna(this); }

// Qt also sends a show event when a minimised window is restored; the flag tested in FormActivate
// keeps that from reopening the dictionary.
void TFormZabiegForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Messages go to Komunikaty when it is set and otherwise to a message box over this dialog.
void TFormZabiegForm::Pokaz(const QString& tekst)
{
    if (Komunikaty)
        Komunikaty->Pokaz(tekst);
    else
        mir::PokazInformacje(this, tekst);
}

// Writes the whole list as the combo box holds it, both after a new entry and when the dialog is
// destroyed.
void TFormZabiegForm::ZapiszHistorie()
{
    QStringList lista;
    for (int i = 0; i < dotyczy->count(); ++i)
        lista << dotyczy->itemText(i);
    if (lista.isEmpty())
        return;  // nothing was ever read or added: an unreadable file is not replaced by an empty one
    HistoriaDotyczy(folderHistorii_).Zapisz(lista);
}

#include "moc_Zabiegunit.cpp"
