/*
 * Shows the reservations held in another database file and brings the chosen person into this
 * program's own KARTOTEKA. Przygotuj resets the result and runs the first query. After that the
 * filter controls and the header clicks all end in ZmianaFiltru, which builds the SQL, reopens the
 * data module's query and binds it to the grid's model. A choice copies the current row into the
 * fields read by Wynik, and ImportujOsobe then swaps the other file's patient number for a local
 * one. Przygotuj has to run before the dialog is shown, and Wynik is meaningful once it has
 * closed.
 */
#include "calendar/ui/TFormRejestracjaListaZdalna.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include <exception>
#include <iterator>

#include "calendar/FiltryList.h"
#include "calendar/ui/OsobaRezerwacji.h"
#include "calendar/ui/WidokListyRezerwacji.h"
#include "data/widgets/DataSetModel.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pesel.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/util/RezCustoms.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/WyborStanowiska.h"

namespace {

/// The person's columns copied from the other file.
const char* const kPolaOsoby[] = {"Nazwisko", "imie",  "pesel",   "kodpocztowy", "adres",         "ulica",         "ulicanumer",
                                  "telefon",  "email", "notatki", "grupa",       "dataurodzenia", "KodKasyChorych"};

/// The grid's status column: the description's column 4.
constexpr int kKolumnaStatusu = 4;

// Lets the form decide the text of a cell, so the display rule stays in one place,
// DBAdvGridNabywcyGetDisplText. Other roles come straight from the data set.
class ModelListyZdalnej : public mir::DataSetModel {
public:
    ModelListyZdalnej(TFormRejestracjaListaZdalna* okno, mir::TADOQuery* q) : mir::DataSetModel(q, okno), m_okno(okno)
    {
        // Positions matter here: status is fourth, index 3, which data() passes on as 4, the value
        // of kKolumnaStatusu. The column widths and the ZmiescTeksty calls in the form's
        // constructor go by the same order, so a column moved here must be moved there too.
        SetColumns({QStringLiteral("SUBJECT"), QStringLiteral("STARTTIME"), QStringLiteral("ENDTIME"),
                    QStringLiteral("status"), QStringLiteral("NOTES"), QStringLiteral("NAZWA")},
                   {QStringLiteral("Nazwa"), QStringLiteral("Od"), QStringLiteral("Do"), QStringLiteral("Status"),
                    QStringLiteral("Uwagi"), QStringLiteral("Stanowisko")});
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The form's handlers count a fixed column as 0 while the model starts at the first data
        // column, hence the 1 added: SUBJECT is 0 here and 1 there.
        if (role == Qt::DisplayRole && index.isValid())
            return m_okno->DBAdvGridNabywcyGetDisplText(index.column() + 1,
                                                        mir::DataSetModel::data(index, role).toString());
        return mir::DataSetModel::data(index, role);
    }

private:
    // The form that created this model; data() calls back into it, so it must be alive whenever
    // the grid paints.
    TFormRejestracjaListaZdalna* m_okno;
};

}  // namespace

