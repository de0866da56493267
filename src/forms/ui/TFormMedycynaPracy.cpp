// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "forms/ui/TFormMedycynaPracy.h"

#include <algorithm>

#include <QtCore/QEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/util/Teksty.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "forms/ui/KontrolkiPoNazwie.h"
#include "forms/ui/TFormMedycynaPracy_Wspolne.h"

using namespace medycyna;

// Builds all nine pages once; UstawRodzajDokumentu() later shows the one that fits the document.
// The order matters: the pages come first, because the connections and event filters use the
// controls they create, and the reset of kind 1 comes last, when the handlers are already
// connected. Whoever opens the dialog has to choose the kind first and fill in the fields
// afterwards, since choosing a kind with a reset empties that kind's page.
TFormMedycynaPracy::TFormMedycynaPracy(QWidget* parent) : OknoWpisu(parent)
{
    setObjectName(QStringLiteral("FormMedycynaPracy"));
    setWindowTitle(QStringLiteral("Medycyna pracy"));
    auto* glowny = new QVBoxLayout(this);
    UtworzPanelPacjenta();
    glowny->addWidget(Panel2);

    PageControl1 = Nazwany(new QTabWidget(this), "PageControl1");
    glowny->addWidget(PageControl1, 1);
    // Names the page, adds its tab and returns it, so the member keeps the pointer by which
    // UstawRodzajDokumentu() finds the tab again.
    auto zakladka = [this](QWidget* strona, const char* nazwa, const QString& podpis) {
        strona->setObjectName(QString::fromLatin1(nazwa));
        PageControl1->addTab(strona, podpis);
        return strona;
    };
    TabSheetOL = zakladka(UtworzZakladkeOL(), "TabSheetOL",
                          QStringLiteral("  Orzeczenie Lekarskie (kierowanie pojazdami) "));
    TabSheetZL = zakladka(UtworzZakladkeZL(), "TabSheetZL", QStringLiteral("Orzeczenie Lekarskie (Badanie okresowe)"));
    TabSheetZLSE = zakladka(UtworzZakladkeZdolnosci(false), "TabSheetZLSE",
                            QStringLiteral("Zaświadczenie lekarskie (cel sanitarno-epidemiologiczny)"));
    TabSheetZLNega = zakladka(UtworzZakladkeZLNega(), "TabSheetZLNega",
                              QStringLiteral("Orzeczenie lekarskie - negatywne"));
    TabSheetSkierowanieNaBadW = zakladka(UtworzZakladkeSkierowania(), "TabSheetSkierowanieNaBadW",
                                         QStringLiteral("Skierowanie na badanie  wstępne/kontrolne/okresowe"));
    TabSheetZaswiadczenieOStanieZdrowia = zakladka(UtworzZakladkeZaswiadczenia(), "TabSheetZaswiadczenieOStanieZdrowia",
                                                   QStringLiteral("Zaświadczenie o stanie zdrowia"));
    TabSheetSzpital = zakladka(UtworzZakladkeSzpitala(), "TabSheetSzpital",
                               QStringLiteral("Skierowanie do szpitala  psychiatrycznego"));
    TabSheetOrzeczenieLekarsckeiCelEpidemiologiczny =
        zakladka(UtworzZakladkeZdolnosci(true), "TabSheetOrzeczenieLekarsckeiCelEpidemiologiczny",
                 QStringLiteral("Orzeczenie lekarskie do celów epidemiologicznych"));
    TabSheetSkierowanieFizjo = zakladka(UtworzZakladkeFizjo(), "TabSheetSkierowanieFizjo",
                                        QStringLiteral("Skierowanie na zabiegi fizjoterapeutyczne"));

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    ButtonZapisz = Nazwany(new QPushButton(QStringLiteral("Drukuj dokument"), this), "ButtonZapisz");
    // Enter in a field prints the document. "Zamknij" gives up its auto-default below, so it does
    // not take over Enter when it gets the focus.
    ButtonZapisz->setDefault(true);
    Button1 = Nazwany(new QPushButton(QStringLiteral("Zamknij"), this), "Button1");
    Button1->setAutoDefault(false);
    przyciski->addWidget(ButtonZapisz);
    przyciski->addWidget(Button1);
    glowny->addLayout(przyciski);
    connect(ButtonZapisz, &QPushButton::clicked, this, &TFormMedycynaPracy::ButtonZapiszClick);
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // These three lists react to currentIndexChanged, which also fires when code changes the
    // index, so the wording follows a value set by name. It does not fire when the index stays the
    // same, which is why the resets call the handlers themselves.
    connect(AdvComboBoxZatr, &QComboBox::currentIndexChanged, this, &TFormMedycynaPracy::AdvComboBoxZatrChange);
    connect(AdvComboBoxOLCel, &QComboBox::currentIndexChanged, this, &TFormMedycynaPracy::AdvComboBoxOLCelChange);
    connect(AdvComboBoxBO, &QComboBox::currentIndexChanged, this, &TFormMedycynaPracy::AdvComboBoxBOChange);
    // toggled fires for the button that goes off as well as for the one that goes on, so one
    // change of choice can run the handler twice. The handlers only read the present state, so the
    // repeat does no harm.
    for (QRadioButton* r : {RadioButtonZd, RadioButtonNieZdl})
        connect(r, &QRadioButton::toggled, this, &TFormMedycynaPracy::RadioButtonZdClick);
    for (QRadioButton* r : {RadioButtonZdOL, RadioButtonNieZdlOL})
        connect(r, &QRadioButton::toggled, this, &TFormMedycynaPracy::RadioButtonZdOLClick);
    for (QRadioButton* r : {RadioButtonBOZdolny, RadioButtonBONieZdolny, RadioButtonBOUtracil})
        connect(r, &QRadioButton::toggled, this, &TFormMedycynaPracy::RadioButtonBOUtracilClick);
    // The date pickers use activated, which only a user's choice fires. Putting a picker back to
    // index 0 in a reset therefore writes no date, and choosing the same entry again does enter
    // its date anew.
    connect(AdvComboBoxOLKPData, &QComboBox::activated, this, &TFormMedycynaPracy::AdvComboBoxOLKPDataChange);
    connect(AdvComboBox2, &QComboBox::activated, this, &TFormMedycynaPracy::AdvComboBox2Change);
    connect(AdvComboBoxWybierz, &QComboBox::activated, this, &TFormMedycynaPracy::AdvComboBoxWybierzChange);
    connect(AdvComboBoxWybierzOL, &QComboBox::activated, this, &TFormMedycynaPracy::AdvComboBoxWybierzOLClick);

    // Wheel events of a scroll area arrive at its viewport, so the filter sits there and not on
    // the area itself; eventFilter() compares with the same viewports.
    for (QScrollArea* s : {ScrollBox1, ScrollBox2, ScrollBox3})
        s->viewport()->installEventFilter(this);

    resize(980, 700);
    // A kind must be chosen before the dialog means anything; until then it stands on the first.
    UstawRodzajDokumentu(1, true);
}

// ---------------------------------------------------------------------------------------------------------
// Construction

