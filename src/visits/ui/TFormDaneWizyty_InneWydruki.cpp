// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The visit window's other printouts: the menu "Inne wydruki", the procedure printout, the referrals,
// certificates and wizards handed to the office window and the clinical forms, the social-insurance portal,
// the photos switch and the payer and referral fields of the medical event.
#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/raport/RaportForm.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/slowniki/Slowniki.h"
#include "data/db/TADOQuery.h"
#include "data/util/Teksty.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiFormularzy.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "forms/WyborICD10.h"
#include "data/ui/UkladKontrolki.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"
#include "visits/InneWydruki.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

namespace {

// Fallback for Button3Click, used when the address in Ust.AdresPUE is blank after trimming; a
// non-blank setting takes precedence.
const char* const kAdresPUE = "https://www.zus.pl/portal/logowanie.npi";

// A null memo counts as empty text, so doszpitala1Click can merge the four prescription memos
// without checking that each one exists.
QString Tekst(const QPlainTextEdit* m) { return m ? m->toPlainText() : QString(); }

// Reads one column from the current row of the shared patient dataset, whichever patient that row
// belongs to. It returns an empty string when there is no data module, the dataset is closed or
// empty, or the column does not exist. A caller therefore cannot tell a blank value from a missing
// one.
QString PolePacjenta(const char* nazwa)
{
    if (!MirDM || !MirDM->ADOQPacjenci.Active() || MirDM->ADOQPacjenci.IsEmpty())
        return QString();
    // FindField gives null for an unknown column, so a mistyped name shows up as an empty value on
    // the printout and not as an error.
    mir::TField* f = MirDM->ADOQPacjenci.FindField(QString::fromLatin1(nazwa));
    return f ? f->AsString() : QString();
}


// The result is the address of a reference, so it is not null by itself. The precondition lies one
// step earlier: the registry's pacjenci service is dereferenced here and has to be registered
// before a handler runs.
uslugi::TFormWizyty* Gabinet()
{
    return &RejestrUslug().pacjenci->FormWizyty();
}

// Gives the shared document form. Its visit id, patient, header lines and pictures persist between
// calls, which is why the handlers below reset or set them before composing anything. The wydruki
// service must already be registered.
uslugi::TFormCreateWydruk* Druk()
{
    return &RejestrUslug().wydruki->FormCreateWydruk();
}

}  // namespace

