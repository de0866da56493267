/*
 * Holds one document at a time on a canvas created by Inicjuj and released by ZapiszIZwolnij or
 * Zwolnij; in between, measuring and drawing calls turn centimetres, millimetres and colour values
 * into canvas units. Font, size, colours and the alignment in wyrownanie_ are shared state that
 * one call leaves behind for the next, so each drawing routine sets what it needs first. Font ids,
 * converted margins and the logo object belong to the current canvas and are reset with it.
 * Headers and footers go on as pages are added, or over all pages at the end by
 * RysujNaglowkiIStopki.
 */
#include "signing/PDFManager.h"

#include "data/util/Kolory.h"
#include "data/util/ZapisPliku.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "messaging/SzyfrowaniePDF.h"
#include "print/StylWydruku.h"
#include "signing/PlotnoPdf.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

// A function, not a constant: the program-wide language manager below is built from it at start-up.
QString PlikOtwarty()
{
    // The key carries "%S" itself, so when Tlumacz finds no text and returns the key, Formatuj
    // still puts the path into it.
    return QStringLiteral("LABEL_PLIK_[%S]_JEST_OTWARTY_W_INNYM_PROGRAMIE_I_NIE_MOZNA_GO_ZMODYFIKOWAC.");
}

// The same byte in all three channels, so the red-first byte order makes no difference here. Used
// for the thin rules of headers and footers.
const int kSzary = 0x808080;

// Forms the key of the Czcionki map, so each style of a family gets an entry and a font id of its
// own.
QString StylizowanaNazwa(const QString& rodzina, bool pogrubiona, bool pochylona)
{
    if (pogrubiona && pochylona)
        return rodzina + QStringLiteral(" [BoldItalic]");
    if (pogrubiona)
        return rodzina + QStringLiteral(" [Bold]");
    if (pochylona)
        return rodzina + QStringLiteral(" [Italic]");
    return rodzina;
}

}  // namespace

KolorPDF::KolorPDF(int kolor) : Kolor(kolor)
{
    // Leaves the member defaults of 255 in each channel, which is white.
    if (kolor == -1)
        return;
    quint32 rgb = quint32(kolor);
    if ((rgb & 0xFF000000u) == clSystemColor) {
        const QColor c = KolorQt(TColor(rgb));
        // Packed back with red in the low byte, so the three masks below serve both kinds of
        // value. A plain 0x0000FF gives red 255, green 0, blue 0.
        rgb = quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
    }
    Czerwony = int(rgb & 0xFF);
    Zielony = int((rgb >> 8) & 0xFF);
    Niebieski = int((rgb >> 16) & 0xFF);
}

PP_LangManager gLangManager;
PDFManager gPDFManager;

// PP_LangManager ---------------------------------------------------------------------------------------

PP_LangManager::PP_LangManager()
{
    // The one message of the writer, in Polish, so the user never sees the raw key.
    Teksty << PlikOtwarty() + QStringLiteral("_PL=Plik [%S] jest otwarty w innym programie i nie można go zmodyfikować.");
}

QString PP_LangManager::PrzyrostekJezyka(const QString& jezyk)
{
    return jezyk.isEmpty() ? QString() : QStringLiteral("_") + jezyk;
}

QString PP_LangManager::Tlumacz(const QString& jezyk, const QString& klucz) const
{
    // The "=" is part of the searched prefix, so a key or language code that merely begins another
    // one does not match. With an empty language the line sought is just the key and "=". The
    // first matching line wins.
    const QString nazwa = klucz + PrzyrostekJezyka(jezyk) + QLatin1Char('=');
    for (const QString& linia : Teksty)
        if (linia.startsWith(nazwa)) {
            QString tekst = linia.mid(nazwa.size());
            // An empty mark is skipped because replacing an empty string would insert the line
            // break between the characters.
            if (!ZnakNowejLinii.isEmpty())
                tekst.replace(ZnakNowejLinii, QStringLiteral("\r\n"));
            return tekst;
        }
    return klucz;
}

QString PP_LangManager::Formatuj(const QString& jezyk, const QString& klucz, const QString& argument) const
{
    // Replaced in one pass, so an argument holding "%S" stays as it is.
    return Tlumacz(jezyk, klucz).replace(QLatin1String("%S"), argument);
}

