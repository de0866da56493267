/*
 * Edits one group reservation in a modal dialog and keeps the list of its participants with the
 * sums of their places and prices. Przygotuj fills the fields and controls and ends by loading the
 * participants through WczytajUczestnikow, which runs again after a confirmed participant edit or
 * deletion and so keeps Zajete and SumaCen in step with the table. What is entered for
 * description, duration, price and status waits in the controls until ZapiszDane copies it to the
 * fields. A caller needs Przygotuj first, then UstawIdStanowiska, then ShowModal, and reads Wynik
 * at the end.
 */
#include "calendar/ui/TFormRezerwacjaGrupowaItem.h"

#include <QtGui/QIntValidator>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "calendar/ui/OsobaRezerwacji.h"
#include "calendar/ui/TFormRezerwacjaGrupowaItemAdd.h"
#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "data/ui/Upytanie.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "shell/KomunikatyStartu.h"
#include "shell/StronyWWW.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"

namespace {

// Names the status of one participant row. Only 1, 2 and 4 have names of their own; 0, 3 and any
// unknown code give "Nowa", although the status box of the form shows "-" at 3.
QString NazwaStatusu(int status)
{
    switch (status) {
    case 1:
        return QStringLiteral("Potwierdzona");
    case 2:
        return QStringLiteral("Zakończona");
    case 4:
        return QStringLiteral("Zapłacona");
    default:
        return QStringLiteral("Nowa");
    }
}

}  // namespace

