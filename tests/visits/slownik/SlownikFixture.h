/*
 * Builds dictionary entries, writes them into global caches and puts a fresh SlownikWybor over
 * them for each test. SetUp empties the caches and installs a loader that counts its calls per
 * kind and, for kind 6, copies the formularze entry under the requested key. A test therefore
 * fills the caches, or formularze and Klucz, before it calls UstawSlownik. TearDown empties the
 * caches again and flags them for reload, since they outlive the test.
 */
#pragma once
// Fixture caches for the dictionary dialog: the six program-wide caches filled by hand, the form
// dictionaries per key, and a loader that refills the kind 6 cache from them as the database loader would.
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "visits/SlownikWybor.h"

#include <QtCore/QMap>

#include <gtest/gtest.h>

namespace slownik_testy {

inline SL_Item Wpis(const QString& nazwa, const QString& grupa = QString(), int id = 1)
{
    SL_Item it;
    it.id = id;
    it.nazwa = nazwa;
    it.grupa = grupa;
    return it;
}

inline SL_Item Lek(const QString& nazwa, const QString& opakowanie, const QString& dawkowanie,
                   const QString& odplatnosc)
{
    SL_Item it = Wpis(nazwa);
    it.opakowanie = opakowanie;
    it.dawkowanie = dawkowanie;
    it.Odplatnosc = odplatnosc;
    return it;
}

// The group is the first character of the code, so J06 falls in group J.
inline SL_Item Icd(const QString& kod, const QString& nazwa)
{
    SL_Item it = Wpis(nazwa, kod.left(1), -1);
    it.kod = kod;
    return it;
}

// The old entries go first, so each call replaces the content. The reload flag is cleared last,
// once the cache holds what the test wants.
inline void Wypelnij(SL_SlownikList& l, const QList<SL_Item>& wpisy)
{
    l.Wyczysc();
    for (const SL_Item& it : wpisy)
        l.Dodaj(it);
    l.PrzeladujSlownik = false;
}

class SlownikTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int r = 1; r <= 6; ++r)
            Wypelnij(*SlownikRodzaju(r), {});
        s.UstawLadowanie([this](int rodzaj, const QString& klucz, int) {
            ++ladowania[rodzaj];
            // An unknown key yields an empty list, which empties the cache.
            if (rodzaj == 6)
                Wypelnij(SlownikOpisowFormularza, formularze.value(klucz));
        });
        ListaWszystkichStanowisk.Wyczysc();
    }
    void TearDown() override
    {
        for (int r = 1; r <= 6; ++r) {
            SlownikRodzaju(r)->Wyczysc();
            SlownikRodzaju(r)->PrzeladujSlownik = true;
        }
        ListaWszystkichStanowisk.Wyczysc();
    }
    QStringList Podpisy() const
    {
        QStringList p;
        for (const auto& w : s.Wiersze)
            p << w.podpis;
        return p;
    }
    QStringList Zaznaczone() const
    {
        QStringList p;
        for (const auto& w : s.Wiersze)
            if (w.zaznaczony)
                p << w.podpis;
        return p;
    }
    int Wiersz(const QString& podpis) const
    {
        for (size_t i = 0; i < s.Wiersze.size(); ++i)
            if (s.Wiersze[i].podpis == podpis)
                return int(i);
        return -1;
    }

    mir::SlownikWybor s;
    QMap<QString, QList<SL_Item>> formularze;
    QMap<int, int> ladowania;
};

}  // namespace slownik_testy
