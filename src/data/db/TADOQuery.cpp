// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
#include "data/db/TADOQuery.h"
#include "data/db/RegulaZapisu.h"

#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <string>

#include "data/util/DataCzas.h"
#include "data/db/OdczytObok.h"
#include "data/db/SqlFunkcje.h"

namespace mir {
namespace {

constexpr int kPierwszaStrona = 100;
// Open reads half the first page, more than a grid shows at once; the other half comes as soon as anything
// asks past it or a grid scrolled to its end asks for more, so a window that shows one screenful never pays
// for the rest.
constexpr int kPolowaStrony = kPierwszaStrona / 2;

// ---- packed rows ----
// A row is kept as one byte string, cell after cell: a type byte (0 NULL, 1 integer, 2 real, 3 text,
// 4 blob), then 8 bytes for numbers or a varint length and the bytes for text and blobs. This keeps a
// 100,000-row list small and copies SQLite's bytes without converting them.
enum : char { kNull = 0, kInt = 1, kReal = 2, kTekst = 3, kBlob = 4 };

// A row that a search stepped over is held by its integer key alone (a marker byte, then the 8 key
// bytes) until something reads it: a full row never starts with the marker, its first byte is a cell type.
constexpr char kRzadki = 5;

// A row this cursor inserted, once it moved on to the next one, is held the same way (its own marker: it is
// read again from its table by key, whether or not it belongs to the list's rows).
constexpr char kZapisany = 6;

inline bool Rzadki(const QByteArray& w) { return !w.isEmpty() && w.at(0) == kRzadki; }
inline bool Zapisany(const QByteArray& w) { return !w.isEmpty() && w.at(0) == kZapisany; }
inline bool PoKluczu(const QByteArray& w) { return Rzadki(w) || Zapisany(w); }

inline QByteArray WierszRzadki(qint64 id, char znacznik = kRzadki)
{
    QByteArray w(9, Qt::Uninitialized);
    w[0] = znacznik;
    std::memcpy(w.data() + 1, &id, 8);
    return w;
}

inline qint64 IdRzadkiego(const QByteArray& w)
{
    qint64 id = 0;
    if (w.size() >= 9)
        std::memcpy(&id, w.constData() + 1, 8);
    return id;
}

inline void DopiszDlugosc(std::string& o, uint32_t n)
{
    while (n >= 0x80) {
        o.push_back(char((n & 0x7F) | 0x80));
        n >>= 7;
    }
    o.push_back(char(n));
}

inline uint32_t CzytajDlugosc(const char*& p)
{
    uint32_t n = 0;
    int przes = 0;
    for (;;) {
        const auto b = static_cast<unsigned char>(*p++);
        n |= uint32_t(b & 0x7F) << przes;
        if (!(b & 0x80))
            return n;
        przes += 7;
    }
}

inline int DlugoscDlugosci(uint32_t n)
{
    int w = 1;
    while (n >= 0x80) {
        n >>= 7;
        ++w;
    }
    return w;
}

inline char* ZapiszDlugosc(char* o, uint32_t n)
{
    while (n >= 0x80) {
        *o++ = char((n & 0x7F) | 0x80);
        n >>= 7;
    }
    *o++ = char(n);
    return o;
}

// The current row of `st`, packed. Each cell is looked at once (sqlite3_column_value, then the value's own
// accessors, which take no mutex), with the connection's mutex held across the row so that each of those
// calls only re-enters it; what a cell holds is noted on the way, so that the row is then written once,
// straight into its own buffer of the size counted: `zapas`, the buffer of a row let go, when nothing else
// holds it and it is large enough.
QByteArray KodujWierszSql(sqlite3_stmt* st, int n, QByteArray zapas = QByteArray())
{
    struct Blokada {
        sqlite3_mutex* m;
        explicit Blokada(sqlite3_mutex* x) : m(x) { sqlite3_mutex_enter(m); }
        ~Blokada() { sqlite3_mutex_leave(m); }
    } blokada(sqlite3_db_mutex(sqlite3_db_handle(st)));
    struct Komorka {
        int typ;
        int bajty;
        union {
            const void* dane;
            qint64 liczba;
            double rzeczywista;
        };
    };
    // On the stack for any ordinary row: a thread_local vector costs a TLS lookup (a library call from a
    // shared library) at every cell.
    constexpr int kNaStosie = 64;
    Komorka naStosie[kNaStosie];
    std::unique_ptr<Komorka[]> naStercie;
    Komorka* komorki = naStosie;
    if (n > kNaStosie) {
        naStercie.reset(new Komorka[size_t(n)]);
        komorki = naStercie.get();
    }
    qsizetype rozmiar = 0;
    for (int i = 0; i < n; ++i) {
        sqlite3_value* v = sqlite3_column_value(st, i);
        Komorka& k = komorki[i];
        k.typ = sqlite3_value_type(v);
        switch (k.typ) {
        case SQLITE_INTEGER:
            k.liczba = sqlite3_value_int64(v);
            rozmiar += 9;
            break;
        case SQLITE_FLOAT:
            k.rzeczywista = sqlite3_value_double(v);
            rozmiar += 9;
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            // The bytes are counted after the pointer is taken: those of the text form for a text.
            k.dane = k.typ == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
            k.bajty = sqlite3_value_bytes(v);
            rozmiar += 1 + DlugoscDlugosci(uint32_t(k.bajty)) + k.bajty;
            break;
        default:
            rozmiar += 1;
        }
    }
    QByteArray w;
    if (zapas.isDetached() && zapas.capacity() >= rozmiar) {
        w = std::move(zapas);
        w.resize(rozmiar);
    } else {
        w = QByteArray(rozmiar, Qt::Uninitialized);
    }
    char* o = w.data();
    for (int i = 0; i < n; ++i) {
        const Komorka& k = komorki[i];
        switch (k.typ) {
        case SQLITE_INTEGER:
            *o++ = kInt;
            std::memcpy(o, &k.liczba, 8);
            o += 8;
            break;
        case SQLITE_FLOAT:
            *o++ = kReal;
            std::memcpy(o, &k.rzeczywista, 8);
            o += 8;
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            *o++ = k.typ == SQLITE_TEXT ? kTekst : kBlob;
            o = ZapiszDlugosc(o, uint32_t(k.bajty));
            if (k.bajty)
                std::memcpy(o, k.dane, size_t(k.bajty));
            o += k.bajty;
            break;
        default:
            *o++ = kNull;
        }
    }
    return w;
}

void KodujWartosc(std::string& o, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        o.push_back(kNull);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        const qint64 x = v.typeId() == QMetaType::Bool ? (v.toBool() ? -1 : 0) : v.toLongLong();
        o.push_back(kInt);
        o.append(reinterpret_cast<const char*>(&x), 8);
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double x = v.toDouble();
        o.push_back(kReal);
        o.append(reinterpret_cast<const char*>(&x), 8);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        o.push_back(kBlob);
        DopiszDlugosc(o, uint32_t(b.size()));
        o.append(b.constData(), size_t(b.size()));
        return;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QByteArray u = (v.typeId() == QMetaType::QDate ? DataNaIsoDzien(v.toDate())
                                                             : DataCzasNaIso(v.toDateTime())).toUtf8();
        o.push_back(kTekst);
        DopiszDlugosc(o, uint32_t(u.size()));
        o.append(u.constData(), size_t(u.size()));
        return;
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        o.push_back(kTekst);
        DopiszDlugosc(o, uint32_t(u.size()));
        o.append(u.constData(), size_t(u.size()));
    }
    }
}

QByteArray KodujWiersz(const std::vector<QVariant>& w)
{
    thread_local std::string o;
    o.clear();
    for (const QVariant& v : w)
        KodujWartosc(o, v);
    return QByteArray(o.data(), qsizetype(o.size()));
}

const char* PominKomorke(const char* p)
{
    const char t = *p++;
    switch (t) {
    case kInt:
    case kReal:
        return p + 8;
    case kTekst:
    case kBlob: {
        const uint32_t n = CzytajDlugosc(p);
        return p + n;
    }
    default:
        return p;
    }
}

QVariant DekodujKomorke(const QByteArray& wiersz, int kolumna)
{
    const char* p = wiersz.constData();
    const char* koniec = p + wiersz.size();
    for (int i = 0; i < kolumna && p < koniec; ++i)
        p = PominKomorke(p);
    if (p >= koniec)
        return {};
    const char t = *p++;
    switch (t) {
    case kInt: {
        qint64 x;
        std::memcpy(&x, p, 8);
        return QVariant(qlonglong(x));
    }
    case kReal: {
        double x;
        std::memcpy(&x, p, 8);
        return QVariant(x);
    }
    case kTekst: {
        const uint32_t n = CzytajDlugosc(p);
        return QVariant(QString::fromUtf8(p, qsizetype(n)));
    }
    case kBlob: {
        const uint32_t n = CzytajDlugosc(p);
        return QVariant(QByteArray(p, qsizetype(n)));
    }
    default:
        return {};
    }
}

const char* ZnajdzKomorke(const QByteArray& wiersz, int kolumna)
{
    const char* p = wiersz.constData();
    const char* koniec = p + wiersz.size();
    for (int i = 0; i < kolumna && p < koniec; ++i)
        p = PominKomorke(p);
    return p < koniec ? p : nullptr;
}

// Binds a cell of a packed row without copying: the row must outlive the statement's next reset.
int PowiazKomorke(sqlite3_stmt* st, int indeks, const QByteArray& wiersz, int kolumna)
{
    const char* p = ZnajdzKomorke(wiersz, kolumna);
    if (!p)
        return sqlite3_bind_null(st, indeks);
    const char t = *p++;
    switch (t) {
    case kInt: {
        qint64 x;
        std::memcpy(&x, p, 8);
        return sqlite3_bind_int64(st, indeks, x);
    }
    case kReal: {
        double x;
        std::memcpy(&x, p, 8);
        return sqlite3_bind_double(st, indeks, x);
    }
    case kTekst: {
        const uint32_t n = CzytajDlugosc(p);
        return sqlite3_bind_text(st, indeks, p, int(n), SQLITE_STATIC);
    }
    case kBlob: {
        const uint32_t n = CzytajDlugosc(p);
        return sqlite3_bind_blob(st, indeks, p, int(n), SQLITE_STATIC);
    }
    default:
        return sqlite3_bind_null(st, indeks);
    }
}

std::vector<QVariant> DekodujWiersz(const QByteArray& wiersz, int n)
{
    std::vector<QVariant> w;
    w.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        w.push_back(DekodujKomorke(wiersz, i));
    return w;
}

// A row being inserted has no stored form yet; its cells read as NULL until it is posted.
QByteArray PustyWiersz() { return QByteArray(); }

bool JestLiczba(const QVariant& v) { return JestLiczbaWariantu(v); }

// SQLite's text of a number stored in a column of TEXT affinity ("%!.15g" for reals: 1.0, 1.0e+20).
QString LiczbaJakTekstSqlite(const QVariant& v)
{
    if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float)
        return QString::number(v.toLongLong());
    const double d = v.toDouble();
    if (!std::isfinite(d))
        return d > 0 ? QStringLiteral("Inf") : (d < 0 ? QStringLiteral("-Inf") : QString());
    QString t = QString::number(d, 'g', 15);
    const qsizetype e = t.indexOf(u'e');
    const QStringView mantysa = QStringView(t).left(e < 0 ? t.size() : e);
    if (!mantysa.contains(u'.'))
        t.insert(mantysa.size(), QStringLiteral(".0"));
    return t;
}

bool TekstNaLiczbe(const QString& s, double& w)
{
    QString t = s.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    w = t.toDouble(&ok);
    return ok;
}

bool TekstNaCalkowita(const QString& s, qint64& w)
{
    bool ok = false;
    w = s.trimmed().toLongLong(&ok);
    if (ok)
        return true;
    double d;
    if (TekstNaLiczbe(s, d) && std::isfinite(d) && std::fabs(d) < 9.2e18) {
        w = qRound64(d);
        return true;
    }
    return false;
}

// "dd-MM-yyyy" with " HH:mm:ss" unless midnight: the program's form of a date-time field.
QString TekstPola(const QDateTime& d)
{
    const QDate data = d.date();
    const QTime czas = d.time();
    int r, m, dz;
    data.getDate(&r, &m, &dz);
    if (r < 0 || r > 9999)
        return d.toString(czas == QTime(0, 0) ? QStringLiteral("dd-MM-yyyy") : QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    char b[20];
    const int n = czas == QTime(0, 0)
                      ? std::snprintf(b, sizeof b, "%02d-%02d-%04d", dz, m, r)
                      : std::snprintf(b, sizeof b, "%02d-%02d-%04d %02d:%02d:%02d", dz, m, r, czas.hour(),
                                      czas.minute(), czas.second());
    return QString::fromLatin1(b, n);
}

TFieldType TypZDeklaracji(const QString& deklaracja, bool kluczCalkowity, int& rozmiar)
{
    const QString t = deklaracja.toUpper();
    rozmiar = 0;
    static const QRegularExpression dlugosc(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    if (t.isEmpty())
        return TFieldType::Unknown;
    if (kluczCalkowity)
        return TFieldType::AutoInc;
    if (t.contains(QLatin1String("BOOL")) || t.contains(QLatin1String("LOGICAL")) || t == QLatin1String("BIT") ||
        t.contains(QLatin1String("YESNO")))
        return TFieldType::Boolean;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return TFieldType::DateTime;
    if (t.contains(QLatin1String("INT")))
        return TFieldType::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("MEMO"))) {
        const QRegularExpressionMatch m = dlugosc.match(t);
        if (m.hasMatch() && !t.contains(QLatin1String("MEMO"))) {
            rozmiar = m.captured(1).toInt();
            return TFieldType::String;
        }
        return TFieldType::Memo;
    }
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")) ||
        t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")) || t.contains(QLatin1String("CURR")) ||
        t.contains(QLatin1String("MONEY")))
        return TFieldType::Float;
    return TFieldType::Unknown;
}

// :NAME parameters of SQL text (outside quotes, brackets and comments), in order of first appearance.
QStringList NazwyParametrow(const QString& sql)
{
    QStringList w;
    const int n = int(sql.size());
    int i = 0;
    auto pomin = [&](QChar koniec) {
        ++i;
        while (i < n) {
            const QChar c = sql.at(i++);
            if (c == koniec) {
                if (koniec != u']' && i < n && sql.at(i) == koniec) {
                    ++i;
                    continue;
                }
                return;
            }
        }
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"' || c == u'`') {
            pomin(c);
        } else if (c == u'[') {
            pomin(u']');
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            const int k = sql.indexOf(u'\n', i);
            i = k < 0 ? n : k;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const int k = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = k < 0 ? n : k + 2;
        } else if (c == u':' && i + 1 < n && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_')) {
            int k = i + 1;
            while (k < n && (sql.at(k).isLetterOrNumber() || sql.at(k) == u'_'))
                ++k;
            const QString nazwa = sql.mid(i + 1, k - i - 1);
            bool jest = false;
            for (const QString& s : std::as_const(w))
                jest = jest || s.compare(nazwa, Qt::CaseInsensitive) == 0;
            if (!jest)
                w << nazwa;
            i = k;
        } else {
            ++i;
        }
    }
    return w;
}

}  // namespace

// ---- state ----

struct KolumnaWyniku {
    QString nazwa;           // as the query names it (duplicates get _1, _2 ...)
    QString baza, tabela, zrodlo;
    QString idTabeli;        // "BAZA.TABELA", empty for expressions
    QString deklaracja;
    TFieldType typ = TFieldType::Unknown;
    int rozmiar = 0;
    bool klucz = false;
    bool kluczRowid = false; // the table's INTEGER PRIMARY KEY
    bool domyslna = false;   // has a DEFAULT
    bool typZWartosci = false;  // no declared type: typed by the first row's value at each open
    bool tekstowa = false;      // TEXT affinity: SQLite stores numbers put there as text
};

