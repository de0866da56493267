/*
 * Fills an empty form dictionary from a text list supplied with the application.
 * WypelnijSlownikWbudowany looks the key up among the supported dictionaries, gets its lines, asks
 * the user where a question is defined and passes each line as an entry to the caller's zapisz.
 * The lists are read together on first use and kept in one shared state, along with the folder and
 * the keys already reported as missing; WczytajListyWbudowane replaces all of it.
 */
#include "visits/SlownikiWbudowane.h"

#include "data/widgets/PytaniaIKomunikaty.h"
#include "shell/Globalne.h"
#include "visits/Ulubione.h"

#include <QtCore/QSet>

namespace mir {

namespace {

const QString kKodyWyrobow = QStringLiteral("KODYWROBMED2");
const QString kOgraniczenia = QStringLiteral("SL_MP_OGRANICZENIA");
const QString kInne = QStringLiteral("Inne");
constexpr int kDlugoscNazwy = 199;

struct StanList {
    bool wczytane = false;
    QString folder;
    QMap<QString, QStringList> listy;
    QSet<QString> zgloszone;  // keys whose missing list was reported in this run
};

// One instance for the whole program, created at the first call. There is no locking around its
// contents.
StanList& Stan()
{
    static StanList s;
    return s;
}

QString PlikListy(const QString& folder, const QString& klucz)
{
    QString f = folder;
    // Accepts a folder with or without the final slash; an empty folder gives a bare file name,
    // relative to the working directory.
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + klucz + QStringLiteral(".txt");
}

const QStringList& Lista(const QString& klucz)
{
    StanList& s = Stan();
    // Loads from the default folder only if nothing has been loaded yet, so an earlier
    // WczytajListyWbudowane with another folder stays in force. The returned reference points into
    // the shared map and is good until the lists are loaded again.
    if (!s.wczytane)
        WczytajListyWbudowane(FolderListWbudowanych());
    return s.listy[klucz];
}

}  // namespace

const QList<SlownikWbudowany>& SlownikiZDomyslnaZawartoscia()
{
    // Each key names both the dictionary and its text file, and it is compared with regard to
    // case. A row added here is loaded and offered without further changes.
    static const QList<SlownikWbudowany> k{
        {QStringLiteral("TK_PRZECIWWSKAZANIA"), QString()},
        {QStringLiteral("LAB_BADANIA"),
         QStringLiteral("Słownik jest pusty. Czy chcesz wczytać domyślny zestaw badań laboratoryjnych?")},
        {kKodyWyrobow, QStringLiteral("Słownik jest pusty. Czy chcesz wczytać słownik kodów wyrobów medycznych?")},
        {QStringLiteral("SL_MP_PODSTAWA_OL"), QStringLiteral("Słownik jest pusty. Czy chcesz wczytać domyślne podstawy?")},
        {kOgraniczenia,
         QStringLiteral("Słownik jest pusty. Czy chcesz wczytać kody i subkody ograniczeń w korzystaniu z uprawnień "
                        "do kierowania pojazdami ze względu na stan zdrowia?")},
    };
    return k;
}

const QStringList& LinieGrupOgraniczen()
{
    // A subcode finds its heading by the first two characters, and the whole line then becomes its
    // group name. A heading read from the list file is grouped under its own text, so the two
    // share a group only if they agree, blanks included.
    static const QStringList l{
        QStringLiteral("01 - wymagana korekta i/lub ochrona wzroku:"),
        QStringLiteral("02  - wymagana korekta słuchu:"),
        QStringLiteral("03  - wymagane protezy/szyny ortopedyczne kończyn:"),
        QStringLiteral("05 - wymagane ograniczone korzystanie z pojazdu (obowiązkowe stosowanie subkodów):"),
        QStringLiteral("10 - wymagane modyfikacje w układzie zmiany biegów:"),
        QStringLiteral("15 - wymagana modyfikacja sprzęgła:"),
        QStringLiteral("20 - wymagane modyfikacje w układzie hamulcowym:"),
        QStringLiteral("25 - wymagane modyfikacje w układzie przyspieszenia:"),
        QStringLiteral("30 - wymagane wspólne modyfikacje układów hamowania i przyspieszenia:"),
        QStringLiteral("35 - wymagane modyfikacje urządzeń sterowania (przełączniki świateł, wycieraczki szyby "
                       "przedniej, spryskiwacz, sygnał dźwiękowy, kierunkowskazy):"),
        QStringLiteral("40 - wymagane modyfikacje w układzie kierowniczym:"),
        QStringLiteral("42 - wymagane modyfikacje lusterka (lusterek):"),
        QStringLiteral("43 - wymagane modyfikacje fotela kierowcy:"),
        QStringLiteral("44 - wymagane modyfikacje motocykli (obowiązkowe stosowanie subkodów):"),
        QStringLiteral("45 - wyłącznie motocykle z koszem,"),
    };
    return l;
}

QString GrupaOgraniczenia(const QString& linia)
{
    // A dot in third place marks a subcode: "05.02 ..." gets the heading that starts with "05",
    // while a prefix without a heading goes to "Inne".
    if (linia.size() > 2 && linia.at(2) == QLatin1Char('.')) {
        const QString przedrostek = linia.left(2);
        for (const QString& g : LinieGrupOgraniczen())
            if (g.left(2) == przedrostek)
                return g;
        return kInne;
    }
    bool ok = false;
    // For a line without that dot the first three characters are read as a number. "01 - ..."
    // gives 1 and becomes its own group; "70 - ..." and lines that do not start with a number go
    // to "Inne".
    const int kod = linia.left(3).trimmed().toInt(&ok);
    return ok && kod < 45 ? linia : kInne;
}

SL_Item PozycjaWbudowana(const QString& klucz, const QString& linia)
{
    SL_Item it;
    it.id = -1;
    // Here kod carries the key of the dictionary, not a code taken from the line.
    it.kod = klucz;
    // The name column holds 200 characters: a longer line (some devices, one legal ground) is cut, so
    // that the list is never stopped half-written by a refused row.
    it.nazwa = linia.left(kDlugoscNazwy);
    if (klucz == kKodyWyrobow)
        it.grupa = linia.left(1);
    else if (klucz == kOgraniczenia)
        it.grupa = GrupaOgraniczenia(linia);
    return it;
}

QString FolderListWbudowanych() { return FolderAplikacji + QStringLiteral("/klasyfikacja/slowniki/"); }

QStringList CzytajListeWbudowana(const QString& plik, const QString& klucz)
{
    QStringList wszystkie;
    CzytajLinieUtf8(plik, wszystkie);
    QStringList linie;
    for (const QString& linia : wszystkie) {
        if (linia.trimmed().isEmpty())
            continue;
        // Blank lines are dropped for every key, but the device list keeps its leading and
        // trailing blanks. A file that yields no lines ends as an empty list, which is later
        // reported as missing.
        linie << (klucz == kKodyWyrobow ? linia : linia.trimmed());
    }
    return linie;
}

void WczytajListyWbudowane(const QString& folder)
{
    StanList& s = Stan();
    s.wczytane = true;
    s.folder = folder;
    s.listy.clear();
    // A new load forgets the earlier reports, so a list that is still missing is reported once
    // more.
    s.zgloszone.clear();
    for (const SlownikWbudowany& w : SlownikiZDomyslnaZawartoscia())
        s.listy.insert(w.klucz, CzytajListeWbudowana(PlikListy(folder, w.klucz), w.klucz));
}

bool WypelnijSlownikWbudowany(const QString& klucz, int liczbaPozycji, PytaniaIKomunikaty& k,
                              const std::function<void(const SL_Item&)>& zapisz)
{
    // A dictionary that already has entries is left alone, which keeps a second call from adding
    // the list twice.
    if (liczbaPozycji != 0)
        return false;
    for (const SlownikWbudowany& w : SlownikiZDomyslnaZawartoscia()) {
        if (w.klucz != klucz)
            continue;
        // The list is checked before the question is put, so the user is not asked to load
        // something that cannot be loaded. The reference leads into the shared state, so neither
        // the question nor zapisz may trigger a reload of the lists.
        const QStringList& linie = Lista(klucz);
        if (linie.isEmpty()) {
            // Writing part of a list would stop the dictionary from ever being filled whole.
            StanList& s = Stan();
            if (!s.zgloszone.contains(klucz)) {
                s.zgloszone.insert(klucz);
                k.Pokaz(QStringLiteral("Brak wbudowanej listy dla słownika ") + klucz + QStringLiteral(" (plik ")
                        + PlikListy(s.folder, klucz) + QStringLiteral("). Słownik pozostaje pusty."));
            }
            return false;
        }
        // A dictionary without a question text is filled without asking. A refusal writes nothing,
        // and since the dictionary stays empty the question returns at the next call.
        if (!w.pytanie.isEmpty() && !k.ZapytajTak(QStringLiteral("Uwaga"), w.pytanie))
            return false;
        for (const QString& linia : linie)
            zapisz(PozycjaWbudowana(klucz, linia));
        // True means that zapisz has been called for every line, so the caller's own copy of the
        // dictionary is out of date.
        return true;
    }
    return false;
}

}  // namespace mir
