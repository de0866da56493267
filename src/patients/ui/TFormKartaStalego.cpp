// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "patients/ui/TFormKartaStalego.h"

#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/slowniki/Slowniki.h"
#include "data/ui/Podajtekst.h"
#include "shell/UruchomienieModulu.h"
#include "shell/ui/Okna.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

constexpr int KolumnaId = 6;  // the transaction id, a sub-item without a column
// With CustomizeWindowHint the window gets only the title-bar parts named here, so a title and a
// close button but no minimise or maximise button.
constexpr Qt::WindowFlags FlagiDialogu = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
    | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;

// Returns the same pointer with its own type, so that a widget can be created, named and assigned
// in one expression.
template <class T>
T* Nazwany(T* w, const char* nazwa)
{
    w->setObjectName(QString::fromLatin1(nazwa));
    return w;
}

int KursPunktow()
{
    // The setting reads 0 or an unreadable value as 1; a rate below 1 would turn every amount into nothing.
    return WartosciUruchomienia.LiczbaPunktow > 0 ? WartosciUruchomienia.LiczbaPunktow : 1;
}

// Converts an amount into points: 50 at a rate of 3 gives 150. The product is computed in 64 bits
// and then limited to the range of int, because a nine-digit amount can exceed it: 999999999 at a
// rate of 10 ends as 2147483647 instead of wrapping round.
int PunktyZKwoty(const QString& kwota, int kurs)
{
    const qint64 p = qint64(karty::LiczbaCalkowita(kwota)) * kurs;
    return int(std::clamp<qint64>(p, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// ---- the points dialog -----------------------------------------------------------------------------------

TFormKartaPunkty::TFormKartaPunkty(QWidget* parent) : QDialog(parent)
{
    // The dialog only collects values. Przygotuj has to fill the list of kinds, the heading and
    // the rate before it is shown, and the owner window does the saving.
    setObjectName(QStringLiteral("FormKartaPunkty"));
    setWindowTitle(QStringLiteral("Karta stałego klienta"));
    setWindowFlags(FlagiDialogu);

    Panel1 = Nazwany(new QLabel(this), "Panel1");
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setMinimumHeight(32);
    QFont f = Panel1->font();
    f.setBold(true);
    Panel1->setFont(f);

    AdvComboBoxGrupa = Nazwany(new QComboBox(this), "AdvComboBoxGrupa");
    DateTimePicker1 = Nazwany(new QDateEdit(QDate::currentDate(), this), "DateTimePicker1");
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    AdvEditCena = Nazwany(new QLineEdit(this), "AdvEditCena");
    AdvEditCena->setAlignment(Qt::AlignRight);
    // Accepts an optional minus, up to nine digits and at most two decimals after a dot or a
    // comma, so "-12,50" passes and "1,234" cannot be typed. An empty field is accepted too.
    AdvEditCena->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,9}([.,]\\d{0,2})?")), AdvEditCena));
    Label1 = Nazwany(new QLabel(this), "Label1");
    Label1->setTextFormat(Qt::PlainText);
    AdvEditLiczbaPunktow = Nazwany(new QLineEdit(this), "AdvEditLiczbaPunktow");
    AdvEditLiczbaPunktow->setAlignment(Qt::AlignRight);
    AdvEditLiczbaPunktow->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,9}([.,]\\d{0,2})?")), AdvEditLiczbaPunktow));
    AdvEditOsoba = Nazwany(new QLineEdit(this), "AdvEditOsoba");
    AdvEditOsoba->setMaxLength(200);
    AdvEditKod = Nazwany(new QLineEdit(this), "AdvEditKod");
    AdvEditKod->setMaxLength(200);
    Button2 = PrzyciskBezEnter(this, "Button2", QStringLiteral("Zapisz"));
    Button1 = PrzyciskBezEnter(this, "Button1", QStringLiteral("Zamknij"));

    auto* pola = new QFormLayout;
    pola->addRow(QStringLiteral("Przyczyna"), AdvComboBoxGrupa);
    pola->addRow(QStringLiteral("Data"), DateTimePicker1);
    pola->addRow(QStringLiteral("Kwota wydana"), AdvEditCena);
    pola->addRow(QString(), Label1);
    pola->addRow(QStringLiteral("Liczba punktów"), AdvEditLiczbaPunktow);
    pola->addRow(QStringLiteral("Operator"), AdvEditOsoba);
    pola->addRow(QStringLiteral("Uwagi"), AdvEditKod);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(Button2);
    przyciski->addWidget(Button1);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Panel1);
    uklad->addLayout(pola);
    uklad->addStretch();
    uklad->addLayout(przyciski);
    setMinimumWidth(420);

    // textEdited fires only for the user's typing, not for setText, so the points are not
    // recalculated when code fills in the amount; Przygotuj does that itself.
    connect(AdvEditCena, &QLineEdit::textEdited, this, &TFormKartaPunkty::AdvEditCenaChange);
    connect(Button2, &QPushButton::clicked, this, &TFormKartaPunkty::Button2Click);
    // The result 2 differs from both Accepted and Rejected; the card window compares with Accepted
    // only, so it counts as not saved.
    connect(Button1, &QPushButton::clicked, this, [this] { done(2); });
}

