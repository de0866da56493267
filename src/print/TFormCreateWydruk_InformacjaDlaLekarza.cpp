// The information a specialist clinic sends back to the referring doctor, in two layouts: the paper form
// with the patient's surname, first name, PESEL and ICD-10 codes one character per box, and the payer's
// template of 2008 with two identical copies side by side on a landscape sheet.
#include "data/stanowiska/Stanowiska.h"
#include "print/TFormCreateWydruk.h"
#include "shell/Ustawienia.h"

#include <QtCore/QDate>
#include <QtGui/QTextTable>

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;
using mir::druk::StronaKomorki;
using uslugi::MigawkaFormularza;

namespace {

using F = TFormCreateWydruk;

// Style numbers for the text argument of DodajTekst and DodajLinie. The paper form underlines and
// dots with tPodkreslony and tKropkowany, the 2008 template with tPodkreslony8 and tKropkowany8,
// so restyling one pair leaves the other layout alone.
constexpr int tNormalny = 0, tStopka = 3, tNaglowekPogrubiony = 4, tTab = 10, tTabPogrubiony = 11, tNazwa = 12,
              tPogrubiony = 14, tZgoda = 16, tMaly = 17, tPodkreslony = 18, tKropkowany = 19, tWybrany = 20,
              tPodkreslony8 = 22, tKropkowany8 = 23;
// Paragraph style numbers. Passing one starts a new paragraph, while -1 in its place continues the
// current line; most labels and their values rely on that difference.
constexpr int pSrodek = 1, pLewy = 2, pPrawy = 3, pWyjustowany = 7, pLewyMaly = 9;

constexpr double kSzerokoscKratki = 17;
// The surname and first name tables both have kKratekNazwiska columns, and the second must hold 22
// name boxes, 2 gap cells and 11 PESEL boxes: 22 + 2 + 11 = 35. Changing one of these counts means
// changing the others, or the PESEL runs outside the table.
constexpr int kKratekNazwiska = 35, kKratekImienia = 22, kKratekPesel = 11, kKratekICD10 = 25, kKratekICD10Zawsze = 5;

const KrawedzKomorki kKreska{1, Qt::black, QTextFrameFormat::BorderStyle_Solid};

QString Spacje(int n) { return QString(n, QLatin1Char(' ')); }

QString Tekst(const MigawkaFormularza& m, const char* kontrolka) { return m.Tekst(QString::fromLatin1(kontrolka)); }

// A table of boxes: 1-pixel borders shared by neighbours, no padding, every column kept at its width.
QTextTable* TabelaKratek(const Miejsce& m, int wierszy, const QList<double>& szerokosci)
{
    // The table is created with exactly the sum of its columns, e.g. 35 boxes of 17 give 595, so
    // that the total and the column widths set below do not contradict each other.
    double suma = 0;
    for (double s : szerokosci)
        suma += s;
    QTextTable* t = F::DodajTabele(m, wierszy, int(szerokosci.size()), suma);
    // format() returns a copy, so the changed padding takes effect only once it is handed back
    // with setFormat.
    QTextTableFormat tf = t->format();
    tf.setCellPadding(0);
    t->setFormat(tf);
    for (int k = 0; k < szerokosci.size(); ++k)
        F::UstawSzerokoscKolumny(t, k, szerokosci.at(k));
    return t;
}

// A box: left, right and bottom border, the top open, as on the printed form.
void Kratka(QTextTable* t, int w, int k)
{
    for (StronaKomorki s : {StronaKomorki::Lewa, StronaKomorki::Prawa, StronaKomorki::Dol})
        F::UstawKrawedz(t, w, k, s, kKreska);
}

// One character of the text in its box, centred; past the end an empty box.
void ZnakWKratce(QTextTable* t, int w, int k, const QString& tekst, int i)
{
    Kratka(t, w, k);
    // The character index i is separate from the column k because the boxes may start further
    // right than the text. Callers loop over the boxes and not over the text, so a text longer
    // than its boxes is cut off without notice.
    F::DodajTekst(Miejsce(t, w, k), i < tekst.size() ? tekst.mid(i, 1) : QString(), tPogrubiony, -1);
    // The character was added with -1, which sets no paragraph style, so the centring is applied
    // to the cell afterwards.
    F::UstawStylAkapitowKomorki(t, w, k, pSrodek);
}

// Round brackets choose the constructor taking a count and a value: Kolumny(3, 17) is 17, 17, 17.
QList<double> Kolumny(int ile, double szerokosc) { return QList<double>(ile, szerokosc); }

// The three guidelines, the chosen one emphasised; the first two with the specialty line under them, the
// specialty filled in only under the chosen one.
void Wytyczne(const Miejsce& m, int wybor, const QString& specjalnosc, int tZwykly, int tLinii)
{
    // The order is tied to the index of the form's choice: 0 is the first guideline, 2 the third.
    // An index outside 0 to 2 emphasises none and leaves both specialty lines blank.
    const QString linie[] = {QStringLiteral("1. wymaga dalszego leczenia w poradni specjalistycznej"),
                             QStringLiteral("2. nie wymaga aktualnie leczenia w poradni specjalistycznej"),
                             QStringLiteral("3. wydano skierowanie na hospitalizację*")};
    for (int i = 0; i < 3; ++i) {
        F::DodajTekst(m, linie[i], wybor == i ? tWybrany : tZwykly, pLewy);
        if (i == 2)
            break;
        // The padding to 30 keeps a line to write on under the guideline that was not chosen, and
        // the caption that follows with -1 stays on that same line.
        F::DodajTekst(m, Spacje(3) + F::DopelnijSpacjami(wybor == i ? specjalnosc : QString(), 30), tLinii, pLewy);
        F::DodajTekst(m, QStringLiteral(" (specjalność)"), tStopka, -1);
    }
}

// A hint of the referring doctor: its caption, then the text filled to 200 for handwriting.
void Wskazowka(const Miejsce& m, const QString& podpis, const QString& tekst, int tPodpisu, int tLinii)
{
    F::DodajTekst(m, podpis, tPodpisu, pLewy);
    // Both paragraph styles are real ones, so the first line of the text also starts below the
    // caption instead of continuing it.
    F::DodajLinie(m, F::DopelnijSpacjami(tekst, 200), tLinii, pWyjustowany, pWyjustowany);
}

// Shared by both layouts, which differ only in the two text styles they pass, so the control names
// of the three hints are kept in one place.
void Wskazowki(const Miejsce& m, const MigawkaFormularza& f, int tPodpisu, int tLinii)
{
    Wskazowka(m, QStringLiteral("1. w zakresie diagnostyki"), Tekst(f, "diagnostyka"), tPodpisu, tLinii);
    Wskazowka(m, QStringLiteral("2. w zakresie farmakoterapii"), Tekst(f, "farmakoterapia"), tPodpisu, tLinii);
    Wskazowka(m, QStringLiteral("3. inne"), Tekst(f, "inne"), tPodpisu, tLinii);
}

// Turns the header position setting into a paragraph style: 0 is left, 2 is right, and 1 or an
// unexpected value is centred.
int StylWyrownaniaNaglowka(int pozycja)
{
    switch (pozycja) {
    case 0: return pLewyMaly;
    case 2: return pPrawy;
    default: return pSrodek;
    }
}

}  // namespace

