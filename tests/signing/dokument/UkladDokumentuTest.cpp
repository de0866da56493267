// The tablet document's layout followed call by call through a writer that records what is drawn and
// where, with a simple font (every character half the size wide, lines 1.2 × the size high) so that every
// position can be worked out by hand.
#include "common/ZapisKomunikatow.h"
#include "print/SignField.h"
#include "signing/Ankieta.h"
#include "signing/Unitpdfcreateankieta.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// One recorded drawing call. Nagrywarka appends these in drawing order, the layout code never sees
// them, and each case reads them back afterwards. The recorder fills the fields by position, so
// reordering them here silently shifts values in every push_back. For a circle szer and wys both
// hold the radius; for a page break only strona means anything, and it is the number of the new
// page.
struct Rysunek {
    QString co;     // "tekst", "prostokat", "kolo", "strona"
    QString tekst;
    double x = 0, y = 0, szer = 0, wys = 0;
    double rozmiar = 0;
    int wyrownanie = 0;
    int kolor = 0;
    int strona = 1;
};

// Replaces the real PDF surface with fixed geometry: a page 842 points high, a text area from x =
// 40 to 540, a header ending at 80. Measuring and drawing go through the same Lam, so a height the
// layout asks for beforehand equals the height it gets when drawing. The expected positions in the
// cases rely on these numbers.
class Nagrywarka : public PowierzchniaPdf {
public:
    // 2 cm is the 20 mm that kDol subtracts; the two must change together.
    double marginesDolnyCm = 2.0;
    // kStart and kPoPodziale are built on this 80.
    double koniecNaglowka = 80;
    double marginesGornyCm = 1.5;
    int strony = 0;
    int inicjowane = 0;
    // Path given to the last save. Nothing is written to disk.
    QString zapisanyPlik;
    // Set to false to make the save report failure.
    bool zapisOk = true;
    std::vector<Rysunek> rysunki;

    /// Words packed greedily; a word wider than the box cut into as many characters as fit, at least one.
    static QStringList Lam(const QString& tekst, double szerokosc, double rozmiar)
    {
        // A character is half the size wide, so 500 points at size 10 hold 500 / 5 = 100
        // characters. The lower limit of 1 matters: with 0 the cutting loop below would never
        // advance.
        const int naLinie = std::max(1, int(szerokosc / (rozmiar * 0.5)));
        QStringList linie;
        // An empty text still splits into one empty paragraph and so counts as one line; an empty
        // item therefore has the height of a line, not zero.
        for (const QString& akapit : tekst.split(QLatin1Char('\n'))) {
            QString linia;
            for (const QString& slowo : akapit.split(QLatin1Char(' '))) {
                QString proba = linia.isEmpty() ? slowo : linia + QLatin1Char(' ') + slowo;
                // The word no longer fits behind what the line already holds, so the line is
                // closed and the word starts the next one. An empty line is never closed here; a
                // word too long for it is cut below instead.
                if (!linia.isEmpty() && proba.size() > naLinie) {
                    linie << linia;
                    proba = slowo;
                }
                qsizetype od = 0;
                // Strictly greater, so a word that exactly fills a line is not followed by an
                // empty one: at 100 per line, 250 characters give 100 and 100 and leave 50, while
                // 200 give 100 and leave 100. The rest stays open and the next word may join it.
                for (; proba.size() - od > naLinie; od += naLinie)
                    linie << proba.mid(od, naLinie);
                linia = proba.mid(od);
            }
            linie << linia;
        }
        return linie;
    }
    static int Linie(const QString& tekst, double szerokosc, double rozmiar)
    {
        return int(Lam(tekst, szerokosc, rozmiar).size());
    }

