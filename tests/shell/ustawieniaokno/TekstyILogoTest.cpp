// The five text files of the data folder and the print logo.
#include "OknoUstawienTest.h"

#include "data/db/DbConnection.h"
#include "data/util/ZapisPliku.h"
#include "shell/LogoNaglowka.h"

#include <QtCore/QDir>
#include <QtGui/QImage>

#include <sys/stat.h>
#include <unistd.h>

using namespace testy;

namespace {

// The names are matched on disk as spelt here, so a spelling "corrected" in this list alone would
// fail the existence checks. The order is also the order in which the window writes the files,
// which the permissions test below compares.
const char* const kPliki[5] = {"nag.txt", "stopka.txt", "badaniaLab.txt", "nag_recpeta.txt",
                               "aparty_kardiologiczne.txt"};

}  // namespace

// The notes and options of the pages are spelt right.
TEST_F(OknoUstawien, NotyIOpcjeBezLiterowek)
{
    // findChildren searches the whole tree of child widgets, so texts on pages that are not the
    // current one are gathered too, and the window need not be shown.
    QStringList teksty;
    for (QLabel* l : okno->findChildren<QLabel*>())
        teksty << l->text();
    for (QCheckBox* c : okno->findChildren<QCheckBox*>())
        teksty << c->text();
    // The line break between two texts keeps a phrase from being found across the seam of two
    // neighbouring controls.
    const QString wszystkie = teksty.join(QLatin1Char('\n'));
    // Each pair holds a misspelling that must be absent and the right sentence that must be
    // present. The second half matters because dropping the whole sentence would also make the
    // misspelling disappear.
    const std::pair<const char*, const char*> pisownia[] = {
        {"wiadomośći", "Odznacz tę opcję aby wysyłać wiadomości z własną nazwą."},
        {"SMS z znakami", "SMS ze znakami specjalnymi (ąć...) może zawierać tylko 70 znaków."},
        {"więcje", "Jeżeli wiadomość będzie miała więcej niż 70 znaków"},
        {"recetpa", "/opis badania, zalecenia, recepta/"},
    };
    for (const auto& [zle, dobrze] : pisownia) {
        EXPECT_FALSE(wszystkie.contains(QString::fromUtf8(zle))) << zle;
        EXPECT_TRUE(wszystkie.contains(QString::fromUtf8(dobrze))) << dobrze;
    }
}

TEST_F(OknoUstawien, AFirstRunShowsTheDefaultTextsAndZapiszCreatesTheFiveFiles)
{
    // This runs before Pokaz(), so the default texts must be in place without a showing. value(0)
    // gives an empty string for an empty list, which fails the comparison instead of stopping the
    // program.
    EXPECT_EQ(okno->LinieNaglowka().value(0), QStringLiteral("[Nazwa]"));
    EXPECT_EQ(okno->PodajBadaniaLab(), QString());
    EXPECT_TRUE(okno->PodajAparaty().startsWith(QLatin1String("GE Vivid Dimension")));
    Pokaz();
    Zapisz();
    for (const char* p : kPliki)
        EXPECT_TRUE(QFile::exists(Plik(p))) << p;
    // Every line ends with CR LF, the last one too; UTF-8 without a byte-order mark.
    EXPECT_EQ(Bajty(Plik("nag.txt")),
              QByteArray("[Nazwa]\r\n[Adres] \r\n[Telefon]\r\n[Strona internetowa, Adres e-mail] \r\n"
                         "(dane mo\xC5\xBCna zmieni\xC4\x87 w ustawieniach programu) \r\n"));
    // An empty text gives a file of zero bytes, not a lone CR LF. The loop above has already shown
    // that the file exists, so empty bytes here do not mean a missing file.
    EXPECT_EQ(Bajty(Plik("badaniaLab.txt")), QByteArray());
    // A save that succeeds is silent. The joined messages are printed if one does turn up.
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(QLatin1Char('|')).toStdString();
}

