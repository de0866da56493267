// The registration list on the offscreen platform over a real database: the rows every filter returns, the
// grid's texts and colours, sorting by a header, the chosen row's results, editing through the (faked)
// editors and deleting a reservation with its participants.
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include "BazaList.h"
#include "calendar/FiltryList.h"
#include "calendar/ui/TFormRejestracjaLista.h"
#include "data/util/Kolory.h"
#include "data/db/TADOQuery.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "messaging/Powiadomienia.h"

#include <functional>

namespace {

using listy_test::kDzis;

// Checks the local registration list from its filters to what it writes back to Schedules. A test
// inserts rows by SQL, calls Przygotuj with a station and a mode (true to choose a row, false to
// browse), sets the filters and reads the outcome from the module's query or from the grid. For
// editing, the fake editor's `wynik` and `wynikShowModal` are filled in beforehand, an edit
// command is run, and the table is then read directly. The window, the fakes and their recorded
// calls last for a whole test, so steps that check recordings clear them or allow for earlier
// ones.
class RejestracjaLista : public listy_test::BazaList {
protected:
    void SetUp() override
    {
        BazaList::SetUp();
        // An ASSERT that fails in the base returns from the base's SetUp alone; stopping here
        // keeps `dm` from being used half prepared.
        if (HasFatalFailure())
            return;
        okno = &Okno<TFormRejestracjaLista>();
        okno->Komunikaty = &komunikaty;
        okno->Dm = dm.get();
        okno->Dzisiaj = [] { return kDzis; };
    }

    /// SUBJECT of every listed row, in order.
    QStringList Tematy()
    {
        QStringList t;
        mir::TADOQuery& q = dm->ADOQueryRejestracjaMirovel;
        for (q.First(); !q.Eof(); q.Next())
            t << q.FieldByName(QStringLiteral("SUBJECT")).AsString();
        // The first row becomes current whatever was current before, so a row picked with Wybierz
        // is lost by a later call of Tematy.
        q.First();
        return t;
    }

    // Sets all three filters on each call, so nothing is left over from the case before. The date
    // is filled in after WybranaData is chosen, because that choice is what unlocks the date
    // field; 20 April is the day of "Kwietniowy".
    void Filtr(int dzien, int zakres, const QString& nazwa)
    {
        okno->AdvOfficeComboBoxRezerwacja->setCurrentIndex(dzien);
        if (dzien == mir::WybranaData)
            okno->DateTimePickerDataRez->setDate(QDate(2026, 4, 20));
        okno->AdvOfficeComboBoxZakres->setCurrentIndex(zakres);
        okno->AdvOfficeComboBoxNAZWA->setEditText(nazwa);
    }

    /// The row whose SUBJECT is `temat` made current.
    void Wybierz(const QString& temat)
    {
        // The window's commands act on the query's current row, so moving the query is enough to
        // select it.
        ASSERT_TRUE(dm->ADOQueryRejestracjaMirovel.Locate(QStringLiteral("SUBJECT"), temat)) << temat.toStdString();
    }

    // The row counts from 0 and the column from 1: Komorka(1, 5) is the fifth column of the second
    // row.
    QString Komorka(int wiersz, int kolumna)
    {
        auto* m = okno->DBAdvGridNabywcy->model();
        return m->index(wiersz, kolumna - 1).data().toString();
    }

    /// The day's reservations of both stations and a few around them.
    void Rezerwacje()
    {
        // The values are station, start, end, subject, status and patient. The rows differ in
        // station, day and status so that each filter has something to leave out: "O'Brien Anna"
        // and "Stary" are finished, and three rows belong to station 2. The apostrophe and the
        // percent sign are there for the name filter.
        Rezerwacja({1, "2026-03-10 09:30:00", "2026-03-10 10:15:00", "Kowalski Jan", 0, 0});
        Rezerwacja({1, "2026-03-10 11:00:00", "2026-03-10 11:30:00", "O'Brien Anna", 2, 0});
        Rezerwacja({2, "2026-03-10 12:00:00", "2026-03-10 12:30:00", "Nowak 100% Ewa", 1, 0});
        Rezerwacja({1, "2026-03-11 08:00:00", "2026-03-11 08:20:00", "Jutrzejszy", 0, 0});
        Rezerwacja({1, "2026-03-09 08:00:00", "2026-03-09 08:20:00", "Wczorajszy", 0, 0});
        Rezerwacja({1, "2026-04-20 10:00:00", "2026-04-20 10:30:00", "Kwietniowy", 0, 0});
        Rezerwacja({2, "2025-01-01 10:00:00", "2025-01-01 10:30:00", "Stary", 2, 0});
        Rezerwacja({2, "2025-06-01 23:30:00", "2025-06-02 00:30:00", "Nocny", 9, 0});
    }