// Builds the controls once; the data come later with Przygotuj, which may be called again for
// another reservation.
TFormRezerwacjaGrupowaItem::TFormRezerwacjaGrupowaItem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRezerwacjaGrupowaItem"));
    setWindowTitle(QStringLiteral("Rezerwacja"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    GroupBoxRezerwacja = new QGroupBox(QStringLiteral("  Dane rezerwacji  "), this);
    MemoOpis = new QPlainTextEdit(GroupBoxRezerwacja);
    MemoOpis->setObjectName(QStringLiteral("MemoOpis"));
    MemoOpis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character into the description.
    MemoOpis->setTabChangesFocus(true);
    MemoOpis->setFixedHeight(60);
    // Mouse events of a scrolling text edit arrive at its viewport, not at the edit itself, so the
    // filter that catches the double click has to sit there.
    MemoOpis->viewport()->installEventFilter(this);
    Button5 = rezerwacje::NowyPrzycisk(GroupBoxRezerwacja, "Button5", QStringLiteral("Wybierz [ F5 ]"));
    AdvComboBoxStatus = new QComboBox(GroupBoxRezerwacja);
    AdvComboBoxStatus->setObjectName(QStringLiteral("AdvComboBoxStatus"));
    // The position in this list is the status code that is stored. The "-" holds place 3 so that
    // "Zapłacona" lands on 4; removing or reordering entries would change the meaning of saved
    // rows.
    AdvComboBoxStatus->addItems({QStringLiteral("Nowa"), QStringLiteral("Potwierdzona"), QStringLiteral("Zakończona"),
                                 QStringLiteral("-"), QStringLiteral("Zapłacona")});
    ButtonUstawJakoDomyslna =
        rezerwacje::NowyPrzycisk(GroupBoxRezerwacja, "ButtonUstawJakoDomyslna",
                                 QStringLiteral("Ustaw jako domyślną"));
    ButtonUstawJakoDomyslna->setToolTip(QStringLiteral("Ustaw usługę jako domyślną dla nowych rezerwacji"));
    AdvEditData = new QLineEdit(GroupBoxRezerwacja);
    AdvEditData->setObjectName(QStringLiteral("AdvEditData"));
    AdvEditData->setReadOnly(true);
    AdvEditCena = rezerwacje::NowaEdycja(GroupBoxRezerwacja, "AdvEditCena", true);
    AdvEditCzasTrwania = rezerwacje::NowaEdycja(GroupBoxRezerwacja, "AdvEditCzasTrwania", true);

    auto* siatka = new QGridLayout(GroupBoxRezerwacja);
    siatka->addWidget(new QLabel(QStringLiteral("Opis / Nazwa usługi"), GroupBoxRezerwacja), 0, 0, 1, 3);
    siatka->addWidget(MemoOpis, 1, 0, 1, 3);
    siatka->addWidget(Button5, 1, 3, Qt::AlignTop);
    siatka->addWidget(new QLabel(QStringLiteral("Status rezerwacji"), GroupBoxRezerwacja), 2, 0);
    siatka->addWidget(AdvComboBoxStatus, 2, 1);
    siatka->addWidget(ButtonUstawJakoDomyslna, 2, 2, 1, 2);
    siatka->addWidget(new QLabel(QStringLiteral("Data wizyty"), GroupBoxRezerwacja), 3, 0);
    siatka->addWidget(AdvEditData, 3, 1, 1, 3);
    siatka->addWidget(new QLabel(QStringLiteral("Cena"), GroupBoxRezerwacja), 4, 0);
    siatka->addWidget(AdvEditCena, 4, 1);
    siatka->addWidget(new QLabel(QStringLiteral("Czas trwania"), GroupBoxRezerwacja), 5, 0);
    siatka->addWidget(AdvEditCzasTrwania, 5, 1);
    siatka->addWidget(new QLabel(QStringLiteral("[minuty]"), GroupBoxRezerwacja), 5, 2);
    siatka->setColumnStretch(2, 1);

    GroupBoxLista = new QGroupBox(QStringLiteral("  Lista zgłoszeń  "), this);
    ListView1 = new QTreeWidget(GroupBoxLista);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(8);
    ListView1->setHeaderLabels({QString(), QStringLiteral("Nazwisko i imię"), QStringLiteral("Liczba"),
                                QStringLiteral("Cena"), QStringLiteral("Telefon"), QStringLiteral("Status"),
                                QString(), QString()});
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setColumnHidden(0, true);
    // The two id columns stay hidden but filled: editing and deleting take the participant's id
    // from the text of the selected row.
    ListView1->setColumnHidden(kKolumnaId, true);
    ListView1->setColumnHidden(kKolumnaPacjent, true);
    ListView1->setColumnWidth(1, 160);
    ListView1->setColumnWidth(2, 45);
    ListView1->setColumnWidth(3, 60);
    ListView1->setColumnWidth(4, 100);
    ListView1->setColumnWidth(5, 120);
    ListView1->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    ListView1->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    ListView1->headerItem()->setTextAlignment(5, Qt::AlignCenter);
    ListView1->setMinimumHeight(160);
    ButtonDodaj = rezerwacje::NowyPrzycisk(GroupBoxLista, "ButtonDodaj", QStringLiteral("Dodaj"));
    ButtonEdytuj = rezerwacje::NowyPrzycisk(GroupBoxLista, "ButtonEdytuj", QStringLiteral("Edytuj"));
    ButtonUsun = rezerwacje::NowyPrzycisk(GroupBoxLista, "ButtonUsun", QStringLiteral("Usuń"));
    Label3 = new QLabel(GroupBoxLista);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont pogrubiona = Label3->font();
    pogrubiona.setBold(true);
    Label3->setFont(pogrubiona);
    auto* ukladListy = new QGridLayout(GroupBoxLista);
    ukladListy->addWidget(ListView1, 0, 0, 4, 1);
    ukladListy->addWidget(ButtonDodaj, 0, 1);
    ukladListy->addWidget(ButtonEdytuj, 1, 1);
    ukladListy->addWidget(ButtonUsun, 2, 1);
    ukladListy->addWidget(Label3, 4, 0, 1, 2);

    Button2 = rezerwacje::NowyPrzycisk(this, "Button2", QStringLiteral("Zapisz [ F9 ]"));
    Button2->setFont(pogrubiona);
    Button1 = rezerwacje::NowyPrzycisk(this, "Button1", QStringLiteral("Zamknij"));
    auto* stopka = new QHBoxLayout;
    stopka->addStretch();
    stopka->addWidget(Button2);
    stopka->addWidget(Button1);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(GroupBoxRezerwacja);
    uklad->addWidget(GroupBoxLista);
    uklad->addLayout(stopka);

    connect(Button5, &QPushButton::clicked, this, &TFormRezerwacjaGrupowaItem::WybierzZeSlownika);
    connect(ButtonUstawJakoDomyslna, &QPushButton::clicked, this,
            &TFormRezerwacjaGrupowaItem::ButtonUstawJakoDomyslnaClick);
    connect(ButtonDodaj, &QPushButton::clicked, this, &TFormRezerwacjaGrupowaItem::ButtonDodajClick);
    connect(ButtonEdytuj, &QPushButton::clicked, this, &TFormRezerwacjaGrupowaItem::ButtonEdytujClick);
    connect(ButtonUsun, &QPushButton::clicked, this, &TFormRezerwacjaGrupowaItem::ButtonUsunClick);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &TFormRezerwacjaGrupowaItem::ZaznaczenieZmienione);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ButtonEdytujClick(); });
    connect(Button2, &QPushButton::clicked, this, &TFormRezerwacjaGrupowaItem::ZapiszDane);
    // Gives 2, while closing by the title bar goes through QDialog's reject and gives 0. A caller
    // should therefore compare the result with mrOk rather than with mrCancel.
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // The description counts here only while it has text; the buttons count at all times.
    UstawEnterJakTabWOknie(this, [this](QWidget* fokus) {
        if (fokus == MemoOpis)
            return !MemoOpis->toPlainText().isEmpty();
        return fokus == ButtonDodaj || fokus == ButtonEdytuj || fokus == ButtonUsun || fokus == Button5
               || fokus == Button2 || fokus == Button1;
    });
    // The filter covers the whole application, so eventFilter sees events of other windows too and
    // leaves it to KlawiszOkna to pick the keys of this one. It is installed last, when the
    // controls that the shortcuts use already exist.
    qApp->installEventFilter(this);
    setMinimumWidth(620);
    WysrodkujNaEkranie(this);
}

