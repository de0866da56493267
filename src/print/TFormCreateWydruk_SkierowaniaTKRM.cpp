// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The CT and MR referrals: the hospital CT referral with the notes and consent on a page of their own, the
// ambulatory one with its contrast questionnaire, and the two MR referrals with their safety questionnaire.
// All are rich text, built from the snapshot of their entry dialog.
#include "data/uslugi/WyborWSiatce.h"
#include "print/RegulySkierowan.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextTable>

#include <algorithm>
#include <cmath>

using mir::druk::Miejsce;
using uslugi::KomorkaMigawki;
using uslugi::MigawkaFormularza;

namespace {

using F = TFormCreateWydruk;

// Text style numbers. tTab also goes to mir::druk::StylTekstu in KolumnaNumerow, so these values
// index the program's shared style set and must stay in step with it.
constexpr int tNormalny = 0, tStopka = 3, tTab = 10, tTabPogrubiony = 11, tNazwa = 12, tPogrubiony = 14,
              tDoWypelnienia = 15, tZgoda = 16, tKropkowany = 19, tWybrany = 20;
// Paragraph style numbers, a separate series from the text styles. Where a call passes -1 instead
// of one of these, the text goes on in the paragraph that is already open.
constexpr int pSrodek = 1, pLewy = 2, pPrawy = 3, pAnkieta = 14;

// Blanks serve two purposes here: as indent between fields that share a line, and, in style
// tDoWypelnienia, as the body of a dotted fill-in line whose length is the blank count.
QString Spacje(int n) { return QString(n, QLatin1Char(' ')); }

// Vertical gaps are made of empty paragraphs, so the caller sets the gap by the count and by the
// text style it passes. A count of zero or less adds nothing.
void Puste(const Miejsce& m, int ile, int t, int p)
{
    for (int i = 0; i < ile; ++i)
        F::DodajTekst(m, QString(), t, p);
}

// A value that runs on after its label: the first line in the label's paragraph, every further line a left
// paragraph of its own.
void Dalej(const Miejsce& m, const QString& wartosc, int t) { F::DodajLinie(m, wartosc, t, -1, pLewy); }

// "label then value" on a paragraph of its own.
void Pole(const Miejsce& m, const QString& etykieta, int te, const QString& wartosc, int tw)
{
    // The label has to go in first: it opens the left paragraph that Dalej then continues with -1.
    // Swapped, the value would run on from the previous field.
    F::DodajTekst(m, etykieta, te, pLewy);
    Dalej(m, wartosc, tw);
}

// "do " and the addressee, every line a centred paragraph.
void Adresat(const Miejsce& m, const QString& adresat, int t)
{
    // The prefix joins only the first line of the addressee. With "Pracownia\nSzpital" the paper
    // reads "do Pracownia" and below it "Szpital". The two paragraph arguments style the first
    // line and the further ones, and both are centred.
    F::DodajLinie(m, QStringLiteral("do ") + adresat, t, pSrodek, pSrodek);
}

// Text added to a table cell starts in the cell's first paragraph while the cell is still empty.
int Akapit(const Miejsce& m, int p)
{
    // Outside a table there is no ready-made empty paragraph to reuse, so the requested style is
    // returned unchanged and a new paragraph is opened.
    if (!m.Tabela)
        return p;
    // A Qt table cell holds one empty block from the start. The cell counts as empty when its
    // first and last cursor positions lie in the same block and that block has no text. Then -1
    // makes the text use that block; opening a new paragraph instead would leave a blank line at
    // the top of the cell. Once something is written, p comes back and the next text starts its
    // own paragraph.
    const QTextTableCell k = m.Tabela->cellAt(m.Wiersz, m.Kolumna);
    const QTextBlock b = k.firstCursorPosition().block();
    return b == k.lastCursorPosition().block() && b.text().isEmpty() ? -1 : p;
}

// A cell's text, every line a paragraph, every paragraph of the cell in style p.
void DoKomorki(QTextTable* t, int w, int k, const QString& tekst, int ts, int p)
{
    const Miejsce m(t, w, k);
    F::DodajLinie(m, tekst, ts, Akapit(m, p), p);
    // When Akapit gives -1, the first line lands in the cell's existing paragraph and p is not
    // applied to it. Setting the style on the whole cell afterwards covers that line too, so this
    // has to follow the text.
    F::UstawStylAkapitowKomorki(t, w, k, p);
}

// A dotted fill-in line above its caption, both centred.
void LiniaZPodpisem(const Miejsce& m, int spacji, const QString& podpis)
{
    // Only the line goes through Akapit; the caption always needs a paragraph of its own below it.
    // Called a second time on the same cell, Akapit finds text there and the new line starts below
    // the earlier caption.
    F::DodajTekst(m, Spacje(spacji), tDoWypelnienia, Akapit(m, pSrodek));
    F::DodajTekst(m, podpis, tStopka, pSrodek);
    // The restyling reaches every paragraph of the cell, including those written before this call,
    // so a cell that holds a signature line ends up centred throughout.
    if (m.Tabela)
        F::UstawStylAkapitowKomorki(m.Tabela, m.Wiersz, m.Kolumna, pSrodek);
}

// Meant for the document body: it passes pPrawy directly without asking Akapit, so in an untouched
// table cell the cell's own empty paragraph would remain above the line.
void DataIPodpisPacjenta(const Miejsce& m)
{
    F::DodajTekst(m, Spacje(69), tDoWypelnienia, pPrawy);
    F::DodajTekst(m, QStringLiteral("data i podpis pacjenta") + Spacje(22), tStopka, pPrawy);
}

// Preferred column widths in px; the table is as wide as their sum.
QTextTable* Tabela(const Miejsce& m, int wierszy, std::initializer_list<double> szerokosci)
{
    // The sum becomes the table's total width and the list's length its column count, so {20, 550}
    // gives two columns in a table 570 px wide. Callers need only keep the list in column order.
    double suma = 0;
    for (double s : szerokosci)
        suma += s;
    QTextTable* t = F::DodajTabele(m, wierszy, int(szerokosci.size()), suma);
    int k = 0;
    // k advances with the list, so the first width goes to column 0. The table must exist before
    // its columns can be sized.
    for (double s : szerokosci)
        F::UstawSzerokoscKolumny(t, k++, s);
    return t;
}

// Shared by both CT referrals, so a change of wording here alters the consent on each of them.
const QString kZgodaTK = QStringLiteral(
    "Wyrażam zgodę na wykonanie badania TK oraz poinformowany o możliwości wystąpienia objawów ubocznych, zgadzam "
    "się na dożylne podanie jodowego środka cieniującego.");
// The caption under the referring doctor's line on all four referrals.
const QString kPodpisLekarza = QStringLiteral("podpis i pieczęć lekarza kierującego");
const QString kUwagi = QStringLiteral("UWAGI DOTYCZĄCE SKIEROWANIA");
const QString kTytulRM = QStringLiteral("SKIEROWANIE NA BADANIE ZA POMOCĄ REZONANSU MAGNETYCZNEGO");

// A yes/no answer of the MR questionnaire: both words, the chosen one emphasised; `odstep` the blanks between.
void TakNie(QTextTable* t, int w, int k, int wybor, int odstep, int p)
{
    // `wybor` 0 means "tak" and 1 means "nie"; any other value prints both words in the plain
    // style, with neither chosen. The first piece goes through Akapit to use the cell's empty
    // paragraph, and the second is added with -1 so both words stay on one line.
    const Miejsce m(t, w, k);
    const QString tak = QStringLiteral("tak"), nie = QStringLiteral("nie");
    if (wybor == 0) {
        F::DodajTekst(m, tak, tWybrany, Akapit(m, p));
        // The blanks travel with the word that was not chosen, here and in the "nie" branch, so
        // the emphasised style covers the chosen word alone and never the gap.
        F::DodajTekst(m, Spacje(odstep) + nie, tTab, -1);
    } else if (wybor == 1) {
        F::DodajTekst(m, tak + Spacje(odstep), tTab, Akapit(m, p));
        F::DodajTekst(m, nie, tWybrany, -1);
    } else {
        F::DodajTekst(m, tak + Spacje(odstep) + nie, tTab, Akapit(m, p));
    }
    F::UstawStylAkapitowKomorki(t, w, k, p);
}

// The name under which the snapshot keeps the questionnaire grid. Ankieta and Wybor both look it
// up, so rows and yes/no choices come from the same grid.
const QString kAnkieta = QStringLiteral("AdvStringGrid1");

// The questionnaire's rows as the grid held them, every row five cells.
QVector<QVector<KomorkaMigawki>> Ankieta(const MigawkaFormularza& m)
{
    // value() gives an empty list when the snapshot has no such grid, and both MR referrals then
    // leave the table out. The result is a copy, so resizing its rows does not touch the snapshot.
    QVector<QVector<KomorkaMigawki>> wiersze = m.Siatki.value(kAnkieta);
    // Short rows are filled up with default cells and longer ones cut, which is what lets the
    // callers read at(0) to at(4) without checking each row's length.
    for (auto& w : wiersze)
        w.resize(5);
    return wiersze;
}

// The number column of the hospital questionnaire is 10 px wide; like a table cell that cannot break a word,
// it grows to its widest number, so that "26." never prints one character a line.
double KolumnaNumerow(const QVector<QVector<KomorkaMigawki>>& wiersze)
{
    // Measured in tTab, the style the number cells are printed in, and on the layout device. With
    // another font or the screen's metrics the result would not match the printed width.
    const QFontMetricsF miara(mir::druk::StylTekstu(tTab).font(), mir::druk::UrzadzenieUkladu());
    double szerokosc = 10;
    // Each number's width is rounded up and given 4 px more. A number measuring 17.3 px asks for
    // 18 + 4 = 22, while an empty one asks for 4 and leaves the minimum of 10 in force. Every row
    // must have a cell 0, which Ankieta provides.
    for (const auto& w : wiersze)
        szerokosc = std::max(szerokosc, std::ceil(miara.horizontalAdvance(w.at(0).Tekst)) + 4);
    return szerokosc;
}

// Serves as a yes/no flag only: how many columns are actually merged is fixed at the call, four
// from column 1 or three from column 2, and not taken from Scalenie.
bool Scalona(const KomorkaMigawki& k) { return k.Scalenie > 1; }
// Column 2 of questionnaire row `r` holds a yes/no choice.
bool Wybor(const MigawkaFormularza& m, int r) { return uslugi::JestWyboremWSiatce(m, kAnkieta, r, 2); }

/// The start every referral of this file shares: an empty body named `tytul`, the page header inside the body and
/// the place and date on the right. Gives the place the text goes on from.
Miejsce NoweSkierowanie(F& f, const QString& tytul)
{
    // All referrals are written into the same RichViewEdit1, so clearing comes first; otherwise
    // the new one would be added after the text of the one before. The header follows, and only
    // then the body text, since everything is appended in call order.
    f.WyczyscDokument();
    f.TytulDokumentu = tytul;
    f.DodajNaglowek(false, QString(), QString(), true);
    const Miejsce m(&f.RichViewEdit1);
    F::DodajTekst(m, f.MiejsceIData(), tNormalny, pPrawy);
    return m;
}

}  // namespace

