// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "visits/ui/TFormSzablonyOpisow.h"

#include "data/widgets/DataSetModel.h"
#include "data/db/DbConnection.h"
#include "data/db/EdycjaDoZapisu.h"
#include "data/db/MirovelBazaModule.h"
#include "data/db/TADOQuery.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/ui/Upytanie.h"
#include "shell/ui/Okna.h"
#include "visits/SlownikWybor.h"
#include "visits/ui/TFormSzablonOpisu.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

using namespace szablony;

/// The grid's texts: kind names, the station's name, points with two decimals.
class ModelSzablonow : public mir::DataSetModel {
public:
    using mir::DataSetModel::DataSetModel;

    // Column numbers here follow the order given to SetColumns in the window's constructor; moving
    // a column there means moving its case here too. Roles other than display pass through
    // unchanged, so alignment or editing roles never see the replaced texts.
    QVariant data(const QModelIndex& indeks, int rola) const override
    {
        const QVariant v = mir::DataSetModel::data(indeks, rola);
        if (rola != Qt::DisplayRole || !indeks.isValid())
            return v;
        const QString tekst = v.toString();
        bool liczba = false;
        // The conversion fails for empty or non-numeric text, and the flag then lets columns 0 and
        // 7 fall back to the raw value instead of looking up a made-up 0.
        const int n = tekst.toInt(&liczba);
        switch (indeks.column()) {
        case 0:
            return liczba ? TekstRodzajuNaLiscie(n) : v;
        case 4:
            // QString::number writes a dot whatever the locale, hence the swap to a comma: a value
            // read as 2.5 becomes "2.50" and is shown as "2,50". An empty cell stays empty and
            // does not turn into "0,00".
            return tekst.isEmpty() ? v : QString::number(mir::PunktyZTekstu(tekst), 'f', 2).replace(u'.', u',');
        case 7:
            // A missing station, -1 and 0 all mean that the template is not tied to one station.
            // BiezacyWiersz reads a null STAN_ID as -1, which matches this.
            if (tekst.isEmpty() || (liczba && (n == -1 || n == 0)))
                return QStringLiteral("[wszystkie]");
            return liczba ? ListaWszystkichStanowisk.Nazwa(n, false) : v;
        default:
            return v;
        }
    }
};