QString PP_LangManager::FormatujTekst(const QString& klucz, const QString& argument) const
{
    return Formatuj(Jezyk, klucz, argument);
}

// PDFManager -------------------------------------------------------------------------------------------

PDFManager::PDFManager() = default;
// Defined here, where PlotnoPdf is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
PDFManager::~PDFManager() = default;

// Starts a new document and drops any unsaved one. What belonged to the old canvas is cleared,
// while the settings in centimetres, the texts and the alignments stay as the caller filled them.
void PDFManager::Inicjuj(bool rysuj)
{
    plotno_ = std::make_unique<mir::pdf::PlotnoPdf>();
    ++IdBiblioteki;
    // Negative means not converted yet, so the side margins are taken afresh from their centimetre
    // values on the next use.
    lewyPt_ = prawyPt_ = -1;
    CzcionkaStopki = CzcionkaNaglowka = -1;
    Czcionki.clear();
    plikLogo_.clear();
    obrazLogo_ = 0;
    wyrownanie_ = 0;
    plotno_->NowaStrona(CmNaPunkty(SzerokoscStronyCm), CmNaPunkty(WysokoscStronyCm));
    // Has to follow the new page and precede the drawing below: it fills the page width and height
    // from which the edges are computed.
    UstawStrone();
    if (rysuj) {
        RysujStopke(1, LewyMargines(), PrawaKrawedz(), DolnaKrawedz());
        RysujNaglowek(1, LewyMargines(), PrawaKrawedz(), GornyMargines());
    }
}

void PDFManager::UstawSkale(double skala)
{
    // Only the header and footer size follows the factor: every caller sets it before the document
    // starts, when there is no page whose units it could change.
    Skala = skala;
}

void PDFManager::Zwolnij() { plotno_.reset(); }

// Each path ends in Zwolnij, failures included, so the document cannot be saved a second time;
// further drawing needs a new Inicjuj.
bool PDFManager::ZapiszIZwolnij(const QString& plik, const QString& haslo)
{
    bool sukces = false;
    QByteArray dane;
    if (!plik.isEmpty() && plotno_ && plotno_->Zapisz(dane)) {
        if (haslo.isEmpty()) {
            sukces = mir::ZapiszPlikCaly(plik, dane);
        } else {
            // The plain document lives only in a private folder of ours, and only while it is encrypted.
            QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mirovel-pdf-XXXXXX"));
            // When the folder could not be made the path stays empty, the encryption is skipped
            // and the result is false. The folder is removed with its content when `folder` goes
            // out of scope.
            const QString jawny = folder.isValid() ? folder.filePath(QStringLiteral("dokument.pdf")) : QString();
            if (!jawny.isEmpty() && mir::ZapiszPlikCaly(jawny, dane))
                sukces = mir::SzyfrujPDF(jawny, plik, haslo);
        }
        if (!sukces)
            mir::KomunikatyLubOkienne(Komunikaty).Pokaz(gLangManager.FormatujTekst(PlikOtwarty(), plik));
    }
    Zwolnij();
    return sukces;
}

int PDFManager::LiczbaStron() const { return plotno_ ? plotno_->LiczbaStron() : 0; }

// At 72 dpi, 2.54 cm gives 72 points, the A4 width of 21 cm about 595.28 and a margin of 1.5 cm
// about 42.52.
double PDFManager::CmNaPunkty(double cm) const { return cm / 2.54 * Dpi; }
double PDFManager::MmNaPunkty(double mm) const { return CmNaPunkty(mm * 0.1); }
double PDFManager::PunktyNaCm(double punkty) const { return punkty / Dpi * 2.54; }
double PDFManager::GornyMargines() const { return CmNaPunkty(MarginesGorny); }

// The converted side margins last until the next Inicjuj, so changing MarginesLewy or
// MarginesPrawy after their first use has no effect on the current document. The top and bottom
// margins are converted on each call instead. Parity is that of the page selected on the canvas.
bool PDFManager::MarginesyZamienione()
{
    if (lewyPt_ < 0)
        lewyPt_ = CmNaPunkty(MarginesLewy);
    if (prawyPt_ < 0)
        prawyPt_ = CmNaPunkty(MarginesPrawy);
    return LustrzaneMarginesy && plotno_ && plotno_->WybranaStrona() % 2 == 0;
}

