// The psychiatric first-visit, follow-up and psychological reports as their dumps, against dumps written
// out by hand from the reports' sections, and their result lines in order.
#include "reports/RaportyTestPomoc.h"

#include "reports/BadaniaPsychiatryczne.h"
#include "reports/RaportyBadan.h"

#include "common/LinieUtf8.h"
#include "common/ZapisKomunikatow.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>
#include <functional>

namespace raporty_test {
namespace {

using uslugi::KomorkaMigawki;
using uslugi::MigawkaFormularza;
using wspolne::Linie;

// The reports receive the birth date and the visit date as ready text and print them unchanged,
// which is why their two formats differ in the expected opening.
const QString kPacjent = QStringLiteral("Nowak Anna");
const QString kUrodzona = QStringLiteral("1980-03-04");
const QString kDzien = QStringLiteral("05-06-2026");

// Decoding as UTF-8 keeps the Polish letters and the ¶ of the expected lines independent of the
// locale.
QString L(const char* linia)
{
    return QString::fromUtf8(linia);
}

// A second call for the same control replaces its text. The tests rely on this when they take a
// filled snapshot and change one memo.
void Tekst(MigawkaFormularza& m, const char* kontrolka, const char* tekst)
{
    m.Teksty[QLatin1String(kontrolka)] = QString::fromUtf8(tekst);
}

// Passing false stores an explicit false and does not remove the entry. The reports therefore meet
// both forms of a clear box: stored as false here, and absent in an empty snapshot.
void Zaznacz(MigawkaFormularza& m, const char* kontrolka, bool tak = true)
{
    m.Zaznaczenia[QLatin1String(kontrolka)] = tak;
}

/// A grid as the wizard holds it: its column titles in row 0, then the rows given.
void Siatka(MigawkaFormularza& m, const char* kontrolka, std::initializer_list<std::initializer_list<const char*>> wiersze)
{
    // Row 0 must be the titles. A grid passed without them would have its first data row taken for
    // the headings and left out of the print.
    QVector<QVector<KomorkaMigawki>> s;
    for (const auto& w : wiersze) {
        QVector<KomorkaMigawki> r;
        for (const char* k : w)
            r << KomorkaMigawki{QString::fromUtf8(k)};
        s << r;
    }
    m.Siatki[QLatin1String(kontrolka)] = s;
}

/// The first visit with every box ticked and every grid filled: rows with an empty first cell among them,
/// and a row whose other cells are empty.
MigawkaFormularza PelnaPierwszaWizyta()
{
    // The base of several tests, which copy it and switch single controls. Texts are filled even
    // for states that are not selected, so a test can tell whether the box or the text decides
    // what is printed.
    MigawkaFormularza m;
    Tekst(m, "MemoPrzyczyna", "Bezsenność");
    Zaznacz(m, "CheckBoxLeczonyPsychiat");
    Zaznacz(m, "CheckBoxLeczenieAmb");
    Tekst(m, "AdvComboBoxCzasLeczeniaAmb", "2 lata");
    // A line break in a memo starts a new paragraph and the label stays on the first one:
    // "Rozpoznanie: F32.1", then "F41.0" alone.
    Tekst(m, "MemoLeczenieAmbRozpoznanie", "F32.1\r\nF41.0");
    Zaznacz(m, "CheckBoxSzpitalne");
    Tekst(m, "AdvComboBoxCzasLeczeniaSzpitalnego", "3 miesiące");
    Tekst(m, "AdvEditSzpitalLiczbaPobytow", "2");
    // The row without a city must vanish together with its date and diagnosis. The "Łódź" row must
    // print, with both labels followed by nothing.
    Siatka(m, "AdvStringGridPobyty",
           {{"Miasto", "Data", "Rozpoznanie"}, {"Kraków", "03-2019", "F32.2"}, {"", "04-2020", "F20"}, {"Łódź", "", ""}});
    Zaznacz(m, "CheckBoxChorobySomatyczne");
    Siatka(m, "AdvStringGridChorobySomatyczne",
           {{"Rozpoznanie", "Czas trwania leczenia", "Obecnie stosowane leczenie"},
            {"", "bez nazwy", "nie drukowany"},
            {"Nadciśnienie", "5 lat", "Amlodypina"}});
    Zaznacz(m, "CheckBoxEPI");
    Tekst(m, "AdvComboBoxEPICzasTrwania", "1 rok");
    // A bare line feed here, against the carriage return and line feed in the other memos. Both
    // must split into paragraphs.
    Tekst(m, "MemoEPILeczenie", "Walproinian\nLamotrygina");
    Zaznacz(m, "CheckBoxUrazyGlowy");
    Siatka(m, "AdvStringGridUrazyGlowy", {{"Data", "Uwagi"}, {"2015", "wstrząśnienie mózgu"}, {"", "bez daty"}});
    Zaznacz(m, "CheckBoxPaliPapierosy");
    Tekst(m, "AdvComboBoxPapierosyCzasTrwaniaNalogu", "10 lat");
    Tekst(m, "AdvComboBoxPapierosyIleDzienie", "1");
    // Only the "yes" button is set, yet the memo for occasional drinking is filled too. It must
    // not show up until its own button is selected. The drugs and designer drugs below are set up
    // the same way.
    Zaznacz(m, "RadioButtonPijeAlkohol");
    Tekst(m, "AdvComboBoxAlkoholCzasTrwania", "5 lat");
    Tekst(m, "AdvComboBoxAlkoholIlosc", "0,5 l dziennie");
    Tekst(m, "MemoPaliSporadycznieTXT", "na weselach\r\ni świętach");
    Zaznacz(m, "RadioButtonNarkotykiTak");
    Tekst(m, "AdvComboBoxNarkotykiCzasTrwania", "2 lata");
    // One substance of the four is ticked, so the other three must print "Nie" beside it.
    Zaznacz(m, "CheckBoxNarkotykiJakieMar");
    Tekst(m, "MemoNarkotykiInne", "grzyby");
    Tekst(m, "AdvComboBoxNarkotykiJakCzesto", "co tydzień");
    Tekst(m, "MemoNarkotykiIle", "1 g");
    Tekst(m, "MemoNarkotykiSporadycznieOpis", "na koncertach");
    Zaznacz(m, "RadioButtonDopalaczeTak");
    Tekst(m, "AdvComboBoxDopalaczeCzasTrwania", "rok");
    Tekst(m, "MemoDopalaczeJakie", "mefedron");
    Tekst(m, "AdvComboBoxDopalaczeJakCzesto", "co miesiąc");
    Tekst(m, "MemoDopalaczeIle", "2 porcje");
    Tekst(m, "MemoMopalaczeSporadycznieOpis", "raz w roku");
    Zaznacz(m, "CheckBoxChorobyRodzina");
    Siatka(m, "AdvStringGridChorobyRodzina", {{"Kto chorował", "Rozpoznanie"}, {"ojciec", "F20"}, {"matka", ""}});
    Tekst(m, "MemoAlergeny", "pyłki\r\nroztocza");
    Tekst(m, "MemoUczulenieLeki", "penicylina");
    Tekst(m, "MemoDiagonaza", "F32.1");
    Tekst(m, "MemoLeczenie", "Sertralina 50 mg\r\nrano");
    // Points a and c are ticked, b and d left clear. The follow-up test ticks the opposite pair,
    // so an answer printed under the wrong point fails in one of the two.
    Zaznacz(m, "CheckBoxPodsumowanieIstota");
    Zaznacz(m, "CheckBoxPodsumowanieRokowanie");
    Tekst(m, "MemoObjawy", "myśli rezygnacyjne");
    Tekst(m, "AdvEditTerminNastepnejWizyty", "za 4 tygodnie");
    Zaznacz(m, "CheckBoxMysliSamobojcze");
    Tekst(m, "MemoSkierowanieSzpital", "Szpital Babińskiego");
    return m;
}

// The five paragraphs every report here begins with. The values repeat kPacjent, kUrodzona and
// kDzien as literals, so a change to those constants has to be made here as well.
QStringList Otwarcie()
{
    return Linie({"¶3 0\"Data badania: 05-06-2026\"", "¶1 12\"\"", "¶2 14\"Nazwisko i imię:   \" 0\"Nowak Anna\"",
                  "¶2 14\"Data urodzenia:   \" 0\"1980-03-04\"", "¶1 12\"\""});
}

/// The lines of one section: from its heading to the next numbered heading.
QStringList Sekcja(const QStringList& zrzut, int numer)
{
    // A section heading is a ¶2 paragraph in style 14 that starts with a number and a dot. The
    // bold "Tak" of section 2 and the name line of the opening share the style but have no number,
    // so they do not split a section.
    static const QRegularExpression naglowek(QStringLiteral("^¶2 14\"(\\d+)\\. "));
    QStringList s;
    // False until the first heading, so the opening paragraphs belong to no section.
    bool w = false;
    for (const QString& l : zrzut) {
        const QRegularExpressionMatch m = naglowek.match(l);
        // Every numbered heading decides anew whether its lines are wanted, which also ends the
        // previous section. The number is compared whole, so asking for 1 does not bring in 10 to
        // 16.
        if (m.hasMatch())
            w = m.captured(1).toInt() == numer;
        if (w)
            s << l;
    }
    // An absent section gives an empty list, the same as mid(1) of a section holding only its
    // heading. A test that expects no lines must check separately that the section exists.
    return s;
}

// Each helper builds one report into the fixture's form, fills wyniki through the reference, and
// returns the dump. The form and the list always describe the latest build, so a test reads them
// before it builds again.
class Psychiatria : public FormaRaportu {
protected:
    QStringList Pierwsza(const MigawkaFormularza& m)
    {
        // The report has to be built before the dump is taken, since Zrzut() reads what the form
        // holds at that moment.
        mir::raporty::PrzygotujBadaniePsychiatryczne(*forma, m, kPacjent, kUrodzona, kDzien, wyniki);
        return Zrzut();
    }
    QStringList Kolejna(const MigawkaFormularza& m)
    {
        mir::raporty::PrzygotujBadaniePsychiatryczneKolejne(*forma, m, kPacjent, kUrodzona, kDzien, wyniki);
        return Zrzut();
    }
    QStringList Psychologiczna(const MigawkaFormularza& m)
    {
        mir::raporty::PrzygotujBadaniePsychologiczne(*forma, m, kPacjent, kUrodzona, kDzien, wyniki);
        return Zrzut();
    }
    // Not cleared by the helpers, on purpose for the tests: the report itself must drop the lines
    // of an earlier build.
    QStringList wyniki;
};

// Every box clear: one "Nie" under headings 2 to 6 and 10, nothing under 7 to 9, both allergy labels with
// their empty blocks, and only the result lines that do not depend on a box.
TEST_F(Psychiatria, PierwszaWizytaBezZaznaczen)
{
    // The prescription mode and a leftover result line are set beforehand, so the checks below
    // show that the report resets both and does not merely find them clear.
    forma->TrybRecepty = true;
    wyniki << QStringLiteral("z poprzedniego wydruku");
    const QStringList oczekiwane = Otwarcie() + Linie({
        "¶2 14\"1. Przyczyna wizyty\"", "¶10 0\"\"",
        "¶2 14\"2. Czy pacjent był wcześniej leczony psychiatrycznie\"", "¶10 0\"Nie\"",
        "¶2 14\"3. Choroby somatyczne\"", "¶10 0\"Nie\"",
        "¶2 14\"4. EPI\"", "¶10 0\"Nie\"",
        "¶2 14\"5. Urazy głowy\"", "¶10 0\"Nie\"",
        "¶2 14\"6. Czy Pacjent pali papierosy\"", "¶10 0\"Nie\"",
        "¶2 14\"7. Czy Pacjent pije alkohol\"",
        "¶2 14\"8. Czy Pacjent przyjmuje narkotyki\"",
        "¶2 14\"9. Czy Pacjent przyjmuje dopalacze\"",
        "¶2 14\"10. Choroby psychiczne w rodzinie\"", "¶10 0\"Nie\"",
        "¶2 14\"11. Uczulenia\"", "¶2 0\"  a. Alergeny: \"", "¶10 0\"\"",
        "¶2 0\"  b. Leki, o których pacjent wie, ze jest na nie uczulony: \"", "¶10 0\"\"",
        "¶2 14\"12. Diagnoza wg ICD 10\"", "¶10 0\"\"",
        "¶2 14\"13. Zaordynowane leczenie \"", "¶10 0\"\"",
        "¶2 14\"14. Czy wyjaśniono Pacjentowi językiem zrozumiałym dla Pacjenta\"",
        "¶10 0\"  a. \"Istotę\" jego choroby: \" 14\"Nie\"",
        "¶10 0\"  b. Planowany przebieg leczenia: \" 14\"Nie\"",
        "¶10 0\"  c. Rokowanie: \" 14\"Nie\"",
        "¶10 0\"  d. Możliwe działania uboczne zastosowanych leków: \" 14\"Nie\"",
        "¶10 0\"  e. Objawy, które jeśli pojawiłyby się w trakcie leczenia powinny skłonić pacjenta do kontaktu z "
        "lekarzem: \"",
        "¶10 14\"\"",
        "¶2 14\"15. Termin kolejnej wizyty\"", "¶10 0\"\"",
        "¶2 14\"16. Czy Pacjent zgłasza myśli samobójcze\"", "¶10 0\"Nie\""});
    // The snapshot has no entries at all. Controls missing from it must read as empty text and
    // clear boxes.
    const QStringList zrzut = Pierwsza(MigawkaFormularza());
    EXPECT_EQ(zrzut, oczekiwane) << Roznica(oczekiwane, zrzut);
    // These four labels are written even with nothing after them, whereas the allergy lines are
    // left out when their memos are blank.
    EXPECT_EQ(wyniki, Linie({"Przyczyna wizyty: ", "Diagnoza ICD 10: ", "Leczenie: ", "Termin kolejnej wizyty: "}));
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Badanie psychiatryczne"));
    EXPECT_FALSE(forma->TrybRecepty);
    // The header carries no patient line.
    EXPECT_FALSE(forma->RichViewEditHeader.toPlainText().contains(QStringLiteral("Pacjent:")));
}

// Every box ticked: each section as written out by hand, grid rows without a first cell left out and rows
// with empty other cells printed, memos of several lines as text blocks and as value lines.
TEST_F(Psychiatria, PierwszaWizytaSekcjeZaznaczone)
{
    const QStringList zrzut = Pierwsza(PelnaPierwszaWizyta());
    // Checked on its own because Sekcja leaves out everything before the first heading. The ASSERT
    // stops the test early if the document does not even start correctly.
    ASSERT_EQ(zrzut.mid(0, 5), Otwarcie());
    // Sections 7 to 9 are not in this table, as each has several states and a test of its own
    // below.
    const struct {
        int numer;
        QStringList linie;
    } sekcje[] = {
        {1, Linie({"¶2 14\"1. Przyczyna wizyty\"", "¶10 0\"Bezsenność\""})},
        {2, Linie({"¶2 14\"2. Czy pacjent był wcześniej leczony psychiatrycznie\"", "¶2 14\"Tak\"",
                   "¶2 0\"Leczenie ambulatoryjne\"", "¶10 14\"Tak\"",
                   "¶10 0\"Łączny czas trwania  leczenia ambulatoryjnego: 2 lata\"", "¶10 0\"Rozpoznanie: F32.1\"",
                   "¶10 0\"F41.0\"", "¶2 0\"Leczenie szpitalne\"", "¶10 14\"Tak\"",
                   "¶10 0\"Łączny czas trwania  leczenie szpitalnego: 3 miesiące\"", "¶10 0\"Liczba pobytów: 2\"",
                   "¶10 0\"   Kraków\"", "¶11 0\"Data pobytu: 03-2019\"", "¶11 0\"Rozpoznanie: F32.2\"",
                   "¶10 0\"   Łódź\"", "¶11 0\"Data pobytu: \"", "¶11 0\"Rozpoznanie: \""})},
        {3, Linie({"¶2 14\"3. Choroby somatyczne\"", "¶10 14\"Tak\"", "¶2 0\"   Nadciśnienie\"",
                   "¶10 0\"Czas trwania  leczenia: 5 lat\"", "¶10 0\"Obecnie stosowane leczenie: Amlodypina\""})},
        {4, Linie({"¶2 14\"4. EPI\"", "¶10 14\"Tak\"", "¶10 0\"Czas trwania leczenia: 1 rok\"",
                   "¶10 0\"Obecnie stosowane leczenie: Walproinian\"", "¶10 0\"Lamotrygina\""})},
        {5, Linie({"¶2 14\"5. Urazy głowy\"", "¶10 14\"Tak\"", "¶11 0\"Data: 2015\"",
                   "¶11 0\"Opis: wstrząśnienie mózgu\""})},
        {6, Linie({"¶2 14\"6. Czy Pacjent pali papierosy\"", "¶10 14\"Tak\"", "¶10 0\"Czas trwania nałogu: 10 lat\"",
                   "¶10 0\"Liczba paczek spalanych dziennie: 1\""})},
        {10, Linie({"¶2 14\"10. Choroby psychiczne w rodzinie\"", "¶10 14\"Tak\"", "¶2 0\"   ojciec\"",
                    "¶10 0\"Rozpoznanie: F20\"", "¶2 0\"   matka\"", "¶10 0\"Rozpoznanie: \""})},
        {11, Linie({"¶2 14\"11. Uczulenia\"", "¶2 0\"  a. Alergeny: \"", "¶10 0\"pyłki\"", "¶10 0\"roztocza\"",
                    "¶2 0\"  b. Leki, o których pacjent wie, ze jest na nie uczulony: \"", "¶10 0\"penicylina\""})},
        {13, Linie({"¶2 14\"13. Zaordynowane leczenie \"", "¶10 0\"Sertralina 50 mg\"", "¶10 0\"rano\""})},
        {14, Linie({"¶2 14\"14. Czy wyjaśniono Pacjentowi językiem zrozumiałym dla Pacjenta\"",
                    "¶10 0\"  a. \"Istotę\" jego choroby: \" 14\"Tak\"",
                    "¶10 0\"  b. Planowany przebieg leczenia: \" 14\"Nie\"", "¶10 0\"  c. Rokowanie: \" 14\"Tak\"",
                    "¶10 0\"  d. Możliwe działania uboczne zastosowanych leków: \" 14\"Nie\"",
                    "¶10 0\"  e. Objawy, które jeśli pojawiłyby się w trakcie leczenia powinny skłonić pacjenta do "
                    "kontaktu z lekarzem: \"",
                    "¶10 14\"myśli rezygnacyjne\""})},
        {15, Linie({"¶2 14\"15. Termin kolejnej wizyty\"", "¶10 0\"za 4 tygodnie\""})},
        {16, Linie({"¶2 14\"16. Czy Pacjent zgłasza myśli samobójcze\"", "¶10 14\"Tak\"",
                    "¶10 0\"Skierowano do szpitala: Szpital Babińskiego\""})},
    };
    // Comparing section by section names the failing number in the trace, where one long list
    // would only show a difference somewhere.
    for (const auto& s : sekcje) {
        SCOPED_TRACE(s.numer);
        EXPECT_EQ(Sekcja(zrzut, s.numer), s.linie) << Roznica(s.linie, Sekcja(zrzut, s.numer));
    }
    // The result lines follow the sections' order; the spelling is the one the visit descriptions keep.
    const QStringList oczekiwane = Linie({"Przyczyna wizyty: Bezsenność",
                                          "Leczony wcześniej ambulatoryjnie",
                                          "Leczony wcześniej szpitalnie",
                                          "Ma choroby somatyczne",
                                          "Ma EPI",
                                          "Ma urazy głowy",
                                          "Pali papierosy",
                                          "Pije alkohol",
                                          "Przyjmuje narkotyki",
                                          "Przyjmuje dopalacze",
                                          "Choroby psychiczne w rodzinie",
                                          "Uczulony na: pyłki\r\nroztocza",
                                          "Uczulony na leki: penicylina",
                                          "Diagnoza ICD 10: F32.1",
                                          "Leczenie: Sertralina 50 mg\r\nrano",
                                          "Termin kolejnej wizyty: za 4 tygodnie",
                                          "Zgłasza myśli samobójcze. Skierowano do szpitala: Szpital Babińskiego"});
    // The whole list is compared, so order and extra lines count. A memo keeps its line break
    // inside a single result line, "Uczulony na: pyłki\r\nroztocza", although the printed report
    // splits it into two paragraphs.
    EXPECT_EQ(wyniki, oczekiwane) << Roznica(oczekiwane, wyniki);
}

// Treated before, but neither in the ambulatory nor in hospital: the two "Nie" under their labels and no
// result line; the hospital stays are not printed then.
TEST_F(Psychiatria, LeczonyBezRodzajuLeczenia)
{
    // The durations, diagnoses and grid of stays remain filled, and only the two boxes are
    // cleared. The short section shows that the boxes decide, not the data.
    MigawkaFormularza m = PelnaPierwszaWizyta();
    Zaznacz(m, "CheckBoxLeczenieAmb", false);
    Zaznacz(m, "CheckBoxSzpitalne", false);
    const QStringList oczekiwane = Linie({"¶2 14\"2. Czy pacjent był wcześniej leczony psychiatrycznie\"",
                                          "¶2 14\"Tak\"", "¶2 0\"Leczenie ambulatoryjne\"", "¶10 0\"Nie\"",
                                          "¶2 0\"Leczenie szpitalne\"", "¶10 0\"Nie\""});
    // The failure message reads the dump from the form again, which still holds this build, so the
    // report is not built twice.
    EXPECT_EQ(Sekcja(Pierwsza(m), 2), oczekiwane) << Roznica(oczekiwane, Sekcja(Zrzut(), 2));
    // Both treatment lines begin with "Leczony", so one search covers them.
    EXPECT_FALSE(wyniki.join('|').contains(QStringLiteral("Leczony"))) << wyniki.join('|').toStdString();
}

// The three radio buttons of sections 7, 8 and 9, and none of them.
TEST_F(Psychiatria, TrzyStanyAlkoholuNarkotykowDopalaczy)
{
    // The values are also indexes into radia, linie and wynik below, so their order must match
    // those arrays. Zaden has no button: with 3 no r from 0 to 2 matches, and all three are stored
    // as false.
    enum Stan { Tak, Nie, Sporadycznie, Zaden };
    // Three buttons but four expected states. A null wynik means that no result line may appear,
    // while an empty linie means that the heading stands alone.
    const struct {
        int numer;
        const char* radia[3];
        QStringList linie[4];
        const char* wynik[4];
    } sekcje[] = {
        {7,
         {"RadioButtonPijeAlkohol", "RadioButtonAlkoholNie", "RadioButtonPijeSporadycznie"},
         {Linie({"¶10 14\"Tak\"", "¶10 0\"Czas trwania nałogu: 5 lat\"",
                 "¶10 0\"Ilość spożywanego alkoholu: 0,5 l dziennie\""}),
          Linie({"¶10 0\"Nie\""}),
          Linie({"¶10 14\"Sporadycznie\"", "¶10 0\"na weselach\"", "¶10 0\"i świętach\""}),
          {}},
         {"Pije alkohol", nullptr, "Pije alkohol sporadycznie", nullptr}},
        {8,
         {"RadioButtonNarkotykiTak", "RadioButtonNarkotykiNie", "RadioButtonNarkotykiSporadycznie"},
         {Linie({"¶10 14\"Tak\"", "¶10 0\"Czas trwania nałogu: 2 lata\"", "¶10 0\"Jakie: \"",
                 "¶10 0\"  a. Marihuana: \" 14\"Tak\"", "¶10 0\"  b. Amfetamina: \" 14\"Nie\"",
                 "¶10 0\"  c. LSD: \" 14\"Nie\"", "¶10 0\"  d. Kokaina: \" 14\"Nie\"",
                 "¶10 0\"  e. Inne: \" 14\"grzyby\"", "¶10 0\"Jak często: co tydzień\"", "¶10 0\"Ile: 1 g\""}),
          Linie({"¶10 0\"Nie\""}),
          Linie({"¶10 14\"Sporadycznie\"", "¶10 0\"na koncertach\""}),
          {}},
         {"Przyjmuje narkotyki", nullptr, "Przyjmuje narkotyki sporadycznie", nullptr}},
        {9,
         {"RadioButtonDopalaczeTak", "RadioButtonDopalaczeNie", "RadioButtonDopalaczeSporadycznie"},
         {Linie({"¶10 14\"Tak\"", "¶10 0\"Czas trwania nałogu: rok\"", "¶10 0\"Jakie: mefedron\"",
                 "¶10 0\"Jak często: co miesiąc\"", "¶10 0\"Ile: 2 porcje\""}),
          Linie({"¶10 0\"Nie\""}),
          Linie({"¶10 14\"Sporadycznie\"", "¶10 0\"raz w roku\""}),
          {}},
         {"Przyjmuje dopalacze", nullptr, "Przyjmuje dopalacze sporadycznie", nullptr}},
    };
    for (const auto& s : sekcje) {
        for (int stan : {Tak, Nie, Sporadycznie, Zaden}) {
            SCOPED_TRACE(QStringLiteral("sekcja %1, stan %2").arg(s.numer).arg(stan).toStdString());
            MigawkaFormularza m = PelnaPierwszaWizyta();
            // The base snapshot already has the "yes" button set, so each button is written
            // explicitly. Setting only the wanted one would leave two selected.
            for (int r = 0; r < 3; ++r)
                Zaznacz(m, s.radia[r], r == stan);
            const QStringList sekcja = Sekcja(Pierwsza(m), s.numer);
            // Without this check the state with no button would pass even if the section were
            // missing, because both sides would be empty.
            ASSERT_FALSE(sekcja.isEmpty());
            // The first line is the heading, which is the same in every state, so only what
            // follows it is compared.
            EXPECT_EQ(sekcja.mid(1), s.linie[stan]) << Roznica(s.linie[stan], sekcja.mid(1));
            // Only this section's line of the three kinds is in the list, right after the family line.
            const int przed = wyniki.indexOf(QStringLiteral("Ma urazy głowy"));
            // The head injury line comes from the base snapshot in every run. Its presence shows
            // that the list was filled, so finding no line for "no" means something.
            ASSERT_GE(przed, 0);
            const QString wlasny = s.wynik[stan] ? QString::fromUtf8(s.wynik[stan]) : QString();
            // The wording for "yes" is also the beginning of the occasional one: "Pije alkohol"
            // starts "Pije alkohol sporadycznie". One prefix therefore collects both, and a report
            // adding the two together would fail.
            const QString prefiks = QString::fromUtf8(s.wynik[0]);
            QStringList wlasne;
            for (const QString& w : wyniki)
                if (w.startsWith(prefiks))
                    wlasne << w;
            // The expected list has one line or none, so a duplicate fails as well as a missing
            // line.
            EXPECT_EQ(wlasne, wlasny.isEmpty() ? QStringList() : QStringList{wlasny});
        }
    }
}

// Allergy lines only for memos that are not blank.
TEST_F(Psychiatria, UczuleniaTylkoWpisane)
{
    // Blank means only whitespace, line breaks included: " \r\n " must give no line, just like an
    // empty text.
    const struct {
        const char* alergeny;
        const char* leki;
        QStringList linie;
    } przypadki[] = {
        {"pyłki", " \r\n ", Linie({"Uczulony na: pyłki"})},
        {"  ", "penicylina", Linie({"Uczulony na leki: penicylina"})},
        {"", "", {}},
        {"kurz", "aspiryna", Linie({"Uczulony na: kurz", "Uczulony na leki: aspiryna"})},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.alergeny) + "|" + p.leki);
        // A fresh snapshot for each case keeps a memo of the previous one from counting.
        MigawkaFormularza m;
        Tekst(m, "MemoAlergeny", p.alergeny);
        Tekst(m, "MemoUczulenieLeki", p.leki);
        // Only the result lines matter here, so the returned dump is dropped.
        Pierwsza(m);
        QStringList uczulenia;
        for (const QString& w : wyniki)
            if (w.startsWith(QStringLiteral("Uczulony")))
                uczulenia << w;
        EXPECT_EQ(uczulenia, p.linie);
    }
}

