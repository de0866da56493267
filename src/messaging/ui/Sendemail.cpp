/*
 * Composes and sends single e-mails and SMS messages, and lends its mail and SMS functions to the
 * reminders window. For the user, UstawWiadomosc prepares the fields, the next showing or
 * activation loads a template through FormActivate, and ButtonZapiszClick checks the input and
 * sends. Reminders fill the same fields from code: PolaczSMTP(true) opens m_sesja,
 * PrzygotujWiadomosc and WyslijWiadomoscSMTP follow for each message, and PolaczSMTP(false) closes
 * it. Both paths share the attachment list, HasloZalacznikow and the encryption box.
 */
#include "messaging/ui/Sendemail.h"

#include "data/db/MirovelBazaModule.h"
#include "data/widgets/Kontrolki.h"
#include "data/net/PobieranieHTTP.h"
#include "data/net/Poczta.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/Pliki.h"
#include "data/util/Teksty.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/widgets/TWaitCursor.h"
#include "messaging/BramkaSMS.h"
#include "messaging/SzyfrowaniePDF.h"
#include "messaging/ui/Szablonywiadomosci.h"
#include "patients/ui/Osobylista.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <map>

namespace {

// Data kept on an attachment row: the key by which DodajZalacznik finds duplicates, and the path
// of the file behind the caption.
enum { RolaKlucz = Qt::UserRole, RolaSciezka = Qt::UserRole + 1 };

/// Protected copies of one message's attachments, deleted however its send ends.
struct KopieChronione {
    // A path is added even when encrypting failed, so that a half-written copy is deleted too.
    QStringList sciezki;
    KopieChronione() = default;
    // Copying is ruled out because two holders of the same paths would both delete them, the first
    // one while the other's message may still need the files.
    KopieChronione(const KopieChronione&) = delete;
    KopieChronione& operator=(const KopieChronione&) = delete;
    ~KopieChronione()
    {
        for (const QString& p : std::as_const(sciezki))
            mir::UsunKopieChroniona(p);
    }
};

// Common ending of both built-in templates. The tags in the last two lines are left as they are
// here and replaced when the template is put into the message.
const char* const kUwagi[] = {
    "UWAGA:",
    "1. Powyższa wiadomość jest POUFNA. Jeżeli nie jesteś jej adresatem poinformuj o tym nadawcę wiadomości i "
    "skasuj ją.",
    "2. Powyższa porada została sporządzona na podstawie wywiadu przeprowadzonego przy użyciu środków komunikacji "
    "głosowej i/lub wizualnej.",
    "3. W przypadku, gdy masz jakiekolwiek wątpliwości lub zauważyłeś błędne dane pilnie skontaktuj się lekarzem!",
    "",
    "Nadawcą wiadomości jest:",
    "#IMIE_NAZWISKO_LEKARZA#",
    "#NAGLOWEK_STANOWISKA#"};

// Built-in text for a teleconsultation. The constructor keeps it in a hidden memo, and
// WczytajSzablonDomyslny saves it as a template when the database has none. The tags must stay
// unreplaced here, or the saved template would carry one patient's data.
QStringList TekstTelePorady()
{
    QStringList l{QStringLiteral("Dziękujemy za skorzystanie z opcji telekonsultacji medycznej w dniu #WIZYTA_DATA#"),
                  QString(),
                  QStringLiteral("Proszę o zapoznanie się z podstawowymi informacjami zawartymi w niniejszej wiadomości."),
                  QString(),
                  QStringLiteral("Data telekonsultacji: #WIZYTA_DATA#"),
                  QStringLiteral("Pacjent: #WIZYTA_PACJENT#"),
                  QString(),
                  QStringLiteral("Opis wizyty oraz zalecenia znajdują się w załączniku (plik w formacie PDF) do "
                                 "przesłanej wiadomości."),
                  QString(),
                  QStringLiteral("#SZYFROWANIE#"),
                  QString()};
    // The array holds UTF-8 bytes, so the Polish letters need fromUtf8; a Latin-1 conversion would
    // garble them.
    for (const char* u : kUwagi)
        l << QString::fromUtf8(u);
    return l;
}

// Built-in text for sending a document, used like the one above. It has no #SZYFROWANIE# tag, so
// the encryption note has no marked place in it.
QStringList TekstWyslaniaPliku()
{
    QStringList l{QStringLiteral("W załączeniu przesyłam dokument: #NAZWA_DOKUMENTU#"), QString(),
                  QStringLiteral("Dokument dotyczy wizyty z dnia: #WIZYTA_DATA#"), QString()};
    for (const char* u : kUwagi)
        l << QString::fromUtf8(u);
    return l;
}

QPushButton* Przycisk(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    // Without turning off autoDefault, Enter in the recipient or subject field could press one of
    // the dialog's buttons. The object name lets the button be found by name.
    auto* p = new QPushButton(tekst, rodzic);
    p->setObjectName(QLatin1String(nazwa));
    p->setAutoDefault(false);
    return p;
}

}  // namespace

