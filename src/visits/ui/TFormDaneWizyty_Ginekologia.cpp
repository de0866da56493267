// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The gynaecological and cosmetic examination tabs: their fields, the ultrasound templates, the two
// dictionaries of the cosmetic tab, change marking and wheel scrolling.
#include "visits/ui/TFormDaneWizyty.h"

#include "data/widgets/Kontrolki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "visits/DaneWizyty.h"
#include "visits/TekstyUSG.h"

#include <QtGui/QWheelEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Turns code-built Qt controls into two examination pages and routes what the user does on them
// back to the window. UtworzStronyBadan creates the fields through the small factories below, lays
// them out, then walks KontrolkiStronBadan to connect them, so a field missing from that list is
// not marked as changed. The edit handlers end in AdvEditNazwaChange; choosing an ultrasound kind
// may first replace the description. PolaczKolkoStronBadan must run after the pages are built and
// placed in their scroll areas, because its filter is attached to the combos that exist at that
// moment.
constexpr int kTagGinekologia = -200;
constexpr int kTagKosmetyka = -300;
// Distance of one wheel event in scroll bar units, used in both directions. It does not grow with
// the size of the turn, since the filter looks at the sign of the delta alone.
constexpr int kKrokKolka = 15;

// Gives a new control its object name, class name and tag, and returns the same pointer with its
// own type, so that creation and naming fit in one expression. Ownership stays with the parent
// passed to the control's constructor.
template <class T>
T* Pole(T* w, const char* nazwa, const char* klasa, int tag)
{
    w->setObjectName(QLatin1String(nazwa));
    UstawKlaseVcl(w, QLatin1String(klasa));
    UstawTag(w, tag);
    return w;
}

// The caption is not set here although the class name is that of a labelled edit: the page's
// layout adds a separate label beside the field.
QLineEdit* Edycja(QWidget* rodzic, const char* nazwa, int tag)
{
    return Pole(new QLineEdit(rodzic), nazwa, "TLabeledEdit", tag);
}

// Tab moves on to the next field instead of putting a tab character into the text, so the page can
// be filled from the keyboard. The minimum height is a default that a caller may raise, as
// GIN_USG_OPIS does with 160.
QPlainTextEdit* Notatka(QWidget* rodzic, const char* nazwa, int tag)
{
    auto* m = Pole(new QPlainTextEdit(rodzic), nazwa, "TMemo", tag);
    m->setTabChangesFocus(true);
    m->setMinimumHeight(60);
    return m;
}

// Editable, so a finding outside the list can be typed; NoInsert keeps such text out of the list
// of choices. StrongFocus replaces Qt's default WheelFocus, under which the turn itself would
// focus the combo and KolkoStrony would then let it change the value.
QComboBox* Wybor(QWidget* rodzic, const char* nazwa, int tag, const QStringList& pozycje)
{
    auto* c = Pole(new QComboBox(rodzic), nazwa, "TAdvComboBox", tag);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(pozycje);
    // An unfocused combo lets the wheel scroll the page instead of changing the finding.
    c->setFocusPolicy(Qt::StrongFocus);
    return c;
}

