// Pictures and files of visits over a real database and data folder: the names of added copies, rows
// that cannot be written, what deleting removes, the listing orders and which buttons an entry allows.
#include "patients/BazaPacjentow.h"

#include "common/SqlcipherCli.h"
#include "patients/NarzedziaObrazow.h"
#include "patients/ZdjeciaWizyt.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

using pacjenci_test::BazaPacjentow;

namespace {

// Sets up, before each test, a data folder with picture and document subfolders, a folder outside
// it, and two patients in the database. The helpers write visits, picture rows and files straight
// into these places, so a test can build states the tested functions would not make themselves.
// The tests then call the add, delete and list functions with the same database and `folder`, and
// compare both the table and the disk afterwards. The button test needs neither and just runs a
// table of cases. SetUp must finish first, because `folder`, `anna` and `jan` are valid only after
// it.
class WpisyZdjecWizyty : public BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be asked
        // about here; otherwise the lines below would run on a half-built fixture.
        ASSERT_FALSE(HasFatalFailure());
        // The closing slash matters: the tests append names such as "zdjecia" directly to
        // `folder`.
        folder = katalog.path() + QStringLiteral("/dane/");
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("zdjecia")));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("dokumentacja")));
        ASSERT_TRUE(QDir().mkpath(katalog.path() + QStringLiteral("/obce")));
        anna = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Nowak")}});
        jan = Pacjent({{QStringLiteral("NAZWISKO"), QStringLiteral("Kowalski")}});
    }
    // With id 0 the database numbers the visit. A given id fixes the number, which lets a test
    // write expected file names like zdjecie_17_1.jpg as plain text.
    int Wizyta(int pacjent, const QString& data, int id = 0)
    {
        if (id)
            E(QStringLiteral("insert into wizyty (IDWIZYTY, IDKARTYWIZYTY, DATAWIZYTY) values (?,?,?)"),
              {id, pacjent, data + QStringLiteral(" 00:00:00")});
        else
            E(QStringLiteral("insert into wizyty (IDKARTYWIZYTY, DATAWIZYTY) values (?,?)"),
              {pacjent, data + QStringLiteral(" 00:00:00")});
        return int(db().LastInsertId());
    }
    // Inserts the row without going through DodajZdjecieWizyty, so a row can name a missing file,
    // an absolute path, a web link or a visit that does not exist.
    qint64 Wpis(int wizyta, const QString& nazwa, const QString& sciezka)
    {
        E(QStringLiteral("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA, SCIEZKA) values (?,?,?)"), {wizyta, nazwa, sciezka});
        return db().LastInsertId();
    }
    QString Plik(const QString& wzgledna) const { return katalog.path() + QLatin1Char('/') + wzgledna; }
    // The folder must already exist, as QFile creates only the file. The file is closed when `f`
    // leaves scope, so its content is complete before the tested code opens it. A failed ASSERT
    // ends just this helper and not the calling test.
    void Utworz(const QString& wzgledna, const QByteArray& tresc = "obraz")
    {
        QFile f(Plik(wzgledna));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    /// The rows of `zdjecia` as the sqlcipher tool reads them from the file: "visit|name|path" lines.
    QString WierszeZNarzedzia()
    {
        // The tool opens the file on its own, apart from the connection of db(), so a row left in
        // an uncommitted transaction would be missing here. Ordering by IDZDJECIA makes the text
        // comparable.
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
            BazaPacjentow::plik, Klucz(),
            "select IDWIZYTYZDJECIA || '|' || NAZWA || '|' || SCIEZKA from zdjecia order by IDZDJECIA;\n");
        // EXPECT rather than ASSERT, because a fatal assertion can be used only in a function
        // returning void.
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        // Cuts the newline after the last row, so expected texts have line breaks only between
        // rows.
        return QString::fromUtf8(w.wyjscie).trimmed();
    }

    QString folder;
    int anna = -1, jan = -1;
};

}  // namespace