namespace {

// Ends with a line break because the exception's own text is appended straight after it.
const QString kBladZapisu = QStringLiteral(
    "Wystąpił błąd w zapisie danych.\nSprawdź poprawności danych na formularzu i ponownie wykonaj funkcję.\r\n\r\n"
    "Błąd:\r\n");

// Returns the same pointer with its own type, so a widget or action can be created, named and
// stored in one expression.
template <class T>
T* Nazwany(T* w, const char* nazwa)
{
    w->setObjectName(QString::fromLatin1(nazwa));
    return w;
}

QPushButton* Przycisk(const QString& tekst, const char* nazwa)
{
    auto* b = Nazwany(new QPushButton(tekst), nazwa);
    // Push buttons in a QDialog are auto-default otherwise, and Enter pressed in a filter box
    // would click one of them.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TFormSzablonyOpisow::TFormSzablonyOpisow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSzablonyOpisow"));
    setWindowTitle(QStringLiteral("Lista szablonów"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    // Widgets are created without a parent; the layouts installed on the dialog make it their
    // parent, and it deletes them with itself.
    auto* glowny = new QVBoxLayout(this);
    auto* filtr = new QHBoxLayout;
    EditNazwaSzablonu = Nazwany(new QLineEdit, "EditNazwaSzablonu");
    EditNazwaWizyty = Nazwany(new QLineEdit, "EditNazwaWizyty");
    ButtonUsunFiltr = Przycisk(QStringLiteral("Usuń filtr"), "ButtonUsunFiltr");
    filtr->addWidget(new QLabel(QStringLiteral("Nazwa szablonu")));
    filtr->addWidget(EditNazwaSzablonu, 1);
    filtr->addWidget(new QLabel(QStringLiteral("Nazwa wizyty / procedury / zabiegu")));
    filtr->addWidget(EditNazwaWizyty, 1);
    filtr->addWidget(ButtonUsunFiltr);
    glowny->addLayout(filtr);

    DBAdvGridNabywcy = Nazwany(new QTableView, "DBAdvGridNabywcy");
    DBAdvGridNabywcy->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBAdvGridNabywcy->setSelectionMode(QAbstractItemView::SingleSelection);
    DBAdvGridNabywcy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBAdvGridNabywcy->setContextMenuPolicy(Qt::CustomContextMenu);
    DBAdvGridNabywcy->verticalHeader()->setDefaultSectionSize(22);
    DBAdvGridNabywcy->verticalHeader()->setFixedWidth(14);  // the fixed indicator column
    QHeaderView* naglowek = DBAdvGridNabywcy->horizontalHeader();
    naglowek->setSectionsClickable(true);
    naglowek->setSortIndicatorShown(true);
    // No column is marked until the user clicks one. The signal is connected further down, so this
    // call does not reach NaglowekKlikniety.
    naglowek->setSortIndicator(-1, Qt::AscendingOrder);
    naglowek->setSectionResizeMode(QHeaderView::Interactive);
    // The model gets its query here, once, so the data module should exist before the window is
    // built; without it the model gets null.
    m_model = new ModelSzablonow(MirDM ? &MirDM->ADOQuerySzablony : nullptr, this);
    // The nine captions pair up by position with PolaKolumnSzablonow, with the widths below, with
    // the cases in ModelSzablonow::data and with the column numbers given to SortowanieSzablonow.
    m_model->SetColumns(PolaKolumnSzablonow(),
                        {QStringLiteral("Typ"), QStringLiteral("Nazwa szablonu"),
                         QStringLiteral("Nazwa wizyty / procedury / zabiegu"), QStringLiteral("Procedura / Rozpoznanie"),
                         QStringLiteral("L. pkt."), QStringLiteral("Cena"), QStringLiteral("VAT"),
                         QStringLiteral("Stanowisko"), QStringLiteral("Stanowisko Typ")});
    DBAdvGridNabywcy->setModel(m_model);
    {
        const int szerokosci[] = {120, 190, 200, 130, 80, 50, 50, 74, 99};
        // Room for both header margins plus 20 pixels. With a margin of 4 this is 28, so a
        // 60-pixel caption in the "L. pkt." column needs 88 and wins over the listed 80; a
        // 40-pixel one needs 68 and the column stays at 80.
        const int zapas = 2 * naglowek->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, naglowek) + 20;
        // The header of the current column is drawn bold: the captions are measured so.
        QFont gruba = naglowek->font();
        gruba.setBold(true);
        const QFontMetrics miara(gruba);
        for (int i = 0; i < int(std::size(szerokosci)); ++i) {
            const QString tytul = m_model->headerData(i, Qt::Horizontal).toString();
            // Wide enough for the whole caption and the sort arrow.
            naglowek->resizeSection(i, std::max(szerokosci[i], miara.horizontalAdvance(tytul) + zapas));
        }
    }
    glowny->addWidget(DBAdvGridNabywcy, 1);

    auto* przyciski = new QHBoxLayout;
    ButtonWybierz = Przycisk(QStringLiteral("Wybierz"), "ButtonWybierz");
    ButtonDodaj = Przycisk(QStringLiteral("Dodaj"), "ButtonDodaj");
    ButtonEdytuj = Przycisk(QStringLiteral("Edytuj"), "ButtonEdytuj");
    ButtonUsun = Przycisk(QStringLiteral("Usuń"), "ButtonUsun");
    ButtonFunkcje = Przycisk(QStringLiteral("Wybierz funkcję ..."), "ButtonFunkcje");
    ButtonZamknij = Przycisk(QStringLiteral("Zamknij"), "ButtonZamknij");
    for (QPushButton* b : {ButtonWybierz, ButtonDodaj, ButtonEdytuj, ButtonUsun, ButtonFunkcje})
        przyciski->addWidget(b);
    przyciski->addStretch(1);
    przyciski->addWidget(ButtonZamknij);
    glowny->addLayout(przyciski);

    PopupMenu1 = Nazwany(new QMenu(this), "PopupMenu1");
    Wybierz1 = Nazwany(PopupMenu1->addAction(QStringLiteral("Wybierz")), "Wybierz1");
    PopupMenu1->addSeparator();
    Dodaj1 = Nazwany(PopupMenu1->addAction(QStringLiteral("Dodaj ...")), "Dodaj1");
    Edytuj1 = Nazwany(PopupMenu1->addAction(QStringLiteral("Edytuj ...")), "Edytuj1");
    PopupMenu1->addSeparator();
    Usun1 = Nazwany(PopupMenu1->addAction(QStringLiteral("Usuń")), "Usun1");
    PopupMenu1->addSeparator();

    // textChanged also fires for changes made by code, which is why ButtonUsunFiltrClick has to
    // hold the filter back while it clears the boxes.
    connect(EditNazwaSzablonu, &QLineEdit::textChanged, this, &TFormSzablonyOpisow::ZmianaFiltru);
    connect(EditNazwaWizyty, &QLineEdit::textChanged, this, &TFormSzablonyOpisow::ZmianaFiltru);
    connect(ButtonUsunFiltr, &QPushButton::clicked, this, &TFormSzablonyOpisow::ButtonUsunFiltrClick);
    connect(ButtonWybierz, &QPushButton::clicked, this, &TFormSzablonyOpisow::WybierzClick);
    connect(ButtonDodaj, &QPushButton::clicked, this, &TFormSzablonyOpisow::DodajClick);
    connect(ButtonEdytuj, &QPushButton::clicked, this, &TFormSzablonyOpisow::EdytujClick);
    connect(ButtonUsun, &QPushButton::clicked, this, &TFormSzablonyOpisow::UsunClick);
    connect(ButtonFunkcje, &QPushButton::clicked, this, &TFormSzablonyOpisow::ButtonFunkcjeClick);
    connect(ButtonZamknij, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Wybierz1, &QAction::triggered, this, &TFormSzablonyOpisow::WybierzClick);
    connect(Dodaj1, &QAction::triggered, this, &TFormSzablonyOpisow::DodajClick);
    connect(Edytuj1, &QAction::triggered, this, &TFormSzablonyOpisow::EdytujClick);
    connect(Usun1, &QAction::triggered, this, &TFormSzablonyOpisow::UsunClick);
    // For a table view the signal's point is in viewport coordinates, so it is mapped through the
    // viewport; mapping through the view itself would shift the menu by the headers.
    connect(DBAdvGridNabywcy, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBAdvGridNabywcy->viewport()->mapToGlobal(p)); });
    connect(DBAdvGridNabywcy, &QAbstractItemView::doubleClicked, this, &TFormSzablonyOpisow::DBAdvGridNabywcyDblClick);
    // The header flips the direction by itself on repeated clicks and reports the new one here. A
    // column of -1 means no sorting and is ignored.
    connect(naglowek, &QHeaderView::sortIndicatorChanged, this, [this](int kolumna, Qt::SortOrder kierunek) {
        if (kolumna >= 0)
            NaglowekKlikniety(kolumna, kierunek == Qt::DescendingOrder);
    });
    m_model->PolaczZWidokiem(DBAdvGridNabywcy);
    resize(1300, 560);
}