TFormRejestracjaListaZdalna::TFormRejestracjaListaZdalna(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRejestracjaListaZdalna"));
    setWindowTitle(QStringLiteral("Lista osób z innej bazy danych"));
    resize(900, 520);

    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    uklad->addLayout(gora);
    auto etykieta = [&](const QString& t) { gora->addWidget(new QLabel(t, this)); };
    etykieta(QStringLiteral("Rezerwacje na dzień"));
    DateTimePickerDataRez = listy::NowaData(this);
    gora->addWidget(DateTimePickerDataRez);
    AdvOfficeComboBoxRezerwacja = listy::Nazwany(new QComboBox(this), "AdvOfficeComboBoxRezerwacja");
    // ZmianaFiltru passes the index of this list directly as the filter's day, and the handlers
    // compare it with the mir::ZdalnaNa... constants. The order of the entries must therefore stay
    // in step with those constants.
    AdvOfficeComboBoxRezerwacja->addItems({QStringLiteral("na dzisiaj"), QStringLiteral("na jutro"),
                                           QStringLiteral("na wczoraj"), QStringLiteral("wybrana data"),
                                           QStringLiteral("dowolna data")});
    gora->addWidget(AdvOfficeComboBoxRezerwacja);
    etykieta(QStringLiteral("Nazwa"));
    AdvOfficeComboBoxNAZWA = listy::Nazwany(new QComboBox(this), "AdvOfficeComboBoxNAZWA");
    AdvOfficeComboBoxNAZWA->setEditable(true);
    AdvOfficeComboBoxNAZWA->setMinimumWidth(140);
    gora->addWidget(AdvOfficeComboBoxNAZWA, 1);
    etykieta(QStringLiteral("Status"));
    AdvOfficeComboBoxZakres = listy::Nazwany(new QComboBox(this), "AdvOfficeComboBoxZakres");
    // Here too the index itself goes into the filter as the status, so inserting or reordering
    // entries changes what is searched for.
    AdvOfficeComboBoxZakres->addItems({QStringLiteral("Wszystko"), QStringLiteral("Nowa"),
                                       QStringLiteral("Oczekuje na wizytę"), QStringLiteral("Zakończona")});
    gora->addWidget(AdvOfficeComboBoxZakres);
    AdvGlowButton5 = listy::NowyPrzyciskFiltra(this);
    gora->addWidget(AdvGlowButton5);
    AdvGlowButton2 = rezerwacje::NowyPrzycisk(this, "AdvGlowButton2", QStringLiteral("Wybierz funkcję ..."));
    gora->addWidget(AdvGlowButton2);

    DBAdvGridNabywcy = listy::NowaSiatka(this);
    // The query is bound here and again by ZmianaFiltru after each run, so a Dm replaced after
    // construction takes effect with the next filtering.
    m_model = new ModelListyZdalnej(this, &zapytanie());
    listy::PodlaczSiatke(DBAdvGridNabywcy, m_model, {195, 68, 73, 110, 160, 140}, false);
    // The description's widths were those of a narrower font: the start's date and the end's time range
    // must show whole in ours.
    listy::ZmiescTeksty(DBAdvGridNabywcy, 1, listy::WzoryKrotkiejDaty());
    listy::ZmiescTeksty(DBAdvGridNabywcy, 2, listy::WzoryPrzedzialuGodzin());
    uklad->addWidget(DBAdvGridNabywcy, 1);

    auto* dol = new QHBoxLayout;
    uklad->addLayout(dol);
    dol->addStretch(1);
    AdvGlowButtonDodaj = rezerwacje::NowyPrzycisk(this, "AdvGlowButtonDodaj", QStringLiteral("Dodaj"));
    AdvGlowButtonEdytuj = rezerwacje::NowyPrzycisk(this, "AdvGlowButtonEdytuj", QStringLiteral("Edytuj"));
    AdvGlowButtonUsun = rezerwacje::NowyPrzycisk(this, "AdvGlowButtonUsun", QStringLiteral("Usuń"));
    AdvGlowButtonWybierz = rezerwacje::NowyPrzycisk(this, "AdvGlowButtonWybierz", QStringLiteral("Wybierz"));
    for (QPushButton* b : {AdvGlowButtonDodaj, AdvGlowButtonEdytuj, AdvGlowButtonUsun, AdvGlowButtonWybierz}) {
        dol->addWidget(b);
        // Przygotuj later shows or hides the select button according to the mode; the other three
        // stay hidden.
        b->setVisible(b == AdvGlowButtonWybierz);
    }
    // Push buttons in a QDialog are auto-default, so Enter pressed in the name field could click
    // one of them. The loop finds just the buttons that already exist, so it has to come after the
    // last one is created.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    PopupMenu1 = listy::Nazwany(new QMenu(this), "PopupMenu1");
    Wybierz1 = listy::Nazwany(PopupMenu1->addAction(QStringLiteral("Wybierz")), "Wybierz1");

    // The signals are connected after the lists are filled: adding entries to an empty combo box
    // changes its index from -1 to 0, which would otherwise start a query in the middle of
    // construction.
    connect(AdvOfficeComboBoxRezerwacja, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TFormRejestracjaListaZdalna::AdvOfficeComboBoxRezerwacjaChange);
    // Date, name and status share one handler, which also brings the day list into line with the
    // date.
    connect(DateTimePickerDataRez, &QDateEdit::dateChanged, this,
            &TFormRejestracjaListaZdalna::AdvOfficeComboBoxNAZWAChange);
    connect(AdvOfficeComboBoxNAZWA, &QComboBox::editTextChanged, this,
            &TFormRejestracjaListaZdalna::AdvOfficeComboBoxNAZWAChange);
    connect(AdvOfficeComboBoxZakres, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TFormRejestracjaListaZdalna::AdvOfficeComboBoxNAZWAChange);
    connect(AdvGlowButton5, &QPushButton::clicked, this, &TFormRejestracjaListaZdalna::AdvGlowButton5Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TFormRejestracjaListaZdalna::AdvGlowButton2Click);
    connect(AdvGlowButtonWybierz, &QPushButton::clicked, this, &TFormRejestracjaListaZdalna::AdvGlowButtonWybierzClick);
    connect(Wybierz1, &QAction::triggered, this, &TFormRejestracjaListaZdalna::AdvGlowButtonWybierzClick);
    connect(DBAdvGridNabywcy, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBAdvGridNabywcy->viewport()->mapToGlobal(p)); });
    connect(DBAdvGridNabywcy, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { DBAdvGridNabywcyDblClickCell(i.row()); });
    // Header sections count from 0 and the sort handler from 1, so a click on the first section
    // arrives as column 1.
    connect(DBAdvGridNabywcy->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int sekcja) { DBAdvGridNabywcyClickSort(sekcja + 1); });
}

