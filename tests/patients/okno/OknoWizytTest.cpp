// The office window over a fixture database: the station's rights, the search panel and its boxes, the
// reduced search's Enter rules, the patient delete, the close query.
#include "common/ZapisKomunikatow.h"
#include "patients/BazaWyszukiwania.h"

#include "common/FakeUslugi.h"
#include "data/slowniki/ICD9List.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "patients/ui/TFormWizyty.h"
#include "patients/ui/TFormSzkicownik.h"
#include "common/ModalneOkno.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtGui/QAction>
#include <QtGui/QScreen>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <sqlcipher/sqlite3.h>

using namespace wyszukiwanie_test;

namespace {

using Komunikaty = wspolne::ZapisKomunikatow;

// Builds one station record whose name comes from its id: id 3 gives "Gabinet 3", the text the
// window title is later checked against.
MirStanowisko Stanowisko(int id, int typ, const QString& prawa)
{
    MirStanowisko st;
    st.IDST = id;
    st.NAZWA = QStringLiteral("Gabinet %1").arg(id);
    st.typ_sta = typ;
    st.prawa = prawa;
    return st;
}

// Returns a rights string of 25 flags, all "0" except that p9 sets index 8, the ninth character
// counted from 1. Stations with and without this right thus differ in that one flag only.
QString PrawaZ9(bool p9)
{
    QString p(25, QLatin1Char('0'));
    if (p9)
        p[8] = QLatin1Char('1');
    return p;
}

// Fixture that runs the real window on a database file filled by the base class, with services and
// message boxes replaced by recording fakes. Tests act on the window's controls, then read the
// open patient query, the recorded calls or the recorded messages.
class OknoWizyt : public BazaWyszukiwania {
protected:
    // The order matters: the database is opened and the globals set before the window is built, so
    // the window starts with a module, settings and stations in place.
    void SetUp() override
    {
        BazaWyszukiwania::SetUp();
        // An ASSERT in the base SetUp leaves only that function, so its failure has to be checked
        // here before the database is used.
        ASSERT_FALSE(HasFatalFailure());
        Wypelnij();
        QString blad;
        ASSERT_TRUE(dm.ADOBazaMirovel.Open(Plik(), Klucz(), false, &blad)) << blad.toStdString();
        MirDM = &dm;
        // Default settings for each test: the window writes to this global (the chosen search
        // field, for one), so a value left by an earlier test would change the start.
        Ust = Ustawienia();
        // Both paths lead into the test's own folder. The sections file does not exist until a
        // test writes it.
        PlikSekcji = m_katalog.filePath(QStringLiteral("mirovel_sekcje.ini"));
        FolderDanych = m_katalog.path() + QLatin1Char('/');
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        // The five stations pair kinds with the right: kind 0 without it, kind 1 without and with
        // it, kind 2 without and with it. Ids 1 to 5 are used by the tests, and any other id, such
        // as 99, is a station the lists do not hold.
        for (const MirStanowisko& st : {Stanowisko(1, 0, PrawaZ9(false)), Stanowisko(2, 1, PrawaZ9(false)),
                                        Stanowisko(3, 1, PrawaZ9(true)), Stanowisko(4, 2, PrawaZ9(false)),
                                        Stanowisko(5, 2, PrawaZ9(true))}) {
            ListaWszystkichStanowisk.Dodaj(st);
            ListaStanowisk.Dodaj(st);
        }
        okno = std::make_unique<TFormWizyty>();
        okno->Komunikaty = &komunikaty;
        // The delete question goes to the same list as the other questions. The answer is read
        // when the question is asked, so a test can change odpowiedzUsun between two clicks.
        okno->ZapytajUsun = [this](const QString& t) {
            komunikaty.pytania << t;
            return odpowiedzUsun;
        };
        // Counts how often the patient list is opened, which is how tests tell one search from
        // none or from two. It is connected after the window is built, so opens made during
        // construction are not counted.
        QObject::connect(&dm.ADOQPacjenci, &mir::TADOQuery::AfterOpen, [this] { ++otwarcia; });
    }
    // The window goes first, while the module, the query and the station lists it uses still
    // exist. The globals are cleared last so that nothing points at this test's module.
    void TearDown() override
    {
        okno.reset();
        dm.ADOQPacjenci.Close();
        MirDM = nullptr;
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        Ust = Ustawienia();
    }
    /// Before a showing, as the start window does it.
    void Otworz(int stanowisko)
    {
        // Three steps in a fixed order: the settings name the station, the rights are then applied
        // for it, and the activation follows. The window itself is not shown here.
        UstawieniaFormWizyty u;
        u.IdStanowiska = stanowisko;
        // A period of a single fixed day, so results do not depend on today's date.
        u.DataOd = u.DataDo = QDate(2026, 3, 10);
        okno->Ustaw(u);
        okno->UstawPrawaStanowiska();
        okno->FormActivate();
    }
    // Surnames of the listed patients in the order of the query, so it serves to check both the
    // contents and the sorting. A closed query gives an empty list, just as a search that found
    // nobody does.
    QStringList Lista()
    {
        QStringList l;
        mir::TADOQuery& q = dm.ADOQPacjenci;
        if (!q.Active())
            return l;
        // The column is looked up by name, ignoring case, so the helper does not depend on the
        // order of fields in the select.
        int pole = -1;
        for (int k = 0; k < q.FieldCount(); ++k)
            if (q.Fields(k).FieldName().compare(QStringLiteral("NAZWISKO"), Qt::CaseInsensitive) == 0)
                pole = k;
        const int n = q.RecordCount();
        for (int i = 0; i < n; ++i)
            l << q.ValueAt(i, pole).toString();
        return l;
    }

