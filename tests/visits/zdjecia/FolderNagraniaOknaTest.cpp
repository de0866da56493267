// The pictures tab's watched folder, preview, links and audio notes in the visit window, over a database
// made from the program's template, a data folder and a watched folder of the test's own. File times are
// set with utime against a clock the window is given; the recorder runs on a fake sound source.
#include "visits/OknoWizytyBaza.h"

#include "common/ModalneOkno.h"
#include "data/util/Pliki.h"
#include "shell/ui/Konfiguratortoolsedit.h"
#include "visits/NagranieAudio.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <csignal>
#include <sys/resource.h>
#include <utime.h>

namespace {

// Sound source driven by the test. It writes its own address to *zywe when made and null when
// destroyed, so the test can feed the recorder and also see that the window has let the source go.
// The pointer variable must outlive the source.
class FakeZrodlo : public nagranie::ZrodloDzwieku {
public:
    explicit FakeZrodlo(Start s, FakeZrodlo** zywe) : m_start(s), m_zywe(zywe) { *m_zywe = this; }
    ~FakeZrodlo() override { *m_zywe = nullptr; }
    Start Uruchom(QString& blad) override
    {
        // The error text is filled in for every result, even a good start; the window is expected
        // to show it for Format but its own message for BrakUrzadzenia.
        blad = QStringLiteral("Format nieobsługiwany");
        return m_start;
    }
    void Wstrzymaj() override {}
    void Wznow() override {}
    void Zatrzymaj() override {}
    // Passes the given number of whole frames to Dane, so the size of the recorded data is known
    // in advance.
    void Podaj(int ramki) { Dane(QByteArray(ramki * nagranie::BajtyRamki, '\x11')); }

private:
    Start m_start;
    FakeZrodlo** m_zywe;
};

/// The print services' picture drawing, for real: the picture scaled to fit from the top-left corner, white
/// for no file; 0 (false) for a file that is no picture.
class RysujacyDruk : public fake::FormCreateWydruk {
public:
    using fake::FormCreateWydruk::FormCreateWydruk;
    bool RysujObrazDopasowany(QPainter& p, const QString& plik, int szerokosc, int wysokosc) override
    {
        return Rysuj(p, QRect(0, 0, szerokosc, wysokosc), plik);
    }
    int RysujMiniature(QPainter& p, const QRect& r, int margines, const QString& plik, bool, MiniaturaObrazu*,
                       bool) override
    {
        // The margin is taken off all four sides before drawing, and the bool result becomes the 1
        // or 0 this call returns.
        return Rysuj(p, r.adjusted(margines, margines, -margines, -margines), plik) ? 1 : 0;
    }

private:
    static bool Rysuj(QPainter& p, const QRect& r, const QString& plik)
    {
        if (plik.isEmpty()) {
            p.fillRect(r, Qt::white);
            return true;
        }
        // QImage is null when the file is missing or cannot be decoded. Nothing is painted then,
        // and the false result leaves it to the caller to draw something else.
        const QImage obraz(plik);
        if (obraz.isNull())
            return false;
        // The aspect ratio is kept, so a 40 by 20 picture in a 200 by 200 box is drawn 200 by 100
        // and the lower half stays as the caller left it.
        p.drawImage(r.topLeft(), obraz.scaled(r.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return true;
    }
};

// Swaps in the real drawing for FormCreateWydruk and leaves the rest of the print services to the
// fake, which shares the same log.
class RysujaceWydruki : public fake::Wydruki {
public:
    explicit RysujaceWydruki(fake::Dziennik& d) : fake::Wydruki(d), druk(d) {}
    uslugi::TFormCreateWydruk& FormCreateWydruk() override { return druk; }
    RysujacyDruk druk;
};

// The program's folders are global state: SetUp saves them and points the data folder into the
// test's own directory, and TearDown puts them back. The window's clock and sound source are
// lambdas over teraz, startZrodla and zrodlo, so a test steers a window that is already open by
// changing these fields.
class FolderNagraniaOkna : public wspolne::OknoWizytyBaza {
protected:
    FolderNagraniaOkna() : OknoWizytyBaza(QByteArrayLiteral("klucz folderu zdjęć")) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrzygotujBaze());
        // Saved before the next line changes the global value, as TearDown writes this copy back.
        zapisaneFoldery = mir::Foldery();
        // The path ends with a slash because Dane appends the relative name without adding one.
        mir::Foldery().FolderDanych = m_katalog.path() + QStringLiteral("/dane/");
        ASSERT_TRUE(QDir().mkpath(Dane(QStringLiteral("zdjecia"))));
        nasluch = m_katalog.filePath(QStringLiteral("usg"));
        ASSERT_TRUE(QDir().mkpath(nasluch));
        Ust.FolderNasluch = nasluch;
        MirStanowisko st = NoweStanowisko(1, QStringLiteral("Gabinet 1"));
        st.NAZWA_LEKARZA = st.NAZWA;
        st.prawa = QString(25, QLatin1Char('1'));
        DodajStanowisko(st);
        UtworzOkno();
        // startZrodla is read when the window asks for a source, not here, so a test can change
        // the result of the next start.
        okno->UtworzZrodloDzwieku = [this] {
            return std::make_unique<FakeZrodlo>(startZrodla, &zrodlo);
        };
        // The window was opened an hour before the clock it is given; the clock runs from two hours ahead of
        // the real one, so that files made now are older than the opening.
        teraz = QDateTime::currentDateTime().addSecs(7200);
        // The window asks for the time through this lambda, so moving teraz forward in a test ages
        // the files of the watched folder at once, without waiting.
        okno->Teraz = [this] { return teraz; };
        komunikaty.odpowiedz = true;
    }
    void TearDown() override
    {
        // The base is torn down while the folders still point at the test's directory; the
        // program's own values return after that.
        OknoWizytyBaza::TearDown();
        mir::Foldery() = zapisaneFoldery;
    }

