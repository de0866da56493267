// The patient form's small actions as recorded calls: the other identifier's kinds, the consent buttons,
// the form dictionaries (buttons and double clicks), the history card's inputs and settings, the eWUŚ
// check on its three roads, the card-number help and the address copied to the clipboard.
#include "FormOsobaDokumentyTest.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include "patients/ui/UslugiPacjentowImpl.h"
#include "shell/ui/Okna.h"

using namespace osoba_test;

namespace {

// Operates the patient form through its buttons, mouse events or handlers and compares three kinds
// of trace: calls recorded by the fake services, messages collected in komunikaty, and rows in the
// database. The fakes also steer the form, through preset answers and through callbacks that run
// in the middle of a call and play the part of a dialog or a preview. Recorded calls and messages
// accumulate, so tests that go through several cases clear them before each action. The two
// helpers choose an identifier kind as a user would and read a combo's entries.
class AkcjeOsoby : public FormOsobyBaza {
protected:
    // Kinds count from 1 and combo rows from 0, so kind 7 is row 6. Setting a check box or combo
    // from code does not emit clicked or activated, so the handler is called and the signal
    // emitted by hand; without them the form would not react to the new kind.
    void WybierzRodzaj(int rodzaj)
    {
        form->CheckBoxInnyIdentyfikator->setChecked(true);
        form->CheckBoxInnyIdentyfikatorClick();
        form->ComboBoxInnyIdentyfikatorTyp->setCurrentIndex(rodzaj - 1);
        emit form->ComboBoxInnyIdentyfikatorTyp->activated(rodzaj - 1);
    }
    // Returns the entries in list order, so comparisons cover the order as well as the content.
    QStringList Pozycje(QComboBox* c) const
    {
        QStringList w;
        for (int i = 0; i < c->count(); ++i)
            w << c->itemText(i);
        return w;
    }
};

// ---- the other identifier

TEST_F(AkcjeOsoby, IdentifierKindsShowTheCountryOfferTheirCountriesAndHintTheNumber)
{
    struct Przypadek {
        int rodzaj;
        QString numer;
        bool panstwo;      // the country combo and its label visible
        int liczbaPanstw;  // what the opened list offers
        bool komunikat;
        QString numerPo;
    };
    // Kinds 6, 7, 8 and 12 answer an empty number with a message and a pattern put into the field.
    // For kind 7 a number that fits the pattern passes silently, while "123" brings the message
    // but is kept, so typed text is not overwritten. Kinds 6 and 7 hide the country, yet their
    // list is still filled when asked for.
    const Przypadek przypadki[] = {
        {1, "", true, 33, false, ""},
        {3, "", true, 33, false, ""},
        {5, "", true, 249, false, ""},
        {6, "", false, 249, true, "XXXXX-RRRR-NW"},
        {7, "", false, 249, true, "XXXXXXXXXXX-RRRRMMDD-KK"},
        {7, "81030512347-20260101-KK", false, 249, false, "81030512347-20260101-KK"},
        {7, "123", false, 249, true, "123"},
        {8, "", true, 249, true, "XXXXXXXXXXX-RRRRMMDD-KK"},
        {10, "", true, 1, false, ""},
        {12, "", true, 249, true, "XXXXX-RRRR-NN"},
    };
    EdytujNowaka();
    // Needed for the visibility checks: isVisible() is false for every child of a window that is
    // not shown.
    form->show();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.rodzaj);
        komunikaty.clear();
        // The number and country are entered before the kind is chosen, because choosing it is
        // what checks the number and may fill in the pattern.
        form->AdvEditInnyNr->setText(p.numer);
        form->AdvEditInnyPanstwo->setEditText(QStringLiteral("Wpisane"));
        WybierzRodzaj(p.rodzaj);
        EXPECT_EQ(form->AdvEditInnyPanstwo->isVisible(), p.panstwo);
        EXPECT_EQ(form->LabelInnyIdentyfikatorPanstwo->isVisible(), p.panstwo);
        EXPECT_TRUE(form->AdvEditInnyNr->isVisible());
        EXPECT_EQ(komunikaty.size(), p.komunikat ? 1 : 0);
        EXPECT_EQ(form->AdvEditInnyNr->text(), p.numerPo);
        // Calls the handler that fills the list without opening a popup. It runs after the kind is
        // chosen, since the kind decides which countries are offered.
        form->AdvEditInnyPanstwoDropDown();
        EXPECT_EQ(form->AdvEditInnyPanstwo->count(), p.liczbaPanstw);
        EXPECT_EQ(form->AdvEditInnyPanstwo->currentText(), QStringLiteral("Wpisane")) << "a typed country stays";
    }
    // The list still comes from the last case, kind 12, with its 249 countries.
    EXPECT_EQ(Pozycje(form->AdvEditInnyPanstwo).value(0), QStringLiteral("Afganistan"));
    // Going from 249 entries to one shows that the list is replaced and not appended to.
    WybierzRodzaj(9);
    form->AdvEditInnyPanstwoDropDown();
    EXPECT_EQ(Pozycje(form->AdvEditInnyPanstwo), QStringList{QStringLiteral("Ukraina")});

    form->CheckBoxInnyIdentyfikator->setChecked(false);
    form->CheckBoxInnyIdentyfikatorClick();
    for (QWidget* w : std::initializer_list<QWidget*>{form->ComboBoxInnyIdentyfikatorTyp, form->AdvEditInnyPanstwo,
                                                      form->AdvEditInnyNr})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // Case and surrounding spaces do not matter: " polska " still gives 616, the ISO 3166 numeric
    // code of Poland.
    EXPECT_EQ(TFormOsoba::KodPanstwa(QStringLiteral(" polska ")), QStringLiteral("616"));
    form->PytajPrzyZamykaniu = false;
}