TFormRejestracjaListaZdalna::~TFormRejestracjaListaZdalna() = default;

TMirDM& TFormRejestracjaListaZdalna::dm() const { return rezerwacje::Baza(Dm); }

// The query belongs to the data module, not to this window. Its SQL, its rows and its current
// record are shared with other code that uses the same module.
mir::TADOQuery& TFormRejestracjaListaZdalna::zapytanie() const { return dm().ADOQueryRejZdalna; }

mir::PytaniaIKomunikaty& TFormRejestracjaListaZdalna::komunikaty() { return mir::KomunikatyLubOkienne(Komunikaty); }

// Dates relative to today are worked out from this one place, so setting Dzisiaj fixes them all.
QDate TFormRejestracjaListaZdalna::dzis() const { return Dzisiaj ? Dzisiaj() : QDate::currentDate(); }

bool TFormRejestracjaListaZdalna::pusta() const
{
    // Active is tested first: after a failed opening the query is closed, and that counts as an
    // empty list without asking for its rows.
    mir::TADOQuery& q = zapytanie();
    return !q.Active() || q.IsEmpty();
}

QString TFormRejestracjaListaZdalna::plik() const
{
    // The file the caller connected; the list's rows and the person must come from the same one.
    const mir::DbConnection& c = dm().ADOConnectionZdalnaBaza;
    // With no connection open, the database file named in the program's settings is used instead.
    return c.Connected() ? c.FileName() : Ust.Baza;
}

// WstrzymajFiltr is cleared before the final ZmianaFiltru, which would otherwise return without
// reading anything. The identifiers go back to -1 so that a choice from an earlier opening cannot
// be taken for a new one.
void TFormRejestracjaListaZdalna::Przygotuj(const QString& stanowisko, bool trybWyboru)
{
    Stanowisko = stanowisko;
    WstrzymajFiltr = false;
    TrybWyboru = trybWyboru;
    AdvGlowButtonWybierz->setVisible(trybWyboru);
    IdPacjenta = IdRezerwacji = -1;
    Osoba.clear();
    setWindowTitle(QStringLiteral("Lista osób z innej bazy danych"));
    // Today is set at the first opening alone; later openings keep the date the user left. The
    // signal is blocked because the date's handler would run the query once more before the call
    // below.
    if (PierwszeOtwarcie) {
        const QSignalBlocker b(DateTimePickerDataRez);
        DateTimePickerDataRez->setDate(dzis());
        PierwszeOtwarcie = false;
    }
    ZmianaFiltru();
}

