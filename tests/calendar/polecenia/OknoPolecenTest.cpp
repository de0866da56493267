// The calendar window's commands over a fixture database, with recording stand-ins for the editors and the
// other windows: new reservations, notes and group reservations, editing after a lost connection, deleting,
// dragging, the clipboard of one reservation, the menus and closing. What is stored is read back with the
// sqlcipher tool.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "../kalendarz/StanowiskaTestowe.h"
#include "calendar/PoleceniaKalendarza.h"
#include "calendar/UkladKalendarza.h"
#include "calendar/ZapisRezerwacji.h"
#include "calendar/ui/Planer.h"
#include "calendar/ui/TFormRejestracjaKalendarz.h"
#include "calendar/ui/TFormUstawieniaWydruku.h"
#include "common/BazaZSzablonu.h"
#include "common/FakeUslugi.h"
#include "common/SqlcipherCli.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/DataCzas.h"
#include "data/db/MirovelBazaModule.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"

using namespace kalendarz_test;
using mir::PlanerElement;

namespace {

// Opens this fixture's database copy from three sides: the program's connection, the sqlcipher
// tool in Cli and the second station's connection in the last test. They have to agree on it, or
// the file can't be read.
const QByteArray kKlucz = QByteArrayLiteral("klucz-okna-polecen");
// Both the fixture rows and the window's clock use this day, so a row made with Czas falls on the
// day the calendar shows.
const QDate kDzis(2026, 3, 11);  // a Wednesday

// Gives a test its own database file, its own window and freshly set globals (MirDM, Ust,
// FolderDanych, ListaStanowisk). googletest builds a new fixture object per test, so the counters
// and the recorded messages also start empty.
class Polecenia : public ::testing::Test {
protected:
    // The database is opened and the globals are set before the window is built, and the window's
    // hooks are set before a test shows it. A failed ASSERT here leaves SetUp early and googletest
    // skips the test body, but TearDown still runs, possibly with no window.
    void SetUp() override
    {
        ASSERT_TRUE(m_katalog.isValid());
        QString blad;
        const QString wzor = wspolne::WzorzecBazy(kKlucz, &blad);
        ASSERT_FALSE(wzor.isEmpty()) << blad.toStdString();
        // The tests write, delete and even create triggers, so they work on a copy in the
        // temporary directory and leave the template as it was.
        ASSERT_TRUE(QFile::copy(wzor, Plik()));
        ASSERT_TRUE(dm.ADOBazaMirovel.Open(Plik(), kKlucz, false, &blad)) << blad.toStdString();
        // A plain pointer to a fixture member: it is valid only as long as this fixture, which is
        // why TearDown sets it back to null.
        MirDM = &dm;
        FolderDanych = m_katalog.path() + QLatin1Char('/');
        // Starts from default settings so that nothing set by another test leaks in, then fixes
        // the ones the layout and the expected texts depend on. One day per station keeps a
        // station to a single column for today.
        Ust = Ustawienia();
        Ust.RezerwacjaLiczbaDni = 1;
        Ust.GrupowanieStanowisk = false;
        Ust.gPrzestawLiczbeDni = false;
        Ust.NazwaUslugiDom = QStringLiteral("Wizyta");
        // The last number before the working week is the count of places. A double click on a
        // station with one place opens the plain editor, and on the third one, with 8, the group
        // editor.
        stanowiska = {Stanowisko(1, QStringLiteral("Gabinet 1"), QStringLiteral("Lek"), 15, 1, TydzienPracy()),
                      Stanowisko(2, QStringLiteral("Gabinet 2"), QStringLiteral("Lek"), 15, 1, TydzienPracy()),
                      Stanowisko(3, QStringLiteral("Joga"), QStringLiteral("Rehab"), 15, 8, TydzienPracy())};
        okno = std::make_unique<TFormRejestracjaKalendarz>();
        // A fixed clock, so the day shown does not depend on when the tests are run.
        okno->Teraz = [] { return QDateTime(kDzis, QTime(10, 7), Qt::UTC); };
        // Replaces the loading of stations with the fixture's own list. It is read when called, so
        // a test may add a station to stanowiska before showing the window, as the column width
        // test does.
        okno->PrzeladujStanowiska = [this] {
            ListaStanowisk.Wyczysc();
            for (const MirStanowisko& st : stanowiska)
                ListaStanowisk.Dodaj(st);
        };
        // Reconnecting is only counted here; the connection itself stays open. A test imitates a
        // lost connection by closing the window's query.
        okno->PolaczZBaza = [this] { ++polaczenia; };
        okno->Komunikaty = &k;
        okno->resize(1000, 700);
    }
    // The window goes first, while the station list and MirDM it works with are still set. MirDM
    // is cleared here because dm is destroyed right after, together with the fixture.
    void TearDown() override
    {
        okno.reset();
        ListaStanowisk.Wyczysc();
        MirDM = nullptr;
        Ust = Ustawienia();
    }
    QString Plik() const { return m_katalog.filePath(QStringLiteral("mirovel.db")); }
    // A time on kDzis, in the same form for the inserted rows and for the comparisons with the
    // planner items: Czas(9, 30) is 2026-03-11 09:30:00.
    static QDateTime Czas(int godz, int min = 0, int sek = 0)
    {
        return mir::DataCzasScienny(kDzis, QTime(godz, min, sek));
    }
    // Writes a row straight to the table, past the window, so an already open calendar shows it
    // only after a reload. Returns the new row's IDREZ, which the tests use for participants and
    // compare with the copied reservation. The subject is "Pacjent " and the key, the status is 1,
    // and rezI = 1 makes it an outside reservation, which the window refuses to change.
    int Rezerwacja(const QString& klucz, int st, const QDateTime& od, const QDateTime& doCzasu, int pacjent = 5,
                   int rezI = 0)
    {
        return wspolne::WstawWiersz(
            dm.ADOBazaMirovel,
            QStringLiteral("INSERT INTO Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, "
                           "NOTES, status, REZ_I) VALUES (?,?,?,?,?,?,'USG\r\n',1,?)"),
            {klucz, st, pacjent, mir::DataCzasNaIso(od), mir::DataCzasNaIso(doCzasu), QStringLiteral("Pacjent ") + klucz,
             rezI});
    }
    // Passes the station before showing the window, since showing is what loads the calendar for
    // it. A failing ASSERT in a helper returns only from the helper, so the calling test would
    // still go on.
    void Aktywuj(int idStanowiska)
    {
        UstawieniaFormRejestracjaKalendarz u;
        u.IdStanowiska = idStanowiska;
        okno->Ustaw(u);
        okno->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    }
    /// Every active station side by side for today.
    void WidokWszystkich()
    {
        Aktywuj(1);
        // The first row of the station list stands for all stations together, not for one of them;
        // the check below makes sure that the window really switched to that view.
        okno->ListViewStanowiska->setCurrentRow(0);
        ASSERT_TRUE(okno->WidokGrupy);
    }
    // The column of a station for today. It is asked from the current layout, so it is valid only
    // once the window has loaded, and it has to be asked again after the view or the number of
    // days changes.
    int Pozycja(int idStanowiska) const { return okno->Uklad().Pozycja(idStanowiska, mir::NumerDnia(kDzis)); }
    // Rows are counted from midnight, Skala minutes in each. With a Skala of 15, 12:30 gives (12 *
    // 60 + 30) / 15 = 50; a time inside a row rounds down to that row.
    int Wiersz(int godz, int min = 0) const { return (godz * 60 + min) / okno->Uklad().Skala; }
    // Selects exactly one cell, the first and the last row being the same. The commands for a note
    // and for pasting take their station and time from this selection.
    void ZaznaczKomorke(int pozycja, int godz, int min = 0)
    {
        okno->Planner1->UstawZaznaczenie(pozycja, Wiersz(godz, min), Wiersz(godz, min));
    }
    // Finds an item by its KEYFIELD, or gives null when the planner does not show such a row;
    // tests use the null to prove that something is absent. A reload may replace the items, so
    // fetch the pointer again after a command instead of keeping the old one.
    PlanerElement* Element(const QString& klucz) const
    {
        for (int i = 0; i < okno->Planner1->LiczbaElementow(); ++i)
            if (okno->Planner1->Element(i)->DBKey == klucz)
                return okno->Planner1->Element(i);
        return nullptr;
    }
    // Reads the file with a separate program, so a result proves that the data was really stored
    // under the key and not merely held by the program's own connection. Columns are joined with
    // "|" and rows with a line break; no rows give an empty text. The output is trimmed, so a
    // value ending in CR LF has to be read through hex().
    QString Cli(const QByteArray& sql)
    {
        const wspolne::WynikProgramu w =
            wspolne::SqlcipherZKluczem(Plik(), kKlucz, wspolne::ZaladujRozszerzenie() + sql);
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        return QString::fromUtf8(w.wyjscie.trimmed());
    }
    // Counts over the program's own connection, unlike Cli, which makes it handy from inside an
    // open editor.
    int Wierszy() { return wspolne::Wartosc(dm.ADOBazaMirovel, QStringLiteral("select count(*) from Schedules")).toInt(); }
    QPoint Srodek(const PlanerElement* e) { return okno->Planner1->ProstokatElementu(e).center(); }
    // The centre of a cell in the coordinates of the planner's viewport, the widget that Mysz
    // sends its events to.
    QPoint SrodekKomorki(int pozycja, int wiersz)
    {
        const mir::PlanerGeometria& g = okno->Planner1->Geometria();
        return {g.LewaPozycji(pozycja) + g.SzerokoscPozycji(pozycja) / 2, g.GoraWiersza(wiersz) + g.WysokoscWiersza() / 2};
    }
    // Delivers the event directly and returns only after it has been handled, so the checks may
    // follow at once. przycisk is the button that caused the event, przyciski the buttons held
    // after it: a move has no causing button, and a release has none held.
    void Mysz(QEvent::Type typ, const QPoint& p, Qt::MouseButton przycisk, Qt::MouseButtons przyciski)
    {
        QWidget* v = okno->Planner1->viewport();
        QMouseEvent ev(typ, p, v->mapToGlobal(p), przycisk, przyciski, Qt::NoModifier);
        QApplication::sendEvent(v, &ev);
    }
    // A left button drag with a stop halfway, so the planner sees the mouse travel with the button
    // held before it reaches the target, as with a real drag.
    void Przeciagnij(const QPoint& z, const QPoint& na)
    {
        Mysz(QEvent::MouseButtonPress, z, Qt::LeftButton, Qt::LeftButton);
        Mysz(QEvent::MouseMove, (z + na) / 2, Qt::NoButton, Qt::LeftButton);
        Mysz(QEvent::MouseMove, na, Qt::NoButton, Qt::LeftButton);
        Mysz(QEvent::MouseButtonRelease, na, Qt::LeftButton, Qt::NoButton);
    }
    // The order Qt uses for a real double click: the second press arrives as MouseButtonDblClick
    // in place of another MouseButtonPress.
    void DwuklikKomorki(int pozycja, int wiersz)
    {
        const QPoint p = SrodekKomorki(pozycja, wiersz);
        Mysz(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Mysz(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        Mysz(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        Mysz(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }

    // Members are destroyed in reverse order, so being first keeps the directory until the
    // database in it has been closed by dm.
    QTemporaryDir m_katalog;
    TMirDM dm;
    QList<MirStanowisko> stanowiska;
    FakeUslugi uslugi;
    // Keeps a raw pointer to k and hooks that capture the fixture, so it must not outlive them;
    // TearDown destroys it before any member goes.
    std::unique_ptr<TFormRejestracjaKalendarz> okno;
    wspolne::ZapisKomunikatow k;
    // How many times the window asked to be connected again.
    int polaczenia = 0;
};

TEST_F(Polecenia, DoubleClickOnAOnePlaceStationWritesOnlyWhatTheEditorSaves)
{
    struct Przypadek {
        const char* opis;
        // What the editor's ShowModal returns: 1 is saved, 2 is cancelled.
        int wynik;
        // The expected table content as Cli prints it, empty when nothing may be stored.
        QString wiersze;
    };
    const Przypadek przypadki[] = {
        {"cancelled", 2, QString()},
        {"saved with a person", 1, QStringLiteral("2|7|Kowalski Jan|2026-03-11 09:00:00|2026-03-11 09:30:00|0")},
    };
    WidokWszystkich();
    for (const Przypadek& c : przypadki) {
        wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("delete from Schedules"));
        // The rows were deleted past the window, so it has to reload; an item left in the planner
        // would take the double click meant for an empty cell.
        okno->Odswiez();
        fake::FormRezerwacjaItem& ed = uslugi.edytoryRezerwacji.formRezerwacjaItem;
        ed.wynikShowModal = c.wynik;
        ed.wynik = WynikRezerwacjaItem();
        ed.wynik.IdPacjenta = 7;
        ed.wynik.Osoba = QStringLiteral("Kowalski Jan");
        ed.wynik.Opis = QStringLiteral("Wizyta");
        // Differs from the 15 minutes the editor is prepared with, so the end at 09:30 shows that
        // the length comes from what the editor returned.
        ed.wynik.CzasTrwania = 30;
        int wierszePodczasEdycji = -1;
        // Looks into the table while the editor is open. The row may appear only after saving, or
        // another station would see a reservation that can still be cancelled.
        ed.przyShowModal = [&] { wierszePodczasEdycji = Wierszy(); };
        uslugi.wywolania.clear();
        DwuklikKomorki(Pozycja(2), Wiersz(9));
        EXPECT_EQ(wierszePodczasEdycji, 0) << c.opis;  // no phantom row for other stations
        // The calls are compared as a whole and in order: new reservation (-1) at station 2, then
        // the prepared values with the time of the clicked cell, and only then the window.
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormRezerwacjaItem::")),
                  (QStringList{QStringLiteral("TFormRezerwacjaItem::Ustaw(-1,2)"),
                               QStringLiteral("TFormRezerwacjaItem::Przygotuj(0,,,Wizyta,0,0,-1,15,2026-03-11T09:00:00,,,,,0)"),
                               QStringLiteral("TFormRezerwacjaItem::ShowModal()")}))
            << c.opis;
        EXPECT_EQ(Cli("select ID_STANOWISKA, ID_PACJENTA, SUBJECT, STARTTIME, ENDTIME, status from Schedules;"),
                  c.wiersze)
            << c.opis;
        EXPECT_EQ(okno->Planner1->LiczbaElementow(), c.wiersze.isEmpty() ? 0 : 1) << c.opis;
        EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(Polecenia, EnterOnCellsOpensTheEditorOtherKeysDoNot)
{
    WidokWszystkich();
    // Cancelled on purpose, as only the opening matters here.
    uslugi.edytoryRezerwacji.formRezerwacjaItem.wynikShowModal = 2;
    ZaznaczKomorke(Pozycja(1), 11);
    okno->Planner1->setFocus();
    // The letter goes first: were it to open the editor too, the check right after it would fail,
    // and the single opening counted at the end can come only from Enter.
    QTest::keyClick(okno->Planner1, Qt::Key_A);
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormRezerwacjaItem::ShowModal")).isEmpty());
    QTest::keyClick(okno->Planner1, Qt::Key_Return);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormRezerwacjaItem::ShowModal")).size(), 1);
}

TEST_F(Polecenia, ANoteIsStatusThreeWithItsTextAsCaptionCutToTheColumn)
{
    // 70 characters, more than the 50 that SUBJECT takes.
    const QString dluga = QStringLiteral("Oddzwonić do laboratorium w sprawie wyników, zapytać o termin odbioru.");
    ASSERT_EQ(dluga.size(), 70);
    struct Przypadek {
        QString tekst;
        // Given in hex because Cli trims the line break at the end. "Urlop" with CR LF is 7
        // characters and is kept whole. The long note is cut to 50 characters, so its CR LF falls
        // off; the cut counts characters and not bytes, and the two Polish letters within it make
        // it 52 bytes in UTF-8.
        QString hexTematu;  // SUBJECT as the tool reads it
    };
    const Przypadek przypadki[] = {
        {QStringLiteral("Urlop"), QStringLiteral("55726C6F700D0A")},
        {dluga, QString::fromLatin1(dluga.left(50).toUtf8().toHex().toUpper())},
    };
    WidokWszystkich();
    for (const Przypadek& c : przypadki) {
        wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("delete from Schedules"));
        okno->Odswiez();
        fake::FormRezerwacjaItem& ed = uslugi.edytoryRezerwacji.formRezerwacjaItem;
        ed.wynikShowModal = 1;
        ed.wynik = WynikRezerwacjaItem();
        ed.wynik.IdPacjenta = -1;
        ed.wynik.Opis = c.tekst;
        ed.wynik.Status = 3;
        uslugi.wywolania.clear();
        // The note command has no clicked point to go by, so the cell has to be selected first.
        ZaznaczKomorke(Pozycja(1), 14);
        okno->Wstawnotatk1->trigger();
        const QStringList przygotowania = uslugi.Wywolania(QStringLiteral("TFormRezerwacjaItem::Przygotuj"));
        ASSERT_EQ(przygotowania.size(), 1);
        // Recorded arguments are split at the commas, counting from 0. The fifth one already says
        // 3 when the editor is prepared, so the note is chosen by the command and not by the user
        // in the editor.
        EXPECT_EQ(przygotowania.first().section(QLatin1Char(','), 4, 4), QStringLiteral("3"));  // the status
        EXPECT_EQ(Cli("select status, ID_PACJENTA, hex(SUBJECT) from Schedules;"),
                  QStringLiteral("3|-1|") + c.hexTematu);
        // The full text survives in NOTES with its line break, even when the caption in SUBJECT
        // was cut.
        EXPECT_EQ(wspolne::Wartosc(dm.ADOBazaMirovel, QStringLiteral("select NOTES from Schedules")).toString(),
                  c.tekst + QStringLiteral("\r\n"));
        EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(QLatin1Char('|')).toStdString();
    }
}

// Participants are stored in rez_grupa against the reservation's IDREZ, so here the row has to
// exist before the editor opens, unlike with a plain reservation. Afterwards the window keeps or
// removes it depending on whether anyone was added.
TEST_F(Polecenia, AGroupReservationStaysOnlyWithParticipants)
{
    WidokWszystkich();
    fake::FormRezerwacjaGrupowaItem& ed = uslugi.edytoryRezerwacji.formRezerwacjaGrupowaItem;
    ed.wynikShowModal = 2;
    ed.wynik = WynikRezerwacjaGrupowaItem();
    ed.wynik.Temat = QStringLiteral("Max - 8");
    DwuklikKomorki(Pozycja(3), Wiersz(10));
    const QStringList p = uslugi.Wywolania(QStringLiteral("TFormRezerwacjaGrupowaItem::"));
    ASSERT_EQ(p.size(), 3);
    // The caption and the place count both carry the station's 8 places, followed by its 15
    // minutes.
    EXPECT_TRUE(p.at(0).contains(QStringLiteral(",Max - 8,Wizyta,0,0,8,15,"))) << p.at(0).toStdString();
    EXPECT_EQ(p.at(1), QStringLiteral("TFormRezerwacjaGrupowaItem::UstawIdStanowiska(3)"));
    EXPECT_EQ(Wierszy(), 0);  // cancelled without participants: no "Max" row is left
    EXPECT_EQ(okno->Planner1->LiczbaElementow(), 0);

    // Two participants of one place each, then "Zamknij".
    ed.przyShowModal = [this, &p] {
        // Finding the IDREZ here depends on the row being in the table already while the editor is
        // open.
        const int id = wspolne::Wartosc(dm.ADOBazaMirovel, QStringLiteral("select IDREZ from Schedules")).toInt();
        for (int pacjent : {11, 12})
            wspolne::Wykonaj(dm.ADOBazaMirovel,
                             QStringLiteral("INSERT INTO rez_grupa (IDREZ_S, IDPAC_K, liczba) VALUES (?,?,1)"),
                             {id, pacjent});
    };
    // The editor's result stays 2, as in the cancelled case above, so it is the participants and
    // not the result that keep this row.
    ed.wynik.Zajete = 2;
    DwuklikKomorki(Pozycja(3), Wiersz(12));
    ASSERT_EQ(okno->Planner1->LiczbaElementow(), 1);
    const PlanerElement* e = okno->Planner1->Element(0);
    // Two of 8 places are taken, which leaves 6 in the brackets and makes the progress bar 2 * 100
    // / 8 = 25 percent.
    EXPECT_EQ(e->CaptionText, QStringLiteral("2 / 8   (6)"));
    EXPECT_EQ(e->Hint, e->CaptionText);
    EXPECT_EQ(e->Completion, 25);
    EXPECT_EQ(e->CompletionDisplay, PlanerElement::Postep::Poziomy);
    EXPECT_EQ(Cli("select IMG, ID_STANOWISKA, (select count(*) from rez_grupa where IDREZ_S = IDREZ) from Schedules;"),
              QStringLiteral("2|3|2"));
}

TEST_F(Polecenia, ALostConnectionAfterTheEditorStillWritesItsValues)
{
    Rezerwacja(QStringLiteral("a"), 1, Czas(9), Czas(9, 30));
    Aktywuj(1);
    PlanerElement* e = Element(QStringLiteral("a"));
    ASSERT_TRUE(e);
    fake::FormRezerwacjaItem& ed = uslugi.edytoryRezerwacji.formRezerwacjaItem;
    ed.wynik = WynikRezerwacjaItem();
    ed.wynik.IdPacjenta = 8;
    ed.wynik.Osoba = QStringLiteral("Nowak Anna");
    ed.wynik.Opis = QStringLiteral("Kontrola");
    ed.wynik.Status = 2;
    // Closes the window's query while the editor is open, so the window finds it inactive when it
    // comes to write the values.
    ed.przyShowModal = [this] { okno->ADOQueryZadania.Close(); };
    okno->DBPlannerOldItemDblClick(e);
    // One reconnection and no message: the values from the editor are written after reconnecting
    // and the user doesn't have to type them again.
    EXPECT_EQ(polaczenia, 1);
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Cli("select ID_PACJENTA, SUBJECT, hex(NOTES), status from Schedules;"),
              QStringLiteral("8|Nowak Anna|4B6F6E74726F6C610D0A|2"));
    // The query has to be open again afterwards, or the next command would meet the same lost
    // connection.
    EXPECT_TRUE(okno->ADOQueryZadania.Active());
    ASSERT_TRUE(Element(QStringLiteral("a")));
    EXPECT_EQ(Element(QStringLiteral("a"))->CaptionText, QStringLiteral("Nowak Anna"));

    // When the second write fails too, the message stays and the planner shows what is stored.
    wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("CREATE TRIGGER blokada BEFORE UPDATE ON Schedules BEGIN "
                                                        "SELECT RAISE(ABORT, 'zablokowane'); END"));
    // The trigger aborts any UPDATE of Schedules, so the write fails even after reconnecting. The
    // query is closed again as well, since przyShowModal is still set.
    ed.wynik.Osoba = QStringLiteral("Zieliński Piotr");
    okno->DBPlannerOldItemDblClick(Element(QStringLiteral("a")));
    EXPECT_EQ(polaczenia, 2);
    EXPECT_EQ(k.pokazane, (QStringList{mir::kBladModyfikacji, mir::kRozlaczenie}));
    ASSERT_TRUE(Element(QStringLiteral("a")));
    // The name typed last must not stay on the screen: after the failure the item shows the stored
    // name.
    EXPECT_EQ(Element(QStringLiteral("a"))->CaptionText, QStringLiteral("Nowak Anna"));
}

TEST_F(Polecenia, DeleteAsksRefusesOutsideReservationsAndTakesTheParticipants)
{
    const int a = Rezerwacja(QStringLiteral("a"), 1, Czas(9), Czas(9, 30));
    Rezerwacja(QStringLiteral("obca"), 1, Czas(11), Czas(11, 30), -100, 1);
    wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("INSERT INTO rez_grupa (IDREZ_S, IDPAC_K, liczba) VALUES (?,4,1)"),
                     {a});
    Aktywuj(1);
    // An outside reservation is refused before any question is put, hence the empty list of
    // questions.
    okno->DBPlanner1ItemDelete(Element(QStringLiteral("obca")));
    EXPECT_EQ(k.pokazane, QStringList{mir::kNieUsuwajInternetowych});
    EXPECT_TRUE(k.pytania.isEmpty());
    EXPECT_TRUE(Element(QStringLiteral("obca")));

