/*
 * Edits one reservation in a dialog and hands the result back as a value; the reservation itself
 * is not written to the database here. The caller sets context with Ustaw, fills the form with
 * Przygotuj, runs the dialog and then reads Wynik. Member fields hold the result while the widgets
 * hold what is being typed, and ZapiszDane is the step that copies the typed values into the
 * fields. Person data comes from the patient row, the patient form or the person list, and each of
 * these routes ends by refreshing the buttons. IdPacjenta steers much of the behaviour: -1 means
 * no patient yet, -100 an internet booking shown for reading only.
 */
#include "calendar/ui/TFormRezerwacjaItem.h"

#include <QtGui/QIntValidator>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "calendar/ui/OsobaRezerwacji.h"
#include "data/util/Kolory.h"
#include "data/widgets/Kontrolki.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pesel.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/util/RezCustoms.h"
#include "data/slowniki/Slowniki.h"
#include "data/widgets/EtykietaHtml.h"
#include "data/uslugi/Uslugi.h"
#include "data/uslugi/UslugiEZdrowia.h"
#include "data/uslugi/UslugiPacjentow.h"
#include "data/uslugi/UslugiWizyt.h"
#include "shell/StronyWWW.h"
#include "shell/UruchomienieModulu.h"
#include "shell/Ustawienia.h"

namespace {

QLabel* Etykieta(QWidget* rodzic, const QString& tekst) { return new QLabel(tekst, rodzic); }

}  // namespace

