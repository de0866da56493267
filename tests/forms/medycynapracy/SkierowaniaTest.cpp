// The occupational-medicine dialog's referrals and health-state certificate: their checks, the work
// post's risk factors read from a fixture file, the ICD-10 pickers, the stored physiotherapy referral and
// the resets of these tabs.
#include <gtest/gtest.h>

#include <functional>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

#include "common/FakeUslugi.h"
#include "common/ModalneOkno.h"
#include "common/ZapisKomunikatow.h"
#include "data/raport/RaportForm.h"
#include "data/slowniki/Slowniki.h"
#include "forms/CzynnikiStanowiskowe.h"
#include "forms/ui/TFormMedycynaPracy.h"

namespace {

// Prefix of the message shown after factors are set. The tests append the post's name and compare
// the whole text, so the trailing space matters.
const QString kSukces = QStringLiteral("Ustawiono wartości czynników zgodnie z opisem stanowiska: ");

// Gives every test its own temporary directory, fake services, message recorder and dialog, so
// widget state and recorded messages start afresh. What outlives a test is global: the diagnosis
// dictionary and gRaportForm, which the tests using them clear themselves.
class Skierowania : public ::testing::Test {
protected:
    // Runs after the dialog is constructed, so the recorder and the factor file's path are
    // assigned here, before a test opens or activates the form. A failed ASSERT leaves SetUp at
    // once, and GoogleTest then skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(katalog.isValid());
        form.Komunikaty = &komunikaty;
        form.PlikCzynnikow = katalog.filePath(QStringLiteral("czynnikiStanowiskowe.txt"));
        // The local QFile closes at the end of SetUp, which flushes the text to disk before the
        // form reads it.
        QFile f(form.PlikCzynnikow);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One section, named after a post, mixes check box values with free texts. The lower-case
        // "tak" and the CRLF line ends are deliberate: one must leave its box unchecked, and the
        // other must not leak into a text such as "Hala B".
        f.write("[Spawacz]\r\nLECF1=TAK\r\nLECF2=tak\r\nLECI14=TAK\r\nLECI13=C+E\r\nLEPO1=Hala B\r\n");
    }
    // An unknown key yields a null pointer here and in Tekst, so a mistyped name crashes the test
    // at its first use rather than failing an expectation.
    QCheckBox* Pole(const char* klucz) { return form.Czynniki.Pola.value(QString::fromLatin1(klucz)); }
    QLineEdit* Tekst(const char* klucz) { return form.Czynniki.Teksty.value(QString::fromLatin1(klucz)); }
    // A referral the way the office window prepares it for a patient.
    void Przygotuj(const QString& stanowisko)
    {
        // Must come first: choosing the kind with true resets the tab, which would wipe a post or
        // referral type set earlier.
        form.UstawRodzajDokumentu(5, true);
        form.MemoSKMP->setPlainText(QStringLiteral("Huta"));
        form.MemoSKDzial->setText(QStringLiteral("Produkcja"));
        form.AdvEditSKStan->setText(stanowisko);
        form.AdvComboBoxSkierowanieTyp->setCurrentIndex(0);
    }

    // Declaration order matters. The form comes last and is therefore destroyed first, while the
    // recorder it points to and the directory with its factor file still exist.
    QTemporaryDir katalog;
    FakeUslugi uslugi;
    wspolne::ZapisKomunikatow komunikaty;
    TFormMedycynaPracy form;
};

