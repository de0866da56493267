/*
 * Lays out a questionnaire as a PDF and records in gSignFields where its fillable fields and
 * signature frame lie. The layout class draws through the PowierzchniaPdf interface; the adapter
 * at the top forwards those calls to a PDFManager. Control runs from measuring the header on a
 * trial page, through loading the questions into gAnkieta, registering fonts and measuring texts,
 * to drawing question by question with a running y that each step takes and returns. That order
 * matters, as each stage uses values left by the one before. gAnkieta and gSignFields are globals
 * that a run overwrites, so two runs must not overlap.
 */
#include "signing/Unitpdfcreateankieta.h"

#include "print/SignField.h"
#include "signing/Ankieta.h"
#include "signing/PDFManager.h"

#include <QtCore/QStringList>

#include <algorithm>

// ---- the page writer behind the layout

PowierzchniaPDFManagera::PowierzchniaPDFManagera(PDFManager& m) : m_(m) {}
void PowierzchniaPDFManagera::UstawSkale(double skala) { m_.UstawSkale(skala); }
void PowierzchniaPDFManagera::Inicjuj() { m_.Inicjuj(false); }
void PowierzchniaPDFManagera::RysujNaglowkiIStopki(bool naglowki, bool stopki)
{
    m_.RysujNaglowkiIStopki(naglowki, stopki);
}
void PowierzchniaPDFManagera::Zwolnij() { m_.Zwolnij(); }
bool PowierzchniaPDFManagera::ZapiszIZwolnij(const QString& plik, const QString& haslo)
{
    return m_.ZapiszIZwolnij(plik, haslo);
}
void PowierzchniaPDFManagera::UstawDekoracje(bool naglowek, bool stopka)
{
    m_.PokazNaglowek = naglowek;
    m_.PokazStopke = stopka;
}
double PowierzchniaPDFManagera::KoniecNaglowka() const { return m_.Naglowek.KoniecNaglowka; }
// Takes centimetres, while KoniecNaglowka gives points: Wykonaj converts with PunktyNaCm between
// the two.
void PowierzchniaPDFManagera::UstawMarginesGorny(double cm) { m_.MarginesGorny = cm; }
double PowierzchniaPDFManagera::MarginesDolnyCm() const { return m_.MarginesDolny; }
double PowierzchniaPDFManagera::WysokoscStrony() const { return m_.WysokoscStrony; }
double PowierzchniaPDFManagera::MmNaPunkty(double mm) const { return m_.MmNaPunkty(mm); }
double PowierzchniaPDFManagera::PunktyNaCm(double punkty) const { return m_.PunktyNaCm(punkty); }
double PowierzchniaPDFManagera::GornyMargines() const { return m_.GornyMargines(); }
double PowierzchniaPDFManagera::LewyMargines() { return m_.LewyMargines(); }
double PowierzchniaPDFManagera::SzerokoscObszaru() { return m_.SzerokoscObszaru(); }
int PowierzchniaPDFManagera::DodajCzcionke(const QString& znaki, const QString& rodzina, bool pogrubiona)
{
    return m_.DodajCzcionke(znaki, rodzina, pogrubiona, false);
}
void PowierzchniaPDFManagera::UstawKolorTekstu(int kolor) { m_.UstawKolorTekstu(kolor); }
double PowierzchniaPDFManagera::WysokoscTekstu(int czcionka, double rozmiar)
{
    return m_.WysokoscTekstu(czcionka, rozmiar);
}
// The family name goes along with the font number and has to stay the one Czcionki registers. The
// line count the manager hands back is dropped, since the layout works with heights only.
double PowierzchniaPDFManagera::WysokoscTekstuZawijanego(int czcionka, const QString& tekst, double szerokosc,
                                                         double rozmiar, bool pogrubiona)
{
    int linie = 0;
    return m_.WysokoscTekstuZawijanego(czcionka, tekst, szerokosc, QStringLiteral("Tahoma"), rozmiar, pogrubiona,
                                       linie);
}
double PowierzchniaPDFManagera::SzerokoscTekstu(const QString& tekst, int czcionka, double rozmiar)
{
    return m_.SzerokoscTekstu(tekst, czcionka, rozmiar);
}
QStringList PowierzchniaPDFManagera::LamTekst(int czcionka, const QString& tekst, double szerokosc, double rozmiar)
{
    return m_.LamTekst(czcionka, tekst, szerokosc, rozmiar);
}
double PowierzchniaPDFManagera::RysujTekst(int czcionka, const QString& tekst, int wyrownanie, double x, double y,
                                           double rozmiar, double szerokosc, bool pogrubiona)
{
    return m_.RysujTekst(czcionka, tekst, wyrownanie, x, y, QStringLiteral("Tahoma"), rozmiar, szerokosc, 10000,
                         pogrubiona, 1, false);
}
bool PowierzchniaPDFManagera::CzyPotrzebnaNowaStrona(double y, double wysokosc) const
{
    return m_.CzyPotrzebnaNowaStrona(y, wysokosc);
}
bool PowierzchniaPDFManagera::NowaStronaJesliBrakMiejsca(double y, double wysokosc)
{
    return m_.NowaStronaJesliBrakMiejsca(y, wysokosc, false);
}
int PowierzchniaPDFManagera::LiczbaStron() const { return m_.LiczbaStron(); }
void PowierzchniaPDFManagera::RysujProstokat(double x, double y, double szerokosc, double wysokosc, int kolorLinii,
                                             double gruboscMm)
{
    m_.RysujProstokat(x, y, szerokosc, wysokosc, false, 0, true, kolorLinii, gruboscMm);
}
void PowierzchniaPDFManagera::RysujKolo(double x, double y, double promien, int kolorLinii, double gruboscMm)
{
    m_.RysujKolo(x, y, promien, false, 0, true, kolorLinii, gruboscMm);
}

