/*
 * Runs the dictionary dialog's logic: prepares a kind, filters its entries into rows and records
 * what is ticked. UstawSlownik resets the state, has the loader fill a cache, collects the groups
 * and ends in Listuj, which rebuilds Wiersze from the cache, the selected group and the search
 * mask. Kliknij toggles captions in Wybrane, and OznaczWybrane derives the row marks from that
 * list, so ticks belong to captions and not to rows. Wybierz copies the current row into the
 * result fields that Wynik hands out. Rodzaj has to be set first, since the cache, the editing
 * right and the row layout depend on it.
 */
#include "visits/SlownikWybor.h"

#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/Slowniki.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/TekstRozdzielany.h"

#include <QtCore/QLocale>

#include <algorithm>

namespace mir {

namespace {

const QString kWszystkie = QStringLiteral("<wszystkie>");
const QString kBadaniaLab = QStringLiteral("BADANIA_LABORATORYJNE");

// Both the mask and the text go through this folding, which is what makes a match blind to case.
// It works on one UTF-16 unit at a time, so one mask element stands for exactly one unit of text.
inline char16_t Zloz(char16_t c) { return QChar(c).toCaseFolded().unicode(); }

// Trims what the old Trim did: everything up to the blank, control characters included.
QString Przytnij(const QString& s)
{
    // The two ends move inwards until they meet, so a blank-only text gives an empty string. A
    // non-breaking space (0xA0) lies above 0x20 and stays, which QString::trimmed would remove.
    int a = 0;
    int b = int(s.size());
    while (a < b && s.at(a).unicode() <= 0x20)
        ++a;
    while (b > a && s.at(b - 1).unicode() <= 0x20)
        --b;
    return s.mid(a, b - a);
}

bool Pusty(const QString& s) { return Przytnij(s).isEmpty(); }

int ZnajdzBezWielkosci(const QStringList& lista, const QString& tekst)
{
    for (int i = 0; i < lista.size(); ++i)
        if (lista.at(i).compare(tekst, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void LadujZBazy(int rodzaj, const QString& klucz, int idStanowiska)
{
    // Without a database module no loader runs and the caches stay as they are.
    if (!MirDM)
        return;
    switch (rodzaj) {
    case 1: WczytajSlownikWizyt(*MirDM, idStanowiska); break;
    case 2: WczytajSlownikOpisow(*MirDM, idStanowiska); break;
    case 3: WczytajSlownikZalecen(*MirDM, idStanowiska); break;
    case 4: WczytajSlownikLekow(*MirDM, idStanowiska); break;
    case 5: WczytajSlownikRozpoznan(*MirDM, idStanowiska); break;
    // The one kind that needs the key as well as the station; the others ignore klucz.
    case 6: WczytajSlownikOpisowFormularza(*MirDM, klucz, idStanowiska); break;
    default: break;
    }
}

// Gives 0 for whatever toInt rejects, so an empty column, "12,5" and a real 0 look the same to the
// caller.
int NaLiczbe(const QString& s)
{
    bool ok = false;
    const int v = Przytnij(s).toInt(&ok);
    return ok ? v : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Mask

MaskaSzukania::MaskaSzukania(const QString& maska)
{
    const int n = int(maska.size());
    for (int i = 0; i < n; ++i) {
        const char16_t c = maska.at(i).unicode();
        Element e{Element::Znak};
        if (c == u'*') {
            // A run of stars means the same as one star. Such runs are common, because the search
            // text gets its own stars around it: typing "*" in contents mode gives "***".
            if (!m_elementy.empty() && m_elementy.back().rodzaj == Element::Gwiazdka)
                continue;
            e.rodzaj = Element::Gwiazdka;
        } else if (c == u'?') {
            // The bracket counts as a set when at least one character stands before the "]". For
            // "[]" the test fails, and both brackets are then matched literally.
            e.rodzaj = Element::Dowolny;
        } else if (c == u'[' && maska.indexOf(QLatin1Char(']'), i + 1) > i + 1) {
            const int koniec = int(maska.indexOf(QLatin1Char(']'), i + 1));
            e.rodzaj = Element::Zbior;
            int j = i + 1;
            // The "!" negates when something follows it inside the brackets. In "[!]" nothing
            // does, so "!" is itself the one member of the set.
            if (maska.at(j) == QLatin1Char('!') && j + 1 < koniec) {
                e.zaprzeczony = true;
                ++j;
            }
            for (; j < koniec; ++j) {
                const char16_t od = Zloz(maska.at(j).unicode());
                // A range needs a character on both sides of the "-". For "[a-c]" koniec is 4 and
                // j is 1, so 3 < 4 holds and a..c is stored; for "[a-]" koniec is 3, the test
                // fails, and "a" and "-" become separate members.
                if (j + 2 < koniec && maska.at(j + 1) == QLatin1Char('-')) {
                    const char16_t doZnaku = Zloz(maska.at(j + 2).unicode());
                    // Ends given in reverse order are swapped, so "[z-a]" works like "[a-z]".
                    // Otherwise such a range would match nothing.
                    e.zakresy.emplace_back(std::min(od, doZnaku), std::max(od, doZnaku));
                    j += 2;
                } else {
                    e.zakresy.emplace_back(od, od);
                }
            }
            // Resumes at the closing "]", which the loop's own increment then skips.
            i = koniec;
        } else {
            e.znak = Zloz(c);  // an unclosed "[" lands here and stands for itself
        }
        m_elementy.push_back(std::move(e));
    }
}

bool MaskaSzukania::PasujeElement(const Element& e, char16_t c) const
{
    switch (e.rodzaj) {
    case Element::Znak: return e.znak == c;
    case Element::Dowolny: return true;
    case Element::Zbior: {
        bool w = false;
        for (const auto& [od, doZnaku] : e.zakresy)
            if (c >= od && c <= doZnaku) {
                w = true;
                break;
            }
        // The inequality flips the result for a negated set: a hit in "[!0-9]" gives false, a miss
        // gives true.
        return w != e.zaprzeczony;
    }
    // Pasuje handles stars before it calls this, so the branch just completes the switch.
    case Element::Gwiazdka: break;
    }
    return false;
}

// Walks the text once and keeps one retry point, the last star. With "*bc" on "abbc" the star
// first covers nothing, then "a" after the first mismatch, then "ab" after "b" meets "c"; from
// there "bc" matches and both ends are reached together.
bool MaskaSzukania::Pasuje(QStringView tekst) const
{
    const size_t n = size_t(tekst.size());
    const size_t m = m_elementy.size();
    size_t t = 0, p = 0;
    // The value m means that no star has been passed yet, so a mismatch before the first star
    // fails at once.
    size_t gwiazdka = m;  // the last "*" passed; on a mismatch it takes one more character
    size_t tPoGwiazdce = 0;
    while (t < n) {
        if (p < m && m_elementy[p].rodzaj == Element::Gwiazdka) {
            gwiazdka = p++;
            tPoGwiazdce = t;
        } else if (p < m && PasujeElement(m_elementy[p], Zloz(tekst.at(qsizetype(t)).unicode()))) {
            ++p;
            ++t;
        } else if (gwiazdka < m) {
            // The star swallows one more character and matching restarts right behind it. This
            // branch also runs when the mask is used up while text remains.
            p = gwiazdka + 1;
            t = ++tPoGwiazdce;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the text match nothing and are skipped; other leftover
    // elements make the match fail.
    while (p < m && m_elementy[p].rodzaj == Element::Gwiazdka)
        ++p;
    return p == m;
}

// ---------------------------------------------------------------------------------------------------------
// Text helpers

WstawienieDoMemo WstawPrzyKursorze(const QString& tekst, int kursor, const QString& wstawka, bool kursorZa,
                                   const QString& nowaLinia)
{
    // A caret outside the text is moved to its nearest end, which keeps the two index accesses
    // below in range.
    const int p = std::clamp(kursor, 0, int(tekst.size()));
    auto koniecLinii = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    QString w = Przytnij(wstawka);
    if (p > 0 && !koniecLinii(tekst.at(p - 1)))
        w.prepend(nowaLinia);
    if (p < tekst.size() && !koniecLinii(tekst.at(p)))
        w.append(nowaLinia);
    WstawienieDoMemo r;
    // With "ab\r\ncd", caret 4 and insertion "X", the caret stands right after a line break, so a
    // break is added behind "X" alone. The text becomes "ab\r\nX\r\ncd", and the caret ends at 7
    // with kursorZa and at 4 without it.
    r.tekst = tekst.left(p) + w + tekst.mid(p);
    r.kursor = kursorZa ? p + int(w.size()) : p;
    r.wstawka = w;
    return r;
}

QString PolaczWybrane(const QStringList& lista)
{
    QString wynik;
    for (const QString& s : lista) {
        if (Pusty(s))
            continue;
        if (!wynik.isEmpty())
            wynik += QStringLiteral(", ");
        wynik += s;
    }
    return wynik;
}

QString PolaczKody(const QStringList& lista)
{
    QStringList kody;
    for (const QString& s : lista) {
        // Cuts at the first "-", so the code itself must not contain one. The entries "01 - x",
        // "no code" and "05.02 - y" give "01/05.02".
        const int minus = int(s.indexOf(QLatin1Char('-')));
        if (minus <= 0)
            continue;
        const QString kod = Przytnij(s.left(minus));
        if (!kod.isEmpty())  // a blank code would leave an empty item between two slashes
            kody << kod;
    }
    return kody.join(QLatin1Char('/'));
}

QString TekstPunktow(double punkty)
{
    // The C locale fixes the decimal sign as a point whatever the system settings are, so the
    // replacement below finds it: 12.5 becomes "12,5" and 3.0 becomes "3".
    QString s = QLocale::c().toString(punkty, 'f', QLocale::FloatingPointShortest);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

double PunktyZTekstu(const QString& tekst)
{
    QString t = tekst.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

// ---------------------------------------------------------------------------------------------------------
// The dialog's state

SlownikWybor::SlownikWybor() : m_ladowanie(&LadujZBazy)
{
    // A std::array of ints starts with indeterminate values, so without this fill the -1 marker
    // for "holds nothing" could not be relied on.
    for (auto& zestaw : SzerokosciKolumn)
        zestaw.fill(-1);
}

SL_SlownikList* SlownikWybor::Cache() const { return SlownikRodzaju(Rodzaj); }

void SlownikWybor::Wczytaj(int rodzaj)
{
    // UstawLadowanie may store an empty function, and calling one would throw.
    if (m_ladowanie)
        m_ladowanie(rodzaj, Klucz, IdStanowiska);
}

void SlownikWybor::ZbierzGrupy()
{
    const SL_SlownikList* c = Cache();
    if (!c)
        return;
    // Search and insertion share this comparison, which keeps Grupy sorted and free of duplicates
    // even when a second load adds to it. Of two spellings that differ in case the first one met
    // stays. Entries without a group add an empty name, which sorts to the front.
    auto mniejsza = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    for (int i = 0; i < c->Ilosc(); ++i) {
        const QString& g = c->Element(i).grupa;
        auto it = std::lower_bound(Grupy.begin(), Grupy.end(), g, mniejsza);
        if (it == Grupy.end() || it->compare(g, Qt::CaseInsensitive) != 0)
            Grupy.insert(it, g);
    }
}

bool SlownikWybor::UstawPrawaEdycji()
{
    if (Rodzaj != 1) {
        PrawoEdycji = true;
        return true;
    }
    const std::optional<MirStanowisko> st = ListaWszystkichStanowisk.Znajdz(IdStanowiska);
    // For kind 1 the right is refused in a single case: the station is found, CzyOperatora holds
    // for it and EdycjaDozwolona is off. An unknown station keeps the right.
    PrawoEdycji = EdycjaDozwolona || !st || !st->CzyOperatora();
    return PrawoEdycji;
}

// TekstSzukania is left alone here, because Szukaj sets its text to work by running this whole
// preparation again.
void SlownikWybor::UstawSlownik(const QString& tytul, int rodzaj, bool wybor, const QString& grupa,
                                int zachowaj, bool jeden)
{
    Grupa = grupa;
    Tytul = tytul;
    WybraneICD9.clear();
    JedenWybor = jeden;
    ListaGrup.clear();
    WierszGrupy = -1;
    Rodzaj = rodzaj;
    Grupy.clear();
    PanelPrzyciskowWidoczny = rodzaj != 5;
    // Kind 5 and single-choice mode keep the earlier choice, so ticks can outlast a new
    // preparation; the other cases start empty.
    if (rodzaj != 5 && !jeden)
        Wybrane.clear();
    WybraneOpakowania.clear();
    WybraneDawkowania.clear();
    WybraneOdplatnosci.clear();
    Wiersze.clear();
    BiezacyWiersz = -1;
    UstawPrawaEdycji();

    if (rodzaj >= 1 && rodzaj <= 4) {
        Wczytaj(rodzaj);
        ZbierzGrupy();
    } else if (rodzaj == 5) {
        // The favourites must be in place before Listuj runs, since TylkoUlubione filters by them.
        // This kind collects no groups, so its group list holds just the "all" row.
        if (CzytajUlubione)
            CzytajUlubione(*this);
        Wczytaj(5);
    } else if (rodzaj == 6) {
        Wczytaj(6);
        ZbierzGrupy();
        // When the hook reports new entries, the cache read before it is out of date, so loading
        // and collecting are repeated.
        if (WbudowaneWypelnienia && WbudowaneWypelnienia(*this)) {
            Wczytaj(6);
            ZbierzGrupy();
        }
    }

    ListaGrup = Grupy;
    ListaGrup.prepend(kWszystkie);
    int poz = 0;
    // A named group takes precedence over zachowaj, and a name not in the list falls back to row
    // 0, all entries. With no name and the list "all", "", "A", a positive zachowaj selects row 1.
    if (!grupa.isEmpty()) {
        poz = std::max(0, ZnajdzBezWielkosci(ListaGrup, grupa));
    } else if (zachowaj > 0) {
        for (int i = 1; i < ListaGrup.size(); ++i)
            if (ListaGrup.at(i).isEmpty()) {
                poz = i;
                break;
            }
    }
    WierszGrupy = poz;
    Listuj(false);

    WybierzWidoczny = wybor;
    PrzyciskICD9Widoczny = PrawoEdycji && wybor;
    UsunZaznaczeniaWidoczne = rodzaj > 1 && PrawoEdycji && wybor;
}

bool SlownikWybor::PasujeDoSzukania(const QString& tekst) const
{
    // Listuj builds its mask by the same rule, so a change here has to be made there too. Without
    // SzukajWZawartosci the text must start with the search text; with it, the text may contain it
    // anywhere.
    const QString maska = SzukajWZawartosci ? QStringLiteral("*") + TekstSzukania + QStringLiteral("*")
                                            : TekstSzukania + QStringLiteral("*");
    return MaskaSzukania(maska).Pasuje(tekst);
}

WierszSlownika SlownikWybor::Wiersz(int rodzaj, const SL_Item& it)
{
    WierszSlownika w;
    w.id = it.id;
    w.podpis = it.nazwa;
    // The order of the columns is a contract: Wybierz reads kind 1 by index (code, points, price,
    // VAT, time) and Kliknij reads kind 4 (packaging, dosage, payment). Moving a column here would
    // silently fill the wrong result fields.
    switch (rodzaj) {
    case 1:
        w.teksty = {it.kod_procedury, TekstPunktow(it.LiczbaPunktow), QString::number(it.cena), it.stawkaVat,
                    QString::number(it.czas)};
        break;
    case 4: w.teksty = {it.opakowanie, it.dawkowanie, it.Odplatnosc, it.uwagi}; break;
    case 5:
        w.podpis = it.kod;
        w.teksty = {it.nazwa};
        break;
    default: w.teksty = {QStringLiteral("0")}; break;
    }
    return w;
}

void SlownikWybor::OznaczWybrane()
{
    for (WierszSlownika& w : Wiersze)
        w.zaznaczony = Wybrane.contains(w.podpis, Qt::CaseInsensitive);
}

void SlownikWybor::Listuj(bool odUzytkownika)
{
    if (odUzytkownika)
        TekstSzukania.clear();
    // Decided by the row and not by the name, because the group of entries without a group also
    // has an empty name. A row out of range counts as "all".
    const bool wszystkie = WierszGrupy <= 0 || WierszGrupy >= ListaGrup.size();
    const QString filtr = wszystkie ? QString() : ListaGrup.at(WierszGrupy);
    Wiersze.clear();
    BiezacyWiersz = -1;
    if (Rodzaj == 6)
        PozycjeGrupy.clear();

    if (const SL_SlownikList* c = Cache()) {
        // Compiled once for the whole listing instead of once per entry.
        const MaskaSzukania maska(SzukajWZawartosci ? QStringLiteral("*") + TekstSzukania + QStringLiteral("*")
                                                    : TekstSzukania + QStringLiteral("*"));
        const int n = c->Ilosc();
        if (Rodzaj == 5)
            Wiersze.reserve(MaksWierszyICD10);
        for (int i = 0; i < n; ++i) {
            const SL_Item& it = c->Element(i);
            if (!wszystkie && it.grupa.compare(filtr, Qt::CaseInsensitive) != 0)
                continue;
            bool dodaj = false;
            switch (Rodzaj) {
            case 1: dodaj = maska.Pasuje(it.nazwa) || maska.Pasuje(it.kod_procedury); break;
            case 2:
            case 3:
            case 4: dodaj = maska.Pasuje(it.nazwa); break;
            case 5:
                // The continue skips to the next entry, so filtered-out codes do not count towards
                // the row limit.
                if (TylkoUlubione && !Ulubione.contains(it.kod, Qt::CaseInsensitive))
                    continue;
                dodaj = maska.Pasuje(it.nazwa) || maska.Pasuje(it.kod);
                break;
            case 6:
                // Collected before the search is applied, so the list holds the whole group even
                // when few rows are shown. WyborNiepusty reads it in group mode.
                PozycjeGrupy << it.nazwa;
                dodaj = maska.Pasuje(it.nazwa);
                break;
            default: break;
            }
            if (dodaj)
                Wiersze.push_back(Wiersz(Rodzaj, it));
            // Stands outside the switch so that break leaves the loop. The listing ends as soon as
            // 501 rows have matched.
            if (Rodzaj == 5 && int(Wiersze.size()) >= MaksWierszyICD10)
                break;
        }
    }
    OznaczWybrane();
    Grupa = filtr;
    // In single-choice mode no row is preselected, so Wybierz returns false until BiezacyWiersz is
    // set, as a click does.
    if (!Wiersze.empty() && !JedenWybor)
        BiezacyWiersz = 0;
}

// "###" serves as a group name that is not expected in the list, which selects row 0 and searches
// all groups; being non-empty, it also makes the 100 irrelevant. Outside kind 5 and single-choice
// mode the new preparation empties the choice.
void SlownikWybor::Szukaj() { UstawSlownik(Tytul, Rodzaj, WybierzWidoczny, QStringLiteral("###"), 100, JedenWybor); }

void SlownikWybor::UsunZaznaczenia()
{
    Wybrane.clear();
    WybraneOpakowania.clear();
    WybraneDawkowania.clear();
    WybraneOdplatnosci.clear();
    for (WierszSlownika& w : Wiersze)
        w.zaznaczony = false;
}

void SlownikWybor::Kliknij(int wiersz, bool ctrl, bool selectWithCtrl)
{
    const bool jest = wiersz >= 0 && wiersz < int(Wiersze.size());
    if (jest)
        BiezacyWiersz = wiersz;
    if (Rodzaj == 6 && Klucz == kBadaniaLab && TrybGrup)
        return;
    // In single-choice mode the caller owns the choice, so not even a click without CTRL may empty it.
    if (JedenWybor)
        return;
    // Emptying first means that a plain click leaves just the clicked row ticked. With A and B
    // chosen, a click on A leaves A, while CTRL with a click on A leaves B.
    if (selectWithCtrl && jest && WybierzWidoczny && Rodzaj > 1 && !ctrl)
        UsunZaznaczenia();
    if (!jest || Rodzaj <= 1 || !WybierzWidoczny)
        return;
    WierszSlownika& w = Wiersze[size_t(wiersz)];
    if (w.podpis.isEmpty())
        return;
    const int poz = ZnajdzBezWielkosci(Wybrane, w.podpis);
    if (poz < 0) {
        Wybrane << w.podpis;
        // For drugs the three detail lists grow in step with Wybrane, so the same index describes
        // one drug in all four.
        if (Rodzaj == 4) {
            WybraneOpakowania << w.teksty.value(0);
            WybraneDawkowania << w.teksty.value(1);
            const QString odplatnosc = w.teksty.value(2);
            WybraneOdplatnosci << (Pusty(odplatnosc) ? QStringLiteral("100%") : odplatnosc);
        }
    } else {
        Wybrane.removeAt(poz);
        if (Rodzaj == 4) {
            for (QStringList* l : {&WybraneOpakowania, &WybraneDawkowania, &WybraneOdplatnosci})
                if (poz < l->size())
                    l->removeAt(poz);
        }
    }
    OznaczWybrane();
}

bool SlownikWybor::Wybierz()
{
    if (BiezacyWiersz < 0 || BiezacyWiersz >= int(Wiersze.size()))
        return false;
    // "Wybierz" with nothing ticked means the highlighted row, as a double click would: closing with an
    // empty choice would silently add nothing.
    if (WybierzWidoczny && Rodzaj > 1 && !JedenWybor && !(Rodzaj == 6 && Klucz == kBadaniaLab && TrybGrup)
        && !std::any_of(Wybrane.begin(), Wybrane.end(), [](const QString& s) { return !Pusty(s); }))
        Kliknij(BiezacyWiersz, true, false);
    // Taken after the click above, which changes marks but does not rebuild Wiersze, so the index
    // is still valid.
    const WierszSlownika& w = Wiersze[size_t(BiezacyWiersz)];
    WybranaNazwa = w.podpis;
    WybranePunkty = 0;
    WybranyKodProcedury.clear();
    WybranaStawkaVat.clear();
    if (Rodzaj == 1) {
        WybranaCena = NaLiczbe(w.teksty.value(2));
        WybranyCzas = NaLiczbe(w.teksty.value(4));
        bool ok = false;
        const double pkt = Przytnij(w.teksty.value(1)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        WybranePunkty = ok ? pkt : 0;
        WybranyKodProcedury = w.teksty.value(0);
        WybranaStawkaVat = w.teksty.value(3);
    } else {
        WybranaCena = 0;
    }
    return true;
}

QString SlownikWybor::WybraneJakoTekst() const { return ZlaczTekst(Wybrane); }

// Sets the list only; the row marks follow at the next OznaczWybrane, for instance through Listuj.
void SlownikWybor::UstawWybraneZTekstu(const QString& tekst) { Wybrane = RozdzielTekst(tekst); }

QStringList SlownikWybor::NazwySlownika(const QString& klucz)
{
    QStringList nazwy;
    if (m_ladowanie)
        m_ladowanie(6, klucz, IdStanowiska);
    // Reads the global cache straight after loading it for the given key. Klucz and the rows on
    // show are not changed.
    const SL_SlownikList& c = SlownikOpisowFormularza;
    nazwy.reserve(c.Ilosc());
    for (int i = 0; i < c.Ilosc(); ++i)
        nazwy << c.Pozycja(i).nazwa;
    return nazwy;
}

uslugi::WynikSlownika SlownikWybor::Wynik() const
{
    // Copies just the result part of the object. The group name is added from the selected row and
    // is empty for "all".
    uslugi::WynikSlownika w = static_cast<const uslugi::WynikSlownika&>(*this);
    w.WybranaGrupa = WierszGrupy > 0 && WierszGrupy < ListaGrup.size() ? ListaGrup.at(WierszGrupy) : QString();
    return w;
}

bool SlownikWybor::WyborNiepusty() const
{
    // In group mode for laboratory tests clicks tick nothing, so the entries of the group count as
    // the choice.
    const QStringList& wybor = (Klucz == kBadaniaLab && TrybGrup) ? PozycjeGrupy : Wybrane;
    return std::any_of(wybor.begin(), wybor.end(), [](const QString& s) { return !Pusty(s); });
}

QString SlownikWybor::TekstDoKontrolki(const QString& vclClass, const QString& obecny) const
{
    if (vclClass == QLatin1String("TMemo")) {
        if (Klucz == QLatin1String("SL_UWAGI_LEKARZA"))
            return PolaczWybrane(Wybrane);
        QStringList linie;
        for (const QString& s : Wybrane)
            if (!Pusty(s))
                linie << s;
        return linie.join(QLatin1Char('\n'));
    }
    // The one control class that keeps its present text: "abc" with the choices x and y becomes
    // "abc x, y". The outer trim drops the leading blank when the control was empty.
    if (vclClass == QLatin1String("TLabeledEdit"))
        return Przytnij(obecny + QLatin1Char(' ') + PolaczWybrane(Wybrane));
    if (vclClass == QLatin1String("TAdvEdit")) {
        // These two keys take the codes alone, joined by slashes, instead of the full entries.
        if (Klucz == QLatin1String("SL_MP_OGRANICZENIA") || Klucz == QLatin1String("SL_MP_PODSTAWA_OL"))
            return Przytnij(PolaczKody(Wybrane));
        return Przytnij(PolaczWybrane(Wybrane));
    }
    if (vclClass == QLatin1String("TComboBox") || vclClass == QLatin1String("TAdvComboBox"))
        return Przytnij(PolaczWybrane(Wybrane));
    return QString();
}

}  // namespace mir