// Builds the menu and the extra buttons in code and wires them up. It needs the window's own
// widgets to exist already, because it places its buttons next to SpeedButtonKarta, BitBtn1 and
// ButtonUsunZwolnienie and connects to SpeedButtonBadaniaLab, ZMPlatnik and ZMSkierowanie. A
// second call would create a second menu and connect those signals twice.
void TFormDaneWizyty::UtworzInneWydruki()
{
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // The object name is the key PozycjaMenu2 searches by, so it must stay stable and unique,
    // while the title may change freely. A tag of 0 means that none is set. The action is returned
    // so that the call can be nested in obsluga or obslugaTag.
    auto pozycja = [this](QMenu* m, const char* nazwa, const QString& tytul, int tag = 0) {
        QAction* a = m->addAction(tytul);
        a->setObjectName(QString::fromLatin1(nazwa));
        if (tag)
            ::UstawTag(a, tag);
        return a;
    };
    // A submenu carries two names: the QMenu gets the suffix "Menu", while its menu action gets
    // the plain name. For "Skierowanie1" the menu is "Skierowanie1Menu" and the action is
    // "Skierowanie1", which is the name PozycjaMenu2 compares.
    auto podmenu = [this](QMenu* m, const char* nazwa, const QString& tytul) {
        auto* p = new QMenu(tytul, m);
        p->setObjectName(QString::fromLatin1(nazwa) + QStringLiteral("Menu"));
        p->menuAction()->setObjectName(QString::fromLatin1(nazwa));
        m->addMenu(p);
        return p;
    };
    // The action itself is handed over as the sender, which matters to handlers such as
    // Kolejnawizyta1Click that compare the sender with the window.
    auto obsluga = [this](QAction* a, void (TFormDaneWizyty::*h)(QObject*)) {
        connect(a, &QAction::triggered, this, [this, a, h] { (this->*h)(a); });
    };
    // The tag is read when the entry is clicked, not when it is built, so a tag changed later
    // takes effect without reconnecting.
    auto obslugaTag = [this](QAction* a, void (TFormDaneWizyty::*h)(QObject*, int)) {
        connect(a, &QAction::triggered, this, [this, a, h] { (this->*h)(a, ::Tag(a)); });
    };
    QMenu* m = PopupMenu2;
    obsluga(pozycja(m, "Owiadczenieoudzielaniuinformacjiostaniezdrowia1",
                    QStringLiteral("Oświadczenie o udzielaniu informacji o stanie zdrowia (+SignOnTab)")),
            &TFormDaneWizyty::Owiadczenieoudzielaniuinformacjiostaniezdrowia1Click);
    pozycja(m, "AnkietaCovid1", QStringLiteral("Ankieta Covid (+SignOnTab)"));
    pozycja(m, "Zgodanazabieg1", QStringLiteral("Zgoda na zabieg  (+SignOnTab)"));
    pozycja(m, "RODO1", QStringLiteral("RODO (+SignOnTab)"));
    pozycja(m, "ZgodazankietlubankietatylkoSignOnTablubwydrukPDF1",
                        QStringLiteral("Formularz zgody | Ankieta (+SignOnTab)"));
    m->addSeparator();
    obsluga(pozycja(m, "MPDrukujKarte", QStringLiteral("Karta pacjenta")), &TFormDaneWizyty::MPDrukujKarteClick);
    obsluga(pozycja(m, "Zalecenia1", QStringLiteral("Zalecenia")), &TFormDaneWizyty::DrukujZalecenia);
    m->addSeparator();
    obsluga(pozycja(m, "Maazgodanazabieg1", QStringLiteral("Mała zgoda na zabieg")), &TFormDaneWizyty::Maazgodanazabieg1Click);
    obsluga(pozycja(m, "Owiadczenienawykonaniezabiegu1", QStringLiteral("Oświadczenie na wykonanie zabiegu")),
            &TFormDaneWizyty::Owiadczenienawykonaniezabiegu1Click);
    m->addSeparator();
    obsluga(pozycja(m, "rert1", QStringLiteral("Zlecenie na zaopatrzenie w wyroby medyczne")), &TFormDaneWizyty::rert1Click);
    pozycja(m, "EZleceniastronaWWW1", QStringLiteral("E-Zlecenia (strona WWW) +PESEL ..."));
    m->addSeparator();
    obsluga(pozycja(m, "Wynikkonsultacjispecjalistycznej1", QStringLiteral("Wynik konsultacji specjalistycznej")),
            &TFormDaneWizyty::Wynikkonsultacjispecjalistycznej1Click);
    obsluga(pozycja(m, "Zawiadczenielekraskie1", QStringLiteral("Zaświadczenie lekarskie")),
            &TFormDaneWizyty::Zawiadczenielekraskie1Click);
    // This entry and the next share one handler and differ only in their tags, 6 and 60. The tag
    // travels through DokumentMedycynyPracy to the office window's Orzeczenielekarskie1Click, so
    // changing the number here changes what is requested there.
    obslugaTag(pozycja(m, "ZawiadczenieostaniezdrowiaN91", QStringLiteral("Zaświadczenie o stanie zdrowia ZUS OL-9"), 6),
               &TFormDaneWizyty::ZawiadczenieostaniezdrowiaN91Click);
    obslugaTag(pozycja(m, "ZawiadczenieostaniezdrowiaZUSN9lubKRUSN141",
                       QStringLiteral("Zaświadczenie o stanie zdrowia KRUS N-14"), 60),
               &TFormDaneWizyty::ZawiadczenieostaniezdrowiaN91Click);
    obsluga(pozycja(m, "ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1",
                    QStringLiteral("Zaświadczenie lekarskie [Orzekanie o Niepełnosprawności]")),
            &TFormDaneWizyty::ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1Click);
    obsluga(pozycja(m, "Kartainformacyjna1", QStringLiteral("Karta informacyjna")), &TFormDaneWizyty::Kartainformacyjna1Click);
    obsluga(pozycja(m, "Informacjadlalekarzakierujcego1", QStringLiteral("Informacja dla lekarza kierującego")),
            &TFormDaneWizyty::Informacjadlalekarzakierujcego1Click);
    {
        QMenu* s = podmenu(m, "Skierowanie1", QStringLiteral("Skierowanie"));
        // Both referrals run the same handler; tag 1 or 2 is the only thing that tells them apart.
        obslugaTag(pozycja(s, "dopracownidiagnostycznej1", QStringLiteral("do pracowni diagnostycznej"), 1),
                   &TFormDaneWizyty::dopracownidiagnostycznej1Click);
        obslugaTag(pozycja(s, "dopracownispecjalistycznej1", QStringLiteral("do poradni specjalistycznej"), 2),
                   &TFormDaneWizyty::dopracownidiagnostycznej1Click);
        obsluga(pozycja(s, "dolaboratorium1", QStringLiteral("do laboratorium")), &TFormDaneWizyty::dolaboratorium1Click);
        s->addSeparator();
        obsluga(pozycja(s, "zszablonu1", QStringLiteral("z szablonu...")), &TFormDaneWizyty::zszablonu1Click);
        s->addSeparator();
        // The tag has to stay 9: the handler stores the referral as a document of the visit only
        // for tags 9 and 109.
        obslugaTag(pozycja(s, "nazabiegifizjoterapeutyczne1", QStringLiteral("na zabiegi fizjoterapeutyczne"), 9),
                   &TFormDaneWizyty::nazabiegifizjoterapeutyczne1Click);
        s->addSeparator();
        obsluga(pozycja(s, "nabadanieTK1", QStringLiteral("na badanie TK")), &TFormDaneWizyty::nabadanieTK1Click);
        obsluga(pozycja(s, "nabadanieTKtrybambulatoryjny1", QStringLiteral("na badanie TK [tryb ambulatoryjny]")),
                &TFormDaneWizyty::nabadanieTKtrybambulatoryjny1Click);
        // The ordinary and the outpatient variant share a handler here and are separated by tags 1
        // and 2. The two TK entries above have a handler each instead.
        obslugaTag(pozycja(s, "nabadanieRM1", QStringLiteral("na badanie RM"), 1), &TFormDaneWizyty::nabadanieRM1Click);
        obslugaTag(pozycja(s, "nabadanieRMtrybambulatoryjny1", QStringLiteral("na badanie RM [tryb ambulatoryjny]"), 2),
                   &TFormDaneWizyty::nabadanieRM1Click);
        s->addSeparator();
        obsluga(pozycja(s, "kartabadaniahistopatologicznego1", QStringLiteral("karta badania histopatologicznego")),
                &TFormDaneWizyty::kartabadaniahistopatologicznego1Click);
        s->addSeparator();
        obsluga(pozycja(s, "doszpitala1", QStringLiteral("do szpitala")), &TFormDaneWizyty::doszpitala1Click);
        // This referral goes through the same handler as the driving certificate and the
        // examination referral below, with tag 7, so it also passes the visit's diagnosis codes to
        // the office window.
        obslugaTag(pozycja(s, "doszpitalapsychiatrycznego1", QStringLiteral("do szpitala psychiatrycznego"), 7),
                   &TFormDaneWizyty::Orzeczenielekarskiekierowaniepojazdami1Click);
    }
    m->addSeparator();
    obsluga(pozycja(m, "Szablondokumentu1", QStringLiteral("Szablon dokumentu")), &TFormDaneWizyty::Szablondokumentu1Click);
    obsluga(pozycja(m, "gdfgdfgd", QStringLiteral("Informacja dla pacjenta [brak uprawnień]")),
            &TFormDaneWizyty::gdfgdfgdClick);
    m->addSeparator();
    {
        QMenu* s = podmenu(m, "Medycynapracy1", QStringLiteral("Medycyna pracy"));
        obslugaTag(pozycja(s, "Skierowanienabadanie1", QStringLiteral("Skierowanie na badanie"), 5),
                   &TFormDaneWizyty::Orzeczenielekarskiekierowaniepojazdami1Click);
        s->addSeparator();
        obslugaTag(pozycja(s, "Orzeczenielekarskiekierowaniepojazdami1",
                           QStringLiteral("Orzeczenie lekarskie (kierowanie pojazdami)"), 1),
                   &TFormDaneWizyty::Orzeczenielekarskiekierowaniepojazdami1Click);
        // Tags 2 and 4 lead to the handler that passes no diagnosis, as do 3 and 8 through their
        // own handler. Tags 1 and 5 in this submenu do pass one.
        obslugaTag(pozycja(s, "Orzeczenielekarskie1", QStringLiteral("Orzeczenie lekarskie (badania okresowe)"), 2),
                   &TFormDaneWizyty::Zawiadczenielekarskiebadaniaokresowe1Click);
        obslugaTag(pozycja(s, "Zawiadczenielekarskiecelsanitarnoepidem1",
                           QStringLiteral("Zaświadczenie lekarskie (cel sanitarno-epidem.)"), 3),
                   &TFormDaneWizyty::Zawiadczenielekarskiecelsanitarnoepidem1Click);
        obslugaTag(pozycja(s, "Zawiadczenielekarskienegatywne1", QStringLiteral("Orzeczenie lekarskie (negatywne)"), 4),
                   &TFormDaneWizyty::Zawiadczenielekarskiebadaniaokresowe1Click);
        obslugaTag(pozycja(s, "Orzeczenielekarskiedocelwepidemiologicznych1",
                           QStringLiteral("Orzeczenie lekarskie do celów epidemiologicznych"), 8),
                   &TFormDaneWizyty::Zawiadczenielekarskiecelsanitarnoepidem1Click);
        s->addSeparator();
        obsluga(pozycja(s, "Zawiadczenielekarskieoglne1", QStringLiteral("Zaświadczenie lekarskie ogólne")),
                &TFormDaneWizyty::Zawiadczenielekarskieoglne1Click);
    }
    m->addSeparator();
    {
        QMenu* s = podmenu(m, "Badaniapsychiatryczne1", QStringLiteral("Badania psychiatryczne"));
        obsluga(pozycja(s, "Pierwszawizyta1", QStringLiteral("Pierwsza wizyta")), &TFormDaneWizyty::Pierwszawizyta1Click);
        obsluga(pozycja(s, "Kolejnawizyta1", QStringLiteral("Kolejna wizyta")), &TFormDaneWizyty::Kolejnawizyta1Click);
    }
    m->addSeparator();
    obsluga(pozycja(m, "Szkicownik1", QStringLiteral("Szkicownik")), &TFormDaneWizyty::Szkicownik1Click);
    m->addSeparator();
    obsluga(pozycja(m, "Listownik1", QStringLiteral("Papier firmowy ")), &TFormDaneWizyty::Listownik1Click);
    m->addSeparator();
    {
        QMenu* s = podmenu(m, "Kopiujdoschowka1", QStringLiteral("Kopiuj do schowka"));
        // The order is significant: position i gives the object name, the tag and, in
        // PopupMenu2Popup, the shortcut, all as i + 1. "5. Rozpoznania" at index 4 becomes
        // Kopiujdoschowka5 with tag 5 and SkrotSchowka(5). The number inside the title is plain
        // text and has to be kept in step by hand.
        const char* const tytuly[] = {"1. Imię i nazwisko",
                                      "2. PESEL, Imię i nazwisko",
                                      "3. PESEL",
                                      "4. Imię i Nazwisko PESEL: 12345678900",
                                      "5. Rozpoznania",
                                      "6. Zalecenia",
                                      "7. Sekcja: Rozpoznania",
                                      "8. Sekcja: Przebyte choroby",
                                      "9. Sekcja: Uczulenia",
                                      "10. Sekcje: Rozpoznania + Przebyte choroby + Uczulenia"};
        // The bound of 10 is the length of the array above; adding or removing a title means
        // changing both.
        for (int i = 0; i < 10; ++i) {
            QAction* a = s->addAction(QString::fromUtf8(tytuly[i]));
            a->setObjectName(QStringLiteral("Kopiujdoschowka%1").arg(i + 1));
            ::UstawTag(a, i + 1);
        }
    }
    // The preparation is tied to the menu itself, so it also runs when the menu opens by a route
    // other than the button. On the button's route it runs twice: first from InneWydruki, then
    // from this signal, by which time the visit has its id.
    connect(PopupMenu2, &QMenu::aboutToShow, this, [this] { PopupMenu2Popup(PopupMenu2); });

    // "Inne wydruki" and "Dołącz zdjęcia" beside the window's other buttons.
    SpeedButton11 = new QPushButton(QStringLiteral("Inne wydruki"), this);
    SpeedButton11->setObjectName(QStringLiteral("SpeedButton11"));
    // Inside a dialog a push button is auto-default unless told otherwise, and Enter pressed in a
    // field could then trigger it.
    SpeedButton11->setAutoDefault(false);
    CheckBoxDrukujZdjecia = new QCheckBox(QStringLiteral("Dołącz zdjęcia"), this);
    CheckBoxDrukujZdjecia->setObjectName(QStringLiteral("CheckBoxDrukujZdjecia"));
    // The two widgets follow SpeedButtonKarta in its row: if it stands at index 3, they take 4 and
    // 5. When no box layout is found they remain children of the window but are not laid out.
    if (QBoxLayout* dol = UkladZ(layout(), SpeedButtonKarta)) {
        const int i = dol->indexOf(SpeedButtonKarta);
        dol->insertWidget(i + 1, SpeedButton11);
        dol->insertWidget(i + 2, CheckBoxDrukujZdjecia);
    }
    connect(SpeedButton11, &QPushButton::clicked, this, [this] { InneWydruki(SpeedButton11); });
    connect(CheckBoxDrukujZdjecia, &QCheckBox::clicked, this, [this] { CheckBoxDrukujZdjeciaClick(CheckBoxDrukujZdjecia); });
    connect(SpeedButtonBadaniaLab, &QPushButton::clicked, this, [this] { SpeedButtonBadaniaLabClick(SpeedButtonBadaniaLab); });

    // "Drukuj" of the procedures tab, after its other buttons.
    ButtonDrukuj = new QPushButton(QStringLiteral("Drukuj"), AdvOfficePageProcedury);
    ButtonDrukuj->setObjectName(QStringLiteral("ButtonDrukuj"));
    ButtonDrukuj->setAutoDefault(false);
    // Starts disabled, and ButtonDrukujClick tests this state again before it prints.
    ButtonDrukuj->setEnabled(false);
    if (QBoxLayout* rzad = UkladZ(AdvOfficePageProcedury->layout(), BitBtn1))
        rzad->insertWidget(rzad->indexOf(BitBtn1) + 1, ButtonDrukuj);
    connect(ButtonDrukuj, &QPushButton::clicked, this, [this] { ButtonDrukujClick(ButtonDrukuj); });

    // The social-insurance portal on the sick-leave tab.
    {
        auto* pue = new QPushButton(QStringLiteral("PUE /Zus/"), AdvOfficePageZwolnienia);
        auto* puePesel = new QPushButton(QStringLiteral("PUE /Zus/ + PESEL"), AdvOfficePageZwolnienia);
        pue->setObjectName(QStringLiteral("Button3"));
        puePesel->setObjectName(QStringLiteral("Button3Pesel"));
        ::UstawTag(pue, 1);
        ::UstawTag(puePesel, 2);
        // Beside the register's own buttons: a row of their own would make the pager taller than a
        // 768-pixel screen leaves it.
        QBoxLayout* rzad = ButtonUsunZwolnienie ? UkladZ(AdvOfficePageZwolnienia->layout(), ButtonUsunZwolnienie) : nullptr;
        // Without an existing row the count starts at 0. The two buttons then go in at 0 and 1,
        // ahead of the stretch added below, which ends up on their right and keeps them
        // left-aligned.
        int miejsce = rzad ? rzad->indexOf(ButtonUsunZwolnienie) + 1 : 0;
        if (!rzad) {
            rzad = new QHBoxLayout;
            rzad->addStretch(1);
            if (auto* l = qobject_cast<QBoxLayout*>(AdvOfficePageZwolnienia->layout()))
                l->addLayout(rzad);
        }
        // The order of this list is the order on screen, since the insertion index grows by one
        // per button.
        for (QPushButton* p : {pue, puePesel}) {
            p->setAutoDefault(false);
            rzad->insertWidget(miejsce++, p);
            // One handler serves both buttons: tag 1 just opens the portal, tag 2 copies the PESEL
            // first.
            connect(p, &QPushButton::clicked, this, [this, p] { Button3Click(p, ::Tag(p)); });
        }
    }

    // The payer and the referral: only the user's choices count as changes of the visit.
    connect(ZMPlatnik, &QComboBox::activated, this, [this] { ZMSkierowanieChange(ZMPlatnik); });
    // The activated signal comes from the user's choice and not from code setting the index, so
    // filling the fields while a visit is loaded does not mark the visit as changed.
    connect(ZMSkierowanie, &QComboBox::activated, this, [this] { ZMSkierowanieChange(ZMSkierowanie); });
}

