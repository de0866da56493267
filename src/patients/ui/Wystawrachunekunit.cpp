/*
 * Lets the user pick a buyer and one of that person's visits, then passes the visit's services as
 * text to an external invoicing program. A buyer arrives through UstawNabywce or the person list;
 * either way the old data is cleared, the address fields are read from KARTOTEKA and the visit
 * list is refilled. Selecting a visit stores its id and enables the billing button. The value -1
 * stands for no buyer and no visit throughout. Person rows are read through the shared query
 * ADOQueryPom, so its row must be used before another call reopens it.
 */
#include "patients/ui/Wystawrachunekunit.h"

#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/slowniki/Slowniki.h"
#include "data/db/TADOQuery.h"
#include "data/slowniki/TekstRachunku.h"
#include "data/ui/PrzekazanieRachunku.h"
#include "data/uslugi/Uslugi.h"
#include "patients/ListaOsob.h"
#include "shell/Globalne.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"
#include "visits/PrzekazaniaProgramom.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

QLineEdit* PoleTylkoDoOdczytu(QWidget* rodzic, const char* nazwa)
{
    auto* e = new QLineEdit(rodzic);
    e->setObjectName(QLatin1String(nazwa));
    e->setReadOnly(true);
    return e;
}

// Holds the visit id on column 0; ListView1SelectItem reads it back from the same column and role.
constexpr int kRolaWizyty = Qt::UserRole;

}  // namespace

TFormWystawRachunek::TFormWystawRachunek(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormWystawRachunek"));
    setWindowTitle(QStringLiteral("Wystaw rachunek"));
    // CustomizeWindowHint switches off the default title bar hints, so the title and the close
    // button have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);

    GroupBoxOsoba = new QGroupBox(QStringLiteral("  Dane osoby  "), this);
    GroupBoxOsoba->setObjectName(QStringLiteral("GroupBoxOsoba"));
    AdvEditNazwisko = PoleTylkoDoOdczytu(GroupBoxOsoba, "AdvEditNazwisko");
    AdvEditAdres = PoleTylkoDoOdczytu(GroupBoxOsoba, "AdvEditAdres");
    AdvEditTelefon = PoleTylkoDoOdczytu(GroupBoxOsoba, "AdvEditTelefon");
    AdvEditEmail = PoleTylkoDoOdczytu(GroupBoxOsoba, "AdvEditEmail");
    ButtonWybierzZmien = PrzyciskBezEnter(GroupBoxOsoba, "ButtonWybierzZmien", QStringLiteral("Zmień z listy [ F3 ]"));
    ButtonEdytujNowy = PrzyciskBezEnter(GroupBoxOsoba, "ButtonEdytujNowy", QStringLiteral("Edytuj dane [ F2 ]"));
    auto* pola = new QFormLayout;
    pola->addRow(QStringLiteral("Nazwisko i imię"), AdvEditNazwisko);
    pola->addRow(QStringLiteral("Adres"), AdvEditAdres);
    pola->addRow(QStringLiteral("Telefon"), AdvEditTelefon);
    pola->addRow(QStringLiteral("E-mail"), AdvEditEmail);
    auto* przyciskiOsoby = new QHBoxLayout;
    przyciskiOsoby->addStretch();
    przyciskiOsoby->addWidget(ButtonWybierzZmien);
    przyciskiOsoby->addWidget(ButtonEdytujNowy);
    auto* ukladOsoby = new QVBoxLayout(GroupBoxOsoba);
    ukladOsoby->addLayout(pola);
    ukladOsoby->addLayout(przyciskiOsoby);

    GroupBoxWizyty = new QGroupBox(QStringLiteral("  Lista wizyt wybranego pacjenta  "), this);
    GroupBoxWizyty->setObjectName(QStringLiteral("GroupBoxWizyty"));
    ListView1 = new QTreeWidget(GroupBoxWizyty);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The visit id rides on the item itself, so no hidden column is needed for it.
    ListView1->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Nazwa wizyty"), QStringLiteral("Kwota")});
    ListView1->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->resizeSection(0, 90);
    ListView1->header()->resizeSection(1, 210);
    ListView1->header()->resizeSection(2, 120);
    // The three column widths plus 30 to spare, 450 in all, so the columns fit without sideways
    // scrolling.
    ListView1->setMinimumWidth(90 + 210 + 120 + 30);
    Buttonwystaw = PrzyciskBezEnter(GroupBoxWizyty, "Buttonwystaw", QStringLiteral("Wystaw rachunek"));
    Buttonwystaw->setEnabled(false);
    Memo1 = new QPlainTextEdit(GroupBoxWizyty);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Never placed in a layout and kept hidden: it only holds a copy of the last hand-off text.
    Memo1->setVisible(false);
    auto* ukladWizyt = new QVBoxLayout(GroupBoxWizyty);
    ukladWizyt->addWidget(ListView1);
    auto* przyciskWystaw = new QHBoxLayout;
    przyciskWystaw->addStretch();
    przyciskWystaw->addWidget(Buttonwystaw);
    ukladWizyt->addLayout(przyciskWystaw);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(GroupBoxOsoba);
    uklad->addWidget(GroupBoxWizyty, 1);
    resize(520, 540);

    connect(ButtonWybierzZmien, &QPushButton::clicked, this, &TFormWystawRachunek::ButtonWybierzZmienClick);
    connect(ButtonEdytujNowy, &QPushButton::clicked, this, &TFormWystawRachunek::ButtonEdytujNowyClick);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &TFormWystawRachunek::ListView1SelectItem);
    connect(Buttonwystaw, &QPushButton::clicked, this, &TFormWystawRachunek::ButtonwystawClick);
    // Puts the F2 and F3 filter on every child made so far, so the keys work whichever field has
    // the focus. A widget created after this loop would not be covered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // There is no buyer to edit until one is set.
    ButtonEdytujNowy->setEnabled(false);
}