// ---- consents and questionnaires

TEST_F(AkcjeOsoby, ConsentButtonsSaveFirstThenPrintForThePatientAndVisit)
{
    struct Przypadek {
        const char* opis;
        std::function<void(TFormOsoba&)> klik;
        QString wpis;  // %1 the patient
    };
    // The first three expect visit 9, the one set below as the calling visit. The last expects -1
    // in its place even though that visit is set.
    const Przypadek przypadki[] = {
        {"COVID", [](TFormOsoba& f) { f.ButtonCovid->click(); }, "TFormWizyty::DrukujUpowaznienie(%1,9,100)"},
        {"RODO", [](TFormOsoba& f) { f.ButtonRodo->click(); }, "TFormWizyty::DrukujDokumentZSzablonu(%1,9,,,110)"},
        {"Ankieta", [](TFormOsoba& f) { f.ButtonAnkieta->click(); }, "TFormWizyty::DrukujDokumentZSzablonu(%1,9,,,160)"},
        {"Zgoda", [](TFormOsoba& f) { f.ButtonZgoda->click(); }, "TFormWizyty::DrukujUpowaznienie(%1,-1,1)"},
    };
    const int id = EdytujNowaka();
    form->IdWizytyWywolujacej = 9;
    fake::FormCreateWydruk& druk = uslugi.wydruki.formCreateWydruk;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        uslugi.wywolania.clear();
        // Any values other than -1 would do: finding -1 after the click proves that the button
        // reset both fields.
        druk.IdPacjentaDokumentacji = 5;
        druk.IdWizytyDokumentacji = 6;
        // The case's label becomes the first name, so each click has a fresh change to save, and
        // the database check cannot pass on the value of the case before.
        form->LEImie->setText(QString::fromLatin1(p.opis));
        p.klik(*form);
        // The whole list is compared, so a second print call would fail the case too.
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormWizyty::")), QStringList{p.wpis.arg(id)});
        EXPECT_EQ(druk.IdPacjentaDokumentacji, -1);
        EXPECT_EQ(druk.IdWizytyDokumentacji, -1);
        EXPECT_EQ(S(QStringLiteral("select IMIE from kartoteka where IDKARTY=?"), {id}).toString(), QString::fromLatin1(p.opis))
            << "saved before printing";
        // Saving on the way to the printout must not finish the form with a result, as the user
        // goes on working in it.
        EXPECT_EQ(form->result(), 0);
    }
    // A save that fails prints nothing.
    uslugi.wywolania.clear();
    // The missing surname is what makes the save fail. The recorded calls were cleared just
    // before, so an empty list means that this click printed nothing.
    form->LENazwisko->clear();
    form->ButtonRodo->click();
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormWizyty::")).isEmpty());
}

// ---- dictionaries

