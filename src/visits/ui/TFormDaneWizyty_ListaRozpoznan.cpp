// The visit window: inserting a diagnosis row and listing the patient's diagnoses.
#include "data/util/DataCzas.h"
#include "data/db/MirovelBazaModule.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/slowniki/Slowniki.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "visits/RegulyWizyty.h"
#include "visits/ui/TFormDaneWizyty.h"

#include <QtGui/QFont>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

// Stores one diagnosis of the visit as a row of procedury, and rebuilds the tree of the patient's
// diagnoses from the same table. The insert writes type 1000 or 1001, and the list reads the whole
// range from 1000 to 1099. LiczbaPunktow links the two: the insert puts the moment of insertion
// there as a day number, and the list turns it back into a date. Inserting does not refresh the
// tree, so a new row shows only after WczytajListeRozpoznan has run. That method also refills
// RozpoznaniaWizyt and LiczbaRozpoznanWizyty, which it clears first.
bool TFormDaneWizyty::DodajRozpoznanie(const QString& kod, const QString& nazwa, int typ, const QString& dotyczy)
{
    // The row refers to its visit by id, so a visit that has none yet (-1) is turned down here,
    // without a message.
    if (IdWizyty == -1 || !MirDM)
        return false;
    QString nazwaKodu = nazwa;
    // The dictionary is loaded only when the caller gave no name. A name still empty after the
    // lookup is treated as an unknown code.
    if (nazwaKodu.isEmpty()) {
        WczytajSlownikRozpoznan(*MirDM, IdStanowiska, Komunikaty);
        nazwaKodu = NazwaZeSlownika(SlownikRozpoznan, kod, false);
    }
    if (nazwaKodu.isEmpty()) {
        K().Pokaz(QStringLiteral("Niepoprawny kod rozpoznania: ") + kod);
        return false;
    }
    // The insertion time is kept where other rows keep their points, as a day number.
    const double wstawiono = mir::DataCzasNaDzien(Teraz ? Teraz() : QDateTime::currentDateTime());
    mir::DbConnection& baza = MirDM->ADOBazaMirovel;
    QString blad;
    mir::DbTransaction t(baza);
    // The chain stops at the first failure, so nothing is inserted without a started transaction.
    // Only 1001 is stored as given; any other typ becomes 1000, for example 1050 is written as
    // 1000.
    bool ok = t.Started()
              && baza.Exec(QStringLiteral("insert into procedury (ID_PROC_WIZYTA, nazwa_proc, typ_proc, kod_procedury,"
                                          " LiczbaPunktow, dotyczy, ZMStatus, IDPAC_PROC)"
                                          " values (?, ?, ?, ?, ?, ?, 0, ?)"),
                           {IdWizyty, nazwaKodu, typ == 1001 ? 1001 : 1000, kod, wstawiono, dotyczy, IdPacjenta()},
                           &blad);
    if (ok) {
        // Reached only after the insert went through and still ahead of the commit, whose result
        // becomes the result of the method.
        OznaczZmianeZM();
        ok = t.Commit(&blad);
    }
    // When the transaction did not start, no call has filled blad, so the connection's last error
    // is told instead.
    if (!ok)
        K().Pokaz(QStringLiteral("Wystąpił błąd w zapisie danych.\r\n\r\nBłąd:\r\n")
                  + (blad.isEmpty() ? baza.LastError() : blad));
    return ok;
}

