// The pages "Poczta elektroniczna", "SMS", "eWUŚ" and "Tele Medycyna" of the settings window.
#include "shell/ui/UstawieniaProgramu.h"

#include "data/net/Http_manager.h"
#include "data/widgets/Kontrolki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/widgets/TWaitCursor.h"
#include "data/util/Teksty.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiEZdrowia.h"
#include "data/uslugi/UslugiWiadomosci.h"
#include "shell/StronyWWW.h"
#include "shell/UstawieniaEWUS.h"

#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace ustawieniaokno;

namespace {

/// A preset of "Wczytaj ustawienia dla: ".
struct UstawieniaSerwera {
    // Caption in the preset list. It goes through QString::fromLatin1, so a name with Polish
    // letters would come out wrong here.
    const char* nazwa;
    const char* serwer;
    // Also decides the SSL tick when the preset is loaded: 465 ticks it, other ports clear it.
    int port;
};

// The position in this table is the link to the list on the page: ZbudujStronePoczta fills the
// list in this order and AdvComboBoxUstwaieniaChange uses the chosen index directly as the index
// here. Index 4, for example, is GMAIL with port 465. Entries may be added or moved here, but the
// list must hold nothing that does not come from this table.
const UstawieniaSerwera kSerwery[] = {
    {"ONET", "smtp.poczta.onet.pl", 587},   {"INTERIA", "poczta.interia.pl", 587}, {"WP", "smtp.wp.pl", 587},
    {"O2", "poczta.o2.pl", 465},            {"GMAIL", "smtp.gmail.com", 465},      {"Neostrada", "smtp.neostrada.pl", 587},
    {"home.pl", "smtp.home.pl", 465},       {"UPC", "smtp.upcpoczta.pl", 587},     {"Aster", "smtp.aster.pl", 587},
};

// The widget given becomes the owner of the layout. A widget can have one layout, so this is
// called once for each page or group box.
QGridLayout* Siatka(QWidget* w)
{
    auto* g = new QGridLayout(w);
    g->setContentsMargins(8, 8, 8, 8);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    return g;
}

// The name is needed just for labels that other code looks up, such as the two eWUŚ labels hidden
// together with their fields. With a null name the label stays unnamed.
QLabel* Etykieta(const QString& tekst, QWidget* rodzic, const char* nazwa = nullptr)
{
    auto* l = new QLabel(tekst, rodzic);
    // Without this a QLabel guesses the format, and a text that looks like markup would be drawn
    // as rich text.
    l->setTextFormat(Qt::PlainText);
    if (nazwa)
        l->setObjectName(QString::fromLatin1(nazwa));
    return l;
}

// A long note would otherwise force its full one-line width on the page, and the constructor sizes
// the fixed window from the minimum sizes of the pages.
QLabel* Nota(const QString& tekst, QWidget* rodzic, const char* nazwa = nullptr)
{
    QLabel* l = Etykieta(tekst, rodzic, nazwa);
    l->setWordWrap(true);
    return l;
}

/// Branches whose users log in without the contractor type and identifier.
bool OddzialBezIdentyfikatora(const QString& oddzial)
{
    // Compared as whole texts, so the leading zero counts: "02" is found, while a typed "2" is not
    // and leaves the type and identifier fields on view.
    static const QStringList bez = {QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("07"),
                                    QStringLiteral("10"), QStringLiteral("13"), QStringLiteral("14"),
                                    QStringLiteral("15"), QStringLiteral("16")};
    // An empty branch counts as one without an identifier, so the extra fields stay hidden until a
    // branch is entered. "15" gives true, "01" gives false.
    return oddzial.isEmpty() || bez.contains(oddzial);
}

}  // namespace

// Building ------------------------------------------------------------------------------------------

