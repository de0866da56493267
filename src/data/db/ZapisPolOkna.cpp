#include "data/db/ZapisPolOkna.h"

#include <QtCore/QStringList>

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

bool ZapiszPolaOkna(DbConnection& db, const QString& tabela, const QString& klucz, const QVariant& id,
                    QList<PoleOkna>& pola)
{
    QList<int> edytowane;
    QStringList kolumny;
    for (int i = 0; i < pola.size(); ++i)
        if (PoleEdytowane(pola[i].pokazana, pola[i].teraz)) {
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
        inne << ZmienionePole{p.etykieta, jest};
    }
    if (!inne.isEmpty())
        throw KonfliktZapisu(inne);
    if (doZapisu.isEmpty())
        return false;
    try {
        q.Edit();
        for (int i : doZapisu)
            q.FieldByName(pola[i].kolumna).SetValue(pola[i].teraz);
        q.Post();
    } catch (const KonfliktZapisu& e) {
        q.Cancel();
        QList<ZmienionePole> zEtykietami;
        for (const ZmienionePole& z : e.Pola())
            for (PoleOkna& p : pola)
                if (p.kolumna.compare(z.pole, Qt::CaseInsensitive) == 0) {
                    p.odczytana = z.wartosc;
                    zEtykietami << ZmienionePole{p.etykieta, z.wartosc};
                }
        throw KonfliktZapisu(zEtykietami);
    } catch (...) {
        if (q.State() == TDataSetState::Edit)
            q.Cancel();
        throw;
    }
    for (int i : doZapisu) {
        pola[i].odczytana = q.FieldByName(pola[i].kolumna).Value();
        pola[i].pokazana = pola[i].teraz;
    }
    return true;
}

}  // namespace mir
