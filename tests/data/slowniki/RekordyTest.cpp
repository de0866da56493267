// The data module's record functions over a small database: patient texts, card numbers, the texts of the
// last visit and the next reservation, procedures and diagnoses, results, reservations, referring units,
// the loyalty card and the CSV line.
#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

#include "BazaSlownikow.h"
#include "data/util/DataCzas.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/slowniki/Slowniki.h"

using slowniki_test::BazaSlownikow;

// The builders insert one row each and return its id, so a test can set up its patient's history
// in a few lines. The foreign ids are passed in as they are, which lets a test tie rows to
// patients or stations that do not exist.
class Rekordy : public BazaSlownikow {
protected:
    int Wizyta(int pacjent, const QDate& data, int stanowisko, const QVariant& jedKier = {})
    {
        return Wstaw("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY, idstanowisko, JedKier) values (?,?,?,?)",
                     {pacjent, mir::DataNaIsoDzien(data), stanowisko, jedKier});
    }
    int Rezerwacja(int pacjent, const QDateTime& start, int stanowisko, const QVariant& notatka = {})
    {
        // Static, so the KEYFIELD values k1, k2 and so on keep rising over the whole test program
        // and two rows cannot share one.
        static int klucz = 0;
        // A reservation lasts 1800 seconds, half an hour, and starts with status 0; the test of a
        // refused status change relies on that starting value.
        return Wstaw("insert into Schedules (KEYFIELD, ID_PACJENTA, STARTTIME, ENDTIME, ID_STANOWISKA, NOTES, status) "
                     "values (?,?,?,?,?,?,0)",
                     {QStringLiteral("k%1").arg(++klucz), pacjent, mir::DataCzasNaIso(start),
                      mir::DataCzasNaIso(start.addSecs(1800)), stanowisko, notatka});
    }
    // An empty code is stored as NULL. The price 100 and 50, the text of dotyczy, the description
    // and the print flag are the same in each row; the test that loads procedures into a list
    // reads them back.
    int Procedura(int pacjent, int wizyta, int typ, const QString& kod, const QString& nazwa)
    {
        return Wstaw("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, kod_procedury, nazwa_proc, "
                     "cena_proc, cena_proc_gr, dotyczy, opis_proc, wydruk) values (?,?,?,?,?,?,?,?,?,?)",
                     {pacjent, wizyta, typ, kod.isEmpty() ? QVariant() : QVariant(kod), nazwa, 100, 50, "lewa ręka",
                      "opis", 1});
    }
    // A cursor on one patient row, as the windows hand one over.
    std::unique_ptr<mir::TADOQuery> Wiersz(int idPacjenta)
    {
        // The caller owns the query, which is already open and stands on the single row with this
        // IDKARTY.
        auto q = std::make_unique<mir::TADOQuery>(&db());
        q->SetSQL(QStringLiteral("select * from kartoteka where IDKARTY=?"));
        q->SetParams({idPacjenta});
        q->Open();
        return q;
    }
};

TEST_F(Rekordy, PatientNamesAndAddresses)
{
    struct Przypadek {
        QVariantList kolumny;  // imie, nazwisko, kodpocztowy, adres, Ulica, UlicaNumer
        QString imieNazwisko, nazwiskoImie;
        QString kodUlica, kod, ulica, samaMiejscowosc;
    };
    // Missing parts take their separators with them: with a postcode and a house number but no
    // town or street the address is "30-001, 7a". Names are joined with one blank and trimmed at
    // the outer ends only: " Ola " and " Lis " give "Ola   Lis", with three blanks in the middle.
    const Przypadek przypadki[] = {
        {{"Jan", "Kowalski", "00-001", "Warszawa", QStringLiteral("Długa"), "5"}, "Jan Kowalski", "Kowalski Jan",
         QStringLiteral("00-001 Warszawa, Długa 5"), "00-001 Warszawa", QStringLiteral("Warszawa, Długa 5"), "Warszawa"},
        {{{}, "Nowak", {}, {}, "Polna", "3"}, "Nowak", "Nowak", "Polna 3", "", "Polna 3", ""},
        {{"Ewa", {}, {}, QStringLiteral("Kraków"), {}, {}}, "Ewa", "Ewa", QStringLiteral("Kraków"),
         QStringLiteral("Kraków"), QStringLiteral("Kraków"), QStringLiteral("Kraków")},
        {{" Ola ", " Lis ", "30-001", {}, {}, "7a"}, "Ola   Lis", "Lis   Ola", "30-001, 7a", "30-001", "7a", ""},
    };
    for (const Przypadek& p : przypadki) {
        const int id = Wstaw("insert into kartoteka (imie, nazwisko, kodpocztowy, adres, Ulica, UlicaNumer) "
                             "values (?,?,?,?,?,?)",
                             p.kolumny);
        auto q = Wiersz(id);
        const std::string opis = p.imieNazwisko.toStdString();
        // The flag puts the first name in front; false puts the surname in front.
        EXPECT_EQ(NazwiskoImiePacjenta(*dm, true, q.get()), p.imieNazwisko) << opis;
        EXPECT_EQ(NazwiskoImiePacjenta(*dm, false, q.get()), p.nazwiskoImie) << opis;
        // The first flag adds the postcode, the second the street and house number; with both off
        // the town alone is left.
        EXPECT_EQ(AdresPacjenta(*dm, *q, true, true), p.kodUlica) << opis;
        EXPECT_EQ(AdresPacjenta(*dm, *q, true, false), p.kod) << opis;
        EXPECT_EQ(AdresPacjenta(*dm, *q, false, true), p.ulica) << opis;
        EXPECT_EQ(AdresPacjenta(*dm, *q, false, false), p.samaMiejscowosc) << opis;
    }
    // Without a data set: the current patient of ADOQPacjenci; nothing open gives "".
    EXPECT_EQ(NazwiskoImiePacjenta(*dm, true), "");
    E("update kartoteka set archiwum=0");
    dm->ADOQPacjenci.Open();
    // The call without a data set reads the row the cursor stands on, so ADOQPacjenci has to be
    // open and moved to the patient first.
    ASSERT_TRUE(dm->ADOQPacjenci.Locate("nazwisko", "Kowalski"));
    EXPECT_EQ(NazwiskoImiePacjenta(*dm, false), "Kowalski Jan");
}

