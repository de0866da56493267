// The XAdES signature of a visit's Provenance over the versions stored by the stand-in platform, checked by
// programs we did not write: xmlsec1 --verify (here and by the stand-in when the Provenance arrives),
// xmllint for the structure, openssl for the certificate digests and serial numbers.
#include "StacjaP1.h"

#include "common/PlikiTestu.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

namespace {

using p1::Wpis;

// The Id the tests expect on the ds:Signature element. The other Ids follow from it by suffix:
// "-sigvalue", "-ref0" onwards for the resource references, and "-signedprops". A change of the
// signer's Id scheme needs a change here as well.
const QString kId = QStringLiteral("xmldsig-2dde88a8-def0-43e4-8570-b031015a46b4");
// Matching by local-name() spares the tests from registering namespace prefixes with xmllint. The
// expression is later put in parentheses before an index, as in "(…)[7]", so that the index counts
// through the whole result.
const QString kRef = QStringLiteral("//*[local-name()='SignedInfo']/*[local-name()='Reference']");

// One stored resource version: the three values that PobierzZasob and AdresReferencji take
// together to name it.
struct Wersja {
    QString typ, id, wersja;
};

// Adds to the station fixture a temporary directory and wrappers around the command-line tools.
// The usual path is Zglos, which fills in ids and versions, then PodpiszProvenance, ZapiszPodpis,
// and last Xpath or Xmlsec1 on the file. Signing before Zglos would leave the visit without ids to
// refer to.
class PodpisP1 : public p1::StacjaP1 {
protected:
    void SetUp() override
    {
        p1::StacjaP1::SetUp();
        ASSERT_TRUE(katalog.isValid());
    }

    // The resource versions of the visit in the order of their references.
    static QList<Wersja> Wersje(const mir::ZMEncounter& e)
    {
        // The position in this list is the number in the reference's Id. For Wizyta(2, 1, 1) that
        // gives 0 patient, 1 encounter, 2 and 3 procedures, 4 diagnosis, 5 observation.
        QList<Wersja> w{{"Patient", e.Pacjent.RefID, e.Pacjent.Wersja}, {"Encounter", e.RefID, e.Wersja}};
        for (const mir::ZMProcedure& p : e.Procedury)
            w.append({"Procedure", p.RefID, p.Wersja});
        for (const mir::ZMCondition& c : e.Rozpoznania)
            w.append({"Condition", c.RefID, c.Wersja});
        for (const mir::ZMObservation& o : e.Obserwacje)
            w.append({"Observation", o.RefID, o.Wersja});
        return w;
    }

    // The signature document behind the base64 text, in a file.
    QString ZapiszPodpis(const QString& podpis, const QString& nazwa = QStringLiteral("podpis.xml"))
    {
        const QString plik = katalog.filePath(nazwa);
        // With AbortOnBase64DecodingErrors a stray character yields an empty array instead of
        // being skipped, so malformed text ends up as an empty file that the later checks reject.
        wspolne::Zapisz(plik, QByteArray::fromBase64(podpis.toLatin1(), QByteArray::AbortOnBase64DecodingErrors));
        return plik;
    }

    // Each stored version in a file, as the platform gives it; the argument list of xmlsec1 maps its URL there.
    QStringList MapaWersji(const mir::ZMEncounter& e)
    {
        // The result holds two entries per version: the option for version i at 2*i and its file
        // at 2*i+1. The files are named by position, so a second call in the same test overwrites
        // those of the first.
        QStringList mapa;
        int n = 0;
        for (const Wersja& w : Wersje(e)) {
            EXPECT_TRUE(s.PobierzZasob(w.typ, w.id, w.wersja));
            const QString plik = katalog.filePath(QStringLiteral("wersja%1.xml").arg(n++));
            wspolne::Zapisz(plik, s.PobranyZasob);
            // The option makes xmlsec1 take the content of a reference with this URL from the
            // local file, so it needs neither the network nor the platform's token.
            mapa << "--url-map:" + s.AdresReferencji(w.typ, w.id, w.wersja) << plik;
        }
        return mapa;
    }

    // xmlsec1 --verify of `plik`; true when it passes.
    bool Xmlsec1(const QString& plik, const QStringList& mapa, QString* bledy = nullptr)
    {
        // The --id-attr option declares the Id of SignedProperties as an XML ID; without it the
        // "#…-signedprops" reference would not resolve, as the document has no DTD. The signing
        // certificate comes from the document's KeyInfo and is chained to ca.pem, with
        // posredni.pem offered as an intermediate that is not itself trusted.
        const wspolne::WynikProgramu w = wspolne::Uruchom(
            QStringLiteral("xmlsec1"),
            QStringList{"--verify", "--id-attr:Id", "http://uri.etsi.org/01903/v1.3.2#:SignedProperties", "--trusted-pem",
                        c.Plik("ca.pem"), "--untrusted-pem", c.Plik("posredni.pem")} +
                mapa + QStringList{plik});
        if (bledy)
            *bledy = QString::fromUtf8(w.bledy);
        return w.zakonczony && w.kod == 0;
    }

