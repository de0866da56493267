// The reservation list's "Wczytaj z serwisu" on the offscreen platform, with the bookings read by a
// stand-in: the refusals before any read, the read's error, the import into the shown day, the count in the
// label and the question before an empty answer deletes.
#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "RezerwacjaTestowa.h"
#include "calendar/FiltryList.h"
#include "calendar/listy/BazaList.h"
#include "calendar/ui/TFormRejestracjaLista.h"
#include "data/util/DataCzas.h"
#include "data/db/TADOQuery.h"

namespace {

using online_test::Booking;
using online_test::kDzien;

class OknoOnline : public listy_test::BazaList {
protected:
    void SetUp() override
    {
        BazaList::SetUp();
        // A fatal failure in the base's SetUp returns only from that function, so it has to be
        // checked here before dm and the rest are used.
        if (HasFatalFailure())
            return;
        // Ust outlives the test, so its name is kept for TearDown to put back; otherwise later
        // tests would see "Nakiedy" or whatever a test set.
        poprzedniaDomena = Ust.NakiedyDomena;
        Ust.NakiedyDomena = QStringLiteral("Nakiedy");
        UstawStanowisko(QStringLiteral("klucz-1"), QStringLiteral("prac-7"));
        okno = &Okno<TFormRejestracjaLista>();
        okno->Komunikaty = &komunikaty;
        okno->Dm = dm.get();
        // A fixed today keeps the results independent of the day on which the tests run.
        okno->Dzisiaj = [] { return listy_test::kDzis; };
        okno->CzytnikRezerwacji = [this](const QDate& od, const QDate& doo, const QString& id, const QString& klucz,
                                         RezerwacjaOnlineItemLista& lista, QString& blad) {
            wywolania << QStringLiteral("%1|%2|%3|%4").arg(od.toString(Qt::ISODate), doo.toString(Qt::ISODate), id, klucz);
            lista = odpowiedz;
            blad = bladCzytania;
            return bladCzytania.isEmpty();
        };
        okno->Przygotuj(1, false);
        // An import needs one chosen date; with the filter "from today" the click is refused, as
        // OdmowyPrzedCzytaniem shows.
        okno->AdvOfficeComboBoxRezerwacja->setCurrentIndex(mir::WybranaData);
        okno->DateTimePickerDataRez->setDate(kDzien);
        // With the scope set to the list's own station, the import shows no note about the station
        // it concerns.
        okno->AdvOfficeComboBoxZakres->setCurrentIndex(mir::TegoStanowiska);
    }
    void TearDown() override
    {
        Ust.NakiedyDomena = poprzedniaDomena;
        BazaList::TearDown();
    }

    // Sets up two stations, of which number 1 alone gets the API key and the staff id. The shared
    // list is emptied first, so a test may call this again without doubling the stations.
    void UstawStanowisko(const QString& klucz, const QString& id)
    {
        ListaWszystkichStanowisk.Wyczysc();
        for (int nr : {1, 2}) {
            MirStanowisko st;
            st.IDST = nr;
            st.NAZWA = QStringLiteral("Gabinet %1").arg(nr);
            st.max_poz = 1;
            if (nr == 1) {
                st.rez_www = klucz;
                st.rez_kod = id;
            }
            ListaWszystkichStanowisk.Dodaj(st);
        }
    }

    /// SUBJECT of every listed row, in order.
    QStringList Tematy()
    {
        QStringList t;
        // Walks the data module's query as it stands, without running it again, so the result is
        // what the list holds at that moment. The cursor is left past the last row.
        mir::TADOQuery& q = dm->ADOQueryRejestracjaMirovel;
        for (q.First(); !q.Eof(); q.Next())
            t << q.FieldByName(QStringLiteral("SUBJECT")).AsString();
        return t;
    }

    TFormRejestracjaLista* okno = nullptr;
    QString poprzedniaDomena;
    // One text for each call of the reader, as "from|to|staff id|key"; it stays empty when a click
    // is refused before the read.
    QStringList wywolania;
    RezerwacjaOnlineItemLista odpowiedz;
    QString bladCzytania;
};

}  // namespace

