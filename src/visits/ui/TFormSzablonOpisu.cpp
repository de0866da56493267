/*
 * Lets the user edit one description template in a modal dialog that works on a copy of its values
 * in Wartosci. Przygotuj fills Wartosci, showing the window copies it into the controls, and
 * ButtonZapiszClick copies the controls back only after its checks pass, so Przygotuj has to come
 * before ShowModal. The chosen template kind decides which controls are enabled or visible and
 * whether a ready-made text replaces the content. A separate path serves the questionnaire menu:
 * OtworzMenuAnkiety remembers a target text control, the menu is rebuilt as it opens, and the
 * chosen entry ends in WstawPytanie, which inserts a sample at that control's cursor.
 */
#include "visits/ui/TFormSzablonOpisu.h"

#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWizyt.h"
#include "shell/Ustawienia.h"
#include "visits/SlownikWybor.h"
#include "visits/SzablonyFormularzy.h"

#include <QtGui/QDoubleValidator>
#include <QtGui/QTextCursor>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace szablony;

namespace {

// Caption of the first station entry; FormShow gives it the data -1, and saving relies on it
// staying at index 0.
const QString kWszystkieStanowiska = QStringLiteral("[Wszystkie stanowiska]");

// Returns the same pointer it was given, so a control can be created, named and stored in its
// typed field in one expression.
template <class T>
T* Nazwany(T* w, const char* nazwa)
{
    w->setObjectName(QString::fromLatin1(nazwa));
    return w;
}

// The range is the same for both amounts and much wider than 0-99, so the box itself accepts 150
// or -1 as grosze; ButtonZapiszClick is what rejects them. The suffix is read as UTF-8 because
// "zł" is not plain ASCII.
QSpinBox* PoleKwoty(const char* nazwa, const char* przyrostek)
{
    auto* s = Nazwany(new QSpinBox, nazwa);
    s->setRange(-999999999, 999999999);
    s->setSuffix(QString::fromUtf8(przyrostek));
    s->setAlignment(Qt::AlignRight);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return s;
}


}  // namespace

