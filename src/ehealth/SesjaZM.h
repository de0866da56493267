#pragma once
// The exchange with the national e-health platform P1 for the medical-events window: the station's reporting
// identity, the transport (synchronous with retries on the visit's persistent client, or one client per
// request polled with a waiting animation), the access token and the last answer. One class, its operations
// in area files (SesjaZM_<Area>.cpp); it reaches the window only through OknoZM.
#include "data/net/UstawieniaSieci.h"
#include "ehealth/OknoZM.h"
#include "ehealth/ZMEncounter.h"

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>

namespace mir {

class TozsamoscPKCS12;

/// A visit's reporting status (`ZMStatus`) while a station sends it: kZMWToku plus the status it was sent
/// from (0 new, 2 changed, 3 to be deleted). The claim keeps every other station's send away; a send that
/// ended with an outcome the program cannot know leaves it so, for the user to check on the platform.
constexpr int kZMWToku = 20;
/// The status a claim was taken from, or -1 when `status` is no claim.
inline int StatusPrzedWysylaniem(int status)
{
    return status == kZMWToku || status == kZMWToku + 2 || status == kZMWToku + 3 ? status - kZMWToku : -1;
}

/// One external reference of a signature: the absolute URL of a resource version and the bytes the platform
/// gave for it, with the reference's Id.
struct ReferencjaXAdES {
    QString Uri;
    QByteArray Tresc;
    QString Id;
};

/// The references of one signature as they are added, in order; `Blad` once a version could not be read.
struct GeneratorPodpisuZM {
    QList<ReferencjaXAdES> Referencje;
    bool Blad = false;
};

/// The detached XAdES signature (the document's text) over `referencje` with the identity's key, leaf and up
/// to two more certificates of its file, signed at `czas`. Empty with the reason in `blad` on failure. Touches
/// neither the network nor a file: the references are served from their bytes.
QByteArray PodpisXAdES(const QList<ReferencjaXAdES>& referencje, const TozsamoscPKCS12& tozsamosc,
                       const QDateTime& czas, QString& blad);

/// An id or version id as the platform may give it (FHIR id: letters, digits, "-" and ".", 1 to 64, not only
/// dots), safe to put into a path, a URL or the database.
bool PoprawneIdFHIR(const QString& id);

/// One request to the platform, prepared by the caller; the transport adds the host, TLS and the client
/// certificate. Bodies are bytes end to end.
struct ZadanieZM {
    QByteArray Metoda = "GET";
    QByteArray Sciezka;          ///< path with its query, starting with "/"
    QList<QByteArray> Naglowki;  ///< whole header lines, "Name: value"
    QByteArray TypTresci;        ///< Content-Type of the body; empty: none
    QByteArray Tresc;
};

/// The last answer: status 0 and an empty body when none came.
struct OdpowiedzZM {
    long Status = 0;
    QByteArray TypTresci;
    QByteArray Tresc;
};

/// The persistent client of the synchronous path: its connections stay open between the requests of one
/// visit, and the sending closes it before and after each visit.
class KlientHttpZM {
public:
    KlientHttpZM();
    ~KlientHttpZM();
    KlientHttpZM(const KlientHttpZM&) = delete;
    KlientHttpZM& operator=(const KlientHttpZM&) = delete;

    /// Closes every connection and forgets the TLS identity.
    void Zamknij();
    /// A TLS identity has been set (UstawCertyfikatTLS) since the last Zamknij.
    bool MaCertyfikat() const;

    struct Stan;

private:
    friend class SesjaZM;
    std::unique_ptr<Stan> d;
};

class SesjaZM {
public:
    explicit SesjaZM(OknoZM& okno);
    ~SesjaZM();
    SesjaZM(const SesjaZM&) = delete;
    SesjaZM& operator=(const SesjaZM&) = delete;

    // The station's reporting identity, filled per visit by the window.
    QString HostPlatformy;   ///< [P1] host of the station's environment, "name[:port]"
    QString AdresPlatformy;  ///< "https://" + HostPlatformy
    QString Domena;          ///< [P1] Domena: the platform's main domain (token audience and scope)
    ZMPraktykaPodmiot Podmiot;
    QString PlikTLS, HasloTLS;
    QString PlikWSS, HasloWSS;
    ZMPracownikMedyczny Pracownik;

