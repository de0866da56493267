#pragma once
// What callers of the clinical entry dialogs see of them: the dialogs' controls addressed by their names
// (the names the stored forms and the builders use), filled before a dialog is shown and read back after
// OK as a plain snapshot, so that no builder ever reads a widget.
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVector>

namespace uslugi {

/// One cell of a grid: its text, how many columns it spans (1 when not merged) and, for a cell holding a
/// drop-down choice, the chosen item's index (-1 otherwise).
struct KomorkaMigawki {
    QString Tekst;
    int Scalenie = 1;
    int Wybor = -1;
};

/// The values of a dialog by control name.
struct MigawkaFormularza {
    QMap<QString, QString> Teksty;       ///< edits, memos, numeric edits, combos' texts, captions
    QMap<QString, bool> Zaznaczenia;     ///< check boxes and radio buttons
    QMap<QString, int> Indeksy;          ///< item index of drop-down lists and radio groups
    QMap<QString, QVector<QVector<KomorkaMigawki>>> Siatki;  ///< grids: rows of cells

    QString Tekst(const QString& kontrolka) const { return Teksty.value(kontrolka); }
    bool Zaznaczona(const QString& kontrolka) const { return Zaznaczenia.value(kontrolka); }
    int Indeks(const QString& kontrolka) const { return Indeksy.value(kontrolka, -1); }
};

/// A dialog's controls by name. The setters return false for a name the dialog has no such control for.
class KontrolkiFormularza {
public:
    virtual ~KontrolkiFormularza() = default;
    virtual bool UstawTekst(const QString& kontrolka, const QString& tekst) = 0;
    virtual bool UstawZaznaczenie(const QString& kontrolka, bool zaznaczona) = 0;
    virtual bool UstawIndeks(const QString& kontrolka, int indeks) = 0;
    virtual MigawkaFormularza Migawka() const = 0;
};

}  // namespace uslugi
