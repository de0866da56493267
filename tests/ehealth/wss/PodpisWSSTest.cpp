// The WS-Security signature of the SAML token request, checked by xmlsec1 --verify, and the token test
// against the stand-in platform: the request's headers, its signature verified with the certificate it
// carries, the placeholders filled, and the cases in which nothing is sent.
#include "ehealth/SerwerP1.h"

#include "ehealth/PodpisWSS.h"

#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>
#include <QtCore/QXmlStreamReader>

namespace {

// The element name in the form xmlsec1 expects after --id-attr:Id, namespace, colon, local name.
// It makes the Body's Id an XML ID, so that the signature's "#id-…" reference can be resolved.
const QString kBody = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/:Body");

/// The template filled as the test button fills it.
QString Koperta(mir::SesjaZM& s)
{
    // The time is a constant, so the envelope does not depend on when the test runs. The other
    // values come from the session, which SetUp has to fill first.
    return s.WypelnijSzablonSAML(mir::SzablonTokenuSAML(QStringLiteral("p1.integracja.test")),
                                 QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
}

// Holds a session with test certificates but no platform, enough for signing and filling in
// templates. TokenSAML builds on it and adds the platform.
class PodpisWSSTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(c.gotowe);
        p1::Ustaw(s, c, QStringLiteral("127.0.0.1:1"));
    }

    /// xmlsec1 --verify of `tekst` with the certificate `pem`; true when it holds.
    bool Weryfikuj(const QString& tekst, const QString& pem)
    {
        // The counter gives each call its own file: koperta1.xml, koperta2.xml and so on.
        const QString plik = katalog.filePath(QStringLiteral("koperta%1.xml").arg(++n));
        QFile f(plik);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(tekst.toUtf8());
        // Closing writes out the buffered data, which has to happen before xmlsec1 reads the file.
        f.close();
        // The public key is handed over from `pem` instead of being looked up through the
        // envelope's KeyInfo, so the result tells whether this particular certificate's key made
        // the signature.
        const wspolne::WynikProgramu w = wspolne::Uruchom(
            QStringLiteral("xmlsec1"), {"--verify", "--pubkey-cert-pem", pem, "--id-attr:Id", kBody, plik});
        // Keeps what xmlsec1 wrote to its error output for the caller's failure message; the next
        // call overwrites it.
        ostatni = QString::fromUtf8(w.bledy);
        return w.kod == 0;
    }

    p1::Certyfikaty& c = p1::Certyfikaty::Wspolne();
    p1::OknoTestowe okno;
    mir::SesjaZM s{okno};
    QTemporaryDir katalog;
    int n = 0;
    QString ostatni;
};

TEST_F(PodpisWSSTest, PodpisanySzablonPrzechodziWeryfikacje)
{
    const QString koperta = Koperta(s);
    mir::PodpisWSS p;
    const QString podpisana = p.PodpiszWSSecurity(c.Plik("wss.p12"), p1::kHasloWSS, koperta);
    ASSERT_FALSE(podpisana.isEmpty()) << p.BledyPodpisu.toStdString();
    EXPECT_TRUE(p.BledyPodpisu.isEmpty());
    EXPECT_TRUE(Weryfikuj(podpisana, c.Plik("wss.pem"))) << ostatni.toStdString();

    // One byte of the Body changed: the signature no longer holds.
    QString zmieniona = podpisana;
    // Canonicalization keeps white space inside text, so the added blank changes the Body's
    // digest.
    zmieniona.replace(QStringLiteral(">READ<"), QStringLiteral(">READ <"));
    // Makes sure the replacement found its text. Otherwise the next check would be run on the
    // unchanged envelope.
    ASSERT_NE(zmieniona, podpisana);
    EXPECT_FALSE(Weryfikuj(zmieniona, c.Plik("wss.pem")));

    // Another key's certificate does not verify it.
    EXPECT_FALSE(Weryfikuj(podpisana, c.Plik("tls.pem")));
}