TEST_F(Rekordy, CompleteAddresses)
{
    struct Przypadek {
        QVariantList kolumny;  // panstwo, kodpocztowy, adres, UlicaNumer
        bool kompletny;
    };
    // A country other than Poland makes the address complete whatever else is missing. With no
    // country, or with Poland in any letter case and with blanks around it, the postcode, town and
    // house number are all needed: " polska " fails because UlicaNumer is NULL.
    const Przypadek przypadki[] = {
        {{"Niemcy", {}, {}, {}}, true},
        {{QStringLiteral(" polska "), "00-001", "Warszawa", {}}, false},
        {{{}, "00-001", "Warszawa", "5"}, true},
        {{"POLSKA", "00-001", "Warszawa", "5"}, true},
        {{{}, "00-001", {}, "5"}, false},
        {{{}, {}, "Warszawa", "5"}, false},
        {{{}, " ", " ", " "}, true},  // not trimmed
    };
    for (const Przypadek& p : przypadki) {
        const int id = Wstaw("insert into kartoteka (panstwo, kodpocztowy, adres, UlicaNumer) values (?,?,?,?)", p.kolumny);
        auto q = Wiersz(id);
        EXPECT_EQ(CzyAdresKompletny(*dm, *q), p.kompletny) << id;
    }
}

TEST_F(Rekordy, AttachmentPasswords)
{
    struct Przypadek {
        QString pesel;
        bool opcja;
        int tryb;
        QString haslo;  // "" for six random digits
        bool czyPesel;
    };
    // Mode 1 takes the last six digits of the PESEL, mode 2 the last eight, and 0 and 7 the whole
    // number: 44051401359 gives 401359, 51401359 or itself. A number of ten digits, an empty one
    // or a switched-off option leads to a random password instead.
    const Przypadek przypadki[] = {
        {"44051401359", true, 1, "401359", true},
        {"44051401359", true, 2, "51401359", true},
        {"44051401359", true, 0, "44051401359", true},
        {"44051401359", true, 7, "44051401359", true},
        {"4405140135", true, 1, "", false},
        {"44051401359", false, 1, "", false},
        {"", true, 0, "", false},
    };
    const QRegularExpression szescCyfr(QStringLiteral("^[0-9]{6}$"));
    for (const Przypadek& p : przypadki) {
        E("delete from kartoteka");
        Wstaw("insert into kartoteka (NAZWISKO, PESEL, archiwum) values ('P', ?, 0)", {p.pesel.isEmpty() ? QVariant() : QVariant(p.pesel)});
        // Closed and opened again so that the query holds the patient just inserted, whose PESEL
        // the password is made from.
        dm->ADOQPacjenci.Close();
        dm->ADOQPacjenci.Open();
        UstawieniaRekordow u;
        u.TeleWizytaCheckBoxPDFProtected = p.opcja;
        u.gTeleWizytaCheckBoxPESELLiczbaCyfr = p.tryb;
        // Starts as the opposite of what is expected, so a call that left the flag untouched would
        // fail the check.
        bool czyPesel = !p.czyPesel;
        const QString haslo = HasloZalacznika(*dm, czyPesel, u);
        EXPECT_EQ(czyPesel, p.czyPesel) << p.pesel.toStdString();
        if (p.haslo.isEmpty()) {
            EXPECT_TRUE(szescCyfr.match(haslo).hasMatch()) << haslo.toStdString();
        } else {
            EXPECT_EQ(haslo, p.haslo);
        }
    }
    // Random passwords differ from call to call.
    QSet<QString> losowe;
    bool czyPesel = false;
    UstawieniaRekordow u;
    u.TeleWizytaCheckBoxPDFProtected = false;
    // If the digits are drawn evenly, the chance that five passwords of six digits are all equal
    // is 1 in 10^24, so the check below does not fail by bad luck.
    for (int i = 0; i < 5; ++i)
        losowe.insert(HasloZalacznika(*dm, czyPesel, u));
    EXPECT_GT(losowe.size(), 1);
}

TEST_F(Rekordy, NextCardNumberPerPrefix)
{
    // NULL and the empty string are the same "no prefix" group: the numbers 3 and 4 stored here
    // make 5 the next one for "".
    for (const auto& [prefiks, numer] : QList<QPair<QVariant, int>>{
             {"AB", 1}, {"AB", 7}, {QVariant(), 3}, {"", 4}, {"CD", 2}, {QStringLiteral("ŻX"), 5}})
        Wstaw("insert into kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) values ('P', ?, ?)", {prefiks, numer});
    struct Przypadek {
        QString prefiks;
        int numer;
    };
    // The next number is the highest of the prefix plus one, and 1 for a prefix not used yet.
    // Letter case is ignored, for Polish letters too: "żx" continues after the 5 of "ŻX". Quotes
    // in a prefix are plain characters, so the two prefixes that hold them are just unused ones.
    const Przypadek przypadki[] = {
        {"AB", 8}, {"ab", 8}, {"", 5}, {"CD", 3}, {"XY", 1}, {"O'Neil", 1}, {"' or 1=1 --", 1}, {QStringLiteral("żx"), 6},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(NastepnyNumerKarty(*dm, p.prefiks, &komunikaty), p.numer) << p.prefiks.toStdString();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());

    db().Close();
    // With the connection closed the result is -1, which cannot be taken for a card number, and
    // the user gets one message.
    EXPECT_EQ(NastepnyNumerKarty(*dm, "AB", &komunikaty), -1);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie można wyliczyć numeru karty!")});
}

TEST_F(Rekordy, CardNumberIndexIsUniqueAndIdempotent)
{
    QString blad;
    ASSERT_TRUE(UtworzIndeksNumeruKarty(db(), &blad)) << blad.toStdString();
    // The second call finds the indexes in place and must succeed as well, so callers need not
    // check for them first.
    ASSERT_TRUE(UtworzIndeksNumeruKarty(db(), &blad)) << blad.toStdString();
    // Number 1 may be used once under "AB" and once without a prefix, and rows without a number
    // may repeat.
    E("insert into kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) values ('A', 'AB', 1)");
    E("insert into kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) values ('B', NULL, 1)");
    E("insert into kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) values ('C', 'AB', NULL)");
    E("insert into kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) values ('D', 'AB', NULL)");
    // Each of these meets a stored row: "ab" equals "AB", and both the empty and the NULL prefix
    // equal the NULL one. SQLite takes NULLs in a unique index as different from each other, so an
    // index on the bare prefix column would let the last row through; the numbers without a prefix
    // have an index of their own.
    for (const char* duplikat : {"insert into kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) values ('X', 'ab', 1)",
                                 "insert into kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) values ('X', '', 1)",
                                 "insert into kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) values ('X', NULL, 1)"})
        EXPECT_FALSE(db().Exec(QString::fromUtf8(duplikat))) << duplikat;
    E("insert into kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) values ('E', NULL, 2)");
    // The two lookups NastepnyNumerKarty runs are served by the indexes.
    const QList<QPair<QString, QString>> zapytania = {
        {"select max(NRKARTY) as numer from kartoteka where PREFIXKARTY = ?", "kartoteka_prefiks_nrkarty"},
        {"select max(NRKARTY) as numer from kartoteka where ifnull(PREFIXKARTY,'') = ''", "kartoteka_nrkarty_bez_prefiksu"},
    };
    for (const auto& [sql, indeks] : zapytania) {
        mir::TADOQuery plan(&db());
        // SQLite answers "explain query plan" with the steps it would take, without running the
        // query. The last column of each step is the text that names the index used.
        plan.SetSQL(QStringLiteral("explain query plan ") + sql);
        // The second query has no placeholder, so nothing may be bound to it.
        if (sql.contains(QLatin1Char('?')))
            plan.SetParams({"AB"});
        plan.Open();
        QString opis;
        for (; !plan.Eof(); plan.Next())
            opis += plan.Fields(plan.FieldCount() - 1).AsString();
        EXPECT_TRUE(opis.contains(indeks)) << opis.toStdString();
    }
    // The refused duplicates left nothing behind: "AB" still ends at 1, and the rows without a
    // prefix end at 2.
    EXPECT_EQ(NastepnyNumerKarty(*dm, "ab", &komunikaty), 2);
    EXPECT_EQ(NastepnyNumerKarty(*dm, "", &komunikaty), 3);
}

