// The office window's choice from the registration: the registration list's reservation and its patient,
// a booking without a patient record through the person picker (an existing patient, a new card, or
// nothing), the other database's list with a file that does not open, and its reservation, which finishes
// nothing here. The lists are faked, except in the last test, which goes through the program's own.
#include "OknoWizytBaza.h"

#include "calendar/ui/TFormRejestracjaLista.h"
#include "calendar/ui/TFormRejestracjaListaZdalna.h"
#include "calendar/ui/TFormRezerwacjaWyborOsoby.h"
#include "calendar/ui/UslugiRejestracjiImpl.h"
#include "data/util/DataCzas.h"

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeWidget>

using namespace okno_wizyt_test;

namespace {

// Checks how a reservation picked in the registration becomes the office window's current choice.
// A test puts a result into a faked list or picker, triggers the button or menu action, and then
// looks at the window's reservation id, patient id, notes and price, at the patient selected on
// the list and at the calls recorded in uslugi. A booking with patient -100 has no record yet and
// goes on to the person picker. The other database's list reads the file named in Ust.Baza, and
// its choice must not change reservations here. The last test puts the program's own service in
// place of the fakes.
class OknoWizytRejestracja : public OknoWizytWizyta {
protected:
    // The id in the row the patient list stands on, which shows whether a choice also moved the
    // list.
    int Biezacy() { return dm.ADOQPacjenci.FieldByName(QStringLiteral("IDKARTY")).AsInteger(); }

    // Returned by reference, so what a test sets here is what the window gets at the next click.
    fake::FormRejestracjaLista& lista() { return uslugi.rejestracja.formRejestracjaLista; }
    fake::FormRezerwacjaWyborOsoby& wybor() { return uslugi.rejestracja.formRezerwacjaWyborOsoby; }

    /// The outside booking of Lis Ola on the list.
    void Internetowa()
    {
        WynikListyRezerwacji w;
        // -100 is what sends the window to the person picker.
        w.IdPacjenta = -100;
        w.IdRezerwacji = 31;
        w.Osoba = QStringLiteral("Lis Ola");
        w.Opis = QStringLiteral("Konsultacja");
        w.Cena = 200;
        w.ImieInternet = QStringLiteral("Ola");
        w.NazwiskoInternet = QStringLiteral("Lis");
        w.JednostkaKierujaca = QStringLiteral("Przychodnia");
        w.TelefonInternet = QStringLiteral("600100200");
        w.EmailInternet = QStringLiteral("ola@example.com");
        lista().wynik = w;
        // The result with which the window takes the choice; the tests use 2 for a list closed
        // without one.
        lista().wynikShowModal = 6;
    }
};

TEST_F(OknoWizytRejestracja, RezerwacjaPacjentaZListy)
{
    Otworz();
    // Set to the wrong value on purpose, so the check after the click shows that the button itself
    // switches it back.
    Ust.Zdalna = true;
    WynikListyRezerwacji w;
    w.IdPacjenta = Id("Kowalska");
    w.IdRezerwacji = 44;
    w.Opis = QStringLiteral("USG");
    w.Cena = 150;
    lista().wynik = w;
    lista().wynikShowModal = 6;
    okno->Button3->click();
    EXPECT_FALSE(Ust.Zdalna);  // the button is the local list
    // The whole list of calls is compared, so an extra call or another order fails as well.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormRejestracjaLista::")),
              (QStringList{"TFormRejestracjaLista::Przygotuj(1,true)", "TFormRejestracjaLista::ShowModal()"}));
    EXPECT_EQ(okno->IdWybranejRezerwacji, 44);
    EXPECT_EQ(okno->IdPacjentaRezerwacji, Id("Kowalska"));
    EXPECT_EQ(Biezacy(), Id("Kowalska"));
    EXPECT_EQ(okno->NotatkiRezerwacji, QStringLiteral("USG"));
    EXPECT_EQ(okno->CenaRezerwacji, 150);
    EXPECT_FALSE(okno->PanelWybranaRezerwacja->isHidden());
    // The patient is already known from the list, so the picker has no reason to open.
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormRezerwacjaWyborOsoby::")).isEmpty());

