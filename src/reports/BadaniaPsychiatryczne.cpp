/*
 * Turns the snapshot of a filled-in interview into a printed report and, in the same pass, into a
 * list of result lines for the caller. Three tables describe the first psychiatric visit, the
 * follow-up visit and the psychological visit as trees of blocks. Przygotuj clears the form,
 * writes the patient's data and lets a Pisarz walk the chosen table, which takes one branch of
 * each condition and repeats a grid's blocks for its filled rows. Block order is print order, and
 * a result line is produced only when the walk reaches its block. The tables hold no answers, so
 * they are built once and reused.
 */
#include "reports/BadaniaPsychiatryczne.h"

#include "print/TFormCreateWydruk.h"

#include <QtGui/QTextCursor>

#include <vector>

namespace mir::raporty {

using mir::druk::Miejsce;

// Words the answers of TakNieZnak blocks only; the answers under the headings come from the
// builders Tak() and Nie(), so a change of wording has to be made in both places.
QString TakNie(bool zaznaczona)
{
    return zaznaczona ? QStringLiteral("Tak") : QStringLiteral("Nie");
}

namespace {

// Each report is a table of sections, each section a row of blocks as the wizard's answers print; the
// conditional blocks hold the blocks they lead to. A block reads a control of the snapshot or, inside the
// rows of a grid, a cell of the current row.
enum class Rodzaj {
    Naglowek,           // fixed text, bold, new paragraph 2
    Znak,               // "Tak", "Nie" or "Sporadycznie" as a paragraph of its own
    Etykieta,           // fixed text, new paragraph of style `akapit`
    Wartosc,            // the value on the label's line, one piece
    WartoscLinie,       // first line on the label's line, the further ones paragraphs of style `akapit`
    BlokTekstu,         // every line a paragraph of style 10
    TakNieZnak,         // "Tak"/"Nie" of a box, bold, on the label's line
    WartoscPogrubiona,  // the value in bold on the label's line
    BlokPogrubiony,     // the value in bold as one paragraph of style 10
    PierwszaKolumna,    // three blanks and the row's first cell as a paragraph of style `akapit`
    // Goes to the result list alone and puts nothing on the page, so it may stand between a label
    // and its value without parting them.
    Wynik,              // a result line: fixed beginning, the value (when any) and a fixed end
    GdyZaznaczona,      // `tak` when the box or radio button is ticked, else `nie`
    GdyTekst,           // `tak` when the trimmed value is not empty, else `nie`
    Wiersze,            // `tak` for every grid row from 1 on whose first cell is not empty
};

// One node of a report's tree. Which fields count depends on rodzaj; the builders below fill in
// those their kind needs and leave the rest at the defaults.
struct Blok {
    Rodzaj rodzaj = Rodzaj::Naglowek;
    QString tekst;
    // Name of the control, or of the grid for Wiersze. Only the pointer is kept, so it has to be a
    // string literal or something else that outlives the static tables.
    const char* kontrolka = nullptr;
    // From 0 up, the value is the cell of this column in the current grid row and kontrolka is not
    // looked at; -1 reads the control.
    int kolumna = -1;
    // Read for Znak and Etykieta only; for the other printed kinds Pisarz sets the text style
    // itself.
    int styl = 0;
    // Paragraph style for Znak, Etykieta, WartoscLinie and PierwszaKolumna; the other kinds have
    // theirs fixed in Pisarz.
    int akapit = 10;
    QString koniec;
    // Children held by value, so a table owns its whole tree. Wiersze keeps the blocks of a row in
    // tak and has no use for nie.
    std::vector<Blok> tak, nie;
};
using Bloki = std::vector<Blok>;

// For the printed texts, which contain Polish letters; control names are ASCII and are read as
// Latin-1 when they are looked up.
QString U(const char* tekst)
{
    return QString::fromUtf8(tekst);
}

// Sets the plain fields for all the builders below; koniec and the child lists are added
// afterwards by the builders that have them.
Blok Zrob(Rodzaj rodzaj, const QString& tekst = {}, const char* kontrolka = nullptr, int kolumna = -1,
          int styl = 0, int akapit = 10)
{
    Blok b;
    b.rodzaj = rodzaj;
    b.tekst = tekst;
    b.kontrolka = kontrolka;
    b.kolumna = kolumna;
    b.styl = styl;
    b.akapit = akapit;
    return b;
}

Blok Naglowek(const char* t) { return Zrob(Rodzaj::Naglowek, U(t)); }
// A positive answer is in the bold style 14, while Nie() below uses the plain style 0, so the Tak
// answers stand out on the page.
Blok Tak() { return Zrob(Rodzaj::Znak, QStringLiteral("Tak"), nullptr, -1, 14, 10); }
Blok Nie() { return Zrob(Rodzaj::Znak, QStringLiteral("Nie"), nullptr, -1, 0, 10); }
Blok Sporadycznie() { return Zrob(Rodzaj::Znak, QStringLiteral("Sporadycznie"), nullptr, -1, 14, 10); }
/// "Tak" where a heading's answer is not indented.
Blok TakBezWciecia() { return Zrob(Rodzaj::Znak, QStringLiteral("Tak"), nullptr, -1, 14, 2); }
Blok Etykieta(const char* t, int p = 10) { return Zrob(Rodzaj::Etykieta, U(t), nullptr, -1, 0, p); }
Blok Wartosc(const char* k) { return Zrob(Rodzaj::Wartosc, {}, k); }
// Here p is the paragraph style of the second and further lines; the first one joins the label
// before it.
Blok Linie(const char* k, int p = 10) { return Zrob(Rodzaj::WartoscLinie, {}, k, -1, 0, p); }
// Has a value only inside the blocks of Wiersze, where a current row exists; elsewhere it reads as
// empty.
Blok LinieKomorki(int kolumna, int p) { return Zrob(Rodzaj::WartoscLinie, {}, nullptr, kolumna, 0, p); }
Blok BlokTekstu(const char* k) { return Zrob(Rodzaj::BlokTekstu, {}, k); }
Blok TakNieZnak(const char* k) { return Zrob(Rodzaj::TakNieZnak, {}, k); }
Blok Pogrubiona(const char* k) { return Zrob(Rodzaj::WartoscPogrubiona, {}, k); }
Blok BlokPogrubiony(const char* k) { return Zrob(Rodzaj::BlokPogrubiony, {}, k); }
Blok PierwszaKolumna(int p) { return Zrob(Rodzaj::PierwszaKolumna, {}, nullptr, 0, 0, p); }
// Without a control the line is the fixed text alone. With both ends given, "Pacjent korzystał
// wcześniej z pomocy psychoterapeuty [" and a chosen "2 lata" end up as "... psychoterapeuty [2
// lata]".
Blok Wynik(const char* t, const char* k = nullptr, const char* koniec = "")
{
    Blok b = Zrob(Rodzaj::Wynik, U(t), k);
    b.koniec = U(koniec);
    return b;
}
// With no second list an unticked control prints nothing. The questions with three radio buttons
// rely on that: they are three such blocks in a row, and with none of the buttons ticked only the
// heading remains.
Blok Gdy(const char* k, Bloki tak, Bloki nie = {})
{
    Blok b = Zrob(Rodzaj::GdyZaznaczona, {}, k);
    // The lists come by value and are moved on, which spares one more deep copy of the nested
    // blocks.
    b.tak = std::move(tak);
    b.nie = std::move(nie);
    return b;
}
// Has no list for the empty case, so a value of blanks alone gives neither print nor result. The
// allergy section uses it to print its answers in any case but add result lines only for those
// written.
Blok GdyWpisano(const char* k, Bloki tak)
{
    Blok b = Zrob(Rodzaj::GdyTekst, {}, k);
    b.tak = std::move(tak);
    return b;
}
// The list is one row's pattern: it is walked again for each filled row, and its cell blocks read
// that row's columns.
Blok Wiersze(const char* siatka, Bloki wiersz)
{
    Blok b = Zrob(Rodzaj::Wiersze, {}, siatka);
    b.tak = std::move(wiersz);
    return b;
}

/// The items of the explanation given to the patient, shared by the first and the follow-up visit.
Bloki Wyjasnienia(const char* naglowek)
{
    return {Naglowek(naglowek),
            Etykieta("  a. \"Istotę\" jego choroby: "), TakNieZnak("CheckBoxPodsumowanieIstota"),
            Etykieta("  b. Planowany przebieg leczenia: "), TakNieZnak("CheckBoxPodsumowaniePrzebieg"),
            Etykieta("  c. Rokowanie: "), TakNieZnak("CheckBoxPodsumowanieRokowanie"),
            Etykieta("  d. Możliwe działania uboczne zastosowanych leków: "), TakNieZnak("CheckBoxPodsumowanieSkutkiUboczne"),
            Etykieta("  e. Objawy, które jeśli pojawiłyby się w trakcie leczenia powinny skłonić pacjenta do kontaktu "
                     "z lekarzem: "),
            BlokPogrubiony("MemoObjawy")};
}

// Shared by both psychiatric visits. The psychological report asks the same question from its own
// controls and spells its blocks out in its table.
Bloki MysliSamobojcze(const char* naglowek)
{
    return {Naglowek(naglowek),
            Gdy("CheckBoxMysliSamobojcze",
                {Tak(), Etykieta("Skierowano do szpitala: "), Wartosc("MemoSkierowanieSzpital"),
                 Wynik("Zgłasza myśli samobójcze. Skierowano do szpitala: ", "MemoSkierowanieSzpital")},
                {Nie()})};
}

// Prints a control and repeats it as a result. For "Bóle głowy" and "Bezsenność" typed on two
// lines of MemoPrzyczyna, the page gets the heading and two paragraphs of style 10, the list one
// entry starting with "Przyczyna wizyty: ". An empty control still adds its entry, made of the
// fixed beginning alone.
Bloki TekstZWynikiem(const char* naglowek, const char* kontrolka, const char* wynik)
{
    return {Naglowek(naglowek), BlokTekstu(kontrolka), Wynik(wynik, kontrolka)};
}

// The sections of the first psychiatric visit. Nested conditions depend on the outer one: with
// CheckBoxLeczonyPsychiat unticked the second section is its heading and "Nie", whatever the boxes
// for outpatient and hospital treatment say.
const std::vector<Bloki>& SekcjePierwszejWizyty()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Section numbers are part of the heading texts, so a section put in the middle means
    // renumbering the later ones by hand. Control names are lookup keys and must be spelled as in
    // the snapshot, odd as some of them look.
    static const std::vector<Bloki> s{
        TekstZWynikiem("1. Przyczyna wizyty", "MemoPrzyczyna", "Przyczyna wizyty: "),
        {Naglowek("2. Czy pacjent był wcześniej leczony psychiatrycznie"),
         Gdy("CheckBoxLeczonyPsychiat",
             {TakBezWciecia(), Etykieta("Leczenie ambulatoryjne", 2),
              Gdy("CheckBoxLeczenieAmb",
                  {Tak(), Etykieta("Łączny czas trwania  leczenia ambulatoryjnego: "),
                   Wartosc("AdvComboBoxCzasLeczeniaAmb"), Etykieta("Rozpoznanie: "),
                   Linie("MemoLeczenieAmbRozpoznanie"), Wynik("Leczony wcześniej ambulatoryjnie")},
                  {Nie()}),
              Etykieta("Leczenie szpitalne", 2),
              Gdy("CheckBoxSzpitalne",
                  {Tak(), Etykieta("Łączny czas trwania  leczenie szpitalnego: "),
                   Linie("AdvComboBoxCzasLeczeniaSzpitalnego"), Etykieta("Liczba pobytów: "),
                   Linie("AdvEditSzpitalLiczbaPobytow"), Wynik("Leczony wcześniej szpitalnie"),
                   Wiersze("AdvStringGridPobyty",
                           {PierwszaKolumna(10), Etykieta("Data pobytu: ", 11), LinieKomorki(1, 11),
                            Etykieta("Rozpoznanie: ", 11), LinieKomorki(2, 11)})},
                  {Nie()})},
             {Nie()})},
        {Naglowek("3. Choroby somatyczne"),
         Gdy("CheckBoxChorobySomatyczne",
             {Tak(), Wynik("Ma choroby somatyczne"),
              Wiersze("AdvStringGridChorobySomatyczne",
                      {PierwszaKolumna(2), Etykieta("Czas trwania  leczenia: "), LinieKomorki(1, 10),
                       Etykieta("Obecnie stosowane leczenie: "), LinieKomorki(2, 10)})},
             {Nie()})},
        {Naglowek("4. EPI"),
         Gdy("CheckBoxEPI",
             {Tak(), Etykieta("Czas trwania leczenia: "), Wartosc("AdvComboBoxEPICzasTrwania"),
              Etykieta("Obecnie stosowane leczenie: "), Linie("MemoEPILeczenie"), Wynik("Ma EPI")},
             {Nie()})},
        {Naglowek("5. Urazy głowy"),
         Gdy("CheckBoxUrazyGlowy",
             {Tak(), Wynik("Ma urazy głowy"),
              Wiersze("AdvStringGridUrazyGlowy",
                      {Etykieta("Data: ", 11), LinieKomorki(0, 11), Etykieta("Opis: ", 11), LinieKomorki(1, 11)})},
             {Nie()})},
        {Naglowek("6. Czy Pacjent pali papierosy"),
         Gdy("CheckBoxPaliPapierosy",
             {Tak(), Wynik("Pali papierosy"), Etykieta("Czas trwania nałogu: "),
              Wartosc("AdvComboBoxPapierosyCzasTrwaniaNalogu"), Etykieta("Liczba paczek spalanych dziennie: "),
              Linie("AdvComboBoxPapierosyIleDzienie")},
             {Nie()})},
        {Naglowek("7. Czy Pacjent pije alkohol"),
         Gdy("RadioButtonPijeAlkohol",
             {Tak(), Wynik("Pije alkohol"), Etykieta("Czas trwania nałogu: "), Wartosc("AdvComboBoxAlkoholCzasTrwania"),
              Etykieta("Ilość spożywanego alkoholu: "), Linie("AdvComboBoxAlkoholIlosc")}),
         Gdy("RadioButtonAlkoholNie", {Nie()}),
         Gdy("RadioButtonPijeSporadycznie",
             {Sporadycznie(), Wynik("Pije alkohol sporadycznie"), BlokTekstu("MemoPaliSporadycznieTXT")})},
        {Naglowek("8. Czy Pacjent przyjmuje narkotyki"),
         Gdy("RadioButtonNarkotykiTak",
             {Tak(), Wynik("Przyjmuje narkotyki"), Etykieta("Czas trwania nałogu: "),
              Wartosc("AdvComboBoxNarkotykiCzasTrwania"), Etykieta("Jakie: "),
              Etykieta("  a. Marihuana: "), TakNieZnak("CheckBoxNarkotykiJakieMar"),
              Etykieta("  b. Amfetamina: "), TakNieZnak("CheckBoxNarkotykiJakieAmf"),
              Etykieta("  c. LSD: "), TakNieZnak("CheckBoxNarkotykiJakieLSD"),
              Etykieta("  d. Kokaina: "), TakNieZnak("CheckBoxNarkotykiJakieKok"),
              Etykieta("  e. Inne: "), Pogrubiona("MemoNarkotykiInne"),
              Etykieta("Jak często: "), Linie("AdvComboBoxNarkotykiJakCzesto"),
              Etykieta("Ile: "), Linie("MemoNarkotykiIle")}),
         Gdy("RadioButtonNarkotykiNie", {Nie()}),
         Gdy("RadioButtonNarkotykiSporadycznie",
             {Sporadycznie(), Wynik("Przyjmuje narkotyki sporadycznie"), BlokTekstu("MemoNarkotykiSporadycznieOpis")})},
        {Naglowek("9. Czy Pacjent przyjmuje dopalacze"),
         Gdy("RadioButtonDopalaczeTak",
             {Tak(), Wynik("Przyjmuje dopalacze"), Etykieta("Czas trwania nałogu: "),
              Wartosc("AdvComboBoxDopalaczeCzasTrwania"), Etykieta("Jakie: "), Linie("MemoDopalaczeJakie"),
              Etykieta("Jak często: "), Linie("AdvComboBoxDopalaczeJakCzesto"), Etykieta("Ile: "),
              Linie("MemoDopalaczeIle")}),
         Gdy("RadioButtonDopalaczeNie", {Nie()}),
         Gdy("RadioButtonDopalaczeSporadycznie",
             {Sporadycznie(), Wynik("Przyjmuje dopalacze sporadycznie"), BlokTekstu("MemoMopalaczeSporadycznieOpis")})},
        {Naglowek("10. Choroby psychiczne w rodzinie"),
         Gdy("CheckBoxChorobyRodzina",
             {Tak(), Wynik("Choroby psychiczne w rodzinie"),
              Wiersze("AdvStringGridChorobyRodzina",
                      {PierwszaKolumna(2), Etykieta("Rozpoznanie: "), LinieKomorki(1, 10)})},
             {Nie()})},
        {Naglowek("11. Uczulenia"), Etykieta("  a. Alergeny: ", 2), BlokTekstu("MemoAlergeny"),
         Etykieta("  b. Leki, o których pacjent wie, ze jest na nie uczulony: ", 2), BlokTekstu("MemoUczulenieLeki"),
         GdyWpisano("MemoAlergeny", {Wynik("Uczulony na: ", "MemoAlergeny")}),
         GdyWpisano("MemoUczulenieLeki", {Wynik("Uczulony na leki: ", "MemoUczulenieLeki")})},
        TekstZWynikiem("12. Diagnoza wg ICD 10", "MemoDiagonaza", "Diagnoza ICD 10: "),
        TekstZWynikiem("13. Zaordynowane leczenie ", "MemoLeczenie", "Leczenie: "),
        Wyjasnienia("14. Czy wyjaśniono Pacjentowi językiem zrozumiałym dla Pacjenta"),
        TekstZWynikiem("15. Termin kolejnej wizyty", "AdvEditTerminNastepnejWizyty", "Termin kolejnej wizyty: "),
        MysliSamobojcze("16. Czy Pacjent zgłasza myśli samobójcze"),
    };
    return s;
}

// The sections of the follow-up visit. It shares the builders for the explanation and the suicidal
// thoughts with the first visit and reads the diagnosis, the treatment and the next date from
// controls of the same names, so a change in a shared builder shows in both reports.
const std::vector<Bloki>& SekcjeKolejnejWizyty()
{
    static const std::vector<Bloki> s{
        TekstZWynikiem("1. Ogólne samopoczucie Pacjenta", "MemoSamopoczucie", "Samopoczucie: "),
        {Naglowek("2. Czy pojawiły się działania niepożądane, o których Pacjent był uprzedzony podczas poprzedniej "
                  "wizyty"),
         Gdy("CheckBoxDzoalaniaNiepozadaneZane",
             {Tak(), BlokTekstu("MemoDzialaniaZnane"), Wynik("Działania niepożądane [znane]: ", "MemoDzialaniaZnane")},
             {Nie()})},
        {Naglowek("3. Czy pojawiły się inne działania niepożądane, o których Pacjent nie był uprzedzony podczas "
                  "poprzedniej wizyty"),
         Gdy("CheckBoxDzoalaniaNiepozadaneNieZane",
             {Tak(), BlokTekstu("MemoDzialaniaNieZnane"),
              Wynik("Działania niepożądane [nieznane]: ", "MemoDzialaniaNieZnane")},
             {Nie()})},
        TekstZWynikiem("4. Diagnoza wg ICD 10", "MemoDiagonaza", "Diagnoza ICD 10: "),
        TekstZWynikiem("5. Zaordynowane leczenie ", "MemoLeczenie", "Leczenie: "),
        Wyjasnienia("6. Czy wyjaśniono Pacjentowi językiem zrozumiałym dla Pacjenta"),
        TekstZWynikiem("7. Termin kolejnej wizyty", "AdvEditTerminNastepnejWizyty", "Termin kolejnej wizyty: "),
        MysliSamobojcze("8. Czy Pacjent zgłasza myśli samobójcze"),
    };
    return s;
}

// The sections of the psychological visit. The contract question looks at its Tak button alone:
// ticked, it reports the number of meetings and the subject; otherwise the second branch runs,
// which has result lines of its own about when the contract will be made.
const std::vector<Bloki>& SekcjePsychologiczne()
{
    static const std::vector<Bloki> s{
        TekstZWynikiem("1. Powód wizyty", "MemoPsychPowod", "Powód wizyty: "),
        {Naglowek("2. Czy pacjent korzystał wcześniej z pomocy psychoterapeuty"),
         Gdy("CheckBoxPsychPomocTerapetyczna",
             {Tak(),
              Wynik("Pacjent korzystał wcześniej z pomocy psychoterapeuty [", "AdvComboBoxPsychCzasTrwania", "]"),
              Etykieta("Czas trwania: "), Wartosc("AdvComboBoxPsychCzasTrwania"),
              GdyWpisano("MemoPsychoTematy",
                         {Etykieta("Poruszane tematy: "), Linie("MemoPsychoTematy"),
                          Wynik("Poruszane tematy: ", "MemoPsychoTematy")})},
             {Nie()})},
        {Naglowek("3. Czy Pacjent zgłasza myśli samobójcze"),
         Gdy("CheckBoxPsychoSamobojstwo",
             {Tak(), Etykieta("Skierowano do szpitala: "), Wartosc("MemoPsychoSamobSzpital"),
              Wynik("Zgłasza myśli samobójcze. Skierowano do szpitala: ", "MemoPsychoSamobSzpital"),
              GdyWpisano("MemoPsychoSamoPsychiatraDorvet",
                         {Etykieta("Skierowano do psychiatry: "), Linie("MemoPsychoSamoPsychiatraDorvet"),
                          Wynik("Skierowano do psychiatry: ", "MemoPsychoSamoPsychiatraDorvet")})},
             {Nie()})},
        TekstZWynikiem("4. Termin kolejnej wizyty", "AdvEditPsychoTermin", "Termin kolejnej wizyty: "),
        {Naglowek("5. Czy zawarto kontrakt"),
         Gdy("RadioButtonPsychoKontraktTak",
             {Tak(), Wynik("Zawarto kontrakt."), Etykieta("Ilość spotkań: "), Wartosc("AdvEditPsychoKontrakIleSPotkan"),
              Wynik("Ilość spotkań: ", "AdvEditPsychoKontrakIleSPotkan"), Etykieta("Temat kontraktu: "),
              Wartosc("MemoPsychoKontrakTemat"), Wynik("Temat: ", "MemoPsychoKontrakTemat")},
             {Nie(), Wynik("Nie zawarto kontraktu."), Etykieta("Kiedy będzie zawarty kontrakt: "),
              Wartosc("AdvEditPsychoKiedyZostanieZawartyKontrakt"),
              Wynik("Kontrakt zostanie zawarty: ", "AdvEditPsychoKiedyZostanieZawartyKontrakt")})},
    };
    return s;
}

/// A value that stays one piece on its label's line: line breaks typed into a memo become breaks inside
/// that paragraph instead of paragraphs of no chosen style.
QString JedenKawalek(const QString& tekst)
{
    // Text typed on three lines becomes one paragraph with two separators in it, which Qt shows as
    // line breaks within the paragraph.
    return TFormCreateWydruk::PodzielNaLinie(tekst).join(QChar::LineSeparator);
}

// Walks the block trees, appending to the form's body and to the result list. It keeps references
// to the snapshot and the list, so it must not outlive the call that made it; the only thing that
// changes during the walk is the current grid row.
class Pisarz {
public:
    Pisarz(TFormCreateWydruk& forma, const uslugi::MigawkaFormularza& wywiad, QStringList& wyniki)
        : cialo_(&forma.RichViewEdit1), wywiad_(wywiad), wyniki_(wyniki)
    {
    }

