#pragma once
// The rename of a document listed in a window (the visit's documentation, the patient card's documents).
#include <QtCore/QString>

#include <functional>

class QTreeWidgetItem;
class QWidget;

namespace mir {
class DbConnection;
}

/// Asks for a text: the window's hook, replaced in tests (unset: a QInputDialog).
using PytanieOTekst = std::function<bool(const QString& tytul, const QString& etykieta, QString& tekst)>;

/// The user renames the document row `idWyniku` of `wyniki`, listed in `it` (its name in column `kolumna`, the
/// stored name as read in its role `rolaOdczytanej`): asked through `podajTekst` (unset: a dialog over `okno`)
/// with the name shown, and saved over the name as read (mir::ZapiszPolaOkna). A name longer than the 190
/// characters documents' names are stored with is not stored: the user is told through `pokaz` and the question
/// comes again with the name typed. A name another station gave meanwhile is not overwritten: the user is told,
/// the item shows it and the question comes again with the name typed. Any other failure is told.
/// True when a name was stored; the item then shows it.
bool ZapytajIZmienNazweDokumentu(QWidget* okno, const PytanieOTekst& podajTekst,
                                 const std::function<void(const QString&)>& pokaz, mir::DbConnection& db,
                                 qint64 idWyniku, QTreeWidgetItem* it, int kolumna, int rolaOdczytanej);
