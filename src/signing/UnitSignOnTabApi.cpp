#include "signing/UnitSignOnTabApi.h"

#include "calendar/Json_sdk.h"
#include "data/net/PobieranieHTTP.h"
#include "data/net/PrzebiegSieci.h"
#include "data/util/Teksty.h"
#include "data/util/UTILStrStrList.h"
#include "data/util/ZapisPliku.h"
#include "data/widgets/OknoPracy.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "shell/Ustawienia.h"
#include "signing/JsonPisarz.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtPdf/QPdfDocument>

#include <json-parser/json.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The longest a token is kept, whatever the service says.
constexpr qint64 kWaznoscTokenuSek = 30 * 60;
constexpr int kLimitZapytaniaSek = 60;
// A status answer may bring the largest document back: it gets the time such a transfer needs on a slow line
// (the idle limit still ends a dead connection).
constexpr int kLimitStatusuSek = 30 * 60;

const QString kBlad = QStringLiteral("Błąd:\n");
const QString kBrakZadania = QStringLiteral("Brak żądania podpisu o ID: ");
const QString kNiePdf = QStringLiteral("Usługa SignOnTab zwróciła plik, który nie jest dokumentem PDF.");
const QString kNieBase64 =
    QStringLiteral("Usługa SignOnTab zwróciła dokument, którego treść nie jest poprawnym zapisem base64.");

// The check of a returned document: Qt PDF and PoDoFo take seconds over one of a hundred megabytes.
const QString kSprawdzanie = QStringLiteral("Trwa sprawdzanie podpisu dokumentu. Proszę czekać...");
// How long a stopped check is waited for: its reads fail once it is stopped, so it ends at once unless it is in a
// stretch of PoDoFo's that reads nothing.
constexpr int kCzekanieNaPrzerwanaMs = 400;

/// Checks the user stopped that had not ended within that wait: each ends by itself (PoDoFo at its next read of
/// the file, Qt PDF once its load is done). The program's end waits for them, so that none runs on while the
/// libraries' statics go.
class Pozostawione {
public:
    static Pozostawione& Wszystkie()
    {
        static Pozostawione p;
        return p;
    }
    void Dodaj(std::thread watek, std::shared_ptr<const std::atomic<bool>> skonczony)
    {
        const std::lock_guard<std::mutex> l(m_);
        // The ended ones go: a long session of stopped checks holds no threads.
        for (auto it = watki_.begin(); it != watki_.end();) {
            if (it->second->load()) {
                it->first.join();
                it = watki_.erase(it);
            } else {
                ++it;
            }
        }
        watki_.emplace_back(std::move(watek), std::move(skonczony));
    }
    ~Pozostawione()
    {
        for (auto& w : watki_)
            w.first.join();
    }

private:
    std::mutex m_;
    std::vector<std::pair<std::thread, std::shared_ptr<const std::atomic<bool>>>> watki_;
};