    // Declared before the window on purpose: members are destroyed in reverse order, so even
    // without TearDown the window would go before the module, the services and the message
    // recorder.
    TMirDM dm;
    FakeUslugi uslugi;
    Komunikaty komunikaty;
    std::unique_ptr<TFormWizyty> okno;
    // The answer given to the delete question, yes unless a test changes it.
    bool odpowiedzUsun = true;
    // Opens of the patient query since the window was built. Tests set it to 0 just before the
    // action they measure.
    int otwarcia = 0;
};

// A screen lower than the window's usual size: the window fits it whole, and its body scrolls instead of
// pushing the commands at the bottom off the screen.
TEST_F(OknoWizyt, MiesciSieNaEkranie)
{
    // The available area leaves out what the system reserves, such as a taskbar, so it can be
    // lower than the screen itself.
    const QRect wolne = okno->screen()->availableGeometry();
    EXPECT_LE(okno->width(), wolne.width());
    EXPECT_LE(okno->height(), wolne.height());
    // The minimum height matters too: a window whose contents demand more than the screen would be
    // forced back to that height by the layout.
    EXPECT_LE(okno->minimumSizeHint().height(), wolne.height());
    EXPECT_NE(okno->findChild<QScrollArea*>(QStringLiteral("ScrollBoxGabinet")), nullptr);
}

// All rows run on one window in turn, so each also checks that the controls changed for the
// previous station are set back. Station 4 after station 3, for example, must show the visit
// commands again.
TEST_F(OknoWizyt, PrawaStanowiska)
{
    // One row per station, with three independent results. Station 3 (kind 1 with the right) hides
    // the visit commands yet has the full search, while station 4 (kind 2 without it) is the
    // reverse.
    struct P {
        const char* opis;
        int stanowisko;
        bool wizyty;        // visit commands, printouts menu, settings item, data memo, "Dołącz zdjęcia"
        bool rejestracja;   // "wybierz z rejestracji"
        bool pelneSzukanie; // the full search panel and the list
    } przypadki[] = {
        // First, on the new window: a station the list does not hold changes no control and gets the reduced search.
        {"stanowisko spoza listy", 99, true, true, false},
        {"lekarz", 1, true, true, true},
        {"rejestracja bez P9", 2, false, false, false},
        {"rejestracja z P9", 3, false, false, true},
        {"inny rodzaj bez P9", 4, true, false, false},
        {"inny rodzaj z P9", 5, true, false, true},
    };
    for (const P& p : przypadki) {
        Otworz(p.stanowisko);
        // isHidden reads the control's own flag. isVisible would be false for each of them here,
        // because the window was not shown.
        for (QWidget* w : std::initializer_list<QWidget*>{okno->ButtonNowaWizyta, okno->ButtonUsunWizyta, okno->MemoDane,
                                                          okno->ButtonDrukujRecepta, okno->ButtonInneWydruki,
                                                          okno->ButtonPodglad, okno->ButtonDrukujWizyta,
                                                          okno->CheckBoxDrukujZdjecia})
            EXPECT_EQ(!w->isHidden(), p.wizyty) << p.opis << ' ' << w->objectName().toStdString();
        for (QAction* a : {okno->Raportyizestawienia1->menuAction(), okno->Ustawieniaprogramu1, okno->MPDrukujRecepte,
                           okno->MPDrukujOpis, okno->MPPodgladOpisu, okno->MPDrukujKarte})
            EXPECT_EQ(a->isVisible(), p.wizyty) << p.opis << ' ' << a->objectName().toStdString();
        EXPECT_EQ(okno->UwagiWizytyWidoczne, p.wizyty) << p.opis;
        EXPECT_EQ(!okno->Button3->isHidden(), p.rejestracja) << p.opis;
        // The two search panels exclude each other: the full one is shown exactly when the reduced
        // one is hidden.
        EXPECT_EQ(!okno->AdvGroupBoxWyszukiwanie1->isHidden(), p.pelneSzukanie) << p.opis;
        EXPECT_EQ(okno->AdvGroupBoxWysz2->isHidden(), p.pelneSzukanie) << p.opis;
        EXPECT_EQ(okno->BezListyPacjentow, !p.pelneSzukanie) << p.opis;
        // Without the list right nobody is listed until a search.
        EXPECT_EQ(Lista().size(), p.pelneSzukanie ? 7 : 0) << p.opis;
        // The label has to agree with the list: the fixture's 7 patients with the full search, 0
        // without it.
        EXPECT_EQ(okno->LabelLiczba->text(), QStringLiteral("Liczba pacjentów: %1").arg(p.pelneSzukanie ? 7 : 0)) << p.opis;
    }
    // The activation's other steps, once per showing.
    Otworz(3);
    EXPECT_EQ(okno->windowTitle(), NazwaProgramu + QStringLiteral(" [ Gabinet 3 ]"));
    // The calls of the earlier showings are still recorded, so only the last two are compared.
    // Their order is part of the check: the station first, then the description style.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")).mid(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")).size() - 2),
              (QStringList{QStringLiteral("TFormCreateWydruk::UstawStanowisko(3)"),
                           QStringLiteral("TFormCreateWydruk::UstawStylOpisu()")}));
    // The count of calls before the repeated activation. An equal count afterwards proves that no
    // service was called again.
    const int wywolania = uslugi.wywolania.size();
    okno->FormActivate();  // back from a nested dialog: nothing again
    EXPECT_EQ(uslugi.wywolania.size(), wywolania);
}

