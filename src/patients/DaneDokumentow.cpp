/*
 * Turns the current row of a patient query into the texts that prefill document dialogs.
 * CzytajPacjentaDokumentu copies the columns through Pole, which tolerates missing ones, and takes
 * the composed names and address from shared helpers. It then derives both age texts from the
 * birth date just read. The remaining functions work on plain text and need no query.
 */
#include "patients/DaneDokumentow.h"

#include "data/util/Daty.h"
#include "data/db/MirovelBazaModule.h"
#include "data/slowniki/RekordyPacjenta.h"
#include "data/db/TADOQuery.h"

namespace {

// A closed or empty query and a column missing from the select all give an empty text, so queries
// with different column lists can be used.
QString Pole(mir::TADOQuery& q, const char* nazwa)
{
    if (!q.Active() || q.IsEmpty())
        return QString();
    mir::TField* f = q.FindField(QString::fromLatin1(nazwa));
    return f ? f->AsString() : QString();
}

}  // namespace

PacjentDokumentu CzytajPacjentaDokumentu(TMirDM& dm, mir::TADOQuery& q, const QDate& dzisiaj)
{
    PacjentDokumentu p;
    if (!q.Active() || q.IsEmpty())
        return p;
    mir::TField* id = q.FindField(QStringLiteral("IDKARTY"));
    p.IdKarty = id && !id->IsNull() ? id->AsInteger() : -1;
    p.NazwiskoImie = NazwiskoImiePacjenta(dm, false, &q);
    p.ImieNazwisko = NazwiskoImiePacjenta(dm, true, &q);
    p.Imie = Pole(q, "imie");
    p.Nazwisko = Pole(q, "nazwisko");
    p.Adres = AdresPacjenta(dm, q, true, true);
    p.Pesel = Pole(q, "pesel");
    p.Telefon = Pole(q, "TELEFON");
    p.DataUrodzenia = Pole(q, "dataurodzenia");
    p.Dokument = Pole(q, "dokument");
    p.KodPocztowy = Pole(q, "kodpocztowy");
    // The column adres supplies the town alone; the composed address is in Adres.
    p.Miejscowosc = Pole(q, "adres");
    p.Ulica = Pole(q, "ulica");
    p.UlicaNumer = Pole(q, "UlicaNumer");
    p.PracaDane = Pole(q, "PRACA_DANE");
    p.PracaDzial = Pole(q, "PRACA_DZIAL");
    p.PracaStanowisko = Pole(q, "PRACA_STANOWISKO");
    p.Wiek = WiekDokumentu(p.DataUrodzenia, false, dzisiaj);
    p.WiekLiczba = WiekDokumentu(p.DataUrodzenia, true, dzisiaj);
    return p;
}

QString WiekDokumentu(const QString& dataUrodzenia, bool liczba, const QDate& dzisiaj)
{
    QDate urodzenie;
    if (!ParsujDate(dataUrodzenia, urodzenie))
        return QString();
    return OpisWieku(urodzenie, false, liczba, dzisiaj, false, dzisiaj);
}

QString SlowoPlci(const QString& pesel, bool biernik)
{
    // More than 10 characters are required, which also keeps the access to index 9 within the
    // text.
    if (pesel.size() <= 10)
        return QString();
    const QChar c = pesel.at(9);
    const bool kobieta = c >= QLatin1Char('0') && c <= QLatin1Char('9') && (c.unicode() - '0') % 2 == 0;
    if (kobieta)
        return biernik ? QStringLiteral("żeńską") : QStringLiteral("żeńska");
    return biernik ? QStringLiteral("męską") : QStringLiteral("męska");
}

QString BezPodwojnychSpacji(const QString& tekst)
{
    QString t = tekst;
    // One pass is not enough: four spaces become two, and only the second pass leaves one.
    while (t.contains(QLatin1String("  ")))
        t.replace(QLatin1String("  "), QLatin1String(" "));
    return t;
}
