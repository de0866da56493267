// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The detached XAdES signature of the Provenance: every reported resource version referenced by its address on
// the platform and digested as the platform gave it back, with the signed properties xmlsec does not make.
#include "ehealth/SesjaZM.h"

#include "ehealth/IdentyfikatoryZM.h"
#include "ehealth/PodpisXmlsec.h"
#include "ehealth/TozsamoscPKCS12.h"

#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/io.h>
#include <xmlsec/openssl/app.h>
#include <xmlsec/openssl/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace mir {

namespace {

// Builds a detached XML signature over downloaded resource versions and returns it as Base64 text.
// PodpiszProvenance has DodajReferencje fetch each version and append its address and bytes to a
// GeneratorPodpisuZM, then loads the WSS identity and calls PodpisXAdES. That function assembles
// the whole template first, with references, KeyInfo and XAdES properties, and lets xmlsec fill in
// the digests and the signature value last. While it signs, xmlsec reads the referenced bytes
// through callbacks that look in t_referencje, a per-thread pointer set just for that call. The Id
// below prefixes the document's other Ids.
const char kIdPodpisu[] = "xmldsig-2dde88a8-def0-43e4-8570-b031015a46b4";
const char kNsXades[] = "http://uri.etsi.org/01903/v1.3.2#";
const char kNsXades141[] = "http://uri.etsi.org/01903/v1.4.1#";
const char kAlgorytmSha256[] = "http://www.w3.org/2001/04/xmlenc#sha256";
// SigningCertificate names the leaf and at most two certificates above it.
constexpr size_t kCertyfikatowWlasciwosci = 3;

const xmlChar* X(const char* t)
{
    return reinterpret_cast<const xmlChar*>(t);
}

// The references of the signature being made on this thread: xmlsec reads each external URI through the IO
// callbacks below, which serve only these bytes. Nothing else is reachable, not a file and not the network.
thread_local const QList<ReferencjaXAdES>* t_referencje = nullptr;

// Compares the URI as exact text, so the address in the template and the one in the list must be
// the same string; with duplicates the first entry wins. Outside a signing call t_referencje is
// null and nothing is served.
const ReferencjaXAdES* Referencja(const char* uri)
{
    if (!t_referencje || !uri)
        return nullptr;
    const QString u = QString::fromUtf8(uri);
    for (const ReferencjaXAdES& r : *t_referencje)
        if (r.Uri == u)
            return &r;
    return nullptr;
}

// Read position of one open reference. The bytes are borrowed from the list behind t_referencje,
// not copied, so that list has to stay unchanged until Zamknij.
struct Czytanie {
    const QByteArray* dane;
    qsizetype pozycja;
};

int Pasuje(const char* uri)
{
    return Referencja(uri) ? 1 : 0;
}

void* Otworz(const char* uri)
{
    const ReferencjaXAdES* r = Referencja(uri);
    return r ? new Czytanie{&r->Tresc, 0} : nullptr;
}

int Czytaj(void* kontekst, char* bufor, int dlugosc)
{
    auto* c = static_cast<Czytanie*>(kontekst);
    // Hands out at most what is left: 10000 bytes read through a 4096-byte buffer come as 4096,
    // 4096 and 1808, and the next call returns 0, which means end of data.
    const qsizetype n = qMin(qsizetype(dlugosc), c->dane->size() - c->pozycja);
    if (n <= 0)
        return 0;
    std::memcpy(bufor, c->dane->constData() + c->pozycja, size_t(n));
    c->pozycja += n;
    return int(n);
}

int Zamknij(void* kontekst)
{
    delete static_cast<Czytanie*>(kontekst);
    return 0;
}

}  // namespace

// One text per thread, so signatures made in parallel do not mix their errors. ZapamietajBlad
// writes it only while it is empty, so it has to be cleared before a new operation or an old cause
// would be reported.
QString& BladXmlsec()
{
    thread_local QString blad;
    return blad;
}

namespace {

void ZapamietajBlad(const char* plik, int linia, const char* funkcja, const char* obiekt, const char* podmiot,
                    int powod, const char* komunikat)
{
    Q_UNUSED(plik);
    Q_UNUSED(linia);
    Q_UNUSED(obiekt);
    QString t = QString::fromUtf8(funkcja ? funkcja : "") + QStringLiteral(": ") +
                QString::fromUtf8(podmiot ? podmiot : "") + QStringLiteral(" (") + QString::number(powod) +
                QStringLiteral(")");
    if (komunikat && *komunikat)
        t += QStringLiteral(" ") + QString::fromUtf8(komunikat);
    // The first error is the cause; the ones after it are the callers giving up.
    if (BladXmlsec().isEmpty())
        BladXmlsec() = t;
}

}  // namespace

