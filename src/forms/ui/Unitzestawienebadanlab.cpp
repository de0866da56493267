/*
 * Edits laboratory results in a grid whose row 0 holds the examination dates and whose column 0
 * holds the test names. UstawZestawienie parses the stored text into the grid; typing and the
 * column commands change the grid alone, and ButtonZapiszClick turns it back into text in
 * TekstZestawienia for the caller. Code that fills cells raises wypelnianie_, so that the grid's
 * change signal counts only the user's edits. Hidden rows stay in the grid and in the saved text
 * but are left out of the print. Unsaved changes are asked about in done().
 */
#include "forms/ui/Unitzestawienebadanlab.h"

#include <QtCore/QDate>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/widgets/Kontrolki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/util/TekstRozdzielany.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "forms/ZestawienieBadanLab.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

namespace {

constexpr int kSzerokoscNazw = 150;
constexpr int kSzerokoscWynikow = 85;

QPlainTextEdit* UkrytaNotatka(QWidget* rodzic, const char* nazwa)
{
    auto* m = new QPlainTextEdit(rodzic);
    m->setObjectName(QLatin1String(nazwa));
    m->setVisible(false);
    return m;
}

}  // namespace

// PustaData is a copy, while UkryteWiersze refers to the list kept in the forms core, so a change
// made there takes effect at the next UstawZestawienie. The constructor ends by loading an empty
// text, so the grid is set up before the caller hands one over.
TFormZestawienieBadanLab::TFormZestawienieBadanLab(QWidget* parent)
    : QDialog(parent), PustaData(mir::PustaDataBadanLab()), UkryteWiersze(mir::UkryteWierszeBadanLab())
{
    setObjectName(QStringLiteral("FormZestawienieBadanLab"));
    setWindowTitle(QStringLiteral("Zestawienie badań laboratoryjnych"));
    resize(820, 600);
    auto* glowny = new QVBoxLayout(this);

    AdvStringGrid1 = new QTableWidget(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->horizontalHeader()->setVisible(false);
    AdvStringGrid1->verticalHeader()->setVisible(false);
    AdvStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    AdvStringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    AdvStringGrid1->verticalHeader()->setDefaultSectionSize(AdvStringGrid1->fontMetrics().height() + 6);
    glowny->addWidget(AdvStringGrid1, 1);

    auto* przyciski = new QHBoxLayout;
    ButtonZapisz = PrzyciskBezEnter(this, "ButtonZapisz", QStringLiteral("Zapisz"));
    ButtonZamknij = PrzyciskBezEnter(this, "ButtonZamknij", QStringLiteral("Zamknij"));
    Button4 = PrzyciskBezEnter(this, "Button4", QStringLiteral("Akcja >>"));
    Button1 = PrzyciskBezEnter(this, "Button1", QStringLiteral("Drukuj"));
    przyciski->addWidget(ButtonZapisz);
    przyciski->addWidget(ButtonZamknij);
    przyciski->addStretch(1);
    przyciski->addWidget(Button4);
    przyciski->addWidget(Button1);
    glowny->addLayout(przyciski);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu* kolumny = PopupMenu1->addMenu(QStringLiteral("Kolumny"));
    DodajNowa = kolumny->addAction(QStringLiteral("Dodaj nową"), this, &TFormZestawienieBadanLab::DodajKolumne);
    WyczyscDane = kolumny->addAction(QStringLiteral("Wyczyść dane"), this, &TFormZestawienieBadanLab::Button3Click);
    Usun = kolumny->addAction(QStringLiteral("Usuń"), this, &TFormZestawienieBadanLab::Button2Click);
    QMenu* wiersze = PopupMenu1->addMenu(QStringLiteral("Wiersze"));
    Ukryj1 = wiersze->addAction(QStringLiteral("Ukryj wybrany"), this, &TFormZestawienieBadanLab::Ukryj1Click);
    Pokawszystkie1 =
        wiersze->addAction(QStringLiteral("Pokaż wszystkie"), this, &TFormZestawienieBadanLab::Pokawszystkie1Click);
    DodajNowa->setObjectName(QStringLiteral("Dodajnowa1"));
    WyczyscDane->setObjectName(QStringLiteral("Wyczyscdane1"));
    Usun->setObjectName(QStringLiteral("Usun1"));
    Ukryj1->setObjectName(QStringLiteral("Ukryj1"));
    Pokawszystkie1->setObjectName(QStringLiteral("Pokawszystkie1"));

    MemoBadaniaPR = UkrytaNotatka(this, "MemoBadaniaPR");
    MemoBadaniaPR->setPlainText(mir::BadaniaLabWbudowane().join(QLatin1Char('\n')));
    MemoAll = UkrytaNotatka(this, "MemoAll");
    MemoPom = UkrytaNotatka(this, "MemoPom");

    connect(ButtonZapisz, &QPushButton::clicked, this, &TFormZestawienieBadanLab::ButtonZapiszClick);
    connect(ButtonZamknij, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Button4, &QPushButton::clicked, this, &TFormZestawienieBadanLab::Button4Click);
    connect(Button1, &QPushButton::clicked, this, &TFormZestawienieBadanLab::Button1Click);
    // cellChanged also fires when code sets a text, flags, font or background; without the flag,
    // loading a table would mark it as changed.
    connect(AdvStringGrid1, &QTableWidget::cellChanged, this, [this](int w, int k) {
        if (!wypelnianie_)
            AdvStringGrid1EditCellDone(w, k);
    });

    UstawZestawienie(QString(), false);
}

// Writes one cell, creating its item if there is none, and derives the editable flag anew from
// AdvStringGrid1CanEditCell. Callers raise wypelnianie_ first, since a new item, its flags and its
// text can each emit cellChanged.
void TFormZestawienieBadanLab::UstawKomorke(int wiersz, int kolumna, const QString& tekst)
{
    QTableWidgetItem* it = AdvStringGrid1->item(wiersz, kolumna);
    if (!it) {
        it = new QTableWidgetItem;
        AdvStringGrid1->setItem(wiersz, kolumna, it);
    }
    Qt::ItemFlags flagi = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (AdvStringGrid1CanEditCell(wiersz, kolumna))
        flagi |= Qt::ItemIsEditable;
    it->setFlags(flagi);
    it->setText(tekst);
}

QString TFormZestawienieBadanLab::Komorka(int wiersz, int kolumna) const
{
    const QTableWidgetItem* it = AdvStringGrid1->item(wiersz, kolumna);
    return it ? it->text() : QString();
}

void TFormZestawienieBadanLab::UstawZestawienie(const QString& tekst, bool tylkoDoOdczytu)
{
    // Set before any cell is written, because UstawKomorke takes the editable flag from it.
    TylkoDoOdczytu = tylkoDoOdczytu;
    setWindowTitle(tylkoDoOdczytu ? QStringLiteral("Zestawienie badań laboratoryjnych [tylko do odczytu]")
                                  : QStringLiteral("Zestawienie badań laboratoryjnych"));
    const QString dodatkowe = ZrodloBadanDodatkowych ? ZrodloBadanDodatkowych()
                                                     : Okno<TFormUstawienia>().PodajBadaniaLab();
    const QStringList lista = mir::ListaBadanLab(dodatkowe);
    MemoAll->setPlainText(lista.join(QLatin1Char('\n')));
    MemoPom->setPlainText(tekst);
    TekstZestawienia = tekst;

    const mir::ZestawienieBadanLab z = mir::CzytajZestawienieBadanLab(tekst, lista);
    // The rows follow the parsed result rather than lista. ButtonZapiszClick hands the same names
    // back, so badania_ must stay in step with the grid's rows.
    badania_ = z.Badania;
    wypelnianie_ = true;
    AdvStringGrid1->clear();
    AdvStringGrid1->setRowCount(badania_.size() + 1);
    AdvStringGrid1->setColumnCount(z.Kolumny.size() + 1);
    // The hidden state belongs to the view and survives clear(); the rows to hide for this load
    // are hidden again below.
    for (int r = 0; r < AdvStringGrid1->rowCount(); ++r)
        AdvStringGrid1->setRowHidden(r, false);
    AdvStringGrid1->setEditTriggers(tylkoDoOdczytu ? QAbstractItemView::NoEditTriggers
                                                   : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                         | QAbstractItemView::AnyKeyPressed);
    UstawKomorke(0, 0, QString());
    for (int r = 1; r <= badania_.size(); ++r)
        UstawKomorke(r, 0, badania_[r - 1]);
    // Entry 0 of a parsed column is its date, so Kolumny[0][0] lands in cell (0, 1) and
    // Kolumny[0][1] beside the first test.
    for (int c = 0; c < z.Kolumny.size(); ++c)
        for (int r = 0; r < z.Kolumny[c].size(); ++r)
            UstawKomorke(r, c + 1, z.Kolumny[c][r]);
    AdvStringGrid1->setColumnWidth(0, kSzerokoscNazw);
    for (int c = 1; c < AdvStringGrid1->columnCount(); ++c)
        AdvStringGrid1->setColumnWidth(c, kSzerokoscWynikow);
    wypelnianie_ = false;

    UstawWyglad();
    UstawZmiany(false);
    // Entries that are no number, name the date row or lie beyond the last row are skipped here
    // but stay in the list: "0" and "abc" hide nothing, "3" hides the third test.
    for (const QString& wpis : UkryteWiersze) {
        bool ok = false;
        const int r = wpis.trimmed().toInt(&ok);
        if (ok && r > 0 && r < AdvStringGrid1->rowCount())
            AdvStringGrid1->setRowHidden(r, true);
    }
    ButtonZapisz->setEnabled(!tylkoDoOdczytu);
    Button4->setEnabled(!tylkoDoOdczytu);
    // With no tests the grid has only row 0, so the date row is taken instead of row 1.
    AdvStringGrid1->setCurrentCell(std::min(1, AdvStringGrid1->rowCount() - 1), 1);
}

// Sets font, alignment and background cell by cell and creates the items that loading left out.
// The earlier value of wypelnianie_ is put back at the end instead of false, so a caller that is
// still filling the grid stays muted.
void TFormZestawienieBadanLab::UstawWyglad()
{
    const bool bylo = wypelnianie_;
    wypelnianie_ = true;
    QFont naglowek = AdvStringGrid1->font();
    naglowek.setBold(true);
    naglowek.setPointSize(9);
    const QColor jasnyZolty(0xFF, 0xFF, 0xE1);
    const QBrush stala = AdvStringGrid1->palette().button();
    for (int c = 0; c < AdvStringGrid1->columnCount(); ++c) {
        for (int r = 0; r < AdvStringGrid1->rowCount(); ++r) {
            QTableWidgetItem* it = AdvStringGrid1->item(r, c);
            if (!it) {
                UstawKomorke(r, c, QString());
                it = AdvStringGrid1->item(r, c);
            }
            if (r == 0) {
                it->setFont(naglowek);
                it->setTextAlignment(Qt::AlignCenter);
            } else {
                it->setFont(AdvStringGrid1->font());
                it->setTextAlignment(c == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter));
            }
            if (c == 0)
                it->setBackground(stala);
            else if (r > 0 && r % 2 == 0)
                it->setBackground(jasnyZolty);
            else
                it->setBackground(QBrush());
        }
    }
    wypelnianie_ = bylo;
}