    okno->Planner1->ZaznaczElement(Element(QStringLiteral("a")));
    okno->Kopiuj1->trigger();
    // Remembering the reservation first lets the test follow what deleting does to the clipboard.
    ASSERT_EQ(okno->IdKopiowanejRezerwacji, a);
    k.odpowiedzi = {false};
    okno->Usun1->trigger();
    // Questions are recorded as title, "|" and text; this one has no title.
    EXPECT_EQ(k.pytania, QStringList{QStringLiteral("|") + mir::kPytanieUsun});
    EXPECT_TRUE(Element(QStringLiteral("a")));
    // Answering no leaves the clipboard alone as well as the item.
    EXPECT_EQ(okno->IdKopiowanejRezerwacji, a);

    k.odpowiedzi = {true};
    okno->Usun1->trigger();
    EXPECT_FALSE(Element(QStringLiteral("a")));
    // Deleting the remembered reservation empties the clipboard, so a later paste can't refer to a
    // row that is gone.
    EXPECT_EQ(okno->IdKopiowanejRezerwacji, -1);
    EXPECT_FALSE(okno->WTrakcieUsuwania);
    // The participant row goes together with its reservation, while the other reservation stays.
    EXPECT_EQ(Cli("select KEYFIELD from Schedules; select count(*) from rez_grupa;"), QStringLiteral("obca\n0"));

