// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "visits/ui/TFormDaneWizyty.h"

#include "data/widgets/EtykietaHtml.h"
#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/db/RegulaZapisu.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/raport/RaportFormKontrolki.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWiadomosci.h"
#include "patients/DanePacjenta.h"
#include "patients/UkladSekcji.h"
#include "print/TFormCreateWydruk.h"
#include "shell/Globalne.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"
#include "shell/UstawieniaZM.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QAction>
#include <QtGui/QIntValidator>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

// These tags are the form kind times -100, so kinds 2, 3 and 4 give -200, -300 and -400.
// WczytajWizyte and OpisFormularza compute the tag that way instead of using the constants, so
// both must stay in step.
constexpr int kTagGinekologia = -200;
constexpr int kTagKosmetyka = -300;
constexpr int kTagBadanie = -400;
constexpr int kNajmniejszaWysokoscOpisu = 90;
const QString kFormType = QStringLiteral("FORM_TYPE");

// A save refused because of another station says only that, with the fields and their values now; any
// other failure asks to check the form.
QString TekstBleduZapisuWizyty(const std::exception& e)
{
    // For these two exceptions the advice to check the form would mislead, since nothing the user
    // typed is at fault; their own text is shown alone.
    if (dynamic_cast<const mir::KonfliktZapisu*>(&e) || dynamic_cast<const mir::WierszUsuniety*>(&e))
        return QString::fromStdString(e.what());
    return QStringLiteral("Wystąpił błąd w zapisie danych.\nSprawdź poprawności danych na formularzu i ponownie "
                          "wykonaj funkcję.\r\n\r\nBłąd:\r\n")
           + QString::fromStdString(e.what());
}

bool PacjentIstnieje(mir::DbConnection& c, int idKarty)
{
    // The ok flag keeps a failed query apart from a missing card. A failure throws, so a database
    // error is not told to the user as a deleted patient.
    bool ok = false;
    const QVariant w = c.Scalar(QStringLiteral("SELECT 1 FROM kartoteka WHERE IDKARTY = ?"), {idKarty}, &ok);
    if (!ok)
        throw mir::DbError(c.LastError());
    return w.isValid() && !w.isNull();
}

// Returns the same pointer with its type, so a control is created, named and assigned in one
// expression. The names are more than labels: UstawTylkoDoOdczytu finds controls by them and
// OpisFormularza matches them with the items of a stored form. The name is copied, so a temporary
// string may be passed.
template <class T>
T* Nazwany(T* w, const char* nazwa)
{
    w->setObjectName(QLatin1String(nazwa));
    return w;
}

// Tag 0 means that no tag is set. A control belonging to an examination form needs its page's tag,
// because OpisFormularza uses it to tell which controls are on the page.
QPlainTextEdit* Memo(QWidget* rodzic, const char* nazwa, int tag = 0)
{
    auto* m = Nazwany(new QPlainTextEdit(rodzic), nazwa);
    UstawKlaseVcl(m, QStringLiteral("TMemo"));
    if (tag)
        UstawTag(m, tag);
    // Tab moves to the next field instead of typing a tab character into the text.
    m->setTabChangesFocus(true);
    // The pages share one pager, whose height the tallest page's minimum would otherwise decide.
    m->setMinimumHeight(24);
    return m;
}

QLineEdit* Pole(QWidget* rodzic, const char* nazwa)
{
    auto* e = Nazwany(new QLineEdit(rodzic), nazwa);
    UstawKlaseVcl(e, QStringLiteral("TAdvEdit"));
    return e;
}

QPushButton* Przycisk(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    return Nazwany(new QPushButton(tekst, rodzic), nazwa);
}

QToolButton* Szybki(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    auto* b = Nazwany(new QToolButton(rodzic), nazwa);
    b->setText(tekst);
    return b;
}

