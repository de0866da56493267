// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "shell/ui/TFormStarter.h"

#include "data/schema/AktualizacjaBazy.h"
#include "data/db/DbConnection.h"
#include "data/widgets/EtykietaHtml.h"
#include "data/slowniki/ICD10.h"
#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/net/PobieranieHTTP.h"
#include "data/util/Pliki.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/stanowiska/WartosciBazy.h"
#include "visits/PlikiPomocnicze.h"

#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiEZdrowia.h"
#include "data/uslugi/UslugiFormularzy.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiRejestracji.h"
#include "data/uslugi/UslugiWizyt.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "shell/Aktualizacja.h"
#include "shell/Baza.h"
#include "shell/Globalne.h"
#include "shell/KomunikatyStartu.h"
#include "shell/PlikIni.h"
#include "shell/StronyWWW.h"
#include "shell/UstawieniaEWUS.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "shell/ui/MirAplikacja.h"
#include "shell/ui/Okna.h"
#include "shell/ui/PasswordDlg.h"
#include "shell/ui/TFormLogin.h"
#include "shell/ui/UstawieniaProgramu.h"
#include "shell/ui/WyborStanowiska.h"

#include <QtGui/QShowEvent>
#include <QtCore/QDate>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QUrl>
#include <QtGui/QCloseEvent>
#include <QtGui/QDesktopServices>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeySequence>
#include <QtGui/QScreen>
#include <QtGui/QShortcut>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <atomic>
#include <thread>
#include <utility>

// Builds the start window, from which the user picks, creates, backs up or re-passwords the
// database file and opens the modules. The constructor makes the controls and the menu first, then
// Start works out the folders, loads the settings and sets what the menu allows. A module button
// leads to UruchomModul, which walks through database file, helper files, password and connection
// before handing over to the launcher of that module. PlikBazy and FolderDanych carry the chosen
// database between these steps, and PominZapisUstawien stops later writes to the settings file.
// Closing goes through FormClose, which asks first and then saves the settings and cleans up.
TFormStarter* FormStarter = nullptr;

namespace {

// Both addresses have to keep the https scheme, because OtworzLink silently drops a link that
// starts with anything else.
const char kStronaProgramu[] = "https://www.vantiro.pl/mirovel";
const char kStronaSklepu[] = "https://www.vantiro.pl/sklep";

// Kept as UTF-8 bytes, so it is turned into text with QString::fromUtf8. The visits and
// registration launches show it when the station window reports that it has nothing to choose
// from.
const char kBrakStanowisk[] =
    "W programie nie zostało zdefiniowano stanowisko. Wejdź do konfiguracji i utwórz stanowisko!";

// Gives a folder path exactly one closing slash: "D:/dane" becomes "D:/dane/", while "D:/" stays
// as it is. An empty path stays empty, since a lone slash would mean the root folder.
QString ZUkosnikiem(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

/// Blocks a second launch while one runs (the downloads keep the event loop going).
class Blokada {
public:
    explicit Blokada(bool& flaga) : m_flaga(flaga) { m_flaga = true; }
    // The flag goes back to false, not to the value it had before. The object may therefore be
    // made only after the flag was found to be false, otherwise an inner one would lift the lock
    // of an outer one.
    ~Blokada() { m_flaga = false; }

private:
    bool& m_flaga;
};

// Makes a wrapping label owned by its parent widget. The text is set later by the caller, and the
// place comes from the layout it is added to.
QLabel* Etykieta(QWidget* rodzic, const char* nazwa)
{
    auto* e = new QLabel(rodzic);
    e->setObjectName(QLatin1String(nazwa));
    e->setWordWrap(true);
    UstawKlaseVcl(e, QStringLiteral("THTMLabel"));
    return e;
}

QPushButton* Przycisk(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    auto* p = new QPushButton(tekst, rodzic);
    p->setObjectName(QLatin1String(nazwa));
    p->setMinimumHeight(34);
    return p;
}

}  // namespace

// The order matters here: Start hides and enables menu actions and writes into HTMLabel1, so the
// controls and the menu must already exist. The functions that ask the user or reach the network
// are std::function members, so other code can put its own in place of these defaults.
TFormStarter::TFormStarter(const mir::WejscieFolderow& we, QWidget* parent) : QMainWindow(parent)
{
    FormStarter = this;
    Okna::UstawOknoGlowne(this);
    setObjectName(QStringLiteral("FormStarter"));
    setWindowTitle(QStringLiteral("Mirovel [Start]"));
    WybierzFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Wskaż folder na dane"), start);
    };
    WybierzPlikBazy = [this](const QString& start) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Wskaż plik z bazą danych"), start,
                                            QStringLiteral("Baza danych (*.db)"));
    };
    // PobierzPlikiPomocnicze compares the result with 1, which settles the file. Any other value
    // makes it look at the file's size and then offer a choice from disk.
    PobierzPlik = [](const QString& adres, const mir::PlikPomocniczy& p) {
        return mir::PobierzPlikPomocniczy(p, adres, &mir::KomunikatyStartu());
    };
    WybierzPlikPomocniczy = [this](const mir::PlikPomocniczy& p) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Wskaż plik: ") + p.Nazwa, QDir::homePath(),
                                            mir::FiltrPlikuPomocniczego(p.Rodzaj));
    };
    OtworzStrone = [](const QString& adres) { mir::OtworzStroneWWW(adres, &mir::KomunikatyStartu()); };

    UtworzKontrolki();
    UtworzMenu();
    Start(we);
}

TFormStarter::~TFormStarter()
{
    // The update check works with ProgressBar1, a child of this window. It is released here, in
    // the destructor's body, while the child widgets still exist.
    m_sprawdzanie.reset();
    // Clears the global pointer only when it still points at this window, so destroying one window
    // does not wipe out the pointer to another made after it.
    if (FormStarter == this)
        FormStarter = nullptr;
}

// Construction ---------------------------------------------------------------------------------------