// xmlsec with OpenSSL, once per process; its default IO (files, HTTP, FTP) is replaced by the served bytes.
bool InicjujXmlsec(QString& blad)
{
    // The outcome is kept beside the flag because the lambda runs once: after a failure every
    // later call returns the same message, with no second attempt.
    static std::once_flag raz;
    static QString bladInicjacji;
    std::call_once(raz, [] {
        xmlInitParser();
        // The || stops at the first failing step, and the OpenSSL part needs the xmlsec core
        // started before it. xmlSecCheckVersion answers 1 only when the loaded library is
        // compatible.
        if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecOpenSSLAppInit(nullptr) < 0 ||
            xmlSecOpenSSLInit() < 0) {
            bladInicjacji = QStringLiteral("Nie można uruchomić biblioteki xmlsec.");
            return;
        }
        xmlSecErrorsSetCallback(ZapamietajBlad);
        // The default handlers go first; had they stayed registered, a URI that Pasuje declines
        // could still be opened as a file or over the network.
        xmlSecIOCleanupCallbacks();
        if (xmlSecIORegisterCallbacks(Pasuje, Otworz, Czytaj, Zamknij) < 0)
            bladInicjacji = QStringLiteral("Nie można zarejestrować odczytu referencji.");
    });
    blad = bladInicjacji;
    return blad.isEmpty();
}

namespace {

// The name as an RFC 4514 string; UTF-8 stays as it is.
QByteArray NazwaRfc4514(const X509_NAME* nazwa)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    // The flag set prints the parts of the name in reverse of their order in the certificate.
    // Clearing ASN1_STRFLGS_ESC_MSB keeps a letter such as "Ł" as its two UTF-8 bytes instead of
    // the escapes "\C5\81".
    if (!bio || X509_NAME_print_ex(bio.get(), nazwa, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) < 0)
        return {};
    char* dane = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &dane);
    return QByteArray(dane, int(n));
}

QByteArray NumerDziesietnie(const X509* x)
{
    // A serial number may be up to 20 bytes long, more than a 64-bit integer holds, hence the
    // BIGNUM. The bytes 01 00 come out as "256"; an empty result means failure, and both callers
    // refuse it.
    std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(ASN1_INTEGER_to_BN(X509_get0_serialNumber(x), nullptr), BN_free);
    if (!bn)
        return {};
    char* t = BN_bn2dec(bn.get());
    const QByteArray wynik(t ? t : "");
    OPENSSL_free(t);
    return wynik;
}

}  // namespace

QByteArray Der(X509* x)
{
    unsigned char* der = nullptr;
    // With der null, i2d_X509 allocates the buffer itself and leaves it to the caller, hence the
    // OPENSSL_free once the bytes are copied.
    const int n = i2d_X509(x, &der);
    if (n <= 0)
        return {};
    const QByteArray wynik(reinterpret_cast<const char*>(der), n);
    OPENSSL_free(der);
    return wynik;
}

