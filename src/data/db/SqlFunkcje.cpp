#include "data/db/SqlFunkcje.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QVarLengthArray>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sqlcipher/sqlite3.h>

#include "data/db/DbConnection.h"
#include "data/util/DataCzas.h"

namespace mir {
namespace {

// Primary weights, in layers: signs (their code) < digits < Latin letters in Polish order < other letters
// < characters beyond the BMP < the range sentinel. Two characters of equal weight are told apart by their
// lower-case code, which only decides when the whole texts tie on weights.
constexpr uint32_t kCyfry = 0x10000;
constexpr uint32_t kLitery = 0x20000;
constexpr uint32_t kInneLitery = 0x30000;
constexpr uint32_t kPozaBmp = 0x40000;
constexpr uint32_t kWartownik = 0xFFFFFFFFu;
constexpr char32_t kZnakWartownika = 0x10FFFF;

struct TablicaZnakow {
    uint32_t waga[0x10000];
    char16_t maly[0x10000];
};

const char16_t kAlfabet[] = u"aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż";

std::unique_ptr<TablicaZnakow> ZbudujTablice()
{
    auto t = std::make_unique<TablicaZnakow>();
    QHash<char16_t, uint32_t> litery;
    for (int i = 0; kAlfabet[i]; ++i)
        litery.insert(kAlfabet[i], kLitery + uint32_t(i) * 4);
    // Letters that do not decompose but belong with a Latin base letter.
    const struct { char16_t z, baza; } dodatkowe[] = {
        {u'ß', u's'}, {u'æ', u'a'}, {u'ø', u'o'}, {u'đ', u'd'}, {u'þ', u't'}, {u'ð', u'd'}, {u'œ', u'o'},
        {u'ı', u'i'}, {u'ħ', u'h'}, {u'ŧ', u't'}, {u'ŀ', u'l'}};
    for (uint32_t c = 0; c < 0x10000; ++c) {
        const QChar q{char16_t(c)};
        const char16_t maly = q.isSurrogate() ? char16_t(c) : q.toLower().unicode();
        t->maly[c] = maly;
        uint32_t w;
        if (auto it = litery.constFind(maly); it != litery.constEnd()) {
            w = *it;
        } else if (QChar(maly).isDigit()) {
            w = kCyfry + uint32_t(QChar(maly).digitValue() & 0xFF);
        } else if (QChar(maly).isLetter()) {
            // Accented letters of other languages sort with their base letter.
            char16_t baza = maly;
            for (int krok = 0; krok < 4; ++krok) {
                const QChar b(baza);
                if (b.decompositionTag() != QChar::Canonical)
                    break;
                const QString rozkl = b.decomposition();
                if (rozkl.isEmpty())
                    break;
                baza = rozkl.at(0).toLower().unicode();
            }
            for (const auto& d : dodatkowe)
                if (d.z == baza)
                    baza = d.baza;
            if (baza >= u'a' && baza <= u'z')
                w = litery.value(baza);
            else
                w = kInneLitery + maly;
        } else {
            w = maly;
        }
        t->waga[c] = w;
    }
    return t;
}

const TablicaZnakow& Tablica()
{
    static const std::unique_ptr<TablicaZnakow> t = ZbudujTablice();
    return *t;
}

// Next code point of UTF-8 text; a byte that starts no valid sequence counts as itself.
inline char32_t NastepnyZnak(const unsigned char*& p, const unsigned char* koniec)
{
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int dalej;
    char32_t w;
    if ((c & 0xE0) == 0xC0) { dalej = 1; w = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { dalej = 2; w = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { dalej = 3; w = c & 0x07; }
    else return c;
    if (koniec - p < dalej)
        return c;
    for (int i = 0; i < dalej; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return c;
        w = (w << 6) | (p[i] & 0x3F);
    }
    p += dalej;
    return w;
}

inline uint32_t Waga(char32_t z, const TablicaZnakow& t)
{
    if (z < 0x10000)
        return t.waga[z];
    return z == kZnakWartownika ? kWartownik : kPozaBmp + z;
}

inline char32_t Maly(char32_t z, const TablicaZnakow& t)
{
    return z < 0x10000 ? char32_t(t.maly[z]) : z;
}

// ---- like ----

// One element of a like pattern: a character to match (already in lower case), '_' or '%'.
struct ElementWzorca {
    enum Rodzaj : uint8_t { Znak, Jeden, Dowolne } rodzaj;
    char32_t znak;
};

// A pattern read once: a search runs one like() per row and column with the same pattern, so the statement
// keeps it (sqlite3_set_auxdata) instead of decoding it for every row.
struct WzorzecLike {
    QVarLengthArray<ElementWzorca, 64> el;
    char32_t esc = 0;
    bool nicNiePasuje = false;  // an escape with nothing after it
    // A pattern that is one run of ASCII characters, with or without '%' before and after it (what a search
    // field gives): in a text of ASCII alone it is a plain search for those bytes, ignoring case.
    bool ascii = false;
    bool odPoczatku = false, doKonca = false;  // anchored at the text's start, end
    QByteArray igla;                           // the run, in lower case
};

// Fills the ASCII shortcut of a decoded pattern.
void UstalSkrot(WzorzecLike& w)
{
    const auto& wz = w.el;
    qsizetype a = 0, b = wz.size();
    w.odPoczatku = !(a < b && wz[a].rodzaj == ElementWzorca::Dowolne);
    if (!w.odPoczatku)
        ++a;
    w.doKonca = !(b > a && wz[b - 1].rodzaj == ElementWzorca::Dowolne);
    if (!w.doKonca)
        --b;
    if (a >= b)
        return;
    for (qsizetype i = a; i < b; ++i) {
        if (wz[i].rodzaj != ElementWzorca::Znak || wz[i].znak >= 0x80)
            return;
        w.igla += char(wz[i].znak);
    }
    w.ascii = true;
}

bool PasujeAscii(const WzorzecLike& w, const unsigned char* s, const unsigned char* sk)
{
    const qsizetype n = sk - s, m = w.igla.size();
    if (m > n)
        return false;
    const char* igla = w.igla.constData();
    auto tu = [&](qsizetype od) {
        for (qsizetype j = 0; j < m; ++j) {
            unsigned char c = s[od + j];
            if (c >= 'A' && c <= 'Z')
                c = c - 'A' + 'a';
            if (c != static_cast<unsigned char>(igla[j]))
                return false;
        }
        return true;
    };
    if (w.odPoczatku)
        return (!w.doKonca || m == n) && tu(0);
    if (w.doKonca)
        return tu(n - m);
    for (qsizetype od = 0; od + m <= n; ++od)
        if (tu(od))
            return true;
    return false;
}

bool TylkoAscii(const unsigned char* s, const unsigned char* sk)
{
    for (; s < sk; ++s)
        if (*s >= 0x80)
            return false;
    return true;
}

void Kompiluj(const unsigned char* p, const unsigned char* pk, char32_t esc, const TablicaZnakow& t, WzorzecLike& w)
{
    w.esc = esc;
    auto& wz = w.el;
    while (p < pk) {
        const char32_t c = NastepnyZnak(p, pk);
        if (esc && c == esc) {
            if (p >= pk) {
                w.nicNiePasuje = true;
                return;
            }
            wz.append({ElementWzorca::Znak, Maly(NastepnyZnak(p, pk), t)});
        } else if (c == U'%') {
            if (wz.isEmpty() || wz.last().rodzaj != ElementWzorca::Dowolne)
                wz.append({ElementWzorca::Dowolne, 0});
        } else if (c == U'_') {
            wz.append({ElementWzorca::Jeden, 0});
        } else {
            wz.append({ElementWzorca::Znak, Maly(c, t)});
        }
    }
    UstalSkrot(w);
}

// A two-pointer matcher that on a mismatch goes back only to the last '%': a later '%' can always take
// over what an earlier one would have matched, so no other choice needs revisiting. The work is at most
// the text's length times the pattern's, whatever the number of '%' (a backtracking matcher grows
// exponentially with it, and the search hands typed text to like).
bool Pasuje(const WzorzecLike& w, const unsigned char* s, const unsigned char* sk, const TablicaZnakow& t)
{
    if (w.nicNiePasuje)
        return false;
    // Outside ASCII a letter may fold to an ASCII one (the Kelvin sign to k): only a text of ASCII alone
    // takes the shortcut.
    if (w.ascii && TylkoAscii(s, sk))
        return PasujeAscii(w, s, sk);
    const ElementWzorca* wz = w.el.constData();
    const qsizetype m = w.el.size();
    qsizetype i = 0;
    qsizetype poGwiazdce = -1;            // the pattern position after the last '%' met
    const unsigned char* odGwiazdki = nullptr;  // where in the text that '%' stopped matching so far
    while (s < sk) {
        if (i < m && wz[i].rodzaj == ElementWzorca::Dowolne) {
            poGwiazdce = ++i;
            odGwiazdki = s;
            continue;
        }
        if (i < m) {
            const unsigned char* q = s;
            const char32_t cs = NastepnyZnak(q, sk);
            if (wz[i].rodzaj == ElementWzorca::Jeden || wz[i].znak == Maly(cs, t)) {
                ++i;
                s = q;
                continue;
            }
        }
        if (poGwiazdce < 0)
            return false;
        // Let the last '%' take one more character and try the rest again from there.
        NastepnyZnak(odGwiazdki, sk);
        s = odGwiazdki;
        i = poGwiazdce;
    }
    while (i < m && wz[i].rodzaj == ElementWzorca::Dowolne)
        ++i;
    return i == m;
}

bool LikeUtf8(const QByteArray& wzorzec, const QByteArray& tekst, char32_t esc)
{
    const auto* p = reinterpret_cast<const unsigned char*>(wzorzec.constData());
    const auto* s = reinterpret_cast<const unsigned char*>(tekst.constData());
    const TablicaZnakow& t = Tablica();
    WzorzecLike w;
    Kompiluj(p, p + wzorzec.size(), esc, t, w);
    return Pasuje(w, s, s + tekst.size(), t);
}

// ---- SQLite callbacks ----

int KolacjaPlCi(void*, int na, const void* a, int nb, const void* b)
{
    return PorownajPlCiUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

QString TekstArg(sqlite3_value* v)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(t, sqlite3_value_bytes(v));
}

void WynikTekst(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), u.size(), SQLITE_TRANSIENT);
}

void FunkcjaLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const int limit = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    if (sqlite3_value_bytes(argv[0]) > limit) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    char32_t esc = 0;
    if (argc == 3) {
        if (sqlite3_value_type(argv[2]) == SQLITE_NULL)
            return;
        const auto* p = sqlite3_value_text(argv[2]);
        const int dlugosc = sqlite3_value_bytes(argv[2]);
        const auto* k = p + dlugosc;
        if (p < k)
            esc = NastepnyZnak(p, k);
        if (dlugosc == 0 || p != k) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return;
    const TablicaZnakow& t = Tablica();
    auto* w = static_cast<WzorzecLike*>(sqlite3_get_auxdata(ctx, 0));
    if (!w || w->esc != esc) {
        const auto* p = sqlite3_value_text(argv[0]);
        auto nowy = std::make_unique<WzorzecLike>();
        Kompiluj(p, p + sqlite3_value_bytes(argv[0]), esc, t, *nowy);
        w = nowy.get();
        // SQLite owns it from here (and may drop it at once when the pattern is no constant): `w` stays
        // valid until this call returns.
        sqlite3_set_auxdata(ctx, 0, nowy.release(), [](void* x) { delete static_cast<WzorzecLike*>(x); });
        w = static_cast<WzorzecLike*>(sqlite3_get_auxdata(ctx, 0));
        if (!w) {
            // Not kept: match with a copy of our own.
            WzorzecLike jednorazowy;
            Kompiluj(p, p + sqlite3_value_bytes(argv[0]), esc, t, jednorazowy);
            const auto* s = sqlite3_value_text(argv[1]);
            sqlite3_result_int(ctx, Pasuje(jednorazowy, s, s + sqlite3_value_bytes(argv[1]), t) ? 1 : 0);
            return;
        }
    }
    const auto* s = sqlite3_value_text(argv[1]);
    sqlite3_result_int(ctx, Pasuje(*w, s, s + sqlite3_value_bytes(argv[1]), t) ? 1 : 0);
}

void FunkcjaUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    WynikTekst(ctx, TekstArg(argv[0]).toUpper());
}

void FunkcjaLower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    WynikTekst(ctx, TekstArg(argv[0]).toLower());
}

void FunkcjaLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    sqlite3_result_int(ctx, int(TekstArg(argv[0]).size()));
}

void FunkcjaNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void FunkcjaIif(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    bool prawda = false;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: prawda = false; break;
    case SQLITE_INTEGER: prawda = sqlite3_value_int64(argv[0]) != 0; break;
    default: prawda = sqlite3_value_double(argv[0]) != 0.0; break;
    }
    sqlite3_result_value(ctx, argv[prawda ? 1 : 2]);
}

// A stored date as the program reads it (TField::AsDateTime): a number is a day number, text any form
// TekstNaDataCzas takes. SQLite's own date functions take a number for a Julian day and know no "dd-MM-yyyy",
// so they misread rows the program reads well.
QDateTime CzasArg(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return DzienNaDataCzas(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return TekstNaDataCzas(TekstArg(v));
    default:
        return {};
    }
}

void WynikCzas(sqlite3_context* ctx, const QDateTime& d)
{
    if (d.isValid())
        WynikTekst(ctx, DataCzasNaIso(d));
    else
        sqlite3_result_null(ctx);
}

void FunkcjaCzasMir(sqlite3_context* ctx, int, sqlite3_value** argv) { WynikCzas(ctx, CzasArg(argv[0])); }

void FunkcjaDlugoscMir(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QDateTime od = CzasArg(argv[0]), doCzasu = CzasArg(argv[1]);
    if (od.isValid() && doCzasu.isValid())
        sqlite3_result_int64(ctx, SekundyMiedzy(od, doCzasu));
    else
        sqlite3_result_null(ctx);
}