QComboBox* Lista(QWidget* rodzic, const char* nazwa, const QStringList& pozycje, bool edytowalna)
{
    auto* c = Nazwany(new QComboBox(rodzic), nazwa);
    c->addItems(pozycje);
    c->setEditable(edytowalna);
    // Without NoInsert, pressing Enter in an editable list would add the typed text to its items.
    if (edytowalna)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

/// An editable combo's text, or the chosen item's text of a fixed one.
void UstawTekstListy(QComboBox* c, const QString& tekst)
{
    if (c->isEditable()) {
        // The index is set first because selecting an item replaces the edit text. A text outside
        // the list gives index -1 and is still shown, so a stored value unknown to the list
        // survives being opened and saved.
        const int i = c->findText(tekst);
        c->setCurrentIndex(i);
        c->setEditText(tekst);
    } else {
        // A fixed list cannot show a text it does not hold: an unknown one leaves nothing
        // selected.
        c->setCurrentIndex(c->findText(tekst));
    }
}

void UstawIndeksListy(QComboBox* c, int indeks)
{
    // An index outside the list shows no selection: with 3 items, index 5 becomes -1.
    // DaneZKontrolek then reads -1 too, both for PokazanaWizyta and at the save, so the fallback
    // itself does not look like an edit.
    c->setCurrentIndex(indeks >= 0 && indeks < c->count() ? indeks : -1);
}

/// Whole number of an edit; 0 for an empty or unreadable text.
int LiczbaZPola(const QLineEdit* e)
{
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

double LiczbaRzeczywistaZPola(const QLineEdit* e)
{
    bool ok = false;
    const double n = QString(e->text().trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? n : 0;
}

QGroupBox* Ramka(QWidget* rodzic, const char* nazwa, const QString& tytul)
{
    return Nazwany(new QGroupBox(tytul, rodzic), nazwa);
}


}  // namespace

TFormDaneWizyty::TFormDaneWizyty(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDaneWizyty"));
    setWindowTitle(QStringLiteral("Edycja"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint);
    // Goes first: it creates the window's pages, lists and buttons, and leaves the pages for
    // procedures, observations and sick leaves with just an empty layout.
    UtworzKontrolki();
    PolaczPrawa();
    UtworzStroneProcedur();
    UtworzStroneObserwacji();
    UtworzStroneZwolnien();
    UtworzPrzyciskDanychPacjenta();
    UtworzStroneZdjec();
    UtworzFolderZdjec();
    UtworzNagrania();
    PolaczAktywacje();
    UtworzInneWydruki();
    UtworzWydruki();
    UtworzPrzekazania();
    UtworzUbezpieczenie();
    UtworzStroneDokumentacji();
    UtworzStroneBadanLab();
    UtworzSekcje();
    UtworzZgody();
    UtworzWysylanie();
    DopasujDoEkranu(this, QSize(1200, 820));
}

TFormDaneWizyty::~TFormDaneWizyty() = default;

// The target of messages is looked up at each call, so a change of Komunikaty takes effect at
// once.
mir::PytaniaIKomunikaty& TFormDaneWizyty::K() { return mir::KomunikatyLubOkienne(Komunikaty); }

void TFormDaneWizyty::UtworzKontrolki()
{
    // The window is one column: the patient's header, a scrolling body and the row of buttons. The
    // body is a horizontal splitter with the visit on the left and the patient's sections on the
    // right. Qt's parents own the widgets, and the members are just pointers to them.
    auto* glowny = new QVBoxLayout(this);
    glowny->setContentsMargins(6, 6, 6, 6);
    HTMLabelDanePacjenta = Nazwany(new QLabel(this), "HTMLabelDanePacjenta");
    HTMLabelDanePacjenta->setTextFormat(Qt::RichText);
    HTMLabelDanePacjenta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    glowny->addWidget(HTMLabelDanePacjenta);

    // On a low screen the body scrolls, so that the caption, the header and the buttons stay in view.
    auto* przewijanie = Nazwany(new QScrollArea(this), "ScrollBoxWizyty");
    przewijanie->setWidgetResizable(true);
    przewijanie->setFrameShape(QFrame::NoFrame);
    auto* podzial = Nazwany(new QSplitter(Qt::Horizontal), "SplitterWizyty");
    przewijanie->setWidget(podzial);
    glowny->addWidget(przewijanie, 1);

    // Left: the visit.
    auto* wizyta = Nazwany(new QWidget(podzial), "PanelWizyty");
    auto* lw = new QVBoxLayout(wizyta);
    lw->setContentsMargins(0, 0, 0, 0);
    auto* pola = new QGridLayout;
    AdvEditNazwa = Pole(wizyta, "AdvEditNazwa");
    Button2 = Szybki(wizyta, "Button2", QStringLiteral("..."));
    DateTimePicker1 = Nazwany(new QDateEdit(wizyta), "DateTimePicker1");
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    CheckBoxZabieg = Nazwany(new QCheckBox(QStringLiteral("Zabieg"), wizyta), "CheckBoxZabieg");
    AdvEditKoszt = Pole(wizyta, "AdvEditKoszt");
    // Whole numbers only, as LiczbaZPola reads the cost back with toInt and would turn "12,50"
    // into 0.
    AdvEditKoszt->setValidator(new QIntValidator(AdvEditKoszt));
    AdvEditLiczbaPunktow = Pole(wizyta, "AdvEditLiczbaPunktow");
    UstawTag(AdvEditLiczbaPunktow, 2);
    // Allows a minus sign, up to nine digits and up to four decimals after a comma or a point, so
    // "12,5" passes and "1.23456" does not. Nine digits also keep the whole part within an int,
    // which the loyalty points are truncated to.
    AdvEditLiczbaPunktow->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,9}([.,]\\d{0,4})?")), AdvEditLiczbaPunktow));
    AdvEditStawkaVat = Pole(wizyta, "AdvEditStawkaVat");
    AdvEditKodProcedury = Pole(wizyta, "AdvEditKodProcedury");
    AdvEditJK = Pole(wizyta, "AdvEditJK");
    ButtonWybierzJK = Szybki(wizyta, "ButtonWybierzJK", QStringLiteral("..."));
    _AdvEditRozpoznania = Pole(wizyta, "_AdvEditRozpoznania");
    _AdvEditRozpoznania->setReadOnly(true);
    auto etykieta = [wizyta](const QString& t) { return new QLabel(t, wizyta); };
    auto* nazwa = new QHBoxLayout;
    nazwa->addWidget(AdvEditNazwa, 1);
    nazwa->addWidget(Button2);
    pola->addWidget(etykieta(QStringLiteral("Nazwa wizyty:")), 0, 0);
    pola->addLayout(nazwa, 0, 1, 1, 3);
    pola->addWidget(etykieta(QStringLiteral("Data wizyty:")), 0, 4);
    pola->addWidget(DateTimePicker1, 0, 5);
    pola->addWidget(CheckBoxZabieg, 0, 6);
    pola->addWidget(etykieta(QStringLiteral("Koszt [zł]:")), 1, 0);
    pola->addWidget(AdvEditKoszt, 1, 1);
    pola->addWidget(etykieta(QStringLiteral("Punkty:")), 1, 2);
    pola->addWidget(AdvEditLiczbaPunktow, 1, 3);
    pola->addWidget(etykieta(QStringLiteral("Stawka VAT:")), 1, 4);
    pola->addWidget(AdvEditStawkaVat, 1, 5);
    SpeedButtonFakturaWWW = Przycisk(wizyta, "SpeedButtonFakturaWWW", QStringLiteral("Rachunek"));
    // In a dialog a push button is auto-default unless told otherwise, and Enter pressed in a
    // field could then click it.
    SpeedButtonFakturaWWW->setAutoDefault(false);
    SpeedButtonFakturaWWW->setToolTip(QStringLiteral("Wystaw fakturę w serwisie online"));
    connect(SpeedButtonFakturaWWW, &QPushButton::clicked, this, [] { OtworzStroneFaktur(); });
    pola->addWidget(SpeedButtonFakturaWWW, 1, 6);
    pola->addWidget(etykieta(QStringLiteral("Kod procedury:")), 2, 0);
    pola->addWidget(AdvEditKodProcedury, 2, 1);
    auto* jk = new QHBoxLayout;
    jk->addWidget(AdvEditJK, 1);
    jk->addWidget(ButtonWybierzJK);
    pola->addWidget(etykieta(QStringLiteral("Jednostka kierująca:")), 2, 2);
    pola->addLayout(jk, 2, 3, 1, 4);
    pola->addWidget(etykieta(QStringLiteral("Rozpoznania:")), 3, 0);
    pola->addWidget(_AdvEditRozpoznania, 3, 1, 1, 6);
    pola->setColumnStretch(1, 1);
    pola->setColumnStretch(3, 1);
    lw->addLayout(pola);

    // The description pages.
    AdvOfficePagerDane = Nazwany(new QTabWidget(wizyta), "AdvOfficePagerDane");
    AdvOfficePagerOpis = Nazwany(new QWidget, "AdvOfficePagerOpis");
    {
        auto* l = new QVBoxLayout(AdvOfficePagerOpis);
        auto* g = new QHBoxLayout;
        g->addWidget(new QLabel(QStringLiteral("Opis wizyty:"), AdvOfficePagerOpis), 1);
        SpeedButtonWstawSkladoweOpisu = Szybki(AdvOfficePagerOpis, "SpeedButtonWstawSkladoweOpisu", QStringLiteral("Wstaw składowe opisu"));
        AdvToolButtonPrzepiszDane = Szybki(AdvOfficePagerOpis, "AdvToolButtonPrzepiszDane", QStringLiteral("Z poprzedniej"));
        g->addWidget(SpeedButtonWstawSkladoweOpisu);
        g->addWidget(AdvToolButtonPrzepiszDane);
        l->addLayout(g);
        MemoOpisWizyty = Memo(AdvOfficePagerOpis, "MemoOpisWizyty");
        l->addWidget(MemoOpisWizyty, 3);
        auto* z = new QHBoxLayout;
        z->addWidget(new QLabel(QStringLiteral("Zalecenia:"), AdvOfficePagerOpis), 1);
        SpeedButton2 = Szybki(AdvOfficePagerOpis, "SpeedButton2", QStringLiteral("Słownik zaleceń"));
        z->addWidget(SpeedButton2);
        l->addLayout(z);
        MemoZalecenia = Memo(AdvOfficePagerOpis, "MemoZalecenia");
        l->addWidget(MemoZalecenia, 2);
        PanelNotatkiPrywatne = Nazwany(new QWidget(AdvOfficePagerOpis), "PanelNotatkiPrywatne");
        auto* n = new QVBoxLayout(PanelNotatkiPrywatne);
        n->setContentsMargins(0, 0, 0, 0);
        HTMLabelNotatki = Nazwany(new QLabel(QStringLiteral("   Notatki prywatne"), PanelNotatkiPrywatne), "HTMLabelNotatki");
        MemonotatkiPriv = Memo(PanelNotatkiPrywatne, "MemonotatkiPriv");
        MemonotatkiPriv->setMaximumHeight(48);
        n->addWidget(HTMLabelNotatki);
        n->addWidget(MemonotatkiPriv);
        l->addWidget(PanelNotatkiPrywatne);
    }
    AdvOfficePageInne = Nazwany(new QWidget, "AdvOfficePageInne");
    {
        auto* l = new QGridLayout(AdvOfficePageInne);
        l->addWidget(new QLabel(QStringLiteral("Rozpoznanie kliniczne:"), AdvOfficePageInne), 0, 0, 1, 4);
        MemoRozpoznanieWlasne = Memo(AdvOfficePageInne, "MemoRozpoznanieWlasne");
        l->addWidget(MemoRozpoznanieWlasne, 1, 0, 1, 4);
        LabelPle1 = Nazwany(new QLabel(AdvOfficePageInne), "LabelPle1");
        LabelPle2 = Nazwany(new QLabel(AdvOfficePageInne), "LabelPle2");
        LabelOpis1 = Nazwany(new QLabel(AdvOfficePageInne), "LabelOpis1");
        LabelOpis2 = Nazwany(new QLabel(AdvOfficePageInne), "LabelOpis2");
        AdvEditPle1 = Pole(AdvOfficePageInne, "AdvEditPle1");
        AdvEditPle2 = Pole(AdvOfficePageInne, "AdvEditPle2");
        AdvEditOpis1 = Pole(AdvOfficePageInne, "AdvEditOpis1");
        AdvEditOpis2 = Pole(AdvOfficePageInne, "AdvEditOpis2");
        // The running grid row, after the label in row 0 and the memo in row 1. The four label and
        // field pairs take rows 2 to 5, which leaves row 6 for the examination number and row 7
        // for its result. The increment sits in the last call of a row, so a control added to a
        // row must come before it.
        int w = 2;
        for (auto [e, p] : {std::pair{LabelPle1, AdvEditPle1}, std::pair{LabelOpis1, AdvEditOpis1},
                            std::pair{LabelPle2, AdvEditPle2}, std::pair{LabelOpis2, AdvEditOpis2}}) {
            e->setBuddy(p);
            l->addWidget(e, w, 0);
            l->addWidget(p, w++, 1, 1, 3);
        }
        AdvEditBadanieNumer = Pole(AdvOfficePageInne, "AdvEditBadanieNumer");
        // At most nine digits: the stored number is a 32-bit integer.
        AdvEditBadanieNumer->setMaxLength(9);
        AdvEditBadanieNumer->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), AdvEditBadanieNumer));
        SpeedButton4 = Szybki(AdvOfficePageInne, "SpeedButton4", QStringLiteral("Generuj numer"));
        AdvEditBadanieWynik = Pole(AdvOfficePageInne, "AdvEditBadanieWynik");
        l->addWidget(new QLabel(QStringLiteral("Numer badania:"), AdvOfficePageInne), w, 0);
        l->addWidget(AdvEditBadanieNumer, w, 1);
        l->addWidget(SpeedButton4, w++, 2);
        l->addWidget(new QLabel(QStringLiteral("Wynik badania:"), AdvOfficePageInne), w, 0);
        l->addWidget(AdvEditBadanieWynik, w++, 1, 1, 3);
        l->setColumnStretch(1, 1);
        // Spare height goes to the memo's row; the single-line fields keep their own height.
        l->setRowStretch(1, 1);
    }
    AdvOfficePageGinekolog = Nazwany(new QWidget, "AdvOfficePageGinekolog");
    AdvOfficePageKosmetyczna = Nazwany(new QWidget, "AdvOfficePageKosmetyczna");
    UtworzStronyBadan();
    AdvOfficePageWizyta2 = Nazwany(new QWidget, "AdvOfficePageWizyta2");
    {
        auto* l = new QGridLayout(AdvOfficePageWizyta2);
        AdvPanel1 = Ramka(AdvOfficePageWizyta2, "AdvPanel1", QStringLiteral("Badanie podmiotowe / skargi chorego /"));
        AdvPanel2 = Ramka(AdvOfficePageWizyta2, "AdvPanel2", QStringLiteral("Badanie przedmiotowe"));
        AdvPanel3 = Ramka(AdvOfficePageWizyta2, "AdvPanel3", QStringLiteral("Badania dodatkowe"));
        AdvPanel4 = Ramka(AdvOfficePageWizyta2, "AdvPanel4", QStringLiteral("Diagnoza / rozpoznania chorobowe /"));
        AdvPanel5 = Ramka(AdvOfficePageWizyta2, "AdvPanel5", QStringLiteral("Zaordynowane leki i zalecenia"));
        AdvPanel6 = Ramka(AdvOfficePageWizyta2, "AdvPanel6", QStringLiteral("Daty następnych wizyt"));
        // Creates one memo per entry, stores it through the pointer to the member and puts it in
        // the frame's form layout. The labels are walked in parallel without an end check, so each
        // call has to give as many labels as memos; an empty label stands for a memo that the
        // frame's title already describes.
        auto wypelnij = [](QGroupBox* g, std::initializer_list<std::pair<QPlainTextEdit**, const char*>> memo,
                           std::initializer_list<const char*> etykiety) {
            auto* f = new QFormLayout(g);
            auto e = etykiety.begin();
            for (auto [m, nazwa] : memo) {
                *m = Memo(g, nazwa, kTagBadanie);
                f->addRow(QString::fromUtf8(*e++), *m);
            }
        };
        wypelnij(AdvPanel1, {{&MemoOpisBadPod, "MemoOpisBadPod"}}, {""});
        wypelnij(AdvPanel2, {{&MemoOpisBadRzed, "MemoOpisBadRzed"}, {&MemoOpisCis, "MemoOpisCis"}},
                 {"", "Ciśnienie tętnicze krwi:"});
        wypelnij(AdvPanel3,
                 {{&MemoOpisBadEKG, "MemoOpisBadEKG"}, {&MemoOpisBadCukier, "MemoOpisBadCukier"},
                  {&MemoOpisBadChole, "MemoOpisBadChole"}, {&MemoOpisBadInne, "MemoOpisBadInne"}},
                 {"EKG:", "Cukier we krwi:", "Cholesterol:", "Inne badania:"});
        wypelnij(AdvPanel4, {{&MemoOpisBadDiagnoza, "MemoOpisBadDiagnoza"}}, {""});
        wypelnij(AdvPanel5, {{&MemoOpisBadLeki, "MemoOpisBadLeki"}, {&MemoOpisBadZalec, "MemoOpisBadZalec"}},
                 {"Leki:", "Zalecenia:"});
        wypelnij(AdvPanel6, {{&MemoOpisBadDataNext, "MemoOpisBadDataNext"}}, {""});
        // These hold short readings, so they are kept low and leave the height to the descriptive
        // fields.
        for (QPlainTextEdit* m : {MemoOpisCis, MemoOpisBadCukier, MemoOpisBadChole})
            m->setMaximumHeight(32);
        auto* bmi = new QHBoxLayout;
        AdvEditBMIWaga = Pole(AdvOfficePageWizyta2, "AdvEditBMIWaga");
        AdvEditBMIWzrost = Pole(AdvOfficePageWizyta2, "AdvEditBMIWzrost");
        SpeedButton14 = Szybki(AdvOfficePageWizyta2, "SpeedButton14", QStringLiteral("BMI"));
        bmi->addWidget(new QLabel(QStringLiteral("Waga [kg]:"), AdvOfficePageWizyta2));
        bmi->addWidget(AdvEditBMIWaga);
        bmi->addWidget(new QLabel(QStringLiteral("Wzrost [cm]:"), AdvOfficePageWizyta2));
        bmi->addWidget(AdvEditBMIWzrost);
        bmi->addWidget(SpeedButton14);
        bmi->addStretch(1);
        l->addWidget(AdvPanel1, 0, 0);
        l->addWidget(AdvPanel2, 0, 1);
        l->addWidget(AdvPanel3, 1, 0);
        l->addWidget(AdvPanel4, 1, 1);
        l->addWidget(AdvPanel5, 2, 0);
        l->addWidget(AdvPanel6, 2, 1);
        l->addLayout(bmi, 3, 0, 1, 2);
    }
    // The pages were created without a parent; adding them to the pager makes it their owner. The
    // pager keeps all five, and WczytajWizyte shows those of the visit's kind.
    AdvOfficePagerDane->addTab(AdvOfficePagerOpis, QStringLiteral("Opis"));
    AdvOfficePagerDane->addTab(AdvOfficePageInne, QStringLiteral("Inne"));
    // The examination forms scroll, so that the tallest of them does not decide the height of every page.
    auto przewijana = [](QWidget* strona, const char* nazwa) {
        // The form page ends up inside a scroll area inside this tab widget, so the pager does not
        // know the page itself. Looking up its tab has to go through IndeksStronyDanych, which
        // climbs the parents.
        auto* zakladka = new QWidget;
        auto* l = new QVBoxLayout(zakladka);
        l->setContentsMargins(0, 0, 0, 0);
        auto* s = Nazwany(new QScrollArea(zakladka), nazwa);
        s->setWidgetResizable(true);
        s->setFrameShape(QFrame::NoFrame);
        s->setWidget(strona);
        l->addWidget(s);
        return zakladka;
    };
    AdvOfficePagerDane->addTab(przewijana(AdvOfficePageGinekolog, "ScrollBoxGinekolog"), QStringLiteral("Badanie ginekologiczne"));
    AdvOfficePagerDane->addTab(przewijana(AdvOfficePageKosmetyczna, "ScrollBoxKosmetyka"), QStringLiteral("Zbieg kosmetyczny"));
    AdvOfficePagerDane->addTab(przewijana(AdvOfficePageWizyta2, "ScrollBoxWizyta2"), QStringLiteral("Badanie/Porada"));
    // The description and the visit's lists share the height through a splitter; the description never
    // shrinks to 90 pixels or less, so its pages stay usable.
    SplitterOpisu = Nazwany(new QSplitter(Qt::Vertical, wizyta), "SplitterOpisu");
    SplitterOpisu->setChildrenCollapsible(false);
    AdvOfficePagerDane->setMinimumHeight(kNajmniejszaWysokoscOpisu + 1);
    SplitterOpisu->addWidget(AdvOfficePagerDane);
    auto* listyWizyty = Nazwany(new QWidget, "PanelListWizyty");
    auto* ll = new QVBoxLayout(listyWizyty);
    ll->setContentsMargins(0, 0, 0, 0);
    SplitterOpisu->addWidget(listyWizyty);
    SplitterOpisu->setStretchFactor(0, 3);
    SplitterOpisu->setStretchFactor(1, 2);
    lw->addWidget(SplitterOpisu, 1);

    // The medical event.
    Panel4 = Ramka(wizyta, "Panel4", QStringLiteral("Zdarzenie medyczne"));
    {
        auto* l = new QGridLayout(Panel4);
        // The last argument makes a list editable. The event type and the NFZ branch are stored as
        // text and may hold values outside the list; the payer and the referral are stored by
        // index and must stay fixed lists.
        ZMTypZdarzenia = Lista(Panel4, "ZMTypZdarzenia", mir::ListaTypowZdarzenZM(), true);
        ZMPlatnik = Lista(Panel4, "ZMPlatnik", Platnicy(), false);
        ZMPlatnikNFZOddzial = Lista(Panel4, "ZMPlatnikNFZOddzial", OddzialyNFZ(), true);
        ZMSkierowanie = Lista(Panel4, "ZMSkierowanie", RodzajeSkierowan(), false);
        ZMSkierowanieOID = Pole(Panel4, "ZMSkierowanieOID");
        ZMSkierowanieNumer = Pole(Panel4, "ZMSkierowanieNumer");
        l->addWidget(new QLabel(QStringLiteral("Typ zdarzenia:"), Panel4), 0, 0);
        l->addWidget(ZMTypZdarzenia, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("Płatnik:"), Panel4), 0, 2);
        l->addWidget(ZMPlatnik, 0, 3);
        l->addWidget(new QLabel(QStringLiteral("Oddział NFZ:"), Panel4), 0, 4);
        l->addWidget(ZMPlatnikNFZOddzial, 0, 5);
        l->addWidget(new QLabel(QStringLiteral("Skierowanie:"), Panel4), 1, 0);
        l->addWidget(ZMSkierowanie, 1, 1);
        l->addWidget(new QLabel(QStringLiteral("OID usługodawcy:"), Panel4), 1, 2);
        l->addWidget(ZMSkierowanieOID, 1, 3);
        l->addWidget(new QLabel(QStringLiteral("Numer:"), Panel4), 1, 4);
        l->addWidget(ZMSkierowanieNumer, 1, 5);
        l->setColumnStretch(1, 1);
        l->setColumnStretch(5, 1);
    }
    ll->addWidget(Panel4);

    // The lists of the visit.
    AdvOfficePagerDolny = Nazwany(new QTabWidget(wizyta), "AdvOfficePagerDolny");
    auto strona = [this](const char* nazwa, const QString& tytul) {
        auto* s = Nazwany(new QWidget, nazwa);
        AdvOfficePagerDolny->addTab(s, tytul);
        return s;
    };
    // Lays out a page with its buttons in a row at the top and returns the page's layout, so that
    // the caller decides what goes below. The calls here add a stretch, which keeps the buttons
    // from drifting to the middle.
    auto rzadPrzyciskow = [](QWidget* s, std::initializer_list<QPushButton*> przyciski) {
        auto* l = new QVBoxLayout(s);
        auto* r = new QHBoxLayout;
        for (QPushButton* p : przyciski)
            r->addWidget(p);
        r->addStretch(1);
        l->addLayout(r);
        return l;
    };
    AdvOfficePageRecepty = strona("AdvOfficePageRecepty", QStringLiteral("Recepty"));
    {
        auto* l = new QVBoxLayout(AdvOfficePageRecepty);
        PageControlListaRecept = Nazwany(new QTabWidget(AdvOfficePageRecepty), "PageControlListaRecept");
        SpeedButton3 = Szybki(PageControlListaRecept, "SpeedButton3",
                              QStringLiteral("Słownik (lub podwójnie kliknij na pole recepty)"));
        PageControlListaRecept->setCornerWidget(SpeedButton3, Qt::TopRightCorner);
        // The arrays are matched by index: each turn creates one memo, stores it in the member and
        // names it. Changing the order of one alone would put a prescription under another one's
        // name.
        QPlainTextEdit** recepty[] = {&MemoRecepta1, &MemoRecepta2, &MemoRecepta3, &MemoRecepta4};
        const char* nazwy[] = {"MemoRecepta1", "MemoRecepta2", "MemoRecepta3", "MemoRecepta4"};
        for (int i = 0; i < 4; ++i) {
            auto* s = new QWidget;
            s->setObjectName(QStringLiteral("TabSheetRecepta%1").arg(i + 1));
            auto* k = new QVBoxLayout(s);
            k->setContentsMargins(2, 2, 2, 2);
            *recepty[i] = Memo(s, nazwy[i]);
            k->addWidget(*recepty[i]);
            PageControlListaRecept->addTab(s, QStringLiteral("Recepta %1").arg(i + 1));
        }
        l->addWidget(PageControlListaRecept, 1);
    }
    AdvOfficePageProcedury = strona("AdvOfficePageProcedury", QStringLiteral("Procedury"));
    // Passing the page to the constructor installs the layout and makes the page its owner, so no
    // variable is needed. It stays empty here.
    new QVBoxLayout(AdvOfficePageProcedury);
    AdvOfficePageRozpoznania = strona("AdvOfficePageRozpoznania", QStringLiteral("Rozpoznania ICD-10"));
    {
        auto* l = new QVBoxLayout(AdvOfficePageRozpoznania);
        ListViewRozpoznania = Nazwany(new QTreeWidget(AdvOfficePageRozpoznania), "ListViewRozpoznania");
        ListViewRozpoznania->setRootIsDecorated(false);
        // KodyRozpoznan reads these columns by number: 0 for the date, 1 for the code, 2 for the
        // name. A column added in front would change what it puts into documents.
        ListViewRozpoznania->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Kod"), QStringLiteral("Nazwa")});
        l->addWidget(ListViewRozpoznania);
    }
    AdvOfficePageObserwacje = strona("AdvOfficePageObserwacje", QStringLiteral("Obserwacje"));
    new QVBoxLayout(AdvOfficePageObserwacje);
    AdvOfficePageZwolnienia = strona("AdvOfficePageZwolnienia", QStringLiteral("Zwolnienia"));
    new QVBoxLayout(AdvOfficePageZwolnienia);
    AdvOfficePageZdjecia = strona("AdvOfficePageZdjecia", QStringLiteral("Zdjęcia"));
    ButtonDodajZdjecie = Przycisk(AdvOfficePageZdjecia, "ButtonDodajZdjecie", QStringLiteral("Dodaj"));
    ButtonWczytajZdjecia = Przycisk(AdvOfficePageZdjecia, "ButtonWczytajZdjecia", QStringLiteral("Wczytaj z folderu"));
    ButtonSkanujZdjecie = Przycisk(AdvOfficePageZdjecia, "ButtonSkanujZdjecie", QStringLiteral("Skanuj"));
    ButtonDodajJakoLink = Przycisk(AdvOfficePageZdjecia, "ButtonDodajJakoLink", QStringLiteral("Dodaj jako link"));
    ButtonStart = Przycisk(AdvOfficePageZdjecia, "ButtonStart", QStringLiteral("Start"));
    ButtonPause = Przycisk(AdvOfficePageZdjecia, "ButtonPause", QStringLiteral("Pause"));
    ButtonStop = Przycisk(AdvOfficePageZdjecia, "ButtonStop", QStringLiteral("Stop"));
    ButtonZmienNazwe = Przycisk(AdvOfficePageZdjecia, "ButtonZmienNazwe", QStringLiteral("Zmień nazwę"));
    ButtonUsunZdjecie = Przycisk(AdvOfficePageZdjecia, "ButtonUsunZdjecie", QStringLiteral("Usuń"));
    ButtonEdytuj = Przycisk(AdvOfficePageZdjecia, "ButtonEdytuj", QStringLiteral("Edytuj"));
    rzadPrzyciskow(AdvOfficePageZdjecia, {ButtonDodajZdjecie, ButtonWczytajZdjecia, ButtonSkanujZdjecie, ButtonDodajJakoLink,
                                          ButtonStart, ButtonPause, ButtonStop, ButtonZmienNazwe, ButtonUsunZdjecie,
                                          ButtonEdytuj})
        ->addStretch(1);
    AdvOfficePageDokumenty = strona("AdvOfficePageDokumenty", QStringLiteral("Dokumentacja zewnętrzna"));
    ButtonSkanujDokument = Przycisk(AdvOfficePageDokumenty, "ButtonSkanujDokument", QStringLiteral("Skanuj..."));
    ButtonDodajDokument = Przycisk(AdvOfficePageDokumenty, "ButtonDodajDokument", QStringLiteral("Dodaj plik..."));
    ButtonOswiezDokZew = Przycisk(AdvOfficePageDokumenty, "ButtonOswiezDokZew", QStringLiteral("Odśwież"));
    SpeedButtonWyslijDokument = Przycisk(AdvOfficePageDokumenty, "SpeedButtonWyslijDokument", QStringLiteral("Wyślij"));
    rzadPrzyciskow(AdvOfficePageDokumenty, {ButtonSkanujDokument, ButtonDodajDokument, ButtonOswiezDokZew,
                                            SpeedButtonWyslijDokument})
        ->addStretch(1);
    AdvOfficePageSkierowania = strona("AdvOfficePageSkierowania", QStringLiteral("Skierowania"));
    ButtonSkierowaniedodaj = Przycisk(AdvOfficePageSkierowania, "ButtonSkierowaniedodaj", QStringLiteral("Dodaj"));
    ButtonskierowanieKopia = Przycisk(AdvOfficePageSkierowania, "ButtonskierowanieKopia", QStringLiteral("Kopia"));
    ButtonSkierowanieUsun = Przycisk(AdvOfficePageSkierowania, "ButtonSkierowanieUsun", QStringLiteral("Usuń"));
    ButtonSkierowaniePodglad = Przycisk(AdvOfficePageSkierowania, "ButtonSkierowaniePodglad", QStringLiteral("Podgląd"));
    rzadPrzyciskow(AdvOfficePageSkierowania, {ButtonSkierowaniedodaj, ButtonskierowanieKopia, ButtonSkierowanieUsun,
                                              ButtonSkierowaniePodglad})
        ->addStretch(1);
    AdvOfficePageBadaniaLab = strona("AdvOfficePageBadaniaLab", QStringLiteral("Badania lab."));
    ButtonBadanieLabZapisz = Przycisk(AdvOfficePageBadaniaLab, "ButtonBadanieLabZapisz", QStringLiteral("Zapisz"));
    rzadPrzyciskow(AdvOfficePageBadaniaLab, {ButtonBadanieLabZapisz})->addStretch(1);
    AdvOfficePageHistoria = strona("AdvOfficePageHistoria", QStringLiteral("Historia wizyt"));
    {
        auto* l = new QVBoxLayout(AdvOfficePageHistoria);
        RichEdit1 = Nazwany(new QTextEdit(AdvOfficePageHistoria), "RichEdit1");
        RichEdit1->setReadOnly(true);
        l->addWidget(RichEdit1);
    }
    ll->addWidget(AdvOfficePagerDolny, 1);

    // Right: the patient's sections.
    PanelPacjent = Nazwany(new QWidget(podzial), "PanelPacjent");
    {
        auto* l = new QVBoxLayout(PanelPacjent);
        l->setContentsMargins(0, 0, 0, 0);
        SpeedButton18 = Szybki(PanelPacjent, "SpeedButton18", QStringLiteral("Pokaż/Ukryj sekcje"));
        PopupMenuSekcje = Nazwany(new QMenu(this), "PopupMenuSekcje");
        // The five arrays run in parallel in the order of UkladSekcji, and UstawUkladSekcji lists
        // the actions in the same order. PrzyjmijWierszPacjenta numbers the sections differently,
        // with Uwagi second, so an index from one must not be used in the other.
        QAction** akcje[] = {&Opis1, &Rozpoznania1, &Przebytechoroby1, &Uczulenianaleki1, &Uwagi1};
        const char* nazwy[] = {"Opis1", "Rozpoznania1", "Przebytechoroby1", "Uczulenianaleki1", "Uwagi1"};
        const QString tytuly[] = {QStringLiteral("Opis pacjenta"), QStringLiteral("Rozpoznania"),
                                  QStringLiteral("Przebyte choroby"), QStringLiteral("Uczulenia na leki"),
                                  QStringLiteral("Uwagi")};
        QPlainTextEdit** sekcje[] = {&MemoOpisPacjenta, &AdvEditPacRozp, &AdvEditPacChoroby, &AdvEditPacLekiUczul,
                                     &MemoUwagi};
        const char* nazwySekcji[] = {"MemoOpisPacjenta", "AdvEditPacRozp", "AdvEditPacChoroby",
                                     "AdvEditPacLekiUczul", "MemoUwagi"};
        auto* g = new QHBoxLayout;
        g->addWidget(new QLabel(QStringLiteral("<b>Dane pacjenta</b>"), PanelPacjent), 1);
        g->addWidget(SpeedButton18);
        l->addLayout(g);
        // UkladSekcji::Liczba has to equal the length of the arrays above. The index is also
        // stored in each menu action and in the panel's name, PanelSekcji0 onwards, which ties an
        // action to its section.
        for (int i = 0; i < UkladSekcji::Liczba; ++i) {
            *akcje[i] = Nazwany(PopupMenuSekcje->addAction(tytuly[i]), nazwy[i]);
            (*akcje[i])->setCheckable(true);
            (*akcje[i])->setChecked(true);
            (*akcje[i])->setData(i);
            auto* panel = Nazwany(new QWidget(PanelPacjent), QByteArray("PanelSekcji" + QByteArray::number(i)).constData());
            panel->setObjectName(QStringLiteral("PanelSekcji%1").arg(i));
            auto* p = new QVBoxLayout(panel);
            p->setContentsMargins(0, 0, 0, 0);
            p->addWidget(new QLabel(tytuly[i] + QLatin1Char(':'), panel));
            *sekcje[i] = Memo(panel, nazwySekcji[i]);
            // Replaces the class name Memo gave the control a moment ago.
            UstawKlaseVcl(*sekcje[i], QStringLiteral("TAdvMemo"));
            p->addWidget(*sekcje[i]);
            // The patient's description gets three shares of the height, each other section one.
            l->addWidget(panel, i == 0 ? 3 : 1);
        }
        connect(SpeedButton18, &QToolButton::clicked, this,
                [this] { PopupMenuSekcje->popup(SpeedButton18->mapToGlobal(QPoint(0, SpeedButton18->height()))); });
        auto* kredyt = new QHBoxLayout;
        AdvEditKredyt = Pole(PanelPacjent, "AdvEditKredyt");
        AdvEditKredyt->setValidator(new QIntValidator(AdvEditKredyt));
        kredyt->addWidget(new QLabel(QStringLiteral("Kredyt:"), PanelPacjent));
        kredyt->addWidget(AdvEditKredyt, 1);
        l->addLayout(kredyt);
        PanelEwus = Nazwany(new QWidget(PanelPacjent), "PanelEwus");
        auto* ewus = new QGridLayout(PanelEwus);
        ewus->setContentsMargins(0, 0, 0, 0);
        AdvEditeWusStatus = Pole(PanelEwus, "AdvEditeWusStatus");
        AdvEditeWusOperacja = Pole(PanelEwus, "AdvEditeWusOperacja");
        AdvEditeWusStatus->setReadOnly(true);
        AdvEditeWusOperacja->setReadOnly(true);
        Button4 = Przycisk(PanelEwus, "Button4", QStringLiteral("Sprawdź"));
        Button4->setAutoDefault(false);
        ewus->addWidget(new QLabel(QStringLiteral("eWUŚ:"), PanelEwus), 0, 0);
        ewus->addWidget(AdvEditeWusStatus, 0, 1);
        ewus->addWidget(Button4, 0, 2);
        ewus->addWidget(new QLabel(QStringLiteral("Operacja:"), PanelEwus), 1, 0);
        ewus->addWidget(AdvEditeWusOperacja, 1, 1, 1, 2);
        l->addWidget(PanelEwus);
    }
    // The visit takes three quarters of any extra width, the patient's side one quarter.
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 1);

    // The buttons.
    auto* dol = new QHBoxLayout;
    SpeedButtonBadaniaLab = Przycisk(this, "SpeedButtonBadaniaLab", QStringLiteral("Badania lab."));
    SpeedButtonKarta = Przycisk(this, "SpeedButtonKarta", QStringLiteral("Karta klienta"));
    ButtonZapisz = Przycisk(this, "ButtonZapisz", QStringLiteral("Zapisz"));
    ButtonZamknij = Przycisk(this, "ButtonZamknij", QStringLiteral("Zamknij"));
    dol->addWidget(SpeedButtonBadaniaLab);
    dol->addWidget(SpeedButtonKarta);
    dol->addStretch(1);
    dol->addWidget(ButtonZapisz);
    dol->addWidget(ButtonZamknij);
    glowny->addLayout(dol);
    for (QPushButton* p : {ButtonZapisz, ButtonZamknij, SpeedButtonBadaniaLab, SpeedButtonKarta})
        p->setAutoDefault(false);
    connect(ButtonZapisz, &QPushButton::clicked, this, [this] { ZapiszDane(); });
    connect(ButtonZamknij, &QPushButton::clicked, this, [this] { ButtonZamknijClick(ButtonZamknij); });

    // The order the variant pages' form texts list their items in.
    m_kontrolkiFormularzy = KontrolkiStronBadan();
    // One list serves the controls of several forms; the tag passed along with it selects the page
    // that is read or filled. The order matters for the text that is written, so a new control
    // goes where its item belongs.
    m_kontrolkiFormularzy << QList<QWidget*>{MemoOpisBadPod, MemoOpisBadRzed, MemoOpisCis, MemoOpisBadEKG,
                             MemoOpisBadCukier, MemoOpisBadChole, MemoOpisBadInne, MemoOpisBadDiagnoza,
                             MemoOpisBadLeki, MemoOpisBadZalec, MemoOpisBadDataNext};
}