// Prepares the dialog for one use, and since the same object is reused, everything set here
// replaces the previous values. The rate is read first, as both the label and the points depend on
// it. The date, operator and remarks are not touched; the caller fills them in.
void TFormKartaPunkty::Przygotuj(bool dodawanie, int kwota, int typ)
{
    m_kurs = KursPunktow();
    Label1->setText(karty::TekstKursu(m_kurs));
    AdvComboBoxGrupa->clear();
    Panel1->setText(dodawanie ? QStringLiteral("Naliczenie punktów") : QStringLiteral("Odjęcie punktów"));
    for (int t : karty::TypyDialogu(dodawanie))
        AdvComboBoxGrupa->addItem(karty::EtykietaTypu(t), t);
    // findData gives -1 for a kind missing from the list, and max turns that into 0, so the first
    // kind is selected.
    AdvComboBoxGrupa->setCurrentIndex(std::max(0, AdvComboBoxGrupa->findData(typ)));
    AdvEditCena->setText(QString::number(kwota));
    // Calculated here because setText above does not trigger AdvEditCenaChange.
    AdvEditLiczbaPunktow->setText(QString::number(PunktyZKwoty(AdvEditCena->text(), m_kurs)));
}

void TFormKartaPunkty::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Selecting the whole amount lets the first key typed replace it.
void TFormKartaPunkty::FormActivate()
{
    if (AdvEditCena->isEnabled() && AdvEditCena->isVisible()) {
        AdvEditCena->setFocus(Qt::OtherFocusReason);
        AdvEditCena->selectAll();
    }
}

// A points count typed by hand lasts until the amount is edited again; then it is overwritten by
// amount times rate.
void TFormKartaPunkty::AdvEditCenaChange()
{
    AdvEditLiczbaPunktow->setText(QString::number(PunktyZKwoty(AdvEditCena->text(), m_kurs)));
}

// Leaves the points and the kind in members, which ZapiszTransakcje reads after the dialog closes.
// The amount itself is not passed on: only the points field counts, even if it was changed by
// hand.
void TFormKartaPunkty::Button2Click()
{
    // Zero or negative points are taken as typed: a negative count on an adding kind takes points away.
    Punkty = karty::LiczbaCalkowita(AdvEditLiczbaPunktow->text());
    TypTransakcji = AdvComboBoxGrupa->currentData().toInt();
    accept();
}

// ---- the card window -------------------------------------------------------------------------------------