void TFormMedycynaPracy::UtworzPanelPacjenta()
{
    Panel2 = Nazwany(new QFrame(this), "Panel2");
    Panel2->setFrameShape(QFrame::StyledPanel);
    auto* s = new QGridLayout(Panel2);
    s->setContentsMargins(6, 4, 6, 4);
    s->setVerticalSpacing(2);
    // Each logical row takes two grid rows, the label above its control: `wiersz` 1 puts the label
    // in row 2 and the control in row 3. The label is remembered in `etykiety_`, so that
    // Widoczny() can hide the pair together.
    auto pole = [this, s](QWidget* kontrolka, const QString& podpis, int wiersz, int kolumna) {
        auto* e = Etykieta(podpis);
        e->setBuddy(kontrolka);
        etykiety_.insert(kontrolka, e);
        s->addWidget(e, wiersz * 2, kolumna);
        s->addWidget(kontrolka, wiersz * 2 + 1, kolumna);
    };
    AdvEditPacjentPacjentImie = Edycja("AdvEditPacjentPacjentImie");
    AdvEditPacjentPacjentNazwisko = Edycja("AdvEditPacjentPacjentNazwisko");
    AdvEditPESEL = Edycja("AdvEditPESEL");
    AdvEditPacjentPacjentDataUr = Edycja("AdvEditPacjentPacjentDataUr");
    AdvEditAdrKod = Edycja("AdvEditAdrKod");
    AdvEditAdrMsc = Edycja("AdvEditAdrMsc");
    AdvEditAdrUlica = Edycja("AdvEditAdrUlica");
    AdvEditAdrUlicaNr = Edycja("AdvEditAdrUlicaNr");
    AdvEditPanstwo = Edycja("AdvEditPanstwo");
    AdvComboBoxNazwaDokumentu = Lista("AdvComboBoxNazwaDokumentu", {QStringLiteral("dowód osobisty"),
                                                                    QStringLiteral("paszport"),
                                                                    QStringLiteral("inny dokument")});
    AdvEditNazwaDokumentuSeria = Edycja("AdvEditNazwaDokumentuSeria");
    AdvEditNazwaDokumentuNumer = Edycja("AdvEditNazwaDokumentuNumer");
    pole(AdvEditPacjentPacjentImie, QStringLiteral("Imie"), 0, 0);
    pole(AdvEditPacjentPacjentNazwisko, QStringLiteral("Nazwisko"), 0, 1);
    pole(AdvEditPESEL, QStringLiteral("PESEL"), 0, 2);
    pole(AdvEditPacjentPacjentDataUr, QStringLiteral("Data urodzenia"), 0, 3);
    pole(AdvComboBoxNazwaDokumentu, QStringLiteral("Nazwa dokumentu"), 0, 4);
    pole(AdvEditNazwaDokumentuSeria, QStringLiteral("Seria"), 0, 5);
    pole(AdvEditNazwaDokumentuNumer, QStringLiteral("Numer"), 0, 6);
    pole(AdvEditAdrKod, QStringLiteral("Kod pocztowy"), 1, 0);
    pole(AdvEditAdrMsc, QStringLiteral("Miejscowość"), 1, 1);
    pole(AdvEditAdrUlica, QStringLiteral("Ulica"), 1, 2);
    pole(AdvEditAdrUlicaNr, QStringLiteral("Numer"), 1, 3);
    pole(AdvEditPanstwo, QStringLiteral("Państwo"), 1, 4);
}

// Wraps a field with a "..." button and records in `slowniki_` which dictionary serves it. The
// button, and with `dwuklik` also a double click in the field, leads to OtworzSlownik(), which
// looks the field up there. The field is moved into the returned widget, so the caller places that
// widget in its layout and not the field.
QWidget* TFormMedycynaPracy::ZeSlownikiem(QWidget* pole, const char* przycisk, const char* klucz,
                                          const QString& tytul, bool dwuklik)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(pole, 1);
    auto* b = Nazwany(new QToolButton, przycisk);
    b->setText(QStringLiteral("..."));
    b->setToolTip(tytul);
    l->addWidget(b, 0, Qt::AlignTop);
    slowniki_.insert(pole, {QString::fromLatin1(klucz), tytul});
    // The property is copied once, here, so a field's "Tag" has to be set before the field is
    // passed in; a later change does not reach the button.
    b->setProperty("Tag", pole->property("Tag"));
    connect(b, &QToolButton::clicked, this, [this, pole] { OtworzSlownik(pole); });
    if (!dwuklik)
        return w;
    // A memo takes its mouse on the viewport.
    QObject* cel = pole;
    // The filter has to sit on the object that really receives the double click: the viewport for
    // a memo, the field itself otherwise.
    if (auto* m = qobject_cast<QPlainTextEdit*>(pole))
        cel = m->viewport();
    // Maps the receiving object back to its field, because eventFilter() is given the viewport
    // while `slowniki_` is keyed by the memo.
    polaSlownikow_.insert(cel, pole);
    cel->installEventFilter(this);
    return w;
}

QWidget* TFormMedycynaPracy::UtworzZakladkeOL()
{
    auto* strona = new QWidget;
    auto* s = new QGridLayout(strona);
    AdvEditNumer = Edycja("AdvEditNumer");
    AdvEditRok = Edycja("AdvEditRok");
    AdvEditRok->setMaximumWidth(80);
    {
        auto* rzad = new QWidget;
        auto* l = new QHBoxLayout(rzad);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(AdvEditNumer);
        l->addWidget(Etykieta(QStringLiteral("/ (rok)")));
        l->addWidget(AdvEditRok);
        s->addWidget(ZPodpisem(QStringLiteral("Numer orzeczenia"), rzad), 0, 0);
    }
    AdvEditPodstawa = Edycja("AdvEditPodstawa");
    s->addWidget(ZPodpisem(QStringLiteral("Podstawa art. 122 "),
                           ZeSlownikiem(AdvEditPodstawa, "SpeedButtonPodstawa", "SL_MP_PODSTAWA_OL",
                                        QStringLiteral("Podstawa przeprowadzenia badania lekarskiego"))),
                 0, 1);
    // ResetujOL() selects index 0, the finding without contraindications, so that entry has to
    // stay first. The last entry is blank and leaves the finding open.
    AdvComboBoxStwierdzam =
        Lista("AdvComboBoxStwierdzam",
              {QStringLiteral("brak przeciwwskazań zdrowotnych do kierowania pojazdami silnikowymi"),
               QStringLiteral("istnienie przeciwwskazań zdrowotnych do kierowania pojazdami silnikowymi"), QString()});
    s->addWidget(ZPodpisem(QStringLiteral("stwierdzam"), AdvComboBoxStwierdzam), 1, 0, 1, 2);

    RadioButtonAX = Radio("RadioButtonAX", QStringLiteral("X"));
    RadioButtonANB = Radio("RadioButtonANB", QStringLiteral("NB (brak badania)"));
    RadioButtonCX = Radio("RadioButtonCX", QStringLiteral("X"));
    RadioButtonCNB = Radio("RadioButtonCNB", QStringLiteral("NB (brak badania)"));
    // Two separate groups, because radio buttons under one parent otherwise exclude one another:
    // choosing X for the first row of categories would clear the choice in the second.
    Grupa(this, {RadioButtonAX, RadioButtonANB});
    Grupa(this, {RadioButtonCX, RadioButtonCNB});
    auto* kategorie = new QGridLayout;
    kategorie->addWidget(Etykieta(QStringLiteral("A, A1, B, B1, T, B+E")), 0, 0);
    kategorie->addWidget(RadioButtonAX, 0, 1);
    kategorie->addWidget(RadioButtonANB, 0, 2);
    kategorie->addWidget(
        Etykieta(QStringLiteral("C, C1, D, D1, C+E, D+E, C1+E, D1+E oraz pozwolenia do kierowania tramwajem")), 1, 0);
    kategorie->addWidget(RadioButtonCX, 1, 1);
    kategorie->addWidget(RadioButtonCNB, 1, 2);
    kategorie->setColumnStretch(3, 1);
    s->addLayout(kategorie, 2, 0, 1, 2);

    AdvEditOgrnaniczenia = Edycja("AdvEditOgrnaniczenia");
    s->addWidget(ZPodpisem(QStringLiteral("ograniczenie w korzystaniu z uprawnień do kierowania pojazdami ze względu "
                                          "na stan zdrowia"),
                           ZeSlownikiem(AdvEditOgrnaniczenia, "SpeedButtonOgraniczenia", "SL_MP_OGRANICZENIA",
                                        QStringLiteral("Ograniczenia z korzystaniu z upr. do kierowania pojazdami"))),
                 3, 0, 1, 2);
    AdvEditDataNext = Edycja("AdvEditDataNext");
    // Its choice goes through WybierzDate() into AdvEditDataNext; the picker itself holds no date.
    AdvComboBoxOLKPData = WyborDaty("AdvComboBoxOLKPData");
    {
        auto* rzad = new QWidget;
        auto* l = new QHBoxLayout(rzad);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(AdvEditDataNext);
        l->addWidget(AdvComboBoxOLKPData);
        s->addWidget(ZPodpisem(QStringLiteral("Data ponownego lub kontrolnego badania lekarskiego"), rzad), 4, 0);
    }
    CheckBoxOdwolanie = Pole("CheckBoxOdwolanie", QStringLiteral("Od orzeczenia lekarskiego przysługuje odwołanie "
                                                                 "w terminie 14 dni od dnia jego otrzymania [...]"));
    s->addWidget(CheckBoxOdwolanie, 5, 0, 1, 2);
    s->setRowStretch(6, 1);
    return strona;
}