struct InfoTabeli {
    QStringList klucz;       // primary key columns
    bool kluczRowid = false;
    QSet<QString> zDomyslna; // columns with a DEFAULT (upper case)
    bool wyzwalacze = false; // the table has triggers
};

namespace {

// One integer a statement gives (a pragma); -1 when it fails.
qint64 LiczbaZPolecenia(DbConnection* c, const QByteArray& sql)
{
    sqlite3_stmt* s = c->CachedStatement(sql);
    if (!s)
        return -1;
    const qint64 w = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_reset(s);
    return w;
}

// What the cursors learnt about a connection's tables, kept for the connection's life: read once per table,
// not at every open. Dropped when the connection closes or its schema version moves (looked at whenever a
// statement's columns are read anew, which a schema change forces).
struct PamiecPolaczenia final : DbUzytkownik {
    DbConnection* c = nullptr;
    qint64 wersjaSchematu = -1;
    QHash<QString, InfoTabeli> tabele;  // "BAZA.TABELA" -> info

    void PolaczenieZamykane() override
    {
        tabele.clear();
        wersjaSchematu = -1;
    }
    void PolaczenieUsuwane() override;

    void sprawdzSchemat()
    {
        const qint64 w = LiczbaZPolecenia(c, QByteArrayLiteral("PRAGMA schema_version"));
        if (w != wersjaSchematu || w < 0)
            tabele.clear();
        wersjaSchematu = w;
    }
};

// Never destroyed: a connection that outlives them (a static one) still leaves the registry at its end.
QMutex& MutexPamieci()
{
    static auto* m = new QMutex;
    return *m;
}

QHash<DbConnection*, PamiecPolaczenia*>& RejestrPamieci()
{
    static auto* r = new QHash<DbConnection*, PamiecPolaczenia*>;
    return *r;
}

void PamiecPolaczenia::PolaczenieUsuwane()
{
    {
        QMutexLocker l(&MutexPamieci());
        RejestrPamieci().remove(c);
    }
    c->Wyrejestruj(this);
    delete this;
}

PamiecPolaczenia* PamiecDla(DbConnection* c)
{
    QMutexLocker l(&MutexPamieci());
    auto& r = RejestrPamieci();
    if (auto it = r.constFind(c); it != r.constEnd())
        return *it;
    auto* p = new PamiecPolaczenia;
    p->c = c;
    c->Zarejestruj(p);
    r.insert(c, p);
    return p;
}

bool Slowo(const QString& t, int i, QLatin1String slowo)
{
    const int n = int(slowo.size());
    if (i + n > t.size() || QStringView(t).mid(i, n).compare(slowo, Qt::CaseInsensitive) != 0)
        return false;
    auto litera = [&](int k) { return k >= 0 && k < t.size() && (t.at(k).isLetterOrNumber() || t.at(k) == u'_'); };
    return !litera(i - 1) && !litera(i + n);
}

// A select the list can resume by key: "SELECT ... FROM table [alias] [WHERE ...] [ORDER BY col [ASC], ...]"
// with nothing else at its top level. Positions are those of the keywords in `sql`.
struct KsztaltSelecta {
    QString tabela;
    QString glowa;                 // "SELECT ... FROM table [alias]"
    QString warunek;               // the WHERE condition, "" without one
    QStringList porzadek;          // the ORDER BY columns as written
};

std::optional<KsztaltSelecta> RozbierzSelect(const QString& sql)
{
    const int n = int(sql.size());
    int glebokosc = 0, from = -1, where = -1, order = -1;
    bool pierwsze = true;
    for (int i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar koniec = c == u'[' ? QChar(u']') : c;
            const int k = sql.indexOf(koniec, i + 1);
            if (k < 0)
                return std::nullopt;
            i = k + 1;
            continue;
        }
        if ((c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') || (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*'))
            return std::nullopt;
        if (c == u'(') {
            ++glebokosc;
        } else if (c == u')') {
            --glebokosc;
        } else if (c == u';') {
            if (!sql.mid(i + 1).trimmed().isEmpty())
                return std::nullopt;
        } else if (glebokosc == 0 && (c.isLetter() || c == u'_')) {
            int k = i;
            while (k < n && (sql.at(k).isLetterOrNumber() || sql.at(k) == u'_'))
                ++k;
            if (pierwsze && !Slowo(sql, i, QLatin1String("select")))
                return std::nullopt;
            pierwsze = false;
            static const char* const zakazane[] = {"group", "having", "limit", "union", "intersect", "except",
                                                   "join", "distinct", "window", "values", "offset", "natural",
                                                   "indexed", "collate", "desc", "nulls", "all"};
            for (const char* z : zakazane)
                if (Slowo(sql, i, QLatin1String(z)))
                    return std::nullopt;
            if (Slowo(sql, i, QLatin1String("from"))) {
                if (from >= 0)
                    return std::nullopt;
                from = i;
            } else if (Slowo(sql, i, QLatin1String("where"))) {
                if (where >= 0 || from < 0)
                    return std::nullopt;
                where = i;
            } else if (Slowo(sql, i, QLatin1String("order"))) {
                if (order >= 0 || from < 0)
                    return std::nullopt;
                order = i;
            } else if (Slowo(sql, i, QLatin1String("select")) && i > 0) {
                return std::nullopt;
            }
            i = k;
            continue;
        }
        ++i;
    }
    if (from < 0 || glebokosc != 0)
        return std::nullopt;
    KsztaltSelecta w;
    int koniec = n;
    while (koniec > 0 && (sql.at(koniec - 1).isSpace() || sql.at(koniec - 1) == u';'))
        --koniec;
    const int koniecFrom = where >= 0 ? where : (order >= 0 ? order : koniec);
    static const QRegularExpression zrodlo(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)(\\s+(as\\s+)?[A-Za-z_][A-Za-z0-9_]*)?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = zrodlo.match(sql.mid(from + 4, koniecFrom - from - 4));
    if (!m.hasMatch())
        return std::nullopt;
    w.tabela = m.captured(1);
    w.glowa = sql.left(koniecFrom).trimmed();
    if (where >= 0)
        w.warunek = sql.mid(where + 5, (order >= 0 ? order : koniec) - where - 5).trimmed();
    if (order >= 0) {
        static const QRegularExpression porzadek(QStringLiteral("^\\s*order\\s+by\\s+(.*)$"),
                                                 QRegularExpression::CaseInsensitiveOption |
                                                     QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch mo = porzadek.match(sql.mid(order, koniec - order));
        if (!mo.hasMatch())
            return std::nullopt;
        static const QRegularExpression kolumna(
            QStringLiteral("^\\s*(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)(?:\\s+asc)?\\s*$"),
            QRegularExpression::CaseInsensitiveOption);
        for (const QString& czesc : mo.captured(1).split(u',')) {
            const QRegularExpressionMatch mk = kolumna.match(czesc);
            if (!mk.hasMatch())
                return std::nullopt;
            w.porzadek << mk.captured(1);
        }
    }
    return w;
}

}  // namespace

struct TADOQueryDane {
    TADOQuery* q = nullptr;
    DbConnection* c = nullptr;
    QString sql, sqlNorm;
    QByteArray sqlUtf8;
    struct Parametr {
        QString nazwa;
        QVariant wartosc;
    };
    QList<Parametr> parametry;
    QVariantList wartosciPozycyjne;
    bool pozycyjne = false;

    sqlite3_stmt* st = nullptr;           // kept prepared (and reset) while the SQL does not change
    std::vector<KolumnaWyniku> kolumny;
    // The columns stay known from one open to the next while the statement is not prepared anew: SQLite
    // prepares it again after a schema change, giving it new column names.
    const char* znacznikKolumn = nullptr;
    int liczbaKolumn = -1;
    std::vector<std::unique_ptr<TField>> zapasPol;  // the fields of the last open, for the next one
    // The buffers of the first rows of the list last closed, the first row last: the next open packs its
    // first rows into them, so that a list opened again and again does not allocate and free each row.
    std::vector<QByteArray> zapasWierszy;
    QByteArray wezZapasWiersza()
    {
        QByteArray w;
        if (!zapasWierszy.empty()) {
            w = std::move(zapasWierszy.back());
            zapasWierszy.pop_back();
        }
        return w;
    }
    void oddajWiersze()
    {
        constexpr qsizetype kNajwiekszyZapas = 2048;  // a row of long texts is not kept
        zapasWierszy.clear();
        for (int i = std::min(int(wiersze.size()), kPolowaStrony) - 1; i >= 0; --i)
            if (wiersze[size_t(i)].isDetached() && wiersze[size_t(i)].capacity() <= kNajwiekszyZapas)
                zapasWierszy.push_back(std::move(wiersze[size_t(i)]));
        wiersze.clear();
    }
    QHash<QString, int> zapasIndeksu;
    PamiecPolaczenia* pamiec = nullptr;

    // Resuming a list by key. The list's statement runs again for every page (no lock is held between
    // calls); where its order is a table's columns ending in a unique key, the next page starts after the
    // last key read instead of stepping over every row already held, as long as the database did not
    // change meanwhile (data_version of other connections, total changes of this one).
    enum class Dalej { Nieustalone, Pomijanie, Klucz };
    Dalej dalej = Dalej::Nieustalone;
    sqlite3_stmt* stBaza = nullptr;       // the list in its full key order
    sqlite3_stmt* stDalej = nullptr;      // the same after a given key
    sqlite3_stmt* stPoId = nullptr;       // one row of the list by its integer key
    // One row of the table by its integer key, through the list's columns (rows this cursor inserted);
    // kolumnaZapisanych: the key's result column, -1 where there is none, -2 not looked at yet.
    sqlite3_stmt* stZapisany = nullptr;
    int kolumnaZapisanych = -2;
    int doOdlozenia = -1;                 // the row inserted last, held in full until the next one
    qint64 idDoOdlozenia = 0;
    std::vector<int> kolumnyKlucza;       // result columns of the key, in order (the integer key last)
    int parametrySql = 0;
    qint64 wersjaDanych = -1, zmianyPolaczenia = -1;
    bool polowaStrony = false;            // Open read only the first half of the first page
    // Rows this cursor inserted into a list resumed by key without reading the rest first: they are held
    // where they were inserted, so the later pages pass over them (by their integer key).
    QSet<qint64> wstawioneWLiscie;
    bool pominWstawiony(sqlite3_stmt* s) const
    {
        return !wstawioneWLiscie.isEmpty() && !kolumnyKlucza.empty() &&
               sqlite3_column_type(s, kolumnyKlucza.back()) == SQLITE_INTEGER &&
               wstawioneWLiscie.contains(sqlite3_column_int64(s, kolumnyKlucza.back()));
    }

    // The rest of the first page.
    void dokonczPierwszaStrone()
    {
        if (!polowaStrony)
            return;
        polowaStrony = false;
        pobierz(kPierwszaStrona - pobraneZBazy);
    }
    QHash<QByteArray, QByteArray> sqlZapisu;  // statement texts of posts, by kind and changed columns
    // What an insert of one set of columns into one table needs, worked out once for a loop of inserts that
    // set the same fields each time: the statement, the key column, and what the database fills in.
    struct PlanWstawienia {
        std::vector<int> zmienione;
        QString id;
        QByteArray sql;
        int kolumnaId = -1;          // the table's integer key among the list's columns
        bool wyzwalacze = false;     // a trigger may change anything: the whole row is read back
        std::vector<int> domyslne;   // columns left to their defaults: read back after the insert
        QByteArray sqlDomyslnych;
    };
    PlanWstawienia ostatnieWstawienie;
    std::vector<std::unique_ptr<TField>> pola;
    QHash<QString, int> indeksPol;        // upper name -> index in pola
    // The names as the code asks for them -> index in pola: a report asks for the same few names for every
    // row, and upper-casing each costs more than the look-up. Cleared whenever indeksPol changes.
    QHash<QString, int> trafienia;
    bool stale = false;

    std::vector<QByteArray> wiersze;
    int pobraneZBazy = 0;                 // rows consumed from the statement
    QByteArray ostatniPobrany;            // the last of them, to notice changes between pages
    bool wszystkie = true;
    bool jednymOdczytem = false;  // Open reads every row at once
    int nastepnaStrona = kPierwszaStrona;

    TDataSetState stan = TDataSetState::Inactive;
    int biezacy = -1;
    bool eof = true, bof = true;
    mutable int aktywny = -1;             // row whose values the fields read
    std::vector<QVariant> bufor;          // the current row while editing
    std::vector<QVariant> odczytane;      // the row as read when editing began: what a change is measured by
    std::vector<bool> zmienione;
    bool zmodyfikowany = false;
    int poprzedni = -1;                   // row before Insert, for Cancel

    int wylaczone = 0;
    bool przesunietoPodczasWylaczenia = false;
    QPointer<TADOQuery> master;
    QList<QPointer<TADOQuery>> szczegoly;

    // ---- helpers ----
    bool edycja() const { return stan == TDataSetState::Edit || stan == TDataSetState::Insert; }

    QVariant wartosc(int kolumna) const
    {
        if (kolumna < 0 || stan == TDataSetState::Inactive)
            return {};
        const int w = aktywny;
        if (w < 0 || w >= int(wiersze.size()))
            return {};
        if (edycja() && w == biezacy)
            return bufor[size_t(kolumna)];
        if (PoKluczu(wiersze[size_t(w)]))
            const_cast<TADOQueryDane*>(this)->zapewnijPelny(w);
        return DekodujKomorke(wiersze[size_t(w)], kolumna);
    }

    void sprawdzAktywny() const
    {
        if (stan == TDataSetState::Inactive)
            throw DbError(QStringLiteral("Operacja niedozwolona na zamkniętym zbiorze danych."));
    }

    void zwolnijPolecenie()
    {
        if (st)
            sqlite3_finalize(st);
        st = nullptr;
        zwolnijDalsze();
        znacznikKolumn = nullptr;
        liczbaKolumn = -1;
        zapasPol.clear();
        zapasIndeksu.clear();
    }

    void zwolnijDalsze()
    {
        if (stBaza)
            sqlite3_finalize(stBaza);
        if (stDalej)
            sqlite3_finalize(stDalej);
        if (stPoId)
            sqlite3_finalize(stPoId);
        if (stZapisany)
            sqlite3_finalize(stZapisany);
        stBaza = stDalej = stPoId = stZapisany = nullptr;
        kolumnaZapisanych = -2;
        doOdlozenia = -1;
        dalej = Dalej::Nieustalone;
        kolumnyKlucza.clear();
    }

    void przebudujIndeksPol()
    {
        indeksPol.clear();
        trafienia.clear();
        for (int i = 0; i < int(pola.size()); ++i) {
            const QString k = pola[size_t(i)]->m_def.name.toUpper();
            if (!indeksPol.contains(k))
                indeksPol.insert(k, i);
        }
    }

    // Binds the query's parameters to `s` (the list's statement by default): its first `ile` parameters,
    // all of them when `ile` is negative.
    void powiaz(sqlite3_stmt* s = nullptr, int ile = -1)
    {
        if (!s)
            s = st;
        if (!s)
            return;
        sqlite3_stmt* const st = s;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        const int n = ile >= 0 ? ile : sqlite3_bind_parameter_count(st);
        if (pozycyjne) {
            if (n != wartosciPozycyjne.size())
                throw DbError(QStringLiteral("Liczba wartości (%1) nie zgadza się z liczbą parametrów polecenia (%2).")
                                  .arg(wartosciPozycyjne.size())
                                  .arg(n));
            for (int i = 0; i < n; ++i)
                if (PowiazWartosc(st, i + 1, wartosciPozycyjne.at(i)) != SQLITE_OK)
                    throw DbError(OpisBleduBazy(c->Handle()));
            return;
        }
        for (int i = 1; i <= n; ++i) {
            const char* nz = sqlite3_bind_parameter_name(st, i);
            if (!nz || nz[0] != ':')
                throw DbError(QStringLiteral("Polecenie ma parametry bez nazw; podaj ich wartości."));
            const QString nazwa = QString::fromUtf8(nz + 1);
            const Parametr* p = nullptr;
            for (const Parametr& x : parametry)
                if (x.nazwa.compare(nazwa, Qt::CaseInsensitive) == 0)
                    p = &x;
            if (PowiazWartosc(st, i, p ? p->wartosc : QVariant()) != SQLITE_OK)
                throw DbError(OpisBleduBazy(c->Handle()));
        }
    }