TFormKartaStalego::TFormKartaStalego(QWidget* parent) : QDialog(parent)
{
    // Builds the window without loading a card. A caller chooses the patient with UstawPacjenta,
    // and the transactions appear once WczytajKarte runs.
    setObjectName(QStringLiteral("FormKartaStalego"));
    setWindowTitle(QStringLiteral("Karta stałego klienta"));
    setWindowFlags(FlagiDialogu);

    AdvEditNumer = Nazwany(new QLineEdit(this), "AdvEditNumer");
    AdvEditNumer->setMaxLength(200);
    // The filter catches Enter in the number field and turns it into a click on "Pobierz dane".
    AdvEditNumer->installEventFilter(this);
    Button2 = PrzyciskBezEnter(this, "Button2", QStringLiteral("Pobierz dane"));
    AdvEditNazwa = Nazwany(new QLineEdit(this), "AdvEditNazwa");
    AdvEditNazwa->setReadOnly(true);
    EtykietaUwagi = new QLabel(QStringLiteral("Opis karty"), this);
    AdvEditUwagi = Nazwany(new QLineEdit(this), "AdvEditUwagi");
    EtykietaUwagi->hide();
    AdvEditUwagi->hide();
    HTMLabelZwolnieniaStopka = Nazwany(new QLabel(this), "HTMLabelZwolnieniaStopka");
    HTMLabelZwolnieniaStopka->setTextFormat(Qt::RichText);
    HTMLabelZwolnieniaStopka->setMinimumHeight(24);

    PageControl1 = Nazwany(new QTabWidget(this), "PageControl1");
    auto* strona = new QWidget(PageControl1);
    PageControl1->addTab(strona, QStringLiteral(" Rejestr transakcji na karcie "));
    ListViewZwolnienia = Nazwany(new QTreeWidget(strona), "ListViewZwolnienia");
    ListViewZwolnienia->setRootIsDecorated(false);
    ListViewZwolnienia->setUniformRowHeights(true);
    ListViewZwolnienia->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewZwolnienia->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewZwolnienia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewZwolnienia->setColumnCount(7);
    ListViewZwolnienia->setHeaderLabels({QString(), QStringLiteral("Data"), QStringLiteral("Typ"),
                                         QStringLiteral("Punkty"), QStringLiteral("Uwagi"), QStringLiteral("Operator"),
                                         QString()});
    ListViewZwolnienia->setColumnHidden(0, true);
    // The column is hidden but still carries the id that ButtonUsunZwolnienieClick reads back from
    // the selected row.
    ListViewZwolnienia->setColumnHidden(KolumnaId, true);
    ListViewZwolnienia->setColumnWidth(1, 85);
    ListViewZwolnienia->setColumnWidth(2, 190);
    ListViewZwolnienia->setColumnWidth(3, 70);
    ListViewZwolnienia->setColumnWidth(4, 150);

    ButtonPunktyZwizyty = PrzyciskBezEnter(strona, "ButtonPunktyZwizyty", QStringLiteral("Punkty z wizyty"));
    ButtonDodajZwolnienie = PrzyciskBezEnter(strona, "ButtonDodajZwolnienie", QStringLiteral("Nalicz punkty"));
    ButtonOdejmijZwolnienie = PrzyciskBezEnter(strona, "ButtonOdejmijZwolnienie", QStringLiteral("Odejmij punkty"));
    ButtonEdytujZwolnienie = PrzyciskBezEnter(strona, "ButtonEdytujZwolnienie", QStringLiteral("Edytuj"));
    ButtonEdytujZwolnienie->hide();
    ButtonUsunZwolnienie = PrzyciskBezEnter(strona, "ButtonUsunZwolnienie", QStringLiteral("Usuń"));
    ButtonUsunZwolnienie->setEnabled(false);
    auto* boczne = new QVBoxLayout;
    for (QPushButton* b : {ButtonPunktyZwizyty, ButtonDodajZwolnienie, ButtonOdejmijZwolnienie, ButtonEdytujZwolnienie,
                           ButtonUsunZwolnienie})
        boczne->addWidget(b);
    boczne->addStretch();
    auto* ukladStrony = new QHBoxLayout(strona);
    ukladStrony->addWidget(ListViewZwolnienia, 1);
    ukladStrony->addLayout(boczne);

    ButtonUsunKarte = PrzyciskBezEnter(this, "ButtonUsunKarte", QStringLiteral("Usuń kartę i wszystkie transakcje"));
    Button1 = PrzyciskBezEnter(this, "Button1", QStringLiteral("Zamknij"));

    auto* gora = new QGridLayout;
    gora->addWidget(new QLabel(QStringLiteral("Numer karty"), this), 0, 0);
    gora->addWidget(AdvEditNumer, 0, 1);
    gora->addWidget(Button2, 0, 2);
    gora->addWidget(new QLabel(QStringLiteral("Imię i nazwisko posiadacza"), this), 1, 0);
    gora->addWidget(AdvEditNazwa, 1, 1, 1, 2);
    gora->addWidget(EtykietaUwagi, 2, 0);
    gora->addWidget(AdvEditUwagi, 2, 1, 1, 2);
    gora->setColumnStretch(1, 1);
    auto* dol = new QHBoxLayout;
    dol->addWidget(ButtonUsunKarte);
    dol->addStretch();
    dol->addWidget(Button1);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(gora);
    uklad->addWidget(HTMLabelZwolnieniaStopka);
    uklad->addWidget(PageControl1, 1);
    uklad->addLayout(dol);
    resize(760, 480);

    // One dialog serves all bookings and is owned by this window. It also carries the values of a
    // transaction to ZapiszTransakcje, even when it is never shown.
    FormKartaPunkty = new TFormKartaPunkty(this);
    // The text is emptied first so that the question starts without an old number. UstawPacjenta
    // tests this callable before using it and treats false or an empty number as a cancelled
    // entry.
    PodajNumerKarty = [](QString& numer) {
        numer.clear();
        return Okno<TFormTekst>().PodajTekst(QStringLiteral("Karta stałego klienta"), QStringLiteral("Podaj numer karty:"),
                                             numer);
    };

    connect(Button2, &QPushButton::clicked, this, &TFormKartaStalego::Button2Click);
    connect(AdvEditNumer, &QLineEdit::textChanged, this, &TFormKartaStalego::AdvEditNumerChange);
    connect(ListViewZwolnienia, &QTreeWidget::itemSelectionChanged, this,
            &TFormKartaStalego::ListViewZwolnieniaSelectItem);
    // The three buttons share one slot, which tells them apart by sender().
    for (QPushButton* b : {ButtonPunktyZwizyty, ButtonDodajZwolnienie, ButtonOdejmijZwolnienie})
        connect(b, &QPushButton::clicked, this, &TFormKartaStalego::ButtonDodajZwolnienieClick);
    connect(ButtonUsunZwolnienie, &QPushButton::clicked, this, &TFormKartaStalego::ButtonUsunZwolnienieClick);
    connect(ButtonUsunKarte, &QPushButton::clicked, this, &TFormKartaStalego::ButtonUsunKarteClick);
    connect(Button1, &QPushButton::clicked, this, [this] { done(2); });
    UstawPrzyciski();
}