// The flags change only sections 2 and 3. Everything else is fixed and matches the snapshot built
// in KolejnaWizyta, so the two have to be edited together.
QStringList KolejnaOczekiwana(bool znane, bool nieznane)
{
    QStringList d = Otwarcie();
    d << Linie({"¶2 14\"1. Ogólne samopoczucie Pacjenta\"", "¶10 0\"lepsze\"", "¶10 0\"śpi dłużej\"",
                "¶2 14\"2. Czy pojawiły się działania niepożądane, o których Pacjent był uprzedzony podczas "
                "poprzedniej wizyty\""});
    // A ticked box gives "Tak" with the memo beneath it, a clear one a single "Nie" even though
    // the memo is filled.
    d << (znane ? Linie({"¶10 14\"Tak\"", "¶10 0\"nudności\""}) : Linie({"¶10 0\"Nie\""}));
    d << L("¶2 14\"3. Czy pojawiły się inne działania niepożądane, o których Pacjent nie był uprzedzony podczas "
           "poprzedniej wizyty\"");
    d << (nieznane ? Linie({"¶10 14\"Tak\"", "¶10 0\"wysypka\""}) : Linie({"¶10 0\"Nie\""}));
    d << Linie({"¶2 14\"4. Diagnoza wg ICD 10\"", "¶10 0\"F32.1\"", "¶2 14\"5. Zaordynowane leczenie \"",
                "¶10 0\"bez zmian\"", "¶2 14\"6. Czy wyjaśniono Pacjentowi językiem zrozumiałym dla Pacjenta\"",
                "¶10 0\"  a. \"Istotę\" jego choroby: \" 14\"Nie\"",
                "¶10 0\"  b. Planowany przebieg leczenia: \" 14\"Tak\"", "¶10 0\"  c. Rokowanie: \" 14\"Nie\"",
                "¶10 0\"  d. Możliwe działania uboczne zastosowanych leków: \" 14\"Tak\"",
                "¶10 0\"  e. Objawy, które jeśli pojawiłyby się w trakcie leczenia powinny skłonić pacjenta do "
                "kontaktu z lekarzem: \"",
                "¶10 14\"\"", "¶2 14\"7. Termin kolejnej wizyty\"", "¶10 0\"12-06-2026\"",
                "¶2 14\"8. Czy Pacjent zgłasza myśli samobójcze\"", "¶10 0\"Nie\""});
    return d;
}

