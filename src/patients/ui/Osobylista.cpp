/*
 * Runs a dialog that lists patients in a grid over the data module's shared query,
 * ADOQueryPacjenciRejestracja. Filter changes and header clicks end in ZmianaFiltru, which turns
 * the filter texts and the sort into SQL and passes it to Otworz; the grid's model then shows what
 * the query holds. Editing, deleting and choosing work on the query's current row. A caller that
 * wants a person picked calls Przygotuj before ShowModal and reads the chosen person's data from
 * the dialog after it closes.
 */
#include "patients/ui/Osobylista.h"

#include "data/widgets/Kontrolki.h"
#include "data/widgets/DataSetModel.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/db/TADOQuery.h"
#include "data/ui/Upytanie.h"
#include "data/uslugi/Uslugi.h"
#include "patients/ListaPacjentow.h"
#include "patients/UsuwaniePacjenta.h"
#include "patients/ui/TFormWizyty_Wspolne.h"
#include "shell/Globalne.h"
#include "shell/StronyWWW.h"
#include "shell/ui/Okna.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

namespace {

/// The "Opis" column shows the sections of a patient-form text, as the office window's list does.
class ModelListyOsob : public mir::DataSetModel {
public:
    using mir::DataSetModel::DataSetModel;
    // With -1 no valid index matches, so the model behaves like its base class until the dialog
    // sets the column.
    int kolumnaOpisu = -1;
    // Only the displayed text is changed; other roles pass through untouched. simplified() folds
    // line breaks and runs of blanks into single blanks, because the grid does not wrap and its
    // rows are 20 pixels high.
    QVariant data(const QModelIndex& index, int role) const override
    {
        QVariant v = mir::DataSetModel::data(index, role);
        if (role == Qt::DisplayRole && index.column() == kolumnaOpisu)
            return TekstOpisuPacjenta(v.toString()).simplified();
        return v;
    }
};

// The titles are matched by position with PolaSiatki and with the widths in the constructor, so a
// new column has to be added at the same place in all three lists. The flag changes only the
// surname, name, PESEL and birth-date titles.
QStringList TytulySiatki(bool irlandzka)
{
    // The first column (the insurance mark) has no header text; a blank keeps the model from showing the
    // field's name.
    return {QStringLiteral(" "),
            QStringLiteral("Numer karty"),
            QStringLiteral("Ubezpieczenie"),
            irlandzka ? QStringLiteral("Surname") : QStringLiteral("Nazwisko"),
            irlandzka ? QStringLiteral("Name") : QStringLiteral("Imię"),
            irlandzka ? QStringLiteral("P.P.S. No.") : QStringLiteral("PESEL"),
            irlandzka ? QStringLiteral("D.O.B.") : QStringLiteral("Data ur."),
            QStringLiteral("Adres"),
            QStringLiteral("TEL"),
            QStringLiteral("Opis"),
            QStringLiteral("ZOZ"),
            QStringLiteral("Adres e-mail"),
            QStringLiteral("Jed. kierująca")};
}

// NoInsert keeps Enter from adding the typed text to the drop-down list; the text serves only as a
// filter.
QComboBox* PoleFiltru(QWidget* rodzic, const char* nazwa)
{
    auto* c = new QComboBox(rodzic);
    c->setObjectName(QLatin1String(nazwa));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(110);
    return c;
}

QLabel* Etykieta(QWidget* rodzic, const char* nazwa, const QString& tekst, QWidget* pole)
{
    auto* l = new QLabel(tekst, rodzic);
    l->setObjectName(QLatin1String(nazwa));
    l->setBuddy(pole);
    return l;
}

}  // namespace

// Field names in grid order, matched by position with TytulySiatki. The empty first entry marks a
// column without a field, which DBAdvGridNabywcyClickSort relies on to refuse sorting by it.
QStringList TFormBazaOsob::PolaSiatki()
{
    return {QString(),
            QStringLiteral("KARTA"),
            QStringLiteral("ubez_rodzaj"),
            QStringLiteral("NAZWISKO"),
            QStringLiteral("IMIE"),
            QStringLiteral("PESEL"),
            QStringLiteral("dataUrodzenia"),
            QStringLiteral("ADRES"),
            QStringLiteral("TELEFON"),
            QStringLiteral("NOTATKI"),
            QStringLiteral("GRUPA"),
            QStringLiteral("EMAIL"),
            QStringLiteral("LekarzProwadzacy")};
}