TEST_F(AkcjeOsoby, DictionaryButtonsAndDoubleClicksOpenTheirDictionaryForTheirField)
{
    fake::FormSlownikWybor& s = uslugi.wizyty.formSlownikWybor;
    QString kontrolka;
    // Notes which field the form hands to the dictionary. A null widget gives an empty name, which
    // matches none of the cases.
    s.przyWstawZeSlownika = [&](QWidget* k) { kontrolka = k ? k->objectName() : QString(); };
    EdytujNowaka();
    form->show();
    form->PageControl->setCurrentWidget(form->TabSheetPraca);
    struct Przypadek {
        const char* opis;
        std::function<void()> akcja;
        QString wpis, kontrolka;
    };
    // Buttons and double clicks must lead to the same dictionary, title and field. The memo is
    // clicked through its viewport, because a scrolling text widget receives its mouse events
    // there, while line edits take them directly. The last argument of the call is true for the
    // referring unit and false for the others.
    const Przypadek przypadki[] = {
        {"town", [&] { form->SpeedButton5->click(); }, "TFormSlownikWybor::WstawZeSlownika(PAC_MSC,Miejscowości,false)",
         "EditAdres"},
        {"workplace", [&] { form->SpeedButton1->click(); },
         "TFormSlownikWybor::WstawZeSlownika(SL_MIEJSCA_PRACY,Miejsca pracy,false)", "MemoPracaMiejsce"},
        {"workplace double click",
         [&] { QTest::mouseDClick(form->MemoPracaMiejsce->viewport(), Qt::LeftButton); },
         "TFormSlownikWybor::WstawZeSlownika(SL_MIEJSCA_PRACY,Miejsca pracy,false)", "MemoPracaMiejsce"},
        {"department", [&] { form->SpeedButton2->click(); },
         "TFormSlownikWybor::WstawZeSlownika(SL_DZIAL_PRACY,słownik Działów,false)", "EditPracaDzial"},
        {"department double click", [&] { QTest::mouseDClick(form->EditPracaDzial, Qt::LeftButton); },
         "TFormSlownikWybor::WstawZeSlownika(SL_DZIAL_PRACY,słownik Działów,false)", "EditPracaDzial"},
        {"job", [&] { form->SpeedButton3->click(); },
         "TFormSlownikWybor::WstawZeSlownika(SL_STANOWISKA_PRACY,Stanowiska pracy,false)", "EditPracaStanowisko"},
        {"job double click", [&] { QTest::mouseDClick(form->EditPracaStanowisko, Qt::LeftButton); },
         "TFormSlownikWybor::WstawZeSlownika(SL_STANOWISKA_PRACY,Stanowiska pracy,false)", "EditPracaStanowisko"},
        {"referring unit", [&] { form->SpeedButton4->click(); },
         "TFormSlownikWybor::WstawZeSlownika(DANE_WIZYTY,Słownik jednostek kierujących,true)",
         "AdvEditJednostkaKierujaca"},
        {"referring unit double click", [&] { QTest::mouseDClick(form->AdvEditJednostkaKierujaca, Qt::LeftButton); },
         "TFormSlownikWybor::WstawZeSlownika(DANE_WIZYTY,Słownik jednostek kierujących,true)",
         "AdvEditJednostkaKierujaca"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        uslugi.wywolania.clear();
        // Cleared together with the calls, so a case that opens nothing cannot pass on the
        // previous field's name.
        kontrolka.clear();
        p.akcja();
        // One entry exactly: a double click must not open the dictionary twice.
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::WstawZeSlownika")), QStringList{p.wpis});
        EXPECT_EQ(kontrolka, p.kontrolka);
    }
    form->PytajPrzyZamykaniu = false;
}

TEST_F(AkcjeOsoby, DictionaryResultsReloadTownsReplaceTheUnitAndTrimTheWorkplace)
{
    fake::FormSlownikWybor& s = uslugi.wizyty.formSlownikWybor;
    EdytujNowaka();

    // The town: written by the dialog; the list reloaded with the entries added there, even without a choice.
    s.przyWstawZeSlownika = [&](QWidget*) {
        // Both changes happen while the dialog's call is running, so the form has to read the
        // dictionary again after it returns. Refilling the combo must also leave the town just
        // written in place.
        form->EditAdres->setEditText(QStringLiteral("Wieliczka"));
        s.slowniki[QStringLiteral("PAC_MSC")] = {QStringLiteral("Kraków"), QStringLiteral("Wieliczka"), QStringLiteral("Bochnia")};
    };
    form->SpeedButton5Click();
    EXPECT_EQ(form->EditAdres->currentText(), QStringLiteral("Wieliczka"));
    EXPECT_EQ(Pozycje(form->EditAdres), (QStringList{"Kraków", "Wieliczka", "Bochnia"}));

    // The workplace memo is trimmed after the dialog wrote into it.
    s.przyWstawZeSlownika = [&](QWidget*) { form->MemoPracaMiejsce->setPlainText(QStringLiteral("\n  Huta Kraków \n\n")); };
    // Blank lines and spaces go from both ends, while the space inside "Huta Kraków" stays.
    form->SpeedButton1Click();
    EXPECT_EQ(form->MemoPracaMiejsce->toPlainText(), QStringLiteral("Huta Kraków"));

    // The referring unit: the current text pre-chosen; a choice replaces whatever the dialog wrote by its name.
    form->AdvEditJednostkaKierujaca->setText(QStringLiteral("Poradnia A"));
    // The dialog leaves "Poradnia A, Poradnia B" in the field. With wstawiono true the form must
    // then overwrite it with WybranaNazwa, which leaves "Poradnia B" alone.
    s.przyWstawZeSlownika = [&](QWidget*) { form->AdvEditJednostkaKierujaca->setText(QStringLiteral("Poradnia A, Poradnia B")); };
    s.wstawiono = true;
    s.wynik.WybranaNazwa = QStringLiteral("Poradnia B");
    uslugi.wywolania.clear();
    form->JednostkaKlik();
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::UstawWybrane")),
              QStringList{QStringLiteral("TFormSlownikWybor::UstawWybrane(Poradnia A)")});
    EXPECT_EQ(form->AdvEditJednostkaKierujaca->text(), QStringLiteral("Poradnia B"));
    // No choice: the field stays as it was.
    s.przyWstawZeSlownika = nullptr;
    s.wstawiono = false;
    form->JednostkaKlik();
    EXPECT_EQ(form->AdvEditJednostkaKierujaca->text(), QStringLiteral("Poradnia B"));
    EXPECT_EQ(form->AdvEditJednostkaKierujaca->property("vclClass").toString(), QStringLiteral("TAdvEdit"));
}

