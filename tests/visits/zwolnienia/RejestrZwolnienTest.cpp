// The sick-leave register of the visit window: the description line, the list with its total and marks,
// the buttons by rights, and adding, editing and deleting through a stand-in of the sick-leave form.
#include "OknoWizytyTestowe.h"

#include "common/SqlcipherCli.h"
#include "shell/StronyWWW.h"
#include "visits/Zwolnienia.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

using namespace zw;

// Takes day-month-year, unlike the year-first dates given to Wizyta. A text in another order gives
// an invalid date without an error.
QDate D(const char* tekst) { return QDate::fromString(QString::fromLatin1(tekst), QStringLiteral("dd-MM-yyyy")); }

// The day counts include both ends: 4 to 8 March is 5 days, and 4 to 10 March in the next line is
// 7.
const QString kL5 = QStringLiteral("Wystawiono zwolnienie lekarskie /04-03-2024 08-03-2024/(5 dni)");
const QString kL7 = QStringLiteral("Wystawiono zwolnienie lekarskie /04-03-2024 10-03-2024/(7 dni)");

// Covers the text functions alone, with no window or database: building the line, turning a date
// into its number and back, and replacing or removing the line in a description.
TEST(LiniaZwolnienia, TekstIZamianaWOpisie)
{
    EXPECT_EQ(LiniaZwolnienia(D("04-03-2024"), D("08-03-2024"), 5), kL5);
    EXPECT_EQ(DataZNumeru(NumerDnia(D("29-02-2024"))), D("29-02-2024"));
    // With this count 30 December 1899 is day 0, so 1 January 1900 is day 2.
    EXPECT_EQ(NumerDnia(D("01-01-1900")), 2);  // the serial count other programs keep dates by

    // Replacing removes the first line that contains the marker, even in its middle, and appends
    // the new line at the end. A second marked line stays. CR LF becomes LF, and a trailing line
    // end leaves no blank line before the addition.
    const struct {
        const char* opis;
        QString tekst, wynik;
    } zamiany[] = {
        {"pusty opis", "", kL7},
        {"linia w środku", "Wywiad\n" + kL5 + "\nZalecenia", "Wywiad\nZalecenia\n" + kL7},
        {"CR LF i końcowy znak końca linii", "Wywiad\r\n" + kL5 + "\r\n", "Wywiad\n" + kL7},
        {"tylko pierwsza oznaczona linia", "a Wystawiono zwolnienie lekarskie b\n" + kL5, kL5 + "\n" + kL7},
        {"bez linii zwolnienia", "Wywiad", "Wywiad\n" + kL7},
    };
    for (const auto& z : zamiany)
        EXPECT_EQ(ZamienLinieZwolnienia(z.tekst, kL7), z.wynik) << z.opis;
    EXPECT_EQ(UsunLinieZwolnienia("Wywiad\n" + kL5 + "\nZalecenia"), QStringLiteral("Wywiad\nZalecenia"));
    // With nothing to remove, the text comes back untouched, CR LF included, in contrast to the
    // replacement above.
    EXPECT_EQ(UsunLinieZwolnienia(QStringLiteral("Wywiad\r\nZalecenia")), QStringLiteral("Wywiad\r\nZalecenia"));
}

