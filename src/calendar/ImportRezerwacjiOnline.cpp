/*
 * Brings the stored internet reservations of one station and day in line with a list of bookings
 * by marking and sweeping. Within one transaction the day's internet reservations get mark 2, the
 * listed bookings are updated or inserted with mark 1, and what still carries 2 is deleted unless
 * its visit is finished. With A and B stored and B and C in the list, B returns to 1, C is
 * inserted and A is deleted. An empty list is the special case: it is confirmed through a callback
 * before the transaction opens.
 */
#include "calendar/ImportRezerwacjiOnline.h"

#include <QtCore/QStringList>
#include <QtCore/QUuid>
#include <QtCore/QVariantList>

#include "data/util/DataCzas.h"
#include "data/db/MirovelBazaModule.h"

namespace {

// The internet reservations of the station's day; its three values follow every statement's own.
const QString kDzien = QStringLiteral(" ID_STANOWISKA = ? and REZ_I = 1 and STARTTIME >= ? and STARTTIME < ?");
// Of them, those an import may delete: a finished visit's reservation stays.
const QString kDoUsuniecia = QStringLiteral(" REZ_I_STATUS = 2 and coalesce(status, 0) <> 2 and") + kDzien;

// Trimming removes the space left over when one of the names is empty; the cut keeps the subject
// within the length limit kTemat.
QString Temat(const RezerwacjaOnlineItem& r)
{
    return (r.Imie + QLatin1Char(' ') + r.Nazwisko).trimmed().left(dlugosci_rezerwacji_online::kTemat);
}

// Starts from a fresh result, so a failure reports Ok and Zapisano as false even if rows had been
// written before the transaction was abandoned.
WynikImportuOnline Blad(const QString& tekst)
{
    WynikImportuOnline w;
    w.Blad = tekst;
    return w;
}

}  // namespace

QString PytanieOUsuniecieRezerwacjiOnline(int n)
{
    return QStringLiteral("Serwis nie zwrócił żadnych rezerwacji na ten dzień. Czy usunąć %1 rezerwacji "
                          "internetowych?")
        .arg(n);
}

