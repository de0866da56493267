/*
 * Shows the reservations that match the day, range and name filters and lets the user pick, edit
 * or delete one. Przygotuj has to run before the window is shown: it sets the station and mode,
 * clears the previous choice and loads the rows. Filter and sort changes end in ZmianaFiltru,
 * which runs the SQL again on one shared query and hands it back to the grid's model. That query's
 * current record is the row which choosing, editing and deleting act on, so each of them first
 * checks pusta(). A choice is stored in Wybrany before the dialog closes, and m_zmieniono records
 * that the reservations were found or made different.
 */
#include "calendar/ui/TFormRejestracjaLista.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

#include "calendar/FiltryList.h"
#include "calendar/UkladKalendarza.h"
#include "calendar/ZapisRezerwacji.h"
#include "calendar/ui/OsobaRezerwacji.h"
#include "calendar/ui/WidokListyRezerwacji.h"
#include "data/widgets/DataSetModel.h"
#include "data/util/Kolory.h"
#include "data/db/DbConnection.h"
#include "data/db/EdycjaDoZapisu.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/util/RezCustoms.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/uslugi/Uslugi.h"
#include "patients/PanelWizyt.h"
#include "shell/StronyWWW.h"

namespace {

// The fields, titles and alignments in these three lists belong together by position, as do the
// widths given to PodlaczSiatke. The display, colour and sort handlers count from 1, so "status"
// at index 6 is their column 7; moving a field means changing their column numbers too.
const QStringList kPola = {QStringLiteral("IDREZ"),   QStringLiteral("SUBJECT"), QStringLiteral("REZ_I_MSC"),
                           QStringLiteral("STARTTIME"), QStringLiteral("datem"), QStringLiteral("NOTES"),
                           QStringLiteral("status"),  QStringLiteral("ID_STANOWISKA")};
const QStringList kTytuly = {QStringLiteral("ID"),   QStringLiteral("Rezerwujący"),
                             QStringLiteral("Jed. kierująca"), QStringLiteral("Data"),
                             QStringLiteral("Godzina"), QStringLiteral("Nazwa z rejestracji [wizyty]"),
                             QStringLiteral("Status"), QStringLiteral("Stanowisko")};
// Must keep eight entries, one per field, because the model picks from it with index % 8.
const Qt::Alignment kWyrownanie[] = {Qt::AlignRight,   Qt::AlignLeft,    Qt::AlignLeft,   Qt::AlignRight,
                                     Qt::AlignHCenter, Qt::AlignLeft,    Qt::AlignHCenter, Qt::AlignLeft};

// Trims the field, so a value of spaces only comes out empty. The editor path in Edytuj1Click
// reads its fields without this trimming.
QString Tekst(mir::TADOQuery& q, const char* pole)
{
    return q.FieldByName(QString::fromLatin1(pole)).AsString().trimmed();
}

}  // namespace

