// The common page header: which tables, columns, widths, styles and borders each combination of
// settings gives, and the logo in it.
#include "common/DokumentTestPomoc.h"
#include "common/PlikiTestu.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QImage>

using pomoc::Akapit;
using pomoc::AkapityKomorki;
using pomoc::Obrazy;
using pomoc::Tabele;

namespace {

// Which of the two settings names a logo file. Stanowisko() fills at most one of them and empties
// the other, so a case never has both.
enum Logo { BezLogo, LogoStanowiska, LogoUstawien };

// Encodes a one-colour picture of the given size straight into a byte array. Only the size matters
// to the tests, which recognise a logo by its printed width.
QByteArray Png(int szerokosc, int wysokosc)
{
    QImage obraz(szerokosc, wysokosc, QImage::Format_RGB32);
    obraz.fill(Qt::darkBlue);
    QByteArray dane;
    QBuffer b(&dane);
    b.open(QIODevice::WriteOnly);
    obraz.save(&b, "PNG");
    return dane;
}

// SetUp leaves two logo files in the data folder. A test then sets the station, the settings in
// Ust and the source of the header lines, calls DodajNaglowek, and reads the tables and pictures
// back from the form's documents. Ust and ListaWszystkichStanowisk live outside the fixture, so a
// loop must set again whatever its previous pass changed.
class Naglowek : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        pomoc::FormaNaFolderach::SetUp();
        // Widths tell the two logos apart.
        wspolne::Zapisz(mir::Foldery().FolderDanych + "logo_st.png", Png(300, 100));
        wspolne::Zapisz(mir::Foldery().FolderDanych + "logo_ust.png", Png(200, 50));
    }

    // Adds station 7 to the shared list and selects it on the form. Each call adds another entry
    // with the same number, so a caller that loops must clear the list first. The station text has
    // a CRLF in it and is expected back as two paragraphs.
    void Stanowisko(Logo logo, bool tekst)
    {
        MirStanowisko st;
        st.IDST = 7;
        st.naglowek = tekst ? QStringLiteral("Gabinet\r\nul. Lipowa 1") : QString();
        st.NaglowekLogo = logo == LogoStanowiska ? QStringLiteral("logo_st.png") : QString();
        ListaWszystkichStanowisk.Dodaj(st);
        Ust.NaglowekLogo = logo == LogoUstawien ? QStringLiteral("logo_ust.png") : QString();
        forma->UstawStanowisko(7);
    }

    // The lambda holds its own copy of the text, so the source stays valid after the caller's
    // string is gone. An empty text stands for a header with no lines of its own.
    void LinieUstawien(const QString& tekst)
    {
        forma->ZrodloNaglowka = [tekst] { return tekst; };
    }

    // Gives 0 both for a column with no constraint and for one whose width is not fixed, which is
    // how the expected values write "no preferred width".
    static double Szerokosc(QTextTable* t, int kolumna)
    {
        const auto s = t->format().columnWidthConstraints();
        return kolumna < s.size() && s.at(kolumna).type() == QTextLength::FixedLength ? s.at(kolumna).rawValue() : 0;
    }
};