// Searches the whole menu tree by object name, first the actions and then the submenus through
// their menu actions. The first match wins. An unknown name gives null, so a caller that does not
// test the result relies on the entry having been created in UtworzInneWydruki.
QAction* TFormDaneWizyty::PozycjaMenu2(const QString& nazwa) const
{
    for (QAction* a : PopupMenu2->findChildren<QAction*>())
        if (a->objectName() == nazwa)
            return a;
    for (QMenu* p : PopupMenu2->findChildren<QMenu*>())
        if (p->menuAction()->objectName() == nazwa)
            return p->menuAction();
    return nullptr;
}

// The menu -------------------------------------------------------------------------------------------------

void TFormDaneWizyty::InneWydruki(QObject*)
{
    // The lower left corner of the button in screen coordinates, so that the menu drops down right
    // below it.
    const QPoint punkt = SpeedButton11->mapToGlobal(QPoint(0, SpeedButton11->height()));
    // The preparation comes before the menu is shown because it may have to save a new visit. If
    // the check or the save fails, the id stays -1 and the test below keeps the menu closed.
    PopupMenu2Popup(SpeedButton11);
    if (IdWizyty != -1)
        PopupMenu2->popup(punkt);
}

void TFormDaneWizyty::PopupMenu2Popup(QObject*)
{
    // First the shared document form is detached from any visit and patient. This has to precede
    // the early return below: if the visit cannot be saved, the form must not keep pointing at the
    // visit of an earlier printout.
    uslugi::TFormCreateWydruk* f = Druk();
    if (f) {
        f->IdWizytyDokumentacji = -1;
        f->UstawPacjentaDokumentacji(false, -1, QString());
        f->DodanoDoDokumentacji = false;
    }
    // A visit without an id is checked and then saved, in that order; a failed check means no save
    // is tried. An existing visit passes straight through, so its unsaved edits are not written
    // here.
    if (IdWizyty == -1 && (!SprawdzDane() || !ZapiszDane()))
        return;
    if (f) {
        // Attaches the form to the visit, whose id is known by now. DodanoDoDokumentacji starts as
        // false, so a true value found later by OdswiezDokumentacjePoWydruku belongs to a printout
        // made after this point.
        f->IdWizytyDokumentacji = IdWizyty;
        f->DodanoDoDokumentacji = false;
        f->UstawPacjentaDokumentacji(true, IdPacjenta(), QString());
        // A read-only visit may be printed, but no copy of it can be attached.
        if (TylkoDoOdczytu)
            f->UstawPacjentaDokumentacji(true, -1, QString());
    }
    // Visibility is rebuilt from scratch at every opening: all top-level entries are shown, then
    // the psychiatric submenu is hidden unless RodzajFormularza is 1. Entries hidden by other code
    // would therefore reappear here.
    for (QAction* a : PopupMenu2->actions())
        a->setVisible(true);
    PozycjaMenu2(QStringLiteral("Badaniapsychiatryczne1"))->setVisible(RodzajFormularza == 1);
    // Shortcuts are assigned by position, so the first entry gets SkrotSchowka(1) and the tenth
    // SkrotSchowka(10). A separator put among these entries would take a number too and shift the
    // rest.
    if (QAction* kopiuj = PozycjaMenu2(QStringLiteral("Kopiujdoschowka1"))) {
        const QList<QAction*> pozycje = kopiuj->menu()->actions();
        for (int i = 0; i < pozycje.size(); ++i)
            pozycje[i]->setShortcut(mir::wizyta::SkrotSchowka(i + 1));
    }
}

