// The office window's menus, its printouts pop-up and the medical-events button over a fixture database,
// with the neighbouring windows as recording fakes: what each item hands them, what the results register
// writes (read back by SQL), how "Idź do wizyty" reaches its visit, and what stays hidden or inert.
#include "patients/BazaPacjentow.h"

#include "common/FakeUslugi.h"
#include "common/ModalneOkno.h"
#include "common/PodgladDoPdf.h"
#include "common/PrzerwijPrace.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/MirovelBazaModule.h"
#include "data/util/Pliki.h"
#include "data/stanowiska/Stanowiska.h"
#include "patients/EwidencjaWynikow.h"
#include "patients/ui/TFormEwidencjaWynikow.h"
#include "patients/ui/TFormWizyty.h"
#include "data/widgets/OknoPracy.h"
#include "print/BudowniczowieZewnetrzni.h"
#include "print/DrukarkaProgramu.h"
#include "print/TFormCreateWydruk.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"
#include "stats/RejestracjaStatystyk.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtGui/QAction>
#include <QtPrintSupport/QPrintDialog>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include <functional>
#include <stdexcept>

using pacjenci_test::BazaPacjentow;

namespace {

/// The office window counting the panel refreshes that really run.
class OknoLiczace : public TFormWizyty {
public:
    // Counts refreshes that got past the base window's guard. Wybierz() raises it too, so a test
    // zeroes it after choosing the patient and before the action it measures.
    int odswiezenia = 0;
    void OdswiezPanelPacjenta() override
    {
        // The flag is read before the base call. A call arriving while a refresh is already under
        // way is still passed on but not counted, so nested calls do not inflate the number.
        if (!Odswiezanie)
            ++odswiezenia;
        TFormWizyty::OdswiezPanelPacjenta();
    }
};

// Builds a station record with reporting on and a rights string of 25 ones. The fixture uses it
// for station 1 of type 0 and station 9 of type 1, a difference the settings test relies on.
MirStanowisko Stanowisko(int id, int typSta)
{
    MirStanowisko st;
    st.IDST = id;
    st.NAZWA = QStringLiteral("Gabinet %1").arg(id);
    st.typ_sta = typSta;
    st.prawa = QString(25, QLatin1Char('1'));
    st.ZMRaportuj = true;
    return st;
}

// Fixture with two patients: Anna Nowak with three visits, Jan Kowalski with none. The window
// under test talks to the fakes in `uslugi` and to the real database, so a test can check both the
// calls handed over and the rows left behind.
class MenuOkna : public BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        // A fatal assertion inside the base SetUp() returns from that function alone, so the
        // failure has to be asked for here before its database is used.
        ASSERT_FALSE(HasFatalFailure());
        // The settings are global. They are reset here and again in TearDown(), so no test sees
        // what another one switched on.
        Ust = Ustawienia();
        // The closing slash matters: folder and file names are appended to this path without a
        // separator.
        FolderDanych = katalog.path() + QStringLiteral("/dane/");
        ASSERT_TRUE(QDir().mkpath(FolderDanych + QStringLiteral("zdjecia")));
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        for (const MirStanowisko& st : {Stanowisko(1, 0), Stanowisko(9, 1)}) {
            ListaWszystkichStanowisk.Dodaj(st);
            ListaStanowisk.Dodaj(st);
        }
        // The header and footer of printouts come from these two memos. The two header lines
        // return as a two-element list in ListyPacjentowIStatystyka.
        TFormUstawienia& u = Okno<TFormUstawienia>();
        u.MemoNaglowek->setPlainText(QStringLiteral("Gabinet lekarski\nul. Długa 5"));
        u.MemoStopkaUser->setPlainText(QStringLiteral("Stopka użytkownika"));