    // Set from Okno<>() in SetUp; the fixture does not delete it itself.
    TFormRejestracjaLista* okno = nullptr;
};

TEST_F(RejestracjaLista, FiltryDniaZakresuINazwy)
{
    Rezerwacje();
    okno->Przygotuj(1, true);
    // The three scopes for today: 0 is the station's unfinished rows, 1 adds its finished ones
    // ("O'Brien Anna", status 2), and 2 adds the other stations ("Nowak 100% Ewa", station 2).
    const QStringList dzis = {"Kowalski Jan"}, dzisSt = {"Kowalski Jan", "O'Brien Anna"},
                      dzisWszystkie = {"Kowalski Jan", "O'Brien Anna", "Nowak 100% Ewa"};
    struct Przypadek {
        int dzien, zakres;
        QString nazwa;
        QStringList tematy;
    };
    // The expected subjects stand in order of start, so "Stary" from January 2025 comes first when
    // there is no date limit. The last case is empty because "Nowak 100% Ewa" belongs to station 2
    // and scope 1 stays at station 1.
    const Przypadek przypadki[] = {
        {mir::NaDzisiaj, 0, "", dzis},
        {mir::NaDzisiaj, 1, "", dzisSt},
        {mir::NaDzisiaj, 2, "", dzisWszystkie},
        {mir::NaJutro, 0, "", {"Jutrzejszy"}},
        {mir::NaJutro, 1, "", {"Jutrzejszy"}},
        {mir::NaJutro, 2, "", {"Jutrzejszy"}},
        {mir::NaWczoraj, 0, "", {"Wczorajszy"}},
        {mir::NaWczoraj, 1, "", {"Wczorajszy"}},
        {mir::NaWczoraj, 2, "", {"Wczorajszy"}},
        {mir::WybranaData, 0, "", {"Kwietniowy"}},
        {mir::WybranaData, 1, "", {"Kwietniowy"}},
        {mir::WybranaData, 2, "", {"Kwietniowy"}},
        // no upper bound
        {mir::OdDzisiaj, 0, "", {"Kowalski Jan", "Jutrzejszy", "Kwietniowy"}},
        {mir::OdDzisiaj, 1, "", {"Kowalski Jan", "O'Brien Anna", "Jutrzejszy", "Kwietniowy"}},
        {mir::OdDzisiaj, 2, "", {"Kowalski Jan", "O'Brien Anna", "Nowak 100% Ewa", "Jutrzejszy", "Kwietniowy"}},
        {mir::DowolnaData, 0, "", {"Wczorajszy", "Kowalski Jan", "Jutrzejszy", "Kwietniowy"}},
        {mir::DowolnaData, 1, "", {"Wczorajszy", "Kowalski Jan", "O'Brien Anna", "Jutrzejszy", "Kwietniowy"}},
        {mir::DowolnaData, 2, "",
         {"Stary", "Nocny", "Wczorajszy", "Kowalski Jan", "O'Brien Anna", "Nowak 100% Ewa", "Jutrzejszy",
          "Kwietniowy"}},
        // the name anywhere in the subject, without regard to case; typed wildcards are plain characters
        {mir::DowolnaData, 2, "KOWAL", {"Kowalski Jan"}},
        {mir::NaDzisiaj, 2, "an", {"Kowalski Jan", "O'Brien Anna"}},
        {mir::DowolnaData, 2, "'", {"O'Brien Anna"}},
        {mir::DowolnaData, 2, "%", {"Nowak 100% Ewa"}},
        {mir::DowolnaData, 2, "_", {}},
        {mir::DowolnaData, 1, "nowak", {}},
    };
    for (const Przypadek& p : przypadki) {
        Filtr(p.dzien, p.zakres, p.nazwa);
        EXPECT_EQ(Tematy(), p.tematy) << "dzień " << p.dzien << ", zakres " << p.zakres << ", nazwa "
                                      << p.nazwa.toStdString();
    }
    // "Usuń filtr": today, unfinished, no name.
    okno->AdvGlowButton5->click();
    EXPECT_EQ(Tematy(), dzis);
    EXPECT_EQ(okno->AdvOfficeComboBoxNAZWA->currentText(), QString());
    // The date field is locked again, as the day is back to today.
    EXPECT_FALSE(okno->DateTimePickerDataRez->isEnabled());
}

TEST_F(RejestracjaLista, DzienUstawiaDateIPrzygotowanieJaZachowuje)
{
    okno->Przygotuj(1, false);
    // The first use of the window starts from today's date.
    EXPECT_EQ(okno->DateTimePickerDataRez->date(), kDzis);
    EXPECT_FALSE(okno->DateTimePickerDataRez->isEnabled());
    EXPECT_TRUE(okno->AdvGlowButtonWybierz->isHidden());
    // The order matters: after yesterday the date stands at 9 March, so OdDzisiaj passes only if
    // it really sets the date back to the 10th.
    const std::pair<int, QDate> dni[] = {{mir::NaJutro, kDzis.addDays(1)}, {mir::NaWczoraj, kDzis.addDays(-1)},
                                         {mir::OdDzisiaj, kDzis}};
    for (auto [dzien, data] : dni) {
        okno->AdvOfficeComboBoxRezerwacja->setCurrentIndex(dzien);
        EXPECT_EQ(okno->DateTimePickerDataRez->date(), data) << dzien;
        EXPECT_FALSE(okno->DateTimePickerDataRez->isEnabled());
    }
    okno->AdvOfficeComboBoxRezerwacja->setCurrentIndex(mir::WybranaData);
    EXPECT_TRUE(okno->DateTimePickerDataRez->isEnabled());
    okno->DateTimePickerDataRez->setDate(QDate(2026, 5, 1));
    // A later use keeps the date the user left.
    okno->Przygotuj(1, true);
    EXPECT_EQ(okno->DateTimePickerDataRez->date(), QDate(2026, 5, 1));
    // The mode is taken from each call of Przygotuj: the choose button hidden by the browsing call
    // above is back.
    EXPECT_FALSE(okno->AdvGlowButtonWybierz->isHidden());
}

TEST_F(RejestracjaLista, TekstyIKoloryKomorek)
{
    Rezerwacje();
    okno->Przygotuj(1, true);
    Filtr(mir::DowolnaData, 2, QString());
    // The checks below use row numbers, so the order is confirmed first: by start, "Stary" is row
    // 0, "Nocny" 1, "Wczorajszy" 2 and "Kowalski Jan" 3.
    ASSERT_EQ(Tematy().value(1), QStringLiteral("Nocny"));
    // Row 1 "Nocny" crosses midnight at station 2 with an unknown status 9; row 0 "Stary" is finished.
    EXPECT_EQ(Komorka(1, 5), QStringLiteral("23:30 - 60 min."));
    // The date is the start's, 1 June, although the reservation ends on the 2nd.
    EXPECT_EQ(Komorka(1, 4), QStringLiteral("01-06-2025"));
    EXPECT_EQ(Komorka(1, 8), QStringLiteral("Gabinet 2"));
    // A status without a name is shown as its number.
    EXPECT_EQ(Komorka(1, 7), QStringLiteral("9"));
    // The column comes first here and the row second, the reverse of Komorka; the column counts
    // from 1 and the row from 0 in both. The colour is the one the base fixture gave to own kind
    // 0.
    EXPECT_EQ(okno->DBAdvGridNabywcyGetCellColor(7, 1), KolorQt(0x00AA11));  // the first own kind's colour
    EXPECT_EQ(Komorka(0, 7), QStringLiteral("Zakończona"));
    EXPECT_EQ(okno->DBAdvGridNabywcyGetCellColor(7, 0), KolorQt(KolorStatusuRezerwacji(2)));
    // From 09:30 to 10:15 is 45 minutes.
    EXPECT_EQ(Komorka(3, 5), QStringLiteral("09:30 - 45 min."));
    // The current row is painted in the selection colour, other rows keep the grid's.
    okno->DBAdvGridNabywcy->setCurrentIndex(okno->DBAdvGridNabywcy->model()->index(3, 0));
    EXPECT_EQ(okno->DBAdvGridNabywcyGetCellColor(2, 3), QColor(0xFB, 0xE6, 0x94));
    // An invalid colour means that the window sets none and the grid paints the cell its usual
    // way.
    EXPECT_FALSE(okno->DBAdvGridNabywcyGetCellColor(2, 4).isValid());
}

// The id, the date, the time with the length and the status show whole, also for a long reservation and the
// longest status name.
TEST_F(RejestracjaLista, KolumnyTerminuMieszczaTekst)
{
    Rezerwacje();
    // 08:00 to 10:08 is 128 minutes, a length of three digits, and status 3 gives the long name
    // "Blokada - Notatka".
    Rezerwacja({1, "2026-10-28 08:00:00", "2026-10-28 10:08:00", "Długi", 3, 0});
    okno->Przygotuj(1, true);
    Filtr(mir::DowolnaData, 2, QString());
    // Makes sure the long row is listed; without it the width check would pass without having
    // measured the widest texts.
    ASSERT_TRUE(Tematy().contains(QStringLiteral("Długi")));
    EXPECT_EQ(listy_test::UcieteKomorki(okno->DBAdvGridNabywcy, {1, 4, 5, 7}), QStringList());
}

// Needs no database or window, since the functions take plain text and a list of own kinds.
TEST(TekstyListy, GodzinaIStatus)
{
    // The text holds the end and then the start, each as HHMM: "10150930" is 10:15 and 09:30, so
    // 45 minutes. An end earlier than the start falls on the next day: 00:30 less 23:30 is 30 -
    // 1410 = -1380, and with 1440 added 60. Equal times give 0, not a whole day. If the end is not
    // a number, the start is shown alone, and a text that is too short gives whatever part of the
    // start it has.
    const std::pair<const char*, const char*> godziny[] = {
        {"10150930", "09:30 - 45 min."}, {"00302330", "23:30 - 60 min."}, {"09300930", "09:30 - 0 min."},
        {"1x150930", "09:30"},           {"", ":"},                       {"101509", "09:"}};
    for (auto [datem, tekst] : godziny)
        EXPECT_EQ(mir::TekstGodzinyRezerwacji(QString::fromLatin1(datem)), QString::fromUtf8(tekst)) << datem;

    // Only the second own kind gets a name. Own kinds begin at status 5, so 6 reads "Kontrola",
    // while 5 and 7 fall back to "Własny #1" and "Własny #3". A status past the own kinds, such as
    // 12, stays a number.
    RezCustomsList wlasne;
    wlasne.Pozycja(1).nazwa = QStringLiteral("Kontrola");
    const std::pair<const char*, const char*> statusy[] = {
        {"", "Nowa"},       {"0", "Nowa"},          {"1", "Potwierdzona"}, {"2", "Zakończona"}, {"3", "Blokada - Notatka"},
        {"4", "Zapłacona"}, {"5", "Własny #1"},     {"6", "Kontrola"},     {"7", "Własny #3"},  {"12", "12"}};
    for (auto [status, nazwa] : statusy) {
        const QString n = mir::NazwaStatusuRezerwacji(QString::fromLatin1(status), wlasne);
        EXPECT_EQ(n, QString::fromUtf8(nazwa)) << status;
        // The colour's status read back from the text.
        const int s = QString::fromLatin1(status).toInt();
        // Names of statuses 0 to 7 lead back to the same number, and an empty status counts as 0.
        // A text that is no known name, such as "12", gives 5, the first own kind, which is why an
        // unknown status gets that kind's colour.
        EXPECT_EQ(mir::StatusZNazwy(n, wlasne), s <= 7 ? s : 5) << status;
    }
}

TEST_F(RejestracjaLista, SortowaniePoNaglowku)
{
    Rezerwacje();
    okno->Przygotuj(1, true);
    Filtr(mir::NaDzisiaj, 2, QString());
    QHeaderView* h = okno->DBAdvGridNabywcy->horizontalHeader();
    // The header counts its sections from 0, so section 4 is the fifth column, the time.
    h->sectionClicked(4);  // "Godzina"
    EXPECT_EQ(okno->Sortowanie, QStringLiteral(" order by STARTTIME asc"));
    h->sectionClicked(4);
    EXPECT_EQ(okno->Sortowanie, QStringLiteral(" order by STARTTIME desc"));
    // Latest start first: 12:00, 11:00, 09:30.
    EXPECT_EQ(Tematy(), (QStringList{"Nowak 100% Ewa", "O'Brien Anna", "Kowalski Jan"}));
    // The direction belongs to the column clicked last, so a new column starts ascending even
    // though the time was just sorted descending.
    h->sectionClicked(1);  // another column: ascending
    EXPECT_EQ(Tematy(), (QStringList{"Kowalski Jan", "Nowak 100% Ewa", "O'Brien Anna"}));
    // Only the grid's columns sort: nothing else reaches the query.
    EXPECT_EQ(mir::KlauzulaSortowaniaListy(0, false), QString());
    // Valid columns run from 1 to 8; 0 and 9, just outside on either side, give an empty clause.
    EXPECT_EQ(mir::KlauzulaSortowaniaListy(9, true), QString());
    // The grid shows the station's name in column 8, but the sort goes by its id.
    EXPECT_EQ(mir::KlauzulaSortowaniaListy(8, true), QStringLiteral(" order by ID_STANOWISKA desc"));
    // The grid does no sorting of its own; the order is the one in the query's clause.
    EXPECT_FALSE(okno->DBAdvGridNabywcyCanSort());
}

TEST_F(RejestracjaLista, WyborWiersza)
{
    const int pacjent = Osoba(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    // The spaces around the name are deliberate: the result has to come back without them.
    const int idrez = Rezerwacja({1, "2026-03-10 09:30:00", "2026-03-10 10:15:00", " Kowalski Jan ", 0, pacjent});
    // An internet booking with -100 in place of a patient id; the person is described by the
    // separate name, unit, phone and e-mail columns.
    const int internet = Rezerwacja({1, "2026-03-10 10:30:00", "2026-03-10 11:00:00", "Lis Ola", 0, -100, 1, " Ola ",
                                     "Lis", "Przychodnia", "600100200", "ola@example.com"});
    okno->Przygotuj(1, true);
    // No row was picked, so the choice falls on the first one, the 09:30 reservation.
    okno->AdvGlowButtonWybierzClick();
    EXPECT_EQ(okno->result(), TFormRejestracjaLista::mrYes);
    WynikListyRezerwacji w = okno->Wynik();
    EXPECT_EQ(w.IdPacjenta, pacjent);
    EXPECT_EQ(w.IdRezerwacji, idrez);
    EXPECT_EQ(w.Osoba, QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(w.Opis, QStringLiteral("Porada"));
    EXPECT_EQ(w.Cena, 100);

    okno->Przygotuj(1, true);
    // Przygotuj clears the choice made before; otherwise a caller could take the last patient for
    // a new one.
    EXPECT_EQ(okno->Wynik().IdPacjenta, -1);
    Wybierz(QStringLiteral("Lis Ola"));
    okno->Wybierz1->trigger();
    w = okno->Wynik();
    // The -100 is handed on unchanged, so the caller has to tell it apart from a real patient and
    // use the internet fields.
    EXPECT_EQ(w.IdPacjenta, -100);
    EXPECT_EQ(w.IdRezerwacji, internet);
    EXPECT_EQ((QStringList{w.ImieInternet, w.NazwiskoInternet, w.JednostkaKierujaca, w.TelefonInternet,
                           w.EmailInternet}),
              (QStringList{"Ola", "Lis", "Przychodnia", "600100200", "ola@example.com"}));

    // An empty list: "no", nothing chosen.
    okno->AdvOfficeComboBoxRezerwacja->setCurrentIndex(mir::NaJutro);
    // The day chosen before is kept by Przygotuj, so the list opens on tomorrow, where there are
    // no rows.
    okno->Przygotuj(1, true);
    okno->AdvGlowButtonWybierzClick();
    EXPECT_EQ(okno->result(), TFormRejestracjaLista::mrNo);
    EXPECT_EQ(okno->Wynik().IdPacjenta, -1);
}

TEST_F(RejestracjaLista, EnterWybieraWTrybieWyboruAEdytujeWPrzegladaniu)
{
    const int pacjent = Osoba(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    Rezerwacja({1, "2026-03-10 09:30:00", "2026-03-10 10:15:00", "Kowalski Jan", 0, pacjent});
    okno->Przygotuj(1, true);
    okno->show();
    okno->activateWindow();
    // Focus and key presses need an active window, so the test stops here if it does not become
    // one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno));
    okno->AdvOfficeComboBoxNAZWA->setFocus();
    QTest::keyClick(okno->AdvOfficeComboBoxNAZWA, Qt::Key_Down);  // the arrows take the focus to the grid
    EXPECT_TRUE(okno->DBAdvGridNabywcy->hasFocus());
    // In choose mode Enter does what the choose button does: it closes with mrYes and fills in the
    // patient.
    QTest::keyClick(okno->DBAdvGridNabywcy, Qt::Key_Return);
    EXPECT_EQ(okno->result(), TFormRejestracjaLista::mrYes);
    EXPECT_EQ(okno->Wynik().IdPacjenta, pacjent);

    okno->Przygotuj(1, false);
    okno->show();
    okno->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno));
    // The answer 2 cancels the editor, so this part checks that it opens and saves nothing.
    uslugi.edytoryRezerwacji.formRezerwacjaItem.wynikShowModal = 2;
    okno->DBAdvGridNabywcy->setFocus();
    QTest::keyClick(okno->DBAdvGridNabywcy, Qt::Key_Return);
    // Exactly one opening: the key press must not be handled twice, by the grid and again by the
    // window.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormRezerwacjaItem::ShowModal")).size(), 1);
    EXPECT_TRUE(okno->isVisible());
    okno->hide();
}

TEST_F(RejestracjaLista, EdycjaPrzezEdytor)
{
    const int pacjent = Osoba(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int idrez = Rezerwacja({1, "2026-03-10 09:30:00", "2026-03-10 10:15:00", "Kowalski Jan", 1, pacjent});
    const int internet = Rezerwacja({2, "2026-03-10 10:30:00", "2026-03-10 11:00:00", "Lis Ola", 0, -100, 1, "Ola",
                                     "Lis", "", "600100200", "ola@example.com"});
    okno->Przygotuj(1, false);
    Filtr(mir::NaDzisiaj, 2, QString());
    auto& ed = uslugi.edytoryRezerwacji.formRezerwacjaItem;
    // These values play the part of what the user types; the window reads them back after
    // ShowModal.
    ed.wynik.Osoba = QStringLiteral("Kowalski Jan Maria");
    ed.wynik.JednostkaKierujaca = QStringLiteral("POZ");
    ed.wynik.Opis = QStringLiteral("Kontrola");
    ed.wynik.IdPacjenta = pacjent;
    ed.wynik.Status = 4;
    ed.wynik.Cena = 150;
    ed.wynik.KolejnaWizyta = 1;
    ed.wynik.CzasTrwania = 30;
    okno->AdvGlowButton3->click();
    // The prefix keeps the editor's calls alone, in order: Ustaw, then Przygotuj with the row's
    // values, then ShowModal. The 45 is the length worked out from 09:30 to 10:15, and the empty
    // value after the name is the referring unit, not set yet.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormRezerwacjaItem::")),
              (QStringList{"TFormRezerwacjaItem::Ustaw(-1,1)",
                           QStringLiteral("TFormRezerwacjaItem::Przygotuj(%1,Kowalski Jan,,Porada,1,100,%2,45,"
                                          "2026-03-10T09:30:00Z,,,,,0)")
                               .arg(idrez)
                               .arg(pacjent),
                           "TFormRezerwacjaItem::ShowModal()"}));
    // KolejnaWizyta ends up in typ_rezerwacji and JednostkaKierujaca in REZ_I_MSC. The end is the
    // start plus the new length: 09:30 and 30 minutes give 10:00.
    EXPECT_EQ(S(QStringLiteral("select SUBJECT||'|'||REZ_I_MSC||'|'||NOTES||'|'||status||'|'||Cena||'|'||typ_rezerwacji"
                               "||'|'||ENDTIME from Schedules where IDREZ=?"),
                {idrez})
                  .toString(),
              QStringLiteral("Kowalski Jan Maria|POZ|Kontrola|4|150|1|2026-03-10 10:00:00"));
    EXPECT_TRUE(okno->Zmieniono());

    // The outside booking through the editor, which ties it to a patient; no new length keeps the end.
    uslugi.wywolania.clear();
    // `ed.wynik` still holds the patient id from the first edit, and that is what replaces the
    // -100 in this row.
    Wybierz(QStringLiteral("Lis Ola"));
    ed.wynik.Osoba = QStringLiteral("Lis Ola");
    ed.wynik.CzasTrwania = 0;
    okno->Edytuj1->trigger();
    // Item 1 is Przygotuj, as Ustaw comes before it. It gets the -100 and the internet name, phone
    // and e-mail just as they are stored.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormRezerwacjaItem::")).value(1),
              QStringLiteral("TFormRezerwacjaItem::Przygotuj(%1,Lis Ola,,Porada,0,100,-100,30,2026-03-10T10:30:00Z,"
                             "Ola,Lis,600100200,ola@example.com,0)")
                  .arg(internet));
    EXPECT_EQ(S(QStringLiteral("select ID_PACJENTA||'|'||ENDTIME from Schedules where IDREZ=?"), {internet}).toString(),
              QStringLiteral("%1|2026-03-10 11:00:00").arg(pacjent));
}

TEST_F(RejestracjaLista, EdycjaGrupowaINotatka)
{
    // The subject of a group reads taken / places (free): 3 of 10 taken leaves 7.
    const int grupa = Rezerwacja({2, "2026-03-10 09:00:00", "2026-03-10 10:00:00", "3 / 10   (7)", 1, -10});
    // IMG holds the number of places taken, so it has to agree with the 3 in the subject.
    E(QStringLiteral("update Schedules set IMG=3 where IDREZ=?"), {grupa});
    // Adds a new person to the group who takes `liczba` places.
    const auto uczestnik = [&](int liczba) {
        E(QStringLiteral("insert into rez_grupa (IDPAC_K, IDREZ_S, liczba, status, cena) values (?, ?, ?, 0, 0)"),
          {Osoba(QStringLiteral("Uczestnik"), QString::number(liczba)), grupa, liczba});
    };
    // Two participants with 1 and 2 places make 3, so the occupancy is a sum of places and not a
    // count of people.
    uczestnik(1);
    uczestnik(2);
    // A note is a row with status 3 and the patient id -1.
    Rezerwacja({1, "2026-03-10 12:00:00", "2026-03-10 12:15:00", "Notatka", 3, -1});
    okno->Przygotuj(1, false);
    Filtr(mir::NaDzisiaj, 2, QString());
    auto& ed = uslugi.edytoryRezerwacji.formRezerwacjaGrupowaItem;
    const QString przed = S(QStringLiteral("select SUBJECT||'|'||IMG from Schedules where IDREZ=?"), {grupa}).toString();

    // Cancelled with the places as they were: nothing changes.
    ed.wynikShowModal = 2;
    // The same number as stored, so closing the editor finds no difference in occupancy.
    ed.wynik.Zajete = 3;
    okno->Edytuj1Click();
    // The group editor is given the 10 places and the length of 60 minutes, and the station's id
    // in a call of its own before it is shown.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormRezerwacjaGrupowaItem::")),
              (QStringList{QStringLiteral("TFormRezerwacjaGrupowaItem::Przygotuj(%1,3 / 10   (7),Porada,1,100,10,60,"
                                          "2026-03-10T09:00:00Z)")
                               .arg(grupa),
                           "TFormRezerwacjaGrupowaItem::UstawIdStanowiska(2)", "TFormRezerwacjaGrupowaItem::ShowModal()"}));
    EXPECT_EQ(S(QStringLiteral("select SUBJECT||'|'||IMG from Schedules where IDREZ=?"), {grupa}).toString(), przed);
    EXPECT_FALSE(okno->Zmieniono());

