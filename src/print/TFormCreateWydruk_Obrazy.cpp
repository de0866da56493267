// The document form's picture operations, as the visit window and the patient form reach them.
#include "print/ObrazyWydruku.h"
#include "print/TFormCreateWydruk.h"

// Forwards the form's picture operations to functions in mir::druk, fixing two of the arguments
// for the PDF. The three methods returning bool compare an integer result with 1, so any other
// code counts as failure, while RysujMiniature hands its integer back unchanged for the caller to
// interpret.
bool TFormCreateWydruk::ZapiszObrazyJakoPDF(const QString& plik, const QStringList& obrazy, QStringList* nieczytelne)
{
    return mir::druk::UtworzPdfZObrazow(plik, obrazy, 1, 3, nieczytelne) == 1;
}

bool TFormCreateWydruk::ObrocObrazJpeg(const QString& zrodlo, int kod, const QString& cel)
{
    return mir::druk::ObrocObrazJpeg(zrodlo, kod, cel) == 1;
}

bool TFormCreateWydruk::RysujObrazDopasowany(QPainter& p, const QString& plik, int szerokosc, int wysokosc)
{
    return mir::druk::RysujObrazDopasowany(p, plik, szerokosc, wysokosc) == 1;
}

int TFormCreateWydruk::RysujMiniature(QPainter& p, const QRect& prostokat, int margines, const QString& plik,
                                      bool pelnaJakosc, MiniaturaObrazu* wynik, bool ramka)
{
    return mir::druk::RysujMiniature(p, prostokat, margines, plik, pelnaJakosc, wynik, ramka);
}
