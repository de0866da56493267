// The import of another encrypted database file's visits: stations translated in their order, patients
// found by PESEL, by name and birth date, through the fixed table or created with the target's next card
// number, procedures copied, and a failing visit leaving nothing of itself.
#include "patients/pesel/BazaPesel.h"

#include "patients/ImportZInnejBazy.h"

#include <QtCore/QFile>

namespace pesel_test {
namespace {

TEST(StanowiskaImportu, KolejnoscTestow)
{
    const int przypadki[][2] = {{1, 2}, {2, 8}, {3, 11}, {4, 4}, {8, 8}, {11, 11}, {0, 0}, {-99, -99}};
    for (const auto& p : przypadki)
        EXPECT_EQ(StanowiskoImportowanejWizyty(p[0]), p[1]) << p[0];
}

TEST(StaliPacjenciImportu, Tabela)
{
    const int przypadki[][2] = {{19, 1730}, {29, 2368}, {33, 532}, {34, 2371}, {36, 973},
                                {76, 2277}, {84, 2023}, {40, -1},  {532, -1}};
    for (const auto& p : przypadki)
        EXPECT_EQ(StalyPacjentImportu(p[0]), p[1]) << p[0];
}

class Import : public OknoPesel {
protected:
    void SetUp() override
    {
        OknoPesel::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The target: a patient with the source's PESEL, one with a source patient's name and birth date,
        // one with the same name and birth date as a source patient who has a PESEL the target lacks, and
        // the card numbering of "N" at 7.
        kowal = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Kowal")}, {QStringLiteral("IMIE"), QStringLiteral("Jan")},
                         {QStringLiteral("PESEL"), QStringLiteral("80010112345")}});
        ewa = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Data")}, {QStringLiteral("IMIE"), QStringLiteral("Ewa")},
                       {QStringLiteral("dataUrodzenia"), QStringLiteral("1970-03-03")}});
        zenonLokalny = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowy")}, {QStringLiteral("IMIE"), QStringLiteral("Zenon")},
                                {QStringLiteral("dataUrodzenia"), QStringLiteral("1990-01-01")}});
        Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowicki")}, {QStringLiteral("PREFIXKARTY"), QStringLiteral("N")},
                 {QStringLiteral("NRKARTY"), 7}, {QStringLiteral("KARTA"), QStringLiteral("N-7")}});
        Pacjent({{QStringLiteral("IDKARTY"), 532}, {QStringLiteral("NAZWISKO"), QStringLiteral("Stały")},
                 {QStringLiteral("IMIE"), QStringLiteral("Lokalny")}});

        zrodlo = katalog.filePath(QStringLiteral("inna.db"));
        QString blad;
        ASSERT_TRUE(wspolne::OtworzKopieWzorca(z, zrodlo, Klucz(), &blad)) << blad.toStdString();
        ZPacjent(10, "Kowal", "Jan", "80010112345", "", "K", 1);
        ZPacjent(12, "Data", "Ewa", "", "1970-03-03", "D", 5);
        ZPacjent(13, "Nowy", "Zenon", "99999999999", "1990-01-01", "X", 99);
        ZPacjent(33, "Stały", "Źródłowy", "", "", "", 0);
        ZPacjent(40, "Brak", "Anonim", "", "", "Q", 3);
        ZPacjent(50, "Bezwizytowy", "Adam", "", "", "", 2);
        // Three visits of one patient (stations 1, 2 and 3) between the visits of the others.
        ZWizyta(100, 10, 1, {"USG", "EKG"});
        ZWizyta(101, 12, 4, {});
        ZWizyta(102, 10, 2, {"RTG"});
        ZWizyta(103, 33, 5, {});
        ZWizyta(104, 10, 3, {});
        ZWizyta(105, 13, 8, {});
        ZWizyta(106, 40, 11, {"dobra", "zła"});
        ZWizyta(107, 40, 1, {});
        z.Close();
    }
    void TearDown() override
    {
        z.Close();
        OknoPesel::TearDown();
    }
    void ZPacjent(int id, const char* nazwisko, const char* imie, const char* pesel, const char* data,
                  const char* prefiks, int numer)
    {
        const auto t = [](const char* s) { return *s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        wspolne::Wykonaj(z, QStringLiteral("insert into kartoteka (IDKARTY, NAZWISKO, IMIE, PESEL, dataUrodzenia, "
                                           "PREFIXKARTY, NRKARTY, KARTA, TELEFON) values (?,?,?,?,?,?,?,?,?)"),
                         {id, t(nazwisko), t(imie), t(pesel), t(data), t(prefiks), numer,
                          QStringLiteral("%1-%2").arg(QString::fromUtf8(prefiks)).arg(numer), QStringLiteral("tel %1").arg(id)});
    }
    void ZWizyta(int id, int pacjent, int stanowisko, std::initializer_list<const char*> procedury)
    {
        wspolne::Wykonaj(z, QStringLiteral("insert into wizyty (IDWIZYTY, IDKARTYWIZYTY, DATAWIZYTY, OPIS, idstanowisko, "
                                           "idrejestracji) values (?, ?, '2025-06-01 10:00:00', ?, ?, 5)"),
                         {id, pacjent, QStringLiteral("wizyta %1").arg(id), stanowisko});
        for (const char* p : procedury)
            wspolne::Wykonaj(z, QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, nazwa_proc, typ_proc) "
                                               "values (?,?,?,1)"),
                             {pacjent, id, QString::fromUtf8(p)});
        // A procedure row of the same patient under another visit must not come along.
        wspolne::Wykonaj(z, QStringLiteral("insert into procedury (IDPAC_PROC, ID_PROC_WIZYTA, nazwa_proc) values (?, -1, 'obca')"),
                         {pacjent});
    }
    /// The local copy of source visit `id`: "patient|station|reservation|procedures".
    QString Kopia(int id)
    {
        return S(QStringLiteral("select w.IDKARTYWIZYTY || '|' || w.idstanowisko || '|' || w.idrejestracji || '|' || "
                                "coalesce((select group_concat(p.nazwa_proc || '@' || p.IDPAC_PROC, ',') from "
                                "(select * from procedury where ID_PROC_WIZYTA = w.IDWIZYTY order by id_procedury) p), '') "
                                "from wizyty w where w.OPIS = ?"),
                 {QStringLiteral("wizyta %1").arg(id)})
            .toString();
    }
    int IdPacjenta(const QString& nazwisko, const QString& imie)
    {
        return S(QStringLiteral("select IDKARTY from kartoteka where NAZWISKO = ? and IMIE = ? order by IDKARTY desc limit 1"),
                 {nazwisko, imie})
            .toInt();
    }
    QString Karta(int id)
    {
        return S(QStringLiteral("select PREFIXKARTY || '|' || NRKARTY || '|' || KARTA || '|' || TELEFON from kartoteka "
                                "where IDKARTY = ?"),
                 {id})
            .toString();
    }
    void Importuj()
    {
        // The menu item stays hidden (and so cannot be chosen): the handler runs where it is called.
        okno->WyborBazyImportu = [this] { return zrodlo; };
        okno->ImportzMDB1Click();
    }
    static QString Z(int pacjent, int stanowisko, const QString& procedury = {})
    {
        return QStringLiteral("%1|%2|-1|%3").arg(pacjent).arg(stanowisko).arg(procedury);
    }

    mir::DbConnection z;
    QString zrodlo;
    int kowal = -1, ewa = -1, zenonLokalny = -1;
};