    // Cancelled after a participant was added: the occupancy is written all the same.
    ed.przyShowModal = [&] { uczestnik(1); };
    // The extra participant brings the places from 3 to 4, and the editor's answer is still 2,
    // cancel.
    ed.wynik.Zajete = 4;
    ed.wynik.OpisUslugi = QStringLiteral("Joga");
    ed.wynik.StatusRezerwacji = 1;
    ed.wynik.CenaRezerwacji = 80;
    ed.wynik.CzasTrwania = 90;
    okno->Edytuj1Click();
    // Once the occupancy has changed, the whole result is written and not just the places: 10 - 4
    // leaves 6 free, and 09:00 plus 90 minutes ends at 10:30.
    EXPECT_EQ(S(QStringLiteral("select SUBJECT||'|'||IMG||'|'||NOTES||'|'||Cena||'|'||ENDTIME from Schedules where "
                               "IDREZ=?"),
                {grupa})
                  .toString(),
              QStringLiteral("4 / 10   (6)|4|Joga|80|2026-03-10 10:30:00"));
    EXPECT_TRUE(okno->Zmieniono());
    // The hook refers to locals of this test and would add another participant each time the
    // editor is shown.
    ed.przyShowModal = nullptr;

    // A note is not edited from the list.
    uslugi.wywolania.clear();
    Wybierz(QStringLiteral("Notatka"));
    okno->Edytuj1Click();
    // The command stops before it reaches an editor, so no call at all is recorded.
    EXPECT_TRUE(uslugi.wywolania.isEmpty());
}

