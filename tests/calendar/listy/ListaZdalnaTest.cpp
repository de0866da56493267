// The other database's registration list on the offscreen platform: a second encrypted file of the same
// schema with its own stations, patients and reservations, reached through the data module's second
// connection; the filters, the status texts, the sort, and the person found here or copied here.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include "BazaList.h"
#include "calendar/FiltryList.h"
#include "calendar/ui/TFormRejestracjaListaZdalna.h"
#include "data/db/TADOQuery.h"

namespace {

using listy_test::kDzis;

// Runs the remote list window against a second database file and checks which rows its filters
// show, how a header click sorts, and what choosing a row returns or adds to the local patients.
// SetUp fills the file through `zdalna`, closes that connection, and then has the data module open
// the same file, because the window reads through the module's queries. Tests set the combo boxes,
// call Przygotuj and read the grid with Kolumna. Wybierz moves the module's query to a row, and
// Wynik() gives back the outcome of the choice.
class ListaZdalna : public listy_test::BazaList {
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base ends only the base's SetUp, so the failure is checked before
        // `katalog` and `dm` are used.
        BazaList::SetUp();
        if (HasFatalFailure())
            return;
        plikZdalny = katalog.filePath(QStringLiteral("rejestracja.db"));
        QString blad;
        ASSERT_TRUE(wspolne::OtworzKopieWzorca(zdalna, plikZdalny, Klucz(), &blad)) << blad.toStdString();
        // Ids 11 and 12 and the names A and B differ from the local stations 1 and 2, so a station
        // name seen in the grid must come from this file.
        Z("insert into STANOWISKA (IDST, NAZWA) values (11, 'Gabinet A'), (12, 'Gabinet B')");
        // The other file's own patients: ids unrelated to the local ones.
        Z("insert into kartoteka (IDKARTY, NAZWISKO, IMIE, PESEL, TELEFON, ADRES, NOTATKI) values "
          "(501, 'Kowalska', 'Anna', '02270803624', '600', 'Kraków', 'uwagi'), "
          "(502, 'NOWAK', 'PIOTR', '', '601', 'Tarnów', ''), "
          "(503, 'Kot', '', '', '', '', ''), "
          "(504, 'Zając', 'Ewa', '', '602', 'Bochnia', 'nowa')");
        // Starts ascend, which is the order expected from an unsorted list. The statuses cover new
        // (0), the second own kind (6), finished (2) and a null one.
        R(11, "2026-03-10 09:00:00", "2026-03-10 09:30:00", "Kowalska Anna", 501, 0);
        R(12, "2026-03-10 10:00:00", "2026-03-10 10:30:00", "Nowak Piotr", 502, 6);
        R(11, "2026-03-11 08:00:00", "2026-03-11 08:30:00", "Kot", 503, 2);
        R(12, "2026-03-12 08:00:00", "2026-03-12 08:30:00", "Zając Ewa", 504, QVariant());
        zdalna.Close();
        ASSERT_TRUE(dm->WykonajSQLZdalnaBaza(QStringLiteral("select * from STANOWISKA"), plikZdalny, true));
        okno = &Okno<TFormRejestracjaListaZdalna>();
        okno->Komunikaty = &komunikaty;
        okno->Dm = dm.get();
        // With today fixed, "na dzisiaj" finds the rows of 10 March 2026 whatever the clock says.
        okno->Dzisiaj = [] { return kDzis; };
    }
    void TearDown() override
    {
        // The window goes first, since its grid reads from the queries; the queries close before
        // the connection they use.
        Okna::ZniszczWszystkie();
        dm->ADOQueryRejZdalna.Close();
        dm->ADOQueryZB.Close();
        dm->ADOQueryZB2.Close();
        dm->ADOConnectionZdalnaBaza.Close();
        BazaList::TearDown();
    }

    // Works only while `zdalna` is open: in SetUp, or after a test has opened it again.
    void Z(const char* sql, const QVariantList& p = {}) { wspolne::Wykonaj(zdalna, QString::fromUtf8(sql), p); }
    void R(int st, const char* od, const char* doo, const char* temat, int pacjent, const QVariant& status)
    {
        // The key is built from the patient id ("{z-501}"), so each reservation needs its own
        // patient id to keep the keys distinct. The note "USG" and the price 120 are the same for
        // every row.
        Z("insert into Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, SUBJECT, NOTES, status, "
          "Cena) values (?,?,?,?,?,?,'USG',?,120)",
          {QStringLiteral("{z-%1}").arg(pacjent), st, pacjent, QString::fromLatin1(od), QString::fromLatin1(doo),
           QString::fromUtf8(temat), status});
    }