// Entries are made checkable and unchecked here, before the caller connects itemChanged, so
// building the list does not count as an edit. The tag is fixed to the cosmetic page's, unlike in
// the other factories.
QListWidget* ListaZaznaczen(QWidget* rodzic, const char* nazwa, const QStringList& pozycje)
{
    auto* l = Pole(new QListWidget(rodzic), nazwa, "TCheckListBox", kTagKosmetyka);
    for (const QString& p : pozycje) {
        auto* it = new QListWidgetItem(p, l);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    // The list is made tall enough to show its entries without scrolling of its own. With rows of
    // 18, five entries and a frame of 1 this gives 18 * 5 + 2 * 1 + 4 = 96. The height comes from
    // row 0, so the entries must already be there and are taken to be equally tall.
    l->setFixedHeight(l->sizeHintForRow(0) * static_cast<int>(pozycje.size()) + 2 * l->frameWidth() + 4);
    return l;
}

// Puts an empty entry before the given ones. A QComboBox filled from empty selects its first
// entry, so a combo built from this list starts blank and can be set back to blank from the list.
QStringList Pusta(std::initializer_list<const char*> pozycje)
{
    QStringList l{QString()};
    for (const char* p : pozycje)
        l << QString::fromUtf8(p);
    return l;
}

// The same conversion without the leading blank. A combo filled from it starts on its first entry,
// so GIN_BADANIE_TA shows "czysta" until something else is set. The bytes are read as UTF-8 to
// keep the Polish letters.
QStringList Lista(std::initializer_list<const char*> pozycje)
{
    QStringList l;
    for (const char* p : pozycje)
        l << QString::fromUtf8(p);
    return l;
}

// Returns an empty titled box; the caller gives it a layout and adds it to the page's own layout,
// which decides where it stands.
QGroupBox* Panel(QWidget* rodzic, const char* nazwa, const QString& tytul)
{
    auto* g = new QGroupBox(tytul, rodzic);
    g->setObjectName(QLatin1String(nazwa));
    return g;
}

/// Passes wheel turns over a scroll area's page to the window's scrolling, whatever control is under the mouse.
class KolkoStrony : public QObject {
public:
    // The scroll area must already hold its page, and the page its combos: a combo added later
    // gets no filter. The filter object is a child of the area and is destroyed with it.
    static void Zainstaluj(TFormDaneWizyty* okno, QScrollArea* obszar)
    {
        auto* f = new KolkoStrony(okno, obszar);
        // Turns over the bare page, and those a control leaves unaccepted, travel up to the
        // viewport and are caught there. Combos need the filter on themselves, because they would
        // use the turn before it got that far.
        obszar->viewport()->installEventFilter(f);
        for (QComboBox* c : obszar->widget()->findChildren<QComboBox*>())
            c->installEventFilter(f);
    }


    KolkoStrony(TFormDaneWizyty* okno, QScrollArea* obszar) : QObject(obszar), m_okno(okno), m_obszar(obszar) {}

protected:
    // Returning false lets the event go on to its receiver, returning true ends it here. Since the
    // handlers' results are not used, a turn at the top or bottom of the page is consumed too and
    // does not move anything outside the area.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Wheel)
            return false;
        // A focused combo keeps the wheel; an unfocused one is not changed by a turn meant for the page.
        if (auto* c = qobject_cast<QComboBox*>(o); c && c->hasFocus())
            return false;
        // Qt reports a turn towards the user as negative, which moves the page down. A purely
        // horizontal turn gives 0 and scrolls nothing.
        const int dy = static_cast<QWheelEvent*>(e)->angleDelta().y();
        if (dy < 0)
            m_okno->ScrollBoxGinekologMouseWheelDown(m_obszar);
        else if (dy > 0)
            m_okno->ScrollBoxGinekologMouseWheelUp(m_obszar);
        return true;
    }

private:
    TFormDaneWizyty* m_okno;
    QScrollArea* m_obszar;
};

}  // namespace

