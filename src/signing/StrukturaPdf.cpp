#include "signing/StrukturaPdf.h"

#include <QtCore/QByteArray>

#include <cstring>
#include <functional>
#include <unordered_set>
#include <vector>

namespace mir::pdf {

qint64 NajwiecejObiektow(qint64 bajty)
{
    // Every number below a count is an object the file defines or a number it leaves free. A defined object
    // takes bytes of its own: "n g obj" and its body in the file (fifteen bytes and more), or a place in an
    // object stream, whose header alone gives it its number and offset; compressed, such a header of numbers
    // that all differ still takes bytes for each (qpdf, packing the smallest objects at its highest compression,
    // needs seven bytes an object). A free number is one a writer gave out and an update freed, so it too was a
    // defined object of some revision the file keeps, or it is a 20-byte line of a table. One object for each
    // byte of the file is thus several times more than any file holds, while a count of millions in a file of
    // some hundred bytes, which PoDoFo would size its table by and walk before it reads a single object, stands
    // out at once. A file beyond the bound is refused as unreadable, never judged signed or unsigned.
    return bajty;
}

namespace {

bool Bialy(unsigned char c) { return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

bool Ogranicznik(unsigned char c)
{
    switch (c) {
    case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%':
        return true;
    default:
        return false;
    }
}

int Hex(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Numbers are held at this size: larger than any file, and two of them add up without overflow.
constexpr qint64 kNajwiekszaLiczba = qint64(1) << 62;
// The longest name kept: longer ones are no key looked for here.
constexpr int kNajdluzszaNazwa = 32;

struct Leksem {
    enum Rodzaj {
        Brak,  // the file's end
        Zly,   // bytes no token can start with, or a string or a hexadecimal string not closed
        Calkowita,
        Rzeczywista,
        Odwolanie,  // "n g R" as a dictionary's value: `liczba` is n
        Nazwa,
        Slowo,
        Lancuch,
        LancuchHex,
        OtwarcieSlownika,
        ZamkniecieSlownika,
        OtwarcieTablicy,
        ZamkniecieTablicy,
    };
    Rodzaj rodzaj = Brak;
    qint64 od = 0, doPoz = 0;  // its bytes
    qint64 liczba = 0;         // a whole number's value, a real number's whole part
    QByteArray tekst;          // a name decoded (#xx) without its "/", a keyword as written

    bool JestSlowem(const char* s) const { return rodzaj == Slowo && tekst == s; }
    bool JestLiczba() const { return rodzaj == Calkowita || rodzaj == Rzeczywista || rodzaj == Odwolanie; }
};

// The tokens of the file from a place on, as the syntax defines them.
class Leksyka {
public:
    Leksyka(const unsigned char* d, qint64 n, qint64 od) : d_(d), n_(n), p_(od) {}

    qint64 Pozycja() const { return p_; }
    void Ustaw(qint64 p) { p_ = p; }
    /// Only the blanks, not comments: what PoDoFo passes over before the lines of a table.
    void PominSameBiale()
    {
        while (p_ < n_ && Bialy(d_[p_]))
            ++p_;
    }

    Leksem Nastepny()
    {
        PominBiale();
        Leksem l;
        l.od = p_;
        if (p_ >= n_) {
            l.doPoz = p_;
            return l;
        }
        const unsigned char c = d_[p_];
        if (c == '(')
            Lancuch(l);
        else if (c == '<' && p_ + 1 < n_ && d_[p_ + 1] == '<')
            Znaki(l, Leksem::OtwarcieSlownika, 2);
        else if (c == '<')
            LancuchHex(l);
        else if (c == '>')
            Znaki(l, p_ + 1 < n_ && d_[p_ + 1] == '>' ? Leksem::ZamkniecieSlownika : Leksem::Zly, 2);
        else if (c == '[')
            Znaki(l, Leksem::OtwarcieTablicy, 1);
        else if (c == ']')
            Znaki(l, Leksem::ZamkniecieTablicy, 1);
        else if (c == ')')
            Znaki(l, Leksem::Zly, 1);
        else if (c == '{' || c == '}') {
            l.tekst = QByteArray(1, char(c));
            Znaki(l, Leksem::Slowo, 1);
        } else if (c == '/')
            Nazwa(l);
        else
            Zwykly(l);
        l.doPoz = p_;
        return l;
    }

    /// Passes over the rest of a value whose first token is `pierwszy`: an array's or a dictionary's tokens to
    /// its end, counted without recursion however deep they nest. False for a value the syntax does not allow.
    bool PominWartosc(const Leksem& pierwszy)
    {
        if (pierwszy.rodzaj == Leksem::OtwarcieSlownika || pierwszy.rodzaj == Leksem::OtwarcieTablicy) {
            qint64 glebokosc = 1;
            while (glebokosc > 0) {
                const Leksem l = Nastepny();
                switch (l.rodzaj) {
                case Leksem::Brak:
                case Leksem::Zly:
                    return false;
                case Leksem::OtwarcieSlownika:
                case Leksem::OtwarcieTablicy:
                    ++glebokosc;
                    break;
                case Leksem::ZamkniecieSlownika:
                case Leksem::ZamkniecieTablicy:
                    --glebokosc;
                    break;
                default:
                    break;
                }
            }
            return true;
        }
        return pierwszy.rodzaj != Leksem::Brak && pierwszy.rodzaj != Leksem::Zly
               && pierwszy.rodzaj != Leksem::ZamkniecieSlownika && pierwszy.rodzaj != Leksem::ZamkniecieTablicy;
    }

private:
    void PominBiale()
    {
        while (p_ < n_) {
            const unsigned char c = d_[p_];
            if (Bialy(c)) {
                ++p_;
            } else if (c == '%') {
                while (p_ < n_ && d_[p_] != '\n' && d_[p_] != '\r')
                    ++p_;
            } else {
                break;
            }
        }
    }

    void Znaki(Leksem& l, Leksem::Rodzaj r, int ile)
    {
        l.rodzaj = r;
        p_ = qMin(p_ + ile, n_);
    }

    void Lancuch(Leksem& l)
    {
        // Balanced parentheses nest; a backslash takes the next byte as it is.
        qint64 glebokosc = 0;
        while (p_ < n_) {
            const unsigned char z = d_[p_++];
            if (z == '\\') {
                if (p_ < n_)
                    ++p_;
            } else if (z == '(') {
                ++glebokosc;
            } else if (z == ')' && --glebokosc == 0) {
                l.rodzaj = Leksem::Lancuch;
                return;
            }
        }
        l.rodzaj = Leksem::Zly;
    }

    void LancuchHex(Leksem& l)
    {
        ++p_;
        while (p_ < n_ && d_[p_] != '>') {
            if (Hex(d_[p_]) < 0 && !Bialy(d_[p_])) {
                l.rodzaj = Leksem::Zly;
                return;
            }
            ++p_;
        }
        if (p_ >= n_) {
            l.rodzaj = Leksem::Zly;
            return;
        }
        ++p_;
        l.rodzaj = Leksem::LancuchHex;
    }

    void Nazwa(Leksem& l)
    {
        ++p_;
        bool dluga = false;
        while (p_ < n_ && !Bialy(d_[p_]) && !Ogranicznik(d_[p_])) {
            char z;
            if (d_[p_] == '#' && p_ + 2 < n_ && Hex(d_[p_ + 1]) >= 0 && Hex(d_[p_ + 2]) >= 0) {
                z = char(Hex(d_[p_ + 1]) * 16 + Hex(d_[p_ + 2]));
                p_ += 3;
            } else {
                z = char(d_[p_++]);
            }
            if (l.tekst.size() < kNajdluzszaNazwa)
                l.tekst += z;
            else
                dluga = true;
        }
        if (dluga)
            l.tekst += '\x01';  // equal to no key looked for
        l.rodzaj = Leksem::Nazwa;
    }

    void Zwykly(Leksem& l)
    {
        const qint64 od = p_;
        while (p_ < n_ && !Bialy(d_[p_]) && !Ogranicznik(d_[p_]))
            ++p_;
        qint64 i = od;
        const bool ujemna = i < p_ && d_[i] == '-';
        if (i < p_ && (d_[i] == '-' || d_[i] == '+'))
            ++i;
        qint64 wartosc = 0;
        int cyfr = 0, kropek = 0;
        for (; i < p_; ++i) {
            const unsigned char z = d_[i];
            if (z == '.') {
                ++kropek;
            } else if (z >= '0' && z <= '9') {
                ++cyfr;
                if (kropek == 0)
                    wartosc = wartosc >= kNajwiekszaLiczba / 10 ? kNajwiekszaLiczba : wartosc * 10 + (z - '0');
            } else {
                cyfr = -1;
                break;
            }
        }
        if (cyfr > 0 && kropek <= 1) {
            l.rodzaj = kropek ? Leksem::Rzeczywista : Leksem::Calkowita;
            l.liczba = ujemna ? -wartosc : wartosc;
            return;
        }
        l.rodzaj = Leksem::Slowo;
        l.tekst = QByteArray(reinterpret_cast<const char*>(d_ + od), int(qMin<qint64>(p_ - od, kNajdluzszaNazwa)));
        if (p_ - od > kNajdluzszaNazwa)
            l.tekst += '\x01';
    }

    const unsigned char* d_;
    qint64 n_;
    qint64 p_;
};

using Wpis = std::function<bool(const QByteArray& klucz, const Leksem& wartosc, qint64 od, qint64 doPoz)>;

// The entries of a dictionary whose "<<" was just read, to its ">>": each key with its value's first token
// (a reference read whole, as one) and the value's bytes. False for a dictionary the syntax does not allow, or
// when `wpis` says so.
bool CzytajSlownik(Leksyka& lx, const Wpis& wpis)
{
    for (;;) {
        const Leksem klucz = lx.Nastepny();
        if (klucz.rodzaj == Leksem::ZamkniecieSlownika)
            return true;
        if (klucz.rodzaj != Leksem::Nazwa)
            return false;
        Leksem w = lx.Nastepny();
        if (w.rodzaj == Leksem::Calkowita) {
            const qint64 p = lx.Pozycja();
            const Leksem g = lx.Nastepny();
            if (g.rodzaj == Leksem::Calkowita && lx.Nastepny().JestSlowem("R"))
                w.rodzaj = Leksem::Odwolanie;
            else
                lx.Ustaw(p);
        } else if (!lx.PominWartosc(w)) {
            return false;
        }
        if (!wpis(klucz.tekst, w, w.od, lx.Pozycja()))
            return false;
    }
}

// The numbers of the array at `od`: false when there is none there, or it holds anything but numbers.
bool LiczbyTablicy(const unsigned char* d, qint64 n, qint64 od, std::vector<qint64>& liczby, bool calkowite)
{
    Leksyka lx(d, n, od);
    if (lx.Nastepny().rodzaj != Leksem::OtwarcieTablicy)
        return false;
    for (;;) {
        const Leksem l = lx.Nastepny();
        if (l.rodzaj == Leksem::ZamkniecieTablicy)
            return true;
        if (l.rodzaj != Leksem::Calkowita && (calkowite || l.rodzaj != Leksem::Rzeczywista))
            return false;
        liczby.push_back(l.liczba);
    }
}

// The shortest line of a cross-reference table PoDoFo reads: ten digits, five, the type letter, with one byte
// between each and one at its end.
constexpr qint64 kNajkrotszyWierszXref = 19;

// How far back from the end marker the word "trailer" is held to the keywords read: PoDoFo looks for it within
// the 512 bytes before the marker; twice that leaves room for how it counts.
constexpr qint64 kKoncowkaPliku = 1024;

}  // namespace

bool LiczbyObiektowMieszczaSie(const unsigned char* d, qint64 n)
{
    const qint64 limit = NajwiecejObiektow(n);
    // The end: the last end marker (bytes after it are no part of the document), the offset on the line before
    // and the keyword startxref on the line before that, as the format puts them and PoDoFo reads them.
    qint64 koniec = -1;
    for (qint64 gorna = n - 4; gorna > 0;) {
        const auto* z = static_cast<const unsigned char*>(memrchr(d, '%', size_t(gorna)));
        if (!z)
            break;
        if (std::memcmp(z, "%%EOF", 5) == 0) {
            koniec = z - d;
            break;
        }
        gorna = z - d;
    }
    if (koniec < 0)
        return false;
    qint64 p = koniec;
    while (p > 0 && Bialy(d[p - 1]))
        --p;
    const qint64 koniecLiczby = p;
    while (p > 0 && d[p - 1] >= '0' && d[p - 1] <= '9')
        --p;
    if (p == koniecLiczby || koniecLiczby - p > 18)
        return false;
    qint64 startxref = 0;
    for (qint64 i = p; i < koniecLiczby; ++i)
        startxref = startxref * 10 + (d[i] - '0');
    const qint64 poLiczbie = p;
    while (p > 0 && Bialy(d[p - 1]))
        --p;
    if (p == poLiczbie || p < 9 || std::memcmp(d + p - 9, "startxref", 9) != 0
        || (p > 9 && !Bialy(d[p - 10]) && !Ogranicznik(d[p - 10])) || startxref >= n)
        return false;

    std::vector<qint64> doPrzeczytania{startxref};
    std::unordered_set<qint64> przeczytane;
    std::unordered_set<qint64> slowaTrailer;
    qint64 przejrzane = 0;
    bool wMiescie = true;
    const auto odlozOffset = [&](const Leksem& w) {
        if (w.JestLiczba() && w.liczba >= 0 && w.liczba < n)
            doPrzeczytania.push_back(w.liczba);
    };
    const auto sprawdzRozmiar = [&](const Leksem& w) {
        if (w.JestLiczba() && w.liczba > limit)
            wMiescie = false;
    };
    while (!doPrzeczytania.empty() && wMiescie) {
        const qint64 x = doPrzeczytania.back();
        doPrzeczytania.pop_back();
        if (x < 0 || x >= n || !przeczytane.insert(x).second)
            continue;
        Leksyka lx(d, n, x);
        const Leksem poczatek = lx.Nastepny();
        if (poczatek.JestSlowem("xref")) {
            // The subsections, each its first number, its count and that many lines of 20 bytes, up to the
            // trailer: PoDoFo sizes its table to the first number and count of each before it reads the lines.
            for (;;) {
                const Leksem a = lx.Nastepny();
                if (a.JestSlowem("trailer")) {
                    slowaTrailer.insert(a.od);
                    if (lx.Nastepny().rodzaj != Leksem::OtwarcieSlownika)
                        break;
                    const bool ok = CzytajSlownik(lx, [&](const QByteArray& klucz, const Leksem& w, qint64, qint64) {
                        if (klucz == "Size")
                            sprawdzRozmiar(w);
                        else if (klucz == "Prev" || klucz == "XRefStm")
                            odlozOffset(w);
                        return true;
                    });
                    if (!ok)
                        return false;
                    break;
                }
                if (a.rodzaj != Leksem::Calkowita)
                    break;  // no more subsections, and no trailer: PoDoFo reads none either
                const Leksem b = lx.Nastepny();
                if (b.rodzaj != Leksem::Calkowita || a.liczba < 0 || b.liczba < 0 || a.liczba > limit - b.liczba)
                    return false;
                lx.PominSameBiale();
                const qint64 wiersze = lx.Pozycja();
                if (b.liczba > (n - wiersze) / kNajkrotszyWierszXref)
                    return false;  // more lines than the file has bytes for
                // Read line by line: the format's lines are 20 bytes, but some writers end them with one byte
                // and no blank before it (19), and PoDoFo reads those too.
                for (qint64 i = 0; i < b.liczba; ++i) {
                    const qint64 wiersz = lx.Pozycja();
                    const Leksem o = lx.Nastepny();
                    const Leksem g = lx.Nastepny();
                    const Leksem t = lx.Nastepny();
                    if (o.rodzaj != Leksem::Calkowita || g.rodzaj != Leksem::Calkowita ||
                        !(t.JestSlowem("n") || t.JestSlowem("f"))) {
                        lx.Ustaw(wiersz);
                        break;
                    }
                }
            }
        } else if (poczatek.rodzaj == Leksem::Calkowita) {
            // A cross-reference stream: its dictionary states /Size and the ranges of /Index, which PoDoFo walks
            // entry by entry, even when the stream holds no bytes for them.
            const Leksem g = lx.Nastepny();
            const Leksem obj = lx.Nastepny();
            if (g.rodzaj == Leksem::Calkowita && obj.JestSlowem("obj") && lx.Nastepny().rodzaj == Leksem::OtwarcieSlownika) {
                const bool ok = CzytajSlownik(lx, [&](const QByteArray& klucz, const Leksem& w, qint64 od, qint64) {
                    if (klucz == "Size") {
                        sprawdzRozmiar(w);
                    } else if (klucz == "Prev") {
                        odlozOffset(w);
                    } else if (klucz == "Index" && w.rodzaj == Leksem::OtwarcieTablicy) {
                        std::vector<qint64> zakresy;
                        if (!LiczbyTablicy(d, n, od, zakresy, false))
                            return false;
                        qint64 razem = 0;
                        for (size_t i = 0; i + 1 < zakresy.size(); i += 2) {
                            const qint64 pierwszy = zakresy[i], ile = zakresy[i + 1];
                            if (ile <= 0)
                                continue;
                            if (pierwszy > limit - ile || ile > limit - razem) {
                                wMiescie = false;
                                break;
                            }
                            razem += ile;
                        }
                    }
                    return true;
                });
                if (!ok)
                    return false;
            }
        }
        // The sections of a file lie apart: read whole, they read each byte once. Sections pointed into one
        // another would read the same bytes again and again.
        przejrzane += lx.Pozycja() - x;
        if (przejrzane > n)
            return false;
    }
    if (!wMiescie)
        return false;

    // PoDoFo takes the last word "trailer" before the end marker for its trailer, wherever it stands.
    const qint64 od = qMax<qint64>(0, koniec - kKoncowkaPliku);
    for (qint64 i = od; i + 7 <= koniec; ++i)
        if (d[i] == 't' && std::memcmp(d + i, "trailer", 7) == 0 && !slowaTrailer.count(i))
            return false;
    return true;
}

bool CzytajSlownikPodpisu(const unsigned char* d, qint64 n, qint64 od, MiejscePodpisu& m)
{
    if (od < 0 || od >= n)
        return false;
    Leksyka lx(d, n, od);
    if (lx.Nastepny().rodzaj != Leksem::OtwarcieSlownika)
        return false;
    int zakresow = 0, zawartosci = 0;
    bool poprawne = true;
    const bool ok = CzytajSlownik(lx, [&](const QByteArray& klucz, const Leksem& w, qint64 wOd, qint64 wDo) {
        if (klucz == "ByteRange") {
            ++zakresow;
            std::vector<qint64> liczby;
            if (!LiczbyTablicy(d, n, wOd, liczby, true) || liczby.size() != 4) {
                poprawne = false;
            } else {
                for (int i = 0; i < 4; ++i)
                    m.zakres[i] = liczby[size_t(i)];
            }
        } else if (klucz == "Contents") {
            ++zawartosci;
            if (w.rodzaj == Leksem::LancuchHex) {
                m.od = wOd;
                m.doPoz = wDo;
            } else {
                poprawne = false;
            }
        }
        return true;
    });
    return ok && poprawne && zakresow == 1 && zawartosci == 1;
}

}  // namespace mir::pdf

namespace mir::pdf {

bool CzytajPodpisWPolu(const unsigned char* d, qint64 n, qint64 od, MiejscePodpisu& m)
{
    if (od < 0 || od >= n)
        return false;
    Leksyka lx(d, n, od);
    if (lx.Nastepny().rodzaj != Leksem::OtwarcieSlownika)
        return false;
    int wartosci = 0;
    qint64 slownik = -1;
    const bool ok = CzytajSlownik(lx, [&](const QByteArray& klucz, const Leksem& w, qint64 wOd, qint64) {
        if (klucz == "V") {
            ++wartosci;
            if (w.rodzaj == Leksem::OtwarcieSlownika)
                slownik = wOd;
        }
        return true;
    });
    return ok && wartosci == 1 && slownik >= 0 && CzytajSlownikPodpisu(d, n, slownik, m);
}

}  // namespace mir::pdf

namespace mir::pdf {

QByteArray ZTabelaWierszy20(const unsigned char* d, qint64 n)
{
    // startxref's offset, as LiczbyObiektowMieszczaSie reads it (which has held it to the file).
    const QByteArrayView v(reinterpret_cast<const char*>(d), n);
    const qsizetype slowo = v.lastIndexOf(QByteArrayView("startxref"));
    if (slowo < 0)
        return {};
    Leksyka lx(d, n, slowo + 9);
    const Leksem start = lx.Nastepny();
    if (start.rodzaj != Leksem::Calkowita || start.liczba < 0 || start.liczba >= slowo)
        return {};
    Leksyka t(d, n, start.liczba);
    if (!t.Nastepny().JestSlowem("xref"))
        return {};
    QByteArray wynik;
    wynik.reserve(n + n / 16);
    wynik.append(reinterpret_cast<const char*>(d), start.liczba);
    wynik.append("xref\n");
    bool zmienione = false;
    for (;;) {
        const qint64 przed = t.Pozycja();
        const Leksem a = t.Nastepny();
        if (a.rodzaj != Leksem::Calkowita) {
            t.Ustaw(przed);
            break;
        }
        const Leksem b = t.Nastepny();
        if (b.rodzaj != Leksem::Calkowita || b.liczba < 0 || b.liczba > (n - t.Pozycja()) / kNajkrotszyWierszXref)
            return {};
        wynik.append(QByteArray::number(a.liczba) + ' ' + QByteArray::number(b.liczba) + '\n');
        t.PominSameBiale();
        for (qint64 i = 0; i < b.liczba; ++i) {
            const qint64 wiersz = t.Pozycja();
            const Leksem o = t.Nastepny();
            const Leksem g = t.Nastepny();
            const Leksem r = t.Nastepny();
            if (o.rodzaj != Leksem::Calkowita || g.rodzaj != Leksem::Calkowita || !(r.JestSlowem("n") || r.JestSlowem("f")))
                return {};
            t.PominSameBiale();
            zmienione = zmienione || t.Pozycja() - wiersz != 20;
            wynik.append(QByteArray::number(o.liczba).rightJustified(10, '0') + ' ' +
                         QByteArray::number(g.liczba).rightJustified(5, '0') + ' ' + r.tekst + " \n");
        }
    }
    if (!zmienione)
        return {};
    wynik.append(reinterpret_cast<const char*>(d) + t.Pozycja(), n - t.Pozycja());
    return wynik;
}

}  // namespace mir::pdf