// Call before each ShowModal: the window is reused, and this drops the previous choice and loads
// the list for the new switches. The texts in the filter boxes and the sort column are left as
// they were.
void TFormSzablonyOpisow::Przygotuj(int wywolujacy, bool wybor, bool zgody, bool dokumenty, bool psychiatryczne,
                                    bool rodo, bool ankiety)
{
    Wywolujacy = wywolujacy;
    Wybrany = SzablonOpisu();
    // Stays -1 until a row is chosen. The caller should check it even after mrYes, because
    // WybierzClick closes with mrYes on an empty list too.
    Wybrany.IDSZABLON = -1;
    Wybrany.TYP = 0;
    ButtonWybierz->setVisible(wybor);
    Wybierz1->setVisible(wybor);
    setWindowTitle(QStringLiteral("Lista szablonów"));
    Filtr.Wybor = wybor;
    Filtr.Zgody = zgody;
    Filtr.Dokumenty = dokumenty;
    Filtr.Psychiatryczne = psychiatryczne;
    Filtr.Rodo = rodo;
    Filtr.Ankiety = ankiety;
    ZmianaFiltru();
}

int TFormSzablonyOpisow::ShowModal() { return exec(); }

void TFormSzablonyOpisow::ZmianaFiltru()
{
    // The flag is raised while both boxes are being cleared; without a data module there is no
    // query to reopen.
    if (WstrzymajFiltr || !MirDM)
        return;
    Filtr.NazwaSzablonu = EditNazwaSzablonu->text();
    Filtr.NazwaWizyty = EditNazwaWizyty->text();
    QVariantList parametry;
    // The text and its parameters come out of one call and belong together, so both are replaced
    // before the query is opened again.
    const QString sql = ZapytanieSzablonow(Filtr, parametry);
    mir::TADOQuery& q = MirDM->ADOQuerySzablony;
    try {
        // Closed first, so if anything below throws, the rows of the former filter do not stay
        // behind; PustaLista then stops editing, deleting and choosing.
        q.Close();
        q.SetSQL(sql);
        q.SetParams(parametry);
        q.Open();
    } catch (const std::exception&) {
        // The list stays empty; there is nothing the user could change about the query.
    }
}

