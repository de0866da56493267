// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "shell/PlikIni.h"

#include "data/util/Cp1250.h"
#include "data/util/ZapisPliku.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace mir {

namespace {

bool TaSamaNazwa(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

/// One line of a value: what the profile functions would read back from a value with line breaks.
QString JednaLinia(const QString& wartosc)
{
    // A lone CR cuts the value just as LF does: "a\rb" gives "a".
    for (qsizetype i = 0; i < wartosc.size(); ++i)
        if (wartosc[i] == QLatin1Char('\r') || wartosc[i] == QLatin1Char('\n'))
            return wartosc.left(i);
    return wartosc;
}

}  // namespace

PlikIni::PlikIni(const QString& sciezka) : sciezka_(sciezka)
{
    Wczytaj();
}

// An empty path or a missing file counts as read, with no sections, so a later save can start from
// nothing. The state is reset before the file is touched, so nothing of an earlier read survives a
// failure.
bool PlikIni::Wczytaj()
{
    sekcje_.clear();
    crlf_ = false;
    bom_ = false;
    odczytany_ = true;
    if (sciezka_.isEmpty())
        return true;
    QFile plik(sciezka_);
    if (!plik.exists())
        return true;
    if (!plik.open(QIODevice::ReadOnly)) {
        odczytany_ = false;
        return false;
    }
    QByteArray bajty = plik.readAll();
    // The mark is taken off before decoding; left in place it would stand before the first '[' and
    // that header would not be recognised.
    const bool bom = bajty.startsWith("\xEF\xBB\xBF");
    if (bom)
        bajty.remove(0, 3);
    UstawTekst(ZUtf8LubCp1250(bajty));
    // Set only now, because UstawTekst() clears bom_.
    bom_ = bom;
    return true;
}

// Splits the text at LF and puts each line under the latest header. Every line keeps its raw text
// beside the parsed key and value: lookups use the parsed fields, Tekst() writes the raw text. A
// header that occurs twice makes two separate sections.
void PlikIni::UstawTekst(const QString& tekst)
{
    sekcje_.clear();
    bom_ = false;
    crlf_ = tekst.contains(QLatin1String("\r\n"));
    sekcje_.push_back(Sekcja{});  // lines before the first section
    // Each line keeps its own line end, and a CR that does not end a line stays in the line's text: the
    // file goes back byte for byte as it came, whatever mixture of line ends it holds.
    qsizetype poczatek = 0;
    while (poczatek < tekst.size()) {
        qsizetype lf = tekst.indexOf(QLatin1Char('\n'), poczatek);
        QString linia;
        QString koniecLinii;
        bool bezKonca = false;
        if (lf < 0) {
            linia = tekst.mid(poczatek);
            poczatek = tekst.size();
            bezKonca = true;
        } else {
            linia = tekst.mid(poczatek, lf - poczatek);
            koniecLinii = QStringLiteral("\n");
            poczatek = lf + 1;
            if (linia.endsWith(QLatin1Char('\r'))) {
                linia.chop(1);
                koniecLinii = QStringLiteral("\r\n");
            }
        }
        // The trimmed copy only decides what kind of line this is; `linia` keeps its blanks for
        // writing.
        const QString t = linia.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            qsizetype koniec = t.indexOf(QLatin1Char(']'));
            // Without a closing bracket the rest of the line is the name: "[Druk" gives "Druk".
            // Text after the bracket is not part of it: "[ Druk ] x" gives "Druk" too.
            if (koniec < 0)
                koniec = t.size();
            Sekcja s;
            s.nazwa = t.mid(1, koniec - 1).trimmed();
            s.naglowek = true;
            s.linie.push_back(Linia{linia, QString(), QString(), koniecLinii, bezKonca});
            sekcje_.push_back(std::move(s));
            continue;
        }
        Linia l{linia, QString(), QString(), koniecLinii, bezKonca};
        if (!t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#'))) {
            const qsizetype rowna = t.indexOf(QLatin1Char('='));
            // A line that begins with '=' has no name and stays plain text. The first '=' divides,
            // so "a = b=c" gives the key "a" and the value "b=c".
            if (rowna > 0) {
                l.klucz = t.left(rowna).trimmed();
                l.wartosc = t.mid(rowna + 1).trimmed();
            }
        }
        sekcje_.back().linie.push_back(std::move(l));
    }
}

QString PlikIni::Tekst() const
{
    const QLatin1String domyslny(crlf_ ? "\r\n" : "\n");
    // The last line of the file may lack its line end; one that is no longer last gets one.
    const Linia* ostatnia = nullptr;
    // A section may have no lines, as the leading one often does, so the last line is taken from
    // the last section that has some.
    for (const Sekcja& s : sekcje_)
        if (!s.linie.empty())
            ostatnia = &s.linie.back();
    QString wynik;
    for (const Sekcja& s : sekcje_)
        for (const Linia& l : s.linie) {
            wynik += l.tekst;
            // Example: "[S]\na=1" without a final line end, after b=2 is added, is written as
            // "[S]\na=1\nb=2\n": a=1 is no longer last and gets the usual end, and the new line
            // has bezKonca false.
            if (!l.koniec.isEmpty())
                wynik += l.koniec;
            else if (!l.bezKonca || &l != ostatnia)
                wynik += domyslny;
        }
    return wynik;
}

