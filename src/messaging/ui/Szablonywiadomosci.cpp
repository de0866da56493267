// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "messaging/ui/Szablonywiadomosci.h"

#include "data/db/MirovelBazaModule.h"
#include "data/db/TADOQuery.h"
#include "data/widgets/Kontrolki.h"
#include "data/ui/Upytanie.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "shell/ui/Okna.h"

#include <QtGui/QAction>
#include <QtGui/QTextCursor>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

/// The columns' width in the table: a longer value is refused before it is written.
constexpr int kDlugoscPola = 200;

// One row of the placeholder menu. The tag ties a menu action back to its row, and separatorPo
// puts a dividing line after the action.
struct Pole {
    int tag;
    const char* tytul;
    // Inserted through QLatin1String, so a placeholder must stay within Latin-1, while tytul is
    // decoded as UTF-8 and may hold Polish letters.
    const char* znacznik;
    bool separatorPo;
};

// The menu follows this order, not the order of the tags: 102 stands after 107. A tag has to be
// unique, because Zasiedemdni1Click takes the first row that carries it.
const Pole kPola[] = {
    {1, "Rezerwacja - data", "#REZERWACJA_DATA#", false},
    {2, "Rezerwacja - godzina", "#REZERWACJA_GODZINA#", false},
    {3, "Rezerwacja - Nazwa usługi / wizyty", "#REZERWACJA_NAZWA_USLUGI#", false},
    {4, "Rezerwacja  -  Imię i nazwisko pacjenta", "#REZERWACJA_NAZWA_KLIENT#", false},
    {5, "Rezerwacja - Identyfikator rejestracji", "#REZERWACJA_ID#", true},
    {100, "Wizyta - data", "#WIZYTA_DATA#", false},
    {105, "Wizyta - opis", "#WIZYTA_OPIS#", false},
    {106, "Wizyta - zalecenia", "#WIZYTA_ZALECENIA#", false},
    {107, "Wizyta - rozpoznanie", "#WIZYTA_ROZPOZNANIE#", false},
    {102, "Wizyta - Imię i nazwisko pacjenta", "#WIZYTA_PACJENT#", true},
    {103, "Stanowisko - Imię i nazwisko lekarza", "#IMIE_NAZWISKO_LEKARZA#", false},
    {104, "Stanowisko - Nagłówek", "#NAGLOWEK_STANOWISKA#", true},
    {108, "Wysłanie dokumentu - Nazwa dokumentu", "#NAZWA_DOKUMENTU#", true},
    {110, "Informacja o szyfrowaniu załączników", "#SZYFROWANIE#", false},
};

}  // namespace