// ---- measures

double WysokoscOdpowiedzi(const AnkietaItemPart& odpowiedz, double odstep, double wysokoscWiersza)
{
    // With a text 12 high, a gap of 3 and a line of 14, a plain answer takes 15; one with a text
    // box takes 15 + 28 + 6 = 49.
    double h = odpowiedz.Wysokosc + odstep;
    if (odpowiedz.PoleTekstowe)
        h += 2 * wysokoscWiersza + 2 * odstep;
    return h;
}

// Adds the answers up as if stacked in a column, also when they run horizontally; a question
// without answers gives 0.
double WysokoscOdpowiedziPytania(const AnkietaItem& pytanie, double odstep, double wysokoscWiersza)
{
    double h = 0;
    for (const AnkietaItemPart& o : pytanie.Odpowiedzi)
        h += WysokoscOdpowiedzi(o, odstep, wysokoscWiersza);
    return h;
}

// Moves each corner outward by n: left 10 and right 24 with n = 5 become 5 and 29. It works on the
// corners because QRect::right() is left + width - 1, so sizes taken from width() would be one too
// large here.
QRect PowiekszProstokat(const QRect& r, int n)
{
    return QRect(QPoint(r.left() - n, r.top() - n), QPoint(r.right() + n, r.bottom() + n));
}

namespace {

// Drawn texts have to be known to Czcionki as well, which adds these two to the characters of the
// fonts, and to Mierz, which takes their heights for the signature block.
const QString kPodpis = QStringLiteral("TWÓJ PODPIS (CZYTELNE IMIĘ I NAZWISKO)");
const QString kWskazowka = QStringLiteral("W miarę możliwości wykorzystaj całą wielkość ramki.");
// A question whose whole text equals this marker is replaced by the patient's data.
const QString kDotyczy = QStringLiteral("[DOTYCZY]");
constexpr int kCzarny = 0;
constexpr int kSzary = 0x808080;

/// Corners truncated toward zero, as the tablet takes whole points.
QRect Prostokat(double x, double y, double szerokosc, double wysokosc)
{
    // For x = 56.7 and a width of 14.17 the corners are 56 and int(70.87) = 70. Get the size back
    // as right() - left(), here 14; width() would say 15.
    return QRect(QPoint(int(x), int(y)), QPoint(int(x + szerokosc), int(y + wysokosc)));
}

// One object serves one run: it keeps references to the surface and the parameters, which must
// outlive it, and its measures are valid only once Wykonaj has set them.
class Uklad {
public:
    Uklad(PowierzchniaPdf& w, const PDFCreateDokumentParams& p) : w_(w), p_(p) {}

