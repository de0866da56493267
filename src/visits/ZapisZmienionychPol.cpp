#include "visits/ZapisZmienionychPol.h"

#include "data/db/DbConnection.h"
#include "data/db/TADOQuery.h"

#include <QtCore/QStringList>

bool PoleZmienione(const PoleZapisu& p)
{
    if (p.odczytana.isNull())
        return !(p.nowa.isNull() || p.nowa.toString().isEmpty() || p.nowa.toString() == QLatin1String("0"));
    return p.odczytana.toString() != p.nowa.toString();
}

namespace {

// The same value as stored: a number read back as text or the other way round is not a change.
bool TaSamaWartosc(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.toString() == b.toString();
}

}  // namespace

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
    mir::TADOQuery q(&db);
    q.SetSQL(QStringLiteral("select %1 from %2 where %3 = :id").arg(kolumny.join(QStringLiteral(", ")), tabela, klucz));
    q.ParamByName(QStringLiteral("id")) = id;
    q.Open();
    if (q.Eof())
        throw mir::WierszUsuniety();
    QList<mir::ZmienionePole> inne;
    for (const PoleZapisu& p : zmienione) {
        const QVariant teraz = q.FieldByName(p.kolumna).Value();
        if (!TaSamaWartosc(teraz, p.odczytana))
            inne << mir::ZmienionePole{p.kolumna, teraz};
    }
    if (inne.isEmpty())  // changed and changed back in between
        throw mir::DbError(QStringLiteral("Wiersz zmienia się na innym stanowisku; zapisz ponownie za chwilę."));
    throw mir::KonfliktZapisu(inne);
}
