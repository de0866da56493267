/*
 * Checks how visits are gathered into report rows, one for each pair of key and patient. Visits
 * are fed through DodajWizyteDoRaportu, and then the list's rows, counts and first and last dates
 * are read back. The order of the calls matters, because each visit is measured against the latest
 * date its row holds so far.
 */
#include <gtest/gtest.h>

#include "data/util/RaportWizytItem.h"

namespace {

QDateTime Dzien(int r, int m, int d)
{
    return QDate(r, m, d).startOfDay();
}

}  // namespace

TEST(RaportWizyt, PrzerwaSzesciuMiesiecyKonczyEpizod)
{
    RaportWizytLista w;
    DodajWizyteDoRaportu(w, 7, 100, Dzien(2024, 1, 1), "J45", "Kowalska Anna", "85061212345", "c", "d");
    DodajWizyteDoRaportu(w, 8, 100, Dzien(2024, 3, 1), "J45", "inne", "", "", "");
    // This is 214 days after March 1, about seven months, so the visit is left out: it neither
    // extends the row nor starts a new one.
    DodajWizyteDoRaportu(w, 8, 100, Dzien(2024, 10, 1), "J45", "", "", "", "");
    ASSERT_EQ(w.Ilosc(), 1);
    const RaportWizytItem& r = w.Pozycja(0);
    EXPECT_EQ(r.liczba, 2);
    EXPECT_EQ(r.pierwsza, Dzien(2024, 1, 1));
    EXPECT_EQ(r.ostatnia, Dzien(2024, 3, 1));
    // The row keeps the values of its first visit; the 8 and "inne" of the second do not replace
    // them.
    EXPECT_EQ(r.idStanowiska, 7);
    EXPECT_EQ(r.tekst1, "Kowalska Anna");
    EXPECT_EQ(r.tekst2, "85061212345");
}

TEST(RaportWizyt, KluczIPacjentRozdzielajaWiersze)
{
    RaportWizytLista w;
    DodajWizyteDoRaportu(w, 1, 1, Dzien(2024, 5, 10), "A", "", "", "", "");
    // Keys are compared with letter case, so "a" starts a row of its own.
    DodajWizyteDoRaportu(w, 1, 1, Dzien(2024, 5, 11), "a", "", "", "", "");
    DodajWizyteDoRaportu(w, 1, 2, Dzien(2024, 5, 12), "A", "", "", "", "");
    // An earlier visit moves the first date back; 182 days (5.98 months) still count.
    DodajWizyteDoRaportu(w, 1, 1, Dzien(2024, 5, 1), "A", "", "", "", "");
    // The gap runs from the latest visit, May 10, not from the one just added: from May 1 it would
    // be 191 days, too long to count.
    DodajWizyteDoRaportu(w, 1, 1, Dzien(2024, 11, 8), "A", "", "", "", "");
    // 183 days after the latest visit is six whole months: not counted.
    DodajWizyteDoRaportu(w, 1, 1, Dzien(2025, 5, 10), "A", "", "", "", "");
    ASSERT_EQ(w.Ilosc(), 3);
    // Rows stay in the order in which their first visits came.
    EXPECT_EQ(w.Pozycja(0).klucz, "A");
    EXPECT_EQ(w.Pozycja(0).liczba, 3);
    EXPECT_EQ(w.Pozycja(0).pierwsza, Dzien(2024, 5, 1));
    EXPECT_EQ(w.Pozycja(0).ostatnia, Dzien(2024, 11, 8));
    EXPECT_EQ(w.Pozycja(1).klucz, "a");
    EXPECT_EQ(w.Pozycja(2).idPacjenta, 2);
    w.Wyczysc();
    EXPECT_EQ(w.Ilosc(), 0);
    DodajWizyteDoRaportu(w, 1, 1, Dzien(2024, 5, 10), "A", "", "", "", "");
    EXPECT_EQ(w.Pozycja(0).liczba, 1);
}

// A list of many rows finds each row as a short one does: before the index, when it is made, after it, and
// again from the start once cleared.
TEST(RaportWizyt, DlugaListaLiczyJakKrotka)
{
    RaportWizytLista w;
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        // Each pair of key and patient occurs once per loop: i = 4 gives key "2" with patient 1,
        // and i = 5 the same key with patient 2. A search by key alone would merge them.
        for (int i = 0; i < 200; ++i)
            DodajWizyteDoRaportu(w, 1, 1 + i % 2, Dzien(2024, 1, 1), QString::number(i / 2), "", "", "", "");
        // These visits come 31 days later, so each must find its existing row and raise the count
        // to 2.
        for (int i = 0; i < 200; ++i)
            DodajWizyteDoRaportu(w, 1, 1 + i % 2, Dzien(2024, 2, 1), QString::number(i / 2), "", "", "", "");
        ASSERT_EQ(w.Ilosc(), 200);
        for (int i = 0; i < 200; ++i) {
            EXPECT_EQ(w.Pozycja(i).klucz, QString::number(i / 2)) << i;
            EXPECT_EQ(w.Pozycja(i).idPacjenta, 1 + i % 2) << i;
            EXPECT_EQ(w.Pozycja(i).liczba, 2) << i;
            EXPECT_EQ(w.Pozycja(i).ostatnia, Dzien(2024, 2, 1)) << i;
        }
        w.Wyczysc();
    }
}

// The values all differ, so two arguments swapped on the way to their fields would show.
TEST(RaportWizyt, UtworzNodeItem)
{
    const auto n = UtworzNodeItem(1, 2, "x", "y", 3);
    EXPECT_EQ(n->liczba1, 1);
    EXPECT_EQ(n->liczba2, 2);
    EXPECT_EQ(n->tekst1, "x");
    EXPECT_EQ(n->tekst2, "y");
    EXPECT_EQ(n->liczba3, 3);
}