// The follow-up visit with both side-effect boxes ticked and clear.
TEST_F(Psychiatria, KolejnaWizyta)
{
    // One snapshot serves all four combinations. The loop rewrites only the two side-effect boxes,
    // so their memos stay filled when the boxes are clear.
    MigawkaFormularza m;
    Tekst(m, "MemoSamopoczucie", "lepsze\nśpi dłużej");
    Tekst(m, "MemoDzialaniaZnane", "nudności");
    Tekst(m, "MemoDzialaniaNieZnane", "wysypka");
    Tekst(m, "MemoDiagonaza", "F32.1");
    Tekst(m, "MemoLeczenie", "bez zmian");
    Zaznacz(m, "CheckBoxPodsumowaniePrzebieg");
    Zaznacz(m, "CheckBoxPodsumowanieSkutkiUboczne");
    Tekst(m, "AdvEditTerminNastepnejWizyty", "12-06-2026");
    // The box for suicidal thoughts is never ticked here, so this text may appear neither in
    // section 8 nor among the result lines.
    Tekst(m, "MemoSkierowanieSzpital", "nie drukowany bez zaznaczenia");
    // These lines close the list in every combination, after the well-being line and the
    // side-effect lines.
    const QStringList wspolne =
        Linie({"Diagnoza ICD 10: F32.1", "Leczenie: bez zmian", "Termin kolejnej wizyty: 12-06-2026"});
    for (const bool znane : {true, false})
        for (const bool nieznane : {true, false}) {
            SCOPED_TRACE(std::to_string(znane) + std::to_string(nieznane));
            // The snapshot is keyed by the control's name, so the spelling has to stay exactly as
            // the report looks it up. A corrected name would simply read as a clear box.
            Zaznacz(m, "CheckBoxDzoalaniaNiepozadaneZane", znane);
            Zaznacz(m, "CheckBoxDzoalaniaNiepozadaneNieZane", nieznane);
            const QStringList oczekiwane = KolejnaOczekiwana(znane, nieznane);
            const QStringList zrzut = Kolejna(m);
            EXPECT_EQ(zrzut, oczekiwane) << Roznica(oczekiwane, zrzut);
            // The printed report splits this memo into two paragraphs, but the result line keeps
            // the line feed inside.
            QStringList linie{QStringLiteral("Samopoczucie: lepsze\nśpi dłużej")};
            if (znane)
                linie << L("Działania niepożądane [znane]: nudności");
            if (nieznane)
                linie << L("Działania niepożądane [nieznane]: wysypka");
            // Known effects come before unknown ones. With both boxes ticked the list has six
            // lines, with neither four.
            EXPECT_EQ(wyniki, linie + wspolne) << Roznica(linie + wspolne, wyniki);
            EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Badanie psychiatryczne - kolejna wizyta"));
        }
}

