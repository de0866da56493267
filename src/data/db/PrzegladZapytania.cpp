/*
 * Reads the rows of one SQLite statement in a single forward pass, without keeping those already
 * passed. The constructor prepares the statement and binds its values, each step then moves to the
 * next row, and the getters take their values straight from the statement, so they speak of the
 * row last stepped to. The error text is also the state: once it is set, no further step is made.
 * A separate check asks SQLite for a query's plan before anyone runs it.
 */
#include "data/db/PrzegladZapytania.h"

#include "data/db/DbConnection.h"
#include "data/util/DataCzas.h"

#include <sqlcipher/sqlite3.h>

namespace mir {

std::optional<bool> PlanCzytaCalosc(DbConnection& db, const QString& zapytanie)
{
    // Only the plan is stepped through, so the query itself is not run and its parameters can stay
    // unbound.
    const QByteArray sql = (QStringLiteral("explain query plan ") + zapytanie).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (!db.Connected() || sqlite3_prepare_v2(db.Handle(), sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK
        || !st) {
        sqlite3_finalize(st);
        return std::nullopt;
    }
    bool calosc = false;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString krok = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        // Column 3 is the plan step's description. "SCAN wizyty" or "USE TEMP B-TREE FOR ORDER BY"
        // sets the flag; a step starting with "SEARCH", which looks rows up by a key, does not.
        if (krok.contains(QStringLiteral("TEMP B-TREE")) || krok.startsWith(QStringLiteral("SCAN")))
            calosc = true;
    }
    sqlite3_finalize(st);
    return calosc;
}

PrzegladZapytania::PrzegladZapytania(DbConnection& db, const QString& sql, const QVariantList& parametry)
{
    if (!db.Connected()) {
        blad_ = QStringLiteral("Brak połączenia z bazą danych.");
        return;
    }
    const QByteArray sql8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db.Handle(), sql8.constData(), int(sql8.size()), &st_, nullptr) != SQLITE_OK || !st_) {
        blad_ = OpisBleduBazy(db.Handle());
        sqlite3_finalize(st_);
        st_ = nullptr;
        return;
    }
    // SQLite numbers parameters from 1, the list from 0. A placeholder left without a value reads
    // as NULL. After a failed binding the statement stays prepared for the destructor to finalize,
    // but Ok() is already false.
    for (int i = 0; i < parametry.size(); ++i)
        if (PowiazWartosc(st_, i + 1, parametry.at(i)) != SQLITE_OK) {
            blad_ = OpisBleduBazy(db.Handle());
            return;
        }
    const int n = sqlite3_column_count(st_);
    // For columns id, nazwa, ID the key "id" first gets 2, then 0 replaces it.
    for (int i = n - 1; i >= 0; --i)  // the first of two equal names wins
        kolumny_.insert(QString::fromUtf8(sqlite3_column_name(st_, i)).toLower(), i);
}

PrzegladZapytania::~PrzegladZapytania() { sqlite3_finalize(st_); }

bool PrzegladZapytania::Nastepny()
{
    if (!Ok())
        return false;
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return true;
    // The end of the rows leaves the error empty. Callers stop at the first false, because SQLite
    // starts a finished statement over when it is stepped again.
    if (rc != SQLITE_DONE)
        blad_ = OpisBleduBazy(sqlite3_db_handle(st_));
    return false;
}

int PrzegladZapytania::LiczbaKolumn() const { return st_ ? sqlite3_column_count(st_) : 0; }

QString PrzegladZapytania::NazwaKolumny(int k) const
{
    return k >= 0 && k < LiczbaKolumn() ? QString::fromUtf8(sqlite3_column_name(st_, k)) : QString();
}

QByteArray PrzegladZapytania::Deklaracja(int k) const
{
    return k >= 0 && k < LiczbaKolumn() ? QByteArray(sqlite3_column_decltype(st_, k)) : QByteArray();
}

int PrzegladZapytania::Typ(int k) const { return k < 0 || !st_ ? SQLITE_NULL : sqlite3_column_type(st_, k); }

int PrzegladZapytania::Kolumna(const QString& nazwa) const { return kolumny_.value(nazwa.toLower(), -1); }

// A negative index counts as NULL, so the -1 that Kolumna gives for an unknown name can be passed
// on unchecked.
bool PrzegladZapytania::Pusta(int k) const { return k < 0 || sqlite3_column_type(st_, k) == SQLITE_NULL; }

QString PrzegladZapytania::Tekst(int k) const
{
    if (Pusta(k))
        return {};
    // The text is asked for before its length: this call may convert the value to UTF-8, and the
    // byte count must be that of the converted form.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, k));
    return QString::fromUtf8(t, sqlite3_column_bytes(st_, k));
}

QByteArray PrzegladZapytania::Bajty(int k) const
{
    if (Pusta(k))
        return {};
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, k));
    return QByteArray::fromRawData(t, sqlite3_column_bytes(st_, k));
}

qint64 PrzegladZapytania::Liczba(int k) const { return k < 0 ? 0 : sqlite3_column_int64(st_, k); }

double PrzegladZapytania::Rzeczywista(int k) const { return k < 0 ? 0.0 : sqlite3_column_double(st_, k); }

bool PrzegladZapytania::JestLiczba(int k) const
{
    if (k < 0)
        return false;
    const int typ = sqlite3_column_type(st_, k);
    return typ == SQLITE_INTEGER || typ == SQLITE_FLOAT;
}

QDateTime WierszZapytania::DataCzas(int k) const
{
    if (Pusta(k))
        return {};
    if (JestLiczba(k))
        return DzienNaDataCzas(Rzeczywista(k));
    // The stored form "yyyy-MM-dd HH:mm:ss" read from its bytes: an export reads it once a row.
    const QByteArray b = Bajty(k);
    const char* t = b.constData();
    const int n = int(b.size());
    // Reads `ile` digits from position `od`, or gives -1 at the first other character: "2026"
    // grows as 2, 20, 202, 2026.
    const auto liczba = [t](int od, int ile) {
        int w = 0;
        for (int i = od; i < od + ile; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            w = w * 10 + (t[i] - '0');
        }
        return w;
    };
    // The length is tested first, which keeps every fixed position below inside the text.
    if (n == 19 && t[4] == '-' && t[7] == '-' && t[10] == ' ' && t[13] == ':' && t[16] == ':') {
        const int r = liczba(0, 4), mc = liczba(5, 2), d = liczba(8, 2);
        const int h = liczba(11, 2), m = liczba(14, 2), s = liczba(17, 2);
        // Only the year needs its own test for -1: Qt accepts negative years, while a month, day,
        // hour, minute or second of -1 fails isValid.
        if (r >= 0 && QDate::isValid(r, mc, d) && QTime::isValid(h, m, s))
            return DataCzasScienny(QDate(r, mc, d), QTime(h, m, s));
    }
    return IsoNaDataCzas(Tekst(k));
}

}  // namespace mir