TEST_F(OknoUstawien, TextFilesAreReadInTheirEncodingAndWrittenBackAsUtf8WithCrLf)
{
    struct Przypadek {
        const char* opis;
        // The UTF-16 rows give the length 24 outright, because their literals hold zero bytes at
        // which a constructor without a length would stop: 2 bytes of byte-order mark and 11
        // characters of 2 bytes. In the CP1250 row the byte BF follows a plain "a", which cannot
        // occur in valid UTF-8.
        QByteArray plik;
    };
    // "Zażółć", "b" in each form the program may meet.
    const Przypadek przypadki[] = {
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBFZa\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\nb\r\n")},
        {"UTF-8 without BOM, LF", QByteArray("Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\nb\n")},
        {"CP1250 without BOM", QByteArray("Za\xBF\xF3\xB3\xE6\r\nb\r\n")},
        {"UTF-16LE with BOM",
         QByteArray("\xFF\xFEZ\0a\0\x7C\x01\xF3\0\x42\x01\x07\x01\r\0\n\0b\0\r\0\n\0", 24)},
        {"UTF-16BE with BOM",
         QByteArray("\xFE\xFF\0Z\0a\x01\x7C\0\xF3\x01\x42\x01\x07\0\r\0\n\0b\0\r\0\n", 24)},
        {"CR only", QByteArray("Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\rb\r")},
    };
    // One window serves all rows, so each load must replace the lines of the row before and not
    // add to them.
    for (const Przypadek& p : przypadki) {
        ZapiszPlik(Plik("stopka.txt"), p.plik);
        okno->WczytajTeksty();
        // Two lines are expected though the file ends with a line end: the last CR LF closes "b"
        // and does not open a third, empty line.
        EXPECT_EQ(okno->LinieStopki(), (QStringList{QStringLiteral("Zażółć"), QStringLiteral("b")})) << p.opis;
        EXPECT_TRUE(okno->ZapiszTeksty().isEmpty());
        // Whatever the row began with, the saved bytes are the same: the byte-order mark is gone
        // and a lone LF or CR has become CR LF.
        EXPECT_EQ(Bajty(Plik("stopka.txt")), QByteArray("Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\nb\r\n")) << p.opis;
        // An outside reader takes the file as valid UTF-8.
        EXPECT_EQ(Uruchom(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                                    QStringLiteral("UTF-16LE"), Plik("stopka.txt")})
                      .isEmpty(),
                  false)
            << p.opis;
    }
    // Blank lines inside and at the end survive a load and a save.
    const QByteArray zPustymi("a\r\n\r\nb\r\n\r\n");
    // The bytes hold four lines: "a", an empty one, "b" and another empty one.
    ZapiszPlik(Plik("badaniaLab.txt"), zPustymi);
    okno->WczytajTeksty();
    okno->ZapiszTeksty();
    EXPECT_EQ(Bajty(Plik("badaniaLab.txt")), zPustymi);
    // The returned text keeps the blank line inside but not the one at the end, although the file
    // just compared has both. It therefore cannot stand in for the lines that are saved.
    EXPECT_EQ(okno->PodajBadaniaLab(), QStringLiteral("a\n\nb"));
}

TEST_F(OknoUstawien, TextFilesAreReplacedByRenameAndAFailedFileIsReportedWhileTheOthersAreWritten)
{
    // A second name for the old header file shows whether it was rewritten in place or replaced whole.
    ZapiszPlik(Plik("nag.txt"), "stary\r\n");
    okno->WczytajTeksty();
    // A hard link gives the same file a second name. Writing into nag.txt in place would change
    // nag_stary as well, while a rename over nag.txt leaves the old content under nag_stary.
    // Without the link the later comparison would prove nothing, hence the ASSERT.
    ASSERT_EQ(::link(QFile::encodeName(Plik("nag.txt")).constData(), QFile::encodeName(Plik("nag_stary")).constData()), 0);
    // A folder where the footer file should be: neither readable nor writable as a file.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("stopka.txt")));
    // The second load meets a folder in place of the footer file and must fall back to the default
    // footer text.
    okno->WczytajTeksty();
    EXPECT_EQ(okno->PodajStopke(), QStringLiteral("Stopka wydruku [treść można zmienić w ustawieniach programu]"));

    Pokaz();
    okno->MemoNaglowek->setPlainText(QStringLiteral("nowy"));
    Zapisz();
    EXPECT_EQ(Bajty(Plik("nag.txt")), QByteArray("nowy\r\n"));
    EXPECT_EQ(Bajty(Plik("nag_stary")), QByteArray("stary\r\n")) << "the old file must be replaced, not overwritten";
    // The footer is second in the order of writing, so these three names come after the one that
    // fails.
    for (const char* p : {"badaniaLab.txt", "nag_recpeta.txt", "aparty_kardiologiczne.txt"})
        EXPECT_TRUE(QFile::exists(Plik(p))) << p << ": a failure must not stop the next file";
    // One failed file gives one message, with its full path and the cause; the four files that
    // were written add nothing.
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Nie można zapisać pliku\n[") + Plik("stopka.txt")
                                        + QStringLiteral("]\nW miejscu pliku jest folder.")});
    // Hidden files are listed too, because the temporary files have names that begin with a dot.
    // The folder stopka.txt drops out, as QDir::Files takes files alone. Sorting fixes the order
    // for the comparison: "nag.txt" comes before "nag_recpeta.txt" because the dot sorts before
    // the underscore.
    QStringList pozostale = QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden);
    pozostale.sort();
    EXPECT_EQ(pozostale, (QStringList{QStringLiteral("aparty_kardiologiczne.txt"), QStringLiteral("badaniaLab.txt"),
                                      QStringLiteral("nag.txt"), QStringLiteral("nag_recpeta.txt"),
                                      QStringLiteral("nag_stary")}))
        << "no temporary file is left behind";
}