namespace {

QByteArray Sha256Base64(const QByteArray& dane)
{
    unsigned char skrot[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(dane.constData(), size_t(dane.size()), skrot, &n, EVP_sha256(), nullptr) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(skrot), int(n)).toBase64();
}

xmlNodePtr Tekstowy(xmlNodePtr rodzic, xmlNsPtr ns, const char* nazwa, const QByteArray& tekst)
{
    // xmlNewTextChild escapes its text, while xmlNewChild would read "&" as the start of an
    // entity. Issuer and subject names can hold that character.
    return xmlNewTextChild(rodzic, ns, X(nazwa), X(tekst.constData()));
}

struct UsunDokument {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct UsunKontekst {
    // Destroying the context also destroys the key placed in its signKey, so that key is not freed
    // separately.
    void operator()(xmlSecDSigCtx* c) const { xmlSecDSigCtxDestroy(c); }
};

// The XAdES qualifying properties, complete before the signature digests them.
bool DodajWlasciwosci(xmlDocPtr doc, xmlNodePtr podpis, xmlNsPtr ds, const std::vector<X509*>& certyfikaty,
                      const QDateTime& czas)
{
    xmlNodePtr obiekt = xmlSecTmplSignatureAddObject(podpis, nullptr, nullptr, nullptr);
    if (!obiekt)
        return false;
    xmlNodePtr qp = xmlNewChild(obiekt, nullptr, X("QualifyingProperties"), nullptr);
    xmlNsPtr xades = xmlNewNs(qp, X(kNsXades), X("xades"));
    xmlNewNs(qp, X(kNsXades141), X("xades141"));
    // A child created without a namespace takes its parent's, here ds. The xades namespace can be
    // declared only once the node exists, so it is set on the node afterwards.
    xmlSetNs(qp, xades);
    xmlSetProp(qp, X("Target"), X((QByteArray("#") + kIdPodpisu).constData()));
    xmlNodePtr sp = xmlNewChild(qp, xades, X("SignedProperties"), nullptr);
    const QByteArray idWlasciwosci = QByteArray(kIdPodpisu) + "-signedprops";
    xmlAttrPtr id = xmlSetProp(sp, X("Id"), X(idWlasciwosci.constData()));
    // The SignedProperties reference points at this Id: without a registered ID it would not resolve.
    if (!id || !xmlAddID(nullptr, doc, X(idWlasciwosci.constData()), id))
        return false;
    xmlNodePtr ssp = xmlNewChild(sp, xades, X("SignedSignatureProperties"), nullptr);
    Tekstowy(ssp, xades, "SigningTime", DataCzasFHIRChwili(czas).toUtf8());
    xmlNodePtr sc = xmlNewChild(ssp, xades, X("SigningCertificate"), nullptr);
    for (X509* x : certyfikaty) {
        const QByteArray der = Der(x), skrot = Sha256Base64(der), wystawca = NazwaRfc4514(X509_get_issuer_name(x)),
                         numer = NumerDziesietnie(x);
        // An element with an empty digest or number would still be signed, so the whole template
        // is refused instead.
        if (der.isEmpty() || skrot.isEmpty() || numer.isEmpty())
            return false;
        xmlNodePtr cert = xmlNewChild(sc, xades, X("Cert"), nullptr);
        xmlNodePtr cd = xmlNewChild(cert, xades, X("CertDigest"), nullptr);
        xmlNodePtr dm = xmlNewChild(cd, ds, X("DigestMethod"), nullptr);
        xmlSetProp(dm, X("Algorithm"), X(kAlgorytmSha256));
        Tekstowy(cd, ds, "DigestValue", skrot);
        xmlNodePtr is = xmlNewChild(cert, xades, X("IssuerSerial"), nullptr);
        Tekstowy(is, ds, "X509IssuerName", wystawca);
        Tekstowy(is, ds, "X509SerialNumber", numer);
    }
    return true;
}

// KeyInfo/X509Data of the leaf alone, written whole here: xmlsec 1.2 leaves the IssuerSerial and SubjectName
// templates empty and would put every certificate of the key in. The key given to xmlsec carries no
// certificate, so it adds nothing to what stands here.
bool DodajKeyInfo(xmlNodePtr podpis, xmlNsPtr ds, X509* lisc)
{
    xmlNodePtr ki = xmlSecTmplSignatureEnsureKeyInfo(podpis, nullptr);
    xmlNodePtr dane = ki ? xmlSecTmplKeyInfoAddX509Data(ki) : nullptr;
    const QByteArray der = Der(lisc), numer = NumerDziesietnie(lisc);
    if (!dane || der.isEmpty() || numer.isEmpty())
        return false;
    xmlNodePtr is = xmlNewChild(dane, ds, X("X509IssuerSerial"), nullptr);
    Tekstowy(is, ds, "X509IssuerName", NazwaRfc4514(X509_get_issuer_name(lisc)));
    Tekstowy(is, ds, "X509SerialNumber", numer);
    Tekstowy(dane, ds, "X509SubjectName", NazwaRfc4514(X509_get_subject_name(lisc)));
    Tekstowy(dane, ds, "X509Certificate", der.toBase64());
    return true;
}

}  // namespace

// Without any certificate (see DodajKeyInfo).
xmlSecKeyPtr KluczXmlsec(EVP_PKEY* klucz)
{
    // The reference count goes up because xmlSecOpenSSLEvpKeyAdopt takes over one reference.
    // Without it, destroying the xmlsec key would release the key still held by the
    // TozsamoscPKCS12.
    if (!klucz || EVP_PKEY_up_ref(klucz) != 1)
        return nullptr;
    xmlSecKeyDataPtr dane = xmlSecOpenSSLEvpKeyAdopt(klucz);
    if (!dane) {
        // The failed adoption took nothing, so the added reference is given back here; after a
        // success it goes with the key data.
        EVP_PKEY_free(klucz);
        return nullptr;
    }
    xmlSecKeyPtr k = xmlSecKeyCreate();
    if (!k || xmlSecKeySetValue(k, dane) < 0) {
        xmlSecKeyDataDestroy(dane);
        if (k)
            xmlSecKeyDestroy(k);
        return nullptr;
    }
    return k;
}


// Returns the signed document as UTF-8 XML, or an empty array with the reason in blad. While the
// template is built, ok carries a failure through the later steps, so nothing more is added and
// one check reports it.
QByteArray PodpisXAdES(const QList<ReferencjaXAdES>& referencje, const TozsamoscPKCS12& tozsamosc,
                       const QDateTime& czas, QString& blad)
{
    blad.clear();
    if (!InicjujXmlsec(blad))
        return {};
    if (!tozsamosc.Wczytana()) {
        blad = QStringLiteral("Nie wczytano certyfikatu.");
        return {};
    }
    BladXmlsec().clear();
    std::vector<X509*> certyfikaty{tozsamosc.Certyfikat()};
    // A chain of four gives the signing certificate and the first two of the chain, three in all.
    for (X509* x : tozsamosc.Lancuch())
        if (certyfikaty.size() < kCertyfikatowWlasciwosci)
            certyfikaty.push_back(x);

    std::unique_ptr<xmlDoc, UsunDokument> doc(xmlNewDoc(X("1.0")));
    xmlNodePtr podpis = doc ? xmlSecTmplSignatureCreateNsPref(doc.get(), xmlSecTransformInclC14NId,
                                                              xmlSecTransformRsaSha256Id, X(kIdPodpisu), X("ds"))
                            : nullptr;
    if (!podpis) {
        blad = QStringLiteral("Nie można utworzyć szablonu podpisu.");
        return {};
    }
    xmlDocSetRootElement(doc.get(), podpis);
    xmlNsPtr ds = podpis->ns;
    xmlNodePtr wartosc = xmlSecFindChild(podpis, xmlSecNodeSignatureValue, xmlSecDSigNs);
    bool ok = wartosc && xmlSetProp(wartosc, X("Id"), X((QByteArray(kIdPodpisu) + "-sigvalue").constData()));
    // The resource references carry no transform, so the digest is taken over the bytes of Tresc
    // as they stand.
    for (const ReferencjaXAdES& r : referencje)
        ok = ok && xmlSecTmplSignatureAddReference(podpis, xmlSecTransformSha256Id, X(r.Id.toUtf8().constData()),
                                                   X(r.Uri.toUtf8().constData()), nullptr);
    // A same-document reference to the Id that DodajWlasciwosci sets later; both places build the
    // "-signedprops" suffix separately and must stay equal. The Type marks it as the signed
    // properties for a XAdES verifier.
    xmlNodePtr wlasciwosci =
        ok ? xmlSecTmplSignatureAddReference(podpis, xmlSecTransformSha256Id, nullptr,
                                             X((QByteArray("#") + kIdPodpisu + "-signedprops").constData()),
                                             X("http://uri.etsi.org/01903#SignedProperties"))
           : nullptr;
    ok = wlasciwosci && xmlSecTmplReferenceAddTransform(wlasciwosci, xmlSecTransformInclC14NId) &&
         DodajKeyInfo(podpis, ds, tozsamosc.Certyfikat()) && DodajWlasciwosci(doc.get(), podpis, ds, certyfikaty, czas);
    if (!ok) {
        blad = QStringLiteral("Nie można utworzyć szablonu podpisu.");
        return {};
    }

    std::unique_ptr<xmlSecDSigCtx, UsunKontekst> ctx(xmlSecDSigCtxCreate(nullptr));
    if (!ctx || !(ctx->signKey = KluczXmlsec(tozsamosc.Klucz()))) {
        blad = QStringLiteral("Nie można użyć klucza prywatnego: ") + BladXmlsec();
        return {};
    }
    // The pointer is set only around the signing call; resetting it before any return keeps a
    // later xmlsec read on this thread from reaching a list that may be gone.
    t_referencje = &referencje;
    const int wynik = xmlSecDSigCtxSign(ctx.get(), podpis);
    t_referencje = nullptr;
    // A return of 0 only says that processing ran to its end; the status says whether a signature
    // was made, so both are checked.
    if (wynik < 0 || ctx->status != xmlSecDSigStatusSucceeded) {
        blad = BladXmlsec().isEmpty() ? QStringLiteral("Podpis nie powiódł się.") : BladXmlsec();
        return {};
    }
    xmlChar* tekst = nullptr;
    int dlugosc = 0;
    // Written without indentation: white space added inside SignedInfo or SignedProperties would
    // change the signed bytes. On failure tekst is null with length 0, which gives the empty array
    // tested below.
    xmlDocDumpMemoryEnc(doc.get(), &tekst, &dlugosc, "UTF-8");
    const QByteArray dokument(reinterpret_cast<const char*>(tekst), dlugosc);
    xmlFree(tekst);
    if (dokument.isEmpty())
        blad = QStringLiteral("Nie można zapisać podpisu.");
    return dokument;
}

// PobierzZasob leaves the bytes of the version in PobranyZasob, and they are stored with their
// address before another resource is fetched. The number n only makes the reference's Id: 0 gives
// the suffix "-ref0".
bool SesjaZM::DodajReferencje(int n, GeneratorPodpisuZM& generator, const QString& typ, const QString& id,
                              const QString& wersja)
{
    // A version that could not be read cannot be digested: signing whatever was read before would give a
    // signature the platform refuses.
    if (!PobierzZasob(typ, id, wersja)) {
        generator.Blad = true;
        m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("Podpis [Provenance]"),
                           QStringLiteral("Nie można pobrać zasobu ") + typ + QLatin1Char('/') + id +
                               QStringLiteral(" v.") + wersja);
        return false;
    }
    const QString adres = AdresReferencji(typ, id, wersja);
    generator.Referencje.append({adres, PobranyZasob, QString::fromLatin1(kIdPodpisu) + QStringLiteral("-ref") +
                                                          QString::number(n)});
    m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("AddReference to [Provenance]"), adres);
    return true;
}

