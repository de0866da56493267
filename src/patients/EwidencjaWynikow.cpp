#include "patients/EwidencjaWynikow.h"

#include "data/DbConnection.h"
#include "patients/PanelWizyt.h"

bool ZapiszWynikBadania(mir::DbConnection& db, int idWizyty, const QString& wynik, QString* blad)
{
    const QVariant wartosc = wynik.isEmpty() ? QVariant() : QVariant(wynik);
    if (!db.Exec(QStringLiteral("update wizyty set wynik_badania=? where IDWIZYTY=?"), {wartosc, idWizyty}, blad))
        return false;
    if (db.Changes() != 1) {
        if (blad)
            *blad = QStringLiteral("Wizyta nie istnieje.");
        return false;
    }
    return true;
}

ModelEwidencjiWynikow::ModelEwidencjiWynikow(mir::TADOQuery* q, mir::DbConnection* db, QObject* parent)
    : mir::DataSetModel(q, parent), m_db(db)
{
    SetColumns({QStringLiteral("DATAWIZYTY"), QStringLiteral("numer_badania"), QStringLiteral("wynik_badania"),
                QStringLiteral("PESEL"), QStringLiteral("NAZWISKO"), QStringLiteral("IMIE")},
               {QStringLiteral("Data wizyty"), QStringLiteral("Numer badania"), QStringLiteral("Wynik"),
                QStringLiteral("PESEL"), QStringLiteral("Nazwisko"), QStringLiteral("Imię")});
    // A new opening of the query starts a new register.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { m_wpisane.clear(); });
}

Qt::ItemFlags ModelEwidencjiWynikow::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = mir::DataSetModel::flags(index);
    if (index.isValid() && index.column() == KolumnaWyniku)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModelEwidencjiWynikow::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && index.column() == KolumnaWyniku && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        const auto it = m_wpisane.constFind(IdWizyty(index.row()));
        if (it != m_wpisane.constEnd())
            return *it;
    }
    return mir::DataSetModel::data(index, role);
}

bool ModelEwidencjiWynikow::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != KolumnaWyniku || !m_db)
        return false;
    const int id = IdWizyty(index.row());
    const QString wynik = value.toString();
    if (data(index, Qt::EditRole).toString() == wynik)
        return true;
    QString blad;
    if (!ZapiszWynikBadania(*m_db, id, wynik, &blad)) {
        if (BladZapisu)
            BladZapisu(TekstBleduZapisu(blad));
        return false;
    }
    m_wpisane.insert(id, wynik);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

int ModelEwidencjiWynikow::IdWizyty(int wiersz) const
{
    mir::TADOQuery* q = DataSet();
    if (!q || !q->Active())
        return -1;
    for (int i = 0; i < q->FieldCount(); ++i)
        if (q->Fields(i).FieldName().compare(QLatin1String("IDWIZYTY"), Qt::CaseInsensitive) == 0)
            return q->ValueAt(wiersz, i).toInt();
    return -1;
}

#include "moc_EwidencjaWynikow.cpp"
