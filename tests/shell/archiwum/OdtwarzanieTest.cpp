// Restores from archives made by tools we did not write (Info-ZIP zip, gcab, Python's zipfile), crafted
// archives, and restores that fail: the data folder must then be exactly as it was.
#include "KopiaTestowa.h"

#include "shell/ArchiwumKopii.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QThread>

#include <sys/stat.h>

#include <atomic>
#include <thread>

using namespace kopiatest;

namespace {

class Odtwarzanie : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString dane, zrodlo;
    QString danePrg;  // the data folder as the program forms its path, with the closing '/' 
    QMap<QString, QByteArray> wKopii;  // documents the archive holds

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dane = tmp.filePath(QStringLiteral("dane"));
        danePrg = dane + u'/';
        zrodlo = tmp.filePath(QStringLiteral("zrodlo"));
        // The live data: 10 patients, two documents the archive also holds, one it does not.
        ASSERT_NO_FATAL_FAILURE(UtworzBaze(QDir(dane).filePath(kBaza), kKlucz, 10));
        ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(dane).filePath(QStringLiteral("zdjecia/pacjent_1.jpg")), "stare zdjecie"));
        ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(dane).filePath(QStringLiteral("naglowek.txt")), "stary naglowek"));
        ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(dane).filePath(QStringLiteral("dokumentacja/tylko_w_danych.pdf")), "zostaje"));
        // The backup's content: 50 patients and the documents.
        wKopii = Dokumenty();
        ASSERT_NO_FATAL_FAILURE(UtworzBaze(QDir(zrodlo).filePath(kBaza), kKlucz, 50));
        ASSERT_NO_FATAL_FAILURE(ZapiszDokumenty(zrodlo, wKopii));
    }

    mir::OpcjeOdtwarzania Opcje() const
    {
        mir::OpcjeOdtwarzania o;
        o.NazwaBazy = kBaza;
        o.Klucze = {kKlucz};
        return o;
    }

    QString ZipInfoZip()
    {
        const QString plik = tmp.filePath(QStringLiteral("kopia.zip"));
        const Wynik w = Uruchom(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), plik, QStringLiteral(".")},
                                {}, zrodlo);
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        return plik;
    }

    QString CabGcab(const QString& nazwa = QStringLiteral("kopia.cab"))
    {
        const QString plik = tmp.filePath(nazwa);
        QStringList argumenty{QStringLiteral("-c"), plik, kBaza};
        argumenty += wKopii.keys();
        const Wynik w = Uruchom(QStringLiteral("gcab"), argumenty, {}, zrodlo);
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        return plik;
    }

    // Everything that lies in the temporary folder besides the data and the sources.
    QStringList Obok() const
    {
        QStringList l = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        l.removeAll(QStringLiteral("dane"));
        l.removeAll(QStringLiteral("zrodlo"));
        return l.filter(QStringLiteral("dane"));
    }

    void SprawdzOdtworzone(const mir::WynikOdtwarzania& w)
    {
        ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
        for (auto it = wKopii.cbegin(); it != wKopii.cend(); ++it)
            EXPECT_EQ(Czytaj(QDir(dane).filePath(it.key())), it.value()) << it.key().toStdString();
        EXPECT_EQ(LiczbaWierszy(QDir(dane).filePath(kBaza), kKlucz), 50);
        // Files the archive does not hold stay.
        EXPECT_EQ(Czytaj(QDir(dane).filePath(QStringLiteral("dokumentacja/tylko_w_danych.pdf"))), "zostaje");
        // The replaced files are kept beside the data folder, never inside it.
        ASSERT_FALSE(w.FolderBezpieczenstwa.isEmpty());
        EXPECT_EQ(QFileInfo(w.FolderBezpieczenstwa).absolutePath(), QDir(tmp.path()).absolutePath());
        EXPECT_TRUE(QFileInfo(w.FolderBezpieczenstwa).fileName().startsWith(QStringLiteral("dane_przed_odtworzeniem_")))
            << w.FolderBezpieczenstwa.toStdString();
        EXPECT_EQ(Czytaj(QDir(w.FolderBezpieczenstwa).filePath(QStringLiteral("naglowek.txt"))), "stary naglowek");
        EXPECT_EQ(LiczbaWierszy(QDir(w.FolderBezpieczenstwa).filePath(kBaza), kKlucz), 10);
        EXPECT_FALSE(QFileInfo::exists(QDir(w.FolderBezpieczenstwa).filePath(QStringLiteral("dokumentacja/tylko_w_danych.pdf"))));
        // No work folder is left in the data folder.
        EXPECT_TRUE(QDir(dane).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                        .filter(QStringLiteral(".mirovel-"))
                        .isEmpty());
    }
};

}  // namespace

