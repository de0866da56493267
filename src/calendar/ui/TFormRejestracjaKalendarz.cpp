/*
 * Drives a reservation calendar dialog: it builds its widgets and menus in code, turns the chosen
 * station or group, first day and number of days into planner columns, and fills them with
 * reservations read from the database. Changes of station, date or day count end in ZaladujGrafik,
 * which recomputes the layout unless only reservations are wanted, then runs the query and places
 * the rows that map to a column. IdStanowiska, WidokGrupy, GrupaStanowisk and LiczbaDni are the
 * shared view state and must be set before that call. Showing the dialog restores the stored
 * preferences and rebuilds the station list, which loads the view.
 */
#include "calendar/ui/TFormRejestracjaKalendarz.h"

#include <QtGui/QAction>
#include <QtGui/QShowEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>

#include <exception>

#include "calendar/WymianaGrafiku.h"
#include "calendar/ui/Planer.h"
#include "data/util/DataCzas.h"
#include "data/widgets/EtykietaHtml.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/util/RezCustoms.h"
#include "data/db/SqlFunkcje.h"
#include "data/stanowiska/Stanowiska.h"
#include "shell/Globalne.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/TFormStarter.h"
#include "shell/ui/UstawieniaProgramu.h"

namespace {

// The item's reservation object, owned by the planner item.
class DaneRezerwacji : public mir::PlanerDane, public ObiektRezerwacji {};


// Station rows keep their id under RolaStanowiska; the "all" row and the type rows keep an invalid
// QVariant there, and that is how a click on them is recognised as a group view.
constexpr int RolaStanowiska = Qt::UserRole;
constexpr int RolaGrupy = Qt::UserRole + 1;

const char* const kNotka =
    "<FONT size=\"14\"><P align=\"center\">W programie nie zdefiniowano stanowisk.<BR><BR>Zamknij moduł "
    "<B>REJESTRACJA </B>i przejdź do modułu <B>KONFIGURACJA</B>.</P></FONT>";

}  // namespace

// A cross-cast: PlanerDane and ObiektRezerwacji are unrelated bases that meet only in
// DaneRezerwacji, so static_cast would not do. The result is null when the item has no data or
// data of another kind, and it stays owned by the item.
ObiektRezerwacji* TFormRejestracjaKalendarz::ObiektElementu(const mir::PlanerElement& e)
{
    return dynamic_cast<ObiektRezerwacji*>(e.Obiekt.get());
}

// Replaces whatever the item held, so a pointer taken earlier from ObiektElementu is dangling
// after this call. The dereference can't meet null because the object was created just above it.
ObiektRezerwacji& TFormRejestracjaKalendarz::NowyObiektElementu(mir::PlanerElement& e)
{
    e.Obiekt = std::make_unique<DaneRezerwacji>();
    return *ObiektElementu(e);
}

