#pragma once
// Text helpers shared by the resource writers and the platform client: new identifiers, the FHIR
// date-time text and the identifier systems (OIDs of the national tree). Pure functions of their arguments;
// every caller passes "urn:oid:" as the prefix.
#include "ehealth/ZMEncounter.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace mir {

/// The confidentiality code of every resource's security label.
inline const QString KodPoufnosci = QStringLiteral("N");

/// A new random GUID: lower case, no braces, 36 characters (8-4-4-4-12 hexadecimal digits).
QString GuidBezNawiasow();

/// "YYYY-MM-DDThh:mm:ss+hh:mm" of a wall-clock date-time (read by its date() and time()), the seconds always
/// and no fraction, with the offset of the system's zone in force at that wall-clock time. A wall-clock time
/// that happens twice (the hour the clocks go back) takes its first, summer, offset; one that never happens
/// (the hour they skip) takes the offset before the change, so the text still names a real instant. No date
/// (an invalid value) gives the empty text, never a made-up one.
QString DataCzasFHIR(const QDateTime& data);

/// The same text for an instant (converted from its own zone): the local time and offset at that instant,
/// which tells apart the two passes through the hour the clocks go back.
QString DataCzasFHIRChwili(const QDateTime& chwila);

/// System of a patient identifier by its kind (0 or any unknown kind: PESEL); `kraj` is the document's
/// country code, `oidPodmiotu` the organisation's OID number (newborns and persons without a document).
QString SystemIdentyfikatoraPacjenta(int typ, const QString& kraj, const QString& oidPodmiotu, const QString& prefiks);
/// System of the organisation's identifier by its kind; empty (without the prefix) for an unknown kind.
QString SystemIdentyfikatoraPodmiotu(int typ, const QString& oidIzby, const QString& prefiks);
/// System of the place's identifier by the organisation's kind; empty (without the prefix) for an unknown kind.
QString SystemIdentyfikatoraMiejsca(int typ, const QString& oidIzby, const QString& prefiks);
/// The place's identifier value: register book, separator, place code.
QString IdentyfikatorMiejsca(const ZMPraktykaPodmiot& podmiot, const QString& separator);
/// System of the practitioner's licence number by the licence group.
QString SystemNumeruPWZ(const ZMPracownikMedyczny& pracownik, const QString& prefiks);
/// The practitioner's display name.
QString NazwaPracownika(const ZMPracownikMedyczny& pracownik);
/// System of the referral of kind `typ`; empty (without the prefix) for kind 0 or an unknown kind.
QString SystemSkierowania(const ZMEncounter& zdarzenie, int typ, const QString& prefiks);
/// The first given name (`pierwsze`) or the remaining ones, without blanks around.
QString ImiePacjenta(const QString& imiona, bool pierwsze);
/// First given name and family name.
QString NazwaPacjenta(const ZMPacjent& pacjent);
bool JestKobieta(const ZMPacjent& pacjent);
bool JestMezczyzna(const ZMPacjent& pacjent);
/// Identified by another document than a PESEL.
bool MaInnyIdentyfikator(const ZMPacjent& pacjent);

}  // namespace mir