TFormRezerwacjaItem::TFormRezerwacjaItem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRezerwacjaItem"));
    setWindowTitle(QStringLiteral("Rezerwacja"));
    // Replaces the whole set of window flags, so any further flag has to be added to this
    // expression and not set earlier.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    // ---- the person
    GroupBoxOsoba = new QGroupBox(QStringLiteral("  Dane osoby  "), this);
    AdvEditNazwisko = rezerwacje::NowaEdycja(GroupBoxOsoba, "AdvEditNazwisko", false);
    AdvEditTelefon = rezerwacje::NowaEdycja(GroupBoxOsoba, "AdvEditTelefon", false);
    AdvEditEmail = rezerwacje::NowaEdycja(GroupBoxOsoba, "AdvEditEmail", false);
    AdvEditPESEL = rezerwacje::NowaEdycja(GroupBoxOsoba, "AdvEditPESEL", false);
    AdvEditDataOstatniejWizyty = rezerwacje::NowaEdycja(GroupBoxOsoba, "AdvEditDataOstatniejWizyty", false);
    AdvEditDataNastepnejWizyty = rezerwacje::NowaEdycja(GroupBoxOsoba, "AdvEditDataNastepnejWizyty", false);
    AdvEditDataOstatniejWizyty->setReadOnly(true);
    AdvEditDataNastepnejWizyty->setReadOnly(true);
    ButtonWybierzZmien = rezerwacje::NowyPrzycisk(GroupBoxOsoba, "ButtonWybierzZmien", QStringLiteral("Zmień [ F3 ]"));
    ButtonEdytujNowy =
        rezerwacje::NowyPrzycisk(GroupBoxOsoba, "ButtonEdytujNowy", QStringLiteral("Edytuj dane [ F2 ]"));
    ButtonDrukuj = rezerwacje::NowyPrzycisk(GroupBoxOsoba, "ButtonDrukuj", QStringLiteral("Karta "));
    ButtonSprawdzEwus = rezerwacje::NowyPrzycisk(GroupBoxOsoba, "ButtonSprawdzEwus", QStringLiteral("Sprawdź eWUŚ"));
    ButtonZgoda = rezerwacje::NowyPrzycisk(GroupBoxOsoba, "ButtonZgoda", QStringLiteral("Zgoda"));
    LabelStatus = new QLabel(GroupBoxOsoba);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    // Needed for the insurance colour: ButtonSprawdzEwusClick sets only the palette's Window role,
    // and a plain label does not paint that background by itself.
    LabelStatus->setAutoFillBackground(true);
    LabelStatus->setAlignment(Qt::AlignCenter);
    LabelStatus->setWordWrap(true);
    LabelStatus->setFrameShape(QFrame::Panel);
    LabelStatus->setVisible(false);

    auto* osoba = new QGridLayout(GroupBoxOsoba);
    osoba->addWidget(Etykieta(GroupBoxOsoba, QStringLiteral("Nazwisko i imię")), 0, 0);
    osoba->addWidget(AdvEditNazwisko, 0, 1, 1, 2);
    osoba->addWidget(ButtonWybierzZmien, 0, 3);
    osoba->addWidget(Etykieta(GroupBoxOsoba, QStringLiteral("Telefon")), 1, 0);
    osoba->addWidget(AdvEditTelefon, 1, 1, 1, 2);
    osoba->addWidget(ButtonEdytujNowy, 1, 3);
    osoba->addWidget(Etykieta(GroupBoxOsoba, QStringLiteral("E-mail")), 2, 0);
    osoba->addWidget(AdvEditEmail, 2, 1, 1, 2);
    osoba->addWidget(ButtonDrukuj, 2, 3);
    osoba->addWidget(Etykieta(GroupBoxOsoba, QStringLiteral("PESEL")), 3, 0);
    osoba->addWidget(AdvEditPESEL, 3, 1);
    osoba->addWidget(ButtonSprawdzEwus, 3, 2);
    osoba->addWidget(ButtonZgoda, 3, 3);
    osoba->addWidget(LabelStatus, 4, 1, 1, 3);
    osoba->addWidget(Etykieta(GroupBoxOsoba, QStringLiteral("Data ostatniej wizyty")), 5, 0);
    osoba->addWidget(AdvEditDataOstatniejWizyty, 5, 1, 1, 3);
    osoba->addWidget(Etykieta(GroupBoxOsoba, QStringLiteral("Data następnej rezerwacji")), 6, 0);
    osoba->addWidget(AdvEditDataNastepnejWizyty, 6, 1, 1, 3);
    osoba->setColumnStretch(1, 1);

    // ---- the reservation
    GroupBoxRezerwacja = new QGroupBox(QStringLiteral("  Dane rezerwacji  "), this);
    MemoOpis = new QPlainTextEdit(GroupBoxRezerwacja);
    MemoOpis->setObjectName(QStringLiteral("MemoOpis"));
    MemoOpis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this Tab would insert a tab character into the description instead of moving to the
    // next field.
    MemoOpis->setTabChangesFocus(true);
    MemoOpis->setFixedHeight(60);
    // Mouse events inside a scroll area go to its viewport and not to the QPlainTextEdit itself,
    // so the double click tested in eventFilter has to be looked for there.
    MemoOpis->viewport()->installEventFilter(this);
    Button5 = rezerwacje::NowyPrzycisk(GroupBoxRezerwacja, "Button5", QStringLiteral("Wybierz [ F5 ]"));
    AdvEditCzasTrwania = rezerwacje::NowaEdycja(GroupBoxRezerwacja, "AdvEditCzasTrwania", true);
    AdvEditData = rezerwacje::NowaEdycja(GroupBoxRezerwacja, "AdvEditData", false);
    AdvEditData->setReadOnly(true);
    AdvEditCena = rezerwacje::NowaEdycja(GroupBoxRezerwacja, "AdvEditCena", true);
    AdvComboBoxStatus = new QComboBox(GroupBoxRezerwacja);
    AdvComboBoxStatus->setObjectName(QStringLiteral("AdvComboBoxStatus"));
    // The position in this list is the stored status, so entries must not be reordered or inserted
    // in the middle. Index 3 is the one status that ZapiszDane accepts without a person. The three
    // empty entries, 5 to 7, are places for names which Przygotuj takes from RezCustoms.
    AdvComboBoxStatus->addItems({QStringLiteral("Nowa"), QStringLiteral("Potwierdzona"), QStringLiteral("Zakończona"),
                                 QStringLiteral("Notatka [Bez osoby]"), QStringLiteral("Zapłacona"), QString(),
                                 QString(), QString()});
    ButtonUstawJakoDomyslna = rezerwacje::NowyPrzycisk(GroupBoxRezerwacja, "ButtonUstawJakoDomyslna",
                                       QStringLiteral("Ustaw jako domyślną dla nowych rezerwacji"));
    ButtonUstawJakoDomyslna->setToolTip(QStringLiteral("Ustaw usługę jako domyślną dla nowych rezerwacji"));
    CheckBoxKolejnaWizyta = new QCheckBox(QStringLiteral("Kolejna wizyta"), GroupBoxRezerwacja);
    CheckBoxKolejnaWizyta->setObjectName(QStringLiteral("CheckBoxKolejnaWizyta"));
    AdvEditNazwaJedKier2 = rezerwacje::NowaEdycja(GroupBoxRezerwacja, "AdvEditNazwaJedKier2", false);
    ButtonWybierzJK = rezerwacje::NowyPrzycisk(GroupBoxRezerwacja, "ButtonWybierzJK", QStringLiteral("..."));
    ButtonWybierzJK->setToolTip(QStringLiteral("Wybierz ze słownika"));
    ButtonWybierzJK->setFixedWidth(32);

    auto* rez = new QGridLayout(GroupBoxRezerwacja);
    rez->addWidget(Etykieta(GroupBoxRezerwacja, QStringLiteral("Opis / Nazwa usługi")), 0, 0, 1, 4);
    rez->addWidget(MemoOpis, 1, 0, 1, 4);
    rez->addWidget(Button5, 1, 4, Qt::AlignTop);
    rez->addWidget(Etykieta(GroupBoxRezerwacja, QStringLiteral("Czas trwania")), 2, 0);
    rez->addWidget(AdvEditCzasTrwania, 2, 1);
    rez->addWidget(Etykieta(GroupBoxRezerwacja, QStringLiteral("[minuty]")), 2, 2);
    rez->addWidget(Etykieta(GroupBoxRezerwacja, QStringLiteral("Data")), 3, 0);
    rez->addWidget(AdvEditData, 3, 1, 1, 4);
    rez->addWidget(Etykieta(GroupBoxRezerwacja, QStringLiteral("Cena")), 4, 0);
    rez->addWidget(AdvEditCena, 4, 1);
    rez->addWidget(Etykieta(GroupBoxRezerwacja, QStringLiteral("Status rezerwacji")), 5, 0);
    rez->addWidget(AdvComboBoxStatus, 5, 1, 1, 2);
    rez->addWidget(ButtonUstawJakoDomyslna, 6, 1, 1, 4);
    rez->addWidget(CheckBoxKolejnaWizyta, 7, 1, 1, 2);
    rez->addWidget(Etykieta(GroupBoxRezerwacja, QStringLiteral("Jed. kierująca")), 8, 0);
    auto* jk = new QHBoxLayout;
    jk->addWidget(AdvEditNazwaJedKier2, 1);
    jk->addWidget(ButtonWybierzJK);
    rez->addLayout(jk, 8, 1, 1, 4);
    rez->setColumnStretch(3, 1);

    Button1 = rezerwacje::NowyPrzycisk(this, "Button1", QStringLiteral("Zamknij"));
    Button2 = rezerwacje::NowyPrzycisk(this, "Button2", QStringLiteral("Zapisz [ F9 ]"));
    QFont pogrubiona = Button2->font();
    pogrubiona.setBold(true);
    Button2->setFont(pogrubiona);
    auto* stopka = new QHBoxLayout;
    stopka->addStretch();
    stopka->addWidget(Button2);
    stopka->addWidget(Button1);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(GroupBoxOsoba);
    uklad->addWidget(GroupBoxRezerwacja);
    uklad->addLayout(stopka);

    // The lambdas fix the argument on purpose. clicked carries a bool, and a direct connection
    // would pass it as the method's own parameter: EdytujDane would then get false from a plain
    // button and only reload the fields instead of opening the patient form.
    connect(ButtonWybierzZmien, &QPushButton::clicked, this, [this] { ZmienOsobe(false); });
    connect(ButtonEdytujNowy, &QPushButton::clicked, this, [this] { EdytujDane(true); });
    connect(ButtonDrukuj, &QPushButton::clicked, this, &TFormRezerwacjaItem::KartaDrukuj);
    connect(ButtonSprawdzEwus, &QPushButton::clicked, this, &TFormRezerwacjaItem::ButtonSprawdzEwusClick);
    connect(ButtonZgoda, &QPushButton::clicked, this, &TFormRezerwacjaItem::ButtonZgodaClick);
    connect(Button5, &QPushButton::clicked, this, &TFormRezerwacjaItem::WybierzZeSlownika);
    connect(ButtonUstawJakoDomyslna, &QPushButton::clicked, this, &TFormRezerwacjaItem::ButtonUstawJakoDomyslnaClick);
    connect(ButtonWybierzJK, &QPushButton::clicked, this, &TFormRezerwacjaItem::ButtonWybierzJKClick);
    connect(Button2, &QPushButton::clicked, this, &TFormRezerwacjaItem::ZapiszDane);
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // The callback returns true for the description only when it has text, spaces aside, that
    // differs from the default service name; for an empty or default description it returns false.
    // It also returns true for the five buttons named below and false for other widgets, including
    // the remaining buttons.
    UstawEnterJakTabWOknie(this, [this](QWidget* fokus) {
        if (fokus == MemoOpis) {
            const QString tekst = MemoOpis->toPlainText().trimmed();
            return !tekst.isEmpty() && tekst != Ust.NazwaUslugiDom;
        }
        return fokus == ButtonEdytujNowy || fokus == ButtonWybierzZmien || fokus == Button5 || fokus == Button1
               || fokus == Button2;
    });
    // Installed on the application because key presses go to the focused child, where a filter on
    // the dialog alone would not see them. It comes after the widgets are built, since eventFilter
    // dereferences MemoOpis on a double click.
    qApp->installEventFilter(this);
    setMinimumWidth(620);
    WysrodkujNaEkranie(this);
}

