#pragma once
// Draws one picture file into a paint area at a chosen scale, the part shown chosen by a focus point or
// by dragging. The owner forwards its paint, resize, mouse and key events, paints after every zoom, fit
// and drag step, and sets its two zoom buttons from PrzyciskPowiekszWlaczony / PrzyciskPomniejszWlaczony
// whenever PrzyciskiUstawione says the view decided them.
#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>

class QPaintDevice;

namespace mir {

class GFView {
public:
    /// Called after the picture is drawn into BuforObrazu; it may draw over it.
    using FunkcjaWywolania = std::function<void(QImage& bufor, void* dane, int wartosc)>;

    /// Opens the picture; when it cannot be read, the fallback file instead, and zooming is refused.
    void Wczytaj(const QString& plik, const QString& plikZastepczy = QString());
    /// Lays the view out for a paint area of the given size; with `resetujSkale` the picture fits it.
    void UstawObszar(bool resetujSkale, QPaintDevice* plotno, int szerokosc, int wysokosc);
    /// Paints into the canvas (nothing without one). A widget canvas is painted from its paint event.
    void Rysuj();
    /// One zoom step around a point of the drawn area ((-2, -2): its centre; (-1, -1): the picture's
    /// centre). True when the scale changed.
    bool Powieksz(bool powieksz, double x, double y);
    /// Back to the fitting scale, centred.
    void Dopasuj();
    /// Begins or ends a drag; the part shown at its end stays shown.
    void Przeciaganie(bool wlacz);
    void UstawPunktStartu(double x, double y);
    void UstawPunktBiezacy(double x, double y);
    void ObliczPrzesuniecie();
    /// Sets the drag distance in picture pixels directly (the arrow keys move by a fixed amount).
    void UstawPrzesuniecie(double x, double y);
    bool Przeciagane() const { return TrwaPrzeciaganie; }
    void ZwolnijObraz();
    void UstawWywolanie(FunkcjaWywolania funkcja, void* dane, int wartosc);

    /// True once a layout or zoom step decided the buttons' states (not for a picture of size 0).
    bool PrzyciskiUstawione() const { return przyciskiUstawione_; }
    bool PrzyciskPowiekszWlaczony() const { return Skala < SkalaMax; }
    bool PrzyciskPomniejszWlaczony() const { return Skala > SkalaMin; }

    /// The picture source position a paint would use now (clamped into the picture).
    QPointF ObliczZrodlo() const;

    // State, read by the owner and the tests.
    QImage Obraz;
    bool ZastepczyObraz = false;
    double SzerokoscObrazu = 0, WysokoscObrazu = 0;
    double Skala = 0, SkalaMin = 0, SkalaMax = 0;
    double SzerokoscWidoku = 0, WysokoscWidoku = 0;
    double OdstepX = 0, OdstepY = 0;
    double SzerokoscRysunku = 0, WysokoscRysunku = 0;
    double Margines = 10;
    QPointF PunktWidoku{-1, -1};
    QPointF PunktObrazu;
    QPointF Zrodlo;
    bool TrwaPrzeciaganie = false;
    QPointF ZrodloStartu;
    QPointF PunktStartu, PunktBiezacy;
    QPointF Przesuniecie;
    QPaintDevice* Plotno = nullptr;
    QImage BuforObrazu;
    QImage BuforWidoku;

private:
    double NaObraz(double x) const { return Skala == 0 ? 0 : x / Skala; }
    void Ogranicz();
    void Wysrodkuj();
    void UtworzBufory(bool srodekWOgniskuObrazu);

    bool przyciskiUstawione_ = false;
    FunkcjaWywolania wywolanie_;
    void* daneWywolania_ = nullptr;
    int wartoscWywolania_ = 0;
};

}  // namespace mir
