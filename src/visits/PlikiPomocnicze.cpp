#include "visits/PlikiPomocnicze.h"

#include "data/net/PobieranieHTTP.h"
#include "data/slowniki/ICD10.h"
#include "data/slowniki/ICD9List.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "data/util/ZapisPliku.h"
#include "data/util/ZnacznikiXML.h"
#include "data/widgets/OknoPracy.h"
#include "visits/Pisownia.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>

#include <algorithm>
#include <new>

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

// Thrown through the list's reader to stop it.
struct Zatrzymano {};

bool SprawdzICD10(const QString& plik, QString* blad, const std::function<bool(double)>& krok)
{
    const QString zlyPlik = QStringLiteral("Plik nie jest bazą kodów ICD-10 (plik XML Centrum e-Zdrowia albo plik "
                                           "tekstowy UTF-8 z kodem i nazwą w każdym wierszu): ");
    {
        QByteArray dane;
        if (!CzytajPlikCaly(plik, dane))
            return Blad(blad, QStringLiteral("Nie można odczytać pliku: "), plik);
        // Stateless: a file cut inside a letter ends in an error, not in a sequence left pending.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString tekst = utf8.decode(dane);
        if (utf8.hasError() || dane.contains('\0'))
            return Blad(blad, zlyPlik, plik);
    }
    // A code, or a range of codes in a chapter heading: "J06", "J06.9", "A00-A09".
    static const QRegularExpression kod(
        QStringLiteral("^[A-Z][0-9][0-9A-Z](\\.[0-9A-Z]{1,4})?(-[A-Z][0-9][0-9A-Z](\\.[0-9A-Z]{1,4})?)?$"));
    // The entries as the program reads them, counted as they come: the published list, kept whole, would take
    // hundreds of megabytes and most of the load's time only to be counted.
    qint64 pozycji = 0;
    qint64 dobre = 0;
    const bool odczytany = WczytajICD10(plik, [&](const SL_Item& p) {
        // How far the reading got is not known from its entries: the middle of it.
        if (++pozycji % 4096 == 0 && krok && !krok(0.5))
            throw Zatrzymano();
        if (kod.match(p.kod).hasMatch() && !p.nazwa.isEmpty())
            ++dobre;
    });
    if (!odczytany || pozycji == 0 || dobre * 10 < pozycji * 9)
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

// How deep the centre's dictionary may nest, its root included: the classification has a few levels. The reader
// keeps a record of every element still open, so a file of nothing but opening tags would take gigabytes.
constexpr int kNajglebiej = 256;

// The ICD-10 list as the e-health centre publishes it, in the ICD-9 file's XML form (CzytajSlownikXML's rules: the
// root "komunikat", its "pozycja_slownika" elements and those nested in them at any depth, the attributes kod and
// nazwa, no entity declared), made into the text list the program reads: an entry a line, its code, a blank and
// its name, every level of the classification in the file's order. The file is read as a stream, a piece at a
// time, and the list grows as it goes: the published file, tens of megabytes, never stands in memory as a tree.
// `zrodlo` names the chosen file in the reason; `krok` hears how far the reading got, and stops it (false with
// no reason) once it says false.
bool ICD10ZXML(QByteArray& dane, const QString& zrodlo, QString* blad, const std::function<bool(double)>& krok)
{
    const auto zglos = [&](const QString& tekst) { return Blad(blad, tekst, zrodlo); };
    // The reader takes a tag whole, however many attributes it has (those a document type declares on top of those
    // spelt), before the stop is looked at again.
    switch (SprawdzZnacznikiXML(QByteArrayView(dane), false, [&](double czesc) { return !krok || krok(0.1 * czesc); })) {
    case ZnacznikiXML::WGranicach: break;
    case ZnacznikiXML::Przerwano: return false;
    case ZnacznikiXML::ZaDuzoAtrybutow:
        return zglos(QStringLiteral("Plik słownika ICD-10 zawiera element o więcej niż %1 atrybutach, jakiego słownik "
                                    "nie ma; słownik nie został wczytany: ").arg(kNajwiecejAtrybutowXML));
    case ZnacznikiXML::Deklaracja: return zglos(KomunikatDeklaracjiSlownika(QStringLiteral("ICD-10")));
    case ZnacznikiXML::Niepoprawne:
        return zglos(QStringLiteral("Plik słownika ICD-10 nie jest poprawnym plikiem XML: "));
    }
    QBuffer plik(&dane);
    if (!plik.open(QIODevice::ReadOnly))
        return zglos(QStringLiteral("Nie można odczytać pliku słownika ICD-10: "));
    // Read from a device, the reader decodes the bytes a piece at a time; handed them all at once, it would hold
    // the whole file decoded beside them.
    QXmlStreamReader xml(&plik);
    const QString kPozycja = QStringLiteral("pozycja_slownika");
    QByteArray lista;
    QString linie;  // the lines not yet encoded
    int glebokosc = 0;   // of the element open now, the root's 1
    int pozycji = 0;     // open elements that are entries, each inside the previous one, the first in the root
    bool obcy = false;   // the root is not the dictionary's: the file is read on only to tell a damaged one
    for (qint64 i = 1; !xml.atEnd(); ++i) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // Even unused, an entity may be expanded on reading, nested ones multiplying it; the published files
            // declare none.
            if (!xml.entityDeclarations().isEmpty())
                return zglos(QStringLiteral("Plik słownika ICD-10 zawiera deklaracje encji XML, których program nie "
                                            "przyjmuje; słownik nie został wczytany: "));
            break;
        case QXmlStreamReader::StartElement:
            if (++glebokosc > kNajglebiej)
                return zglos(QStringLiteral("Plik słownika ICD-10 nie jest poprawnym plikiem XML: "));
            if (glebokosc == 1) {
                obcy = xml.name() != QLatin1String("komunikat");
            } else if (!obcy && glebokosc == pozycji + 2 && xml.name() == kPozycja) {
                ++pozycji;
                // The attributes outside any namespace, as written or as the file's declarations give them.
                QString kod, nazwa;
                for (const QXmlStreamAttribute& a : xml.attributes()) {
                    if (!a.namespaceUri().isEmpty())
                        continue;
                    if (a.name() == QLatin1String("kod"))
                        kod = a.value().toString();
                    else if (a.name() == QLatin1String("nazwa"))
                        nazwa = a.value().toString();
                }
                // One line each: a name broken over lines in the markup is joined, a code never holds a blank.
                kod = kod.simplified().remove(QLatin1Char(' '));
                if (!kod.isEmpty())
                    linie += kod + QLatin1Char(' ') + nazwa.simplified() + QLatin1Char('\n');
                if (linie.size() >= 64 * 1024) {
                    lista += linie.toUtf8();
                    linie.resize(0);
                }
            }
            break;
        case QXmlStreamReader::EndElement:
            if (glebokosc == pozycji + 1 && pozycji > 0)
                --pozycji;
            --glebokosc;
            break;
        default: break;
        }
        if (i % 256 == 0 && krok && !krok(0.1 + 0.9 * double(plik.pos()) / double(std::max<qsizetype>(dane.size(), 1))))
            return false;
    }
    if (xml.hasError())
        return zglos(QStringLiteral("Plik słownika ICD-10 nie jest poprawnym plikiem XML: "));
    if (obcy)
        return zglos(QStringLiteral("Plik słownika ICD-10 nie ma oczekiwanej budowy: "));
    lista += linie.toUtf8();
    if (lista.isEmpty())
        return zglos(QStringLiteral("Plik słownika ICD-10 nie zawiera pozycji słownika: "));
    dane = std::move(lista);
    return true;
}