// The database module may not exist yet; the query then starts without a connection and
// UstawZapytanieRezerwacji supplies one before the first use.
TFormRejestracjaKalendarz::TFormRejestracjaKalendarz(QWidget* parent)
    : QDialog(parent), ADOQueryZadania(MirDM ? &MirDM->ADOBazaMirovel : nullptr)
{
    setObjectName(QStringLiteral("FormRejestracjaKalendarz"));
    setWindowTitle(QStringLiteral("Terminarz"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The clock is a replaceable function, and teraz() falls back on the system time when it is
    // empty.
    Teraz = [] {
        const QDateTime t = QDateTime::currentDateTime();
        return mir::DataCzasScienny(t.date(), t.time());
    };
    PrzeladujStanowiska = [] {
        if (MirDM)
            WczytajStanowiska(*MirDM, false);
    };
    PolaczZBaza = &PolaczZBazaProgramu;
    // The order matters: zbudujMenu fills the menu bar and hands the popup menu to the planner,
    // and both are created by zbuduj.
    zbuduj();
    zbudujMenu();
    polaczPolecenia();
    polaczWymiane();
    // Fills the clock label at once; otherwise it would stay blank until the first timer tick.
    Timer1Timer();
}

TFormRejestracjaKalendarz::~TFormRejestracjaKalendarz() = default;

// ---- building the window

void TFormRejestracjaKalendarz::zbuduj()
{
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    uklad->setMenuBar(MainMenu1);

    // The inner main window carries the dockable station panel.
    Obszar = new QMainWindow(this);
    Obszar->setObjectName(QStringLiteral("Obszar"));
    // QMainWindow makes itself a top-level window by default; the plain widget flag keeps it
    // embedded in the dialog's layout.
    Obszar->setWindowFlags(Qt::Widget);
    uklad->addWidget(Obszar);

    auto* srodek = new QWidget(Obszar);
    auto* pion = new QVBoxLayout(srodek);
    pion->setContentsMargins(4, 4, 4, 4);

    auto* tytul = new QWidget(srodek);
    tytul->setObjectName(QStringLiteral("PanelTytul"));
    auto* poziom = new QHBoxLayout(tytul);
    poziom->setContentsMargins(6, 2, 6, 2);
    LabelTytul = new QLabel(tytul);
    LabelTytul->setObjectName(QStringLiteral("LabelTytul"));
    LabelTytul->setTextFormat(Qt::PlainText);
    QFont f = LabelTytul->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    LabelTytul->setFont(f);
    LabelGodzina = new QLabel(tytul);
    LabelGodzina->setObjectName(QStringLiteral("LabelGodzina"));
    LabelGodzina->setTextFormat(Qt::PlainText);
    LabelGodzina->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    poziom->addWidget(LabelTytul, 1);
    poziom->addWidget(LabelGodzina);
    pion->addWidget(tytul);

    auto* opcje = new QHBoxLayout;
    auto* etykieta = new QLabel(QStringLiteral("Pokaż od dnia:"), srodek);
    DateTimePicker1 = new QDateEdit(srodek);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    DateTimePicker1->setCalendarPopup(true);
    etykieta->setBuddy(DateTimePicker1);
    AdvComboBoxLiczbDni = new QComboBox(srodek);
    AdvComboBoxLiczbDni->setObjectName(QStringLiteral("AdvComboBoxLiczbDni"));
    // The position in this list is the value: indices 0 to 6 mean 1 to 7 days, then 7 is 14, 8 is
    // 30 and 9 is 40. FormActivate and AdvComboBoxLiczbDniChange both hard-code this mapping, so a
    // new or moved entry needs a change in each.
    AdvComboBoxLiczbDni->addItems({QStringLiteral("1 dzień"), QStringLiteral("2 dni"), QStringLiteral("3 dni"),
                                   QStringLiteral("4 dni"), QStringLiteral("5 dni "), QStringLiteral("6 dni "),
                                   QStringLiteral("tydzień"), QStringLiteral("2 tygodnie"), QStringLiteral("miesiąc"),
                                   QStringLiteral("40 dni")});
    AdvComboBoxLiczbDni->setCurrentIndex(5);
    CheckBoxStartPon = new QCheckBox(QStringLiteral("Pokaż od poniedziałku"), srodek);
    CheckBoxStartPon->setObjectName(QStringLiteral("CheckBoxStartPon"));
    AdvComboBoxPokazOdGodziny = new QComboBox(srodek);
    AdvComboBoxPokazOdGodziny->setObjectName(QStringLiteral("AdvComboBoxPokazOdGodziny"));
    AdvComboBoxPokazOdGodziny->addItems({QStringLiteral("pokaż od początku"), QStringLiteral("pokaż od teraz")});
    // Two fixed entries come first, so hour h sits at index h + 2; przewinDoGodziny subtracts the
    // 2 again.
    for (int h = 0; h < 24; ++h)
        AdvComboBoxPokazOdGodziny->addItem(QStringLiteral("pokaż od %1:00").arg(h, 2, 10, QLatin1Char('0')));
    AdvComboBox1 = new QComboBox(srodek);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    // SkalujWysokosc uses the index of an entry to look up PlanerSkaleWysokosci, so both lists
    // must keep the same order.
    AdvComboBox1->addItems({QStringLiteral("Skala 100%"), QStringLiteral("Skala  75%"), QStringLiteral("Skala  68%"),
                            QStringLiteral("Skala  60%"), QStringLiteral("Skala  50%")});
    ButtonOdswiez = new QPushButton(QStringLiteral("Odśwież (F5)"), srodek);
    ButtonOdswiez->setObjectName(QStringLiteral("ButtonOdswiez"));
    // Push buttons in a QDialog are auto-default, so without this Enter pressed in another control
    // could trigger a reload.
    ButtonOdswiez->setAutoDefault(false);
    Button6 = new QPushButton(QStringLiteral("Szukaj"), srodek);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->setAutoDefault(false);
    opcje->addWidget(etykieta);
    opcje->addWidget(DateTimePicker1);
    opcje->addSpacing(8);
    opcje->addWidget(AdvComboBoxLiczbDni);
    opcje->addWidget(CheckBoxStartPon);
    opcje->addSpacing(8);
    opcje->addWidget(AdvComboBoxPokazOdGodziny);
    opcje->addWidget(AdvComboBox1);
    opcje->addStretch(1);
    opcje->addWidget(Button6);
    opcje->addWidget(ButtonOdswiez);
    pion->addLayout(opcje);

    // The notice covers the planner's area when there is no station to show.
    auto* plansza = new QWidget(srodek);
    auto* siatka = new QGridLayout(plansza);
    siatka->setContentsMargins(0, 0, 0, 0);
    Planner1 = new mir::Planer(plansza);
    Planner1->setObjectName(QStringLiteral("Planner1"));
    // The day is looked up when the planner asks, so a layout computed later takes effect without
    // setting this function again.
    Planner1->UstawDzienPozycji([this](int p) { return Planner1PositionToDay(p); });
    HTMLabelTekst = new QLabel(plansza);
    HTMLabelTekst->setObjectName(QStringLiteral("HTMLabelTekst"));
    HTMLabelTekst->setAutoFillBackground(true);
    HTMLabelTekst->setAlignment(Qt::AlignCenter);
    HTMLabelTekst->setWordWrap(true);
    UstawEtykieteHtml(HTMLabelTekst, QString::fromUtf8(kNotka));
    HTMLabelTekst->hide();
    siatka->addWidget(Planner1, 0, 0);
    siatka->addWidget(HTMLabelTekst, 0, 0);
    pion->addWidget(plansza, 1);
    Obszar->setCentralWidget(srodek);

    PanelStanowiska = new QDockWidget(QStringLiteral("Stanowiska"), Obszar);
    PanelStanowiska->setObjectName(QStringLiteral("PanelStanowiska"));
    // Floating is left out of the features, so the panel can be closed or moved between dock areas
    // but not torn off. Once closed it returns through Edytujmirovele1Click.
    PanelStanowiska->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    ListViewStanowiska = new QListWidget(PanelStanowiska);
    ListViewStanowiska->setObjectName(QStringLiteral("ListViewStanowiska"));
    ListViewStanowiska->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewStanowiska->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewStanowiska->setMinimumWidth(170);
    PanelStanowiska->setWidget(ListViewStanowiska);
    Obszar->addDockWidget(Qt::LeftDockWidgetArea, PanelStanowiska);
    Obszar->resizeDocks({PanelStanowiska}, {200}, Qt::Horizontal);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The label can run up to five seconds behind the clock.
    Timer1->setInterval(5000);
    Timer1->start();

    connect(Timer1, &QTimer::timeout, this, &TFormRejestracjaKalendarz::Timer1Timer);
    // The signal also comes when the selection becomes empty; that case is ignored and the current
    // view stays.
    connect(ListViewStanowiska, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> wybrane = ListViewStanowiska->selectedItems();
        if (!wybrane.isEmpty())
            ListViewStanowiskaSelectItem(wybrane.first());
    });
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, &TFormRejestracjaKalendarz::DateTimePicker1Change);
    // The activated signal comes from a user's choice, not from setCurrentIndex, and it also comes
    // when the current entry is picked again, which then reloads the view.
    connect(AdvComboBoxLiczbDni, qOverload<int>(&QComboBox::activated), this,
            &TFormRejestracjaKalendarz::AdvComboBoxLiczbDniChange);
    connect(CheckBoxStartPon, &QCheckBox::toggled, this, &TFormRejestracjaKalendarz::CheckBoxStartPonClick);
    connect(AdvComboBoxPokazOdGodziny, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TFormRejestracjaKalendarz::PokazOdTeraz);
    connect(AdvComboBox1, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TFormRejestracjaKalendarz::SkalujWysokosc);
    connect(ButtonOdswiez, &QPushButton::clicked, this, &TFormRejestracjaKalendarz::Odswiez);
    connect(Planner1, &mir::Planer::Nastepny, this, &TFormRejestracjaKalendarz::Planner1PlannerNext);
    connect(Planner1, &mir::Planer::Poprzedni, this, &TFormRejestracjaKalendarz::Planner1PlannerPrev);
    connect(Planner1, &mir::Planer::ZmianaPozycji, this, &TFormRejestracjaKalendarz::Planner1PlannerSelChange);
    connect(Planner1, &mir::Planer::PrzedMenu, this, [this](mir::PlanerElement*) { PopupMenu1Popup(); });
    connect(Planner1, &mir::Planer::Dymek, this, &TFormRejestracjaKalendarz::Planner1ItemBalloon);
    // The scale combo was filled before it was connected, so its initial entry has to be applied
    // by hand.
    SkalujWysokosc();
    resize(1100, 700);
}