    // Nothing selected.
    k.pokazane.clear();
    okno->Planner1->ZaznaczElement(nullptr);
    okno->Usun1->trigger();
    EXPECT_EQ(k.pokazane, QStringList{mir::kZaznaczJedna});
}

// The trigger refuses the deletion of the reservation itself. Its participants must then stay too,
// whatever order the window deletes in, or a reservation would be left without its people.
TEST_F(Polecenia, AFailedDeleteKeepsTheItemAndTheRows)
{
    const int a = Rezerwacja(QStringLiteral("a"), 1, Czas(9), Czas(9, 30));
    wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("INSERT INTO rez_grupa (IDREZ_S, IDPAC_K, liczba) VALUES (?,4,1)"),
                     {a});
    wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("CREATE TRIGGER blokada BEFORE DELETE ON Schedules BEGIN "
                                                        "SELECT RAISE(ABORT, 'zablokowane'); END"));
    Aktywuj(1);
    k.odpowiedz = true;
    okno->DBPlanner1ItemDelete(Element(QStringLiteral("a")));
    EXPECT_EQ(k.pokazane, QStringList{mir::kNieMoznaUsunac});
    EXPECT_TRUE(Element(QStringLiteral("a")));
    // The flag has to be cleared on the failing path too, not only after a successful deletion.
    EXPECT_FALSE(okno->WTrakcieUsuwania);
    EXPECT_EQ(Cli("select count(*) from Schedules; select count(*) from rez_grupa;"), QStringLiteral("1\n1"));
}