TFormRezerwacjaItem::~TFormRezerwacjaItem() = default;

bool TFormRezerwacjaItem::eventFilter(QObject* o, QEvent* e)
{
    // The application filter runs before the viewport's own one, and returning true ends delivery,
    // so one double click opens the dictionary once. The click is swallowed even when Button5 is
    // hidden, which also keeps the editor from selecting a word.
    if (e->type() == QEvent::MouseButtonDblClick && o == MemoOpis->viewport()) {
        if (!Button5->isHidden())
            WybierzZeSlownika();
        return true;
    }
    // A key that FormShortCut does not handle falls through to the base class and goes on to the
    // focused widget.
    if (QKeyEvent* k = rezerwacje::KlawiszOkna(this, o, e); k && FormShortCut(k))
        return true;
    return QDialog::eventFilter(o, e);
}

// Runs on each showing, so FormActivate comes after Przygotuj when that was called before the
// dialog was opened, and has the last word on focus and on the visibility of the status label.
void TFormRezerwacjaItem::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TFormRezerwacjaItem::Pokaz(const QString& tekst) { rezerwacje::Pokaz(this, Komunikaty, tekst); }

// Must precede Przygotuj, which reads IdWybranegoPacjenta for its question and IdStanowiska when
// looking up the next reservation. A refusal there overwrites the chosen patient with -1, so the
// question does not come back until this is called again.
void TFormRezerwacjaItem::Ustaw(int idWybranegoPacjenta, int idStanowiska)
{
    IdWybranegoPacjenta = idWybranegoPacjenta;
    IdStanowiska = idStanowiska;
}