    void przygotuj()
    {
        if (!c || !c->Connected())
            throw DbError(QStringLiteral("Brak połączenia z bazą danych."));
        if (sqlNorm.trimmed().isEmpty())
            throw DbError(QStringLiteral("Brak polecenia SQL."));
        if (c->ZapisCzeka())
            throw DbError(TekstZapisuWToku());
        if (st)
            return;
        const char* ogon = nullptr;
        if (sqlite3_prepare_v2(c->Handle(), sqlUtf8.constData(), int(sqlUtf8.size()), &st, &ogon) != SQLITE_OK) {
            zwolnijPolecenie();
            throw DbError(OpisBleduBazy(c->Handle()));
        }
        if (!st)
            throw DbError(QStringLiteral("Brak polecenia SQL."));
        if (ogon && !QByteArray(ogon).replace(';', QByteArray()).trimmed().isEmpty()) {
            zwolnijPolecenie();
            throw DbError(QStringLiteral("Oczekiwano jednego polecenia SQL."));
        }
    }

    const InfoTabeli& infoTabeli(const QString& baza, const QString& tabela)
    {
        const QString k = (baza + u'.' + tabela).toUpper();
        return infoTabeli(k, baza, tabela);
    }

    // The reference holds until the next table is looked up.
    const InfoTabeli& infoTabeli(const QString& k, const QString& baza, const QString& tabela)
    {
        if (!pamiec)
            pamiec = PamiecDla(c);
        if (auto it = pamiec->tabele.constFind(k); it != pamiec->tabele.constEnd())
            return *it;
        InfoTabeli info;
        sqlite3_stmt* s = nullptr;
        const QByteArray sql = ("PRAGMA " + Cytuj(baza) + ".table_info(" + Cytuj(tabela) + ")").toUtf8();
        QList<QPair<int, QString>> kl;
        QString typKlucza;
        if (sqlite3_prepare_v2(c->Handle(), sql.constData(), -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                const int pk = sqlite3_column_int(s, 5);
                const QString nazwa = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
                if (pk > 0) {
                    kl.append({pk, nazwa});
                    typKlucza = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
                }
                if (sqlite3_column_type(s, 4) != SQLITE_NULL)
                    info.zDomyslna.insert(nazwa.toUpper());
            }
        }
        sqlite3_finalize(s);
        s = nullptr;
        const QByteArray wyzw = ("SELECT count(*) FROM " + Cytuj(baza) +
                                 ".sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE").toUtf8();
        if (sqlite3_prepare_v2(c->Handle(), wyzw.constData(), -1, &s, nullptr) == SQLITE_OK) {
            const QByteArray t = tabela.toUtf8();
            sqlite3_bind_text(s, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            info.wyzwalacze = sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 0) > 0;
        }
        sqlite3_finalize(s);
        std::sort(kl.begin(), kl.end());
        for (const auto& p : kl)
            info.klucz << p.second;
        info.kluczRowid = info.klucz.size() == 1 && typKlucza.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        return *pamiec->tabele.insert(k, info);
    }

    void czytajKolumny()
    {
        kolumny.clear();
        zwolnijDalsze();
        if (!pamiec)
            pamiec = PamiecDla(c);
        pamiec->sprawdzSchemat();
        sqlZapisu.clear();
        warunki.clear();
        ostatnieWstawienie = {};
        const int n = sqlite3_column_count(st);
        QHash<QString, int> uzyte;
        for (int i = 0; i < n; ++i) {
            KolumnaWyniku k;
            QString nazwa = QString::fromUtf8(sqlite3_column_name(st, i));
            const QString klucz = nazwa.toUpper();
            if (int ile = uzyte.value(klucz, 0); ile > 0) {
                QString nowa;
                do
                    nowa = nazwa + u'_' + QString::number(ile++);
                while (uzyte.contains(nowa.toUpper()));
                uzyte[klucz] = ile;
                nazwa = nowa;
            }
            uzyte[nazwa.toUpper()] = qMax(1, uzyte.value(nazwa.toUpper()));
            k.nazwa = nazwa;
            if (const char* t = sqlite3_column_table_name(st, i)) {
                k.tabela = QString::fromUtf8(t);
                k.baza = QString::fromUtf8(sqlite3_column_database_name(st, i));
                k.zrodlo = QString::fromUtf8(sqlite3_column_origin_name(st, i));
                const char* decl = nullptr;
                const char* coll = nullptr;
                int notnull = 0, pk = 0, autoinc = 0;
                const QByteArray b = k.baza.toUtf8(), t8 = k.tabela.toUtf8(), z8 = k.zrodlo.toUtf8();
                if (sqlite3_table_column_metadata(c->Handle(), b.constData(), t8.constData(), z8.constData(), &decl,
                                                  &coll, &notnull, &pk, &autoinc) == SQLITE_OK) {
                    k.deklaracja = QString::fromUtf8(decl ? decl : "");
                    k.klucz = pk != 0;
                }
                k.idTabeli = (k.baza + u'.' + k.tabela).toUpper();
                const InfoTabeli info = infoTabeli(k.idTabeli, k.baza, k.tabela);
                k.kluczRowid = info.kluczRowid && k.klucz;
                k.domyslna = info.zDomyslna.contains(k.zrodlo.toUpper());
            } else if (const char* decl = sqlite3_column_decltype(st, i)) {
                k.deklaracja = QString::fromUtf8(decl);
            }
            k.typ = TypZDeklaracji(k.deklaracja, k.kluczRowid, k.rozmiar);
            k.typZWartosci = k.typ == TFieldType::Unknown;
            {
                const QString t = k.deklaracja.toUpper();
                k.tekstowa = !t.contains(QLatin1String("INT")) &&
                             (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
                              t.contains(QLatin1String("TEXT")));
            }
            kolumny.push_back(k);
        }
        znacznikKolumn = n > 0 ? sqlite3_column_name(st, 0) : nullptr;
        liczbaKolumn = n;
    }

    // Expressions: the type of the first row's value.
    void typujWyrazenia()
    {
        for (int i = 0; i < int(kolumny.size()); ++i) {
            KolumnaWyniku& k = kolumny[size_t(i)];
            if (!k.typZWartosci)
                continue;
            k.typ = TFieldType::Unknown;
            if (wiersze.empty())
                continue;
            const QVariant v = DekodujKomorke(wiersze.front(), i);
            if (v.typeId() == QMetaType::LongLong)
                k.typ = TFieldType::Integer;
            else if (v.typeId() == QMetaType::Double)
                k.typ = TFieldType::Float;
            else if (v.typeId() == QMetaType::QString)
                k.typ = TFieldType::String;
        }
    }

    bool kolumnyAktualne() const
    {
        return liczbaKolumn >= 0 && sqlite3_column_count(st) == liczbaKolumn &&
               (liczbaKolumn == 0 || sqlite3_column_name(st, 0) == znacznikKolumn);
    }

    void zbudujPola()
    {
        if (stale) {
            for (auto& p : pola) {
                p->m_kolumna = -1;
                p->m_tabela.clear();
                p->m_kolumnaZrodlowa.clear();
                if (p->m_def.type == TFieldType::Calculated)
                    continue;
                int znaleziona = -1;
                for (int i = 0; i < int(kolumny.size()) && znaleziona < 0; ++i)
                    if (kolumny[size_t(i)].nazwa.compare(p->m_def.name, Qt::CaseInsensitive) == 0)
                        znaleziona = i;
                if (znaleziona < 0)
                    throw DbError(QStringLiteral("Nie znaleziono pola „%1”.").arg(p->m_def.name));
                p->m_kolumna = znaleziona;
                p->m_tabela = kolumny[size_t(znaleziona)].tabela;
                p->m_kolumnaZrodlowa = kolumny[size_t(znaleziona)].zrodlo;
            }
            return;
        }
        pola.clear();
        if (zapasPol.size() == kolumny.size() && !kolumny.empty()) {
            // The same columns as at the last open: the same fields, as new.
            pola = std::move(zapasPol);
            zapasPol.clear();
            indeksPol = std::move(zapasIndeksu);
            zapasIndeksu.clear();
            trafienia.clear();
            for (int i = 0; i < int(pola.size()); ++i) {
                TField& p = *pola[size_t(i)];
                p.OnGetText = nullptr;
                p.m_def.type = kolumny[size_t(i)].typ;
            }
            return;
        }
        zapasPol.clear();
        for (int i = 0; i < int(kolumny.size()); ++i) {
            const KolumnaWyniku& k = kolumny[size_t(i)];
            FieldDef def;
            def.name = k.nazwa;
            def.type = k.typ;
            def.size = k.rozmiar;
            def.readOnly = k.tabela.isEmpty() || k.typ == TFieldType::AutoInc;
            auto p = std::unique_ptr<TField>(new TField(q, def, false));
            p->m_kolumna = i;
            p->m_tabela = k.tabela;
            p->m_kolumnaZrodlowa = k.zrodlo;
            pola.push_back(std::move(p));
        }
        przebudujIndeksPol();
    }

    // Steps `s` (bound and reset) past the rows already held. False when the data changed underneath.
    bool przewinDoPobranych(sqlite3_stmt* s)
    {
        int rc = SQLITE_ROW;
        const int n = int(kolumny.size());
        // Rows this cursor inserted stand among those held in the database's order, a count cannot say where
        // the held ones end: the last of them is found by its key.
        qint64 idOstatniego = 0;
        if (!wstawioneWLiscie.isEmpty() && pobraneZBazy > 0 && !kolumnyKlucza.empty()) {
            if (Rzadki(ostatniPobrany)) {
                idOstatniego = IdRzadkiego(ostatniPobrany);
            } else {
                const char* p = ZnajdzKomorke(ostatniPobrany, kolumnyKlucza.back());
                if (!p || *p != kInt)
                    return false;
                std::memcpy(&idOstatniego, p + 1, 8);
            }
            const int kId = kolumnyKlucza.back();
            const int najwyzej = pobraneZBazy + int(wstawioneWLiscie.size());
            for (int i = 0; i < najwyzej; ++i) {
                rc = sqlite3_step(s);
                if (rc != SQLITE_ROW)
                    break;
                if (sqlite3_column_type(s, kId) == SQLITE_INTEGER && sqlite3_column_int64(s, kId) == idOstatniego)
                    return Rzadki(ostatniPobrany) || KodujWierszSql(s, n) == ostatniPobrany;
            }
            if (rc == SQLITE_ROW || rc == SQLITE_DONE)
                return false;
            const QString e = OpisBleduBazy(c->Handle());
            sqlite3_reset(s);
            throw DbError(e);
        }
        for (int i = 0; i < pobraneZBazy; ++i) {
            rc = sqlite3_step(s);
            if (rc != SQLITE_ROW)
                break;
        }
        if (pobraneZBazy == 0)
            return true;
        if (rc == SQLITE_ROW) {
            if (sqlite3_column_count(s) != n)
                return false;
            if (Rzadki(ostatniPobrany))
                return sqlite3_column_type(s, kolumnyKlucza.back()) == SQLITE_INTEGER &&
                       sqlite3_column_int64(s, kolumnyKlucza.back()) == IdRzadkiego(ostatniPobrany);
            return KodujWierszSql(s, n) == ostatniPobrany;
        }
        if (rc == SQLITE_DONE)
            return false;
        const QString e = OpisBleduBazy(c->Handle());
        sqlite3_reset(s);
        throw DbError(e);
    }

    // The row held at database position `i` (a row being inserted is not from the database).
    const QByteArray& wierszZBazy(int i) const
    {
        if (stan == TDataSetState::Insert && biezacy >= 0 && i >= biezacy)
            ++i;
        return wiersze[size_t(i)];
    }

    // True when neither another connection nor this one wrote since the last look (and, unless told not
    // to, remembers now as the last look).
    bool bezZmianOdOstatniego(bool zapamietaj = true)
    {
        const qint64 wersja = LiczbaZPolecenia(c, QByteArrayLiteral("PRAGMA data_version"));
        const qint64 zmiany = sqlite3_total_changes(c->Handle());
        const bool bez = wersja >= 0 && wersja == wersjaDanych && zmiany == zmianyPolaczenia;
        if (zapamietaj) {
            wersjaDanych = wersja;
            zmianyPolaczenia = zmiany;
        }
        return bez;
    }

    sqlite3_stmt* przygotujTekst(const QString& sql)
    {
        const QByteArray u = sql.toUtf8();
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(c->Handle(), u.constData(), int(u.size()), &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return nullptr;
        }
        return s;
    }

    // Whether SQLite sorts the rows of `sql` itself instead of walking them in an index's order.
    bool sortujeWPamieci(const QString& sql)
    {
        sqlite3_stmt* s = przygotujTekst(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        if (!s)
            return true;
        bool sortuje = false;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
            sortuje = sortuje || (t && std::strstr(t, "TEMP B-TREE"));
        }
        sqlite3_finalize(s);
        return sortuje;
    }

    // Decides, once per statement, whether its list can resume by key, and prepares the two statements
    // that do it: the list in its full key order (the unique key added last) and the same after a key.
    void ustalDalej()
    {
        dalej = Dalej::Pomijanie;
        if (pozycyjne && wartosciPozycyjne.isEmpty())
            return;
        const std::optional<KsztaltSelecta> k = RozbierzSelect(sqlNorm);
        if (!k)
            return;
        // The key columns must be the table's own columns in the result, under their own names, the table's
        // integer key among them (last, or added last).
        auto kolumnaTabeli = [&](const QString& nazwa) {
            for (int i = 0; i < int(kolumny.size()); ++i) {
                const KolumnaWyniku& kol = kolumny[size_t(i)];
                if (kol.tabela.compare(k->tabela, Qt::CaseInsensitive) == 0 &&
                    kol.zrodlo.compare(nazwa, Qt::CaseInsensitive) == 0 &&
                    kol.nazwa.compare(nazwa, Qt::CaseInsensitive) == 0 &&
                    kol.baza.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0)
                    return i;
            }
            return -1;
        };
        int kolumnaId = -1;
        for (int i = 0; i < int(kolumny.size()) && kolumnaId < 0; ++i) {
            const KolumnaWyniku& kol = kolumny[size_t(i)];
            if (kol.kluczRowid && kol.tabela.compare(k->tabela, Qt::CaseInsensitive) == 0 &&
                kolumnaTabeli(kol.zrodlo) == i)
                kolumnaId = i;
        }
        if (kolumnaId < 0)
            return;
        std::vector<int> klucz;
        QStringList nazwy;
        for (const QString& p : k->porzadek) {
            const int i = kolumnaTabeli(p);
            if (i < 0)
                return;
            klucz.push_back(i);
            nazwy << Cytuj(kolumny[size_t(i)].zrodlo);
            if (i == kolumnaId)
                break;
        }
        if (klucz.empty() || klucz.back() != kolumnaId) {
            klucz.push_back(kolumnaId);
            nazwy << Cytuj(kolumny[size_t(kolumnaId)].zrodlo);
        }
        const QString porzadek = QStringLiteral(" ORDER BY ") + nazwy.join(u',');
        const QString baza = k->glowa + (k->warunek.isEmpty() ? QString() : QStringLiteral(" WHERE ") + k->warunek) +
                             porzadek;
        // Only where the added key costs no sort the original did not already need.
        if (sortujeWPamieci(baza) && !sortujeWPamieci(sqlNorm))
            return;
        // (a,b,id) after (x,y,z): a >= x (which an index on a can seek) and then the exact order.
        const int p0 = sqlite3_bind_parameter_count(st);
        QString po = QStringLiteral("%1 > ?%2").arg(nazwy.last()).arg(p0 + nazwy.size());
        for (int i = int(nazwy.size()) - 2; i >= 0; --i)
            po = QStringLiteral("%1 > ?%2 OR (%1 = ?%2 AND (%3))").arg(nazwy.at(i)).arg(p0 + i + 1).arg(po);
        if (nazwy.size() > 1)
            po = QStringLiteral("%1 >= ?%2 AND (%3)").arg(nazwy.first()).arg(p0 + 1).arg(po);
        const QString ciag = k->glowa + QStringLiteral(" WHERE ") +
                             (k->warunek.isEmpty() ? QString() : u'(' + k->warunek + QStringLiteral(") AND ")) +
                             u'(' + po + u')' + porzadek;
        const QString poId = k->glowa + QStringLiteral(" WHERE ") +
                             (k->warunek.isEmpty() ? QString() : u'(' + k->warunek + QStringLiteral(") AND ")) +
                             QStringLiteral("%1 = ?%2").arg(nazwy.last()).arg(p0 + 1);
        stBaza = przygotujTekst(baza);
        stDalej = przygotujTekst(ciag);
        stPoId = przygotujTekst(poId);
        if (!stBaza || !stDalej || !stPoId || sqlite3_bind_parameter_count(stBaza) != p0 ||
            sqlite3_bind_parameter_count(stDalej) != p0 + int(nazwy.size()) || sqlite3_column_count(stBaza) != liczbaKolumn ||
            sqlite3_column_count(stDalej) != liczbaKolumn || sqlite3_bind_parameter_count(stPoId) != p0 + 1 ||
            sqlite3_column_count(stPoId) != liczbaKolumn) {
            zwolnijDalsze();
            dalej = Dalej::Pomijanie;
            return;
        }
        parametrySql = p0;
        kolumnyKlucza = std::move(klucz);
        dalej = Dalej::Klucz;
    }