// Builds the paper form from top to bottom in RichViewEdit1. Each step adds to the end of the
// body, so the order of the calls is the order on the sheet, and Formatuj comes last, when the
// content is complete.
void TFormCreateWydruk::PrzygotujInformacjeDlaLekarza(const MigawkaFormularza& f)
{
    WyczyscDokument();
    DodajNaglowek(true, QString(), QString(), true);
    TytulDokumentu = QStringLiteral("Informacja dla lekarza kierującego");
    const Miejsce cialo(&RichViewEdit1);

    // 1. The stamp of the unit that gave the service.
    QTextTable* pieczec = DodajTabele(cialo, 2, 2);
    // Only the first column is used: row 0 holds the captions and row 1 an empty framed box, 50
    // high, for the stamp. The second column takes the remaining width and keeps the box on the
    // left.
    UstawSzerokoscKolumny(pieczec, 0, 250);
    const Miejsce opisPieczeci(pieczec, 0, 0);
    DodajTekst(opisPieczeci, QStringLiteral("pieczęć jednostki wykonującej świadczenie, adres, telefon"), tMaly, -1);
    DodajTekst(opisPieczeci, QStringLiteral("kod, nazwa komórki organizacyjnej"), tMaly, pLewy);
    DodajTekst(opisPieczeci, QStringLiteral("numer identyfikacyjny (UMOWY) świadczeniodawcy"), tMaly, pLewy);
    // The first caption continued the paragraph the cell was created with, so that paragraph gets
    // its left alignment here.
    UstawStylAkapitowKomorki(pieczec, 0, 0, pLewy);
    for (StronaKomorki s : {StronaKomorki::Gora, StronaKomorki::Dol, StronaKomorki::Lewa, StronaKomorki::Prawa})
        UstawKrawedz(pieczec, 1, 0, s, kKreska);
    UstawWysokoscKomorki(pieczec, 1, 0, 50);

    // 2.
    DodajTekst(cialo, QString(), tNazwa, pSrodek);
    DodajTekst(cialo, QStringLiteral("INFORMACJA DLA LEKARZA KIERUJĄCEGO/POZ"), tZgoda, pSrodek);
    DodajTekst(cialo, QString(), tNazwa, pSrodek);
    DodajTekst(cialo, QStringLiteral("Dane osobowe świadczeniobiorcy"), tPogrubiony, pLewy);
    DodajTekst(cialo, QString(), tNazwa, pSrodek);

    // 3. The surname.
    const QString nazwisko = Tekst(f, "AdvEditPacjentPacjentNazwa").toUpper();
    QTextTable* tNazwisko = TabelaKratek(cialo, 1, Kolumny(kKratekNazwiska, kSzerokoscKratki));
    UstawWyrownanieTabeli(tNazwisko, pLewy);
    for (int k = 0; k < kKratekNazwiska; ++k)
        ZnakWKratce(tNazwisko, 0, k, nazwisko, k);
    DodajTekst(cialo, QStringLiteral("(Nazwisko)"), tNormalny, pSrodek);

    // 4. The first name and the PESEL, a gap of two cells between them.
    const QString imie = Tekst(f, "AdvEditPacjentPacjentImie").toUpper();
    const QString pesel = Tekst(f, "AdvEditPacjentPESEL").toUpper();
    // Built with as many columns as the surname's table so that the boxes of the two rows line up:
    // columns 0 to 21 hold the first name, 22 and 23 stay empty, 24 to 34 hold the PESEL.
    QTextTable* tImie = TabelaKratek(cialo, 1, Kolumny(kKratekNazwiska, kSzerokoscKratki));
    UstawWyrownanieTabeli(tImie, pLewy);
    for (int k = 0; k < kKratekImienia; ++k)
        ZnakWKratce(tImie, 0, k, imie, k);
    // The left side of the first gap cell is the same line as the right side of the last name box,
    // so both cells are given the same border.
    UstawKrawedz(tImie, 0, kKratekImienia, StronaKomorki::Lewa, kKreska);
    // The first PESEL digit goes to column 22 + 2 + 0 = 24 and the eleventh to 34, the table's
    // last column.
    for (int k = 0; k < kKratekPesel; ++k)
        ZnakWKratce(tImie, 0, kKratekImienia + 2 + k, pesel, k);
    // The captions are placed under their boxes by counted spaces, so a change to the box width or
    // to the box counts calls for new values of 31 and 67.
    DodajTekst(cialo, Spacje(31) + QStringLiteral("(Imię)") + Spacje(67) + QStringLiteral("(Nr ewidencyjny PESEL)"),
               tNormalny, pLewy);
    DodajTekst(cialo, QString(), tNormalny, pSrodek);
    DodajTekst(cialo, QString(), tNormalny, pSrodek);

    // 5. The ICD-10 codes as typed, one character a box; five boxes always, more as the text needs.
    const QString kody = Tekst(f, "MemoRozpoznanieKod").toUpper();
    QList<double> szerokosci = Kolumny(kKratekICD10 + 1, kSzerokoscKratki);
    // Column 0 carries the caption and is wider than a box, which makes the table 150 + 25 * 17 =
    // 575 wide.
    szerokosci[0] = 150;
    QTextTable* tKody = TabelaKratek(cialo, 2, szerokosci);
    UstawWyrownanieTabeli(tKody, pLewy);
    DodajTekst(Miejsce(tKody, 0, 0), QStringLiteral("Ostateczne rozpoznanie:"), tPodkreslony, -1);
    DodajTekst(Miejsce(tKody, 1, 0), QStringLiteral("(wg ICD-10)"), tNormalny, -1);
    UstawWyrownaniePionowe(tKody, 0, 0, Qt::AlignTop);
    UstawWyrownaniePionowe(tKody, 1, 0, Qt::AlignTop);
    // Boxes count from 1 because column 0 is the caption, hence character n - 1. An empty text
    // gives five empty boxes, seven characters give seven boxes, and anything past the 25th
    // character is not printed. Columns left out here have no borders, so they look like blank
    // paper.
    for (int n = 1; n <= kKratekICD10; ++n)
        if (n <= kKratekICD10Zawsze || kody.size() >= n)
            ZnakWKratce(tKody, 0, n, kody, n - 1);

    // 6.
    DodajTekst(cialo, QStringLiteral("Opis udzielonego świadczenia"), tPodkreslony, pLewy);
    DodajTekst(cialo, QStringLiteral("  (obejmuje wykonane badania)"), tNormalny, -1);
    // Padding to 300 leaves dotted space for handwriting when the description is short or empty.
    DodajLinie(cialo, DopelnijSpacjami(Tekst(f, "MemoOpis"), 300), tKropkowany, pWyjustowany, pWyjustowany);

    // 7.
    DodajTekst(cialo, QStringLiteral("Wytyczne dotyczące dalszego postępowania medycznego:"), tPodkreslony, pLewy);
    DodajTekst(cialo, QString(), tNormalny, pSrodek);
    Wytyczne(cialo, f.Indeks(QStringLiteral("wytyczne")), Tekst(f, "Specjalnosc"), tNormalny, tKropkowany);

    // 8.
    DodajTekst(cialo, QString(), tNormalny, pSrodek);
    DodajTekst(cialo, QStringLiteral("Wskazówki dla lekarza kierującego:"), tPodkreslony, pLewy);
    Wskazowki(cialo, f, tNormalny, tKropkowany);

    // 9.
    DodajTekst(cialo, QString(), tNazwa, pSrodek);
    DodajTekst(cialo, QString(), tNazwa, pSrodek);
    QTextTable* podpis = DodajTabele(cialo, 1, 2);
    DodajTekst(Miejsce(podpis, 0, 0), QStringLiteral("* potrzebne zakreślić"), tStopka, -1);
    UstawStylAkapitowKomorki(podpis, 0, 0, pLewy);
    DodajTekst(Miejsce(podpis, 0, 1), QStringLiteral("podpis i pieczątka wykonującego świadczenie"), tTab, -1);
    UstawStylAkapitowKomorki(podpis, 0, 1, pSrodek);

    // The width is the one the page offers for text, and the call follows the last addition so
    // that the whole document is laid out.
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}

