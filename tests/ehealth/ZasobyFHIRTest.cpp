// The FHIR resources of a medical event, read by tools we did not write: xmllint for well-formedness,
// Qt's stream reader against the R4 element order, Python's ElementTree for the values, and (where npm
// can install it) the fhir package's validator.
#include "common/PlikiTestu.h"
#include "common/StrefaSystemu.h"
#include "ehealth/IdentyfikatoryZM.h"
#include "ehealth/ZasobyFHIR.h"
#include "KolejnoscR4.h"
#include "ZdarzenieTestowe.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace mir;
using namespace zm_testy;

namespace {

// ElementTree writes a qualified name as the namespace in braces followed by the local name, and
// the expected tags are built in the same form.
const char kFhirNs[] = "{http://hl7.org/fhir}";
// 2026-06-15 12:00:00 UTC, 14:00 in Warsaw.
const qint64 kTeraz = 1781524800;

// Ends with a slash so that a profile's name can be appended directly. The host has to match
// kDomena, from which the writer under test builds its own base.
QString Baza()
{
    return QStringLiteral("https://p1.test/fhir/StructureDefinition/");
}

// A clock that stands still. It answers in UTC, so the +02:00 and +01:00 offsets expected below
// have to come from the writer's conversion to local time.
ZasobyFHIR::Zegar Zegar(qint64 sekundy)
{
    return [sekundy] { return QDateTime::fromSecsSinceEpoch(sekundy, Qt::UTC); };
}

// An event with every kind of row, each known to the platform.
ZMEncounter ZdarzenieZWierszami()
{
    ZMEncounter e = Zdarzenie();
    e.DodajObserwacje(Obserwacja());
    e.DodajRozpoznanie(Rozpoznanie());
    e.DodajProcedure(Procedura());
    return e;
}

// The name also picks the pattern file, as in wzorzec_Patient.xml, so renaming a resource here
// means renaming its pattern.
struct Zasob {
    const char* nazwa;
    QString xml;
};

// One text per writer, for a typical record.
QList<Zasob> TypoweZasoby()
{
    ZasobyFHIR z(kDomena, Zegar(kTeraz));
    const ZMEncounter e = ZdarzenieZWierszami();
    return {
        {"Patient", z.UtworzXmlPatient(e.Pacjent, e)},
        {"Encounter", z.UtworzXmlEncounter(e)},
        {"Observation", z.UtworzXmlObservation(e, e.Obserwacja(0))},
        {"Condition", z.UtworzXmlCondition(e, e.Rozpoznanie(0))},
        {"Procedure", z.UtworzXmlProcedure(e, e.Procedura(0))},
        {"Provenance", z.UtworzXmlProvenance(e, QStringLiteral("PFNpZ25hdHVyZS8+"))},
    };
}

// One question to the XPath script. A path ending in /# asks for tag names, one ending in /@url
// for an attribute, and the rest for the element's text. With /# an element that is present would
// give its tag, so an empty list there means that there is none.
struct Przypadek {
    QString opis;
    QString xml;
    QString sciezka;
    QStringList oczekiwane;  // one entry per element found; "(none)" where the attribute is missing
};

QStringList Tagi(std::initializer_list<const char*> nazwy)
{
    QStringList wynik;
    for (const char* n : nazwy)
        wynik << QString::fromLatin1(kFhirNs) + QString::fromLatin1(n);
    return wynik;
}

// The edge cases of the resources as (text, path, expected results).
QList<Przypadek> PrzypadkiBrzegowe()
{
    QList<Przypadek> p;
    // The text is finished when the row is added, so changing the record afterwards does not touch
    // earlier rows. The groups below rely on this: they alter one record step by step, and each
    // change stays in force until it is set again.
    auto dodaj = [&p](const QString& opis, const QString& xml, const char* sciezka, const QStringList& oczekiwane) {
        p.append({opis, xml, QString::fromLatin1(sciezka), oczekiwane});
    };
    ZasobyFHIR z(kDomena, Zegar(kTeraz));

    // Patient.
    {
        ZMEncounter e = Zdarzenie();
        const QString zId = z.UtworzXmlPatient(e.Pacjent, e);
        // The path lists every child, so an extra element fails as well as a lost one. The record
        // has a sex and a birth date, yet a PESEL patient is written without them.
        dodaj("PESEL patient with a phone: these children only", zId, "*/#",
              Tagi({"id", "meta", "identifier", "name", "telecom"}));
        dodaj("id first", zId, "f:id", {"pat-1"});
        dodaj("PESEL system", zId, "f:identifier/f:system", {"urn:oid:2.16.840.1.113883.3.4424.1.1.616"});
        // The record says "Anna Maria"; the text is cut at the space and one given element
        // remains.
        dodaj("two given names: the first only", zId, "f:name/f:given", {"Anna"});
        dodaj("phone", zId, "f:telecom/f:system", {"phone"});
        dodaj("phone number", zId, "f:telecom/f:value", {"600700800"});
        // Both stay empty for the rest of this group, which is why the passport's list of children
        // has neither id nor telecom.
        e.Pacjent.RefID.clear();
        e.Pacjent.Telefon.clear();
        dodaj("no platform id, no phone: meta first", z.UtworzXmlPatient(e.Pacjent, e), "*/#",
              Tagi({"meta", "identifier", "name"}));
        // Document type 5 takes its system from the issuing country: code 804 becomes the last
        // part of the OID, 2.16.840.1.113883.4.330.804.
        e.Pacjent.TypIdentyfikatora = 5;
        e.Pacjent.KrajDokumentu = QStringLiteral("804");
        e.Pacjent.Identyfikator = QStringLiteral("FX123456");
        e.Pacjent.Plec = QStringLiteral("M");
        const QString paszport = z.UtworzXmlPatient(e.Pacjent, e);
        dodaj("passport: gender and birth date after the name", paszport, "*/#",
              Tagi({"meta", "identifier", "name", "gender", "birthDate"}));
        dodaj("passport system", paszport, "f:identifier/f:system", {"urn:oid:2.16.840.1.113883.4.330.804"});
        dodaj("passport M", paszport, "f:gender", {"male"});
        dodaj("passport birth date", paszport, "f:birthDate", {"1990-01-01"});
        // The sex is translated: "M" gives male, an empty value gives unknown, and a value already
        // in FHIR's own words, such as female, goes through unchanged.
        e.Pacjent.Plec.clear();
        dodaj("passport, sex empty", z.UtworzXmlPatient(e.Pacjent, e), "f:gender", {"unknown"});
        e.Pacjent.Plec = QStringLiteral("female");
        dodaj("passport, female", z.UtworzXmlPatient(e.Pacjent, e), "f:gender", {"female"});
        // Type 6 has no country in its system. The organisation's OID 123456 is placed inside it,
        // giving 2.7.123456.17.3 at the end.
        e.Pacjent.TypIdentyfikatora = 6;
        dodaj("newborn: the organisation's OID", z.UtworzXmlPatient(e.Pacjent, e), "f:identifier/f:system",
              {"urn:oid:2.16.840.1.113883.3.4424.2.7.123456.17.3"});
        // XML 1.0 cannot carry these two control characters even when escaped, so they must be
        // dropped, while & and < must come back from the parser as they were. The hex escapes
        // stand last because a hex escape swallows any hex digits that follow it.
        e.Pacjent.Nazwisko = QStringLiteral("Kowalska & <Syn>\x07\x1b");
        dodaj("a name with & and control characters", z.UtworzXmlPatient(e.Pacjent, e), "f:name/f:family",
              {"Kowalska & <Syn>"});
    }

    // Encounter.
    {
        ZMEncounter e = Zdarzenie();
        const QString typowy = z.UtworzXmlEncounter(e);
        // The record holds wall-clock time, 10:30:15; Warsaw's summer offset is added on writing.
        // The visit has one moment, so the start and the end are the same.
        dodaj("period start", typowy, "f:period/f:start", {"2026-06-15T10:30:15+02:00"});
        dodaj("period end equal to the start", typowy, "f:period/f:end", {"2026-06-15T10:30:15+02:00"});
        // The referral's own OID, 222333, goes into the system, and the kind of referral picks the
        // ending: 4.1 for electronic and 12.1 for paper. The number 0001 goes into the value.
        dodaj("electronic referral", typowy, "f:basedOn/f:identifier/f:system",
              {"urn:oid:2.16.840.1.113883.3.4424.2.7.222333.4.1"});
        dodaj("event identifier system", typowy, "f:identifier/f:system",
              {"urn:oid:2.16.840.1.113883.3.4424.2.7.123456.15.1"});
        dodaj("subject with the display", typowy, "f:subject/f:display", {"Anna Nowak"});
        dodaj("practitioner function", typowy, "f:participant/f:extension/@url", {Baza() + "PLFunction"});
        dodaj("practitioner", typowy, "f:participant/f:individual/f:display", {"Kowalski Jan"});
        // The place is the register book's number and the place's code joined by a hyphen:
        // 000000012345 and 01.
        dodaj("place", typowy, "f:location/f:location/f:identifier/f:value", {"000000012345-01"});
        dodaj("payer extension in the FHIR namespace", typowy, "f:serviceProvider/f:extension/@url",
              {Baza() + "PLPayorReference"});
        dodaj("fund paying: the fund's system", typowy,
              "f:serviceProvider/f:extension/f:valueReference/f:identifier/f:system",
              {"urn:oid:2.16.840.1.113883.3.4424.3.1"});
        dodaj("fund paying: the branch", typowy, "f:serviceProvider/f:extension/f:valueReference/f:identifier/f:value",
              {"07"});
        dodaj("organisation", typowy, "f:serviceProvider/f:identifier/f:system",
              {"urn:oid:2.16.840.1.113883.3.4424.2.4.57"});
        e.SkierowanieTyp = 0;
        dodaj("no referral: no basedOn", z.UtworzXmlEncounter(e), "f:basedOn/#", {});
        e.SkierowanieTyp = 2;
        const QString papier = z.UtworzXmlEncounter(e);
        dodaj("paper referral", papier, "f:basedOn/f:identifier/f:system",
              {"urn:oid:2.16.840.1.113883.3.4424.2.7.222333.12.1"});
        dodaj("referral number", papier, "f:basedOn/f:identifier/f:value", {"0001"});
        // Without the fund the payer is the patient, so the same extension now carries the
        // patient's identifier system and number instead of the fund's system and the branch 07.
        e.PlatnikNFZ = 0;
        const QString prywatna = z.UtworzXmlEncounter(e);
        dodaj("private visit: the patient's system", prywatna,
              "f:serviceProvider/f:extension/f:valueReference/f:identifier/f:system",
              {"urn:oid:2.16.840.1.113883.3.4424.1.1.616"});
        dodaj("private visit: the PESEL", prywatna,
              "f:serviceProvider/f:extension/f:valueReference/f:identifier/f:value", {"90010100000"});
        // Three unrelated changes share one text, since each row below reads a different path.
        e.Podmiot.TypWystawcy = 0;
        e.RefID.clear();
        // In January the offset is +01:00 although the writer's clock stands in June, so the
        // offset must follow the visit's date and not the current time.
        e.DataWizyty = DataCzasScienny(QDate(2026, 1, 5), QTime(8, 0));
        const QString bezPodmiotu = z.UtworzXmlEncounter(e);
        dodaj("organisation kind 0: empty place system", bezPodmiotu, "f:location/f:location/f:identifier/f:system",
              {""});
        dodaj("organisation kind 0: empty provider system", bezPodmiotu, "f:serviceProvider/f:identifier/f:system",
              {""});
        dodaj("no platform id: no id element", bezPodmiotu, "f:id/#", {});
        dodaj("a winter visit", bezPodmiotu, "f:period/f:start", {"2026-01-05T08:00:00+01:00"});
        e.Pracownik.Nazwisko = QStringLiteral("Nowak & Syn\x01");
        dodaj("practitioner name with & and a control character", z.UtworzXmlEncounter(e),
              "f:participant/f:individual/f:display", {"Nowak & Syn"});
    }

    // Observation.
    {
        const ZMEncounter e = Zdarzenie();
        ZMObservation o = Obserwacja();
        const QString ciaza = z.UtworzXmlObservation(e, o);
        // The record has the id obs-1, and still none is written. This differs from the other row
        // resources, where a filled RefID becomes the first element.
        dodaj("no id whatever the record's", ciaza, "f:id/#", {});
        // Here value follows performer and component comes last. Status 0 means pregnant, and the
        // component then holds the method of calculation together with the delivery date.
        dodaj("pregnant: value after the performer", ciaza, "*/#",
              Tagi({"meta", "status", "code", "subject", "encounter", "effectiveDateTime", "performer",
                    "valueCodeableConcept", "component"}));
        dodaj("pregnant: value code", ciaza, "f:valueCodeableConcept/f:coding/f:code", {"LA15173-0"});
        dodaj("pregnant: value display", ciaza, "f:valueCodeableConcept/f:coding/f:display", {"Ciążą"});
        dodaj("pregnant: component system", ciaza, "f:component/f:code/f:coding/f:system",
              {"urn:oid:2.16.840.1.113883.6.1"});
        dodaj("method 1", ciaza, "f:component/f:code/f:coding/f:code", {"11779-6"});
        dodaj("method 1 display", ciaza, "f:component/f:code/f:coding/f:display",
              {"Data porodu wyliczona na podstawie ostatniej menstruacji"});
        // The record has a date with no time, so midnight is written. November is winter time,
        // hence +01:00 here beside +02:00 for the June visit in the same text.
        dodaj("delivery date", ciaza, "f:component/f:valueDateTime", {"2026-11-20T00:00:00+01:00"});
        dodaj("effective: the visit", ciaza, "f:effectiveDateTime", {"2026-06-15T10:30:15+02:00"});
        dodaj("subject with the display", ciaza, "f:subject/f:display", {"Anna Nowak"});
        dodaj("performer", ciaza, "f:performer/f:identifier/f:system", {"urn:oid:2.16.840.1.113883.3.4424.1.6.2"});
        // Status 1 turns the component to the way the pregnancy ended. The delivery date is still
        // filled in the record, so the row on valueDateTime shows that it is held back on purpose.
        o.StatusCiazy = 1;
        o.ZakonczenieCiazy = 1;
        const QString poCiazy = z.UtworzXmlObservation(e, o);
        dodaj("not pregnant: value code", poCiazy, "f:valueCodeableConcept/f:coding/f:code", {"LA26683-5"});
        dodaj("not pregnant: value display", poCiazy, "f:valueCodeableConcept/f:coding/f:display", {"Brak ciąży"});
        dodaj("ending: system", poCiazy, "f:component/f:code/f:coding/f:system",
              {"urn:oid:2.16.840.1.113883.3.4424.11.1.140"});
        dodaj("ending 1", poCiazy, "f:component/f:code/f:coding/f:code", {"PM"});
        dodaj("ending 1 display", poCiazy, "f:component/f:code/f:coding/f:display", {"Poród martwy"});
        dodaj("not pregnant: no date", poCiazy, "f:component/f:valueDateTime/#", {});
        // Back to the typical record, so that the status and the ending set above do not reach the
        // rows on multiple pregnancy.
        o = Obserwacja();
        o.CiazaMnoga = true;
        const QString mnoga = z.UtworzXmlObservation(e, o);
        dodaj("multiple: two components", mnoga, "f:component/#", Tagi({"component", "component"}));
        // XPath counts from 1, so this is the second component: the first keeps the method and the
        // date, and the second only marks the multiple pregnancy.
        dodaj("multiple: the second's code", mnoga, "f:component[2]/f:code/f:coding/f:code", {"45371-2"});
        dodaj("multiple: the second's display", mnoga, "f:component[2]/f:code/f:coding/f:display", {"Ciąża mnoga"});
        dodaj("multiple: the second without a value", mnoga, "f:component[2]/f:valueDateTime/#", {});
        // Any pregnancy value and the method's component disappear, but the multiple flag is still
        // set. Its component is therefore now the first and the sole one, and the path needs no
        // index.
        o.StatusCiazy = 2;
        const QString inny = z.UtworzXmlObservation(e, o);
        dodaj("status 2: no value", inny, "f:valueCodeableConcept/#", {});
        dodaj("status 2, multiple: one component", inny, "f:component/f:code/f:coding/f:code", {"45371-2"});
        o.StatusCiazy = 0;
        o.CiazaMnoga = false;
        // A method outside the known ones leaves the coding with its system and no code or
        // display. The date must survive, since it is valid whatever the method was.
        o.MetodaWyliczenia = 7;
        const QString innaMetoda = z.UtworzXmlObservation(e, o);
        dodaj("unknown method: system only", innaMetoda, "f:component/f:code/f:coding/*/#", Tagi({"system"}));
        dodaj("unknown method: the date still", innaMetoda, "f:component/f:valueDateTime",
              {"2026-11-20T00:00:00+01:00"});
    }

    // Condition.
    {
        const ZMEncounter e = Zdarzenie();
        ZMCondition c = Rozpoznanie();
        const QString glowne = z.UtworzXmlCondition(e, c);
        // The typical diagnosis has an id and no side of the body; the changed one further down is
        // the reverse. Between them the two lists fix the places of id and bodySite.
        dodaj("with an id: id first", glowne, "*/#",
              Tagi({"id", "meta", "category", "code", "subject", "encounter", "recordedDate", "asserter"}));
        dodaj("main", glowne, "f:category/f:coding/f:code", {"main"});
        dodaj("main display", glowne, "f:category/f:coding/f:display", {"Główne"});
        dodaj("ICD-10", glowne, "f:code/f:coding/f:system", {"urn:oid:2.16.840.1.113883.6.3"});
        dodaj("no side: no bodySite", glowne, "f:bodySite/#", {});
        dodaj("subject without the display", glowne, "f:subject/f:display/#", {});
        // The diagnosis was recorded at 10:31, but this element takes the day alone, so no offset
        // appears either.
        dodaj("recorded date without a time", glowne, "f:recordedDate", {"2026-06-15"});
        dodaj("asserter function", glowne, "f:asserter/f:extension/@url", {Baza() + "PLFunction"});
        dodaj("asserter function code", glowne, "f:asserter/f:extension/f:valueCoding/f:code", {"11"});
        dodaj("asserter licence", glowne, "f:asserter/f:identifier/f:value", {"1234567"});
        // The flag has two outcomes, main and concurrent, and each brings its own code and
        // display.
        c.Glowne = false;
        c.Strona = QStringLiteral("both");
        c.RefID.clear();
        const QString wspolistniejace = z.UtworzXmlCondition(e, c);
        dodaj("without an id: meta first", wspolistniejace, "*/#",
              Tagi({"meta", "category", "code", "bodySite", "subject", "encounter", "recordedDate", "asserter"}));
        dodaj("concurrent", wspolistniejace, "f:category/f:coding/f:code", {"concurrent"});
        dodaj("concurrent display", wspolistniejace, "f:category/f:coding/f:display", {"Współistniejące"});
        dodaj("side both", wspolistniejace, "f:bodySite/f:coding/f:code", {"both"});
        dodaj("side both display", wspolistniejace, "f:bodySite/f:coding/f:display", {"Obie strony ciała"});
        // The display is looked up from the side's code, and a code outside the table finds no
        // text.
        c.Strona = QStringLiteral("gora");
        dodaj("an unknown side: empty display", z.UtworzXmlCondition(e, c), "f:bodySite/f:coding/f:display", {""});
    }

    // Procedure.
    {
        ZMEncounter e = Zdarzenie();
        ZMProcedure pr = Procedura();
        const QString zId = z.UtworzXmlProcedure(e, pr);
        dodaj("with an id: id first", zId, "*/#",
              Tagi({"id", "meta", "status", "code", "subject", "encounter", "performedPeriod", "asserter"}));
        dodaj("status", zId, "f:status", {"completed"});
        // The procedure has its own time, 10:40, while the visit began at 10:30:15, so this row
        // would catch a period copied from the visit.
        dodaj("performed start", zId, "f:performedPeriod/f:start", {"2026-06-15T10:40:00+02:00"});
        dodaj("performed end equal", zId, "f:performedPeriod/f:end", {"2026-06-15T10:40:00+02:00"});
        dodaj("encounter reference", zId, "f:encounter/f:reference", {"Encounter/enc-1"});
        pr.RefID.clear();
        // The visit's id is cleared as well, because the procedure refers to it: with no id the
        // reference is reduced to the type and the slash.
        e.RefID.clear();
        const QString bezId = z.UtworzXmlProcedure(e, pr);
        dodaj("without an id: meta first", bezId, "*/#",
              Tagi({"meta", "status", "code", "subject", "encounter", "performedPeriod", "asserter"}));
        dodaj("an encounter without an id", bezId, "f:encounter/f:reference", {"Encounter/"});
    }

    // Provenance.
    {
        ZMEncounter e = Zdarzenie();
        // A second procedure with another id, so that a repeated kind of row is seen to give one
        // target for each row and not one for each kind.
        ZMProcedure p2 = Procedura();
        p2.RefID = QStringLiteral("pro-2");
        e.DodajProcedure(Procedura());
        e.DodajProcedure(p2);
        e.DodajRozpoznanie(Rozpoznanie());
        e.DodajObserwacje(Obserwacja());
        const QString pelna = z.UtworzXmlProvenance(e, QStringLiteral("QUJD"));
        // Patient and Encounter come first, then two procedures, one diagnosis and one
        // observation: 2 + 2 + 1 + 1 = 6. The references below must follow the same order, since
        // each target pairs a type with a reference.
        dodaj("six targets in order", pelna, "f:target/f:type",
              {"Patient", "Encounter", "Procedure", "Procedure", "Condition", "Observation"});
        dodaj("six references", pelna, "f:target/f:reference",
              {"Patient/pat-1", "Encounter/enc-1", "Procedure/pro-1", "Procedure/pro-2", "Condition/con-1",
               "Observation/obs-1"});
        dodaj("no id", pelna, "f:id/#", {});
        // The clock says 12:00:00 UTC; less 864 seconds that is 11:45:36 UTC, or 13:45:36 in
        // Warsaw in summer.
        dodaj("recorded 14 min 24 s before now", pelna, "f:recorded", {"2026-06-15T13:45:36+02:00"});
        dodaj("signed at the same moment", pelna, "f:signature/f:when", {"2026-06-15T13:45:36+02:00"});
        dodaj("agent", pelna, "f:agent/f:who/f:identifier/f:system", {"urn:oid:2.16.840.1.113883.3.4424.2.4.57"});
        dodaj("signer", pelna, "f:signature/f:who/f:identifier/f:value", {"000000012345"});
        dodaj("signature", pelna, "f:signature/f:data", {"QUJD"});
        // An event with no rows still has its patient and visit, so the list of targets does not
        // become empty.
        const ZMEncounter bezWierszy = Zdarzenie();
        const QString dwa = z.UtworzXmlProvenance(bezWierszy, QString());
        dodaj("no rows: two targets", dwa, "f:target/f:type", {"Patient", "Encounter"});
        dodaj("empty signature", dwa, "f:signature/f:data", {""});
        ZMEncounter bezPodmiotu = Zdarzenie();
        bezPodmiotu.Podmiot.TypWystawcy = 0;
        const QString zero = z.UtworzXmlProvenance(bezPodmiotu, QString());
        dodaj("organisation kind 0: empty agent system", zero, "f:agent/f:who/f:identifier/f:system", {""});
        dodaj("organisation kind 0: empty signer system", zero, "f:signature/f:who/f:identifier/f:system", {""});
        // The night the clocks go back: 01:20 UTC is 02:20 after the change, 14 min 24 s earlier is still
        // after it; from 01:10 UTC it is before it, in summer time.
        ZasobyFHIR poZmianie(kDomena, Zegar(1792891200));
        // 01:20:00 UTC less 864 seconds is 01:05:36 UTC. Summer time ended at 01:00 UTC, so the
        // local time is 02:05:36 at +01:00.
        dodaj("signing after the clocks went back", poZmianie.UtworzXmlProvenance(e, QString()), "f:recorded",
              {"2026-10-25T02:05:36+01:00"});
        ZasobyFHIR przedZmiana(kDomena, Zegar(1792890600));
        // 01:10:00 UTC less 864 seconds is 00:55:36 UTC, still summer time: 02:55:36 at +02:00. On
        // the wall clock this looks later than the row above though it is ten minutes earlier, so
        // the subtraction has to be done on the moment and the offset chosen afterwards.
        dodaj("signing just before the clocks went back", przedZmiana.UtworzXmlProvenance(e, QString()),
              "f:signature/f:when", {"2026-10-25T02:55:36+02:00"});
    }
    return p;
}

TEST(ZasobyFHIR, PrzypadkiBrzegowe)
{
    // Set before the rows are made, because the texts are written while they are built and the
    // expected values carry Warsaw's offsets.
    wspolne::StrefaSystemu strefa("Europe/Warsaw");
    const QList<Przypadek> przypadki = PrzypadkiBrzegowe();
    QJsonArray pytania;
    for (const Przypadek& p : przypadki)
        pytania.append(QJsonObject{{"xml", p.xml}, {"sciezka", p.sciezka}});
    // All the questions go to one Python process. The answers carry no key and are matched by
    // position, so the count is checked before they are paired.
    const QJsonArray odpowiedzi = Python("xpath", QJsonDocument(pytania)).array();
    ASSERT_EQ(odpowiedzi.size(), przypadki.size());
    for (int i = 0; i < przypadki.size(); ++i) {
        const Przypadek& p = przypadki[i];
        QStringList wynik;
        // A null stands for an element that was found without the attribute. It keeps its place in
        // the list, so the number of elements still shows.
        for (const QJsonValue& v : odpowiedzi.at(i).toArray())
            wynik << (v.isNull() ? QStringLiteral("(none)") : v.toString());
        EXPECT_EQ(wynik.join(QStringLiteral(" | ")).toStdString(), p.oczekiwane.join(QStringLiteral(" | ")).toStdString())
            << p.opis.toStdString() << " at " << p.sciezka.toStdString() << "\n"
                                       << p.xml.toStdString();
    }
}

// Every text the writers make, typical and edge: well-formed for xmllint, and in the R4 order.
TEST(ZasobyFHIR, PoprawneIWKolejnosciR4)
{
    wspolne::StrefaSystemu strefa("Europe/Warsaw");
    QStringList teksty;
    for (const Zasob& z : TypoweZasoby())
        teksty << z.xml;
    // Many rows ask about the same text, so repeats are left out and each text is checked once.
    for (const Przypadek& p : PrzypadkiBrzegowe())
        if (!teksty.contains(p.xml))
            teksty << p.xml;
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    QStringList pliki;
    for (int i = 0; i < teksty.size(); ++i) {
        SCOPED_TRACE(teksty[i].toStdString());
        // An empty answer means that the order is right; otherwise it holds the path of the
        // offending element.
        EXPECT_EQ(SprawdzKolejnosc(teksty[i]), QString());
        const QString plik = katalog.filePath(QStringLiteral("zasob%1.xml").arg(i));
        wspolne::Zapisz(plik, teksty[i].toUtf8());
        pliki << plik;
    }
    // One xmllint process reads all the files, and --noout keeps it from printing the documents
    // back. It has to run inside this test, as the folder is removed when katalog goes out of
    // scope.
    wspolne::UruchomProgram(QStringLiteral("xmllint"), QStringList{QStringLiteral("--noout")} + pliki);
}

// The order check itself finds what it must.
TEST(ZasobyFHIR, KontrolaKolejnosciWykrywaBledy)
{
    // The leading space is needed, since this is glued straight onto the element's name.
    const QString ns = QStringLiteral(" xmlns=\"http://hl7.org/fhir\"");
    EXPECT_EQ(SprawdzKolejnosc("<Patient" + ns + "><meta/><name/><identifier/></Patient>"),
              QStringLiteral("out of order: Patient/identifier"));
    // The fault is one level down: within a reference to the patient, reference must precede
    // display. The check therefore has to know the order of nested types too.
    EXPECT_EQ(SprawdzKolejnosc("<Condition" + ns + "><subject><display/><reference/></subject></Condition>"),
              QStringLiteral("out of order: Condition/subject/reference"));
    EXPECT_EQ(SprawdzKolejnosc("<Procedure" + ns + "><performedDate/></Procedure>"),
              QStringLiteral("not an element of Procedure: Procedure/performedDate"));
    // The elements are right but the namespace is absent, and the wording of the complaint is left
    // open.
    EXPECT_FALSE(SprawdzKolejnosc(QStringLiteral("<Patient><id/></Patient>")).isEmpty());
}

// MIR_TESTS_DIR is a string literal supplied by the build; it joins with the path at compile time.
QString Wzorzec(const char* nazwa)
{
    return QStringLiteral(MIR_TESTS_DIR "/ehealth/fixtures/wzorzec_%1.xml").arg(QString::fromLatin1(nazwa));
}

// Compares whole texts with stored ones, so a change in spacing, attributes or wording is noticed
// even where the element checks would let it pass. The fixed clock and zone keep the texts the
// same from run to run.
TEST(ZasobyFHIR, WzorcoweTeksty)
{
    wspolne::StrefaSystemu strefa("Europe/Warsaw");
    const QString wyniki = QStringLiteral(MIR_BUILD_DIR "/ehealth_wzorce");
    for (const Zasob& z : TypoweZasoby()) {
        SCOPED_TRACE(z.nazwa);
        const QString wzorzec = QString::fromUtf8(wspolne::Czytaj(Wzorzec(z.nazwa)));
        if (z.xml == wzorzec)
            continue;
        // The text as written now, to compare with the pattern by eye.
        wspolne::Zapisz(wyniki + QStringLiteral("/wzorzec_%1.xml").arg(QString::fromLatin1(z.nazwa)), z.xml.toUtf8());
        // The texts are known to differ here; the comparison is made again so that the report
        // shows both.
        EXPECT_EQ(z.xml.toStdString(), wzorzec.toStdString()) << "the text is in " << wyniki.toStdString();
    }
}

// The fhir package's validator, installed by npm into the build folder once; the element order and the empty
// values are not its business (the tests above see them).
TEST(ZasobyFHIR, WalidatorPakietuFhir)
{
    // An empty path means that the program is not on PATH. These tools are optional, so the test
    // is skipped and does not fail.
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
    if (node.isEmpty() || npm.isEmpty())
        GTEST_SKIP() << "node or npm is not installed: the fhir validator's check is skipped";
    const QString katalog = QStringLiteral(MIR_BUILD_DIR "/npm-fhir");
    const QString pakiet = katalog + QStringLiteral("/node_modules/fhir/package.json");
    // Any other version, or none, leads to an installation, so the results do not depend on what
    // an earlier run left in the build folder.
    if (!wspolne::Czytaj(pakiet).contains("\"version\": \"4.12.0\"")) {
        wspolne::OpcjeProgramu o;
        // Three minutes, because npm may have to download the package and its dependencies.
        o.limitMs = 180000;
        const wspolne::WynikProgramu w =
            wspolne::Uruchom(npm, {QStringLiteral("install"), QStringLiteral("--no-save"), QStringLiteral("--no-audit"),
                                   QStringLiteral("--no-fund"), QStringLiteral("--prefix"), katalog,
                                   QStringLiteral("fhir@4.12.0")},
                             o);
        // Without a network the installation cannot succeed, and that says nothing about the
        // resources, hence a skip.
        if (!w.zakonczony || w.kod != 0)
            GTEST_SKIP() << "npm could not install fhir 4.12.0, the validator's check is skipped: "
                         << w.bledy.left(500).toStdString();
    }
    wspolne::StrefaSystemu strefa("Europe/Warsaw");
    QJsonArray teksty;
    for (const Zasob& z : TypoweZasoby())
        teksty.append(z.xml);
    // With node -e there is no script path in argv, so the first extra argument, the folder, is
    // argv[1]. Input arrives in pieces and is parsed once it has ended. errorOnUnexpected makes an
    // element unknown to FHIR an error.
    const QByteArray skrypt =
        "const {Fhir} = require(process.argv[1] + '/node_modules/fhir');\n"
        "let dane = ''; process.stdin.on('data', d => dane += d);\n"
        "process.stdin.on('end', () => {\n"
        "  const f = new Fhir();\n"
        "  const wyniki = JSON.parse(dane).map(x => f.validate(x, {errorOnUnexpected: true}));\n"
        "  process.stdout.write(JSON.stringify(wyniki));\n"
        "});\n";
    const QByteArray wyjscie = wspolne::UruchomProgram(node, {QStringLiteral("-e"), QString::fromUtf8(skrypt), katalog},
                                                       QJsonDocument(teksty).toJson(QJsonDocument::Compact));
    const QJsonArray wyniki = QJsonDocument::fromJson(wyjscie).array();
    const QList<Zasob> zasoby = TypoweZasoby();
    // Output that is not JSON parses to an empty array, so this also catches a script that broke
    // down, and it prints what came out instead.
    ASSERT_EQ(wyniki.size(), zasoby.size()) << wyjscie.toStdString();
    for (int i = 0; i < zasoby.size(); ++i)
        EXPECT_TRUE(wyniki.at(i).toObject().value("valid").toBool())
            << zasoby[i].nazwa << ": " << QJsonDocument(wyniki.at(i).toObject()).toJson().toStdString();
}

// Each call stands alone: a Patient written after an Encounter carries nothing of it, and two writers never
// share a document.
TEST(ZasobyFHIR, KazdeWywolanieOdNowa)
{
    wspolne::StrefaSystemu strefa("Europe/Warsaw");
    const ZMEncounter e = Zdarzenie();
    ZasobyFHIR a(kDomena, Zegar(kTeraz));
    ZasobyFHIR b(kDomena, Zegar(kTeraz));
    const QString pacjent = a.UtworzXmlPatient(e.Pacjent, e);
    // The result is not needed; the call is there to leave something behind in the writer, if it
    // can, before the patient is written again. The other writer's call below does the same from
    // outside.
    a.UtworzXmlEncounter(e);
    b.UtworzXmlCondition(e, Rozpoznanie());
    EXPECT_EQ(a.UtworzXmlPatient(e.Pacjent, e), pacjent);
    EXPECT_EQ(a.BazaProfili(), Baza());
}

}  // namespace
