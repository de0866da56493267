/*
 * Pairs stay sorted as they are inserted, so adding, testing and fetching a key share one binary
 * search, while the list of distinct texts keeps a hash set beside it to spot duplicates without a
 * scan.
 */
#include "data/util/UTILStrStrList.h"

#include <algorithm>

qsizetype UTILStrStrList::Miejsce(const QString& klucz) const
{
    const auto it = std::lower_bound(pary_.cbegin(), pary_.cend(), klucz,
                                     [](const QPair<QString, QString>& p, const QString& k) { return p.first < k; });
    return it - pary_.cbegin();
}

void UTILStrStrList::Dodaj(const QString& klucz, const QString& wartosc, bool pominPuste)
{
    if (pominPuste && wartosc.isEmpty())
        return;
    const qsizetype i = Miejsce(klucz);
    // The search also stops at a greater key or at the end, so equality must be tested. With keys
    // "a" and "c", "b" gives 1, which is where it is then inserted.
    if (i < pary_.size() && pary_.at(i).first == klucz)
        return;
    pary_.insert(i, qMakePair(klucz, wartosc));
}

bool UTILStrStrList::Zawiera(const QString& klucz) const
{
    const qsizetype i = Miejsce(klucz);
    return i < pary_.size() && pary_.at(i).first == klucz;
}

QString UTILStrStrList::Pobierz(const QString& klucz) const
{
    const qsizetype i = Miejsce(klucz);
    return i < pary_.size() && pary_.at(i).first == klucz ? pary_.at(i).second : QString();
}

QString UTILStrStrList::PodajKlucz(int i) const
{
    return i >= 0 && i < pary_.size() ? pary_.at(i).first : QString();
}

QString UTILStrStrList::PodajWartosc(int i) const
{
    return i >= 0 && i < pary_.size() ? pary_.at(i).second : QString();
}

bool UTILStrList::DodajUnikalny(const QString& tekst)
{
    if (tekst.isEmpty() || obecne_.contains(tekst))
        return false;
    // Set and list must grow together, or a text could be refused though absent from the list.
    obecne_.insert(tekst);
    teksty_.append(tekst);
    return true;
}

QString UTILStrList::Pozycja(int i) const
{
    return i >= 0 && i < teksty_.size() ? teksty_.at(i) : QString();
}