// The layout file is keyed by station and section: "1_3" is section 3 of station 1. Station 1
// hides the section and keeps height 80, while station 2 shows it and, having no height saved,
// gets -1.
TEST_F(OknoWizyt, UkladSekcjiStanowiska)
{
    // Written before the window is opened for a station, since the layout is taken from the file
    // on the way through that opening.
    QFile f(PlikSekcji);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Sekcja]\r\n1_3=0\r\n2_3=1\r\n[Height]\r\n1_3=80\r\n");
    f.close();
    Otworz(1);
    EXPECT_FALSE(okno->SekcjeWizyty.Widoczna[3]);
    EXPECT_EQ(okno->SekcjeWizyty.Wysokosc[3], 80);
    Otworz(2);
    EXPECT_TRUE(okno->SekcjeWizyty.Widoczna[3]);
    EXPECT_EQ(okno->SekcjeWizyty.Wysokosc[3], -1);
}

TEST_F(OknoWizyt, PolaSzukaniaIOkresy)
{
    Otworz(1);
    // The saved field comes back, a bad index falls back to item 0.
    UstawieniaFormWizyty u;
    // Only the settings are passed this time, without the rights or the activation, so the search
    // field has to be restored by Ustaw itself.
    u.IdStanowiska = 1;
    u.IndeksWyszukiwania = 42;
    okno->Ustaw(u);
    EXPECT_EQ(okno->AdvComboBox1->currentIndex(), 0);
    // The hint button belongs to item 0 and goes away for the surname field. isVisibleTo asks
    // whether it would be seen if the window were shown, which it is not.
    EXPECT_TRUE(okno->SpeedButtonFiltrWyszukajHint->isVisibleTo(okno.get()));

    okno->AdvComboBox1->setCurrentIndex(PoleNazwisko);
    // The chosen field is stored in the settings at once, not when the window closes.
    EXPECT_EQ(Ust.FiltrWizyty2, PoleNazwisko);
    EXPECT_FALSE(okno->SpeedButtonFiltrWyszukajHint->isVisibleTo(okno.get()));
    // Lower case typed, capitalised surnames found: the search ignores case.
    QTest::keyClicks(okno->AdvEditSzukaj, QStringLiteral("now"));
    EXPECT_EQ(Lista(), (QStringList{QStringLiteral("Nowak"), QStringLiteral("Nowakowski")}));
    // Typing delays the count, so the label has to be waited for, while the list above is already
    // right.
    QTRY_COMPARE(okno->LabelLiczba->text(), QStringLiteral("Liczba pacjentów: 2"));

    // Ticking one period box unticks the other and searches once.
    okno->DateTimePickerDataOd->setDate(QDate(2026, 3, 10));
    okno->DateTimePickerDataDo->setDate(QDate(2026, 4, 2));
    // Ticking either box enables the dates. The counter is zeroed only afterwards, so the search
    // this first tick causes stays out of the measurement.
    okno->CheckBoxDataWizyty->setChecked(true);
    EXPECT_TRUE(okno->DateTimePickerDataOd->isEnabled());
    otwarcia = 0;
    okno->CheckBoxDataRezerwacji->click();
    // Unticking the other box also changes its state. A second open here would mean that this
    // change had started a search of its own.
    EXPECT_EQ(otwarcia, 1);
    EXPECT_FALSE(okno->CheckBoxDataWizyty->isChecked());
    EXPECT_EQ(Lista(), QStringList{QStringLiteral("Nowak")});
    otwarcia = 0;
    okno->CheckBoxDataWizyty->click();
    EXPECT_EQ(otwarcia, 1);
    EXPECT_FALSE(okno->CheckBoxDataRezerwacji->isChecked());
    EXPECT_EQ(Lista(), (QStringList{QStringLiteral("Nowak"), QStringLiteral("Nowakowski")}));
    // With neither box ticked the dates have no use, so they and their label are disabled.
    okno->CheckBoxDataWizyty->click();
    EXPECT_FALSE(okno->DateTimePickerDataOd->isEnabled());
    EXPECT_FALSE(okno->LabelOd->isEnabled());

    // The English variant searches the birth date in field 3.
    okno->UstawWersjeIrlandzka();
    EXPECT_EQ(okno->AdvComboBox1->itemText(3), QStringLiteral("D.O.B."));
    // The caption and the search depend on different things: the call above renames the item,
    // while this global makes field 3 search the birth date.
    WersjaIrlandzka = true;
    // The earlier "now" is removed before the field changes, otherwise it would be searched for in
    // the new field.
    okno->AdvEditSzukaj->clear();
    okno->AdvComboBox1->setCurrentIndex(PolePesel);
    QTest::keyClicks(okno->AdvEditSzukaj, QStringLiteral("1970"));
    // Set back straight after the typing, because neither SetUp nor TearDown resets this global
    // and later tests would see it.
    WersjaIrlandzka = false;
    EXPECT_EQ(Lista(), QStringList{QStringLiteral("O'Brien")});
}