QWidget* TFormMedycynaPracy::UtworzZakladkeZL()
{
    auto* strona = new QWidget;
    auto* s = new QGridLayout(strona);
    AdvEditBONumer = Edycja("AdvEditBONumer");
    AdvEditBORok = Edycja("AdvEditBORok");
    AdvEditBORok->setMaximumWidth(80);
    {
        auto* rzad = new QWidget;
        auto* l = new QHBoxLayout(rzad);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(AdvEditBONumer);
        l->addWidget(Etykieta(QStringLiteral("/ (rok)")));
        l->addWidget(AdvEditBORok);
        s->addWidget(ZPodpisem(QStringLiteral("Numer orzeczenia"), rzad), 0, 0);
    }
    AdvComboBoxBORodzjaBadania = Lista("AdvComboBoxBORodzjaBadania", RodzajeBadania());
    s->addWidget(ZPodpisem(QStringLiteral("Rodzaj badania"), AdvComboBoxBORodzjaBadania), 0, 1);
    AdvEditBOBadanieZDnia = Edycja("AdvEditBOBadanieZDnia");
    s->addWidget(ZPodpisem(QStringLiteral("Skierowanie z dnia"), AdvEditBOBadanieZDnia), 0, 2);

    // The order carries meaning: AdvComboBoxBOChange() takes index 0 for a person already employed
    // and anything else for one being taken on.
    AdvComboBoxBO = Lista("AdvComboBoxBO", {QStringLiteral("zatrudniony (a)"), QStringLiteral("przyjmowany (a) do pracy")});
    s->addWidget(AdvComboBoxBO, 1, 0);
    MemoBOPraca = Memo("MemoBOPraca");
    s->addWidget(ZPodpisem(QStringLiteral("w"), ZeSlownikiem(MemoBOPraca, "SpeedButton1", "SL_MIEJSCA_PRACY",
                                                              QStringLiteral("Miejsca pracy"))),
                 2, 0, 1, 3);
    AdvEditBOSt = Edycja("AdvEditBOSt");
    {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        // Kept in a member, unlike the labels made by ZPodpisem(), because AdvComboBoxBOChange()
        // rewords it to suit the chosen employment.
        LabelBOSt = Nazwany(Etykieta(QStringLiteral("na stanowisku")), "LabelBOSt");
        LabelBOSt->setBuddy(AdvEditBOSt);
        l->addWidget(LabelBOSt);
        l->addWidget(ZeSlownikiem(AdvEditBOSt, "SpeedButton2", "SL_STANOWISKA_PRACY", QStringLiteral("Stanowiska pracy")));
        s->addWidget(w, 3, 0, 1, 3);
    }
    // The first two buttons get no caption here. AdvComboBoxBOChange() writes it, as the verb
    // depends on the employment; ResetujZL() calls that handler so the captions are there when the
    // page opens.
    RadioButtonBOZdolny = Radio("RadioButtonBOZdolny");
    RadioButtonBONieZdolny = Radio("RadioButtonBONieZdolny");
    RadioButtonBOUtracil = Radio("RadioButtonBOUtracil", QStringLiteral("wobec istnienia przeciwwskazań zdrowotnych "
                                                                        "utracił(a) zdolność do wykonywania "
                                                                        "dotychczasowej pracy z dniem"));
    Grupa(this, {RadioButtonBOZdolny, RadioButtonBONieZdolny, RadioButtonBOUtracil});
    s->addWidget(RadioButtonBOZdolny, 4, 0, 1, 3);
    AdvEdit2BOData = Edycja("AdvEdit2BOData");
    AdvComboBox2 = WyborDaty("AdvComboBox2");
    {
        auto* rzad = new QHBoxLayout;
        // This label is not entered in `etykiety_`, so RadioButtonBOUtracilClick() shows and hides
        // it by its own pointer, together with the date and the picker.
        LabelBOData = Nazwany(Etykieta(QStringLiteral("Data następnego badania")), "LabelBOData");
        LabelBOData->setBuddy(AdvEdit2BOData);
        rzad->addSpacing(24);
        rzad->addWidget(LabelBOData);
        rzad->addWidget(AdvEdit2BOData);
        rzad->addWidget(AdvComboBox2);
        rzad->addStretch();
        s->addLayout(rzad, 5, 0, 1, 3);
    }
    s->addWidget(RadioButtonBONieZdolny, 6, 0, 1, 3);
    s->addWidget(RadioButtonBOUtracil, 7, 0, 1, 3);
    AdvEditBODataUtracenia = Edycja("AdvEditBODataUtracenia");
    {
        auto* rzad = new QHBoxLayout;
        // Held in a member for the same reason as LabelBOData: it is switched separately from its
        // edit.
        LabelBODataUtracenia = Nazwany(Etykieta(QStringLiteral("data utracenia zdolności")), "LabelBODataUtracenia");
        LabelBODataUtracenia->setBuddy(AdvEditBODataUtracenia);
        rzad->addSpacing(24);
        rzad->addWidget(LabelBODataUtracenia);
        rzad->addWidget(AdvEditBODataUtracenia);
        rzad->addStretch();
        s->addLayout(rzad, 8, 0, 1, 3);
    }
    MemoBOUwagi = Memo("MemoBOUwagi");
    s->addWidget(ZPodpisem(QStringLiteral("Uwagi"), ZeSlownikiem(MemoBOUwagi, "SpeedButton3", "SL_BADANIE_OKRESOWE",
                                                                  QStringLiteral("Badanie okresowe - uwagi"))),
                 9, 0, 1, 3);
    s->setRowStretch(10, 1);
    return strona;
}

