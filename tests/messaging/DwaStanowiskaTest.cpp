// Reminders from two stations over one database file, and outcomes nobody can know: station A reads the day's
// list, station B (a second connection to the same file) sends or the calendar changes meanwhile, then A sends
// the rows it read, through the real gateway client and SMTP session against stand-ins that count every
// arrival; and a gateway or a mail server that takes the message and never answers. A second run with a fresh
// list follows every case: over both runs each reminder arrives at most once, and the statuses and the closing
// messages say what happened.
#include "OknoWysylania.h"
#include "PrzebiegPrzezSerwery.h"
#include "common/LimitCzasu.h"

#include "data/net/SiecTestowa.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

using namespace okno_wysylania;
using namespace przebieg_powiadomien;

namespace {

const QDate kDzien(2026, 3, 11);
const QString kZakonczono = QStringLiteral("Zakończono wysyłanie powiadomień.");
const QString kPominieto = QStringLiteral(
    "\n\nPominięto rezerwacje zmienione po odczytaniu listy (usunięte, przeniesione na inny termin lub do innego "
    "lekarza, z inną nazwą lub usługą, przekazane innej osobie, ze zmienionym numerem telefonu lub adresem e-mail albo z "
    "powiadomieniem wysłanym lub zablokowanym na innym stanowisku): %1. Odświeżona lista pokazuje ich obecny stan.");

class DwaStanowiska : public BazaWiadomosci {
protected:
    static void SetUpTestSuite()
    {
        katalogCert = new QTemporaryDir;
        cert = new testsiec::Certyfikat;
        gotowe = katalogCert->isValid() && testsiec::UtworzCertyfikat(katalogCert->path(), QStringLiteral("lokalny"), *cert);
    }
    static void TearDownTestSuite()
    {
        delete cert;
        delete katalogCert;
    }
    void SetUp() override
    {
        ASSERT_TRUE(gotowe) << "openssl could not make the certificate";
        BazaWiadomosci::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        QString blad;
        ASSERT_TRUE(druga.Open(tmp.filePath(QStringLiteral("baza.db")), Klucz(), false, &blad)) << blad.toStdString();
    }

    /// `ile` patients with their reservations on kDzien at 8, 9, … o'clock, each with its own e-mail address
    /// and mobile number (the i-th: r<pierwszy+i>@example.pl, 6040000<i>); the reservations' ids.
    QList<int> Rezerwacje(int ile, int pierwszy)
    {
        QList<int> id;
        for (int i = 0; i < ile; ++i) {
            const int karta = pierwszy + i;
            wspolne::Wykonaj(db(), QStringLiteral("insert into KARTOTEKA (IDKARTY, NAZWISKO, IMIE, EMAIL, telefon) "
                                                  "values (?, 'Nowak', 'Jan', ?, ?)"),
                             {karta, Adres(karta), Numer(karta)});
            id << wspolne::WstawWiersz(
                db(),
                QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, "
                               "SUBJECT, NOTES, POTW_SMS, POTW_EMAIL) values (?, 7, ?, ?, ?, ?, 'USG', 0, 0)"),
                {QStringLiteral("ds-%1").arg(karta), karta, QStringLiteral("2026-03-11 %1:00:00").arg(8 + i, 2, 10, QLatin1Char('0')),
                 QStringLiteral("2026-03-11 %1:30:00").arg(8 + i, 2, 10, QLatin1Char('0')),
                 QStringLiteral("Pacjent %1").arg(karta)});
        }
        return id;
    }
    static QString Adres(int karta) { return QStringLiteral("r%1@example.pl").arg(karta); }
    static QString Numer(int karta) { return QStringLiteral("6040%1").arg(karta, 5, 10, QLatin1Char('0')); }

    QList<mir::WierszPowiadomienia> Lista(mir::DbConnection& baza)
    {
        QList<mir::WierszPowiadomienia> l;
        QString blad;
        EXPECT_TRUE(mir::ListaPowiadomien(baza, kDzien, l, &blad)) << blad.toStdString();
        return l;
    }
    /// "sms/email" of each reservation; "-" for one that is gone.
    QStringList Statusy(const QList<int>& id)
    {
        QStringList s;
        for (const int r : id) {
            const QVariant v = W(QStringLiteral("select POTW_SMS || '/' || POTW_EMAIL from Schedules where IDREZ=?"), {r});
            s << (v.isNull() ? QStringLiteral("-") : v.toString());
        }
        return s;
    }

    mir::DbConnection druga;  // station B
    static inline QTemporaryDir* katalogCert = nullptr;
    static inline testsiec::Certyfikat* cert = nullptr;
    static inline bool gotowe = false;
};