void TFormStarter::UtworzKontrolki()
{
    auto* srodek = new QWidget(this);
    srodek->setObjectName(QStringLiteral("Panel"));
    setCentralWidget(srodek);

    Image1 = new QLabel(srodek);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setText(QStringLiteral("Mirovel"));
    QFont logo = Image1->font();
    logo.setPointSize(28);
    logo.setBold(true);
    Image1->setFont(logo);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumHeight(80);
    Image1->setStyleSheet(QStringLiteral("color: #1f5f99;"));

    HTMLabel1 = Etykieta(srodek, "HTMLabel1");
    // Lets the user select and copy the database path. The call replaces the label's interaction
    // flags, so links in this label would stop reacting to clicks; it shows plain path text only.
    HTMLabel1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    HTMLabel2 = Etykieta(srodek, "HTMLabel2");
    HTMLabelBezAkt = Etykieta(srodek, "HTMLabelBezAkt");
    HTMLabelDokAkt = Etykieta(srodek, "HTMLabelDokAkt");
    HTMLabel3 = Etykieta(srodek, "HTMLabel3");
    UstawEtykieteHtml(HTMLabel2, QStringLiteral("<A href=\"%1\">www.vantiro.pl/mirovel</A>").arg(QLatin1String(kStronaProgramu)));
    UstawEtykieteHtml(HTMLabelBezAkt,
                      QStringLiteral("<A href=\"%1\">Aktualności i pomoc na stronie programu</A>").arg(QLatin1String(kStronaProgramu)));
    UstawEtykieteHtml(HTMLabelDokAkt,
                      QStringLiteral("<A href=\"%1\">Sklep z drukami i akcesoriami dla gabinetów lekarskich</A>")
                          .arg(QLatin1String(kStronaSklepu)));
    UstawEtykieteHtml(HTMLabel3, QStringLiteral("<B>Podpis biometryczny Pacjenta na urządzeniu mobilnym!</B><BR>"
                                                "Zgody, oświadczenia i inne dokumenty Pacjent podpisuje na tablecie, "
                                                "a podpisany dokument trafia do dokumentacji wizyty."));
    for (QLabel* l : {HTMLabel2, HTMLabelBezAkt, HTMLabelDokAkt, HTMLabel3})
        connect(l, &QLabel::linkActivated, this, &TFormStarter::OtworzLink);

    Button3 = Przycisk(srodek, "Button3", QStringLiteral("Mirovel"));
    Button2 = Przycisk(srodek, "Button2", QStringLiteral("Rejestracja"));
    Button4 = Przycisk(srodek, "Button4", QStringLiteral("Konfiguracja"));
    Button9 = Przycisk(srodek, "Button9", QStringLiteral("Zdarzenia Medyczne"));
    Button1 = Przycisk(srodek, "Button1", QStringLiteral("Zakończ"));
    Button1->setToolTip(QStringLiteral("Zamknij program"));
    // Button5 is hidden and joins no layout, so it takes no room in the window. ProgressBar1 also
    // starts hidden but has its place at the bottom, and is handed to the update check in
    // WlaczSprawdzanieAktualizacji.
    Button5 = Przycisk(srodek, "Button5", QString());
    Button5->setVisible(false);
    ProgressBar1 = new QProgressBar(srodek);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);

    auto* przyciski = new QVBoxLayout;
    for (QPushButton* p : {Button3, Button2, Button4, Button9})
        przyciski->addWidget(p);
    przyciski->addStretch();
    przyciski->addWidget(Button1);

    auto* lewa = new QVBoxLayout;
    lewa->addWidget(Image1);
    lewa->addWidget(HTMLabel1);
    lewa->addSpacing(8);
    lewa->addWidget(HTMLabel3);
    lewa->addStretch();
    lewa->addWidget(HTMLabelDokAkt);
    lewa->addWidget(HTMLabelBezAkt);
    lewa->addWidget(HTMLabel2);

    auto* gora = new QHBoxLayout;
    gora->addLayout(lewa, 1);
    gora->addSpacing(12);
    gora->addLayout(przyciski);

    auto* uklad = new QVBoxLayout(srodek);
    uklad->addLayout(gora, 1);
    uklad->addWidget(ProgressBar1);

    connect(Button3, &QPushButton::clicked, this, &TFormStarter::UruchomProgram);
    connect(Button4, &QPushButton::clicked, this, &TFormStarter::UruchomProgram);
    connect(Button9, &QPushButton::clicked, this, &TFormStarter::UruchomProgram);
    connect(Button2, &QPushButton::clicked, this, &TFormStarter::Button2Click);
    // Closing by this button, by Escape or by the menu item goes through QWidget::close and so
    // reaches closeEvent, where the user can still refuse. Ending the application directly would
    // skip that question and the saving of settings.
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);

    // Button1 is the window's Escape button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // F10 neither opens the menu nor does anything else.
    PolknijF10(this);

    resize(591, 471 + 24);
    setMinimumSize(445, 370);
    WysrodkujNaEkranie(this);
}

void TFormStarter::UtworzMenu()
{
    // Creates an action, names it, adds it to the menu and connects it. It accepts only void
    // member functions of TFormStarter without arguments; Qt drops the checked state that
    // triggered carries.
    auto akcja = [this](QMenu* menu, const char* nazwa, const QString& tekst, void (TFormStarter::*slot)()) {
        auto* a = new QAction(tekst, this);
        a->setObjectName(QLatin1String(nazwa));
        menu->addAction(a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    Plik1 = menuBar()->addMenu(QStringLiteral("Plik"));
    Plik1->setObjectName(QStringLiteral("Plik1"));
    Twrzkopi1 = akcja(Plik1, "Twrzkopi1", QStringLiteral("Utwórz kopię danych ..."), &TFormStarter::Twrzkopi1Click);
    Przywrdanezkopii1 = akcja(Plik1, "Przywrdanezkopii1", QStringLiteral("Przywróć dane z kopii ..."),
                              &TFormStarter::Przywrdanezkopii1Click);
    Plik1->addSeparator();
    Utwrzbazdanych1 = akcja(Plik1, "Utwrzbazdanych1", QStringLiteral("Utwórz nową bazę danych ..."),
                            &TFormStarter::Utwrzbazdanych1Click);
    Zmiebazdanych1 = akcja(Plik1, "Zmiebazdanych1", QStringLiteral("Zmień bazę danych ..."),
                           &TFormStarter::Zmiebazdanych1Click);
    Plik1->addSeparator();
    Ustawhaso1 = akcja(Plik1, "Ustawhaso1", QStringLiteral("Zmień hasło bazy danych ..."), &TFormStarter::Ustawhaso1Click);
    Plik1->addSeparator();
    Ustawieniaprogramu1 = akcja(Plik1, "Ustawieniaprogramu1", QStringLiteral("Ustawienia programu ..."),
                                &TFormStarter::UstawieniaProgramu);
    Plik1->addSeparator();
    Aktualizacjabazydanych1 = new QAction(QStringLiteral("Aktualizacja bazy danych"), this);
    Aktualizacjabazydanych1->setObjectName(QStringLiteral("Aktualizacjabazydanych1"));
    Aktualizacjabazydanych1->setCheckable(true);
    Plik1->addAction(Aktualizacjabazydanych1);
    connect(Aktualizacjabazydanych1, &QAction::triggered, this, &TFormStarter::Aktualizacjabazydanych1Click);
    Plik1->addSeparator();
    asdas1 = akcja(Plik1, "asdas1", QString(), &TFormStarter::asdas1Click);
    asdas1->setVisible(false);
    // A hidden action takes no shortcut: the window keeps Ctrl+Shift+F5 for it.
    auto* przeniesUstawienia = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5), this);
    connect(przeniesUstawienia, &QShortcut::activated, this, &TFormStarter::asdas1Click);
    Plik1->addSeparator();
    // Made by hand because the helper above cannot take QWidget::close, which belongs to another
    // class and returns bool.
    Zamknij1 = new QAction(QStringLiteral("Zamknij"), this);
    Zamknij1->setObjectName(QStringLiteral("Zamknij1"));
    Plik1->addAction(Zamknij1);
    connect(Zamknij1, &QAction::triggered, this, &QWidget::close);
    connect(Plik1, &QMenu::aboutToShow, this, &TFormStarter::Plik1Click);

    Pomoc1 = menuBar()->addMenu(QStringLiteral("Pomoc"));
    Pomoc1->setObjectName(QStringLiteral("Pomoc1"));
    Instrukcjaobsugi1 = akcja(Pomoc1, "Instrukcjaobsugi1", QStringLiteral("Pomoc techniczna"),
                              &TFormStarter::Instrukcjaobsugi1Click);
    Pomoc1->addSeparator();
    Sprawdczyjestnowawersjaprogramu1 =
        akcja(Pomoc1, "Sprawdczyjestnowawersjaprogramu1", QStringLiteral("Sprawdź czy jest nowa wersja programu"),
              &TFormStarter::Sprawdczyjestnowawersjaprogramu1Click);
    Pomoc1->addSeparator();
    Zmiany1 = akcja(Pomoc1, "Zmiany1", QStringLiteral("Zmiany wprowadzone w poszczególnych  wersjach programu"),
                    &TFormStarter::Zmiany1Click);
    Pomoc1->addSeparator();
    WersjadlaIrlandi1 = akcja(Pomoc1, "WersjadlaIrlandi1", QStringLiteral("Modyfikuj do wersji Irlandzkiej"),
                              &TFormStarter::WersjadlaIrlandi1Click);
    Pomoc1->addSeparator();
    Testpodajnikw1 = akcja(Pomoc1, "Testpodajnikw1", QStringLiteral("Test podajników"), &TFormStarter::Testpodajnikw1Click);
    Testpodajnikw1->setVisible(false);
}

