#include "data/db/OdczytCzesciami.h"

#include "data/db/DbConnection.h"
#include "data/db/OdczytObok.h"

#include <sqlcipher/sqlite3.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>

#include <atomic>
#include <memory>
#include <optional>

namespace mir {

namespace {

std::atomic<int> wierszeCzesci{4096};
// Long enough that a part's statement costs little beside its rows, short enough that another station's
// save waits no longer than this.
constexpr qint64 kCzasCzesciMs = 100;

std::function<void()>& HakMiedzyCzesciami()
{
    static std::function<void()> hak;
    return hak;
}

}  // namespace

/// The place after which the next part starts, and which rows of the first column are still to come.
struct OdczytCzesciami::Stan {
    enum class Faza {
        Poczatek,       ///< nothing read yet: every row in the order
        PoKluczu,       ///< after `klucz`, the last row read
        WartosciPoNull, ///< the first column's values (ascending order, after its NULLs were read)
        NullePoWart,    ///< the first column's NULLs (descending order, after its values were read)
        PoGranicy,      ///< after the first column's value `klucz` (every row up to it read)
        Koniec,
    };
    Faza faza = Faza::Poczatek;
    /// The first column's own table has an index of it that bounds each statement (-1 not known yet).
    int granice = -1;
    std::vector<Komorka> klucz;
    QByteArray bajtyKlucza;
};

struct OdczytCzesciami::Czesc {
    int kolumn = 0;  // of the caller's, without the order's columns read after them
    int wierszy = 0;
    std::vector<Komorka> komorki;  // row by row, the order's columns included
    QByteArray bajty;
    QHash<QString, int> nazwy;  // filled by the first part
    QStringList kolumny;
    QList<QByteArray> deklaracje;
    Stan stan;                  // where the next part starts
    QString blad;
    // Set by the reader's thread when the user stops: a part read beside starts no further statement.
    std::shared_ptr<std::atomic<bool>> przerwana = std::make_shared<std::atomic<bool>>(false);
};

namespace {

using Komorka = OdczytCzesciami::Komorka;
using Faza = OdczytCzesciami::Stan::Faza;

// The keyset's condition that the row comes after the one whose order columns from `od` on hold `klucz`,
// with its values appended to `wartosci`. SQLite puts NULL before every value.
QString PoWartosciach(const QList<KolumnaPorzadku>& porzadek, int od, const std::vector<Komorka>& klucz,
                      std::vector<int>& wartosci)
{
    if (od >= porzadek.size())
        return QStringLiteral("0");
    const KolumnaPorzadku& k = porzadek.at(od);
    const QString w = QLatin1Char('(') + k.Wyrazenie + QLatin1Char(')');
    const bool pusta = klucz[size_t(od)].typ == SQLITE_NULL;
    QString dalej, rowna;
    if (pusta) {
        dalej = k.Malejaco ? QStringLiteral("0") : w + QStringLiteral(" is not null");
        rowna = w + QStringLiteral(" is null");
    } else {
        wartosci.push_back(od);
        dalej = k.Malejaco ? QStringLiteral("(") + w + QStringLiteral(" < ? or ") + w + QStringLiteral(" is null)")
                           : w + QStringLiteral(" > ?");
        wartosci.push_back(od);
        rowna = w + QStringLiteral(" = ?");
    }
    const QString reszta = PoWartosciach(porzadek, od + 1, klucz, wartosci);
    return QStringLiteral("(") + dalej + QStringLiteral(" or (") + rowna + QStringLiteral(" and ") + reszta
           + QStringLiteral("))");
}

int PowiazKomorke(sqlite3_stmt* st, int indeks, const Komorka& k, const QByteArray& bajty)
{
    switch (k.typ) {
    case SQLITE_INTEGER: return sqlite3_bind_int64(st, indeks, k.liczba);
    case SQLITE_FLOAT: return sqlite3_bind_double(st, indeks, k.rzeczywista);
    case SQLITE_TEXT:
        return sqlite3_bind_text(st, indeks, bajty.constData() + k.od, k.dlugosc, SQLITE_TRANSIENT);
    case SQLITE_BLOB:
        return sqlite3_bind_blob(st, indeks, bajty.constData() + k.od, k.dlugosc, SQLITE_TRANSIENT);
    default: return sqlite3_bind_null(st, indeks);
    }
}

// A value of a row of `st` as SQLite stored it, its bytes appended to `bajty`.
Komorka CzytajKomorke(sqlite3_stmt* st, int k, QByteArray& bajty)
{
    Komorka p;
    p.typ = sqlite3_column_type(st, k);
    if (p.typ != SQLITE_NULL) {
        // The bytes first (a real as SQLite writes it), then the numbers as SQLite reads them.
        const char* b = p.typ == SQLITE_BLOB ? static_cast<const char*>(sqlite3_column_blob(st, k))
                                             : reinterpret_cast<const char*>(sqlite3_column_text(st, k));
        if (p.typ != SQLITE_INTEGER) {
            p.dlugosc = sqlite3_column_bytes(st, k);
            p.od = bajty.size();
            bajty.append(b, p.dlugosc);
        }
        p.liczba = sqlite3_column_int64(st, k);
        p.rzeczywista = sqlite3_column_double(st, k);
    }
    return p;
}

// The table of the order's first column when it is one ("table.column"), whose index gives each statement
// its bound; empty for an expression.
QString TabelaPierwszej(const OdczytCzesciami::Zapytanie& z)
{
    if (z.Porzadek.isEmpty() || z.Porzadek.first().Malejaco)
        return {};
    static const QRegularExpression kolumna(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\.[A-Za-z_][A-Za-z0-9_]*\\s*$"));
    const QRegularExpressionMatch m = kolumna.match(z.Porzadek.first().Wyrazenie);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The column "table.column" is the table's row number, whose bound would be read from the table's own wide rows.
bool NumerWiersza(DbConnection& db, const QString& tabela, const QString& wyrazenie)
{
    const QByteArray t = tabela.toUtf8(), k = wyrazenie.section(QLatin1Char('.'), 1).trimmed().toUtf8();
    const char* typ = nullptr;
    int klucz = 0;
    if (sqlite3_table_column_metadata(db.Handle(), nullptr, t.constData(), k.constData(), &typ, nullptr, nullptr, &klucz,
                                      nullptr)
        != SQLITE_OK)
        return true;
    return klucz && typ && QByteArray(typ).compare("INTEGER", Qt::CaseInsensitive) == 0;
}

// The first column's value as many rows on from the place as a statement may read, from that column's index
// alone: the statement then reads up to it, however few rows its condition matches. Nothing when the rows
// left are fewer, or the place is among the first column's NULLs.
// A failed statement (stopped, or the database's error) sets `*blad`: the part then ends there, never reading on
// without its bound.
std::optional<Komorka> Granica(DbConnection& db, const OdczytCzesciami::Zapytanie& z, const QString& tabela,
                               const OdczytCzesciami::Stan& stan, int wierszy, QByteArray& bajty, bool* blad)
{
    const QString f = z.Porzadek.first().Wyrazenie;
    QString sql = QStringLiteral("select ") + f + QStringLiteral(" from ") + tabela;
    bool klucz = false;
    switch (stan.faza) {
    case Faza::Poczatek: break;
    case Faza::WartosciPoNull: sql += QStringLiteral(" where ") + f + QStringLiteral(" is not null"); break;
    case Faza::PoKluczu:
    case Faza::PoGranicy:
        if (stan.klucz.front().typ == SQLITE_NULL)
            return std::nullopt;
        sql += QStringLiteral(" where ") + f + (stan.faza == Faza::PoKluczu ? QStringLiteral(" >= ?") : QStringLiteral(" > ?"));
        klucz = true;
        break;
    default: return std::nullopt;
    }
    sql += QStringLiteral(" order by ") + f + QStringLiteral(" limit 1 offset ") + QString::number(wierszy);
    const QByteArray sql8 = sql.toUtf8();
    sqlite3_stmt* surowe = nullptr;
    if (sqlite3_prepare_v2(db.Handle(), sql8.constData(), int(sql8.size()), &surowe, nullptr) != SQLITE_OK || !surowe) {
        sqlite3_finalize(surowe);
        *blad = true;
        return std::nullopt;
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(surowe, sqlite3_finalize);
    if (klucz)
        PowiazKomorke(st.get(), 1, stan.klucz.front(), stan.bajtyKlucza);
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        *blad = true;
        return std::nullopt;
    }
    if (rc != SQLITE_ROW || sqlite3_column_type(st.get(), 0) == SQLITE_NULL)
        return std::nullopt;
    bajty.clear();
    return CzytajKomorke(st.get(), 0, bajty);
}

// One part on `db`: from the place `c.stan` holds, rows into `c` until the part is full, its time is over or
// the rows end; each statement finished before this returns. Runs on the reading thread too.
bool CzytajCzesc(DbConnection& db, const OdczytCzesciami::Zapytanie& z, OdczytCzesciami::Czesc& c)
{
    const int limit = std::max(1, wierszeCzesci.load());
    const int kluczy = int(z.Porzadek.size());
    QString porzadek;
    for (const KolumnaPorzadku& k : z.Porzadek)
        porzadek += (porzadek.isEmpty() ? QString() : QStringLiteral(", ")) + k.Wyrazenie
                    + (k.Malejaco ? QStringLiteral(" desc") : QString());
    QString kolumnyKlucza;
    for (const KolumnaPorzadku& k : z.Porzadek)
        kolumnyKlucza += QStringLiteral(", ") + k.Wyrazenie;
    QElapsedTimer czas;
    czas.start();
    const auto przerwano = [&c] {
        if (!c.przerwana->load())
            return false;
        c.blad = QStringLiteral("Odczyt przerwano.");
        return true;
    };
    while (c.stan.faza != Faza::Koniec && c.wierszy < limit) {
        if (przerwano())
            return false;
        // The condition of the place: the first column's bound is a range of the index that gives the order.
        std::vector<int> wartosci;
        QString miejsce;
        const std::vector<Komorka> klucz = c.stan.klucz;
        const QByteArray bajtyKlucza = c.stan.bajtyKlucza;
        const QString pierwsza = QLatin1Char('(') + (kluczy ? z.Porzadek.first().Wyrazenie : QString()) + QLatin1Char(')');
        const bool malejaco = kluczy && z.Porzadek.first().Malejaco;
        switch (c.stan.faza) {
        case Faza::Poczatek: break;
        case Faza::WartosciPoNull: miejsce = pierwsza + QStringLiteral(" is not null"); break;
        case Faza::NullePoWart: miejsce = pierwsza + QStringLiteral(" is null"); break;
        case Faza::PoKluczu:
            if (klucz.front().typ == SQLITE_NULL) {
                miejsce = pierwsza + QStringLiteral(" is null and ") + PoWartosciach(z.Porzadek, 1, klucz, wartosci);
            } else {
                wartosci.push_back(0);
                miejsce = pierwsza + (malejaco ? QStringLiteral(" <= ? and ") : QStringLiteral(" >= ? and "))
                          + PoWartosciach(z.Porzadek, 0, klucz, wartosci);
            }
            break;
        case Faza::PoGranicy:
            wartosci.push_back(0);
            miejsce = pierwsza + QStringLiteral(" > ?");
            break;
        case Faza::Koniec: break;
        }
        // Each statement reads the rows up to a bound of the first column from its index, so that a condition
        // few rows match (a code nothing has) never has one statement read the rest of the table: the part's
        // time is then checked between two statements too. Only where the column's own index serves the bound.
        if (c.stan.granice < 0) {
            const QString tabela = TabelaPierwszej(z);
            const std::optional<bool> calosc =
                tabela.isEmpty() || NumerWiersza(db, tabela, z.Porzadek.first().Wyrazenie) ? std::optional<bool>()
                                 : PlanCzytaCalosc(db, QStringLiteral("select ") + z.Porzadek.first().Wyrazenie
                                                           + QStringLiteral(" from ") + tabela + QStringLiteral(" where ")
                                                           + z.Porzadek.first().Wyrazenie + QStringLiteral(" > ? order by ")
                                                           + z.Porzadek.first().Wyrazenie + QStringLiteral(" limit 1 offset 1"));
            c.stan.granice = calosc && !*calosc ? 1 : 0;
        }
        // Bounded, the first column's NULLs (which come first) are read by a range of their own first.
        const bool nullePierwsze = c.stan.granice == 1 && c.stan.faza == Faza::Poczatek;
        if (nullePierwsze)
            miejsce = pierwsza + QStringLiteral(" is null");
        QByteArray bajtyGranicy;
        bool bladGranicy = false;
        const std::optional<Komorka> granica =
            c.stan.granice == 1 && !nullePierwsze
                ? Granica(db, z, TabelaPierwszej(z), c.stan, limit - c.wierszy, bajtyGranicy, &bladGranicy)
                : std::nullopt;
        if (bladGranicy) {
            c.blad = OpisBleduBazy(db.Handle());
            return false;
        }
        if (granica)
            miejsce += (miejsce.isEmpty() ? QString() : QStringLiteral(" and ")) + pierwsza + QStringLiteral(" <= ?");
        // The place first: of two bounds on the order's first column SQLite takes the first for the index's
        // range, and a period's own bound would have every part scan from the period's start.
        QString warunek = miejsce;
        if (!z.Warunek.trimmed().isEmpty())
            warunek += (warunek.isEmpty() ? QString() : QStringLiteral(" and ")) + QStringLiteral("(") + z.Warunek
                       + QStringLiteral(")");
        const QString sql = QStringLiteral("select ") + z.Kolumny + kolumnyKlucza + QLatin1Char(' ') + z.Zrodlo
                            + (warunek.isEmpty() ? QString() : QStringLiteral(" where ") + warunek)
                            + QStringLiteral(" order by ") + porzadek + QStringLiteral(" limit ")
                            + QString::number(limit - c.wierszy + 1);  // one more: an end of rows is seen
        const QByteArray sql8 = sql.toUtf8();
        sqlite3_stmt* surowe = nullptr;
        if (przerwano())
            return false;
        if (!db.Connected()) {
            c.blad = QStringLiteral("Brak połączenia z bazą danych.");
            return false;
        }
        if (sqlite3_prepare_v2(db.Handle(), sql8.constData(), int(sql8.size()), &surowe, nullptr) != SQLITE_OK || !surowe) {
            c.blad = OpisBleduBazy(db.Handle());
            sqlite3_finalize(surowe);
            return false;
        }
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(surowe, sqlite3_finalize);
        int nr = 1;
        for (int i : wartosci)
            PowiazKomorke(st.get(), nr++, klucz[size_t(i)], bajtyKlucza);
        if (granica)
            PowiazKomorke(st.get(), nr++, *granica, bajtyGranicy);
        for (const QVariant& p : z.Parametry)
            if (PowiazWartosc(st.get(), nr++, p) != SQLITE_OK) {
                c.blad = OpisBleduBazy(db.Handle());
                return false;
            }
        const int wszystkich = sqlite3_column_count(st.get());
        c.kolumn = wszystkich - kluczy;
        if (c.komorki.empty())
            c.komorki.reserve(size_t(std::min(limit, 4096)) * size_t(wszystkich));
        if (c.kolumny.isEmpty()) {
            for (int i = c.kolumn - 1; i >= 0; --i)  // the first of two equal names wins
                c.nazwy.insert(QString::fromUtf8(sqlite3_column_name(st.get(), i)).toLower(), i);
            for (int i = 0; i < c.kolumn; ++i) {
                c.kolumny << QString::fromUtf8(sqlite3_column_name(st.get(), i));
                c.deklaracje << QByteArray(sqlite3_column_decltype(st.get(), i));
            }
        }
        int rc = SQLITE_ROW;
        bool wiersz = false;
        while (c.wierszy < limit && (rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            wiersz = true;
            for (int k = 0; k < wszystkich; ++k)
                c.komorki.push_back(CzytajKomorke(st.get(), k, c.bajty));
            ++c.wierszy;
            if (czas.elapsed() >= kCzasCzesciMs)
                break;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            c.blad = OpisBleduBazy(db.Handle());
            return false;
        }
        // The next part starts after the last row read; a phase read to its end gives way to the next.
        if (wiersz) {
            c.stan.faza = Faza::PoKluczu;
            c.stan.klucz.assign(c.komorki.end() - kluczy, c.komorki.end());
            c.stan.bajtyKlucza.clear();
            for (Komorka& k : c.stan.klucz)
                if (k.typ == SQLITE_TEXT || k.typ == SQLITE_BLOB) {
                    const qint64 od = k.od;
                    k.od = c.stan.bajtyKlucza.size();
                    c.stan.bajtyKlucza.append(c.bajty.constData() + od, k.dlugosc);
                }
        }
        if (rc == SQLITE_DONE && nullePierwsze && !wiersz) {
            c.stan.faza = Faza::WartosciPoNull;
        } else if (rc == SQLITE_DONE && granica) {
            // Every row up to the bound is read: the next statement starts after it.
            c.stan.faza = Faza::PoGranicy;
            c.stan.klucz.assign(1, *granica);
            c.stan.bajtyKlucza = bajtyGranicy;
        } else if (rc == SQLITE_DONE) {
            // Read to its end: in ascending order the first column's values follow its NULLs, in descending
            // order its NULLs follow its values.
            if (c.stan.faza == Faza::PoKluczu) {
                const bool naNull = c.stan.klucz.front().typ == SQLITE_NULL;
                c.stan.faza = !malejaco && naNull ? Faza::WartosciPoNull
                              : malejaco && !naNull ? Faza::NullePoWart
                                                    : Faza::Koniec;
            } else {
                c.stan.faza = Faza::Koniec;
            }
        }
        if (czas.elapsed() >= kCzasCzesciMs)
            break;
    }
    return true;
}

}  // namespace

struct OdczytCzesciami::Obok {
    std::unique_ptr<OdczytObok> odczyt;
    std::unique_ptr<Czesc> czesc;
};

OdczytCzesciami::OdczytCzesciami(DbConnection& db, Zapytanie z, std::function<bool()> tura)
    : db_(db), tura_(std::move(tura)), stan_(std::make_unique<Stan>())
{
    zapytanie_ = std::move(z);
    if (zapytanie_.Porzadek.isEmpty()) {
        blad_ = QStringLiteral("Odczyt bez porządku wierszy.");
        koniec_ = true;
        return;
    }
    ZacznijNastepna();
}

OdczytCzesciami::~OdczytCzesciami()
{
    if (obok_ && obok_->odczyt) {
        obok_->czesc->przerwana->store(true);
        obok_->odczyt->Przerwij();
        obok_->odczyt->Zakoncz();
    }
    obok_.reset();
    ZwolnijPolaczenie(false);
}

void OdczytCzesciami::ZwolnijPolaczenie(bool sprzatac)
{
    // Once stopped, no statement more (the user waits for it): the next read's Przed drops what it makes.
    if (trzymane_)
        wlasne_->Zwolnij([sprzatac](DbConnection& drugie) {
            if (!sprzatac)
                return;
            // What Przed made there (its temporary tables, their indexes with them) goes before the next read.
            std::vector<QByteArray> tabele;
            {
                PrzegladZapytania r(drugie, QStringLiteral("select name from sqlite_temp_master where type = 'table'"));
                while (r.Nastepny())
                    tabele.push_back(r.Tekst(0).toUtf8());
            }
            for (const QByteArray& t : tabele) {
                char* sql = sqlite3_mprintf("drop table temp.\"%w\"", t.constData());
                if (sql)
                    sqlite3_exec(drugie.Handle(), sql, nullptr, nullptr, nullptr);
                sqlite3_free(sql);
            }
        });
    trzymane_ = false;
    wlasne_.reset();
}

int OdczytCzesciami::UstawWierszeCzesci(int wiersze) { return wierszeCzesci.exchange(std::max(1, wiersze)); }

void OdczytCzesciami::UstawHakMiedzyCzesciami(std::function<void()> hak) { HakMiedzyCzesciami() = std::move(hak); }

void OdczytCzesciami::ZacznijNastepna()
{
    obok_ = std::make_unique<Obok>();
    obok_->czesc = std::make_unique<Czesc>();
    obok_->czesc->stan = *stan_;
    if (biezaca_) {
        obok_->czesc->nazwy = biezaca_->nazwy;
        obok_->czesc->kolumny = biezaca_->kolumny;
        obok_->czesc->deklaracje = biezaca_->deklaracje;
    }
    if (stan_->faza == Stan::Faza::Koniec)
        return;
    // Beside only where the other connections see what this one does.
    if (!tura_ || db_.InTransaction() || przygotowaneTutaj_)
        return;
    Czesc* c = obok_->czesc.get();
    const Zapytanie* z = &zapytanie_;
    if (!zapytanie_.Przed) {
        obok_->odczyt = std::make_unique<OdczytObok>(&db_, [c, z](DbConnection& drugie) {
            return CzytajCzesc(drugie, *z, *c);
        });
        return;
    }
    // What Przed makes is its connection's own: every part is read on the same one, taken for this read alone.
    if (!wlasne_) {
        if (!db_.Connected())
            return;
        const std::shared_ptr<DrugiePolaczenie> bazy = db_.PolaczenieObok();
        trzymane_ = bazy->Zajmij();
        wlasne_ = trzymane_ ? bazy : std::make_shared<DrugiePolaczenie>(bazy->Plik(), bazy->Klucz());
    }
    const bool przed = !przygotowaneObok_;
    przygotowaneObok_ = true;
    obok_->odczyt = std::make_unique<OdczytObok>(wlasne_, [c, z, przed](DbConnection& drugie) {
        if (przed)
            z->Przed(drugie);
        return CzytajCzesc(drugie, *z, *c);
    });
}

void OdczytCzesciami::CzytajNastepna()
{
    std::unique_ptr<Obok> obok = std::move(obok_);
    Czesc& c = *obok->czesc;
    // The part's own state is the reading thread's until it is over: what it started from is this thread's.
    if (stan_->faza != Stan::Faza::Koniec) {
        bool zrobione = false;
        if (obok->odczyt) {
            const std::shared_ptr<std::atomic<bool>> przerwana = c.przerwana;
            if (!obok->odczyt->Czekaj([this, &przerwana] {
                    if (tura_())
                        return true;
                    przerwana->store(true);
                    return false;
                })) {
                przerwany_ = true;
                koniec_ = true;
                return;
            }
            zrobione = obok->odczyt->Zakoncz();
            obok->odczyt.reset();
        }
        if (!zrobione) {
            // Not read beside (no reading connection, a transaction, a failure there): here, from the start.
            Czesc tutaj;
            tutaj.stan = *stan_;
            tutaj.nazwy = c.nazwy;
            tutaj.kolumny = c.kolumny;
            tutaj.deklaracje = c.deklaracje;
            c = std::move(tutaj);
            if (zapytanie_.Przed && !przygotowaneTutaj_) {
                // From here on every part is read on this connection, which has what Przed makes.
                przygotowaneTutaj_ = true;
                try {
                    zapytanie_.Przed(db_);
                } catch (const std::exception& e) {
                    blad_ = QString::fromStdString(e.what());
                    koniec_ = true;
                    return;
                }
            }
            if (!CzytajCzesc(db_, zapytanie_, c)) {
                blad_ = c.blad.isEmpty() ? QStringLiteral("Błąd odczytu.") : c.blad;
                koniec_ = true;
                return;
            }
        }
    }
    *stan_ = c.stan;
    biezaca_ = std::move(obok->czesc);
    wiersz_ = -1;
    if (biezaca_->wierszy == 0 && stan_->faza == Stan::Faza::Koniec) {
        koniec_ = true;
        return;
    }
    ZacznijNastepna();
}

bool OdczytCzesciami::Otworz()
{
    if (!biezaca_ && Ok() && !koniec_)
        CzytajNastepna();
    if (koniec_ || stan_->faza == Stan::Faza::Koniec)
        ZwolnijPolaczenie(!przerwany_);
    return Ok();
}

bool OdczytCzesciami::Nastepny()
{
    if (!Ok())
        return false;
    for (;;) {
        if (biezaca_ && wiersz_ + 1 < biezaca_->wierszy) {
            ++wiersz_;
            return true;
        }
        if (koniec_)
            return false;
        if (tura_ && !tura_()) {
            przerwany_ = true;
            koniec_ = true;
            return false;
        }
        if (biezaca_ && HakMiedzyCzesciami())
            HakMiedzyCzesciami()();
        CzytajNastepna();
        // Every part read (or the read ended): the connection held for it is another read's from now on.
        if (koniec_ || stan_->faza == Stan::Faza::Koniec)
            ZwolnijPolaczenie(!przerwany_);
        if (!Ok())
            return false;
    }
}

int OdczytCzesciami::LiczbaKolumn() const { return biezaca_ ? int(biezaca_->kolumny.size()) : 0; }

QString OdczytCzesciami::NazwaKolumny(int k) const
{
    return k >= 0 && k < LiczbaKolumn() ? biezaca_->kolumny.at(k) : QString();
}

QByteArray OdczytCzesciami::Deklaracja(int k) const
{
    return k >= 0 && k < LiczbaKolumn() ? biezaca_->deklaracje.at(k) : QByteArray();
}

int OdczytCzesciami::Typ(int k) const
{
    const Komorka* p = Pole(k);
    return p ? p->typ : SQLITE_NULL;
}

int OdczytCzesciami::Kolumna(const QString& nazwa) const
{
    return biezaca_ ? biezaca_->nazwy.value(nazwa.toLower(), -1) : -1;
}

const OdczytCzesciami::Komorka* OdczytCzesciami::Pole(int k) const
{
    if (!biezaca_ || k < 0 || k >= biezaca_->kolumn || wiersz_ < 0 || wiersz_ >= biezaca_->wierszy)
        return nullptr;
    const int szerokosc = biezaca_->kolumn + int(zapytanie_.Porzadek.size());
    return &biezaca_->komorki[size_t(wiersz_) * size_t(szerokosc) + size_t(k)];
}

bool OdczytCzesciami::Pusta(int k) const
{
    const Komorka* p = Pole(k);
    return !p || p->typ == SQLITE_NULL;
}

QString OdczytCzesciami::Tekst(int k) const
{
    const Komorka* p = Pole(k);
    if (!p || p->typ == SQLITE_NULL)
        return {};
    if (p->typ == SQLITE_INTEGER)
        return QString::number(p->liczba);
    return QString::fromUtf8(biezaca_->bajty.constData() + p->od, p->dlugosc);
}

QByteArray OdczytCzesciami::Bajty(int k) const
{
    const Komorka* p = Pole(k);
    if (!p || p->typ == SQLITE_NULL)
        return {};
    if (p->typ == SQLITE_INTEGER)
        return QByteArray::number(p->liczba);
    return QByteArray::fromRawData(biezaca_->bajty.constData() + p->od, p->dlugosc);
}

qint64 OdczytCzesciami::Liczba(int k) const
{
    const Komorka* p = Pole(k);
    return p ? p->liczba : 0;
}

double OdczytCzesciami::Rzeczywista(int k) const
{
    const Komorka* p = Pole(k);
    return p ? p->rzeczywista : 0.0;
}

bool OdczytCzesciami::JestLiczba(int k) const
{
    const Komorka* p = Pole(k);
    return p && (p->typ == SQLITE_INTEGER || p->typ == SQLITE_FLOAT);
}

}  // namespace mir