// Which restore steps a file's name asks for: the letter case of the extension does not matter, a name
// with both texts runs both (CAB first), and only the file's own name counts.
TEST(RodzajeKopii, WedlugNazwyPliku)
{
    using R = mir::RodzajKopii;
    const struct {
        const char* plik;
        QList<R> rodzaje;
    } przypadki[] = {
        {"/k/kopia.zip", {R::Zip}},
        {"/k/KOPIA.ZIP", {R::Zip}},
        {"/k/Kopia.CAB", {R::Cab}},
        {"/k/kopia.cab.zip", {R::Cab, R::Zip}},
        {"/k/kopia.7z", {}},
        {"/k/kopie.zip/dane.cab", {R::Cab}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(mir::RodzajeKopii(QString::fromUtf8(p.plik)), p.rodzaje) << p.plik;
}

TEST_F(Odtwarzanie, ZipZInfoZip)
{
    const QString plik = ZipInfoZip();
    ASSERT_NO_FATAL_FAILURE(SprawdzOdtworzone(mir::OdtworzKopie(plik, mir::RodzajKopii::Zip, danePrg, Opcje())));
}

TEST_F(Odtwarzanie, CabZGcab)
{
    const QString plik = CabGcab();
    ASSERT_NO_FATAL_FAILURE(SprawdzOdtworzone(mir::OdtworzKopie(plik, mir::RodzajKopii::Cab, danePrg, Opcje())));
}

// Our own backup comes back whole, and a backup made by us under a capitalised name too.
TEST_F(Odtwarzanie, WlasnaKopiaPodNazwaWielkimiLiterami)
{
    const QString plik = tmp.filePath(QStringLiteral("KOPIA.ZIP"));
    const mir::WynikKopii k = mir::UtworzKopie(zrodlo, plik, kBaza, kKlucz);
    ASSERT_TRUE(k.Ok) << k.Blad.toStdString();
    ASSERT_EQ(mir::RodzajeKopii(plik), QList<mir::RodzajKopii>{mir::RodzajKopii::Zip});
    ASSERT_NO_FATAL_FAILURE(SprawdzOdtworzone(mir::OdtworzKopie(plik, mir::RodzajKopii::Zip, danePrg, Opcje())));
}

// A journal lying beside the live database would be applied to the restored one: it goes aside with it.
TEST_F(Odtwarzanie, DziennikBazyOdkladanyRazemZNia)
{
    ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(dane).filePath(kBaza + QStringLiteral("-journal")), "dziennik"));
    const mir::WynikOdtwarzania w = mir::OdtworzKopie(ZipInfoZip(), mir::RodzajKopii::Zip, danePrg, Opcje());
    ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(dane).filePath(kBaza + QStringLiteral("-journal"))));
    // (Read before anything opens the old database beside it, which would drop a journal it cannot use.)
    EXPECT_EQ(Czytaj(QDir(w.FolderBezpieczenstwa).filePath(kBaza + QStringLiteral("-journal"))), "dziennik");
    ASSERT_NO_FATAL_FAILURE(SprawdzOdtworzone(w));
}

