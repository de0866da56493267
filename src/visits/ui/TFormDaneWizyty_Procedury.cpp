// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The visit window: the procedures, treatments and examination results of the patient, their dialogs by
// form kind, and the rows inserted without a dialog.
#include "data/slowniki/ICD9List.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/slowniki/SzablonyOpisow.h"
#include "data/util/Teksty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiFormularzy.h"
#include "data/uslugi/UslugiWizyt.h"
#include "shell/StronyWWW.h"
#include "shell/UruchomienieModulu.h"
#include "visits/RegulyWizyty.h"
#include "visits/SzablonyFormularzy.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <QtCore/QLocale>
#include <QtGui/QFont>
#include <QtGui/QPalette>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <iterator>

namespace {

// The columns a procedure's form edits, in the order ZapiszProcedure gives their values.
const char* const KolumnyProcedury[] = {"nazwa_proc", "dotyczy",       "cena_proc",     "cena_proc_gr",
                                        "wydruk",     "opis_proc",     "typ_proc",      "kod_procedury",
                                        "LiczbaPunktow", "stawkaVat", "IDPAC_PROC"};
// Their names in a refused save's message.
const char* const EtykietyProcedury[] = {"Nazwa", "Dotyczy", "Cena (zł)", "Cena (gr)", "Drukuj z opisem wizyty",
                                         "Opis", "Rodzaj", "Kod procedury", "Liczba punktów", "Stawka VAT", "Pacjent"};

/// A procedure's values in the order of KolumnyProcedury, as the form shows and gives them (the patient aside).
QVariantList WartosciProcedury(const PolaProcedury& p)
{
    // ZapiszProcedure pairs these by index with KolumnyProcedury and EtykietyProcedury, and binds
    // them in this order to its insert. A new field has to take the same place in all four. The
    // status is left out because the form does not edit it.
    return {p.Nazwa, p.Dotyczy, p.Zlote, p.Grosze, p.Wydruk, p.Opis, p.Rodzaj, p.Kod, p.Punkty, p.Vat};
}

/// The procedures row `id` as stored now into `p` and its edited columns' values into `odczytane`; false when it
/// is gone. Throws mir::DbError when the database fails.
bool CzytajProcedure(mir::DbConnection& baza, int id, PolaProcedury& p, QVariantList& odczytane)
{
    // Fills two views of one row: `p` with typed values for the form, `odczytane` with the raw
    // column values that a later save compares with the database. When no row is found both stay
    // as they were.
    mir::TADOQuery q(&baza);
    q.SetSQL(QStringLiteral("select * from procedury where id_procedury = :id"));
    q.ParamByName(QStringLiteral("id")) = id;
    q.Open();
    if (q.Eof())
        return false;
    auto T = [&q](const char* n) { return q.FieldByName(QLatin1String(n)).AsString(); };
    auto I = [&q](const char* n) { return q.FieldByName(QLatin1String(n)).AsInteger(); };
    p.Nazwa = T("nazwa_proc");
    p.Dotyczy = T("dotyczy");
    p.Zlote = I("cena_proc");
    p.Grosze = I("cena_proc_gr");
    p.Wydruk = I("wydruk");
    p.Rodzaj = I("typ_proc");
    p.Opis = T("opis_proc");
    p.Kod = T("kod_procedury");
    p.Vat = T("stawkaVat");
    p.Punkty = q.FieldByName(QStringLiteral("LiczbaPunktow")).AsFloat();
    // Read for the checks before a save only; it is not among KolumnyProcedury, so it never counts
    // as a field the user changed.
    p.Status = I("ZMStatus");
    odczytane.clear();
    // Raw values are kept in the order of KolumnyProcedury, so that index i means the same column
    // here and in the save.
    for (const char* k : KolumnyProcedury)
        odczytane << q.FieldByName(QLatin1String(k)).Value();
    return true;
}

/// After a save refused for another station's change: the fields the user left as shown (`pokazane`) take the
/// row's values now (`teraz`), those the user changed keep what was typed.
void ScalZWierszemTeraz(PolaProcedury& wpisane, const PolaProcedury& pokazane, const PolaProcedury& teraz)
{
    // Say the form showed a price of 100 and the name A, the user typed 120, and the row now holds
    // 110 and B. The price stays 120, since it was changed by hand, and the untouched name becomes
    // B.
    mir::ScalPoleZWierszemTeraz(wpisane.Nazwa, pokazane.Nazwa, teraz.Nazwa);
    mir::ScalPoleZWierszemTeraz(wpisane.Dotyczy, pokazane.Dotyczy, teraz.Dotyczy);
    mir::ScalPoleZWierszemTeraz(wpisane.Zlote, pokazane.Zlote, teraz.Zlote);
    mir::ScalPoleZWierszemTeraz(wpisane.Grosze, pokazane.Grosze, teraz.Grosze);
    mir::ScalPoleZWierszemTeraz(wpisane.Wydruk, pokazane.Wydruk, teraz.Wydruk);
    mir::ScalPoleZWierszemTeraz(wpisane.Rodzaj, pokazane.Rodzaj, teraz.Rodzaj);
    mir::ScalPoleZWierszemTeraz(wpisane.Opis, pokazane.Opis, teraz.Opis);
    mir::ScalPoleZWierszemTeraz(wpisane.Kod, pokazane.Kod, teraz.Kod);
    mir::ScalPoleZWierszemTeraz(wpisane.Vat, pokazane.Vat, teraz.Vat);
    mir::ScalPoleZWierszemTeraz(wpisane.Punkty, pokazane.Punkty, teraz.Punkty);
    // Taken over without comparing, as the user cannot edit it. The next save attempt then checks
    // the status the row has now.
    wpisane.Status = teraz.Status;
}

// The bare title; WczytajListeProcedur passes it through TytulZLiczba together with the number of
// rows in force.
const QString kTytulProcedur = QStringLiteral("Procedury/Zabiegi");
constexpr int kMrYes = 6;

// The order has to match the header labels and the widths set in UtworzStroneProcedur. The ids and
// status of a row are not columns: they sit as data roles on column 0.
enum KolumnaZabiegu { KData, KNazwa, KDotyczy, KKod, KPunkty, KCena, KVat };

/// A number as the lists show it: Polish decimal comma, no thousands separator.
QString TekstLiczby(double v)
{
    // Fifteen significant digits in the 'g' format drop trailing zeros and binary noise: 2.5 gives
    // "2,5", 1234.5 gives "1234,5", and 0.1 + 0.2 gives "0,3".
    QLocale l(QLocale::Polish, QLocale::Poland);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 15);
}