// The condition is evaluated first and converts the margins, so neither branch can read the -1
// mark. With mirrored margins of 2 cm left and 1 cm right, page 2 has 1 cm on the left.
double PDFManager::LewyMargines() { return MarginesyZamienione() ? prawyPt_ : lewyPt_; }
double PDFManager::PrawyMargines() { return MarginesyZamienione() ? lewyPt_ : prawyPt_; }
// The sum of the margins does not depend on the swap, so mirrored pages keep the same text width.
double PDFManager::SzerokoscObszaru() { return SzerokoscStrony - (LewyMargines() + PrawyMargines()); }
double PDFManager::PrawaKrawedz() { return SzerokoscStrony - PrawyMargines(); }
double PDFManager::DolnaKrawedz() const { return WysokoscStrony - CmNaPunkty(MarginesDolny); }

void PDFManager::UstawStrone()
{
    if (!plotno_)
        return;
    plotno_->UstawRozmiarStrony(CmNaPunkty(SzerokoscStronyCm), CmNaPunkty(WysokoscStronyCm));
    // Read back from the canvas, so later geometry follows the size the page really has.
    SzerokoscStrony = plotno_->SzerokoscStrony();
    WysokoscStrony = plotno_->WysokoscStrony();
}

bool PDFManager::CzyPotrzebnaNowaStrona(double y, double wysokosc) const
{
    // A block that fits exactly stays. On A4 with a 1.5 cm bottom margin and a height of 20, the
    // limit is 841.89 - 42.52 - 20 = 779.37: y = 779 stays, y = 780 needs a new page.
    return !(WysokoscStrony - (CmNaPunkty(MarginesDolny) + wysokosc) >= y);
}

// Adds at most one page, even for a block taller than a page. True tells the caller to restart its
// own y at the top, since the new position is not handed back.
bool PDFManager::NowaStronaJesliBrakMiejsca(double y, double wysokosc, bool dekoruj)
{
    if (!CzyPotrzebnaNowaStrona(y, wysokosc) || !plotno_)
        return false;
    plotno_->NowaStrona(CmNaPunkty(SzerokoscStronyCm), CmNaPunkty(WysokoscStronyCm));
    UstawStrone();
    if (dekoruj) {
        const int n = LiczbaStron();
        // Taken only after the new page exists, because mirrored margins depend on the page
        // number.
        const double x1 = LewyMargines();
        const double x2 = SzerokoscStrony - PrawyMargines();
        RysujNaglowek(n, x1, x2, GornyMargines());
        RysujStopke(n, x1, x2, WysokoscStrony - CmNaPunkty(MarginesDolny));
    }
    return true;
}

// Fonts --------------------------------------------------------------------------------------------------

int PDFManager::DodajCzcionke(const QString& znaki, const QString& rodzina, bool pogrubiona, bool pochylona)
{
    Q_UNUSED(znaki)  // the glyphs drawn make the subset, whatever was announced
    if (!plotno_)
        return 0;
    const QString nazwa = StylizowanaNazwa(rodzina, pogrubiona, pochylona);
    const auto it = Czcionki.constFind(nazwa);
    if (it != Czcionki.constEnd()) {
        // Only the face is selected; the size is left to the caller, who has to set it after this
        // call.
        plotno_->WybierzCzcionke(it.value());
        return it.value();
    }
    // Wine's Tahoma is the one face the documents are set in; no other is installed by path.
    const int id = plotno_->DodajCzcionke(mir::druk::PlikTahoma(pogrubiona));
    // Only a positive id is remembered, so a failed load is tried again on the next request.
    if (id > 0)
        Czcionki.insert(nazwa, id);
    return id;
}

// Only the part before the first comma is used; size and style always return to 10 points, plain.
// "Arial, 12" gives Arial at 10, and an empty description gives Tahoma, as splitting it still
// yields one empty part.
void PDFManager::CzytajOpisCzcionki(const QString& opis)
{
    NazwaCzcionki = QStringLiteral("Tahoma");
    RozmiarCzcionki = 10;
    Pogrubiona = Pochylona = false;
    const QString rodzina = opis.split(QLatin1Char(',')).first().trimmed();
    if (!rodzina.isEmpty())
        NazwaCzcionki = rodzina;
}

