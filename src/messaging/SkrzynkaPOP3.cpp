#include "messaging/SkrzynkaPOP3.h"

#include "data/net/Poczta.h"
#include "data/net/PrzebiegSieci.h"
#include "data/net/SiecCurl.h"
#include "data/util/ZapisPliku.h"

#include <QtCore/QDateTime>
#include <QtCore/QUrl>

// glib uses `signals` as a field name; Qt defines it as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <openssl/crypto.h>

#include <memory>

namespace mir {

namespace {

struct ZwolnijGObject {
    void operator()(gpointer p) const
    {
        if (p)
            g_object_unref(p);
    }
};
template <class T>
using GPtr = std::unique_ptr<T, ZwolnijGObject>;

enum class Odmowa { Brak, Rozmiar, Czesci, Zagniezdzenie };

// An answer as it arrives, with its lines counted as they complete: a message is refused as soon as it
// goes over a limit, before the rest of it comes and before anything parses it.
struct Odbior {
    QByteArray* dane;
    Odmowa odmowa = Odmowa::Brak;
    qsizetype przejrzane = 0;  // lines before this offset are counted
    int czesci = 0;            // lines that may open a part ("--boundary")
    int kontenery = 0;         // parts that hold parts (multipart/*, message/*): at least the depth

    // Every part starts with a line beginning "--", and every level of nesting with a header naming a
    // multipart or message type; counting those bounds the parts and the depth from above.
    bool Przejrzyj()
    {
        static const QByteArray typ = "content-type:";
        const QByteArray& d = *dane;
        for (;;) {
            const qsizetype koniec = d.indexOf('\n', przejrzane);
            if (koniec < 0)
                return true;
            const QByteArrayView linia(d.constData() + przejrzane, koniec - przejrzane);
            przejrzane = koniec + 1;
            if (linia.startsWith("--") && ++czesci > SkrzynkaPOP3Curl::kNajwiecejCzesci) {
                odmowa = Odmowa::Czesci;
                return false;
            }
            if (linia.size() > typ.size() && linia.first(typ.size()).compare(typ, Qt::CaseInsensitive) == 0) {
                const QByteArray wartosc = linia.sliced(typ.size()).trimmed().toByteArray().toLower();
                if ((wartosc.startsWith("multipart/") || wartosc.startsWith("message/")) &&
                    ++kontenery > SkrzynkaPOP3Curl::kNajglebszeZagniezdzenie) {
                    odmowa = Odmowa::Zagniezdzenie;
                    return false;
                }
            }
        }
    }
};

size_t Dopisz(char* bufor, size_t rozmiar, size_t ile, void* wsk)
{
    auto* o = static_cast<Odbior*>(wsk);
    const size_t n = rozmiar * ile;
    if (qsizetype(n) > SkrzynkaPOP3Curl::kNajwiekszaWiadomosc - o->dane->size()) {
        o->odmowa = Odmowa::Rozmiar;
        return 0;
    }
    o->dane->append(bufor, qsizetype(n));
    return o->Przejrzyj() ? n : 0;
}

GPtr<GMimeMessage> CzytajWiadomosc(const QByteArray& dane)
{
    InicjujGMime();
    GPtr<GMimeStream> strumien(g_mime_stream_mem_new_with_buffer(dane.constData(), size_t(dane.size())));
    GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(strumien.get()));
    return GPtr<GMimeMessage>(g_mime_parser_construct_message(parser.get(), nullptr));
}

void Wyczysc(QByteArray& b)
{
    if (!b.isEmpty())
        OPENSSL_cleanse(b.data(), size_t(b.size()));
    b.clear();
}

}  // namespace

struct SkrzynkaPOP3Curl::Sesja {
    // Closes the handle's sockets, so it outlives the handle.
    siec::Przerwanie przerwanie;
    siec::Uchwyt uchwyt;
    QByteArray adres;  // scheme, host and port, ending in "/"
    QByteArray uzytkownik, haslo;
    char bufor[CURL_ERROR_SIZE] = {};
    ~Sesja()
    {
        Wyczysc(uzytkownik);
        Wyczysc(haslo);
    }
};

SkrzynkaPOP3Curl::SkrzynkaPOP3Curl(const UstawieniaSieci& siec) : siec_(siec) {}