// The print handlers call this last. It reloads the patient's document list only if the document
// form reports that a copy was added. The flag is not cleared here; PopupMenu2Popup does that the
// next time the menu is prepared.
void TFormDaneWizyty::OdswiezDokumentacjePoWydruku()
{
    if (uslugi::TFormCreateWydruk* f = Druk(); f && f->DodanoDoDokumentacji)
        WczytajDokumentacjeZewnetrzna(IdPacjenta());
}

// The separating space is added unconditionally, so with no patient data the result is a single
// space and not an empty string. Reports that need the surname first do not use this method.
QString TFormDaneWizyty::ImieNazwiskoPacjenta() const
{
    return PolePacjenta("imie") + QLatin1Char(' ') + PolePacjenta("nazwisko");
}

QString TFormDaneWizyty::DataUrodzeniaPacjenta() const { return PolePacjenta("dataurodzenia"); }

// The header lines come from the settings window and go into the shared document form, while the
// footer is set through the office window. It is called before composing so that the printout
// takes the current settings and not what an earlier document left.
void TFormDaneWizyty::UstawNaglowekIStopke()
{
    if (uslugi::TFormCreateWydruk* f = Druk())
        f->ListaNaglowek = Okno<TFormUstawienia>().LinieNaglowka();
    if (uslugi::TFormWizyty* g = Gabinet())
        g->UstawStopkeWydruku();
}

