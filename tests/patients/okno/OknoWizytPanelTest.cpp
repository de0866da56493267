// The office window's patient panel and visit commands: the panel's texts and buttons, deleting a visit
// (checked by SQL), the read-only edit, the escaped header, the chosen reservation, the template menu and
// its keys, the visit-today question and the reservation finished after a saved visit.
#include "OknoWizytBaza.h"

#include "common/TekstyMieszczaSie.h"
#include "data/util/DataCzas.h"
#include "data/slowniki/SzablonyOpisow.h"

#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>

using namespace okno_wizyt_test;

namespace {

// Drives the office window through its own buttons, menu actions and keys, and checks what it
// leaves behind in widget texts, recorded messages and database rows. A test opens the window with
// Otworz, writes rows by SQL, then makes the window read them again, because rows written behind
// its back are not in its open queries. Messages and questions end up in komunikaty, whose tak is
// the answer to a question; the delete question has a hook of its own, answered yes here. A
// command that opens a modal window blocks until that window closes, so its handler is set with
// PoOtwarciuModalnego before the click.
class OknoWizytPanel : public OknoWizytWizyta {
protected:
    void SetUp() override
    {
        OknoWizytWizyta::SetUp();
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // asked about here before the rest relies on the window.
        ASSERT_FALSE(HasFatalFailure());
        MirStanowisko st2;
        // Station 2 is known by name but is not the window's own, so a refusal can quote "Gabinet
        // 2". Station 9, used further down, is left out of the list on purpose and counts as a
        // deleted one.
        st2.IDST = 2;
        st2.NAZWA = QStringLiteral("Gabinet 2");
        ListaWszystkichStanowisk.Dodaj(st2);
        // Starts each test with no templates, so the menu test can count exactly the ten it
        // inserts.
        BiezaceSzablony.Wyczysc();
        BiezaceSzablony.UstawStan(-100, false);
        // Takes the place of the delete confirmation: the question is recorded and answered yes
        // whatever komunikaty.tak says. A test that needs something to happen while the question
        // is open puts its own function here.
        okno->ZapytajUsun = [this](const QString& p) {
            komunikaty.pytania << p;
            return true;
        };
    }
    /// The wall-clock text of a moment `sekundy` ago.
    static QString Temu(qint64 sekundy)
    {
        // A negative argument gives a moment in the future: -5 * 3600 is five hours from now.
        const QDateTime t = QDateTime::currentDateTime().addSecs(-sekundy);
        return mir::DataCzasNaIso(mir::DataCzasScienny(t.date(), t.time()));
    }
    /// Makes the visit with that id the current one of Nowak's list.
    void Wybierz(int id)
    {
        // The query is reopened because the visit was usually inserted by SQL a moment ago and an
        // already open result would not hold it.
        dm.ADOQueryWizyty.Close();
        dm.ADOQueryWizyty.Open();
        ASSERT_TRUE(dm.ADOQueryWizyty.Locate(QStringLiteral("IDWIZYTY"), id));
        // The buttons and texts follow the current visit only after this refresh, so it has to
        // come after Locate and before any click.
        okno->OdswiezPanelPacjenta();
    }
    // An empty text stands for "no message", so a test that expects one fails on the comparison
    // instead of reading the last element of an empty list.
    QString Ostatni() const { return komunikaty.pokazane.isEmpty() ? QString() : komunikaty.pokazane.last(); }
};

TEST_F(OknoWizytPanel, PanelZWizytaIBez)
{
    // Written before Otworz, so the window's first read already has these values.
    E(QStringLiteral("update wizyty set zalecenia = 'Odpoczynek', RECEPTA = 'Apap', ZMRefID = 'R-1', ZMVersion = '2',"
                     " ZMStatus = 1 where IDKARTYWIZYTY = ?"),
      {Id("Nowak")});
    E(QStringLiteral("update kartoteka set kredyt = 40 where IDKARTY = ?"), {Id("Nowak")});
    E(QStringLiteral("update kartoteka set dataUrodzenia = '01-01-1980' where IDKARTY = ?"), {Id("Nowak")});
    Otworz();
    okno->OdswiezPanelPacjenta();
    // Only the beginning of the header is compared, up to the opening bracket.
    EXPECT_TRUE(okno->Panel10->text().startsWith(QStringLiteral("Nowak Anna ("))) << okno->Panel10->text().toStdString();
    EXPECT_EQ(okno->PanelKredyt->text(), QStringLiteral("kredyt: 40  "));
    EXPECT_EQ(okno->LabelStanowisko->text(), QStringLiteral("Stanowisko: Gabinet 1"));
    // The status text comes from ZMStatus = 1 set above.
    EXPECT_EQ(okno->LabelWizytaStatus->text(), QStringLiteral("Status P1: [Wysłana]"));
    // The parts are joined with an empty line between them: diagnosis, recommendations,
    // prescription, then the reference with its version, so 'R-1' and '2' become "R-1 v.2".
    EXPECT_EQ(okno->MemoDane->toPlainText(),
              QStringLiteral("Rozpoznanie: J06.9 Ostre zakażenie\n\nOdpoczynek\n\nApap\n\nP1 reference: R-1 v.2"));
    EXPECT_TRUE(okno->LabelOpis->text().startsWith(QStringLiteral("  Ostatnia: "))) << okno->LabelOpis->text().toStdString();
    for (QPushButton* b : {okno->ButtonNowaWizyta, okno->ButtonedytujWizyta, okno->ButtonUsunWizyta,
                           okno->ButtonDrukujWizyta, okno->ButtonPodglad, okno->ButtonDrukujRecepta})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // The prescription text alone, as stored in RECEPTA, without the other parts shown in the
    // memo.
    EXPECT_EQ(okno->ReceptyWizyty(), QStringLiteral("Apap"));
    // A picture of the window for the reviewer, when asked for.
    if (const QByteArray plik = qgetenv("MIR_ZRZUT_OKNA"); !plik.isEmpty()) {
        okno->resize(1280, 720);
        okno->show();
        // Lets the pending layout and paint events run, so the picture shows the finished window.
        QApplication::processEvents();
        okno->grab().save(QString::fromLocal8Bit(plik));
        okno->hide();
    }

    // A patient without visits: the visit texts empty, only "Nowa wizyta" among the visit buttons.
    ASSERT_TRUE(dm.ADOQPacjenci.Locate(QStringLiteral("NAZWISKO"), QStringLiteral("O'Brien")));
    // The order matters: the patient is moved first, then the visits are read for that patient,
    // and only then is the panel refreshed. Without the reopening the panel could still show
    // Nowak's visit.
    dm.ADOQueryWizyty.Close();
    dm.ADOQueryWizyty.Open();
    okno->OdswiezPanelPacjenta();
    for (QLabel* l : {okno->LabelStanowisko, okno->LabelWizytaStatus, okno->PanelKredyt, okno->Label1})
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
    EXPECT_TRUE(okno->MemoDane->toPlainText().isEmpty());
    // A new visit and the patient's own data need only a patient, so these two stay enabled while
    // the buttons that act on a visit do not.
    EXPECT_TRUE(okno->ButtonNowaWizyta->isEnabled());
    EXPECT_TRUE(okno->ButtonEdytujPacjenta->isEnabled());
    for (QPushButton* b : {okno->ButtonedytujWizyta, okno->ButtonUsunWizyta, okno->ButtonDrukujWizyta,
                           okno->ButtonPodglad, okno->ButtonDrukujRecepta})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(okno->RozpoznaniaWizyty(true).isEmpty());
}

// A visit stored with its hour (an imported one, one of an older office) shows its whole date and time in
// the visit list, not "05-09-2026 ..."; the list's texts and the panel's fit as well.
TEST_F(OknoWizytPanel, DataWizytyCalaNaLiscie)
{
    E(QStringLiteral("update wizyty set DATAWIZYTY = '2026-09-05 10:30:15' where IDKARTYWIZYTY = ?"), {Id("Nowak")});
    Otworz();
    okno->show();
    // Whether a text fits depends on the real widths, which are settled only once the window has
    // been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    // Fatal, because the next line reads the first row.
    ASSERT_GT(okno->DBGrid2->model()->rowCount(), 0);
    // Stored year first, shown day first, with the seconds kept.
    EXPECT_EQ(okno->DBGrid2->model()->index(0, 0).data().toString(), QStringLiteral("05-09-2026 10:30:15"));
    // The helpers return what does not fit, so comparing with an empty list makes a failure print
    // the offending texts.
    EXPECT_EQ(wspolne::KolumnyNieMieszczaSie(okno->DBGrid2, {0}), QStringList());
    EXPECT_EQ(wspolne::TekstyNieMieszczaSie(okno->AdvPanel3), QStringList());
    okno->hide();
}

// Each case inserts a visit with one picture, clicks delete and compares the rows left. Unreported
// visits disappear together with the picture; a reported one keeps its row and only changes its
// status, as 2 becomes 3; a refused one stays as it was with a message saying why.
TEST_F(OknoWizytPanel, UsuwanieWizytyDrogi)
{
    Otworz();
    struct Przypadek {
        const char* nazwa;
        // 1 is accepted as the window's own station, 2 is another one on the list, and 9 is on no
        // list.
        int stanowisko;
        const char* refId;
        // The reported visit with status 2 ends as 3, marked for withdrawal, while 10 is already
        // withdrawn and is left alone with a message.
        int status;
        bool procedura;
        // Age of the entry in seconds, written to DATAWPR. The limit is two hours, 7200 s: 2 *
        // 3600 + 5 = 7205 is past it, and 3600 + 59 * 60 = 7140 leaves a minute for the test to
        // run before the limit is reached.
        qint64 wprowadzonoTemu;
        // Whether the two-hour lock is on. With it off even a visit entered five hours ago is
        // deleted.
        bool blokada;
        const char* wynik;  // "rows|status|pictures" after the click
        // The beginning of the expected last message; empty means that no message may appear at
        // all.
        const char* komunikat;
    } przypadki[] = {
        {"niezgloszona", 1, "", 0, false, 60, true, "0|0|0", ""},
        {"z procedura", 1, "", 0, true, 60, false, "1|0|1", "Nie można usunąć wizyty, która ma dodane procedury"},
        {"zgloszona zmieniona", 1, "R-1", 2, false, 60, false, "1|3|1", ""},
        {"zgloszona usunieta", 1, "R-1", 10, false, 60, false, "1|10|1", "Wybrana pozycja została już w systemie P1"},
        {"inne stanowisko", 2, "", 0, false, 60, false, "1|0|1",
         "Nie można usunąć tej wizyty, ponieważ została ona dodana z innego stanowiska [Gabinet 2]!"},
        {"stanowisko usuniete", 9, "", 0, false, 60, false, "1|0|1",
         "Nie można usunąć tej wizyty, ponieważ została ona dodana ze stanowiska, które zostało już usunięte!"},
        {"blokada 2:00", 1, "", 0, false, 2 * 3600 + 5, true, "1|0|1", "Wizyta została utworzona 2 godziny wcześniej."},
        {"blokada 1:59", 1, "", 0, false, 3600 + 59 * 60, true, "0|0|0", ""},
        {"blokada wylaczona", 1, "", 0, false, 5 * 3600, false, "0|0|0", ""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        WartosciUruchomienia.BlokadaEdycjiWizyty = p.blokada;
        // Cleared for each case, otherwise the message of the previous one would satisfy or spoil
        // the checks below.
        komunikaty.pokazane.clear();
        komunikaty.tak = true;
        // Visits kept by earlier cases stay in the table, so everything below is counted by this
        // id and not over the whole table.
        const int id = Wstaw(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, ZMRefID, ZMStatus,"
                                            " DATAWPR) values (?, '2026-03-20 00:00:00', ?, ?, ?, ?)"),
                             {Id("Nowak"), p.stanowisko, T(p.refId), p.status, Temu(p.wprowadzonoTemu)});
        // The picture shows whether rows that hang on the visit go and stay together with it.
        E(QStringLiteral("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA) values (?, 'a.jpg')"), {id});
        // One procedure is enough to have the deletion refused, even for a fresh visit of the
        // window's own station.
        if (p.procedura)
            E(QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury) values (?,?,5,'89.00')"),
              {Id("Nowak"), id});
        Wybierz(id);
        okno->ButtonUsunWizyta->click();
        // The numbered ?1 lets one bound id serve all three subqueries. The ifnull is needed
        // because joining a NULL with || makes the whole text NULL; a deleted visit therefore
        // reads "0|0|0" and not nothing.
        const QString wynik = W(QStringLiteral("select (select count(*) from wizyty where IDWIZYTY = ?1) || '|' ||"
                                               " ifnull((select ZMStatus from wizyty where IDWIZYTY = ?1), 0) || '|' ||"
                                               " (select count(*) from zdjecia where IDWIZYTYZDJECIA = ?1)"),
                                {id})
                                  .toString();
        EXPECT_EQ(wynik, QString::fromLatin1(p.wynik));
        // Tests the first character, so the empty text takes the other branch, where any message
        // is a failure.
        if (*p.komunikat)
            EXPECT_TRUE(Ostatni().startsWith(QString::fromUtf8(p.komunikat))) << Ostatni().toStdString();
        else
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << Ostatni().toStdString();
    }
}

