/*
 * Keeps the remembered texts of a form's control in a text file. The reader gives them as a list,
 * the add function puts in a new one under the caller's rule, and the writer replaces the whole
 * file. Adding changes only the list in memory, so it reaches the file only through a later write.
 */
#include "forms/HistoriaFormularza.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include "data/util/Cp1250.h"
#include "data/util/Pliki.h"
#include "data/util/ZapisPliku.h"

namespace mir {

HistoriaFormularza::HistoriaFormularza(const QString& formularz, const QString& kontrolka, const QString& folder)
{
    const QString f = folder.isEmpty() ? FolderProgramu() : folder;
    if (!f.isEmpty())
        plik_ = QDir(f).filePath(formularz + QLatin1Char('_') + kontrolka + QStringLiteral(".txt"));
}

QStringList HistoriaFormularza::Wczytaj() const
{
    if (plik_.isEmpty())
        return {};
    QFile f(plik_);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString tekst = ZUtf8LubCp1250(f.readAll());
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList linie = tekst.split(QLatin1Char('\n'));
    // The writer ends every entry with CR LF, so the split leaves one empty piece over. Only that
    // one goes: an empty entry stored last survives.
    if (!linie.isEmpty() && linie.last().isEmpty())
        linie.removeLast();
    return linie;
}

bool HistoriaFormularza::Zapisz(const QStringList& lista, QString* blad) const
{
    if (plik_.isEmpty())
        return true;
    QByteArray dane;
    for (const QString& s : lista)
        dane += s.toUtf8() + "\r\n";
    return ZapiszPlikCaly(plik_, dane, blad, 0600);
}

bool DodajDoHistorii(QStringList& lista, const QString& tekst, const ZasadaHistorii& zasada)
{
    if (tekst.isEmpty())
        return false;
    const QString wpis = zasada.Przytnij ? tekst.trimmed() : tekst;
    if ((wpis.isEmpty() && !zasada.PustyWpis) || lista.contains(wpis, zasada.Wielkosc))
        return false;
    lista << wpis;
    return true;
}

}  // namespace mir