    QStringList Kolumna(int kolumna)
    {
        QStringList t;
        auto* m = okno->DBAdvGridNabywcy->model();
        // The model may load its rows in portions; without this loop rowCount would count just
        // those loaded so far.
        while (m->canFetchMore({}))
            m->fetchMore({});
        for (int i = 0; i < m->rowCount(); ++i)
            t << m->index(i, kolumna - 1).data().toString();
        return t;
    }

    // Makes the row current in the module's query, which is the row the window's choose commands
    // take.
    void Wybierz(const QString& temat)
    {
        ASSERT_TRUE(dm->ADOQueryRejZdalna.Locate(QStringLiteral("SUBJECT"), temat)) << temat.toStdString();
    }

    mir::DbConnection zdalna;
    QString plikZdalny;
    TFormRejestracjaListaZdalna* okno = nullptr;
};

TEST_F(ListaZdalna, StanowiskaDniINazwa)
{
    struct Przypadek {
        QString stanowisko;
        int dzien;
        QStringList tematy;
    };
    // An empty station means all stations. "gabinet a" finds "Gabinet A", so the station is
    // compared whole but without regard to letter case.
    const Przypadek przypadki[] = {
        {"", mir::ZdalnaNaDzisiaj, {"Kowalska Anna", "Nowak Piotr"}},
        {"Gabinet B", mir::ZdalnaNaDzisiaj, {"Nowak Piotr"}},
        {"gabinet a", mir::ZdalnaDowolnaData, {"Kowalska Anna", "Kot"}},
        {"Gabinet%", mir::ZdalnaDowolnaData, {}},  // a name, not a pattern
        {"", mir::ZdalnaNaWczoraj, {}},
        {"", mir::ZdalnaNaJutro, {"Kot"}},
        {"", mir::ZdalnaDowolnaData, {"Kowalska Anna", "Nowak Piotr", "Kot", "Zając Ewa"}},
    };
    for (const Przypadek& p : przypadki) {
        // The cases share one window, so the date left by one carries into the next: the tomorrow
        // case sets 11 March and the last case, any date, leaves it there.
        okno->AdvOfficeComboBoxRezerwacja->setCurrentIndex(p.dzien);
        okno->Przygotuj(p.stanowisko, true);
        EXPECT_EQ(Kolumna(1), p.tematy) << p.stanowisko.toStdString() << " " << p.dzien;
    }
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Lista osób z innej bazy danych"));
    EXPECT_EQ(okno->DateTimePickerDataRez->date(), kDzis.addDays(1));  // "na jutro" moved it

    // Typing a name gives "dowolna data" up for the picked date's range.
    okno->AdvOfficeComboBoxRezerwacja->setCurrentIndex(mir::ZdalnaDowolnaData);
    okno->AdvOfficeComboBoxNAZWA->setEditText(QStringLiteral("k"));
    // The date still stands at 11 March, so the day becomes "na jutro"; of that day's rows "Kot"
    // contains the "k".
    EXPECT_EQ(okno->AdvOfficeComboBoxRezerwacja->currentIndex(), int(mir::ZdalnaNaJutro));
    EXPECT_EQ(Kolumna(1), QStringList{"Kot"});
    okno->AdvOfficeComboBoxNAZWA->setEditText(QStringLiteral("%"));
    EXPECT_EQ(Kolumna(1), QStringList{});

    // Status choice: "Zakończona" is stored 2.
    okno->AdvGlowButton5->click();
    EXPECT_EQ(okno->AdvOfficeComboBoxRezerwacja->currentIndex(), int(mir::ZdalnaNaDzisiaj));
    okno->AdvOfficeComboBoxRezerwacja->setCurrentIndex(mir::ZdalnaDowolnaData);
    okno->AdvOfficeComboBoxZakres->setCurrentIndex(3);
    // Choosing a status gives up "dowolna data" as well, so the day has to be set again after each
    // status choice.
    EXPECT_EQ(okno->AdvOfficeComboBoxRezerwacja->currentIndex(), int(mir::ZdalnaNaDzisiaj));
    okno->AdvOfficeComboBoxRezerwacja->setCurrentIndex(mir::ZdalnaDowolnaData);
    EXPECT_EQ(Kolumna(1), QStringList{"Kot"});
    okno->AdvOfficeComboBoxZakres->setCurrentIndex(1);  // "Nowa": 0, and a status never set
    okno->AdvOfficeComboBoxRezerwacja->setCurrentIndex(mir::ZdalnaDowolnaData);
    EXPECT_EQ(Kolumna(1), (QStringList{"Kowalska Anna", "Zając Ewa"}));
}

