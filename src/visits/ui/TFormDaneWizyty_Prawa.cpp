// The visit window: what the work station may see and do, and the small handlers beside the visit's fields.
#include "data/db/MirovelBazaModule.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "shell/Ustawienia.h"
#include "visits/RegulyWizyty.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>

namespace {

/// Calls `akcja` on a double click of the watched widget; the click itself goes on as usual.
class PodwojneKlikniecie : public QObject {
public:
    // The QObject parent owns the filter. installEventFilter takes no ownership, so without a
    // parent nothing would delete it.
    PodwojneKlikniecie(QObject* rodzic, std::function<void(QObject*)> akcja)
        : QObject(rodzic), m_akcja(std::move(akcja))
    {
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A filter runs before the watched widget gets the event, so `m_akcja` has finished, a
        // dialog it opened included, by the time the widget handles the double click.
        if (e->type() == QEvent::MouseButtonDblClick)
            m_akcja(o);
        return false;
    }

private:
    std::function<void(QObject*)> m_akcja;
};

// Reads the rights of one station. An id missing from the list gives nullopt rather than a set of
// refused rights, so WyliczPrawaWizyty can tell an unknown station from one without rights.
std::optional<StanowiskoPraw> PrawaStanowiska(int id)
{
    const std::optional<MirStanowisko> st = ListaWszystkichStanowisk.Znajdz(id);
    if (!st)
        return std::nullopt;
    StanowiskoPraw p;
    p.Operator = st->CzyOperatora();
    p.PrawoLab = st->Prawo(2);
    p.PrawoZdjecia = st->Prawo(3);
    p.PrawoRachunek = st->Prawo(5);
    return p;
}

/// Each area of the window names its controls after their role; a control whose area has not been built
/// yet is simply not there.
QList<QObject*> Kontrolki(QObject* okno, const char* nazwa)
{
    // The search goes through all levels below the window and matches the object name exactly.
    // Several controls may share a name and are then treated alike; an empty result simply makes
    // the callers' loops do nothing.
    const QString n = QString::fromLatin1(nazwa);
    QList<QObject*> wynik;
    for (QWidget* w : okno->findChildren<QWidget*>(n))
        wynik << w;
    for (QAction* a : okno->findChildren<QAction*>(n))
        wynik << a;
    return wynik;
}

// QWidget and QAction have no common base with setVisible, hence the two casts. A null pointer or
// an object of another class is passed over.
void UstawWidoczna(QObject* o, bool widoczna)
{
    if (auto* w = qobject_cast<QWidget*>(o))
        w->setVisible(widoczna);
    else if (auto* a = qobject_cast<QAction*>(o))
        a->setVisible(widoczna);
}

// Disabling a widget also disables its children, so naming a container is enough to block what it
// holds.
void UstawDostepna(QObject* o, bool dostepna)
{
    if (auto* w = qobject_cast<QWidget*>(o))
        w->setEnabled(dostepna);
    else if (auto* a = qobject_cast<QAction*>(o))
        a->setEnabled(dostepna);
}

}  // namespace