// After a successful choice IdPacjenta is a card number in the local database, while IdRezerwacji
// still belongs to the other file, so the two must not be looked up in the same place. An
// IdPacjenta of -1 means that no person was obtained.
WynikListyZdalnej TFormRejestracjaListaZdalna::Wynik() const
{
    WynikListyZdalnej w;
    w.IdPacjenta = IdPacjenta;
    w.IdRezerwacji = IdRezerwacji;
    w.Osoba = Osoba;
    w.Opis = Opis;
    w.Cena = Cena;
    return w;
}

void TFormRejestracjaListaZdalna::ZmianaFiltru()
{
    if (WstrzymajFiltr)
        return;
    mir::FiltrListyZdalnej f;
    f.Dzien = AdvOfficeComboBoxRezerwacja->currentIndex();
    f.Data = DateTimePickerDataRez->date();
    f.Nazwa = AdvOfficeComboBoxNAZWA->currentText();
    f.Status = AdvOfficeComboBoxZakres->currentIndex();
    f.Stanowisko = Stanowisko;
    f.Sortowanie = Sortowanie;
    const mir::ZapytanieSql z = mir::ZapytanieListyZdalnej(f);
    mir::TADOQuery& q = zapytanie();
    // The old result is closed before its SQL and parameters are replaced. If this fails, the
    // message is shown and the model is still bound to the query, which pusta() then judges by its
    // state.
    try {
        q.Close();
        q.SetSQL(z.Sql);
        q.SetParams(z.Parametry);
        q.Open();
    } catch (const std::exception& e) {
        komunikaty().Pokaz(QString::fromUtf8(e.what()));
    }
    m_model->SetDataSet(&q);
}

void TFormRejestracjaListaZdalna::AdvOfficeComboBoxRezerwacjaChange()
{
    // ZmianaDaty is set while AdvOfficeComboBoxNAZWAChange moves this list to match the date.
    // Without the test that move would run the query a second time.
    if (ZmianaDaty || WstrzymajFiltr)
        return;
    const int i = AdvOfficeComboBoxRezerwacja->currentIndex();
    {
        // The blocked signal keeps the date's handler from setting the list again and filtering on
        // its own. For the two remaining entries the date stays as it is. On 1 March of a common
        // year, the entry for yesterday gives 28 February.
        const QSignalBlocker b(DateTimePickerDataRez);
        if (i == mir::ZdalnaNaDzisiaj)
            DateTimePickerDataRez->setDate(dzis());
        else if (i == mir::ZdalnaNaJutro)
            DateTimePickerDataRez->setDate(dzis().addDays(1));
        else if (i == mir::ZdalnaNaWczoraj)
            DateTimePickerDataRez->setDate(dzis().addDays(-1));
    }
    ZmianaFiltru();
}

void TFormRejestracjaListaZdalna::AdvOfficeComboBoxNAZWAChange()
{
    if (WstrzymajFiltr)
        return;
    // The flag covers just the programmatic change of the list, whose signal is delivered during
    // setCurrentIndex; the query then runs once, below.
    ZmianaDaty = true;
    AdvOfficeComboBoxRezerwacja->setCurrentIndex(mir::DzienZDaty(DateTimePickerDataRez->date(), dzis()));
    ZmianaDaty = false;
    ZmianaFiltru();
}

void TFormRejestracjaListaZdalna::AdvGlowButton5Click()
{
    // Changing the three controls would fire their handlers one after another. With the filter
    // held they return at once, and a single query runs after the flag is released.
    WstrzymajFiltr = true;
    DateTimePickerDataRez->setDate(dzis());
    AdvOfficeComboBoxRezerwacja->setCurrentIndex(mir::ZdalnaNaDzisiaj);
    AdvOfficeComboBoxNAZWA->setEditText(QString());
    WstrzymajFiltr = false;
    ZmianaFiltru();
}

void TFormRejestracjaListaZdalna::AdvGlowButton2Click()
{
    PopupMenu1->popup(AdvGlowButton2->mapToGlobal(AdvGlowButton2->rect().bottomLeft()));
}

