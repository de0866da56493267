#pragma once
// The PDF a patient signs on a tablet: title, patient block, the document text read as questionnaire markup
// with its questions drawn as boxes, circles and text frames, and a grey frame for the signature. Every
// fillable element and the frame go into gSignFields exactly where they were drawn, so the tablet can lay
// live form fields over them. The layout draws through PowierzchniaPdf, so it can be followed call by call.
#include "data/util/UTILStrStrList.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>

struct AnkietaItem;
struct AnkietaItemPart;
class PDFManager;

namespace mir {
class PytaniaIKomunikaty;
}

/// One document's parameters, in the order callers know them.
struct PDFCreateDokumentParams {
    QString Tytul;
    QString Tresc;                  ///< questionnaire markup allowed
    bool WstawDanePacjenta = true;  ///< the patient block under the title
    QString FolderWstawek;          ///< where "[Q-FILE]" inserts are read from
    UTILStrStrList DanePacjenta;    ///< "1_Nazwisko i imię" → value; the digit prefix sorts them
    int PoczatekEtykiety = 3;       ///< 1-based position a label is printed from (3 drops "1_")
    bool MiejsceNaPodpis = true;
    bool UkryteInfoKlienta = false; ///< append the hidden "customerInfo" field
    QString InfoKlienta;
};

/// What the layout needs of the page writer (points, origin top left, y downward).
class PowierzchniaPdf {
public:
    virtual ~PowierzchniaPdf() = default;
    virtual void UstawSkale(double skala) = 0;
    virtual void Inicjuj() = 0;
    virtual void RysujNaglowkiIStopki(bool naglowki, bool stopki) = 0;
    virtual void Zwolnij() = 0;
    virtual bool ZapiszIZwolnij(const QString& plik, const QString& haslo) = 0;
    virtual void UstawDekoracje(bool naglowek, bool stopka) = 0;
    virtual double KoniecNaglowka() const = 0;
    virtual void UstawMarginesGorny(double cm) = 0;
    virtual double MarginesDolnyCm() const = 0;
    virtual double WysokoscStrony() const = 0;
    virtual double MmNaPunkty(double mm) const = 0;
    virtual double PunktyNaCm(double punkty) const = 0;
    virtual double GornyMargines() const = 0;
    virtual double LewyMargines() = 0;
    virtual double SzerokoscObszaru() = 0;
    virtual int DodajCzcionke(const QString& znaki, const QString& rodzina, bool pogrubiona) = 0;
    virtual void UstawKolorTekstu(int kolor) = 0;
    virtual double WysokoscTekstu(int czcionka, double rozmiar) = 0;
    virtual double WysokoscTekstuZawijanego(int czcionka, const QString& tekst, double szerokosc, double rozmiar,
                                            bool pogrubiona) = 0;
    virtual double SzerokoscTekstu(const QString& tekst, int czcionka, double rozmiar) = 0;
    /// The lines the text wraps into at `szerokosc`, by the rule that measures and draws it.
    virtual QStringList LamTekst(int czcionka, const QString& tekst, double szerokosc, double rozmiar) = 0;
    /// Draws a text box from its top; the height used.
    virtual double RysujTekst(int czcionka, const QString& tekst, int wyrownanie, double x, double y, double rozmiar,
                              double szerokosc, bool pogrubiona) = 0;
    virtual bool CzyPotrzebnaNowaStrona(double y, double wysokosc) const = 0;
    virtual bool NowaStronaJesliBrakMiejsca(double y, double wysokosc) = 0;
    virtual int LiczbaStron() const = 0;
    virtual void RysujProstokat(double x, double y, double szerokosc, double wysokosc, int kolorLinii,
                                double gruboscMm) = 0;
    virtual void RysujKolo(double x, double y, double promien, int kolorLinii, double gruboscMm) = 0;
};

/// PowierzchniaPdf over a PDFManager (the program's gPDFManager by default).
class PowierzchniaPDFManagera : public PowierzchniaPdf {
public:
    explicit PowierzchniaPDFManagera(PDFManager& m);
    void UstawSkale(double skala) override;
    void Inicjuj() override;
    void RysujNaglowkiIStopki(bool naglowki, bool stopki) override;
    void Zwolnij() override;
    bool ZapiszIZwolnij(const QString& plik, const QString& haslo) override;
    void UstawDekoracje(bool naglowek, bool stopka) override;
    double KoniecNaglowka() const override;
    void UstawMarginesGorny(double cm) override;
    double MarginesDolnyCm() const override;
    double WysokoscStrony() const override;
    double MmNaPunkty(double mm) const override;
    double PunktyNaCm(double punkty) const override;
    double GornyMargines() const override;
    double LewyMargines() override;
    double SzerokoscObszaru() override;
    int DodajCzcionke(const QString& znaki, const QString& rodzina, bool pogrubiona) override;
    void UstawKolorTekstu(int kolor) override;
    double WysokoscTekstu(int czcionka, double rozmiar) override;
    double WysokoscTekstuZawijanego(int czcionka, const QString& tekst, double szerokosc, double rozmiar,
                                    bool pogrubiona) override;
    double SzerokoscTekstu(const QString& tekst, int czcionka, double rozmiar) override;
    QStringList LamTekst(int czcionka, const QString& tekst, double szerokosc, double rozmiar) override;
    double RysujTekst(int czcionka, const QString& tekst, int wyrownanie, double x, double y, double rozmiar,
                      double szerokosc, bool pogrubiona) override;
    bool CzyPotrzebnaNowaStrona(double y, double wysokosc) const override;
    bool NowaStronaJesliBrakMiejsca(double y, double wysokosc) override;
    int LiczbaStron() const override;
    void RysujProstokat(double x, double y, double szerokosc, double wysokosc, int kolorLinii,
                        double gruboscMm) override;
    void RysujKolo(double x, double y, double promien, int kolorLinii, double gruboscMm) override;

private:
    PDFManager& m_;
};

/// Writes the document to `plik` through gPDFManager, whose header, footer and bottom margin the caller has
/// set, and replaces gSignFields by its fields. 1 when the file was written, 0 otherwise.
int PDFCreateAnkieta(const QString& plik, const PDFCreateDokumentParams& parametry);
/// The same through any writer; the markup reader's messages go to `komunikaty` (message boxes when null).
int PDFCreateAnkieta(PowierzchniaPdf& w, const QString& plik, const PDFCreateDokumentParams& parametry,
                     mir::PytaniaIKomunikaty* komunikaty = nullptr);

/// The option's height plus `odstep`; an option with a text input adds its two lines and two gaps.
double WysokoscOdpowiedzi(const AnkietaItemPart& odpowiedz, double odstep, double wysokoscWiersza);
/// The sum of WysokoscOdpowiedzi over the item's options; 0 for none.
double WysokoscOdpowiedziPytania(const AnkietaItem& pytanie, double odstep, double wysokoscWiersza);
/// The rectangle (left, top, right, bottom) grown by `n` points on every side.
QRect PowiekszProstokat(const QRect& r, int n);