    // Evaluates an XPath expression with xmllint and returns the trimmed text, so counts are
    // compared as strings, such as "7". If xmllint fails the result is a marker that matches no
    // expected value, which turns a tool failure into a failed comparison.
    static QString Xpath(const QString& plik, const QString& wyrazenie)
    {
        bool ok = false;
        const QByteArray w = wspolne::UruchomProgram(QStringLiteral("xmllint"), {"--nonet", "--xpath", wyrazenie, plik}, {}, &ok);
        return ok ? QString::fromUtf8(w).trimmed() : QStringLiteral("<błąd xmllint>");
    }

    // The SHA-256 of the certificate's DER as openssl gives it, in hex.
    QString SkrotCertyfikatu(const QString& pem)
    {
        // The certificate is converted to DER first because the digest in the signature covers the
        // binary certificate, not its PEM text.
        const QByteArray der = wspolne::UruchomProgram("openssl", {"x509", "-in", c.Plik(pem), "-outform", "DER"});
        const QString wynik = QString::fromLatin1(wspolne::UruchomProgram("openssl", {"dgst", "-sha256", "-r"}, der));
        // With -r openssl prints the digest, a blank and then the input's name; the first field is
        // the digest alone.
        return wynik.section(QLatin1Char(' '), 0, 0);
    }

    // The certificate's serial number in decimal, from openssl's hex.
    QString NumerCertyfikatu(const QString& pem)
    {
        // openssl prints "serial=" followed by the hex digits, and the part after the sign is
        // kept.
        const QString hex = QString::fromLatin1(wspolne::UruchomProgram("openssl", {"x509", "-in", c.Plik(pem), "-serial", "-noout"}))
                                .trimmed()
                                .section(QLatin1Char('='), 1);
        // Python does the conversion because a serial number can be longer than 64 bits, beyond
        // the built-in integer types. As an example, "0A" becomes "10".
        return QString::fromLatin1(
                   wspolne::UruchomProgram(QString::fromLatin1(wspolne::kPython), {"-c", "import sys; print(int(sys.argv[1], 16))", hex}))
            .trimmed();
    }

    QString NazwaWystawcy(const QString& pem)
    {
        // The output has the form "issuer=CN=CA testowe". Since section() has no end index here,
        // it returns everything after the first sign, including later ones: "CN=CA testowe".
        return QString::fromUtf8(wspolne::UruchomProgram("openssl", {"x509", "-in", c.Plik(pem), "-issuer", "-noout", "-nameopt", "RFC2253"}))
            .trimmed()
            .section(QLatin1Char('='), 1);
    }

    // The xades:Cert elements against the certificates `pem`, in order.
    void SprawdzCertyfikaty(const QString& plik, const QStringList& pem)
    {
        const QString cert = QStringLiteral("//*[local-name()='SigningCertificate']/*[local-name()='Cert']");
        // The count is compared first, so a surplus certificate fails too, not just a missing or
        // wrong one. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(Xpath(plik, "count(" + cert + ")"), QString::number(pem.size()));
        for (int i = 0; i < pem.size(); ++i) {
            SCOPED_TRACE(pem[i].toStdString());
            // XPath positions start at 1, hence i + 1.
            const QString c1 = QStringLiteral("(%1)[%2]").arg(cert).arg(i + 1);
            EXPECT_EQ(Xpath(plik, "string(" + c1 + "/*[local-name()='CertDigest']/*[local-name()='DigestMethod']/@Algorithm)"),
                      "http://www.w3.org/2001/04/xmlenc#sha256");
            const QString skrot = Xpath(plik, "string(" + c1 + "/*[local-name()='CertDigest']/*[local-name()='DigestValue'])");
            // The document holds the digest in base64 and openssl gives hex, so the former is
            // decoded and rewritten as hex before comparing.
            EXPECT_EQ(QByteArray::fromBase64(skrot.toLatin1()).toHex(), SkrotCertyfikatu(pem[i]).toLatin1());
            EXPECT_EQ(Xpath(plik, "string(" + c1 + "/*[local-name()='IssuerSerial']/*[local-name()='X509SerialNumber'])"),
                      NumerCertyfikatu(pem[i]));
            EXPECT_EQ(Xpath(plik, "string(" + c1 + "/*[local-name()='IssuerSerial']/*[local-name()='X509IssuerName'])"),
                      NazwaWystawcy(pem[i]));
        }
    }