// Another station (a connection of its own) sends the visit, starts sending it or deletes it after this
// window read its row: before the click, or while a question is open. What is done is decided from the
// row as it is then: a visit the platform has is marked for withdrawal, never deleted; one a send holds is
// left to that send, and the user is told to try again after it.
TEST_F(OknoWizytPanel, UsuwanieWedlugWierszaJakiJestTeraz)
{
    Otworz();
    // With the lock off the result depends on the state of the row and not on its age.
    WartosciUruchomienia.BlokadaEdycjiWizyty = false;
    // Shared by the first two cases, which differ only in the moment of the change and must both
    // end as "1|3".
    const char* wyslana = "update wizyty set ZMRefID = 'R-9', ZMStatus = 1 where IDWIZYTY = ?";
    const char* wysylana = "Wizyta jest właśnie wysyłana do systemu P1";
    struct Przypadek {
        const char* nazwa;
        int status;          // the visit's as the window reads it; 0 never reported, else reported as 'R-9'
        const char* zmiana;  // by the other station; ? is the visit
        // Both moments are needed: a check made only at the click would miss a change that arrives
        // while the user is still thinking over the question.
        bool przyPytaniu;    // while the first question is open, else before the click
        const char* wynik;   // "rows|status" after
        const char* komunikat;
    } przypadki[] = {
        {"sent before the click", 0, wyslana, false, "1|3", ""},
        {"sent while asked", 0, wyslana, true, "1|3", ""},
        {"being sent while asked", 0, "update wizyty set ZMStatus = 20 where IDWIZYTY = ?", true, "1|20", wysylana},
        {"being sent before the click", 0, "update wizyty set ZMStatus = 20 where IDWIZYTY = ?", false, "1|20",
         wysylana},
        {"changed, its send started while asked to withdraw", 2, "update wizyty set ZMStatus = 22 where IDWIZYTY = ?",
         true, "1|22", wysylana},
        {"marked, its withdrawal being sent while asked", 3, "update wizyty set ZMStatus = 23 where IDWIZYTY = ?",
         true, "1|23", wysylana},
        {"withdrawn before the click", 0, "update wizyty set ZMRefID = 'R-9', ZMStatus = 10 where IDWIZYTY = ?", false,
         "1|10", "Wybrana pozycja została już w systemie P1"},
        {"withdrawn while asked to withdraw", 2, "update wizyty set ZMStatus = 10 where IDWIZYTY = ?", true, "1|10",
         "Wybrana pozycja została już w systemie P1"},
        {"deleted before the click", 0, "delete from wizyty where IDWIZYTY = ?", false, "0|0",
         "Wizyta została już usunięta na innym stanowisku."},
        {"deleted while asked", 0, "delete from wizyty where IDWIZYTY = ?", true, "0|0",
         "Wizyta została już usunięta na innym stanowisku."},
        {"diagnosis added while asked", 0,
         "insert into procedury (ID_PROC_WIZYTA, typ_proc, kod_procedury) values (?, 1001, 'J01.0')", true, "1|0",
         "Nie można usunąć wizyty, która ma dodane procedury"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        komunikaty.pokazane.clear();
        komunikaty.tak = true;
        // An unreported visit gets a NULL reference and any other status gets 'R-9', so the row is
        // consistent before the other station touches it.
        const int id = Wstaw(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, ZMStatus,"
                                            " ZMRefID, DATAWPR) values (?, '2026-03-20 00:00:00', 1, ?, ?, ?)"),
                             {Id("Nowak"), p.status, p.status ? QVariant(QStringLiteral("R-9")) : QVariant(),
                              Temu(60)});
        // The window reads the row here, before zmien runs. From this point on its copy may be out
        // of date, which is the situation under test.
        Wybierz(id);
        const QString zmiana = QString::fromLatin1(p.zmiana);
        bool zmieniona = false;
        // Both hooks may call this during one click, so the flag lets the change through once. The
        // inserted diagnosis, for example, would otherwise be added again at a second question.
        auto zmien = [&] {
            if (!zmieniona)
                E(zmiana, {id});
            zmieniona = true;
        };
        // The change is made while the question is open and the answer is still yes, so the
        // command goes on with a row that no longer matches what it asked about. In "sent while
        // asked" the status goes from 0 to 1 here and must end as 3, not as a deleted row.
        okno->ZapytajUsun = [&](const QString& pytanie) {
            komunikaty.pytania << pytanie;
            if (p.przyPytaniu)
                zmien();
            return true;
        };
        // The questions asked through komunikaty, such as the one about withdrawal, do not pass
        // through ZapytajUsun, so the same change is hooked in here too.
        komunikaty.przyPytaniu = [&] {
            if (p.przyPytaniu)
                zmien();
        };
        if (!p.przyPytaniu)
            zmien();
        okno->ButtonUsunWizyta->click();
        // The hook refers to variables of this loop pass, so it is dropped once the click is over.
        komunikaty.przyPytaniu = nullptr;
        // Shows that a question really opened in the cases that rely on one; without this check a
        // click that never asked would leave the row unchanged and the case would test nothing.
        EXPECT_TRUE(zmieniona);
        // The row count comes first because a missing visit and an unreported one both give status
        // 0: "0|0" is deleted, "1|0" is kept.
        const QString wynik = W(QStringLiteral("select (select count(*) from wizyty where IDWIZYTY = ?1) || '|' ||"
                                               " ifnull((select ZMStatus from wizyty where IDWIZYTY = ?1), 0)"),
                                {id})
                                  .toString();
        EXPECT_EQ(wynik, QString::fromLatin1(p.wynik));
        if (*p.komunikat) {
            EXPECT_TRUE(Ostatni().startsWith(QString::fromUtf8(p.komunikat))) << Ostatni().toStdString();
        } else {
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << Ostatni().toStdString();
        }
    }
}