TFormSzablony::TFormSzablony(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSzablony"));
    setWindowTitle(QStringLiteral("Szablony wiadomości"));
    auto nazwij = [](QWidget* w, const char* n) { w->setObjectName(QLatin1String(n)); };

    PanelGora = new QWidget(this);
    nazwij(PanelGora, "PanelGora");
    AdvComboBoxSzablon = new QComboBox(PanelGora);
    nazwij(AdvComboBoxSzablon, "AdvComboBoxSzablon");
    ButtonUsun = new QPushButton(QStringLiteral("Usuń szablon"), PanelGora);
    nazwij(ButtonUsun, "ButtonUsun");
    auto* gora = new QHBoxLayout(PanelGora);
    gora->setContentsMargins(0, 0, 0, 0);
    gora->addWidget(new QLabel(QStringLiteral("Lista szablonów"), PanelGora));
    gora->addWidget(AdvComboBoxSzablon, 1);
    gora->addWidget(ButtonUsun);

    AdvEditNazwa = new QLineEdit(this);
    nazwij(AdvEditNazwa, "AdvEditNazwa");
    AdvEditTemat = new QLineEdit(this);
    nazwij(AdvEditTemat, "AdvEditTemat");
    MemoTresc = new QPlainTextEdit(this);
    nazwij(MemoTresc, "MemoTresc");
    MemoTresc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GroupBoxZalacznik = new QGroupBox(QStringLiteral(" Załącznik "), this);
    nazwij(GroupBoxZalacznik, "GroupBoxZalacznik");
    AdvEditZalacznik = new QLineEdit(GroupBoxZalacznik);
    nazwij(AdvEditZalacznik, "AdvEditZalacznik");
    ButtonZalacznik = new QToolButton(GroupBoxZalacznik);
    nazwij(ButtonZalacznik, "ButtonZalacznik");
    ButtonZalacznik->setText(QStringLiteral("..."));
    auto* zal = new QHBoxLayout(GroupBoxZalacznik);
    zal->addWidget(AdvEditZalacznik, 1);
    zal->addWidget(ButtonZalacznik);

    ButtonZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    nazwij(ButtonZapisz, "ButtonZapisz");
    ButtonZapiszNew = new QPushButton(QStringLiteral("Zapisz jako nowy"), this);
    nazwij(ButtonZapiszNew, "ButtonZapiszNew");
    Button2 = new QPushButton(QStringLiteral("Wstaw pole"), this);
    nazwij(Button2, "Button2");
    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    nazwij(Button1, "Button1");
    // A push button in a dialog is auto-default unless told otherwise, so Enter in one of the line
    // edits could press a button, the deleting one included.
    for (QPushButton* p : {ButtonUsun, ButtonZapisz, ButtonZapiszNew, Button2, Button1})
        p->setAutoDefault(false);

    PopupMenuPola = new QMenu(this);
    PopupMenuPola->setObjectName(QStringLiteral("PopupMenuPola"));
    // The actions share one slot. The tag kept as a dynamic property is what tells them apart
    // there, so a new placeholder needs only a new row in kPola.
    for (const Pole& p : kPola) {
        QAction* a = PopupMenuPola->addAction(QString::fromUtf8(p.tytul));
        a->setObjectName(QStringLiteral("Pole%1").arg(p.tag));
        a->setProperty("Tag", p.tag);
        connect(a, &QAction::triggered, this, &TFormSzablony::Zasiedemdni1Click);
        if (p.separatorPo)
            PopupMenuPola->addSeparator();
    }

    auto* glowny = new QVBoxLayout(this);
    glowny->addWidget(PanelGora);
    glowny->addWidget(new QLabel(QStringLiteral("Nazwa szablonu"), this));
    glowny->addWidget(AdvEditNazwa);
    glowny->addWidget(new QLabel(QStringLiteral("Temat"), this));
    glowny->addWidget(AdvEditTemat);
    glowny->addWidget(new QLabel(QStringLiteral("Treść wiadomości"), this));
    glowny->addWidget(MemoTresc, 1);
    glowny->addWidget(GroupBoxZalacznik);
    auto* dol = new QHBoxLayout;
    dol->addWidget(ButtonZapisz);
    dol->addWidget(ButtonZapiszNew);
    dol->addWidget(Button2);
    dol->addStretch();
    dol->addWidget(Button1);
    glowny->addLayout(dol);
    resize(620, 520);

    // activated comes only from a choice made by the user. The setCurrentIndex calls in this class
    // therefore load nothing by themselves, and WczytajSzablony has to call the slot on its own.
    connect(AdvComboBoxSzablon, &QComboBox::activated, this, &TFormSzablony::AdvComboBoxSzablonChange);
    connect(ButtonUsun, &QPushButton::clicked, this, &TFormSzablony::ButtonUsunClick);
    // textChanged also fires when the program sets the text, which is why the loading code blocks
    // the signals of these two fields.
    connect(AdvEditNazwa, &QLineEdit::textChanged, this, &TFormSzablony::AdvEditTematChange);
    connect(AdvEditTemat, &QLineEdit::textChanged, this, &TFormSzablony::AdvEditTematChange);
    connect(ButtonZapisz, &QPushButton::clicked, this, &TFormSzablony::ButtonZapiszClick);
    connect(ButtonZapiszNew, &QPushButton::clicked, this, &TFormSzablony::ButtonZapiszNewClick);
    connect(Button2, &QPushButton::clicked, this, &TFormSzablony::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonZalacznik, &QToolButton::clicked, this, [this] {
        const QString p = WybierzPlik ? WybierzPlik()
                                      : QFileDialog::getOpenFileName(this, QStringLiteral("Wybierz załącznik"));
        // An empty path means the choice was cancelled, and the attachment already entered stays.
        if (!p.isEmpty())
            AdvEditZalacznik->setText(p);
    });
}

mir::PytaniaIKomunikaty& TFormSzablony::K() const { return mir::KomunikatyLubOkienne(Komunikaty); }

// Only stores the settings. They reach the fields and buttons in FormActivate when the window is
// shown, so this has to be called before ShowModal.
void TFormSzablony::Przygotuj(int idSzablonu, bool ograniczony)
{
    SzablonWybrany = idSzablonu;
    Ograniczony = ograniczony;
}