// Sets the program-wide state in a fixed order: defaults and names, folders, messages, database
// file, and settings last. When the folder step says the program must end, ZakonczProgram is set
// and the method returns early, with the settings not loaded and the database label not filled.
void TFormStarter::Start(const mir::WejscieFolderow& we)
{
    PominZapisUstawien = false;
    // These defaults come before WczytajUstawienia, so that they cannot overwrite anything the
    // settings put in the same places. Each kind of visit starts switched on.
    RodzajeWizyt.Menu = WbudowaneRodzajeWizyt();
    RodzajeWizyt.Nazwy = WbudowaneRodzajeWizyt();
    RodzajeWizytWlaczone.fill(1);

    NazwaProgramu = QStringLiteral("Mirovel Lekarski");
    // File names are built from this short name: adding ".db" gives the only database name
    // Zmiebazdanych1Click accepts, and adding ".ini" gives the settings file asdas1Click copies or
    // removes. Changing it would make existing files go unrecognised there.
    KrotkaNazwa = QStringLiteral("mirovel");
    WersjaProgramu = QStringLiteral("5.34.0.0");
    setWindowTitle(NazwaProgramu + QStringLiteral(" v. ") + WersjaProgramu);

    mir::UstawLokalizacje();
    WymusAktualizacjeBazy = false;

    const mir::UkladFolderow uklad = mir::ObliczFoldery(we);
    FolderDokumentow = uklad.FolderDokumentow;
    FolderStartowyBazy = uklad.FolderStartowyBazy;
    SzablonBazy = uklad.SzablonBazy;
    const mir::WynikFolderow wynik = mir::PrzygotujFoldery(uklad);
    // A settings file beside the program (with or without blokada.loc): the program-file replacement
    // of a portable copy is prepared and the previous version archived.
    if (uklad.UstawieniaObokProgramu)
        mir::PrzygotujPortableAdmin(uklad.PlikUstawien);
    // In portable mode the menu offers neither a new database nor a change to another one; the
    // database is created from the template in FolderDanych by UtworzBazePrzenosna.
    if (TrybPrzenosny) {
        Utwrzbazdanych1->setVisible(false);
        Zmiebazdanych1->setVisible(false);
    }
    // Shown before the test of Zakoncz, so the user still reads the messages of the folder step
    // when the program is about to end.
    for (const QString& k : wynik.Komunikaty)
        mir::Komunikat(k);
    if (wynik.Zakoncz) {
        ZakonczProgram = true;
        return;
    }
    if (uklad.KopiujSzablon)
        UtworzBazePrzenosna();
    else if (!PlikBazy.isEmpty()) {
        // A file the program will not work on is said at once, not only at the first launch.
        const QString tekst = mir::TekstNieuzywalnegoPliku(mir::RozpoznajPlikBazy(PlikBazy), PlikBazy);
        if (!tekst.isEmpty())
            mir::Komunikat(tekst);
    }

    // Worked out after the portable database may have been created, so that a file made a moment
    // ago counts. A missing file, or a folder of that name, gives false and turns off the password
    // and backup items. The restore item stays on and does its own check of the data folder.
    const bool jestBaza = !PlikBazy.isEmpty() && QFileInfo(PlikBazy).isFile();
    Ustawhaso1->setEnabled(jestBaza);
    Twrzkopi1->setEnabled(jestBaza);

    WczytajUstawienia();
    // Has to follow WczytajUstawienia, because it passes on the values held in Ust.
    mir::PrzekazUstawieniaEWUS(Ust);
    PokazBaze();
}

// Status, links, menus -------------------------------------------------------------------------------

void TFormStarter::PokazBaze()
{
    // The label reads its text as HTML, so the path is passed through TekstHtml instead of being
    // joined in raw: a folder name may contain characters such as & that have a meaning in markup.
    if (PlikBazy.isEmpty())
        UstawEtykieteHtml(HTMLabel1, QStringLiteral("Plik bazy danych: [<B>brak bazy danych</b>]"));
    else
        UstawEtykieteHtml(HTMLabel1, QStringLiteral("Plik bazy danych:<br>[<B>") + TekstHtml(PlikBazy) +
                                         QStringLiteral("</b>]"));
}

// Serves both the label links and the help menu. The comparison is case-sensitive, and an address
// that does not pass, or an empty OtworzStrone, ends the click without a message.
void TFormStarter::OtworzLink(const QString& adres)
{
    // Only the program's own web addresses are links here.
    if (adres.startsWith(QLatin1String("https://")) && OtworzStrone)
        OtworzStrone(adres);
}

void TFormStarter::Instrukcjaobsugi1Click()
{
    OtworzLink(mir::StronaPomocy());
}

void TFormStarter::Sprawdczyjestnowawersjaprogramu1Click()
{
    SprawdzAktualizacje(true);
}

// May be called again: the background checker is made once and kept, while the two functions are
// replaced and use the new network limits. FormActivate starts no automatic check as long as
// SprawdzAktualizacje is empty.
void TFormStarter::WlaczSprawdzanieAktualizacji(const mir::UstawieniaSieci& siec)
{
    if (!m_sprawdzanie)
        m_sprawdzanie = std::make_unique<mir::SprawdzanieWTle>();
    // Builds a fresh context for each check rather than once, so that it carries the current
    // PominZapisUstawien. If the settings file was moved during this run, the next check already
    // knows that nothing may be written. The limits are captured by value and outlive the caller's
    // object.
    const auto kontekst = [this, siec] {
        mir::KontekstAktualizacji k = mir::KontekstProgramu(ProgressBar1, !PominZapisUstawien);
        // The limits given here stand; each job keeps its own where they set none, and the office's extra
        // CA file stands unless another is given.
        const QString plikCA = k.Siec.plikCA;
        k.Siec = siec;
        if (k.Siec.plikCA.isEmpty())
            k.Siec.plikCA = plikCA;
        return k;
    };
    SprawdzAktualizacje = [this, kontekst](bool zMenu) { m_sprawdzanie->Uruchom(kontekst(), zMenu); };
    PokazZmiany = [kontekst] { mir::Zmiany1Click(kontekst()); };
}

