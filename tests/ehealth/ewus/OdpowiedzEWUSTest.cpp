// Reading the service's answers without a server: fault classification, the check's answer, the status
// text and its colour, and the text between tags.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "data/util/Kolory.h"
#include "ehealth/eWUS.h"

namespace {

/// A client whose answers are read from the given text; no folder, so no files.
struct Klient : eWUS {
    Klient()
    {
        Konfiguracja = [] { return KonfiguracjaEWUS{}; };
        IdSesji = QStringLiteral("S");
        Token = QStringLiteral("T");
    }
    void Bledy(const QString& odpowiedz)
    {
        OstatniaOdpowiedz = odpowiedz;
        SprawdzBledy();
    }
    void Odpowiedz(const QString& odpowiedz, const QString& pesel = QStringLiteral("44051401359"))
    {
        OstatniaOdpowiedz = odpowiedz;
        CzytajOdpowiedz(pesel);
    }
};

QString Fault(const QString& wyjatki, const QString& tekst, bool ns1)
{
    const QString f = ns1 ? QStringLiteral("ns1:faultstring") : QStringLiteral("faultstring");
    return QStringLiteral("<soapenv:Envelope><soapenv:Body><soapenv:Fault><%1>%2</%1><detail>%3</detail>"
                          "</soapenv:Fault></soapenv:Body></soapenv:Envelope>")
        .arg(f, tekst, wyjatki);
}

QString Odpowiedz(const QString& wnetrze, const QString& id = QStringLiteral(" id_operacji=\"OP-7\""))
{
    return QStringLiteral("<soapenv:Envelope><soapenv:Body><ns3:executeServiceReturn><ns2:status_cwu_odp "
                          "data_czas_operacji=\"x\"%1>%2</ns2:status_cwu_odp></ns3:executeServiceReturn>"
                          "</soapenv:Body></soapenv:Envelope>")
        .arg(id, wnetrze);
}

QString Osoba(int cwu, int ubezp, const QString& extra = {}, const QString& dn = {},
              const QString& nazwisko = QStringLiteral("Nowak"))
{
    return QStringLiteral("<ns2:status_cwu>%1</ns2:status_cwu><ns2:osoba><ns2:imie>Jan</ns2:imie><ns2:nazwisko>%5"
                          "</ns2:nazwisko><ns2:status_ubezp%4>%2</ns2:status_ubezp>%3</ns2:osoba>")
        .arg(cwu)
        .arg(ubezp)
        .arg(extra, dn, nazwisko);
}

QString Info(const QString& kod, const QString& wartosc)
{
    return QStringLiteral("<ns2:informacje_dodatkowe><ns2:informacja kod=\"%1\" poziom=\"W\" wartosc=\"%2\"/>"
                          "</ns2:informacje_dodatkowe>")
        .arg(kod, wartosc);
}

}  // namespace

TEST(BledyEWUS, KazdyWyjatekISesja)
{
    struct Przypadek {
        QString odpowiedz;
        QString opis;
        bool ponow;
    } przypadki[] = {
        {Fault("AuthenticationException", "zle", true),
         "AuthenticationException – brak uwierzytelnienia – wymagane jest ponowne logowanie do systemu. Sprawdź dane "
         "do logowania.\nzle",
         false},
        {Fault("AuthorizationException", "", false), "AuthorizationException – brak autoryzacji ", false},
        {Fault("ServiceException", "s", false), "ServiceException – błąd generowany przez serwis\ns", false},
        {Fault("AuthTokenException", "t", false),
         "AuthTokenException – brak lub niepoprawny token autoryzacyjny – wymagane ponowne logowanie do systemu. "
         "Kliknij ponownie przycisk Sprawdź.\nt",
         true},
        {Fault("ServerException", "x", false), "ServerException – nieznany błąd serwera\nx", false},
        {Fault("InputException", "p", false),
         "InputException – błąd w parametrach wejściowych dla komunikatu (brak lub błędny numer PESEL)\np", false},
        {Fault("SessionException", "s", false),
         "SessionException – błąd sesji - wymagane ponowne logowanie do systemu. Kliknij ponownie przycisk Sprawdź.\ns",
         true},
        // Both session faults: the last in the table wins.
        {Fault("SessionException AuthTokenException", "", false),
         "SessionException – błąd sesji - wymagane ponowne logowanie do systemu. Kliknij ponownie przycisk Sprawdź.",
         true},
        {"", "Błąd komunikacja z serwerem eWUŚ. Sprawdź działanie sieci Internet!", false},
        // The name counts wherever it stands.
        {"<a>ServiceException</a>", "ServiceException – błąd generowany przez serwis", false},
        // The namespaced fault text comes first; Polish letters in it are restored.
        {"<ns1:faultstring>B&amp;#322;&amp;#261;d</ns1:faultstring><faultstring>inny</faultstring>ServerException",
         "ServerException – nieznany błąd serwera\nBłąd", false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.odpowiedz.toStdString());
        Klient k;
        k.Bledy(p.odpowiedz);
        EXPECT_TRUE(k.Blad());
        EXPECT_EQ(k.OpisBledu(), p.opis);
        EXPECT_EQ(k.PonowLogowanie, p.ponow);
        EXPECT_EQ(k.IdSesji.isEmpty(), p.ponow);
        EXPECT_EQ(k.Token.isEmpty(), p.ponow);
    }
    Klient k;
    k.Bledy(QStringLiteral("<ok/>"));
    EXPECT_FALSE(k.Blad());
    EXPECT_TRUE(k.OpisBledu().isEmpty());
}