void TFormUstawienia::ZbudujStronePoczta()
{
    // The object names given to the controls below are the ones TabelaWiazan uses to load and save
    // them. A name changed here and not in the table leaves the field out of both.
    auto* s = Siatka(TabSheetPoczta);
    auto* gw = new QGroupBox(QStringLiteral(" Wysyłanie wiadomości e-mail "), TabSheetPoczta);
    auto* sw = Siatka(gw);
    sw->addWidget(Etykieta(QStringLiteral("Nazwa serwera SMTP"), gw), 0, 0);
    sw->addWidget(Edycja("AdvEditSMTPSerwer", gw), 0, 1);
    sw->addWidget(Etykieta(QStringLiteral("Numer portu (np. 25 lub 587 lub 465)"), gw), 1, 0);
    sw->addWidget(EdycjaLiczby("AdvEditSMTPPort", gw), 1, 1);
    QStringList dostawcy;
    for (const UstawieniaSerwera& u : kSerwery)
        dostawcy << QString::fromLatin1(u.nazwa);
    QComboBox* presety = Lista("AdvComboBoxUstwaienia", dostawcy, gw);
    // Filling the list selects its first entry. With -1 nothing is selected, so choosing ONET is a
    // real change of index and emits the signal. It is done before the connection so that building
    // the page does not run the handler.
    presety->setCurrentIndex(-1);
    connect(presety, &QComboBox::currentIndexChanged, this, &TFormUstawienia::AdvComboBoxUstwaieniaChange);
    sw->addWidget(Etykieta(QStringLiteral("Wczytaj ustawienia dla: "), gw), 2, 0);
    sw->addWidget(presety, 2, 1);
    sw->addWidget(Etykieta(QStringLiteral("Wyślij kopię wiadomości do"), gw), 3, 0);
    sw->addWidget(Edycja("AdvEditKopiaDo", gw), 3, 1);
    sw->addWidget(Nota(QStringLiteral("Uwaga! Serwer GMAIL wymaga portu numer 465 i zaznaczonej opcji Użyj SSL."), gw),
                  4, 0, 1, 2);
    sw->setColumnStretch(1, 1);
    s->addWidget(gw, 0, 0, 1, 2);

    // Row 0 holds the sending group, so the single rows start at 1. The lambda holds r by
    // reference and moves it on, and the calls between its uses do the same with r++, so the order
    // of the calls is the order on the page.
    int r = 1;
    auto wiersz = [&](const QString& podpis, QWidget* w) {
        s->addWidget(Etykieta(podpis, TabSheetPoczta), r, 0);
        s->addWidget(w, r, 1);
        ++r;
    };
    wiersz(QStringLiteral("Nazwa użytkownika"), Edycja("AdvEditSMTPUser", TabSheetPoczta));
    wiersz(QStringLiteral("Hasło"), Edycja("AdvEditSMTPPass", TabSheetPoczta));
    s->addWidget(Znacznik("CheckBoxZapamietaj", QStringLiteral("Zapamiętaj hasło"), TabSheetPoczta), r++, 1);
    wiersz(QStringLiteral("Nazwa nadawcy wiadomości"), Edycja("AdvEditSMTPOd", TabSheetPoczta));
    wiersz(QStringLiteral("Adres e-mail nadawcy"), Edycja("AdvEditSMTPEmail", TabSheetPoczta));
    s->addWidget(Znacznik("AdvOfficeCheckBoxSSL",
                          QStringLiteral("Użyj SSL (szyfrowane połączenie z serwerem) – wymagane dla serwera Gmail i dla "
                                         "portu 465"),
                          TabSheetPoczta),
                 r++, 0, 1, 2);
    wiersz(QStringLiteral("Domyślny adresat wiadomości"), Edycja("AdvEditAdresat", TabSheetPoczta));
    wiersz(QStringLiteral("Identyfikator nadawcy"), Edycja("AdvEditIdentyfikatorNadawcy", TabSheetPoczta));

    auto* go = new QGroupBox(QStringLiteral("  Odbieranie wiadomości e-mail "), TabSheetPoczta);
    auto* so = Siatka(go);
    so->addWidget(Etykieta(QStringLiteral("Nazwa serwera POP3"), go), 0, 0);
    so->addWidget(Edycja("AdvEditPOPServer", go), 0, 1);
    so->addWidget(Etykieta(QStringLiteral("Numer portu"), go), 1, 0);
    QLineEdit* pop = EdycjaLiczby("AdvEditPOPPort", go);
    // A start value for the freshly built page. The table row of this control replaces it when the
    // window is shown and the settings are loaded.
    pop->setText(QStringLiteral("110"));
    so->addWidget(pop, 1, 1);
    so->addWidget(Nota(QStringLiteral("Uwaga! Serwer GMAIL wymaga portu numer 995 i zaznaczonej opcji Użyj SSL."), go),
                  2, 0, 1, 2);
    so->setColumnStretch(1, 1);
    s->addWidget(go, r++, 0, 1, 2);
    s->setColumnStretch(1, 1);
    // The eight rows above use 1 to 8 and the receiving group 9, so r is 10 here. That empty row
    // takes the spare height and keeps the fields together at the top.
    s->setRowStretch(r, 1);
}

