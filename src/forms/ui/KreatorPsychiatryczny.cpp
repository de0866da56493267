/*
 * Runs an interview as a row of tab pages of which one is visible at a time. "Dalej" checks the
 * conditions of the current page, then moves one page on or, on the last page, builds the document
 * and previews it. "Zakończ" builds once more without a preview and accepts the dialog. The
 * derived wizard supplies the pages, conditions and builder; the builder gets its answers as a
 * snapshot by control name, so the object names given here are part of the contract.
 * StronaPodsumowania is a ready-made page that a wizard can add.
 */
#include "forms/ui/KreatorPsychiatryczny.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiWydrukow.h"
#include "forms/WyborICD10.h"
#include "forms/ui/DokumentyLekarskie.h"
#include "forms/ui/KontrolkiPoNazwie.h"
#include "shell/StronyWWW.h"

namespace psychiatria {

QString PierwszyBlad(const std::vector<Warunek>& warunki)
{
    // Stops at the first failure, so the user gets one message at a time and the order of the
    // table decides which.
    for (const Warunek& w : warunki)
        if (!w.spelniony())
            return w.komunikat;
    return QString();
}

bool Wybrano(const QComboBox* lista) { return !lista->currentText().isEmpty(); }
bool Wpisano(const QPlainTextEdit* memo) { return !memo->toPlainText().trimmed().isEmpty(); }
bool Wpisano(const QLineEdit* pole) { return !pole->text().trimmed().isEmpty(); }

QStringList ListaCzasuTrwania()
{
    return {QStringLiteral("< niż 1 rok"), QStringLiteral(">1 rok"), QStringLiteral("> niż 5 lat")};
}

QPlainTextEdit* Memo(const char* nazwa, int wysokosc)
{
    auto* m = new QPlainTextEdit;
    m->setObjectName(QString::fromLatin1(nazwa));
    // Tab moves on to the next control instead of typing a tab character.
    m->setTabChangesFocus(true);
    m->setFixedHeight(wysokosc);
    return m;
}

QLineEdit* Pole(const char* nazwa)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(nazwa));
    return e;
}

QComboBox* Lista(const char* nazwa, const QStringList& pozycje)
{
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(nazwa));
    c->setEditable(true);
    // Without this, Enter in the editable list would add the typed text to its items.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(pozycje);
    // Adding items to an empty list makes the first one current; -1 undoes that, so Wybrano stays
    // false until something is chosen or typed.
    c->setCurrentIndex(-1);
    c->setMinimumWidth(220);
    c->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return c;
}

QCheckBox* Zaznaczenie(const char* nazwa, const QString& tekst)
{
    auto* c = new QCheckBox(tekst);
    c->setObjectName(QString::fromLatin1(nazwa));
    return c;
}

QGroupBox* Grupa(const char* nazwa, const QString& tytul)
{
    auto* g = new QGroupBox(tytul);
    g->setObjectName(QString::fromLatin1(nazwa));
    // Only as tall as its contents: the page's stretch below takes the rest.
    g->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return g;
}

void Dodaj(QVBoxLayout* uklad, const QString& tekst, QWidget* kontrolka)
{
    if (!tekst.isEmpty()) {
        auto* l = new QLabel(tekst);
        l->setWordWrap(true);
        l->setBuddy(kontrolka);
        uklad->addWidget(l);
    }
    uklad->addWidget(kontrolka);
}

// The summary step ------------------------------------------------------------------------------------------

