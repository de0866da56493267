/*
 * Builds the SQL text of the person list together with the values for its "?" marks; running the
 * query is left to the caller. ZapytanieFiltruOsob adds one condition for each non-empty filter
 * text and stores its value in the same step, so the order of the marks and the order of Parametry
 * stay equal.
 */
#include "patients/ListaOsob.h"

#include "data/db/SqlFunkcje.h"

bool FiltryListyOsob::Puste() const
{
    return Karta.isEmpty() && Nazwisko.isEmpty() && Imie.isEmpty() && Pesel.isEmpty() && Adres.isEmpty()
           && Telefon.isEmpty() && JednostkaKierujaca.isEmpty();
}

QString PoczatkoweZapytanieListyOsob()
{
    return QStringLiteral("select * from kartoteka where archiwum=0 order by nazwisko, imie");
}

ZapytanieListyOsob ZapytanieFiltruOsob(const FiltryListyOsob& f, bool wersjaIrlandzka, const QString& sortowanie)
{
    ZapytanieListyOsob z;
    // The condition that is true for each row lets every filter start with " and " and keeps the
    // SQL valid when all filters are empty.
    QString warunki = QStringLiteral(" 1=1 ");
    const auto poczatek = [&](const char* kolumna, const QString& tekst) {
        if (tekst.isEmpty())
            return;
        // The surname has an index: its range serves a prefix search.
        if (qstrcmp(kolumna, "NAZWISKO") == 0) {
            warunki += QStringLiteral(" and ") + mir::WarunekPrefiksu(QStringLiteral("NAZWISKO"), tekst, z.Parametry);
            return;
        }
        warunki += QStringLiteral(" and ") + QLatin1String(kolumna) + QStringLiteral(" like ? ESCAPE '\\'");
        // The "%" is added after escaping, so it stays a wildcard while a "%" typed by the user
        // does not.
        z.Parametry << mir::EscapujLike(tekst) + QLatin1Char('%');
    };
    const auto zawiera = [&](const char* kolumna, const QString& tekst) {
        if (tekst.isEmpty())
            return;
        warunki += QStringLiteral(" and ") + QLatin1String(kolumna) + QStringLiteral(" like ? ESCAPE '\\'");
        z.Parametry << QLatin1Char('%') + mir::EscapujLike(tekst) + QLatin1Char('%');
    };
    poczatek("KARTA", f.Karta);
    poczatek("NAZWISKO", f.Nazwisko);
    poczatek("IMIE", f.Imie);
    poczatek(wersjaIrlandzka ? "dataUrodzenia" : "PESEL", f.Pesel);
    zawiera("ADRES", f.Adres);
    zawiera("TELEFON", f.Telefon);
    zawiera("LekarzProwadzacy", f.JednostkaKierujaca);
    // `sortowanie` is joined on as it is, so it must bring its own leading blank.
    z.Sql = QStringLiteral("select * from KARTOTEKA where ") + warunki
            + (sortowanie.isEmpty() ? QStringLiteral(" order by NAZWISKO, IMIE") : sortowanie);
    return z;
}

// A cost of 0 or below gives 1, 80 stays 80.
int KwotaWizytyRachunku(int koszt) { return koszt > 0 ? koszt : 1; }