// The database itself is made to refuse the last step by triggers, first for the deletion and then
// for the change of status. In both cases the user gets a message and the rows stay as they were.
TEST_F(OknoWizytPanel, UsuwanieAwariaNieUsuwaNiczego)
{
    Otworz();
    const int id = Wstaw(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko) values (?, '2026-03-20', 1)"),
                         {Id("Nowak")});
    E(QStringLiteral("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA) values (?, 'a.jpg')"), {id});
    E(QStringLiteral("insert into zwolnienia (ID_ZW_WIZYTA) values (?)"), {id});
    // In SQLite raise(abort) undoes only the statement that failed, not earlier ones of the same
    // transaction. Pictures and sick leaves deleted before the visit would stay deleted unless the
    // whole operation is rolled back.
    E(QStringLiteral("create trigger awaria before delete on wizyty begin select raise(abort, 'awaria'); end"));
    Wybierz(id);
    okno->ButtonUsunWizyta->click();
    EXPECT_EQ(Ostatni(), QStringLiteral("Nie udało się usunąć wizyty."));
    // One of each: the visit, its picture and its sick leave are all still there.
    EXPECT_EQ(W(QStringLiteral("select (select count(*) from wizyty where IDWIZYTY = ?1) || '|' ||"
                               " (select count(*) from zdjecia where IDWIZYTYZDJECIA = ?1) || '|' ||"
                               " (select count(*) from zwolnienia where ID_ZW_WIZYTA = ?1)"),
                {id})
                  .toString(),
              QStringLiteral("1|1|1"));

    // A reported visit whose status cannot be written says so and keeps its status.
    const int zgloszona = Wstaw(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, ZMRefID, ZMStatus)"
                                               " values (?, '2026-03-21', 1, 'R-2', 2)"),
                                {Id("Nowak")});
    // A reported visit is updated and not deleted, so the first trigger does not stop it and this
    // second one is needed.
    E(QStringLiteral("create trigger awaria2 before update on wizyty begin select raise(abort, 'awaria2'); end"));
    Wybierz(zgloszona);
    komunikaty.tak = true;
    okno->ButtonUsunWizyta->click();
    EXPECT_TRUE(Ostatni().startsWith(QStringLiteral("Wystąpił błąd w zapisie danych.\nSprawdź poprawności danych")))
        << Ostatni().toStdString();
    // The database's own error text must reach the user after the fixed introduction.
    EXPECT_TRUE(Ostatni().contains(QStringLiteral("awaria2"))) << Ostatni().toStdString();
    // Still 2; the withdrawal would have made it 3.
    EXPECT_EQ(W(QStringLiteral("select ZMStatus from wizyty where IDWIZYTY = ?"), {zgloszona}).toInt(), 2);
}