/// A decimal the procedure form gives back, with either separator; 0 when unreadable.
double LiczbaZTekstu(const QString& t)
{
    // " 2,5 " and "2.5" both give 2.5. Only outer spaces are trimmed, so "1 200,5" cannot be read
    // and gives 0, as does an empty field.
    bool ok = false;
    const double v = QString(t).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? v : 0;
}

// Whole numbers only: "12" gives 12, while "12,5", an empty text or a number beyond the range of
// int gives 0. Nothing is cut to its whole part.
int CalkowitaZTekstu(const QString& t)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Rebuilds from the item's roles what the status rules need. The row's own id is not part of it;
// those who need it read RolaIdWiersza.
WierszZM WierszPozycji(const QTreeWidgetItem* it)
{
    WierszZM w;
    w.IdWizyty = it->data(0, TFormDaneWizyty::RolaIdWizyty).toInt();
    w.Status = it->data(0, TFormDaneWizyty::RolaStatus).toInt();
    w.RefID = it->data(0, TFormDaneWizyty::RolaRefID).toString();
    return w;
}

}  // namespace

// Builds the page's buttons and list and connects them. The page must already have a QVBoxLayout,
// because it is used without a test, and WczytajListeProcedur may run only after this, as it uses
// the controls made here.
void TFormDaneWizyty::UtworzStroneProcedur()
{
    auto* l = qobject_cast<QVBoxLayout*>(AdvOfficePageProcedury->layout());
    auto przycisk = [this](const char* nazwa, const QString& tekst) {
        auto* p = new QPushButton(tekst, AdvOfficePageProcedury);
        p->setObjectName(QLatin1String(nazwa));
        // Push buttons in a dialog are auto-default, so without this Enter pressed in a field
        // could set off one of them.
        p->setAutoDefault(false);
        return p;
    };
    ButtonDodajZabieg = przycisk("ButtonDodajZabieg", QStringLiteral("Dodaj"));
    ButtonDodajZSzablonu = przycisk("ButtonDodajZSzablonu", QStringLiteral("Z szablonu"));
    ButtonEdytujZabieg = przycisk("ButtonEdytujZabieg", QStringLiteral("Edytuj"));
    ButtonUsunZabieg = przycisk("ButtonUsunZabieg", QStringLiteral("Usuń"));
    BitBtn1 = przycisk("BitBtn1", QStringLiteral("Suma"));
    BitBtn1->setToolTip(QStringLiteral("Oblicz całkowitą kwotę za wszystkie procedury i zabiegi"));
    CheckBoxProcZWszystkich = new QCheckBox(QStringLiteral("Z wszystkich wizyt"), AdvOfficePageProcedury);
    CheckBoxProcZWszystkich->setObjectName(QStringLiteral("CheckBoxProcZWszystkich"));
    auto* rzad = new QHBoxLayout;
    for (QPushButton* p : {ButtonDodajZabieg, ButtonDodajZSzablonu, ButtonEdytujZabieg, ButtonUsunZabieg})
        rzad->addWidget(p);
    rzad->addStretch(1);
    rzad->addWidget(CheckBoxProcZWszystkich);
    rzad->addWidget(BitBtn1);
    l->addLayout(rzad);

    ListViewZabiegi = new QTreeWidget(AdvOfficePageProcedury);
    ListViewZabiegi->setObjectName(QStringLiteral("ListViewZabiegi"));
    ListViewZabiegi->setRootIsDecorated(false);
    // The handlers rely on a single selection: they take only the first selected item.
    ListViewZabiegi->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewZabiegi->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewZabiegi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One label for each KolumnaZabiegu, in the same order. The first has no heading; it holds the
    // date text of a row from another visit.
    ListViewZabiegi->setHeaderLabels({QString(), QStringLiteral("Nazwa"), QStringLiteral("Dotyczy"), QStringLiteral("Kod"),
                                      QStringLiteral("L. pkt."), QStringLiteral("Cena"), QStringLiteral("VAT")});
    ListViewZabiegi->headerItem()->setTextAlignment(KPunkty, Qt::AlignRight | Qt::AlignVCenter);
    ListViewZabiegi->headerItem()->setTextAlignment(KCena, Qt::AlignRight | Qt::AlignVCenter);
    ListViewZabiegi->headerItem()->setTextAlignment(KVat, Qt::AlignCenter);
    const int szerokosci[] = {80, 260, 200, 70, 60, 80, 50};
    // The 7 stands for the number of columns and of widths; a column added to the enum needs its
    // width here and this limit raised.
    for (int k = 0; k < 7; ++k)
        ListViewZabiegi->setColumnWidth(k, szerokosci[k]);
    l->addWidget(ListViewZabiegi, 1);
    AdvOfficePagerDolny->setTabText(AdvOfficePagerDolny->indexOf(AdvOfficePageProcedury), kTytulProcedur);

    // DodajProcedure tells its modes apart by the sender: ButtonDodajZSzablonu starts from a
    // template, null edits the selected row, and any other sender begins with empty fields.
    connect(ButtonDodajZabieg, &QPushButton::clicked, this, [this] { DodajProcedure(ButtonDodajZabieg); });
    connect(ButtonDodajZSzablonu, &QPushButton::clicked, this, [this] { DodajProcedure(ButtonDodajZSzablonu); });
    connect(ButtonEdytujZabieg, &QPushButton::clicked, this, [this] { EdycjaProcedury(ButtonEdytujZabieg); });
    connect(ButtonUsunZabieg, &QPushButton::clicked, this, [this] { UsunProcedure(ButtonUsunZabieg); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn1); });
    // A double click takes the same way as the edit button, and EdycjaProcedury tests whether that
    // button is enabled, so the double click cannot get past the right.
    connect(ListViewZabiegi, &QTreeWidget::itemDoubleClicked, this, [this] { EdycjaProcedury(ListViewZabiegi); });
    connect(ListViewZabiegi, &QTreeWidget::itemSelectionChanged, this, [this] {
        // value(0) of an empty list is null, so a cleared selection reaches the handler as no item
        // and `selected` false.
        QTreeWidgetItem* it = ListViewZabiegi->selectedItems().value(0);
        ListViewZabiegiSelectItem(ListViewZabiegi, it, it != nullptr);
    });
    // Visits are filtered while the rows are read, so switching the box has to read the list
    // again.
    connect(CheckBoxProcZWszystkich, &QCheckBox::toggled, this, [this] { WczytajListeProcedur(IdPacjenta()); });

    UtworzPrzyciskiRozpoznan();
}