// Leaves the font selected at 10 points in the given colour and overwrites the public font fields.
// Callers wanting another size set it afterwards, as the footer does.
int PDFManager::UstawCzcionke(const QString& opis, const QString& znaki, int kolor)
{
    CzytajOpisCzcionki(opis);
    const int id = DodajCzcionke(znaki, NazwaCzcionki, Pogrubiona, Pochylona);
    if (plotno_)
        plotno_->UstawRozmiarCzcionki(RozmiarCzcionki);
    UstawKolorTekstu(kolor);
    return id;
}

bool PDFManager::WybierzCzcionke(int czcionka) { return plotno_ && plotno_->WybierzCzcionke(czcionka); }

// Besides measuring, it leaves this font and size selected on the canvas; RysujNaglowek relies on
// that for the text it draws next.
double PDFManager::WysokoscTekstu(int czcionka, double rozmiar)
{
    if (!WybierzCzcionke(czcionka))
        return 0;
    plotno_->UstawRozmiarCzcionki(rozmiar);
    return plotno_->WysokoscLinii();
}

double PDFManager::SzerokoscTekstu(const QString& tekst, int czcionka, double rozmiar)
{
    if (!WybierzCzcionke(czcionka))
        return 0;
    plotno_->UstawRozmiarCzcionki(rozmiar);
    return plotno_->SzerokoscTekstu(tekst);
}

QStringList PDFManager::LamTekst(int czcionka, const QString& tekst, double szerokosc, double rozmiar)
{
    // Without a usable font the text comes back whole as a single line, so the caller still has
    // something to lay out.
    if (!WybierzCzcionke(czcionka))
        return {tekst};
    plotno_->UstawRozmiarCzcionki(rozmiar);
    return plotno_->LamTekst(tekst, szerokosc);
}

double PDFManager::WysokoscTekstuZawijanego(int czcionka, const QString& tekst, double szerokosc,
                                            const QString& rodzina, double rozmiar, bool pogrubiona,
                                            int& liczbaLinii)
{
    // Zeroed before the early returns, so the caller never reads an old count along with a height
    // of 0.
    liczbaLinii = 0;
    if (!plotno_)
        return 0;
    // -1 asks for the font by family and weight, loading it if needed; other values are ids
    // obtained earlier.
    if (czcionka == -1)
        DodajCzcionke(tekst, rodzina, pogrubiona, false);
    else if (!WybierzCzcionke(czcionka))
        return 0;
    plotno_->UstawRozmiarCzcionki(rozmiar);
    const double h = plotno_->WysokoscLinii();
    liczbaLinii = int(plotno_->LamTekst(tekst, szerokosc).size());
    return liczbaLinii * h;
}

// Text ---------------------------------------------------------------------------------------------------

double PDFManager::RysujTekst(int czcionka, const QString& tekst, int wyrownanie, double x, double y,
                              const QString& rodzina, double rozmiar, double szerokosc, double wysokosc,
                              bool pogrubiona, int opcje, bool dopasuj)
{
    if (!plotno_)
        return 0;
    // RysujRamkeTekstu returns 0 lines for an empty text without reaching the canvas, so a space
    // is sent instead.
    const QString t = tekst.isEmpty() ? QStringLiteral(" ") : tekst;
    if (czcionka == -1)
        DodajCzcionke(t, rodzina, pogrubiona, false);
    else if (!WybierzCzcionke(czcionka))
        return 0;
    double r = rozmiar;
    plotno_->UstawRozmiarCzcionki(r);
    if (dopasuj) {
        // Down to 5 points, or the starting size when that is smaller; a box too narrow for even one
        // character ends at the floor.
        const double dol = std::min(5.0, rozmiar);
        // The width is that of the unwrapped text. A start of 7.5 steps through 6.5 and 5.5 and
        // then stops at 5, not 4.5; a start of 4 has its floor at 4 and never shrinks.
        while (r > dol && plotno_->SzerokoscTekstu(t) > szerokosc) {
            r = std::max(dol, r - 1);
            plotno_->UstawRozmiarCzcionki(r);
        }
    }
    // Read after the shrinking, so the returned height matches the size really drawn.
    const double h = plotno_->WysokoscLinii();
    // RysujRamkeTekstu takes the alignment from this member, not from a parameter, so it has to be
    // set before the call.
    wyrownanie_ = wyrownanie;
    return RysujRamkeTekstu(x, y, szerokosc, wysokosc, t, opcje) * h;
}

