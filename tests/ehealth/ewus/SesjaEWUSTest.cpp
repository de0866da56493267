// The client against the stand-in service: logins by domain and type, the one-time code, escaping, the
// session's faults and the repeat, log-out, and the answers of real checks.
#include "shell/Ustawienia.h"
#include "shell/PolaUstawien.h"
#include "ehealth/ewus/SerwerEWUS.h"

#include <QtCore/QDateTime>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>

#include "data/net/Http_manager.h"
#include "data/util/Kolory.h"

#include <sys/stat.h>

using namespace ewustest;

namespace {

// A list of pairs keeps the order and any repeated name, so a login can be compared position by
// position with what was expected.
QList<std::pair<QString, QString>> Pozycje(const QJsonObject& z)
{
    QList<std::pair<QString, QString>> p;
    for (const QJsonValue& v : z.value(QStringLiteral("pozycje")).toArray())
        p << std::pair{v.toArray().at(0).toString(), v.toArray().at(1).toString()};
    return p;
}

// Its length matters: a check is repeated after a session fault for 11 characters, and not for 10.
const QString kPeselOK = QStringLiteral("44051401359");

/// The permission bits of a file.
int Uprawnienia(const QString& plik)
{
    // The mask removes the file type but keeps the set-id and sticky bits, so a comparison with
    // 0600 rules those out as well. A file that cannot be examined gives -1, which equals no valid
    // mode.
    struct stat st {};
    return ::stat(QFile::encodeName(plik).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

}  // namespace

TEST(KodTOTP, ZgodnyZOathtoolISerwerem)
{
    for (const qint64 chwila : {qint64(59), qint64(1111111109), qint64(1797249600), qint64(1797249629)}) {
        // The time is handed over as UTC text, so the time zone of the machine does not shift the
        // step.
        const QString oath =
            QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("oathtool"),
                                                      {QStringLiteral("--totp"), QStringLiteral("-b"),
                                                       QStringLiteral("-N"),
                                                       QDateTime::fromSecsSinceEpoch(chwila, Qt::UTC)
                                                               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                           + QStringLiteral(" UTC"),
                                                       kSekret}))
                .trimmed();
        // Without this check, empty outputs could agree with each other and pass as equal codes.
        EXPECT_EQ(oath.size(), 6);
        EXPECT_EQ(KodSerwera(kSekret, chwila), oath) << chwila;
        EXPECT_EQ(mir::KodTOTPNaChwile(kSekret, chwila), oath) << chwila;
    }
}

// A class of its own gives these tests their own suite, for which the certificate is made before
// the first test and deleted after the last.
class Logowanie : public SerwerEWUS {};