// The SMS the gateway logged, per number.
std::map<QString, int> SMSNaNumer(const QString& dziennik)
{
    std::map<QString, int> m;
    for (const QJsonObject& z : testsiec::WierszeJson(dziennik))
        if (z.value(QStringLiteral("sciezka")).toString() == QLatin1String("/sms.do"))
            ++m[z.value(QStringLiteral("wartosci")).toObject().value(QStringLiteral("to")).toString()];
    return m;
}

// The e-mails that reached the mail servers of `skrzynki`, per recipient: every stored one, and the one a
// server held without answering (its message was whole when the server set it aside).
std::map<QString, int> MaileNaAdres(const QStringList& skrzynki, const QString& wstrzymany)
{
    std::map<QString, int> m;
    for (const QString& k : skrzynki) {
        for (const QString& n : QDir(k).entryList({QStringLiteral("*.json")})) {
            QFile j(k + u'/' + n);
            if (!j.open(QIODevice::ReadOnly))
                continue;
            for (const QString& a : QJsonDocument::fromJson(j.readAll()).object().value(QStringLiteral("rcpt_tos"))
                                        .toVariant().toStringList())
                ++m[a];
        }
        if (QFile::exists(k + QStringLiteral("/wstrzymano")))
            ++m[wstrzymany];
    }
    return m;
}

