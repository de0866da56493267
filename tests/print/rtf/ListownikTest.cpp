// The letterhead and the sketch printouts, their word-processor copy and the letter's free file name.
#include "data/util/OtworzZapisanyPlik.h"
#include "print/EksportPDF.h"
#include "print/MalowanieStron.h"
#include "print/PisarzRTF.h"
#include "print/PlikListu.h"
#include "print/TFormCreateWydruk.h"

#include "common/DokumentTestPomoc.h"
#include "common/PlikiTestu.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTextTable>
#include <gtest/gtest.h>

#include <sys/stat.h>

using pomoc::Akapit;
using wspolne::Czytaj;

namespace {

const QString kNazwisko = QStringLiteral("Kowalska Anna");
const QString kPesel = QStringLiteral("85010112345");
const QString kAdres = QStringLiteral("90-001 Łódź, Piotrkowska 1");

// The station, the messages and the desktop are set up here so that each test can prepare a letter
// or a sketch on forma and read back what came of it. Messages end up in komunikaty and addresses
// meant for the desktop in otwarte, so no real window or program is needed. The desktop opener is
// set through a free function and not on the form, so it outlives a single test unless TearDown
// takes it back.
class ListownikTest : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        // The base goes first, since the lines below already use forma.
        pomoc::FormaNaFolderach::SetUp();
        MirStanowisko st;
        st.IDST = 7;
        st.msc = QStringLiteral("Łódź");
        // The CR LF splits the header into two lines, and the PDF test expects them as two
        // separate lines at the top of each page.
        st.naglowek = QStringLiteral("Gabinet Lekarski\r\nul. Lipowa 1");
        ListaWszystkichStanowisk.Dodaj(st);
        // The number must match the IDST added just above; the "Łódź" expected in the date line
        // comes from that entry.
        forma->UstawStanowisko(7);
        // The form keeps a pointer to a member of the fixture, so komunikaty has to live as long
        // as the form may report anything.
        forma->Komunikaty = &komunikaty;
        // Returning true plays a desktop that accepted the address. ZapiszRtfIOtworz later puts in
        // an opener that returns false.
        mir::UstawOtwieraczPulpitu([this](const QUrl& u) {
            otwarte << u;
            return true;
        });
    }
    void TearDown() override
    {
        // The opener set in SetUp captured this, so it is taken out before the fixture is gone; a
        // later call would otherwise write into a dead otwarte.
        mir::UstawOtwieraczPulpitu(nullptr);
        pomoc::FormaNaFolderach::TearDown();
    }
    // Day and month keep their leading zeros, so 5 March 2026 gives "05-03-2026". The tests put it
    // between the place and " r.".
    QString Data() const { return QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")); }
    // Saves a one-colour JPEG in the test's data folder and returns its path. The name holds the
    // width alone, so 1000 x 500 becomes szkic_1000.jpg and a second picture of the same width
    // would replace it. A failed save marks the test as failed but still returns the path.
    QString Obraz(int w, int h)
    {
        QImage o(w, h, QImage::Format_RGB32);
        o.fill(QColor(30, 120, 60));
        const QString plik = dane.filePath(QStringLiteral("szkic_%1.jpg").arg(w));
        EXPECT_TRUE(o.save(plik, "JPEG"));
        return plik;
    }
    /// The text styles of a paragraph's pieces.
    static QList<int> StyleTekstu(const QTextBlock& b)
    {
        QList<int> style;
        // Qt keeps neighbouring text of one format in a single fragment, so the list has one entry
        // for each change of format, not for each word. A fragment without the property gives 0.
        for (auto it = b.begin(); !it.atEnd(); ++it)
            style << it.fragment().charFormat().intProperty(mir::druk::NumerStyluTekstu);
        return style;
    }

    wspolne::ZapisKomunikatow komunikaty;
    QList<QUrl> otwarte;
};

