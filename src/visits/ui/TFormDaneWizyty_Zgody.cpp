// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// Consents and questionnaires of "Inne wydruki", copying patient and visit texts to the clipboard, the
// pregnancy line, the BMI calculator, the e-orders page and a few reactions of the window's fields.
#include "visits/ui/TFormDaneWizyty.h"

#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/db/TADOQuery.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/util/Teksty.h"
#include "data/ui/UkladKontrolki.h"
#include "data/uslugi/Uslugi.h"
#include "patients/ui/TFormWizyty_Wspolne.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiWizyt.h"
#include "shell/Globalne.h"
#include "shell/PlikIni.h"
#include "shell/Ustawienia.h"
#include "visits/CiazaBMI.h"
#include "visits/InneWydruki.h"

#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace {

// Without a patient the fields come back empty, so the texts built from them keep just their
// separators: entry 1 is then a single space.
QString Pacjent(const char* pole) { return wizyty_okno::JestPacjent() ? wizyty_okno::PolePacjenta(pole) : QString(); }

/// Replaces the clipboard's content, an empty text too. A text holding a PESEL is marked for clipboard
/// managers to leave out of their history.
void UstawSchowek(const QString& tekst, bool poufny)
{
    // setMimeData takes ownership of the object, so it must not be deleted here or kept for a
    // second use.
    auto* dane = new QMimeData;
    dane->setText(tekst);
    if (poufny)
        dane->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(dane);
}

// Used when no settings file is set, and as the default handed to the reader when the file is
// consulted.
const char* const kAdresEZlecen = "https://ap.nfz.gov.pl/ap-zz/";

uslugi::TFormWizyty* Gabinet()
{
    return &RejestrUslug().pacjenci->FormWizyty();
}

}  // namespace