// Each case: A reads the list of four reservations, `miedzy` happens, A sends what it read, then a second run
// of A with a fresh list. Counted on the stand-ins over everything, each reservation's SMS and e-mail arrive
// `razy` times; the statuses after A's first run and after the second; A's closing message.
//  (a) B reads the list and sends the whole day (both channels, or SMS only) before A sends: A sends nothing
//      twice, and its message says it skipped the rows B took.
//  (b) a reservation deleted, one moved to the next day, one moved to another hour of the day: A sends none of
//      them; the one still on the day goes at the second run, with its new hour.
//  A reservation written without statuses (NULL) is sent, as the list shows it pending.
//  (c) the gateway takes the first SMS and drops the connection, or holds it past the request's limit; the mail
//      server holds the first e-mail past its silence limit, or goes away while holding it: that channel reads
//      "?", the message says its outcome is unknown without asking to send again, the run stops after the row,
//      and the second run does not send it again.
TEST_F(DwaStanowiska, KazdePowiadomienieRazMimoDrugiegoStanowiskaIZmian)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(240));
    enum class Bramka { Zwykla, Zrywa, Trzyma };
    enum class Poczta { Zwykla, Trzyma, Znika };
    struct Przypadek {
        const char* opis;
        Bramka bramka;
        Poczta poczta;
        // What happens between A's reading and A's sending, with the reservations' ids.
        std::function<void(mir::DbConnection& b, const QList<int>&, const Serwery&)> miedzy;
        QList<int> razy;           // arrivals of each reservation's SMS and e-mail over both runs
        QStringList poPierwszym;   // statuses after A's run
        QStringList poDrugim;      // after the second run
        int pominiete;             // rows A skipped, -1: A's run stops on an unknown outcome
        const char* nieznany;      // the unknown channel ("SMS", "e-mail")
        int przeniesiona = -1;     // the reservation moved to 15:00 of the day
    };
    const auto wysylaB = [](bool email) {
        return [email](mir::DbConnection& b, const QList<int>&, const Serwery& s) {
            Serwery kanaly = s;
            kanaly.email = email;
            QStringList komunikatyB;
            EXPECT_TRUE(PrzebiegPrzezSerwery(b, kDzien, kanaly, komunikatyB)) << komunikatyB.join(u'|').toStdString();
            EXPECT_EQ(komunikatyB, QStringList{kZakonczono});
        };
    };
    const auto zmiany = [](mir::DbConnection& b, const QList<int>& id, const Serwery&) {
        EXPECT_TRUE(b.Exec(QStringLiteral("delete from Schedules where IDREZ = ?"), {id.at(0)}));
        EXPECT_TRUE(b.Exec(QStringLiteral("update Schedules set STARTTIME = '2026-03-12 09:00:00', ENDTIME = "
                                          "'2026-03-12 09:30:00' where IDREZ = ?"),
                           {id.at(1)}));
        EXPECT_TRUE(b.Exec(QStringLiteral("update Schedules set STARTTIME = '2026-03-11 15:00:00', ENDTIME = "
                                          "'2026-03-11 15:30:00' where IDREZ = ?"),
                           {id.at(2)}));
    };
    const auto nic = [](mir::DbConnection&, const QList<int>&, const Serwery&) {};
    // As a booking imported from the internet is written: no reminder statuses at all, which read as unsent.
    const auto bezStatusow = [](mir::DbConnection& b, const QList<int>& id, const Serwery&) {
        EXPECT_TRUE(b.Exec(QStringLiteral("update Schedules set POTW_SMS = NULL, POTW_EMAIL = NULL where IDREZ = ?"),
                           {id.at(3)}));
    };
    const QStringList wszystkie{"1/1", "1/1", "1/1", "1/1"};
    const Przypadek przypadki[] = {
        {"B sends the day first", Bramka::Zwykla, Poczta::Zwykla, wysylaB(true), {1, 1, 1, 1}, wszystkie, wszystkie, 4,
         nullptr},
        {"B sends the day's SMS first", Bramka::Zwykla, Poczta::Zwykla, wysylaB(false), {1, 1, 1, 1}, wszystkie,
         wszystkie, 4, nullptr},
        {"deleted, moved to another day, moved to another hour", Bramka::Zwykla, Poczta::Zwykla, zmiany, {0, 0, 1, 1},
         {"-", "0/0", "0/0", "1/1"}, {"-", "0/0", "1/1", "1/1"}, 3, nullptr, 2},
        {"a reservation without statuses", Bramka::Zwykla, Poczta::Zwykla, bezStatusow, {1, 1, 1, 1}, wszystkie,
         wszystkie, 0, nullptr},
        {"the gateway drops the connection after the request", Bramka::Zrywa, Poczta::Zwykla, nic, {1, 1, 1, 1},
         {"2/1", "0/0", "0/0", "0/0"}, {"2/1", "1/1", "1/1", "1/1"}, -1, "SMS"},
        {"the gateway holds the request past the limit", Bramka::Trzyma, Poczta::Zwykla, nic, {1, 1, 1, 1},
         {"2/1", "0/0", "0/0", "0/0"}, {"2/1", "1/1", "1/1", "1/1"}, -1, "SMS"},
        {"the mail server holds the message past the limit", Bramka::Zwykla, Poczta::Trzyma, nic, {1, 1, 1, 1},
         {"1/2", "0/0", "0/0", "0/0"}, {"1/2", "1/1", "1/1", "1/1"}, -1, "e-mail"},
        {"the mail server goes away holding the message", Bramka::Zwykla, Poczta::Znika, nic, {1, 1, 1, 1},
         {"1/2", "0/0", "0/0", "0/0"}, {"1/2", "1/1", "1/1", "1/1"}, -1, "e-mail"},
    };
    int numer = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ++numer;
        ASSERT_TRUE(db().Exec(QStringLiteral("delete from Schedules")));
        const int pierwszy = 100 * numer;
        const QList<int> id = Rezerwacje(4, pierwszy);
        const QString katalog = tmp.filePath(QStringLiteral("przypadek%1").arg(numer));
        const QString skrzynka = katalog + QStringLiteral("/skrzynka"), skrzynka2 = katalog + QStringLiteral("/skrzynka2");
        ASSERT_TRUE(QDir().mkpath(skrzynka) && QDir().mkpath(skrzynka2));
        const QString dziennik = katalog + QStringLiteral("/dziennik.jsonl"), tryb = katalog + QStringLiteral("/tryb.txt");
        const auto ustawTryb = [&](const QByteArray& t) {
            QFile f(tryb);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(t);
        };
        ustawTryb(p.bramka == Bramka::Zrywa ? "zerwij" : "");
        testsiec::SerwerPythona sms;
        ASSERT_TRUE(sms.Uruchom(QStringLiteral(MIR_TESTS_DIR "/messaging/fake_sms.py"),
                                QStringList{"--cert", cert->cert, "--key", cert->klucz, "--dziennik", dziennik, "--tryb",
                                            tryb, "--uzytkownik", "gabinet", "--haslo", "Tajne-haslo1"} +
                                    (p.bramka == Bramka::Trzyma ? QStringList{"--wstrzymaj", "1"} : QStringList{})))
            << sms.blad().toStdString();
        const auto poczta = [&](const QString& k, bool trzyma) {
            auto s = std::make_unique<testsiec::SerwerPythona>();
            EXPECT_TRUE(s->Uruchom(QStringLiteral(MIR_TESTS_DIR "/data/net/fixtures/smtp_serwer.py"),
                                   QStringList{"--tryb", "starttls", "--cert", cert->cert, "--key", cert->klucz,
                                               "--katalog", k} +
                                       (trzyma ? QStringList{"--wstrzymaj", "1"} : QStringList{})))
                << s->blad().toStdString();
            return s;
        };
        std::unique_ptr<testsiec::SerwerPythona> smtp = poczta(skrzynka, p.poczta != Poczta::Zwykla);
        // The limits a held message meets, small: the program's own are half a minute and more.
        Serwery s{smtp->port(), sms.port(), cert->cert, p.bramka == Bramka::Trzyma ? 2 : 0,
                  p.poczta == Poczta::Trzyma ? 2 : 0};

        // Station A reads the list; then what happens meanwhile; then A sends what it read.
        const QList<mir::WierszPowiadomienia> wierszeA = Lista(db());
        ASSERT_EQ(wierszeA.size(), 4);
        p.miedzy(druga, id, s);
        // A mail server that goes away while it holds the message: the connection ends under the waiting client.
        QTimer znika;
        if (p.poczta == Poczta::Znika) {
            QObject::connect(&znika, &QTimer::timeout, [&] {
                if (smtp && QFile::exists(skrzynka + QStringLiteral("/wstrzymano")))
                    smtp.reset();
            });
            znika.start(20);
        }
        QStringList komunikatyA;
        const bool okA = WyslijPrzezSerwery(db(), wierszeA, s, komunikatyA);
        znika.stop();
        EXPECT_EQ(Statusy(id), p.poPierwszym);
        ASSERT_FALSE(komunikatyA.isEmpty());
        const QString koniec = komunikatyA.last();
        if (p.pominiete >= 0) {
            EXPECT_TRUE(okA);
            EXPECT_EQ(koniec, p.pominiete > 0 ? kZakonczono + kPominieto.arg(p.pominiete) : kZakonczono);
        } else {
            EXPECT_FALSE(okA);
            // The row named, its outcome called unknown, and no word that asks for sending again.
            const mir::WierszPowiadomienia& w = wierszeA.at(0);
            EXPECT_TRUE(koniec.contains(QStringLiteral("Nie wiadomo, czy powiadomienie %1 rezerwacji „%2” z %3 zostało "
                                                       "wysłane")
                                            .arg(QString::fromLatin1(p.nieznany), w.nazwa, w.dataWizyty)))
                << koniec.toStdString();
            EXPECT_TRUE(koniec.contains(QStringLiteral("nie wyśle ponownie"))) << koniec.toStdString();
            for (const QString& k : komunikatyA)
                for (const char* zacheta : {"spróbuj ponownie", "wykonaj funkcję ponownie", "wyślij ponownie"})
                    EXPECT_FALSE(k.contains(QString::fromUtf8(zacheta), Qt::CaseInsensitive)) << k.toStdString();
            // The list shows it so.
            const auto lista = Lista(db());
            ASSERT_EQ(lista.size(), 4);
            EXPECT_EQ(QString::fromLatin1(p.nieznany) == QLatin1String("SMS") ? lista.at(0).statusSMS
                                                                               : lista.at(0).statusEmail,
                      QStringLiteral("?"));
        }

        // The next run, the gateway and a mail server answering as they should, with the program's limits.
        ustawTryb("");
        smtp = poczta(skrzynka2, false);
        s.smtp = smtp->port();
        s.limitBramkiSek = s.ciszaPocztySek = 0;
        QStringList komunikaty2;
        EXPECT_TRUE(PrzebiegPrzezSerwery(db(), kDzien, s, komunikaty2)) << komunikaty2.join(u'|').toStdString();
        EXPECT_EQ(komunikaty2, QStringList{kZakonczono});
        EXPECT_EQ(Statusy(id), p.poDrugim);

        std::map<QString, int> smsOczekiwane, maileOczekiwane;
        for (int i = 0; i < 4; ++i)
            if (p.razy.at(i) > 0) {
                smsOczekiwane[Numer(pierwszy + i)] = p.razy.at(i);
                maileOczekiwane[Adres(pierwszy + i)] = p.razy.at(i);
            }
        EXPECT_EQ(SMSNaNumer(dziennik), smsOczekiwane);
        EXPECT_EQ(MaileNaAdres({skrzynka, skrzynka2}, Adres(pierwszy)), maileOczekiwane);
        // Every SMS tells the hour its reservation has when it goes: the one moved within the day, its new one.
        for (const QJsonObject& z : testsiec::WierszeJson(dziennik)) {
            const QString numerTel = z.value(QStringLiteral("wartosci")).toObject().value(QStringLiteral("to")).toString();
            const int i = int(numerTel.right(5).toInt()) - pierwszy;
            EXPECT_EQ(z.value(QStringLiteral("wartosci")).toObject().value(QStringLiteral("message")).toString(),
                      QStringLiteral("Wizyta 11-03-2026 %1:00").arg(i == p.przeniesiona ? 15 : 8 + i, 2, 10, QLatin1Char('0')))
                << numerTel.toStdString();
        }
    }
}