    // Returns 1 when the PDF was saved and 0 when saving failed.
    int Wykonaj(const QString& plik, mir::PytaniaIKomunikaty* komunikaty)
    {
        // The header's height is known only once it has been drawn: a trial page measures it.
        w_.UstawSkale(1);
        w_.UstawDekoracje(true, true);
        w_.Inicjuj();
        w_.RysujNaglowkiIStopki(true, true);
        const double koniec = w_.KoniecNaglowka();
        // The trial page is given up here; only the header's end, read just before, is kept.
        w_.Zwolnij();
        // The real pages are laid out without decorations, and the measured header end becomes
        // their top margin, so the content starts below the place where the header is drawn at the
        // end.
        w_.UstawDekoracje(false, false);
        w_.UstawMarginesGorny(w_.PunktyNaCm(koniec));
        w_.Inicjuj();

        w_.UstawKolorTekstu(kCzarny);
        // The questions must be loaded before Czcionki, which collects the characters of their
        // texts, and the fonts must exist before any height is asked for.
        gAnkieta.Wczytaj(p_.Tytul, p_.Tresc, p_.FolderWstawek, komunikaty);
        Czcionki();
        gAnkieta.WysokoscWiersza = w_.WysokoscTekstu(normalna_, 10);
        wiersz_ = gAnkieta.WysokoscWiersza;
        // The field list is global, so it is cleared before the fields of this document are added.
        WyczyscPolaPodpisu(gSignFields);

        X_ = w_.LewyMargines();
        W_ = w_.SzerokoscObszaru();
        mm1_ = w_.MmNaPunkty(1);
        // Where the layout goes on after a page break: 3 mm under the top margin. Zmiesc, Tekst
        // and Podpis return to this y whenever they begin a page.
        yPoPodziale_ = w_.GornyMargines() + w_.MmNaPunkty(3);
        // Cut to whole points because it widens integer rectangles: with 1 mm at about 2.83
        // points, 5.67 becomes 5.
        margines_ = int(2 * mm1_);
        Mierz();

        double y = w_.GornyMargines() + w_.MmNaPunkty(10);
        if (!p_.Tytul.isEmpty())
            y += w_.RysujTekst(normalna_, p_.Tytul, 1, X_, y, 10, W_, false) + w_.MmNaPunkty(10);
        if (p_.WstawDanePacjenta && p_.DanePacjenta.Liczba() > 0)
            y = DanePacjenta(y) + w_.MmNaPunkty(10);

        // One field object is filled again for every question and answer, so whatever is needed
        // from an earlier field must be copied before the next one is set.
        SignField pole;
        for (int q = 0; q < gAnkieta.Pytania.size(); ++q)
            y = Pytanie(q, pole, y);

        // This field only carries InfoKlienta as its value. Nothing is drawn for it, and its
        // rectangle is a token one in the corner of page 1.
        if (p_.UkryteInfoKlienta) {
            SignField ukryte;
            ukryte.name = QStringLiteral("customerInfo");
            ukryte.type = QStringLiteral("hidden");
            ukryte.title = QStringLiteral("Customer Info");
            ukryte.value = p_.InfoKlienta;
            ukryte.page = 1;
            ukryte.rect = QRect(QPoint(1, 1), QPoint(2, 2));
            DodajPolePodpisu(gSignFields, ukryte);
        }

        // Page -1 with an empty rectangle stands for a document without a signature place; Podpis
        // replaces both when one is wanted.
        gSignFields.framePage = -1;
        gSignFields.frame = QRect();
        if (p_.MiejsceNaPodpis)
            Podpis(y);

        // Headers and footers come last, when no further page can be added.
        w_.UstawDekoracje(true, true);
        w_.RysujNaglowkiIStopki(true, true);
        return w_.ZapiszIZwolnij(plik, QString()) ? 1 : 0;
    }

private:
    // Gathers the characters of the texts to be drawn and registers the normal and the bold font
    // with the same set. A new fixed text in the layout has to be added here too.
    void Czcionki()
    {
        QString znaki;
        for (const AnkietaItem& it : gAnkieta.Pytania) {
            znaki += it.Tekst;
            for (const AnkietaItemPart& o : it.Odpowiedzi)
                znaki += o.Tekst;
        }
        znaki += TwardaSpacja;
        znaki += p_.Tytul + kPodpis + kWskazowka;
        for (int i = 0; i < p_.DanePacjenta.Liczba(); ++i)
            znaki += p_.DanePacjenta.PodajKlucz(i) + p_.DanePacjenta.PodajWartosc(i);
        // Added whatever the texts hold; the colon is the one DanePacjenta puts after each label.
        znaki += QStringLiteral("01234567890:*");
        normalna_ = w_.DodajCzcionke(znaki, QStringLiteral("Tahoma"), false);
        pogrubiona_ = w_.DodajCzcionke(znaki, QStringLiteral("Tahoma"), true);
    }

