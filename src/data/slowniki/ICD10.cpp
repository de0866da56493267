/*
 * Reads the ICD-10 file a line at a time and hands an SL_Item for each entry to a callback; the
 * list version is the same reader with a callback that appends. False means only that the file
 * could not be opened, so an empty file gives true and no entries.
 */
#include "data/slowniki/ICD10.h"

#include <QtCore/QFile>
#include <QtCore/QStringConverter>
#include <QtCore/QTextStream>

#include "data/util/Pliki.h"
#include "data/slowniki/Slowniki.h"
#include "data/util/Teksty.h"

QString PlikICD10() { return mir::DolaczDoFolderu(mir::Foldery().FolderDanych, QStringLiteral("icd10_2022_02.txt")); }

QString KomunikatBrakICD10() { return QStringLiteral("Brak aktualnej bazy kodów ICD-10"); }

QString OpisPustejListyICD10()
{
    return QStringLiteral("Lista kodów ICD-10 jest pusta: w folderze danych nie ma pliku icd10_2022_02.txt. Wczytaj "
                          "go w oknie Konfiguracja (strona „Administracja”, przycisk „Wczytaj bazę "
                          "ICD-10...”) albo pozwól go pobrać przy uruchomieniu modułu.");
}

bool WczytajICD10(const QString& plik, SL_SlownikList& lista)
{
    return WczytajICD10(plik, [&lista](const SL_Item& item) { lista.Dodaj(item); });
}

bool WczytajICD10(const QString& plik, const std::function<void(const SL_Item&)>& pozycja)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QTextStream strumien(&f);
    strumien.setEncoding(QStringConverter::Utf8);
    bool pierwsza = true;
    QString linia;
    while (strumien.readLineInto(&linia)) {
        // A byte order mark left on the first line would become part of the first code.
        if (pierwsza && linia.startsWith(QChar(0xFEFF)))
            linia.remove(0, 1);
        pierwsza = false;
        // The length is taken before trimming, so a line of three blanks still yields an entry,
        // with an empty code.
        if (linia.size() <= 2)
            continue;
        SL_Item item;
        // "A00 Cholera" gives kod A00, nazwa Cholera and grupa A; a line without a blank is all
        // code.
        const qsizetype odstep = linia.indexOf(QLatin1Char(' '));
        if (odstep < 0) {
            item.kod = mir::PrzytnijOdstepy(linia);
        } else {
            item.kod = mir::PrzytnijOdstepy(linia.left(odstep));
            item.nazwa = mir::PrzytnijOdstepy(linia.mid(odstep + 1));
        }
        if (!item.kod.isEmpty())
            item.grupa = item.kod.left(1);
        pozycja(item);
    }
    return true;
}