TEST_F(Polecenia, DraggingAsksAndStoresOrPutsBack)
{
    struct Przypadek {
        const char* opis;
        const char* klucz;
        int rezI;
        bool odpowiedz;
        QStringList pokazane;
        QString zapis;
        // True when the item must end up back at station 1 at 09:00.
        bool naMiejscu;
    };
    // The outside case is set to answer yes, which shows that the refusal does not depend on an
    // answer. A move keeps the length: 09:00 to 09:30 becomes 11:00 to 11:30.
    const Przypadek przypadki[] = {
        {"outside", "obca", 1, true, {mir::kNieZmieniajInternetowych},
         QStringLiteral("1|2026-03-11 09:00:00|2026-03-11 09:30:00"), true},
        {"answered no", "nie", 0, false, {}, QStringLiteral("1|2026-03-11 09:00:00|2026-03-11 09:30:00"), true},
        {"answered yes", "tak", 0, true, {}, QStringLiteral("2|2026-03-11 11:00:00|2026-03-11 11:30:00"), false},
    };
    for (const Przypadek& c : przypadki) {
        wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("delete from Schedules"));
        Rezerwacja(QString::fromLatin1(c.klucz), 1, Czas(9), Czas(9, 30), 5, c.rezI);
        // The window is shown on the first pass only; later passes reuse it and just reload.
        if (!okno->isVisible())
            WidokWszystkich();
        okno->Odswiez();
        k.pokazane.clear();
        k.pytania.clear();
        k.odpowiedzi = {c.odpowiedz};
        PlanerElement* e = Element(QString::fromLatin1(c.klucz));
        ASSERT_TRUE(e) << c.opis;
        const QPoint z = Srodek(e);
        // The item is held at its centre, which for half an hour is not the centre of its first
        // cell. Adding the same offset to the target cell makes the item's start, and not its
        // middle, land at 11:00.
        const QPoint na = SrodekKomorki(Pozycja(2), Wiersz(11)) + (z - SrodekKomorki(Pozycja(1), Wiersz(9)));
        Przeciagnij(z, na);
        // Storing or putting back may rebuild the items, so the old pointer is not used after the
        // drag.
        e = Element(QString::fromLatin1(c.klucz));
        ASSERT_TRUE(e) << c.opis;
        EXPECT_EQ(k.pokazane, c.pokazane) << c.opis;
        EXPECT_EQ(k.pytania.size(), c.rezI == 1 ? 0 : 1) << c.opis;
        if (!k.pytania.isEmpty())
            EXPECT_EQ(k.pytania.first(), QStringLiteral("|") + mir::kPytaniePozycja);
        EXPECT_EQ(e->ItemPos, c.naMiejscu ? Pozycja(1) : Pozycja(2)) << c.opis;
        EXPECT_EQ(e->ItemStartTime, c.naMiejscu ? Czas(9) : Czas(11)) << c.opis;
        // The item stays read-only whatever the answer was.
        EXPECT_TRUE(e->ReadOnly);
        EXPECT_EQ(Cli("select ID_STANOWISKA, STARTTIME, ENDTIME from Schedules;"), c.zapis) << c.opis;
    }
}