QString SesjaZM::PodpiszProvenance(const ZMEncounter& zdarzenie)
{
    GeneratorPodpisuZM generator;
    int n = 0;
    // The numbers run on across all resource types. With two procedures and one condition, the
    // patient gets 0, the encounter 1, the procedures 2 and 3 and the condition 4. After the first
    // failure the && skips every further download.
    auto dodaj = [&](const QString& typ, const QString& id, const QString& wersja) {
        return DodajReferencje(n++, generator, typ, id, wersja);
    };
    bool ok = dodaj(QStringLiteral("Patient"), zdarzenie.Pacjent.RefID, zdarzenie.Pacjent.Wersja) &&
              dodaj(QStringLiteral("Encounter"), zdarzenie.RefID, zdarzenie.Wersja);
    for (const ZMProcedure& p : zdarzenie.Procedury)
        ok = ok && dodaj(QStringLiteral("Procedure"), p.RefID, p.Wersja);
    for (const ZMCondition& c : zdarzenie.Rozpoznania)
        ok = ok && dodaj(QStringLiteral("Condition"), c.RefID, c.Wersja);
    for (const ZMObservation& o : zdarzenie.Obserwacje)
        ok = ok && dodaj(QStringLiteral("Observation"), o.RefID, o.Wersja);
    if (!ok)
        return QString();

    TozsamoscPKCS12 wss;
    if (!wss.Wczytaj(PlikWSS, HasloWSS)) {
        m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("Błąd certyfikatu [LoadPfxFile] WSS"), wss.Blad());
        return QString();
    }
    // UtworzTokenJWT tests and sets the same flag, so the certificate's validity is logged once
    // for both uses.
    if (!CertWSSZalogowany) {
        m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("Certyfikat WSS"), wss.Waznosc(QStringLiteral("WSS")));
        CertWSSZalogowany = true;
    }
    QString blad;
    const QByteArray dokument = PodpisXAdES(generator.Referencje, wss, QDateTime::currentDateTime(), blad);
    if (dokument.isEmpty()) {
        m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("Błąd certyfikatu [CreateXmlDSigSb] WSS"), blad);
        return QString();
    }
    return QString::fromLatin1(dokument.toBase64());
}

}  // namespace mir
