// The PDF copy read back by poppler and qpdf: A4 sheets either way round, the header on every page, the
// page numbers and footer lines, embedded fonts with their Unicode maps, and the temporary file's name,
// place and mode.
#include "WydrukTestPomoc.h"

#include "common/ProcesDziecka.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/ZapisPliku.h"
#include "print/EksportPDF.h"
#include "print/WyjscieWydruku.h"
#include "shell/Globalne.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontInfo>

#include <sys/stat.h>

namespace {

// Writes the form's current document into the program's folder and collects the messages shown on
// the way. An empty path from Zapisz means that no PDF was made, so tests print `komunikaty` when
// they expected one.
class EksportPDF : public pomoc::FormaNaFolderach {
protected:
    // An empty name gives the folder itself, which a later test uses to list what was left there.
    QString Plik(const QString& nazwa) { return mir::DolaczDoFolderu(FolderProgramu(), nazwa); }
    QString Zapisz(const QString& nazwa)
    {
        return ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), Plik(nazwa), false, &komunikaty);
    }
    wspolne::ZapisKomunikatow komunikaty;
};

// The sizes are A4 in points: 210 mm * 72 / 25.4 = 595.28 and 297 mm * 72 / 25.4 = 841.89, swapped
// for the landscape case.
TEST_F(EksportPDF, DwieStronyZNaglowkiemIStopka)
{
    struct Przypadek {
        bool pozioma;
        double szerokosc, wysokosc;
    };
    const Przypadek przypadki[] = {
        {false, 595.28, 841.89},
        {true, 841.89, 595.28},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pozioma);
        // A landscape sheet is lower and holds fewer lines, so 60 of them already reach a second
        // page where portrait gets 100.
        pomoc::ZbudujDokument(*forma, p.pozioma ? 60 : 100);
        // The orientation must be set before Paginuj, because the page count depends on the height
        // of the sheet.
        forma->Strona.Pozioma = p.pozioma;
        ASSERT_EQ(forma->Paginuj(), 2) << "the fixture is meant to fill two pages";
        // With lines in this list the footer shows them in place of the program's own line, whose
        // absence is checked on both pages below.
        forma->ListaStopka = QStringList{QStringLiteral("Przychodnia Stopka linia pierwsza"),
                                         QStringLiteral("tel. 12 345 67 89 linia druga")};
        const QString plik = Zapisz(QStringLiteral("dwie.pdf"));
        ASSERT_FALSE(plik.isEmpty()) << komunikaty.pokazane.join(QLatin1Char('\n')).toStdString();

        const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {plik}));
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
        const auto rozmiar =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
        ASSERT_TRUE(rozmiar.hasMatch()) << info.toStdString();
        // pdfinfo prints rounded sizes, hence a tolerance instead of an exact comparison.
        EXPECT_NEAR(rozmiar.captured(1).toDouble(), p.szerokosc, 0.01);
        EXPECT_NEAR(rozmiar.captured(2).toDouble(), p.wysokosc, 0.01);

        const QStringList strony = pomoc::StronyTekstu(plik);
        // An assertion rather than an expectation, because the checks below index both pages.
        ASSERT_EQ(strony.size(), 2);
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE(s + 1);
            EXPECT_TRUE(strony[s].contains(QStringLiteral("Gabinet Testowy Naglowek")));
            EXPECT_TRUE(strony[s].contains(QStringLiteral("ul. Długa 1, Kraków")));
            EXPECT_TRUE(strony[s].contains(QStringLiteral("-- Strona %1 z 2 --").arg(s + 1)));
            EXPECT_TRUE(strony[s].contains(QStringLiteral("Przychodnia Stopka linia pierwsza")));
            EXPECT_TRUE(strony[s].contains(QStringLiteral("tel. 12 345 67 89 linia druga")));
            EXPECT_FALSE(strony[s].contains(QStringLiteral("Wydruk z programu")));
        }
        EXPECT_TRUE(strony[0].contains(QStringLiteral("Zażółć gęślą jaźń")));
        // The last numbered line stands on page two, so the text runs on to its end and is not cut
        // off after the first page.
        EXPECT_TRUE(strony[1].contains(QStringLiteral("Wiersz treści numer %1").arg(p.pozioma ? 60 : 100)));

        wspolne::UruchomProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), plik});
        // Every font embedded, each with a map back to Unicode, so the text can be searched and copied.
        const QStringList fonty = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdffonts"), {plik}))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                      .mid(2);
        // pdffonts prints two heading lines, which mid(2) drops. Without this check an empty list
        // would pass the loop below unnoticed.
        ASSERT_FALSE(fonty.isEmpty());
        for (const QString& f : fonty) {
            // The fields are counted from the end because a font type may itself contain a space,
            // as "CID TrueType" does. The object id takes the last two fields, so "uni" is third
            // from the end and "emb" fifth.
            const QStringList pola = f.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            ASSERT_GE(pola.size(), 5) << f.toStdString();
            // name type... emb sub uni object-id: the three flags stand before the object number.
            EXPECT_EQ(pola.at(pola.size() - 5), QStringLiteral("yes")) << f.toStdString();
            EXPECT_EQ(pola.at(pola.size() - 3), QStringLiteral("yes")) << f.toStdString();
        }
    }
}

