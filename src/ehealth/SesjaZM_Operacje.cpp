// The FHIR operations on the platform: writing, deleting and reading one resource, the searches for the
// resources of an encounter and for the patient, and the absolute address of one resource version.
#include "ehealth/SesjaZM.h"

#include "calendar/Json_sdk.h"
#include "ehealth/IdentyfikatoryZM.h"
#include "ehealth/JsonSciezka.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtCore/QXmlStreamReader>

namespace mir {

namespace {

const QString kInfo = QStringLiteral("INFO");
const QString kError = QStringLiteral("ERROR");

// What a write answer says of the resource it stored.
struct ZasobOdpowiedzi {
    // Filled as far as the answer allows, so a field may be empty; ZapiszZasob tests all three
    // before it uses any of them.
    QString typ, id, wersja;
};

// The lookups' results are not checked here. ZapiszZasob judges the fields instead, by comparing
// the type and running PoprawneIdFHIR on both ids.
ZasobOdpowiedzi ZasobJson(const QByteArray& tresc)
{
    ZasobOdpowiedzi z;
    const JsonDrzewo drzewo(tresc);
    JsonTekstSciezki(drzewo.Korzen(), QStringLiteral("resourceType"), z.typ);
    JsonTekstSciezki(drzewo.Korzen(), QStringLiteral("id"), z.id);
    JsonTekstSciezki(drzewo.Korzen(), QStringLiteral("meta.versionId"), z.wersja);
    return z;
}

// The root's name, the `value` of its child `id` and of `meta`/`versionId`. A document type declaration is
// refused outright, so no entity of the answer's making is ever expanded.
ZasobOdpowiedzi ZasobXml(const QByteArray& tresc)
{
    ZasobOdpowiedzi z;
    QXmlStreamReader r(tresc);
    // Number of elements now open: the root is 1, its children 2, the children of `meta` 3. For
    // <Patient><id value="7"/><meta><versionId value="2"/></meta></Patient> the result is
    // "Patient", "7", "2". An `id` nested deeper, as in a contained resource, does not match.
    int glebokosc = 0;
    bool wMeta = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // The empty result drops what was already read, the type included, so ZapiszZasob goes
            // on to try the body as JSON.
            return {};
        case QXmlStreamReader::StartElement:
            ++glebokosc;
            if (glebokosc == 1)
                z.typ = r.name().toString();
            else if (glebokosc == 2 && r.name() == QLatin1String("id") && z.id.isEmpty())
                z.id = r.attributes().value(QLatin1String("value")).toString();
            else if (glebokosc == 2 && r.name() == QLatin1String("meta"))
                wMeta = true;
            else if (glebokosc == 3 && wMeta && r.name() == QLatin1String("versionId") && z.wersja.isEmpty())
                z.wersja = r.attributes().value(QLatin1String("value")).toString();
            break;
        case QXmlStreamReader::EndElement:
            // The depth is lowered only after this test, so 2 means that a direct child of the
            // root is closing. Without the reset a `versionId` at depth 3 under a later sibling of
            // `meta` would be taken too.
            if (glebokosc == 2)
                wMeta = false;
            --glebokosc;
            break;
        default:
            break;
        }
    }
    // Ids from a broken or cut document are dropped even when they were read before the error. The
    // type stays, and ZapiszZasob can still name it in the log.
    if (r.hasError())
        z.id.clear(), z.wersja.clear();
    return z;
}

// The `issue` elements of a JSON OperationOutcome: severity and diagnostics. A body that is not JSON has none.
QList<QPair<QString, QString>> Problemy(const QByteArray& tresc)
{
    QList<QPair<QString, QString>> wynik;
    const JsonDrzewo drzewo(tresc);
    unsigned ile = 0;
    // A missing or non-array `issue` ends here with an empty list, so callers loop over the result
    // without a test of their own.
    if (!JsonCzyTablica(JsonWartosc(drzewo.Korzen(), QStringLiteral("issue")), &ile))
        return wynik;
    for (unsigned i = 0; i < ile; ++i) {
        QString waga, diagnoza;
        const QString element = QStringLiteral("issue[%1].").arg(i);
        JsonTekstSciezki(drzewo.Korzen(), element + QStringLiteral("severity"), waga);
        JsonTekstSciezki(drzewo.Korzen(), element + QStringLiteral("diagnostics"), diagnoza);
        // Added even when both texts are empty: the list has one pair for each element of `issue`,
        // in the answer's order.
        wynik.append({waga, diagnoza});
    }
    return wynik;
}

