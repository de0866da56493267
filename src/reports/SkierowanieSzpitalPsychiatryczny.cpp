// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "reports/OrzeczeniaMedycynyPracy.h"

#include <QtGui/QTextTable>

namespace mir::raporty {

using mir::druk::Miejsce;

namespace {

// This form marks the chosen alternative by underlining it ("Odpowiednie zakreślić").
int U(bool wybrana)
{
    // 18 is the style of the chosen alternative; StylAlternatywy supplies the one for an
    // alternative not chosen.
    return StylAlternatywy(wybrana, 18);
}

// A value above a dotted fill-in line with its small caption beneath, centred across the page. The value's
// line breaks stay line breaks within the field.
void DodajPolePodpisane(QTextDocument* d, const QString& wartosc, const QString& podpis)
{
    // The dotted line is the top border of the caption's row, so it stays below the value however
    // many lines that takes, and is drawn for an empty value too.
    QTextTable* t = TFormCreateWydruk::DodajTabele(d, 2, 1);
    // Clearing comes first; done after the dotted border was set, it would remove that as well.
    BezKrawedzi(t);
    KropkowanaGora(t, 1, 0);
    TFormCreateWydruk::UstawSzerokoscKolumny(t, 0, -100);
    // The first line fills the cell's existing paragraph, and each further line gets a centred one
    // of its own.
    TFormCreateWydruk::DodajLinie(Miejsce(t, 0, 0), wartosc, 14, -1, 1);
    TFormCreateWydruk::DodajTekst(Miejsce(t, 1, 0), podpis, 3, -1);
    // Centres the first line as well, which was added through -1 without a paragraph style.
    TFormCreateWydruk::UstawStylAkapitowKomorki(t, 0, 0, 1);
    TFormCreateWydruk::UstawStylAkapitowKomorki(t, 1, 0, 1);
}

// A label, then the typed value with its caption under a dotted line in the right column.
void DodajWierszPodpisany(QTextDocument* d, double szerokoscEtykiety, std::initializer_list<Kawalek> etykieta,
                          const QString& wartosc, const QString& podpis)
{
    // The label is at (0, 0), the value at (0, 1) and the caption at (1, 1); the cell under the
    // label stays empty.
    QTextTable* t = TFormCreateWydruk::DodajTabele(d, 2, 2);
    BezKrawedzi(t);
    // Set on one cell only, so the line runs under the value and not under the label.
    KropkowanaGora(t, 1, 1);
    // Each caller picks the width to suit its label: 300 for the long wording before the name, 150
    // for the short one before the address.
    TFormCreateWydruk::UstawSzerokoscKolumny(t, 0, szerokoscEtykiety);
    // The callers give all label pieces -1, so differently styled words stay together in one
    // paragraph.
    Wpisz(Miejsce(t, 0, 0), etykieta);
    TFormCreateWydruk::UstawStylAkapitowKomorki(t, 0, 0, 2);
    Wpisz(Miejsce(t, 0, 1), {{wartosc, 14, -1}});
    TFormCreateWydruk::UstawStylAkapitowKomorki(t, 0, 1, 2);
    Wpisz(Miejsce(t, 1, 1), {{podpis, 3, -1}});
    TFormCreateWydruk::UstawStylAkapitowKomorki(t, 1, 1, 1);
}

// Identity: the PESEL, or without one the document and the date of birth.
QString Tozsamosc(const uslugi::MigawkaFormularza& m)
{
    // A filled PESEL settles the matter, and the document fields are then not read at all.
    const QString pesel = Tekst(m, "AdvEditPESEL");
    if (!pesel.isEmpty())
        return QStringLiteral("PESEL: ") + pesel;
    QString dokument;
    // Any index other than 0 or 1, such as that of an empty selection, prints the number without
    // the name of a document.
    switch (Indeks(m, "AdvComboBoxNazwaDokumentu")) {
    case 0: dokument = QStringLiteral("Dowód osobisty: "); break;
    case 1: dokument = QStringLiteral("Paszport: "); break;
    default: break;
    }
    // With index 1 and the number AB1 the text starts "  Paszport: AB1, data urodzenia: ",
    // followed by the date of birth as typed.
    return QStringLiteral("  ") + dokument + Tekst(m, "AdvEditNazwaDokumentuNumer") + QStringLiteral(", data urodzenia: ")
           + Tekst(m, "AdvEditPacjentPacjentDataUr");
}

}  // namespace

// Everything between the opening and the closing call is appended to the same document, so moving
// a call moves its block on the page.
void PrzygotujSkierowanieSzpitalPsychiatryczny(TFormCreateWydruk& forma, const DaneMedycynyPracy& dane)
{
    const uslugi::MigawkaFormularza& m = dane.Migawka;
    QTextDocument* d = &forma.RichViewEdit1;
    ZacznijDokumentMedycynyPracy(forma, QStringLiteral("Skierowanie do szpitala psychiatrycznego"));

    // Row 0 is for the values and row 1 for their captions. Cell (0, 0) stays empty, leaving space
    // above the caption for the institution's details.
    QTextTable* glowa = TFormCreateWydruk::DodajTabele(d, 2, 3);
    BezKrawedzi(glowa);
    // Only the two outer captions get a dotted top; the middle column, 50 wide, has none and keeps
    // the two lines apart.
    KropkowanaGora(glowa, 1, 0);
    KropkowanaGora(glowa, 1, 2);
    TFormCreateWydruk::UstawSzerokoscKolumny(glowa, 1, 50);
    TFormCreateWydruk::UstawSzerokoscKolumny(glowa, 2, 200);
    Wpisz(Miejsce(glowa, 0, 2), {{MiejsceIDataDnia(forma), 0, -1}});
    TFormCreateWydruk::UstawStylAkapitowKomorki(glowa, 0, 2, 3);
    Wpisz(Miejsce(glowa, 1, 0), {{QStringLiteral("(oznaczenie podmiotu wykonującego działalność leczniczą)"), 3, -1}});
    TFormCreateWydruk::UstawStylAkapitowKomorki(glowa, 1, 0, 1);
    Wpisz(Miejsce(glowa, 1, 2), {{QStringLiteral("(miejscowość, data)"), 3, -1}});
    TFormCreateWydruk::UstawStylAkapitowKomorki(glowa, 1, 2, 1);

    Wpisz(d, {{QString(), 12, 1}, {QString(), 0, 1}, {QString(), 0, 1}, {QString(), 0, 1},
              {QStringLiteral("SKIEROWANIE DO SZPITALA PSYCHIATRYCZNEGO"), 16, 1}, {QString(), 12, 1}});
    DodajPolePodpisane(d, Tekst(m, "MemoNazwaSzpital"), QStringLiteral("(nazwa i adres podmiotu leczniczego)"));

    // Index 0 means with consent and 1 without. Any other index marks neither, which leaves the
    // choice to be made by hand.
    const int zgodaBadanej = Indeks(m, "AdvComboBoxZgodaBadanej");
    const int zgodaPrzedstawiciela = Indeks(m, "AdvComboBoxZgodaPrzedstawiciel");
    // The two consents are independent. Paragraph style 2 starts each row, and -1 keeps its
    // alternatives, slashes and asterisk on it.
    Wpisz(d, {{QStringLiteral("Po osobistym zbadaniu:"), 0, 2},
              {QStringLiteral("   -  "), 0, 2}, {QStringLiteral("za zgodą"), U(zgodaBadanej == 0), -1},
              {QStringLiteral("/"), 0, -1}, {QStringLiteral("bez zgody"), U(zgodaBadanej == 1), -1},
              {QStringLiteral("*"), 0, -1},
              {QStringLiteral("   -  "), 0, 2}, {QStringLiteral("za zgodą"), U(zgodaPrzedstawiciela == 0), -1},
              {QStringLiteral("/"), 0, -1}, {QStringLiteral("bez zgody"), U(zgodaPrzedstawiciela == 1), -1},
              {QStringLiteral("*"), 0, -1}, {QStringLiteral(" przedstawiciela ustawowego,"), 0, -1}});

    // Index 0 marks "Panią" and 1 marks "Pana"; with any other index neither word is marked.
    const int plec = Indeks(m, "AdvComboBoxPlec");
    DodajWierszPodpisany(d, 300,
                         {{QStringLiteral("kieruję do szpitala psychiatrycznego "), 0, -1},
                          {QStringLiteral("Panią"), U(plec == 0), -1}, {QStringLiteral("/"), 0, -1},
                          {QStringLiteral("Pana"), U(plec == 1), -1}, {QStringLiteral("*"), 0, -1}},
                         dane.ImieNazwisko, QStringLiteral("(imię i nazwisko)"));
    DodajWierszPodpisany(d, 150, {{QStringLiteral("zamieszkałą(-ego) w:"), 0, -1}}, dane.Adres,
                         QStringLiteral("(adres zamieszkania)"));

    Wpisz(d, {{QString(), 0, 1},
              {QStringLiteral("1. Numer PESEL, w przypadku osoby, której nie nadano numeru PESEL - nazwa i numer "
                              "dokumentu stwierdzającego tożsamość oraz data urodzenia"),
               0, 2}});
    // The empty caption still leaves the dotted line under the value, since that line is a border
    // of the caption's cell.
    DodajPolePodpisane(d, Tozsamosc(m), QString());

    // One index encodes two choices: 0 and 1 are "nie jest", 2 and 3 are "jest"; even ones mean
    // "częściowo", odd ones "całkowicie", and 4 is "brak danych". Index 2 therefore marks "jest"
    // and "częściowo". The list's order in the dialog must not change without these conditions.
    const int u = Indeks(m, "AdvComboBoxUbezwasnowolniona");
    Wpisz(d, {{QStringLiteral("2. Osoba badana "), 0, 2},
              {QStringLiteral("jest"), U(u == 2 || u == 3), -1}, {QStringLiteral("/"), 0, -1},
              {QStringLiteral("nie jest"), U(u == 0 || u == 1), -1},
              {QStringLiteral(" ubezwłasnowolniona "), 0, -1},
              {QStringLiteral("częściowo"), U(u == 0 || u == 2), -1}, {QStringLiteral("/"), 0, -1},
              {QStringLiteral("całkowicie"), U(u == 1 || u == 3), -1}, {QStringLiteral("/"), 0, -1},
              {QStringLiteral("brak danych"), U(u == 4), -1}, {QStringLiteral("*"), 0, -1},
              {QString(), 0, 1},
              {QStringLiteral("3. Osoba sprawująca opiekę faktyczną, jeżeli dotyczy: "), 0, 2}});
    // With no carer entered, the field is still printed as an empty line with its caption.
    DodajPolePodpisane(d, Tekst(m, "AdvEditOpiekun"), QStringLiteral("(imię i nazwisko, adres)"));
    Wpisz(d, {{QString(), 0, 1}, {QStringLiteral("4. Przedstawiciel ustawowy, jeżeli dotyczy: "), 0, 2}});
    DodajPolePodpisane(d, Tekst(m, "AdvEditPrzedstawiciel"), QStringLiteral("(imię i nazwisko, adres)"));

    // A short text runs on into a dotted line, so that the rest can be written in by hand.
    TFormCreateWydruk::DodajTekst(d, QStringLiteral("5. Rozpoznanie: "), 0, 2);
    // Padding to 150 means that a text of 40 characters is followed by 110 blanks, which the style
    // shows as dots. Paragraph style 7 starts the text below its label, not beside it.
    TFormCreateWydruk::DodajLinie(d, TFormCreateWydruk::DopelnijSpacjami(Tekst(m, "MemoRozpoznanieWstepne"), 150), 30, 7, 7);
    Wpisz(d, {{QString(), 0, 1},
              {QStringLiteral("6. Inne informacje uzasadniające potrzebę przyjęcia do szpitala psychiatrycznego, w "
                              "tym dotyczące dotychczas stosowanego leczenia, jeżeli dotyczy: "),
               0, 2}});
    // Padded in the same way, so an empty memo still gives a full dotted stretch to write on.
    TFormCreateWydruk::DodajLinie(d, TFormCreateWydruk::DopelnijSpacjami(Tekst(m, "MemoInformacjeUzasadniajace"), 150), 30,
                                  7, 7);

    // The left cell is empty and 50 wide, so the signature block takes the rest; its line is made
    // of 119 blanks in the fill-in style.
    DodajTabeleDwuKomorek(d, {},
                          {{QString(119, QLatin1Char(' ')), 15, 1},
                           {QStringLiteral("(imię i nazwisko, specjalizacja, nr prawa wykonywania zawodu oraz podpis "
                                           "lekarza)"),
                            3, 1}},
                          50);
    // Explains the asterisks placed after the alternatives above.
    Wpisz(d, {{QString(), 0, 1}, {QStringLiteral("*) Odpowiednie zakreślić"), 3, 2}});
    ZakonczDokumentMedycynyPracy(forma);
}

}  // namespace mir::raporty