mir::PytaniaIKomunikaty& TFormKartaStalego::K() { return mir::KomunikatyLubOkienne(Komunikaty); }

// Stores the flag only; the button for points from a visit changes at the next UstawPrzyciski.
void TFormKartaStalego::UstawZWizyty(bool zWizyty) { ZWizyty = zWizyty; }

// Clearing removes the selected row, so the delete button is turned off along with it.
void TFormKartaStalego::WyczyscListe()
{
    ListViewZwolnienia->clear();
    ButtonUsunZwolnienie->setEnabled(false);
}

// Points the window at a patient and returns true only if a card is linked, either found or added
// here. It fills in the number and the ids but does not read the transactions or refresh the
// enabled controls; WczytajKarte with tylkoTransakcje false does both. An id of -1 empties the
// window.
bool TFormKartaStalego::UstawPacjenta(int idPacjenta, const QString& tekst, bool usuwanie)
{
    IdPacjenta = idPacjenta;
    // IdKarty must become -1 before the number field is emptied below. Otherwise
    // AdvEditNumerChange would take it for a change of a loaded card and erase the name that has
    // just been set.
    IdKarty = -1;
    NumerKarty.clear();
    AdvEditNazwa->setText(tekst);
    AdvEditNumer->setText(QString());
    ButtonUsunZwolnienie->setVisible(usuwanie);
    ButtonUsunKarte->setVisible(usuwanie);
    if (idPacjenta == -1) {
        WyczyscListe();
        return false;
    }
    QString numer;
    int idKarty = -1;
    // A failed read and a patient without a card are different cases: the first ends with a
    // message, the second succeeds with an empty number and leads to the offer to add a card.
    if (!MirDM || !KartaPacjenta(*MirDM, idPacjenta, numer, idKarty)) {
        K().Pokaz(QStringLiteral("Nie można pobrać danych z systemu lojalnościowego. Prosimy spróbować ponownie!"));
        return false;
    }
    if (!numer.isEmpty()) {
        // The text is set while IdKarty is still -1, so AdvEditNumerChange returns at once. With
        // the order reversed it would drop the card just found.
        AdvEditNumer->setText(numer);
        IdKarty = idKarty;
        NumerKarty = numer;
        return true;
    }
    if (!K().ZapytajTak(windowTitle(),
                        QStringLiteral("Pacjent nie ma powiązanej karty stałego klienta. Czy chcesz dodać kartę?"))) {
        AdvEditNazwa->clear();
        return false;
    }
    QString nowy;
    if (!PodajNumerKarty || !PodajNumerKarty(nowy) || nowy.isEmpty())
        return false;
    int nowaKarta = -1;
    QString blad;
    // Linking may be refused because the number is already in use, which has its own message. Only
    // Powiazano goes on to the assignments below.
    switch (karty::PowiazKarte(MirDM->ADOBazaMirovel, idPacjenta, nowy, nowaKarta, &blad)) {
    case karty::WynikPowiazania::NumerZajety:
        K().Pokaz(QStringLiteral("Karta o takim numerze jest już użyta!"));
        return false;
    case karty::WynikPowiazania::Blad:
        K().Pokaz(QStringLiteral("Nie można pobrać danych z systemu lojalnościowego. Prosimy spróbować ponownie!"));
        return false;
    case karty::WynikPowiazania::Powiazano:
        break;
    }
    // As above, the number goes into the field before IdKarty is set, so that the change handler
    // does not reset the new card.
    AdvEditNumer->setText(nowy);
    IdKarty = nowaKarta;
    NumerKarty = nowy;
    return true;
}