// The number in a copy's name is the lowest one free within the visit, whatever the extension, and
// the row keeps the source's own name beside the generated one.
TEST_F(WpisyZdjecWizyty, DodawanieNadajeWolneNumery)
{
    Wizyta(anna, QStringLiteral("2026-03-10"), 17);
    Utworz(QStringLiteral("obce/a.jpg"), "pierwsze a");
    Utworz(QStringLiteral("obce/SCAN.JPG"), "skan");
    Utworz(QStringLiteral("obce/b.png"), "b");
    struct Krok {
        const char* plik;
        const char* oczekiwana;
    };
    // The same source added twice gives two copies, numbers 1 and 2. The png then takes 3 and not
    // 1, so numbers are counted across extensions.
    for (const Krok& k : {Krok{"obce/a.jpg", "zdjecie_17_1.jpg"}, Krok{"obce/a.jpg", "zdjecie_17_2.jpg"},
                          Krok{"obce/b.png", "zdjecie_17_3.png"}}) {
        const WynikDodaniaZdjecia w = DodajZdjecieWizyty(db(), folder, 17, Plik(QString::fromLatin1(k.plik)));
        EXPECT_EQ(w.Sciezka, QString::fromLatin1(k.oczekiwana)) << w.Blad.toStdString();
        EXPECT_GT(w.IdZdjecia, 0);
    }
    // Deleting the first gives its number back; the extension keeps its case.
    const qint64 pierwszy = S(QStringLiteral("select IDZDJECIA from zdjecia where SCIEZKA='zdjecie_17_1.jpg'")).toLongLong();
    // With 1 deleted and 2 and 3 still present, the next copy gets 1 and not 4.
    ASSERT_TRUE(UsunZdjecieWizyty(db(), folder, pierwszy, QStringLiteral("zdjecie_17_1.jpg")));
    EXPECT_EQ(DodajZdjecieWizyty(db(), folder, 17, Plik(QStringLiteral("obce/SCAN.JPG"))).Sciezka,
              QStringLiteral("zdjecie_17_1.JPG"));
    // The row that took over number 1 comes last, since the order follows the row id and not the
    // file number. NAZWA holds the source's file name, SCIEZKA the copy's bare name without a
    // folder.
    EXPECT_EQ(WierszeZNarzedzia(), QStringLiteral("17|a.jpg|zdjecie_17_2.jpg\n17|b.png|zdjecie_17_3.png\n"
                                                  "17|SCAN.JPG|zdjecie_17_1.JPG"));
    // Number 1 belonged to a copy of a.jpg before; the content has to be that of the new source.
    // The source itself must still exist, as adding copies and does not move.
    QFile kopia(folder + QStringLiteral("zdjecia/zdjecie_17_1.JPG"));
    ASSERT_TRUE(kopia.open(QIODevice::ReadOnly));
    EXPECT_EQ(kopia.readAll(), QByteArray("skan"));
    EXPECT_TRUE(QFile::exists(Plik(QStringLiteral("obce/SCAN.JPG"))));
}