// Only builds and connects the controls. Values, station lists and the rules of the chosen kind
// are applied later by FormShow, on each showing.
TFormSzablonOpisu::TFormSzablonOpisu(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSzablonOpisu"));
    setWindowTitle(QStringLiteral("Edycja szablonu"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* glowny = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    glowny->addLayout(g, 1);
    // Current grid row. The last widget or layout placed in a row advances it with w++, so a
    // control added at the end of a row must take over that increment.
    int w = 0;
    auto etykieta = [&](const char* tekst, QWidget* dla) {
        auto* l = new QLabel(QString::fromUtf8(tekst));
        l->setBuddy(dla);
        return l;
    };

    AdvEditSzablon = Nazwany(new QLineEdit, "AdvEditSzablon");
    AdvEditSzablon->setMaxLength(200);
    g->addWidget(etykieta("Nazwa szablonu", AdvEditSzablon), w, 0);
    g->addWidget(AdvEditSzablon, w++, 1, 1, 5);

    AdvEditWizyta = Nazwany(new QLineEdit, "AdvEditWizyta");
    AdvEditWizyta->setMaxLength(200);
    g->addWidget(etykieta("Nazwa", AdvEditWizyta), w, 0);
    g->addWidget(AdvEditWizyta, w++, 1, 1, 5);

    AdvComboBoxTypSzablonu = Nazwany(new QComboBox, "AdvComboBoxTypSzablonu");
    AdvComboBoxTypSzablonu->setMaxVisibleItems(20);
    // The item data holds the kind's number, which is what gets saved. The order matters as well:
    // AdvComboBoxTypSzablonuChange compares list positions, treating the entries after the own
    // form as predefined ones.
    for (const RodzajFormularza& r : RodzajeFormularzy())
        AdvComboBoxTypSzablonu->addItem(r.Nazwa, r.Numer);
    g->addWidget(etykieta("Typ szablonu", AdvComboBoxTypSzablonu), w, 0);
    g->addWidget(AdvComboBoxTypSzablonu, w, 1, 1, 3);
    SpeedButtonAnkieta = Nazwany(new QPushButton(QStringLiteral("Ankieta...")), "SpeedButtonAnkieta");
    SpeedButtonAnkieta->setToolTip(QStringLiteral("Wstaw przykładowe pytanie do treści szablonu"));
    // Keeps Enter with ButtonZapisz, the dialog's default button; an auto-default button would
    // take Enter over while it has focus.
    SpeedButtonAnkieta->setAutoDefault(false);
    g->addWidget(SpeedButtonAnkieta, w++, 4, 1, 2, Qt::AlignLeft);

    MemoTrescSzablonu = Nazwany(new QPlainTextEdit, "MemoTrescSzablonu");
    MemoTrescSzablonu->setMinimumSize(560, 260);
    auto* trescEtykieta = etykieta("Treść", MemoTrescSzablonu);
    g->addWidget(trescEtykieta, w, 0, Qt::AlignTop);
    g->addWidget(MemoTrescSzablonu, w, 1, 1, 5);
    // The only row with a stretch factor, so extra window height goes to the template text.
    g->setRowStretch(w++, 1);

    LabelFormularz = Nazwany(new QLabel(QStringLiteral("Treścią szablonu może być formularz. Definicja formularza "
                                                       "została szczegółowo omówiona w dokumentacji do programu.")),
                             "LabelFormularz");
    LabelFormularz->setWordWrap(true);
    ButtonEcho = Nazwany(new QPushButton(QStringLiteral("Formularz badania Echokardiograficznego")), "ButtonEcho");
    ButtonEcho->setAutoDefault(false);
    ButtonEcho->setMinimumWidth(ButtonEcho->sizeHint().width() + 16);
    auto* formularz = new QHBoxLayout;
    formularz->addWidget(LabelFormularz, 1);
    formularz->addWidget(ButtonEcho);
    g->addLayout(formularz, w++, 1, 1, 5);

    AdvEditKwotaZl = PoleKwoty("AdvEditKwotaZl", " zł");
    AdvEditKwotaGr = PoleKwoty("AdvEditKwotaGr", " gr");
    g->addWidget(etykieta("Domyślna kwota", AdvEditKwotaZl), w, 0);
    auto* kwota = new QHBoxLayout;
    kwota->addWidget(AdvEditKwotaZl, 2);
    kwota->addWidget(AdvEditKwotaGr, 1);
    g->addLayout(kwota, w, 1);
    AdvEditLiczbaPunktow = Nazwany(new QLineEdit, "AdvEditLiczbaPunktow");
    AdvEditLiczbaPunktow->setAlignment(Qt::AlignRight);
    // Accepts a decimal comma and at most two decimals, matching the text FormShow writes.
    // Standard notation rules out exponents such as 1e5. The validator limits typing only, since
    // setText is not checked by it.
    auto* punkty = new QDoubleValidator(-1e12, 1e12, 2, AdvEditLiczbaPunktow);
    punkty->setNotation(QDoubleValidator::StandardNotation);
    punkty->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    AdvEditLiczbaPunktow->setValidator(punkty);
    g->addWidget(etykieta("L. pkt.", AdvEditLiczbaPunktow), w, 2, Qt::AlignRight);
    g->addWidget(AdvEditLiczbaPunktow, w, 3);
    AdvEditStawkaVat = Nazwany(new QLineEdit, "AdvEditStawkaVat");
    AdvEditStawkaVat->setMaxLength(10);
    AdvEditStawkaVat->setMinimumWidth(90);
    g->addWidget(etykieta("Stawka VAT", AdvEditStawkaVat), w, 4, Qt::AlignRight);
    g->addWidget(AdvEditStawkaVat, w++, 5);

    auto zeSlownikiem = [&](QLineEdit* pole, QToolButton* przycisk) {
        przycisk->setText(QStringLiteral("..."));
        przycisk->setToolTip(QStringLiteral("Wybierz ze słownika"));
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        h->addWidget(pole, 1);
        h->addWidget(przycisk);
        return h;
    };
    AdvEditKodProcedury = Nazwany(new QLineEdit, "AdvEditKodProcedury");
    SpeedButtonKodProcedury = Nazwany(new QToolButton, "SpeedButtonKodProcedury");
    g->addWidget(etykieta("Kod procedury", AdvEditKodProcedury), w, 0);
    g->addLayout(zeSlownikiem(AdvEditKodProcedury, SpeedButtonKodProcedury), w, 1);
    AdvEditRozpoznanie = Nazwany(new QLineEdit, "AdvEditRozpoznanie");
    SpeedButtonRozpoznanie = Nazwany(new QToolButton, "SpeedButtonRozpoznanie");
    g->addWidget(etykieta("Rozpoznanie ICD-10", AdvEditRozpoznanie), w, 2, Qt::AlignRight);
    g->addLayout(zeSlownikiem(AdvEditRozpoznanie, SpeedButtonRozpoznanie), w++, 3, 1, 3);

    AdvComboBoxStanowiska = Nazwany(new QComboBox, "AdvComboBoxStanowiska");
    g->addWidget(etykieta("Pokaż na stanowisku", AdvComboBoxStanowiska), w, 0);
    g->addWidget(AdvComboBoxStanowiska, w, 1);
    AdvComboBoxStanowiskaTyp = Nazwany(new QComboBox, "AdvComboBoxStanowiskaTyp");
    g->addWidget(etykieta("lub st. typu", AdvComboBoxStanowiskaTyp), w, 2, Qt::AlignRight);
    g->addWidget(AdvComboBoxStanowiskaTyp, w++, 3, 1, 3);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    ButtonZapisz = Nazwany(new QPushButton(QStringLiteral("Zapisz dane")), "ButtonZapisz");
    ButtonZapisz->setDefault(true);
    ButtonZamknij = Nazwany(new QPushButton(QStringLiteral("Zamknij")), "ButtonZamknij");
    ButtonZamknij->setAutoDefault(false);
    przyciski->addWidget(ButtonZapisz);
    przyciski->addWidget(ButtonZamknij);
    glowny->addLayout(przyciski);

    // It is in no layout, so it needs the dialog as explicit parent, and hide() is required
    // because a child widget would otherwise appear together with the window.
    whereToPut = Nazwany(new QPlainTextEdit(this), "whereToPut");
    whereToPut->hide();
    PopupMenu1 = Nazwany(new QMenu(this), "PopupMenu1");

    // activated is emitted for the user's choice and not for setCurrentIndex, so filling the form
    // does not overwrite the template text. It also fires when the same entry is picked again,
    // which puts the sample text back.
    connect(AdvComboBoxTypSzablonu, qOverload<int>(&QComboBox::activated), this,
            [this] { AdvComboBoxTypSzablonuChange(true); });
    connect(ButtonZapisz, &QPushButton::clicked, this, &TFormSzablonOpisu::ButtonZapiszClick);
    connect(ButtonZamknij, &QPushButton::clicked, this, &TFormSzablonOpisu::ButtonZamknijClick);
    connect(ButtonEcho, &QPushButton::clicked, this, &TFormSzablonOpisu::ButtonEchoClick);
    connect(SpeedButtonKodProcedury, &QToolButton::clicked, this, &TFormSzablonOpisu::SpeedButtonKodProceduryClick);
    connect(SpeedButtonRozpoznanie, &QToolButton::clicked, this, &TFormSzablonOpisu::SpeedButtonRozpoznanieClick);
    connect(SpeedButtonAnkieta, &QPushButton::clicked, this, &TFormSzablonOpisu::SpeedButtonAnkietaClick);
    // The menu is filled only at this signal, whichever window asked for it to be opened.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TFormSzablonOpisu::PopupMenu1Popup);
    resize(800, 580);
}

// Starts from a fresh SzablonOpisu so nothing remains from the template edited before. The
// controls are not touched here; they take the values when the window is shown. An empty template
// name selects the title for a new template.
void TFormSzablonOpisu::Przygotuj(const QString& nazwaSzablonu, const QString& nazwaWizyty, const QString& tresc,
                                  int kwotaZl, int kwotaGr, int typ, const QString& kod, const QString& stawkaVat,
                                  double punkty, const QString& stanTyp, int stanId)
{
    Wartosci = SzablonOpisu();
    Wartosci.NAZWA_SZAB = nazwaSzablonu;
    Wartosci.NAZWA_WIZYTY = nazwaWizyty;
    Wartosci.TRESC = tresc;
    Wartosci.KWOTA = kwotaZl;
    Wartosci.KWOTA_GR = kwotaGr;
    Wartosci.TYP = typ;
    Wartosci.kod_procedury = kod;
    Wartosci.stawkaVat = stawkaVat;
    Wartosci.LiczbaPunktow = punkty;
    Wartosci.STAN_TYP = stanTyp;
    Wartosci.STAN_ID = stanId;
    setWindowTitle(nazwaSzablonu.isEmpty() ? QStringLiteral("Nowy szablon") : QStringLiteral("Edycja szablonu"));
}

int TFormSzablonOpisu::ShowModal() { return exec(); }

void TFormSzablonOpisu::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Running FormShow for them would replace unsaved edits with the values in Wartosci.
    if (!e->spontaneous())
        FormShow();
}

// Esc and the window's close button end in Rejected, which is 0. Turning it into mrCancel (2)
// gives callers of ShowModal one cancel result, the same as ButtonZamknij.
void TFormSzablonOpisu::done(int r) { QDialog::done(r == QDialog::Rejected ? mrCancel : r); }

void TFormSzablonOpisu::FormShow()
{
    AdvEditSzablon->setText(Wartosci.NAZWA_SZAB);
    AdvEditWizyta->setText(Wartosci.NAZWA_WIZYTY);
    AdvEditKwotaZl->setValue(Wartosci.KWOTA);
    AdvEditKwotaGr->setValue(Wartosci.KWOTA_GR);
    UstawTekstMemo(MemoTrescSzablonu, Wartosci.TRESC);
    // One stored field, kod_procedury, carries both the procedure code and the diagnosis. The flag
    // picks the part to show, and ButtonZapiszClick joins the two again with KodSzablonu.
    AdvEditKodProcedury->setText(KodZSzablonu(Wartosci.kod_procedury, true));
    AdvEditRozpoznanie->setText(KodZSzablonu(Wartosci.kod_procedury, false));
    AdvEditStawkaVat->setText(Wartosci.stawkaVat);
    // QString::number writes a dot whatever the locale, while the field's validator expects a
    // Polish comma: 12.5 becomes "12,50".
    AdvEditLiczbaPunktow->setText(QString::number(Wartosci.LiczbaPunktow, 'f', 2).replace(u'.', u','));

    // Has to run before both station boxes are filled, because they read ListaWszystkichStanowisk.
    // Without a database module the list is used as it stands.
    if (MirDM)
        WczytajStanowiska(*MirDM, false);
    AdvComboBoxStanowiska->clear();
    AdvComboBoxStanowiska->addItem(kWszystkieStanowiska, -1);
    for (int i = 0; i < ListaWszystkichStanowisk.Ilosc(); ++i) {
        const MirStanowisko st = ListaWszystkichStanowisk.Pozycja(i);
        if (st.CzyAktywne() && !st.CzyOperatora())
            AdvComboBoxStanowiska->addItem(st.NAZWA, st.IDST);
    }
    const int id = Wartosci.STAN_ID;
    // Both -1 and 0 select the all-stations entry. Another id is looked up in the item data, and
    // none is selected if that station was left out above as inactive or belonging to an operator.
    AdvComboBoxStanowiska->setCurrentIndex(id == -1 || id == 0 ? 0 : AdvComboBoxStanowiska->findData(id));

    AdvComboBoxStanowiskaTyp->clear();
    AdvComboBoxStanowiskaTyp->addItems(ListaWszystkichStanowisk.ListaTypow(true));
    const int typ = AdvComboBoxStanowiskaTyp->findText(Wartosci.STAN_TYP, Qt::MatchExactly);
    // A stored type missing from the list falls back to the first entry.
    AdvComboBoxStanowiskaTyp->setCurrentIndex(typ < 0 ? 0 : typ);

    AdvComboBoxTypSzablonu->setCurrentIndex(PozycjaRodzaju(Wartosci.TYP));
    // setCurrentIndex does not emit activated, so the kind rules are applied by hand; false keeps
    // the text loaded above.
    AdvComboBoxTypSzablonuChange(false);
    AdvEditSzablon->setFocus();
}

// Works mostly by position relative to the own form. If that were at index 3, choosing 3 loads its
// sample and leaves it editable, choosing 4 loads a predefined text and locks it, and choosing 2
// leaves the text alone.
void TFormSzablonOpisu::AdvComboBoxTypSzablonuChange(bool odUzytkownika)
{
    const int i = AdvComboBoxTypSzablonu->currentIndex();
    const int wlasny = PozycjaRodzaju(kRodzajFormularzWlasny);
    const int rodzaj = i < 0 ? -1 : AdvComboBoxTypSzablonu->itemData(i).toInt();
    if (odUzytkownika && i == wlasny)
        UstawTekstMemo(MemoTrescSzablonu, PrzykladFormularzaWlasnego());
    else if (odUzytkownika && i > wlasny)
        UstawTekstMemo(MemoTrescSzablonu, TekstPredefiniowany());
    MemoTrescSzablonu->setEnabled(i <= wlasny);
    SpeedButtonAnkieta->setVisible(rodzaj == kRodzajAnkieta);
    // The price group applies to plain text, the own form and every kind after it. The diagnosis
    // field is not in the group and stays enabled for each kind.
    const bool cena = i == PozycjaRodzaju(kRodzajTekst) || i >= wlasny;
    for (QWidget* w : {static_cast<QWidget*>(AdvEditKodProcedury), static_cast<QWidget*>(SpeedButtonKodProcedury),
                       static_cast<QWidget*>(AdvEditStawkaVat), static_cast<QWidget*>(AdvEditLiczbaPunktow),
                       static_cast<QWidget*>(AdvEditKwotaZl), static_cast<QWidget*>(AdvEditKwotaGr)})
        w->setEnabled(cena);
    LabelFormularz->setVisible(i == wlasny);
    ButtonEcho->setVisible(i == wlasny);
}

// Checks stop at the first problem, show a message and return with the dialog open. Wartosci is
// written only after all of them, so a refused save leaves it unchanged.
void TFormSzablonOpisu::ButtonZapiszClick()
{
    mir::PytaniaIKomunikaty& k = mir::KomunikatyLubOkienne(m_komunikaty);
    if (AdvEditSzablon->text().isEmpty()) {
        k.Pokaz(QStringLiteral("Nazwa szablonu nie może być pusta!"));
        AdvEditSzablon->setFocus();
        return;
    }
    if (AdvEditWizyta->text().isEmpty()) {
        k.Pokaz(QStringLiteral("Nazwa wizyty nie może być pusta!"));
        AdvEditWizyta->setFocus();
        return;
    }
    const int gr = AdvEditKwotaGr->value();
    // Checked only when the field is enabled, because the user could not correct a disabled one.
    if (AdvEditKwotaGr->isEnabled() && (gr < 0 || gr > 99)) {
        k.Pokaz(QStringLiteral("Cena wyrażona w groszach musi być z zakresu 0-99!"));
        if (AdvEditKwotaGr->isVisible())
            AdvEditKwotaGr->setFocus();
        return;
    }
    Wartosci.NAZWA_SZAB = AdvEditSzablon->text();
    Wartosci.NAZWA_WIZYTY = AdvEditWizyta->text();
    Wartosci.KWOTA = AdvEditKwotaZl->value();
    Wartosci.KWOTA_GR = gr;
    Wartosci.TRESC = TekstMemo(MemoTrescSzablonu);
    Wartosci.kod_procedury = KodSzablonu(AdvEditKodProcedury->text(), AdvEditRozpoznanie->text());
    Wartosci.stawkaVat = AdvEditStawkaVat->text();
    Wartosci.LiczbaPunktow = mir::PunktyZTekstu(AdvEditLiczbaPunktow->text());
    // A template whose kind is not in the list opens with none chosen; saving it keeps its own kind.
    const int typ = AdvComboBoxTypSzablonu->currentIndex();
    if (typ >= 0)
        Wartosci.TYP = AdvComboBoxTypSzablonu->itemData(typ).toInt();
    // Index 0 is the all-stations entry, stored as -1, so a template that came with STAN_ID 0 is
    // saved with -1.
    Wartosci.STAN_ID =
        AdvComboBoxStanowiska->currentIndex() > 0 ? AdvComboBoxStanowiska->currentData().toInt() : -1;
    Wartosci.STAN_TYP = AdvComboBoxStanowiskaTyp->currentText();
    // Ends ShowModal with 1, which tells the caller that Wartosci now holds the new values.
    done(mrOk);
}

void TFormSzablonOpisu::ButtonZamknijClick() { done(mrCancel); }

// Replaces the whole template text without asking. The button is visible only while the own form
// is the chosen kind.
void TFormSzablonOpisu::ButtonEchoClick() { UstawTekstMemo(MemoTrescSzablonu, PrzykladFormularzaEcho()); }

// Passes the dictionary window an empty selection before choosing the dictionary, and reads the
// result only after OK. A choice overwrites the visit name as well as the procedure code;
// cancelling changes neither.
void TFormSzablonOpisu::SpeedButtonKodProceduryClick()
{
    UslugiWizyt* u = RejestrUslug().wizyty;
    uslugi::TFormSlownikWybor& s = u->FormSlownikWybor();
    s.UstawWybrane({});
    s.UstawSlownik(QStringLiteral("Słownik kodów ICD-10"), 100, true, QString(), 0, true);
    if (s.ShowModal() != mrOk)
        return;
    const uslugi::WynikSlownika w = s.Wynik();
    AdvEditWizyta->setText(w.WybranaNazwa);
    AdvEditKodProcedury->setText(w.WybranyKodProcedury);
}

void TFormSzablonOpisu::SpeedButtonRozpoznanieClick()
{
    UslugiWizyt* u = RejestrUslug().wizyty;
    uslugi::TFormSlownikWybor& s = u->FormSlownikWybor();
    s.UstawWybrane({});
    s.UstawSlownik(QStringLiteral("Słownik rozpoznań"), 5, true, QString(), 0, false);
    if (s.ShowModal() != mrOk)
        return;
    const QStringList wybrane = s.Wynik().Wybrane;
    // Only the first chosen entry is used, and OK with nothing chosen keeps the diagnosis already
    // in the field.
    if (!wybrane.isEmpty())
        AdvEditRozpoznanie->setText(wybrane.first());
}

void TFormSzablonOpisu::SpeedButtonAnkietaClick()
{
    OtworzMenuAnkiety(MemoTrescSzablonu, SpeedButtonAnkieta->mapToGlobal(QPoint(0, SpeedButtonAnkieta->height())));
}

void TFormSzablonOpisu::OtworzMenuAnkiety(QWidget* cel, const QPoint& punkt)
{
    // Stored before the menu opens, because popup() returns at once and the choice arrives later.
    // The QPointer turns null if the target is destroyed in between, and WstawPytanie then inserts
    // nothing.
    MemoDocelowe = cel;
    PopupMenu1->popup(punkt);
}

void TFormSzablonOpisu::PopupMenu1Popup()
{
    // Deletes the actions of the previous opening together with their connections, so entries do
    // not pile up and no lambda outlives the action it captured.
    PopupMenu1->clear();
    for (const PozycjaMenuAnkiety& p : MenuAnkiety()) {
        QAction* a = p.Numer == kSeparatorAnkiety ? PopupMenu1->addSeparator() : PopupMenu1->addAction(p.Podpis);
        UstawTag(a, p.Numer);
        if (p.Numer != kSeparatorAnkiety)
            connect(a, &QAction::triggered, this, [this, a] { QCHECKR1Click(a); });
    }
}

void TFormSzablonOpisu::QCHECKR1Click(QAction* pozycja)
{
    if (pozycja)
        WstawPytanie(Tag(pozycja));
}

// The help entry opens the help and leaves the text alone. Other numbers insert their sample
// lines, and a number without lines does nothing.
void TFormSzablonOpisu::WstawPytanie(int numer)
{
    if (numer == kPomocAnkiety) {
        OtworzPomocAnkiety(Ust.PomocAnkietyAdres, m_komunikaty);
        return;
    }
    const QStringList linie = LiniePytaniaAnkiety(numer);
    whereToPut->setPlainText(linie.join(u'\n'));
    // The closing line feed makes the text after the cursor start on its own line: lines "a" and
    // "b" give "a", LF, "b", LF.
    const QString wstawka = linie.isEmpty() ? QString() : whereToPut->toPlainText() + u'\n';
    auto* plain = qobject_cast<QPlainTextEdit*>(MemoDocelowe.data());
    auto* rich = qobject_cast<QTextEdit*>(MemoDocelowe.data());
    if ((!plain && !rich) || wstawka.isEmpty())
        return;
    // The controls hold their lines with LF; the stored text gets CR LF when it is read back.
    QTextCursor c = plain ? plain->textCursor() : rich->textCursor();
    const QString calosc = plain ? plain->toPlainText() : rich->toPlainText();
    // Takes the start of the selection whichever way it was made: anchor 10 and position 4 give 4.
    // The selected text is not replaced; the sample goes in front of it.
    const int p = qMin(c.position(), c.anchor());
    int kursor = p;
    const QString nowy = WstawPytanieAnkiety(calosc, p, wstawka, QStringLiteral("\n"), &kursor);
    c.clearSelection();
    c.setPosition(p);
    // WstawPytanieAnkiety returns the whole new text, but only the piece from p up to kursor is
    // inserted; with p 4 and kursor 9 that is characters 4 to 8. Going through the cursor leaves
    // the rest of the document, its formatting and the undo history in place.
    c.insertText(nowy.mid(p, kursor - p));
    // textCursor() returned a copy, so the control's visible cursor moves behind the inserted
    // sample only when the copy is set back.
    plain ? plain->setTextCursor(c) : rich->setTextCursor(c);
}

#include "moc_TFormSzablonOpisu.cpp"