// Zip archives with names that reach outside the data folder, or a link, are refused as a whole:
// nothing is written anywhere.
TEST_F(Odtwarzanie, SpreparowanyZipOdrzucony)
{
    const char* skrypt =
        "import sys, zipfile, stat\n"
        "out, name, kind = sys.argv[1], sys.argv[2], sys.argv[3]\n"
        "with zipfile.ZipFile(out, 'w') as z:\n"
        "    z.writestr('naglowek.txt', 'z kopii')\n"
        "    if kind == 'link':\n"
        "        info = zipfile.ZipInfo(name)\n"
        "        info.create_system = 3\n"
        "        info.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
        "        z.writestr(info, '/etc/passwd')\n"
        "    else:\n"
        "        z.writestr(name, 'poza')\n";
    const struct {
        const char* nazwa;
        const char* rodzaj;
    } przypadki[] = {
        {"../poza.txt", "plik"},        {"zdjecia/../../poza.txt", "plik"}, {"/tmp/poza_bezwzgledna.txt", "plik"},
        {"..\\poza.txt", "plik"},      {"C:/poza.txt", "plik"},             {"zdjecia/link", "link"},
    };
    const QMap<QString, QString> przed = Odcisk(dane);
    int i = 0;
    for (const auto& p : przypadki) {
        const QString plik = tmp.filePath(QStringLiteral("zly%1.zip").arg(i++));
        const Wynik py = Python(QString::fromUtf8(skrypt), {plik, QString::fromUtf8(p.nazwa), QString::fromUtf8(p.rodzaj)});
        ASSERT_EQ(py.kod, 0) << py.bledy.toStdString();
        const mir::WynikOdtwarzania w = mir::OdtworzKopie(plik, mir::RodzajKopii::Zip, danePrg, Opcje());
        EXPECT_FALSE(w.Ok) << p.nazwa;
        EXPECT_TRUE(w.Blad.contains(QStringLiteral("niedozwoloną nazwę")) || w.Blad.contains(QStringLiteral("dowiązanie")))
            << p.nazwa << ": " << w.Blad.toStdString();
        EXPECT_EQ(Odcisk(dane), przed) << p.nazwa;
    }
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("poza.txt"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/poza_bezwzgledna.txt")));
    EXPECT_TRUE(Obok().isEmpty()) << Obok().join(u',').toStdString();
}

// CAB archives with such names, made by changing the stored name of a sound cabinet (the format keeps
// no checksum over names).
TEST_F(Odtwarzanie, SpreparowanyCabOdrzucony)
{
    ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(zrodlo).filePath(QStringLiteral("xxzle/poza.txt")), "poza"));
    ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(zrodlo).filePath(QStringLiteral("Xetc/poza2.txt")), "poza"));
    ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(zrodlo).filePath(QStringLiteral("xevil.tx")), "poza"));
    ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(zrodlo).filePath(QStringLiteral("Ye/xx.tx")), "poza"));
    const struct {
        QByteArray z, na;
    } przypadki[] = {
        {"xxzle\\poza.txt", "..\\le\\poza.txt"},
        {"Xetc\\poza2.txt", "\\etc\\poza2.txt"},
        // Qt reads a leading ':' as a resource path: joined by QDir the name stayed as it was and the
        // reader wrote it into the current folder.
        {"xevil.tx", ":evil.tx"},
        {"Ye\\xx.tx", ":/e/x.tx"},
    };
    const QMap<QString, QString> przed = Odcisk(dane);
    int i = 0;
    for (const auto& p : przypadki) {
        const QString plik = tmp.filePath(QStringLiteral("zly%1.cab").arg(i++));
        const Wynik w = Uruchom(QStringLiteral("gcab"),
                                {QStringLiteral("-c"), plik, QStringLiteral("naglowek.txt"),
                                 QString::fromLatin1(p.z).replace(u'\\', u'/')},
                                {}, zrodlo);
        ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
        QByteArray bajty = Czytaj(plik);
        const int gdzie = bajty.indexOf(p.z + '\0');
        ASSERT_GE(gdzie, 0);
        // The same length keeps every offset of the cabinet right.
        QByteArray nowa = p.na;
        ASSERT_EQ(nowa.size(), p.z.size()) << nowa.constData();
        bajty.replace(gdzie, p.z.size(), nowa);
        ASSERT_NO_FATAL_FAILURE(Zapisz(plik, bajty));

        const mir::WynikOdtwarzania r = mir::OdtworzKopie(plik, mir::RodzajKopii::Cab, danePrg, Opcje());
        EXPECT_FALSE(r.Ok) << p.na.constData();
        EXPECT_TRUE(r.Blad.contains(QStringLiteral("niedozwoloną nazwę"))) << r.Blad.toStdString();
        EXPECT_EQ(Odcisk(dane), przed);
    }
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("le/poza.txt"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/etc/poza2.txt")));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/:evil.tx")));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/:")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/e/x.tx")));
}