// The procedure printout -----------------------------------------------------------------------------------

void TFormDaneWizyty::ButtonDrukujClick(QObject*)
{
    // The button's state is tested again here, so a direct call obeys the same condition as a
    // click. Without a selected row there is no procedure to load.
    uslugi::TFormCreateWydruk* f = Druk();
    if (!f || !ButtonDrukuj->isEnabled() || ListViewZabiegi->selectedItems().isEmpty())
        return;
    // 1.-2.
    TrybWczytania = true;
    // Run with TrybWczytania set, and Procedura is read straight afterwards for the description,
    // name and kind. The flag must go back to false before the early return below, or later calls
    // would still see it as set.
    DodajProcedure(nullptr);
    TrybWczytania = false;
    // The report form is loaded from the description before anything is composed; the call that
    // builds kinds 2 to 11 receives the kind, the name and the dates, but not the description.
    mir::WczytajRaportZTekstu(mir::gRaportForm, Procedura.Opis);
    // 3. The plain-text printout names the patient as the visit printouts do, first name first; the
    // examination reports under "Nazwisko i imię" put the surname first.
    const QString pacjent = ImieNazwiskoPacjenta();
    const QString dataUrodzenia = DataUrodzeniaPacjenta();
    const QString data = DateTimePicker1->date().toString(QStringLiteral("dd-MM-yyyy"));
    // A kind without a printout of its own composes nothing; the output routine would otherwise print
    // whatever the document form still holds, perhaps another patient's document.
    const int rodzaj = Procedura.Rodzaj;
    // Accepted are 0, the plain description, and 2 to 11. Kind 1 is refused because it is non-zero
    // and below 2, and kind 12 because it is above 11. A new kind needs this range widened along
    // with its own printout.
    if (rodzaj != 0 && (rodzaj < 2 || rodzaj > 11)) {
        K().Pokaz(QStringLiteral("Dla tego rodzaju procedury nie ma wydruku."));
        return;
    }
    // 4.
    UstawNaglowekIStopke();
    // This button does not go through PopupMenu2Popup, so the visit id has to be set on the
    // document form here.
    f->IdWizytyDokumentacji = IdWizyty;
    if (rodzaj == 0) {
        // 6.
        mir::wizyta::PacjentOpisuProcedury p;
        p.ImieNazwisko = pacjent;
        p.Karta = PolePacjenta("KARTA");
        p.Pesel = PolePacjenta("pesel");
        p.Telefon = PolePacjenta("telefon");
        p.DataWizyty = DateTimePicker1->date();
        // The values above are filled in regardless; these flags, taken from the settings, go
        // along with them to say what may be shown.
        p.PokazKarte = Ust.gCheckBoxPokazNumerKarty;
        p.PokazPesel = Ust.PokazPesel != 0;
        p.PokazPlec = Ust.PokazOznaczeniePlci != 0;
        p.PokazAdres = Ust.gCheckBoxPokazAdres;
        p.PokazTelefon = Ust.PokazNumerTelefonu != 0;
        // The address is composed only when it is wanted and the patient dataset is open;
        // otherwise it stays empty.
        if (p.PokazAdres && MirDM && MirDM->ADOQPacjenci.Active())
            p.Adres = AdresPacjenta(*MirDM, MirDM->ADOQPacjenci, true, true);
        mir::wizyta::UstawOpisProcedury(*f, Procedura.Nazwa, Procedura.Opis, p);
        // Repeated on purpose after UstawOpisProcedury has been given the form to fill, so that
        // the settings' header and footer are the ones in force when PrzygotujOpisWizyty runs.
        UstawNaglowekIStopke();
        f->PrzygotujOpisWizyty(-1, false);
    } else {
        // 5.
        mir::wizyta::ZbudujWynikProcedury(*f, rodzaj, MirDM ? NazwiskoImiePacjenta(*MirDM, false) : QString(),
                                          dataUrodzenia, data);
    }
    // 7.
    f->PodgladWydruku(false, QString(), -1, true, false);
    OdswiezDokumentacjePoWydruku();
}

// Referrals ------------------------------------------------------------------------------------------------

void TFormDaneWizyty::doszpitala1Click(QObject*)
{
    // The dictionary must be loaded before NazwyKodow below, which looks the codes up in
    // SlownikRozpoznan.
    if (MirDM)
        WczytajSlownikRozpoznan(*MirDM, IdStanowiska, Komunikaty);
    // The codes are fetched as one text and split once; the same list then feeds both the names,
    // one per line, and the code field, joined with ", ". That keeps the two fields in agreement.
    const QStringList kody = mir::wizyta::PodzielKody(KodyRozpoznan(false, QStringLiteral(", ")));
    // The form is filled before the office window's doszpitala1Click takes over, since that call
    // receives no data from the visit.
    if (uslugi::TFormSkierowanieSzpital* s = RejestrUslug().formularze->FormSkierowanieSzpital()) {
        s->UstawTekst(QStringLiteral("MemoRozpoznanie"),
                      mir::wizyta::NazwyKodow(kody, SlownikRozpoznan).join(QLatin1Char('\n')));
        s->UstawTekst(QStringLiteral("MemoRozpoznanieKod"), kody.join(QStringLiteral(", ")));
        // Trimming removes the blank space and line ends at both ends of the merged prescriptions,
        // which empty memos could leave behind.
        s->UstawTekstRecept(ScalTekstRecept(Tekst(MemoRecepta1), Tekst(MemoRecepta2), Tekst(MemoRecepta3),
                                            Tekst(MemoRecepta4))
                                .trimmed());
    }
    if (uslugi::TFormWizyty* g = Gabinet())
        g->doszpitala1Click();
    OdswiezDokumentacjePoWydruku();
}

void TFormDaneWizyty::nabadanieTKtrybambulatoryjny1Click(QObject*)
{
    if (uslugi::TFormSkierowanieTK2* s = RejestrUslug().formularze->FormSkierowanieTK2()) {
        // Marks the form as prepared from a visit before its fields are filled; the office window
        // is called only after that.
        s->UstawPrzygotowanyZWizyty(true);
        s->UstawTekst(QStringLiteral("Rozpoznanie"),
                      mir::wizyta::ZKlinicznym(KodyRozpoznan(false, QStringLiteral(", ")), Ust.gRKKopiuj,
                                               RozpoznaniaWlasneDoDokumentu()));
        s->UstawTekst(QStringLiteral("DaneKliniczne"), OpisDoDokumentu(true));
    }
    if (uslugi::TFormWizyty* g = Gabinet())
        g->nabadanieTKtrybambulatoryjny1Click();
    OdswiezDokumentacjePoWydruku();
}