    // Bold and size count only when the question has Formatowanie set; otherwise the text is
    // normal and of size 10.
    static bool Pogrubione(const AnkietaItem& it) { return it.Formatowanie && it.Pogrubienie; }
    static double Rozmiar(const AnkietaItem& it) { return it.Formatowanie ? it.RozmiarCzcionki : 10; }

    // Stores the heights that later decide page breaks and how far y moves. It needs the fonts,
    // the line height and the area width, so it runs after they are set.
    void Mierz()
    {
        for (AnkietaItem& it : gAnkieta.Pytania) {
            // An empty question still takes one line, so its box or answers do not slide up.
            if (it.Tekst.isEmpty()) {
                it.WysokoscTekstu = wiersz_;
            } else {
                // A check question is drawn beside its box; measured at the full width its text could run
                // into the next item.
                const double szer = JestPolemWyboru(it.Znacznik) ? W_ - w_.MmNaPunkty(24) : W_;
                const bool b = Pogrubione(it);
                it.WysokoscTekstu =
                    w_.WysokoscTekstuZawijanego(b ? pogrubiona_ : normalna_, it.Tekst, szer, Rozmiar(it), b);
            }
            // Size 9 and 14 mm less than the full width, just as Odpowiedzi draws them; a change
            // in one place has to be made in both.
            for (AnkietaItemPart& o : it.Odpowiedzi)
                o.Wysokosc = w_.WysokoscTekstuZawijanego(normalna_, o.Tekst, W_ - w_.MmNaPunkty(14), 9, false);
        }
        podpisH_ = w_.WysokoscTekstuZawijanego(normalna_, kPodpis, W_, 8, false);
        wskazowkaH_ = w_.WysokoscTekstuZawijanego(normalna_, kWskazowka, W_, 8, false);
    }

    // Height to keep free for the signature: 17 mm of gaps, the two texts and the frame. Podpis
    // itself uses 12 mm of gaps, which leaves 5 mm spare.
    double BlokPodpisu(double ramka) const
    {
        return w_.MmNaPunkty(5) + (w_.MmNaPunkty(10) + podpisH_ + wskazowkaH_ + ramka) + w_.MmNaPunkty(2);
    }

    // Height from the y after a page break down to the bottom margin, which is held in cm, hence
    // the factor 10. A page 842 high with a margin of 42.5 and a start at 100 leaves 699.5.
    double UzytecznaWysokosc() const
    {
        return w_.WysokoscStrony() - w_.MmNaPunkty(10 * w_.MarginesDolnyCm()) - yPoPodziale_;
    }

    /// Keeps `wysokosc` together: a new page when it does not fit below y. A block taller than a whole page
    /// already at a page's top stays there, as another page would not hold it either.
    double Zmiesc(double y, double wysokosc)
    {
        if (wysokosc > UzytecznaWysokosc() && y <= yPoPodziale_)
            return y;
        // A page begun by this call moves the layout to its top; otherwise y stays as it was.
        return w_.NowaStronaJesliBrakMiejsca(y, wysokosc) ? yPoPodziale_ : y;
    }

    /// Draws a text box measured `wysokosc` high; the y under it. One taller than a page goes on line by
    /// line over the following pages.
    double Tekst(int czcionka, const QString& tekst, int wyrownanie, double x, double y, double rozmiar,
                 double szerokosc, bool pogrubiona, double wysokosc)
    {
        // A text that fits one page is drawn whole, and y moves by the measured height, not the
        // drawn one. The caller must have made room for it with Zmiesc.
        if (wysokosc <= UzytecznaWysokosc()) {
            w_.RysujTekst(czcionka, tekst, wyrownanie, x, y, rozmiar, szerokosc, pogrubiona);
            return y + wysokosc;
        }
        const double linia = w_.WysokoscTekstu(czcionka, rozmiar);
        // The lines as measured: a run without blanks wider than the box is cut where it has to be.
        for (const QString& l : w_.LamTekst(czcionka, tekst, szerokosc, rozmiar)) {
            if (w_.NowaStronaJesliBrakMiejsca(y, linia))
                y = yPoPodziale_;
            const double h = w_.RysujTekst(czcionka, l, wyrownanie, x, y, rozmiar, szerokosc, pogrubiona);
            // A line reported with no height still takes a full line, so blank lines are kept.
            y += h > 0 ? h : linia;
        }
        return y;
    }