// Fill-in lines, short and wrapping over several lines, in the program's fill-in styles: the file embeds
// only the fonts the styles name, nothing a font fallback brings in for a character Tahoma lacks.
TEST_F(EksportPDF, LinieDoWypelnieniaBezDodatkowejCzcionki)
{
    pomoc::ZbudujDokument(*forma, 1, false);
    // Four styles with three gap widths make the 12 lines counted at the end. The gap of 600
    // spaces is far wider than a text line and has to wrap.
    for (const int styl : {15, 19, 23, 30})
        for (const int spacji : {8, 48, 600})
            TFormCreateWydruk::DodajTekst(&forma->RichViewEdit1,
                                          QStringLiteral("Podpis:") + QString(spacji, QLatin1Char(' ')) + QStringLiteral("koniec"),
                                          styl, 0);
    // The lines were added straight to the document, so it is laid out at the form's text width
    // before the export.
    TFormCreateWydruk::Formatuj(forma->RichViewEdit1, forma->SzerokoscTekstu());
    const QString plik = Zapisz(QStringLiteral("wypelnienie.pdf"));
    ASSERT_FALSE(plik.isEmpty()) << komunikaty.pokazane.join(QLatin1Char('\n')).toStdString();
    QStringList oczekiwane;
    // QFontInfo gives the family the system really uses for a style, which may differ from the one
    // requested. The PDF names the real one. Styles 0 and 14 are accepted besides the four used in
    // the loop.
    for (const int styl : {0, 14, 15, 19, 23, 30})
        oczekiwane << QFontInfo(mir::druk::StylTekstu(styl).font()).family();
    const QStringList fonty = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdffonts"), {plik}))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .mid(2);
    ASSERT_FALSE(fonty.isEmpty());
    for (const QString& f : fonty) {
        // The font's PostScript name ("WineTahomaBold"), after a subset tag and "+" where there is one.
        const QString nazwa = f.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), -1);
        // PostScript names have no spaces, so they are removed from the family as well: "Wine
        // Tahoma" becomes "WineTahoma", which "WineTahomaBold" contains. Matching a part of the
        // name lets bold and italic variants pass.
        bool zeStylu = false;
        for (const QString& rodzina : oczekiwane)
            zeStylu = zeStylu || nazwa.contains(QString(rodzina).remove(QLatin1Char(' ')));
        EXPECT_TRUE(zeStylu) << f.toStdString() << "\nstyles: " << oczekiwane.join(", ").toStdString();
    }
    // The lines are still there between their texts, the long ones wrapped.
    const QString tekst = pomoc::StronyTekstu(plik).join(QLatin1Char('\n'));
    EXPECT_EQ(tekst.count(QStringLiteral("Podpis:")), 12) << tekst.toStdString();
    EXPECT_EQ(tekst.count(QStringLiteral("koniec")), 12) << tekst.toStdString();
}

// With an empty footer list the page falls back to a line naming the program in square brackets,
// and the page number is still printed.
TEST_F(EksportPDF, BezLiniiStopkiWierszProgramu)
{
    pomoc::ZbudujDokument(*forma, 5);
    forma->ListaStopka.clear();
    const QString plik = Zapisz(QStringLiteral("bez.pdf"));
    ASSERT_FALSE(plik.isEmpty());
    const QStringList strony = pomoc::StronyTekstu(plik);
    ASSERT_EQ(strony.size(), 1);
    // The name is escaped because it may hold characters with a meaning in a regular expression.
    // One or more spaces are allowed before the bracket, since text extraction may widen a gap.
    EXPECT_TRUE(strony[0].contains(QRegularExpression(
        QStringLiteral("Wydruk z programu +\\[") + QRegularExpression::escape(NazwaProgramu) + QStringLiteral("\\]"))))
        << strony[0].toStdString();
    EXPECT_TRUE(strony[0].contains(QStringLiteral("-- Strona 1 z 1 --")));
}