TEST_F(RejestracjaLista, NieudanyZapisPokazujeBladICofa)
{
    const int pacjent = Osoba(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int idrez = Rezerwacja({1, "2026-03-10 09:30:00", "2026-03-10 10:15:00", "Kowalski Jan", 0, pacjent});
    okno->Przygotuj(1, false);
    auto& ed = uslugi.edytoryRezerwacji.formRezerwacjaItem;
    ed.wynik.Osoba = QString(51, QLatin1Char('x'));  // longer than SUBJECT holds
    ed.wynik.IdPacjenta = pacjent;
    okno->Edytuj1Click();
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    // Only the fixed beginning is compared; what follows "Błąd:" is the text of the error itself.
    EXPECT_TRUE(komunikaty.pokazane.first().startsWith(
        QStringLiteral("Wystąpił błąd w zapisie danych.\nSprawdź poprawności danych na formularzu i ponownie wykonaj "
                       "funkcję.\r\n\r\nBłąd:\r\n")));
    // The failed edit has to be cancelled as well as reported. If the query stayed in edit state,
    // the list would go on showing the rejected text as if it were saved.
    EXPECT_EQ(dm->ADOQueryRejestracjaMirovel.State(), mir::TDataSetState::Browse);
    EXPECT_EQ(Tematy(), QStringList{"Kowalski Jan"});
    // Read with a separate query, so the check covers the stored row and not just what the list
    // holds.
    EXPECT_EQ(S(QStringLiteral("select SUBJECT from Schedules where IDREZ=?"), {idrez}).toString(),
              QStringLiteral("Kowalski Jan"));
    // A rejected save must not tell the caller that something changed.
    EXPECT_FALSE(okno->Zmieniono());
}

TEST_F(RejestracjaLista, UsuwanieZUczestnikami)
{
    const int grupa = Rezerwacja({2, "2026-03-10 09:00:00", "2026-03-10 10:00:00", "2 / 10   (8)", 1, -10});
    // Patient 5 is linked here, so the refusal has to rest on the internet mark and not on a
    // missing patient.
    const int internet = Rezerwacja({1, "2026-03-10 10:30:00", "2026-03-10 11:00:00", "Lis Ola", 0, 5, 1});
    const int inna = Rezerwacja({1, "2026-03-10 12:00:00", "2026-03-10 12:30:00", "Inna", 0, 5});
    for (int i = 0; i < 2; ++i)
        E(QStringLiteral("insert into rez_grupa (IDREZ_S, IDPAC_K, liczba) values (?, 1, 1)"), {grupa});
    // A participant of another reservation with the same patient id 1, to show that the delete
    // goes by reservation and not by person.
    E(QStringLiteral("insert into rez_grupa (IDREZ_S, IDPAC_K, liczba) values (?, 1, 1)"), {inna});
    okno->Przygotuj(1, false);
    Filtr(mir::NaDzisiaj, 2, QString());
    const auto liczba = [this](const char* sql, int id) { return S(QString::fromLatin1(sql), {id}).toInt(); };

    // An internet reservation is never deleted here, even with its patient linked.
    Wybierz(QStringLiteral("Lis Ola"));
    okno->AdvGlowButton4->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{"Nie można usuwać rezerwacji internetowych!"});
    // The refusal comes before the question, so the user is not asked about something that cannot
    // be done.
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
    EXPECT_EQ(liczba("select count(*) from Schedules where IDREZ=?", internet), 1);

    // "No" deletes nothing.
    Wybierz(QStringLiteral("2 / 10   (8)"));
    // The row is picked once for all three attempts: after a "no" and after a refused delete the
    // group has to remain the current row.
    komunikaty.odpowiedzi = {false};
    okno->UsunTowarZListy();
    // The recorder joins the window title and the question with a "|".
    EXPECT_EQ(komunikaty.pytania.value(0), QStringLiteral("Lista osób z rejestracji|Czy chcesz usunąć wybraną rezerwację?"));
    EXPECT_EQ(liczba("select count(*) from rez_grupa where IDREZ_S=?", grupa), 2);

    // A refused delete keeps the participants and the list.
    E(QStringLiteral("create trigger blokada before delete on Schedules begin select raise(abort, 'zablokowane'); end"));
    komunikaty.odpowiedzi = {true};
    okno->UsunTowarZListy();
    EXPECT_TRUE(komunikaty.pokazane.last().startsWith(QStringLiteral("Wystąpił błąd w zapisie danych.")));
    EXPECT_TRUE(komunikaty.pokazane.last().contains(QStringLiteral("zablokowane")));
    // The participants and the reservation go together or not at all: when the trigger stops the
    // delete from Schedules, both participant rows must still be there.
    EXPECT_EQ(liczba("select count(*) from rez_grupa where IDREZ_S=?", grupa), 2);
    EXPECT_EQ(Tematy().size(), 3);
    EXPECT_FALSE(okno->Zmieniono());

    // With the trigger gone, the same command on the same row goes through.
    E(QStringLiteral("drop trigger blokada"));
    komunikaty.odpowiedzi = {true};
    okno->UsunTowarZListy();
    EXPECT_EQ(liczba("select count(*) from rez_grupa where IDREZ_S=?", grupa), 0);
    EXPECT_EQ(liczba("select count(*) from Schedules where IDREZ=?", grupa), 0);
    // The other reservation's participant stays.
    EXPECT_EQ(liczba("select count(*) from rez_grupa where IDREZ_S=?", inna), 1);
    EXPECT_EQ(Tematy(), (QStringList{"Lis Ola", "Inna"}));
    EXPECT_TRUE(okno->Zmieniono());
}