// Wires the handlers and adds two buttons. The pages and their fields must exist by now, as they
// are used without a test, and a second call would connect everything twice and add the buttons
// again.
void TFormDaneWizyty::PolaczPrawa()
{
    auto* podzial = findChild<QSplitter*>(QStringLiteral("SplitterWizyty"));
    // The signal carries only a position and an index, so the splitter is captured and handed over
    // for AdvSplitter1Moved to resize.
    connect(podzial, &QSplitter::splitterMoved, this, [this, podzial] { AdvSplitter1Moved(podzial); });
    connect(ButtonWybierzJK, &QToolButton::clicked, this, [this] { ButtonWybierzJKClick(ButtonWybierzJK); });
    auto* klik = new PodwojneKlikniecie(this, [this](QObject* o) { ButtonWybierzJKClick(o); });
    AdvEditJK->installEventFilter(klik);
    AdvEditeWusOperacja->installEventFilter(klik);
    connect(SpeedButtonKarta, &QPushButton::clicked, this, [this] { SpeedButtonKartaClick(SpeedButtonKarta); });
    // "< R" sits beside the description's other insert commands.
    if (QLayout* opis = AdvOfficePagerOpis->layout())
        if (auto* rzad = qobject_cast<QHBoxLayout*>(opis->itemAt(0) ? opis->itemAt(0)->layout() : nullptr)) {
            // Reached only when the first item of the page's layout is a horizontal row; with
            // another layout the button is not created. The object name matters, since Kontrolki
            // finds controls by it.
            SpeedButtonWstaRozpoznania = new QToolButton(AdvOfficePagerOpis);
            SpeedButtonWstaRozpoznania->setObjectName(QStringLiteral("SpeedButtonWstaRozpoznania"));
            SpeedButtonWstaRozpoznania->setText(QStringLiteral("< R"));
            SpeedButtonWstaRozpoznania->setToolTip(QStringLiteral("Wstaw rozpoznania do opisu"));
            rzad->insertWidget(1, SpeedButtonWstaRozpoznania);
            connect(SpeedButtonWstaRozpoznania, &QToolButton::clicked, this,
                    [this] { SpeedButtonWstaRozpoznaniaClick(SpeedButtonWstaRozpoznania); });
        }
    // The dictionary of clinical diagnoses sits in the corner above their memo.
    if (auto* siatka = qobject_cast<QGridLayout*>(AdvOfficePageInne->layout())) {
        auto* slownik = new QToolButton(AdvOfficePageInne);
        slownik->setObjectName(QStringLiteral("SpeedButtonRozpoznaniaKliniczne"));
        slownik->setText(QStringLiteral("..."));
        slownik->setToolTip(QStringLiteral("Rozpoznania kliniczne"));
        siatka->addWidget(slownik, 0, 3, Qt::AlignRight);
        connect(slownik, &QToolButton::clicked, this, [this, slownik] { WlasneRozppozania(slownik); });
    }
    // textChanged also comes when code sets the text, so filling the memo while a visit loads
    // marks the visit as changed unless the flag is reset afterwards.
    connect(MemoRozpoznanieWlasne, &QPlainTextEdit::textChanged, this,
            [this] { MemoRozpoznanieWlasneChange(MemoRozpoznanieWlasne); });
}

// A stored visit answers with the station written in its row, any other case with the current
// station. The query must stand on this visit's row; MirDM is tested before the query is touched.
int TFormDaneWizyty::IdStanowiskaWizyty() const
{
    if (!NowaWizyta && IdWizyty != -1 && MirDM && MirDM->ADOQueryWizyty.Active() && !MirDM->ADOQueryWizyty.IsEmpty())
        return MirDM->ADOQueryWizyty.FieldByName(QStringLiteral("idstanowisko")).AsInteger();
    return IdStanowiska;
}

