#pragma once
// A statement read once from the first row to the last, straight from SQLite, for exports and summaries
// over whole tables: a cursor (TADOQuery.h) keeps every row it has read, which a million visits must not
// do. The statement holds its read lock until it is destroyed, so one lives only inside one call and is
// never kept between calls.
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <optional>

struct sqlite3_stmt;

namespace mir {

class DbConnection;

/// The plan of `zapytanie` (its parameters left unbound) reads a table or an index whole, or sorts; nothing
/// when it does not prepare.
std::optional<bool> PlanCzytaCalosc(DbConnection& db, const QString& zapytanie);

/// The current row of a read: the columns as SQLite stored them.
class WierszZapytania {
public:
    virtual ~WierszZapytania() = default;
    virtual int LiczbaKolumn() const = 0;
    virtual QString NazwaKolumny(int k) const = 0;
    /// The type the column's table declares ("" for an expression).
    virtual QByteArray Deklaracja(int k) const = 0;
    /// SQLite's type code of the value (SQLITE_NULL for a column that is not there).
    virtual int Typ(int k) const = 0;
    /// The index of a result column by its name, letter case ignored; -1 when there is none.
    virtual int Kolumna(const QString& nazwa) const = 0;
    virtual bool Pusta(int k) const = 0;
    /// NULL reads "", a number its decimal text.
    virtual QString Tekst(int k) const = 0;
    /// The stored text's UTF-8 bytes, not copied: valid until the next step. Empty for NULL.
    virtual QByteArray Bajty(int k) const = 0;
    /// NULL reads 0, text as far as it is a number.
    virtual qint64 Liczba(int k) const = 0;
    virtual double Rzeczywista(int k) const = 0;
    /// A number stored as such (not text, not NULL).
    virtual bool JestLiczba(int k) const = 0;
    /// Stored ISO text or a day number as a wall-clock value (see DataCzas.h); invalid for NULL or other text.
    QDateTime DataCzas(int k) const;
};

class PrzegladZapytania : public WierszZapytania {
public:
    /// Prepares `sql` (SQLite's dialect, `?` placeholders) with `parametry` bound in order.
    PrzegladZapytania(DbConnection& db, const QString& sql, const QVariantList& parametry = {});
    ~PrzegladZapytania() override;
    PrzegladZapytania(const PrzegladZapytania&) = delete;
    PrzegladZapytania& operator=(const PrzegladZapytania&) = delete;

    /// Prepared, and no step has failed so far.
    bool Ok() const { return blad_.isEmpty(); }
    QString Blad() const { return blad_; }
    /// Moves to the next row (the first at the first call); false after the last row or on a failure,
    /// which Ok() then tells apart.
    bool Nastepny();

    int LiczbaKolumn() const override;
    QString NazwaKolumny(int k) const override;
    QByteArray Deklaracja(int k) const override;
    int Typ(int k) const override;
    int Kolumna(const QString& nazwa) const override;
    bool Pusta(int k) const override;
    QString Tekst(int k) const override;
    QByteArray Bajty(int k) const override;
    qint64 Liczba(int k) const override;
    double Rzeczywista(int k) const override;
    bool JestLiczba(int k) const override;

private:
    sqlite3_stmt* st_ = nullptr;
    QString blad_;
    QHash<QString, int> kolumny_;
};

}  // namespace mir
