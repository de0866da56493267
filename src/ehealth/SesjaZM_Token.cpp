// The access token: the client assertion signed RS256 with the station's WSS key, and its exchange at "/token".
#include "ehealth/SesjaZM.h"

#include "calendar/Json_sdk.h"
#include "ehealth/IdentyfikatoryZM.h"
#include "ehealth/JsonSciezka.h"
#include "ehealth/TozsamoscPKCS12.h"
#include "shell/Ustawienia.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QUrl>

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace mir {

namespace {

// The token lives three hours from its making.
constexpr qint64 kWaznoscTokenuSek = 10800;

// A JSON string literal of `tekst`, escaped by Qt's writer. The objects are written member by member, because
// the claims' order is fixed and a JSON object type would sort them.
QByteArray JsonNapis(const QString& tekst)
{
    // QJsonDocument holds an array or an object, not a bare string, so the text goes into a
    // one-element array and the brackets are cut off: a"b becomes ["a\"b"] and then "a\"b".
    const QByteArray tablica = QJsonDocument(QJsonArray{tekst}).toJson(QJsonDocument::Compact);
    return tablica.mid(1, tablica.size() - 2);  // without "[" and "]"
}

QByteArray Base64Url(const QByteArray& dane)
{
    // The single byte FF gives "_w" where plain Base64 gives "/w=="; a JWT allows neither "/" nor
    // padding.
    return dane.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QString BladOpenSSL()
{
    // Takes the newest error and then empties the queue, so it is not reported again by a later
    // operation on this thread. An empty queue gives "nieznany błąd".
    const unsigned long e = ERR_peek_last_error();
    char tekst[256] = {};
    if (e)
        ERR_error_string_n(e, tekst, sizeof tekst);
    ERR_clear_error();
    return e ? QString::fromLatin1(tekst) : QStringLiteral("nieznany błąd");
}

struct UsunMdCtx {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// RSASSA-PKCS1-v1_5 with SHA-256 of `dane`; false with the signer's reason.
bool PodpiszRS256(EVP_PKEY* klucz, const QByteArray& dane, QByteArray& podpis, QString& blad)
{
    // Errors left by earlier OpenSSL calls on this thread would otherwise be taken for the reason
    // of a failure here.
    ERR_clear_error();
    std::unique_ptr<EVP_MD_CTX, UsunMdCtx> ctx(EVP_MD_CTX_new());
    size_t dlugosc = 0;
    const auto* bajty = reinterpret_cast<const unsigned char*>(dane.constData());
    // The first EVP_DigestSign has no output buffer and only asks for the largest signature size,
    // 256 bytes for a 2048-bit key; the second one signs.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, klucz) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &dlugosc, bajty, size_t(dane.size())) != 1) {
        blad = BladOpenSSL();
        return false;
    }
    podpis.resize(qsizetype(dlugosc));
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(podpis.data()), &dlugosc, bajty,
                       size_t(dane.size())) != 1) {
        blad = BladOpenSSL();
        podpis.clear();
        return false;
    }
    // The second call sets dlugosc to the length really written, which may be below the size asked
    // for.
    podpis.resize(qsizetype(dlugosc));
    return true;
}

QByteArray PolePosta(const char* nazwa, const QString& wartosc)
{
    return QByteArray(nazwa) + '=' + QUrl::toPercentEncoding(wartosc);
}

}  // namespace

// Maps GrupaPWZ to the user_role claim of the token: 14 gives "PIEL". The default takes every
// number without a case, so the claim is never empty.
QString RolaPracownika(const ZMPracownikMedyczny& pracownik)
{
    switch (pracownik.GrupaPWZ) {
    case 12: return QStringLiteral("FEL");
    case 13: return QStringLiteral("LEKD");
    case 14: return QStringLiteral("PIEL");
    case 15: return QStringLiteral("POL");
    case 16: return QStringLiteral("FARM");
    case 17: return QStringLiteral("FIZJO");
    case 18: return QStringLiteral("DIAG");
    default: return QStringLiteral("LEK");  // 11 and any group not chosen
    }
}

