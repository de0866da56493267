/*
 * Composes an employer's referral for a medical examination from a snapshot of the dialog's
 * controls. A constant table ties each hazard to its control, its group and its printed label; one
 * pass per group prints what applies and counts it, and the count then goes into a box further
 * down. Everything is appended to the form's document, so the order of the calls is the order on
 * paper. The shared opening call must come first and the closing call last, after the page of
 * instructions.
 */
#include "reports/OrzeczeniaMedycynyPracy.h"

#include "data/util/Teksty.h"

#include <QtGui/QTextTable>

namespace mir::raporty {

using mir::druk::Miejsce;

namespace {

/// One hazard of the post: a tick box that prints its fixed label, or an edit that prints the label
/// followed by what was typed.
struct Czynnik {
    // Index into kGrupy, 0 to 4; an entry with another value would be neither printed nor counted.
    // The control's name does not decide the group: LECF6 belongs to group 1, while the other LECF
    // entries are in group 0.
    int grupa;
    // Looked up in the snapshot by this exact name.
    const char* kontrolka;
    // Decides what counts as present: text in the edit when true, a tick when false.
    bool tekstowy;
    // Converted from UTF-8 when printed. Labels of text entries end in ": " because the typed text
    // is attached directly.
    const char* napis;
};

// A heading's position is the group number used by the entries below, so reordering the headings
// means renumbering the entries.
const char* const kGrupy[] = {"I. Czynniki fizyczne:", "II. Pyły:", "III. Czynniki chemiczne:",
                              "IV. Czynniki biologiczne:", "V. Inne czynniki, w tym niebezpieczne:"};

// In printing order within each group.
constexpr Czynnik kCzynniki[] = {
    {0, "LECF1", false, "Hałas"},
    {0, "LECF2", false, "Oświetlenie"},
    {0, "LECF3", false, "Wibracje"},
    {0, "LECF4", false, "Promieniowanie"},
    {0, "LECF5", false, "Monitor ekranowy"},
    {0, "LECF8", false, "Mikroklimat gorący"},
    {0, "LECF9", false, "Mikroklimat zimny"},
    {0, "LECF10", false, "Mikroklimat zmienny"},
    {1, "LECF6", false, "Pyły"},
    {2, "LECC2", false, "Rtęć, związki nieorganiczne"},
    {2, "LECC3", false, "Mieszaniny rozpuszczalników organicznych"},
    {2, "LECC4", false, "Alkohol propylowy"},
    {2, "LECC5", false, "Środki drażniące"},
    {3, "LECB2", false, "Krew, materiał zakaźny"},
    {3, "LECB3", false, "Grzyby i pleśnie"},
    {4, "LECI10", false, "Stanowisko decyzyjne i związane z odpowiedzialnością"},
    {4, "LECI11", false, "Prowadzenie pojazdu w ramach obowiązków służbowych"},
    {4, "LECI12", false, "Obsługa wózka widłowego"},
    {4, "LECI13", true, "Kierowca pojazdu kategorii: "},
    {4, "LECI20", true, "Prowadzenie pojazdu w ramach obowiązków służbowych kat.: "},
    {4, "LECI21", true, "Inne warunki uciążliwe lub szkodliwe: "},
    {4, "LECI14", false, "Praca na wysokości do 3 m."},
    {4, "LECI15", false, "Praca na wysokości > 3 m."},
    {4, "LECI5", false, "Praca zmianowa"},
    {4, "LECI6", false, "Praca fizyczna"},
    {4, "LECI7", false, "Praca w wymuszonej pozycji"},
    {4, "LECI8", false, "Praca wymagająca ruchów monotypowych kończyn"},
};

// The five groups, each with the line of its factors that apply; returns how many apply.
int DodajCzynniki(QTextDocument* d, const uslugi::MigawkaFormularza& m)
{
    // Runs over all groups, while the list of labels starts empty in each.
    int liczba = 0;
    for (int g = 0; g < int(std::size(kGrupy)); ++g) {
        // The heading is printed before anything is known about the group, so all five appear even
        // when nothing in them applies.
        TFormCreateWydruk::DodajTekst(d, QString::fromUtf8(kGrupy[g]), 0, 2);
        QStringList linia;
        // The whole table is scanned for each group, so entries need not be sorted by group; their
        // order within a group is the order in print.
        for (const Czynnik& c : kCzynniki) {
            if (c.grupa != g)
                continue;
            if (c.tekstowy) {
                // An empty edit means the hazard does not apply, so its label is not printed
                // without a value.
                const QString tekst = Tekst(m, c.kontrolka);
                if (!tekst.isEmpty())
                    linia << QString::fromUtf8(c.napis) + tekst;
            } else if (Zaznaczona(m, c.kontrolka)) {
                linia << QString::fromUtf8(c.napis);
            }
        }
        // A group without hazards gets no line under its heading. With LECF1 and LECF5 ticked, the
        // line reads "Hałas | Monitor ekranowy".
        if (!linia.isEmpty())
            TFormCreateWydruk::DodajTekst(d, linia.join(QStringLiteral(" | ")), 14, 2);
        // Counts entries, not what was typed in them: an edit naming three conditions adds 1. Two
        // ticks in group 0 and one filled edit in group 4 return 3.
        liczba += int(linia.size());
    }
    return liczba;
}

// The line consists of real full stops, so its printed length depends on the font of the style it
// is used with.
QString Kropki(int ile)
{
    return QString(ile, QLatin1Char('.'));
}

}  // namespace

void PrzygotujSkierowanieNaBadania(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane)
{
    const uslugi::MigawkaFormularza& m = dane.Migawka;
    QTextDocument* d = &forma.RichViewEdit1;
    // Read once because it appears twice, in the document's title and in brackets under the
    // heading.
    const QString rodzaj = Tekst(m, "AdvComboBoxSkierowanieTyp");
    ZacznijDokumentMedycynyPracy(forma, QStringLiteral("Skierowanie na badanie ") + rodzaj);

    // Each piece gives a text, its text style and its paragraph style. Both cells hold the same
    // sequence, a blank, dots and a caption, so the two dotted lines stand level.
    DodajTabeleDwuKomorek(d, {{QString(), 10, 1}, {Kropki(72), 10, 1}, {QStringLiteral("(oznaczenie pracodawcy)"), 3, 1}},
                          {{QString(), 10, 1}, {Kropki(72), 10, 1}, {QStringLiteral("(miejscowość, data)"), 3, 1}},
                          300);
    Wpisz(d, {{QString(), 12, 1},
              {QStringLiteral("SKIEROWANIE NA BADANIA LEKARSKIE"), 16, 1},
              {QString(), 0, 1},
              {QStringLiteral("(") + rodzaj + QStringLiteral(")"), 1, 1},
              {QString(), 12, 1}});
    TFormCreateWydruk::DodajLinie(d,
                                  QStringLiteral("Działając na podstawie art. 229 § 4a ustawy z dnia 26 czerwca 1974 r. "
                                                 "- Kodeks pracy (Dz. U. z 2016r. poz. 1666), kieruję na badania "
                                                 "lekarskie: "),
                                  0, 2, 2);
    // Labels with paragraph style 2 open a line, and the values after them use -1 to stay on it.
    Wpisz(d, {{QString(), 12, 1},
              {QStringLiteral("Pana/Panią*) "), 0, 2}, {dane.ImieNazwisko, 14, -1},
              {QStringLiteral("nr PESEL **) "), 0, 2}, {Tekst(m, "AdvEditPESEL"), 14, -1},
              {QStringLiteral("zamieszkałego/zamieszkałą*) "), 0, 2}, {dane.Adres, 14, -1},
              {QStringLiteral("zatrudnionego/zatrudnioną*) lub podejmującego/podejmującą*) pracę na stanowisku lub "
                              "stanowiskach pracy"),
               0, 2}});
    TFormCreateWydruk::DodajLinie(d, QStringLiteral("w "), 0, 2, 2);
    // The first line of the memo follows "w " in the same paragraph; any further lines become
    // paragraphs with style 2.
    TFormCreateWydruk::DodajLinie(d, Tekst(m, "MemoSKMP"), 14, -1, 2);
    // The inner call joins the first two texts and the outer one adds LEPO1, so the three are
    // printed in the order they are written here.
    const QString stanowisko = PolaczTeksty(PolaczTeksty(Tekst(m, "MemoSKDzial"), QStringLiteral(" | "), Tekst(m, "AdvEditSKStan")),
                                            QStringLiteral(" | "), Tekst(m, "LEPO1"));
    // Unlike the personal data above, the value has paragraph style 2 and so stands on a line
    // below its long label.
    Wpisz(d, {{QStringLiteral("określenie stanowiska/stanowisk*) pracy***) "), 0, 2}, {stanowisko, 14, 2},
              {QString(), 0, 1}});
    TFormCreateWydruk::DodajLinie(
        d,
        QStringLiteral("Opis warunków pracy uwzględniający informacje o występowaniu na stanowisku lub stanowiskach "
                       "pracy czynników niebezpiecznych, szkodliwych dla zdrowia lub czynników uciążliwych i innych "
                       "wynikających ze sposobu wykonywania pracy, z podaniem wielkości narażenia oraz aktualnych "
                       "wyników badań i pomiarów czynników szkodliwych dla zdrowia, wykonanych na tym "
                       "stanowisku/stanowiskach - należy wpisać nazwę czynnika/czynników i wielkość/wielkości "
                       "narażenia****)"),
        0, 2, 2);
    // Prints and counts in one call, so it has to stand where the hazards belong on the page and
    // before the box that shows the number.
    const int liczba = DodajCzynniki(d, m);
    TFormCreateWydruk::DodajTekst(d, QString(), 0, 1);

    // The count stands in a bordered box beside the sentence: the box is the cell's one paragraph, so the
    // border frames the number alone.
    QTextTable* t = TFormCreateWydruk::DodajTabele(d, 1, 2);
    // The sentence uses the cell's own first paragraph; the empty piece after it adds a blank one
    // below.
    Wpisz(Miejsce(t, 0, 0),
          {{QStringLiteral("Łączna liczba czynników niebezpiecznych, szkodliwych dla zdrowia lub czynników "
                           "uciążliwych i innych wynikających ze sposobu wykonywania pracy wskazanych w skierowaniu: "),
            27, -1},
           {QString(), 27, 2}});
    TFormCreateWydruk::UstawStylAkapitowKomorki(t, 0, 0, 2);
    // -1 matters here: a new paragraph would leave an empty one above the number, and the box
    // style set next would apply to that as well.
    Wpisz(Miejsce(t, 0, 1), {{QString::number(liczba), 16, -1}});
    TFormCreateWydruk::UstawStylAkapitowKomorki(t, 0, 1, 16);
    // The sentence gets most of the width; the box is confined to the narrow column of 60.
    TFormCreateWydruk::UstawSzerokoscKolumny(t, 0, 530);
    TFormCreateWydruk::UstawSzerokoscKolumny(t, 1, 60);

    TFormCreateWydruk::DodajTekst(d, QString(), 0, 1);
    // The left cell holds only blanks and keeps the signature on the right, where two empty
    // paragraphs leave room to sign above the dots.
    DodajTabeleDwuKomorek(d, {{QString(), 10, 1}, {QString(), 10, 1}, {QString(), 10, 1}, {QString(), 3, 1}},
                          {{QString(), 10, 1}, {QString(), 10, 1}, {Kropki(72), 10, 1},
                           {QStringLiteral("(podpis pracodawcy)"), 3, 1}},
                          300);
    // Has to be added while the document is still open, before the closing call.
    DodajStronePouczenia(forma, forma.MemoMedycynaPracySkierowanie, 0);
    ZakonczDokumentMedycynyPracy(forma);
}

}  // namespace mir::raporty
