// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The reservation editor on the offscreen platform over a real database, with the patient form, the
// person list, the dictionary dialog and the eWUŚ client faked: preparation, the person load, the
// patient form and the person list, the save checks, Enter in the description, the keys, the insurance
// check and the small handlers.
#include <QtTest/QTest>
#include <functional>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "BazaEdytorow.h"
#include "calendar/ui/TFormRezerwacjaItem.h"
#include "data/util/Kolory.h"
#include "data/util/RezCustoms.h"
#include "data/slowniki/Slowniki.h"

namespace {

// A fixed Tuesday morning in UTC, from which the expected texts follow: "05 (wtorek) marca 2024
// 09:30" in the date field, and "(za 7 dni)" for a next reservation on 12 March.
const QDateTime kStart(QDate(2024, 3, 5), QTime(9, 30), Qt::UTC);
// The number passes the PESEL checksum: with the weights 1 3 7 9 1 3 7 9 1 3 the first ten digits
// add up to 101, and 10 - 1 gives the last digit 9. The insurance test changes that digit to 8 to
// get an invalid number.
const QString kPesel = QStringLiteral("44051401359");
const QString kBrakOsoby = QStringLiteral("Nie wybrano osoby.\nDodaj nową osobę lub wybierz ją z listy.\n\nJeżeli chcesz "
                                          "tylko zablokować termin to wybierz status Notatka[Bez osoby]!");

// Each test gets its own fixture with one patient, Nowak, already in the database. Inside a test
// the same form is prepared again and again, so the loops clear the recorded questions, messages
// and calls before the step they check.
class RezerwacjaItemTest : public edytory_test::BazaEdytorow {
protected:
    void SetUp() override
    {
        BazaEdytorow::SetUp();
        // A fatal assertion in the base class only leaves the base SetUp(), not this one. Without
        // the check the lines below would go on with a form, messages or a database that were not
        // set up.
        if (HasFatalFailure())
            return;
        form = &Okno<TFormRezerwacjaItem>();
        // The recorder goes in before any preparation, because Przygotuj() itself may ask a
        // question, as it does when a patient is offered.
        form->Komunikaty = &komunikaty;
        form->Dm = dm.get();
        // The form's own date for today is pinned, so the results do not depend on the day the
        // tests run.
        form->Dzisiaj = QDate(2024, 3, 1);
        nowak = Osoba(QStringLiteral("Nowak"), QStringLiteral("Anna"), kPesel, QStringLiteral("600100200"),
                      QStringLiteral("anna@example.com"));
    }

    /// A reservation of `idPacjenta` with the internet person "Kowal Jan" and the unit "Poradnia K".
    void Przygotuj(int idPacjenta, int status = 0, const QString& opis = QStringLiteral("Konsultacja"), int typ = 0,
                   int idWybranego = -1)
    {
        // Ustaw() goes first: it hands over the offered patient, and the question about that
        // patient has already been asked when Przygotuj() returns. The tests that call the form
        // directly keep the same order.
        form->Ustaw(idWybranego, -1);
        // Mind the order of the plain numbers: the status and the price 150 stand before the
        // patient id, the duration 30 after it. The old subject differs from both person names, so
        // a name taken from it would show up in the checks.
        form->Przygotuj(12, QStringLiteral("stary temat"), QStringLiteral("Poradnia K"), opis, status, 150, idPacjenta,
                        30, kStart, QStringLiteral("Jan"), QStringLiteral("Kowal"), QStringLiteral("500400300"),
                        QStringLiteral("jan@example.com"), typ);
    }

    // The form is shown first because the tests tell a refused save from an accepted one by
    // whether the window is still visible. The key goes to the price field, so the form has to
    // react to F9 pressed in a child field.
    void Zapisz()
    {
        form->show();
        QTest::keyClick(form->AdvEditCena, Qt::Key_F9);
    }

