/*
 * Turns a set of named parameters into one MIME message, sends it over SMTP with libcurl, and puts
 * a failure into words for the user. The three-argument WyslijEmail drives the whole path:
 * ZbudujWiadomosc makes the bytes, KopertaWiadomosci the envelope, UstawSerwerPoczty prepares the
 * handle and WyslijPrzezUchwyt runs the transfer. After a failure WynikNieznany decides first
 * whether the message may still have arrived; otherwise TekstBleduPoczty and then
 * KomunikatBleduPoczty choose the text. Those two steps are linked by fixed English phrases inside
 * the error text, so a phrase changed on one side must be changed on the other.
 */
#include "data/net/Poczta.h"

#include "data/widgets/PytaniaIKomunikaty.h"
#include "data/net/PocztaSMTP.h"
#include "data/util/Teksty.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QUrl>

// glib uses `signals` as a field name; Qt defines it as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <fcntl.h>

#include <cstring>
#include <mutex>

namespace mir {

void InicjujGMime()
{
    // Threads that arrive together wait here until the first one has finished g_mime_init, so none
    // goes on with GMime half initialised.
    static std::once_flag raz;
    std::call_once(raz, [] { g_mime_init(); });
}

namespace {

// Holds exactly one GObject reference and drops it at the end of the scope, which covers the early
// returns of ZbudujWiadomosc. The constructor takes over the reference it is given and adds none,
// so pass it only a newly created object. Copying is disabled because two holders would release
// the same reference twice.
template <class T>
struct GObj {
    // Open to direct assignment, so that a holder can start empty and be filled later, as the HTML
    // parts in ZbudujWiadomosc are. An assignment does not release an earlier object.
    T* p = nullptr;
    explicit GObj(T* w = nullptr) : p(w) {}
    ~GObj() { if (p) g_object_unref(p); }
    GObj(const GObj&) = delete;
    GObj& operator=(const GObj&) = delete;
    T* get() const { return p; }
};

// A header value is one line; a line break in it would start a header of the caller's choosing.
QByteArray LiniaNaglowka(const QString& s)
{
    QString t = s;
    // Each character is replaced separately, so "a\r\nb" becomes "a", two spaces and "b", still on
    // one line.
    t.replace(u'\r', u' ').replace(u'\n', u' ');
    return t.toUtf8();
}

}  // namespace

// Looks only at the characters, not at the shape of the address. Everything up to 0x20 is refused,
// which takes in the space, tab, CR and LF, and so are DEL and the angle brackets:
// WyslijPrzezUchwyt puts the address between < and >, where a bracket or a line break would end it
// early.
bool AdresPoprawny(const QString& a)
{
    if (a.isEmpty())
        return false;
    for (const QChar c : a)
        if (c.unicode() <= 0x20 || c == u'<' || c == u'>' || c.unicode() == 0x7f)
            return false;
    return true;
}

namespace {

// Spaces around the number are allowed: " 25 " gives 25. Empty text, "2.5" or a value outside the
// range of int returns false and leaves 0 in `wynik`, so callers must test the result and not the
// number.
bool LiczbaCalkowita(const QString& tekst, int& wynik)
{
    bool ok = false;
    wynik = tekst.trimmed().toInt(&ok);
    return ok;
}

// The read position of one upload. It borrows the message, which must stay unchanged until the
// transfer ends.
struct Odczyt {
    const QByteArray* dane;
    qsizetype pozycja = 0;
};

// libcurl calls this repeatedly, and each call continues where the previous one stopped. With a
// buffer of 16384 bytes, a message of 40000 goes out as 16384, 16384 and 7232; after that the
// result is 0, which libcurl takes as the end of the data.
size_t CzytajWiadomosc(char* bufor, size_t rozmiar, size_t ile, void* dane)
{
    auto* o = static_cast<Odczyt*>(dane);
    const size_t n = qMin(rozmiar * ile, size_t(o->dane->size() - o->pozycja));
    std::memcpy(bufor, o->dane->constData() + o->pozycja, n);
    o->pozycja += qsizetype(n);
    return n;
}

// A UTF-8 text part; GMime chooses quoted-printable or base64 to keep the message 7-bit.
GMimeTextPart* CzescTekstowa(const char* podtyp, const QString& tekst)
{
    const QByteArray utf8 = tekst.toUtf8();
    GMimeTextPart* czesc = g_mime_text_part_new_with_subtype(podtyp);
    // The memory stream makes its own copy of the bytes, so the part stays valid after `utf8` is
    // gone.
    GObj<GMimeStream> s(g_mime_stream_mem_new_with_buffer(utf8.constData(), size_t(utf8.size())));
    // The default encoding marks the content as not yet encoded; the transfer encoding set on the
    // part is applied when the message is written.
    GObj<GMimeDataWrapper> w(g_mime_data_wrapper_new_with_stream(s.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(GMIME_PART(czesc), w.get());
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(czesc), "charset", "utf-8");
    // Must follow g_mime_part_set_content, because GMime picks the encoding by scanning the
    // content.
    g_mime_object_encode(GMIME_OBJECT(czesc), GMIME_ENCODING_CONSTRAINT_7BIT);
    // GMime leaves a plain ASCII text as it is whatever its line length; a line over 998 octets (RFC 5322)
    // is refused by strict servers, and quoted-printable breaks it with soft line breaks.
    const GMimeContentEncoding kod = g_mime_part_get_content_encoding(GMIME_PART(czesc));
    if (kod != GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE && kod != GMIME_CONTENT_ENCODING_BASE64) {
        qsizetype najdluzsza = 0, poczatek = 0;
        // The loop runs one step past the last byte so that a final line without a line feed is
        // measured too.
        for (qsizetype i = 0; i <= utf8.size(); ++i)
            if (i == utf8.size() || utf8.at(i) == '\n') {
                // The length leaves out the line end. In "ab\r\ncd" the feed is at 3, so the first
                // line is 3 - 0 - 1 = 2; the second starts at 4 and ends at 6, again 2. The test i
                // > poczatek keeps an empty first line from reading the byte at -1.
                najdluzsza = qMax(najdluzsza, i - poczatek - (i > poczatek && utf8.at(i - 1) == '\r' ? 1 : 0));
                poczatek = i + 1;
            }
        // A line of exactly 998 bytes still goes out as it is; 999 switches the whole part to
        // quoted-printable.
        if (najdluzsza > 998)
            g_mime_part_set_content_encoding(GMIME_PART(czesc), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    }
    // The caller receives the only reference and has to release it; ZbudujWiadomosc puts it into a
    // GObj.
    return czesc;
}

}  // namespace

// Assembles a tree of GMime objects and writes it out in one go at the end. `wynik` is assigned
// only on success, and `blad` is filled for Budowa::Blad but not for BladZalacznika.
Budowa ZbudujWiadomosc(const ParametryEmail& p, QByteArray& wynik, QString& blad)
{
    InicjujGMime();
    GObj<GMimeMessage> wiadomosc(g_mime_message_new(TRUE));
    GMimeMessage* m = wiadomosc.get();

    g_mime_message_add_mailbox(m, GMIME_ADDRESS_TYPE_FROM, LiniaNaglowka(p(QStringLiteral("FROM_NAME"))).constData(),
                               LiniaNaglowka(p(QStringLiteral("FROM_EMAIL")).trimmed()).constData());
    g_mime_message_add_mailbox(m, GMIME_ADDRESS_TYPE_TO, LiniaNaglowka(p(QStringLiteral("TO_NAME"))).constData(),
                               LiniaNaglowka(p(QStringLiteral("TO_EMAIL")).trimmed()).constData());
    // The whole value becomes one mailbox, as KopertaWiadomosci makes it one recipient. When it is
    // blank, neither a Cc header nor an envelope entry is made.
    const QString dw = p(QStringLiteral("TO_CC")).trimmed();
    if (!dw.isEmpty())
        g_mime_message_add_mailbox(m, GMIME_ADDRESS_TYPE_CC, "", LiniaNaglowka(dw).constData());
    g_mime_message_set_subject(m, LiniaNaglowka(p(QStringLiteral("SUBJECT"))).constData(), "utf-8");
    GDateTime* teraz = g_date_time_new_now_local();
    g_mime_message_set_date(m, teraz);
    // The message holds its own reference to the date, so the local one is released here.
    g_date_time_unref(teraz);
    {
        const QString od = p(QStringLiteral("FROM_EMAIL"));
        const qsizetype malpa = od.lastIndexOf(u'@');
        // The domain is whatever follows the last @ of the sender. Without an @, or with nothing
        // after it, the identifier is built on "localhost", so it has a domain part in every case.
        const QByteArray domena = malpa >= 0 ? LiniaNaglowka(od.mid(malpa + 1).trimmed()) : QByteArray("localhost");
        char* id = g_mime_utils_generate_message_id(domena.isEmpty() ? "localhost" : domena.constData());
        g_mime_message_set_message_id(m, id);
        g_free(id);
    }

    // Body: plain text with LF line ends (CRLF on the wire).
    QString tresc = p(QStringLiteral("BODY"));
    // The pairs must go first. If single CRs were replaced before them, "a\r\nb" would become
    // "a\n\nb" and every line break would double.
    tresc.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    GObj<GMimeTextPart> tekst(CzescTekstowa("plain", tresc));

    // With an HTML text the body is the plain and the HTML alternatives of one text.
    GObj<GMimeMultipart> alternatywa;
    GObj<GMimeTextPart> czescHtml;
    // A borrowed pointer to the root of the body: the plain part alone, or the multipart that
    // holds both alternatives. The GObj variables keep the object alive.
    GMimeObject* cialo = GMIME_OBJECT(tekst.get());
    if (const QString html = p(QStringLiteral("BODY_HTML")); !html.isEmpty()) {
        alternatywa.p = g_mime_multipart_new_with_subtype("alternative");
        czescHtml.p = CzescTekstowa("html", html);
        // The plain text goes in first because multipart/alternative lists its versions from the
        // simplest to the preferred one; in the reverse order mail readers would tend to show the
        // plain text.
        g_mime_multipart_add(alternatywa.get(), GMIME_OBJECT(tekst.get()));
        g_mime_multipart_add(alternatywa.get(), GMIME_OBJECT(czescHtml.get()));
        cialo = GMIME_OBJECT(alternatywa.get());
    }

    int liczba = 0;
    const QString liczbaTekst = p(QStringLiteral("ATTACHMENT_COUNT"));
    // The count is required even for a message without attachments: "0" is accepted, while a
    // missing key reads as empty text and ends in Budowa::Blad. A negative number is treated like
    // 0.
    if (!LiczbaCalkowita(liczbaTekst, liczba)) {
        blad = QStringLiteral("Nieprawidłowa liczba załączników: \"%1\"").arg(liczbaTekst);
        return Budowa::Blad;
    }
    if (liczba <= 0) {
        g_mime_message_set_mime_part(m, cialo);
    } else {
        GObj<GMimeMultipart> calosc(g_mime_multipart_new_with_subtype("mixed"));
        // The body is added before the files so that it comes first in the message.
        g_mime_multipart_add(calosc.get(), cialo);
        QMimeDatabase typy;
        // The keys count from 1: a count of 2 reads ATTACHMENT_1 and ATTACHMENT_2. One unusable
        // file stops the whole build, so a message never leaves with some of its attachments left
        // out.
        for (int i = 1; i <= liczba; ++i) {
            const QString sciezka = p(QStringLiteral("ATTACHMENT_%1").arg(i));
            const QFileInfo info(sciezka);
            if (sciezka.isEmpty() || !info.isFile() || !info.isReadable())
                return Budowa::BladZalacznika;
            GError* gblad = nullptr;
            // This only opens the file. Its bytes are read when the message is written below, so
            // the file has to stay in place and readable until then.
            GObj<GMimeStream> plik(g_mime_stream_fs_open(QFile::encodeName(sciezka).constData(), O_RDONLY, 0, &gblad));
            if (!plik.get()) {
                if (gblad)
                    g_error_free(gblad);
                return Budowa::BladZalacznika;
            }
            QString nazwa = p(QStringLiteral("ATTACHMENT_%1_NAME").arg(i));
            if (nazwa.isEmpty())
                nazwa = info.fileName();
            // The type comes from the extension of the name shown to the recipient, not from the
            // path or the content. "scan.pdf" gives "application" and "pdf"; an unknown extension
            // gives application/octet-stream.
            const QStringList typ = typy.mimeTypeForFile(nazwa, QMimeDatabase::MatchExtension).name().split(u'/');
            GObj<GMimePart> czesc(g_mime_part_new_with_type(typ.value(0, QStringLiteral("application")).toLatin1().constData(),
                                                            typ.value(1, QStringLiteral("octet-stream")).toLatin1().constData()));
            GObj<GMimeDataWrapper> w(g_mime_data_wrapper_new_with_stream(plik.get(), GMIME_CONTENT_ENCODING_DEFAULT));
            g_mime_part_set_content(czesc.get(), w.get());
            // Base64 is fixed here because a file can hold any bytes, including NULs and very long
            // lines, which plain mail text cannot carry.
            g_mime_part_set_content_encoding(czesc.get(), GMIME_CONTENT_ENCODING_BASE64);
            g_mime_object_set_disposition(GMIME_OBJECT(czesc.get()), "attachment");
            g_mime_part_set_filename(czesc.get(), LiniaNaglowka(nazwa).constData());
            g_mime_multipart_add(calosc.get(), GMIME_OBJECT(czesc.get()));
        }
        g_mime_message_set_mime_part(m, GMIME_OBJECT(calosc.get()));
    }

    GMimeFormatOptions* format = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(format, GMIME_NEWLINE_FORMAT_DOS);
    g_mime_format_options_set_param_encoding_method(format, GMIME_PARAM_ENCODING_METHOD_RFC2231);
    GObj<GMimeStream> wyjscie(g_mime_stream_mem_new());
    // The attachments are read during this call, so a negative result can mean a file that failed
    // after it had been opened.
    const ssize_t zapisane = g_mime_object_write_to_stream(GMIME_OBJECT(m), format, wyjscie.get());
    g_mime_format_options_free(format);
    if (zapisane < 0) {
        blad = QStringLiteral("Nie można odczytać załącznika wiadomości");
        return Budowa::Blad;
    }
    GByteArray* bajty = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(wyjscie.get()));
    // The byte array belongs to `wyjscie`, which is released on return, so the bytes are copied
    // out.
    wynik = QByteArray(reinterpret_cast<const char*>(bajty->data), qsizetype(bajty->len));
    return Budowa::Ok;
}

namespace {

// Replaces a total limit of 0 or less with kLimitWiadomosciSek and keeps a positive one. Both the
// handle setup and the error text use this function, so a timeout message names the limit that was
// given to the transfer.
UstawieniaSieci LimityPoczty(const UstawieniaPoczty& u)
{
    UstawieniaSieci s = u.siec;
    if (s.limitCalkowitySek <= 0)
        s.limitCalkowitySek = kLimitWiadomosciSek;
    return s;
}

// The English phrases returned here are keys that KomunikatBleduPoczty searches for. Other
// failures combine libcurl's general text, its detailed text and the reply code, as in "...: ...
// (SMTP 550)".
QString TekstBledu(CURLcode kod, const char* bufor, long odpowiedz, const UstawieniaPoczty& u)
{
    const bool bezDanych = u.uzytkownik.isEmpty() || u.haslo.isEmpty();
    if (kod == CURLE_COULDNT_RESOLVE_HOST)
        return QStringLiteral("No such host is known: %1").arg(u.host);
    // SMTP code 530 means that the server wants a login first. With a login or password left
    // empty, that is reported as missing data and not as a wrong password.
    if (bezDanych && (kod == CURLE_LOGIN_DENIED || odpowiedz == 530))
        return QStringLiteral("no login/password provided");
    QString tekst = QString::fromUtf8(curl_easy_strerror(kod));
    if (bufor && *bufor)
        tekst += QStringLiteral(": ") + QString::fromUtf8(bufor).trimmed();
    if (odpowiedz > 0)
        tekst += QStringLiteral(" (SMTP %1)").arg(odpowiedz);
    if (kod == CURLE_LOGIN_DENIED)
        tekst = QStringLiteral("authentication failed: ") + tekst;
    return tekst;
}

}  // namespace

// The port and host are checked before the first option is set, so a false result leaves the
// handle untouched.
bool UstawSerwerPoczty(CURL* h, const UstawieniaPoczty& u, char* bufor, QString& blad)
{
    int port = 0;
    if (!LiczbaCalkowita(u.port, port) || port < 1 || port > 65535) {
        blad = QStringLiteral("Nieprawidłowy port serwera pocztowego: \"%1\"").arg(u.port);
        return false;
    }
    QUrl adres;
    adres.setScheme(u.ssl ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    // Strict mode makes a name with characters not allowed in a host invalid instead of repairing
    // it; the check below then refuses it.
    adres.setHost(u.host.trimmed(), QUrl::StrictMode);
    adres.setPort(port);
    if (u.host.trimmed().isEmpty() || !adres.isValid() || adres.host().isEmpty()) {
        blad = QStringLiteral("No such host is known: %1").arg(u.host);
        return false;
    }
    siec::UstawPolaczenie(h, LimityPoczty(u), "smtp,smtps", bufor);
    const QByteArray url = adres.toString(QUrl::FullyEncoded).toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // The condition covers both flags: CURLUSESSL_TRY, which carries on without encryption when
    // the server offers none, is used only when `ssl` is off and `bezSzyfrowania` is on. In the
    // other three combinations the transfer fails rather than go on unencrypted.
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(u.ssl || !u.bezSzyfrowania ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!u.uzytkownik.isEmpty()) {
        // libcurl copies the strings it is given.
        curl_easy_setopt(h, CURLOPT_USERNAME, u.uzytkownik.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, u.haslo.toUtf8().constData());
    }
    return true;
}

// Trims the addresses as ZbudujWiadomosc does for the headers, so both name the same ones. The
// recipients are checked before the sender, and `blad` names the first one refused. `od` and
// `odbiorcy` are filled even when the result is false.
bool KopertaWiadomosci(const ParametryEmail& p, QString& od, QStringList& odbiorcy, QString& blad)
{
    od = p(QStringLiteral("FROM_EMAIL")).trimmed();
    odbiorcy = QStringList{p(QStringLiteral("TO_EMAIL")).trimmed()};
    if (const QString dw = p(QStringLiteral("TO_CC")).trimmed(); !dw.isEmpty())
        odbiorcy << dw;
    for (const QString& a : std::as_const(odbiorcy) + QStringList{od})
        if (!AdresPoprawny(a)) {
            blad = QStringLiteral("Nieprawidłowy adres e-mail: \"%1\"").arg(a);
            return false;
        }
    return true;
}

CURLcode WyslijPrzezUchwyt(CURL* h, siec::Przerwanie& p, const QString& od, const QStringList& odbiorcy,
                           const QByteArray& wiadomosc)
{
    // libcurl copies this string but not the recipient list or the read position; that is why only
    // those two pointers are cleared after the transfer.
    const QByteArray nadawca = '<' + od.toUtf8() + '>';
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, nadawca.constData());
    siec::Lista rcpt;
    for (const QString& a : odbiorcy)
        rcpt.Dodaj(('<' + a.toUtf8() + '>').constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.l);
    Odczyt odczyt{&wiadomosc};
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, CzytajWiadomosc);
    curl_easy_setopt(h, CURLOPT_READDATA, &odczyt);
    // Tells libcurl the size in advance, so it can announce it to servers that support SIZE and an
    // oversized message can be refused before it is sent.
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(wiadomosc.size()));
    // The transfer may run on a worker thread, but Wykonaj returns only after it has ended, so the
    // local list and read position stay valid throughout.
    const CURLcode kod = siec::Wykonaj(h, p, QStringLiteral("Wysyłanie wiadomości e-mail…"));
    // The handle outlives this call: no pointer into this frame stays set on it.
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(h, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
    return kod;
}

// Meaningful only straight after a failed transfer, because the next one on the handle overwrites
// both numbers. For a message of 5000 bytes, 5000 sent with last code 354 gives true; 5000 sent
// with 550 gives false, since the server did answer; 3000 sent gives false as well.
bool WynikNieznany(CURL* h, qsizetype rozmiar)
{
    // The server's last answer is the go-ahead of DATA (354) until it answers the message itself; once the whole
    // message was handed over, only that answer could tell whether the server took it.
    curl_off_t wyslane = 0;
    long odpowiedz = 0;
    curl_easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &wyslane);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &odpowiedz);
    return wyslane >= curl_off_t(rozmiar) && odpowiedz < 400;
}

