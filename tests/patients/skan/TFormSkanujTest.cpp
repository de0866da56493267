// The scanning window: pages from a stand-in scanner and from SANE's `test` backend, their order, turning,
// deletion, hand-over and the files left behind on every road.
#include "patients/ui/TFormSkanuj.h"

#include "PomocSkanu.h"
#include "common/ModalneOkno.h"
#include "common/TenTestPod.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

#include <deque>
#include <sys/stat.h>

namespace {

/// What the stand-in scanner does, one entry per scan.
struct StanSkanera {
    // What Otworz() answers; false plays a computer without a usable scanner.
    bool otwiera = true;
    // Taken from the front, one per scan. A test must queue a result before each scan, because
    // Skanuj() calls front() without checking for an empty queue.
    std::deque<mir::WynikSkanu> wyniki;
    // Counts the scans that really started, which tells a cancelled device dialog from a scan that
    // ran and gave no page.
    int skany = 0;
};

// Keeps only a reference to the fixture's state, so every scanner the factory makes draws on the
// same queue and counter. The state must outlive the scanners.
class SkanerTestowy : public mir::Skaner {
public:
    explicit SkanerTestowy(StanSkanera& s) : s_(s) {}
    bool Otworz() override { return s_.otwiera; }
    QList<mir::UrzadzenieSkanera> Urzadzenia() override { return {{QStringLiteral("atrapa:0"), QStringLiteral("Atrapa")}}; }
    // No modes, sources or resolutions are reported, so the device dialog has to let a scan start
    // with empty option lists too.
    mir::MozliwosciSkanera Mozliwosci(const QString&) override { return {}; }
    mir::WynikSkanu Skanuj(const mir::UstawieniaSkanu&, const std::function<void(int)>& postep) override
    {
        ++s_.skany;
        // The progress callback may be empty, and calling an empty std::function throws.
        if (postep)
            postep(100);
        mir::WynikSkanu w = s_.wyniki.front();
        s_.wyniki.pop_front();
        return w;
    }
    // Nothing to stop: Skanuj() returns at once with the queued result.
    void Przerwij() override {}

private:
    StanSkanera& s_;
};

/// A page with four coloured quarters, so that every turn and mirror gives a different picture.
QImage Strona(int w, int h, QColor lewyGorny)
{
    // A QImage made this way starts with undefined pixels, so the four rectangles must cover all
    // of it. The right and bottom ones take the remainder of an odd size: a width of 5 splits into
    // 2 and 3.
    QImage o(w, h, QImage::Format_RGB888);
    QPainter p(&o);
    p.fillRect(0, 0, w / 2, h / 2, lewyGorny);
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::yellow);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::white);
    return o;
}

/// ImageMagick's format and size of a picture, handed on standard input (it would read the braces of
/// a page's name as its own syntax).
QByteArray Identify(const QString& plik)
{
    QFile f(plik);
    // An unreadable file gives an empty answer, which fails the caller's comparison with the
    // expected format and size.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return wspolne::UruchomProgram(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %wx%h"),
                                                                QStringLiteral("-")},
                                   f.readAll());
}

// A scan result as the scanner interface returns it: 0 comes with a page, 1 is a cancel and 2 an
// error, both without a picture.
mir::WynikSkanu Wynik(int kod, const QImage& obraz = {})
{
    mir::WynikSkanu w;
    w.Kod = kod;
    w.Obraz = obraz;
    return w;
}

class TFormSkanujTest : public pomoc::FolderIUslugi {
protected:
    void SetUp() override
    {
        pomoc::FolderIUslugi::SetUp();
        mir::UstawFabrykeSkanera([this] { return std::make_unique<SkanerTestowy>(stan); });
        okno = std::make_unique<TFormSkanuj>();
        okno->Komunikaty = &komunikaty;
        okno->Ustaw(1, true);
        okno->Przygotuj(2);
    }
    void TearDown() override
    {
        // The window goes first: its destructor deletes pages that were not accepted, and that has
        // to happen while the folders and the factory are still the test's. The base class
        // restores the program's folders last.
        okno.reset();
        mir::UstawFabrykeSkanera(nullptr);
        pomoc::FolderIUslugi::TearDown();
    }