// Preparation ------------------------------------------------------------------------------------------

void TFormDaneWizyty::UstawDanePacjenta(const QVariant& notatki, const QVariant& kredyt)
{
    // The raw values are kept beside the converted ones because a save compares the row with
    // exactly what was read, where NULL differs from an empty text or 0. Call this before
    // Przygotuj: WczytajWizyte fills the patient's sections from OpisPacjentaPoczatkowy and
    // KredytPoczatkowy.
    OdczytanyPacjent = {notatki, kredyt};
    OpisPacjentaPoczatkowy = OpisPacjenta = notatki.toString();
    KredytPoczatkowy = Kredyt = kredyt.toInt();
}

// Makes the window ready for one visit: first it resets what an earlier opening left behind, then
// it stores the defaults, then it loads. For a stored visit rodzaj is provisional, since
// WczytajWizyte takes the kind from the visit's own text. ShowModal is a separate step.
void TFormDaneWizyty::Przygotuj(int rodzaj, bool nowa, const QString& nazwa, const QString& opis, int kosztZl,
                                int kosztGr, const QString& kodRozpoznania, const QString& kodProcedury, int punkty,
                                const QString& stawkaVat, const QString& jednostkaKierujaca)
{
    RejestrUslug().wiadomosci->FormSendEmail().UstawKodZalacznikow(0, QString(), false);
    PierwszaAktywacja = true;
    EmailDoPrzygotowania = true;
    ZmienionoDanePacjenta = false;
    Zapisano = false;
    ZapisZKarty = false;
    RodzajFormularza = rodzaj;
    NowaWizyta = nowa;

    SpeedButtonBadaniaLab->setVisible(Ust.gStareBadaniaLab);
    SpeedButtonKarta->setVisible(true);

    NazwaWizyty = nazwa;
    AdvOfficePagerDolny->setTabText(AdvOfficePagerDolny->indexOf(AdvOfficePageZdjecia), Ust.ZdjeciaKartaNazwa);
    // An unnamed visit takes the first entry of the visit types, or stays unnamed when that menu
    // is empty. Where names may come only from the dictionary, none is filled in.
    if (NazwaWizyty.isEmpty() && !WartosciUruchomienia.NazwaWizytyTylkoZeSlownika)
        NazwaWizyty = RodzajeWizyt.Menu.value(0);

    // The values from here to KodRozpoznania are a new visit's starting content; WczytajWizyte
    // does not use them for a stored one. KosztGr goes just to the procedure row, as the visit's
    // own cost field holds whole złoty.
    OpisDomyslny = opis;
    KosztZl = kosztZl;
    KosztGr = kosztGr;
    KodProcedury = kodProcedury;
    LiczbaPunktow = punkty;
    StawkaVat = stawkaVat;
    JednostkaKierujaca = jednostkaKierujaca;
    KodRozpoznania = kodRozpoznania;

    IdGrupyBadanLab = -1;
    ZmianyBadanLab = false;
    ButtonBadanieLabZapisz->setEnabled(false);

    RichEdit1->clear();
    PrzygotujProcedury();

    LabelPle1->setText(TekstZwykly(Ust.NazwaPole1));
    LabelPle2->setText(TekstZwykly(Ust.NazwaPole2));
    LabelOpis1->setText(TekstZwykly(Ust.NazwaOpisPole1));
    LabelOpis2->setText(TekstZwykly(Ust.NazwaOpisPole2));

    WczytajWizyte();
    // Follows the loading, because whatever filling the controls marked as changed is not the
    // user's edit.
    UstawZmiany(false);
    UstawEtykieteHtml(HTMLabelDanePacjenta, NaglowekPacjenta);
}