void FunkcjaKoniecMir(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int typ = sqlite3_value_type(argv[1]);
    if (typ != SQLITE_INTEGER && typ != SQLITE_FLOAT) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime od = CzasArg(argv[0]);
    WynikCzas(ctx, od.isValid() ? od.addSecs(sqlite3_value_int64(argv[1])) : QDateTime());
}

}  // namespace

int PorownajPlCiUtf8(const char* a, int na, const char* b, int nb)
{
    const TablicaZnakow& t = Tablica();
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    const auto* ka = pa + na;
    const auto* kb = pb + nb;
    int drugorzedna = 0;
    while (pa < ka && pb < kb) {
        if (*pa < 0x80 && *pa == *pb) {
            ++pa;
            ++pb;
            continue;
        }
        const char32_t za = NastepnyZnak(pa, ka);
        const char32_t zb = NastepnyZnak(pb, kb);
        if (za == zb)
            continue;
        const uint32_t wa = Waga(za, t), wb = Waga(zb, t);
        if (wa != wb)
            return wa < wb ? -1 : 1;
        if (!drugorzedna) {
            const char32_t ma = Maly(za, t), mb = Maly(zb, t);
            if (ma != mb)
                drugorzedna = ma < mb ? -1 : 1;
        }
    }
    if (pa < ka)
        return 1;
    if (pb < kb)
        return -1;
    return drugorzedna;
}