/// The grid's cells through the window's display texts and colours; the grid's columns are the description's
/// columns 1 to 8 (its fixed column is the row header).
class ModelListyRezerwacji : public mir::DataSetModel {
public:
    ModelListyRezerwacji(TFormRejestracjaLista* okno, mir::TADOQuery* q) : mir::DataSetModel(q, okno), m_okno(okno)
    {
        SetColumns(kPola, kTytuly);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // From Qt's zero-based column to the handlers' numbering from 1.
        const int kolumna = index.column() + 1;
        switch (role) {
        case Qt::DisplayRole:
            return m_okno->DBAdvGridNabywcyGetDisplText(kolumna, index.row(),
                                                        mir::DataSetModel::data(index, role).toString());
        case Qt::BackgroundRole: {
            const QColor c = m_okno->DBAdvGridNabywcyGetCellColor(kolumna, index.row());
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::ForegroundRole: {
            // Text stays readable on a dark status colour.
            const QColor c = m_okno->DBAdvGridNabywcyGetCellColor(kolumna, index.row());
            // Lightness runs from 0 to 255. The highlight of the current row has about 200 and
            // keeps the normal text colour; a status colour below 110 gets white text.
            return c.isValid() && c.lightness() < 110 ? QVariant(QColor(Qt::white)) : QVariant();
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(kWyrownanie[index.column() % 8] | Qt::AlignVCenter));
        default:
            return mir::DataSetModel::data(index, role);
        }
    }

private:
    TFormRejestracjaLista* m_okno;
};

TFormRejestracjaLista::TFormRejestracjaLista(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRejestracjaLista"));
    setWindowTitle(QStringLiteral("Lista osób z rejestracji"));
    resize(1240, 560);

    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    uklad->addLayout(gora);
    auto etykieta = [&](const QString& t) { gora->addWidget(new QLabel(t, this)); };
    etykieta(QStringLiteral("Rezerwacje na dzień"));
    AdvOfficeComboBoxRezerwacja = listy::Nazwany(new QComboBox(this), "AdvOfficeComboBoxRezerwacja");
    AdvOfficeComboBoxRezerwacja->addItems({QStringLiteral("na dzisiaj"), QStringLiteral("na jutro"),
                                           QStringLiteral("na wczoraj"), QStringLiteral("wybrana data"),
                                           QStringLiteral("od dzisiaj"), QStringLiteral("dowolna data")});
    gora->addWidget(AdvOfficeComboBoxRezerwacja);
    DateTimePickerDataRez = listy::NowaData(this);
    gora->addWidget(DateTimePickerDataRez);
    etykieta(QStringLiteral("Zakres"));
    AdvOfficeComboBoxZakres = listy::Nazwany(new QComboBox(this), "AdvOfficeComboBoxZakres");
    AdvOfficeComboBoxZakres->addItems({QStringLiteral("rezerwacje nie zakończone (brak wizyty)"),
                                       QStringLiteral("rezerwacje z tego stanowiska"),
                                       QStringLiteral("rezerwacje z wszystkich stanowisk")});
    gora->addWidget(AdvOfficeComboBoxZakres);
    etykieta(QStringLiteral("Nazwa"));
    AdvOfficeComboBoxNAZWA = listy::Nazwany(new QComboBox(this), "AdvOfficeComboBoxNAZWA");
    AdvOfficeComboBoxNAZWA->setEditable(true);
    AdvOfficeComboBoxNAZWA->setMinimumWidth(140);
    gora->addWidget(AdvOfficeComboBoxNAZWA, 1);
    AdvGlowButton5 = listy::NowyPrzyciskFiltra(this);
    gora->addWidget(AdvGlowButton5);
    AdvGlowButton2 = rezerwacje::NowyPrzycisk(this, "AdvGlowButton2", QStringLiteral("Wybierz funkcję ..."));
    gora->addWidget(AdvGlowButton2);
    HTMLButton1 = rezerwacje::NowyPrzycisk(this, "HTMLButton1", QString());
    UstawPrzyciskOnline();
    gora->addWidget(HTMLButton1);

    DBAdvGridNabywcy = listy::NowaSiatka(this);
    // The query is fetched already here, so the data module must be reachable when the window is
    // built.
    m_model = new ModelListyRezerwacji(this, &zapytanie());
    // One width per column, in the order of kPola.
    listy::PodlaczSiatke(DBAdvGridNabywcy, m_model, {64, 160, 126, 90, 121, 165, 100, 149}, true);
    uklad->addWidget(DBAdvGridNabywcy, 1);

    auto* dol = new QHBoxLayout;
    uklad->addLayout(dol);
    LabelLoadOnline = listy::Nazwany(new QLabel(this), "LabelLoadOnline");
    LabelLoadOnline->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dol->addWidget(LabelLoadOnline, 1);
    AdvGlowButton3 = rezerwacje::NowyPrzycisk(this, "AdvGlowButton3", QStringLiteral("Edytuj"));
    AdvGlowButton4 = rezerwacje::NowyPrzycisk(this, "AdvGlowButton4", QStringLiteral("Usuń"));
    AdvGlowButtonWybierz = rezerwacje::NowyPrzycisk(this, "AdvGlowButtonWybierz", QStringLiteral("Wybierz"));
    for (QPushButton* b : {AdvGlowButton3, AdvGlowButton4, AdvGlowButtonWybierz})
        dol->addWidget(b);
    // Has to follow the creation of the last button, since findChildren returns only those that
    // exist by now.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);  // Enter belongs to the grid
        b->setDefault(false);
    }

