#pragma once
// A row a window read (when it opened, or in a list) and saves later, on a file several stations write: only
// the fields the user edited are written, each only while it still holds what the window read, and a refusal
// names the fields by the window's labels. Every window and tab that saves such a row goes through here.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <optional>

#include "data/db/RegulaZapisu.h"

namespace mir {

class DbConnection;

/// One field of such a row.
struct PoleOkna {
    QString kolumna;
    QString etykieta;   // the window's label, named in a refusal; "" names the column
    QVariant odczytana; // the stored value as the window read it (NULL kept)
    // What the window showed of it when filled, in the window's own form. Unset: the value read, a NULL shown
    // as 0 where `teraz` is a number and as "" where it is a text.
    std::optional<QVariant> pokazana;
    QVariant teraz;     // what the window holds at the save, the value to store
    // A stored value as the window shows it in a refusal, where the stored form is the program's own (unset:
    // the value itself).
    std::function<QString(const QVariant&)> pokaz = nullptr;
    // A length of the window's own, below the column's, that an edited text may have (0: the column's).
    int najwyzej = 0;
};

/// Whether the user edited the field (mir::PoleEdytowane of what the window showed and what it holds now).
bool PoleZmienione(const PoleOkna& p);

/// Writes to the row `id` of `tabela` (key column `klucz`) the fields the user edited (PoleZmienione), through
/// the cursor's Post, while each still holds `odczytana`; a field another station already set to what the user
/// typed is left as it is. `dopisz` ("col = expr" items over `dopiszWartosci`) is written with them, in the same
/// transaction, only when anything is written. False when nothing was written. Throws mir::KonfliktZapisu naming
/// by their labels the edited fields another station changed to something else, with their values now (their
/// `odczytana` then takes that value, so that saving again after the user has seen it applies what was typed);
/// mir::WierszUsuniety when the row is gone; mir::DbError, also when the row changes and changes back while it
/// is written; mir::TekstZaDlugi when an edited text is longer than its `najwyzej` or its column. Nothing is
/// written then. After a save each written field's `odczytana` takes what is stored and its `pokazana` what
/// was saved.
bool ZapiszPolaOkna(DbConnection& db, const QString& tabela, const QString& klucz, const QVariant& id,
                    QList<PoleOkna>& pola, const QString& dopisz = QString(), const QVariantList& dopiszWartosci = {});

/// The stored values of `kolumny` of the row `id`, in their order; empty when the row is gone. Throws DbError.
QVariantList CzytajPolaWiersza(DbConnection& db, const QString& tabela, const QString& klucz, const QVariant& id,
                               const QStringList& kolumny);

/// Whether a window's field of any type holds an edit: PoleEdytowane of the two as QVariants.
template <class T>
bool WartoscEdytowana(const T& pokazana, const T& teraz)
{
    return PoleEdytowane(QVariant::fromValue(pokazana), QVariant::fromValue(teraz));
}

/// After a save refused for another station's change: a field the user left as shown takes the row's value now,
/// one the user edited keeps what was typed, so that saving again applies just the user's change.
template <class T>
void ScalPoleZWierszemTeraz(T& wpisane, const T& pokazane, const T& teraz)
{
    if (!WartoscEdytowana(pokazane, wpisane))
        wpisane = teraz;
}

}  // namespace mir