// A swap that fails half-way puts back everything it had already replaced.
TEST_F(Odtwarzanie, AwariaWPolowieZostawiaDaneBezZmian)
{
    const QString plik = ZipInfoZip();
    const QMap<QString, QString> przed = Odcisk(dane);
    for (int awaria : {0, 3, int(wKopii.size())}) {
        mir::OpcjeOdtwarzania o = Opcje();
        int widziane = 0;
        o.PrzedZamiana = [&](int n, const QString&) {
            widziane = n;
            return n < awaria;
        };
        const mir::WynikOdtwarzania w = mir::OdtworzKopie(plik, mir::RodzajKopii::Zip, danePrg, o);
        EXPECT_FALSE(w.Ok) << awaria;
        EXPECT_EQ(widziane, awaria);
        EXPECT_EQ(Odcisk(dane), przed) << awaria;
        EXPECT_EQ(LiczbaWierszy(QDir(dane).filePath(kBaza), kKlucz), 10);
        EXPECT_TRUE(Obok().isEmpty()) << Obok().join(u',').toStdString();
    }
}

// A database in the archive that is damaged or does not open with the key stops the restore before
// anything is touched; so does a file that is no archive.
TEST_F(Odtwarzanie, ZlaBazaLubPlikNieArchiwum)
{
    const QMap<QString, QString> przed = Odcisk(dane);

    // Damaged: a page in the middle overwritten.
    QByteArray baza = Czytaj(QDir(zrodlo).filePath(kBaza));
    ASSERT_GT(baza.size(), 8192);
    baza.replace(4096, 1024, QByteArray(1024, '\x5a'));
    ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(zrodlo).filePath(kBaza), baza));
    mir::WynikOdtwarzania w = mir::OdtworzKopie(ZipInfoZip(), mir::RodzajKopii::Zip, danePrg, Opcje());
    EXPECT_FALSE(w.Ok);
    EXPECT_TRUE(w.Blad.contains(QStringLiteral("baza danych w kopii"))) << w.Blad.toStdString();
    EXPECT_EQ(Odcisk(dane), przed);

    // Another key.
    QFile::remove(QDir(zrodlo).filePath(kBaza));
    ASSERT_NO_FATAL_FAILURE(UtworzBaze(QDir(zrodlo).filePath(kBaza), QByteArrayLiteral("inne-haslo"), 5));
    QFile::remove(tmp.filePath(QStringLiteral("kopia.zip")));
    w = mir::OdtworzKopie(ZipInfoZip(), mir::RodzajKopii::Zip, danePrg, Opcje());
    EXPECT_FALSE(w.Ok);
    EXPECT_EQ(Odcisk(dane), przed);

    // Not an archive of either kind.
    const QString tekst = tmp.filePath(QStringLiteral("tekst.zip"));
    ASSERT_NO_FATAL_FAILURE(Zapisz(tekst, "to nie jest archiwum"));
    EXPECT_FALSE(mir::OdtworzKopie(tekst, mir::RodzajKopii::Zip, danePrg, Opcje()).Ok);
    EXPECT_FALSE(mir::OdtworzKopie(tekst, mir::RodzajKopii::Cab, danePrg, Opcje()).Ok);
    EXPECT_EQ(Odcisk(dane), przed);
    EXPECT_TRUE(Obok().isEmpty()) << Obok().join(u',').toStdString();
}