// Adding is all or nothing: IdZdjecia 0 reports the failure, and BladKopii tells a failed file
// copy from a failed row.
TEST_F(WpisyZdjecWizyty, NiezapisanyWierszZabieraKopie)
{
    Wizyta(anna, QStringLiteral("2026-03-10"), 17);
    Utworz(QStringLiteral("obce/a.jpg"));
    // An unsaved visit gets nothing: no copy and no row with visit -1.
    WynikDodaniaZdjecia w = DodajZdjecieWizyty(db(), folder, -1, Plik(QStringLiteral("obce/a.jpg")));
    EXPECT_EQ(w.IdZdjecia, 0);
    EXPECT_FALSE(w.Blad.isEmpty());
    // The trigger lets the file be copied and makes just the insert fail, which is the one way to
    // reach the clean-up of a copy already made.
    E(QStringLiteral("create trigger blokada before insert on zdjecia begin select raise(abort, 'zapis zablokowany'); end"));
    w = DodajZdjecieWizyty(db(), folder, 17, Plik(QStringLiteral("obce/a.jpg")));
    EXPECT_EQ(w.IdZdjecia, 0);
    EXPECT_FALSE(w.BladKopii);
    EXPECT_TRUE(w.Blad.contains(QStringLiteral("zapis zablokowany"))) << w.Blad.toStdString();
    // A copy left here would be a file that no row names.
    EXPECT_EQ(QDir(folder + QStringLiteral("zdjecia")).entryList(QDir::Files), QStringList());
    EXPECT_EQ(S(QStringLiteral("select count(*) from zdjecia")).toInt(), 0);
    // A folder that refuses the copy is a copy failure and stores nothing either.
    E(QStringLiteral("drop trigger blokada"));
    // The trigger is dropped first, so the missing folder is the only obstacle left. The expected
    // copy failure also shows that adding does not create the folder again.
    ASSERT_TRUE(QDir(folder + QStringLiteral("zdjecia")).removeRecursively());
    w = DodajZdjecieWizyty(db(), folder, 17, Plik(QStringLiteral("obce/a.jpg")));
    EXPECT_TRUE(w.BladKopii);
    EXPECT_EQ(S(QStringLiteral("select count(*) from zdjecia")).toInt(), 0);
}

// The row goes in each case of the table, but the file goes only when the entry is the plain name
// of an ordinary file directly in the picture folder.
TEST_F(WpisyZdjecWizyty, UsuwanieUsuwaTylkoPlikWFolderzeZdjec)
{
    const int wizyta = Wizyta(anna, QStringLiteral("2026-03-10"));
    Utworz(QStringLiteral("obce/cudzy.jpg"), "cudzy");
    Utworz(QStringLiteral("dane/x"), "w folderze danych");
    Utworz(QStringLiteral("dane/zdjecia/zwykly.jpg"));
    // The link lies inside the picture folder while its target lies outside, so a check of the
    // path text alone would not tell it from an ordinary picture.
    ASSERT_TRUE(QFile::link(Plik(QStringLiteral("obce/cudzy.jpg")), Plik(QStringLiteral("dane/zdjecia/link.jpg"))));
    struct Przypadek {
        QString sciezka;
        QString plik;      // the file the entry might name
        bool znika;
    };
    // Only the first entry may lose its file. From dane/zdjecia, "../x" leads to dane/x, the next
    // entry spells the same with a backslash, and ".." names the data folder itself. The web
    // address has no local file, so its `plik` is empty and the disk check is skipped.
    const std::vector<Przypadek> przypadki = {
        {QStringLiteral("zwykly.jpg"), Plik(QStringLiteral("dane/zdjecia/zwykly.jpg")), true},
        {Plik(QStringLiteral("obce/cudzy.jpg")), Plik(QStringLiteral("obce/cudzy.jpg")), false},
        {QStringLiteral("../x"), Plik(QStringLiteral("dane/x")), false},
        {QStringLiteral("..\\x"), Plik(QStringLiteral("dane/x")), false},
        {QStringLiteral("link.jpg"), Plik(QStringLiteral("dane/zdjecia/link.jpg")), false},
        {QStringLiteral("HTTP://serwer/zdjecie.jpg"), QString(), false},
        {QStringLiteral(".."), Plik(QStringLiteral("dane")), false},
    };
    for (const Przypadek& p : przypadki) {
        const qint64 id = Wpis(wizyta, QStringLiteral("opis"), p.sciezka);
        QString blad;
        // The result is true even where the file is kept: leaving a foreign file alone is not an
        // error.
        EXPECT_TRUE(UsunZdjecieWizyty(db(), folder, id, p.sciezka, &blad)) << blad.toStdString();
        EXPECT_EQ(S(QStringLiteral("select count(*) from zdjecia where IDZDJECIA=?"), {id}).toInt(), 0);
        // QFileInfo::exists follows links, so for link.jpg this needs both the link and its target
        // to be there. It also answers for folders, which the ".." case relies on.
        if (!p.plik.isEmpty())
            EXPECT_EQ(QFileInfo::exists(p.plik), !p.znika) << p.sciezka.toStdString();
    }
    // The link's target outside stays whole as well.
    QFile cel(Plik(QStringLiteral("obce/cudzy.jpg")));
    ASSERT_TRUE(cel.open(QIODevice::ReadOnly));
    EXPECT_EQ(cel.readAll(), QByteArray("cudzy"));
    // A row that cannot be deleted keeps its file.
    Utworz(QStringLiteral("dane/zdjecia/zostaje.jpg"));
    const qint64 id = Wpis(wizyta, QStringLiteral("opis"), QStringLiteral("zostaje.jpg"));
    // The row cannot go now, so the file must stay too; removing the file first would leave a row
    // that names nothing.
    E(QStringLiteral("create trigger blokada before delete on zdjecia begin select raise(abort, 'nie wolno'); end"));
    QString blad;
    EXPECT_FALSE(UsunZdjecieWizyty(db(), folder, id, QStringLiteral("zostaje.jpg"), &blad));
    EXPECT_TRUE(blad.contains(QStringLiteral("nie wolno")));
    EXPECT_TRUE(QFile::exists(Plik(QStringLiteral("dane/zdjecia/zostaje.jpg"))));
}