// The two contract buttons are always opposite, and the fields of both outcomes are filled either
// way. Only the button can explain which of them gets printed.
MigawkaFormularza Psychologiczne(bool kontrakt)
{
    MigawkaFormularza m;
    Tekst(m, "MemoPsychPowod", "lęk przed egzaminem");
    Zaznacz(m, "CheckBoxPsychPomocTerapetyczna");
    Tekst(m, "AdvComboBoxPsychCzasTrwania", "pół roku");
    Tekst(m, "MemoPsychoTematy", "stres\r\nrelacje");
    Zaznacz(m, "CheckBoxPsychoSamobojstwo");
    Tekst(m, "MemoPsychoSamobSzpital", "Szpital Nowowiejski");
    Tekst(m, "MemoPsychoSamoPsychiatraDorvet", "dr Kowalska");
    Tekst(m, "AdvEditPsychoTermin", "19-06-2026");
    Zaznacz(m, "RadioButtonPsychoKontraktTak", kontrakt);
    Zaznacz(m, "RadioButtonPsychoKontraktNie", !kontrakt);
    Tekst(m, "AdvEditPsychoKontrakIleSPotkan", "10");
    Tekst(m, "MemoPsychoKontrakTemat", "radzenie sobie ze stresem");
    Tekst(m, "AdvEditPsychoKiedyZostanieZawartyKontrakt", "na drugiej wizycie");
    return m;
}

