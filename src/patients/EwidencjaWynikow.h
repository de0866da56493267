#pragma once
// The results register: the visits that carry an examination number but no result yet, with the result
// typed into the grid. The register's query is a join, so a result is written to its visit by IDWIZYTY.
#include "data/widgets/DataSetModel.h"

#include <QtCore/QHash>

#include <functional>

namespace mir {
class DbConnection;
}

/// Stores the result of one visit (an empty text clears it); false with the database's reason in `blad`.
bool ZapiszWynikBadania(mir::DbConnection& db, int idWizyty, const QString& wynik, QString* blad);

/// The register's grid: "Data wizyty", "Numer badania", "Wynik", "PESEL", "Nazwisko", "Imię", of which
/// only "Wynik" can be edited. A result written stays shown until the register is opened again.
class ModelEwidencjiWynikow : public mir::DataSetModel {
    Q_OBJECT
public:
    static constexpr int KolumnaWyniku = 2;

    ModelEwidencjiWynikow(mir::TADOQuery* q, mir::DbConnection* db, QObject* parent = nullptr);

    /// Called with the whole message when a result cannot be stored.
    std::function<void(const QString&)> BladZapisu;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    int IdWizyty(int wiersz) const;

    mir::DbConnection* m_db;
    QHash<int, QString> m_wpisane;  // IDWIZYTY → the result written in this showing
};