void TFormSzablonyOpisow::ButtonUsunFiltrClick()
{
    // With both boxes filled, each clear would reopen the query, the first time with a
    // half-cleared filter. Held back, they lead to the one reopening below, which also runs when
    // the boxes were empty already.
    WstrzymajFiltr = true;
    EditNazwaSzablonu->clear();
    EditNazwaWizyty->clear();
    WstrzymajFiltr = false;
    ZmianaFiltru();
}

void TFormSzablonyOpisow::NaglowekKlikniety(int kolumna, bool malejaco)
{
    // An empty sort clause marks a column the list cannot be ordered by; the former order is then
    // kept and nothing is reloaded.
    if (SortowanieSzablonow(kolumna, malejaco).isEmpty())
        return;
    Filtr.KolumnaSortowania = kolumna;
    Filtr.Malejaco = malejaco;
    ZmianaFiltru();
}

bool TFormSzablonyOpisow::PustaLista() const
{
    // The order matters: the module is checked before it is used, and the query is asked for
    // emptiness just when it is open.
    return !MirDM || !MirDM->ADOQuerySzablony.Active() || MirDM->ADOQuerySzablony.IsEmpty();
}

// Reads the row under the query's cursor, not the view's selection. The data module is used
// unchecked, so callers ask PustaLista first.
SzablonOpisu TFormSzablonyOpisow::BiezacyWiersz() const
{
    SzablonOpisu s;
    mir::TADOQuery& q = MirDM->ADOQuerySzablony;
    auto pole = [&q](const char* nazwa) -> mir::TField& { return q.FieldByName(QString::fromLatin1(nazwa)); };
    s.IDSZABLON = pole("IDSZABLON").AsInteger();
    s.NAZWA_SZAB = pole("NAZWA_SZAB").AsString();
    s.NAZWA_WIZYTY = pole("NAZWA_WIZYTY").AsString();
    s.TRESC = pole("TRESC").AsString();
    s.KWOTA = pole("KWOTA").AsInteger();
    s.KWOTA_GR = pole("KWOTA_GR").AsInteger();
    s.TYP = pole("TYP").AsInteger();
    s.kod_procedury = pole("kod_procedury").AsString();
    s.stawkaVat = pole("stawkaVat").AsString();
    s.LiczbaPunktow = pole("LiczbaPunktow").AsFloat();
    // A null station becomes -1, the same value a new template starts with, so the editor gets one
    // form of "no station".
    s.STAN_ID = pole("STAN_ID").IsNull() ? -1 : pole("STAN_ID").AsInteger();
    s.STAN_TYP = pole("STAN_TYP").AsString();
    return s;
}

void TFormSzablonyOpisow::Pokaz(const QString& tekst) { mir::KomunikatyLubOkienne(m_komunikaty).Pokaz(tekst); }