int TFormDaneWizyty::ShowModal() { return Okna::PokazModalnie(*this); }

int TFormDaneWizyty::IndeksStronyDanych(QWidget* strona) const
{
    // An examination page sits in a scroll area inside its tab, so the search climbs from the page
    // to the ancestor the pager knows. It ends with -1 for a widget outside the pager.
    for (QWidget* w = strona; w; w = w->parentWidget())
        if (const int i = AdvOfficePagerDane->indexOf(w); i >= 0)
            return i;
    return -1;
}

int TFormDaneWizyty::IdPacjenta() const
{
    // The patient is the current row of the patients' query, not a value kept by the window, so
    // the answer follows that query's cursor. No module, a closed query or an empty list gives -1.
    if (!MirDM || !MirDM->ADOQPacjenci.Active() || MirDM->ADOQPacjenci.IsEmpty())
        return -1;
    return MirDM->ADOQPacjenci.FieldByName(QStringLiteral("IDKARTY")).AsInteger();
}

// Loading ----------------------------------------------------------------------------------------------

void TFormDaneWizyty::WczytajWizyte()
{
    // Loading runs in numbered steps whose order matters: the controls are filled first, then the
    // values a later save compares with are taken from them, and only then may a new visit be
    // saved for its template codes. The lists come last, so that they show the rows those codes
    // added.
    const int idPacjenta = IdPacjenta();

    // 1. The patient's visits, in the order the query gives them.
    WizytyPacjenta.clear();
    if (MirDM && MirDM->ADOBazaMirovel.Connected()) {
        try {
            mir::TADOQuery q(&MirDM->ADOBazaMirovel);
            q.SetSQL(QStringLiteral("select IDWIZYTY, DATAWIZYTY, idstanowisko from wizyty where idkartywizyty = :id"));
            q.ParamByName(QStringLiteral("id")) = idPacjenta;
            q.Open();
            for (; !q.Eof(); q.Next()) {
                // Fields are read by position, in the order of the select: id, date, station. A
                // missing date becomes an empty text and the visit is still listed.
                const QDateTime d = q.Fields(1).AsDateTime();
                WizytyPacjenta.append({q.Fields(0).AsInteger(),
                                       d.isValid() ? d.date().toString(QStringLiteral("dd-MM-yyyy")) : QString(),
                                       q.Fields(2).AsInteger()});
            }
        } catch (const std::exception&) {
            // A failed list leaves it empty; nothing is reported.
        }
    }

    // 2.
    MemoOpisWizyty->clear();
    // PokazDane does not touch the weight and the height, so without this the previous visit's
    // figures would stay in the window.
    AdvEditBMIWaga->setText(QStringLiteral("0"));
    AdvEditBMIWzrost->setText(QStringLiteral("0"));

    const bool nowa = NowaWizyta;
    DaneWizyty d;
    // OpisFormularza writes these items back into the saved text; left over from the previous
    // visit, they would end up in this one.
    m_pozycjeOpisu.clear();
    if (nowa) {
        // 3.
        d.Opis = OpisDomyslny;
        d.Koszt = KosztZl;
        d.Data = QDate::currentDate();
        d.Nazwa = NazwaWizyty;
        d.JedKier = JednostkaKierujaca;
        // Without a referring unit from the template, the patient's LekarzProwadzacy is taken.
        // FindField gives null when the query has no such column, and the field then stays empty.
        if (d.JedKier.isEmpty() && idPacjenta != -1)
            if (mir::TField* f = MirDM->ADOQPacjenci.FindField(QStringLiteral("LekarzProwadzacy")))
                d.JedKier = f->AsString();
        d.KodProcedury = KodProcedury;
        d.LiczbaPunktow = LiczbaPunktow;
        d.StawkaVat = StawkaVat;
        d.Zdarzenie.Typ = TypZdarzeniaStanowiska(IdStanowiska);
        // -1 stands for a visit with no stored row; ZapiszDane replaces it with the key after the
        // first save.
        IdWizyty = -1;
        // No points have been posted yet, so the first save posts the full number: 5 entered
        // against 0 here differs and goes to the card.
        PunktyWizyty = 0;
        FormCreateWydruk().IdWizytyDokumentacji = -1;
        PokazDane(d);
        WczytajZdjecia(-1);
    } else {
        // 4. The list was read a while ago: the window starts from the row as it is now.
        if (MirDM && MirDM->ADOQueryWizyty.Active() && !MirDM->ADOQueryWizyty.IsEmpty()) {
            try {
                MirDM->ADOQueryWizyty.OdswiezBiezacy();
            } catch (const std::exception&) {
                // the list row is shown; a save measures against it and says what changed
            }
            d = CzytajWizyte(MirDM->ADOQueryWizyty);
        }
        if (!d.Data.isValid())
            d.Data = QDate::currentDate();
        PokazDane(d);
        // Truncated the same way as in ZapiszDane. A visit loaded with 5.7 points compares as 5
        // with 5, so saving it unchanged posts nothing.
        PunktyWizyty = static_cast<int>(std::trunc(d.LiczbaPunktow));
        // The stored text decides the kind, in place of the one passed to Przygotuj. It has to be
        // known before the pages are shown and before DaneZKontrolek is called, which composes the
        // description according to it.
        RodzajFormularza = RodzajFormularzaOpisu(d.Opis);
        mir::WczytajRaportZTekstu(mir::BiezacyRaport, d.Opis);
        // The window keeps its own copy of the items, because mir::BiezacyRaport is shared and
        // OpisFormularza works in it as well.
        for (const mir::RaportItem& p : mir::BiezacyRaport.Pozycje)
            m_pozycjeOpisu.append({p.Nazwa, p.Wartosc});
        IdWizyty = d.IdWizyty;
        FormCreateWydruk().IdWizytyDokumentacji = IdWizyty;
        SprawdzEwus(nullptr);
        WczytajZdjecia(IdWizyty);
    }

    // 5. The description page of the kind.
    const QList<std::pair<QWidget*, bool>> strony = {
        {AdvOfficePagerOpis, RodzajFormularza == 1}, {AdvOfficePageInne, RodzajFormularza == 1},
        {AdvOfficePageGinekolog, RodzajFormularza == 2}, {AdvOfficePageKosmetyczna, RodzajFormularza == 3},
        {AdvOfficePageWizyta2, RodzajFormularza == 4}};
    // Both pages of kind 1 stay visible while those of the other kinds are hidden. The next loop
    // stops at the first visible one, so kind 1 opens on Opis and not on Inne.
    for (auto [s, widoczna] : strony)
        AdvOfficePagerDane->setTabVisible(IndeksStronyDanych(s), widoczna);
    for (auto [s, widoczna] : strony)
        if (widoczna) {
            AdvOfficePagerDane->setCurrentIndex(IndeksStronyDanych(s));
            break;
        }
    if (RodzajFormularza >= 2 && RodzajFormularza <= 4) {
        // Kind 3 gives -300, the tag of the cosmetic page's controls. The call uses 1 for a new
        // visit and 3 once a stored text has been read into the report; OpisFormularza uses 2
        // before it builds the text.
        const int tag = RodzajFormularza * -100;
        if (nowa) {
            mir::ZapiszKontrolkiFormularza(mir::BiezacyRaport, m_kontrolkiFormularzy, 1, tag);
            // The default wording is set after the call above, which works on the same controls
            // and could overwrite it.
            if (RodzajFormularza == 2)
                GIN_BADANIE_MA->setPlainText(DomyslneBadanieMacicy());
        } else {
            mir::ZapiszKontrolkiFormularza(mir::BiezacyRaport, m_kontrolkiFormularzy, 3, tag);
        }
    }

    // 6. The patient's sections.
    const SekcjePacjenta s = SekcjeZTekstu(OpisPacjentaPoczatkowy);
    UstawTekstMemo(MemoOpisPacjenta, s.Opis);
    UstawTekstMemo(MemoUwagi, s.Uwagi);
    UstawTekstMemo(AdvEditPacChoroby, s.Choroby);
    UstawTekstMemo(AdvEditPacRozp, s.Rozpoznania);
    UstawTekstMemo(AdvEditPacLekiUczul, s.Leki);
    AdvEditKredyt->setText(QString::number(KredytPoczatkowy));
    // What a save measures the user's edits against: the sections as shown, not the stored text's form.
    PokazanyPacjent = SekcjeIKredytZOkna();

    // 7. and 8.
    UstawTylkoDoOdczytu();
    // A new visit is made at the window's station: its caption names it from the first opening.
    setWindowTitle(TytulOknaWizyty(TylkoDoOdczytu, nowa ? IdStanowiska : d.IdStanowiska));

    // 9.
    HTMLabelNotatkiAnchorClick(QStringLiteral("init"));
    // Called directly, since Qt reports no index change when this visit has the same referral kind
    // as the last one shown. It comes before PokazanaWizyta is taken, so whatever it alters in the
    // referral fields does not count as the user's edit.
    ZMSkierowanieChange(nullptr);
    // What a save measures the visit's fields against: a blank date shown as today is no change.
    PokazanaWizyta = DaneZKontrolek();

    // 10. The template's codes of a new visit: the visit is saved first so that the rows carry its id. When
    // it cannot be saved no row is added, but the lists below still show this patient's.
    bool dalej = true;
    if (nowa && !KodProcedury.isEmpty()) {
        // The save can show messages and be refused; dalej then stays false and the diagnosis
        // below is skipped as well. A procedure that could not be added does not stop the
        // diagnosis.
        dalej = SprawdzDane() && ZapiszDane();
        if (dalej && WstawProcedure(NazwaWizyty, KodProcedury, 0, KosztZl, KosztGr, false, QString(), QString()))
            K().Pokaz(QStringLiteral("Dodano procedurę do listy procedur: ") + KodProcedury);
    }
    // Tests the value taken at the start, because a save for the procedure has already cleared
    // NowaWizyta. In that case the save here updates the row instead of inserting a second one.
    if (dalej && nowa && !KodRozpoznania.isEmpty()) {
        dalej = SprawdzDane() && ZapiszDane();
        if (dalej && DodajRozpoznanie(KodRozpoznania, QString(), 1001, QString()))
            K().Pokaz(QStringLiteral("Dodano rozpoznanie do listy rozpoznań: ") + KodRozpoznania);
    }

    // 11.
    UstawPrawaStanowiska();
    WczytajListy(idPacjenta);
    // IdWizyty is by now the stored key if the step above saved the new visit, otherwise still -1.
    WczytajHistorieWizyt(idPacjenta, IdWizyty);
}