        anna = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")}, {QStringLiteral("IMIE"), QStringLiteral("Anna")},
                        {QStringLiteral("PESEL"), QStringLiteral("86010112340")}});
        jan = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Kowalski")}, {QStringLiteral("IMIE"), QStringLiteral("Jan")}});
        // Inserted newest first, which is also the order of the visits grid. wizytyAnny.last() is
        // therefore the oldest visit and stands in row 2 of rows 0 to 2.
        for (const char* d : {"2026-03-10 00:00:00", "2026-02-01 00:00:00", "2026-01-05 00:00:00"})
            wizytyAnny << Wizyta(anna, QString::fromLatin1(d));
        // The window is created after the settings, stations and patients are in place, and it is
        // the first thing TearDown() removes.
        okno = std::make_unique<OknoLiczace>();
        okno->Komunikaty = &komunikaty;
        okno->IdStanowiska = 1;
    }
    // Takes things down against the order of use: the tested window, then the other windows, then
    // the queries they display, and the base fixture last.
    void TearDown() override
    {
        okno.reset();
        Okna::ZniszczWszystkie();
        dm->ADOQueryEwidencjaWynikow.Close();
        dm->ADOQueryWizyty.Close();
        dm->ADOQPacjenci.Close();
        ListaWszystkichStanowisk.Wyczysc();
        ListaStanowisk.Wyczysc();
        Ust = Ustawienia();
        BazaPacjentow::TearDown();
    }
    // Adds a visit at station 1 and returns its id. An omitted number or result is an invalid
    // QVariant and is stored as SQL NULL, which is how a result still to be typed is told from an
    // entered one.
    int Wizyta(int pacjent, const QString& data, const QVariant& numer = {}, const QVariant& wynik = {})
    {
        E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, NazwaWizyty, numer_badania, "
                         "wynik_badania) values (?,?,?,?,?,?)"),
          {pacjent, data, 1, QStringLiteral("Porada"), numer, wynik});
        // Read straight after the insert, since another insert on this connection would replace
        // the value.
        return int(db().LastInsertId());
    }
    /// The whole patient list, the given patient current; -1: a list without rows.
    void Wybierz(int pacjent)
    {
        // Works in three steps whose order counts: the patient list is opened and positioned, the
        // visits are read again for that patient, then the panel is redrawn from both.
        mir::TADOQuery& p = dm->ADOQPacjenci;
        p.Close();
        // The condition 1=0 gives a result set with all its columns but no rows, so field look-ups
        // still find their names.
        p.SetSQL(pacjent == -1 ? QStringLiteral("select * from kartoteka where 1=0")
                               : QStringLiteral("select * from kartoteka order by nazwisko"));
        p.SetParams({});
        p.Open();
        if (pacjent != -1)
            ASSERT_TRUE(p.Locate(QStringLiteral("IDKARTY"), pacjent));
        // Closed and reopened so that the visits are read anew after the patient has changed,
        // rather than left over from the previous choice.
        dm->ADOQueryWizyty.Close();
        dm->ADOQueryWizyty.Open();
        okno->OdswiezPanelPacjenta();
    }
    // Finds a menu item by its object name. Renaming an action in the window means changing the
    // string here as well, because findChild gives null for an unknown name.
    QAction* Pozycja(const char* nazwa) { return okno->findChild<QAction*>(QString::fromLatin1(nazwa)); }
    // The recording document form. Tests put stale values into its fields and then check that the
    // window replaced them.
    fake::FormCreateWydruk& f() { return uslugi.wydruki.formCreateWydruk; }

    FakeUslugi uslugi;
    // Declared before `okno`, which keeps its address; members are destroyed in reverse order, so
    // the recorder outlives the window.
    wspolne::ZapisKomunikatow komunikaty;
    std::unique_ptr<OknoLiczace> okno;
    int anna = -1, jan = -1;
    QList<int> wizytyAnny;
};

QString Id(int id) { return QString::number(id); }

}  // namespace

// The button names the count it is given, whatever sign it has.
TEST_F(MenuOkna, NapisPrzyciskuZdarzen)
{
    // Of the three counts only 4 is shown in brackets; 0 and -1 both give the bare caption.
    const struct {
        int liczba;
        const char* napis;
    } przypadki[] = {{0, "Zdarzenia Med."}, {-1, "Zdarzenia Med."}, {4, "Zdarzenia Med. [4]"}};
    for (const auto& p : przypadki) {
        uslugi.ezdrowie.formZM.liczbaZdarzen = p.liczba;
        okno->OdswiezLicznikZdarzen();
        EXPECT_EQ(okno->ButtonSendZM->text(), QString::fromUtf8(p.napis)) << p.liczba;
        // The field keeps the raw value, so -1 stays -1 even though the caption looks the same as
        // for 0.
        EXPECT_EQ(okno->LiczbaZdarzen, p.liczba);
    }
}

// "Idź do wizyty": the list holds the visit's patient alone, the chosen (oldest) visit is current, and the
// panel is refreshed once; the count is read again after the window.
TEST_F(MenuOkna, IdzDoWizytyJednoOdswiezenie)
{
    // Starts from the other patient with the full list of two, so the checks below can pass only
    // if the window really moved to Anna and narrowed the list.
    Wybierz(jan);
    fake::FormZM& zm = uslugi.ezdrowie.formZM;
    // The answer the fake window gives back: a choice was made, followed by the patient and the
    // visit to go to.
    zm.wynik = {true, anna, wizytyAnny.last()};
    // The count becomes 2 only while the window is open. The caption "[2]" below therefore proves
    // that it was read after the window closed.
    zm.przyShowModal = [&zm] { zm.liczbaZdarzen = 2; };
    uslugi.wywolania.clear();
    // Cleared here because Wybierz() has already refreshed the panel.
    okno->odswiezenia = 0;
    // click() does nothing on a disabled button, so the test enables it itself instead of
    // depending on the state the window left it in.
    okno->ButtonSendZM->setEnabled(true);
    okno->ButtonSendZM->click();

    EXPECT_EQ(okno->odswiezenia, 1);
    EXPECT_EQ(dm->ADOQPacjenci.RecordCount(), 1);
    EXPECT_EQ(dm->ADOQPacjenci.FieldByName(QStringLiteral("IDKARTY")).AsInteger(), anna);
    EXPECT_EQ(dm->ADOQueryWizyty.FieldByName(QStringLiteral("IDWIZYTY")).AsInteger(), wizytyAnny.last());
    // The grid selection has to follow the query: the oldest of three visits is row 2, not the
    // first row a reopened list would start from.
    EXPECT_EQ(okno->DBGrid2->currentIndex().row(), 2);
    EXPECT_EQ(okno->LabelLiczba->text(), QStringLiteral("Liczba pacjentów: 1"));
    EXPECT_EQ(okno->ButtonSendZM->text(), QStringLiteral("Zdarzenia Med. [2]"));
    // The calls in order: station and drafts folder before the window shows, then the station once
    // more and the count. Filtering by prefix leaves out calls made to other fakes.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormZM::")),
              (QStringList{QStringLiteral("TFormZM::UstawStanowisko(true,1)"),
                           QStringLiteral("TFormZM::UstawKopieRobocze(true,%1)").arg(FolderDanych),
                           QStringLiteral("TFormZM::ShowModal()"), QStringLiteral("TFormZM::UstawStanowisko(true,1)"),
                           QStringLiteral("TFormZM::LiczbaZdarzenDoWyslania()")}));
}

