/*
 * Deletes a patient and the dependent rows in one transaction, but only when no visit refers to
 * the patient. Every return before Commit leaves the transaction uncommitted. The outcome is an
 * enum that the second function turns into a message for the user, while `blad` carries the
 * database's own reason.
 */
#include "patients/UsuwaniePacjenta.h"

#include "data/db/DbConnection.h"

WynikUsuwaniaPacjenta UsunPacjenta(mir::DbConnection& db, int idPacjenta, QString* blad)
{
    mir::DbTransaction t(db);
    if (!t.Started()) {
        if (blad)
            *blad = db.LastError();
        return WynikUsuwaniaPacjenta::Blad;
    }
    // Counted inside the transaction: no visit can be added between the check and the delete.
    bool ok = false;
    const QVariant wizyty =
        db.Scalar(QStringLiteral("select count(*) from wizyty where IDKARTYWIZYTY=?"), {idPacjenta}, &ok);
    if (!ok) {
        if (blad)
            *blad = db.LastError();
        return WynikUsuwaniaPacjenta::Blad;
    }
    // Refusal is not an error, so `blad` stays untouched here.
    if (wizyty.toInt() != 0)
        return WynikUsuwaniaPacjenta::MaWizyty;
    // The patient row goes last, after the rows that refer to it. Each statement takes the patient
    // id as its single parameter.
    static const char* const kPolecenia[] = {
        "delete from wyniki where idpac=?",
        "delete from karty_trans where id_kt_pac=?",
        "delete from karty where id_pac_kar=?",
        "delete from kartoteka where IDKARTY=?",
    };
    for (const char* sql : kPolecenia)
        if (!db.Exec(QString::fromLatin1(sql), {idPacjenta}, blad))
            return WynikUsuwaniaPacjenta::Blad;
    return t.Commit(blad) ? WynikUsuwaniaPacjenta::Usunieto : WynikUsuwaniaPacjenta::Blad;
}

QString KomunikatUsuwaniaPacjenta(WynikUsuwaniaPacjenta wynik)
{
    switch (wynik) {
    case WynikUsuwaniaPacjenta::MaWizyty:
        return QStringLiteral("Nie można usunąć wybranej osoby, ponieważ do osoby dopisane są już wizyty!");
    case WynikUsuwaniaPacjenta::Blad:
        return QStringLiteral("Nie udało się usunąć pacjenta.");
    case WynikUsuwaniaPacjenta::Usunieto:
        break;
    }
    return {};
}