void TFormDaneWizyty::PrzygotujProcedury()
{
    SumaProcedurGr = 0;
    TrybWczytania = false;
}

void TFormDaneWizyty::UstawTytulStrony(QWidget* strona, const QString& tytul)
{
    // For a page that is not in the pager indexOf gives -1, which setTabText ignores.
    AdvOfficePagerDolny->setTabText(AdvOfficePagerDolny->indexOf(strona), tytul);
}

// Listing ----------------------------------------------------------------------------------------------

int TFormDaneWizyty::StanowiskoWizyty(int idWizyty) const
{
    // The pairs hold the station in Wartosc under the visit's id. A visit missing from
    // WizytyPacjenta gives -1, and the search for its station then decides whether a type is
    // filled in.
    for (const MyPair& p : WizytyPacjenta)
        if (p.Id == idWizyty)
            return p.Wartosc;
    return -1;
}

bool TFormDaneWizyty::CzyPokazacPozycje(int idWizytyWiersza, bool wszystkie) const
{
    // Gathers the facts about the row's visit and the open one and leaves the decision to the free
    // function of the same name. The leading :: in the return is needed, as the member would
    // otherwise hide it.
    WidocznoscPozycji w;
    w.IdWizytyWiersza = idWizytyWiersza;
    w.IdWizyty = IdWizyty;
    w.WszystkieWizyty = wszystkie;
    w.StanowiskoWiersza = StanowiskoWizyty(idWizytyWiersza);
    w.StanowiskoWizyty = IdStanowiskaWizyty();
    w.TylkoWizytyGrupy = WartosciUruchomienia.TylkoWizytyGrupy == QLatin1String("T");
    // When the station is not found the type keeps the default of WidocznoscPozycji.
    if (const std::optional<MirStanowisko> s = ListaWszystkichStanowisk.Znajdz(w.StanowiskoWiersza))
        w.TypWiersza = s->TYP;
    if (const std::optional<MirStanowisko> s = ListaWszystkichStanowisk.Znajdz(w.StanowiskoWizyty))
        w.TypWizyty = s->TYP;
    return ::CzyPokazacPozycje(w);
}

void TFormDaneWizyty::ProceduryTaWizyta(int) { WczytajListeProcedur(IdPacjenta()); }