TEST_F(Rekordy, CardNumberIndexRefusedOverExistingDuplicates)
{
    // The first pair clashes within a prefix and the second within the rows without one, so each
    // of the two indexes gets its turn to be refused.
    const QList<QPair<QVariant, QVariant>> duplikaty[] = {
        {{"AB", 1}, {"ab", 1}},
        {{QVariant(), 3}, {"", 3}},
    };
    for (const auto& para : duplikaty) {
        E("delete from kartoteka");
        // Dropped first, since with the indexes in place the duplicate rows could not be inserted
        // at all.
        E("drop index if exists kartoteka_prefiks_nrkarty");
        E("drop index if exists kartoteka_nrkarty_bez_prefiksu");
        for (const auto& [prefiks, numer] : para)
            E("insert into kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) values ('P', ?, ?)", {prefiks, numer});
        QString blad;
        // Existing duplicates make the creation fail with a message; nothing is deleted or
        // renumbered to make the index fit.
        EXPECT_FALSE(UtworzIndeksNumeruKarty(db(), &blad));
        EXPECT_FALSE(blad.isEmpty());
        EXPECT_EQ(W("select count(*) from kartoteka").toInt(), 2);  // the patients stay as they are
    }
}

TEST_F(Rekordy, PatientStoredWithTheNextNumberOrNotAtAll)
{
    ASSERT_TRUE(UtworzIndeksNumeruKarty(db()));
    E("insert into kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) values ('A', 'K', 4)");
    // Builds a callback for one surname. The inner lambda copies nazwisko, because it is called
    // after the outer one has returned.
    auto wstaw = [this](const QString& nazwisko) {
        return [this, nazwisko](int numer) {
            QString b;
            if (!db().Exec(QStringLiteral("insert into kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) values (?, 'K', ?)"),
                           {nazwisko, numer}, &b))
                throw mir::DbError(b);
        };
    };
    QString blad;
    // The highest number under "K" is 4, so the callback is given 5, and the same 5 is returned.
    EXPECT_EQ(ZapiszZNastepnymNumeremKarty(*dm, "K", wstaw("B"), &blad), 5);
    EXPECT_EQ(W("select NRKARTY from kartoteka where NAZWISKO='B'").toInt(), 5);

    // A failure inside the insert undoes the whole save.
    auto nieudany = [this](int numer) {
        // The row really is in the table when the exception is thrown, so the count of 0 below can
        // come only from undoing the insert.
        E("insert into kartoteka (NAZWISKO, PREFIXKARTY, NRKARTY) values ('C', 'K', ?)", {numer});
        throw mir::DbError(QStringLiteral("przerwano"));
    };
    EXPECT_EQ(ZapiszZNastepnymNumeremKarty(*dm, "K", nieudany, &blad), -1);
    EXPECT_EQ(blad, "przerwano");
    EXPECT_EQ(W("select count(*) from kartoteka where NAZWISKO='C'").toInt(), 0);
    // A transaction left open here would swallow the later saves on this connection.
    EXPECT_FALSE(db().InTransaction());
    // The failed save had been given 6; after the undo that number is free and is handed out
    // again, so no gap arises.
    EXPECT_EQ(NastepnyNumerKarty(*dm, "K", &komunikaty), 6);
}

TEST_F(Rekordy, VisitCounts)
{
    const int p = Pacjent("Kowalski");
    const int bez = Pacjent("Nowak");
    for (int i = 0; i < 3; ++i)
        Wizyta(p, QDate(2024, 1, 1 + i), 1);
    // Deleted visits kept for the platform are no visits of the patient's.
    for (int status : {3, 10})
        E("update wizyty set ZMStatus = ? where IDWIZYTY = ?", {status, Wizyta(p, QDate(2024, 2, status), 1)});
    // The table holds five visits of this patient, of which the two with status 3 and 10 are not
    // counted.
    EXPECT_EQ(LiczbaWizytPacjenta(*dm, p), 3);
    EXPECT_EQ(LiczbaWizytPacjenta(*dm, bez), 0);
    db().Close();
    // A failed query gives -1, so the caller can tell it from a patient without visits, who gets
    // 0.
    EXPECT_EQ(LiczbaWizytPacjenta(*dm, p), -1);
}