TEST_F(OknoUstawien, TheFiveTextFilesAreTheOwnersOnlyWhileWrittenAndAfter)
{
    // An old header file readable by everyone, as earlier versions left it; the others are new.
    ZapiszPlik(Plik("nag.txt"), "stary\r\n");
    // With 0644 on the old file, a save that copied the permissions of the file it replaces would
    // show up below.
    ASSERT_EQ(::chmod(QFile::encodeName(Plik("nag.txt")).constData(), 0644), 0);
    // With the mask at 0 the mode 600 can come from the program alone; a strict mask such as 077
    // would turn a file created with 0666 into 600 as well. The mask belongs to the whole process,
    // so the old one is put back after the save.
    const mode_t staraMaska = ::umask(0);
    QStringList wTrakcie;
    // The hook is called with the temporary file and its target just before the one replaces the
    // other, which is the moment to see the permissions of a file still being written.
    mir::UstawHakPrzedZamiana([&](const QString& tymczasowy, const QString& cel) {
        struct stat st {};
        // ASSERT returns from the lambda and not from the test; the entry is then missing from
        // wTrakcie and the comparison of the lists fails.
        ASSERT_EQ(::stat(QFile::encodeName(tymczasowy).constData(), &st), 0);
        // The mask 07777 cuts off the bits for the kind of file, and base 8 turns the rest into
        // the familiar form, so 0600 is noted as "600".
        wTrakcie << QFileInfo(cel).fileName() + QStringLiteral(" %1").arg(st.st_mode & 07777, 0, 8);
    });
    Pokaz();
    Zapisz();
    // The hook refers to wTrakcie, a local of this test, so it must be removed before the test
    // ends.
    mir::UstawHakPrzedZamiana({});
    ::umask(staraMaska);
    EXPECT_EQ(wTrakcie, (QStringList{QStringLiteral("nag.txt 600"), QStringLiteral("stopka.txt 600"),
                                     QStringLiteral("badaniaLab.txt 600"), QStringLiteral("nag_recpeta.txt 600"),
                                     QStringLiteral("aparty_kardiologiczne.txt 600")}));
    for (const char* p : kPliki) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(Plik(p)).constData(), &st), 0) << p;
        EXPECT_EQ(st.st_mode & 07777, 0600u) << p;
    }
    EXPECT_EQ(Uruchom(QStringLiteral("stat"), {QStringLiteral("-c"), QStringLiteral("%a"), Plik("stopka.txt")}),
              QStringLiteral("600"));
}

TEST_F(OknoUstawien, WithoutADataFolderNothingIsWrittenAndTheFailureIsReported)
{
    mir::Foldery().FolderDanych.clear();
    Pokaz();
    Zapisz();
    // The missing folder is reported once for the whole save, not once for each of the five files.
    EXPECT_EQ(k.pokazane.size(), 1);
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
    // With an empty folder name the path could shrink to a bare "nag.txt", which would land in the
    // current directory, so that place is checked as well.
    EXPECT_FALSE(QFile::exists(QStringLiteral("nag.txt")));
}

// Logo --------------------------------------------------------------------------------------------