int TFormSzablony::ShowModal() { return Okna::PokazModalnie(*this); }

// The window is reused, so showing it resets it from the opener's settings instead of leaving the
// template of the previous opening in the fields.
void TFormSzablony::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Brings the window to the state that Przygotuj asked for. In the restricted mode the name is
// read-only and the list, the deletion and saving as new are hidden, which leaves the subject,
// text and attachment of the one template to edit.
void TFormSzablony::FormActivate()
{
    NazwaDoWybrania.clear();
    AdvComboBoxSzablon->clear();
    AdvEditTemat->clear();
    MemoTresc->clear();
    IdSzablonu = SzablonWybrany;
    AdvEditNazwa->setReadOnly(Ograniczony);
    PanelGora->setVisible(!Ograniczony);
    ButtonZapiszNew->setVisible(!Ograniczony);
    // The id goes by value, which matters because WczytajSzablony sets IdSzablonu to -1 before it
    // looks for the id.
    WczytajSzablony(IdSzablonu);
}

// Refills the list and loads one template: the one with the given id or, when id is -1, the one
// named in NazwaDoWybrania. When neither is found, nothing is selected, the fields are empty and
// IdSzablonu stays -1. ButtonZapiszClick passes the id it saved, while adding and deleting pass
// -1.
void TFormSzablony::WczytajSzablony(int id)
{
    // 1.
    AdvComboBoxSzablon->clear();
    IdSzablonu = -1;
    // 2.
    int doWczytania = -1;
    if (MirDM) {
        mir::TADOQuery q(&MirDM->ADOBazaMirovel);
        if (TMirDM::Wykonaj(q, QStringLiteral("select IDS, Nazwa from sl_szablony_pow order by nazwa"), true)) {
            for (; !q.Eof(); q.Next()) {
                const int ids = q.FieldByName(QStringLiteral("IDS")).AsInteger();
                const QString nazwa = q.FieldByName(QStringLiteral("Nazwa")).AsString();
                // The IDS travels with the item, so a position in the list leads back to the row
                // even though the list is sorted by name.
                AdvComboBoxSzablon->addItem(nazwa, ids);
                // The name counts only when no id was asked for, and it has to match exactly,
                // letter case included. The loop runs to the end, so with several matches the last
                // one is selected.
                if (ids == id || (id == -1 && !NazwaDoWybrania.isEmpty() && nazwa == NazwaDoWybrania))
                    doWczytania = AdvComboBoxSzablon->count() - 1;
            }
        }
    }
    // 3.
    AdvComboBoxSzablon->setCurrentIndex(doWczytania);
    // Without the blockers each clear and setText would run UstawPrzyciski on half-filled fields.
    // The blockers last until the end of the method.
    const QSignalBlocker bn(AdvEditNazwa), bt(AdvEditTemat);
    // Emptied before loading, so that a failed load leaves empty fields together with IdSzablonu
    // at -1, not the text of the previous template.
    AdvEditNazwa->clear();
    AdvEditTemat->clear();
    MemoTresc->clear();
    AdvEditZalacznik->clear();
    if (doWczytania >= 0)
        AdvComboBoxSzablonChange();
    // 4.
    UstawPrzyciski();
    // The name serves one reload only. Left in place, it would be selected again by a later call
    // with -1.
    NazwaDoWybrania.clear();
}