// Called twice by the constructor, with false for kind 3 and true for kind 8. Each call fills its
// own set of members, so the two pages share their layout but no controls.
QWidget* TFormMedycynaPracy::UtworzZakladkeZdolnosci(bool epidemiologiczna)
{
    // The sanitary-epidemiological certificate and the epidemiological ruling have the same fields; the
    // ruling's names end in "OL".
    const bool e = epidemiologiczna;
    const QByteArray k = e ? "OL" : "";
    // Adds the suffix to a common stem: "MemoPraca" stays as it is for the certificate and becomes
    // "MemoPracaOL" for the ruling. These object names are how UstawTekst() and its siblings find
    // the controls, so a changed stem also changes what callers must ask for.
    const auto nazwa = [&k](const char* rdzen) { return QByteArray(rdzen) + k; };
    // References to the member pointers themselves: assigning `lista` below stores the new control
    // in AdvComboBoxOLCel or AdvComboBoxZatr. With plain pointers the members would stay unset and
    // the connections in the constructor would have no control to work with.
    QComboBox*& lista = e ? AdvComboBoxOLCel : AdvComboBoxZatr;
    QPlainTextEdit*& praca = e ? MemoPracaOL : MemoPraca;
    QLineEdit*& stanowisko = e ? AdvEditNaStanowiskuOL : AdvEditNaStanowisku;
    QRadioButton*& zdolny = e ? RadioButtonZdOL : RadioButtonZd;
    QRadioButton*& niezdolny = e ? RadioButtonNieZdlOL : RadioButtonNieZdl;
    QFrame*& panel = e ? PanelNiezdolnyOL : PanelNiezdolny;
    QRadioButton*& trwale = e ? RadioButtonNeizdolnyTrwaleOL : RadioButtonNeizdolnyTrwale;
    QRadioButton*& czasowo = e ? RadioButtonNeizdolnyCzasowoOL : RadioButtonNeizdolnyCzasowo;
    QLineEdit*& data = e ? AdvEditDataNastepnegoBadaniaOL : AdvEditDataNastepnegoBadania;
    QComboBox*& wybor = e ? AdvComboBoxWybierzOL : AdvComboBoxWybierz;
    QCheckBox*& ponowne = e ? CheckBoxPonowneBadanieOL : CheckBoxPonowneBadanie;

    auto* strona = new QWidget;
    auto* s = new QGridLayout(strona);
    // The two lists share no stem, so their names are written out instead of going through
    // nazwa(); the same holds for the dictionary buttons below.
    lista = Lista(e ? "AdvComboBoxOLCel" : "AdvComboBoxZatr", ZatrudnionyLubUbiegajacy());
    s->addWidget(lista, 0, 0);
    praca = Memo(nazwa("MemoPraca").constData());
    s->addWidget(ZPodpisem(QStringLiteral("w"), ZeSlownikiem(praca, e ? "SpeedButton30" : "SpeedButton4",
                                                              "SL_MIEJSCA_PRACY", QStringLiteral("Miejsca pracy"))),
                 1, 0, 1, 2);
    stanowisko = Edycja(nazwa("AdvEditNaStanowisku").constData());
    s->addWidget(ZPodpisem(QStringLiteral("Na stanowisku"),
                           ZeSlownikiem(stanowisko, e ? "SpeedButton31" : "SpeedButton7", "SL_STANOWISKA_PRACY",
                                        QStringLiteral("Stanowiska pracy"))),
                 2, 0, 1, 2);
    // Created without captions; AdvComboBoxZatrChange() or AdvComboBoxOLCelChange() words them,
    // first when ResetujZdolnosc() runs for the page.
    zdolny = Radio(nazwa("RadioButtonZd").constData());
    niezdolny = Radio(nazwa("RadioButtonNieZdl").constData());
    Grupa(this, {zdolny, niezdolny});
    s->addWidget(zdolny, 3, 0, 1, 2);
    s->addWidget(niezdolny, 4, 0, 1, 2);
    // The frame lets RadioButtonZdClick() and RadioButtonZdOLClick() show or hide both duration
    // choices at once. The two have a group of their own, so picking "trwale" or "czasowo" leaves
    // the "niezdolny" choice above them alone.
    panel = Nazwany(new QFrame, nazwa("PanelNiezdolny").constData());
    {
        auto* l = new QHBoxLayout(panel);
        l->setContentsMargins(24, 0, 0, 0);
        trwale = Radio(nazwa("RadioButtonNeizdolnyTrwale").constData(), QStringLiteral("trwale"));
        czasowo = Radio(nazwa("RadioButtonNeizdolnyCzasowo").constData(), QStringLiteral("czasowo na okres"));
        Grupa(this, {trwale, czasowo});
        l->addWidget(trwale);
        l->addWidget(czasowo);
        l->addStretch();
    }
    s->addWidget(panel, 5, 0, 1, 2);
    data = Edycja(nazwa("AdvEditDataNastepnegoBadania").constData());
    wybor = WyborDaty(nazwa("AdvComboBoxWybierz").constData());
    {
        auto* rzad = new QWidget;
        auto* l = new QHBoxLayout(rzad);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(data);
        l->addWidget(wybor);
        s->addWidget(ZPodpisem(QStringLiteral("Data następnego badania"), rzad), 6, 0);
    }
    ponowne = Pole(nazwa("CheckBoxPonowneBadanie").constData(),
                   QStringLiteral("Zaświadczenie zostało wydane w wyniku ponownego badania."));
    s->addWidget(ponowne, 7, 0, 1, 2);
    s->setRowStretch(8, 1);
    s->setColumnStretch(1, 1);
    return strona;
}

QWidget* TFormMedycynaPracy::UtworzZakladkeZLNega()
{
    auto* strona = new QWidget;
    auto* s = new QGridLayout(strona);
    AdvEditZLNegNumer = Edycja("AdvEditZLNegNumer");
    AdvEditZLNegRok = Edycja("AdvEditZLNegRok");
    AdvEditZLNegRok->setMaximumWidth(80);
    {
        auto* rzad = new QWidget;
        auto* l = new QHBoxLayout(rzad);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(AdvEditZLNegNumer);
        l->addWidget(Etykieta(QStringLiteral("/ (rok)")));
        l->addWidget(AdvEditZLNegRok);
        s->addWidget(ZPodpisem(QStringLiteral("Numer orzeczenia"), rzad), 0, 0);
    }
    AdvComboBoxAdvEditZLNegRokRodzaj = Lista("AdvComboBoxAdvEditZLNegRokRodzaj", RodzajeBadania());
    s->addWidget(ZPodpisem(QStringLiteral("Rodzaj badania"), AdvComboBoxAdvEditZLNegRokRodzaj), 0, 1);
    AdvEditZLNegSkierowanie = Edycja("AdvEditZLNegSkierowanie");
    s->addWidget(ZPodpisem(QStringLiteral("Skierowanie z dnia"), AdvEditZLNegSkierowanie), 0, 2);
    // The only entry is "zatrudniony (a)", so unlike on the periodic examination page no wording
    // depends on this list.
    AdvComboBoxZLNegPraca = Lista("AdvComboBoxZLNegPraca", {QStringLiteral("zatrudniony (a)")});
    s->addWidget(AdvComboBoxZLNegPraca, 1, 0);
    MemoZLNPraca = Memo("MemoZLNPraca");
    s->addWidget(ZPodpisem(QStringLiteral("w"), ZeSlownikiem(MemoZLNPraca, "SpeedButton8", "SL_MIEJSCA_PRACY",
                                                              QStringLiteral("Miejsca pracy"))),
                 2, 0, 1, 3);
    AdvEditZLNStanowisko = Edycja("AdvEditZLNStanowisko");
    s->addWidget(ZPodpisem(QStringLiteral("Na stanowisku"),
                           ZeSlownikiem(AdvEditZLNStanowisko, "SpeedButton9", "SL_STANOWISKA_PRACY",
                                        QStringLiteral("Stanowiska pracy"))),
                 3, 0, 1, 3);
    s->addWidget(Etykieta(QStringLiteral("Niezdolny do pracy z powodu")), 4, 0, 1, 3);
    CheckBox1 = Pole("CheckBox1", QStringLiteral("szkodliwy wpływ wykonywanej pracy na zdrowie (symbol 31)"));
    CheckBox2 = Pole("CheckBox2", QStringLiteral("zagrożenie, jakie stwarza wykonywana praca dla zdrowia "
                                                 "młodocianego (symbol 33)"));
    CheckBox3 = Pole("CheckBox3", QStringLiteral("podejrzenie powstania choroby zawodowej (symbol 34)"));
    CheckBox4 = Pole("CheckBox4", QStringLiteral("niezdolność do wykonywania dotychczasowej pracy z powodu "
                                                 "wypadku przy pracy lub choroby zawodowej (symbol 35)"));
    // Running grid row: the four check boxes take rows 5 to 8, the period of inability 9 and the
    // remarks 10, which leaves 11 for the stretch. A field added in this sequence moves the later
    // ones down by itself.
    int w = 5;
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        s->addWidget(c, w++, 0, 1, 3);
    AdvEditOkresNiezdolnosci = Edycja("AdvEditOkresNiezdolnosci");
    s->addWidget(ZPodpisem(QStringLiteral("Okres niezdolności"),
                           ZeSlownikiem(AdvEditOkresNiezdolnosci, "SpeedButton10", "SL_OKRES_NIEZDOLNOSCI",
                                        QStringLiteral("Okres niezdolności"))),
                 w++, 0, 1, 3);
    MemoZLNegUwagi = Memo("MemoZLNegUwagi");
    s->addWidget(ZPodpisem(QStringLiteral("Uwagi lekarza"),
                           ZeSlownikiem(MemoZLNegUwagi, "SpeedButton18", "SL_UWAGI_LEKARZA",
                                        QStringLiteral("Uwagi lekarza"))),
                 w++, 0, 1, 3);
    s->setRowStretch(w, 1);
    return strona;
}