// Without the choice the visits are read again: a visit reported meanwhile shows.
TEST_F(MenuOkna, BezWyboruWizytyListaWizytOdczytanaPonownie)
{
    // The result of the fake is left as it was, so this is the path on which no visit was chosen.
    Wybierz(anna);
    int nowa = -1;
    // The visit is inserted while the window is open, standing for one added by the reporting
    // window. Its date is later than Anna's other three.
    uslugi.ezdrowie.formZM.przyShowModal = [&] { nowa = Wizyta(anna, QStringLiteral("2026-04-01 00:00:00")); };
    okno->ButtonSendZM->setEnabled(true);
    okno->ButtonSendZM->click();
    // Three visits from SetUp() and the new one make 4. Being the newest, it heads the list and
    // becomes current, while the patient stays the same.
    EXPECT_EQ(dm->ADOQueryWizyty.RecordCount(), 4);
    EXPECT_EQ(dm->ADOQueryWizyty.FieldByName(QStringLiteral("IDWIZYTY")).AsInteger(), nowa);
    EXPECT_EQ(dm->ADOQPacjenci.FieldByName(QStringLiteral("IDKARTY")).AsInteger(), anna);
}

TEST_F(MenuOkna, EwidencjaWynikowPusta)
{
    // This visit has a number and a result, while Anna's three have neither. None of them waits
    // for a result, so the register has nothing to list.
    Wizyta(jan, QStringLiteral("2026-03-01 00:00:00"), 7, QStringLiteral("ujemny"));
    Pozycja("Ewidencjawynikw1")->trigger();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Wszystkie wyniki zostały już wpisane!")});
    // JesliIstnieje() looks without creating, so null shows that the window was not even built
    // before the message.
    EXPECT_EQ(Okna::JesliIstnieje<TFormEwidencjaWynikow>(), nullptr);
}

// A typed result reaches its visit as typed (quotes and all), the other columns refuse edits, a result the
// column cannot hold is reported and not stored, and the next opening no longer lists the answered visit.
TEST_F(MenuOkna, EwidencjaWynikowZapis)
{
    // The visit with the later date is inserted first. The grid is expected to start with number 5
    // all the same, so its order does not come from the order of inserting.
    const int w2 = Wizyta(jan, QStringLiteral("2026-03-02 00:00:00"), 12);
    const int w1 = Wizyta(anna, QStringLiteral("2026-03-01 00:00:00"), 5);
    // Already has a result, so it must be left out: the grid shows 2 rows, not 3.
    Wizyta(jan, QStringLiteral("2026-03-03 00:00:00"), 20, QStringLiteral("gotowy"));
    // A quote and a whole SQL statement inside the result. It has to be stored as plain text; if
    // it were pasted into the query, the row count checked below would change.
    const QString wynik = QStringLiteral("dodatni'); delete from wizyty; --");
    QStringList naglowki;
    QString bladDlugiego;
    // Handed over before trigger(), which does not return until the modal register is closed.
    // Values needed afterwards are copied into variables outside the handler, as the grid may be
    // gone by then.
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        auto* grid = wspolne::Kontrolka<QTableView>(w, "DBAdvGridNabywcy");
        ASSERT_NE(grid, nullptr);
        QAbstractItemModel* m = grid->model();
        ASSERT_EQ(m->rowCount(), 2);
        for (int k = 0; k < m->columnCount(); ++k) {
            naglowki << m->headerData(k, Qt::Horizontal).toString();
            // Column 2, the result, is the single editable one of the six.
            EXPECT_EQ(bool(m->flags(m->index(0, k)) & Qt::ItemIsEditable), k == 2) << k;
        }
        EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("5"));
        EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("Nowak"));
        // The flags only guide the view, so the model itself is asked to refuse a changed surname
        // too.
        EXPECT_FALSE(m->setData(m->index(0, 4), QStringLiteral("Inny")));
        EXPECT_TRUE(m->setData(m->index(0, 2), wynik));
        EXPECT_EQ(m->index(0, 2).data().toString(), wynik);
        // Row 1 is the visit with number 12. A text of 201 characters is refused, and the SQL
        // check after closing finds its result still NULL.
        EXPECT_FALSE(m->setData(m->index(1, 2), QString(201, QLatin1Char('x'))));
        // value(0) gives an empty string when no message was recorded, so a missing message fails
        // the text comparison below instead of reading past the end of the list.
        bladDlugiego = komunikaty.pokazane.value(0);
        wspolne::Kontrolka<QPushButton>(w, "ButtonZamknij")->click();
    });
    Pozycja("Ewidencjawynikw1")->trigger();
    EXPECT_EQ(naglowki, (QStringList{QStringLiteral("Data wizyty"), QStringLiteral("Numer badania"), QStringLiteral("Wynik"),
                                     QStringLiteral("PESEL"), QStringLiteral("Nazwisko"), QStringLiteral("Imię")}));
    // Read from the table and not from the model, which shows that the value was stored and not
    // merely displayed.
    EXPECT_EQ(S(QStringLiteral("select wynik_badania from wizyty where IDWIZYTY=?"), {w1}).toString(), wynik);
    EXPECT_TRUE(S(QStringLiteral("select wynik_badania is null from wizyty where IDWIZYTY=?"), {w2}).toBool());
    // Anna's three visits from SetUp() and the three added here give 6, so the statement inside
    // the result deleted nothing.
    EXPECT_EQ(S(QStringLiteral("select count(*) from wizyty")).toInt(), 6);
    EXPECT_TRUE(bladDlugiego.startsWith(QStringLiteral("Wystąpił błąd w zapisie danych.\nSprawdź poprawności danych na "
                                                       "formularzu i ponownie wykonaj funkcję.\r\n\r\nBłąd:\r\n")))
        << bladDlugiego.toStdString();

    // Second opening: number 5 now has its result and disappears, number 12 had its text refused
    // and is listed again with an empty result.
    QList<int> zostaly;
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        QAbstractItemModel* m = wspolne::Kontrolka<QTableView>(w, "DBAdvGridNabywcy")->model();
        for (int r = 0; r < m->rowCount(); ++r)
            zostaly << m->index(r, 1).data().toInt();
        EXPECT_TRUE(m->index(0, 2).data().toString().isEmpty());
    });
    Pozycja("Ewidencjawynikw1")->trigger();
    EXPECT_EQ(zostaly, QList<int>{12});
}