TFormRezerwacjaGrupowaItem::~TFormRezerwacjaGrupowaItem() = default;

// Handles two sources: the double click on the description, which opens the dictionary, and key
// events for FormShortCut. Returning true stops the event, so the double click does not also
// select a word; everything else goes on to QDialog.
bool TFormRezerwacjaGrupowaItem::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick && o == MemoOpis->viewport()) {
        WybierzZeSlownika();
        return true;
    }
    // KlawiszOkna may give null, and then FormShortCut is not called.
    if (QKeyEvent* k = rezerwacje::KlawiszOkna(this, o, e); k && FormShortCut(k))
        return true;
    return QDialog::eventFilter(o, e);
}

// Returns true when the key was used, which makes eventFilter swallow it.
bool TFormRezerwacjaGrupowaItem::FormShortCut(QKeyEvent* e)
{
    // Combinations with Ctrl or Alt are left to others. Shift is not tested, so Shift+F9 saves
    // just like F9.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (e->key() == Qt::Key_F9) {
        ZapiszDane();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        done(mrCancel);
        return true;
    }
    return false;
}

void TFormRezerwacjaGrupowaItem::Pokaz(const QString& tekst) { rezerwacje::Pokaz(this, Komunikaty, tekst); }

// Loads one reservation into the form and clears what the previous one left. The participants come
// last, because their loading needs LiczbaMiejsc and writes over the price edit.
void TFormRezerwacjaGrupowaItem::Przygotuj(int idRezerwacji, const QString& temat, const QString& opisUslugi,
                                           int status, int cena, int liczbaMiejsc, int czasTrwania,
                                           const QDateTime& poczatek)
{
    WyslijPowiadomienie = false;
    IdRezerwacji = idRezerwacji;
    Temat = temat;
    OpisUslugi = opisUslugi;
    StatusRezerwacji = status;
    CenaRezerwacji = cena;
    LiczbaMiejsc = liczbaMiejsc;
    CzasTrwania = czasTrwania;
    DataRezerwacji = poczatek;
    MemoOpis->setPlainText(OpisUslugi);
    // Codes 0 to 4 select their entry; any other, such as 5, leaves the box with nothing selected.
    AdvComboBoxStatus->setCurrentIndex(status >= 0 && status < AdvComboBoxStatus->count() ? status : -1);
    AdvEditCena->setText(QString::number(cena));
    AdvEditCzasTrwania->setText(QString::number(czasTrwania));
    AdvEditData->setText(rezerwacje::TekstDatyRezerwacji(poczatek));
    // Reset on every call, so UstawIdStanowiska has to come after Przygotuj; called before it, the
    // station would be lost and the dictionary would open with -1.
    IdStanowiska = -1;
    const bool tylkoZeSlownika = WartosciUruchomienia.NazwaWizytyTylkoZeSlownika;
    // When names may come only from the dictionary, typing is blocked and the button that makes a
    // typed name the default disappears. WybierzZeSlownika still works, since a read-only edit
    // accepts text set by code.
    ButtonUstawJakoDomyslna->setVisible(!tylkoZeSlownika);
    MemoOpis->setReadOnly(tylkoZeSlownika);
    // Replaces the price put in the edit above with the participants' sum: passed 100 and
    // participants at 30 and 40, the edit shows 70. CenaRezerwacji keeps 100 until ZapiszDane.
    WczytajUczestnikow(IdRezerwacji);
}