// Combines the read-only state, the station of the visit and the station at work into one set of
// rights and applies it to the controls. It has to run again when any of the three changes.
void TFormDaneWizyty::UstawPrawaStanowiska()
{
    const PrawaWizyty p =
        WyliczPrawaWizyty(TylkoDoOdczytu, PrawaStanowiska(IdStanowiskaWizyty()), PrawaStanowiska(IdStanowiska));
    // Kept in members because later handlers need them: ListViewZabiegiSelectItem, for one, sets
    // its buttons anew at each selection and would otherwise give back what the right refuses.
    MozeDodawacPliki = p.Dokumentacja;
    PrawoLaboratorium = p.Laboratorium;
    PrawoZabiegow = p.Zabiegi;

    for (const char* n : KontrolkiMedyczne()) {
        // A control a read-only visit hides stays hidden whatever the station may see.
        bool widoczna = p.MedyczneWidoczne;
        // Names are compared by content with qstrcmp, because equal literals from two lists need
        // not share an address.
        for (const RegulaOdczytu& r : RegulyTylkoDoOdczytu())
            if (TylkoDoOdczytu && r.Skutek == SkutekOdczytu::Ukryta && qstrcmp(r.Kontrolka, n) == 0)
                widoczna = false;
        for (QObject* o : Kontrolki(this, n))
            UstawWidoczna(o, widoczna);
    }
    // The examination pages of the variant forms: their content goes, the tab of the visit's kind stays.
    for (QWidget* strona : {AdvOfficePageWizyta2, AdvOfficePageGinekolog, AdvOfficePageKosmetyczna})
        for (QWidget* w : strona->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            w->setVisible(p.MedyczneWidoczne);
    for (QObject* o : Kontrolki(this, "SpeedButtonRachunek"))
        UstawWidoczna(o, p.RachunekWidoczny);

    for (const char* n : KontrolkiDokumentacji())
        for (QObject* o : Kontrolki(this, n))
            UstawDostepna(o, p.Dokumentacja);
    for (const char* n : KontrolkiZabiegow())
        for (QObject* o : Kontrolki(this, n))
            UstawDostepna(o, p.Zabiegi);
    // Needs both the setting for the old laboratory tests and the station's right; either one
    // missing hides the button.
    SpeedButtonBadaniaLab->setVisible(Ust.gStareBadaniaLab && p.Laboratorium);
    for (const char* n : KontrolkiEdycji())
        for (QObject* o : Kontrolki(this, n))
            UstawDostepna(o, p.EdycjaRozpoznan);
    // Observations are procedures rows: they need both the editing and the procedures right.
    PrawoEdycjiObserwacji = p.EdycjaRozpoznan && p.Zabiegi;
    for (QObject* o : Kontrolki(this, "ButtonObservationAdd"))
        UstawDostepna(o, PrawoEdycjiObserwacji);
}

void TFormDaneWizyty::WlasneRozppozania(QObject*)
{
    // The memo itself is the target, so text put into it raises textChanged and the visit is
    // marked as changed that way.
    RejestrUslug().wizyty->FormSlownikWybor().WstawZeSlownika(QStringLiteral("BADANIA_ROZP_WLASNE"),
                                                              QStringLiteral("Rozpoznania kliniczne"),
                                                              MemoRozpoznanieWlasne, false);
}

void TFormDaneWizyty::MemoRozpoznanieWlasneChange(QObject*) { UstawZmiany(true); }

void TFormDaneWizyty::ButtonWybierzJKClick(QObject*)
{
    UslugiWizyt* w = RejestrUslug().wizyty;
    uslugi::TFormSlownikWybor& s = w->FormSlownikWybor();
    // The present text is handed over before the dictionary opens, so that it can start from the
    // current choice.
    s.UstawWybrane(QStringList{AdvEditJK->text()});
    s.WstawZeSlownika(QStringLiteral("DANE_WIZYTY"), QStringLiteral("Słownik jednostek kierujących"), AdvEditJK, true);
    const uslugi::WynikSlownika wynik = s.Wynik();
    if (!wynik.Wstawiono)
        return;
    // Replaces the whole field with the chosen name. When nothing was inserted the method has
    // already returned, leaving the text and the change mark alone.
    AdvEditJK->setText(wynik.WybranaNazwa);
    UstawZmiany(true);
}

void TFormDaneWizyty::SpeedButtonKartaClick(QObject*)
{
    if (!SprawdzDane())
        return;
    // The flag is true only around ZapiszDane, which can thus tell this save from an ordinary one.
    // Any exit added between the two assignments has to clear it.
    ZapisZKarty = true;
    ZapiszDane();
    ZapisZKarty = false;
    ZmianaSaldaKArty(SpeedButtonKarta);
}

// Keeps the right panel from being dragged below the width noted in showEvent. Until that width is
// known, or while the panel is at least that wide, the user's setting stands.
void TFormDaneWizyty::AdvSplitter1Moved(QObject* sender)
{
    auto* podzial = qobject_cast<QSplitter*>(sender);
    auto* panel = findChild<QWidget*>(QStringLiteral("PanelWizyty"));
    if (!podzial || !panel || SzerokoscPaneluWizyty <= 0 || panel->width() >= SzerokoscPaneluWizyty)
        return;
    // With a splitter 1000 wide, a handle of 6 and a `prawy` of 400, `razem` is 994 and the panes
    // get 594 and 400. If `prawy` exceeds `razem`, the left pane gets 0 instead of a negative
    // size.
    const int prawy = SzerokoscPaneluPrawego(width(), podzial->handleWidth(), SzerokoscPaneluWizyty);
    const int razem = podzial->width() - podzial->handleWidth();
    // setSizes does not emit splitterMoved, so this correction does not call the handler again.
    podzial->setSizes({qMax(0, razem - prawy), prawy});
}

void TFormDaneWizyty::TimerNasluchTimer(QObject*) {}

void TFormDaneWizyty::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show measures the panel, once the layout has given it a real width. Later
    // shows keep that value, or a narrowed panel would lower its own minimum.
    if (SzerokoscPaneluWizyty <= 0)
        if (auto* panel = findChild<QWidget*>(QStringLiteral("PanelWizyty")))
            SzerokoscPaneluWizyty = panel->width();
}
