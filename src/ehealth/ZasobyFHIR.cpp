/*
 * Turns a medical event into FHIR XML, one resource for each UtworzXml call. All builders write
 * into the same m_dokument: Zacznij empties it and writes the common head, the Dodaj methods add
 * blocks that several resources share, and the finished text is returned. A builder must therefore
 * start with Zacznij, and two builders must not run on one object at the same time. Paths name
 * nested elements separated by '|', with an index in brackets for a repeated element. Resources
 * refer to each other through the RefID values in the event, so these have to be filled in before
 * a resource that points at them is built.
 */
#include "ehealth/ZasobyFHIR.h"

#include "ehealth/IdentyfikatoryZM.h"

namespace mir {

namespace {

// Prefix handed to the helpers that work out an identifier system, so that they return it in the
// URN form FHIR expects for an OID.
const QString kOid = QStringLiteral("urn:oid:");
const QString kLoinc = QStringLiteral("urn:oid:2.16.840.1.113883.6.1");
// FHIR XML keeps a primitive in an attribute of this name, not in the element's text.
const QString kWartosc = QStringLiteral("value");

// 0.01 of a day before the clock, as the platform expects the signing to lie in the past.
constexpr qint64 kPodpisPrzedSekund = 864;

// The code is plain ASCII, while the name is UTF-16 because it holds Polish letters;
// UtworzXmlObservation converts each with the matching QString function.
struct KodCiazy {
    const char* kod;
    const char16_t* nazwa;
};

// Estimated delivery by the way it was estimated; the end of a pregnancy by how it ended.
const KodCiazy kMetody[] = {
    {"11778-8", u"Data porodu wyliczona na podstawie badania"},
    {"11779-6", u"Data porodu wyliczona na podstawie ostatniej menstruacji"},
    {"11780-4", u"Data porodu wyliczona na podstawie ostatniej owulacji"},
};
// The position in the table is the stored number: ZakonczenieCiazy picks here and MetodaWyliczenia
// picks in kMetody. Reordering rows would change the meaning of stored events, and the range check
// in UtworzXmlObservation counts on three rows in both tables.
const KodCiazy kZakonczenia[] = {
    {"P", u"Poród"},
    {"PM", u"Poród martwy"},
    {"I", u"Inne"},
};

// Shared by the subject block and the payer of a visit the patient pays for, so both name the
// patient under the same system.
QString SystemPacjenta(const ZMEncounter& e)
{
    return SystemIdentyfikatoraPacjenta(e.Pacjent.TypIdentyfikatora, e.Pacjent.KrajDokumentu,
                                        e.Podmiot.OIDPodmiotu, kOid);
}

// Drops the time of day. An invalid date gives an empty string.
QString Dzien(const QDateTime& data)
{
    return data.date().toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

// Has to branch on the same flag as KategoriaNazwa, since UtworzXmlCondition writes the two
// results side by side as code and display of one coding.
QString KategoriaKod(const ZMCondition& rozpoznanie)
{
    return rozpoznanie.Glowne ? QStringLiteral("main") : QStringLiteral("concurrent");
}

QString KategoriaNazwa(const ZMCondition& rozpoznanie)
{
    return rozpoznanie.Glowne ? QStringLiteral("Główne") : QStringLiteral("Współistniejące");
}

bool MaStrone(const ZMCondition& rozpoznanie)
{
    return !rozpoznanie.Strona.isEmpty();
}

// The comparison is exact and case-sensitive. Any other text gives a null string, while MaStrone
// accepts every text that is not empty, so a new side code needs its name added here.
QString NazwaStrony(const QString& strona)
{
    if (strona == QLatin1String("left"))
        return QStringLiteral("Lewa strona ciała");
    if (strona == QLatin1String("right"))
        return QStringLiteral("Prawa strona ciała");
    if (strona == QLatin1String("both"))
        return QStringLiteral("Obie strony ciała");
    return QString();
}

// An empty clock is replaced by the system's UTC time, so UtworzXmlProvenance can call m_zegar
// without testing it. Passing a fixed clock makes its times repeatable.
ZasobyFHIR::ZasobyFHIR(const QString& domena, Zegar zegar)
    : m_domena(domena), m_zegar(zegar ? std::move(zegar) : Zegar([] { return QDateTime::currentDateTimeUtc(); }))
{
}

// The scheme and the path are added here, so m_domena has to be a bare host name, with no scheme
// and no trailing slash.
QString ZasobyFHIR::BazaProfili() const
{
    return QStringLiteral("https://") + m_domena + QStringLiteral("/fhir/StructureDefinition/");
}

// Shorthand for the common case of a primitive value. Attributes with another name, such as the
// url of an extension, are set on m_dokument directly.
void ZasobyFHIR::Ustaw(const QString& sciezka, const QString& wartosc)
{
    m_dokument.Ustaw(sciezka, kWartosc, wartosc);
}

// Clears whatever the previous builder left, so it has to come before any other write. An empty id
// leaves the element out, as for a resource the platform has not numbered yet. `profil` is just
// the last part of the profile address; BazaProfili supplies the rest.
void ZasobyFHIR::Zacznij(const QString& typ, const QString& id, const QString& profil)
{
    m_dokument.Wyczysc(typ);
    if (!id.isEmpty())
        Ustaw(QStringLiteral("id"), id);
    Ustaw(QStringLiteral("meta|profile"), BazaProfili() + profil);
    DodajMetaSecurity();
}

// Called from Zacznij, so each resource carries the confidentiality code without its builder
// having to add it.
void ZasobyFHIR::DodajMetaSecurity()
{
    Ustaw(QStringLiteral("meta|security|system"), QStringLiteral("urn:oid:2.16.840.1.113883.3.4424.11.1.83"));
    Ustaw(QStringLiteral("meta|security|code"), KodPoufnosci);
}

void ZasobyFHIR::DodajIdentyfikatorPacjenta(int typ, const QString& identyfikator, const QString& kraj,
                                            const QString& oidPodmiotu)
{
    Ustaw(QStringLiteral("identifier|system"), SystemIdentyfikatoraPacjenta(typ, kraj, oidPodmiotu, kOid));
    Ustaw(QStringLiteral("identifier|value"), identyfikator);
}

// Names the patient twice: by the platform's id and by the official identifier. The reference is
// joined without a check, so an empty RefID would leave just "Patient/". The name is added for the
// visit and the observation and left out for diagnoses and procedures.
void ZasobyFHIR::DodajSubject(const ZMEncounter& e, bool zNazwa)
{
    Ustaw(QStringLiteral("subject|reference"), QStringLiteral("Patient/") + e.Pacjent.RefID);
    Ustaw(QStringLiteral("subject|type"), QStringLiteral("Patient"));
    Ustaw(QStringLiteral("subject|identifier|system"), SystemPacjenta(e));
    Ustaw(QStringLiteral("subject|identifier|value"), e.Pacjent.Identyfikator);
    if (zNazwa)
        Ustaw(QStringLiteral("subject|display"), NazwaPacjenta(e.Pacjent));
}

// Ties a row to its visit; e.RefID must already hold the id the platform gave the Encounter.
void ZasobyFHIR::DodajEncounter(const ZMEncounter& e)
{
    Ustaw(QStringLiteral("encounter|reference"), QStringLiteral("Encounter/") + e.RefID);
    Ustaw(QStringLiteral("encounter|type"), QStringLiteral("Encounter"));
}

// Unlike DodajAsserter, this block carries no profession code, just the licence number and the
// name.
void ZasobyFHIR::DodajPerformer(const ZMEncounter& e)
{
    Ustaw(QStringLiteral("performer|identifier|system"), SystemNumeruPWZ(e.Pracownik, kOid));
    Ustaw(QStringLiteral("performer|identifier|value"), e.Pracownik.NumerPWZ);
    Ustaw(QStringLiteral("performer|display"), NazwaPracownika(e.Pracownik));
}

void ZasobyFHIR::DodajAsserter(const ZMEncounter& e)
{
    // In FHIR XML the url of an extension is an attribute of the extension element, not a child
    // with a value, hence the direct call.
    m_dokument.Ustaw(QStringLiteral("asserter|extension"), QStringLiteral("url"), BazaProfili() + QStringLiteral("PLFunction"));
    Ustaw(QStringLiteral("asserter|extension|valueCoding|system"), QStringLiteral("urn:oid:2.16.840.1.113883.3.4424.11.1.80"));
    Ustaw(QStringLiteral("asserter|extension|valueCoding|code"), e.Pracownik.KodZawodu);
    Ustaw(QStringLiteral("asserter|identifier|system"), SystemNumeruPWZ(e.Pracownik, kOid));
    Ustaw(QStringLiteral("asserter|identifier|value"), e.Pracownik.NumerPWZ);
    Ustaw(QStringLiteral("asserter|display"), NazwaPracownika(e.Pracownik));
}

// Adds one reference and returns the index for the next, so calls can be chained. With indeks 0
// the path is "target", with 2 it is "target[2]"; passing the same index twice would overwrite the
// earlier reference.
int ZasobyFHIR::DodajTarget(int indeks, const QString& typ, const QString& id)
{
    const QString element = indeks == 0 ? QStringLiteral("target")
                                        : QStringLiteral("target[%1]").arg(indeks);
    Ustaw(element + QStringLiteral("|reference"), typ + QLatin1Char('/') + id);
    Ustaw(element + QStringLiteral("|type"), typ);
    return indeks + 1;
}

// The personal data come from `p`, not from e.Pacjent; the event supplies just the organisation's
// OID, which the identifier system may need.
QString ZasobyFHIR::UtworzXmlPatient(const ZMPacjent& p, const ZMEncounter& e)
{
    Zacznij(QStringLiteral("Patient"), p.RefID, QStringLiteral("PLPatient"));
    DodajIdentyfikatorPacjenta(p.TypIdentyfikatora, p.Identyfikator, p.KrajDokumentu, e.Podmiot.OIDPodmiotu);
    Ustaw(QStringLiteral("name|family"), p.Nazwisko);
    Ustaw(QStringLiteral("name|given"), ImiePacjenta(p.Imiona, true));
    // Without a number the whole telecom element is left out, rather than sent with a system and
    // no value.
    if (!p.Telefon.isEmpty()) {
        Ustaw(QStringLiteral("telecom|system"), QStringLiteral("phone"));
        Ustaw(QStringLiteral("telecom|value"), p.Telefon);
    }
    if (MaInnyIdentyfikator(p)) {
        // A sex text that neither helper recognises is sent as "unknown", so the element is
        // present whenever this branch runs.
        Ustaw(QStringLiteral("gender"), JestKobieta(p)       ? QStringLiteral("female")
                                        : JestMezczyzna(p) ? QStringLiteral("male")
                                                           : QStringLiteral("unknown"));
        Ustaw(QStringLiteral("birthDate"), p.DataUrodzenia);
    }
    return m_dokument.Tekst();
}

QString ZasobyFHIR::UtworzXmlEncounter(const ZMEncounter& e)
{
    Zacznij(QStringLiteral("Encounter"), e.RefID, QStringLiteral("PLMedicalEvent"));
    // The system lies below the organisation's own OID, which scopes the event number to that
    // organisation: an OIDPodmiotu of "123" gives a system ending in "2.7.123.15.1".
    Ustaw(QStringLiteral("identifier|system"),
          QStringLiteral("urn:oid:2.16.840.1.113883.3.4424.2.7.") + e.Podmiot.OIDPodmiotu + QStringLiteral(".15.1"));
    Ustaw(QStringLiteral("identifier|value"), e.Identyfikator);
    Ustaw(QStringLiteral("status"), e.Status);
    Ustaw(QStringLiteral("class|system"), QStringLiteral("urn:oid:2.16.840.1.113883.3.4424.11.1.34"));
    Ustaw(QStringLiteral("class|code"), e.KlasaKod);
    Ustaw(QStringLiteral("class|display"), e.KlasaNazwa);
    DodajSubject(e, true);
    // Type 0 means no referral, and then basedOn is absent altogether.
    if (e.SkierowanieTyp != 0) {
        Ustaw(QStringLiteral("basedOn|identifier|system"), SystemSkierowania(e, e.SkierowanieTyp, kOid));
        Ustaw(QStringLiteral("basedOn|identifier|value"), e.SkierowanieNumer);
    }
    m_dokument.Ustaw(QStringLiteral("participant|extension"), QStringLiteral("url"),
                     BazaProfili() + QStringLiteral("PLFunction"));
    Ustaw(QStringLiteral("participant|extension|valueCoding|system"),
          QStringLiteral("urn:oid:2.16.840.1.113883.3.4424.11.1.80"));
    Ustaw(QStringLiteral("participant|extension|valueCoding|code"), e.Pracownik.KodZawodu);
    Ustaw(QStringLiteral("participant|individual|identifier|system"), SystemNumeruPWZ(e.Pracownik, kOid));
    Ustaw(QStringLiteral("participant|individual|identifier|value"), e.Pracownik.NumerPWZ);
    Ustaw(QStringLiteral("participant|individual|display"), NazwaPracownika(e.Pracownik));
    // The event stores a single moment for the visit, so the period starts and ends at the same
    // time.
    const QString okres = DataCzasFHIR(e.DataWizyty);
    Ustaw(QStringLiteral("period|start"), okres);
    Ustaw(QStringLiteral("period|end"), okres);
    Ustaw(QStringLiteral("location|location|identifier|system"),
          SystemIdentyfikatoraMiejsca(e.Podmiot.TypWystawcy, e.Podmiot.OIDIzby, kOid));
    Ustaw(QStringLiteral("location|location|identifier|value"), IdentyfikatorMiejsca(e.Podmiot, QStringLiteral("-")));
    // Declared as the namespace it is (an attribute named xmlns would be a malformed namespace node), then the
    // address, in the order the platform has always been sent.
    m_dokument.Ustaw(QStringLiteral("serviceProvider|extension"), QStringLiteral("xmlns"),
                     QStringLiteral("http://hl7.org/fhir"));
    m_dokument.Ustaw(QStringLiteral("serviceProvider|extension"), QStringLiteral("url"),
                     BazaProfili() + QStringLiteral("PLPayorReference"));
    // System and value must switch together. With PlatnikNFZ 1 the payer is the fund's branch,
    // e.g. OddzialNFZ "07" under the fund's system; any other number makes it the patient, with
    // the patient's identifier under the patient's system.
    const bool nfz = e.PlatnikNFZ == 1;
    Ustaw(QStringLiteral("serviceProvider|extension|valueReference|identifier|system"),
          nfz ? QStringLiteral("urn:oid:2.16.840.1.113883.3.4424.3.1") : SystemPacjenta(e));
    Ustaw(QStringLiteral("serviceProvider|extension|valueReference|identifier|value"),
          nfz ? e.OddzialNFZ : e.Pacjent.Identyfikator);
    Ustaw(QStringLiteral("serviceProvider|identifier|system"),
          SystemIdentyfikatoraPodmiotu(e.Podmiot.TypWystawcy, e.Podmiot.OIDIzby, kOid));
    Ustaw(QStringLiteral("serviceProvider|identifier|value"), e.Podmiot.KsiegaRejestrowa);
    return m_dokument.Tekst();
}

QString ZasobyFHIR::UtworzXmlObservation(const ZMEncounter& e, const ZMObservation& o)
{
    // The platform knows this profile by this spelling.
    Zacznij(QStringLiteral("Observation"), QString(), QStringLiteral("PLPregnacyHistory"));
    Ustaw(QStringLiteral("status"), QStringLiteral("final"));
    Ustaw(QStringLiteral("code|coding|system"), kLoinc);
    Ustaw(QStringLiteral("code|coding|code"), QStringLiteral("82810-3"));
    Ustaw(QStringLiteral("code|coding|display"), QStringLiteral("Status ciąży"));
    DodajSubject(e, true);
    DodajEncounter(e);
    Ustaw(QStringLiteral("effectiveDateTime"), DataCzasFHIR(e.DataWizyty));
    DodajPerformer(e);
    // True for status 0 and false for every other number, so the check below is still needed: a
    // status other than 0 or 1 writes neither the value nor the first component.
    const bool ciaza = o.StatusCiazy == 0;
    if (o.StatusCiazy == 0 || o.StatusCiazy == 1) {
        Ustaw(QStringLiteral("valueCodeableConcept|coding|system"), kLoinc);
        Ustaw(QStringLiteral("valueCodeableConcept|coding|code"), ciaza ? QStringLiteral("LA15173-0") : QStringLiteral("LA26683-5"));
        Ustaw(QStringLiteral("valueCodeableConcept|coding|display"), ciaza ? QStringLiteral("Ciążą") : QStringLiteral("Brak ciąży"));
        Ustaw(QStringLiteral("component|code|coding|system"),
              ciaza ? kLoinc : QStringLiteral("urn:oid:2.16.840.1.113883.3.4424.11.1.140"));
        // The status decides which field and which table count. Status 0 with MetodaWyliczenia 1
        // gives "11779-6"; status 1 with ZakonczenieCiazy 2 gives "I". The field of the other case
        // is ignored.
        const int wybor = ciaza ? o.MetodaWyliczenia : o.ZakonczenieCiazy;
        // Keeps a number outside 0 to 2 from reading past the tables.
        if (wybor >= 0 && wybor < 3) {
            const KodCiazy& k = ciaza ? kMetody[wybor] : kZakonczenia[wybor];
            Ustaw(QStringLiteral("component|code|coding|code"), QString::fromLatin1(k.kod));
            Ustaw(QStringLiteral("component|code|coding|display"), QString::fromUtf16(k.nazwa));
        }
        // The delivery date belongs to a present pregnancy; after one has ended DataPorodu is not
        // sent, whatever it holds.
        if (ciaza)
            Ustaw(QStringLiteral("component|valueDateTime"), DataCzasFHIR(o.DataPorodu));
    }
    if (o.CiazaMnoga) {
        // Index 1 is the second component, since "component" without an index is the first. Using
        // the plain path here would overwrite the method or outcome written above.
        Ustaw(QStringLiteral("component[1]|code|coding|system"), kLoinc);
        Ustaw(QStringLiteral("component[1]|code|coding|code"), QStringLiteral("45371-2"));
        Ustaw(QStringLiteral("component[1]|code|coding|display"), QStringLiteral("Ciąża mnoga"));
    }
    return m_dokument.Tekst();
}

QString ZasobyFHIR::UtworzXmlCondition(const ZMEncounter& e, const ZMCondition& c)
{
    Zacznij(QStringLiteral("Condition"), c.RefID, QStringLiteral("PLMedicalEventDiagnosis"));
    Ustaw(QStringLiteral("category|coding|system"), QStringLiteral("urn:oid:2.16.840.1.113883.3.4424.11.1.78"));
    Ustaw(QStringLiteral("category|coding|code"), KategoriaKod(c));
    Ustaw(QStringLiteral("category|coding|display"), KategoriaNazwa(c));
    Ustaw(QStringLiteral("code|coding|system"), QStringLiteral("urn:oid:2.16.840.1.113883.6.3"));
    Ustaw(QStringLiteral("code|coding|code"), c.Kod);
    Ustaw(QStringLiteral("code|coding|display"), c.Nazwa);
    // A diagnosis without a side gets no bodySite at all, instead of an empty coding.
    if (MaStrone(c)) {
        Ustaw(QStringLiteral("bodySite|coding|system"), QStringLiteral("urn:oid:2.16.840.1.113883.3.4424.11.1.79"));
        Ustaw(QStringLiteral("bodySite|coding|code"), c.Strona);
        Ustaw(QStringLiteral("bodySite|coding|display"), NazwaStrony(c.Strona));
    }
    DodajSubject(e, false);
    DodajEncounter(e);
    // Just the day is sent, while a procedure's date goes out through DataCzasFHIR.
    Ustaw(QStringLiteral("recordedDate"), Dzien(c.Data));
    DodajAsserter(e);
    return m_dokument.Tekst();
}

QString ZasobyFHIR::UtworzXmlProcedure(const ZMEncounter& e, const ZMProcedure& p)
{
    Zacznij(QStringLiteral("Procedure"), p.RefID, QStringLiteral("PLMedicalEventProcedure"));
    Ustaw(QStringLiteral("status"), p.Status);
    Ustaw(QStringLiteral("code|coding|system"), QStringLiteral("urn:oid:2.16.840.1.113883.3.4424.11.2.6"));
    Ustaw(QStringLiteral("code|coding|code"), p.Kod);
    Ustaw(QStringLiteral("code|coding|display"), p.Nazwa);
    DodajSubject(e, false);
    DodajEncounter(e);
    // One stored moment serves as both ends of the period, as for the visit.
    const QString kiedy = DataCzasFHIR(p.Data);
    Ustaw(QStringLiteral("performedPeriod|start"), kiedy);
    Ustaw(QStringLiteral("performedPeriod|end"), kiedy);
    DodajAsserter(e);
    return m_dokument.Tekst();
}

// `podpis` is put into the resource as it comes, so the caller has to pass it already encoded for
// signature data. Patient, visit and all rows need their platform ids first, because each target
// is built from a RefID.
QString ZasobyFHIR::UtworzXmlProvenance(const ZMEncounter& e, const QString& podpis)
{
    // Read once, so "recorded" and the signature's "when" are the same instant. The shift is 864
    // seconds, or 14 min 24 s: a clock at 12:00:00 UTC gives 11:45:36.
    const QString chwila = DataCzasFHIRChwili(m_zegar().toUTC().addSecs(-kPodpisPrzedSekund));
    Zacznij(QStringLiteral("Provenance"), QString(), QStringLiteral("PLMedicalEventProvenance"));
    // The index runs on through all three lists. With two procedures and one diagnosis, the
    // patient is "target", the visit "target[1]", the procedures 2 and 3, the diagnosis 4, and
    // observations start at 5. Empty lists leave no gap.
    int i = DodajTarget(0, QStringLiteral("Patient"), e.Pacjent.RefID);
    i = DodajTarget(i, QStringLiteral("Encounter"), e.RefID);
    for (const ZMProcedure& p : e.Procedury)
        i = DodajTarget(i, QStringLiteral("Procedure"), p.RefID);
    for (const ZMCondition& c : e.Rozpoznania)
        i = DodajTarget(i, QStringLiteral("Condition"), c.RefID);
    for (const ZMObservation& o : e.Obserwacje)
        i = DodajTarget(i, QStringLiteral("Observation"), o.RefID);
    Ustaw(QStringLiteral("recorded"), chwila);
    // The organisation is both the agent and the signer, so one system and the same register
    // number are used in both places.
    const QString system = SystemIdentyfikatoraPodmiotu(e.Podmiot.TypWystawcy, e.Podmiot.OIDIzby, kOid);
    Ustaw(QStringLiteral("agent|who|identifier|system"), system);
    Ustaw(QStringLiteral("agent|who|identifier|value"), e.Podmiot.KsiegaRejestrowa);
    Ustaw(QStringLiteral("signature|type|system"), QStringLiteral("urn:oid:2.16.840.1.113883.3.4424.11.1.86"));
    Ustaw(QStringLiteral("signature|type|code"), QStringLiteral("1.2.840.10065.1.12.1.14"));
    Ustaw(QStringLiteral("signature|when"), chwila);
    Ustaw(QStringLiteral("signature|who|identifier|system"), system);
    Ustaw(QStringLiteral("signature|who|identifier|value"), e.Podmiot.KsiegaRejestrowa);
    Ustaw(QStringLiteral("signature|targetFormat"), QStringLiteral("application/fhir+xml"));
    Ustaw(QStringLiteral("signature|sigFormat"), QStringLiteral("application/signature+xml"));
    Ustaw(QStringLiteral("signature|data"), podpis);
    return m_dokument.Tekst();
}

}  // namespace mir
