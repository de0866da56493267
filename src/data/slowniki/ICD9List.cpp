/*
 * Loads the ICD-9 dictionary from XML and filters it for display. WczytajICD9ObokOkna runs
 * WczytajICD9 on a separate list, and that one parses the file through CzytajSlownikXML and keeps
 * the entries that have sub-entries. ICD9List holds the entries, an upper-case search text for
 * each at the same index, and in Widoczne the indexes that passed the last Filtruj. Loading does
 * not fill Widoczne, so Filtruj has to run before Widoczna returns anything.
 */
#include "data/slowniki/ICD9List.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

#include "data/util/Pliki.h"
#include "data/util/TekstRozdzielany.h"
#include "data/util/ZnacznikiXML.h"
#include "data/widgets/OknoPracy.h"

ICD9List ListaICD9;

ICD9Item ICD9List::Pozycja(int i) const
{
    // An index out of range gives an empty item, not an error.
    if (i < 0 || i >= m_pozycje.size())
        return {};
    return m_pozycje.at(i);
}

void ICD9List::Dodaj(const ICD9Item& item)
{
    m_pozycje.append(item);
    // Must grow in step with m_pozycje, because Filtruj reads both with one index. The text is
    // upper-cased once here so that a search need not do it for every entry.
    m_teksty.append((item.kod + QLatin1Char(' ') + item.nazwa).toUpper());
}

void ICD9List::Wyczysc()
{
    m_pozycje.clear();
    m_teksty.clear();
    // These are indexes into m_pozycje and would point at nothing once it is empty.
    Widoczne.clear();
    FiltrLiter = false;
}

QString ICD9List::NazwaKodu(const QString& kod) const
{
    // Exact, case-sensitive comparison; with duplicate codes the first one wins, and an unknown
    // code gives an empty name.
    for (const ICD9Item& item : m_pozycje)
        if (item.kod == kod)
            return item.nazwa;
    return {};
}

ICD9Item ICD9List::Widoczna(int i) const
{
    if (i < 0 || i >= Widoczne.size())
        return {};
    // i counts visible rows; Widoczne turns it into an index of the full list.
    return Pozycja(Widoczne.at(i));
}

void ICD9List::Filtruj(bool trybLiter, const QString& filtr, const QStringList* ulubione)
{
    // An entry must pass the letter, favourites and text tests to be visible. The text is split at
    // commas and every word must occur somewhere in "kod nazwa", in any order: "ab, 12" finds
    // "12.3 XAB". An empty word matches everything.
    const QString tekst = filtr.trimmed().toUpper();
    QStringList slowa;
    for (const QString& s : mir::RozdzielTekst(tekst, QLatin1Char(',')))
        slowa << s.trimmed();

    QSet<QString> ulubioneKody;
    // Upper-cased here and at the comparison, so case does not matter. A null list switches this
    // test off, while an empty one hides every entry.
    if (ulubione)
        for (const QString& k : *ulubione)
            ulubioneKody.insert(k.toUpper());

    Widoczne.clear();
    for (int i = 0; i < m_pozycje.size(); ++i) {
        const QString& kod = m_pozycje.at(i).kod;
        if (FiltrLiter) {
            // An empty code gives a null character, which counts as not a letter. When FiltrLiter
            // is off, trybLiter has no effect.
            const QChar c = kod.isEmpty() ? QChar() : kod.at(0);
            const bool litera = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
            if (litera != trybLiter)
                continue;
        }
        if (ulubione && !ulubioneKody.contains(kod.toUpper()))
            continue;
        if (!tekst.isEmpty()) {
            const QString& pelny = m_teksty.at(i);
            bool wszystkie = true;
            for (const QString& s : slowa)
                if (!pelny.contains(s)) {
                    wszystkie = false;
                    break;
                }
            if (!wszystkie)
                continue;
        }
        Widoczne.append(i);
    }
}

QString OpisPustejListyICD9()
{
    return QStringLiteral("Lista procedur ICD-9 jest pusta: w folderze danych nie ma pliku icd9_2021_09.xml. Wczytaj "
                          "go w oknie Konfiguracja (strona „Administracja”, przycisk „Wczytaj bazę "
                          "ICD-9...”) albo pozwól go pobrać przy uruchomieniu modułu.");
}

QString PlikICD9() { return mir::DolaczDoFolderu(mir::Foldery().FolderDanych, QStringLiteral("icd9_2021_09.xml")); }