void TFormUstawienia::ZbudujStroneSMS()
{
    // A label is placed in row r and its field in the same row with r++, so the field's call must
    // come second.
    auto* s = Siatka(TabSheetSMS);
    int r = 0;
    s->addWidget(Etykieta(QStringLiteral("Nazwa użytkownika"), TabSheetSMS), r, 0);
    QLineEdit* uzytkownik = Edycja("AdvEditSMSUser", TabSheetSMS);
    s->addWidget(uzytkownik, r++, 1);
    s->addWidget(Etykieta(QStringLiteral("Hasło"), TabSheetSMS), r, 0);
    QLineEdit* haslo = Edycja("AdvEditSMSPass", TabSheetSMS);
    s->addWidget(haslo, r++, 1);
    // Only what the user types changes the account; loading the settings must keep the chosen sender.
    connect(uzytkownik, &QLineEdit::textEdited, this, &TFormUstawienia::AdvEditSMSUserChange);
    connect(haslo, &QLineEdit::textEdited, this, &TFormUstawienia::AdvEditSMSUserChange);
    s->addWidget(Znacznik("CheckBoxSMSZapiszHaslo", QStringLiteral("Zapamiętaj hasło"), TabSheetSMS), r++, 1);

    QCheckBox* eco = Znacznik("CheckBoxSMSEco", QStringLiteral("Wysyłaj wiadomości SMS jako ecoSMS"), TabSheetSMS);
    // Runs on each change of the tick, also when the settings are loaded. FormActivate calls the
    // handler once more itself, because toggled is not emitted when the loaded value equals the
    // one already set.
    connect(eco, &QCheckBox::toggled, this, &TFormUstawienia::CheckBoxSMSEcoClick);
    s->addWidget(eco, r++, 0, 1, 3);
    s->addWidget(Nota(QStringLiteral("Odznacz tę opcję aby wysyłać wiadomości z własną nazwą."), TabSheetSMS), r++, 0,
                 1, 3);
    s->addWidget(Nota(QStringLiteral("(wiadomość wysyłana jest z losowego numeru - koszt takiego SMS to ok. 7 gr.)"),
                          TabSheetSMS),
                 r++, 0, 1, 3);
    s->addWidget(Nota(QStringLiteral("UWAGA! Dla nowych kont należy wyłączyć opcję wysyłania wiadomości jako ecoSMS"),
                          TabSheetSMS),
                 r++, 0, 1, 3);

    notaNazwaSMS_ = Etykieta(QStringLiteral("Nadawca wiadomości SMS"), TabSheetSMS, "LabelNadawcaSMS");
    s->addWidget(notaNazwaSMS_, r, 0);
    // Starts empty and is filled by AdvComboBoxNazwaDropDown each time the user opens it. It is
    // editable so that a stored sender can be shown without asking the gateway.
    RozwijanaLista* nadawca = ListaEdytowalna("AdvComboBoxNazwa", {}, TabSheetSMS);
    connect(nadawca, &RozwijanaLista::Rozwijanie, this, &TFormUstawienia::AdvComboBoxNazwaDropDown);
    // A sender's name with its description ("Gabinet: dr Nowak") is longer than a login: shown whole.
    nadawca->setMinimumContentsLength(24);
    // The width follows the minimum length set above and not the entries, so a long name fetched
    // from the gateway does not widen the page in a window of fixed size.
    nadawca->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    s->addWidget(nadawca, r, 1);
    label8_ = Nota(QStringLiteral("Lista zawiera nazwy nadawców zdefiniowane na koncie bramki SMS; nowe nazwy "
                                      "dodaje się na tym koncie."),
                       TabSheetSMS, "Label8");
    s->addWidget(label8_, r++, 2);

    s->addWidget(Znacznik("CheckBoxZamienZnaki", QStringLiteral("Zamień znaki ą ę ć .. na a e c  itp."), TabSheetSMS), r++,
                 0, 1, 3);
    s->addWidget(Nota(QStringLiteral("SMS ze znakami specjalnymi (ąć...) może zawierać tylko 70 znaków. Jeżeli "
                                         "wiadomość będzie miała więcej niż 70 znaków to zostanie ona podzielona na "
                                         "więcej wiadomości SMS."),
                          TabSheetSMS),
                 r++, 0, 1, 3);
    auto* test = new QPushButton(QStringLiteral("Testuj połączenie"), TabSheetSMS);
    test->setObjectName(QStringLiteral("BitBtn1"));
    // Push buttons in a QDialog are auto-default, so Enter pressed in a text field could start the
    // connection test.
    test->setAutoDefault(false);
    connect(test, &QPushButton::clicked, this, &TFormUstawienia::BitBtn1Click);
    s->addWidget(test, r++, 1, Qt::AlignLeft);
    // The gateway's host is the office's to set; the program builds in none.
    s->addWidget(Etykieta(mir::PoleBramkiSMS, TabSheetSMS), r, 0);
    // The host is checked in SprawdzHosty when the settings are saved. The connection test and the
    // sender list take the text as it stands in the field.
    s->addWidget(PoleHosta("AdvEditSMSHost", TabSheetSMS), r++, 1);
    s->setColumnStretch(2, 1);
    s->setRowStretch(r, 1);
}

