// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "patients/ui/TFormOsoba.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/Teksty.h"
#include "data/widgets/EtykietaHtml.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/WyborStanowiska.h"

namespace {

// BladZapisu appends the reported error straight after the closing line break, so the text has to
// end with that break. A save conflict with another station goes out without this prefix, because
// nothing the user typed is at fault there.
const QString kBladZapisu = QStringLiteral(
    "Wystąpił błąd w zapisie danych.\nSprawdź poprawności danych na formularzu i ponownie wykonaj funkcję."
    "\r\n\r\nBłąd:\r\n");
const QString kBrakMiejscowosci =
    QStringLiteral("[Wypełnij pole domyślna miejscowość w ustawieniach programu]");

// NastepnyNumerKarty reports its own failure through the form's message.
class KomunikatyFormy : public mir::PytaniaIKomunikaty {
public:
    // An adapter that lets database helpers report through PokazKomunikat without knowing the
    // form. The callback built in ZapiszDane captures the form's `this`, so an instance must not
    // outlive the form; there it is a local variable used for a single call.
    explicit KomunikatyFormy(std::function<void(const QString&)> pokaz) : pokaz_(std::move(pokaz)) {}
    void Pokaz(const QString& tekst) override { pokaz_(tekst); }
    // Questions are answered "no" without showing anything, so a helper given this object can tell
    // the user something but cannot get consent for anything.
    bool ZapytajTak(const QString&, const QString&) override { return false; }

private:
    std::function<void(const QString&)> pokaz_;
};

QLineEdit* Edit(QWidget* rodzic, const char* nazwa)
{
    auto* e = new QLineEdit(rodzic);
    e->setObjectName(QLatin1String(nazwa));
    return e;
}

// With `tekst` the user may type a value that is not on the list. NoInsert keeps Enter from adding
// that value as a new item; for localities ZapiszDane does the adding itself, with the blanks
// trimmed.
QComboBox* Combo(QWidget* rodzic, const char* nazwa, bool tekst)
{
    auto* c = new QComboBox(rodzic);
    c->setObjectName(QLatin1String(nazwa));
    c->setEditable(tekst);
    if (tekst)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// Tab leaves the memo instead of inserting a tab character, so the whole form can be walked
// through with the keyboard.
QPlainTextEdit* Memo(QWidget* rodzic, const char* nazwa)
{
    auto* m = new QPlainTextEdit(rodzic);
    m->setObjectName(QLatin1String(nazwa));
    m->setTabChangesFocus(true);
    UstawKlaseVcl(m, QStringLiteral("TMemo"));
    return m;
}

// `nazwa` may be null for plain captions that the code never has to find or change later.
QLabel* Etykieta(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    auto* l = new QLabel(tekst, rodzic);
    if (nazwa)
        l->setObjectName(QLatin1String(nazwa));
    return l;
}

}  // namespace

// Builds the controls first and connects them afterwards, so filling the lists here does not run
// handlers that touch controls not yet created. No patient is loaded: Przygotuj must run before
// the form is shown or saved, because it sets ZbiorOsob, which ZapiszDane dereferences.
TFormOsoba::TFormOsoba(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormOsoba"));
    setWindowTitle(QStringLiteral("Dane pacjenta"));

    auto* glowny = new QVBoxLayout(this);
    // Two columns of fields (identity on the left, address and insurance on the right) keep the whole form,
    // buttons included, on a 768-pixel-high screen.
    auto* kolumny = new QHBoxLayout;
    glowny->addLayout(kolumny);
    auto* siatkaLewa = new QGridLayout;
    auto* siatkaPrawa = new QGridLayout;
    kolumny->addLayout(siatkaLewa, 1);
    kolumny->addSpacing(12);
    kolumny->addLayout(siatkaPrawa, 1);
    // The empty row 30 takes up the spare height in both grids, which keeps the fields packed at
    // the top. It works as long as a column has fewer than 31 rows; the left one now uses 13 and
    // the right one 11.
    for (QGridLayout* g : {siatkaLewa, siatkaPrawa})
        g->setRowStretch(30, 1);
    QGridLayout* siatka = siatkaLewa;
    int wLewa = 0, wPrawa = 0;
    int w = 0;
    // Switches the column being filled and remembers how far the other one got. The left column
    // stops after 10 rows (0 to 9), the right one is filled, and on the way back `w` is 10 again,
    // so the referring unit lands in row 10 instead of overwriting the surname.
    const auto kolumna = [&](QGridLayout* nowa) {
        (siatka == siatkaLewa ? wLewa : wPrawa) = w;
        siatka = nowa;
        w = nowa == siatkaLewa ? wLewa : wPrawa;
    };
    // Adds a caption and its field as the next row. Without a widget beside it the field spans
    // columns 1 and 2, so it ends level with the rows that have a dictionary button or a hint.
    const auto wiersz = [&](QLabel* l, QWidget* k, QWidget* obok = nullptr) {
        siatka->addWidget(l, w, 0);
        if (obok) {
            siatka->addWidget(k, w, 1);
            siatka->addWidget(obok, w, 2);
        } else {
            siatka->addWidget(k, w, 1, 1, 2);
        }
        l->setBuddy(k);
        ++w;
    };

    LENazwisko = Edit(this, "LENazwisko");
    LabelNazwisko = Etykieta(this, "LabelNazwisko", QStringLiteral("Nazwisko"));
    wiersz(LabelNazwisko, LENazwisko);
    LEImie = Edit(this, "LEImie");
    LabelImie = Etykieta(this, "LabelImie", QStringLiteral("Imię"));
    wiersz(LabelImie, LEImie);
    EditPesel = Edit(this, "EditPesel");
    LabelPESEL = Etykieta(this, "LabelPESEL", QStringLiteral("PESEL"));
    LabelBladPesel = Etykieta(this, "LabelBladPesel", QStringLiteral("{błędny numer PESEL}"));
    LabelBladPesel->setStyleSheet(QStringLiteral("color: red"));
    LabelBladPesel->hide();
    wiersz(LabelPESEL, EditPesel, LabelBladPesel);
    AdvEditDataUrodzenia = Edit(this, "AdvEditDataUrodzenia");
    LabelDataUrodzenia = Etykieta(this, "LabelDataUrodzenia", QStringLiteral("Data urodzenia"));
    wiersz(LabelDataUrodzenia, AdvEditDataUrodzenia, Etykieta(this, nullptr, QStringLiteral("(dd-mm-rrrr)")));
    ComboBoxPlec = Combo(this, "ComboBoxPlec", true);
    ComboBoxPlec->addItems({QStringLiteral("K"), QStringLiteral("M")});
    wiersz(Etykieta(this, nullptr, QStringLiteral("Płeć")), ComboBoxPlec);
    AdvEditDokToz = Edit(this, "AdvEditDokToz");
    wiersz(Etykieta(this, nullptr, QStringLiteral("Dokument tożsamości")), AdvEditDokToz);

    CheckBoxInnyIdentyfikator = new QCheckBox(QStringLiteral("Inny identyfikator (E-Recepty, ZM)"), this);
    CheckBoxInnyIdentyfikator->setObjectName(QStringLiteral("CheckBoxInnyIdentyfikator"));
    siatka->addWidget(CheckBoxInnyIdentyfikator, w++, 0, 1, 3);
    ComboBoxInnyIdentyfikatorTyp = Combo(this, "ComboBoxInnyIdentyfikatorTyp", false);
    // The order of this list carries meaning: the stored type is the item's index plus one, and
    // CheckBoxInnyIdentyfikatorClick tests types 6 and 7 by number. Reordering the items would
    // change what already stored patients show.
    ComboBoxInnyIdentyfikatorTyp->addItems(RodzajeInnegoIdentyfikatora());
    ComboBoxInnyIdentyfikatorTyp->setMaxVisibleItems(15);
    siatka->addWidget(ComboBoxInnyIdentyfikatorTyp, w++, 1, 1, 2);
    AdvEditInnyPanstwo = UtworzListePanstw();
    AdvEditInnyPanstwo->setMaxVisibleItems(33);
    LabelInnyIdentyfikatorPanstwo = Etykieta(this, "LabelInnyIdentyfikatorPanstwo", QStringLiteral("Państwo"));
    wiersz(LabelInnyIdentyfikatorPanstwo, AdvEditInnyPanstwo);
    AdvEditInnyNr = Edit(this, "AdvEditInnyNr");
    LabelInnyIdentyfikatorNr = Etykieta(this, "LabelInnyIdentyfikatorNr", QStringLiteral("Numer"));
    wiersz(LabelInnyIdentyfikatorNr, AdvEditInnyNr);

    kolumna(siatkaPrawa);
    EditAdres = Combo(this, "EditAdres", true);
    SpeedButton5 = PrzyciskSlownika("SpeedButton5");
    wiersz(Etykieta(this, nullptr, QStringLiteral("Miejscowość")), EditAdres, SpeedButton5);
    EditUlica = Edit(this, "EditUlica");
    wiersz(Etykieta(this, nullptr, QStringLiteral("Ulica")), EditUlica);
    EditUlicaNumer = Edit(this, "EditUlicaNumer");
    wiersz(Etykieta(this, nullptr, QStringLiteral("Numer")), EditUlicaNumer);
    EditKodPocztowy = Edit(this, "EditKodPocztowy");
    SpeedButton7 = PrzyciskSlownika("SpeedButton7");
    wiersz(Etykieta(this, nullptr, QStringLiteral("Kod pocztowy")), EditKodPocztowy, SpeedButton7);
    EditPanstwo = Edit(this, "EditPanstwo");
    wiersz(Etykieta(this, nullptr, QStringLiteral("Państwo")), EditPanstwo);
    EditTel = Edit(this, "EditTel");
    wiersz(Etykieta(this, nullptr, QStringLiteral("Telefon")), EditTel);
    EditMail = Edit(this, "EditMail");
    wiersz(Etykieta(this, nullptr, QStringLiteral("E-MAIL")), EditMail);
    EditGrupa = Edit(this, "EditGrupa");
    wiersz(Etykieta(this, nullptr, QStringLiteral("ZOZ")), EditGrupa);
    AdvComboBoxUbezpieczenie = Combo(this, "AdvComboBoxUbezpieczenie", true);
    AdvComboBoxUbezpieczenie->addItems(RodzajeUbezpieczenia());
    wiersz(Etykieta(this, nullptr, QStringLiteral("Ubezpieczenie")), AdvComboBoxUbezpieczenie);
    AdvEditOddzialNFZ = Combo(this, "AdvEditOddzialNFZ", true);
    AdvEditOddzialNFZ->addItems(OddzialyNFZ());
    wiersz(Etykieta(this, nullptr, QStringLiteral("Oddział NFZ")), AdvEditOddzialNFZ);

    auto* karta = new QHBoxLayout;
    AdvEditPrefiks = Edit(this, "AdvEditPrefiks");
    AdvEditNumer = Edit(this, "AdvEditNumer");
    // Nine digits at most keep the number at or below 999,999,999, which fits a 32-bit int; a
    // tenth digit could overflow it. The validator guards typing only, since setText does not
    // consult it.
    AdvEditNumer->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
    EditKod = Edit(this, "EditKod");
    // The full card text is only displayed here: it comes from the loaded record and is read back
    // from the KARTA column after a save. The user edits the prefix and the number instead, and
    // Tab skips this field because it takes focus by click only.
    EditKod->setReadOnly(true);
    EditKod->setFocusPolicy(Qt::ClickFocus);
    EditKod->setStyleSheet(QStringLiteral("background: #d4d0c8"));
    karta->addWidget(AdvEditPrefiks);
    karta->addWidget(Etykieta(this, nullptr, QStringLiteral("numer")));
    karta->addWidget(AdvEditNumer);
    karta->addWidget(EditKod);
    SpeedButton6 = PrzyciskSlownika("SpeedButton6");
    karta->addWidget(SpeedButton6);
    // This row is placed by hand because `wiersz` accepts a single widget, while the card number
    // is a layout of several. It has to advance `w` itself for the same reason.
    siatka->addWidget(Etykieta(this, nullptr, QStringLiteral("Nr karty:  prefiks")), w, 0);
    siatka->addLayout(karta, w++, 1, 1, 2);
    kolumna(siatkaLewa);
    AdvEditJednostkaKierujaca = Edit(this, "AdvEditJednostkaKierujaca");
    SpeedButton4 = PrzyciskSlownika("SpeedButton4");
    wiersz(Etykieta(this, nullptr, QStringLiteral("Jednostka kierująca")), AdvEditJednostkaKierujaca, SpeedButton4);
    AdvEditKredyt = Edit(this, "AdvEditKredyt");
    // The minus sign is optional and the digits may be missing, so a lone "-" or an empty field
    // can be typed. DaneZKontrolek turns text that cannot be read as a number into 0.
    AdvEditKredyt->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,9}")), this));
    wiersz(Etykieta(this, nullptr, QStringLiteral("Kwota kredytu")), AdvEditKredyt);
    CheckBoxArchiwum = new QCheckBox(QStringLiteral("Przenieś do archiwum"), this);
    CheckBoxArchiwum->setObjectName(QStringLiteral("CheckBoxArchiwum"));
    siatka->addWidget(CheckBoxArchiwum, w++, 1, 1, 2);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    const auto zakladka = [this](const char* nazwa, QWidget* tresc, const QString& tytul) {
        auto* strona = new QWidget;
        strona->setObjectName(QLatin1String(nazwa));
        auto* l = new QVBoxLayout(strona);
        l->addWidget(tresc);
        PageControl->addTab(strona, tytul);
        return strona;
    };
    MemoOpis = Memo(this, "MemoOpis");
    EditRozpoznania = Memo(this, "EditRozpoznania");
    EditChoroby = Memo(this, "EditChoroby");
    EditLeki = Memo(this, "EditLeki");
    MemoUwagi = Memo(this, "MemoUwagi");
    TabSheetOpis = zakladka("TabSheetOpis", MemoOpis, QStringLiteral("Opis"));
    TabSheetRozpoznania = zakladka("TabSheetRozpoznania", EditRozpoznania, QStringLiteral("Rozpoznania"));
    TabSheetChoroby = zakladka("TabSheetChoroby", EditChoroby, QStringLiteral("Przebyte choroby"));
    TabSheetLeki = zakladka("TabSheetLeki", EditLeki, QStringLiteral("Uczulenia na leki"));
    TabSheetUwagi = zakladka("TabSheetUwagi", MemoUwagi, QStringLiteral("Uwagi"));
    // Only the tab is hidden. MemoUwagi is still filled by UstawKontrolki and read by
    // DaneZKontrolek, so remarks already stored for a patient go through a save instead of being
    // blanked.
    PageControl->setTabVisible(PageControl->indexOf(TabSheetUwagi), false);
    auto* praca = new QWidget;
    auto* pracaSiatka = new QGridLayout(praca);
    MemoPracaMiejsce = Memo(praca, "MemoPracaMiejsce");
    EditPracaDzial = Edit(praca, "EditPracaDzial");
    EditPracaStanowisko = Edit(praca, "EditPracaStanowisko");
    SpeedButton1 = PrzyciskSlownika("SpeedButton1");
    SpeedButton2 = PrzyciskSlownika("SpeedButton2");
    SpeedButton3 = PrzyciskSlownika("SpeedButton3");
    pracaSiatka->addWidget(MemoPracaMiejsce, 0, 0, 1, 2);
    pracaSiatka->addWidget(SpeedButton1, 0, 2, Qt::AlignTop);
    pracaSiatka->addWidget(Etykieta(praca, nullptr, QStringLiteral("Dział")), 1, 0);
    pracaSiatka->addWidget(EditPracaDzial, 1, 1);
    pracaSiatka->addWidget(SpeedButton2, 1, 2);
    pracaSiatka->addWidget(Etykieta(praca, nullptr, QStringLiteral("Stanowisko")), 2, 0);
    pracaSiatka->addWidget(EditPracaStanowisko, 2, 1);
    pracaSiatka->addWidget(SpeedButton3, 2, 2);
    TabSheetPraca = praca;
    TabSheetPraca->setObjectName(QStringLiteral("TabSheetPraca"));
    PageControl->addTab(TabSheetPraca, QStringLiteral("Zakład pracy"));
    glowny->addWidget(PageControl, 1);