void StronaPodsumowania::Zbuduj(QTabWidget* strony)
{
    // The controls are created without a parent. Their layouts hand them to the page, and addTab
    // gives the page to the tab widget, so the struct's pointers own nothing.
    TabSheetPod = new QWidget;
    TabSheetPod->setObjectName(QStringLiteral("TabSheetPod"));
    auto* kolumny = new QHBoxLayout(TabSheetPod);
    auto* lewa = new QVBoxLayout;
    auto* prawa = new QVBoxLayout;
    kolumny->addLayout(lewa, 1);
    kolumny->addLayout(prawa, 1);

    MemoDiagonaza = Memo("MemoDiagonaza", 80);
    MemoDiagonaza->setToolTip(QStringLiteral("Podwójne kliknięcie otwiera słownik rozpoznań"));
    SpeedButton2 = new QToolButton;
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setToolTip(QStringLiteral("Słownik rozpoznań"));
    // The wrapper lets the memo and its button stand under one label. It has no object name, so
    // the snapshot skips it.
    auto* diagnoza = new QWidget;
    auto* wiersz = new QHBoxLayout(diagnoza);
    wiersz->setContentsMargins(0, 0, 0, 0);
    wiersz->addWidget(MemoDiagonaza, 1, Qt::AlignTop);
    wiersz->addWidget(SpeedButton2, 0, Qt::AlignTop);
    Dodaj(lewa, QStringLiteral("Diagnoza wg ICD 10"), diagnoza);

    auto* podsumowanie = new QGroupBox(QStringLiteral("Podsumowanie"));
    auto* p = new QVBoxLayout(podsumowanie);
    MemoLeczenie = Memo("MemoLeczenie", 70);
    Dodaj(p, QStringLiteral("Zaordynowane leczenie"), MemoLeczenie);
    CheckBoxPodsumowanieIstota = Zaznaczenie("CheckBoxPodsumowanieIstota", QStringLiteral("\"Istotę\" jego choroby "));
    CheckBoxPodsumowaniePrzebieg = Zaznaczenie("CheckBoxPodsumowaniePrzebieg", QStringLiteral("Planowany przebieg leczenia"));
    CheckBoxPodsumowanieRokowanie = Zaznaczenie("CheckBoxPodsumowanieRokowanie", QStringLiteral("Rokowanie"));
    CheckBoxPodsumowanieSkutkiUboczne =
        Zaznaczenie("CheckBoxPodsumowanieSkutkiUboczne", QStringLiteral("Możliwe działania uboczne zastosowanych leków"));
    Dodaj(p, QStringLiteral("Czy wyjaśniona Pacjentowi językiem zrozumiałym dla Pacjenta"), CheckBoxPodsumowanieIstota);
    p->addWidget(CheckBoxPodsumowaniePrzebieg);
    p->addWidget(CheckBoxPodsumowanieRokowanie);
    p->addWidget(CheckBoxPodsumowanieSkutkiUboczne);
    lewa->addWidget(podsumowanie);
    lewa->addStretch();

    MemoObjawy = Memo("MemoObjawy", 80);
    Dodaj(prawa,
          QStringLiteral("Objawy, które jeśli pojawiłyby się w trakcie leczenia powinny skłonić pacjenta do kontaktu z lekarzem"),
          MemoObjawy);
    AdvEditTerminNastepnejWizyty = Pole("AdvEditTerminNastepnejWizyty");
    Dodaj(prawa, QStringLiteral("Termin następnej wizyty"), AdvEditTerminNastepnejWizyty);
    CheckBoxMysliSamobojcze = Zaznaczenie("CheckBoxMysliSamobojcze", QStringLiteral("Tak"));
    Dodaj(prawa, QStringLiteral("Czy Pacjent zgłasza myśli samobójcze?"), CheckBoxMysliSamobojcze);
    GroupBoxMysliSamobojcze = Grupa("GroupBoxMysliSamobojcze");
    auto* g = new QVBoxLayout(GroupBoxMysliSamobojcze);
    MemoSkierowanieSzpital = Memo("MemoSkierowanieSzpital", 60);
    Dodaj(g, QStringLiteral("do jakiego Szpitala został skierowany?"), MemoSkierowanieSzpital);
    prawa->addWidget(GroupBoxMysliSamobojcze);
    prawa->addStretch();

    // The caption stays empty here because UstawKrok writes it when the page becomes current.
    strony->addTab(TabSheetPod, QString());
    // The slot keeps the address of this struct, so the struct must stay in place, neither moved
    // nor destroyed, while the page can still be clicked.
    QObject::connect(SpeedButton2, &QToolButton::clicked, TabSheetPod, [this] { SpeedButton2Click(); });
    dokumenty::PodwojneKlikniecie(MemoDiagonaza, SpeedButton2);
}

