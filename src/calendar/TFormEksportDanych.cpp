/*
 * Asks the online booking service for one employee's bookings over a date range and turns the JSON
 * answer into a list. WczytajRezerwacjeOnline first checks the address and the texts it will send,
 * then makes the request and sorts failures into messages kept in OstatniBlad. An answer with a
 * 2xx status goes to CzytajRezerwacjeOnline, which reads the array booking by booking and accepts
 * it whole or not at all. The address, display name and authorities' file come from Serwis, filled
 * from the settings or by the caller.
 */
#include "calendar/TFormEksportDanych.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

#include "calendar/Json_sdk.h"
#include "data/util/DataCzas.h"
#include "data/net/PobieranieHTTP.h"
#include "data/util/Teksty.h"
#include "shell/PolaUstawien.h"
#include "shell/Ustawienia.h"

namespace {

namespace dl = dlugosci_rezerwacji_online;

const QString kBlednaOdpowiedz = QStringLiteral("Błędna odpowiedź!");

// The pattern wants two digits on each side of the colon and hours up to 23, so "9:30" gives an
// invalid QTime, which CzytajRezerwacje tests for.
QTime Godzina(const QString& t)
{
    static const QRegularExpression wzor(QStringLiteral("^([01][0-9]|2[0-3]):([0-5][0-9])$"));
    const QRegularExpressionMatch m = wzor.match(t);
    return m.hasMatch() ? QTime(m.captured(1).toInt(), m.captured(2).toInt()) : QTime();
}

// The pattern tests only the shape: 2023-02-30 passes it, but the QDate built from it is invalid
// and the caller refuses the booking.
QDate Dzien(const QString& t)
{
    static const QRegularExpression wzor(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const QRegularExpressionMatch m = wzor.match(t);
    return m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
}

bool ZawieraKoniecWiersza(const QString& t)
{
    return t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'));
}

// One booking; false when it is faulty.
bool CzytajRezerwacje(const _json_value* obiekt, PozycjaRezerwacjiOnline& p)
{
    using mir::JsonZnajdz;
    const _json_value* id = mir::JsonCzlonek(obiekt, QStringLiteral("id"));
    if (!mir::JsonCzyCalkowita(id))
        return false;
    bool ok = false;
    // A number too large for 64 bits clears ok, so such an id is refused just like 0 or a negative
    // one.
    const qint64 nr = mir::JsonTekst(id).toLongLong(&ok);
    if (!ok || nr < 1)
        return false;
    RezerwacjaOnlineItem& r = p.Rezerwacja;
    r.IdRezerwacjiOnline = nr;
    r.Data = JsonZnajdz(obiekt, QStringLiteral("date"));
    r.GodzinaOd = JsonZnajdz(obiekt, QStringLiteral("time_from"));
    r.GodzinaDo = JsonZnajdz(obiekt, QStringLiteral("time_to"));
    const QDate d = Dzien(r.Data);
    const QTime od = Godzina(r.GodzinaOd), doo = Godzina(r.GodzinaDo);
    // Both times belong to the one date, so a booking over midnight, such as 23:30 to 00:15, is
    // refused, as is one of zero length.
    if (!d.isValid() || !od.isValid() || !doo.isValid() || doo <= od)
        return false;
    r.Poczatek = mir::DataCzasScienny(d, od);
    r.Koniec = mir::DataCzasScienny(d, doo);

    // Names from the service are one line each: a line break would go on into every file they are written to.
    const QString klient = mir::JednaLinia(JsonZnajdz(obiekt, QStringLiteral("client_name")));
    const QString usluga = mir::JednaLinia(JsonZnajdz(obiekt, QStringLiteral("service_name")));
    const QStringList czesci = PodzielTekstNaListe(klient, QLatin1Char(' '));
    // A one-word name goes to Nazwisko. Of a longer one only the first and last words are kept:
    // "Anna Maria Nowak" gives Anna and Nowak, and Maria remains only in Linia.
    if (czesci.size() == 1) {
        r.Nazwisko = czesci.first().trimmed();
    } else {
        r.Imie = czesci.first().trimmed();
        r.Nazwisko = czesci.last().trimmed();
    }
    r.Imie.truncate(dl::kImie);
    r.Nazwisko.truncate(dl::kNazwisko);
    r.Telefon = mir::JednaLinia(JsonZnajdz(obiekt, QStringLiteral("client_phone"))).left(dl::kTelefon);
    r.Email = mir::JednaLinia(JsonZnajdz(obiekt, QStringLiteral("client_email"))).left(dl::kEmail);
    r.Usluga = usluga.left(dl::kUsluga);
    // Built from the uncut client and service names, so the list line can show more than the
    // stored fields hold.
    p.Linia = QString::number(nr) + QStringLiteral(" - ") + klient + QLatin1Char(' ') + usluga;
    return true;
}

}  // namespace

SerwisRezerwacjiOnline SerwisZUstawien()
{
    return {Ust.NakiedyAdres, Ust.NakiedyDomena, Ust.NakiedyPlikCA};
}

mir::UstawieniaSieci TFormEksportDanych::SiecSerwisu() const
{
    // Works on a copy, so the time-outs carry over while Siec itself stays free of the service's
    // file and field names.
    mir::UstawieniaSieci siec = Siec;
    siec.plikCA = Serwis.PlikCA;
    siec.polePlikuCA = {mir::KartaRezerwacjiOnline, mir::PolePlikuCARezerwacjiOnline};
    siec.poleAdresu = {mir::KartaRezerwacjiOnline, mir::PoleAdresuRezerwacjiOnline};
    return siec;
}

bool CzytajRezerwacjeOnline(const QByteArray& tresc, RezerwacjaOnlineItemLista& wynik, QString& blad)
{
    wynik.clear();
    const mir::JsonDrzewo drzewo(tresc);
    unsigned ile = 0;
    if (!mir::JsonCzyTablica(drzewo.Korzen(), &ile)) {
        blad = kBlednaOdpowiedz;
        return false;
    }
    // Bookings collect in a local list and reach wynik only after the last one is read, so a fault
    // in the third never hands the caller the first two.
    RezerwacjaOnlineItemLista lista;
    lista.reserve(int(ile));
    for (unsigned i = 0; i < ile; ++i) {
        PozycjaRezerwacjiOnline p;
        if (!CzytajRezerwacje(mir::JsonElement(drzewo.Korzen(), i), p)) {
            blad = kBlednaOdpowiedz + QStringLiteral(" (rezerwacja %1)").arg(i + 1);
            return false;
        }
        lista.append(p);
    }
    wynik = lista;
    return true;
}

QString AdresRezerwacjiOnline(const QString& adres, const QDate& od, const QDate& doo, const QString& idPracownika)
{
    QString baza = adres.trimmed();
    // All trailing slashes go, because the path added below brings its own.
    while (baza.endsWith(QLatin1Char('/')))
        baza.chop(1);
    const QString f = QStringLiteral("yyyy-MM-dd");
    // Percent-encoding keeps an id such as a&b inside staff_id: it is sent as a%26b and cannot
    // begin another parameter.
    return baza + QStringLiteral("/v1/bookings?from_date=") + od.toString(f) + QStringLiteral("&to_date=") +
           doo.toString(f) + QStringLiteral("&staff_id=") + QString::fromLatin1(QUrl::toPercentEncoding(idPracownika));
}

bool TFormEksportDanych::WczytajRezerwacjeOnline(const QDate& od, const QDate& doo, const QString& idPracownika,
                                                 const QString& kluczApi, RezerwacjaOnlineItemLista& wynik)
{
    wynik.clear();
    OstatniBlad.clear();
    const QString baza = Serwis.Adres.trimmed();
    const QString miejsceAdresu = mir::MiejsceUstawienia(mir::KartaRezerwacjiOnline, mir::PoleAdresuRezerwacjiOnline);
    if (baza.isEmpty()) {
        OstatniBlad = QStringLiteral("Nie ustawiono adresu serwisu rezerwacji online. ") + miejsceAdresu;
        return false;
    }
    const QUrl u(baza, QUrl::StrictMode);
    // The path and query are appended to the base as text, so a base with its own query or
    // fragment would swallow them.
    if (!u.isValid() || u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || u.host().isEmpty() ||
        u.hasQuery() || u.hasFragment()) {
        OstatniBlad = QStringLiteral("Adres serwisu rezerwacji online nie jest adresem https. ") + miejsceAdresu;
        return false;
    }
    // A line break would let the text start a header line of its own.
    if (ZawieraKoniecWiersza(kluczApi) || ZawieraKoniecWiersza(idPracownika)) {
        OstatniBlad = QStringLiteral("Klucz API lub identyfikator pracownika zawiera znak końca wiersza!");
        return false;
    }

    const mir::OdpowiedzHTTP odp =
        mir::PobierzHTTPZNaglowkami(AdresRezerwacjiOnline(baza, od, doo, idPracownika),
                                    {QByteArrayLiteral("apiKey:") + kluczApi.toUtf8(), QByteArrayLiteral("Accept: */*")},
                                    SiecSerwisu());
    // No answer came: the cause is the connection's (an untrusted certificate, no such server), not the service's.
    if (odp.status == 0 && !odp.blad.isEmpty()) {
        OstatniBlad = QStringLiteral("Nie można wczytać rezerwacji z systemu ") + Serwis.Domena +
                      QStringLiteral(".\r\n\r\n") + odp.blad;
        return false;
    }
    // A status of 0 without an error text also ends here and is reported by its number. A 404 is
    // split by content type: with JSON it means no data, otherwise no connection to the server.
    if (odp.status < 200 || odp.status >= 300) {
        if (odp.status == 401)
            OstatniBlad = QStringLiteral("Błąd autoryzacji!") + QString(9, QLatin1Char(' '));
        else if (odp.status == 404)
            OstatniBlad = odp.typ.contains("json") ? QStringLiteral("Brak danych!") + QString(22, QLatin1Char(' '))
                                                   : QStringLiteral("Nie można połączyć się z serwerem!");
        else
            OstatniBlad = QStringLiteral("Błąd: %1. Nie można połączyć się z serwerem [").arg(odp.status) + Serwis.Domena +
                          QLatin1Char(']');
        return false;
    }
    return CzytajRezerwacjeOnline(odp.tresc, wynik, OstatniBlad);
}