    PopupMenu1 = listy::Nazwany(new QMenu(this), "PopupMenu1");
    Wybierz1 = listy::Nazwany(PopupMenu1->addAction(QStringLiteral("Wybierz")), "Wybierz1");
    PopupMenu1->addSeparator();
    Edytuj1 = listy::Nazwany(PopupMenu1->addAction(QStringLiteral("Edytuj ...")), "Edytuj1");
    PopupMenu1->addSeparator();
    Zamknij1 = listy::Nazwany(PopupMenu1->addAction(QStringLiteral("Zamknij")), "Zamknij1");

    // Connected after the lists are filled: adding the first item to an empty combo box selects it
    // and emits currentIndexChanged, which would run the query while the window is still being
    // built.
    connect(AdvOfficeComboBoxRezerwacja, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TFormRejestracjaLista::AdvOfficeComboBoxRezerwacjaChange);
    connect(DateTimePickerDataRez, &QDateEdit::dateChanged, this, &TFormRejestracjaLista::AdvOfficeComboBoxNAZWAChange);
    connect(AdvOfficeComboBoxZakres, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TFormRejestracjaLista::AdvOfficeComboBoxNAZWAChange);
    connect(AdvOfficeComboBoxNAZWA, &QComboBox::editTextChanged, this,
            &TFormRejestracjaLista::AdvOfficeComboBoxNAZWAChange);
    connect(AdvGlowButton5, &QPushButton::clicked, this, &TFormRejestracjaLista::AdvGlowButton5Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TFormRejestracjaLista::AdvGlowButton2Click);
    connect(HTMLButton1, &QPushButton::clicked, this, &TFormRejestracjaLista::HTMLButton1Click);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &TFormRejestracjaLista::Edytuj1Click);
    connect(AdvGlowButton4, &QPushButton::clicked, this, &TFormRejestracjaLista::UsunTowarZListy);
    connect(AdvGlowButtonWybierz, &QPushButton::clicked, this, &TFormRejestracjaLista::AdvGlowButtonWybierzClick);
    connect(Wybierz1, &QAction::triggered, this, &TFormRejestracjaLista::AdvGlowButtonWybierzClick);
    connect(Edytuj1, &QAction::triggered, this, &TFormRejestracjaLista::Edytuj1Click);
    connect(Zamknij1, &QAction::triggered, this, &TFormRejestracjaLista::Zamknij1Click);
    connect(DBAdvGridNabywcy, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBAdvGridNabywcy->viewport()->mapToGlobal(p)); });
    connect(DBAdvGridNabywcy, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { DBAdvGridNabywcyDblClickCell(i.row()); });
    // The header counts sections from 0, the sort handler from 1.
    connect(DBAdvGridNabywcy->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int sekcja) { DBAdvGridNabywcyClickCell(sekcja + 1); });
    // Installed on the whole application, so eventFilter sees keys before the focused child does.
    // Qt drops the filter itself when this object is destroyed.
    qApp->installEventFilter(this);
}

TFormRejestracjaLista::~TFormRejestracjaLista() = default;

TMirDM& TFormRejestracjaLista::dm() const { return rezerwacje::Baza(Dm); }

// The one query behind the grid, the model and all row actions. Running it again replaces the rows
// under each of them, so values needed after a refresh must be copied first.
mir::TADOQuery& TFormRejestracjaLista::zapytanie() const { return dm().ZapytanieRezerwacji(true); }

mir::PytaniaIKomunikaty& TFormRejestracjaLista::komunikaty() { return mir::KomunikatyLubOkienne(Komunikaty); }

// The date function can be replaced through Dzisiaj; without one the system date is used. Code
// here that needs today's date should ask this method, so that all filters agree.
QDate TFormRejestracjaLista::dzis() const { return Dzisiaj ? Dzisiaj() : QDate::currentDate(); }

// A query not yet opened counts as empty too, so a false result means there is a current record to
// read fields from.
bool TFormRejestracjaLista::pusta() const
{
    mir::TADOQuery& q = zapytanie();
    return !q.Active() || q.IsEmpty();
}

