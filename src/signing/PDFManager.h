#pragma once
// The page writer of the tablet documents: A4 pages whose geometry is kept in centimetres and drawn in
// points (origin top left, y downward), Tahoma fonts embedded as subsets, wrapped text boxes measured and
// drawn by one line breaker, page breaks, a logo header or a plain header and a footer with page numbers on
// every page, lines, boxes and circles, and the save, optionally password-protected. The program holds one
// writer, gPDFManager; the document layout drives it and the free document window fills its header and
// footer settings first. gLangManager forms the writer's one message.
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace mir {
class PytaniaIKomunikaty;
namespace pdf {
class PlotnoPdf;
}
}  // namespace mir

/// The logo header's settings.
struct _DokHeader {
    QString Logo;             ///< path of the logo picture; empty for none
    int SzerokoscLogo = 0;    ///< wanted logo width in points for layout 1
    int WyrownanieTekstu = 0; ///< alignment of the header texts
    QString Tekst1, Tekst2;
    int Uklad = 0;            ///< 0 logo centred above the texts, 1 logo at the left, text to its right
    bool NaglowekZLogo = false;
    double KoniecNaglowka = 0.0;  ///< where the content may start, set by the logo header
};

/// A colour value as red, green and blue: -1 is white, a system colour is resolved to its RGB value,
/// otherwise the low byte is red, the next green, the next blue.
struct KolorPDF {
    int Czerwony = 255, Zielony = 255, Niebieski = 255;
    int Kolor = -1;
    explicit KolorPDF(int kolor);
};

/// The writer's message texts by key and language.
class PP_LangManager {
public:
    PP_LangManager();
    QString Jezyk = QStringLiteral("PL");
    QString ZnakNowejLinii = QStringLiteral("\\n");
    QStringList Teksty;  ///< "name=text" lines

    /// The text of key + suffix of the language, its new-line marks made CR LF; the key when there is none.
    QString Tlumacz(const QString& jezyk, const QString& klucz) const;
    /// "_" + language; nothing for an empty language.
    static QString PrzyrostekJezyka(const QString& jezyk);
    /// The looked-up text with `argument` standing for "%S".
    QString Formatuj(const QString& jezyk, const QString& klucz, const QString& argument) const;
    QString FormatujTekst(const QString& klucz, const QString& argument) const;
};

extern PP_LangManager gLangManager;

class PDFManager {
public:
    PDFManager();
    ~PDFManager();
    PDFManager(const PDFManager&) = delete;
    PDFManager& operator=(const PDFManager&) = delete;

    int IdBiblioteki = 0;  ///< the document of the current run; 0 before the first
    _DokHeader Naglowek;
    double Dpi = 72.0;
    QMap<QString, int> Czcionki;  ///< styled font name to font id
    double MarginesDolny = 1.5, MarginesGorny = 1.5, MarginesLewy = 1.5, MarginesPrawy = 1.5;  ///< cm
    bool LustrzaneMarginesy = false;
    double SzerokoscStrony = 0, WysokoscStrony = 0;  ///< points, after the page set-up
    double SzerokoscStronyCm = 21.0, WysokoscStronyCm = 29.7;
    QString NazwaCzcionki;
    double RozmiarCzcionki = 0;
    bool Pogrubiona = false, Pochylona = false;
    QString TekstStopki1, TekstStopki2, TekstNaglowka;
    int WyrownanieNaglowka = 1, WyrownanieStopki1 = 0, WyrownanieStopki2 = 2;
    bool PokazStopke = true, PokazNaglowek = true, PokazStopke2 = true;
    double Skala = 0;
    int CzcionkaStopki = -1, CzcionkaNaglowka = -1;
    /// Where the writer's message goes; message boxes when null.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;