    // Also the way down into the branches of conditions and the blocks of a row, which the
    // overload for a single block passes back here.
    void Pisz(const Bloki& bloki)
    {
        for (const Blok& b : bloki)
            Pisz(b);
    }

private:
    // The one source of a block's value, a cell of the current row or a control, so the kinds
    // below need not know which of them they print.
    QString Tekst(const Blok& b) const
    {
        // No current row, or a row shorter than asked for, gives an empty text instead of an index
        // out of range: column 2 of a row with two cells prints as nothing.
        if (b.kolumna >= 0)
            return wiersz_ && b.kolumna < wiersz_->size() ? wiersz_->at(b.kolumna).Tekst : QString();
        // A null name is normal for a result line made of fixed text only.
        return b.kontrolka ? wywiad_.Tekst(QLatin1String(b.kontrolka)) : QString();
    }

    void Pisz(const Blok& b)
    {
        // Each kind has its case and there is no default, so a compiler that checks switches over
        // enums can point out a newly added kind.
        switch (b.rodzaj) {
        case Rodzaj::Naglowek:
            // The last two arguments are the text style and the paragraph style; -1 as the
            // paragraph style continues the current paragraph.
            TFormCreateWydruk::DodajTekst(cialo_, b.tekst, 14, 2);
            break;
        case Rodzaj::Znak:
        case Rodzaj::Etykieta:
            TFormCreateWydruk::DodajTekst(cialo_, b.tekst, b.styl, b.akapit);
            break;
        case Rodzaj::Wartosc:
            // Joins whatever paragraph was written last, so in the tables a Wartosc has to come
            // after the label it belongs to.
            TFormCreateWydruk::DodajTekst(cialo_, JedenKawalek(Tekst(b)), 0, -1);
            break;
        case Rodzaj::WartoscLinie:
            TFormCreateWydruk::DodajLinie(cialo_, Tekst(b), 0, -1, b.akapit);
            break;
        case Rodzaj::BlokTekstu:
            // Unlike WartoscLinie the first line opens a paragraph too, since these texts follow a
            // heading and not a label.
            TFormCreateWydruk::DodajLinie(cialo_, Tekst(b), 0, 10, 10);
            break;
        case Rodzaj::TakNieZnak:
            // Prints the tick of the control, not its text; the name is used unchecked, so this
            // kind needs one.
            TFormCreateWydruk::DodajTekst(cialo_, TakNie(wywiad_.Zaznaczona(QLatin1String(b.kontrolka))), 14, -1);
            break;
        case Rodzaj::WartoscPogrubiona:
            TFormCreateWydruk::DodajTekst(cialo_, JedenKawalek(Tekst(b)), 14, -1);
            break;
        case Rodzaj::BlokPogrubiony:
            TFormCreateWydruk::DodajTekst(cialo_, JedenKawalek(Tekst(b)), 14, 10);
            break;
        case Rodzaj::PierwszaKolumna:
            // The column is 0 from the builder, so this is the cell whose text let the row
            // through.
            TFormCreateWydruk::DodajTekst(cialo_, QStringLiteral("   ") + JedenKawalek(Tekst(b)), 0, b.akapit);
            break;
        case Rodzaj::Wynik:
            // The value goes in as it is, without the line separators used for print, so a text of
            // several lines stays one entry with its own line breaks.
            wyniki_ << b.tekst + Tekst(b) + b.koniec;
            break;
        case Rodzaj::GdyZaznaczona:
            // Exactly one of the two lists is walked, so the result lines of the other one stay
            // out of the list as well.
            Pisz(wywiad_.Zaznaczona(QLatin1String(b.kontrolka)) ? b.tak : b.nie);
            break;
        case Rodzaj::GdyTekst:
            // Trimmed for the test only; the blocks inside print the value with its blanks.
            Pisz(Tekst(b).trimmed().isEmpty() ? b.nie : b.tak);
            break;
        case Rodzaj::Wiersze: {
            // Row 0 holds the column titles.
            const auto siatka = wywiad_.Siatki.value(QLatin1String(b.kontrolka));
            // Starting at 1 passes over the titles; an empty grid, or one with nothing but its
            // titles, ends the loop at once.
            for (int r = 1; r < siatka.size(); ++r) {
                // The test for an empty row has to come first, as the second one reads cell 0.
                // With a first cell filled in rows 1 and 3 but not in row 2, rows 1 and 3 are
                // printed.
                if (siatka.at(r).isEmpty() || siatka.at(r).at(0).Tekst.isEmpty())
                    continue;
                // Points into siatka, which lives until the end of this case and so outlasts the
                // walk over the row.
                wiersz_ = &siatka.at(r);
                Pisz(b.tak);
                // Cleared so that no later block reads a pointer into a grid that is gone. A
                // Wiersze inside another would clear the outer row here as well; the tables do not
                // nest them.
                wiersz_ = nullptr;
            }
            break;
        }
        }
    }

