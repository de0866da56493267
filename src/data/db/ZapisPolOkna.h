#pragma once
// A row a window read (when it opened, or in a list) and saves later, on a file several stations write: only
// the fields the user edited are written, each only while it still holds what the window read, and a refusal
// names the fields by the window's labels.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace mir {

class DbConnection;

/// One field of such a row.
struct PoleOkna {
    QString kolumna;
    QString etykieta;   // the window's label, named in a refusal
    QVariant odczytana; // the stored value as the window read it (NULL kept)
    QVariant pokazana;  // what the window showed of it when filled, in the window's own form
    QVariant teraz;     // what the window holds at the save, the value to store
};

/// Writes to the row `id` of `tabela` (key column `klucz`) the fields the user edited (mir::PoleEdytowane of
/// `pokazana` and `teraz`), through the cursor's Post, while each still holds `odczytana`. False when nothing
/// was edited. Throws mir::KonfliktZapisu naming by their labels the edited fields another station changed to
/// something else, with their values now (their `odczytana` then takes that value, so that saving again after
/// the user has seen it applies what was typed); mir::WierszUsuniety when the row is gone; mir::DbError.
/// Nothing is written then. After a save each written field's `odczytana` and `pokazana` take what is stored.
bool ZapiszPolaOkna(DbConnection& db, const QString& tabela, const QString& klucz, const QVariant& id,
                    QList<PoleOkna>& pola);

/// The stored values of `kolumny` of the row `id`, in their order; empty when the row is gone. Throws DbError.
QVariantList CzytajPolaWiersza(DbConnection& db, const QString& tabela, const QString& klucz, const QVariant& id,
                               const QStringList& kolumny);

}  // namespace mir
