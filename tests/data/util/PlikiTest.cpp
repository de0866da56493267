#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "data/util/Pliki.h"

namespace {

void Utworz(const QString& sciezka)
{
    QDir().mkpath(QFileInfo(sciezka).path());
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc");
}

// Keeps the program-wide folders of one test from leaking into the next.
class PlikiTest : public ::testing::Test {
protected:
    void SetUp() override { zapisane_ = mir::Foldery(); }
    void TearDown() override { mir::Foldery() = zapisane_; }
    mir::FolderyProgramu zapisane_;
};

}  // namespace

TEST_F(PlikiTest, FolderProgramuWedlugTrybuPrzenosnego)
{
    mir::Foldery().FolderDanych = "/dane/";
    mir::Foldery().FolderKonfiguracji = "/konf/";
    mir::Foldery().TrybPrzenosny = false;
    EXPECT_EQ(FolderProgramu(), "/konf/");
    mir::Foldery().TrybPrzenosny = true;
    EXPECT_EQ(FolderProgramu(), "/dane/");
}

TEST_F(PlikiTest, PelnaSciezkaZalacznika)
{
    mir::Foldery().FolderDanych = "/dane/";
    const struct { const char* nazwa; int rodzaj; const char* wynik; } tabela[] = {
        // Only a real scheme makes a link; names that merely begin with those letters are files.
        {"ftp.jpg", 1, "/dane/zdjecia/ftp.jpg"},
        {"http_skan.pdf", 2, "/dane/dokumentacja/http_skan.pdf"},
        {"HTTPS://host/a.jpg", 1, "HTTPS://host/a.jpg"},
        {"http://host/a.jpg", 1, "http://host/a.jpg"},
        {"Ftp://host/a.pdf", 2, "Ftp://host/a.pdf"},
        {"skan.pdf", 2, "/dane/dokumentacja/skan.pdf"},
        {"skan.pdf", 7, "/dane/dokumentacja/skan.pdf"},
        {"foto.jpg", 1, "/dane/zdjecia/foto.jpg"},
        // Names stored with a path are taken in the data folder, Windows separators turned round.
        {"zdjecia\\stare\\a.jpg", 1, "/dane/zdjecia/stare/a.jpg"},
        {"/dane/dokumentacja/skan.pdf", 2, "/dane/dokumentacja/skan.pdf"},
        {"/dane//zdjecia/./a.jpg", 1, "/dane/zdjecia/a.jpg"},
        // Names that would leave the data folder are refused.
        {"../../../../etc/passwd", 2, ""},
        {"..\\..\\etc\\passwd", 1, ""},
        {"zdjecia/../../etc/passwd", 1, ""},
        {"/dane/../etc/passwd", 2, ""},
        {"/home/ala/skan.pdf", 2, ""},
        {"/danex/skan.pdf", 2, ""},
        {"C:\\Windows\\win.ini", 2, ""},
        {"C:skan.pdf", 2, ""},
        {":/zasob/a.jpg", 1, ""},
        {":skan.pdf", 2, ""},
        {"..", 2, ""},
        {".", 1, ""},
        {"", 2, ""},
        {"file:///etc/passwd", 2, "/dane/file:/etc/passwd"},
    };
    for (const auto& p : tabela)
        EXPECT_EQ(PelnaSciezkaZalacznika(QString::fromUtf8(p.nazwa), p.rodzaj), QString::fromUtf8(p.wynik))
            << p.nazwa;
    // A data folder given without its closing separator still gives a proper path.
    EXPECT_EQ(PelnaSciezkaZalacznika("a.jpg", 1, "/inne"), "/inne/zdjecia/a.jpg");
    EXPECT_EQ(PelnaSciezkaZalacznika("/inne/zdjecia/a.jpg", 1, "/inne"), "/inne/zdjecia/a.jpg");
}