class LogoUstawien : public OknoUstawien {
protected:
    void SetUp() override
    {
        // The base class is set up first, since the copies made further down go into its data
        // folder. A failed ASSERT in SetUp keeps the test body from running on half-made files.
        OknoUstawien::SetUp();
        ASSERT_TRUE(zrodla.isValid());
        QImage obraz(16, 8, QImage::Format_RGB32);
        obraz.fill(Qt::red);
        ASSERT_TRUE(obraz.save(Zrodlo("logo.jpg"), "JPEG"));
        ASSERT_TRUE(obraz.save(Zrodlo("obraz.png"), "PNG"));
        // The format is passed by hand, because the suffix .txt would not tell QImage to write a
        // PNG.
        ASSERT_TRUE(obraz.save(Zrodlo("obraz_png.txt"), "PNG"));
        // The refill gives a second logo.jpg with the same name and other content, which the tests
        // need for a clash of names.
        obraz.fill(Qt::blue);
        ASSERT_TRUE(obraz.save(Zrodlo("inny/logo.jpg"), "JPEG"));
        testy::ZapiszPlik(Zrodlo("tekst.jpg"), "to nie jest obraz\n");
        // A database of the program under an image name, and the data folder's own database.
        {
            // The inner block ends the connection object before the database file is copied.
            mir::DbConnection db;
            ASSERT_TRUE(db.Open(Zrodlo("baza.jpg"), QByteArray(), true));
            ASSERT_TRUE(db.Exec(QStringLiteral("create table t (a integer)")));
        }
        ASSERT_TRUE(QFile::copy(Zrodlo("baza.jpg"), Plik("mirovel.db")));
        // This is a real JPEG under the name of the database: copying it under its own name would
        // overwrite the data.
        ASSERT_TRUE(QFile::copy(Zrodlo("logo.jpg"), Zrodlo("mirovel.db")));
        // The bytes are kept so that the tests can show at their end that the database was left as
        // it was.
        bazaPrzed = Bajty(Plik("mirovel.db"));
    }
    // Gives a path in the source folder and creates the parent folders on the way, as
    // "inny/logo.jpg" needs. The file itself is not created, so "brak.jpg" remains a missing file.
    QString Zrodlo(const char* nazwa)
    {
        const QString p = zrodla.filePath(QString::fromLatin1(nazwa));
        QDir().mkpath(QFileInfo(p).path());
        return p;
    }
    // The sources lie in a folder of their own, apart from the data folder tmp, so that a copy and
    // its source can be told apart.
    QTemporaryDir zrodla;
    QByteArray bazaPrzed;
};

TEST_F(LogoUstawien, OnlyPicturesAreTakenAndNoFileOfTheDataFolderIsReplaced)
{
    struct Przypadek {
        const char* opis;
        QString plik;
        QString wynik;
    };
    // Content and name must both fit: "tekst.jpg" has the right suffix and no picture inside,
    // "obraz_png.txt" holds a real PNG under the wrong suffix. An empty result stands for a
    // refusal.
    const Przypadek odmowy[] = {
        {"text named .jpg", Zrodlo("tekst.jpg"), QString()},
        {"database named .jpg", Zrodlo("baza.jpg"), QString()},
        {"picture named .txt", Zrodlo("obraz_png.txt"), QString()},
        {"picture named like the database", Zrodlo("mirovel.db"), QString()},
        {"the database itself", Plik("mirovel.db"), QString()},
        {"a folder", zrodla.path(), QString()},
        {"missing file", Zrodlo("brak.jpg"), QString()},
    };
    for (const Przypadek& p : odmowy)
        EXPECT_EQ(mir::KopiujLogo(p.plik, tmp.path()), p.wynik) << p.opis;
    EXPECT_EQ(mir::KopiujLogo(Zrodlo("logo.jpg"), QString()), QString()) << "no data folder";

    // The result is the bare file name inside the data folder, not a path.
    EXPECT_EQ(mir::KopiujLogo(Zrodlo("logo.jpg"), tmp.path()), QStringLiteral("logo.jpg"));
    EXPECT_EQ(Bajty(Plik("logo.jpg")), Bajty(Zrodlo("logo.jpg")));
    EXPECT_EQ(mir::KopiujLogo(Zrodlo("obraz.png"), tmp.path()), QStringLiteral("obraz.png"));
    // The same picture again is used as it lies; another picture of that name gets a free name.
    EXPECT_EQ(mir::KopiujLogo(Zrodlo("logo.jpg"), tmp.path()), QStringLiteral("logo.jpg"));
    // The red picture already holds "logo.jpg", so the blue one gets "_1" before the suffix.
    EXPECT_EQ(mir::KopiujLogo(Zrodlo("inny/logo.jpg"), tmp.path()), QStringLiteral("logo_1.jpg"));
    EXPECT_EQ(Bajty(Plik("logo.jpg")), Bajty(Zrodlo("logo.jpg")));
    EXPECT_EQ(Bajty(Plik("logo_1.jpg")), Bajty(Zrodlo("inny/logo.jpg")));
    // A picture chosen from the data folder itself.
    EXPECT_EQ(mir::KopiujLogo(Plik("logo_1.jpg"), tmp.path()), QStringLiteral("logo_1.jpg"));
    // The copies are the owner's only.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Plik("logo_1.jpg")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // Compared last, after the refusals and the copies alike.
    EXPECT_EQ(Bajty(Plik("mirovel.db")), bazaPrzed);
}