// Rebuilds the list together with the total, the count in the tab's title and the state of the
// buttons. The writes here call it instead of patching single rows, so the figures come from what
// is stored.
void TFormDaneWizyty::WczytajListeProcedur(int idPacjenta)
{
    // The total is built up row by row below and would grow with each reading if it did not start
    // from 0.
    SumaProcedurGr = 0;
    int wierszyWMocy = 0;
    // clear() deletes the items, so a QTreeWidgetItem pointer taken earlier must not be used after
    // this. The selection goes too, which is why edit and delete are disabled next.
    ListViewZabiegi->clear();
    ButtonEdytujZabieg->setEnabled(false);
    ButtonUsunZabieg->setEnabled(false);
    if (auto* drukuj = AdvOfficePageProcedury->findChild<QWidget*>(QStringLiteral("ButtonDrukuj")))
        drukuj->setEnabled(false);
    if (MirDM && MirDM->ADOBazaMirovel.Connected()) {
        const bool wszystkie = CheckBoxProcZWszystkich->isChecked();
        try {
            mir::TADOQuery q(&MirDM->ADOBazaMirovel);
            // coalesce lets rows with no type through as type 0; a plain comparison with NULL
            // would drop them. The newest visit comes first, and within it the newest row.
            q.SetSQL(QStringLiteral(
                "select id_procedury, ID_PROC_WIZYTA, nazwa_proc, dotyczy, kod_procedury, LiczbaPunktow, cena_proc,"
                " cena_proc_gr, stawkaVat, ZMRefID, ZMStatus from procedury"
                " where IDPAC_PROC = :p and coalesce(typ_proc, 0) < 1000"
                " order by ID_PROC_WIZYTA desc, id_procedury desc"));
            q.ParamByName(QStringLiteral("p")) = idPacjenta;
            q.Open();
            QList<QTreeWidgetItem*> pozycje;
            for (; !q.Eof(); q.Next()) {
                const int wizyta = q.FieldByName(QStringLiteral("ID_PROC_WIZYTA")).AsInteger();
                const QString status = q.FieldByName(QStringLiteral("ZMStatus")).AsString();
                // Rows with status 10 are left out even when all visits are shown; the others
                // depend on CzyPokazacPozycje.
                if (!CzyPokazacPozycje(wizyta, wszystkie) || status == QLatin1String("10"))
                    continue;
                const int zl = q.FieldByName(QStringLiteral("cena_proc")).AsInteger();
                const int gr = q.FieldByName(QStringLiteral("cena_proc_gr")).AsInteger();
                const mir::TField& punkty = q.FieldByName(QStringLiteral("LiczbaPunktow"));
                auto* it = new QTreeWidgetItem;
                QString data;
                // Only rows of other visits get a date text. For a row of the open visit, or of a
                // visit not in WizytyPacjenta, the first column stays empty.
                if (wizyta != IdWizyty)
                    for (const MyPair& p : WizytyPacjenta)
                        if (p.Id == wizyta) {
                            data = p.Tekst;
                            break;
                        }
                it->setText(KData, data);
                it->setText(KNazwa, q.FieldByName(QStringLiteral("nazwa_proc")).AsString());
                it->setText(KDotyczy, q.FieldByName(QStringLiteral("dotyczy")).AsString());
                it->setText(KKod, q.FieldByName(QStringLiteral("kod_procedury")).AsString());
                // An empty cell means no points were stored, which differs from a stored 0.
                it->setText(KPunkty, punkty.IsNull() ? QString() : TekstLiczby(punkty.AsFloat()));
                it->setText(KCena, FormatujKwote(zl, gr));
                it->setText(KVat, q.FieldByName(QStringLiteral("stawkaVat")).AsString());
                it->setTextAlignment(KPunkty, Qt::AlignRight | Qt::AlignVCenter);
                it->setTextAlignment(KCena, Qt::AlignRight | Qt::AlignVCenter);
                it->setTextAlignment(KVat, Qt::AlignCenter);
                it->setData(0, RolaIdWiersza, q.FieldByName(QStringLiteral("id_procedury")).AsInteger());
                it->setData(0, RolaIdWizyty, wizyta);
                it->setData(0, RolaRefID, q.FieldByName(QStringLiteral("ZMRefID")).AsString());
                it->setData(0, RolaStatus, status.toInt());
                // Has to follow the setData calls, because the look is worked out from the roles
                // they store.
                ListViewZabiegiCustomDrawItem(ListViewZabiegi, it);
                pozycje << it;
                // A procedure withdrawn from the platform stays listed, red, and is neither billed nor counted.
                if (!WierszWMocy(status.toInt()))
                    continue;
                ++wierszyWMocy;
                // Counted in whole grosze to avoid rounding: 12 zł 50 gr adds 1250 and 7 zł 75 gr
                // adds 775, together 2025. Only rows of the open visit are summed, whereas
                // `wierszyWMocy` counts the listed rows of other visits as well.
                if (wizyta == IdWizyty)
                    SumaProcedurGr += zl * 100 + gr;
            }
            // The items go in with one call after the whole result has been read, so an error half
            // way does not show part of a list.
            ListViewZabiegi->addTopLevelItems(pozycje);
        } catch (const std::exception&) {
            // A list that cannot be read stays empty, as it stays for a patient without procedures.
        }
    }
    // Set after each attempt, also when there was no connection or the reading failed.
    ListyKodowWczytane = true;
    UstawTytulStrony(AdvOfficePageProcedury, TytulZLiczba(kTytulProcedur, wierszyWMocy));
}

// Called once for each row while the list is filled, not at painting. A row whose status changes
// keeps its old look until the list is read again.
void TFormDaneWizyty::ListViewZabiegiCustomDrawItem(QObject*, QTreeWidgetItem* item)
{
    const WygladWiersza g = WygladWierszaZM(WierszPozycji(item), IdWizyty);
    QFont f = ListViewZabiegi->font();
    f.setBold(g.Pogrubiony);
    // The ordinary colour comes from the list's palette, so rows that are not red follow the
    // user's theme.
    const QBrush kolor = g.Czerwony ? QBrush(Qt::red) : ListViewZabiegi->palette().brush(QPalette::WindowText);
    for (int k = 0; k < ListViewZabiegi->columnCount(); ++k) {
        item->setFont(k, f);
        item->setForeground(k, kolor);
    }
}

// Sets the buttons for the selected row. Adding depends on the right alone; editing, deleting and
// printing also need a row.
void TFormDaneWizyty::ListViewZabiegiSelectItem(QObject*, QTreeWidgetItem* item, bool selected)
{
    const bool wybrany = item && selected;
    ButtonDodajZabieg->setEnabled(PrawoZabiegow);
    ButtonDodajZSzablonu->setEnabled(PrawoZabiegow);
    ButtonUsunZabieg->setEnabled(wybrany && PrawoZabiegow);
    ButtonEdytujZabieg->setEnabled(wybrany && PrawoZabiegow);
    if (auto* drukuj = AdvOfficePageProcedury->findChild<QWidget*>(QStringLiteral("ButtonDrukuj")))
        drukuj->setEnabled(wybrany);
    if (!wybrany) {
        ButtonEdytujZabieg->setText(QStringLiteral("Edytuj"));
    } else if (ButtonEdytujZabieg->isEnabled()) {
        // The same condition, turned round, makes the form read-only in DodajProcedure. The two
        // must be changed together, or the button would promise an edit the form refuses.
        const bool edycja = WartosciUruchomienia.EdycjaDanychPoprzednichWizyt == QLatin1String("T")
                            || item->data(0, RolaIdWizyty).toInt() == IdWizyty;
        ButtonEdytujZabieg->setText(edycja ? QStringLiteral("Edytuj") : QStringLiteral("Pokaż"));
    }
}