// Typing lists at every letter but counts once the typing pauses, and always the list last shown; any other
// search counts at once and drops a count still waiting.
TEST_F(OknoWizyt, LiczbaPoPrzerwieWPisaniu)
{
    Otworz(1);
    okno->AdvComboBox1->setCurrentIndex(PoleNazwisko);
    // Number of count queries the database has actually run. The trace is set after the window is
    // opened, so the count made by the opening is not included.
    int liczenia = 0;
    // SQLite calls this function as each statement starts. It has to be a plain C function, so the
    // lambda captures nothing and reaches the counter through the context pointer.
    sqlite3_trace_v2(
        dm.ADOBazaMirovel.Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* p, void*) -> int {
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
            // The prefix must match the window's count query to the letter, case included. If that
            // query is reworded, this text has to change with it, or the counter stays at 0.
            if (sql && QByteArray(sql).startsWith("select count(*) from kartoteka"))
                ++*static_cast<int*>(ctx);
            return 0;
        },
        &liczenia);
    otwarcia = 0;
    QTest::keyClicks(okno->AdvEditSzukaj, QStringLiteral("nowak"));
    // One open for each of the five letters typed.
    EXPECT_EQ(otwarcia, 5);
    EXPECT_EQ(Lista(), (QStringList{QStringLiteral("Nowak"), QStringLiteral("Nowakowski")}));
    EXPECT_EQ(liczenia, 0);
    // The label loses its number while a count is waiting, so an old number never stands beside a
    // new list.
    EXPECT_EQ(okno->LabelLiczba->text(), QStringLiteral("Liczba pacjentów: "));
    QTRY_COMPARE(okno->LabelLiczba->text(), QStringLiteral("Liczba pacjentów: 2"));
    EXPECT_EQ(liczenia, 1);

    // The box now holds "nowakowski", and the label is blank again because the list has changed.
    QTest::keyClicks(okno->AdvEditSzukaj, QStringLiteral("owski"));
    EXPECT_EQ(okno->LabelLiczba->text(), QStringLiteral("Liczba pacjentów: "));
    // The second count is this click's own, and it gives 0 because no archived patient matches the
    // typed name.
    okno->CheckBoxArchiwum->click();  // before the pause: its own search counts at once
    EXPECT_EQ(liczenia, 2);
    EXPECT_EQ(okno->LabelLiczba->text(), QStringLiteral("Liczba pacjentów: 0"));
    // Time for a count left over from the typing to run. If it had not been dropped, the counter
    // would reach 3.
    QTest::qWait(600);
    EXPECT_EQ(liczenia, 2) << "the typed search's count no longer waits";
    okno->CheckBoxArchiwum->click();
    EXPECT_EQ(okno->LabelLiczba->text(), QStringLiteral("Liczba pacjentów: 1"));
    // The trace has to go before the test ends: it holds the address of a local variable, and
    // TearDown still uses this connection.
    sqlite3_trace_v2(dm.ADOBazaMirovel.Handle(), 0, nullptr, nullptr);
}