    // Reads up to `ile` further rows; the statement is reset afterwards so no lock stays behind.
    int pobierz(int ile)
    {
        polowaStrony = false;
        if (wszystkie || !st || ile <= 0)
            return 0;
        sqlite3_stmt* s = st;
        bool przewiniety = false;  // `s` already stands after the rows held
        if (dalej == Dalej::Nieustalone) {
            ustalDalej();
            if (dalej == Dalej::Klucz) {
                // The first page came in the original order: it must be the same rows in the same order
                // as the full key order gives, else the list goes on by stepping over what it holds.
                bezZmianOdOstatniego();
                powiaz(stBaza, parametrySql);
                const int n = int(kolumny.size());
                bool zgodne = true;
                for (int i = 0; i < pobraneZBazy && zgodne; ++i) {
                    const int rc = sqlite3_step(stBaza);
                    zgodne = rc == SQLITE_ROW && KodujWierszSql(stBaza, n) == wierszZBazy(i);
                }
                if (zgodne) {
                    s = stBaza;
                    przewiniety = true;
                } else {
                    sqlite3_reset(stBaza);
                    zwolnijDalsze();
                    dalej = Dalej::Pomijanie;
                }
            }
        } else if (dalej == Dalej::Klucz) {
            bool bezNulli = pobraneZBazy > 0 && !Rzadki(ostatniPobrany);
            for (int k : kolumnyKlucza) {
                const char* p = ZnajdzKomorke(ostatniPobrany, k);
                bezNulli = bezNulli && p && *p != kNull;
            }
            if (bezZmianOdOstatniego() && bezNulli) {
                powiaz(stDalej, parametrySql);
                int j = parametrySql + 1;
                for (int k : kolumnyKlucza)
                    PowiazKomorke(stDalej, j++, ostatniPobrany, k);
                s = stDalej;
                przewiniety = true;
            } else {
                s = stBaza;
                powiaz(s, parametrySql);
            }
        }
        // The key is bound from the last row held: it stays as it is until the statement is reset.
        const QByteArray ostatni = ostatniPobrany;
        if (!przewiniety) {
            if (!przewinDoPobranych(s)) {
                sqlite3_reset(s);
                przeczytajOdNowa(s, pobraneZBazy + ile);
                return -1;
            }
        }
        const int od = int(wiersze.size());
        const int n = int(kolumny.size());
        int rc = SQLITE_ROW;
        int dodane = 0, pominiete = 0;
        while (dodane < ile) {
            rc = sqlite3_step(s);
            if (rc != SQLITE_ROW)
                break;
            if (pominWstawiony(s)) {
                ++pominiete;
                continue;
            }
            wiersze.push_back(KodujWierszSql(s, n));
            ++dodane;
        }
        if (rc == SQLITE_DONE) {
            wszystkie = true;
        } else if (rc != SQLITE_ROW) {
            const QString e = OpisBleduBazy(c->Handle());
            sqlite3_reset(s);
            throw DbError(e);
        }
        sqlite3_reset(s);
        if (dodane > 0)
            ostatniPobrany = wiersze.back();
        pobraneZBazy += dodane + pominiete;
        // Pages keep doubling: a list read to its end steps over each row held at most once more.
        if (!wszystkie)
            nastepnaStrona = qMax(kPierwszaStrona, pobraneZBazy);
        if (dodane > 0)
            emit q->RowsFetched(q, od, dodane);
        return dodane;
    }

    // The rows changed between two page reads: read them again from the start (`s` is the list's statement,
    // bound and reset).
    void przeczytajOdNowa(sqlite3_stmt* s, int ile)
    {
        QByteArray wstawiany, biezacyWiersz;
        int pozycjaWstawianego = -1;
        if (stan == TDataSetState::Insert && biezacy >= 0) {
            wstawiany = wiersze[size_t(biezacy)];
            pozycjaWstawianego = biezacy;
        } else if (biezacy >= 0 && biezacy < int(wiersze.size())) {
            biezacyWiersz = wiersze[size_t(biezacy)];
        }
        const int staryBiezacy = biezacy;
        wiersze.clear();
        wstawioneWLiscie.clear();  // read again in the database's order, where they stand
        pobraneZBazy = 0;
        ostatniPobrany.clear();
        wszystkie = false;
        const int n = int(kolumny.size());
        int rc = SQLITE_ROW;
        while (int(wiersze.size()) < ile) {
            rc = sqlite3_step(s);
            if (rc != SQLITE_ROW)
                break;
            if (sqlite3_column_count(s) != n) {
                sqlite3_reset(s);
                throw DbError(QStringLiteral("Zmieniła się struktura danych zapytania; otwórz je ponownie."));
            }
            wiersze.push_back(KodujWierszSql(s, n));
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            const QString e = OpisBleduBazy(c->Handle());
            sqlite3_reset(s);
            throw DbError(e);
        }
        wszystkie = rc == SQLITE_DONE;
        pobraneZBazy = int(wiersze.size());
        if (!wiersze.empty())
            ostatniPobrany = wiersze.back();
        sqlite3_reset(s);
        // The cursor stays on the same record when it is still there.
        bool tenSam = false;
        if (pozycjaWstawianego >= 0) {
            pozycjaWstawianego = qMin(pozycjaWstawianego, int(wiersze.size()));
            wiersze.insert(wiersze.begin() + pozycjaWstawianego, wstawiany);
            biezacy = pozycjaWstawianego;
            tenSam = true;
        } else if ((Rzadki(biezacyWiersz) && !kolumnyKlucza.empty()) ||
                   (Zapisany(biezacyWiersz) && kolumnaZapisanych >= 0)) {
            // Never read: the same record is the one with its key.
            const qint64 id = IdRzadkiego(biezacyWiersz);
            const int k = Rzadki(biezacyWiersz) ? kolumnyKlucza.back() : kolumnaZapisanych;
            for (int i = 0; i < int(wiersze.size()) && !tenSam; ++i) {
                const char* p = ZnajdzKomorke(wiersze[size_t(i)], k);
                qint64 x;
                if (p && *p == kInt && (std::memcpy(&x, p + 1, 8), x == id)) {
                    biezacy = i;
                    tenSam = true;
                }
            }
        } else if (!biezacyWiersz.isNull()) {
            const auto it = std::find(wiersze.begin(), wiersze.end(), biezacyWiersz);
            if (it != wiersze.end()) {
                biezacy = int(it - wiersze.begin());
                tenSam = true;
            }
        }
        if (!tenSam && biezacy >= int(wiersze.size()))
            biezacy = int(wiersze.size()) - 1;
        if (wiersze.empty())
            biezacy = -1;
        aktywny = biezacy;
        emit q->DataReset(q);
        if (!tenSam || staryBiezacy < 0)
            przewinieto();
    }

    void pobierzWszystko()
    {
        while (!wszystkie)
            pobierz(1 << 30);
    }

    // Whether an update of a row held may go to the database with the rest of the list still unread: the list
    // resumes by key, nothing was written since its last page, the write is to the key's table, no trigger
    // can change other rows, and no column of the list's order changes (the row keeps its place, so the
    // next page after the last key held neither repeats nor misses it).
    bool zmianaNaMiejscu(const std::vector<int>& zmienioneKolumny, const std::vector<QVariant>& nowe,
                         const QByteArray& oryginal, const QString& id, const QString& baza, const QString& tabela)
    {
        if (wszystkie)
            return false;
        dokonczPierwszaStrone();  // the first page decides whether the list resumes by key
        if (wszystkie || dalej != Dalej::Klucz || kolumnyKlucza.empty() || PoKluczu(oryginal) ||
            kolumny[size_t(kolumnyKlucza.back())].idTabeli != id || infoTabeli(id, baza, tabela).wyzwalacze ||
            !bezZmianOdOstatniego(false))
            return false;
        for (size_t j = 0; j < zmienioneKolumny.size(); ++j) {
            const int k = zmienioneKolumny[j];
            if (std::find(kolumnyKlucza.begin(), kolumnyKlucza.end(), k) == kolumnyKlucza.end())
                continue;
            const char* od = ZnajdzKomorke(oryginal, k);
            if (!od)
                return false;
            std::string nowa;
            KodujWartosc(nowa, nowe[j]);
            if (size_t(PominKomorke(od) - od) != nowa.size() || std::memcmp(od, nowa.data(), nowa.size()) != 0)
                return false;
        }
        return true;
    }

    // Whether a row inserted into a list not read to its end may go to the database without reading the rest:
    // the list resumes by key, nothing was written since its last page, no trigger can change other rows,
    // and the database gives the row's integer key (the list's last key column), by which the later pages
    // pass over it.
    bool wstawienieBezReszty(const QString& id, int kolumnaId, bool wyzwalacze)
    {
        if (wszystkie)
            return false;
        dokonczPierwszaStrone();
        return !wszystkie && dalej == Dalej::Klucz && !kolumnyKlucza.empty() && kolumnaId == kolumnyKlucza.back() &&
               kolumny[size_t(kolumnaId)].idTabeli == id && !wyzwalacze && bezZmianOdOstatniego(false);
    }

    // ---- rows a search stepped over ----