void TFormRejestracjaListaZdalna::DBAdvGridNabywcyClickSort(int kolumna)
{
    // A column with no sort field is ignored, leaving the present order and the indicator
    // untouched.
    if (mir::PoleSortowaniaZdalnej(kolumna).isEmpty())
        return;
    // A second click on the same column reverses the order, and a different column starts
    // ascending. Clicking column 2 twice and then column 1 gives ascending, descending, ascending.
    SortowanieMalejace = kolumna == KolumnaSortowania ? !SortowanieMalejace : false;
    KolumnaSortowania = kolumna;
    Sortowanie = mir::KlauzulaSortowaniaZdalnej(kolumna, SortowanieMalejace);
    DBAdvGridNabywcy->horizontalHeader()->setSortIndicatorShown(true);
    DBAdvGridNabywcy->horizontalHeader()->setSortIndicator(kolumna - 1,
                                                           SortowanieMalejace ? Qt::DescendingOrder : Qt::AscendingOrder);
    ZmianaFiltru();
}

void TFormRejestracjaListaZdalna::DBAdvGridNabywcyDblClickCell(int wiersz)
{
    if (wiersz >= 0 && !pusta() && TrybWyboru)
        AdvGlowButtonWybierzClick();
}

QString TFormRejestracjaListaZdalna::DBAdvGridNabywcyGetDisplText(int kolumna, const QString& wartosc) const
{
    // Only the status is translated from its stored value; the other columns show theirs
    // unchanged.
    return kolumna == kKolumnaStatusu ? mir::NazwaStatusuRezerwacji(wartosc, mir::RezCustoms()) : wartosc;
}

// On an empty list the window still closes with mrYes, and IdPacjenta remains -1, so the caller
// has to look at the identifier as well as the modal result. When the import fails, the window
// stays open for another choice.
void TFormRejestracjaListaZdalna::AdvGlowButtonWybierzClick()
{
    if (!pusta()) {
        // The values come from the query's current record, not from a row number, so that record
        // must be the row selected in the grid.
        mir::TADOQuery& q = zapytanie();
        IdPacjenta = q.FieldByName(QStringLiteral("ID_PACJENTA")).AsInteger();
        IdRezerwacji = q.FieldByName(QStringLiteral("IDREZ")).AsInteger();
        Osoba = q.FieldByName(QStringLiteral("SUBJECT")).AsString();
        Opis = q.FieldByName(QStringLiteral("NOTES")).AsString();
        Cena = q.FieldByName(QStringLiteral("Cena")).AsInteger();
        // Up to this call IdPacjenta holds the other file's number; success replaces it with the
        // local one. On failure it is set to -1 so that the foreign number never leaves the window
        // as a local card.
        if (ImportujOsobe() == -1) {
            IdPacjenta = -1;
            komunikaty().Pokaz(QStringLiteral("Nie można odczytać danych pacjenta."));
            return;
        }
    }
    done(mrYes);
}

