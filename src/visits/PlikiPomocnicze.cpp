#include "visits/PlikiPomocnicze.h"

#include "data/slowniki/ICD10.h"
#include "data/slowniki/ICD9List.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "data/util/ZapisPliku.h"
#include "visits/Pisownia.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>
#include <QtCore/QTemporaryDir>

namespace mir {

namespace {

// The published lists are a few megabytes; a file far larger is not one of them.
constexpr qint64 kNajwiekszyPlik = 64LL * 1024 * 1024;

bool Blad(QString* blad, const QString& tekst, const QString& plik)
{
    if (blad)
        *blad = tekst + QDir::toNativeSeparators(plik);
    return false;
}

bool SprawdzICD10(const QString& plik, QString* blad)
{
    QByteArray dane;
    if (!CzytajPlikCaly(plik, dane))
        return Blad(blad, QStringLiteral("Nie można odczytać pliku: "), plik);
    // Stateless: a file cut inside a letter ends in an error, not in a sequence left pending.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString tekst = utf8.decode(dane);
    const QString zlyPlik = QStringLiteral("Plik nie jest bazą kodów ICD-10 (plik XML Centrum e-Zdrowia albo plik "
                                           "tekstowy UTF-8 z kodem i nazwą w każdym wierszu): ");
    if (utf8.hasError() || dane.contains('\0'))
        return Blad(blad, zlyPlik, plik);
    SL_SlownikList lista;
    if (!WczytajICD10(plik, lista) || lista.Ilosc() == 0)
        return Blad(blad, zlyPlik, plik);
    // A code, or a range of codes in a chapter heading: "J06", "J06.9", "A00-A09".
    static const QRegularExpression kod(
        QStringLiteral("^[A-Z][0-9][0-9A-Z](\\.[0-9A-Z]{1,4})?(-[A-Z][0-9][0-9A-Z](\\.[0-9A-Z]{1,4})?)?$"));
    int dobre = 0;
    for (int i = 0; i < lista.Ilosc(); ++i)
        if (kod.match(lista.Element(i).kod).hasMatch() && !lista.Element(i).nazwa.isEmpty())
            ++dobre;
    if (dobre * 10 < lista.Ilosc() * 9)
        return Blad(blad, zlyPlik, plik);
    return true;
}

// Markup, not the text list: the first character after a byte-order mark and blanks opens a tag.
bool JestXML(const QByteArray& dane)
{
    qsizetype i = dane.startsWith("\xef\xbb\xbf") ? 3 : 0;
    while (i < dane.size() && (dane.at(i) == ' ' || dane.at(i) == '\t' || dane.at(i) == '\r' || dane.at(i) == '\n'))
        ++i;
    return i < dane.size() && dane.at(i) == '<';
}

// The ICD-10 list as the e-health centre publishes it, in the ICD-9 file's XML form, made into the text list
// the program reads: an entry a line, its code, a blank and its name, every level of the classification in
// the file's order. `zrodlo` names the chosen file in the reason.
bool ICD10ZXML(QByteArray& dane, const QString& zrodlo, QString* blad)
{
    QList<ICD9Item> pozycje;
    if (!CzytajSlownikXML(dane, QStringLiteral("ICD-10"), zrodlo, true, pozycje, blad))
        return false;
    QString tekst;
    for (const ICD9Item& p : std::as_const(pozycje)) {
        // One line each: a name broken over lines in the markup is joined, a code never holds a blank.
        const QString kod = p.kod.simplified().remove(QLatin1Char(' '));
        if (!kod.isEmpty())
            tekst += kod + QLatin1Char(' ') + p.nazwa.simplified() + QLatin1Char('\n');
    }
    if (tekst.isEmpty())
        return Blad(blad, QStringLiteral("Plik słownika ICD-10 nie zawiera pozycji słownika: "), zrodlo);
    dane = tekst.toUtf8();
    return true;
}

bool SprawdzICD9(const QString& plik, QString* blad)
{
    ICD9List lista;
    QString powod;
    if (!WczytajICD9(plik, lista, &powod)) {
        if (blad)
            *blad = powod;
        return false;
    }
    if (lista.Ilosc() == 0)
        return Blad(blad, QStringLiteral("Plik nie zawiera pozycji klasyfikacji ICD-9: "), plik);
    return true;
}

bool SprawdzPisownie(const QString& plik, QString* blad)
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mirovel-pakiet-XXXXXX"));
    if (!folder.isValid())
        return Blad(blad, QStringLiteral("Nie można utworzyć folderu tymczasowego dla pliku: "), plik);
    PlikiSlownika pliki;
    QString powod;
    if (!RozpakujSlownikPakietu(plik, folder.path(), pliki, powod)) {
        if (blad)
            *blad = powod;
        return false;
    }
    SlownikPisowni slownik;
    if (!slownik.WczytajPliki(pliki.aff, pliki.dic))
        return Blad(blad, QStringLiteral("Pakiet nie zawiera słownika do sprawdzania pisowni: "), plik);
    return true;
}

}  // namespace

bool SprawdzPlikPomocniczy(RodzajPlikuPomocniczego rodzaj, const QString& plik, QString* blad)
{
    const QFileInfo info(plik);
    if (!info.isFile())
        return Blad(blad, QStringLiteral("Nie można odczytać pliku: "), plik);
    if (info.size() == 0 || info.size() > kNajwiekszyPlik)
        return Blad(blad, QStringLiteral("Plik jest pusty lub zbyt duży: "), plik);
    switch (rodzaj) {
    case RodzajPlikuPomocniczego::ICD10: return SprawdzICD10(plik, blad);
    case RodzajPlikuPomocniczego::ICD9: return SprawdzICD9(plik, blad);
    case RodzajPlikuPomocniczego::Pisownia: return SprawdzPisownie(plik, blad);
    }
    return false;
}

