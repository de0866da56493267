/*
 * Renames a stored document by alternating two steps, asking for the name and saving it, which
 * mir::EdytujDoZapisu drives. Both steps share the variable nazwa, so a repeated question starts
 * from what was typed. Saving turns each kind of failure into a result code, and the tree item
 * carries the name as last read, against which the save is compared.
 */
#include "patients/ui/ZmianaNazwyDokumentu.h"

#include <QtWidgets/QInputDialog>
#include <QtWidgets/QTreeWidgetItem>

#include "data/db/EdycjaDoZapisu.h"
#include "data/db/TADOQuery.h"
#include "data/db/ZapisPolOkna.h"
#include "data/slowniki/RekordyPacjenta.h"

bool ZapytajIZmienNazweDokumentu(QWidget* okno, const PytanieOTekst& podajTekst,
                                 const std::function<void(const QString&)>& pokaz, mir::DbConnection& db,
                                 qint64 idWyniku, QTreeWidgetItem* it, int kolumna, int rolaOdczytanej)
{
    const QString tytul = QStringLiteral("Edycja nazwy dokumentu");
    const QString etykieta = QStringLiteral("Podaj nową nazwę:");
    QString nazwa = it->text(kolumna);
    // Cancelling and accepting an empty name both give false, so an empty name never reaches the
    // save.
    const auto edytuj = [&] {
        bool ok = false;
        if (podajTekst)
            ok = podajTekst(tytul, etykieta, nazwa);
        else
            nazwa = QInputDialog::getText(okno, tytul, etykieta, QLineEdit::Normal, nazwa, &ok);
        if (!ok || nazwa.isEmpty())
            return false;
        return true;
    };
    const auto zapisz = [&](const QString& pokazana) {
        // A single field: the name as read from the item's role, the name shown, and the new one.
        // The list isn't const because odczytana is taken back from it after the call.
        QList<mir::PoleOkna> pola{{QStringLiteral("nazwa"), QStringLiteral("Nazwa dokumentu"),
                                   it->data(kolumna, rolaOdczytanej), pokazana, nazwa, nullptr, kDlugoscNazwyWyniku}};
        // The specific exceptions must stand before std::exception, which would otherwise catch
        // them all and lose the difference between their results.
        try {
            mir::ZapiszPolaOkna(db, QStringLiteral("wyniki"), QStringLiteral("id_wynik"), idWyniku, pola);
        } catch (const mir::KonfliktZapisu& e) {
            // The item shows the other station's name, the one the next save is measured against.
            it->setData(kolumna, rolaOdczytanej, pola[0].odczytana);
            it->setText(kolumna, pola[0].odczytana.toString());
            pokaz(QString::fromUtf8(e.what()));
            return mir::WynikZapisu::InneStanowisko;
        } catch (const mir::TekstZaDlugi& e) {
            // Asked again with the name typed, to be shortened.
            pokaz(QString::fromUtf8(e.what()));
            return mir::WynikZapisu::Blad;
        } catch (const mir::WierszUsuniety& e) {
            pokaz(QString::fromUtf8(e.what()));
            return mir::WynikZapisu::Usuniety;
        } catch (const std::exception& e) {
            pokaz(QStringLiteral("Nie zapisano nazwy dokumentu.\n\nBłąd: ") + QString::fromUtf8(e.what()));
            return mir::WynikZapisu::Koniec;
        }
        // The item takes over the new base value together with the new text, so the next rename is
        // compared with this save and not with the older name.
        it->setData(kolumna, rolaOdczytanej, pola[0].odczytana);
        it->setText(kolumna, nazwa);
        return mir::WynikZapisu::Zapisano;
    };
    // A save refused for another station's name asks again, with the name typed: the one field, which the user
    // changed, or nothing would have been refused.
    return mir::EdytujDoZapisu(
        it->text(kolumna), edytuj, zapisz, [it, kolumna] { return std::optional<QString>(it->text(kolumna)); },
        [](const QString&, const QString&) {});
}