// In read-only mode Zmieniono keeps its earlier value, so done() tests TylkoDoOdczytu as well.
void TFormZestawienieBadanLab::UstawZmiany(bool zmieniono)
{
    if (TylkoDoOdczytu)
        return;
    Zmieniono = zmieniono;
    ButtonZapisz->setEnabled(zmieniono);
}

int TFormZestawienieBadanLab::ShowModal() { return exec() == mrOk ? mrOk : mrCancel; }

// The row plays no part, so the dates in row 0 can be edited like the results; column 0 with the
// test names is fixed.
bool TFormZestawienieBadanLab::AdvStringGrid1CanEditCell(int, int kolumna) const
{
    return !TylkoDoOdczytu && kolumna > 0;
}

// Runs after a user's edit. An emptied date gets PustaData back, with wypelnianie_ raised so that
// this write does not call the handler again; an emptied result stays empty.
void TFormZestawienieBadanLab::AdvStringGrid1EditCellDone(int wiersz, int kolumna)
{
    if (wiersz == 0 && kolumna > 0 && Komorka(0, kolumna).isEmpty()) {
        wypelnianie_ = true;
        UstawKomorke(0, kolumna, PustaData);
        wypelnianie_ = false;
    }
    UstawZmiany(true);
}

// Inserts before the given column and moves that one and those after it to the right. It leaves
// wypelnianie_ lowered and Zmieniono alone, so the caller has to raise the flag again for its own
// writes and mark the change.
void TFormZestawienieBadanLab::NowaKolumna(int kolumna)
{
    wypelnianie_ = true;
    AdvStringGrid1->insertColumn(kolumna);
    AdvStringGrid1->setColumnWidth(kolumna, kSzerokoscWynikow);
    for (int r = 0; r < AdvStringGrid1->rowCount(); ++r)
        UstawKomorke(r, kolumna, QString());
    wypelnianie_ = false;
}

