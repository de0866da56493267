// The printouts of the subjective and the physical examination: numbered lists in which only what was
// filled in appears, numbered without gaps.
#include "reports/RaportyBadan.h"

#include "data/raport/RaportForm.h"
#include "data/util/Teksty.h"
#include "reports/SchematRaportu.h"

#include <vector>

namespace mir::raporty {

namespace {

// One printed label and the key of the value behind it. Labels hold Polish letters and are read as
// UTF-8; the keys are plain ASCII, for which Latin-1 is enough.
struct Pozycja {
    const char* etykieta;
    const char* klucz;
};

// A label in bold with the text continuing its line; further lines of the text are paragraphs of their own.
void EtykietaZTekstem(TFormCreateWydruk& forma, const QString& etykieta, const QString& tekst)
{
    const mir::druk::Miejsce cialo = Cialo(forma);
    // Style 11 in a new paragraph of style 2. The text below passes -1 for its first line, which
    // keeps it in this paragraph, and 2 for the lines after it.
    TFormCreateWydruk::DodajTekst(cialo, etykieta, 11, 2);
    TFormCreateWydruk::DodajLinie(cialo, tekst, 10, -1, 2);
}

// The note under a finding: its trimmed text, every line a paragraph.
void Notatka(TFormCreateWydruk& forma, const mir::RaportForm& r, const char* klucz)
{
    DodajNotatke(forma, mir::PrzytnijOdstepy(WartoscZJednostka(r, QString(), QString::fromLatin1(klucz), QString())));
}

}  // namespace

// Appends to the body of the form in table order, between OtworzRaport and ZakonczRaport; whatever
// belongs to the printout has to be written between these two calls.
void PrzygotujBadaniePodmiotowe(TFormCreateWydruk& forma, const mir::RaportForm& r, const QString& pacjent,
                                const QString& dataUrodzenia, const QString& dataBadania)
{
    OtworzRaport(forma, r, QStringLiteral("Badanie podmiotowe"), pacjent, dataUrodzenia, dataBadania, false);
    const mir::druk::Miejsce cialo = Cialo(forma);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);

    // An empty description drops its label together with the blank paragraph after it, so the list
    // then starts directly under the opening blank.
    const QString opis = Fraza(r, QStringLiteral("BPOD_OC"));
    if (!opis.isEmpty()) {
        EtykietaZTekstem(forma, QStringLiteral("Opis choroby: "), opis);
        TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);
    }

    // Each label begins with ". " because the running number is put in front of it at print time.
    // The order here is the printed order.
    static const Pozycja kPozycje[] = {
        {". Bóle w klatce piersiowej: ", "BPOD_KL"},
        {". Nadciśnienie tętnicze: ", "BPOD_CT"},
        {". Zaburzenia rytmu serca: ", "BPOD_ZR"},
        {". Utraty przytomności: ", "BPOD_UP"},
        {". Cukrzyca: ", "BPOD_CU"},
        {". Zaburzenia lipidowe: ", "BPOD_ZL"},
        {". Wywiad rodzinny: ", "BPOD_WR"},
        {". Inne objawy: ", "BPOD_IO"},
        {". Leczenie stosowane wcześniej: ", "BPOD_LS"},
    };
    int numer = 1;
    for (const Pozycja& p : kPozycje) {
        const QString tekst = Fraza(r, QString::fromLatin1(p.klucz));
        // Leaving before the number is used is what keeps the list without gaps.
        if (tekst.isEmpty())
            continue;
        // With only BPOD_CT and BPOD_CU filled in, the printout has "1. Nadciśnienie tętnicze: "
        // and "2. Cukrzyca: ", though they stand second and fifth in the table.
        EtykietaZTekstem(forma, QString::number(numer++) + QString::fromUtf8(p.etykieta), tekst);
    }
    ZakonczRaport(forma);
}