TEST_F(Polecenia, ResizingAsksAndStoresOrPutsBack)
{
    struct Przypadek {
        const char* opis;
        int rezI;
        bool odpowiedz;
        QString koniec;
    };
    const Przypadek przypadki[] = {
        {"outside", 1, true, QStringLiteral("2026-03-11 09:30:00")},
        {"answered no", 0, false, QStringLiteral("2026-03-11 09:30:00")},
        {"answered yes", 0, true, QStringLiteral("2026-03-11 10:00:00")},
    };
    Aktywuj(1);
    for (const Przypadek& c : przypadki) {
        wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("delete from Schedules"));
        Rezerwacja(QStringLiteral("r"), 1, Czas(9), Czas(9, 30), 5, c.rezI);
        okno->Odswiez();
        k.pokazane.clear();
        k.pytania.clear();
        k.odpowiedzi = {c.odpowiedz};
        PlanerElement* e = Element(QStringLiteral("r"));
        ASSERT_TRUE(e);
        const QRect r = okno->Planner1->ProstokatElementu(e);
        // One pixel above the lower edge, still inside the item, where the planner takes a drag as
        // resizing. This shows in the question asked, which is about the hours and not about the
        // position.
        const QPoint dol(r.center().x(), r.bottom() - 1);
        // Two rows further down are 30 minutes with rows of 15, so an end at 09:30 becomes 10:00.
        Przeciagnij(dol, dol + QPoint(0, 2 * okno->Planner1->Geometria().WysokoscWiersza()));
        e = Element(QStringLiteral("r"));
        ASSERT_TRUE(e);
        if (c.rezI == 1)
            EXPECT_EQ(k.pokazane, QStringList{mir::kNieZmieniajInternetowych}) << c.opis;
        else
            EXPECT_EQ(k.pytania, QStringList{QStringLiteral("|") + mir::kPytanieGodziny}) << c.opis;
        EXPECT_EQ(Cli("select ENDTIME from Schedules;"), c.koniec) << c.opis;
        // The planner and the table must agree, whether the change was stored or put back.
        EXPECT_EQ(mir::DataCzasNaIso(e->ItemEndTime), c.koniec) << c.opis;
    }
}