// Builds the assertion that PobierzToken sends, so it has to run first. TokenJWT is emptied at the
// start and filled only after the signature succeeds; after a failure it is empty and the log has
// the reason.
bool SesjaZM::UtworzTokenJWT()
{
    TokenJWT.clear();
    TozsamoscPKCS12 wss;
    if (!wss.Wczytaj(PlikWSS, HasloWSS)) {
        m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("Certyfikat WSS"), QStringLiteral("Load WSS\r\n") + wss.Blad());
        return false;
    }
    if (!CertWSSZalogowany) {
        m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("Certyfikat WSS"), wss.Waznosc(QStringLiteral("WSS")));
        CertWSSZalogowany = true;
    }
    // No domain is built in: without the setting the audience would name no platform.
    if (Domena.trimmed().isEmpty()) {
        m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("TokenJWT"),
                           QStringLiteral("Nie ustawiono domeny platformy P1. ")
                               + MiejsceUstawienia(KartaP1, PoleDomenyP1));
        return false;
    }
    // In seconds, as JWT requires: a token made at 1700000000 expires at 1700010800.
    const qint64 exp = QDateTime::currentSecsSinceEpoch() + kWaznoscTokenuSek;
    const QString iss = SystemIdentyfikatoraPodmiotu(Podmiot.TypWystawcy, Podmiot.OIDIzby, QString()) +
                        QLatin1Char(':') + Podmiot.KsiegaRejestrowa;
    const QString userId = SystemNumeruPWZ(Pracownik, QString()) + QLatin1Char(':') + Pracownik.NumerPWZ;

    const QByteArray naglowek = R"({"alg":"RS256","typ":"JWT"})";
    // Texts pass through JsonNapis so that a quote in the settings cannot break the JSON, while
    // exp is written as a bare number. The same identifier serves as iss and sub.
    const QByteArray roszczenia = "{\"iss\":" + JsonNapis(iss) + ",\"sub\":" + JsonNapis(iss) +
                                  ",\"aud\":" + JsonNapis(QStringLiteral("https://") + Domena + QStringLiteral("/token")) +
                                  ",\"jti\":" + JsonNapis(GuidBezNawiasow()) + ",\"exp\":" + QByteArray::number(exp) +
                                  ",\"user_id\":" + JsonNapis(userId) +
                                  ",\"user_role\":" + JsonNapis(RolaPracownika(Pracownik)) + '}';
    // The signature covers exactly these characters, so the same array is joined with it below.
    const QByteArray podpisywane = Base64Url(naglowek) + '.' + Base64Url(roszczenia);
    QByteArray podpis;
    QString blad;
    if (!PodpiszRS256(wss.Klucz(), podpisywane, podpis, blad)) {
        m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("TokenJWT"), blad);
        return false;
    }
    TokenJWT = QString::fromLatin1(podpisywane + '.' + Base64Url(podpis));
    m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("TokenJWT"), QStringLiteral("OK"));
    return true;
}

// Exchanges TokenJWT for an access token. Both old values are cleared first, so a failed exchange
// leaves no earlier token in use.
bool SesjaZM::PobierzToken()
{
    AccessToken.clear();
    NaglowekAutoryzacji.clear();

    ZadanieZM z;
    z.Metoda = "POST";
    z.Sciezka = "/token";
    z.TypTresci = "application/x-www-form-urlencoded";
    z.Tresc = PolePosta("client_assertion_type", QStringLiteral("urn:ietf:params:oauth:client-assertion-type:jwt-bearer")) +
              '&' + PolePosta("grant_type", QStringLiteral("client_credentials")) + '&' +
              PolePosta("client_assertion", TokenJWT) + '&' +
              PolePosta("scope", QStringLiteral("https://") + Domena + QStringLiteral("/fhir"));
    // True means only that the transport finished: the polled path returns true with status 0 when
    // no answer came, and the status check below turns that into a failure.
    if (!WyslijZadanie(z)) {
        m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("HTTPS"), QStringLiteral("Błąd połączenia"));
        return false;
    }
    m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("Token uwierzytelniający - kod odpowiedzi"),
                       QString::number(Odpowiedz.Status));

    const JsonDrzewo drzewo(Odpowiedz.Tresc);
    // A token is a non-empty JSON string; a number, a list or an object in its place is an invalid answer.
    const _json_value* wartosc = JsonWartosc(drzewo.Korzen(), QStringLiteral("accessToken"));
    const QString token = JsonCzyTekst(wartosc) ? JsonTekst(wartosc) : QString();
    // The text "null" is refused too, since it would make an authorization header that looks like
    // a real one.
    if (Odpowiedz.Status == 200 && !token.isEmpty() && token != QLatin1String("null")) {
        AccessToken = token;
        NaglowekAutoryzacji = QStringLiteral("Bearer ") + token;
        m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("TokenBearer"), QStringLiteral("OK"));
        return true;
    }
    QString diagnoza, miejsce;
    // Both texts have to be in the answer for this entry; without one of them nothing is logged
    // here.
    if (JsonTekstSciezki(drzewo.Korzen(), QStringLiteral("error.diagnostics"), diagnoza) &&
        JsonTekstSciezki(drzewo.Korzen(), QStringLiteral("error.location"), miejsce))
        m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("TokenBearer ERROR"), diagnoza + QStringLiteral(": ") + miejsce);
    return false;
}

}  // namespace mir