// The entries of a search Bundle.
unsigned LiczbaWpisow(const _json_value* korzen)
{
    unsigned ile = 0;
    // A body without an `entry` array counts as 0 entries, which both searches report as nothing
    // found and not as an error.
    if (!JsonCzyTablica(JsonWartosc(korzen, QStringLiteral("entry")), &ile))
        return 0;
    return ile;
}

// Text at `sciezka` inside the resource of entry `i`, counted from 0: i = 0 with "meta.versionId"
// reads "entry[0].resource.meta.versionId".
QString PoleWpisu(const _json_value* korzen, unsigned i, const QString& sciezka)
{
    QString t;
    JsonTekstSciezki(korzen, QStringLiteral("entry[%1].resource.").arg(i) + sciezka, t);
    return t;
}

// For query values: "|" becomes %7C, "&" %26 and non-ASCII letters their UTF-8 bytes, so a name or
// identifier cannot end its parameter or start another.
QByteArray Zakoduj(const QString& wartosc)
{
    return QUrl::toPercentEncoding(wartosc);
}

// The FHIR token form "system|value". It is returned unencoded; the searches pass the whole of it
// through Zakoduj once, and encoding here as well would encode it twice.
QString TokenPacjenta(const ZMPacjent& p, const QString& oidPodmiotu)
{
    return SystemIdentyfikatoraPacjenta(p.TypIdentyfikatora, p.KrajDokumentu, oidPodmiotu, QStringLiteral("urn:oid:")) +
           QLatin1Char('|') + p.Identyfikator;
}

// Makes the name comparison in SzukajPacjenta blind to letter case by Polish rules: "Łukasz" and
// "ŁUKASZ" both give "ŁUKASZ".
QString Wielkimi(const QString& t)
{
    static const QLocale polski(QLocale::Polish, QLocale::Poland);
    return polski.toUpper(t);
}

QString NiepoprawneId(const QString& id)
{
    return QStringLiteral("Nieprawidłowy identyfikator zasobu: ") + id;
}

}  // namespace

bool PoprawneIdFHIR(const QString& id)
{
    // \A and \z bind the whole text; with "$" an id followed by a line break would still match. 64
    // characters pass, 65 do not, and "/", "?" or "%" are refused, so an id cannot alter the path
    // it is put into.
    static const QRegularExpression wzor(QStringLiteral("\\A[A-Za-z0-9\\-.]{1,64}\\z"));
    static const QRegularExpression kropki(QStringLiteral("\\A\\.+\\z"));
    // "." and ".." are dot segments of a path: the client would fold them into another address.
    return wzor.match(id).hasMatch() && !kropki.match(id).hasMatch();
}

// Shared by every operation below. True says only that the transport did not fail: the callers
// still have to judge Odpowiedz.Status. The Content-Type goes out with GET and DELETE as well,
// whose body is empty.
bool SesjaZM::WyslijFHIR(const QByteArray& metoda, const QByteArray& sciezka, const QByteArray& accept,
                         const QByteArray& tresc)
{
    ZadanieZM z;
    z.Metoda = metoda;
    z.Sciezka = sciezka;
    z.TypTresci = "application/xml; charset=utf-8";
    // Uses the authorization value as it stands, so PobierzToken must have succeeded before any
    // operation is called.
    z.Naglowki << "Authorization: " + NaglowekAutoryzacji.toUtf8() << "Accept: " + accept;
    z.Tresc = tresc;
    // The connection error is logged here, which is why the callers return false without a line of
    // their own.
    if (!WyslijZadanie(z)) {
        m_okno.DodajDoLogu(kError, QStringLiteral("HTTPS"), QStringLiteral("Błąd połączenia"));
        return false;
    }
    return true;
}

