// The POP3 mailbox against the stand-in server: which attachment is saved and how, subjects from the headers
// alone, deletions that wait for QUIT, TLS from the first byte or a required STLS, and the failures the
// calendar shows.
#include "SerwerPOP3.h"

#include "calendar/KopertaWymiany.h"
#include "calendar/WymianaGrafiku.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>

using namespace pop3;

namespace {

// A file that cannot be opened gives the text <brak>, so a missing file is not taken for an empty
// one when contents are compared.
QByteArray Czytaj(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
}

// The names come from the application's own list; the tests rely on eksport.mirx and
// 1_eksport.mirx being in it.
const QStringList kNazwy = mir::kZalacznikiWymiany;
// The passphrase that seals the exchange file, separate from the mailbox password kHaslo.
const QString kHasloWymiany = QStringLiteral("Wymiana-grafikow-2026");

// A sealed exchange file, as the other installation mails it; `n` makes each one different.
QByteArray Zapieczetowany(int n)
{
    return mir::ZapieczetujWymiane("<MIR_EXPORT><REZERWACJE LIC=\"INNA\" N=\"" + QByteArray::number(n) +
                                       "\"/></MIR_EXPORT>",
                                   kHasloWymiany);
}

// Two of the three attachments bear accepted names. eksport.mirx stands before 1_eksport.mirx in
// the message and is the one saved; zdjecie.jpg is passed over although it comes first.
TEST_F(SerwerPOP3, SavesOnlyTheFirstNamedAttachmentByteForByte)
{
    // Binarne() is 7 x 256 = 1,792 bytes and holds every byte value, zero and line ends among
    // them, so a conversion to text on the way would change the file.
    const QByteArray zdjecie = Binarne(3), eksport = Binarne(), drugi = "drugi plik";
    Wrzuc(1, Wiadomosc("mir_grafik_XYZ_{1}", {Zalacznik("zdjecie.jpg", zdjecie), Zalacznik("eksport.mirx", eksport),
                                              Zalacznik("1_eksport.mirx", drugi)}));
    Uruchom();
    mir::SkrzynkaPOP3Curl s(Siec());
    QString blad;
    ASSERT_TRUE(Polacz(s, false, blad)) << blad.toStdString();
    // A folder of its own, so that the listing below shows what the save made and none of the
    // fixture's files.
    const QString cel = folder.filePath(QStringLiteral("cel/grafik.mirx"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cel).path()));
    EXPECT_TRUE(s.ZapiszZalacznik(1, kNazwy, cel, blad)) << blad.toStdString();
    EXPECT_TRUE(blad.isEmpty());
    EXPECT_EQ(Czytaj(cel), eksport);
    // Read and write for the owner alone. Qt reports these rights twice, as Owner and as User,
    // because the test runs as the owner of the file.
    EXPECT_EQ(QFileInfo(cel).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                QFileDevice::WriteUser);
    // Nothing else was written beside it, not even a temporary file.
    EXPECT_EQ(QDir(QFileInfo(cel).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"grafik.mirx"});
    s.Zakoncz();
    // Saving an attachment does not mark its message for deletion: it is still there after the
    // session has ended properly.
    EXPECT_EQ(Pozostale(), QStringList{"001.eml"});
}