TEST_F(ListownikTest, ListZNaglowkiemMiejscemDataIDanymiPacjenta)
{
    // Old text and the prescription mode are put in first, to show that preparing a letter clears
    // both. The comparison of the whole paragraph list below would fail if the old text stayed.
    forma->RichViewEdit1.setPlainText(QStringLiteral("poprzedni dokument"));
    forma->TrybRecepty = true;
    forma->PrzygotujListownik(kNazwisko, kPesel, kAdres);
    EXPECT_FALSE(forma->TrybRecepty);
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Dokument"));
    // The number beside each text is its paragraph style. The RTF fixtures use the same numbers: 3
    // for text on the right, 1 for centred and 2 for text on the left. The empty paragraphs count
    // too, so a change in spacing also breaks this comparison.
    EXPECT_EQ(pomoc::Akapity(forma->RichViewEdit1),
              (std::vector<Akapit>{{QStringLiteral("Łódź, ") + Data() + QStringLiteral(" r."), 3},
                                   {QString(), 1}, {QString(), 1}, {QString(), 1},
                                   {QStringLiteral("Dane pacjenta"), 2},
                                   {QStringLiteral("Nazwisko i imię:   ") + kNazwisko, 2},
                                   {QStringLiteral("PESEL:   ") + kPesel, 2},
                                   {QStringLiteral("Adres:   ") + kAdres, 2},
                                   {QString(), 2}}));
    // Labels bold, values plain, each pair one paragraph.
    QTextBlock b = forma->RichViewEdit1.begin();
    // The paragraph is looked up by its text, not by its position, so lines added above it do not
    // matter here. Running off the end leaves an invalid block, which the assertion below catches.
    while (b.isValid() && !b.text().startsWith(QStringLiteral("PESEL")))
        b = b.next();
    ASSERT_TRUE(b.isValid());
    // Two entries mean two fragments in one block: the label in style 11, then the number in style
    // 10.
    EXPECT_EQ(StyleTekstu(b), (QList<int>{11, 10}));
    // The page header is the separate header document, not part of the body.
    EXPECT_TRUE(forma->RichViewEditHeader.toPlainText().contains(QStringLiteral("Gabinet Lekarski")));
    EXPECT_FALSE(forma->RichViewEdit1.toPlainText().contains(QStringLiteral("Gabinet Lekarski")));
}

TEST_F(ListownikTest, SzkicObrazDoSzesciuSetPikseliIOpisNaNowejStronie)
{
    // Three cases: a picture wider than the limit with a description, a narrower one without, and
    // no picture at all. The first shrinks from 1000 to 600, the second keeps its 400, as small
    // pictures are not enlarged.
    const struct {
        int szerokosc;  // 0: no picture file
        QString opis;
        double drukowana;
    } przypadki[] = {
        {1000, QStringLiteral("Opis szkicu\r\ndruga linia"), 600},
        {400, QString(), 400},
        {0, QString(), 0},
    };
    for (const auto& p : przypadki) {
        // The height is half the width, so the printed height must be half the printed width as
        // well: 1000 x 500 gives 600 x 300. For width 0 the path names a file that was never made.
        const QString plik = p.szerokosc ? Obraz(p.szerokosc, p.szerokosc / 2) : dane.filePath(QStringLiteral("brak.jpg"));
        // The same form serves all the cases, so each call must replace the whole body. If it did
        // not, the second case would still hold the description from the first.
        forma->PrzygotujSzkic(plik, kNazwisko, p.opis);
        EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Szkic"));
        // The helper shows a table as the text "[tabela]" with style -1. The table is expected
        // even when the picture file is missing.
        std::vector<Akapit> oczekiwane{{QStringLiteral("Łódź, ") + Data() + QStringLiteral(" r."), 3},
                                       {QStringLiteral("Nazwisko i imię:   ") + kNazwisko, 2},
                                       {QStringLiteral("[tabela]"), -1}};
        // The CR LF in the description gives two paragraphs, and an empty description adds none,
        // not even a blank one.
        if (!p.opis.isEmpty()) {
            oczekiwane.push_back({QStringLiteral("Opis szkicu"), 2});
            oczekiwane.push_back({QStringLiteral("druga linia"), 2});
        }
        EXPECT_EQ(pomoc::Akapity(forma->RichViewEdit1), oczekiwane) << p.szerokosc;
        const auto tabele = pomoc::Tabele(forma->RichViewEdit1);
        // Stops the test here when the count is wrong, because tabele[0] is read next.
        ASSERT_EQ(tabele.size(), 1u);
        const auto obrazy = pomoc::Obrazy(forma->RichViewEdit1, tabele[0]);
        if (p.szerokosc == 0) {
            EXPECT_TRUE(obrazy.empty());
        } else {
            ASSERT_EQ(obrazy.size(), 1u);
            EXPECT_DOUBLE_EQ(obrazy[0].width(), p.drukowana);
            EXPECT_DOUBLE_EQ(obrazy[0].height(), p.drukowana / 2);
            EXPECT_EQ(pomoc::AkapityKomorki(tabele[0], 0, 0).at(0).styl, 1) << "the picture centred";
        }
        // Only the description starts a new page.
        bool zlam = false;
        // The walk goes through all the blocks of the document, those in table cells included. The
        // policy is a set of flags, so the bit is tested with & and not by equality. The second
        // line of the description must not carry the break, or it would get a page of its own.
        for (QTextBlock b = forma->RichViewEdit1.begin(); b.isValid(); b = b.next())
            if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
                EXPECT_EQ(b.text(), QStringLiteral("Opis szkicu"));
                zlam = true;
            }
        // The loop alone would pass on a document with no break at all; zlam makes sure that a
        // description did bring one.
        EXPECT_EQ(zlam, !p.opis.isEmpty());
    }
}