// Adds a way to store sick leaves behind the window's back, to read the list and its tab title,
// and to play the user in the faked form. Rows stored directly appear in the list after the next
// Edytuj or Nowa.
class RejestrZwolnien : public OknoWizytyTestowe {
protected:
    // The day count is stored as given and is not worked out from the dates, so a test can tell
    // which of the two a total is based on. The highest id belongs to the row just inserted.
    int Zwolnienie(int wizyta, const char* od, const char* doDnia, int dni, const char* uwagi = "")
    {
        E(QStringLiteral("insert into zwolnienia (IDPAC, ID_ZW_WIZYTA, DATA_OD, DATA_DO, LICZBA_DNI, UWAGI)"
                         " values (1, ?, ?, ?, ?, ?)"),
          {wizyta, D(od), D(doDnia), dni, QString::fromUtf8(uwagi)});
        return W(QStringLiteral("select max(id_zw) from zwolnienia")).toInt();
    }
    // Finds the row by the id in a hidden column, since the position depends on the sorting. It
    // returns false when the id is not listed; callers assert on it, as the buttons act on the
    // selected row.
    bool Wybierz(int id)
    {
        for (int i = 0; i < okno->ListViewZwolnienia->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = okno->ListViewZwolnienia->topLevelItem(i);
            if (it->text(TFormDaneWizyty::ZwId).toInt() == id) {
                okno->ListViewZwolnienia->setCurrentItem(it);
                it->setSelected(true);
                return true;
            }
        }
        return false;
    }
    QStringList Kolumna(int k) const
    {
        QStringList n;
        for (int i = 0; i < okno->ListViewZwolnienia->topLevelItemCount(); ++i)
            n << okno->ListViewZwolnienia->topLevelItem(i)->text(k);
        return n;
    }
    // The tab is looked up through its page, so the title is found whatever the order of the tabs.
    QString Tytul() const
    {
        return okno->AdvOfficePagerDolny->tabText(okno->AdvOfficePagerDolny->indexOf(okno->AdvOfficePageZwolnienia));
    }
    /// What the user confirms in the form: dates, days and remark.
    void Formularz(const char* od, const char* doDnia, int dni, const QString& uwagi = QString())
    {
        auto& f = uslugi.formularze.formZwolnienieForm;
        // The hook stays in place until it is replaced, and it does not decide whether the form is
        // accepted: that is wynikShowModal, set to 2 where a test cancels. The texts are held as
        // pointers, so they must be literals or outlive the hook.
        f.przyShowModal = [&f, od, doDnia, dni, uwagi] {
            f.zwolnienieOd = D(od);
            f.zwolnienieDo = D(doDnia);
            f.zwolnienieDni = dni;
            f.zwolnienieUwagi = uwagi;
        };
    }
    QStringList Formy() const { return uslugi.wywolania.filter(QStringLiteral("TFormZwolnienieForm::")); }
    QString Opis() const { return okno->MemoOpisWizyty->toPlainText(); }
    // Counts the whole table, whatever the patient or visit, so a stray record is noticed too.
    int Liczba() { return W(QStringLiteral("select count(*) from zwolnienia")).toInt(); }
};

// Checks what the list shows for the edited visit, for other visits and for a record whose visit
// is unknown, together with the total, the tab title and the bold mark. Then the same list is
// opened for a new visit.
TEST_F(RejestrZwolnien, ListaSumaIWyrozenienia)
{
    const int marzec = Wizyta(QStringLiteral("2026-03-01"));
    const int kwiecien = Wizyta(QStringLiteral("2026-04-01"));
    const int ta = Wizyta(QStringLiteral("2026-05-01"));
    Zwolnienie(marzec, "02-03-2026", "04-03-2026", 3, "grypa");
    Zwolnienie(kwiecien, "01-04-2026", "05-04-2026", 5);
    const int wlasne = Zwolnienie(ta, "01-05-2026", "10-05-2026", 10, "<b>uraz</b>");
    Zwolnienie(999, "01-01-2026", "01-01-2026", 0);  // a visit that is not among the patient's
    // Belongs to another patient although it names this visit. It must stay out of the list, the
    // total and the count in the title, so records are chosen by patient and not by visit alone.
    E("insert into zwolnienia (IDPAC, ID_ZW_WIZYTA, DATA_OD, DATA_DO, LICZBA_DNI) values (2, ?, '2026-05-01',"
      " '2026-05-02', 2)",
      {ta});
    Edytuj(ta);

    // The records were stored from March onwards, but the list runs from the latest start date to
    // the earliest.
    EXPECT_EQ(Kolumna(TFormDaneWizyty::ZwOd), (QStringList{"01-05-2026", "01-04-2026", "02-03-2026", "01-01-2026"}));
    // The edited visit's own record has no visit text, the others name their visit's date, and the
    // record with an unknown visit keeps the label with nothing after it.
    EXPECT_EQ(Kolumna(TFormDaneWizyty::ZwWizyta),
              (QStringList{"", "Wizyta z dnia: 01-04-2026", "Wizyta z dnia: 01-03-2026", "Wizyta z dnia: "}));
    EXPECT_EQ(Kolumna(TFormDaneWizyty::ZwDni), (QStringList{"10", "5", "3", "0"}));
    EXPECT_EQ(Kolumna(TFormDaneWizyty::ZwUwagi).value(0), QStringLiteral("<b>uraz</b>"));
    EXPECT_EQ(Kolumna(TFormDaneWizyty::ZwId).value(0), QString::number(wlasne));
    EXPECT_EQ(Kolumna(TFormDaneWizyty::ZwNumerDo).value(0), QString::number(NumerDnia(D("10-05-2026"))));
    // The columns from ZwId up to, but not including, ZwKolumn carry ids and numbers for the
    // program and are hidden from the user.
    for (int k = TFormDaneWizyty::ZwId; k < TFormDaneWizyty::ZwKolumn; ++k)
        EXPECT_TRUE(okno->ListViewZwolnienia->isColumnHidden(k)) << k;
    EXPECT_TRUE(okno->ListViewZwolnienia->topLevelItem(0)->font(1).bold());
    EXPECT_FALSE(okno->ListViewZwolnienia->topLevelItem(1)->font(1).bold());
    EXPECT_TRUE(okno->MaZwolnienie);
    // 10 + 5 + 3 + 0: records of other visits count towards the total, and the other patient's 2
    // days do not.
    EXPECT_EQ(okno->SumaDniZwolnien, 18);
    EXPECT_EQ(okno->HTMLabelZwolnieniaStopka->text(), QStringLiteral("<P align=\"center\">Razem <B>18</B></P>"));
    EXPECT_EQ(Tytul(), QStringLiteral("Zwolnienia (4)"));

    // A new visit marks nothing, also not a row left with visit -1, and may add its own.
    E("delete from zwolnienia where ID_ZW_WIZYTA = 999");
    // A new visit also has the id -1 until it is saved, so a bare comparison of ids would take
    // this row for its own, mark it and set MaZwolnienie. It replaces the deleted record, which
    // keeps the count at 4.
    Zwolnienie(-1, "01-02-2026", "01-02-2026", 1);
    Nowa();
    ASSERT_EQ(okno->IdWizyty, -1);
    EXPECT_EQ(Tytul(), QStringLiteral("Zwolnienia (4)"));
    for (int i = 0; i < okno->ListViewZwolnienia->topLevelItemCount(); ++i)
        EXPECT_FALSE(okno->ListViewZwolnienia->topLevelItem(i)->font(1).bold()) << i;
    EXPECT_FALSE(okno->MaZwolnienie);
}