// The edit button opens the visit window in every case; what varies is whether it is read-only. A
// visit to be withdrawn, a withdrawn one and one of another station are read-only without a word,
// while the two-hour lock also shows a message.
TEST_F(OknoWizytPanel, EdycjaTylkoDoOdczytu)
{
    Otworz();
    struct Przypadek {
        const char* nazwa;
        int status;
        // -1 belongs to no station and stays editable, unlike 2, which is another station's.
        int stanowisko;
        // Seconds since the entry; the negative value puts it in the future, which must not count
        // as older than two hours.
        qint64 wprowadzonoTemu;
        bool blokada;
        bool tylkoDoOdczytu;
        // True only where the lock itself is the reason for the read-only window.
        bool komunikat;
    } przypadki[] = {
        {"zwykla", 0, 1, 60, true, false, false},
        {"do usuniecia", 3, 1, 60, false, true, false},
        {"usunieta", 10, 1, 60, false, true, false},
        {"inne stanowisko", 0, 2, 60, false, true, false},
        {"bez stanowiska", 0, -1, 60, false, false, false},
        {"blokada 2:00", 0, 1, 2 * 3600 + 5, true, true, true},
        {"blokada 1:59", 0, 1, 3600 + 59 * 60, true, false, false},
        {"w przyszlosci", 0, 1, -5 * 3600, true, false, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        WartosciUruchomienia.BlokadaEdycjiWizyty = p.blokada;
        komunikaty.pokazane.clear();
        const int id = Wstaw(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, ZMStatus, DATAWPR)"
                                            " values (?, '2026-03-20 00:00:00', ?, ?, ?)"),
                             {Id("Nowak"), p.stanowisko, p.status, Temu(p.wprowadzonoTemu)});
        Wybierz(id);
        bool otwarte = false;
        // Set before the click, because the click does not return until the visit window is
        // closed.
        wspolne::PoOtwarciuModalnego([&](QWidget*) { otwarte = true; });
        okno->ButtonedytujWizyta->click();
        EXPECT_TRUE(otwarte);
        EXPECT_EQ(wizyta->TylkoDoOdczytu, p.tylkoDoOdczytu);
        // The exact number is checked, so a message in a silent case or a second one in the locked
        // case fails.
        EXPECT_EQ(komunikaty.pokazane.size(), p.komunikat ? 1 : 0);
        if (p.komunikat)
            EXPECT_TRUE(Ostatni().startsWith(QStringLiteral("Wizyta została utworzona 2 godziny wcześniej.\nWizyty nie "
                                                            "można już edytować.")));
    }
}