SkrzynkaPOP3Curl::~SkrzynkaPOP3Curl() { Zakoncz(); }

bool SkrzynkaPOP3Curl::Polacz(const QString& serwer, int port, const QString& uzytkownik, const QString& haslo,
                              bool tlsOdRazu, QString& blad)
{
    Zakoncz();
    blad.clear();
    QUrl url;
    url.setScheme(tlsOdRazu ? QStringLiteral("pop3s") : QStringLiteral("pop3"));
    url.setHost(serwer.trimmed(), QUrl::StrictMode);
    url.setPort(port);
    url.setPath(QStringLiteral("/"));
    if (serwer.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty() || port < 1 || port > 65535) {
        blad = QStringLiteral("Nieprawidłowy adres serwera poczty: ") + serwer;
        return false;
    }
    auto s = std::make_unique<Sesja>();
    CURL* h = s->uchwyt.h;
    if (!h) {
        blad = QStringLiteral("Nie można utworzyć połączenia");
        return false;
    }
    s->adres = url.toString(QUrl::FullyEncoded).toUtf8();
    s->uzytkownik = uzytkownik.toUtf8();
    s->haslo = haslo.toUtf8();
    if (siec_.limitCalkowitySek <= 0)
        siec_.limitCalkowitySek = kLimitPolecenia;
    siec::UstawPolaczenie(h, siec_, "pop3,pop3s", s->bufor);
    s->przerwanie.Podlacz(h);
    // Without TLS from the first byte, STLS is required: a server that does not offer it gets no password.
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_USERNAME, s->uzytkownik.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, s->haslo.constData());
    sesja_ = std::move(s);
    // NOOP logs in without touching a message.
    if (!Wykonaj(0, "NOOP", true, nullptr, blad)) {
        sesja_.reset();
        return false;
    }
    return true;
}

bool SkrzynkaPOP3Curl::Wykonaj(int i, const char* polecenie, bool bezTresci, QByteArray* tresc, QString& blad)
{
    blad.clear();
    if (!sesja_) {
        blad = QStringLiteral("Brak połączenia z serwerem poczty.");
        return false;
    }
    CURL* h = sesja_->uchwyt.h;
    const QByteArray url = i > 0 ? sesja_->adres + QByteArray::number(i) : sesja_->adres;
    QByteArray odebrane;
    Odbior odbior{tresc ? tresc : &odebrane};
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, polecenie);
    curl_easy_setopt(h, CURLOPT_NOBODY, bezTresci ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Dopisz);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &odbior);
    sesja_->bufor[0] = '\0';
    const CURLcode wynik = siec::Wykonaj(h, sesja_->przerwanie, QStringLiteral("Pobieranie poczty z serwera…"));
    if (wynik == CURLE_OK)
        return true;
    if (wynik == CURLE_ABORTED_BY_CALLBACK)
        przerwana_ = true;
    if (odbior.odmowa == Odmowa::Rozmiar)
        blad = QStringLiteral("Wiadomość jest zbyt duża (ponad %1 MB) i nie została pobrana.")
                   .arg(kNajwiekszaWiadomosc / (1024 * 1024));
    else if (odbior.odmowa == Odmowa::Czesci)
        blad = QStringLiteral("Wiadomość ma zbyt wiele części (ponad %1) i nie została odczytana.")
                   .arg(kNajwiecejCzesci);
    else if (odbior.odmowa == Odmowa::Zagniezdzenie)
        blad = QStringLiteral("Wiadomość ma zbyt głęboko zagnieżdżone części (ponad %1 poziomów) i nie została "
                              "odczytana.").arg(kNajglebszeZagniezdzenie);
    else if (wynik == CURLE_LOGIN_DENIED)
        blad = QStringLiteral("Nieprawidłowa nazwa użytkownika lub hasło!");
    else if (wynik == CURLE_USE_SSL_FAILED)
        blad = QStringLiteral("Serwer poczty nie pozwala na połączenie szyfrowane (STLS).");
    else
        blad = siec::PrzyczynaBledu(h, wynik, sesja_->bufor, siec_);
    return false;
}

int SkrzynkaPOP3Curl::Liczba()
{
    QByteArray lista;
    QString blad;
    if (!Wykonaj(0, "LIST", false, &lista, blad))
        return -1;
    int n = 0;
    for (const QByteArray& linia : lista.split('\n')) {
        const QByteArray t = linia.trimmed();
        if (!t.isEmpty() && t.at(0) >= '0' && t.at(0) <= '9')
            ++n;
    }
    return n;
}