// The order of the calls is the order on paper, because each one appends to the end of
// RichViewEdit1. Labels are in tPogrubiony and values in tNormalny throughout, and each field gets
// a line of its own.
void TFormCreateWydruk::PrzygotujSkierowanieTK(const MigawkaFormularza& f)
{
    const Miejsce m = NoweSkierowanie(*this, QStringLiteral("Skierowanie na TK"));
    // Reads one field of the snapshot by control name. The name must match the snapshot's key
    // letter for letter, odd spellings such as "NrHistoriiHoroby" and "KonicznoscLekarza"
    // included. It holds f by reference and is used only inside this method.
    const auto t = [&f](const char* k) { return f.Tekst(QString::fromLatin1(k)); };

    Puste(m, 1, tNazwa, pSrodek);
    DodajTekst(m, QStringLiteral("SKIEROWANIE"), tNazwa, pSrodek);
    Puste(m, 1, tNazwa, pSrodek);
    Adresat(m, t("MemoSkierowanieDo"), tPogrubiony);
    Puste(m, 1, tNazwa, pSrodek);
    // The levels follow the study without a condition here, whereas the ambulatory referral first
    // asks PokazPoziomyTK.
    Pole(m, QStringLiteral("BADANIE TK:   "), tPogrubiony, t("BadanieTK") + QLatin1Char(' ') + t("Poziomy"), tNormalny);
    Puste(m, 1, tNazwa, pSrodek);
    Pole(m, QStringLiteral("Nazwisko i imię:   "), tPogrubiony, t("AdvEditPacjentPacjentNazwa"), tNormalny);
    Pole(m, QStringLiteral("PESEL:   "), tPogrubiony, t("AdvEditPacjentPESEL"), tNormalny);
    Pole(m, QStringLiteral("Data urodzenia:   "), tPogrubiony, t("DataUrodzenia"), tNormalny);
    Pole(m, QStringLiteral("Adres:   "), tPogrubiony, t("AdvEditPacjentPacjentAdres"), tNormalny);
    Pole(m, QStringLiteral("Telefon:   "), tPogrubiony, t("AdvEditNazwaTELEFON"), tNormalny);
    Pole(m, QStringLiteral("Zawód:   "), tPogrubiony, t("Zawod"), tNormalny);
    Pole(m, QStringLiteral("Nr historii choroby:   "), tPogrubiony, t("NrHistoriiHoroby"), tNormalny);
    Puste(m, 1, tNormalny, pSrodek);
    // Pairs of printed label and control name. The loop below puts an empty paragraph after each
    // pair, so a field added here gets its spacing without further code.
    const std::pair<QString, const char*> kliniczne[] = {
        {QStringLiteral("Dane kliniczne, informacja o innych badaniach wykonanych wcześniej:   "), "DaneKliniczne"},
        {QStringLiteral("Rozpoznanie, co badanie ma wyjaśnić:   "), "Rozpoznanie"},
        {QStringLiteral("Czy istnieje konieczność obecności Lekarza kierującego w trakcie transportu do Pracowni i "
                        "przy badaniu TK:   "),
         "KonicznoscLekarza"},
        {QStringLiteral("Uczulenie na środki jodowe:   "), "Uczulenie"},
        {QStringLiteral("Nadczynność tarczycy:   "), "Nadczynnosc"},
    };
    for (const auto& [etykieta, kontrolka] : kliniczne) {
        Pole(m, etykieta, tPogrubiony, t(kontrolka), tNormalny);
        Puste(m, 1, tNormalny, pSrodek);
    }
    // Kept out of the list because a larger gap of two paragraphs follows it, ahead of the
    // signatures.
    Pole(m, QStringLiteral("Wydolność nerek:   "), tPogrubiony, t("WydolnoscNerek"), tNormalny);
    Puste(m, 2, tNazwa, pSrodek);

    // Two cells in one row keep the two signatures side by side; as body paragraphs they would
    // stand one under the other.
    QTextTable* podpisy = DodajTabele(m, 1, 2);
    LiniaZPodpisem(Miejsce(podpisy, 0, 0), 48, kPodpisLekarza);
    LiniaZPodpisem(Miejsce(podpisy, 0, 1), 48, QStringLiteral("podpis ordynatora / kierownika"));

    // The notes and the consent always open the second page.
    ZlamStronePrzedNastepnym(RichViewEdit1);
    // The first paragraph after the page break, so it heads the new page. Anything inserted
    // between the break and this line would take that place.
    DodajTekst(m, kUwagi, tNazwa, pSrodek);
    Puste(m, 2, tNazwa, pSrodek);
    // The row count, both lists and the loop bound must all stay at five: the loop reads numery
    // and tresci with at(w), which has no fallback past the end.
    QTextTable* uwagi = Tabela(m, 5, {20, 550});
    const QStringList numery = {QStringLiteral("1."), QStringLiteral("2."), QStringLiteral("3."), QStringLiteral("4."),
                                QStringLiteral("5.")};
    // A line break inside an item becomes a paragraph within the same cell, because DoKomorki
    // writes by lines. The second item therefore takes three paragraphs beside its single number,
    // its sub-points indented by blanks.
    const QStringList tresci = {
        QStringLiteral("Skierowanie prosimy wypełniać czytelnie, pismem maszynowym lub drukowanym."),
        QStringLiteral("Właściwe wypełnienie skierowania pozwoli :\n           - wyznaczyć korzystny termin badania\n"
                       "           - wybór odpowiedniej metody badania"),
        QStringLiteral("W przeddzień badania proszę się upewnić, czy Pracownia jest czynna."),
        QStringLiteral("Do przeprowadzenia badania KONIECZNA jest dokumentacja kliniczna : KLISZE, wyniki badań "
                       "poprzednich, wypisy ze szpitala, historia choroby itp."),
        QStringLiteral("Przed badaniem Pacjent powinien pozostać 4 – 6 godzin na czczo. Może przyjmować lekarstwa jak "
                       "zwykle, z wyjątkiem leków przeciwcukrzycowych – o tych powinien zdecydować Lekarz kierujący."),
    };
    for (int w = 0; w < 5; ++w) {
        DoKomorki(uwagi, w, 0, numery.at(w), tNormalny, pLewy);
        DoKomorki(uwagi, w, 1, tresci.at(w), tNormalny, pLewy);
    }
    // Nine empty paragraphs set the consent well below the notes, so longer notes push it further
    // down the page.
    Puste(m, 9, tNazwa, pSrodek);
    DodajTekst(m, kZgodaTK, tZgoda, pLewy);
    Puste(m, 3, tNazwa, pSrodek);
    DataIPodpisPacjenta(m);
    // Comes last, when all text and tables are in place, so that formatting to the text width
    // covers the whole document.
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}