// The tick of the first box shows or hides one panel that holds the rest of the page. The fields
// stay in the window while hidden, so they are loaded and saved all the same.
void TFormUstawienia::ZbudujStroneEwus()
{
    auto* s = new QVBoxLayout(TabSheetEwus);
    QCheckBox* ewus = Znacznik("CheckBoxeWus", QStringLiteral("Integruj program z systemem eWUŚ"), TabSheetEwus);
    connect(ewus, &QCheckBox::toggled, this, &TFormUstawienia::CheckBoxeWusClick);
    s->addWidget(ewus);

    // A separate widget, so that CheckBoxeWusClick can hide the fields, their labels and the
    // buttons with one call.
    paneleWUS_ = new QWidget(TabSheetEwus);
    paneleWUS_->setObjectName(QStringLiteral("PaneleWUS"));
    auto* p = Siatka(paneleWUS_);
    int r = 0;
    p->addWidget(Etykieta(QStringLiteral("Dane do logowania do systemu eWUŚ:"), paneleWUS_), r++, 0, 1, 3);
    p->addWidget(Etykieta(QStringLiteral("Login"), paneleWUS_), r, 0);
    p->addWidget(Edycja("AdvEditLogin", paneleWUS_), r++, 1);
    p->addWidget(Etykieta(QStringLiteral("Hasło"), paneleWUS_), r, 0);
    // The row is not advanced here, because the button that reveals the password sits beside the
    // field in column 2 and moves r on itself.
    p->addWidget(Edycja("AdvEditPass", paneleWUS_), r, 1);
    auto* pokaz = new QPushButton(QStringLiteral("Pokaż hasło"), paneleWUS_);
    pokaz->setObjectName(QStringLiteral("Button8"));
    pokaz->setAutoDefault(false);
    connect(pokaz, &QPushButton::clicked, this, &TFormUstawienia::Button8Click);
    p->addWidget(pokaz, r++, 2);

    QStringList oddzialy;
    // Two digits padded with a zero: 1 becomes "01" and 16 stays "16". OddzialBezIdentyfikatora
    // compares with this form.
    for (int i = 1; i <= 16; ++i)
        oddzialy << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    RozwijanaLista* oddzial = ListaEdytowalna("AdvEditDomain", oddzialy, paneleWUS_);
    // Set before the handler is connected. AdvEditDomainChange works on the type and identifier
    // fields and their labels, which are built further down.
    oddzial->setEditText(QStringLiteral("15"));
    connect(oddzial, &QComboBox::editTextChanged, this, &TFormUstawienia::AdvEditDomainChange);
    p->addWidget(Etykieta(QStringLiteral("Oddział"), paneleWUS_), r, 0);
    p->addWidget(oddzial, r++, 1);
    RozwijanaLista* typ = ListaEdytowalna("AdvComboBoxType", {QStringLiteral("SWD"), QStringLiteral("LEK")}, paneleWUS_);
    // The handler reads the branch and not this list, so a change of the type leaves the
    // visibility as it was.
    connect(typ, &QComboBox::editTextChanged, this, &TFormUstawienia::AdvEditDomainChange);
    p->addWidget(Etykieta(QStringLiteral("Typ kontrahenta"), paneleWUS_, "LabelTypKontrahenta"), r, 0);
    p->addWidget(typ, r++, 1);
    p->addWidget(Etykieta(QStringLiteral("Identyfikator świadczeniodawcy lub lekarza"), paneleWUS_, "LabelIDSWD"), r, 0);
    p->addWidget(Edycja("AdvEditIDSWD", paneleWUS_), r++, 1);
    p->addWidget(Etykieta(QStringLiteral("Folder na pliki potwierdzeń"), paneleWUS_), r, 0);
    p->addWidget(PolePliku(Edycja("AdvDirectoryeWus", paneleWUS_), QString(), true), r++, 1);
    p->addWidget(Znacznik("CheckBoxAutoCheckUprawnienia",
                          QStringLiteral("Automatycznie weryfikuj uprawnienia świadczeniobiorców podczas nowej wizyty"),
                          paneleWUS_),
                 r++, 0, 1, 3);
    p->addWidget(Znacznik("CheckBoxEwusWyloguj", QStringLiteral("Wyloguj po każdym sprawdzeniu"), paneleWUS_), r++, 0, 1,
                 3);
    QCheckBox* testowa = Znacznik("CheckBoxEwusTest", QStringLiteral("Platforma testowa"), paneleWUS_);
    // Hidden, but it still has its table row with the empty section, so the flag is read into the
    // box and written back unchanged on saving.
    testowa->setHidden(true);
    p->addWidget(testowa, r++, 0, 1, 3);
    QCheckBox* w3 = Znacznik("EwusWersja3", QStringLiteral("Wersja 3.0 (bez informacji o kwarantannie)"), paneleWUS_);
    w3->setHidden(true);
    p->addWidget(w3, r++, 0, 1, 3);
    p->addWidget(Znacznik("CheckBoxMFA", QStringLiteral("Mechanizm MFA (TOTP)"), paneleWUS_), r++, 0, 1, 3);
    p->addWidget(Etykieta(QStringLiteral("Parametr do generowania kodu TOTP (secret) (dostępny w panelu eWUŚ)"),
                          paneleWUS_),
                 r++, 0, 1, 3);
    // The secret is as sensitive as the password: a masked line rather than an open memo.
    QLineEdit* sekret = Edycja("MemoEwusMFASecret", paneleWUS_);
    // The control must stay a QLineEdit whatever class name it carries here: WczytajKontrolki and
    // ZapiszKontrolki take texts from a line edit or a combo box. A plain text edit would not be
    // filled, and an empty text would be saved for it.
    UstawKlaseVcl(sekret, QStringLiteral("TMemo"));
    p->addWidget(sekret, r++, 0, 1, 3);
    p->addWidget(Nota(QStringLiteral("Uwaga! Jeżeli secret nie zostanie podany, to kod TOTP należy podać z własnej "
                                         "aplikacji do generowania kodów za każdym razem podczas logowania."),
                          paneleWUS_),
                 r++, 0, 1, 3);
    auto* generuj = new QPushButton(QStringLiteral("Generuj kod"), paneleWUS_);
    generuj->setObjectName(QStringLiteral("Button6"));
    generuj->setAutoDefault(false);
    generuj->setHidden(true);
    connect(generuj, &QPushButton::clicked, this, &TFormUstawienia::Button6Click);
    // Filled by Button6Click and emptied again by Timer1Timer. The label starts empty, and the
    // code is not a setting, so it has no table row.
    labelKod_ = Etykieta(QString(), paneleWUS_, "LabelKod");
    p->addWidget(generuj, r, 0);
    p->addWidget(labelKod_, r++, 1);
    auto* sprawdz = new QPushButton(QStringLiteral("Sprawdź logowanie"), paneleWUS_);
    sprawdz->setObjectName(QStringLiteral("Button7"));
    sprawdz->setAutoDefault(false);
    connect(sprawdz, &QPushButton::clicked, this, &TFormUstawienia::Button7Click);
    p->addWidget(sprawdz, r++, 0);
    // The service's hosts are the office's to set; the program builds in none.
    for (const auto& [podpis, nazwa] : {std::pair{mir::PoleSerweraEWUS, "AdvEditEwusSerwer"},
                                        std::pair{mir::PoleSerweraNSEWUS, "AdvEditEwusSerwerNS"}}) {
        // SprawdzHosty looks for the same two field names. A host field added to this loop needs a
        // row there as well as in TabelaWiazan, or it is neither checked nor stored.
        p->addWidget(Etykieta(podpis, paneleWUS_), r, 0);
        p->addWidget(PoleHosta(nazwa, paneleWUS_), r++, 1);
    }
    p->setColumnStretch(1, 1);
    s->addWidget(paneleWUS_);
    // Takes the free height, so the first box stays at the top of the page when the panel below it
    // is hidden.
    s->addStretch();
}