QString SesjaZM::AdresReferencji(const QString& typ, const QString& id, const QString& wersja) const
{
    // Parts are joined without a check or encoding. Ids that passed PoprawneIdFHIR need none:
    // "Encounter", "12", "3" end the address with "/fhir/Encounter/12/_history/3".
    return AdresPlatformy + QStringLiteral("/fhir/") + typ + QLatin1Char('/') + id + QStringLiteral("/_history/") + wersja;
}

bool SesjaZM::ZapiszZasob(const QString& id, const QString& wersja, int status, const QString& xml, const QString& typ)
{
    // Reset before the first return, so a failed write never leaves the id, version or refusal of
    // the previous one to be read as its own. WynikNieznany is left alone, since it has to outlast
    // the later writes of the same visit.
    BladREGWER3776 = false;
    ZapisaneID.clear();
    ZapisanaWersja.clear();
    // Nothing is sent, but the known id and version are handed back through the same fields as
    // after a real write, so the caller need not tell the two cases apart.
    if (!id.isEmpty() && status == 1) {
        ZapisaneID = id;
        ZapisanaWersja = wersja;
        m_okno.DodajDoLogu(kInfo, typ + QStringLiteral("ID: ") + id + QStringLiteral(" v.") + wersja,
                           QStringLiteral("[status: OK]"));
        return true;
    }

    QByteArray metoda, sciezka = "/fhir/" + typ.toUtf8();
    // The empty id decides before the status does. With an id, status 3 gives DELETE and the
    // remaining ones, such as 2, give PUT.
    if (id.isEmpty()) {
        metoda = "POST";
        m_okno.DodajDoLogu(kInfo, QStringLiteral("HTTP [POST]"), typ);
    } else {
        // Tested before the id enters the path; a refused id ends the write without a request.
        if (!PoprawneIdFHIR(id)) {
            m_okno.DodajDoLogu(kError, typ, NiepoprawneId(id));
            return false;
        }
        metoda = status == 3 ? "DELETE" : "PUT";
        m_okno.DodajDoLogu(kInfo, status == 3 ? QStringLiteral("HTTP [delete]") : QStringLiteral("HTTP [update]"),
                           typ + QLatin1Char(' ') + id);
        sciezka += '/' + id.toUtf8();
    }
    const bool usuwanie = metoda == "DELETE";
    if (!WyslijFHIR(metoda, sciezka, "application/json", usuwanie ? QByteArray() : xml.toUtf8()))
        return false;
    const long kod = Odpowiedz.Status;
    m_okno.DodajDoLogu(kInfo, QStringLiteral("HTTP - Kod odpowiedzi"), QString::number(kod));

    // 410 Gone means that the resource was deleted earlier, so a repeated deletion succeeds.
    // ZapisaneID stays empty.
    if (usuwanie && kod == 410) {
        m_okno.DodajDoLogu(kInfo, typ, QStringLiteral(" jest już [Usunięty] ID: ") + id);
        return true;
    }
    // 204 has no body and therefore counts only for a deletion. A POST answered 204 is handled by
    // the branch for other 2xx codes, and a PUT answered so ends as a failure.
    if (kod == 201 || kod == 200 || (usuwanie && kod == 204)) {
        ZasobOdpowiedzi z;
        // A 200 body is tried as XML first and as JSON when that gave no id; a 201 body is read as
        // JSON only.
        if (kod == 200)
            z = ZasobXml(Odpowiedz.Tresc);
        if (z.id.isEmpty()) {
            const ZasobOdpowiedzi j = ZasobJson(Odpowiedz.Tresc);
            // When the JSON reading finds no type, the one from the XML root is kept. An XML
            // OperationOutcome without an id thus still shows its name in the log line below.
            z = j.typ.isEmpty() && !z.typ.isEmpty() ? ZasobOdpowiedzi{z.typ, j.id, j.wersja} : j;
        }
        // The type must be the one that was written; otherwise an OperationOutcome carrying an id
        // of its own would be stored as the resource's id. A DELETE answered with the resource
        // itself passes here too.
        const bool poprawny = z.typ == typ && PoprawneIdFHIR(z.id) && PoprawneIdFHIR(z.wersja);
        if (poprawny) {
            ZapisaneID = z.id;
            ZapisanaWersja = z.wersja;
            m_okno.DodajDoLogu(kInfo, z.typ,
                               (kod == 201 ? QStringLiteral("[CREATE] ID: ") : QStringLiteral("[UPDATE] ID: ")) + z.id +
                                   QStringLiteral(" v.") + z.wersja);
            return true;
        }
        // A deletion is done once the platform says so, whatever it puts in the body (often an
        // OperationOutcome, or nothing at all).
        if (usuwanie) {
            m_okno.DodajDoLogu(kInfo, typ + QStringLiteral(" [usunięto]"), QStringLiteral("ID: ") + id);
            return true;
        }
        // Created, as the status says, under an id the answer does not give.
        if (metoda == "POST")
            WynikNieznany = true;
        // A PUT comes here as well, but leaves WynikNieznany unchanged: its id was known before
        // the request.
        m_okno.DodajDoLogu(kInfo, z.typ, QStringLiteral("[CREATE/UPDATE] invalid response from server P1"));
        m_okno.DodajDoLogu(QStringLiteral("XML/JSON"), QStringLiteral("Response:"), TrescOdpowiedzi);
        return false;
    }
    // Any other success of a creation: the platform holds the resource under an id the program never got.
    if (metoda == "POST" && kod >= 200 && kod < 300) {
        WynikNieznany = true;
        m_okno.DodajDoLogu(kInfo, typ, QStringLiteral("[CREATE] invalid response from server P1"));
        m_okno.DodajDoLogu(QStringLiteral("XML/JSON"), QStringLiteral("Response:"), TrescOdpowiedzi);
        return false;
    }
    // Reached by refusals and by any code not accepted above. The flag needs both the 422 status
    // and the text in some issue's diagnostics; the same text under 400 is only logged. The caller
    // uses it to archive the visit as too old.
    for (const auto& [waga, diagnoza] : Problemy(Odpowiedz.Tresc)) {
        m_okno.DodajDoLogu(kError, waga, diagnoza);
        if (kod == 422 && diagnoza.contains(QLatin1String("REG.WER.3776")))
            BladREGWER3776 = true;
    }
    return false;
}