int PorownajPlCi(const QString& a, const QString& b)
{
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return PorownajPlCiUtf8(ua.constData(), ua.size(), ub.constData(), ub.size());
}

bool LikePlCi(const QString& wzorzec, const QString& tekst, QChar escape)
{
    return LikeUtf8(wzorzec.toUtf8(), tekst.toUtf8(), escape.isNull() ? 0 : escape.unicode());
}

QString EscapujLike(const QString& tekst)
{
    QString w;
    w.reserve(tekst.size() + 4);
    for (const QChar c : tekst) {
        if (c == u'\\' || c == u'%' || c == u'_')
            w += u'\\';
        w += c;
    }
    return w;
}

ZakresPrefiksu ZakresDlaPrefiksu(const QString& prefiks)
{
    ZakresPrefiksu z;
    z.od = prefiks;
    z.przed = prefiks + QString::fromUcs4(&kZnakWartownika, 1);
    return z;
}

QString WarunekPrefiksu(const QString& kolumna, const QString& prefiks, QVariantList& parametry)
{
    static const QRegularExpression nazwa(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!nazwa.match(kolumna).hasMatch())
        throw DbError(QStringLiteral("Niepoprawna nazwa kolumny: ") + kolumna);
    const ZakresPrefiksu z = ZakresDlaPrefiksu(prefiks);
    parametry << z.od << z.przed << (EscapujLike(prefiks) + u'%');
    return QStringLiteral("(%1 >= ? AND %1 < ? AND %1 LIKE ? ESCAPE '\\')").arg(kolumna);
}