    void UstawSkale(double) override {}
    void Inicjuj() override
    {
        // Everything drawn before is forgotten but the call count is kept, so after a run with two
        // initialisations rysunki holds only what followed the second one.
        strony = 1;
        ++inicjowane;
        rysunki.clear();
    }
    void RysujNaglowkiIStopki(bool, bool) override {}
    void Zwolnij() override {}
    bool ZapiszIZwolnij(const QString& plik, const QString&) override
    {
        zapisanyPlik = plik;
        return zapisOk;
    }
    void UstawDekoracje(bool, bool) override {}
    double KoniecNaglowka() const override { return koniecNaglowka; }
    void UstawMarginesGorny(double cm) override { marginesGornyCm = cm; }
    double MarginesDolnyCm() const override { return marginesDolnyCm; }
    double WysokoscStrony() const override { return 842; }
    // 72 points to an inch of 25.4 mm: 10 mm is about 28.35 points, 1 mm about 2.83.
    double MmNaPunkty(double mm) const override { return mm / 25.4 * 72; }
    double PunktyNaCm(double p) const override { return p / 72 * 2.54; }
    // Converts the stored centimetres to points, so a margin set through UstawMarginesGorny shows
    // here at once.
    double GornyMargines() const override { return marginesGornyCm / 2.54 * 72; }
    double LewyMargines() override { return 40; }
    double SzerokoscObszaru() override { return 500; }
    // The number tells bold from regular, but the measuring methods ignore it: both weights have
    // the same widths and heights.
    int DodajCzcionke(const QString&, const QString&, bool pogrubiona) override { return pogrubiona ? 1 : 0; }
    void UstawKolorTekstu(int) override {}
    double WysokoscTekstu(int, double rozmiar) override { return 1.2 * rozmiar; }
    double WysokoscTekstuZawijanego(int, const QString& tekst, double szerokosc, double rozmiar, bool) override
    {
        // Line count times line height: 101 characters without spaces at size 10 in 500 points
        // take two lines, 24 points.
        return Linie(tekst, szerokosc, rozmiar) * 1.2 * rozmiar;
    }
    // Width of the text on a single line, without wrapping: "Tak" at size 9 is 3 × 4.5 = 13.5
    // points.
    double SzerokoscTekstu(const QString& tekst, int, double rozmiar) override { return tekst.size() * rozmiar * 0.5; }
    QStringList LamTekst(int, const QString& tekst, double szerokosc, double rozmiar) override
    {
        return Lam(tekst, szerokosc, rozmiar);
    }
    double RysujTekst(int, const QString& tekst, int wyrownanie, double x, double y, double rozmiar, double szerokosc,
                      bool) override
    {
        const double h = Linie(tekst, szerokosc, rozmiar) * 1.2 * rozmiar;
        // The text is stored whole, before wrapping, and szer is the width of the box offered, not
        // of the letters. The height covers all wrapped lines, so y + wys is the true lower edge.
        rysunki.push_back({"tekst", tekst, x, y, szerokosc, h, rozmiar, wyrownanie, 0, strony});
        return h;
    }
    bool CzyPotrzebnaNowaStrona(double y, double wysokosc) const override
    {
        // The factor 10 turns centimetres into millimetres. A block that ends exactly on the
        // margin still fits: with 12 points of height any y up to 842 - 56.69 - 12 = 773.31 stays
        // on the page.
        return !(842 - (MmNaPunkty(10 * marginesDolnyCm) + wysokosc) >= y);
    }
    bool NowaStronaJesliBrakMiejsca(double y, double wysokosc) override
    {
        if (!CzyPotrzebnaNowaStrona(y, wysokosc))
            return false;
        // The number goes up before the entry is made, so the break and whatever is drawn after it
        // carry the new page. The recorder keeps no vertical position; the true result is what
        // tells the caller that a page was started.
        ++strony;
        rysunki.push_back({"strona", {}, 0, 0, 0, 0, 0, 0, 0, strony});
        return true;
    }
    int LiczbaStron() const override { return strony; }
    void RysujProstokat(double x, double y, double szer, double wys, int kolor, double) override
    {
        rysunki.push_back({"prostokat", {}, x, y, szer, wys, 0, 0, kolor, strony});
    }
    void RysujKolo(double x, double y, double promien, int kolor, double) override
    {
        // The single radius fills both size fields, so wys is half the circle's height here.
        rysunki.push_back({"kolo", {}, x, y, promien, promien, 0, 0, kolor, strony});
    }

    // Finds the text number ktory, counted from 0, among those that begin with poczatek, in
    // drawing order, or nullptr. It matches prefixes: "Nie" also finds "Nie wiem" if that was
    // drawn earlier. The pointer leads into rysunki and is good only until something more is
    // recorded.
    const Rysunek* Tekst(const QString& poczatek, int ktory = 0) const
    {
        // The countdown stands last in the condition, so it runs only for entries that already
        // match; moved forward it would count every drawing.
        for (const Rysunek& r : rysunki)
            if (r.co == QLatin1String("tekst") && r.tekst.startsWith(poczatek) && ktory-- == 0)
                return &r;
        return nullptr;
    }
    int Ile(const QString& co) const
    {
        return int(std::count_if(rysunki.begin(), rysunki.end(), [&](const Rysunek& r) { return r.co == co; }));
    }
    QStringList Teksty() const
    {
        QStringList t;
        for (const Rysunek& r : rysunki)
            if (r.co == QLatin1String("tekst"))
                t << r.tekst;
        return t;
    }
};