// Meant to run once, on pages that have no layout yet, since Qt refuses a second layout on the
// same widget. Fields are created first and connected at the end, so the values set while building
// do not mark the visit as changed. The order of creation also gives the default Tab order.
void TFormDaneWizyty::UtworzStronyBadan()
{
    const int g = kTagGinekologia;
    const int k = kTagKosmetyka;
    // Gynaecology.
    {
        QWidget* s = AdvOfficePageGinekolog;
        auto* l = new QVBoxLayout(s);
        AdvPanelWywiad = Panel(s, "AdvPanelWywiad", QStringLiteral("Wywiad"));
        auto* w = new QFormLayout(AdvPanelWywiad);
        GIN_WYWIAD_PZ = Edycja(AdvPanelWywiad, "GIN_WYWIAD_PZ", g);
        GIN_WYWIAD_OM = Edycja(AdvPanelWywiad, "GIN_WYWIAD_OM", g);
        GIN_WYWIAD_PO = Edycja(AdvPanelWywiad, "GIN_WYWIAD_PO", g);
        GIN_WYWIAD_AB = Edycja(AdvPanelWywiad, "GIN_WYWIAD_AB", g);
        GIN_WYWIAD_UC = Edycja(AdvPanelWywiad, "GIN_WYWIAD_UC", g);
        GIN_WYWIAD_CH = Edycja(AdvPanelWywiad, "GIN_WYWIAD_CH", g);
        w->addRow(QStringLiteral("Powód zgłoszenia"), GIN_WYWIAD_PZ);
        w->addRow(QStringLiteral("OM"), GIN_WYWIAD_OM);
        w->addRow(QStringLiteral("Poronienia"), GIN_WYWIAD_PO);
        w->addRow(QStringLiteral("Porody"), GIN_WYWIAD_AB);
        w->addRow(QStringLiteral("Uczulenia na leki"), GIN_WYWIAD_UC);
        w->addRow(QStringLiteral("Choroby nowotworowe w rodzinie"), GIN_WYWIAD_CH);

        AdvPanelBadaniePrzedmiotowe = Panel(s, "AdvPanelBadaniePrzedmiotowe", QStringLiteral("Badanie przedmiotowe"));
        auto* b = new QFormLayout(AdvPanelBadaniePrzedmiotowe);
        GIN_BADANIE_TA = Wybor(AdvPanelBadaniePrzedmiotowe, "GIN_BADANIE_TA", g, Lista({"czysta", "z ektopią"}));
        GIN_BADANIE_WY = Wybor(AdvPanelBadaniePrzedmiotowe, "GIN_BADANIE_WY", g, Lista({"typowa", "patologiczna"}));
        GIN_BADANIE_MA = Notatka(AdvPanelBadaniePrzedmiotowe, "GIN_BADANIE_MA", g);
        // Set before textChanged is connected below, so the default text does not count as the
        // user's edit.
        GIN_BADANIE_MA->setPlainText(DomyslneBadanieMacicy());
        GIN_BADANIE_OP = Wybor(AdvPanelBadaniePrzedmiotowe, "GIN_BADANIE_OP", g, Lista({"niebadalne", "badalne "}));
        b->addRow(QStringLiteral("Tarcza"), GIN_BADANIE_TA);
        b->addRow(QStringLiteral("Wydzielina"), GIN_BADANIE_WY);
        b->addRow(GIN_BADANIE_MA);
        b->addRow(QStringLiteral("Opory patologiczne w rzucie przydatków"), GIN_BADANIE_OP);

        AdvPanelZalecenia = Panel(s, "AdvPanelZalecenia", QStringLiteral("Zalecenia"));
        auto* z = new QGridLayout(AdvPanelZalecenia);
        GIN_ZALECENIA_PR = Edycja(AdvPanelZalecenia, "GIN_ZALECENIA_PR", g);
        GIN_ZALECENIA_WR = Edycja(AdvPanelZalecenia, "GIN_ZALECENIA_WR", g);
        GIN_ZALECENIA_ZWOD = Edycja(AdvPanelZalecenia, "GIN_ZALECENIA_ZWOD", g);
        GIN_ZALECENIA_ZWDO = Edycja(AdvPanelZalecenia, "GIN_ZALECENIA_ZWDO", g);
        GIN_ZALECENIA_WS = Edycja(AdvPanelZalecenia, "GIN_ZALECENIA_WS", g);
        z->addWidget(new QLabel(QStringLiteral("Proszę zgłosić się"), AdvPanelZalecenia), 0, 0);
        // The field spans columns 1 to 3, so it ends level with the row below that holds two
        // fields, from and to, with a label between them.
        z->addWidget(GIN_ZALECENIA_PR, 0, 1, 1, 3);
        z->addWidget(new QLabel(QStringLiteral("Wydano recepty"), AdvPanelZalecenia), 1, 0);
        z->addWidget(GIN_ZALECENIA_WR, 1, 1, 1, 3);
        z->addWidget(new QLabel(QStringLiteral("Wydano zwolnienie od:"), AdvPanelZalecenia), 2, 0);
        z->addWidget(GIN_ZALECENIA_ZWOD, 2, 1);
        z->addWidget(new QLabel(QStringLiteral("do:"), AdvPanelZalecenia), 2, 2);
        z->addWidget(GIN_ZALECENIA_ZWDO, 2, 3);
        z->addWidget(new QLabel(QStringLiteral("Wydano skierowanie"), AdvPanelZalecenia), 3, 0);
        z->addWidget(GIN_ZALECENIA_WS, 3, 1, 1, 3);
        // Equal stretch on columns 1 and 3 makes the two date fields share the spare width, while
        // the label columns keep their natural size.
        z->setColumnStretch(1, 1);
        z->setColumnStretch(3, 1);

        AdvPanelUSG = Panel(s, "AdvPanelUSG", QStringLiteral("USG"));
        auto* u = new QFormLayout(AdvPanelUSG);
        GIN_USG_RB = Wybor(AdvPanelUSG, "GIN_USG_RB", g, mir::wizyta::RodzajeUSG());
        GIN_USG_OPIS = Notatka(AdvPanelUSG, "GIN_USG_OPIS", g);
        GIN_USG_OPIS->setMinimumHeight(160);
        u->addRow(QStringLiteral("Rodzaj badania USG"), GIN_USG_RB);
        u->addRow(GIN_USG_OPIS);
        for (QGroupBox* p : {AdvPanelWywiad, AdvPanelBadaniePrzedmiotowe, AdvPanelZalecenia, AdvPanelUSG})
            l->addWidget(p);
        // The stretch takes the spare height at the bottom, so the panels stay together at the top
        // on a tall window.
        l->addStretch(1);
    }
    // Cosmetics.
    {
        QWidget* s = AdvOfficePageKosmetyczna;
        auto* l = new QVBoxLayout(s);
        auto* roz = Panel(s, "AdvPanelRozpoznanie", QStringLiteral("Rozpoznanie"));
        auto* r = new QGridLayout(roz);
        KOS_ROZ_RC = Wybor(roz, "KOS_ROZ_RC", k, Pusta({"tłusta", "mieszana", "sucha"}));
        KOS_ROZ_WR = Wybor(roz, "KOS_ROZ_WR", k, Pusta({"skłonnośc do alergii", "odwodniona", "naczynka"}));
        KOS_ROZ_KC = Wybor(roz, "KOS_ROZ_KC", k, Pusta({"blada", "prawidłowa", "przebarwienia"}));
        KOS_ROZ_PS = Wybor(roz, "KOS_ROZ_PS", k, Pusta({"z utlenioną keratyną", "rozszerzone", "niewidoczne"}));
        KOS_ROZ_NS = Wybor(roz, "KOS_ROZ_NS", k, Pusta({"dobre", "słabe"}));
        KOS_ROZ_NM = Wybor(roz, "KOS_ROZ_NM", k, Pusta({"dobre", "słabe"}));
        KOS_ROZ_KT = Wybor(roz, "KOS_ROZ_KT", k, Pusta({"dobre", "słabe"}));
        KOS_ROZ_ZM = Wybor(roz, "KOS_ROZ_ZM", k, Pusta({"mimiczne wokół oczu", "bruzdy na czole", "głębokie zmarszczki"}));
        KOS_ROZ_TR = Edycja(roz, "KOS_ROZ_TR", k);
        KOS_ROZ_IN = Wybor(roz, "KOS_ROZ_IN", k, Pusta({"zaskórniaki", "cysty", "grudki", "krostki"}));
        KOS_ROZ_MW = Edycja(roz, "KOS_ROZ_MW", k);
        // Next free grid row, shared by the lambda and the direct calls below. In a row of several
        // widgets only the last one advances it, so a widget added after that one would fall into
        // the next row.
        int w = 0;
        auto wiersz = [&](const QString& etykieta, QWidget* pole) {
            r->addWidget(new QLabel(etykieta, roz), w, 0);
            r->addWidget(pole, w++, 1, 1, 3);
        };
        wiersz(QStringLiteral("Rodzaj cery"), KOS_ROZ_RC);
        wiersz(QStringLiteral("Wrażliwość"), KOS_ROZ_WR);
        wiersz(QStringLiteral("Koloryt cery"), KOS_ROZ_KC);
        wiersz(QStringLiteral("Pory skóry"), KOS_ROZ_PS);
        // A heading across all four columns. The four rows above took 0 to 3, so it stands in row
        // 4, the three captions in row 5 and their combos in row 6; "Zmarszczki" goes on from row
        // 7.
        r->addWidget(new QLabel(QStringLiteral("Wiek skóry"), roz), w++, 0, 1, 4);
        r->addWidget(new QLabel(QStringLiteral("Napięcie skóry"), roz), w, 1);
        r->addWidget(new QLabel(QStringLiteral("Napięcie mięśni"), roz), w, 2);
        r->addWidget(new QLabel(QStringLiteral("Kontury twarzy"), roz), w++, 3);
        r->addWidget(KOS_ROZ_NS, w, 1);
        r->addWidget(KOS_ROZ_NM, w, 2);
        r->addWidget(KOS_ROZ_KT, w++, 3);
        wiersz(QStringLiteral("Zmarszczki"), KOS_ROZ_ZM);
        wiersz(QStringLiteral("Trądzik"), KOS_ROZ_TR);
        wiersz(QStringLiteral("Inne"), KOS_ROZ_IN);
        wiersz(QStringLiteral("Miejsce występowania"), KOS_ROZ_MW);
        for (int c = 1; c <= 3; ++c)
            r->setColumnStretch(c, 1);

        auto* ano = Panel(s, "AdvPanelAnomalia", QStringLiteral("Anomalia"));
        auto* a = new QFormLayout(ano);
        KOS_ANO_RB = Edycja(ano, "KOS_ANO_RB", k);
        KOS_ANO_ZM = Edycja(ano, "KOS_ANO_ZM", k);
        KOS_ANO_UD = Edycja(ano, "KOS_ANO_UD", k);
        a->addRow(QStringLiteral("Rodzaj bliznowacenia"), KOS_ANO_RB);
        a->addRow(QStringLiteral("Znamiona"), KOS_ANO_ZM);
        a->addRow(QStringLiteral("Uwagi dodatkowe"), KOS_ANO_UD);

        auto* pod = Panel(s, "AdvPanelPodsumowanie", QStringLiteral("Podsumowanie"));
        auto* p = new QGridLayout(pod);
        KOSM_DZ = Notatka(pod, "KOSM_DZ", k);
        KOSM_ZK = Notatka(pod, "KOSM_ZK", k);
        SpeedButton13 = new QToolButton(pod);
        SpeedButton13->setObjectName(QStringLiteral("SpeedButton13"));
        SpeedButton13->setText(QStringLiteral("..."));
        SpeedButton13->setToolTip(QStringLiteral("Domowe zabiegi pielęgnacyjne"));
        SpeedButton16 = new QToolButton(pod);
        SpeedButton16->setObjectName(QStringLiteral("SpeedButton16"));
        SpeedButton16->setText(QStringLiteral("..."));
        SpeedButton16->setToolTip(QStringLiteral("Zakupione kosmetyki"));
        p->addWidget(new QLabel(QStringLiteral("Domowe zabiegi"), pod), 0, 0);
        p->addWidget(SpeedButton13, 0, 1, Qt::AlignRight);
        p->addWidget(KOSM_DZ, 1, 0, 1, 2);
        p->addWidget(new QLabel(QStringLiteral("Zakupione kosmetyki"), pod), 2, 0);
        p->addWidget(SpeedButton16, 2, 1, Qt::AlignRight);
        p->addWidget(KOSM_ZK, 3, 0, 1, 2);
        // The button is handed over as the sender, in the form the handlers share, though this
        // handler does not use it.
        connect(SpeedButton13, &QToolButton::clicked, this, [this] { SpeedButton13Click(SpeedButton13); });
        connect(SpeedButton16, &QToolButton::clicked, this, [this] { SpeedButton16Click(SpeedButton16); });

        auto* zab = Panel(s, "AdvPanelZabiegi", QStringLiteral("Zabiegi"));
        auto* zl = new QGridLayout(zab);
        KOS_ZAB_TWARZ_L = ListaZaznaczen(zab, "KOS_ZAB_TWARZ_L",
                                         Lista({"Nawilżający", "Odżywczy", "Rozświetlający", "Liftingujący",
                                                "Dla c. wrażliwej", "Czyszczenie", "Do skóry naczynkowej", "Ujędrniający"}));
        KOS_ZAB_TWARZ_O = ListaZaznaczen(zab, "KOS_ZAB_TWARZ_O",
                                         Lista({"Ylang Ylang", "Iris", "Neroli", "Rose D'Orient", "Angelique"}));
        KOS_ZAB_TWARZ_M = ListaZaznaczen(zab, "KOS_ZAB_TWARZ_M",
                                         Lista({"Oczyszczająca", "Ziołowa z glinką", "Regenerująca",
                                                "Przeciwzmarszczkowa", "Nawilżająca"}));
        KOS_ZAB_CIALO = ListaZaznaczen(zab, "KOS_ZAB_CIALO",
                                       Lista({"Nawilżający", "Anty-celulitowy", "Modelujący", "Peeling owocowy"}));
        KOS_ZAB_KWASY = ListaZaznaczen(zab, "KOS_ZAB_KWASY", Lista({"TCA", "Salicylowy", "Migdałowy", "Glikolowy"}));
        KOS_ZAB_KWASY_D = ListaZaznaczen(zab, "KOS_ZAB_KWASY_D",
                                         Lista({"peeling kaw.", "mikro", "ampułki", "serum", "maska"}));
        KOS_ZAB_INNE = ListaZaznaczen(zab, "KOS_ZAB_INNE",
                                      Lista({"Mikrodermabrazja", "Endermologia - twarz", "Endermologia - ciało",
                                             "Mezoterapia bezigłowa", "Radiofrekwencja"}));
        // The order of this table sets the place of each list in the grid; moving an entry moves
        // its caption and list together.
        const std::pair<QListWidget*, const char*> listy[] = {
            {KOS_ZAB_TWARZ_L, "Zabiegi na twarz"}, {KOS_ZAB_TWARZ_O, "Olejek"}, {KOS_ZAB_TWARZ_M, "Maska"},
            {KOS_ZAB_CIALO, "Zabiegi na ciało"},   {KOS_ZAB_KWASY, "Kwasy"},    {KOS_ZAB_KWASY_D, "Dodatki do zabiegu"},
            {KOS_ZAB_INNE, "Inne"}};
        int i = 0;
        for (auto [lista, etykieta] : listy) {
            // Four lists to a row, each taking two grid rows, one for the caption and one for the
            // list. Entry 5, "Dodatki do zabiegu", gets column 5 % 4 = 1 and rzad (5 / 4) * 2 = 2,
            // so its caption is in row 2 and its list in row 3.
            const int kolumna = i % 4, rzad = (i / 4) * 2;
            zl->addWidget(new QLabel(QString::fromUtf8(etykieta), zab), rzad, kolumna);
            zl->addWidget(lista, rzad + 1, kolumna, Qt::AlignTop);
            // The check lists are connected here because the loop over KontrolkiStronBadan below
            // has no branch for them. itemChanged also fires when code sets a check state, not
            // just on a click.
            connect(lista, &QListWidget::itemChanged, this, [this, lista] { KOS_ZAB_TWARZ_LClickCheck(lista); });
            ++i;
        }

        auto* wyw = Panel(s, "AdvPanelWywiadKosmetyczny", QStringLiteral("Wywiad"));
        auto* ww = new QFormLayout(wyw);
        KOS_WYW_OS = Edycja(wyw, "KOS_WYW_OS", k);
        KOS_WYW_CH = Edycja(wyw, "KOS_WYW_CH", k);
        KOS_WYW_UL = Edycja(wyw, "KOS_WYW_UL", k);
        ww->addRow(QStringLiteral("Ogólny stan zdrowia"), KOS_WYW_OS);
        ww->addRow(QStringLiteral("Choroby"), KOS_WYW_CH);
        ww->addRow(QStringLiteral("Używane leki"), KOS_WYW_UL);

        auto* pie = Panel(s, "AdvPanelPielegnacja", QStringLiteral("Dotychczasowa pielęgnacja"));
        auto* pp = new QFormLayout(pie);
        KOS_PIE_ZT = Wybor(pie, "KOS_PIE_ZT", k, Pusta({"mydło", "żel", "mleczko", "tonic"}));
        KOS_PIE_PI = Wybor(pie, "KOS_PIE_PI", k, Pusta({"serum", "krem D", "krem N", "olejek", "fluid"}));
        pp->addRow(QStringLiteral("Zmywanie twarzy"), KOS_PIE_ZT);
        pp->addRow(QStringLiteral("Pielęgnacja"), KOS_PIE_PI);
        for (QGroupBox* panel : {roz, ano, pod, zab, wyw, pie})
            l->addWidget(panel);
        l->addStretch(1);
    }

    // Change marking. A visit's loading ends by clearing the mark, so only the user's changes remain.
    for (QWidget* w : KontrolkiStronBadan()) {
        // textEdited is sent for the user's typing and not for setText, so filling the field from
        // code leaves the mark alone. QPlainTextEdit has no such signal; its textChanged fires for
        // text set by code as well, which is why the mark must be cleared after loading.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            connect(e, &QLineEdit::textEdited, this, [this, e] { GIN_WYWIAD_PZChange(e); });
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            connect(m, &QPlainTextEdit::textChanged, this, [this, m] { GIN_WYWIAD_PZChange(m); });
        else if (auto* c = qobject_cast<QComboBox*>(w); c && c != GIN_USG_RB) {
            // Two signals are needed: activated reports a choice from the list, textEdited typing
            // in the edit line. Neither is sent when code sets the value.
            connect(c, &QComboBox::activated, this, [this, c] { GIN_BADANIE_TAChange(c); });
            connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, c] { GIN_BADANIE_TAChange(c); });
        }
    }
    // Kept out of the loop above because this combo has a handler of its own, which may also
    // replace the description.
    connect(GIN_USG_RB, &QComboBox::activated, this, [this] { GIN_USG_RBChange(GIN_USG_RB); });
    connect(GIN_USG_RB->lineEdit(), &QLineEdit::textEdited, this, [this] { GIN_USG_RBChange(GIN_USG_RB); });
}