// Shown from the start window, the window is painted before the active patients are counted (a read of them all
// on the module's new connection); the count then shown is that of the list and data of that moment, whatever
// happened between the showing and the paint.
TEST_F(OknoWizyt, LiczbaPoPierwszymMalowaniu)
{
    // One row per thing that can happen between the showing and the first paint. The action runs
    // in that gap; liczba is the number the label must end with, and poMalowaniu tells on which
    // side of the paint the count falls.
    struct P {
        const char* opis;
        int pole;
        std::function<void()> przedMalowaniem;
        const char* liczba;
        bool poMalowaniu;  // counted after the paint (not by a search of its own before it)
    } przypadki[] = {
        {"samo pokazanie", PoleDanePodstawowe, [] {}, "7", true},
        {"pokaż archiwum", PoleDanePodstawowe, [this] { okno->CheckBoxArchiwum->click(); }, "1", false},
        {"nazwisko wpisane", PoleNazwisko, [this] { QTest::keyClicks(okno->AdvEditSzukaj, QStringLiteral("nowak")); },
         "2", true},
        {"pacjent dopisany", PoleDanePodstawowe,
         [this] {
             // Written straight to the database, so the open list still has 7 patients while the
             // count must give 8: the number comes from the data, not from the rows shown. The row
             // stays for the rest of the test, so this case has to be last.
             ASSERT_TRUE(dm.ADOBazaMirovel.Exec(QStringLiteral("insert into kartoteka (NAZWISKO, archiwum) "
                                                                "values ('Dopisany', 0)")));
         },
         "8", true},
    };
    // Paints and counts go into one list, so their order can be read from the positions. An event
    // filter is needed because the paint happens inside the window.
    struct Zdarzenia : QObject {
        QStringList lista;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Only the first paint of a case is noted, as the window may be repainted many times
            // while the test waits.
            if (e->type() == QEvent::Paint && !lista.contains(QStringLiteral("malowanie")))
                lista << QStringLiteral("malowanie");
            // False lets the event go on to the window, which must really be painted for the
            // waiting count to run.
            return false;
        }
    } zdarzenia;
    okno->installEventFilter(&zdarzenia);
    // The same trace as in the typing test, but it appends to the event list instead of counting.
    sqlite3_trace_v2(
        dm.ADOBazaMirovel.Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* p, void*) -> int {
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
            if (sql && QByteArray(sql).startsWith("select count(*) from kartoteka"))
                *static_cast<QStringList*>(ctx) << QStringLiteral("liczenie");
            return 0;
        },
        &zdarzenia.lista);
    for (const P& p : przypadki) {
        // Hidden first, so that the show below is a new showing in each case. The archive box and
        // the search text are also undone, as the previous case may have changed them.
        okno->hide();
        okno->CheckBoxArchiwum->setChecked(false);
        okno->AdvEditSzukaj->clear();
        UstawieniaFormWizyty u;
        u.IdStanowiska = 1;
        u.IndeksWyszukiwania = p.pole;
        okno->Ustaw(u);
        okno->UstawPrawaStanowiska();
        // The resets above may have run searches and counts of their own. They are dropped so that
        // only what follows the showing is recorded.
        zdarzenia.lista.clear();
        okno->show();
        // The events have not been processed yet: the list is already there, but the label has no
        // number and neither a paint nor a count is noted.
        EXPECT_EQ(Lista().size(), 7) << p.opis;
        EXPECT_EQ(okno->LabelLiczba->text(), QStringLiteral("Liczba pacjentów: ")) << p.opis;
        EXPECT_EQ(zdarzenia.lista, QStringList()) << p.opis;
        p.przedMalowaniem();
        // Waits until a number follows the colon, at most 5 seconds. A timeout is reported by the
        // check on the next line.
        QTest::qWaitFor([&] { return !okno->LabelLiczba->text().endsWith(QLatin1String(": ")); }, 5000);
        EXPECT_EQ(okno->LabelLiczba->text(), QStringLiteral("Liczba pacjentów: ") + QLatin1String(p.liczba)) << p.opis;
        // Once painted, whatever waited for the paint has had its turn: nothing more is counted.
        QTest::qWaitFor([&] { return zdarzenia.lista.contains(QStringLiteral("malowanie")); }, 5000);
        // Runs whatever is still queued, so that a second count would show up in the check below.
        QCoreApplication::processEvents();
        EXPECT_EQ(zdarzenia.lista.count(QStringLiteral("liczenie")), 1) << p.opis;
        // In the plain showing the paint is at 0 and the count at 1, which gives true. The archive
        // click counts at once, so the count is at 0 and the paint at 1, which gives false.
        EXPECT_EQ(zdarzenia.lista.indexOf(QStringLiteral("malowanie")) < zdarzenia.lista.indexOf(QStringLiteral("liczenie")),
                  p.poMalowaniu)
            << p.opis << ' ' << zdarzenia.lista.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(okno->LabelLiczba->text(), QStringLiteral("Liczba pacjentów: ") + QLatin1String(p.liczba)) << p.opis;
    }
    // The trace and the filter both refer to a local object, so they are taken off before more
    // work is done on the window.
    sqlite3_trace_v2(dm.ADOBazaMirovel.Handle(), 0, nullptr, nullptr);
    okno->removeEventFilter(&zdarzenia);

    // Called without a showing (back from a nested window, or before the window is shown), it counts at once.
    okno->hide();
    Otworz(1);
    // No waiting is needed, and the patient added above is included: 7 and 1 make 8.
    EXPECT_EQ(okno->LabelLiczba->text(), QStringLiteral("Liczba pacjentów: 8"));
}