// The signals are connected after the widgets are built, so that setting them up cannot start a
// query. The English texts come last, because UstawWersjeIrlandzka writes to LabelPESEL and
// m_model, which must exist by then.
TFormBazaOsob::TFormBazaOsob(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormBazaOsob"));
    setWindowTitle(QStringLiteral("Lista osób z bazy danych"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::CustomizeWindowHint);

    AdvOfficeComboBoxKARTA = PoleFiltru(this, "AdvOfficeComboBoxKARTA");
    AdvOfficeComboBoxNAZWISKO = PoleFiltru(this, "AdvOfficeComboBoxNAZWISKO");
    AdvOfficeComboBoxIMIE = PoleFiltru(this, "AdvOfficeComboBoxIMIE");
    AdvOfficeComboBoxPESEL = PoleFiltru(this, "AdvOfficeComboBoxPESEL");
    AdvOfficeComboBoxAdres = PoleFiltru(this, "AdvOfficeComboBoxAdres");
    AdvOfficeComboBoxTelefon = PoleFiltru(this, "AdvOfficeComboBoxTelefon");
    AdvOfficeComboBoxJedKier = PoleFiltru(this, "AdvOfficeComboBoxJedKier");
    // The labels are made after the fields because each takes its field's pointer as buddy, and
    // those pointers have no value before the assignments above.
    LabelKarta = Etykieta(this, "LabelKarta", QStringLiteral("Karta"), AdvOfficeComboBoxKARTA);
    LabelNazwisko = Etykieta(this, "LabelNazwisko", QStringLiteral("Nazwisko"), AdvOfficeComboBoxNAZWISKO);
    LabelImie = Etykieta(this, "LabelImie", QStringLiteral("Imię"), AdvOfficeComboBoxIMIE);
    LabelPESEL = Etykieta(this, "LabelPESEL", QStringLiteral("PESEL"), AdvOfficeComboBoxPESEL);
    LabelAdres = Etykieta(this, "LabelAdres", QStringLiteral("Adres"), AdvOfficeComboBoxAdres);
    LabelTelefon = Etykieta(this, "LabelTelefon", QStringLiteral("Telefon"), AdvOfficeComboBoxTelefon);
    LabelJedKier = Etykieta(this, "LabelJedKier", QStringLiteral("Jednostka kierująca"), AdvOfficeComboBoxJedKier);
    AdvGlowButton5 = PrzyciskBezEnter(this, "AdvGlowButton5", QStringLiteral("Usuń filtr"));
    AdvGlowButton2 = PrzyciskBezEnter(this, "AdvGlowButton2", QStringLiteral("Wybierz funkcję ..."));

    auto* filtry = new QGridLayout;
    const std::pair<QLabel*, QComboBox*> pary[] = {
        {LabelKarta, AdvOfficeComboBoxKARTA},    {LabelNazwisko, AdvOfficeComboBoxNAZWISKO},
        {LabelImie, AdvOfficeComboBoxIMIE},      {LabelPESEL, AdvOfficeComboBoxPESEL},
        {LabelAdres, AdvOfficeComboBoxAdres},    {LabelTelefon, AdvOfficeComboBoxTelefon},
        {LabelJedKier, AdvOfficeComboBoxJedKier}};
    // The seven pairs take columns 0 to 6, labels in row 0 and fields in row 1. After the loop k
    // is 7, so "Usuń filtr" lands in column 7 and "Wybierz funkcję ..." in column 8, level with
    // the fields.
    int k = 0;
    for (const auto& [etykieta, pole] : pary) {
        filtry->addWidget(etykieta, 0, k);
        filtry->addWidget(pole, 1, k);
        filtry->setColumnStretch(k, 1);
        ++k;
    }
    filtry->addWidget(AdvGlowButton5, 1, k++);
    filtry->addWidget(AdvGlowButton2, 1, k);

    DBAdvGridNabywcy = new QTableView(this);
    DBAdvGridNabywcy->setObjectName(QStringLiteral("DBAdvGridNabywcy"));
    // Without a data module the model gets a null query; the dialog can still be built, and the
    // methods that need the query check for it themselves.
    auto* model = new ModelListyOsob(MirDM ? &MirDM->ADOQueryPacjenciRejestracja : nullptr, this);
    model->SetColumns(PolaSiatki(), TytulySiatki(false));
    // The column is looked up by field name, so it follows a change of order in PolaSiatki; at
    // present it is 9.
    model->kolumnaOpisu = int(PolaSiatki().indexOf(QStringLiteral("NOTATKI")));
    m_model = model;
    DBAdvGridNabywcy->setModel(m_model);
    DBAdvGridNabywcy->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBAdvGridNabywcy->setSelectionMode(QAbstractItemView::SingleSelection);
    DBAdvGridNabywcy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBAdvGridNabywcy->setContextMenuPolicy(Qt::CustomContextMenu);
    DBAdvGridNabywcy->verticalHeader()->hide();
    DBAdvGridNabywcy->verticalHeader()->setDefaultSectionSize(20);
    DBAdvGridNabywcy->setWordWrap(false);
    QHeaderView* h = DBAdvGridNabywcy->horizontalHeader();
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    // One width for each column of PolaSiatki, in the same order. They can be set only now,
    // because the header has no sections to resize before a model with columns is attached.
    static const int kSzerokosci[] = {12, 80, 105, 130, 100, 95, 80, 160, 100, 150, 80, 140, 120};
    for (int i = 0; i < int(std::size(kSzerokosci)); ++i)
        h->resizeSection(i, kSzerokosci[i]);
    m_model->PolaczZWidokiem(DBAdvGridNabywcy);

    AdvGlowButton1 = PrzyciskBezEnter(this, "AdvGlowButton1", QStringLiteral("Dodaj"));
    AdvGlowButton3 = PrzyciskBezEnter(this, "AdvGlowButton3", QStringLiteral("Edytuj"));
    AdvGlowButton4 = PrzyciskBezEnter(this, "AdvGlowButton4", QStringLiteral("Usuń"));
    AdvGlowButtonWybierz = PrzyciskBezEnter(this, "AdvGlowButtonWybierz", QStringLiteral("Wybierz"));
    auto* dol = new QHBoxLayout;
    dol->addWidget(AdvGlowButton1);
    dol->addWidget(AdvGlowButton3);
    dol->addWidget(AdvGlowButton4);
    dol->addStretch();
    dol->addWidget(AdvGlowButtonWybierz);

    AdvPopupMenu1 = new QMenu(this);
    AdvPopupMenu1->setObjectName(QStringLiteral("AdvPopupMenu1"));
    MenuWybierz = AdvPopupMenu1->addAction(QStringLiteral("Wybierz"));
    AdvPopupMenu1->addSeparator();
    MenuDodaj = AdvPopupMenu1->addAction(QStringLiteral("Dodaj ..."));
    MenuEdytuj = AdvPopupMenu1->addAction(QStringLiteral("Edytuj ..."));
    AdvPopupMenu1->addSeparator();
    MenuUsun = AdvPopupMenu1->addAction(QStringLiteral("Usuń"));

    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(filtry);
    uklad->addWidget(DBAdvGridNabywcy, 1);
    uklad->addLayout(dol);
    resize(1100, 600);

    // The card and surname filters run the query on each change of text, the remaining ones only
    // on Enter. editTextChanged also fires when code sets the text, which is why BlokadaFiltru
    // exists.
    connect(AdvOfficeComboBoxKARTA, &QComboBox::editTextChanged, this, [this] { ZmianaFiltru(); });
    connect(AdvOfficeComboBoxNAZWISKO, &QComboBox::editTextChanged, this,
            &TFormBazaOsob::AdvOfficeComboBoxNAZWISKOChange);
    for (QComboBox* c : {AdvOfficeComboBoxIMIE, AdvOfficeComboBoxPESEL, AdvOfficeComboBoxAdres,
                         AdvOfficeComboBoxTelefon, AdvOfficeComboBoxJedKier})
        // AdvOfficeComboBoxIMIEKeyDown: these filters run on Enter.
        connect(c->lineEdit(), &QLineEdit::returnPressed, this, [this] { ZmianaFiltru(); });
    // Passing the button makes the slot run the query after clearing; the overload without
    // arguments passes null and only clears.
    connect(AdvGlowButton5, &QPushButton::clicked, this, [this] { AdvGlowButton5Click(AdvGlowButton5); });
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TFormBazaOsob::AdvGlowButton2Click);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TFormBazaOsob::DodajTowar);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &TFormBazaOsob::EdytujTowar);
    connect(AdvGlowButton4, &QPushButton::clicked, this, &TFormBazaOsob::UsunTowarZListy);
    connect(AdvGlowButtonWybierz, &QPushButton::clicked, this, &TFormBazaOsob::AdvGlowButtonWybierzClick);
    connect(MenuWybierz, &QAction::triggered, this, &TFormBazaOsob::AdvGlowButtonWybierzClick);
    connect(MenuDodaj, &QAction::triggered, this, &TFormBazaOsob::DodajTowar);
    connect(MenuEdytuj, &QAction::triggered, this, &TFormBazaOsob::EdytujTowar);
    connect(MenuUsun, &QAction::triggered, this, &TFormBazaOsob::UsunTowarZListy);
    connect(h, &QHeaderView::sectionClicked, this, &TFormBazaOsob::DBAdvGridNabywcyClickSort);
    // Model rows count from 0, while DBAdvGridNabywcyDblClickCell counts data rows from 1, so row
    // 0 is passed as 1.
    connect(DBAdvGridNabywcy, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { DBAdvGridNabywcyDblClickCell(i.row() + 1, i.column()); });
    connect(DBAdvGridNabywcy, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { AdvPopupMenu1->popup(DBAdvGridNabywcy->viewport()->mapToGlobal(p)); });

    // FormShortCut and the grid's Enter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // The button stays hidden until Przygotuj is called with wybierz set.
    AdvGlowButtonWybierz->setVisible(false);
    if (WersjaIrlandzka)
        UstawWersjeIrlandzka(true);
}