void TFormDaneWizyty::BitBtn1Click(QObject*)
{
    // Splits the grosze again: 2025 gives 20 zł and 25 gr. The sum is the one from the last
    // listing and covers the open visit only, even while the list shows all visits.
    K().Pokaz(QStringLiteral("Całkowity koszt procedur w ramach wizyty to: ")
              + FormatujKwote(SumaProcedurGr / 100, SumaProcedurGr % 100));
}

// Add, edit, load --------------------------------------------------------------------------------------

QString TFormDaneWizyty::SprawdzKodICD9(const QString& kod, const QString& nazwa)
{
    // Shows the message of the free function, if it has one, and returns the name to use. The
    // callers take an empty name as a refusal and add nothing.
    const WynikKoduICD9 w = ::SprawdzKodICD9(ListaICD9, kod, nazwa);
    if (!w.Komunikat.isEmpty())
        K().Pokaz(w.Komunikat);
    return w.Nazwa;
}

void TFormDaneWizyty::EdycjaProcedury(QObject*)
{
    // The double click on the list comes here too, so the button's state is tested and not taken
    // for granted.
    if (ListViewZabiegi->selectedItems().isEmpty() || !ButtonEdytujZabieg->isEnabled())
        return;
    // Cleared before the call, since DodajProcedure with a null sender stops ahead of the form
    // while this flag is set.
    TrybWczytania = false;
    DodajProcedure(nullptr);
}

