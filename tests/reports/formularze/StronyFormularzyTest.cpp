// The page procedure over synthetic templates (white A4 pages at 300 dpi with a faint grid and a dark
// mark of their own): the page files as identify and jpeginfo see them, their modes and lifetimes, blank
// pages for missing templates, and the PDF of the output routine as pdfinfo and pdfimages read it.
#include "reports/RaportyTestPomoc.h"

#include "print/MalowanieStron.h"
#include "reports/FormularzeUrzedowe.h"
#include "reports/RaportyBadan.h"

#include "common/FakeUslugi.h"
#include "common/PodgladDoPdf.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <functional>

namespace formularze_test {
namespace {

// A page is 2481 by 3508 pixels, A4 at 300 dpi, the same size that identify must report for the
// written pages below.
constexpr int W = mir::raporty::SzerokoscStronyFormularza;
constexpr int H = mir::raporty::WysokoscStronyFormularza;

/// Where page n's mark stands on its template: a dark block on the bottom band, each page's further right.
QRect Znak(int n)
{
    // Page 1 gives x 150 to 349 and page 5 gives x 1750 to 1949, so neighbouring blocks stay 200
    // pixels apart. A mark found at one block's centre therefore names exactly one template.
    return QRect(150 + 400 * (n - 1), 3300, 200, 120);
}

// The names double as data: the number between the last underscore and the dot is the page number
// FolderWzorow uses to place the mark, so a new name must end the same way.
const QStringList& Wzory()
{
    static const QStringList w = [] {
        QStringList l;
        for (int n = 1; n <= 5; ++n)
            l << mir::NazwaStronyZleceniaWyrobow(n);
        l << QStringLiteral("N_9_2_4_1.jpeg") << QStringLiteral("N_9_2_4_2.jpeg") << QStringLiteral("N-14_1.jpeg")
          << QStringLiteral("N-14_2.jpeg") << QStringLiteral("zl_1.jpeg")
          << QStringLiteral("zl_2.jpeg");
        return l;
    }();
    return w;
}

/// The templates, made once for the program.
QString FolderWzorow()
{
    // Being static, the directory outlives the single tests and is removed when the program ends.
    // Tests work on copies of its files, made in SetUp.
    static QTemporaryDir folder;
    // The initialiser runs once, on the first call. A failed save is remembered as false, and
    // every later call then returns an empty path, which SetUp turns into a failure.
    static const bool gotowe = [] {
        QImage i(W, H, QImage::Format_RGB32);
        for (const QString& nazwa : Wzory()) {
            // For "N_9_2_4_2.jpeg" the last underscore section is "2.jpeg" and the part before its
            // dot is 2, so the file gets the mark of page 2.
            const int n = nazwa.section(QLatin1Char('_'), -1).section(QLatin1Char('.'), 0, 0).toInt();
            // One image serves all the templates, so it has to be wiped here or the previous
            // page's mark would remain beside the new one.
            i.fill(Qt::white);
            QPainter p(&i);
            // Grey 225 lies far above the limit of 100 used by Ciemny and Ciemnych, so grid lines
            // crossing a measured box don't count as data.
            p.setPen(QColor(225, 225, 225));
            for (int x = 0; x < W; x += 100)
                p.drawLine(x, 0, x, H);
            for (int y = 0; y < H; y += 100)
                p.drawLine(0, y, W, y);
            p.fillRect(Znak(n), Qt::black);
            // The painter must let go of the image before it is saved, and before the next round
            // fills it again.
            p.end();
            if (!i.save(folder.filePath(nazwa), "JPEG"))
                return false;
        }
        return true;
    }();
    return gotowe ? folder.path() : QString();
}

// The limit of 100 separates black marks and text from the grid and the white paper. The point
// must lie within the image.
bool Ciemny(const QImage& i, const QPoint& p)
{
    return qGray(i.pixel(p)) < 100;
}

/// How many dark pixels the rectangle holds.
int Ciemnych(const QImage& i, const QRect& r)
{
    int n = 0;
    // QRect's bottom and right are the last pixels inside it, hence the inclusive comparisons; a
    // 200 by 60 box visits 12000 pixels.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(i.pixel(x, y)) < 100;
    return n;
}

// Only the first name varies between calls. Two pages built from this snapshot can therefore
// differ only by that name, which the overwrite test relies on.
uslugi::MigawkaFormularza Zlecenie(const QString& imie)
{
    uslugi::MigawkaFormularza m;
    m.Teksty[QStringLiteral("AdvEditPacjentPacjentImie")] = imie;
    m.Teksty[QStringLiteral("AdvEditPacjentPacjentNazwisko")] = QStringLiteral("Żółkiewska");
    m.Teksty[QStringLiteral("AdvEditPacjentPacjentPesel")] = QStringLiteral("75113012345");
    m.Teksty[QStringLiteral("AdvEditGrupaiLiczba")] = QStringLiteral("P.114");
    m.Teksty[QStringLiteral("DateTimePickerData")] = QStringLiteral("01-02-2026");
    m.Zaznaczenia[QStringLiteral("KontynuacjaZlecenia")] = true;
    return m;
}

// Gives each test its own template folder, a recorder for messages and a preview that writes to a
// PDF file. Tests then prepare a form through `forma` and inspect the page files it leaves.
class StronyFormularzy : public raporty_test::FormaRaportu {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use `forma` and the program
        // folder.
        FormaRaportu::SetUp();
        ASSERT_FALSE(FolderWzorow().isEmpty());
        forma->Komunikaty = &komunikaty;
        klasyfikacja = mir::DolaczDoFolderu(FolderProgramu(), QStringLiteral("klasyfikacja"));
        ASSERT_TRUE(QDir().mkpath(klasyfikacja));
        // Copies, not the shared originals, go into the program's folder, so a test may delete or
        // overwrite a template without spoiling the next one.
        for (const QString& n : Wzory())
            ASSERT_TRUE(QFile::copy(QDir(FolderWzorow()).filePath(n), QDir(klasyfikacja).filePath(n)));
        podglad.plik = dane.filePath(QStringLiteral("formularz.pdf"));
        // The form gets a pointer to the fixture's own member, so the fixture keeps ownership and
        // can read how often the preview was shown.
        forma->ZrodloPodgladu = [this]() -> mir::druk::OknoPodgladu* { return &podglad; };
    }
    // Each page has two files under one prefix and number, told apart by `rysowana`. Checks on
    // existence or removal have to ask for both.
    static QString Strona(const QString& prefiks, int n, bool rysowana = false)
    {
        return mir::druk::PlikStronyFormularza(prefiks, n, rysowana);
    }
    static QImage Obraz(const QString& prefiks, int n) { return QImage(Strona(prefiks, n)); }
    QString klasyfikacja;
    wspolne::ZapisKomunikatow komunikaty;
    wspolne::PodgladDoPdf podglad;
};

TEST_F(StronyFormularzy, ZlecenieCalePlikiStronIWzory)
{
    forma->UstawTrybZleceniaWyrobow(true);
    mir::raporty::PrzygotujZlecenieWyrobyMedyczne(*forma, Zlecenie(QStringLiteral("Łucja")));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Zlecenie Na Zaopatrzenie W Wyroby Medyczne"));
    // One paragraph in the document stands for each of the five form pages.
    EXPECT_EQ(pomoc::Akapity(forma->RichViewEdit1).size(), 5u);
    // jpeginfo is optional: without it the integrity check is skipped, while the format and size
    // check by identify still runs.
    const bool jpeginfo = !QStandardPaths::findExecutable(QStringLiteral("jpeginfo")).isEmpty();
    for (int n = 1; n <= 5; ++n)
        for (const bool rysowana : {true, false}) {
            const QString plik = Strona(QStringLiteral("zlecenie"), n, rysowana);
            ASSERT_TRUE(QFileInfo::exists(plik)) << plik.toStdString();
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(plik).constData(), &st), 0);
            // Mode 0600 lets the owner alone read and write the file; these pages carry a
            // patient's data.
            EXPECT_EQ(st.st_mode & 0777, 0600u) << plik.toStdString();
            const wspolne::WynikProgramu id = wspolne::Uruchom(
                QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h"), plik});
            EXPECT_EQ(QString::fromUtf8(id.wyjscie).trimmed(), QStringLiteral("JPEG 2481 3508")) << plik.toStdString();
            if (jpeginfo) {
                const wspolne::WynikProgramu j = wspolne::Uruchom(QStringLiteral("jpeginfo"), {QStringLiteral("-c"), plik});
                EXPECT_TRUE(j.zakonczony && j.kod == 0 && j.wyjscie.trimmed().endsWith(" OK"))
                    << j.wyjscie.toStdString();
            }
        }
    // Each page shows its own template's mark and no other's.
    for (int n = 1; n <= 5; ++n) {
        const QImage i = Obraz(QStringLiteral("zlecenie"), n);
        // Checking all five positions on each page, 25 in total, catches swapped templates as well
        // as a mark left over from another page.
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(Ciemny(i, Znak(k).center()), k == n) << n << " " << k;
    }
    // The data stands in its boxes: the name from (295, 1445), the continuation mark in its cell at 1670.
    const QImage s1 = Obraz(QStringLiteral("zlecenie"), 1);
    EXPECT_GT(Ciemnych(s1, QRect(295, 1445, 200, 60)), 200);
    EXPECT_GT(Ciemnych(s1, QRect(1670, 722, 44, 44)), 50);
    // The cell at x 1158 in the same row must stay empty, so a ticked continuation does not mark
    // both cells.
    EXPECT_EQ(Ciemnych(s1, QRect(1158, 722, 44, 44)), 0);
    EXPECT_GT(Ciemnych(Obraz(QStringLiteral("zlecenie"), 2), QRect(427, 652, 200, 45)), 100);
}