bool PlikIni::ZapiszPlik(QString* blad) const
{
    QByteArray bajty = Tekst().toUtf8();
    if (bom_)
        bajty.prepend("\xEF\xBB\xBF");
    // A new file is for its owner only; an existing one keeps the mode its owner gave it.
    return ZapiszPlikCaly(sciezka_, bajty, blad, ZapisPliku::TrybIstniejacego);
}

const PlikIni::Sekcja* PlikIni::ZnajdzSekcje(const QString& nazwa) const
{
    // Asking for naglowek keeps the lines before the first header out of reach, even for an empty
    // name. Of several sections with one name only the first is found.
    for (const Sekcja& s : sekcje_)
        if (s.naglowek && TaSamaNazwa(s.nazwa, nazwa))
            return &s;
    return nullptr;
}

PlikIni::Sekcja* PlikIni::ZnajdzSekcje(const QString& nazwa)
{
    // The object is not const here, so the const added to share the search may be taken off again.
    return const_cast<Sekcja*>(static_cast<const PlikIni*>(this)->ZnajdzSekcje(nazwa));
}

// Only the first section of that name is searched; a key that stands in a later one of the same
// name is not found. The pointer holds until the section's lines or sekcje_ change.
const PlikIni::Linia* PlikIni::ZnajdzLinie(const QString& sekcja, const QString& klucz) const
{
    const Sekcja* s = ZnajdzSekcje(sekcja);
    if (!s)
        return nullptr;
    for (const Linia& l : s->linie)
        if (!l.klucz.isEmpty() && TaSamaNazwa(l.klucz, klucz))
            return &l;
    return nullptr;
}

bool PlikIni::IstniejeSekcja(const QString& sekcja) const
{
    return ZnajdzSekcje(sekcja) != nullptr;
}

bool PlikIni::IstniejeKlucz(const QString& sekcja, const QString& klucz) const
{
    return ZnajdzLinie(sekcja, klucz) != nullptr;
}

QStringList PlikIni::Sekcje() const
{
    QStringList wynik;
    for (const Sekcja& s : sekcje_)
        if (s.naglowek)
            wynik << s.nazwa;
    return wynik;
}

// A key written twice in the section is listed twice, though reads return the first.
QStringList PlikIni::Klucze(const QString& sekcja) const
{
    QStringList wynik;
    if (const Sekcja* s = ZnajdzSekcje(sekcja))
        for (const Linia& l : s->linie)
            if (!l.klucz.isEmpty())
                wynik << l.klucz;
    return wynik;
}

QString PlikIni::CzytajTekst(const QString& sekcja, const QString& klucz, const QString& domyslna) const
{
    const Linia* l = ZnajdzLinie(sekcja, klucz);
    if (!l)
        return domyslna;
    return l->wartosc.left(MaksDlugoscWartosci);
}

bool PlikIni::ParsujLiczbe(const QString& tekst, int* wynik)
{
    const QString t = tekst.trimmed();
    qsizetype i = 0;
    bool ujemna = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        ujemna = t[i] == QLatin1Char('-');
        ++i;
    }
    int podstawa = 10;
    if (i + 1 < t.size() && t[i] == QLatin1Char('0') && (t[i + 1] == QLatin1Char('x') || t[i + 1] == QLatin1Char('X'))) {
        podstawa = 16;
        i += 2;
    }
    // A sign or a prefix alone is no number: "-" and "0x" end here.
    if (i >= t.size())
        return false;
    quint64 wartosc = 0;
    // A minus allows one more in decimal, down to -2147483648. The limit is checked after each
    // digit, so the value before a step is at most 0xFFFFFFFF and the multiplication cannot
    // overflow 64 bits.
    const quint64 granica = podstawa == 16 ? 0xFFFFFFFFull : (ujemna ? 2147483648ull : 2147483647ull);
    for (; i < t.size(); ++i) {
        const char16_t z = t[i].unicode();
        int cyfra = -1;
        if (z >= u'0' && z <= u'9')
            cyfra = z - u'0';
        else if (z >= u'a' && z <= u'f')
            cyfra = z - u'a' + 10;
        else if (z >= u'A' && z <= u'F')
            cyfra = z - u'A' + 10;
        // Refuses the whole text, not just its tail: in decimal "12a" fails at 'a', which is 10.
        if (cyfra < 0 || cyfra >= podstawa)
            return false;
        wartosc = wartosc * quint64(podstawa) + quint64(cyfra);
        if (wartosc > granica)
            return false;
    }
    // Hexadecimal fills all 32 bits, so 0xFFFFFFFF is -1 as the stored colours expect.
    quint32 bity = quint32(wartosc);
    // Negated as unsigned, where wrapping is defined: "-5" becomes 0xFFFFFFFB, read as -5, and
    // -2147483648 needs no signed overflow.
    if (ujemna)
        bity = quint32(0) - bity;
    if (wynik)
        *wynik = qint32(bity);
    return true;
}

