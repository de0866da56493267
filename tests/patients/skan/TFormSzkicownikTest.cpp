// The sketch pad: where a click lands on the fitted picture, choosing and deleting markers, the printed
// picture (pixels, format, mode), the memo's file and the printout's inputs, read back from a real PDF.
#include "patients/ui/TFormSzkicownik.h"

#include "data/ui/Podajtekst.h"
#include "print/EksportPDF.h"
#include "print/StylWydruku.h"
#include "print/MalowanieStron.h"
#include "print/TFormCreateWydruk.h"
#include "shell/ui/Okna.h"

#include "PomocSkanu.h"
#include "common/ModalneOkno.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Drives a TFormSzkicownik through its fields and handlers and checks what it stores, draws and
// passes on to printing. SetUp writes the colour settings, then creates and activates a window; a
// test gives it a background with Podklad, clicks in paint-box coordinates and reads the markers
// back in picture pixels through Punkty. The two coordinate systems are tied by SkalaPodkladu and
// PrzesuniecieX, so Odswiez has to run for the current box size before a click means anything.
// Settings are shared through the global Ust, while files and recorded service calls come from the
// base fixture.
class TFormSzkicownikTest : public pomoc::FolderIUslugi {
protected:
    void SetUp() override
    {
        pomoc::FolderIUslugi::SetUp();
        // 16711680 is 255 << 16: red 0, green 0, blue 255, the QColor(0, 0, 255) that the click
        // test expects.
        Ust.SzkicuKolorPunkt = 16711680;  // blue, red in the lowest byte
        Ust.SzkicuKolorTekst = 0;
        okno = std::make_unique<TFormSzkicownik>();
        okno->Komunikaty = &komunikaty;
        okno->FormActivate();
    }
    void TearDown() override
    {
        // Destroying the window writes the memo's file, so it goes before the base fixture is torn
        // down.
        okno.reset();
        pomoc::FolderIUslugi::TearDown();
    }
    /// A grey picture of that size in the user-files folder.
    QString Obraz(int w, int h)
    {
        QImage o(w, h, QImage::Format_RGB32);
        // Equal channels make blue minus red zero on the background, which the print test uses to
        // tell a marker from the picture.
        o.fill(QColor(200, 200, 200));
        const QString plik = folder.filePath(QStringLiteral("podklad_%1x%2.png").arg(w).arg(h));
        EXPECT_TRUE(o.save(plik));
        return plik;
    }
    void Podklad(const QString& plik, QSize pole)
    {
        // The field is set directly, not through Button1Click, so a test that reuses the window
        // clears the markers itself. The box is resized before Odswiez so that the fit is worked
        // out for the new size.
        okno->PlikPodkladu = plik;
        okno->PaintBox1->resize(pole);
        okno->Odswiez();
    }
    QList<QPoint> Punkty() const
    {
        QList<QPoint> l;
        for (const _SzkicItem& z : okno->Znaczniki)
            l << QPoint(z.X, z.Y);
        return l;
    }

    wspolne::ZapisKomunikatow komunikaty;
    std::unique_ptr<TFormSzkicownik> okno;
};

// The smaller ratio is the scale. For 500x1000 in 800x600 that is min(1.6, 0.6) = 0.6: the picture
// is 300 wide, starts at x = (800 - 300) / 2 = 250 and ends at 550. A click at (300, 60) gives (50
// / 0.6, 60 / 0.6), stored as (83, 100). There is no vertical offset: 1000x500 is drawn 400 high
// from the top, so y = 401 misses.
TEST_F(TFormSzkicownikTest, KlikniecieNaDopasowanymObrazie)
{
    const struct {
        QSize obraz;
        double skala;
        int przesuniecie;
        QPoint klik;
        QList<QPoint> punkty;  // empty: the click is ignored
    } przypadki[] = {
        {{1000, 500}, 0.8, 0, {400, 200}, {{500, 250}}},
        {{500, 1000}, 0.6, 250, {200, 100}, {}},       // left of the picture
        {{500, 1000}, 0.6, 250, {551, 100}, {}},       // right of it
        {{500, 1000}, 0.6, 250, {300, 60}, {{83, 100}}},
        {{1000, 500}, 0.8, 0, {400, 401}, {}},         // below the picture
    };
    for (const auto& p : przypadki) {
        okno->Znaczniki.clear();
        Podklad(Obraz(p.obraz.width(), p.obraz.height()), {800, 600});
        EXPECT_DOUBLE_EQ(okno->SkalaPodkladu, p.skala);
        EXPECT_EQ(okno->PrzesuniecieX, p.przesuniecie);
        EXPECT_EQ(okno->RozmiarObrazu, p.obraz);
        okno->PaintBox1MouseDown(p.klik);
        EXPECT_EQ(Punkty(), p.punkty) << p.klik.x() << "," << p.klik.y();
        if (!p.punkty.isEmpty()) {
            EXPECT_EQ(okno->Znaczniki[0].Rozmiar, 8);
            EXPECT_EQ(okno->Znaczniki[0].Kolor, QColor(0, 0, 255));
        }
    }
}

