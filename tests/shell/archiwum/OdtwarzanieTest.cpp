// Restores from archives made by tools we did not write (Info-ZIP zip, gcab, Python's zipfile), crafted
// archives, and restores that fail: the data folder must then be exactly as it was.
#include "KopiaTestowa.h"

#include "shell/ArchiwumKopii.h"

using namespace kopiatest;

namespace {

class Odtwarzanie : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString dane, zrodlo;
    QMap<QString, QByteArray> wKopii;  // documents the archive holds

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dane = tmp.filePath(QStringLiteral("dane"));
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
        o.Klucz = kKlucz;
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
        // The replaced files are kept beside the data folder.
        ASSERT_FALSE(w.FolderBezpieczenstwa.isEmpty());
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
    ASSERT_NO_FATAL_FAILURE(SprawdzOdtworzone(mir::OdtworzKopie(plik, mir::RodzajKopii::Zip, dane, Opcje())));
}

TEST_F(Odtwarzanie, CabZGcab)
{
    const QString plik = CabGcab();
    ASSERT_NO_FATAL_FAILURE(SprawdzOdtworzone(mir::OdtworzKopie(plik, mir::RodzajKopii::Cab, dane, Opcje())));
}

// Our own backup comes back whole, and a backup made by us under a capitalised name too.
TEST_F(Odtwarzanie, WlasnaKopiaPodNazwaWielkimiLiterami)
{
    const QString plik = tmp.filePath(QStringLiteral("KOPIA.ZIP"));
    const mir::WynikKopii k = mir::UtworzKopie(zrodlo, plik, kBaza, kKlucz);
    ASSERT_TRUE(k.Ok) << k.Blad.toStdString();
    ASSERT_EQ(mir::RodzajeKopii(plik), QList<mir::RodzajKopii>{mir::RodzajKopii::Zip});
    ASSERT_NO_FATAL_FAILURE(SprawdzOdtworzone(mir::OdtworzKopie(plik, mir::RodzajKopii::Zip, dane, Opcje())));
}

// A journal lying beside the live database would be applied to the restored one: it goes aside with it.
TEST_F(Odtwarzanie, DziennikBazyOdkladanyRazemZNia)
{
    ASSERT_NO_FATAL_FAILURE(Zapisz(QDir(dane).filePath(kBaza + QStringLiteral("-journal")), "dziennik"));
    const mir::WynikOdtwarzania w = mir::OdtworzKopie(ZipInfoZip(), mir::RodzajKopii::Zip, dane, Opcje());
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
        const mir::WynikOdtwarzania w = mir::OdtworzKopie(plik, mir::RodzajKopii::Zip, dane, Opcje());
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
    const struct {
        QByteArray z, na;
    } przypadki[] = {
        {"xxzle\\poza.txt", "..\\le\\poza.txt"},
        {"Xetc\\poza2.txt", "\\etc\\poza2.txt"},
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

        const mir::WynikOdtwarzania r = mir::OdtworzKopie(plik, mir::RodzajKopii::Cab, dane, Opcje());
        EXPECT_FALSE(r.Ok) << p.na.constData();
        EXPECT_TRUE(r.Blad.contains(QStringLiteral("niedozwoloną nazwę"))) << r.Blad.toStdString();
        EXPECT_EQ(Odcisk(dane), przed);
    }
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("le/poza.txt"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/etc/poza2.txt")));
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
        const mir::WynikOdtwarzania w = mir::OdtworzKopie(plik, mir::RodzajKopii::Zip, dane, o);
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
    mir::WynikOdtwarzania w = mir::OdtworzKopie(ZipInfoZip(), mir::RodzajKopii::Zip, dane, Opcje());
    EXPECT_FALSE(w.Ok);
    EXPECT_TRUE(w.Blad.contains(QStringLiteral("baza danych w kopii"))) << w.Blad.toStdString();
    EXPECT_EQ(Odcisk(dane), przed);

    // Another key.
    QFile::remove(QDir(zrodlo).filePath(kBaza));
    ASSERT_NO_FATAL_FAILURE(UtworzBaze(QDir(zrodlo).filePath(kBaza), QByteArrayLiteral("inne-haslo"), 5));
    QFile::remove(tmp.filePath(QStringLiteral("kopia.zip")));
    w = mir::OdtworzKopie(ZipInfoZip(), mir::RodzajKopii::Zip, dane, Opcje());
    EXPECT_FALSE(w.Ok);
    EXPECT_EQ(Odcisk(dane), przed);

    // Not an archive of either kind.
    const QString tekst = tmp.filePath(QStringLiteral("tekst.zip"));
    ASSERT_NO_FATAL_FAILURE(Zapisz(tekst, "to nie jest archiwum"));
    EXPECT_FALSE(mir::OdtworzKopie(tekst, mir::RodzajKopii::Zip, dane, Opcje()).Ok);
    EXPECT_FALSE(mir::OdtworzKopie(tekst, mir::RodzajKopii::Cab, dane, Opcje()).Ok);
    EXPECT_EQ(Odcisk(dane), przed);
    EXPECT_TRUE(Obok().isEmpty()) << Obok().join(u',').toStdString();
}