// The letter and the sketches printed to PDF through the document's own PDF export and read back by
// pdftotext and pdfimages; LibreOffice opens the letter's word-processor copy.
TEST_F(ListownikTest, WydrukiDoPdfWedlugTabelWierszy)
{
    const QString folder = dane.filePath(QStringLiteral("wydruki"));
    QDir().mkpath(folder);
    // Set before the exports, as the footer is expected on the pages of all three PDFs.
    forma->ListaStopka = QStringList{QStringLiteral("Gabinet Lekarski, tel. 42 000 00 00")};
    // Exports whatever the form holds at the moment of the call; success is shown by getting the
    // same path back. The assertion inside leaves the lambda alone, so after a failed export the
    // test goes on with the next document.
    const auto Drukuj = [&](const QString& nazwa) {
        const QString plik = folder + QLatin1Char('/') + nazwa + QStringLiteral(".pdf");
        ASSERT_EQ(ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), plik, false, &komunikaty), plik);
    };
    // The order matters: each Przygotuj call replaces the document in the form, so it has to be
    // exported before the next one. The RTF copy is likewise written while the letter is still
    // there.
    forma->PrzygotujListownik(kNazwisko, kPesel, kAdres);
    Drukuj(QStringLiteral("list"));
    const QString listRtf = folder + QStringLiteral("/list.rtf");
    ASSERT_TRUE(mir::druk::ZapiszRtf(forma->RichViewEdit1, &forma->Strona, forma->SzerokoscTekstu(), listRtf));
    forma->PrzygotujSzkic(Obraz(1000, 500), kNazwisko, QStringLiteral("Opis szkicu\r\ndruga linia"));
    Drukuj(QStringLiteral("szkic_opis"));
    forma->PrzygotujSzkic(Obraz(400, 200), kNazwisko, QString());
    Drukuj(QStringLiteral("szkic"));

    wspolne::OpcjeProgramu opcje;
    opcje.limitMs = 600000;  // LibreOffice starts slowly on a busy machine
    // LibreOffice gets a profile of its own in the test's configuration folder, so it neither uses
    // nor waits for the profile of a copy already running. The result takes its name from the
    // input, so list.rtf becomes list.txt in the output folder.
    const wspolne::WynikProgramu w = wspolne::Uruchom(
        QStringLiteral("soffice"),
        QStringList{QStringLiteral("-env:UserInstallation=file://") + konfiguracja.filePath(QStringLiteral("lo")),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                    QStringLiteral("--outdir"), folder, listRtf},
        opcje);
    ASSERT_TRUE(w.zakonczony && w.kod == 0) << w.bledy.constData();
    const QString tekstLo = QString::fromUtf8(Czytaj(folder + QStringLiteral("/list.txt")));
    // Both sides are simplified, since runs of blanks may come out differently: "PESEL:
    // 85010112345" is compared as "PESEL: 85010112345".
    for (const QString& linia : {QStringLiteral("Dane pacjenta"), QStringLiteral("Nazwisko i imię:   ") + kNazwisko,
                                 QStringLiteral("PESEL:   ") + kPesel, QStringLiteral("Adres:   ") + kAdres})
        EXPECT_TRUE(tekstLo.simplified().contains(linia.simplified())) << linia.toStdString() << "\n" << tekstLo.toStdString();
    const auto Pdf = [&](const char* nazwa) { return folder + QLatin1Char('/') + QString::fromLatin1(nazwa) + QStringLiteral(".pdf"); };
    // Gives the text of page n alone, without blank lines and with runs of blanks reduced to one.
    // With -layout, pieces standing side by side on the page stay on one line, which is why the
    // footer and the page number are expected together.
    const auto Strona = [&](const char* nazwa, int n) {
        const QString t = QString::fromUtf8(wspolne::UruchomProgram(
            QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n),
                                          Pdf(nazwa), QStringLiteral("-")}));
        QStringList linie;
        for (const QString& l : t.split(QLatin1Char('\n')))
            if (!l.simplified().isEmpty())
                linie << l.simplified();
        return linie.join(QLatin1Char('\n')).toStdString();
    };
    // When pdfinfo gives no "Pages:" line, the capture is empty and toInt() returns 0, so a
    // missing or broken PDF fails the comparison.
    const auto Strony = [&](const char* nazwa) {
        const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {Pdf(nazwa)}));
        return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    };
    const QString miejsce = QStringLiteral("Łódź, ") + Data() + QStringLiteral(" r.");
    EXPECT_EQ(Strony("list"), 1);
    // Every page: the station's header at the top, the footer and the page numbers at the bottom.
    const auto Linie = [](const QStringList& tresc, int strona, int stron) {
        QStringList l{QStringLiteral("Gabinet Lekarski"), QStringLiteral("ul. Lipowa 1")};
        l << tresc
          << QStringLiteral("Gabinet Lekarski, tel. 42 000 00 00 -- Strona %1 z %2 --").arg(strona).arg(stron);
        return l.join(QLatin1Char('\n')).toStdString();
    };
    EXPECT_EQ(Strona("list", 1), Linie({miejsce, QStringLiteral("Dane pacjenta"), QStringLiteral("Nazwisko i imię: ") + kNazwisko,
                                        QStringLiteral("PESEL: ") + kPesel, QStringLiteral("Adres: ") + kAdres}, 1, 1));
    EXPECT_EQ(Strony("szkic_opis"), 2);
    // The picture adds no text, so the first page of the sketch shows the place with the date and
    // the name, and the description starts on page 2.
    EXPECT_EQ(Strona("szkic_opis", 1), Linie({miejsce, QStringLiteral("Nazwisko i imię: ") + kNazwisko}, 1, 2));
    EXPECT_EQ(Strona("szkic_opis", 2), Linie({QStringLiteral("Opis szkicu"), QStringLiteral("druga linia")}, 2, 2));
    EXPECT_EQ(Strona("szkic", 1), Linie({miejsce, QStringLiteral("Nazwisko i imię: ") + kNazwisko}, 1, 1));
    EXPECT_EQ(Strony("szkic"), 1);

    // Printed width of the picture in px of 96 dpi, from its pixels and its resolution on the page.
    const struct {
        const char* nazwa;
        int piksele;
        double drukowana;
    } obrazy[] = {{"szkic_opis", 1000, 600}, {"szkic", 400, 400}};
    for (const auto& o : obrazy) {
        const QStringList linie = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Pdf(o.nazwa)}))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // pdfimages -list prints two heading lines and then one line per picture, so three lines
        // mean exactly one picture, described in the third.
        ASSERT_EQ(linie.size(), 3) << o.nazwa;
        const QStringList k = linie.at(2).simplified().split(QLatin1Char(' '));
        EXPECT_EQ(k.value(0), QStringLiteral("1")) << "the picture is on the first page";
        // Column 3 is the width in pixels. The wide picture keeps its full 1000 pixels in the PDF
        // and is made smaller on the page through its resolution.
        EXPECT_EQ(k.value(3).toInt(), o.piksele);
        // Column 12 is the horizontal resolution. 1000 pixels at 160 per inch are 6.25 inches,
        // which is 600 px at 96 dpi. The listing rounds the resolution to whole numbers, hence the
        // tolerance of 2.
        EXPECT_NEAR(k.value(3).toDouble() / k.value(12).toDouble() * 96, o.drukowana, 2) << o.nazwa;
    }
}