TEST_F(ListaZdalna, StatusySortowanieIUkrytePrzyciski)
{
    okno->AdvOfficeComboBoxZakres->setCurrentIndex(0);
    okno->AdvOfficeComboBoxRezerwacja->setCurrentIndex(mir::ZdalnaDowolnaData);
    okno->Przygotuj(QString(), false);
    // Own kinds start at status 5, so 6 is the second one, "Rodzaj 2", named in the base fixture.
    // The null status reads as "Nowa".
    EXPECT_EQ(Kolumna(4), (QStringList{"Nowa", "Rodzaj 2", "Zakończona", "Nowa"}));
    EXPECT_TRUE(okno->AdvGlowButtonWybierz->isHidden());
    for (QPushButton* b : {okno->AdvGlowButtonDodaj, okno->AdvGlowButtonEdytuj, okno->AdvGlowButtonUsun})
        EXPECT_TRUE(b->isHidden());

    QHeaderView* h = okno->DBAdvGridNabywcy->horizontalHeader();
    // Sections count from 0 and Kolumna from 1, so section 5 is column 6.
    h->sectionClicked(5);  // "Stanowisko"
    EXPECT_EQ(okno->Sortowanie, QStringLiteral(" order by STANOWISKA.NAZWA asc"));
    EXPECT_EQ(Kolumna(6).first(), QStringLiteral("Gabinet A"));
    h->sectionClicked(5);
    EXPECT_EQ(Kolumna(6).first(), QStringLiteral("Gabinet B"));
    okno->AdvGlowButton5->click();  // the order stays
    EXPECT_EQ(okno->Sortowanie, QStringLiteral(" order by STANOWISKA.NAZWA desc"));
    // A double click outside choose mode chooses nothing.
    okno->DBAdvGridNabywcyDblClickCell(0);
    EXPECT_EQ(okno->Wynik().IdPacjenta, -1);
}