mir::PytaniaIKomunikaty& TFormBazaOsob::K() const { return mir::KomunikatyLubOkienne(Komunikaty); }

// Null while there is no data module, so callers must check the result or ask SaWiersze first.
mir::TADOQuery* TFormBazaOsob::Zapytanie() const { return MirDM ? &MirDM->ADOQueryPacjenciRejestracja : nullptr; }

// True means that the query exists, is open and has at least one row. Callers rely on this when
// they dereference Zapytanie() without a check of their own.
bool TFormBazaOsob::SaWiersze() const
{
    mir::TADOQuery* q = Zapytanie();
    return q && q->Active() && !q->IsEmpty();
}

// Only texts change. The field list passed to the model is the same, so the column widths and
// kolumnaOpisu stay valid.
void TFormBazaOsob::UstawWersjeIrlandzka(bool irlandzka)
{
    LabelPESEL->setText(irlandzka ? QStringLiteral("D.O.B.") : QStringLiteral("PESEL"));
    m_model->SetColumns(PolaSiatki(), TytulySiatki(irlandzka));
}

// The texts are taken exactly as typed, without trimming.
FiltryListyOsob TFormBazaOsob::Filtry() const
{
    FiltryListyOsob f;
    f.Karta = AdvOfficeComboBoxKARTA->currentText();
    f.Nazwisko = AdvOfficeComboBoxNAZWISKO->currentText();
    f.Imie = AdvOfficeComboBoxIMIE->currentText();
    f.Pesel = AdvOfficeComboBoxPESEL->currentText();
    f.Adres = AdvOfficeComboBoxAdres->currentText();
    f.Telefon = AdvOfficeComboBoxTelefon->currentText();
    f.JednostkaKierujaca = AdvOfficeComboBoxJedKier->currentText();
    return f;
}