    // Draws the labels in a 30 mm column with the values beside them. Each row is as high as its
    // value, plus 1 mm; the label's height is not counted.
    double DanePacjenta(double y)
    {
        const double kol = w_.MmNaPunkty(30);
        for (int i = 0; i < p_.DanePacjenta.Liczba(); ++i) {
            // PoczatekEtykiety counts from 1: with 3, "01Wiek" becomes "Wiek", while 0 or 1 keeps
            // the whole key. A start beyond the key's end gives an empty label, which then gets no
            // colon.
            QString etykieta = p_.DanePacjenta.PodajKlucz(i).mid(std::max(0, p_.PoczatekEtykiety - 1), 1000);
            if (!etykieta.isEmpty())
                etykieta += QStringLiteral(": ");
            w_.RysujTekst(normalna_, etykieta, 2, X_, y, 10, kol, false);
            y += w_.RysujTekst(normalna_, p_.DanePacjenta.PodajWartosc(i), 0, X_ + kol, y, 10, W_ - kol, false) +
                 mm1_;
        }
        return y;
    }

    void Dodaj(SignField& pole) { DodajPolePodpisu(gSignFields, pole); }

    double Pytanie(int q, SignField& pole, double y)
    {
        AnkietaItem& it = gAnkieta.Pytania[q];
        const bool wymagane = JestWymagane(it.Znacznik);
        // The marker leaves no field behind, and answers attached to it are not drawn.
        if (it.Tekst == kDotyczy)
            return DanePacjenta(y) + w_.MmNaPunkty(10);

        if (JestPolemTekstowym(it.Znacznik)) {
            // The text, its box of two lines and the 1 mm gaps after each are reserved together,
            // so a page break does not part the question from its box.
            y = Zmiesc(y, it.WysokoscTekstu + 2 * wiersz_ + 2 * mm1_);
            y = Tekst(normalna_, it.Tekst, 0, X_, y, 10, W_, false, it.WysokoscTekstu) + mm1_;
            const double x = X_ + w_.MmNaPunkty(4.5);
            const double szer = W_ - w_.MmNaPunkty(14);
            w_.RysujProstokat(x, y, szer, 2 * wiersz_, kCzarny, 0.1);
            UstawPoleAnkiety(pole, w_.LiczbaStron(), QStringLiteral("textarea"), q, 0, wymagane, it.Tekst, it.Wartosc,
                             Prostokat(x, y, szer, 2 * wiersz_), false);
            pole.parentName = it.Rodzic;
            Dodaj(pole);
            y += 2 * wiersz_ + mm1_;
        } else if (JestPolemWyboru(it.Znacznik)) {
            y = Zmiesc(y, it.WysokoscTekstu);
            const double bok = w_.MmNaPunkty(5);
            // The box first: a question run over pages keeps it beside its first line.
            const QRect pudelko = Prostokat(X_, y + w_.MmNaPunkty(0.5), bok, bok);
            w_.RysujProstokat(X_, y + w_.MmNaPunkty(0.5), bok, bok, kCzarny, 0.1);
            // The field is larger than the drawn box by margines_ on each side. The page number is
            // read before Tekst, which may begin new pages, so the field stays on the page of its
            // box.
            UstawPoleAnkiety(pole, w_.LiczbaStron(), QStringLiteral("checkbox"), q, 0, wymagane, it.Tekst, QString(),
                             PowiekszProstokat(pudelko, margines_), false);
            Dodaj(pole);
            const double yPod = Tekst(normalna_, it.Tekst, 0, X_ + w_.MmNaPunkty(10), y, 10, W_ - w_.MmNaPunkty(24),
                                      false, it.WysokoscTekstu);
            y = yPod + mm1_;
        } else {
            // Keeps the question and all its answers on one page where they fit; the answers' sum
            // is cut to whole points. For a longer block Odpowiedzi breaks the page between
            // answers.
            y = Zmiesc(y, it.WysokoscTekstu + double(int(WysokoscOdpowiedziPytania(it, mm1_, wiersz_))));
            const bool b = Pogrubione(it);
            const int wyrownanie = it.Formatowanie ? it.Wyrownanie : 0;
            y = Tekst(b ? pogrubiona_ : normalna_, it.Tekst, wyrownanie, X_, y, Rozmiar(it), W_, b, it.WysokoscTekstu);
            y += mm1_;
        }
        return Odpowiedzi(q, it, pole, y);
    }