// Writes through the list's own query: Insert or Edit, then the fields, then Post. Exceptions do
// not leave this method; they end as a message and false. IDSZABLON is not among the fields
// written.
bool TFormSzablonyOpisow::ZapiszWiersz(const SzablonOpisu& w, bool nowy, bool* konflikt)
{
    if (konflikt)
        *konflikt = false;
    if (!MirDM)
        return false;
    mir::TADOQuery& q = MirDM->ADOQuerySzablony;
    try {
        // The query may be closed after a failed reload, and a row can be added just to an open
        // one.
        if (!q.Active())
            ZmianaFiltru();
        // Edit works on the cursor's row, so the cursor must not have moved since BiezacyWiersz
        // read it.
        nowy ? q.Insert() : q.Edit();
        // The explicit reference return type matters: a plain auto would return a copy, and the
        // setters below would not reach the query's own field.
        auto pole = [&q](const char* nazwa) -> mir::TField& { return q.FieldByName(QString::fromLatin1(nazwa)); };
        pole("NAZWA_SZAB").SetAsString(w.NAZWA_SZAB);
        pole("NAZWA_WIZYTY").SetAsString(w.NAZWA_WIZYTY);
        pole("TRESC").SetAsString(w.TRESC);
        pole("KWOTA").SetAsInteger(w.KWOTA);
        pole("KWOTA_GR").SetAsInteger(w.KWOTA_GR);
        pole("TYP").SetAsInteger(w.TYP);
        pole("kod_procedury").SetAsString(w.kod_procedury);
        pole("stawkaVat").SetAsString(w.stawkaVat);
        pole("LiczbaPunktow").SetAsFloat(w.LiczbaPunktow);
        pole("STAN_ID").SetAsInteger(w.STAN_ID);
        pole("STAN_TYP").SetAsString(w.STAN_TYP);
        q.Post();
        return true;
    } catch (const std::exception& e) {
        // Leaves the edit state so the next operation starts clean. A failure of Cancel itself is
        // swallowed, so the user sees the first error.
        try {
            q.Cancel();
        } catch (...) {
        }
        // Another station's change is no error of the user's data: its own text names the fields.
        const bool zmiana = dynamic_cast<const mir::KonfliktZapisu*>(&e) != nullptr;
        // A row deleted elsewhere shares the plain message with a conflict, but does not set
        // `konflikt`: there is no row left to save to again.
        const bool inneStanowisko = zmiana || dynamic_cast<const mir::WierszUsuniety*>(&e) != nullptr;
        if (konflikt)
            *konflikt = zmiana;
        Pokaz(inneStanowisko ? QString::fromUtf8(e.what()) : kBladZapisu + QString::fromUtf8(e.what()));
        return false;
    }
}

// Runs the editor and the save in turn through EdytujDoZapisu. The result says the editor was
// confirmed, not that the row was written; a failed save has already been shown by ZapiszWiersz.
bool TFormSzablonyOpisow::EdytujWEdytorze(const SzablonOpisu& s, bool nowy)
{
    TFormSzablonOpisu& e = Okno<TFormSzablonOpisu>();
    // What the editor is filled with: first the given template, then, after a conflict, the values
    // the user typed.
    SzablonOpisu w = s;
    bool potwierdzony = false;
    const auto edytuj = [&] {
        e.Przygotuj(w.NAZWA_SZAB, w.NAZWA_WIZYTY, w.TRESC, w.KWOTA, w.KWOTA_GR, w.TYP, w.kod_procedury, w.stawkaVat,
                    w.LiczbaPunktow, w.STAN_TYP, w.STAN_ID);
        potwierdzony = e.ShowModal() == TFormSzablonOpisu::mrOk;
        return potwierdzony;
    };
    // A failure is told and ends the edit, the editor having been confirmed.
    const auto zapisz = [&](const SzablonOpisu&) {
        bool konflikt = false;
        if (ZapiszWiersz(e.Wartosci, nowy, &konflikt))
            return mir::WynikZapisu::Zapisano;
        // A conflict leads back to the editor; other failures end the edit.
        return konflikt ? mir::WynikZapisu::InneStanowisko : mir::WynikZapisu::Koniec;
    };
    // Refused for another station's change of a field the user changed too (the message names it and its
    // value now): the editor opens again with what the user typed, and saving from there applies it.
    // The cursor's row as read holds those fields' values now, and measures the edit itself: the fields the
    // user left stay unwritten.
    mir::EdytujDoZapisu(
        s, edytuj, zapisz, [&] { return std::optional<SzablonOpisu>(e.Wartosci); },
        [&](const SzablonOpisu&, const SzablonOpisu& wpisany) { w = wpisany; });
    return potwierdzony;
}