// The psychological visit with and without a contract: the whole dump and the result lines, the
// contract's three lines or the two without.
TEST_F(Psychiatria, PsychologicznaZKontraktemIBez)
{
    // Everything up to the contract heading is the same in both cases, so each case adds only the
    // lines after it.
    const QStringList poczatek = Otwarcie() + Linie({
        "¶2 14\"1. Powód wizyty\"", "¶10 0\"lęk przed egzaminem\"",
        "¶2 14\"2. Czy pacjent korzystał wcześniej z pomocy psychoterapeuty\"", "¶10 14\"Tak\"",
        "¶10 0\"Czas trwania: pół roku\"", "¶10 0\"Poruszane tematy: stres\"", "¶10 0\"relacje\"",
        "¶2 14\"3. Czy Pacjent zgłasza myśli samobójcze\"", "¶10 14\"Tak\"",
        "¶10 0\"Skierowano do szpitala: Szpital Nowowiejski\"", "¶10 0\"Skierowano do psychiatry: dr Kowalska\"",
        "¶2 14\"4. Termin kolejnej wizyty\"", "¶10 0\"19-06-2026\"", "¶2 14\"5. Czy zawarto kontrakt\""});
    // Six lines shared by both outcomes. The therapy duration goes in square brackets here, while
    // the report prints it after a label of its own.
    const QStringList wynikiPoczatek = Linie({"Powód wizyty: lęk przed egzaminem",
                                              "Pacjent korzystał wcześniej z pomocy psychoterapeuty [pół roku]",
                                              "Poruszane tematy: stres\r\nrelacje",
                                              "Zgłasza myśli samobójcze. Skierowano do szpitala: Szpital Nowowiejski",
                                              "Skierowano do psychiatry: dr Kowalska",
                                              "Termin kolejnej wizyty: 19-06-2026"});
    // A contract adds three result lines and its absence two. The number of meetings and the topic
    // may not appear without one.
    const struct {
        bool kontrakt;
        QStringList koniec;
        QStringList wynikiKonca;
    } przypadki[] = {
        {true,
         Linie({"¶10 14\"Tak\"", "¶10 0\"Ilość spotkań: 10\"", "¶10 0\"Temat kontraktu: radzenie sobie ze stresem\""}),
         Linie({"Zawarto kontrakt.", "Ilość spotkań: 10", "Temat: radzenie sobie ze stresem"})},
        {false, Linie({"¶10 0\"Nie\"", "¶10 0\"Kiedy będzie zawarty kontrakt: na drugiej wizycie\""}),
         Linie({"Nie zawarto kontraktu.", "Kontrakt zostanie zawarty: na drugiej wizycie"})},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kontrakt);
        const QStringList zrzut = Psychologiczna(Psychologiczne(p.kontrakt));
        EXPECT_EQ(zrzut, poczatek + p.koniec) << Roznica(poczatek + p.koniec, zrzut);
        EXPECT_EQ(wyniki, wynikiPoczatek + p.wynikiKonca) << Roznica(wynikiPoczatek + p.wynikiKonca, wyniki);
        EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Badanie psychologiczne"));
    }
}