void TFormUstawienia::ZbudujStroneTeleMedycyna()
{
    auto* s = Siatka(TabSheet4);
    int r = 0;
    // Object name first, caption second. The captions hold Polish letters and are therefore
    // decoded with fromUtf8, unlike the names.
    const std::pair<const char*, const char*> znaczniki[] = {
        {"CheckBoxTeleWizytaPDFActvateProtection", "Szyfruj załączniki (pliki PDF) wysyłane mailem"},
        {"CheckBoxTeleWizytaGenerujOpisJakoPDF",
         "Opis wizyty konwertuj do pliku PDF i dołącz do wiadomości e-mail jako załącznik"},
        {"CheckBoxWlasneSzablonyMaili",
         "Każde stanowisko ma własny szablon wiadomości: TELEKONSULTACJA i WYSŁANIE DOKUMENTU"},
        {"CheckBoxTeleWizytaTylkoZalecenia", "Plik PDF z opisem wizyty ma zawierać tylko zalecenia bez opisu"},
        {"CheckBoxPDFProtected",
         "Ustaw PESEL jako domyślne hasło do szyfrowania plików PDF wysyłanych jako załączniki do maila"},
    };
    for (const auto& [nazwa, tekst] : znaczniki)
        s->addWidget(Znacznik(nazwa, QString::fromUtf8(tekst), TabSheet4), r++, 0, 1, 2);
    s->addWidget(Etykieta(QStringLiteral("Szyfrowanie numerem PESEL"), TabSheet4), r, 0);
    // The setting stores the position and not the text: 0 means all digits, 1 the last six, 2 the
    // last eight. A new choice has to go at the end, or stored settings would change their
    // meaning.
    s->addWidget(Lista("AdvComboBoxPESELZnaki",
                       {QStringLiteral("wszystkie cyfry"), QStringLiteral("ostatnie 6 cyfr"),
                        QStringLiteral("ostatnie 8 cyfr")},
                       TabSheet4),
                 r++, 1);
    s->addWidget(Znacznik("CheckBoxTeleAddInfoSzyfr",
                          QStringLiteral("Automatycznie generuj informację o szyfrowaniu załączników [treść będzie "
                                         "dołączana jako stopka do wiadomości e-mail]"),
                          TabSheet4),
                 r++, 0, 1, 2);

    grupaPrzelewy24_ = new QGroupBox(QStringLiteral(" Przelewy 24 (wczytywanie danych)"), TabSheet4);
    grupaPrzelewy24_->setObjectName(QStringLiteral("GroupBoxPrzelewy24"));
    auto* g = Siatka(grupaPrzelewy24_);
    g->addWidget(Etykieta(QStringLiteral("Dane konta"), grupaPrzelewy24_), 0, 0);
    g->addWidget(Edycja("AdvEditTeleWizytaP24DaneKonta", grupaPrzelewy24_), 0, 1);
    g->addWidget(Etykieta(QStringLiteral("Klucz do raportów (klucz API)"), grupaPrzelewy24_), 1, 0);
    g->addWidget(Edycja("AdvEditTeleWizytaP24KluczApi", grupaPrzelewy24_), 1, 1);
    auto* pomoc = new QPushButton(QStringLiteral("Pomoc"), grupaPrzelewy24_);
    pomoc->setObjectName(QStringLiteral("Button5"));
    pomoc->setAutoDefault(false);
    connect(pomoc, &QPushButton::clicked, this, &TFormUstawienia::Button5Click);
    g->addWidget(pomoc, 2, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    // Hides the whole group. Its two fields keep their table rows, so values already in the
    // settings pass through loading and saving.
    grupaPrzelewy24_->setHidden(true);
    s->addWidget(grupaPrzelewy24_, r++, 0, 1, 2);
    s->setColumnStretch(1, 1);
    s->setRowStretch(r, 1);
}

// Mail presets ------------------------------------------------------------------------------------

void TFormUstawienia::AdvComboBoxUstwaieniaChange()
{
    auto* lista = K<QComboBox>("AdvComboBoxUstwaienia");
    // No entry is chosen after the reset at the end of this method, and kSerwery has no element
    // for -1.
    const int i = lista->currentIndex();
    if (i < 0)
        return;
    const UstawieniaSerwera& u = kSerwery[i];
    // Any answer but yes leaves the server, the port and the SSL tick alone. The user name,
    // password and sender are not part of a preset in either case.
    if (Pytania().ZapytajTak(QStringLiteral("Uwaga"), QStringLiteral("Czy chcesz wczytać domyślne ustawienia dla "
                                                                     "serwera: ")
                                                          + lista->itemText(i) + QLatin1Char('?'))) {
        K<QLineEdit>("AdvEditSMTPSerwer")->setText(QString::fromLatin1(u.serwer));
        QLineEdit* port = K<QLineEdit>("AdvEditSMTPPort");
        port->setText(QString::number(u.port));
        // GMAIL brings port 465 and gets the tick; ONET brings 587 and loses it, also when the
        // user had set it by hand.
        K<QCheckBox>("AdvOfficeCheckBoxSSL")->setChecked(port->text() == QLatin1String("465"));
    }
    // Resetting calls this handler again with no item chosen, which does nothing.
    lista->setCurrentIndex(-1);
}

// SMS ----------------------------------------------------------------------------------------------

bool TFormUstawienia::SprawdzKontoSMS()
{
    // Run before each request to the gateway, so an incomplete account costs no network call. The
    // texts are tested untrimmed and the host is not looked at. On false the message has been
    // shown and the focus is in the empty field, so callers just return.
    QLineEdit* uzytkownik = K<QLineEdit>("AdvEditSMSUser");
    QLineEdit* haslo = K<QLineEdit>("AdvEditSMSPass");
    if (uzytkownik->text().isEmpty()) {
        Pytania().Pokaz(QStringLiteral("Wypełnij pole [Nazwa użytkownika]"));
        uzytkownik->setFocus();
        return false;
    }
    if (haslo->text().isEmpty()) {
        Pytania().Pokaz(QStringLiteral("Wypełnij pole [Hasło]"));
        haslo->setFocus();
        return false;
    }
    return true;
}

void TFormUstawienia::AdvComboBoxNazwaDropDown()
{
    // This runs from RozwijanaLista::showPopup, before the list opens. Returning here leaves the
    // earlier entries in place, and the popup then opens with them.
    if (!SprawdzKontoSMS())
        return;
    // The message service has to be in the registry before the user can open this list.
    UslugiWiadomosci* w = RejestrUslug().wiadomosci;
    QStringList nadawcy;
    QString blad;
    bool ok = false;
    {
        // The block ends the wait cursor before the message about a failure can appear.
        TWaitCursor kursor;
        // The host typed on the page, saved or not: the user fills the page and tries it before "Zapisz".
        ok = w->FormSendEmail().PobierzNadawcowSMS(K<QLineEdit>("AdvEditSMSHost")->text(),
                                                    K<QLineEdit>("AdvEditSMSUser")->text(),
                                                    LiczMD5(K<QLineEdit>("AdvEditSMSPass")->text()), nadawcy, blad);
    }
    auto* box = K<QComboBox>("AdvComboBoxNazwa");
    // Clearing an editable box wipes its text too. The sender already chosen is kept aside and put
    // back, even when the account's list does not contain it.
    const QString tekst = box->currentText();
    {
        const QSignalBlocker blokada(box);
        box->clear();
        box->addItems(nadawcy);
        // Adding entries to an empty box selects the first one and puts it in the edit line. The
        // selection is removed first and the text restored after it; the other way round the text
        // would be lost.
        box->setCurrentIndex(-1);
        box->setEditText(tekst);
    }
    // Reported after the box has been rebuilt: following a failure the user still has the old text
    // in the edit line.
    if (!ok)
        Pytania().Pokaz(blad);
}

void TFormUstawienia::BitBtn1Click()
{
    if (!SprawdzKontoSMS())
        return;
    UslugiWiadomosci* w = RejestrUslug().wiadomosci;
    QString blad;
    int liczbaSMS = 0;
    double punkty = 0;
    // Starts as a failure, because 0 is the value that counts as success below.
    int wynik = -1;
    {
        TWaitCursor kursor;
        // The password is passed as the MD5 value computed by LiczMD5, the same way as for the
        // sender list, and the account is taken from the page without saving it first.
        wynik = w->FormSendEmail().PobierzSaldoSMS(K<QLineEdit>("AdvEditSMSHost")->text(),
                                                   K<QLineEdit>("AdvEditSMSUser")->text(),
                                                   LiczMD5(K<QLineEdit>("AdvEditSMSPass")->text()), blad, liczbaSMS,
                                                   punkty);
    }
    // Points are shown with up to 15 significant digits and a decimal comma: 12.5 is written as
    // 12,5.
    if (wynik == 0)
        Pytania().Pokaz(QStringLiteral("Połączenie OK. Liczba dostępnych punktów: ")
                        + QString::number(punkty, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','))
                        + QStringLiteral(" (liczba SMS około: ") + QString::number(liczbaSMS) + QLatin1Char(')'));
    else
        Pytania().Pokaz(blad);
}

