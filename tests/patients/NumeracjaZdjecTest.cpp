// The renumbering of stored pictures over a real database and a data folder: taken numbers are passed
// over, missing files keep their rows, the copies are whole and the old files stay, and the first failure
// ends the run with the rows done before it kept.
#include "patients/BazaPacjentow.h"

#include "patients/NumeracjaZdjec.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

using pacjenci_test::BazaPacjentow;

namespace {

// Gives each test a patient database and a data folder with a "zdjecia/" subfolder inside the base
// class's temporary directory. Picture files and picture rows are created by separate helpers, so
// a test can have a row without its file or a file that no row names. After a run the tests read
// the stored paths and the files back through the same fixture.
class NumeracjaZdjec : public BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // setup would carry on with no usable database.
        ASSERT_FALSE(HasFatalFailure());
        // The trailing slash matters: Plik() and the path passed to NumerujZdjecia() are built by
        // plain concatenation.
        folder = katalog.path() + QStringLiteral("/dane/");
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("zdjecia")));
    }
    QString Plik(const QString& nazwa) const { return folder + QStringLiteral("zdjecia/") + nazwa; }
    void Utworz(const QString& nazwa, const QByteArray& tresc)
    {
        QFile f(Plik(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    // A file that cannot be opened gives "<brak>", which keeps a missing file apart from an empty
    // one.
    QByteArray Tresc(const QString& nazwa)
    {
        QFile f(Plik(nazwa));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
    }
    // Stores the path exactly as given, without touching the disk, and returns the new row's id
    // for later lookups.
    int Zdjecie(int wizyta, const QString& sciezka)
    {
        E(QStringLiteral("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA, SCIEZKA) values (?,?,?)"),
          {wizyta, QStringLiteral("opis"), sciezka});
        return int(db().LastInsertId());
    }
    QString Sciezka(int id) { return S(QStringLiteral("select SCIEZKA from zdjecia where IDZDJECIA=?"), {id}).toString(); }

    QString folder;
};

}  // namespace

TEST_F(NumeracjaZdjec, ZajetyNumerIBrakujacyPlik)
{
    Utworz(QStringLiteral("IMG_0001.JPG"), "obraz wizyty 12");
    Utworz(QStringLiteral("zdjecie_12_1.JPG"), "już zajęty");
    Utworz(QStringLiteral("skan.pdf"), "pdf wizyty 7");
    const int jpeg = Zdjecie(12, QStringLiteral("IMG_0001.JPG"));
    const int brak = Zdjecie(12, QStringLiteral("nie_ma_go.jpg"));
    const int pdf = Zdjecie(7, QStringLiteral("skan.pdf"));
    // This row belongs to visit 7 but names a file numbered for visit 12. The file holds number 1
    // of visit 12, which pushes IMG_0001.JPG to 2, while the row itself is renumbered under its
    // own visit.
    const int innaWizyta = Zdjecie(7, QStringLiteral("zdjecie_12_1.JPG"));

    const WynikNumeracjiZdjec w = NumerujZdjecia(db(), folder);
    EXPECT_TRUE(w.Blad.isEmpty()) << w.Blad.toStdString();
    // The three are jpeg, pdf and innaWizyta. The row with the missing file is neither counted nor
    // reported as an error.
    EXPECT_EQ(w.Zmienione, 3);
    EXPECT_EQ(Sciezka(jpeg), QStringLiteral("zdjecie_12_2.JPG"));
    EXPECT_EQ(Tresc(QStringLiteral("zdjecie_12_2.JPG")), QByteArray("obraz wizyty 12"));
    EXPECT_EQ(Sciezka(brak), QStringLiteral("nie_ma_go.jpg"));
    EXPECT_EQ(Sciezka(pdf), QStringLiteral("zdjecie_7_1.pdf"));
    // The number counts whatever the extension: the PDF already holds 1.
    EXPECT_EQ(Sciezka(innaWizyta), QStringLiteral("zdjecie_7_2.JPG"));
    // The old files stay; the number that was taken keeps its own bytes.
    EXPECT_EQ(Tresc(QStringLiteral("IMG_0001.JPG")), QByteArray("obraz wizyty 12"));
    EXPECT_EQ(Tresc(QStringLiteral("zdjecie_12_1.JPG")), QByteArray("już zajęty"));
    // Only the read bits of group and others are masked out, and none may be set: the copy is a
    // patient's picture.
    EXPECT_EQ(QFile(Plik(QStringLiteral("zdjecie_12_2.JPG"))).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
}

TEST_F(NumeracjaZdjec, NazwaSpozaFolderuDanychNieJestKopiowana)
{
    // A second temporary directory lies outside the data folder, and the row names the file in it
    // by its full path.
    QTemporaryDir obcy;
    QFile f(obcy.filePath(QStringLiteral("cudzy.jpg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("cudzy");
    // Closing flushes the buffered bytes, so the run meets a complete file and the row is not
    // passed over merely for a missing one.
    f.close();
    const int id = Zdjecie(3, f.fileName());
    const WynikNumeracjiZdjec w = NumerujZdjecia(db(), folder);
    EXPECT_TRUE(w.Blad.isEmpty());
    EXPECT_EQ(Sciezka(id), f.fileName());
    // As the first picture of visit 3 with a .jpg extension, a copy would have got this name.
    EXPECT_FALSE(QFile::exists(Plik(QStringLiteral("zdjecie_3_1.jpg"))));
}

TEST_F(NumeracjaZdjec, PierwszyBladKonczyPrzebieg)
{
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"})
        Utworz(QString::fromLatin1(n), n);
    // Three separate visits let each picture expect number 1, and let the trigger pick out the
    // middle row by its visit.
    const int a = Zdjecie(12, QStringLiteral("a.jpg"));
    const int b = Zdjecie(13, QStringLiteral("b.jpg"));
    const int c = Zdjecie(14, QStringLiteral("c.jpg"));
    // Created after the inserts and fired on update only, the trigger refuses just the row of
    // visit 13; its message is what Blad must carry.
    E(QStringLiteral("create trigger blokada before update on zdjecia when new.IDWIZYTYZDJECIA=13 "
                     "begin select raise(abort, 'wiersz zablokowany'); end"));
    const WynikNumeracjiZdjec w = NumerujZdjecia(db(), folder);
    EXPECT_TRUE(w.Blad.contains(QStringLiteral("wiersz zablokowany"))) << w.Blad.toStdString();
    EXPECT_EQ(w.Zmienione, 1);
    EXPECT_EQ(Sciezka(a), QStringLiteral("zdjecie_12_1.jpg"));
    EXPECT_EQ(Sciezka(b), QStringLiteral("b.jpg"));
    EXPECT_EQ(Sciezka(c), QStringLiteral("c.jpg"));
    // The copy no row came to name is gone again.
    EXPECT_FALSE(QFile::exists(Plik(QStringLiteral("zdjecie_13_1.jpg"))));
    // The run stopped at b, so c has neither a new path nor a copy.
    EXPECT_FALSE(QFile::exists(Plik(QStringLiteral("zdjecie_14_1.jpg"))));
}