QAction* TFormRejestracjaKalendarz::pozycja(QMenu* menu, const char* nazwa, const QString& tekst, bool dostepna)
{
    QAction* a = menu->addAction(tekst);
    a->setObjectName(QString::fromLatin1(nazwa));
    // Has to precede pokaz, which looks the action up in m_dostepne to decide whether it may be
    // seen.
    if (dostepna)
        m_dostepne.insert(a);
    pokaz(a, true);
    return a;
}

// An action is visible only if the rule asks for it and it belongs to m_dostepne. The rule is
// stored either way, so WidocznaWgZasad can answer true for an action that is hidden. Adding an
// action to the set later changes nothing on screen until pokaz runs again.
void TFormRejestracjaKalendarz::pokaz(QAction* a, bool widoczna)
{
    a->setProperty("WidocznaWgZasad", widoczna);
    a->setVisible(widoczna && m_dostepne.contains(a));
}

bool TFormRejestracjaKalendarz::WidocznaWgZasad(const QAction* a)
{
    return a->property("WidocznaWgZasad").toBool();
}

void TFormRejestracjaKalendarz::wlacz(QAction* a, bool wlaczona)
{
    // Qt keeps a hidden action disabled: the rule is kept beside it.
    a->setProperty("WlaczonaWgZasad", wlaczona);
    a->setEnabled(wlaczona);
}

// Reads the stored rule, not Qt's state. An action that never went through wlacz gives false here,
// although a new QAction is enabled by default.
bool TFormRejestracjaKalendarz::WlaczonaWgZasad(const QAction* a)
{
    return a->property("WlaczonaWgZasad").toBool();
}

// Hides a menu whose actions are all hidden, even when the caller wants it shown. It looks at the
// current visibility of the actions, so it must run after the pokaz calls that concern them.
void TFormRejestracjaKalendarz::pokazMenu(QMenu* menu, bool widoczne)
{
    bool cos = false;
    for (QAction* a : menu->actions())
        cos = cos || a->isVisible();
    menu->menuAction()->setProperty("WidocznaWgZasad", widoczne);
    menu->menuAction()->setVisible(widoczne && cos);
}