    /// Trust ([Siec] PlikCA) and time limits of every request: 60 s to connect, 60 s without a byte.
    UstawieniaSieci Siec;

    /// Copies "req.txt" and "res.txt" of the polled path's last request and answer in FolderKopii.
    bool KopieRobocze = false;
    QString FolderKopii;

    bool CertTLSZalogowany = false;  ///< the TLS certificate's validity line is in the log (per visit)
    bool CertWSSZalogowany = false;  ///< the WSS certificate's validity line is in the log (per visit)

    QString TokenJWT;             ///< the client assertion built last
    QString AccessToken;          ///< the access token of the last accepted token answer
    QString NaglowekAutoryzacji;  ///< "Bearer " + AccessToken

    OdpowiedzZM Odpowiedz;    ///< the last request's answer
    QString TrescOdpowiedzi;  ///< its body as text for the log, secrets masked
    KlientHttpZM KlientHttp;  ///< the client of the synchronous path

    /// Millisecond tick and sleep of the synchronous path's retry wait (tests replace them).
    std::function<qint64()> Zegar;
    std::function<void(int)> Spij;

    /// Sends `zadanie` to HostPlatformy over TLS with the station's client certificate. True when an answer
    /// ran to its end, whatever its status; with "Wersja 2" unchecked also when none came (status 0).
    bool WyslijZadanie(const ZadanieZM& zadanie);
    /// The synchronous path on KlientHttp: up to 3 attempts while the TLS handshake fails, 10 s apart.
    bool WyslijZadanieSynchronicznie(const ZadanieZM& zadanie);
    /// Loads PlikTLS and makes it `klient`'s TLS identity for its next connections.
    bool UstawCertyfikatTLS(KlientHttpZM& klient);

    /// Builds and signs (RS256 with the WSS key) the client assertion into TokenJWT.
    bool UtworzTokenJWT();
    /// Posts TokenJWT to "/token" and stores AccessToken and NaglowekAutoryzacji. True only for 200 with a token.
    bool PobierzToken();

    // FHIR operations. Their findings describe the last call of each and are read right after it.
    QString ZapisaneID, ZapisanaWersja;  ///< the last write's id and version id
    bool BladREGWER3776 = false;         ///< the last write was refused 422 with "REG.WER.3776"
    QString ZnalezioneID, ZnalezionaWersja;  ///< found by the last resource or patient search
    bool InneDanePacjenta = false;       ///< the patient found has another first name or family name
    QByteArray PobranyZasob;             ///< the body of the last read answered 200, as received
    /// A creation (POST) went out and no answer the program could read came back: the platform may hold
    /// the resource. Cleared when a visit's send begins.
    bool WynikNieznany = false;
    /// Why the outcome is not known when it is not a lost answer: what of a done effect could not be stored.
    QString PowodNieznanego;

    /// Writes one resource by its reporting status (0 new, 1 sent, 2 modified, 3 to delete): nothing for a
    /// sent one that has an id, POST without an id, DELETE for status 3, PUT otherwise.
    bool ZapiszZasob(const QString& id, const QString& wersja, int status, const QString& xml, const QString& typ);
    /// DELETE of one resource; true when the platform answered 200 or 204.
    bool UsunZasob(const QString& typ, const QString& id);
    /// Reads one resource (one version of it when `wersja` is given) into PobranyZasob; true for 200.
    bool PobierzZasob(const QString& typ, const QString& id, const QString& wersja);
    /// The resources of `typ` already reported for the encounter; the last entry's id and version id.
    bool SzukajZasobu(const ZMEncounter& zdarzenie, const QString& typ);
    /// The patient on the platform; the first entry's id and version id, and whether its names differ.
    bool SzukajPacjenta(const ZMPacjent& pacjent, const QString& oidPodmiotu);
    /// The absolute URL of one resource version.
    QString AdresReferencji(const QString& typ, const QString& id, const QString& wersja) const;

    /// The base64 of the detached XAdES signature over every resource version of the event, made with the WSS
    /// identity; empty when a version could not be read or the signing failed.
    QString PodpiszProvenance(const ZMEncounter& zdarzenie);
    /// Reads one resource version and adds its reference with the Id number `n`; false when it was not read.
    bool DodajReferencje(int n, GeneratorPodpisuZM& generator, const QString& typ, const QString& id,
                         const QString& wersja);