// Opening the oldest of three visits still totals all of them: 3 + 5 + 10 = 18.
TEST_F(RejestrZwolnien, SumaTrzechWizytIPustaLista)
{
    const int a = Wizyta(QStringLiteral("2026-03-01"));
    const int b = Wizyta(QStringLiteral("2026-04-01"));
    const int c = Wizyta(QStringLiteral("2026-05-01"));
    Zwolnienie(a, "02-03-2026", "04-03-2026", 3);
    Zwolnienie(b, "01-04-2026", "05-04-2026", 5);
    Zwolnienie(c, "01-05-2026", "10-05-2026", 10);
    Edytuj(a);
    EXPECT_EQ(okno->HTMLabelZwolnieniaStopka->text(), QStringLiteral("<P align=\"center\">Razem <B>18</B></P>"));
    EXPECT_EQ(Tytul(), QStringLiteral("Zwolnienia (3)"));

    E("delete from zwolnienia");
    // The list is emptied and the same visit opened again, so values from the previous showing
    // must be reset: the title loses its count, while the footer stays and says 0.
    Edytuj(a);
    EXPECT_EQ(Tytul(), QStringLiteral("Zwolnienia"));
    EXPECT_FALSE(okno->MaZwolnienie);
    EXPECT_EQ(okno->HTMLabelZwolnieniaStopka->text(), QStringLiteral("<P align=\"center\">Razem <B>0</B></P>"));
}