TEST_F(Logowanie, PozycjeWedlugOddzialuTypuIIdentyfikatora)
{
    Uruchom();
    // For these domains the login carries neither a type nor an identifier; "06" is added below as
    // a domain that does need them.
    const QStringList bezTypu = {"02", "03", "07", "10", "13", "14", "15", "16"};
    int n = 0;
    for (const QString& domena : bezTypu + QStringList{QStringLiteral("06")}) {
        for (const QString& typ : {QStringLiteral("SWD"), QStringLiteral("LEK")}) {
            for (const QString& id : {QString(), QStringLiteral("12345")}) {
                SCOPED_TRACE((domena + u'/' + typ + u'/' + id).toStdString());
                // Starts from the client's present data, so the login, password and secret stay
                // and just the three fields under test vary.
                DaneLogowaniaEWUS d = klient.DaneLogowania();
                d.Domena = domena;
                d.TypUzytkownika = typ;
                d.IdentyfikatorUzytkownika = id;
                klient.UstawDaneLogowania(d);
                // After this call with a true second argument the next check is expected to log in
                // again, which gives each combination a login request of its own to look at.
                klient.UstawPlatforme(false, true);
                klient.SprawdzUbezpieczenie(QStringLiteral("TEST"));
                EXPECT_FALSE(klient.Blad()) << klient.OpisBledu().toStdString();
                EXPECT_TRUE(klient.KodOdpowiedziOK());
                EXPECT_EQ(klient.OpisStatusu(), QStringLiteral("Użytkownik został prawidłowo zalogowany."));
                // The exact lengths show that the session and the token were each taken whole from
                // the answer and not swapped.
                EXPECT_EQ(klient.IdSesji.size(), 32);
                EXPECT_EQ(klient.Token.size(), 22);
                const QList<QJsonObject> z = Zadania();
                ASSERT_FALSE(z.isEmpty());
                QList<std::pair<QString, QString>> oczekiwane = {
                    {"login", "lekarz"}, {"domain", domena}, {"mfaTotp", mir::KodTOTP(kSekret)}};
                // Outside the listed domains the type always follows. SWD then sends its
                // identifier even when it is empty, while LEK sends it only when there is one, so
                // LEK without an identifier makes 4 items and the other three combinations 5.
                if (!bezTypu.contains(domena)) {
                    oczekiwane.append({"type", typ});
                    if (typ == QLatin1String("SWD"))
                        oczekiwane.append({"idntSwd", id});
                    else if (!id.isEmpty())
                        oczekiwane.append({"idntLek", id});
                }
                const QList<std::pair<QString, QString>> wyslane = Pozycje(z.last());
                // Must stop the test on a difference, because the loop below indexes both lists by
                // the length of one.
                ASSERT_EQ(wyslane.size(), oczekiwane.size());
                for (int i = 0; i < wyslane.size(); ++i) {
                    EXPECT_EQ(wyslane[i].first, oczekiwane[i].first);
                    // The code may have moved on by one step between the login and this line.
                    if (oczekiwane[i].first != QLatin1String("mfaTotp"))
                        EXPECT_EQ(wyslane[i].second, oczekiwane[i].second);
                }
                EXPECT_TRUE(z.last().value(QStringLiteral("totp_ok")).toBool());
                // The header's value is a pair of quotes with nothing between them, not a missing
                // header.
                EXPECT_EQ(z.last().value(QStringLiteral("soapaction")).toString(), QStringLiteral("\"\""));
                EXPECT_EQ(z.last().value(QStringLiteral("typ")).toString(), QStringLiteral("text/xml; charset=utf-8"));
                ++n;
            }
        }
    }
    // 9 domains times 2 types times 2 identifiers make 36 logins. The first has no earlier session
    // to end and the last session stays open, hence one log-out fewer below.
    EXPECT_EQ(n, 36);
    EXPECT_TRUE(Uwagi().isEmpty()) << Uwagi().join(u'\n').toStdString();
    // Each reconfiguration with the account changed logged the earlier session out first.
    EXPECT_EQ(Rodzaje().count(QStringLiteral("logout")), 35);
    // The secret was set throughout, so the user must not have been asked for a code.
    EXPECT_EQ(pytanOKod, 0);
}

TEST_F(Logowanie, ZnakiSpecjalneWLoginieIHasleDochodzaJakWpisane)
{
    // The login contains a marker that looks like the password's place in a template, and the
    // password one like the domain's. If the request were filled in by replacing one marker after
    // another, the text put in first would be changed by a later step.
    const QString login = QStringLiteral("dr&<\"nowak'>#PASSWORD#");
    const QString haslo = QStringLiteral("p&<>\"'x#DOMAIN#&amp;");
    Uruchom(login, haslo);
    klient.SprawdzUbezpieczenie(QStringLiteral("TEST"));
    EXPECT_FALSE(klient.Blad()) << klient.OpisBledu().toStdString();
    const QJsonObject z = Zadania().value(0);
    EXPECT_EQ(z.value(QStringLiteral("haslo")).toString(), haslo);
    EXPECT_EQ(Pozycje(z).value(0).second, login);
    const QString tresc = z.value(QStringLiteral("tresc")).toString();
    // The body itself is escaped exactly once: the "&amp;" that was typed becomes "&amp;amp;", and
    // the marker inside the password stays as it is.
    EXPECT_TRUE(tresc.contains(QStringLiteral("<password>p&amp;&lt;&gt;&quot;&apos;x#DOMAIN#&amp;amp;</password>")))
        << tresc.toStdString();
    EXPECT_TRUE(Uwagi().isEmpty()) << Uwagi().join(u'\n').toStdString();
}