// Copies the fields, not the controls. Zajete and SumaCen come from the last loading of the list,
// so they are current even when the dialog was left without saving; an edited duration, price or
// status is included only after ZapiszDane.
WynikRezerwacjaGrupowaItem TFormRezerwacjaGrupowaItem::Wynik() const
{
    WynikRezerwacjaGrupowaItem w;
    w.Temat = Temat;
    w.OpisUslugi = OpisUslugi;
    w.CzasTrwania = CzasTrwania;
    w.StatusRezerwacji = StatusRezerwacji;
    w.CenaRezerwacji = CenaRezerwacji;
    w.Zajete = Zajete;
    w.SumaCen = SumaCen;
    w.WyslijPowiadomienie = WyslijPowiadomienie;
    return w;
}

// Rebuilds the list and both sums from the database instead of adjusting them row by row. Rows are
// joined with KARTOTEKA, so a participant whose IDPAC_K has no card there is neither listed nor
// counted. The highest id_rez_grupa comes first.
void TFormRezerwacjaGrupowaItem::WczytajUczestnikow(int idRezerwacji)
{
    TMirDM& dm = rezerwacje::Baza(Dm);
    const bool wczytano = TMirDM::Wykonaj(
        dm.ADOQuery,
        QStringLiteral("select rez_grupa.*,NAZWISKO,IMIE,TELEFON,IDKARTY from rez_grupa,KARTOTEKA "
                       "where IDPAC_K=IDKARTY and IDREZ_S=? order by id_rez_grupa desc"),
        true, {idRezerwacji});
    ListView1->clear();
    // A rebuilt list has no selection, so there is nothing to edit or delete until the user picks
    // a row.
    ButtonEdytuj->setEnabled(false);
    ButtonUsun->setEnabled(false);
    // Zeroed before the query result is looked at: after a failed query the list is empty and the
    // sums are 0, not those of the previous reservation.
    Zajete = 0;
    SumaCen = 0;
    if (wczytano) {
        mir::TADOQuery& q = dm.ADOQuery;
        for (q.First(); !q.Eof(); q.Next()) {
            const int liczba = q.FieldByName(QStringLiteral("liczba")).AsInteger();
            const int cena = q.FieldByName(QStringLiteral("cena")).AsInteger();
            auto* w = new QTreeWidgetItem(ListView1);
            w->setText(1, q.FieldByName(QStringLiteral("NAZWISKO")).AsString() + QLatin1Char(' ')
                              + q.FieldByName(QStringLiteral("IMIE")).AsString());
            w->setText(2, QString::number(liczba));
            w->setText(3, QString::number(cena));
            w->setText(4, q.FieldByName(QStringLiteral("TELEFON")).AsString());
            w->setText(5, NazwaStatusu(q.FieldByName(QStringLiteral("status")).AsInteger()));
            w->setText(kKolumnaId, q.FieldByName(QStringLiteral("id_rez_grupa")).AsString());
            w->setText(kKolumnaPacjent, q.FieldByName(QStringLiteral("IDPAC_K")).AsString());
            w->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            w->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
            w->setTextAlignment(5, Qt::AlignCenter);
            // One row may take several places, while its price is added once as it stands: a row
            // with liczba 2 and cena 50 adds 2 to Zajete and 50 to SumaCen.
            Zajete += liczba;
            SumaCen += cena;
        }
    }
    // Taken, total and free places: with 10 places and rows of 3 and 4 the text is "Zajętych: 7 z
    // 10 (3)". With 12 taken the last number is -2.
    Label3->setText(QStringLiteral("Zajętych: %1 z %2 (%3)").arg(Zajete).arg(LiczbaMiejsc).arg(LiczbaMiejsc - Zajete));
    QPalette paleta = Label3->palette();
    // Red only above the limit; a group that is exactly full stays black.
    paleta.setColor(QPalette::WindowText, Zajete > LiczbaMiejsc ? QColor(Qt::red) : QColor(Qt::black));
    Label3->setPalette(paleta);
    AdvEditCena->setText(QString::number(SumaCen));
}

