// The group reservation editor and its participant editor on the offscreen platform over a real
// database: the participant list and its count, the participants' load, save, validation and delete, the
// results after "Zapisz" and after "Zamknij", the dictionary choice and the keys.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include "BazaEdytorow.h"
#include "calendar/ui/OsobaRezerwacji.h"
#include "calendar/ui/TFormRezerwacjaGrupowaItem.h"
#include "calendar/UkladKalendarza.h"
#include "calendar/ZapisRezerwacji.h"
#include "calendar/ui/TFormRezerwacjaGrupowaItemAdd.h"
#include "common/ModalneOkno.h"
#include "data/slowniki/Slowniki.h"

#include <numeric>

namespace {

// Drives the two forms through their widgets and keys, and compares what they show, hand back and
// store. A test puts rows in with Uczestnik and then calls a form's Przygotuj, which reads them,
// so rows added later are not on the form yet. Questions and messages go to the recording
// komunikaty, and the neighbouring dialogs are the fakes in uslugi, whose calls are logged as text
// and compared in order. The last test opens a second connection to the same file to play another
// station. The start is in UTC, so the expected date text does not hang on the machine's time
// zone.
const QDateTime kStart(QDate(2024, 3, 5), QTime(9, 30), Qt::UTC);

class GrupoweTest : public edytory_test::BazaEdytorow {
protected:
    void SetUp() override
    {
        // A fatal failure in the base leaves just the base's SetUp, so it has to be asked for here
        // before the form is wired to dm. The base's TearDown destroys the windows, so the form
        // pointer is good for one test.
        BazaEdytorow::SetUp();
        if (HasFatalFailure())
            return;
        form = &Okno<TFormRezerwacjaGrupowaItem>();
        form->Komunikaty = &komunikaty;
        form->Dm = dm.get();
    }

    // Writes the row by plain SQL, past the participant form and its checks, so a test can store
    // states the form would refuse or not offer, such as status 9. The id is read straight after
    // the insert, before another insert on this connection replaces it.
    int Uczestnik(int idRezerwacji, int idPacjenta, int liczba, int cena, int status)
    {
        E(QStringLiteral("insert into rez_grupa (IDREZ_S, IDPAC_K, liczba, cena, status) values (?,?,?,?,?)"),
          {idRezerwacji, idPacjenta, liczba, cena, status});
        return int(db().LastInsertId());
    }

    // Opens reservation 7, the one whose participants the tests count, with status 1 and a length
    // of 45 minutes.
    void Przygotuj(int miejsca, int cena = 50)
    {
        form->Przygotuj(7, QStringLiteral("temat"), QStringLiteral("Joga"), 1, cena, miejsca, 45, kStart);
    }

    // Gives the participant form straight to a test, without going through the list form's button,
    // so the message recorder and the database have to be set here.
    TFormRezerwacjaGrupowaItemAdd& Dodawanie()
    {
        auto& f = Okno<TFormRezerwacjaGrupowaItemAdd>();
        f.Komunikaty = &komunikaty;
        f.Dm = dm.get();
        return f;
    }

    // The texts run from the top row down, so comparing them checks the order of the list as well
    // as its content.
    QStringList Kolumna(int k) const
    {
        QStringList w;
        for (int i = 0; i < form->ListView1->topLevelItemCount(); ++i)
            w << form->ListView1->topLevelItem(i)->text(k);
        return w;
    }

