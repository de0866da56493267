// The SAML token test of the medical-events window: the WS-Trust request filled from a station's reporting
// identity, signed under WS-Security and posted to the platform's token service. The answer is not read.
#include "ehealth/SesjaZM.h"

#include "ehealth/IdentyfikatoryZM.h"
#include "ehealth/PodpisWSS.h"

namespace mir {

// Builds, signs and sends a WS-Trust token request. SzablonTokenuSAML gives the envelope with
// markers such as #DATA# where the data belongs. TestTokenuSAML takes a template, loads the chosen
// station, has WypelnijSzablonSAML replace the markers from the session's Podmiot and Pracownik,
// has PodpisWSS sign the result and posts it with WyslijZadanie. The filling has to come before
// the signing, because text changed afterwards would no longer match the signature. The path below
// is used twice, as the request's path and, after the host, as the address inside the envelope.
const char kSciezkaTokenuSAML[] = "/services/ObslugaGenerowanieTokenuSamlWS";

// Only the address and the body's Id are filled in here; the markers stay for WypelnijSzablonSAML,
// so the result is not yet a request that can be sent.
QString SzablonTokenuSAML(const QString& hostIntegracyjny)
{
    // Escaped because the address becomes text inside wsa:To, and the host comes from the caller.
    const QString adres = (QStringLiteral("https://") + hostIntegracyjny + QString::fromLatin1(kSciezkaTokenuSAML))
                              .toHtmlEscaped();
    // The uri flag picks the name format and the data type together: true gives "uri" with anyURI,
    // false gives "unspecified" with string. The value goes in unescaped, so it has to be a marker
    // or a fixed word.
    auto atrybut = [](const char* nazwa, bool uri, const char* wartosc) {
        const QString typ = uri ? QStringLiteral("anyURI") : QStringLiteral("string");
        return QStringLiteral("            <saml:Attribute Name=\"%1\" NameFormat=\"urn:oasis:names:tc:SAML:2.0:attrname-format:%2\" "
                              "xacmlprof:DataType=\"http://www.w3.org/2001/XMLSchema#%3\">\n"
                              "               <saml:AttributeValue xsi:type=\"xs:%3\">%4</saml:AttributeValue>\n"
                              "            </saml:Attribute>\n")
            .arg(QString::fromLatin1(nazwa), uri ? QStringLiteral("uri") : QStringLiteral("unspecified"), typ,
                 QString::fromLatin1(wartosc));
    };
    // The arg call applies to this first part alone, before the attributes are joined on. The
    // xacmlprof, xs and xsi prefixes that atrybut uses are declared on AttributeStatement, so its
    // output is valid only inside that element.
    return QStringLiteral(
               "<soapenv:Envelope xmlns:saml=\"urn:oasis:names:tc:SAML:2.0:assertion\" "
               "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\" "
               "xmlns:wst=\"http://docs.oasis-open.org/ws-sx/ws-trust/200512/\" "
               "xmlns:wsu=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\">\n"
               "   <soapenv:Header xmlns:wsa=\"http://www.w3.org/2005/08/addressing\">\n"
               "      <wsse:Security></wsse:Security>\n"
               "      <wsa:Action soapenv:mustUnderstand=\"1\">http://docs.oasis-open.org/ws-sx/ws-trust/200512/RST/Issue</wsa:Action>\n"
               "      <wsa:MessageID soapenv:mustUnderstand=\"1\">uuid:091ce03b-4cc3-4f5e-beb8-8952ba2c13d4</wsa:MessageID>\n"
               "      <wsa:To soapenv:mustUnderstand=\"1\">%1</wsa:To>\n"
               "   </soapenv:Header>\n"
               "   <soapenv:Body wsu:Id=\"%2\">\n"
               "      <wst:RequestSecurityToken>\n"
               "         <wst:RequestType>http://docs.oasis-open.org/ws-sx/ws-trust/200512/Issue</wst:RequestType>\n"
               "         <saml:AuthnStatement AuthnInstant=\"#DATA#\">\n"
               "            <saml:AuthnContext>\n"
               "               <saml:AuthnContextClassRef>urn:oasis:names:tc:SAML:2.0:ac:classes:PasswordProtectedTransport</saml:AuthnContextClassRef>\n"
               "            </saml:AuthnContext>\n"
               "         </saml:AuthnStatement>\n"
               "         <saml:AttributeStatement xmlns:xacmlprof=\"urn:oasis:names:tc:SAML:2.0:profiles:attribute:XACML\" "
               "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n")
               .arg(adres, QString::fromLatin1(PodpisWSS::kIdTresci)) +
           atrybut("urn:oasis:names:tc:SAML:attribute:subject-id", true, "#SUBJECT_ID#") +
           atrybut("urn:oasis:names:tc:xspa:1.0:subject:organization-id", true, "#ORGANIZATION_ID#") +
           atrybut("urn:oasis:names:tc:xspa:1.0:subject:child-organization", true, "#ORGANIZATION_MIEJSCE#") +
           atrybut("urn:oasis:names:tc:xacml:1.0:resource:resource-id", true, "#RESOURCE_ID#") +
           atrybut("urn:oasis:names:tc:xspa:1.0:subject:functional-role", false, "#FUNCTION_ROLE#") +
           atrybut("urn:oasis:names:tc:xacml:1.0:action:action-id", false, "READ") +
           atrybut("urn:oasis:names:tc:xacml:2.0:action:purpose", false, "RECORDMGT") +
           QStringLiteral("         </saml:AttributeStatement>\n"
                          "      </wst:RequestSecurityToken>\n"
                          "   </soapenv:Body>\n"
                          "</soapenv:Envelope>\n");
}

// Works on its own copy of the template. A marker missing from the text is passed over, and letter
// case does not matter, so "#data#" is filled as well.
QString SesjaZM::WypelnijSzablonSAML(QString szablon, const QDateTime& teraz) const
{
    // A default-constructed patient supplies the resource id, not one taken from a visit.
    const ZMPacjent przyklad;
    // Each identifier is a system and a number joined by "#", where the JWT claims use ":"; system
    // S and number 123 give "S#123".
    const QString wartosci[][2] = {
        {QStringLiteral("#DATA#"), DataCzasFHIR(teraz)},
        {QStringLiteral("#SUBJECT_ID#"), SystemNumeruPWZ(Pracownik, QString()) + QLatin1Char('#') + Pracownik.NumerPWZ},
        {QStringLiteral("#ORGANIZATION_ID#"), SystemIdentyfikatoraPodmiotu(Podmiot.TypWystawcy, Podmiot.OIDIzby, QString()) +
                                                  QLatin1Char('#') + Podmiot.KsiegaRejestrowa},
        {QStringLiteral("#ORGANIZATION_MIEJSCE#"),
         SystemIdentyfikatoraMiejsca(Podmiot.TypWystawcy, Podmiot.OIDIzby, QString()) + QLatin1Char('#') + Podmiot.KodMiejsca},
        {QStringLiteral("#RESOURCE_ID#"),
         SystemIdentyfikatoraPacjenta(przyklad.TypIdentyfikatora, przyklad.KrajDokumentu, Podmiot.OIDPodmiotu, QString()) +
             QLatin1Char('#') + przyklad.Identyfikator},
        {QStringLiteral("#FUNCTION_ROLE#"), QStringLiteral("medical doctor")},
    };
    // The station's texts go into XML: escaped, so none of them can change the request's structure.
    for (const auto& [znacznik, wartosc] : wartosci)
        szablon.replace(znacznik, wartosc.toHtmlEscaped(), Qt::CaseInsensitive);
    return szablon;
}

bool SesjaZM::TestTokenuSAML(int idStanowiska, const QString& szablon)
{
    // A station that cannot be loaded would leave the previous station's identity in the request.
    if (!m_okno.WczytajDaneStanowiska(idStanowiska))
        return false;
    PodpisWSS podpis;
    const QString koperta =
        podpis.PodpiszWSSecurity(PlikWSS, HasloWSS, WypelnijSzablonSAML(szablon, QDateTime::currentDateTime()));
    // Logged before the result is checked, so the signer's messages are in the log even when there
    // is no envelope to send.
    m_okno.DodajDoLogu(QStringLiteral("INFO"), QStringLiteral("getXMLTokenSAML"), podpis.BledyPodpisu);
    if (koperta.isEmpty())
        return false;
    ZadanieZM z;
    z.Metoda = "POST";
    z.Sciezka = kSciezkaTokenuSAML;
    z.TypTresci = "text/xml; charset=utf-8";
    // The service wants the header present and empty; "Name;" is how the HTTP library sends an empty value.
    z.Naglowki << "SOAPAction;";
    // The signed text is only encoded here, in the charset named above; an edit at this point
    // could break the signature.
    z.Tresc = koperta.toUtf8();
    if (!WyslijZadanie(z)) {
        m_okno.DodajDoLogu(QStringLiteral("ERROR"), QStringLiteral("HTTPS"), QStringLiteral("Błąd połączenia"));
        return false;
    }
    // Reached for any HTTP status, a refusal included, so true does not mean that a token was
    // issued.
    return true;
}

}  // namespace mir