TEST_F(PodpisWSSTest, BudowaPodpisu)
{
    const QString koperta = Koperta(s);
    mir::PodpisWSS p;
    const QString podpisana = p.PodpiszWSSecurity(c.Plik("wss.p12"), p1::kHasloWSS, koperta);
    ASSERT_FALSE(podpisana.isEmpty()) << p.BledyPodpisu.toStdString();

    // Only the security header changed: with its content taken out both texts are the same.
    QString reszta = podpisana;
    // The signer's output may open with an XML declaration, which the template does not have, so
    // it is removed before the two are compared.
    reszta.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>\\n")));
    // The dot has to match line ends too, as the signature spans several lines. What remains must
    // equal the template character for character, including its empty security header.
    reszta.replace(QRegularExpression(QStringLiteral("<wsse:Security>.*</wsse:Security>"),
                                      QRegularExpression::DotMatchesEverythingOption),
                   QStringLiteral("<wsse:Security></wsse:Security>"));
    EXPECT_EQ(reszta, koperta);

    // In the header: the token, then the signature, and nothing else.
    QXmlStreamReader r(podpisana);
    QStringList wNaglowku;
    // The depth of the current element, and the depth of wsse:Security or -1 while outside it.
    // With Security at depth 3, its direct children are those starting at depth 4; ds:SignedInfo,
    // at 5, is not listed.
    int glebokosc = 0, poziomNaglowka = -1;
    QStringList elementy;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++glebokosc;
            elementy << r.qualifiedName().toString();
            if (poziomNaglowka > 0 && glebokosc == poziomNaglowka + 1)
                wNaglowku << r.qualifiedName().toString();
            if (r.qualifiedName() == QLatin1String("wsse:Security"))
                poziomNaglowka = glebokosc;
        } else if (r.isEndElement()) {
            // Leaving the header resets the level, so elements that follow at the same depth are
            // not taken for its children.
            if (r.qualifiedName() == QLatin1String("wsse:Security"))
                poziomNaglowka = -1;
            --glebokosc;
        }
    }
    // The loop also ends on malformed XML, since atEnd() is then true. The lists below mean
    // something only if the whole document was read.
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(wNaglowku, (QStringList{"wsse:BinarySecurityToken", "ds:Signature"}));
    // One reference: the signature covers a single element, the Body.
    EXPECT_EQ(elementy.count("ds:Reference"), 1);
    EXPECT_EQ(elementy.count("ds:Transform"), 1);
    // The certificate travels in the BinarySecurityToken and KeyInfo merely points to it, so there
    // must be no second copy as X509Data.
    EXPECT_EQ(elementy.count("ds:X509Data"), 0);
    // Counted with and without the prefix, because the element could be written either way.
    EXPECT_EQ(elementy.count("ec:InclusiveNamespaces") + elementy.count("InclusiveNamespaces"), 0);

    // The token's attributes in their order, with the fixed Ids.
    EXPECT_TRUE(podpisana.contains(QRegularExpression(QStringLiteral(
        "<wsse:BinarySecurityToken EncodingType=\"http://docs.oasis-open.org/wss/2004/01/"
        "oasis-200401-wss-soap-message-security-1.0#Base64Binary\" ValueType=\"http://docs.oasis-open.org/wss/2004/01/"
        "oasis-200401-wss-x509-token-profile-1.0#X509v3\" wsu:Id=\"X509-5818C941AFA8F6F42F1549622873707211\">[A-Za-z0-9+/=]+<"))));
    // These are compared as text, so attribute order, line breaks and indentation count as well.
    // The Ids form two links: the ds:Reference URI names the signed Body, and the wsse:Reference
    // URI repeats the wsu:Id of the token above. Changing one end of a link without the other
    // would leave it pointing at nothing.
    for (const char* t : {"<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"SIG-5818C941AFA8F6F42F1549622873709216\">\n  <ds:SignedInfo>",
                          "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>",
                          "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>",
                          "<ds:Reference URI=\"#id-5818C941AFA8F6F42F1549622873707215\">",
                          "<ds:DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>",
                          "<ds:KeyInfo Id=\"KI-5818C941AFA8F6F42F1549622873707212\">\n    <wsse:SecurityTokenReference "
                          "wsu:Id=\"STR-5818C941AFA8F6F42F1549622873707213\">\n      <wsse:Reference "
                          "URI=\"#X509-5818C941AFA8F6F42F1549622873707211\" ValueType=\"http://docs.oasis-open.org/wss/"
                          "2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3\"/>"})
        EXPECT_TRUE(podpisana.contains(QString::fromUtf8(t))) << t << "\n" << podpisana.toStdString();
}