// Fills the fields first, then the widgets from them, and only then loads the person and the visit
// texts, because those lookups use IdPacjenta, IdRezerwacji and Poczatek. The same dialog object
// can be prepared repeatedly, so a state set for one reservation, such as hidden buttons or
// read-only fields, has to be set both ways here.
void TFormRezerwacjaItem::Przygotuj(int idRezerwacji, const QString& osoba, const QString& jednostkaKierujaca,
                                    const QString& opis, int status, int cena, int idPacjenta, int czasTrwania,
                                    const QDateTime& poczatek, const QString& imieInternet,
                                    const QString& nazwiskoInternet, const QString& telefonInternet,
                                    const QString& emailInternet, int typ)
{
    IdRezerwacji = idRezerwacji;
    Osoba = osoba;
    JednostkaKierujaca = jednostkaKierujaca;
    Opis = opis;
    Status = status;
    Cena = cena;
    IdPacjenta = idPacjenta;
    CzasTrwania = czasTrwania;
    Poczatek = poczatek;
    ImieInternet = imieInternet;
    NazwiskoInternet = nazwiskoInternet;
    TelefonInternet = telefonInternet;
    EmailInternet = emailInternet;
    KolejnaWizyta = typ == 1 ? 1 : 0;

    const bool tylkoZeSlownika = WartosciUruchomienia.NazwaWizytyTylkoZeSlownika;
    ButtonUstawJakoDomyslna->setVisible(!tylkoZeSlownika);
    setWindowTitle(IdPacjenta == -100 ? QStringLiteral("Rezerwacja internetowa") : QStringLiteral("Rezerwacja"));

    // Asked only for a reservation without a patient while one is selected elsewhere. Yes takes
    // over the id, and EdytujDane(false) below loads that person's data. No clears the selection,
    // which the caller sees through Wynik.
    if (IdPacjenta == -1 && IdWybranegoPacjenta != -1) {
        const QString pytanie = QStringLiteral("Czy chcesz utworzyć rezerwację dla wybranego pacjenta?");
        const bool tak = mir::KomunikatyLubOkienne(Komunikaty).ZapytajTak(QStringLiteral("Uwaga"), pytanie);
        if (tak)
            IdPacjenta = IdWybranegoPacjenta;
        else
            IdWybranegoPacjenta = -1;
    }

    MemoOpis->setPlainText(Opis);
    const RezCustomsList& wlasne = mir::RezCustoms();
    // Custom names start at index 5: with two of them, entries 5 and 6 get their text and entry 7
    // is left alone. The limit of 3 keeps a longer list from running past the eight entries.
    for (int i = 0; i < 3 && i < wlasne.Ilosc(); ++i)
        AdvComboBoxStatus->setItemText(5 + i, wlasne.Pozycja(i).nazwa);
    // A status outside the list selects nothing: with eight entries 7 is still valid, while 8 or
    // -5 gives -1.
    AdvComboBoxStatus->setCurrentIndex(Status >= 0 && Status < AdvComboBoxStatus->count() ? Status : -1);
    AdvEditCena->setText(QString::number(Cena));
    AdvEditCzasTrwania->setText(QString::number(CzasTrwania));
    AdvEditData->setText(rezerwacje::TekstDatyRezerwacji(Poczatek));

    // An internet booking can be looked at but not changed. Hiding the buttons also turns off F2,
    // F3, F5, F9 and the double click, because those handlers test isHidden on the same buttons.
    const bool tylkoPodglad = IdPacjenta == -100;
    for (QPushButton* b : {ButtonEdytujNowy, ButtonWybierzZmien, Button5, Button2})
        b->setVisible(!tylkoPodglad);
    // Read-only stops typing but not setPlainText, so when names may come only from the
    // dictionary, WybierzZeSlownika can still fill the description.
    MemoOpis->setReadOnly(tylkoPodglad || tylkoZeSlownika);
    AdvEditCena->setReadOnly(tylkoPodglad);
    AdvEditCzasTrwania->setReadOnly(tylkoPodglad);
    AdvComboBoxStatus->setEnabled(!tylkoPodglad);

    CheckBoxKolejnaWizyta->setChecked(typ == 1);
    AdvEditNazwaJedKier2->setText(JednostkaKierujaca);
    EdytujDane(false);
    TekstyWizyt();
    UstawPrzyciski();
    // Has to stay the last step. Taken earlier, the snapshot would lack the loaded person, and
    // Escape would ask about changes that the user never made.
    m_stanPrzygotowany = StanEdycji();
}

