#include "patients/ui/ZmianaNazwyDokumentu.h"

#include <QtWidgets/QInputDialog>
#include <QtWidgets/QTreeWidgetItem>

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
    // A save refused for another station's name asks again, with the name typed.
    for (;;) {
        bool ok = false;
        if (podajTekst)
            ok = podajTekst(tytul, etykieta, nazwa);
        else
            nazwa = QInputDialog::getText(okno, tytul, etykieta, QLineEdit::Normal, nazwa, &ok);
        if (!ok || nazwa.isEmpty())
            return false;
        QList<mir::PoleOkna> pola{{QStringLiteral("nazwa"), QStringLiteral("Nazwa dokumentu"),
                                   it->data(kolumna, rolaOdczytanej), it->text(kolumna), nazwa, nullptr,
                                   kDlugoscNazwyWyniku}};
        try {
            mir::ZapiszPolaOkna(db, QStringLiteral("wyniki"), QStringLiteral("id_wynik"), idWyniku, pola);
        } catch (const mir::KonfliktZapisu& e) {
            it->setData(kolumna, rolaOdczytanej, pola[0].odczytana);
            it->setText(kolumna, pola[0].odczytana.toString());
            pokaz(QString::fromUtf8(e.what()));
            continue;
        } catch (const mir::TekstZaDlugi& e) {
            // asked again with the name typed, to be shortened
            pokaz(QString::fromUtf8(e.what()));
            continue;
        } catch (const mir::WierszUsuniety& e) {
            pokaz(QString::fromUtf8(e.what()));
            return false;
        } catch (const std::exception& e) {
            pokaz(QStringLiteral("Nie zapisano nazwy dokumentu.\n\nBłąd: ") + QString::fromUtf8(e.what()));
            return false;
        }
        it->setData(kolumna, rolaOdczytanej, pola[0].odczytana);
        it->setText(kolumna, nazwa);
        return true;
    }
}