// Resets the result of an earlier choice, so that a dialog closed without choosing reports id -1
// and empty texts instead of the previous person. The filter texts and the sort are kept, and the
// first parameter is not used.
void TFormBazaOsob::Przygotuj(int, bool wybierz)
{
    BlokadaFiltru = false;
    TrybWyboru = wybierz;
    AdvGlowButtonWybierz->setVisible(wybierz);
    m_idWybranejOsoby = -1;
    WybraneNazwiskoImie.clear();
    WybranaJednostkaKierujaca.clear();
    WybranyTelefon.clear();
    WybranyEmail.clear();
    setWindowTitle(QStringLiteral("Lista osób z bazy danych"));
}

// Sets the text without running the query; the caller follows with ZmianaFiltru. The earlier value
// of the block is restored rather than false, so a block that was already on stays on.
void TFormBazaOsob::UstawFiltrPesel(const QString& pesel)
{
    const bool b = BlokadaFiltru;
    BlokadaFiltru = true;
    AdvOfficeComboBoxPESEL->setEditText(pesel);
    BlokadaFiltru = b;
}

// The text is remembered in m_sql before the query runs, because ShowModal compares it with the
// query's text to find out whether the list still owns the contents.
void TFormBazaOsob::Otworz(const QString& sql, const QVariantList& parametry)
{
    mir::TADOQuery* q = Zapytanie();
    if (!q)
        return;
    m_sql = sql;
    // A failing query leaves the list empty, as the data module's runners do.
    TMirDM::Wykonaj(*q, sql, true, parametry);
}