TEST_F(RejestrZwolnien, PrzyciskiWedlugPrawIWizyty)
{
    const int inna = Wizyta(QStringLiteral("2026-03-01"));
    const int ta = Wizyta(QStringLiteral("2026-05-01"));
    const int obce = Zwolnienie(inna, "02-03-2026", "04-03-2026", 3);
    const int wlasne = Zwolnienie(ta, "01-05-2026", "02-05-2026", 2);
    // A record of the edited visit can be changed without the setting; another visit's needs it at
    // "T". Read-only overrides both, so its rows have the setting on and still expect every button
    // disabled.
    const struct {
        const char* opis;
        bool tylkoDoOdczytu;
        const char* edycja210;
        int wiersz;
        bool dodaj, zmiana;
    } przypadki[] = {
        {"własne", false, "N", wlasne, true, true},
        {"innej wizyty", false, "N", obce, true, false},
        {"innej wizyty z 210", false, "T", obce, true, true},
        {"tylko do odczytu, własne", true, "T", wlasne, false, false},
        {"tylko do odczytu, innej", true, "T", obce, false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Set before Edytuj, so the window is already opened under this setting when its buttons
        // are worked out.
        WartosciUruchomienia.EdycjaDanychPoprzednichWizyt = QString::fromLatin1(p.edycja210);
        Edytuj(ta, p.tylkoDoOdczytu);
        EXPECT_EQ(okno->ButtonDodajZwolnienie->isEnabled(), !p.tylkoDoOdczytu);
        // Right after opening no record is selected, so there is nothing to edit or delete. Both
        // buttons depend on the selection made below, while adding does not.
        EXPECT_FALSE(okno->ButtonEdytujZwolnienie->isEnabled());
        EXPECT_FALSE(okno->ButtonUsunZwolnienie->isEnabled());
        ASSERT_TRUE(Wybierz(p.wiersz));
        EXPECT_EQ(okno->ButtonDodajZwolnienie->isEnabled(), p.dodaj);
        EXPECT_EQ(okno->ButtonEdytujZwolnienie->isEnabled(), p.zmiana);
        EXPECT_EQ(okno->ButtonUsunZwolnienie->isEnabled(), p.zmiana);
    }

    // With 210 the buttons are enabled, but another visit's record is still neither edited nor deleted.
    WartosciUruchomienia.EdycjaDanychPoprzednichWizyt = QStringLiteral("T");
    Edytuj(ta);
    ASSERT_TRUE(Wybierz(obce));
    okno->ButtonEdytujZwolnienie->click();
    okno->ButtonUsunZwolnienie->click();
    // The messages have not been cleared since the start, so the exact list also shows that the
    // table above raised none. The refusal comes before any question or form, and both records
    // remain.
    EXPECT_EQ(komunikaty.pokazane, (QStringList{"Nie można edytować zwolnienia z innej wizyty!",
                                                "Nie można usunąć zwolnienia z innej wizyty!"}));
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
    EXPECT_EQ(Formy().filter(QStringLiteral("ShowModal")), QStringList());
    EXPECT_EQ(Liczba(), 2);
}

// Follows one record through its life: added to an unsaved visit, refused a second time, edited,
// edited and cancelled, then deleted. The steps share one window and database, so their order
// matters.
TEST_F(RejestrZwolnien, DodanieEdycjaIUsuniecieZOpisem)
{
    Nowa();
    okno->MemoOpisWizyty->setPlainText(QStringLiteral("Wywiad: gorączka"));
    Formularz("04-03-2024", "08-03-2024", 5, QStringLiteral("L4 \"pilne\""));
    okno->ButtonDodajZwolnienie->click();

    // The new visit was saved first, so the record carries its id.
    ASSERT_NE(okno->IdWizyty, -1) << komunikaty.pokazane.join('|').toStdString();
    // For a new record the form starts with today as both dates and an empty remark. The fake logs
    // its calls, and this must be the first of them.
    EXPECT_EQ(Formy().value(0), QStringLiteral("TFormZwolnienieForm::UstawZwolnienie(%1,%1,)")
                                    .arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
    // The stored row as the sqlcipher tool reads it.
    const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
        Plik(), Klucz(),
        "select IDPAC || '|' || ID_ZW_WIZYTA || '|' || DATA_OD || '|' || DATA_DO || '|' || LICZBA_DNI || '|' || UWAGI"
        " from zwolnienia;\n");
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_EQ(QString::fromUtf8(w.wyjscie).trimmed(),
              QStringLiteral("1|%1|2024-03-04 00:00:00|2024-03-08 00:00:00|5|L4 \"pilne\"").arg(okno->IdWizyty));
    EXPECT_EQ(Opis(), "Wywiad: gorączka\n" + kL5);
    EXPECT_TRUE(okno->Zmieniono) << "the line is stored with the next save of the visit";
    EXPECT_TRUE(okno->MaZwolnienie);
    EXPECT_TRUE(okno->ListViewZwolnienia->topLevelItem(0)->font(1).bold());
    EXPECT_EQ(okno->ListViewZwolnienia->topLevelItem(0)->text(0), QString());

    // One record per visit: refused before the form opens.
    const int pokazan = Formy().filter(QStringLiteral("ShowModal")).size();
    okno->ButtonDodajZwolnienie->click();
    EXPECT_EQ(komunikaty.pokazane.value(0), QStringLiteral("Wystawiono już zwolnienie w ramach tej wizyty!"));
    EXPECT_EQ(Formy().filter(QStringLiteral("ShowModal")).size(), pokazan);
    EXPECT_EQ(Liczba(), 1);

    // Edited to end on 10-03-2024: the earlier line is replaced wherever it stood.
    okno->MemoOpisWizyty->setPlainText("Wywiad\n" + kL5 + "\nBadanie");
    const int id = W(QStringLiteral("select id_zw from zwolnienia")).toInt();
    ASSERT_TRUE(Wybierz(id));
    uslugi.wywolania.clear();
    Formularz("04-03-2024", "10-03-2024", 7, QStringLiteral("przedłużone"));
    // Emits the signal directly, which checks that a double click leads to the same editing as the
    // button.
    okno->ListViewZwolnienia->itemDoubleClicked(okno->ListViewZwolnienia->topLevelItem(0), 1);
    // The form opens with the dates and remark of the stored record, not with today's date as when
    // adding.
    EXPECT_EQ(Formy().value(0),
              QStringLiteral("TFormZwolnienieForm::UstawZwolnienie(04-03-2024,08-03-2024,L4 \"pilne\")"));
    EXPECT_EQ(Opis(), "Wywiad\nBadanie\n" + kL7);
    EXPECT_EQ(W(QStringLiteral("select LICZBA_DNI || ' ' || DATA_DO || ' ' || UWAGI from zwolnienia")).toString(),
              QStringLiteral("7 2024-03-10 00:00:00 przedłużone"));

    // A cancelled form changes nothing.
    ASSERT_TRUE(Wybierz(id));
    // Any values the hook puts in the form must be ignored now, as the form does not end with
    // acceptance. The 31 days below would show up in the database if they were not.
    uslugi.formularze.formZwolnienieForm.wynikShowModal = 2;
    Formularz("01-01-2024", "31-01-2024", 31);
    okno->ButtonEdytujZwolnienie->click();
    EXPECT_EQ(Opis(), "Wywiad\nBadanie\n" + kL7);
    EXPECT_EQ(W(QStringLiteral("select LICZBA_DNI from zwolnienia")).toInt(), 7);

    // Delete, answered No, then Yes; the line removed by hand earlier: the first other marked line goes.
    ASSERT_TRUE(Wybierz(id));
    // One queued answer covers the first click. With the queue used up, the fixture's default
    // answer, yes, applies to the second delete.
    komunikaty.odpowiedzi = {false};
    okno->ButtonUsunZwolnienie->click();
    EXPECT_EQ(komunikaty.pytania.value(0), QStringLiteral("|Czy chcesz usunąć wybraną pozycję rejestru?"));
    EXPECT_EQ(Liczba(), 1);
    EXPECT_EQ(Opis(), "Wywiad\nBadanie\n" + kL7);
    // Neither line is the one written for this record. The first with the marker is removed and
    // the second stays, because the description is searched by the marker and not by the record's
    // dates.
    okno->MemoOpisWizyty->setPlainText(
        QStringLiteral("Wywiad\nWystawiono zwolnienie lekarskie wcześniej\nWystawiono zwolnienie lekarskie drugie"));
    ASSERT_TRUE(Wybierz(id));
    okno->ButtonUsunZwolnienie->click();
    EXPECT_EQ(Liczba(), 0);
    EXPECT_EQ(Opis(), QStringLiteral("Wywiad\nWystawiono zwolnienie lekarskie drugie"));
    EXPECT_FALSE(okno->MaZwolnienie);
    EXPECT_EQ(Tytul(), QStringLiteral("Zwolnienia"));
}

// The first sick leave of a new visit: the visit is saved first (the record needs its id), and a form
// cancelled then records nothing and leaves the description alone.
TEST_F(RejestrZwolnien, BezFormularzaZwolnien)
{
    // The result is set in advance, and the hook installed below fills the fields without touching
    // it, so the form ends as cancelled.
    uslugi.formularze.formZwolnienieForm.wynikShowModal = 2;
    Nowa();
    Formularz("04-03-2024", "08-03-2024", 5);
    okno->ButtonDodajZwolnienie->click();
    // Cancelling does not undo the save made beforehand: the visit keeps its new id although no
    // record was added.
    EXPECT_NE(okno->IdWizyty, -1);
    EXPECT_EQ(Formy().filter(QStringLiteral("ShowModal")).size(), 1);
    EXPECT_EQ(Liczba(), 0);
    EXPECT_FALSE(Opis().contains(ZnacznikZwolnienia()));
}

// Triggers that abort make the database refuse one kind of change at a time. The test checks that
// the record and the description stay in step: if the row is not changed, neither is the line.
TEST_F(RejestrZwolnien, NieudanyZapisLubUsuniecieNicNieGubi)
{
    // The new visit cannot be saved: no record with visit -1, the form is not even shown.
    E("create trigger bez_wizyt before insert on wizyty begin select raise(abort, 'zablokowane'); end");
    Nowa();
    Formularz("04-03-2024", "08-03-2024", 5);
    okno->ButtonDodajZwolnienie->click();
    EXPECT_EQ(okno->IdWizyty, -1);
    EXPECT_EQ(Liczba(), 0);
    EXPECT_TRUE(Formy().filter(QStringLiteral("ShowModal")).isEmpty());
    EXPECT_FALSE(Opis().contains(ZnacznikZwolnienia()));
    // Dropped first because the helper below inserts a visit itself and would be refused as well.
    E("drop trigger bez_wizyt");

    // A delete that fails keeps the record and its line.
    const int ta = Wizyta(QStringLiteral("2026-05-01"));
    const int id = Zwolnienie(ta, "04-03-2024", "08-03-2024", 5);
    Edytuj(ta);
    okno->MemoOpisWizyty->setPlainText("Wywiad\n" + kL5);
    // Created after the record is in place; it blocks deletes from now on, so it also has to go
    // before the table can be emptied further down.
    E("create trigger bez_usuwania before delete on zwolnienia begin select raise(abort, 'zablokowane'); end");
    ASSERT_TRUE(Wybierz(id));
    komunikaty.pokazane.clear();
    okno->ButtonUsunZwolnienie->click();
    EXPECT_EQ(Liczba(), 1);
    EXPECT_EQ(Opis(), "Wywiad\n" + kL5);
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    // The message passes on the reason given by the database, here the trigger's text, so the user
    // learns why nothing was deleted.
    EXPECT_TRUE(komunikaty.pokazane[0].contains(QStringLiteral("zablokowane"))) << komunikaty.pokazane[0].toStdString();

    // A failed edit or addition leaves the description as it was; told, the form opens again with what the user
    // typed, and the user gives up there.
    E("create trigger bez_zmian before update on zwolnienia begin select raise(abort, 'zablokowane'); end");
    E("create trigger bez_dodawania before insert on zwolnienia begin select raise(abort, 'zablokowane'); end");
    auto& f = uslugi.formularze.formZwolnienieForm;
    // Editing comes first because it needs the record left by the failed delete. Adding needs a
    // visit without one, as a second leave per visit is refused before the form opens.
    for (QPushButton* przycisk : {okno->ButtonEdytujZwolnienie, okno->ButtonDodajZwolnienie}) {
        SCOPED_TRACE(przycisk->objectName().toStdString());
        if (przycisk == okno->ButtonDodajZwolnienie) {
            // The order is fixed: while this trigger exists the delete on the next line would
            // abort. The visit is then opened again so the window no longer knows of the record.
            E("drop trigger bez_usuwania");
            E("delete from zwolnienia");
            Edytuj(ta);
            okno->MemoOpisWizyty->setPlainText("Wywiad\n" + kL5);
        }
        ASSERT_TRUE(przycisk == okno->ButtonDodajZwolnienie || Wybierz(id));
        komunikaty.pokazane.clear();
        int pokazania = 0;
        int dniPonownie = 0;
        // The first showing is accepted with 7 days, and the trigger refuses the write. The second
        // notes what the form still holds and cancels; accepting again would fail in the same way
        // and open the form once more.
        f.przyShowModal = [&] {
            if (++pokazania == 1) {
                f.zwolnienieOd = D("04-03-2024");
                f.zwolnienieDo = D("10-03-2024");
                f.zwolnienieDni = 7;
                f.zwolnienieUwagi = QStringLiteral("wpisane");
                return;
            }
            dniPonownie = f.zwolnienieDni;
            f.wynikShowModal = 2;
        };
        przycisk->click();
        // The hook refers to variables of this pass, so it is removed before they go out of scope.
        // The result returns to 1 so that the next button's first showing is accepted.
        f.przyShowModal = nullptr;
        f.wynikShowModal = 1;
        EXPECT_EQ(pokazania, 2);
        EXPECT_EQ(dniPonownie, 7) << "the form opened again holds what the user typed";
        // Two showings but one message: the refusal is reported, and giving up afterwards is
        // silent.
        ASSERT_EQ(komunikaty.pokazane.size(), 1);
        EXPECT_TRUE(komunikaty.pokazane[0].contains(QStringLiteral("zablokowane"))) << komunikaty.pokazane[0].toStdString();
        EXPECT_EQ(Opis(), "Wywiad\n" + kL5);
    }
    EXPECT_EQ(Liczba(), 0);
}



// Another station (the sqlcipher tool, a process of its own) changes the sick leave while its form is open; the
// form starts from the row as it is when opened, not from the list read before.
TEST_F(RejestrZwolnien, ZapisPoZmianieNaInnymStanowisku)
{
    // Each row places the other station's change before the form opens or while it is open.
    // Changes to different columns are merged, and a column changed on both sides is refused. The
    // last row rewrites the same day with or without its time part, so the comparison must go by
    // the day and not by the stored text.
    const struct {
        const char* opis;
        const char* przedOtwarciem;  // %1: the row's id; "" nothing
        const char* wFormularzu;     // the same
        const char* komunikat;       // "" none
        const char* potem;           // LICZBA_DNI DATA_DO UWAGI
    } przypadki[] = {
        {"a column this save leaves survives", "", "update zwolnienia set UWAGI = 'uwagi B' where id_zw = %1", "",
         "7 2024-03-10 00:00:00 uwagi B"},
        {"a change made after the list was read is what the form shows and keeps",
         "update zwolnienia set UWAGI = 'uwagi B' where id_zw = %1", "", "", "7 2024-03-10 00:00:00 uwagi B"},
        {"a column both change is refused, the other's value kept", "",
         "update zwolnienia set DATA_DO = '2024-03-09 00:00:00', LICZBA_DNI = 6 where id_zw = %1", "Liczba dni",
         "6 2024-03-09 00:00:00 pierwsze"},
        {"a row deleted meanwhile", "", "delete from zwolnienia where id_zw = %1", "usunięty", ""},
        {"the same day stored in its other form is no change: the user's end goes in", "",
         "update zwolnienia set DATA_DO = substr(DATA_DO, 1, 10) || case when length(DATA_DO) > 10 then ''"
         " else ' 00:00:00' end where id_zw = %1",
         "", "7 2024-03-10 00:00:00 pierwsze"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Leaves a single record per case, so the final query needs no condition. If the record is
        // deleted meanwhile, the query returns nothing, which matches the empty expected text.
        E(QStringLiteral("delete from zwolnienia"));
        const int ta = Wizyta(QStringLiteral("2026-05-01"));
        const int id = Zwolnienie(ta, "04-03-2024", "08-03-2024", 5, "pierwsze");
        Edytuj(ta);
        komunikaty.pokazane.clear();
        uslugi.wywolania.clear();
        // Writes as the other station, in a separate process with its own connection. ASSERT in
        // here leaves just this lambda, which is why the direct call below is wrapped to stop the
        // test as well.
        auto drugie = [this, id](const char* sql) {
            if (!*sql)
                return;
            const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
                Plik(), Klucz(), wspolne::ZaladujRozszerzenie() + QString::fromLatin1(sql).arg(id).toUtf8() + ";\n");
            ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
        };
        // Runs after Edytuj has read the list, so the list now holds an old remark while the table
        // holds the new one.
        ASSERT_NO_FATAL_FAILURE(drugie(p.przedOtwarciem));
        ASSERT_TRUE(Wybierz(id));
        auto& f = uslugi.formularze.formZwolnienieForm;
        const char* wFormularzu = p.wFormularzu;
        int pokazania = 0;
        f.przyShowModal = [&f, &drugie, wFormularzu, &pokazania] {
            // The form shown again after a refusal is closed here: what it shows is another test's.
            if (++pokazania > 1) {
                f.wynikShowModal = 2;
                return;
            }
            // Runs when the form already has its starting values and the user has yet to save: the
            // moment at which two stations can overwrite one another.
            drugie(wFormularzu);
            // The user extends the leave and leaves the remark as shown.
            f.zwolnienieDo = D("10-03-2024");
            f.zwolnienieDni = 7;
        };
        okno->ButtonEdytujZwolnienie->click();
        f.przyShowModal = nullptr;
        f.wynikShowModal = 1;
        EXPECT_EQ(W(QStringLiteral("select LICZBA_DNI || ' ' || DATA_DO || ' ' || UWAGI from zwolnienia")).toString(),
                  QString::fromUtf8(p.potem));
        EXPECT_TRUE(komunikaty.JedenZawierajacyAlboZaden(p.komunikat));
    }
}

// A save refused because another station (the sqlcipher tool) changed a field the user changed too: the form
// opens again with what the user typed, the fields the user left showing the row as it is now, and saving
// from there applies the user's change over the value the message named.
TEST_F(RejestrZwolnien, FormularzPoOdmowieZostajeZWpisanym)
{
    // In all three cases the other station moves the end to 9 March while the user moves it to 10
    // March, so the first save is refused. They differ in whether the remark changes too and
    // whether the user saves again.
    const struct {
        const char* opis;
        const char* sqlB;      // %1: the row's id
        bool zapiszPonownie;   // else the form shown again is closed
        const char* pokazane;  // od do uwagi of the form shown again
        const char* potem;     // LICZBA_DNI DATA_DO UWAGI
    } przypadki[] = {
        {"saved again: the user's end over the other's",
         "update zwolnienia set DATA_DO = '2024-03-09 00:00:00', LICZBA_DNI = 6 where id_zw = %1", true,
         "04-03-2024 10-03-2024 pierwsze", "7 2024-03-10 00:00:00 pierwsze"},
        {"a field the user left follows the other's change",
         "update zwolnienia set DATA_DO = '2024-03-09 00:00:00', LICZBA_DNI = 6, UWAGI = 'uwagi B' where id_zw = %1",
         true, "04-03-2024 10-03-2024 uwagi B", "7 2024-03-10 00:00:00 uwagi B"},
        {"closed: the other's value stays",
         "update zwolnienia set DATA_DO = '2024-03-09 00:00:00', LICZBA_DNI = 6 where id_zw = %1", false,
         "04-03-2024 10-03-2024 pierwsze", "6 2024-03-09 00:00:00 pierwsze"},
    };
    auto& f = uslugi.formularze.formZwolnienieForm;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        E(QStringLiteral("delete from zwolnienia"));
        const int ta = Wizyta(QStringLiteral("2026-05-01"));
        const int id = Zwolnienie(ta, "04-03-2024", "08-03-2024", 5, "pierwsze");
        Edytuj(ta);
        komunikaty.pokazane.clear();
        ASSERT_TRUE(Wybierz(id));
        const QByteArray sql = QString::fromLatin1(p.sqlB).arg(id).toUtf8();
        QStringList pokazane;
        f.przyShowModal = [&] {
            // Noted before anything is altered, so each entry is what the form opened with: first
            // the stored row, then the mix of typed values and refreshed ones.
            pokazane << f.zwolnienieOd.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ')
                            + f.zwolnienieDo.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ') + f.zwolnienieUwagi;
            // The other station writes during the first showing alone. A second showing meant to
            // be saved is left as it is, so the typed end and the 7 days must have been kept by
            // the form.
            if (pokazane.size() == 1) {
                const wspolne::WynikProgramu w =
                    wspolne::SqlcipherZKluczem(Plik(), Klucz(), wspolne::ZaladujRozszerzenie() + sql + ";\n");
                ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
                // The user extends the leave and leaves the remark as shown.
                f.zwolnienieDo = D("10-03-2024");
                f.zwolnienieDni = 7;
            } else if (!p.zapiszPonownie) {
                f.wynikShowModal = 2;
            }
        };
        okno->ButtonEdytujZwolnienie->click();
        f.przyShowModal = nullptr;
        f.wynikShowModal = 1;
        // Exactly two showings mean that the second save is not refused again: it is judged
        // against the row as read after the refusal, in which the end is already 9 March.
        ASSERT_EQ(pokazane.size(), 2) << pokazane.join('\n').toStdString();
        EXPECT_EQ(pokazane[1], QString::fromUtf8(p.pokazane));
        ASSERT_EQ(komunikaty.pokazane.size(), 1);
        // The message gives the other station's value, 6 days, so the user knows what saving again
        // will overwrite.
        EXPECT_TRUE(komunikaty.pokazane[0].contains(QStringLiteral("• Liczba dni: „6”"))) << komunikaty.pokazane[0].toStdString();
        EXPECT_EQ(W(QStringLiteral("select LICZBA_DNI || ' ' || DATA_DO || ' ' || UWAGI from zwolnienia")).toString(),
                  QString::fromUtf8(p.potem));
    }
}