// Keeps both buttons usable only while a row is selected.
void TFormRezerwacjaGrupowaItem::ZaznaczenieZmienione()
{
    const bool jest = !ListView1->selectedItems().isEmpty();
    ButtonEdytuj->setEnabled(jest);
    ButtonUsun->setEnabled(jest);
}

// Copies name, duration and price of the chosen service into the controls; leaving the dictionary
// without a choice changes nothing. The price stays in the edit until the list is loaded again,
// which puts the participants' sum there.
void TFormRezerwacjaGrupowaItem::WybierzZeSlownika()
{
    const std::optional<uslugi::WynikSlownika> w = rezerwacje::WybierzUsluge(IdStanowiska);
    if (!w)
        return;
    MemoOpis->setPlainText(w->WybranaNazwa);
    OpisUslugi = w->WybranaNazwa;
    AdvEditCzasTrwania->setText(QString::number(w->WybranyCzas));
    AdvEditCena->setText(QString::number(w->WybranaCena));
}

// Moves the controls' values to the fields for Wynik and closes with mrOk; it writes nothing to
// the database itself. An empty description keeps the dialog open with the focus on it.
void TFormRezerwacjaGrupowaItem::ZapiszDane()
{
    if (MemoOpis->toPlainText().isEmpty()) {
        Pokaz(QStringLiteral("Wypełnij pole [Nazwa usługi]"));
        MemoOpis->setFocus();
        return;
    }
    OpisUslugi = MemoOpis->toPlainText();
    // toInt gives 0 for an empty or non-numeric text, so neither number can stop the save.
    CzasTrwania = AdvEditCzasTrwania->text().toInt();
    CenaRezerwacji = AdvEditCena->text().toInt();
    StatusRezerwacji = AdvComboBoxStatus->currentIndex();
    done(mrOk);
}

void TFormRezerwacjaGrupowaItem::ButtonUsunClick()
{
    QTreeWidgetItem* w = ListView1->currentItem();
    // A tree can have a current row that is not selected, so both are checked before anything is
    // deleted.
    if (!w || !w->isSelected())
        return;
    const QString pytanie = QStringLiteral("Czy chcesz usunąć wybraną pozycję?");
    // With Komunikaty set the question goes through it; otherwise the program's own question
    // window is shown.
    const bool tak = Komunikaty ? Komunikaty->ZapytajTak(QString(), pytanie) : Okno<TFormPytanie>().Zapytaj(pytanie);
    if (!tak)
        return;
    TMirDM::Wykonaj(rezerwacje::Baza(Dm).ADOQuery, QStringLiteral("delete from rez_grupa where id_rez_grupa=?"),
                    false, {w->text(kKolumnaId).toInt()});
    // Reading the list again also brings the taken places, the free places and the price up to
    // date.
    WczytajUczestnikow(IdRezerwacji);
}

// Opens the participant editor for a row id, or for a new participant with -1. Komunikaty and Dm
// must be handed over before Przygotuj, because it already reads the participant from that
// database. The list is loaded again only after mrOk, as otherwise the editor has saved nothing.
void TFormRezerwacjaGrupowaItem::PokazUczestnika(int idUczestnika)
{
    auto& f = Okno<TFormRezerwacjaGrupowaItemAdd>();
    f.Komunikaty = Komunikaty;
    f.Dm = Dm;
    f.Przygotuj(IdRezerwacji, idUczestnika, 0);
    if (f.ShowModal() == TFormRezerwacjaGrupowaItemAdd::mrOk)
        WczytajUczestnikow(IdRezerwacji);
}

void TFormRezerwacjaGrupowaItem::ButtonDodajClick() { PokazUczestnika(-1); }

// Also runs on a double click in the list, where the button's disabled state gives no protection,
// hence its own check of the selection.
void TFormRezerwacjaGrupowaItem::ButtonEdytujClick()
{
    QTreeWidgetItem* w = ListView1->currentItem();
    if (w && w->isSelected())
        PokazUczestnika(w->text(kKolumnaId).toInt());
}

void TFormRezerwacjaGrupowaItem::ButtonUstawJakoDomyslnaClick()
{
    const QString tekst = MemoOpis->toPlainText();
    if (tekst.isEmpty())
        return;
    // Only the first line becomes the default name: "Masaż", a line break and "30 minut" give
    // "Masaż".
    Ust.NazwaUslugiDom = tekst.split(QLatin1Char('\n')).first();
}

#include "moc_TFormRezerwacjaGrupowaItem.cpp"
