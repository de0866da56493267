// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "reports/ZaswiadczenieSanitarne.h"

#include <QtGui/QTextTable>

namespace mir::raporty {

using mir::druk::Miejsce;

namespace {

/// The controls of one of the two tabs; the epidemiological tab's names carry "OL".
struct Kontrolki {
    // Its text is printed as a line of its own, directly before the workplace.
    const char* zatrudnienie;
    const char* praca;
    const char* stanowisko;
    // Read twice, for its caption, which becomes part of the printed sentence, and for its state,
    // which decides the result.
    const char* zdolny;
    // Only the caption is used; being unfit is derived from the fit button not being checked.
    const char* niezdolny;
    // Counts only when the fit button is not checked.
    const char* trwale;
    const char* data;
    const char* ponowne;
};

// The values follow the order of the fields. All are plain strings, so two swapped names would
// compile and print the wrong control.
constexpr Kontrolki kSanitarne{"AdvComboBoxZatr", "MemoPraca", "AdvEditNaStanowisku", "RadioButtonZd",
                               "RadioButtonNieZdl", "RadioButtonNeizdolnyTrwale", "AdvEditDataNastepnegoBadania",
                               "CheckBoxPonowneBadanie"};
constexpr Kontrolki kEpidemiologiczne{"AdvComboBoxOLCel", "MemoPracaOL", "AdvEditNaStanowiskuOL", "RadioButtonZdOL",
                                      "RadioButtonNieZdlOL", "RadioButtonNeizdolnyTrwaleOL",
                                      "AdvEditDataNastepnegoBadaniaOL", "CheckBoxPonowneBadanieOL"};

// The trailing space separates the label from the date or the dots that follow it.
const QString kDataNastepnego = QStringLiteral("Data następnego badania ");

QString Kropki(int ile)
{
    return QString(ile, QLatin1Char('.'));
}

// The two options, each in a 1 × 2 table of 250 and 350 px that draws no lines.
QTextTable* TabelaOpcji(TFormCreateWydruk& forma)
{
    // Both lists are empty, so the cells come without text and the caller fills them through
    // Miejsce(t, 0, 0) and Miejsce(t, 0, 1).
    return DodajTabeleDwuKomorek(&forma.RichViewEdit1, {}, {}, 250, 350);
}

// Option 1 (fit) and option 2 (unfit, permanently or for a period): the one chosen in bold, the other
// struck out, and the date of the next examination where it applies, a struck dotted placeholder elsewhere.
void DodajZdolnosc(TFormCreateWydruk& forma, const uslugi::MigawkaFormularza& m, const Kontrolki& k)
{
    QTextDocument* d = &forma.RichViewEdit1;
    // The ending is the radio button's own caption, so changing it in the dialog changes the
    // printed sentence.
    const QString f = QStringLiteral("1) wobec braku przeciwwskazań zdrowotnych - ") + Tekst(m, k.zdolny);
    const QString u = QStringLiteral("2) wobec przeciwwskazań zdrowotnych - ") + Tekst(m, k.niezdolny);
    const QString data = Tekst(m, k.data);
    // Two flags yield three outcomes: fit, permanently unfit, and, when neither holds, unfit for a
    // period. The last is therefore also what is printed when no button is checked.
    const bool zdolny = Zaznaczona(m, k.zdolny);
    // The first condition keeps a leftover tick on "permanently" from having an effect once the
    // person is fit.
    const bool trwale = !zdolny && Zaznaczona(m, k.trwale);

    TFormCreateWydruk::DodajTekst(d, f, StylAlternatywy(zdolny, 14), 2);
    QTextTable* t = TabelaOpcji(forma);
    // The date is printed at most once: here when fit, under option 2 when unfit for a period. For
    // permanent unfitness both places get the struck placeholder.
    if (zdolny)
        Wpisz(Miejsce(t, 0, 1), {{kDataNastepnego, 0, 2}, {data, 14, -1}});
    else
        Wpisz(Miejsce(t, 0, 1), {{kDataNastepnego + Kropki(30), 26, 2}});
    TFormCreateWydruk::DodajTekst(d, QString(), 0, 1);

    TFormCreateWydruk::DodajTekst(d, u, StylAlternatywy(!zdolny, 14), 2);
    t = TabelaOpcji(forma);
    // At most one of the two conditions holds. When the person is fit neither does, so both
    // sub-items are struck along with option 2.
    Wpisz(Miejsce(t, 0, 0), {{QStringLiteral("  a) trwale"), StylAlternatywy(trwale, 14), 2},
                             {QStringLiteral("  b) czasowo na okres"), StylAlternatywy(!zdolny && !trwale, 14), 2}});
    // Takes up the line beside "a) trwale", so that the date added next stands level with "b)
    // czasowo na okres", to which it belongs.
    Wpisz(Miejsce(t, 0, 1), {{QString(), 26, 2}});
    if (!zdolny && !trwale)
        Wpisz(Miejsce(t, 0, 1), {{kDataNastepnego, 0, 2}, {data, 14, -1}});
    else
        Wpisz(Miejsce(t, 0, 1), {{kDataNastepnego + Kropki(23), 26, 2}});
}

// The flag selects the fixed wording and the controls select the fields to read, so both must
// describe the same variant.
struct Odmiana {
    bool epidemiologiczne;
    // A reference, so the object must outlive the call; the two constants above do.
    const Kontrolki& kontrolki;
};

// Shared by both certificates. Name, address and PESEL come from the same source in each; the
// remaining fields are read through k.
void Przygotuj(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane, const Odmiana& o)
{
    const uslugi::MigawkaFormularza& m = dane.Migawka;
    const Kontrolki& k = o.kontrolki;
    QTextDocument* d = &forma.RichViewEdit1;
    ZacznijDokumentMedycynyPracy(forma, QStringLiteral("Zaświadczenie lekarskie"));

    // The variants differ in the stamp's captions and size, and the epidemiological one starts two
    // blank paragraphs lower.
    if (o.epidemiologiczne) {
        Wpisz(d, {{QString(), 12, 1}, {QString(), 12, 1}});
        DodajPieczec(forma, 0, 88,
                     {QStringLiteral("pieczęć zakładu opieki zdrowotnej lub lekarza prywatnie praktykującego"),
                      QStringLiteral("prowadzącego badanie profilaktyczne i numer identyfikacyjny REGON")},
                     300);
    } else {
        DodajPieczec(forma, 0, 66,
                     {QStringLiteral("Pieczęć jednostki organizacyjnej"), QStringLiteral("służby medycyny pracy"),
                      QStringLiteral("(statystyczny numer identyfikacyjny REGON)")},
                     250);
    }
    TFormCreateWydruk::DodajTekst(d, QString(), 12, 1);
    if (o.epidemiologiczne)
        Wpisz(d, {{QStringLiteral("Orzeczenie lekarskie"), 16, 1}, {QStringLiteral("do celów epidemiologicznych"), 16, 1}});
    else
        Wpisz(d, {{QStringLiteral("Zaświadczenie lekarskie"), 16, 1},
                  {QStringLiteral("z badania przeprowadzonego do celów sanitarno-epidemiologicznych"), 16, 1}});
    TFormCreateWydruk::DodajTekst(d, QString(), 12, 1);
    // The legal basis belongs to the sanitary certificate alone; the other goes straight from its
    // heading to the personal data.
    if (!o.epidemiologiczne) {
        TFormCreateWydruk::DodajLinie(
            d,
            QStringLiteral("W wyniku przeprowadzonego badania lekarskiego, stosownie do "
                           "rozporządzenia Ministra Zdrowia z dnia 18 grudnia 2002 r. w "
                           "sprawie badań lekarskich do celów sanitarno-epidemiologicznych "
                           "(Dz. U. Nr 234, poz. 1975), stwierdzono, że:"),
            0, 2, 2);
        TFormCreateWydruk::DodajTekst(d, QString(), 12, 1);
    }

    // Labels open a paragraph and values continue it through -1. The last piece stands alone, and
    // the workplace follows it on a line starting with "w ".
    Wpisz(d, {{QStringLiteral("Pan(i)  "), 0, 2}, {dane.ImieNazwisko, 14, -1},
              {QStringLiteral("Nr PESEL  "), 0, 2}, {Tekst(m, "AdvEditPESEL"), 14, -1},
              {QStringLiteral("zamieszkały(a) w "), 0, 2}, {dane.Adres, 14, -1},
              {Tekst(m, k.zatrudnienie), 0, 2}});
    TFormCreateWydruk::DodajLinie(d, QStringLiteral("w "), 0, 2, 2);
    // A workplace of several lines starts beside "w " and goes on in paragraphs with style 2.
    TFormCreateWydruk::DodajLinie(d, Tekst(m, k.praca), 14, -1, 2);
    Wpisz(d, {{QStringLiteral("na stanowisku "), 0, 2}, {Tekst(m, k.stanowisko), 14, -1}, {QString(), 0, 1}});

    DodajZdolnosc(forma, m, k);

    TFormCreateWydruk::DodajTekst(d, QString(), 0, 1);
    // The left cell holds only blank text and keeps the signature on the right, where 48 blanks in
    // the fill-in style form its line.
    DodajTabeleDwuKomorek(d, {{QString(), 15, 2}, {QString(), 3, 1}},
                          {{QString(48, QLatin1Char(' ')), 15, 1},
                           {QStringLiteral("(podpis i pieczęć lekarza"), 3, 1},
                           {QStringLiteral("przeprowadzającego badanie)"), 3, 1}});
    // Four blank paragraphs set the instruction apart from the signature.
    for (int i = 0; i < 4; ++i)
        TFormCreateWydruk::DodajTekst(d, QString(), 12, 1);
    TFormCreateWydruk::DodajTekst(d, QStringLiteral("POUCZENIE:"), 20, 2);
    TFormCreateWydruk::DodajLinie(
        d,
        QStringLiteral("Osoba zainteresowana/przedsiębiorca otrzymujący zaświadczenie "
                       "lekarskie - w przypadku zastrzeżeń co do treści tego "
                       "zaświadczenia - może wystąpić z wnioskiem o ponowne badanie "
                       "lekarskie i wydanie zaświadczenia do wojewódzkiego ośrodka "
                       "medycyny pracy, a w przypadku gdy zaświadczenie zostało wydane "
                       "po raz pierwszy w tym ośrodku - do jednostki badawczo-"
                       "rozwojowej w dziedzinie medycyny pracy. Wniosek składa się za "
                       "pośrednictwem lekarza, który wydał zaświadczenie."),
        0, 7, 7);
    // The leading line break yields an empty line above the sentence. The sentence is printed in
    // either case, plain when the box is ticked and struck out when not.
    TFormCreateWydruk::DodajLinie(d, QStringLiteral("\nZaświadczenie zostało wydane w wyniku ponownego badania."),
                                  WybierzStyl(Zaznaczona(m, k.ponowne), 0, 26), 7, 7);
    ZakonczDokumentMedycynyPracy(forma);
}

}  // namespace

// Reads the controls without "OL" in their names and includes the legal basis.
void PrzygotujZaswiadczenieSanitarne(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane)
{
    Przygotuj(forma, dane, {false, kSanitarne});
}

// Pairs the true flag with the "OL" controls; mixing the pairs would print one tab's data under
// the other's heading.
void PrzygotujOrzeczenieEpidemiologiczne(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane)
{
    Przygotuj(forma, dane, {true, kEpidemiologiczne});
}

}  // namespace mir::raporty