// The same formula as MmNaPunkty, so expected and drawn positions agree to the last bits that
// EXPECT_DOUBLE_EQ compares.
double mm(double v) { return v / 25.4 * 72; }
// Non-breaking space; it stands between a required question's text and its asterisk in the field
// titles.
const QString NB = QString(QChar(0x00A0));
const QString kPodpis = QStringLiteral("TWÓJ PODPIS (CZYTELNE IMIĘ I NAZWISKO)");
const QString kWskazowka = QStringLiteral("W miarę możliwości wykorzystaj całą wielkość ramki.");
// Where the body starts under the recorder's 80-point header; page breaks restart 3 mm under the header.
const double kStart = 80 + mm(10);
const double kPoPodziale = 80 + mm(3);
// Lowest point text may reach, about 785.31.
const double kDol = 842 - mm(20);

// Common input of the cases: a one-line title and two rows of patient data. The position sums
// below count on exactly these, as 12 points of title and 2 × (12 + 1 mm) of rows. With daneP
// false the data are still supplied, just not requested at the top, which the [DOTYCZY] cases use.
PDFCreateDokumentParams Parametry(const QString& tresc, bool daneP = true)
{
    PDFCreateDokumentParams p;
    p.Tytul = QStringLiteral("Zgoda");
    p.Tresc = tresc;
    p.WstawDanePacjenta = daneP;
    // The number and underscore in front of the key are not printed: the first case expects the
    // label "Nazwisko i imię: ".
    p.DanePacjenta.Dodaj(QStringLiteral("1_Nazwisko i imię"), QStringLiteral("Kowalska Anna"));
    p.DanePacjenta.Dodaj(QStringLiteral("2_PESEL"), QStringLiteral("85010112345"));
    return p;
}

QString Powtorz(const QString& slowo, int n)
{
    QStringList s;
    for (int i = 0; i < n; ++i)
        s << slowo;
    return s.join(QLatin1Char(' '));
}

/// The signature frame as the grey rectangle drawn.
const Rysunek* Ramka(const Nagrywarka& w)
{
    // Colour is what tells the frame from other rectangles; the first grey one wins. The nullptr
    // for none is itself an expected result in the case without a signature.
    for (const Rysunek& r : w.rysunki)
        if (r.co == QLatin1String("prostokat") && r.kolor == 0x808080)
            return &r;
    return nullptr;
}

// One row of the table: a document and the check of its layout. The check gets only the recorder
// but also reads the global gSignFields, so it has to run before the next document is made.
struct Przypadek {
    const char* opis;
    PDFCreateDokumentParams parametry;
    std::function<void(const Nagrywarka&)> sprawdz;
};

}  // namespace

