/*
 * Keeps one station's description templates in memory, and reads and stores a station's consent
 * template. WczytajSzablonyOpisow empties the shared cache BiezaceSzablony, runs one query, leaves
 * out rows meant for other stations or station types, and records which station the cache now
 * serves. CzyPrzeladowac compares that record with the station in use, so ask it before a lookup
 * and run the loader when it returns true. The consent functions bypass the cache and work on the
 * station's row in STANOWISKA.
 */
#include "data/slowniki/SzablonyOpisow.h"

#include "data/db/MirovelBazaModule.h"
#include "data/db/ZapisPolOkna.h"

using mir::TADOQuery;

SzablonyOpisow BiezaceSzablony;

void SzablonyOpisow::UstawStan(int idStanowiska, bool przeladuj)
{
    m_idStanowiska = idStanowiska;
    m_przeladuj = przeladuj;
}

bool SzablonyOpisow::CzyPrzeladowac(int idStanowiska)
{
    // The mark is sticky: once set it stays until UstawStan clears it, even if the caller goes
    // back to the earlier station. Before the first load the id is -100, so asking for station 5
    // sets it.
    if (!m_przeladuj && m_idStanowiska != idStanowiska)
        m_przeladuj = true;
    return m_przeladuj;
}

SzablonOpisu SzablonyOpisow::Szablon(int idSzablonu) const
{
    for (const SzablonOpisu& s : m_lista)
        if (s.IDSZABLON == idSzablonu)
            return s;
    return {};
}

SzablonOpisu SzablonyOpisow::Pozycja(int i) const
{
    if (i < 0 || i >= m_lista.size())
        return {};
    return m_lista.at(i);
}

bool WczytajSzablonyOpisow(TMirDM& dm, int idStanowiska, const QString& typStanowiska)
{
    BiezaceSzablony.Wyczysc();
    TADOQuery& q = dm.ADOQuery;
    bool ok = TMirDM::Wykonaj(
        q, QStringLiteral("select * from SZABLONY_OPISOW where (TYP=0 or TYP = 12 or TYP = 13 or TYP=14) "
                          "order by NAZWA_SZAB"),
        true);
    if (ok) {
        try {
            auto T = [&q](const char* pole) { return q.FieldByName(QLatin1String(pole)).AsString(); };
            auto I = [&q](const char* pole) { return q.FieldByName(QLatin1String(pole)).AsInteger(); };
            for (; !q.Eof(); q.Next()) {
                SzablonOpisu s;
                s.IDSZABLON = I("IDSZABLON");
                s.NAZWA_SZAB = T("NAZWA_SZAB");
                s.NAZWA_WIZYTY = T("NAZWA_WIZYTY");
                s.TYP = I("TYP");
                if (s.TYP != 12 && s.TYP != 13 && s.TYP != 14)
                    s.TRESC = T("TRESC");
                s.KWOTA = I("KWOTA");
                s.KWOTA_GR = I("KWOTA_GR");
                s.kod_procedury = T("kod_procedury");
                s.stawkaVat = T("stawkaVat");
                s.LiczbaPunktow = q.FieldByName(QStringLiteral("LiczbaPunktow")).AsFloat();
                // A negative STAN_ID becomes 0 and so means no limit to one station.
                s.STAN_ID = qMax(0, I("STAN_ID"));
                s.STAN_TYP = T("STAN_TYP");
                // With idStanowiska 5, a row with STAN_ID 7 is skipped; rows with 0 or 5 go on to
                // the type test.
                if (s.STAN_ID > 0 && s.STAN_ID != idStanowiska)
                    continue;
                if (!s.STAN_TYP.isEmpty() && s.STAN_TYP != typStanowiska)
                    continue;
                BiezaceSzablony.Dodaj(s);
            }
        } catch (const std::exception&) {
            // An error halfway through the rows counts as a failed load, so the templates already
            // added are dropped below.
            ok = false;
        }
    }
    if (!ok) {
        // Not marked as loaded: an empty menu must not stick for the rest of the session.
        BiezaceSzablony.Wyczysc();
        BiezaceSzablony.UstawStan(-100, true);
        return false;
    }
    BiezaceSzablony.UstawStan(idStanowiska, false);
    return true;
}

QList<mir::PoleOkna> CzytajSzablonZgody(TMirDM& dm, int idStanowiska)
{
    const QStringList kolumny{QStringLiteral("NAZWA_LEKARZA"), QStringLiteral("SzablonZgody")};
    const QVariantList w = mir::CzytajPolaWiersza(dm.ADOBazaMirovel, QStringLiteral("STANOWISKA"),
                                                  QStringLiteral("IDST"), idStanowiska, kolumny);
    if (w.isEmpty())
        return {};
    // The indexes into w follow the order of kolumny, so the two must be changed together.
    return {{kolumny[0], QStringLiteral("Imię i nazwisko lekarza"), w[0], w[0].toString(), w[0].toString()},
            {kolumny[1], QStringLiteral("Szablon zgody"), w[1], w[1].toString(), w[1].toString()}};
}

bool ZapiszSzablonZgody(TMirDM& dm, int idStanowiska, QList<mir::PoleOkna>& pola)
{
    return mir::ZapiszPolaOkna(dm.ADOBazaMirovel, QStringLiteral("STANOWISKA"), QStringLiteral("IDST"), idStanowiska,
                               pola);
}