TEST_F(OknoWizytPanel, NaglowekPokazujeZnacznikiJakoTekst)
{
    Otworz();
    // The values are bound, so the apostrophe needs no quoting. The <b> and the & are there
    // because HTML gives them a meaning of their own.
    E(QStringLiteral("update kartoteka set NAZWISKO = ?, IMIE = ? where IDKARTY = ?"),
      {QStringLiteral("O'Neil <b>"), QStringLiteral("Ann&Co"), Id("Nowak")});
    // The open patient query still holds the old name, so it is read again.
    dm.ADOQPacjenci.Close();
    dm.ADOQPacjenci.Open();
    // Found by PESEL, since the surname has just been changed.
    ASSERT_TRUE(dm.ADOQPacjenci.Locate(QStringLiteral("PESEL"), QStringLiteral("80010112345")));
    dm.ADOQueryWizyty.Close();
    dm.ADOQueryWizyty.Open();
    okno->OdswiezPanelPacjenta();
    EXPECT_TRUE(okno->Panel10->text().startsWith(QStringLiteral("O'Neil <b> Ann&Co")));
    QString naglowek;
    // The label is read while the visit window is open; its text is kept for the checks after the
    // click.
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        naglowek = wspolne::Kontrolka<QLabel>(w, "HTMLabelDanePacjenta")->text();
    });
    okno->ButtonedytujWizyta->click();
    QTextDocument d;
    // Turning the HTML back into plain text shows what the user would see. An unescaped <b> would
    // be taken as a tag and vanish from the name.
    d.setHtml(naglowek);
    EXPECT_TRUE(d.toPlainText().contains(QStringLiteral("O'Neil <b> Ann&Co"))) << naglowek.toStdString();
}