void TFormDaneWizyty::WczytajListeRozpoznan(int idPacjenta, const QVariant& idWiersza)
{
    ListViewRozpoznania->clear();
    // Cleared before the connection is tested, so that without one the previous patient's
    // diagnoses and count do not linger.
    RozpoznaniaWizyt.clear();
    LiczbaRozpoznanWizyty = 0;
    int wierszyWMocy = 0;
    QTreeWidgetItem* wybrany = nullptr;
    if (MirDM && MirDM->ADOBazaMirovel.Connected()) {
        const bool wszystkie = CheckBoxRozZWszystkich->isChecked();
        try {
            mir::TADOQuery q(&MirDM->ADOBazaMirovel);
            // Rows of all the patient's visits are read even when only this visit is to be shown,
            // because RozpoznaniaWizyt needs them. The highest visit id comes first, and within a
            // visit the highest row id.
            q.SetSQL(QStringLiteral(
                "select id_procedury, ID_PROC_WIZYTA, kod_procedury, nazwa_proc, typ_proc, dotyczy, LiczbaPunktow,"
                " ZMRefID, ZMStatus from procedury where typ_proc >= 1000 and typ_proc < 1100 and IDPAC_PROC = :p"
                " order by ID_PROC_WIZYTA desc, id_procedury desc"));
            q.ParamByName(QStringLiteral("p")) = idPacjenta;
            q.Open();
            QList<QTreeWidgetItem*> pozycje;
            for (; !q.Eof(); q.Next()) {
                const int wizyta = q.FieldByName(QStringLiteral("ID_PROC_WIZYTA")).AsInteger();
                const QString kod = q.FieldByName(QStringLiteral("kod_procedury")).AsString();
                const QString status = q.FieldByName(QStringLiteral("ZMStatus")).AsString();
                // A row withdrawn from the platform stays in the list, red, and counts nowhere.
                const bool wMocy = WierszWMocy(status.toInt());
                // Collected ahead of the filter below, so the check box has no influence on what
                // RozpoznaniaWizyt holds.
                if (wMocy)
                    RozpoznaniaWizyt.append({wizyta, kod, 1});
                if (!CzyPokazacPozycje(wizyta, wszystkie) || status == QLatin1String("10"))
                    continue;
                auto* it = new QTreeWidgetItem;
                // The date column is filled only for rows of other visits. A withdrawn row of this
                // visit takes neither branch: it gets no date and is not counted.
                if (wizyta != IdWizyty) {
                    const QDateTime d = mir::DzienNaDataCzas(q.FieldByName(QStringLiteral("LiczbaPunktow")).AsFloat());
                    it->setText(0, d.isValid() ? d.date().toString(QStringLiteral("dd-MM-yyyy")) : QString());
                } else if (wMocy) {
                    ++LiczbaRozpoznanWizyty;
                }
                // This counter covers the shown rows of every visit, LiczbaRozpoznanWizyty those
                // of the open visit alone. With two rows in force here and three shown from other
                // visits, the title gets 5 and the member holds 2.
                if (wMocy)
                    ++wierszyWMocy;
                const bool glowne = q.FieldByName(QStringLiteral("typ_proc")).AsInteger() == 1001;
                it->setText(1, kod);
                it->setText(2, q.FieldByName(QStringLiteral("nazwa_proc")).AsString());
                it->setText(3, (glowne ? QStringLiteral("[G] ") : QStringLiteral("[W] "))
                                   + q.FieldByName(QStringLiteral("dotyczy")).AsString());
                it->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
                it->setTextAlignment(1, Qt::AlignCenter);
                const QVariant id = q.FieldByName(QStringLiteral("id_procedury")).AsInteger();
                // The row's keys and raw values travel with the item under column 0, whatever text
                // that column shows.
                it->setData(0, RolaIdWiersza, id);
                it->setData(0, RolaIdWizyty, wizyta);
                it->setData(0, RolaRefID, q.FieldByName(QStringLiteral("ZMRefID")).AsString());
                it->setData(0, RolaStatus, status.toInt());
                it->setData(0, RolaTyp, q.FieldByName(QStringLiteral("typ_proc")).Value());
                it->setData(0, RolaDotyczy, q.FieldByName(QStringLiteral("dotyczy")).Value());
                // Only the visit and the status are filled in, and only boldness and colour are
                // taken from the result; whether the row is shown was settled above.
                WierszZM w;
                w.IdWizyty = wizyta;
                w.Status = status.toInt();
                const WygladWiersza g = WygladWierszaZM(w, IdWizyty);
                for (int k = 0; k < 4; ++k) {
                    QFont f = ListViewRozpoznania->font();
                    f.setBold(g.Pogrubiony);
                    it->setFont(k, f);
                    if (g.Czerwony)
                        it->setForeground(k, QBrush(Qt::red));
                }
                // The given id may come as a number or as its text.
                if (idWiersza.isValid() && idWiersza.toString() == id.toString())
                    wybrany = it;
                pozycje << it;
            }
            // Items are gathered first and added in one go, so a read that fails halfway does not
            // show part of a list.
            ListViewRozpoznania->addTopLevelItems(pozycje);
        } catch (const std::exception&) {
            // A list that cannot be read stays empty.
        }
    }
    // Set after a skipped or failed read as well.
    ListyKodowWczytane = true;
    UstawTytulStrony(AdvOfficePageRozpoznania,
                     TytulZLiczba(QStringLiteral("Rozpoznania"), wierszyWMocy));
    // The rebuilt list has no selection at this point, so the buttons that act on a row go off.
    // They are looked up by object name, and one that is not found is skipped. Doing this before
    // the row is selected again lets a selection handler have the last word.
    for (const char* n : {"ButtonRozUsun", "ButtonKopiujRozpoznanie", "AdvToolButtonRozwiecej"})
        if (auto* w = AdvOfficePageRozpoznania->findChild<QWidget*>(QLatin1String(n)))
            w->setEnabled(false);
    if (wybrany) {
        ListViewRozpoznania->setCurrentItem(wybrany);
        wybrany->setSelected(true);
        ListViewRozpoznania->scrollToItem(wybrany);
    }
}