TEST_F(ListownikTest, ZapiszRtfIOtworz)
{
    forma->PrzygotujListownik(kNazwisko, kPesel, kAdres);
    const QString plik = dane.filePath(QStringLiteral("list.doc"));
    EXPECT_TRUE(forma->ZapiszRTFIOtworz(plik));
    EXPECT_TRUE(Czytaj(plik).startsWith("{\\rtf1"));
    // The label with its blanks closes one RTF group and the value opens the next, so the pattern
    // also shows that nothing stands between them.
    EXPECT_TRUE(Czytaj(plik).contains("PESEL:   }{")) << "three blanks after the colon";
    EXPECT_EQ(otwarte, (QList<QUrl>{QUrl::fromLocalFile(plik)}));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());

    // A file that cannot be written is reported and nothing is opened.
    otwarte.clear();
    // The folder "brak" does not exist, so the file cannot be created there.
    const QString zly = dane.filePath(QStringLiteral("brak/list.doc"));
    EXPECT_FALSE(forma->ZapiszRTFIOtworz(zly));
    ASSERT_EQ(komunikaty.pokazane.size(), 1);
    // Just the start of the message is compared; what follows the bracketed path is left open.
    EXPECT_TRUE(komunikaty.pokazane.at(0).startsWith(QStringLiteral("Nie można zapisać pliku\n[") + zly + QLatin1Char(']')));
    EXPECT_TRUE(otwarte.isEmpty());

    // A desktop that takes nothing is not reported.
    mir::UstawOtwieraczPulpitu([](const QUrl&) { return false; });
    // The message from the failed save has to go first, or the last check would find it. The
    // result true here stands for the written file, whether or not the desktop took it.
    komunikaty.pokazane.clear();
    EXPECT_TRUE(forma->ZapiszRTFIOtworz(plik));
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