// Table-driven test of the checks made on saving. Each row starts from a filled form, spoils it
// with its own change and expects one message or none.
TEST_F(Skierowania, EachRuleOfTheReferralsAndCertificatesInOrder)
{
    using Zmiana = std::function<void(TFormMedycynaPracy&)>;
    // Common start of the two messages for a missing PESEL, cut inside the bracket. The rows add
    // the field's name and the closing "]!".
    const QString bezPesel =
        QStringLiteral("Nie podano numeru PESEL. W przypadku braku numeru PESEL należy wypełnić pole [");
    // Fills the fields needed by the rules of all the kinds in the table, so a row fails just for
    // what it clears itself.
    const auto pelny = [](TFormMedycynaPracy& f, int rodzaj) {
        f.AdvEditPESEL->setText(QStringLiteral("80010112345"));
        f.AdvEditPacjentPacjentDataUr->setText(QStringLiteral("01-01-1980"));
        f.AdvEditNazwaDokumentuSeria->setText(QStringLiteral("ABC"));
        f.AdvEditNazwaDokumentuNumer->setText(QStringLiteral("123456"));
        f.AdvComboBoxSkierowanieTyp->setCurrentIndex(1);
        f.MemoSKMP->setPlainText(QStringLiteral("Huta"));
        f.MemoSKDzial->setText(QStringLiteral("Produkcja"));
        // A post with no section in the fixture file. The "all filled" row for kind 5 still
        // expects no message, which shows that saving does not look up factors.
        f.AdvEditSKStan->setText(QStringLiteral("Brak sekcji"));
        f.AdvEditLiczbaZalacznikowZus->setText(QStringLiteral("2"));
        f.MemoNazwaSzpital->setPlainText(QStringLiteral("Szpital"));
        (void)rodzaj;
    };
    // Rows that clear two fields pin the order of the rules. Kind 5 without a referral type and
    // without a workplace must report just [Rodzaj badania], so swapping two checks in the form
    // breaks such a row.
    const struct {
        int rodzaj;
        const char* opis;
        // A std::function member lets rows hold different lambdas in one array.
        Zmiana zmiana;
        QString komunikat;  // empty: no rule holds
    } przypadki[] = {
        {5, "all filled", [](auto&) {}, {}},
        {5, "kind", [](auto& f) { f.AdvComboBoxSkierowanieTyp->setCurrentIndex(-1); f.MemoSKMP->clear(); },
         QStringLiteral("Wypełnij pole [Rodzaj badania]!")},
        {5, "workplace", [](auto& f) { f.MemoSKMP->clear(); f.MemoSKDzial->clear(); },
         QStringLiteral("Wypełnij pole [Zakład pracy]!")},
        {5, "department", [](auto& f) { f.MemoSKDzial->clear(); f.AdvEditSKStan->clear(); },
         QStringLiteral("Wypełnij pole [Dział]!")},
        {5, "post", [](auto& f) { f.AdvEditSKStan->clear(); }, QStringLiteral("Wypełnij pole [Stanowisko]!")},
        {6, "all filled", [](auto&) {}, {}},
        {6, "series", [](auto& f) { f.AdvEditNazwaDokumentuSeria->clear(); f.AdvEditLiczbaZalacznikowZus->clear(); },
         QStringLiteral("Wypełnij pole [Seria i/lub numer dokumentu tożsamości]!")},
        {6, "number", [](auto& f) { f.AdvEditNazwaDokumentuNumer->clear(); },
         QStringLiteral("Wypełnij pole [Seria i/lub numer dokumentu tożsamości]!")},
        {6, "attachments", [](auto& f) { f.AdvEditLiczbaZalacznikowZus->clear(); },
         QStringLiteral("Wypełnij pole [Liczba załączników]!")},
        {60, "no attachments needed", [](auto& f) { f.AdvEditLiczbaZalacznikowZus->clear(); }, {}},
        {60, "series", [](auto& f) { f.AdvEditNazwaDokumentuSeria->clear(); },
         QStringLiteral("Wypełnij pole [Seria i/lub numer dokumentu tożsamości]!")},
        {7, "all filled", [](auto&) {}, {}},
        {7, "with a PESEL both may be empty",
         [](auto& f) { f.AdvEditPacjentPacjentDataUr->clear(); f.AdvEditNazwaDokumentuNumer->clear(); }, {}},
        {7, "without a PESEL the birth date first",
         [](auto& f) {
             // PESEL, birth date and document number are all empty here, yet the birth date alone
             // is expected. The next row keeps the date and so reaches the document number.
             f.AdvEditPESEL->clear();
             f.AdvEditPacjentPacjentDataUr->clear();
             f.AdvEditNazwaDokumentuNumer->clear();
         },
         bezPesel + QStringLiteral("Data urodzenia]!")},
        {7, "without a PESEL then the document number",
         [](auto& f) { f.AdvEditPESEL->clear(); f.AdvEditNazwaDokumentuNumer->clear(); },
         bezPesel + QStringLiteral("Numer dokumentu tożsamości]!")},
        {7, "without a PESEL but with both", [](auto& f) { f.AdvEditPESEL->clear(); }, {}},
        {7, "hospital", [](auto& f) { f.MemoNazwaSzpital->clear(); }, QStringLiteral("Wypełnij pole [Nazwa szpitala]!")},
        {9, "no rules", [](auto& f) { f.AdvEditPESEL->clear(); f.AdvEditPacjentPacjentDataUr->clear(); }, {}},
        {109, "no rules", [](auto&) {}, {}},
    };
    for (const auto& p : przypadki) {
        // Adds the kind and description, for example "7 hospital", to a failure inside the loop,
        // since all rows share the same expectations.
        SCOPED_TRACE(std::to_string(p.rodzaj) + " " + p.opis);
        // One form serves all rows, so the order is fixed: choose the kind, which resets fields,
        // then fill them, then apply the row's change.
        form.UstawRodzajDokumentu(p.rodzaj, true);
        pelny(form, p.rodzaj);
        p.zmiana(form);
        komunikaty.pokazane.clear();
        // An accepted row leaves mrOk behind. Without this, a refused row following it would still
        // read mrOk instead of 0.
        form.setResult(0);
        form.ButtonZapiszClick();
        if (p.komunikat.isEmpty()) {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(form.result(), OknoWpisu::mrOk);
        } else {
            // Comparing the whole list also proves that checking stops at the first broken rule,
            // and the result of 0 that the form was not accepted.
            EXPECT_EQ(komunikaty.pokazane, QStringList{p.komunikat});
            EXPECT_EQ(form.result(), 0);
        }
    }
}

