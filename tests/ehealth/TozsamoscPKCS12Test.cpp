// The station's certificate files through the one loader, and the lines the exchange logs for them.
#include "SerwerP1.h"

#include "ehealth/TozsamoscPKCS12.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace {

using p1::Certyfikaty;

// Gives the subject's common name as text. The buffer starts zeroed because OpenSSL leaves it
// untouched when the name has no CN, and the helper then returns an empty string.
QString NazwaZwykla(x509_st* x)
{
    char cn[256] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(x), NID_commonName, cn, sizeof cn);
    return QString::fromUtf8(cn);
}

TEST(TozsamoscPKCS12, TabelaPlikow)
{
    Certyfikaty& c = Certyfikaty::Wspolne();
    ASSERT_TRUE(c.gotowe) << "openssl could not make the certificates";
    // One row is one file, the password tried and the outcome. On rows that expect an error, lisc
    // and lancuch stay empty and are not compared.
    struct Przypadek {
        const char* opis;
        QString plik;
        QString haslo;
        QString blad;             // empty: loads
        QString lisc;             // CN of the leaf
        QStringList lancuch;      // CNs of the others, in file order
    };
    const QString h = p1::kHasloTLS;
    const std::vector<Przypadek> przypadki = {
        {"nowoczesny PFX", c.Plik("tls.p12"), h, {}, "Stanowisko TLS", {}},
        {"PFX -legacy (RC2/3DES)", c.Plik("stary.p12"), h, {}, "Stanowisko TLS", {}},
        {"PKCS#12 nazwany .pem", c.Plik("pkcs12_nazwany.pem"), h, {}, "Stanowisko TLS", {}},
        {"lancuch 3", c.Plik("lancuch3.p12"), h, {}, "Lisc", {"Posredni", "CA testowe"}},
        {"prawdziwy PEM", c.Plik("prawdziwy.pem"), h, "Plik nie jest certyfikatem w formacie PKCS#12.", {}, {}},
        {"bledne haslo", c.Plik("tls.p12"), "inne", "Błędne hasło certyfikatu.", {}, {}},
        {"brak pliku", c.Plik("nie_ma.p12"), h, "Brak pliku certyfikatu: " + c.Plik("nie_ma.p12"), {}, {}},
        {"bez klucza", c.Plik("bez_klucza.p12"), h, "Plik certyfikatu nie zawiera klucza prywatnego.", {}, {}},
        {"klucz EC", c.Plik("ec.p12"), h, "Klucz certyfikatu nie jest kluczem RSA.", {}, {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A new object for each row, so a key left by one file cannot make the next row pass.
        mir::TozsamoscPKCS12 t;
        const bool ok = t.Wczytaj(p.plik, p.haslo);
        EXPECT_EQ(ok, p.blad.isEmpty());
        EXPECT_EQ(t.Blad(), p.blad);
        EXPECT_EQ(t.Wczytana(), ok);
        // A failed load must leave nothing behind. The continue also keeps the null key and
        // certificate away from the OpenSSL calls below.
        if (!ok) {
            EXPECT_EQ(t.Klucz(), nullptr);
            EXPECT_EQ(t.Certyfikat(), nullptr);
            EXPECT_TRUE(t.Lancuch().empty());
            continue;
        }
        ASSERT_NE(t.Klucz(), nullptr);
        ASSERT_NE(t.Certyfikat(), nullptr);
        EXPECT_EQ(EVP_PKEY_get_base_id(t.Klucz()), EVP_PKEY_RSA);
        // The result is 1 when the certificate's public key belongs to this private key. In the
        // file of three certificates this shows that the leaf was taken and not one of its
        // issuers.
        EXPECT_EQ(X509_check_private_key(t.Certyfikat(), t.Klucz()), 1);
        EXPECT_EQ(NazwaZwykla(t.Certyfikat()), p.lisc);
        QStringList lancuch;
        for (x509_st* x : t.Lancuch())
            lancuch << NazwaZwykla(x);
        EXPECT_EQ(lancuch, p.lancuch);
        // The validity line comes from the loaded leaf: two days left, less a little.
        EXPECT_TRUE(t.Waznosc("TLS").startsWith("TLS - certyfikat ważny do dnia: ")) << t.Waznosc("TLS").toStdString();
        // Just under 48 hours holds one full day, so the expected count is 1 and not 2.
        EXPECT_TRUE(t.Waznosc("TLS").endsWith(" zostało dni: 1")) << t.Waznosc("TLS").toStdString();
    }
}

TEST(TozsamoscPKCS12, NowyOdczytNieZostawiaPoprzedniego)
{
    Certyfikaty& c = Certyfikaty::Wspolne();
    ASSERT_TRUE(c.gotowe);
    mir::TozsamoscPKCS12 t;
    ASSERT_TRUE(t.Wczytaj(c.Plik("lancuch3.p12"), p1::kHasloTLS));
    // The same file with a wrong password, on an object that already holds a key and two issuers.
    // Both must be gone after the failure, or a caller could go on using the earlier identity.
    EXPECT_FALSE(t.Wczytaj(c.Plik("lancuch3.p12"), "zle"));
    EXPECT_EQ(t.Klucz(), nullptr);
    EXPECT_TRUE(t.Lancuch().empty());
}

// The exchange's lines for a certificate that does not load, and the validity line once per visit.
TEST(TozsamoscPKCS12, WierszeLoguCertyfikatow)
{
    Certyfikaty& c = Certyfikaty::Wspolne();
    ASSERT_TRUE(c.gotowe);
    p1::OknoTestowe okno;
    mir::SesjaZM s(okno);
    p1::Ustaw(s, c, "127.0.0.1:1");

    s.HasloTLS = "zle";
    EXPECT_FALSE(s.UstawCertyfikatTLS(s.KlientHttp));
    EXPECT_FALSE(s.KlientHttp.MaCertyfikat());
    s.PlikWSS = c.Plik("ec.p12");
    // The password is right here, so the refusal comes from the EC key and not from opening the
    // file.
    s.HasloWSS = p1::kHasloTLS;
    EXPECT_FALSE(s.UtworzTokenJWT());
    EXPECT_TRUE(s.TokenJWT.isEmpty());
    ASSERT_EQ(okno.log.size(), 2u);
    // The details are a heading, a CRLF and the loader's own error text. The TLS failure is logged
    // as INFO, the WSS one as ERROR.
    EXPECT_EQ(okno.log[0], (p1::Wpis{"INFO", "Certyfikat TLS", "Load TLS\r\nBłędne hasło certyfikatu."}));
    EXPECT_EQ(okno.log[1], (p1::Wpis{"ERROR", "Certyfikat WSS", "Load WSS\r\nKlucz certyfikatu nie jest kluczem RSA."}));

    okno.log.clear();
    s.HasloTLS = p1::kHasloTLS;
    EXPECT_TRUE(s.UstawCertyfikatTLS(s.KlientHttp));
    // The second call succeeds too but adds no line, hence one entry in the log below. The earlier
    // failed attempt has not used up that line.
    EXPECT_TRUE(s.UstawCertyfikatTLS(s.KlientHttp));
    EXPECT_TRUE(s.KlientHttp.MaCertyfikat());
    ASSERT_EQ(okno.log.size(), 1u);
    EXPECT_EQ(okno.log[0].tekst, "Certyfikat TLS");
    EXPECT_TRUE(okno.log[0].szczegoly.startsWith("TLS - certyfikat ważny do dnia: "));
    s.KlientHttp.Zamknij();
    EXPECT_FALSE(s.KlientHttp.MaCertyfikat());
}

}  // namespace
