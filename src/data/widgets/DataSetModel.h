#pragma once
// A QAbstractTableModel over a TADOQuery, for the grids.
//
// Rows arrive lazily (canFetchMore/fetchMore ask the cursor for its next page); cells show the fields'
// DisplayText without moving the cursor. The grid's current row and the cursor's are kept in step: the
// window connects the view's current-row change to SetCurrentRow and currentRowChanged to the view.
#include <QtCore/QAbstractTableModel>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include "data/db/TADOQuery.h"

class QAbstractItemView;

namespace mir {

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(TADOQuery* q = nullptr, QObject* parent = nullptr);
    ~DataSetModel() override;

    void SetDataSet(TADOQuery* q);
    TADOQuery* DataSet() const;
    /// Shows only these fields, in this order, with these titles (the field names when a title is missing).
    /// Without a list every field of the query is shown under its name.
    void SetColumns(const QStringList& pola, const QStringList& tytuly = {});

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    /// Moves the cursor to this 0-based row (the view's selection changed).
    void SetCurrentRow(int wiersz);
    int CurrentRow() const;   // the cursor's row, 0-based, -1 when none
    /// Keeps the current row of `widok` (showing this model) and the cursor's in step, both ways and
    /// after the cursor is reopened.
    void PolaczZWidokiem(QAbstractItemView* widok);

signals:
    void currentRowChanged(int wiersz);

private:
    int PoleKolumny(int kolumna) const;
    void Podlacz();
    void Reset();

    QPointer<TADOQuery> m_q;
    QStringList m_pola;
    QStringList m_tytuly;
    QList<int> m_indeksy;     // field index per shown column
    int m_wiersze = 0;        // rows the view knows of
    bool m_wSynchronizacji = false;
    QList<QMetaObject::Connection> m_polaczenia;
};

}  // namespace mir