mir::PytaniaIKomunikaty& TFormWystawRachunek::K() const { return mir::KomunikatyLubOkienne(Komunikaty); }

int TFormWystawRachunek::ShowModal() { return exec(); }

void TFormWystawRachunek::WyczyscNabywce()
{
    for (QLineEdit* e : {AdvEditNazwisko, AdvEditAdres, AdvEditTelefon, AdvEditEmail})
        e->clear();
    NazwaNabywcy.clear();
    AdresMiasto.clear();
    AdresUlica.clear();
}

// Fills the contact and address data but not the name, which each caller sets from its own source.
// It returns false before changing anything when the id is -1, the query fails or no row is found.
// On success ADOQueryPom is left open on the buyer's row, and UstawNabywce relies on that.
bool TFormWystawRachunek::WczytajDaneNabywcy(int id)
{
    if (!MirDM || id == -1)
        return false;
    TMirDM& dm = *MirDM;
    if (!dm.WykonajSQLPom(QStringLiteral("select * from KARTOTEKA where IDKARTY=?"), true, {id})
        || dm.ADOQueryPom.IsEmpty())
        return false;
    mir::TADOQuery& q = dm.ADOQueryPom;
    // A column absent from the result reads as empty text instead of failing.
    const auto tekst = [&q](const char* pole) {
        mir::TField* f = q.FindField(QLatin1String(pole));
        return f ? f->AsString() : QString();
    };
    AdresMiasto = AdresPacjenta(dm, q, true, false).trimmed();
    // Trimming drops the joining space when either part is empty: no street and number 12 gives
    // "12".
    AdresUlica = (tekst("ulica") + QLatin1Char(' ') + tekst("ulicanumer")).trimmed();
    AdvEditTelefon->setText(tekst("TELEFON"));
    AdvEditEmail->setText(tekst("EMAIL"));
    AdvEditAdres->setText(AdresPacjenta(dm, q, true, true));
    return true;
}

// Starts the window for a given person; -1 gives an empty form with editing disabled. Clearing
// comes first, so if the person can't be read nothing of the previous buyer stays on screen.
void TFormWystawRachunek::UstawNabywce(int idPacjenta)
{
    WyczyscNabywce();
    IdNabywcy = idPacjenta;
    ButtonEdytujNowy->setEnabled(idPacjenta != -1);
    IdWybranejWizyty = -1;
    if (WczytajDaneNabywcy(idPacjenta)) {
        // Still the row WczytajDaneNabywcy has just read; the name must be taken before the shared
        // query is used for something else.
        mir::TADOQuery& q = MirDM->ADOQueryPom;
        NazwaNabywcy = (q.FieldByName(QStringLiteral("IMIE")).AsString() + QLatin1Char(' ')
                        + q.FieldByName(QStringLiteral("NAZWISKO")).AsString())
                           .trimmed();
        AdvEditNazwisko->setText(NazwaNabywcy);
    }
    WczytajUslugi();
}