// Reads the widgets and not the fields, so unsaved typing counts. The patient's id is included, so
// replacing a person with a namesake is noticed too. Phone, e-mail and PESEL are left out of the
// comparison. Przygotuj and ZamknijKlawiszem must both use this list, in this order.
QStringList TFormRezerwacjaItem::StanEdycji() const
{
    return {QString::number(IdPacjenta), AdvEditNazwisko->text(), MemoOpis->toPlainText(), AdvEditCzasTrwania->text(),
            AdvEditCena->text(), QString::number(AdvComboBoxStatus->currentIndex()),
            CheckBoxKolejnaWizyta->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), AdvEditNazwaJedKier2->text()};
}

// Reached by Escape; Button1 ends the dialog directly without this question. Since &&
// short-circuits, an unchanged form closes without asking, and an answer other than yes keeps it
// open.
void TFormRezerwacjaItem::ZamknijKlawiszem()
{
    // Typed text is not thrown away unasked, as in the patient form and the visit window.
    if (StanEdycji() != m_stanPrzygotowany
        && !mir::KomunikatyLubOkienne(Komunikaty).ZapytajTak(QStringLiteral("Uwaga"),
                                                             QStringLiteral("Czy zamknąć formularz?")))
        return;
    done(mrCancel);
}

// Copies the fields, not the widgets, so typed description, times, price and status are complete
// only after ZapiszDane has closed the dialog with mrOk. The person is different: choosing one
// changes IdPacjenta and Osoba at once, so after a cancel these may already differ from what
// Przygotuj received.
WynikRezerwacjaItem TFormRezerwacjaItem::Wynik() const
{
    WynikRezerwacjaItem w;
    w.IdPacjenta = IdPacjenta;
    w.Osoba = Osoba;
    w.JednostkaKierujaca = JednostkaKierujaca;
    w.Opis = Opis;
    w.CzasTrwania = CzasTrwania;
    w.Status = Status;
    w.Cena = Cena;
    w.KolejnaWizyta = KolejnaWizyta;
    w.IdWybranegoPacjenta = IdWybranegoPacjenta;
    return w;
}

// The texts belong to the current IdPacjenta and do not follow it by themselves, which is why
// ZmienOsobe calls this again after changing the patient.
void TFormRezerwacjaItem::TekstyWizyt()
{
    TMirDM& dm = rezerwacje::Baza(Dm);
    // A valid Dzisiaj replaces the system date, which lets the caller fix the day used for the
    // last visit.
    const QDate dzisiaj = Dzisiaj.isValid() ? Dzisiaj : QDate::currentDate();
    UstawTekstOdPoczatku(AdvEditDataOstatniejWizyty, TekstOstatniejWizyty(dm, -1, IdPacjenta, QString(), dzisiaj));
    UstawTekstOdPoczatku(AdvEditDataNastepnejWizyty, TekstNajblizszejRezerwacji(dm, IdRezerwacji, Poczatek, Poczatek,
                                                                                IdStanowiska, IdPacjenta, QString()));
}

// Name, phone and e-mail change only through the patient form or the person list, so what is shown
// agrees with a patient row or a booking. The insurance status is hidden because it was obtained
// for the data shown before this refresh.
void TFormRezerwacjaItem::OsobaTylkoDoOdczytu()
{
    for (QLineEdit* e : {AdvEditNazwisko, AdvEditTelefon, AdvEditEmail})
        e->setReadOnly(true);
    UstawPrzyciski();
    LabelStatus->setVisible(false);
}

