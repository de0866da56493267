// The letterhead and the sketch printouts, and the word-processor copy of the body.
#include "data/util/OtworzZapisanyPlik.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "print/PisarzRTF.h"
#include "print/TFormCreateWydruk.h"

#include <QtGui/QTextTable>

using mir::druk::Miejsce;

// Builds two short printouts in RichViewEdit1 and saves that body as an RTF file, which is then
// opened. Both builders clear the document, add the header, append text through a Miejsce over the
// body and call Formatuj last. A label starts its own paragraph, and its value follows with
// paragraph argument -1, which continues that paragraph. ZapiszRTFIOtworz writes the body as it
// stands, so a builder has to run before it.
void TFormCreateWydruk::PrzygotujListownik(const QString& nazwisko, const QString& pesel, const QString& adres)
{
    WyczyscDokument();
    DodajNaglowek(false, QString(), QString(), true);
    TytulDokumentu = QStringLiteral("Dokument");
    const Miejsce cialo(&RichViewEdit1);
    DodajTekst(cialo, MiejsceIData(), 0, 3);
    for (int i = 0; i < 3; ++i)
        DodajTekst(cialo, QString(), 12, 1);
    DodajTekst(cialo, QStringLiteral("Dane pacjenta"), 4, 2);
    const std::pair<const char*, QString> dane[] = {
        {"Nazwisko i imię:   ", nazwisko}, {"PESEL:   ", pesel}, {"Adres:   ", adres}};
    for (const auto& [etykieta, wartosc] : dane) {
        DodajTekst(cialo, QString::fromUtf8(etykieta), 11, 2);
        DodajTekst(cialo, wartosc, 10, -1);
    }
    DodajTekst(cialo, QString(), 0, 2);
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}

void TFormCreateWydruk::PrzygotujSzkic(const QString& plik, const QString& nazwisko, const QString& opis)
{
    WyczyscDokument();
    TytulDokumentu = QStringLiteral("Szkic");
    DodajNaglowek(false, QString(), QString(), true);
    const Miejsce cialo(&RichViewEdit1);
    DodajTekst(cialo, MiejsceIData(), 0, 3);
    DodajTekst(cialo, QStringLiteral("Nazwisko i imię:   "), 14, 2);
    DodajTekst(cialo, nazwisko, 0, -1);
    QTextTable* tabela = DodajTabele(cialo, 1, 1);
    DodajLogo(plik, 600, tabela);  // a missing picture leaves the cell empty
    UstawStylAkapitowKomorki(tabela, 0, 0, 1);
    if (!opis.isEmpty()) {
        // The description starts on a new page, so the break is requested before its first
        // paragraph is added. An empty description requests no break and so leaves no blank page
        // behind.
        ZlamStronePrzedNastepnym(RichViewEdit1);
        DodajTekst(cialo, QString(), 14, 2);
        DodajLinie(cialo, opis, 0, -1, 2);
    }
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}

bool TFormCreateWydruk::ZapiszRTFIOtworz(const QString& plik)
{
    QString blad;
    // On failure the message in blad is shown and the method returns before any attempt to open
    // the file.
    if (!mir::druk::ZapiszRtf(RichViewEdit1, &Strona, SzerokoscTekstu(), plik, &blad)) {
        mir::KomunikatyLubOkienne(Komunikaty).Pokaz(blad);
        return false;
    }
    // As the shell's "open": whether a program took the file is not reported.
    mir::OtworzZapisanyPlik(plik);
    return true;
}