    void Inicjuj(bool rysuj);
    void UstawSkale(double skala);
    void Zwolnij();
    /// Writes the document to `plik` (encrypted with `haslo` when given) and releases it. The file is
    /// replaced only by a whole new one: on any failure an older file stays as it was, nothing half-written
    /// is left, the message is shown and the result is false.
    bool ZapiszIZwolnij(const QString& plik, const QString& haslo);
    int LiczbaStron() const;

    double CmNaPunkty(double cm) const;
    double MmNaPunkty(double mm) const;
    double PunktyNaCm(double punkty) const;
    double GornyMargines() const;
    double LewyMargines();
    double PrawyMargines();
    double SzerokoscObszaru();
    double PrawaKrawedz();
    double DolnaKrawedz() const;

    void UstawStrone();
    bool CzyPotrzebnaNowaStrona(double y, double wysokosc) const;
    bool NowaStronaJesliBrakMiejsca(double y, double wysokosc, bool dekoruj);

    int UstawCzcionke(const QString& opis, const QString& znaki, int kolor);
    int DodajCzcionke(const QString& znaki, const QString& rodzina, bool pogrubiona, bool pochylona);
    void CzytajOpisCzcionki(const QString& opis);
    double WysokoscTekstu(int czcionka, double rozmiar);
    double SzerokoscTekstu(const QString& tekst, int czcionka, double rozmiar);
    /// The lines the text wraps into at `szerokosc` in the font and size, as drawn (`PlotnoPdf::LamTekst`).
    QStringList LamTekst(int czcionka, const QString& tekst, double szerokosc, double rozmiar);
    /// Height of the text wrapped in `szerokosc`; `liczbaLinii` receives the line count.
    double WysokoscTekstuZawijanego(int czcionka, const QString& tekst, double szerokosc, const QString& rodzina,
                                    double rozmiar, bool pogrubiona, int& liczbaLinii);
    /// Draws a text box; with `dopasuj` the size drops by 1 point while the text is wider than the box, down
    /// to 5 points (or the starting size when smaller). The height used: lines drawn times line height.
    double RysujTekst(int czcionka, const QString& tekst, int wyrownanie, double x, double y, const QString& rodzina,
                      double rozmiar, double szerokosc, double wysokosc, bool pogrubiona, int opcje, bool dopasuj);
    int RysujRamkeTekstu(double x, double y, double szerokosc, double wysokosc, const QString& tekst, int opcje);
    void UstawKolorTekstu(int kolor);
    void UstawKolorLinii(int kolor);
    void UstawKolorWypelnienia(int kolor);
    void RysujProstokat(double x, double y, double szerokosc, double wysokosc, bool wypelnij, int kolorWypelnienia,
                        bool obrys, int kolorLinii, double gruboscMm);
    void RysujKolo(double x, double y, double promien, bool wypelnij, int kolorWypelnienia, bool obrys,
                   int kolorLinii, double gruboscMm);
    void RysujLinie(double x1, double y1, double x2, double y2, int kolor, double gruboscMm);
    bool RysujNaglowekZLogo();
    void RysujNaglowek(int nrStrony, double x1, double x2, double y);
    void RysujStopke(int nrStrony, double x1, double x2, double y);
    void RysujNaglowkiIStopki(bool naglowki, bool stopki);

private:
    bool WybierzCzcionke(int czcionka);
    /// Converts both margins on first use; true on an even page with mirrored margins.
    bool MarginesyZamienione();
    /// Fill colour, line colour and width of a shape; false when it is neither filled nor outlined.
    bool UstawPedzle(bool wypelnij, int kolorWypelnienia, bool obrys, int kolorLinii, double gruboscMm);
    std::unique_ptr<mir::pdf::PlotnoPdf> plotno_;
    double lewyPt_ = -1, prawyPt_ = -1;
    int wyrownanie_ = 0;
    /// The header logo loaded into the current document, drawn from there on every page.
    QString plikLogo_;
    int obrazLogo_ = 0;
};

extern PDFManager gPDFManager;