std::vector<Warunek> StronaPodsumowania::Warunki() const
{
    // The last condition applies only with the box ticked: unticked it holds whatever the memo
    // contains, ticked with a blank memo it gives the hospital message. The lambdas read the
    // controls when they are called, and keep `this`, so the table must not outlive the struct.
    return {
        {[this] { return Wpisano(MemoDiagonaza); }, QStringLiteral("Wpisz diagnozę!")},
        {[this] { return Wpisano(MemoLeczenie); }, QStringLiteral("Wpisz Zaordynowane leczenie!")},
        {[this] { return Wpisano(AdvEditTerminNastepnejWizyty); }, QStringLiteral("Wpisz termin następnej wizyty!")},
        {[this] { return !CheckBoxMysliSamobojcze->isChecked() || Wpisano(MemoSkierowanieSzpital); },
         QStringLiteral("Wpisz do jakiego szpitala skierowano pacjenta!")},
    };
}

void StronaPodsumowania::OdswiezWidocznosc()
{
    // Hiding the group does not clear its memo. A hospital typed before the box was unticked stays
    // in the control and goes into the snapshot, as MigawkaOkna does not look at visibility.
    GroupBoxMysliSamobojcze->setVisible(CheckBoxMysliSamobojcze->isChecked());
}

void StronaPodsumowania::SpeedButton2Click()
{
    QStringList kody;
    // A cancelled dictionary leaves the memo as it was.
    if (!mir::OtworzSlownikICD10(mir::WariantICD10::MemoDiagnoza, QString(), &kody))
        return;
    QString linie = mir::WynikWyboruICD10(mir::WariantICD10::MemoDiagnoza, kody, SlownikRozpoznan).Nazwy;
    linie.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Replaces the whole memo, including lines typed by hand.
    MemoDiagonaza->setPlainText(linie);
}

// The wizard window -----------------------------------------------------------------------------------------