TEST_F(Import, KopiujeWizytyZPacjentamiIProcedurami)
{
    const int liczbaPrzed = S(QStringLiteral("select count(*) from kartoteka")).toInt();
    Importuj();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Brak Anonim")});
    EXPECT_FALSE(Pozycja("ImportzMDB1")->isVisible());

    const int zenon = IdPacjenta(QStringLiteral("Nowy"), QStringLiteral("Zenon"));
    const int brak = IdPacjenta(QStringLiteral("Brak"), QStringLiteral("Anonim"));
    EXPECT_NE(zenon, zenonLokalny);
    EXPECT_EQ(S(QStringLiteral("select count(*) from kartoteka")).toInt(), liczbaPrzed + 2);
    const auto k = [](int p) { return QString::number(p); };
    EXPECT_EQ(Kopia(100), Z(kowal, 2, QStringLiteral("USG@%1,EKG@%1").arg(kowal)));
    EXPECT_EQ(Kopia(101), Z(ewa, 4));
    EXPECT_EQ(Kopia(102), Z(kowal, 8, QStringLiteral("RTG@") + k(kowal)));
    EXPECT_EQ(Kopia(103), Z(532, 5));
    EXPECT_EQ(Kopia(104), Z(kowal, 11));
    EXPECT_EQ(Kopia(105), Z(zenon, 8));
    EXPECT_EQ(Kopia(106), Z(brak, 11, QStringLiteral("dobra@%1,zła@%1").arg(brak)));
    EXPECT_EQ(Kopia(107), Z(brak, 2));
    EXPECT_EQ(S(QStringLiteral("select count(*) from procedury where nazwa_proc = 'obca'")).toInt(), 0);
    // Created patients: the source's columns, the card numbered after the target's own.
    EXPECT_EQ(Karta(zenon), QStringLiteral("N|8|N-8|tel 13"));
    EXPECT_EQ(Karta(brak), QStringLiteral("B|1|B-1|tel 40"));
    EXPECT_EQ(S(QStringLiteral("select PESEL from kartoteka where IDKARTY=?"), {zenon}), QStringLiteral("99999999999"));
    EXPECT_EQ(S(QStringLiteral("select count(*) from kartoteka where NAZWISKO='Bezwizytowy'")).toInt(), 0);
    EXPECT_EQ(Sqlcipher(QStringLiteral("PRAGMA foreign_key_check")), QString());
    EXPECT_EQ(Sieroty(), QStringLiteral("0"));
}