int PDFManager::RysujRamkeTekstu(double x, double y, double szerokosc, double wysokosc, const QString& tekst,
                                 int opcje)
{
    Q_UNUSED(opcje)  // every caller asks for a box filled from its top
    if (tekst.isEmpty() || !plotno_)
        return 0;
    // Returns a number of lines, not a height. Font, size, colour and alignment are whatever was
    // set last.
    return plotno_->RysujTekstWRamce(x, y, szerokosc, wysokosc, tekst, wyrownanie_);
}

// Colours and shapes --------------------------------------------------------------------------------------

void PDFManager::UstawKolorTekstu(int kolor)
{
    const KolorPDF k(kolor);
    // The canvas gets channels from 0 to 1, so 255 becomes 1 and 128 about 0.502.
    if (plotno_)
        plotno_->UstawKolorTekstu(k.Czerwony / 255.0, k.Zielony / 255.0, k.Niebieski / 255.0);
}

void PDFManager::UstawKolorLinii(int kolor)
{
    const KolorPDF k(kolor);
    if (plotno_)
        plotno_->UstawKolorLinii(k.Czerwony / 255.0, k.Zielony / 255.0, k.Niebieski / 255.0);
}

void PDFManager::UstawKolorWypelnienia(int kolor)
{
    const KolorPDF k(kolor);
    if (plotno_)
        plotno_->UstawKolorWypelnienia(k.Czerwony / 255.0, k.Zielony / 255.0, k.Niebieski / 255.0);
}

// A brush that is not asked for keeps its earlier colour. The shape routines use the canvas
// without a check of their own because true from here implies that it exists.
bool PDFManager::UstawPedzle(bool wypelnij, int kolorWypelnienia, bool obrys, int kolorLinii, double gruboscMm)
{
    if (!plotno_ || (!wypelnij && !obrys))
        return false;
    if (wypelnij)
        UstawKolorWypelnienia(kolorWypelnienia);
    if (obrys) {
        plotno_->UstawGruboscLinii(MmNaPunkty(gruboscMm));
        UstawKolorLinii(kolorLinii);
    }
    return true;
}

void PDFManager::RysujProstokat(double x, double y, double szerokosc, double wysokosc, bool wypelnij,
                                int kolorWypelnienia, bool obrys, int kolorLinii, double gruboscMm)
{
    if (UstawPedzle(wypelnij, kolorWypelnienia, obrys, kolorLinii, gruboscMm))
        plotno_->RysujProstokat(x, y, szerokosc, wysokosc, wypelnij, obrys);
}

void PDFManager::RysujKolo(double x, double y, double promien, bool wypelnij, int kolorWypelnienia, bool obrys,
                           int kolorLinii, double gruboscMm)
{
    if (UstawPedzle(wypelnij, kolorWypelnienia, obrys, kolorLinii, gruboscMm))
        plotno_->RysujKolo(x, y, promien, wypelnij, obrys);
}

void PDFManager::RysujLinie(double x1, double y1, double x2, double y2, int kolor, double gruboscMm)
{
    if (!plotno_)
        return;
    // Width and colour are set for each line, so those left by an earlier shape do not carry over;
    // 0.1 mm is about 0.28 points.
    plotno_->UstawGruboscLinii(MmNaPunkty(gruboscMm));
    UstawKolorLinii(kolor);
    plotno_->RysujLinie(x1, y1, x2, y2);
}

// Headers and footers ---------------------------------------------------------------------------------------