// Without a therapist before and without suicidal thoughts: one "Nie" each; blank topics and a blank
// psychiatrist print nothing and add no line.
TEST_F(Psychiatria, PsychologicznaBezPomocyIMysli)
{
    // The test has two halves on one snapshot: first the boxes stay ticked with two memos blank,
    // then the boxes are cleared with the remaining texts still filled.
    MigawkaFormularza m = Psychologiczne(true);
    // A single space here and a lone line break below must both count as blank, so the label is
    // left out too and not printed with nothing after it.
    Tekst(m, "MemoPsychoTematy", " ");
    Tekst(m, "MemoPsychoSamoPsychiatraDorvet", "\r\n");
    QStringList zrzut = Psychologiczna(m);
    EXPECT_EQ(Sekcja(zrzut, 2), Linie({"¶2 14\"2. Czy pacjent korzystał wcześniej z pomocy psychoterapeuty\"",
                                        "¶10 14\"Tak\"", "¶10 0\"Czas trwania: pół roku\""}));
    EXPECT_EQ(Sekcja(zrzut, 3), Linie({"¶2 14\"3. Czy Pacjent zgłasza myśli samobójcze\"", "¶10 14\"Tak\"",
                                        "¶10 0\"Skierowano do szpitala: Szpital Nowowiejski\""}));
    EXPECT_FALSE(wyniki.join('|').contains(QStringLiteral("Poruszane"))) << wyniki.join('|').toStdString();
    // The lower-case word occurs in the referral line "Skierowano do psychiatry", which is the one
    // that must be missing.
    EXPECT_FALSE(wyniki.join('|').contains(QStringLiteral("psychiatry"))) << wyniki.join('|').toStdString();

    // The therapy duration and the hospital are still filled, so a bare "Nie" shows that they
    // depend on the boxes.
    Zaznacz(m, "CheckBoxPsychPomocTerapetyczna", false);
    Zaznacz(m, "CheckBoxPsychoSamobojstwo", false);
    zrzut = Psychologiczna(m);
    EXPECT_EQ(Sekcja(zrzut, 2).mid(1), Linie({"¶10 0\"Nie\""}));
    EXPECT_EQ(Sekcja(zrzut, 3).mid(1), Linie({"¶10 0\"Nie\""}));
    // With both boxes clear the date of the next visit directly follows the reason, so nothing was
    // added between them.
    EXPECT_EQ(wyniki.mid(0, 2), Linie({"Powód wizyty: lęk przed egzaminem", "Termin kolejnej wizyty: 19-06-2026"}));
}