// Expects the other file's card number in IdPacjenta. Returns 0 with the local number put there,
// or -1 on failure. The person is read first, then looked for locally, and a new card is created
// only when the search succeeds but finds nobody.
int TFormRejestracjaListaZdalna::ImportujOsobe()
{
    TMirDM& d = dm();
    if (!d.WykonajSQLZdalnaBaza2(QStringLiteral("select * from KARTOTEKA where IDKARTY=?"), plik(), true, {IdPacjenta}))
        return -1;
    mir::TADOQuery& zdalna = d.ADOQueryZB2;
    if (zdalna.Eof())
        return -1;
    QVariantList wartosci;
    // All the columns are read before the local database is touched, so a file lacking one of them
    // ends the import with nothing written. Nulls are kept as empty variants and are written as
    // nulls later.
    try {
        for (const char* pole : kPolaOsoby) {
            const mir::TField& f = zdalna.FieldByName(QString::fromLatin1(pole));
            wartosci << (f.IsNull() ? QVariant() : f.Value());
        }
    } catch (const std::exception&) {
        return -1;
    }
    // Indexes 0, 1 and 2 rely on kPolaOsoby beginning with surname, first name and PESEL.
    const QString nazwisko = wartosci.at(0).toString().trimmed();
    const QString imie = wartosci.at(1).toString().trimmed();
    const QString pesel = wartosci.at(2).toString().trimmed();

    // The same person here: by a valid PESEL, else by the whole name (the columns compare without case).
    QDate urodzenie;
    int plec = 0;
    bool ok = false;
    QVariant id;
    // A valid PESEL decides alone: if no local card has it, the name is not tried and a new card
    // follows. The name is used when the PESEL is missing or invalid, and then both parts are
    // required. Where several cards match, the ordering puts the lowest number first, such as 12
    // before 40.
    if (!pesel.isEmpty() && SprawdzPesel(pesel, urodzenie, plec) == 1) {
        id = d.ADOBazaMirovel.Scalar(QStringLiteral("select IDKARTY from KARTOTEKA where PESEL = ? order by IDKARTY"),
                                     {pesel}, &ok);
    } else {
        if (nazwisko.isEmpty() || imie.isEmpty())
            return -1;
        id = d.ADOBazaMirovel.Scalar(
            QStringLiteral("select IDKARTY from KARTOTEKA where NAZWISKO = ? and IMIE = ? order by IDKARTY"),
            {nazwisko, imie}, &ok);
    }
    // A failed query must be told apart from one that found nothing, or a database error would
    // lead to a duplicate card.
    if (!ok)
        return -1;
    // The existing card is used as it stands; the other file's data does not overwrite it.
    if (!id.isNull()) {
        IdPacjenta = id.toInt();
        return 0;
    }

    const QString prefiks = nazwisko.left(1).toUpper();
    QString operatorStanowiska;
    if (const TFormWyborStanowiska* w = Okna::JesliIstnieje<TFormWyborStanowiska>())
        operatorStanowiska = w->NazwaLekarza;
    mir::TADOQuery nowy(&d.ADOBazaMirovel);
    QString blad;
    try {
        // The condition is there to fetch the table's columns without rows, giving an empty set to
        // insert into.
        nowy.SetSQL(QStringLiteral("select * from KARTOTEKA where IDKARTY=-1"));
        nowy.Open();
        nowy.Insert();
        const auto ustaw = [&nowy](const QString& pole, const QVariant& v) {
            mir::TField& f = nowy.FieldByName(pole);
            // Only texts in fields with a declared size are shortened: 35 characters for a field
            // of 30 keep the first 30. A null variant is not of string type and passes unchanged.
            if (v.typeId() == QMetaType::QString && f.Size() > 0)
                f.SetValue(v.toString().left(f.Size()));  // a longer text would refuse the whole row
            else
                f.SetValue(v);
        };
        // ZapiszZNastepnymNumeremKarty gets this function and supplies the number. Prefix, number
        // and full card symbol are written together so that they agree: "kowalski" with number 12
        // gives "K", 12 and "K-12".
        const auto wstaw = [&](int numer) {
            for (int i = 0; i < int(std::size(kPolaOsoby)); ++i)
                ustaw(QString::fromLatin1(kPolaOsoby[i]), wartosci.at(i));
            ustaw(QStringLiteral("Archiwum"), 0);
            ustaw(QStringLiteral("operator"), operatorStanowiska);
            ustaw(QStringLiteral("prefixkarty"), prefiks);
            ustaw(QStringLiteral("nrkarty"), numer);
            ustaw(QStringLiteral("karta"), prefiks + QStringLiteral("-") + QString::number(numer));
            nowy.Post();
        };
        if (ZapiszZNastepnymNumeremKarty(d, prefiks, wstaw, &blad) >= 0) {
            // The new key is read from the row after it was posted, so this must stay behind the
            // successful save.
            IdPacjenta = nowy.FieldByName(QStringLiteral("IDKARTY")).AsInteger();
            return 0;
        }
    } catch (const std::exception& e) {
        blad = QString::fromUtf8(e.what());
    }
    // A row left in the middle of inserting is abandoned, so a failed save leaves no pending edit
    // in the query.
    if (nowy.State() != mir::TDataSetState::Browse)
        nowy.Cancel();
    komunikaty().Pokaz(QStringLiteral("Nie można utworzyć kartoteki pacjenta!"));
    return -1;
}

#include "moc_TFormRejestracjaListaZdalna.cpp"
