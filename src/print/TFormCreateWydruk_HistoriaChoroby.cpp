// The cover sheet of a patient's paper medical history, with fields filled in by hand and a ruled table
// for the entries.
#include "data/slowniki/RekordyPacjenta.h"
#include "data/util/Teksty.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "shell/Ustawienia.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QTextTable>

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;
using mir::druk::StronaKomorki;

namespace {

// The table's frame and cell lines as the sheet draws them: plain black, shared between cells.
void UstawTabele(QTextTable* tabela, double krawedz, int akapit, std::initializer_list<double> szerokosci)
{
    // Widths go to the columns from the left, the first to column 0, so the list must not hold
    // more widths than the table has columns.
    int k = 0;
    for (double s : szerokosci)
        TFormCreateWydruk::UstawSzerokoscKolumny(tabela, k++, s);
    for (int w = 0; w < tabela->rows(); ++w)
        for (int c = 0; c < tabela->columns(); ++c)
            TFormCreateWydruk::UstawMarginesKomorki(tabela, w, c, 2);
    // Sets one line width for all the cells, so a cell that needs a line of its own must get it
    // after this call. The entries table passes 1, the others 0.
    TFormCreateWydruk::UstawKrawedzieWszystkich(tabela, KrawedzKomorki{krawedz});
    TFormCreateWydruk::UstawWyrownanieTabeli(tabela, akapit);
}

// Table and columns take their widths from the same list, so the two cannot drift apart: 260 + 265
// + 170 makes the title table 695 wide.
double Suma(std::initializer_list<double> szerokosci)
{
    double s = 0;
    for (double x : szerokosci)
        s += x;
    return s;
}

}  // namespace