QString KomunikatWynikuNieznanego(const QString& przyczyna)
{
    return QStringLiteral("Nie wiadomo, czy wiadomość została wysłana: serwer poczty otrzymał ją całą, ale jego "
                          "odpowiedź nie nadeszła.\r\n") +
           przyczyna;
}

namespace {

// The longest start of a reply line kept for the message.
constexpr qsizetype kNajdluzszaOdpowiedz = 1000;

// Returns the full length even for a line it ignores or shortens: a smaller number would make
// libcurl abort the transfer with a write error.
size_t ZapiszOdpowiedz(char* dane, size_t rozmiar, size_t ile, void* cel)
{
    auto* ostatnia = static_cast<QByteArray*>(cel);
    const size_t n = rozmiar * ile;
    const QByteArray linia = QByteArray(dane, qsizetype(qMin(n, size_t(kNajdluzszaOdpowiedz)))).trimmed();
    // libcurl ends a session a refusal broke off with QUIT, whose "221" would hide the refusal; an HTTP answer's
    // header lines and its blank line would hide its status line, which names it.
    if (linia.isEmpty() || linia.startsWith("221") || ostatnia->startsWith("HTTP/"))
        return n;
    *ostatnia = linia;
    return n;
}

// The reply's code when the line is an SMTP reply ("550 5.1.1 ...", "421-..."), else 0.
int KodOdpowiedzi(const QByteArray& linia)
{
    // A bare "250" passes and so does "250-", but "2500" fails on its fourth character, as
    // "HTTP/1.1" does.
    if (linia.size() < 3 || (linia.size() > 3 && linia.at(3) != ' ' && linia.at(3) != '-'))
        return 0;
    int kod = 0;
    for (int i = 0; i < 3; ++i) {
        if (linia.at(i) < '0' || linia.at(i) > '9')
            return 0;
        // Builds the number digit by digit: "550" goes 5, 55, 550.
        kod = kod * 10 + (linia.at(i) - '0');
    }
    return kod;
}

// The server's refusal in the user's words: what it refused (libcurl names the command that failed in its text),
// its code and its own words quoted.
QString OdmowaSerwera(int kod, const QByteArray& linia, const char* bufor, CURL* h)
{
    const QString tekstCurl = QString::fromUtf8(bufor ? bufor : "");
    // Skips the three digits and the separator: "550 No such user" leaves "No such user". A bare
    // "550" leaves nothing, and the sentence then simply ends with a full stop.
    const QString slowa = TekstDoKomunikatu(QString::fromUtf8(linia.mid(4)).trimmed());
    const QString cytat = slowa.isEmpty() ? QStringLiteral(".") : QStringLiteral(": „%1”.").arg(slowa);
    curl_off_t wyslane = 0;
    curl_easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &wyslane);
    QString co;
    // The order of the tests matters. A server can refuse the size in its answer to MAIL, so the
    // size codes are tested before the command names; otherwise the user would be told to correct
    // the sender's address.
    if (kod == 421)
        co = QStringLiteral("Serwer poczty zamknął połączenie (kod %1)%2 Spróbuj ponownie później.");
    else if (kod == 552 || kod == 452 || kod == 523)
        co = QStringLiteral("Serwer poczty odrzucił wiadomość z powodu jej rozmiaru (kod %1)%2 Zmniejsz załączniki "
                            "lub wyślij je w kilku wiadomościach.");
    else if (tekstCurl.contains(QLatin1String("RCPT"), Qt::CaseInsensitive))
        co = QStringLiteral("Serwer poczty odrzucił adres odbiorcy (kod %1)%2 Sprawdź adres e-mail odbiorcy.");
    else if (tekstCurl.contains(QLatin1String("MAIL"), Qt::CaseInsensitive))
        co = QStringLiteral("Serwer poczty odrzucił adres nadawcy (kod %1)%2 Sprawdź adres e-mail nadawcy w "
                            "ustawieniach poczty.");
    else if (wyslane == 0 && tekstCurl.contains(QLatin1String("unexpected"), Qt::CaseInsensitive))
        co = QStringLiteral("Serwer poczty odmówił połączenia (kod %1)%2");
    else if (kod / 100 == 4)
        // A passing refusal: the message was not taken, and the same one may go again later.
        co = QStringLiteral("Serwer poczty chwilowo nie przyjął wiadomości (kod %1)%2 Wiadomość nie została wysłana; "
                            "spróbuj ponownie później.");
    else
        co = QStringLiteral("Serwer poczty odrzucił wiadomość (kod %1)%2");
    // The server's words are inserted last, so a "%1" inside them stays plain text and is not
    // taken for a placeholder.
    return co.arg(kod).arg(cytat);
}

}  // namespace