TEST_F(OknoWizytPanel, WybranaRezerwacja)
{
    Otworz();
    okno->UstawWybranaRezerwacje(77, 1, QStringLiteral("wt 10:00"));
    // The patient is set apart from the reservation; this is the id that the new visit button
    // compares with the patient selected on the list.
    okno->IdPacjentaRezerwacji = Id("Nowak");
    EXPECT_FALSE(okno->PanelWybranaRezerwacja->isHidden());
    EXPECT_EQ(okno->LabelTypRezerwacji->text(), QStringLiteral("Wybrana rezerwacja"));
    okno->Button5->click();
    EXPECT_EQ(Ostatni(), QStringLiteral("Została wybrana rezerwacja z modułu Rejestracja.\n\nNowa wizyta zostanie "
                                        "podłączona do tej rezerwacji.\r\n\r\nwt 10:00"));

    // The reservation's own patient: the menu opens, the choice stays.
    okno->ButtonNowaWizyta->click();
    EXPECT_TRUE(okno->AdvPopupMenu1->isVisible());
    // Hidden again, so that the check after the next click tells whether that click opened the
    // menu.
    okno->AdvPopupMenu1->hide();
    EXPECT_EQ(okno->IdWybranejRezerwacji, 77);

    // Another patient selected: the choice is cancelled with the message.
    ASSERT_TRUE(dm.ADOQPacjenci.Locate(QStringLiteral("NAZWISKO"), QStringLiteral("Kowalska")));
    okno->ButtonNowaWizyta->click();
    EXPECT_FALSE(okno->AdvPopupMenu1->isVisible());
    // -1 means that no reservation is chosen.
    EXPECT_EQ(okno->IdWybranejRezerwacji, -1);
    EXPECT_TRUE(okno->PanelWybranaRezerwacja->isHidden());
    EXPECT_EQ(Ostatni(), QStringLiteral("Rezerwacja dotyczy innego pacjenta niż ten, który jest wskazany na liście.\r\n\r\n"
                                        "Wybór z rejestracji został anulowany!"));
}

