#pragma once
// Two small text lists: a key-ordered key-to-text list and a list of distinct non-empty texts.
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

/// Keys are unique and kept in ascending order of their UTF-16 code units (case-sensitive, so "Z" comes
/// before "a"); a key keeps the first value it was given.
class UTILStrStrList {
public:
    UTILStrStrList() = default;

    /// Nothing when `pominPuste` and the value is empty; otherwise inserts the pair in key order unless the
    /// key is already present.
    void Dodaj(const QString& klucz, const QString& wartosc, bool pominPuste = false);
    bool Zawiera(const QString& klucz) const;
    /// The key's value; "" for a missing key.
    QString Pobierz(const QString& klucz) const;
    int Liczba() const { return int(pary_.size()); }
    /// Key / value at a position in key order; "" for a position outside the list.
    QString PodajKlucz(int i) const;
    QString PodajWartosc(int i) const;
    void Wyczysc() { pary_.clear(); }

private:
    qsizetype Miejsce(const QString& klucz) const;  // first position whose key is not below `klucz`
    QList<QPair<QString, QString>> pary_;
};

/// Texts in the order they were added, none empty, none twice (exact, case-sensitive comparison).
class UTILStrList {
public:
    UTILStrList() = default;

    /// False for an empty text or one already in the list; otherwise appends it and returns true.
    bool DodajUnikalny(const QString& tekst);
    int Ilosc() const { return int(teksty_.size()); }
    /// The text at a position from 0 to Ilosc() - 1; "" outside.
    QString Pozycja(int i) const;

private:
    QStringList teksty_;
    QSet<QString> obecne_;
};