    // Sending one visit. Results: 1 reported, removed or archived as too old (BladREGWER3776), 0 failed (the
    // log says why), -1 no access token (a batch stops).

    /// WyslijWizyte timed, with the persistent client closed around it under "Wersja 2".
    int WyslijZdarzenie(int idWizyty, int idPacjenta, int status);
    /// Claims the visit, reads it and its patient, reports or removes the event and stores the visit's new
    /// status. `status` is the one the window's list shows; the visit is sent only when it is still the stored
    /// one. "Sent" is stored only while the event's data are still what was sent.
    int WyslijWizyte(int idWizyty, int idPacjenta, int status);
    /// Deletes from the platform every resource of `typ` the event has, until a search finds none.
    bool UsunZasobyZdarzenia(const ZMEncounter& zdarzenie, const QString& typ);
    /// The visit's coded rows as new resources appended to `zdarzenie`; rows marked for removal closed locally.
    /// `znane`: the platform had the event before this send, so its old rows are deleted first.
    bool WyslijWiersze(int idWizyty, ZMEncounter& zdarzenie, bool usuwana, bool znane);
    /// Search-and-delete rounds of UsunZasobyZdarzenia before it gives up.
    int LimitUsuwania = 500;
    /// Today for the observation's default delivery date (tests); the current date when invalid.
    QDate Dzisiaj;

    /// The SAML token test: station `idStanowiska`'s identity put into `szablon`'s placeholders, the envelope
    /// signed under WS-Security and posted to the token service. False when nothing was sent.
    bool TestTokenuSAML(int idStanowiska, const QString& szablon);
    /// `szablon` with its placeholders (in any letter case) replaced by the station identity's XML-escaped values.
    QString WypelnijSzablonSAML(QString szablon, const QDateTime& teraz) const;

private:
    int WyslijZajetaWizyte(int idWizyty, int idPacjenta, int status, const QByteArray& odcisk);
    /// Stores what the platform now holds (`co`, as told to the user); a store that fails or finds no row leaves
    /// the send's outcome unknown, so that the visit is not sent again from a row that does not say it.
    bool ZapiszSkutek(const QString& sql, const QVariantList& parametry, const QString& co);
    bool WyslijZadanieAsynchronicznie(const ZadanieZM& zadanie);
    bool SprawdzHost();
    void ZapiszKopie(const QString& nazwa, const QByteArray& dane) const;
    void LogujTresc();
    bool WyslijFHIR(const QByteArray& metoda, const QByteArray& sciezka, const QByteArray& accept,
                    const QByteArray& tresc = {});

    OknoZM& m_okno;
};

/// The event's class from the visit's kind text: the code before its first blank and the name after it.
void KlasaZdarzenia(const QString& typZdarzenia, QString& kod, QString& nazwa);
/// The payer from the visit's `ZMPayor` (2: the national fund, with the first two characters of its branch).
void PlatnikZdarzenia(ZMEncounter& zdarzenie, int platnik, const QString& oddzial);
/// The body site of a diagnosis from the row's "dotyczy" text.
void UstawStroneRozpoznania(ZMCondition& rozpoznanie, const QString& dotyczy);
/// The pregnancy observation from a row's stored form text; false with the detail of the error line when a
/// value is not a whole number.
bool ObserwacjaZOpisu(const QString& opis, const QDate& dzisiaj, ZMObservation& obserwacja, QString& blad);

/// The columns of a patient record the event needs.
struct KartaPacjentaZM {
    QString Nazwisko, Imie, Pesel, NumerDokumentu, PanstwoDokumentu, Plec, DataUrodzenia, Telefon;
    int TypDokumentu = 0;
};
/// Fills the event's patient; false with the text and detail of the ERROR line when it cannot be reported.
bool PacjentZdarzenia(const KartaPacjentaZM& karta, ZMPacjent& pacjent, QString& tekst, QString& szczegoly);

/// The initial WS-Trust request of the SAML token test, addressed to the platform's integration host.
QString SzablonTokenuSAML(const QString& hostIntegracyjny);

/// The practitioner's role code of the token ("LEK", "FEL", "LEKD", "PIEL", ...) by the licence group.
QString RolaPracownika(const ZMPracownikMedyczny& pracownik);

}  // namespace mir
