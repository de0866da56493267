/*
 * Builds the official medical forms as filled page images: a table of boxes per page says what to
 * write, where and when, and the drawing code lays the values from the wizard's snapshot over the
 * page template. A Formularz function returns that table, ZbudujFormularz goes through its pages,
 * and for each box WarunekPola decides whether it shows, TekstPola finds its text and RysujTekst
 * places it. Coordinates are pixels of the full page image, with y at the top of a line. Boxes are
 * painted in list order, so a white-out must stand before the text that goes over it. Each
 * finished page is stored as two JPEG files, while the document body gets one empty paragraph per
 * page.
 */
#include "reports/FormularzeUrzedowe.h"

#include "data/stanowiska/Stanowiska.h"
#include "data/util/Pliki.h"
#include "data/util/Teksty.h"
#include "data/util/ZapisPliku.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/widgets/TWaitCursor.h"
#include "print/MalowanieStron.h"
#include "print/ObrazyWydruku.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "reports/ZestawMedycynyPracy.h"

#include <QtCore/QBuffer>
#include <QtCore/QLocale>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>

#include <cmath>

namespace mir::raporty {

// Text boxes ----------------------------------------------------------------------------------------------

int PlotnoFormularza::SzerokoscTekstu(const QFont& czcionka, const QString& tekst)
{
    return QFontMetrics(czcionka).horizontalAdvance(tekst);
}

// The positions were measured on a Windows canvas: a line's baseline stands the font's Windows ascent below
// the line's top, and lines follow at its Windows line height. Qt's own ascent and line spacing of Wine's
// Tahoma are about a fifth smaller, which lifted every value off its field.
void PlotnoObrazu::Tekst(const QFont& czcionka, int x, int y, const QString& tekst)
{
    p_.setFont(czcionka);
    p_.setPen(Qt::black);
    // drawText with a point takes the baseline, while callers pass the top of the line, so the
    // ascent is added here.
    p_.drawText(QPointF(x, y + mir::druk::MetrykiCzcionkiWindows(czcionka).Wznios), tekst);
}

// Each paragraph is wrapped by its own QTextLayout, but the vertical step comes from the Windows
// metrics, not from Qt's line height. An empty paragraph still yields one line, so blank lines in
// a memo keep their height.
void PlotnoObrazu::TekstZawijany(const QFont& czcionka, const QRect& prostokat, const QString& tekst)
{
    const mir::druk::MetrykiWindows m = mir::druk::MetrykiCzcionkiWindows(czcionka);
    p_.save();
    p_.setPen(Qt::black);
    // Text that does not fit is cut at the box. The save and restore around it keep this clip from
    // staying on the painter and hiding the boxes drawn later.
    p_.setClipRect(prostokat, Qt::IntersectClip);
    QTextOption opcje(Qt::AlignLeft);
    opcje.setWrapMode(QTextOption::WordWrap);
    double gora = prostokat.top();  // of the next line
    for (const QString& akapit : tekst.split(QLatin1Char('\n'))) {
        // Only whole paragraphs below the box are skipped; surplus lines of a paragraph already
        // begun are laid out and then clipped.
        if (gora > prostokat.bottom())
            break;
        QTextLayout uklad(akapit, czcionka, p_.device());
        uklad.setTextOption(opcje);
        uklad.beginLayout();
        for (QTextLine linia = uklad.createLine(); linia.isValid(); linia = uklad.createLine()) {
            linia.setLineWidth(prostokat.width());
            // A layout line is positioned by its top and puts its baseline one Qt ascent lower, so
            // the difference of the ascents is added. With gora 100, a Windows ascent of 30 and a
            // Qt ascent of 24 the line goes to 106 and its baseline to 130, as in Tekst.
            linia.setPosition(QPointF(0, gora + m.Wznios - linia.ascent()));
            gora += m.WysokoscLinii;
        }
        uklad.endLayout();
        // The lines already carry absolute vertical positions, so only the left edge is given as
        // the origin.
        uklad.draw(&p_, QPointF(prostokat.left(), 0));
    }
    p_.restore();
}

void PlotnoObrazu::Wybiel(const QRect& prostokat)
{
    p_.fillRect(prostokat, Qt::white);
}

QFont CzcionkaPolaFormularza(int wysokoscLinii, bool pogrubiona)
{
    mir::druk::ZarejestrujCzcionki();
    QFont f(QStringLiteral("Tahoma"));
    // The size is cut to whole points first and only then turned into pixels at 96 dpi: a line
    // height of 45 gives 31.5, so 31 points, then 41.3, so 41 pixels. The lower bound of 1 is
    // there because Qt refuses a pixel size of zero.
    const int punkty = static_cast<int>(0.7 * wysokoscLinii);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(punkty * 96.0 / 72.0))));
    f.setBold(pogrubiona);
    mir::druk::BezLigatur(f);
    return f;
}