    auto* wpr = new QHBoxLayout;
    wpr->addWidget(Etykieta(this, nullptr, QStringLiteral("Dane wprowadził:")));
    LabelWprOperator = Etykieta(this, "LabelWprOperator", QString());
    wpr->addWidget(LabelWprOperator);
    wpr->addWidget(Etykieta(this, nullptr, QStringLiteral("Data wprowadzenia:")));
    LabelWprData = Etykieta(this, "LabelWprData", QString());
    wpr->addWidget(LabelWprData);
    wpr->addStretch();
    glowny->addLayout(wpr);
    LabelStatus = Etykieta(this, "LabelStatus", QString());
    LabelStatus->hide();
    glowny->addWidget(LabelStatus);
    LabelOpis = Etykieta(this, "LabelOpis", QString());
    glowny->addWidget(LabelOpis);
    UtworzDokumenty(glowny);

    auto* przyciski = new QHBoxLayout;
    ButtonKartaUtworz = new QPushButton(QStringLiteral("Karta stałego klienta"), this);
    ButtonKartaUtworz->setObjectName(QStringLiteral("ButtonKartaUtworz"));
    Button2 = new QPushButton(QStringLiteral("Drukuj kartę Historia Choroby"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    ButtonZapisz = new QPushButton(QStringLiteral("Zapisz dane [F9]"), this);
    ButtonZapisz->setObjectName(QStringLiteral("ButtonZapisz"));
    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Enter on the save and close buttons presses them; elsewhere it moves on.
    for (QPushButton* b : {ButtonKartaUtworz, Button2})
        b->setAutoDefault(false);
    przyciski->addWidget(ButtonKartaUtworz);
    przyciski->addWidget(Button2);
    przyciski->addStretch();
    przyciski->addWidget(ButtonZapisz);
    przyciski->addWidget(Button1);
    glowny->addLayout(przyciski);

    // Zero to eleven digits are accepted so that the number can be typed gradually and left empty.
    // A shorter number is therefore possible at save time, and ZapiszDane looks for a duplicate
    // only when there are exactly eleven.
    EditPesel->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,11}")), this));
    EditPesel->setMaxLength(11);

    connect(ButtonZapisz, &QPushButton::clicked, this, [this] { ZapiszDane(ButtonZapisz); });
    connect(Button1, &QPushButton::clicked, this, &TFormOsoba::Button1Click);
    connect(ButtonKartaUtworz, &QPushButton::clicked, this, &TFormOsoba::ButtonKartaUtworzClick);
    // Runs on every change of the text, not on leaving the field, and so also when UstawKontrolki
    // sets the number.
    connect(EditPesel, &QLineEdit::textChanged, this, &TFormOsoba::EditPeselExit);
    connect(EditMail, &QLineEdit::editingFinished, this, &TFormOsoba::EditMailExit);
    for (QLineEdit* e : {LENazwisko, LEImie, EditUlica, EditKodPocztowy, EditUlicaNumer, EditPanstwo})
        connect(e, &QLineEdit::textChanged, this, &TFormOsoba::LENazwiskoChange);
    for (QPlainTextEdit* m : {MemoOpis, EditRozpoznania, EditChoroby, EditLeki, MemoUwagi})
        connect(m, &QPlainTextEdit::textChanged, this, &TFormOsoba::ZmianaDaneDodatkowe);
    // `clicked` here and `activated` below fire for the user's actions only, not for setChecked or
    // setCurrentIndex. Code that sets these controls must call CheckBoxInnyIdentyfikatorClick
    // itself, as WczytajDane does.
    connect(CheckBoxInnyIdentyfikator, &QCheckBox::clicked, this, &TFormOsoba::CheckBoxInnyIdentyfikatorClick);
    connect(ComboBoxInnyIdentyfikatorTyp, QOverload<int>::of(&QComboBox::activated), this,
            &TFormOsoba::ComboBoxInnyIdentyfikatorTypChange);
    connect(Button2, &QPushButton::clicked, this, &TFormOsoba::Button2Click);

    // Enter moves on, except in a memo that holds text (a new line) and on the two buttons.
    UstawEnterJakTabWOknie(this, [this](QWidget* fokus) {
        if (fokus == ButtonZapisz || fokus == Button1)
            return true;
        for (QPlainTextEdit* m : {MemoOpis, MemoPracaMiejsce, EditLeki, EditRozpoznania, EditChoroby})
            if (fokus == m)
                return !m->toPlainText().isEmpty();
        return false;
    });
    // The filter is installed on the application, so it sees events of other windows too;
    // eventFilter has to sort out which ones concern this form. The destructor takes it off again.
    qApp->installEventFilter(this);
    CheckBoxInnyIdentyfikatorClick();
}

TFormOsoba::~TFormOsoba()
{
    // `qApp` is null once the application object is gone, which happens when the form is destroyed
    // after it.
    if (qApp)
        qApp->removeEventFilter(this);
}

// A module set in Dm takes precedence over the global MirDM. Database work in this form should go
// through here, so that one form never mixes two connections.
TMirDM& TFormOsoba::BazaDanych() const { return Dm ? *Dm : *MirDM; }

void TFormOsoba::PokazKomunikat(const QString& tekst)
{
    if (Komunikat)
        Komunikat(tekst);
    else
        mir::PokazInformacje(this, tekst);
}

// Answers through the Pytanie callback when one is set, otherwise through a Yes/No/Cancel box.
// Callers compare with Yes and No only, so any other value works as Cancel: ZapiszDane stops and
// done() leaves the form open.
QMessageBox::StandardButton TFormOsoba::Zapytaj(const QString& tekst)
{
    const QString tytul = QStringLiteral("Uwaga");
    if (Pytanie)
        return Pytanie(tytul, tekst);
    return QMessageBox::StandardButton(mir::OdpowiedzTakNieAnuluj(this, tytul, tekst));
}

// ---- preparation and loading

void TFormOsoba::Przygotuj(bool nowy, mir::TADOQuery& zbior)
{
    // The form object is reused, so the state left by the previous patient is reset here before
    // anything is loaded. A fresh form asks before closing until a save succeeds.
    PytajPrzyZamykaniu = true;
    // The locality list is read from the dictionary once and then kept; ZapiszDane adds new names
    // to it. Filling has to come before WczytajDane, because clear() and addItems() change the
    // text of the edit as well and would wipe the patient's town.
    if (MiejscowosciDoWczytania) {
        QStringList miejscowosci;
        RejestrUslug().wizyty->FormSlownikWybor().WypelnijListe(miejscowosci, QStringLiteral("PAC_MSC"));
        EditAdres->clear();
        EditAdres->addItems(miejscowosci);
        MiejscowosciDoWczytania = false;
    }
    LabelWprOperator->clear();
    LabelWprData->clear();
    LabelOpis->clear();
    PokazKartePoZapisie = false;
    TrybNowy = nowy;
    ZapisaneNazwiskoImie.clear();
    ZapisanaJednostkaKierujaca.clear();
    // Only the address is kept, and ZapiszDane writes through it later, so the caller's query must
    // stay alive as long as the form can save.
    ZbiorOsob = &zbior;
    IdIstniejacejOsoby = -1;
    setResult(0);
    // Must precede WczytajDane: in the Irish version it lifts the length limit, and setText would
    // otherwise cut a longer number to 11 characters.
    UstawWersjeJezykowa();
    WczytajDane();
}

void TFormOsoba::UstawWersjeJezykowa()
{
    LabelNazwisko->setText(WersjaIrlandzka ? QStringLiteral("Surname") : QStringLiteral("Nazwisko"));
    LabelImie->setText(WersjaIrlandzka ? QStringLiteral("Name") : QStringLiteral("Imię"));
    LabelPESEL->setText(WersjaIrlandzka ? QStringLiteral("P.P.S. No.") : QStringLiteral("PESEL"));
    LabelDataUrodzenia->setText(WersjaIrlandzka ? QStringLiteral("D.O.B.") : QStringLiteral("Data urodzenia"));
    // A P.P.S. number contains letters, so the digits-only validator would block typing it. 32767
    // is the default maximum length of a QLineEdit, in effect no limit.
    if (WersjaIrlandzka) {
        EditPesel->setValidator(nullptr);
        EditPesel->setMaxLength(32767);
    }
}

void TFormOsoba::WczytajDane()
{
    Button2->setVisible(true);
    CheckBoxArchiwum->setVisible(true);
    DanePacjenta d;
    if (TrybNowy) {
        // The operator's name comes from the workstation window only if that window already
        // exists; it is not created for this, and the name then stays empty.
        if (const TFormWyborStanowiska* w = Okna::JesliIstnieje<TFormWyborStanowiska>())
            d.Operator = w->NazwaLekarza;
        d.DataWpr = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd  HH:mm"));
        d.OddzialNFZ = RozszerzOddzialNFZ(Ust.OddzialNFZ);
        // Without a default locality the reminder is only a hint: it is never stored as the patient's town.
        d.Adres = DomyslnaMiejscowosc;
        IdOsoby = -1;
    } else {
        // The list was read a while ago: the card starts from the row as it is now, so that a save of
        // anything else never writes back what another station corrected meanwhile.
        try {
            // A false result is reported to the user but does not stop the loading: the form is
            // then filled from the row as the query holds it.
            if (!ZbiorOsob->OdswiezBiezacy())
                PokazKomunikat(mir::OpisKonfliktu({}));
        } catch (const std::exception&) {
            // the list row is shown; a save measures against it and says what changed
        }
        d = CzytajDanePacjenta(*ZbiorOsob);
        // The person's id is the value of IDKARTY. ZapiszDane compares it with the ids found by
        // PESEL or card number to tell the patient being edited from somebody else.
        IdOsoby = ZbiorOsob->FieldByName(QStringLiteral("IDKARTY")).AsInteger();
    }
    UstawKontrolki(d);
    // Set on each load, because the form is reused: without the empty text, a hint left by a new
    // patient would show up for an existing one without a town.
    EditAdres->lineEdit()->setPlaceholderText(TrybNowy && d.Adres.isEmpty() ? kBrakMiejscowosci : QString());
    ButtonKartaUtworz->setText(QStringLiteral("Karta stałego klienta"));
    if (!TrybNowy)
        LabelOpis->setText(TekstZwykly(TekstOstatniejWizyty(BazaDanych(), -1, IdOsoby, QStringLiteral("  Ostatnia wizyta: "))));
    // Repeated after UstawKontrolki, which puts in the stored birth date and sex after the PESEL.
    // With a valid PESEL the values derived from it win, and they are in place before Pokazane is
    // taken, so they do not look like the user's changes.
    EditPeselExit();
    ZmianaDaneDodatkowe();
    CheckBoxInnyIdentyfikatorClick();
    WczytajDokumenty();
    // Has to stay the last step. The snapshot is read back from the controls rather than copied
    // from `d`, so whatever the controls or handlers altered on the way in is on both sides when
    // ZapiszPacjenta gets it together with the edited data.
    Pokazane = DaneZKontrolek();
}

// The counterpart of DaneZKontrolek: a field added to one must be added to the other. If it were
// only read, saving an existing patient would carry whatever the previous patient left in the
// control.
void TFormOsoba::UstawKontrolki(const DanePacjenta& d)
{
    LENazwisko->setText(d.Nazwisko);
    LEImie->setText(d.Imie);
    EditPesel->setText(d.Pesel);
    EditAdres->setEditText(d.Adres);
    EditKodPocztowy->setText(d.KodPocztowy);
    EditTel->setText(d.Telefon);
    EditMail->setText(d.Email);
    UstawTekstMemo(MemoOpis, d.Sekcje.Opis);
    UstawTekstMemo(MemoUwagi, d.Sekcje.Uwagi);
    UstawTekstMemo(EditChoroby, d.Sekcje.Choroby);
    UstawTekstMemo(EditRozpoznania, d.Sekcje.Rozpoznania);
    UstawTekstMemo(EditLeki, d.Sekcje.Leki);
    EditGrupa->setText(d.Grupa);
    EditKod->setText(d.Karta);
    AdvEditPrefiks->setText(d.Prefiks);
    AdvEditNumer->setText(d.Numer);
    AdvEditDataUrodzenia->setText(d.DataUrodzenia);
    EditUlicaNumer->setText(d.UlicaNumer);
    ComboBoxPlec->setEditText(d.Plec);
    EditPanstwo->setText(d.Panstwo);
    AdvEditDokToz->setText(d.Dokument);
    AdvEditJednostkaKierujaca->setText(d.JednostkaKierujaca);
    EditUlica->setText(d.Ulica);
    AdvEditOddzialNFZ->setEditText(d.OddzialNFZ);
    AdvEditKredyt->setText(QString::number(d.Kredyt));
    CheckBoxArchiwum->setChecked(d.Archiwum);
    UstawTekstMemo(MemoPracaMiejsce, d.PracaDane);
    EditPracaDzial->setText(d.PracaDzial);
    EditPracaStanowisko->setText(d.PracaStanowisko);
    // Types count from 1 and list items from 0: type 6 selects index 5, and type 0, no other
    // identifier, gives -1, which clears the selection. DaneZKontrolek adds the one back.
    ComboBoxInnyIdentyfikatorTyp->setCurrentIndex(d.InnyTyp - 1);
    AdvEditInnyPanstwo->setEditText(d.InnyPanstwo);
    AdvEditInnyNr->setText(d.InnyNumer);
    CheckBoxInnyIdentyfikator->setChecked(d.InnyTyp > 0);
    AdvComboBoxUbezpieczenie->setEditText(d.Ubezpieczenie);
    LabelWprOperator->setText(TekstZwykly(d.Operator));
    LabelWprData->setText(TekstZwykly(d.DataWpr));
}

// Reads the form as it stands, unsaved edits included. It serves both as the data to save and as
// the Pokazane snapshot, which keeps the two comparable field by field.
DanePacjenta TFormOsoba::DaneZKontrolek() const
{
    DanePacjenta d;
    d.Nazwisko = LENazwisko->text();
    d.Imie = LEImie->text();
    d.Pesel = EditPesel->text();
    d.DataUrodzenia = AdvEditDataUrodzenia->text();
    d.Plec = ComboBoxPlec->currentText();
    d.Dokument = AdvEditDokToz->text();
    d.Adres = EditAdres->currentText();
    d.Ulica = EditUlica->text();
    d.UlicaNumer = EditUlicaNumer->text();
    d.KodPocztowy = EditKodPocztowy->text();
    d.Panstwo = EditPanstwo->text();
    d.Telefon = EditTel->text();
    d.Email = EditMail->text();
    d.Grupa = EditGrupa->text();
    d.Ubezpieczenie = AdvComboBoxUbezpieczenie->currentText();
    d.OddzialNFZ = AdvEditOddzialNFZ->currentText();
    d.Karta = EditKod->text();
    d.Prefiks = AdvEditPrefiks->text();
    d.Numer = AdvEditNumer->text();
    d.JednostkaKierujaca = AdvEditJednostkaKierujaca->text();
    int kredyt = 0;
    // An empty or unreadable amount counts as 0, so clearing the field removes the credit instead
    // of blocking the save.
    d.Kredyt = mir::CzytajLiczbe(AdvEditKredyt->text(), kredyt) ? kredyt : 0;
    d.Archiwum = CheckBoxArchiwum->isChecked();
    d.PracaDane = TekstMemo(MemoPracaMiejsce);
    d.PracaDzial = EditPracaDzial->text();
    d.PracaStanowisko = EditPracaStanowisko->text();
    d.InnyTyp = ComboBoxInnyIdentyfikatorTyp->currentIndex() + 1;
    d.InnyPanstwo = AdvEditInnyPanstwo->currentText();
    d.InnyNumer = AdvEditInnyNr->text();
    d.Sekcje.Opis = TekstMemo(MemoOpis);
    d.Sekcje.Uwagi = TekstMemo(MemoUwagi);
    d.Sekcje.Choroby = TekstMemo(EditChoroby);
    d.Sekcje.Rozpoznania = TekstMemo(EditRozpoznania);
    d.Sekcje.Leki = TekstMemo(EditLeki);
    d.Operator = LabelWprOperator->text();
    d.DataWpr = LabelWprData->text();
    return d;
}

// Overwrites only the fields the caller supplies; one supplied but empty clears its control. It
// must be called after Przygotuj, since loading would replace these values. Pokazane is not taken
// again, so the prefilled text differs from the snapshot.
void TFormOsoba::Wypelnij(const uslugi::DaneWstepneOsoby& dane)
{
    if (dane.Nazwisko)
        LENazwisko->setText(*dane.Nazwisko);
    if (dane.Imie)
        LEImie->setText(*dane.Imie);
    if (dane.Miejscowosc)
        EditAdres->setEditText(*dane.Miejscowosc);
    if (dane.Telefon)
        EditTel->setText(*dane.Telefon);
    if (dane.Email)
        EditMail->setText(*dane.Email);
}

// ---- showing and closing

int TFormOsoba::Pokaz(int idWizyty)
{
    IdWizytyWywolujacej = idWizyty;
    // Any result other than mrOk is reported as mrCancel, so callers need to tell only two
    // outcomes apart. The loyalty card opens after exec() has returned, when this form is already
    // closed, and only if ButtonKartaUtworzClick asked for it.
    const int wynik = exec() == mrOk ? mrOk : mrCancel;
    if (wynik == mrOk && PokazKartePoZapisie)
        PokazKarte();
    return wynik;
}

// Can be read after the form has closed, because the controls outlive exec(). IdIstniejacejOsoby
// other than -1 means that a save came across another record, or the same one, with the given
// PESEL or card number; a successful save sets it back to -1.
uslugi::WynikFormOsoba TFormOsoba::Wynik() const
{
    uslugi::WynikFormOsoba w;
    w.IdIstniejacejOsoby = IdIstniejacejOsoby;
    w.IdOsoby = IdOsoby;
    w.ZapisaneNazwiskoImie = ZapisaneNazwiskoImie;
    w.ZapisanaJednostkaKierujaca = ZapisanaJednostkaKierujaca;
    w.Pesel = EditPesel->text();
    w.Telefon = EditTel->text();
    w.Email = EditMail->text();
    return w;
}

void TFormOsoba::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TFormOsoba::FormActivate()
{
    LabelStatus->hide();
    ButtonKartaUtworz->show();
    LENazwisko->setFocus();
}

void TFormOsoba::Button1Click()
{
    // Turns the question back on even after a successful save, so the Zamknij button always asks.
    // The close box leaves the flag as it is.
    PytajPrzyZamykaniu = true;
    done(mrCancel);
}

// Escape ends up in reject(), so it behaves exactly like the Zamknij button, question included.
void TFormOsoba::reject() { Button1Click(); }

void TFormOsoba::closeEvent(QCloseEvent* e)
{
    // The close box closes as Cancel, asking only while nothing has been saved.
    done(mrCancel);
    // done() gives no result, so visibility tells what happened: if the user declined, the form is
    // still visible and the close event must be ignored, or Qt would close the window anyway.
    if (isVisible())
        e->ignore();
    else
        e->accept();
}

// The single gate for closing: the buttons, Escape, the close box and a finished save come through
// here. On any answer but Yes it returns before QDialog::done, so the form stays open and exec()
// keeps running. ZapiszDane clears the flag first, so a successful save closes without a question.
void TFormOsoba::done(int r)
{
    if (PytajPrzyZamykaniu && Zapytaj(QStringLiteral("Czy zamknąć formularz?")) != QMessageBox::Yes)
        return;
    QDialog::done(r);
}

void TFormOsoba::PokazKarte()
{
    uslugi::TFormKartaStalego& karta = RejestrUslug().pacjenci->FormKartaStalego();
    karta.UstawZWizyty(false);
    // After a successful save TrybNowy is false and IdOsoby is the saved patient. If a new
    // patient's PESEL already belonged to, say, id 57, nothing was saved: TrybNowy is still true,
    // IdOsoby is -1, and the card of 57 is opened instead.
    const int pacjent = TrybNowy && IdIstniejacejOsoby != -1 ? IdIstniejacejOsoby : IdOsoby;
    // UstawPacjenta must come first and succeed, since it binds the card that WczytajKarte then
    // reads. The last argument keeps the delete buttons out of this use of the window.
    if (karta.UstawPacjenta(pacjent, ImieNazwiskoKarty, false)) {
        karta.WczytajKarte(QString(), false);
        karta.ShowModal();
    }
}

void TFormOsoba::ButtonKartaUtworzClick()
{
    // A card needs the id of a saved person. For a new patient the wish is only noted and the save
    // started; Pokaz opens the card once the form has closed with mrOk. The null sender makes
    // ZapiszDane derive the PESEL data again.
    if (TrybNowy) {
        PokazKartePoZapisie = true;
        ZapiszDane(nullptr);
        return;
    }
    ImieNazwiskoKarty = LEImie->text() + QLatin1Char(' ') + LENazwisko->text();
    PokazKarte();
}

// ---- handlers of the controls

void TFormOsoba::ZmianaDaneDodatkowe()
{
    // The title is rebuilt from its base text each time, so " (...)" is never appended twice and
    // disappears when the memo is emptied. The base texts must match those given to the tabs in
    // the constructor.
    const auto tytul = [this](QWidget* strona, const QPlainTextEdit* m, const QString& t) {
        PageControl->setTabText(PageControl->indexOf(strona),
                                m->toPlainText().isEmpty() ? t : t + QStringLiteral(" (...)"));
    };
    tytul(TabSheetOpis, MemoOpis, QStringLiteral("Opis"));
    tytul(TabSheetRozpoznania, EditRozpoznania, QStringLiteral("Rozpoznania"));
    tytul(TabSheetChoroby, EditChoroby, QStringLiteral("Przebyte choroby"));
    tytul(TabSheetLeki, EditLeki, QStringLiteral("Uczulenia na leki"));
    tytul(TabSheetUwagi, MemoUwagi, QStringLiteral("Uwagi"));
}

void TFormOsoba::EditPeselExit()
{
    if (WersjaIrlandzka)
        return;
    QString data, plec;
    // A valid number overwrites the birth date and sex, even if they were typed by hand. An
    // invalid one leaves them alone and shows the red note; an empty field is no error, because
    // the PESEL is optional.
    if (DaneZPesel(EditPesel->text(), data, plec)) {
        AdvEditDataUrodzenia->setText(data);
        ComboBoxPlec->setEditText(plec);
        LabelBladPesel->hide();
    } else {
        LabelBladPesel->setVisible(!EditPesel->text().isEmpty());
    }
}

void TFormOsoba::LENazwiskoChange()
{
    // Relies on sender(), so it works only as a slot: called directly, it finds no edit and does
    // nothing. Only a text of exactly one character is changed, so the first letter typed is
    // converted, while a pasted word stays as it is.
    auto* e = qobject_cast<QLineEdit*>(sender());
    if (!e || e->text().size() != 1)
        return;
    const QString duza = PrefiksAutomatyczny(e->text());
    if (duza != e->text()) {
        // setText emits textChanged and enters this slot again; the comparison above ends that,
        // because the converted letter no longer differs.
        e->setText(duza);
        e->setCursorPosition(1);
    }
}

void TFormOsoba::CheckBoxInnyIdentyfikatorClick()
{
    const bool zaznaczony = CheckBoxInnyIdentyfikator->isChecked();
    const int rodzaj = ComboBoxInnyIdentyfikatorTyp->currentIndex() + 1;
    ComboBoxInnyIdentyfikatorTyp->setVisible(zaznaczony);
    AdvEditInnyNr->setVisible(zaznaczony);
    LabelInnyIdentyfikatorNr->setVisible(zaznaczony);
    // Types 6 and 7 are entered without a country. Hiding the field also decides about the check
    // in ZapiszDane, which requires a country only when this field is not hidden.
    const bool panstwo = zaznaczony && rodzaj != 6 && rodzaj != 7;
    AdvEditInnyPanstwo->setVisible(panstwo);
    LabelInnyIdentyfikatorPanstwo->setVisible(panstwo);
}

bool TFormOsoba::eventFilter(QObject* obiekt, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick && PodwojneKlikniecie(obiekt))
        return true;
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F9 && isVisible()) {
        auto* w = qobject_cast<QWidget*>(obiekt);
        QWidget* fokus = focusWidget();
        // The filter sees one key press several times, since Qt offers an unhandled key to the
        // parents in turn. Only the delivery to the focused widget counts, or to the form itself
        // when nothing has focus; otherwise one F9 could save more than once. isAncestorOf stops
        // at window borders, so F9 in another dialog is left alone.
        if (w && (w == this || isAncestorOf(w)) && (fokus ? w == fokus : w == this)) {
            ZapiszDane(nullptr);
            return true;
        }
    }
    return QDialog::eventFilter(obiekt, e);
}