TEST_F(PodpisWSSTest, CertyfikatyIBledy)
{
    const QString koperta = Koperta(s);
    // One signer is used for the whole test on purpose: the later checks depend on what an earlier
    // call left in BledyPodpisu.
    mir::PodpisWSS p;
    // A PKCS#12 file named ".pem" is opened as PKCS#12.
    EXPECT_FALSE(p.PodpiszWSSecurity(c.Plik("pkcs12_nazwany.pem"), p1::kHasloTLS, koperta).isEmpty())
        << p.BledyPodpisu.toStdString();

    const QString brak = c.Plik("nie_ma.p12");
    EXPECT_TRUE(p.PodpiszWSSecurity(brak, p1::kHasloWSS, koperta).isEmpty());
    EXPECT_TRUE(p.BledyPodpisu.startsWith("Błąd podczas wczytywania certyfikatu [" + brak + "]\r\n")) << p.BledyPodpisu.toStdString();
    // Exactly one message: a certificate that cannot be loaded ends the call, with no further
    // error from the signing step.
    EXPECT_EQ(p.BledyPodpisu.count("Błąd podczas"), 1);

    // The next call holds only its own errors.
    EXPECT_TRUE(p.PodpiszWSSecurity(c.Plik("wss.p12"), QStringLiteral("złe hasło"), koperta).isEmpty());
    // The count would be 2 if the message about the missing file had been kept.
    EXPECT_EQ(p.BledyPodpisu.count("Błąd podczas"), 1);
    EXPECT_FALSE(p.BledyPodpisu.contains(brak));
    EXPECT_FALSE(p.PodpiszWSSecurity(c.Plik("wss.p12"), p1::kHasloWSS, koperta).isEmpty());
    // A successful call clears the text too, so an empty BledyPodpisu goes with a signed result.
    EXPECT_TRUE(p.BledyPodpisu.isEmpty());

    // No marked element, or a document type declaration: the signer's message.
    for (const QString& zla : {QString(koperta).replace("wsu:Id=", "wsu:Inne="),
                               "<!DOCTYPE soapenv:Envelope [<!ENTITY x \"y\">]>\n" + koperta}) {
        // Certificate and password are right here, so the refusal comes from the document. The
        // first variant has its wsu:Id attributes renamed, leaving no element marked for signing;
        // the second puts a DOCTYPE before the envelope.
        EXPECT_TRUE(p.PodpiszWSSecurity(c.Plik("wss.p12"), p1::kHasloWSS, zla).isEmpty());
        EXPECT_TRUE(p.BledyPodpisu.startsWith("Błąd podczas generowania CreateXmlDSigSb\r\n")) << p.BledyPodpisu.toStdString();
    }
}