// ---------------------------------------------------------------------------------------------------------
// Preparation

void TFormMedycynaPracy::Widoczny(QWidget* kontrolka, bool widoczny)
{
    // A control without an entry in `etykiety_` is switched alone; value() then gives a null
    // pointer and the label step is skipped.
    kontrolka->setVisible(widoczny);
    if (QLabel* e = etykiety_.value(kontrolka))
        e->setVisible(widoczny);
}

// Turns the shared dialog into the form for one kind: one page, its title, the patient fields that
// kind needs and, with `reset`, its starting values. With `reset` false the fields keep what they
// hold. Call it before filling in the fields and before showing the dialog, since it also arms the
// first-showing step in FormActivate().
void TFormMedycynaPracy::UstawRodzajDokumentu(int rodzaj, bool reset)
{
    Drukowano_ = false;
    RodzajDokumentu = rodzaj;
    // FormActivate() clears this at the first showing, so each choice of a kind allows the risk
    // factors of a referral to be fetched once more.
    PierwszaAktywacja = true;

    // Ties each page to the kinds it serves. Two pages serve a pair, 6 with 60 and 9 with 109; a
    // new kind needs an entry here, and one in the switch below if it has starting values.
    const struct {
        QWidget* strona;
        std::initializer_list<int> rodzaje;
    } strony[] = {
        {TabSheetOL, {1}},
        {TabSheetZL, {2}},
        {TabSheetZLSE, {3}},
        {TabSheetZLNega, {4}},
        {TabSheetSkierowanieNaBadW, {5}},
        {TabSheetZaswiadczenieOStanieZdrowia, {6, 60}},
        {TabSheetSzpital, {7}},
        {TabSheetOrzeczenieLekarsckeiCelEpidemiologiczny, {8}},
        {TabSheetSkierowanieFizjo, {9, 109}},
    };
    QWidget* aktywna = nullptr;
    // Pages are hidden, not removed, so indexOf() keeps finding them whichever kind was shown
    // before. A kind missing from the table hides all nine and leaves `aktywna` null.
    for (const auto& s : strony) {
        const bool tego = std::find(s.rodzaje.begin(), s.rodzaje.end(), rodzaj) != s.rodzaje.end();
        PageControl1->setTabVisible(PageControl1->indexOf(s.strona), tego);
        if (tego)
            aktywna = s.strona;
    }
    // The dialog can be used for several documents in a row; without this a long page would open
    // where the last one was left.
    for (QScrollArea* s : {ScrollBox1, ScrollBox2, ScrollBox3})
        s->verticalScrollBar()->setValue(0);

    // The general title is put back first, so that one left by an earlier kind does not stay. The
    // referrals and the kinds 6 and 60 then replace it with their own.
    setWindowTitle(QStringLiteral("Medycyna pracy"));
    if (aktywna)
        PageControl1->setCurrentWidget(aktywna);
    if (rodzaj == 5 || rodzaj == 7 || rodzaj == 9 || rodzaj == 109)
        setWindowTitle(QStringLiteral("Skierowanie"));

    const auto jeden = [rodzaj](std::initializer_list<int> r) {
        return std::find(r.begin(), r.end(), rodzaj) != r.end();
    };
    // The patient panel is common to all pages, so each kind switches the fields that not every
    // document needs. Kind 7, for example, shows the document's name and number but not its
    // series. SprawdzPola() has to ask only for fields left visible here, or the user could not
    // correct the refusal.
    Widoczny(AdvComboBoxNazwaDokumentu, jeden({1, 6, 7, 60}));
    Widoczny(AdvEditNazwaDokumentuSeria, jeden({1, 6, 60}));
    Widoczny(AdvEditNazwaDokumentuNumer, jeden({1, 6, 7, 60}));
    Widoczny(AdvEditLiczbaZalacznikowZus, rodzaj == 6);
    Widoczny(AdvEditPanstwo, rodzaj == 6);
    Widoczny(AdvEditPacjentPacjentDataUr, rodzaj != 60);

    // Kinds 6 and 60 share a page and differ in the panel of auxiliary examination results: folded
    // to one pixel for 6, 220 high for 60. Both branches set the height, because a fixed height
    // stays until it is changed and the dialog may go from one kind to the other.
    if (rodzaj == 6) {
        setWindowTitle(QStringLiteral("Zaświadczenie o stanie zdrowia ZUS N-9"));
        AdvPanelWynikiBadanPomocniczych->setFixedHeight(1);
    } else if (rodzaj == 60) {
        setWindowTitle(QStringLiteral("Zaświadczenie o stanie zdrowia KRUS N-14"));
        AdvPanelWynikiBadanPomocniczych->setFixedHeight(220);
    }

    // Everything above has to follow the kind in either case; only the field contents below depend
    // on `reset`.
    if (!reset)
        return;
    // Only the chosen kind's page is emptied, so values on the other, hidden pages stay until
    // their own kind is reset. The patient panel is not touched by the resets of kinds 1 to 4 and
    // 8.
    switch (rodzaj) {
    case 1: ResetujOL(); break;
    case 2: ResetujZL(); break;
    case 3: ResetujZdolnosc(false); break;
    case 4: ResetujZLNega(); break;
    case 5: ResetujSkierowanie(); break;
    case 6:
    case 60: ResetujZaswiadczenie(); break;
    case 7: ResetujSzpital(); break;
    case 8: ResetujZdolnosc(true); break;
    case 9:
    case 109: ResetujFizjo(rodzaj == 109); break;
    default: break;
    }
}