// Rebuilds the whole statement from all filters and the current sort, so neither a filter change
// nor a sort click loses the other's setting.
void TFormBazaOsob::ZmianaFiltru()
{
    if (BlokadaFiltru)
        return;
    const ZapytanieListyOsob z = ZapytanieFiltruOsob(Filtry(), WersjaIrlandzka, SortowanieSQL);
    Otworz(z.Sql, z.Parametry);
}

// Clearing the card and surname fields would each start a query through editTextChanged. The block
// suppresses these, and at most one query runs at the end, only when a sender is given.
void TFormBazaOsob::AdvGlowButton5Click(QObject* sender)
{
    BlokadaFiltru = true;
    for (QComboBox* c : {AdvOfficeComboBoxKARTA, AdvOfficeComboBoxNAZWISKO, AdvOfficeComboBoxIMIE,
                         AdvOfficeComboBoxPESEL, AdvOfficeComboBoxAdres, AdvOfficeComboBoxTelefon,
                         AdvOfficeComboBoxJedKier})
        c->setEditText(QString());
    BlokadaFiltru = false;
    if (sender)
        ZmianaFiltru();
}

int TFormBazaOsob::ShowModal()
{
    // The query is shared with the calendar, which may have put a text of its own into it since: the list
    // shows its own text again.
    mir::TADOQuery* q = Zapytanie();
    // If the query is closed or holds another text, it is opened again: with the starting
    // statement when the list has never opened it, otherwise with one rebuilt from the present
    // filters. If it is open and the text matches, the rows are shown as they are, without a new
    // read.
    if (q && (!q->Active() || q->SQL() != m_sql)) {
        if (m_sql.isEmpty())
            Otworz(PoczatkoweZapytanieListyOsob(), {});
        else
            ZmianaFiltru();
    }
    return exec();
}

// The zero timer puts off FormActivate until control returns to the event loop, so the focus is
// set after the show handling and not overridden by it.
void TFormBazaOsob::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    QTimer::singleShot(0, this, &TFormBazaOsob::FormActivate);
}

void TFormBazaOsob::FormActivate() { AdvOfficeComboBoxNAZWISKO->setFocus(); }

void TFormBazaOsob::AdvOfficeComboBoxNAZWISKOChange() { ZmianaFiltru(); }

// Column 0 has an empty field name and value() gives an empty string for an index out of range, so
// both are ignored. The resulting sort text is kept in SortowanieSQL, and later filter changes use
// it too.
void TFormBazaOsob::DBAdvGridNabywcyClickSort(int kolumna)
{
    const QString pole = PolaSiatki().value(kolumna);
    if (pole.isEmpty())
        return;
    SortowanieSQL = wizyty_okno::SortowanieKliknieciem(DBAdvGridNabywcy->horizontalHeader(), kolumna, pole,
                                                       m_kolumnaSortowania, m_malejaco);
    ZmianaFiltru();
}

// wiersz counts from 1, so anything lower is not a data row. The same gesture picks the person in
// picker mode and opens the edit form otherwise, as Enter in the grid does.
void TFormBazaOsob::DBAdvGridNabywcyDblClickCell(int wiersz, int kolumna)
{
    if (wiersz < 1 || kolumna < 0)
        return;
    if (TrybWyboru)
        AdvGlowButtonWybierzClick();
    else
        EdytujTowar();
}