// Clicks are sent as the header's signal, so the test needs neither a shown window nor mouse
// positions. The first click on a column sorts upwards, the second on the same column downwards.
TEST_F(OknoWizyt, SortowanieNaglowkiem)
{
    Otworz(1);
    QHeaderView* h = okno->DBAdvGrid1->horizontalHeader();
    // Grid columns follow the order of PolaListy, so the field's place there is its column number.
    const int nazwisko = TFormWizyty::PolaListy().indexOf(QStringLiteral("NAZWISKO"));
    emit h->sectionClicked(nazwisko);
    EXPECT_EQ(Lista().first(), QStringLiteral("Ab_c"));
    emit h->sectionClicked(nazwisko);
    EXPECT_EQ(Lista().first(), QStringLiteral("Ślusarz"));
    // Both name fields are reversed, not only the clicked one. The text is compared exactly,
    // including the two spaces before "desc".
    EXPECT_EQ(okno->SortowanieSQL, QStringLiteral(" order by NAZWISKO  desc, IMIE desc"));
    emit h->sectionClicked(0);  // no field: ignored
    EXPECT_EQ(okno->SortowanieSQL, QStringLiteral(" order by NAZWISKO  desc, IMIE desc"));
    // The cells: street with its number, patient sections summarised.
    const QAbstractItemModel* m = okno->DBAdvGrid1->model();
    // The row is looked up after the sorting, since the position of a patient depends on it.
    const int wiersz = Lista().indexOf(QStringLiteral("Nowakowski"));
    EXPECT_EQ(m->index(wiersz, 8).data().toString(), QStringLiteral("Krótka 12a"));
    EXPECT_EQ(m->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Ulica"));
}

// Station 2 has only the reduced search. Enter searches with a PESEL of 11 characters, or with a
// first name and a surname of at least 2 characters each: "A" with "Nowak" does nothing, while
// "maria" with "kowalska" opens the list.
TEST_F(OknoWizyt, OgraniczoneSzukanieKlawiszEnter)
{
    Otworz(2);
    // The last two rows hold characters that are wildcards in an SQL LIKE. They are long enough to
    // start a search but have to find nobody: taken as wildcards, "%%" would list everyone.
    struct P {
        const char* opis;
        // The box that receives Enter, given as a pointer to a member of the window.
        QLineEdit* TFormWizyty::*pole;
        const char *pesel, *imie, *nazwisko;
        bool szuka;
        QStringList lista;
    } przypadki[] = {
        {"10 znaków PESEL", &TFormWizyty::AdvEditWyszuk2Pesel, "8001011234", "", "", false, {}},
        {"11 znaków PESEL", &TFormWizyty::AdvEditWyszuk2Pesel, "80010112345", "", "", true, {QStringLiteral("Nowak")}},
        {"imię za krótkie", &TFormWizyty::AdvEditSzuk2Naz, "", "A", "Nowak", false, {}},
        {"nazwisko za krótkie", &TFormWizyty::AdvEditSzuk2Imie, "", "Anna", "N", false, {}},
        {"imię i nazwisko", &TFormWizyty::AdvEditSzuk2Imie, "", "maria", "kowalska", true, {QStringLiteral("Kowalska")}},
        {"procenty w nazwach", &TFormWizyty::AdvEditSzuk2Naz, "", "%%", "%%", true, {}},
        {"podkreślniki w PESEL", &TFormWizyty::AdvEditWyszuk2Pesel, "___________", "", "", true, {}},
    };
    for (const P& p : przypadki) {
        // All three boxes are filled for each row, so that text left from the previous one cannot
        // satisfy a rule.
        okno->AdvEditWyszuk2Pesel->setText(QString::fromUtf8(p.pesel));
        okno->AdvEditSzuk2Imie->setText(QString::fromUtf8(p.imie));
        okno->AdvEditSzuk2Naz->setText(QString::fromUtf8(p.nazwisko));
        otwarcia = 0;
        QTest::keyClick((okno.get()->*p.pole), Qt::Key_Return);
        EXPECT_EQ(otwarcia, p.szuka ? 1 : 0) << p.opis;
        // Without a search the list is still that of an earlier row, so it is compared only when
        // one ran.
        if (p.szuka)
            EXPECT_EQ(Lista(), p.lista) << p.opis;
    }
    // The full search does nothing on such a station.
    otwarcia = 0;
    okno->SpeedButton1->click();
    EXPECT_EQ(otwarcia, 0);
}

TEST_F(OknoWizyt, UsuwaniePacjenta)
{
    Otworz(1);
    // Makes the patient the query's current record, which is the one the delete button acts on.
    auto wybierz = [&](const char* nazwisko) {
        ASSERT_TRUE(dm.ADOQPacjenci.Locate(QStringLiteral("NAZWISKO"), QString::fromUtf8(nazwisko)));
    };
    // A patient with visits: the question comes first and the refusal only after a yes. Nobody
    // leaves the list.
    wybierz("Nowak");
    okno->ButtonUsunPacjent->click();
    EXPECT_EQ(komunikaty.pytania, QStringList{QStringLiteral("Czy chcesz usunąć wybranego pacjenta?")});
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Nie można usunąć wybranej osoby, ponieważ do osoby dopisane są już wizyty!")});
    EXPECT_EQ(Lista().size(), 7);

    wybierz("O'Brien");
    // Answering no must leave the patient where they are.
    odpowiedzUsun = false;
    okno->ButtonUsunPacjent->click();
    EXPECT_EQ(Lista().size(), 7);

    odpowiedzUsun = true;
    // The refusal shown for Nowak is still recorded and would spoil the check that a successful
    // delete shows no message.
    komunikaty.pokazane.clear();
    okno->ButtonUsunPacjent->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList());
    EXPECT_FALSE(Lista().contains(QStringLiteral("O'Brien")));
    EXPECT_EQ(okno->LabelLiczba->text(), QStringLiteral("Liczba pacjentów: 6"));
    // The deleted patient leaves exactly one row in procedury that points at no patient.
    EXPECT_EQ(W(QStringLiteral("select count(*) from procedury where IDPAC_PROC not in (select IDKARTY from kartoteka)")).toInt(), 1)
        << "diagnosis rows are not the delete's to remove";

    // A trigger that aborts each delete from kartoteka stands in for a database error. The window
    // must report the failure and keep the patient listed.
    E(QStringLiteral("create trigger awaria before delete on kartoteka begin select raise(abort, 'awaria'); end"));
    wybierz("Abxc");
    okno->ButtonUsunPacjent->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie udało się usunąć pacjenta.")});
    EXPECT_TRUE(Lista().contains(QStringLiteral("Abxc")));
}