namespace {

struct ZwolnijDokument {
    // libxml2 objects must be released by its own functions, not by delete.
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

struct ZwolnijParser {
    // Freeing the context does not free the document it built, so that has an owner of its own.
    void operator()(xmlParserCtxt* p) const { xmlFreeParserCtxt(p); }
};

void OdrzucEncje(void* kontekst, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    // The callback gets the parser context itself, and _private leads to the flag in
    // CzytajSlownikXML. The flag tells a refused entity from a malformed file, which gets another
    // message.
    auto* parser = static_cast<xmlParserCtxt*>(kontekst);
    *static_cast<bool*>(parser->_private) = true;
    xmlStopParser(parser);
}

QString Atrybut(xmlNode* wezel, const char* nazwa)
{
    xmlChar* v = xmlGetNoNsProp(wezel, reinterpret_cast<const xmlChar*>(nazwa));
    // A missing attribute reads as an empty string; a found one is a copy that has to be released
    // with xmlFree.
    if (!v)
        return {};
    const QString wynik = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return wynik;
}

bool NazwaWezla(const xmlNode* wezel, const char* nazwa)
{
    return wezel->type == XML_ELEMENT_NODE && xmlStrcmp(wezel->name, reinterpret_cast<const xmlChar*>(nazwa)) == 0;
}

// Whitespace between elements is layout, not content: the file's indentation gives no entry sub-entries.
bool MaPodwezly(const xmlNode* wezel)
{
    for (const xmlNode* c = wezel->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE && xmlIsBlankNode(c))
            continue;
        // Any other node counts, even a comment, not just pozycja_slownika.
        return true;
    }
    return false;
}

}  // namespace

QString KomunikatDeklaracjiSlownika(const QString& slownik)
{
    // Ends in a colon and a blank because the file's path is appended to it.
    return QStringLiteral("Plik słownika %1 zawiera deklarację typu dokumentu (DOCTYPE), jakiej opublikowany słownik "
                          "nie ma; słownik nie został wczytany: ").arg(slownik);
}