bool WstawPlikPomocniczy(RodzajPlikuPomocniczego rodzaj, const QString& zrodlo, const QString& cel, QString* blad)
{
    const QFileInfo info(zrodlo);
    if (!info.isFile() || info.size() > kNajwiekszyPlik)
        return Blad(blad, QStringLiteral("Nie można odczytać pliku: "), zrodlo);
    // Read once: what is checked is exactly what is written, even if the chosen file changes meanwhile.
    QByteArray dane;
    if (!CzytajPlikCaly(zrodlo, dane))
        return Blad(blad, QStringLiteral("Nie można odczytać pliku: "), zrodlo);
    if (rodzaj == RodzajPlikuPomocniczego::ICD10 && JestXML(dane) && !ICD10ZXML(dane, zrodlo, blad))
        return false;
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mirovel-plik-XXXXXX"));
    if (!folder.isValid())
        return Blad(blad, QStringLiteral("Nie można utworzyć folderu tymczasowego dla pliku: "), zrodlo);
    const QString kopia = folder.filePath(QFileInfo(cel).fileName());
    if (!ZapiszPlikCaly(kopia, dane, blad))
        return false;
    QString powod;
    if (!SprawdzPlikPomocniczy(rodzaj, kopia, &powod)) {
        // The reason names the file the user chose, not the private copy.
        if (blad)
            *blad = powod.replace(QDir::toNativeSeparators(kopia), QDir::toNativeSeparators(zrodlo));
        return false;
    }
    QDir().mkpath(QFileInfo(cel).absolutePath());
    return ZapiszPlikCaly(cel, dane, blad);
}

bool WczytajPlikPomocniczyZDysku(const PlikPomocniczy& p, const std::function<QString()>& wybierz, PytaniaIKomunikaty& k)
{
    const QString zrodlo = wybierz ? wybierz() : QString();
    if (zrodlo.isEmpty())
        return false;
    QString blad;
    if (!WstawPlikPomocniczy(p.Rodzaj, zrodlo, p.Plik, &blad)) {
        k.Pokaz(QStringLiteral("Plik nie został wczytany.\n\n") + blad);
        return false;
    }
    switch (p.Rodzaj) {
    case RodzajPlikuPomocniczego::ICD10: SlownikRozpoznan.PrzeladujSlownik = true; break;
    case RodzajPlikuPomocniczego::ICD9: ListaICD9.Wyczysc(); break;
    case RodzajPlikuPomocniczego::Pisownia: break;
    }
    k.Pokaz(QStringLiteral("Plik [") + p.Nazwa + QStringLiteral("] został wczytany."));
    return true;
}

QString OpisPlikuPomocniczego(RodzajPlikuPomocniczego rodzaj)
{
    switch (rodzaj) {
    case RodzajPlikuPomocniczego::ICD10:
        return QStringLiteral("Potrzebny jest polski słownik ICD-10 opublikowany przez Centrum e-Zdrowia: plik XML "
                              "w postaci, w jakiej go udostępnia (plik .xml, jak słownik ICD-9), albo plik tekstowy "
                              "UTF-8, w którym każdy wiersz to kod i nazwa (np. \"J06.9 Ostre zakażenie górnych "
                              "dróg oddechowych\").");
    case RodzajPlikuPomocniczego::ICD9:
        return QStringLiteral("Potrzebny jest polski słownik procedur medycznych ICD-9 opublikowany przez Centrum "
                              "e-Zdrowia w postaci XML (plik .xml).");
    case RodzajPlikuPomocniczego::Pisownia:
        return QStringLiteral("Potrzebny jest pakiet słownika języka polskiego do sprawdzania pisowni (plik .oxt).");
    }
    return {};
}

QString PytanieOPlikZDysku(const PlikPomocniczy& p, bool bezAdresu)
{
    const QString brak = p.Pytanie.section(QStringLiteral("\r\n\r\n"), 0, 0);
    const QString pytanie = QStringLiteral("\r\n\r\n") + OpisPlikuPomocniczego(p.Rodzaj)
                            + QStringLiteral("\r\nCzy chcesz wskazać na dysku ten plik, pobrany wcześniej przez "
                                             "gabinet?");
    if (bezAdresu)
        return brak + QStringLiteral("\r\n\r\nPliku nie można pobrać: adres serwera pobierania nie jest ustawiony.")
               + pytanie;
    return QStringLiteral("Nie pobrano pliku [") + p.Nazwa + QStringLiteral("].") + pytanie;
}

QString FiltrPlikuPomocniczego(RodzajPlikuPomocniczego rodzaj)
{
    switch (rodzaj) {
    case RodzajPlikuPomocniczego::ICD10:
        return QStringLiteral("Baza kodów ICD-10 (*.xml *.txt);;Wszystkie pliki (*)");
    case RodzajPlikuPomocniczego::ICD9: return QStringLiteral("Baza kodów ICD-9 (*.xml);;Wszystkie pliki (*)");
    case RodzajPlikuPomocniczego::Pisownia:
        return QStringLiteral("Słownik języka polskiego (*.oxt);;Wszystkie pliki (*)");
    }
    return {};
}

}  // namespace mir