namespace {

// What a printer leaves unprinted at the sheet's edge, taken as 5 mm of the 300-dpi page.
constexpr int kMarginesStronyFormularza = 59;

// The font narrowed so that a line starting at x ends before the page's right margin: a text longer than
// the room after its box (the reminder that stands for a missing locality) keeps its place and is not cut
// off by the edge of the sheet. A text that fits keeps the font as it is.
QFont ZwezonaDoKrawedzi(PlotnoFormularza& plotno, QFont f, int x, const QString& t)
{
    const int miejsce = SzerokoscStronyFormularza - kMarginesStronyFormularza - x;
    const int szerokosc = plotno.SzerokoscTekstu(f, t);
    // With no room left of the margin no narrowing could help, so the font stays as it is.
    if (miejsce <= 0 || szerokosc <= miejsce)
        return f;
    // Advances round per glyph: a step or two below the proportion may still be needed.
    for (int procent = std::max(1, miejsce * 100 / szerokosc); procent >= 1; --procent) {
        // The stretch is a percentage. With 500 px of room and a text 800 px wide the first try is
        // 62, then 61 and so on until the measured width fits; at 1 the loop ends whatever the
        // width.
        f.setStretch(procent);
        if (plotno.SzerokoscTekstu(f, t) <= miejsce)
            break;
    }
    return f;
}

}  // namespace

// The meaning of szerokosc depends on the mode. For a multi-line box it is the x of the right
// edge, not a width. For a single line a positive value is the width of one character cell, and
// -1, -2 and -3 anchor the text at x by its left end, middle or right end. Capitals and bold act
// only on single lines, the white fill only on multi-line boxes.
void RysujTekst(PlotnoFormularza& plotno, int x, int y, int szerokosc, int wysokoscLinii, const QString& tekst,
                bool wieleLinii, int liczbaLinii, bool wielkieLitery, bool bialeTlo, bool pogrubiony)
{
    if (wieleLinii) {
        const int dol = y + liczbaLinii * wysokoscLinii;
        // A QRect made from two corners includes the second one, hence the minus one: a box from
        // 420, 1154 to the edge 2245 with a height of 307 fills x 420 to 2244 and y 1154 to 1460.
        if (bialeTlo)
            plotno.Wybiel(QRect(QPoint(x, y), QPoint(szerokosc, dol) - QPoint(1, 1)));
        // This test must stay after the fill, since a white-out is a box without text.
        if (tekst.isEmpty())
            return;
        QString t = tekst;
        // TekstZawijany splits on the line feed alone. The pair is replaced before the single
        // carriage return, otherwise one Windows line end would become two breaks.
        t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // The text area reaches half a line below the filled one, so the last line is not clipped
        // tightly: six lines of 40 from y 1154 end at 1394, and text may show down to 1413.
        plotno.TekstZawijany(CzcionkaPolaFormularza(wysokoscLinii, false),
                             QRect(QPoint(x, y), QPoint(szerokosc, dol + wysokoscLinii / 2) - QPoint(1, 1)), t);
        return;
    }
    if (szerokosc < -3 || tekst.isEmpty())
        return;
    const QFont f = CzcionkaPolaFormularza(wysokoscLinii, pogrubiony);
    // Capitals are made before measuring, because centred and right-aligned positions depend on
    // the width of the text really drawn. The Polish locale is named so that the result does not
    // follow the system's settings.
    const QString t = wielkieLitery ? QLocale(QLocale::Polish, QLocale::Poland).toUpper(tekst) : tekst;
    switch (szerokosc) {
    case -1:
        // Only left-anchored text is narrowed to the sheet; centred and right-aligned text keeps
        // its font.
        plotno.Tekst(ZwezonaDoKrawedzi(plotno, f, x, t), x, y, t);
        return;
    case -2:
        plotno.Tekst(f, x - plotno.SzerokoscTekstu(f, t) / 2, y, t);
        return;
    case -3:
        plotno.Tekst(f, x - plotno.SzerokoscTekstu(f, t), y, t);
        return;
    default:
        break;
    }
    // One character per printed cell, centred in it. In cells of 61 a digit 25 px wide is shifted
    // by 18, and the eleventh digit's cell starts 610 px after x. A character wider than its cell
    // starts at the cell's left edge, as the shift is never negative.
    int p = x;
    for (const QChar c : t) {
        const QString znak(c);
        const int przesuniecie = std::max(0, (szerokosc - plotno.SzerokoscTekstu(f, znak)) / 2);
        plotno.Tekst(f, p + przesuniecie, y, znak);
        p += szerokosc;
    }
}