    // Reads the rows a search stepped over in a block around row `w` (which is one of them): the list's
    // statement resumed after the row before the block, each row taken only when its key is the one held.
    // The rest (the data changed underneath) is read by key one by one; a row that is gone keeps its key
    // and nothing else.
    void uzupelnij(int w)
    {
        constexpr int kBlok = 64;
        // The statements that read them go with the connection.
        if (!c || !c->Connected() || dalej != Dalej::Klucz)
            throw DbError(QStringLiteral("Brak połączenia z bazą danych."));
        const int kId = kolumnyKlucza.back();
        const int n = int(kolumny.size());
        int a = w, b = w + 1;
        while (a > 0 && w - a < kBlok / 2 && Rzadki(wiersze[size_t(a - 1)]))
            --a;
        while (b < int(wiersze.size()) && b - a < kBlok && Rzadki(wiersze[size_t(b)]))
            ++b;
        if (a > 0 && Rzadki(wiersze[size_t(a - 1)]))
            czytajPoId(a - 1);
        else if (a > 0 && Zapisany(wiersze[size_t(a - 1)]))
            czytajZapisany(a - 1);
        sqlite3_stmt* s = nullptr;
        if (a == 0) {
            s = stBaza;
            powiaz(s, parametrySql);
        } else if (const QByteArray& przed = wiersze[size_t(a - 1)]; !przed.isEmpty()) {  // not a row being inserted
            bool bezNulli = true;
            for (int k : kolumnyKlucza) {
                const char* p = ZnajdzKomorke(przed, k);
                bezNulli = bezNulli && p && *p != kNull;
            }
            if (bezNulli) {
                s = stDalej;
                powiaz(s, parametrySql);
                int j = parametrySql + 1;
                for (int k : kolumnyKlucza)
                    PowiazKomorke(s, j++, przed, k);
            }
        }
        int i = a;
        if (s) {
            for (; i < b; ++i) {
                if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_type(s, kId) != SQLITE_INTEGER ||
                    sqlite3_column_int64(s, kId) != IdRzadkiego(wiersze[size_t(i)]))
                    break;
                wiersze[size_t(i)] = KodujWierszSql(s, n);
            }
            sqlite3_reset(s);
        }
        for (; i < b; ++i)
            if (Rzadki(wiersze[size_t(i)]))
                czytajPoId(i);
    }

    void czytajPoId(int i)
    {
        const int kId = kolumnyKlucza.back();
        const int n = int(kolumny.size());
        const qint64 id = IdRzadkiego(wiersze[size_t(i)]);
        powiaz(stPoId, parametrySql);
        sqlite3_bind_int64(stPoId, parametrySql + 1, id);
        const int rc = sqlite3_step(stPoId);
        if (rc == SQLITE_ROW) {
            wiersze[size_t(i)] = KodujWierszSql(stPoId, n);
        } else if (rc == SQLITE_DONE) {
            std::vector<QVariant> sam(static_cast<size_t>(n));
            sam[size_t(kId)] = qlonglong(id);
            wiersze[size_t(i)] = KodujWiersz(sam);
        } else {
            const QString e = OpisBleduBazy(c->Handle());
            sqlite3_reset(stPoId);
            throw DbError(e);
        }
        sqlite3_reset(stPoId);
    }

    void zapewnijPelny(int w)
    {
        if (w < 0 || w >= int(wiersze.size()))
            return;
        if (Rzadki(wiersze[size_t(w)]))
            uzupelnij(w);
        else if (Zapisany(wiersze[size_t(w)]))
            czytajZapisany(w);
    }

    // The statement that reads a row inserted through this cursor again: the list's columns from its table,
    // by the table's integer key (a single-table select with that key among its columns and no parameters
    // before its WHERE). -1 where there is none.
    int przygotujZapisane()
    {
        if (kolumnaZapisanych != -2)
            return kolumnaZapisanych;
        kolumnaZapisanych = -1;
        if (!c || !c->Connected())
            return -1;
        const std::optional<KsztaltSelecta> k = RozbierzSelect(sqlNorm);
        if (!k)
            return -1;
        int kol = -1;
        for (int i = 0; i < int(kolumny.size()) && kol < 0; ++i) {
            const KolumnaWyniku& x = kolumny[size_t(i)];
            if (x.kluczRowid && x.tabela.compare(k->tabela, Qt::CaseInsensitive) == 0 &&
                x.nazwa.compare(x.zrodlo, Qt::CaseInsensitive) == 0 &&
                x.baza.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0)
                kol = i;
        }
        if (kol < 0)
            return -1;
        stZapisany = przygotujTekst(k->glowa + QStringLiteral(" WHERE ") + Cytuj(kolumny[size_t(kol)].zrodlo) +
                                    QStringLiteral(" = ?"));
        if (!stZapisany || sqlite3_bind_parameter_count(stZapisany) != 1 ||
            sqlite3_column_count(stZapisany) != liczbaKolumn) {
            if (stZapisany)
                sqlite3_finalize(stZapisany);
            stZapisany = nullptr;
            return -1;
        }
        kolumnaZapisanych = kol;
        return kol;
    }

    void czytajZapisany(int i)
    {
        if (przygotujZapisane() < 0)
            throw DbError(QStringLiteral("Brak połączenia z bazą danych."));
        const int n = int(kolumny.size());
        const qint64 id = IdRzadkiego(wiersze[size_t(i)]);
        sqlite3_bind_int64(stZapisany, 1, id);
        const int rc = sqlite3_step(stZapisany);
        if (rc == SQLITE_ROW) {
            wiersze[size_t(i)] = KodujWierszSql(stZapisany, n);
        } else if (rc == SQLITE_DONE) {
            std::vector<QVariant> sam(static_cast<size_t>(n));
            sam[size_t(kolumnaZapisanych)] = qlonglong(id);
            wiersze[size_t(i)] = KodujWiersz(sam);
        } else {
            const QString e = OpisBleduBazy(c->Handle());
            sqlite3_reset(stZapisany);
            throw DbError(e);
        }
        sqlite3_reset(stZapisany);
    }

    // A loop of inserts holds every row it wrote: the one before is kept by its key from now on, so that a
    // long loop does not hold all it wrote in full.
    void odlozWstawiony()
    {
        const int i = doOdlozenia;
        doOdlozenia = -1;
        if (i < 0 || i >= int(wiersze.size()) || przygotujZapisane() < 0)
            return;
        const char* p = ZnajdzKomorke(wiersze[size_t(i)], kolumnaZapisanych);
        if (!p || *p != kInt || PoKluczu(wiersze[size_t(i)]))
            return;
        qint64 id;
        std::memcpy(&id, p + 1, 8);
        if (id == idDoOdlozenia)
            wiersze[size_t(i)] = WierszRzadki(id, kZapisany);
    }

    // A search past the rows held, on a list resumed by key: the rows are stepped through reading only the
    // searched column and the key; those passed are held by their key alone, the one found in full.
    // The row found, -1 when none matched (the list is then read to its end), -2 when the list cannot go
    // on this way (not resumed by key, or the data changed since the last page): then it reads pages.
    template <class Pasuje>
    int szukajKluczem(Pasuje&& pasuje)
    {
        if (dalej != Dalej::Klucz || wszystkie || pobraneZBazy == 0 || Rzadki(ostatniPobrany) ||
            stan == TDataSetState::Insert || !bezZmianOdOstatniego(false))
            return -2;
        for (int k : kolumnyKlucza) {
            const char* p = ZnajdzKomorke(ostatniPobrany, k);
            if (!p || *p == kNull)
                return -2;
        }
        sqlite3_stmt* s = stDalej;
        powiaz(s, parametrySql);
        const QByteArray ostatni = ostatniPobrany;  // bound in place until the reset
        int j = parametrySql + 1;
        for (int k : kolumnyKlucza)
            PowiazKomorke(s, j++, ostatni, k);
        const int kId = kolumnyKlucza.back();
        const int n = int(kolumny.size());
        const int od = int(wiersze.size());
        int rc;
        int znaleziony = -1;
        int pominiete = 0;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            if (pominWstawiony(s)) {
                ++pominiete;
                continue;
            }
            if (pasuje(s)) {
                wiersze.push_back(KodujWierszSql(s, n));
                znaleziony = int(wiersze.size()) - 1;
                break;
            }
            wiersze.push_back(WierszRzadki(sqlite3_column_int64(s, kId)));
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            const QString e = OpisBleduBazy(c->Handle());
            sqlite3_reset(s);
            wiersze.resize(size_t(od));
            throw DbError(e);
        }
        wszystkie = rc == SQLITE_DONE;
        sqlite3_reset(s);
        const int dodane = int(wiersze.size()) - od;
        if (dodane > 0)
            ostatniPobrany = wiersze.back();
        pobraneZBazy += dodane + pominiete;
        if (!wszystkie)
            nastepnaStrona = qMax(kPierwszaStrona, pobraneZBazy);
        if (dodane > 0)
            emit q->RowsFetched(q, od, dodane);
        return znaleziony;
    }

    // Makes row `w` (0-based) available; false when there are fewer rows.
    bool zapewnijWiersz(int w)
    {
        while (w >= int(wiersze.size()) && !wszystkie)
            pobierz(qMax(nastepnaStrona, w + 1 - int(wiersze.size())));
        return w < int(wiersze.size());
    }

    void przewinieto()
    {
        if (wylaczone > 0) {
            przesunietoPodczasWylaczenia = true;
            return;
        }
        // Details follow first, so that an AfterScroll handler already sees the detail rows.
        powiadomSzczegoly();
        emit q->AfterScroll(q);
    }

    void przesun(int nowy)
    {
        if (nowy == biezacy)
            return;
        biezacy = nowy;
        aktywny = nowy;
        przewinieto();
    }

    void powiadomSzczegoly()
    {
        if (wylaczone > 0) {
            przesunietoPodczasWylaczenia = true;
            return;
        }
        for (const QPointer<TADOQuery>& s : std::as_const(szczegoly))
            if (s)
                s->d->zmianaMastera();
    }

    void zmianaMastera()
    {
        TADOQuery* m = master;
        for (Parametr& p : parametry) {
            if (!m)
                continue;
            TField* f = m->FindField(p.nazwa);
            if (!f)
                continue;
            p.wartosc = (m->Active() && !m->IsEmpty()) ? f->Value() : QVariant();
        }
        if (stan != TDataSetState::Inactive) {
            q->Close();
            q->Open();
        }
    }

    void sprawdzTrybPrzegladania()
    {
        if (!edycja())
            return;
        if (zmodyfikowany)
            q->Post();
        else
            q->Cancel();
    }

    // ---- writes ----

    // Whether two values of column `kol` (as converted for a post, or as read) are one stored value. Text is
    // compared exactly, not as the case-insensitive collation does: a corrected capital is a change.
    bool takaSama(int kol, const QVariant& a, const QVariant& b) const
    {
        return TaSamaWartoscZapisana(kolumny[size_t(kol)].typ, a, b);
    }

    QVariant przygotujWartosc(int kol, const QVariant& v)
    {
        const KolumnaWyniku& k = kolumny[size_t(kol)];
        if (!v.isValid() || v.isNull())
            return {};
        auto niezgodny = [&]() {
            return DbError(QStringLiteral("Niezgodność typu danych w polu „%1”: %2").arg(nazwaPola(kol), v.toString()));
        };
        switch (k.typ) {
        case TFieldType::Integer:
        case TFieldType::AutoInc: {
            if (v.typeId() == QMetaType::Bool)
                return qlonglong(v.toBool() ? -1 : 0);
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                const double d = v.toDouble();
                if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
                    throw niezgodny();
                return qlonglong(qRound64(d));
            }
            if (JestLiczba(v))
                return v.toLongLong();
            qint64 x;
            if (TekstNaCalkowita(v.toString(), x))
                return qlonglong(x);
            throw niezgodny();
        }
        case TFieldType::Float: {
            if (v.typeId() == QMetaType::Bool)
                return double(v.toBool() ? -1 : 0);
            if (JestLiczba(v))
                return v.toDouble();
            double d;
            if (TekstNaLiczbe(v.toString(), d))
                return d;
            throw niezgodny();
        }
        case TFieldType::Boolean: {
            if (JestLiczba(v))
                return qlonglong(v.toDouble() != 0 ? -1 : 0);
            const QString s = v.toString().trimmed();
            double d;
            if (TekstNaLiczbe(s, d))
                return qlonglong(d != 0 ? -1 : 0);
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return qlonglong(-1);
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return qlonglong(0);
            throw niezgodny();
        }
        case TFieldType::DateTime: {
            if (v.typeId() == QMetaType::QDateTime)
                return DataCzasNaIso(v.toDateTime());
            if (v.typeId() == QMetaType::QDate)
                return DataNaIsoDzien(v.toDate());
            if (JestLiczba(v))
                return DataCzasNaIso(DzienNaDataCzas(v.toDouble()));
            const QDateTime d = TekstNaDataCzas(v.toString());
            if (!d.isValid())
                throw niezgodny();
            return DataCzasNaIso(d);
        }
        case TFieldType::String:
        case TFieldType::Memo: {
            QVariant w = v;
            if (v.typeId() == QMetaType::QDateTime)
                w = DataCzasNaIso(v.toDateTime());
            else if (v.typeId() == QMetaType::QDate)
                w = DataNaIsoDzien(v.toDate());
            else if (v.typeId() == QMetaType::Bool)
                w = qlonglong(v.toBool() ? -1 : 0);
            // The text SQLite would make of a number: the posted row then is the stored one.
            if (k.tekstowa && JestLiczba(w))
                w = LiczbaJakTekstSqlite(w);
            if (k.rozmiar > 0 && w.typeId() != QMetaType::QByteArray)
                SprawdzDlugoscTekstu(nazwaPola(kol), w.toString(), k.rozmiar);
            return w;
        }
        default:
            return v;
        }
    }

    void wykonaj(sqlite3_stmt* s)
    {
        const int rc = sqlite3_step(s);
        const QString e = rc == SQLITE_DONE || rc == SQLITE_ROW ? QString() : OpisBleduBazy(c->Handle());
        // Every use binds every parameter, so the old values need no clearing.
        sqlite3_reset(s);
        if (!e.isEmpty())
            throw DbError(e);
    }

    sqlite3_stmt* polecenie(const QByteArray& sql)
    {
        QString e;
        sqlite3_stmt* s = c->CachedStatement(sql, &e);
        if (!s)
            throw DbError(e);
        return s;
    }

    // Table the write goes to: the one of the changed columns, or the query's only table.
    QString tabelaZapisu(const std::vector<int>& zmienioneKolumny, QString& baza, QString& tabela)
    {
        const KolumnaWyniku* wybrana = nullptr;
        for (int k : zmienioneKolumny) {
            const KolumnaWyniku& kol = kolumny[size_t(k)];
            if (!wybrana)
                wybrana = &kol;
            else if (wybrana->idTabeli != kol.idTabeli)
                throw DbError(QStringLiteral("Zmienione pola należą do różnych tabel."));
        }
        if (!wybrana) {
            for (const KolumnaWyniku& kol : kolumny) {
                if (kol.idTabeli.isEmpty())
                    continue;
                if (!wybrana)
                    wybrana = &kol;
                else if (wybrana->idTabeli != kol.idTabeli)
                    throw DbError(QStringLiteral("Zapytanie obejmuje kilka tabel; nie można ustalić tabeli do zmiany."));
            }
        }
        if (!wybrana || wybrana->idTabeli.isEmpty())
            throw DbError(QStringLiteral("Zapytanie tylko do odczytu."));
        baza = wybrana->baza;
        tabela = wybrana->tabela;
        return wybrana->idTabeli;
    }

    // WHERE clause that finds a row of table baza.tabela, with the result columns whose old values it
    // takes. `jednoznaczny` is false when only the old values of all columns could be used. Kept while the
    // statement's columns are.
    struct WarunekWiersza {
        QString tekst;
        std::vector<int> kolumny;
        bool jednoznaczny = true;
    };
    QHash<QString, WarunekWiersza> warunki;

    const WarunekWiersza& warunekWiersza(const QString& baza, const QString& tabela)
    {
        const QString id = (baza + u'.' + tabela).toUpper();
        if (auto it = warunki.constFind(id); it != warunki.constEnd())
            return *it;
        const InfoTabeli info = infoTabeli(id, baza, tabela);
        auto kolumnaZrodla = [&](const QString& zrodlo) {
            for (int i = 0; i < int(kolumny.size()); ++i) {
                const KolumnaWyniku& k = kolumny[size_t(i)];
                if (k.idTabeli == id && k.zrodlo.compare(zrodlo, Qt::CaseInsensitive) == 0)
                    return i;
            }
            return -1;
        };
        WarunekWiersza w;
        QStringList czesci;
        bool pelnyKlucz = !info.klucz.isEmpty();
        for (const QString& kk : info.klucz)
            pelnyKlucz = pelnyKlucz && kolumnaZrodla(kk) >= 0;
        if (pelnyKlucz) {
            for (const QString& kk : info.klucz) {
                czesci << Cytuj(kk) + QStringLiteral(" IS ?");
                w.kolumny.push_back(kolumnaZrodla(kk));
            }
            w.jednoznaczny = true;
        } else {
            for (int i = 0; i < int(kolumny.size()); ++i) {
                const KolumnaWyniku& k = kolumny[size_t(i)];
                if (k.idTabeli != id)
                    continue;
                czesci << Cytuj(k.zrodlo) + QStringLiteral(" IS ? COLLATE BINARY");
                w.kolumny.push_back(i);
            }
            w.jednoznaczny = false;
        }
        w.tekst = czesci.join(QStringLiteral(" AND "));
        return *warunki.insert(id, w);
    }

    // After an update found no row: reads the changed columns by the key. Throws WierszUsuniety when the row
    // is gone, KonfliktZapisu when a changed column holds another value than read and than this save's;
    // returns when every difference already is what this save writes. Either way the fields changed
    // elsewhere take their values now as read, in the edit's row and in the list's row.
    void konfliktZapisu(const QString& id, const QString& baza, const QString& tabela, const WarunekWiersza& warunek,
                        const std::vector<int>& zmienioneKolumny, const QByteArray& oryginal)
    {
        QByteArray klucz = "K" + id.toUtf8();
        QStringList nazwy;
        for (int i : zmienioneKolumny) {
            klucz += ',';
            klucz += QByteArray::number(i);
            nazwy << Cytuj(kolumny[size_t(i)].zrodlo);
        }
        auto it = sqlZapisu.constFind(klucz);
        if (it == sqlZapisu.constEnd())
            it = sqlZapisu.insert(klucz, QStringLiteral("SELECT %1 FROM %2.%3 WHERE %4")
                                             .arg(nazwy.join(u','), Cytuj(baza), Cytuj(tabela), warunek.tekst)
                                             .toUtf8());
        sqlite3_stmt* s = polecenie(*it);
        int j = 1;
        for (int i : warunek.kolumny)
            PowiazWartosc(s, j++, odczytane[size_t(i)]);
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW) {
            const QString e = rc == SQLITE_DONE ? QString() : OpisBleduBazy(c->Handle());
            sqlite3_reset(s);
            if (!e.isEmpty())
                throw DbError(e);
            throw WierszUsuniety();
        }
        std::vector<QVariant> teraz;
        for (int k = 0; k < int(zmienioneKolumny.size()); ++k)
            teraz.push_back(OdczytajKolumne(s, k));
        sqlite3_reset(s);

        QList<ZmienionePole> konflikty;
        std::vector<std::pair<int, QVariant>> inne;
        for (size_t k = 0; k < zmienioneKolumny.size(); ++k) {
            const int i = zmienioneKolumny[k];
            if (takaSama(i, teraz[k], odczytane[size_t(i)])) {
                // One value in another stored form ("2026-01-05 00:00:00" for "2026-01-05"): the next try's WHERE
                // holds it as it is stored now.
                odczytane[size_t(i)] = teraz[k];
                continue;
            }
            inne.emplace_back(i, teraz[k]);
            if (!takaSama(i, teraz[k], bufor[size_t(i)]))
                konflikty.push_back(zmienionePole(i, teraz[k]));
        }
        // What the user has now been shown is what a save after this one is measured by.
        int poz = biezacy;
        if (poz >= 0 && poz < int(wiersze.size()) && wiersze[size_t(poz)] != oryginal) {
            const auto w = std::find(wiersze.begin(), wiersze.end(), oryginal);
            poz = w == wiersze.end() ? -1 : int(w - wiersze.begin());
        }
        std::vector<QVariant> wiersz;
        if (poz >= 0)
            wiersz = DekodujWiersz(wiersze[size_t(poz)], int(kolumny.size()));
        for (const auto& [i, w] : inne) {
            odczytane[size_t(i)] = w;
            if (poz >= 0)
                wiersz[size_t(i)] = w;
        }
        if (poz >= 0 && !inne.empty())
            wiersze[size_t(poz)] = KodujWiersz(wiersz);
        if (!konflikty.isEmpty())
            throw KonfliktZapisu(konflikty);
    }

    // The field of column `kol`; none when the query has no field of it.
    const TField* poleKolumny(int kol) const
    {
        for (const auto& p : pola)
            if (p->m_kolumna == kol)
                return p.get();
        return nullptr;
    }

    // Column `kol` as the user knows it: its field's label in the window, else the column's name.
    QString nazwaPola(int kol) const
    {
        const TField* p = poleKolumny(kol);
        return p && !p->DisplayLabel.isEmpty() ? p->DisplayLabel : kolumny[size_t(kol)].nazwa;
    }

    // Column `kol` changed elsewhere to `teraz`, named and shown as its field is in the window.
    ZmienionePole zmienionePole(int kol, const QVariant& teraz) const
    {
        ZmienionePole z{nazwaPola(kol), teraz, std::nullopt, kolumny[size_t(kol)].nazwa};
        if (const TField* p = poleKolumny(kol); p && p->OnTekstWartosci)
            z.tekst = p->OnTekstWartosci(teraz);
        return z;
    }

    // Reads back the columns of baza.tabela for the row with this rowid into the edit buffer.
    bool doczytaj(const QString& id, const QString& baza, const QString& tabela, qint64 rowid)
    {
        QStringList nazwy;
        std::vector<int> indeksy;
        for (int i = 0; i < int(kolumny.size()); ++i) {
            const KolumnaWyniku& k = kolumny[size_t(i)];
            if (k.idTabeli == id) {
                nazwy << Cytuj(k.zrodlo);
                indeksy.push_back(i);
            }
        }
        if (indeksy.empty())
            return true;
        const QByteArray klucz = "R" + id.toUtf8();
        auto it = sqlZapisu.constFind(klucz);
        if (it == sqlZapisu.constEnd())
            it = sqlZapisu.insert(klucz, QStringLiteral("SELECT %1 FROM %2.%3 WHERE rowid = ?")
                                             .arg(nazwy.join(u','), Cytuj(baza), Cytuj(tabela))
                                             .toUtf8());
        sqlite3_stmt* s = polecenie(*it);
        sqlite3_bind_int64(s, 1, rowid);
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW)
            for (int j = 0; j < int(indeksy.size()); ++j)
                bufor[size_t(indeksy[size_t(j)])] = OdczytajKolumne(s, j);
        const QString e = rc == SQLITE_ROW || rc == SQLITE_DONE ? QString() : OpisBleduBazy(c->Handle());
        sqlite3_reset(s);
        if (!e.isEmpty())
            throw DbError(e);
        return rc == SQLITE_ROW;
    }

    // See OtworzObok (OdczytObok.h).
    static bool otworzObok(TADOQuery& q, const std::function<bool()>& tura,
                           const std::function<void(DbConnection&)>& przed = {},
                           const std::function<void(DbConnection&)>& po = {})
    {
        TADOQueryDane& d = *q.d;
        q.Close();
        const auto tutaj = [&] {
            const bool jednym = d.jednymOdczytem;
            d.jednymOdczytem = true;
            try {
                if (przed && d.c)
                    przed(*d.c);
                q.Open();
            } catch (...) {
                d.jednymOdczytem = jednym;
                if (po && d.c)
                    po(*d.c);
                throw;
            }
            d.jednymOdczytem = jednym;
            if (po && d.c)
                po(*d.c);
            return true;
        };
        if (!d.c || !d.c->Connected() || d.c->InTransaction())
            return tutaj();
        std::vector<QByteArray> wiersze;
        std::vector<KolumnaWyniku> kolumny;
        {
            // The work reads copies: the user-interface thread goes on meanwhile.
            const QString sql = d.sql;
            const QList<Parametr> nazwane = d.parametry;
            const QVariantList pozycyjne = d.wartosciPozycyjne;
            const bool wgPozycji = d.pozycyjne;
            OdczytObok obok(d.c, [&](DbConnection& drugie) {
                TADOQuery w(&drugie);
                w.SetSQL(sql);
                w.d->parametry = nazwane;
                w.d->wartosciPozycyjne = pozycyjne;
                w.d->pozycyjne = wgPozycji;
                w.d->jednymOdczytem = true;
                try {
                    if (przed)
                        przed(drugie);
                    w.Open();
                } catch (...) {
                    w.Close();
                    if (po)
                        po(drugie);
                    throw;
                }
                wiersze = std::move(w.d->wiersze);
                w.d->wiersze.clear();
                kolumny = w.d->kolumny;
                w.Close();
                if (po)
                    po(drugie);
                return true;
            });
            if (!obok.Czekaj(tura))
                return false;
            // A statement the second connection cannot run (one of this connection's temporary tables) runs
            // here, and fails here as it would have.
            if (!obok.Zakoncz())
                return tutaj();
        }
        // The statement's columns on this connection are the same: its prepared statement is left as it was.
        d.wiersze = std::move(wiersze);
        d.kolumny = std::move(kolumny);
        try {
            d.zbudujPola();
        } catch (...) {
            d.wiersze.clear();
            d.kolumny.clear();
            d.liczbaKolumn = -1;
            d.zapasPol.clear();
            d.zapasIndeksu.clear();
            throw;
        }
        d.pobraneZBazy = int(d.wiersze.size());
        d.ostatniPobrany = d.wiersze.empty() ? QByteArray() : d.wiersze.back();
        d.wszystkie = true;
        d.polowaStrony = false;
        d.nastepnaStrona = kPierwszaStrona;
        d.stan = TDataSetState::Browse;
        d.biezacy = d.wiersze.empty() ? -1 : 0;
        d.aktywny = d.biezacy;
        d.bof = true;
        d.eof = d.wiersze.empty();
        emit q.DataReset(&q);
        emit q.AfterOpen(&q);
        d.przewinieto();
        return true;
    }
};