void ZapisujOdpowiedzi(CURL* h, QByteArray* ostatnia)
{
    // For SMTP, libcurl passes the server's reply lines to the header callback, which makes them
    // available without a debug log.
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, ZapiszOdpowiedz);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, ostatnia);
}

// Goes from the most specific cause to the most general: the server's own refusal, a service that
// speaks HTTP, a broken connection with an error code, then libcurl's result alone.
QString TekstBleduPoczty(CURL* h, CURLcode kod, const char* bufor, const UstawieniaPoczty& u,
                         const QByteArray& ostatnia)
{
    long odpowiedz = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &odpowiedz);
    const int kodSerwera = KodOdpowiedzi(ostatnia);
    // This keeps a 530 out of the refusal branch below when login data is missing, so that
    // TekstBledu can answer with the phrase that asks the user to fill it in.
    const bool bezDanych = u.uzytkownik.isEmpty() || u.haslo.isEmpty();
    // A server that answered with a refusal was reached: its answer says what went wrong, not the connection.
    // The log-in refusals keep their own messages (KomunikatBleduPoczty).
    if (kodSerwera >= 400 && kod != CURLE_LOGIN_DENIED && kod != CURLE_ABORTED_BY_CALLBACK &&
        kod != CURLE_OPERATION_TIMEDOUT && !(bezDanych && kodSerwera == 530) && kodSerwera != 535)
        return OdmowaSerwera(kodSerwera, ostatnia, bufor, h);
    // A port that answers in HTTP: libcurl waits for a reply that never comes in that form.
    if (ostatnia.startsWith("HTTP/"))
        return QStringLiteral("Serwer %1 odpowiada w protokole HTTP, a nie jak serwer poczty: pod tym adresem i portem "
                              "działa inna usługa. Sprawdź nazwę i port serwera SMTP w ustawieniach poczty.")
            .arg(u.host);
    // A server that answered a command with a refusal (530 for a sender without login) was reached: its
    // answer says what went wrong, not the connection.
    if ((kod == CURLE_SEND_ERROR || kod == CURLE_RECV_ERROR) && odpowiedz >= 400)
        return TekstBledu(kod, bufor, odpowiedz, u);
    switch (kod) {
    case CURLE_USE_SSL_FAILED:
        // Sent nothing: without STARTTLS the password and the message would cross the network in the clear.
        return QStringLiteral("Serwer poczty nie pozwala na połączenie szyfrowane (STARTTLS).");
    // The connection itself failed: its cause in the user's words.
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return siec::PrzyczynaBledu(h, kod, bufor, LimityPoczty(u));
    default:
        // An unknown host and a denied login end up here, because their texts must contain the
        // phrases that KomunikatBleduPoczty recognises.
        return TekstBledu(kod, bufor, odpowiedz, u);
    }
}