TEST_F(Naglowek, TabelaNaglowkaDlaUstawien)
{
    const QString kLinie = QStringLiteral("Przychodnia\r\nTel. 1");
    // The second number is the paragraph style. It stays 2 for the station's own column whatever
    // the header position: the two cases that use this have positions 0 and 2.
    const std::vector<Akapit> stanowisko2 = {{"Gabinet", 2}, {"ul. Lipowa 1", 2}};
    struct Przypadek {
        const char* opis;
        Logo logo;
        int uklad;
        bool tekstStanowiska;
        bool linie;
        // Position 0 gives paragraph style 2, position 1 gives 1 and position 2 gives 3. With 7
        // the first paragraph has style 0 and the next one 1.
        int pozycja;
        bool linia;
        // Logo width in pixels. With 0 the picture keeps its own width and, in layout 1, column 0
        // is 100 wide even for a 300 px logo; with 150 the picture prints 150 wide and the column
        // is 150 + 20 = 170.
        int skalowanie;
        // expected
        bool tabelaLogo;     // a 1 × 1 logo table before the header table
        int kolumn;
        // In layout 1 with a logo komorka0 stays empty, since that cell holds the picture. The
        // style check below relies on this to find the text in column 1.
        std::vector<Akapit> komorka0, komorka1;
        double szerokosc0;   // preferred width of column 0, 0 none
        int szerokoscLogo;   // printed width of the logo, 0 none
    };
    const std::vector<Przypadek> przypadki = {
        {"no logo, lines only, centred", BezLogo, 0, false, true, 1, true, 0,
         false, 1, {{"Przychodnia", 1}, {"Tel. 1", 1}}, {}, 0, 0},
        {"alignment 7 leaves the paragraphs as added", BezLogo, 0, false, true, 7, false, 0,
         false, 1, {{"Przychodnia", 0}, {"Tel. 1", 1}}, {}, 0, 0},
        {"lines and station text: two columns, 400 px", BezLogo, 0, true, true, 0, true, 0,
         false, 2, {{"Przychodnia", 2}, {"Tel. 1", 2}}, stanowisko2, 400, 0},
        {"no lines: the station text in the one cell", BezLogo, 0, true, false, 2, true, 0,
         false, 1, {{"Gabinet", 3}, {"ul. Lipowa 1", 3}}, {}, 0, 0},
        {"station logo above the lines", LogoStanowiska, 0, false, true, 1, false, 0,
         true, 1, {{"Przychodnia", 1}, {"Tel. 1", 1}}, {}, 0, 300},
        {"settings logo above, two columns", LogoUstawien, 0, true, true, 2, true, 0,
         true, 2, {{"Przychodnia", 3}, {"Tel. 1", 3}}, stanowisko2, 400, 200},
        {"layout 1: logo left, station text replaces the lines", LogoUstawien, 1, true, true, 7, true, 0,
         false, 2, {}, {{"Gabinet", 0}, {"ul. Lipowa 1", 1}}, 100, 200},
        {"layout 1 with a logo width: logo + 20 px", LogoStanowiska, 1, false, true, 2, false, 150,
         false, 2, {}, {{"Przychodnia", 3}, {"Tel. 1", 3}}, 170, 150},
        {"layout 1 without a logo is layout 0", BezLogo, 1, false, true, 1, true, 0,
         false, 1, {{"Przychodnia", 1}, {"Tel. 1", 1}}, {}, 0, 0},
        {"layout 1, no lines: the station text on the right", LogoStanowiska, 1, true, false, 0, true, 0,
         false, 2, {}, {{"Gabinet", 2}, {"ul. Lipowa 1", 2}}, 100, 300},
        {"a layout other than 0 or 1 is read as 0", LogoStanowiska, 5, false, true, 1, true, 0,
         true, 1, {{"Przychodnia", 1}, {"Tel. 1", 1}}, {}, 0, 300},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Each pass adds station 7 again; without this the entries of earlier cases would pile up
        // under the same number.
        ListaWszystkichStanowisk.Wyczysc();
        Stanowisko(p.logo, p.tekstStanowiska);
        LinieUstawien(p.linie ? kLinie : QString());
        Ust.gAdvComboBoxUkladNaglowka = p.uklad;
        Ust.PozycjaNaglowek = p.pozycja;
        Ust.LiniaPodNaglowkiem = p.linia;
        Ust.gAdvEditSkalowanieLogo = p.skalowanie;
        forma->WyczyscDokument();
        forma->DodajNaglowek(false, QString(), QString(), true);

        QTextDocument& h = forma->RichViewEditHeader;
        const auto tabele = Tabele(h);
        // An assertion, because back() and front() below need at least one table. A failure ends
        // the whole test, not just this case.
        ASSERT_EQ(tabele.size(), p.tabelaLogo ? 2u : 1u);
        EXPECT_TRUE(pomoc::Akapity(forma->RichViewEdit1).empty());
        // The logo table, when there is one, comes first, so the last table is the header proper
        // in both arrangements.
        QTextTable* t = tabele.back();
        ASSERT_EQ(t->rows(), 1);
        ASSERT_EQ(t->columns(), p.kolumn);
        if (p.uklad != 1 || p.logo == BezLogo) {
            EXPECT_EQ(AkapityKomorki(t, 0, 0), p.komorka0);
        }
        if (p.kolumn == 2) {
            EXPECT_EQ(AkapityKomorki(t, 0, 1), p.komorka1);
        }
        EXPECT_EQ(Szerokosc(t, 0), p.szerokosc0);

        // Header lines print in naglowek_bold, the station's own column in stopka.
        const QTextTableCell tekst = t->cellAt(0, (p.kolumn == 2 && p.komorka0.empty()) ? 1 : 0);
        EXPECT_EQ(tekst.firstCursorPosition().block().begin().fragment().charFormat().intProperty(mir::druk::NumerStyluTekstu), 4);
        if (p.kolumn == 2 && !p.komorka0.empty()) {
            EXPECT_EQ(t->cellAt(0, 1).firstCursorPosition().block().begin().fragment().charFormat()
                          .intProperty(mir::druk::NumerStyluTekstu), 3);
        }

        // The picture is looked for in its own table, or in the header table for layout 1. A null
        // pointer means the case expects no picture anywhere in the header.
        QTextTable* zLogo = p.tabelaLogo ? tabele.front() : (p.szerokoscLogo ? t : nullptr);
        if (zLogo) {
            const auto obrazy = Obrazy(h, zLogo);
            ASSERT_EQ(obrazy.size(), 1u);
            EXPECT_EQ(obrazy.front().width(), p.szerokoscLogo);
            EXPECT_EQ(obrazy.front().verticalAlignment(), QTextCharFormat::AlignMiddle);
            if (p.tabelaLogo) {
                EXPECT_EQ(AkapityKomorki(zLogo, 0, 0).front().styl, 1);
            }
        } else {
            EXPECT_TRUE(Obrazy(h).empty());
        }

        // Only the line under the header shows, and only when asked for.
        EXPECT_EQ(t->format().border(), 0);
        for (int k = 0; k < t->columns(); ++k) {
            const QTextTableCellFormat c = t->cellAt(0, k).format().toTableCellFormat();
            EXPECT_EQ(c.bottomBorder(), p.linia ? 1 : 0);
            EXPECT_EQ(c.topBorder() + c.leftBorder() + c.rightBorder(), 0);
        }
    }
}