TEST(OdpowiedzEWUS, PrzypadkiBrzegowe)
{
    struct Przypadek {
        const char* opis;
        QString odpowiedz;
        QString status;       // separator ":"
        QString statusPusty;  // empty separator
        TColor kolor;
        bool anulowany, jest, brak;
    } przypadki[] = {
        {"-1 sets only the cancelled flag", Odpowiedz(QStringLiteral("<ns2:status_cwu>-1</ns2:status_cwu>") + Osoba(1, 1)
                                                      + QStringLiteral("<x>0</status_cwu>")),
         "PESEL anulowany", "PESEL anulowany", clRed, true, false, false},
        {"UKR-DOROSLY", Odpowiedz(Osoba(1, 1, Info("UKR", "UKR-DOROSLY"))), "ograniczone uprawnienia: UKR-DOROSLY",
         "ograniczone uprawnienia UKR-DOROSLY", clFuchsia, false, true, false},
        {"UKR-DZIECKO", Odpowiedz(Osoba(1, 1, Info("UKR", "UKR-DZIECKO"))), "ograniczone uprawnienia: UKR-DZIECKO",
         "ograniczone uprawnienia UKR-DZIECKO", clFuchsia, false, true, false},
        {"UKR alone", Odpowiedz(Osoba(1, 1, Info("UKR", "T"))), "uprawnienia: UKR-DZIECKO lub UKR-DOROSLY",
         "uprawnienia UKR-DZIECKO lub UKR-DOROSLY", clFuchsia, false, true, false},
        {"not insured", Odpowiedz(Osoba(1, 0)), "osoba bez uprawnień", "osoba bez uprawnień", clRed, false, true, false},
        {"DN", Odpowiedz(Osoba(1, 1, {}, QStringLiteral(" ozn_rec=\"DN\""))), "uprawnienie do świadczeń DN",
         "uprawnienie do świadczeń DN", 0xEEFFDD, false, true, false},
        {"insured", Odpowiedz(Osoba(1, 1)), "uprawnienie do świadczeń", "uprawnienie do świadczeń", 0xEEFFDD, false,
         true, false},
        {"not in the register", Odpowiedz(QStringLiteral("<ns2:status_cwu>0</ns2:status_cwu>")), "brak osoby w CWU",
         "brak osoby w CWU", clRed, false, false, true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Klient k;
        k.Odpowiedz(p.odpowiedz);
        ASSERT_FALSE(k.Blad());
        EXPECT_EQ(k.IdOperacji(), QStringLiteral("OP-7"));
        EXPECT_EQ(k.OpisStatusu(QStringLiteral(":")), p.status);
        EXPECT_EQ(k.OpisStatusu(QString()), p.statusPusty);
        EXPECT_EQ(k.KolorStatusu(p.status), p.kolor);
        EXPECT_EQ(k.PeselAnulowany, p.anulowany);
        EXPECT_EQ(k.JestWCWU, p.jest);
        EXPECT_EQ(k.BrakWCWU, p.brak);
    }
    // An answer without a status is no answer: an empty status must not pass for one.
    Klient k;
    k.Odpowiedz(Odpowiedz(QString()));
    EXPECT_TRUE(k.Blad());
    EXPECT_TRUE(k.OpisBledu().startsWith(QStringLiteral("Nie można odczytać odpowiedzi serwera eWUŚ: brak statusu osoby.")))
        << k.OpisBledu().toStdString();
}

TEST(OdpowiedzEWUS, NazwiskaIInformacjeDodatkowe)
{
    Klient k;
    // 378 and 380, a once-escaped reference, an unlisted letter, the dash as a hyphen.
    k.Odpowiedz(Odpowiedz(Osoba(1, 1,
                                QStringLiteral("<ns2:informacje_dodatkowe><ns2:informacja kod=\"UKR\" wartosc=\"UKR-DOROSLY\"/>"
                                               "<ns2:informacja kod=\"UWAGA\" wartosc=\"M&amp;#252;ller &amp;#8211; "
                                               "zg&amp;#322;oszony\"/></ns2:informacje_dodatkowe>"),
                                {}, QStringLiteral("Gw&amp;#378;d&amp;#380; &#378; M&amp;#252;ller &amp;#7; &amp;#x41;"))));
    EXPECT_EQ(k.NazwiskoOsoby, QStringLiteral("Gwźdż &#378; Müller &amp;#7; &amp;#x41;"));
    EXPECT_EQ(k.InformacjeDodatkoweKody,
              QStringLiteral("\r\nUKR: UKR-DOROSLY\r\nUWAGA: Müller - zgłoszony"));
    EXPECT_EQ(k.InformacjeDodatkowe(), QStringLiteral("UWAGA Müller - zgłoszony"));
    EXPECT_EQ(k.OpisStatusu(QStringLiteral(":")), QStringLiteral("ograniczone uprawnienia: UKR-DOROSLY"));

    // Information without pairs comes out empty.
    Klient bez;
    bez.Odpowiedz(Odpowiedz(Osoba(1, 1, QStringLiteral("<ns2:informacje_dodatkowe>tekst</ns2:informacje_dodatkowe>"))));
    EXPECT_TRUE(bez.InformacjeDodatkoweKody.isEmpty());
    EXPECT_TRUE(bez.InformacjeDodatkowe().isEmpty());
}

TEST(OdpowiedzEWUS, BrakIdOperacji)
{
    Klient k;
    k.Odpowiedz(Odpowiedz(Osoba(1, 1), QString()));
    EXPECT_TRUE(k.Blad());
    EXPECT_EQ(k.OpisBledu(), QStringLiteral("Brak pola: [id_operacji]"));
    EXPECT_TRUE(k.ImieOsoby.isEmpty());
    EXPECT_TRUE(k.OpisStatusu(QStringLiteral(":")).isEmpty());
}

TEST(TekstMiedzyZnacznikami, Przypadki)
{
    struct Przypadek {
        QString tekst, otwarcie, zamkniecie, wynik;
    } przypadki[] = {
        {"<a>x</a>", "<a>", "</a>", "x"},
        {"x</a>", "<a>", "</a>", ""},           // closing tag without its opening tag
        {"<a>x", "<a>", "</a>", ""},            // opening tag without its closing tag
        {"</a><a>x</a>", "<a>", "</a>", ""},    // the closing tag comes first
        {"<a>&amp;#261;&amp;#260;&amp;#281;&amp;#280;&amp;#243;&amp;#211;&amp;#347;&amp;#346;&amp;#322;&amp;#321;"
         "&amp;#380;&amp;#379;&amp;#378;&amp;#377;&amp;#263;&amp;#262;&amp;#324;&amp;#323;&amp;#8211;</a>",
         "<a>", "</a>", "ąĄęĘóÓśŚłŁżŻźŹćĆńŃ-"},
        {"<a>&amp;#233;&amp;#0;&amp;#127;&amp;#55296;&amp;#99999999;&amp;#;</a>", "<a>", "</a>",
         "é&amp;#0;&amp;#127;&amp;#55296;&amp;#99999999;&amp;#;"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(eWUS::TekstMiedzyZnacznikami(p.tekst, p.otwarcie, p.zamkniecie), p.wynik) << p.tekst.toStdString();
}

TEST(KolorStatusu, KazdyTekst)
{
    Klient k;
    const std::pair<const char*, TColor> kolory[] = {
        {"brak osoby w CWU", 0x0000FF},
        {"PESEL anulowany", 0x0000FF},
        {"osoba bez uprawnień", 0x0000FF},
        {"ograniczone uprawnienia: UKR-DZIECKO", 0xFF00FF},
        {"ograniczone uprawnienia: UKR-DOROSLY", 0xFF00FF},
        {"uprawnienia: UKR-DZIECKO lub UKR-DOROSLY", 0xFF00FF},
        {"uprawnienie do świadczeń DN", 0xEEFFDD},
        {"uprawnienie do świadczeń", 0xEEFFDD},
        {"ograniczone uprawnienia UKR-DOROSLY", 0xFF000018},
        {"", 0xFF000018},
        {"Uprawnienie do świadczeń", 0xFF000018},
    };
    for (const auto& [tekst, kolor] : kolory)
        EXPECT_EQ(k.KolorStatusu(QString::fromUtf8(tekst)), kolor) << tekst;
    EXPECT_EQ(KolorQt(0xEEFFDD), QColor(221, 255, 238));
}

TEST(NazwaPlikuOdpowiedzi, ZTekstuStatusuIIdOperacji)
{
    Klient k;
    k.Odpowiedz(Odpowiedz(Osoba(1, 1, Info("UKR", "UKR-DOROSLY")), QStringLiteral(" id_operacji=\"A1/..\\b:c\"")));
    EXPECT_EQ(k.NazwaPlikuOdpowiedzi(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
              QStringLiteral("44051401359_2026-03-04-05-06-07_ograniczone uprawnienia UKR-DOROSLY_A1..bc.xml"));
}