// Sender names belong to one account, so a typed change of the login or password drops both the
// fetched list and the chosen sender.
void TFormUstawienia::AdvEditSMSUserChange()
{
    auto* box = K<QComboBox>("AdvComboBoxNazwa");
    box->clear();
    box->setEditText(QString());
}

void TFormUstawienia::CheckBoxSMSEcoClick()
{
    // An ecoSMS goes out from a random number, so the sender, its label and the note are hidden
    // when the box is ticked. The text in the hidden list remains and is saved.
    const bool pokaz = !K<QCheckBox>("CheckBoxSMSEco")->isChecked();
    K<QWidget>("AdvComboBoxNazwa")->setVisible(pokaz);
    notaNazwaSMS_->setVisible(pokaz);
    label8_->setVisible(pokaz);
}

// eWUŚ ---------------------------------------------------------------------------------------------

void TFormUstawienia::CheckBoxeWusClick()
{
    // Hiding the panel also takes its host fields out of the check in SprawdzHosty, which passes
    // over fields that are not visible on their page.
    paneleWUS_->setVisible(K<QCheckBox>("CheckBoxeWus")->isChecked());
}

// The two fields and their labels are shown or hidden together. With "15" they disappear, with
// "01" they come back. Their contents are not cleared, so switching the branch to and fro loses
// nothing.
void TFormUstawienia::AdvEditDomainChange()
{
    const bool pokaz = !OddzialBezIdentyfikatora(K<QComboBox>("AdvEditDomain")->currentText());
    for (const char* n : {"AdvComboBoxType", "LabelTypKontrahenta", "AdvEditIDSWD", "LabelIDSWD"})
        K<QWidget>(n)->setVisible(pokaz);
}