namespace {

// One copy of the 2008 template, written into a cell of the sheet's table.
void Kopia2008(const Miejsce& m, const MigawkaFormularza& f, const QString& miejsceIData, const QString& naglowek)
{
    F::DodajTekst(m, QStringLiteral("Narodowy Fundusz Zdrowia -2008- wzór") + Spacje(11)
                         + QStringLiteral("zał. nr 7 do zarządzenia nr 65 /2007/DSOZ"),
                  tStopka, -1);
    F::DodajTekst(m, miejsceIData, tStopka, pPrawy);
    // This restyles the paragraphs of the whole cell, so it has to run while the cell holds only
    // the template line and the place and date. Called later, it would push the title and the
    // patient's data to the right as well.
    F::UstawStylAkapitowKomorki(m.Tabela, m.Wiersz, m.Kolumna, pPrawy);

    QTextTable* ramka = F::DodajTabele(m, 1, 2);
    // The header's cell is 400 wide inside a copy that is 480 wide; the second column only takes
    // up the rest.
    F::UstawSzerokoscKolumny(ramka, 0, 400);
    F::UstawWysokoscKomorki(ramka, 0, 0, 50);
    F::DodajLinie(Miejsce(ramka, 0, 0), naglowek, tTabPogrubiony, -1, pSrodek);
    // Replaces the centring given to the header's lines above with the position chosen in the
    // settings.
    F::UstawStylAkapitowKomorki(ramka, 0, 0, StylWyrownaniaNaglowka(Ust.PozycjaNaglowek));

    F::DodajTekst(m, QString(), tTab, pSrodek);
    F::DodajTekst(m, QStringLiteral("INFORMACJA DLA LEKARZA KIERUJĄCEGO/POZ"), tNaglowekPogrubiony, pSrodek);
    F::DodajTekst(m, QString(), tTab, pSrodek);
    F::DodajTekst(m, QStringLiteral("Dane osobowe świadczeniobiorcy"), tTabPogrubiony, pLewy);

    // Here the patient's data is running text in the case it was typed, unlike the paper form,
    // which turns it to capitals for the boxes.
    F::DodajTekst(m, QStringLiteral("Nazwisko:   "), tTabPogrubiony, pLewy);
    F::DodajTekst(m, Tekst(f, "AdvEditPacjentPacjentNazwa"), tTab, -1);
    F::DodajTekst(m, QStringLiteral("             Imię:   "), tTabPogrubiony, -1);
    F::DodajTekst(m, Tekst(f, "AdvEditPacjentPacjentImie"), tTab, -1);
    F::DodajTekst(m, QStringLiteral("PESEL:   "), tTabPogrubiony, pLewy);
    F::DodajTekst(m, Tekst(f, "AdvEditPacjentPESEL"), tTab, -1);

    F::DodajTekst(m, QStringLiteral("Ostateczne rozpoznanie (wg ICD-10):"), tPodkreslony8, pLewy);
    F::DodajTekst(m, Spacje(3) + Tekst(f, "MemoRozpoznanieKod").toUpper(), tTab, -1);
    F::DodajTekst(m, QStringLiteral("Opis udzielonego świadczenia"), tPodkreslony8, pLewy);
    F::DodajTekst(m, QStringLiteral("  (obejmuje wykonane badania)"), tTab, -1);
    F::DodajLinie(m, F::DopelnijSpacjami(Tekst(f, "MemoOpis"), 300), tKropkowany8, pWyjustowany, pWyjustowany);

    F::DodajTekst(m, QStringLiteral("Wytyczne dotyczące dalszego postępowania medycznego:"), tPodkreslony8, pLewy);
    Wytyczne(m, f.Indeks(QStringLiteral("wytyczne")), Tekst(f, "Specjalnosc"), tTab, tKropkowany8);
    F::DodajTekst(m, QString(), tStopka, pSrodek);
    F::DodajTekst(m, QStringLiteral("Wskazówki dla lekarza kierującego:"), tPodkreslony8, pLewy);
    Wskazowki(m, f, tTab, tKropkowany8);

    F::DodajTekst(m, QStringLiteral(" "), tNormalny, pSrodek);
    F::DodajTekst(m, QStringLiteral("* potrzebne zakreślić"), tStopka, pLewy);
    F::DodajTekst(m, Spacje(40) + QStringLiteral("podpis i pieczątka wykonującego świadczenie"), tTab, -1);
}

}  // namespace