KreatorPsychiatryczny::KreatorPsychiatryczny(QWidget* parent) : QDialog(parent)
{
    resize(820, 640);
    auto* uklad = new QVBoxLayout(this);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    uklad->addWidget(PageControl1, 1);

    auto* przyciski = new QHBoxLayout;
    auto przycisk = [&](const char* nazwa, const QString& tekst) {
        auto* b = new QPushButton(tekst);
        b->setObjectName(QString::fromLatin1(nazwa));
        // Otherwise Enter in a one-line field would press one of these buttons, as QDialog makes
        // auto-default buttons react to it.
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
        przyciski->addWidget(b);
        return b;
    };
    przyciski->addStretch();
    ButtonWstecz = przycisk("ButtonWstecz", QStringLiteral("<  Wstecz"));
    ButtonDalej = przycisk("ButtonDalej", QStringLiteral("Dalej >"));
    przyciski->addSpacing(16);
    Button4 = przycisk("Button4", QStringLiteral("Przerwij"));
    ButtonKoniec = przycisk("ButtonKoniec", QStringLiteral("Zakończ"));
    uklad->addLayout(przyciski);

    connect(ButtonDalej, &QPushButton::clicked, this, [this] { ButtonDalejClick(); });
    connect(ButtonWstecz, &QPushButton::clicked, this, [this] { ButtonWsteczClick(); });
    connect(ButtonKoniec, &QPushButton::clicked, this, [this] { ButtonKoniecClick(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // The first page added becomes current and emits this signal, so OdswiezKrok may run while a
    // derived constructor is still building pages and must cope with that. No page is added in
    // this constructor, where OdswiezKrok is still pure virtual.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
}

QVBoxLayout* KreatorPsychiatryczny::DodajStrone(const QString& nazwa, QWidget** strona)
{
    auto* s = new QWidget;
    s->setObjectName(nazwa);
    PageControl1->addTab(s, QString());
    if (strona)
        *strona = s;
    return new QVBoxLayout(s);
}

void KreatorPsychiatryczny::OdswiezajPo(std::initializer_list<QAbstractButton*> przyciski)
{
    // toggled also fires when code changes the state, so answers filled in by the caller refresh
    // the visibility just as clicks do.
    for (QAbstractButton* b : przyciski)
        connect(b, &QAbstractButton::toggled, this, [this] { OdswiezWidocznosc(); });
}

mir::PytaniaIKomunikaty& KreatorPsychiatryczny::K() { return mir::KomunikatyLubOkienne(Komunikaty); }

// Rejected is 0 in Qt, while callers expect mrCancel, which is 2; Escape and the window's close
// button end here as mrCancel too.
int KreatorPsychiatryczny::ShowModal() { return exec() == QDialog::Accepted ? mrOk : mrCancel; }

void KreatorPsychiatryczny::PokazKrok(int indeks)
{
    // A hidden tab cannot become the current one.
    PageControl1->setTabVisible(indeks, true);
    PageControl1->setCurrentIndex(indeks);
    // currentChanged stays silent when the page is already current, as on the first showing, hence
    // the direct call. On a real change OdswiezKrok runs twice, so it must be repeatable.
    OdswiezKrok();
}

void KreatorPsychiatryczny::UstawKrok(int numer, int liczba, bool wstecz, bool koniec, bool drukuj)
{
    // The caption uses `numer` and not the tab index, so a wizard that skips pages can still count
    // without gaps: numer 2 and liczba 5 give "Nowa wizyta: krok 2 z 5".
    const int biezaca = PageControl1->currentIndex();
    for (int i = 0; i < PageControl1->count(); ++i) {
        PageControl1->setTabVisible(i, i == biezaca);
        PageControl1->setTabText(i, i == biezaca ? QStringLiteral("Nowa wizyta: krok %1 z %2").arg(numer).arg(liczba)
                                                 : QString());
    }
    ButtonDalej->setEnabled(true);
    ButtonDalej->setText(drukuj ? QStringLiteral("Drukuj") : QStringLiteral("Dalej >"));
    ButtonWstecz->setEnabled(wstecz);
    ButtonKoniec->setEnabled(koniec);
}

void KreatorPsychiatryczny::PageControl1Change() { OdswiezKrok(); }

void KreatorPsychiatryczny::ButtonDalejClick()
{
    const int indeks = PageControl1->currentIndex();
    // A failed condition keeps the user on the page and also holds back the print on the last one.
    const QString blad = PierwszyBlad(WarunkiStrony(indeks));
    if (!blad.isEmpty()) {
        K().Pokaz(blad);
        return;
    }
    // Printing does not close the wizard: the answers can still be changed and printed again.
    if (OstatniaStrona(indeks))
        Drukuj(true);
    else
        PokazKrok(indeks + 1);
}

void KreatorPsychiatryczny::ButtonWsteczClick()
{
    const int indeks = PageControl1->currentIndex();
    // The method is public and can be called without the button, so the button's state is tested
    // here as well.
    if (ButtonWstecz->isEnabled() && indeks > 0)
        PokazKrok(indeks - 1);
}

void KreatorPsychiatryczny::ButtonKoniecClick()
{
    // The lines the visit keeps are made of the answers as they are now: finishing without a print, or
    // after edits that followed one, must not leave the interview out of the visit or keep stale lines.
    Drukuj(false);
    done(QDialog::Accepted);
}

// An earlier print may have filled WynikOpisu already, so its lines count only together with mrOk.
void KreatorPsychiatryczny::Button4Click() { done(QDialog::Rejected); }

bool KreatorPsychiatryczny::Drukuj(bool podglad)
{
    UslugiWydrukow* wydruki = RejestrUslug().wydruki;
    uslugi::TFormCreateWydruk& druk = wydruki->FormCreateWydruk();
    // Cleared before each build, so that repeated prints do not pile up lines from earlier ones.
    WynikOpisu.clear();
    // The snapshot covers the whole window, pages that are hidden now included, so the builder
    // sees the answers of the earlier steps.
    Buduj(druk, mir::MigawkaOkna(this));
    if (podglad)
        druk.PodgladWydruku(false, QString(), -1, true, false);
    return true;
}

}  // namespace psychiatria

#include "moc_KreatorPsychiatryczny.cpp"