void TFormDaneWizyty::nazabiegifizjoterapeutyczne1Click(QObject*, int tag)
{
    // Used further down without a null test, which holds because Gabinet returns the address of a
    // reference.
    uslugi::TFormWizyty* g = Gabinet();
    if (MirDM)
        WczytajSlownikRozpoznan(*MirDM, IdStanowiska, Komunikaty);
    uslugi::TFormMedycynaPracy& mp = RejestrUslug().formularze->FormMedycynaPracy();
    // 1.-3.
    mp.UstawZachowajRozpoznanie(true);
    // One list of codes supplies both memos, as in the hospital referral. It depends on the
    // dictionary loaded a few lines above.
    const QStringList kody = mir::wizyta::PodzielKody(KodyRozpoznan(false, QStringLiteral(", ")));
    mp.UstawTekst(QStringLiteral("MemoRozpoznanieKod"), kody.join(QStringLiteral(", ")));
    QStringList linie = mir::wizyta::NazwyKodow(kody, SlownikRozpoznan);
    const QString kliniczne = RozpoznaniaWlasneDoDokumentu();
    // The visit's own diagnoses become the last line, after the names of the codes. The test
    // avoids a blank line at the end when there are none.
    if (!kliniczne.isEmpty())
        linie << kliniczne;
    mp.UstawTekst(QStringLiteral("MemoRozpoznanie"), linie.join(QLatin1Char('\n')));
    // 4.
    g->Orzeczenielekarskie1Click(tag);
    // 5. Only a referral the user saved becomes a document of the visit.
    if (mp.Drukowano() && (tag == 9 || tag == 109) && MirDM) {
        // Reached only if the form reports Drukowano and the tag is 9 or 109; the menu entry above
        // sends 9. The report form is shared with the procedure printout, so it is emptied first,
        // or text from an earlier report could end up in the stored referral.
        mir::WyczyscRaport(mir::gRaportForm);
        mp.ZapiszSkierowanieFizjo(mir::gRaportForm);
        // Receives the id of the new record from WynikBadania; nothing here needs it afterwards.
        int idNowego = -1;
        WynikBadania(*MirDM, IdPacjenta(), IdWizyty, -1, 2, -1, QStringLiteral("por. fizjoterapeutyczna (formularz)"),
                     mir::ZamienRaportNaTekst(mir::gRaportForm), true, idNowego);
        // Reloaded directly because this document was written through WynikBadania. The call below
        // reacts only to the document form's own flag, which covers copies added by printing.
        WczytajDokumentacjeZewnetrzna(IdPacjenta());
    }
    // 6.
    OdswiezDokumentacjePoWydruku();
}

void TFormDaneWizyty::dolaboratorium1Click(QObject*)
{
    if (uslugi::TFormWizyty* g = Gabinet())
        g->dolaboratorium1Click();
    OdswiezDokumentacjePoWydruku();
}

void TFormDaneWizyty::kartabadaniahistopatologicznego1Click(QObject*)
{
    if (uslugi::TFormWizyty* g = Gabinet())
        g->kartabadaniahistopatologicznego1Click();
    OdswiezDokumentacjePoWydruku();
}

// Occupational medicine and certificates ---------------------------------------------------------------------

void TFormDaneWizyty::DokumentMedycynyPracy(const std::optional<QString>& rozpoznanie, int tag)
{
    // Common path of the handlers below: the diagnosis goes to the office window first, then the
    // tag tells it which document to make. The order matters because Orzeczenielekarskie1Click
    // gets nothing but the tag.
    if (uslugi::TFormWizyty* g = Gabinet()) {
        // No value and an empty value differ here. With std::nullopt the office window keeps the
        // preliminary diagnosis it already has, while an empty string, as from a visit without
        // codes, overwrites it.
        if (rozpoznanie)
            g->UstawRozpoznanieWstepne(*rozpoznanie);
        g->Orzeczenielekarskie1Click(tag);
    }
    OdswiezDokumentacjePoWydruku();
}

void TFormDaneWizyty::Orzeczenielekarskiekierowaniepojazdami1Click(QObject*, int tag)
{
    // Serves tags 1, 5 and 7 of the menu. It is the one place in these handlers that asks
    // KodyRozpoznan with true; the certificates with tags 6 and 60 use false.
    DokumentMedycynyPracy(KodyRozpoznan(true, QStringLiteral(", ")), tag);
}

void TFormDaneWizyty::ZawiadczenieostaniezdrowiaN91Click(QObject*, int tag)
{
    DokumentMedycynyPracy(KodyRozpoznan(false, QStringLiteral(", ")), tag);
}

void TFormDaneWizyty::Zawiadczenielekarskiecelsanitarnoepidem1Click(QObject*, int tag)
{
    // Used for tags 3 and 8. No diagnosis is passed, so the one in the office window stays as it
    // was.
    DokumentMedycynyPracy(std::nullopt, tag);
}

void TFormDaneWizyty::Zawiadczenielekarskiebadaniaokresowe1Click(QObject*, int tag)
{
    DokumentMedycynyPracy(std::nullopt, tag);
}

void TFormDaneWizyty::Zawiadczenielekarskieoglne1Click(QObject*)
{
    if (uslugi::TFormWizyty* g = Gabinet())
        g->Zawiadczenielekarskieoglne1Click();
    OdswiezDokumentacjePoWydruku();
}

// Wizards, templates and the old laboratory table ------------------------------------------------------------

void TFormDaneWizyty::Pierwszawizyta1Click(QObject* sender)
{
    // The argument false asks for the first-visit form; Kolejnawizyta1Click passes true and picks
    // its own preparation mode. The form is prepared first and given its patient after that.
    uslugi::TFormPsychiatra* w = RejestrUslug().formularze->FormPsychiatra(false);
    (void)sender;
    w->PrzygotujFormularz(0);
    // The interview reports name the patient surname first.
    w->UstawPacjenta(PolePacjenta("nazwisko") + QLatin1Char(' ') + PolePacjenta("imie"), DataUrodzeniaPacjenta(),
                     DateTimePicker1->date().toString(QStringLiteral("dd-MM-yyyy")));
    UstawNaglowekIStopke();
    if (uslugi::TFormCreateWydruk* f = Druk())
        f->ListaZdjec.clear();  // an earlier description's pictures do not belong to the interview
    // Only the result 1 counts as accepted. The interview is then added line by line below the
    // existing description, which is not replaced; closing the form in another way leaves the
    // description untouched.
    if (w->ShowModal() == 1)
        for (const QString& linia : w->Wynik())
            MemoOpisWizyty->appendPlainText(linia);
    OdswiezDokumentacjePoWydruku();
}