// Despite the name of the command, pasting moves the remembered row: the same KEYFIELD gets the
// new station and times, and no second row is made.
TEST_F(Polecenia, CopyAndMoveToAnotherStationKeepsTheLength)
{
    const int a = Rezerwacja(QStringLiteral("a"), 1, Czas(10), Czas(10, 45), 5);
    Rezerwacja(QStringLiteral("b"), 1, Czas(14), Czas(14, 44, 30), 6);
    const int obca = Rezerwacja(QStringLiteral("obca"), 1, Czas(16), Czas(16, 30), -100, 1);
    WidokWszystkich();
    okno->Planner1->ZaznaczElement(Element(QStringLiteral("a")));
    okno->Kopiuj1->trigger();
    EXPECT_EQ(okno->IdKopiowanejRezerwacji, a);
    // The length is remembered in minutes, and the new end is counted from it: 12:30 and 45
    // minutes give 13:15.
    EXPECT_EQ(okno->CzasKopiowanejRezerwacji, 45);
    ZaznaczKomorke(Pozycja(2), 12, 30);
    okno->Wkejskopiowanrezerwacj1->trigger();
    EXPECT_EQ(Cli("select ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, status from Schedules where "
                  "KEYFIELD = 'a';"),
              QStringLiteral("2|5|2026-03-11 12:30:00|2026-03-11 13:15:00|Pacjent a|1"));
    ASSERT_TRUE(Element(QStringLiteral("a")));
    EXPECT_EQ(Element(QStringLiteral("a"))->ItemPos, Pozycja(2));
    EXPECT_EQ(okno->IdKopiowanejRezerwacji, a);  // still remembered: it can be moved again

    okno->Planner1->ZaznaczElement(Element(QStringLiteral("b")));
    okno->Kopiuj1->trigger();
    // 44.5 minutes are rounded up, not cut to 44, so a paste would not shorten the visit by a
    // minute.
    EXPECT_EQ(okno->CzasKopiowanejRezerwacji, 45);  // 44 minutes 30 seconds

    // Two items, then a shading item.
    okno->Planner1->ZaznaczElement(Element(QStringLiteral("a")));
    // The second argument adds to the selection instead of replacing it, so two items are now
    // selected and the command asks for a single one.
    okno->Planner1->ZaznaczElement(Element(QStringLiteral("b")), true);
    okno->Kopiuj1->trigger();
    EXPECT_EQ(k.pokazane, QStringList{mir::kZaznaczJedna});
    // Made directly in the planner with no row behind it. Copying it must leave the remembered
    // reservation and its length as they were.
    PlanerElement* cien = okno->Planner1->DodajElement();
    cien->ItemPos = Pozycja(1);
    cien->ItemStartTime = cien->ItemRealStartTime = Czas(7);
    cien->ItemEndTime = cien->ItemRealEndTime = Czas(8);
    okno->Planner1->ZaznaczElement(cien);
    okno->Kopiuj1->trigger();
    EXPECT_NE(okno->IdKopiowanejRezerwacji, -1);
    EXPECT_EQ(okno->CzasKopiowanejRezerwacji, 45);

    // An outside reservation is not moved this way either.
    k.pokazane.clear();
    okno->Planner1->ZaznaczElement(Element(QStringLiteral("obca")));
    okno->Kopiuj1->trigger();
    // Copying an outside reservation is allowed; the refusal comes only when it is pasted.
    ASSERT_EQ(okno->IdKopiowanejRezerwacji, obca);
    ZaznaczKomorke(Pozycja(2), 8);
    okno->Wkejskopiowanrezerwacj1->trigger();
    EXPECT_EQ(k.pokazane, QStringList{mir::kNieZmieniajInternetowych});
    EXPECT_EQ(Cli("select ID_STANOWISKA, STARTTIME from Schedules where KEYFIELD = 'obca';"),
              QStringLiteral("1|2026-03-11 16:00:00"));
}

TEST_F(Polecenia, ChoosingThePatientOfABlockChangesNothing)
{
    Rezerwacja(QStringLiteral("blok"), 1, Czas(9), Czas(9, 30), -1);
    Rezerwacja(QStringLiteral("osoba"), 1, Czas(11), Czas(11, 30), 42);
    Aktywuj(1);
    // A patient chosen earlier, so that the test can tell "left unchanged" from "never set".
    okno->IdWybranegoPacjenta = 3;
    okno->Planner1->ZaznaczElement(Element(QStringLiteral("blok")));
    // The block has -1 in place of a patient. Taking that over would lose the current choice, so
    // the command does nothing, and without a message.
    okno->Kopiujpacjenta1->trigger();
    EXPECT_EQ(okno->IdWybranegoPacjenta, 3);
    okno->Planner1->ZaznaczElement(Element(QStringLiteral("osoba")));
    okno->Kopiujpacjenta1->trigger();
    EXPECT_EQ(okno->IdWybranegoPacjenta, 42);
    EXPECT_TRUE(k.pokazane.isEmpty());
}

TEST_F(Polecenia, F5ReloadsAndKeepsTheTopRow)
{
    Aktywuj(1);
    okno->Planner1->UstawGornyWiersz(Wiersz(12));
    const int gorny = okno->Planner1->GornyWiersz();
    // At row 0 the last check would pass even if the reload scrolled the planner back to the top.
    ASSERT_GT(gorny, 0);
    Rezerwacja(QStringLiteral("nowa"), 1, Czas(13), Czas(13, 30));
    EXPECT_FALSE(Element(QStringLiteral("nowa")));
    bool obsluzony = false;
    // A key the window does not use has to be left unhandled and must not reload; only then does
    // F5 bring in the row.
    okno->FormShortCut(115, obsluzony);
    EXPECT_FALSE(obsluzony);
    EXPECT_FALSE(Element(QStringLiteral("nowa")));
    QTest::keyClick(okno.get(), Qt::Key_F5);
    EXPECT_TRUE(Element(QStringLiteral("nowa")));
    EXPECT_EQ(okno->Planner1->GornyWiersz(), gorny);
}

TEST_F(Polecenia, TheColumnWidthOptionWithTwentyPositions)
{
    // Set before the window is first shown: 5 days for 4 stations make the 20 positions.
    Ust.RezerwacjaLiczbaDni = 5;
    stanowiska << Stanowisko(4, QStringLiteral("Gabinet 4"), QStringLiteral("Lek"), 15, 1, TydzienPracy());
    WidokWszystkich();
    ASSERT_EQ(okno->Uklad().Pozycje(), 20);
    EXPECT_FALSE(okno->Autmatycznaszerokokolumn1->isChecked());
    EXPECT_EQ(okno->Uklad().SzerokoscPozycji, mir::UkladKalendarza::SzerokoscWaska);
    okno->Autmatycznaszerokokolumn1->trigger();
    EXPECT_TRUE(Ust.gAutomatycznaSzerokoscKolumn);
    // The option only changes the setting, and the layout takes it over at the next load. A width
    // of 0 then replaces the fixed narrow one.
    okno->ZaladujGrafik(false);
    EXPECT_EQ(okno->Uklad().SzerokoscPozycji, 0);
    okno->Autmatycznaszerokokolumn1->trigger();
    EXPECT_FALSE(Ust.gAutomatycznaSzerokoscKolumn);
}