// With false it only reloads the person fields: from the patient row if there is one, otherwise
// from the contact data of the internet booking. With true it opens the patient form and takes
// over what was saved there. When the form gives no result, the fields stay as they were.
void TFormRezerwacjaItem::EdytujDane(bool zPrzycisku)
{
    TMirDM& dm = rezerwacje::Baza(Dm);
    if (!zPrzycisku) {
        const rezerwacje::OsobaKartoteki o = rezerwacje::WczytajOsobe(dm, IdPacjenta);
        if (o.Jest) {
            Osoba = (o.Nazwisko + QLatin1Char(' ') + o.Imie).trimmed();
            AdvEditNazwisko->setText(Osoba);
            Pesel = o.Pesel;
            AdvEditPESEL->setText(o.Pesel);
            AdvEditTelefon->setText(o.Telefon);
            AdvEditEmail->setText(o.Email);
        } else {
            // The referring unit of a reservation without a patient row stays as it was passed in: emptying
            // it here would erase the stored unit at the next save.
            AdvEditNazwisko->setText((NazwiskoInternet + QLatin1Char(' ') + ImieInternet).trimmed());
            AdvEditTelefon->setText(TelefonInternet);
            AdvEditEmail->setText(EmailInternet);
            AdvEditPESEL->clear();
            Pesel.clear();
        }
        OsobaTylkoDoOdczytu();
        return;
    }

    // Established before the patient form opens, since saving there may create the row. The answer
    // decides below whether an existing patient was edited or a new one added.
    const bool bylPacjent = rezerwacje::WczytajOsobe(dm, IdPacjenta).Jest;
    rezerwacje::EdycjaOsoby ed;
    if (rezerwacje::EdytujOsobe(dm, IdPacjenta, ed)) {
        // The person already exists, so nothing is taken from the form. Its PESEL is stored first
        // because ZmienOsobe(true) opens the list filtered by that field. Returning here is fine
        // as ZmienOsobe refreshes the buttons itself.
        if (ed.rodzaj == rezerwacje::EdycjaOsoby::Duplikat) {
            Pokaz(QStringLiteral("Wybierz tę osobę z listy!"));
            Pesel = ed.wynik.Pesel;
            ZmienOsobe(true);
            return;
        }
        if (ed.rodzaj == rezerwacje::EdycjaOsoby::Zapisano) {
            Osoba = ed.wynik.ZapisaneNazwiskoImie.trimmed();
            AdvEditNazwisko->setText(Osoba);
            if (bylPacjent) {
                // For an existing patient a referring unit already entered for this reservation
                // wins, and the patient's saved unit only fills an empty field. For a new patient,
                // in the other branch, the saved unit always replaces the field.
                if (AdvEditNazwaJedKier2->text().isEmpty()) {
                    JednostkaKierujaca = ed.wynik.ZapisanaJednostkaKierujaca.trimmed();
                    AdvEditNazwaJedKier2->setText(JednostkaKierujaca);
                }
                Pesel = ed.osoba.Pesel;
                AdvEditPESEL->setText(Pesel);
                AdvEditTelefon->setText(ed.osoba.Telefon);
                AdvEditEmail->setText(ed.osoba.Email);
            } else {
                JednostkaKierujaca = ed.wynik.ZapisanaJednostkaKierujaca.trimmed();
                AdvEditNazwaJedKier2->setText(JednostkaKierujaca);
                Pesel = ed.wynik.Pesel;
                AdvEditPESEL->setText(Pesel);
                AdvEditTelefon->setText(ed.wynik.Telefon);
                AdvEditEmail->setText(ed.wynik.Email);
                // Links the reservation to the patient just created. Without it the name would be
                // shown while Wynik still returned the old id.
                IdPacjenta = ed.wynik.IdOsoby;
            }
        }
    }
    OsobaTylkoDoOdczytu();
}

// The list gets the current Pesel, and the flag tells whether to filter by it: F3 passes true, the
// button false. An id of -1 means that no one was chosen, and then the person, the unit and the
// visit texts stay untouched.
void TFormRezerwacjaItem::ZmienOsobe(bool filtrPesel)
{
    const rezerwacje::WyborOsoby w = rezerwacje::WybierzOsobe(rezerwacje::Baza(Dm), filtrPesel, Pesel);
    if (w.Id != -1) {
        Osoba = w.Nazwa.trimmed();
        // Choosing a person also replaces the referring unit with the value that came with the
        // list's choice, whatever the field held before.
        JednostkaKierujaca = w.LekarzProwadzacy.trimmed();
        AdvEditNazwisko->setText(Osoba);
        AdvEditNazwaJedKier2->setText(JednostkaKierujaca);
        IdPacjenta = w.Id;
        Pesel = w.osoba.Pesel;
        AdvEditPESEL->setText(Pesel);
        AdvEditTelefon->setText(w.osoba.Telefon);
        AdvEditEmail->setText(w.osoba.Email);
        TekstyWizyt();
        LabelStatus->setVisible(false);
    }
    UstawPrzyciski();
}

