/*
 * Keeps a sorted list of codes in a text file: CzytajUlubione reads and orders it,
 * DodajDoUlubionych and UsunZUlubionych change the list in memory, and ZapiszUlubione writes it
 * whole. Changes reach the file only when the caller saves.
 */
#include "visits/Ulubione.h"

#include "data/util/ZapisPliku.h"

#include <QtCore/QFile>

#include <algorithm>

namespace mir {

namespace {

bool Mniejszy(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

}  // namespace

QString PlikUlubionych(const QString& folderDanych, int rodzaj, bool naStanowisko, int idStanowiska)
{
    if (folderDanych.isEmpty())
        return QString();
    QString nazwa = QStringLiteral("ulubione_") + QString::number(rodzaj);
    if (naStanowisko)
        nazwa += QLatin1Char('_') + QString::number(idStanowiska);
    nazwa += QStringLiteral(".txt");
    QString folder = folderDanych;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + nazwa;
}

QStringList UporzadkujUlubione(const QStringList& kody)
{
    QStringList wynik;
    for (const QString& k : kody)
        if (!k.trimmed().isEmpty())
            DodajDoUlubionych(wynik, k);
    return wynik;
}

void DodajDoUlubionych(QStringList& ulubione, const QString& kod)
{
    // The binary search relies on a list already sorted by Mniejszy; otherwise duplicates can slip
    // in. With "A10" present, adding "a10" stops at it and inserts nothing, so the first spelling
    // stays.
    auto it = std::lower_bound(ulubione.begin(), ulubione.end(), kod, Mniejszy);
    if (it == ulubione.end() || it->compare(kod, Qt::CaseInsensitive) != 0)
        ulubione.insert(it, kod);
}

void UsunZUlubionych(QStringList& ulubione, const QString& kod)
{
    ulubione.removeIf([&](const QString& k) { return k.compare(kod, Qt::CaseInsensitive) == 0; });
}

bool CzytajLinieUtf8(const QString& plik, QStringList& linie)
{
    // Clearing first means a failed read leaves an empty list, which CzytajUlubione depends on as
    // it ignores the result.
    linie.clear();
    QFile f(plik);
    if (plik.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    QByteArray dane = f.readAll();
    if (dane.startsWith("\xEF\xBB\xBF"))
        dane.remove(0, 3);
    QString tekst = QString::fromUtf8(dane);
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    linie = tekst.split(QLatin1Char('\n'));
    return true;
}

QStringList CzytajUlubione(const QString& plik)
{
    QStringList kody;
    CzytajLinieUtf8(plik, kody);
    // UporzadkujUlubione keeps blanks around a code, so without trimming " I10" and "I10" would
    // both stay.
    for (QString& k : kody)
        k = k.trimmed();
    return UporzadkujUlubione(kody);
}

bool ZapiszUlubione(const QString& plik, const QStringList& ulubione)
{
    if (plik.isEmpty())
        return false;
    QByteArray dane("\xEF\xBB\xBF");
    for (const QString& k : ulubione)
        dane += k.toUtf8() + "\r\n";
    return ZapiszPlikCaly(plik, dane);
}

}  // namespace mir
