#pragma once
// The FHIR R4 resources of a medical event, in XML: Patient, Encounter, Observation (pregnancy status),
// Condition, Procedure and the Provenance that closes the event. Each writer starts its own document afresh,
// sets the resource's attributes at element paths in a fixed order (that order is the resource's element
// order) and returns the text; what is missing in the record is written empty, nothing is checked.
#include "ehealth/DokumentZasobu.h"
#include "ehealth/ZMEncounter.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <functional>

namespace mir {

/// The code and name of a diagnosis's category: "main"/"Główne" or "concurrent"/"Współistniejące".
QString KategoriaKod(const ZMCondition& rozpoznanie);
QString KategoriaNazwa(const ZMCondition& rozpoznanie);
/// A side of the body is given.
bool MaStrone(const ZMCondition& rozpoznanie);
/// The display of a side code ("left", "right", "both"); empty for anything else.
QString NazwaStrony(const QString& strona);

class ZasobyFHIR {
public:
    /// The current instant; tests give their own.
    using Zegar = std::function<QDateTime()>;

    /// `domena`: the platform's domain, whose "/fhir/StructureDefinition/" names the profiles and extensions.
    explicit ZasobyFHIR(const QString& domena, Zegar zegar = {});

    /// "https://" + domain + "/fhir/StructureDefinition/".
    QString BazaProfili() const;

    /// The patient; the event gives the organisation's OID for the identifier kinds that need it.
    QString UtworzXmlPatient(const ZMPacjent& pacjent, const ZMEncounter& zdarzenie);
    QString UtworzXmlEncounter(const ZMEncounter& zdarzenie);
    QString UtworzXmlObservation(const ZMEncounter& zdarzenie, const ZMObservation& obserwacja);
    QString UtworzXmlCondition(const ZMEncounter& zdarzenie, const ZMCondition& rozpoznanie);
    QString UtworzXmlProcedure(const ZMEncounter& zdarzenie, const ZMProcedure& procedura);
    /// The Provenance over every resource of the event (their platform ids taken from the records), with the
    /// base64 signature text placed as it is. The moment of signing is 0.01 day before the clock's instant.
    QString UtworzXmlProvenance(const ZMEncounter& zdarzenie, const QString& podpis);

private:
    void Zacznij(const QString& typ, const QString& id, const QString& profil);
    void DodajMetaSecurity();
    void DodajIdentyfikatorPacjenta(int typ, const QString& identyfikator, const QString& kraj,
                                    const QString& oidPodmiotu);
    void DodajSubject(const ZMEncounter& zdarzenie, bool zNazwa);
    void DodajEncounter(const ZMEncounter& zdarzenie);
    void DodajPerformer(const ZMEncounter& zdarzenie);
    void DodajAsserter(const ZMEncounter& zdarzenie);
    int DodajTarget(int indeks, const QString& typ, const QString& id);
    void Ustaw(const QString& sciezka, const QString& wartosc);

    QString m_domena;
    Zegar m_zegar;
    DokumentZasobu m_dokument;
};

}  // namespace mir