    TFormRezerwacjaItem* form = nullptr;
    int nowak = -1;
};

TEST_F(RezerwacjaItemTest, PreparationShowsTheValuesCaptionAndViewOnlyInternetReservation)
{
    struct Przypadek {
        int idPacjenta;
        QString tytul;
        bool tylkoPodglad;
    };
    // The patient id selects the mode: -100 is an internet reservation and view-only, -1 is a
    // reservation with no patient yet, and any other value here is a patient's row. Only the first
    // one locks the editor.
    for (const Przypadek& p : {Przypadek{-100, QStringLiteral("Rezerwacja internetowa"), true},
                               Przypadek{-1, QStringLiteral("Rezerwacja"), false},
                               Przypadek{nowak, QStringLiteral("Rezerwacja"), false}}) {
        SCOPED_TRACE(p.idPacjenta);
        Przygotuj(p.idPacjenta, 4, QStringLiteral("Konsultacja"), 1);
        EXPECT_EQ(form->windowTitle(), p.tytul);
        // isHidden() is used because the form has not been shown in this loop: isVisible() would
        // be false for every child of a hidden window, while isHidden() reports only a button that
        // was hidden itself.
        for (QPushButton* b : {form->ButtonEdytujNowy, form->ButtonWybierzZmien, form->Button5, form->Button2})
            EXPECT_EQ(b->isHidden(), p.tylkoPodglad) << b->objectName().toStdString();
        EXPECT_EQ(form->MemoOpis->isReadOnly(), p.tylkoPodglad);
        EXPECT_EQ(form->AdvEditCena->isReadOnly(), p.tylkoPodglad);
        EXPECT_EQ(form->AdvEditCzasTrwania->isReadOnly(), p.tylkoPodglad);
        // A combo box has no read-only mode, so the status is locked by disabling it, and the
        // expected value is the reverse of the lines above.
        EXPECT_EQ(form->AdvComboBoxStatus->isEnabled(), !p.tylkoPodglad);
        EXPECT_EQ(form->MemoOpis->toPlainText(), QStringLiteral("Konsultacja"));
        EXPECT_EQ(form->AdvComboBoxStatus->currentText(), QStringLiteral("Zapłacona"));
        EXPECT_EQ(form->AdvEditCena->text(), QStringLiteral("150"));
        EXPECT_EQ(form->AdvEditCzasTrwania->text(), QStringLiteral("30"));
        EXPECT_EQ(form->AdvEditData->text(), QStringLiteral("05 (wtorek) marca 2024 09:30"));
        // The mark comes from the last argument of the helper, 1 in this loop. The default 0
        // leaves the box unchecked, which the Escape test relies on when it checks the box as a
        // change.
        EXPECT_TRUE(form->CheckBoxKolejnaWizyta->isChecked());
    }
    // F9 saves nothing in the view-only mode.
    Przygotuj(-100);
    Zapisz();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    // Escape still has to work in the view-only mode, or the window could not be left from the
    // keyboard.
    QTest::keyClick(form->AdvEditCena, Qt::Key_Escape);
    EXPECT_EQ(form->result(), TFormRezerwacjaItem::mrCancel);
}

// Escape closes at once while nothing was changed; after a change it asks first, as the patient form does.
TEST_F(RezerwacjaItemTest, EscapePytaPoZmianie)
{
    const QString pytanie = QStringLiteral("Uwaga|Czy zamknąć formularz?");
    // One way of changing the form, the answers queued for the question, and what should follow.
    // The change is a function so that it can run after the preparation, on the freshly loaded
    // values.
    struct Przypadek {
        const char* opis;
        std::function<void()> zmiana;
        QList<bool> odpowiedzi;
        bool pytano;
        bool zamkniety;
    };
    // Each change differs from what the helper loads: price 150 to 200, status 0 to 2, the mark
    // from unchecked to checked. The first case queues no answer, as no question is expected
    // there.
    const Przypadek przypadki[] = {
        {"nothing changed", [] {}, {}, false, true},
        {"description typed, the answer No", [this] { QTest::keyClicks(form->MemoOpis, QStringLiteral(" i EKG")); }, {false}, true, false},
        {"description typed, the answer Yes", [this] { QTest::keyClicks(form->MemoOpis, QStringLiteral(" i EKG")); }, {true}, true, true},
        {"price changed", [this] { form->AdvEditCena->setText(QStringLiteral("200")); }, {true}, true, true},
        {"status changed", [this] { form->AdvComboBoxStatus->setCurrentIndex(2); }, {false}, true, false},
        {"follow-up mark changed", [this] { form->CheckBoxKolejnaWizyta->setChecked(true); }, {false}, true, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        komunikaty.pytania.clear();
        // Preparing again also sets a new starting point for the comparison. If the edits of the
        // previous case still counted as changes, a case could ask its question for the wrong
        // reason.
        Przygotuj(nowak);
        form->show();
        // Wipes the result of the previous case, so that the result checked below comes from this
        // Escape.
        form->setResult(0);
        p.zmiana();
        komunikaty.odpowiedzi = p.odpowiedzi;
        QTest::keyClick(form->AdvEditCena, Qt::Key_Escape);
        EXPECT_EQ(komunikaty.pytania.contains(pytanie), p.pytano);
        EXPECT_EQ(!form->isVisible(), p.zamkniety);
        if (p.zamkniety) {
            EXPECT_EQ(form->result(), TFormRezerwacjaItem::mrCancel);
        }
        // After the answer No the form is still open, so it is closed here by hand before the next
        // case.
        form->hide();
    }
}

TEST_F(RezerwacjaItemTest, OfferedPatientIsTakenOnYesAndForgottenOnNo)
{
    for (bool tak : {true, false}) {
        komunikaty.odpowiedzi = {tak};
        komunikaty.pytania.clear();
        Przygotuj(-1, 0, QStringLiteral("Konsultacja"), 0, nowak);
        // The whole list is compared, so the question must be asked exactly once and nothing else
        // with it.
        EXPECT_EQ(komunikaty.pytania,
                  QStringList{QStringLiteral("Uwaga|Czy chcesz utworzyć rezerwację dla wybranego pacjenta?")});
        EXPECT_EQ(form->IdPacjenta, tak ? nowak : -1);
        // On No the offered id is dropped from the result as well, so the caller does not get back
        // a patient the user declined.
        EXPECT_EQ(form->Wynik().IdWybranegoPacjenta, tak ? nowak : -1);
        EXPECT_EQ(form->AdvEditNazwisko->text(), tak ? QStringLiteral("Nowak Anna") : QStringLiteral("Kowal Jan"));
    }
    // Nothing is asked for a reservation that has its patient, or with no patient offered.
    komunikaty.pytania.clear();
    // The offered id differs from the reservation's own patient, so the silence here comes from
    // the reservation already having a patient and not from the two being equal.
    Przygotuj(nowak, 0, QStringLiteral("x"), 0, nowak + 1);
    Przygotuj(-1, 0, QStringLiteral("x"), 0, -1);
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
}

TEST_F(RezerwacjaItemTest, DictionaryOnlySettingAndOwnKindsInTheStatusList)
{
    // The name at position 1 is the one shown for status 6. It is set before the preparation
    // because the status list takes its texts at that moment.
    mir::RezCustoms().Pozycja(1).nazwa = QStringLiteral("Wizyta domowa");
    for (bool tylkoZeSlownika : {false, true}) {
        WartosciUruchomienia.NazwaWizytyTylkoZeSlownika = tylkoZeSlownika;
        Przygotuj(nowak, 6);
        EXPECT_EQ(form->ButtonUstawJakoDomyslna->isHidden(), tylkoZeSlownika);
        // A second reason for a read-only description, apart from the view-only mode: here the
        // reservation has an ordinary patient, and only the setting locks the text.
        EXPECT_EQ(form->MemoOpis->isReadOnly(), tylkoZeSlownika);
        EXPECT_EQ(form->AdvComboBoxStatus->count(), 8);
        // The index in the list is the status number itself: 3 is the note without a person, the
        // one status the save check below lets through with no patient.
        EXPECT_EQ(form->AdvComboBoxStatus->itemText(3), QStringLiteral("Notatka [Bez osoby]"));
        EXPECT_EQ(form->AdvComboBoxStatus->currentText(), QStringLiteral("Wizyta domowa"));
    }
    // A renamed kind shows at the next preparation.
    mir::RezCustoms().Pozycja(1).nazwa = QStringLiteral("Teleporada");
    Przygotuj(nowak, 6);
    EXPECT_EQ(form->AdvComboBoxStatus->currentText(), QStringLiteral("Teleporada"));
    // The list of own kinds lives outside the form and the fixture, so a changed name would reach
    // the tests that run later in the same process.
    mir::RezCustoms().Pozycja(1).nazwa = QStringLiteral("Własny #2");
}

TEST_F(RezerwacjaItemTest, PersonLoadShowsThePatientsCurrentNameOrTheBookingsPerson)
{
    struct Przypadek {
        int idPacjenta;
        QString nazwisko, telefon, email, pesel, przyciskF2;
    };
    // A patient's row wins over the person written in the booking; with no row to read, the
    // booking's person is shown and the PESEL stays empty. The F2 caption follows the id alone:
    // only -1 offers a new person, while an id whose row is gone still reads as an edit.
    const QList<Przypadek> przypadki = {
        {nowak, QStringLiteral("Nowak Anna"), QStringLiteral("600100200"), QStringLiteral("anna@example.com"), kPesel,
         QStringLiteral("Edytuj dane [ F2 ]")},
        {-1, QStringLiteral("Kowal Jan"), QStringLiteral("500400300"), QStringLiteral("jan@example.com"), QString(),
         QStringLiteral("Nowa osoba [ F2 ]")},
        {-100, QStringLiteral("Kowal Jan"), QStringLiteral("500400300"), QStringLiteral("jan@example.com"), QString(),
         QStringLiteral("Edytuj dane [ F2 ]")},
        {nowak + 40, QStringLiteral("Kowal Jan"), QStringLiteral("500400300"), QStringLiteral("jan@example.com"),
         QString(), QStringLiteral("Edytuj dane [ F2 ]")},  // the patient was deleted
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.idPacjenta);
        Przygotuj(p.idPacjenta);
        EXPECT_EQ(form->AdvEditNazwisko->text(), p.nazwisko);
        EXPECT_EQ(form->AdvEditTelefon->text(), p.telefon);
        EXPECT_EQ(form->AdvEditEmail->text(), p.email);
        EXPECT_EQ(form->AdvEditPESEL->text(), p.pesel);
        EXPECT_EQ(form->ButtonEdytujNowy->text(), p.przyciskF2);
        EXPECT_EQ(form->ButtonWybierzZmien->text(), QStringLiteral("Zmień [ F3 ]"));
        // The insurance button depends on the PESEL, not on the patient id: with no number there
        // is nothing to check.
        EXPECT_EQ(form->ButtonSprawdzEwus->isHidden(), p.pesel.isEmpty());
        // The referring unit stays as the reservation holds it, with or without a patient row.
        EXPECT_EQ(form->AdvEditNazwaJedKier2->text(), QStringLiteral("Poradnia K"));
        for (QLineEdit* e : {form->AdvEditNazwisko, form->AdvEditTelefon, form->AdvEditEmail})
            EXPECT_TRUE(e->isReadOnly());
        // The PESEL is the one personal field left open for typing, and the insurance check works
        // on what stands in it.
        EXPECT_FALSE(form->AdvEditPESEL->isReadOnly());
        EXPECT_TRUE(form->LabelStatus->isHidden());
    }
    // The patient's current name is what a save stores, whatever the old subject said; so is the unit.
    Przygotuj(nowak);
    Zapisz();
    const WynikRezerwacjaItem w = form->Wynik();
    EXPECT_EQ(w.Osoba, QStringLiteral("Nowak Anna"));
    EXPECT_EQ(w.JednostkaKierujaca, QStringLiteral("Poradnia K"));
    // With no patient and status 0 this F9 is refused, and Wynik() still has to give the unit from
    // the form.
    Przygotuj(-1);
    Zapisz();
    EXPECT_EQ(form->Wynik().JednostkaKierujaca, QStringLiteral("Poradnia K"));
}

TEST_F(RezerwacjaItemTest, LastVisitAndNextReservationTexts)
{
    E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY) values (?, '2024-02-01 00:00:00')"), {nowak});
    E(QStringLiteral("insert into Schedules (KEYFIELD, ID_PACJENTA, STARTTIME, ENDTIME) values "
                     "('{A}', ?, '2024-03-05 09:30:00', '2024-03-05 10:00:00')"),
      {nowak});
    // The id has to be read before the next insert replaces it. The form gets it as the
    // reservation being edited, so that the later row of the same patient counts as the next one.
    const int biezaca = int(db().LastInsertId());
    E(QStringLiteral("insert into Schedules (KEYFIELD, ID_PACJENTA, STARTTIME, ENDTIME) values "
                     "('{B}', ?, '2024-03-12 08:00:00', '2024-03-12 08:30:00')"),
      {nowak});
    form->Ustaw(-1, -1);
    form->Przygotuj(biezaca, QString(), QString(), QStringLiteral("x"), 0, 0, nowak, 30, kStart, {}, {}, {}, {}, 0);
    EXPECT_TRUE(form->AdvEditDataOstatniejWizyty->text().contains(QStringLiteral("Liczba wizyt: 1")))
        << form->AdvEditDataOstatniejWizyty->text().toStdString();
    // The days are counted between calendar dates from the reservation itself: 5 to 12 March is 7,
    // although 09:30 to 08:00 falls short of seven full days. Counted from the form's today, 1
    // March, it would be 11.
    EXPECT_TRUE(form->AdvEditDataNastepnejWizyty->text().contains(QStringLiteral("(za 7 dni)")))
        << form->AdvEditDataNastepnejWizyty->text().toStdString();
    // Longer than their fields: they show from the date on, not from the middle, and whole as a tooltip.
    for (QLineEdit* e : {form->AdvEditDataOstatniejWizyty, form->AdvEditDataNastepnejWizyty}) {
        EXPECT_EQ(e->cursorPosition(), 0);
        EXPECT_EQ(e->toolTip(), e->text());
    }
    // The same form is prepared without a patient, so the texts of the previous one must be
    // cleared and not left standing.
    Przygotuj(-1);
    EXPECT_EQ(form->AdvEditDataOstatniejWizyty->text(), QString());
    EXPECT_EQ(form->AdvEditDataNastepnejWizyty->text(), QString());
}