void TFormRejestracjaKalendarz::zbudujMenu()
{
    Plik1 = MainMenu1->addMenu(QStringLiteral("Plik"));
    Plik1->setObjectName(QStringLiteral("Plik1"));
    Ustawieniaprogramu1 = pozycja(Plik1, "Ustawieniaprogramu1", QStringLiteral("Ustawienia programu ..."));
    Odwiepoczeniezbazdanych1 =
        pozycja(Plik1, "Odwiepoczeniezbazdanych1", QStringLiteral("Odśwież połączenie z bazą danych..."));
    Aktualizujjednostkikierujcedlaprzyszychrezerwacji1 =
        pozycja(Plik1, "Aktualizujjednostkikierujcedlaprzyszychrezerwacji1",
                QStringLiteral("Aktualizuj jednostki kierujące dla przyszłych rezerwacji (wartość zostanie pobrana z "
                               "danych pacjenta)"));
    Aktualizujjednostkikierujcedlawszystkichrezerwacji1 =
        pozycja(Plik1, "Aktualizujjednostkikierujcedlawszystkichrezerwacji1",
                QStringLiteral("Aktualizuj jednostki kierujące dla wszystkich rezerwacji (wartość zostanie pobrana z "
                               "danych pacjenta)"));
    ZapiszdoformatuHTML1 = pozycja(Plik1, "ZapiszdoformatuHTML1", QStringLiteral("Zapisz do formatu HTML"));
    Plik1->addSeparator();
    Zamknij1 = pozycja(Plik1, "Zamknij1", QStringLiteral("Zamknij"), true);
    connect(Zamknij1, &QAction::triggered, this, &TFormRejestracjaKalendarz::Zamknij1Click);

    Widok1 = MainMenu1->addMenu(QStringLiteral("Widok"));
    Widok1->setObjectName(QStringLiteral("Widok1"));
    Edytujmirovele1 =
        pozycja(Widok1, "Edytujmirovele1", QStringLiteral("Pokaż panel boczny z listą stanowisk"), true);
    Widok1->addSeparator();
    GrupowaniestanowiskwgpolaTYP1 =
        pozycja(Widok1, "GrupowaniestanowiskwgpolaTYP1", QStringLiteral("Grupowanie stanowisk wg pola TYP"), true);
    Dlagrupywidok1dziedlawybranegostanowiskatydzie1 =
        pozycja(Widok1, "Dlagrupywidok1dziedlawybranegostanowiskatydzie1",
                QStringLiteral("Dla grupy - 1 dzień,  dla  wybranego stanowiska - 6 dni"), true);
    Autmatycznaszerokokolumn1 =
        pozycja(Widok1, "Autmatycznaszerokokolumn1", QStringLiteral("Automatyczna szerokość kolumn"), true);
    for (QAction* a : {GrupowaniestanowiskwgpolaTYP1, Dlagrupywidok1dziedlawybranegostanowiskatydzie1,
                       Autmatycznaszerokokolumn1})
        a->setCheckable(true);
    // These actions are bound to triggered, not toggled, so the setChecked calls in FormActivate
    // only set the ticks and run none of the handlers.
    connect(Edytujmirovele1, &QAction::triggered, this, &TFormRejestracjaKalendarz::Edytujmirovele1Click);
    connect(GrupowaniestanowiskwgpolaTYP1, &QAction::triggered, this,
            &TFormRejestracjaKalendarz::GrupowaniestanowiskwgpolaTYP1Click);
    connect(Dlagrupywidok1dziedlawybranegostanowiskatydzie1, &QAction::triggered, this,
            &TFormRejestracjaKalendarz::Dlagrupywidok1dziedlawybranegostanowiskatydzie1Click);
    connect(Autmatycznaszerokokolumn1, &QAction::triggered, this,
            &TFormRejestracjaKalendarz::Autmatycznaszerokokolumn1Click);

    Wydruki1 = MainMenu1->addMenu(QStringLiteral("Wydruki"));
    Wydruki1->setObjectName(QStringLiteral("Wydruki1"));
    Zestawieniewizyt1 = pozycja(Wydruki1, "Zestawieniewizyt1", QStringLiteral("Zestawienie rezerwacji ..."));
    Zestawieniepacjentwtabelka1 =
        pozycja(Wydruki1, "Zestawieniepacjentwtabelka1", QStringLiteral("Zestawienie pacjentów [tabelka]"));
    Wystawrachunek1 = pozycja(Wydruki1, "Wystawrachunek1", QStringLiteral("Wystaw rachunek"));
    Wystawrachunekfaktur1 = pozycja(Wydruki1, "Wystawrachunekfaktur1", QStringLiteral("Wystaw rachunek / fakturę"));
    Wystawfakturwserwisieonline1 =
        pozycja(Wydruki1, "Wystawfakturwserwisieonline1", QStringLiteral("Wystaw fakturę w serwisie online"));

    ImportEksport1 = MainMenu1->addMenu(QStringLiteral("Import/Eksport"));
    ImportEksport1->setObjectName(QStringLiteral("ImportEksport1"));
    Wylijdane1 = pozycja(ImportEksport1, "Wylijdane1", QStringLiteral("Wyślij dane"));
    Pobierzdane1 = pozycja(ImportEksport1, "Pobierzdane1", QStringLiteral("Pobierz dane"));

    Powiadomienia1 = MainMenu1->addMenu(QStringLiteral("Powiadomienia"));
    Powiadomienia1->setObjectName(QStringLiteral("Powiadomienia1"));
    Wylijpowiadomienie1 = pozycja(Powiadomienia1, "Wylijpowiadomienie1", QStringLiteral("Wyślij powiadomienia ..."));
    Wylijwiadomoemail1 = pozycja(Powiadomienia1, "Wylijwiadomoemail1", QStringLiteral("Wyślij wiadomość e-mail ..."));
    WylijwiadomoSMS1 = pozycja(Powiadomienia1, "WylijwiadomoSMS1", QStringLiteral("Wyślij wiadomość SMS ..."));
    Pomoc1 = pozycja(Powiadomienia1, "Pomoc1", QStringLiteral("Pomoc [Jak zacząć?]"));

    Kartastaegoklienta1 = MainMenu1->addMenu(QStringLiteral("Karta stałego klienta"));
    Kartastaegoklienta1->setObjectName(QStringLiteral("Kartastaegoklienta1"));
    Obsuga1 = pozycja(Kartastaegoklienta1, "Obsuga1", QStringLiteral("Obsługa"));
    Zestawieniekart1 = pozycja(Kartastaegoklienta1, "Zestawieniekart1", QStringLiteral("Zestawienie kart ..."));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Rezerwujtermin1 = pozycja(PopupMenu1, "Rezerwujtermin1", QStringLiteral("Rezerwuj termin ..."));
    Rezerwacjagrupowa1 = pozycja(PopupMenu1, "Rezerwacjagrupowa1", QStringLiteral("Rezerwacja grupowa ..."));
    Wstawnotatk1 = pozycja(PopupMenu1, "Wstawnotatk1", QStringLiteral("Wstaw notatkę ..."));
    Edytujrezerwacj1 = pozycja(PopupMenu1, "Edytujrezerwacj1", QStringLiteral("Edytuj rezerwację ..."));
    PopupMenu1->addSeparator();
    Kopiujpacjenta1 = pozycja(PopupMenu1, "Kopiujpacjenta1", QStringLiteral("Wybierz pacjenta"));
    Kopiuj1 = pozycja(PopupMenu1, "Kopiuj1", QStringLiteral("Kopiuj"));
    Wkejskopiowanrezerwacj1 =
        pozycja(PopupMenu1, "Wkejskopiowanrezerwacj1", QStringLiteral("Przenieś tu skopiowaną rezerwację"));
    PopupMenu1->addSeparator();
    Bazapacjentw1 = pozycja(PopupMenu1, "Bazapacjentw1", QStringLiteral("Baza osób ..."));
    PopupMenu1->addSeparator();
    Usun1 = pozycja(PopupMenu1, "Usun1", QStringLiteral("Usuń ..."));
    // The planner keeps just a guarded pointer; the menu belongs to this dialog.
    Planner1->UstawMenu(PopupMenu1);

    // Comes last because pokazMenu judges each menu by the actions already added to it.
    for (QMenu* m : {Plik1, Widok1, Wydruki1, ImportEksport1, Powiadomienia1, Kartastaegoklienta1})
        pokazMenu(m, true);
}

// ---- the service interface

void TFormRejestracjaKalendarz::Ustaw(const UstawieniaFormRejestracjaKalendarz& u)
{
    // Values are only stored here. ShowModal applies the window state and the next rebuild of the
    // station list applies the station, so call this before showing the dialog.
    Zmaksymalizowane = u.Zmaksymalizowane;
    IdStanowiska = u.IdStanowiska;
    IdWybranegoPacjenta = u.IdWybranegoPacjenta;
    OtwartyZWizyt = u.OtwartyZWizyt;
}

int TFormRejestracjaKalendarz::ShowModal()
{
    // Only the maximised bit is changed; other window state flags are left as they were.
    setWindowState(Zmaksymalizowane ? (windowState() | Qt::WindowMaximized) : (windowState() & ~Qt::WindowMaximized));
    const int wynik = Okna::PokazModalnie(*this);
    // The flag holds for one showing; the next one needs Ustaw to set it again.
    OtwartyZWizyt = false;
    return wynik;
}


// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. Skipping them keeps the user's date, station and copied reservation, all of which
// FormActivate would reset or reread.
void TFormRejestracjaKalendarz::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormActivate();
}

// ---- activation and the side list

QDateTime TFormRejestracjaKalendarz::teraz() const
{
    return Teraz ? Teraz() : QDateTime::currentDateTime();
}

mir::PytaniaIKomunikaty& TFormRejestracjaKalendarz::komunikaty()
{
    return mir::KomunikatyLubOkienne(Komunikaty);
}

void TFormRejestracjaKalendarz::ustawPierwszyDzien(const QDate& d)
{
    // Without the blocker dateChanged would run DateTimePicker1Change, which clears the Monday
    // option, stores that as the preference and loads the view.
    const QSignalBlocker blokada(DateTimePicker1);
    DateTimePicker1->setDate(d);
}

// Moves only the combo box; the caller has to keep LiczbaDni in step.
void TFormRejestracjaKalendarz::ustawListeDni(int indeks)
{
    const QSignalBlocker blokada(AdvComboBoxLiczbDni);
    AdvComboBoxLiczbDni->setCurrentIndex(indeks);
}

