#pragma once
// The fixture of the FHIR operation and signature tests: the stand-in platform with its FHIR store, the
// station's exchange with a token it issued, and a visit to report.
#include "common/WypisTekstu.h"
#include "ehealth/SerwerP1.h"

#include "ehealth/ZasobyFHIR.h"
#include "ehealth/ZdarzenieTestowe.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace p1 {

class StacjaP1 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(c.gotowe) << "openssl could not make the certificates";
        ASSERT_TRUE(platforma.uruchomiony) << platforma.serwer.blad().toStdString();
        Ustaw(s, c, platforma.Host());
        ASSERT_TRUE(s.UtworzTokenJWT());
        ASSERT_TRUE(s.PobierzToken()) << ::testing::PrintToString(okno.log);
        okno.log.clear();
    }

    /// The writers' typical visit with `procedur` procedures, `rozpoznan` diagnoses and `obserwacji`
    /// observations, none reported yet.
    static mir::ZMEncounter Wizyta(int procedur, int rozpoznan, int obserwacji)
    {
        mir::ZMEncounter e = zm_testy::Zdarzenie();
        e.RefID.clear();
        e.Pacjent.RefID.clear();
        // A family name with a blank and Polish letters, which only percent-encoding carries in a query.
        e.Pacjent.Nazwisko = QStringLiteral("Nowak Żak");
        e.Pacjent.Imiona = QStringLiteral("Łucja Anna");
        for (int i = 0; i < procedur; ++i) {
            mir::ZMProcedure p = zm_testy::Procedura();
            p.RefID.clear();
            p.Kod = QStringLiteral("89.0%1").arg(i);
            e.DodajProcedure(p);
        }
        for (int i = 0; i < rozpoznan; ++i) {
            mir::ZMCondition r = zm_testy::Rozpoznanie();
            r.RefID.clear();
            r.Glowne = i == 0;
            e.DodajRozpoznanie(r);
        }
        for (int i = 0; i < obserwacji; ++i) {
            mir::ZMObservation o = zm_testy::Obserwacja();
            o.RefID.clear();
            e.DodajObserwacje(o);
        }
        return e;
    }

    /// Writes every resource of the visit as new and keeps the ids and versions the platform gave.
    void Zglos(mir::ZMEncounter& e)
    {
        mir::ZasobyFHIR z(kDomena);
        auto zapisz = [&](const QString& xml, const QString& typ, QString& id, QString& wersja) {
            ASSERT_TRUE(s.ZapiszZasob(QString(), QString(), 0, xml, typ)) << ::testing::PrintToString(okno.log);
            id = s.ZapisaneID;
            wersja = s.ZapisanaWersja;
        };
        zapisz(z.UtworzXmlPatient(e.Pacjent, e), QStringLiteral("Patient"), e.Pacjent.RefID, e.Pacjent.Wersja);
        zapisz(z.UtworzXmlEncounter(e), QStringLiteral("Encounter"), e.RefID, e.Wersja);
        for (int i = 0; i < e.LiczbaProcedur(); ++i)
            zapisz(z.UtworzXmlProcedure(e, e.Procedura(i)), QStringLiteral("Procedure"), e.Procedura(i).RefID,
                   e.Procedura(i).Wersja);
        for (int i = 0; i < e.LiczbaRozpoznan(); ++i)
            zapisz(z.UtworzXmlCondition(e, e.Rozpoznanie(i)), QStringLiteral("Condition"), e.Rozpoznanie(i).RefID,
                   e.Rozpoznanie(i).Wersja);
        for (int i = 0; i < e.LiczbaObserwacji(); ++i)
            zapisz(z.UtworzXmlObservation(e, e.Obserwacja(i)), QStringLiteral("Observation"), e.Obserwacja(i).RefID,
                   e.Obserwacja(i).Wersja);
    }

    /// The requests to /fhir the stand-in has seen.
    QList<QJsonObject> ZadaniaFhir() const
    {
        QList<QJsonObject> z;
        for (const QJsonObject& w : platforma.Zadania())
            if (w.value("sciezka").toString().startsWith(QLatin1String("/fhir/")))
                z << w;
        return z;
    }

    Certyfikaty& c = Certyfikaty::Wspolne();
    Platforma platforma{c, QStringLiteral("serwer"), true};
    OknoTestowe okno;
    mir::SesjaZM s{okno};
};

inline QString Naglowek(const QJsonObject& zadanie, const QString& nazwa)
{
    for (const QJsonValue& n : zadanie.value("naglowki").toArray())
        if (n.toArray().at(0).toString().compare(nazwa, Qt::CaseInsensitive) == 0)
            return n.toArray().at(1).toString();
    return QStringLiteral("<brak>");
}

}  // namespace p1