// The pop-up names the PDF copy's patient and enables what the current patient and visit allow.
TEST_F(MenuOkna, MenuWydrukow)
{
    // `pacjent` is a selector and not an id: -1 takes the empty list, 0 takes Jan without visits,
    // 1 takes Anna. Only the patient card needs no visit; the other four items need one.
    const struct {
        const char* opis;
        int pacjent;  // -1: none
        bool opis_, podglad, recepta, zalecenia, karta;
    } przypadki[] = {
        {"bez pacjenta", -1, false, false, false, false, false},
        {"pacjent bez wizyt", 0, false, false, false, false, true},
        {"pacjent z wizytą", 1, true, true, true, true, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const int id = p.pacjent == -1 ? -1 : p.pacjent == 0 ? jan : anna;
        Wybierz(id);
        // Leftovers of an earlier printout. Opening the pop-up must overwrite all three, otherwise
        // a PDF copy could be filed under the wrong visit or patient.
        f().IdWizytyDokumentacji = 44;
        f().IdPacjentaDokumentacji = 55;
        f().DodanoDoDokumentacji = true;
        uslugi.wywolania.clear();
        // The signal alone runs the preparation, so the menu need not be shown and closed again.
        emit okno->PopupMenu1->aboutToShow();
        EXPECT_EQ(okno->MPDrukujOpis->isEnabled(), p.opis_);
        EXPECT_EQ(okno->MPPodgladOpisu->isEnabled(), p.podglad);
        EXPECT_EQ(okno->MPDrukujRecepte->isEnabled(), p.recepta);
        EXPECT_EQ(okno->MPDrukujZalecenia->isEnabled(), p.zalecenia);
        EXPECT_EQ(okno->MPDrukujKarte->isEnabled(), p.karta);
        EXPECT_EQ(f().IdWizytyDokumentacji, -1);
        EXPECT_EQ(f().IdPacjentaDokumentacji, id);
        EXPECT_FALSE(f().DodanoDoDokumentacji);
        // The former patient is cleared first in every case, and a new one is named only when
        // there is a current patient. With an empty list the clearing is the only call.
        QStringList oczekiwane{QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(false,-1,)")};
        if (id != -1)
            oczekiwane << QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(true,%1,)").arg(Id(id));
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")), oczekiwane);
    }
}

TEST_F(MenuOkna, Slowniki)
{
    // Ties each item to the title and the number its dictionary window receives. The items are not
    // in numerical order, so a swapped number shows up as a mismatch.
    const struct {
        const char* pozycja;
        const char* tytul;
        int rodzaj;
    } przypadki[] = {
        {"Sowniknazwwizyt1", "Słownik nazw wizyt oraz procedur", 1}, {"Sownikzal1", "Słownik zaleceń", 3},
        {"Leki1", "Słownik leków", 4},                                {"Opisy1", "Słownik opisów", 2},
        {"Rozpoznanie1", "Słownik rozpoznań kody ICD-10", 5},
    };
    for (const auto& p : przypadki) {
        uslugi.wywolania.clear();
        Pozycja(p.pozycja)->trigger();
        // The whole call log is compared, not a filtered part: the dictionary is set before the
        // window shows, and no other fake is called.
        EXPECT_EQ(uslugi.wywolania,
                  (QStringList{QStringLiteral("TFormSlownikWybor::UstawSlownik(%1,%2,,false)")
                                   .arg(QString::fromUtf8(p.tytul))
                                   .arg(p.rodzaj),
                               QStringLiteral("TFormSlownikWybor::ShowModal()")}))
            << p.pozycja;
    }
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

// Items that do nothing, hidden items, and the photo check box kept in the settings at every click.
TEST_F(MenuOkna, PozycjeBezDzialaniaUkryteIZdjecia)
{
    // Applied for station 1, whose rights are all ones, so the items checked below stay hidden
    // even at a station with the full string.
    okno->UstawPrawaStanowiska();
    uslugi.wywolania.clear();
    Pozycja("AnkietaSignOnTabTest1")->trigger();
    EXPECT_TRUE(uslugi.wywolania.isEmpty());
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    for (const char* n : {"Aktualizuj1", "ImportzMDB1", "AnkietaSignOnTabTest1"})
        EXPECT_FALSE(Pozycja(n)->isVisible()) << n;
    // isHidden() tells whether the button itself was hidden. isVisible() would be false for any
    // child of a window that is not shown and would prove nothing.
    EXPECT_TRUE(okno->ButtonGenVizyty->isHidden());
    EXPECT_TRUE(okno->ButtonDelWizyty->isHidden());
    // Each click flips the box, which starts unchecked, so three clicks must leave true, false and
    // true in the settings.
    for (bool stan : {true, false, true}) {
        okno->CheckBoxDrukujZdjecia->click();
        EXPECT_EQ(Ust.DrukujZdjecia, stan);
    }
}

/// The program's document form, whose list of repeated PESEL numbers a test may build its own way.
class FormaZListaPesel : public TFormCreateWydruk {
public:
    // When empty, the program's own list is built; when set, it replaces the building entirely and
    // receives the form to write into.
    std::function<void(TFormCreateWydruk&)> listaPesel;
    void PrzygotujPowtorzonePesel(const QString& tytul) override
    {
        if (listaPesel)
            listaPesel(*this);
        else
            TFormCreateWydruk::PrzygotujPowtorzonePesel(tytul);
    }
};

// The print services with the program's own document form, whose preview writes `plik`, the rest from the
// fakes. They are the registered ones while they live; the ones before are put back when they go, so a test
// that stops at a failed assertion leaves no dangling services behind.
class WydrukiZPrawdziwaForma : public UslugiWydrukow {
public:
    WydrukiZPrawdziwaForma(UslugiWydrukow& reszta, const QString& plik)
        : reszta_(reszta), poprzednie_(RejestrUslug().wydruki)
    {
        podglad.plik = plik;
        // The preview source captures `this`, and the registry holds the same address. That is why
        // the class cannot be copied and has to stay where it was created.
        forma.ZrodloPodgladu = [this] { return &podglad; };
        RejestrUslug().wydruki = this;
    }
    // Puts the former pointer back, so the object must go before the fakes it stands in for. A
    // local variable in a test does, since those belong to the fixture.
    ~WydrukiZPrawdziwaForma() override { RejestrUslug().wydruki = poprzednie_; }
    WydrukiZPrawdziwaForma(const WydrukiZPrawdziwaForma&) = delete;
    WydrukiZPrawdziwaForma& operator=(const WydrukiZPrawdziwaForma&) = delete;
    wspolne::PodgladDoPdf podglad;
    FormaZListaPesel forma;
    // The real form replaces the fake one here; the remaining services are passed through to
    // `reszta_`, which this class does not own.
    uslugi::TFormCreateWydruk& FormCreateWydruk() override { return forma; }
    uslugi::TfrmPreview& frmPreview() override { return reszta_.frmPreview(); }
    uslugi::TFormPodajnikiTest& FormPodajnikiTest() override { return reszta_.FormPodajnikiTest(); }
    std::unique_ptr<uslugi::PO_Podajniki> NowePodajniki() override { return reszta_.NowePodajniki(); }
    uslugi::TFormDrukuRecepte& FormDrukuRecepte() override { return reszta_.FormDrukuRecepte(); }

private:
    UslugiWydrukow& reszta_;
    UslugiWydrukow* poprzednie_;
};

// Through the program's own document form and its registered statistics: each list previews itself, never
// the document built before it (another patient's description, name and PESEL).
TEST_F(MenuOkna, ListyBezBudowniczegoNiePokazujaPoprzedniegoDokumentu)
{
    WydrukiZPrawdziwaForma wydruki(uslugi.wydruki, katalog.path() + QStringLiteral("/podglad.pdf"));
    wydruki.forma.Komunikaty = &komunikaty;
    // Registered for the length of this test and taken back at its end, so that the following
    // tests start without them.
    mir::statystyki::ZarejestrujStatystyki();
    Wybierz(anna);
    for (const char* pozycja : {"h1", "Listapacjentwktrzymieliwizytponaddwalatatemu1", "Zestawienieporadzarok20221"}) {
        SCOPED_TRACE(pozycja);
        // Plants another document in the form before each item. If the list failed to clear or
        // rebuild it, the planted line would still be there after the preview.
        wydruki.forma.WyczyscDokument();
        TFormCreateWydruk::DodajTekst(&wydruki.forma.RichViewEdit1,
                                      QStringLiteral("Opis wizyty: Nowak Anna, PESEL 86010112340"), 0, 0);
        komunikaty.pokazane.clear();
        // Set back for every item, so the expected 1 means one preview for this list and not a sum
        // over the earlier ones.
        wydruki.podglad.pokazan = 0;
        Pozycja(pozycja)->trigger();
        EXPECT_EQ(komunikaty.pokazane, QStringList());
        EXPECT_EQ(wydruki.podglad.pokazan, 1);
        EXPECT_FALSE(wydruki.forma.RichViewEdit1.toPlainText().contains(QStringLiteral("Opis wizyty:")));
    }
    mir::statystyki::WyrejestrujStatystyki();
}

// A list the user stops at its wait window is neither shown nor saved, and its half is not kept for a later
// printout, whether it was built for the preview or to be saved straight to a PDF file.
TEST_F(MenuOkna, PrzerwanaListaNieZostajeWDokumencie)
{
    WydrukiZPrawdziwaForma wydruki(uslugi.wydruki, katalog.path() + QStringLiteral("/podglad.pdf"));
    // Writes part of a list and then asks for the work to stop, leaving the form as it is when a
    // user interrupts a long report.
    const auto polowaIPrzerwij = [](TFormCreateWydruk& f) {
        TFormCreateWydruk::DodajTekst(&f.RichViewEdit1, QStringLiteral("Połowa zestawienia"), 0, 0);
        wspolne::PrzerwijPrace();
    };
    // A reference to the registered entry, so the assignment below changes it for the whole
    // program. `poprzedni` is a copy, as plain auto drops the reference, and can be restored
    // later.
    auto& budowniczy = mir::druk::Budowniczowie().PrzygotujZestawieniePoradZaRok;
    const auto poprzedni = budowniczy;
    // Drops the arguments it does not need and keeps the helper by reference, so the entry has to
    // be put back before the test ends.
    budowniczy = [&polowaIPrzerwij](TFormCreateWydruk& f, int, const QString&, int) { polowaIPrzerwij(f); };
    // The list of repeated PESEL numbers is built by a method of the form and not by a registered
    // builder, hence this second way in.
    wydruki.forma.listaPesel = polowaIPrzerwij;
    Wybierz(anna);
    for (const char* pozycja : {"Zestawienieporadzarok20221", "ListapowtrzonychnumerwPESEL1"}) {
        SCOPED_TRACE(pozycja);
        // The folder may hold PDF files already, so the listing before is compared with the
        // listing after instead of expecting none.
        const QStringList pdfPrzed = QDir(FolderProgramu()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        Pozycja(pozycja)->trigger();
        // Never reset inside the loop, because neither interrupted list may raise it.
        EXPECT_EQ(wydruki.podglad.pokazan, 0);
        EXPECT_FALSE(wydruki.forma.RichViewEdit1.toPlainText().contains(QStringLiteral("Połowa zestawienia")));
        EXPECT_EQ(QDir(FolderProgramu()).entryList({QStringLiteral("*.pdf")}, QDir::Files), pdfPrzed);
    }
    budowniczy = poprzedni;
}

// The reports of many patients: no visit and no patient get a copy, header and footer in, the builder with
// its title and years (or the last full year and the station), the preview with the no-patient flag, which
// is cleared afterwards.
TEST_F(MenuOkna, ListyPacjentowIStatystyka)
{
    // The last full year: a run in 2030 expects 2029 in the caption, the title and the argument.
    const int rok = QDate::currentDate().year() - 1;
    // The caption with the year is written when the menu is about to open, so the signal has to
    // come before the text is read.
    emit okno->Raportyizestawienia1->aboutToShow();
    EXPECT_EQ(Pozycja("Zestawienieporadzarok20221")->text(),
              QStringLiteral("Zestawienie porad za rok %1 - (GUS  ZD-3)").arg(rok));
    // The expected builder calls as the fake logs them. In the first two the last number is the
    // years without a visit, 1 or 2; in the third it is the station. One arg() fills both places
    // marked %1.
    const struct {
        const char* pozycja;
        QString budowa;
    } przypadki[] = {
        {"h1", QStringLiteral("PrzygotujPacjentowBezWizyt(Lista pacjentów, którzy mieli wizytę ponad rok temu,-1,1)")},
        {"Listapacjentwktrzymieliwizytponaddwalatatemu1",
         QStringLiteral("PrzygotujPacjentowBezWizyt(Lista pacjentów, którzy mieli wizytę ponad dwa lata temu,-1,2)")},
        {"Zestawienieporadzarok20221",
         QStringLiteral("PrzygotujZestawieniePoradZaRok(%1,Porady udzielone w roku %1 r.,1)").arg(rok)},
    };
    Wybierz(anna);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pozycja);
        uslugi.wywolania.clear();
        // Visit, photos and recommendations of an earlier document. The report covers many
        // patients, so none of this may reach it.
        f().IdWizytyDokumentacji = 44;
        f().ListaZdjec = QStringList{QStringLiteral("stare.jpg")};
        f().ListaZalecenia = QStringList{QStringLiteral("stara recepta")};
        Pozycja(p.pozycja)->trigger();
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")),
                  (QStringList{QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(false,-1,)"),
                               QStringLiteral("TFormCreateWydruk::") + p.budowa,
                               QStringLiteral("TFormCreateWydruk::PodgladWydruku(false,,-1,true,false)")}));
        // The form's fields as the builder found them, which is what decides the printed content;
        // their values after the preview would not show it.
        const uslugi::PolaDokumentu& w = f().wejsciaZestawienia;
        EXPECT_EQ(w.IdWizytyDokumentacji, -1);
        EXPECT_EQ(w.ListaNaglowek, (QStringList{QStringLiteral("Gabinet lekarski"), QStringLiteral("ul. Długa 5")}));
        EXPECT_EQ(w.ListaStopka, QStringList{QStringLiteral("Stopka użytkownika")});
        EXPECT_TRUE(w.ListaZdjec.isEmpty());
        EXPECT_TRUE(w.ListaZalecenia.isEmpty());
        // The no-patient flag over time: false while the list is built, true during the preview,
        // false again once the item has finished.
        EXPECT_FALSE(w.BezPacjenta);
        EXPECT_TRUE(f().bezPacjentaPodgladu);
        EXPECT_FALSE(f().BezPacjenta);
    }
}

// The report window gets its station and kind before it shows, and the patient of the document is
// cleared first. The comparison takes in the whole log, so an extra or misplaced call fails it.
TEST_F(MenuOkna, ZestawienieWizyt)
{
    Pozycja("Zestawieniewizyt1")->trigger();
    EXPECT_EQ(uslugi.wywolania,
              (QStringList{QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(false,-1,)"),
                           QStringLiteral("TFormRaportZestawienieRejestracja::UstawStanowisko(1)"),
                           QStringLiteral("TFormRaportZestawienieRejestracja::UstawRodzajRaportu(3,false)"),
                           QStringLiteral("TFormRaportZestawienieRejestracja::ShowModal()")}));
}

// The calendar from the office: the mark, the station and the patient while it shows; the mark cleared
// afterwards also when the calendar fails; the reconnect command is the calendar's own.
TEST_F(MenuOkna, KalendarzZGabinetu)
{
    fake::FormRejestracjaKalendarz& k = uslugi.rejestracja.formRejestracjaKalendarz;
    bool znacznikPodczas = false;
    Ust.MaxOnStart = true;
    Wybierz(anna);
    for (bool awaria : {false, true}) {
        SCOPED_TRACE(awaria);
        uslugi.wywolania.clear();
        // Runs while the calendar is open and samples the mark then, since after closing it is
        // already cleared. On the second pass it also throws, imitating a calendar that fails.
        k.przyShowModal = [&] {
            znacznikPodczas = k.ustawienia.OtwartyZWizyt;
            if (awaria)
                throw std::runtime_error("awaria kalendarza");
        };
        // The failing pass calls the method directly: Qt does not support exceptions passing
        // through signal and slot delivery, so trigger() is kept for the pass that succeeds.
        if (awaria)
            EXPECT_THROW(okno->Pokarejestracj1Click(), std::runtime_error);
        else
            Pozycja("Pokarejestracj1")->trigger();
        EXPECT_TRUE(znacznikPodczas);
        EXPECT_FALSE(k.ustawienia.OtwartyZWizyt);
        // The same four calls are expected on both passes. Clearing the mark comes last and must
        // happen even when ShowModal() ends with an exception.
        EXPECT_EQ(uslugi.wywolania,
                  (QStringList{QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(false,-1,)"),
                               QStringLiteral("TFormRejestracjaKalendarz::Ustaw(true,1,%1)").arg(Id(anna)),
                               QStringLiteral("TFormRejestracjaKalendarz::ShowModal()"),
                               QStringLiteral("TFormRejestracjaKalendarz::UstawOtwartyZWizyt(false)")}));
    }
    Wybierz(-1);
    // The hook from the last pass throws and refers to variables of the finished loop, so it is
    // removed before the calendar opens again.
    k.przyShowModal = nullptr;
    uslugi.wywolania.clear();
    Pozycja("Pokarejestracj1")->trigger();
    // Without a current patient the calendar receives -1 in place of the id, while the station is
    // passed as before.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormRejestracjaKalendarz::Ustaw(")),
              QStringList{QStringLiteral("TFormRejestracjaKalendarz::Ustaw(true,1,-1)")});
    uslugi.wywolania.clear();
    Pozycja("Odwiepoczeniezbazdanych1")->trigger();
    EXPECT_EQ(uslugi.wywolania, QStringList{QStringLiteral("TFormRejestracjaKalendarz::Odwiepoczeniezbazdanych1Click()")});
}

