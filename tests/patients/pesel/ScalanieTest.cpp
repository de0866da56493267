// Merging the patients who share the current patient's PESEL into it, from the office window's menu item,
// over a database with rows of the merged patients in every table that refers to patients. The result is
// read back by SQL and checked by the sqlcipher tool (foreign keys and references to missing patients).
#include "patients/pesel/BazaPesel.h"

#include "patients/ScalaniePacjentow.h"

#include <functional>
#include <map>

namespace pesel_test {
namespace {

const QString kPesel = QStringLiteral("80010112345");
const QString kBlad = QStringLiteral("Z powodu błędów Pacjent nie został usunięty. Sprawdź odpowiednie wpisy i ponów "
                                     "operację!");

class Scalanie : public OknoPesel {
protected:
    void SetUp() override
    {
        OknoPesel::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        pierwszy = Osoba(QStringLiteral("Lis"), QStringLiteral("Adam"), kPesel);
        drugi = Osoba(QStringLiteral("Lisowski"), QStringLiteral("Adam"), kPesel);
        trzeci = Osoba(QStringLiteral("Lisek"), QStringLiteral("Adaś"), kPesel);
        obcy = Osoba(QStringLiteral("Obcy"), QStringLiteral("Jan"), QStringLiteral("90020254321"));
        for (int p : {pierwszy, drugi, trzeci, obcy})
            Odniesienia(p);
    }
    void Scal(int cel)
    {
        Wybierz(cel);
        Pozycja("ZcaldowybranegopacjentainnychpacjentwotymsamymnumerzePESEL1")->trigger();
    }
    /// An update of `tabela` that fails for the patient's rows, as a refusing database would.
    void Zablokuj(const char* tabela, const char* kolumna, int pacjent)
    {
        E(QStringLiteral("create trigger blokada before update on %1 when old.%2 = %3 begin "
                         "select raise(abort, 'zablokowane'); end")
              .arg(QLatin1String(tabela), QLatin1String(kolumna))
              .arg(pacjent));
    }