void TFormSzablonyOpisow::DodajClick()
{
    SzablonOpisu s;
    // The kind follows the switches the list was opened with.
    s.TYP = RodzajNowegoSzablonu(Filtr);
    s.STAN_ID = -1;
    EdytujWEdytorze(s, true);
}

// Works without the list being shown. The query is reopened first because the new row is inserted
// through it, and the kind is plain kRodzajTekst whatever the switches say.
bool TFormSzablonyOpisow::DodajSzablon(const QString& nazwaSzablonu, const QString& nazwaWizyty)
{
    ZmianaFiltru();
    SzablonOpisu s;
    s.NAZWA_SZAB = nazwaSzablonu;
    s.NAZWA_WIZYTY = nazwaWizyty;
    s.TYP = kRodzajTekst;
    s.STAN_ID = -1;
    return EdytujWEdytorze(s, true);
}

void TFormSzablonyOpisow::EdytujClick()
{
    if (PustaLista())
        return;
    // The editor starts from the template as it is now, not as the list read it a while ago.
    bool jest = true;
    try {
        // False means the row no longer exists; an exception means it could not be read again, and
        // editing goes on with the values already in the list.
        jest = MirDM->ADOQuerySzablony.OdswiezBiezacy();
    } catch (const std::exception&) {
        // the list's row is shown; the save still compares with it
    }
    if (!jest) {
        Pokaz(mir::OpisKonfliktu({}));
        // Reloading removes the vanished row from the grid.
        ZmianaFiltru();
        return;
    }
    EdytujWEdytorze(BiezacyWiersz(), false);
}

void TFormSzablonyOpisow::UsunClick()
{
    if (PustaLista())
        return;
    const QString pytanie = QStringLiteral("Czy chcesz usunąć wybrany szablon?");
    const bool tak = m_komunikaty ? m_komunikaty->ZapytajTak(QString(), pytanie) : Okno<TFormPytanie>().Zapytaj(pytanie);
    if (!tak)
        return;
    try {
        // Deletes the row under the query's cursor, the one PustaLista has just confirmed to
        // exist.
        MirDM->ADOQuerySzablony.Delete();
    } catch (const std::exception& e) {
        Pokaz(kBladZapisu + QString::fromUtf8(e.what()));
    }
}

void TFormSzablonyOpisow::WybierzClick()
{
    if (!PustaLista()) {
        const SzablonOpisu s = BiezacyWiersz();
        // Started afresh and filled field by field: NAZWA_SZAB, STAN_ID and STAN_TYP are not
        // passed on, so the caller must not rely on them.
        Wybrany = SzablonOpisu();
        Wybrany.IDSZABLON = s.IDSZABLON;
        Wybrany.NAZWA_WIZYTY = s.NAZWA_WIZYTY;
        Wybrany.KWOTA = s.KWOTA;
        Wybrany.KWOTA_GR = s.KWOTA_GR;
        Wybrany.TRESC = s.TRESC;
        Wybrany.TYP = s.TYP;
        Wybrany.kod_procedury = s.kod_procedury;
        Wybrany.stawkaVat = s.stawkaVat;
        Wybrany.LiczbaPunktow = s.LiczbaPunktow;
    }
    done(mrYes);
}

void TFormSzablonyOpisow::DBAdvGridNabywcyDblClick(const QModelIndex& indeks)
{
    if (!indeks.isValid())
        return;
    // Uses the same switch that shows or hides "Wybierz", so a double click cannot choose a
    // template when the list was opened just for maintenance.
    if (Filtr.Wybor)
        WybierzClick();
    else
        EdytujClick();
}

void TFormSzablonyOpisow::ButtonFunkcjeClick()
{
    // The point (0, height) is the button's lower left corner, so the menu drops down below it.
    PopupMenu1->popup(ButtonFunkcje->mapToGlobal(QPoint(0, ButtonFunkcje->height())));
}

#include "moc_TFormSzablonyOpisow.cpp"
