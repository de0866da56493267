#include "data/db/ZapisPolOkna.h"

#include <QtCore/QStringList>

#include "data/db/DbConnection.h"
#include "data/db/RegulaZapisu.h"
#include "data/db/TADOQuery.h"

namespace mir {

namespace {

// The row by its key, with the key among its fields, so that the cursor can post it.
void OtworzWiersz(TADOQuery& q, const QString& tabela, const QString& klucz, const QVariant& id,
                  const QStringList& kolumny)
{
    q.SetSQL(QStringLiteral("select %1, %2 from %3 where %1 = :id").arg(klucz, kolumny.join(QStringLiteral(", ")), tabela));
    q.ParamByName(QStringLiteral("id")) = id;
    q.Open();
}

// A field another station changed, as a refusal names it.
ZmienionePole ZmienionePoleOkna(const PoleOkna& p, const QVariant& teraz)
{
    return {p.etykieta.isEmpty() ? p.kolumna : p.etykieta, teraz,
            p.pokaz ? std::optional<QString>(p.pokaz(teraz)) : std::nullopt, p.kolumna};
}

}  // namespace

QVariantList CzytajPolaWiersza(DbConnection& db, const QString& tabela, const QString& klucz, const QVariant& id,
                               const QStringList& kolumny)
{
    TADOQuery q(&db);
    OtworzWiersz(q, tabela, klucz, id, kolumny);
    QVariantList w;
    if (q.Eof())
        return w;
    for (const QString& k : kolumny)
        w << q.FieldByName(k).Value();
    return w;
}

bool PoleZmienione(const PoleOkna& p)
{
    if (p.pokazana)
        return PoleEdytowane(*p.pokazana, p.teraz);
    QVariant pokazana = p.odczytana;
    if ((!pokazana.isValid() || pokazana.isNull()) && JestLiczbaWariantu(p.teraz))
        pokazana = 0;
    return PoleEdytowane(pokazana, p.teraz);
}

bool ZapiszPolaOkna(DbConnection& db, const QString& tabela, const QString& klucz, const QVariant& id,
                    QList<PoleOkna>& pola, const QString& dopisz, const QVariantList& dopiszWartosci)
{
    QList<int> edytowane;
    QStringList kolumny;
    for (int i = 0; i < pola.size(); ++i)
        if (PoleZmienione(pola[i])) {
            // refused before anything is read or written, by the window's label like the column's own limit
            if (pola[i].najwyzej > 0)
                SprawdzDlugoscTekstu(pola[i].etykieta.isEmpty() ? pola[i].kolumna : pola[i].etykieta,
                                     pola[i].teraz.toString(), pola[i].najwyzej);
            edytowane << i;
            kolumny << pola[i].kolumna;
        }
    if (edytowane.isEmpty())
        return false;

    TADOQuery q(&db);
    OtworzWiersz(q, tabela, klucz, id, kolumny);
    if (q.Eof())
        throw WierszUsuniety();
    // Measured against what the window read; the cursor's Post then measures against this read, so a write
    // between the two is refused too.
    QList<ZmienionePole> inne;
    QList<int> doZapisu;
    for (int i : edytowane) {
        PoleOkna& p = pola[i];
        TField& f = q.FieldByName(p.kolumna);
        const QVariant jest = f.Value();
        if (TaSamaWartoscZapisana(f.DataType(), jest, p.odczytana)) {
            doZapisu << i;
            continue;
        }
        p.odczytana = jest;
        if (!PoleEdytowane(jest, p.teraz))
            continue;  // the other station stored what the user typed
        inne << ZmienionePoleOkna(p, jest);
    }
    if (!inne.isEmpty())
        throw KonfliktZapisu(inne);
    if (doZapisu.isEmpty())
        return false;
    // The items added go with the fields or not at all.
    std::optional<DbTransaction> t;
    if (!dopisz.isEmpty()) {
        t.emplace(db);
        if (!t->Started())
            throw DbError(db.LastError());
    }
    try {
        q.Edit();
        for (int i : doZapisu) {
            TField& f = q.FieldByName(pola[i].kolumna);
            // a value the column cannot hold is told by the window's label
            if (!pola[i].etykieta.isEmpty())
                f.DisplayLabel = pola[i].etykieta;
            f.SetValue(pola[i].teraz);
        }
        if (!q.Modified()) {
            // each holds, in its stored form, what it held
            q.Cancel();
            return false;
        }
        q.Post();
    } catch (const KonfliktZapisu& e) {
        q.Cancel();
        QList<ZmienionePole> zEtykietami;
        for (const ZmienionePole& z : e.Pola())
            for (PoleOkna& p : pola)
                if (p.kolumna.compare(z.kolumna, Qt::CaseInsensitive) == 0) {
                    p.odczytana = z.wartosc;
                    zEtykietami << ZmienionePoleOkna(p, z.wartosc);
                }
        throw KonfliktZapisu(zEtykietami);
    } catch (...) {
        if (q.State() == TDataSetState::Edit)
            q.Cancel();
        throw;
    }
    if (t) {
        QString blad;
        if (!db.Exec(QStringLiteral("update %1 set %2 where %3 = ?").arg(tabela, dopisz, klucz),
                     QVariantList(dopiszWartosci) << id, &blad)
            || !t->Commit(&blad))
            throw DbError(blad.isEmpty() ? db.LastError() : blad);
    }
    for (int i : doZapisu) {
        pola[i].odczytana = q.FieldByName(pola[i].kolumna).Value();
        pola[i].pokazana = pola[i].teraz;
    }
    return true;
}

}  // namespace mir