// Names are compared after decoding, with letter case kept. A false result with an empty `blad`
// means that the message has no such attachment; a failure would fill `blad`.
TEST_F(SerwerPOP3, AttachmentNamesMatchExactlyAfterDecoding)
{
    const QString polska = QStringLiteral("grafik_łódź.mirx");
    struct Przypadek {
        const char* opis;
        QByteArray naglowki;
        QStringList nazwy;
        bool zapisany;
    };
    // The same name can be written in several ways: "eks" and "port.mirx" join to eksport.mirx,
    // %C5%82 is the UTF-8 of ł, and the RFC 2047 form carries the name in base64. Decoding does
    // not loosen the comparison: EKSPORT.mirx is decoded and still does not match.
    const QList<Przypadek> przypadki = {
        {"other letter case", "Content-Type: application/octet-stream\r\nContent-Disposition: attachment; "
                              "filename=\"Eksport.mirx\"", kNazwy, false},
        {"name in Content-Type only", "Content-Type: application/octet-stream; name=\"1_eksport.mirx\"", kNazwy, true},
        {"RFC 2231 continuation", "Content-Type: application/octet-stream\r\nContent-Disposition: attachment;\r\n"
                                  " filename*0=\"eks\"; filename*1=\"port.mirx\"", kNazwy, true},
        {"RFC 2231 UTF-8", "Content-Type: application/octet-stream\r\nContent-Disposition: attachment;\r\n"
                           " filename*=UTF-8''grafik_%C5%82%C3%B3d%C5%BA.mirx", {polska}, true},
        {"RFC 2047", "Content-Type: application/octet-stream\r\nContent-Disposition: attachment;\r\n"
                     " filename=\"=?UTF-8?B?" + polska.toUtf8().toBase64() + "?=\"", {polska}, true},
        {"RFC 2231 other case", "Content-Type: application/octet-stream\r\nContent-Disposition: attachment;\r\n"
                                " filename*=UTF-8''EKSPORT.mirx", kNazwy, false},
    };
    // Messages are numbered from 1 and the table from 0, so case i travels as message i + 1. Its
    // body "dane i" shows which message a saved file came from.
    for (int i = 0; i < przypadki.size(); ++i)
        Wrzuc(i + 1, Wiadomosc("mir_grafik_XYZ_{" + QByteArray::number(i) + "}", {{przypadki[i].naglowki, "dane " +
                                                                                   QByteArray::number(i)}}));
    Uruchom();
    mir::SkrzynkaPOP3Curl s(Siec());
    QString blad;
    ASSERT_TRUE(Polacz(s, false, blad)) << blad.toStdString();
    ASSERT_EQ(s.Liczba(), przypadki.size());
    for (int i = 0; i < przypadki.size(); ++i) {
        const Przypadek& p = przypadki[i];
        const QString cel = folder.filePath(QStringLiteral("cel_%1").arg(i));
        // A mark that must be gone afterwards: the call has to clear `blad` even when it finds no
        // attachment.
        blad = QStringLiteral("<nie zmieniony>");
        EXPECT_EQ(s.ZapiszZalacznik(i + 1, p.nazwy, cel, blad), p.zapisany) << p.opis;
        EXPECT_TRUE(blad.isEmpty()) << p.opis << ": " << blad.toStdString();
        EXPECT_EQ(QFileInfo::exists(cel), p.zapisany) << p.opis;
        if (p.zapisany) {
            EXPECT_EQ(Czytaj(cel), "dane " + QByteArray::number(i)) << p.opis;
        }
    }
}

TEST_F(SerwerPOP3, SubjectsComeFromTheHeadersAlone)
{
    Wrzuc(1, Wiadomosc("Faktura za marzec", {}));
    // In the Q encoding an underscore is a blank and =C5=82 is the two bytes of ł, so this reads
    // "Grafik łódź".
    Wrzuc(2, Wiadomosc("=?UTF-8?Q?Grafik_=C5=82=C3=B3d=C5=BA?=", {}));
    Wrzuc(3, Wiadomosc("mir_grafik_XYZ_{ABC}", {Zalacznik("eksport.mirx", Binarne())}));
    Uruchom();
    mir::SkrzynkaPOP3Curl s(Siec());
    QString blad;
    ASSERT_TRUE(Polacz(s, false, blad)) << blad.toStdString();
    EXPECT_EQ(s.Liczba(), 3);
    EXPECT_EQ(s.Temat(1), QStringLiteral("Faktura za marzec"));
    EXPECT_EQ(s.Temat(2), QStringLiteral("Grafik łódź"));
    EXPECT_EQ(s.Temat(3), QStringLiteral("mir_grafik_XYZ_{ABC}"));
    // There is no fourth message: the answer is an empty subject, and the session still goes on to
    // its QUIT.
    EXPECT_EQ(s.Temat(4), QString());
    s.Zakoncz();
    // Read after Zakoncz, so that the log already holds the QUIT.
    const QStringList p = Polecenia();
    // TOP with 0 asks for the headers and no line of the body. With no RETR in the log either, the
    // attachment of message 3 was not downloaded.
    EXPECT_TRUE(p.contains(QStringLiteral("TOP 3 0"))) << p.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(p.join(QLatin1Char('|')).contains(QLatin1String("RETR")));
    // One connection, secured before the login, served the whole session.
    for (const QJsonObject& z : Dziennik())
        EXPECT_EQ(z.value(QStringLiteral("polaczenie")).toInt(), 1);
    const qsizetype stls = p.indexOf(QStringLiteral("STLS")), user = p.indexOf(QStringLiteral("USER ") + kUzytkownik);
    // indexOf gives -1 for a missing command, so STLS is checked to be present before USER is
    // checked to come after it; otherwise a USER with no STLS at all would pass.
    EXPECT_GE(stls, 0);
    EXPECT_GT(user, stls);
    EXPECT_EQ(p.last(), QStringLiteral("QUIT"));
}