    TFormRezerwacjaGrupowaItem* form = nullptr;
};

// Each participant costs ten times their places. For places 8 and 4 of 10 the label reads 12 taken
// and 10 - 12 = -2 left, in red, and the price is 80 + 40 = 120. A group that is exactly full (6
// and 4) has 0 left and stays black: red starts below zero.
TEST_F(GrupoweTest, TakenPlacesLabelAndPriceFollowTheParticipants)
{
    struct Przypadek {
        QList<int> miejsca;
        int liczbaMiejsc;
        QString etykieta;
        bool czerwona;
        int cena;
    };
    const QList<Przypadek> przypadki = {
        {{}, 10, QStringLiteral("Zajętych: 0 z 10 (10)"), false, 0},
        {{3}, 10, QStringLiteral("Zajętych: 3 z 10 (7)"), false, 30},
        {{6, 4}, 10, QStringLiteral("Zajętych: 10 z 10 (0)"), false, 100},
        {{8, 4}, 10, QStringLiteral("Zajętych: 12 z 10 (-2)"), true, 120},
        {{6, 5}, 10, QStringLiteral("Zajętych: 11 z 10 (-1)"), true, 110},
    };
    for (const Przypadek& p : przypadki) {
        // The cases share one database, so the rows of the case before must go or they would be
        // counted again.
        E(QStringLiteral("delete from rez_grupa"));
        for (int m : p.miejsca)
            Uczestnik(7, Osoba(QStringLiteral("Nowak"), QStringLiteral("Anna")), m, m * 10, 0);
        // The price of 999 must not survive: the field shows the sum over the participants, which
        // is 0 for an empty list.
        Przygotuj(p.liczbaMiejsc, 999);
        SCOPED_TRACE(p.etykieta.toStdString());
        EXPECT_EQ(form->Label3->text(), p.etykieta);
        EXPECT_EQ(form->Label3->palette().color(QPalette::WindowText), p.czerwona ? QColor(Qt::red) : QColor(Qt::black));
        EXPECT_EQ(form->AdvEditCena->text(), QString::number(p.cena));
        EXPECT_EQ(form->Wynik().Zajete, p.miejsca.isEmpty() ? 0 : std::accumulate(p.miejsca.begin(), p.miejsca.end(), 0));
        EXPECT_EQ(form->Wynik().SumaCen, p.cena);
    }
}

// Six participants of one place each should be listed. The two rows of five places, one with no
// patient behind it and one of reservation 8, must stay out of both the list and the count, hence
// 6 taken and 4 left.
TEST_F(GrupoweTest, ListShowsNewestFirstWithStatusNamesAndLeavesOutDeletedPatientsAndOtherReservations)
{
    const int nowak = Osoba(QStringLiteral("Nowak"), QStringLiteral("Anna"), {}, QStringLiteral("600100200"));
    const int kowal = Osoba(QStringLiteral("Kowal"), QStringLiteral("Jan"));
    struct Wiersz {
        int status;
        QString nazwa;
    };
    // Statuses 3 and 9 have no name of their own in the list and fall back to that of status 0.
    const QList<Wiersz> statusy = {{0, QStringLiteral("Nowa")},         {1, QStringLiteral("Potwierdzona")},
                                   {2, QStringLiteral("Zakończona")},   {3, QStringLiteral("Nowa")},
                                   {4, QStringLiteral("Zapłacona")},    {9, QStringLiteral("Nowa")}};
    QStringList ids, nazwy;
    for (const Wiersz& w : statusy) {
        // Prepending turns the order of insertion round, which gives the expected newest-first
        // order without relying on particular ids.
        ids.prepend(QString::number(Uczestnik(7, nowak, 1, 20, w.status)));
        nazwy.prepend(w.nazwa);
    }
    Uczestnik(7, kowal + 100, 5, 50, 0);  // the patient is gone
    Uczestnik(8, kowal, 5, 50, 0);        // another reservation
    Przygotuj(10);
    EXPECT_EQ(Kolumna(5), nazwy);
    EXPECT_EQ(Kolumna(TFormRezerwacjaGrupowaItem::kKolumnaId), ids);
    EXPECT_EQ(Kolumna(TFormRezerwacjaGrupowaItem::kKolumnaPacjent), QStringList(6, QString::number(nowak)));
    EXPECT_EQ(Kolumna(1).first(), QStringLiteral("Nowak Anna"));
    EXPECT_EQ(Kolumna(4).first(), QStringLiteral("600100200"));
    EXPECT_EQ(form->Label3->text(), QStringLiteral("Zajętych: 6 z 10 (4)"));
    // Loading selects nothing, so edit and delete start disabled and follow the selection from
    // then on.
    EXPECT_FALSE(form->ButtonEdytuj->isEnabled());
    EXPECT_FALSE(form->ButtonUsun->isEnabled());
    form->ListView1->setCurrentItem(form->ListView1->topLevelItem(1));
    EXPECT_TRUE(form->ButtonEdytuj->isEnabled());
    EXPECT_TRUE(form->ButtonUsun->isEnabled());
    form->ListView1->clearSelection();
    EXPECT_FALSE(form->ButtonUsun->isEnabled());
}

// Przygotuj has to set both states of the setting on the same form, so one pass must not leave its
// hidden button or read-only memo to the next. The setting is global; the base's TearDown puts it
// back.
TEST_F(GrupoweTest, PreparationFillsTheControlsAndFollowsTheDictionaryOnlySetting)
{
    for (bool tylkoZeSlownika : {false, true}) {
        WartosciUruchomienia.NazwaWizytyTylkoZeSlownika = tylkoZeSlownika;
        form->UstawIdStanowiska(4);
        form->Przygotuj(7, QStringLiteral("3 / 10   (7)"), QStringLiteral("Joga"), 4, 80, 10, 45, kStart);
        // Przygotuj resets the station to -1, so a caller that wants one must call
        // UstawIdStanowiska afterwards, as the dictionary test does.
        EXPECT_EQ(form->IdStanowiska, -1);
        EXPECT_EQ(form->MemoOpis->toPlainText(), QStringLiteral("Joga"));
        EXPECT_EQ(form->AdvComboBoxStatus->currentText(), QStringLiteral("Zapłacona"));
        EXPECT_EQ(form->AdvEditCzasTrwania->text(), QStringLiteral("45"));
        EXPECT_EQ(form->AdvEditData->text(), QStringLiteral("05 (wtorek) marca 2024 09:30"));
        // The form is not shown in this test, so isVisible would be false either way; isHidden
        // tells whether the button itself was hidden.
        EXPECT_EQ(form->ButtonUstawJakoDomyslna->isHidden(), tylkoZeSlownika);
        EXPECT_EQ(form->MemoOpis->isReadOnly(), tylkoZeSlownika);
        // The subject comes back as it was passed in, with its run of spaces kept.
        EXPECT_EQ(form->Wynik().Temat, QStringLiteral("3 / 10   (7)"));
    }
}

TEST_F(GrupoweTest, SaveNeedsAServiceNameAndHandsBackTheEditedValues)
{
    Przygotuj(10);
    form->show();
    form->MemoOpis->clear();
    // The key goes to a child field, so this also checks that F9 works wherever the focus is in
    // the form, not just on the button.
    QTest::keyClick(form->AdvEditCena, Qt::Key_F9);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Wypełnij pole [Nazwa usługi]")});
    EXPECT_TRUE(form->isVisible());
    // focusWidget gives the form's own focus child, which holds even if the offscreen window is
    // not the active one.
    EXPECT_EQ(form->focusWidget(), form->MemoOpis);

    form->MemoOpis->setPlainText(QStringLiteral("Pilates\nna macie"));
    form->AdvEditCena->setText(QStringLiteral("120"));
    form->AdvEditCzasTrwania->setText(QStringLiteral("60"));
    form->AdvComboBoxStatus->setCurrentIndex(2);
    QTest::keyClick(form->AdvEditCena, Qt::Key_F9);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), TFormRezerwacjaGrupowaItem::mrOk);
    const WynikRezerwacjaGrupowaItem w = form->Wynik();
    EXPECT_EQ(w.OpisUslugi, QStringLiteral("Pilates\nna macie"));
    EXPECT_EQ(w.CenaRezerwacji, 120);
    EXPECT_EQ(w.CzasTrwania, 60);
    EXPECT_EQ(w.StatusRezerwacji, 2);
    EXPECT_FALSE(w.WyslijPowiadomienie);

    // The form still carries mrOk from the save before, so Escape must replace the result and not
    // merely close the window.
    form->show();
    QTest::keyClick(form->AdvEditCena, Qt::Key_Escape);
    EXPECT_EQ(form->result(), TFormRezerwacjaGrupowaItem::mrCancel);
}