void TFormMedycynaPracy::ResetujOL()
{
    AdvEditNumer->clear();
    AdvEditRok->setText(QString::number(Dzisiaj().year()));
    AdvEditPodstawa->setText(QStringLiteral("ust. 1 pkt 1"));
    AdvComboBoxStwierdzam->setCurrentIndex(0);
    // The usual case is preset: the first row of categories examined, the second marked as not
    // examined. The buttons are in different groups, so both stay checked.
    RadioButtonAX->setChecked(true);
    RadioButtonCNB->setChecked(true);
    AdvEditOgrnaniczenia->clear();
    AdvEditDataNext->clear();
    AdvComboBoxOLKPData->setCurrentIndex(0);
    CheckBoxOdwolanie->setChecked(true);
}

void TFormMedycynaPracy::ResetujZL()
{
    AdvComboBoxBO->setCurrentIndex(0);
    // Called explicitly because setCurrentIndex(0) sends no signal when 0 already stands, and the
    // captions would then stay blank on the page's first use.
    AdvComboBoxBOChange();
    AdvEditBONumer->clear();
    AdvEditBORok->setText(QString::number(Dzisiaj().year()));
    AdvComboBoxBORodzjaBadania->setCurrentIndex(-1);
    AdvEditBOBadanieZDnia->clear();
    MemoBOPraca->clear();
    AdvEditBOSt->clear();
    AdvEdit2BOData->clear();
    // Its date is emptied with the rest, so the picker goes back to its prompt as the other three do.
    AdvComboBox2->setCurrentIndex(0);
    // Has to come after AdvComboBoxBOChange(): if the "utracił(a)" choice is still checked from
    // the previous document, that handler reaches RadioButtonBOUtracilClick(), which puts today
    // into an empty date. Clearing it here removes that date too.
    AdvEditBODataUtracenia->clear();
    MemoBOUwagi->clear();
    RadioButtonBOZdolny->setChecked(true);
    // If "zdolny" was already checked the line above sends no signal, so the visibility of the
    // dates is brought up to date by hand.
    RadioButtonBOUtracilClick();
}

void TFormMedycynaPracy::ResetujZdolnosc(bool epidemiologiczna)
{
    // Resets one of the twin pages and leaves the other alone. Each conditional below picks
    // between the certificate's control and the ruling's, as UtworzZakladkeZdolnosci() does.
    const bool e = epidemiologiczna;
    (e ? AdvComboBoxOLCel : AdvComboBoxZatr)->setCurrentIndex(0);
    (e ? RadioButtonZdOL : RadioButtonZd)->setChecked(true);
    (e ? RadioButtonNeizdolnyCzasowoOL : RadioButtonNeizdolnyCzasowo)->setChecked(true);
    (e ? CheckBoxPonowneBadanieOL : CheckBoxPonowneBadanie)->setChecked(false);
    if (e) {
        // Run after the list and the buttons are set, because both handlers read them: the first
        // words the captions, the second hides the duration panel now that "zdolny" is checked.
        // The setters alone may send no signal if the values were already these.
        AdvComboBoxOLCelChange();
        RadioButtonZdOLClick();
    } else {
        AdvComboBoxZatrChange();
        RadioButtonZdClick();
    }
    (e ? AdvComboBoxWybierzOL : AdvComboBoxWybierz)->setCurrentIndex(0);
    (e ? MemoPracaOL : MemoPraca)->clear();
    (e ? AdvEditNaStanowiskuOL : AdvEditNaStanowisku)->clear();
    (e ? AdvEditDataNastepnegoBadaniaOL : AdvEditDataNastepnegoBadania)->clear();
}

void TFormMedycynaPracy::ResetujZLNega()
{
    AdvEditZLNegNumer->clear();
    AdvEditZLNegRok->setText(QString::number(Dzisiaj().year()));
    // Left without a choice on purpose of the check: SprawdzPola() refuses index -1 for kind 4, so
    // the type of examination has to be picked for each document.
    AdvComboBoxAdvEditZLNegRokRodzaj->setCurrentIndex(-1);
    AdvEditZLNegSkierowanie->clear();
    AdvComboBoxZLNegPraca->setCurrentIndex(0);
    MemoZLNPraca->clear();
    AdvEditZLNStanowisko->clear();
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        c->setChecked(false);
    AdvEditOkresNiezdolnosci->clear();
    MemoZLNegUwagi->clear();
}

// ---------------------------------------------------------------------------------------------------------
// Getters and controls by name

QString TFormMedycynaPracy::PodajImieNazwisko() const
{
    // The space is added in any case, so with an empty surname "Jan" gives "Jan " with a trailing
    // space.
    return AdvEditPacjentPacjentImie->text() + QLatin1Char(' ') + AdvEditPacjentPacjentNazwisko->text();
}

QString TFormMedycynaPracy::PodajAdres() const
{
    // The address is put together in two halves, code with town and street with number, which are
    // then joined by a comma. The street and its number are trimmed first; the code and town go in
    // as typed.
    const QString pierwsza = PolaczTeksty(AdvEditAdrKod->text(), QStringLiteral(" "), AdvEditAdrMsc->text());
    const QString druga = PolaczTeksty(AdvEditAdrUlica->text().trimmed(), QStringLiteral(" "),
                                            AdvEditAdrUlicaNr->text().trimmed());
    return PolaczTeksty(pierwsza, QStringLiteral(", "), druga);
}

bool TFormMedycynaPracy::UstawTekst(const QString& kontrolka, const QString& tekst)
{
    // Controls are found by object name, so the names given in the builders are what callers
    // depend on: renaming one breaks them without an error from the compiler. The bool result is
    // passed on from the helper unchanged; the two setters below work the same way.
    return mir::UstawTekstKontrolki(this, kontrolka, tekst);
}

bool TFormMedycynaPracy::UstawZaznaczenie(const QString& kontrolka, bool zaznaczona)
{
    return mir::UstawZaznaczenieKontrolki(this, kontrolka, zaznaczona);
}

bool TFormMedycynaPracy::UstawIndeks(const QString& kontrolka, int indeks)
{
    return mir::UstawIndeksKontrolki(this, kontrolka, indeks);
}

uslugi::MigawkaFormularza TFormMedycynaPracy::Migawka() const { return mir::MigawkaOkna(this); }

// ---------------------------------------------------------------------------------------------------------
// Wording and dependencies

void TFormMedycynaPracy::AdvComboBoxZatrChange()
{
    // Index 0 means already employed and gives "wykonywania"; anything else, an empty selection
    // included, gives "podjęcia". The same rule is used by the two handlers below.
    const bool zatrudniony = AdvComboBoxZatr->currentIndex() == 0;
    const QString czynnosc = zatrudniony ? QStringLiteral("wykonywania") : QStringLiteral("podjęcia");
    RadioButtonZd->setText(QStringLiteral("zdolny(a) do ") + czynnosc +
                           QStringLiteral(" prac w procesie produkcji i obrocie żywnością"));
    RadioButtonNieZdl->setText(QStringLiteral("niezdolny(a) do ") + czynnosc +
                               QStringLiteral(" prac w procesie produkcji i obrocie żywnością"));
}

void TFormMedycynaPracy::AdvComboBoxOLCelChange()
{
    // Twin of AdvComboBoxZatrChange() for the epidemiological ruling. The ending is common to both
    // captions, so able and unable differ only in their first word.
    const bool zatrudniony = AdvComboBoxOLCel->currentIndex() == 0;
    const QString czynnosc = zatrudniony ? QStringLiteral("wykonywania") : QStringLiteral("podjęcia");
    const QString reszta =
        QStringLiteral(" prac przy wykonywaniu, których istnieje możliwość przeniesienia zakażenia na inne osoby");
    RadioButtonZdOL->setText(QStringLiteral("zdolny(a) do ") + czynnosc + reszta);
    RadioButtonNieZdlOL->setText(QStringLiteral("niezdolny(a) do ") + czynnosc + reszta);
}