// Three parts in a fixed order: two findings with their numbers written into the labels, the
// entries numbered at run time, and the two closing answers without a number.
void PrzygotujBadaniePrzedmiotowe(TFormCreateWydruk& forma, const mir::RaportForm& r, const QString& pacjent,
                                  const QString& dataUrodzenia, const QString& dataBadania)
{
    OtworzRaport(forma, r, QStringLiteral("Badanie przedmiotowe"), pacjent, dataUrodzenia, dataBadania, false);
    const mir::druk::Miejsce cialo = Cialo(forma);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);
    const auto fraza = [&](const char* klucz) { return Fraza(r, QString::fromLatin1(klucz)); };

    // The two findings every printout carries under their fixed numbers.
    EtykietaZTekstem(forma, QStringLiteral("1. Objawy centralnego porażenia nerwu twarzowego: "), fraza("BPRZ_OC"));
    Notatka(forma, r, "BPRZ_OCT");
    EtykietaZTekstem(forma, QStringLiteral("2. Szmer nad tętnicą szyjną: "), fraza("BPRZ_SN"));
    Notatka(forma, r, "BPRZ_SNT");

    // Numbered entries from 3: a single finding, or a group with its own item and indented sub-rows.
    struct Wpis {
        // Follows the number directly, hence the leading ". "; the sub-rows' labels start with two
        // blanks as their indent.
        const char* etykieta;
        const char* wlasny;  // the group's own item or the single finding; null: a group without one
        std::vector<Pozycja> podwiersze;
    };
    static const Wpis kWpisy[] = {
        {". Granice serca: ", nullptr,
         {{"  prawa - ", "BPRZ_GSP"}, {"  lewa - ", "BPRZ_GSL"}, {"  górna - ", "BPRZ_GSG"}}},
        {". Osłuchiwanie serca: ", "BPRZ_OS",
         {{"  zastawka mitralna - ", "BPRZ_OSZM"},
          {"  zastawka aortalna - ", "BPRZ_OSZA"},
          {"  zastawka płucna - ", "BPRZ_OSZP"},
          {"  zastawka trójdzielna - ", "BPRZ_OSZT"}}},
        {". Rytm serca: ", "BPRZ_RS", {}},
        {". Ciśnienie tętnicze: ", "BPRZ_CT", {}},
        {". Opukiwanie klatki piersiowej: ", "BPRZ_OK",
         {{"  granice płuc - ", "BPRZ_OKGP"}, {"  osłuchiwanie - ", "BPRZ_OKO"}}},
        {". Brzuch: ", "BPRZ_B", {}},
        {". Tętno: ", "BPRZ_T",
         {{"  tętnice udowe - ", "BPRZ_TU"},
          {"  tętnice podkolanowe - ", "BPRZ_TP"},
          {"  tętnice piszczelowe tylne - ", "BPRZ_TPT"}}},
        {". Obrzęki: ", "BPRZ_O", {}},
        {". Żylaki  kończyn dolnych: ", "BPRZ_ZKD", {}},
        {". Inne: ", "BPRZ_I", {}},
    };
    // Starts at 3 since 1 and 2 are part of the fixed labels above; another fixed finding there
    // would have to move this start too.
    int numer = 3;
    for (const Wpis& w : kWpisy) {
        // A null key must not reach fraza; the empty text in its place leaves the decision about
        // the group to its sub-rows alone, as with "Granice serca".
        const QString wlasny = w.wlasny ? fraza(w.wlasny) : QString();
        std::vector<QString> podwiersze;
        // True as soon as the entry's own text or one of its sub-rows has something to print.
        bool cos = !wlasny.isEmpty();
        for (const Pozycja& p : w.podwiersze) {
            // Empty texts are stored too, so that index i means the same sub-row here and in
            // w.podwiersze when both are read below.
            podwiersze.push_back(fraza(p.klucz));
            cos = cos || !podwiersze.back().isEmpty();
        }
        if (!cos)
            continue;
        // With the heart's borders empty, only BPRZ_OSZA filled in under auscultation and BPRZ_RS
        // filled in, this gives "3. Osłuchiwanie serca: " with the one sub-row for the aortic
        // valve, then "4. Rytm serca: ".
        const QString etykieta = QString::number(numer++) + QString::fromUtf8(w.etykieta);
        TFormCreateWydruk::DodajTekst(cialo, etykieta, 11, 2);
        // Without a text of its own the group's label stands alone on its line as a heading for
        // the sub-rows.
        if (!wlasny.isEmpty())
            TFormCreateWydruk::DodajLinie(cialo, wlasny, 10, -1, 2);
        for (std::size_t i = 0; i < podwiersze.size(); ++i) {
            if (podwiersze[i].isEmpty())
                continue;
            // Each filled sub-row opens a paragraph of its own, and its text continues that line.
            TFormCreateWydruk::DodajTekst(cialo, QString::fromUtf8(w.podwiersze[i].etykieta), 10, 2);
            TFormCreateWydruk::DodajLinie(cialo, podwiersze[i], 10, -1, 2);
        }
    }

    // Allergies and smoking close the printout, unnumbered and always printed.
    for (const auto& [etykieta, klucz, notatka] :
         {std::tuple{"Uczulenie na leki: ", "BPRZ_L", "BPRZ_LT"}, std::tuple{"Palenie tytoniu: ", "BPRZ_P", "BPRZ_PT"}}) {
        // A blank paragraph sets each of the two answers apart from what stands above it.
        TFormCreateWydruk::DodajTekst(cialo, QString(), 10, 1);
        EtykietaZTekstem(forma, QString::fromUtf8(etykieta), fraza(klucz));
        Notatka(forma, r, notatka);
    }
    ZakonczRaport(forma);
}

}  // namespace mir::raporty