TEST_F(StronyFormularzy, DrugiRazZastepujeSwojeIZostawiaInnych)
{
    forma->UstawTrybNiepelnosprawnosci(true);
    uslugi::MigawkaFormularza zl;
    zl.Teksty[QStringLiteral("MemoNumer1")] = QStringLiteral("rozpoznanie");
    mir::raporty::PrzygotujZaswiadczenieNiepelnosprawnosc(*forma, zl);
    // The bytes are kept before the other form is built, so the later comparison shows that the
    // file was not rewritten at all, not merely that it still exists.
    QByteArray zl1;
    {
        QFile f(Strona(QStringLiteral("zl"), 1));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        zl1 = f.readAll();
    }
    mir::raporty::PrzygotujZlecenieWyrobyMedyczne(*forma, Zlecenie(QStringLiteral("Anna")));
    // QImage loads the page into memory here, so the next preparation can replace the file without
    // changing this picture.
    const QImage pierwsze = Obraz(QStringLiteral("zlecenie"), 1);
    mir::raporty::PrzygotujZlecenieWyrobyMedyczne(*forma, Zlecenie(QStringLiteral("WWWWWWWWWWWWWWWWWW")));
    const QImage drugie = Obraz(QStringLiteral("zlecenie"), 1);
    // The name starts at x 295. "Anna" ends before x 700, while the row of wide letters runs past
    // it, so ink in this strip can only come from the second run.
    EXPECT_EQ(Ciemnych(pierwsze, QRect(700, 1445, 300, 60)), 0);
    EXPECT_GT(Ciemnych(drugie, QRect(700, 1445, 300, 60)), 500);
    QFile f(Strona(QStringLiteral("zl"), 1));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), zl1);
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Zlecenie Na Zaopatrzenie W Wyroby Medyczne"));
    // Switching a mode off removes that form's files alone.
    forma->UstawTrybZleceniaWyrobow(false);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FALSE(QFileInfo::exists(Strona(QStringLiteral("zlecenie"), n)));
        EXPECT_FALSE(QFileInfo::exists(Strona(QStringLiteral("zlecenie"), n, true)));
    }
    EXPECT_TRUE(QFileInfo::exists(Strona(QStringLiteral("zl"), 2, true)));
    forma->UstawTrybNiepelnosprawnosci(false);
    EXPECT_FALSE(QFileInfo::exists(Strona(QStringLiteral("zl"), 1)));
    EXPECT_FALSE(QFileInfo::exists(Strona(QStringLiteral("zl"), 2, true)));
}