// Loads a card by number and then its transactions, or, with tylkoTransakcje, only the
// transactions of the card already in IdKarty; numer is ignored in that case. It is also the way
// the list, the balance and the discount are refreshed after a booking or a delete.
void TFormKartaStalego::WczytajKarte(const QString& numer, bool tylkoTransakcje)
{
    // Reset first, so the discount of the previous card does not remain when no card is found.
    Rabat = 0;
    if (!tylkoTransakcje) {
        karty::Karta k;
        if (!MirDM || !karty::ZnajdzKarte(MirDM->ADOBazaMirovel, numer, IdKarty, k)) {
            K().Pokaz(QStringLiteral("Brak danych o karcie: ") + numer);
            // The whole identity of the card is dropped together, so that no later booking goes to
            // the previous card. The typed number stays in the field and can be corrected.
            IdKarty = -1;
            NumerKarty.clear();
            IdPacjenta = -1;
            AdvEditUwagi->clear();
            AdvEditNazwa->clear();
        } else {
            IdKarty = k.idKarty;
            NumerKarty = k.numer;
            IdPacjenta = k.idPacjenta;
            AdvEditUwagi->setText(k.uwagi);
            AdvEditNazwa->setText(k.imie + QLatin1Char(' ') + k.nazwisko);
        }
        // Must come before WyczyscListe: this call enables the delete button together with the
        // others, and clearing the list turns it off again until a row is selected.
        UstawPrzyciski();
    }
    WyczyscListe();
    if (IdKarty == -1)
        return;
    QList<karty::Transakcja> lista;
    if (MirDM)
        karty::TransakcjeKarty(MirDM->ADOBazaMirovel, IdKarty, lista);
    QList<QTreeWidgetItem*> wiersze;
    for (const karty::Transakcja& t : lista) {
        // Created without a parent; the tree takes ownership in addTopLevelItems, which adds the
        // rows in one step.
        auto* w = new QTreeWidgetItem;
        w->setText(1, t.data.toString(QStringLiteral("dd-MM-yyyy")));
        w->setText(2, karty::EtykietaTypu(t.typ));
        w->setText(3, karty::TekstPunktow(t.typ, t.punkty));
        w->setText(4, t.uwagi);
        w->setText(5, t.operatorKarty);
        w->setText(KolumnaId, QString::number(t.id));
        wiersze << w;
        // Looks for a transaction that already books the current visit. The mark is only ever
        // raised here, and it depends on the visit's data, so UstawDaneWizyty and
        // UstawSprawdzanieDuplikatu have to be called before the load.
        if (SprawdzPunktyWizyty && karty::KsiegujeWizyte(t, DataWizytyTekst, PunktyWizyty))
            PunktyWizytyZapisane = true;
    }
    ListViewZwolnienia->addTopLevelItems(wiersze);
    // The balance is calculated from the transactions just read, and the discount from that
    // balance, so both always belong to the rows on screen.
    const int saldo = karty::Saldo(lista);
    Rabat = PoziomRabatu(saldo);
    HTMLabelZwolnieniaStopka->setText(karty::TekstStopki(saldo, Rabat));
}