void RysujTekstPogrubiony(PlotnoFormularza& plotno, int x, int y, int szerokosc, int wysokoscLinii,
                          const QString& tekst, bool wieleLinii, int liczbaLinii, bool wielkieLitery, bool bialeTlo)
{
    RysujTekst(plotno, x, y, szerokosc, wysokoscLinii, tekst, wieleLinii, liczbaLinii, wielkieLitery, bialeTlo, true);
}

// The forms' boxes ------------------------------------------------------------------------------------------

namespace {

// These values must match the cases in RysujTekst, which draws nothing for a single line with a
// width below -3.
constexpr int kLewo = -1, kSrodek = -2, kPrawo = -3;

// Single-line box.
PoleFormularza J(const char* tekst, int x, int y, int szerokosc, int lh, bool wielkie = true,
                 const char* warunek = "", bool pogrubione = false)
{
    // tekst and warunek are small expressions read later by TekstPola and WarunekPola, not final
    // values. Linii and Biale are not set here and keep the type's defaults; M and W change them.
    PoleFormularza p;
    p.Tekst = QString::fromUtf8(tekst);
    p.X = x;
    p.Y = y;
    p.Szerokosc = szerokosc;
    p.WysokoscLinii = lh;
    p.Wielkie = wielkie;
    p.Warunek = QString::fromUtf8(warunek);
    p.Pogrubione = pogrubione;
    return p;
}

// Bold single-line box (the order's marks and its group-and-count box).
PoleFormularza B(const char* tekst, int x, int y, int szerokosc, int lh, const char* warunek = "")
{
    return J(tekst, x, y, szerokosc, lh, true, warunek, true);
}

// Multi-line box to the right edge `prawa`, `linii` lines.
PoleFormularza M(const char* tekst, int x, int y, int prawa, int linii, int lh, const char* warunek = "")
{
    // The right edge travels in the width argument, because RysujTekst reads it as an absolute x
    // once Linii is above zero.
    PoleFormularza p = J(tekst, x, y, prawa, lh, true, warunek);
    p.Linii = linii;
    return p;
}

// White-out: an empty multi-line box of one line with the white fill.
PoleFormularza W(int x, int y, int prawa, int lh)
{
    // The box has a single line, so lh is the full height of the cleared area.
    PoleFormularza p = M("", x, y, prawa, 1, lh);
    p.Wielkie = false;
    p.Biale = true;
    return p;
}

// The two strokes of a disability answer mark, 2 px apart, for the item index of `lista`.
void ZnakOdpowiedzi(QVector<PoleFormularza>& s, const char* lista, int xTak, int xNie, int y)
{
    // The two conditions exclude each other, so exactly one side gets its strokes: index 1 draws
    // at xNie, every other index at xTak.
    const QByteArray nie = QByteArray("#") + lista + "=1";
    const QByteArray tak = QByteArray("#") + lista + "!=1";
    for (int dy : {0, 2}) {
        s << J("=_____", xTak, y + dy, kLewo, 30, false, tak.constData());
        s << J("=______", xNie, y + dy, kLewo, 30, false, nie.constData());
    }
}

}  // namespace