// The placeholders take the station's values, escaped, in any letter case.
TEST_F(PodpisWSSTest, Wypelnianie)
{
    // Contains the three characters that have to be escaped in XML text; unescaped they would
    // break the envelope.
    s.Podmiot.KsiegaRejestrowa = QStringLiteral("000<&>12");
    // The bars are mere separators for the split below, and the placeholders mix lower, mixed and
    // upper case.
    const QString t = s.WypelnijSzablonSAML(QStringLiteral("#data#|#Subject_Id#|#ORGANIZATION_ID#|#function_role#"),
                                            QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    // Four parts, one for each placeholder in the order given. Inside this test the name `c` hides
    // the fixture's certificates.
    const QStringList c = t.split('|');
    ASSERT_EQ(c.size(), 4);
    // Only the start is compared, since more may follow the seconds.
    EXPECT_TRUE(c[0].startsWith("2026-06-15T10:00:00")) << c[0].toStdString();
    EXPECT_TRUE(c[1].endsWith("#1234567")) << c[1].toStdString();
    EXPECT_TRUE(c[2].endsWith("#000&lt;&amp;&gt;12")) << c[2].toStdString();
    EXPECT_EQ(c[3], "medical doctor");
    // The complete template must leave no placeholder behind, which also catches one that was
    // added to the template but not to the filling code.
    EXPECT_FALSE(Koperta(s).contains(QRegularExpression("#[A-Z_]+#")));
}

// ---- the token test against the stand-in ------------------------------------------------------------------

class TokenSAML : public PodpisWSSTest {
protected:
    void SetUp() override
    {
        PodpisWSSTest::SetUp();
        ASSERT_TRUE(platforma.uruchomiony) << platforma.serwer.blad().toStdString();
        p1::Ustaw(s, c, platforma.Host());
    }
    QList<QJsonObject> Zadania() const
    {
        QList<QJsonObject> z;
        for (const QJsonObject& w : platforma.Zadania())
            if (w.value("sciezka").toString() == "/services/ObslugaGenerowanieTokenuSamlWS")
                z << w;
        return z;
    }
    // Header names are compared without regard to case, as HTTP requires, and the first match
    // wins. A missing header gives "<brak>", which keeps it apart from one that was sent empty.
    static QString Naglowek(const QJsonObject& zadanie, const QString& nazwa)
    {
        for (const QJsonValue& n : zadanie.value("naglowki").toArray())
            if (n.toArray().at(0).toString().compare(nazwa, Qt::CaseInsensitive) == 0)
                return n.toArray().at(1).toString();
        return QStringLiteral("<brak>");
    }

    p1::Platforma platforma{c};
};

TEST_F(TokenSAML, ZadanieIPodpisWeryfikowanyCertyfikatemZTokenu)
{
    // The template as a user might have typed it: placeholders in lower case.
    const QString szablon = mir::SzablonTokenuSAML(QStringLiteral("inny.host.test")).replace("#SUBJECT_ID#", "#subject_id#");
    ASSERT_TRUE(s.TestTokenuSAML(6, szablon)) << ::testing::PrintToString(okno.log);
    // The window was asked about the station exactly once, with the number passed to the call.
    EXPECT_EQ(okno.stanowiska, std::vector<int>{6});
    EXPECT_EQ(okno.Wpisy("getXMLTokenSAML"), (std::vector<p1::Wpis>{{"INFO", "getXMLTokenSAML", ""}}));
    const QList<QJsonObject> z = Zadania();
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0].value("metoda").toString(), "POST");
    EXPECT_EQ(Naglowek(z[0], "Content-Type"), "text/xml; charset=utf-8");
    // An empty result means the header was there with no value; had it been absent, "<brak>" would
    // come back.
    EXPECT_EQ(Naglowek(z[0], "SOAPAction"), "");
    const QString tresc = z[0].value("tresc").toString();
    // Both letter cases are searched, because this template contains a lower-case placeholder.
    EXPECT_FALSE(tresc.contains(QRegularExpression("#[a-zA-Z_]+#"))) << tresc.toStdString();
    // The value that replaced the lower-case placeholder, followed directly by the closing tag.
    EXPECT_TRUE(tresc.contains("#1234567<"));

    // The certificate the request carries verifies its signature.
    const QRegularExpressionMatch m =
        QRegularExpression("<wsse:BinarySecurityToken[^>]*>([A-Za-z0-9+/=]+)<").match(tresc);
    ASSERT_TRUE(m.hasMatch());
    const QString pem = katalog.filePath("z_tokenu.pem");
    QFile f(pem);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The token's text is the certificate's DER in base64, so the two marker lines are all it
    // takes to make a PEM file of it.
    f.write("-----BEGIN CERTIFICATE-----\n" + m.captured(1).toLatin1() + "\n-----END CERTIFICATE-----\n");
    f.close();
    EXPECT_TRUE(Weryfikuj(tresc, pem)) << ostatni.toStdString();
}

TEST_F(TokenSAML, NicNieWysylaBezCertyfikatuLubStanowiska)
{
    // With a wrong password the signing fails, and the signer's message becomes the details of the
    // single log entry.
    s.HasloWSS = QStringLiteral("złe hasło");
    EXPECT_FALSE(s.TestTokenuSAML(2, mir::SzablonTokenuSAML("h")));
    ASSERT_EQ(okno.Wpisy("getXMLTokenSAML").size(), 1u);
    EXPECT_TRUE(okno.Wpisy("getXMLTokenSAML")[0].szczegoly.startsWith("Błąd podczas wczytywania certyfikatu ["));

    okno.log.clear();
    // The right password is restored, so that only the refused station can stop the second
    // attempt.
    s.HasloWSS = p1::kHasloWSS;
    // The window's answer about the station is replaced by a refusal. The call then returns false
    // without logging anything.
    okno.stanowisko = [](int) { return false; };
    EXPECT_FALSE(s.TestTokenuSAML(2, mir::SzablonTokenuSAML("h")));
    EXPECT_TRUE(okno.log.empty());
    EXPECT_TRUE(Zadania().isEmpty());
}

}  // namespace