void TFormMedycynaPracy::AdvComboBoxBOChange()
{
    // Sets more than captions: someone only being taken on has no present job to lose the ability
    // for, so the third choice is available only at index 0, and the visible dates then have to be
    // worked out again.
    const bool zatrudniony = AdvComboBoxBO->currentIndex() == 0;
    const QString czynnosc = zatrudniony ? QStringLiteral("wykonywania") : QStringLiteral("podjęcia");
    LabelBOSt->setText(zatrudniony ? QStringLiteral("na stanowisku") : QStringLiteral("na stanowisko"));
    RadioButtonBOZdolny->setText(QStringLiteral("wobec braku przeciwwskazań zdrowotnych jest zdolny(a) do ") +
                                 czynnosc + QStringLiteral(" pracy na określonym stanowisku /symbol 21/"));
    RadioButtonBONieZdolny->setText(QStringLiteral("wobec istnienia przeciwwskazań zdrowotnych jest niezdolny(a) do ") +
                                    czynnosc + QStringLiteral(" pracy na określonym stanowisku (symbol 22)"));
    // The choice has to move to "zdolny" before the button is disabled; a disabled radio button
    // keeps its check mark, and the ruling would state a loss of ability that the user could no
    // longer see as a live choice.
    if (!zatrudniony && RadioButtonBOUtracil->isChecked())
        RadioButtonBOZdolny->setChecked(true);
    RadioButtonBOUtracil->setEnabled(zatrudniony);
    // Called in any case, because a change of employment that leaves the radio buttons alone sends
    // no signal from them.
    RadioButtonBOUtracilClick();
}

void TFormMedycynaPracy::RadioButtonBOUtracilClick()
{
    // Decides which date the ruling asks for: "utracił(a)" shows the date of loss, "zdolny" the
    // date of the next examination, and "niezdolny" neither. SprawdzPola() requires the dates
    // under the same two conditions, so both places have to change together.
    const bool utracil = RadioButtonBOUtracil->isChecked();
    Widoczny(AdvEditBODataUtracenia, utracil);
    // This label has no entry in `etykiety_`, so Widoczny() on the line above reaches only the
    // edit.
    LabelBODataUtracenia->setVisible(utracil);
    // Today is offered only when the field is empty; a date entered before survives switching to
    // another choice and back.
    if (utracil && AdvEditBODataUtracenia->text().isEmpty())
        AdvEditBODataUtracenia->setText(Dzisiaj().toString(kFormatDaty));
    const bool zdolny = RadioButtonBOZdolny->isChecked();
    // Hiding does not clear the date. It comes back with the "zdolny" choice, and until then
    // SprawdzPola() does not ask for it.
    AdvEdit2BOData->setVisible(zdolny);
    LabelBOData->setVisible(zdolny);
    AdvComboBox2->setVisible(zdolny);
}

// The duration, permanent or temporary, only has a meaning for an unable person. The two buttons
// keep their state while the panel is hidden, so SprawdzPola() looks at them only together with
// "niezdolny".
void TFormMedycynaPracy::RadioButtonZdClick() { PanelNiezdolny->setVisible(RadioButtonNieZdl->isChecked()); }

void TFormMedycynaPracy::RadioButtonZdOLClick() { PanelNiezdolnyOL->setVisible(RadioButtonNieZdlOL->isChecked()); }

// ---------------------------------------------------------------------------------------------------------
// Date pickers

QDate TFormMedycynaPracy::DataZaLat(const QDate& od, int lata)
{
    // 29 February becomes the 28th whatever the target year: 29 February 2024 plus 1 gives 28
    // February 2025, and plus 4 gives 28 February 2028. Kept as 29, the date would be invalid in a
    // common year and its text empty. Other days stay as they are: 15 March 2024 plus 2 gives 15
    // March 2026.
    const int dzien = (od.month() == 2 && od.day() == 29) ? 28 : od.day();
    return QDate(od.year() + lata, od.month(), dzien);
}

void TFormMedycynaPracy::WybierzDate(QComboBox* wybor, QLineEdit* data)
{
    // The index itself is the number of years: entry 1 is a year from today, entry 3 three years.
    // The entries of the picker therefore have to stay in steps of one year. Index 0 is the prompt
    // and, like -1, leaves the date alone.
    const int n = wybor->currentIndex();
    if (n >= 1)
        data->setText(DataZaLat(Dzisiaj(), n).toString(kFormatDaty));
}

void TFormMedycynaPracy::AdvComboBoxOLKPDataChange() { WybierzDate(AdvComboBoxOLKPData, AdvEditDataNext); }
void TFormMedycynaPracy::AdvComboBox2Change() { WybierzDate(AdvComboBox2, AdvEdit2BOData); }
void TFormMedycynaPracy::AdvComboBoxWybierzChange() { WybierzDate(AdvComboBoxWybierz, AdvEditDataNastepnegoBadania); }
void TFormMedycynaPracy::AdvComboBoxWybierzOLClick()
{
    WybierzDate(AdvComboBoxWybierzOL, AdvEditDataNastepnegoBadaniaOL);
}

// ---------------------------------------------------------------------------------------------------------
// Dictionaries

void TFormMedycynaPracy::OtworzSlownik(QWidget* pole)
{
    // Common end of the "..." buttons and the double clicks. A field not registered by
    // ZeSlownikiem(), or a missing visit service, makes the call do nothing.
    UslugiWizyt* wizyty = RejestrUslug().wizyty;
    if (!wizyty || !slowniki_.contains(pole))
        return;
    const auto [klucz, tytul] = slowniki_.value(pole);
    // Taken before the dictionary opens, since the dictionary writes straight into the field and
    // the old post could not be compared afterwards. It is read for any field but matters only
    // when the post is the one being edited.
    const QString stanowisko = AdvEditSKStan->text();
    wizyty->FormSlownikWybor().WstawZeSlownika(klucz, tytul, pole, false);
    // A post chosen anew brings its risk factors; the same post again changes nothing.
    if (pole == AdvEditSKStan && !AdvEditSKStan->text().isEmpty() && AdvEditSKStan->text() != stanowisko)
        SpeedButton14Click();
}

// Receives the events of the dictionary fields and the three scroll areas on which it was
// installed. Returning true ends an event here, so the control does not see it; what is not
// handled goes on to OknoWpisu.
bool TFormMedycynaPracy::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (zdarzenie->type() == QEvent::MouseButtonDblClick && polaSlownikow_.contains(obiekt)) {
        OtworzSlownik(polaSlownikow_.value(obiekt));
        // Consumed, so the double click opens the dictionary without also selecting the word under
        // the mouse.
        return true;
    }
    // This memo has a handler of its own instead of OtworzSlownik(). The null test has to stay in
    // front of viewport().
    if (zdarzenie->type() == QEvent::MouseButtonDblClick && MemoRozpoznanieWstepne &&
        obiekt == MemoRozpoznanieWstepne->viewport()) {
        MemoNazwaSzpitalDblClick(6);
        return true;
    }
    if (zdarzenie->type() == QEvent::Wheel) {
        // One wheel event moves the page by 15, whatever the size of its delta; a negative delta
        // goes down. From 10, a step up would give -5 and is held at 0, while the scroll bar
        // itself limits the lower end. Returning true keeps the area from scrolling a second time.
        for (QScrollArea* s : {ScrollBox1, ScrollBox2, ScrollBox3})
            if (obiekt == s->viewport()) {
                const auto* kolko = static_cast<QWheelEvent*>(zdarzenie);
                QScrollBar* pasek = s->verticalScrollBar();
                const int krok = kolko->angleDelta().y() < 0 ? 15 : -15;
                pasek->setValue(std::max(0, pasek->value() + krok));
                return true;
            }
    }
    return OknoWpisu::eventFilter(obiekt, zdarzenie);
}