// Each source patient is looked up (or created) once, however many visits it has.
TEST_F(Import, PacjentSzukanyRaz)
{
    QMap<int, int> wywolania;
    QStringList raport;
    const WynikImportu w = ImportujZInnejBazy(*dm, zrodlo, [&](int id, QString* blad) {
        ++wywolania[id];
        return ZnajdzLubDodajPacjentaImportu(*dm, id, raport, blad);
    });
    EXPECT_TRUE(w.Zakonczono) << w.Blad.toStdString();
    EXPECT_EQ(w.Wizyt, 8);
    EXPECT_EQ(wywolania, (QMap<int, int>{{10, 1}, {12, 1}, {13, 1}, {33, 1}, {40, 1}}));
    EXPECT_EQ(raport, QStringList{QStringLiteral("Brak Anonim")});
}

// The fixed table serves only a local patient that exists; otherwise the source patient is created and named.
TEST_F(Import, StalyPacjentTylkoGdyIstnieje)
{
    E(QStringLiteral("delete from kartoteka where IDKARTY = 532"));
    Importuj();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Stały Źródłowy\nBrak Anonim")});
    const int staly = IdPacjenta(QStringLiteral("Stały"), QStringLiteral("Źródłowy"));
    EXPECT_NE(staly, 0);
    EXPECT_EQ(Kopia(103), Z(staly, 5));
    EXPECT_EQ(Karta(staly), QStringLiteral("S|1|S-1|tel 33"));
}

// A procedure the target refuses: nothing of that visit stays (its new patient, the visit, the procedure
// before it), the visits before it do, the import stops there and says why instead of the report.
TEST_F(Import, BladWizytyNieZostawiaJejCzesci)
{
    E(QStringLiteral("create trigger blokada before insert on procedury when new.nazwa_proc = 'zła' begin "
                     "select raise(abort, 'odrzucona procedura'); end"));
    Importuj();
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane.first().contains(QLatin1String("odrzucona procedura")))
        << komunikaty.pokazane.first().toStdString();
    EXPECT_EQ(IdPacjenta(QStringLiteral("Brak"), QStringLiteral("Anonim")), 0);
    EXPECT_EQ(S(QStringLiteral("select count(*) from procedury where nazwa_proc = 'dobra'")).toInt(), 0);
    EXPECT_EQ(S(QStringLiteral("select count(*) from wizyty where OPIS like 'wizyta %'")).toInt(), 6);
    EXPECT_EQ(Kopia(106), QString());
    EXPECT_EQ(Kopia(107), QString());
    EXPECT_EQ(Kopia(105), Z(IdPacjenta(QStringLiteral("Nowy"), QStringLiteral("Zenon")), 8));
}

TEST_F(Import, PlikKtoregoNieMoznaOtworzyc)
{
    const QString zly = katalog.filePath(QStringLiteral("nie-baza.db"));
    QFile f(zly);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("to nie jest baza danych");
    f.close();
    for (const QString& plik : {zly, katalog.filePath(QStringLiteral("brak.db")), this->plik}) {
        komunikaty.pokazane.clear();
        okno->WyborBazyImportu = [plik] { return plik; };
        okno->ImportzMDB1Click();
        EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie można otworzyć pliku: ") + plik});
    }
    komunikaty.pokazane.clear();
    okno->WyborBazyImportu = [] { return QString(); };
    okno->ImportzMDB1Click();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_EQ(S(QStringLiteral("select count(*) from wizyty")).toInt(), 0);
}

}  // namespace
}  // namespace pesel_test