// The passwords are tried on the database inside the backup only: a current database that is damaged,
// missing or under a newer password plays no part; no password that opens the backup's database is
// told apart from a damaged one, and nothing is changed.
TEST_F(Odtwarzanie, HasloSprawdzaneNaBazieZKopii)
{
    const QString plik = ZipInfoZip();
    const QString zywa = QDir(dane).filePath(kBaza);
    const QByteArray zle = QByteArrayLiteral("Inne-Haslo_1");

    mir::OpcjeOdtwarzania o = Opcje();
    o.Klucze = {zle};
    QMap<QString, QString> przed = Odcisk(dane);
    mir::WynikOdtwarzania w = mir::OdtworzKopie(plik, mir::RodzajKopii::Zip, danePrg, o);
    EXPECT_FALSE(w.Ok);
    EXPECT_TRUE(w.ZleHaslo);
    EXPECT_EQ(Odcisk(dane), przed);
    EXPECT_TRUE(Obok().isEmpty()) << Obok().join(u',').toStdString();

    // The current database damaged from its first page on: the wrong password first, the right one next.
    QByteArray bajty = Czytaj(zywa);
    bajty.replace(0, 2048, QByteArray(2048, '\x33'));
    ASSERT_NO_FATAL_FAILURE(Zapisz(zywa, bajty));
    o.Klucze = {zle, kKlucz};
    w = mir::OdtworzKopie(plik, mir::RodzajKopii::Zip, danePrg, o);
    ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
    EXPECT_FALSE(w.ZleHaslo);
    EXPECT_EQ(LiczbaWierszy(zywa, kKlucz), 50);
    EXPECT_EQ(Czytaj(QDir(w.FolderBezpieczenstwa).filePath(kBaza)), bajty);

    // No current database at all.
    ASSERT_TRUE(QFile::remove(zywa));
    w = mir::OdtworzKopie(plik, mir::RodzajKopii::Zip, danePrg, Opcje());
    ASSERT_TRUE(w.Ok) << w.Blad.toStdString();
    EXPECT_EQ(LiczbaWierszy(zywa, kKlucz), 50);
    EXPECT_EQ(Uruchom(QStringLiteral("sqlcipher"), {QStringLiteral("-version")}).kod, 0);
    EXPECT_EQ(Sqlcipher(zywa, kKlucz, "PRAGMA integrity_check;").wyjscie, QStringLiteral("ok"));
}