OpisFormularza FormularzZleceniaWyrobow()
{
    OpisFormularza o;
    o.Prefiks = QStringLiteral("zlecenie");
    o.Tytul = QStringLiteral("Zlecenie Na Zaopatrzenie W Wyroby Medyczne");
    for (int n = 1; n <= 5; ++n)
        o.Wzory << NazwaStronyZleceniaWyrobow(n);
    // A tick box is a literal X centred in one cell as wide as the box, drawn under a condition.
    // The two marks for KontynuacjaZlecenia use opposite conditions, so one of them always
    // appears.
    QVector<PoleFormularza> s1{
        B("=X", 1670, 722, 44, 44, "KontynuacjaZlecenia"),
        B("=X", 1158, 722, 44, 44, "!KontynuacjaZlecenia"),
        J("AdvEditPacjentPacjentImie", 295, 1445, kLewo, 60),
        J("AdvEditPacjentPacjentNazwisko", 1102, 1445, kLewo, 60),
        J("AdvEditPacjentPacjentPesel", 291, 1567, 61, 59),
        J("AdvComboBoxKodUprawnien", 477, 2312, kSrodek, 45),
        J("@dokument:AdvComboBoxKodUprawnienRD:Rodzaj dokumentu", 751, 2246, kLewo, 35),
        J("@dokument:AdvComboBoxKodUprawnienNR:Nr dokumentu uprawnień", 751, 2281, kLewo, 35),
        J("@dokument:AdvComboBoxKodUprawnienDWAZ:Data ważności", 751, 2316, kLewo, 35),
        J("@dokument:AdvComboBoxKodUprawnienDWYS:Data wystawienia", 751, 2351, kLewo, 35),
        J("@dokument:AdvComboBoxKodUprawnienPWZWysyawcy:Numer PWZ wystawcy", 751, 2386, kLewo, 35),
        B("=X", 2006, 2260, 44, 44, "CheckBoxCiaza"),
    };
    QVector<PoleFormularza> s2{
        B("AdvEditGrupaiLiczba", 527, 652, kSrodek, 45),
        B("=X", 808, 660, 46, 46, "CheckBoxZaopLewostronne"),
        B("=X", 1044, 660, 46, 46, "CheckBoxZaopPrawostronne"),
        B("=X", 1291, 660, 46, 46, "CheckBoxZaopNiedotyczy"),
        J("CheckBoxLiczbaPrzetok", 527, 790, kSrodek, 45),
        B("=X", 808, 790, 46, 46, "CheckBoxPrzetoka1"),
        B("=X", 1010, 790, 46, 46, "CheckBoxPrzetoka2"),
        B("=X", 1223, 790, 46, 46, "CheckBoxPrzetoka3"),
        B("=X", 1420, 790, 46, 46, "CheckBoxPrzetoka4"),
        B("=X", 1649, 790, 46, 46, "CheckBoxPrzetoka5"),
        J("AdvEditLiczbaSztuk", 963, 1030, kSrodek, 45),
        J("AdvEditLiczbaSztukMsc", 1297, 1030, kSrodek, 45),
        J("AdvComboBoxOkres", 1641, 1030, kSrodek, 45),
        J("AdvComboBoxLiczbaMsc", 1988, 1030, kSrodek, 45),
        M("AdvEditKodICD10", 300, 900, 720, 6, 35),
        M("MemoWyrobMedyczny", 303, 1168, 786, 3, 30),
        M("MemoDodatkoweKryteria", 1041, 1168, 1427, 3, 30),
        M("MemoDodatkoweInformacjeOWyrobie", 1465, 1168, 2190, 3, 30),
        M("MemoUzasadnienieMedyczne", 303, 1354, 2183, 2, 30),
        J("AdvEditZrenice1", 2017, 1596, kPrawo, 47),
    };
    // The x of the middle of each of the four columns; the grid values are centred on it.
    const int kolumny[] = {746, 983, 1116, 1354};
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 4; ++r) {
            // Grid row 0 and column 0 are not drawn, since both counters start at 1. For row 3 and
            // column 2 the source is "@siatka:AdvStringGridOkulary:3:2", and the value lands at x
            // 983, y 1663.
            const QByteArray zrodlo = QByteArray("@siatka:AdvStringGridOkulary:") + QByteArray::number(r) + ":"
                                      + QByteArray::number(c);
            s2 << J(zrodlo.constData(), kolumny[c - 1], 1547 + 58 * (r - 1), kSrodek, 40);
        }
    // The three boxes for the shortened period share one condition, so text left in the memos is
    // not printed once the box is unticked.
    s2 << M("MemoSkrocenieKryterium", 655, 1898, 2190, 1, 40, "CheckBoxSkrocenie")
       << M("MemoSkrocenieUzasadnienie", 655, 1989, 2190, 2, 40, "CheckBoxSkrocenie")
       << B("=X", 472, 1998, 46, 46, "CheckBoxSkrocenie")
       << J("@data:DateTimePickerData", 507, 2451, kSrodek, 47, false);
    // The last three pages have no boxes but must be listed, because ZbudujFormularz takes the
    // page count from Strony and pairs its entries with Wzory by position.
    o.Strony = {s1, s2, {}, {}, {}};
    return o;
}