TEST_F(StronyFormularzy, BrakujacyWzorDajeCzystaStroneZDanymi)
{
    const QString druga = mir::NazwaStronyZleceniaWyrobow(2);
    ASSERT_TRUE(QFile::remove(QDir(klasyfikacja).filePath(druga)));
    // A template of other proportions counts as missing: the boxes would miss their fields on it.
    QImage kwadrat(1000, 1000, QImage::Format_RGB32);
    // The square is black so that using it by mistake would show at once: its ratio is 1, against
    // about 0.71 for an A4 page.
    kwadrat.fill(Qt::black);
    ASSERT_TRUE(kwadrat.save(QDir(klasyfikacja).filePath(mir::NazwaStronyZleceniaWyrobow(4)), "JPEG"));
    EXPECT_FALSE(mir::WzorStronyA4(QDir(klasyfikacja).filePath(mir::NazwaStronyZleceniaWyrobow(4))));
    EXPECT_TRUE(mir::WzorStronyA4(QDir(klasyfikacja).filePath(mir::NazwaStronyZleceniaWyrobow(3))));
    mir::raporty::PrzygotujZlecenieWyrobyMedyczne(*forma, Zlecenie(QStringLiteral("Łucja")));
    // Both unusable templates, the deleted page 2 and the square page 4, are reported in a single
    // message.
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    EXPECT_EQ(komunikaty.pokazane[0],
              QStringLiteral("Nie znaleziono wzoru strony formularza: zlecenie_wyroby_med_072023_2.jpeg, "
                             "zlecenie_wyroby_med_072023_4.jpeg\n\nDane zostaną wydrukowane na czystej kartce. "
                             "Wzory stron umieść w folderze: ")
                  + klasyfikacja);
    const QImage s2 = Obraz(QStringLiteral("zlecenie"), 2);
    // Neither page 1's mark nor page 2's own may appear, so the blank page borrows no neighbour's
    // template.
    EXPECT_FALSE(Ciemny(s2, Znak(1).center()));
    EXPECT_FALSE(Ciemny(s2, Znak(2).center()));
    EXPECT_GT(Ciemnych(s2, QRect(427, 652, 200, 45)), 100);
    // Cutting H / 2 off the bottom leaves the upper 1754 rows, where the black square would have
    // shown.
    EXPECT_EQ(Ciemnych(Obraz(QStringLiteral("zlecenie"), 4), QRect(0, 0, W, H).adjusted(0, 0, 0, -H / 2)), 0);
    EXPECT_TRUE(Ciemny(Obraz(QStringLiteral("zlecenie"), 3), Znak(3).center()));

    // With no template at all: five white pages, the data on the first two.
    komunikaty.pokazane.clear();
    // The earlier message was cleared above, so the count of one below belongs to this second
    // preparation alone.
    ASSERT_TRUE(QDir(klasyfikacja).removeRecursively());
    mir::raporty::PrzygotujZlecenieWyrobyMedyczne(*forma, Zlecenie(QStringLiteral("Łucja")));
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(komunikaty.pokazane[0].contains(mir::NazwaStronyZleceniaWyrobow(n)));
    for (int n = 1; n <= 5; ++n) {
        const QImage i = Obraz(QStringLiteral("zlecenie"), n);
        ASSERT_EQ(i.size(), QSize(W, H));
        // Rows 3200 to 3507 cover the band where the templates carry their marks, at 3300 to 3419.
        EXPECT_EQ(Ciemnych(i, QRect(0, 3200, W, 308)), 0) << n;
        if (n >= 3)
            EXPECT_EQ(Ciemnych(i, i.rect()), 0) << n;
    }
    EXPECT_GT(Ciemnych(Obraz(QStringLiteral("zlecenie"), 1), QRect(295, 1445, 200, 60)), 200);
}