TEST_F(Skierowania, APostWithASectionSetsItsFactorsOnceOnOpening)
{
    Przygotuj(QStringLiteral("Spawacz"));
    // Opens the same form twice. One success message after both rounds proves that the second
    // opening does not apply the factors again.
    for (int i = 0; i < 2; ++i) {
        // Has to be registered before ShowModal, which returns only once the dialog closes, and it
        // is this click on the save button that closes it.
        wspolne::PoOtwarciuModalnego([this](QWidget*) { QTest::mouseClick(form.ButtonZapisz, Qt::LeftButton); });
        EXPECT_EQ(form.ShowModal(), OknoWpisu::mrOk);
    }
    EXPECT_EQ(komunikaty.pokazane, QStringList{kSukces + QStringLiteral("Spawacz")});
    EXPECT_TRUE(Pole("LECF1")->isChecked());
    EXPECT_FALSE(Pole("LECF2")->isChecked());  // "tak" is not "TAK"
    EXPECT_TRUE(Pole("LECI14")->isChecked());
    EXPECT_EQ(Tekst("LECI13")->text(), QStringLiteral("C+E"));
    // The carriage return before the line feed in the fixture is not part of the value.
    EXPECT_EQ(Tekst("LEPO1")->text(), QStringLiteral("Hala B"));
    // The printout reads the factors by name from the snapshot.
    EXPECT_TRUE(form.Migawka().Zaznaczona(QStringLiteral("LECI14")));
}

TEST_F(Skierowania, WithoutAPostNothingIsAppliedUntilAsked)
{
    Przygotuj(QString());
    // Ticked by hand as a marker: if the opening or the button applied or cleared factors for the
    // empty post, it would be lost.
    Pole("LECF3")->setChecked(true);
    wspolne::PoOtwarciuModalnego([this](QWidget*) {
        QTest::mouseClick(form.SpeedButton14, Qt::LeftButton);
        komunikaty.odpowiedz = true;
        form.reject();
    });
    form.ShowModal();
    // A single message for an opening and a click: opening with an empty post stays silent, and
    // the button asks for the post. This text has no exclamation mark, unlike the rule checked on
    // saving.
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Wypełnij pole [Stanowisko]")});
    EXPECT_TRUE(Pole("LECF3")->isChecked());
}

TEST_F(Skierowania, ATypedPostWithoutASectionClearsTheFactorsAfterTheDefaultsMessage)
{
    Przygotuj(QStringLiteral("Spawacz"));
    // Called directly in place of a real opening. It loads the Spawacz factors, so there are
    // ticked boxes and texts to clear later; the success message it shows is dropped next.
    form.FormActivate();
    komunikaty.pokazane.clear();
    // The trailing space is intended: the message must quote the post exactly as typed.
    form.AdvEditSKStan->setText(QStringLiteral("Kierowca "));
    Tekst("LEPO1")->setText(QStringLiteral("wpisane"));
    QTest::mouseClick(form.SpeedButton14, Qt::LeftButton);
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Nie zdefiniowano czynników dla stanowiska: Kierowca \n\nPobrane zostaną "
                                         "domyślne wartości.")});
    // Covers the whole maps, so factors loaded from the file, such as LECF1 and "C+E", must go as
    // well as the text typed by hand.
    for (QCheckBox* c : form.Czynniki.Pola)
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    for (QLineEdit* e : form.Czynniki.Teksty)
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
}