    QString Dane(const QString& wzgledna) const { return mir::Foldery().FolderDanych + wzgledna; }

    // The id is given explicitly because it becomes part of the copies' names, such as
    // zdjecie_15_1.jpg for visit 15.
    void Wizyta(int id)
    {
        E(QStringLiteral("insert into wizyty (IDWIZYTY, IDKARTYWIZYTY, DATAWIZYTY, NazwaWizyty, idstanowisko) "
                         "values (?, 1, '2026-12-14 00:00:00', 'Porada', 1)"),
          {id});
    }
    // Opens the visit in the window; its row must exist already, so Wizyta comes first.
    void Edytuj(int id)
    {
        ASSERT_NO_FATAL_FAILURE(UstawKursory(id));
        okno->IdStanowiska = 1;
        okno->IdRezerwacji = -1;
        okno->Przygotuj(1, false, QString(), QString(), 0, 0, QString(), QString(), 0, QString(), QString());
        okno->MozeDodawacPliki = true;
        // The buttons take up a change of MozeDodawacPliki through this call, so it has to follow
        // the assignment.
        okno->UstawPrzyciskiNagrywania();
        // With the opening an hour back, a file written at -1800 seconds counts as new and one at
        // -7200 as old.
        okno->CzasOtwarcia = teraz.addSecs(-3600);
    }
    /// A file of the watched folder with its last write `sekundy` from the window's clock.
    void PlikFolderu(const QString& nazwa, qint64 sekundy, const QByteArray& tresc = "dane")
    {
        const QString sciezka = QDir(nasluch).filePath(nazwa);
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file's own name ends its content, so a copy can be traced to its source: b.png holds
        // "daneb.png".
        f.write(tresc + nazwa.toUtf8());
        f.close();
        // The time is set after closing, since the write itself would stamp the file with the real
        // clock.
        Czas(sciezka, teraz.addSecs(sekundy));
    }
    static void Czas(const QString& sciezka, const QDateTime& t)
    {
        utimbuf u;
        // utime works in whole seconds, which is enough for the offsets used here.
        u.actime = u.modtime = t.toSecsSinceEpoch();
        ASSERT_EQ(::utime(QFile::encodeName(sciezka).constData(), &u), 0);
    }
    QStringList Wiersze(int wizyta)
    {
        // Gives one "NAZWA|SCIEZKA" string per row in id order, so new rows come at the end. Empty
        // parts are skipped, so a visit without pictures gives an empty list and not one blank
        // entry.
        return Narzedziem(QStringLiteral("select NAZWA || '|' || SCIEZKA from zdjecia where IDWIZYTYZDJECIA=%1 "
                                         "order by IDZDJECIA")
                              .arg(wizyta))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList Kopie() const
    {
        // Hidden files are listed too, so that a leftover with a leading dot would also fail the
        // comparison.
        return QDir(Dane(QStringLiteral("zdjecia"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString Brak() const { return QStringLiteral("W folderze [%1] brak plików do dodania").arg(nasluch); }

    mir::FolderyProgramu zapisaneFoldery;
    QString nasluch;
    QDateTime teraz;
    FakeZrodlo* zrodlo = nullptr;
    nagranie::ZrodloDzwieku::Start startZrodla = nagranie::ZrodloDzwieku::Start::Dziala;
};

}  // namespace

TEST_F(FolderNagraniaOkna, WczytanieZFolderu)
{
    Wizyta(15);
    ASSERT_NO_FATAL_FAILURE(Edytuj(15));
    // The negative offset is the age in seconds by the window's clock, whose opening lies at
    // -3600.
    PlikFolderu(QStringLiteral("a.jpg"), -1800);     // made now (before the opening), written after it
    PlikFolderu(QStringLiteral("b.png"), -1200);
    PlikFolderu(QStringLiteral("bez"), -600);
    PlikFolderu(QStringLiteral("stary.jpg"), -7200);  // before the opening
    PlikFolderu(QStringLiteral("usg.dcm"), -1);       // still being written

    // Counting leaves out just stary.jpg, so four of the five files remain. usg.dcm is counted
    // although the load below does not take it yet. Counting shows no message and copies nothing.
    EXPECT_EQ(okno->WczytajPlikiZFolderu(true), 4);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_TRUE(Kopie().isEmpty());

    okno->ButtonWczytajZdjecia->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{"Dodano następującą liczbę plików: [3]"});
    // The stored name is built from the visit id, a running number and the source's extension;
    // "bez" has none, so its copy has none either. NAZWA keeps the original name.
    EXPECT_EQ(Wiersze(15), (QStringList{"a.jpg|zdjecie_15_1.jpg", "b.png|zdjecie_15_2.png", "bez|zdjecie_15_3"}));
    EXPECT_EQ(Kopie(), (QStringList{"zdjecie_15_1.jpg", "zdjecie_15_2.png", "zdjecie_15_3"}));
    QFile kopia(Dane(QStringLiteral("zdjecia/zdjecie_15_2.png")));
    ASSERT_TRUE(kopia.open(QIODevice::ReadOnly));
    EXPECT_EQ(kopia.readAll(), QByteArray("daneb.png"));
    EXPECT_EQ(okno->ListViewZdjecia->topLevelItemCount(), 3);
    // Deleting is off at this point, so the sources stay and later loads have to recognise them as
    // already taken.
    EXPECT_TRUE(QFile::exists(QDir(nasluch).filePath(QStringLiteral("a.jpg"))));

    // The file being written is taken by the next load; then nothing is left.
    komunikaty.pokazane.clear();
    // Five seconds on, usg.dcm is six seconds old instead of one and passes as finished.
    teraz = teraz.addSecs(5);
    okno->ButtonWczytajZdjecia->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{"Dodano następującą liczbę plików: [1]"});
    EXPECT_EQ(Wiersze(15).value(3), QStringLiteral("usg.dcm|zdjecie_15_4.dcm"));
    komunikaty.pokazane.clear();
    teraz = teraz.addSecs(5);
    okno->ButtonWczytajZdjecia->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{Brak()});
    // Counting agrees with the load: files already taken are no longer counted, though they still
    // lie in the folder.
    EXPECT_EQ(okno->WczytajPlikiZFolderu(true), 0);

    // A file written again is taken again under the next number; with deleting on, the source goes.
    Ust.FolderNasluchUsun = true;
    teraz = teraz.addSecs(10);
    // The new write is three seconds old by the moved clock, which is already enough to be loaded,
    // and later than the write recorded at the first load.
    PlikFolderu(QStringLiteral("a.jpg"), -3, "nowe");
    komunikaty.pokazane.clear();
    EXPECT_EQ(okno->WczytajPlikiZFolderu(false), 1);
    EXPECT_EQ(Wiersze(15).value(4), QStringLiteral("a.jpg|zdjecie_15_5.jpg"));
    EXPECT_FALSE(QFile::exists(QDir(nasluch).filePath(QStringLiteral("a.jpg"))));
    // The row of the first a.jpg stays, so the same source name now stands in two rows, numbers 1
    // and 5.
    EXPECT_EQ(Wiersze(15).size(), 5);
}

TEST_F(FolderNagraniaOkna, BrakFolderuINieczytelnyFolder)
{
    Wizyta(3);
    ASSERT_NO_FATAL_FAILURE(Edytuj(3));
    const QString zly = QStringLiteral("Nieprawidłowy folder na zdjęcia w Ustawieniach programu na karcie Inne -> Folder "
                                       "na zdjęcia!");
    // Counting with no folder set must stay silent, but a folder that is set and cannot be used is
    // reported even when only counting. An ordinary file under the configured path is treated like
    // a missing folder.
    const struct {
        const char* opis;
        QString folder;
        bool tylkoLiczba;
        QStringList komunikaty;
    } przypadki[] = {
        {"not set, counting: silent", QString(), true, {}},
        {"missing folder, counting", m_katalog.filePath(QStringLiteral("nie_ma")), true, {zly}},
        {"missing folder, loading", m_katalog.filePath(QStringLiteral("nie_ma")), false, {zly}},
        {"a file named as the folder", Dane(QStringLiteral("mirovel.txt")), false, {zly}},
    };
    // Opening for writing creates the empty file, and the temporary closes it at once. It has to
    // exist before the loop reaches the last case.
    QFile(Dane(QStringLiteral("mirovel.txt"))).open(QIODevice::WriteOnly);
    for (const auto& p : przypadki) {
        Ust.FolderNasluch = p.folder;
        komunikaty.pokazane.clear();
        EXPECT_EQ(okno->WczytajPlikiZFolderu(p.tylkoLiczba), 0) << p.opis;
        EXPECT_EQ(komunikaty.pokazane, p.komunikaty) << p.opis;
    }
    // With no folder set, the button explains how to set one, unlike the silent count in the
    // table.
    Ust.FolderNasluch.clear();
    komunikaty.pokazane.clear();
    okno->ButtonWczytajZdjecia->click();
    // The size is asserted because the next check reads element 0.
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_TRUE(komunikaty.pokazane[0].startsWith(
        QStringLiteral("Aby skorzystać z tej funkcji, należy zdefiniować folder na zdjęcia w ustawieniach programu "
                       "karta [Inne].\n\nJeżeli w czasie otwartej wizyty")));
    // None of the failed attempts may leave a picture row behind.
    EXPECT_EQ(W("select count(*) from zdjecia").toInt(), 0);
}

TEST_F(FolderNagraniaOkna, NieudanaKopiaZostawiaWczesniejszeWiersze)
{
    Wizyta(4);
    ASSERT_NO_FATAL_FAILURE(Edytuj(4));
    // A file size limit above the database lets the first copy through and stops the second.
    const qint64 limit = 8 * 1024 * 1024 + QFileInfo(Plik()).size();
    // The limit holds for any file this process writes, the database included, so it lies 8 MiB
    // above the database's present size. This file of a few bytes stays far below it.
    PlikFolderu(QStringLiteral("a.jpg"), -600);
    PlikFolderu(QStringLiteral("b.jpg"), -600);
    // Growing b.jpg to 1 MiB past the limit has to happen before the limit is lowered, or the
    // resize itself would fail.
    ASSERT_TRUE(QFile::resize(QDir(nasluch).filePath(QStringLiteral("b.jpg")), limit + 1024 * 1024));
    // The resize changed the write time, so it is set back to fall between the opening and the
    // window's clock.
    Czas(QDir(nasluch).filePath(QStringLiteral("b.jpg")), teraz.addSecs(-600));
    rlimit dawny{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &dawny), 0);
    // By default SIGXFSZ ends the process. When it is ignored, the write past the limit fails with
    // an error that the copying code can report.
    const auto dawnySygnal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit nowy = dawny;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
    // again afterwards.
    nowy.rlim_cur = rlim_t(limit);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &nowy), 0);
    const int liczba = okno->WczytajPlikiZFolderu(false);
    // The limit and the signal handler are restored before the checks, so an assertion cannot
    // leave the process with them changed.
    setrlimit(RLIMIT_FSIZE, &dawny);
    std::signal(SIGXFSZ, dawnySygnal);

    EXPECT_EQ(liczba, 1);
    // The failure message comes first, then the count of what did succeed: one file.
    EXPECT_EQ(komunikaty.pokazane,
              (QStringList{QStringLiteral("Pliku nie można skopiować do folderu: ") + Dane(QStringLiteral("zdjecia/")),
                           "Dodano następującą liczbę plików: [1]"}));
    EXPECT_EQ(Wiersze(4), QStringList{"a.jpg|zdjecie_4_1.jpg"});
    // No part of b.jpg may stay among the copies, although its writing had begun before the limit
    // stopped it.
    EXPECT_EQ(Kopie(), QStringList{"zdjecie_4_1.jpg"});
}