void TFormUstawienia::Button8Click()
{
    QLineEdit* haslo = K<QLineEdit>("AdvEditPass");
    // The echo mode of the password line is the state of the switch. The secret line is set from
    // it rather than toggled by itself, so the two lines and the caption cannot drift apart.
    const bool pokaz = haslo->echoMode() == QLineEdit::Password;
    const QLineEdit::EchoMode tryb = pokaz ? QLineEdit::Normal : QLineEdit::Password;
    haslo->setEchoMode(tryb);
    K<QLineEdit>("MemoEwusMFASecret")->setEchoMode(tryb);
    K<QPushButton>("Button8")->setText(pokaz ? QStringLiteral("Ukryj hasło") : QStringLiteral("Pokaż hasło"));
}

void TFormUstawienia::Button6Click()
{
    // The old code and its timer go first, so a secret of the wrong length leaves no earlier code
    // on view beside the message.
    labelKod_->clear();
    Timer1->stop();
    const QString sekret = mir::PrzytnijOdstepy(K<QLineEdit>("MemoEwusMFASecret")->text());
    if (sekret.size() != 64) {
        Pytania().Pokaz(QStringLiteral("Parametr do generowania kodu musi mieć 64 znaków!"));
        return;
    }
    labelKod_->setText(mir::KodTOTP(sekret));
    // The code stays for the 20 seconds set in the constructor. Since the timer was stopped above,
    // a second click gives the new code its full time.
    Timer1->start();
}

