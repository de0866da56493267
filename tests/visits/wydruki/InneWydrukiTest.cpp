// The texts the visit window hands its document dialogs, the procedure printout's builders and fields, and
// the shortcuts of the clipboard items.
#include "common/FakeUslugi.h"
#include "data/raport/RaportForm.h"
#include "data/slowniki/Slowniki.h"
#include "patients/WydrukiWizyty.h"
#include "visits/InneWydruki.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace {

using namespace mir::wizyta;

// Builds the small diagnosis list the tests look codes up in. It knows J06 and R50 and nothing
// else, so Z99 or X99 below stand for codes missing from the list.
SL_SlownikList Icd10()
{
    SL_SlownikList l;
    for (const auto& [kod, nazwa] : {std::pair{"J06", "Ostre zakażenie górnych dróg oddechowych"},
                                     std::pair{"R50", "Gorączka o nieznanej przyczynie"}}) {
        SL_Item i;
        // The literals hold Polish letters, so they are read as UTF-8; read as Latin-1 each such
        // letter would turn into two wrong characters.
        i.kod = QString::fromUtf8(kod);
        i.nazwa = QString::fromUtf8(nazwa);
        l.Dodaj(i);
    }
    return l;
}

TEST(InneWydrukiTest, KodyDzieloneNaPrzecinkachIOdstepach)
{
    // Commas, spaces and tabs all separate codes, and a run of separators counts as one: "J06,R50
    // K21\tI10" gives four codes. Text made of separators alone gives an empty list, not a list of
    // empty strings.
    const struct {
        const char* tekst;
        QStringList kody;
    } przypadki[] = {
        {"J06, R50", {"J06", "R50"}},
        {"J06,R50  K21\tI10", {"J06", "R50", "K21", "I10"}},
        {" , ,", {}},
        {"", {}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(PodzielKody(QString::fromLatin1(p.tekst)), p.kody) << p.tekst;
}

TEST(InneWydrukiTest, NazwyZeSlownikaAKodGdyBrak)
{
    // The result has one entry per code, in the order of the codes. Z99 sits in the middle to show
    // that an unknown code keeps its place and stands for itself.
    const SL_SlownikList l = Icd10();
    EXPECT_EQ(NazwyKodow({"J06", "Z99", "R50"}, l),
              (QStringList{QStringLiteral("Ostre zakażenie górnych dróg oddechowych"), QStringLiteral("Z99"),
                           QStringLiteral("Gorączka o nieznanej przyczynie")}));
    EXPECT_TRUE(NazwyKodow({}, l).isEmpty());
}

TEST(InneWydrukiTest, RozpoznanieKliniczneTylkoNaZyczenie)
{
    // Without the request the codes come back unchanged and the clinical diagnosis is dropped;
    // with it the diagnosis follows on a line of its own.
    EXPECT_EQ(ZKlinicznym("J06, R50", false, "Infekcja"), "J06, R50");
    EXPECT_EQ(ZKlinicznym("J06, R50", true, "Infekcja"), "J06, R50\nInfekcja");
    // The line is added also when the clinical diagnosis is empty.
    EXPECT_EQ(ZKlinicznym("J06", true, ""), "J06\n");
}

TEST(InneWydrukiTest, RodzajProceduryWybieraBudowniczego)
{
    // Ordered by kind from 2 upwards, as the loop reads entry rodzaj - 2: kind 2 takes the first
    // name, kind 11 the tenth. A name out of place would be expected for the wrong kind.
    const char* const budowniczowie[] = {
        "PrzygotujWynikEcho", "PrzygotujWynikUSGTetnicDoglowowych", "PrzygotujWynikUSGTetnicKonczynDolnych",
        "PrzygotujWynikUSGZylKonczynDolnych", "PrzygotujWynikUSGTetnicNerkowych", "PrzygotujWynikEchoObciazeniowe",
        "PrzygotujWynikTestuPionizacyjnego", "PrzygotujWynikEchoTEE", "PrzygotujBadaniePodmiotowe",
        "PrzygotujBadaniePrzedmiotowe"};
    for (int rodzaj = 2; rodzaj <= 11; ++rodzaj) {
        // A new fake for each kind, so that its record holds the call of this round alone.
        FakeUslugi u;
        EXPECT_TRUE(ZbudujWynikProcedury(u.wydruki.formCreateWydruk, rodzaj, "Anna Nowak", "1980-03-04", "05-06-2026"));
        EXPECT_EQ(u.wywolania, QStringList{QStringLiteral("TFormCreateWydruk::%1(Anna Nowak,1980-03-04,05-06-2026)")
                                               .arg(QString::fromLatin1(budowniczowie[rodzaj - 2]))})
            << rodzaj;
    }
    // Kinds 1 and 12 lie just outside the range 2 to 11. For these the function returns false and
    // must not have called a builder, so the caller can tell that nothing was prepared.
    for (int rodzaj : {0, 1, 12, 200, -1}) {
        FakeUslugi u;
        EXPECT_FALSE(ZbudujWynikProcedury(u.wydruki.formCreateWydruk, rodzaj, "A", "B", "C")) << rodzaj;
        EXPECT_TRUE(u.wywolania.isEmpty()) << rodzaj;
    }
}

TEST(InneWydrukiTest, OpisProceduryZastepujePolaPoprzedniegoDokumentu)
{
    // The same record goes through the three calls below, as one form serves many printouts. A
    // slot that a call does not fill must therefore be emptied by it.
    uslugi::PolaDokumentu f;
    // What an earlier printout left.
    f.DaneWizyty[SlotRozpoznanie] = QStringLiteral("Z99");
    f.DaneWizyty[SlotKodProcedury] = QStringLiteral("89.00");
    f.ListaZalecenia = {QStringLiteral("stare zalecenie")};
    f.NazwaPola1 = QStringLiteral("Pole");
    f.WartoscPola1 = QStringLiteral("x");

    PacjentOpisuProcedury p;
    p.ImieNazwisko = QStringLiteral("Anna Nowak");
    p.Karta = QStringLiteral("K-7");
    p.Pesel = QStringLiteral("80030412346");  // tenth digit even: a woman
    p.Telefon = QStringLiteral("600100200");
    p.Adres = QStringLiteral("00-001 Warszawa, Polna 1");
    p.DataWizyty = QDate(2026, 6, 5);
    // The Pokaz flags are still at their defaults here. The patient's data are present in p, yet
    // the slots those flags govern must come out empty, and the values left by the earlier
    // printout must go too.
    UstawOpisProcedury(f, QStringLiteral("Konsultacja"), QStringLiteral("wiersz 1\r\nwiersz 2"), p);
    EXPECT_EQ(f.ListaOpis, (QStringList{QStringLiteral("wiersz 1"), QStringLiteral("wiersz 2")}));
    EXPECT_EQ(f.DaneWizyty[SlotNazwaWizyty], QStringLiteral("Konsultacja"));
    EXPECT_EQ(f.DaneWizyty[SlotPacjent], QStringLiteral("Anna Nowak"));
    // The date is written day first with its caption: QDate(2026, 6, 5) becomes "Data wizyty:
    // 05-06-2026".
    EXPECT_EQ(f.DaneWizyty[SlotDataWizyty], QStringLiteral("Data wizyty: 05-06-2026"));
    for (int s : {SlotRozpoznanie, SlotKodProcedury, SlotKarta, SlotPesel, SlotPlec, SlotAdres, SlotTelefon})
        EXPECT_TRUE(f.DaneWizyty[s].isEmpty()) << s;
    EXPECT_TRUE(f.ListaZalecenia.isEmpty());
    EXPECT_TRUE(f.NazwaPola1.isEmpty() && f.WartoscPola1.isEmpty());

    // With the flags set, each value gets its own caption, except the address, which is printed as
    // it stands.
    p.PokazKarte = p.PokazPesel = p.PokazPlec = p.PokazAdres = p.PokazTelefon = true;
    UstawOpisProcedury(f, QStringLiteral("Konsultacja"), QString(), p);
    EXPECT_EQ(f.DaneWizyty[SlotKarta], QStringLiteral("Karta: K-7"));
    EXPECT_EQ(f.DaneWizyty[SlotPesel], QStringLiteral("PESEL: 80030412346"));
    // The tenth digit of 80030412346 is 4, which is even, hence "Żeńska".
    EXPECT_EQ(f.DaneWizyty[SlotPlec], QStringLiteral("Płeć: Żeńska"));
    EXPECT_EQ(f.DaneWizyty[SlotAdres], QStringLiteral("00-001 Warszawa, Polna 1"));
    EXPECT_EQ(f.DaneWizyty[SlotTelefon], QStringLiteral("Telefon: 600100200"));

    // No sex from a PESEL that gives none, no phone line without a phone.
    p.Pesel = QStringLiteral("123");
    p.Telefon.clear();
    // The Pokaz flags are still set from the step before, so an empty slot here is due to the
    // data: "123" has no tenth digit to read the sex from.
    UstawOpisProcedury(f, QStringLiteral("Konsultacja"), QString(), p);
    EXPECT_TRUE(f.DaneWizyty[SlotPlec].isEmpty());
    EXPECT_TRUE(f.DaneWizyty[SlotTelefon].isEmpty());
}

TEST(InneWydrukiTest, SkrotyKopiowaniaDoSchowka)
{
    // Items 1 to 9 take the digit of their number. The tenth has no digit key of its own and takes
    // 0.
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(SkrotSchowka(n).toString(), QStringLiteral("Ctrl+%1").arg(n));
    EXPECT_EQ(SkrotSchowka(10).toString(), QStringLiteral("Ctrl+0"));
}

TEST(InneWydrukiTest, KodUprawnienTylkoZDN)
{
    // The search is for the exact letters "DN" anywhere in the status, even inside a word. Other
    // letter case or a space between them does not match and gives "X".
    const struct {
        const char* status;
        const char* kod;
    } przypadki[] = {
        {"DN", "DN"},
        {"Ubezpieczony, DN do 2026-12-31", "DN"},
        {"xxDNxx", "DN"},
        {"dn", "X"},
        {"Dn", "X"},
        {"", "X"},
        {"Ubezpieczony", "X"},
        {"D N", "X"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(KodUprawnien(QString::fromUtf8(p.status)), QString::fromLatin1(p.kod)) << p.status;
}

TEST(InneWydrukiTest, KodyZNazwamiLiniaNaKod)
{
    SL_SlownikList l = Icd10();
    // A list that knows K21 but has no name for it. This differs from an unknown code: the known
    // code gives an empty line, the unknown one "X99 - X99".
    SL_SlownikList zPustaNazwa = l;
    SL_Item pusta;
    pusta.kod = QStringLiteral("K21");
    zPustaNazwa.Dodaj(pusta);
    const struct {
        const char* kody;
        const SL_SlownikList* lista;
        QStringList linie;
    } przypadki[] = {
        {"J06, R50", &l,
         {"J06 - Ostre zakażenie górnych dróg oddechowych", "R50 - Gorączka o nieznanej przyczynie"}},
        {"  J06 ,, R50  ", &l,
         {"J06 - Ostre zakażenie górnych dróg oddechowych", "R50 - Gorączka o nieznanej przyczynie"}},
        {"X99", &l, {"X99 - X99"}},
        {"J06, K21, X99", &zPustaNazwa, {"J06 - Ostre zakażenie górnych dróg oddechowych", "", "X99 - X99"}},
        {"", &l, {}},
    };
    // The codes go through PodzielKody first, as the raw text of the field would, so stray commas
    // and spaces add no lines.
    for (const auto& p : przypadki)
        EXPECT_EQ(KodyZNazwami(PodzielKody(QString::fromUtf8(p.kody)), *p.lista), p.linie) << p.kody;
}

TEST(InneWydrukiTest, FarmakoterapiaBezRecept)
{
    // The word is removed from both lines, whether or not a space follows it, and the blanks at
    // the ends of the text go with it.
    EXPECT_EQ(Farmakoterapia("Recepta: Paracetamol\nRecepta:Ibuprom 200 "), "Paracetamol\nIbuprom 200");
    // Only the word as written goes.
    EXPECT_EQ(Farmakoterapia("recepta: Paracetamol"), "recepta: Paracetamol");
    // Text with nothing but the word and blanks leaves an empty string.
    EXPECT_EQ(Farmakoterapia("  Recepta:  "), "");
}

TEST(InneWydrukiTest, OpisSkierowaniaFizjoterapeutycznego)
{
    // Builds the stored text with the program's own functions, so the cases do not depend on how a
    // record is written down.
    auto tekst = [](std::initializer_list<std::pair<const char*, const char*>> pola) {
        mir::RaportForm r;
        for (const auto& [n, w] : pola)
            mir::DodajPozycjeRaportu(r, QString::fromUtf8(n), QString::fromUtf8(w));
        return mir::ZamienRaportNaTekst(r);
    };
    // The description has the diagnosis and then three "treatment - region" pairs, joined by ", ".
    // A missing diagnosis is left out together with its comma, but a missing pair keeps its place
    // as " - ". So a treatment stored as number 3 is still printed third, and an empty record
    // gives three blank pairs.
    const struct {
        QString zapis;
        const char* opis;
    } przypadki[] = {
        {tekst({{"ROZPOZNANIEICD10", "J45"}, {"Zabieg 1", "Laser"}, {"Okolice 1", "kolano"}}),
         "J45, Laser - kolano,  - ,  - "},
        {tekst({{"Zabieg 1", "Laser"}, {"Okolice 1", "kolano"}, {"Zabieg 2", "Masaż"}, {"Okolice 2", "plecy"}}),
         "Laser - kolano, Masaż - plecy,  - "},
        {tekst({{"ROZPOZNANIEICD10", "J45"}, {"Zabieg 3", "Krioterapia"}, {"Okolice 3", "bark"}}),
         "J45,  - ,  - , Krioterapia - bark"},
        {QString(), " - ,  - ,  - "},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(OpisSkierowaniaFizjo(p.zapis), QString::fromUtf8(p.opis)) << p.opis;
}

TEST(InneWydrukiTest, ZalacznikiTylkoPlikiTejWizytyZDanych)
{
    // The first directory plays the program's data, the second a place outside them from which
    // nothing may be attached.
    QTemporaryDir dane, obcy;
    ASSERT_TRUE(dane.isValid() && obcy.isValid());
    const QString dok = dane.filePath(QStringLiteral("dokumentacja"));
    ASSERT_TRUE(QDir().mkpath(dok + QStringLiteral("/pod")));
    // The files really exist, so that a row pointing at one of them is turned down for its place,
    // type or visit and not because the file is missing.
    for (const QString& p : {dok + "/a.pdf", dok + "/b.pdf", dok + "/pod/c.pdf", obcy.filePath("tajne.txt")}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // The link's own path lies in the documents folder while its target lies outside, so the
    // target has to be looked at as well.
    ASSERT_TRUE(QFile::link(obcy.filePath("tajne.txt"), dok + "/link.pdf"));

    // A plain name such as a.pdf is found in the dokumentacja folder, while
    // "dokumentacja/pod/c.pdf" is taken from the data directory. Blanks around the visit's number
    // are accepted (" 7 "), but "x7" and an empty number belong to no visit.
    const QList<WierszDokumentacji> wiersze = {
        {4, "7", "Wynik A", "a.pdf"},
        {4, "8", "Innej wizyty", "b.pdf"},
        {5, "7", "Rodzaj 5", "b.pdf"},
        {2, "7", "Skierowanie", "ROZPOZNANIEICD10"},
        {4, " 7 ", "Podfolder", "dokumentacja/pod/c.pdf"},
        {4, "7", "Strona", "https://example.org/wynik.pdf"},
        {4, "7", "Poza danymi", "../../tajne.txt"},
        {4, "7", "Sciezka obca", obcy.filePath("tajne.txt")},
        {4, "7", "Dowiazanie", "link.pdf"},
        {4, "7", "Brak pliku", "brak.pdf"},
        {4, "x7", "Zly numer", "a.pdf"},
        {4, "", "Bez wizyty", "a.pdf"},
    };
    const QList<ZalacznikWizyty> z = ZalacznikiWizyty(wiersze, 7, dane.path());
    QStringList opis;
    // Paths are compared relative to the data directory, as the name of the temporary directory
    // changes with each run.
    for (const ZalacznikWizyty& w : z)
        opis << w.Nazwa + QLatin1Char('=') + QDir(dane.path()).relativeFilePath(w.Plik);
    // Of the twelve rows two remain, in the order in which they were given.
    EXPECT_EQ(opis, (QStringList{"Wynik A=dokumentacja/a.pdf", "Podfolder=dokumentacja/pod/c.pdf"}));

    // A visit not saved yet owns none, also not the rows of no visit.
    EXPECT_TRUE(ZalacznikiWizyty(wiersze, -1, dane.path()).isEmpty());
}

}  // namespace