bool PDFManager::RysujNaglowekZLogo()
{
    if (!plotno_)
        return true;
    const _DokHeader& n = Naglowek;
    // The font id is shared with the plain header and loaded once per document, since Inicjuj sets
    // it back to -1.
    if (CzcionkaNaglowka == -1)
        CzcionkaNaglowka = UstawCzcionke(QStringLiteral("Tahoma"), n.Tekst1 + n.Tekst2 + QStringLiteral("0123456789 "), 0);
    // Layout 1 makes sense only beside a picture; without a logo the texts take the full-width
    // branch.
    const int uklad = n.Logo.isEmpty() ? 0 : n.Uklad;
    // One picture object for the whole document, however many pages draw it.
    if (n.Logo != plikLogo_) {
        // The path is stored whatever id the load gives, so the same path is not loaded again on
        // later pages.
        plikLogo_ = n.Logo;
        obrazLogo_ = n.Logo.isEmpty() ? 0 : plotno_->DodajObraz(n.Logo);
    }
    const int obraz = obrazLogo_;
    const QSize rozmiar = plotno_->RozmiarObrazu(obraz);
    const double W = SzerokoscObszaru();
    const double L = LewyMargines();
    // The logo header starts 10 mm from the page top, whatever the top margin is.
    double y = MmNaPunkty(10);
    // Captures y by reference, so the text is drawn at the position reached at the time of the
    // call, below a picture already passed. The box height of 10000 points exceeds any A4 page, so
    // it does not limit the text.
    const auto tekstNaglowka = [&](const QString& t, double x, double szerokosc) {
        return RysujTekst(CzcionkaNaglowka, t, n.WyrownanieTekstu, x, y, QStringLiteral("Tahoma"), 12, szerokosc,
                          10000, false, 1, false);
    };
    // The picture at its own size, or scaled to the box when wider; centred in the box when narrower.
    const auto wpasuj = [&](double pudelko, int& w, int& h, int& przesuniecie) {
        w = rozmiar.width();
        h = rozmiar.height();
        przesuniecie = 0;
        if (w > pudelko) {
            // A 400 by 200 picture in a box of 200 has a ratio of 2 and becomes 200 by 100. One
            // 100 wide keeps its size and is moved right by 50.
            const double stosunek = w / pudelko;
            w = int(pudelko);
            h = int(rozmiar.height() / stosunek);
        } else {
            przesuniecie = int((pudelko - w) / 2);
        }
    };
    if (uklad == 1) {
        double przesuniecieTekstu = 0;
        int h = 0;
        if (obraz > 0) {
            // The wanted width counts only when positive and below 70% of the text width. With
            // default margins that width is about 510.24, so 300 is accepted, while 0 or 400 gives
            // 40%, about 204.09.
            const double pudelko =
                n.SzerokoscLogo > 0 && n.SzerokoscLogo < 0.7 * W ? double(n.SzerokoscLogo) : 0.4 * W;
            int w = 0, p = 0;
            wpasuj(pudelko, w, h, p);
            plotno_->RysujObraz(obraz, L + p, y, w, h);
            // Keeps the text at least about 5 mm from the picture: the gap is added only when
            // centring leaves less than that on each side.
            przesuniecieTekstu = pudelko + (p < MmNaPunkty(5) ? MmNaPunkty(5) : 0);
        }
        const QString t = n.Tekst1.isEmpty() ? n.Tekst2 : n.Tekst1;
        const double wysokoscTekstu = tekstNaglowka(t, L + przesuniecieTekstu, W - przesuniecieTekstu);
        // The taller of picture and text decides where the rule goes, so it crosses neither.
        y += MmNaPunkty(3) + std::max(double(h), wysokoscTekstu);
    } else {
        if (obraz > 0) {
            int w = 0, h = 0, p = 0;
            wpasuj(W, w, h, p);
            plotno_->RysujObraz(obraz, L + p, y, w, h);
            y += h + MmNaPunkty(3);
        }
        // Two texts share the width in halves and the taller one moves y; a single text, whichever
        // of the two it is, gets the full width.
        if (!n.Tekst1.isEmpty() && !n.Tekst2.isEmpty()) {
            const double h1 = tekstNaglowka(n.Tekst1, L, W / 2);
            const double h2 = tekstNaglowka(n.Tekst2, L + W / 2, W / 2);
            y += MmNaPunkty(3) + std::max(h1, h2);
        } else {
            y += MmNaPunkty(3) + tekstNaglowka(n.Tekst1.isEmpty() ? n.Tekst2 : n.Tekst1, L, W);
        }
    }
    RysujLinie(L, y, L + W, y, kSzary, 0.1);
    // Written anew for each page drawn, so after a run over several pages it holds the value of
    // the last one.
    Naglowek.KoniecNaglowka = y + MmNaPunkty(3);
    return true;
}