// The newest participant is in row 0, so the selected one is drugi with three places. No must
// leave its row in the table; Yes removes it, and the label and price fall to what the other
// participant holds: 2 places and 10.
TEST_F(GrupoweTest, DeleteAsksAndRemovesOnlyOnYes)
{
    const int p = Osoba(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    Uczestnik(7, p, 2, 10, 0);
    const int drugi = Uczestnik(7, p, 3, 10, 0);
    Przygotuj(10);
    for (bool tak : {false, true}) {
        // The selection is made anew for each pass, as the delete button needs one.
        form->ListView1->setCurrentItem(form->ListView1->topLevelItem(0));
        komunikaty.odpowiedzi = {tak};
        form->ButtonUsun->click();
        // The recorder joins caption and question with a bar, so a leading bar means the question
        // was asked with an empty caption.
        EXPECT_EQ(komunikaty.pytania.last(), QStringLiteral("|Czy chcesz usunąć wybraną pozycję?"));
        EXPECT_EQ(S(QStringLiteral("select count(*) from rez_grupa where id_rez_grupa=?"), {drugi}).toInt(), tak ? 0 : 1);
    }
    EXPECT_EQ(form->Label3->text(), QStringLiteral("Zajętych: 2 z 10 (8)"));
    EXPECT_EQ(form->AdvEditCena->text(), QStringLiteral("10"));
}

// The participant is stored as soon as their own form is saved, so closing the group form with
// mrCancel does not undo it. The caller must still get 4 taken places to bring its reservation up
// to date.
TEST_F(GrupoweTest, ClosingAfterAddingAParticipantStillReportsTheNewTakenPlaces)
{
    const int p = Osoba(QStringLiteral("Nowak"), QStringLiteral("Anna"), QStringLiteral("44051401359"));
    uslugi.pacjenci.formBazaOsob.idWybranej = p;
    uslugi.pacjenci.formBazaOsob.nazwaWybranej = QStringLiteral("Nowak Anna");
    Przygotuj(10);
    bool dodano = false;
    wspolne::PoOtwarciuModalnego([&](QWidget*) {
        // ShowModal and the click on ButtonDodaj both block until their window closes, so the
        // steps for each window are queued before it opens. The inner ones must be queued before
        // the click, or nothing would fill in and close the participant form.
        wspolne::PoOtwarciuModalnego([&](QWidget* okno) {
            auto* f = qobject_cast<TFormRezerwacjaGrupowaItemAdd*>(okno);
            ASSERT_NE(f, nullptr);
            f->ButtonWybierzZmien->click();
            f->AdvEditLiczba->setText(QStringLiteral("4"));
            f->AdvEditCena->setText(QStringLiteral("35"));
            f->Button2->click();
            // A failed ASSERT leaves just this lambda, so the flag tells the test body that the
            // steps ran to the end and the form closed.
            dodano = !f->isVisible();
        });
        form->ButtonDodaj->click();
        form->Button1->click();
    });
    EXPECT_EQ(form->ShowModal(), TFormRezerwacjaGrupowaItem::mrCancel);
    EXPECT_TRUE(dodano);
    EXPECT_EQ(form->Wynik().Zajete, 4);
    EXPECT_EQ(form->Label3->text(), QStringLiteral("Zajętych: 4 z 10 (6)"));
    EXPECT_EQ(S(QStringLiteral("select IDREZ_S||'/'||IDPAC_K||'/'||liczba||'/'||cena||'/'||status from rez_grupa")).toString(),
              QStringLiteral("7/%1/4/35/0").arg(p));
}

// The form stands at station 3. When the dictionary comes back with station 3 nothing is reloaded;
// when it comes back with 5, the reload flag is set and the dictionary is handed its station back
// once.
TEST_F(GrupoweTest, ServiceFromTheDictionaryReloadsTheVisitNamesOfAnotherStation)
{
    auto& s = uslugi.wizyty.formSlownikWybor;
    s.wynik.WybranaNazwa = QStringLiteral("Masaż");
    s.wynik.WybranaCena = 150;
    s.wynik.WybranyCzas = 30;
    Przygotuj(10);
    struct Przypadek {
        int stanowiskoSlownika;
        bool przeladowanie;
    };
    for (const Przypadek& p : {Przypadek{3, false}, Przypadek{5, true}}) {
        s.idStanowiska = p.stanowiskoSlownika;
        // Both the flag and the call log are cleared for each case, so the result belongs to that
        // click alone.
        SlownikWizyt.PrzeladujSlownik = false;
        uslugi.wywolania.clear();
        // This follows Przygotuj, which would have reset the station to -1.
        form->UstawIdStanowiska(3);
        form->Button5->click();
        EXPECT_EQ(SlownikWizyt.PrzeladujSlownik, p.przeladowanie);
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSlownikWybor::UstawIdStanowiska")).size(), p.przeladowanie ? 1 : 0);
    }
    EXPECT_EQ(form->MemoOpis->toPlainText(), QStringLiteral("Masaż"));
    EXPECT_EQ(form->Wynik().OpisUslugi, QStringLiteral("Masaż"));
    EXPECT_EQ(form->AdvEditCena->text(), QStringLiteral("150"));
    EXPECT_EQ(form->AdvEditCzasTrwania->text(), QStringLiteral("30"));

    // Just the first line of the memo becomes the default service name, so the second line must
    // not reach the setting.
    form->MemoOpis->setPlainText(QStringLiteral("Masaż\nczęściowy"));
    form->ButtonUstawJakoDomyslna->click();
    EXPECT_EQ(Ust.NazwaUslugiDom, QStringLiteral("Masaż"));
}

// ---- the participant editor

TEST_F(GrupoweTest, ParticipantWithoutPatientOrPlacesIsRefused)
{
    const int p = Osoba(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    struct Przypadek {
        int pacjent;
        QString liczba;
        QString komunikat;  // empty: saved
    };
    // The limit lies between 0 and 1: no places and a negative number are refused, and one place
    // is the least that is stored. The last case also shows that a refusal does not block a later
    // save.
    const QList<Przypadek> przypadki = {
        {-1, QStringLiteral("2"), QStringLiteral("Nie wybrano osoby. Dodaj nową osobę lub wybierz ją z listy!")},
        {p, QStringLiteral("0"), QStringLiteral("Liczba miejsc musi być większa od 0!")},
        {p, QStringLiteral("-1"), QStringLiteral("Liczba miejsc musi być większa od 0!")},
        {p, QStringLiteral("1"), QString()},
    };
    auto& f = Dodawanie();
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.liczba.toStdString());
        komunikaty.pokazane.clear();
        f.Przygotuj(7, -1, 0);
        f.IdPacjenta = c.pacjent;
        f.EdytujDane(false);
        f.AdvEditLiczba->setText(c.liczba);
        f.show();
        QTest::keyClick(f.AdvEditCena, Qt::Key_F9);
        EXPECT_EQ(komunikaty.pokazane, c.komunikat.isEmpty() ? QStringList() : QStringList{c.komunikat});
        EXPECT_EQ(f.isVisible(), !c.komunikat.isEmpty());
        if (!c.komunikat.isEmpty()) {
            // The focus goes to the field that has to be corrected: the name when no person is
            // chosen, otherwise the number of places.
            EXPECT_EQ(f.focusWidget(), c.pacjent == -1 ? f.AdvEditNazwisko : f.AdvEditLiczba);
        }
        // A refused save leaves the form open, so it is hidden before the next case shows it
        // again.
        f.hide();
    }
    // The single row comes from the last case, so the three refusals wrote nothing.
    EXPECT_EQ(S(QStringLiteral("select count(*) from rez_grupa")).toInt(), 1);
}