// Settings restricted for a registration station; the description style chosen again afterwards.
TEST_F(MenuOkna, UstawieniaProgramu)
{
    // Station 1 is of type 0 and opens the full settings; station 9 is of type 1 and gets the
    // restricted view.
    for (int stanowisko : {1, 9}) {
        okno->IdStanowiska = stanowisko;
        uslugi.wywolania.clear();
        bool ograniczony = false;
        wspolne::PoOtwarciuModalnego([&](QWidget* w) {
            auto* u = qobject_cast<TFormUstawienia*>(w);
            // Ends the handler alone, not the test. `ograniczony` is then left false, and the
            // checks after trigger() still run.
            ASSERT_NE(u, nullptr);
            ograniczony = u->WidokOgraniczony;
        });
        Pozycja("Ustawieniaprogramu1")->trigger();
        EXPECT_EQ(ograniczony, stanowisko == 9);
        // Exactly one call in each pass, made by the item after the settings window, because the
        // style may have been changed there.
        EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::")),
                  QStringList{QStringLiteral("TFormCreateWydruk::UstawStylOpisu()")});
    }
}

// The printer set-up works on the program's own printer object; the help page goes to the browser.
TEST_F(MenuOkna, DrukarkaIPomoc)
{
    // Stays null unless a print dialog really opened. Addresses are compared and not settings, as
    // a choice made on a copy would not reach later printouts.
    QPrinter* wybrana = nullptr;
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        if (auto* d = qobject_cast<QPrintDialog*>(w))
            wybrana = d->printer();
    });
    Pozycja("Ustawieniadrukarki1")->trigger();
    EXPECT_EQ(wybrana, &mir::druk::DrukarkaProgramu());

    QStringList adresy;
    // Replaces the page opener, so no browser starts; returning true reports the page as opened.
    mir::UstawOtwieraczStron([&](const QString& a) {
        adresy << a;
        return true;
    });
    Pozycja("Instrukacjaobsugi1")->trigger();
    // Taken out before the assertions: the opener refers to a local list, and a failed ASSERT
    // would leave the test with it still installed.
    mir::UstawOtwieraczStron(nullptr);
    ASSERT_EQ(adresy.size(), 1);
    EXPECT_TRUE(adresy[0].startsWith(QStringLiteral("https://")));
}

