/*
 * Checks that the elements of a FHIR resource text are known and stand in R4 order, independently
 * of the code that writes them. One table gives the allowed child order for each type, and a
 * second lookup gives the type of a child from its parent's type. The checker reads the XML as a
 * stream and keeps a stack of open elements, using the first table to place each child and the
 * second to know what may stand inside it. It stops at the first fault and returns it as text, and
 * an empty result means that none was found.
 */
#pragma once
// The element order of the FHIR R4 resources and data types the medical event uses, written from the element
// tables HL7 publishes for R4 (not from the writers), and a check of a resource text against it.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QXmlStreamReader>

#include <utility>

namespace zm_testy {

// Elements every resource starts with.
inline const QStringList kPoczatekZasobu = {"id", "meta", "implicitRules", "language", "text", "contained",
                                            "extension", "modifierExtension"};

// Each entry is one place of the order; "a|b" are the choices of a [x] element (one place).
inline QHash<QString, QStringList> KolejnoscR4()
{
    // Keys are resource names, data type names, and names such as Encounter.participant for
    // structures defined inside a resource. They must match the names TypDziecka returns: a type
    // without an entry has an empty order, so any child found in it is reported as not belonging
    // there.
    QHash<QString, QStringList> k;
    k["Patient"] = kPoczatekZasobu + QStringList{
        "identifier", "active", "name", "telecom", "gender", "birthDate", "deceasedBoolean|deceasedDateTime",
        "address", "maritalStatus", "multipleBirthBoolean|multipleBirthInteger", "photo", "contact",
        "communication", "generalPractitioner", "managingOrganization", "link"};
    k["Encounter"] = kPoczatekZasobu + QStringList{
        "identifier", "status", "statusHistory", "class", "classHistory", "type", "serviceType", "priority",
        "subject", "episodeOfCare", "basedOn", "participant", "appointment", "period", "length", "reasonCode",
        "reasonReference", "diagnosis", "account", "hospitalization", "location", "serviceProvider", "partOf"};
    k["Observation"] = kPoczatekZasobu + QStringList{
        "identifier", "basedOn", "partOf", "status", "category", "code", "subject", "focus", "encounter",
        "effectiveDateTime|effectivePeriod|effectiveTiming|effectiveInstant", "issued", "performer",
        "valueQuantity|valueCodeableConcept|valueString|valueBoolean|valueInteger|valueRange|valueRatio|"
        "valueSampledData|valueTime|valueDateTime|valuePeriod",
        "dataAbsentReason", "interpretation", "note", "bodySite", "method", "specimen", "device",
        "referenceRange", "hasMember", "derivedFrom", "component"};
    k["Condition"] = kPoczatekZasobu + QStringList{
        "identifier", "clinicalStatus", "verificationStatus", "category", "severity", "code", "bodySite",
        "subject", "encounter", "onsetDateTime|onsetAge|onsetPeriod|onsetRange|onsetString",
        "abatementDateTime|abatementAge|abatementPeriod|abatementRange|abatementString", "recordedDate",
        "recorder", "asserter", "stage", "evidence", "note"};
    k["Procedure"] = kPoczatekZasobu + QStringList{
        "identifier", "instantiatesCanonical", "instantiatesUri", "basedOn", "partOf", "status", "statusReason",
        "category", "code", "subject", "encounter",
        "performedDateTime|performedPeriod|performedString|performedAge|performedRange", "recorder", "asserter",
        "performer", "location", "reasonCode", "reasonReference", "bodySite", "outcome", "report", "complication",
        "complicationDetail", "followUp", "note", "focalDevice", "usedReference", "usedCode"};
    k["Provenance"] = kPoczatekZasobu + QStringList{
        "target", "occurredPeriod|occurredDateTime", "recorded", "policy", "location", "reason", "activity",
        "agent", "entity", "signature"};
    // Structures nested in a resource start with these two elements, while the data types further
    // down start with extension alone.
    const QStringList szkielet = {"extension", "modifierExtension"};
    k["Encounter.participant"] = szkielet + QStringList{"type", "period", "individual"};
    k["Encounter.location"] = szkielet + QStringList{"location", "status", "physicalType", "period"};
    k["Observation.component"] = szkielet + QStringList{
        "code",
        "valueQuantity|valueCodeableConcept|valueString|valueBoolean|valueInteger|valueRange|valueRatio|"
        "valueSampledData|valueTime|valueDateTime|valuePeriod",
        "dataAbsentReason", "interpretation", "referenceRange"};
    k["Provenance.agent"] = szkielet + QStringList{"type", "role", "who", "onBehalfOf"};
    k["Meta"] = {"extension", "versionId", "lastUpdated", "source", "profile", "security", "tag"};
    k["Coding"] = {"extension", "system", "version", "code", "display", "userSelected"};
    k["CodeableConcept"] = {"extension", "coding", "text"};
    k["Reference"] = {"extension", "reference", "type", "identifier", "display"};
    k["Identifier"] = {"extension", "use", "type", "system", "value", "period", "assigner"};
    k["HumanName"] = {"extension", "use", "text", "family", "given", "prefix", "suffix", "period"};
    k["ContactPoint"] = {"extension", "system", "value", "use", "rank", "period"};
    k["Period"] = {"extension", "start", "end"};
    k["Extension"] = {"extension", "valueCoding|valueReference|valueString|valueCode|valueIdentifier"};
    k["Signature"] = {"extension", "type", "when", "who", "onBehalfOf", "targetFormat", "sigFormat", "data"};
    // The type of a simple value, which may hold nothing but an extension. It is also what
    // TypDziecka returns for a pair it does not know.
    k["primitive"] = {"extension"};
    return k;
}

// The type of a child element, by its parent's type (R4 element definitions of the elements used here).
inline QString TypDziecka(const QString& rodzic, const QString& nazwa)
{
    // Names that have the same type in whichever of the resources uses them, so the parent is not
    // part of the key.
    static const QHash<QString, QString> wZasobie = {
        {"meta", "Meta"},
        {"identifier", "Identifier"},
        {"name", "HumanName"},
        {"telecom", "ContactPoint"},
        {"subject", "Reference"},
        {"basedOn", "Reference"},
        {"period", "Period"},
        {"serviceProvider", "Reference"},
        {"code", "CodeableConcept"},
        {"category", "CodeableConcept"},
        {"bodySite", "CodeableConcept"},
        {"valueCodeableConcept", "CodeableConcept"},
        {"encounter", "Reference"},
        {"asserter", "Reference"},
        {"performedPeriod", "Period"},
        {"target", "Reference"},
        {"signature", "Signature"},
        {"extension", "Extension"},
    };
    // Types that depend on the parent, keyed as parent/child. Under Encounter, location is a
    // structure of its own, but inside that structure the child of the same name is a Reference.
    static const QHash<QString, QString> inne = {
        {"Encounter/class", "Coding"},
        {"Encounter/participant", "Encounter.participant"},
        {"Encounter/location", "Encounter.location"},
        {"Observation/performer", "Reference"},
        {"Observation/component", "Observation.component"},
        {"Provenance/agent", "Provenance.agent"},
        {"Encounter.participant/individual", "Reference"},
        {"Encounter.participant/extension", "Extension"},
        {"Encounter.location/location", "Reference"},
        {"Observation.component/code", "CodeableConcept"},
        {"Provenance.agent/who", "Reference"},
        {"Meta/security", "Coding"},
        {"CodeableConcept/coding", "Coding"},
        {"Reference/identifier", "Identifier"},
        {"Reference/extension", "Extension"},
        {"Extension/valueCoding", "Coding"},
        {"Extension/valueReference", "Reference"},
        {"Signature/type", "Coding"},
        {"Signature/who", "Reference"},
    };
    // The specific pair is looked up first, so an entry here wins over the shared names above.
    const auto i = inne.constFind(rodzic + QLatin1Char('/') + nazwa);
    if (i != inne.constEnd())
        return *i;
    static const QStringList zasoby = {"Patient", "Encounter", "Observation", "Condition", "Procedure", "Provenance"};
    if (zasoby.contains(rodzic))
        return wZasobie.value(nazwa, QStringLiteral("primitive"));
    // An unlisted pair counts as a simple value. If a writer starts to nest elements in one, for
    // example a coding inside the type of an Identifier, the checker reports the coding until the
    // pair is added to the table above.
    return QStringLiteral("primitive");
}

// Returns the index of the entry that holds the name, or -1 when none does. The alternatives of
// one entry share its index: in Patient, deceasedBoolean and deceasedDateTime are both at 14,
// after the 8 common elements and 6 of its own. Whole names are compared after splitting, so part
// of a name does not match.
inline int Miejsce(const QStringList& kolejnosc, const QString& nazwa)
{
    for (int i = 0; i < kolejnosc.size(); ++i)
        if (kolejnosc[i].split(QLatin1Char('|')).contains(nazwa))
            return i;
    return -1;
}

/// Empty when every element of `tekst` is known to R4 at its place and stands in R4's order; else the first
/// fault found, with the element's path.
inline QString SprawdzKolejnosc(const QString& tekst)
{
    // The table is built on the first call and reused by later ones.
    static const QHash<QString, QStringList> kolejnosc = KolejnoscR4();
    QXmlStreamReader r(tekst);
    // One open element: its type, its path for messages, and the place of the latest child seen in
    // it, which is -1 until the first child.
    struct Poziom {
        QString typ;
        QString sciezka;
        int miejsce;
    };
    QList<Poziom> stos;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString nazwa = r.name().toString();
            // The name read above carries no prefix, so the namespace has to be checked
            // separately. Otherwise a foreign element with a familiar name would pass.
            if (r.namespaceUri() != QLatin1String("http://hl7.org/fhir"))
                return QStringLiteral("element outside the FHIR namespace: ") + nazwa;
            if (stos.isEmpty()) {
                if (!kolejnosc.contains(nazwa))
                    return QStringLiteral("unknown resource ") + nazwa;
                // The root has no parent to look its type up from, so its own name serves as the
                // type.
                stos.append({nazwa, nazwa, -1});
                continue;
            }
            // This reference points into the stack, and appending may move the entries, so it must
            // not be used after the append below.
            Poziom& rodzic = stos.last();
            const QString sciezka = rodzic.sciezka + QLatin1Char('/') + nazwa;
            const int m = Miejsce(kolejnosc.value(rodzic.typ), nazwa);
            if (m < 0)
                return QStringLiteral("not an element of ") + rodzic.typ + QStringLiteral(": ") + sciezka;
            // Only a step backwards is a fault. In Patient, identifier is at 8 and name at 10, so
            // identifier after name is reported, while a second identifier right after the first
            // has an equal place and passes.
            if (m < rodzic.miejsce)
                return QStringLiteral("out of order: ") + sciezka;
            rodzic.miejsce = m;
            stos.append({TypDziecka(rodzic.typ, nazwa), sciezka, -1});
        } else if (r.isEndElement()) {
            // Each start element that gets this far has pushed one entry, the root included, and
            // the reader reports an end only for an open element, so there is an entry to remove.
            stos.removeLast();
        }
    }
    // A parse error also ends the loop, so it is checked afterwards. Text that is cut short is
    // reported here, but an order fault found before the break is returned first.
    if (r.hasError())
        return QStringLiteral("not well-formed: ") + r.errorString();
    return QString();
}

}  // namespace zm_testy
