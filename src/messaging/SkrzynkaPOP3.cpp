#include "messaging/SkrzynkaPOP3.h"

#include "data/net/Poczta.h"
#include "data/net/PocztaSMTP.h"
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

#include <algorithm>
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

// Whether an unfolded Content-Type value names a type that holds parts. Comments and blanks, which a MIME
// parser skips anywhere in the value, are skipped here too; a value cut at the kept length before its type
// could be read counts as one, so no spelling hides a level.
bool TypZCzesciami(const QByteArray& wartosc, bool uciety)
{
    QByteArray typ;
    int komentarz = 0;
    for (qsizetype i = 0; i < wartosc.size() && typ.size() < 16; ++i) {
        const char c = wartosc.at(i);
        if (komentarz > 0 && c == '\\') {
            ++i;
        } else if (c == '(') {
            ++komentarz;
        } else if (c == ')' && komentarz > 0) {
            --komentarz;
        } else if (komentarz == 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            typ.append(char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
        }
    }
    if (uciety && typ.size() < 10)
        return true;
    return typ.startsWith("multipart/") || typ.startsWith("message/");
}

// An answer as it arrives, with its lines counted as they complete: a message is refused as soon as it
// goes over a limit, before the rest of it comes and before anything parses it.
struct Odbior {
    explicit Odbior(QByteArray* d) : dane(d) {}

    QByteArray* dane;
    Odmowa odmowa = Odmowa::Brak;
    qsizetype przejrzane = 0;  // lines before this offset are counted
    int czesci = 0;            // lines that may open a part ("--boundary")
    int kontenery = 0;         // parts that hold parts (multipart/*, message/*): at least the depth
    // The Content-Type header being read: a header may go on over the lines that follow it when they start
    // with a blank, so its value is known only once a line that does not comes.
    bool wTypie = false;
    bool typUciety = false;
    QByteArray typ;
    static constexpr qsizetype kNajdluzszyTyp = 1024;

    bool DodajKontener()
    {
        if (++kontenery > SkrzynkaPOP3Curl::kNajglebszeZagniezdzenie) {
            odmowa = Odmowa::Zagniezdzenie;
            return false;
        }
        return true;
    }

    bool ZamknijTyp()
    {
        if (!wTypie)
            return true;
        wTypie = false;
        const bool kontener = TypZCzesciami(typ, typUciety);
        typ.clear();
        return !kontener || DodajKontener();
    }

    void DopiszTyp(QByteArrayView v)
    {
        const qsizetype miejsce = kNajdluzszyTyp - typ.size();
        if (v.size() > miejsce)
            typUciety = true;
        typ.append(v.first(std::min(v.size(), miejsce)));
    }

    // Every part starts with a line beginning "--", and every level of nesting with a header naming a
    // multipart or message type; counting those bounds the parts and the depth from above. The header's name
    // is matched as a MIME parser reads it: any letter case, blanks allowed before the colon, and its value
    // unfolded from the lines that continue it.
    bool Przejrzyj()
    {
        static const QByteArray nazwaTypu = "content-type";
        const QByteArray& d = *dane;
        for (;;) {
            const qsizetype koniec = d.indexOf('\n', przejrzane);
            if (koniec < 0)
                return true;
            QByteArrayView linia(d.constData() + przejrzane, koniec - przejrzane);
            przejrzane = koniec + 1;
            if (linia.endsWith('\r'))
                linia.chop(1);
            if (wTypie && !linia.isEmpty() && (linia.front() == ' ' || linia.front() == '\t')) {
                DopiszTyp(linia);
                continue;
            }
            if (!ZamknijTyp())
                return false;
            if (linia.startsWith("--") && ++czesci > SkrzynkaPOP3Curl::kNajwiecejCzesci) {
                odmowa = Odmowa::Czesci;
                return false;
            }
            const qsizetype dwukropek = linia.indexOf(':');
            if (dwukropek < nazwaTypu.size())
                continue;
            QByteArrayView nazwa = linia.first(dwukropek);
            while (!nazwa.isEmpty() && (nazwa.back() == ' ' || nazwa.back() == '\t'))
                nazwa.chop(1);
            if (nazwa.compare(nazwaTypu, Qt::CaseInsensitive) == 0) {
                wTypie = true;
                typUciety = false;
                DopiszTyp(linia.sliced(dwukropek + 1));
            }
        }
    }

    // The answer ended: its last line, without a line end, and a header still open at its end are counted too.
    bool Zakoncz()
    {
        if (!Przejrzyj())
            return false;
        if (przejrzane < dane->size()) {
            dane->append('\n');
            const bool ok = Przejrzyj();
            dane->chop(1);
            if (!ok)
                return false;
        }
        return ZamknijTyp();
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

void NiekompletnaWiadomosc(gint64, GMimeParserWarning ostrzezenie, const gchar*, gpointer wsk)
{
    if (ostrzezenie == GMIME_WARN_TRUNCATED_MESSAGE || ostrzezenie == GMIME_CRIT_NESTING_OVERFLOW)
        *static_cast<bool*>(wsk) = true;
}

// `niekompletna`, when given, learns whether the parser met the end of the data inside the message: a multipart
// without its closing boundary, the sign of a message cut short.
GPtr<GMimeMessage> CzytajWiadomosc(const QByteArray& dane, bool* niekompletna = nullptr)
{
    InicjujGMime();
    GPtr<GMimeStream> strumien(g_mime_stream_mem_new_with_buffer(dane.constData(), size_t(dane.size())));
    GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(strumien.get()));
    if (!niekompletna)
        return GPtr<GMimeMessage>(g_mime_parser_construct_message(parser.get(), nullptr));
    *niekompletna = false;
    std::unique_ptr<GMimeParserOptions, void (*)(GMimeParserOptions*)> opcje(g_mime_parser_options_new(),
                                                                            g_mime_parser_options_free);
    g_mime_parser_options_set_warning_callback(opcje.get(), NiekompletnaWiadomosc, niekompletna);
    return GPtr<GMimeMessage>(g_mime_parser_construct_message(parser.get(), opcje.get()));
}

// Base64 as RFC 2045 writes it: the alphabet and line breaks only, whole groups of four, padding only at the end.
// A decoder that skips what it does not know would turn a damaged body into another file without a word.
bool OdkodujBase64(const QByteArray& zakodowane, QByteArray& wynik)
{
    QByteArray czyste;
    czyste.reserve(zakodowane.size());
    for (const char c : zakodowane)
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t')
            czyste.append(c);
    if (czyste.size() % 4 != 0)
        return false;
    auto w = QByteArray::fromBase64Encoding(czyste, QByteArray::AbortOnBase64DecodingErrors);
    if (!w)
        return false;
    wynik = std::move(*w);
    return true;
}

// Whether a refusal of the log-in (the server's last reply line) says another session holds the mailbox: RFC 2449's
// response code, or the words of a server that has none ("maildrop already locked").
bool SkrzynkaZajeta(const QByteArray& odpowiedz)
{
    const QByteArray t = odpowiedz.toLower();
    if (!t.startsWith("-err"))
        return false;
    return t.contains("[in-use]") || t.contains("in use") ||
           ((t.contains("mailbox") || t.contains("maildrop")) && t.contains("lock"));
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
    QByteArray odpowiedz;  // the server's last reply line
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
    ZapisujOdpowiedzi(h, &s->odpowiedz);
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
    sesja_->odpowiedz.clear();
    const CURLcode wynik = siec::Wykonaj(h, sesja_->przerwanie, QStringLiteral("Pobieranie poczty z serwera…"));
    if (wynik == CURLE_OK && odbior.Zakoncz())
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
        blad = SkrzynkaZajeta(sesja_->odpowiedz) ? kSkrzynkaZajeta
                                                 : QStringLiteral("Nieprawidłowa nazwa użytkownika lub hasło!");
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
    bool niekompletna = false;
    GPtr<GMimeMessage> m = CzytajWiadomosc(dane, &niekompletna);
    if (!m) {
        blad = QStringLiteral("Nie można odczytać wiadomości z serwera poczty.");
        return false;
    }
    if (niekompletna) {
        blad = QStringLiteral("Wiadomość jest niekompletna (ucięta) i nie została odczytana.");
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
    const bool base64 = tresc && g_mime_data_wrapper_get_encoding(tresc) == GMIME_CONTENT_ENCODING_BASE64;
    GPtr<GMimeStream> wyjscie(g_mime_stream_mem_new());
    // Base64 is decoded here, where a damaged body is refused; any other encoding is GMime's.
    GMimeStream* surowe = base64 ? g_mime_data_wrapper_get_stream(tresc) : nullptr;
    if (!tresc || (base64 ? (!surowe || g_mime_stream_reset(surowe) < 0 ||
                             g_mime_stream_write_to_stream(surowe, wyjscie.get()) < 0)
                          : g_mime_data_wrapper_write_to_stream(tresc, wyjscie.get()) < 0)) {
        blad = QStringLiteral("Nie można odczytać załącznika wiadomości.");
        return false;
    }
    GByteArray* bajty = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(wyjscie.get()));
    QByteArray plik(reinterpret_cast<const char*>(bajty->data), qsizetype(bajty->len));
    if (base64 && !OdkodujBase64(QByteArray(plik), plik)) {
        blad = QStringLiteral("Załącznik wiadomości jest uszkodzony (błędne kodowanie base64) i nie został zapisany.");
        return false;
    }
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