// ---- saving

void TFormOsoba::BladZapisu(const QString& blad) { PokazKomunikat(kBladZapisu + blad); }

// Checks the fields, then looks for a clash of PESEL and card number, and only then writes the
// patient. A failed check returns with the form open and its contents kept. `sender` is non-null
// only for the save button; F9 and the card button pass null, which runs EditPeselExit again just
// before the data is read.
void TFormOsoba::ZapiszDane(QObject* sender)
{
    TMirDM& dm = BazaDanych();
    const QString miejscowosc = mir::PrzytnijOdstepy(EditAdres->currentText());
    if (!miejscowosc.isEmpty() && EditAdres->findText(miejscowosc, Qt::MatchExactly) < 0) {
        // Adding the first item to an empty combo box also selects it and replaces the text, so
        // the typed text is put back. The name joins the list before the checks below and stays
        // there even if the save is refused.
        const QString tekst = EditAdres->currentText();
        EditAdres->addItem(miejscowosc);
        EditAdres->setEditText(tekst);
    }

    // A surname of blanks would be stored empty.
    if (mir::PrzytnijOdstepy(LENazwisko->text()).isEmpty()) {
        LENazwisko->setFocus();
        PokazKomunikat(QStringLiteral("Pole [Nazwisko] musi być wypełnione!"));
        return;
    }
    const QString pesel = EditPesel->text();
    if (pesel.isEmpty() && AdvEditDataUrodzenia->text().isEmpty()) {
        // Yes moves to the field and stops the save, No saves without the date, and Cancel stops
        // without moving the focus. The question about sex below works the same way.
        const auto odp = Zapytaj(QStringLiteral("Jeżeli nie podano numeru PESEL, należy wypełnić pole [Data "
                                                "urodzenia]!\r\n\r\nCzy chcesz podać datę urodzenia?"));
        if (odp == QMessageBox::Yes)
            AdvEditDataUrodzenia->setFocus();
        if (odp != QMessageBox::No)
            return;
    }
    if (pesel.isEmpty() && ComboBoxPlec->currentText().isEmpty()) {
        const auto odp = Zapytaj(QStringLiteral(
            "Jeżeli nie podano numeru PESEL, należy wypełnić pole [Płeć]!\r\n\r\nCzy chcesz podać płeć?"));
        if (odp == QMessageBox::Yes)
            ComboBoxPlec->setFocus();
        if (odp != QMessageBox::No)
            return;
    }

    if (CheckBoxInnyIdentyfikator->isChecked()) {
        if (ComboBoxInnyIdentyfikatorTyp->currentIndex() < 0) {
            PokazKomunikat(QStringLiteral("Wybierz typ Identyfikatora z listy!"));
            return;
        }
        // isHidden() is true only for a field hidden on purpose. isVisible() would also be false
        // while the whole form is not shown, and the country check would then be skipped.
        if (!AdvEditInnyPanstwo->isHidden() && mir::PrzytnijOdstepy(AdvEditInnyPanstwo->currentText()).isEmpty()) {
            PokazKomunikat(QStringLiteral("Wybierz z listy Państwo z którego pochodzi wybrany typ Identyfikatora!"));
            return;
        }
        if (mir::PrzytnijOdstepy(AdvEditInnyNr->text()).isEmpty()) {
            PokazKomunikat(QStringLiteral("Wpisz numer Identyfikatora!"));
            return;
        }
    } else {
        // With the box unchecked, leftovers of an identifier are cleared: index -1 becomes type 0
        // in DaneZKontrolek, so a hidden number cannot get into the record.
        ComboBoxInnyIdentyfikatorTyp->setCurrentIndex(-1);
        AdvEditInnyPanstwo->setEditText(QString());
        AdvEditInnyNr->clear();
    }

    const NumerKarty karta = UstalNumerKarty(AdvEditPrefiks->text(), AdvEditNumer->text(), LENazwisko->text());
    if (karta.Automatyczny) {
        KomunikatyFormy k([this](const QString& t) { PokazKomunikat(t); });
        // Only failure (-1) is examined here. The number obtained is not kept: `karta` goes to
        // ZapiszPacjenta unchanged, still marked as automatic.
        if (NastepnyNumerKarty(dm, karta.Prefiks, &k) == -1) {
            PokazKomunikat(QStringLiteral("Nie można pobrać z bazy danych kolejnego numeru karty! Spróbuj ponownie."));
            return;
        }
    }

    if (pesel.size() == 11) {
        const ZnalezionyPacjent z = PacjentZPeselem(dm, pesel);
        // A check that could not run must not pass for "no such patient".
        if (!z.Zapytano) {
            BladZapisu(dm.ADOBazaMirovel.LastError());
            return;
        }
        if (z.Id != -1) {
            // Remembered before the cases are split, also when the match is the edited patient.
            // PokazKarte and Wynik use it to reach the person found instead of a new record.
            IdIstniejacejOsoby = z.Id;
            ImieNazwiskoKarty = z.Imie + QLatin1Char(' ') + z.Nazwisko;
            // For a new patient a match ends the form with mrOk although nothing is written: the
            // caller learns from IdIstniejacejOsoby whom to use.
            if (TrybNowy) {
                PokazKomunikat(QStringLiteral("Osoba o takim numerze PESEL jest już w bazie danych!"));
                done(mrOk);
                return;
            }
            // Finding the edited patient by their own PESEL is no clash. A match with somebody
            // else stops the save unless PeselMozeSiePowtarzac is set; then the user is told and
            // the save goes on.
            if (z.Id != IdOsoby) {
                PokazKomunikat(QStringLiteral("Jest już w bazie danych osoba o takim numerze PESEL!"));
                if (!PeselMozeSiePowtarzac) {
                    PokazKomunikat(QStringLiteral(
                        "Jeżeli chcesz, aby w bazie danych byli pacjenci o takim samym numerze PESEL, to włącz "
                        "odpowiednią opcję w module Konfiguracja. Opcji tej należy używać tylko wtedy, gdy chcemy "
                        "scalić pacjentów."));
                    return;
                }
                PokazKomunikat(QStringLiteral(
                    "W module Konfiguracja włączona jest opcja, która umożliwia modyfikację danych tak aby w bazie "
                    "mogło być więcej pacjentów o tym samym numerze PESEL. Dzięki tej funkcjonalności można scalić "
                    "pacjentów o tym samym numerze PESEL"));
            }
        }
    }

    // Only a number given by the user can already be taken by another card; an automatic one is
    // skipped. Unlike a PESEL match, a clash here leaves the form open even for a new patient, so
    // that the number can be corrected.
    if (!karta.Automatyczny) {
        const ZnalezionyPacjent z = PacjentZKarta(dm, karta.Prefiks, karta.Numer);
        if (!z.Zapytano) {
            BladZapisu(dm.ADOBazaMirovel.LastError());
            return;
        }
        if (z.Id != -1) {
            const QString tekst = TekstKarty(karta.Prefiks, karta.Numer);
            if (TrybNowy) {
                IdIstniejacejOsoby = z.Id;
                PokazKomunikat(QStringLiteral("Osoba o takim numerze karty: ") + tekst + QStringLiteral(" jest już w bazie!"));
                return;
            }
            if (z.Id != IdOsoby) {
                IdIstniejacejOsoby = z.Id;
                PokazKomunikat(QStringLiteral("Jest już w bazie danych osoba o takim numerze karty! ") + tekst
                               + QStringLiteral(" [") + z.Imie + QLatin1Char(' ') + z.Nazwisko + QLatin1Char(']'));
                return;
            }
        }
    }

    if (!sender)
        EditPeselExit();
    // Read only now, after EditPeselExit and the clearing of the identifier fields, so that their
    // effects are part of what is saved.
    const DanePacjenta d = DaneZKontrolek();
    ImieNazwiskoKarty = d.Imie + QLatin1Char(' ') + d.Nazwisko;
    QString blad;
    bool konflikt = false;
    // For an existing patient Pokazane goes along as the state the user started from; a new one
    // has no earlier state, hence null. `konflikt` tells a change made elsewhere from an ordinary
    // error, and a negative id means failure in both cases.
    const int id = ZapiszPacjenta(dm, *ZbiorOsob, d, karta, TrybNowy, &blad, TrybNowy ? nullptr : &Pokazane, &konflikt);
    if (id < 0) {
        // Another station's change is told as it is, not as a fault of what the user typed.
        if (konflikt)
            PokazKomunikat(blad);
        else
            BladZapisu(blad);
        return;
    }
    // From here the patient exists. If the form stays open, the next save updates this record
    // instead of adding a second one, and the duplicate checks recognise it by IdOsoby.
    TrybNowy = false;
    IdOsoby = id;
    IdIstniejacejOsoby = -1;
    ZapisaneNazwiskoImie = d.Nazwisko + QLatin1Char(' ') + d.Imie;
    ZapisanaJednostkaKierujaca = d.JednostkaKierujaca;
    PytajPrzyZamykaniu = false;
    ZapisUdany = true;
    try {
        // The card text, prefix and number are read back because an automatic number is not known
        // to the controls until the record is written. An exception here is swallowed, since the
        // patient is already saved and the controls merely keep their old text.
        EditKod->setText(ZbiorOsob->FieldByName(QStringLiteral("KARTA")).AsString());
        AdvEditPrefiks->setText(ZbiorOsob->FieldByName(QStringLiteral("prefixkarty")).AsString());
        AdvEditNumer->setText(ZbiorOsob->FieldByName(QStringLiteral("nrkarty")).AsString());
    } catch (const std::exception&) {
    }
    // The saved state becomes the new starting point. With ZapisBezZamykania the form stays open,
    // and without this a second save would be measured against values from before the first.
    Pokazane = DaneZKontrolek();
    if (!ZapisBezZamykania)
        done(mrOk);
}

// Takes the patient's data from the controls and not from the database, so edits that have not
// been saved are included.
uslugi::DaneHistoriiChoroby TFormOsoba::DaneHistoriiChoroby() const
{
    uslugi::DaneHistoriiChoroby d;
    d.LENazwisko = LENazwisko->text();
    d.LEImie = LEImie->text();
    d.AdvEditDataUrodzenia = AdvEditDataUrodzenia->text();
    d.EditPesel = EditPesel->text();
    d.EditKodPocztowy = EditKodPocztowy->text();
    d.EditAdres = EditAdres->currentText();
    d.EditUlica = EditUlica->text();
    d.EditUlicaNumer = EditUlicaNumer->text();
    d.EditTel = EditTel->text();
    return d;
}

#include "moc_TFormOsoba.cpp"
