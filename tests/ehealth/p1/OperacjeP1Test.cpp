// The FHIR operations against the stand-in platform's store: the writes by reporting status and the answers
// they meet, deletion, reads of stored versions, and the two searches with their query values.
#include "StacjaP1.h"

#include "common/WolnyPort.h"

#include <QtCore/QUrlQuery>

namespace {

using p1::Wpis;

// Adds nothing to its base, so the tests work on what StacjaP1 gives them: a session s, the
// platform it talks to, and the window log okno. A typical test sets the platform's mode with
// Fhir(), makes one call on s, then checks three sides: the result and fields of s, the last
// request the platform recorded, and the log lines. The mode has to be set before the call it is
// meant for, and the log cleared between calls, or an earlier line could satisfy a later check.
class OperacjeP1 : public p1::StacjaP1 {};

// Reads the recorded query, where each key holds an array of values, and takes the first. A
// missing key yields an empty string, since Qt's JSON lookups fall through to undefined values, so
// absent and empty look the same here.
QString Zapytanie(const QJsonObject& zadanie, const QString& klucz)
{
    return zadanie.value("zapytanie").toObject().value(klucz).toArray().at(0).toString();
}

// Whole-entry match anywhere in the log: order, repeats and extra lines don't matter. Tests that
// care about position use okno.log.back(), and those that count use okno.Wpisy().
bool MaWpis(const std::vector<Wpis>& log, const Wpis& w)
{
    return std::find(log.begin(), log.end(), w) != log.end();
}

TEST(IdFHIR, RegulaIdentyfikatora)
{
    // The last good id has 64 characters, the longest allowed; the last bad one below has 65.
    for (const char* dobre : {"a", "patient-1", "A.b-9", "0123456789012345678901234567890123456789012345678901234567890123"})
        EXPECT_TRUE(mir::PoprawneIdFHIR(QString::fromLatin1(dobre))) << dobre;
    // "." and ".." are refused although a dot is legal inside an id, as "A.b-9" shows: as a whole
    // path segment they would change the path.
    for (const char* zle : {"", ".", "..", "../x", "a/b", "a b", "a?b", "a%2Fb", "ż", "a\nb",
                            "01234567890123456789012345678901234567890123456789012345678901234"})
        EXPECT_FALSE(mir::PoprawneIdFHIR(QString::fromUtf8(zle))) << zle;
}

// ---- Writes: the answer table ----------------------------------------------------------------------------

struct PrzypadekZapisu {
    // More than a label: the loop below selects extra checks by the exact text "usuniecie 410" and
    // by "201" within the name, so renaming a row can silently drop a check.
    const char* nazwa;
    // Applied only after przygotuj has run, so it shapes the answer to the tested write and not to
    // the preparation.
    QJsonObject ustawienia;  // the store's mode for the write
    // Prepares the store and gives the id and version to write with (empty: a new resource).
    std::function<QPair<QString, QString>(p1::StacjaP1&, mir::SesjaZM&)> przygotuj;
    // As the rows show: 0 creates with POST, 1 sends nothing, 2 updates with PUT, and 3 deletes
    // when there is an id but creates when there is none.
    int status;
    // The loop builds a Patient body and expects a /fhir/Patient path whatever stands here, so a
    // row of another type needs changes there too.
    const char* typ;
    bool wynik;
    const char* metoda;  // the request the write sends; "" none
    // ZapisaneID: "" empty, "*" the store's id, anything else that text.
    const char* id;
    // Expected flag after the write. The 422 and 400 rows carry the same two issues, yet only 422
    // raises it: the status code counts as well as the rule's text.
    bool reg3776;
    std::vector<Wpis> wpisy;  // lines the log must hold
};

// A Patient already in the store, written with status 0 and its own ids.
QPair<QString, QString> Istniejacy(p1::StacjaP1&, mir::SesjaZM& s)
{
    // Makes no assertion of its own: if the write fails, the row goes on with an empty id and
    // version, the same pair Nowy gives.
    mir::ZasobyFHIR z(p1::kDomena);
    mir::ZMEncounter e;
    e.Pacjent.TypIdentyfikatora = 0;
    if (!s.ZapiszZasob(QString(), QString(), 0, z.UtworzXmlPatient(e.Pacjent, e), QStringLiteral("Patient")))
        return {};
    return {s.ZapisaneID, s.ZapisanaWersja};
}

QPair<QString, QString> Nowy(p1::StacjaP1&, mir::SesjaZM&)
{
    return {};
}

TEST_F(OperacjeP1, ZapisTabelaOdpowiedzi)
{
    const auto tryb = [](const char* o) { return QJsonObject{{"odpowiedz", o}}; };
    // Three results are easy to misjudge. Status 1 hands back the given pac-9 v.4 without asking
    // the platform. A successful delete returns true but leaves ZapisaneID empty. A delete
    // answered 410 still counts as success, because the resource is gone either way.
    const std::vector<PrzypadekZapisu> tabela = {
        {"status 1 nie wysyla", {}, [](auto&, auto&) { return QPair<QString, QString>("pac-9", "4"); }, 1, "Patient",
         true, "", "pac-9", false, {{"INFO", "PatientID: pac-9 v.4", "[status: OK]"}}},
        {"status 3 bez id to POST", {}, Nowy, 3, "Patient", true, "POST", "*", false,
         {{"INFO", "HTTP [POST]", "Patient"}, {"INFO", "HTTP - Kod odpowiedzi", "201"}}},
        {"PUT odpowiedziany XML", {}, Istniejacy, 2, "Patient", true, "PUT", "*", false,
         {{"INFO", "HTTP - Kod odpowiedzi", "200"}}},
        {"200 JSON zamiast XML", tryb("200_json"), Istniejacy, 2, "Patient", true, "PUT", "*", false, {}},
        {"200 XML bez id", tryb("200_xml_bez_id"), Istniejacy, 2, "Patient", false, "PUT", "", false,
         {{"INFO", "Patient", "[CREATE/UPDATE] invalid response from server P1"}}},
        {"200 XML z encja w DTD", tryb("200_xml_dtd"), Istniejacy, 2, "Patient", false, "PUT", "", false,
         {{"INFO", "", "[CREATE/UPDATE] invalid response from server P1"}}},
        {"201 innego typu", tryb("201_obcy"), Nowy, 0, "Patient", false, "POST", "", false,
         {{"INFO", "OperationOutcome", "[CREATE/UPDATE] invalid response from server P1"}}},
        {"201 z id ../x", tryb("201_zle_id"), Nowy, 0, "Patient", false, "POST", "", false,
         {{"INFO", "Patient", "[CREATE/UPDATE] invalid response from server P1"}}},
        {"422 z REG.WER.3776", tryb("422"), Nowy, 0, "Patient", false, "POST", "", true,
         {{"ERROR", "error", "Zasób nie przeszedł walidacji"},
          {"ERROR", "fatal", "Naruszona reguła REG.WER.3776: zdarzenie zakończone zbyt dawno"}}},
        {"400 z tymi samymi", tryb("400"), Nowy, 0, "Patient", false, "POST", "", false,
         {{"ERROR", "error", "Zasób nie przeszedł walidacji"},
          {"ERROR", "fatal", "Naruszona reguła REG.WER.3776: zdarzenie zakończone zbyt dawno"}}},
        {"500", tryb("500"), Istniejacy, 2, "Patient", false, "PUT", "", false,
         {{"ERROR", "error", "Zasób nie przeszedł walidacji"}}},
        {"usuniecie 200 z OperationOutcome", {}, Istniejacy, 3, "Patient", true, "DELETE", "", false,
         {{"INFO", "HTTP - Kod odpowiedzi", "200"}}},
        {"usuniecie 204", tryb("204"), Istniejacy, 3, "Patient", true, "DELETE", "", false,
         {{"INFO", "HTTP - Kod odpowiedzi", "204"}}},
        {"usuniecie 410", {},
         [](p1::StacjaP1& f, mir::SesjaZM& s) {
             // The ids are kept before the first delete, so that the tested write is a second
             // delete of the same resource and meets 410.
             const auto ids = Istniejacy(f, s);
             s.UsunZasob(QStringLiteral("Patient"), ids.first);
             return ids;
         },
         3, "Patient", true, "DELETE", "", false, {{"INFO", "HTTP - Kod odpowiedzi", "410"}}},
    };
    for (const PrzypadekZapisu& p : tabela) {
        SCOPED_TRACE(p.nazwa);
        // Back to empty settings first; otherwise Istniejacy would meet the mode of the row
        // before, for example 500, and store nothing.
        platforma.Fhir({});
        const auto [id, wersja] = p.przygotuj(*this, s);
        // Counted after the preparation, which sends requests of its own: one POST for Istniejacy,
        // and a DELETE besides in the 410 row.
        const int przed = ZadaniaFhir().size();
        platforma.Fhir(p.ustawienia);
        okno.log.clear();
        s.BladREGWER3776 = !p.reg3776;  // each write clears and sets it afresh
        // A stale id that the write must replace or clear. Without it, a row expecting an empty id
        // could pass on a field nobody had touched.
        s.ZapisaneID = QStringLiteral("stare");
        mir::ZasobyFHIR z(p1::kDomena);
        const mir::ZMEncounter e = Wizyta(0, 0, 0);
        const bool wynik = s.ZapiszZasob(id, wersja, p.status, z.UtworzXmlPatient(e.Pacjent, e), p.typ);
        EXPECT_EQ(wynik, p.wynik) << ::testing::PrintToString(okno.log);
        EXPECT_EQ(s.BladREGWER3776, p.reg3776);

        const QList<QJsonObject> zadania = ZadaniaFhir();
        if (*p.metoda == 0) {
            EXPECT_EQ(zadania.size(), przed);
        } else {
            // Guards last() on the next line against an empty list. As an ASSERT it ends the whole
            // test, so the remaining rows don't run after a failure here.
            ASSERT_EQ(zadania.size(), przed + 1);
            const QJsonObject& z1 = zadania.last();
            EXPECT_EQ(z1.value("metoda").toString(), p.metoda);
            const QString sciezka = z1.value("sciezka").toString();
            EXPECT_EQ(sciezka, id.isEmpty() ? QStringLiteral("/fhir/Patient") : QStringLiteral("/fhir/Patient/") + id);
            EXPECT_EQ(p1::Naglowek(z1, "Content-Type"), "application/xml; charset=utf-8");
            EXPECT_EQ(p1::Naglowek(z1, "Accept"), "application/json");
            EXPECT_EQ(p1::Naglowek(z1, "Authorization"), s.NaglowekAutoryzacji);
            // Checks both directions: DELETE must have no body, and POST and PUT must have one.
            // The Content-Type header is expected on DELETE all the same.
            EXPECT_EQ(z1.value("tresc").toString().isEmpty(), QLatin1String(p.metoda) == QLatin1String("DELETE"));
        }
        if (QLatin1String(p.id) == QLatin1String("*")) {
            EXPECT_TRUE(mir::PoprawneIdFHIR(s.ZapisaneID)) << s.ZapisaneID.toStdString();
            EXPECT_NE(s.ZapisaneID, "stare");
            // Istniejacy leaves version 1 in the store, so a PUT on it gives 2; a POST starts a
            // new resource at 1.
            EXPECT_EQ(s.ZapisanaWersja, QLatin1String(p.metoda) == QLatin1String("PUT") ? "2" : "1");
            const Wpis w{"INFO", "Patient",
                         (QLatin1String(p.metoda) == QLatin1String("POST") ? "[CREATE] ID: " : "[UPDATE] ID: ") +
                             s.ZapisaneID + " v." + s.ZapisanaWersja};
            EXPECT_TRUE(MaWpis(okno.log, w)) << ::testing::PrintToString(okno.log);
        } else {
            EXPECT_EQ(s.ZapisaneID, p.id);
            // No id means no version either. The pac-9 row skips this, and its version shows in
            // the log line "PatientID: pac-9 v.4".
            if (*p.id == 0)
                EXPECT_TRUE(s.ZapisanaWersja.isEmpty());
        }
        for (const Wpis& w : p.wpisy)
            EXPECT_TRUE(MaWpis(okno.log, w)) << w << " w " << ::testing::PrintToString(okno.log);
        if (QLatin1String(p.nazwa) == QLatin1String("usuniecie 410"))
            EXPECT_TRUE(MaWpis(okno.log, {"INFO", "Patient", " jest już [Usunięty] ID: " + id}));
        // A 201 whose content is refused also has its raw text logged, so the answer can be
        // examined. The table has two such rows: the foreign type and the id "../x".
        if (!p.wynik && p.id[0] == 0 && QString::fromLatin1(p.nazwa).contains(QLatin1String("201")))
            EXPECT_TRUE(MaWpis(okno.log, Wpis{"XML/JSON", "Response:", s.TrescOdpowiedzi}));
    }
}

TEST_F(OperacjeP1, SpotkanieZbytDawnoZakonczoneToREGWER3776)
{
    mir::ZMEncounter e = Wizyta(0, 0, 0);
    mir::ZasobyFHIR z(p1::kDomena);
    // The same limit holds for both writes, and only the visit's date changes between them, so the
    // refusal can come from nothing else.
    platforma.Fhir({{"limit_konca", "2026-06-01"}});
    ASSERT_TRUE(s.ZapiszZasob({}, {}, 0, z.UtworzXmlEncounter(e), "Encounter")) << ::testing::PrintToString(okno.log);
    // 31 May 2026, 23:00: the evening before the limit date.
    e.DataWizyty = QDateTime(QDate(2026, 5, 31), QTime(23, 0));
    EXPECT_FALSE(s.ZapiszZasob({}, {}, 0, z.UtworzXmlEncounter(e), "Encounter"));
    EXPECT_TRUE(s.BladREGWER3776);
    // The id from the accepted first write must not survive the refused one.
    EXPECT_TRUE(s.ZapisaneID.isEmpty());
}

TEST_F(OperacjeP1, UsuwanieIOdczytWersji)
{
    mir::ZasobyFHIR z(p1::kDomena);
    const mir::ZMEncounter e = Wizyta(0, 0, 0);
    const QString xml = z.UtworzXmlPatient(e.Pacjent, e);
    ASSERT_TRUE(s.ZapiszZasob({}, {}, 0, xml, "Patient"));
    const QString id = s.ZapisaneID;
    // The body is identical to the first write's, yet the store still makes a version 2, which the
    // reads below rely on.
    ASSERT_TRUE(s.ZapiszZasob(id, "1", 2, xml, "Patient"));
    ASSERT_EQ(s.ZapisanaWersja, "2");

    // Each version is the store's own text, read back byte for byte: not what was sent.
    okno.log.clear();
    ASSERT_TRUE(s.PobierzZasob("Patient", id, "1"));
    const QByteArray v1 = s.PobranyZasob;
    EXPECT_TRUE(v1.contains("<versionId value=\"1\""));
    EXPECT_NE(v1, xml.toUtf8());
    EXPECT_EQ(okno.log.back(), (Wpis{"INFO", "Patient jest na serwerze", "ID: " + id + " v.1"}));
    ASSERT_TRUE(s.PobierzZasob("Patient", id, "2"));
    EXPECT_TRUE(s.PobranyZasob.contains("<versionId value=\"2\""));
    const QJsonObject odczyt = ZadaniaFhir().last();
    EXPECT_EQ(odczyt.value("sciezka").toString(), "/fhir/Patient/" + id + "/_history/2");
    EXPECT_EQ(p1::Naglowek(odczyt, "Accept"), "application/xml");
    EXPECT_EQ(p1::Naglowek(odczyt, "Content-Type"), "application/xml; charset=utf-8");

    // A failed read leaves the last body in place and logs the platform's issues.
    const QByteArray ostatni = s.PobranyZasob;
    okno.log.clear();
    // Only versions 1 and 2 exist, so 7 meets a not-found answer.
    EXPECT_FALSE(s.PobierzZasob("Patient", id, "7"));
    EXPECT_EQ(s.PobranyZasob, ostatni);
    EXPECT_TRUE(MaWpis(okno.log, {"ERROR", "Patient błąd podczas pobierania zasobu", "Nie znaleziono zasobu"}));
    // An id that is no FHIR id never reaches a path.
    const int przed = ZadaniaFhir().size();
    // Read, write and delete each check the id themselves, and the unchanged request count shows
    // that they refuse before sending. "../Encounter/x" would otherwise lead from Patient to
    // another type's path.
    EXPECT_FALSE(s.PobierzZasob("Patient", "../Encounter/x", "1"));
    EXPECT_FALSE(s.ZapiszZasob("a/b", "1", 2, xml, "Patient"));
    EXPECT_FALSE(s.UsunZasob("Patient", ".."));
    EXPECT_EQ(ZadaniaFhir().size(), przed);

    okno.log.clear();
    EXPECT_TRUE(s.UsunZasob("Patient", id));
    EXPECT_EQ(ZadaniaFhir().last().value("metoda").toString(), "DELETE");
    EXPECT_TRUE(MaWpis(okno.log, {"INFO", "Patient [delete] - Kod odpowiedzi", "200"}));
    EXPECT_TRUE(MaWpis(okno.log, {"INFO", "Patient [usunięto]", "ID: " + id}));
    okno.log.clear();
    // Unlike ZapiszZasob with status 3, which returns true for an already deleted resource, a
    // direct UsunZasob reports it as a failure.
    EXPECT_FALSE(s.UsunZasob("Patient", id));
    EXPECT_TRUE(MaWpis(okno.log, {"ERROR", "Patient [delete] błąd podczas usuwania", "Zasób był już usunięty"}));

    EXPECT_EQ(s.AdresReferencji("Patient", id, "2"), "https://" + platforma.Host() + "/fhir/Patient/" + id + "/_history/2");
}

TEST_F(OperacjeP1, BezTokenuIBezPolaczenia)
{
    // The id x1 was never stored, but the token is judged first, so the answer is 401 and not a
    // missing resource.
    s.NaglowekAutoryzacji = QStringLiteral("Bearer obcy");
    EXPECT_FALSE(s.PobierzZasob("Patient", "x1", "1"));
    EXPECT_TRUE(MaWpis(okno.log, {"INFO", "Patient [Pobranie] - Kod odpowiedzi", "401"}));

    okno.log.clear();
    // A free port has no listener, so the connection itself fails and there is no HTTP status to
    // log. This comes last because s no longer points at the platform afterwards.
    s.HostPlatformy = QStringLiteral("127.0.0.1:%1").arg(wspolne::WolnyPort());
    EXPECT_FALSE(s.SzukajPacjenta(Wizyta(0, 0, 0).Pacjent, "1.2"));
    EXPECT_TRUE(MaWpis(okno.log, {"ERROR", "HTTPS", "Błąd połączenia"}));
}

// ---- Searches ------------------------------------------------------------------------------------------------

TEST_F(OperacjeP1, SzukanieZasobuSciezkiIWpisy)
{
    mir::ZMEncounter e = Wizyta(1, 0, 0);
    // The visit is reported first so that the store holds the procedure the search must find,
    // under the same RefID.
    Zglos(e);
    // Kept unencoded to be checked twice: percent-encoded in the raw path, where ":" becomes %3A
    // and "|" becomes %7C, and decoded as the platform read it.
    const QString token = "urn:oid:2.16.840.1.113883.3.4424.1.1.616|90010100000";

    okno.log.clear();
    s.ZnalezionaWersja = QStringLiteral("stara");
    ASSERT_TRUE(s.SzukajZasobu(e, "Procedure"));
    EXPECT_EQ(s.ZnalezioneID, e.Procedura(0).RefID);
    EXPECT_EQ(s.ZnalezionaWersja, "1");
    QJsonObject z = ZadaniaFhir().last();
    EXPECT_EQ(z.value("sciezka").toString(),
              "/fhir/Procedure?encounter=" + e.RefID + "&plsubject=" + QUrl::toPercentEncoding(token));
    EXPECT_EQ(Zapytanie(z, "plsubject"), token);
    EXPECT_EQ(p1::Naglowek(z, "Accept"), "application/json");
    EXPECT_TRUE(MaWpis(okno.log, {"INFO", "Search for [Procedure] - find ID", e.Procedura(0).RefID}));

    // Searched by target alone, without the patient. Finding nothing is still a success, so
    // callers must look at ZnalezioneID, not at the result or at ZnalezionaWersja, which may
    // belong to an earlier search.
    ASSERT_TRUE(s.SzukajZasobu(e, "Provenance"));
    z = ZadaniaFhir().last();
    EXPECT_EQ(z.value("sciezka").toString(), "/fhir/Provenance?target=Encounter/" + e.RefID);
    EXPECT_EQ(Zapytanie(z, "target"), "Encounter/" + e.RefID);
    EXPECT_TRUE(s.ZnalezioneID.isEmpty());
    EXPECT_EQ(s.ZnalezionaWersja, "1");  // kept until a match overwrites it
    EXPECT_TRUE(MaWpis(okno.log, {"INFO", "Search for last [Provenance]", "Brak zasobu na serwerze lub nie został utworzony"}));

    // Three entries: each is logged, the last one stays.
    platforma.Fhir({{"szukaj", "kilka"}});
    okno.log.clear();
    ASSERT_TRUE(s.SzukajZasobu(e, "Condition"));
    EXPECT_EQ(s.ZnalezioneID, "w3");
    EXPECT_EQ(s.ZnalezionaWersja, "3");
    EXPECT_EQ(okno.Wpisy("Search for [Condition] - find ID").size(), 3u);

    platforma.Fhir({{"szukaj", "zle_id"}});
    okno.log.clear();
    // An entry with an invalid id makes the search fail, where an empty result does not. The
    // version 3 checked below is left from the search before, so the order of these blocks
    // matters.
    EXPECT_FALSE(s.SzukajZasobu(e, "Condition"));
    EXPECT_TRUE(s.ZnalezioneID.isEmpty());
    EXPECT_EQ(s.ZnalezionaWersja, "3");
    EXPECT_TRUE(okno.Wpisy("Search for [Condition] - find ID").empty());

    platforma.Fhir({{"odpowiedz", "500"}});
    okno.log.clear();
    EXPECT_FALSE(s.SzukajZasobu(e, "Condition"));
    // The resource search logs a refusal's code and issues as INFO; the patient search below logs
    // its issues as ERROR.
    EXPECT_TRUE(MaWpis(okno.log, {"INFO", "Search for [Condition] - Kod odpowiedzi", "500"}));
    EXPECT_TRUE(MaWpis(okno.log, {"INFO", "Search for [Condition] - error", "Zasób nie przeszedł walidacji"}));
}

TEST_F(OperacjeP1, SzukaniePacjentaTabela)
{
    struct Przypadek {
        const char* nazwa;
        // Search mode of the platform; an empty string means the request is answered with 400
        // instead.
        const char* tryb;
        int typIdentyfikatora;
        // Expected InneDanePacjenta: whether the platform's names differ from the patient's.
        bool inne;
        const char* id;
        bool wynik;
    };
    // With several matches the first one is taken, whereas SzukajZasobu keeps the last. A
    // difference in letter case alone is no difference in names. "brak" succeeds with an empty id,
    // while an invalid id or a 400 fails.
    const Przypadek tabela[] = {
        {"te same imiona", "te_same", 0, false, "pac1", true},
        {"rozna wielkosc liter", "wielkosc", 0, false, "pac1", true},
        {"jedna litera inna", "inna_litera", 0, true, "pac1", true},
        {"kilka wpisow: pierwszy", "kilka", 0, false, "pac1", true},
        {"krotkie imiona na serwerze", "krotkie", 0, true, "pac1", true},
        {"brak", "brak", 0, false, "", true},
        {"paszport", "te_same", 3, true, "pac1", true},
        {"zle id", "zle_id", 0, false, "", false},
        {"blad 400", "", 0, false, "", false},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(p.nazwa);
        mir::ZMPacjent pacjent = Wizyta(0, 0, 0).Pacjent;
        pacjent.TypIdentyfikatora = p.typIdentyfikatora;
        if (p.typIdentyfikatora)
            pacjent.KrajDokumentu = QStringLiteral("276");
        platforma.Fhir(*p.tryb ? QJsonObject{{"szukaj", p.tryb}} : QJsonObject{{"odpowiedz", "400"}});
        okno.log.clear();
        // Starts at the opposite of the expected value, so each row proves that the search sets
        // the flag, even when it finds nothing or fails.
        s.InneDanePacjenta = !p.inne;
        EXPECT_EQ(s.SzukajPacjenta(pacjent, "2.16.840.1.113883.3.4424.2.7.99"), p.wynik);
        EXPECT_EQ(s.ZnalezioneID, p.id);
        EXPECT_EQ(s.InneDanePacjenta, p.inne);
        const QJsonObject z = ZadaniaFhir().last();
        const QString sciezka = z.value("sciezka").toString();
        // Only type 0 searches by names; for the passport row they must stay out of the query
        // altogether.
        if (p.typIdentyfikatora == 0) {
            // The query values arrive decoded as the patient's own: a blank and a Polish letter included.
            EXPECT_EQ(Zapytanie(z, "plfamily"), "Nowak Żak");
            EXPECT_EQ(Zapytanie(z, "plgiven"), "Łucja");
            EXPECT_EQ(Zapytanie(z, "plpatient"), "urn:oid:2.16.840.1.113883.3.4424.1.1.616|90010100000");
            EXPECT_FALSE(sciezka.contains(' '));
        } else {
            EXPECT_FALSE(sciezka.contains("plfamily"));
            EXPECT_FALSE(sciezka.contains("plgiven"));
        }
        if (p.inne)
            EXPECT_EQ(okno.Wpisy("Search for [Pacjent] inne imię lub nazwisko na serwerze!").size(), 1u);
        // The whole answer is logged only when the platform's names are both too short to tell anything.
        EXPECT_EQ(okno.Wpisy("Search for [Pacjent] Dane").size(), QLatin1String(p.tryb) == QLatin1String("krotkie") ? 1u : 0u);
        // The id line must come last, after any line about differing names or the logged answer.
        if (*p.id)
            EXPECT_EQ(okno.log.back(), (Wpis{"INFO", "Search for [Pacjent] find ID", p.id}));
        if (!*p.tryb)
            EXPECT_TRUE(MaWpis(okno.log, {"ERROR", "Search for [Pacjent] error", "Zasób nie przeszedł walidacji"}));
    }
    // The difference line names both sides.
    platforma.Fhir({{"szukaj", "inna_litera"}});
    okno.log.clear();
    // One letter differs, Żak against Żax. The line gives the patient's own names first and the
    // platform's after the bar, given name before family name.
    ASSERT_TRUE(s.SzukajPacjenta(Wizyta(0, 0, 0).Pacjent, "1.2"));
    EXPECT_TRUE(MaWpis(okno.log, {"INFO", "Search for [Pacjent] inne imię lub nazwisko na serwerze!",
                                  "Łucja Nowak Żak | Łucja Nowak Żax"}));
    platforma.Fhir({{"szukaj", "brak"}});
    ASSERT_TRUE(s.SzukajPacjenta(Wizyta(0, 0, 0).Pacjent, "1.2"));
    // An empty result is reported as the last log line, and the search itself still returns true.
    EXPECT_EQ(okno.log.back(), (Wpis{"INFO", "Search for [Pacjent]", "Not found!"}));
}

}  // namespace