TEST(NowyPlikListu, WolnaNazwaNigdyNieZastepujeIstniejacego)
{
    QTemporaryDir tmp;
    const QString folder = tmp.path() + QLatin1Char('/');
    // Day, month, hour, minute and second all have one digit, so the expected name also proves the
    // zero padding: 05-03-2026 09_07_03.
    const QDateTime t0(QDate(2026, 3, 5), QTime(9, 7, 3));
    QList<QDateTime> czasy;
    int odczyty = 0;
    // Hands out the times queued in czasy and falls back to t0 once they are used up. Each call is
    // counted, so the test can tell how often the time was read.
    const auto zegar = [&] {
        ++odczyty;
        return czasy.isEmpty() ? t0 : czasy.takeFirst();
    };
    const QString pierwszy = mir::druk::NowyPlikListu(folder, zegar);
    EXPECT_EQ(pierwszy, folder + QStringLiteral("dokument_mirovle_05-03-2026 09_07_03.doc"));
    // The file already exists on return: the name is taken by creating it, not just worked out.
    EXPECT_TRUE(QFileInfo(pierwszy).isFile());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pierwszy).constData(), &st), 0);
    // The mask leaves out the file type bits. 0600 lets the owner read and write and nobody else,
    // which matters for a letter with a patient's data.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The file gets content first, so that the check after the second call would notice if it had
    // been emptied or replaced.
    wspolne::Zapisz(pierwszy, "list pierwszy");
    EXPECT_EQ(mir::druk::NowyPlikListu(folder, zegar), folder + QStringLiteral("dokument_mirovle_05-03-2026 09_07_03_1.doc"));
    EXPECT_EQ(Czytaj(pierwszy), QByteArray("list pierwszy")) << "the file there is never touched";

    // The time is read again at every try: the retry may fall in the next second.
    odczyty = 0;
    czasy = {t0, t0.addSecs(1)};
    // The first try finds 09_07_03 taken. The second reads a time one second later and still adds
    // _1, though 09_07_04 without a suffix would be free: the suffix counts tries, not files of
    // that second.
    EXPECT_EQ(mir::druk::NowyPlikListu(folder, zegar), folder + QStringLiteral("dokument_mirovle_05-03-2026 09_07_04_1.doc"));
    EXPECT_EQ(odczyty, 2);

    QString blad;
    // A missing folder must end the search with an empty path and the reason in blad, not lead to
    // trying further names.
    EXPECT_TRUE(mir::druk::NowyPlikListu(folder + QStringLiteral("brak/"), zegar, &blad).isEmpty());
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie można zapisać pliku\n[") + folder + QStringLiteral("brak/dokument_mirovle_"))) << blad.toStdString();
}

}  // namespace