void TFormStarter::Zmiany1Click()
{
    PokazZmiany();
}

void TFormStarter::UstawWersjeIrlandzka()
{
    WersjaIrlandzka = true;
    RejestrUslug().pacjenci->UstawWersjeIrlandzka();
}

void TFormStarter::WersjadlaIrlandi1Click()
{
    UstawWersjeIrlandzka();
}

void TFormStarter::Testpodajnikw1Click()
{
    RejestrUslug().wydruki->FormPodajnikiTest().ShowModal();
}

void TFormStarter::Twrzkopi1Click()
{
    // The number chooses the job of the archive window: 1 for making a copy, 2 for restoring one.
    PokazArchiwum(1);
}

void TFormStarter::Przywrdanezkopii1Click()
{
    // Restoring needs the data folder but not the database file itself, so a lost file can still
    // be brought back from a copy. Without the folder there is no place to restore to.
    if (FolderDanych.isEmpty() || !QFileInfo(FolderDanych).isDir()) {
        mir::Komunikat(QStringLiteral(
            "Nie utworzono jeszcze bazy danych. Utwórz nową bazę danych a następnie wykonaj funkcję ponownie!"));
        return;
    }
    PokazArchiwum(2);
}

void TFormStarter::Plik1Click()
{
    // Runs each time the menu is about to open, so the tick shows the present value of the flag
    // even if other code changed it since the last click.
    Aktualizacjabazydanych1->setChecked(WymusAktualizacjeBazy);
}

void TFormStarter::Aktualizacjabazydanych1Click()
{
    // Qt flips the tick before it sends triggered, so isChecked already gives the new state here.
    WymusAktualizacjeBazy = Aktualizacjabazydanych1->isChecked();
    mir::Komunikat(QStringLiteral(
        "Jeżeli opcja będzie włączona, to po połączeniu z bazą danych nastąpi sprawdzenie jej poprawności i "
        "aktualności.\n\nOpcja powinna być zawsze wyłączona!"));
}

// Works as a switch. If a settings file lies in the application folder, it offers to remove it;
// otherwise it offers to copy the current one there, which makes the copy portable. Either success
// sets PominZapisUstawien, so this run no longer writes its settings, and the user is asked to
// start the program again. A failure leaves the flag alone and is reported with the folder's name.
void TFormStarter::asdas1Click()
{
    const QString cel = FolderAplikacji + QLatin1Char('/') + KrotkaNazwa + QStringLiteral(".ini");
    if (QFileInfo::exists(cel)) {
        if (!mir::PytanieUwaga(QStringLiteral(
                "Czy chcesz usunąć pliki konfiguracyjne z folderu gdzie został zainstalowany programu?")))
            return;
        if (QFile::remove(cel)) {
            PominZapisUstawien = true;
            mir::Komunikat(QStringLiteral("Pliki zostały usunięte. Proszę ponownie uruchomić program."));
        } else {
            mir::Komunikat(QStringLiteral("Nie można usunąć plików konfiguracyjnych z folderu:") + FolderAplikacji);
        }
        return;
    }
    if (!mir::PytanieUwaga(QStringLiteral("Czy chcesz przenieść pliki konfiguracyjne do folderu gdzie został "
                                          "zainstalowany programu?\n(wersja mobilna na nośniku PEN-DRIVE)")))
        return;
    // QFile::copy refuses to overwrite, and a file may have appeared while the question was on
    // screen. The result is not tested: if the old file stays, the copy fails and the message
    // below says so.
    QFile::remove(cel);
    if (QFile::copy(PlikUstawien, cel)) {
        // QFile::copy carries over the permissions of the source, so a read-only settings file
        // would give a read-only copy. The owner gets the right to read and write it.
        QFile::setPermissions(cel, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        PominZapisUstawien = true;
        mir::Komunikat(QStringLiteral("Pliki zostały skopiowane. Proszę ponownie uruchomić program."));
    } else {
        mir::Komunikat(QStringLiteral("Nie można skopiować plików konfiguracyjnych do folderu:") + FolderAplikacji);
    }
}

void TFormStarter::UstawieniaProgramu()
{
    TFormUstawienia& u = Okno<TFormUstawienia>();
    u.UstawWidok(1, false);
    u.exec();
}

// Can be run any number of times, as it only passes on the current values. Because it runs again
// on each activation, a footer height changed in the settings dialog reaches the printouts once
// the user is back in this window.
void TFormStarter::UstawWydruki()
{
    UslugiWydrukow* w = RejestrUslug().wydruki;
    w->FormCreateWydruk().UstawTytulZadaniaWydruku(QStringLiteral("Wydruk z programu ") + NazwaProgramu);
    w->frmPreview().UstawTytul(NazwaProgramu);
    w->FormCreateWydruk().UstawDolnyMargines(Ust.WysokoscStopka);
}

void TFormStarter::FormActivate()
{
    UstawWydruki();
    // Closing a dialog or a module window activates this window again. During a launch that would
    // start update checks between its steps, so they wait until m_uruchamianie is false.
    if (SprawdzAktualizacje && !m_uruchamianie)
        SprawdzAktualizacje(false);
}

// Shown is not yet active: a module opened from the start window before the window manager activated it (or
// with none) printed with the preview's own caption and without the footer's margin.
void TFormStarter::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    UstawWydruki();
}

void TFormStarter::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // Qt sends ActivationChange both when the window gains and when it loses activation; the
    // second condition lets through only the gain.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Database: create, change, connect, password ---------------------------------------------------------

