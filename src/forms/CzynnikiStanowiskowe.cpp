/*
 * Keeps the risk factors of work posts in a text file, one section per post. A single key table
 * drives both reading and writing, so a key added there is handled by both. Each direction checks
 * the post's name first, then trims it to get the section, so " Biuro " and "Biuro" share one.
 */
#include "forms/CzynnikiStanowiskowe.h"

#include "data/util/Pliki.h"
#include "shell/PlikIni.h"

namespace mir {

const char* const kNiedozwolonaNazwaStanowiska = "Nazwa stanowiska zawiera niedozwolone znaki.";

namespace {

KluczCzynnika Pole(const char* klucz, const char* domyslna = "NIE")
{
    // The default goes through UTF-8 because "PRAWIDŁOWE" holds a letter outside Latin-1; the keys
    // are plain ASCII.
    return {QString::fromLatin1(klucz), false, QString::fromUtf8(domyslna)};
}

KluczCzynnika Tekst(const char* klucz) { return {QString::fromLatin1(klucz), true, QString()}; }

// The file's section for a post. The reader trims section names, so a post with outer blanks is looked
// up without them; otherwise what it saved would never be found again.
QString Sekcja(const QString& stanowisko) { return stanowisko.trimmed(); }

}  // namespace

const std::vector<KluczCzynnika>& KluczeCzynnikow()
{
    static const std::vector<KluczCzynnika> klucze = {
        Pole("LECF1"),  Pole("LECF2", "PRAWIDŁOWE"), Pole("LECF3"),  Pole("LECF4"),  Pole("LECF5"),
        Pole("LECF6"),  Pole("LECF8"),  Pole("LECF9"),  Pole("LECF10"), Pole("LECC2"),  Pole("LECC3"),
        Pole("LECC4"),  Pole("LECC5"),  Pole("LECB2"),  Pole("LECB3"),  Pole("LECI5"),  Pole("LECI6"),
        Pole("LECI7"),  Pole("LECI10"), Pole("LECI11"), Pole("LECI12"), Pole("LECI14"), Pole("LECI15"),
        Pole("LECI8"),  Tekst("LECI13"), Tekst("LECI20"), Tekst("LECI21"), Tekst("LEPO1"),
    };
    return klucze;
}

QString PlikCzynnikowStanowiskowych()
{
    return DolaczDoFolderu(FolderProgramu(), QStringLiteral("czynnikiStanowiskowe.txt"));
}

bool NazwaStanowiskaDozwolona(const QString& stanowisko)
{
    if (Sekcja(stanowisko).isEmpty())
        return false;
    // Scans the untrimmed name, so "Biuro" followed by a line break is refused even though
    // trimming would remove the break.
    for (const QChar c : stanowisko)
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
            c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85))
            return false;
    return true;
}

QString TakNie(bool zaznaczony) { return zaznaczony ? QStringLiteral("TAK") : QStringLiteral("NIE"); }

CzynnikiStanowiska WczytajCzynnikiStanowiska(const QString& plik, const QString& stanowisko)
{
    CzynnikiStanowiska wynik;
    const bool dozwolona = NazwaStanowiskaDozwolona(stanowisko);
    const PlikIni ini = dozwolona ? PlikIni(plik) : PlikIni();
    const QString sekcja = Sekcja(stanowisko);
    wynik.Zdefiniowane = dozwolona && ini.IstniejeSekcja(sekcja);
    for (const KluczCzynnika& k : KluczeCzynnikow()) {
        // Without a section every key takes its default. LECF2 then reads "PRAWIDŁOWE", which is
        // not "TAK", so its box stays clear like the others.
        const QString w = wynik.Zdefiniowane ? ini.CzytajTekst(sekcja, k.Klucz, k.Domyslna) : k.Domyslna;
        if (k.Tekstowy)
            wynik.Teksty.insert(k.Klucz, w);
        else
            wynik.Zaznaczenia.insert(k.Klucz, w == QLatin1String("TAK"));
    }
    return wynik;
}

bool ZapiszCzynnikiStanowiska(const QString& plik, const QString& stanowisko, const CzynnikiStanowiska& czynniki,
                              QString* blad)
{
    // Checked before the file is opened, so a refused name leaves it untouched.
    if (!NazwaStanowiskaDozwolona(stanowisko)) {
        if (blad)
            *blad = QString::fromUtf8(kNiedozwolonaNazwaStanowiska);
        return false;
    }
    PlikIni ini(plik);
    if (!ini.Odczytany()) {
        // A file that exists but cannot be read would be replaced by our one section: refuse instead.
        if (blad)
            *blad = QStringLiteral("Nie można zapisać pliku\n[") + plik + QStringLiteral("]\n");
        return false;
    }
    const QString sekcja = Sekcja(stanowisko);
    // Goes through the key table, not the maps: a key absent from `czynniki` is written as "NIE"
    // or as empty text, replacing what the section held. `Zdefiniowane` plays no part here.
    for (const KluczCzynnika& k : KluczeCzynnikow())
        ini.ZapiszTekst(sekcja, k.Klucz,
                        k.Tekstowy ? czynniki.Teksty.value(k.Klucz) : TakNie(czynniki.Zaznaczenia.value(k.Klucz)));
    // Until this call the changes are only in `ini`; its result and message go straight to the
    // caller.
    return ini.ZapiszPlik(blad);
}

}  // namespace mir