WynikImportuOnline ImportujRezerwacjeOnline(TMirDM& dm, int idst, const QDate& dzien,
                                            const RezerwacjaOnlineItemLista& lista,
                                            const std::function<bool(int)>& usunac)
{
    mir::DbConnection& db = dm.ADOBazaMirovel;
    // The order must match the question marks in kDzien. The day is half open: for 10 May it takes
    // starts from 10 May up to, but not including, 11 May.
    const QVariantList dzienP = {idst, mir::DataNaIsoDzien(dzien), mir::DataNaIsoDzien(dzien.addDays(1))};
    WynikImportuOnline wynik;
    wynik.Liczba = int(lista.size());

    if (lista.isEmpty()) {
        // The service may have answered empty by mistake: the whole day is not deleted unasked.
        bool ok = false;
        // The marks are not set yet, so REZ_I_STATUS cannot be tested here. With an empty list the
        // whole day would end up marked, so this count equals what the sweep would delete.
        const int n = db.Scalar(QStringLiteral("select count(*) from Schedules where coalesce(status, 0) <> 2 and") +
                                    kDzien,
                                dzienP, &ok)
                          .toInt();
        if (!ok)
            return Blad(QStringLiteral("Wystąpił błąd podczas usuwania anulowanych rezerwacji internetowych!"));
        // A missing callback counts as a refusal. Refusing is a success with nothing written, not
        // an error.
        if (n > 0 && !(usunac && usunac(n))) {
            wynik.Ok = true;
            return wynik;
        }
    }

    // Opened only after the question, so no transaction stays open while the user decides.
    mir::DbTransaction t(db);
    if (!t.Started())
        return Blad(QStringLiteral("Wystąpił błąd podczas zmiany statusu rezerwacji na [2]!"));
    // Must come before the loop, which takes the mark off again for the bookings still listed.
    if (!db.Exec(QStringLiteral("update Schedules set REZ_I_STATUS = 2 where") + kDzien, dzienP))
        return Blad(QStringLiteral("Wystąpił błąd podczas zmiany statusu rezerwacji na [2]!"));

    for (const PozycjaRezerwacjiOnline& p : lista) {
        const RezerwacjaOnlineItem& r = p.Rezerwacja;
        bool ok = false;
        // Not limited to the day or station, so a booking moved from another day is found and
        // updated instead of inserted twice. If several rows share the number, the lowest IDREZ is
        // used. The ok flag tells a failed query from an empty result.
        const QVariant idrez = db.Scalar(
            QStringLiteral("select IDREZ from Schedules where REZ_I_ID = ? order by IDREZ limit 1"), {r.IdRezerwacjiOnline},
            &ok);
        if (!ok)
            return Blad(QStringLiteral("Wystąpił błąd podczas wyszukiwania rezerwacji internetowej o ID: ") +
                        QString::number(r.IdRezerwacjiOnline));
        const QString poczatek = mir::DataCzasNaIso(r.Poczatek), koniec = mir::DataCzasNaIso(r.Koniec);
        QString blad;
        bool zapisane;
        if (idrez.isNull()) {
            // The new row starts with status 0 and mark 1, so the sweep below leaves it alone. Its
            // ID_PACJENTA of -100 is not above zero, which the update branch reads as not tied to
            // a patient.
            zapisane = db.Exec(
                QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, status, REZ_I_STATUS, ID_PACJENTA, "
                               "STARTTIME, ENDTIME, SUBJECT, NOTES, REZ_I, REZ_I_ID, REZ_I_NAZ, REZ_I_IMIE, REZ_I_MSC, "
                               "REZ_I_TEL, REZ_I_MAIL) values (?, ?, 0, 1, -100, ?, ?, ?, ?, 1, ?, ?, ?, NULL, ?, ?)"),
                {QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), idst, poczatek, koniec, Temat(r), r.Usluga,
                 r.IdRezerwacjiOnline, r.Nazwisko, r.Imie, r.Telefon, r.Email},
                &blad);
        } else {
            // A finished reservation keeps everything but the mark; one tied to a patient keeps the patient,
            // its subject and the patient's referring unit; any other is the booking again.
            const auto jesli = [](const char* warunek, const char* kolumna, const char* wartosc) {
                // With "NOTES" and "?" it gives "NOTES = case when coalesce(status, 0) = 2 then
                // NOTES else ? end". Keeping the old value inside the statement saves reading the
                // row first and leaves the number of question marks constant.
                return QStringLiteral("%2 = case when %1 then %2 else %3 end").arg(
                    QLatin1String(warunek), QLatin1String(kolumna), QLatin1String(wartosc));
            };
            const char* zakonczona = "coalesce(status, 0) = 2";
            // SQL evaluates the right-hand sides on the row as it was, so resetting ID_PACJENTA in
            // the same update does not influence the test for SUBJECT.
            const char* zPacjentem = "(coalesce(status, 0) = 2 or coalesce(ID_PACJENTA, 0) > 0)";
            const QStringList pola = {
                QStringLiteral("REZ_I_STATUS = 1"),
                jesli(zakonczona, "STARTTIME", "?"),
                jesli(zakonczona, "ENDTIME", "?"),
                jesli(zakonczona, "NOTES", "?"),
                jesli(zakonczona, "REZ_I_NAZ", "?"),
                jesli(zakonczona, "REZ_I_IMIE", "?"),
                jesli(zakonczona, "REZ_I_TEL", "?"),
                jesli(zakonczona, "REZ_I_MAIL", "?"),
                jesli(zakonczona, "REZ_I", "1"),
                jesli(zPacjentem, "SUBJECT", "?"),
                jesli(zPacjentem, "REZ_I_MSC", "NULL"),
                jesli(zPacjentem, "ID_PACJENTA", "-100"),
            };
            // The eight values follow the question marks in pola from top to bottom, with the row
            // number last. Reordering pola means reordering them too.
            zapisane = db.Exec(QStringLiteral("update Schedules set ") + pola.join(QStringLiteral(", ")) +
                                   QStringLiteral(" where IDREZ = ?"),
                               {poczatek, koniec, r.Usluga, r.Nazwisko, r.Imie, r.Telefon, r.Email, Temat(r), idrez},
                               &blad);
        }
        if (!zapisane)
            return Blad(blad);
        // Set for a refreshed booking even when its data did not change.
        wynik.Zapisano = true;
    }

    // Runs after the loop, when only bookings absent from the list still carry mark 2. Finished
    // ones are left in place with that mark.
    if (!db.Exec(QStringLiteral("delete from Schedules where") + kDoUsuniecia, dzienP)) {
        return Blad(QStringLiteral("Wystąpił błąd podczas usuwania anulowanych rezerwacji internetowych!"));
    }
    // Refers to the delete just executed, so no other statement may come between.
    if (db.Changes() > 0)
        wynik.Zapisano = true;
    QString blad;
    // Success is reported only after the commit; until then the changes are provisional.
    if (!t.Commit(&blad))
        return Blad(blad);
    wynik.Ok = true;
    return wynik;
}