TEST_F(FolderNagraniaOkna, Podglad)
{
    Wizyta(5);
    // Twice as wide as high, so in a square box the scaling leaves a strip that must be painted
    // white.
    QImage obraz(40, 20, QImage::Format_RGB32);
    obraz.fill(Qt::red);
    ASSERT_TRUE(obraz.save(Dane(QStringLiteral("zdjecia/z.png"))));
    // Three kinds of row: a picture that exists, a web address, and a name for which no file was
    // made, so it cannot be loaded as an image.
    E("insert into zdjecia (IDWIZYTYZDJECIA, NAZWA, SCIEZKA) values (5, 'obraz', 'z.png'), "
      "(5, 'strona', 'https://example.org/wynik'), (5, 'opis', 'opis.pdf')");
    fake::Dziennik dziennik;
    RysujaceWydruki wydruki(dziennik);
    UslugiWydrukow* dawne = RejestrUslug().wydruki;
    RejestrUslug().wydruki = &wydruki;
    // Puts the old services back on any way out of the test, including a failed assertion. It is
    // declared after wydruki and so destroyed before it; the registry therefore does not point at
    // a dead object.
    struct Przywroc {
        UslugiWydrukow* u;
        ~Przywroc() { RejestrUslug().wydruki = u; }
    } przywroc{dawne};
    ASSERT_NO_FATAL_FAILURE(Edytuj(5));
    // The fixed size makes the pixel positions below meaningful: columns and rows run from 0 to
    // 199.
    okno->PaintBox1->resize(200, 200);
    auto rysunek = [this] {
        QImage i(okno->PaintBox1->size(), QImage::Format_RGB32);
        // Blue appears in none of the expected results, so a spot that the painting leaves
        // untouched shows up as a wrong colour.
        i.fill(Qt::blue);
        QPainter p(&i);
        okno->PaintBox1Paint(p);
        return i;
    };
    // Selects the entries whose first column equals the name, after clearing the old selection so
    // that just the wanted one drives the preview.
    auto wybierz = [this](const QString& nazwa) {
        okno->ListViewZdjecia->clearSelection();
        for (int i = 0; i < okno->ListViewZdjecia->topLevelItemCount(); ++i)
            if (okno->ListViewZdjecia->topLevelItem(i)->text(0) == nazwa)
                okno->ListViewZdjecia->topLevelItem(i)->setSelected(true);
    };
    // The dark pixels' bounds and the rows between them that hold none.
    struct Tekst {
        // The bounds start inverted, so the first dark pixel sets all four, and an image without
        // dark pixels keeps prawy at -1.
        int lewy = 1000, prawy = -1, gorny = 1000, dolny = -1;
        QList<int> wiersze;
    };
    // Scans rows od to doY - 1 and takes a pixel darker than mid grey as text; white paper and the
    // light edges of smoothed letters are passed over.
    auto tekst = [](const QImage& i, int od = 0, int doY = 200) {
        Tekst t;
        for (int y = od; y < doY; ++y)
            for (int x = 0; x < i.width(); ++x)
                if (qGray(i.pixel(x, y)) < 128) {
                    t.lewy = std::min(t.lewy, x);
                    t.prawy = std::max(t.prawy, x);
                    t.gorny = std::min(t.gorny, y);
                    t.dolny = std::max(t.dolny, y);
                    if (!t.wiersze.contains(y))
                        t.wiersze << y;
                }
        return t;
    };

    // With nothing selected the whole box is white, checked at two opposite corners, and holds no
    // text.
    const QImage pusty = rysunek();
    EXPECT_EQ(pusty.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(pusty.pixel(199, 199), qRgb(255, 255, 255));
    EXPECT_EQ(tekst(pusty).prawy, -1);

    // The 2:1 picture fills the width from the top; the rest of the box is white.
    wybierz(QStringLiteral("obraz"));
    // The 40 by 20 picture grows to 200 by 100. Points (5, 5) and (195, 95) lie inside it near
    // opposite corners, and row 150 lies below it.
    const QImage zdjecie = rysunek();
    EXPECT_EQ(zdjecie.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(zdjecie.pixel(195, 95), qRgb(255, 0, 0));
    EXPECT_EQ(zdjecie.pixel(100, 150), qRgb(255, 255, 255));

    // A link and a file that is no picture: two centred lines from y 20, the second naming the kind.
    wybierz(QStringLiteral("strona"));
    const Tekst link = tekst(rysunek());
    wybierz(QStringLiteral("opis"));
    const Tekst plik = tekst(rysunek());
    for (const Tekst& t : {link, plik}) {
        EXPECT_GE(t.gorny, 20);
        EXPECT_LT(t.gorny, 32);
        EXPECT_GT(t.dolny, 40);
        EXPECT_LT(t.dolny, 60);
        // Centred text has equal margins: lewy pixels on the left and 199 - prawy on the right,
        // with three pixels allowed for rounding and letter shapes.
        EXPECT_NEAR(t.lewy, 199 - t.prawy, 3);
        bool przerwa = false;
        // At least one row without dark pixels between top and bottom shows that these are two
        // separate lines, not one tall block.
        for (int y = t.gorny; y < t.dolny; ++y)
            przerwa = przerwa || !t.wiersze.contains(y);
        EXPECT_TRUE(przerwa);
    }
    // The second lines differ: "Plik : strona WWW" is the wider, both centred.
    wybierz(QStringLiteral("strona"));
    // Rows 38 to 59 hold the second line alone, so the width of the first one cannot hide the
    // difference.
    const Tekst drugiLink = tekst(rysunek(), 38, 60);
    wybierz(QStringLiteral("opis"));
    const Tekst drugiPlik = tekst(rysunek(), 38, 60);
    // Both lines are centred, so the wider one starts further left; more than ten pixels must part
    // the two left edges.
    EXPECT_LT(drugiLink.lewy, drugiPlik.lewy - 10);
    EXPECT_NEAR(drugiPlik.lewy, 199 - drugiPlik.prawy, 3);
}

TEST_F(FolderNagraniaOkna, Link)
{
    Wizyta(6);
    ASSERT_NO_FATAL_FAILURE(Edytuj(6));
    // The actions are registered before the click, because the click opens a modal dialog and does
    // not return until that dialog is closed.
    wspolne::PoOtwarciuModalnego([](QWidget* o) {
        wspolne::Kontrolka<QLineEdit>(o, "AdvEditNazwa")->setText(QStringLiteral("Wynik online"));
        wspolne::Kontrolka<QLineEdit>(o, "AdvFileNameEditProgram")
            ->setText(QStringLiteral("https://wyniki.example.org/a?b=1&c=%20"));
        wspolne::Kontrolka<QPushButton>(o, "BitBtn1")->click();
    });
    okno->ButtonDodajJakoLink->click();
    // The address is stored exactly as typed, with its query and "%20" neither decoded nor encoded
    // again, and no file is copied for it.
    EXPECT_EQ(Wiersze(6), QStringList{"Wynik online|https://wyniki.example.org/a?b=1&c=%20"});
    EXPECT_TRUE(Kopie().isEmpty());
    EXPECT_EQ(okno->ListViewZdjecia->topLevelItemCount(), 1);

    // Closed without saving: nothing.
    wspolne::PoOtwarciuModalnego([](QWidget* o) { wspolne::Kontrolka<QPushButton>(o, "BitBtn2")->click(); });
    // Leaving through BitBtn2 keeps the single row from before.
    okno->ButtonDodajJakoLink->click();
    EXPECT_EQ(Wiersze(6).size(), 1);
}

TEST_F(FolderNagraniaOkna, StanyNagrywania)
{
    Wizyta(7);
    ASSERT_NO_FATAL_FAILURE(Edytuj(7));
    const QString pytanie = QStringLiteral("|Czy chcesz zapisać nagranie?");
    // The table is a walk through the recorder's states: each step gives an action and the
    // buttons, label and rows expected after it. While recording or paused, Start is off and the
    // other two are on; after a stop this is reversed. The label changes to "Continue" on pause
    // and must return to "Pause" even when the stop comes during a pause, as in the seventh step.
    enum Akcja { Start, Pauza, StopTak, StopNie };
    const struct {
        Akcja akcja;
        bool start, pauza, stop;
        const char* napis;
        QStringList wiersze;
    } kroki[] = {
        {Start, false, true, true, "Pause", {}},
        {Pauza, false, true, true, "Continue", {}},
        {Pauza, false, true, true, "Pause", {}},
        {StopTak, true, false, false, "Pause", {"Nagranie|nagranie_7_1.wav"}},
        {Start, false, true, true, "Pause", {"Nagranie|nagranie_7_1.wav"}},
        {Pauza, false, true, true, "Continue", {"Nagranie|nagranie_7_1.wav"}},
        {StopNie, true, false, false, "Pause", {"Nagranie|nagranie_7_1.wav"}},
        {Start, false, true, true, "Pause", {"Nagranie|nagranie_7_1.wav"}},
        {StopTak, true, false, false, "Pause", {"Nagranie|nagranie_7_1.wav", "Nagranie|nagranie_7_2.wav"}},
    };
    EXPECT_TRUE(okno->ButtonStart->isEnabled());
    EXPECT_FALSE(okno->ButtonPause->isEnabled());
    EXPECT_FALSE(okno->ButtonStop->isEnabled());
    int n = 0;
    for (const auto& k : kroki) {
        SCOPED_TRACE(n++);
        switch (k.akcja) {
        case Start:
            okno->ButtonStart->click();
            // The click must have made a source through UtworzZrodloDzwieku; feeding it through a
            // null pointer would crash the test.
            ASSERT_TRUE(zrodlo);
            // 441 frames are fed once per recording, so the size of the saved file can be worked
            // out below.
            zrodlo->Podaj(441);
            break;
        case Pauza:
            okno->ButtonPause->click();
            break;
        case StopTak:
        case StopNie:
            // A single answer is queued for the one question the stop may ask: true for StopTak,
            // false for StopNie.
            komunikaty.odpowiedzi = {k.akcja == StopTak};
            komunikaty.pytania.clear();
            okno->ButtonStop->click();
            EXPECT_EQ(komunikaty.pytania, QStringList{pytanie});
            // The window must have destroyed its source by now, whichever answer was given; the
            // fake's destructor clears this pointer.
            EXPECT_FALSE(zrodlo);
            break;
        }
        EXPECT_EQ(okno->ButtonStart->isEnabled(), k.start);
        EXPECT_EQ(okno->ButtonPause->isEnabled(), k.pauza);
        EXPECT_EQ(okno->ButtonStop->isEnabled(), k.stop);
        EXPECT_EQ(okno->ButtonPause->text(), QString::fromLatin1(k.napis));
        // The rows are compared after each step, so a row written before the user agreed to save
        // would be noticed.
        EXPECT_EQ(Wiersze(7), k.wiersze);
    }
    // No left neither a file nor a row; each saved note is a whole wave file.
    EXPECT_EQ(Kopie(), (QStringList{"nagranie_7_1.wav", "nagranie_7_2.wav"}));
    // A 44-byte wave header and 441 frames of 4 bytes: 44 + 1764 = 1808 bytes.
    EXPECT_EQ(QFileInfo(Dane(QStringLiteral("zdjecia/nagranie_7_1.wav"))).size(), 44 + 441 * 4);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());

    // Closing while recording asks first; yes keeps the note.
    okno->ButtonStart->click();
    komunikaty.pytania.clear();
    komunikaty.odpowiedzi = {true};
    int wynik = 0;
    okno->FormClose(wynik);
    // Just the first question is checked, so the recording has to be settled before anything else
    // the closing may ask.
    EXPECT_EQ(komunikaty.pytania.value(0), pytanie);
    EXPECT_FALSE(okno->NagrywanieAudio);
    // The note is saved although no sound was fed to this recording, and it takes the next number,
    // 3.
    EXPECT_EQ(Wiersze(7).value(2), QStringLiteral("Nagranie|nagranie_7_3.wav"));
}

TEST_F(FolderNagraniaOkna, NagrywanieBezPrawaIBledyUrzadzenia)
{
    Wizyta(8);
    ASSERT_NO_FATAL_FAILURE(Edytuj(8));
    // Without the permission to add files all three buttons are off, Start included, once the
    // button state is set again.
    okno->MozeDodawacPliki = false;
    okno->UstawPrzyciskiNagrywania();
    for (QPushButton* b : {okno->ButtonStart, okno->ButtonPause, okno->ButtonStop})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    okno->MozeDodawacPliki = true;
    okno->UstawPrzyciskiNagrywania();
    // A missing device gives the window's fixed message, while a refused format shows the text
    // that the source returned from Uruchom.
    const struct {
        nagranie::ZrodloDzwieku::Start start;
        const char* komunikat;
    } bledy[] = {
        {nagranie::ZrodloDzwieku::Start::BrakUrzadzenia, "Error Creating MCIWnd Window!"},
        {nagranie::ZrodloDzwieku::Start::Format, "Format nieobsługiwany"},
    };
    for (const auto& b : bledy) {
        // Takes effect at the next click, since the factory lambda reads this field each time it
        // is called.
        startZrodla = b.start;
        komunikaty.pokazane.clear();
        okno->ButtonStart->click();
        EXPECT_EQ(komunikaty.pokazane, QStringList{QString::fromUtf8(b.komunikat)});
        // A failed start must leave the window as before: not recording, Start available for
        // another try and Stop off.
        EXPECT_FALSE(okno->NagrywanieAudio);
        EXPECT_TRUE(okno->ButtonStart->isEnabled());
        EXPECT_FALSE(okno->ButtonStop->isEnabled());
    }

    // A note that cannot be written whole gets no row.
    startZrodla = nagranie::ZrodloDzwieku::Start::Dziala;
    komunikaty.pokazane.clear();
    okno->ButtonStart->click();
    ASSERT_TRUE(okno->NagrywanieAudio);
    // The target folder disappears while recording is under way, so the start succeeds and the
    // failure comes when the note is saved.
    ASSERT_TRUE(QDir(Dane(QStringLiteral("zdjecia"))).removeRecursively());
    komunikaty.odpowiedzi = {true};
    okno->ButtonStop->click();
    EXPECT_EQ(komunikaty.pokazane, QStringList{"Nie udało się zapisać nagrania."});
    EXPECT_EQ(W("select count(*) from zdjecia").toInt(), 0);
    // Recording ends even though the save failed, so the window is not stuck in the recording
    // state.
    EXPECT_FALSE(okno->NagrywanieAudio);
}