// Prepares the window for one showing. The filters stay as the user left them at the previous
// opening, while the result, the change flag and the mode start anew.
void TFormRejestracjaLista::Przygotuj(int idStanowiska, bool trybWyboru)
{
    LabelLoadOnline->clear();
    UstawPrzyciskOnline();
    WstrzymajFiltr = false;
    IdStanowiska = idStanowiska;
    TrybWyboru = trybWyboru;
    AdvGlowButtonWybierz->setVisible(trybWyboru);
    Wybierz1->setVisible(trybWyboru);
    // Cleared so that closing without a choice cannot return the reservation picked last time.
    Wybrany = WynikListyRezerwacji();
    m_zmieniono = false;
    setWindowTitle(QStringLiteral("Lista osób z rejestracji"));
    if (PierwszeOtwarcie) {
        // The date's change signal leads to ZmianaFiltru; blocked, the first opening runs the
        // query once, at the end of this method. The field is disabled to match the first day
        // entry, "na dzisiaj".
        const QSignalBlocker b(DateTimePickerDataRez);
        DateTimePickerDataRez->setDate(dzis());
        DateTimePickerDataRez->setEnabled(false);
        PierwszeOtwarcie = false;
    }
    ZmianaFiltru();
}

WynikListyRezerwacji TFormRejestracjaLista::Wynik() const { return Wybrany; }

// The single place that builds and runs the list's query. The day and range boxes are passed on by
// index, so the order of their entries is part of the contract with ZapytanieListyRezerwacji.
// After the run the former position in the list is not restored here; callers that need it do so
// themselves.
void TFormRejestracjaLista::ZmianaFiltru()
{
    // Lets AdvGlowButton5Click change several fields without a query for each.
    if (WstrzymajFiltr)
        return;
    mir::FiltrListyRezerwacji f;
    f.Dzien = AdvOfficeComboBoxRezerwacja->currentIndex();
    f.Data = DateTimePickerDataRez->date();
    f.Zakres = AdvOfficeComboBoxZakres->currentIndex();
    f.Nazwa = AdvOfficeComboBoxNAZWA->currentText();
    f.IdStanowiska = IdStanowiska;
    f.Sortowanie = Sortowanie;
    const mir::ZapytanieSql z = mir::ZapytanieListyRezerwacji(f);
    TMirDM::Wykonaj(zapytanie(), z.Sql, true, z.Parametry);
    m_model->SetDataSet(&zapytanie());
}

void TFormRejestracjaLista::AdvOfficeComboBoxRezerwacjaChange()
{
    if (WstrzymajFiltr)
        return;
    const int i = AdvOfficeComboBoxRezerwacja->currentIndex();
    {
        // The date follows the chosen day: with today the 10th, "na jutro" shows the 11th and "na
        // wczoraj" the 9th. For "wybrana data" and "dowolna data" it stays as it was. Without the
        // blocker the date change would run the query once more, before the call below.
        const QSignalBlocker b(DateTimePickerDataRez);
        if (i == mir::NaDzisiaj || i == mir::OdDzisiaj)
            DateTimePickerDataRez->setDate(dzis());
        else if (i == mir::NaJutro)
            DateTimePickerDataRez->setDate(dzis().addDays(1));
        else if (i == mir::NaWczoraj)
            DateTimePickerDataRez->setDate(dzis().addDays(-1));
    }
    DateTimePickerDataRez->setEnabled(i == mir::WybranaData);
    ZmianaFiltru();
}

// Shared by the date, the range and the name; the name box reports each edit of its text, so the
// list is queried again while the user types.
void TFormRejestracjaLista::AdvOfficeComboBoxNAZWAChange() { ZmianaFiltru(); }

// Puts the filters back to their first entries and today's date with a single query at the end.
// The sort order is kept.
void TFormRejestracjaLista::AdvGlowButton5Click()
{
    WstrzymajFiltr = true;
    DateTimePickerDataRez->setDate(dzis());
    AdvOfficeComboBoxZakres->setCurrentIndex(0);
    AdvOfficeComboBoxRezerwacja->setCurrentIndex(0);
    // Set by hand, because AdvOfficeComboBoxRezerwacjaChange returns at once while the filter is
    // held and does not update the field.
    DateTimePickerDataRez->setEnabled(false);
    AdvOfficeComboBoxNAZWA->setEditText(QString());
    WstrzymajFiltr = false;
    ZmianaFiltru();
}

void TFormRejestracjaLista::AdvGlowButton2Click()
{
    PopupMenu1->popup(AdvGlowButton2->mapToGlobal(AdvGlowButton2->rect().bottomLeft()));
}

