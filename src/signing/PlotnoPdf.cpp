/*
 * Builds a PDF document in memory with PoDoFo: pages, wrapped text, shapes and pictures go in, and
 * the finished bytes come out of Zapisz. Setters for page, font, size and colour only record state
 * in Dane; the drawing methods read it when they run and get their painter from Dane::Malarz,
 * which rebinds it when the selected page has changed. They flip y by subtracting it from the page
 * height, so a page must exist and have its size before anything is drawn on it. Text also needs a
 * loaded font. Saving closes the painter first, and later drawing opens a new one.
 */
#include "signing/PlotnoPdf.h"

#include "print/ObrazPdf.h"

#include <podofo/podofo.h>

#include <QtCore/QFile>

#include <algorithm>
#include <map>
#include <vector>

namespace mir::pdf {

using namespace PoDoFo;

namespace {

struct Kolor {
    double r = 0, g = 0, b = 0;
};

// The cast picks PdfString's UTF-8 constructor; a plain char pointer would be taken as text in a
// one-byte encoding and spoil the Polish letters.
PdfString NaPdf(const QString& tekst)
{
    const QByteArray utf8 = tekst.toUtf8();
    return PdfString(reinterpret_cast<const pdf_utf8*>(utf8.constData()), utf8.size());
}

// QChar::isSpace would accept the no-break space too and let LamTekst break a line at it.
bool Blank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

}  // namespace

// Members are destroyed in reverse order, so dokument, declared first, outlives the painter and
// the images that refer to it.
struct PlotnoPdf::Dane {
    PdfMemDocument dokument;
    std::unique_ptr<PdfPainter> malarz;
    int strona = 0;  // selected, from 1
    int malowana = 0;  // the page the painter is bound to
    // The document owns the fonts, so they are never deleted here. The list only grows, which
    // keeps ids already handed out valid.
    std::vector<PdfFont*> czcionki;  // id - 1
    int czcionka = 0;
    double rozmiar = 10;
    std::vector<std::unique_ptr<PdfImage>> obrazy;  // id - 1
    // Grows in step with obrazy, so an id checked against this list is good for the other one as
    // well.
    std::vector<QSize> rozmiaryObrazow;
    Kolor tekst, linia, wypelnienie;
    double grubosc = 1;

    // Both switches are static in PoDoFo: they silence its messages for the whole process, not
    // just for this document.
    Dane()
    {
        PdfError::EnableLogging(false);
        PdfError::EnableDebug(false);
    }

    PdfFont* Czcionka() const { return czcionka > 0 ? czcionki[size_t(czcionka - 1)] : nullptr; }

    PdfPage* Strona() const { return strona > 0 ? dokument.GetPage(strona - 1) : nullptr; }

    // The painter bound to the selected page; drawing on a page already left appends a content stream.
    PdfPainter* Malarz()
    {
        if (strona <= 0)
            return nullptr;
        if (malowana != strona) {
            Zakoncz();
            malarz = std::make_unique<PdfPainter>();
            // malowana is still 0 here, because Zakoncz cleared it. If SetPage throws, it stays 0
            // and the next call builds a new painter instead of returning an unbound one.
            malarz->SetPage(Strona());
            malowana = strona;
        }
        return malarz.get();
    }

    void Zakoncz()
    {
        // A painter whose SetPage failed has malowana 0 and no page to finish, so it is only
        // dropped.
        if (malarz && malowana > 0)
            malarz->FinishPage();
        malarz.reset();
        malowana = 0;
    }

    double Wysokosc() const
    {
        const PdfPage* s = Strona();
        return s ? s->GetPageSize().GetHeight() : 0;
    }

    // The width comes at the size last set on the font object, so callers run SetFontSize before
    // measuring.
    static double SzerokoscZnaku(const PdfFont* f, QChar c)
    {
        return c.isNull() ? 0 : f->GetFontMetrics()->UnicodeCharWidth(c.unicode());
    }

