#include "signing/UnitSignOnTabApi.h"

#include "calendar/Json_sdk.h"
#include "data/net/PobieranieHTTP.h"
#include "data/util/UTILStrStrList.h"
#include "data/util/ZapisPliku.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "shell/Ustawienia.h"
#include "signing/JsonPisarz.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUrl>
#include <QtPdf/QPdfDocument>

#include <json-parser/json.h>

#include <cmath>

namespace {

// The longest a token is kept, whatever the service says.
constexpr qint64 kWaznoscTokenuSek = 30 * 60;
constexpr int kLimitZapytaniaSek = 60;

const QString kBlad = QStringLiteral("Błąd:\n");
const QString kBrakZadania = QStringLiteral("Brak żadania podpisu o ID: ");

void Strona(JsonPisarz& j)
{
    j.Klucz(QStringLiteral("pageSize"));
    j.Obiekt();
    j.Liczba(QStringLiteral("x"), 595);
    j.Liczba(QStringLiteral("y"), 842);
    j.KoniecObiektu();
}

void Prostokat(JsonPisarz& j, const QRect& r)
{
    j.Klucz(QStringLiteral("topLeft"));
    j.Obiekt();
    j.Liczba(QStringLiteral("x"), r.left());
    j.Liczba(QStringLiteral("y"), r.top());
    j.KoniecObiektu();
    j.Klucz(QStringLiteral("bottomRight"));
    j.Obiekt();
    j.Liczba(QStringLiteral("x"), r.right());
    j.Liczba(QStringLiteral("y"), r.bottom());
    j.KoniecObiektu();
}

void Pole(JsonPisarz& j, const SignField& p, int stronaRamki)
{
    j.Obiekt();
    Strona(j);
    Prostokat(j, p.rect);
    j.Tekst(QStringLiteral("title"), p.title.isEmpty() ? p.name : p.title);
    j.Liczba(QStringLiteral("page"), p.page >= 1 ? p.page : stronaRamki);
    j.Tekst(QStringLiteral("type"), p.type);
    j.Tekst(QStringLiteral("name"), p.name);
    if (p.hasTag)
        j.Tekst(QStringLiteral("tag"), p.value);
    if (!p.required)
        j.Logiczna(QStringLiteral("optional"), true);
    if (p.type == QLatin1String("checkbox") || p.type == QLatin1String("radio"))
        j.Logiczna(QStringLiteral("value"), p.selected);
    if (p.type == QLatin1String("input") || p.type == QLatin1String("textarea"))
        j.Tekst(QStringLiteral("string_value"), p.value);
    const bool ukryte = p.type == QLatin1String("hidden");
    // A hidden field's value travels in jsonValue whether or not it is scored: that is where the answer
    // is read back from.
    if (ukryte) {
        j.Klucz(QStringLiteral("jsonValue"));
        j.Tablica();
        j.Tekst(QStringLiteral("hidden_value"));
        j.Tekst(p.value);
        j.KoniecTablicy();
    } else if (p.hasPoints) {
        j.Klucz(QStringLiteral("jsonValue"));
        j.Tablica();
        j.Tekst(QStringLiteral("pool_value"));
        j.Liczba(p.points);
        j.KoniecTablicy();
    }
    if (ukryte) {
        j.Logiczna(QStringLiteral("hidden"), true);
        j.Logiczna(QStringLiteral("excludeFromPdf"), true);
    }
    if (!p.parentName.isEmpty()) {
        j.Tekst(QStringLiteral("parentName"), p.parentName);
        j.Tekst(QStringLiteral("parentValue"), QStringLiteral("true"));
    }
    j.KoniecObiektu();
}

// A whole number from a JSON integer, an integral double or the text of a whole number.
bool LiczbaCalkowita(const _json_value* v, qint64& wynik)
{
    if (!v)
        return false;
    switch (v->type) {
    case json_integer:
        wynik = v->u.integer;
        return true;
    case json_double:
        if (!std::isfinite(v->u.dbl) || std::floor(v->u.dbl) != v->u.dbl || std::fabs(v->u.dbl) > 1e15)
            return false;
        wynik = qint64(v->u.dbl);
        return true;
    case json_string: {
        bool ok = false;
        wynik = QString::fromUtf8(v->u.string.ptr, int(v->u.string.length)).toLongLong(&ok);
        return ok;
    }
    default:
        return false;
    }
}

bool Logiczna(const _json_value* v) { return v && v->type == json_boolean && v->u.boolean; }

// Whether one signature of a status answer is a scored answer, and its points.
bool Punktowana(const _json_value* podpis, qint64& punkty)
{
    const _json_value* jv = mir::JsonCzlonek(podpis, QStringLiteral("jsonValue"));
    unsigned ile = 0;
    if (!mir::JsonCzyTablica(jv, &ile))
        return false;
    if (ile == 1) {
        const _json_value* o = mir::JsonElement(jv, 0);
        if (!o || o->type != json_object || !Logiczna(mir::JsonCzlonek(o, QStringLiteral("pool_item"))))
            return false;
        return LiczbaCalkowita(mir::JsonCzlonek(o, QStringLiteral("pool_value")), punkty);
    }
    if (ile == 2) {
        const _json_value* pierwszy = mir::JsonElement(jv, 0);
        if (!mir::JsonCzyTekst(pierwszy) || mir::JsonTekst(pierwszy) != QLatin1String("pool_value"))
            return false;
        return LiczbaCalkowita(mir::JsonElement(jv, 1), punkty);
    }
    return false;
}

}  // namespace