// The participant's own fields come from the rez_grupa row and the personal ones from the patient.
// The name reads first name first here, while the group form's list puts the surname first.
TEST_F(GrupoweTest, ParticipantLoadsAndSavesItsOwnRow)
{
    const int p = Osoba(QStringLiteral("Nowak"), QStringLiteral("Anna"), QStringLiteral("44051401359"),
                        QStringLiteral("600100200"), QStringLiteral("anna@example.com"));
    const int id = Uczestnik(7, p, 2, 40, 4);
    auto& f = Dodawanie();
    f.Przygotuj(7, id, 0);
    EXPECT_EQ(f.IdPacjenta, p);
    EXPECT_EQ(f.AdvEditNazwisko->text(), QStringLiteral("Anna Nowak"));
    EXPECT_EQ(f.NazwaOsoby, QStringLiteral("Anna Nowak"));
    EXPECT_EQ(f.Pesel, QStringLiteral("44051401359"));
    EXPECT_EQ(f.AdvEditTelefon->text(), QStringLiteral("600100200"));
    EXPECT_EQ(f.AdvEditEmail->text(), QStringLiteral("anna@example.com"));
    EXPECT_EQ(f.AdvEditLiczba->text(), QStringLiteral("2"));
    EXPECT_EQ(f.AdvEditCena->text(), QStringLiteral("40"));
    EXPECT_EQ(f.AdvComboBoxStatus->currentIndex(), 4);
    EXPECT_EQ(f.ButtonEdytujNowy->text(), QStringLiteral("Edytuj dane [ F2 ]"));
    EXPECT_TRUE(f.AdvEditNazwisko->isReadOnly());

    f.AdvEditLiczba->setText(QStringLiteral("3"));
    f.AdvComboBoxStatus->setCurrentIndex(1);
    QString blad;
    ASSERT_TRUE(f.ZapiszUczestnika(&blad)) << blad.toStdString();
    // A count of 1 shows that the save updated the loaded row and did not add a second one.
    EXPECT_EQ(S(QStringLiteral("select count(*)||'/'||max(liczba)||'/'||max(status) from rez_grupa")).toString(),
              QStringLiteral("1/3/1"));

    // The form still holds the person loaded before, so a missing row must clear the fields and
    // not leave that person's data under another id.
    f.Przygotuj(7, id + 50, 0);  // a row deleted meanwhile
    EXPECT_EQ(f.IdPacjenta, -1);
    EXPECT_EQ(f.AdvEditNazwisko->text(), QString());
    EXPECT_EQ(f.AdvEditLiczba->text(), QStringLiteral("0"));
    EXPECT_EQ(f.ButtonEdytujNowy->text(), QStringLiteral("Nowa osoba [ F2 ]"));
}

