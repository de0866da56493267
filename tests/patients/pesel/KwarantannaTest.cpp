// The copy of documents linked to no visit into "dokumentacja/incorect/": what is copied, under which name,
// that nothing is replaced and that no stored name or patient text writes outside that folder.
#include "patients/pesel/BazaPesel.h"

#include "patients/ScalaniePacjentow.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <sys/stat.h>

namespace pesel_test {
namespace {

// Tests the copying by comparing file lists: SetUp lays out source files inside and outside the
// documents folder, adds the rows that point at them and records the tree in przed. A test then
// runs the copy through the window or by a direct call and checks the new names, contents and
// access modes. The function that cleans one part of a name is tested without the fixture.
class Kwarantanna : public OknoPesel {
protected:
    void SetUp() override
    {
        OknoPesel::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so its failure has
        // to be asked about here.
        ASSERT_FALSE(HasFatalFailure());
        Zapisz(QStringLiteral("dane/dokumentacja/a.pdf"), "pierwszy");
        Zapisz(QStringLiteral("dane/dokumentacja/sub/a.pdf"), "drugi");
        Zapisz(QStringLiteral("dane/dokumentacja/b.pdf"), "z wizyty");
        Zapisz(QStringLiteral("dane/dokumentacja/c.pdf"), "trzeci");
        // This file and the next one exist, so a row naming them is left out for its path and not
        // for a missing source.
        Zapisz(QStringLiteral("dane/poza.pdf"), "poza dokumentacja");
        Zapisz(QStringLiteral("obcy.pdf"), "poza danymi");
        anna = Osoba(QStringLiteral("Nowak"), QStringLiteral("Anna"), QStringLiteral("80010112345"));
        zly = Osoba(QStringLiteral("../../Zły"), QStringLiteral("A/B"), QStringLiteral("../x"));
        Dokument(anna, 4, QStringLiteral("a.pdf"), -1);
        Dokument(anna, 4, QStringLiteral("sub/a.pdf"), -1);      // the same target name: the first stays
        Dokument(anna, 4, QStringLiteral("b.pdf"), 7);           // linked to a visit
        // The row of zly below names the same c.pdf with type 4 and is copied, so the type keeps
        // this one out.
        Dokument(anna, 5, QStringLiteral("c.pdf"), -1);          // a patient document, not an attachment
        Dokument(anna, 4, QStringLiteral("../poza.pdf"), -1);
        Dokument(anna, 4, QStringLiteral("../../obcy.pdf"), -1);
        Dokument(anna, 4, katalog.filePath(QStringLiteral("obcy.pdf")), -1);
        Dokument(zly, 4, QStringLiteral("c.pdf"), -1);
        // Must follow the last Zapisz, or a source file would count as a new copy.
        przed = Pliki();
    }
    void Zapisz(const QString& sciezka, const QByteArray& tresc)
    {
        const QString p = katalog.filePath(sciezka);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    void Dokument(int pacjent, int typ, const QString& wartosc, int wizyta)
    {
        E(QStringLiteral("insert into wyniki (IDPAC, typ, wartosc, ID_WYNIK_WIZYTA) values (?,?,?,?)"),
          {pacjent, typ, wartosc, wizyta});
    }
    /// Every file under the test's folder, relative to it.
    QStringList Pliki()
    {
        QStringList l;
        // Hidden is needed because a copy's name may start with a dot, as .._x_.._.._Zły_A_B_c.pdf
        // does, and Unix treats such files as hidden.
        QDirIterator it(katalog.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            l << QDir(katalog.path()).relativeFilePath(it.next());
        l.sort();
        return l;
    }
    QByteArray Tresc(const QString& sciezka)
    {
        QFile f(katalog.filePath(sciezka));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(brak)");
    }
    static int Tryb(const QString& sciezka)
    {
        // The struct keyword is required because the function stat hides the type of the same
        // name. A failed call gives -1, which equals no mode.
        struct stat st {};
        return ::stat(QFile::encodeName(sciezka).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }

    int anna = -1, zly = -1;
    QStringList przed;
};

TEST_F(Kwarantanna, KopiujeNiepowiazaneDoSwojegoFolderu)
{
    okno->Usubdnewpisy1Click();
    const QString folder = QStringLiteral("dane/dokumentacja/incorect/");
    QStringList oczekiwane = przed;
    // PESEL, surname, first name and the last path component are joined by underscores. For zly,
    // ../x gives .._x, ../../Zły gives .._.._Zły and A/B gives A_B.
    oczekiwane << folder + QStringLiteral("80010112345_Nowak_Anna_a.pdf")
               << folder + QStringLiteral(".._x_.._.._Zły_A_B_c.pdf");
    oczekiwane.sort();
    EXPECT_EQ(Pliki(), oczekiwane);
    EXPECT_EQ(Tresc(folder + QStringLiteral("80010112345_Nowak_Anna_a.pdf")), QByteArray("pierwszy"));
    EXPECT_EQ(Tresc(folder + QStringLiteral(".._x_.._.._Zły_A_B_c.pdf")), QByteArray("trzeci"));
    EXPECT_EQ(Tryb(katalog.filePath(folder)), 0700);
    EXPECT_EQ(Tryb(katalog.filePath(folder + QStringLiteral("80010112345_Nowak_Anna_a.pdf"))), 0600);
    // Nothing is deleted, neither the rows nor the sources.
    EXPECT_EQ(S(QStringLiteral("select count(*) from wyniki")).toInt(), 8);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

TEST_F(Kwarantanna, IstniejacaKopiaZostaje)
{
    // Takes the name Anna's a.pdf would get, so the first call copies only the c.pdf of zly and
    // returns 1; by the second call both names exist and it returns 0.
    Zapisz(QStringLiteral("dane/dokumentacja/incorect/80010112345_Nowak_Anna_a.pdf"), "wcześniejsza");
    EXPECT_EQ(KopiujNiepowiazaneDokumenty(db(), FolderDanych), 1);
    EXPECT_EQ(Tresc(QStringLiteral("dane/dokumentacja/incorect/80010112345_Nowak_Anna_a.pdf")),
              QByteArray("wcześniejsza"));
    EXPECT_EQ(KopiujNiepowiazaneDokumenty(db(), FolderDanych), 0);
}

TEST(NazwaKwarantanny, CzesciNazwy)
{
    // Each separator or whitespace character becomes one underscore, while dots, hyphens and
    // Polish letters stay.
    const struct {
        QString tekst, wynik;
    } przypadki[] = {
        {QStringLiteral("Żółć-1.pdf"), QStringLiteral("Żółć-1.pdf")},
        {QStringLiteral("../a"), QStringLiteral(".._a")},
        {QStringLiteral("a\\b/c:d"), QStringLiteral("a_b_c_d")},
        {QStringLiteral("x y\tz\n"), QStringLiteral("x_y_z_")},
        {QString(), QString()},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(BezpiecznaCzescNazwy(p.tekst), p.wynik) << p.tekst.toStdString();
}

}  // namespace
}  // namespace pesel_test
