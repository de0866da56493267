#pragma once
// A long read (a report, an export, a list over a whole table) in bounded parts, in its own order. With the
// rollback journal a statement in the middle of its rows holds the file's shared lock, and no other station
// can commit meanwhile (its save is refused after the busy timeout). So each part is one statement that reads
// at most a few thousand rows or a tenth of a second, whichever comes first, copies them and is finished
// before the caller sees them; the next part starts after the last row read (a keyset on the order's columns,
// which the index that gives the order serves). The order's columns together must tell every row apart (end
// it with a unique column): a row is then never read twice nor lost at a part's edge. What other stations
// commit meanwhile may be in the read or not, as its place in the order was read before or after: a row whose
// place another station moves past the read's (a date, a surname corrected) is read twice or not at all. A
// read in an order others change therefore takes its rows by their own numbers into a temporary table first
// (Zapytanie::Przed) and its parts from there. Where the
// order's first column is a table's column ("table.column") with an index, each statement reads only up to
// that column's value as many rows on in the index: a condition that matches few rows or none then never
// has one statement read the rest of the table, and a part may end at its time with no row.
//
// Given a turn (the wait window's KrokPracy), each part is read on the open database's reading connection
// beside this thread (OdczytObok) while the turn is asked, the next one while the caller takes this one's
// rows; once the turn says false the read stops (Przerwany). Inside a transaction the parts are read on the
// caller's connection, which alone sees its uncommitted changes.
#include "data/db/PrzegladZapytania.h"

#include <QtCore/QList>

#include <functional>
#include <memory>
#include <vector>

namespace mir {

class DrugiePolaczenie;

/// One column of the read's order, as ORDER BY names it (an expression the WHERE clause can name too).
struct KolumnaPorzadku {
    QString Wyrazenie;
    bool Malejaco = false;
};

class OdczytCzesciami : public WierszZapytania {
public:
    struct Zapytanie {
        QString Kolumny;                  ///< the select list, without "select"
        QString Zrodlo;                   ///< "from ..." with its joins, without parameters
        QString Warunek;                  ///< the WHERE condition without "where"; empty for none
        QVariantList Parametry;           ///< for Warunek, in its order
        QList<KolumnaPorzadku> Porzadek;  ///< together unique
        /// When given: run once, before the first part, on the connection the parts are then read on (it
        /// throws DbError on a failure), for a read of what it makes there: a temporary table, which is that
        /// connection's own. Read beside, the read holds one reading connection throughout: the open
        /// database's kept one (its key derived once, its cache warm) when no other read has it, else one of
        /// its own; the kept one is left with no temporary table once the read has read its rows (a stopped one leaves
        /// them to the next read's Przed).
        std::function<void(DbConnection&)> Przed;
    };

    /// Reads `z` from `db`; `tura`, when given, as described above.
    OdczytCzesciami(DbConnection& db, Zapytanie z, std::function<bool()> tura = {});
    ~OdczytCzesciami() override;
    OdczytCzesciami(const OdczytCzesciami&) = delete;
    OdczytCzesciami& operator=(const OdczytCzesciami&) = delete;

    /// No part has failed so far (a stop at the turn is a failure too).
    bool Ok() const { return blad_.isEmpty() && !przerwany_; }
    QString Blad() const { return blad_; }
    /// The turn said false.
    bool Przerwany() const { return przerwany_; }
    /// Reads the first part when it is not read yet, so that the columns are known before the first row:
    /// Ok().
    bool Otworz();
    /// Moves to the next row (the first at the first call); false after the last row or on a failure, which
    /// Ok() then tells apart.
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

    /// The most rows one part reads (at least 1); for tests, whose small tables must cross parts' edges.
    /// Returns the number it replaces.
    static int UstawWierszeCzesci(int wiersze);
    /// For tests: `hak` runs on the caller's thread before each part after the first is taken (nothing runs
    /// there with an empty one). Set while nothing is read in parts.
    static void UstawHakMiedzyCzesciami(std::function<void()> hak);

    struct Komorka {
        int typ = 0;      // SQLite's type code
        int dlugosc = 0;  // of the text or blob
        qint64 od = 0;    // where the text or blob starts in its part's bytes
        qint64 liczba = 0;
        double rzeczywista = 0;
    };
    struct Czesc;
    struct Stan;

private:
    void CzytajNastepna();
    void ZacznijNastepna();
    const Komorka* Pole(int k) const;
    void ZwolnijPolaczenie(bool sprzatac);

    DbConnection& db_;
    Zapytanie zapytanie_;
    std::function<bool()> tura_;
    std::unique_ptr<Stan> stan_;
    std::unique_ptr<Czesc> biezaca_;
    std::unique_ptr<Czesc> nastepna_;
    struct Obok;
    std::unique_ptr<Obok> obok_;
    std::shared_ptr<DrugiePolaczenie> wlasne_;  // with Przed, beside: the one connection of every part
    bool trzymane_ = false;                     // wlasne_ is the database's kept reading connection
    bool przygotowaneTutaj_ = false;            // Przed was run on db_
    bool przygotowaneObok_ = false;             // Przed was run on wlasne_
    int wiersz_ = -1;
    bool koniec_ = false;
    bool przerwany_ = false;
    QString blad_;
};

}  // namespace mir