// Cases are first collected and then run by the single loop at the end. Checks that need values
// from their building block capture them by copy, because those locals are gone when the loop
// runs.
TEST(UkladDokumentu, PrzypadkiUkladu)
{
    std::vector<Przypadek> przypadki;

    przypadki.push_back({"bez znaczników: tytuł, dane, linie treści, podpis; żadnych pól",
                         Parametry("Pierwsza linia\nDruga linia"),
                         [](const Nagrywarka& w) {
                             // The whole list is compared, so an extra, lost or reordered text
                             // fails. Label and value are separate texts, and the two signature
                             // lines come last.
                             EXPECT_EQ(w.Teksty(), (QStringList{"Zgoda", "Nazwisko i imię: ", "Kowalska Anna",
                                                                "PESEL: ",
                                                                "85010112345", "Pierwsza linia", "Druga linia", kPodpis,
                                                                kWskazowka}));
                             const Rysunek* t = w.Tekst("Zgoda");
                             EXPECT_DOUBLE_EQ(t->y, kStart);
                             EXPECT_EQ(t->wyrownanie, 1);
                             const Rysunek* e = w.Tekst("Nazwisko");
                             // One 12-point title line and a 10 mm gap: 108.35 + 12 + 28.35 =
                             // 148.69.
                             EXPECT_DOUBLE_EQ(e->y, kStart + 12 + mm(10));
                             EXPECT_DOUBLE_EQ(e->szer, mm(30));
                             EXPECT_EQ(e->wyrownanie, 2);
                             // The value starts where the 30 mm label column ends, at about
                             // 125.04.
                             EXPECT_DOUBLE_EQ(w.Tekst("Kowalska")->x, 40 + mm(30));
                             EXPECT_DOUBLE_EQ(w.Tekst("PESEL")->y, e->y + 12 + mm(1));
                             // Two rows of 14.83 points each and another 10 mm gap put the content
                             // at about 206.71. The later cases that fill a page start their count
                             // from the same sum.
                             EXPECT_DOUBLE_EQ(w.Tekst("Pierwsza")->y, e->y + 2 * (12 + mm(1)) + mm(10));
                             EXPECT_DOUBLE_EQ(w.Tekst("Druga")->y, w.Tekst("Pierwsza")->y + 12 + mm(1));
                             EXPECT_TRUE(gSignFields.fields.isEmpty());
                             // The signature frame is recorded apart from the question fields, so
                             // the list is empty and the frame still has a page.
                             EXPECT_EQ(gSignFields.framePage, 1);
                         }});

    przypadki.push_back(
        {"wymagana grupa jednokrotnego wyboru z polem tekstowym pod drugą opcją",
         Parametry("[Q-G-RADIO-R] Jak się czujesz?\nDobrze\n[TEXT]Inaczej\nŹle\n\nKoniec"), [](const Nagrywarka& w) {
             ASSERT_EQ(gSignFields.fields.size(), 4);
             // A name starts with the item's index and then the option's, both from 0. The text
             // area shares the index of its option and comes directly after it, which shifts the
             // third option to position 3.
             const QStringList nazwy{"00itemradio", "01itemradio", "01itemtextarea", "02itemradio"};
             for (int i = 0; i < 4; ++i)
                 EXPECT_EQ(gSignFields.fields[i].name, nazwy[i]);
             for (int i : {0, 1, 3}) {
                 const SignField& f = gSignFields.fields[i];
                 EXPECT_EQ(f.type, "radio");
                 EXPECT_TRUE(f.required);
                 // Options of one group share the value, here that of item 0; only their names
                 // differ.
                 EXPECT_EQ(f.value, "item_0");
                 EXPECT_TRUE(f.hasTag);
                 EXPECT_EQ(f.title, "Jak się czujesz?" + NB + "*");
             }
             const SignField& t = gSignFields.fields[2];
             EXPECT_EQ(t.type, "textarea");
             EXPECT_TRUE(t.required);
             // Ties the text area to the option it belongs to.
             EXPECT_EQ(t.parentName, "01itemradio");
             EXPECT_EQ(t.title, "Jak się czujesz?" + NB + "* [Inaczej]");
             EXPECT_FALSE(t.hasTag);
             // The circle sits in the 5 mm box at X + 4.5 mm; the field is the box grown by 5 points.
             const Rysunek* dobrze = w.Tekst("Dobrze");
             // Edges are cut to whole points, not rounded: 40 + 12.76 gives 52, and the right edge
             // 40 + 12.76 + 14.17 = 66.93 gives 66.
             const int lewa = int(40 + mm(4.5)), gora = int(dobrze->y + mm(0.5));
             // Taken between the two cut edges, 66 - 52 = 14, so that lewa + bok lands on the cut
             // right edge again.
             const int bok = int(40 + mm(4.5) + mm(5)) - lewa;
             const int dol = int(dobrze->y + mm(0.5) + mm(5));
             // QRect built from two corners includes both, so from 47 to 71 its width() is 25, not
             // 24. Building it from a size instead would move the edge by one.
             EXPECT_EQ(gSignFields.fields[0].rect, QRect(QPoint(lewa - 5, gora - 5), QPoint(lewa + bok + 5, dol + 5)));
             EXPECT_DOUBLE_EQ(dobrze->x, 40 + mm(14));
             EXPECT_EQ(w.Ile("kolo"), 3);
             // The text frame under "Inaczej", from X + 14 mm to the right edge, two lines high.
             const Rysunek* inaczej = w.Tekst("Inaczej");
             const double yRamki = inaczej->y + 1.2 * 9 + mm(1);
             // Unlike the circles, the text frame is recorded as drawn, without the 5-point
             // growth. Its 24 points are two lines of 12.
             EXPECT_EQ(t.rect, QRect(QPoint(int(40 + mm(14)), int(yRamki)), QPoint(int(40 + 500), int(yRamki + 24))));
             // The next option has to clear the frame, not just its own option's text.
             EXPECT_DOUBLE_EQ(w.Tekst("Źle")->y, yRamki + 24 + mm(1));
         }});

    przypadki.push_back({"odpowiedź wybrana z góry ([S]) idzie na tablet zaznaczona, pozostałe nie",
                         Parametry("[Q-G-RADIO-R] Upoważniam?\nTak\n[S]Nie\nNie wiem\n\n"), [](const Nagrywarka& w) {
                             ASSERT_EQ(gSignFields.fields.size(), 3);
                             EXPECT_FALSE(gSignFields.fields[0].selected);
                             EXPECT_TRUE(gSignFields.fields[1].selected);
                             EXPECT_FALSE(gSignFields.fields[2].selected);
                             EXPECT_NE(w.Tekst("Nie"), nullptr);
                             // The marker steers the selection and must not reach the paper.
                             EXPECT_EQ(w.Tekst("[S]"), nullptr);
                         }});

    {
        // Digits in a fixed order, so that a character lost, doubled or moved shows.
        QString ciag;
        // The pairs run 00 to 96 and repeat after 194 characters. Lines of 100 characters
        // therefore start at different points of the cycle, and a repeated or swapped neighbour
        // line changes the joined text.
        for (int i = 0; ciag.size() < 30000; ++i)
            ciag += QString::number(i % 97).rightJustified(2, QLatin1Char('0'));
        // Patient data are switched off because the PESEL also begins with a digit and would be
        // joined to the sequence by the check.
        przypadki.push_back({"ciąg bez odstępów dłuższy niż strona łamie się na linie o szerokości tekstu",
                             Parametry("Przed\n" + ciag + "\nPo", false), [ciag](const Nagrywarka& w) {
                                 QString narysowany;
                                 int ostatnia = 0;
                                 for (const Rysunek& r : w.rysunki) {
                                     // at(0) needs a non-empty text; this document has no empty
                                     // lines that could be drawn as one.
                                     if (r.co != QLatin1String("tekst") || !r.tekst.at(0).isDigit())
                                         continue;
                                     // At size 10 this allows 100 characters a line, so 30000 take
                                     // 300 lines or 3600 points, against some 697 points between
                                     // kPoPodziale and kDol. Three pages are a modest minimum.
                                     EXPECT_LE(r.tekst.size() * 10 * 0.5, 500) << r.tekst.size();
                                     narysowany += r.tekst;
                                     ostatnia = r.strona;
                                 }
                                 EXPECT_EQ(narysowany, ciag);
                                 EXPECT_GE(ostatnia, 3);
                                 ASSERT_NE(w.Tekst("Po"), nullptr);
                                 // The text after the sequence goes on under its last line instead
                                 // of starting another page.
                                 EXPECT_EQ(w.Tekst("Po")->strona, ostatnia);
                             }});
    }

    przypadki.push_back({"[H] z Tak i Nie w jednym wierszu", Parametry("[Q-G-RADIO][H] Palisz?\nTak\nNie\n\nPo"),
                         [](const Nagrywarka& w) {
                             const Rysunek* tak = w.Tekst("Tak");
                             const Rysunek* nie = w.Tekst("Nie");
                             EXPECT_DOUBLE_EQ(nie->y, tak->y);
                             // The second option is moved by the width of "Tak" (13.5), 14 mm for
                             // the circle and indent, and 20 points between options: about 73.19
                             // in all.
                             EXPECT_DOUBLE_EQ(nie->x, tak->x + 3 * 9 * 0.5 + mm(14) + 20);
                             // The empty line that ends the options is an item of its own, one line high.
                             EXPECT_DOUBLE_EQ(w.Tekst("Po")->y, tak->y + 1.2 * 9 + mm(1) + 12 + mm(1));
                             ASSERT_EQ(gSignFields.fields.size(), 2);
                             // The tag has no -R, unlike the group above.
                             EXPECT_FALSE(gSignFields.fields[0].required);
                         }});

    {
        // Plain lines fill the first page to less than 55 points above the bottom; the group needs 66.
        QString tresc;
        // Each plain line is an item, so after the loop this is also the index of the group that
        // follows them.
        int linie = 0;
        double y = kStart + 12 + mm(10) + 2 * (12 + mm(1)) + mm(10);
        // Follows the layout's own step of 14.83 points. From 206.71 it adds 36 lines and stops at
        // about 740.75, leaving some 44.6 points above the margin.
        while (y + 12 + mm(1) < kDol - 40) {
            tresc += QStringLiteral("Wiersz %1\n").arg(linie++);
            y += 12 + mm(1);
        }
        przypadki.push_back({"grupa, która się nie mieści, przechodzi w całości",
                             Parametry(tresc + "[Q-G-CHECK] Objawy\nból\nkaszel\ngorączka\nosłabienie\n\n"),
                             [linie](const Nagrywarka& w) {
                                 // The heading moves together with its options and is not left
                                 // alone at the foot of page 1.
                                 EXPECT_EQ(w.Tekst("Objawy")->strona, 2);
                                 EXPECT_DOUBLE_EQ(w.Tekst("Objawy")->y, kPoPodziale);
                                 EXPECT_EQ(w.Tekst("osłabienie")->strona, 2);
                                 EXPECT_EQ(gSignFields.fields[0].page, 2);
                                 // With 36 lines before the group the names run from
                                 // "360itemcheckbox" to "363itemcheckbox".
                                 EXPECT_EQ(gSignFields.fields[0].name, QString::number(linie) + "0itemcheckbox");
                                 EXPECT_EQ(gSignFields.fields[3].name, QString::number(linie) + "3itemcheckbox");
                             }});
    }

    {
        QString opcje;
        // At 10.8 points and 1 mm each, 80 options need about 1091 points, more than a page
        // offers, so moving the group whole cannot be enough.
        for (int i = 0; i < 80; ++i)
            opcje += QStringLiteral("opcja %1\n").arg(i);
        przypadki.push_back({"grupa wyższa niż strona: od nowej strony, dzielona przed opcją, która się nie mieści",
                             Parametry("Na początku\n[Q-G-CHECK] Długa lista\n" + opcje + "\n"),
                             [](const Nagrywarka& w) {
                                 // One line already stands on page 1, so the group opens page 2
                                 // before it is divided.
                                 EXPECT_EQ(w.Tekst("Długa lista")->strona, 2);
                                 EXPECT_DOUBLE_EQ(w.Tekst("Długa lista")->y, kPoPodziale);
                                 int strony = 0;
                                 for (const Rysunek& r : w.rysunki) {
                                     if (r.co == QLatin1String("tekst") && r.tekst.startsWith("opcja")) {
                                         EXPECT_LE(r.y + r.wys, kDol) << r.tekst.toStdString();
                                         strony = r.strona;
                                     }
                                 }
                                 EXPECT_GE(strony, 3);
                             }});
    }

    przypadki.push_back({"pytanie wyższe niż strona idzie dalej linia po linii",
                         Parametry("[Q-TEXT] " + Powtorz(QStringLiteral("słowo"), 6000)), [](const Nagrywarka& w) {
                             int ostatnia = 0;
                             for (const Rysunek& r : w.rysunki) {
                                 // Wrapping breaks between words, so every drawn line of the
                                 // question begins with this word and none escapes the check.
                                 // Drawn as one tall text it would exceed the margin and fail.
                                 if (r.co == QLatin1String("tekst") && r.tekst.startsWith(QStringLiteral("słowo"))) {
                                     // The small allowance covers rounding that builds up over
                                     // many added line heights.
                                     EXPECT_LE(r.y + r.wys, kDol + 0.001);
                                     ostatnia = r.strona;
                                 }
                             }
                             EXPECT_GE(ostatnia, 2);
                             ASSERT_EQ(gSignFields.fields.size(), 1);
                             // The answer box follows the end of the question, not the page where
                             // it began.
                             EXPECT_EQ(gSignFields.fields[0].page, ostatnia);
                             EXPECT_EQ(gSignFields.fields[0].type, "textarea");
                         }});

    przypadki.push_back({"krótki dokument: ramka 50 mm", Parametry("Krótko"), [](const Nagrywarka& w) {
                             const Rysunek* r = Ramka(w);
                             ASSERT_NE(r, nullptr);
                             EXPECT_DOUBLE_EQ(r->wys, mm(50));
                             EXPECT_DOUBLE_EQ(r->x, 40 + mm(25));
                             // Inset 25 mm on both sides: from about 110.87, 358.27 points wide.
                             EXPECT_DOUBLE_EQ(r->szer, 500 - 2 * mm(25));
                             EXPECT_DOUBLE_EQ(w.Tekst(kPodpis)->y, w.Tekst("Krótko")->y + 12 + mm(1) + mm(10));
                             // Both corners are cut to whole points separately, so the recorded
                             // frame may differ from the drawn one by less than a point at each
                             // edge.
                             const QPoint prawyDolny(int(r->x + r->szer), int(r->y + r->wys));
                             EXPECT_EQ(gSignFields.frame, QRect(QPoint(int(r->x), int(r->y)), prawyDolny));
                         }});

    {
        // The text ends so that the 25 mm block fits and the 50 mm one does not.
        const double podpisBez = mm(5) + mm(10) + 9.6 + 9.6 + mm(2);
        // Leaves 35 mm for the frame, between the 25 mm minimum and the full 50 mm.
        const double cel = kDol - podpisBez - mm(35);  // where the signature block starts
        const double poDanych = kStart + 12 + mm(10) + 2 * (12 + mm(1)) + mm(10);
        // Cutting to a whole number gives 27 lines (412.0 / 14.83 = 27.8), so the text ends a
        // little higher than cel. That adds less than one line, under 15 points, to the frame's
        // 99.2 and cannot bring it to the full 141.7.
        const int n = int((cel - poDanych) / (12 + mm(1)));
        QString tresc;
        for (int i = 0; i < n; ++i)
            tresc += QStringLiteral("Wiersz\n");
        // A trailing line break would add an empty item, one more line high, and spoil the count.
        tresc.chop(1);
        przypadki.push_back({"miejsce na 25 mm: ramka dochodzi do 2 mm nad dolnym marginesem", Parametry(tresc),
                             [](const Nagrywarka& w) {
                                 const Rysunek* r = Ramka(w);
                                 ASSERT_NE(r, nullptr);
                                 EXPECT_EQ(r->strona, 1);
                                 EXPECT_GT(r->wys, mm(25));
                                 EXPECT_LT(r->wys, mm(50));
                                 EXPECT_NEAR(r->y + r->wys, kDol - mm(2), 0.001);
                             }});
        QString dluzsza = tresc;
        // Eight lines take another 118.7 points, more than the roughly 110.7 left for the frame.
        // The text itself still ends on page 1, so only the signature moves.
        for (int i = 0; i < 8; ++i)
            dluzsza += QStringLiteral("\nWiersz");
        przypadki.push_back({"brak miejsca na 25 mm: podpis i ramka 50 mm na nowej stronie", Parametry(dluzsza),
                             [](const Nagrywarka& w) {
                                 const Rysunek* r = Ramka(w);
                                 ASSERT_NE(r, nullptr);
                                 EXPECT_EQ(r->strona, 2);
                                 // At the top of a new page the 10 mm gap before the caption falls
                                 // away.
                                 EXPECT_DOUBLE_EQ(w.Tekst(kPodpis)->y, kPoPodziale);
                                 EXPECT_DOUBLE_EQ(r->wys, mm(50));
                                 EXPECT_EQ(gSignFields.framePage, 2);
                             }});
    }

    {
        PDFCreateDokumentParams p = Parametry("Bez podpisu");
        p.MiejsceNaPodpis = false;
        przypadki.push_back({"bez miejsca na podpis", p, [](const Nagrywarka& w) {
                                 EXPECT_EQ(Ramka(w), nullptr);
                                 EXPECT_EQ(w.Tekst(kPodpis), nullptr);
                                 // -1 marks a document without a signature frame.
                                 EXPECT_EQ(gSignFields.framePage, -1);
                             }});
    }

    przypadki.push_back({"[DOTYCZY] przy włączonych danych: dane dwa razy", Parametry("[DOTYCZY]\nDalej"),
                         [](const Nagrywarka& w) {
                             // Index 1 asks for the second occurrence; the first is the usual
                             // block under the title.
                             ASSERT_NE(w.Tekst("Kowalska", 1), nullptr);
                             EXPECT_DOUBLE_EQ(w.Tekst("Dalej")->y, w.Tekst("PESEL", 1)->y + 12 + mm(1) + mm(10));
                         }});
    przypadki.push_back({"[DOTYCZY] przy wyłączonych danych: dane tylko w jego miejscu",
                         Parametry("Przed\n[DOTYCZY]\nDalej", false), [](const Nagrywarka& w) {
                             // No second occurrence, so the data appear just once, below the line
                             // that precedes the marker.
                             EXPECT_EQ(w.Tekst("Kowalska", 1), nullptr);
                             EXPECT_GT(w.Tekst("Kowalska")->y, w.Tekst("Przed")->y);
                             EXPECT_EQ(w.Tekst("[DOTYCZY]"), nullptr);
                         }});

    {
        PDFCreateDokumentParams p = Parametry("[Q-CHECK-R] Zgadzam się");
        p.UkryteInfoKlienta = true;
        p.InfoKlienta = QStringLiteral("pacjent 17");
        przypadki.push_back({"ukryte pole customerInfo po polach pytań", p, [](const Nagrywarka& w) {
                                 ASSERT_EQ(gSignFields.fields.size(), 2);
                                 const SignField& c = gSignFields.fields[0];
                                 EXPECT_EQ(c.name, "00itemcheckbox");
                                 EXPECT_TRUE(c.required);
                                 // Required does not mean ticked beforehand.
                                 EXPECT_FALSE(c.selected);
                                 EXPECT_DOUBLE_EQ(w.Tekst("Zgadzam")->x, 40 + mm(10));
                                 EXPECT_DOUBLE_EQ(w.Tekst("Zgadzam")->szer, 500 - mm(24));
                                 // The 5 mm box at the left edge, half a millimetre down; the field is the
                                 // box grown by 5 points on every side, for a finger on the tablet.
                                 const double y = w.Tekst("Zgadzam")->y + mm(0.5);
                                 EXPECT_EQ(c.rect, QRect(QPoint(40 - 5, int(y) - 5),
                                                         QPoint(int(40 + mm(5)) + 5, int(y + mm(5)) + 5)));
                                 // Comes after the question fields, so their positions in the list
                                 // do not depend on it.
                                 const SignField& h = gSignFields.fields[1];
                                 EXPECT_EQ(h.name, "customerInfo");
                                 EXPECT_EQ(h.type, "hidden");
                                 EXPECT_EQ(h.title, "Customer Info");
                                 EXPECT_EQ(h.value, "pacjent 17");
                                 EXPECT_EQ(h.page, 1);
                                 // Nothing is drawn for it; it just carries a tiny rectangle in
                                 // the corner of page 1.
                                 EXPECT_EQ(h.rect, QRect(QPoint(1, 1), QPoint(2, 2)));
                             }});
    }

    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A fresh recorder for every case, since strony, inicjowane and the drawings would
        // otherwise carry over.
        Nagrywarka w;
        wspolne::ZapisKomunikatow k;
        EXPECT_EQ(PDFCreateAnkieta(w, QStringLiteral("/x/plik.pdf"), p.parametry, &k), 1);
        EXPECT_EQ(w.inicjowane, 2);  // the trial header page, then the document
        EXPECT_EQ(w.zapisanyPlik, "/x/plik.pdf");
        // No text runs into the bottom margin.
        for (const Rysunek& r : w.rysunki)
            if (r.co == QLatin1String("tekst"))
                EXPECT_LE(r.y + r.wys, kDol + 0.001) << r.co.toStdString() << " " << r.tekst.left(20).toStdString();
        // Runs last, while gSignFields still describes this document.
        p.sprawdz(w);
    }
}