OpisFormularza FormularzOL9N14(bool ol9)
{
    OpisFormularza o;
    if (ol9) {
        o.Prefiks = QStringLiteral("n9");
        o.Tytul = QStringLiteral("Zaświadczenie o stanie zdrowia OL-9");
        o.Wzory = QStringList{QStringLiteral("N_9_2_4_1.jpeg"), QStringLiteral("N_9_2_4_2.jpeg")};
        // Identifiers and dates go into cells, so they must reach RysujTekst without separators:
        // the birth date loses its hyphens and today's date is formatted as eight bare digits.
        // MemoZSZNZ is printed only while RBZSZZD is not ticked, together with the second X.
        o.Strony = {
            {
                J("AdvEditPESEL", 997, 1408, 74, 72),
                J("@dokumentTozsamosci", 997, 1529, 40, 50),
                J("@bezMyslnikow:AdvEditPacjentPacjentDataUr", 997, 1664, 74, 72),
                J("AdvEditPacjentPacjentImie", 1006, 1820, 40, 50),
                J("AdvEditPacjentPacjentNazwisko", 1006, 1930, 40, 50),
                J("AdvEditAdrUlica", 1006, 2039, 40, 50),
                J("AdvEditAdrUlicaNr", 1006, 2147, 40, 50),
                J("AdvEditAdrKod", 1006, 2258, 40, 50),
                J("AdvEditAdrMsc", 1680, 2258, 40, 50),
                J("AdvEditPanstwo", 1006, 2365, 40, 50),
                M("MemoZSZCP", 198, 2820, 2290, 4, 45),
                M("MemoZSZCW", 198, 3117, 2290, 3, 45),
            },
            {
                M("MemoZSZOP", 200, 505, 2290, 11, 45),
                M("MemoZSZOW", 200, 1353, 2290, 11, 45),
                J("=X", 640, 2128, 73, 73, true, "RBZSZZD"),
                J("=X", 640, 2237, 73, 73, true, "!RBZSZZD"),
                M("MemoZSZNZ", 200, 2351, 2290, 3, 45, "!RBZSZZD"),
                J("AdvEditLiczbaZalacznikowZus", 630, 2690, kPrawo, 55),
                M("MemoZSZZA", 200, 2795, 2290, 3, 45),
                J("@dzis:ddMMyyyy", 327, 3156, 75, 60),
            },
        };
    } else {
        o.Prefiks = QStringLiteral("n14");
        o.Tytul = QStringLiteral("Zaświadczenie o stanie zdrowia N-14");
        o.Wzory = QStringList{QStringLiteral("N-14_1.jpeg"), QStringLiteral("N-14_2.jpeg")};
        // In the heading the locality ends at x 1963 and the date begins at 2059, so a long name
        // grows to the left and never into the date. Both keep their letter case. The two
        // underscore strokes depend on AdvComboBoxNazwaDokumentu: index 1 draws the one at 988,
        // any other index the one at 1321.
        o.Strony = {
            {
                J("@miejscowosc", 1963, 274, kPrawo, 50, false),
                J("@dzis:dd-MM-yyyy r.", 2059, 274, kLewo, 50, false),
                J("AdvEditPESEL", 486, 686, 107, 89),
                J("@imieNazwisko", 868, 550, kLewo, 50),
                J("@adres", 1056, 810, kLewo, 50),
                J("AdvEditNazwaDokumentuSeria", 1631, 911, kLewo, 50),
                J("AdvEditNazwaDokumentuNumer", 1921, 911, kLewo, 50),
                J("=______", 1321, 910, kLewo, 50, true, "#AdvComboBoxNazwaDokumentu!=1"),
                J("=____________", 988, 910, kLewo, 50, true, "#AdvComboBoxNazwaDokumentu=1"),
                M("MemoZSZCP", 225, 1240, 2245, 5, 55),
                M("MemoZSZCW", 225, 1635, 2245, 7, 55),
                M("MemoZSZOP", 225, 2264, 2245, 11, 55),
            },
            {
                M("MemoZSZWBP", 225, 398, 2245, 19, 59),
                M("MemoZSZOW", 225, 1704, 2245, 4, 60),
                J("=X", 229, 2060, 45, 61, true, "RBZSZZD"),
                J("=X", 501, 2056, 43, 59, true, "!RBZSZZD"),
                M("MemoZSZNZ", 225, 2214, 2245, 5, 62, "!RBZSZZD"),
                M("MemoZSZZA", 225, 2642, 2245, 3, 60),
            },
        };
    }
    return o;
}