// Fills one table of three columns: a copy, an empty gap, and the same copy again.
void TFormCreateWydruk::PrzygotujInformacjeDlaLekarza2008(const MigawkaFormularza& f)
{
    WyczyscDokument();
    DodajNaglowek(true, QString(), QString(), true);
    TytulDokumentu = QStringLiteral("Informacja dla lekarza kierującego");
    // Landscape with even margins belongs to this document alone: the next build starts from the defaults.
    Strona.Pozioma = true;
    // The right margin is the one kept; the left takes its value so that the two copies sit
    // symmetrically on the sheet.
    Strona.Lewy = Strona.Prawy;

    // The header belonging to the workstation has priority; when it is empty, the lines of
    // ListaNaglowek take its place, joined with line breaks because DodajLinie expects one text.
    QString naglowek = ListaWszystkichStanowisk.NaglowekStopka(IdStanowiska, true);
    if (naglowek.isEmpty())
        naglowek = ListaNaglowek.join(QStringLiteral("\r\n"));
    // Taken once, before the loop, so that both copies carry the same text.
    const QString miejsceIData = MiejsceIData();

    // The width is the sum of the three columns set below, 480 + 80 + 480 = 1040, and has to
    // change together with them.
    QTextTable* arkusz = DodajTabele(&RichViewEdit1, 1, 3, 1040);
    UstawSzerokoscKolumny(arkusz, 0, 480);
    UstawSzerokoscKolumny(arkusz, 1, 80);
    UstawSzerokoscKolumny(arkusz, 2, 480);
    // Column 1 is the gap and is skipped. Both copies get the same arguments, which is what keeps
    // them identical, and the top alignment starts them at the same height.
    for (int k : {0, 2}) {
        UstawWyrownaniePionowe(arkusz, 0, k, Qt::AlignTop);
        Kopia2008(Miejsce(arkusz, 0, k), f, miejsceIData, naglowek);
    }
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}