TEST_F(Rekordy, LastVisitTexts)
{
    // The functions take "today" as an argument, so the expected texts do not change with the day
    // the test is run.
    const QDate dzis(2024, 3, 15);
    // Station 1 has a doctor's name and station 2 has none. Seen from elsewhere the first is shown
    // as "Lekarz:" with that name, the second as "Stanowisko:" with its own.
    ListaStanowisk.Dodaj(Stanowisko(1, "Gabinet 1", "dr Jan Nowak"));
    ListaStanowisk.Dodaj(Stanowisko(2, "USG"));
    const QString pre = QStringLiteral("  Ostatnia: ");
    struct Przypadek {
        int dniTemu;      // of the latest visit
        int stanowisko;   // of the latest visit
        QString tekst;    // after the prefix
    };
    // Up to 62 days the distance is told in days, from 63 on in months with a "~". The months are
    // rounded, not cut: 200 days make 7 although only six full months have passed. A visit in the
    // future gives "(?)". A station id that is not in the list, 99 here, adds no station text,
    // just like the viewing station itself.
    const Przypadek przypadki[] = {
        {0, 1, QStringLiteral("15-marca-2024 | (dzisiaj) | Liczba wizyt: 2")},
        {1, 1, QStringLiteral("14-marca-2024 | (wczoraj) | Liczba wizyt: 2")},
        {2, 1, QStringLiteral("13-marca-2024 | (2 dni temu) | Liczba wizyt: 2")},
        {62, 1, QStringLiteral("13-stycznia-2024 | (62 dni temu) | Liczba wizyt: 2")},
        {63, 1, QStringLiteral("12-stycznia-2024 | (~2 mies. temu) | Liczba wizyt: 2")},
        {70, 1, QStringLiteral("05-stycznia-2024 | (~2 mies. temu) | Liczba wizyt: 2")},
        {350, 1, QStringLiteral("31-marca-2023 | (~11 mies. temu) | Liczba wizyt: 2")},
        {-1, 1, QStringLiteral("16-marca-2024 | (?) | Liczba wizyt: 2")},
        {5, 2, QStringLiteral("10-marca-2024 | (5 dni temu) | Stanowisko: USG | Liczba wizyt: 2")},
        {200, 99, QStringLiteral("28-sierpnia-2023 | (~7 mies. temu) | Liczba wizyt: 2")},
    };
    for (const Przypadek& p : przypadki) {
        const int pacjent = Pacjent("P");
        // The older visit, 400 days back at station 2, raises the count to 2 and must not be
        // picked as the last one.
        Wizyta(pacjent, dzis.addDays(-400), 2);
        Wizyta(pacjent, dzis.addDays(-p.dniTemu), p.stanowisko);
        EXPECT_EQ(TekstOstatniejWizyty(*dm, 1, pacjent, pre, dzis), pre + p.tekst) << p.dniTemu;
    }
    // Seen from another station, the visit of station 1 names its doctor.
    const int pacjent = Pacjent("Q");
    Wizyta(pacjent, dzis.addDays(-3), 1);
    EXPECT_EQ(TekstOstatniejWizyty(*dm, 2, pacjent, pre, dzis),
              pre + QStringLiteral("12-marca-2024 | (3 dni temu) | Lekarz: dr Jan Nowak | Liczba wizyt: 1"));
    // A later visit deleted after it was reported is neither the last one nor counted.
    for (int status : {3, 10})
        E("update wizyty set ZMStatus = ? where IDWIZYTY = ?", {status, Wizyta(pacjent, dzis.addDays(-1), 1)});
    EXPECT_EQ(TekstOstatniejWizyty(*dm, 2, pacjent, pre, dzis),
              pre + QStringLiteral("12-marca-2024 | (3 dni temu) | Lekarz: dr Jan Nowak | Liczba wizyt: 1"));

    // No visits give the prefix with a note, while patient -1 gives an empty text without the
    // prefix. A closed database, at the end of this test, reads the same as no visits.
    EXPECT_EQ(TekstOstatniejWizyty(*dm, 1, Pacjent("bez wizyt"), pre, dzis), pre + "{brak wizyt}");
    EXPECT_EQ(TekstOstatniejWizyty(*dm, 1, -1, pre, dzis), "");
    // Today's visit, today.
    const int dzisiejszy = Pacjent("D");
    Wizyta(dzisiejszy, QDate::currentDate(), 1);
    // With the last argument left out the function takes the current date itself.
    EXPECT_TRUE(TekstOstatniejWizyty(*dm, 1, dzisiejszy, "").contains(" | (dzisiaj) | "));
    db().Close();
    EXPECT_EQ(TekstOstatniejWizyty(*dm, 1, pacjent, pre, dzis), pre + "{brak wizyt}");
}

TEST_F(Rekordy, LastVisitOfTheStationsGroup)
{
    const QDate dzis(2024, 3, 15);
    // The type is what makes a group: stations 1 and 2 share "A", station 3 stands alone in "B".
    ListaStanowisk.Dodaj(Stanowisko(1, "Gabinet 1", "", "A"));
    ListaStanowisk.Dodaj(Stanowisko(2, "Gabinet 2", "", "A"));
    ListaStanowisk.Dodaj(Stanowisko(3, "Gabinet 3", "", "B"));
    const int p = Pacjent("P");
    Wizyta(p, dzis.addDays(-10), 1);
    Wizyta(p, dzis.addDays(-4), 2);
    Wizyta(p, dzis.addDays(-1), 3);
    EXPECT_EQ(TekstOstatniejWizyty(*dm, 1, p, "", dzis), "14-marca-2024 | (wczoraj) | Stanowisko: Gabinet 3 | Liczba wizyt: 3");
    // With "T" set, visits at stations of another type than station 1 drop out both of the choice
    // and of the count: the visit of 14 March at station 3 goes, and two are left. TearDown puts
    // the global back.
    TylkoWizytyGrupy = "T";
    EXPECT_EQ(TekstOstatniejWizyty(*dm, 1, p, "", dzis), "11-marca-2024 | (4 dni temu) | Stanowisko: Gabinet 2 | Liczba wizyt: 2");
}

TEST_F(Rekordy, NextReservationTexts)
{
    ListaStanowisk.Dodaj(Stanowisko(1, "Gabinet 1"));
    ListaStanowisk.Dodaj(Stanowisko(2, "USG"));
    ListaStanowisk.Dodaj(Stanowisko(3, "Gabinet 3", "dr Maria Zielińska"));
    const int p = Pacjent("P");
    const QDateTime teraz(QDate(2024, 3, 15), QTime(10, 0));
    Rezerwacja(p, teraz.addSecs(-3600), 1);                          // before the moment
    Rezerwacja(p, teraz, 1);                                         // at the moment: not later
    const int r3 = Rezerwacja(p, teraz.addSecs(2 * 3600), 2);        // 12:00 today
    Rezerwacja(p, QDateTime(QDate(2024, 3, 16), QTime(8, 0)), 1);
    Rezerwacja(p, QDateTime(QDate(2024, 5, 1), QTime(9, 30)), 3);
    // Starts at 10:10, earlier than the patient's own next one at 12:00, so it would win if the
    // patient were not part of the condition.
    Rezerwacja(Pacjent("inny"), teraz.addSecs(600), 1);

    const QString pre = QStringLiteral(" <-> Następna: ");
    struct Przypadek {
        const char* opis;
        int idRezerwacji;
        // Both dates limit the search: dataOd of 1 April passes over the March rows, and chwila of
        // 1 June leaves nothing although dataOd is still in March. The distance is counted from
        // chwila: from 15 March to 1 May it is 16 + 30 + 1 = 47 days, also when the search starts
        // in April.
        QDateTime dataOd, chwila;
        int idPacjenta;
        QString tekst;
    };
    const QDateTime pozniej(QDate(2024, 3, 16), QTime(8, 0));
    const Przypadek przypadki[] = {
        {"the first after the moment", -1, teraz, teraz, p, pre + "15-marca-2024 | (dzisiaj) | Stanowisko: USG"},
        {"the reservation itself is skipped", r3, teraz, teraz, p, pre + "16-marca-2024 | (jutro)"},
        {"a start at the moment is skipped", -1, pozniej, pozniej, p,
         pre + QStringLiteral("01-maja-2024 | (za 46 dni) | Lekarz: dr Maria Zielińska")},
        {"from a later day on", -1, QDateTime(QDate(2024, 4, 1), QTime(0, 0)), teraz, p,
         pre + QStringLiteral("01-maja-2024 | (za 47 dni) | Lekarz: dr Maria Zielińska")},
        {"none left", -1, teraz, QDateTime(QDate(2024, 6, 1), QTime(0, 0)), p, ""},
        {"no patient", -1, teraz, teraz, -1, ""},
    };
    for (const Przypadek& c : przypadki)
        EXPECT_EQ(TekstNajblizszejRezerwacji(*dm, c.idRezerwacji, c.dataOd, c.chwila, 1, c.idPacjenta, pre), c.tekst)
            << c.opis;
    // From station 2 its own reservation names no station.
    EXPECT_EQ(TekstNajblizszejRezerwacji(*dm, -1, teraz, teraz, 2, p, ""), "15-marca-2024 | (dzisiaj)");
    db().Close();
    // A closed database gives an empty text, the same as having no reservation ahead.
    EXPECT_EQ(TekstNajblizszejRezerwacji(*dm, -1, teraz, teraz, 1, p, pre), "");
}