TEST_F(RezerwacjaItemTest, PatientFormEditsNewAndDuplicatePesel)
{
    auto& osoba = uslugi.pacjenci.formOsoba;
    // The patient form answers 1 for accepted; the end of the test uses 2 for cancelled.
    osoba.wynikPokaz = 1;

    // Edit of the patient: the name from the form, phone and e-mail as the row holds them after the edit;
    // the unit only when the edit is empty.
    for (const QString& jednostka : {QStringLiteral("Poradnia K"), QString()}) {
        form->Ustaw(-1, -1);
        form->Przygotuj(12, {}, jednostka, QStringLiteral("x"), 0, 0, nowak, 30, kStart, {}, {}, {}, {}, 0);
        // The row is changed after the preparation, so on the first pass the phone 111 can only
        // come from reading the row again once the patient form has closed.
        E(QStringLiteral("update kartoteka set TELEFON='111', NAZWISKO='Nowak-Lis' where IDKARTY=?"), {nowak});
        osoba.wynik.ZapisaneNazwiskoImie = QStringLiteral("Nowak-Lis Anna ");
        osoba.wynik.ZapisanaJednostkaKierujaca = QStringLiteral(" Szpital ");
        uslugi.wywolania.clear();
        form->ButtonEdytujNowy->click();
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormOsoba::")),
                  (QStringList{QStringLiteral("TFormOsoba::Przygotuj(false,*)"), QStringLiteral("TFormOsoba::Pokaz(-1)")}));
        EXPECT_EQ(osoba.zbior, &dm->ADOQueryPom);
        EXPECT_EQ(form->AdvEditNazwisko->text(), QStringLiteral("Nowak-Lis Anna"));
        EXPECT_EQ(form->AdvEditTelefon->text(), QStringLiteral("111"));
        // An existing unit is kept on an edit; only an empty one takes the unit from the patient
        // form, with the blanks around " Szpital " cut off.
        EXPECT_EQ(form->AdvEditNazwaJedKier2->text(), jednostka.isEmpty() ? QStringLiteral("Szpital") : jednostka);
        EXPECT_EQ(form->IdPacjenta, nowak);
    }

    // A new patient.
    osoba.wynik = {};
    // No row with this id was added, so the name, PESEL and e-mail expected below have to come
    // from the patient form's result.
    osoba.wynik.IdOsoby = nowak + 1;
    osoba.wynik.ZapisaneNazwiskoImie = QStringLiteral("Kowal Jan");
    osoba.wynik.ZapisanaJednostkaKierujaca = QStringLiteral("Przychodnia");
    osoba.wynik.Pesel = QStringLiteral("81030512347");
    osoba.wynik.Telefon = QStringLiteral("500");
    osoba.wynik.Email = QStringLiteral("k@example.com");
    Przygotuj(-1);
    uslugi.wywolania.clear();
    form->show();
    QTest::keyClick(form->AdvEditCena, Qt::Key_F2);
    form->hide();
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormOsoba::Przygotuj")), QStringList{QStringLiteral("TFormOsoba::Przygotuj(true,*)")});
    EXPECT_EQ(osoba.zbior, &dm->ADOQueryPacjenciRejestracja);
    EXPECT_EQ(form->IdPacjenta, nowak + 1);
    EXPECT_EQ(form->AdvEditNazwisko->text(), QStringLiteral("Kowal Jan"));
    // Unlike an edit, a new patient replaces the unit: the reservation came with "Poradnia K" and
    // still ends with "Przychodnia".
    EXPECT_EQ(form->AdvEditNazwaJedKier2->text(), QStringLiteral("Przychodnia"));
    EXPECT_EQ(form->AdvEditPESEL->text(), QStringLiteral("81030512347"));
    EXPECT_EQ(form->AdvEditEmail->text(), QStringLiteral("k@example.com"));
    EXPECT_EQ(form->ButtonEdytujNowy->text(), QStringLiteral("Edytuj dane [ F2 ]"));
    EXPECT_FALSE(form->ButtonSprawdzEwus->isHidden());

    // A new patient whose PESEL belongs to an existing one: the filtered list, and its choice taken.
    osoba.wynik = {};
    // The result carries the id of the person who already has this PESEL and no id of a new one.
    // That sends the user to the person list, narrowed to the number.
    osoba.wynik.IdIstniejacejOsoby = nowak;
    osoba.wynik.Pesel = kPesel;
    auto& lista = uslugi.pacjenci.formBazaOsob;
    lista.idWybranej = nowak;
    lista.nazwaWybranej = QStringLiteral("Nowak-Lis Anna");
    lista.lekarzProwadzacy = QStringLiteral(" dr Lis ");
    Przygotuj(-1);
    uslugi.wywolania.clear();
    form->ButtonEdytujNowy->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Wybierz tę osobę z listy!")});
    // The order matters: the filter value is set before ZmianaFiltru() and both come before
    // ShowModal(), so the list opens already narrowed.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormBazaOsob::")),
              (QStringList{QStringLiteral("TFormBazaOsob::Przygotuj(-1,true)"),
                           QStringLiteral("TFormBazaOsob::AdvGlowButton5Click()"),
                           QStringLiteral("TFormBazaOsob::UstawFiltrPesel(44051401359)"),
                           QStringLiteral("TFormBazaOsob::ZmianaFiltru()"), QStringLiteral("TFormBazaOsob::ShowModal()")}));
    EXPECT_EQ(form->IdPacjenta, nowak);
    EXPECT_EQ(form->AdvEditNazwisko->text(), QStringLiteral("Nowak-Lis Anna"));
    EXPECT_EQ(form->AdvEditNazwaJedKier2->text(), QStringLiteral("dr Lis"));
    EXPECT_EQ(form->AdvEditPESEL->text(), kPesel);
    // The list hands back only an id, a name and a doctor, so the phone has to be read from the
    // row, which was changed to 111 earlier in this test.
    EXPECT_EQ(form->AdvEditTelefon->text(), QStringLiteral("111"));

    // Cancel changes nothing.
    osoba.wynikPokaz = 2;
    Przygotuj(-1);
    form->EdytujDane(true);
    EXPECT_EQ(form->IdPacjenta, -1);
    EXPECT_EQ(form->AdvEditNazwisko->text(), QStringLiteral("Kowal Jan"));
}