    // Draws the answers and adds a field for each one in a check or radio group, and another for
    // each text box. Without answers it returns y unchanged.
    double Odpowiedzi(int q, const AnkietaItem& it, SignField& pole, double y)
    {
        const bool poziomo = it.KierunekOdpowiedzi == QLatin1String("H");
        const bool grupaCheck = JestGrupaWyboru(it.Znacznik);
        const bool grupaRadio = JestGrupaJednokrotnegoWyboru(it.Znacznik);
        const bool wymagane = JestWymagane(it.Znacznik);
        const double bok = w_.MmNaPunkty(5);
        double xPola = X_ + w_.MmNaPunkty(4.5);
        double xTekstu = X_ + w_.MmNaPunkty(14);
        double szerPoprzedniej = 0;
        const int n = it.Odpowiedzi.size();
        for (int a = 0; a < n; ++a) {
            const AnkietaItemPart& o = it.Odpowiedzi[a];
            y = Zmiesc(y, o.Wysokosc + (o.PoleTekstowe ? 2 * wiersz_ + 2 * mm1_ : 0));
            if (poziomo && a > 0) {
                // The step is the previous answer's text width plus 14 mm and 20 points: after a
                // text 60 wide, with 14 mm at 39.7, it is 119.7. Box and text move by the same
                // step, so their distance stays 9.5 mm.
                const double krok = szerPoprzedniej + w_.MmNaPunkty(14) + 20;
                xPola += krok;
                xTekstu += krok;
            }
            w_.RysujTekst(normalna_, o.Tekst, 0, xTekstu, y, 9, W_ - w_.MmNaPunkty(14), false);
            szerPoprzedniej = w_.SzerokoscTekstu(o.Tekst, normalna_, 9);
            const QRect pudelko = Prostokat(xPola, y + w_.MmNaPunkty(0.5), bok, bok);
            bool maPole = false;
            if (grupaCheck) {
                // Drawn from the truncated rectangle rather than from xPola and y, so the printed
                // box and the field around it share the same whole points.
                w_.RysujProstokat(pudelko.left(), pudelko.top(), pudelko.right() - pudelko.left(),
                                  pudelko.bottom() - pudelko.top(), kCzarny, 0.1);
                // Boxes of a check group go in as not required even when the question is marked
                // so; in this method the question's mark is used for radio buttons only.
                UstawPoleAnkiety(pole, w_.LiczbaStron(), QStringLiteral("checkbox"), q, a, false, it.Tekst, QString(),
                                 PowiekszProstokat(pudelko, margines_), true);
                Dodaj(pole);
                maPole = true;
            } else if (grupaRadio) {
                const int szer = pudelko.right() - pudelko.left();
                const int wys = pudelko.bottom() - pudelko.top();
                // Integer halves keep the circle inside its square: from 100 to 115 the size is
                // 15, the radius 7 and the centre 107, so it spans 100 to 114.
                w_.RysujKolo(pudelko.left() + szer / 2, pudelko.top() + wys / 2, szer / 2, kCzarny, 0.1);
                UstawPoleAnkiety(pole, w_.LiczbaStron(), QStringLiteral("radio"), q, a, wymagane, it.Tekst, QString(),
                                 PowiekszProstokat(pudelko, margines_), true);
                pole.points = o.Punkty;
                pole.hasPoints = o.MaPunkty;
                pole.selected = o.Zaznaczona;
                Dodaj(pole);
                maPole = true;
            }
            // Copied now because pole is about to be reused for the text box. Outside a group pole
            // still holds some earlier field, so the parent is left empty.
            const QString rodzic = maPole ? pole.name : QString();
            // In a column y moves below every answer; in a horizontal row only the last answer
            // moves it.
            if (!poziomo || a == n - 1)
                y += o.Wysokosc + mm1_;
            if (o.PoleTekstowe) {
                const double x = X_ + w_.MmNaPunkty(14);
                w_.RysujProstokat(x, y, W_ - w_.MmNaPunkty(14), 2 * wiersz_, kCzarny, 0.1);
                // The title joins question and answer, so "Powód" with the answer "Inne" gives
                // "Powód [Inne]". The field is marked required, and parentName ties it to the
                // answer's own button or box.
                UstawPoleAnkiety(pole, w_.LiczbaStron(), QStringLiteral("textarea"), q, a, true,
                                 it.Tekst + QStringLiteral(" [") + o.Tekst + QLatin1Char(']'), QString(),
                                 Prostokat(x, y, W_ - w_.MmNaPunkty(14), 2 * wiersz_), false);
                pole.parentName = rodzic;
                Dodaj(pole);
                y += 2 * wiersz_ + mm1_;
            }
        }
        return y;
    }