    // Nothing chosen: the earlier choice is gone and nothing else changes.
    lista().wynik = WynikListyRezerwacji();
    lista().wynikShowModal = 2;
    // The menu action leads to the same list as the button above.
    okno->Pokalistpacjentwzrejestracji1->trigger();
    EXPECT_EQ(okno->IdWybranejRezerwacji, -1);
    EXPECT_EQ(okno->IdPacjentaRezerwacji, -1);
    EXPECT_TRUE(okno->PanelWybranaRezerwacja->isHidden());
    // Clearing the choice does not move the patient list back.
    EXPECT_EQ(Biezacy(), Id("Kowalska"));
}

TEST_F(OknoWizytRejestracja, RezerwacjaBezKartotekiPrzezWyborOsoby)
{
    Otworz();
    // The picker is expected to search by the first name, surname, phone and e-mail given with the
    // booking.
    const QString szukaj = QStringLiteral("TFormRezerwacjaWyborOsoby::SzukajOsoby(Ola,Lis,600100200,ola@example.com)");

    // The picker closed: the reservation stays chosen, no patient form.
    Internetowa();
    wybor().wynikShowModal = 2;
    okno->Button3->click();
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormRezerwacjaWyborOsoby::")),
              (QStringList{szukaj, "TFormRezerwacjaWyborOsoby::ShowModal()"}));
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormOsoba::")).isEmpty());
    EXPECT_EQ(okno->IdWybranejRezerwacji, 31);
    // The reservation is kept although nobody has been matched to it yet.
    EXPECT_EQ(okno->IdPacjentaRezerwacji, -100);

    // An existing patient chosen: shown, and the reservation is that patient's.
    uslugi.wywolania.clear();
    wybor().wynikShowModal = 1;
    wybor().wybranaOsoba = Id("Nowakowski");
    okno->Button3->click();
    EXPECT_EQ(okno->IdPacjentaRezerwacji, Id("Nowakowski"));
    EXPECT_EQ(Biezacy(), Id("Nowakowski"));
    EXPECT_EQ(okno->IdWybranejRezerwacji, 31);
    EXPECT_EQ(okno->NotatkiRezerwacji, QStringLiteral("Konsultacja"));
    EXPECT_EQ(okno->CenaRezerwacji, 200);

    // A new card: the patient form prefilled from the booking's person.
    uslugi.wywolania.clear();
    // With the picker still accepted, -1 as the person asks for a new card instead of an existing
    // patient.
    wybor().wybranaOsoba = -1;
    okno->Button3->click();
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormOsoba::")),
              (QStringList{"TFormOsoba::Przygotuj(true,*)",
                           "TFormOsoba::Wypelnij(Lis,Ola,Przychodnia,600100200,ola@example.com)",
                           "TFormOsoba::Pokaz(-1)"}));
    // After the form the reservation still has no patient record, so the id stays at -100.
    EXPECT_EQ(okno->IdPacjentaRezerwacji, -100);
    EXPECT_EQ(okno->IdWybranejRezerwacji, 31);
}

TEST_F(OknoWizytRejestracja, ZdalnaBazaNieOtwieraSie)
{
    Otworz();
    // A file that exists but is not a database.
    const QString zepsuty = m_katalog.filePath(QStringLiteral("zepsuta.db"));
    {
        // The inner block closes the file, so its content is on disk before the window tries to
        // open it.
        QFile f(zepsuty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    // Three ways to fail: a missing file, a file of another kind and no file set at all. The
    // missing one matters because SQLite by default creates a file that is not there, so opening
    // alone would look like success.
    for (const QString& plik : {m_katalog.filePath(QStringLiteral("brak.db")), zepsuty, QString()}) {
        komunikaty.pokazane.clear();
        uslugi.wywolania.clear();
        Ust.Baza = plik;
        // A choice is made first, so the -1 below shows that it was cleared and not that it was
        // never there.
        okno->UstawWybranaRezerwacje(5, 1, QString());
        okno->Pokalistpacjentwzrejestracjizdalnej1->trigger();
        EXPECT_TRUE(Ust.Zdalna);
        // Exactly one message, whichever way the opening failed.
        EXPECT_EQ(komunikaty.pokazane, QStringList{"Nie można połączyć się z bazą rejestracji!\n\nSprawdź ustawienia "
                                                   "programu na karcie [Zdalna rejestracja]"})
            << plik.toStdString();
        EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormRejestracjaListaZdalna::")).isEmpty());
        EXPECT_EQ(okno->IdWybranejRezerwacji, -1);
    }
}

TEST_F(OknoWizytRejestracja, ZdalnaListaWybieraPacjenta)
{
    Otworz();
    Ust.Baza = Plik();  // any file of the schema will do as the other desk's
    // The name of the station is passed on to the list, as the recorded Przygotuj call shows.
    Ust.Stanowisko = QStringLiteral("Rejestracja 2");
    auto& zdalna = uslugi.rejestracja.formRejestracjaListaZdalna;
    WynikListyZdalnej w;
    w.IdPacjenta = Id("Kowalska");
    w.IdRezerwacji = 9;
    w.Opis = QStringLiteral("Kontrola");
    w.Cena = 80;
    zdalna.wynik = w;
    okno->Pokalistpacjentwzrejestracjizdalnej1->trigger();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormRejestracjaListaZdalna::")),
              (QStringList{"TFormRejestracjaListaZdalna::Przygotuj(Rejestracja 2,true)",
                           "TFormRejestracjaListaZdalna::ShowModal()"}));
    EXPECT_EQ(Biezacy(), Id("Kowalska"));
    EXPECT_EQ(okno->IdPacjentaRezerwacji, Id("Kowalska"));
    EXPECT_EQ(okno->NotatkiRezerwacji, QStringLiteral("Kontrola"));
    EXPECT_EQ(okno->CenaRezerwacji, 80);

    // Nothing chosen there: nothing happens here.
    zdalna.wynik = WynikListyZdalnej();
    okno->Pokalistpacjentwzrejestracjizdalnej1->trigger();
    EXPECT_EQ(okno->IdWybranejRezerwacji, -1);
    EXPECT_EQ(Biezacy(), Id("Kowalska"));
}

}  // namespace