void TFormUstawienia::Timer1Timer()
{
    // The timer repeats, so it is stopped here; otherwise it would fire again every 20 seconds.
    Timer1->stop();
    labelKod_->clear();
}

// Zapisz calls this after ZapiszKontrolki. Called earlier, it would hand the client the values
// from before the edit.
void TFormUstawienia::AktualizujKlientaEwus()
{
    mir::PrzekazUstawieniaEWUS(Ust);
}

void TFormUstawienia::Button7Click()
{
    // The settings and the client as "Zapisz" leaves them; the five text files are not part of a login
    // test and stay as they are.
    if (!Zapisz(false))
        return;
    // Reached only when the hosts passed their check. The values taken from the page stay in the
    // settings of this run even if the user then leaves with "Zamknij".
    UslugiEZdrowia* ez = RejestrUslug().ezdrowie;
    uslugi::eWUS& klient = ez->KlientEWUS();
    {
        TWaitCursor kursor;
        klient.SprawdzUbezpieczenie(QStringLiteral("TEST"));
    }
    // An error takes precedence over the status text. When there is no error and the status is
    // empty, nothing is shown.
    if (klient.Blad())
        Pytania().Pokaz(klient.OpisBledu());
    else if (!klient.OpisStatusu().isEmpty())
        Pytania().Pokaz(klient.OpisStatusu());
}

void TFormUstawienia::Button5Click()
{
    // The help document on the payment-service settings is not shipped with this program; the group that
    // holds this button is hidden.
}