TEST_F(OknoWizyt, NowyIEdycjaPacjenta)
{
    Otworz(1);
    fake::FormOsoba& osoba = uslugi.pacjenci.formOsoba;
    // One row per way of opening the patient form. zNadawca chooses between the button and a
    // direct NowyPacjent(false), and wynikPokaz is what the faked form returns: 1 for saved, 2 for
    // cancelled. The star in the expected calls is literal text compared as it stands.
    struct P {
        const char* opis;
        bool zNadawca;
        int idRezerwacji;
        int wynikPokaz;
        int istniejacy;  // IdIstniejacejOsoby of the form's result
        QStringList wywolania;
        QStringList lista;  // the list afterwards (empty: unchanged, 7 patients)
    } przypadki[] = {
        {"anulowany", true, -1, 2, -1,
         {QStringLiteral("TFormOsoba::Przygotuj(true,*)"), QStringLiteral("TFormOsoba::Pokaz(-1)")}, {}},
        {"zapisany", true, -1, 1, -1,
         {QStringLiteral("TFormOsoba::Przygotuj(true,*)"), QStringLiteral("TFormOsoba::Pokaz(-1)")}, {}},
        {"rezerwacja bez pacjenta wypełnia dane", false, -100, 2, -1,
         {QStringLiteral("TFormOsoba::Przygotuj(true,*)"),
          QStringLiteral("TFormOsoba::Wypelnij(Zawada,Ola,Opole,500600700,ola@x.pl)"),
          QStringLiteral("TFormOsoba::Pokaz(-1)")},
         {}},
        {"z przycisku dane rezerwacji nie idą", true, -100, 2, -1,
         {QStringLiteral("TFormOsoba::Przygotuj(true,*)"), QStringLiteral("TFormOsoba::Pokaz(-1)")}, {}},
        {"PESEL istniejącego pacjenta", true, -1, 1, Id("Kowalska"),
         {QStringLiteral("TFormOsoba::Przygotuj(true,*)"), QStringLiteral("TFormOsoba::Pokaz(-1)")},
         {QStringLiteral("Kowalska")}},
    };
    // The booking's details are the same for all rows, but only the row with reservation -100
    // opened without the button may pass them to the form.
    okno->RezNazwisko = QStringLiteral("Zawada");
    okno->RezImie = QStringLiteral("Ola");
    okno->RezMiejscowosc = QStringLiteral("Opole");
    okno->RezTelefon = QStringLiteral("500600700");
    okno->RezEmail = QStringLiteral("ola@x.pl");
    for (const P& p : przypadki) {
        // A full search before each row, so that it starts from all 7 patients.
        okno->SpeedButton1->click();
        okno->IdPacjentaRezerwacji = p.idRezerwacji;
        osoba.wynikPokaz = p.wynikPokaz;
        // The result of the previous row is cleared before the id of an existing patient is set.
        osoba.wynik = {};
        osoba.wynik.IdIstniejacejOsoby = p.istniejacy;
        uslugi.wywolania.clear();
        if (p.zNadawca)
            okno->Button1->click();
        else
            okno->NowyPacjent(false);
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormOsoba::")), p.wywolania) << p.opis;
        // The form has to work on the window's own patient query, not on a copy.
        EXPECT_EQ(osoba.zbior, &dm.ADOQPacjenci) << p.opis;
        // A saved patient ends the booking's link, so the id becomes -1. A cancelled form keeps
        // it: -100 stays -100.
        EXPECT_EQ(okno->IdPacjentaRezerwacji, p.wynikPokaz == 1 ? -1 : p.idRezerwacji) << p.opis;
        if (p.lista.isEmpty())
            EXPECT_EQ(Lista().size(), 7) << p.opis;
        else
            EXPECT_EQ(Lista(), p.lista) << p.opis;
    }

    // "Edytuj" and a double click edit the current patient; an empty list edits nobody.
    okno->SpeedButton1->click();
    uslugi.wywolania.clear();
    okno->ButtonEdytujPacjenta->click();
    // Three attempts but two expected calls: a double click on row 0 edits nobody.
    okno->DBAdvGrid1DblClickCell(1, 3);
    okno->DBAdvGrid1DblClickCell(0, 3);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormOsoba::Przygotuj")),
              (QStringList{QStringLiteral("TFormOsoba::Przygotuj(false,*)"), QStringLiteral("TFormOsoba::Przygotuj(false,*)")}));
    // A text that matches nobody empties the list, so there is no current patient left to edit.
    QTest::keyClicks(okno->AdvEditSzukaj, QStringLiteral("nikt taki"));
    uslugi.wywolania.clear();
    okno->ButtonEdytujPacjenta->click();
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormOsoba::")), QStringList());
}