void TFormDaneWizyty::PokazDane(const DaneWizyty& d)
{
    // The counterpart of DaneZKontrolek: a field added here has to be read there too, or a save
    // would take it as empty. The diagnoses summary is the exception, shown in a read-only field
    // and not read back.
    UstawTekstMemo(MemoOpisWizyty, d.Opis);
    UstawTekstMemo(MemoZalecenia, d.Zalecenia);
    UstawTekstMemo(MemonotatkiPriv, d.NotatkiPriv);
    QPlainTextEdit* recepty[] = {MemoRecepta1, MemoRecepta2, MemoRecepta3, MemoRecepta4};
    for (int i = 0; i < 4; ++i)
        UstawTekstMemo(recepty[i], d.Recepty[i]);
    AdvEditKoszt->setText(QString::number(d.Koszt));
    DateTimePicker1->setDate(d.Data);
    AdvEditNazwa->setText(d.Nazwa);
    AdvEditJK->setText(d.JedKier);
    _AdvEditRozpoznania->setText(d.Rozpoznanie);
    UstawTekstMemo(MemoRozpoznanieWlasne, d.RozpoznaniaUser);
    AdvEditKodProcedury->setText(d.KodProcedury);
    // Up to 15 significant digits, because the default of 6 would show 1234567.5 as 1.23457e+06
    // and the save would take the rounded value for the visit's.
    AdvEditLiczbaPunktow->setText(QString::number(d.LiczbaPunktow, 'g', 15));
    AdvEditStawkaVat->setText(d.StawkaVat);
    AdvEditeWusStatus->setText(d.EwusStatus);
    AdvEditeWusOperacja->setText(d.EwusOperacja);
    // A visit without a number shows an empty field, not 0. DaneZKontrolek cannot read a number
    // from the empty text and leaves it unset again.
    AdvEditBadanieNumer->setText(d.NumerBadania ? QString::number(*d.NumerBadania) : QString());
    AdvEditBadanieWynik->setText(d.WynikBadania);
    AdvEditPle1->setText(d.Pole1);
    AdvEditPle2->setText(d.Pole2);
    AdvEditOpis1->setText(d.OpisPola1);
    AdvEditOpis2->setText(d.OpisPola2);
    CheckBoxZabieg->setChecked(d.Zabieg);
    UstawTekstListy(ZMTypZdarzenia, d.Zdarzenie.Typ);
    UstawIndeksListy(ZMPlatnik, d.Zdarzenie.Platnik);
    UstawTekstListy(ZMPlatnikNFZOddzial, d.Zdarzenie.OddzialNFZ);
    UstawIndeksListy(ZMSkierowanie, d.Zdarzenie.Skierowanie);
    ZMSkierowanieOID->setText(d.Zdarzenie.OID);
    ZMSkierowanieNumer->setText(d.Zdarzenie.Numer);
}

