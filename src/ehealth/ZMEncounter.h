#pragma once
// The in-memory medical event of one visit, as it is reported to the e-health platform: the patient, the
// practitioner, the reporting organisation and the visit's coded rows. Plain values: a copy copies every
// text and every list element.
//
// Date-times are wall-clock values (the convention of data/DataCzas.h: read by date() and time()); a "zero"
// date-time is day number 0, 1899-12-30 00:00.
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace mir {

/// The patient of the event.
class ZMPacjent {
public:
    /// Placeholder values of a made-up foreign patient, so that a token can be tried without a real one; the
    /// sender overwrites every one of them from the patient record.
    ZMPacjent();

    QString Nazwisko;
    QString Imiona;             // all given names, separated by spaces
    int TypIdentyfikatora = 0;  // 0 PESEL; 1-12 the other identifier kinds
    QString Identyfikator;
    QString KrajDokumentu;      // numeric code of the issuing country; empty for a PESEL
    QString Plec;               // "K", "F", "female": a woman; "M", "male": a man; anything else neither
    QString DataUrodzenia;      // already yyyy-mm-dd
    QString Telefon;
    QString RefID;              // the platform's id of the Patient; empty until it has one
    QString Wersja;
};

/// The practitioner who reports.
class ZMPracownikMedyczny {
public:
    ZMPracownikMedyczny();

    QString KodZawodu = QStringLiteral("11");  // profession code, "11" a physician
    int GrupaPWZ = 0;                          // licence group: 11 LEK ... 18 DIAG; picks the licence system
    QString NumerPWZ;
    QString Imie;
    QString Nazwisko;
    QDateTime Data;  // carried along, written by no resource
};

/// The reporting organisation.
class ZMPraktykaPodmiot {
public:
    int TypWystawcy = 0;  // 0 none chosen, 1 practice, 2 unit, 3 cell of a provider, 4 physiotherapy practice
    QString OIDIzby;      // a practice's chamber register OID part, e.g. "2.4.57"
    QString KsiegaRejestrowa;
    QString KodMiejsca;
    QString OIDPodmiotu;  // the organisation's own OID number below 2.16.840.1.113883.3.4424.2.7.
};

/// A pregnancy-status observation.
class ZMObservation {
public:
    ZMObservation();

    QString RefID;
    QString Wersja;
    int StatusZM = 0;
    int StatusCiazy = 0;       // 0 pregnant, 1 not pregnant (after a pregnancy)
    QDateTime DataPorodu;      // estimated date of delivery
    int MetodaWyliczenia = 0;  // 0 examination, 1 last menstruation, 2 ovulation
    bool CiazaMnoga = false;
    int ZakonczenieCiazy = 0;  // 0 birth, 1 stillbirth, 2 other
};

/// A diagnosis (ICD-10).
class ZMCondition {
public:
    ZMCondition();

    QString Strona;  // "left", "right", "both" or empty
    QString RefID;
    int StatusZM = 0;
    QString Wersja;
    bool Glowne = true;  // main diagnosis, else a coexisting one
    QString Kod = QStringLiteral("S83.1");
    QString Nazwa = QStringLiteral("Zwichnięcie stawu kolanowego");
    QDateTime Data;  // today
};

/// A procedure (ICD-9).
class ZMProcedure {
public:
    ZMProcedure();

    QString RefID;
    QString Wersja;
    int StatusZM = 0;
    QString Kod = QStringLiteral("99.19");
    QString Nazwa = QStringLiteral("Wstrzyknięcie antykoagulanta.");
    QString Status = QStringLiteral("completed");
    QDateTime Data;  // today
};

/// One medical event: one visit.
class ZMEncounter {
public:
    ZMEncounter();

    QString Identyfikator;  // business identifier of the event
    QString Status = QStringLiteral("finished");
    QString KlasaKod = QStringLiteral("4");
    QString KlasaNazwa = QStringLiteral("Porada");
    QString RefID;  // the platform's id of the Encounter; empty until it has one
    QString Wersja;
    int StatusZM = 0;
    ZMPacjent Pacjent;
    ZMPracownikMedyczny Pracownik;
    ZMPraktykaPodmiot Podmiot;
    QList<ZMObservation> Obserwacje;
    QList<ZMCondition> Rozpoznania;
    QList<ZMProcedure> Procedury;
    int SkierowanieTyp = 0;  // 0 none, 1 e-referral, 2 paper referral, 3 e-order, 4 paper order
    QString SkierowanieOID;  // the issuer's part below 2.16.840.1.113883.3.4424.2.7.
    QString SkierowanieNumer;
    QDateTime DataWizyty;  // now
    int PlatnikNFZ = 1;    // 1 the national health fund, anything else the patient
    QString OddzialNFZ = QStringLiteral("07");

    void DodajObserwacje(const ZMObservation& o);
    void DodajRozpoznanie(const ZMCondition& c);
    void DodajProcedure(const ZMProcedure& p);
    int LiczbaObserwacji() const;
    int LiczbaRozpoznan() const;
    int LiczbaProcedur() const;
    // The i-th row (from 0). An index outside the list throws std::out_of_range rather than reading past it.
    const ZMObservation& Obserwacja(int i) const;
    ZMObservation& Obserwacja(int i);
    const ZMCondition& Rozpoznanie(int i) const;
    ZMCondition& Rozpoznanie(int i);
    const ZMProcedure& Procedura(int i) const;
    ZMProcedure& Procedura(int i);
};

}  // namespace mir