    /// One scan through the device dialog ("Skanuj" pressed); the acquisition's code.
    int Skanuj()
    {
        // The spy is connected before the click, so a scan that ends while Button3Click() is still
        // running is recorded too.
        QSignalSpy koniec(okno.get(), &TFormSkanuj::SkanZakonczony);
        // Arranged before Button3Click(), because the modal dialog holds that call until something
        // presses a button in it.
        wspolne::PoOtwarciuModalnego([](QWidget* d) {
            if (auto* b = wspolne::Kontrolka<QPushButton>(d, "ButtonSkanuj"))
                b->click();
        });
        okno->Button3Click();
        // wait() looks only for a further signal, so one already recorded has to be checked first
        // or the wait would run its full 20 seconds. The -1 for no signal in time cannot be
        // mistaken for a scan code of 0, 1 or 2.
        if (koniec.isEmpty() && !koniec.wait(20000))
            return -1;
        return koniec.first().first().toInt();
    }
    /// Three pages scanned: red, green and grey top-left quarters.
    void TrzyStrony()
    {
        for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::gray)}) {
            stan.wyniki.push_back(Wynik(0, Strona(80, 60, c)));
            ASSERT_EQ(Skanuj(), 0);
        }
    }
    QStringList Podpisy() const
    {
        QStringList l;
        for (int i = 0; i < okno->ListViewStrony->topLevelItemCount(); ++i)
            l << okno->ListViewStrony->topLevelItem(i)->text(0);
        return l;
    }
    // Column 1 of a row holds the path of the page's file, column 0 its caption. Tests follow a
    // page by its path, since captions can be renumbered.
    QStringList PlikiListy() const
    {
        QStringList l;
        for (int i = 0; i < okno->ListViewStrony->topLevelItemCount(); ++i)
            l << okno->ListViewStrony->topLevelItem(i)->text(1);
        return l;
    }
    // Rows count from 0, so Wybierz(1) chooses the second page.
    void Wybierz(int i) { okno->ListViewStrony->setCurrentItem(okno->ListViewStrony->topLevelItem(i)); }

    StanSkanera stan;
    wspolne::ZapisKomunikatow komunikaty;
    // Declared last and so destroyed first, while the scanner state and the message recorder it
    // uses still exist.
    std::unique_ptr<TFormSkanuj> okno;
};

