#pragma once
// The results register: the visits that carry an examination number but no result yet, with the result
// typed into the grid. The register's query is a join, so a result is written to its visit by IDWIZYTY.
#include "data/widgets/DataSetModel.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <functional>

namespace mir {
class DbConnection;
}

/// Stores the result of one visit (an empty text clears it) while the visit still holds `odczytany`, the result
/// as the register read it; `odczytany` then takes what is stored. False when it already held that result.
/// Throws mir::KonfliktZapisu (naming "Wynik" with the result now, which `odczytany` takes),
/// mir::WierszUsuniety, mir::DbError.
bool ZapiszWynikBadania(mir::DbConnection& db, int idWizyty, QVariant& odczytany, const QString& wynik);

/// The register's grid: "Data wizyty", "Numer badania", "Wynik", "PESEL", "Nazwisko", "Imię", of which
/// only "Wynik" can be edited. A result written stays shown until the register is opened again; one another
/// station's result kept from being stored stays shown, marked, and is stored by confirming the cell again.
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
    /// The stored value of `kolumna` in the row as the register's query read it.
    QVariant WartoscWiersza(int wiersz, const QString& kolumna) const;

    mir::DbConnection* m_db;
    QHash<int, QString> m_wpisane;     // IDWIZYTY → the result typed in this showing
    QHash<int, QVariant> m_odczytane;  // IDWIZYTY → the result stored, as last known after a write or a refusal
    QSet<int> m_niezapisane;           // typed results a refusal kept from being stored
};