void TFormDaneWizyty::UstawTylkoDoOdczytu()
{
    const bool ro = TylkoDoOdczytu;
    // The table names the controls and what read-only does to them. Each rule is applied in both
    // directions, so a window that showed a locked visit is unlocked for the next one. A name with
    // no control in the window is passed over.
    for (const RegulaOdczytu& r : RegulyTylkoDoOdczytu()) {
        QWidget* w = findChild<QWidget*>(QLatin1String(r.Kontrolka));
        if (!w)
            continue;
        switch (r.Skutek) {
        case SkutekOdczytu::TylkoOdczyt:
            // Text fields become read-only instead of disabled, so their content can still be
            // selected and copied. A control of any other class is left as it is by this rule.
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->setReadOnly(ro);
            else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
                m->setReadOnly(ro);
            break;
        case SkutekOdczytu::Ukryta:
            w->setVisible(!ro);
            break;
        case SkutekOdczytu::Wylaczona:
            w->setEnabled(!ro);
            break;
        }
    }
    // The cosmetic findings have no rule of their own, yet a read-only visit cannot be saved: changes typed
    // there would be lost silently, so they cannot be made.
    for (const char* n : {"AdvPanelRozpoznanie", "AdvPanelAnomalia", "AdvPanelPodsumowanie", "AdvPanelZabiegi",
                          "AdvPanelWywiadKosmetyczny", "AdvPanelPielegnacja"})
        if (QWidget* w = findChild<QWidget*>(QLatin1String(n)))
            w->setEnabled(!ro);
    // These settings follow the table on purpose: a field can be locked by the program's
    // configuration even when the visit may be edited, and whatever the table set for it is
    // replaced here.
    AdvEditNazwa->setReadOnly(ro || WartosciUruchomienia.NazwaWizytyTylkoZeSlownika);
    AdvEditJK->setReadOnly(ro || !WartosciUruchomienia.EdycjaJednostkiKierujacej);
    ButtonWybierzJK->setVisible(!AdvEditJK->isReadOnly());
    // These start disabled at every loading, whether the visit is read-only or not.
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonskierowanieKopia, ButtonSkierowanieUsun,
                                                      ButtonSkierowaniePodglad, SpeedButtonWyslijDokument,
                                                      ButtonZmienNazwe, ButtonUsunZdjecie, ButtonEdytuj})
        w->setEnabled(false);
    // Adding external documents depends on its own permission, not on TylkoDoOdczytu, so a visit
    // that cannot be edited may still accept files.
    ButtonSkanujDokument->setEnabled(MozeDodawacPliki);
    ButtonDodajDokument->setEnabled(MozeDodawacPliki);
    ButtonOswiezDokZew->setEnabled(true);
}

// Readers for documents ---------------------------------------------------------------------------------

QString TFormDaneWizyty::OpisDoDokumentu(bool doSkierowania) const
{
    // For kinds 2 to 4 the description is an examination form with its controls, and the plain
    // memo is not what the visit shows; a document gets nothing instead. The setting below holds
    // back the text for referrals alone.
    if (RodzajFormularza >= 2 && RodzajFormularza <= 4)
        return {};
    if (doSkierowania && !Ust.PrzenosDoSkierowanOpisBadania)
        return {};
    return TekstMemo(MemoOpisWizyty);
}