TFormSignTab::TFormSignTab(mir::PytaniaIKomunikaty* komunikaty, Zegar zegar)
    : komunikaty_(komunikaty), zegar_(std::move(zegar))
{
    siec_.limitCalkowitySek = kLimitZapytaniaSek;
}

void TFormSignTab::UstawSiec(const mir::UstawieniaSieci& siec)
{
    siec_ = siec;
    if (siec_.limitCalkowitySek <= 0)
        siec_.limitCalkowitySek = kLimitZapytaniaSek;
}

QDateTime TFormSignTab::Teraz() const { return zegar_ ? zegar_() : QDateTime::currentDateTimeUtc(); }

void TFormSignTab::Pokaz(const QString& tekst) { mir::KomunikatyLubOkienne(komunikaty_).Pokaz(tekst); }

void TFormSignTab::UstawSerwer(const QString& serwer, const QString& clientId, const QString& clientSecret)
{
    Serwer = serwer;
    ClientId = clientId;
    ClientSecret = clientSecret;
    Token.clear();
    TokenWaznyDo = Teraz();
    AdresBazowy = QStringLiteral("https://") + serwer;
}

void TFormSignTab::UstawUzytkownika(const QString& nazwa, const QString& id)
{
    NazwaUrzadzenia = nazwa;
    IdUrzadzenia = id;
}