// Differs from the hospital referral in layout as well as content: labels and values use the table
// styles, several fields share a line, and no page break is placed before the notes and consent.
void TFormCreateWydruk::PrzygotujSkierowanieTKAmbulatoryjne(const MigawkaFormularza& f)
{
    const Miejsce m = NoweSkierowanie(*this, QStringLiteral("Skierowanie na TK"));
    const auto t = [&f](const char* k) { return f.Tekst(QString::fromLatin1(k)); };

    Puste(m, 1, tNormalny, pSrodek);
    DodajTekst(m, QStringLiteral("SKIEROWANIE"), tPogrubiony, pSrodek);
    Puste(m, 1, tNormalny, pSrodek);
    Adresat(m, t("MemoSkierowanieDo"), tTabPogrubiony);
    Puste(m, 1, tNormalny, pSrodek);
    // Levels typed for the spine belong to the spine only: the form hides them for any other study.
    QString badanie = t("BadanieTK") + QLatin1Char(' ');
    if (mir::druk::PokazPoziomyTK(t("BadanieTK")))
        badanie += t("Poziomy");
    Pole(m, QStringLiteral("BADANIE TK:   "), tTabPogrubiony, badanie, tTab);
    Pole(m, QStringLiteral("Rodzaj badania:   "), tTabPogrubiony, t("AdvComboBoxRodzjaBadania"), tTab);
    // With -1 the label continues the line of the field before it, and its leading blanks are the
    // distance between the two. If that field had several lines, the label follows the last of
    // them.
    DodajTekst(m, QStringLiteral("              Tryb badania:   "), tTabPogrubiony, -1);
    Dalej(m, t("AdvComboBoxTrybBadania"), tTab);
    Puste(m, 1, tNormalny, pSrodek);
    Pole(m, QStringLiteral("Nazwisko i imię:   "), tTabPogrubiony, t("AdvEditPacjentPacjentNazwa"), tTab);
    DodajTekst(m, QStringLiteral("      PESEL:   "), tTabPogrubiony, -1);
    Dalej(m, t("AdvEditPacjentPESEL"), tTab);
    Pole(m, QStringLiteral("Data urodzenia:   "), tTabPogrubiony, t("DataUrodzenia"), tTab);
    Pole(m, QStringLiteral("Adres:   "), tTabPogrubiony, t("AdvEditPacjentPacjentAdres"), tTab);
    DodajTekst(m, QStringLiteral("    Telefon:   "), tTabPogrubiony, -1);
    Dalej(m, t("AdvEditNazwaTELEFON"), tTab);
    Pole(m, QStringLiteral("Zawód:   "), tTabPogrubiony, t("Zawod"), tTab);
    Puste(m, 1, tNormalny, pSrodek);
    Pole(m, QStringLiteral("Dane kliniczne, informacja o innych badaniach wykonanych wcześniej:   "), tTabPogrubiony,
         t("DaneKliniczne"), tTab);
    Pole(m, QStringLiteral("Rozpoznanie, co badanie ma wyjaśnić:   "), tTabPogrubiony, t("Rozpoznanie"), tTab);
    // A checkbox has no text of its own to print, so its state is turned into a word.
    Pole(m, QStringLiteral("Pacjent ambulatoryjny:   "), tTabPogrubiony,
         f.Zaznaczona(QStringLiteral("CheckBoxPacjentAmbulatoryjny")) ? QStringLiteral("Tak") : QStringLiteral("Nie"),
         tTab);
    Pole(m, QStringLiteral("Badanie:   "), tTabPogrubiony, t("AdvComboBoxBadanie"), tTab);
    // The date only while the form shows it: a date left behind by an earlier follow-up is not printed.
    if (mir::druk::PokazDatePoprzedniego(t("AdvComboBoxBadanie")) && !t("AdvDateTimePickerData").isEmpty()) {
        // Continues the "Badanie" line, so it has to come directly after that field.
        DodajTekst(m, QStringLiteral("   Data poprzedniego badania:   "), tTabPogrubiony, -1);
        Dalej(m, t("AdvDateTimePickerData"), tTab);
    }

    // The three questions are named once because both branches below print them: one with the
    // answers from the form, the other as a blank questionnaire.
    const QString podano = QStringLiteral("Czy wcześniej podawano pacjentowi środki cieniujące?");
    const QString powiklania = QStringLiteral("Czy wystąpiły powikłania?");
    const QString przeciwwskazania = QStringLiteral("Przeciwwskazania do podania środków cieniujących:");
    // Ticked, the answers given in the form are printed. Otherwise the page carries both possible
    // answers and the list of contraindications, to be marked on paper.
    if (f.Zaznaczona(QStringLiteral("CheckBoxAnkieta"))) {
        // "jakie" is shown, and printed, only beside "Tak".
        const auto odpowiedz = [&](const QString& pytanie, const char* wybor, const char* jakie) {
            // The comparison is exact: the text "Nie" prints "  NIE ", and every other value takes
            // the second branch. A choice of "Tak" with "jod" beside it prints "  TAK jod". Both
            // forms stay on the question's line.
            DodajTekst(m, pytanie, tTabPogrubiony, pLewy);
            if (t(wybor) == QLatin1String("Nie"))
                DodajTekst(m, QStringLiteral("  NIE "), tTab, -1);
            else
                Dalej(m, QStringLiteral("  TAK ") + t(jakie), tTab);
        };
        odpowiedz(podano, "ComboBoxPodanoSrodki", "ComboBoxPodanoSrodkiJakie");
        odpowiedz(powiklania, "ComboBoxPowiklania", "ComboBoxPowiklaniaJakie");
        DodajTekst(m, przeciwwskazania, tTabPogrubiony, pLewy);
        // A memo of blanks or empty lines only counts as no contraindications. "BRAK" then stays
        // on the heading's line, while real text starts a paragraph of its own below and is
        // printed untrimmed.
        if (t("MemoPrzeciwwskazania").trimmed().isEmpty())
            DodajTekst(m, QStringLiteral("  BRAK "), tTab, -1);
        else
            DodajLinie(m, t("MemoPrzeciwwskazania"), tTab, pLewy, pLewy);
        Puste(m, 1, tTab, pLewy);
    } else {
        // Both answers in one run of text, appended to each of the two questions so that one can
        // be marked by hand.
        const QString doWyboru = QStringLiteral("         NIE                  TAK (jakie?)");
        DodajTekst(m, podano, tTabPogrubiony, pLewy);
        DodajTekst(m, doWyboru, tTab, -1);
        DodajTekst(m, powiklania, tTabPogrubiony, pLewy);
        DodajTekst(m, doWyboru, tTab, -1);
        DodajTekst(m, przeciwwskazania, tTabPogrubiony, pLewy);
        QTextTable* lista = Tabela(m, 5, {250, 250});
        const QStringList lewa = {QStringLiteral(" - choroby alergiczne"),
                                  QStringLiteral(" - choroby tarczycy, szczególnie nadczynność"),
                                  QStringLiteral(" - szpiczak mnogi"), QStringLiteral(" - niewydolność krążenia"),
                                  QStringLiteral(" - zaawansowana choroba nadciśnieniowa")};
        // Nine conditions share ten cells, so the right list ends with an empty string. Without it
        // at(4) would run past the end in the last row.
        const QStringList prawa = {QStringLiteral(" - niewydolność nerek"), QStringLiteral(" - cukrzyca"),
                                   QStringLiteral(" - jaskra"), QStringLiteral(" - porfiria"), QString()};
        for (int w = 0; w < 5; ++w) {
            DoKomorki(lista, w, 0, lewa.at(w), tTab, pLewy);
            DoKomorki(lista, w, 1, prawa.at(w), tTab, pLewy);
        }
    }

    // Outside the condition above, so this request is printed under the filled and the blank
    // questionnaire alike.
    DodajTekst(m,
               QStringLiteral("W przypadku istnienia przeciwwskazań i konieczność podania środka cieniującego proszę "
                              "dołączyć opinię odpowiedniego specjalisty nt. ewentualnej możliwości podania preparatu "
                              "oraz zastosowania środków zmniejszających ryzyko powikłań."),
               tTab, pLewy);
    Puste(m, 2, tTab, pSrodek);
    // Only the right cell is filled; the empty left one holds the signature in the right half of
    // the page.
    QTextTable* podpis = DodajTabele(m, 1, 2);
    LiniaZPodpisem(Miejsce(podpis, 0, 1), 48, kPodpisLekarza);
    Puste(m, 2, tTab, pSrodek);
    DodajTekst(m, kUwagi, tPogrubiony, pSrodek);
    Puste(m, 1, tTab, pSrodek);
    // These notes are plain paragraphs with the number typed into the text, so adding or removing
    // one means renumbering by hand.
    DodajTekst(m, QStringLiteral("1. W przeddzień badania proszę się upewnić, czy Pracownia jest czynna."), tTab, pLewy);
    DodajTekst(m,
               QStringLiteral("2. Do przeprowadzenia badania KONIECZNA jest dokumentacja kliniczna : KLISZE, wyniki "
                              "badań poprzednich, wypisy ze szpitala, historia choroby itp."),
               tTab, pLewy);
    DodajTekst(m,
               QStringLiteral("3. Przed badaniem Pacjent powinien pozostać 4 – 6 godzin na czczo. Może przyjmować "
                              "lekarstwa jak zwykle, z wyjątkiem leków przeciwcukrzycowych."),
               tTab, pLewy);
    Puste(m, 1, tTab, pSrodek);
    DodajTekst(m, kZgodaTK, tTabPogrubiony, pLewy);
    Puste(m, 1, tTab, pSrodek);
    DataIPodpisPacjenta(m);
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}