TEST_F(GrupoweTest, ParticipantPostErrorShowsTheDatabaseTextAndKeepsTheEditorOpen)
{
    const int p = Osoba(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    // The trigger makes SQLite refuse the insert with a known text, which stands for any error the
    // database may raise at the save.
    E(QStringLiteral("create trigger odmowa before insert on rez_grupa begin select raise(abort, 'zapis odrzucony'); end"));
    auto& f = Dodawanie();
    f.Przygotuj(7, -1, 0);
    f.IdPacjenta = p;
    f.EdytujDane(false);
    f.AdvEditLiczba->setText(QStringLiteral("2"));
    f.show();
    f.Button2->click();
    // This has to be an ASSERT, since first() on an empty list is not allowed.
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane.first().contains(QStringLiteral("zapis odrzucony"))) << komunikaty.pokazane.first().toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(S(QStringLiteral("select count(*) from rez_grupa")).toInt(), 0);
    // The cursor is usable again: a second try after the cause is gone stores the row.
    E(QStringLiteral("drop trigger odmowa"));
    f.Button2->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(S(QStringLiteral("select count(*) from rez_grupa")).toInt(), 1);
}

TEST_F(GrupoweTest, ParticipantPersonFromTheListFormAndDuplicatePesel)
{
    const int p = Osoba(QStringLiteral("Nowak"), QStringLiteral("Anna"), QStringLiteral("44051401359"),
                        QStringLiteral("600100200"));
    auto& lista = uslugi.pacjenci.formBazaOsob;
    lista.idWybranej = p;
    lista.nazwaWybranej = QStringLiteral("Nowak Anna");
    auto& f = Dodawanie();

    struct Przypadek {
        bool f3;
        QStringList wywolania;
    };
    const QString przygotuj = QStringLiteral("TFormBazaOsob::Przygotuj(-1,true)");
    const QString pokaz = QStringLiteral("TFormBazaOsob::ShowModal()");
    // The button opens the whole list, while F3 first narrows it to the PESEL held by the form.
    // The filter calls must come between the preparation and ShowModal, as the list blocks once it
    // is shown.
    for (const Przypadek& c :
         {Przypadek{false, {przygotuj, pokaz}},
          Przypadek{true,
                    {przygotuj, QStringLiteral("TFormBazaOsob::AdvGlowButton5Click()"),
                     QStringLiteral("TFormBazaOsob::UstawFiltrPesel(44051401359)"),
                     QStringLiteral("TFormBazaOsob::ZmianaFiltru()"), pokaz}}}) {
        f.Przygotuj(7, -1, 0);
        // The PESEL is set in both cases, so the missing filter calls for the button come from the
        // route taken and not from an empty number.
        f.Pesel = QStringLiteral("44051401359");
        uslugi.wywolania.clear();
        f.show();
        if (c.f3)
            QTest::keyClick(f.AdvEditCena, Qt::Key_F3);
        else
            f.ButtonWybierzZmien->click();
        f.hide();
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormBazaOsob::")), c.wywolania);
        EXPECT_EQ(f.IdPacjenta, p);
        EXPECT_EQ(f.AdvEditNazwisko->text(), QStringLiteral("Nowak Anna"));
        // The list's fake is given just an id and a name, so the phone has to come from the
        // patient's record.
        EXPECT_EQ(f.AdvEditTelefon->text(), QStringLiteral("600100200"));
        EXPECT_EQ(f.ButtonEdytujNowy->text(), QStringLiteral("Edytuj dane [ F2 ]"));
    }

    // A new person whose PESEL exists: the list filtered by it, and the existing patient taken.
    auto& osoba = uslugi.pacjenci.formOsoba;
    osoba.wynikPokaz = 1;
    // An id of an existing person in the result tells the editor that nobody new was stored, and
    // it turns to the filtered list instead.
    osoba.wynik.IdIstniejacejOsoby = p;
    osoba.wynik.Pesel = QStringLiteral("44051401359");
    f.Przygotuj(7, -1, 0);
    uslugi.wywolania.clear();
    f.show();
    QTest::keyClick(f.AdvEditCena, Qt::Key_F2);
    f.hide();
    // The recorder is not cleared in this test, so a single message also shows that the two
    // choices from the list told the user nothing.
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Wybierz tę osobę z listy!")});
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormOsoba::Przygotuj")), QStringList{QStringLiteral("TFormOsoba::Przygotuj(true,*)")});
    EXPECT_TRUE(uslugi.wywolania.contains(QStringLiteral("TFormBazaOsob::UstawFiltrPesel(44051401359)")));
    EXPECT_EQ(f.IdPacjenta, p);

    // A new person stored by the form.
    osoba.wynik = {};
    // The result has to be emptied first: an IdIstniejacejOsoby left from the step before would
    // lead to the list again.
    osoba.wynik.IdOsoby = p + 1;
    // The spaces around the name are there to be trimmed before it reaches the field.
    osoba.wynik.ZapisaneNazwiskoImie = QStringLiteral(" Kowal Jan ");
    osoba.wynik.Pesel = QStringLiteral("81030512347");
    osoba.wynik.Telefon = QStringLiteral("500");
    f.Przygotuj(7, -1, 0);
    f.EdytujDane(true);
    EXPECT_EQ(f.IdPacjenta, p + 1);
    EXPECT_EQ(f.AdvEditNazwisko->text(), QStringLiteral("Kowal Jan"));
    EXPECT_EQ(f.Pesel, QStringLiteral("81030512347"));
    EXPECT_EQ(f.AdvEditTelefon->text(), QStringLiteral("500"));
}