namespace {

// Reservation numbers are unique only within one file. The same steps that finish a local
// reservation must therefore leave this one untouched, although the numbers agree.
TEST_F(OknoWizytRejestracja, RezerwacjaZInnejBazyNieKonczyTutejszej)
{
    Otworz();
    // A local reservation that happens to have the number of the one chosen in the other file.
    const int idrez = Wstaw(QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, NOTES,"
                                           " status) values ('k-1', 1, ?, '2026-03-20 10:00:00', 'kontrola', 0)"),
                            {Id("Kowalska")});
    Ust.Baza = Plik();
    WynikListyZdalnej w;
    w.IdPacjenta = Id("Nowak");
    // The same number as the local row inserted above, but for another patient.
    w.IdRezerwacji = idrez;
    uslugi.rejestracja.formRejestracjaListaZdalna.wynik = w;
    okno->Pokalistpacjentwzrejestracjizdalnej1->trigger();
    ASSERT_EQ(Biezacy(), Id("Nowak"));
    wspolne::PoOtwarciuModalnego([&](QWidget* okienko) {
        wspolne::Kontrolka<QLineEdit>(okienko, "AdvEditNazwa")->setText(QStringLiteral("Porada"));
        // Saved and then rejected, so a visit really is written and the reservation would be
        // finished if it were taken for a local one.
        auto* t = static_cast<TFormDaneWizyty*>(okienko);
        t->ZapiszDane();
        t->reject();
    });
    okno->Wybierz1->trigger();
    EXPECT_EQ(W(QStringLiteral("select count(*) from wizyty where NazwaWizyty = 'Porada'")).toInt(), 1);
    // Unchanged; a finished one would read "2|kontrola [Porada]".
    EXPECT_EQ(W(QStringLiteral("select status || '|' || NOTES from Schedules where IDREZ = ?"), {idrez}).toString(),
              QStringLiteral("0|kontrola"));
    EXPECT_EQ(okno->IdWybranejRezerwacji, -1);
}

}  // namespace