TEST_F(TFormSzkicownikTest, BezPodkladuNicNieDodaje)
{
    // The file is never created, so loading fails and the size stays 0x0; the second click below
    // covers an empty path as well.
    Podklad(folder.filePath(QStringLiteral("brak.png")), {800, 600});
    EXPECT_EQ(okno->RozmiarObrazu, QSize(0, 0));
    okno->PaintBox1MouseDown({10, 10});
    okno->PlikPodkladu.clear();
    okno->PaintBox1MouseDown({10, 10});
    EXPECT_TRUE(okno->Znaczniki.isEmpty());
    okno->Button4Click();
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::PrzygotujSzkic")).isEmpty());
}

// At scale 0.8 a click at (401, 201) is picture point (501.25, 251.25), 1.25 off on each axis, and
// picks the marker; (403, 200) is 3.75 off and adds one. That row comes last because it changes
// the count.
TEST_F(TFormSzkicownikTest, KlikObokZnacznikaGoWybiera)
{
    Podklad(Obraz(1000, 500), {800, 600});
    okno->PaintBox1MouseDown({400, 200});  // picture (500, 250)
    const struct {
        QPoint klik;
        int znaczniki;
        int wybrany;
    } przypadki[] = {
        {{401, 201}, 1, 0},  // within 2 picture pixels (1.6 screen pixels)
        {{398, 198}, 1, 0},
        {{403, 200}, 2, -1},  // beyond: a new point
    };
    for (const auto& p : przypadki) {
        // Without this reset, a selection left by the previous row would pass for one made by this
        // click.
        okno->ListBox1->setCurrentRow(-1);
        okno->PaintBox1MouseDown(p.klik);
        EXPECT_EQ(okno->Znaczniki.size(), p.znaczniki) << p.klik.x();
        EXPECT_EQ(okno->ListBox1->currentRow(), p.wybrany) << p.klik.x();
    }
}

TEST_F(TFormSzkicownikTest, UsuniecieDrugiegoZTrzech)
{
    Podklad(Obraz(1000, 500), {800, 600});
    for (QPoint k : {QPoint(80, 80), QPoint(160, 80), QPoint(240, 80)})
        okno->PaintBox1MouseDown(k);
    ASSERT_EQ(Punkty(), (QList<QPoint>{{100, 100}, {200, 100}, {300, 100}}));
    ASSERT_EQ(okno->ListBox1->count(), 3);
    okno->ListBox1->setCurrentRow(1);
    okno->Button2Click();
    EXPECT_EQ(Punkty(), (QList<QPoint>{{100, 100}, {300, 100}}));
    EXPECT_EQ(okno->ListBox1->count(), 2);
    // QListWidget moves the current row to a neighbour when the current item is removed. The
    // window must leave nothing selected, or a second press would delete a marker the user did not
    // pick.
    okno->Button2Click();  // nothing chosen: nothing removed
    EXPECT_EQ(okno->Znaczniki.size(), 2);
    okno->Button3Click();
    EXPECT_TRUE(okno->Znaczniki.isEmpty());
}