TEST_F(OknoWizytPanel, SzablonyWMenuIKlawisze)
{
    // Ten templates, two more than there are keys. The number in the name is padded to two digits,
    // so "Szablon 02" also comes before "Szablon 10" when sorted as text.
    for (int i = 1; i <= 10; ++i)
        E(QStringLiteral("insert into SZABLONY_OPISOW (NAZWA_SZAB, NAZWA_WIZYTY, TRESC, KWOTA, TYP, kod_procedury)"
                         " values (?, ?, 'tresc', 100, 0, 'P:89.00 R:J06.9')"),
          {QStringLiteral("Szablon %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Wizyta z szablonu %1").arg(i)});
    Otworz();
    // The submenu is filled by this handler, called here directly without opening the menu.
    okno->AdvPopupMenu1Popup();
    const QList<QAction*> pozycje = okno->Szablon11->actions();
    ASSERT_EQ(pozycje.size(), 10);
    // The keys run from F5 for index 0 to F12 for index 7; indexes 8 and 9 have no key.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(pozycje[i]->shortcut(), i < 8 ? QKeySequence(Qt::Key_F5 + i) : QKeySequence()) << i;
    EXPECT_TRUE(okno->TELEKONSULTACJAMEDYCZNA1->isVisible());

    // F6 starts a visit from the second template; F5 the first, where a reservation's notes win.
    QString nazwa;
    wspolne::PoOtwarciuModalnego([&](QWidget* w) { nazwa = wspolne::Kontrolka<QLineEdit>(w, "AdvEditNazwa")->text(); });
    // The key goes to the window and not to the menu, so the shortcut has to work while the menu
    // is closed.
    QTest::keyClick(okno.get(), Qt::Key_F6);
    EXPECT_EQ(nazwa, QStringLiteral("Wizyta z szablonu 2"));
    komunikaty.tak = true;  // the visit of today the first one may have left
    okno->UstawWybranaRezerwacje(5, 1, QString());
    okno->IdPacjentaRezerwacji = Id("Nowak");
    // These notes become the name of the visit in place of the template's "Wizyta z szablonu 1".
    okno->NotatkiRezerwacji = QStringLiteral("USG");
    okno->CenaRezerwacji = 150;
    wspolne::PoOtwarciuModalnego([&](QWidget* w) { nazwa = wspolne::Kontrolka<QLineEdit>(w, "AdvEditNazwa")->text(); });
    QTest::keyClick(okno.get(), Qt::Key_F5);
    EXPECT_EQ(nazwa, QStringLiteral("USG"));
}

