/*
 * Finds the words of a text, checks them against a Hunspell dictionary and keeps a list of words
 * to ignore. SlownikPisowni::Wczytaj first tries a dictionary package, which
 * RozpakujSlownikPakietu follows from manifest to configuration to the .aff and .dic files, and
 * then falls back to a dictionary on the system. Poprawne and Podpowiedzi work once a dictionary
 * is loaded, converting each word to the dictionary's encoding. ListaIgnorowanych stands apart
 * from the dictionary: it keeps a sorted list in step with a text file. The word finders share
 * JestSeparatorem, so they agree on where a word ends.
 */
#include "visits/Pisownia.h"

#include "data/net/Archiwum.h"
#include "data/util/Pliki.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>

#include <hunspell.hxx>
#include <iconv.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>

namespace mir {

bool JestSeparatorem(QChar c)
{
    const char16_t u = c.unicode();
    // Digits separate words too, so "B12" leaves just "B" to check.
    if (u >= u'0' && u <= u'9')
        return true;
    switch (u) {
    case u' ': case u'.': case u':': case u',': case u';': case u'_': case u'-': case u'!': case u'?':
    case u'=': case u'(': case u')': case u'[': case u']': case u'{': case u'}': case u'/': case u'&':
    case u'%': case u'$': case u'\u00A7': case u'"': case u'+': case u'*': case u'~': case u'#': case u'\r':
    // The document's own breaks stand where the text had CR.
    case u'\n': case u'\u2028': case u'\u2029':
    // Polish quotes and dashes: a word in „quotes” is checked, not flagged with its marks.
    case u'\u201E': case u'\u201D': case u'\u201C': case u'\u00AB': case u'\u00BB': case u'\u2013': case u'\u2014':
    case u'\u2026':
        return true;
    default:
        return false;
    }
}

bool JestSeparatorem(const QString& tekst, int pozycja)
{
    // A position past the end counts as a separator and a negative one does not. SlowoPrzy relies
    // on the first rule to stop at the end of the text without a length check of its own.
    if (pozycja < 0 || pozycja >= tekst.size())
        return pozycja >= tekst.size();
    return JestSeparatorem(tekst.at(pozycja));
}

QString TekstPozycjiKontrolki(const QString& tekst)
{
    QString wynik = tekst;
    // Each line break shrinks to one character, which moves all later positions: in "a\r\nb" the
    // "b" goes from 3 to 2. Ranges found in the result therefore fit the result and not the
    // original text.
    wynik.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    return wynik;
}

QVector<ZakresSlowa> SlowaDoSprawdzenia(const QString& tekst, bool koniecTekstu)
{
    QVector<ZakresSlowa> slowa;
    const int n = int(tekst.size());
    // -1 means that the scan is between words; otherwise this is the index where the current word
    // began.
    int poczatek = -1;
    for (int i = 0; i < n; ++i) {
        const bool sep = JestSeparatorem(tekst.at(i));
        if (poczatek < 0) {
            if (!sep)
                poczatek = i;
        } else if (sep) {
            slowa.push_back({poczatek, i - poczatek});
            poczatek = -1;
        }
    }
    // A word that runs up to the end has no separator after it. For "Ala ma" the loop yields {0,
    // 3}; {4, 2} is added here only when koniecTekstu is false, otherwise that last word is left
    // out.
    if (poczatek >= 0 && !koniecTekstu)
        slowa.push_back({poczatek, n - poczatek});
    return slowa;
}

ZakresSlowa SlowoPrzy(const QString& tekst, int p)
{
    // Walks left from p to the nearest separator and starts one past it. In "Ala ma" with p = 5 it
    // meets the blank at 3, so start is 4, and the walk to the right ends at 6, giving {4, 2}.
    int start = p;
    while (start > 0) {
        if (JestSeparatorem(tekst, start)) {
            ++start;
            break;
        }
        --start;
    }
    // The loop above stops at 0 without looking at it; a separator there starts no word.
    if (start == 0 && JestSeparatorem(tekst, 0) && p > 0)
        start = 1;
    // When p itself is on a separator, start has moved past it, and the answer is an empty range
    // at p. In "Ala ma" p = 3 gives {3, 0}, so a position just behind a word does not find that
    // word.
    if (start > p)
        return {p, 0};
    int koniec = p;
    while (!JestSeparatorem(tekst, koniec))
        ++koniec;
    return {start, koniec - start};
}

// --- the ignore list

QStringList ListaIgnorowanych::Uporzadkuj(QStringList slowa)
{
    // Zawiera searches by halves and needs exactly this order. Because the sort is stable, the
    // first of several spellings that differ only in case is the one kept below: "EKG", "ekg"
    // leaves "EKG".
    std::stable_sort(slowa.begin(), slowa.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList wynik;
    for (const QString& s : slowa) {
        if (s.isEmpty())
            continue;
        if (wynik.isEmpty() || wynik.last().compare(s, Qt::CaseInsensitive) != 0)
            wynik.append(s);
    }
    return wynik;
}

void ListaIgnorowanych::WczytajZawsze(const QString& plik)
{
    slowa_.clear();
    plik_ = plik;
    const QFileInfo info(plik);
    // Time and size are noted before the file is read, so a change made during the reading differs
    // from the noted state and the next Wczytaj loads again. A file that does not exist is noted
    // as an invalid time and size -1, with an empty list.
    czas_ = info.exists() ? info.lastModified() : QDateTime();
    rozmiar_ = info.exists() ? info.size() : -1;
    QFile f(plik);
    if (plik.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    QString tekst = QString::fromUtf8(f.readAll());
    // A byte order mark must not become part of the first word; Zapisz puts one at the start of
    // the file.
    if (tekst.startsWith(QChar(0xFEFF)))
        tekst.remove(0, 1);
    QStringList slowa;
    for (QString linia : tekst.split(QLatin1Char('\n'))) {
        if (linia.endsWith(QLatin1Char('\r')))
            linia.chop(1);
        slowa.append(linia);
    }
    slowa_ = Uporzadkuj(slowa);
}

void ListaIgnorowanych::Wczytaj(const QString& plik)
{
    const QFileInfo info(plik);
    const QDateTime czas = info.exists() ? info.lastModified() : QDateTime();
    const qint64 rozmiar = info.exists() ? info.size() : -1;
    // The list in memory is kept while path, time and size are all unchanged, which spares reading
    // the file at each check.
    if (plik == plik_ && czas == czas_ && rozmiar == rozmiar_)
        return;
    WczytajZawsze(plik);
}

bool ListaIgnorowanych::Zawiera(const QString& slowo) const
{
    // Must be the same comparison as in Uporzadkuj; with another one the search could miss words
    // that are in the list.
    const auto mniejsze = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    const auto it = std::lower_bound(slowa_.cbegin(), slowa_.cend(), slowo, mniejsze);
    return it != slowa_.cend() && it->compare(slowo, Qt::CaseInsensitive) == 0;
}

bool ListaIgnorowanych::Zapisz(const QString& plik) const
{
    // QSaveFile writes to a temporary file and replaces the old one on commit, so a failed write
    // leaves the previous list in place.
    QSaveFile f(plik);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray dane("\xEF\xBB\xBF");
    for (const QString& s : slowa_)
        dane += s.toUtf8() + "\r\n";
    return f.write(dane) == dane.size() && f.commit();
}

bool ListaIgnorowanych::Dodaj(const QString& plik, const QString& slowo)
{
    // Reads the file anew first, so that words written to it since the last load are not lost when
    // the whole list is saved again.
    WczytajZawsze(plik);
    if (!Zawiera(slowo))
        slowa_ = Uporzadkuj(slowa_ << slowo);
    const bool ok = Zapisz(plik);
    plik_.clear();  // the next Wczytaj follows the file as written
    return ok;
}

bool ListaIgnorowanych::Usun(const QString& plik, const QString& slowo)
{
    WczytajZawsze(plik);
    // Case is ignored as in Zawiera, so removing "ekg" also removes "EKG". The file is written
    // again even when nothing matched.
    slowa_.erase(std::remove_if(slowa_.begin(), slowa_.end(),
                                [&](const QString& s) { return s.compare(slowo, Qt::CaseInsensitive) == 0; }),
                 slowa_.end());
    const bool ok = Zapisz(plik);
    plik_.clear();
    return ok;
}

// --- the dictionary package

namespace {

// Generous for a dictionary (Polish: about 5 MB of words) yet a bound for a crafted package.
constexpr zip_uint64_t NajwiekszyPlikSlownika = 64u * 1024u * 1024u;
constexpr zip_uint64_t NajwiekszyPlikXml = 1024u * 1024u;

struct Zip {
    zip_t* za = nullptr;
    ~Zip()
    {
        // Closes the archive without writing anything back, on whichever return the function
        // leaves by.
        if (za)
            zip_discard(za);
    }
};

struct Xml {
    xmlDocPtr doc = nullptr;
    ~Xml()
    {
        if (doc)
            xmlFreeDoc(doc);
    }
};

// Reads one entry whole into `dane`. False when the entry is missing, does not state its size,
// exceeds `limit`, or holds fewer or more bytes than it states.
bool CzytajWpis(zip_t* za, const QString& sciezka, zip_uint64_t limit, QByteArray& dane)
{
    zip_stat_t st;
    zip_stat_init(&st);
    const QByteArray nazwa = sciezka.toUtf8();
    // The stated size is compared with the limit before any memory is reserved for it.
    if (zip_stat(za, nazwa.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > limit)
        return false;
    zip_file_t* f = zip_fopen_index(za, st.index, 0);
    if (!f)
        return false;
    dane.resize(qsizetype(st.size));
    zip_int64_t razem = 0;
    // One zip_fread may return less than was asked for, so reading goes on until the stated size
    // is reached; 0 or an error ends it early and the length check below fails.
    while (razem < zip_int64_t(st.size)) {
        const zip_int64_t n = zip_fread(f, dane.data() + razem, st.size - zip_uint64_t(razem));
        if (n <= 0)
            break;
        razem += n;
    }
    char zapas;
    const bool ponad = zip_fread(f, &zapas, 1) > 0;  // more than the entry declared
    zip_fclose(f);
    return razem == zip_int64_t(st.size) && !ponad;
}

// No network, no DTD loaded, no entity expanded; a document that declares a DTD at all is refused.
bool CzytajXml(const QByteArray& dane, Xml& xml)
{
    // The size fits an int because callers read these entries with the limit of NajwiekszyPlikXml.
    // Even a refused document stays in `xml`, which frees it.
    xml.doc = xmlReadMemory(dane.constData(), int(dane.size()), nullptr, nullptr,
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    return xml.doc && !xml.doc->intSubset && !xml.doc->extSubset && xmlDocGetRootElement(xml.doc);
}

QString Atrybut(xmlNodePtr n, const char* nazwa)
{
    // Namespaced attributes ("manifest:full-path", "oor:name") are looked up by their local name.
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        if (xmlStrcmp(a->name, BAD_CAST nazwa) == 0) {
            // libxml2 allocates this string, so it has to be released with xmlFree once copied. A
            // null result becomes an empty QString.
            xmlChar* w = xmlNodeListGetString(n->doc, a->children, 1);
            const QString wynik = QString::fromUtf8(reinterpret_cast<const char*>(w));
            xmlFree(w);
            return wynik;
        }
    }
    return QString();
}

QString Tekst(xmlNodePtr n)
{
    xmlChar* w = xmlNodeGetContent(n);
    // The content of all nested elements is joined, so a value wrapped in its own element is found
    // as well; the blanks and line breaks around it are trimmed.
    const QString wynik = QString::fromUtf8(reinterpret_cast<const char*>(w)).trimmed();
    xmlFree(w);
    return wynik;
}

bool Nazwany(xmlNodePtr n, const char* nazwa)
{
    return n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST nazwa) == 0;
}

// The configuration file the manifest names.
QString PlikKonfiguracji(xmlNodePtr n)
{
    // Goes through the siblings in document order and into each one's children, so the first
    // matching entry wins. The media type is compared by its beginning because parameters may
    // follow it.
    for (; n; n = n->next) {
        if (Nazwany(n, "file-entry")
            && Atrybut(n, "media-type").startsWith(QLatin1String("application/vnd.sun.star.configuration-data"))) {
            return Atrybut(n, "full-path");
        }
        const QString w = n->children ? PlikKonfiguracji(n->children) : QString();
        if (!w.isEmpty())
            return w;
    }
    return QString();
}

// The locations of the first node whose Format is DICT_SP.
bool PierwszySlownikSP(xmlNodePtr n, QStringList& miejsca)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        // Other elements are just containers to look into. A "node" is first judged by its own
        // "prop" children and searched deeper only if its Format does not match, as with a node
        // that merely groups others.
        if (!Nazwany(n, "node")) {
            if (PierwszySlownikSP(n->children, miejsca))
                return true;
            continue;
        }
        QString format;
        QStringList m;
        for (xmlNodePtr p = n->children; p; p = p->next) {
            if (!Nazwany(p, "prop"))
                continue;
            const QString nazwa = Atrybut(p, "name");
            if (nazwa == QLatin1String("Format"))
                format = Tekst(p);
            else if (nazwa == QLatin1String("Locations"))
                m = Tekst(p).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        }
        if (format == QLatin1String("DICT_SP")) {
            miejsca = m;
            return true;
        }
        if (PierwszySlownikSP(n->children, miejsca))
            return true;
    }
    return false;
}

// "%origin%/x.aff" relative to the configuration file's folder, as a safe path inside the package.
bool Miejsce(const QString& miejsce, const QString& folderKonfiguracji, QString& sciezka)
{
    QString m = miejsce;
    if (m.startsWith(QLatin1String("%origin%"), Qt::CaseInsensitive)) {
        // "%origin%" is 8 characters long. With the folder "dicts", "%origin%/pl.aff" is cut to
        // "pl.aff" and becomes "dicts/pl.aff".
        QString reszta = m.mid(8);
        if (reszta.startsWith(QLatin1Char('/')))
            reszta.remove(0, 1);
        m = folderKonfiguracji.isEmpty() ? reszta : folderKonfiguracji + QLatin1Char('/') + reszta;
    }
    // The check comes after joining, so it judges the complete path that will be looked up in the
    // package.
    return BezpiecznaSciezka(m, sciezka) && !sciezka.isEmpty();
}

}  // namespace

// Works in stages, each of which sets `blad` and returns false when it fails: check all entries,
// read the manifest, read the configuration it names, pick the two files, write them into
// `folder`. The paths in `pliki` are filled one by one after each write, so they are meant to be
// used only after true.
bool RozpakujSlownikPakietu(const QString& oxt, const QString& folder, PlikiSlownika& pliki, QString& blad)
{
    Zip zip;
    int kod = 0;
    zip.za = zip_open(QFile::encodeName(oxt).constData(), ZIP_RDONLY, &kod);
    if (!zip.za) {
        blad = QStringLiteral("Nie można otworzyć pakietu słownika");
        return false;
    }
    const zip_int64_t liczba = zip_get_num_entries(zip.za, 0);
    // All entries are checked before any is read, so one that is refused rejects the whole
    // package, even if the dictionary does not need it.
    for (zip_int64_t i = 0; i < liczba; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        QString sciezka;
        if (zip_stat_index(zip.za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)
            || !WpisZipDozwolony(zip.za, st, sciezka, blad)) {
            // WpisZipDozwolony may have given its own reason; the general message is used only
            // when there is none.
            if (blad.isEmpty())
                blad = QStringLiteral("Błąd odczytu pakietu słownika");
            return false;
        }
    }
    QByteArray dane;
    Xml manifest;
    if (!CzytajWpis(zip.za, QStringLiteral("META-INF/manifest.xml"), NajwiekszyPlikXml, dane)
        || !CzytajXml(dane, manifest)) {
        blad = QStringLiteral("Pakiet słownika bez czytelnego manifestu");
        return false;
    }
    QString xcu;
    if (!BezpiecznaSciezka(PlikKonfiguracji(xmlDocGetRootElement(manifest.doc)), xcu) || xcu.isEmpty()) {
        blad = QStringLiteral("Manifest nie wskazuje konfiguracji słowników");
        return false;
    }
    Xml konfiguracja;
    if (!CzytajWpis(zip.za, xcu, NajwiekszyPlikXml, dane) || !CzytajXml(dane, konfiguracja)) {
        blad = QStringLiteral("Brak czytelnej konfiguracji słowników: %1").arg(xcu);
        return false;
    }
    QStringList miejsca;
    if (!PierwszySlownikSP(xmlDocGetRootElement(konfiguracja.doc), miejsca)) {
        blad = QStringLiteral("Pakiet nie zawiera słownika pisowni");
        return false;
    }
    // Locations are relative to the configuration file's folder: "dicts/a.xcu" gives "dicts". A
    // file at the top of the package gives an empty folder, which Miejsce handles without adding a
    // slash.
    const int ukosnik = int(xcu.lastIndexOf(QLatin1Char('/')));
    const QString folderXcu = ukosnik >= 0 ? xcu.left(ukosnik) : QString();
    QString aff, dic;
    for (const QString& m : miejsca) {
        QString s;
        if (!Miejsce(m, folderXcu, s)) {
            blad = QStringLiteral("Niedozwolone położenie słownika: %1").arg(m);
            return false;
        }
        // The first file of each kind is taken, and locations with other endings are passed over.
        if (s.endsWith(QLatin1String(".aff"), Qt::CaseInsensitive) && aff.isEmpty())
            aff = s;
        else if (s.endsWith(QLatin1String(".dic"), Qt::CaseInsensitive) && dic.isEmpty())
            dic = s;
    }
    if (aff.isEmpty() || dic.isEmpty()) {
        blad = QStringLiteral("Słownik pisowni bez plików .aff i .dic");
        return false;
    }
    for (const auto& [wewnatrz, cel] : {std::pair{aff, &pliki.aff}, std::pair{dic, &pliki.dic}}) {
        // Only the file name is kept, so both files land directly in `folder` whatever folders
        // they had in the package.
        const QString nazwa = QFileInfo(wewnatrz).fileName();
        QString pelna;
        if (!CzytajWpis(zip.za, wewnatrz, NajwiekszyPlikSlownika, dane) || !SciezkaWFolderze(folder, nazwa, pelna)) {
            blad = QStringLiteral("Nie można odczytać pliku słownika: %1").arg(wewnatrz);
            return false;
        }
        QFile f(pelna);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dane) != dane.size()) {
            blad = QStringLiteral("Nie można zapisać pliku słownika: %1").arg(pelna);
            return false;
        }
        *cel = pelna;
    }
    return true;
}