// Unlike ZapiszZasob with status 3, this treats 410 as a failure and does not touch ZapisaneID,
// ZapisanaWersja or BladREGWER3776.
bool SesjaZM::UsunZasob(const QString& typ, const QString& id)
{
    if (!PoprawneIdFHIR(id)) {
        m_okno.DodajDoLogu(kError, typ + QStringLiteral(" [delete] błąd podczas usuwania"), NiepoprawneId(id));
        return false;
    }
    if (!WyslijFHIR("DELETE", "/fhir/" + typ.toUtf8() + '/' + id.toUtf8(), "application/json"))
        return false;
    m_okno.DodajDoLogu(kInfo, typ + QStringLiteral(" [delete] - Kod odpowiedzi"), QString::number(Odpowiedz.Status));
    if (Odpowiedz.Status == 200 || Odpowiedz.Status == 204) {
        m_okno.DodajDoLogu(kInfo, typ + QStringLiteral(" [usunięto]"), QStringLiteral("ID: ") + id);
        return true;
    }
    for (const auto& p : Problemy(Odpowiedz.Tresc))
        m_okno.DodajDoLogu(kError, typ + QStringLiteral(" [delete] błąd podczas usuwania"), p.second);
    return false;
}

bool SesjaZM::PobierzZasob(const QString& typ, const QString& id, const QString& wersja)
{
    // An empty version is allowed and asks for the current one; a given version must meet the same
    // rule as the id.
    if (!PoprawneIdFHIR(id) || (!wersja.isEmpty() && !PoprawneIdFHIR(wersja))) {
        m_okno.DodajDoLogu(kError, typ + QStringLiteral(" błąd podczas pobierania zasobu"),
                           NiepoprawneId(id + QStringLiteral(" v.") + wersja));
        return false;
    }
    QByteArray sciezka = "/fhir/" + typ.toUtf8() + '/' + id.toUtf8();
    if (!wersja.isEmpty())
        sciezka += "/_history/" + wersja.toUtf8();
    if (!WyslijFHIR("GET", sciezka, "application/xml"))
        return false;
    m_okno.DodajDoLogu(kInfo, typ + QStringLiteral(" [Pobranie] - Kod odpowiedzi"), QString::number(Odpowiedz.Status));
    if (Odpowiedz.Status == 200) {
        m_okno.DodajDoLogu(kInfo, typ + QStringLiteral(" jest na serwerze"),
                           QStringLiteral("ID: ") + id + QStringLiteral(" v.") + wersja);
        // Kept as raw bytes, because a signature reference is made over exactly what the platform
        // gave, and a round trip through text could change it. A failed read leaves the previous
        // body here, so use it only after true.
        PobranyZasob = Odpowiedz.Tresc;
        return true;
    }
    for (const auto& p : Problemy(Odpowiedz.Tresc))
        m_okno.DodajDoLogu(kError, typ + QStringLiteral(" błąd podczas pobierania zasobu"), p.second);
    return false;
}