    int pierwszy = -1, drugi = -1, trzeci = -1, obcy = -1;
};

TEST_F(Scalanie, DrugiPrzejmujePierwszegoITrzeciego)
{
    Scal(drugi);
    EXPECT_EQ(pytania, QStringList{QStringLiteral("W bazie danych są inne osoby o tym samym numerze PESEL [2]. Czy "
                                                  "scalić je do wybranej osoby?")});
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Scalanie zakończyło się sukcesem.")});
    EXPECT_FALSE(Istnieje(pierwszy));
    EXPECT_FALSE(Istnieje(trzeci));
    EXPECT_TRUE(Istnieje(drugi));
    EXPECT_EQ(Liczby(drugi), Po(3));
    EXPECT_EQ(Liczby(obcy), Po(1));
    // The moved reservations carry the chosen patient's name; the stranger's keeps its own.
    EXPECT_EQ(S(QStringLiteral("select group_concat(ID_PACJENTA || ':' || SUBJECT) from Schedules where KEYFIELD in (?, ?)"),
                {QStringLiteral("rez-%1").arg(pierwszy), QStringLiteral("rez-%1").arg(trzeci)})
                  .toString(),
              QStringLiteral("%1:Lisowski Adam,%1:Lisowski Adam").arg(drugi));
    EXPECT_EQ(S(QStringLiteral("select SUBJECT from Schedules where KEYFIELD = ?"), {QStringLiteral("rez-%1").arg(drugi)})
                  .toString(),
              QStringLiteral("stary temat"));
    EXPECT_EQ(S(QStringLiteral("select SUBJECT from Schedules where ID_PACJENTA=?"), {obcy}),
              QStringLiteral("stary temat"));
    // The cards' transactions still belong to cards of the patient they name.
    EXPECT_EQ(Sqlcipher(QStringLiteral("select count(*) from karty_trans t join karty k on k.id_karty = t.ID_KT_KARTY "
                                       "where t.ID_KT_PAC <> k.ID_PAC_KAR")),
              QStringLiteral("0"));
    EXPECT_EQ(Sqlcipher(QStringLiteral("PRAGMA foreign_key_check")), QString());
    EXPECT_EQ(Sieroty(), QStringLiteral("0"));
    EXPECT_TRUE(Odswiezono());
}

TEST_F(Scalanie, NieOznaczaNic)
{
    tak = false;
    Scal(drugi);
    EXPECT_EQ(pytania.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    for (int p : {pierwszy, drugi, trzeci})
        EXPECT_EQ(Liczby(p), Po(1));
    EXPECT_FALSE(Odswiezono());
}

// A tested update that fails for the first other patient: its message and the note that the patient stays,
// nothing of that patient moved, the loop stopped before the next one, no success and no refresh.
TEST_F(Scalanie, BladProcedurZatrzymujeIZostawiaPacjenta)
{
    Zablokuj("procedury", "IDPAC_PROC", pierwszy);
    Scal(drugi);
    EXPECT_EQ(komunikaty.pokazane,
              (QStringList{QStringLiteral("Wystąpił błąd podczas zmiany danych w tabeli: Procedury"), kBlad}));
    for (int p : {pierwszy, drugi, trzeci}) {
        EXPECT_TRUE(Istnieje(p));
        EXPECT_EQ(Liczby(p), Po(1)) << p;
    }
    EXPECT_EQ(S(QStringLiteral("select SUBJECT from Schedules where ID_PACJENTA=?"), {pierwszy}),
              QStringLiteral("stary temat"));
    EXPECT_FALSE(Odswiezono());
}

// The loyalty tables have no message of their own, but a patient whose cards could not move is not deleted:
// deleting it would take its cards and their transactions along.
TEST_F(Scalanie, KartyKtoreNieMogaPrzejscZostajaZPacjentem)
{
    for (const auto& [tabela, kolumna] : {std::pair{"karty", "ID_PAC_KAR"}, std::pair{"karty_trans", "ID_KT_PAC"},
                                          std::pair{"rez_grupa", "IDPAC_K"}}) {
        SCOPED_TRACE(tabela);
        E(QStringLiteral("drop trigger if exists blokada"));
        Zablokuj(tabela, kolumna, trzeci);
        QStringList pokazane;
        const WynikScalania w = ScalPacjentow(db(), drugi, QStringLiteral("Lisowski Adam"), {trzeci},
                                              [&](const QString& k) { pokazane << k; });
        EXPECT_EQ(w.Scalonych, 0);
        EXPECT_FALSE(w.Wszyscy);
        EXPECT_EQ(pokazane.last(), kBlad);
        EXPECT_TRUE(Istnieje(trzeci));
        EXPECT_EQ(Liczby(trzeci), Po(1));
    }
}

// A failure of the delete itself undoes the patient's moved references.
TEST_F(Scalanie, BladUsunieciaCofaPrzeniesienia)
{
    E(QStringLiteral("create trigger blokada before delete on kartoteka when old.IDKARTY = %1 begin "
                     "select raise(abort, 'zablokowane'); end")
          .arg(pierwszy));
    Scal(drugi);
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Wystąpił błąd podczas usuwania pacjenta z bazy danych")});
    EXPECT_EQ(Liczby(pierwszy), Po(1));
    EXPECT_EQ(Liczby(trzeci), Po(1));
}

struct PrzypadekPeselu {
    const char* opis;
    QString pesel;        // of the current patient
    QString innyPesel;    // of one more patient ("" none)
    QString komunikat;
};

// What the current patient's PESEL alone decides: the length (only the length), a number nobody else holds,
// and pattern characters, which match only themselves.
TEST_F(Scalanie, PeselBiezacegoPacjenta)
{
    const QString zlyPesel = QStringLiteral("Numer PESEL musi być wypełniony i zawierać 11 znaków!");
    const auto brak = [](const QString& p) {
        return QStringLiteral("W bazie danych nie ma innych pacjentów o numerze PESEL [") + p + QStringLiteral("]!");
    };
    const PrzypadekPeselu przypadki[] = {
        {"10 znaków", QStringLiteral("8001011234"), QStringLiteral("8001011234"), zlyPesel},
        {"12 znaków", QStringLiteral("800101123456"), QStringLiteral("800101123456"), zlyPesel},
        {"pusty", QString(), QString(), zlyPesel},
        {"tylko jeden", QStringLiteral("70010112345"), QString(), brak(QStringLiteral("70010112345"))},
        {"procent", QStringLiteral("7001011234%"), QStringLiteral("70010112349"), brak(QStringLiteral("7001011234%"))},
        {"podkreślenie", QStringLiteral("700101_2345"), QStringLiteral("70010112345"),
         brak(QStringLiteral("700101_2345"))},
        {"zła suma kontrolna", QStringLiteral("11111111111"), QStringLiteral("11111111111"),
         QStringLiteral("Scalanie zakończyło się sukcesem.")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        E(QStringLiteral("delete from kartoteka where NAZWISKO like 'Przypadek%'"));
        const int biezacy = Osoba(QStringLiteral("Przypadek"), QStringLiteral("A"), p.pesel.isEmpty() ? QVariant() : p.pesel);
        const int inny = p.innyPesel.isEmpty() ? -1 : Osoba(QStringLiteral("Przypadek2"), QStringLiteral("B"), p.innyPesel);
        komunikaty.pokazane.clear();
        pytania.clear();
        Scal(biezacy);
        EXPECT_EQ(komunikaty.pokazane, QStringList{p.komunikat});
        EXPECT_EQ(pytania.size(), p.komunikat.startsWith(QLatin1String("Scalanie")) ? 1 : 0);
        if (inny != -1) {
            EXPECT_EQ(Istnieje(inny), p.komunikat != QStringLiteral("Scalanie zakończyło się sukcesem."));
        }
        for (int q : {pierwszy, drugi, trzeci})
            EXPECT_TRUE(Istnieje(q));
    }
}

// Another station (a second connection to the file) changes the cards while this station's question is open,
// after its list of cards was read: it merges the pair the other way, changes a number, or deletes a card.
// No visit or other row is left on a missing patient, no card goes without its rows moved, and what was not
// merged is said.
TEST_F(Scalanie, ZmianyInnejStacjiPrzedScaleniem)
{
    const QString przerwano = QStringLiteral("Scalanie przerwano. Odśwież listę pacjentów i sprawdź dane.");
    struct Przypadek {
        const char* opis;
        std::function<void(mir::DbConnection&)> zmiana;
        QStringList komunikaty;   // each shown message starts with one of these, in order
        std::map<int*, QString> liczby;  // patient -> Liczby() after; an empty text: the card is gone
    };
    const auto scalenie = [this](int* cel, QList<int*> inni, const char* nazwa) {
        return [=](mir::DbConnection& d) {
            QList<int> id;
            for (int* i : inni)
                id << *i;
            QStringList k;
            const WynikScalania w = ScalPacjentow(d, *cel, QString::fromUtf8(nazwa), id, [&](const QString& t) { k << t; }, kPesel);
            EXPECT_TRUE(w.Wszyscy) << k.join('\n').toStdString();
        };
    };
    const Przypadek przypadki[] = {
        {"the pair merged the other way",
         scalenie(&pierwszy, {&drugi, &trzeci}, "Lis Adam"),
         {QStringLiteral("Wybrany pacjent został w międzyczasie usunięty lub scalony")},
         {{&pierwszy, Po(3)}, {&drugi, QString()}, {&trzeci, QString()}}},
        {"the chosen card's number changed",
         [this](mir::DbConnection& d) { d.Exec(QStringLiteral("update kartoteka set PESEL = '90020254321' where IDKARTY = ?"), {drugi}); },
         {QStringLiteral("Numer PESEL wybranego pacjenta został w międzyczasie zmieniony")},
         {{&pierwszy, Po(1)}, {&drugi, Po(1)}, {&trzeci, Po(1)}}},
        {"another card's number corrected",
         [this](mir::DbConnection& d) { d.Exec(QStringLiteral("update kartoteka set PESEL = '90020254321' where IDKARTY = ?"), {pierwszy}); },
         {QStringLiteral("Karta pacjenta o ID ")},
         {{&pierwszy, Po(1)}, {&drugi, Po(2)}, {&trzeci, QString()}}},
    };
    mir::DbConnection druga;
    QString blad;
    ASSERT_TRUE(druga.Open(plik, Klucz(), false, &blad)) << blad.toStdString();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Each case on three cards of its own.
        for (int q : {pierwszy, drugi, trzeci})
            E(QStringLiteral("update kartoteka set PESEL = '00000000000' where IDKARTY = ?"), {q});
        pierwszy = Osoba(QStringLiteral("Lis"), QStringLiteral("Adam"), kPesel);
        drugi = Osoba(QStringLiteral("Lisowski"), QStringLiteral("Adam"), kPesel);
        trzeci = Osoba(QStringLiteral("Lisek"), QStringLiteral("Adaś"), kPesel);
        for (int q : {pierwszy, drugi, trzeci})
            Odniesienia(q);
        komunikaty.pokazane.clear();
        okno->ZapytajUsun = [&](const QString& pytanie) {
            pytania << pytanie;
            p.zmiana(druga);
            return true;
        };
        Scal(drugi);
        ASSERT_EQ(komunikaty.pokazane.size(), p.komunikaty.size()) << komunikaty.pokazane.join('\n').toStdString();
        for (int i = 0; i < p.komunikaty.size(); ++i)
            EXPECT_TRUE(komunikaty.pokazane[i].startsWith(p.komunikaty[i])) << komunikaty.pokazane[i].toStdString();
        EXPECT_FALSE(komunikaty.pokazane.contains(QStringLiteral("Scalanie zakończyło się sukcesem.")));
        for (const auto& [pacjent, liczby] : p.liczby) {
            EXPECT_EQ(Istnieje(*pacjent), !liczby.isEmpty()) << *pacjent;
            if (!liczby.isEmpty())
                EXPECT_EQ(Liczby(*pacjent), liczby) << *pacjent;
        }
        EXPECT_EQ(Sieroty(), QStringLiteral("0"));
        EXPECT_TRUE(Odswiezono());
    }
}

// Two stations merge one pair the opposite way at the same moment: each has read its list and answered its
// question before either merge ran. Whichever runs second is refused and says so; nothing is orphaned.
TEST_F(Scalanie, KrzyzoweScalanieDwochStacji)
{
    mir::DbConnection druga;
    QString blad;
    ASSERT_TRUE(druga.Open(plik, Klucz(), false, &blad)) << blad.toStdString();
    // The other station's list was read, and its question answered, before this station merges.
    QList<int> innychDrugiej;
    ASSERT_TRUE(InniPacjenciOPeselu(druga, kPesel, pierwszy, innychDrugiej, &blad)) << blad.toStdString();
    Scal(drugi);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Scalanie zakończyło się sukcesem.")});
    QStringList powiedziane;
    const WynikScalania w = ScalPacjentow(druga, pierwszy, QStringLiteral("Lis Adam"), innychDrugiej,
                                          [&](const QString& k) { powiedziane << k; }, kPesel);
    EXPECT_FALSE(w.Wszyscy);
    EXPECT_EQ(w.Scalonych, 0);
    ASSERT_EQ(powiedziane.size(), 1);
    EXPECT_TRUE(powiedziane[0].startsWith(QStringLiteral("Wybrany pacjent został w międzyczasie usunięty")))
        << powiedziane[0].toStdString();
    EXPECT_TRUE(Istnieje(drugi));
    EXPECT_EQ(Liczby(drugi), Po(3));
    EXPECT_EQ(Sieroty(), QStringLiteral("0"));
}

TEST_F(Scalanie, BezPacjenta)
{
    mir::TADOQuery& p = dm->ADOQPacjenci;
    p.Close();
    p.SetSQL(QStringLiteral("select * from kartoteka where 1=0"));
    p.Open();
    Pozycja("ZcaldowybranegopacjentainnychpacjentwotymsamymnumerzePESEL1")->trigger();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie wybrano pacjenta!")});
    EXPECT_TRUE(pytania.isEmpty());
}

}  // namespace
}  // namespace pesel_test