// DELE only marks a message and the server removes it at QUIT. The folder is therefore read at
// three points: after the mark, after Zakoncz, and after the object is gone.
TEST_F(SerwerPOP3, DeletionTakesEffectOnlyAtQuit)
{
    Wrzuc(1, Wiadomosc("mir_grafik_XYZ_{1}", {Zalacznik("eksport.mirx", "1")}));
    Wrzuc(2, Wiadomosc("mir_grafik_XYZ_{2}", {Zalacznik("eksport.mirx", "2")}));
    Uruchom({"--tls"});
    {
        mir::SkrzynkaPOP3Curl s(Siec());
        QString blad;
        ASSERT_TRUE(Polacz(s, true, blad)) << blad.toStdString();
        EXPECT_TRUE(s.Usun(1));
        EXPECT_EQ(Pozostale(), (QStringList{"001.eml", "002.eml"}));
        // The mailbox holds two messages, so number 7 is refused; the refusal does not undo the
        // mark on message 1.
        EXPECT_FALSE(s.Usun(7));
        s.Zakoncz();
        EXPECT_EQ(Pozostale(), QStringList{"002.eml"});
        EXPECT_FALSE(s.Usun(2)) << "no session after Zakoncz";
    }
    // Destroying the object after Zakoncz must not delete anything more.
    EXPECT_EQ(Pozostale(), QStringList{"002.eml"});
}

// The server cuts the connection after the deletion command, so the mark is lost with the session
// and the message stays.
TEST_F(SerwerPOP3, AConnectionDroppedBeforeQuitDeletesNothing)
{
    Wrzuc(1, Wiadomosc("mir_grafik_XYZ_{1}", {Zalacznik("eksport.mirx", "1")}));
    Uruchom({"--zerwij-po-dele"});
    mir::SkrzynkaPOP3Curl s(Siec());
    QString blad;
    ASSERT_TRUE(Polacz(s, false, blad)) << blad.toStdString();
    // The result is not checked: what matters here is the state of the mailbox, whatever the
    // client learned before the cut.
    s.Usun(1);
    s.Zakoncz();
    EXPECT_EQ(Pozostale(), QStringList{"001.eml"});
    // Zakoncz must not open a new connection just to say QUIT; that would show in this log.
    EXPECT_FALSE(Polecenia().contains(QStringLiteral("QUIT")));
}