// Recognises a failure by a phrase anywhere in the text and replaces the whole text, dropping
// details such as the host name or reply code. Text without a known phrase, including the Polish
// messages made above, is returned unchanged.
QString KomunikatBleduPoczty(const QString& bladKlienta)
{
    if (bladKlienta.contains(QLatin1String("No such host is known")))
        return QStringLiteral("Nie znaleziono takiego serwera pocztowego!");
    if (bladKlienta.contains(QLatin1String("no login/password provided")))
        return QStringLiteral("Wypełnij pole login/hasło!");
    if (bladKlienta.contains(QLatin1String("authentication failed")) || bladKlienta.contains(QLatin1String("Invalid login")))
        return QStringLiteral("Nieprawidłowa nazwa użytkownika lub hasło!");
    return bladKlienta;
}

// Nothing is checked here. A missing SSL key reads as empty and so selects STARTTLS, while a
// missing port is copied as empty text and refused later by UstawSerwerPoczty.
UstawieniaPoczty UstawieniaPocztyZParametrow(const ParametryEmail& p)
{
    UstawieniaPoczty u;
    u.host = p(QStringLiteral("SMTP_HOST"));
    u.uzytkownik = p(QStringLiteral("SMTP_USERNAME"));
    u.haslo = p(QStringLiteral("SMTP_PASSWORD"));
    u.ssl = p(QStringLiteral("SSL")) == QLatin1String("T");
    u.port = p(QStringLiteral("SMTP_PORT"));
    return u;
}