// ---------------------------------------------------------------------------------------------------------
// Showing, checking, closing

void TFormMedycynaPracy::showEvent(QShowEvent* e)
{
    // Qt sends this at each showing, a repeated one included, so what must happen only once is
    // guarded by the flag in FormActivate().
    OknoWpisu::showEvent(e);
    FormActivate();
}

void TFormMedycynaPracy::FormActivate()
{
    // The caller fills the patient's post before showing, so a referral opens with its factors set;
    // showing the dialog again after a printout does not repeat it.
    if (PierwszaAktywacja && RodzajDokumentu == 5 && !AdvEditSKStan->text().trimmed().isEmpty())
        SpeedButton14Click();
    // Cleared whatever the kind and whether or not a post was filled in, so a post entered after
    // the first showing gets its factors through OtworzSlownik() and not from here.
    PierwszaAktywacja = false;
}

// Returns the message for the first missing field of the current kind, or an empty string when
// nothing is missing. The tests run one by one, so the user is told of one field at a time and
// their order decides which. Nothing is changed here; ButtonZapiszClick() shows the text.
QString TFormMedycynaPracy::SprawdzPola() const
{
    // The text is not trimmed, so a field with only spaces counts as filled.
    const auto puste = [](const QLineEdit* e) { return e->text().isEmpty(); };
    const auto pusty = [](const QPlainTextEdit* m) { return m->toPlainText().isEmpty(); };
    // The field names come as UTF-8 literals with Polish letters, so they go through fromUtf8();
    // fromLatin1() would garble them.
    const auto wypelnij = [](const char* pole) {
        return QStringLiteral("Wypełnij pole [") + QString::fromUtf8(pole) + QStringLiteral("]!");
    };
    switch (RodzajDokumentu) {
    case 1:
        if (puste(AdvEditNumer))
            return wypelnij("Numer orzeczenia");
        if (puste(AdvEditNazwaDokumentuSeria) || puste(AdvEditNazwaDokumentuNumer))
            return wypelnij("Seria i/lub numer dokumentu tożsamości");
        if (puste(AdvEditRok))
            return wypelnij("Rok");
        if (puste(AdvEditPodstawa))
            return wypelnij("Podstawa badania lekarskiego");
        if (puste(AdvEditDataNext))
            return wypelnij("Data ponownego badania");
        break;
    case 2:
        if (puste(AdvEditBONumer))
            return wypelnij("Numer orzeczenia");
        if (puste(AdvEditBORok))
            return wypelnij("Rok");
        // A list counts as empty at index -1, the state ResetujZL() leaves it in.
        if (AdvComboBoxBORodzjaBadania->currentIndex() < 0)
            return wypelnij("Rodzaj badania");
        if (puste(AdvEditBOBadanieZDnia))
            return wypelnij("Data skierowania na badanie lekarskie");
        if (pusty(MemoBOPraca))
            return wypelnij("Miejsce zatrudnienia");
        if (puste(AdvEditBOSt))
            return wypelnij("Stanowisko");
        // Each date is asked for only with the choice that shows it. With "niezdolny" both may be
        // empty, and a date left in a hidden field is not looked at.
        if (puste(AdvEdit2BOData) && RadioButtonBOZdolny->isChecked())
            return wypelnij("Data następnego badania");
        if (puste(AdvEditBODataUtracenia) && RadioButtonBOUtracil->isChecked())
            return wypelnij("Data utracenia zdolności");
        break;
    case 3:
        if (pusty(MemoPraca))
            return wypelnij("Miejsce zatrudnienia");
        if (puste(AdvEditNaStanowisku))
            return wypelnij("Stanowisko");
        // The next examination needs a date when the person is able or unable for a time. With
        // "niezdolny" and "trwale" both parts of the condition are false, so the ruling passes
        // without a date.
        if (puste(AdvEditDataNastepnegoBadania) &&
            (RadioButtonZd->isChecked() || (RadioButtonNieZdl->isChecked() && RadioButtonNeizdolnyCzasowo->isChecked())))
            return wypelnij("Data następnego badania");
        break;
    case 4:
        if (puste(AdvEditZLNegNumer))
            return wypelnij("Numer orzeczenia");
        if (puste(AdvEditZLNegRok))
            return wypelnij("Rok");
        if (AdvComboBoxAdvEditZLNegRokRodzaj->currentIndex() < 0)
            return wypelnij("Rodzaj badania");
        if (puste(AdvEditZLNegSkierowanie))
            return wypelnij("Data skierowania na badanie lekarskie");
        if (pusty(MemoZLNPraca))
            return wypelnij("Miejsce zatrudnienia");
        if (puste(AdvEditZLNStanowisko))
            return wypelnij("Stanowisko");
        break;
    case 5:
        if (AdvComboBoxSkierowanieTyp->currentIndex() < 0)
            return wypelnij("Rodzaj badania");
        if (pusty(MemoSKMP))
            return wypelnij("Zakład pracy");
        if (puste(MemoSKDzial))
            return wypelnij("Dział");
        if (puste(AdvEditSKStan))
            return wypelnij("Stanowisko");
        break;
    case 6:
    case 60:
        if (puste(AdvEditNazwaDokumentuSeria) || puste(AdvEditNazwaDokumentuNumer))
            return wypelnij("Seria i/lub numer dokumentu tożsamości");
        // The two kinds share the document check, but the number of attachments is shown only for
        // 6; asked for at 60, it would block the printout over a field that cannot be seen.
        if (RodzajDokumentu == 6 && puste(AdvEditLiczbaZalacznikowZus))
            return wypelnij("Liczba załączników");
        break;
    // With a PESEL the patient is identified and both tests are passed over. Without one the birth
    // date is required first and then the document number, so with all three empty the message
    // names the birth date. The series is not asked for, as kind 7 hides it.
    case 7: {
        const QString bezPesel =
            QStringLiteral("Nie podano numeru PESEL. W przypadku braku numeru PESEL należy wypełnić pole [");
        if (puste(AdvEditPESEL) && puste(AdvEditPacjentPacjentDataUr))
            return bezPesel + QStringLiteral("Data urodzenia]!");
        if (puste(AdvEditPESEL) && puste(AdvEditNazwaDokumentuNumer))
            return bezPesel + QStringLiteral("Numer dokumentu tożsamości]!");
        if (pusty(MemoNazwaSzpital))
            return wypelnij("Nazwa szpitala");
        break;
    }
    // A kind without a case has no required fields: the empty result lets the dialog close at
    // once.
    default:
        break;
    }
    return {};
}

void TFormMedycynaPracy::ButtonZapiszClick()
{
    Drukowano_ = true;
    // An empty string means the document may be printed. Otherwise the message is shown and the
    // dialog stays open with the entered values, so the user can fill in the field and try again.
    const QString blad = SprawdzPola();
    if (!blad.isEmpty()) {
        mir::KomunikatyLubOkienne(Komunikaty).Pokaz(blad);
        return;
    }
    // Ends the dialog with OK, the only way to that result in this class; "Zamknij" ends it with
    // mrCancel, without any check.
    done(mrOk);
}

#include "moc_TFormMedycynaPracy.cpp"
