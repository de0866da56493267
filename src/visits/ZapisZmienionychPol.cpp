/*
 * Saves a dialog's edits with one conditional UPDATE and, when it matches no row, reads the row
 * again to say why. PoleZmienione picks the fields that take part; ZapiszZmienionePola builds the
 * statement from them, and the number of changed rows decides between success and the second
 * reading. Because the comparison with the old values sits in the UPDATE itself, no other station
 * can write between the check and the change.
 */
#include "visits/ZapisZmienionychPol.h"

#include "data/db/DbConnection.h"
#include "data/db/RegulaZapisu.h"
#include "data/db/TADOQuery.h"

#include <QtCore/QStringList>

bool PoleZmienione(const PoleZapisu& p)
{
    if (p.pokazana.isValid())
        return mir::PoleEdytowane(p.pokazana, p.nowa);
    // A stored NULL with 0 left in a number field is compared as 0 with 0, so opening and saving
    // the dialog does not turn the NULL into a zero.
    QVariant pokazana = p.odczytana;
    if (pokazana.isNull() && mir::JestLiczbaWariantu(p.nowa))
        pokazana = 0;
    return mir::PoleEdytowane(pokazana, p.nowa);
}

bool ZapiszZmienionePola(mir::DbConnection& db, const QString& tabela, const QString& klucz, const QVariant& id,
                         const QList<PoleZapisu>& pola, const QString& dopisz, const QVariantList& dopiszWartosci)
{
    QList<PoleZapisu> zmienione;
    for (const PoleZapisu& p : pola)
        if (PoleZmienione(p))
            zmienione << p;
    if (zmienione.isEmpty())
        return false;
    QStringList ustaw;
    QString gdzie = klucz + QStringLiteral(" = ?");
    // Values must follow the placeholders from left to right: new values, those of dopisz, the id,
    // then the values read. One edited column gives "set a = ? where k = ? and a is ?" with nowa,
    // id, odczytana.
    QVariantList wartosci;
    for (const PoleZapisu& p : zmienione) {
        ustaw << p.kolumna + QStringLiteral(" = ?");
        wartosci << p.nowa;
    }
    if (!dopisz.isEmpty()) {
        ustaw << dopisz;
        wartosci << dopiszWartosci;
    }
    wartosci << id;
    // Exactly, not through a case-insensitive collation: a case corrected elsewhere is a change too.
    for (const PoleZapisu& p : zmienione) {
        gdzie += QStringLiteral(" and ") + p.kolumna + QStringLiteral(" is ? collate binary");
        wartosci << p.odczytana;
    }
    QString blad;
    if (!db.Exec(QStringLiteral("update %1 set %2 where %3").arg(tabela, ustaw.join(QStringLiteral(", ")), gdzie),
                 wartosci, &blad))
        throw mir::DbError(blad.isEmpty() ? db.LastError() : blad);
    if (db.Changes() > 0)
        return true;

    // Nothing matched: the row is gone, or a column this save changes was changed elsewhere.
    QStringList kolumny;
    for (const PoleZapisu& p : zmienione)
        kolumny << p.kolumna;
    // Only the columns of this save are read back, so a change elsewhere in the row is not
    // reported as a conflict.
    mir::TADOQuery q(&db);
    q.SetSQL(QStringLiteral("select %1 from %2 where %3 = :id").arg(kolumny.join(QStringLiteral(", ")), tabela, klucz));
    q.ParamByName(QStringLiteral("id")) = id;
    q.Open();
    if (q.Eof())
        throw mir::WierszUsuniety();
    QList<mir::ZmienionePole> inne;
    for (const PoleZapisu& p : zmienione) {
        const mir::TField& pole = q.FieldByName(p.kolumna);
        const QVariant teraz = pole.Value();
        if (!mir::TaSamaWartoscZapisana(pole.DataType(), teraz, p.odczytana))
            inne << mir::ZmienionePole{p.etykieta.isEmpty() ? p.kolumna : p.etykieta, teraz,
                                       p.pokaz ? std::optional<QString>(p.pokaz(teraz)) : std::nullopt, p.kolumna};
    }
    if (inne.isEmpty())  // changed and changed back in between
        throw mir::DbError(QStringLiteral("Wiersz zmienia się na innym stanowisku; zapisz ponownie za chwilę."));
    throw mir::KonfliktZapisu(inne);
}