TEST_F(ListaZdalna, OsobaZnalezionaLubSkopiowana)
{
    // The surname differs from the remote "Kowalska", so only the PESEL can lead to this patient.
    const int zPeselem = Osoba(QStringLiteral("Kowalska-Lis"), QStringLiteral("Anna"), QStringLiteral("02270803624"));
    const int zNazwiska = Osoba(QStringLiteral("Nowak"), QStringLiteral("Piotr"));
    // Takes card Z-7, so that the next free number for a surname in Z is 8.
    Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Zieliński")},
             {QStringLiteral("PREFIXKARTY"), QStringLiteral("Z")},
             {QStringLiteral("NRKARTY"), 7}});
    const int przed = S(QStringLiteral("select count(*) from kartoteka")).toInt();
    okno->AdvOfficeComboBoxRezerwacja->setCurrentIndex(mir::ZdalnaDowolnaData);
    okno->AdvOfficeComboBoxZakres->setCurrentIndex(0);
    okno->Przygotuj(QString(), true);

    // A PESEL already here: that patient, nothing copied.
    Wybierz(QStringLiteral("Kowalska Anna"));
    okno->AdvGlowButtonWybierzClick();
    EXPECT_EQ(okno->result(), TFormRejestracjaListaZdalna::mrYes);
    const WynikListyZdalnej w = okno->Wynik();
    EXPECT_EQ(w.IdPacjenta, zPeselem);
    // The name is the remote reservation's subject, not the surname on the local card,
    // "Kowalska-Lis".
    EXPECT_EQ(w.Osoba, QStringLiteral("Kowalska Anna"));
    EXPECT_EQ(w.Opis, QStringLiteral("USG"));
    EXPECT_EQ(w.Cena, 120);
    EXPECT_GT(w.IdRezerwacji, 0);

    // No PESEL: the whole name, whatever the letter case.
    okno->Przygotuj(QString(), true);
    Wybierz(QStringLiteral("Nowak Piotr"));
    okno->Wybierz1->trigger();
    EXPECT_EQ(okno->Wynik().IdPacjenta, zNazwiska);
    EXPECT_EQ(S(QStringLiteral("select count(*) from kartoteka")).toInt(), przed);

    // Nobody here: copied with the next card number of the surname's letter, its texts intact.
    okno->Przygotuj(QString(), true);
    Wybierz(QStringLiteral("Zając Ewa"));
    okno->AdvGlowButtonWybierzClick();
    const int nowy = okno->Wynik().IdPacjenta;
    EXPECT_GT(nowy, zNazwiska);
    // In SQLite `||` with a null gives null, so the comparison also fails if one of these columns
    // was left unset.
    EXPECT_EQ(S(QStringLiteral("select NAZWISKO||'|'||IMIE||'|'||TELEFON||'|'||ADRES||'|'||NOTATKI||'|'||PREFIXKARTY"
                               "||'|'||NRKARTY||'|'||KARTA||'|'||ARCHIWUM from kartoteka where IDKARTY=?"),
                {nowy})
                  .toString(),
              QStringLiteral("Zając|Ewa|602|Bochnia|nowa|Z|8|Z-8|0"));

    // No PESEL and no first name: cannot be chosen, the window stays open.
    okno->Przygotuj(QString(), true);
    // Clears the mrYes of the choice before, so a 0 afterwards shows that this attempt did not
    // close the window.
    okno->setResult(0);
    Wybierz(QStringLiteral("Kot"));
    okno->AdvGlowButtonWybierzClick();
    EXPECT_EQ(okno->result(), 0);
    EXPECT_EQ(okno->Wynik().IdPacjenta, -1);
    EXPECT_EQ(komunikaty.pokazane, QStringList{"Nie można odczytać danych pacjenta."});
    // Of the four attempts only the one for "Zając Ewa" added a card.
    EXPECT_EQ(S(QStringLiteral("select count(*) from kartoteka")).toInt(), przed + 1);
}

TEST_F(ListaZdalna, PustaListaZamykaBezWyboru)
{
    okno->Przygotuj(QString(), true);
    okno->AdvOfficeComboBoxRezerwacja->setCurrentIndex(mir::ZdalnaNaWczoraj);
    okno->AdvGlowButtonWybierzClick();
    // An empty list still closes with mrYes; the caller recognises that nobody was chosen by the
    // id -1.
    EXPECT_EQ(okno->result(), TFormRejestracjaListaZdalna::mrYes);
    EXPECT_EQ(okno->Wynik().IdPacjenta, -1);
}

// The start's date, the end's time range and the status show whole, also for the longest month name and a
// range of the widest digits.
TEST_F(ListaZdalna, KolumnyTerminuMieszczaTekst)
{
    QString blad;
    ASSERT_TRUE(zdalna.Open(plikZdalny, Klucz(), false, &blad)) << blad.toStdString();
    // The ids 601 and 602 have no card in the remote file; they serve to keep the keys distinct,
    // and the rows are listed all the same.
    R(11, "2026-10-28 20:08:00", "2026-10-28 23:58:00", "Październikowy", 601, 3);
    R(11, "2026-09-10 09:30:00", "2026-09-10 10:15:00", "Wrześniowy", 602, 2);
    zdalna.Close();
    okno->Przygotuj(QString(), true);
    okno->AdvOfficeComboBoxRezerwacja->setCurrentIndex(mir::ZdalnaDowolnaData);
    // Called for its side effect: it loads all rows, and UcieteKomorki checks just the rows the
    // model already has.
    Kolumna(1);
    ASSERT_TRUE(Kolumna(3).contains(QStringLiteral("09:30 - 10:15")));
    EXPECT_EQ(listy_test::UcieteKomorki(okno->DBAdvGridNabywcy, {2, 3, 4}), QStringList());
}

}  // namespace