// The condition of the rows in force, for every kind against rows of every kind and status.
TEST_F(Rekordy, RowsInForceByKindAndStatus)
{
    const int p = Pacjent("P");
    const int v = Wizyta(p, QDate(2024, 1, 1), 1);
    // A row without a type counts as a procedure, like types 0, 5 and 11; 1000 and 1001 are
    // diagnoses and 2000 is an observation. Statuses 3, 10 and 23 take a row out of force, while
    // 20 and 22 keep it in, as does a missing status.
    const struct {
        QVariant typ, status;
        RodzajWierszyWizyty rodzaj;  // the kind the row is of
        bool wMocy;
    } przypadki[] = {
        {0, QVariant(), RodzajWierszyWizyty::Procedury, true},   {QVariant(), 0, RodzajWierszyWizyty::Procedury, true},
        {5, 1, RodzajWierszyWizyty::Procedury, true},            {11, 2, RodzajWierszyWizyty::Procedury, true},
        {0, 3, RodzajWierszyWizyty::Procedury, false},           {0, 10, RodzajWierszyWizyty::Procedury, false},
        {1000, 0, RodzajWierszyWizyty::Rozpoznania, true},       {1001, 2, RodzajWierszyWizyty::Rozpoznania, true},
        {1000, 3, RodzajWierszyWizyty::Rozpoznania, false},      {1001, 10, RodzajWierszyWizyty::Rozpoznania, false},
        {2000, 1, RodzajWierszyWizyty::Obserwacje, true},        {2000, 3, RodzajWierszyWizyty::Obserwacje, false},
        {2000, 10, RodzajWierszyWizyty::Obserwacje, false},      {0, 23, RodzajWierszyWizyty::Procedury, false},
        {0, 20, RodzajWierszyWizyty::Procedury, true},           {1000, 22, RodzajWierszyWizyty::Rozpoznania, true},
    };
    const RodzajWierszyWizyty rodzaje[] = {RodzajWierszyWizyty::Procedury, RodzajWierszyWizyty::Rozpoznania,
                                           RodzajWierszyWizyty::Obserwacje};
    for (const auto& c : przypadki) {
        // One row at a time, so each count below can be only 0 or 1.
        E(QStringLiteral("delete from procedury"));
        const int id = Wstaw("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, typ_proc, ZMStatus) values (?,?,?,?)",
                             {p, v, c.typ, c.status});
        for (RodzajWierszyWizyty r : rodzaje) {
            // The row must be found by the condition of its own kind and by neither of the other
            // two; out of force it is found by none.
            const bool oczekiwany = r == c.rodzaj && c.wMocy;
            // Through an alias too, as a subquery uses it.
            EXPECT_EQ(W(QStringLiteral("select count(*) from procedury where ") + WarunekWierszyWMocy(r)).toInt(),
                      oczekiwany ? 1 : 0)
                << c.typ.toString().toStdString() << "/" << c.status.toString().toStdString() << " kind "
                << int(r);
            EXPECT_EQ(W(QStringLiteral("select count(*) from procedury x where x.id_procedury = ? and ")
                            + WarunekWierszyWMocy(r, QStringLiteral("x")),
                        {id})
                          .toInt(),
                      oczekiwany ? 1 : 0);
        }
        // WierszWMocy is the same rule in C++ and has to agree with the SQL condition. A NULL
        // status becomes 0 through toInt, which is in force.
        EXPECT_EQ(WierszWMocy(c.status.toInt()), c.wMocy) << c.status.toString().toStdString();
    }
}