OpisFormularza FormularzNiepelnosprawnosci()
{
    OpisFormularza o;
    o.Prefiks = QStringLiteral("zl");
    o.Tytul = QStringLiteral("Zaświadczenie lekarskie [Orzekanie o Niepełnosprawności]");
    o.Wzory = QStringList{QStringLiteral("zl_1.jpeg"), QStringLiteral("zl_2.jpeg")};
    // The eight white areas clear parts of the template and must stay ahead of the memo boxes,
    // which write over the same places; moved after them, they would erase the answers.
    QVector<PoleFormularza> s1{
        J("@miejscowosc", 1800, 282, kLewo, 40, false),
        J("@dzis:dd-MM-yyyy r.", 1800, 340, kLewo, 40, false),
        J("AdvEditPESEL", 615, 998, 59, 56),
        J("@nazwiskoImie", 707, 829, kLewo, 50),
        J("@adres", 789, 945, kLewo, 38),
        J("AdvEditNazwaDokumentuSeria", 1784, 1000, kLewo, 38),
        J("@urodzenie", 887, 895, kLewo, 38),
        W(420, 1154, 2245, 307),
        W(420, 1624, 2245, 570),
        W(420, 2249, 2245, 366),
        W(420, 2725, 2245, 377),
        W(1107, 1100, 2245, 307),
        W(1189, 1582, 2245, 570),
        W(1842, 2203, 2245, 366),
        W(876, 2681, 2245, 377),
        M("MemoNumer1", 460, 1154, 2245, 6, 40),
        M("MemoNumer2", 460, 1624, 2245, 12, 40),
        M("MemoNumer3", 460, 2249, 2245, 8, 40),
        M("MemoNumer4", 460, 2725, 2245, 9, 40),
    };
    // The same order holds here: six white areas first, then the memos that write into them.
    QVector<PoleFormularza> s2{
        W(291, 402, 2127, 205),
        W(291, 668, 2127, 145),
        W(291, 883, 2127, 223),
        W(483, 351, 2127, 205),
        W(1409, 615, 2127, 145),
        W(1855, 825, 2127, 223),
        M("MemoNumer5", 323, 402, 2127, 4, 40),
        M("MemoNumer6", 323, 668, 2127, 3, 40),
        M("MemoNumer7", 323, 883, 2127, 4, 40),
        J("CBWgladDokRok", 1408, 1273, kLewo, 50),
        J("CBWgladOpiekaRok", 1968, 1372, kLewo, 50),
    };
    // Each call adds four boxes, two strokes for either answer, of which two are drawn.
    ZnakOdpowiedzi(s2, "CBWglad", 561, 444, 1187);
    ZnakOdpowiedzi(s2, "CBWgladStalaOpieka", 604, 489, 1530);
    ZnakOdpowiedzi(s2, "CBWgladNieDojazd", 1227, 1110, 1679);
    for (PoleFormularza& p : s1)
        if (p.Linii)
            p.Wielkie = false;
    for (PoleFormularza& p : s2)
        if (p.Linii)
            p.Wielkie = false;
    o.Strony = {s1, s2};
    return o;
}

// Texts and conditions --------------------------------------------------------------------------------------

bool WarunekPola(const PoleFormularza& pole, const ZrodloPol& z)
{
    // The condition has four forms: empty is always true, a plain name asks for a ticked box, "!"
    // before it for an unticked one, and "#" compares the selected index of a list.
    const QString& w = pole.Warunek;
    if (w.isEmpty())
        return true;
    if (w.startsWith(QLatin1Char('#'))) {
        // The two-character operator is looked for first, because a search for "=" would also hit
        // the one inside "!=". In "#CBWglad!=1" the operator stands at 8, the name is the seven
        // characters before it and the number starts at 10.
        const bool rozne = w.contains(QLatin1String("!="));
        const int znak = w.indexOf(rozne ? QLatin1String("!=") : QLatin1String("="));
        const QString lista = w.mid(1, znak - 1);
        const int indeks = w.mid(znak + (rozne ? 2 : 1)).toInt();
        // Comparing with rozne flips the result for "!=": with index 0 against "!=1" the equality
        // is false, so the condition holds.
        return (z.Migawka.Indeks(lista) == indeks) != rozne;
    }
    if (w.startsWith(QLatin1Char('!')))
        return !z.Migawka.Zaznaczona(w.mid(1));
    return z.Migawka.Zaznaczona(w);
}

namespace {

// "postcode locality, street number", an empty part skipped with its separator.
QString Adres(const uslugi::MigawkaFormularza& m)
{
    QString a = PolaczTeksty(m.Tekst(QStringLiteral("AdvEditAdrKod")), QStringLiteral(" "),
                             m.Tekst(QStringLiteral("AdvEditAdrMsc")));
    a = PolaczTeksty(a, QStringLiteral(", "), m.Tekst(QStringLiteral("AdvEditAdrUlica")));
    return PolaczTeksty(a, QStringLiteral(" "), m.Tekst(QStringLiteral("AdvEditAdrUlicaNr")));
}

}  // namespace

