// The texts the visit window hands its document dialogs, the procedure printout's builders and fields, and
// the shortcuts of the clipboard items.
#include "common/FakeUslugi.h"
#include "data/Slowniki.h"
#include "patients/WydrukiWizyty.h"
#include "visits/InneWydruki.h"

#include <gtest/gtest.h>

namespace {

using namespace mir::wizyta;

SL_SlownikList Icd10()
{
    SL_SlownikList l;
    for (const auto& [kod, nazwa] : {std::pair{"J06", "Ostre zakażenie górnych dróg oddechowych"},
                                     std::pair{"R50", "Gorączka o nieznanej przyczynie"}}) {
        SL_Item i;
        i.kod = QString::fromUtf8(kod);
        i.nazwa = QString::fromUtf8(nazwa);
        l.Dodaj(i);
    }
    return l;
}

TEST(InneWydrukiTest, KodyDzieloneNaPrzecinkachIOdstepach)
{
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
    const SL_SlownikList l = Icd10();
    EXPECT_EQ(NazwyKodow({"J06", "Z99", "R50"}, l),
              (QStringList{QStringLiteral("Ostre zakażenie górnych dróg oddechowych"), QStringLiteral("Z99"),
                           QStringLiteral("Gorączka o nieznanej przyczynie")}));
    EXPECT_TRUE(NazwyKodow({}, l).isEmpty());
}

TEST(InneWydrukiTest, RozpoznanieKliniczneTylkoNaZyczenie)
{
    EXPECT_EQ(ZKlinicznym("J06, R50", false, "Infekcja"), "J06, R50");
    EXPECT_EQ(ZKlinicznym("J06, R50", true, "Infekcja"), "J06, R50\nInfekcja");
    // The line is added also when the clinical diagnosis is empty.
    EXPECT_EQ(ZKlinicznym("J06", true, ""), "J06\n");
}

TEST(InneWydrukiTest, RodzajProceduryWybieraBudowniczego)
{
    const char* const budowniczowie[] = {
        "PrzygotujWynikEcho", "PrzygotujWynikUSGTetnicDoglowowych", "PrzygotujWynikUSGTetnicKonczynDolnych",
        "PrzygotujWynikUSGZylKonczynDolnych", "PrzygotujWynikUSGTetnicNerkowych", "PrzygotujWynikEchoObciazeniowe",
        "PrzygotujWynikTestuPionizacyjnego", "PrzygotujWynikEchoTEE", "PrzygotujBadaniePodmiotowe",
        "PrzygotujBadaniePrzedmiotowe"};
    for (int rodzaj = 2; rodzaj <= 11; ++rodzaj) {
        FakeUslugi u;
        EXPECT_TRUE(ZbudujWynikProcedury(u.wydruki.formCreateWydruk, rodzaj, "Anna Nowak", "1980-03-04", "05-06-2026"));
        EXPECT_EQ(u.wywolania, QStringList{QStringLiteral("TFormCreateWydruk::%1(Anna Nowak,1980-03-04,05-06-2026)")
                                               .arg(QString::fromLatin1(budowniczowie[rodzaj - 2]))})
            << rodzaj;
    }
    for (int rodzaj : {0, 1, 12, 200, -1}) {
        FakeUslugi u;
        EXPECT_FALSE(ZbudujWynikProcedury(u.wydruki.formCreateWydruk, rodzaj, "A", "B", "C")) << rodzaj;
        EXPECT_TRUE(u.wywolania.isEmpty()) << rodzaj;
    }
}

TEST(InneWydrukiTest, OpisProceduryZastepujePolaPoprzedniegoDokumentu)
{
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
    UstawOpisProcedury(f, QStringLiteral("Konsultacja"), QStringLiteral("wiersz 1\r\nwiersz 2"), p);
    EXPECT_EQ(f.ListaOpis, (QStringList{QStringLiteral("wiersz 1"), QStringLiteral("wiersz 2")}));
    EXPECT_EQ(f.DaneWizyty[SlotNazwaWizyty], QStringLiteral("Konsultacja"));
    EXPECT_EQ(f.DaneWizyty[SlotPacjent], QStringLiteral("Anna Nowak"));
    EXPECT_EQ(f.DaneWizyty[SlotDataWizyty], QStringLiteral("Data wizyty: 05-06-2026"));
    for (int s : {SlotRozpoznanie, SlotKodProcedury, SlotKarta, SlotPesel, SlotPlec, SlotAdres, SlotTelefon})
        EXPECT_TRUE(f.DaneWizyty[s].isEmpty()) << s;
    EXPECT_TRUE(f.ListaZalecenia.isEmpty());
    EXPECT_TRUE(f.NazwaPola1.isEmpty() && f.WartoscPola1.isEmpty());

    p.PokazKarte = p.PokazPesel = p.PokazPlec = p.PokazAdres = p.PokazTelefon = true;
    UstawOpisProcedury(f, QStringLiteral("Konsultacja"), QString(), p);
    EXPECT_EQ(f.DaneWizyty[SlotKarta], QStringLiteral("Karta: K-7"));
    EXPECT_EQ(f.DaneWizyty[SlotPesel], QStringLiteral("PESEL: 80030412346"));
    EXPECT_EQ(f.DaneWizyty[SlotPlec], QStringLiteral("Płeć: Żeńska"));
    EXPECT_EQ(f.DaneWizyty[SlotAdres], QStringLiteral("00-001 Warszawa, Polna 1"));
    EXPECT_EQ(f.DaneWizyty[SlotTelefon], QStringLiteral("Telefon: 600100200"));

    // No sex from a PESEL that gives none, no phone line without a phone.
    p.Pesel = QStringLiteral("123");
    p.Telefon.clear();
    UstawOpisProcedury(f, QStringLiteral("Konsultacja"), QString(), p);
    EXPECT_TRUE(f.DaneWizyty[SlotPlec].isEmpty());
    EXPECT_TRUE(f.DaneWizyty[SlotTelefon].isEmpty());
}

TEST(InneWydrukiTest, SkrotyKopiowaniaDoSchowka)
{
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(SkrotSchowka(n).toString(), QStringLiteral("Ctrl+%1").arg(n));
    EXPECT_EQ(SkrotSchowka(10).toString(), QStringLiteral("Ctrl+0"));
}

}  // namespace
