#pragma once
// A row saved from values a dialog read earlier, on a file several stations write: only what the user changed
// is written, and only while it still holds what was read.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

namespace mir {
class DbConnection;
}

/// One column of such a row: its stored value as read (NULL kept) and the value the user left in the dialog.
/// `pokazana` is what the dialog showed for it, in the dialog's own form; unset, the dialog showed the value
/// read, a NULL as 0 in a number field (`nowa` a number) and as "" in a text field. `etykieta` names the
/// field in a refused save's message (the column's name where it is empty); `pokaz` shows a stored value
/// there as the dialog shows it, where the stored form is the program's own (unset: the value itself).
struct PoleZapisu {
    QString kolumna;
    QVariant odczytana;
    QVariant nowa;
    QVariant pokazana = QVariant();
    QString etykieta = QString();
    std::function<QString(const QVariant&)> pokaz = nullptr;
};

/// The user edited the field (mir::PoleEdytowane of what the dialog showed and what it holds now).
bool PoleZmienione(const PoleZapisu& p);

/// Writes to the row `id` of `tabela` (key column `klucz`) only the columns the user changed (PoleZmienione),
/// each only while it still holds the value read (exactly by its stored type, NULL-safe); `dopisz` ("col = ?"
/// items with `dopiszWartosci`) goes into the same update when anything is written. False when nothing was
/// changed. Throws mir::KonfliktZapisu naming the fields another station changed (by `etykieta`) with their
/// values now, mir::WierszUsuniety when the row is gone, and mir::DbError when the database fails or the row
/// changed and changed back meanwhile; nothing is written then.
bool ZapiszZmienionePola(mir::DbConnection& db, const QString& tabela, const QString& klucz, const QVariant& id,
                         const QList<PoleZapisu>& pola, const QString& dopisz = QString(),
                         const QVariantList& dopiszWartosci = {});

/// After a save refused for another station's change: a field the user left as shown takes the row's value now,
/// one the user changed keeps what was typed, so that saving again applies just the user's change.
template <class T>
void ScalPoleZWierszemTeraz(T& wpisane, const T& pokazane, const T& teraz)
{
    if (wpisane == pokazane)
        wpisane = teraz;
}