// Choosing from the posts dictionary reloads the factors if the post changed. Picking the same
// post, or nothing, must leave the user's edits alone.
TEST_F(Skierowania, ThePostsDictionaryAppliesTheFactorsOnlyForAnotherPost)
{
    Przygotuj(QStringLiteral("Spawacz"));
    form.FormActivate();
    komunikaty.pokazane.clear();
    QString wybor;
    // Stands in for the dictionary window by writing wybor into the field it was opened for. The
    // capture is by reference, so later assignments change the next pick, and an empty wybor acts
    // like closing the window without choosing.
    uslugi.wizyty.formSlownikWybor.przyWstawZeSlownika = [&wybor](QWidget* w) {
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !wybor.isEmpty())
            e->setText(wybor);
    };
    // The file would tick this box again, so it staying unticked shows that nothing was reloaded.
    Pole("LECF1")->setChecked(false);
    for (const char* p : {"Spawacz", ""}) {
        wybor = QString::fromLatin1(p);
        form.SpeedButton13Click();
        EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << p;
        EXPECT_FALSE(Pole("LECF1")->isChecked()) << p;
    }
    // Makes the field differ from the coming pick. Going from Kierowca to Spawacz is a change, so
    // the factors are applied this time.
    form.AdvEditSKStan->setText(QStringLiteral("Kierowca"));
    wybor = QStringLiteral("Spawacz");
    QTest::mouseDClick(form.AdvEditSKStan, Qt::LeftButton);
    EXPECT_EQ(komunikaty.pokazane, QStringList{kSukces + QStringLiteral("Spawacz")});
    EXPECT_TRUE(Pole("LECF1")->isChecked());
    // Takes the last call because the two direct SpeedButton13Click calls above were recorded too.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::WstawZeSlownika")).last(),
              QStringLiteral("TFormSlownikWybor::WstawZeSlownika(SL_STANOWISKA_PRACY,Stanowiska pracy,false)"));
}

TEST_F(Skierowania, ResetsOfTheReferralTabs)
{
    Przygotuj(QStringLiteral("Spawacz"));
    form.FormActivate();
    // Choosing the same kind again still resets, factors included, even though the tab does not
    // change.
    form.UstawRodzajDokumentu(5, true);
    EXPECT_EQ(form.AdvComboBoxSkierowanieTyp->currentIndex(), -1);
    EXPECT_TRUE(form.AdvEditSKStan->text().isEmpty());
    EXPECT_FALSE(Pole("LECF1")->isChecked());
    EXPECT_TRUE(Tekst("LEPO1")->text().isEmpty());

    form.UstawRodzajDokumentu(6, true);
    form.RBZSZNZ->setChecked(true);
    // The form is not shown in this test, so isVisible would be false for every child. isVisibleTo
    // asks whether the widget would appear if the form were shown.
    EXPECT_TRUE(form.MemoZSZNZ->isVisibleTo(&form));
    EXPECT_TRUE(form.Label14->isVisibleTo(&form));
    EXPECT_TRUE(form.SpeedButton20->isVisibleTo(&form));
    form.MemoZSZOW->setPlainText(QStringLiteral("x"));
    form.AdvEditPanstwo->setText(QStringLiteral("Polska"));
    // Moving from kind 6 to 60 must return the choice to RBZSZZD, which hides the widgets that
    // RBZSZNZ revealed, and empty the texts left from the previous document.
    form.UstawRodzajDokumentu(60, true);
    EXPECT_TRUE(form.RBZSZZD->isChecked());
    EXPECT_FALSE(form.MemoZSZNZ->isVisibleTo(&form));
    EXPECT_FALSE(form.SpeedButton20->isVisibleTo(&form));
    EXPECT_TRUE(form.MemoZSZOW->toPlainText().isEmpty());
    EXPECT_TRUE(form.AdvEditPanstwo->text().isEmpty());

    form.UstawRodzajDokumentu(7, true);
    form.AdvComboBoxUbezwasnowolniona->setCurrentIndex(3);
    form.AdvComboBoxPlec->setCurrentIndex(1);
    form.UstawRodzajDokumentu(7, true);
    EXPECT_EQ(form.AdvComboBoxUbezwasnowolniona->currentText(), QStringLiteral("brak danych"));
    EXPECT_EQ(form.AdvComboBoxPlec->currentIndex(), -1);

    form.MemoRozpoznanie->setPlainText(QStringLiteral("z wizyty"));
    form.MemoRozpoznanieKod->setText(QStringLiteral("J06.9"));
    form.AdvEditRodzjaZabiegu2->setText(QStringLiteral("Laser"));
    // With this flag on, a reset spares the diagnosis but still clears the treatments. The flag is
    // switched off below to show that the same reset then empties both the diagnosis and its
    // codes.
    form.UstawZachowajRozpoznanie(true);
    form.UstawRodzajDokumentu(9, true);
    EXPECT_EQ(form.MemoRozpoznanie->toPlainText(), QStringLiteral("z wizyty"));
    EXPECT_TRUE(form.AdvEditRodzjaZabiegu2->text().isEmpty());
    EXPECT_EQ(form.CelZabiegow->currentText(), QStringLiteral("złagodzenie dolegliwości bólowych"));
    form.UstawZachowajRozpoznanie(false);
    form.UstawRodzajDokumentu(9, true);
    EXPECT_TRUE(form.MemoRozpoznanie->toPlainText().isEmpty());
    EXPECT_TRUE(form.MemoRozpoznanieKod->text().isEmpty());
}