int PlikIni::CzytajLiczbe(const QString& sekcja, const QString& klucz, int domyslna) const
{
    const Linia* l = ZnajdzLinie(sekcja, klucz);
    int wynik = domyslna;
    if (!l || !ParsujLiczbe(l->wartosc.left(MaksDlugoscWartosci), &wynik))
        return domyslna;
    return wynik;
}

bool PlikIni::CzytajLogiczna(const QString& sekcja, const QString& klucz, bool domyslna) const
{
    // The default travels as 1 or 0, so a value that is not a number, such as "tak", gives it back
    // too.
    return CzytajLiczbe(sekcja, klucz, domyslna ? 1 : 0) != 0;
}

void PlikIni::ZapiszTekst(const QString& sekcja, const QString& klucz, const QString& wartosc)
{
    const QString w = JednaLinia(wartosc);
    // The raw line keeps the blanks of the value while the parsed field drops them, so a read
    // before saving gives what a read after reloading would.
    Linia nowa{klucz + QLatin1Char('=') + w, klucz, w.trimmed()};
    Sekcja* s = ZnajdzSekcje(sekcja);
    if (!s) {
        // Keeps the nameless section in front, as UstawTekst() makes it; an object that has read
        // no file has none yet.
        if (sekcje_.empty())
            sekcje_.push_back(Sekcja{});
        Sekcja ns;
        ns.nazwa = sekcja;
        ns.naglowek = true;
        ns.linie.push_back(Linia{QLatin1Char('[') + sekcja + QLatin1Char(']'), QString(), QString()});
        ns.linie.push_back(std::move(nowa));
        sekcje_.push_back(std::move(ns));
        return;
    }
    for (Linia& l : s->linie)
        if (!l.klucz.isEmpty() && TaSamaNazwa(l.klucz, klucz)) {
            // The new line takes over the old one's end, so only its text changes. The key is then
            // spelt as the caller spells it.
            nowa.koniec = l.koniec;
            nowa.bezKonca = l.bezKonca;
            l = std::move(nowa);
            return;
        }
    // After the section's last line that is not blank, so the blank line before the next section stays.
    std::size_t po = s->linie.size();
    // Stops at 1 so that a new key never lands above the header. With "[S]", "a=1" and a blank
    // line, po goes from 3 to 2 and the key is put before the blank.
    while (po > 1 && s->linie[po - 1].tekst.trimmed().isEmpty())
        --po;
    s->linie.insert(s->linie.begin() + std::ptrdiff_t(po), std::move(nowa));
}

void PlikIni::ZapiszLiczbe(const QString& sekcja, const QString& klucz, int wartosc)
{
    ZapiszTekst(sekcja, klucz, QString::number(wartosc));
}

void PlikIni::ZapiszLogiczna(const QString& sekcja, const QString& klucz, bool wartosc)
{
    ZapiszTekst(sekcja, klucz, wartosc ? QStringLiteral("1") : QStringLiteral("0"));
}

// Removes the first match only, so a second line with the same key then becomes the one that reads
// return.
void PlikIni::UsunKlucz(const QString& sekcja, const QString& klucz)
{
    Sekcja* s = ZnajdzSekcje(sekcja);
    if (!s)
        return;
    for (auto it = s->linie.begin(); it != s->linie.end(); ++it)
        if (!it->klucz.isEmpty() && TaSamaNazwa(it->klucz, klucz)) {
            s->linie.erase(it);
            return;
        }
}

// Takes the section's comments and unknown lines with it. A later section of the same name stays
// and is then the one found.
void PlikIni::UsunSekcje(const QString& sekcja)
{
    for (auto it = sekcje_.begin(); it != sekcje_.end(); ++it)
        if (it->naglowek && TaSamaNazwa(it->nazwa, sekcja)) {
            sekcje_.erase(it);
            return;
        }
}

bool PlikIni::ZapiszWartoscWPliku(const QString& sciezka, const QString& sekcja, const QString& klucz,
                                  const QString& wartosc, QString* blad)
{
    PlikIni plik;
    plik.sciezka_ = sciezka;
    // An unreadable file stops the work here; saving the empty content would replace the file with
    // this one key.
    if (!plik.Wczytaj()) {
        if (blad)
            *blad = QStringLiteral("nie można odczytać pliku");
        return false;
    }
    plik.ZapiszTekst(sekcja, klucz, wartosc);
    return plik.ZapiszPlik(blad);
}

}  // namespace mir
