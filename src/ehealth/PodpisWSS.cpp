// The signature follows what the token service checks: exclusive C14N without a prefix list, rsa-sha1, one
// SHA-1 reference to the Body and a KeyInfo naming the security token, with the service's fixed Ids.
#include "ehealth/PodpisWSS.h"

#include "ehealth/PodpisXmlsec.h"
#include "ehealth/TozsamoscPKCS12.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include <memory>

namespace mir {

// The Id the signed element must already carry as its wsu:Id when the envelope comes in:
// PodpiszWSSecurity only refers to it and never sets it.
const char PodpisWSS::kIdTresci[] = "id-5818C941AFA8F6F42F1549622873707215";

namespace {

const char kNsSoap[] = "http://schemas.xmlsoap.org/soap/envelope/";
const char kNsWsse[] = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
const char kNsWsu[] = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
const char kKodowanie[] = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary";
const char kTypX509[] = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3";
const char kIdPodpisu[] = "SIG-5818C941AFA8F6F42F1549622873709216";
const char kIdKlucza[] = "KI-5818C941AFA8F6F42F1549622873707212";
// Used twice, as the token's wsu:Id and in the Reference inside KeyInfo; the two must agree for
// the signature to lead to its certificate.
const char kIdTokenu[] = "X509-5818C941AFA8F6F42F1549622873707211";
const char kIdOdwolania[] = "STR-5818C941AFA8F6F42F1549622873707213";

const xmlChar* X(const char* t)
{
    return reinterpret_cast<const xmlChar*>(t);
}

struct UsunDokument {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
// Destroying the context also destroys the key put into its signKey.
struct UsunKontekst {
    void operator()(xmlSecDSigCtx* c) const { xmlSecDSigCtxDestroy(c); }
};

// Compares the namespace address and not the prefix, so an envelope may use prefixes of its own
// choice. Null and elements without a namespace do not match.
bool Jest(const xmlNode* n, const char* ns, const char* nazwa)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && xmlStrEqual(n->ns->href, X(ns)) && xmlStrEqual(n->name, X(nazwa));
}

/// The child `nazwa` of `rodzic`, made as its last child when there is none.
xmlNodePtr Dziecko(xmlNodePtr rodzic, xmlNsPtr ns, const char* nazwa)
{
    // An element already in the envelope is reused, so a Header or Security sent by the caller is
    // filled in and not doubled.
    for (xmlNodePtr c = rodzic->children; c; c = c->next)
        if (Jest(c, reinterpret_cast<const char*>(ns->href), nazwa))
            return c;
    return xmlNewChild(rodzic, ns, X(nazwa), nullptr);
}

/// Every wsu:Id becomes an XML ID, so that the reference "#..." finds its element.
bool ZarejestrujId(xmlDocPtr doc, xmlNodePtr n)
{
    // Siblings are taken by the loop and children by recursion, so the call on the root covers the
    // whole tree.
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        xmlAttrPtr a = xmlHasNsProp(n, X("Id"), X(kNsWsu));
        if (a) {
            xmlChar* id = xmlNodeListGetString(doc, a->children, 1);
            // An attribute already registered as this ID is accepted; otherwise xmlAddID returns
            // null when another element holds the same value, and the whole signing stops.
            const bool ok = id && (xmlGetID(doc, id) == a || xmlAddID(nullptr, doc, id, a));
            xmlFree(id);
            if (!ok)
                return false;
        }
        if (!ZarejestrujId(doc, n->children))
            return false;
    }
    return true;
}

/// Line breaks and indentation between the elements of the signature, before it is made: SignedInfo is signed
/// as it stands, so the layout cannot be added afterwards.
void Wciecia(xmlNodePtr wezel, int poziom)
{
    // Old blank text goes first, so the new layout does not add to it; the next node is read
    // before the current one may be freed.
    for (xmlNodePtr c = wezel->children; c;) {
        xmlNodePtr nastepny = c->next;
        if (c->type == XML_TEXT_NODE && xmlIsBlankNode(c)) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        c = nastepny;
    }
    // Elements that are empty or hold text get no layout, since white space added there would
    // become part of their value.
    bool sameElementy = wezel->children != nullptr;
    for (xmlNodePtr c = wezel->children; c; c = c->next)
        sameElementy = sameElementy && c->type == XML_ELEMENT_NODE;
    if (!sameElementy)
        return;
    // At level 0 each child gets a line break and two blanks, and the closing tag a bare line
    // break; at level 1 it is four and two.
    const QByteArray wciecie = "\n" + QByteArray(2 * (poziom + 1), ' ');
    for (xmlNodePtr c = wezel->children; c;) {
        xmlNodePtr nastepny = c->next;
        Wciecia(c, poziom + 1);
        xmlAddPrevSibling(c, xmlNewText(X(wciecie.constData())));
        c = nastepny;
    }
    xmlAddChild(wezel, xmlNewText(X(("\n" + QByteArray(2 * poziom, ' ')).constData())));
}

}  // namespace