// Copies the current row into the members, so the caller's values no longer depend on the shared
// query. Without a row nothing is copied and the id stays at the -1 set by Przygotuj, yet the
// result is still kWybrano; a caller has to look at the id as well.
void TFormBazaOsob::AdvGlowButtonWybierzClick()
{
    if (SaWiersze()) {
        mir::TADOQuery& q = *Zapytanie();
        // A field absent from the query's result gives an empty text here instead of being
        // dereferenced as null.
        const auto tekst = [&q](const char* pole) {
            mir::TField* f = q.FindField(QLatin1String(pole));
            return f ? f->AsString() : QString();
        };
        m_idWybranejOsoby = q.FieldByName(QStringLiteral("IDKARTY")).AsInteger();
        WybraneNazwiskoImie = tekst("NAZWISKO") + QLatin1Char(' ') + tekst("IMIE");
        WybranaJednostkaKierujaca = tekst("LekarzProwadzacy");
        WybranyTelefon = tekst("TELEFON");
        WybranyEmail = tekst("EMAIL");
    }
    done(kWybrano);
}

// The point (0, height) is the button's lower left corner, so the menu opens directly below it.
void TFormBazaOsob::AdvGlowButton2Click()
{
    AdvPopupMenu1->popup(AdvGlowButton2->mapToGlobal(QPoint(0, AdvGlowButton2->height())));
}

// The person form receives the query itself, so a closed query is opened first. Going through
// Otworz also records the text in m_sql, and ShowModal will recognise it as the list's own.
void TFormBazaOsob::DodajTowar()
{
    UslugiPacjentow* p = RejestrUslug().pacjenci;
    mir::TADOQuery* q = Zapytanie();
    if (!q)
        return;
    if (!q->Active())
        Otworz(PoczatkoweZapytanieListyOsob(), {});
    uslugi::TFormOsoba& osoba = p->FormOsoba();
    osoba.Przygotuj(true, *q);
    osoba.Pokaz(-1);
}

// SaWiersze guarantees both the query that is dereferenced below and a row in it to edit.
void TFormBazaOsob::EdytujTowar()
{
    if (!SaWiersze())
        return;
    UslugiPacjentow* p = RejestrUslug().pacjenci;
    uslugi::TFormOsoba& osoba = p->FormOsoba();
    osoba.Przygotuj(false, *Zapytanie());
    osoba.Pokaz(-1);
}

void TFormBazaOsob::UsunTowarZListy()
{
    if (!SaWiersze() || !MirDM)
        return;
    const QString pytanie = QStringLiteral("Czy chcesz usunąć wybranego pacjenta?");
    if (!(ZapytajUsun ? ZapytajUsun(pytanie) : Okno<TFormPytanie>().Zapytaj(pytanie)))
        return;
    mir::TADOQuery& q = *Zapytanie();
    // The id and the row number are read before the delete, because the query is read again
    // afterwards and its position then changes.
    const int id = q.FieldByName(QStringLiteral("IDKARTY")).AsInteger();
    const int wiersz = q.RecNo();
    // The results, card transactions, cards and the row go together or not at all.
    const QString blad = KomunikatUsuwaniaPacjenta(UsunPacjenta(MirDM->ADOBazaMirovel, id));
    // An empty text means success. On failure the message is shown and the list keeps its rows and
    // position.
    if (!blad.isEmpty()) {
        K().Pokaz(blad);
        return;
    }
    // The cursor returns to the same row number, limited to the rows left. Deleting row 5 of 5
    // leaves 4, so min(5, 4) selects row 4; deleting row 2 of 5 selects row 2 again, now the
    // following person.
    q.Requery();
    if (q.Active() && !q.IsEmpty())
        q.SetRecNo(qMax(1, qMin(wiersz, q.RecordCount())));
}

// Sees key presses of the child widgets that existed when the constructor installed it. Up and
// Down outside the grid move the focus to the grid and are consumed, so they do not step through a
// filter's list; while the menu is open they are left alone. Enter in the grid is consumed even
// when there are no rows, so it does not travel on to the dialog.
bool TFormBazaOsob::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || !o->isWidgetType())
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool wSiatce = o == DBAdvGridNabywcy || o == DBAdvGridNabywcy->viewport();
    if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && !wSiatce && !AdvPopupMenu1->isVisible()) {
        DBAdvGridNabywcy->setFocus();
        return true;
    }
    if (wSiatce && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        // DBAdvGridNabywcyKeyDown
        if (SaWiersze()) {
            if (TrybWyboru)
                AdvGlowButtonWybierzClick();
            else
                EdytujTowar();
        }
        return true;
    }
    return QDialog::eventFilter(o, e);
}

#include "moc_Osobylista.cpp"