QString TFormDaneWizyty::ZaleceniaDoDokumentu() const
{
    if (RodzajFormularza == 2 || RodzajFormularza == 3)
        return {};
    // Kind 4 differs from the other forms in having a recommendations field of its own, so it is
    // read from there and not left out.
    return TekstMemo(RodzajFormularza == 4 ? MemoOpisBadZalec : MemoZalecenia);
}

QString TFormDaneWizyty::RozpoznaniaWlasneDoDokumentu() const
{
    if (RodzajFormularza >= 2 && RodzajFormularza <= 4)
        return {};
    return TekstMemo(MemoRozpoznanieWlasne);
}

QString TFormDaneWizyty::KodyRozpoznan(bool zNazwa, const QString& separator) const
{
    QString wynik;
    for (int i = 0; i < ListViewRozpoznania->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* w = ListViewRozpoznania->topLevelItem(i);
        // Three sorts of row are left out: those with a text in the date column, those without a
        // code, and those whose status says they are no longer in force.
        if (!w->text(0).isEmpty() || w->text(1).isEmpty() || !WierszWMocy(w->data(0, RolaStatus).toInt()))
            continue;
        wynik += separator + w->text(1).trimmed();
        if (zNazwa)
            wynik += QLatin1Char(' ') + w->text(2).trimmed();
    }
    // Each code was added with the separator in front, so the first one is cut off: with ", " the
    // text ", J00, J20" becomes "J00, J20". No rows give an empty text.
    return wynik.mid(separator.size());
}

// Validation and save -----------------------------------------------------------------------------------

DaneWizyty TFormDaneWizyty::DaneZKontrolek() const
{
    // Collects what the window shows at this moment, both for PokazanaWizyta and for a save. The
    // time of the visit, its platform status and its reference number have no control, so they
    // keep the defaults of DaneWizyty and must be taken from the stored row.
    DaneWizyty d;
    d.IdWizyty = IdWizyty;
    // Composing a form's text works in the shared mir::BiezacyRaport, so this const method still
    // changes state outside the window.
    d.Opis = RodzajFormularza >= 2 && RodzajFormularza <= 4 ? OpisFormularza() : TekstMemo(MemoOpisWizyty);
    d.Zalecenia = TekstMemo(MemoZalecenia);
    d.NotatkiPriv = TekstMemo(MemonotatkiPriv);
    d.Recepty = {TekstMemo(MemoRecepta1), TekstMemo(MemoRecepta2), TekstMemo(MemoRecepta3), TekstMemo(MemoRecepta4)};
    d.Koszt = LiczbaZPola(AdvEditKoszt);
    d.Data = DateTimePicker1->date();
    d.Nazwa = AdvEditNazwa->text();
    d.JedKier = AdvEditJK->text();
    d.RozpoznaniaUser = TekstMemo(MemoRozpoznanieWlasne);
    d.KodProcedury = AdvEditKodProcedury->text();
    d.LiczbaPunktow = LiczbaRzeczywistaZPola(AdvEditLiczbaPunktow);
    d.StawkaVat = AdvEditStawkaVat->text();
    d.EwusStatus = AdvEditeWusStatus->text();
    d.EwusOperacja = AdvEditeWusOperacja->text();
    bool ok = false;
    // The validator lets through nothing but digits, so the conversion fails just for an empty
    // field, and the number stays unset.
    const int numer = AdvEditBadanieNumer->text().toInt(&ok);
    if (ok)
        d.NumerBadania = numer;
    d.WynikBadania = AdvEditBadanieWynik->text();
    d.Pole1 = AdvEditPle1->text();
    d.Pole2 = AdvEditPle2->text();
    d.OpisPola1 = AdvEditOpis1->text();
    d.OpisPola2 = AdvEditOpis2->text();
    d.Zabieg = CheckBoxZabieg->isChecked();
    d.Zdarzenie.Typ = ZMTypZdarzenia->currentText();
    d.Zdarzenie.Platnik = ZMPlatnik->currentIndex();
    d.Zdarzenie.OddzialNFZ = ZMPlatnikNFZOddzial->currentText();
    d.Zdarzenie.Skierowanie = ZMSkierowanie->currentIndex();
    d.Zdarzenie.OID = ZMSkierowanieOID->text();
    d.Zdarzenie.Numer = ZMSkierowanieNumer->text();
    return d;
}

QString TFormDaneWizyty::OpisFormularza() const
{
    const int tag = RodzajFormularza * -100;
    mir::RaportForm& f = mir::BiezacyRaport;
    // With 2 the report takes the page's current values; everything added below goes on top of
    // them.
    mir::ZapiszKontrolkiFormularza(f, m_kontrolkiFormularzy, 2, tag);
    // Items of the stored text that no control of the page holds are written back as they were, so that a
    // save never drops what the page cannot show.
    QStringList nazwyStrony;
    // Restricted to the page's own controls. A name found on another form's page must not count,
    // or an item of this text that the page cannot show would be dropped.
    for (QWidget* w : m_kontrolkiFormularzy)
        if (Tag(w) == tag)
            nazwyStrony << w->objectName();
    for (const auto& [nazwa, wartosc] : m_pozycjeOpisu)
        if (nazwa != kFormType && !nazwyStrony.contains(nazwa))
            mir::DodajPozycjeRaportu(f, nazwa, wartosc);
    // The type comes from the current kind and not from the stored items, which is why the loop
    // above leaves FORM_TYPE out; otherwise the text would carry it twice.
    mir::DodajPoleRaportu(f, kFormType, TypFormularza(RodzajFormularza));
    return mir::ZamienRaportNaTekst(f);
}

bool TFormDaneWizyty::SprawdzDane()
{
    // Checks the values as the window holds them, reports one error and puts the cursor in the
    // field concerned. Only the name and the medical event are examined.
    const DaneWizyty d = DaneZKontrolek();
    const std::optional<BladWizyty> blad = SprawdzWizyte(d.Nazwa, d.Zdarzenie);
    if (!blad)
        return true;
    K().Pokaz(blad->Komunikat);
    // Each value of PoleWizyty needs a case below, because the pointer is used right after the
    // switch.
    QWidget* pole = nullptr;
    switch (blad->Pole) {
    case PoleWizyty::Nazwa:
        pole = AdvEditNazwa;
        break;
    case PoleWizyty::TypZdarzenia:
        pole = ZMTypZdarzenia;
        break;
    case PoleWizyty::SkierowanieOID:
        pole = ZMSkierowanieOID;
        break;
    case PoleWizyty::SkierowanieNumer:
        pole = ZMSkierowanieNumer;
        break;
    }
    // isVisibleTo asks whether the field would show with the window open. The check also runs
    // while a visit is being loaded, when the window itself may not be on the screen yet and
    // isVisible would be false.
    if (pole->isVisibleTo(this) && pole->isEnabled())
        pole->setFocus();
    return false;
}

QString TFormDaneWizyty::OpisPacjentaZSekcji() const { return TekstSekcji(SekcjeIKredytZOkna().sekcje); }

SekcjeIKredyt TFormDaneWizyty::SekcjeIKredytZOkna() const
{
    SekcjeIKredyt w;
    w.sekcje.Opis = TekstMemo(MemoOpisPacjenta);
    w.sekcje.Uwagi = TekstMemo(MemoUwagi);
    w.sekcje.Choroby = TekstMemo(AdvEditPacChoroby);
    w.sekcje.Rozpoznania = TekstMemo(AdvEditPacRozp);
    w.sekcje.Leki = TekstMemo(AdvEditPacLekiUczul);
    // The credit is kept as the text in the field, so the comparison is made with what the user
    // saw and typed, not with a converted number.
    w.kredyt = AdvEditKredyt->text();
    return w;
}

void TFormDaneWizyty::PrzyjmijWierszPacjenta(const NotatkiIKredyt& wiersz)
{
    // The order is the one Sekcja counts in, with Uwagi second. It differs from the order of the
    // panels and the menu.
    QPlainTextEdit* const memo[kLiczbaSekcjiPacjenta] = {MemoOpisPacjenta, MemoUwagi, AdvEditPacChoroby,
                                                         AdvEditPacRozp, AdvEditPacLekiUczul};
    const SekcjePacjenta teraz = SekcjeZTekstu(wiersz.notatki.toString());
    for (int i = 0; i < kLiczbaSekcjiPacjenta; ++i) {
        // A reference into PokazanyPacjent: both branches move the value that the next save
        // compares with. If the credit was shown as 100, typed as 150 and stored elsewhere as 120,
        // the field keeps 150 and the comparison value becomes 120; an untouched field would show
        // 120.
        QString& pokazana = Sekcja(PokazanyPacjent.sekcje, i);
        if (!mir::PoleEdytowane(pokazana, TekstMemo(memo[i]))) {
            UstawTekstMemo(memo[i], Sekcja(teraz, i));
            // Read back from the control rather than copied from the row, so that a line-break
            // form changed by the memo is not taken for an edit later.
            pokazana = TekstMemo(memo[i]);
        } else {
            pokazana = Sekcja(teraz, i);
        }
    }
    const QString kredyt = QString::number(wiersz.kredyt.toInt());
    if (!mir::PoleEdytowane(PokazanyPacjent.kredyt, AdvEditKredyt->text()))
        AdvEditKredyt->setText(kredyt);
    PokazanyPacjent.kredyt = kredyt;
    // Has to move together with the shown values: the next save checks the row against this, and
    // an old value here would make it fail on a change already taken over.
    OdczytanyPacjent = wiersz;
    OpisPacjenta = wiersz.notatki.toString();
    Kredyt = wiersz.kredyt.toInt();
}

void TFormDaneWizyty::UstawZmiany(bool zmieniono)
{
    Zmieniono = zmieniono;
    // In a read-only visit the button stays disabled even when something reports a change.
    ButtonZapisz->setEnabled(zmieniono && !TylkoDoOdczytu);
}

bool TFormDaneWizyty::StatusZMWizyty(bool wyslana, bool nowa, bool zmieniona, bool usunieta)
{
    // The test is made on the current row of the visits' query, not on IdWizyty. Without such a
    // row the answer is no, whatever was asked.
    if (!MirDM || !MirDM->ADOQueryWizyty.Active() || MirDM->ADOQueryWizyty.IsEmpty())
        return false;
    const int status = MirDM->ADOQueryWizyty.FieldByName(QStringLiteral("ZMStatus")).AsInteger();
    // The questions are joined with "and": no flag set gives true for any row, and two flags at
    // once cannot both hold. Status 2 answers yes to zmieniona alone, status 10 to usunieta alone.
    bool wynik = true;
    if (wyslana)
        wynik = wynik && status == 1;
    if (nowa)
        wynik = wynik && status == 0;
    if (zmieniona)
        wynik = wynik && status == 2;
    if (usunieta)
        wynik = wynik && (status == 3 || status == 10 || status == 23);  // 23: its withdrawal being sent
    return wynik;
}