// Only -1 offers a new person; any other id, -100 included, gets the edit caption, though for -100
// the button is hidden. The eWUŚ check needs a PESEL, so its button follows that field, which must
// therefore be filled before this call.
void TFormRezerwacjaItem::UstawPrzyciski()
{
    ButtonWybierzZmien->setText(QStringLiteral("Zmień [ F3 ]"));
    ButtonEdytujNowy->setText(IdPacjenta == -1 ? QStringLiteral("Nowa osoba [ F2 ]")
                                               : QStringLiteral("Edytuj dane [ F2 ]"));
    ButtonSprawdzEwus->setVisible(!AdvEditPESEL->text().isEmpty());
}

void TFormRezerwacjaItem::FormActivate()
{
    ButtonDrukuj->setVisible(true);
    MemoOpis->setFocus();
    ButtonSprawdzEwus->setVisible(!AdvEditPESEL->text().isEmpty());
    LabelStatus->setVisible(false);
}

// Cancelling the choice leaves everything as it was. A chosen service overwrites description,
// duration and price together, including values typed by hand.
void TFormRezerwacjaItem::WybierzZeSlownika()
{
    const std::optional<uslugi::WynikSlownika> w = rezerwacje::WybierzUsluge(IdStanowiska);
    if (!w)
        return;
    MemoOpis->setPlainText(w->WybranaNazwa);
    // Read back from the widget so that the field has the editor's form of the text, with line
    // ends as the editor returns them.
    Opis = MemoOpis->toPlainText();
    AdvEditCzasTrwania->setText(QString::number(w->WybranyCzas));
    AdvEditCena->setText(QString::number(w->WybranaCena));
}

void TFormRezerwacjaItem::ButtonWybierzJKClick()
{
    UslugiWizyt* wizyty = RejestrUslug().wizyty;
    uslugi::TFormSlownikWybor& s = wizyty->FormSlownikWybor();
    // The current unit is handed over before the dictionary opens, and the result is read only
    // after it closes. Wstawiono guards the field, so leaving without a choice does not empty it.
    s.UstawWybrane({AdvEditNazwaJedKier2->text()});
    s.WstawZeSlownika(QStringLiteral("DANE_WIZYTY"), QStringLiteral("Słownik jednostek kierujących"),
                      AdvEditNazwaJedKier2, true);
    const uslugi::WynikSlownika w = s.Wynik();
    if (w.Wstawiono)
        AdvEditNazwaJedKier2->setText(w.WybranaNazwa);
}

void TFormRezerwacjaItem::ButtonUstawJakoDomyslnaClick()
{
    const QString tekst = MemoOpis->toPlainText();
    if (tekst.isEmpty())
        return;
    // Only the first line becomes the default: "Konsultacja", a line break and "kontrola" gives
    // "Konsultacja". The Enter callback in the constructor compares against this same setting, so
    // the change takes effect there at once.
    Ust.NazwaUslugiDom = tekst.split(QLatin1Char('\n')).first().trimmed();
}

void TFormRezerwacjaItem::KartaDrukuj()
{
    TMirDM& dm = rezerwacje::Baza(Dm);
    // Looks the patient up in the database instead of testing the id, so an id whose row no longer
    // exists is refused as well.
    if (!rezerwacje::WczytajOsobe(dm, IdPacjenta).Jest) {
        Pokaz(QStringLiteral("Pacjent nie został wybrany!"));
        return;
    }
    // The printing service gets the data module's query object and not the patient's id, so
    // another query run between the lookup and this call could change what it works on.
    RejestrUslug().pacjenci->DrukujKarteHistoriiChoroby(dm.ADOQueryPom);
}