// Puts the stored preferences into the controls without reacting to them, then lets the rebuild of
// the station list do a single load.
void TFormRejestracjaKalendarz::FormActivate()
{
    // As long as no settings window exists, the invoice actions are treated as wanted.
    const bool rachunki = Okna::JesliIstnieje<TFormUstawienia>() ? Okna::JesliIstnieje<TFormUstawienia>()->CzyRachunki()
                                                                 : true;
    pokaz(Zestawieniepacjentwtabelka1, true);
    pokaz(Wystawrachunek1, rachunki);
    pokaz(Wystawrachunekfaktur1, rachunki);
    pokaz(ZapiszdoformatuHTML1, false);
    // Follows the pokaz calls above, since a menu's visibility depends on its actions. Widok1 is
    // not in the list because none of its actions changed here.
    for (QMenu* m : {ImportEksport1, Powiadomienia1, Kartastaegoklienta1, Wydruki1, Plik1})
        pokazMenu(m, true);
    PlikImportuGrafiku = mir::DolaczDoFolderu(FolderDanych, mir::kPlikPobranegoGrafiku);

    // While this is set, the day count, Monday and grouping handlers return at once, so
    // half-restored settings are neither stored nor loaded.
    WTrakcieUstawiania = true;
    LiczbaDni = Ust.RezerwacjaLiczbaDni;
    {
        const QSignalBlocker blokada(CheckBoxStartPon);
        CheckBoxStartPon->setChecked(Ust.RezerwacjaOdPoniedzialku);
    }
    // The reverse of the mapping in AdvComboBoxLiczbDniChange: 14 days select index 7, and 5 days
    // select index 4.
    if (LiczbaDni == 14)
        ustawListeDni(7);
    else if (LiczbaDni == 30)
        ustawListeDni(8);
    else if (LiczbaDni == 40)
        ustawListeDni(9);
    else if (LiczbaDni >= 1 && LiczbaDni <= 7)
        ustawListeDni(LiczbaDni - 1);
    // A Monday start applies only to views longer than four days. This must be set before the
    // first day is chosen, because that choice tests isEnabled.
    CheckBoxStartPon->setEnabled(LiczbaDni > 4);

    const QDate d = dzis();
    // Goes back to Monday of the current week: on a Thursday dayOfWeek() is 4, so 1 - 4 moves
    // three days back, and on a Sunday it moves six days back.
    ustawPierwszyDzien(CheckBoxStartPon->isChecked() && CheckBoxStartPon->isEnabled() ? d.addDays(1 - d.dayOfWeek())
                                                                                       : d);
    GrupowaniestanowiskwgpolaTYP1->setChecked(Ust.GrupowanieStanowisk);
    Dlagrupywidok1dziedlawybranegostanowiskatydzie1->setChecked(Ust.gPrzestawLiczbeDni);
    Autmatycznaszerokokolumn1->setChecked(Ust.gAutomatycznaSzerokoscKolumn);
    WTrakcieUstawiania = false;

    // Must precede the rebuild below, which copies its rows from ListaStanowisk.
    if (PrzeladujStanowiska)
        PrzeladujStanowiska();
    // Called directly because setChecked doesn't emit triggered; WTrakcieUstawiania has to be
    // false by now or the call would return without loading.
    GrupowaniestanowiskwgpolaTYP1Click();
    // -1 means that no reservation is copied, which keeps the paste action disabled in
    // PopupMenu1Popup.
    IdKopiowanejRezerwacji = -1;
}

// Rebuilds the side list in the order "all", types if grouping is on, then active stations. It
// then picks a station and always returns to the single-station view.
void TFormRejestracjaKalendarz::GrupowaniestanowiskwgpolaTYP1Click()
{
    if (WTrakcieUstawiania)
        return;
    Ust.GrupowanieStanowisk = GrupowaniestanowiskwgpolaTYP1->isChecked();
    {
        // Blocked so that clearing or filling the list can't start a load through the selection
        // handler while rows are incomplete.
        const QSignalBlocker blokada(ListViewStanowiska);
        ListViewStanowiska->clear();
    }
    const auto dodaj = [this](const QString& tekst, const QVariant& stanowisko, const QString& grupa) {
        auto* w = new QListWidgetItem(tekst);
        w->setData(RolaStanowiska, stanowisko);
        w->setData(RolaGrupy, grupa);
        const QSignalBlocker blokada(ListViewStanowiska);
        ListViewStanowiska->addItem(w);
        return w;
    };
    // With neither a station nor a type, this row leads to a group view with an empty group name.
    dodaj(QStringLiteral("-- wszystkie --"), QVariant(), QString());

    QList<MirStanowisko> aktywne;
    for (int i = 0; i < ListaStanowisk.Ilosc(); ++i) {
        const MirStanowisko st = ListaStanowisk.Pozycja(i);
        if (st.CzyAktywne())
            aktywne << st;
    }
    // Collects the distinct types of active stations. Equality is decided by PorownajPlCi, so of
    // several spellings it treats as equal the first one met becomes the heading.
    if (Ust.GrupowanieStanowisk) {
        QStringList typy;
        for (const MirStanowisko& st : aktywne) {
            if (st.TYP.isEmpty())
                continue;
            bool jest = false;
            for (const QString& t : typy)
                jest = jest || mir::PorownajPlCi(t, st.TYP) == 0;
            if (!jest)
                typy << st.TYP;
        }
        std::stable_sort(typy.begin(), typy.end(),
                         [](const QString& a, const QString& b) { return mir::PorownajPlCi(a, b) < 0; });
        for (const QString& t : typy)
            dodaj(t, QVariant(), t);
    }
    QListWidgetItem* fokus = nullptr;
    for (const MirStanowisko& st : aktywne) {
        QListWidgetItem* w = dodaj(st.NAZWA, st.IDST, st.TYP);
        // The first active station is the fallback and the one matching IdStanowiska replaces it.
        // With ids 3, 5, 7 and IdStanowiska 5, the focus goes to 3, then to 5, and 7 leaves it
        // alone. The last test keeps the first match if an id should repeat.
        if (!fokus || (st.IDST == IdStanowiska && fokus->data(RolaStanowiska).toInt() != IdStanowiska))
            fokus = w;
    }
    if (fokus) {
        const QSignalBlocker blokada(ListViewStanowiska);
        // NoUpdate makes the row current without selecting it, so a later click on that same row
        // still changes the selection and reaches the handler.
        ListViewStanowiska->setCurrentItem(fokus, QItemSelectionModel::NoUpdate);
    }
    HTMLabelTekst->setVisible(!fokus);
    // The notice shares a grid cell with the planner, so it has to be brought to the front to
    // cover it.
    if (!fokus)
        HTMLabelTekst->raise();
    IdStanowiska = fokus ? fokus->data(RolaStanowiska).toInt() : -1;
    WidokGrupy = false;
    ZaladujGrafik(false);
}