// True with an empty ZnalezioneID means that the platform has none; false means that the search
// itself failed. A caller that deletes until nothing is found must keep the two apart.
bool SesjaZM::SzukajZasobu(const ZMEncounter& zdarzenie, const QString& typ)
{
    // Only the id is cleared. ZnalezionaWersja may still hold an older search's value and means
    // something only when ZnalezioneID is not empty.
    ZnalezioneID.clear();
    QByteArray sciezka = "/fhir/" + typ.toUtf8() + '?';
    // A Provenance is found by the encounter it points at; other types by the encounter together
    // with the patient's token.
    if (typ == QLatin1String("Provenance"))
        sciezka += "target=Encounter/" + Zakoduj(zdarzenie.RefID);
    else
        sciezka += "encounter=" + Zakoduj(zdarzenie.RefID) + "&plsubject=" +
                   Zakoduj(TokenPacjenta(zdarzenie.Pacjent, zdarzenie.Podmiot.OIDPodmiotu));
    if (!WyslijFHIR("GET", sciezka, "application/json"))
        return false;
    const QString tekst = QStringLiteral("Search for [") + typ + QLatin1Char(']');
    m_okno.DodajDoLogu(kInfo, tekst + QStringLiteral(" - Kod odpowiedzi"), QString::number(Odpowiedz.Status));
    if (Odpowiedz.Status != 200) {
        for (const auto& p : Problemy(Odpowiedz.Tresc))
            m_okno.DodajDoLogu(kInfo, tekst + QStringLiteral(" - error"), p.second);
        return false;
    }
    const JsonDrzewo drzewo(Odpowiedz.Tresc);
    const unsigned ile = LiczbaWpisow(drzewo.Korzen());
    if (ile == 0) {
        m_okno.DodajDoLogu(kInfo, QStringLiteral("Search for last [") + typ + QLatin1Char(']'),
                           QStringLiteral("Brak zasobu na serwerze lub nie został utworzony"));
        return true;
    }
    // Each entry overwrites the one before: "a1" v.1 followed by "b2" v.3 leaves "b2" and "3". One
    // malformed entry voids the whole search, including ids already accepted.
    for (unsigned i = 0; i < ile; ++i) {
        const QString id = PoleWpisu(drzewo.Korzen(), i, QStringLiteral("id"));
        const QString wersja = PoleWpisu(drzewo.Korzen(), i, QStringLiteral("meta.versionId"));
        if (!PoprawneIdFHIR(id) || !PoprawneIdFHIR(wersja)) {
            ZnalezioneID.clear();
            m_okno.DodajDoLogu(kInfo, tekst + QStringLiteral(" - error"), NiepoprawneId(id + QStringLiteral(" v.") + wersja));
            return false;
        }
        m_okno.DodajDoLogu(kInfo, tekst + QStringLiteral(" - find ID"), id);
        ZnalezioneID = id;
        ZnalezionaWersja = wersja;
    }
    return true;
}