// Expects the "Inne wydruki" menu, the description's buttons, the lower pager and the medical
// event fields to exist already, as it attaches handlers to them and adds its own controls beside
// them.
void TFormDaneWizyty::UtworzZgody()
{
    // The consents and the clipboard entries of "Inne wydruki" get their handlers here, beside their code.
    auto przypnij = [this](const char* nazwa, std::function<void()> obsluga) {
        // A menu entry that is not found is passed over quietly, so the remaining entries still
        // get their handlers.
        QAction* a = PozycjaMenu2(QLatin1String(nazwa));
        if (!a)
            return;
        // Drops whatever this window had connected to the entry before; otherwise one click would
        // run both the old and the new handler.
        disconnect(a, &QAction::triggered, this, nullptr);
        connect(a, &QAction::triggered, this, std::move(obsluga));
    };
    przypnij("AnkietaCovid1", [this] { AnkietaCovid1Click(nullptr); });
    przypnij("Zgodanazabieg1", [this] { ZgodaZSzablonu(100); });
    przypnij("RODO1", [this] { ZgodaZSzablonu(110); });
    przypnij("ZgodazankietlubankietatylkoSignOnTablubwydrukPDF1", [this] { ZgodaZSzablonu(160); });
    przypnij("EZleceniastronaWWW1", [this] { EZleceniastronaWWW1Click(nullptr); });
    if (QAction* e = PozycjaMenu2(QStringLiteral("EZleceniastronaWWW1")))
        e->setToolTip(QStringLiteral("Wyświetlenie strony do obsługi E-Zleceń oraz skopiowanie numeru PESEL pacjenta do schowka"));
    // The entries are taken from the submenu itself: the submenu bears the first entry's name too, so a look-up
    // by name would reach the submenu and leave the first entry unanswered.
    QAction* kopiuj = PozycjaMenu2(QStringLiteral("Kopiujdoschowka1"));
    // If the submenu is missing the list is empty, and value() then gives nullptr instead of
    // reading past the end. The shortcuts below are still created.
    const QList<QAction*> wpisy = kopiuj && kopiuj->menu() ? kopiuj->menu()->actions() : QList<QAction*>();
    // The menu counts from 0 and the texts from 1: n = 10 takes the entry at index 9 and copies
    // text 10. The submenu's order must therefore match the cases of TekstDoSchowka. n is captured
    // by value, as each handler needs its own number.
    for (int n = 1; n <= 10; ++n) {
        if (QAction* a = wpisy.value(n - 1)) {
            disconnect(a, &QAction::triggered, this, nullptr);
            connect(a, &QAction::triggered, this, [this, n] { KopiujDoSchowka(n); });
        }
        auto* skrot = new QShortcut(mir::wizyta::SkrotSchowka(n), this);
        skrot->setObjectName(QStringLiteral("SkrotSchowka%1").arg(n));
        connect(skrot, &QShortcut::activated, this, [this, n] { KopiujDoSchowka(n); });
    }

    // "< C" beside the description's other buttons.
    SpeedButtonDaneCiazy = new QToolButton(AdvOfficePagerOpis);
    SpeedButtonDaneCiazy->setObjectName(QStringLiteral("SpeedButtonDaneCiazy"));
    SpeedButtonDaneCiazy->setText(QStringLiteral("< C"));
    SpeedButtonDaneCiazy->setToolTip(QStringLiteral("Wstaw do opisu dane o ciąży i dacie porodu na podstawie daty "
                                                    "ostatniej miesiączki wpisanej w polu [Opis pacjenta]"));
    if (QBoxLayout* rzad = UkladZ(AdvOfficePagerOpis->layout(), SpeedButtonWstawSkladoweOpisu))
        rzad->insertWidget(rzad->indexOf(SpeedButtonWstawSkladoweOpisu), SpeedButtonDaneCiazy);
    connect(SpeedButtonDaneCiazy, &QToolButton::clicked, this, [this] { SpeedButtonDaneCiazyClick(SpeedButtonDaneCiazy); });

    // The calculator page.
    AdvOfficePageKalkulator = new QWidget;
    AdvOfficePageKalkulator->setObjectName(QStringLiteral("AdvOfficePageKalkulator"));
    {
        auto* l = new QHBoxLayout(AdvOfficePageKalkulator);
        auto* bmi = new QGroupBox(QStringLiteral(" BMI "), AdvOfficePageKalkulator);
        bmi->setObjectName(QStringLiteral("GroupBoxBMI"));
        auto* g = new QGridLayout(bmi);
        AdvEditWaga = new QLineEdit(bmi);
        AdvEditWaga->setObjectName(QStringLiteral("AdvEditWaga"));
        AdvEditWzrost = new QLineEdit(bmi);
        AdvEditWzrost->setObjectName(QStringLiteral("AdvEditWzrost"));
        SpeedButtonOblicz = new QPushButton(QStringLiteral("Oblicz"), bmi);
        SpeedButtonOblicz->setObjectName(QStringLiteral("SpeedButtonOblicz"));
        SpeedButtonOblicz->setAutoDefault(false);
        LabelWynikBMI = new QLabel(QStringLiteral("Wynik:"), bmi);
        LabelWynikBMI->setObjectName(QStringLiteral("LabelWynikBMI"));
        LabelWynikBMI->setTextInteractionFlags(Qt::TextSelectableByMouse);
        g->addWidget(new QLabel(QStringLiteral("Waga [kg]:"), bmi), 0, 0);
        g->addWidget(AdvEditWaga, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Wzrost [cm]:"), bmi), 0, 2);
        g->addWidget(AdvEditWzrost, 0, 3);
        g->addWidget(SpeedButtonOblicz, 0, 4);
        g->addWidget(LabelWynikBMI, 1, 0, 1, 5);
        l->addWidget(bmi);
        l->addStretch(1);
        connect(SpeedButtonOblicz, &QPushButton::clicked, this, [this] { SpeedButtonObliczClick(SpeedButtonOblicz); });
    }
    AdvOfficePagerDolny->addTab(AdvOfficePageKalkulator, QStringLiteral("Kalkulator"));

    // The medical event: the user's changes mark the visit changed.
    for (QComboBox* c : {ZMTypZdarzenia, ZMPlatnikNFZOddzial}) {
        // activated and textEdited are raised by the user's actions, not when code fills the
        // fields, so loading a visit does not mark it changed. lineEdit() is null for a combo box
        // that is not editable, so both boxes must have been made editable before this runs.
        connect(c, &QComboBox::activated, this, [this, c] { ZmianaZdarzeniaMedycznego(c); });
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, c] { ZmianaZdarzeniaMedycznego(c); });
    }
    for (QLineEdit* e : {ZMSkierowanieOID, ZMSkierowanieNumer})
        connect(e, &QLineEdit::textEdited, this, [this, e] { ZmianaZdarzeniaMedycznego(e); });

    // The spell checker's pop-up on the description.
    MemoOpisWizyty->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MemoOpisWizyty, &QPlainTextEdit::customContextMenuRequested, this, [this](const QPoint& p) {
        UslugiWizyt* w = RejestrUslug().wizyty;
        // A read-only description has nothing to correct, and without the visit service there is
        // no spell checker, so both cases get Qt's ordinary menu.
        if (MemoOpisWizyty->isReadOnly() || !w) {
            QMenu* m = MemoOpisWizyty->createStandardContextMenu();
            // The standard menu belongs to the caller, and popup() returns while it is still open,
            // so it is left to delete itself on closing.
            m->setAttribute(Qt::WA_DeleteOnClose);
            m->popup(MemoOpisWizyty->viewport()->mapToGlobal(p));
            return;
        }
        w->FormSpellForm().PokazMenu(MemoOpisWizyty, p.x(), p.y());
    });
}

