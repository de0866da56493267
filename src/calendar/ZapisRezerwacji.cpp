#include "calendar/ZapisRezerwacji.h"

#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <exception>
#include <functional>
#include <vector>

#include "data/db/DbConnection.h"
#include "data/db/RegulaZapisu.h"
#include "data/db/TADOQuery.h"
#include "calendar/FiltryList.h"
#include "data/util/DataCzas.h"
#include "data/util/RezCustoms.h"

namespace mir {

namespace {

// The places taken of a group reservation: every participant's places.
const QString kZajeteTeraz =
    QStringLiteral("(select coalesce(sum(g.liczba), 0) from rez_grupa g where g.IDREZ_S = Schedules.IDREZ)");
// The row's length in whole seconds as it is, its times read as the program reads them (SQLite's own date
// functions misread day numbers and "dd-MM-yyyy"); NULL when either end is missing or no date.
const QString kDlugoscTeraz = QStringLiteral("dlugosc_mir(STARTTIME, ENDTIME)");

QString Data(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy hh:mm")) : QString(); }

// One column the user may change: how it is compared in the statement and told to the user.
struct Kolumna {
    QString Nazwa;      // column
    QString Pole;       // the field as the user knows it
    bool Tekst = false;
    std::function<QVariant(const PolaRezerwacji&)> Wartosc;
    std::function<QString(const PolaRezerwacji&)> Pokaz;
};

const std::vector<Kolumna>& Kolumny()
{
    const auto liczba = [](int PolaRezerwacji::*p) {
        return [p](const PolaRezerwacji& r) { return QVariant(r.*p); };
    };
    const auto pokazLiczbe = [](int PolaRezerwacji::*p) {
        return [p](const PolaRezerwacji& r) { return QString::number(r.*p); };
    };
    // An empty text is bound as '' (a null QString would bind NULL, which equals nothing).
    const auto tekst = [](QString PolaRezerwacji::*p) {
        return [p](const PolaRezerwacji& r) { return QVariant((r.*p).isNull() ? QStringLiteral("") : r.*p); };
    };
    const auto pokazTekst = [](QString PolaRezerwacji::*p) { return [p](const PolaRezerwacji& r) { return r.*p; }; };
    static const std::vector<Kolumna> k = {
        {QStringLiteral("ID_STANOWISKA"), QStringLiteral("Stanowisko"), false, liczba(&PolaRezerwacji::IdStanowiska),
         pokazLiczbe(&PolaRezerwacji::IdStanowiska)},
        // The patient is told by the caption, which names them.
        {QStringLiteral("ID_PACJENTA"), QStringLiteral("Osoba"), false, liczba(&PolaRezerwacji::IdPacjenta),
         pokazTekst(&PolaRezerwacji::Temat)},
        {QStringLiteral("SUBJECT"), QStringLiteral("Osoba"), true, tekst(&PolaRezerwacji::Temat),
         pokazTekst(&PolaRezerwacji::Temat)},
        {QStringLiteral("NOTES"), QStringLiteral("Opis"), true, tekst(&PolaRezerwacji::Notatki),
         pokazTekst(&PolaRezerwacji::Notatki)},
        {QStringLiteral("status"), QStringLiteral("Status"), false, liczba(&PolaRezerwacji::Status),
         [](const PolaRezerwacji& r) { return NazwaStatusuRezerwacji(QString::number(r.Status), RezCustoms()); }},
        {QStringLiteral("Cena"), QStringLiteral("Cena"), false, liczba(&PolaRezerwacji::Cena),
         pokazLiczbe(&PolaRezerwacji::Cena)},
        {QStringLiteral("POTW_SMS"), QStringLiteral("Powiadomienie SMS"), false, liczba(&PolaRezerwacji::PotwSms),
         pokazLiczbe(&PolaRezerwacji::PotwSms)},
        {QStringLiteral("POTW_EMAIL"), QStringLiteral("Powiadomienie e-mail"), false,
         liczba(&PolaRezerwacji::PotwEmail), pokazLiczbe(&PolaRezerwacji::PotwEmail)},
        {QStringLiteral("IMG"), QStringLiteral("Zajęte miejsca"), false, liczba(&PolaRezerwacji::Zajete),
         pokazLiczbe(&PolaRezerwacji::Zajete)},
        {QStringLiteral("typ_rezerwacji"), QStringLiteral("Kolejna wizyta"), false,
         liczba(&PolaRezerwacji::TypRezerwacji), pokazLiczbe(&PolaRezerwacji::TypRezerwacji)},
        {QStringLiteral("REZ_I_MSC"), QStringLiteral("Jednostka kierująca"), true,
         tekst(&PolaRezerwacji::JednostkaKierujaca), pokazTekst(&PolaRezerwacji::JednostkaKierujaca)},
    };
    return k;
}

const QString kPolePoczatku = QStringLiteral("Termin");

// Stored times are wall-clock values: the calendar's local times and the row's zone-less ones are compared by
// their date and time, never as moments, which a time zone would shift.
bool InnyCzas(const QDateTime& a, const QDateTime& b) { return DataCzasNaIso(a) != DataCzasNaIso(b); }
const QString kPoleDlugosci = QStringLiteral("Czas trwania");

// Whether the row's start and end are both times the program reads; true also when this cannot be told.
bool CzasyCzytelne(DbConnection& db, int idRez)
{
    bool ok = true;
    const QVariant v = db.Scalar(
        QStringLiteral("select %1 is not null from Schedules where IDREZ = ?").arg(kDlugoscTeraz), {idRez}, &ok);
    return !ok || v.isNull() || v.toInt() != 0;
}

}  // namespace

bool OdczytajPolaRezerwacji(DbConnection& db, int idRez, PolaRezerwacji& p, QString* blad)
{
    if (blad)
        blad->clear();
    try {
        TADOQuery q(&db);
        q.SetSQL(QStringLiteral("select * from Schedules where IDREZ = ?"));
        q.SetParams({idRez});
        q.Open();
        if (q.Eof())
            return false;
        const auto liczba = [&](const char* nazwa) {
            const TField* f = q.FindField(QString::fromLatin1(nazwa));
            return f ? f->AsInteger() : 0;
        };
        p.IdStanowiska = liczba("ID_STANOWISKA");
        p.IdPacjenta = liczba("ID_PACJENTA");
        p.Temat = q.FieldByName(QStringLiteral("SUBJECT")).AsString();
        p.Notatki = q.FieldByName(QStringLiteral("NOTES")).AsString();
        p.Poczatek = q.FieldByName(QStringLiteral("STARTTIME")).AsDateTime();
        const QDateTime koniec = q.FieldByName(QStringLiteral("ENDTIME")).AsDateTime();
        p.Dlugosc = p.Poczatek.isValid() && koniec.isValid() ? SekundyMiedzy(p.Poczatek, koniec) : 0;
        p.Status = liczba("status");
        p.Cena = liczba("Cena");
        p.PotwSms = liczba("POTW_SMS");
        p.PotwEmail = liczba("POTW_EMAIL");
        p.Zajete = liczba("IMG");
        p.TypRezerwacji = liczba("typ_rezerwacji");
        const TField* msc = q.FindField(QStringLiteral("REZ_I_MSC"));
        p.JednostkaKierujaca = msc ? msc->AsString() : QString();
        return true;
    } catch (const std::exception& e) {
        if (blad)
            *blad = QString::fromUtf8(e.what());
        return false;
    }
}

namespace {

// `ponow`: whether a save refused only because another station stored what the user typed is made once more
// over the row as it is now (once: a row changing on and on is told, not chased).
WynikZapisuRezerwacji ZapiszRezerwacje(DbConnection& db, int idRez, const PolaRezerwacji& odczyt,
                                       const PolaRezerwacji& nowe, int miejsca, bool ponow)
{
    WynikZapisuRezerwacji w;
    const bool grupowa = miejsca > 0;
    QStringList ustaw, warunki;
    QVariantList wartosci, wartosciWarunkow;
    // Which changed fields the statement requires to hold what was read, to name the one that did not.
    std::vector<const Kolumna*> sprawdzane;
    for (const Kolumna& k : Kolumny()) {
        // A group's caption and places taken are counted below, never carried from what was read.
        if (grupowa && (k.Nazwa == QLatin1String("SUBJECT") || k.Nazwa == QLatin1String("IMG")))
            continue;
        const QVariant bylo = k.Wartosc(odczyt), jest = k.Wartosc(nowe);
        if (!PoleEdytowane(bylo, jest))
            continue;
        ustaw << k.Nazwa + QStringLiteral(" = ?");
        wartosci << jest;
        warunki << (k.Tekst ? QStringLiteral("coalesce(%1, '') = ? collate binary").arg(k.Nazwa)
                            : QStringLiteral("coalesce(%1, 0) = ?").arg(k.Nazwa));
        wartosciWarunkow << bylo;
        sprawdzane.push_back(&k);
    }
    const bool nowyPoczatek = InnyCzas(nowe.Poczatek, odczyt.Poczatek);
    const bool nowaDlugosc = nowe.Dlugosc != odczyt.Dlugosc;
    if (nowyPoczatek) {
        ustaw << QStringLiteral("STARTTIME = ?");
        wartosci << DataCzasNaIso(nowe.Poczatek);
        // Compared as read: the same time stored in another form is no change, and a start stored with
        // milliseconds is the start read, which InnyCzas compares to the second.
        warunki << QStringLiteral("czas_mir(STARTTIME) is ?");
        wartosciWarunkow << (odczyt.Poczatek.isValid() ? QVariant(DataCzasNaIso(odczyt.Poczatek)) : QVariant());
    }
    if (nowaDlugosc) {
        warunki << kDlugoscTeraz + QStringLiteral(" is ?");
        wartosciWarunkow << odczyt.Dlugosc;
    }
    if (nowyPoczatek || nowaDlugosc) {
        // The end from the start and the length the row has after this write: a start moved by another
        // station keeps the length typed here, a length changed there moves with the start moved here.
        const QString koniec = QStringLiteral("koniec_mir(%1, %2)")
                                   .arg(nowyPoczatek ? QStringLiteral("?") : QStringLiteral("STARTTIME"),
                                        nowaDlugosc ? QStringLiteral("?") : kDlugoscTeraz);
        QVariantList wartosciKonca;
        if (nowyPoczatek)
            wartosciKonca << DataCzasNaIso(nowe.Poczatek);
        if (nowaDlugosc)
            wartosciKonca << nowe.Dlugosc;
        ustaw << QStringLiteral("ENDTIME = ") + koniec;
        wartosci << wartosciKonca;
        // A start or length the program cannot read gives no end: nothing is written rather than a NULL end.
        warunki << koniec + QStringLiteral(" is not null");
        wartosciWarunkow << wartosciKonca;
    }
    // Participants added or removed change a group's row even when nothing else of it did.
    if (ustaw.isEmpty() && !(grupowa && nowe.Zajete != odczyt.Zajete)) {
        // Nothing to write; a row that is gone is still told as gone.
        QString blad;
        if (OdczytajPolaRezerwacji(db, idRez, w.Teraz, &blad)) {
            w.Wynik = WynikZapisuRezerwacji::Zapisano;
        } else if (blad.isEmpty()) {
            w.Wynik = WynikZapisuRezerwacji::Usunieta;
        } else {
            w.Wynik = WynikZapisuRezerwacji::Niezapisana;
            w.Blad = blad;
        }
        return w;
    }
    if (grupowa) {
        ustaw << QStringLiteral("IMG = ") + kZajeteTeraz
              << QStringLiteral("SUBJECT = printf('%d / %d   (%d)', %1, ?, ? - %1)").arg(kZajeteTeraz);
        wartosci << miejsca << miejsca;
    }
    QString sql = QStringLiteral("update Schedules set ") + ustaw.join(QStringLiteral(", "))
                  + QStringLiteral(" where IDREZ = ?");
    for (const QString& warunek : warunki)
        sql += QStringLiteral(" and ") + warunek;
    QVariantList parametry = wartosci;
    parametry << idRez << wartosciWarunkow;

    if (!db.Exec(sql, parametry, &w.Blad)) {
        w.Wynik = WynikZapisuRezerwacji::Niezapisana;
        return w;
    }
    const bool zapisano = db.Changes() == 1;
    QString blad;
    if (!OdczytajPolaRezerwacji(db, idRez, w.Teraz, &blad)) {
        if (!blad.isEmpty()) {
            w.Wynik = zapisano ? WynikZapisuRezerwacji::Zapisano : WynikZapisuRezerwacji::Niezapisana;
            w.Blad = blad;
            if (zapisano)
                w.Teraz = nowe;
            return w;
        }
        w.Wynik = WynikZapisuRezerwacji::Usunieta;
        return w;
    }
    if (zapisano) {
        w.Wynik = WynikZapisuRezerwacji::Zapisano;
        return w;
    }
    w.Wynik = WynikZapisuRezerwacji::Zmieniona;
    // A field another station changed to exactly what the user typed is nothing to overwrite: no conflict.
    bool jakWpisane = false;
    for (const Kolumna* k : sprawdzane) {
        if (!PoleEdytowane(k->Wartosc(odczyt), k->Wartosc(w.Teraz)))
            continue;
        if (!PoleEdytowane(k->Wartosc(nowe), k->Wartosc(w.Teraz))) {
            jakWpisane = true;
            continue;
        }
        w.Pole = k->Pole;
        w.WartoscTeraz = k->Pokaz(w.Teraz);
        return w;
    }
    if (nowyPoczatek && InnyCzas(w.Teraz.Poczatek, odczyt.Poczatek)) {
        if (InnyCzas(w.Teraz.Poczatek, nowe.Poczatek)) {
            w.Pole = kPolePoczatku;
            w.WartoscTeraz = Data(w.Teraz.Poczatek);
            return w;
        }
        jakWpisane = true;
    }
    if (nowaDlugosc && w.Teraz.Dlugosc != odczyt.Dlugosc) {
        if (w.Teraz.Dlugosc != nowe.Dlugosc) {
            w.Pole = kPoleDlugosci;
            w.WartoscTeraz = QStringLiteral("%1 min").arg(w.Teraz.Dlugosc / 60);
            return w;
        }
        jakWpisane = true;
    }
    // The rest of the user's change, measured against the row now; the fields already as typed are no change.
    if (jakWpisane && ponow)
        return ZapiszRezerwacje(db, idRez, w.Teraz, PolaDoPonowienia(odczyt, nowe, w.Teraz), miejsca, false);
    w.Wynik = WynikZapisuRezerwacji::Niezapisana;
    if ((nowyPoczatek || nowaDlugosc) && !CzasyCzytelne(db, idRez)) {
        w.Blad = kCzasRezerwacjiNieczytelny;
        return w;
    }
    // Changed and changed back between the write and this read: nothing to name, so nothing is claimed to
    // have changed; the user may save again.
    w.Blad = QStringLiteral("Rezerwację zmieniano w międzyczasie na innym stanowisku.");
    return w;
}

}  // namespace

WynikZapisuRezerwacji ZapiszZmianyRezerwacji(DbConnection& db, int idRez, const PolaRezerwacji& odczyt,
                                             const PolaRezerwacji& nowe, int miejsca)
{
    return ZapiszRezerwacje(db, idRez, odczyt, nowe, miejsca, true);
}

PolaRezerwacji PolaDoPonowienia(const PolaRezerwacji& odczyt, const PolaRezerwacji& nowe,
                                const PolaRezerwacji& teraz)
{
    const auto wybierz = [&](auto PolaRezerwacji::*p) { return nowe.*p != odczyt.*p ? nowe.*p : teraz.*p; };
    PolaRezerwacji w;
    w.IdStanowiska = wybierz(&PolaRezerwacji::IdStanowiska);
    w.IdPacjenta = wybierz(&PolaRezerwacji::IdPacjenta);
    w.Temat = wybierz(&PolaRezerwacji::Temat);
    w.Notatki = wybierz(&PolaRezerwacji::Notatki);
    w.Poczatek = InnyCzas(nowe.Poczatek, odczyt.Poczatek) ? nowe.Poczatek : teraz.Poczatek;
    w.Dlugosc = wybierz(&PolaRezerwacji::Dlugosc);
    w.Status = wybierz(&PolaRezerwacji::Status);
    w.Cena = wybierz(&PolaRezerwacji::Cena);
    w.PotwSms = wybierz(&PolaRezerwacji::PotwSms);
    w.PotwEmail = wybierz(&PolaRezerwacji::PotwEmail);
    w.Zajete = wybierz(&PolaRezerwacji::Zajete);
    w.TypRezerwacji = wybierz(&PolaRezerwacji::TypRezerwacji);
    w.JednostkaKierujaca = wybierz(&PolaRezerwacji::JednostkaKierujaca);
    return w;
}

QString TekstZmianyNaInnymStanowisku(const QString& pole, const QString& wartoscTeraz)
{
    return QStringLiteral("Rezerwację zmieniono w międzyczasie na innym stanowisku: pole „%1” ma teraz wartość "
                          "„%2”.\n\nTwoich zmian nie zapisano. Sprawdź obecny stan rezerwacji i wprowadź je "
                          "ponownie.")
        .arg(pole, WycinekWartosci(wartoscTeraz));
}

QString TekstZmianyNaInnymStanowisku(const WynikZapisuRezerwacji& w)
{
    return TekstZmianyNaInnymStanowisku(w.Pole, w.WartoscTeraz);
}

}  // namespace mir