bool SprawdzICD9(const QString& plik, QString* blad, const std::function<bool(double)>& krok)
{
    ICD9List lista;
    QString powod;
    if (!WczytajICD9(plik, lista, &powod, krok)) {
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

// A file larger than the program takes is refused as such, before anything of it is read.
bool RozmiarPliku(qint64 rozmiar, const QString& plik, QString* blad)
{
    if (rozmiar == 0 || rozmiar > kNajwiekszyPlik)
        return Blad(blad, QStringLiteral("Plik jest pusty lub zbyt duży: "), plik);
    return true;
}

// As SprawdzPlikPomocniczy; `krok` hears how far the check got and stops it (false, no reason) once it says false.
bool Sprawdz(RodzajPlikuPomocniczego rodzaj, const QString& plik, QString* blad, const std::function<bool(double)>& krok)
{
    const QFileInfo info(plik);
    if (!info.isFile())
        return Blad(blad, QStringLiteral("Nie można odczytać pliku: "), plik);
    if (!RozmiarPliku(info.size(), plik, blad))
        return false;
    switch (rodzaj) {
    case RodzajPlikuPomocniczego::ICD10:
        try {
            return SprawdzICD10(plik, blad, krok);
        } catch (const Zatrzymano&) {
            return false;
        }
    case RodzajPlikuPomocniczego::ICD9: return SprawdzICD9(plik, blad, krok);
    case RodzajPlikuPomocniczego::Pisownia: return SprawdzPisownie(plik, blad);
    }
    return false;
}

}  // namespace

bool SprawdzPlikPomocniczy(RodzajPlikuPomocniczego rodzaj, const QString& plik, QString* blad)
{
    return Sprawdz(rodzaj, plik, blad, {});
}

bool WstawPlikPomocniczy(RodzajPlikuPomocniczego rodzaj, const QString& zrodlo, const QString& cel, QString* blad,
                         const std::function<bool(double)>& krok)
{
    // Once told to stop, the work stops for good, whatever the step says after.
    bool zatrzymano = false;
    const auto dalej = [&](double czesc) { return !(zatrzymano = zatrzymano || (krok && !krok(czesc))); };
    const QFileInfo info(zrodlo);
    if (!info.isFile())
        return Blad(blad, QStringLiteral("Nie można odczytać pliku: "), zrodlo);
    if (!RozmiarPliku(info.size(), zrodlo, blad))
        return false;
    // Read once: what is checked is exactly what is written, even if the chosen file changes meanwhile.
    QByteArray dane;
    if (!CzytajPlikCaly(zrodlo, dane))
        return Blad(blad, QStringLiteral("Nie można odczytać pliku: "), zrodlo);
    if (!RozmiarPliku(dane.size(), zrodlo, blad))
        return false;
    if (rodzaj == RodzajPlikuPomocniczego::ICD10 && JestXML(dane)) {
        // The conversion is most of the work.
        const auto czescKonwersji = [&](double czesc) { return dalej(0.1 + 0.6 * czesc); };
        if (!ICD10ZXML(dane, zrodlo, blad, czescKonwersji))
            return false;
    }
    if (!dalej(0.7))
        return false;
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mirovel-plik-XXXXXX"));
    if (!folder.isValid())
        return Blad(blad, QStringLiteral("Nie można utworzyć folderu tymczasowego dla pliku: "), zrodlo);
    const QString kopia = folder.filePath(QFileInfo(cel).fileName());
    if (!ZapiszPlikCaly(kopia, dane, blad))
        return false;
    if (!dalej(0.75))
        return false;
    QString powod;
    if (!Sprawdz(rodzaj, kopia, &powod, [&](double czesc) { return dalej(0.75 + 0.2 * std::clamp(czesc, 0.0, 1.0)); })) {
        if (zatrzymano)
            return false;
        // The reason names the file the user chose, not the private copy.
        if (blad)
            *blad = powod.replace(QDir::toNativeSeparators(kopia), QDir::toNativeSeparators(zrodlo));
        return false;
    }
    // The last moment to stop: from here the list is replaced.
    if (!dalej(0.95))
        return false;
    QDir().mkpath(QFileInfo(cel).absolutePath());
    return ZapiszPlikCaly(cel, dane, blad);
}

OdczytListyICD10 WczytajICD10ObokOkna(const QString& plik, SL_SlownikList& lista)
{
    // The published list is some 680,000 entries: seconds of reading.
    SL_SlownikList wczytana;
    bool odczytany = false;
    const bool przerwano = ObokPodOknemPracy(
        QStringLiteral("Trwa wczytywanie słownika ICD-10. Proszę czekać..."),
        [&](const std::function<bool(double)>& krok) {
            qint64 pozycji = 0;
            try {
                odczytany = WczytajICD10(plik, [&](const SL_Item& p) {
                    if (++pozycji % 4096 == 0 && !krok(-1))
                        throw Zatrzymano();
                    wczytana.Dodaj(p);
                });
            } catch (const Zatrzymano&) {
                odczytany = false;
            } catch (const std::bad_alloc&) {
                odczytany = false;
            }
        });
    if (przerwano)
        return OdczytListyICD10::Przerwana;
    if (!odczytany)
        return OdczytListyICD10::Brak;
    if (lista.Ilosc() == 0) {
        const bool przeladuj = lista.PrzeladujSlownik;
        lista = std::move(wczytana);
        lista.PrzeladujSlownik = przeladuj;
    } else {
        for (int i = 0; i < wczytana.Ilosc(); ++i)
            lista.Dodaj(wczytana.Element(i));
    }
    return OdczytListyICD10::Wczytana;
}

namespace {

// `zrodlo` put in place of p.Plik by WstawPlikPomocniczy beside the window's thread under the wait window (the
// published ICD-10 list is tens of megabytes of XML: seconds of work), and the list it holds read afresh at its next
// use. False with the reason in `blad`, or with none when "Przerwij" stopped it before the list was replaced (a stop
// that came too late finds the new list in place, and true).
bool WstawObokOkna(const PlikPomocniczy& p, const QString& zrodlo, QString* blad)
{
    bool wstawiony = false;
    ObokPodOknemPracy(QStringLiteral("Trwa wczytywanie pliku [") + p.Nazwa + QStringLiteral("]. Proszę czekać..."),
                      [&](const std::function<bool(double)>& krok) {
                          try {
                              wstawiony = WstawPlikPomocniczy(p.Rodzaj, zrodlo, p.Plik, blad, krok);
                          } catch (const std::bad_alloc&) {
                              wstawiony = false;
                              if (blad)
                                  *blad = QStringLiteral("Za mało pamięci, aby wczytać plik: ") +
                                          QDir::toNativeSeparators(zrodlo);
                          }
                      });
    if (!wstawiony)
        return false;
    switch (p.Rodzaj) {
    case RodzajPlikuPomocniczego::ICD10: SlownikRozpoznan.PrzeladujSlownik = true; break;
    case RodzajPlikuPomocniczego::ICD9: ListaICD9.Wyczysc(); break;
    case RodzajPlikuPomocniczego::Pisownia: break;
    }
    return true;
}

}  // namespace

bool WczytajPlikPomocniczyZDysku(const PlikPomocniczy& p, const std::function<QString()>& wybierz, PytaniaIKomunikaty& k)
{
    const QString zrodlo = wybierz ? wybierz() : QString();
    if (zrodlo.isEmpty())
        return false;
    QString blad;
    if (!WstawObokOkna(p, zrodlo, &blad)) {
        // Stopped: nothing changed, as the user asked.
        if (!blad.isEmpty())
            k.Pokaz(QStringLiteral("Plik nie został wczytany.\n\n") + blad);
        return false;
    }
    k.Pokaz(QStringLiteral("Plik [") + p.Nazwa + QStringLiteral("] został wczytany."));
    return true;
}

int PobierzPlikPomocniczy(const PlikPomocniczy& p, const QString& adres, PytaniaIKomunikaty* k,
                          const UstawieniaSieci& siec)
{
    return PobierzPlikZPytaniem(nullptr, adres, p.Plik, p.Pytanie, p.Nazwa, false, k, siec,
                                [&p, &adres](const QString& pobrany, QString* blad) {
                                    if (WstawObokOkna(p, pobrany, blad))
                                        return true;
                                    // The reason names what was downloaded, not its private copy.
                                    if (blad)
                                        blad->replace(QDir::toNativeSeparators(pobrany), adres);
                                    return false;
                                });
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