    // Places the signature frame 50 mm high if it fits, between 25 mm and what the page still
    // holds if only the smaller one fits, and otherwise 50 mm high on a new page.
    void Podpis(double y)
    {
        const double mm25 = w_.MmNaPunkty(25), mm50 = w_.MmNaPunkty(50), mm2 = w_.MmNaPunkty(2);
        // Both checks come before y is moved by 10 mm, because BlokPodpisu already includes that
        // gap.
        const bool brak50 = w_.CzyPotrzebnaNowaStrona(y, BlokPodpisu(mm50));
        const bool brak25 = w_.CzyPotrzebnaNowaStrona(y, BlokPodpisu(mm25));
        y += w_.MmNaPunkty(10);
        double ramka = mm50;
        if (brak50 && !brak25) {
            ramka = mm25;
            const double dol = w_.MmNaPunkty(10 * w_.MarginesDolnyCm());
            // In mm, with a page of 297, a bottom margin of 15, texts of 4 each and y now 230: 297
            // - 15 - 4 - 4 - 2 - 2 - 255 = 15. The frame grows from 25 to 40 and ends at 280, 2 mm
            // above the margin.
            const double reszta = w_.WysokoscStrony() - dol - podpisH_ - wskazowkaH_ - mm2 - mm2 - (y + mm25);
            if (reszta > 0)
                ramka += reszta;
        } else if (brak50) {
            w_.NowaStronaJesliBrakMiejsca(y, BlokPodpisu(mm50));
            // The 10 mm gap added above is dropped at the top of the new page.
            y = yPoPodziale_;
        }
        y += w_.RysujTekst(normalna_, kPodpis, 1, X_, y, 8, W_, false);
        y += w_.RysujTekst(normalna_, kWskazowka, 1, X_, y, 8, W_, false);
        y += mm2;
        // The frame stands 25 mm in from both sides of the text area.
        const double szer = W_ - 2 * mm25;
        w_.RysujProstokat(X_ + mm25, y, szer, ramka, kSzary, 0.05);
        gSignFields.frame = Prostokat(X_ + mm25, y, szer, ramka);
        // Read after any page break above, so it names the page the frame was drawn on.
        gSignFields.framePage = w_.LiczbaStron();
    }

    PowierzchniaPdf& w_;
    const PDFCreateDokumentParams& p_;
    // -1 until Czcionki registers the fonts; nothing may be measured or drawn with them earlier.
    int normalna_ = -1, pogrubiona_ = -1;
    double wiersz_ = 0, X_ = 0, W_ = 0, mm1_ = 0, yPoPodziale_ = 0;
    double podpisH_ = 0, wskazowkaH_ = 0;
    int margines_ = 0;
};

}  // namespace

// Works on any surface the caller supplies; the overload below binds it to the global gPDFManager
// and its message handler.
int PDFCreateAnkieta(PowierzchniaPdf& w, const QString& plik, const PDFCreateDokumentParams& parametry,
                     mir::PytaniaIKomunikaty* komunikaty)
{
    return Uklad(w, parametry).Wykonaj(plik, komunikaty);
}

int PDFCreateAnkieta(const QString& plik, const PDFCreateDokumentParams& parametry)
{
    PowierzchniaPDFManagera w(gPDFManager);
    return PDFCreateAnkieta(w, plik, parametry, gPDFManager.Komunikaty);
}