// Patient and study come first, then the questionnaire as a five-column table taken row by row
// from the grid, then the signatures. An empty grid drops only the table.
void TFormCreateWydruk::PrzygotujSkierowanieRM(const MigawkaFormularza& f)
{
    const Miejsce m = NoweSkierowanie(*this, QStringLiteral("Skierowanie na RM"));
    const auto t = [&f](const char* k) { return f.Tekst(QString::fromLatin1(k)); };

    Puste(m, 1, tNazwa, pSrodek);
    DodajTekst(m, kTytulRM, tZgoda, pSrodek);
    Puste(m, 1, tNazwa, pSrodek);
    Adresat(m, t("MemoSkierowanieDo"), tPogrubiony);
    Puste(m, 1, tNazwa, pSrodek);
    Pole(m, QStringLiteral("Nazwisko i imię:   "), tPogrubiony, t("AdvEditPacjentPacjentNazwa"), tNormalny);
    Pole(m, QStringLiteral("PESEL:   "), tPogrubiony, t("AdvEditPacjentPESEL"), tNormalny);
    // These values continue the PESEL line one after another, which is why each label opens with
    // blanks and the loop passes -1 instead of using Pole.
    const std::pair<QString, const char*> dane[] = {{QStringLiteral("   płeć:   "), "plec"},
                                                    {QStringLiteral("   wiek:   "), "wiek"},
                                                    {QStringLiteral("   waga:   "), "waga"},
                                                    {QStringLiteral("   wzrost:   "), "wzrost"}};
    for (const auto& [etykieta, kontrolka] : dane) {
        DodajTekst(m, etykieta, tPogrubiony, -1);
        Dalej(m, t(kontrolka), tNormalny);
    }
    Pole(m, QStringLiteral("Adres:   "), tPogrubiony, t("AdvEditPacjentPacjentAdres"), tNormalny);
    DodajTekst(m, QStringLiteral("     Telefon:   "), tPogrubiony, -1);
    Dalej(m, t("AdvEditNazwaTELEFON"), tNormalny);
    Puste(m, 1, tNazwa, pSrodek);
    Pole(m, QStringLiteral("Oddział kierujący:   "), tPogrubiony, t("oddzialkierujacy"), tNormalny);
    // Pole opens a new paragraph, so this stands below the referring ward; the leading blanks only
    // indent it.
    Pole(m, QStringLiteral("                 Lekarz kierujący:   "), tPogrubiony, t("lekarzkierujacy"), tNormalny);
    Puste(m, 1, tNazwa, pSrodek);
    Pole(m, QStringLiteral("Rodzaj badania / okolica ciała:   "), tPogrubiony, t("rodzajbadania"), tNormalny);
    Pole(m, QStringLiteral("Pacjent z oddziału:   "), tPogrubiony, DopelnijSpacjami(t("pacjentzoddzialu"), 23), tNormalny);
    DodajTekst(m, QStringLiteral(", ambulatoryjny:  "), tPogrubiony, -1);
    Dalej(m, t("ambulatoryjny"), tNormalny);
    Pole(m, QStringLiteral("Rozpoznanie:   "), tPogrubiony, t("Rozpoznanie"), tNormalny);
    Pole(m, QStringLiteral("Skrót historii choroby:   "), tPogrubiony, t("historiachoroby"), tNormalny);
    Puste(m, 1, tNormalny, pSrodek);
    DodajTekst(m, QStringLiteral("Czy pacjent jest nosicielem lub ma wszczepione lub stykał się:   "), tPogrubiony, pLewy);
    Puste(m, 2, tNazwa, pSrodek);

    const auto wiersze = Ankieta(f);
    // Without rows there is nothing to size the number column by and no table to create, so the
    // whole block is skipped.
    if (!wiersze.isEmpty()) {
        // Only the number column is measured; the other four add up to 510 px. With the number
        // column at its minimum of 10 the table is 520 px wide.
        QTextTable* ankieta = Tabela(m, int(wiersze.size()), {KolumnaNumerow(wiersze), 150, 120, 120, 120});
        for (int r = 0; r < wiersze.size(); ++r) {
            const auto& w = wiersze.at(r);
            DoKomorki(ankieta, r, 0, w.at(0).Tekst, tTab, pPrawy);
            DoKomorki(ankieta, r, 1, w.at(1).Tekst, tTab, pLewy);
            // A row whose text spans the grid is a heading. Its text is merged over columns 1 to
            // 4, and `continue` keeps answers out of it: cells 2 to 4 are now part of the heading,
            // so text written to them would end up inside it.
            if (Scalona(w.at(1))) {
                ScalKomorki(ankieta, r, 1, 1, 4);
                continue;
            }
            // A yes/no row shows both words with the choice marked; any other row shows the text
            // typed into the grid, padded and in the tKropkowany style.
            if (Wybor(f, r))
                TakNie(ankieta, r, 2, w.at(2).Wybor, 15, pLewy);
            else
                DoKomorki(ankieta, r, 2, DopelnijSpacjami(w.at(2).Tekst, 30), tKropkowany, pLewy);
            // A wide answer takes columns 2 to 4 as one cell. Only when it is not merged do
            // columns 3 and 4 hold a pair of their own, a right-aligned text and the value after
            // it.
            if (Scalona(w.at(2))) {
                ScalKomorki(ankieta, r, 2, 1, 3);
            } else {
                DoKomorki(ankieta, r, 3, w.at(3).Tekst, tTab, pPrawy);
                DoKomorki(ankieta, r, 4, DopelnijSpacjami(w.at(4).Tekst, 10), tKropkowany, pLewy);
            }
        }
    }
    Puste(m, 3, tNazwa, pSrodek);

    // The left cell carries two signatures, the patient's above the doctor's, parted by four empty
    // paragraphs, and the right cell one. The order of the calls on `lewa` is their order on
    // paper.
    QTextTable* podpisy = Tabela(m, 1, {300, 300});
    const Miejsce lewa(podpisy, 0, 0), prawa(podpisy, 0, 1);
    LiniaZPodpisem(lewa, 48, QStringLiteral("data i podpis pacjenta"));
    Puste(lewa, 4, tStopka, pSrodek);
    LiniaZPodpisem(lewa, 48, kPodpisLekarza);
    LiniaZPodpisem(prawa, 48, QStringLiteral("podpis ordynatora oddziału"));
    // Aligning both cells to the bottom sets the single signature on the right level with the
    // lower one on the left, the referring doctor's.
    UstawWyrownaniePionowe(podpisy, 0, 0, Qt::AlignBottom);
    UstawWyrownaniePionowe(podpisy, 0, 1, Qt::AlignBottom);
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}