TEST_F(RezerwacjaItemTest, PersonListFiltersByPeselFromF3ButNotFromTheButton)
{
    auto& lista = uslugi.pacjenci.formBazaOsob;
    struct Przypadek {
        bool f3;
        bool filtr;
    };
    for (const Przypadek& p : {Przypadek{false, false}, Przypadek{true, true}}) {
        lista.idWybranej = nowak;
        lista.nazwaWybranej = QStringLiteral("Nowak Anna");
        lista.lekarzProwadzacy = QStringLiteral("dr Lis");
        Przygotuj(nowak);
        uslugi.wywolania.clear();
        form->show();
        // Both ways open the same list, but only F3 passes on the patient's PESEL as a filter; the
        // button opens it unfiltered, so that another person can be picked.
        if (p.f3)
            QTest::keyClick(form->MemoOpis, Qt::Key_F3);
        else
            form->ButtonWybierzZmien->click();
        form->hide();
        EXPECT_EQ(uslugi.wywolania.contains(QStringLiteral("TFormBazaOsob::UstawFiltrPesel(44051401359)")), p.filtr);
        EXPECT_EQ(uslugi.wywolania.contains(QStringLiteral("TFormBazaOsob::ZmianaFiltru()")), p.filtr);
        EXPECT_EQ(form->AdvEditNazwaJedKier2->text(), QStringLiteral("dr Lis"));
    }
    // No choice: the reservation keeps its person.
    lista.idWybranej = -1;
    Przygotuj(-1);
    form->ZmienOsobe(false);
    EXPECT_EQ(form->IdPacjenta, -1);
    EXPECT_EQ(form->AdvEditNazwaJedKier2->text(), QStringLiteral("Poradnia K"));
}

