/*
 * Checks two small containers: a map of texts that keeps its keys sorted and the first value given
 * for each, and a list that refuses empty and repeated texts but keeps the order of adding.
 */
#include <gtest/gtest.h>

#include "data/util/UTILStrStrList.h"

TEST(UTILStrStrList, KolejnoscKluczyIPierwszaWartosc)
{
    UTILStrStrList l;
    l.Dodaj("b", "2");
    l.Dodaj("a", "1");
    // The key "a" is already there, so this value is dropped and five calls leave four entries.
    l.Dodaj("a", "inna");
    l.Dodaj("Z", "z");
    l.Dodaj("ą", "ogonek");
    ASSERT_EQ(l.Liczba(), 4);
    // Code-unit order: upper case before lower case, Polish letters after ASCII.
    EXPECT_EQ(l.PodajKlucz(0), "Z");
    EXPECT_EQ(l.PodajKlucz(1), "a");
    EXPECT_EQ(l.PodajKlucz(2), "b");
    EXPECT_EQ(l.PodajKlucz(3), "ą");
    EXPECT_EQ(l.PodajWartosc(1), "1");
    EXPECT_EQ(l.Pobierz("a"), "1");
    EXPECT_TRUE(l.Zawiera("Z"));
    EXPECT_FALSE(l.Zawiera("z"));
    EXPECT_EQ(l.Pobierz("brak"), "");
    // Index 4 is one past the end; positions out of range give an empty text.
    EXPECT_EQ(l.PodajKlucz(4), "");
    EXPECT_EQ(l.PodajWartosc(4), "");
    EXPECT_EQ(l.PodajWartosc(-1), "");
    l.Wyczysc();
    EXPECT_EQ(l.Liczba(), 0);
}

TEST(UTILStrStrList, PomijaniePustych)
{
    UTILStrStrList l;
    l.Dodaj("k", "", true);
    EXPECT_FALSE(l.Zawiera("k"));
    l.Dodaj("k", "");
    EXPECT_TRUE(l.Zawiera("k"));
    l.Dodaj("k", "pozniej");
    // An empty value still occupies its key, so the later "pozniej" does not replace it.
    EXPECT_EQ(l.Pobierz("k"), "");
    EXPECT_EQ(l.Liczba(), 1);
}

TEST(UTILStrStrList, DuzoKluczyWKolejnosci)
{
    UTILStrStrList l;
    // Keys go in from last to first. Padding to four digits makes text order match number order:
    // "k0002" sorts before "k0010", while "k10" would sort before "k2".
    for (int i = 999; i >= 0; --i)
        l.Dodaj(QStringLiteral("k%1").arg(i, 4, 10, QLatin1Char('0')), QString::number(i));
    ASSERT_EQ(l.Liczba(), 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(l.PodajWartosc(i), QString::number(i));
}

TEST(UTILStrList, BezPustychIPowtorzen)
{
    UTILStrList l;
    EXPECT_FALSE(l.DodajUnikalny(""));
    EXPECT_TRUE(l.DodajUnikalny("Abc"));
    EXPECT_TRUE(l.DodajUnikalny("abc"));
    EXPECT_FALSE(l.DodajUnikalny("Abc"));
    EXPECT_TRUE(l.DodajUnikalny(" "));
    ASSERT_EQ(l.Ilosc(), 3);
    EXPECT_EQ(l.Pozycja(0), "Abc");
    EXPECT_EQ(l.Pozycja(1), "abc");
    EXPECT_EQ(l.Pozycja(2), " ");
}