// Another station inside the current database (a read or a write transaction open, in another process
// through the sqlcipher tool, or in this one): the restore says so and changes nothing. Once the other
// station has left, it goes through.
TEST_F(Odtwarzanie, InnaStacjaWBazie)
{
    const QString plik = ZipInfoZip();
    const QString zywa = QDir(dane).filePath(kBaza);
    const QMap<QString, QString> przed = Odcisk(dane);
    mir::OpcjeOdtwarzania o = Opcje();
    o.CzekanieNaBazeMs = 200;
    const auto odrzucone = [&](const char* kto) {
        const mir::WynikOdtwarzania w = mir::OdtworzKopie(plik, mir::RodzajKopii::Zip, danePrg, o);
        EXPECT_FALSE(w.Ok) << kto;
        EXPECT_TRUE(w.Blad.contains(QStringLiteral("używana na innym stanowisku"))) << kto << ": " << w.Blad.toStdString();
        EXPECT_EQ(Odcisk(dane), przed) << kto;
        EXPECT_TRUE(Obok().isEmpty()) << kto << ": " << Obok().join(u',').toStdString();
    };

    for (const char* poczatek : {"BEGIN", "BEGIN IMMEDIATE"}) {
        mir::DbConnection inna;
        ASSERT_TRUE(inna.Open(zywa, kKlucz));
        ASSERT_TRUE(inna.Exec(QString::fromLatin1(poczatek)));
        EXPECT_EQ(inna.Scalar(QStringLiteral("SELECT count(*) FROM pacjenci")).toInt(), 10);
        odrzucone(poczatek);
        // The other connection is still sound and sees its data.
        EXPECT_EQ(inna.Scalar(QStringLiteral("SELECT count(*) FROM pacjenci")).toInt(), 10);
        ASSERT_TRUE(inna.Exec(QStringLiteral("ROLLBACK")));
    }

    {
        QProcess stacja;
        stacja.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), zywa});
        ASSERT_TRUE(stacja.waitForStarted());
        stacja.write(wspolne::SkryptKlucza(kKlucz) + "BEGIN;\nSELECT count(*) FROM pacjenci;\n");
        ASSERT_TRUE(stacja.waitForBytesWritten(5000));
        // The tool holds the read lock once it has answered; its answer may sit in its output buffer, so
        // the lock itself is waited for.
        QElapsedTimer t;
        t.start();
        bool trzyma = false;
        while (!trzyma && t.elapsed() < 10000) {
            mir::DbConnection proba;
            ASSERT_TRUE(proba.Open(zywa, kKlucz));
            trzyma = !proba.Exec(QStringLiteral("PRAGMA busy_timeout = 0; BEGIN EXCLUSIVE"));
            if (!trzyma) {
                proba.Exec(QStringLiteral("ROLLBACK"));
                QThread::msleep(50);
            }
        }
        ASSERT_TRUE(trzyma);
        odrzucone("sqlcipher");
        stacja.write("COMMIT;\n.quit\n");
        stacja.closeWriteChannel();
        ASSERT_TRUE(stacja.waitForFinished(10000));
    }

    const mir::WynikOdtwarzania w = mir::OdtworzKopie(plik, mir::RodzajKopii::Zip, danePrg, o);
    ASSERT_NO_FATAL_FAILURE(SprawdzOdtworzone(w));
}

// CAB files are unpacked with the owner's mode from their first byte: a second thread watches the work
// folder while the reader writes.
TEST_F(Odtwarzanie, CabRozpakowywanyZPrawamiWlasciciela)
{
    QByteArray duzy(24 * 1024 * 1024, '\0');
    for (int i = 0; i < duzy.size(); i += 4096)
        duzy[i] = char(i / 4096);
    ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(zrodlo).filePath(QStringLiteral("dokumentacja/duzy.bin")), duzy));
    wKopii.insert(QStringLiteral("dokumentacja/duzy.bin"), duzy);
    const QString plik = CabGcab();
    const QString cel = tmp.filePath(QStringLiteral("cel"));
    ASSERT_TRUE(QDir().mkpath(cel));

    std::atomic<bool> koniec{false};
    wspolne::StrazPrawDostepu straz;
    std::thread watek([&] {
        while (!koniec)
            straz.Sprawdz(cel);
    });
    QString blad;
    const bool ok = mir::RozpakujCab(plik, cel, &blad);
    koniec = true;
    watek.join();
    ASSERT_TRUE(ok) << blad.toStdString();
    EXPECT_GT(straz.widziane, 0);
    EXPECT_TRUE(straz.otwarte.isEmpty()) << straz.otwarte.mid(0, 5).join(u'\n').toStdString();
    EXPECT_EQ(Czytaj(QDir(cel).filePath(QStringLiteral("dokumentacja/duzy.bin"))), duzy);
}