// --- the dictionary

SlownikPisowni::SlownikPisowni() = default;
SlownikPisowni::~SlownikPisowni() = default;

namespace {

// A Hunspell word list starts with the number of its words.
bool PlikiSlownikaCzytelne(const QString& aff, const QString& dic)
{
    // Hunspell's constructor reports no failure, so unusable files have to be recognised before it
    // is called.
    QFile a(aff), d(dic);
    if (!a.open(QIODevice::ReadOnly) || a.size() == 0 || !d.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const QByteArray pierwsza = d.readLine(64).trimmed();
    // The conversion has to stand to the left of `ok`, because it is what sets it. Text that is no
    // number gives 0 and fails, as does a count of zero.
    return pierwsza.toLongLong(&ok) > 0 && ok;
}

bool Przekoduj(const QByteArray& z, const QByteArray& na, const QByteArray& dane, QByteArray& wynik)
{
    iconv_t cd = iconv_open(na.constData(), z.constData());
    if (cd == iconv_t(-1))
        return false;
    // Room for four bytes per input byte, the longest a character gets in UTF-8, and a few to
    // spare. Three input bytes reserve 16; if 5 are written, `miejsce` ends at 11 and the result
    // is cut to 5.
    wynik.resize(dane.size() * 4 + 4);
    char* we = const_cast<char*>(dane.constData());
    size_t zostalo = size_t(dane.size());
    char* wy = wynik.data();
    size_t miejsce = size_t(wynik.size());
    // False when a character has no counterpart in the target encoding or when the input ends in
    // the middle of one.
    const bool ok = iconv(cd, &we, &zostalo, &wy, &miejsce) != size_t(-1) && zostalo == 0;
    iconv_close(cd);
    wynik.resize(wynik.size() - qsizetype(miejsce));
    return ok;
}

}  // namespace

bool SlownikPisowni::WczytajPliki(const QString& aff, const QString& dic)
{
    if (!PlikiSlownikaCzytelne(aff, dic))
        return false;
    // Built beside the current dictionary, which is replaced only after the files have passed the
    // check, so a refused pair leaves the object as it was.
    auto h = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    // In capitals, because the comparisons with "UTF-8" elsewhere are exact.
    kodowanie_ = QByteArray::fromStdString(h->get_dict_encoding()).toUpper();
    // Hunspell's default for an affix file that names no encoding.
    if (kodowanie_.isEmpty())
        kodowanie_ = "ISO8859-1";
    hunspell_ = std::move(h);
    // The remembered answers came from the previous dictionary and may be wrong for this one.
    pamiec_.clear();
    return true;
}

void SlownikPisowni::Wczytaj(const QString& pakiet, const QString& systemowy)
{
    // stan_ is -1 while the question is open, 1 once a dictionary is loaded and 0 when none was
    // found. Both 0 and 1 are final here, so repeated calls cost nothing and a missing dictionary
    // is not searched for again.
    if (stan_ != -1)
        return;
    bool pakietCzytelny = false;
    if (!pakiet.isEmpty() && QFileInfo(pakiet).isFile()) {
        // The files are read whole by Hunspell; the private folder goes as soon as they are loaded.
        QTemporaryDir tymczasowy(QDir::tempPath() + QStringLiteral("/mirovel-slownik-XXXXXX"));
        PlikiSlownika pliki;
        QString blad;
        if (tymczasowy.isValid() && RozpakujSlownikPakietu(pakiet, tymczasowy.path(), pliki, blad)) {
            pakietCzytelny = true;
            if (WczytajPliki(pliki.aff, pliki.dic)) {
                zrodlo_ = pakiet;
                stan_ = 1;
                return;
            }
        }
    }
    // `systemowy` is a path without an ending; the two file names are made from it.
    if (!systemowy.isEmpty()
        && WczytajPliki(systemowy + QStringLiteral(".aff"), systemowy + QStringLiteral(".dic"))) {
        zrodlo_ = systemowy;
        stan_ = 1;
        return;
    }
    // A package that opened but gave no dictionary is tried again at the next check.
    stan_ = pakietCzytelny ? -1 : 0;
}

bool SlownikPisowni::Koduj(const QString& slowo, std::string& wynik) const
{
    QByteArray b;
    // A UTF-8 dictionary takes the word directly. For any other encoding false means that the word
    // cannot be written in it, and `wynik` is left untouched.
    if (kodowanie_ == "UTF-8")
        b = slowo.toUtf8();
    else if (!Przekoduj("UTF-8", kodowanie_, slowo.toUtf8(), b))
        return false;
    wynik = b.toStdString();
    return true;
}

bool SlownikPisowni::Poprawne(const QString& slowo)
{
    // Without a dictionary every word counts as correct, so a failed load marks nothing as
    // misspelled.
    if (stan_ != 1 || !hunspell_ || slowo.isEmpty())
        return true;
    const auto it = pamiec_.constFind(slowo);
    if (it != pamiec_.cend())
        return *it;
    std::string s;
    // A word the dictionary's encoding cannot express also counts as correct, since Hunspell could
    // not judge it; the short circuit skips spell then. The answer is remembered under the exact
    // spelling, so "Ala" and "ala" are asked separately.
    const bool wynik = !Koduj(slowo, s) || hunspell_->spell(s);
    pamiec_.insert(slowo, wynik);
    return wynik;
}

QStringList SlownikPisowni::Podpowiedzi(const QString& slowo)
{
    QStringList wynik;
    std::string s;
    if (stan_ != 1 || !hunspell_ || slowo.isEmpty() || !Koduj(slowo, s))
        return wynik;
    // Suggestions keep Hunspell's order and are converted back from the dictionary's encoding. One
    // that cannot be converted is left out, and the rest are still returned.
    for (const std::string& p : hunspell_->suggest(s)) {
        const QByteArray b = QByteArray::fromStdString(p);
        if (kodowanie_ == "UTF-8") {
            wynik.append(QString::fromUtf8(b));
        } else {
            QByteArray u;
            if (Przekoduj(kodowanie_, "UTF-8", b, u))
                wynik.append(QString::fromUtf8(u));
        }
    }
    return wynik;
}

}  // namespace mir