// Turns a raw field value into the cell's text. The colour handler reads the status column's text
// back, so a change to its wording here must remain understandable to StatusZNazwy.
QString TFormRejestracjaLista::DBAdvGridNabywcyGetDisplText(int kolumna, int wiersz, const QString& wartosc) const
{
    Q_UNUSED(wiersz);
    switch (kolumna) {
    case 8:
        // An empty value is returned as it is, because toInt would make it station 0.
        return wartosc.isEmpty() ? wartosc : ListaWszystkichStanowisk.Nazwa(wartosc.toInt(), false);
    case 7:
        return pusta() ? wartosc : mir::NazwaStatusuRezerwacji(wartosc, mir::RezCustoms());
    case 4:
        // Keeps the first ten characters, the length of a yyyy-mm-dd date, and drops the time
        // behind it.
        return wartosc.left(10);
    case 5:
        return mir::TekstGodzinyRezerwacji(wartosc);
    default:
        return wartosc;
    }
}

// The status column is decided first and returns, so it keeps its status colour even in the
// current row; the highlight applies to the other columns.
QColor TFormRejestracjaLista::DBAdvGridNabywcyGetCellColor(int kolumna, int wiersz) const
{
    try {
        if (kolumna == 7) {
            if (pusta())
                return QColor();
            // Goes from the raw value to its displayed name and back to a status, then to a
            // colour. Asking only for DisplayRole matters: a colour role would call this method
            // again without end.
            const QString tekst = m_model->index(wiersz, kolumna - 1).data(Qt::DisplayRole).toString();
            return KolorQt(KolorStatusuRezerwacji(mir::StatusZNazwy(tekst, mir::RezCustoms())));
        }
        if (wiersz == m_model->CurrentRow())
            return QColor(0xFB, 0xE6, 0x94);
    } catch (...) {
        // A cell that cannot be coloured keeps the grid's colour.
    }
    return QColor();
}

// A click on another column sorts it ascending, a repeated click reverses it: after column 2, a
// click on 4 gives ascending and the next one on 4 descending. Columns without a sort field leave
// the order untouched.
void TFormRejestracjaLista::DBAdvGridNabywcyClickCell(int kolumna)
{
    if (mir::PoleSortowaniaListy(kolumna).isEmpty())
        return;
    SortowanieMalejace = kolumna == KolumnaSortowania ? !SortowanieMalejace : false;
    KolumnaSortowania = kolumna;
    Sortowanie = mir::KlauzulaSortowaniaListy(kolumna, SortowanieMalejace);
    ZmianaFiltru();
}

// The row number serves only to reject an invalid index; the action itself works on the query's
// current record.
void TFormRejestracjaLista::DBAdvGridNabywcyDblClickCell(int wiersz)
{
    if (wiersz < 0 || pusta())
        return;
    if (TrybWyboru)
        AdvGlowButtonWybierzClick();
    else
        Edytuj1Click();
}

// Enter does the same as a double click. True tells the event filter to swallow the key; with an
// empty list it passes on and keyPressEvent ignores it.
bool TFormRejestracjaLista::DBAdvGridNabywcyKeyDown(QKeyEvent* e)
{
    if ((e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) || pusta())
        return false;
    if (TrybWyboru)
        AdvGlowButtonWybierzClick();
    else
        Edytuj1Click();
    return true;
}

// Outside the grid, Up and Down only move the focus to it and are used up, so the first press does
// not change the row, nor the value of a combo box that had the focus.
bool TFormRejestracjaLista::FormShortCut(QKeyEvent* e)
{
    if (DBAdvGridNabywcy->hasFocus())
        return DBAdvGridNabywcyKeyDown(e);
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        DBAdvGridNabywcy->setFocus();
        return true;
    }
    return false;
}

bool TFormRejestracjaLista::eventFilter(QObject* o, QEvent* e)
{
    // A null result means that the event is not a key for this window to handle, and it goes the
    // normal way.
    if (QKeyEvent* k = rezerwacje::KlawiszOkna(this, o, e))
        if (FormShortCut(k))
            return true;
    return QDialog::eventFilter(o, e);
}