// ---- history card

TEST_F(AkcjeOsoby, HistoryCardPrintsTypedDataWithoutHeaderFooterOrPageNumbers)
{
    // A new patient who is never saved, so the card can take its data from nowhere but the form's
    // fields.
    Nowy();
    form->LENazwisko->setText(QStringLiteral("Wiśniewska"));
    form->LEImie->setText(QStringLiteral("Ewa"));
    // The birth date is not typed in this test, but it is expected on the card: 810305 at the
    // start of the PESEL stands for 05-03-1981, a month without an offset meaning the 1900s.
    form->EditPesel->setText(QStringLiteral("81030512347"));
    form->EditUlica->setText(QStringLiteral("Długa"));
    form->EditUlicaNumer->setText(QStringLiteral("5"));
    form->EditKodPocztowy->setText(QStringLiteral("30-001"));
    form->EditTel->setText(QStringLiteral("600"));
    // Page numbers are switched on so that the test can see them go off for the preview and come
    // back afterwards. The 25 is also the bottom margin expected at the end.
    Ust.NumerStronyStopka = true;
    Ust.WysokoscStopka = 25;
    fake::FormCreateWydruk& druk = uslugi.wydruki.formCreateWydruk;
    // The ids, header and footer are filled in beforehand, so the empty values checked later show
    // that the form cleared them before the card was prepared.
    druk.IdPacjentaDokumentacji = 4;
    druk.IdWizytyDokumentacji = 5;
    druk.ListaNaglowek = {QStringLiteral("Gabinet")};
    druk.ListaStopka = {QStringLiteral("Stopka")};
    // Starts as true, so the check below fails if the preview never runs. The setting has to be
    // read inside the callback, since it is true again by the time the click returns.
    bool numeryPrzyPodgladzie = true;
    druk.przyPodgladzie = [&](bool, const QString&) { numeryPrzyPodgladzie = Ust.NumerStronyStopka; };
    const int pacjenci = S(QStringLiteral("select count(*) from kartoteka")).toInt();
    form->Button2->click();

    // The order counts: the card is prepared, then previewed, and the two margins are set after
    // the preview.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")),
              (QStringList{"TFormCreateWydruk::PrzygotujHistorieChoroby(Wiśniewska,Ewa)",
                           "TFormCreateWydruk::PodgladWydruku(false,,-1,true,false)",
                           "TFormCreateWydruk::UstawLewyMargines(20)", "TFormCreateWydruk::UstawDolnyMargines(25)"}));
    EXPECT_TRUE(druk.wejsciaHistorii.ListaNaglowek.isEmpty());
    EXPECT_TRUE(druk.wejsciaHistorii.ListaStopka.isEmpty());
    EXPECT_EQ(druk.wejsciaHistorii.IdPacjentaDokumentacji, -1);
    EXPECT_EQ(druk.wejsciaHistorii.IdWizytyDokumentacji, -1);
    const uslugi::DaneHistoriiChoroby& d = druk.daneHistorii;
    EXPECT_EQ(QStringList({d.LENazwisko, d.LEImie, d.EditPesel, d.AdvEditDataUrodzenia, d.EditAdres, d.EditUlica,
                           d.EditUlicaNumer, d.EditKodPocztowy, d.EditTel}),
              (QStringList{"Wiśniewska", "Ewa", "81030512347", "05-03-1981", "Kraków", "Długa", "5", "30-001", "600"}));
    EXPECT_FALSE(numeryPrzyPodgladzie);
    EXPECT_TRUE(Ust.NumerStronyStopka) << "the next printout numbers its pages again";
    EXPECT_EQ(S(QStringLiteral("select count(*) from kartoteka")).toInt(), pacjenci) << "printing stores nothing";
}