TEST_F(Rekordy, ProceduresAndDiagnosesOfVisits)
{
    const int p = Pacjent("P");
    const int v1 = Wizyta(p, QDate(2024, 1, 1), 1);
    const int v2 = Wizyta(p, QDate(2024, 2, 1), 1);
    const int v3 = Wizyta(p, QDate(2024, 3, 1), 1);
    // Visit v1 gets rows that should be left out of some results: a procedure and a diagnosis
    // without a code, and a row of type 1100 that shows up in neither the procedure nor the
    // diagnosis texts.
    Procedura(p, v1, 0, "89.00", "Porada");
    Procedura(p, v1, 5, "", "Formularz");
    Procedura(p, v1, 1000, "J06", "Ostre zakażenie");
    Procedura(p, v1, 1001, "I10", QStringLiteral("Nadciśnienie"));
    Procedura(p, v1, 1000, "", "Bez kodu");
    Procedura(p, v1, 1100, "OBS", "Obserwacja");
    Procedura(p, v2, 0, "88.76", "USG");
    // A diagnosis of another patient tied to v1. KodyRozpoznanWizyty asks for patient and visit
    // together and leaves it out; OpisProcedurWizyty asked by visit alone lists it.
    Procedura(Pacjent("inny"), v1, 1000, "Z00", "Cudze");
    // Rows deleted after they were reported, kept only for the e-health platform: they count nowhere here.
    for (int status : {3, 10}) {
        // Six deleted rows on v1, one of each type for each of the two statuses; if one were
        // counted, its code 99.99, K30 or K31 would show in the texts below.
        for (const auto& [typ, kod] : {std::pair{0, "99.99"}, std::pair{1000, "K30"}, std::pair{1001, "K31"}})
            E(QStringLiteral("update procedury set ZMStatus = ? where id_procedury = ?"),
              {status, Procedura(p, v1, typ, QString::fromLatin1(kod), QStringLiteral("Usunięta"))});
    }

    // The diagnosis without a code adds neither text nor a stray comma.
    EXPECT_EQ(KodyRozpoznanWizyty(*dm, p, v1), "I10, J06");
    EXPECT_EQ(KodyRozpoznanWizyty(*dm, p, v2), "");
    EXPECT_EQ(KodyRozpoznanWizyty(*dm, p, -1), "");

    struct Przypadek {
        bool rozpoznania;
        int wizyta, pacjent;
        bool nazwy;
        QString tekst;
    };
    // A visit or patient of -1 means that condition is not applied. Rows come newest first.
    // Procedures show their names even with nazwy off; diagnoses are then a comma list of codes,
    // and with it on they become one line each, split by CR LF. Rows without a code are left out.
    const Przypadek przypadki[] = {
        {false, v1, -1, false, "89.00 Porada"},
        {true, v1, -1, false, "Z00, I10, J06"},
        {true, v1, -1, true, QStringLiteral("Z00 Cudze\r\nI10 Nadciśnienie\r\nJ06 Ostre zakażenie")},
        {false, -1, p, false, "88.76 USG\r\n89.00 Porada"},
        {true, -1, p, false, "I10, J06"},
        {false, v3, -1, false, ""},
    };
    for (const Przypadek& c : przypadki)
        EXPECT_EQ(OpisProcedurWizyty(*dm, c.rozpoznania, c.wizyta, c.pacjent, c.nazwy), c.tekst)
            << c.rozpoznania << " " << c.wizyta << " " << c.pacjent << " " << c.nazwy;

    SL_SlownikList lista;
    // This entry must be gone afterwards: WczytajProcedury replaces the content of the list,
    // whereas WczytajICD10 appends to it.
    lista.Dodaj(SL_Item{});
    WczytajProcedury(*dm, v1, -1, lista);
    // "Porada" and "Formularz": a procedure without a code is loaded here, though the text above
    // leaves it out. Diagnoses, the observation and the deleted rows are not loaded.
    ASSERT_EQ(lista.Ilosc(), 2);
    EXPECT_EQ(lista.Pozycja(0).nazwa, "Formularz");  // newest first
    const SL_Item porada = lista.Pozycja(1);
    // The id of an entry is that of its visit, not that of the row in procedury.
    EXPECT_EQ(porada.id, v1);
    EXPECT_EQ(porada.nazwa, "Porada");
    EXPECT_EQ(porada.kod_procedury, "89.00");
    EXPECT_EQ(porada.cena, 100);
    EXPECT_EQ(porada.cena_gr, 50);
    EXPECT_EQ(porada.uwagi, QStringLiteral("lewa ręka"));
    EXPECT_EQ(porada.opis, "opis");
    EXPECT_EQ(porada.wydruk, 1);
    EXPECT_EQ(porada.kolor, 0xFFFFFF);
    WczytajProcedury(*dm, -1, p, lista);
    // Asked by patient, the list joins the two procedures of v1 with the one of v2, and the later
    // visit's comes first.
    EXPECT_EQ(lista.Ilosc(), 3);
    EXPECT_EQ(lista.Pozycja(0).id, v2);

    EXPECT_TRUE(CzyWizytaMaProcedury(*dm, v1));
    EXPECT_TRUE(CzyWizytaMaProcedury(*dm, v2));
    EXPECT_FALSE(CzyWizytaMaProcedury(*dm, v3));
    db().Close();
    // A failed query is answered with false, the same as a visit without procedures.
    EXPECT_FALSE(CzyWizytaMaProcedury(*dm, v1));
}

TEST_F(Rekordy, ResultsAndDocuments)
{
    const int p = Pacjent("P");
    const int v = Wizyta(p, QDate(2024, 1, 1), 1);
    int id = 0;
    // Laboratory results: one row per patient.
    EXPECT_EQ(WynikBadania(*dm, p, v, -1, 1, -1, "", "", false, id), "");
    EXPECT_EQ(id, -1);
    // Storing returns an empty text; the id of the new row comes back through the last argument.
    EXPECT_EQ(WynikBadania(*dm, p, v, -1, 1, -1, "", "Hb 14", true, id), "");
    EXPECT_GT(id, 0);
    EXPECT_EQ(W("select nazwa from wyniki where id_wynik=?", {id}).toString(), QStringLiteral("Wyniki badań laboratoryjnych"));
    // A date of -1 stands for today.
    EXPECT_EQ(W("select data from wyniki where id_wynik=?", {id}).toString(), mir::DataNaIsoDzien(QDate::currentDate()));
    EXPECT_EQ(W("select ID_WYNIK_WIZYTA from wyniki where id_wynik=?", {id}).toInt(), v);
    int id2 = 0;
    EXPECT_EQ(WynikBadania(*dm, p, v, -1, 1, mir::DataCzasNaDzien(QDateTime(QDate(2024, 2, 2), QTime(0, 0))), "",
                           "Hb 15", true, id2),
              "");
    // The patient already had a laboratory row, so the second save changed that one. The -1 says
    // that no row was added; the count, the new date and the text read back confirm the change.
    EXPECT_EQ(id2, -1);
    EXPECT_EQ(W("select count(*) from wyniki").toInt(), 1);
    EXPECT_EQ(W("select data from wyniki").toString(), "2024-02-02 00:00:00");
    EXPECT_EQ(WynikBadania(*dm, p, v, -1, 1, -1, "", "", false, id2), "Hb 15");

    // Attached documents: each call with -1 appends a row; names are cut to 190 characters on both paths.
    const QString dluga = QString(250, QLatin1Char('n'));
    int dok = 0;
    // Kind 4 differs from the laboratory results: a patient may have many rows, and the row to
    // change is chosen by its id.
    WynikBadania(*dm, p, v, -1, 4, -1, dluga, "plik.pdf", true, dok);
    ASSERT_GT(dok, 0);
    EXPECT_EQ(W("select length(nazwa) from wyniki where id_wynik=?", {dok}).toInt(), 190);
    int dok2 = 0;
    WynikBadania(*dm, p, v, -1, 4, -1, "Skan", "skan.jpg", true, dok2);
    EXPECT_GT(dok2, dok);
    int nic = 0;
    // The update path gets a name of 251 characters and must cut it as the insert did, or the
    // length read below would not be 190.
    EXPECT_EQ(WynikBadania(*dm, p, v, dok, 4, -1, dluga + "x", "nowy.pdf", true, nic), "");
    EXPECT_EQ(W("select wartosc || '|' || length(nazwa) from wyniki where id_wynik=?", {dok}).toString(), "nowy.pdf|190");
    EXPECT_EQ(WynikBadania(*dm, p, v, dok, 4, -1, "", "", false, nic), "nowy.pdf");
    // An edit with an empty name keeps the stored one.
    WynikBadania(*dm, p, v, dok2, 4, -1, "", "skan2.jpg", true, nic);
    EXPECT_EQ(W("select nazwa from wyniki where id_wynik=?", {dok2}).toString(), "Skan");
    // Another patient's row is not reached by its id.
    EXPECT_EQ(WynikBadania(*dm, Pacjent("inny"), v, dok, 4, -1, "", "", false, nic), "");

    // The physiotherapy form has its own name.
    int fizjo = 0;
    // The name passed in is ignored for kind 2 and a fixed one is stored.
    WynikBadania(*dm, p, v, -1, 2, -1, "ignorowana", "formularz", true, fizjo);
    EXPECT_EQ(W("select nazwa from wyniki where id_wynik=?", {fizjo}).toString(), "por. fizjoterapeutyczna (formularz)");

    // Other kinds do nothing.
    const int przed = W("select count(*) from wyniki").toInt();
    EXPECT_EQ(WynikBadania(*dm, p, v, -1, 6, -1, "x", "y", true, nic), "");
    // The out argument is still set, to -1, so an id left over from an earlier call cannot be
    // taken for a new row.
    EXPECT_EQ(nic, -1);
    EXPECT_EQ(W("select count(*) from wyniki").toInt(), przed);
}

