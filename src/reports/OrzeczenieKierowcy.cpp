/*
 * Composes the driving-fitness ruling into the document form's body, from the stamp and the legal
 * basis through the findings and signature to the notes and the instruction. It reads the dialog's
 * snapshot and appends from top to bottom between the calls that start and finish the document.
 * Alternatives are not removed but printed side by side, with the style showing which one holds,
 * as on a paper form. Footnote marks are written as separate runs, and the table of explanations
 * near the end has to keep matching them.
 */
#include "reports/OrzeczeniaMedycynyPracy.h"

#include <QtGui/QTextTable>

namespace mir::raporty {

using mir::druk::KrawedzKomorki;
using mir::druk::Miejsce;
using mir::druk::StronaKomorki;

namespace {

// The flat one-pixel cell borders with no inner margin that the tick boxes need: the boxes' edges meet
// their marks closely and neighbouring edges collapse into one line.
void PlaskieKrawedzie(QTextTable* t)
{
    for (int w = 0; w < t->rows(); ++w)
        for (int k = 0; k < t->columns(); ++k)
            TFormCreateWydruk::UstawMarginesKomorki(t, w, k, 0);
}

// The two groups of licence categories, each with its box: "X" examined, "NB" not; row 1 is a spacer.
void DodajKategorie(QTextDocument* d, const uslugi::MigawkaFormularza& m)
{
    // Rows 0 and 2 carry the groups, column 0 the narrow box and column 1 the categories.
    QTextTable* t = TFormCreateWydruk::DodajTabele(d, 3, 2);
    PlaskieKrawedzie(t);
    // Has to come before the loop below: the borders of the whole table are cleared first, then
    // drawn again around the two boxes only.
    BezKrawedzi(t);
    TFormCreateWydruk::UstawSzerokoscKolumny(t, 0, 25);
    TFormCreateWydruk::UstawSzerokoscKolumny(t, 1, 600);
    KrawedzKomorki linia;
    linia.Szerokosc = 1;
    // Each group names its table row, the control that says it was examined, and the categories
    // printed beside the box. The row numbers skip 1, the spacer.
    const struct {
        int wiersz;
        const char* zbadana;
        const char* kategorie;
    } grupy[] = {{0, "RadioButtonAX", "  A, A1, B, B1, T, B+E"},
                 {2, "RadioButtonCX", "  C, C1, D, D1, C+E, D+E, C1+E, D1+E oraz pozwolenia do kierowania tramwajem"}};
    for (const auto& g : grupy) {
        for (StronaKomorki s : {StronaKomorki::Gora, StronaKomorki::Dol, StronaKomorki::Lewa, StronaKomorki::Prawa})
            TFormCreateWydruk::UstawKrawedz(t, g.wiersz, 0, s, linia);
        // The box is never left empty: with RadioButtonAX ticked and RadioButtonCX not, row 0
        // shows "X" and row 2 "NB".
        Wpisz(Miejsce(t, g.wiersz, 0), {{Zaznaczona(m, g.zbadana) ? QStringLiteral("X") : QStringLiteral("NB"), 14, -1}});
        TFormCreateWydruk::UstawStylAkapitowKomorki(t, g.wiersz, 0, 1);
        TFormCreateWydruk::UstawWyrownaniePionowe(t, g.wiersz, 0, Qt::AlignVCenter);
        // The categories are UTF-8 literals held as `const char*`, hence fromUtf8. The mark after
        // them points to the third explanation in DodajPrzypisy, the one about "X" and "NB".
        Wpisz(Miejsce(t, g.wiersz, 1), {{QString::fromUtf8(g.kategorie), 0, -1}, {QStringLiteral("***)"), 24, -1}});
    }
    // All six cells get the height, the empty middle row included, since that row has no text to
    // hold the two boxes apart.
    for (int w = 0; w < 3; ++w)
        for (int k = 0; k < 2; ++k)
            TFormCreateWydruk::UstawWysokoscKomorki(t, w, k, 20);
}

void DodajPrzypisy(QTextDocument* d)
{
    // Marks and explanations are paired by index, so `znaki[2]` stands beside `objasnienia[2]`. A
    // further note needs an entry in both arrays, and the row count of the table and the loop
    // bound raised with them.
    const char* const znaki[] = {"*)", "**)", "***)", "****)"};
    const char* const objasnienia[] = {
        "Wpisać odpowiednią kwalifikację prawną przeprowadzanego badania lekarskiego.",
        "Niepotrzebne skreślić",
        "Zaznaczyć właściwy kwadrat literką „X”, a w przypadku braku badania wpisać „NB”.",
        "Wpisać właściwe kody i subkody ograniczeń w korzystaniu z uprawnień do kierowania pojazdami ze względu na "
        "stan zdrowia określone w części II, pkt 3.5, ppkt 1—4, 25 i 31 załącznika nr 1 do rozporządzenia Ministra "
        "Infrastruktury z dnia 14 grudnia 2001 r. w sprawie wzorów dokumentów stwierdzających uprawnienia do "
        "kierowania pojazdami (Dz. U. Nr 150, poz. 1679). Kody należy oddzielać znakiem „/”."};
    QTextTable* t = TFormCreateWydruk::DodajTabele(d, 4, 2);
    TFormCreateWydruk::UstawSzerokoscKolumny(t, 0, 40);
    for (int w = 0; w < 4; ++w) {
        Wpisz(Miejsce(t, w, 0), {{QString::fromUtf8(znaki[w]), 10, -1}});
        TFormCreateWydruk::UstawStylAkapitowKomorki(t, w, 0, 3);
        Wpisz(Miejsce(t, w, 1), {{QString::fromUtf8(objasnienia[w]), 27, -1}});
    }
}

}  // namespace

void PrzygotujOrzeczenieKierowcy(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane)
{
    const uslugi::MigawkaFormularza& m = dane.Migawka;
    QTextDocument* d = &forma.RichViewEdit1;
    ZacznijDokumentMedycynyPracy(forma, QStringLiteral("Orzeczenie lekarskie - kierowanie pojazdami"));

    // The stamp's table gets the same zero cell margins as the tick boxes.
    PlaskieKrawedzie(DodajPieczec(forma, 0, 66,
                                  {QStringLiteral("(pieczęć podmiotu"), QStringLiteral("przeprowadzającego badanie lekarskie)")},
                                  250));
    Wpisz(d, {{QString(), 0, 1},
              {QStringLiteral("ORZECZENIE LEKARSKIE nr ") + Tekst(m, "AdvEditNumer") + QStringLiteral("/(rok) ")
                   + Tekst(m, "AdvEditRok"),
               16, 1},
              {QString(), 0, 1}});
    // The sentence is built in three appends because the mark "*)" needs a style of its own. The
    // dialog supplies what follows "art. 122 ", so an entry of "ust. 1" reads "art. 122 ust. 1*)
    // ustawy z dnia…"; the next two calls pass -1 to stay in this paragraph.
    TFormCreateWydruk::DodajLinie(
        d, QStringLiteral("W wyniku badania lekarskiego przeprowadzonego na podstawie art. 122 ") + Tekst(m, "AdvEditPodstawa"),
        0, 2, 2);
    TFormCreateWydruk::DodajLinie(d, QStringLiteral("*)"), 24, -1, 2);
    TFormCreateWydruk::DodajLinie(d,
                                  QStringLiteral(" ustawy z dnia 20 czerwca 1997 r. — Prawo o ruchu drogowym (Dz. U. z "
                                                 "2003 r. Nr 58, poz. 515, z późn. zm.)"),
                                  0, -1, 2);

    // Without a PESEL the identity document stands in its place; its fields print even when empty.
    const QString pesel = Tekst(m, "AdvEditPESEL");
    // A PESEL is used alone. Otherwise the document's name, series and number are joined by single
    // spaces, so a missing series leaves two spaces between name and number.
    const QString tozsamosc = !pesel.isEmpty() ? pesel
                                               : Tekst(m, "AdvComboBoxNazwaDokumentu") + QLatin1Char(' ')
                                                     + Tekst(m, "AdvEditNazwaDokumentuSeria") + QLatin1Char(' ')
                                                     + Tekst(m, "AdvEditNazwaDokumentuNumer");
    Wpisz(d, {{QString(), 0, 1},
              {QStringLiteral("u Pana(i)  "), 0, 2}, {dane.ImieNazwisko, 14, -1},
              {QStringLiteral(" nr PESEL, a w przypadku osoby, której nie nadano nr PESEL — nazwa i numer dokumentu "
                              "tożsamości "),
               0, -1},
              {tozsamosc, 14, -1},
              {QStringLiteral("miejsce zamieszkania "), 0, 2}, {dane.Adres, 14, -1},
              {QString(), 0, 1}, {QStringLiteral("stwierdzam"), 14, 1}, {QString(), 0, 1}});

    // Only item 0 is "brak"; any other finding, or none, prints "istnienie" as the chosen one.
    const bool brak = m.Indeks(QStringLiteral("AdvComboBoxStwierdzam")) == 0;
    TFormCreateWydruk::DodajLinie(d, QStringLiteral("1. "), 0, 2, 2);
    // The two words take opposite flags, so one is always styled as chosen and the other as
    // rejected. The slash and the "**)" mark have fixed styles and look the same either way.
    Wpisz(d, {{QStringLiteral("brak"), StylAlternatywy(brak, 14), -1},
              {QStringLiteral("/"), 0, -1},
              {QStringLiteral("istnienie"), StylAlternatywy(!brak, 14), -1},
              {QStringLiteral("**)"), 24, -1},
              {QStringLiteral(" przeciwwskazań zdrowotnych do kierowania pojazdami silnikowymi"), 0, -1},
              {QStringLiteral(", do których wymagane jest posiadanie prawa jazdy kategorii:"), 0, -1}});
    DodajKategorie(d, m);

    TFormCreateWydruk::DodajLinie(d,
                                  QStringLiteral("2. ograniczenie w korzystaniu z uprawnień do kierowania pojazdami ze "
                                                 "względu na stan zdrowia"),
                                  0, 2, 2);
    // The mark continues the heading's last line, while the restriction codes below start a
    // paragraph of their own.
    TFormCreateWydruk::DodajTekst(d, QStringLiteral("****)"), 24, -1);
    TFormCreateWydruk::DodajLinie(d, Tekst(m, "AdvEditOgrnaniczenia"), 14, 2, 2);
    Wpisz(d, {{QString(), 0, 1},
              {QStringLiteral("Data ponownego lub kontrolnego badania lekarskiego "), 0, 2},
              {Tekst(m, "AdvEditDataNext"), 14, -1},
              {QString(), 0, 1}});

    // Unlike the two worker rulings, this one prints place and date itself, taken from the
    // document form; the right cell stays blank above its caption for the signature.
    DodajTabeleDwuKomorek(d, {{MiejsceIDataDnia(forma), 15, 2}, {QStringLiteral("         (data wystawienia)"), 3, 2}},
                          {{QString(51, QLatin1Char(' ')), 15, 1},
                           {QStringLiteral("(podpis i pieczęć uprawnionego lekarza)"), 3, 1}});
    Wpisz(d, {{QString(), 12, 1}, {QStringLiteral("Objaśnienia:"), 20, 2}});
    DodajPrzypisy(d);
    // The pair "_ " repeated 50 times gives a dashed rule of 100 characters, which sets the
    // instruction apart from the explanations.
    Wpisz(d, {{QStringLiteral("_ ").repeated(50), 0, 2},
              {QString(), 0, 1}, {QStringLiteral("POUCZENIE:"), 20, 2}, {QString(), 0, 1}});

    // Exactly one of the two sentences stands: the appeal when one is possible, the finality otherwise.
    const bool odwolanie = Zaznaczona(m, "CheckBoxOdwolanie");
    // The style carries the choice: with the box ticked this sentence gets 27 and the finality
    // below gets 26, the struck-out style. Without the tick the two are exchanged, which is why
    // the second WybierzStyl call takes the same numbers in reverse order.
    TFormCreateWydruk::DodajLinie(
        d,
        QStringLiteral("• Od orzeczenia lekarskiego przysługuje odwołanie w terminie 14 dni od dnia jego otrzymania. "
                       "Odwołanie wnosi się za pośrednictwem uprawnionego lekarza, który wydał orzeczenie lekarskie, "
                       "w trybie określonym w § 12 rozporządzenia Ministra Zdrowia z dnia 7 stycznia 2004 r. w "
                       "sprawie badań lekarskich kierowców i osób ubiegających się o uprawnienia do kierowania "
                       "pojazdami (Dz. U. Nr 2, poz. 15)"),
        WybierzStyl(odwolanie, 27, 26), 7, 7);
    // The mark and the full stop are appended apart from the sentence in fixed styles, so they are
    // not struck out with it. The empty last entry opens a new paragraph before the second
    // sentence.
    Wpisz(d, {{QStringLiteral("1)"), 24, -1}, {QStringLiteral("."), 27, -1}, {QString(), 27, 1}});
    TFormCreateWydruk::DodajLinie(
        d,
        QStringLiteral("• Orzeczenie lekarskie zostało wydane w trybie określonym w § 13 rozporządzenia Ministra "
                       "Zdrowia z dnia 7 stycznia 2004 r. w sprawie badań lekarskich kierowców i osób ubiegających "
                       "się o uprawnienia do kierowania pojazdami (Dz. U. Nr 2, poz. 15) i jest ostateczne"),
        WybierzStyl(odwolanie, 26, 27), 7, 7);
    // After the second sentence's own mark, a line of 33 underscores sets off the note that both
    // "1)" marks point to. It stands here, under the instruction, and not in the table of
    // DodajPrzypisy, which explains only the asterisk marks.
    Wpisz(d, {{QStringLiteral("1)"), 24, -1}, {QStringLiteral("."), 27, -1},
              {QString(33, QLatin1Char('_')), 0, 2},
              {QStringLiteral("1)"), 24, 2}, {QStringLiteral(" Niewłaściwe skreślić."), 27, -1}});
    // Finishes the document, so new content has to be added above this call.
    ZakonczDokumentMedycynyPracy(forma);
}

}  // namespace mir::raporty