int WyslijEmail(const ParametryEmail& parametry, PytaniaIKomunikaty* komunikaty)
{
    return WyslijEmail(UstawieniaPocztyZParametrow(parametry), parametry, komunikaty);
}

int WyslijEmail(const UTILStrStrList& parametry, PytaniaIKomunikaty* komunikaty)
{
    // The lookup function only refers to `parametry`; that is enough because the send is finished
    // before this call returns.
    return WyslijEmail(ParametryZListy(parametry), komunikaty);
}

// The message and the envelope are completed before a connection object is made, so a bad address
// or attachment is reported without contacting the server.
int WyslijEmail(const UstawieniaPoczty& u, const ParametryEmail& p, PytaniaIKomunikaty* komunikaty)
{
    PytaniaIKomunikaty& k = KomunikatyLubOkienne(komunikaty);
    // The common exit for failures that are certain: it translates the text, shows it once and
    // returns -2.
    const auto odmowa = [&k](const QString& tekst) {
        k.Pokaz(KomunikatBleduPoczty(tekst));
        return -2;
    };

    QByteArray wiadomosc;
    QString blad;
    switch (ZbudujWiadomosc(p, wiadomosc, blad)) {
    case Budowa::BladZalacznika:
        return -1;
    case Budowa::Blad:
        return odmowa(blad);
    case Budowa::Ok:
        break;
    }

    QString od;
    QStringList odbiorcy;
    if (!KopertaWiadomosci(p, od, odbiorcy, blad))
        return odmowa(blad);

    siec::Polaczenie polaczenie;
    CURL* h = polaczenie.h();
    if (!h)
        return odmowa(QStringLiteral("Nie można utworzyć połączenia"));
    char bufor[CURL_ERROR_SIZE];
    // Wykonaj can return without starting a transfer when the user has already cancelled, and the
    // error functions test the first byte, so it must be set here.
    bufor[0] = 0;
    if (!UstawSerwerPoczty(h, u, bufor, blad))
        return odmowa(blad);
    QByteArray ostatnia;
    ZapisujOdpowiedzi(h, &ostatnia);
    const CURLcode kod = WyslijPrzezUchwyt(h, polaczenie.przerwanie(), od, odbiorcy, wiadomosc);
    if (kod == CURLE_OK)
        return 1;
    // Must be asked before the ordinary failure path. It also covers a timeout or a user's
    // cancellation that comes after the last byte was sent, when reporting "not sent" could be
    // untrue.
    if (WynikNieznany(h, wiadomosc.size())) {
        // Sent again, the message and its attachments could reach the patient twice: the user is told so and
        // not that it failed.
        k.Pokaz(KomunikatWynikuNieznanego(KomunikatBleduPoczty(TekstBleduPoczty(h, kod, bufor, u, ostatnia))) +
                QStringLiteral("\r\n\r\nZanim wyślesz ją ponownie, sprawdź, czy dotarła do odbiorcy."));
        return kWynikEmailNieznany;
    }
    return odmowa(TekstBleduPoczty(h, kod, bufor, u, ostatnia));
}

}  // namespace mir