bool TFormStarter::UtworzBaze()
{
    // Returns true only when a new database was created and this run has switched to it. A
    // cancelled folder choice gives false without a message, and the failures give false after
    // telling the user. PlikBazy and FolderDanych keep their old values until the result is
    // Utworzona, so a failed attempt leaves the earlier database in use. Exceptions end here as
    // well, which lets UruchomModul rely on the result alone.
    try {
        const QString folder = WybierzFolder ? WybierzFolder(FolderStartowyBazy) : QString();
        if (folder.isEmpty())
            return false;
        const QString haslo = mir::DomyslneHasloBazy();
        const mir::TworzenieBazy t = mir::UtworzPlikBazy(*MirDM, SzablonBazy, folder, haslo);
        switch (t.Wynik) {
        case mir::WynikTworzeniaBazy::PlikIstnieje:
        case mir::WynikTworzeniaBazy::BladKopiowania:
            mir::Komunikat(QStringLiteral("Nie można utworzyć bazy w katalogu: [") + folder + QLatin1Char(']'));
            // A copy that failed without leaving a file gets just the message above. If a file is
            // there, its kind decides the advice: an empty or foreign file is described to the
            // user, and for any other kind the user is sent to the menu item that changes the
            // database.
            if (QFileInfo::exists(t.Plik)) {
                // A file that is not a database of the program is never replaced: the user is told what it
                // is and what to do with it.
                const QString tekst = mir::TekstNieuzywalnegoPliku(t.Istniejacy, t.Plik);
                mir::Komunikat(t.Istniejacy == mir::RodzajPlikuBazy::Pusty ||
                                       t.Istniejacy == mir::RodzajPlikuBazy::JawnyObcy
                                   ? tekst
                                   : QStringLiteral("W tym katalogu jest już baza danych. Wybierz funkcję "
                                                    "Plik->Zmień bazę danych!"));
            }
            return false;
        case mir::WynikTworzeniaBazy::BezHasla:
            mir::Komunikat(QStringLiteral("Nie udało się ustawić hasła bazy danych!"));
            mir::Komunikat(QStringLiteral("Nie można utworzyć bazy danych!"));
            PokazBaze();
            return false;
        case mir::WynikTworzeniaBazy::BladBazy:
            mir::Komunikat(QStringLiteral("Nie można utworzyć bazy danych!"));
            PokazBaze();
            return false;
        case mir::WynikTworzeniaBazy::Utworzona:
            break;
        }
        m_hasloNowejBazy = haslo;
        // After a successful creation the file exists, so this turns the menu item off.
        Utwrzbazdanych1->setEnabled(!QFileInfo::exists(t.Plik));
        Ustawhaso1->setEnabled(true);
        Twrzkopi1->setEnabled(true);
        PlikBazy = t.Plik;
        // FolderDanych has to follow PlikBazy at once, as other paths are built from it:
        // "D:/dane/x.db" gives "D:/dane/". Only this folder, not the file name, goes to the
        // settings file.
        FolderDanych = ZUkosnikiem(QFileInfo(t.Plik).absolutePath());
        // Once the settings file was moved or removed for the next start, this run leaves it alone.
        if (!PominZapisUstawien)
            mir::PlikIni::ZapiszWartoscWPliku(PlikUstawien, QStringLiteral("Baza"), QStringLiteral("Folder"), FolderDanych);
        PokazBaze();
        // Every road that creates a database (this menu item, a module button) names its password here.
        mir::Komunikat(mir::KomunikatNowejBazy(PlikBazy, m_hasloNowejBazy));
        return true;
    } catch (...) {
        mir::Komunikat(QStringLiteral("Nie można utworzyć bazy danych!"));
        PokazBaze();
        return false;
    }
}

// Used by Start for a portable copy that gets its database from the template. Without the data
// module it does nothing. A failure is written to the log and not shown in a window; Start then
// checks whether the file exists and sets the menu accordingly.
void TFormStarter::UtworzBazePrzenosna()
{
    if (!MirDM)
        return;
    const QString haslo = mir::DomyslneHasloBazy();
    const mir::TworzenieBazy t = mir::UtworzPlikBazy(*MirDM, SzablonBazy, FolderDanych, haslo);
    if (t.Wynik != mir::WynikTworzeniaBazy::Utworzona) {
        qWarning("Nie utworzono bazy danych kopii przenośnej: %s", qPrintable(t.Blad));
        return;
    }
    m_hasloNowejBazy = haslo;
    mir::Komunikat(QString::fromUtf8(mir::KomunikatNowaBaza));
    mir::Komunikat(mir::KomunikatNowejBazy(t.Plik, haslo));
}

void TFormStarter::Utwrzbazdanych1Click()
{
    // The result is not needed, since UtworzBaze reports its own failures. The label is refreshed
    // in any case, also after a cancelled choice.
    UtworzBaze();
    PokazBaze();
}

void TFormStarter::Zmiebazdanych1Click()
{
    const QString plik = WybierzPlikBazy ? WybierzPlikBazy(FolderStartowyBazy) : QString();
    if (plik.isEmpty()) {
        PokazBaze();
        return;
    }
    const QFileInfo info(plik);
    // The settings file remembers only the folder, so the file must bear the fixed name. The
    // comparison is exact: the right name in capitals is refused too, and the current database
    // then stays in use.
    if (info.fileName() != KrotkaNazwa + QStringLiteral(".db")) {
        mir::Komunikat(QStringLiteral("To nie jest plik z bazą danych!"));
        return;
    }
    PlikBazy = info.absoluteFilePath();
    FolderDanych = ZUkosnikiem(info.absolutePath());
    if (!PominZapisUstawien)
        mir::PlikIni::ZapiszWartoscWPliku(PlikUstawien, QStringLiteral("Baza"), QStringLiteral("Folder"), FolderDanych);
    PokazBaze();
}

void TFormStarter::PolaczZBaza()
{
    // The field of the login window is where this run keeps the database password. A later
    // reconnection reads it from there, so a changed password must be written back to it, as
    // PrzyjmijNoweHaslo does.
    mir::PolaczBazeModulu(*MirDM, PlikBazy, Okno<TFormLogin>().AdvEditHaslo->text(), true);
}

void TFormStarter::Ustawhaso1Click()
{
    if (PlikBazy.isEmpty() || !QFileInfo(PlikBazy).isFile()) {
        mir::Komunikat(QStringLiteral("Nie utworzono pliku bazy danych. Wciśnij przycisk Uruchom!"));
        return;
    }
    // The connection is closed before the user is asked anything, and once more at the end
    // whatever the outcome, so the next module launch opens the file anew with the password then
    // in force.
    if (MirDM->ADOBazaMirovel.Connected())
        MirDM->RozlaczBaze();
    TPasswordDlg& dlg = Okno<TPasswordDlg>();
    dlg.ShowModal();
    if (!dlg.Zmieniono)
        return;
    QString blad;
    // Only Zmienione touches the password this run remembers. After a wrong old password or a
    // failed change the login field still holds the earlier one.
    switch (ZmienHasloZPostepem(dlg.StareHaslo, dlg.NoweHaslo, &blad)) {
    case mir::WynikZmianyHasla::BledneHaslo:
        mir::Komunikat(QStringLiteral("Błędne hasło do bazy danych!"));
        break;
    case mir::WynikZmianyHasla::NieZmienione:
        mir::Komunikat(blad.isEmpty() ? QStringLiteral("Nie można zmienić hasła!")
                                      : QStringLiteral("Nie można zmienić hasła!\n\n") + blad);
        break;
    case mir::WynikZmianyHasla::Zmienione:
        PrzyjmijNoweHaslo(dlg.NoweHaslo);
        mir::Komunikat(QStringLiteral("Hasło zostało zmienione!"));
        break;
    }
    if (MirDM->ADOBazaMirovel.Connected())
        MirDM->RozlaczBaze();
}

void TFormStarter::PrzyjmijNoweHaslo(const QString& haslo)
{
    // From now on this run knows the database by the password it has just set: the later connections and a
    // restore of an older backup (which must tell the database went back to the backup's password) use it.
    Okno<TFormLogin>().AdvEditHaslo->setText(haslo);
    QStringList uwagi;
    mir::NadazajZapamietanymHaslemBazy(haslo, uwagi);
    for (const QString& u : std::as_const(uwagi))
        mir::Komunikat(u);
}