TEST_F(AkcjeOsoby, CalendarPrintsTheHistoryCardOfAPatientWithoutShowingTheForm)
{
    const int id = Pacjent({{"NAZWISKO", "Kalendarzowa"}, {"IMIE", "Ola"}});
    // The card is printed from the current row of an open query, so the query must be opened
    // before it is passed on.
    mir::TADOQuery& q = dm->ADOQueryPom;
    q.SetSQL(QStringLiteral("select * from kartoteka where IDKARTY=?"));
    q.SetParams({id});
    q.Open();
    UslugiPacjentowImpl pacjenci;
    // This form comes from the service and is not the fixture's form, so its messages have to be
    // routed into komunikaty here; otherwise the check for an empty list would prove nothing.
    auto& okno = static_cast<TFormOsoba&>(pacjenci.FormOsoba());
    okno.Komunikat = [this](const QString& t) { komunikaty << t; };
    pacjenci.DrukujKarteHistoriiChoroby(q);
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::PrzygotujHistorieChoroby")),
              QStringList{QStringLiteral("TFormCreateWydruk::PrzygotujHistorieChoroby(Kalendarzowa,Ola)")});
    EXPECT_FALSE(okno.isVisible());
    q.Close();
    // Destroys the form while the fixture, which its message callback points to, still exists. The
    // reference okno must not be used after this.
    Okna::ZniszczWszystkie();
}

// ---- eWUŚ