    // Each test has its own fixture object and so its own directory, which is deleted with it.
    // File names therefore need to be unique only within one test.
    QTemporaryDir katalog;
};

TEST_F(PodpisP1, WizytaPodpisanaSprawdzonaIPrzyjeta)
{
    mir::ZMEncounter e = Wizyta(2, 1, 1);
    Zglos(e);
    okno.log.clear();
    const QString podpis = s.PodpiszProvenance(e);
    ASSERT_FALSE(podpis.isEmpty()) << ::testing::PrintToString(okno.log);
    // Character 10 is the line feed: the base64 text has to come as one unbroken line.
    EXPECT_FALSE(podpis.contains(QLatin1Char(10)));
    const QString plik = ZapiszPodpis(podpis);

    // One read and one log line per version, in the order of the references.
    const QList<Wersja> wersje = Wersje(e);
    const std::vector<Wpis> dodane = okno.Wpisy("AddReference to [Provenance]");
    // Two procedures, one diagnosis and one observation, plus the patient and the encounter, make
    // six. This is an ASSERT because the loop below indexes the entries.
    ASSERT_EQ(dodane.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dodane[size_t(i)].szczegoly, s.AdresReferencji(wersje[i].typ, wersje[i].id, wersje[i].wersja));

    // The structure.
    EXPECT_EQ(Xpath(plik, "name(/*)"), "ds:Signature");
    EXPECT_EQ(Xpath(plik, "string(/*/@Id)"), kId);
    EXPECT_EQ(Xpath(plik, "string(//*[local-name()='CanonicalizationMethod']/@Algorithm)"),
              "http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
    EXPECT_EQ(Xpath(plik, "string(//*[local-name()='SignatureMethod']/@Algorithm)"),
              "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
    EXPECT_EQ(Xpath(plik, "string(//*[local-name()='SignatureValue']/@Id)"), kId + "-sigvalue");
    // Six resource versions and, last, the reference to SignedProperties.
    ASSERT_EQ(Xpath(plik, "count(" + kRef + ")"), "7");
    // The types are written out here instead of being taken from Wersje, so that the order Wersje
    // assumes is itself checked.
    const QStringList typy{"Patient", "Encounter", "Procedure", "Procedure", "Condition", "Observation"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QString r = QStringLiteral("(%1)[%2]").arg(kRef).arg(i + 1);
        EXPECT_EQ(Xpath(plik, "string(" + r + "/@Id)"), kId + "-ref" + QString::number(i));
        EXPECT_EQ(Xpath(plik, "string(" + r + "/@URI)"), s.AdresReferencji(typy[i], wersje[i].id, wersje[i].wersja));
        // Without transforms the digest covers the stored bytes exactly as the platform returns
        // them. That is why MapaWersji writes PobranyZasob unaltered.
        EXPECT_EQ(Xpath(plik, "count(" + r + "/*[local-name()='Transforms'])"), "0");
        EXPECT_EQ(Xpath(plik, "count(" + r + "/@Type)"), "0");
    }
    const QString wl = QStringLiteral("(%1)[7]").arg(kRef);
    EXPECT_EQ(Xpath(plik, "string(" + wl + "/@URI)"), "#" + kId + "-signedprops");
    EXPECT_EQ(Xpath(plik, "string(" + wl + "/@Type)"), "http://uri.etsi.org/01903#SignedProperties");
    // SignedProperties is a part of the document and not a byte stream, so this reference names
    // the canonicalization that turns it into the bytes to digest.
    EXPECT_EQ(Xpath(plik, "string(" + wl + "//*[local-name()='Transform']/@Algorithm)"),
              "http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
    EXPECT_EQ(Xpath(plik, "string(//*[local-name()='QualifyingProperties']/@Target)"), "#" + kId);
    EXPECT_EQ(Xpath(plik, "string(//*[local-name()='SignedProperties']/@Id)"), kId + "-signedprops");
    const QString czas = Xpath(plik, "string(//*[local-name()='SigningTime'])");
    // Whole seconds and a numeric offset are required; a time ending in "Z" or with a fraction
    // does not match.
    EXPECT_TRUE(QRegularExpression("\\A\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d\\z").match(czas).hasMatch())
        << czas.toStdString();
    // The parsed time keeps its offset, so the difference is right in any time zone. Up to a
    // minute either way is accepted.
    EXPECT_LT(qAbs(QDateTime::fromString(czas, Qt::ISODate).secsTo(QDateTime::currentDateTime())), 60);
    SprawdzCertyfikaty(plik, {"wss.pem"});
    // KeyInfo: the leaf alone, with its issuer, serial number and subject filled in.
    EXPECT_EQ(Xpath(plik, "count(//*[local-name()='X509Certificate'])"), "1");
    EXPECT_EQ(Xpath(plik, "string(//*[local-name()='X509Data']/*[local-name()='X509IssuerSerial']/*[local-name()='X509SerialNumber'])"),
              NumerCertyfikatu("wss.pem"));
    EXPECT_EQ(Xpath(plik, "string(//*[local-name()='X509Data']/*[local-name()='X509SubjectName'])"), "CN=Stanowisko WSS");
    EXPECT_EQ(Xpath(plik, "string(//*[local-name()='X509Data']/*[local-name()='X509IssuerSerial']/*[local-name()='X509IssuerName'])"),
              "CN=CA testowe");

    // xmlsec1 verifies it against the versions as stored, and not once one byte of one of them differs.
    const QStringList mapa = MapaWersji(e);
    QString bledy;
    EXPECT_TRUE(Xmlsec1(plik, mapa, &bledy)) << bledy.toStdString();
    QByteArray procedura = wspolne::Czytaj(mapa[5]);
    // Version 2 is the first procedure, so its option is at 4 and its file at 5. The check makes
    // sure that the file altered next really is the procedure's.
    ASSERT_EQ(mapa[4], "--url-map:" + s.AdresReferencji("Procedure", wersje[2].id, wersje[2].wersja));
    // Flipping the lowest bit always changes the byte and keeps the length. The run just above
    // passed with the same arguments, so the failure expected below can be put down to this byte.
    procedura[procedura.size() / 2] = procedura[procedura.size() / 2] ^ 1;
    wspolne::Zapisz(mapa[5], procedura);
    EXPECT_FALSE(Xmlsec1(plik, mapa));

    // The platform checks it too when the Provenance arrives, and refuses one whose signed digest was changed.
    mir::ZasobyFHIR z(p1::kDomena);
    okno.log.clear();
    ASSERT_TRUE(s.ZapiszZasob({}, {}, 0, z.UtworzXmlProvenance(e, podpis), "Provenance")) << ::testing::PrintToString(okno.log);
    EXPECT_EQ(ZadaniaFhir().last().value("podpis").toString(), "OK");
    QByteArray dokument = QByteArray::fromBase64(podpis.toLatin1());
    // "DigestValue>" is 12 characters long, so the index lands on the first base64 character of
    // the first digest. Swapping it for another letter keeps the base64 well formed, and the A/B
    // choice guarantees a real change.
    const qsizetype skrot = dokument.indexOf("DigestValue>") + 12;
    dokument[skrot] = dokument[skrot] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(s.ZapiszZasob({}, {}, 0, z.UtworzXmlProvenance(e, QString::fromLatin1(dokument.toBase64())), "Provenance"));
    EXPECT_NE(ZadaniaFhir().last().value("podpis").toString(), "OK");
    EXPECT_EQ(s.Odpowiedz.Status, 422);
}

TEST_F(PodpisP1, WizytaBezWierszyTrzyReferencjeISkrotZaWersja)
{
    // The smallest visit: only the patient and the encounter are stored, so SignedProperties moves
    // up to the third reference.
    mir::ZMEncounter e = Wizyta(0, 0, 0);
    Zglos(e);
    const QString plik1 = ZapiszPodpis(s.PodpiszProvenance(e), "podpis1.xml");
    ASSERT_EQ(Xpath(plik1, "count(" + kRef + ")"), "3");
    EXPECT_EQ(Xpath(plik1, "string((" + kRef + ")[1]/@Id)"), kId + "-ref0");
    EXPECT_EQ(Xpath(plik1, "string((" + kRef + ")[2]/@Id)"), kId + "-ref1");
    EXPECT_EQ(Xpath(plik1, "string((" + kRef + ")[3]/@Type)"), "http://uri.etsi.org/01903#SignedProperties");
    EXPECT_TRUE(Xmlsec1(plik1, MapaWersji(e)));

    // A new version of the patient: its reference and digest follow, the encounter's stay.
    mir::ZasobyFHIR z(p1::kDomena);
    // Passing the id and the current version makes this an update of the stored patient, unlike
    // the empty ones that Zglos passes for a new resource.
    ASSERT_TRUE(s.ZapiszZasob(e.Pacjent.RefID, e.Pacjent.Wersja, 2, z.UtworzXmlPatient(e.Pacjent, e), "Patient"));
    // The signature refers to the version held in the visit, so it has to be carried over before
    // signing again; otherwise the new signature would still point to version 1.
    e.Pacjent.Wersja = s.ZapisanaWersja;
    const QString plik2 = ZapiszPodpis(s.PodpiszProvenance(e), "podpis2.xml");
    // %1 stands for the reference's position: 1 is the patient, 2 the encounter.
    const QString skrot = "string((" + kRef + ")[%1]/*[local-name()='DigestValue'])";
    EXPECT_TRUE(Xpath(plik2, "string((" + kRef + ")[1]/@URI)").endsWith("/_history/2"));
    EXPECT_NE(Xpath(plik1, skrot.arg(1)), Xpath(plik2, skrot.arg(1)));
    EXPECT_EQ(Xpath(plik1, skrot.arg(2)), Xpath(plik2, skrot.arg(2)));
    // MapaWersji now fetches the patient's second version and replaces the file used for the first
    // signature, which has already been verified by then.
    EXPECT_TRUE(Xmlsec1(plik2, MapaWersji(e)));
}

TEST_F(PodpisP1, LancuchTrzechCertyfikatow)
{
    // The session signs with whatever PKCS#12 file these two fields name when PodpiszProvenance is
    // called, so they are set before it.
    s.PlikWSS = c.Plik("lancuch3.p12");
    s.HasloWSS = p1::kHasloTLS;
    mir::ZMEncounter e = Wizyta(1, 0, 0);
    Zglos(e);
    const QString podpis = s.PodpiszProvenance(e);
    ASSERT_FALSE(podpis.isEmpty()) << ::testing::PrintToString(okno.log);
    const QString plik = ZapiszPodpis(podpis);
    // The signed properties list the whole chain from the leaf to the root, while KeyInfo carries
    // just the leaf.
    SprawdzCertyfikaty(plik, {"lisc.pem", "posredni.pem", "ca.pem"});
    EXPECT_EQ(Xpath(plik, "count(//*[local-name()='X509Certificate'])"), "1");
    EXPECT_EQ(Xpath(plik, "string(//*[local-name()='X509SubjectName'])"), "CN=Lisc");
    QString bledy;
    EXPECT_TRUE(Xmlsec1(plik, MapaWersji(e), &bledy)) << bledy.toStdString();
    EXPECT_TRUE(s.ZapiszZasob({}, {}, 0, mir::ZasobyFHIR(p1::kDomena).UtworzXmlProvenance(e, podpis), "Provenance"));
    EXPECT_EQ(ZadaniaFhir().last().value("podpis").toString(), "OK");
}

TEST_F(PodpisP1, OdczytNieudanyIPlikNiePKCS12BezPodpisu)
{
    mir::ZMEncounter e = Wizyta(2, 1, 0);
    Zglos(e);
    // Set after Zglos, so that the visit is fully stored and the fault shows itself only when the
    // signature reads the versions back.
    platforma.Fhir({{"blad_odczytu", "Condition"}});
    okno.log.clear();
    EXPECT_TRUE(s.PodpiszProvenance(e).isEmpty());
    EXPECT_EQ(okno.log.back(), (Wpis{"ERROR", "Podpis [Provenance]",
                                     "Nie można pobrać zasobu Condition/" + e.Rozpoznanie(0).RefID + " v.1"}));
    // Patient, encounter and two procedures were added before the diagnosis, fifth in order,
    // failed.
    EXPECT_EQ(okno.Wpisy("AddReference to [Provenance]").size(), 4u);
    // The reads stopped at the failed one, and nothing else went to the platform.
    const QList<QJsonObject> z = ZadaniaFhir();
    EXPECT_TRUE(z.last().value("sciezka").toString().startsWith("/fhir/Condition/"));
    // The list also holds the requests made by Zglos, and none of them concerns a Provenance
    // either.
    for (const QJsonObject& w : z)
        EXPECT_FALSE(w.value("sciezka").toString().contains("Provenance"));

    // The read fault is lifted first, so that the second failure can come only from the
    // certificate file.
    platforma.Fhir({});
    s.PlikWSS = c.Plik("prawdziwy.pem");
    okno.log.clear();
    EXPECT_TRUE(s.PodpiszProvenance(e).isEmpty());
    EXPECT_EQ(okno.log.back(), (Wpis{"ERROR", "Błąd certyfikatu [LoadPfxFile] WSS", "Plik nie jest certyfikatem w formacie PKCS#12."}));
}

}  // namespace
