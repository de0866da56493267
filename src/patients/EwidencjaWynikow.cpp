/*
 * Shows the register's rows and writes a typed result to its visit, refusing to overwrite a value
 * changed since it was read. The query is not reopened after a write, so the model lays its own
 * records over the rows: the typed text, the value last known to be stored, and the marks of
 * refused writes. All three are keyed by visit id and live until the model is reset. An edit goes
 * from setData through ZapiszWynikBadania to ZapiszPolaOkna, and data() then shows the outcome.
 */
#include "patients/EwidencjaWynikow.h"

#include "data/db/DbConnection.h"
#include "data/db/TADOQuery.h"
#include "data/db/ZapisPolOkna.h"
#include "patients/PanelWizyt.h"

#include <QtGui/QColor>

bool ZapiszWynikBadania(mir::DbConnection& db, int idWizyty, QVariant& odczytany, const QString& wynik)
{
    // An empty result is passed as an invalid QVariant, not as an empty string; this is how
    // clearing is expressed.
    QList<mir::PoleOkna> pola{{QStringLiteral("wynik_badania"), QStringLiteral("Wynik"), odczytany,
                               odczytany.toString(), wynik.isEmpty() ? QVariant() : QVariant(wynik)}};
    try {
        const bool zapisano = mir::ZapiszPolaOkna(db, QStringLiteral("wizyty"), QStringLiteral("IDWIZYTY"), idWizyty, pola);
        odczytany = pola[0].odczytana;
        return zapisano;
    } catch (const mir::KonfliktZapisu&) {
        // The value found in the database must reach the caller before the exception goes on. The
        // next attempt then compares with it; with the old value it would be refused again.
        odczytany = pola[0].odczytana;
        throw;
    }
}

ModelEwidencjiWynikow::ModelEwidencjiWynikow(mir::TADOQuery* q, mir::DbConnection* db, QObject* parent)
    : mir::DataSetModel(q, parent), m_db(db)
{
    SetColumns({QStringLiteral("DATAWIZYTY"), QStringLiteral("numer_badania"), QStringLiteral("wynik_badania"),
                QStringLiteral("PESEL"), QStringLiteral("NAZWISKO"), QStringLiteral("IMIE")},
               {QStringLiteral("Data wizyty"), QStringLiteral("Numer badania"), QStringLiteral("Wynik"),
                QStringLiteral("PESEL"), QStringLiteral("Nazwisko"), QStringLiteral("Imię")});
    // A new opening of the query starts a new register.
    connect(this, &QAbstractItemModel::modelReset, this, [this] {
        m_wpisane.clear();
        m_odczytane.clear();
        m_niezapisane.clear();
    });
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
    if (index.isValid() && index.column() == KolumnaWyniku) {
        const int id = IdWizyty(index.row());
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            // The typed text wins over the query's row, which still holds the value from before
            // the edit.
            const auto it = m_wpisane.constFind(id);
            if (it != m_wpisane.constEnd())
                return *it;
        } else if (m_niezapisane.contains(id)) {
            if (role == Qt::BackgroundRole)
                return QColor(255, 210, 210);
            if (role == Qt::ToolTipRole)
                return QStringLiteral("Wynik niezapisany: zatwierdź komórkę ponownie, aby go zapisać.");
        }
    }
    return mir::DataSetModel::data(index, role);
}

bool ModelEwidencjiWynikow::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != KolumnaWyniku || !m_db)
        return false;
    const int id = IdWizyty(index.row());
    const QString wynik = value.toString();
    // Unchanged text needs no write, except in a marked cell: there, confirming the same text is
    // the retry.
    if (!m_niezapisane.contains(id) && data(index, Qt::EditRole).toString() == wynik)
        return true;
    // What this register read of the visit, or learnt of it since: a result another station entered meanwhile
    // is not overwritten.
    if (!m_odczytane.contains(id))
        m_odczytane.insert(id, WartoscWiersza(index.row(), QStringLiteral("wynik_badania")));
    // A reference into the hash, so the write updates the remembered value in place. The row's own
    // value is inserted only the first time, because later it may be older than what a write or a
    // conflict reported.
    QVariant& odczytany = m_odczytane[id];
    const auto pokaz = [this](const QString& tekst) {
        if (BladZapisu)
            BladZapisu(tekst);
    };
    bool zapisano = false;
    try {
        ZapiszWynikBadania(*m_db, id, odczytany, wynik);
        // The returned false is ignored on purpose: it means the visit already held this result,
        // which counts as saved here.
        zapisano = true;
    } catch (const mir::KonfliktZapisu& e) {
        pokaz(QString::fromUtf8(e.what()) + QStringLiteral("\n\nWpisany wynik pozostał w komórce (zaznaczony): "
                                                            "zatwierdź ją ponownie, aby go zapisać."));
    } catch (const mir::WierszUsuniety& e) {
        pokaz(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        pokaz(TekstBleduZapisu(QString::fromUtf8(e.what())));
        // Other errors leave the typed text and the marks as they were, while a conflict or a
        // deleted visit goes on below and keeps the text in the cell.
        return false;
    }
    // Example: the row was read empty, another station stored "A", the user types "B". The write
    // is refused, "A" becomes the remembered value, and "B" stays shown and marked. Confirming
    // again compares with "A" and stores "B".
    m_wpisane.insert(id, wynik);
    if (zapisano)
        m_niezapisane.remove(id);
    else
        m_niezapisane.insert(id);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, Qt::BackgroundRole, Qt::ToolTipRole});
    return zapisano;
}

QVariant ModelEwidencjiWynikow::WartoscWiersza(int wiersz, const QString& kolumna) const
{
    mir::TADOQuery* q = DataSet();
    if (!q || !q->Active())
        return {};
    // Searches the query's fields, not the grid's columns, because IDWIZYTY is not among the
    // columns shown.
    for (int i = 0; i < q->FieldCount(); ++i)
        if (q->Fields(i).FieldName().compare(kolumna, Qt::CaseInsensitive) == 0)
            return q->ValueAt(wiersz, i);
    return {};
}

int ModelEwidencjiWynikow::IdWizyty(int wiersz) const
{
    const QVariant id = WartoscWiersza(wiersz, QStringLiteral("IDWIZYTY"));
    // -1 stands for a closed query or one without the id column.
    return id.isValid() ? id.toInt() : -1;
}

#include "moc_EwidencjaWynikow.cpp"