// Runs the whole way of a procedure: store a new visit, fill Procedura from a row or a template,
// show the form, save, and list again. The work record is the member Procedura, which the form,
// the save and the merge all share.
void TFormDaneWizyty::DodajProcedure(QObject* sender)
{
    // 1. The row carries the visit's id: a new visit is stored first.
    if (IdWizyty == -1) {
        // ZapiszProcedure writes IdWizyty into a new row, so a visit that fails its check or its
        // save ends the adding here.
        if (!SprawdzDane() || !ZapiszDane())
            return;
    }
    // 2.
    Procedura = PolaProcedury();
    // Values read for an earlier edit must not serve as the starting point of this one; for a new
    // row both lists stay empty.
    ProceduraOdczytana.clear();
    ProceduraPokazana.clear();
    // The -1 remains unless a selected row gives its id, and it makes ZapiszProcedure insert
    // instead of update.
    int idWiersza = -1;
    int wizytaWiersza = -1;

    // 3. The selected row.
    if (!sender) {
        const QTreeWidgetItem* it = ListViewZabiegi->selectedItems().value(0);
        if (!it)
            return;
        // The ids are copied out of the item now, because the listing after a save deletes it.
        idWiersza = it->data(0, RolaIdWiersza).toInt();
        wizytaWiersza = it->data(0, RolaIdWizyty).toInt();
        if (!MirDM)
            return;
        try {
            CzytajProcedure(MirDM->ADOBazaMirovel, idWiersza, Procedura, ProceduraOdczytana);
            // Kept as the form will show them, beside the raw values, so that the save can tell
            // what the user really altered.
            ProceduraPokazana = WartosciProcedury(Procedura);
        } catch (const std::exception&) {
            return;
        }
    }

    // 4. A template.
    if (sender && sender == ButtonDodajZSzablonu) {
        UslugiWizyt* uw = RejestrUslug().wizyty;
        uslugi::TFormSzablonyOpisow& lista = uw->FormSzablonyOpisow();
        lista.Przygotuj(0, true, false, false, false, false, false);
        if (lista.ShowModal() != kMrYes) {
            // The template state is reset with the same arguments on both ways out, after a
            // refusal and after a choice.
            BiezaceSzablony.UstawStan(-100, true);
            return;
        }
        // The template is copied into a local before that state is reset below.
        const SzablonOpisu s = lista.WybranySzablon();
        Procedura.Nazwa = s.NAZWA_WIZYTY;
        Procedura.Opis = s.TRESC;
        Procedura.Zlote = s.KWOTA;
        Procedura.Grosze = s.KWOTA_GR;
        Procedura.Rodzaj = s.TYP;
        // A procedure taken from a template starts as printed with the visit's description; the
        // user can still untick it in the treatment form.
        Procedura.Wydruk = 1;
        Procedura.Kod = KodZSzablonu(s, true);
        Procedura.Vat = s.stawkaVat;
        Procedura.Punkty = s.LiczbaPunktow;
        BiezaceSzablony.UstawStan(-100, true);
        // The check may replace the template's name, and an empty answer ends the adding before
        // any form opens.
        const QString nazwa = SprawdzKodICD9(Procedura.Kod, Procedura.Nazwa);
        if (nazwa.isEmpty())
            return;
        Procedura.Nazwa = nazwa;
    }

    // 5.
    if (!sender && TrybWczytania)
        return;

    // 6.-7.
    const bool tylkoDoOdczytu =
        !sender && wizytaWiersza != IdWizyty && WartosciUruchomienia.EdycjaDanychPoprzednichWizyt != QLatin1String("T");
    // Decides whether the status check and the reset of the grosze below apply: a stored row has a
    // status to respect, a new one does not yet.
    const bool nowy = idWiersza == -1;
    // The examination forms take whole złoty only: a new row has no grosze (a template's would stay
    // unseen), a stored row keeps those it had.
    if (nowy && Procedura.Rodzaj >= 2 && Procedura.Rodzaj <= 11)
        Procedura.Grosze = 0;
    // The save step for EdytujDoZapisu. It works on Procedura, so its parameter is not needed. The
    // two refusals stand here and not before the form, so a deleted row can still be opened and
    // looked at. Koniec is returned where another try could not succeed.
    const auto zapisz = [&](const PolaProcedury&) {
        // 8.-9.
        if (!nowy && CzyUsunietyZM(Procedura.Status)) {
            K().Pokaz(QStringLiteral("Nie można edytować procedury o statusie [Usunięta]!"));
            return mir::WynikZapisu::Koniec;
        }
        if (StatusZMWizyty(false, false, false, true)) {
            K().Pokaz(QStringLiteral("Nie można edytować procedury z usuniętej wizyty!"));
            return mir::WynikZapisu::Koniec;
        }
        // 10.-12.
        mir::WynikZapisu odmowa = mir::WynikZapisu::Zapisano;
        // `odmowa` is filled by the call with the reason, which decides below how the editing goes
        // on.
        const bool zapisana = ZapiszProcedure(idWiersza, &odmowa);
        // Listed again also when refused: the rows as they are now.
        WczytajListeProcedur(IdPacjenta());
        if (zapisana)
            return mir::WynikZapisu::Zapisano;
        // Without MirDM, ZapiszProcedure returns false but leaves `odmowa` at Zapisano, so Koniec
        // is given instead of reporting a save that did not happen.
        return MirDM ? odmowa : mir::WynikZapisu::Koniec;
    };
    // Reads the row again after a refused save. A row that is gone and a failed read both give
    // nullopt, and the stored starting values are then left untouched.
    const auto czytajTeraz = [&]() -> std::optional<PolaProcedury> {
        PolaProcedury teraz;
        QVariantList odczytaneTeraz;
        try {
            if (!CzytajProcedure(MirDM->ADOBazaMirovel, idWiersza, teraz, odczytaneTeraz))
                return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
        // Moves the starting point to the row as it is now. Otherwise the next save would be
        // measured against the old values and refused again for the same change.
        ProceduraOdczytana = odczytaneTeraz;
        ProceduraPokazana = WartosciProcedury(teraz);
        return teraz;
    };
    // The form starts from the row as it showed it, for the fields the user left.
    mir::EdytujDoZapisu(
        Procedura, [&] { return EdytujFormularzProcedury(tylkoDoOdczytu); }, zapisz, czytajTeraz,
        [this](const PolaProcedury& pokazane, const PolaProcedury& teraz) {
            // At this point Procedura holds what the user typed; the merge changes it in place,
            // and the form is filled from it when shown again.
            ScalZWierszemTeraz(Procedura, pokazane, teraz);
        });
}

// Writes Procedura: an id of -1 inserts a row for the open visit, any other id updates the changed
// columns through ZapiszZmianyProcedury. Errors are shown to the user on the way, so a caller need
// not report them.
bool TFormDaneWizyty::ZapiszProcedure(int idWiersza, mir::WynikZapisu* odmowa)
{
    if (odmowa)
        *odmowa = mir::WynikZapisu::Zapisano;
    if (!MirDM)
        return false;
    mir::DbConnection& baza = MirDM->ADOBazaMirovel;
    const PolaProcedury& p = Procedura;
    // The patient goes in as the eleventh value, matching IDPAC_PROC at the end of
    // KolumnyProcedury.
    QVariantList wartosci = WartosciProcedury(p) << IdPacjenta();
    if (idWiersza != -1) {
        // A reported row is reported again as changed; one never reported stays new, one deleted stays so.
        // Measured by the form's own values as read: a number an import left as text ("2,5") is no change
        // while the user leaves it.
        QList<mir::PoleOkna> pola;
        // Joins column, label, raw value, shown value and new value by index. ProceduraPokazana
        // has ten entries, so the patient at index 10 gets no shown value. For a stored "2,5" the
        // raw text and the number shown differ, which is why both are passed on.
        for (int i = 0; i < int(std::size(KolumnyProcedury)); ++i)
            pola << mir::PoleOkna{QLatin1String(KolumnyProcedury[i]), QString::fromUtf8(EtykietyProcedury[i]),
                                  ProceduraOdczytana.value(i),
                                  i < ProceduraPokazana.size() ? std::optional(ProceduraPokazana[i]) : std::nullopt,
                                  wartosci.value(i)};
        // A row with status 3 or 10 keeps it, one without a reference gets 0, and one with a
        // reference gets 2. The case is worked out by the database from the row's status at the
        // moment of writing, not from the one read earlier.
        return ZapiszZmianyProcedury(idWiersza, pola,
                                     QStringLiteral("ZMStatus = case when ZMStatus in (3, 10) then ZMStatus"
                                                    " when coalesce(ZMRefID, '') = '' then 0 else 2 end"),
                                     {}, QStringLiteral("Wystąpił błąd w zapisie danych.\r\n\r\nBłąd:\r\n"), true,
                                     odmowa);
    }
    // Stays empty when the transaction could not start; the message then takes the connection's
    // last error.
    QString blad;
    mir::DbTransaction t(baza);
    bool ok = t.Started();
    if (ok) {
        // The twelfth value, for ID_PROC_WIZYTA. It is added only here, because an update leaves
        // the row with its visit; ZMStatus is written as 0 in the statement itself.
        wartosci << IdWizyty;
        ok = baza.Exec(QStringLiteral("insert into procedury (nazwa_proc, dotyczy, cena_proc, cena_proc_gr, wydruk,"
                                      " opis_proc, typ_proc, kod_procedury, LiczbaPunktow, stawkaVat, IDPAC_PROC,"
                                      " ID_PROC_WIZYTA, ZMStatus) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                       wartosci, &blad);
    }
    if (ok) {
        // Called only after the row has been written and before the commit, as in the other writes
        // of procedures here.
        OznaczZmianeZM();
        ok = t.Commit(&blad);
    }
    if (!ok) {
        K().Pokaz(QStringLiteral("Wystąpił błąd w zapisie danych.\r\n\r\nBłąd:\r\n")
                  + (blad.isEmpty() ? baza.LastError() : blad));
        if (odmowa)
            *odmowa = mir::WynikZapisu::Blad;
    }
    return ok;
}

// Updates the given fields of one row in its own transaction and turns each way of failing into a
// message and a result. `dopisz` is an extra SQL assignment with its values in `dopiszWartosci`.
// Returns true only after the commit.
bool TFormDaneWizyty::ZapiszZmianyProcedury(int id, QList<mir::PoleOkna> pola, const QString& dopisz,
                                            const QVariantList& dopiszWartosci, const QString& bladZapisu,
                                            bool zOpisemBledu, mir::WynikZapisu* odmowa)
{
    // The default result, which stands for a transaction that does not start, a failed commit and
    // a general database error. It is also what the caller sees when there is no database module.
    mir::WynikZapisu o = mir::WynikZapisu::Blad;
    if (odmowa)
        *odmowa = o;
    if (!MirDM)
        return false;
    mir::DbConnection& baza = MirDM->ADOBazaMirovel;
    QString tekst;
    {
        mir::DbTransaction t(baza);
        try {
            // Thrown so that a failed start ends in the same handler as the errors of the write.
            if (!t.Started())
                throw mir::DbError(baza.LastError());
            // Only what the user changed, and only while another station has not changed it since it was read.
            if (mir::ZapiszPolaOkna(baza, QStringLiteral("procedury"), QStringLiteral("id_procedury"), id, pola, dopisz,
                                    dopiszWartosci))
                OznaczZmianeZM();
            QString blad;
            if (!t.Commit(&blad))
                throw mir::DbError(blad.isEmpty() ? baza.LastError() : blad);
            // Set only now that the commit has succeeded; until then the caller's variable holds
            // Blad.
            if (odmowa)
                *odmowa = mir::WynikZapisu::Zapisano;
            return true;
        } catch (const mir::KonfliktZapisu& e) {
            // A conflict and a vanished row bring their own full text, so `bladZapisu` is not put
            // before it. Their separate results let the caller choose between merging and giving
            // up.
            tekst = QString::fromStdString(e.what());
            o = mir::WynikZapisu::InneStanowisko;
        } catch (const mir::WierszUsuniety& e) {
            tekst = QString::fromStdString(e.what());
            o = mir::WynikZapisu::Usuniety;
        } catch (const std::exception& e) {
            // `o` stays at Blad. The technical detail is added only when the caller asks for it.
            tekst = zOpisemBledu ? bladZapisu + QString::fromStdString(e.what()) : bladZapisu;
        }
    }
    // Told once the transaction is over: a message waiting for the user must not hold the write lock.
    K().Pokaz(tekst);
    if (odmowa)
        *odmowa = o;
    return false;
}

// Shows the form that suits Procedura.Rodzaj: 0 and 1 open the treatment form, 2 to 11 an
// examination form. True means Procedura now holds the entered values; on false it has not been
// touched, so nothing is to be saved.
bool TFormDaneWizyty::EdytujFormularzProcedury(bool tylkoDoOdczytu)
{
    UslugiFormularzy* uf = RejestrUslug().formularze;
    const int rodzaj = Procedura.Rodzaj;
    if (rodzaj == 0 || rodzaj == 1) {
        uslugi::TFormZabiegForm& f = uf->FormZabiegForm();
        // The service hands out a form by reference, which may still hold an earlier procedure, so
        // it is emptied before being filled.
        f.WyczyscFormularz();
        f.UstawTekst(QStringLiteral("nazwa"), Procedura.Nazwa);
        f.UstawTekst(QStringLiteral("dotyczy"), Procedura.Dotyczy);
        f.UstawTekst(QStringLiteral("zlote"), QString::number(Procedura.Zlote));
        f.UstawTekst(QStringLiteral("grosze"), QString::number(Procedura.Grosze));
        f.UstawZaznaczenie(QStringLiteral("dolaczDoWydruku"), Procedura.Wydruk == 1);
        f.UstawTekst(QStringLiteral("MemoOpis"), Procedura.Opis);
        f.UstawTekst(QStringLiteral("AdvEditKodProcedury"), Procedura.Kod);
        // Written with a dot and two places, so 2.5 appears as "2.50"; LiczbaZTekstu reads it back
        // with a dot or a comma.
        f.UstawTekst(QStringLiteral("AdvEditLiczbaPunktow"), QString::number(Procedura.Punkty, 'f', 2));
        f.UstawTekst(QStringLiteral("AdvEditStawkaVat"), Procedura.Vat);
        f.UstawTylkoDoOdczytu(tylkoDoOdczytu);
        f.UstawOpis(f.Migawka().Tekst(QStringLiteral("MemoOpis")), false);
        // A row that may only be viewed is never written back, whatever the form answers.
        if (f.ShowModal() != kMrOk || tylkoDoOdczytu)
            return false;
        // One snapshot is taken after OK and all the fields are read from it. Rodzaj and Status
        // are not in the form and keep their values in Procedura.
        const uslugi::MigawkaFormularza m = f.Migawka();
        Procedura.Nazwa = m.Tekst(QStringLiteral("nazwa"));
        Procedura.Dotyczy = m.Tekst(QStringLiteral("dotyczy"));
        // An empty or unreadable price becomes 0 without a message.
        Procedura.Zlote = CalkowitaZTekstu(m.Tekst(QStringLiteral("zlote")));
        Procedura.Grosze = CalkowitaZTekstu(m.Tekst(QStringLiteral("grosze")));
        Procedura.Kod = m.Tekst(QStringLiteral("AdvEditKodProcedury"));
        Procedura.Punkty = LiczbaZTekstu(m.Tekst(QStringLiteral("AdvEditLiczbaPunktow")));
        Procedura.Vat = m.Tekst(QStringLiteral("AdvEditStawkaVat"));
        Procedura.Wydruk = m.Zaznaczona(QStringLiteral("dolaczDoWydruku")) ? 1 : 0;
        Procedura.Opis = m.Tekst(QStringLiteral("MemoOpis"));
        return true;
    }
    // A kind outside 0 to 11 has no form and ends as if the user had cancelled.
    if (rodzaj < 2 || rodzaj > 11)
        return false;
    uslugi::TFormBadanie* f = uf->FormBadanie(rodzaj);
    f->UstawWizyte(IdWizyty);
    // Only the name, the whole złoty and the description go into an examination form; it is given
    // neither the grosze nor the code, the points or the VAT rate.
    f->WczytajDane(Procedura.Nazwa, Procedura.Zlote, Procedura.Opis);
    // The examination forms have no read-only mode: a row that may only be viewed is shown and left as it was.
    if (f->ShowModal() != kMrOk || tylkoDoOdczytu)
        return false;
    // The present Procedura is passed in as the base, so that what the form does not return can be
    // carried over.
    Procedura = PolaPoBadaniu(Procedura, f->NazwaBadania(), f->CenaBadania(), f->TekstFormularza());
    return true;
}

// Adds a procedure without a dialog. Unlike DodajProcedure it does not store a new visit first but
// returns false without a message, and it does not read the list again: a caller who wants the row
// shown and summed calls WczytajListeProcedur.
bool TFormDaneWizyty::WstawProcedure(const QString& nazwa, const QString& kod, int rodzaj, int zl, int gr, bool drukuj,
                                     const QString& opis, const QString& dotyczy)
{
    if (IdWizyty == -1 || !MirDM)
        return false;
    // The row is stored under the name this returns, which may differ from `nazwa`; an empty one
    // means nothing is inserted.
    const QString nazwaICD9 = SprawdzKodICD9(kod, nazwa);
    if (nazwaICD9.isEmpty())
        return false;
    mir::DbConnection& baza = MirDM->ADOBazaMirovel;
    QString blad;
    mir::DbTransaction t(baza);
    // The insert runs only if the transaction has started. The values follow this statement's own
    // column order, the visit first and the patient last, unlike in ZapiszProcedure. Points and
    // the VAT rate are not given and take the columns' defaults.
    bool ok = t.Started()
              && baza.Exec(QStringLiteral("insert into procedury (ID_PROC_WIZYTA, nazwa_proc, dotyczy, cena_proc,"
                                          " cena_proc_gr, wydruk, opis_proc, typ_proc, kod_procedury, ZMStatus,"
                                          " IDPAC_PROC) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                           {IdWizyty, nazwaICD9, dotyczy, zl, gr, drukuj ? 1 : 0, opis, rodzaj, kod, IdPacjenta()},
                           &blad);
    if (ok) {
        OznaczZmianeZM();
        ok = t.Commit(&blad);
    }
    if (!ok)
        K().Pokaz(QStringLiteral("Wystąpił błąd w zapisie danych.\r\n\r\nBłąd:\r\n")
                  + (blad.isEmpty() ? baza.LastError() : blad));
    return ok;
}

// Delete -----------------------------------------------------------------------------------------------

void TFormDaneWizyty::UsunProcedure(QObject*)
{
    // Removes the selected row in one of two ways, by marking it or by deleting it. The checks
    // come before the question, so the user is not asked about something that will be refused.
    QTreeWidgetItem* it = ListViewZabiegi->selectedItems().value(0);
    if (!it || !MirDM)
        return;
    const WierszZM w = WierszPozycji(it);
    // Stricter than editing: the setting that allows changes to earlier visits does not allow
    // deleting from them.
    if (w.IdWizyty != IdWizyty) {
        K().Pokaz(QStringLiteral("Nie można usunąć danych wprowadzonych podczas innej wizyty!"));
        return;
    }
    if (StatusZMWizyty(false, false, false, true)) {
        K().Pokaz(QStringLiteral("Nie można usunąć procedury z usuniętej wizyty!"));
        return;
    }
    if (!K().ZapytajTak(QString(), QStringLiteral("Czy chcesz usunąć wybraną pozycję rejestru?")))
        return;
    // Read before the list is rebuilt, as that deletes the item.
    const int id = it->data(0, RolaIdWiersza).toInt();
    const QString bladZapisu = QStringLiteral("Wystąpił błąd w zapisie danych.\r\n\r\nBłąd:\r\n");
    // A reported row stays, marked to be withdrawn, until the reporting has told the platform.
    if (UsuniecieWiersza(w) == SkutekUsuniecia::OznaczDoWycofania) {
        // Listed again also when refused: the rows as they are now.
        WycofajWiersz(id, bladZapisu, true);
        // Reads the list whatever WycofajWiersz answered, so the row shows the status it really
        // has.
        WczytajListeProcedur(IdPacjenta());
        return;
    }
    mir::DbConnection& baza = MirDM->ADOBazaMirovel;
    QString blad;
    mir::DbTransaction t(baza);
    // Reached only by rows that need no withdrawal; they are removed from the table for good.
    bool ok = t.Started() && baza.Exec(QStringLiteral("delete from procedury where id_procedury = ?"), {id}, &blad);
    if (ok) {
        OznaczZmianeZM();
        ok = t.Commit(&blad);
    }
    if (!ok) {
        K().Pokaz(bladZapisu + (blad.isEmpty() ? baza.LastError() : blad));
        // After a failed delete the list is left as it is, with the row still selected for another
        // try.
        return;
    }
    // The total and the count are of the rows in force: the list reads them anew.
    WczytajListeProcedur(IdPacjenta());
}