TEST_F(RezerwacjaItemTest, SaveChecksPersonAndServiceName)
{
    struct Przypadek {
        const char* nazwa;
        int idPacjenta;
        int status;
        QString opis;
        QString komunikat;  // empty: saved
    };
    // Status 3 needs no person, status 0 does. The service name is refused only when it is really
    // empty: three blanks pass and are stored as typed, without trimming.
    const QList<Przypadek> przypadki = {
        {"note without a person", -1, 3, QStringLiteral("Blokada"), QString()},
        {"new without a person", -1, 0, QStringLiteral("Blokada"), kBrakOsoby},
        {"no service name", nowak, 0, QString(), QStringLiteral("Wypełnij pole [Nazwa usługi]")},
        {"blanks are a name", nowak, 0, QStringLiteral("   "), QString()},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        komunikaty.pokazane.clear();
        form->Ustaw(-1, -1);
        form->Przygotuj(12, {}, {}, p.opis, p.status, 80, p.idPacjenta, 20, kStart, {}, {}, {}, {}, 0);
        form->CheckBoxKolejnaWizyta->setChecked(true);
        Zapisz();
        EXPECT_EQ(komunikaty.pokazane, p.komunikat.isEmpty() ? QStringList() : QStringList{p.komunikat});
        EXPECT_EQ(form->isVisible(), !p.komunikat.isEmpty());
        if (p.komunikat.isEmpty()) {
            EXPECT_EQ(form->result(), TFormRezerwacjaItem::mrOk);
            const WynikRezerwacjaItem w = form->Wynik();
            EXPECT_EQ(w.Opis, p.opis);
            EXPECT_EQ(w.Status, p.status);
            EXPECT_EQ(w.Cena, 80);
            EXPECT_EQ(w.CzasTrwania, 20);
            EXPECT_EQ(w.KolejnaWizyta, 1);
            EXPECT_EQ(w.IdPacjenta, p.idPacjenta);
        } else {
            // A refused save puts the focus on the field to be filled in: the description when it
            // is empty, otherwise the person. The cast gives both branches a common type, as the
            // two widget classes do not convert to each other.
            EXPECT_EQ(form->focusWidget(), p.opis.isEmpty() ? static_cast<QWidget*>(form->MemoOpis) : form->AdvEditNazwisko);
        }
        form->hide();
    }
}