void PDFManager::RysujNaglowek(int nrStrony, double x1, double x2, double y)
{
    Q_UNUSED(nrStrony)
    if (!PokazNaglowek || TekstNaglowka.isEmpty() || !plotno_)
        return;
    if (CzcionkaNaglowka == -1)
        CzcionkaNaglowka = UstawCzcionke(QStringLiteral("Tahoma"), TekstNaglowka + QStringLiteral("0123456789 "), 0);
    // Called also for its side effect of selecting the font and size; at a factor of 1 the text is
    // 9 points.
    const double h = WysokoscTekstu(CzcionkaNaglowka, 9 * Skala);
    UstawKolorTekstu(0);
    wyrownanie_ = WyrownanieNaglowka;
    // `y` is the position of the rule, and the box starts one line height above it, so the first
    // line of text sits over the rule.
    RysujRamkeTekstu(x1, y - h, x2 - x1, 3 * h, TekstNaglowka, 1);
    RysujLinie(x1, y, x2, y, kSzary, 0.1);
}

void PDFManager::RysujStopke(int nrStrony, double x1, double x2, double y)
{
    if (!PokazStopke || !plotno_)
        return;
    const QString nr = QString::number(nrStrony);
    // This is the number of pages at the moment of drawing. A footer drawn while pages are still
    // being added shows a smaller total; RysujNaglowkiIStopki, run after the last page, gives the
    // final one.
    const QString liczba = QString::number(LiczbaStron());
    const auto podstaw = [&](QString t) {
        return t.replace(QLatin1String("#NR_STRONY#"), nr).replace(QLatin1String("#LICZBA_STRON#"), liczba);
    };
    const QString t1 = podstaw(TekstStopki1);
    const QString t2 = PokazStopke2 ? podstaw(TekstStopki2) : QString();
    if (CzcionkaStopki == -1)
        CzcionkaStopki = UstawCzcionke(QStringLiteral("Tahoma"), t1 + t2 + QStringLiteral("0123456789 "), 0);
    // The stored id may date from an earlier page with other fonts used since, so font, size and
    // colour are all set again.
    WybierzCzcionke(CzcionkaStopki);
    plotno_->UstawRozmiarCzcionki(9 * Skala);
    UstawKolorTekstu(0);
    const bool lustro = LustrzaneMarginesy && nrStrony % 2 == 0;
    // On mirrored even pages left and right change places and centre stays: 0 becomes 2, 2 becomes
    // 0, 1 remains 1. A page number at the right on page 1 is at the left on page 2.
    const auto wyrownaj = [&](int w) { return lustro && w != 1 ? (w == 0 ? 2 : 0) : w; };
    const double wysokosc = CmNaPunkty(MarginesDolny);
    if (!t1.isEmpty()) {
        wyrownanie_ = wyrownaj(WyrownanieStopki1);
        RysujRamkeTekstu(x1, y + MmNaPunkty(0.5), x2 - x1, wysokosc, t1, 1);
    }
    if (!t2.isEmpty()) {
        // Both texts use the same box, 0.5 mm below the rule, and are kept apart only by their
        // alignment, by default left for the first and right for the second.
        wyrownanie_ = wyrownaj(WyrownanieStopki2);
        RysujRamkeTekstu(x1, y + MmNaPunkty(0.5), x2 - x1, wysokosc, t2, 1);
    }
    RysujLinie(x1, y, x2, y, kSzary, 0.1);
}

void PDFManager::RysujNaglowkiIStopki(bool naglowki, bool stopki)
{
    if (!plotno_)
        return;
    for (int n = 1; n <= LiczbaStron(); ++n) {
        // Selection comes before the margins are read, since mirroring follows the selected page.
        // After the loop the last page remains selected.
        plotno_->WybierzStrone(n);
        const double x1 = LewyMargines();
        const double x2 = SzerokoscStrony - PrawyMargines();
        if (naglowki) {
            if (Naglowek.NaglowekZLogo)
                RysujNaglowekZLogo();
            else
                RysujNaglowek(n, x1, x2, GornyMargines());
        }
        if (stopki)
            RysujStopke(n, x1, x2, WysokoscStrony - CmNaPunkty(MarginesDolny));
    }
}