TEST_F(LogoUstawien, ARefusalSaysWhyAndAFileThatAppearsMeanwhileIsNotReplaced)
{
    const struct {
        const char* opis;
        QString plik;
        QString folder;
        QString powod;
    } odmowy[] = {
        {"picture named like the database", Zrodlo("mirovel.db"), tmp.path(),
         QStringLiteral("Plik nie jest obrazem JPEG, PNG, BMP ani GIF.")},
        {"database named .jpg", Zrodlo("baza.jpg"), tmp.path(),
         QStringLiteral("Plik nie jest obrazem JPEG, PNG, BMP ani GIF.")},
        {"missing file", Zrodlo("brak.jpg"), tmp.path(), QStringLiteral("Plik nie istnieje.")},
        {"missing data folder", Zrodlo("logo.jpg"), tmp.filePath(QStringLiteral("brak")),
         QStringLiteral("Folder danych nie istnieje.")},
    };
    for (const auto& p : odmowy) {
        // A new string for each row, so that a reason left from the row before cannot pass for
        // this one.
        QString powod;
        EXPECT_EQ(mir::KopiujLogo(p.plik, p.folder, &powod), QString()) << p.opis;
        EXPECT_EQ(powod, p.powod) << p.opis;
    }
    EXPECT_EQ(Bajty(Plik("mirovel.db")), bazaPrzed);

    // Another program puts a file under the chosen name between the check and the copy.
    mir::UstawHakPrzedZamiana([this](const QString&, const QString& cel) {
        // The condition lets the foreign file take the first name alone. Without it the hook would
        // also occupy "logo_1.jpg" and each later name just before its copy.
        if (QFileInfo(cel).fileName() == QLatin1String("logo.jpg"))
            testy::ZapiszPlik(cel, "obcy plik");
    });
    const QString nazwa = mir::KopiujLogo(Zrodlo("logo.jpg"), tmp.path());
    mir::UstawHakPrzedZamiana({});
    EXPECT_EQ(nazwa, QStringLiteral("logo_1.jpg"));
    // The foreign file keeps its content; the copy has moved on to the next free name.
    EXPECT_EQ(Bajty(Plik("logo.jpg")), QByteArray("obcy plik"));
    EXPECT_EQ(Bajty(Plik("logo_1.jpg")), Bajty(Zrodlo("logo.jpg")));
    // The pattern fits names with a leading dot and a suffix of six characters, the shape of the
    // temporary files; "logo.jpg" does not match it.
    EXPECT_EQ(QDir(tmp.path()).entryList(QStringList{QStringLiteral(".*.??????")}, QDir::Files | QDir::Hidden),
              QStringList())
        << "no temporary file is left behind";
}

TEST_F(LogoUstawien, TheWindowShowsTheCopiedNameOrTheMessageAndUsunKeepsTheFile)
{
    // Set before the showing, because showing the window fills the field from the settings.
    Ust.NaglowekLogo = QStringLiteral("stare.jpg");
    Pokaz();
    auto* pole = K<QLineEdit>(QStringLiteral("AdvEditLog"));
    QString wybrany = Zrodlo("tekst.jpg");
    // The lambda stands in for the file dialog and refers to wybrany, so each later assignment
    // changes what the next click "chooses".
    okno->WybierzPlikLogo = [&] { return wybrany; };

    K<QPushButton>(QStringLiteral("Button3"))->click();
    // After a refusal the field keeps the old name.
    EXPECT_EQ(pole->text(), QStringLiteral("stare.jpg"));
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Nie można skopiować pliku\n[") + wybrany
                                        + QStringLiteral("]\ndo folderu\n[") + tmp.path()
                                        + QStringLiteral("/]\nPlik nie jest obrazem JPEG, PNG, BMP ani GIF.")});

    wybrany = Zrodlo("logo.jpg");
    K<QPushButton>(QStringLiteral("Button3"))->click();
    EXPECT_EQ(pole->text(), QStringLiteral("logo.jpg"));
    EXPECT_EQ(Ust.NaglowekLogo, QStringLiteral("stare.jpg")) << "the setting changes on \"Zapisz\" only";

    wybrany.clear();  // the dialog cancelled
    K<QPushButton>(QStringLiteral("Button3"))->click();
    EXPECT_EQ(pole->text(), QStringLiteral("logo.jpg"));

    K<QPushButton>(QStringLiteral("Button4"))->click();
    EXPECT_TRUE(pole->text().isEmpty());
    EXPECT_TRUE(QFile::exists(Plik("logo.jpg")));
    // The count is still the one message of the refusal: the copy, the cancelled dialog and the
    // removal said nothing.
    EXPECT_EQ(k.pokazane.size(), 1);
}