TEST_F(Naglowek, NaglowekWTresciGdyBezDokumentuNaglowka)
{
    Stanowisko(LogoStanowiska, true);
    LinieUstawien(QStringLiteral("Przychodnia"));
    forma->WyczyscDokument();
    // With false as the last argument the same two tables, logo and header, go into the body and
    // the header document stays empty. Akapity reports a table as "[tabela]" with style -1.
    forma->DodajNaglowek(false, QString(), QString(), false);
    EXPECT_TRUE(Tabele(forma->RichViewEditHeader).empty());
    EXPECT_EQ(pomoc::Akapity(forma->RichViewEdit1), (std::vector<Akapit>{{"[tabela]", -1}, {"[tabela]", -1}}));
}

TEST_F(Naglowek, WierszPacjenta)
{
    struct Przypadek {
        const char* opis;
        bool bezNaglowka;
        bool pokazDane;
        QString pacjent;
        std::vector<Akapit> poTabeli;
    };
    const Akapit wiersz{QStringLiteral("Pacjent: Jan Kowalski     PESEL: 80010112345"), 3};
    // The row needs both the setting and a name. The last case has both and still expects nothing,
    // as the first argument of DodajNaglowek suppresses the whole header.
    const Przypadek przypadki[] = {
        {"name given and shown", false, true, QStringLiteral("Jan Kowalski"), {{"[tabela]", -1}, wiersz}},
        {"setting off", false, false, QStringLiteral("Jan Kowalski"), {{"[tabela]", -1}}},
        {"no name", false, true, QString(), {{"[tabela]", -1}}},
        {"no header at all", true, true, QStringLiteral("Jan Kowalski"), {}},
    };
    LinieUstawien(QStringLiteral("Przychodnia"));
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Ust.PokazDaneWNaglowku = p.pokazDane;
        // The document is not cleared between passes, so the exact lists also show that each call
        // replaces the previous header, even when it adds none.
        forma->DodajNaglowek(p.bezNaglowka, p.pacjent, QStringLiteral("80010112345"), true);
        EXPECT_EQ(pomoc::Akapity(forma->RichViewEditHeader), p.poTabeli);
    }
}

TEST_F(Naglowek, StylOpisuZUstawienia)
{
    // Going from true to false shows that the style returns to 0. The header is suppressed here,
    // so the style must be set regardless of it.
    for (const bool wieksza : {true, false}) {
        Ust.gOpisBadaniaWiekszaCzcionka = wieksza;
        forma->DodajNaglowek(true, QString(), QString(), true);
        EXPECT_EQ(forma->StylOpisu, wieksza ? 25 : 0);
    }
}

TEST_F(Naglowek, LogoSzerokie800)
{
    // A height of 300 would scale to exactly 225 and could not tell truncation from rounding; 301
    // can, as rounding would give 226. Only layout 0 limits the width to 600.
    wspolne::Zapisz(mir::Foldery().FolderDanych + "szerokie.png", Png(800, 301));
    Ust.NaglowekLogo = QStringLiteral("szerokie.png");
    LinieUstawien(QStringLiteral("Przychodnia"));
    struct Przypadek {
        int uklad;
        int szerokosc, wysokosc;
    };
    // 301 / (800 / 600) = 225.75: the height is truncated.
    for (const auto& p : {Przypadek{0, 600, 225}, Przypadek{1, 800, 301}}) {
        SCOPED_TRACE(p.uklad);
        Ust.gAdvComboBoxUkladNaglowka = p.uklad;
        forma->DodajNaglowek(false, QString(), QString(), true);
        const auto obrazy = Obrazy(forma->RichViewEditHeader);
        ASSERT_EQ(obrazy.size(), 1u);
        EXPECT_EQ(obrazy.front().width(), p.szerokosc);
        EXPECT_EQ(obrazy.front().height(), p.wysokosc);
    }
}