// A remark stored NULL (as older versions leave it) and "0" typed into it while another station moves the
// leave's end: the "0" is stored, and the end the user left keeps the other station's value.
TEST_F(RejestrZwolnien, ZeroWpisaneWPusteUwagiZapisane)
{
    E(QStringLiteral("delete from zwolnienia"));
    const int ta = Wizyta(QStringLiteral("2026-05-01"));
    const int id = Zwolnienie(ta, "04-03-2024", "08-03-2024", 5);
    // The helper stores an empty text when no remark is given, so NULL has to be set afterwards,
    // and before Edytuj opens the visit.
    E(QStringLiteral("update zwolnienia set UWAGI = null"));
    Edytuj(ta);
    komunikaty.pokazane.clear();
    ASSERT_TRUE(Wybierz(id));
    auto& f = uslugi.formularze.formZwolnienieForm;
    // The two sides touch different columns: the other station the end and the day count, the user
    // the remark. So there is nothing to refuse and no message is expected.
    f.przyShowModal = [&] {
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
            Plik(), Klucz(),
            wspolne::ZaladujRozszerzenie()
                + QStringLiteral("update zwolnienia set DATA_DO = '2024-03-09 00:00:00', LICZBA_DNI = 6 where id_zw = %1;\n")
                      .arg(id)
                      .toUtf8());
        ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
        // "0" must count as a change from NULL. If the two were treated as equal, the column would
        // be left out of the save and the remark lost without a message.
        f.zwolnienieUwagi = QStringLiteral("0");
    };
    okno->ButtonEdytujZwolnienie->click();
    f.przyShowModal = nullptr;
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
    // quote() shows the text as '0', which tells it apart from the number 0. It also turns NULL
    // into a word; joined without it, a NULL remark would make the whole result NULL.
    EXPECT_EQ(W(QStringLiteral("select LICZBA_DNI || ' ' || DATA_DO || ' ' || quote(UWAGI) from zwolnienia")).toString(),
              QStringLiteral("6 2024-03-09 00:00:00 '0'"));
}

}  // namespace