bool OtworzObok(TADOQuery& q, const std::function<bool()>& tura) { return TADOQueryDane::otworzObok(q, tura); }

bool OtworzObok(TADOQuery& q, const std::function<bool()>& tura, const std::function<void(DbConnection&)>& przed,
                const std::function<void(DbConnection&)>& po)
{
    return TADOQueryDane::otworzObok(q, tura, przed, po);
}

// ---- saves refused because of another station ----

KonfliktZapisu::KonfliktZapisu(QList<ZmienionePole> pola) : DbError(OpisKonfliktu(pola)), m_pola(std::move(pola)) {}

WierszUsuniety::WierszUsuniety() : DbError(OpisKonfliktu({})) {}

TekstZaDlugi::TekstZaDlugi(const QString& pole, qsizetype dlugosc, int najwyzej)
    : DbError(QStringLiteral("Pole „%1” jest za małe na podany tekst (%2 znaków, najwyżej %3).")
                  .arg(pole)
                  .arg(dlugosc)
                  .arg(najwyzej))
{
}

void SprawdzDlugoscTekstu(const QString& pole, const QString& tekst, int najwyzej)
{
    if (najwyzej > 0 && tekst.size() > najwyzej)
        throw TekstZaDlugi(pole, tekst.size(), najwyzej);
}

QString OpisKonfliktu(const QList<ZmienionePole>& pola)
{
    if (pola.isEmpty())
        return QStringLiteral("Ten wpis został usunięty na innym stanowisku od chwili jego odczytania; "
                              "zmian nie zapisano.");
    const auto tekst = [](const QVariant& v) {
        if (!v.isValid() || v.isNull())
            return QStringLiteral("(puste)");
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
        const QString s = v.toString();
        static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d( \\d\\d:\\d\\d:\\d\\d)?$"));
        if (iso.match(s).hasMatch()) {
            const QDateTime d = TekstNaDataCzas(s);
            if (d.isValid())
                return TekstPola(d);
        }
        return s;
    };
    QStringList linie;
    for (const ZmienionePole& p : pola)
        linie << QStringLiteral("• %1: „%2”").arg(p.pole, WycinekWartosci(p.tekst ? *p.tekst : tekst(p.wartosc)));
    return QStringLiteral("Od chwili odczytania tego wpisu inne stanowisko zmieniło pola, które zmieniasz "
                          "(ich wartości teraz):\n%1\n\nNiczego nie zapisano. Twoje zmiany pozostały w oknie — "
                          "zapisz ponownie, aby je zastosować.")
        .arg(linie.join(u'\n'));
}

// ---- TField ----

TField::TField(TADOQuery* q, const FieldDef& def, bool staly) : m_q(q), m_def(def), m_staly(staly) {}
TField::~TField() = default;
QString TField::FieldName() const { return m_def.name; }
TFieldType TField::DataType() const { return m_def.type; }
int TField::Size() const { return m_def.size; }
bool TField::ReadOnly() const { return m_def.readOnly; }
QString TField::TableName() const { return m_tabela; }
TADOQuery& TField::DataSet() const { return *m_q; }

QVariant TField::Value() const { return m_q->d->wartosc(m_kolumna); }
bool TField::IsNull() const
{
    const QVariant v = Value();
    return !v.isValid() || v.isNull();
}

void TField::SetValue(const QVariant& v)
{
    TADOQueryDane& d = *m_q->d;
    d.sprawdzAktywny();
    if (!d.edycja())
        throw DbError(QStringLiteral("Zbiór danych nie jest w trybie edycji ani wstawiania."));
    if (m_def.readOnly || m_kolumna < 0 || m_tabela.isEmpty())
        throw DbError(QStringLiteral("Pola „%1” nie można zmieniać.").arg(m_def.name));
    QVariant w = v;
    if (w.typeId() == QMetaType::QString && w.toString().isEmpty())
        w = QVariant();
    const size_t kol = size_t(m_kolumna);
    if (d.stan == TDataSetState::Edit && kol < d.odczytane.size()) {
        bool taSama = false;
        try {
            taSama = d.takaSama(m_kolumna, d.przygotujWartosc(m_kolumna, w), d.odczytane[kol]);
        } catch (const DbError&) {
            // a value that cannot be stored is refused by Post, with its reason
        }
        if (taSama) {
            d.bufor[kol] = d.odczytane[kol];
            d.zmienione[kol] = false;
            d.zmodyfikowany = std::find(d.zmienione.begin(), d.zmienione.end(), true) != d.zmienione.end();
            return;
        }
    }
    d.bufor[kol] = w;
    d.zmienione[kol] = true;
    d.zmodyfikowany = true;
}

void TField::Clear() { SetValue(QVariant()); }

QString TField::AsString() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return {};
    switch (m_def.type) {
    case TFieldType::DateTime: {
        const QDateTime d = AsDateTime();
        if (!d.isValid())  // a day number out of range is no date; text that is none is shown as it is
            return JestLiczba(v) ? QString() : v.toString();
        return TekstPola(d);
    }
    case TFieldType::Boolean:
        return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::Float:
        if (JestLiczba(v))
            return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
        return v.toString();
    default:
        break;
    }
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

void TField::SetAsString(const QString& s) { SetValue(s.isEmpty() ? QVariant() : QVariant(s)); }

qint64 TField::AsLargeInt() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble());
    if (JestLiczba(v))
        return v.toLongLong();
    const QString s = v.toString();
    if (s.trimmed().isEmpty())
        return 0;
    qint64 x;
    if (TekstNaCalkowita(s, x))
        return x;
    throw DbError(QStringLiteral("„%1” nie jest poprawną liczbą całkowitą.").arg(s));
}

int TField::AsInteger() const { return int(AsLargeInt()); }
void TField::SetAsInteger(int v) { SetValue(qlonglong(v)); }

double TField::AsFloat() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    if (JestLiczba(v))
        return v.toDouble();
    const QString s = v.toString();
    if (s.trimmed().isEmpty())
        return 0;
    double d;
    if (TekstNaLiczbe(s, d))
        return d;
    throw DbError(QStringLiteral("„%1” nie jest poprawną liczbą.").arg(s));
}

void TField::SetAsFloat(double v) { SetValue(v); }

QDateTime TField::AsDateTime() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return {};
    if (JestLiczba(v))
        return DzienNaDataCzas(v.toDouble());
    if (v.typeId() == QMetaType::QDateTime)  // set while editing
        return DataCzasScienny(v.toDateTime().date(), v.toDateTime().time());
    if (v.typeId() == QMetaType::QDate)
        return DataCzasScienny(v.toDate());
    return TekstNaDataCzas(v.toString());
}

void TField::SetAsDateTime(const QDateTime& v)
{
    // Kept as the date itself until the post writes its text: no round trip through text.
    SetValue(v.isValid() ? QVariant(v) : QVariant());
}

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return false;
    if (JestLiczba(v))
        return v.toDouble() != 0;
    const QString s = v.toString().trimmed();
    double d;
    if (TekstNaLiczbe(s, d))
        return d != 0;
    if (s.isEmpty())
        return false;
    const QChar c = s.at(0).toUpper();
    return c == u'T' || c == u'Y';
}

void TField::SetAsBoolean(bool v) { SetValue(qlonglong(v ? -1 : 0)); }

QString TField::DisplayText() const { return OnGetText ? OnGetText(*this) : AsString(); }

// ---- TADOQuery ----

TADOQuery::TADOQuery(DbConnection* polaczenie, QObject* parent) : QObject(parent), d(new TADOQueryDane)
{
    d->q = this;
    SetConnection(polaczenie);
}

TADOQuery::~TADOQuery()
{
    if (d->master)
        d->master->d->szczegoly.removeAll(QPointer<TADOQuery>(this));
    for (const QPointer<TADOQuery>& s : std::as_const(d->szczegoly))
        if (s)
            s->d->master = nullptr;
    d->stan = TDataSetState::Inactive;
    d->zwolnijPolecenie();
    if (d->c)
        d->c->Wyrejestruj(this);
}

void TADOQuery::PolaczenieZamykane()
{
    Close();
    d->zwolnijPolecenie();
}

void TADOQuery::PolaczenieUsuwane()
{
    d->zwolnijPolecenie();
    d->c = nullptr;
}

void TADOQuery::SetConnection(DbConnection* c)
{
    if (c == d->c)
        return;
    Close();
    d->zwolnijPolecenie();
    if (d->c)
        d->c->Wyrejestruj(this);
    d->c = c;
    if (c)
        c->Zarejestruj(this);
}

DbConnection* TADOQuery::Connection() const { return d->c; }
QString TADOQuery::SQL() const { return d->sql; }

void TADOQuery::SetSQL(const QString& sql)
{
    Close();
    // The same text again (a runner in a loop) keeps its prepared statement.
    if (sql != d->sql || !d->c || !d->c->Connected())
        d->zwolnijPolecenie();
    d->sql = sql;
    d->sqlNorm = NormalizujJetSql(sql);
    d->sqlUtf8 = d->sqlNorm.toUtf8();
    d->parametry.clear();
    d->wartosciPozycyjne.clear();
    d->pozycyjne = false;
    for (const QString& n : NazwyParametrow(d->sqlNorm))
        d->parametry.append({n, QVariant()});
    if (d->master)
        for (auto& p : d->parametry)
            if (TField* f = d->master->FindField(p.nazwa))
                p.wartosc = (d->master->Active() && !d->master->IsEmpty()) ? f->Value() : QVariant();
}

QVariant& TADOQuery::ParamByName(const QString& nazwa)
{
    for (auto& p : d->parametry)
        if (p.nazwa.compare(nazwa, Qt::CaseInsensitive) == 0)
            return p.wartosc;
    throw DbError(QStringLiteral("Nie znaleziono parametru „%1”.").arg(nazwa));
}

void TADOQuery::SetParams(const QVariantList& wartosci)
{
    d->wartosciPozycyjne = wartosci;
    d->pozycyjne = !wartosci.isEmpty();
}