// Between A's reading of the list and A's sending, B gives a reservation to another patient, corrects one card's
// phone and another's e-mail: nothing goes to the old recipients, A counts the three as skipped, and the next
// run reminds the new ones.
TEST_F(DwaStanowiska, PrzypomnienieIdzieDoObecnegoOdbiorcy)
{
    const wspolne::LimitCzasu limit(std::chrono::seconds(120));
    const int pierwszy = 900;
    const QList<int> id = Rezerwacje(4, pierwszy);
    const QString katalog = tmp.filePath(QStringLiteral("odbiorcy"));
    const QString skrzynka = katalog + QStringLiteral("/skrzynka");
    ASSERT_TRUE(QDir().mkpath(skrzynka));
    const QString dziennik = katalog + QStringLiteral("/dziennik.jsonl"), tryb = katalog + QStringLiteral("/tryb.txt");
    {
        QFile f(tryb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    testsiec::SerwerPythona sms;
    ASSERT_TRUE(sms.Uruchom(QStringLiteral(MIR_TESTS_DIR "/messaging/fake_sms.py"),
                            QStringList{"--cert", cert->cert, "--key", cert->klucz, "--dziennik", dziennik, "--tryb",
                                        tryb, "--uzytkownik", "gabinet", "--haslo", "Tajne-haslo1"}))
        << sms.blad().toStdString();
    testsiec::SerwerPythona smtp;
    ASSERT_TRUE(smtp.Uruchom(QStringLiteral(MIR_TESTS_DIR "/data/net/fixtures/smtp_serwer.py"),
                             QStringList{"--tryb", "starttls", "--cert", cert->cert, "--key", cert->klucz, "--katalog",
                                         skrzynka}))
        << smtp.blad().toStdString();
    const Serwery s{smtp.port(), sms.port(), cert->cert, 0, 0};

    const QList<mir::WierszPowiadomienia> wierszeA = Lista(db());
    ASSERT_EQ(wierszeA.size(), 4);
    const int nowy = pierwszy + 10;
    EXPECT_TRUE(druga.Exec(QStringLiteral("insert into KARTOTEKA (IDKARTY, NAZWISKO, IMIE, EMAIL, telefon) values "
                                          "(?, 'Lis', 'Ola', ?, ?)"),
                           {nowy, Adres(nowy), Numer(nowy)}));
    EXPECT_TRUE(druga.Exec(QStringLiteral("update Schedules set ID_PACJENTA = ?, SUBJECT = 'Lis Ola' where IDREZ = ?"),
                           {nowy, id.at(0)}));
    EXPECT_TRUE(druga.Exec(QStringLiteral("update KARTOTEKA set telefon = ? where IDKARTY = ?"),
                           {Numer(pierwszy + 11), pierwszy + 1}));
    EXPECT_TRUE(druga.Exec(QStringLiteral("update KARTOTEKA set EMAIL = ? where IDKARTY = ?"),
                           {Adres(pierwszy + 12), pierwszy + 2}));

    QStringList komunikatyA;
    EXPECT_TRUE(WyslijPrzezSerwery(db(), wierszeA, s, komunikatyA));
    ASSERT_FALSE(komunikatyA.isEmpty());
    EXPECT_EQ(komunikatyA.last(), kZakonczono + kPominieto.arg(3));
    EXPECT_EQ(Statusy(id), (QStringList{"0/0", "0/1", "1/0", "1/1"}));

    QStringList komunikaty2;
    EXPECT_TRUE(PrzebiegPrzezSerwery(db(), kDzien, s, komunikaty2)) << komunikaty2.join(u'|').toStdString();
    EXPECT_EQ(Statusy(id), (QStringList{"1/1", "1/1", "1/1", "1/1"}));
    EXPECT_EQ(SMSNaNumer(dziennik), (std::map<QString, int>{{Numer(pierwszy + 2), 1},
                                                            {Numer(pierwszy + 3), 1},
                                                            {Numer(nowy), 1},
                                                            {Numer(pierwszy + 11), 1}}));
    EXPECT_EQ(MaileNaAdres({skrzynka}, Adres(pierwszy)), (std::map<QString, int>{{Adres(pierwszy + 1), 1},
                                                                                 {Adres(pierwszy + 3), 1},
                                                                                 {Adres(nowy), 1},
                                                                                 {Adres(pierwszy + 12), 1}}));
}

}  // namespace
