// The histopathology examination card that goes with the specimen: what was taken, by whom and how it was
// fixed, the patient and the clinical data, and blank areas for the laboratory.
#include "print/TFormCreateWydruk.h"

#include <QtGui/QTextTable>

using mir::druk::Miejsce;

namespace {

// Text styles and paragraph styles of the style sheet the card uses.
constexpr int tNormalny = 0, tNazwa = 1, tStopka = 3, tPogrubiony = 14, tDoWypelnienia = 15, tZgoda = 16;
constexpr int pSrodek = 1, pLewy = 2, pPrawy = 3, pWyjustowany = 7;

// A memo's text filled to 300 characters, line by line, justified. The blanks of the filling are written in
// the dotted-underline style, so that the area left for handwriting prints as dotted lines.
void MemoDoUzupelnienia(const Miejsce& m, const QString& tekst)
{
    const QString wypelnienie = TFormCreateWydruk::DopelnijSpacjami(tekst, 300).mid(tekst.size());
    TFormCreateWydruk::DodajLinie(m, tekst, tNormalny, pWyjustowany, pWyjustowany);
    if (!wypelnienie.isEmpty())
        TFormCreateWydruk::DodajTekst(m, wypelnienie, tDoWypelnienia, -1);
}

}  // namespace

void TFormCreateWydruk::PrzygotujSkierowanieHistopatologia(const uslugi::MigawkaFormularza& karta)
{
    const auto tekst = [&karta](const char* kontrolka) { return karta.Tekst(QString::fromLatin1(kontrolka)); };
    WyczyscDokument();
    DodajNaglowek(false, QString(), QString(), true);
    TytulDokumentu = QStringLiteral("Skierowanie na badanie histopatologiczne");

    const Miejsce cialo(&RichViewEdit1);
    QTextTable* t = DodajTabele(cialo, 1, 2, 650);
    UstawSzerokoscKolumny(t, 0, 250);
    UstawSzerokoscKolumny(t, 1, 400);
    const Miejsce prawa(t, 0, 1);
    // The place and date opens the cell's own first paragraph.
    DodajTekst(prawa, MiejsceIData(), tStopka, -1);
    DodajTekst(prawa, QString(), tStopka, pPrawy);
    DodajTekst(prawa, QString(), tStopka, pPrawy);
    UstawStylAkapitowKomorki(t, 0, 1, pPrawy);
    DodajTekst(prawa, QStringLiteral("KARTA BADANIA HISTOPATOLOGICZNEGO"), tZgoda, pSrodek);
    DodajTekst(prawa, QString(), tZgoda, pLewy);
    DodajTekst(prawa, QStringLiteral("Nr ................"), tZgoda, pSrodek);
    DodajTekst(prawa, QString(), tZgoda, pLewy);
    DodajTekst(prawa, QStringLiteral("materiał (rodzaj): ") + tekst("AdvComboBoxMaterial"), tNormalny, pLewy);
    DodajTekst(prawa, QStringLiteral("przez D-ra : ") + tekst("AdvComboBoxPobrany"), tNormalny, pLewy);
    DodajTekst(prawa, QStringLiteral("utrwalono w : ") + tekst("AdvComboBoxUtrwalony"), tNormalny, pLewy);

    DodajTekst(cialo, QStringLiteral("Nazwisko i imię:   "), tPogrubiony, pLewy);
    DodajTekst(cialo, tekst("AdvEditPacjentPacjentNazwa"), tNormalny, -1);
    DodajTekst(cialo, QStringLiteral("PESEL:   "), tPogrubiony, pLewy);
    DodajTekst(cialo, tekst("AdvEditPacjentPESEL"), tNormalny, -1);
    DodajTekst(cialo, QStringLiteral("Wiek:   "), tPogrubiony, pLewy);
    DodajTekst(cialo, tekst("wiek"), tNormalny, -1);
    DodajTekst(cialo, QStringLiteral("   Płeć:   "), tPogrubiony, -1);
    DodajTekst(cialo, tekst("plec"), tNormalny, -1);
    DodajTekst(cialo, QString(), tNormalny, pLewy);
    DodajTekst(cialo,
               QStringLiteral("Dane kliniczne, początek, umiejscowienie, rozpoznanie, dzień cyklu miesiączkowego "),
               tNazwa, pLewy);
    DodajTekst(cialo, QString(), tNormalny, pLewy);
    MemoDoUzupelnienia(cialo, tekst("DaneKliniczne"));
    DodajTekst(cialo, QStringLiteral("Uwagi"), tNazwa, pLewy);
    DodajTekst(cialo, QString(), tNormalny, pLewy);
    MemoDoUzupelnienia(cialo, tekst("Uwagi"));
    DodajTekst(cialo, QString(), tNormalny, pLewy);
    DodajTekst(cialo, QString(63, QLatin1Char(' ')), tDoWypelnienia, pPrawy);
    DodajTekst(cialo, QStringLiteral("pieczątka i podpis lekarza") + QString(16, QLatin1Char(' ')), tStopka, pPrawy);
    DodajTekst(cialo, QString(), tNormalny, pLewy);
    DodajTekst(cialo, QStringLiteral("Otrzymano dnia: "), tNazwa, pLewy);
    DodajTekst(cialo, QStringLiteral("Rozpoznanie histopatologiczne: "), tNazwa, pLewy);
    DodajTekst(cialo, DopelnijSpacjami(QString(), 700), tDoWypelnienia, -1);
    DodajTekst(cialo, QStringLiteral("Data: "), tNazwa, pLewy);
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}