void TFormWystawRachunek::WczytajUslugi()
{
    ListView1->clear();
    // The button and the id are reset along with the rows, so no visit of the previous buyer stays
    // chosen, even if the method returns early.
    Buttonwystaw->setEnabled(false);
    IdWybranejWizyty = -1;
    if (!MirDM || IdNabywcy == -1)
        return;
    // A cursor of its own: the list does not depend on who uses the shared queries next.
    mir::TADOQuery q(&MirDM->ADOBazaMirovel);
    // A deleted visit is no service to bill.
    if (!TMirDM::Wykonaj(q, QStringLiteral("SELECT * from  wizyty where IDKARTYWIZYTY = ? and ") + WarunekWizytWMocy()
                                + QStringLiteral(" order by DATAWIZYTY desc"),
                         true, {IdNabywcy}))
        return;
    for (; !q.Eof(); q.Next()) {
        auto* it = new QTreeWidgetItem(ListView1);
        it->setText(0, q.FieldByName(QStringLiteral("DATAWIZYTY")).AsDateTime().toString(QStringLiteral("dd-MM-yyyy")));
        mir::TField* nazwa = q.FindField(QStringLiteral("NazwaWizyty"));
        it->setText(1, nazwa ? nazwa->AsString() : QString());
        // KOSZT is read as text, and text that isn't a whole number, such as an empty one, counts
        // as 0.
        bool liczba = false;
        const int koszt = q.FieldByName(QStringLiteral("KOSZT")).AsString().trimmed().toInt(&liczba);
        // ButtonwystawClick reads this text back with toInt, so it must stay a bare number: a
        // currency sign added here would turn the billed amount into 0.
        it->setText(2, QString::number(KwotaWizytyRachunku(liczba ? koszt : 0)));
        it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        it->setData(0, kRolaWizyty, q.FieldByName(QStringLiteral("IDWIZYTY")).AsInteger());
    }
}

void TFormWystawRachunek::ButtonWybierzZmienClick()
{
    UslugiPacjentow* p = RejestrUslug().pacjenci;
    uslugi::TFormBazaOsob& lista = p->FormBazaOsob();
    lista.Przygotuj(-1, true);
    lista.ShowModal();
    const int id = lista.IdWybranejOsoby();
    // -1 means nobody was chosen, and the present buyer and visits stay as they were. Otherwise
    // the clearing must come before the name is set, since it empties NazwaNabywcy too.
    if (id != -1) {
        WyczyscNabywce();
        NazwaNabywcy = lista.NazwaWybranejOsoby().trimmed();
        IdNabywcy = id;
        AdvEditNazwisko->setText(NazwaNabywcy);
        WczytajDaneNabywcy(id);
        WczytajUslugi();
    }
    ButtonEdytujNowy->setEnabled(IdNabywcy != -1);
}

// Reads the buyer's row afresh and hands it to the person window. Any result of Pokaz other than 1
// leaves this window unchanged. After 1, the name comes from that window's result, while address,
// phone and e-mail are read again from the table.
void TFormWystawRachunek::ButtonEdytujNowyClick()
{
    UslugiPacjentow* p = RejestrUslug().pacjenci;
    if (!p || !MirDM || IdNabywcy == -1)
        return;
    TMirDM& dm = *MirDM;
    if (!dm.WykonajSQLPom(QStringLiteral("select * from KARTOTEKA where IDKARTY=?"), true, {IdNabywcy})
        || dm.ADOQueryPom.IsEmpty())
        return;
    uslugi::TFormOsoba& osoba = p->FormOsoba();
    osoba.Przygotuj(false, dm.ADOQueryPom);
    if (osoba.Pokaz(-1) != 1)
        return;
    NazwaNabywcy = osoba.Wynik().ZapisaneNazwiskoImie.trimmed();
    AdvEditNazwisko->setText(NazwaNabywcy);
    WczytajDaneNabywcy(IdNabywcy);
}

// Keeps IdWybranejWizyty and the button in step with the selection; with no row selected the id
// goes back to -1.
void TFormWystawRachunek::ListView1SelectItem()
{
    const QList<QTreeWidgetItem*> wybrane = ListView1->selectedItems();
    IdWybranejWizyty = wybrane.isEmpty() ? -1 : wybrane.first()->data(0, kRolaWizyty).toInt();
    Buttonwystaw->setEnabled(!wybrane.isEmpty());
}