TEST_F(AkcjeOsoby, InsuranceCheckSendsOnlyValidPeselsAndShowsTheAnswer)
{
    fake::KlientEWUS& e = uslugi.ezdrowie.klient;
    Ust.gEwusFolder = QStringLiteral("/tmp/ewus");
    const int id = EdytujNowaka();
    form->show();
    const QString brakPeselu =
        QStringLiteral("Osoba nie została automatycznie sprawdzona w systemie eWUŚ.\n\nBrak lub błędny numer PESEL");

    // A wrong check digit, an empty field and a number one digit short. For 4405140135 the weights
    // 1, 3, 7, 9 repeated give the sum 101, so the check digit is 10 - 1 = 9 and the 8 in the
    // first number is wrong.
    for (const char* pesel : {"44051401358", "", "4405140135"}) {
        SCOPED_TRACE(pesel);
        komunikaty.clear();
        uslugi.wywolania.clear();
        form->EditPesel->setText(QString::fromLatin1(pesel));
        form->Button4->click();
        // The number is judged before the client is touched, so no call of any kind is expected.
        EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("eWUS::")).isEmpty());
        EXPECT_EQ(komunikaty, QStringList{brakPeselu});
        EXPECT_FALSE(form->LabelStatus->isVisible());
    }

    // The error road: the client's texts, nothing saved, no panel.
    form->EditPesel->setText(kPesel);
    komunikaty.clear();
    uslugi.wywolania.clear();
    e.blad = true;
    e.komunikat = QStringLiteral("Serwis w trakcie prac");
    e.opisBledu = QStringLiteral("Błąd logowania");
    form->Button4->click();
    // The check is the one recorded call: after an error the answer is not written to the folder.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("eWUS::")), QStringList{QStringLiteral("eWUS::SprawdzUbezpieczenie(44051401359)")});
    EXPECT_EQ(komunikaty, (QStringList{"Serwis w trakcie prac", "Błąd logowania"}));
    EXPECT_FALSE(form->LabelStatus->isVisible());

    // The success road.
    komunikaty.clear();
    uslugi.wywolania.clear();
    e.blad = false;
    // The error text is emptied, because the success road expects the status message alone.
    e.komunikat.clear();
    e.opisStatusu = QStringLiteral("uprawnienie do świadczeń:tak");
    // The colour is filed under the status text itself, so the key must equal opisStatusu for the
    // panel to turn green.
    e.kolory.insert(e.opisStatusu, 0x0000FF00);  // 0x00BBGGRR: green
    // Taken before the check, so the comparison below shows that a successful answer leaves the
    // row alone.
    const QStringList przed = Wiersz(id);
    form->Button4->click();
    // The answer is saved after the check, into the folder set as gEwusFolder at the start.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("eWUS::")),
              (QStringList{"eWUS::SprawdzUbezpieczenie(44051401359)", "eWUS::ZapiszOdpowiedz(/tmp/ewus)"}));
    // The form sets the separator on the client; it is the same colon that stands between the
    // description and "tak" in the status text.
    EXPECT_EQ(e.separator, QStringLiteral(":"));
    EXPECT_TRUE(form->LabelStatus->isVisible());
    EXPECT_EQ(form->LabelStatus->text(), e.opisStatusu);
    EXPECT_TRUE(form->LabelStatus->styleSheet().contains(QStringLiteral("#00ff00"))) << form->LabelStatus->styleSheet().toStdString();
    EXPECT_EQ(komunikaty, QStringList{QStringLiteral("Status osoby został sprawdzony:\n\nuprawnienie do świadczeń:tak")});

    EXPECT_EQ(Wiersz(id), przed) << "nothing is stored in the patient's row";

    // Additional information of the answer follows the status.
    komunikaty.clear();
    e.informacjeDodatkowe = QStringLiteral("UWAGA Pacjent zadeklarował ubezpieczenie");
    form->Button4->click();
    EXPECT_EQ(komunikaty, (QStringList{QStringLiteral("Status osoby został sprawdzony:\n\nuprawnienie do świadczeń:tak"),
                                       QStringLiteral("Informacja dodatkowa: UWAGA Pacjent zadeklarował ubezpieczenie")}));
    e.informacjeDodatkowe.clear();

    // Activating the form hides the panel again.
    form->hide();
    form->show();
    EXPECT_FALSE(form->LabelStatus->isVisible());
    form->PytajPrzyZamykaniu = false;
}

// ---- card number help and address copy

TEST_F(AkcjeOsoby, CardNumberHelpAndAddressCopy)
{
    EdytujNowaka();
    form->SpeedButton6->click();
    // Stops the test if there is no message, since first() below needs one.
    ASSERT_EQ(komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.first().startsWith(QStringLiteral("Numer karty składa się z prefiksu (tekst) oraz numeru (liczba).")));
    EXPECT_TRUE(komunikaty.first().endsWith(QStringLiteral("[Pierwsza litera nazwiska (prefiks) i kolejny numer w ramach prefiksu].")));

    // The stray spaces around the town and the postal code must be gone from the copied text:
    // "Kraków " and " 30-001" become "30-001 Kraków". The street and number are emptied, yet their
    // line is kept as a blank one, so the clipboard has two line ends in a row between the name
    // and the town.
    form->EditAdres->setEditText(QStringLiteral("Kraków "));
    form->EditKodPocztowy->setText(QStringLiteral(" 30-001"));
    form->EditUlica->clear();
    form->EditUlicaNumer->clear();
    form->SpeedButton7->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Jan Nowak\r\n\r\n30-001 Kraków"));
}

}  // namespace