void TADOQuery::Open()
{
    Close();
    d->przygotuj();
    if (sqlite3_column_count(d->st) == 0)
        throw DbError(QStringLiteral("Polecenie nie zwraca wierszy."));
    try {
        d->powiaz();
        d->wiersze.clear();
        d->pobraneZBazy = 0;
        d->ostatniPobrany.clear();
        d->wszystkie = false;
        d->nastepnaStrona = kPierwszaStrona;
        // The first page is read before the columns are looked at: a statement prepared before a schema
        // change is prepared again by its first step.
        {
            int rc = SQLITE_ROW;
            while (d->jednymOdczytem || int(d->wiersze.size()) < kPolowaStrony) {
                rc = sqlite3_step(d->st);
                if (rc != SQLITE_ROW)
                    break;
                d->wiersze.push_back(KodujWierszSql(d->st, sqlite3_column_count(d->st), d->wezZapasWiersza()));
            }
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                const QString e = OpisBleduBazy(d->c->Handle());
                sqlite3_reset(d->st);
                throw DbError(e);
            }
            d->wszystkie = rc == SQLITE_DONE;
            d->polowaStrony = !d->wszystkie;
            d->pobraneZBazy = int(d->wiersze.size());
            if (!d->wiersze.empty())
                d->ostatniPobrany = d->wiersze.back();
            if (!d->kolumnyAktualne()) {
                d->zapasPol.clear();
                d->zapasIndeksu.clear();
                d->czytajKolumny();
            }
            d->typujWyrazenia();
            sqlite3_reset(d->st);
        }
        d->zbudujPola();
    } catch (...) {
        d->wiersze.clear();
        d->kolumny.clear();
        d->liczbaKolumn = -1;
        d->zapasPol.clear();
        d->zapasIndeksu.clear();
        if (!d->stale) {
            d->pola.clear();
            d->indeksPol.clear();
            d->trafienia.clear();
        }
        if (d->st)
            sqlite3_reset(d->st);
        throw;
    }
    d->stan = TDataSetState::Browse;
    d->biezacy = d->wiersze.empty() ? -1 : 0;
    d->aktywny = d->biezacy;
    d->bof = true;
    d->eof = d->wiersze.empty();
    emit DataReset(this);
    emit AfterOpen(this);
    d->przewinieto();
}

int TADOQuery::ExecSQL()
{
    Close();
    d->przygotuj();
    sqlite3_stmt* s = d->st;
    try {
        d->powiaz();
    } catch (...) {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        throw;
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    const QString e = rc == SQLITE_DONE ? QString() : OpisBleduBazy(d->c->Handle());
    const int zmiany = sqlite3_stmt_readonly(s) ? 0 : sqlite3_changes(d->c->Handle());
    // The statement stays prepared (and reset) for the next run of the same SQL.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (!e.isEmpty())
        throw DbError(e);
    return zmiany;
}

void TADOQuery::Close()
{
    if (d->stan == TDataSetState::Inactive)
        return;
    d->stan = TDataSetState::Inactive;
    d->polowaStrony = false;
    d->bufor.clear();
    d->zmienione.clear();
    d->zmodyfikowany = false;
    d->ostatniPobrany.clear();
    d->oddajWiersze();
    d->wstawioneWLiscie.clear();
    if (d->wiersze.capacity() > 4096)  // a long list gives its memory back; a short one keeps its place
        d->wiersze.shrink_to_fit();
    d->pobraneZBazy = 0;
    d->wszystkie = true;
    d->biezacy = d->aktywny = -1;
    d->eof = d->bof = true;
    if (d->st)
        sqlite3_reset(d->st);
    // The columns are kept for the next open of the same statement (kolumnyAktualne says when).
    if (d->stale) {
        for (auto& p : d->pola)
            p->m_kolumna = -1;
    } else {
        d->zapasPol = std::move(d->pola);
        d->pola.clear();
        d->zapasIndeksu = std::move(d->indeksPol);
        d->indeksPol.clear();
        d->trafienia.clear();
    }
    emit DataReset(this);
    emit AfterClose(this);
    d->powiadomSzczegoly();
}

bool TADOQuery::Active() const { return d->stan != TDataSetState::Inactive; }
TDataSetState TADOQuery::State() const { return d->stan; }
bool TADOQuery::Eof() const { return d->stan == TDataSetState::Inactive || d->eof; }
bool TADOQuery::Bof() const { return d->stan == TDataSetState::Inactive || d->bof; }
bool TADOQuery::IsEmpty() const { return d->stan == TDataSetState::Inactive || d->wiersze.empty(); }
bool TADOQuery::Modified() const { return d->zmodyfikowany; }

void TADOQuery::First()
{
    d->sprawdzAktywny();
    d->sprawdzTrybPrzegladania();
    d->bof = true;
    d->eof = d->wiersze.empty();
    if (!d->wiersze.empty())
        d->przesun(0);
}

void TADOQuery::Next()
{
    d->sprawdzAktywny();
    d->sprawdzTrybPrzegladania();
    if (d->wiersze.empty() || !d->zapewnijWiersz(d->biezacy + 1)) {
        d->eof = true;
        return;
    }
    d->bof = false;
    d->eof = false;
    d->przesun(d->biezacy + 1);
}

void TADOQuery::Prior()
{
    d->sprawdzAktywny();
    d->sprawdzTrybPrzegladania();
    if (d->biezacy <= 0) {
        d->bof = true;
        return;
    }
    d->bof = false;
    d->eof = false;
    d->przesun(d->biezacy - 1);
}

void TADOQuery::Last()
{
    d->sprawdzAktywny();
    d->sprawdzTrybPrzegladania();
    d->pobierzWszystko();
    d->eof = true;
    d->bof = d->wiersze.empty();
    if (!d->wiersze.empty())
        d->przesun(int(d->wiersze.size()) - 1);
}

int TADOQuery::RecNo() const { return Active() && d->biezacy >= 0 ? d->biezacy + 1 : 0; }

void TADOQuery::SetRecNo(int n)
{
    d->sprawdzAktywny();
    d->sprawdzTrybPrzegladania();
    if (d->wiersze.empty() || n < 1)
        return;
    d->zapewnijWiersz(n - 1);
    const int w = qMin(n - 1, int(d->wiersze.size()) - 1);
    d->bof = d->eof = false;
    d->przesun(w);
}

void TADOQuery::SetJednymOdczytem(bool tak) { d->jednymOdczytem = tak; }

int TADOQuery::RecordCount()
{
    if (!Active())
        return 0;
    d->pobierzWszystko();
    return int(d->wiersze.size());
}

bool TADOQuery::Locate(const QString& pole, const QVariant& wartosc, bool bezWielkosciLiter, bool czesciowo)
{
    d->sprawdzAktywny();
    d->sprawdzTrybPrzegladania();
    TField& f = FieldByName(pole);
    const int kol = f.m_kolumna;
    if (kol < 0)
        return false;
    const bool szukanaPusta = !wartosc.isValid() || wartosc.isNull() ||
                              (wartosc.typeId() == QMetaType::QString && wartosc.toString().isEmpty());
    double szukanaLiczba = 0;
    const bool liczbowo = JestLiczba(wartosc) ? (szukanaLiczba = wartosc.toDouble(), true) : false;
    const QString szukanyTekst = wartosc.toString();
    const QByteArray szukanyUtf8 = szukanyTekst.toUtf8();
    const Qt::CaseSensitivity cs = bezWielkosciLiter ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto pasuje = [&](const QVariant& v) {
        const bool pusta = !v.isValid() || v.isNull();
        if (szukanaPusta)
            return pusta;
        if (pusta)
            return false;
        if (liczbowo && JestLiczba(v))
            return v.toDouble() == szukanaLiczba;
        if (czesciowo)
            return v.toString().startsWith(szukanyTekst, cs);
        return v.toString().compare(szukanyTekst, cs) == 0;
    };
    // The same test on a row of the statement, reading that one column only.
    auto pasujeWBazie = [&](sqlite3_stmt* s) {
        const int t = sqlite3_column_type(s, kol);
        if (liczbowo && (t == SQLITE_INTEGER || t == SQLITE_FLOAT))
            return sqlite3_column_double(s, kol) == szukanaLiczba;
        if (t == SQLITE_TEXT && !szukanaPusta && !czesciowo && cs == Qt::CaseSensitive) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, kol));
            const int n = sqlite3_column_bytes(s, kol);
            return n == szukanyUtf8.size() && std::memcmp(p, szukanyUtf8.constData(), size_t(n)) == 0;
        }
        switch (t) {
        case SQLITE_INTEGER:
            return pasuje(QVariant(qlonglong(sqlite3_column_int64(s, kol))));
        case SQLITE_FLOAT:
            return pasuje(QVariant(sqlite3_column_double(s, kol)));
        case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, kol));
            return pasuje(QVariant(QString::fromUtf8(p, sqlite3_column_bytes(s, kol))));
        }
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(s, kol));
            return pasuje(QVariant(QByteArray(p, sqlite3_column_bytes(s, kol))));
        }
        default:
            return pasuje(QVariant());
        }
    };
    auto znaleziony = [&](int w) {
        d->bof = d->eof = false;
        d->przesun(w);
        return true;
    };
    for (int w = 0;; ++w) {
        while (w >= int(d->wiersze.size()) && !d->wszystkie) {
            // Past the rows held a list resumed by key is searched without holding what it passes;
            // otherwise it reads on in pages that double without a cap.
            const int t = d->szukajKluczem(pasujeWBazie);
            if (t >= 0)
                return znaleziony(t);
            if (t == -2)
                d->pobierz(qMax(kPierwszaStrona, int(d->wiersze.size())));
        }
        if (w >= int(d->wiersze.size()))
            return false;
        const bool zBufora = d->edycja() && w == d->biezacy;
        if (!zBufora && Zapisany(d->wiersze[size_t(w)]))
            d->czytajZapisany(w);
        if (!zBufora && Rzadki(d->wiersze[size_t(w)])) {
            // A row passed by an earlier search: its key is at hand, anything else is read first.
            if (d->kolumnyKlucza.empty() || kol != d->kolumnyKlucza.back())
                d->uzupelnij(w);
            else if (pasuje(QVariant(qlonglong(IdRzadkiego(d->wiersze[size_t(w)])))))
                return znaleziony(w);
            else
                continue;
        }
        // A number looked for among stored numbers is compared in place, without a QVariant per row.
        if (liczbowo && !zBufora) {
            const char* p = ZnajdzKomorke(d->wiersze[size_t(w)], kol);
            if (p && (*p == kInt || *p == kReal)) {
                double x;
                if (*p == kInt) {
                    qint64 i;
                    std::memcpy(&i, p + 1, 8);
                    x = double(i);
                } else {
                    std::memcpy(&x, p + 1, 8);
                }
                if (x != szukanaLiczba)
                    continue;
                return znaleziony(w);
            }
        }
        if (pasuje(zBufora ? d->bufor[size_t(kol)] : DekodujKomorke(d->wiersze[size_t(w)], kol)))
            return znaleziony(w);
    }
}

TField* TADOQuery::FindField(const QString& nazwa)
{
    auto trafienie = d->trafienia.constFind(nazwa);
    if (trafienie == d->trafienia.constEnd()) {
        const auto it = d->indeksPol.constFind(nazwa.toUpper());
        if (it == d->indeksPol.constEnd())
            return nullptr;
        trafienie = d->trafienia.insert(nazwa, *it);
    }
    return d->pola[size_t(*trafienie)].get();
}

TField& TADOQuery::FieldByName(const QString& nazwa)
{
    if (TField* f = FindField(nazwa))
        return *f;
    throw DbError(QStringLiteral("Nie znaleziono pola „%1”.").arg(nazwa));
}

int TADOQuery::FieldCount() const { return int(d->pola.size()); }

TField& TADOQuery::Fields(int i)
{
    if (i < 0 || i >= int(d->pola.size()))
        throw DbError(QStringLiteral("Indeks pola poza zakresem: %1").arg(i));
    return *d->pola[size_t(i)];
}

void TADOQuery::Edit()
{
    d->sprawdzAktywny();
    if (d->edycja())
        return;
    if (d->wiersze.empty()) {
        Insert();
        return;
    }
    bool zapisywalne = false;
    for (const KolumnaWyniku& k : d->kolumny)
        zapisywalne = zapisywalne || !k.tabela.isEmpty();
    if (!zapisywalne)
        throw DbError(QStringLiteral("Zapytanie tylko do odczytu."));
    d->zapewnijPelny(d->biezacy);
    d->bufor = DekodujWiersz(d->wiersze[size_t(d->biezacy)], int(d->kolumny.size()));
    d->odczytane = d->bufor;
    d->zmienione.assign(d->kolumny.size(), false);
    d->zmodyfikowany = false;
    d->stan = TDataSetState::Edit;
}

void TADOQuery::Insert()
{
    d->sprawdzAktywny();
    d->sprawdzTrybPrzegladania();
    WstawPustyWiersz(d->wiersze.empty() ? 0 : d->biezacy);
}

void TADOQuery::Append()
{
    d->sprawdzAktywny();
    d->sprawdzTrybPrzegladania();
    d->pobierzWszystko();
    WstawPustyWiersz(int(d->wiersze.size()));
}

void TADOQuery::WstawPustyWiersz(int poz)
{
    d->odlozWstawiony();
    d->poprzedni = d->biezacy;
    d->wiersze.insert(d->wiersze.begin() + poz, PustyWiersz());
    d->bufor.assign(d->kolumny.size(), QVariant());
    d->zmienione.assign(d->kolumny.size(), false);
    d->zmodyfikowany = false;
    d->stan = TDataSetState::Insert;
    d->biezacy = d->aktywny = poz;
    d->bof = d->eof = false;
    emit RowInserted(this, poz);
    d->przewinieto();
}