TEST_F(Naglowek, BrakujacyLubZepsutyPlikLogo)
{
    // These bytes open with the PNG signature but no image follows, so the file looks like a PNG
    // and fails only on decoding.
    wspolne::Zapisz(mir::Foldery().FolderDanych + "zepsute.png", QByteArray("\x89PNG\r\n\x1a\n to nie obraz"));
    LinieUstawien(QStringLiteral("Przychodnia"));
    for (const char* nazwa : {"brak.png", "zepsute.png"}) {
        SCOPED_TRACE(nazwa);
        Ust.NaglowekLogo = QString::fromLatin1(nazwa);
        // DodajLogo returns 0 when it adds nothing, and 1 on success, as the next test shows.
        EXPECT_EQ(forma->DodajLogo(mir::Foldery().FolderDanych + nazwa, 600, nullptr), 0);
        for (int uklad : {0, 1}) {
            Ust.gAdvComboBoxUkladNaglowka = uklad;
            forma->DodajNaglowek(false, QString(), QString(), true);
            EXPECT_TRUE(Obrazy(forma->RichViewEditHeader).empty());
            // The header text must survive a bad logo in both layouts.
            EXPECT_FALSE(Tabele(forma->RichViewEditHeader).empty());
        }
    }
}

TEST_F(Naglowek, LogoNaKoncuTresciGdyBezTabeli)
{
    wspolne::Zapisz(mir::Foldery().FolderDanych + "a.png", Png(40, 20));
    forma->WyczyscDokument();
    TFormCreateWydruk::DodajTekst(&forma->RichViewEdit1, "Logo:", 0, 3);
    EXPECT_EQ(forma->DodajLogo(mir::Foldery().FolderDanych + "a.png", 0, nullptr), 1);
    // Still one paragraph: the picture joins the end of "Logo:" instead of opening a paragraph of
    // its own. The width argument of 0 leaves it at 40 px.
    EXPECT_EQ(pomoc::Akapity(forma->RichViewEdit1).size(), 1u);
    ASSERT_EQ(Obrazy(forma->RichViewEdit1).size(), 1u);
    EXPECT_EQ(Obrazy(forma->RichViewEdit1).front().width(), 40);
}

TEST_F(Naglowek, KopiaRoboczaJpeg)
{
    const QString zrodlo = mir::Foldery().FolderDanych + "a.png";
    wspolne::Zapisz(zrodlo, Png(640, 480));
    QRect r;
    const QString kopia = KonwertujObrazNaJpeg(zrodlo, 320, &r);
    EXPECT_EQ(kopia, mir::Foldery().FolderKonfiguracji + "tempfile.jpg");
    // The rectangle reports the size of the source, not of the copy, which is 320 wide and so 480
    // * 320 / 640 = 240 high.
    EXPECT_EQ(r, QRect(0, 0, 640, 480));
    // The copy has one fixed name, so its bytes are kept here to compare after the failed
    // conversion.
    const QByteArray dobra = wspolne::Czytaj(kopia);
    ASSERT_TRUE(dobra.startsWith("\xff\xd8\xff"));
    QImage jpeg;
    ASSERT_TRUE(jpeg.loadFromData(dobra, "JPEG"));
    EXPECT_EQ(jpeg.size(), QSize(320, 240));

    // A failed conversion leaves the previous copy whole and no stray file beside it.
    wspolne::Zapisz(mir::Foldery().FolderDanych + "zly.jpg", QByteArray("nie jpeg"));
    EXPECT_TRUE(KonwertujObrazNaJpeg(mir::Foldery().FolderDanych + "zly.jpg", 320, nullptr).isEmpty());
    EXPECT_EQ(wspolne::Czytaj(kopia), dobra);
    EXPECT_EQ(QDir(mir::Foldery().FolderKonfiguracji).entryList(QDir::Files), QStringList{"tempfile.jpg"});

    // A folder that refuses the copy gives an empty path, not a broken logo.
    QFile::setPermissions(mir::Foldery().FolderKonfiguracji, QFile::ReadOwner | QFile::ExeOwner);
    QFile::remove(kopia);
    // A process with enough privileges can write despite the folder's permissions. The probe finds
    // that out, and the check is then skipped instead of failing.
    const bool mozna = QFile(mir::Foldery().FolderKonfiguracji + "proba").open(QIODevice::WriteOnly);
    if (!mozna) {
        EXPECT_TRUE(KonwertujObrazNaJpeg(zrodlo, 320, nullptr).isEmpty());
    }
    // Write permission comes back so that files in the folder can be created and removed again.
    QFile::setPermissions(mir::Foldery().FolderKonfiguracji, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