TEST_F(Logowanie, KodZSekretuWpisanyIAnulowany)
{
    Uruchom();
    // From the secret: no box.
    klient.SprawdzUbezpieczenie(QStringLiteral("TEST"));
    EXPECT_FALSE(klient.Blad());
    EXPECT_EQ(pytanOKod, 0);

    // No secret: the code is typed in the box, with blanks around it.
    klient.UstawPlatforme(false, true);
    // With the secret gone the client has to ask for the code, which the fixture answers from
    // `wpisanyKod` while counting the questions.
    klient.SekretTOTP.clear();
    wpisanyKod = QStringLiteral(" ") + KodSerwera(kSekret, QDateTime::currentSecsSinceEpoch()) + QStringLiteral(" ");
    klient.SprawdzUbezpieczenie(QStringLiteral("TEST"));
    EXPECT_FALSE(klient.Blad()) << klient.OpisBledu().toStdString();
    EXPECT_EQ(pytanOKod, 1);
    EXPECT_TRUE(Zadania().last().value(QStringLiteral("totp_ok")).toBool());

    // Cancelled, or left empty: nothing is sent and the check ends at once.
    for (const bool anuluj : {true, false}) {
        klient.UstawPlatforme(false, true);
        // Counted after the reset, so that a log-out the reset may send is not taken for a request
        // of the check.
        const int przed = Zadania().size();
        anulujKod = anuluj;
        // The cancelled case supplies a well-formed code, so refusing the box must be enough to
        // stop. The other case confirms the box with blanks, which count as no code once trimmed.
        wpisanyKod = anuluj ? QStringLiteral("123456") : QStringLiteral("  ");
        klient.SprawdzUbezpieczenie(kPeselOK);
        EXPECT_TRUE(klient.Blad());
        EXPECT_EQ(klient.OpisBledu(), QStringLiteral("Nie podano kodu TOTP – logowanie do eWUŚ przerwane."));
        EXPECT_EQ(Zadania().size(), przed) << "no request at all";
        EXPECT_TRUE(klient.IdSesji.isEmpty());
    }

    // A wrong code is the service's authentication fault.
    anulujKod = false;
    // Guards against the rare moment when 000000 is the right code: then 111111 is used, so the
    // typed code is wrong for the step just computed.
    wpisanyKod = QStringLiteral("000000") == KodSerwera(kSekret, QDateTime::currentSecsSinceEpoch())
                     ? QStringLiteral("111111")
                     : QStringLiteral("000000");
    klient.SprawdzUbezpieczenie(QStringLiteral("TEST"));
    EXPECT_TRUE(klient.Blad());
    EXPECT_TRUE(klient.OpisBledu().startsWith(QStringLiteral("AuthenticationException – brak uwierzytelnienia")));
}