// A current column below 1 means no cell at all or the test names, so nothing is added. With
// column 2 current, the new column becomes 2 and the old one 3; its date is today's, written like
// 05-03-2024.
void TFormZestawienieBadanLab::DodajKolumne()
{
    const int c = AdvStringGrid1->currentColumn();
    if (TylkoDoOdczytu || c < 1)
        return;
    NowaKolumna(c);
    wypelnianie_ = true;
    UstawKomorke(0, c, QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    wypelnianie_ = false;
    UstawZmiany(true);
    UstawWyglad();
    AdvStringGrid1->setCurrentCell(0, c);
}

// Empties the current column but keeps it in the table. Results in hidden rows are left as they
// are, and ButtonZapiszClick still saves them.
void TFormZestawienieBadanLab::Button3Click()
{
    const int c = AdvStringGrid1->currentColumn();
    if (TylkoDoOdczytu || c < 1)
        return;
    wypelnianie_ = true;
    for (int r = 1; r < AdvStringGrid1->rowCount(); ++r)
        if (!AdvStringGrid1->isRowHidden(r))
            UstawKomorke(r, c, QString());
    UstawKomorke(0, c, PustaData);
    wypelnianie_ = false;
    UstawZmiany(true);
    UstawWyglad();
}

// Removes the current column together with its results in hidden rows. When only the names and one
// date column are left, that column is emptied instead, so the table keeps a column to type into.
void TFormZestawienieBadanLab::Button2Click()
{
    const int c = AdvStringGrid1->currentColumn();
    if (TylkoDoOdczytu || c < 1)
        return;
    if (AdvStringGrid1->columnCount() <= 2) {
        Button3Click();
        return;
    }
    wypelnianie_ = true;
    AdvStringGrid1->removeColumn(c);
    wypelnianie_ = false;
    UstawZmiany(true);
    UstawWyglad();
}

void TFormZestawienieBadanLab::Button4Click()
{
    PopupMenu1->popup(Button4->mapToGlobal(QPoint(0, Button4->height())));
}

// Mirrors the load: grid column c becomes Kolumny[c - 1], with the date as entry 0. Hidden rows
// are read too, so hiding a test loses none of its results. The text only goes to
// TekstZestawienia; storing it is left to the caller.
void TFormZestawienieBadanLab::ButtonZapiszClick()
{
    mir::ZestawienieBadanLab z;
    z.Badania = badania_;
    for (int c = 1; c < AdvStringGrid1->columnCount(); ++c) {
        QStringList kolumna;
        for (int r = 0; r < AdvStringGrid1->rowCount(); ++r)
            kolumna << Komorka(r, c);
        z.Kolumny << kolumna;
    }
    const QString tekst = mir::ZapiszZestawienieBadanLab(z);
    MemoPom->setPlainText(tekst);
    TekstZestawienia = tekst;
    UstawZmiany(false);
}

QList<QStringList> TFormZestawienieBadanLab::WidocznaTabela() const
{
    QList<QStringList> tabela;
    for (int r = 0; r < AdvStringGrid1->rowCount(); ++r) {
        if (AdvStringGrid1->isRowHidden(r))
            continue;
        QStringList wiersz;
        for (int c = 0; c < AdvStringGrid1->columnCount(); ++c)
            wiersz << Komorka(r, c);
        tabela << wiersz;
    }
    return tabela;
}

// Prints the grid as it stands, unsaved edits included. The visit window sets the footer only if
// it already exists.
void TFormZestawienieBadanLab::Button1Click()
{
    uslugi::TFormCreateWydruk& f = RejestrUslug().wydruki->FormCreateWydruk();
    f.ListaNaglowek = ZrodloNaglowka ? ZrodloNaglowka() : Okno<TFormUstawienia>().LinieNaglowka();
    if (uslugi::TFormWizyty* gabinet = RejestrUslug().pacjenci->FormWizytyJesliIstnieje())
        gabinet->UstawStopkeWydruku();
    f.ListaZdjec.clear();
    f.PrzygotujWynikiLaboratoryjne(PacjentNazwa, PacjentDataUrodzenia, mir::TabelaTekstowa(WidocznaTabela()));
    f.PodgladWydrukuOld();
}

void TFormZestawienieBadanLab::ZapiszUkryte() { Ust.BadaniaHide = mir::ZlaczTekst(UkryteWiersze); }

// The date row cannot be hidden, and -1 means that there is no current row. The contains() test
// keeps the same row from being listed twice.
void TFormZestawienieBadanLab::Ukryj1Click()
{
    const int r = AdvStringGrid1->currentRow();
    if (r <= 0)
        return;
    AdvStringGrid1->setRowHidden(r, true);
    const QString numer = QString::number(r);
    if (!UkryteWiersze.contains(numer))
        UkryteWiersze << numer;
    ZapiszUkryte();
}

void TFormZestawienieBadanLab::Pokawszystkie1Click()
{
    for (int r = 0; r < AdvStringGrid1->rowCount(); ++r)
        AdvStringGrid1->setRowHidden(r, false);
    UkryteWiersze.clear();
    ZapiszUkryte();
}

// Qt sends Esc and the window's close button here through reject(), so they ask the question too.
// Yes saves first, No leaves TekstZestawienia as it last was, and another answer returns before
// QDialog::done, which keeps the window open.
void TFormZestawienieBadanLab::done(int wynik)
{
    if (Zmieniono && !TylkoDoOdczytu) {
        const QString tytul = QStringLiteral("Uwaga");
        const QString pytanie = QStringLiteral("Wprowadzono zmiany. Czy zapisać?");
        const int odpowiedz = Zapytaj ? Zapytaj(tytul, pytanie) : mir::OdpowiedzTakNieAnuluj(this, tytul, pytanie);
        if (odpowiedz == QMessageBox::Yes)
            ButtonZapiszClick();
        else if (odpowiedz != QMessageBox::No)
            return;
        // Lowered after No as well, so that a later done() does not ask about the same edits
        // again.
        Zmieniono = false;
    }
    QDialog::done(wynik);
}

#include "moc_Unitzestawienebadanlab.cpp"