// A second build holds only its own lines, and its document nothing of the first.
TEST_F(Psychiatria, DrugiWydrukTylkoSwojeLinie)
{
    Pierwsza(PelnaPierwszaWizyta());
    // Makes sure the first build left enough lines behind for a leak into the second to be
    // noticed.
    ASSERT_GT(wyniki.size(), 10);
    const QStringList zrzut = Psychologiczna(Psychologiczne(false));
    // Six lines common to every filled psychological visit here, plus the two for a missing
    // contract.
    EXPECT_EQ(wyniki.size(), 8) << wyniki.join('\n').toStdString();
    EXPECT_EQ(wyniki.first(), QStringLiteral("Powód wizyty: lęk przed egzaminem"));
    // This heading exists only in the first-visit report, so finding it would mean that the old
    // document was kept.
    EXPECT_FALSE(zrzut.join('\n').contains(QStringLiteral("Uczulenia")));
    Pierwsza(MigawkaFormularza());
    // Back to an empty first visit: only the four lines that do not depend on a box, which shows
    // that the list also shrinks.
    EXPECT_EQ(wyniki.size(), 4);
}

// A memo typed into a value that prints on its label's line stays in that paragraph.
TEST_F(Psychiatria, WartoscWieluLiniiJednymAkapitem)
{
    // The referral hospital is treated differently from memos such as the diagnosis, whose later
    // lines become paragraphs of their own.
    MigawkaFormularza m = PelnaPierwszaWizyta();
    Tekst(m, "MemoSkierowanieSzpital", "Szpital Babińskiego\r\nul. Babińskiego 29");
    const QStringList sekcja = Sekcja(Pierwsza(m), 16);
    // Heading, "Tak" and the hospital. A split at the line break would give a fourth entry. The
    // ASSERT also protects the access to index 2 below.
    ASSERT_EQ(sekcja.size(), 3) << sekcja.join('\n').toStdString();
    EXPECT_TRUE(sekcja.at(2).startsWith(QStringLiteral("¶10 0\"Skierowano do szpitala: Szpital Babińskiego")))
        << sekcja.at(2).toStdString();
    // Only the presence of the second line is checked, leaving open how the dump shows the break
    // between the two.
    EXPECT_TRUE(sekcja.at(2).contains(QStringLiteral("ul. Babińskiego 29"))) << sekcja.at(2).toStdString();
    EXPECT_EQ(wyniki.last(), L("Zgłasza myśli samobójcze. Skierowano do szpitala: Szpital Babińskiego\r\nul. "
                               "Babińskiego 29"));
}