TEST_F(Logowanie, ZleHasloZapisujeLoginError)
{
    Uruchom();
    klient.Haslo = QStringLiteral("zle");
    klient.SprawdzUbezpieczenie(kPeselOK);
    EXPECT_TRUE(klient.Blad());
    EXPECT_EQ(klient.OpisBledu(),
              QStringLiteral("AuthenticationException – brak uwierzytelnienia – wymagane jest ponowne logowanie do "
                             "systemu. Sprawdź dane do logowania.\nNieprawidłowy login lub hasło"));
    // A real PESEL was given, yet no check may follow the failed login, nor a second attempt at
    // logging in.
    EXPECT_EQ(Rodzaje(), QStringList{QStringLiteral("login")});
    const QString plik = QDir(folder).filePath(QStringLiteral("login_error.xml"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tresc = f.readAll();
    EXPECT_TRUE(tresc.contains("AuthenticationException"));
    // The answer is saved with a line end added after it, in the same form that the test of cut
    // answers compares in full.
    EXPECT_TRUE(tresc.endsWith("\r\n"));
    // Only the file's owner may read or write the saved answer.
    EXPECT_EQ(Uprawnienia(plik), 0600);
}

TEST_F(Logowanie, BrakSesjiWOdpowiedzi)
{
    Uruchom();
    Tryb(QStringLiteral("zla_sesja"));
    klient.SprawdzUbezpieczenie(kPeselOK);
    EXPECT_TRUE(klient.Blad());
    // The login ends without a session to work with, so the client has to stop here rather than
    // send a check that carries an empty one.
    EXPECT_EQ(klient.OpisBledu(), QStringLiteral("Brak informacji o Sesji oraz Tokenie!"));
    EXPECT_EQ(Rodzaje(), QStringList{QStringLiteral("login")});
}

TEST_F(Logowanie, AdresSerweraZUstawien)
{
    Uruchom();
    // Each refusal names its own field, and why (the entry's form is the settings' own test).
    const auto zly = [](const QString& wpis, const QString& pole) {
        // Takes the expected text from the parser of the settings themselves, so this test fixes
        // which field is blamed without repeating the wording.
        return mir::CzytajWpisHosta(wpis, QString(), mir::KartaEWUS, pole).blad;
    };
    struct Przypadek {
        QString serwer, ns, blad;
    } przypadki[] = {
        {"", kNs,
         QStringLiteral("Nie ustawiono adresu serwera eWUŚ. ") + mir::MiejsceUstawienia(mir::KartaEWUS, mir::PoleSerweraEWUS)},
        {"127.0.0.1:1", "",
         QStringLiteral("Nie ustawiono adresu przestrzeni nazw eWUŚ. ")
             + mir::MiejsceUstawienia(mir::KartaEWUS, mir::PoleSerweraNSEWUS)},
        {"http://ewus.example", kNs, zly("http://ewus.example", mir::PoleSerweraEWUS)},
        {"ewus.example/x", kNs, zly("ewus.example/x", mir::PoleSerweraEWUS)},
        {"u@ewus.example", kNs, zly("u@ewus.example", mir::PoleSerweraEWUS)},
        {"ewus .example", kNs, zly("ewus .example", mir::PoleSerweraEWUS)},
        {"127.0.0.1:1", "ns/x", zly("ns/x", mir::PoleSerweraNSEWUS)},
    };
    for (const Przypadek& p : przypadki) {
        // The case is held by reference, which is fine because the function is replaced in the
        // next round and once more after the loop, before another check is made. It sets no folder
        // or certificate, since none of these entries may lead to a connection.
        klient.Konfiguracja = [&p] {
            KonfiguracjaEWUS k;
            k.Serwer = p.serwer;
            k.SerwerNS = p.ns;
            return k;
        };
        klient.SprawdzUbezpieczenie(kPeselOK);
        EXPECT_TRUE(klient.Blad());
        EXPECT_EQ(klient.OpisBledu(), p.blad);
    }
    // Refused entries must be caught before anything is sent, the log-in included.
    EXPECT_TRUE(Zadania().isEmpty());
    // The service's https address stands for its host.
    klient.Konfiguracja = [this] {
        KonfiguracjaEWUS k;
        // The scheme and a closing slash are accepted for https, in contrast to the http address
        // and the address with a path refused above.
        k.Serwer = QStringLiteral("https://") + Host() + QLatin1Char('/');
        k.SerwerNS = kNs;
        k.Folder = folder;
        k.PlikCA = cert->cert;
        return k;
    };
    klient.SprawdzUbezpieczenie(kPeselOK);
    EXPECT_FALSE(klient.Blad()) << klient.OpisBledu().toStdString();
    EXPECT_FALSE(Zadania().isEmpty());
    EXPECT_EQ(eWUS::DomenaFunduszu(QStringLiteral("ewus.fundusz.example:8443")), QStringLiteral("fundusz.example"));
    EXPECT_EQ(eWUS::DomenaFunduszu(QStringLiteral("127.0.0.1:8443")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(eWUS::DomenaFunduszu(QStringLiteral("[::1]:8443")), QStringLiteral("::1"));
    EXPECT_EQ(eWUS::DomenaFunduszu(QStringLiteral("localhost")), QStringLiteral("localhost"));
}

class Sprawdzenie : public SerwerEWUS {};

TEST_F(Sprawdzenie, OdpowiedziSerwisuWedlugPeselu)
{
    Uruchom();
    struct Przypadek {
        const char* pesel;
        QString status;
        TColor kolor;
        QString imie, nazwisko, dodatkowe;
    } przypadki[] = {
        {"44051401359", "uprawnienie do świadczeń", 0xEEFFDD, "Józef", "Gwźdż", ""},
        {"02070803628", "uprawnienie do świadczeń DN", 0xEEFFDD, "Anna", "Kowalska", ""},
        {"76020512342", "ograniczone uprawnienia: UKR-DOROSLY", clFuchsia, "Olena", "Szewczenko", ""},
        {"15211204350", "ograniczone uprawnienia: UKR-DZIECKO", clFuchsia, "Petro", "Bondarenko", ""},
        {"90090515836", "uprawnienia: UKR-DZIECKO lub UKR-DOROSLY", clFuchsia, "Taras", "Melnyk", ""},
        {"81010200134", "osoba bez uprawnień", clRed, "Jan", "Nowak", "UWAGA Pacjent zadeklarował ubezpieczenie"},
        {"60010100125", "PESEL anulowany", clRed, "", "", ""},
        {"99999999999", "brak osoby w CWU", clRed, "", "", ""},
    };
    // The same client is used throughout, and the order matters: the cancelled PESEL comes right
    // after Jan Nowak and expects empty names and information, which fails if anything of the
    // earlier person is left over.
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.pesel);
        klient.SprawdzUbezpieczenie(QLatin1String(p.pesel));
        ASSERT_FALSE(klient.Blad()) << klient.OpisBledu().toStdString();
        EXPECT_EQ(klient.OpisStatusu(QStringLiteral(":")), p.status);
        EXPECT_EQ(klient.KolorStatusu(klient.OpisStatusu(QStringLiteral(":"))), p.kolor);
        EXPECT_EQ(klient.ImieOsoby, p.imie);
        EXPECT_EQ(klient.NazwiskoOsoby, p.nazwisko);
        EXPECT_EQ(klient.InformacjeDodatkowe(), p.dodatkowe);
        EXPECT_TRUE(klient.IdOperacji().startsWith(QStringLiteral("OP-")));
        EXPECT_EQ(klient.Pesel, QLatin1String(p.pesel));
        EXPECT_TRUE(klient.Komunikat().isEmpty());
    }
    // One login served every check.
    EXPECT_EQ(Rodzaje().count(QStringLiteral("login")), 1);
    // Eight cases give eight checks, so none was repeated or answered from an earlier result.
    EXPECT_EQ(Rodzaje().count(QStringLiteral("check")), int(std::size(przypadki)));
    const QJsonObject z = Zadania().last();
    // The namespace is formed from the host without its port, as DomenaFunduszu returns it,
    // although the connection itself uses the port.
    EXPECT_EQ(z.value(QStringLiteral("namespace")).toString(), QStringLiteral("127.0.0.1/ws/broker/cwu"));
    EXPECT_EQ(z.value(QStringLiteral("sciezka")).toString(), QStringLiteral("/ws-broker-server-ewus/services/ServiceBroker"));
    // The request carries this constant date, not the time of the check.
    EXPECT_TRUE(z.value(QStringLiteral("tresc")).toString().contains(
        QStringLiteral("<brok:date>2008-09-12T09:37:36.406+01:00</brok:date>")));
    EXPECT_TRUE(Uwagi().isEmpty()) << Uwagi().join(u'\n').toStdString();
    // The ordinary platform gives the user no message box, unlike the test platform further down.
    EXPECT_TRUE(pokazane.isEmpty());
}

TEST_F(Sprawdzenie, TrybyBledowSerwisu)
{
    Uruchom();
    struct Przypadek {
        const char* tryb;
        QString opis;
        bool ponow;
        // An empty kind stands for the broken connection, where the request is in the log but
        // without a kind.
        QStringList rodzaje;  // after the first login
    } przypadki[] = {
        {"bez_id", "Brak pola: [id_operacji]", false, {"check"}},
        {"zerwij", "Błąd komunikacji z serwerem eWUŚ. Sprawdź działanie sieci Internet!", false, {""}},
        {"input",
         "InputException – błąd w parametrach wejściowych dla komunikatu (brak lub błędny numer PESEL)\n"
         "Błędny numer PESEL",
         false,
         {"check"}},
        // Both faults: the session's message wins, and the 11-digit PESEL is tried once more after a new login.
        {"token_i_sesja",
         "SessionException – błąd sesji - wymagane ponowne logowanie do systemu. Kliknij ponownie przycisk "
         "Sprawdź.\nNiepoprawny token; SessionException",
         true,
         {"check", "login", "check"}},
        // An answer cut at the size limit is no answer; neither is one without a status (its file is kept).
        {"przyciete", "Odpowiedź serwera eWUŚ jest większa niż 4 MB i została przerwana. Sprawdzenie nie zostało "
                      "wykonane.", false, {"check"}},
        {"bez_statusu", "Nie można odczytać odpowiedzi serwera eWUŚ: brak statusu osoby.\n\nOdpowiedź zapisano w "
                        "pliku: " + QDir(folder).filePath(QStringLiteral("login_error.xml")), false, {"check"}},
        // A fault's text is shown as text, its markup escapes read.
        {"znaczniki",
         "InputException – błąd w parametrach wejściowych dla komunikatu (brak lub błędny numer PESEL)\n"
         "<b>Zły</b> PESEL &amp; data",
         false,
         {"check"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        // Every round first returns to normal answers and logs in if needed. The case with both
        // faults leaves no session, and without this step the following case would begin with a
        // login instead of a check.
        Tryb(QString());
        klient.SprawdzUbezpieczenie(QStringLiteral("TEST"));
        ASSERT_FALSE(klient.Blad());
        // Taken after that login, so the slice compared below begins with the check under test.
        const int przed = Zadania().size();
        Tryb(QLatin1String(p.tryb));
        klient.SprawdzUbezpieczenie(kPeselOK);
        EXPECT_TRUE(klient.Blad());
        // A broken connection keeps its text and adds, on its own line, what the connection met.
        if (QLatin1String(p.tryb) == QLatin1String("zerwij"))
            EXPECT_TRUE(klient.OpisBledu().startsWith(p.opis + QLatin1Char('\n'))) << klient.OpisBledu().toStdString();
        else
            EXPECT_EQ(klient.OpisBledu(), p.opis) << klient.OpisBledu().toStdString();
        EXPECT_EQ(klient.PonowLogowanie, p.ponow);
        // The fault lasts in "token_i_sesja", so check, login, check also proves that the repeat
        // happens once and does not go round in a loop.
        EXPECT_EQ(Rodzaje().mid(przed), p.rodzaje);
        // No status may remain from an earlier answer, or a failed check could be shown with
        // someone's entitlement.
        EXPECT_TRUE(klient.OpisStatusu(QStringLiteral(":")).isEmpty());
        if (p.ponow)
            EXPECT_TRUE(klient.IdSesji.isEmpty() && klient.Token.isEmpty());
    }
    // All failures share one file name, so the answer without a status, saved earlier, has by now
    // been replaced by the one from the last case.
    QFile kopia(QDir(folder).filePath(QStringLiteral("login_error.xml")));
    ASSERT_TRUE(kopia.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kopia.readAll().contains("InputException"));  // the last error's answer, kept whole

    // Another prefix for the same namespace is the same answer.
    Tryb(QStringLiteral("przedrostek"));
    klient.SprawdzUbezpieczenie(kPeselOK);
    EXPECT_FALSE(klient.Blad()) << klient.OpisBledu().toStdString();
    EXPECT_EQ(klient.OpisStatusu(QStringLiteral(":")), QStringLiteral("uprawnienie do świadczeń"));
    EXPECT_EQ(klient.NazwiskoOsoby, QStringLiteral("Gwźdż"));
}

TEST_F(Sprawdzenie, PonowienieTylkoDlaJedenastuZnakow)
{
    Uruchom();
    // A session fault once: the 11-character PESEL logs in afresh and is checked again.
    Tryb(QStringLiteral("sesja_raz"));
    // The fault comes once, so the repeated check succeeds and the caller sees no error at all,
    // although four requests were made.
    klient.SprawdzUbezpieczenie(kPeselOK);
    EXPECT_FALSE(klient.Blad()) << klient.OpisBledu().toStdString();
    EXPECT_EQ(klient.OpisStatusu(QStringLiteral(":")), QStringLiteral("uprawnienie do świadczeń"));
    EXPECT_EQ(Rodzaje(), (QStringList{"login", "check", "login", "check"}));

    // A 10-character one is not repeated.
    Tryb(QStringLiteral("sesja_raz"));
    // The session from the first part is still in use, so the request goes out without a login.
    // The fault then stays with the caller, and PonowLogowanie tells that a new login is needed.
    klient.SprawdzUbezpieczenie(QStringLiteral("4405140135"));
    EXPECT_TRUE(klient.Blad());
    EXPECT_TRUE(klient.PonowLogowanie);
    EXPECT_TRUE(klient.OpisBledu().startsWith(QStringLiteral("SessionException – błąd sesji")));
    // Skips the four requests of the first part.
    EXPECT_EQ(Rodzaje().mid(4), QStringList{"check"});
}

TEST_F(Sprawdzenie, TestTylkoLogujeIWylogowanie)
{
    Uruchom();
    klient.Wyloguj();
    EXPECT_TRUE(Zadania().isEmpty()) << "no session: nothing sent";
    klient.SprawdzUbezpieczenie(QStringLiteral("TEST"));
    // The second call finds the session of the first and has nothing left to do.
    klient.SprawdzUbezpieczenie(QStringLiteral("TEST"));
    EXPECT_EQ(Rodzaje(), QStringList{"login"}) << "a TEST check only logs in, once";
    const QString sesja = klient.IdSesji;
    klient.Wyloguj();
    EXPECT_TRUE(klient.IdSesji.isEmpty() && klient.Token.isEmpty());
    EXPECT_EQ(Rodzaje(), (QStringList{"login", "logout"}));
    EXPECT_EQ(Zadania().last().value(QStringLiteral("sesja")).toString(), sesja);
    EXPECT_FALSE(Zadania().last().value(QStringLiteral("odpowiedz")).toString().contains(QStringLiteral("Exception")));

    // Auto log-out: every check ends its session.
    autoWylogowanie = true;
    // The fixture's configuration function passes this setting on, so changing the field is
    // enough. Each of the two checks must then need its own login.
    klient.SprawdzUbezpieczenie(kPeselOK);
    klient.SprawdzUbezpieczenie(kPeselOK);
    EXPECT_FALSE(klient.Blad());
    // Skips the login and log-out made before the setting was changed, which leaves two full
    // rounds of three requests.
    EXPECT_EQ(Rodzaje().mid(2), (QStringList{"login", "check", "logout", "login", "check", "logout"}));
    EXPECT_TRUE(Uwagi().isEmpty()) << Uwagi().join(u'\n').toStdString();
}

TEST_F(Sprawdzenie, PlatformaTestowaOstrzegaPrzyKazdymSprawdzeniu)
{
    Uruchom();
    // The first argument selects the test platform, which changes both the path of the requests
    // and the warning.
    klient.UstawPlatforme(true, true);
    klient.SprawdzUbezpieczenie(kPeselOK);
    klient.SprawdzUbezpieczenie(kPeselOK);
    EXPECT_FALSE(klient.Blad()) << klient.OpisBledu().toStdString();
    const QString ostrzezenie = QStringLiteral(
        "System Ewuś łączy się z platformą testową przeznaczaną dla integratorów i producentów oprogramowania.\r\n\r\n"
        "Wyłącz opcję Platforma testowa na karcie E-wuś w ustawieniach programu!!!");
    // Two checks must give two warnings: the second is due even if the session is still open.
    EXPECT_EQ(pokazane, (QStringList{ostrzezenie, ostrzezenie}));
    // The login has to go to the test path as well, since a session of one platform belongs to
    // that platform.
    for (const QJsonObject& z : Zadania())
        EXPECT_TRUE(z.value(QStringLiteral("sciezka")).toString().startsWith(
            QStringLiteral("/ws-broker-server-ewus-auth-test/services/")));
}

TEST_F(Sprawdzenie, PlikOdpowiedzi)
{
    Uruchom();
    klient.SprawdzUbezpieczenie(kPeselOK);
    ASSERT_FALSE(klient.Blad());
    // One second is taken off to allow for the clock: the three names tried below stand for one
    // second before this moment, the moment itself and one second after, so a second that ends
    // between reading the clock and saving does no harm.
    const QDateTime przed = QDateTime::currentDateTime().addSecs(-1);
    klient.ZapiszOdpowiedz(folder);
    QStringList pliki = QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_EQ(pliki.size(), 1);
    const QString nazwa = pliki.first();
    // The time is left as a marker, to be filled in with each of the three candidates.
    const QString oczekiwany = kPeselOK + QStringLiteral("_%1_uprawnienie do świadczeń_") + klient.IdOperacji()
                               + QStringLiteral(".xml");
    EXPECT_TRUE(nazwa == oczekiwany.arg(przed.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")))
                || nazwa == oczekiwany.arg(przed.addSecs(1).toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")))
                || nazwa == oczekiwany.arg(przed.addSecs(2).toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"))))
        << nazwa.toStdString();
    const QString sciezka = QDir(folder).filePath(nazwa);
    // The answer holds personal data, so the file must be closed to other users of the machine.
    EXPECT_EQ(Uprawnienia(sciezka), 0600);
    // Read back by Python: a byte-order mark, CR LF after each of the two lines, UTF-8 XML.
    const QByteArray wynik = wspolne::UruchomProgram(
        QString::fromLatin1(wspolne::kPython),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, xml.etree.ElementTree as ET\n"
                        "b = open(sys.argv[1], 'rb').read()\n"
                        "assert b.startswith(b'\\xef\\xbb\\xbf'), 'bom'\n"
                        "t = b[3:].decode('utf-8')\n"
                        "w = t.split('\\r\\n')\n"
                        "assert len(w) == 3 and w[2] == '' and '\\n' not in w[0] + w[1], repr(w)\n"
                        "assert w[0] == '<?xml version=\"1.0\"?>'\n"
                        "e = ET.fromstring(b[3:])\n"
                        "print(e.tag, e.get('id_operacji'))\n"),
         sciezka});
    // The root is the status element, so the envelope around it was left out. Python's parser
    // refuses undeclared prefixes, so the saved element must carry its namespace declaration with
    // it; here that namespace includes the port.
    EXPECT_EQ(QString::fromUtf8(wynik).trimmed(),
              QStringLiteral("{https://%1/ws/broker/ewus/status_cwu/v5}status_cwu_odp %2").arg(Host(), klient.IdOperacji()));

    // An operation id that names other folders stays inside the answers' folder.
    for (QString& p : pliki)
        QFile::remove(QDir(folder).filePath(p));
    klient.FIdOperacji = QStringLiteral("../../x/..\\y");
    klient.ZapiszOdpowiedz(folder);
    pliki = QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_EQ(pliki.size(), 1);
    EXPECT_TRUE(pliki.first().endsWith(QStringLiteral("_uprawnienie do świadczeń_....x..y.xml"))) << pliki.first().toStdString();
    // Searches everything below the test's own folder, so a file that landed beside the answers'
    // folder would be counted as a second one.
    QDirIterator it(katalog.path(), {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    int wszystkie = 0;
    while (it.hasNext()) {
        it.next();
        ++wszystkie;
    }
    EXPECT_EQ(wszystkie, 1);

    // No folder, or one that does not exist: nothing.
    klient.ZapiszOdpowiedz(QString());
    klient.ZapiszOdpowiedz(katalog.filePath(QStringLiteral("brak")));
    // Saving must not create a folder that is missing.
    EXPECT_FALSE(QFileInfo::exists(katalog.filePath(QStringLiteral("brak"))));
}

TEST_F(Sprawdzenie, OdpowiedzUcietaPrzezZamkniecieNieJestOdczytana)
{
    Uruchom();
    const QString plik = QDir(folder).filePath(QStringLiteral("login_error.xml"));
    // Here the client has a folder, so the message continues with the path of the saved answer.
    const QString opis = QStringLiteral("Nie można odczytać odpowiedzi serwera eWUŚ: odpowiedź jest niepełna lub "
                                        "uszkodzona.\n\nOdpowiedź zapisano w pliku: ")
                         + plik;
    // Each answer ends, by the connection's close, right after its cut point: HTTP sees a whole body.
    const char* ciecia[] = {
        "</ns2:status_cwu>",       // an insured person would read as one without rights
        "<ns2:nazwisko>Gw",        // inside the surname
        "</ns2:status_ubezp>",     // the person whole, the answer not
        "</soapenv:Body>",         // before the closing envelope tag
        "</soapenv:Envelope",      // inside it
    };
    for (const char* ciecie : ciecia) {
        SCOPED_TRACE(ciecie);
        // Removed first, so that the file read at the end of the round must come from this cut and
        // not from the one before.
        QFile::remove(plik);
        Tryb(QString());
        // Logs in while answers are still whole, so that the cut hits the check's answer and not
        // the login's.
        klient.SprawdzUbezpieczenie(QStringLiteral("TEST"));
        ASSERT_FALSE(klient.Blad()) << klient.OpisBledu().toStdString();
        Tryb(QStringLiteral("utnij:") + QLatin1String(ciecie));
        klient.SprawdzUbezpieczenie(kPeselOK);
        EXPECT_TRUE(klient.Blad());
        EXPECT_EQ(klient.OpisBledu(), opis);
        EXPECT_TRUE(klient.OpisStatusu(QStringLiteral(":")).isEmpty());
        EXPECT_TRUE(klient.ImieOsoby.isEmpty());
        EXPECT_TRUE(klient.NazwiskoOsoby.isEmpty());
        const QString wyslana = Zadania().last().value(QStringLiteral("odpowiedz")).toString();
        EXPECT_TRUE(wyslana.endsWith(QLatin1String(ciecie))) << wyslana.toStdString();
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // What was received is kept unchanged, with a line end added, even though it could not be
        // read.
        EXPECT_EQ(QString::fromUtf8(f.readAll()), wyslana + QStringLiteral("\r\n"));
    }

    // The same answer whole, ended by the close the same way, is read.
    Tryb(QStringLiteral("utnij:tego znacznika nie ma"));
    // The marker does not occur in the answer, so nothing is cut. Success here shows that the
    // close of the connection alone is not what made the earlier answers fail.
    klient.SprawdzUbezpieczenie(kPeselOK);
    ASSERT_FALSE(klient.Blad()) << klient.OpisBledu().toStdString();
    EXPECT_EQ(klient.OpisStatusu(QStringLiteral(":")), QStringLiteral("uprawnienie do świadczeń"));
    EXPECT_EQ(klient.ImieOsoby, QStringLiteral("Józef"));
    EXPECT_EQ(klient.NazwiskoOsoby, QStringLiteral("Gwźdż"));

    // A login answer cut after its session header opens no session.
    klient.UstawPlatforme(false, true);
    Tryb(QStringLiteral("utnij:</soapenv:Header>"));
    // The new login is forced by the reset above, and its answer breaks off right after the header
    // that holds the session.
    klient.SprawdzUbezpieczenie(kPeselOK);
    EXPECT_TRUE(klient.Blad());
    EXPECT_EQ(klient.OpisBledu(), opis);
    // Both values did arrive in full, yet they must not be taken from an answer that is not whole.
    EXPECT_TRUE(klient.IdSesji.isEmpty() && klient.Token.isEmpty());
    // With no session opened, no check may follow the login.
    EXPECT_EQ(Rodzaje().last(), QStringLiteral("login"));
}