TEST_F(OknoWizyt, ZamykanieIZdarzenia)
{
    // The rows cover what can stop the closing. odpowiedz is the queue of answers to the question
    // about unsent events, left empty where no question may be asked.
    struct P {
        const char* opis;
        bool podpis;
        int zdarzenia;
        QList<bool> odpowiedz;
        bool zamyka;
        QString napis;
    } przypadki[] = {
        {"żądanie podpisu czeka", true, 3, {}, false, QStringLiteral("Zdarzenia Med. [3]")},
        {"0 zdarzeń", false, 0, {}, true, QStringLiteral("Zdarzenia Med.")},
        {"3 zdarzenia, Tak", false, 3, {true}, true, QStringLiteral("Zdarzenia Med. [3]")},
        {"3 zdarzenia, Nie lub Anuluj", false, 3, {false}, false, QStringLiteral("Zdarzenia Med. [3]")},
    };
    for (const P& p : przypadki) {
        // The fakes are set before the window is opened, because the activation puts the number of
        // events on the button. With 0 events the brackets are left out.
        uslugi.ezdrowie.formZM.liczbaZdarzen = p.zdarzenia;
        uslugi.podpisy.formSignTab.aktywneZadanie = p.podpis;
        Otworz(1);
        EXPECT_EQ(okno->ButtonSendZM->text(), p.napis) << p.opis;
        uslugi.wywolania.clear();
        komunikaty.pytania.clear();
        komunikaty.odpowiedzi = p.odpowiedz;
        EXPECT_EQ(okno->FormCloseQuery(), p.zamyka) << p.opis;
        // A waiting signature comes before the events: its window is shown and the closing
        // refused, and with 3 events still unsent the question about them is not asked.
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSignTab::ShowModal")).size(), p.podpis ? 1 : 0) << p.opis;
        const QStringList pytanie{QStringLiteral("Uwaga|UWAGA! Liczba zdarzeń medycznych do wysłania [3]\r\n\r\nCzy zamknąć Mirovel?")};
        EXPECT_EQ(komunikaty.pytania, !p.podpis && p.zdarzenia ? pytanie : QStringList()) << p.opis;
    }
    // The events are asked for the window's own station only.
    EXPECT_EQ(uslugi.ezdrowie.formZM.idStanowiska, 1);
    EXPECT_TRUE(uslugi.ezdrowie.formZM.tylkoStanowisko);

    // Ctrl+F5 anywhere in the program shows the waiting request; the key goes no further.
    uslugi.wywolania.clear();
    uslugi.podpisy.formSignTab.aktywneZadanie = true;
    QTest::keyClick(okno->AdvEditSzukaj, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSignTab::ShowModal")).size(), 1);
    // With the signature window already visible the key must not open it again. The calls are not
    // cleared in between, so the count stays at 1.
    uslugi.podpisy.formSignTab.widoczne = true;
    QTest::keyClick(okno->AdvEditSzukaj, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSignTab::ShowModal")).size(), 1);
}

}  // namespace

namespace {

TEST_F(OknoWizyt, PapierFirmowyDoNowegoPlikuWFolderzeDokumentow)
{
    QTemporaryDir dokumenty;
    ASSERT_TRUE(dokumenty.isValid());
    const QString folder = dokumenty.path() + QLatin1Char('/');
    // The steps of Otworz are written out because this test also needs its own documents folder in
    // the settings.
    UstawieniaFormWizyty u;
    u.IdStanowiska = 1;
    u.DataOd = u.DataDo = QDate(2026, 3, 10);
    u.FolderDokumentow = folder;
    okno->Ustaw(u);
    okno->UstawPrawaStanowiska();
    okno->FormActivate();
    ASSERT_TRUE(dm.ADOQPacjenci.Locate(QStringLiteral("NAZWISKO"), QStringLiteral("Kowalska")));
    // Only calls made after this point belong to the letters.
    const int przed = uslugi.wywolania.size();
    okno->Listownik1->trigger();
    okno->Listownik1->trigger();  // a second letter at once never takes the first one's file
    const QStringList wywolania = uslugi.wywolania.mid(przed);
    // Two calls for each letter, the preparation and then the saving, so the file names are in the
    // calls at 1 and 3.
    ASSERT_EQ(wywolania.size(), 4) << wywolania.join('\n').toStdString();
    EXPECT_TRUE(wywolania.at(0).startsWith(QStringLiteral("TFormCreateWydruk::PrzygotujListownik(Kowalska Maria,90020254321,")))
        << wywolania.at(0).toStdString();
    EXPECT_TRUE(wywolania.at(0).contains(QStringLiteral("Długa 7")));
    // The name holds the date and the time down to the second, so two letters made within one
    // second would share it. The optional "_1" tells them apart, as in
    // "dokument_mirovle_10-03-2026 12_05_09_1.doc".
    const QRegularExpression wzor(QStringLiteral("^TFormCreateWydruk::ZapiszRTFIOtworz\\((.*dokument_mirovle_\\d\\d-\\d\\d-\\d{4} "
                                                 "\\d\\d_\\d\\d_\\d\\d(_1)?\\.doc)\\)$"));
    const auto pierwszy = wzor.match(wywolania.at(1)), drugi = wzor.match(wywolania.at(3));
    ASSERT_TRUE(pierwszy.hasMatch()) << wywolania.at(1).toStdString();
    ASSERT_TRUE(drugi.hasMatch()) << wywolania.at(3).toStdString();
    EXPECT_TRUE(pierwszy.captured(1).startsWith(folder));
    EXPECT_NE(pierwszy.captured(1), drugi.captured(1));
    // Both letters are on the disk, so the second did not replace the first.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

}  // namespace

namespace {

// The sketch pad from the printouts menu: the current patient's name (surname first) and the last
// background, the station's footer put into the document form first.
TEST_F(OknoWizyt, SzkicownikDlaBiezacegoPacjenta)
{
    Otworz(1);
    ASSERT_TRUE(okno->PopupMenu1->actions().contains(okno->Szkicownik1));
    EXPECT_EQ(okno->Szkicownik1->text(), QStringLiteral("Szkicownik"));
    Ust.PlikSzkicu = m_katalog.filePath(QStringLiteral("sylwetka.png"));
    // An old footer is planted so that the last check can tell whether the command replaced it.
    uslugi.wydruki.formCreateWydruk.ListaStopka = QStringList{QStringLiteral("stopka poprzedniego wydruku")};
    ASSERT_TRUE(dm.ADOQPacjenci.Locate(QStringLiteral("NAZWISKO"), QStringLiteral("Kowalska")));
    QString nazwisko, podklad;
    // Set up before the command, because the trigger does not return while the sketch pad is open.
    // The callback copies what the form was given into local strings and then closes it, which
    // lets the test go on.
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        auto* s = qobject_cast<TFormSzkicownik*>(w);
        ASSERT_TRUE(s);
        nazwisko = s->NazwiskoPacjenta;
        podklad = s->PlikPodkladu;
        s->reject();
    });
    okno->Szkicownik1->trigger();
    EXPECT_EQ(nazwisko, QStringLiteral("Kowalska Maria"));
    EXPECT_EQ(podklad, Ust.PlikSzkicu);
    // Only the replacement is checked here, not the text of the new footer.
    EXPECT_NE(uslugi.wydruki.formCreateWydruk.ListaStopka, QStringList{QStringLiteral("stopka poprzedniego wydruku")});
}

}  // namespace