// The document form's members, as the wizards call them: failing until the reports are registered,
// then the report and its lines.
TEST_F(Psychiatria, PrzezFormeDokumentu)
{
    // Collects the messages the form would show, so the test can check that neither the failure
    // nor the successful prints raise one.
    wspolne::ZapisKomunikatow komunikaty;
    forma->Komunikaty = &komunikaty;
    const MigawkaFormularza m = Psychologiczne(true);
    // This must run before the registration below. The form's call goes through an empty
    // std::function until then, and calling one throws std::bad_function_call.
    EXPECT_THROW(forma->PrzygotujBadaniePsychologiczne(m, kPacjent, kUrodzona, kDzien, wyniki), std::bad_function_call);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    // The failed call must leave the document empty, not half built.
    EXPECT_TRUE(Zrzut().isEmpty());

    // Registration takes no form as an argument, so it reaches beyond this one. It has to be
    // undone at the end, or a later test expecting unregistered reports would fail.
    mir::raporty::ZarejestrujRaporty();
    komunikaty.pokazane.clear();
    forma->PrzygotujBadaniePsychiatryczne(MigawkaFormularza(), kPacjent, kUrodzona, kDzien, wyniki);
    // The count tells that the psychiatric report ran and replaced the list, as an empty first
    // visit gives exactly four lines.
    EXPECT_EQ(wyniki.size(), 4);
    forma->PrzygotujBadaniePsychiatryczneKolejne(MigawkaFormularza(), kPacjent, kUrodzona, kDzien, wyniki);
    EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Badanie psychiatryczne - kolejna wizyta"));
    forma->PrzygotujBadaniePsychologiczne(m, kPacjent, kUrodzona, kDzien, wyniki);
    // Placed after the last call through the form and before the final checks, which only read
    // results already produced.
    mir::raporty::WyrejestrujRaporty();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('\n').toStdString();
    // The six common lines plus three for the contract. The lines of the two reports built before
    // are gone.
    EXPECT_EQ(wyniki.size(), 9);
    EXPECT_EQ(Zrzut().mid(0, 5), Otwarcie());
}

}  // namespace
}  // namespace raporty_test