// The name is a fixed prefix and a UUID in braces, new at each of the two calls. The looser
// pattern further down counts 36 characters: 32 hexadecimal digits and 4 hyphens.
TEST_F(EksportPDF, PlikTymczasowyWFolderzeUzytkownikaTylkoDlaWlasciciela)
{
    const QString nazwa = NazwaPlikuTymczasowego();
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                                       "^file_temp_\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"))
                    .match(nazwa)
                    .hasMatch())
        << nazwa.toStdString();
    EXPECT_NE(NazwaPlikuTymczasowego(), nazwa);

    pomoc::ZbudujDokument(*forma, 3);
    // An empty path asks the export to choose the file itself: a temporary name with ".pdf" in the
    // program's folder.
    const QString plik = ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), QString(), false, &komunikaty);
    ASSERT_FALSE(plik.isEmpty());
    // absolutePath() leaves out the closing slash, so one is added to match the form in which the
    // program's folder is given.
    EXPECT_EQ(QFileInfo(plik).absolutePath() + QLatin1Char('/'), QFileInfo(FolderProgramu()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^file_temp_\\{[-0-9a-f]{36}\\}\\.pdf$"))
                    .match(QFileInfo(plik).fileName())
                    .hasMatch());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(plik).constData(), &st), 0);
    // The mask drops the file type bits. What remains must be 0600: the owner reads and writes,
    // and group and others have no access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

// A refused export returns an empty path, shows exactly one message and creates no file. These two
// refusals give the general message alone, without the path and reason that a failed write adds.
TEST_F(EksportPDF, BledyZKomunikatemIPustaSciezka)
{
    const QString blad = QStringLiteral("Wystąpił błąd z tworzeniem pliku PDF");
    struct Przypadek {
        const char* opis;
        std::function<void(TFormCreateWydruk&)> przygotuj;
        QString plik;
    };
    const Przypadek przypadki[] = {
        {"empty document", [](TFormCreateWydruk& f) { f.WyczyscDokument(); }, Plik(QStringLiteral("pusty.pdf"))},
        {"external PDF document", [](TFormCreateWydruk& f) { pomoc::ZbudujDokument(f, 3); f.TrybPlikuPDF = true; },
         Plik(QStringLiteral("zewn.pdf"))},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        p.przygotuj(*forma);
        // Messages pile up in the shared recorder, so they are cleared after the preparation to
        // count just those of this export.
        komunikaty.pokazane.clear();
        EXPECT_EQ(ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), p.plik, false, &komunikaty), QString());
        EXPECT_EQ(komunikaty.pokazane, QStringList{blad});
        EXPECT_FALSE(QFileInfo::exists(p.plik));
        // Switched off again so that the mode does not carry over into whatever uses the form
        // next.
        forma->TrybPlikuPDF = false;
    }
}