// Adds the token and a signature template to the parsed envelope, lays the template out, registers
// the Ids, signs and prints the tree. Each of these steps depends on the one before. Any failure
// returns an empty text with the reason in BledyPodpisu, which is emptied at the start of every
// call.
QString PodpisWSS::PodpiszWSSecurity(const QString& plik, const QString& haslo, const QString& koperta)
{
    BledyPodpisu.clear();
    auto bladPodpisu = [&](const QString& opis) {
        BledyPodpisu += QStringLiteral("Błąd podczas generowania CreateXmlDSigSb\r\n") + opis + QStringLiteral("\r\n");
        return QString();
    };
    const QByteArray tekst = koperta.toUtf8();
    // No DTD is read and no entity expanded: the envelope is outside text.
    std::unique_ptr<xmlDoc, UsunDokument> doc(
        xmlReadMemory(tekst.constData(), int(tekst.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_NOWARNING |
                                                                                  XML_PARSE_NOERROR));

    TozsamoscPKCS12 tozsamosc;
    // Checked before the parsed envelope, so when both the certificate and the envelope are bad,
    // only the certificate is reported.
    if (!tozsamosc.Wczytaj(plik, haslo)) {
        BledyPodpisu += QStringLiteral("Błąd podczas wczytywania certyfikatu [") + plik + QStringLiteral("]\r\n") +
                        tozsamosc.Blad() + QStringLiteral("\r\n");
        return {};
    }
    // A null document means the text was not well-formed; a subset means it held a DOCTYPE, which
    // is refused as well.
    if (!doc || doc->intSubset || doc->extSubset)
        return bladPodpisu(QStringLiteral("Koperta nie jest poprawnym dokumentem XML bez deklaracji typu dokumentu."));
    QString blad;
    if (!InicjujXmlsec(blad))
        return bladPodpisu(blad);
    // Drops messages left by earlier work, so that what is read after a failure below belongs to
    // this signing.
    BladXmlsec().clear();

    xmlNodePtr koperta_ = xmlDocGetRootElement(doc.get());
    // The search starts at the root, so wsse and wsu must be declared on the Envelope element
    // itself; a declaration further down is not found. `soap` needs no check of its own, because a
    // root that passes as Envelope has that namespace in scope.
    xmlNsPtr soap = koperta_ ? xmlSearchNsByHref(doc.get(), koperta_, X(kNsSoap)) : nullptr;
    xmlNsPtr wsse = koperta_ ? xmlSearchNsByHref(doc.get(), koperta_, X(kNsWsse)) : nullptr;
    xmlNsPtr wsu = koperta_ ? xmlSearchNsByHref(doc.get(), koperta_, X(kNsWsu)) : nullptr;
    if (!Jest(koperta_, kNsSoap, "Envelope") || !wsse || !wsu)
        return bladPodpisu(QStringLiteral("Koperta nie ma elementu soapenv:Envelope z przestrzeniami wsse i wsu."));
    xmlNodePtr bezpieczenstwo = Dziecko(Dziecko(koperta_, soap, "Header"), wsse, "Security");

    const QByteArray der = Der(tozsamosc.Certyfikat());
    xmlNodePtr token = Dziecko(bezpieczenstwo, wsse, "BinarySecurityToken");
    // Replaces whatever content a reused token had with this certificate, so the token matches the
    // key that signs.
    xmlNodeSetContent(token, X(der.toBase64().constData()));
    xmlSetProp(token, X("EncodingType"), X(kKodowanie));
    xmlSetProp(token, X("ValueType"), X(kTypX509));
    xmlSetNsProp(token, wsu, X("Id"), X(kIdTokenu));

    xmlNodePtr podpis = xmlSecTmplSignatureCreateNsPref(doc.get(), xmlSecTransformExclC14NId, xmlSecTransformRsaSha1Id,
                                                        X(kIdPodpisu), X("ds"));
    // Each later step runs only when the one before gave its node, so the single test of `ki`
    // covers a failure at any of them. Once added, the signature belongs to the document and is
    // freed with it.
    bool ok = podpis && xmlAddChild(bezpieczenstwo, podpis);
    xmlNodePtr ref = ok ? xmlSecTmplSignatureAddReference(podpis, xmlSecTransformSha1Id, nullptr,
                                                          X((QByteArray("#") + kIdTresci).constData()), nullptr)
                        : nullptr;
    ok = ref && xmlSecTmplReferenceAddTransform(ref, xmlSecTransformExclC14NId);
    xmlNodePtr ki = ok ? xmlSecTmplSignatureEnsureKeyInfo(podpis, X(kIdKlucza)) : nullptr;
    if (!ki)
        return bladPodpisu(QStringLiteral("Nie można utworzyć szablonu podpisu."));
    // KeyInfo does not hold the certificate but points to it: this Reference has the URI "#" plus
    // the token's Id, which leads to the BinarySecurityToken above.
    xmlNodePtr str = xmlNewChild(ki, wsse, X("SecurityTokenReference"), nullptr);
    xmlSetNsProp(str, wsu, X("Id"), X(kIdOdwolania));
    xmlNodePtr odwolanie = xmlNewChild(str, wsse, X("Reference"), nullptr);
    xmlSetProp(odwolanie, X("URI"), X((QByteArray("#") + kIdTokenu).constData()));
    xmlSetProp(odwolanie, X("ValueType"), X(kTypX509));
    // Comes after KeyInfo is complete, so that its elements are laid out too.
    Wciecia(podpis, 0);
    // Must follow the last wsu:Id set above and precede signing, because xmlsec finds the target
    // of "#..." through the document's ID table.
    if (!ZarejestrujId(doc.get(), koperta_))
        return bladPodpisu(QStringLiteral("Powtórzony identyfikator wsu:Id w kopercie."));

    std::unique_ptr<xmlSecDSigCtx, UsunKontekst> ctx(xmlSecDSigCtxCreate(nullptr));
    // The context takes over the key and releases it when it goes, so it must not be freed
    // separately.
    if (!ctx || !(ctx->signKey = KluczXmlsec(tozsamosc.Klucz())))
        return bladPodpisu(QStringLiteral("Nie można użyć klucza prywatnego: ") + BladXmlsec());
    // Writes the digest and signature values into the template. The return code tells whether the
    // processing ran and the status whether a signature came out, so both are tested.
    if (xmlSecDSigCtxSign(ctx.get(), podpis) < 0 || ctx->status != xmlSecDSigStatusSucceeded)
        return bladPodpisu(BladXmlsec().isEmpty() ? QStringLiteral("Podpis nie powiódł się.") : BladXmlsec());

    xmlChar* wynik = nullptr;
    int dlugosc = 0;
    // Printed without formatting: indentation added now would change the signed content and its
    // digest would no longer match.
    xmlDocDumpMemoryEnc(doc.get(), &wynik, &dlugosc, "UTF-8");
    const QString podpisana = QString::fromUtf8(reinterpret_cast<const char*>(wynik), dlugosc);
    xmlFree(wynik);
    // If the dump fails, the buffer stays null and the length 0, which shows up here as an empty
    // text.
    if (podpisana.isEmpty())
        return bladPodpisu(QStringLiteral("Nie można zapisać koperty."));
    return podpisana;
}

}  // namespace mir