// gSignFields is global and outlives a call. Without clearing, the second document would report
// the two checkboxes of the first and its frame page as well.
TEST(UkladDokumentu, DrugieWywolanieMaTylkoSwojePola)
{
    Nagrywarka w;
    wspolne::ZapisKomunikatow k;
    PDFCreateAnkieta(w, QStringLiteral("a.pdf"), Parametry("[Q-G-CHECK] A\n1\n2\n\n"), &k);
    ASSERT_EQ(gSignFields.fields.size(), 2);
    PDFCreateDokumentParams p = Parametry("[Q-TEXT] B");
    // Leaves the second call with no frame of its own, so a frame page kept from the first would
    // show.
    p.MiejsceNaPodpis = false;
    PDFCreateAnkieta(w, QStringLiteral("b.pdf"), p, &k);
    ASSERT_EQ(gSignFields.fields.size(), 1);
    EXPECT_EQ(gSignFields.fields[0].name, "00itemtextarea");
    EXPECT_EQ(gSignFields.framePage, -1);
}

TEST(UkladDokumentu, NiezapisanyPlikDajeZero)
{
    Nagrywarka w;
    w.zapisOk = false;
    wspolne::ZapisKomunikatow k;
    // 0 reports a failed save; the cases above expect 1 for a good one.
    EXPECT_EQ(PDFCreateAnkieta(w, QStringLiteral("a.pdf"), Parametry("x"), &k), 0);
}

TEST(UkladDokumentu, Wysokosci)
{
    AnkietaItemPart a;
    a.Wysokosc = 10;
    EXPECT_DOUBLE_EQ(WysokoscOdpowiedzi(a, 3, 12), 13);
    a.PoleTekstowe = true;
    // The text area raises the same answer from 13 to 43 points.
    EXPECT_DOUBLE_EQ(WysokoscOdpowiedzi(a, 3, 12), 10 + 3 + 24 + 6);
    AnkietaItem it;
    // A question without answers takes no height, not even a gap.
    EXPECT_DOUBLE_EQ(WysokoscOdpowiedziPytania(it, 3, 12), 0);
    it.Odpowiedzi = {a, a};
    // Both answers are copies of a, so the second has to lose its text area here to count 13: 43 +
    // 13 = 56.
    it.Odpowiedzi[1].PoleTekstowe = false;
    EXPECT_DOUBLE_EQ(WysokoscOdpowiedziPytania(it, 3, 12), 43 + 13);
    EXPECT_EQ(PowiekszProstokat(QRect(QPoint(10, 20), QPoint(30, 40)), 5), QRect(QPoint(5, 15), QPoint(35, 45)));
}