// Changes the password on a worker thread, while a local event loop keeps the progress window
// alive. The caller is still blocked until the work is done and gets the final result. The error
// text is handed over only if the caller passed a pointer for it.
mir::WynikZmianyHasla TFormStarter::ZmienHasloZPostepem(const QString& stare, const QString& nowe, QString* blad)
{
    // The connections of the data module belong to this thread: they are closed here, and the worker
    // opens only connections of its own.
    mir::OdlaczOdPliku(*MirDM, PlikBazy);
    // The path and the size are taken before the worker starts. The worker then does not read the
    // shared PlikBazy, and the progress is measured against the size the file had before the
    // change.
    const QString plik = PlikBazy;
    const qint64 rozmiar = QFileInfo(plik).size();

    // The empty button text leaves the dialog without a Cancel button, because the change cannot
    // be stopped halfway from here.
    QProgressDialog postep(QStringLiteral("Trwa zmiana hasła bazy danych. Proszę czekać..."), QString(), 0, 100, this);
    postep.setObjectName(QStringLiteral("PostepZmianyHasla"));
    postep.setWindowTitle(QStringLiteral("Zmiana hasła"));
    postep.setWindowModality(Qt::ApplicationModal);
    postep.setMinimumDuration(0);
    // Without these two settings the dialog would reset and hide itself on reaching 100, even if
    // the worker had not finished yet.
    postep.setAutoClose(false);
    postep.setAutoReset(false);
    postep.setValue(0);

    std::atomic<bool> koniec{false};
    mir::WynikZmianyHasla wynik = mir::WynikZmianyHasla::NieZmienione;
    QString e;
    QEventLoop petla;
    QTimer zegar;
    zegar.setInterval(50);
    // The timer fires in the window's own thread, so the progress bar is touched only there. The
    // worker just sets the flag, and the loop notices it within about 50 ms.
    connect(&zegar, &QTimer::timeout, &petla, [&] {
        if (koniec)
            petla.quit();
        else
            postep.setValue(mir::PostepZmianyHasla(plik, rozmiar));
    });
    // The flag is set last, after the result and the error text are written. An exception must not
    // leave this function, as one that escapes a std::thread ends the whole program.
    std::thread watek([&] {
        wynik = mir::ZmienHasloPliku(plik, stare, nowe, &e);
        koniec = true;
    });
    zegar.start();
    postep.show();
    petla.exec();
    // Must come before wynik and e are read, since it guarantees that the worker has finished
    // writing them. It is also needed if the loop ends early, for example when the application is
    // told to quit: the worker uses local variables of this method, and a std::thread destroyed
    // without a join ends the program.
    watek.join();
    postep.setValue(100);
    if (blad)
        *blad = e;
    return wynik;
}

// Returns true only when the file has really been encrypted, and only then fills haslo. A No, a
// cancelled password dialog or a failed encryption gives false, and UruchomModul ends the launch
// on it.
bool TFormStarter::ZaproponujSzyfrowanie(QString& haslo)
{
    if (!mir::PytanieUwaga(QStringLiteral("Plik bazy danych [") + QDir::toNativeSeparators(PlikBazy) +
                           QStringLiteral("] nie jest zaszyfrowany: każdy, kto ma do niego dostęp, może odczytać "
                                          "dane pacjentów.\n\nCzy chcesz go teraz zaszyfrować hasłem?\n(Niezaszyfrowany "
                                          "plik zostanie zastąpiony dopiero wtedy, gdy zaszyfrowana baza otworzy się "
                                          "i przejdzie sprawdzenie poprawności.)")))
        return false;
    TPasswordDlg& dlg = Okno<TPasswordDlg>();
    // The same dialog object also serves the ordinary password change, which needs the current
    // password. The flag is therefore set just for this showing and taken back straight after it.
    dlg.BezObecnegoHasla = true;
    dlg.ShowModal();
    dlg.BezObecnegoHasla = false;
    if (!dlg.Zmieniono)
        return false;
    QString blad;
    // The empty old password stands for a file that is not encrypted yet.
    if (ZmienHasloZPostepem(QString(), dlg.NoweHaslo, &blad) != mir::WynikZmianyHasla::Zmienione) {
        mir::Komunikat(QStringLiteral("Nie udało się zaszyfrować bazy danych. Plik nie został zmieniony.\n\n") + blad);
        return false;
    }
    mir::Komunikat(QStringLiteral("Baza danych została zaszyfrowana. Od teraz otwiera ją tylko podane hasło.\n\n"
                                  "Hasło zmienisz w oknie startowym programu: Plik -> Zmień hasło bazy danych ..."));
    haslo = dlg.NoweHaslo;
    return true;
}

// Module launch --------------------------------------------------------------------------------------

void TFormStarter::UruchomProgram()
{
    // Relies on sender(), so it works only as a slot connected to a button's signal. Called
    // directly it finds no button and does nothing; Button2Click names its button itself.
    if (auto* p = qobject_cast<QPushButton*>(sender()))
        UruchomModul(p);
}

void TFormStarter::Button2Click()
{
    UruchomModul(Button2);
}

// Goes through the helper files one by one, trying the cheapest source first: a file already in
// place, then the download, then a file chosen from disk. A file that stays missing after all that
// is simply left out, and the launch goes on.
void TFormStarter::PobierzPlikiPomocnicze()
{
    const QString serwer = mir::SerwerPobierania();
    const QList<mir::PlikPomocniczy> pliki = mir::PlikiPomocnicze();
    for (const mir::PlikPomocniczy& p : pliki) {
        // Done before the test below, so that a list copied from the local classification counts
        // as present and is not downloaded.
        if (p.Plik == PlikICD10())
            mir::SkopiujICD10ZKlasyfikacji();
        // An empty file (left by an older download cut short) holds no list: it is fetched as a missing one.
        const auto jest = [&p] { return QFileInfo(p.Plik).size() > 0; };
        // The size is read from disk at each call, and a missing file has size 0 just like an
        // empty one. That is why the same test can be repeated after the download: an answer other
        // than 1 still passes if a file with content is now in place.
        if (jest())
            continue;
        // Each answer and each download stands alone; none of them stops the launch.
        if (!serwer.isEmpty() && PobierzPlik
            && (PobierzPlik(mir::AdresPobierania(serwer, p.Sciezka), p) == 1 || jest()))
            continue;
        // No address, no connection, a refusal or a No: a new office can still take the file from disk.
        mir::PytaniaIKomunikaty& k = mir::KomunikatyStartu();
        if (WybierzPlikPomocniczy && k.ZapytajTak(QStringLiteral("Uwaga"), mir::PytanieOPlikZDysku(p, serwer.isEmpty())))
            mir::WczytajPlikPomocniczyZDysku(p, [this, &p] { return WybierzPlikPomocniczy(p); }, k);
    }
}