void TFormRezerwacjaItem::ButtonSprawdzEwusClick()
{
    // Clears the previous result before anything can fail, so an early return cannot leave the
    // last person's text or colour in the label.
    QPalette paleta = LabelStatus->palette();
    paleta.setColor(QPalette::Window, Qt::black);
    LabelStatus->setPalette(paleta);
    LabelStatus->clear();
    const QString pesel = AdvEditPESEL->text();
    QDate urodzenie;
    int plec = 0;
    // Only a return value of 1 lets the query go out; an empty or wrong PESEL ends with the
    // message and no call to the eWUŚ client.
    if (SprawdzPesel(pesel, urodzenie, plec) != 1) {
        Pokaz(QStringLiteral("Osoba nie została automatycznie sprawdzona w systemie eWUŚ.\n\n"
                             "Brak lub błędny numer PESEL"));
        return;
    }
    UslugiEZdrowia* ez = RejestrUslug().ezdrowie;
    uslugi::eWUS& ewus = ez->KlientEWUS();
    ewus.SprawdzUbezpieczenie(pesel);
    // The client keeps the outcome of the last check, so these calls must follow
    // SprawdzUbezpieczenie. A message is shown with or without an error, but after an error no
    // answer is stored and no status displayed.
    if (!ewus.Komunikat().isEmpty())
        Pokaz(ewus.Komunikat());
    if (ewus.Blad()) {
        Pokaz(ewus.OpisBledu());
        return;
    }
    LabelStatus->setVisible(true);
    ewus.ZapiszOdpowiedz(Ust.gEwusFolder);
    const QString opis = ewus.OpisStatusu(QStringLiteral(":"));
    LabelStatus->setText(TekstZwykly(opis));
    // The colour is looked up from the original description and not from the plain text put in the
    // label.
    paleta.setColor(QPalette::Window, KolorQt(ewus.KolorStatusu(opis), paleta));
    LabelStatus->setPalette(paleta);
    Pokaz(QStringLiteral("Status osoby został sprawdzony:\n\n") + opis);
    if (const QString dodatkowa = ewus.InformacjeDodatkowe(); !dodatkowa.isEmpty())
        Pokaz(QStringLiteral("Informacja dodatkowa: ") + dodatkowa);
}

// Unlike KartaDrukuj this tests only the sign of the id and does not look for the patient's row.
void TFormRezerwacjaItem::ButtonZgodaClick()
{
    // -100 is a booking's person, not a patient: no statement can be printed for it either.
    if (IdPacjenta < 0) {
        Pokaz(QStringLiteral("Nie wybrano pacjenta!"));
        return;
    }
    RejestrUslug().pacjenci->DrukujUpowaznienie(IdPacjenta, -1, 1);
}

// True means the key is used up and eventFilter stops it; false lets it travel on. Ctrl and Alt
// combinations are left alone, while Shift is not checked, so Shift+F9 also saves.
bool TFormRezerwacjaItem::FormShortCut(QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_F2:
        // isHidden is used because it reports a button hidden explicitly, whereas isVisible would
        // also be false when merely the parent is not shown.
        if (ButtonEdytujNowy->isHidden())
            return false;
        EdytujDane(true);
        return true;
    case Qt::Key_F3:
        if (ButtonWybierzZmien->isHidden() || !ButtonWybierzZmien->isEnabled())
            return false;
        ZmienOsobe(true);
        return true;
    case Qt::Key_F5:
        if (Button5->isHidden())
            return false;
        WybierzZeSlownika();
        return true;
    case Qt::Key_F9:
        if (Button2->isHidden())
            return false;
        ZapiszDane();
        return true;
    case Qt::Key_Escape:
        // Handling Escape here and returning true keeps QDialog from rejecting the dialog by
        // itself, which would skip the question about changes.
        ZamknijKlawiszem();
        return true;
    default:
        return false;
    }
}

// Both checks come before the first assignment, so a refused save leaves the fields untouched and
// the dialog open with focus on the missing value. The person is checked first and may be absent
// only for status 3, which blocks a time slot without a patient; the description is required in
// every case.
void TFormRezerwacjaItem::ZapiszDane()
{
    if (AdvEditNazwisko->text().isEmpty() && AdvComboBoxStatus->currentIndex() != 3) {
        Pokaz(QStringLiteral("Nie wybrano osoby.\nDodaj nową osobę lub wybierz ją z listy.\n\nJeżeli chcesz tylko "
                             "zablokować termin to wybierz status Notatka[Bez osoby]!"));
        AdvEditNazwisko->setFocus();
        return;
    }
    if (MemoOpis->toPlainText().isEmpty()) {
        Pokaz(QStringLiteral("Wypełnij pole [Nazwa usługi]"));
        MemoOpis->setFocus();
        return;
    }
    Osoba = AdvEditNazwisko->text();
    JednostkaKierujaca = AdvEditNazwaJedKier2->text();
    Opis = MemoOpis->toPlainText();
    // toInt gives 0 for text that is not a number, so an empty duration or price is returned as 0.
    CzasTrwania = AdvEditCzasTrwania->text().toInt();
    Cena = AdvEditCena->text().toInt();
    Status = AdvComboBoxStatus->currentIndex();
    KolejnaWizyta = CheckBoxKolejnaWizyta->isChecked() ? 1 : 0;
    // Comes last because it ends the dialog, after which the caller reads the fields through
    // Wynik.
    done(mrOk);
}

#include "moc_TFormRezerwacjaItem.cpp"