void TFormRejestracjaLista::keyPressEvent(QKeyEvent* e)
{
    // Enter never closes the list; Escape closes it as "Zamknij" does.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    if (e->key() == Qt::Key_Escape) {
        Zamknij1Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Copies the current record into Wybrany before closing, so the caller can read Wynik() after the
// dialog returns mrYes. An empty list closes with mrNo and leaves the cleared result.
void TFormRejestracjaLista::AdvGlowButtonWybierzClick()
{
    if (pusta()) {
        done(mrNo);
        return;
    }
    mir::TADOQuery& q = zapytanie();
    WynikListyRezerwacji w;
    w.IdPacjenta = q.FieldByName(QStringLiteral("ID_PACJENTA")).AsInteger();
    w.IdRezerwacji = q.FieldByName(QStringLiteral("IDREZ")).AsInteger();
    w.Osoba = Tekst(q, "SUBJECT");
    w.Opis = Tekst(q, "NOTES");
    w.Cena = q.FieldByName(QStringLiteral("cena")).AsInteger();
    w.ImieInternet = Tekst(q, "REZ_I_IMIE");
    w.NazwiskoInternet = Tekst(q, "REZ_I_NAZ");
    w.JednostkaKierujaca = Tekst(q, "REZ_I_MSC");
    w.TelefonInternet = Tekst(q, "REZ_I_TEL");
    w.EmailInternet = Tekst(q, "REZ_I_MAIL");
    Wybrany = w;
    done(mrYes);
}

// Edits the current reservation in the single or the group editor. The row is read afresh, shown,
// and saved against what was read; when another station changed it meanwhile, the typed values are
// merged over the newer row and the editor is filled again. The lambdas below are the steps
// EdytujDoZapisu works with; they share `odczyt`, `pokaz`, `nowe` and `teraz` by reference, so
// they are valid only within this call.
void TFormRejestracjaLista::Edytuj1Click()
{
    if (pusta())
        return;
    mir::TADOQuery& q = zapytanie();
    const int idPacjenta = q.FieldByName(QStringLiteral("ID_PACJENTA")).AsInteger();
    // Besides positive ids only -100 and TagGrupowej pass; an id of 0, for example, ends here.
    if (idPacjenta <= 0 && idPacjenta != -100 && idPacjenta != mir::TagGrupowej)
        return;  // notes, blocks and reservations without a person are edited on the calendar
    UslugiEdytorowRezerwacji* edytory = RejestrUslug().edytoryRezerwacji;
    // Taken as copies up front, because a save refreshes the list and may move the query to
    // another record.
    const int idRezerwacji = q.FieldByName(QStringLiteral("IDREZ")).AsInteger();
    // The outside person's details are shown, never changed here.
    const QString imie = q.FieldByName(QStringLiteral("REZ_I_IMIE")).AsString();
    const QString nazwisko = q.FieldByName(QStringLiteral("REZ_I_NAZ")).AsString();
    const QString telefon = q.FieldByName(QStringLiteral("REZ_I_TEL")).AsString();
    const QString email = q.FieldByName(QStringLiteral("REZ_I_MAIL")).AsString();
    mir::DbConnection& db = *q.Connection();

    // The list row may be long read: the editor starts from the row as it is now.
    mir::PolaRezerwacji odczyt;
    QString blad;
    // A failure with an empty error text means that the row no longer exists, so the list is
    // refreshed; with a text the read itself failed and the list stays.
    if (!mir::OdczytajPolaRezerwacji(db, idRezerwacji, odczyt, &blad)) {
        komunikaty().Pokaz(blad.isEmpty() ? mir::kUsunietaPozycja : TekstBleduZapisu(blad));
        if (blad.isEmpty())
            odswiezPoZapisie(idRezerwacji);
        return;
    }
    // Rounds to whole minutes and ignores the sign: 2710 seconds are shown as 45.
    const auto minuty = [](qint64 sekundy) { return int(std::lround(std::abs(double(sekundy)) / 60.0)); };
    // A length the editor left as shown is the row's own, to the second.
    const auto dlugosc = [&](const mir::PolaRezerwacji& pokaz, int czasTrwania) {
        // With 2710 seconds shown as 45 minutes, an answer of 45 keeps 2710 and is not cut to
        // 2700, while 60 gives 3600. Zero or a negative answer also keeps the row's length.
        return czasTrwania > 0 && czasTrwania != minuty(pokaz.Dlugosc) ? qint64(czasTrwania) * 60 : pokaz.Dlugosc;
    };

    // What the editor is filled with: the row as read, or after a refusal what the user typed over the row now.
    mir::PolaRezerwacji pokaz = odczyt;
    mir::PolaRezerwacji nowe;   // what the editor gave
    mir::PolaRezerwacji teraz;  // the row as the last refused save found it
    // Writes what the editor changed from the row as read (`odczytany`); after a change made meanwhile on another
    // station the editor opens again with what the user typed over the row as it is now. A failed write is told
    // and ends the edit.
    const auto zapisz = [&](const mir::PolaRezerwacji& odczytany, int miejsca) {
        const mir::WynikZapisuRezerwacji w = mir::ZapiszZmianyRezerwacji(db, idRezerwacji, odczytany, nowe, miejsca);
        switch (w.Wynik) {
        case mir::WynikZapisuRezerwacji::Zapisano:
            m_zmieniono = true;
            odswiezPoZapisie(idRezerwacji);
            return mir::WynikZapisu::Zapisano;
        // A row deleted elsewhere is a change to the list as well, so it is flagged and refreshed
        // like a save.
        case mir::WynikZapisuRezerwacji::Usunieta:
            komunikaty().Pokaz(mir::kUsunietaPozycja);
            m_zmieniono = true;
            odswiezPoZapisie(idRezerwacji);
            return mir::WynikZapisu::Usuniety;
        case mir::WynikZapisuRezerwacji::Zmieniona:
            komunikaty().Pokaz(mir::TekstZmianyNaInnymStanowisku(w));
            m_zmieniono = true;
            // Stored before returning, since czytajTeraz reads no database and only hands over
            // this copy.
            teraz = w.Teraz;
            return mir::WynikZapisu::InneStanowisko;
        case mir::WynikZapisuRezerwacji::Niezapisana:
            break;
        }
        komunikaty().Pokaz(TekstBleduZapisu(w.Blad));
        return mir::WynikZapisu::Koniec;
    };
    // The refused save brought the row as it is now.
    const auto czytajTeraz = [&] { return std::optional<mir::PolaRezerwacji>(teraz); };
    const auto scal = [&](const mir::PolaRezerwacji& odczytany, const mir::PolaRezerwacji& t) {
        // The merge needs the row as it was read before, so `odczyt` is replaced only afterwards.
        // From then on the next save is compared with the newer row.
        pokaz = mir::PolaDoPonowienia(odczytany, nowe, t);
        odczyt = t;
    };

    if (idPacjenta != mir::TagGrupowej) {
        uslugi::TFormRezerwacjaItem& ed = edytory->FormRezerwacjaItem();
        const auto edytuj = [&] {
            ed.Ustaw(-1, pokaz.IdStanowiska);
            ed.Przygotuj(idRezerwacji, pokaz.Temat, pokaz.JednostkaKierujaca, pokaz.Notatki, pokaz.Status,
                         pokaz.Cena, pokaz.IdPacjenta, minuty(pokaz.Dlugosc), pokaz.Poczatek, imie, nazwisko,
                         telefon, email, pokaz.TypRezerwacji);
            if (ed.ShowModal() != 1)
                return false;
            const WynikRezerwacjaItem w = ed.Wynik();
            // Starts from the shown row so that fields the editor does not return, such as the
            // start time and the station, keep their values.
            nowe = pokaz;
            nowe.Temat = w.Osoba;
            nowe.JednostkaKierujaca = w.JednostkaKierujaca;
            nowe.Notatki = w.Opis;
            nowe.IdPacjenta = w.IdPacjenta;
            nowe.Status = w.Status;
            nowe.Cena = w.Cena;
            nowe.TypRezerwacji = w.KolejnaWizyta;
            nowe.Dlugosc = dlugosc(pokaz, w.CzasTrwania);
            return true;
        };
        // A single reservation has no places to count, so 0 is passed for them.
        mir::EdytujDoZapisu(
            odczyt, edytuj, [&](const mir::PolaRezerwacji& o) { return zapisz(o, 0); }, czytajTeraz, scal);
        return;
    }

    // The same number of places goes to the editor and to the save.
    const int miejsca = mir::MiejscaStanowiska(ListaWszystkichStanowisk, odczyt.IdStanowiska);
    uslugi::TFormRezerwacjaGrupowaItem& ed = edytory->FormRezerwacjaGrupowaItem();
    // Kept outside the lambda because zapiszGrupowa must know whether the last editor was accepted
    // or cancelled.
    bool ok = false;
    const auto edytuj = [&] {
        ed.Przygotuj(idRezerwacji, pokaz.Temat, pokaz.Notatki, pokaz.Status, pokaz.Cena, miejsca,
                     minuty(pokaz.Dlugosc), pokaz.Poczatek);
        ed.UstawIdStanowiska(pokaz.IdStanowiska);
        ok = ed.ShowModal() == 1;
        const WynikRezerwacjaGrupowaItem w = ed.Wynik();
        // The participants are written by the editor at once: a cancelled editor still changes the row when
        // the number of taken places moved (it is counted again from them as they are).
        if (!ok && w.Zajete == odczyt.Zajete)
            return false;
        nowe = pokaz;
        nowe.Notatki = w.OpisUslugi;
        nowe.Status = w.StatusRezerwacji;
        nowe.Cena = w.CenaRezerwacji;
        nowe.Dlugosc = dlugosc(pokaz, w.CzasTrwania);
        nowe.Zajete = w.Zajete;
        return true;
    };
    // A cancelled editor's one save ends the edit, whatever it found.
    const auto zapiszGrupowa = [&](const mir::PolaRezerwacji& o) {
        const mir::WynikZapisu w = zapisz(o, miejsca);
        // After a cancel, a result such as InneStanowisko is turned into Koniec, so the editor
        // does not open again for a user who has just left it. An accepted edit passes its result
        // on unchanged.
        return ok || w == mir::WynikZapisu::Zapisano ? w : mir::WynikZapisu::Koniec;
    };
    mir::EdytujDoZapisu(odczyt, edytuj, zapiszGrupowa, czytajTeraz, scal);
}

// Runs the query again and returns to the same reservation. When the filters no longer include it,
// the old row number is used, limited to the new count: from row 12 with 11 rows left it goes to
// 11.
void TFormRejestracjaLista::odswiezPoZapisie(int idRezerwacji)
{
    // Read before ZmianaFiltru, which loses the position.
    const int wiersz = zapytanie().RecNo();
    ZmianaFiltru();
    if (pusta())
        return;
    mir::TADOQuery& q = zapytanie();
    if (!q.Locate(QStringLiteral("IDREZ"), idRezerwacji))
        q.SetRecNo(std::min(wiersz, q.RecordCount()));
}

// Deletes the current reservation together with its participants after a confirmation. Rows with
// REZ_I equal to 1 are refused before the question is asked. A failed delete shows the reason and
// leaves the list and the change flag as they were.
void TFormRejestracjaLista::UsunTowarZListy()
{
    if (pusta())
        return;
    mir::TADOQuery& q = zapytanie();
    if (q.FieldByName(QStringLiteral("REZ_I")).AsInteger() == 1) {
        komunikaty().Pokaz(QStringLiteral("Nie można usuwać rezerwacji internetowych!"));
        return;
    }
    if (!komunikaty().ZapytajTak(windowTitle(), QStringLiteral("Czy chcesz usunąć wybraną rezerwację?")))
        return;
    const int wiersz = q.RecNo();
    QString blad;
    if (!mir::UsunRezerwacjeZUczestnikami(*q.Connection(), q.FieldByName(QStringLiteral("IDREZ")).AsInteger(), &blad)) {
        komunikaty().Pokaz(TekstBleduZapisu(blad));
        return;
    }
    m_zmieniono = true;
    ZmianaFiltru();
    // The row number is kept, so the reservation that followed becomes current: deleting row 2 of
    // 5 stays on 2, deleting row 5 of 5 moves to 4.
    if (!pusta())
        q.SetRecNo(std::min(wiersz, q.RecordCount()));
}

// Shared by the menu entry and Escape; Wybrany keeps the empty value set by Przygotuj.
void TFormRejestracjaLista::Zamknij1Click() { done(mrCancel); }

#include "moc_TFormRejestracjaLista.cpp"