void TFormDaneWizyty::Kolejnawizyta1Click(QObject* sender)
{
    // Three modes are in use across the two handlers: 0 for the first psychiatric visit, 1 when
    // the sender is a menu action, and 2 when the window passes itself as the sender.
    uslugi::TFormPsychiatra* w = RejestrUslug().formularze->FormPsychiatra(true);
    // The window itself asks for the first psychological visit; the menu for a psychiatric follow-up.
    w->PrzygotujFormularz(sender == this ? 2 : 1);
    // The interview reports name the patient surname first.
    w->UstawPacjenta(PolePacjenta("nazwisko") + QLatin1Char(' ') + PolePacjenta("imie"), DataUrodzeniaPacjenta(),
                     DateTimePicker1->date().toString(QStringLiteral("dd-MM-yyyy")));
    UstawNaglowekIStopke();
    if (uslugi::TFormCreateWydruk* f = Druk())
        f->ListaZdjec.clear();  // an earlier description's pictures do not belong to the interview
    // As with the first visit, lines are appended only after acceptance, so repeating the
    // interview adds a second block of text.
    if (w->ShowModal() == 1)
        for (const QString& linia : w->Wynik())
            MemoOpisWizyty->appendPlainText(linia);
    OdswiezDokumentacjePoWydruku();
}

void TFormDaneWizyty::Szablondokumentu1Click(QObject*)
{
    if (uslugi::TFormWizyty* g = Gabinet())
        g->DrukujDokumentZSzablonu(IdPacjenta(), IdWizyty, QString(), QString(), 200);
    OdswiezDokumentacjePoWydruku();
}

void TFormDaneWizyty::SpeedButtonBadaniaLabClick(QObject*)
{
    // The message is a notice and does not stop anything: the old form still opens after it.
    K().Pokaz(QStringLiteral(
        "Ten formularz jest starą wersją ewidencji badań laboratoryjnych! Prosimy używać nowej wersji."));
    UslugiFormularzy* u = RejestrUslug().formularze;
    if (!u || !MirDM)
        return;
    // Taken once, so that reading and saving concern the same patient for as long as the dialog
    // stays open.
    const int idPacjenta = IdPacjenta();
    ZestawienieLabPacjenta odczytane;
    // A failed read ends the handler before the dialog opens. Going on would present an empty
    // summary as if it were the patient's, and the user's text could then be saved in place of the
    // real one.
    try {
        odczytane = CzytajZestawienieLab(*MirDM, idPacjenta);
    } catch (const std::exception& e) {
        K().Pokaz(QStringLiteral("Nie można odczytać zestawienia badań laboratoryjnych.\n\nBłąd: ")
                  + QString::fromUtf8(e.what()));
        return;
    }
    uslugi::TFormZestawienieBadanLab& t = u->FormZestawienieBadanLab();
    // Holds the user's text across all rounds of the dialog. It starts as the stored summary, so
    // reopening after a conflict shows the user's entries and not the database version.
    QString wpisane = odczytane.wartosc.toString();
    // These two flags steer the rounds: pokaz says whether the dialog opens in the next round, and
    // zastap remembers the user's answer that the other station's summary may be replaced.
    bool pokaz = true;
    bool zastap = false;
    // Its result says whether there is something to go on with. With pokaz false it returns true
    // at once, so an agreed replacement is written without showing the dialog again.
    const auto edytuj = [&] {
        if (!pokaz)
            return true;
        // Without the laboratory permission the summary is opened read-only.
        t.UstawZestawienie(wpisane, !PrawoLaboratorium);
        t.UstawPacjenta(ImieNazwiskoPacjenta(), DataUrodzeniaPacjenta());
        if (uslugi::TFormCreateWydruk* f = Druk()) {
            // The document form is detached from the visit and the patient before the dialog is
            // shown, so a printout made from there is not attached to the visit that was set
            // before.
            f->IdWizytyDokumentacji = -1;
            f->UstawPacjentaDokumentacji(false, -1, QString());
        }
        t.ShowModal();
        // Without the permission the text in the dialog is not even read back, and false ends the
        // matter with no save.
        if (!PrawoLaboratorium)
            return false;
        wpisane = t.Zestawienie();
        return true;
    };
    // The parameter is the text the user's edits are measured against. It changes between rounds,
    // while odczytane, the record as read, is passed along so that a change made by another
    // station can be noticed.
    const auto zapisz = [&](const QString& pokazane) {
        try {
            ZapiszZestawienieLab(*MirDM, idPacjenta, IdWizyty, odczytane, pokazane, wpisane);
            return mir::WynikZapisu::Zapisano;
        } catch (const mir::KonfliktZapisu&) {
            // The conflict has its own handler ahead of the general one, so it leads to a question
            // and not to the error message. The answer is only stored here; czytajTeraz and scal
            // act on it before the next round.
            zastap = K().ZapytajTak(
                QStringLiteral("Uwaga"),
                QStringLiteral("Od chwili otwarcia zestawienia badań laboratoryjnych inne stanowisko zmieniło je "
                               "(pole: Zestawienie badań laboratoryjnych). Twojego zestawienia nie zapisano.\n\n"
                               "Czy zapisać Twoje zestawienie w miejsce zestawienia z innego stanowiska?\n"
                               "(Nie: zestawienie otworzy się ponownie z Twoimi wpisami; zamknięte bez zmian nie "
                               "zostanie zapisane.)"));
            return mir::WynikZapisu::InneStanowisko;
        } catch (const std::exception& e) {
            // After other errors the user is told and the loop ends; there is no second attempt.
            K().Pokaz(QStringLiteral("Zestawienia badań laboratoryjnych nie zapisano.\n\n") + QString::fromUtf8(e.what()));
            return mir::WynikZapisu::Koniec;
        }
    };
    // Another station's summary is replaced only by the user's choice, made knowing of it: measured against it,
    // the user's summary is written at once. Otherwise the dialog opens again with what the user made, measured
    // against that, so that only a further edit there is written.
    const auto czytajTeraz = [&] { return std::optional<QString>(zastap ? odczytane.wartosc.toString() : wpisane); };
    // Suppose the user typed "C" and another station saved first. After "yes" the base is the
    // value in odczytane and the dialog is skipped, so "C" is written. After "no" the base becomes
    // "C" and the dialog reopens with it; closing it unchanged writes nothing. Both arguments are
    // ignored because the texts are not merged.
    const auto scal = [&](const QString&, const QString&) { pokaz = !zastap; };
    // What the user's edits are measured against: the summary shown; only an edited summary is written.
    mir::EdytujDoZapisu(odczytane.wartosc.toString(), edytuj, zapisz, czytajTeraz, scal);
}