TEST_F(RezerwacjaItemTest, EnterInTheDescriptionMovesOnOrBreaksTheLine)
{
    // Enter compares the description with this default. An empty, blank or unchanged default text
    // counts as finished, so Enter moves on; "Konsultacja i USG" is the user's own text, and there
    // Enter breaks the line.
    Ust.NazwaUslugiDom = QStringLiteral("Konsultacja");
    struct Przypadek {
        QString tekst;
        bool nowaLinia;
    };
    for (const Przypadek& p : {Przypadek{QString(), false}, Przypadek{QStringLiteral("  "), false},
                               Przypadek{QStringLiteral("Konsultacja"), false},
                               Przypadek{QStringLiteral("Konsultacja i USG"), true}}) {
        SCOPED_TRACE(p.tekst.toStdString());
        Przygotuj(nowak, 0, p.tekst);
        form->show();
        form->activateWindow();
        form->MemoOpis->setFocus();
        // With the cursor at the end the new line lands after the text, as the check expects; at
        // the start it would come before it.
        form->MemoOpis->moveCursor(QTextCursor::End);
        QTest::keyClick(form->MemoOpis, Qt::Key_Return);
        EXPECT_EQ(form->MemoOpis->toPlainText(), p.nowaLinia ? p.tekst + QLatin1Char('\n') : p.tekst);
        // focusWidget() names the child chosen inside the form even if the window is not active,
        // which makes it steadier than hasFocus() on the offscreen platform.
        EXPECT_EQ(form->focusWidget() == form->MemoOpis, p.nowaLinia);
        EXPECT_TRUE(form->isVisible());
        form->hide();
    }
}