namespace {

/// Saves a picture of `w` into the folder MIR_ZRZUT_LIST names, when it names one.
void Zrzut(QWidget* w, const char* nazwa)
{
    const QString folder = qEnvironmentVariable("MIR_ZRZUT_LIST");
    if (folder.isEmpty())
        return;
    // Lets the window paint itself before it is grabbed.
    QApplication::processEvents();
    // The result of save is not looked at, so a folder that cannot be written to does not fail the
    // test.
    w->grab().save(folder + QLatin1Char('/') + QString::fromLatin1(nazwa));
}

// The program's own lists and picker behind the office window's menu items.
TEST_F(OknoWizytRejestracja, PrawdziweListyZMenu)
{
    Otworz();
    UslugiRejestracjiImpl prawdziwe;
    // Kept to be put back at the end, because the service set below is a local object of this
    // test.
    UslugiRejestracji* poprzednie = RejestrUslug().rejestracja;
    RejestrUslug().rejestracja = &prawdziwe;
    // Only the ten characters of the date are kept, so an hour can be added to make today's
    // bookings.
    const QString dzis = mir::DataNaIsoDzien(QDate::currentDate()).left(10);
    // The first booking belongs to Kowalska's record. The second came from the internet with
    // patient -100 and only the person's details, which name the same woman, so the picker has
    // somebody to suggest.
    E(QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, NOTES, "
                     "status, Cena, REZ_I, REZ_I_IMIE, REZ_I_NAZ, REZ_I_MSC, REZ_I_TEL, REZ_I_MAIL) values "
                     "('{a}', 1, ?, ?, ?, 'Kowalska Maria', 'Kontrola', 1, 150, 0, '', '', 'ZOZ Kraków', '', ''), "
                     "('{b}', 1, -100, ?, ?, 'Kowalska Maria (internet)', 'Konsultacja', 0, 200, 1, 'Maria', "
                     "'Kowalska', 'Przychodnia Zdrowie', '601000000', 'maria@example.com')"),
      {Id("Kowalska"), dzis + QStringLiteral(" 09:30:00"), dzis + QStringLiteral(" 10:15:00"),
       dzis + QStringLiteral(" 11:00:00"), dzis + QStringLiteral(" 11:20:00")});

    QStringList listaTematy, osoby;
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        auto* lista = qobject_cast<TFormRejestracjaLista*>(w);
        // An ASSERT inside the handler leaves only the handler; the test itself goes on to its
        // last line.
        ASSERT_NE(lista, nullptr);
        lista->resize(1180, 420);
        for (int i = 0; i < lista->DBAdvGridNabywcy->model()->rowCount(); ++i)
            listaTematy << lista->DBAdvGridNabywcy->model()->index(i, 1).data().toString();
        Zrzut(lista, "lista_rejestracji.png");
        // Set from inside the list's handler and before the choice is made, so it meets the picker
        // that opens next and not the list itself.
        wspolne::PoOtwarciuModalnego([&](QWidget* w2) {
            auto* wybor = qobject_cast<TFormRezerwacjaWyborOsoby*>(w2);
            ASSERT_NE(wybor, nullptr);
            for (int i = 0; i < wybor->ListView1->topLevelItemCount(); ++i)
                osoby << wybor->ListView1->topLevelItem(i)->text(0);
            Zrzut(wybor, "wybor_osoby.png");
            // Closes the picker without taking the suggested person.
            wybor->Button1->click();
        });
        // Row 1 is the internet booking, as the order of the subjects checked below shows.
        lista->DBAdvGridNabywcy->setCurrentIndex(lista->DBAdvGridNabywcy->model()->index(1, 0));
        lista->AdvGlowButtonWybierz->click();
    });
    okno->Pokalistpacjentwzrejestracji1->trigger();
    EXPECT_EQ(listaTematy, (QStringList{"Kowalska Maria", "Kowalska Maria (internet)"}));
    // The picker finds the existing patient from the details given with the booking.
    EXPECT_EQ(osoby, QStringList{"Kowalska Maria"});
    EXPECT_EQ(okno->IdPacjentaRezerwacji, -100);  // the picker was closed

    Ust.Baza = Plik();
    // Starts at -1, so a handler that never ran cannot pass for an empty list.
    int wiersze = -1;
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        auto* zdalna = qobject_cast<TFormRejestracjaListaZdalna*>(w);
        ASSERT_NE(zdalna, nullptr);
        zdalna->resize(900, 380);
        wiersze = zdalna->DBAdvGridNabywcy->model()->rowCount();
        Zrzut(zdalna, "lista_zdalna.png");
        // Row 0 is the booking that has a patient record.
        zdalna->DBAdvGridNabywcy->setCurrentIndex(zdalna->DBAdvGridNabywcy->model()->index(0, 0));
        zdalna->AdvGlowButtonWybierz->click();
    });
    okno->Pokalistpacjentwzrejestracjizdalnej1->trigger();
    EXPECT_EQ(wiersze, 2);
    EXPECT_EQ(okno->IdPacjentaRezerwacji, Id("Kowalska"));  // the same file: the patient is found by PESEL
    EXPECT_EQ(Biezacy(), Id("Kowalska"));
    // Restored before the local service goes out of scope, otherwise the registry would point to a
    // destroyed object.
    RejestrUslug().rejestracja = poprzednie;
}

}  // namespace