void TFormDaneWizyty::OznaczZmianeZM()
{
    // Sent or not is the row's status as it is now: another station may have sent the visit meanwhile.
    if (MirDM && MirDM->ADOQueryWizyty.Active() && !MirDM->ADOQueryWizyty.IsEmpty()) {
        try {
            MirDM->ADOQueryWizyty.OdswiezBiezacy({QStringLiteral("ZMStatus"), QStringLiteral("ZMRefID")});
        } catch (const std::exception&) {
            // the status as the list read it decides
        }
    }
    // Only a visit already sent, status 1, moves to 2. One not sent yet will go out with its
    // current content anyway, and one marked as deleted must keep that mark.
    if (!StatusZMWizyty(true, false, false, false))
        return;
    mir::TADOQuery& q = MirDM->ADOQueryWizyty;
    try {
        q.Edit();
        q.FieldByName(QStringLiteral("ZMStatus")).SetAsInteger(2);
        q.Post();
    } catch (const std::exception&) {
        // Takes the query out of edit mode, so that the next use of the shared list does not start
        // with a half-made change. The failure is not reported.
        q.Cancel();
    }
}

// Runs the checks, refreshes the platform status, writes the visit and the patient's data in one
// transaction and then moves the window's comparison values forward. On false, what the user typed
// stays in the window for another attempt. Its callers include WczytajWizyte, so it may run
// without the user having pressed the button.
bool TFormDaneWizyty::ZapiszDane()
{
    // 1. A visit the e-health platform deletes or has deleted stays as it is; its callers carry on with
    // what is stored (its printouts, above all), as after a save.
    if (IdWizyty != -1 && StatusZMWizyty(false, false, false, true))
        return true;
    if (!SprawdzDane())
        return false;
    if (StanowiskoRejestracji) {
        K().Pokaz(QStringLiteral("Operator nie może modyfikować danych wizyty!"));
        return false;
    }
    // 4. The patient's sections are saved with the visit, in one transaction, while the user can still act on a
    // refusal: only what was edited, over what another station stored meanwhile.
    ZmienionoDanePacjenta = false;
    if (!MirDM)
        return false;
    const SekcjeIKredyt wpisanyPacjent = SekcjeIKredytZOkna();

    mir::TADOQuery& q = MirDM->ADOQueryWizyty;
    const bool nowa = NowaWizyta;
    DaneWizyty d = DaneZKontrolek();
    // Whether the change goes to the e-health platform again is decided by the row's status as it is now:
    // another station may have sent the visit while this window was open.
    if (!nowa && q.Active() && !q.IsEmpty()) {
        try {
            // False is handled as a conflict with no fields to name: there is no current row left
            // to write to, so the save stops before a transaction is opened.
            if (!q.OdswiezBiezacy({QStringLiteral("ZMStatus"), QStringLiteral("ZMRefID")})) {
                K().Pokaz(mir::OpisKonfliktu({}));
                return false;
            }
        } catch (const std::exception& e) {
            K().Pokaz(TekstBleduZapisuWizyty(e));
            return false;
        }
    }
    // Deleted for the platform by another station while the window was open: nothing of it changes any more.
    if (!nowa && StatusZMWizyty(false, false, false, true)) {
        K().Pokaz(QStringLiteral("Wizyta została na innym stanowisku oznaczona jako usunięta w systemie P1. "
                                 "Zmian nie zapisano."));
        return false;
    }
    // Read after the refresh, so the platform status and reference are the current ones. A new
    // visit has no stored row and works with the defaults.
    const DaneWizyty zapisana = nowa || !q.Active() || q.IsEmpty() ? DaneWizyty() : CzytajWizyte(q);
    // The window has no control for the time; without this line a save would replace the stored
    // one with an empty value.
    d.Godzina = zapisana.Godzina;
    bool przywroconoTyp = false;
    const int status = StatusZMPoZapisie(nowa, zapisana.ZMRefID, zapisana.ZMStatus, zapisana.Zdarzenie, d.Zdarzenie,
                                         &przywroconoTyp);
    if (przywroconoTyp) {
        K().Pokaz(QStringLiteral("Nie można zmienić typu Zdarzenia Medycznego na [nie dotyczy]"));
        // The event in d may have been put back by the call above. The list is set to match, so
        // the window shows the type that is about to be stored.
        UstawTekstListy(ZMTypZdarzenia, d.Zdarzenie.Typ);
    }
    bool zapisywanyPacjent = false, zapisanoPacjenta = false;
    NotatkiIKredyt wierszPacjenta;
    try {
        // A visit is stored only to a card that exists: the patient may have been merged into another one
        // or deleted at another station since this window opened.
        std::optional<mir::DbTransaction> tr;
        // The transaction lives inside the try block, so after an exception it is already
        // destroyed when the handler shows its message, and no other station waits for the user to
        // answer. Holding it in an optional lets the branch below end it early as well.
        tr.emplace(*q.Connection());
        if (!tr->Started())
            throw mir::DbError(q.Connection()->LastError());
        if (nowa) {
            if (!PacjentIstnieje(*q.Connection(), IdPacjenta())) {
                tr.reset();  // the write lock is let go before the message waits for the user
                K().Pokaz(QStringLiteral("Pacjent, któremu zapisujesz wizytę, został usunięty lub scalony z innym "
                                         "na innym stanowisku. Wizyty nie zapisano: wybierz pacjenta ponownie z "
                                         "listy."));
                return false;
            }
        }
        if (nowa) {
            q.Insert();
            // The patient, the station and the reservation are written at the insert and not at
            // later edits, so correcting a visit at another station does not move it there.
            q.FieldByName(QStringLiteral("idkartywizyty")).SetAsInteger(IdPacjenta());
            q.FieldByName(QStringLiteral("idstanowisko")).SetAsInteger(IdStanowiska);
            q.FieldByName(QStringLiteral("idrejestracji")).SetAsInteger(IdRezerwacji);
        } else {
            q.Edit();
        }
        // The status column is left out of an edit that does not change it.
        if (nowa || status != zapisana.ZMStatus)
            q.FieldByName(QStringLiteral("ZMStatus")).SetAsInteger(status);
        DaneWizyty pokazana = PokazanaWizyta;
        // Both sides get the same time, because the user cannot edit it here and it must not look
        // like a change.
        pokazana.Godzina = d.Godzina;
        // A new visit has nothing to compare with and passes null; for a stored one the values
        // shown at loading tell which fields the user changed.
        ZapiszWizyte(q, d, RodzajFormularza, nowa ? nullptr : &pokazana);
        // Before the visit's post: a refusal here leaves the visit unwritten too, as the message says.
        zapisywanyPacjent = true;
        zapisanoPacjenta = ZapiszSekcjePacjenta(*q.Connection(), IdPacjenta(), OdczytanyPacjent, PokazanyPacjent,
                                                wpisanyPacjent, &wierszPacjenta);
        // From here on a failure belongs to the visit again. Left set, the flag would blame the
        // patient's data for an error in Post or Commit.
        zapisywanyPacjent = false;
        q.Post();
        QString blad;
        if (!tr->Commit(&blad))
            throw mir::DbError(blad);
    } catch (const std::exception& e) {
        // The exception may have come before the row was opened or, from Commit, after it was
        // posted; just an open row needs cancelling.
        if (q.State() == mir::TDataSetState::Insert || q.State() == mir::TDataSetState::Edit)
            q.Cancel();
        // The sections the user left as shown take the other station's values, so a second save applies
        // just what was typed.
        if (zapisywanyPacjent && dynamic_cast<const mir::KonfliktZapisu*>(&e))
            PrzyjmijWierszPacjenta(wierszPacjenta);
        // Which of the two was refused: the visit and the patient's data are saved together or not at all.
        K().Pokaz((zapisywanyPacjent ? QStringLiteral("Dane pacjenta (sekcje obok wizyty): wizyty ani danych pacjenta "
                                                      "nie zapisano.\n\n")
                                     : QString())
                  + TekstBleduZapisuWizyty(e));
        return false;
    }
    // Set only after the commit, since a rolled-back transaction has changed nothing for the
    // patient.
    ZmienionoDanePacjenta = zapisanoPacjenta;
    if (zapisanoPacjenta) {
        // The stored notes differ from OdczytanyPacjent after the window's own write. Without
        // reading them again, the next save would take that write for another station's change.
        try {
            PrzyjmijWierszPacjenta(CzytajNotatkiIKredyt(*q.Connection(), IdPacjenta()));
        } catch (const std::exception&) {
            // stored; the next save reads the row again
        }
    }
    Zapisano = true;
    // The next save compares with what has just been stored, so it writes only what is edited from
    // now on.
    PokazanaWizyta = d;
    // For a new visit the key exists only after Post. It is taken before NowaWizyta is cleared,
    // and from then on a save edits this row instead of inserting another.
    IdWizyty = q.FieldByName(QStringLiteral("IDWIZYTY")).AsInteger();
    NowaWizyta = false;
    UstawZmiany(false);

    // The points go to the loyalty card only once the visit they belong to is stored; a posting that
    // failed is tried again at the next save.
    const int punkty = static_cast<int>(std::trunc(d.LiczbaPunktow));
    // The conditions are checked from left to right, so ZmianaSaldaKArty runs only when the whole
    // points differ: 8.5 entered after 5 posted compares 8 with 5. PunktyWizyty moves only if it
    // succeeds, and ZapisZKarty suppresses the posting altogether.
    if (!ZapisZKarty && punkty != PunktyWizyty && ZmianaSaldaKArty(AdvEditLiczbaPunktow))
        PunktyWizyty = punkty;
    return true;
}

// The office window's layout ---------------------------------------------------------------------------

void TFormDaneWizyty::UstawUkladSekcji(const UkladSekcji& uklad, bool uwagiWidoczne)
{
    Uwagi1->setVisible(uwagiWidoczne);
    // The order has to match the sections of UkladSekcji, because one index picks the action, the
    // section, its visibility and its height. The menu's check marks are set from the same flags,
    // so they agree with what is shown.
    QAction* akcje[] = {Opis1, Rozpoznania1, Przebytechoroby1, Uczulenianaleki1, Uwagi1};
    for (int i = 0; i < UkladSekcji::Liczba; ++i) {
        UstawSekcje(uklad.Widoczna[i], i, false, uklad.Wysokosc[i]);
        akcje[i]->setChecked(uklad.Widoczna[i]);
    }
}

#include "moc_TFormDaneWizyty.cpp"