// A valid station id opens the single-station view; anything else opens the view of the row's
// group, which is empty for the "all" row.
void TFormRejestracjaKalendarz::ListViewStanowiskaSelectItem(QListWidgetItem* wpis)
{
    if (!wpis)
        return;
    const QVariant st = wpis->data(RolaStanowiska);
    if (st.isValid()) {
        IdStanowiska = st.toInt();
        WidokGrupy = false;
        GrupaStanowisk.clear();
        // Six days for one station, at list index 5, or one day for a group, at index 0. Only
        // LiczbaDni changes, not the stored preference, so the next activation brings the user's
        // own day count back.
        if (Ust.gPrzestawLiczbeDni) {
            ustawListeDni(5);
            LiczbaDni = 6;
        }
    } else {
        IdStanowiska = -1;
        WidokGrupy = true;
        GrupaStanowisk = wpis->data(RolaGrupy).toString();
        if (Ust.gPrzestawLiczbeDni) {
            ustawListeDni(0);
            LiczbaDni = 1;
        }
    }
    CheckBoxStartPon->setEnabled(LiczbaDni > 4);
    ZaladujGrafik(false);
    // Has to follow the load, which refills StanowiskaPozycji. In a group view the current station
    // is that of the selected column, or of the first column when nothing is selected.
    const int p = Planner1->ZaznaczonaPozycja() >= 0 ? Planner1->ZaznaczonaPozycja() : 0;
    // With no position at all the view has no current station.
    IdStanowiska = p < StanowiskaPozycji.size() ? StanowiskaPozycji.at(p) : -1;
    UstawTytulStanowiska(IdStanowiska);
}

void TFormRejestracjaKalendarz::Dlagrupywidok1dziedlawybranegostanowiskatydzie1Click()
{
    // Only remembers the choice; it acts when a row is next selected in the station list.
    Ust.gPrzestawLiczbeDni = Dlagrupywidok1dziedlawybranegostanowiskatydzie1->isChecked();
}

void TFormRejestracjaKalendarz::Edytujmirovele1Click()
{
    PanelStanowiska->show();
}

void TFormRejestracjaKalendarz::Autmatycznaszerokokolumn1Click()
{
    // Takes effect with the next full load, where the layout reads this setting.
    Ust.gAutomatycznaSzerokoscKolumn = Autmatycznaszerokokolumn1->isChecked();
}

// ---- view options

void TFormRejestracjaKalendarz::DateTimePicker1Change()
{
    // Unticking runs CheckBoxStartPonClick, which stores the preference but doesn't load because
    // the box is no longer checked. With the preference off, przesun moves by single days from the
    // picked date.
    CheckBoxStartPon->setChecked(false);
    Ust.RezerwacjaOdPoniedzialku = false;
    ZaladujGrafik(false);
}

void TFormRejestracjaKalendarz::AdvComboBoxLiczbDniChange()
{
    if (WTrakcieUstawiania)
        return;
    const int i = AdvComboBoxLiczbDni->currentIndex();
    // Index 4 gives 5 days through i + 1, while the last three entries have lengths of their own.
    const int dni = i == 9 ? 40 : i == 8 ? 30 : i == 7 ? 14 : i + 1;
    LiczbaDni = dni;
    Ust.RezerwacjaLiczbaDni = dni;
    CheckBoxStartPon->setEnabled(LiczbaDni > 4);
    ZaladujGrafik(false);
}

// Ticking the box moves the first day back to its Monday and reloads. Unticking only stores the
// preference and leaves the shown days as they are.
void TFormRejestracjaKalendarz::CheckBoxStartPonClick()
{
    if (WTrakcieUstawiania)
        return;
    Ust.RezerwacjaOdPoniedzialku = CheckBoxStartPon->isChecked();
    if (CheckBoxStartPon->isEnabled() && CheckBoxStartPon->isChecked()) {
        const QDate d = DateTimePicker1->date();
        ustawPierwszyDzien(d.addDays(1 - d.dayOfWeek()));
        ZaladujGrafik(false);
    }
}

// Index 0 leaves the scroll position alone, index 1 takes the current hour and higher ones the
// hour i - 2. Skala counts as minutes per row: index 10 means 8:00, and with a scale of 15 that is
// row 8 * 60 / 15 = 32. The lower bound of 1 avoids a division by zero.
void TFormRejestracjaKalendarz::przewinDoGodziny()
{
    const int i = AdvComboBoxPokazOdGodziny->currentIndex();
    if (i <= 0)
        return;
    const int godzina = i == 1 ? teraz().time().hour() : i - 2;
    Planner1->UstawGornyWiersz(godzina * 60 / std::max(1, m_uklad.Skala));
}

void TFormRejestracjaKalendarz::PokazOdTeraz()
{
    przewinDoGodziny();
}

void TFormRejestracjaKalendarz::SkalujWysokosc()
{
    const QVector<mir::PlanerSkalaWysokosci>& skale = mir::PlanerSkaleWysokosci();
    // A combo without a current entry reports -1, which the clamp turns into the first scale. The
    // list of scales must not be empty.
    const int i = std::clamp(AdvComboBox1->currentIndex(), 0, int(skale.size()) - 1);
    Planner1->UstawWysokoscWiersza(skale.at(i).WysokoscWiersza, skale.at(i).WspolczynnikCzcionki);
}

// Moves by a week only when the view has more than four days and the Monday preference is on, so
// the view keeps starting on a Monday. A three-day view moves by one day even with the preference
// on.
void TFormRejestracjaKalendarz::przesun(int kierunek)
{
    const int krok = LiczbaDni > 4 && Ust.RezerwacjaOdPoniedzialku ? 7 : 1;
    ustawPierwszyDzien(DateTimePicker1->date().addDays(kierunek * krok));
    ZaladujGrafik(false);
}

void TFormRejestracjaKalendarz::Planner1PlannerNext()
{
    przesun(1);
}

void TFormRejestracjaKalendarz::Planner1PlannerPrev()
{
    przesun(-1);
}

void TFormRejestracjaKalendarz::Planner1PlannerSelChange(int pozycja)
{
    // In a single-station view this gives back the same station. In a group view the title and the
    // number of places follow the selected column.
    IdStanowiska = StanowiskoPozycji(pozycja);
    UstawTytulStanowiska(IdStanowiska);
}