TEST_F(SerwerPOP3, RefusedConnectionsSendNoPassword)
{
    // `zaufany` decides whether the client is given the test certificate as a CA file. An empty
    // `blad` still requires some text, but leaves its wording open.
    struct Przypadek {
        const char* opis;
        QStringList opcje;
        bool tls;
        bool zaufany;
        QString haslo;
        QString blad;  // "" any text
    };
    const QString zleHaslo = QStringLiteral("Nieprawidłowa nazwa użytkownika lub hasło!");
    // The password is right in all four cases, so what fails is the securing of the connection,
    // before the log-in can begin.
    const QList<Przypadek> przypadki = {
        {"no STLS offered", {"--bez-stls"}, false, true, kHaslo,
         QStringLiteral("Serwer poczty nie pozwala na połączenie szyfrowane (STLS).")},
        {"untrusted certificate over STLS", {}, false, false, kHaslo, {}},
        {"untrusted certificate over pop3s", {"--tls"}, true, false, kHaslo, {}},
        {"plain client to a pop3s server", {"--tls"}, false, true, kHaslo, {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The cases write to one log path. Removing the file before the server starts keeps the
        // commands of an earlier case out of the checks below.
        QFile::remove(dziennik);
        Uruchom(p.opcje);
        // Default settings name no extra CA file, so the self-made certificate is not accepted.
        mir::UstawieniaSieci siec = p.zaufany ? Siec() : mir::UstawieniaSieci{};
        // A plain client waits for the greeting of a pop3s server while that server waits for the
        // TLS handshake to begin. Neither speaks first, so the limits of 3 seconds are what ends
        // the last case.
        siec.limitPolaczeniaSek = 3;
        siec.limitBezczynnosciSek = 3;
        mir::SkrzynkaPOP3Curl s(siec);
        QString blad;
        EXPECT_FALSE(Polacz(s, p.tls, blad, p.haslo));
        EXPECT_FALSE(blad.isEmpty());
        if (!p.blad.isEmpty()) {
            EXPECT_EQ(blad, p.blad);
        }
        const QString wszystkie = Polecenia().join(QLatin1Char('|'));
        EXPECT_FALSE(wszystkie.contains(kHaslo)) << wszystkie.toStdString();
        // USER is looked for as well as the password: the log-in name must not go out on an
        // unsecured connection either.
        EXPECT_FALSE(wszystkie.contains(QLatin1String("USER"))) << wszystkie.toStdString();
        // -1 tells the caller that there is no session.
        EXPECT_EQ(s.Liczba(), -1);
    }
}

// A refused log-in is told by what the server said: a wrong password as such, a mailbox another session holds (by
// RFC 2449's response code, or in the words of a server that has none) as a mailbox in use, not a wrong password.
TEST_F(SerwerPOP3, RefusedLogInIsToldByTheServersAnswer)
{
    const QString zleHaslo = QStringLiteral("Nieprawidłowa nazwa użytkownika lub hasło!");
    // The second case keeps the lock but gives a wrong password, and the password is what is told.
    // The last two describe one state in different ways, with the [IN-USE] code and in words
    // alone, and must lead to the same text, kSkrzynkaZajeta.
    const struct {
        const char* opis;
        QStringList opcje;
        QString haslo;
        QString blad;
    } przypadki[] = {
        {"wrong password", {}, QStringLiteral("zle haslo"), zleHaslo},
        {"wrong password of a mailbox in use", {"--zajeta", "[IN-USE] Mailbox is locked"}, QStringLiteral("zle haslo"),
         zleHaslo},
        {"mailbox in use, response code", {"--zajeta", "[IN-USE] Mailbox is locked by another POP3 session"}, kHaslo,
         mir::kSkrzynkaZajeta},
        {"mailbox in use, words alone", {"--zajeta", "Unable to lock maildrop: locked by another session"}, kHaslo,
         mir::kSkrzynkaZajeta},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Uruchom(p.opcje);
        mir::SkrzynkaPOP3Curl s(Siec());
        QString blad;
        EXPECT_FALSE(Polacz(s, false, blad, p.haslo));
        EXPECT_EQ(blad, p.blad);
        EXPECT_EQ(s.Liczba(), -1);
    }
}

TEST_F(SerwerPOP3, AnUnwritableTargetIsReportedAndTheMessageStays)
{
    Wrzuc(1, Wiadomosc("mir_grafik_XYZ_{1}", {Zalacznik("eksport.mirx", Binarne())}));
    Uruchom();
    // A folder in the way of the path: refused even to root.
    const QString zwykly = folder.filePath(QStringLiteral("plik"));
    {
        QFile f(zwykly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // `zwykly` is an ordinary file, so it cannot serve as the folder of this path and the write
    // must fail.
    const QString cel = zwykly + QStringLiteral("/grafik.mirx");
    {
        // The inner block ends this session before the calendar's fetch opens one to the same
        // mailbox.
        mir::SkrzynkaPOP3Curl s(Siec());
        QString blad;
        ASSERT_TRUE(Polacz(s, false, blad)) << blad.toStdString();
        EXPECT_FALSE(s.ZapiszZalacznik(1, kNazwy, cel, blad));
        EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie można zapisać pliku\n"))) << blad.toStdString();
        // The path is part of the text, so the user can see which place could not be written.
        EXPECT_TRUE(blad.contains(cel)) << blad.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(cel));
    EXPECT_EQ(Pozostale(), QStringList{"001.eml"});

    // The calendar's fetch shows the message, and leaves the message for the next try.
    mir::KontoPOP3 konto{QStringLiteral("127.0.0.1"), QString::number(serwer->port()), kUzytkownik, kHaslo, false};
    // Not connected here: PobierzGrafikZeSkrzynki connects by itself from `konto`, whose last
    // field chooses TLS from the first byte.
    mir::SkrzynkaPOP3Curl s(Siec());
    QString komunikat;
    EXPECT_EQ(mir::PobierzGrafikZeSkrzynki(s, konto, kHasloWymiany, cel, komunikat), mir::WynikPobraniaGrafiku::Blad);
    EXPECT_TRUE(komunikat.contains(QStringLiteral("Nie można zapisać pliku"))) << komunikat.toStdString();
    EXPECT_EQ(Pozostale(), QStringList{"001.eml"});
}

// Message 1 has the right attachment name but an ordinary subject, so it is not taken. Message 2
// is taken by its second attachment. Message 3 has a fitting subject too but stays for a later
// fetch, since one fetch takes one message.
TEST_F(SerwerPOP3, TheCalendarsFetchTakesTheFirstExchangeMessage)
{
    const QByteArray eksport = Zapieczetowany(11);
    Wrzuc(1, Wiadomosc("Faktura za marzec", {Zalacznik("eksport.mirx", "obcy")}));
    Wrzuc(2, Wiadomosc("mir_grafik_XYZ_{A}", {Zalacznik("zdjecie.jpg", "jpg"), Zalacznik("1_eksport.mirx", eksport)}));
    Wrzuc(3, Wiadomosc("mir_grafik_XYZ_{B}", {Zalacznik("eksport.mirx", "drugi")}));
    Uruchom({"--tls"});
    mir::KontoPOP3 konto{QStringLiteral("127.0.0.1"), QString::number(serwer->port()), kUzytkownik, kHaslo, true};
    mir::SkrzynkaPOP3Curl s(Siec());
    const QString plik = folder.filePath(QStringLiteral("grafik_eksport.mirx"));
    QString komunikat;
    EXPECT_EQ(mir::PobierzGrafikZeSkrzynki(s, konto, kHasloWymiany, plik, komunikat), mir::WynikPobraniaGrafiku::Pobrano)
        << komunikat.toStdString();
    // The file is stored as it came, still sealed.
    EXPECT_EQ(Czytaj(plik), eksport);
    EXPECT_EQ(Pozostale(), (QStringList{"001.eml", "003.eml"}));
    EXPECT_TRUE(Polecenia().contains(QStringLiteral("DELE 2")));
}

// Exchange messages that cannot be taken before a good one: an attachment named otherwise, none at all, a message
// cut in the middle of its attachment's base64 (no closing boundary), one whose base64 carries a character it
// cannot, one damaged within the alphabet (the sealed file does not open), one sealed with another passphrase.
// The good one is fetched and deleted; the bad ones stay and are named with their dates (read from their
// headers) and why.
TEST_F(SerwerPOP3, AnExchangeMessageThatCannotBeTakenIsNamedAndSkipped)
{
    // The good file goes into message 7, the last one, so the fetch has to get past all six bad
    // messages to reach it.
    const QByteArray eksport = Zapieczetowany(5);
    Wrzuc(1, Wiadomosc("mir_grafik_XYZ_{A}", {Zalacznik("grafik.xml", "inny")}, "Tue, 10 Mar 2026 08:15:00 +0000"));
    Wrzuc(2, Wiadomosc("mir_grafik_XYZ_{B}", {}, "Wed, 11 Mar 2026 09:30:00 +0000"));
    // Binarne(4) adds 1,024 bytes, which makes the base64 body long enough for the cut to fall
    // well inside it.
    const QByteArray cala = Wiadomosc("mir_grafik_XYZ_{D}", {Zalacznik("eksport.mirx", Zapieczetowany(1) + Binarne(4))},
                                      "Thu, 12 Mar 2026 10:00:00 +0000");
    // The search starts at the attachment's name. Adding 10, the length of "base64" and two CR LF,
    // gives the first character of the body. The cut keeps half of what follows, so the closing
    // boundary is lost.
    const qsizetype poczatek = cala.indexOf("base64\r\n\r\n", cala.indexOf("eksport.mirx")) + 10;
    Wrzuc(3, cala.first(poczatek + (cala.size() - poczatek) / 2));
    QByteArray znak = Wiadomosc("mir_grafik_XYZ_{E}", {Zalacznik("eksport.mirx", Zapieczetowany(2))},
                                "Fri, 13 Mar 2026 11:00:00 +0000");
    // 30 is 10 for the header text and 20 into the body: the 21st character becomes *, which is
    // not in the base64 alphabet, so decoding itself must fail.
    znak[znak.indexOf("base64\r\n\r\n", znak.indexOf("eksport.mirx")) + 30] = '*';
    Wrzuc(4, znak);
    QByteArray zmieniona = Wiadomosc("mir_grafik_XYZ_{F}", {Zalacznik("eksport.mirx", Zapieczetowany(3))},
                                     "Sat, 14 Mar 2026 12:00:00 +0000");
    // This time the 31st character of the body changes. Choosing between A and B makes sure that
    // the letter differs, and both are valid base64: decoding succeeds, and the damage shows when
    // the sealed file is opened.
    char& litera = zmieniona[zmieniona.indexOf("base64\r\n\r\n", zmieniona.indexOf("eksport.mirx")) + 40];
    litera = litera == 'A' ? 'B' : 'A';
    Wrzuc(5, zmieniona);
    // Undamaged, but sealed with another passphrase. The fetch does not tell this from damage, so
    // messages 5 and 6 are given the same reason.
    Wrzuc(6, Wiadomosc("mir_grafik_XYZ_{G}", {Zalacznik("eksport.mirx", mir::ZapieczetujWymiane("<MIR_EXPORT/>", "inne"))},
                       "Sun, 15 Mar 2026 13:00:00 +0000"));
    Wrzuc(7, Wiadomosc("mir_grafik_XYZ_{C}", {Zalacznik("eksport.mirx", eksport)}));
    Uruchom({"--tls"});
    mir::KontoPOP3 konto{QStringLiteral("127.0.0.1"), QString::number(serwer->port()), kUzytkownik, kHaslo, true};
    mir::SkrzynkaPOP3Curl s(Siec());
    const QString plik = folder.filePath(QStringLiteral("grafik_eksport.mirx"));
    QString komunikat;
    EXPECT_EQ(mir::PobierzGrafikZeSkrzynki(s, konto, kHasloWymiany, plik, komunikat), mir::WynikPobraniaGrafiku::Pobrano)
        << komunikat.toStdString();
    EXPECT_EQ(Czytaj(plik), eksport);
    // The Date headers are in UTC and the text shows local time, so the expected value goes
    // through the same conversion and does not depend on the machine's time zone. One hour ahead
    // of UTC, 08:15 on 10 March is expected as 10-03-2026 09:15.
    const auto godzina = [](int d, int h, int m) {
        return QDateTime(QDate(2026, 3, d), QTime(h, m), Qt::UTC).toLocalTime().toString(QStringLiteral("dd-MM-yyyy HH:mm"));
    };
    const QString zly = QStringLiteral("plik z grafikiem jest uszkodzony albo zaszyfrowany innym hasłem wymiany");
    // The fetch succeeds and still fills `komunikat`, so a caller has to show it for Pobrano as
    // well. %6 is the shared reason, used twice, and %7 the sixth date. One arg() call puts them
    // all in, so inserted text is not searched for further markers.
    EXPECT_EQ(komunikat, QStringLiteral("Pominięto wiadomości z grafikiem, których nie można pobrać (zostają w skrzynce):\n"
                                        "- wiadomość z dnia %1: brak załącznika eksport.mirx\n"
                                        "- wiadomość z dnia %2: brak załącznika eksport.mirx\n"
                                        "- wiadomość z dnia %3: Wiadomość jest niekompletna (ucięta) i nie została odczytana.\n"
                                        "- wiadomość z dnia %4: Załącznik wiadomości jest uszkodzony (błędne kodowanie "
                                        "base64) i nie został zapisany.\n"
                                        "- wiadomość z dnia %5: %6\n"
                                        "- wiadomość z dnia %7: %6")
                             .arg(godzina(10, 8, 15), godzina(11, 9, 30), godzina(12, 10, 0), godzina(13, 11, 0),
                                  godzina(14, 12, 0), zly, godzina(15, 13, 0)));
    const QStringList zostaja{"001.eml", "002.eml", "003.eml", "004.eml", "005.eml", "006.eml"};
    EXPECT_EQ(Pozostale(), zostaja);
    // The whole list is compared, not just looked through for message 7: a deletion sent for a
    // skipped message would fail here.
    EXPECT_EQ(Polecenia().filter(QStringLiteral("DELE")), QStringList{"DELE 7"});

    // With the good one gone, the next fetch names the two again and takes nothing.
    mir::SkrzynkaPOP3Curl t(Siec());
    // The earlier download is removed, so that finding no file below proves that the failed fetch
    // wrote none.
    QFile::remove(plik);
    EXPECT_EQ(mir::PobierzGrafikZeSkrzynki(t, konto, kHasloWymiany, plik, komunikat), mir::WynikPobraniaGrafiku::Blad);
    EXPECT_TRUE(komunikat.contains(godzina(15, 13, 0))) << komunikat.toStdString();
    EXPECT_FALSE(QFileInfo::exists(plik));
    EXPECT_FALSE(QFileInfo::exists(plik + QStringLiteral(".czesc")));
    EXPECT_EQ(Pozostale(), zostaja);
}

// The attachment was read whole, but the download file cannot be written in its place (a folder stands there):
// the message stays in the mailbox, never marked for deletion, and the cause is shown.
TEST_F(SerwerPOP3, ADownloadFileThatCannotBeWrittenLeavesItsMessage)
{
    Wrzuc(1, Wiadomosc("mir_grafik_XYZ_{A}", {Zalacznik("eksport.mirx", Zapieczetowany(1))}));
    Uruchom({"--tls"});
    const QString plik = folder.filePath(QStringLiteral("grafik_eksport.mirx"));
    // A folder bearing the download file's own name blocks the last step, the write in place, and
    // leaves the reading of the message unaffected.
    ASSERT_TRUE(QDir().mkpath(plik));
    mir::KontoPOP3 konto{QStringLiteral("127.0.0.1"), QString::number(serwer->port()), kUzytkownik, kHaslo, true};
    mir::SkrzynkaPOP3Curl s(Siec());
    QString komunikat;
    EXPECT_EQ(mir::PobierzGrafikZeSkrzynki(s, konto, kHasloWymiany, plik, komunikat), mir::WynikPobraniaGrafiku::Blad);
    EXPECT_TRUE(komunikat.startsWith(QStringLiteral("Nie można zapisać pliku"))) << komunikat.toStdString();
    // RETR in the log shows that the failure came after the message was fetched, not before.
    EXPECT_TRUE(Polecenia().contains(QStringLiteral("RETR 1")));
    // The log is checked as well as the folder: a mark that was sent and then lost would also
    // leave the message in place.
    EXPECT_FALSE(Polecenia().join(u'|').contains(QLatin1String("DELE"))) << Polecenia().join(u'|').toStdString();
    EXPECT_EQ(Pozostale(), QStringList{"001.eml"});
    // The partial file beside the target must be cleaned up when the write in place fails.
    EXPECT_FALSE(QFileInfo::exists(plik + QStringLiteral(".czesc")));
}

// Nesting counted however its Content-Type header is written: folded onto the lines after it, blanks before the
// colon, a comment, any letter case, message/rfc822 nesting that has no boundary lines at all. Each nests deeper
// than an exchange message ever does with few parts, and is refused with its cause while it arrives; a message
// as deep as the limit, its headers folded the same ways, is read.
TEST_F(SerwerPOP3, FoldedNestingIsCountedAsWritten)
{
    struct Przypadek {
        const char* opis;
        QByteArray naglowek;  // one level's Content-Type header; %1 its boundary
        bool granica;         // the level has a boundary line before the next one
    };
    const QList<Przypadek> przypadki = {
        {"folded", "Content-Type:\r\n multipart/mixed;\r\n boundary=\"%1\"", true},
        {"blank before the colon", "Content-Type : multipart/mixed; boundary=\"%1\"", true},
        {"comment and tab fold", "CONTENT-TYPE:\t(poziom)\r\n\tMultipart/Mixed; boundary=\"%1\"", true},
        {"message/rfc822 folded", "Content-type:\r\n message/rfc822", false},
    };
    // Builds a message with `glebokosc` containers around one attachment. For depth 2 in the
    // folded case: the header of g0, its boundary line, the header of g1, its boundary line, the
    // attachment, then the closing lines of g1 and g0.
    const auto zagniezdzona = [](const Przypadek& p, int glebokosc) {
        QByteArray m = "Subject: mir_grafik_XYZ_{N}\r\nMIME-Version: 1.0\r\n";
        for (int i = 0; i < glebokosc; ++i) {
            // replace() changes its array in place, so it works on a copy and the table's header
            // keeps its %1 for the next level. The level number gives each container its own
            // boundary.
            m += QByteArray(p.naglowek).replace("%1", "g" + QByteArray::number(i)) + "\r\n\r\n";
            if (p.granica)
                m += "--g" + QByteArray::number(i) + "\r\n";
        }
        m += "Content-Type: application/octet-stream\r\nContent-Disposition: attachment; "
             "filename=\"eksport.mirx\"\r\nContent-Transfer-Encoding: base64\r\n\r\nAAAA\r\n";
        // Containers close from the innermost outwards. message/rfc822 levels have no boundary, so
        // the condition keeps the loop from running for them.
        for (int i = glebokosc - 1; p.granica && i >= 0; --i)
            m += "--g" + QByteArray::number(i) + "--\r\n";
        return m;
    };
    const int limit = mir::SkrzynkaPOP3Curl::kNajglebszeZagniezdzenie;
    for (int i = 0; i < przypadki.size(); ++i) {
        // Two messages per case: 2i + 1 is nested 40 deep and 2i + 2 exactly to the limit, so case
        // 1 uses messages 3 and 4. The test needs the limit to stay below 40.
        Wrzuc(2 * i + 1, zagniezdzona(przypadki[i], 40));
        Wrzuc(2 * i + 2, zagniezdzona(przypadki[i], limit));
    }
    Uruchom();
    mir::SkrzynkaPOP3Curl s(Siec());
    QString blad;
    ASSERT_TRUE(Polacz(s, false, blad)) << blad.toStdString();
    for (int i = 0; i < przypadki.size(); ++i) {
        SCOPED_TRACE(przypadki[i].opis);
        const QString cel = folder.filePath(QStringLiteral("cel_%1").arg(i));
        // The refusal must not spoil the object for what follows: the same `s` reads the next
        // message right after it.
        EXPECT_FALSE(s.ZapiszZalacznik(2 * i + 1, kNazwy, cel, blad));
        EXPECT_EQ(blad, QStringLiteral("Wiadomość ma zbyt głęboko zagnieżdżone części (ponad %1 poziomów) i nie została "
                                       "odczytana.").arg(limit));
        EXPECT_FALSE(QFileInfo::exists(cel));
        // At the limit: read, nothing refused.
        s.ZapiszZalacznik(2 * i + 2, kNazwy, cel, blad);
        // An empty `blad` also shows that the text of the refusal just before was cleared.
        EXPECT_TRUE(blad.isEmpty()) << blad.toStdString();
    }
}

}  // namespace
