/*
 * Reads one patient's row from the database, lists the months of supply and splits a device entry.
 * The three functions are independent and share no state. Only the row reader can fail, and it
 * answers std::exception errors with false.
 */
#include "forms/DokumentyUrzedowe.h"

#include "data/db/DbConnection.h"
#include "data/db/TADOQuery.h"

#include <exception>

namespace mir {

bool CzytajWierszKartoteki(DbConnection& db, int idKarty, WierszKartoteki& wynik)
{
    try {
        TADOQuery q(&db);
        q.SetSQL(QStringLiteral("select * from kartoteka where IDKARTY=?"));
        q.SetParams({idKarty});
        q.Open();
        if (q.IsEmpty())
            return false;
        // A column missing from the result yields an empty string, so the other items are still
        // read.
        const auto pole = [&q](const char* nazwa) {
            TField* f = q.FindField(QString::fromLatin1(nazwa));
            return f ? f->AsString() : QString();
        };
        WierszKartoteki w;
        w.Nazwisko = pole("Nazwisko");
        w.Imie = pole("imie");
        w.Pesel = pole("pesel");
        w.Dokument = pole("dokument");
        w.DataUrodzenia = pole("dataurodzenia");
        w.KodPocztowy = pole("kodpocztowy");
        w.Miejscowosc = pole("adres");
        w.Ulica = pole("ulica");
        w.UlicaNumer = pole("ulicanumer");
        // Copied only after every item was read, so an exception part-way leaves the caller's
        // record alone.
        wynik = w;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QStringList MiesiaceZaopatrzenia(const QDate& dzis)
{
    QStringList miesiace;
    const QDate pierwszy(dzis.year(), dzis.month(), 1);
    // November gives 11 of this year up to 04 of the next.
    for (int i = 0; i < 6; ++i)
        miesiace << pierwszy.addMonths(i).toString(QStringLiteral("MM-yyyy"));
    return miesiace;
}

WpisWyrobu PodzielWpisWyrobu(const QString& wpis)
{
    const int spacja = wpis.indexOf(QLatin1Char(' '));
    if (spacja < 0)
        return {QString(), wpis.trimmed()};
    return {wpis.left(spacja + 1).trimmed(), wpis.mid(spacja).trimmed()};
}

}  // namespace mir
