/*
 * Supplies one fixed medical event and its observation, diagnosis and procedure, plus a bridge
 * that sends JSON to a Python script and parses the reply. The event comes without rows: a test
 * adds those it needs or passes a row to a writer directly. Each builder returns a fresh object by
 * value, so a test may change fields freely without affecting the next one.
 */
#pragma once
// A typical medical event for the writers' tests, and the independent readers (Python) of their texts.
#include "common/UruchomProgram.h"
#include "data/util/DataCzas.h"
#include "ehealth/ZMEncounter.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace zm_testy {

// The profile addresses in the expected texts contain this host, so the two have to change
// together.
inline const QString kDomena = QStringLiteral("p1.test");

/// Runs the fixture script in `tryb` with `dane` as JSON on standard input; its JSON answer.
inline QJsonDocument Python(const char* tryb, const QJsonDocument& dane)
{
    // The data goes through standard input and not the command line, whose length is limited;
    // whole XML texts would soon exceed it.
    const QByteArray wyjscie = wspolne::UruchomProgram(
        QString::fromLatin1(wspolne::kPython),
        {QStringLiteral(MIR_TESTS_DIR "/ehealth/fixtures/fhir_xml.py"), QString::fromLatin1(tryb)},
        dane.toJson(QJsonDocument::Compact));
    // A reply that is not JSON gives a null document, whose array is empty, so callers should
    // check the size before indexing.
    return QJsonDocument::fromJson(wyjscie);
}

/// A visit of a PESEL patient, paid by the fund, at a medical practice, on an electronic referral.
inline mir::ZMEncounter Zdarzenie()
{
    mir::ZMEncounter e;
    e.Identyfikator = QStringLiteral("0b6f2c3e-5d41-4a7e-9c1a-2f3b4c5d6e7f");
    e.RefID = QStringLiteral("enc-1");
    e.KlasaKod = QStringLiteral("4");
    e.KlasaNazwa = QStringLiteral("Porada");
    e.Pacjent.Nazwisko = QStringLiteral("Nowak");
    // Two given names, because just the first is to be written.
    e.Pacjent.Imiona = QStringLiteral("Anna Maria");
    e.Pacjent.TypIdentyfikatora = 0;
    e.Pacjent.Identyfikator = QStringLiteral("90010100000");
    e.Pacjent.KrajDokumentu.clear();
    // Filled although a PESEL patient's resource omits both, which lets a test see the omission.
    e.Pacjent.Plec = QStringLiteral("K");
    e.Pacjent.DataUrodzenia = QStringLiteral("1990-01-01");
    e.Pacjent.Telefon = QStringLiteral("600700800");
    e.Pacjent.RefID = QStringLiteral("pat-1");
    e.Pracownik.KodZawodu = QStringLiteral("11");
    e.Pracownik.GrupaPWZ = 11;
    e.Pracownik.NumerPWZ = QStringLiteral("1234567");
    e.Pracownik.Nazwisko = QStringLiteral("Kowalski Jan");
    e.Podmiot.TypWystawcy = 1;
    e.Podmiot.OIDIzby = QStringLiteral("2.4.57");
    e.Podmiot.KsiegaRejestrowa = QStringLiteral("000000012345");
    e.Podmiot.KodMiejsca = QStringLiteral("01");
    e.Podmiot.OIDPodmiotu = QStringLiteral("123456");
    e.SkierowanieTyp = 1;
    e.SkierowanieOID = QStringLiteral("222333");
    e.SkierowanieNumer = QStringLiteral("0001");
    // Wall-clock time with no offset; it gains one when the resource is written.
    e.DataWizyty = mir::DataCzasScienny(QDate(2026, 6, 15), QTime(10, 30, 15));
    e.PlatnikNFZ = 1;
    e.OddzialNFZ = QStringLiteral("07");
    return e;
}

inline mir::ZMObservation Obserwacja()
{
    mir::ZMObservation o;
    o.RefID = QStringLiteral("obs-1");
    o.StatusCiazy = 0;
    o.MetodaWyliczenia = 1;
    // A date without a time, which is written as midnight.
    o.DataPorodu = mir::DataCzasScienny(QDate(2026, 11, 20));
    return o;
}

inline mir::ZMCondition Rozpoznanie()
{
    mir::ZMCondition c;
    c.RefID = QStringLiteral("con-1");
    c.Kod = QStringLiteral("J06.9");
    c.Nazwa = QStringLiteral("Ostre zakażenie górnych dróg oddechowych, nieokreślone");
    c.Strona.clear();
    c.Data = mir::DataCzasScienny(QDate(2026, 6, 15), QTime(10, 31));
    return c;
}

inline mir::ZMProcedure Procedura()
{
    mir::ZMProcedure p;
    p.RefID = QStringLiteral("pro-1");
    p.Kod = QStringLiteral("89.00");
    p.Nazwa = QStringLiteral("Porada lekarska, konsultacja, asysta");
    p.Data = mir::DataCzasScienny(QDate(2026, 6, 15), QTime(10, 40));
    return p;
}

}  // namespace zm_testy