// An area that is not found by its object name is skipped. Run it after UtworzStronyBadan, once
// the pages sit in their scroll areas.
void TFormDaneWizyty::PolaczKolkoStronBadan()
{
    for (const char* nazwa : {"ScrollBoxGinekolog", "ScrollBoxKosmetyka", "ScrollBoxWizyta2"})
        if (auto* s = findChild<QScrollArea*>(QLatin1String(nazwa)))
            KolkoStrony::Zainstaluj(this, s);
}

// Holds the entry fields of both pages, check lists included, but not the two dictionary buttons.
// The pointers are valid only after UtworzStronyBadan has run. A new field belongs here as well,
// or the loop that connects change marking will pass it by.
QList<QWidget*> TFormDaneWizyty::KontrolkiStronBadan() const
{
    return {GIN_WYWIAD_PZ,   GIN_WYWIAD_OM,   GIN_WYWIAD_PO,    GIN_WYWIAD_AB,      GIN_WYWIAD_UC,
            GIN_WYWIAD_CH,   GIN_BADANIE_TA,  GIN_BADANIE_WY,   GIN_BADANIE_MA,     GIN_BADANIE_OP,
            GIN_ZALECENIA_PR, GIN_ZALECENIA_WR, GIN_ZALECENIA_ZWOD, GIN_ZALECENIA_ZWDO, GIN_ZALECENIA_WS,
            GIN_USG_RB,      GIN_USG_OPIS,    KOS_ROZ_RC,       KOS_ROZ_WR,         KOS_ROZ_KC,
            KOS_ROZ_PS,      KOS_ROZ_NS,      KOS_ROZ_NM,       KOS_ROZ_KT,         KOS_ROZ_ZM,
            KOS_ROZ_TR,      KOS_ROZ_IN,      KOS_ROZ_MW,       KOS_ANO_RB,         KOS_ANO_ZM,
            KOS_ANO_UD,      KOSM_DZ,         KOSM_ZK,          KOS_ZAB_TWARZ_L,    KOS_ZAB_TWARZ_O,
            KOS_ZAB_TWARZ_M, KOS_ZAB_CIALO,   KOS_ZAB_KWASY,    KOS_ZAB_KWASY_D,    KOS_ZAB_INNE,
            KOS_WYW_OS,      KOS_WYW_CH,      KOS_WYW_UL,       KOS_PIE_ZT,         KOS_PIE_PI};
}