bool CzytajSlownikXML(const QByteArray& dane, const QString& slownik, const QString& plik, bool zagniezdzone,
                      QList<ICD9Item>& pozycje, QString* blad, const std::function<bool(double)>& krok)
{
    // Every failure leaves through here with false and a message, but a stop asked for by krok
    // returns false and leaves blad untouched. pozycje is first written after the whole parse has
    // succeeded, so no failure leaves part of a dictionary in it.
    const auto zglos = [&](const QString& tekst) {
        if (blad)
            *blad = tekst + QDir::toNativeSeparators(plik);
        return false;
    };
    if (dane.isEmpty() || dane.size() > std::numeric_limits<int>::max())
        return zglos(QStringLiteral("Nie można odczytać pliku słownika %1: ").arg(slownik));
    // libxml2 takes a start tag whole, and compares each of its attributes with all before it. The attributes a
    // document type declares come on top of those the tag spells, so no declaration is taken: the published
    // dictionaries have none.
    switch (mir::SprawdzZnacznikiXML(QByteArrayView(dane), false, [&](double c) { return !krok || krok(0.2 * c); })) {
    case mir::ZnacznikiXML::WGranicach: break;
    case mir::ZnacznikiXML::Przerwano: return false;
    case mir::ZnacznikiXML::ZaDuzoAtrybutow:
        return zglos(QStringLiteral("Plik słownika %1 zawiera element o więcej niż %2 atrybutach, jakiego słownik nie "
                                    "ma; słownik nie został wczytany: ").arg(slownik).arg(mir::kNajwiecejAtrybutowXML));
    case mir::ZnacznikiXML::Deklaracja: return zglos(KomunikatDeklaracjiSlownika(slownik));
    case mir::ZnacznikiXML::Niepoprawne:
        return zglos(QStringLiteral("Plik słownika %1 nie jest poprawnym plikiem XML: ").arg(slownik));
    }
    // Fed a piece at a time, so that a stop is heard between the pieces of a large file.
    const int poczatek = int(std::min<qsizetype>(dane.size(), 4));
    // libxml2 detects the encoding from these first four bytes; the loop goes on right behind
    // them.
    std::unique_ptr<xmlParserCtxt, ZwolnijParser> parser(
        xmlCreatePushParserCtxt(nullptr, nullptr, dane.constData(), poczatek, nullptr));
    if (!parser)
        return zglos(QStringLiteral("Nie można odczytać pliku słownika %1: ").arg(slownik));
    // No network, no DTD loading, no entity substitution; errors are ours to report, not libxml2's to print.
    xmlCtxtUseOptions(parser.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // Even unsubstituted, an entity referenced in an attribute is expanded when the attribute is read,
    // nested entities multiplying it; the published files declare none, so any declaration ends the parse.
    bool encje = false;
    parser->_private = &encje;
    parser->sax->entityDecl = OdrzucEncje;
    constexpr qsizetype kKawalek = 256 * 1024;
    for (qsizetype od = poczatek;;) {
        const qsizetype ile = std::min(kKawalek, dane.size() - od);
        // The last piece must carry the end flag, or libxml2 would not finish the document. A file
        // of 600,000 bytes goes in as 4, 262,144, 262,144 and 75,708 bytes; one of four bytes or
        // fewer gets a single empty last piece.
        const bool ostatni = od + ile >= dane.size();
        xmlParseChunk(parser.get(), dane.constData() + od, int(ile), ostatni ? 1 : 0);
        od += ile;
        if (ostatni || encje || !parser->wellFormed)
            break;
        // The tag check used the first 0.2 of the progress, so half the bytes parsed reports 0.2 +
        // 0.8 * 0.5 = 0.6.
        if (krok && !krok(0.2 + 0.8 * double(od) / double(dane.size()))) {
            // The context would not free the unfinished document, so it is released here before
            // the early return.
            xmlFreeDoc(parser->myDoc);
            parser->myDoc = nullptr;
            return false;
        }
    }
    // Takes the document over from the context; clearing the pointer there leaves a single owner.
    std::unique_ptr<xmlDoc, ZwolnijDokument> dok(parser->myDoc);
    parser->myDoc = nullptr;
    // Tested before well-formedness, because a parse stopped in the middle may leave no usable
    // document and would get the wrong message.
    if (encje)
        return zglos(QStringLiteral("Plik słownika %1 zawiera deklaracje encji XML, których program nie "
                                    "przyjmuje; słownik nie został wczytany: ").arg(slownik));
    if (!dok || !parser->wellFormed)
        return zglos(QStringLiteral("Plik słownika %1 nie jest poprawnym plikiem XML: ").arg(slownik));
    xmlNode* korzen = xmlDocGetRootElement(dok.get());
    if (!korzen || !NazwaWezla(korzen, "komunikat"))
        return zglos(QStringLiteral("Plik słownika %1 nie ma oczekiwanej budowy: ").arg(slownik));
    // Depth first in document order, without recursion: a deeply nested file cannot exhaust the stack.
    QList<xmlNode*> doOdwiedzenia;
    // The list serves as a stack, filled from the last child to the first. With children A, B, C,
    // A is taken first, and its own children then go on top of B, which keeps document order.
    for (xmlNode* w = korzen->last; w; w = w->prev)
        doOdwiedzenia.append(w);
    while (!doOdwiedzenia.isEmpty()) {
        xmlNode* w = doOdwiedzenia.takeLast();
        // Another element is skipped together with all that is inside it.
        if (!NazwaWezla(w, "pozycja_slownika"))
            continue;
        pozycje.append(ICD9Item{Atrybut(w, "kod"), Atrybut(w, "nazwa"),
                                MaPodwezly(w) ? QStringLiteral("T") : QStringLiteral("N")});
        // Without zagniezdzone only direct children of the root are collected.
        if (zagniezdzone)
            for (xmlNode* c = w->last; c; c = c->prev)
                doOdwiedzenia.append(c);
    }
    return true;
}

bool WczytajICD9(const QString& plik, ICD9List& lista, QString* blad, const std::function<bool(double)>& krok)
{
    // A list that already has entries counts as loaded, and the file is not opened; to read it
    // again, empty the list first.
    if (lista.Ilosc() > 0)
        return true;
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) {
        if (blad)
            *blad = QStringLiteral("Nie można odczytać pliku słownika ICD-9: ") + QDir::toNativeSeparators(plik);
        return false;
    }
    // Parsed into a local list, so a failed or stopped read leaves lista as it was.
    QList<ICD9Item> pozycje;
    if (!CzytajSlownikXML(f.readAll(), QStringLiteral("ICD-9"), plik, false, pozycje, blad, krok))
        return false;
    for (const ICD9Item& p : std::as_const(pozycje)) {
        // Entries marked "N", those without sub-entries, are left out of the list.
        if (p.podpozycje != QLatin1String("T"))
            continue;
        lista.Dodaj(p);
        // Turned on only once an entry has been added; from then on Filtruj separates codes that
        // begin with a letter from the others.
        lista.FiltrLiter = true;
    }
    return true;
}

bool WczytajICD9ObokOkna(const QString& plik, ICD9List& lista, QString* blad)
{
    if (lista.Ilosc() > 0)
        return true;
    // The work fills this list and not lista, which therefore keeps its content when the load is
    // stopped or fails.
    ICD9List wczytana;
    bool wczytano = false;
    const bool przerwano = mir::ObokPodOknemPracy(
        QStringLiteral("Trwa wczytywanie słownika ICD-9. Proszę czekać..."),
        [&](const std::function<bool(double)>& krok) {
            try {
                wczytano = WczytajICD9(plik, wczytana, blad, krok);
            } catch (const std::bad_alloc&) {
                // Running out of memory on a large file becomes an ordinary failed load and does
                // not leave the work function as an exception.
                wczytano = false;
            }
        });
    if (przerwano || !wczytano)
        return false;
    // Replaces the whole object, Widoczne and FiltrLiter included, so nothing is visible until the
    // next Filtruj.
    lista = std::move(wczytana);
    return true;
}