// Loads the selected template from the table and keeps what a later save compares against. It
// reads the row anew because the list holds only names and ids.
void TFormSzablony::AdvComboBoxSzablonChange()
{
    const int i = AdvComboBoxSzablon->currentIndex();
    if (i >= 0 && MirDM) {
        mir::TADOQuery q(&MirDM->ADOBazaMirovel);
        if (TMirDM::Wykonaj(q, QStringLiteral("select * from sl_szablony_pow where ids = ?"), true,
                            {AdvComboBoxSzablon->itemData(i)}) &&
            !q.Eof()) {
            IdSzablonu = q.FieldByName(QStringLiteral("IDS")).AsInteger();
            const QSignalBlocker bn(AdvEditNazwa), bt(AdvEditTemat);
            AdvEditTemat->setText(q.FieldByName(QStringLiteral("Temat")).AsString());
            AdvEditNazwa->setText(q.FieldByName(QStringLiteral("Nazwa")).AsString());
            UstawTekstMemo(MemoTresc, q.FieldByName(QStringLiteral("TRESC")).AsString());
            AdvEditZalacznik->setText(q.FieldByName(QStringLiteral("ZALACZNIK")).AsString());
            // The order must be that of TekstyPol, since the two are paired by position here and
            // again in ButtonZapiszClick.
            PolaSzablonu = {{QStringLiteral("NAZWA"), QStringLiteral("Nazwa szablonu")},
                            {QStringLiteral("TEMAT"), QStringLiteral("Temat")},
                            {QStringLiteral("TRESC"), QStringLiteral("Treść wiadomości")},
                            {QStringLiteral("ZALACZNIK"), QStringLiteral("Załącznik")}};
            // Taken back from the fields after they were filled, so pokazana holds the text as the
            // widgets return it, next to odczytana with the value from the database.
            const QVariantList pokazane = TekstyPol();
            for (int k = 0; k < PolaSzablonu.size(); ++k) {
                PolaSzablonu[k].odczytana = q.FieldByName(PolaSzablonu[k].kolumna).Value();
                PolaSzablonu[k].pokazana = pokazane[k];
            }
        }
    }
    UstawPrzyciski();
}

// Derives the buttons from IdSzablonu, the name and the list. With "Wizyta" loaded, the name
// "WIZYTA" allows only saving in place, while "Wizyta 2" allows both saving in place and saving as
// new. An empty name allows neither, and without a loaded template only saving as new is possible.
void TFormSzablony::UstawPrzyciski()
{
    ButtonUsun->setEnabled(IdSzablonu != -1);
    const QString nazwa = AdvEditNazwa->text();
    if (nazwa.isEmpty()) {
        ButtonZapisz->setEnabled(false);
        ButtonZapiszNew->setEnabled(false);
    } else if (AdvComboBoxSzablon->count() == 0 || IdSzablonu == -1) {
        ButtonZapiszNew->setEnabled(true);
        ButtonZapisz->setEnabled(false);
    } else {
        ButtonZapisz->setEnabled(true);
        ButtonZapiszNew->setEnabled(nazwa.compare(AdvComboBoxSzablon->currentText(), Qt::CaseInsensitive) != 0);
    }
}

void TFormSzablony::AdvEditTematChange() { UstawPrzyciski(); }