TEST(TekstDatyRezerwacji, MiesiacWDopelniaczu)
{
    struct Przypadek {
        QDateTime data;
        QString tekst;
    };
    // The cases cover a day and an hour padded to two digits, midnight, and an invalid date, which
    // gives an empty text rather than a made-up day.
    const QList<Przypadek> przypadki = {
        {QDateTime(QDate(2024, 3, 5), QTime(9, 30), Qt::UTC), QStringLiteral("05 (wtorek) marca 2024 09:30")},
        {QDateTime(QDate(2025, 12, 28), QTime(17, 5), Qt::UTC), QStringLiteral("28 (niedziela) grudnia 2025 17:05")},
        {QDateTime(QDate(2026, 2, 1), QTime(0, 0), Qt::UTC), QStringLiteral("01 (niedziela) lutego 2026 00:00")},
        {QDateTime(), QString()},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(rezerwacje::TekstDatyRezerwacji(p.data), p.tekst);
}

// Two stations on one file: B changes the participant's row while A's form shows it. What B changed and A did
// not survives A's save; a field both changed is left as B wrote it, A is told and keeps what it typed, and a
// second save writes it over the row as it is then.
TEST_F(GrupoweTest, ParticipantSavedOverAnotherStationsChange)
{
    const int p = Osoba(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    mir::DbConnection b;  // station B
    QString blad;
    // A second connection with the same file and key sees the committed rows as another station
    // would.
    ASSERT_TRUE(b.Open(plik, Klucz(), false, &blad)) << blad.toStdString();
    struct Przypadek {
        const char* opis;
        const char* b;       // B's statement, the participant's id bound
        int liczba;          // A's places
        const char* wiersz;  // liczba/cena/status after A's save
        QString komunikat;   // what A is told; A then saves again
        const char* poDrugim;
    };
    // The row starts as 2/40/4 and A types 3 places. With B's price of 90 the save must give
    // 3/90/4, so A may write just the field it changed. When B wrote 5 places, the first save
    // leaves 5/40/4 and the second gives 3/40/4. For the deleted row the expected text is empty,
    // because the query finds nothing.
    const Przypadek przypadki[] = {
        {"B set the price, A the places", "update rez_grupa set cena = 90 where id_rez_grupa = ?", 3, "3/90/4", {},
         nullptr},
        {"B confirmed it, A the places", "update rez_grupa set status = 1 where id_rez_grupa = ?", 3, "3/40/1", {},
         nullptr},
        {"both set the places", "update rez_grupa set liczba = 5 where id_rez_grupa = ?", 3, "5/40/4",
         mir::TekstZmianyNaInnymStanowisku(QStringLiteral("Liczba miejsc"), QStringLiteral("5")), "3/40/4"},
        {"B deleted it", "delete from rez_grupa where id_rez_grupa = ?", 3, "", mir::kUsunietaPozycja, nullptr},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        E(QStringLiteral("delete from rez_grupa"));
        const int id = Uczestnik(7, p, 2, 40, 4);
        auto& f = Dodawanie();
        f.Przygotuj(7, id, 0);
        // B's change has to fall between A's loading and A's save; made earlier, it would simply
        // be loaded and there would be nothing to reconcile.
        EXPECT_TRUE(b.Exec(QString::fromLatin1(c.b), {id}));
        f.AdvEditLiczba->setText(QString::number(c.liczba));
        const auto wiersz = [&] {
            return S(QStringLiteral("select liczba||'/'||cena||'/'||status from rez_grupa")).toString();
        };
        blad.clear();
        // A save that meets a conflict or a deleted row returns false and puts its message in
        // blad; when the changes can be joined it returns true and leaves blad empty.
        EXPECT_EQ(f.ZapiszUczestnika(&blad), c.komunikat.isEmpty());
        EXPECT_EQ(blad, c.komunikat);
        EXPECT_EQ(wiersz(), QString::fromLatin1(c.wiersz));
        if (c.poDrugim) {
            // The field keeps the typed 3 and not B's 5, so the second save needs no retyping.
            EXPECT_EQ(f.AdvEditLiczba->text(), QString::number(c.liczba));
            EXPECT_TRUE(f.ZapiszUczestnika(&blad)) << blad.toStdString();
            EXPECT_EQ(wiersz(), QString::fromLatin1(c.poDrugim));
        }
    }
}

}  // namespace