// Runs on a choice from the list and on each typed change of the kind. A kind without a template
// text ends it at once, before any question, and leaves the description as it is. Answering no to
// the question also keeps the description.
void TFormDaneWizyty::GIN_USG_RBChange(QObject*)
{
    const QString tekst = mir::wizyta::TekstUSG(GIN_USG_RB->currentText());
    if (tekst.isEmpty())
        return;
    // A description the user typed is not lost to a slip of the list without being asked.
    if (!mir::wizyta::OpisUSGDoZastapienia(TekstMemo(GIN_USG_OPIS))
        && !K().ZapytajTak(QString(), QStringLiteral("Zastąpić wpisany opis badania USG tekstem wzorcowym?")))
        return;
    // Replacing the memo's text sends its textChanged, so the description is marked through its
    // own connection; the next call reports the combo.
    UstawTekstMemo(GIN_USG_OPIS, tekst);
    AdvEditNazwaChange(GIN_USG_RB);
    // The cursor goes to the description so the template can be completed straight away, but only
    // where the field can take the focus.
    if (GIN_USG_OPIS->isVisible() && GIN_USG_OPIS->isEnabled())
        GIN_USG_OPIS->setFocus();
}

// Shared by the line edits and the memos of both pages; the sender passed on is the control that
// was edited.
void TFormDaneWizyty::GIN_WYWIAD_PZChange(QObject* sender) { AdvEditNazwaChange(sender); }