bool ZarejestrujFunkcjeSql(sqlite3* db)
{
    Tablica();  // built once, before the first comparison
    const int f = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    bool ok = sqlite3_create_collation_v2(db, "PL_CI", SQLITE_UTF8, nullptr, KolacjaPlCi, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "like", 2, f, nullptr, FunkcjaLike, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "like", 3, f, nullptr, FunkcjaLike, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "upper", 1, f, nullptr, FunkcjaUpper, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "lower", 1, f, nullptr, FunkcjaLower, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "ucase", 1, f, nullptr, FunkcjaUpper, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "lcase", 1, f, nullptr, FunkcjaLower, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "len", 1, f, nullptr, FunkcjaLen, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "nz", 1, f, nullptr, FunkcjaNz, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "nz", 2, f, nullptr, FunkcjaNz, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "iif", 3, f, nullptr, FunkcjaIif, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "czas_mir", 1, f, nullptr, FunkcjaCzasMir, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "dlugosc_mir", 2, f, nullptr, FunkcjaDlugoscMir, nullptr, nullptr) ==
                   SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "koniec_mir", 2, f, nullptr, FunkcjaKoniecMir, nullptr, nullptr) ==
                   SQLITE_OK;
    return ok;
}

// ---- Jet literals ----

QString NormalizujJetSql(const QString& sql)
{
    static const QRegularExpression data(QStringLiteral(
        "\\G#\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*#"));
    QString w;
    w.reserve(sql.size() + 8);
    const int n = int(sql.size());
    int i = 0;
    auto kopiujDo = [&](QChar koniec) {
        // copies from i (the opening character) through the closing one; a doubled quote stays inside
        w += sql.at(i++);
        while (i < n) {
            const QChar c = sql.at(i++);
            w += c;
            if (c == koniec) {
                if (koniec != u']' && i < n && sql.at(i) == koniec) {
                    w += sql.at(i++);
                    continue;
                }
                return;
            }
        }
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"' || c == u'`') {
            kopiujDo(c);
        } else if (c == u'[') {
            kopiujDo(u']');
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            const int k = sql.indexOf(u'\n', i);
            const int e = k < 0 ? n : k;
            w += QStringView(sql).mid(i, e - i);
            i = e;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const int k = sql.indexOf(QStringLiteral("*/"), i + 2);
            const int e = k < 0 ? n : k + 2;
            w += QStringView(sql).mid(i, e - i);
            i = e;
        } else if (c == u'&') {
            w += QStringLiteral("||");
            ++i;
        } else if (c == u'#') {
            const QRegularExpressionMatch m = data.match(sql, i);
            bool zrobione = false;
            if (m.hasMatch()) {
                const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
                const QTime t(m.captured(4).isEmpty() ? 0 : m.captured(4).toInt(),
                              m.captured(5).isEmpty() ? 0 : m.captured(5).toInt(),
                              m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
                if (d.isValid() && t.isValid()) {
                    w += u'\'' + d.toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
                         t.toString(QStringLiteral("HH:mm:ss")) + u'\'';
                    i = int(m.capturedEnd(0));
                    zrobione = true;
                }
            }
            if (!zrobione)
                w += sql.at(i++);
        } else {
            w += c;
            ++i;
        }
    }
    return w;
}

}  // namespace mir