// A link inside the data folder would take a stored name anywhere: such a path is refused, and the
// link is never followed.
TEST_F(PlikiTest, PelnaSciezkaZalacznikaNieIdziePrzezDowiazanie)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dane = tmp.filePath("dane/");
    Utworz(dane + "dokumentacja/skan.pdf");
    Utworz(tmp.filePath("poza/tajne.txt"));
    ASSERT_TRUE(QFile::link(tmp.filePath("poza"), dane + "zdjecia"));
    ASSERT_TRUE(QFile::link(tmp.filePath("poza/tajne.txt"), dane + "dokumentacja/link.pdf"));
    EXPECT_EQ(PelnaSciezkaZalacznika("skan.pdf", 2, dane), QDir::cleanPath(dane) + "/dokumentacja/skan.pdf");
    for (const auto& [nazwa, rodzaj] : {std::pair{"tajne.txt", 1}, {"zdjecia/tajne.txt", 2}, {"link.pdf", 2},
                                        {"dokumentacja\\link.pdf", 2}})
        EXPECT_EQ(PelnaSciezkaZalacznika(QString::fromUtf8(nazwa), rodzaj, dane), QString()) << nazwa;
}

TEST_F(PlikiTest, ZnajdzPlikiPoMasce)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString f = tmp.path() + "/";
    Utworz(f + "file_temp_1.png");
    Utworz(f + "file_temp_2");
    Utworz(f + "File_Temp_3.PDF");
    Utworz(f + "inny.txt");
    Utworz(f + ".ukryty");
    Utworz(f + "Duze/file_temp_w_duzym.txt");  // a folder that the mask does not match is not entered
    Utworz(f + "file_temp_kat/file_temp_4.txt");
    Utworz(f + "file_temp_kat/inny2.txt");
    Utworz(f + "a/b/c.txt");

    int licznik = 5;
    QStringList lista;
    ZnajdzPliki(f, &lista, "file_temp_*.*", licznik);
    EXPECT_EQ(licznik, 5 + 4);
    lista.sort();
    // Paths keep their letter case, so they can be opened on a case-sensitive file system.
    EXPECT_EQ(lista, QStringList({f + "File_Temp_3.PDF", f + "file_temp_1.png", f + "file_temp_2",
                                  f + "file_temp_kat/file_temp_4.txt"}));
    for (const QString& p : lista)
        EXPECT_TRUE(QFile::exists(p)) << p.toStdString();

    int wszystkie = 0;
    ZnajdzPliki(f, nullptr, "*.*", wszystkie);
    EXPECT_EQ(wszystkie, 9);

    int zadne = 0;
    ZnajdzPliki(f + "nie_ma/", &lista, "*.*", zadne);
    EXPECT_EQ(zadne, 0);
}

TEST_F(PlikiTest, ZnajdzPlikiNieWchodziWPetleDowiazan)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString f = tmp.path() + "/";
    Utworz(f + "x/plik.txt");
    ASSERT_TRUE(QFile::link(f + "x", f + "x/petla"));
    int licznik = 0;
    ZnajdzPliki(f, nullptr, "*.*", licznik);
    EXPECT_EQ(licznik, 1);
}

TEST_F(PlikiTest, PobierzInfoPliku)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString plik = tmp.path() + "/skan.pdf";
    Utworz(plik);
    InfoPliku info;
    ASSERT_TRUE(PobierzInfoPliku(plik, info));
    EXPECT_EQ(info.Nazwa, "skan.pdf");
    EXPECT_EQ(info.Rozmiar, 3);
    EXPECT_EQ(info.Zmieniony.timeSpec(), Qt::UTC);
    EXPECT_TRUE(info.Utworzony.isValid());
    EXPECT_LE(qAbs(info.Zmieniony.secsTo(QDateTime::currentDateTimeUtc())), 60);
    EXPECT_FALSE(info.TylkoDoOdczytu);

    InfoPliku nic;
    EXPECT_FALSE(PobierzInfoPliku(tmp.path(), nic));
    EXPECT_FALSE(PobierzInfoPliku(tmp.path() + "/brak", nic));
    EXPECT_FALSE(PobierzInfoPliku(tmp.path() + "/.", nic));
    EXPECT_FALSE(PobierzInfoPliku("", nic));
}