// Two stations on one file: B changes the reservation while A's editor, opened from the list, is open. What B
// changed and A did not survives A's save; the end is A's length from the start the row has then; a column both
// changed is not overwritten unseen: A is told, and the editor opens again with what A typed over the row as it
// is now, to save again or to cancel.
TEST_F(RejestracjaLista, ZapisPoZmianieNaInnymStanowisku)
{
    const int pacjent = Osoba(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    // A second data module with its own connection to the same file, so its changes reach A only
    // through the database.
    TMirDM b;  // station B
    QString blad;
    ASSERT_TRUE(b.ADOBazaMirovel.Open(plik, Klucz(), false, &blad)) << blad.toStdString();
    // Turns a statement with one `?` into a step for station B, with the reservation's id bound to
    // it.
    const auto sql = [](const char* polecenie) {
        return [polecenie](TMirDM& d, int id) { wspolne::Wykonaj(d.ADOBazaMirovel, QString::fromUtf8(polecenie), {id}); };
    };
    // Besides setting status 2, this call adds to the notes, which is where "Porada [Porada]" in
    // the first case comes from.
    const auto zakonczona = [](TMirDM& d, int id) { ZmienStatusRezerwacji(d, id, 2, QStringLiteral("Porada")); };
    // Moves the visit from 10:00 to 12:00 and keeps its 45 minutes, so A's new length of 30 has to
    // end at 12:30 and not at 10:30.
    const auto przeniesiona = sql("update Schedules set STARTTIME = '2026-03-10 12:00:00', ENDTIME = "
                                  "'2026-03-10 12:45:00' where IDREZ = ?");
    struct Przypadek {
        const char* opis;
        // Runs while A's editor is open, after the editor was given the old values.
        std::function<void(TMirDM&, int)> b;
        // Changes the editor's result in the one field A edits.
        std::function<void(WynikRezerwacjaItem&)> a;
        int ponownie;        // the answer of the editor opened again after A is told; 0: not opened again
        QString wiersz;      // STARTTIME|ENDTIME|status|NOTES|Cena|POTW_SMS|POTW_EMAIL after A's save
        QString komunikat;   // what A is told
    };
    // A column counts as A's change when the result differs from what the editor showed. In the
    // first case A returns status 1 and "Porada" as shown, so B's status 2 and longer notes stay
    // and just the price is written. When both change the price, 300 in the row meets A's 150, and
    // A has to decide.
    const Przypadek przypadki[] = {
        {"B finished the visit, A sets the price", zakonczona, [](WynikRezerwacjaItem& w) { w.Cena = 150; }, 0,
         "2026-03-10 10:00:00|2026-03-10 10:45:00|2|Porada [Porada]|150|0|0", {}},
        {"B moved it, A sets the length", przeniesiona, [](WynikRezerwacjaItem& w) { w.CzasTrwania = 30; }, 0,
         "2026-03-10 12:00:00|2026-03-10 12:30:00|1|Porada|100|0|0", {}},
        {"B moved it, A changes the notes", przeniesiona, [](WynikRezerwacjaItem& w) { w.Opis = QStringLiteral("Kontrola"); },
         0, "2026-03-10 12:00:00|2026-03-10 12:45:00|1|Kontrola|100|0|0", {}},
        {"B sent the reminders and marked it paid, A changes the notes",
         [](TMirDM& d, int id) {
             mir::ZapiszWynikPowiadomienia(d.ADOBazaMirovel, id, 1, 1);
             wspolne::Wykonaj(d.ADOBazaMirovel, QStringLiteral("update Schedules set status = 4 where IDREZ = ?"), {id});
         },
         [](WynikRezerwacjaItem& w) { w.Opis = QStringLiteral("Kontrola"); }, 0,
         "2026-03-10 10:00:00|2026-03-10 10:45:00|4|Kontrola|100|1|1", {}},
        {"both set the price, A cancels", sql("update Schedules set Cena = 300 where IDREZ = ?"),
         [](WynikRezerwacjaItem& w) { w.Cena = 150; }, 2, "2026-03-10 10:00:00|2026-03-10 10:45:00|1|Porada|300|0|0",
         QStringLiteral("pole „Cena” ma teraz wartość „300”")},
        {"both set the price and B finished it, A saves again",
         sql("update Schedules set Cena = 300, status = 2 where IDREZ = ?"), [](WynikRezerwacjaItem& w) { w.Cena = 150; },
         1, "2026-03-10 10:00:00|2026-03-10 10:45:00|2|Porada|150|0|0",
         QStringLiteral("pole „Cena” ma teraz wartość „300”")},
        {"B deleted it", sql("delete from Schedules where IDREZ = ?"), [](WynikRezerwacjaItem& w) { w.Cena = 150; }, 0,
         "", mir::kUsunietaPozycja},
    };
    auto& ed = uslugi.edytoryRezerwacji.formRezerwacjaItem;
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        // Leaves a single row in the table, so the queries below can do without a condition on the
        // id.
        E(QStringLiteral("delete from Schedules"));
        const int id = Rezerwacja({1, "2026-03-10 10:00:00", "2026-03-10 10:45:00", "Kowalski Jan", 1, pacjent});
        okno->Przygotuj(1, false);
        Filtr(mir::NaDzisiaj, 2, QString());
        komunikaty.pokazane.clear();
        uslugi.wywolania.clear();
        // The editor gives back the row as it showed it, with A's change.
        ed.wynik = WynikRezerwacjaItem();
        // These must equal the inserted row value for value. A field left at its default would
        // look like something A changed and be written over B's work.
        ed.wynik.Osoba = QStringLiteral("Kowalski Jan");
        ed.wynik.Opis = QStringLiteral("Porada");
        ed.wynik.IdPacjenta = pacjent;
        ed.wynik.Status = 1;
        ed.wynik.Cena = 100;
        ed.wynik.CzasTrwania = 45;
        c.a(ed.wynik);
        // Set anew for each case, because a case that opens the editor again leaves its second
        // answer here.
        ed.wynikShowModal = 1;
        int pokazano = 0;
        ed.przyShowModal = [&] {
            // The first time the editor is shown B makes its change, so A's save meets a row that
            // is no longer the one A saw.
            if (++pokazano == 1) {
                c.b(b, id);
            } else {
                // Opened again, the editor shows the status as it is now, which A leaves.
                ed.wynik.Status = S(QStringLiteral("select status from Schedules")).toInt();
                // The answer to the second showing: 1 saves A's price over the new row, 2 leaves
                // the row as B made it.
                ed.wynikShowModal = c.ponownie;
            }
        };
        okno->Edytuj1Click();
        // The hook holds references to this pass's variables, which end with it.
        ed.przyShowModal = nullptr;
        // The two confirmation columns may be null, and a null would turn the whole joined text
        // into null, hence coalesce. After B's delete there is no row, and the result is an empty
        // text.
        EXPECT_EQ(S(QStringLiteral("select STARTTIME||'|'||ENDTIME||'|'||status||'|'||NOTES||'|'||Cena||'|'||"
                                   "coalesce(POTW_SMS,0)||'|'||coalesce(POTW_EMAIL,0) from Schedules"))
                      .toString(),
                  c.wiersz);
        // The editor comes back only after a clash over the same column, not when the two changed
        // different ones or the row is gone.
        EXPECT_EQ(pokazano, c.ponownie ? 2 : 1);
        if (c.komunikat.isEmpty()) {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(u'|').toStdString();
        } else {
            // A is told once per clash; saving again after the message brings no second one.
            EXPECT_EQ(komunikaty.pokazane.size(), 1);
            EXPECT_TRUE(komunikaty.pokazane.value(0).contains(c.komunikat)) << komunikaty.pokazane.value(0).toStdString();
        }
        // Opened again: A's price as typed, B's status as it is now.
        if (c.ponownie)
            EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormRezerwacjaItem::Przygotuj")).value(1),
                      QStringLiteral("TFormRezerwacjaItem::Przygotuj(%1,Kowalski Jan,,Porada,%2,150,%3,45,"
                                     "2026-03-10T10:00:00Z,,,,,0)")
                          .arg(id)
                          .arg(c.ponownie == 1 ? 2 : 1)
                          .arg(pacjent));
        // Expected after each case, also where A cancels or the row was deleted and A itself wrote
        // nothing.
        EXPECT_TRUE(okno->Zmieniono());
    }
}

}  // namespace