// Closing is held up in one combination only: opened as a module, the tablet window not shown yet
// and a document waiting. The tablet window is then shown and the calendar stays open.
TEST_F(Polecenia, ClosingWaitsForTheSigningTabletOnlyAsAModule)
{
    struct Przypadek {
        const char* opis;
        bool zWizyt;
        bool widoczne;
        bool zadanie;
        bool zamkniete;
        int pokazan;
    };
    const Przypadek przypadki[] = {
        {"from the office window", true, false, true, true, 0},
        {"module with a waiting document", false, false, true, false, 1},
        {"module, the tablet window already shown", false, true, true, true, 0},
        {"module, nothing waiting", false, false, false, true, 0},
    };
    for (const Przypadek& c : przypadki) {
        UstawieniaFormRejestracjaKalendarz u;
        u.IdStanowiska = 1;
        u.OtwartyZWizyt = c.zWizyt;
        okno->Ustaw(u);
        okno->show();
        uslugi.podpisy.formSignTab.widoczne = c.widoczne;
        uslugi.podpisy.formSignTab.aktywneZadanie = c.zadanie;
        uslugi.wywolania.clear();
        okno->Zamknij1->trigger();
        EXPECT_EQ(okno->isVisible(), !c.zamkniete) << c.opis;
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSignTab::ShowModal")).size(), c.pokazan) << c.opis;
        // Case two leaves the window open, so it is hidden by hand to give the next case the same
        // start.
        okno->hide();
    }
}

TEST_F(Polecenia, TheBillNoticeIsAskedUntilAnsweredYes)
{
    Ust.FakturaAsk = 1;
    // One answer per question, in this order. The third click must not ask at all, so no third
    // answer is given.
    k.odpowiedzi = {false, true};
    okno->Wystawrachunek1Click();
    EXPECT_EQ(k.pytania, QStringList{QStringLiteral("Uwaga|") + mir::kUwagaRachunki});
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormWystawRachunek::")).isEmpty());
    // After a no the setting stays 1 and the next click asks again; a yes turns it into 2, which
    // ends the asking. Three clicks thus give two questions and two bill windows.
    EXPECT_EQ(Ust.FakturaAsk, 1);
    okno->Wystawrachunek1Click();
    EXPECT_EQ(Ust.FakturaAsk, 2);
    okno->Wystawrachunek1Click();
    EXPECT_EQ(k.pytania.size(), 2);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormWystawRachunek::")),
              (QStringList{QStringLiteral("TFormWystawRachunek::UstawNabywce(-1)"),
                           QStringLiteral("TFormWystawRachunek::ShowModal()"),
                           QStringLiteral("TFormWystawRachunek::UstawNabywce(-1)"),
                           QStringLiteral("TFormWystawRachunek::ShowModal()")}));
}

TEST_F(Polecenia, MenusOpenTheOtherWindowsPrepared)
{
    // Station 2 rather than 1, so the station passed on to the other windows is seen to be the
    // current one and not a fixed first.
    Aktywuj(2);
    struct Przypadek {
        QAction* pozycja;
        QStringList wywolania;
    };
    // The calls of a command are compared as a complete list, so a missing, extra or reordered
    // step fails. The e-mail and SMS commands share one window and differ only in the 0 or 1 given
    // to UstawWiadomosc; the two visit reports differ in the report type, 1 or 4.
    const Przypadek przypadki[] = {
        {okno->Wylijwiadomoemail1,
         {QStringLiteral("TFormSendEmail::UstawStanowisko(2)"), QStringLiteral("TFormSendEmail::UstawWiadomosc(,,,0,-,false)"),
          QStringLiteral("TFormSendEmail::UstawKodZalacznikow(0,,false)"), QStringLiteral("TFormSendEmail::ShowModal()")}},
        {okno->WylijwiadomoSMS1,
         {QStringLiteral("TFormSendEmail::UstawStanowisko(2)"), QStringLiteral("TFormSendEmail::UstawWiadomosc(,,,1,-,false)"),
          QStringLiteral("TFormSendEmail::UstawKodZalacznikow(0,,false)"), QStringLiteral("TFormSendEmail::ShowModal()")}},
        {okno->Wylijpowiadomienie1,
         {QStringLiteral("TFormPowiadomienia::UstawRezerwacje(-1)"), QStringLiteral("TFormPowiadomienia::ShowModal()")}},
        {okno->Zestawieniewizyt1,
         {QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(false,-1,)"),
          QStringLiteral("TFormRaportZestawienieRejestracja::UstawStanowisko(2)"),
          QStringLiteral("TFormRaportZestawienieRejestracja::UstawRodzajRaportu(1,true)"),
          QStringLiteral("TFormRaportZestawienieRejestracja::ShowModal()")}},
        {okno->Zestawieniepacjentwtabelka1,
         {QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(false,-1,)"),
          QStringLiteral("TFormRaportZestawienieRejestracja::UstawStanowisko(2)"),
          QStringLiteral("TFormRaportZestawienieRejestracja::UstawRodzajRaportu(4,true)"),
          QStringLiteral("TFormRaportZestawienieRejestracja::ShowModal()")}},
        {okno->Zestawieniekart1,
         {QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(false,-1,)"),
          QStringLiteral("TFormRaportKartyKlienta::ShowModal()")}},
        {okno->Obsuga1,
         {QStringLiteral("TFormKartaStalego::UstawZWizyty(false)"), QStringLiteral("TFormKartaStalego::UstawPacjenta(-1,,false)"),
          QStringLiteral("TFormKartaStalego::UstawPrzyciski()"), QStringLiteral("TFormKartaStalego::ShowModal()")}},
        {okno->Bazapacjentw1,
         {QStringLiteral("TFormBazaOsob::Przygotuj(-1,false)"), QStringLiteral("TFormBazaOsob::ShowModal()")}},
    };
    for (const Przypadek& c : przypadki) {
        uslugi.wywolania.clear();
        // A leftover visit number from an earlier document. The report commands have to reset it
        // to -1, or the report would still be tied to that visit.
        uslugi.wydruki.formCreateWydruk.IdWizytyDokumentacji = 9;
        EXPECT_TRUE(c.pozycja->isVisible()) << c.pozycja->objectName().toStdString();
        c.pozycja->trigger();
        EXPECT_EQ(uslugi.wywolania, c.wywolania) << c.pozycja->objectName().toStdString();
        if (c.wywolania.first().startsWith(QStringLiteral("TFormCreateWydruk")))
            EXPECT_EQ(uslugi.wydruki.formCreateWydruk.IdWizytyDokumentacji, -1);
    }
    EXPECT_FALSE(okno->Wystawrachunekfaktur1->isVisible());
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(QLatin1Char('|')).toStdString();

    // Opened from the office window, the reports are not restricted by date.
    okno->OtwartyZWizyt = true;
    uslugi.wywolania.clear();
    okno->Zestawieniewizyt1->trigger();
    EXPECT_TRUE(uslugi.wywolania.contains(QStringLiteral("TFormRaportZestawienieRejestracja::UstawRodzajRaportu(1,false)")));
}