// The ambulatory counterpart of PrzygotujSkierowanieRM: same title and patient fields without the
// height, but the questionnaire is folded into two halves side by side and the patient's
// declaration is added below it.
void TFormCreateWydruk::PrzygotujSkierowanieRM2(const MigawkaFormularza& f)
{
    const Miejsce m = NoweSkierowanie(*this, QStringLiteral("Skierowanie na RM"));
    const auto t = [&f](const char* k) { return f.Tekst(QString::fromLatin1(k)); };

    Puste(m, 1, tTab, pSrodek);
    DodajTekst(m, kTytulRM, tPogrubiony, pSrodek);
    Puste(m, 1, tTab, pSrodek);
    Adresat(m, t("MemoSkierowanieDo"), tTabPogrubiony);
    Pole(m, QStringLiteral("Nazwisko i imię:   "), tPogrubiony, t("AdvEditPacjentPacjentNazwa"), tNormalny);
    Pole(m, QStringLiteral("PESEL:   "), tPogrubiony, t("AdvEditPacjentPESEL"), tNormalny);
    const std::pair<QString, const char*> dane[] = {{QStringLiteral("   płeć:   "), "plec"},
                                                    {QStringLiteral("   wiek:   "), "wiek"},
                                                    {QStringLiteral("   waga:   "), "waga"}};
    for (const auto& [etykieta, kontrolka] : dane) {
        DodajTekst(m, etykieta, tPogrubiony, -1);
        Dalej(m, t(kontrolka), tNormalny);
    }
    Pole(m, QStringLiteral("Adres:   "), tPogrubiony, t("AdvEditPacjentPacjentAdres"), tNormalny);
    DodajTekst(m, QStringLiteral("     Telefon:   "), tPogrubiony, -1);
    Dalej(m, t("AdvEditNazwaTELEFON"), tNormalny);
    Puste(m, 1, tTab, pSrodek);
    Pole(m, QStringLiteral("Rodzaj badania:   "), tTabPogrubiony, t("AdvComboBoxRMRodzaj"), tTab);
    DodajTekst(m, QStringLiteral("  Okolice:   "), tTabPogrubiony, -1);
    Dalej(m, t("AdvComboBoxRMOkolice"), tTab);
    Pole(m, QStringLiteral("Pacjent ambulatoryjny:   "), tTabPogrubiony, t("ambulatoryjny"), tTab);
    Pole(m, QStringLiteral("Badanie:   "), tTabPogrubiony, t("AdvComboBoxBadanie"), tTab);
    // Two conditions must hold: the kind of study must call for a previous date, and the date must
    // be filled in. A date left in the form beside another kind of study stays off the paper.
    if (mir::druk::PokazDatePoprzedniego(t("AdvComboBoxBadanie")) && !t("AdvDateTimePickerData").isEmpty()) {
        DodajTekst(m, QStringLiteral("   Data poprzedniego badania:   "), tTabPogrubiony, -1);
        Dalej(m, t("AdvDateTimePickerData"), tTab);
    }
    Pole(m, QStringLiteral("Rozpoznanie:   "), tTabPogrubiony, t("Rozpoznanie"), tTab);
    Pole(m, QStringLiteral("Skrót historii choroby:   "), tTabPogrubiony, t("historiachoroby"), tTab);
    Puste(m, 1, tNormalny, pSrodek);
    DodajTekst(m, QStringLiteral("ANKIETA: Czy pacjent jest nosicielem lub ma wszczepione lub stykał się:   "),
               tTabPogrubiony, pLewy);

    // The ambulatory list's 24 lines in two halves: line i on the left, line i + 12 on the right; the 24th line
    // is a free-text answer without a question.
    constexpr int kPrzesuniecie = 12, kWolnyTekst = 23;
    const auto wiersze = Ankieta(f);
    // With 24 rows this gives 12, and the halves are rows 0 to 11 and 12 to 23. The right half is
    // found through the fixed kPrzesuniecie, not through this value, so the two agree only for a
    // list of 24; a change of its length has to change both constants as well.
    const int polowa = int(wiersze.size()) / 2;
    if (polowa > 0) {
        // Columns 0 to 2 are number, question and answer of the left half, 3 to 5 the same for the
        // right. The widths add up to 650 px.
        QTextTable* ankieta = Tabela(m, polowa, {20, 210, 70, 20, 210, 120});
        mir::druk::KrawedzKomorki szara;
        szara.Szerokosc = 1;
        szara.Kolor = Qt::gray;
        // Every edge is drawn first and the unwanted ones are removed below. In the opposite order
        // this call would bring them back.
        UstawKrawedzieWszystkich(ankieta, szara);
        const mir::druk::KrawedzKomorki brak;
        for (int i = 0; i < polowa; ++i) {
            for (int k : {0, 1, 3, 4})
                UstawKrawedz(ankieta, i, k, mir::druk::StronaKomorki::Prawa, brak);
            for (int k : {1, 2, 4, 5})
                UstawKrawedz(ankieta, i, k, mir::druk::StronaKomorki::Lewa, brak);
        }
        for (int i = 0; i < polowa; ++i) {
            const auto& lewy = wiersze.at(i);
            DoKomorki(ankieta, i, 0, lewy.at(0).Tekst, tTab, pPrawy);
            DoKomorki(ankieta, i, 1, lewy.at(1).Tekst, tTab, pAnkieta);
            // For i = 0 this is row 12, for i = 11 row 23, the free-text one.
            const int j = i + kPrzesuniecie;
            const bool prawyJest = j < wiersze.size();
            // Row 23 has no question, so its number and question cells stay empty, but its answer
            // is still written to column 5 further down.
            if (prawyJest && j != kWolnyTekst) {
                DoKomorki(ankieta, i, 3, wiersze.at(j).at(0).Tekst, tTab, pPrawy);
                DoKomorki(ankieta, i, 4, wiersze.at(j).at(1).Tekst, tTab, pAnkieta);
            }
            // A question cell that spans the grid is a heading and gets no answer. Unlike in
            // PrzygotujSkierowanieRM its cells are not merged, so the heading stays within column
            // 1.
            if (!Scalona(lewy.at(1))) {
                if (Wybor(f, i))
                    TakNie(ankieta, i, 2, lewy.at(2).Wybor, 6, pAnkieta);
                else
                    DoKomorki(ankieta, i, 2, lewy.at(2).Tekst, tKropkowany, pAnkieta);
            }
            // prawyJest has to be tested first: at(j) is valid only while j lies within the list.
            if (prawyJest && !Scalona(wiersze.at(j).at(1))) {
                if (Wybor(f, j))
                    TakNie(ankieta, i, 5, wiersze.at(j).at(2).Wybor, 6, pAnkieta);
                else
                    DoKomorki(ankieta, i, 5, wiersze.at(j).at(2).Tekst, tTab, pAnkieta);
            }
            // DoKomorki and TakNie style only the cells they write. Repeating it here for the
            // whole row also gives the style to cells left empty, such as the answer beside a
            // heading or the question beside the free text.
            for (int k : {1, 2, 4, 5})
                UstawStylAkapitowKomorki(ankieta, i, k, pAnkieta);
            for (int k : {0, 3})
                UstawStylAkapitowKomorki(ankieta, i, k, pPrawy);
        }
    }

    // The 20 px middle column is never filled and only keeps the patient's side apart from the
    // doctor's.
    QTextTable* zgoda = Tabela(m, 2, {400, 20, 200});
    DoKomorki(zgoda, 0, 0,
               QStringLiteral("Przeczytałem(-am) i zrozumiałem(-am) całą zawartość powyższej ankiety. Oświadczam, że "
                              "powyższe informacje są prawdziwe według mojej najlepszej wiedzy. Znane są mi wszystkie "
                              "zagrożenia związane z wykonaniem w/w badania. Niniejszym wyrażam zgodę na wykonanie w/w "
                              "badania."),
               tTab, pAnkieta);
    // Both signature lines sit in the second row, so they stay below the declaration however many
    // lines it takes.
    LiniaZPodpisem(Miejsce(zgoda, 1, 0), 63, QStringLiteral("Data i czytelny podpis pacjenta lub prawnego opiekuna"));
    LiniaZPodpisem(Miejsce(zgoda, 1, 2), 48, kPodpisLekarza);
    UstawWyrownaniePionowe(zgoda, 0, 2, Qt::AlignBottom);
    UstawWyrownaniePionowe(zgoda, 1, 2, Qt::AlignBottom);

    Puste(m, 1, tTab, pAnkieta);
    DodajTekst(m, QStringLiteral("UWAGI DLA PACJENTA"), tWybrany, pAnkieta);
    DodajTekst(m,
               QStringLiteral("1. Pacjenci kierowani na badania powinni okazać aktualny (do jednego miesiąca od daty "
                              "badania) wynik poziomu kreatyniny."),
               tTab, pAnkieta);
    DodajTekst(m,
               QStringLiteral("2. Pacjent powinien przynieść ze sobą wyniki i zdjęcia z poprzednich badań obrazowych "
                              "(RTG, USG, CT, NMR)."),
               tTab, pAnkieta);
    DodajTekst(m,
               QStringLiteral("3. Pacjent powinien zgłosić się na badanie na czczo lub przed badaniem pozostawać 6 "
                              "godzin bez jedzenia i 3 godziny bez picia."),
               tTab, pAnkieta);
    // Has to remain the last call, as in the other referrals, so that the notes for the patient
    // are formatted too.
    Formatuj(RichViewEdit1, SzerokoscTekstu());
}