// Takes one launch from the button to the closing of the module window; any refusal or failure on
// the way returns early. The cleanup relies on the order of declarations, as C++ destroys locals
// in reverse: the connection is closed first, then the controls are given back, and last the
// launch lock is lifted.
void TFormStarter::UruchomModul(QPushButton* przycisk)
{
    // The downloads keep the event loop running: a second launch is not run inside the first.
    if (m_uruchamianie || !przycisk)
        return;
    Blokada blokada(m_uruchamianie);
    // The module window is modal and this window takes no click while it runs: its buttons ("Zakończ" too),
    // menus and links say so.
    QList<std::pair<QPointer<QWidget>, bool>> kontrolki;
    for (QWidget* k : std::initializer_list<QWidget*>{Button3, Button2, Button4, Button9, Button1, HTMLabel2,
                                                      HTMLabelBezAkt, HTMLabelDokAkt}) {
        // The state is noted before the control is turned off and restored later as it was, so a
        // control that was already disabled does not come back enabled. QPointer covers a widget
        // destroyed while the module was running.
        kontrolki.append({k, k->isEnabled()});
        k->setEnabled(false);
    }
    QList<std::pair<QPointer<QAction>, bool>> menu;
    for (QMenu* m : {Plik1, Pomoc1}) {
        menu.append({m->menuAction(), m->menuAction()->isEnabled()});
        m->menuAction()->setEnabled(false);
    }
    // Runs on each way out of the method, exceptions included. It holds references to the two
    // lists, so they must be declared before it.
    const auto przywroc = qScopeGuard([&kontrolki, &menu] {
        for (const auto& [k, wlaczony] : std::as_const(kontrolki))
            if (k)
                k->setEnabled(wlaczony);
        for (const auto& [a, wlaczony] : std::as_const(menu))
            if (a)
                a->setEnabled(wlaczony);
    });
    Uslugi& u = RejestrUslug();

    // 1-3: the windows every module may need, created once.
    Okno<TFormUstawienia>();
    if (u.wizyty)
        u.wizyty->UtworzFormDaneWizyty();
    if (u.rejestracja)
        u.rejestracja->FormRejestracjaKalendarz();
    if (u.formularze)
        u.formularze->FormZestawienieBadanLab().UstawUkryteWiersze(Ust.BadaniaHide);

    // 5: a database to work on.
    if (PlikBazy.isEmpty() || !QFileInfo(PlikBazy).isFile()) {
        // UtworzBaze is run only after a Yes. A No, a cancelled folder choice or a failed creation
        // ends the launch here.
        if (!mir::PytanieUwaga(QStringLiteral("Czy chcesz utworzyć nowy plik bazy danych?")) || !UtworzBaze())
            return;
    }
    // 6: the data files.
    PobierzPlikiPomocnicze();

    // 7: the password. A plain file of the program is encrypted first, on the user's word; the program
    // never works on it unencrypted.
    TMirDM& dm = *MirDM;
    TFormLogin& login = Okno<TFormLogin>();
    QString hasloSzyfrowania;
    // Asked only when no connection is open yet. After a successful encryption the new password
    // goes straight into the login field, and the step below sees that hasloSzyfrowania is not
    // empty and does not ask for it again.
    if (!dm.ADOBazaMirovel.Connected() && mir::RozpoznajPlikBazy(PlikBazy) == mir::RodzajPlikuBazy::JawnyNasz) {
        if (!ZaproponujSzyfrowanie(hasloSzyfrowania))
            return;
        login.AdvEditHaslo->setText(hasloSzyfrowania);
    }
    if (!dm.ADOBazaMirovel.Connected() && hasloSzyfrowania.isEmpty()) {
        // A password remembered in the settings is put in the login field without showing the
        // window. With none remembered the user has to type it, and cancelling ends the launch.
        if (Ust.BazaHaslo.isEmpty()) {
            if (login.exec() != QDialog::Accepted)
                return;
        } else {
            login.AdvEditHaslo->setText(Ust.BazaHaslo);
        }
    }

    // 8: connect. From here on the connection is closed when the launch ends, however it ends.
    mir::RozlaczNaKoniec rozlacz(dm);
    // Stays false when the connection was already open, because the database values are then not
    // read again; registration in that case asks for a station.
    bool rejestracjaBezLogowania = false;
    if (!dm.ADOBazaMirovel.Connected()) {
        try {
            // The last argument is false only for the configuration button; the other modules,
            // like PolaczZBaza, pass true. An exception is reported to the user and ends the
            // launch before any module window opens.
            mir::PolaczBazeModulu(dm, PlikBazy, login.AdvEditHaslo->text(), przycisk != Button4);
        } catch (...) {
            MirAplikacja::ZglosWyjatek(std::current_exception());
            return;
        }
        // Read right after connecting and applied before the module starts, so its windows already
        // work with the values kept in this database.
        const WartosciProgramu w = CzytajWartosciProgramu(dm.ADOBazaMirovel);
        mir::ZastosujWartosciProgramu(w);
        rejestracjaBezLogowania = w.RejestracjaBezLogowania;
    }

    TFormWyborStanowiska& wybor = Okno<TFormWyborStanowiska>();
    if (przycisk == Button3)
        UruchomBiuro(wybor);
    else if (przycisk == Button4)
        UruchomZHaslemKonfiguracji(wybor, false);
    else if (przycisk == Button9)
        UruchomZHaslemKonfiguracji(wybor, true);
    else if (przycisk == Button2)
        UruchomRejestracje(wybor, rejestracjaBezLogowania);
}

// The count is read after the window has been set to no particular station (-1), so it does not
// depend on the station used before. UruchomBiuro calls it while the connection of the launch is
// still open.
void TFormStarter::UstawNapisZdarzen()
{
    UslugiEZdrowia* e = RejestrUslug().ezdrowie;
    e->FormZM().UstawStanowisko(false, -1);
    Button9->setText(mir::NapisZdarzenMedycznych(e->FormZM().LiczbaZdarzenDoWyslania()));
}

void TFormStarter::UruchomBiuro(TFormWyborStanowiska& wybor)
{
    if (!wybor.Przygotuj(1)) {
        mir::Komunikat(QString::fromUtf8(kBrakStanowisk));
        return;
    }
    wybor.exec();
    // -1 means that no station was chosen. The launch then ends silently here, whereas
    // UruchomRejestracje tells the user.
    if (wybor.IdStanowiska == -1)
        return;
    const int id = wybor.IdStanowiska;
    TMirDM& dm = *MirDM;
    // The query is closed before its text is replaced and opened again afterwards. The station
    // filter is joined into the SQL from the chosen id, while the card stays a parameter, IDKARTY,
    // so the same query can serve one patient card after another. The newest visits come first.
    dm.ADOQueryWizyty.Close();
    dm.ADOQueryWizyty.SetSQL(QStringLiteral("select * from wizyty where idkartywizyty=:IDKARTY ") +
                             ListaStanowisk.FiltrSQLGrupy(id, true) + QStringLiteral(" order by datawizyty desc"));
    dm.ADOQueryWizyty.Open();

    Uslugi& u = RejestrUslug();
    uslugi::TFormWizyty& okno = u.pacjenci->FormWizyty();
    UstawieniaFormWizyty ustawienia;
    ustawienia.Zmaksymalizowane = Ust.MaxOnStart;
    ustawienia.FolderDokumentow = FolderDokumentow;
    ustawienia.IndeksWyszukiwania = Ust.FiltrWizyty2;
    // Both ends of the range are today, so the window starts with the current day's dates.
    ustawienia.DataOd = QDate::currentDate();
    ustawienia.DataDo = QDate::currentDate();
    ustawienia.IdStanowiska = id;
    okno.Ustaw(ustawienia);
    if (u.wizyty)
        u.wizyty->FormSlownikWybor().UstawIdStanowiska(id);
    okno.UstawPrawaStanowiska();
    // Each station has its own file in the data folder: for station 3 the name is
    // ignoredList_3.txt. It is set before the window opens.
    PlikIgnorowanych = mir::DolaczDoFolderu(FolderDanych, QStringLiteral("ignoredList_") + QString::number(id) +
                                                              QStringLiteral(".txt"));
    okno.ShowModal();
    // ShowModal returns only when the visits window is closed, so the number on the button takes
    // in what was done there.
    UstawNapisZdarzen();
}

