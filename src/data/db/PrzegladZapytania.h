#pragma once
// A statement read once from the first row to the last, straight from SQLite, for exports and summaries
// over whole tables: a cursor (TADOQuery.h) keeps every row it has read, which a million visits must not
// do. The statement holds its read lock until it is destroyed, so one lives only inside one call and is
// never kept between calls.
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariantList>

struct sqlite3_stmt;

namespace mir {

class DbConnection;

class PrzegladZapytania {
public:
    /// Prepares `sql` (SQLite's dialect, `?` placeholders) with `parametry` bound in order.
    PrzegladZapytania(DbConnection& db, const QString& sql, const QVariantList& parametry = {});
    ~PrzegladZapytania();
    PrzegladZapytania(const PrzegladZapytania&) = delete;
    PrzegladZapytania& operator=(const PrzegladZapytania&) = delete;

    /// Prepared, and no step has failed so far.
    bool Ok() const { return blad_.isEmpty(); }
    QString Blad() const { return blad_; }
    /// Moves to the next row (the first at the first call); false after the last row or on a failure,
    /// which Ok() then tells apart.
    bool Nastepny();

    /// The index of a result column by its name, letter case ignored; -1 when there is none.
    int Kolumna(const QString& nazwa) const;
    bool Pusta(int k) const;
    /// NULL reads "", a number its decimal text.
    QString Tekst(int k) const;
    /// The stored text's UTF-8 bytes, not copied: valid until the next step. Empty for NULL.
    QByteArray Bajty(int k) const;
    /// NULL reads 0, text as far as it is a number.
    qint64 Liczba(int k) const;
    double Rzeczywista(int k) const;
    /// A number stored as such (not text, not NULL).
    bool JestLiczba(int k) const;
    /// Stored ISO text or a day number as a wall-clock value (see DataCzas.h); invalid for NULL or other text.
    QDateTime DataCzas(int k) const;

private:
    sqlite3_stmt* st_ = nullptr;
    QString blad_;
    QHash<QString, int> kolumny_;
};

}  // namespace mir