QString TFormSignTab::PobierzToken(const QString& clientId, const QString& clientSecret)
{
    if (Serwer.isEmpty()) {
        Pokaz(QStringLiteral("Nie wypełniono pola Serwer SignOnTab!"));
        return {};
    }
    if (!mir::PoprawnyHost(Serwer)) {
        Pokaz(QStringLiteral("Nieprawidłowy adres serwera SignOnTab: ") + Serwer);
        return {};
    }
    if (clientId.isEmpty()) {
        Pokaz(QStringLiteral("Nie wypełniono pola Client ID!"));
        return {};
    }
    if (clientSecret.isEmpty()) {
        Pokaz(QStringLiteral("Nie wypełniono pola Client Secret!"));
        return {};
    }
    const auto pole = [](const char* nazwa, const QString& wartosc) {
        return QByteArray(nazwa) + '=' + QUrl::toPercentEncoding(wartosc);
    };
    const QByteArray formularz = pole("grant_type", QStringLiteral("client_credentials")) + '&' + pole("scope", Scope)
        + '&' + pole("client_id", clientId) + '&' + pole("client_secret", clientSecret);
    const mir::OdpowiedzHTTP odp =
        mir::WyslijHTTP("POST", AdresBazowy + QStringLiteral("/oauth/v2/token"),
                        {QByteArrayLiteral("Content-Type: application/x-www-form-urlencoded"),
                         QByteArrayLiteral("accept: application/json")},
                        formularz, siec_);
    if (odp.status == 0) {
        Pokaz(kBlad + odp.blad);
        return {};
    }
    // Only a plain success counts: a redirect or any other answer brings no token.
    if (odp.status != 200) {
        QStringList naglowki;
        for (const QByteArray& n : odp.naglowki)
            if (!n.toLower().startsWith("set-cookie:"))
                naglowki << QString::fromUtf8(n);
        Pokaz(QStringLiteral("Response Status Code = ") + QString::number(odp.status)
              + QStringLiteral("\r\nResponse Header:\r\n") + naglowki.join(QStringLiteral("\r\n"))
              + QStringLiteral("\r\nResponse Body:\r\n") + QString::fromUtf8(odp.tresc));
        return {};
    }
    const mir::JsonDrzewo drzewo(odp.tresc);
    const _json_value* token = mir::JsonCzlonek(drzewo.Korzen(), QStringLiteral("access_token"));
    Token = mir::JsonCzyTekst(token) ? mir::JsonTekst(token) : QString();
    qint64 waznosc = kWaznoscTokenuSek;
    qint64 wygasa = 0;
    if (!Token.isEmpty() && LiczbaCalkowita(mir::JsonCzlonek(drzewo.Korzen(), QStringLiteral("expires_in")), wygasa))
        waznosc = qBound<qint64>(0, wygasa - 60, kWaznoscTokenuSek);
    TokenWaznyDo = Teraz().addSecs(waznosc);
    return Token;
}

bool TFormSignTab::SprawdzToken()
{
    if (!Token.isEmpty() && TokenWaznyDo < Teraz())
        Token.clear();
    if (Token.isEmpty()) {
        // The expiry is set by the fetch itself, shortened by the service's own limit.
        TokenWaznyDo = Teraz().addSecs(kWaznoscTokenuSek);
        Token = PobierzToken(ClientId, ClientSecret);
    }
    return !Token.isEmpty();
}

mir::OdpowiedzHTTP TFormSignTab::Rest(const QByteArray& metoda, const QString& sciezka, const QByteArray& tresc)
{
    mir::OdpowiedzHTTP odp =
        mir::WyslijHTTP(metoda, AdresBazowy + sciezka,
                        {QByteArrayLiteral("accept: application/json"),
                         QByteArrayLiteral("Content-Type: application/json"),
                         QByteArrayLiteral("Authorization: Bearer ") + Token.toUtf8()},
                        tresc, siec_);
    if (odp.status == 401)
        Token.clear();
    return odp;
}

void TFormSignTab::PokazBlad(const mir::OdpowiedzHTTP& odp)
{
    if (odp.status == 0)
        Pokaz(kBlad + odp.blad);
    else
        Pokaz(QString::number(odp.status) + QStringLiteral(" : Response body:\n") + QString::fromUtf8(odp.tresc));
}

bool TFormSignTab::OdpowiedzZadania(const mir::OdpowiedzHTTP& odp, const QString& id, bool konczPrzy404)
{
    if (odp.status == 404) {
        Pokaz(kBrakZadania + id);
        if (konczPrzy404)
            IdZadania.clear();
        return false;
    }
    if (odp.status != 200) {
        PokazBlad(odp);
        return false;
    }
    return true;
}

