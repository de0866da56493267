/*
 * Reads the diagnoses and procedures of many visits in batches, so that a long card costs few
 * queries. The type of a row decides its way: procedures go straight into the caller's result,
 * while diagnosis texts gather in a local table and are joined into one string per visit after the
 * last batch. Both keep the row order set by the SQL. A failing query ends the reading, but what
 * was gathered is still joined.
 */
#include "print/DaneKartyPacjenta.h"

#include "data/db/DbConnection.h"
#include "data/db/TADOQuery.h"
#include "data/util/Teksty.h"
#include "data/slowniki/RekordyPacjenta.h"

#include <QtCore/QStringList>

namespace mir::druk {

namespace {

// Bound values per statement; far below any limit SQLite sets on them.
constexpr int kWizytNaZapytanie = 500;

}  // namespace

bool CzytajProceduryWizyt(DbConnection& db, const QVector<int>& wizyty, bool nazwyICD10,
                          QHash<int, ProceduryWizytyKarty>& wynik)
{
    wynik.clear();
    QHash<int, QStringList> rozpoznania;
    bool ok = true;
    for (int od = 0; od < wizyty.size(); od += kWizytNaZapytanie) {
        // mid() cuts the last batch short: 1200 ids make batches of 500, 500 and 200.
        const QVector<int> czesc = wizyty.mid(od, kWizytNaZapytanie);
        QStringList znaki;
        QVariantList wartosci;
        for (int id : czesc) {
            znaki << QStringLiteral("?");
            wartosci << id;
        }
        TADOQuery q(&db);
        // The three-argument arg() fills its places in one pass, so a % inside a condition's text
        // is not taken for a place.
        q.SetSQL(QStringLiteral("select ID_PROC_WIZYTA, typ_proc, kod_procedury, nazwa_proc, dotyczy, wydruk "
                                "from procedury where ID_PROC_WIZYTA in (%1) and (%2 or %3) "
                                "order by ID_PROC_WIZYTA, id_procedury desc")
                     .arg(znaki.join(QLatin1Char(',')), WarunekWierszyWMocy(RodzajWierszyWizyty::Procedury),
                          WarunekWierszyWMocy(RodzajWierszyWizyty::Rozpoznania)));
        q.SetParams(wartosci);
        try {
            q.Open();
            TField& fWizyta = q.FieldByName(QStringLiteral("ID_PROC_WIZYTA"));
            TField& fTyp = q.FieldByName(QStringLiteral("typ_proc"));
            TField& fKod = q.FieldByName(QStringLiteral("kod_procedury"));
            TField& fNazwa = q.FieldByName(QStringLiteral("nazwa_proc"));
            TField& fDotyczy = q.FieldByName(QStringLiteral("dotyczy"));
            TField& fWydruk = q.FieldByName(QStringLiteral("wydruk"));
            for (; !q.Eof(); q.Next()) {
                const int wizyta = fWizyta.AsInteger();
                const int typ = fTyp.AsInteger();
                // Types 1000 to 1099 with a code are diagnoses. Type 1100 and above, or a
                // diagnosis without a code, is dropped, so a visit with only such rows gets no
                // entry.
                if (typ >= 1000) {
                    const QString kod = fKod.AsString();
                    if (typ <= 1099 && !kod.isEmpty())
                        rozpoznania[wizyta]
                            << (nazwyICD10 ? PrzytnijOdstepy(kod + QLatin1Char(' ') + fNazwa.AsString()) : kod);
                    continue;
                }
                wynik[wizyta].Procedury.append(
                    ProceduraKarty{fNazwa.AsString(), fKod.AsString(), fDotyczy.AsString(), fWydruk.AsInteger()});
            }
        } catch (const DbError&) {
            ok = false;
            break;
        }
    }
    // The [] on the result also creates the entry of a visit that has diagnoses but no procedures.
    for (auto it = rozpoznania.cbegin(); it != rozpoznania.cend(); ++it)
        wynik[it.key()].Rozpoznania =
            PrzytnijOdstepy(it.value().join(nazwyICD10 ? QStringLiteral("\r\n") : QStringLiteral(", ")));
    return ok;
}

}  // namespace mir::druk