void TFormDaneWizyty::GIN_BADANIE_TAChange(QObject* sender) { AdvEditNazwaChange(sender); }

// Receives the list whose entry changed, not the entry; one handler serves all the check lists of
// the cosmetic page.
void TFormDaneWizyty::KOS_ZAB_TWARZ_LClickCheck(QObject* sender)
{
    AdvEditNazwaChange(sender);
}

// KOSM_DZ is handed over as the target of the insertion. Nothing is marked here: text that lands
// in the memo is reported by its textChanged. The visits service must be registered before the
// button is used.
void TFormDaneWizyty::SpeedButton13Click(QObject*)
{
    RejestrUslug().wizyty->FormSlownikWybor().WstawZeSlownika(QStringLiteral("SL_KOSM_ZBIEGI_DOMOWE"),
                                                              QStringLiteral("Domowe zabiegi pielęgnacyjne"), KOSM_DZ,
                                                              false);
}

// Works as SpeedButton13Click does, with the other dictionary and KOSM_ZK as the target.
void TFormDaneWizyty::SpeedButton16Click(QObject*)
{
    RejestrUslug().wizyty->FormSlownikWybor().WstawZeSlownika(QStringLiteral("SL_KOSM_KOSEMTYKI"),
                                                              QStringLiteral("Zakupione kosmetyki"), KOSM_ZK, false);
}

// Returns whether the page really moved; a sender that is not a scroll area gives false.
bool TFormDaneWizyty::ScrollBoxGinekologMouseWheelDown(QObject* sender)
{
    auto* s = qobject_cast<QScrollArea*>(sender);
    if (!s)
        return false;
    QScrollBar* p = s->verticalScrollBar();
    const int przed = p->value();
    // The scroll bar limits the value to its range, so no check is needed here. With a maximum of
    // 110, a position of 100 goes to 110 and returns true; the next call stays at 110 and returns
    // false.
    p->setValue(przed + kKrokKolka);
    return p->value() != przed;
}

bool TFormDaneWizyty::ScrollBoxGinekologMouseWheelUp(QObject* sender)
{
    auto* s = qobject_cast<QScrollArea*>(sender);
    if (!s)
        return false;
    QScrollBar* p = s->verticalScrollBar();
    const int przed = p->value();
    // Near the top the step is cut short: from 10 the result would be -5, so 0 is set. A call at 0
    // changes nothing and returns false.
    p->setValue(std::max(0, przed - kKrokKolka));
    return p->value() != przed;
}