TEST_F(Skierowania, TheAuxiliaryResultsMemoOpensItsOwnDictionary)
{
    form.UstawRodzajDokumentu(60, true);
    // A QPlainTextEdit receives mouse events through its viewport, so the double click has to be
    // sent there.
    QTest::mouseDClick(form.MemoZSZWBP->viewport(), Qt::LeftButton);
    // The number passed to these handlers selects the dictionary: 7 opens the attachments here,
    // while 1 and 2 send one handler to the hospitals and to the additional information.
    form.SpeedButton15Click(7);
    form.MemoNazwaSzpitalDblClick(1);
    form.MemoNazwaSzpitalDblClick(2);
    form.SpeedButton33Click(5);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::WstawZeSlownika")),
              QStringList({QStringLiteral("TFormSlownikWybor::WstawZeSlownika(ZOSZ_WYNIKI,Słownik wyników badań "
                                          "pomocniczych,false)"),
                           QStringLiteral("TFormSlownikWybor::WstawZeSlownika(ZOSZ_ZALACZNIKI,Słownik załączników,false)"),
                           QStringLiteral("TFormSlownikWybor::WstawZeSlownika(SDS_NAZWY_SZPITALI,Słownik szpitali,false)"),
                           QStringLiteral("TFormSlownikWybor::WstawZeSlownika(SDS_WYWIAD,Informacja uzupełniająca,false)"),
                           QStringLiteral("TFormSlownikWybor::WstawZeSlownika(SL_MIEJSCE_ZABIEGU,Miejsce zabiegu,false)")}));
}

TEST_F(Skierowania, IcdPickersOfThePsychiatricAndPhysiotherapyReferrals)
{
    // The diagnosis dictionary is global, so it is emptied before and after the test. It holds
    // just I10, which makes Z99 a code without a name.
    SlownikRozpoznan.Wyczysc();
    SL_Item it;
    it.kod = QStringLiteral("I10");
    it.nazwa = QStringLiteral("Samoistne nadciśnienie");
    SlownikRozpoznan.Dodaj(it);
    auto& s = uslugi.wizyty.formSlownikWybor;
    s.wynikShowModal = 1;
    s.wynik.Wybrane = QStringList{QStringLiteral("I10"), QStringLiteral("Z99")};

    form.UstawRodzajDokumentu(7, true);
    QTest::mouseDClick(form.MemoRozpoznanieWstepne->viewport(), Qt::LeftButton);
    // Each pick is written as code, space, name. Z99 has no name, so its space remains at the end.
    EXPECT_EQ(form.MemoRozpoznanieWstepne->toPlainText(), QStringLiteral("I10 Samoistne nadciśnienie, Z99 "));

    form.UstawRodzajDokumentu(9, true);
    // Mixes a space and a comma as separators. Both must split the text into the three codes
    // handed to the picker as already selected.
    form.MemoRozpoznanieKod->setText(QStringLiteral("J06.9 I10,E11"));
    QTest::mouseClick(form.SpeedButton32, Qt::LeftButton);
    EXPECT_EQ(s.wybrane, QStringList({QStringLiteral("J06.9"), QStringLiteral("I10"), QStringLiteral("E11")}));
    // The picks replace the old codes instead of joining them: J06.9 and E11 are gone. In the
    // description below, the nameless Z99 falls back to its code.
    EXPECT_EQ(form.MemoRozpoznanieKod->text(), QStringLiteral("I10,Z99"));
    EXPECT_EQ(form.MemoRozpoznanie->toPlainText(), QStringLiteral("Samoistne nadciśnienie, Z99"));

    // With this result the picks must be ignored, although the fake still holds I10 and Z99.
    s.wynikShowModal = 2;
    form.MemoRozpoznanieWstepne->setPlainText(QStringLiteral("bez zmian"));
    form.MemoNazwaSzpitalDblClick(6);
    EXPECT_EQ(form.MemoRozpoznanieWstepne->toPlainText(), QStringLiteral("bez zmian"));
    SlownikRozpoznan.Wyczysc();
}