QByteArray SkrzynkaPOP3Curl::Naglowki(int i)
{
    QByteArray naglowki;
    QString blad;
    const QByteArray polecenie = "TOP " + QByteArray::number(i) + " 0";
    if (i < 1 || !Wykonaj(0, polecenie.constData(), false, &naglowki, blad))
        return {};
    return naglowki;
}

QString SkrzynkaPOP3Curl::Temat(int i)
{
    const QByteArray naglowki = Naglowki(i);
    GPtr<GMimeMessage> m = naglowki.isEmpty() ? nullptr : CzytajWiadomosc(naglowki);
    const char* temat = m ? g_mime_message_get_subject(m.get()) : nullptr;
    return temat ? QString::fromUtf8(temat) : QString();
}

QString SkrzynkaPOP3Curl::Data(int i)
{
    const QByteArray naglowki = Naglowki(i);
    GPtr<GMimeMessage> m = naglowki.isEmpty() ? nullptr : CzytajWiadomosc(naglowki);
    GDateTime* data = m ? g_mime_message_get_date(m.get()) : nullptr;
    if (!data)
        return {};
    const QDateTime czas = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(data));
    return czas.toString(QStringLiteral("dd-MM-yyyy HH:mm"));
}

bool SkrzynkaPOP3Curl::ZapiszZalacznik(int i, const QStringList& nazwy, const QString& sciezka, QString& blad)
{
    blad.clear();
    if (i < 1) {
        blad = QStringLiteral("Nieprawidłowy numer wiadomości.");
        return false;
    }
    QByteArray dane;
    if (!Wykonaj(i, nullptr, false, &dane, blad))
        return false;
    GPtr<GMimeMessage> m = CzytajWiadomosc(dane);
    if (!m) {
        blad = QStringLiteral("Nie można odczytać wiadomości z serwera poczty.");
        return false;
    }
    // The first part in the message's order whose name is one of `nazwy`, letter case included.
    GMimePart* zalacznik = nullptr;
    GMimePartIter* it = g_mime_part_iter_new(GMIME_OBJECT(m.get()));
    if (g_mime_part_iter_is_valid(it)) {
        do {
            GMimeObject* czesc = g_mime_part_iter_get_current(it);
            if (!GMIME_IS_PART(czesc))
                continue;
            const char* nazwa = g_mime_part_get_filename(GMIME_PART(czesc));
            if (nazwa && nazwy.contains(QString::fromUtf8(nazwa), Qt::CaseSensitive)) {
                zalacznik = GMIME_PART(czesc);
                break;
            }
        } while (g_mime_part_iter_next(it));
    }
    g_mime_part_iter_free(it);
    if (!zalacznik)
        return false;
    GMimeDataWrapper* tresc = g_mime_part_get_content(zalacznik);
    GPtr<GMimeStream> wyjscie(g_mime_stream_mem_new());
    if (!tresc || g_mime_data_wrapper_write_to_stream(tresc, wyjscie.get()) < 0) {
        blad = QStringLiteral("Nie można odczytać załącznika wiadomości.");
        return false;
    }
    GByteArray* bajty = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(wyjscie.get()));
    const QByteArray plik(reinterpret_cast<const char*>(bajty->data), qsizetype(bajty->len));
    return ZapiszPlikCaly(sciezka, plik, &blad, 0600);
}

bool SkrzynkaPOP3Curl::Usun(int i)
{
    QString blad;
    return i >= 1 && Wykonaj(i, "DELE", true, nullptr, blad);
}

void SkrzynkaPOP3Curl::Zakoncz()
{
    if (!sesja_)
        return;
    // Cleaning the handle up sends QUIT on its connection: the server then removes the marked messages. A server
    // slow to answer it keeps no window waiting without "Przerwij".
    std::unique_ptr<Sesja> s = std::move(sesja_);
    siec::WykonajWTle([&s] {
        curl_easy_cleanup(s->uchwyt.h);
        s->uchwyt.h = nullptr;
    }, s->przerwanie, QStringLiteral("Zamykanie połączenia z serwerem poczty…"));
}

}  // namespace mir