TEST_F(TFormSzkicownikTest, ZnacznikTekstowy)
{
    Podklad(Obraz(1000, 500), {800, 600});
    okno->RadioTekst->setChecked(true);
    for (const QString& wpisany : {QStringLiteral("Blizna"), QString()}) {
        // Registered before the click, because PaintBox1MouseDown does not return until the dialog
        // it opens is closed.
        wspolne::PoOtwarciuModalnego([wpisany](QWidget* d) {
            auto* t = qobject_cast<TFormTekst*>(d);
            ASSERT_TRUE(t);
            EXPECT_EQ(t->windowTitle(), QStringLiteral("Znacznik tekstowy"));
            t->AdvEdit1->setText(wpisany);
            t->ButtonTak->click();
        });
        okno->PaintBox1MouseDown({400, 200});
    }
    // Cancelled.
    wspolne::PoOtwarciuModalnego([](QWidget* d) { qobject_cast<TFormTekst*>(d)->ButtonNie->click(); });
    okno->PaintBox1MouseDown({100, 100});
    ASSERT_EQ(okno->Znaczniki.size(), 1);
    EXPECT_EQ(okno->Znaczniki[0].Tekst, QStringLiteral("Blizna"));
    // A text marker carries its text and size 0, where a point carries 8. Its colour comes from
    // SzkicuKolorTekst, and 0 there is black.
    EXPECT_EQ(okno->Znaczniki[0].Rozmiar, 0);
    EXPECT_EQ(okno->Znaczniki[0].Kolor, QColor(Qt::black));
    ASSERT_EQ(okno->ListBox1->count(), 1);
    EXPECT_EQ(okno->ListBox1->item(0)->text(), QStringLiteral("Blizna"));
}

// The same markers clicked in a large and a small window print the same picture: each point a disc of
// radius 4 centred on its own picture pixel.
TEST_F(TFormSzkicownikTest, WydrukZnacznikiWPikselachObrazu)
{
    const QString podklad = Obraz(1000, 500);
    okno->NazwiskoPacjenta = QStringLiteral("Kowalska Anna");
    const QList<QPoint> piksele{{500, 250}, {100, 50}, {900, 400}};
    QList<QImage> wydruki;
    // The scales are 0.8 and 0.4 with no horizontal offset, so (500, 250) is clicked at (400,
    // 200), then at (200, 100), and must come back as the same picture pixel.
    for (QSize pole : {QSize(800, 600), QSize(400, 300)}) {
        okno->Button3Click();
        Podklad(podklad, pole);
        for (QPoint px : piksele)
            okno->PaintBox1MouseDown(QPoint(int(px.x() * okno->SkalaPodkladu + 0.5), int(px.y() * okno->SkalaPodkladu + 0.5)));
        ASSERT_EQ(Punkty(), piksele) << pole.width();
        okno->ListBox1->setCurrentRow(0);  // chosen on screen, yet printed in its own colour
        okno->Button4Click();
        const QString plik = folder.filePath(QStringLiteral("zdjecie_szkicownik.jpg"));
        EXPECT_EQ(wspolne::UruchomProgram(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %wx%h"), plik}),
                  QByteArray("JPEG 1000x500"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(plik).constData(), &st), 0);
        // The low nine permission bits: the owner may read and write, the group and others get
        // nothing, since the picture belongs to a patient.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        wydruki << QImage(plik);
    }
    for (const QImage& w : wydruki) {
        for (QPoint px : piksele) {
            const QColor srodek = w.pixelColor(px);
            // JPEG is lossy, so colours are held to bounds instead of being compared exactly.
            EXPECT_LT(srodek.red(), 40) << px.x();
            EXPECT_GT(srodek.blue(), 200) << px.x();
            // Symmetric about its point: three pixels out is still the disc on every side, eight is not.
            for (QPoint d : {QPoint(-3, 0), QPoint(3, 0), QPoint(0, -3), QPoint(0, 3)})
                EXPECT_GT(w.pixelColor(px + d).blue() - w.pixelColor(px + d).red(), 100) << px.x() << d.x() << d.y();
            for (QPoint d : {QPoint(-8, 0), QPoint(8, 0), QPoint(0, -8), QPoint(0, 8)})
                EXPECT_LT(std::abs(w.pixelColor(px + d).blue() - w.pixelColor(px + d).red()), 30) << px.x() << d.x();
        }
    }
    ASSERT_EQ(wydruki.size(), 2);
    int rozne = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 1000; ++x)
            rozne += std::abs(qGray(wydruki[0].pixel(x, y)) - qGray(wydruki[1].pixel(x, y))) > 24;
    EXPECT_EQ(rozne, 0);
}

