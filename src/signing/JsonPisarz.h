#pragma once
// A JSON text written piece by piece, in the order the pieces come. Qt's own JSON objects sort their keys,
// and the signing service's requests are described key by key, so they are written here instead.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVector>

class JsonPisarz {
public:
    void Obiekt();
    void KoniecObiektu();
    void Tablica();
    void KoniecTablicy();
    /// The name of the next member of the open object.
    void Klucz(const QString& klucz);
    void Tekst(const QString& tekst);
    void Liczba(qint64 liczba);
    void Logiczna(bool wartosc);

    /// Shorthands for a member with its value.
    void Tekst(const QString& klucz, const QString& tekst) { Klucz(klucz); Tekst(tekst); }
    void Liczba(const QString& klucz, qint64 liczba) { Klucz(klucz); Liczba(liczba); }
    void Logiczna(const QString& klucz, bool wartosc) { Klucz(klucz); Logiczna(wartosc); }

    /// The text written so far, in UTF-8, without white space between the pieces.
    const QByteArray& Wynik() const { return tekst_; }

    /// `tekst` as a JSON string with its quotes: quotes, backslashes and control characters escaped,
    /// everything else as it stands in UTF-8.
    static QByteArray Napis(const QString& tekst);

private:
    void Wartosc();  // the comma before a value that is not the first of its array

    QByteArray tekst_;
    QVector<bool> pierwszy_;  // one level per open object or array: nothing written in it yet
    bool poKluczu_ = false;
};
