// The forms' box tables against a fixture typed from the forms' descriptions, and the boxes' texts and
// conditions as the dialogs' values decide them.
#include "reports/formularze/PlotnoNagrywajace.h"

#include "print/StylWydruku.h"
#include "reports/FormularzeUrzedowe.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace formularze_test {
namespace {

using mir::raporty::OpisFormularza;
using mir::raporty::PoleFormularza;
using mir::raporty::ZrodloPol;

// Puts a box into the wording of the list file: position, arrangement, line height, flags. Linii
// above 0 decides first; otherwise a width of 0 or more is a comb and a negative one is an
// alignment, -1 left, -2 centre, anything lower right. A bold box at 10, 20 with width 300, 4
// lines and line height 50 gives "10 20 to300/4 50 B".
QString Opis(const PoleFormularza& p)
{
    QString ulozenie;
    if (p.Linii > 0)
        ulozenie = QStringLiteral("to%1/%2").arg(p.Szerokosc).arg(p.Linii);
    else if (p.Szerokosc >= 0)
        ulozenie = QStringLiteral("comb%1").arg(p.Szerokosc);
    else
        ulozenie = p.Szerokosc == -1 ? QStringLiteral("left") : p.Szerokosc == -2 ? QStringLiteral("centre") : QStringLiteral("right");
    // The QString around the first piece is needed, as two plain string literals cannot be added.
    // The letters come in the order B, U, W, and a box without flags shows "-".
    QString flagi = QString(p.Pogrubione ? "B" : "") + (p.Wielkie ? "U" : "") + (p.Biale ? "W" : "");
    return QStringLiteral("%1 %2 %3 %4 %5").arg(p.X).arg(p.Y).arg(ulozenie).arg(p.WysokoscLinii).arg(flagi.isEmpty() ? QStringLiteral("-") : flagi);
}

TEST(OpisyFormularzy, PolaZgodneZWykazem)
{
    QFile f(QStringLiteral(MIR_TESTS_DIR "/reports/formularze/pola_formularzy.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QMap<QString, QStringList> wykaz;  // "form page" -> lines
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        const QStringList c = l.split(QLatin1Char(' '));
        // The first two words make the key and the rest is the box: a line "X 2 10 20 left 40 -"
        // goes under "X 2". Lines keep the order of the file, which has to be the order of the
        // boxes on the page, since the lists are compared whole.
        wykaz[c[0] + QLatin1Char(' ') + c[1]] << c.mid(2).join(QLatin1Char(' '));
    }
    const struct {
        OpisFormularza opis;
        int stron;
        const char* wzor1;
    } formularze[] = {{mir::raporty::FormularzZleceniaWyrobow(), 5, "zlecenie_wyroby_med_072023_1.jpeg"},
                      {mir::raporty::FormularzOL9N14(true), 2, "N_9_2_4_1.jpeg"},
                      {mir::raporty::FormularzOL9N14(false), 2, "N-14_1.jpeg"},
                      {mir::raporty::FormularzNiepelnosprawnosci(), 2, "zl_1.jpeg"}};
    for (const auto& fm : formularze) {
        // These stop the test, because the loop below indexes Strony by the page count and the
        // check after them reads Wzory[0].
        ASSERT_EQ(fm.opis.Strony.size(), fm.stron) << fm.opis.Prefiks.toStdString();
        ASSERT_EQ(fm.opis.Wzory.size(), fm.stron);
        EXPECT_EQ(fm.opis.Wzory[0], QString::fromLatin1(fm.wzor1));
        for (int s = 1; s <= fm.stron; ++s) {
            QStringList jest;
            for (const PoleFormularza& p : fm.opis.Strony[s - 1])
                jest << Opis(p);
            // Pages count from 1 in the file and from 0 in Strony. A page absent from the file
            // gives an empty list here, which differs from any page with boxes.
            EXPECT_EQ(jest, wykaz.value(fm.opis.Prefiks + QStringLiteral(" %1").arg(s)))
                << fm.opis.Prefiks.toStdString() << " page " << s << "\n"
                << jest.join(QLatin1Char('\n')).toStdString();
        }
    }
    EXPECT_EQ(mir::raporty::FormularzOL9N14(true).Tytul, QStringLiteral("Zaświadczenie o stanie zdrowia OL-9"));
    EXPECT_EQ(mir::raporty::FormularzOL9N14(false).Tytul, QStringLiteral("Zaświadczenie o stanie zdrowia N-14"));
    EXPECT_EQ(mir::raporty::FormularzNiepelnosprawnosci().Tytul,
              QStringLiteral("Zaświadczenie lekarskie [Orzekanie o Niepełnosprawności]"));
    EXPECT_EQ(mir::raporty::FormularzZleceniaWyrobow().Tytul, QStringLiteral("Zlecenie Na Zaopatrzenie W Wyroby Medyczne"));
}

// The boxes a page draws with these values, in order: "x,y text" for one line, "x,y [z] text" for a
// wrapped text, "x,y [w]" for a white-out; the texts before upper-casing.
QStringList Rysunek(const QVector<PoleFormularza>& pola, const ZrodloPol& z)
{
    QStringList wynik;
    // The condition is asked before the text. A one-line box is listed even when its text is
    // empty, which leaves the position and a trailing blank; a wrapped box with no text is listed
    // as a white-out if it has one and otherwise left out.
    for (const PoleFormularza& p : pola) {
        if (!mir::raporty::WarunekPola(p, z))
            continue;
        const QString t = mir::raporty::TekstPola(p, z);
        if (p.Linii == 0)
            wynik << QStringLiteral("%1,%2 %3").arg(p.X).arg(p.Y).arg(t);
        else if (!t.isEmpty())
            wynik << QStringLiteral("%1,%2 [z] %3").arg(p.X).arg(p.Y).arg(t);
        else if (p.Biale)
            wynik << QStringLiteral("%1,%2 [w]").arg(p.X).arg(p.Y);
    }
    return wynik;
}

// Matching the beginning lets a case name just a position, whatever text is drawn there, or add
// the start of the text: "200,2351 [z] nie może" matches the longer "nie może jechać".
bool Zawiera(const QStringList& l, const QString& poczatek)
{
    for (const QString& s : l)
        if (s.startsWith(poczatek))
            return true;
    return false;
}

class Warunki : public ::testing::Test {
protected:
    static void SetUpTestSuite() { mir::druk::ZarejestrujCzcionki(); }
};

TEST_F(Warunki, ZnacznikiIPolaWarunkowe)
{
    const auto zlecenie = mir::raporty::FormularzZleceniaWyrobow();
    const auto ol9 = mir::raporty::FormularzOL9N14(true);
    const auto n14 = mir::raporty::FormularzOL9N14(false);
    // The memo texts are set in every case, so a box missing from the page is missing because of
    // its condition and not for want of text. The cases go in pairs, and what one setting of the
    // control draws the other must leave out.
    const struct {
        const OpisFormularza* opis;
        int strona;
        const char* kontrolka;
        bool zaznaczona;
        QStringList sa, niema;
    } przypadki[] = {
        {&zlecenie, 1, "KontynuacjaZlecenia", true, {"1670,722"}, {"1158,722"}},
        {&zlecenie, 1, "KontynuacjaZlecenia", false, {"1158,722"}, {"1670,722"}},
        {&zlecenie, 2, "CheckBoxSkrocenie", true, {"655,1898 [z] kryterium", "655,1989 [z] uzasadnienie", "472,1998"}, {}},
        {&zlecenie, 2, "CheckBoxSkrocenie", false, {}, {"655,1898", "655,1989", "472,1998"}},
        {&ol9, 2, "RBZSZZD", true, {"640,2128"}, {"640,2237", "200,2351"}},
        {&ol9, 2, "RBZSZZD", false, {"640,2237", "200,2351 [z] nie może"}, {"640,2128"}},
        {&n14, 2, "RBZSZZD", true, {"229,2060"}, {"501,2056", "225,2214"}},
        {&n14, 2, "RBZSZZD", false, {"501,2056", "225,2214 [z] nie może"}, {"229,2060"}},
    };
    for (const auto& c : przypadki) {
        ZrodloPol z;
        z.Migawka.Teksty[QStringLiteral("MemoSkrocenieKryterium")] = QStringLiteral("kryterium");
        z.Migawka.Teksty[QStringLiteral("MemoSkrocenieUzasadnienie")] = QStringLiteral("uzasadnienie");
        z.Migawka.Teksty[QStringLiteral("MemoZSZNZ")] = QStringLiteral("nie może jechać");
        z.Migawka.Zaznaczenia[QString::fromLatin1(c.kontrolka)] = c.zaznaczona;
        const QStringList r = Rysunek(c.opis->Strony[c.strona - 1], z);
        for (const QString& s : c.sa)
            EXPECT_TRUE(Zawiera(r, s)) << c.kontrolka << c.zaznaczona << " " << s.toStdString() << "\n"
                                       << r.join(QLatin1Char('\n')).toStdString();
        for (const QString& s : c.niema)
            EXPECT_FALSE(Zawiera(r, s)) << c.kontrolka << c.zaznaczona << " " << s.toStdString();
    }
}

TEST_F(Warunki, PodkreslenieDokumentuN14)
{
    const auto n14 = mir::raporty::FormularzOL9N14(false);
    // Index 1 puts the underline at 988, twelve characters long; 0, 2 and no index at all put it
    // at 1321, six long. The -1 is not stored but stands for a list with nothing recorded, which
    // has to behave like 0.
    const struct {
        int indeks;
        const char* oczekiwane;
        const char* bez;
    } przypadki[] = {{1, "988,910 ____________", "1321,910"},
                     {0, "1321,910 ______", "988,910"},
                     {2, "1321,910 ______", "988,910"},
                     {-1, "1321,910 ______", "988,910"}};
    for (const auto& c : przypadki) {
        ZrodloPol z;
        if (c.indeks >= 0)
            z.Migawka.Indeksy[QStringLiteral("AdvComboBoxNazwaDokumentu")] = c.indeks;
        const QStringList r = Rysunek(n14.Strony[0], z);
        EXPECT_TRUE(r.contains(QString::fromLatin1(c.oczekiwane))) << c.indeks << r.join('\n').toStdString();
        EXPECT_FALSE(Zawiera(r, QString::fromLatin1(c.bez))) << c.indeks;
    }
}

// Each answer is marked by two underlines at the same x, the second 2 lower, as 561,1187 and
// 561,1189. The index moves the mark: CBWglad has it at 561 for 0 and at 444 for 1.
TEST_F(Warunki, ZnakiOdpowiedziNiepelnosprawnosciDwaRazy)
{
    const auto zl = mir::raporty::FormularzNiepelnosprawnosci();
    ZrodloPol z;
    z.Migawka.Indeksy[QStringLiteral("CBWglad")] = 0;
    z.Migawka.Indeksy[QStringLiteral("CBWgladStalaOpieka")] = 1;
    z.Migawka.Indeksy[QStringLiteral("CBWgladNieDojazd")] = 1;
    QStringList znaki;
    for (const QString& s : Rysunek(zl.Strony[1], z))
        if (s.contains(QLatin1Char('_')))
            znaki << s;
    // The extra parentheses keep the commas of the braces from being read as further macro
    // arguments.
    EXPECT_EQ(znaki, (QStringList{"561,1187 _____", "561,1189 _____", "489,1530 ______", "489,1532 ______",
                                  "1110,1679 ______", "1110,1681 ______"}));
    z.Migawka.Indeksy[QStringLiteral("CBWglad")] = 1;
    z.Migawka.Indeksy[QStringLiteral("CBWgladStalaOpieka")] = 0;
    // With the index taken away a mark is still expected, at 1227: this question falls back to an
    // answer instead of staying unmarked.
    z.Migawka.Indeksy.remove(QStringLiteral("CBWgladNieDojazd"));
    znaki.clear();
    for (const QString& s : Rysunek(zl.Strony[1], z))
        if (s.contains(QLatin1Char('_')))
            znaki << s;
    EXPECT_EQ(znaki, (QStringList{"444,1187 ______", "444,1189 ______", "604,1530 _____", "604,1532 _____",
                                  "1227,1679 _____", "1227,1681 _____"}));
}

// A white-out painted after a memo would hide it, so the order of the boxes in the description
// matters. RysujPolaStrony draws a page into a recorder whose entries keep the drawing order; 'w'
// is a white-out and 'z' a wrapped text.
TEST_F(Warunki, WybieleniaPrzedNotatkami)
{
    const auto zl = mir::raporty::FormularzNiepelnosprawnosci();
    ZrodloPol z;
    for (int i = 1; i <= 7; ++i)
        z.Migawka.Teksty[QStringLiteral("MemoNumer%1").arg(i)] = QStringLiteral("opis %1").arg(i);
    z.Migawka.Teksty.remove(QStringLiteral("MemoNumer3"));  // its white-out paints all the same
    for (int s = 0; s < 2; ++s) {
        PlotnoNagrywajace p;
        mir::raporty::RysujPolaStrony(p, zl.Strony[s], z);
        // Filled while walking through the entries, so at a memo it holds just the white-outs
        // painted before it.
        QVector<QRect> wybielone;
        int notatek = 0;
        for (const Wpis& w : p.wpisy) {
            if (w.rodzaj == 'w') {
                wybielone << w.prostokat;
                continue;
            }
            if (w.rodzaj != 'z')
                continue;
            ++notatek;
            // No later white-out covers any part of the memo.
            for (const Wpis& pozniej : p.wpisy.mid(p.wpisy.indexOf(w) + 1))
                EXPECT_FALSE(pozniej.rodzaj == 'w' && pozniej.prostokat.intersects(w.prostokat)) << w.tekst.toStdString();
            // The memo's starting point has to lie on an earlier white-out; one point is tested,
            // not the whole rectangle.
            bool naBialym = false;
            for (const QRect& r : wybielone)
                naBialym |= r.contains(QPoint(w.x, w.y));
            EXPECT_TRUE(naBialym) << w.tekst.toStdString();
        }
        EXPECT_EQ(wybielone.size(), s == 0 ? 8 : 6);
        // Seven memos less the removed MemoNumer3 leave six with text, three on each page.
        EXPECT_EQ(notatek, s == 0 ? 3 : 3);
    }
}

TEST_F(Warunki, TekstySkladane)
{
    ZrodloPol z;
    // A fixed day takes the place of today, so the printed dates can be written out: 07-03-2026
    // where dashes are kept and 07032026 where they are dropped.
    z.Dzis = QDate(2026, 3, 7);
    z.Miejscowosc = QStringLiteral("Łódź");
    // A reference, so values added later reach z: the street set further down is seen by the N-14
    // form and not by the pages drawn before it.
    uslugi::MigawkaFormularza& m = z.Migawka;
    m.Teksty[QStringLiteral("AdvEditPacjentPacjentImie")] = QStringLiteral("Łucja");
    m.Teksty[QStringLiteral("AdvEditPacjentPacjentNazwisko")] = QStringLiteral("Żółkiewska");
    m.Teksty[QStringLiteral("AdvEditPacjentPacjentDataUr")] = QStringLiteral("30-11-1975");
    m.Teksty[QStringLiteral("AdvEditMiejsceUrodzenia")] = QStringLiteral("Gniezno");
    m.Teksty[QStringLiteral("AdvEditAdrKod")] = QStringLiteral("62-200");
    m.Teksty[QStringLiteral("AdvEditAdrMsc")] = QStringLiteral("Gniezno");
    m.Teksty[QStringLiteral("AdvEditAdrUlicaNr")] = QStringLiteral("5/7");
    m.Teksty[QStringLiteral("AdvComboBoxKodUprawnienNR")] = QStringLiteral("ab-12");
    m.Teksty[QStringLiteral("DateTimePickerData")] = QStringLiteral("01-02-2026");
    // Rows outside, columns inside: row 0 is blank, and row 1 holds "-1,25" in column 1 and "2" in
    // column 4.
    m.Siatki[QStringLiteral("AdvStringGridOkulary")] = {{{}, {}, {}, {}, {}},
                                                       {{}, {QStringLiteral("-1,25")}, {}, {}, {QStringLiteral("2")}}};
    const QStringList zl1 = Rysunek(mir::raporty::FormularzNiepelnosprawnosci().Strony[0], z);
    // This form prints the surname first; the N-14 below prints the given name first from the same
    // two edits.
    EXPECT_TRUE(zl1.contains(QStringLiteral("707,829 Żółkiewska Łucja"))) << zl1.join('\n').toStdString();
    EXPECT_TRUE(zl1.contains(QStringLiteral("789,945 62-200 Gniezno 5/7")));
    EXPECT_TRUE(zl1.contains(QStringLiteral("887,895 30-11-1975 Gniezno")));
    EXPECT_TRUE(zl1.contains(QStringLiteral("1800,282 Łódź")));
    EXPECT_TRUE(zl1.contains(QStringLiteral("1800,340 07-03-2026 r.")));
    const QStringList ol9 = Rysunek(mir::raporty::FormularzOL9N14(true).Strony[0], z);
    // The date edit is printed without its dashes: 30-11-1975 becomes eight digits.
    EXPECT_TRUE(ol9.contains(QStringLiteral("997,1664 30111975"))) << ol9.join('\n').toStdString();
    // The identity document's three parts are joined as they are, blanks and all.
    EXPECT_TRUE(ol9.contains(QStringLiteral("997,1529   ")));
    const QStringList ol92 = Rysunek(mir::raporty::FormularzOL9N14(true).Strony[1], z);
    EXPECT_TRUE(ol92.contains(QStringLiteral("327,3156 07032026")));
    m.Teksty[QStringLiteral("AdvEditAdrUlica")] = QStringLiteral("Długa");
    const QStringList n14 = Rysunek(mir::raporty::FormularzOL9N14(false).Strony[0], z);
    EXPECT_TRUE(n14.contains(QStringLiteral("868,550 Łucja Żółkiewska"))) << n14.join('\n').toStdString();
    EXPECT_TRUE(n14.contains(QStringLiteral("1056,810 62-200 Gniezno, Długa 5/7")));
    EXPECT_TRUE(n14.contains(QStringLiteral("2059,274 07-03-2026 r.")));
    EXPECT_TRUE(n14.contains(QStringLiteral("1963,274 Łódź")));
    const QStringList z1 = Rysunek(mir::raporty::FormularzZleceniaWyrobow().Strony[0], z);
    EXPECT_TRUE(z1.contains(QStringLiteral("751,2281  Nr dokumentu uprawnień: ab-12"))) << z1.join('\n').toStdString();
    // An empty document edit leaves a lone space, which draws but shows nothing.
    EXPECT_TRUE(z1.contains(QStringLiteral("751,2246  ")));
    const QStringList z2 = Rysunek(mir::raporty::FormularzZleceniaWyrobow().Strony[1], z);
    // The date comes from DateTimePickerData, 01-02-2026, and not from Dzis.
    EXPECT_TRUE(z2.contains(QStringLiteral("507,2451 01-02-2026 r."))) << z2.join('\n').toStdString();
    // Grid cells (column 1, row 1) and (column 4, row 1); the empty ones give no text.
    EXPECT_TRUE(z2.contains(QStringLiteral("746,1547 -1,25")));
    EXPECT_TRUE(z2.contains(QStringLiteral("1354,1547 2")));
    EXPECT_TRUE(z2.contains(QStringLiteral("983,1547 ")));
}

}  // namespace
}  // namespace formularze_test