// Other printouts handed to the office window ----------------------------------------------------------------

void TFormDaneWizyty::Wynikkonsultacjispecjalistycznej1Click(QObject*)
{
    if (uslugi::TFormWynikKonsultacjiSpecjalistycznej* w =
            RejestrUslug().formularze->FormWynikKonsultacjiSpecjalistycznej()) {
        // Cleared before filling, because the form is kept between uses and a field not set below
        // could still show the previous patient's data.
        w->WyczyscFormularz();
        w->UstawTekst(QStringLiteral("MemoRozpoznanie"),
                      mir::wizyta::ZKlinicznym(KodyRozpoznan(false, QStringLiteral(", ")), Ust.gRKKopiuj,
                                               RozpoznaniaWlasneDoDokumentu()));
        w->UstawTekst(QStringLiteral("MemoZalecenia"), ZaleceniaDoDokumentu());
        // The procedure list is loaded on demand. If its page has not been needed yet, the loop
        // below would find no rows and the result would come out empty.
        if (!ListyKodowWczytane)
            WczytajListeProcedur(IdPacjenta());
        QStringList procedury;
        for (int i = 0; i < ListViewZabiegi->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = ListViewZabiegi->topLevelItem(i);
            // The list may hold rows from the patient's other visits and rows whose status is no
            // longer in force; both are left out. With no matching row MemoWynik gets an empty
            // text.
            if (it->data(0, RolaIdWizyty).toInt() == IdWizyty && WierszWMocy(it->data(0, RolaStatus).toInt()))
                procedury << it->text(1);
        }
        w->UstawTekst(QStringLiteral("MemoWynik"), procedury.join(QLatin1Char('\n')));
    }
    if (uslugi::TFormWizyty* g = Gabinet())
        g->Wynikkonsultacjispecjalistycznej1Click();
    OdswiezDokumentacjePoWydruku();
}

void TFormDaneWizyty::rert1Click(QObject*)
{
    // Codes and own diagnoses go into a single field here. They are set before the office window
    // opens the order, as that call takes no data.
    if (uslugi::TFormZaopatrzenieMed* z = RejestrUslug().formularze->FormZaopatrzenieMed())
        z->UstawTekst(QStringLiteral("AdvEditKodICD10"),
                      mir::wizyta::ZKlinicznym(KodyRozpoznan(false, QStringLiteral(", ")), Ust.gRKKopiuj,
                                               RozpoznaniaWlasneDoDokumentu()));
    if (uslugi::TFormWizyty* g = Gabinet())
        g->ZLECENIENAZAOPATRZENIEWWYROBYMEDYCZNE1Click();
    OdswiezDokumentacjePoWydruku();
}

void TFormDaneWizyty::Owiadczenieoudzielaniuinformacjiostaniezdrowia1Click(QObject*)
{
    RejestrUslug().pacjenci->DrukujUpowaznienie(IdPacjenta(), IdWizyty, 1);
    OdswiezDokumentacjePoWydruku();
}

void TFormDaneWizyty::ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1Click(QObject*)
{
    if (uslugi::TFormWizyty* g = Gabinet())
        g->ZawiadczenielekarskieOrzekanieoNiepenosprawnoci1Click();
    OdswiezDokumentacjePoWydruku();
}

void TFormDaneWizyty::zszablonu1Click(QObject*)
{
    if (uslugi::TFormWizyty* g = Gabinet())
        g->zszablonu1Click();
    OdswiezDokumentacjePoWydruku();
}

// Small handlers ---------------------------------------------------------------------------------------------

void TFormDaneWizyty::Button3Click(QObject*, int tag)
{
    if (tag == 2) {
        // The PESEL is personal data: clipboard managers are asked not to keep it in their history.
        auto* dane = new QMimeData;
        dane->setText(PolePacjenta("pesel"));
        dane->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
        // The clipboard takes ownership of the object, so it must not be deleted or used after
        // this line.
        QGuiApplication::clipboard()->setMimeData(dane);
    }
    // A setting made up only of spaces counts as blank and gives the built-in address.
    const QString adres = Ust.AdresPUE.trimmed().isEmpty() ? QString::fromLatin1(kAdresPUE) : Ust.AdresPUE.trimmed();
    mir::OtworzStroneWWW(adres, Komunikaty);
}

void TFormDaneWizyty::CheckBoxDrukujZdjeciaClick(QObject*)
{
    // The choice is kept in the program's settings and not in the visit, so the visit is not
    // marked as changed.
    Ust.DrukujZdjecia = CheckBoxDrukujZdjecia->isChecked();
}

// Brings the payer and referral fields into line with the two lists. A null sender only refreshes
// the enabled states; with a sender the visit is also marked as changed.
void TFormDaneWizyty::ZMSkierowanieChange(QObject* sender)
{
    const bool nfz = ZMPlatnik->currentText() == QLatin1String("NFZ");
    ZMPlatnikNFZOddzial->setEnabled(nfz);
    // Index 0 and -1, the latter meaning nothing selected, both count as no referral. The fields
    // are then disabled, but their text is kept.
    const bool skierowanie = ZMSkierowanie->currentIndex() > 0;
    ZMSkierowanieOID->setEnabled(skierowanie);
    ZMSkierowanieNumer->setEnabled(skierowanie);
    // The patient's fund code is filled in only when the payer has just been switched to "Pacjent"
    // and the field is empty. With the code "07" on record an empty field becomes "07", while an
    // entry already there is left alone. A change of the referral or a plain refresh does not fill
    // it.
    if (sender == ZMPlatnik && ZMPlatnik->currentText() == QLatin1String("Pacjent")
        && ZMPlatnikNFZOddzial->currentText().isEmpty())
        ZMPlatnikNFZOddzial->setEditText(PolePacjenta("KodKasyChorych"));
    if (sender)
        UstawZmiany(true);
}

void TFormDaneWizyty::_AdvEditRozpoznaniaEnter(QObject*) {}
void TFormDaneWizyty::_AdvEditRozpoznaniaExit(QObject*) {}
void TFormDaneWizyty::_AdvEditRozpoznaniaChange(QObject*) {}
void TFormDaneWizyty::KopujDoKlinicznych(QObject*) {}