// Matches the controls to whether a card is loaded. The button for points from a visit follows
// ZWizyty alone; without a card ZapiszTransakcje still refuses to book.
void TFormKartaStalego::UstawPrzyciski()
{
    const bool karta = IdKarty != -1;
    for (QWidget* w : std::initializer_list<QWidget*>{AdvEditUwagi, ButtonDodajZwolnienie, ButtonOdejmijZwolnienie,
                                                      ButtonEdytujZwolnienie, ButtonUsunZwolnienie, ListViewZwolnienia})
        w->setEnabled(karta);
    HTMLabelZwolnieniaStopka->setVisible(karta);
    ButtonPunktyZwizyty->setEnabled(ZWizyty);
}

int TFormKartaStalego::ShowModal() { return exec(); }

// Only stores the visit's data. It is used later by the duplicate check, by the points dialog and
// by DodajPunktyWizyty.
void TFormKartaStalego::UstawDaneWizyty(const DaneWizytyKarty& d)
{
    KwotaWizyty = d.Koszt;
    PunktyWizyty = d.Punkty;
    OperatorWizyty = d.Osoba;
    UwagiWizyty = d.Kod;
    DataWizytyTekst = d.DataTekst;
    DataWizyty = d.Data;
}

void TFormKartaStalego::UstawSprawdzanieDuplikatu(bool wlaczone)
{
    // Switching the look on starts a new one: the mark of an earlier visit must not carry over.
    if (wlaczone)
        PunktyWizytyZapisane = false;
    // Switching the look off leaves PunktyWizytyZapisane as it was, so the result can still be
    // read.
    SprawdzPunktyWizyty = wlaczone;
}

// Books the visit stored by UstawDaneWizyty, without showing the dialog.
bool TFormKartaStalego::DodajPunktyWizyty()
{
    return DodajPunktyWizyty(PunktyWizyty, DataWizyty, OperatorWizyty, UwagiWizyty);
}

bool TFormKartaStalego::DodajPunktyWizyty(int punkty, const QDate& data, const QString& operatorWizyty,
                                          const QString& uwagi)
{
    // KsiegowanieWizyty decides both the kind and the count to store, so the points given here are
    // not necessarily written unchanged. The values then go through the fields of the hidden
    // dialog, because ZapiszTransakcje takes them from there.
    const karty::Ksiegowanie k = karty::KsiegowanieWizyty(punkty);
    FormKartaPunkty->TypTransakcji = k.typ;
    FormKartaPunkty->Punkty = k.punkty;
    FormKartaPunkty->DateTimePicker1->setDate(data);
    FormKartaPunkty->AdvEditOsoba->setText(operatorWizyty);
    FormKartaPunkty->AdvEditKod->setText(uwagi);
    return ZapiszTransakcje();
}

// Writes what the points dialog holds at the moment, whether a user typed it or DodajPunktyWizyty
// put it there. It returns false without a data module, without a card or when the insert fails,
// and shows no message itself; that is left to the caller. After a success the list is read again,
// which also updates the balance and the discount.
bool TFormKartaStalego::ZapiszTransakcje()
{
    if (!MirDM || IdKarty == -1)
        return false;
    karty::Transakcja t;
    t.typ = FormKartaPunkty->TypTransakcji;
    t.punkty = FormKartaPunkty->Punkty;
    t.uwagi = FormKartaPunkty->AdvEditKod->text();
    t.data = FormKartaPunkty->DateTimePicker1->date();
    t.operatorKarty = FormKartaPunkty->AdvEditOsoba->text();
    if (!karty::DodajTransakcje(MirDM->ADOBazaMirovel, IdKarty, IdPacjenta, t))
        return false;
    WczytajKarte(QString(), true);
    return true;
}

// Consumes Enter from either key block in the number field, so the dialog does not handle it as
// well.
bool TFormKartaStalego::eventFilter(QObject* obiekt, QEvent* e)
{
    if (obiekt == AdvEditNumer && e->type() == QEvent::KeyPress) {
        const int klawisz = static_cast<QKeyEvent*>(e)->key();
        if (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter)
            return AdvEditNumerKeyDown(13);
    }
    return QDialog::eventFilter(obiekt, e);
}

// 13 stands for Enter, whichever of the two keys was pressed; other codes are reported as not
// handled.
bool TFormKartaStalego::AdvEditNumerKeyDown(int klawisz)
{
    if (klawisz != 13)
        return false;
    Button2->click();
    return true;
}