// The hidden renumbering item runs over the data folder; what it cannot do is said.
TEST_F(MenuOkna, AktualizacjaZdjec)
{
    {
        // The inner block closes the file before the item renames it, as an open file cannot be
        // renamed on every system.
        QFile plik(FolderDanych + QStringLiteral("zdjecia/a.jpg"));
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    }
    // The path in the row is relative to the photo folder and matches the empty file made above.
    E(QStringLiteral("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA, SCIEZKA) values (?,?,?)"),
      {wizytyAnny[0], QStringLiteral("a"), QStringLiteral("a.jpg")});
    Pozycja("Aktualizuj1")->trigger();
    // The new name is built from the visit's id and the photo's number within it: the first photo
    // of visit 7 would become zdjecie_7_1.jpg.
    EXPECT_EQ(S(QStringLiteral("select SCIEZKA from zdjecia")).toString(),
              QStringLiteral("zdjecie_%1_1.jpg").arg(wizytyAnny[0]));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    // From here the database rejects any update of the photo table, so the second run fails in SQL
    // and its message must carry the trigger's own text.
    E(QStringLiteral("create trigger blokada before update on zdjecia begin select raise(abort, 'zablokowane'); end"));
    Pozycja("Aktualizuj1")->trigger();
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane[0].contains(QStringLiteral("zablokowane")));
}