// Passes the patient and the visit to the printing window, then refreshes the documentation so
// that a newly made document can show up. The refresh runs whatever the outcome of the printing.
void TFormDaneWizyty::AnkietaCovid1Click(QObject*)
{
    if (uslugi::TFormWizyty* g = Gabinet())
        g->DrukujUpowaznienie(IdPacjenta(), IdWizyty, 100);
    OdswiezDokumentacjePoWydruku();
}

// Common path for the consents and the questionnaire printed from a template. The entries differ
// only in rodzajSzablonu, which UtworzZgody fixes as 100, 110 or 160.
void TFormDaneWizyty::ZgodaZSzablonu(int rodzajSzablonu)
{
    if (uslugi::TFormWizyty* g = Gabinet())
        g->DrukujDokumentZSzablonu(IdPacjenta(), IdWizyty, QString(), QString(), rodzajSzablonu);
    OdswiezDokumentacjePoWydruku();
}

// Builds the text for one clipboard entry without touching the clipboard. Numbers 1 to 10 match
// the submenu and the shortcuts; any other number gives an empty string. Lines are parted with
// "\r\n". Entries 2, 3 and 4 contain the PESEL, and KopiujDoSchowka relies on exactly that range.
QString TFormDaneWizyty::TekstDoSchowka(int n) const
{
    const QString imie = Pacjent("imie"), nazwisko = Pacjent("nazwisko"), pesel = Pacjent("pesel");
    const QString osoba = imie + QLatin1Char(' ') + nazwisko;
    const QString rozpoznania = TekstMemo(AdvEditPacRozp).trimmed();
    const QString choroby = TekstMemo(AdvEditPacChoroby).trimmed();
    const QString uczulenia = TekstMemo(AdvEditPacLekiUczul).trimmed();
    const QString nl = QStringLiteral("\r\n");
    switch (n) {
    case 1:
        return osoba;
    case 2:
        return pesel + QStringLiteral(", ") + osoba;
    case 3:
        return pesel;
    case 4:
        return osoba + QStringLiteral(" PESEL: ") + pesel;
    case 5:
        return KodyRozpoznan(true, nl);
    case 6:
        return TekstMemo(MemoZalecenia).trimmed();
    case 7:
        return rozpoznania;
    case 8:
        return choroby;
    case 9:
        return uczulenia;
    case 10:
        // Joins the texts of entries 7, 8 and 9 in that order, two at a time, with the line break
        // as separator.
        return PolaczTeksty(PolaczTeksty(rozpoznania, nl, choroby), nl, uczulenia);
    default:
        return {};
    }
}

// Meeting point of the menu entries, the shortcuts and FormShortCut. A number outside 1 to 10 is
// dropped here, because TekstDoSchowka would give an empty text and the clipboard would be wiped.
void TFormDaneWizyty::KopiujDoSchowka(int n)
{
    if (n < 1 || n > 10)
        return;
    // Marks 2, 3 and 4 as confidential. If another entry comes to hold the PESEL, this range must
    // be widened with it.
    UstawSchowek(TekstDoSchowka(n), n >= 2 && n <= 4);
}