// Creates the controls, lays them out and connects them. The message itself is set by
// UstawWiadomosc before the window is shown, or by PrzygotujWiadomosc for reminders.
TFormSendEmail::TFormSendEmail(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSendEmail"));
    setWindowTitle(QStringLiteral("Wysyłanie wiadomości"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    auto nazwij = [](QWidget* w, const char* n) { w->setObjectName(QLatin1String(n)); };

    AdvComboBoxTyp = new QComboBox(this);
    nazwij(AdvComboBoxTyp, "AdvComboBoxTyp");
    AdvComboBoxTyp->addItems({QStringLiteral("E-MAIL"), QStringLiteral("SMS")});
    AdvEditSendto = new QLineEdit(this);
    nazwij(AdvEditSendto, "AdvEditSendto");
    Button2 = Przycisk(this, "Button2", QStringLiteral("Wybierz ..."));
    AdvComboBoxSzablon = new ustawieniaokno::RozwijanaLista(this);
    nazwij(AdvComboBoxSzablon, "AdvComboBoxSzablon");
    ButtonWybierzSzablon = Przycisk(this, "ButtonWybierzSzablon", QStringLiteral("Szablony ..."));
    ButtonEdytujSzablon = Przycisk(this, "ButtonEdytujSzablon", QStringLiteral("Edytuj szablon"));
    AdvEditTemat = new QLineEdit(this);
    nazwij(AdvEditTemat, "AdvEditTemat");
    MemoTresc = new QPlainTextEdit(this);
    nazwij(MemoTresc, "MemoTresc");
    MemoTresc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    AdvGroupBoxZalaczniki = new QGroupBox(QStringLiteral(" Załączniki "), this);
    nazwij(AdvGroupBoxZalaczniki, "AdvGroupBoxZalaczniki");
    ListViewZalaczniki = new QTreeWidget(AdvGroupBoxZalaczniki);
    nazwij(ListViewZalaczniki, "ListViewZalaczniki");
    ListViewZalaczniki->setColumnCount(1);
    ListViewZalaczniki->setHeaderHidden(true);
    ListViewZalaczniki->setRootIsDecorated(false);
    ListViewZalaczniki->setColumnWidth(0, 450);
    ListViewZalaczniki->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewZalaczniki->setSelectionBehavior(QAbstractItemView::SelectRows);
    ButtonDodajZalacznik = Przycisk(AdvGroupBoxZalaczniki, "ButtonDodajZalacznik", QStringLiteral("Dodaj"));
    ButtonUsun = Przycisk(AdvGroupBoxZalaczniki, "ButtonUsun", QStringLiteral("Usuń"));
    ButtonPodgla = Przycisk(AdvGroupBoxZalaczniki, "ButtonPodgla", QStringLiteral("Podgląd"));
    AdvOfficeCheckBoxSzyfrujZalaczniki =
        new QCheckBox(QStringLiteral("Szyfruj załączniki (tylko pliki PDF)"), AdvGroupBoxZalaczniki);
    nazwij(AdvOfficeCheckBoxSzyfrujZalaczniki, "AdvOfficeCheckBoxSzyfrujZalaczniki");
    AdvEditPassword = new QLineEdit(AdvGroupBoxZalaczniki);
    nazwij(AdvEditPassword, "AdvEditPassword");
    ButtonGenerujHaslo = Przycisk(AdvGroupBoxZalaczniki, "ButtonGenerujHaslo", QStringLiteral("Generuj hasło"));
    ButtonwlasneHaslo = Przycisk(AdvGroupBoxZalaczniki, "ButtonwlasneHaslo", QStringLiteral("Własne hasło"));
    AdvEditSzyfrowanieInfo = new QLineEdit(AdvGroupBoxZalaczniki);
    nazwij(AdvEditSzyfrowanieInfo, "AdvEditSzyfrowanieInfo");
    AdvEditSzyfrowanieInfo->setToolTip(QStringLiteral(
        "Jeżeli załączniki będą szyfrowane, to ten tekst będzie wstawiony do wiadomości jako stopka lub zamiana "
        "tagu #SZYFROWANIE#"));

    ButtonZapisz = Przycisk(this, "ButtonZapisz", QStringLiteral("Wyślij"));
    Button4 = Przycisk(this, "Button4", QStringLiteral("Zamknij"));
    Button1 = Przycisk(this, "Button1", QStringLiteral("Ustawienia ..."));
    ProgressBar1 = new QProgressBar(this);
    nazwij(ProgressBar1, "ProgressBar1");
    ProgressBar1->hide();

    // These memos are never laid out or shown. They hold the built-in template texts, with the
    // tags, for WczytajSzablonDomyslny.
    MemoTelePordaSzablon = new QPlainTextEdit(this);
    nazwij(MemoTelePordaSzablon, "MemoTelePordaSzablon");
    MemoTelePordaSzablon->setPlainText(TekstTelePorady().join(QLatin1Char('\n')));
    MemoSzablonWyslaniePliku = new QPlainTextEdit(this);
    nazwij(MemoSzablonWyslaniePliku, "MemoSzablonWyslaniePliku");
    MemoSzablonWyslaniePliku->setPlainText(TekstWyslaniaPliku().join(QLatin1Char('\n')));
    MemoOdpSMS = new QPlainTextEdit(this);
    nazwij(MemoOdpSMS, "MemoOdpSMS");
    for (QWidget* w : {static_cast<QWidget*>(MemoTelePordaSzablon), static_cast<QWidget*>(MemoSzablonWyslaniePliku),
                       static_cast<QWidget*>(MemoOdpSMS)})
        w->hide();
    OpenDialog1 = new QFileDialog(this, QStringLiteral("Wybierz załącznik"));
    nazwij(OpenDialog1, "OpenDialog1");
    OpenDialog1->setNameFilters({QStringLiteral("Wszystkie pliki (*.*)"), QStringLiteral("Pliki PDF (*.pdf)")});
    // Lets the user pick several files at once; ButtonDodajZalacznikClick adds them one by one.
    OpenDialog1->setFileMode(QFileDialog::ExistingFiles);

    // Layout: the choices on top, the message, the attachments with their encryption, the buttons.
    auto* glowny = new QVBoxLayout(this);
    auto* gora = new QGridLayout;
    auto etykieta = [this](const QString& t) { return new QLabel(t, this); };
    gora->addWidget(etykieta(QStringLiteral("Typ wiadomości")), 0, 0);
    gora->addWidget(AdvComboBoxTyp, 0, 1);
    gora->addWidget(etykieta(QStringLiteral("Wyślij do")), 1, 0);
    gora->addWidget(AdvEditSendto, 1, 1);
    gora->addWidget(Button2, 1, 2);
    gora->addWidget(etykieta(QStringLiteral("Wybierz szablon")), 2, 0);
    gora->addWidget(AdvComboBoxSzablon, 2, 1);
    auto* szablony = new QHBoxLayout;
    szablony->addWidget(ButtonWybierzSzablon);
    szablony->addWidget(ButtonEdytujSzablon);
    gora->addLayout(szablony, 2, 2);
    gora->addWidget(etykieta(QStringLiteral("Tytuł")), 3, 0);
    gora->addWidget(AdvEditTemat, 3, 1, 1, 2);
    gora->setColumnStretch(1, 1);
    glowny->addLayout(gora);
    glowny->addWidget(MemoTresc, 1);

    auto* zal = new QGridLayout(AdvGroupBoxZalaczniki);
    zal->addWidget(ListViewZalaczniki, 0, 0, 4, 1);
    zal->addWidget(ButtonDodajZalacznik, 0, 1);
    zal->addWidget(ButtonUsun, 1, 1);
    zal->addWidget(ButtonPodgla, 2, 1);
    zal->addWidget(AdvOfficeCheckBoxSzyfrujZalaczniki, 4, 0, 1, 2);
    auto* haslo = new QHBoxLayout;
    haslo->addWidget(new QLabel(QStringLiteral("Hasło"), AdvGroupBoxZalaczniki));
    haslo->addWidget(AdvEditPassword, 1);
    haslo->addWidget(ButtonGenerujHaslo);
    haslo->addWidget(ButtonwlasneHaslo);
    zal->addLayout(haslo, 5, 0, 1, 2);
    auto* info = new QLabel(
        QStringLiteral("Informacja o szyfrowaniu wstawiana jako stopka lub jako treść tagu: #SZYFROWANIE#"),
        AdvGroupBoxZalaczniki);
    info->setTextFormat(Qt::PlainText);
    zal->addWidget(info, 6, 0, 1, 2);
    zal->addWidget(AdvEditSzyfrowanieInfo, 7, 0, 1, 2);
    ListViewZalaczniki->setMinimumHeight(90);
    glowny->addWidget(AdvGroupBoxZalaczniki);

    auto* dol = new QHBoxLayout;
    dol->addWidget(Button1);
    dol->addWidget(ProgressBar1, 1);
    dol->addStretch();
    dol->addWidget(ButtonZapisz);
    dol->addWidget(Button4);
    glowny->addLayout(dol);
    setFixedSize(660, 700);

    connect(ButtonZapisz, &QPushButton::clicked, this, &TFormSendEmail::ButtonZapiszClick);
    connect(Button4, &QPushButton::clicked, this, &TFormSendEmail::Button4Click);
    connect(Button1, &QPushButton::clicked, this, &TFormSendEmail::Button1Click);
    // The activated signal comes from the user's choice, not from setCurrentIndex. Code that
    // changes the type must call AdvComboBoxTypChange itself, as UstawWiadomosc does, and
    // selecting a template from code does not overwrite the text.
    connect(AdvComboBoxTyp, &QComboBox::activated, this, &TFormSendEmail::AdvComboBoxTypChange);
    connect(Button2, &QPushButton::clicked, this, &TFormSendEmail::WybierzOsobe);
    connect(AdvComboBoxSzablon, &ustawieniaokno::RozwijanaLista::Rozwijanie, this,
            &TFormSendEmail::AdvComboBoxSzablonDropDown);
    connect(AdvComboBoxSzablon, &QComboBox::activated, this, &TFormSendEmail::AdvComboBoxSzablonChange);
    connect(ButtonWybierzSzablon, &QPushButton::clicked, this, &TFormSendEmail::ButtonWybierzSzablonClick);
    connect(ButtonEdytujSzablon, &QPushButton::clicked, this, &TFormSendEmail::ButtonEdytujSzablonClick);
    connect(ButtonDodajZalacznik, &QPushButton::clicked, this, &TFormSendEmail::ButtonDodajZalacznikClick);
    connect(ButtonUsun, &QPushButton::clicked, this, &TFormSendEmail::ButtonUsunClick);
    connect(ButtonPodgla, &QPushButton::clicked, this, &TFormSendEmail::ButtonPodglaClick);
    connect(ListViewZalaczniki, &QTreeWidget::itemClicked, this, &TFormSendEmail::CheckListBoxZalacznikiOldClick);
    connect(ListViewZalaczniki, &QTreeWidget::itemSelectionChanged, this,
            &TFormSendEmail::ListViewZalacznikiSelectItem);
    connect(AdvOfficeCheckBoxSzyfrujZalaczniki, &QCheckBox::clicked, this,
            &TFormSendEmail::AdvOfficeCheckBoxSzyfrujZalacznikiClick);
    // This one also fires when code sets the text, so HasloZalacznikow follows the field whichever
    // way it changes.
    connect(AdvEditPassword, &QLineEdit::textChanged, this, &TFormSendEmail::AdvEditPasswordChange);
    connect(ButtonGenerujHaslo, &QPushButton::clicked, this, &TFormSendEmail::ButtonGenerujHasloClick);
    connect(ButtonwlasneHaslo, &QPushButton::clicked, this, &TFormSendEmail::ButtonwlasneHasloClick);
}

mir::PytaniaIKomunikaty& TFormSendEmail::K() const { return mir::KomunikatyLubOkienne(Komunikaty); }

// Openers --------------------------------------------------------------------------------------------------

void TFormSendEmail::UstawWiadomosc(const QString& adres, const QString& temat, const QString& zalacznik,
                                    int rodzaj, const QDateTime& dataWizyty, bool ukryjWybor)
{
    // 1.
    AdvOfficeCheckBoxSzyfrujZalaczniki->setChecked(Ust.PDFActvateProtection);
    AdvEditSzyfrowanieInfo->setEnabled(AdvOfficeCheckBoxSzyfrujZalaczniki->isChecked());
    // 2.
    ListViewZalaczniki->clear();
    // Forgets the template of the previous message; -1 means none chosen.
    IdSzablonu = -1;
    Rodzaj = rodzaj;
    // 3.
    if (rodzaj == 3 || rodzaj == 4) {
        // Kinds 3 and 4, a teleconsultation and a document, go by e-mail only, so the type is
        // fixed. Their visit texts are kept, while the other kinds clear them so that an earlier
        // patient's data cannot fill the tags.
        AdvComboBoxTyp->setCurrentIndex(0);
        AdvComboBoxTyp->setEnabled(false);
    } else {
        AdvComboBoxTyp->setCurrentIndex(rodzaj == 1 ? 1 : 0);
        AdvComboBoxTyp->setEnabled(true);
        WizytaPacjent.clear();
        WizytaOpis.clear();
        WizytaZalecenia.clear();
        WizytaRozpoznanie.clear();
    }
    // 4.
    const bool baza = MirDM && MirDM->ADOBazaMirovel.Connected();
    ButtonWybierzSzablon->setEnabled(baza);
    AdvComboBoxSzablon->setEnabled(baza);
    // 5.
    MemoTresc->clear();
    AdvEditTemat->setText(temat);
    DodajZalacznik(QString(), zalacznik, true);
    // 6.
    DataWizyty = dataWizyty;
    AdvComboBoxSzablon->setCurrentIndex(-1);
    // 7.
    AdvComboBoxTypChange();
    // Must come after AdvComboBoxTypChange, which clears the recipient.
    AdvEditSendto->setText(adres);
    // 8.
    AdvComboBoxTyp->setVisible(!ukryjWybor);
    AdvComboBoxSzablon->setVisible(!ukryjWybor);
    ButtonWybierzSzablon->setVisible(!ukryjWybor);
    ButtonEdytujSzablon->setVisible(rodzaj == 3 || rodzaj == 4);
    UstawPrzyciskiZalacznikow();
    // Asks for one run of FormActivate at the next showing or activation. By then the caller has
    // had time to set the password and visit texts that the template needs.
    aktywacjaDoWykonania_ = true;
}

// The flag says that the code comes from the patient's PESEL. While it is set, the password field
// and the generator are locked, and the note describes the code accordingly.
void TFormSendEmail::UstawKodZalacznikow(const QString& haslo, bool zPESEL)
{
    HasloZalacznikow = haslo;
    HasloZPESEL = zPESEL;
}

// The number in the first parameter is not used.
void TFormSendEmail::UstawKodZalacznikow(int, const QString& haslo, bool zPeselu) { UstawKodZalacznikow(haslo, zPeselu); }

// Adds a row unless the path is empty, is not an existing file, or is already listed under the
// same key. Callers can therefore pass a template's empty attachment field without checking it.
void TFormSendEmail::DodajZalacznik(const QString& nazwa, const QString& sciezka, bool zaznaczony)
{
    if (sciezka.isEmpty() || !QFileInfo(sciezka).isFile())
        return;
    const QString podpis = mir::PodpisZalacznika(nazwa, sciezka);
    // Made from caption and path together, so the check below compares both.
    const QString klucz = mir::KluczZalacznika(podpis, sciezka);
    for (int i = 0; i < ListViewZalaczniki->topLevelItemCount(); ++i)
        if (ListViewZalaczniki->topLevelItem(i)->data(0, RolaKlucz).toString() == klucz)
            return;
    // Giving the tree as parent puts the row in the list at once, so the checks have to come
    // first.
    auto* it = new QTreeWidgetItem(ListViewZalaczniki, {podpis});
    it->setData(0, RolaKlucz, klucz);
    it->setData(0, RolaSciezka, sciezka);
    it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    // The tick decides whether the file is sent: both sending methods skip unticked rows.
    it->setCheckState(0, zaznaczony ? Qt::Checked : Qt::Unchecked);
}

void TFormSendEmail::DodajZalacznik(const QString& plik) { DodajZalacznik(QString(), plik, true); }

// Takes the path before the name, the reverse of the three-parameter DodajZalacznik it calls.
void TFormSendEmail::DodajZalacznikNazwany(const QString& plik, const QString& nazwa, bool zaznaczony)
{
    DodajZalacznik(nazwa, plik, zaznaczony);
}

// Has to be called before the window is activated, because tags are replaced when a template is
// loaded and text already in the message is not gone over again. It also has to follow
// UstawWiadomosc for kinds other than 3 and 4, which clears the first three values.
void TFormSendEmail::UstawTekstyWizyty(const QString& opis, const QString& zalecenia, const QString& rozpoznanie,
                                       const QString& nazwaDokumentu)
{
    WizytaOpis = opis;
    WizytaZalecenia = zalecenia;
    WizytaRozpoznanie = rozpoznanie;
    NazwaDokumentu = nazwaDokumentu;
}

void TFormSendEmail::UstawTresc(const QString& tresc) { UstawTekstMemo(MemoTresc, tresc); }

QString TFormSendEmail::TekstKoduZalacznikow() const
{
    return mir::TekstKoduZalacznikow(AdvOfficeCheckBoxSzyfrujZalaczniki->isChecked(), HasloZPESEL,
                                     Ust.gTeleWizytaCheckBoxPESELLiczbaCyfr, HasloZalacznikow);
}

// Collects what the tags stand for from the visit fields and the current station, IdStanowiska. It
// is built anew for each replacement, so a later change of station or visit is taken in.
mir::WartosciZnacznikow TFormSendEmail::Wartosci() const
{
    mir::WartosciZnacznikow w;
    w.DataWizyty = DataWizyty;
    w.WizytaPacjent = WizytaPacjent;
    w.WizytaOpis = WizytaOpis;
    w.WizytaZalecenia = WizytaZalecenia;
    w.WizytaRozpoznanie = WizytaRozpoznanie;
    w.NazwaDokumentu = NazwaDokumentu;
    w.NazwaLekarza = ListaWszystkichStanowisk.NazwaLekarza(IdStanowiska, false);
    w.Naglowek = mir::NaglowekWiadomosci(ListaWszystkichStanowisk.NaglowekStopka(IdStanowiska, true),
                                         Okno<TFormUstawienia>().LinieNaglowka());
    return w;
}

QString TFormSendEmail::ZamienZnaczniki(const QString& tekst) const { return mir::ZamienZnaczniki(tekst, Wartosci()); }

// Depends on the encryption box, the PESEL flag and the number of digits in the settings. Methods
// that change the box or the flag must therefore set the note again.
QString TFormSendEmail::InformacjaOSzyfrowaniu() const
{
    return mir::InformacjaOSzyfrowaniu(Ust.gTeleAddInfoSzyfr, AdvOfficeCheckBoxSzyfrujZalaczniki->isChecked(),
                                       HasloZPESEL, Ust.gTeleWizytaCheckBoxPESELLiczbaCyfr);
}

int TFormSendEmail::ShowModal() { return Okna::PokazModalnie(*this); }

// Activation and templates --------------------------------------------------------------------------------

bool TFormSendEmail::event(QEvent* e)
{
    // Both this and showEvent may come first. FormActivate lowers the flag, so the work is done
    // once per UstawWiadomosc and a later return to the window does not overwrite what the user
    // typed.
    if (e->type() == QEvent::WindowActivate && aktywacjaDoWykonania_)
        FormActivate();
    return QDialog::event(e);
}

void TFormSendEmail::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (const QScreen* ekran = screen())
        move(ekran->availableGeometry().center() - rect().center());
    if (aktywacjaDoWykonania_)
        FormActivate();
}

// Loads the standard template for kinds 3 and 4, creating it on first use. A failed statement
// leaves the subject and text as UstawWiadomosc set them.
void TFormSendEmail::WczytajSzablonDomyslny()
{
    if (Rodzaj != 3 && Rodzaj != 4)
        return;
    if (!MirDM || !MirDM->ADOBazaMirovel.Connected())
        return;
    // 1.
    QString przyrostek;
    // With own templates switched on, each station has its own row: for a station called "Gabinet
    // 1" the name is "TELEKONSULTACJA : Gabinet 1". Without them one row serves all stations.
    if (Ust.WlasneSzablonyMaili)
        przyrostek = QStringLiteral(" : ") + ListaWszystkichStanowisk.Nazwa(IdStanowiska, false);
    const bool tele = Rodzaj == 3;
    const QString nazwa = (tele ? QStringLiteral("TELEKONSULTACJA") : QStringLiteral("WYSŁANIE DOKUMENTU")) + przyrostek;
    // 2. and 3. Looked up by the whole name, bound: the station's name is no pattern.
    mir::TADOQuery q(&MirDM->ADOBazaMirovel);
    const QString wybierz = QStringLiteral("select * from sl_szablony_pow where nazwa = ?");
    if (!TMirDM::Wykonaj(q, wybierz, true, {nazwa}))
        return;
    // Remembers that the table gained a row, so the template box must be read again.
    bool wstawiony = false;
    if (q.Eof()) {
        const QString temat = tele ? QStringLiteral("TELEKONSULTACJA MEDYCZNA w dniu: #WIZYTA_DATA#")
                                   : QStringLiteral("Dokument dotyczący wizyty z dnia: #WIZYTA_DATA#");
        // Saved with its tags in place; they are replaced further down, on the way to the message.
        const QString tresc = TekstMemo(tele ? MemoTelePordaSzablon : MemoSzablonWyslaniePliku);
        mir::TADOQuery w(&MirDM->ADOBazaMirovel);
        // After the insert the row is selected again by name, since its IDS is needed below and is
        // not known here otherwise.
        if (!TMirDM::Wykonaj(w, QStringLiteral("insert into sl_szablony_pow (Temat, TRESC, nazwa) values (?, ?, ?)"),
                             false, {temat, tresc, nazwa}) ||
            !TMirDM::Wykonaj(q, wybierz, true, {nazwa}))
            return;
        wstawiony = true;
    }
    if (!q.Eof()) {
        AdvEditTemat->setText(ZamienZnaczniki(q.FieldByName(QStringLiteral("Temat")).AsString()));
        UstawTekstMemo(MemoTresc, ZamienZnaczniki(q.FieldByName(QStringLiteral("TRESC")).AsString()));
        // Lets AdvComboBoxSzablonDropDown, called next by FormActivate, show this template as the
        // chosen one.
        IdSzablonu = q.FieldByName(QStringLiteral("IDS")).AsInteger();
    }
    // 4.
    if (wstawiony)
        AdvComboBoxSzablon->clear();
}

// Loads the default template first, because the box below selects by the IdSzablonu that loading
// sets. The password controls come last.
void TFormSendEmail::FormActivate()
{
    // Lowered before anything else: a window or message opened during the work could activate this
    // window again and start it a second time.
    aktywacjaDoWykonania_ = false;
    WczytajSzablonDomyslny();
    // 5.
    AdvComboBoxSzablonDropDown();
    // 6.
    AdvEditPassword->setText(HasloZalacznikow);
    AdvOfficeCheckBoxSzyfrujZalacznikiClick();
    AdvEditPassword->setEnabled(AdvEditPassword->isEnabled() && !HasloZPESEL);
    ButtonGenerujHaslo->setEnabled(ButtonGenerujHaslo->isEnabled() && !HasloZPESEL);
    // Offered just while the PESEL code is in force, as its purpose is to switch away from it.
    ButtonwlasneHaslo->setEnabled(HasloZPESEL);
    AdvEditSzyfrowanieInfo->setText(InformacjaOSzyfrowaniu());
}

// Fills the box when it is empty and then selects IdSzablonu. Callers that want the names read
// again clear the box first.
void TFormSendEmail::AdvComboBoxSzablonDropDown()
{
    if (AdvComboBoxSzablon->count() == 0 && MirDM && MirDM->ADOBazaMirovel.Connected()) {
        mir::TADOQuery q(&MirDM->ADOBazaMirovel);
        if (TMirDM::Wykonaj(q, QStringLiteral("select IDS, Nazwa from sl_szablony_pow order by nazwa"), true)) {
            // The first entry added to an empty combo box becomes the current one. The blocker
            // keeps that from being announced, and the index is put back to -1 afterwards.
            const QSignalBlocker b(AdvComboBoxSzablon);
            for (; !q.Eof(); q.Next())
                AdvComboBoxSzablon->addItem(q.FieldByName(QStringLiteral("Nazwa")).AsString(),
                                            q.FieldByName(QStringLiteral("IDS")).AsInteger());
            AdvComboBoxSzablon->setCurrentIndex(-1);
        }
    }
    // An id that is not listed leaves the selection as it was.
    const int i = AdvComboBoxSzablon->findData(IdSzablonu);
    if (i >= 0)
        AdvComboBoxSzablon->setCurrentIndex(i);
}

void TFormSendEmail::AdvComboBoxSzablonChange()
{
    // Replaces subject and text with the chosen template, tags filled in. With no selection it
    // returns early, which keeps the written message when ButtonWybierzSzablonClick comes back and
    // the template was deleted.
    const int i = AdvComboBoxSzablon->currentIndex();
    if (i < 0 || !MirDM)
        return;
    IdSzablonu = AdvComboBoxSzablon->itemData(i).toInt();
    mir::TADOQuery q(&MirDM->ADOBazaMirovel);
    if (!TMirDM::Wykonaj(q, QStringLiteral("select * from sl_szablony_pow where ids = ?"), true, {IdSzablonu}) ||
        q.Eof())
        return;
    AdvEditTemat->setText(ZamienZnaczniki(q.FieldByName(QStringLiteral("Temat")).AsString()));
    UstawTekstMemo(MemoTresc, ZamienZnaczniki(q.FieldByName(QStringLiteral("TRESC")).AsString()));
    // Added to the files already listed; one listed before under the same key is not doubled.
    DodajZalacznik(QString(), q.FieldByName(QStringLiteral("ZALACZNIK")).AsString(), true);
}

void TFormSendEmail::ButtonWybierzSzablonClick()
{
    TFormSzablony& s = Okno<TFormSzablony>();
    s.Przygotuj(IdSzablonu, false);
    s.ShowModal();
    // Clearing forces the names to be read again, after which the template is found by id and its
    // text reloaded, since the templates window may have changed either.
    AdvComboBoxSzablon->clear();
    AdvComboBoxSzablonDropDown();
    AdvComboBoxSzablonChange();
}

void TFormSendEmail::ButtonEdytujSzablonClick()
{
    // The editor is opened for one definite template, so both an id and a visible selection are
    // required.
    if (IdSzablonu == -1 || AdvComboBoxSzablon->currentIndex() < 0)
        return;
    TFormSzablony& s = Okno<TFormSzablony>();
    s.Przygotuj(IdSzablonu, true);
    s.ShowModal();
    // The edited template is read again, its name may have changed.
    AdvComboBoxSzablon->clear();
    FormActivate();
    AdvComboBoxSzablonChange();
}

// Attachments ---------------------------------------------------------------------------------------------

void TFormSendEmail::UstawPrzyciskiZalacznikow()
{
    // Preview and removal work on the selected row, so both go off when there is none.
    const bool jest = !ListViewZalaczniki->selectedItems().isEmpty();
    ButtonPodgla->setEnabled(jest);
    ButtonUsun->setEnabled(jest);
}

void TFormSendEmail::ButtonDodajZalacznikClick()
{
    QStringList pliki;
    // WybierzPliki, when set, stands in for the file dialog. A cancelled dialog leaves the list of
    // files empty and nothing is added.
    if (WybierzPliki)
        pliki = WybierzPliki();
    else if (OpenDialog1->exec() == QDialog::Accepted)
        pliki = OpenDialog1->selectedFiles();
    for (const QString& p : pliki)
        DodajZalacznik(QString(), p, true);
}

void TFormSendEmail::ButtonUsunClick()
{
    // Deleting the item also takes it out of the tree; the file on disk is not touched.
    const QList<QTreeWidgetItem*> w = ListViewZalaczniki->selectedItems();
    if (!w.isEmpty())
        delete w.first();
    UstawPrzyciskiZalacznikow();
}

void TFormSendEmail::ButtonPodglaClick()
{
    const QList<QTreeWidgetItem*> w = ListViewZalaczniki->selectedItems();
    if (!w.isEmpty())
        mir::OtworzPlikLubLink(w.first()->data(0, RolaSciezka).toString(), Komunikaty);
}

void TFormSendEmail::CheckListBoxZalacznikiOldClick() { UstawPrzyciskiZalacznikow(); }

void TFormSendEmail::ListViewZalacznikiSelectItem() { UstawPrzyciskiZalacznikow(); }

// Password, note, code ------------------------------------------------------------------------------------

void TFormSendEmail::AdvOfficeCheckBoxSzyfrujZalacznikiClick()
{
    // The password can be edited only when encryption is on and the code is not the PESEL one. The
    // note is composed again, which replaces a wording typed by hand.
    const bool szyfruj = AdvOfficeCheckBoxSzyfrujZalaczniki->isChecked();
    AdvEditPassword->setEnabled(szyfruj && !HasloZPESEL);
    ButtonGenerujHaslo->setEnabled(szyfruj && !HasloZPESEL);
    AdvEditSzyfrowanieInfo->setEnabled(szyfruj);
    AdvEditSzyfrowanieInfo->setText(InformacjaOSzyfrowaniu());
}

void TFormSendEmail::AdvEditPasswordChange() { HasloZalacznikow = AdvEditPassword->text(); }

void TFormSendEmail::ButtonGenerujHasloClick()
{
    AdvEditPassword->setText(LosoweCyfry(6));
    // The field's signal already stores this when the text changes; the line also covers a field
    // whose text stays the same.
    HasloZalacznikow = AdvEditPassword->text();
}

void TFormSendEmail::ButtonwlasneHasloClick()
{
    // Drops the PESEL code in favour of the user's own password. The flag must fall first, because
    // the note composed on the last line reads it. The field keeps its present text until the user
    // types or generates another.
    HasloZPESEL = false;
    HasloZalacznikow = AdvEditPassword->text();
    AdvEditPassword->setEnabled(true);
    ButtonGenerujHaslo->setEnabled(true);
    ButtonwlasneHaslo->setEnabled(false);
    AdvEditSzyfrowanieInfo->setText(InformacjaOSzyfrowaniu());
}

// Kind, recipient, settings -------------------------------------------------------------------------------

void TFormSendEmail::AdvComboBoxTypChange()
{
    // An SMS has no subject and no attachments, so the subject is disabled and the group hidden.
    const bool email = AdvComboBoxTyp->currentIndex() == 0;
    AdvEditTemat->setEnabled(email);
    AdvGroupBoxZalaczniki->setVisible(email);
    // An e-mail address is no use as a phone number and the reverse, so the recipient is emptied
    // at each call, even if the type stays the same. Code that sets a recipient has to do so
    // afterwards.
    AdvEditSendto->clear();
}

void TFormSendEmail::WybierzOsobe()
{
    TFormBazaOsob& o = Okno<TFormBazaOsob>();
    o.Przygotuj(-1, true);
    o.ShowModal();
    // Closing the list without a choice gives -1 and leaves the present recipient in place.
    if (o.IdWybranejOsoby() == -1)
        return;
    AdvEditSendto->setText(AdvComboBoxTyp->currentIndex() == 1 ? o.WybranyTelefon : o.WybranyEmail);
}

void TFormSendEmail::PokazUstawienia(int strona)
{
    TFormUstawienia& u = Okno<TFormUstawienia>();
    u.UstawWidok(strona, false);
    Okna::PokazModalnie(u);
}

void TFormSendEmail::Button1Click() { PokazUstawienia(AdvComboBoxTyp->currentIndex() == 1 ? 10 : 3); }

void TFormSendEmail::Button4Click() { close(); }

// Sending -------------------------------------------------------------------------------------------------

void TFormSendEmail::ButtonZapiszClick()
{
    // The checks run from the recipient to the sender's settings, and each stops with a message,
    // mostly at the field to correct. The window stays open after sending, whatever the result.
    const bool sms = AdvComboBoxTyp->currentIndex() == 1;
    // 1.
    if (AdvEditSendto->text().isEmpty()) {
        K().Pokaz(QStringLiteral("Wypełnij pole [Wyślij do]!"));
        AdvEditSendto->setFocus();
        return;
    }
    // 2.
    if (sms && NumerSMS(AdvEditSendto->text()).isEmpty()) {
        // NumerSMS returns an empty text for a number it cannot use, and the same call supplies
        // the number actually sent to.
        K().Pokaz(QStringLiteral("Numer odbiorcy musi mieć 9 lub 11 cyfr!\nPoprawny numer to np. 600123456 lub "
                                 "48600123456"));
        AdvEditSendto->setFocus();
        return;
    }
    // 3. Blanks are no password: the copy would be stored with none and the PDF would open for anyone.
    if (!sms && AdvOfficeCheckBoxSzyfrujZalaczniki->isChecked() && AdvEditPassword->text().trimmed().isEmpty()) {
        K().Pokaz(QStringLiteral("Jeżeli włączono szyfrowanie załączników, to pole hasło nie może być puste!"));
        AdvEditPassword->setFocus();
        return;
    }
    // 4.
    if (sms) {
        // Without the account data the gateway is not called; the user is taken to the SMS
        // settings and has to press send again afterwards.
        if (Ust.SMSUser.isEmpty() || Ust.SMSPass.isEmpty()) {
            K().Pokaz(QStringLiteral("Wypełnij ustawienia SMS!"));
            PokazUstawienia(10);
            return;
        }
        QString blad, id;
        const int wynik = WyslijSMS(Ust.SMSUser, Okno<TFormUstawienia>().LiczMD5(Ust.SMSPass),
                                    NumerSMS(AdvEditSendto->text()), Ust.SMSFrom, Ust.SMSeco,
                                    MemoTresc->toPlainText(), blad, id, QString());
        // Zero means the gateway took the message; for another result the text it left in blad is
        // shown.
        K().Pokaz(wynik != 0 ? blad : QStringLiteral("Wiadomość SMS została wysłana"));
        return;
    }
    // 5.
    if (Ust.SMTPOd.isEmpty() || Ust.SMTPEmail.isEmpty()) {
        K().Pokaz(Ust.SMTPOd.isEmpty() ? QStringLiteral("Nie podano nazwy nadawcy wiadomości!")
                                       : QStringLiteral("Nie podano adresu e-mail nadawcy wiadomości!"));
        K().Pokaz(QStringLiteral("Sprawdź ustawienia ustawienia poczty!"));
        PokazUstawienia(3);
        return;
    }
    // Stored without outer blanks, so " 123456 " encrypts with 123456. WyslijWiadomosc reads the
    // member, not the field.
    HasloZalacznikow = AdvEditPassword->text().trimmed();
    // PoDoFo is linked in: there is no encryption library to fetch.
    if (WyslijWiadomosc() == 1)
        K().Pokaz(QStringLiteral("Wiadomość została wysłana pomyślnie!"));
}

// Builds the e-mail from the fields and sends it over a connection of its own, not m_sesja. Gives
// 1 for success, mir::kWynikEmailNieznany when it is not known whether the message went out, and
// -2 for missing data or a failure. The sender is checked again, since the method may be called
// without ButtonZapiszClick.
int TFormSendEmail::WyslijWiadomosc()
{
    // 1.
    if (Ust.SMTPOd.isEmpty()) {
        K().Pokaz(QStringLiteral("Nie podano nazwy nadawcy wiadomości!\r\n\r\nSprawdź ustawienia poczty!"));
        return -2;
    }
    if (Ust.SMTPEmail.isEmpty()) {
        K().Pokaz(QStringLiteral("Nie podano adresu e-mail nadawcy wiadomości!\r\n\r\nSprawdź ustawienia poczty!"));
        return -2;
    }
    // 2.
    TWaitCursor klepsydra;
    // 3. The copies live in the private folder and go however the send ends.
    KopieChronione kopie;
    // With the box ticked nothing goes without its password: a PDF must never travel in clear instead.
    const bool szyfruj = AdvOfficeCheckBoxSzyfrujZalaczniki->isChecked();
    if (szyfruj && HasloZalacznikow.trimmed().isEmpty()) {
        K().Pokaz(QStringLiteral("Jeżeli włączono szyfrowanie załączników, to pole hasło nie może być puste!"));
        return -2;
    }
    // Becomes true when at least one PDF was really encrypted, not merely when the box is ticked.
    // TrescDoWyslania gets it so the text can agree with what is attached.
    bool zaszyfrowano = false;
    QList<mir::ZalacznikDoWyslania> zalaczniki;
    for (int i = 0; i < ListViewZalaczniki->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = ListViewZalaczniki->topLevelItem(i);
        if (it->checkState(0) != Qt::Checked)
            continue;
        // A copy of the path, because an encrypted file is sent from another place while the row
        // keeps the original.
        QString sciezka = it->data(0, RolaSciezka).toString();
        if (szyfruj && mir::CzyPlikPDF(sciezka)) {
            const QString kopia = mir::KopiaChroniona(sciezka);
            // One file that cannot be encrypted stops the whole message. The path of a copy
            // already named is handed to kopie first, so whatever was written there is deleted on
            // return.
            if (kopia.isEmpty() || !SzyfrujPDF(sciezka, kopia, HasloZalacznikow)) {
                if (!kopia.isEmpty())
                    kopie.sciezki << kopia;
                K().Pokaz(QStringLiteral("Wystąpił problem z szyfrowaniem pliku: ") + it->text(0));
                return -2;
            }
            kopie.sciezki << kopia;
            sciezka = kopia;
            zaszyfrowano = true;
        }
        // The recipient sees the row's caption, not the file name of the temporary copy.
        zalaczniki << mir::ZalacznikDoWyslania{sciezka, it->text(0)};
    }
    // 4.
    QStringList linie = MemoTresc->toPlainText().split(QLatin1Char('\n'));
    // A final line break leaves an empty last element: "A\nB\n" splits into "A", "B" and "". It is
    // dropped so the text does not end in an extra blank line.
    if (!linie.isEmpty() && linie.last().isEmpty())
        linie.removeLast();
    const QString tresc = mir::TrescDoWyslania(linie, zaszyfrowano, AdvEditSzyfrowanieInfo->text());
    // 5.
    mir::SerwerWiadomosci s;
    s.host = Ust.SMTPSerwer;
    s.uzytkownik = Ust.SMTPUser;
    s.haslo = Ust.SMTPPass;
    s.ssl = Ust.gSMTPSSL;
    s.port = Ust.SMTPPort;
    s.nadawca = Ust.SMTPOd;
    s.adresNadawcy = Ust.SMTPEmail;
    s.kopiaDo = Ust.SMTPKopiaDo;
    // The message is first put together as a list of named parameters, and both the message and
    // the connection settings are then read back from that list.
    const UTILStrStrList lista =
        mir::ParametryWiadomosci(s, AdvEditTemat->text(), AdvEditSendto->text(), zalaczniki, tresc);
    const mir::ParametryEmail parametry = mir::ParametryZListy(lista);
    mir::UstawieniaPoczty poczta = mir::UstawieniaPocztyZParametrow(parametry);
    // The certificate file is not among the server fields filled in above, so it is set on the
    // connection directly.
    poczta.siec.plikCA = Ust.PlikCA;
    const int wynik = mir::WyslijEmail(poczta, parametry, Komunikaty);
    // 6. (the copies go with `sprzatanie`) and 7.
    if (wynik == 1)
        return 1;
    // Building (-1) and sending (-2) get different messages, but the caller receives -2 for both.
    if (wynik == -1)
        K().Pokaz(QStringLiteral("Błąd podczas tworzenia wiadomości e-mail!"));
    else if (wynik == -2)
        K().Pokaz(QStringLiteral("Błąd podczas wysłania wiadomości e-mail!"));
    // An unknown outcome was told as such by the send: no word of a failure, which would invite sending it again.
    return wynik == mir::kWynikEmailNieznany ? wynik : -2;
}

// Services ------------------------------------------------------------------------------------------------

int TFormSendEmail::PobierzPlik(QProgressBar* pasek, const QString& adres, const QString& plik,
                                const QString& pytanie, const QString& nazwa, bool bezPytania)
{
    // Downloads use the program's certificate file, like the mail connections here.
    mir::UstawieniaSieci siec;
    siec.plikCA = Ust.PlikCA;
    return mir::PobierzPlikZPytaniem(pasek, adres, plik, pytanie, nazwa, bezPytania, Komunikaty, siec);
}

namespace {

// Program settings with the host replaced by the caller's, trimmed. The balance and the sender
// list can thus be asked of a host that is not the saved one, whereas WyslijSMS uses the saved
// settings.
mir::UstawieniaBramkiSMS UstawieniaBramkiZHostem(const QString& host)
{
    mir::UstawieniaBramkiSMS u = mir::UstawieniaBramkiZProgramu();
    u.host = host.trimmed();
    return u;
}

}  // namespace

bool TFormSendEmail::PobierzNadawcowSMS(const QString& host, const QString& uzytkownik, const QString& hasloMD5,
                                        QStringList& lista, QString& blad)
{
    return mir::BramkaSMS(UstawieniaBramkiZHostem(host)).PobierzNadawcowSMS(uzytkownik, hasloMD5, lista, blad);
}

int TFormSendEmail::PobierzSaldoSMS(const QString& host, const QString& uzytkownik, const QString& hasloMD5,
                                    QString& blad, int& liczbaSMS, double& punkty)
{
    return mir::BramkaSMS(UstawieniaBramkiZHostem(host))
        .PobierzSaldoSMS(uzytkownik, hasloMD5, blad, liczbaSMS, punkty);
}

// Gives 0 for success; otherwise blad holds the reason. An e-mail window sends with no date, while
// the reminders pass the planned time in data.
int TFormSendEmail::WyslijSMS(const QString& uzytkownik, const QString& hasloMD5, const QString& numer,
                              const QString& nadawca, bool eco, const QString& tresc, QString& blad,
                              QString& idWiadomosci, const QString& data) const
{
    return mir::BramkaSMS(mir::UstawieniaBramkiZProgramu())
        .WyslijSMS(uzytkownik, hasloMD5, numer, nadawca, eco, tresc, blad, idWiadomosci, data);
}

QString TFormSendEmail::OpisBleduSMS(const QString& kod) { return mir::BramkaSMS::OpisBleduSMS(kod); }

QString TFormSendEmail::NumerSMS(const QString& numer) { return mir::BramkaSMS::NumerSMS(numer); }

// Whether Polish letters are replaced follows the program's setting, so the result can differ
// between installations.
QString TFormSendEmail::KodujURL(const QString& tekst) { return mir::BramkaSMS::KodujURL(tekst, Ust.SMSZamienOgonki); }

QString TFormSendEmail::PobierzTekst(const QString& url) const
{
    return mir::BramkaSMS(mir::UstawieniaBramkiZProgramu()).PobierzTekst(url);
}

bool TFormSendEmail::SzyfrujPDF(const QString& wejscie, const QString& wyjscie, const QString& haslo)
{
    return mir::SzyfrujPDF(wejscie, wyjscie, haslo);
}

// The reminders' mail ----------------------------------------------------------------------------------------

int TFormSendEmail::PolaczSMTP(bool otworz)
{
    // Closing goes through the same method and reports the state left behind, 0 once the session
    // is down. Opening gives 1 when connected, 0 when not, and -2 as passed on from the session,
    // which the reminders treat as incomplete settings.
    if (!otworz) {
        m_sesja.Zamknij();
        return m_sesja.Aktywna() ? 1 : 0;
    }
    mir::UstawieniaPoczty u;
    u.host = Ust.SMTPSerwer;
    u.uzytkownik = Ust.SMTPUser;
    u.haslo = Ust.SMTPPass;
    u.port = QString::number(Ust.SMTPPort);
    u.ssl = Ust.gSMTPSSL;
    u.siec.plikCA = Ust.PlikCA;
    // A reminder is a short text with at most a small attachment.
    u.siec.limitCalkowitySek = 60;
    // Other results are not told apart here; what counts is whether the session is active
    // afterwards.
    if (m_sesja.Polacz(u, Komunikaty) == -2)
        return -2;
    return m_sesja.Aktywna() ? 1 : 0;
}

void TFormSendEmail::PrzygotujWiadomosc(const QString& adres, const QString& temat, const QString& tresc,
                                        const QString& zalacznik)
{
    // The window is reused for one reminder after another, so the previous recipient's attachments
    // have to go first.
    ListViewZalaczniki->clear();
    AdvEditSendto->setText(adres);
    // Default values are used on purpose instead of Wartosci(): a visit this window dealt with
    // earlier must not find its way into a reminder. The reservation's own tags are replaced
    // before the text comes here.
    const mir::WartosciZnacznikow bezWizyty;
    AdvEditTemat->setText(mir::ZamienZnaczniki(temat, bezWizyty));
    UstawTekstMemo(MemoTresc, mir::ZamienZnaczniki(tresc, bezWizyty));
    DodajZalacznik(QString(), zalacznik, true);
}

bool TFormSendEmail::clMailMessage1LoadAttachment(int wiersz, QString& plik, QStringList& kopie)
{
    // Gives the file to attach for one row, either the original or an encrypted copy. False means
    // the message must not be sent; the caller then stops. A row number outside the list gives a
    // null item.
    const QTreeWidgetItem* it = ListViewZalaczniki->topLevelItem(wiersz);
    if (!it)
        return false;
    plik = it->data(0, RolaSciezka).toString();
    if (!AdvOfficeCheckBoxSzyfrujZalaczniki->isChecked() || HasloZalacznikow.isEmpty() || !mir::CzyPlikPDF(plik))
        return true;
    // A code made of a PESEL belongs to the patient this window last wrote to: every reminder recipient could
    // recover those digits from the copy by trying them all.
    if (HasloZPESEL)
        return false;
    const QString kopia = mir::KopiaChroniona(plik);
    if (kopia.isEmpty())
        return false;
    // Handed over before encrypting, so the caller's KopieChronione deletes the copy even if the
    // next step fails halfway.
    kopie << kopia;
    if (!SzyfrujPDF(plik, kopia, HasloZalacznikow))
        return false;
    plik = kopia;
    return true;
}

// Sends what PrzygotujWiadomosc put in the fields over the session opened by PolaczSMTP(true).
// Gives -1 without an active session, -2 when an attachment cannot be prepared, and otherwise the
// session's own result.
int TFormSendEmail::WyslijWiadomoscSMTP()
{
    // Cleared first, so an error of the previous reminder is not reported for this one.
    m_bladSMTP.clear();
    if (!m_sesja.Aktywna())
        return -1;
    QStringList linie = MemoTresc->toPlainText().split(QLatin1Char('\n'));
    QString tekst;
    // Mail lines end in CR LF, while the memo separates them with LF: "A\nB" becomes "A\r\nB\r\n",
    // the last line closed as well.
    for (const QString& l : std::as_const(linie))
        tekst += l + QStringLiteral("\r\n");
    std::map<QString, QString> p{{QStringLiteral("FROM_NAME"), Ust.SMTPOd},
                                 {QStringLiteral("FROM_EMAIL"), Ust.SMTPEmail},
                                 {QStringLiteral("TO_EMAIL"), AdvEditSendto->text()},
                                 {QStringLiteral("TO_CC"), Ust.SMTPKopiaDo},
                                 {QStringLiteral("SUBJECT"), AdvEditTemat->text()},
                                 {QStringLiteral("BODY"), tekst},
                                 {QStringLiteral("BODY_HTML"), mir::HtmlWiadomosci(tekst)}};
    // Lives until the method returns, so the encrypted copies still exist while the session sends
    // them and are deleted afterwards on each way out.
    KopieChronione kopie;
    int n = 0;
    for (int i = 0; i < ListViewZalaczniki->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = ListViewZalaczniki->topLevelItem(i);
        if (it->checkState(0) != Qt::Checked)
            continue;
        QString plik;
        if (!clMailMessage1LoadAttachment(i, plik, kopie.sciezki)) {
            m_bladSMTP = QStringLiteral("Nie można zaszyfrować załącznika „%1”; wiadomości nie wysłano.").arg(it->text(0));
            return -2;
        }
        // Counts the attached files, not the rows, so the numbering has no gaps: with rows 1 and 3
        // ticked and 2 not, the names are ATTACHMENT_1 and ATTACHMENT_2 and the count is 2.
        ++n;
        p[QStringLiteral("ATTACHMENT_%1").arg(n)] = plik;
        p[QStringLiteral("ATTACHMENT_%1_NAME").arg(n)] = it->text(0);
    }
    p[QStringLiteral("ATTACHMENT_COUNT")] = QString::number(n);
    // The session asks for parameters by name through this function; a name not in the map gives
    // an empty text instead of the exception at() would throw.
    const int wynik = m_sesja.Wyslij([&p](const QString& k) { return p.count(k) ? p.at(k) : QString(); }, Komunikaty);
    m_bladSMTP = m_sesja.Blad();
    return wynik;
}