void TFormStarter::UruchomRejestracje(TFormWyborStanowiska& wybor, bool bezLogowania)
{
    int id = -1;
    // Without login, id stays -1 and the calendar opens for no particular station. The station
    // window is reused between launches, so the choice and doctor's name left from an earlier one
    // are cleared here.
    if (bezLogowania) {
        wybor.IdStanowiska = -1;
        wybor.NazwaLekarza.clear();
    } else {
        if (!wybor.Przygotuj(2)) {
            mir::Komunikat(QString::fromUtf8(kBrakStanowisk));
            return;
        }
        wybor.exec();
        if (wybor.IdStanowiska == -1) {
            mir::Komunikat(QStringLiteral("Nie wybrano żadnego stanowiska!"));
            return;
        }
        id = wybor.IdStanowiska;
    }
    uslugi::TFormRejestracjaKalendarz& kalendarz = RejestrUslug().rejestracja->FormRejestracjaKalendarz();
    UstawieniaFormRejestracjaKalendarz ustawienia;
    ustawienia.Zmaksymalizowane = Ust.MaxOnStart;
    ustawienia.IdStanowiska = id;
    ustawienia.IdWybranegoPacjenta = -1;
    kalendarz.Ustaw(ustawienia);
    kalendarz.ShowModal();
}

bool TFormStarter::UstawPierwszeHasloKonfiguracji()
{
    // No configuration password is set yet, and nobody enters without one: it is set here first.
    mir::Komunikat(QStringLiteral("Hasło do modułu KONFIGURACJA nie zostało jeszcze ustawione.\n\n"
                                  "Ustaw hasło, aby wejść do modułu."));
    TPasswordDlg& dlg = Okno<TPasswordDlg>();
    dlg.ShowModal();
    if (!dlg.Zmieniono)
        return false;
    // The same function checks and sets the password. With false as the last argument it stores
    // the new one, and with true, as in UruchomZHaslemKonfiguracji, it compares the typed one.
    // Only Poprawne means that the password was accepted.
    if (SprawdzHasloKonfiguracji(*MirDM, QString(), dlg.NoweHaslo, false) != WynikHasla::Poprawne) {
        mir::Komunikat(QStringLiteral("Wystąpił błąd podczas zmiany hasła!"));
        return false;
    }
    mir::Komunikat(QStringLiteral("Hasło zostało zmienione!"));
    return true;
}

void TFormStarter::UruchomZHaslemKonfiguracji(TFormWyborStanowiska& wybor, bool zdarzeniaMedyczne)
{
    // The result is deliberately not tested, unlike in the other launches: stations are created in
    // the configuration, so having none must not bar the way there.
    wybor.Przygotuj(3);
    wybor.exec();
    if (wybor.IdStanowiska == -1)
        return;
    const WynikHasla wynik = SprawdzHasloKonfiguracji(*MirDM, wybor.Haslo, QString(), true);
    bool wejscie = wynik == WynikHasla::Poprawne;
    // BrakHasla means the database holds no configuration password yet. Setting the first one
    // counts as entry, and giving up ends the launch. Any other result but Poprawne leads to the
    // message below.
    if (wynik == WynikHasla::BrakHasla) {
        if (!UstawPierwszeHasloKonfiguracji())
            return;
        wejscie = true;
    }
    if (!wejscie) {
        mir::Komunikat(zdarzeniaMedyczne
                           ? QStringLiteral("Błędne hasło do modułu Zdarzeń Medycznych!\r\nHasło jest takie same jak "
                                            "do modułu Konfiguracja.")
                           : QStringLiteral("Błędne hasło do modułu KONFIGURACJA!"));
        return;
    }
    if (!zdarzeniaMedyczne) {
        uslugi::TFormStanowiska* okno = mir::OknoKonfiguracji();
        // Opens the configuration for no particular station (-1) and outside selection mode, so
        // the window manages the station list instead of picking from it.
        okno->Przygotuj(-1, false);
        okno->ShowModal();
        return;
    }
    uslugi::TFormZM& zm = RejestrUslug().ezdrowie->FormZM();
    zm.UstawStanowisko(false, -1);
    zm.UstawKopieRobocze(true, FolderDanych);
    zm.ShowModal();
    // Read after the window has closed, so events sent there no longer count on the button.
    Button9->setText(mir::NapisZdarzenMedycznych(zm.LiczbaZdarzenDoWyslania()));
}

// Closing ---------------------------------------------------------------------------------------------

bool TFormStarter::FormClose()
{
    // Only Yes ends the program; No and Cancel keep it running, with or without the settings to write.
    if (!mir::PytanieUwaga(QStringLiteral("Czy zamknąć program?")))
        return false;
    // After asdas1Click has copied or removed the settings file, saving here would write this
    // run's state over what the next start is meant to find.
    if (!PominZapisUstawien) {
        // The program still ends, but not silently: the user learns what this run could not keep.
        const mir::WynikZapisuUstawien wynik = ZapiszUstawienia();
        // The two problems are independent and may occur together: the file could not be written,
        // or it was written but some secrets could not be kept. Their texts are joined into one
        // message, and the program ends all the same.
        QStringList bledy;
        if (!wynik.Zapisano)
            bledy << QStringLiteral("Nie udało się zapisać ustawień programu. Poprzedni plik ustawień pozostał bez "
                                    "zmian; zmiany wprowadzone w tej sesji nie zostały zapamiętane.\n\n")
                         + wynik.Blad;
        if (!wynik.NiezapisaneSekrety.isEmpty())
            bledy << mir::KomunikatNiezapamietanychSekretow(wynik.NiezapisaneSekrety, false, wynik.PozostawioneWPliku,
                                                            PlikUstawien);
        if (!bledy.isEmpty())
            mir::Komunikat(bledy.join(QStringLiteral("\n\n")));
    }
    RejestrUslug().ezdrowie->KlientEWUS().Wyloguj();
    // The temporary files go only when the program really ends.
    mir::UsunPlikiTymczasowe(FolderProgramu());
    return true;
}

// Closing by the window frame, the button, Escape or the menu ends up here. Ignoring the event
// keeps the window open.
void TFormStarter::closeEvent(QCloseEvent* e)
{
    if (FormClose())
        e->accept();
    else
        e->ignore();
}

// Lets code that does not know the window reconnect to the current database. Once the start window
// is gone it does nothing.
void PolaczZBazaProgramu()
{
    if (FormStarter)
        FormStarter->PolaczZBaza();
}

#include "moc_TFormStarter.cpp"