TEST_F(Skierowania, AStoredPhysiotherapyReferralReadsBackAndRoundTrips)
{
    // The form reads the stored referral from this global report, so it is cleared here and at the
    // end to keep entries from leaking between tests.
    mir::WyczyscRaport(mir::gRaportForm);
    // Leaves out "Zabieg 3", "Okolice 2" and "Okolice 3" to check how absent entries are read.
    // Spelling out the first std::pair gives the braced items after it their type.
    for (const auto& [k, w] : {std::pair{"Cel zabiegu", "usprawnianie ruchowe"}, {"Zabieg 1", "Laser ; 10 ; 5 W"},
                               {"Zabieg 2", "Krioterapia"}, {"Okolice 1", "kolano"}, {"ROZPOZNANIE", "Nadciśnienie"},
                               {"ROZPOZNANIEICD10", "I10"}})
        mir::DodajPozycjeRaportu(mir::gRaportForm, QString::fromUtf8(k), QString::fromUtf8(w));
    // A leftover that the stored report has no entry for. Reading kind 109 must empty it rather
    // than keep it.
    form.AdvEditRodzjaZabiegu3->setText(QStringLiteral("z poprzedniego"));
    form.UstawRodzajDokumentu(109, true);
    EXPECT_EQ(form.CelZabiegow->currentText(), QStringLiteral("usprawnianie ruchowe"));
    EXPECT_EQ(form.AdvEditRodzjaZabiegu1->text(), QStringLiteral("Laser ; 10 ; 5 W"));
    EXPECT_TRUE(form.AdvEditRodzjaZabiegu3->text().isEmpty());
    EXPECT_EQ(form.AdvEditOkolice1->text(), QStringLiteral("kolano"));
    EXPECT_EQ(form.MemoRozpoznanie->toPlainText(), QStringLiteral("Nadciśnienie"));
    EXPECT_EQ(form.MemoRozpoznanieKod->text(), QStringLiteral("I10"));

    mir::RaportForm zapis;
    form.ZapiszSkierowanieFizjo(zapis);
    QStringList nazwy;
    for (const mir::RaportItem& p : zapis.Pozycje)
        nazwy << p.Nazwa;
    // Nine names from six stored entries: the empty treatment and areas are written too, in a
    // fixed order.
    EXPECT_EQ(nazwy, QStringList({"Cel zabiegu", "Zabieg 1", "Zabieg 2", "Zabieg 3", "Okolice 1", "Okolice 2",
                                  "Okolice 3", "ROZPOZNANIE", "ROZPOZNANIEICD10"}));
    // Passes the saved report through its text form and back into the global one, so the
    // comparison below covers the conversion as well as the form.
    mir::WczytajRaportZTekstu(mir::gRaportForm, mir::ZamienRaportNaTekst(zapis));
    // Kind 9 clears the treatments in between, so the values compared below must come from the
    // report and not from what the widgets still held.
    form.UstawRodzajDokumentu(9, true);
    form.UstawRodzajDokumentu(109, true);
    mir::RaportForm ponownie;
    form.ZapiszSkierowanieFizjo(ponownie);
    // Compares whole entries and their order, not just the names.
    EXPECT_EQ(ponownie.Pozycje, zapis.Pozycje);
    mir::WyczyscRaport(mir::gRaportForm);
}

}  // namespace