QString TFormSignTab::SciezkaZadania(const QString& id) const
{
    return QStringLiteral("/api/v1/sign-requests/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QByteArray TFormSignTab::TrescZadania(const QString& nazwa, const QByteArray& pdf, const QRect& ramka,
                                      int stronaRamki, const QVector<SignField>& pola) const
{
    JsonPisarz j;
    j.Obiekt();
    j.Tekst(QStringLiteral("type"), QStringLiteral("user"));
    j.Tekst(QStringLiteral("clientUser"), IdUrzadzenia);
    j.Tekst(QStringLiteral("name"), nazwa);
    j.Klucz(QStringLiteral("documents"));
    j.Tablica();
    j.Obiekt();
    j.Tekst(QStringLiteral("name"), nazwa);
    j.Logiczna(QStringLiteral("eseal"), false);
    j.Klucz(QStringLiteral("signatures"));
    j.Tablica();
    if (stronaRamki != -1) {
        j.Obiekt();
        Strona(j);
        Prostokat(j, ramka);
        j.Tekst(QStringLiteral("title"), QStringLiteral("Podpis"));
        j.Liczba(QStringLiteral("page"), stronaRamki);
        j.Tekst(QStringLiteral("type"), QStringLiteral("signature"));
        j.Tekst(QStringLiteral("name"), QStringLiteral("signature123"));
        j.Tekst(QStringLiteral("tag"), QStringLiteral("tag_signature123"));
        j.KoniecObiektu();
    }
    for (const SignField& p : pola)
        Pole(j, p, stronaRamki);
    j.KoniecTablicy();
    j.Tekst(QStringLiteral("content"), QString::fromLatin1(pdf.toBase64()));
    j.Tekst(QStringLiteral("digest"),
            QString::fromLatin1(QCryptographicHash::hash(pdf, QCryptographicHash::Sha1).toHex()));
    j.Tekst(QStringLiteral("status"), QStringLiteral("pending"));
    j.Logiczna(QStringLiteral("eid"), false);
    static const char* const tryby[] = {"off", "on", "strict"};
    if (TrybBiometrii >= 0 && TrybBiometrii <= 2)
        j.Tekst(QStringLiteral("biometricValidation"), QString::fromLatin1(tryby[TrybBiometrii]));
    j.KoniecObiektu();
    j.KoniecTablicy();
    j.KoniecObiektu();
    return j.Wynik();
}

QString TFormSignTab::UtworzZadaniePodpisu(const QString& nazwa, const QString& plikPdf, const QRect& ramka,
                                           int stronaRamki, const QVector<SignField>& pola)
{
    IdZadania.clear();
    StatusZadania.clear();
    if (IdUrzadzenia.isEmpty()) {
        Pokaz(QStringLiteral("Nie wybrano urządzenia na które ma być wysłany dokument!"));
        return {};
    }
    QByteArray pdf;
    if (!mir::CzytajPlikCaly(plikPdf, pdf)) {
        Pokaz(QStringLiteral("failed to load PDF file: ") + plikPdf);
        return {};
    }
    if (!SprawdzToken())
        return {};
    const mir::OdpowiedzHTTP odp = Rest("POST", QStringLiteral("/api/v1/sign-requests/"),
                                        TrescZadania(nazwa, pdf, ramka, stronaRamki, pola));
    if (odp.status != 201) {
        PokazBlad(odp);
        return {};
    }
    const mir::JsonDrzewo drzewo(odp.tresc);
    IdZadania = mir::JsonZnajdz(drzewo.Korzen(), QStringLiteral("id"));
    StatusZadania = mir::JsonZnajdz(drzewo.Korzen(), QStringLiteral("status"));
    return IdZadania;
}

bool TFormSignTab::PobierzUrzadzenia(UTILStrStrList& lista)
{
    if (!SprawdzToken())
        return false;
    const mir::OdpowiedzHTTP odp = Rest("GET", QStringLiteral("/api/v1/client-users/"));
    if (odp.status != 200) {
        PokazBlad(odp);
        return false;
    }
    const mir::JsonDrzewo drzewo(odp.tresc);
    unsigned ile = 0;
    if (!mir::JsonCzyTablica(drzewo.Korzen(), &ile)) {
        PokazBlad(odp);
        return false;
    }
    for (unsigned i = 0; i < ile; ++i) {
        const _json_value* u = mir::JsonElement(drzewo.Korzen(), i);
        lista.Dodaj(mir::JsonZnajdz(u, QStringLiteral("name")), mir::JsonZnajdz(u, QStringLiteral("id")));
    }
    return true;
}

bool TFormSignTab::PobierzStatus(const QString& id)
{
    SumaPunktow = 0;
    LiczbaPunktowanych = 0;
    if (!SprawdzToken())
        return false;
    const mir::OdpowiedzHTTP odp = Rest("GET", SciezkaZadania(id));
    if (!OdpowiedzZadania(odp, id, false))
        return false;
    const mir::JsonDrzewo drzewo(odp.tresc);
    StatusZadania = mir::JsonZnajdz(drzewo.Korzen(), QStringLiteral("status"));
    const _json_value* dokument = mir::JsonElement(mir::JsonCzlonek(drzewo.Korzen(), QStringLiteral("documents")), 0);
    const _json_value* tresc = mir::JsonCzlonek(dokument, QStringLiteral("content"));
    TrescPodpisanego = mir::JsonCzyTekst(tresc) ? mir::JsonTekst(tresc) : QString();
    const _json_value* podpisy = mir::JsonCzlonek(dokument, QStringLiteral("signatures"));
    unsigned ile = 0;
    if (!mir::JsonCzyTablica(podpisy, &ile))
        return true;
    for (unsigned i = 0; i < ile; ++i) {
        const _json_value* p = mir::JsonElement(podpisy, i);
        qint64 punkty = 0;
        if (Logiczna(mir::JsonCzlonek(p, QStringLiteral("value"))) && Punktowana(p, punkty) && punkty >= 0
            && punkty <= 1000000) {
            SumaPunktow += int(punkty);
            ++LiczbaPunktowanych;
        }
    }
    return true;
}

bool TFormSignTab::ZakonczZadanie(const QByteArray& metoda, const QString& sciezka, const QString& id)
{
    if (!SprawdzToken())
        return false;
    // A request the service knows no more ends here too: kept active, it could never be closed.
    const mir::OdpowiedzHTTP odp = Rest(metoda, sciezka);
    if (!OdpowiedzZadania(odp, id, true))
        return false;
    const mir::JsonDrzewo drzewo(odp.tresc);
    StatusZadania = mir::JsonZnajdz(drzewo.Korzen(), QStringLiteral("status"));
    return true;
}

bool TFormSignTab::AnulujZadaniePodpisu(const QString& id)
{
    if (!ZakonczZadanie("PUT", SciezkaZadania(id) + QStringLiteral("/cancel"), id))
        return false;
    Pokaz(QStringLiteral("Podpisywanie dokumentu zostało anulowne!"));
    return true;
}

bool TFormSignTab::UsunZadaniePodpisu(const QString& id) { return ZakonczZadanie("DELETE", SciezkaZadania(id), id); }

bool TFormSignTab::ZapiszPodpisanyPlik(const QString& sciezka)
{
    const auto dekod = QByteArray::fromBase64Encoding(TrescPodpisanego.toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    bool pdf = dekod && dekod.decoded.startsWith("%PDF-");
    if (pdf) {
        // Qt PDF reads files only whole; a private temporary copy lets it try the bytes.
        QTemporaryFile kopia;
        pdf = kopia.open() && kopia.write(dekod.decoded) == dekod.decoded.size() && kopia.flush();
        if (pdf) {
            QPdfDocument dokument;
            pdf = dokument.load(kopia.fileName()) == QPdfDocument::Error::None && dokument.pageCount() > 0;
        }
    }
    if (!pdf) {
        Pokaz(QStringLiteral("Usługa SignOnTab zwróciła plik, który nie jest dokumentem PDF."));
        return false;
    }
    if (!mir::ZapiszPlikCaly(sciezka, dekod.decoded)) {
        Pokaz(QStringLiteral("Nie można zapiać do pliku: ") + sciezka);
        return false;
    }
    return true;
}