// Searches the list as last loaded, not the table, so a name is compared with what this window
// currently shows.
int TFormSzablony::PozycjaNazwy(const QString& nazwa) const
{
    for (int i = 0; i < AdvComboBoxSzablon->count(); ++i)
        if (AdvComboBoxSzablon->itemText(i).compare(nazwa, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Counts UTF-16 units: 200 pass, 201 are refused. The message text is not limited here. The number
// in the message is written out, so it has to change together with kDlugoscPola.
bool TFormSzablony::SprawdzDlugosci()
{
    if (AdvEditNazwa->text().size() > kDlugoscPola || AdvEditTemat->text().size() > kDlugoscPola ||
        AdvEditZalacznik->text().size() > kDlugoscPola) {
        K().Pokaz(QStringLiteral("Nazwa, temat i załącznik szablonu mogą mieć najwyżej 200 znaków."));
        return false;
    }
    return true;
}

// Saves the loaded template in place. ZapiszPolaOkna gets the value read, the text shown and the
// text now for each column. A refused or failed save leaves the typed text in the fields.
void TFormSzablony::ButtonZapiszClick()
{
    const int p = PozycjaNazwy(AdvEditNazwa->text());
    // A hit at the current position is the template itself, so keeping its name or changing only
    // the letter case is allowed.
    if (p != -1 && p != AdvComboBoxSzablon->currentIndex()) {
        K().Pokaz(QStringLiteral("Szablon o takiej nazwie już istnieje!"));
        return;
    }
    if (!MirDM || IdSzablonu == -1 || !SprawdzDlugosci())
        return;
    const QVariantList teraz = TekstyPol();
    for (int k = 0; k < PolaSzablonu.size(); ++k)
        PolaSzablonu[k].teraz = teraz[k];
    try {
        mir::ZapiszPolaOkna(MirDM->ADOBazaMirovel, QStringLiteral("sl_szablony_pow"), QStringLiteral("ids"), IdSzablonu,
                            PolaSzablonu);
    } catch (const mir::KonfliktZapisu& e) {
        // The fields keep what was typed; saving again applies it over the values now shown in the message.
        K().Pokaz(QString::fromUtf8(e.what()));
        return;
    } catch (const mir::WierszUsuniety& e) {
        K().Pokaz(QString::fromUtf8(e.what()) + QStringLiteral("\nMożesz zapisać go jako nowy szablon."));
        // With the id gone, UstawPrzyciski offers only saving as new, which is what the message
        // suggests, and the typed text is still there to be saved.
        IdSzablonu = -1;
        {
            const QSignalBlocker b(AdvComboBoxSzablon);
            AdvComboBoxSzablon->removeItem(AdvComboBoxSzablon->currentIndex());
            // After a removal the combo box may move on to a neighbour, whose name would then
            // stand above the text of the removed template.
            AdvComboBoxSzablon->setCurrentIndex(-1);
        }
        UstawPrzyciski();
        return;
    } catch (const std::exception& e) {
        K().Pokaz(QStringLiteral("Nie udało się zapisać szablonu.\n\n") + QString::fromUtf8(e.what()));
        return;
    }
    // The reload puts a renamed template in its sorted place and reads the saved row again, so the
    // next save compares with the new values.
    WczytajSzablony(IdSzablonu);
}

QVariantList TFormSzablony::TekstyPol() const
{
    return {AdvEditNazwa->text(), AdvEditTemat->text(), TekstMemo(MemoTresc), AdvEditZalacznik->text()};
}

// Adds the fields as a new row. The name must not be in the list yet, also apart from letter case,
// because the reload finds the new row by its name.
void TFormSzablony::ButtonZapiszNewClick()
{
    if (PozycjaNazwy(AdvEditNazwa->text()) != -1) {
        K().Pokaz(QStringLiteral("Szablon o takiej nazwie już istnieje!"));
        return;
    }
    if (!MirDM || !SprawdzDlugosci())
        return;
    if (!WykonajSQL(QStringLiteral("insert into sl_szablony_pow (NAZWA, TEMAT, TRESC, ZALACZNIK) values (?, ?, ?, ?)"),
                    false, {AdvEditNazwa->text(), AdvEditTemat->text(), TekstMemo(MemoTresc), AdvEditZalacznik->text()})) {
        K().Pokaz(QStringLiteral("Nie udało się zapisać szablonu."));
        return;
    }
    // The insert hands back no id, so the name tells WczytajSzablony(-1) which row to select.
    NazwaDoWybrania = AdvEditNazwa->text();
    WczytajSzablony(-1);
}

void TFormSzablony::ButtonUsunClick()
{
    const int i = AdvComboBoxSzablon->currentIndex();
    if (i < 0 || !MirDM)
        return;
    const QString pytanie = QStringLiteral("Czy chcesz usunąć wybrany szablon?");
    if (!(Zapytaj ? Zapytaj(pytanie) : Okno<TFormPytanie>().Zapytaj(pytanie)))
        return;
    // Deletes by the id kept with the selected item. The reload that follows selects nothing, so
    // the window is left with empty fields.
    if (!WykonajSQL(QStringLiteral("delete from sl_szablony_pow where ids = ?"), false,
                    {AdvComboBoxSzablon->itemData(i)})) {
        K().Pokaz(QStringLiteral("Nie udało się zapisać szablonu."));
        return;
    }
    NazwaDoWybrania.clear();
    WczytajSzablony(-1);
}

// Opens the menu at the button's lower left corner. popup returns at once, and the choice arrives
// later in Zasiedemdni1Click.
void TFormSzablony::Button2Click() { PopupMenuPola->popup(Button2->mapToGlobal(QPoint(0, Button2->height()))); }

// Shared slot of the placeholder actions. It finds the action through sender(), so a direct call,
// which has no sender, inserts nothing.
void TFormSzablony::Zasiedemdni1Click()
{
    const auto* a = qobject_cast<const QAction*>(sender());
    if (!a)
        return;
    const int tag = a->property("Tag").toInt();
    for (const Pole& p : kPola)
        if (p.tag == tag) {
            // Straight into the text at the caret, over a selection; what the user copied stays copied.
            QTextCursor c = MemoTresc->textCursor();
            c.insertText(QLatin1String(p.znacznik));
            // textCursor returned a copy. Setting it back places the caret behind the inserted
            // placeholder, and the focus lets the user type on from there.
            MemoTresc->setTextCursor(c);
            MemoTresc->setFocus();
            return;
        }
}