    double SzerokoscZnakow(const PdfFont* f, const QString& t) const
    {
        double w = 0;
        for (const QChar c : t)
            w += SzerokoscZnaku(f, c);
        return w;
    }
};

PlotnoPdf::PlotnoPdf() : d(std::make_unique<Dane>()) {}

PlotnoPdf::~PlotnoPdf()
{
    // A destructor must not let an exception out, as that would end the process; the open page is
    // still finished before its painter goes.
    try {
        d->Zakoncz();
    } catch (const PdfError&) {
    }
}

void PlotnoPdf::NowaStrona(double szerokosc, double wysokosc)
{
    try {
        d->dokument.CreatePage(PdfRect(0, 0, szerokosc, wysokosc));
        // The new page is the last one, so the page count is also its number from 1. The painter
        // moves to it only at the next drawing call.
        d->strona = d->dokument.GetPageCount();
    } catch (const PdfError&) {
    }
}

int PlotnoPdf::LiczbaStron() const { return d->dokument.GetPageCount(); }

void PlotnoPdf::WybierzStrone(int nr)
{
    if (nr >= 1 && nr <= LiczbaStron())
        d->strona = nr;
}

int PlotnoPdf::WybranaStrona() const { return d->strona; }

void PlotnoPdf::UstawRozmiarStrony(double szerokosc, double wysokosc)
{
    PdfPage* s = d->Strona();
    if (!s)
        return;
    try {
        PdfVariant pudelko;
        PdfRect(0, 0, szerokosc, wysokosc).ToVariant(pudelko);
        // Content already drawn keeps its distance from the bottom edge. If the height grows from
        // 800 to 900, something drawn at the top then lies 100 points below the new top.
        s->GetObject()->GetDictionary().AddKey(PdfName("MediaBox"), pudelko);
    } catch (const PdfError&) {
    }
}

double PlotnoPdf::SzerokoscStrony() const
{
    const PdfPage* s = d->Strona();
    return s ? s->GetPageSize().GetWidth() : 0;
}

double PlotnoPdf::WysokoscStrony() const { return d->Wysokosc(); }

int PlotnoPdf::DodajCzcionke(const QString& plikTtf)
{
    if (!QFile::exists(plikTtf))
        return 0;
    try {
        const QByteArray plik = QFile::encodeName(plikTtf);
        // Identity-H: every glyph reachable by its Unicode value; the font object owns the encoding.
        PdfFont* f = d->dokument.CreateFontSubset(plik.constData(), false, false, false,
                                                  new PdfIdentityEncoding(0, 0xffff, true), plik.constData());
        if (!f)
            return 0;
        d->czcionki.push_back(f);
        d->czcionka = int(d->czcionki.size());
        return d->czcionka;
    } catch (const PdfError&) {
        return 0;
    }
}

bool PlotnoPdf::WybierzCzcionke(int id)
{
    // Czcionka() indexes the list without a check of its own and relies on no bad id getting past
    // here.
    if (id < 1 || id > int(d->czcionki.size()))
        return false;
    d->czcionka = id;
    return true;
}

int PlotnoPdf::Czcionka() const { return d->czcionka; }

void PlotnoPdf::UstawRozmiarCzcionki(double punkty) { d->rozmiar = punkty; }

double PlotnoPdf::RozmiarCzcionki() const { return d->rozmiar; }

double PlotnoPdf::SzerokoscTekstu(const QString& tekst) const
{
    PdfFont* f = d->Czcionka();
    if (!f)
        return 0;
    // UstawRozmiarCzcionki changes only d->rozmiar, so the font object may still carry the size of
    // an earlier call.
    f->SetFontSize(float(d->rozmiar));
    return d->SzerokoscZnakow(f, tekst);
}

double PlotnoPdf::WysokoscLinii() const
{
    PdfFont* f = d->Czcionka();
    if (!f)
        return 0;
    f->SetFontSize(float(d->rozmiar));
    return f->GetFontMetrics()->GetLineSpacing();
}

QStringList PlotnoPdf::LamTekst(const QString& tekst, double szerokosc) const
{
    QString t = tekst;
    // A NUL is nothing to draw, and the library would end the line's text at it.
    t.remove(QChar(0));
    // CR LF has to go first: replacing the lone CR before it would turn one break into two and add
    // an empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList wynik;
    PdfFont* f = d->Czcionka();
    if (f)
        f->SetFontSize(float(d->rozmiar));
    // Without a font all widths are 0, so in a box of width 0 or more only the text's own line
    // breaks split it.
    const auto miara = [&](const QString& s) { return f ? d->SzerokoscZnakow(f, s) : 0.0; };
    const auto znak = [&](QChar c) { return f ? Dane::SzerokoscZnaku(f, c) : 0.0; };
    for (const QString& akapit : t.split(QLatin1Char('\n'))) {
        QString linia;
        bool maSlowo = false;  // the line holds more than the paragraph's leading blanks
        qsizetype i = 0;
        while (i < akapit.size()) {
            // A run of blanks and the word after it; a no-break space belongs to the word.
            qsizetype j = i;
            while (j < akapit.size() && Blank(akapit.at(j)))
                ++j;
            qsizetype k = j;
            while (k < akapit.size() && !Blank(akapit.at(k)))
                ++k;
            const QString odstep = akapit.mid(i, j - i);
            const QString slowo = akapit.mid(j, k - j);
            i = k;
            if (slowo.isEmpty()) {  // blanks at the paragraph's end never open a line of their own
                if (miara(linia + odstep) <= szerokosc)
                    linia += odstep;
                continue;
            }
            // With characters 1 wide and a box of 5, "ab cd ef" first grows to "ab cd" (5 fits);
            // adding " ef" would make 8, so "ab cd" is closed and "ef" opens the next line.
            if (maSlowo && miara(linia + odstep + slowo) <= szerokosc) {
                linia += odstep + slowo;
                continue;
            }
            // Blanks at a break are dropped with the closed line, while blanks that open the
            // paragraph stay as its indent and take up width.
            if (maSlowo) {
                wynik << linia;
                linia.clear();
            } else {
                linia += odstep;
            }
            // The word opens a line; one wider than the box is cut between characters (a pair of surrogates
            // kept together), at least one a line. Widths add up character by character, so a run of any
            // length is cut in one pass.
            double w = miara(linia);
            qsizetype od = 0;  // the first character not yet placed on a line
            for (qsizetype n = 0; n < slowo.size();) {
                const qsizetype dl =
                    slowo.at(n).isHighSurrogate() && n + 1 < slowo.size() && slowo.at(n + 1).isLowSurrogate() ? 2 : 1;
                const double z = dl == 2 ? znak(slowo.at(n)) + znak(slowo.at(n + 1)) : znak(slowo.at(n));
                // With characters 1 wide and a box of 3, "abcdefg" gives "abc" and "def", and "g"
                // is left over. The continue leaves n in place, so the character that did not fit
                // is measured again on the empty line; n > od then lets it through even if it is
                // wider than the box, so the loop cannot stall.
                if (n > od && w + z > szerokosc) {
                    wynik << linia + slowo.mid(od, n - od);
                    linia.clear();
                    w = 0;
                    od = n;
                    continue;
                }
                w += z;
                n += dl;
            }
            // The rest of the word stays on the open line, so the next word may still join it.
            linia += slowo.mid(od);
            maSlowo = true;
        }
        wynik << linia;
    }
    return wynik;
}

int PlotnoPdf::RysujTekstWRamce(double x, double y, double szerokosc, double wysokosc, const QString& tekst,
                                int wyrownanie)
{
    PdfFont* f = d->Czcionka();
    PdfPainter* m = d->Malarz();
    if (!f || !m)
        return 0;
    try {
        const QStringList linie = LamTekst(tekst, szerokosc);
        f->SetFontSize(float(d->rozmiar));
        const double h = f->GetFontMetrics()->GetLineSpacing();
        const double wznios = f->GetFontMetrics()->GetAscent();
        const double H = d->Wysokosc();
        m->SetFont(f);
        m->SetColor(d->tekst.r, d->tekst.g, d->tekst.b);
        int narysowane = 0;
        for (const QString& l : linie) {
            if (narysowane > 0 && (narysowane + 1) * h > wysokosc + 0.001)
                break;
            double lx = x;
            if (wyrownanie == 1 || wyrownanie == 2) {
                const double wolne = szerokosc - d->SzerokoscZnakow(f, l);
                lx += wyrownanie == 1 ? wolne / 2 : wolne;
            }
            // An empty line draws nothing but is still counted, so the text after it keeps its
            // place.
            if (!l.isEmpty()) {
                // A no-break space shares its glyph with the blank, so the glyph alone reads back as a
                // blank; the line's own text goes along with it for text extraction and copying.
                const bool wlasnyTekst = l.contains(QChar(0x00A0));
                if (wlasnyTekst) {
                    // FEFF marks the hexadecimal string as UTF-16BE, hence exactly four digits for
                    // each unit: "a" and a no-break space give FEFF006100a0. The BDC opened here
                    // must be closed by the EMC after the text.
                    QByteArray znacznik = "/Span <</ActualText <FEFF";
                    for (const QChar c : l)
                        znacznik += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
                    znacznik += ">>> BDC\n";
                    m->GetCanvas()->Append(znacznik.constData(), znacznik.size());
                }
                // DrawText takes the baseline, so the ascent is added to the line's top before the
                // flip. With H 842, y 100, h 12 and wznios 9, the second line lands at 842 - (100
                // + 12 + 9) = 721.
                m->DrawText(lx, H - (y + narysowane * h + wznios), NaPdf(l));
                if (wlasnyTekst)
                    m->GetCanvas()->Append("EMC\n");
            }
            ++narysowane;
        }
        return narysowane;
    } catch (const PdfError&) {
        return 0;
    }
}

void PlotnoPdf::UstawKolorTekstu(double r, double g, double b) { d->tekst = {r, g, b}; }
void PlotnoPdf::UstawKolorLinii(double r, double g, double b) { d->linia = {r, g, b}; }
void PlotnoPdf::UstawKolorWypelnienia(double r, double g, double b) { d->wypelnienie = {r, g, b}; }
void PlotnoPdf::UstawGruboscLinii(double punkty) { d->grubosc = punkty; }

namespace {

template <typename Sciezka>
void Maluj(PdfPainter* m, bool wypelnij, bool obrysuj, const Kolor& w, const Kolor& l, double grubosc, Sciezka sciezka)
{
    // sciezka is called only past this check, which is why the callers' lambdas use the painter
    // without testing it.
    if (!m || (!wypelnij && !obrysuj))
        return;
    if (wypelnij)
        m->SetColor(w.r, w.g, w.b);
    if (obrysuj) {
        m->SetStrokeWidth(grubosc);
        m->SetStrokingColor(l.r, l.g, l.b);
    }
    // Colours and stroke width are set before this call, as PDF allows no such operators between
    // building a path and painting it.
    sciezka();
    // Painting uses up the path, so a Fill followed by a Stroke would find nothing left to
    // outline.
    if (wypelnij && obrysuj)
        m->FillAndStroke();
    else if (wypelnij)
        m->Fill();
    else
        m->Stroke();
}

}  // namespace

void PlotnoPdf::RysujProstokat(double x, double y, double szerokosc, double wysokosc, bool wypelnij, bool obrysuj)
{
    try {
        PdfPainter* m = d->Malarz();
        const double H = d->Wysokosc();
        // Rectangle starts from the lower-left corner, so the height is taken off too: with H 842,
        // y 100 and wysokosc 50 it starts at 692 and reaches up to 742.
        Maluj(m, wypelnij, obrysuj, d->wypelnienie, d->linia, d->grubosc,
              [&] { m->Rectangle(x, H - (y + wysokosc), szerokosc, wysokosc); });
    } catch (const PdfError&) {
    }
}

void PlotnoPdf::RysujKolo(double x, double y, double promien, bool wypelnij, bool obrysuj)
{
    try {
        PdfPainter* m = d->Malarz();
        const double H = d->Wysokosc();
        Maluj(m, wypelnij, obrysuj, d->wypelnienie, d->linia, d->grubosc, [&] { m->Circle(x, H - y, promien); });
    } catch (const PdfError&) {
    }
}

void PlotnoPdf::RysujLinie(double x1, double y1, double x2, double y2)
{
    try {
        PdfPainter* m = d->Malarz();
        if (!m)
            return;
        const double H = d->Wysokosc();
        m->SetStrokeWidth(d->grubosc);
        m->SetStrokingColor(d->linia.r, d->linia.g, d->linia.b);
        m->DrawLine(x1, H - y1, x2, H - y2);
    } catch (const PdfError&) {
    }
}

int PlotnoPdf::DodajObraz(const QString& plik)
{
    mir::druk::Obraz o;
    // The file is decoded before a PdfImage exists, so an unusable one adds nothing to the
    // document.
    if (plik.isEmpty() || !mir::druk::WczytajDoPdf(plik, o) || o.szerokosc <= 0 || o.wysokosc <= 0)
        return 0;
    try {
        auto obraz = std::make_unique<PdfImage>(&d->dokument);
        mir::druk::WstawObraz(*obraz, o);
        d->obrazy.push_back(std::move(obraz));
        d->rozmiaryObrazow.push_back(QSize(o.szerokosc, o.wysokosc));
        return int(d->obrazy.size());
    } catch (const PdfError&) {
        return 0;
    }
}

QSize PlotnoPdf::RozmiarObrazu(int id) const
{
    if (id < 1 || id > int(d->rozmiaryObrazow.size()))
        return QSize();
    return d->rozmiaryObrazow[size_t(id - 1)];
}

void PlotnoPdf::RysujObraz(int id, double x, double y, double szerokosc, double wysokosc)
{
    // An unknown id gives an empty size, so this check also guards the index into obrazy below.
    const QSize r = RozmiarObrazu(id);
    if (r.isEmpty())
        return;
    try {
        PdfPainter* m = d->Malarz();
        if (!m)
            return;
        PdfImage* obraz = d->obrazy[size_t(id - 1)].get();
        // DrawImage takes scale factors, not sizes: a picture 400 pixels wide in a box of 200
        // points is drawn at 0.5.
        m->DrawImage(x, d->Wysokosc() - (y + wysokosc), obraz, szerokosc / obraz->GetWidth(),
                     wysokosc / obraz->GetHeight());
    } catch (const PdfError&) {
    }
}

bool PlotnoPdf::Zapisz(QByteArray& wynik)
{
    try {
        // The page's content stream has to be complete before Write puts the document out.
        d->Zakoncz();
        PdfRefCountedBuffer bufor;
        PdfOutputDevice urzadzenie(&bufor);
        d->dokument.Write(&urzadzenie);
        // The bytes are copied out, since bufor is released on return; the length is what the
        // device has written.
        wynik = QByteArray(bufor.GetBuffer(), qsizetype(urzadzenie.GetLength()));
        return !wynik.isEmpty();
    } catch (const PdfError&) {
        return false;
    }
}

}  // namespace mir::pdf