/// The pages pdfinfo counts, their size, and the pictures pdfimages lists on each.
void SprawdzPdf(const QString& pdf, int stron)
{
    const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {pdf}));
    // The newline in the pattern ends the number, so an expected 5 does not match a count such as
    // 50.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(stron)))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595\\.\\d+ x 841\\.\\d+ pts \\(A4\\)"))))
        << info.toStdString();
    const QString lista = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}));
    QMap<int, int> naStronie;
    // The first two lines of pdfimages -list are the column titles and a rule. In the rest, column
    // 0 is the page and column 2 the type, so masks are not counted as pictures.
    for (const QString& l : lista.split(QLatin1Char('\n')).mid(2)) {
        const QStringList c = l.simplified().split(QLatin1Char(' '));
        if (c.size() > 2 && c[2] == QLatin1String("image"))
            ++naStronie[c[0].toInt()];
    }
    for (int s = 1; s <= stron; ++s)
        EXPECT_EQ(naStronie.value(s), 1) << s << "\n" << lista.toStdString();
    // The loop checks the expected pages; this also rules out pictures on any further page.
    EXPECT_EQ(naStronie.size(), stron) << lista.toStdString();
}

TEST_F(StronyFormularzy, PdfJednaStronaNaStroneFormularza)
{
    forma->UstawTrybZleceniaWyrobow(true);
    mir::raporty::PrzygotujZlecenieWyrobyMedyczne(*forma, Zlecenie(QStringLiteral("Łucja")));
    ASSERT_EQ(forma->PodgladWydruku(false, QString(), -1, true, false), 0);
    ASSERT_EQ(podglad.pokazan, 1);
    SprawdzPdf(podglad.plik, 5);
    forma->UstawTrybZleceniaWyrobow(false);

    // The second argument picks the certificate: false gives N-14 and true gives OL-9, as the
    // titles checked in these tests show.
    forma->UstawTrybOL9N14(true, false);
    uslugi::MigawkaFormularza n14;
    n14.Teksty[QStringLiteral("AdvEditPESEL")] = QStringLiteral("75113012345");
    mir::raporty::PrzygotujZaswiadczenieOL9N14(*forma, n14, false);
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Zaświadczenie o stanie zdrowia N-14"));
    EXPECT_TRUE(QFileInfo::exists(Strona(QStringLiteral("n14"), 2)));
    EXPECT_FALSE(QFileInfo::exists(Strona(QStringLiteral("n9"), 1)));
    ASSERT_EQ(forma->PodgladWydruku(false, QString(), -1, true, false), 0);
    // The second preview goes to the same file, so finding two pages instead of five also proves
    // that the first PDF was replaced.
    SprawdzPdf(podglad.plik, 2);
    forma->UstawTrybOL9N14(false, false);
    EXPECT_FALSE(QFileInfo::exists(Strona(QStringLiteral("n14"), 2)));
}