TEST_F(Rekordy, ReservationStatusAndNote)
{
    const int p = Pacjent("P");
    const QDateTime t(QDate(2024, 3, 15), QTime(9, 0));
    // The blanks around the note are there to be trimmed: the stored text becomes "pilne
    // [Wizyta]".
    const int pilne = Rezerwacja(p, t, 1, "  pilne ");
    const int pusta = Rezerwacja(p, t.addSecs(3600), 1);
    const int zNawiasem = Rezerwacja(p, t.addSecs(7200), 1, "kontrola [SMS]");
    auto notatka = [this](int id) { return W("select NOTES from Schedules where IDREZ=?", {id}); };
    auto status = [this](int id) { return W("select status from Schedules where IDREZ=?", {id}).toInt(); };

    ZmienStatusRezerwacji(*dm, pilne, 2, "Wizyta");
    EXPECT_EQ(notatka(pilne).toString(), "pilne [Wizyta]");
    EXPECT_EQ(status(pilne), 2);
    // The note already holds a bracketed text, so "Inna" is not added, but the status still
    // changes.
    ZmienStatusRezerwacji(*dm, pilne, 3, "Inna");
    EXPECT_EQ(notatka(pilne).toString(), "pilne [Wizyta]");
    EXPECT_EQ(status(pilne), 3);
    ZmienStatusRezerwacji(*dm, pusta, 2, "Wizyta");
    // A NULL note is treated as empty; the blank that goes before the bracket stays in front.
    EXPECT_EQ(notatka(pusta).toString(), " [Wizyta]");
    // A bracket of any origin blocks the addition, here one that was part of the note from the
    // start.
    ZmienStatusRezerwacji(*dm, zNawiasem, 2, "Wizyta");
    EXPECT_EQ(notatka(zNawiasem).toString(), "kontrola [SMS]");
    // Neither id names a reservation; both calls must end quietly, as an exception would fail the
    // test.
    ZmienStatusRezerwacji(*dm, -1, 2, "Wizyta");
    ZmienStatusRezerwacji(*dm, 999999, 2, "Wizyta");
    // A note that no longer fits fails the post, and the failure reaches the caller.
    const int dluga = Rezerwacja(p, t.addSecs(9000), 1, QString(245, QLatin1Char('n')));
    EXPECT_THROW(ZmienStatusRezerwacji(*dm, dluga, 2, "Wizyta"), mir::DbError);
    // The status was not stored either: note and status are saved together or not at all.
    EXPECT_EQ(status(dluga), 0);
}

TEST_F(Rekordy, ReferringUnitsCopiedIntoReservations)
{
    const QDate dzis(2024, 3, 15);
    // The unit copied into a reservation comes from LekarzProwadzacy of its patient. Patient A has
    // one, B has NULL, and the last reservation below belongs to a patient id that is not in the
    // table.
    const int a = Wstaw("insert into kartoteka (NAZWISKO, LekarzProwadzacy) values ('A', 'Przychodnia Zdrowie')");
    const int b = Wstaw("insert into kartoteka (NAZWISKO) values ('B')");
    const int stara = Rezerwacja(a, QDateTime(dzis.addDays(-1), QTime(9, 0)), 1);
    const int dzisiejsza = Rezerwacja(a, QDateTime(dzis, QTime(8, 0)), 1);
    const int bezJednostki = Rezerwacja(b, QDateTime(dzis.addDays(3), QTime(8, 0)), 1);
    const int bezPacjenta = Rezerwacja(999999, QDateTime(dzis.addDays(3), QTime(9, 0)), 1);
    // Gives each reservation a known old value, so that a row left alone can be told from one that
    // was rewritten.
    E("update Schedules set REZ_I_MSC='dawna'");
    auto jednostka = [this](int id) { return W("select REZ_I_MSC from Schedules where IDREZ=?", {id}); };

    EXPECT_TRUE(AktualizujJednostkiKierujace(*dm, false, &komunikaty, dzis));
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Operacja została poprawnie wykonana!")});
    // With the flag off, reservations before the given day are left alone; the one at 8:00 on the
    // day itself is rewritten.
    EXPECT_EQ(jednostka(stara).toString(), "dawna");
    EXPECT_EQ(jednostka(dzisiejsza).toString(), "Przychodnia Zdrowie");
    // A patient without a unit clears the old value to NULL, while a reservation without a patient
    // ends with an empty string. Both lose "dawna".
    EXPECT_TRUE(jednostka(bezJednostki).isNull());
    EXPECT_EQ(jednostka(bezPacjenta).toString(), "");
    EXPECT_FALSE(jednostka(bezPacjenta).isNull());

    // With the flag on, past reservations are rewritten as well.
    EXPECT_TRUE(AktualizujJednostkiKierujace(*dm, true, &komunikaty, dzis));
    EXPECT_EQ(jednostka(stara).toString(), "Przychodnia Zdrowie");

    // A unit longer than the reservation's column is cut to its 50 characters; the others are still copied.
    const QString dluga = QStringLiteral("Wojewódzki Szpital Specjalistyczny im. Św. Łukasza w Łodzi");
    ASSERT_GT(dluga.size(), 50);
    E("update kartoteka set LekarzProwadzacy=? where IDKARTY=?", {dluga, b});
    E("update kartoteka set LekarzProwadzacy='Nowa Przychodnia' where IDKARTY=?", {a});
    // The message recorder keeps adding, so it is emptied before the next call whose messages are
    // compared.
    komunikaty.pokazane.clear();
    EXPECT_TRUE(AktualizujJednostkiKierujace(*dm, true, &komunikaty, dzis));
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Operacja została poprawnie wykonana!")});
    EXPECT_EQ(jednostka(bezJednostki).toString(), dluga.left(50));
    EXPECT_EQ(jednostka(stara).toString(), "Nowa Przychodnia");
    EXPECT_EQ(jednostka(dzisiejsza).toString(), "Nowa Przychodnia");

    // When the copy fails anyway, the clearing is undone too.
    E("create trigger odmowa before update of REZ_I_MSC on Schedules when new.REZ_I_MSC = 'Nowa Przychodnia' "
      "begin select raise(abort, 'odmowa'); end");
    // The trigger refuses just the one unit name, so this preparation passes, and so does the
    // clearing step of the call; the failure comes later, in the middle of the copying.
    E("update Schedules set REZ_I_MSC='przed'");
    komunikaty.pokazane.clear();
    EXPECT_FALSE(AktualizujJednostkiKierujace(*dm, true, &komunikaty, dzis));
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Wystąpił błąd podczas aktualizacji jednostek kierujących dla istniejących rezerwacji!")});
    // group_concat passes over NULLs, so four values prove that no reservation was left cleared or
    // half copied.
    EXPECT_EQ(W("select group_concat(REZ_I_MSC) from Schedules").toString(), "przed,przed,przed,przed");
    EXPECT_FALSE(db().InTransaction());
}