bool SesjaZM::SzukajPacjenta(const ZMPacjent& pacjent, const QString& oidPodmiotu)
{
    ZnalezioneID.clear();
    InneDanePacjenta = false;
    // The same form of the first name goes into the query and into the comparison with the answer,
    // so both must keep using this value.
    const QString imie = ImiePacjenta(pacjent.Imiona, true);
    QByteArray sciezka = "/fhir/Patient?plpatient=" + Zakoduj(TokenPacjenta(pacjent, oidPodmiotu));
    // Names narrow the search only for identifier type 0; with other types the identifier alone
    // decides, and a differing name shows up in the comparison below.
    if (pacjent.TypIdentyfikatora == 0) {
        if (!pacjent.Nazwisko.isEmpty())
            sciezka += "&plfamily=" + Zakoduj(pacjent.Nazwisko);
        if (!pacjent.Imiona.isEmpty())
            sciezka += "&plgiven=" + Zakoduj(imie);
    }
    if (!WyslijFHIR("GET", sciezka, "application/json"))
        return false;
    m_okno.DodajDoLogu(kInfo, QStringLiteral("Search for [Pacjent] - Kod odpowiedzi"), QString::number(Odpowiedz.Status));
    if (Odpowiedz.Status != 200) {
        for (const auto& p : Problemy(Odpowiedz.Tresc))
            m_okno.DodajDoLogu(kError, QStringLiteral("Search for [Pacjent] error"), p.second);
        return false;
    }
    const JsonDrzewo drzewo(Odpowiedz.Tresc);
    if (LiczbaWpisow(drzewo.Korzen()) == 0) {
        m_okno.DodajDoLogu(kInfo, QStringLiteral("Search for [Pacjent]"), QStringLiteral("Not found!"));
        return true;
    }
    // Only the first entry is used, however many came back.
    const QString id = PoleWpisu(drzewo.Korzen(), 0, QStringLiteral("id"));
    const QString wersja = PoleWpisu(drzewo.Korzen(), 0, QStringLiteral("meta.versionId"));
    if (!PoprawneIdFHIR(id) || !PoprawneIdFHIR(wersja)) {
        m_okno.DodajDoLogu(kError, QStringLiteral("Search for [Pacjent] error"),
                           NiepoprawneId(id + QStringLiteral(" v.") + wersja));
        return false;
    }
    const QString nazwisko = PoleWpisu(drzewo.Korzen(), 0, QStringLiteral("name[0].family"));
    const QString imieSerwera = PoleWpisu(drzewo.Korzen(), 0, QStringLiteral("name[0].given[0]"));
    // A difference is reported through InneDanePacjenta but does not fail the search: the id is
    // still stored below. "Jan" equals "JAN", while "Jan" and "Janusz" differ; blanks are not
    // trimmed here.
    if (Wielkimi(imieSerwera) != Wielkimi(imie) || Wielkimi(nazwisko) != Wielkimi(pacjent.Nazwisko)) {
        m_okno.DodajDoLogu(kInfo, QStringLiteral("Search for [Pacjent] inne imię lub nazwisko na serwerze!"),
                           NazwaPacjenta(pacjent) + QStringLiteral(" | ") + imieSerwera + QLatin1Char(' ') + nazwisko);
        InneDanePacjenta = true;
        // The whole answer is logged only when both names are under 3 characters, such as two
        // empty ones; "Li" with "Jan" does not log it.
        if (nazwisko.trimmed().size() < 3 && imieSerwera.trimmed().size() < 3)
            m_okno.DodajDoLogu(kInfo, QStringLiteral("Search for [Pacjent] Dane"), TrescOdpowiedzi);
    }
    m_okno.DodajDoLogu(kInfo, QStringLiteral("Search for [Pacjent] find ID"), id);
    // Set last, so every earlier return leaves ZnalezioneID empty.
    ZnalezioneID = id;
    ZnalezionaWersja = wersja;
    return true;
}

}  // namespace mir
