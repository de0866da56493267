/*
 * Translates one Jet statement into its SQLite counterpart by trying four patterns in turn: create
 * table, alter column, add columns, drop index. The column list of a create or add is split at its
 * top-level commas, each piece is parted into name and Jet definition, and DefinicjaKolumny writes
 * the SQLite form. The result carries the table and column names besides the SQL, so the change
 * can be checked as well as run. Nothing is executed here, and no state passes from one call to
 * the next.
 */
#include "data/schema/Schemat.h"

#include <QtCore/QRegularExpression>

namespace mir::schemat {

namespace {

// Dot must match line breaks too, or a statement written over several lines would fall through to
// the unchanged case.
const auto kOpcje = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

// Splits at commas outside parentheses.
QStringList PodzielNaElementy(const QString& tekst)
{
    // The depth count keeps "constraint k foreign key (a, b)" in one piece, while "a varchar(50),
    // b integer" gives two. A trailing comma adds nothing, but an empty piece between two commas
    // is kept; it has no name and type, so Przetlumacz then passes the whole statement through
    // unchanged.
    QStringList wynik;
    int glebokosc = 0;
    QString biezacy;
    for (QChar z : tekst) {
        if (z == QLatin1Char('('))
            ++glebokosc;
        else if (z == QLatin1Char(')'))
            --glebokosc;
        if (z == QLatin1Char(',') && glebokosc == 0) {
            wynik << biezacy.trimmed();
            biezacy.clear();
        } else {
            biezacy += z;
        }
    }
    if (!biezacy.trimmed().isEmpty())
        wynik << biezacy.trimmed();
    return wynik;
}

struct Kolumna {
    QString nazwa;
    QString definicja;   // Jet type and constraints, e.g. "varchar(50) not null primary key"
};

bool RozbierzKolumne(const QString& element, Kolumna& k)
{
    // Needs a name, whitespace and at least one more character; k is written only on a match. For
    // "KOD varchar(50)  not null" the name is KOD and the definition "varchar(50) not null".
    static const QRegularExpression re(QStringLiteral(R"(^(\w+)\s+(.+)$)"), kOpcje);
    const auto m = re.match(element.trimmed());
    if (!m.hasMatch())
        return false;
    k.nazwa = m.captured(1);
    k.definicja = m.captured(2).simplified();
    return true;
}

bool JestAutonumerem(const QString& definicjaJet)
{
    return definicjaJet.trimmed().startsWith(QLatin1String("autoincrement"), Qt::CaseInsensitive);
}

}  // namespace

QString DefinicjaKolumny(const QString& nazwa, const QString& definicjaJet, bool kluczGdzieIndziej)
{
    // Parts the definition into type, optional length and the rest. For nazwa KOD, "varchar(50)
    // not null" becomes "KOD VARCHAR(50) NOT NULL COLLATE PL_CI CHECK(length(KOD)<=50)". Of the
    // rest, only "not null" and "primary key" are looked for.
    static const QRegularExpression re(QStringLiteral(R"(^(\w+)\s*(?:\(\s*(\d+)\s*\))?\s*(.*)$)"), kOpcje);
    const auto m = re.match(definicjaJet.simplified());
    if (!m.hasMatch())
        return nazwa + QLatin1Char(' ') + definicjaJet;
    const QString typ = m.captured(1).toLower();
    const QString dlugosc = m.captured(2);
    const QString reszta = m.captured(3).toLower();
    const bool niePuste = reszta.contains(QLatin1String("not null"));
    const bool klucz = reszta.contains(QLatin1String("primary key"));

    // Returns at once because SQLite accepts AUTOINCREMENT only in this exact form, which already
    // contains the key.
    if (typ == QLatin1String("autoincrement") || typ == QLatin1String("counter"))
        return nazwa + QLatin1String(" INTEGER PRIMARY KEY AUTOINCREMENT");

    QString sql = nazwa + QLatin1Char(' ');
    QString tekstowe;   // collation and length check, after the constraints
    if (typ == QLatin1String("varchar") || typ == QLatin1String("text") || typ == QLatin1String("char")) {
        // A text type without a length is limited to 255 characters.
        const QString n = dlugosc.isEmpty() ? QStringLiteral("255") : dlugosc;
        sql += QStringLiteral("VARCHAR(%1)").arg(n);
        tekstowe = QStringLiteral(" COLLATE PL_CI CHECK(length(%1)<=%2)").arg(nazwa, n);
    } else if (typ == QLatin1String("memo") || typ == QLatin1String("longtext")) {
        sql += QLatin1String("TEXT");
        tekstowe = QStringLiteral(" COLLATE PL_CI");
    } else if (typ == QLatin1String("integer") || typ == QLatin1String("long") || typ == QLatin1String("int")
               || typ == QLatin1String("logical") || typ == QLatin1String("bit") || typ == QLatin1String("yesno")) {
        sql += QLatin1String("INTEGER");
    } else if (typ == QLatin1String("float") || typ == QLatin1String("double")) {
        sql += QLatin1String("REAL");
    } else if (typ == QLatin1String("date") || typ == QLatin1String("datetime")) {
        sql += QLatin1String("DATETIME");
    } else {
        // A type not listed above keeps its own spelling and its length, if it has one.
        sql += m.captured(1) + (dlugosc.isEmpty() ? QString() : QStringLiteral("(%1)").arg(dlugosc));
    }
    if (niePuste)
        sql += QLatin1String(" NOT NULL");
    // SQLite allows one PRIMARY KEY per table, so next to an autoincrement column another key can
    // only be UNIQUE.
    if (klucz)
        sql += kluczGdzieIndziej ? QLatin1String(" UNIQUE") : QLatin1String(" PRIMARY KEY");
    return sql + tekstowe;
}

Polecenie Przetlumacz(const QString& jet)
{
    Polecenie p;
    // The greedy group runs to the last closing parenthesis, so those of varchar(50) stay inside
    // the column list.
    static const QRegularExpression reTworz(QStringLiteral(R"(^\s*create\s+table\s+(\w+)\s*\((.*)\)\s*;?\s*$)"), kOpcje);
    static const QRegularExpression reZmien(
        QStringLiteral(R"(^\s*alter\s+table\s+(\w+)\s+alter\s+column\s+(\w+)\s+(.*?)\s*;?\s*$)"), kOpcje);
    static const QRegularExpression reDodaj(
        QStringLiteral(R"(^\s*alter\s+table\s+(\w+)\s+add\s+(?:column\s+)?(.*?)\s*;?\s*$)"), kOpcje);
    static const QRegularExpression reUsunIndeks(QStringLiteral(R"(^\s*drop\s+index\s+(\w+)\s+on\s+(\w+)\s*;?\s*$)"),
                                                 kOpcje);

    if (const auto m = reTworz.match(jet); m.hasMatch()) {
        p.rodzaj = Polecenie::Rodzaj::UtworzTabele;
        p.tabela = m.captured(1);
        QList<Kolumna> kolumny;
        QStringList ograniczenia;
        bool autonumer = false;
        for (const QString& e : PodzielNaElementy(m.captured(2))) {
            if (e.startsWith(QLatin1String("constraint"), Qt::CaseInsensitive)
                || e.startsWith(QLatin1String("foreign"), Qt::CaseInsensitive)) {
                // Set aside and appended after the columns, since SQLite takes table constraints
                // only behind the last column definition.
                ograniczenia << e.simplified();
                continue;
            }
            Kolumna k;
            if (!RozbierzKolumne(e, k)) {
                p.rodzaj = Polecenie::Rodzaj::Inne;
                p.sql = QStringList{jet};
                return p;
            }
            autonumer = autonumer || JestAutonumerem(k.definicja);
            kolumny << k;
        }
        QStringList definicje;
        // A second pass is needed: the autoincrement column may stand after the "primary key"
        // column, and whether there is one must be known before any definition is written.
        for (const Kolumna& k : kolumny) {
            p.kolumny << k.nazwa;
            definicje << DefinicjaKolumny(k.nazwa, k.definicja, autonumer && !JestAutonumerem(k.definicja));
        }
        definicje << ograniczenia;
        p.sql << QStringLiteral("CREATE TABLE %1 (%2)").arg(p.tabela, definicje.join(QLatin1String(", ")));
        return p;
    }
    if (const auto m = reZmien.match(jet); m.hasMatch()) {
        p.rodzaj = Polecenie::Rodzaj::ZmienKolumne;
        p.tabela = m.captured(1);
        // sql stays empty, so the column name is all there is to check for the success of this
        // statement.
        p.kolumny << m.captured(2);
        return p;
    }
    if (const auto m = reDodaj.match(jet); m.hasMatch()) {
        p.rodzaj = Polecenie::Rodzaj::DodajKolumny;
        p.tabela = m.captured(1);
        for (const QString& e : PodzielNaElementy(m.captured(2))) {
            Kolumna k;
            QString element = e;
            // The pattern drops "column" only after "add"; a later piece such as "column b memo"
            // still carries the word, which would be read as the column's name.
            element.remove(QRegularExpression(QStringLiteral(R"(^column\s+)"), kOpcje));
            if (!RozbierzKolumne(element, k)) {
                p.rodzaj = Polecenie::Rodzaj::Inne;
                // Columns read before the unreadable one are already in p, so the names are
                // cleared and the SQL replaced; the statement goes through whole or not at all.
                p.kolumny.clear();
                p.sql = QStringList{jet};
                return p;
            }
            p.kolumny << k.nazwa;
            p.sql << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(p.tabela, DefinicjaKolumny(k.nazwa, k.definicja));
        }
        return p;
    }
    if (const auto m = reUsunIndeks.match(jet); m.hasMatch()) {
        p.rodzaj = Polecenie::Rodzaj::UsunIndeks;
        p.tabela = m.captured(2);
        // SQLite's DROP INDEX names no table, so the table is kept only in p.tabela.
        p.sql << QStringLiteral("DROP INDEX %1").arg(m.captured(1));
        return p;
    }
    p.sql << jet;
    return p;
}

}  // namespace mir::schemat