// A position outside the current layout gets an invalid date.
QDate TFormRejestracjaKalendarz::Planner1PositionToDay(int pozycja) const
{
    return pozycja >= 0 && pozycja < DniPozycji.size() ? mir::DataNumeruDnia(DniPozycji.at(pozycja)) : QDate();
}

void TFormRejestracjaKalendarz::PopupMenu1Popup()
{
    // Editing, deleting and copying need one definite item, so they are disabled with none or
    // several selected. Pasting depends only on a copied reservation.
    const bool jeden = Planner1->Zaznaczone().size() == 1;
    for (QAction* a : {Edytujrezerwacj1, Usun1, Kopiujpacjenta1, Kopiuj1})
        wlacz(a, jeden);
    wlacz(Wkejskopiowanrezerwacj1, IdKopiowanejRezerwacji != -1);
}

void TFormRejestracjaKalendarz::Timer1Timer()
{
    LabelGodzina->setText(mir::TekstZegara(teraz()));
}

void TFormRejestracjaKalendarz::Planner1ItemBalloon(mir::PlanerElement* e, QString& tekst)
{
    // The text is both input and output: the planner's proposal goes in and is replaced. An item
    // without a reservation object passes null.
    tekst = mir::TekstDymku(tekst, e ? ObiektElementu(*e) : nullptr);
}

// ---- loading

int TFormRejestracjaKalendarz::StanowiskoPozycji(int pozycja) const
{
    // In a single-station view the columns differ only by day, so the position is ignored and not
    // checked against the range.
    if (!WidokGrupy)
        return IdStanowiska;
    return pozycja >= 0 && pozycja < StanowiskaPozycji.size() ? StanowiskaPozycji.at(pozycja) : -1;
}

// Sets the title and with it which reservation action is offered: a station with one place gets
// the single one, a larger one the group one. An unknown id shows "?" and offers neither.
void TFormRejestracjaKalendarz::UstawTytulStanowiska(int idStanowiska)
{
    const std::optional<MirStanowisko> st = ListaStanowisk.Znajdz(idStanowiska);
    if (st) {
        LabelTytul->setText(QStringLiteral("[") + st->TYP + QStringLiteral("]  -> ") + st->NAZWA);
        // A stored limit of 0 or less counts as one place.
        MaksMiejsc = std::max(1, st->max_poz);
        pokaz(Rezerwujtermin1, MaksMiejsc == 1);
        pokaz(Rezerwacjagrupowa1, MaksMiejsc > 1);
    } else {
        LabelTytul->setText(QStringLiteral("?"));
        MaksMiejsc = 1;
        pokaz(Rezerwujtermin1, false);
        pokaz(Rezerwacjagrupowa1, false);
    }
}

void TFormRejestracjaKalendarz::UstawZapytanieRezerwacji(int idStanowiska)
{
    // Closed first because the SQL and parameters of the previous view are about to be replaced.
    ADOQueryZadania.Close();
    if (MirDM && !ADOQueryZadania.Connection())
        ADOQueryZadania.SetConnection(&MirDM->ADOBazaMirovel);
    const mir::ZapytanieSql z =
        mir::ZapytanieRezerwacji(WidokGrupy, idStanowiska, DateTimePicker1->date(), LiczbaDni);
    ADOQueryZadania.SetSQL(z.Sql);
    ADOQueryZadania.SetParams(z.Parametry);
    ADOQueryZadania.Open();
    // Every row is placed at once: one read of them all rather than growing pages.
    ADOQueryZadania.RecordCount();
}

// With tylkoRezerwacje true the columns, captions, colours and scroll position stay and only the
// items are reread. That needs m_uklad from an earlier full load, since rows are matched to
// columns through it.
void TFormRejestracjaKalendarz::ZaladujGrafik(bool tylkoRezerwacje)
{
    MaksMiejsc = mir::MiejscaStanowiska(ListaStanowisk, IdStanowiska);
    pokaz(Rezerwujtermin1, MaksMiejsc == 1);
    pokaz(Rezerwacjagrupowa1, MaksMiejsc > 1);
    // Both ways out below call EndUpdate; a new early return must do the same or the planner stays
    // blocked.
    Planner1->BeginUpdate();
    if (!tylkoRezerwacje) {
        mir::ParametryUkladu p;
        p.IdStanowiska = IdStanowiska;
        p.WidokGrupy = WidokGrupy;
        p.GrupaStanowisk = GrupaStanowisk;
        p.PierwszyDzien = DateTimePicker1->date();
        p.LiczbaDni = LiczbaDni;
        p.Dzis = dzis();
        p.AutomatycznaSzerokosc = Ust.gAutomatycznaSzerokoscKolumn;
        m_uklad = mir::ObliczUklad(ListaStanowisk, p);
        // These copies serve the planner's day callback and the station lookup, so they have to be
        // replaced before the planner is given its new positions.
        StanowiskaPozycji = m_uklad.StanowiskaPozycji;
        DniPozycji = m_uklad.DniPozycji;
        // Items of the old layout go first: their positions may not exist in the new one.
        Planner1->UsunElementy();
        // A layout without groups reports 0, while the planner gets a group size of at least 1;
        // the group captions are then skipped by the loop condition.
        Planner1->UstawPozycje(m_uklad.Pozycje(), std::max(1, m_uklad.Grupa), m_uklad.SzerokoscPozycji);
        Planner1->WyczyscNaglowki();
        for (int g = 0; g < m_uklad.NaglowkiGrup.size() && m_uklad.Grupa > 0; ++g)
            Planner1->UstawNaglowekGrupy(g, m_uklad.NaglowkiGrup.at(g));
        for (int n = 0; n < m_uklad.Pozycje(); ++n)
            Planner1->UstawNaglowekPozycji(n, m_uklad.NaglowkiPozycji.at(n));
        Planner1->UstawWiersze(m_uklad.Skala, m_uklad.PierwszyWiersz, m_uklad.OstatniWiersz);
        // Runs after UstawWiersze because the target row is computed with the new scale.
        przewinDoGodziny();
        Planner1->WyczyscKolory();
        for (int n = 0; n < m_uklad.Pozycje(); ++n)
            for (int r = m_uklad.PierwszyWiersz; r <= m_uklad.OstatniWiersz; ++r)
                Planner1->UstawKolorKomorki(n, r, m_uklad.Kolor(n, r));
    }
    // Needed when only reservations are reread; otherwise the rows placed below would appear
    // beside the old items.
    Planner1->UsunElementy();
    try {
        UstawZapytanieRezerwacji(IdStanowiska);
        const mir::CzytnikRezerwacji czytnik(ADOQueryZadania);
        for (ADOQueryZadania.First(); !ADOQueryZadania.Eof(); ADOQueryZadania.Next()) {
            const mir::WierszRezerwacji w = czytnik.Wiersz();
            const int n = m_uklad.Pozycja(w.IdStanowiska, mir::NumerDnia(w.Poczatek.date()));
            // A row whose station and day have no column in the current layout is skipped.
            if (n < 0)
                continue;
            mir::PlanerElement* e = Planner1->DodajElement();
            // The planner keeps the placed times apart from the owner's real ones; at loading both
            // start out equal.
            e->ItemStartTime = e->ItemRealStartTime = w.Poczatek;
            e->ItemEndTime = e->ItemRealEndTime = w.Koniec;
            e->DBKey = w.Klucz;
            e->ItemPos = n;
            DBDaySource1FieldsToItem(*e, w);
            // Must follow DBDaySource1FieldsToItem, which sets the flag to false.
            e->ReadOnly = true;
        }
    } catch (const std::exception& blad) {
        // Rows placed before the failure are removed so that a partial day isn't taken for the
        // whole one. Updating is released before the message, so the planner can repaint while it
        // is open.
        Planner1->UsunElementy();
        Planner1->EndUpdate();
        komunikaty().Pokaz(QString::fromUtf8(blad.what()));
        return;
    }
    Planner1->EndUpdate();
}