TEST_F(OknoOnline, NapisPrzyciskuZDomeny)
{
    EXPECT_EQ(okno->HTMLButton1->text(), "Wczytaj z serwisu Nakiedy");
    // Przygotuj puts the name into the caption, so the changed setting is followed by another call
    // of it.
    Ust.NakiedyDomena = QStringLiteral("rezerwacje.example");
    okno->Przygotuj(1, false);
    EXPECT_EQ(okno->HTMLButton1->text(), "Wczytaj z serwisu rezerwacje.example");
}

TEST_F(OknoOnline, OdmowyPrzedCzytaniem)
{
    const QString dopisek = QStringLiteral(".\r\n\r\nModuł Konfiguracja [wybierz stanowisko] -> Karta Integracja.");
    // Each row spoils one condition of the import. Station 9 is not in the list, which holds 1 and
    // 2, and a key of one space counts as no key.
    const struct {
        const char* nazwa;
        int stanowisko;
        int dzien;
        QString klucz, id;
        QStringList komunikaty;
    } przypadki[] = {
        {"nieznane stanowisko", 9, mir::WybranaData, "k", "i", {"Brak stanowiska o ID: 9"}},
        {"od dzisiaj", 1, mir::OdDzisiaj, "k", "i",
         {"Rezerwacje z systemu Nakiedy wczytywane są tylko dla konkretnej daty!"}},
        {"bez klucza", 1, mir::WybranaData, " ", "i", {"Nie podano klucza API dla stanowiska: Gabinet 1" + dopisek}},
        {"bez identyfikatora", 1, mir::WybranaData, "k", "",
         {"Nie podano identyfikatora pracownika dla stanowiska: Gabinet 1.\r\n\r\nnModuł Konfiguracja [wybierz "
          "stanowisko] -> Karta Integracja."}},
    };
    for (const auto& p : przypadki) {
        // The key and the id belong to the station, so the list of stations is built anew for each
        // row before the click.
        UstawStanowisko(p.klucz, p.id);
        okno->IdStanowiska = p.stanowisko;
        okno->AdvOfficeComboBoxRezerwacja->setCurrentIndex(p.dzien);
        // The old text shows that a refused click clears the label too, so no count of an earlier
        // import stays beside the refusal.
        okno->LabelLoadOnline->setText(QStringLiteral("stary"));
        komunikaty.pokazane.clear();
        okno->HTMLButton1->click();
        EXPECT_EQ(komunikaty.pokazane, p.komunikaty) << p.nazwa;
        EXPECT_EQ(okno->LabelLoadOnline->text(), "") << p.nazwa;
    }
    // Checked after the loop, this covers all the rows: none of them got as far as the reader.
    EXPECT_TRUE(wywolania.isEmpty());
}

TEST_F(OknoOnline, BladCzytaniaPokazany)
{
    // The trailing spaces belong to the reader's message, and the window has to show it unchanged.
    bladCzytania = QStringLiteral("Błąd autoryzacji!         ");
    okno->HTMLButton1->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{bladCzytania});
    // One day is asked for as a range that ends on the next day: 5 March gives 2024-03-05 to
    // 2024-03-06.
    EXPECT_EQ(wywolania, QStringList{"2024-03-05|2024-03-06|prac-7|klucz-1"});
    EXPECT_EQ(okno->LabelLoadOnline->text(), "");
    EXPECT_EQ(S(QStringLiteral("select count(*) from Schedules")).toInt(), 0);
}