QString TekstPola(const PoleFormularza& pole, const ZrodloPol& z)
{
    const uslugi::MigawkaFormularza& m = z.Migawka;
    const QString& t = pole.Tekst;
    // The first character picks the source: "=" gives the rest as it stands, "@" a composed value,
    // and anything else is the name of a control in the snapshot.
    if (t.startsWith(QLatin1Char('=')))
        return t.mid(1);
    if (!t.startsWith(QLatin1Char('@')))
        return m.Tekst(t);
    // Arguments are split at every colon, so a label or date format in a box's source must not
    // contain one.
    const QStringList c = t.mid(1).split(QLatin1Char(':'));
    const QString& rodzaj = c.at(0);
    const QString spacja = QStringLiteral(" ");
    if (rodzaj == QLatin1String("dokument")) {
        // A lone space for an empty edit keeps the line and prints nothing.
        const QString wartosc = m.Tekst(c.at(1));
        return wartosc.isEmpty() ? spacja : spacja + c.at(2) + QStringLiteral(": ") + wartosc;
    }
    if (rodzaj == QLatin1String("siatka")) {
        // A grid absent from the snapshot comes back empty, and a row or column past its end gives
        // no text, so a short grid leaves its cells blank.
        const auto siatka = m.Siatki.value(c.at(1));
        const int r = c.at(2).toInt(), k = c.at(3).toInt();
        return (r < siatka.size() && k < siatka.at(r).size()) ? siatka.at(r).at(k).Tekst : QString();
    }
    if (rodzaj == QLatin1String("data")) {
        const QString tekst = m.Tekst(c.at(1));
        // Only a real date in the dd-MM-yyyy form is reformatted; other text is printed as typed,
        // and the suffix follows in both cases.
        const QDate d = QDate::fromString(tekst, QStringLiteral("dd-MM-yyyy"));
        return (d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : tekst) + QStringLiteral(" r.");
    }
    if (rodzaj == QLatin1String("dzis")) {
        const QString format = c.at(1);
        // The suffix is three characters long and is kept out of the date format: "dd-MM-yyyy r."
        // formats with "dd-MM-yyyy" and gets " r." back afterwards.
        if (format.endsWith(QLatin1String(" r.")))
            return z.Dzis.toString(format.chopped(3)) + QStringLiteral(" r.");
        return z.Dzis.toString(format);
    }
    // Leaves one digit per cell: "01-02-1990" becomes "01021990".
    if (rodzaj == QLatin1String("bezMyslnikow"))
        return m.Tekst(c.at(1)).remove(QLatin1Char('-'));
    if (rodzaj == QLatin1String("dokumentTozsamosci"))
        return m.Tekst(QStringLiteral("AdvComboBoxNazwaDokumentu")) + spacja
               + m.Tekst(QStringLiteral("AdvEditNazwaDokumentuSeria")) + spacja
               + m.Tekst(QStringLiteral("AdvEditNazwaDokumentuNumer"));
    if (rodzaj == QLatin1String("imieNazwisko"))
        return m.Tekst(QStringLiteral("AdvEditPacjentPacjentImie")) + spacja
               + m.Tekst(QStringLiteral("AdvEditPacjentPacjentNazwisko"));
    if (rodzaj == QLatin1String("nazwiskoImie"))
        return m.Tekst(QStringLiteral("AdvEditPacjentPacjentNazwisko")) + spacja
               + m.Tekst(QStringLiteral("AdvEditPacjentPacjentImie"));
    if (rodzaj == QLatin1String("urodzenie"))
        return m.Tekst(QStringLiteral("AdvEditPacjentPacjentDataUr")) + spacja
               + m.Tekst(QStringLiteral("AdvEditMiejsceUrodzenia"));
    if (rodzaj == QLatin1String("adres"))
        return Adres(m);
    if (rodzaj == QLatin1String("miejscowosc"))
        return z.Miejscowosc;
    // An unknown kind gives an empty text, for which RysujTekst draws nothing.
    return QString();
}

void RysujPolaStrony(PlotnoFormularza& plotno, const QVector<PoleFormularza>& pola, const ZrodloPol& z)
{
    // A line count above zero is what selects the multi-line mode, and with it the other meaning
    // of Szerokosc.
    for (const PoleFormularza& p : pola)
        if (WarunekPola(p, z))
            RysujTekst(plotno, p.X, p.Y, p.Szerokosc, p.WysokoscLinii, TekstPola(p, z), p.Linii > 0, p.Linii,
                       p.Wielkie, p.Biale, p.Pogrubione);
}

// The page procedure ----------------------------------------------------------------------------------------