    Miejsce cialo_;
    const uslugi::MigawkaFormularza& wywiad_;
    QStringList& wyniki_;
    // The grid row being printed, not owned; null outside the blocks of Wiersze.
    const QVector<uslugi::KomorkaMigawki>* wiersz_ = nullptr;
};

// The common course of the three reports: clear, header, patient's data, sections, layout. It
// works on the form's single document, so each call replaces the report made before it.
void Przygotuj(TFormCreateWydruk& forma, const QString& tytul, const std::vector<Bloki>& sekcje,
               const uslugi::MigawkaFormularza& wywiad, const QString& pacjent, const QString& dataUrodzenia,
               const QString& dataBadania, QStringList& wyniki)
{
    forma.WyczyscDokument();
    // The caller's list is emptied too and afterwards holds this report's lines only, in the order
    // of the sections.
    wyniki.clear();
    forma.TytulDokumentu = tytul;
    forma.DodajNaglowek(false, QString(), QString(), true);

    // One edit for the whole report: the body's layout would otherwise follow every paragraph.
    QTextCursor edycja(&forma.RichViewEdit1);
    // Has to be matched by endEditBlock below; an early return put between them would leave the
    // edit open.
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Data badania: ") + dataBadania, 0, 3);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);
    // A bold label opens a paragraph, and the value after it joins that line through the -1.
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Nazwisko i imię:   "), 14, 2);
    TFormCreateWydruk::DodajTekst(cialo, pacjent, 0, -1);
    TFormCreateWydruk::DodajTekst(cialo, QStringLiteral("Data urodzenia:   "), 14, 2);
    TFormCreateWydruk::DodajTekst(cialo, dataUrodzenia, 0, -1);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 12, 1);