void TFormKartaStalego::Button2Click()
{
    const QString numer = AdvEditNumer->text();
    if (numer.isEmpty()) {
        K().Pokaz(QStringLiteral("Wpisz numer karty!"));
        return;
    }
    WczytajKarte(numer, false);
}

// Editing the number parts the window from the loaded card, so nothing can be booked to a card
// other than the one shown. The first keystroke clears everything; after that IdKarty is -1 and
// further keystrokes return at once. The new card is read only on "Pobierz dane" or Enter.
void TFormKartaStalego::AdvEditNumerChange()
{
    if (IdKarty == -1)
        return;
    IdPacjenta = -1;
    IdKarty = -1;
    NumerKarty.clear();
    AdvEditNazwa->clear();
    WyczyscListe();
    UstawPrzyciski();
}

void TFormKartaStalego::ListViewZwolnieniaSelectItem()
{
    ButtonUsunZwolnienie->setEnabled(IdKarty != -1 && !ListViewZwolnienia->selectedItems().isEmpty());
}

void TFormKartaStalego::ButtonDodajZwolnienieClick()
{
    // If the slot is called directly, sender() is null and the last branch below applies: adding
    // points, starting from an amount of 0.
    QObject* przycisk = sender();
    TFormKartaPunkty& d = *FormKartaPunkty;
    d.AdvEditOsoba->clear();
    d.AdvEditKod->clear();
    // Today's date is set first. For a visit it is replaced, but QDateEdit ignores an invalid
    // date, so today remains if the visit has none.
    d.DateTimePicker1->setDate(QDate::currentDate());
    if (ZWizyty) {
        d.DateTimePicker1->setDate(DataWizyty);
        d.AdvEditOsoba->setText(OperatorWizyty);
        d.AdvEditKod->setText(UwagiWizyty);
    }
    // Subtracting starts with the reward kind and 0, points from a visit start with the visit's
    // cost, and plain adding uses the visit kind with 0. A cost of 40 at a rate of 2 thus opens
    // with 80 points, which the user can still change.
    if (przycisk == ButtonOdejmijZwolnienie)
        d.Przygotuj(false, 0, karty::OdjecieNagroda);
    else if (przycisk == ButtonPunktyZwizyty)
        d.Przygotuj(true, KwotaWizyty, karty::NaliczenieWizyta);
    else
        d.Przygotuj(true, 0, karty::NaliczenieWizyta);
    if (d.exec() != QDialog::Accepted)
        return;
    if (!ZapiszTransakcje())
        K().Pokaz(QStringLiteral("Wystąpił błąd podczas dodawania punktów!"));
}

void TFormKartaStalego::ButtonUsunZwolnienieClick()
{
    const QList<QTreeWidgetItem*> wybrane = ListViewZwolnienia->selectedItems();
    if (wybrane.isEmpty() || !MirDM)
        return;
    // The id is copied out as a number, because the reload below deletes the row objects.
    const int id = wybrane.first()->text(KolumnaId).toInt();
    if (!K().ZapytajTak(windowTitle(), QStringLiteral("Czy chcesz usunąć wybraną pozycję?")))
        return;
    if (!karty::UsunTransakcje(MirDM->ADOBazaMirovel, id))
        K().Pokaz(QStringLiteral("Nie udało się usunąć danych."));
    // The list is read again even after a failed delete, so it shows what the database really
    // holds.
    WczytajKarte(QString(), true);
}

void TFormKartaStalego::ButtonUsunKarteClick()
{
    if (IdKarty == -1 || !MirDM)
        return;
    if (!K().ZapytajTak(windowTitle(), QStringLiteral("Czy chcesz usunąć kartę: [") + NumerKarty + QStringLiteral("]?")))
        return;
    // On failure the method ends here and the window keeps the card, so the user can try again.
    if (!karty::UsunKarte(MirDM->ADOBazaMirovel, IdKarty)) {
        K().Pokaz(QStringLiteral("Nie udało się usunąć danych."));
        return;
    }
    // Empties the window while keeping the delete buttons visible. UstawPacjenta does not refresh
    // the enabled controls, so UstawPrzyciski has to follow; the message comes last, when the
    // window no longer shows the deleted card.
    UstawPacjenta(-1, QString(), true);
    UstawPrzyciski();
    K().Pokaz(QStringLiteral("Karta została usunięta"));
}

#include "moc_TFormKartaStalego.cpp"