bool TFormWystawRachunek::FormShortCut(int klawisz)
{
    if (klawisz == Qt::Key_F2) {
        if (ButtonEdytujNowy->isVisibleTo(this))
            ButtonEdytujNowyClick();
        // Reported as handled even if the button is hidden, so the key never goes on to the
        // focused widget. With no buyer, ButtonEdytujNowyClick returns by itself.
        return true;
    }
    if (klawisz == Qt::Key_F3) {
        if (ButtonWybierzZmien->isVisibleTo(this) && ButtonWybierzZmien->isEnabled())
            ButtonWybierzZmienClick();
        return true;
    }
    return false;
}

bool TFormWystawRachunek::eventFilter(QObject* o, QEvent* e)
{
    // The window() test leaves alone keys meant for a widget that is a top-level window of its
    // own. Returning true stops the event, so the focused widget doesn't see F2 or F3.
    if (e->type() == QEvent::KeyPress && o->isWidgetType() && static_cast<QWidget*>(o)->window() == this
        && FormShortCut(static_cast<QKeyEvent*>(e)->key()))
        return true;
    return QDialog::eventFilter(o, e);
}

// Covers keys that reach the dialog itself, which is not among the children the constructor put
// the filter on.
void TFormWystawRachunek::keyPressEvent(QKeyEvent* e)
{
    if (FormShortCut(e->key()))
        return;
    QDialog::keyPressEvent(e);
}

// Finds the invoicing program first, since without it there is nothing to hand over to: the user
// is told and taken to the settings. Then it collects the visit's procedures, builds the bill text
// from them, the buyer and the settings, and passes the text on while starting the program.
void TFormWystawRachunek::ButtonwystawClick()
{
    // 1.
    const QString program =
        mir::ZnajdzProgram(Ust.FakturaPlik, TrybPrzenosny, QCoreApplication::applicationDirPath());
    if (program.isEmpty()) {
        K().Pokaz(QStringLiteral("Aby wystawiać rachunki lub faktury należy zainstalować program 'Brenvo'.\n\n"
                                 "Więcej na karcie 'Brenvo' w ustawieniach programu."));
        if (PokazUstawieniaIntegracji) {
            PokazUstawieniaIntegracji();
        } else {
            TFormUstawienia& u = Okno<TFormUstawienia>();
            u.UstawWidok(15, false);
            u.exec();
        }
        return;
    }
    const QList<QTreeWidgetItem*> wybrane = ListView1->selectedItems();
    if (!MirDM || wybrane.isEmpty())
        return;
    const QTreeWidgetItem* wizyta = wybrane.first();
    // 2.
    Memo1->clear();
    SL_SlownikList lista;
    // The id was stored by ListView1SelectItem for the same row that wizyta points to.
    WczytajProcedury(*MirDM, IdWybranejWizyty, -1, lista);
    const QList<mir::ProceduraRachunku> procedury = mir::ProceduryRachunku(lista);
    // 3. The bill window writes no e-mail line.
    DaneRachunku d;
    d.Typ = Ust.TypDokumentu;
    d.PKWiU = Ust.PKWiU;
    d.Nazwa = NazwaNabywcy;
    d.Adres1 = AdresUlica;
    d.Adres2 = AdresMiasto;
    d.Rabat = IdNabywcy == -1 ? 0 : RabatKartyPacjenta(*MirDM, IdNabywcy);
    // Name and amount come from the row as displayed, so "150" in the third column is passed as
    // 150.
    d.Uslugi = mir::UslugiWizyty(procedury, Ust.gFakturaTylkoProcedury, wizyta->text(1), wizyta->text(2).toInt());
    TekstPrzekazania = mir::TekstRachunku(d);
    Memo1->setPlainText(TekstPrzekazania);
    // 4., 5.
    const mir::WynikOczekiwania w = mir::PrzekazRachunek(TekstPrzekazania, [this, &program](const mir::OpcjeOczekiwania& o) {
        return mir::UruchomIZaczekaj(this, program, {QStringLiteral("remote")}, o);
    });
    if (!w.Uruchomiono)
        K().Pokaz(QStringLiteral("Nie można uruchomić programu: ") + program);
}

#include "moc_Wystawrachunekunit.cpp"