/// Runs `praca` on a thread of its own while the window's thread turns the wait window that says `tekst`, as the
/// reports' long reads are run. "Przerwij" sets the flag `praca` is given and the result is dropped (false): the
/// work is waited for a moment and otherwise left to end by itself, so `praca` keeps nothing of its caller's but
/// copies. Off the window's thread, or without a thread to spare, `praca` runs in place.
bool ObokOkna(const QString& tekst, const std::function<void(const std::atomic<bool>&)>& praca)
{
    struct Stan {
        std::atomic<bool> przerwij{false};
        std::mutex m;
        std::condition_variable cv;
        bool koniec = false;  // under m
    };
    const auto stan = std::make_shared<Stan>();
    const auto skonczony = std::make_shared<std::atomic<bool>>(false);
    if (!qApp || QThread::currentThread() != qApp->thread()) {
        praca(stan->przerwij);
        return true;
    }
    std::thread watek;
    try {
        watek = std::thread([stan, skonczony, praca] {
            mir::siec::UstapWatkowiOkien();
            praca(stan->przerwij);
            const std::lock_guard<std::mutex> l(stan->m);
            stan->koniec = true;
            skonczony->store(true);
            stan->cv.notify_all();
        });
    } catch (const std::system_error&) {
        praca(stan->przerwij);
        return true;
    }
    const auto czekaj = [&stan](int ms) {
        std::unique_lock<std::mutex> l(stan->m);
        return stan->cv.wait_for(l, std::chrono::milliseconds(ms), [&stan] { return stan->koniec; });
    };
    {
        mir::OknoPracy okno(tekst);
        while (!czekaj(20)) {
            if (!mir::KrokPracy()) {
                stan->przerwij = true;
                break;
            }
            // Till the window shows, the windows are painted and the clock goes on; the user's clicks wait.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    if (!stan->przerwij) {
        watek.join();
        return true;
    }
    QElapsedTimer zegar;
    zegar.start();
    bool koniec = false;
    while (!(koniec = czekaj(20)) && zegar.elapsed() < kCzekanieNaPrzerwanaMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (koniec)
        watek.join();
    else
        Pozostawione::Wszystkie().Dodaj(std::move(watek), skonczony);
    return false;
}

// A request the user stopped with "Przerwij": told as that, not as a failure.
bool Przerwany(const mir::OdpowiedzHTTP& odp)
{
    return odp.status == 0 && odp.blad == mir::siec::PrzyczynaBledu(nullptr, CURLE_ABORTED_BY_CALLBACK, nullptr, {});
}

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

// A small reader of JSON text that only finds where a value lies; it copies nothing.
struct Skaner {
    const char* d;
    qsizetype n;
    qsizetype i = 0;
    int glebokosc = 0;

    bool Jest(char c) const { return i < n && d[i] == c; }
    void Odstep()
    {
        while (i < n && (d[i] == ' ' || d[i] == '\t' || d[i] == '\n' || d[i] == '\r'))
            ++i;
    }
    // A string at `i`: [od, do_) is its text between the quotes, escapes as they stand.
    bool Tekst(qsizetype& od, qsizetype& do_)
    {
        if (!Jest('"'))
            return false;
        od = ++i;
        while (i < n) {
            if (d[i] == '\\') {
                i += 2;
                continue;
            }
            if (d[i] == '"') {
                do_ = i++;
                return true;
            }
            ++i;
        }
        return false;
    }
    bool Wartosc()
    {
        Odstep();
        if (i >= n)
            return false;
        const char c = d[i];
        qsizetype a = 0, b = 0;
        if (c == '"')
            return Tekst(a, b);
        if (c != '{' && c != '[') {
            while (i < n && !std::strchr(",}] \t\r\n", d[i]))
                ++i;
            return true;
        }
        if (++glebokosc > 256)
            return false;
        const char koniec = c == '{' ? '}' : ']';
        ++i;
        Odstep();
        if (Jest(koniec)) {
            ++i;
            --glebokosc;
            return true;
        }
        while (true) {
            Odstep();
            if (c == '{') {
                if (!Tekst(a, b))
                    return false;
                Odstep();
                if (!Jest(':'))
                    return false;
                ++i;
            }
            if (!Wartosc())
                return false;
            Odstep();
            if (Jest(',')) {
                ++i;
                continue;
            }
            if (!Jest(koniec))
                return false;
            ++i;
            --glebokosc;
            return true;
        }
    }
    // At an object: moves to the value of its first member `nazwa`; false when it has none.
    bool DoCzlonka(QByteArrayView nazwa)
    {
        Odstep();
        if (!Jest('{'))
            return false;
        ++i;
        while (true) {
            Odstep();
            qsizetype a = 0, b = 0;
            if (!Tekst(a, b))
                return false;
            Odstep();
            if (!Jest(':'))
                return false;
            ++i;
            Odstep();
            if (QByteArrayView(d + a, b - a) == nazwa)
                return true;
            if (!Wartosc())
                return false;
            Odstep();
            if (!Jest(','))
                return false;
            ++i;
        }
    }
};

int Base64(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Decodes the base64 of the JSON string text d[od, do_) into d from `od` on (the bytes written never pass the
// text read); JSON escapes are read as their characters, blanks and line breaks skipped. The decoded length,
// or -1 for anything that is not base64.
qsizetype DekodujWMiejscu(char* d, qsizetype od, qsizetype do_)
{
    quint32 akumulator = 0;
    int bity = 0, rowne = 0;
    qsizetype w = od;
    for (qsizetype i = od; i < do_; ++i) {
        char c = d[i];
        if (c == '\\') {
            if (++i >= do_)
                return -1;
            switch (d[i]) {
            case 'n': case 'r': case 't':
                continue;
            case '/':
                c = '/';
                break;
            case 'u': {
                if (i + 4 >= do_)
                    return -1;
                int kod = 0;
                for (int k = 1; k <= 4; ++k) {
                    const char h = d[i + k];
                    const int v = h >= '0' && h <= '9' ? h - '0'
                                  : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                  : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
                    if (v < 0)
                        return -1;
                    kod = kod * 16 + v;
                }
                i += 4;
                if (kod == ' ' || kod == '\t' || kod == '\n' || kod == '\r')
                    continue;
                if (kod >= 0x80)
                    return -1;
                c = char(kod);
                break;
            }
            default:
                return -1;
            }
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            continue;
        }
        if (c == '=') {
            ++rowne;
            continue;
        }
        const int v = Base64(c);
        if (v < 0 || rowne > 0)
            return -1;
        akumulator = (akumulator << 6) | quint32(v);
        bity += 6;
        if (bity >= 8) {
            bity -= 8;
            d[w++] = char((akumulator >> bity) & 0xFF);
        }
    }
    // Leftover bits: none, or the 2 or 4 of a last group that "==" or "=" (or nothing) closes.
    if (bity == 6 || rowne > 2 || (rowne > 0 && rowne != (bity == 4 ? 2 : bity == 2 ? 1 : -1)))
        return -1;
    return w - od;
}

}  // namespace

bool TFormSignTab::WyjmijDokument(QByteArray& json, QByteArray& pdf)
{
    pdf.clear();
    Skaner s{json.constData(), json.size()};
    qsizetype od = 0, do_ = 0;
    if (!s.DoCzlonka("documents") || !s.Jest('['))
        return false;
    ++s.i;
    if (!s.DoCzlonka("content") || !s.Tekst(od, do_))
        return false;
    // The rest of the answer is small: kept apart, the member left as an empty string.
    QByteArray reszta = json.left(od) + json.mid(do_);
    const qsizetype n = DekodujWMiejscu(json.data(), od, do_);
    if (n < 0) {
        json = std::move(reszta);
        return false;
    }
    // The decoded bytes stay in the answer's own buffer, moved to its start.
    json.remove(0, od);
    json.truncate(n);
    pdf = std::move(json);
    json = std::move(reszta);
    return true;
}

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
        Pokaz(Przerwany(odp) ? odp.blad : kBlad + odp.blad);
        return {};
    }
    // Only a plain success counts: a redirect or any other answer brings no token.
    if (odp.status != 200) {
        QByteArray naglowki;
        for (const QByteArray& n : odp.naglowki)
            if (!n.toLower().startsWith("set-cookie:"))
                naglowki += (naglowki.isEmpty() ? "" : "\r\n") + n;
        // An error page may be megabytes: the box shows the start of it.
        Pokaz(QStringLiteral("Response Status Code = ") + QString::number(odp.status)
              + QStringLiteral("\r\nResponse Header:\r\n") + mir::TekstDoKomunikatu(naglowki)
              + QStringLiteral("\r\nResponse Body:\r\n") + mir::TekstDoKomunikatu(odp.tresc));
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

mir::OdpowiedzHTTP TFormSignTab::Rest(const QByteArray& metoda, const QString& sciezka, const QByteArray& tresc,
                                      const mir::UstawieniaSieci* siec, qint64 limitTresci)
{
    mir::OdpowiedzHTTP odp =
        mir::WyslijHTTP(metoda, AdresBazowy + sciezka,
                        {QByteArrayLiteral("accept: application/json"),
                         QByteArrayLiteral("Content-Type: application/json"),
                         QByteArrayLiteral("Authorization: Bearer ") + Token.toUtf8()},
                        tresc, siec ? *siec : siec_, limitTresci);
    if (odp.status == 401)
        Token.clear();
    return odp;
}

void TFormSignTab::PokazBlad(const mir::OdpowiedzHTTP& odp)
{
    if (odp.status == 0)
        Pokaz(Przerwany(odp) ? odp.blad : kBlad + odp.blad);
    else
        Pokaz(QString::number(odp.status) + QStringLiteral(" : Response body:\n") + mir::TekstDoKomunikatu(odp.tresc));
}

bool TFormSignTab::OdpowiedzZadania(const mir::OdpowiedzHTTP& odp, const QString& id, bool konczPrzy404)
{
    if (odp.status == 404) {
        Pokaz(kBrakZadania + mir::TekstDoKomunikatu(id));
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
    if (QFileInfo(plikPdf).size() > kNajwiekszyDokument) {
        Pokaz(QStringLiteral("Dokument jest zbyt duży, aby wysłać go do podpisu (największy: %1 MB).")
                  .arg(kNajwiekszyDokument / (1024 * 1024)));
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
    PodpisanyPdf.clear();
    ocenione_.clear();
    BladDokumentu.clear();
    StanPodpisu = mir::StanPodpisuPdf::BezPodpisu;
    mir::UstawieniaSieci siec = siec_;
    siec.limitCalkowitySek = qMax(siec.limitCalkowitySek, kLimitStatusuSek);
    mir::OdpowiedzHTTP odp = Rest("GET", SciezkaZadania(id), {}, &siec, kLimitOdpowiedziStatusu);
    if (!OdpowiedzZadania(odp, id, false))
        return false;
    // The document is taken out before the answer is parsed (the parser would copy it once more), beside the
    // window's thread with its check.
    if (!SprawdzDokument(odp.tresc))
        return false;
    const mir::JsonDrzewo drzewo(odp.tresc);
    StatusZadania = mir::JsonZnajdz(drzewo.Korzen(), QStringLiteral("status"));
    const _json_value* dokument = mir::JsonElement(mir::JsonCzlonek(drzewo.Korzen(), QStringLiteral("documents")), 0);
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
    Pokaz(QStringLiteral("Podpisywanie dokumentu zostało anulowane!"));
    return true;
}

bool TFormSignTab::UsunZadaniePodpisu(const QString& id) { return ZakonczZadanie("DELETE", SciezkaZadania(id), id); }

TFormSignTab::Ocena TFormSignTab::ZapiszISprawdz(const std::shared_ptr<mir::ZapisPliku>& zapis, QString& blad,
                                                 mir::StanPodpisuPdf& stan, QByteArray* odpowiedz)
{
    stan = mir::StanPodpisuPdf::BezPodpisu;
    // Taking a hundred megabytes of base64 apart, writing them, and Qt PDF and PoDoFo over them, take seconds.
    // The work shares the file and the bytes, and keeps its results apart: stopped, it may end after this call.
    struct Wynik {
        QByteArray odpowiedz;  // the status answer, its document taken out
        QByteArray dokument;
        bool base64 = true;
        bool zapisany = false;
        bool pdf = false;
        std::optional<mir::StanPodpisuPdf> stan;
    };
    const auto wynik = std::make_shared<Wynik>();
    if (odpowiedz)
        wynik->odpowiedz = std::move(*odpowiedz);
    else
        wynik->dokument = PodpisanyPdf;
    const bool zOdpowiedzi = odpowiedz != nullptr;
    const bool skonczona = ObokOkna(kSprawdzanie, [zapis, zOdpowiedzi, wynik](const std::atomic<bool>& przerwij) {
        if (zOdpowiedzi) {
            const qsizetype przed = wynik->odpowiedz.size();
            wynik->base64 = WyjmijDokument(wynik->odpowiedz, wynik->dokument) || wynik->odpowiedz.size() == przed;
            if (!wynik->base64 || wynik->dokument.isEmpty() || przerwij.load())
                return;
        }
        if (!wynik->dokument.startsWith("%PDF-"))
            return;
        wynik->zapisany = zapis->Otworz() && zapis->Pisz(wynik->dokument);
        if (!wynik->zapisany || przerwij.load())
            return;
        // Qt PDF and PoDoFo read files: they read the bytes where they are written, before the name is theirs.
        const QString plik = zapis->SciezkaTymczasowa();
        {
            QPdfDocument dokument;
            wynik->pdf = dokument.load(plik) == QPdfDocument::Error::None && dokument.pageCount() > 0;
        }
        if (wynik->pdf && !przerwij.load())
            wynik->stan = mir::SprawdzPodpisPdf(plik, przerwij);
    });
    if (!skonczona)
        return Ocena::Przerwana;
    const bool jestPdf = wynik->dokument.startsWith("%PDF-");
    if (zOdpowiedzi) {
        *odpowiedz = std::move(wynik->odpowiedz);
        PodpisanyPdf = std::move(wynik->dokument);
        if (!wynik->base64) {
            blad = kNieBase64;
            return Ocena::Blad;
        }
        // No document in the answer: nothing to judge.
        if (PodpisanyPdf.isEmpty())
            return Ocena::Gotowa;
    }
    if (!jestPdf) {
        blad = kNiePdf;
        return Ocena::Blad;
    }
    if (!wynik->zapisany) {
        blad = zapis->Blad();
        return Ocena::Blad;
    }
    if (!wynik->pdf) {
        blad = kNiePdf;
        return Ocena::Blad;
    }
    if (!wynik->stan)
        return Ocena::Przerwana;
    stan = *wynik->stan;
    return Ocena::Gotowa;
}

bool TFormSignTab::SprawdzDokument(QByteArray& odpowiedz)
{
    StanPodpisu = mir::StanPodpisuPdf::BezPodpisu;
    BladDokumentu.clear();
    ocenione_.clear();
    PodpisanyPdf.clear();
    // A private copy in the temporary folder, never committed: it goes with `zapis`.
    const auto zapis = std::make_shared<mir::ZapisPliku>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("mirovel-podpis.pdf")), 0600, false);
    QString blad;
    switch (ZapiszISprawdz(zapis, blad, StanPodpisu, &odpowiedz)) {
    case Ocena::Przerwana:
        // Nothing unchecked is kept: the next "Sprawdź status" brings the document again.
        StanPodpisu = mir::StanPodpisuPdf::BezPodpisu;
        PodpisanyPdf.clear();
        return false;
    case Ocena::Blad:
        BladDokumentu = zapis->Ok() ? blad
                                    : QStringLiteral("Nie można sprawdzić dokumentu zwróconego przez usługę SignOnTab: "
                                                     "nie udało się zapisać jego kopii tymczasowej.\n") + blad;
        break;
    case Ocena::Gotowa:
        break;
    }
    // A copy that could not be written was not judged: the save checks it where it writes it.
    if (zapis->Ok() && !PodpisanyPdf.isEmpty())
        ocenione_ = PodpisanyPdf;
    return true;
}

bool TFormSignTab::OcenaAktualna() const
{
    // Shared bytes are the same bytes: a change in place detaches PodpisanyPdf from the judged ones.
    return !PodpisanyPdf.isEmpty() && PodpisanyPdf.isSharedWith(ocenione_);
}

bool TFormSignTab::ZapiszPodpisanyPlik(const QString& sciezka)
{
    if (PodpisanyPdf.isEmpty()) {
        StanPodpisu = mir::StanPodpisuPdf::BezPodpisu;
        Pokaz(BladDokumentu.isEmpty() ? kNiePdf : BladDokumentu);
        return false;
    }
    // Written beside its place and renamed only when whole: bytes that are no PDF never take the name of an
    // older file.
    const auto zapis = std::make_shared<mir::ZapisPliku>(sciezka);
    QString blad;
    bool zapisany = false;
    if (OcenaAktualna()) {
        // These very bytes were checked as they came (the check of a large PDF takes seconds): that verdict stands.
        if (!BladDokumentu.isEmpty()) {
            Pokaz(BladDokumentu);
            return false;
        }
        zapisany = zapis->Otworz() && zapis->Pisz(PodpisanyPdf);
    } else {
        mir::StanPodpisuPdf stan = mir::StanPodpisuPdf::BezPodpisu;
        const Ocena ocena = ZapiszISprawdz(zapis, blad, stan);
        // Stopped by the user: nothing is written, and the bytes keep no verdict.
        if (ocena == Ocena::Przerwana)
            return false;
        zapisany = ocena == Ocena::Gotowa;
        if (zapis->Ok()) {
            StanPodpisu = stan;
            BladDokumentu = blad;
            ocenione_ = PodpisanyPdf;
        }
    }
    if (!zapisany || !zapis->Zatwierdz()) {
        Pokaz(zapis->Ok() ? blad : QStringLiteral("Nie można zapisać do pliku: ") + sciezka + u'\n' + zapis->Powod());
        return false;
    }
    return true;
}