    // Made after the patient's data are written, so the sections are appended below them.
    Pisarz pisarz(forma, wywiad, wyniki);
    for (const Bloki& sekcja : sekcje)
        pisarz.Pisz(sekcja);
    // Closed before the layout, because the document tells its layout about the changes when the
    // outermost edit ends.
    edycja.endEditBlock();
    // Runs once over the finished body, at the width the form gives for its text.
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

}  // namespace

// The three public functions differ only in the title and the table they pass on. The snapshot is
// only read, and wyniki loses its earlier content.
void PrzygotujBadaniePsychiatryczne(TFormCreateWydruk& forma, const uslugi::MigawkaFormularza& wywiad,
                                    const QString& pacjent, const QString& dataUrodzenia, const QString& dataBadania,
                                    QStringList& wyniki)
{
    Przygotuj(forma, QStringLiteral("Badanie psychiatryczne"), SekcjePierwszejWizyty(), wywiad, pacjent,
              dataUrodzenia, dataBadania, wyniki);
}

// Eight sections in place of sixteen; the snapshot is read by control name in the same way.
void PrzygotujBadaniePsychiatryczneKolejne(TFormCreateWydruk& forma, const uslugi::MigawkaFormularza& wywiad,
                                           const QString& pacjent, const QString& dataUrodzenia,
                                           const QString& dataBadania, QStringList& wyniki)
{
    Przygotuj(forma, QStringLiteral("Badanie psychiatryczne - kolejna wizyta"), SekcjeKolejnejWizyty(), wywiad,
              pacjent, dataUrodzenia, dataBadania, wyniki);
}

// Its table names none of the controls of the two psychiatric tables, so it needs a snapshot that
// carries the psychological ones.
void PrzygotujBadaniePsychologiczne(TFormCreateWydruk& forma, const uslugi::MigawkaFormularza& wywiad,
                                    const QString& pacjent, const QString& dataUrodzenia, const QString& dataBadania,
                                    QStringList& wyniki)
{
    Przygotuj(forma, QStringLiteral("Badanie psychologiczne"), SekcjePsychologiczne(), wywiad, pacjent,
              dataUrodzenia, dataBadania, wyniki);
}

}  // namespace mir::raporty