// A file that cannot be written: the message says which file and what the system said, so that the user can
// tell a mistyped folder from a full disk. The write runs in a child process that is an ordinary user (root may
// write anywhere) or may not grow a file past a few kilobytes (a full disk).
TEST_F(EksportPDF, NiezapisanyPlikZeSciezkaIPowodem)
{
    // Long enough for the PDF to outgrow the 4096 bytes allowed in the last case. A shorter
    // document might fit, and the write would then succeed.
    pomoc::ZbudujDokument(*forma, 60);
    QTemporaryDir wspolny;
    ASSERT_TRUE(wspolny.isValid());
    // QTemporaryDir creates its folder for the owner alone. Others get read and enter rights here,
    // or the child running as an ordinary user would fail at this folder and never reach the
    // read-only one inside it.
    ASSERT_TRUE(QFile::setPermissions(wspolny.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                          QFileDevice::ExeOther));
    const QString tylkoOdczyt = wspolny.path() + QStringLiteral("/tylko_odczyt");
    ASSERT_TRUE(QDir().mkdir(tylkoOdczyt));
    ASSERT_TRUE(QFile::setPermissions(tylkoOdczyt, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                       QFileDevice::ReadOther | QFileDevice::ExeOther));
    struct Przypadek {
        const char* opis;
        QString plik;
        // The size limit for written files comes first, then whether the child gives up root. The
        // empty braces of the first case leave both at their defaults.
        wspolne::WarunkiDziecka warunki;
        QString powod;
    };
    const Przypadek przypadki[] = {
        {"no such folder", Plik(QStringLiteral("brak/folderu/plik.pdf")), {}, QStringLiteral("Folder nie istnieje.")},
        {"no right to write", tylkoOdczyt + QStringLiteral("/plik.pdf"), {RLIM_INFINITY, true},
         QStringLiteral("Brak uprawnień do zapisu.")},
        {"no space left", Plik(QStringLiteral("pelny.pdf")), {4096, false},
         QStringLiteral("Brak miejsca na dysku lub plik przekracza dopuszczalny rozmiar.")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // What the child changes in memory is lost to the parent, including its recorded messages.
        // The text therefore comes back through `tekst` as `w.blad`, and success through the
        // returned bool as `w.ok`.
        const wspolne::WynikDziecka w = wspolne::WDziecku(p.warunki, [&](QString* tekst) {
            komunikaty.pokazane.clear();
            const QString wynik =
                ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), p.plik, false, &komunikaty);
            *tekst = komunikaty.pokazane.join(QLatin1Char('|'));
            return !wynik.isEmpty();
        });
        // The child must have finished before its results mean anything: one that crashed would
        // also report no success.
        ASSERT_TRUE(w.zakonczone);
        EXPECT_FALSE(w.ok);
        // The message has three lines: the general sentence, the full path and the reason.
        // Messages are joined with "|" in the child, so a second one would break this comparison.
        EXPECT_EQ(w.blad, QStringLiteral("Wystąpił błąd z tworzeniem pliku PDF\n") + p.plik + QLatin1Char('\n') +
                              p.powod);
        EXPECT_FALSE(QFileInfo::exists(p.plik));
    }
    // Any name containing "pelny" counts, hidden files included, so a partial file under a longer
    // temporary name would be found too.
    EXPECT_TRUE(QDir(Plik(QString())).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("pelny")).isEmpty())
        << "no half-written file is left behind";

    // An external PDF copied to a folder that does not exist says the same.
    const QString zrodlo = Plik(QStringLiteral("zrodlo.pdf"));
    ASSERT_TRUE(mir::ZapiszPlikCaly(zrodlo, "%PDF-1.4\n%%EOF\n"));
    mir::druk::BladPlikuPdf bladKopii;
    const QString cel = Plik(QStringLiteral("brak/kopia.pdf"));
    // A failed copy returns an empty path and describes the failure in `bladKopii`, from which
    // KomunikatBleduPdf builds the text. Nothing is shown to the user on this route, so the text
    // is compared directly.
    EXPECT_EQ(mir::druk::KopiujPlikPdf(zrodlo, cel, &bladKopii), QString());
    EXPECT_EQ(mir::druk::KomunikatBleduPdf(bladKopii),
              QStringLiteral("Wystąpił błąd z tworzeniem pliku PDF\n") + cel + QStringLiteral("\nFolder nie istnieje."));
}

// The side margins together decide the sheet. Up to 210 mm A4 stays as set, and 150 + 100 = 250 mm
// turns it although landscape is off. At 200 + 100 = 300 mm even the long side of 297 mm is too
// short, so a 1190 by 842 point sheet is taken.
TEST_F(EksportPDF, ArkuszWezszyNizMarginesy)
{
    struct Przypadek {
        double lewy, prawy;
        bool pozioma;
        QSizeF arkusz;
    };
    // In the last row the margins alone take 500 mm, more than the 1190 points (about 420 mm) of
    // the wide sheet. The width becomes 200 + 2 * 300 = 800 mm, about 2267.72 points, and the
    // height stays at 842.
    const Przypadek przypadki[] = {
        {20, 10, false, {595.28, 841.89}},
        {20, 10, true, {841.89, 595.28}},
        {150, 100, false, {841.89, 595.28}},   // 250 mm: turned
        {200, 100, false, {1190, 842}},        // 300 mm: the wide sheet
        {200, 300, false, {200 * 72 / 25.4 + 600 * 72 / 25.4, 842}},  // wider still: left + twice right
    };
    for (const auto& p : przypadki) {
        mir::druk::UstawieniaStrony s;
        s.Lewy = p.lewy, s.Prawy = p.prawy, s.Pozioma = p.pozioma;
        const QSizeF a = mir::druk::ArkuszPdfPt(s);
        EXPECT_NEAR(a.width(), p.arkusz.width(), 0.01) << p.lewy << " " << p.prawy;
        EXPECT_NEAR(a.height(), p.arkusz.height(), 0.01) << p.lewy << " " << p.prawy;
    }
}

}  // namespace