TEST_F(TFormSkanujTest, StronaZapisanaJakoJpegWlasciciela)
{
    stan.wyniki.push_back(Wynik(0, Strona(80, 60, Qt::red)));
    EXPECT_EQ(okno->Button3->text(), QStringLiteral("Skanuj pierwszą stronę"));
    ASSERT_EQ(Skanuj(), 0);
    ASSERT_EQ(Podpisy(), QStringList{QStringLiteral("Strona #1")});
    const QString plik = PlikiListy().at(0);
    // A UUID in braces has 32 hexadecimal digits and 4 hyphens, which makes the 36 characters.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9a-f-]{36}\\}\\.jpeg$")).match(QFileInfo(plik).fileName()).hasMatch())
        << plik.toStdString();
    EXPECT_EQ(QFileInfo(plik).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    // Only the page's JPEG is left: the lossless first copy is gone.
    EXPECT_EQ(Pliki(), QStringList{QFileInfo(plik).fileName()});
    EXPECT_EQ(Identify(plik), QByteArray("JPEG 80x60"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(plik).constData(), &st), 0);
    // The mask drops the file type bits from st_mode; 0600 lets only the owner read and write the
    // page.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(okno->Button3->text(), QStringLiteral("Skanuj kolejną stronę"));
    EXPECT_TRUE(okno->ListViewStrony->topLevelItem(0)->isSelected());
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

TEST_F(TFormSkanujTest, AnulowanieBledyIBrakSkanera)
{
    const struct {
        bool otwiera;
        int kod;  // -1: the device dialog cancelled
        QStringList komunikat;
    } przypadki[] = {
        {true, 1, {}},
        {true, -1, {}},
        {true, 2, {QStringLiteral("Wystąpił błąd podczas skanowania dokumentu!")}},
        {false, 0, {QStringLiteral("Nie można utworzyć obiektu [WiaDeviceManager]")}},
    };
    for (const auto& p : przypadki) {
        komunikaty.pokazane.clear();
        // Assigned in place, because the scanners refer to this very object; the counter and the
        // queue start afresh for each case.
        stan = StanSkanera();
        stan.otwiera = p.otwiera;
        // A result is queued even where no scan should happen. If one started by mistake, it would
        // show up as a count of 1 instead of reading from an empty queue.
        stan.wyniki.push_back(Wynik(p.kod, p.kod == 0 ? Strona(10, 10, Qt::red) : QImage()));
        if (p.kod == -1) {
            // Skanuj() is not used here, since it would press the scan button and then wait for
            // the end of a scan that never begins.
            wspolne::PoOtwarciuModalnego([](QWidget* d) { wspolne::Kontrolka<QPushButton>(d, "ButtonAnuluj")->click(); });
            okno->Button3Click();
        } else if (p.otwiera) {
            Skanuj();
        } else {
            okno->Button3Click();
        }
        // The condition is the whole `||` expression: the dialog cancel and the missing scanner
        // expect 0 scans, while codes 1 and 2 with an open scanner expect 1.
        EXPECT_EQ(stan.skany, p.kod == -1 || !p.otwiera ? 0 : 1) << p.kod;
        EXPECT_EQ(okno->ListViewStrony->topLevelItemCount(), 0) << p.kod;
        EXPECT_EQ(komunikaty.pokazane, p.komunikat) << p.kod;
        EXPECT_TRUE(Pliki().isEmpty()) << p.kod;
    }
}

TEST_F(TFormSkanujTest, UsuniecieDrugiejZTrzech)
{
    TrzyStrony();
    const QStringList pliki = PlikiListy();
    Wybierz(1);
    EXPECT_TRUE(okno->ButtonUsun->isEnabled());
    EXPECT_FALSE(okno->AdvGroupBoxObrot->isHidden());
    okno->ButtonUsunClick();
    // Deletion renumbers the captions: the page that was #3 is now #2. Moving a page, in contrast,
    // leaves captions alone.
    EXPECT_EQ(Podpisy(), (QStringList{QStringLiteral("Strona #1"), QStringLiteral("Strona #2")}));
    EXPECT_EQ(PlikiListy(), (QStringList{pliki[0], pliki[2]}));
    EXPECT_FALSE(QFile::exists(pliki[1]));
    EXPECT_TRUE(QFile::exists(pliki[0]) && QFile::exists(pliki[2]));
    // With two pages left, choosing either would enable one arrow, so both being off shows that no
    // page stays chosen after a deletion.
    EXPECT_FALSE(okno->SpeedButtonGora->isEnabled());
    EXPECT_FALSE(okno->SpeedButtonDol->isEnabled());
    EXPECT_EQ(okno->Button3->text(), QStringLiteral("Skanuj kolejną stronę"));
    // Row 0 both times, as the second page moves up once the first is gone.
    for (int i = 0; i < 2; ++i) {
        Wybierz(0);
        okno->ButtonUsunClick();
    }
    EXPECT_EQ(okno->Button3->text(), QStringLiteral("Skanuj pierwszą stronę"));
    EXPECT_TRUE(Pliki().isEmpty());
}

TEST_F(TFormSkanujTest, StrzalkiNaKoncachINaSrodku)
{
    TrzyStrony();
    const QStringList p = PlikiListy();
    const struct {
        // Of three pages the first can only go down, the last only up, and the middle one both
        // ways.
        int wybrana;
        bool gora, dol;
    } stany[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    for (const auto& s : stany) {
        Wybierz(s.wybrana);
        EXPECT_EQ(okno->SpeedButtonGora->isEnabled(), s.gora) << s.wybrana;
        EXPECT_EQ(okno->SpeedButtonDol->isEnabled(), s.dol) << s.wybrana;
    }
    Wybierz(0);
    // The handler is called directly because click() on a disabled button does nothing; this way
    // the handler's own check of the list's end is tested.
    okno->SpeedButtonGoraClick();  // nothing above the first page
    EXPECT_EQ(PlikiListy(), p);
    Wybierz(2);
    okno->SpeedButtonDolClick();  // nothing below the last
    EXPECT_EQ(PlikiListy(), p);
    // The last page is still chosen, so it changes places with the middle one: p0, p1, p2 becomes
    // p0, p2, p1.
    okno->SpeedButtonGoraClick();
    EXPECT_EQ(PlikiListy(), (QStringList{p[0], p[2], p[1]}));
    // The moved page keeps its caption and stays chosen.
    EXPECT_EQ(Podpisy(), (QStringList{QStringLiteral("Strona #1"), QStringLiteral("Strona #3"), QStringLiteral("Strona #2")}));
    EXPECT_EQ(okno->ListViewStrony->currentItem()->text(1), p[2]);
    EXPECT_TRUE(okno->SpeedButtonGora->isEnabled() && okno->SpeedButtonDol->isEnabled());
}

// Each turning button against ImageMagick doing the same to the page.
TEST_F(TFormSkanujTest, ObrotyJakImageMagick)
{
    // Indexed by the button's tag, which starts at 1, so entry 0 is only a filler. -flop mirrors
    // left to right and -flip top to bottom.
    const char* operacje[] = {nullptr, "-rotate 90", "-rotate -90", "-rotate 180", "-flop", "-flip"};
    // Quarter edges on whole JPEG blocks in every orientation, so that only a wrong turn makes a difference.
    stan.wyniki.push_back(Wynik(0, Strona(128, 96, Qt::red)));
    ASSERT_EQ(Skanuj(), 0);
    QTemporaryDir wzory;
    // Gives ImageMagick a file name without braces. QFile::copy() refuses to overwrite, so the
    // copy from the previous round is removed first.
    const auto Kopia = [&](const QString& plik, const QString& nazwa) {
        const QString kopia = wzory.filePath(nazwa);
        QFile::remove(kopia);
        EXPECT_TRUE(QFile::copy(plik, kopia));
        return kopia;
    };
    // The turns build on each other: after tag 1 the page is 96x128 and tag 2 starts from that.
    // Each round therefore takes its reference from the page as it is just before the click.
    for (int tag = 1; tag <= 5; ++tag) {
        const QString przed = PlikiListy().at(0);
        const QString wzor = wzory.filePath(QStringLiteral("wzor.png"));
        QStringList arg{Kopia(przed, QStringLiteral("przed.jpeg"))};
        // Splitting makes "-rotate 90" two arguments and leaves "-flop" as one. The reference is a
        // PNG, so it adds no JPEG loss of its own.
        arg << QString::fromLatin1(operacje[tag]).split(u' ') << wzor;
        bool ok = false;
        wspolne::UruchomProgram(QStringLiteral("convert"), arg, {}, &ok);
        ASSERT_TRUE(ok);
        // Found by name and clicked, so the link between each button and its kind of turn is
        // tested along with the turning.
        okno->findChild<QPushButton*>(QStringLiteral("SpeedButton%1").arg(tag))->click();
        const QString po = PlikiListy().at(0);
        // A turned page gets a new file name; the list must point to it and the old file must be
        // gone.
        EXPECT_NE(po, przed) << tag;
        EXPECT_FALSE(QFile::exists(przed)) << tag;
        // AE counts the pixels that differ by more than the 10% fuzz, which absorbs the loss from
        // saving as JPEG again. compare writes the number to standard error, and "null:" discards
        // its difference picture.
        const QByteArray roznica =
            wspolne::Uruchom(QStringLiteral("compare"),
                             {QStringLiteral("-metric"), QStringLiteral("AE"), QStringLiteral("-fuzz"), QStringLiteral("10%"),
                              Kopia(po, QStringLiteral("po.jpeg")), wzor, QStringLiteral("null:")})
                .bledy.trimmed();
        // toInt() returns 0 for text that is not a number, which would pass the limit below; this
        // flag makes an error message from compare fail the test.
        bool liczba = false;
        // 128 * 96 / 100 is 12288 / 100, rounded down to 122, so at most 121 pixels may differ.
        EXPECT_LT(roznica.toInt(&liczba), 128 * 96 / 100) << tag;  // a wrong turn differs in thousands
        EXPECT_TRUE(liczba) << roznica.constData();
    }
    EXPECT_EQ(Pliki().size(), 1);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

TEST_F(TFormSkanujTest, ObrotBezStronLubBezWyboru)
{
    // Called on an empty list, so it yields the first of the two messages compared below.
    okno->SpeedButton1Click(1);
    stan.wyniki.push_back(Wynik(0, Strona(20, 10, Qt::red)));
    ASSERT_EQ(Skanuj(), 0);
    // clearSelection() leaves the current item in place, so the window must go by the selection
    // and not by the current row.
    okno->ListViewStrony->clearSelection();
    okno->SpeedButton1Click(1);
    EXPECT_EQ(komunikaty.pokazane, (QStringList{QStringLiteral("Nie zeskanowano żadnej strony!"),
                                                 QStringLiteral("Zaznacz stronę, którą chcesz obrócić!")}));
    // A page that cannot be read any more is left as it was, with no stray file.
    const QString plik = PlikiListy().at(0);
    // The file still exists but holds no picture, so turning it has to fail.
    QFile::resize(plik, 0);
    Wybierz(0);
    okno->SpeedButton1Click(1);
    EXPECT_EQ(PlikiListy().at(0), plik);
    EXPECT_EQ(Pliki().size(), 1);
}

TEST_F(TFormSkanujTest, ZamkniecieBezZatwierdzeniaUsuwaStrony)
{
    TrzyStrony();
    okno->show();
    okno->Button1->click();
    EXPECT_FALSE(okno->isVisible());
    EXPECT_TRUE(Pliki().isEmpty());
}

TEST_F(TFormSkanujTest, KoniecProgramuZOtwartymOknemUsuwaStrony)
{
    TrzyStrony();
    okno->show();
    // Destroyed without being closed first, so the destructor itself has to delete the pages.
    okno.reset();
    EXPECT_TRUE(Pliki().isEmpty());
}

TEST_F(TFormSkanujTest, ZatwierdzenieOddajePlikiWKolejnosciListy)
{
    TrzyStrony();
    const QStringList p = PlikiListy();
    Wybierz(2);
    okno->SpeedButtonGoraClick();
    int wynik = 0;
    // Runs while ShowModal() is blocked. The first acceptance must only show the message and leave
    // the window open, so that the second, with a name, can end it.
    wspolne::PoOtwarciuModalnego([this](QWidget*) {
        okno->SpeedButtonZatwierdzClick();  // no name yet
        okno->AdvEditNazwaDookumentu->setText(QStringLiteral("Wynik TK"));
        okno->SpeedButtonZatwierdzClick();
    });
    wynik = okno->ShowModal();
    EXPECT_EQ(wynik, 1);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Podaj nazwę dla skanowanego dokumentu!")});
    EXPECT_TRUE(okno->Zatwierdzone);
    // The pages come in the order of the list after the move, not in the order they were scanned.
    EXPECT_EQ(okno->StronyDokumentu(), (QStringList{p[0], p[2], p[1]}));
    EXPECT_EQ(okno->NazwaSkanu(), QStringLiteral("Wynik TK"));
    for (const QString& f : p)
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
    // The name stays for the next use; the list does not.
    okno->Przygotuj(1);
    EXPECT_EQ(okno->AdvEditNazwaDookumentu->text(), QStringLiteral("Wynik TK"));
    EXPECT_EQ(okno->ListViewStrony->topLevelItemCount(), 0);
    EXPECT_FALSE(okno->Zatwierdzone);
}

TEST_F(TFormSkanujTest, ZatwierdzenieBezStronPokazujeKomunikat)
{
    // The name is filled in so that the missing pages are the only reason to refuse.
    okno->AdvEditNazwaDookumentu->setText(QStringLiteral("Dokument"));
    okno->SpeedButtonZatwierdzClick();
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie zeskanowano żadnej strony!")});
    EXPECT_FALSE(okno->Zatwierdzone);
}

// Without a modal window, acceptance runs the storing routine of the caller that prepared it, which reads
// the pages and closes the window; the files stay for it.
TEST_F(TFormSkanujTest, BezModalnegoOknaZapisujeProceduraWywolujacego)
{
    QStringList zapisane;
    int rodzaj = 0;
    // Registered under the other caller's number, so it fails the test if the window picks the
    // wrong routine after Przygotuj(2).
    okno->UstawZapis(1, [](int) { ADD_FAILURE() << "the visit window's routine"; });
    // Copies the list before closing the window; the copy is then used to check that closing after
    // acceptance spares the files.
    okno->UstawZapis(2, [&](int r) {
        rodzaj = r;
        zapisane = okno->StronyDokumentu();
        okno->Zamknij();
    });
    // The 7 must come back as the routine's argument, and false replaces the modal setting made in
    // SetUp().
    okno->Ustaw(7, false);
    okno->Przygotuj(2);
    okno->PokazNaWierzchu();
    EXPECT_TRUE(okno->Widoczne());
    TrzyStrony();
    okno->AdvEditNazwaDookumentu->setText(QStringLiteral("Skierowanie"));
    okno->SpeedButtonZatwierdzClick();
    EXPECT_EQ(rodzaj, 7);
    EXPECT_EQ(zapisane.size(), 3);
    EXPECT_FALSE(okno->Widoczne());
    for (const QString& f : zapisane)
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
}

// Through SANE's `test` backend: one page chosen in the device dialog, and a page stopped half-way.
class TFormSkanujSANETest : public pomoc::FolderIUslugi {
protected:
    void SetUp() override
    {
        // Has to come before anything starts SANE in this process. No factory is set here, and the
        // other fixture clears its own, so the window reaches the real backend.
        pomoc::KonfiguracjaSANE();
        pomoc::FolderIUslugi::SetUp();
        okno = std::make_unique<TFormSkanuj>();
        okno->Komunikaty = &komunikaty;
        okno->Przygotuj(1);
    }
    void TearDown() override
    {
        okno.reset();
        pomoc::FolderIUslugi::TearDown();
    }
    // One scan from the device "test:0" in colour at the given resolution, stopped through the
    // progress window if `przerwij` is set. Returns the scan's code, or -1 if no end was signalled
    // within 60 seconds.
    int Skanuj(int dpi, bool przerwij)
    {
        QSignalSpy koniec(okno.get(), &TFormSkanuj::SkanZakonczony);
        wspolne::PoOtwarciuModalnego([dpi](QWidget* d) {
            // The device is chosen before the mode and resolution, as a scanner's options are
            // asked for per device.
            auto* urz = wspolne::Kontrolka<QComboBox>(d, "ComboBoxUrzadzenia");
            urz->setCurrentIndex(urz->findData(QStringLiteral("test:0")));
            auto* tryb = wspolne::Kontrolka<QComboBox>(d, "ComboBoxTryb");
            tryb->setCurrentText(QStringLiteral("Color"));
            auto* r = wspolne::Kontrolka<QComboBox>(d, "ComboBoxRozdzielczosc");
            r->setCurrentIndex(r->findData(dpi));
            wspolne::Kontrolka<QPushButton>(d, "ButtonSkanuj")->click();
        });
        okno->Button3Click();
        if (przerwij) {
            EXPECT_TRUE(okno->Skanowanie());
            // Waits until some of the page has arrived, so the stop falls in the middle of reading
            // and not before it.
            EXPECT_TRUE(QTest::qWaitFor([this] { return okno->OknoPostepu && okno->OknoPostepu->value() > 0; }, 20000));
            // Checked again because the wait processes events, in which the scan may end and the
            // progress window go away.
            if (okno->OknoPostepu)
                okno->OknoPostepu->findChild<QPushButton*>()->click();  // "Anuluj"
        }
        if (koniec.isEmpty() && !koniec.wait(60000))
            return -1;
        return koniec.first().first().toInt();
    }
    wspolne::ZapisKomunikatow komunikaty;
    std::unique_ptr<TFormSkanuj> okno;
};

TEST_F(TFormSkanujSANETest, StronaZUrzadzeniaTestowego)
{
    ASSERT_EQ(Skanuj(75, false), 0);
    ASSERT_EQ(okno->ListViewStrony->topLevelItemCount(), 1);
    const QByteArray wzor = pomoc::PnmZeScanimage({QStringLiteral("-d"), QStringLiteral("test:0"), QStringLiteral("--mode"),
                                                   QStringLiteral("Color"), QStringLiteral("--resolution"),
                                                   QStringLiteral("75")});
    const QImage skan = QImage::fromData(wzor, "PNM");
    ASSERT_FALSE(skan.isNull());
    const QString plik = okno->ListViewStrony->topLevelItem(0)->text(1);
    // Only format and size are compared, since JPEG does not keep exact pixels.
    EXPECT_EQ(Identify(plik), QStringLiteral("JPEG %1x%2").arg(skan.width()).arg(skan.height()).toUtf8());
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

TEST_F(TFormSkanujSANETest, AnulowanieWTrakcieNieDodajeStrony)
{
    EXPECT_EQ(Skanuj(1200, true), 1);
    EXPECT_EQ(okno->ListViewStrony->topLevelItemCount(), 0);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_TRUE(Pliki().isEmpty());
    // The button must be usable again after a cancel, or no further page could be scanned.
    EXPECT_TRUE(okno->Button3->isEnabled());
}

// SANE's test backend ends its reader thread with an asynchronous cancel on every stop; a thread cancelled while
// it held a lock of the C library (malloc's, the locale's) left the program hung then or at its exit. Many
// stops in a process of their own, which must go on and end.
TEST_F(TFormSkanujSANETest, AnulowaniaNieZatrzymujaProgramu)
{
    // The first run only starts this same test again in a child process, through env, and returns.
    // In the child the condition is false and the loop below runs, so a hang stays out of the main
    // test program.
    if (!wspolne::JestemDzieckiemTestu()) {
        wspolne::UruchomTenTestPod({QStringLiteral("/usr/bin/env")}, {});
        return;
    }
    // All 60 stops use one window in one process. ASSERT ends the loop at the first scan that
    // gives anything but a cancel, such as -1 when its end never came.
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(Skanuj(1200, true), 1) << i;
    EXPECT_EQ(okno->ListViewStrony->topLevelItemCount(), 0);
}

}  // namespace