void TADOQuery::Post()
{
    d->sprawdzAktywny();
    if (!d->edycja())
        return;
    const bool wstawianie = d->stan == TDataSetState::Insert;
    // The row as read, before anything else is fetched: it finds the row in the table.
    const QByteArray oryginal = wstawianie ? QByteArray() : d->wiersze[size_t(d->biezacy)];
    std::vector<int> zmienione;
    std::vector<QVariant> wartosci;  // converted values of the changed columns, in their order
    zmienione.reserve(d->zmienione.size());
    wartosci.reserve(d->zmienione.size());
    for (int i = 0; i < int(d->zmienione.size()); ++i) {
        if (!d->zmienione[size_t(i)])
            continue;
        wartosci.push_back(d->przygotujWartosc(i, d->bufor[size_t(i)]));
        zmienione.push_back(i);
    }
    if (!wstawianie && zmienione.empty()) {
        d->stan = TDataSetState::Browse;
        d->zmodyfikowany = false;
        emit AfterPost(this);
        return;
    }
    QString baza, tabela;
    const QString id = d->tabelaZapisu(zmienione, baza, tabela);
    // Everything is read first, so that this write cannot shift the rows of a later page; in a list resumed
    // by key a change that leaves its row where it stands, or a new row the later pages can pass over, needs
    // none of that.
    bool wDalszejCzesci = !wstawianie && d->zmianaNaMiejscu(zmienione, wartosci, oryginal, id, baza, tabela);
    if (!wstawianie && !wDalszejCzesci)
        d->pobierzWszystko();
    auto cel = [&] { return Cytuj(baza) + u'.' + Cytuj(tabela); };
    QByteArray zakodowany;  // the posted row, packed
    for (size_t j = 0; j < zmienione.size(); ++j)
        d->bufor[size_t(zmienione[j])] = std::move(wartosci[j]);

    if (wstawianie) {
        TADOQueryDane::PlanWstawienia& plan = d->ostatnieWstawienie;
        if (plan.sql.isEmpty() || plan.zmienione != zmienione || plan.id != id) {
            plan = {};
            QByteArray klucz = "I" + id.toUtf8();
            for (int i : zmienione) {
                klucz += ',';
                klucz += QByteArray::number(i);
            }
            auto it = d->sqlZapisu.constFind(klucz);
            if (it == d->sqlZapisu.constEnd()) {
                QString sql;
                if (zmienione.empty()) {
                    sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(cel());
                } else {
                    QString nazwy, znaki;
                    for (int i : zmienione) {
                        if (!nazwy.isEmpty()) {
                            nazwy += u',';
                            znaki += u',';
                        }
                        nazwy += Cytuj(d->kolumny[size_t(i)].zrodlo);
                        znaki += u'?';
                    }
                    sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(cel(), nazwy, znaki);
                }
                it = d->sqlZapisu.insert(klucz, sql.toUtf8());
            }
            plan.sql = *it;
            plan.wyzwalacze = d->infoTabeli(id, baza, tabela).wyzwalacze;
            QStringList domyslne;
            for (int i = 0; i < int(d->kolumny.size()); ++i) {
                const KolumnaWyniku& k = d->kolumny[size_t(i)];
                if (d->zmienione[size_t(i)] || k.idTabeli != id)
                    continue;
                if (k.kluczRowid) {
                    plan.kolumnaId = i;
                } else if (k.domyslna) {
                    plan.domyslne.push_back(i);
                    domyslne << Cytuj(k.zrodlo);
                }
            }
            if (!domyslne.isEmpty())
                plan.sqlDomyslnych = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(domyslne.join(u','), cel()).toUtf8();
            plan.zmienione = zmienione;
            plan.id = id;
        }
        wDalszejCzesci = d->wstawienieBezReszty(id, plan.kolumnaId, plan.wyzwalacze);
        if (!wDalszejCzesci)
            d->pobierzWszystko();
        sqlite3_stmt* s = d->polecenie(plan.sql);
        // The row is read back when the database may have filled in something we do not know: a trigger
        // (anything), or the default of a column left unset (those columns alone). Otherwise the values
        // posted are the row, with the new id.
        const bool doczytac = plan.wyzwalacze || !plan.domyslne.empty();
        const int kolumnaId = plan.kolumnaId;
        int j = 1;
        if (doczytac) {
            // The row is packed once, after it is complete.
            for (int i : zmienione)
                if (PowiazWartosc(s, j++, d->bufor[size_t(i)]) != SQLITE_OK)
                    throw DbError(OpisBleduBazy(d->c->Handle()));
        } else {
            // The row is packed once (the id cell already 8 bytes wide); the statement reads its values there.
            if (kolumnaId >= 0)
                d->bufor[size_t(kolumnaId)] = qlonglong(0);
            zakodowany = KodujWiersz(d->bufor);
            for (int i : zmienione)
                PowiazKomorke(s, j++, zakodowany, i);
        }
        try {
            d->wykonaj(s);
        } catch (...) {
            if (kolumnaId >= 0)
                d->bufor[size_t(kolumnaId)] = QVariant();
            throw;
        }
        const qint64 rowid = d->c->LastInsertId();
        if (kolumnaId >= 0)
            d->bufor[size_t(kolumnaId)] = qlonglong(rowid);
        if (wDalszejCzesci) {
            d->wstawioneWLiscie.insert(rowid);
            d->bezZmianOdOstatniego();  // this insert is the only change since the last page
        }
        if (!doczytac) {
            if (kolumnaId >= 0) {
                const qsizetype od = ZnajdzKomorke(zakodowany, kolumnaId) - zakodowany.constData();
                std::memcpy(zakodowany.data() + od + 1, &rowid, 8);  // after the type byte
            }
        } else if (plan.wyzwalacze) {
            d->doczytaj(id, baza, tabela, rowid);
        } else {
            sqlite3_stmt* r = d->polecenie(plan.sqlDomyslnych);
            sqlite3_bind_int64(r, 1, rowid);
            if (sqlite3_step(r) == SQLITE_ROW)
                for (int k = 0; k < int(plan.domyslne.size()); ++k)
                    d->bufor[size_t(plan.domyslne[size_t(k)])] = OdczytajKolumne(r, k);
            sqlite3_reset(r);
        }
    } else {
        const auto& warunek = d->warunekWiersza(baza, tabela);
        const bool jednoznaczny = warunek.jednoznaczny;
        // One statement text per table and set of changed columns, prepared once for the connection.
        QByteArray klucz = "U" + id.toUtf8();
        for (int i : zmienione) {
            klucz += ',';
            klucz += QByteArray::number(i);
        }
        auto it = d->sqlZapisu.constFind(klucz);
        if (it == d->sqlZapisu.constEnd()) {
            QStringList ustaw;
            QString gdzie = warunek.tekst;
            for (int i : zmienione)
                ustaw << Cytuj(d->kolumny[size_t(i)].zrodlo) + QStringLiteral(" = ?");
            // Each changed column only while it holds what was read: another station's change is not
            // written over. Exactly, not through the case-insensitive collation.
            if (jednoznaczny)
                for (int i : zmienione)
                    gdzie += QStringLiteral(" AND ") + Cytuj(d->kolumny[size_t(i)].zrodlo) +
                             QStringLiteral(" IS ? COLLATE BINARY");
            it = d->sqlZapisu.insert(
                klucz, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(cel(), ustaw.join(u','), gdzie).toUtf8());
        }
        // Without the key the row is found by its old values: a savepoint undoes a change of several rows.
        std::optional<DbTransaction> tr;
        if (!jednoznaczny) {
            tr.emplace(*d->c);
            if (!tr->Started())
                throw DbError(d->c->LastError());
        }
        int ile = 0;
        for (int proba = 0;; ++proba) {
            sqlite3_stmt* s = d->polecenie(*it);
            int j = 1;
            for (int i : zmienione)
                PowiazWartosc(s, j++, d->bufor[size_t(i)]);
            for (int i : warunek.kolumny)
                PowiazWartosc(s, j++, d->odczytane[size_t(i)]);
            if (jednoznaczny)
                for (int i : zmienione)
                    PowiazWartosc(s, j++, d->odczytane[size_t(i)]);
            d->wykonaj(s);
            ile = d->c->Changes();
            if (ile > 0)
                break;
            if (!jednoznaczny)
                throw DbError(QStringLiteral("Nie można odnaleźć wiersza do zmiany; mógł zostać zmieniony od chwili odczytu."));
            // Only when every field changed elsewhere already holds what this save writes does it go again.
            d->konfliktZapisu(id, baza, tabela, warunek, zmienione, oryginal);
            if (proba >= 2)
                throw DbError(QStringLiteral("Wiersz zmienia się na innym stanowisku; zapisz ponownie za chwilę."));
        }
        if (ile > 1 && !jednoznaczny)
            throw DbError(QStringLiteral("Wiersz nie jest jednoznaczny; zmiana wycofana."));
        QString e;
        if (tr && !tr->Commit(&e))
            throw DbError(e);
        // The list goes on after its last key as before: this change is the only one since that page.
        if (wDalszejCzesci)
            d->bezZmianOdOstatniego();
        // The values posted are the row; only a trigger can have changed it further: then it is read back
        // through the table's integer key, when there is one.
        if (d->infoTabeli(id, baza, tabela).wyzwalacze) {
            for (int i = 0; i < int(d->kolumny.size()); ++i) {
                const KolumnaWyniku& k = d->kolumny[size_t(i)];
                if (k.kluczRowid && k.idTabeli == id) {
                    d->doczytaj(id, baza, tabela, d->bufor[size_t(i)].toLongLong());
                    break;
                }
            }
        }
    }
    d->stan = TDataSetState::Browse;
    d->zmodyfikowany = false;
    // The rows were read again meanwhile: the edited row may stand elsewhere now.
    int poz = d->biezacy;
    if (!wstawianie && d->wiersze[size_t(poz)] != oryginal) {
        const auto it = std::find(d->wiersze.begin(), d->wiersze.end(), oryginal);
        poz = it == d->wiersze.end() ? -1 : int(it - d->wiersze.begin());
    }
    if (poz >= 0) {
        d->wiersze[size_t(poz)] = zakodowany.isNull() ? KodujWiersz(d->bufor) : zakodowany;
        if (wstawianie && d->przygotujZapisane() >= 0) {
            d->doOdlozenia = poz;
            d->idDoOdlozenia = d->bufor[size_t(d->kolumnaZapisanych)].toLongLong();
        }
        emit RowChanged(this, poz);
    }
    d->bufor.clear();
    d->odczytane.clear();
    d->zmienione.clear();
    emit AfterPost(this);
    d->powiadomSzczegoly();
}

bool TADOQuery::OdswiezBiezacy(const QStringList& pola)
{
    d->sprawdzAktywny();
    const int b = d->biezacy;
    if (d->edycja() || b < 0 || b >= int(d->wiersze.size()))
        return true;
    QString baza, tabela, id;
    try {
        id = d->tabelaZapisu({}, baza, tabela);
    } catch (const DbError&) {
        return true;  // a list of several tables or of expressions: nothing of one row to read
    }
    int kolumnaId = -1;
    for (int i = 0; i < int(d->kolumny.size()) && kolumnaId < 0; ++i)
        if (d->kolumny[size_t(i)].kluczRowid && d->kolumny[size_t(i)].idTabeli == id)
            kolumnaId = i;
    if (kolumnaId < 0)
        return true;
    d->zapewnijPelny(b);
    const QByteArray przed = d->wiersze[size_t(b)];
    d->bufor = DekodujWiersz(przed, int(d->kolumny.size()));
    const std::vector<QVariant> dotad = d->bufor;
    bool jest = false;
    try {
        jest = d->doczytaj(id, baza, tabela, d->bufor[size_t(kolumnaId)].toLongLong());
    } catch (...) {
        d->bufor.clear();
        throw;
    }
    if (!pola.isEmpty()) {
        for (int i = 0; i < int(d->kolumny.size()); ++i) {
            bool wybrana = false;
            for (const QString& p : pola)
                wybrana = wybrana || d->kolumny[size_t(i)].nazwa.compare(p, Qt::CaseInsensitive) == 0;
            if (!wybrana)
                d->bufor[size_t(i)] = dotad[size_t(i)];
        }
    }
    const QByteArray teraz = KodujWiersz(d->bufor);
    d->bufor.clear();
    if (jest && teraz != przed) {
        d->wiersze[size_t(b)] = teraz;
        emit RowChanged(this, b);
    }
    return jest;
}

void TADOQuery::Cancel()
{
    if (!d->edycja())
        return;
    const bool wstawianie = d->stan == TDataSetState::Insert;
    d->stan = TDataSetState::Browse;
    d->zmodyfikowany = false;
    d->bufor.clear();
    d->odczytane.clear();
    d->zmienione.clear();
    if (wstawianie) {
        const int poz = d->biezacy;
        d->wiersze.erase(d->wiersze.begin() + poz);
        emit RowRemoved(this, poz);
        int nowy = d->poprzedni;
        if (nowy >= int(d->wiersze.size()))
            nowy = int(d->wiersze.size()) - 1;
        d->biezacy = -2;  // forces the scroll signal
        d->eof = d->wiersze.empty();
        d->bof = d->wiersze.empty();
        d->przesun(nowy);
    }
}

void TADOQuery::Delete()
{
    d->sprawdzAktywny();
    if (d->stan == TDataSetState::Insert) {
        Cancel();
        return;
    }
    if (d->stan == TDataSetState::Edit)
        Cancel();
    if (d->wiersze.empty())
        throw DbError(QStringLiteral("Nie można usunąć wiersza z pustego zbioru danych."));
    d->zapewnijPelny(d->biezacy);
    const QByteArray oryginal = d->wiersze[size_t(d->biezacy)];
    d->pobierzWszystko();
    QString baza, tabela;
    d->tabelaZapisu({}, baza, tabela);
    const auto& warunek = d->warunekWiersza(baza, tabela);
    const bool jednoznaczny = warunek.jednoznaczny;
    {
        std::optional<DbTransaction> tr;
        if (!jednoznaczny) {
            tr.emplace(*d->c);
            if (!tr->Started())
                throw DbError(d->c->LastError());
        }
        sqlite3_stmt* s = d->polecenie(
            QStringLiteral("DELETE FROM %1.%2 WHERE %3").arg(Cytuj(baza), Cytuj(tabela), warunek.tekst).toUtf8());
        int j = 1;
        for (int i : warunek.kolumny)
            PowiazKomorke(s, j++, oryginal, i);
        d->wykonaj(s);
        const int ile = d->c->Changes();
        if (ile == 0)
            throw DbError(QStringLiteral("Nie można odnaleźć wiersza do usunięcia; mógł zostać zmieniony od chwili odczytu."));
        if (ile > 1 && !jednoznaczny)
            throw DbError(QStringLiteral("Wiersz nie jest jednoznaczny; usuwanie wycofane."));
        QString e;
        if (tr && !tr->Commit(&e))
            throw DbError(e);
    }
    int poz = d->biezacy;
    if (d->wiersze[size_t(poz)] != oryginal) {
        const auto it = std::find(d->wiersze.begin(), d->wiersze.end(), oryginal);
        poz = it == d->wiersze.end() ? -1 : int(it - d->wiersze.begin());
    }
    if (poz >= 0) {
        d->wiersze.erase(d->wiersze.begin() + poz);
        emit RowRemoved(this, poz);
    } else {
        poz = d->biezacy;
    }
    emit AfterDelete(this);
    const int nowy = qMin(poz, int(d->wiersze.size()) - 1);
    d->eof = d->wiersze.empty();
    d->bof = d->wiersze.empty();
    d->biezacy = -2;  // the row changed even when the index did not
    d->przesun(nowy);
}

void TADOQuery::Requery()
{
    if (!Active())
        return;
    d->sprawdzTrybPrzegladania();
    Close();
    Open();
}

void TADOQuery::SetFixedFields(const QList<FieldDef>& pola)
{
    Close();
    d->pola.clear();
    d->zapasPol.clear();
    d->zapasIndeksu.clear();
    d->stale = !pola.isEmpty();
    for (const FieldDef& def : pola)
        d->pola.push_back(std::unique_ptr<TField>(new TField(this, def, true)));
    d->przebudujIndeksPol();
}

void TADOQuery::SetMasterSource(TADOQuery* master)
{
    if (d->master)
        d->master->d->szczegoly.removeAll(QPointer<TADOQuery>(this));
    d->master = master;
    if (master)
        master->d->szczegoly.append(QPointer<TADOQuery>(this));
}

TADOQuery* TADOQuery::MasterSource() const { return d->master; }

void TADOQuery::DisableControls() { ++d->wylaczone; }

void TADOQuery::EnableControls()
{
    if (d->wylaczone == 0)
        return;
    if (--d->wylaczone > 0)
        return;
    if (d->przesunietoPodczasWylaczenia) {
        d->przesunietoPodczasWylaczenia = false;
        if (Active())
            emit AfterScroll(this);
        d->powiadomSzczegoly();
    }
}

bool TADOQuery::ControlsDisabled() const { return d->wylaczone > 0; }

int TADOQuery::FetchedRows() const { return Active() ? int(d->wiersze.size()) : 0; }

bool TADOQuery::AllFetched() const { return !Active() || d->wszystkie; }

bool TADOQuery::FetchMore()
{
    if (!Active())
        return false;
    if (d->polowaStrony) {
        d->dokonczPierwszaStrone();
        return true;
    }
    if (d->wszystkie)
        return false;
    return d->pobierz(d->nastepnaStrona) != 0;
}

QVariant TADOQuery::ValueAt(int wiersz, int pole) const
{
    if (Active() && wiersz >= int(d->wiersze.size()))
        d->dokonczPierwszaStrone();
    if (!Active() || pole < 0 || pole >= int(d->pola.size()) || wiersz < 0 || wiersz >= int(d->wiersze.size()))
        return {};
    const int stary = d->aktywny;
    d->aktywny = wiersz;
    QVariant v;
    try {
        v = d->pola[size_t(pole)]->Value();
    } catch (const std::exception&) {  // a row read late that the database failed to give
    }
    d->aktywny = stary;
    return v;
}

QString TADOQuery::DisplayTextAt(int wiersz, int pole) const
{
    if (Active() && wiersz >= int(d->wiersze.size()))
        d->dokonczPierwszaStrone();
    if (!Active() || pole < 0 || pole >= int(d->pola.size()) || wiersz < 0 || wiersz >= int(d->wiersze.size()))
        return {};
    struct Przywroc {
        int& a;
        int stary;
        ~Przywroc() { a = stary; }
    } przywroc{d->aktywny, d->aktywny};
    d->aktywny = wiersz;
    try {
        return d->pola[size_t(pole)]->DisplayText();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace mir

#include "moc_TADOQuery.cpp"