void TFormRejestracjaKalendarz::Odswiez()
{
    // Remembers the top row and restores it after the reload, so a refresh doesn't move the user's
    // view.
    const int gorny = Planner1->GornyWiersz();
    ZaladujGrafik(true);
    Planner1->UstawGornyWiersz(gorny);
}

// ---- items

void TFormRejestracjaKalendarz::UstawZnacznikiRezerwacji(mir::PlanerElement& e, int typRezerwacji, bool internetowa)
{
    mir::WygladRezerwacji w;
    // Works on a temporary look and copies over just the track and attachment marks; loading and
    // saving both go through here and so mark an item alike.
    mir::UstawZnacznikiRezerwacji(w, typRezerwacji, internetowa);
    e.TrackVisible = w.TrackVisible;
    e.TrackColor = e.TrackSelectColor = w.TrackColor;
    e.Attachement = w.Attachement;
}

void TFormRejestracjaKalendarz::DBDaySource1FieldsToItem(mir::PlanerElement& e, const mir::WierszRezerwacji& w)
{
    mir::WygladRezerwacji wyglad;
    // An existing object is filled again rather than replaced, so pointers to it stay valid.
    ObiektRezerwacji* o = ObiektElementu(e);
    if (!o)
        o = &NowyObiektElementu(e);
    mir::WypelnijZWiersza(w, ListaStanowisk, wyglad, *o);
    e.CaptionText = wyglad.CaptionText;
    e.Text = wyglad.Text;
    e.Tag = wyglad.Tag;
    e.Hint = wyglad.Hint;
    // All four colours are the same, so neither a gradient nor the selection changes the status
    // colour.
    e.Color = e.ColorTo = e.SelectColor = e.SelectColorTo = wyglad.Color;
    e.SelectFontColor = clBlack;
    e.FixedPos = e.FixedSize = false;
    e.ReadOnly = false;
    // Reads the type and origin from the object, so it has to come after WypelnijZWiersza has
    // filled it.
    UstawZnacznikiRezerwacji(e, o->TypRezerwacji, o->Internetowa == 1);
    e.CompletionDisplay = wyglad.Postep ? mir::PlanerElement::Postep::Poziomy : mir::PlanerElement::Postep::Brak;
    e.Completion = wyglad.Completion;
}

// Saves an item and copies the stored row back into it. A false result leaves the item untouched,
// unless the reservation was changed elsewhere: then the item is still refreshed and zmieniona is
// set to true. Callers therefore need both answers to tell a plain failure from a conflict.
bool TFormRejestracjaKalendarz::ZapiszRezerwacje(mir::PlanerElement& e, bool* zmieniona)
{
    // Cleared first, so the early returns below also leave a defined value.
    if (zmieniona)
        *zmieniona = false;
    if (!MirDM)
        return false;
    mir::ZapisywanaRezerwacja r;
    r.Klucz = e.DBKey;
    // The station comes from the item's column, so ItemPos must already be the target position
    // when an item is moved.
    r.IdStanowiska = StanowiskoPozycji(e.ItemPos);
    r.Tag = e.Tag;
    r.Tytul = e.CaptionText;
    r.Tekst = e.Text;
    r.Poczatek = e.ItemStartTime;
    r.Koniec = e.ItemEndTime;
    // Points at the item's own object, not a copy, and is null for an item without reservation
    // data.
    r.Obiekt = ObiektElementu(e);
    const bool zapisano = mir::ZapiszRezerwacje(MirDM->ADOQuery, r, ListaStanowisk, komunikaty());
    if (!zapisano && !r.ZmienionaGdzieIndziej)
        return false;
    if (zmieniona)
        *zmieniona = r.ZmienionaGdzieIndziej;
    // Taken back from the save, so the next save of this item uses the key as it is now.
    e.DBKey = r.Klucz;
    e.CaptionText = r.Tytul;
    // The row as written: the end the database computed, and what other stations changed meanwhile.
    e.Text = r.Tekst;
    e.Tag = r.Tag;
    e.ItemStartTime = e.ItemRealStartTime = r.Poczatek;
    e.ItemEndTime = e.ItemRealEndTime = r.Koniec;
    if (r.Obiekt) {
        // Recomputed from the object after the save, so colour and marks match the status that was
        // stored.
        e.Color = e.ColorTo = e.SelectColor = e.SelectColorTo = ::KolorStatusuRezerwacji(r.Obiekt->Status);
        UstawZnacznikiRezerwacji(e, r.Obiekt->TypRezerwacji, r.Obiekt->Internetowa == 1);
    }
    // Only a group reservation shows how full it is, and its occupancy is worked out again from
    // the places taken and available.
    if (e.Tag == mir::TagGrupowej && r.Obiekt) {
        e.Hint = r.Tytul;
        e.Completion = mir::ProcentZajetosci(r.Obiekt->Zajete, r.Obiekt->Miejsca);
    }
    e.ReadOnly = true;
    // The fields were changed directly, so the planner has to be told before it can lay out and
    // paint the item anew.
    Planner1->Aktualizuj();
    return zapisano;
}

#include "moc_TFormRejestracjaKalendarz.cpp"