TEST_F(Polecenia, SearchReloadsWhenTheListChangedSomething)
{
    Aktywuj(1);
    fake::FormRejestracjaLista& lista = uslugi.rejestracja.formRejestracjaLista;
    // Both passes add a row past the window. The first reports no change, so nothing is reloaded
    // and the planner stays empty; the second reloads and shows the rows of both passes, 2 in all.
    for (bool zmieniono : {false, true}) {
        Rezerwacja(QStringLiteral("x") + QString::number(zmieniono), 1, Czas(13), Czas(13, 30));
        lista.zmieniono = zmieniono;
        uslugi.wywolania.clear();
        QTest::mouseClick(okno->Button6, Qt::LeftButton);
        EXPECT_EQ(uslugi.wywolania, (QStringList{QStringLiteral("TFormRejestracjaLista::Przygotuj(1,false)"),
                                                 QStringLiteral("TFormRejestracjaLista::ShowModal()")}));
        EXPECT_EQ(okno->Planner1->LiczbaElementow(), zmieniono ? 2 : 0);
    }
}

TEST_F(Polecenia, ReconnectAndHelp)
{
    Aktywuj(1);
    Rezerwacja(QStringLiteral("r"), 1, Czas(13), Czas(13, 30));
    // Reconnecting also reloads, which is seen from a row that was added after the window had
    // loaded.
    okno->Odwiepoczeniezbazdanych1->trigger();
    EXPECT_EQ(polaczenia, 1);
    EXPECT_TRUE(Element(QStringLiteral("r")));

    okno->Pomoc1->trigger();
    ASSERT_EQ(k.pokazane.size(), 1);
    EXPECT_TRUE(k.pokazane.first().startsWith(QStringLiteral("Brak pliku pomocy: ")));
    EXPECT_TRUE(k.pokazane.first().endsWith(QStringLiteral("pomoc/powiadomienia.html")));
}

TEST(UstawieniaWydruku, DateListsFollowTheChosenFirstDay)
{
    TFormUstawieniaWydruku f;
    // The first day and the number of days must be set before the window is shown, because showing
    // it fills the lists: 7 days from 9 March end on 15 March.
    f.PierwszyDzien = QDate(2026, 3, 9);
    f.LiczbaDni = 7;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ustawienia wydruku"));
    EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("pionowy"));
    EXPECT_EQ(f.AdvEditMarginesLewy->text(), QStringLiteral("20"));
    EXPECT_EQ(f.AdvEditMarginesPrawy->text(), QStringLiteral("20"));
    EXPECT_EQ(f.AdvEditMarginesGorny->text(), QStringLiteral("30"));
    EXPECT_EQ(f.AdvEditMarginesDolny->text(), QStringLiteral("60"));
    ASSERT_EQ(f.ComboBoxOd->count(), 7);
    EXPECT_EQ(f.ComboBoxOd->currentIndex(), 0);
    EXPECT_EQ(f.ComboBoxDo->currentIndex(), 6);
    EXPECT_EQ(f.DataOd, QDate(2026, 3, 9));
    EXPECT_EQ(f.DataDo, QDate(2026, 3, 15));

    // The end list starts at the chosen first day, so an end before the start can't be picked.
    // With index 2, 11 March, 7 - 2 = 5 days are left, and 15 March stays chosen, now at index 4.
    f.ComboBoxOd->setCurrentIndex(2);
    f.ComboBoxOdChange();
    EXPECT_EQ(f.ComboBoxDo->count(), 5);
    EXPECT_EQ(f.ComboBoxDo->itemText(0), f.ComboBoxOd->itemText(2));
    EXPECT_EQ(f.ComboBoxDo->currentIndex(), 4);
    EXPECT_EQ(f.DataOd, QDate(2026, 3, 11));
    EXPECT_EQ(f.DataDo, QDate(2026, 3, 15));
    // Indexes in the end list count from the new first day: index 1 is 12 March, not 10 March.
    f.ComboBoxDo->setCurrentIndex(1);
    f.ComboBoxDoChange();
    EXPECT_EQ(f.DataDo, QDate(2026, 3, 12));

    // Later activations keep the lists and the choice.
    f.hide();
    // Filling the lists again here would bring back 7 days and lose the end that was picked.
    f.show();
    EXPECT_EQ(f.ComboBoxDo->count(), 5);
    EXPECT_EQ(f.DataDo, QDate(2026, 3, 12));
}

// Station B sends the reminders and sets the price while A's editor is open on the same reservation: A is told
// the price was changed and what it is, the editor opens again with A's price, and saving it again leaves B's
// reminders sent.
TEST_F(Polecenia, AnEditOverAnotherStationsChangeTellsAndOpensAgain)
{
    const int a = Rezerwacja(QStringLiteral("a"), 1, Czas(9), Czas(9, 30));
    Aktywuj(1);
    // A second, independent connection to the same file, so its writes reach the window only
    // through the database.
    mir::DbConnection b;  // station B
    QString blad;
    ASSERT_TRUE(b.Open(Plik(), kKlucz, false, &blad)) << blad.toStdString();
    fake::FormRezerwacjaItem& ed = uslugi.edytoryRezerwacji.formRezerwacjaItem;
    ed.wynik = WynikRezerwacjaItem();
    ed.wynik.IdPacjenta = 5;
    ed.wynik.Osoba = QStringLiteral("Pacjent a");
    ed.wynik.Opis = QStringLiteral("USG");
    ed.wynik.Status = 1;
    ed.wynik.Cena = 150;
    ed.wynik.CzasTrwania = 30;
    // Counts the openings of the editor. Station B writes during the first one only; writing again
    // during the second would make a new conflict.
    int pokazano = 0;
    ed.przyShowModal = [&] {
        if (++pokazano == 1)
            EXPECT_TRUE(b.Exec(QStringLiteral("update Schedules set POTW_SMS = 1, POTW_EMAIL = 1, Cena = 300 where "
                                              "IDREZ = ?"),
                               {a}));
    };
    okno->DBPlannerOldItemDblClick(Element(QStringLiteral("a")));
    ed.przyShowModal = nullptr;
    EXPECT_EQ(k.pokazane, QStringList{mir::TekstZmianyNaInnymStanowisku(QStringLiteral("Cena"), QStringLiteral("300"))});
    const QStringList przygotowania = uslugi.Wywolania(QStringLiteral("TFormRezerwacjaItem::Przygotuj"));
    ASSERT_EQ(przygotowania.size(), 2);
    // The second opening is prepared with A's 150 and not with B's 300, so A's input is not lost.
    EXPECT_TRUE(przygotowania.at(1).contains(QStringLiteral(",1,150,5,30,"))) << przygotowania.at(1).toStdString();
    // A's price wins because A saved it again after being told. The two reminder flags were not
    // A's to change, so the values set by B remain.
    EXPECT_EQ(Cli("select Cena, POTW_SMS, POTW_EMAIL, STARTTIME, ENDTIME from Schedules;"),
              QStringLiteral("150|1|1|2026-03-11 09:00:00|2026-03-11 09:30:00"));
}

}  // namespace
