/*
 * Keeps a table model in step with a query by holding its own row count and changing it only
 * between Qt's begin and end calls. Signals from the query drive it: a change that fits the known
 * count becomes an insert or a remove, and one that does not falls back to Reset, which rebuilds
 * the column map and the count together. The current row travels both ways, from a view through
 * SetCurrentRow to the query's record number and back through currentRowChanged, with a flag that
 * stops the model from echoing its own move.
 */
#include "data/widgets/DataSetModel.h"

#include "data/widgets/EtykietaHtml.h"

#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QAbstractItemView>

namespace mir {

DataSetModel::DataSetModel(TADOQuery* q, QObject* parent) : QAbstractTableModel(parent)
{
    SetDataSet(q);
}

DataSetModel::~DataSetModel() = default;

void DataSetModel::SetDataSet(TADOQuery* q)
{
    // The old query may live on, and its signals would go on changing the row count that now
    // belongs to the new one.
    for (const auto& c : std::as_const(m_polaczenia))
        disconnect(c);
    m_polaczenia.clear();
    m_q = q;
    Podlacz();
    Reset();
}

TADOQuery* DataSetModel::DataSet() const { return m_q; }

void DataSetModel::SetColumns(const QStringList& pola, const QStringList& tytuly)
{
    m_pola = pola;
    m_tytuly = tytuly;
    Reset();
}

void DataSetModel::Podlacz()
{
    if (!m_q)
        return;
    m_polaczenia << connect(m_q, &TADOQuery::DataReset, this, [this] { Reset(); });
    m_polaczenia << connect(m_q, &TADOQuery::RowsFetched, this, [this](TADOQuery*, int od, int ile) {
        // A page must start exactly where the known rows end. With 50 rows known, od = 50 and ile
        // = 50 announce rows 50 to 99; od = 100 would leave a gap, so everything is read again.
        if (od != m_wiersze || ile <= 0) {
            Reset();
            return;
        }
        beginInsertRows({}, od, od + ile - 1);
        m_wiersze += ile;
        endInsertRows();
    });
    m_polaczenia << connect(m_q, &TADOQuery::RowInserted, this, [this](TADOQuery*, int w) {
        // w equal to the count is an append and is allowed here, while removal needs a row that
        // exists.
        if (w < 0 || w > m_wiersze) {
            Reset();
            return;
        }
        beginInsertRows({}, w, w);
        ++m_wiersze;
        endInsertRows();
    });
    m_polaczenia << connect(m_q, &TADOQuery::RowRemoved, this, [this](TADOQuery*, int w) {
        if (w < 0 || w >= m_wiersze) {
            Reset();
            return;
        }
        beginRemoveRows({}, w, w);
        --m_wiersze;
        endRemoveRows();
    });
    m_polaczenia << connect(m_q, &TADOQuery::RowChanged, this, [this](TADOQuery*, int w) {
        if (w >= 0 && w < m_wiersze && columnCount() > 0)
            emit dataChanged(index(w, 0), index(w, columnCount() - 1));
    });
    m_polaczenia << connect(m_q, &TADOQuery::AfterScroll, this, [this](TADOQuery*) {
        if (!m_wSynchronizacji)
            emit currentRowChanged(CurrentRow());
    });
}

void DataSetModel::Reset()
{
    beginResetModel();
    m_indeksy.clear();
    if (m_q) {
        if (m_pola.isEmpty()) {
            for (int i = 0; i < m_q->FieldCount(); ++i)
                m_indeksy << i;
        } else {
            for (const QString& nazwa : std::as_const(m_pola)) {
                // A name the query lacks keeps -1 and its column stays, with empty cells, so that
                // later columns still line up with their titles.
                int indeks = -1;
                for (int i = 0; i < m_q->FieldCount() && indeks < 0; ++i)
                    if (m_q->Fields(i).FieldName().compare(nazwa, Qt::CaseInsensitive) == 0)
                        indeks = i;
                m_indeksy << indeks;
            }
        }
    }
    // Taken inside the reset, because views read the count again as soon as it ends.
    m_wiersze = m_q ? m_q->FetchedRows() : 0;
    endResetModel();
    // A reset drops the view's current index: give it the cursor's row again.
    if (m_q && m_q->Active() && !m_wSynchronizacji)
        emit currentRowChanged(CurrentRow());
}

int DataSetModel::PoleKolumny(int kolumna) const
{
    return kolumna >= 0 && kolumna < m_indeksy.size() ? m_indeksy.at(kolumna) : -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_wiersze; }

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_pola.isEmpty() ? int(m_indeksy.size()) : int(m_pola.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!m_q || !index.isValid() || index.row() >= m_wiersze)
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const int pole = PoleKolumny(index.column());
    if (pole < 0)
        return {};
    if (role == Qt::ToolTipRole)
        return TekstZwykly(m_q->DisplayTextAt(index.row(), pole));
    return m_q->DisplayTextAt(index.row(), pole);
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        // The caption falls back from the title to the requested name, then to the query's own
        // field name when no column list was given.
        if (section < m_tytuly.size() && !m_tytuly.at(section).isEmpty())
            return m_tytuly.at(section);
        if (!m_pola.isEmpty())
            return section < m_pola.size() ? QVariant(m_pola.at(section)) : QVariant();
        const int pole = PoleKolumny(section);
        if (m_q && pole >= 0 && pole < m_q->FieldCount())
            return m_q->Fields(pole).FieldName();
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_q && m_q->Active() && !m_q->AllFetched();
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    // The row count is not touched here; it grows in the RowsFetched handler.
    if (!parent.isValid() && m_q)
        m_q->FetchMore();
}

void DataSetModel::SetCurrentRow(int wiersz)
{
    // Stopping when the row is already current ends the round trip from view to cursor and back.
    if (!m_q || !m_q->Active() || wiersz < 0 || wiersz == CurrentRow())
        return;
    // The destructor clears the flag on every way out, also when moving the cursor throws.
    struct Flaga {
        bool& f;
        ~Flaga() { f = false; }
    } flaga{m_wSynchronizacji};
    m_wSynchronizacji = true;
    // Record numbers count from 1, so row 0 is record 1; CurrentRow does the reverse.
    m_q->SetRecNo(wiersz + 1);
}

int DataSetModel::CurrentRow() const { return m_q && m_q->Active() ? m_q->RecNo() - 1 : -1; }

void DataSetModel::PolaczZWidokiem(QAbstractItemView* widok)
{
    // The view must already have this model set: it has no selection model before that, and the
    // connection stays with the one present now.
    connect(widok->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& biezacy) {
        if (biezacy.isValid())
            SetCurrentRow(biezacy.row());
    });
    connect(this, &DataSetModel::currentRowChanged, widok, [this, widok](int wiersz) {
        if (wiersz >= 0 && widok->currentIndex().row() != wiersz)
            widok->setCurrentIndex(index(wiersz, 0));
    });
    // Needed beside the signal above, because Reset does not emit currentRowChanged while
    // SetCurrentRow is at work.
    connect(this, &QAbstractItemModel::modelReset, widok, [this, widok] {
        const int w = CurrentRow();
        if (w >= 0)
            widok->setCurrentIndex(index(w, 0));
    });
}

}  // namespace mir

#include "moc_DataSetModel.cpp"