// The document form's own members build from the program's dialogs once the reports are registered, and
// the registration's end takes the page files with it.
TEST_F(StronyFormularzy, CzlonkiFormyPoRejestracji)
{
    FakeUslugi uslugi;
    uslugi.formularze.Formularz(QStringLiteral("TFormZaopatrzenieMed")).migawka = Zlecenie(QStringLiteral("Łucja"));
    uslugi.formularze.Formularz(QStringLiteral("TFormZaswiadczenieNiepenosprawnosc"))
        .migawka.Teksty[QStringLiteral("CBWgladDokRok")] = QStringLiteral("2019");
    // This one dialog supplies the PESEL for both OL-9 and N-14.
    uslugi.formularze.formMedycynaPracy.migawka.Teksty[QStringLiteral("AdvEditPESEL")] = QStringLiteral("75113012345");
    // The form's own Przygotuj members work only between this call and WyrejestrujRaporty;
    // afterwards they throw, as the end of the test checks.
    mir::raporty::ZarejestrujRaporty();
    forma->UstawTrybZleceniaWyrobow(true);
    forma->PrzygotujZlecenieWyrobyMedyczne();
    EXPECT_GT(Ciemnych(Obraz(QStringLiteral("zlecenie"), 1), QRect(295, 1445, 200, 60)), 200);
    forma->UstawTrybOL9N14(true, true);
    forma->PrzygotujZaswiadczenieOL9N14();
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Zaświadczenie o stanie zdrowia OL-9"));
    // The comb has eleven cells of 74 pixels, one per PESEL digit, so the measured strip is 814
    // pixels wide. N-14 uses cells of 107 pixels, 1177 in all.
    EXPECT_GT(Ciemnych(Obraz(QStringLiteral("n9"), 1), QRect(997, 1408, 74 * 11, 72)), 500);
    EXPECT_FALSE(QFileInfo::exists(Strona(QStringLiteral("n14"), 1)));
    // The other direction: the N-14 mode builds N-14, its PESEL in its own comb, and no OL-9 page.
    forma->UstawTrybOL9N14(false, false);
    forma->UstawTrybOL9N14(true, false);
    forma->PrzygotujZaswiadczenieOL9N14();
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Zaświadczenie o stanie zdrowia N-14"));
    EXPECT_GT(Ciemnych(Obraz(QStringLiteral("n14"), 1), QRect(486, 686, 107 * 11, 89)), 500);
    EXPECT_FALSE(QFileInfo::exists(Strona(QStringLiteral("n9"), 1)));
    forma->UstawTrybNiepelnosprawnosci(true);
    forma->PrzygotujZaswiadczenieNiepelnosprawnosc();
    EXPECT_GT(Ciemnych(Obraz(QStringLiteral("zl"), 2), QRect(1408, 1273, 150, 50)), 100);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();

    // Modes are still switched on here, so the page files must go through the unregistering
    // itself.
    mir::raporty::WyrejestrujRaporty();
    for (const auto& [prefiks, stron] :
         {std::pair{"zlecenie", 5}, std::pair{"n9", 2}, std::pair{"n14", 2}, std::pair{"zl", 2}})
        for (int n = 1; n <= stron; ++n) {
            EXPECT_FALSE(QFileInfo::exists(Strona(QString::fromLatin1(prefiks), n))) << prefiks << n;
            EXPECT_FALSE(QFileInfo::exists(Strona(QString::fromLatin1(prefiks), n, true))) << prefiks << n;
        }
    // With the reports unregistered the member has no function behind it, and the call throws
    // std::bad_function_call without showing a message.
    EXPECT_THROW(forma->PrzygotujZlecenieWyrobyMedyczne(), std::bad_function_call);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

}  // namespace
}  // namespace formularze_test