TEST_F(OknoOnline, ImportDniaWidocznyNaLiscie)
{
    // A booking with no online id, already in the day, which the imports must leave alone.
    Rez zwykla;
    zwykla.od = QStringLiteral("2024-03-05 07:00:00");
    zwykla.doo = QStringLiteral("2024-03-05 07:30:00");
    zwykla.temat = QStringLiteral("Zwykła");
    Rezerwacja(zwykla);
    // The second booking has no first name, and its subject must come out as "Zięba" with no space
    // in front.
    odpowiedz = {Booking(11, "Anna", "Nowak", "09:00", "09:30", "Konsultacja"),
                 Booking(12, "", "Zięba", "10:00", "10:30", "Konsultacja")};
    okno->HTMLButton1->click();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('|').toStdString();
    // The label counts the bookings in the answer, so the ordinary one in the list is not
    // included.
    EXPECT_EQ(okno->LabelLoadOnline->text(), "Liczba wczytanych rejestracji: 2");
    EXPECT_EQ(Tematy(), (QStringList{"Zwykła", "Anna Nowak", "Zięba"}));

    // With every station's range the import still concerns the list's own station, after a note.
    okno->AdvOfficeComboBoxZakres->setCurrentIndex(mir::WszystkichStanowisk);
    // The second answer has booking 11 under a new surname and lacks 12. The day is brought in
    // line with it: 11 is changed and not doubled, 12 disappears, and the ordinary booking stays.
    odpowiedz = {Booking(11, "Anna", "Nowak-Kos", "09:00", "09:30", "Konsultacja")};
    okno->HTMLButton1->click();
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{"Rezerwacje z systemu Nakiedy wczytywane będą tylko dla stanowiska: Gabinet 1"});
    EXPECT_EQ(Tematy(), (QStringList{"Zwykła", "Anna Nowak-Kos"}));
    EXPECT_EQ(okno->LabelLoadOnline->text(), "Liczba wczytanych rejestracji: 1");
    EXPECT_FALSE(okno->Zmieniono());
}

TEST_F(OknoOnline, PustaOdpowiedzPyta)
{
    // The first import gives the day one online booking, so that the empty answer below has
    // something to delete.
    odpowiedz = {Booking(11, "Anna", "Nowak", "09:00", "09:30", "Konsultacja")};
    okno->HTMLButton1->click();
    ASSERT_EQ(Tematy(), QStringList{"Anna Nowak"});

    odpowiedz.clear();
    // The user says no: the booking stays in the list, yet the label shows 0, because it counts
    // what the service returned and not what is listed.
    komunikaty.odpowiedzi = {false};
    okno->HTMLButton1->click();
    EXPECT_EQ(komunikaty.pytania,
              QStringList{"Uwaga|Serwis nie zwrócił żadnych rezerwacji na ten dzień. Czy usunąć 1 rezerwacji "
                          "internetowych?"});
    EXPECT_EQ(Tematy(), QStringList{"Anna Nowak"});
    EXPECT_EQ(okno->LabelLoadOnline->text(), "Liczba wczytanych rejestracji: 0");

    komunikaty.odpowiedzi = {true};
    okno->HTMLButton1->click();
    EXPECT_EQ(Tematy(), QStringList{});
    // The table is checked as well, since an empty list alone could come from a filter.
    EXPECT_EQ(S(QStringLiteral("select count(*) from Schedules")).toInt(), 0);
}

TEST_F(OknoOnline, BladBazyPokazanyINicNieZapisane)
{
    // The trigger refuses booking 12, which comes after 11 in the answer. In SQLite raise(abort)
    // undoes only the failing statement, so an empty table means that the import must itself take
    // back an insert of 11 made before it.
    E(QStringLiteral("create trigger wstrzymaj before insert on Schedules when NEW.REZ_I_ID = 12 "
                     "begin select raise(abort, 'odmowa zapisu'); end"));
    odpowiedz = {Booking(11, "Anna", "Nowak", "09:00", "09:30", "Konsultacja"),
                 Booking(12, "", "Zięba", "10:00", "10:30", "Konsultacja")};
    okno->HTMLButton1->click();
    // Fatal on purpose: the next line reads element 0, which must exist.
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane[0].contains(QStringLiteral("odmowa zapisu")));
    EXPECT_EQ(okno->LabelLoadOnline->text(), "");
    EXPECT_EQ(S(QStringLiteral("select count(*) from Schedules")).toInt(), 0);
}