// Handles Ctrl with a digit and returns true when it has used the key. The keypad flag is masked
// out, so digits of the numeric keypad count too, while Ctrl+Shift+1 is left to others because
// Shift remains in the comparison.
bool TFormDaneWizyty::FormShortCut(QKeyEvent* e)
{
    if (!e || (e->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    if (e->key() < Qt::Key_0 || e->key() > Qt::Key_9)
        return false;
    // The digit keys have consecutive codes, so the difference is the digit itself: Ctrl+3 gives
    // 3. Ctrl+0 stands for the tenth text.
    const int n = e->key() == Qt::Key_0 ? 10 : e->key() - Qt::Key_0;
    KopiujDoSchowka(n);
    e->accept();
    return true;
}

// Takes the patient description as input and puts the resulting line at the top of the visit
// description. The read-only state is checked first, since the text is inserted through the
// document and not typed by the user.
void TFormDaneWizyty::SpeedButtonDaneCiazyClick(QObject*)
{
    if (TylkoDoOdczytu) {
        K().Pokaz(QStringLiteral("Wizyty nie można edytować. Jest tylko do odczytu!"));
        return;
    }
    // Dzisiaj, when set, supplies the day in place of the system clock, so the result can be
    // computed for a fixed date.
    const QDate dzis = Dzisiaj ? Dzisiaj() : QDate::currentDate();
    const mir::wizyta::WynikCiazy w = mir::wizyta::LiniaCiazy(TekstMemo(MemoOpisPacjenta), dzis);
    // A message does not by itself stop the work: it is shown, and if Blad() is false the line is
    // still inserted.
    if (!w.Komunikat.isEmpty())
        K().Pokaz(w.Komunikat);
    if (w.Blad()) {
        // On an error the user is led to the patient description, where the date has to be
        // corrected. Focus is set only if the field can be seen and used at that moment.
        Opis1->setChecked(true);
        UstawSekcje(true, 0, true, -1);
        if (MemoOpisPacjenta->isVisible() && MemoOpisPacjenta->isEnabled())
            MemoOpisPacjenta->setFocus();
        return;
    }
    // A separate cursor inserts at the start without moving the user's own cursor there, and the
    // insertion can be undone. Nothing already in the description is replaced, so a second click
    // adds a second line above the first.
    QTextCursor c(MemoOpisWizyty->document());
    c.movePosition(QTextCursor::Start);
    c.insertText(w.Linia + QLatin1Char('\n'));
}

// Both fields go on as typed; reading the numbers and wording the answer is left to WynikBMI,
// whose text replaces the whole label.
void TFormDaneWizyty::SpeedButtonObliczClick(QObject*)
{
    LabelWynikBMI->setText(mir::wizyta::WynikBMI(AdvEditWaga->text(), AdvEditWzrost->text()));
}

// The PESEL is copied before the address is looked at, so it is in the clipboard even if the page
// is refused. Without a patient the clipboard is emptied, which keeps an earlier patient's number
// from being pasted into the page.
void TFormDaneWizyty::EZleceniastronaWWW1Click(QObject*)
{
    UstawSchowek(Pacjent("pesel"), true);
    // [Ustawienia] AdresEZlecen: the national health fund's e-orders web application.
    const QString adres = PlikUstawien.isEmpty() ? QString::fromLatin1(kAdresEZlecen)
                                                 : mir::PlikIni(PlikUstawien)
                                                       .CzytajTekst(QStringLiteral("Ustawienia"), QStringLiteral("AdresEZlecen"),
                                                                    QString::fromLatin1(kAdresEZlecen))
                                                       .trimmed();
    // Only an encrypted page: the address comes from a settings file anyone at the station may edit.
    if (!adres.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        K().Pokaz(QStringLiteral("Adres strony E-Zleceń w ustawieniach musi zaczynać się od https://"));
        return;
    }
    mir::OtworzStroneWWW(adres, Komunikaty);
}

// The sender is not used: a change in any of the connected event fields marks the whole visit as
// changed.
void TFormDaneWizyty::ZmianaZdarzeniaMedycznego(QObject*) { UstawZmiany(true); }