// "Karta stałego klienta": the card window for a look-up by number with its delete buttons hidden, and the
// cards report with no copy for a visit or a patient.
TEST_F(MenuOkna, KartaStalegoKlienta)
{
    // No visit, patient -1 and an empty number: the card window opens for a look-up. Its buttons
    // are arranged after the patient is set and before it shows.
    Pozycja("Obsuga1")->trigger();
    EXPECT_EQ(uslugi.wywolania, (QStringList{QStringLiteral("TFormKartaStalego::UstawZWizyty(false)"),
                                             QStringLiteral("TFormKartaStalego::UstawPacjenta(-1,,false)"),
                                             QStringLiteral("TFormKartaStalego::UstawPrzyciski()"),
                                             QStringLiteral("TFormKartaStalego::ShowModal()")}));
    uslugi.wywolania.clear();
    // A visit left from an earlier printout; the report must reset it to -1, or its copy would be
    // filed with that visit.
    f().IdWizytyDokumentacji = 44;
    Pozycja("Zestawieniekart1")->trigger();
    EXPECT_EQ(uslugi.wywolania, (QStringList{QStringLiteral("TFormCreateWydruk::UstawPacjentaDokumentacji(false,-1,)"),
                                             QStringLiteral("TFormRaportKartyKlienta::ShowModal()")}));
    EXPECT_EQ(f().IdWizytyDokumentacji, -1);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}
