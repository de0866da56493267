// The patient form's other identifier countries, attached documents and scans, consent buttons, form
// dictionaries, history card, insurance check and address copy.
#include "patients/ui/TFormOsoba.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/util/Kolory.h"
#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pesel.h"
#include "data/util/Pliki.h"
#include "data/util/Teksty.h"
#include "data/widgets/EtykietaHtml.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiEZdrowia.h"
#include "patients/ui/ZmianaNazwyDokumentu.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiWizyt.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "patients/DokumentyPacjenta.h"
#include "patients/InnyIdentyfikator.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"

namespace {

/// Columns of the documents list; the last two are hidden.
enum KolumnaDokumentu { DkData = 0, DkNazwa = 1, DkPlik = 2, DkId = 3 };
// The name's stored value as the list read it: a rename is saved over it.
constexpr int kRolaNazwyOdczytanej = Qt::UserRole + 1;

/// A combo whose list is rebuilt each time it opens.
class ListaNaZadanie : public QComboBox {
public:
    // przedOtwarciem runs before each opening of the list. An empty function is allowed and makes
    // this an ordinary combo.
    ListaNaZadanie(QWidget* rodzic, std::function<void()> przedOtwarciem)
        : QComboBox(rodzic), m_przedOtwarciem(std::move(przedOtwarciem))
    {
    }
    // Qt opens the list through this virtual method for mouse and keyboard alike, so one override
    // covers both.
    void showPopup() override
    {
        // Calling an empty std::function would throw, hence the test. The refill must come before
        // the base call, which lays out the popup from the items present at that moment.
        if (m_przedOtwarciem)
            m_przedOtwarciem();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_przedOtwarciem;
};

// Looks the print window up in the service registry on each call, so the form keeps no pointer to
// it between actions. The wydruki service must be registered before any print button is used.
uslugi::TFormCreateWydruk* Druk()
{
    return &RejestrUslug().wydruki->FormCreateWydruk();
}

uslugi::TFormSlownikWybor* Slownik()
{
    return &RejestrUslug().wizyty->FormSlownikWybor();
}

// DodajSkan fetches the scanner again and relies on getting the same window that SkanujClick set
// up, because it reads the scanned pages from it.
uslugi::TFormSkanuj* Skaner()
{
    return &RejestrUslug().pacjenci->FormSkanuj();
}

/// Puts the page numbers setting back however the printout ends.
class PrzywrocNumeryStron {
public:
    // Remembers the current setting and switches page numbers off for the lifetime of the object.
    // With the setting at true, it reads false during the printout and true again afterwards.
    PrzywrocNumeryStron() : m_bylo(Ust.NumerStronyStopka) { Ust.NumerStronyStopka = false; }
    // Runs on a normal end of the scope, an early return and an exception alike, so the
    // program-wide setting cannot stay switched off.
    ~PrzywrocNumeryStron() { Ust.NumerStronyStopka = m_bylo; }
    // A copy would write the remembered value back a second time, possibly over a setting changed
    // in between, so copying is ruled out.
    PrzywrocNumeryStron(const PrzywrocNumeryStron&) = delete;
    PrzywrocNumeryStron& operator=(const PrzywrocNumeryStron&) = delete;

private:
    bool m_bylo;
};

}  // namespace

// ---- building

QToolButton* TFormOsoba::PrzyciskSlownika(const char* nazwa)
{
    // The form is the parent and so owns the button; the caller places it in a layout and must not
    // delete it.
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(nazwa));
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Słownik"));
    // Without focus a click leaves the cursor in the field being edited, so that field does not
    // see a focus loss, and Tab passes over the button.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QComboBox* TFormOsoba::UtworzListePanstw()
{
    // The combo is a child of the form, so the captured form pointer stays valid for as long as
    // the list can be opened.
    auto* c = new ListaNaZadanie(this, [this] { AdvEditInnyPanstwoDropDown(); });
    c->setObjectName(QStringLiteral("AdvEditInnyPanstwo"));
    // A country missing from the list can still be typed. NoInsert keeps Enter from adding such
    // text as a new item.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// Call this once, after the constructor has made PageControl, the small tool buttons,
// AdvEditInnyPanstwo and the address and work fields: they are used here without being created.
// The order inside matters too, as the closing call needs the tab and its buttons in place.
void TFormOsoba::UtworzDokumenty(QVBoxLayout* glowny)
{
    // Made without a parent; PageControl takes ownership when the page is added below.
    TabSheetOsoby = new QWidget;
    TabSheetOsoby->setObjectName(QStringLiteral("TabSheetOsoby"));
    auto* uklad = new QHBoxLayout(TabSheetOsoby);
    ListViewDokumenty = new QTreeWidget(TabSheetOsoby);
    ListViewDokumenty->setObjectName(QStringLiteral("ListViewDokumenty"));
    // The four labels also fix the column count at four, one for each value of KolumnaDokumentu.
    ListViewDokumenty->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Nazwa"), QString(), QString()});
    ListViewDokumenty->headerItem()->setTextAlignment(DkData, Qt::AlignRight | Qt::AlignVCenter);
    // The file path and the id travel in the row itself, so the handlers need no second list kept
    // in step with the tree.
    ListViewDokumenty->setColumnHidden(DkPlik, true);
    ListViewDokumenty->setColumnHidden(DkId, true);
    ListViewDokumenty->setRootIsDecorated(false);
    // The handlers take the first selected row as the chosen one, which holds as long as no more
    // than one can be selected.
    ListViewDokumenty->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewDokumenty->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click opens the document, so it must not start editing in place; names are changed
    // through SpeedButtonEditClick.
    ListViewDokumenty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewDokumenty->setColumnWidth(DkData, 90);
    uklad->addWidget(ListViewDokumenty, 1);
    auto* przyciski = new QVBoxLayout;
    SpeedButton8 = PrzyciskBezEnter(TabSheetOsoby, "SpeedButton8", QStringLiteral("Dodaj pliki..."));
    SpeedButton9 = PrzyciskBezEnter(TabSheetOsoby, "SpeedButton9", QStringLiteral("Skanuj..."));
    SpeedButtonUsun = PrzyciskBezEnter(TabSheetOsoby, "SpeedButtonUsun", QStringLiteral("Usuń..."));
    SpeedButtonEdit = PrzyciskBezEnter(TabSheetOsoby, "SpeedButtonEdit", QStringLiteral("Edytuj nazwę..."));
    for (QPushButton* b : {SpeedButton8, SpeedButton9, SpeedButtonUsun, SpeedButtonEdit})
        przyciski->addWidget(b);
    przyciski->addStretch(1);
    uklad->addLayout(przyciski);
    PageControl->addTab(TabSheetOsoby, QStringLiteral("Dokumenty"));

    auto* zgody = new QHBoxLayout;
    Button4 = PrzyciskBezEnter(this, "Button4", QStringLiteral("Sprawdź status uprawnienia"));
    ButtonCovid = PrzyciskBezEnter(this, "ButtonCovid", QStringLiteral("COVID"));
    ButtonRodo = PrzyciskBezEnter(this, "ButtonRodo", QStringLiteral("RODO"));
    ButtonAnkieta = PrzyciskBezEnter(this, "ButtonAnkieta", QStringLiteral("Formularz | Ankieta"));
    ButtonZgoda = PrzyciskBezEnter(this, "ButtonZgoda", QStringLiteral("Zgoda na informację o stanie zdrowia"));
    zgody->addWidget(Button4);
    zgody->addStretch(1);
    for (QPushButton* b : {ButtonCovid, ButtonRodo, ButtonAnkieta, ButtonZgoda})
        zgody->addWidget(b);
    glowny->addLayout(zgody);

    SpeedButton6->setText(QStringLiteral("?"));
    SpeedButton6->setToolTip(QString());
    SpeedButton7->setText(QStringLiteral("Kopiuj"));
    SpeedButton7->setToolTip(QStringLiteral("Kopiuj dane adresowe do schowka systemu Windows"));

    // The kind list shows its names whole; the long country names would widen the form once more, so that
    // list opens as wide as they need instead.
    AdvEditInnyPanstwo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the policy above, the width comes from these 20 characters and not from the longest
    // item, so refilling the list does not resize the form.
    AdvEditInnyPanstwo->setMinimumContentsLength(20);
    // Only the popup is widened: it takes the measured width of this long name in the form's font,
    // plus 40 pixels to spare.
    AdvEditInnyPanstwo->view()->setMinimumWidth(fontMetrics().horizontalAdvance(
        QStringLiteral("Wyspa Świętej Heleny, Wyspa Wniebowstąpienia i Tristan da Cunha")) + 40);

    // The dictionary dialog writes into a control by the class it had in the original form.
    UstawKlaseVcl(EditAdres, QStringLiteral("TComboBox"));
    for (QLineEdit* e : {EditPracaDzial, EditPracaStanowisko, AdvEditJednostkaKierujaca})
        UstawKlaseVcl(e, QStringLiteral("TAdvEdit"));

    connect(SpeedButton8, &QPushButton::clicked, this, &TFormOsoba::Button3Click);
    connect(SpeedButton9, &QPushButton::clicked, this, &TFormOsoba::SkanujClick);
    connect(SpeedButtonUsun, &QPushButton::clicked, this, &TFormOsoba::UsunDokument);
    connect(SpeedButtonEdit, &QPushButton::clicked, this, &TFormOsoba::SpeedButtonEditClick);
    connect(ListViewDokumenty, &QTreeWidget::itemDoubleClicked, this, &TFormOsoba::ListViewDokumentyDblClick);
    connect(ListViewDokumenty, &QTreeWidget::itemSelectionChanged, this, &TFormOsoba::ListViewDokumentySelectItem);
    // The three buttons share one handler and differ by the tag, which picks the document to
    // print.
    connect(ButtonCovid, &QPushButton::clicked, this, [this] { AAnkietaCovid(100); });
    connect(ButtonRodo, &QPushButton::clicked, this, [this] { AAnkietaCovid(110); });
    connect(ButtonAnkieta, &QPushButton::clicked, this, [this] { AAnkietaCovid(160); });
    connect(ButtonZgoda, &QPushButton::clicked, this, &TFormOsoba::ButtonZgodaClick);
    connect(Button4, &QPushButton::clicked, this, &TFormOsoba::Button4Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormOsoba::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormOsoba::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFormOsoba::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TFormOsoba::JednostkaKlik);
    connect(SpeedButton5, &QToolButton::clicked, this, &TFormOsoba::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TFormOsoba::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TFormOsoba::SpeedButton7Click);
    // Nothing is selected yet, so this starts the edit and delete buttons disabled and gives the
    // tab its plain title.
    UstawPrzyciskiDokumentow();
}

// Opens the dictionary that belongs to the double-clicked field. True means the object was one of
// the four fields handled here; false leaves the event to the caller.
bool TFormOsoba::PodwojneKlikniecie(QObject* obiekt)
{
    // Mouse events of a text memo arrive at its viewport, not at the memo, so the viewport is what
    // has to be compared. The line edits below receive theirs directly.
    if (obiekt == MemoPracaMiejsce->viewport())
        SpeedButton1Click();
    else if (obiekt == EditPracaDzial)
        SpeedButton2Click();
    else if (obiekt == EditPracaStanowisko)
        SpeedButton3Click();
    else if (obiekt == AdvEditJednostkaKierujaca)
        JednostkaKlik();
    else
        return false;
    return true;
}

// ---- the other identifier

QString TFormOsoba::KodPanstwa(const QString& nazwa) { return ::KodPanstwa(nazwa); }

// Kinds are numbered from 1 while combo indexes start at 0: the first entry is kind 1, and no
// selection (-1) becomes 0.
void TFormOsoba::ComboBoxInnyIdentyfikatorTypChange()
{
    CheckBoxInnyIdentyfikatorClick();
    // The number is read after the controls have been refreshed for the new kind, so the hint is
    // worked out from what the field holds now.
    const WskazowkaIdentyfikatora w =
        WskazowkaDlaRodzaju(ComboBoxInnyIdentyfikatorTyp->currentIndex() + 1, AdvEditInnyNr->text());
    if (!w.Komunikat.isEmpty())
        PokazKomunikat(w.Komunikat);
    // Setting the same text again would still move the cursor to the end and drop the undo
    // history, so an unchanged number is left alone.
    if (w.Numer != AdvEditInnyNr->text())
        AdvEditInnyNr->setText(w.Numer);
}

// Clearing empties the edit line, and adding items to an empty combo selects the first one. With
// "Czechy" typed, the box would go blank and then show the first country of the list; the saved
// text puts "Czechy" back.
void TFormOsoba::AdvEditInnyPanstwoDropDown()
{
    const QString wpisane = AdvEditInnyPanstwo->currentText();
    AdvEditInnyPanstwo->clear();
    AdvEditInnyPanstwo->addItems(PanstwaDlaRodzaju(ComboBoxInnyIdentyfikatorTyp->currentIndex() + 1));
    AdvEditInnyPanstwo->setEditText(wpisane);
}

// ---- documents

QString TFormOsoba::FolderDanychDokumentow() const
{
    return FolderDanych.isEmpty() ? mir::Foldery().FolderDanych : FolderDanych;
}

// Rebuilds the list from the database for IdOsoby. A patient not stored yet has the id -1, so the
// query is skipped and the list ends up empty.
void TFormOsoba::WczytajDokumenty()
{
    ListViewDokumenty->clear();
    QList<DokumentPacjenta> dokumenty;
    if (IdOsoby != -1)
        WczytajDokumentyPacjenta(BazaDanych().ADOBazaMirovel, IdOsoby, dokumenty);
    for (const DokumentPacjenta& d : dokumenty) {
        auto* it = new QTreeWidgetItem(ListViewDokumenty);
        // Text for display; an invalid date gives an empty cell.
        it->setText(DkData, d.Data.toString(QStringLiteral("dd-MM-yyyy")));
        it->setTextAlignment(DkData, Qt::AlignRight | Qt::AlignVCenter);
        it->setText(DkNazwa, d.Nazwa);
        it->setData(DkNazwa, kRolaNazwyOdczytanej, d.NazwaOdczytana);
        it->setText(DkPlik, d.Plik);
        // Kept as text and turned back with toLongLong when the row is deleted or renamed.
        it->setText(DkId, QString::number(d.Id));
    }
    // Leaves no row chosen, so deleting or renaming needs a deliberate selection after each
    // reload.
    ListViewDokumenty->setCurrentItem(nullptr);
    ListViewDokumenty->clearSelection();
    // The selection signal need not fire when nothing was selected before or after, and the count
    // in the tab title may have changed, so the refresh is asked for directly.
    UstawPrzyciskiDokumentow();
}

// Must run after any change of the selection or the number of rows. Three rows give "Dokumenty
// (3)", none gives "Dokumenty".
void TFormOsoba::UstawPrzyciskiDokumentow()
{
    const bool zaznaczony = !ListViewDokumenty->selectedItems().isEmpty();
    SpeedButtonEdit->setEnabled(zaznaczony);
    SpeedButtonUsun->setEnabled(zaznaczony);
    const int n = ListViewDokumenty->topLevelItemCount();
    PageControl->setTabText(PageControl->indexOf(TabSheetOsoby),
                            n > 0 ? QStringLiteral("Dokumenty (%1)").arg(n) : QStringLiteral("Dokumenty"));
}

void TFormOsoba::ListViewDokumentySelectItem() { UstawPrzyciskiDokumentow(); }

// ZapiszDane returns nothing, so the two flags carry the request in and the outcome out. Actions
// that need a stored patient call this first and stop when it returns false.
bool TFormOsoba::ZapiszBezZamykania()
{
    ZapisBezZamykania = true;
    // Reset before the save, or the success of an earlier one would be taken for this one.
    ZapisUdany = false;
    ZapiszDane(nullptr);
    // Taken back at once, so that the next ordinary save is not treated as one that keeps the form
    // open.
    ZapisBezZamykania = false;
    // The id is checked as well, because the callers go on to use IdOsoby as the key of what they
    // store or print.
    return ZapisUdany && IdOsoby != -1;
}

// The save comes before the file choice: documents are attached by patient id, and a new patient
// has none until stored. Cancelling the file choice therefore does not undo the save.
void TFormOsoba::Button3Click()
{
    if (!ZapiszBezZamykania())
        return;
    const QStringList pliki = WyborPlikow ? WyborPlikow()
                                          : QFileDialog::getOpenFileNames(this, QStringLiteral("Dodaj pliki"), QString(),
                                                                          QStringLiteral("Pliki PDF (*.pdf);;Wszystkie pliki (*)"));
    if (pliki.isEmpty())
        return;
    // Files are added one by one and a failure does not stop the rest. If the second of three
    // fails, the user sees one message and the first and third are still attempted.
    for (const QString& plik : pliki) {
        const WynikDokumentu w = DodajPlikDokumentu(BazaDanych(), FolderDanychDokumentow(), IdOsoby,
                                                    IdWizytyWywolujacej, plik);
        if (w.IdWyniku < 0)
            PokazKomunikat(w.Blad);
    }
    // One reload after the loop covers all files, including the case where some of them failed.
    WczytajDokumenty();
}

// Works in two ways, chosen by gSkanujOfline. Normally the scanner blocks and the scan is stored
// after it returns; with the setting on, the scanner stays open beside the form and calls back
// when the user saves.
void TFormOsoba::SkanujClick()
{
    if (!ZapiszBezZamykania())
        return;
    uslugi::TFormSkanuj* s = Skaner();
    const bool bezBlokady = Ust.gSkanujOfline;
    s->Ustaw(1, !bezBlokady);
    s->Przygotuj(2);
    if (!bezBlokady) {
        // Any result other than 1 means nothing is stored.
        if (s->ShowModal() == 1)
            DodajSkan(1);
        return;
    }
    // The callback is set before the window is shown, so it is there by the time the user can
    // save.
    s->UstawZapis(2, [this](int rodzaj) { DodajSkan(rodzaj); });
    s->PokazNaWierzchu();
}

// Stores the scanned pages as one document of the current patient. Both ways of scanning end here;
// the argument is not used.
void TFormOsoba::DodajSkan(int)
{
    uslugi::TFormSkanuj* s = Skaner();
    const bool bezBlokady = Ust.gSkanujOfline;
    // The scanner that does not block can outlive the form on screen. Once the form is hidden the
    // scan is not stored, and the pages stay in the scanner window.
    if (bezBlokady && !isVisible())
        return;
    // The list is taken once, so the pages removed at the end are exactly those handed over for
    // storing.
    const QStringList strony = s->StronyDokumentu();
    uslugi::TFormCreateWydruk* druk = Druk();
    // The print window is passed in as the function that turns page images into a PDF; its false
    // result reports that the PDF was not made.
    const WynikDokumentu w = DodajSkanDokumentu(
        BazaDanych(), FolderDanychDokumentow(), IdOsoby, IdWizytyWywolujacej, s->NazwaSkanu(), strony,
        [druk](const QString& pdf, const QStringList& obrazy) { return druk && druk->ZapiszObrazyJakoPDF(pdf, obrazy); });
    if (w.IdWyniku < 0) {
        PokazKomunikat(w.Blad);
        // A window that does not block keeps its pages, so that the user may try again: nothing scanned is lost.
        if (bezBlokady)
            return;
    } else {
        WczytajDokumenty();
    }
    // Reached after a successful save, and after a failed one when the scanner was modal. The page
    // images are then no longer needed, and those already gone are passed over.
    for (const QString& strona : strony)
        if (QFileInfo::exists(strona))
            QFile::remove(strona);
    // A modal scanner has already closed by returning from ShowModal, so this concerns the other
    // kind.
    if (bezBlokady)
        s->Zamknij();
}

void TFormOsoba::UsunDokument()
{
    const QList<QTreeWidgetItem*> wybrane = ListViewDokumenty->selectedItems();
    if (!wybrane.isEmpty()) {
        QTreeWidgetItem* it = wybrane.first();
        // The conditions run in order: without a Yes nothing is deleted, and the row leaves the
        // list only when the deletion reports success, so a document that could not be removed
        // stays visible.
        if (Zapytaj(QStringLiteral("Czy chcesz usunąć wybraną pozycję?")) == QMessageBox::Yes
            && UsunDokumentPacjenta(BazaDanych().ADOBazaMirovel, FolderDanychDokumentow(), it->text(DkId).toLongLong(),
                                    it->text(DkPlik)))
            delete it;
    }
    // Brings the title down with the row, for example from "Dokumenty (3)" to "Dokumenty (2)", and
    // disables the buttons if no selection is left.
    UstawPrzyciskiDokumentow();
}

void TFormOsoba::SpeedButtonEditClick()
{
    const QList<QTreeWidgetItem*> wybrane = ListViewDokumenty->selectedItems();
    if (wybrane.isEmpty())
        return;
    QTreeWidgetItem* it = wybrane.first();
    // The row is handed over together with the id, the name column and the role holding the name
    // as read, so no reload of the list follows here.
    ZapytajIZmienNazweDokumentu(this, PodajTekst, [this](const QString& t) { PokazKomunikat(t); },
                                BazaDanych().ADOBazaMirovel, it->text(DkId).toLongLong(), it, DkNazwa,
                                kRolaNazwyOdczytanej);
}

void TFormOsoba::ListViewDokumentyDblClick()
{
    const QList<QTreeWidgetItem*> wybrane = ListViewDokumenty->selectedItems();
    if (wybrane.isEmpty())
        return;
    // The row holds the stored path, which is resolved against the same data folder that adding
    // and deleting use.
    mir::OtworzPlikLubLink(PelnaSciezkaZalacznika(wybrane.first()->text(DkPlik), 2, FolderDanychDokumentow()));
}

// ---- consents and questionnaires

void TFormOsoba::AAnkietaCovid(int tag)
{
    // The print window is shared, so ids left by an earlier printout could still be set. They are
    // cleared before the save, and so even when the save fails.
    if (uslugi::TFormCreateWydruk* f = Druk()) {
        f->IdPacjentaDokumentacji = -1;
        f->IdWizytyDokumentacji = -1;
    }
    if (!ZapiszBezZamykania())
        return;
    UslugiPacjentow* p = RejestrUslug().pacjenci;
    // Tag 100 has its own printing method; 110 and 160 go through the template method, which
    // receives the tag.
    if (tag == 100)
        p->FormWizyty().DrukujUpowaznienie(IdOsoby, IdWizytyWywolujacej, 100);
    else
        p->FormWizyty().DrukujDokumentZSzablonu(IdOsoby, IdWizytyWywolujacej, QString(), QString(), tag);
}

void TFormOsoba::ButtonZgodaClick()
{
    if (uslugi::TFormCreateWydruk* f = Druk()) {
        f->IdPacjentaDokumentacji = -1;
        f->IdWizytyDokumentacji = -1;
    }
    if (!ZapiszBezZamykania())
        return;
    // The visit is passed as -1 even when the form was opened from a visit, unlike in
    // AAnkietaCovid.
    RejestrUslug().pacjenci->FormWizyty().DrukujUpowaznienie(IdOsoby, -1, 1);
}

// ---- dictionaries

void TFormOsoba::SpeedButton5Click()
{
    uslugi::TFormSlownikWybor* s = Slownik();
    if (!s)
        return;
    s->WstawZeSlownika(QStringLiteral("PAC_MSC"), QStringLiteral("Miejscowości"), EditAdres, false);
    // Towns added in the dialog appear in the list; the text in the box stays.
    QStringList miejscowosci;
    s->WypelnijListe(miejscowosci, QStringLiteral("PAC_MSC"));
    // Read after the dialog has closed, so a town just inserted is kept. Refilling the combo would
    // otherwise replace it with the first town of the list.
    const QString tekst = EditAdres->currentText();
    EditAdres->clear();
    EditAdres->addItems(miejscowosci);
    EditAdres->setEditText(tekst);
}

void TFormOsoba::SpeedButton1Click()
{
    uslugi::TFormSlownikWybor* s = Slownik();
    if (!s)
        return;
    // The dialog writes straight into the memo. The text is then trimmed at both ends, and written
    // back only if that changed something.
    s->WstawZeSlownika(QStringLiteral("SL_MIEJSCA_PRACY"), QStringLiteral("Miejsca pracy"), MemoPracaMiejsce, false);
    const QString tekst = TekstMemo(MemoPracaMiejsce);
    const QString przyciety = tekst.trimmed();
    if (przyciety != tekst)
        UstawTekstMemo(MemoPracaMiejsce, przyciety);
}

// The dialog puts the entry into the field itself, so no result is read. This depends on the class
// name given to the field in UtworzDokumenty.
void TFormOsoba::SpeedButton2Click()
{
    if (uslugi::TFormSlownikWybor* s = Slownik())
        s->WstawZeSlownika(QStringLiteral("SL_DZIAL_PRACY"), QStringLiteral("słownik Działów"), EditPracaDzial, false);
}

void TFormOsoba::SpeedButton3Click()
{
    if (uslugi::TFormSlownikWybor* s = Slownik())
        s->WstawZeSlownika(QStringLiteral("SL_STANOWISKA_PRACY"), QStringLiteral("Stanowiska pracy"),
                           EditPracaStanowisko, false);
}

void TFormOsoba::JednostkaKlik()
{
    uslugi::TFormSlownikWybor* s = Slownik();
    if (!s)
        return;
    // The present unit is handed over before the dialog opens, as the entry already chosen.
    s->UstawWybrane({AdvEditJednostkaKierujaca->text()});
    s->WstawZeSlownika(QStringLiteral("DANE_WIZYTY"), QStringLiteral("Słownik jednostek kierujących"),
                       AdvEditJednostkaKierujaca, true);
    const uslugi::WynikSlownika w = s->Wynik();
    // Closing the dialog without inserting leaves the typed unit as it was.
    if (w.Wstawiono)
        AdvEditJednostkaKierujaca->setText(w.WybranaNazwa);
}

// ---- history card, insurance check, card number help, address copy

void TFormOsoba::Button2Click()
{
    // Prints from the controls and does not save first, so the card shows typed changes that are
    // not stored yet.
    uslugi::TFormCreateWydruk* f = Druk();
    {
        const PrzywrocNumeryStron numery;
        f->IdPacjentaDokumentacji = -1;
        f->IdWizytyDokumentacji = -1;
        // Header and footer lines from a previous printout would otherwise remain in the shared
        // window.
        f->ListaNaglowek.clear();
        f->ListaStopka.clear();
        f->PrzygotujHistorieChoroby(DaneHistoriiChoroby());
        f->PodgladWydruku(false, QString(), -1, true, false);
        f->UstawLewyMargines(20);
        f->UstawDolnyMargines(Ust.WysokoscStopka);
    }
}

void TFormOsoba::Button4Click()
{
    // The old status and its colour go first, so that a check that stops early cannot leave an
    // earlier result beside the present PESEL.
    LabelStatus->setStyleSheet(QStringLiteral("color: black"));
    LabelStatus->clear();
    const QString pesel = EditPesel->text();
    QDate data;
    // SprawdzPesel fills in the date and sex as well; only its return value matters here.
    int plec = -1;
    // An invalid or empty PESEL never reaches the service.
    if (SprawdzPesel(pesel, data, plec) != 1) {
        PokazKomunikat(QStringLiteral(
            "Osoba nie została automatycznie sprawdzona w systemie eWUŚ.\n\nBrak lub błędny numer PESEL"));
        return;
    }
    uslugi::eWUS& e = RejestrUslug().ezdrowie->KlientEWUS();
    e.SprawdzUbezpieczenie(pesel);
    // The service's message is shown whether or not the check succeeded; the error test comes
    // after it.
    if (const QString komunikat = e.Komunikat(); !komunikat.isEmpty())
        PokazKomunikat(komunikat);
    // On an error nothing is written to the folder and the status label stays empty.
    if (e.Blad()) {
        PokazKomunikat(e.OpisBledu());
        return;
    }
    LabelStatus->show();
    e.ZapiszOdpowiedz(Ust.gEwusFolder);
    const QString status = e.OpisStatusu(QStringLiteral(":"));
    LabelStatus->setText(TekstZwykly(status));
    // The colour becomes a style sheet value such as "#ff0000" for pure red; the text is fixed to
    // black whatever the palette.
    const QColor kolor = KolorQt(e.KolorStatusu(status), palette());
    LabelStatus->setStyleSheet(QStringLiteral("color: black; background-color: %1").arg(kolor.name()));
    PokazKomunikat(QStringLiteral("Status osoby został sprawdzony:\n\n") + status);
    if (const QString dodatkowa = e.InformacjeDodatkowe(); !dodatkowa.isEmpty())
        PokazKomunikat(QStringLiteral("Informacja dodatkowa: ") + dodatkowa);
}

void TFormOsoba::SpeedButton6Click()
{
    PokazKomunikat(QStringLiteral(
        "Numer karty składa się z prefiksu (tekst) oraz numeru (liczba). Możesz wypełnić pola ręcznie lub pozostawić "
        "puste. Jeżeli pola będą puste, to numer karty zostanie nadany automatycznie [Pierwsza litera nazwiska "
        "(prefiks) i kolejny numer w ramach prefiksu]."));
}

void TFormOsoba::SpeedButton7Click()
{
    QClipboard* schowek = QGuiApplication::clipboard();
    schowek->clear();
    // Taken from the controls, so unsaved edits are copied too. The town comes from an editable
    // combo, hence currentText.
    schowek->setText(AdresDoSchowka(LEImie->text(), LENazwisko->text(), EditUlica->text(), EditUlicaNumer->text(),
                                    EditKodPocztowy->text(), EditAdres->currentText()));
}