TEST_F(OknoWizytPanel, PytanieOWizycieDzisiaj)
{
    Otworz();
    const int dzis = Wstaw(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko) values (?,?,1)"),
                           {Id("Nowak"), mir::DataNaIsoDzien(QDate::currentDate())});
    // Today's visit has to be the selected one, since the second half shows that the question
    // depends on the selection.
    Wybierz(dzis);
    komunikaty.tak = false;
    // Counted before the action, to show that answering no adds no visit.
    const int przed = W(QStringLiteral("select count(*) from wizyty")).toInt();
    okno->Wybierz1->trigger();
    EXPECT_EQ(komunikaty.pytania,
              QStringList{QStringLiteral("Pacjent ma już wizytę w dniu dzisiejszym. Czy mimo to utworzyć kolejną wizytę?")});
    EXPECT_EQ(W(QStringLiteral("select count(*) from wizyty")).toInt(), przed);

    // The older visit selected: no question, the window opens.
    komunikaty.pytania.clear();
    // The dates are stored as year-month-day text, so comparing them as text follows the calendar.
    Wybierz(W(QStringLiteral("select IDWIZYTY from wizyty where IDKARTYWIZYTY = ? and DATAWIZYTY < '2026-03-11'"),
              {Id("Nowak")})
                .toInt());
    bool otwarte = false;
    wspolne::PoOtwarciuModalnego([&](QWidget*) { otwarte = true; });
    okno->Wybierz1->trigger();
    // Today's visit is still in the table, yet nothing is asked, because an older one is selected.
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
    EXPECT_TRUE(otwarte);
}

TEST_F(OknoWizytPanel, RezerwacjaZakonczonaPoZapisie)
{
    Otworz();
    const int idrez = Wstaw(QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, NOTES,"
                                           " status) values ('k-1', 1, ?, '2026-03-20 10:00:00', 'kontrola', 0)"),
                            {Id("Nowak")});
    okno->UstawWybranaRezerwacje(idrez, 1, QString());
    okno->IdPacjentaRezerwacji = Id("Nowak");
    // Closed without a save: nothing changes.
    wspolne::PoOtwarciuModalnego([](QWidget*) {});
    okno->Wybierz1->trigger();
    EXPECT_EQ(W(QStringLiteral("select status || '|' || NOTES from Schedules where IDREZ = ?"), {idrez}).toString(),
              QStringLiteral("0|kontrola"));
    EXPECT_EQ(okno->IdWybranejRezerwacji, idrez);

    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        wspolne::Kontrolka<QLineEdit>(w, "AdvEditNazwa")->setText(QStringLiteral("Porada"));
        // Saves and then rejects, so the window reports no acceptance although a visit was
        // written. The reservation must be finished because of the save and not because of how the
        // window was closed.
        auto* t = static_cast<TFormDaneWizyty*>(w);
        t->ZapiszDane();
        t->reject();
    });
    okno->Wybierz1->trigger();
    // The status goes from 0 to 2 and the visit's name is added to the notes in brackets, with the
    // old notes kept.
    EXPECT_EQ(W(QStringLiteral("select status || '|' || NOTES from Schedules where IDREZ = ?"), {idrez}).toString(),
              QStringLiteral("2|kontrola [Porada]"));
    // The choice is used up, so the next visit will not be attached to the same reservation.
    EXPECT_EQ(okno->IdWybranejRezerwacji, -1);
    EXPECT_EQ(W(QStringLiteral("select idrejestracji from wizyty where NazwaWizyty = 'Porada'")).toInt(), idrez);
}

}  // namespace