TEST_F(RezerwacjaItemTest, InsuranceCheck)
{
    auto& ewus = uslugi.ezdrowie.klient;
    Ust.gEwusFolder = QStringLiteral("/tmp/odpowiedzi");
    struct Przypadek {
        const char* nazwa;
        QString pesel;
        bool blad;
        QString komunikat;
        QStringList pokazane;
        bool sprawdzono;
        bool etykieta;
        QString dodatkowa = {};
    };
    const QString status = QStringLiteral("uprawnienie do świadczeń");
    // An invalid number stops before the client is called. An error shows the client's message and
    // then its error description, with no label and no saved answer. A success saves the answer
    // and shows the label, and additional information adds a second message.
    const QList<Przypadek> przypadki = {
        {"invalid PESEL", QStringLiteral("44051401358"), false, QString(),
         {QStringLiteral("Osoba nie została automatycznie sprawdzona w systemie eWUŚ.\n\nBrak lub błędny numer PESEL")},
         false, false},
        {"error", kPesel, true, QStringLiteral("Sesja wygasła"),
         {QStringLiteral("Sesja wygasła"), QStringLiteral("Brak połączenia")}, true, false},
        {"success", kPesel, false, QString(), {QStringLiteral("Status osoby został sprawdzony:\n\n") + status}, true, true},
        {"additional information", kPesel, false, QString(),
         {QStringLiteral("Status osoby został sprawdzony:\n\n") + status, QStringLiteral("Informacja dodatkowa: UKR")},
         true, true, QStringLiteral("UKR")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Przygotuj(nowak);
        komunikaty.pokazane.clear();
        uslugi.wywolania.clear();
        ewus.blad = p.blad;
        ewus.opisBledu = QStringLiteral("Brak połączenia");
        ewus.komunikat = p.komunikat;
        ewus.informacjeDodatkowe = p.dodatkowa;
        ewus.opisStatusu = status;
        ewus.kolory.insert(status, clLime);
        // The number is typed over the loaded one after the preparation, so the check has to use
        // the field and not the patient's row.
        form->AdvEditPESEL->setText(p.pesel);
        form->ButtonSprawdzEwus->click();
        EXPECT_EQ(komunikaty.pokazane, p.pokazane);
        EXPECT_EQ(uslugi.wywolania.contains(QStringLiteral("eWUS::SprawdzUbezpieczenie(%1)").arg(p.pesel)), p.sprawdzono);
        EXPECT_EQ(uslugi.wywolania.contains(QStringLiteral("eWUS::ZapiszOdpowiedz(/tmp/odpowiedzi)")), p.etykieta);
        EXPECT_EQ(form->LabelStatus->isHidden(), !p.etykieta);
        EXPECT_EQ(form->LabelStatus->text(), p.etykieta ? status : QString());
        if (p.etykieta) {
            EXPECT_EQ(ewus.separator, QStringLiteral(":"));
            // The label's background is the colour the client gives for this status text: clLime,
            // which is pure green.
            EXPECT_EQ(form->LabelStatus->palette().color(QPalette::Window), QColor(0, 255, 0));
        }
    }
}

TEST_F(RezerwacjaItemTest, HistoryCardStatementsReferringUnitAndDefaultService)
{
    struct Przypadek {
        int idPacjenta;
        QStringList pokazane;
        QStringList wywolania;
    };
    // Both ids without a patient's row, -1 and -100, are refused by each button with its own
    // message, in the order of the clicks, and no printing service is called.
    for (const Przypadek& p :
         {Przypadek{-1, {QStringLiteral("Pacjent nie został wybrany!"), QStringLiteral("Nie wybrano pacjenta!")}, {}},
          Przypadek{-100, {QStringLiteral("Pacjent nie został wybrany!"), QStringLiteral("Nie wybrano pacjenta!")}, {}},
          Przypadek{nowak, {},
                    {QStringLiteral("UslugiPacjentow::DrukujKarteHistoriiChoroby(*)"),
                     QStringLiteral("TFormWizyty::DrukujUpowaznienie(%1,-1,1)").arg(nowak)}}}) {
        Przygotuj(p.idPacjenta);
        komunikaty.pokazane.clear();
        uslugi.wywolania.clear();
        form->ButtonDrukuj->click();
        form->ButtonZgoda->click();
        EXPECT_EQ(komunikaty.pokazane, p.pokazane);
        EXPECT_EQ(uslugi.wywolania, p.wywolania);
    }

    auto& s = uslugi.wizyty.formSlownikWybor;
    s.wstawiono = true;
    s.wynik.WybranaNazwa = QStringLiteral("Szpital Miejski");
    uslugi.wywolania.clear();
    form->ButtonWybierzJK->click();
    // The dictionary opens with the unit now in the field as its current choice; the loop above
    // left the form prepared with "Poradnia K".
    EXPECT_EQ(s.wybrane, QStringList{QStringLiteral("Poradnia K")});
    EXPECT_TRUE(uslugi.wywolania.last().startsWith(QStringLiteral("TFormSlownikWybor::WstawZeSlownika(DANE_WIZYTY,Słownik jednostek kierujących,")));
    EXPECT_EQ(form->AdvEditNazwaJedKier2->text(), QStringLiteral("Szpital Miejski"));

    form->MemoOpis->setPlainText(QStringLiteral("  USG brzucha \ndruga linia"));
    form->ButtonUstawJakoDomyslna->click();
    // Only the first line becomes the default, without the blanks around it: "  USG brzucha "
    // gives "USG brzucha", and the second line is dropped.
    EXPECT_EQ(Ust.NazwaUslugiDom, QStringLiteral("USG brzucha"));
}

TEST_F(RezerwacjaItemTest, ServiceFromTheDictionary)
{
    auto& s = uslugi.wizyty.formSlownikWybor;
    s.wynik.WybranaNazwa = QStringLiteral("Masaż");
    s.wynik.WybranaCena = 150;
    s.wynik.WybranyCzas = 45;
    s.idStanowiska = 2;
    // Cleared first, so that the true expected below can only come from F5.
    SlownikWizyt.PrzeladujSlownik = false;
    form->Ustaw(-1, 5);
    // The form is prepared directly because the helper's price is already 150, the same as the
    // dictionary's. From "x", 0 and 30 all three values have to change.
    form->Przygotuj(12, {}, {}, QStringLiteral("x"), 0, 0, nowak, 30, kStart, {}, {}, {}, {}, 0);
    uslugi.wywolania.clear();
    form->show();
    QTest::keyClick(form->AdvEditCena, Qt::Key_F5);
    form->hide();
    // The station 5 given to Ustaw() has to reach the dictionary before any other call, replacing
    // the 2 it was left with.
    EXPECT_EQ(uslugi.wywolania.first(), QStringLiteral("TFormSlownikWybor::UstawIdStanowiska(5)"));
    EXPECT_TRUE(SlownikWizyt.PrzeladujSlownik);
    EXPECT_EQ(form->MemoOpis->toPlainText(), QStringLiteral("Masaż"));
    EXPECT_EQ(form->AdvEditCena->text(), QStringLiteral("150"));
    EXPECT_EQ(form->AdvEditCzasTrwania->text(), QStringLiteral("45"));
}

}  // namespace