namespace {

TEST(OtworzZapisanyPlik, TylkoZwyklyPlikKtoregoNieDaSieUruchomic)
{
    QTemporaryDir tmp;
    QList<QUrl> otwarte;
    // The opener refers to the local list otwarte, so the last line of the test removes it before
    // that list goes out of scope.
    mir::UstawOtwieraczPulpitu([&](const QUrl& u) {
        otwarte << u;
        return true;
    });
    const QString list = tmp.filePath(QStringLiteral("list.doc"));
    wspolne::Zapisz(list, "{\\rtf1 }");
    const QString skrypt = tmp.filePath(QStringLiteral("list.sh"));
    wspolne::Zapisz(skrypt, "#!/bin/sh\n");
    // Name and content are those of an ordinary letter; the execute permission alone makes the
    // difference from list.doc.
    const QString wykonywalny = tmp.filePath(QStringLiteral("program.doc"));
    wspolne::Zapisz(wykonywalny, "{\\rtf1 }");
    QFile::setPermissions(wykonywalny, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The link's own name ends in .doc, but it leads to the script, so judging by the link's name
    // would let it through.
    const QString dowiazanie = tmp.filePath(QStringLiteral("dowiazanie.doc"));
    QFile::link(skrypt, dowiazanie);
    const struct {
        QString sciezka;
        bool otwarty;
    } przypadki[] = {
        {list, true},  // anywhere the user keeps documents, not only the data folders
        {skrypt, false},
        {wykonywalny, false},
        {dowiazanie, false},
        {tmp.path(), false},
        {QStringLiteral("list.doc"), false},
        {tmp.filePath(QStringLiteral("brak.doc")), false},
    };
    for (const auto& p : przypadki) {
        // Emptied for each case, so the size below counts the calls of this case alone. Result and
        // opener must agree: a refused path may not reach the desktop.
        otwarte.clear();
        EXPECT_EQ(mir::OtworzZapisanyPlik(p.sciezka), p.otwarty) << p.sciezka.toStdString();
        EXPECT_EQ(otwarte.size(), p.otwarty ? 1 : 0) << p.sciezka.toStdString();
    }
    mir::UstawOtwieraczPulpitu(nullptr);
}

}  // namespace