QStringList ZbudujFormularz(TFormCreateWydruk& forma, const OpisFormularza& opis, const ZrodloPol& z)
{
    ZacznijDokumentMedycynyPracy(forma, opis.Tytul);
    const int stron = opis.Strony.size();
    // Stays ahead of the page loop, because it works on the same prefix under which the loop then
    // writes its files.
    mir::druk::UsunStronyFormularza(opis.Prefiks, stron);

    QStringList brakujace;
    QImage strona(SzerokoscStronyFormularza, WysokoscStronyFormularza, QImage::Format_RGB32);
    for (int n = 1; n <= stron; ++n) {
        // Every page starts from white: a page without its template never shows the previous one's.
        strona.fill(Qt::white);
        {
            // The inner block ends the painter before the image is encoded below.
            QPainter p(&strona);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setRenderHint(QPainter::TextAntialiasing);
            const QString nazwa = n <= opis.Wzory.size() ? opis.Wzory.at(n - 1) : QString();
            const QString wzor = PlikKlasyfikacji(nazwa);
            // The template is drawn only if WzorStronyA4 accepts it, and any result other than 1
            // counts as a failure. The page is then whitened again, so a partly drawn template
            // cannot remain, and the values are still printed on it.
            if (!WzorStronyA4(wzor)
                || mir::druk::RysujObraz(p, wzor, SzerokoscStronyFormularza, WysokoscStronyFormularza, 0, 0) != 1) {
                brakujace << nazwa;
                strona.fill(Qt::white);
            }
            PlotnoObrazu plotno(p);
            RysujPolaStrony(plotno, opis.Strony.at(n - 1), z);
        }
        // The printed file is the drawn one: turning by code 10 changes no pixel, so both take the same bytes.
        QByteArray jpeg;
        // The page is encoded in memory once, before any file is touched; if encoding fails,
        // neither file is written.
        QBuffer bufor(&jpeg);
        bufor.open(QIODevice::WriteOnly);
        if (QImageWriter(&bufor, "jpeg").write(strona)) {
            ZapiszPlikCaly(mir::druk::PlikStronyFormularza(opis.Prefiks, n, true), jpeg);
            ZapiszPlikCaly(mir::druk::PlikStronyFormularza(opis.Prefiks, n, false), jpeg);
        }
    }
    // The body needs as many pages as the form, and a break goes before every paragraph but the
    // first: five pages take five empty paragraphs and four breaks.
    for (int n = 1; n <= stron; ++n) {
        if (n > 1)
            TFormCreateWydruk::ZlamStronePrzedNastepnym(forma.RichViewEdit1);
        TFormCreateWydruk::DodajTekst(&forma.RichViewEdit1, QString(), 12, 1);
    }
    ZakonczDokumentMedycynyPracy(forma);
    // The user is told only after the document is finished, in one message that names the
    // templates of all affected pages.
    if (!brakujace.isEmpty())
        KomunikatyLubOkienne(forma.Komunikaty)
            .Pokaz(QStringLiteral("Nie znaleziono wzoru strony formularza: ") + brakujace.join(QStringLiteral(", "))
                   + QStringLiteral("\n\nDane zostaną wydrukowane na czystej kartce. Wzory stron umieść w folderze: ")
                   + DolaczDoFolderu(FolderProgramu(), QStringLiteral("klasyfikacja")));
    return brakujace;
}

namespace {

ZrodloPol Zrodlo(const TFormCreateWydruk& forma, const uslugi::MigawkaFormularza& m)
{
    // Dzis is not set here, so the date boxes use whatever ZrodloPol starts with. The locality
    // belongs to the workstation of the form, not to the patient's address.
    ZrodloPol z;
    z.Migawka = m;
    z.Miejscowosc = ListaWszystkichStanowisk.Miejscowosc(forma.IdStanowiska);
    return z;
}

}  // namespace

void PrzygotujZlecenieWyrobyMedyczne(TFormCreateWydruk& forma, const uslugi::MigawkaFormularza& m)
{
    // Lives until the function returns, so it spans the drawing of all five pages.
    TWaitCursor kursor;
    ZbudujFormularz(forma, FormularzZleceniaWyrobow(), Zrodlo(forma, m));
}

void PrzygotujZaswiadczenieOL9N14(TFormCreateWydruk& forma, const uslugi::MigawkaFormularza& m, bool ol9)
{
    // The returned list of templates can be dropped, because ZbudujFormularz has already shown it
    // to the user.
    ZbudujFormularz(forma, FormularzOL9N14(ol9), Zrodlo(forma, m));
}

void PrzygotujZaswiadczenieNiepelnosprawnosc(TFormCreateWydruk& forma, const uslugi::MigawkaFormularza& m)
{
    ZbudujFormularz(forma, FormularzNiepelnosprawnosci(), Zrodlo(forma, m));
}

}  // namespace mir::raporty