// Content is appended to the document from top to bottom, so the order of the calls is the order
// on paper.
void TFormCreateWydruk::PrzygotujHistorieChoroby(const uslugi::DaneHistoriiChoroby& dane)
{
    // With no header source set, the header text is empty and the sheet is still built.
    const QString naglowek = ZrodloNaglowka ? ZrodloNaglowka() : QString();
    WyczyscDokument();
    ListaNaglowek = PodzielNaLinie(naglowek);
    // The left and bottom margins copy the right one, so a change to Strona.Prawy moves all three.
    Strona.Lewy = Strona.Prawy;
    Strona.Dolny = Strona.Prawy;
    DodajNaglowek(true, QString(), QString(), true);
    TytulDokumentu.clear();
    const Miejsce cialo(&RichViewEdit1);

    // Title: the office, the clinic, and the numbers to be written in by hand.
    const auto szerokosciTytulu = {260.0, 265.0, 170.0};
    // The widths are deduced as a list of double, so each must be written with a decimal point;
    // one plain 260 among them would not compile.
    QTextTable* tytul = DodajTabele(cialo, 1, 3, Suma(szerokosciTytulu));
    UstawTabele(tytul, 0, 1, szerokosciTytulu);
    DodajLinie(Miejsce(tytul, 0, 0), naglowek.trimmed(), 10, -1, 1);
    // Text added with -1 carries on in the cell's own first paragraph and gives it no style, so
    // the style is set for the whole cell once the text is in.
    UstawStylAkapitowKomorki(tytul, 0, 0, 1);
    DodajTekst(Miejsce(tytul, 0, 1), QStringLiteral("HISTORIA CHOROBY"), 16, -1);
    DodajTekst(Miejsce(tytul, 0, 1), QStringLiteral("PORADNI ") + Ust.NazwaPoradni, 16, 1);
    UstawStylAkapitowKomorki(tytul, 0, 1, 1);
    UstawWyrownaniePionowe(tytul, 0, 1, Qt::AlignVCenter);

    // As many full stops as fill twice the longest label, measured in the document's own font.
    const QFontMetricsF miara(RichViewEdit1.defaultFont(), mir::druk::UrzadzenieUkladu());
    const double kropka = miara.horizontalAdvance(QLatin1Char('.'));
    const QString ksiazeczka = QStringLiteral("Nr ks. zdrowia ");
    const double w = miara.horizontalAdvance(ksiazeczka);
    // The count is rounded down, so the dots never run past the given width, and a font with no
    // width for the full stop gives no dots instead of a division by zero.
    auto kropki = [&](double szerokosc) { return QString(kropka > 0 ? int(szerokosc / kropka) : 0, QLatin1Char('.')); };
    const QString karta = QStringLiteral("Nr karty "), rejestracja = QStringLiteral("Data zarej. ");
    const Miejsce numery(tytul, 0, 2);
    // Label and dots together come to about 2 * w. If w is 90, this label 50 and a full stop 4,
    // 130 is left to fill, which takes 32 full stops.
    DodajTekst(numery, karta + kropki(2 * w - miara.horizontalAdvance(karta)), 3, -1);
    DodajTekst(numery, rejestracja + kropki(2 * w - miara.horizontalAdvance(rejestracja)), 3, 2);
    // This label is itself w wide, so dots for one more w bring it to the same length as the two
    // lines above.
    DodajTekst(numery, ksiazeczka + kropki(w), 3, 2);
    UstawStylAkapitowKomorki(tytul, 0, 2, 2);
    UstawWyrownaniePionowe(tytul, 0, 2, Qt::AlignVCenter);
    const KrawedzKomorki kreska{2};
    // Must follow UstawTabele, which gave this cell the common width of 0 on its sides.
    UstawKrawedz(tytul, 0, 2, StronaKomorki::Lewa, kreska);
    UstawKrawedz(tytul, 0, 2, StronaKomorki::Dol, kreska);

    DodajTekst(cialo, QString(), 16, 2);

    const auto szerokosciNazwiska = {120.0, 540.0};
    QTextTable* nazwisko = DodajTabele(cialo, 1, 2, Suma(szerokosciNazwiska));
    UstawTabele(nazwisko, 0, 2, szerokosciNazwiska);
    DodajTekst(Miejsce(nazwisko, 0, 0), QStringLiteral("Nazwisko i imię"), 0, -1);
    DodajTekst(Miejsce(nazwisko, 0, 1), dane.LENazwisko + QLatin1Char(' ') + dane.LEImie, 16, -1);

    const auto szerokosciDanych = {120.0, 120.0, 60.0, 330.0};
    QTextTable* tozsamosc = DodajTabele(cialo, 2, 4, Suma(szerokosciDanych));
    UstawTabele(tozsamosc, 0, 2, szerokosciDanych);
    const QString adres = TekstAdresu(dane.EditKodPocztowy, dane.EditAdres, dane.EditUlica, dane.EditUlicaNumer);
    // Each entry gives the row and column of a label, and its value goes one column to the right.
    // In this four-column table k can therefore be at most 2: "Tel." stands in column 2 and the
    // number in column 3.
    const struct {
        int w, k;
        const char* etykieta;
        QString wartosc;
    } pola[] = {{0, 0, "Data urodzenia", dane.AdvEditDataUrodzenia},
                {1, 0, "PESEL", dane.EditPesel},
                {0, 2, "Adres", adres},
                {1, 2, "Tel.", dane.EditTel}};
    for (const auto& p : pola) {
        DodajTekst(Miejsce(tozsamosc, p.w, p.k), QString::fromUtf8(p.etykieta), 0, -1);
        DodajTekst(Miejsce(tozsamosc, p.w, p.k + 1), p.wartosc, 14, -1);
    }

    DodajTekst(cialo, QString(), 10, 2);

    // The entries, written by hand under the two captions.
    const auto szerokosciWpisow = {85.0, 600.0};
    QTextTable* wpisy = DodajTabele(cialo, 2, 2, Suma(szerokosciWpisow));
    UstawTabele(wpisy, 1, 1, szerokosciWpisow);
    DodajTekst(Miejsce(wpisy, 0, 0), QStringLiteral("Data/ICD 10"), 0, -1);
    DodajTekst(Miejsce(wpisy, 0, 1),
               QStringLiteral("Wywiad, objawy, leczenie. Badanie przedmiotowe i podmiotowe. Rozpoznanie w języku polskim."),
               0, -1);
    // Paragraph style 1 instead of -1 starts a new paragraph, which puts this caption under the
    // first.
    DodajTekst(Miejsce(wpisy, 0, 1), QStringLiteral("Leki: dawkowanie, ilość opakowań wypisanych."), 0, 1);
    for (int k = 0; k < 2; ++k) {
        UstawStylAkapitowKomorki(wpisy, 0, k, 1);
        UstawWyrownaniePionowe(wpisy, 0, k, Qt::AlignVCenter);
        UstawWysokoscKomorki(wpisy, 0, k, 30);
        // Row 1 gets no text, so its height alone sets the room for handwriting.
        UstawWysokoscKomorki(wpisy, 1, k, 240);
    }

    Formatuj(RichViewEdit1, SzerokoscTekstu());
}