TEST_F(Rekordy, ReferringUnitsOfVisits)
{
    const int p = Pacjent("P");
    // One unit appears twice and one visit has none, to show how repeats and NULL end up in the
    // list.
    for (const QVariant& j : {QVariant("Szpital B"), QVariant("Przychodnia A"), QVariant(), QVariant("Przychodnia A")})
        Wizyta(p, QDate(2024, 1, 1), 1, j);
    // Units named only by deleted visits (kept for the platform, statuses 3 and 10) are no units of visits; one
    // also named by a visit in force stays.
    for (const auto& [jednostka, status] : {std::pair{"Tylko usunięta 3", 3}, std::pair{"Tylko usunięta 10", 10},
                                            std::pair{"Szpital B", 10}})
        E("update wizyty set ZMStatus = ? where IDWIZYTY = ?",
          {status, Wizyta(p, QDate(2024, 1, 2), 1, QString::fromUtf8(jednostka))});
    QStringList lista{"stare"};
    ListaJednostekKierujacych(*dm, lista);
    // The old content of the list is gone, the repeated unit appears once, and the names are
    // sorted after an empty entry.
    EXPECT_EQ(lista, (QStringList{"", "Przychodnia A", "Szpital B"}));
}

TEST_F(Rekordy, LoyaltyCardAndDiscount)
{
    // Each entry is a level and the points it takes: level 3 from 500 points on.
    PoziomyRabatu = {"1=100", "2=250", "3=500"};
    const int p = Pacjent("P");
    const int bez = Pacjent("bez karty");
    const int karta = Wstaw("insert into Karty (ID_PAC_KAR, K_NUMER) values (?, 'K-0001')", {p});
    // Types 1, 2 and a missing type add their points, 1000 takes them away, and missing points
    // count as nothing. The sum of 520 lies above 500 and reaches level 3.
    for (const auto& [typ, punkty] : QList<QPair<QVariant, QVariant>>{{1, 300}, {2, 300}, {1000, 100}, {QVariant(), 20}, {1001, QVariant()}})
        Wstaw("insert into karty_trans (ID_KT_KARTY, ID_KT_PAC, KT_TYP, KT_PUNKTY, KT_DATA) values (?,?,?,?,'2024-01-01 00:00:00')",
              {karta, p, typ, punkty});

    QString numer = "x";
    int idKarty = 0;
    EXPECT_TRUE(KartaPacjenta(*dm, p, numer, idKarty));
    EXPECT_EQ(numer, "K-0001");
    EXPECT_EQ(idKarty, karta);
    // True means the query worked, not that there is a card: without one the number is emptied and
    // the id set to -1, overwriting the values from the call before.
    EXPECT_TRUE(KartaPacjenta(*dm, bez, numer, idKarty));
    EXPECT_EQ(numer, "");
    EXPECT_EQ(idKarty, -1);

    EXPECT_EQ(RabatKartyPacjenta(*dm, p), 3);    // 300 + 300 - 100 + 20 = 520
    EXPECT_EQ(RabatKartyPacjenta(*dm, bez), 0);  // PoziomRabatu(0)
    // A level that takes 0 points is reached even by a patient without a card, whose sum is 0.
    PoziomyRabatu = {"1=0"};
    EXPECT_EQ(RabatKartyPacjenta(*dm, bez), 1);
    db().Close();
    EXPECT_FALSE(KartaPacjenta(*dm, p, numer, idKarty));
    // With "1=0" still set, a sum of 0 points would give level 1; the result 0 shows that a failed
    // query is not treated as a sum of zero.
    EXPECT_EQ(RabatKartyPacjenta(*dm, p), 0);
}

TEST_F(Rekordy, CsvLines)
{
    struct Przypadek {
        QString linia;
        QChar separator;
        QStringList pola;
    };
    // A separator inside quotes belongs to the field and a doubled quote stands for one, so the
    // first line gives b;c and d"e; the separator at its end opens one more, empty field. Blanks
    // at the ends of the line are trimmed. An empty line is one empty field, not none. A quote in
    // the middle of a field is dropped and starts no quoted part: ab"c;d still splits at the
    // semicolon.
    const Przypadek przypadki[] = {
        {"a;\"b;c\";\"d\"\"e\";", ';', {"a", "b;c", "d\"e", ""}},
        {"  x,y  ", ',', {"x", "y"}},
        {"", ';', {""}},
        {"\"\";b", ';', {"", "b"}},
        {"ab\"c;d", ';', {"abc", "d"}},
    };
    for (const Przypadek& p : przypadki) {
        // Starts with an old entry to show that the list is replaced, not extended.
        QStringList lista{"stare"};
        PodzielWierszCSV(*dm, p.linia, p.separator, lista);
        EXPECT_EQ(lista, p.pola) << p.linia.toStdString();
    }
}