// What the printout is handed, and that document through the print engine to a PDF read by pdftotext.
TEST_F(TFormSzkicownikTest, WydrukPrzezFormeDokumentuDoPdf)
{
    okno->NazwiskoPacjenta = QStringLiteral("Kowalska Anna");
    okno->MemoTrescSzablonu->setPlainText(QStringLiteral("Zalecenia po zabiegu"));
    Podklad(Obraz(600, 300), {800, 600});
    okno->PaintBox1MouseDown({100, 100});
    // Drops the calls recorded so far, so the list below holds just what Button4Click caused.
    uslugi.wywolania.clear();
    okno->Button4Click();
    const QString plik = folder.filePath(QStringLiteral("zdjecie_szkicownik.jpg"));
    // The prefix matches both PrzygotujSzkic and PodgladWydruku, so the comparison also fixes
    // their order: the inputs are handed over before the preview opens.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormCreateWydruk::P")),
              (QStringList{QStringLiteral("TFormCreateWydruk::PrzygotujSzkic(") + plik +
                               QStringLiteral(",Kowalska Anna,Zalecenia po zabiegu)"),
                           QStringLiteral("TFormCreateWydruk::PodgladWydruku(false,,-1,true,false)")}));

    mir::druk::ZarejestrujCzcionki();
    ::TFormCreateWydruk forma;
    // The service above merely recorded its arguments; here the real print form gets the same
    // three.
    forma.PrzygotujSzkic(plik, okno->NazwiskoPacjenta, okno->MemoTrescSzablonu->toPlainText());
    const QString pdf = folder.filePath(QStringLiteral("szkic.pdf"));
    ASSERT_EQ(ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(forma), pdf, false, &komunikaty), pdf);
    const QString tekst = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Nazwisko i imię:"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Kowalska Anna")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zalecenia po zabiegu")));
    const QByteArray obrazy = wspolne::UruchomProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // 600 is the sketch's width in pixels, looked up in the list of images embedded in the PDF.
    EXPECT_TRUE(obrazy.contains("600")) << obrazy.constData();
}

TEST_F(TFormSzkicownikTest, SzablonZapamietanyWPliku)
{
    const QString tresc = QStringLiteral("Zalecenia:\nchłodzić miejsce zabiegu\n\nkontrola za 7 dni");
    okno->MemoTrescSzablonu->setPlainText(tresc);
    okno.reset();  // the program ends
    const QString plik = folder.filePath(QStringLiteral("FormSzkicownik_MemoTrescSzablonu.txt"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(plik).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    okno = std::make_unique<TFormSzkicownik>();
    // FormActivate has not been called on this window, so the text was loaded by the constructor.
    EXPECT_EQ(okno->MemoTrescSzablonu->toPlainText(), tresc);
}

TEST_F(TFormSzkicownikTest, NowyPodkladUsuwaZnacznikiIZostajeWUstawieniach)
{
    Podklad(Obraz(1000, 500), {800, 600});
    okno->PaintBox1MouseDown({400, 200});
    const QString nowy = Obraz(300, 300);
    okno->WyborPliku = [nowy] { return nowy; };
    okno->Button1Click();
    EXPECT_EQ(okno->PlikPodkladu, nowy);
    EXPECT_EQ(Ust.PlikSzkicu, nowy);
    // Markers are positions in the old picture's pixels and would mean nothing on another one.
    EXPECT_TRUE(okno->Znaczniki.isEmpty());
    EXPECT_EQ(okno->RozmiarObrazu, QSize(300, 300));
    okno->WyborPliku = [] { return QString(); };  // cancelled
    okno->Button1Click();
    EXPECT_EQ(okno->PlikPodkladu, nowy);
}

TEST_F(TFormSzkicownikTest, KoloryPanelowWUstawieniach)
{
    okno->WyborKoloru = [](QColor& c) {
        c = QColor(10, 20, 30);
        return true;
    };
    okno->PanelKolorTekstClick(okno->PanelKolorTekst);
    // 10 + 5120 + 1966080 = 1971210, red in the lowest byte again.
    EXPECT_EQ(Ust.SzkicuKolorTekst, 10 + (20 << 8) + (30 << 16));
    EXPECT_EQ(Ust.SzkicuKolorPunkt, 16711680);
    // The callback changes the colour and still returns false, which shows that the return value
    // decides, not the colour left behind.
    okno->WyborKoloru = [](QColor& c) {
        c = QColor(Qt::red);
        return false;  // cancelled
    };
    okno->PanelKolorTekstClick(okno->PanelkolorPunkt);
    EXPECT_EQ(Ust.SzkicuKolorPunkt, 16711680);
}

}  // namespace