// The database copy refuses an existing target and leaves it exactly as it was, even a database.
TEST_F(Odtwarzanie, KopiaBazyNieRuszaIstniejacegoCelu)
{
    const QString zywa = QDir(dane).filePath(kBaza);
    const QString cel = QDir(zrodlo).filePath(kBaza);
    const QByteArray przed = Czytaj(cel);
    QString blad;
    EXPECT_FALSE(mir::KopiujBaze(zywa, cel, kKlucz, &blad));
    EXPECT_TRUE(blad.contains(QStringLiteral("już istnieje"))) << blad.toStdString();
    EXPECT_EQ(Czytaj(cel), przed);
    EXPECT_EQ(LiczbaWierszy(cel, kKlucz), 50);
    // A source that does not open leaves no file behind where none was.
    const QString nowy = tmp.filePath(QStringLiteral("nowa.db"));
    EXPECT_FALSE(mir::KopiujBaze(zywa, nowy, QByteArrayLiteral("zle-haslo"), &blad));
    EXPECT_FALSE(QFileInfo::exists(nowy));
    EXPECT_TRUE(mir::KopiujBaze(zywa, nowy, kKlucz, &blad)) << blad.toStdString();
    EXPECT_EQ(Sqlcipher(nowy, kKlucz, "SELECT count(*) FROM pacjenci;").wyjscie, QStringLiteral("10"));
}

// Only the safety folders of this data folder are listed, and only they can be removed: a link that looks like
// one (here to the data folder itself), another data folder's, a file and a name without a time are not.
TEST_F(Odtwarzanie, KopieSprzedOdtworzeniaTylkoTegoFolderu)
{
    const QString obok = tmp.path() + u'/';
    const QString stara = obok + QStringLiteral("dane_przed_odtworzeniem_2026-03-07_14-05-09");
    const QString tejSamejSekundy = stara + QStringLiteral("_2");
    const QString nowsza = obok + QStringLiteral("dane_przed_odtworzeniem_2026-11-30_08-00-00");
    for (const QString& f : {stara, tejSamejSekundy, nowsza})
        ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(f).filePath(kBaza), "poprzednia baza"));
    const QString link = obok + QStringLiteral("dane_przed_odtworzeniem_2026-12-01_10-00-00");
    ASSERT_TRUE(QFile::link(dane, link));
    const QString obcy = obok + QStringLiteral("dane2_przed_odtworzeniem_2026-12-01_10-00-00");
    ASSERT_TRUE(QDir().mkpath(obcy));
    ASSERT_TRUE(QDir().mkpath(obok + QStringLiteral("dane_przed_odtworzeniem_wczoraj")));
    ASSERT_TRUE(QDir().mkpath(obok + QStringLiteral("dane_przed_odtworzeniem_2026-12-01_10-00-00_x")));
    ASSERT_NO_FATAL_FAILURE(Zapisz(obok + QStringLiteral("dane_przed_odtworzeniem_2026-12-02_10-00-00"), "plik"));

    for (const QString& folderDanych : {dane, danePrg}) {
        const QList<mir::KopiaBezpieczenstwa> kopie = mir::KopieBezpieczenstwa(folderDanych);
        ASSERT_EQ(kopie.size(), 3);
        EXPECT_EQ(kopie[0].Folder, nowsza);
        EXPECT_EQ(kopie[0].Czas, QDateTime(QDate(2026, 11, 30), QTime(8, 0)));
        EXPECT_EQ(kopie[1].Folder, tejSamejSekundy);
        EXPECT_EQ(kopie[2].Folder, stara);
        EXPECT_EQ(kopie[2].Czas, QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)));
    }

    const QMap<QString, QString> przed = Odcisk(dane);
    QString blad;
    for (const QString& cudzy : {link, obcy, dane, tmp.path()}) {
        EXPECT_FALSE(mir::UsunKopieBezpieczenstwa(dane, cudzy, &blad)) << cudzy.toStdString();
        EXPECT_TRUE(QFileInfo::exists(cudzy)) << cudzy.toStdString();
    }
    EXPECT_EQ(Odcisk(dane), przed);
    EXPECT_TRUE(mir::UsunKopieBezpieczenstwa(danePrg, stara + u'/', &blad)) << blad.toStdString();
    EXPECT_FALSE(QFileInfo::exists(stara));
    EXPECT_TRUE(QFileInfo::exists(QDir(tejSamejSekundy).filePath(kBaza)));
    EXPECT_EQ(mir::KopieBezpieczenstwa(dane).size(), 2);
}