// Pictures come newest visit first and, within one visit, in the order they were added. Documents
// are further filtered by type and by whether their file exists.
TEST_F(WpisyZdjecWizyty, ListyWKolejnosciZakladki)
{
    const int stara = Wizyta(anna, QStringLiteral("2026-01-05"));
    const int nowa = Wizyta(anna, QStringLiteral("2026-03-10"));
    const int janowa = Wizyta(jan, QStringLiteral("2026-04-01"));
    Utworz(QStringLiteral("dane/zdjecia/s.jpg"));
    Utworz(QStringLiteral("dane/zdjecia/n1.jpg"));
    Wpis(stara, QStringLiteral("stare"), QStringLiteral("s.jpg"));
    Wpis(nowa, QStringLiteral("nowe 1"), QStringLiteral("n1.jpg"));
    Wpis(nowa, QStringLiteral("brak pliku"), QStringLiteral("n2.jpg"));
    Wpis(nowa, QStringLiteral("link"), QStringLiteral("https://serwer/p.jpg"));
    Wpis(janowa, QStringLiteral("jana"), QStringLiteral("n1.jpg"));
    // No visit 999 exists, so this row belongs to no patient and must not show up in Anna's list.
    Wpis(999, QStringLiteral("bez wizyty"), QStringLiteral("n1.jpg"));

    QList<WpisZdjecia> wpisy;
    // Visit -1 together with true asks for the pictures of all the patient's visits. The call gets
    // no folder, so "brak pliku" is listed although n2.jpg was never created.
    ASSERT_TRUE(WpisyZdjecWizyt(db(), anna, -1, true, wpisy));
    QStringList nazwy;
    for (const WpisZdjecia& w : wpisy)
        nazwy << w.Nazwa + QLatin1Char('@') + w.DataWizyty.toString(QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(nazwy, (QStringList{"nowe 1@10-03-2026", "brak pliku@10-03-2026", "link@10-03-2026", "stare@05-01-2026"}));

    Utworz(QStringLiteral("dane/dokumentacja/wynik.pdf"));
    Utworz(QStringLiteral("dane/dokumentacja/skan.pdf"));
    Utworz(QStringLiteral("dane/dokumentacja/pacjenta.pdf"));
    const QString wstaw = QStringLiteral("insert into wyniki (IDPAC, ID_WYNIK_WIZYTA, data, nazwa, typ, wartosc) "
                                         "values (?,?,?,?,?,?)");
    E(wstaw, {anna, nowa, QStringLiteral("2026-03-10"), QStringLiteral("Wynik"), 2, QStringLiteral("wynik.pdf")});
    E(wstaw, {anna, stara, QStringLiteral("2026-01-06"), QStringLiteral("Skan"), 4, QStringLiteral("skan.pdf")});
    E(wstaw, {anna, nowa, QStringLiteral("2026-03-11"), QStringLiteral("Dokument pacjenta"), 5,
              QStringLiteral("pacjenta.pdf")});
    // brak.pdf is never created, and unlike the picture list this one gets the folder, so the
    // entry is left out.
    E(wstaw, {anna, nowa, QStringLiteral("2026-03-12"), QStringLiteral("Zgubiony"), 2, QStringLiteral("brak.pdf")});
    auto dokumenty = [&](bool wszystkie) {
        QList<PlikWizyty> p;
        EXPECT_TRUE(PlikiDokumentowWizyt(db(), anna, nowa, wszystkie, p, folder));
        QStringList n;
        for (const PlikWizyty& x : p)
            n << x.Nazwa + QLatin1Char('@') + x.DataWizyty.toString(QStringLiteral("dd-MM-yyyy"));
        return n;
    };
    // The type 5 document is missing from both lists although its file exists and it belongs to
    // the visit asked for; types 2 and 4 are listed.
    EXPECT_EQ(dokumenty(false), QStringList{"Wynik@10-03-2026"});
    // Skan shows 06-01-2026, the date in its own `wyniki` row, and not 05-01-2026, the date of its
    // visit.
    EXPECT_EQ(dokumenty(true), (QStringList{"Wynik@10-03-2026", "Skan@06-01-2026"}));
}

// The decision takes plain values and no database, so each rule can be tried alone by changing one
// value of a row.
TEST_F(WpisyZdjecWizyty, PrzyciskiWedlugPrawWizytyILinku)
{
    struct Przypadek {
        bool zaznaczony, mozeDodawac;
        int wizytaWiersza, wizyta;
        bool edycja210;
        const char* sciezka;
        PrzyciskiZdjec oczekiwane;  // Podglad, Dodawanie, Usun, Edytuj
    };
    // Without the right to add, only the preview of a selected row is left. A row of visit 4 seen
    // from visit 5 can be edited but not deleted, unless `edycja210` is set. A web link can be
    // deleted but not edited, and its scheme is recognised in any letter case.
    const std::vector<Przypadek> przypadki = {
        {false, true, -1, 5, false, "", {false, true, false, false}},
        {false, false, -1, 5, false, "", {false, false, false, false}},
        {true, true, 5, 5, false, "a.jpg", {true, true, true, true}},
        {true, true, 4, 5, false, "a.jpg", {true, true, false, true}},
        {true, true, 4, 5, true, "a.jpg", {true, true, true, true}},
        {true, false, 5, 5, true, "a.jpg", {true, false, false, false}},
        {true, true, 5, 5, false, "FTP://serwer/a.jpg", {true, true, true, false}},
        {true, true, 5, 5, false, "hTtPs://serwer/a.jpg", {true, true, true, false}},
        // An unsaved visit owns no row.
        {true, true, 5, -1, false, "a.jpg", {true, true, false, true}},
    };
    for (const Przypadek& p : przypadki) {
        const PrzyciskiZdjec s =
            StanPrzyciskowZdjec(p.zaznaczony, p.mozeDodawac, p.wizytaWiersza, p.wizyta, p.edycja210, QString::fromLatin1(p.sciezka));
        // Names the table row in a failure message, as the four checks below would otherwise look
        // alike for each case.
        const std::string opis = std::string(p.sciezka) + " " + std::to_string(p.wizytaWiersza) + "/" +
                                 std::to_string(p.wizyta) + (p.edycja210 ? " T" : " N");
        EXPECT_EQ(s.Podglad, p.oczekiwane.Podglad) << opis;
        EXPECT_EQ(s.Dodawanie, p.oczekiwane.Dodawanie) << opis;
        EXPECT_EQ(s.Usun, p.oczekiwane.Usun) << opis;
        EXPECT_EQ(s.Edytuj, p.oczekiwane.Edytuj) << opis;
    }
}
