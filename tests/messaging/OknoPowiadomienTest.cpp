// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The reminders window over a database copy with an injected today: the day's list in the table, the row
// buttons after a selection and after a refresh, block and reset stored, the checks of "Wyślij", and runs
// against a local aiosmtpd (STARTTLS and AUTH required, its log of sessions) and the stand-in SMS gateway:
// the mail read back with Python's email package and its PDF with qpdf, the connection failures and their
// messages, the SMS schedule and the balance line.
#include "OknoWysylania.h"
#include "SerwerBramki.h"
#include "ZalacznikiPDF.h"

#include "common/ModalneOkno.h"
#include "common/StrefaSystemu.h"
#include "common/WolnyPort.h"
#include "common/ZapisKomunikatow.h"
#include "data/net/SiecTestowa.h"
#include "messaging/ui/Powiadamianieform.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QThread>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

using namespace okno_wysylania;
using namespace zalaczniki_pdf;

namespace {

class OknoPowiadomien : public BazaWiadomosci {
protected:
    void SetUp() override
    {
        BazaWiadomosci::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Okno<TFormSendEmail>().Komunikaty = &k;
        o = &Okno<TFormPowiadomienia>();
        o->Komunikaty = &k;
        o->Dzisiaj = [] { return QDate(2026, 3, 10); };
        o->AdvComboBoxDni->setCurrentIndex(1);
        o->AdvComboBoxSzablonSMS->clear();
        o->AdvComboBoxSzablonEmail->clear();
        wspolne::Wykonaj(db(), QStringLiteral("insert into KARTOTEKA (IDKARTY, NAZWISKO, IMIE, EMAIL, telefon) values "
                                              "(900, 'Nowak', 'Jan', 'jan@example.pl', '601 234 567')"));
        szablon = wspolne::WstawWiersz(db(), QStringLiteral("insert into sl_szablony_pow (Nazwa, Temat, TRESC) values "
                                                            "('Przypomnienie', 'Wizyta #REZERWACJA_DATA#', "
                                                            "'Jutro o #REZERWACJA_GODZINA# <USG>')"));
        for (int i = 0; i < 2; ++i)
            id << wspolne::WstawWiersz(
                db(), QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, "
                                     "SUBJECT, POTW_SMS, POTW_EMAIL) values (?, 7, 900, ?, ?, 'Nowak Jan', 0, 0)"),
                {QStringLiteral("ok-%1").arg(i), QStringLiteral("2026-03-11 0%1:00:00").arg(i + 8),
                 QStringLiteral("2026-03-11 0%1:30:00").arg(i + 8)});
        Ust.MAILWyslij = true;
        Ust.SMSWyslij = false;
        Ust.MAILSzablon = szablon;
        Ust.SMSSzablon = -1;
    }
    void TearDown() override
    {
        o->hide();
        o->Komunikaty = nullptr;
        Okno<TFormSendEmail>().Komunikaty = nullptr;
        BazaWiadomosci::TearDown();
    }
    void Pokaz()
    {
        o->UstawRezerwacje(-1);
        o->show();
        QCoreApplication::processEvents();
    }
    QStringList Wiersz(int i)
    {
        QStringList l;
        const QTreeWidgetItem* e = o->ListViewOdbiorcy->topLevelItem(i);
        for (int c = 1; c < 8; ++c)
            l << e->text(c);
        return l;
    }

    TFormPowiadomienia* o = nullptr;
    wspolne::ZapisKomunikatow k;
    QList<int> id;
    int szablon = 0;
};

TEST_F(OknoPowiadomien, ListaPrzyciskiBlokadaIZerowanie)
{
    Pokaz();
    ASSERT_EQ(o->ListViewOdbiorcy->topLevelItemCount(), 2);
    EXPECT_EQ(Wiersz(0), (QStringList{"1", "Nowak Jan", "11-03-2026 08:00", "jan@example.pl", "601234567", "", ""}));
    EXPECT_TRUE(o->AdvComboBoxSzablonEmail->isEnabled());
    EXPECT_FALSE(o->AdvComboBoxSzablonSMS->isEnabled());
    EXPECT_EQ(o->AdvComboBoxSzablonEmail->currentData().toInt(), szablon);
    EXPECT_FALSE(o->ButtonZablokuj->isEnabled());
    o->ListViewOdbiorcy->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(o->ButtonZablokuj->isEnabled());
    EXPECT_FALSE(o->ButtonUsunStatus->isEnabled());
    EXPECT_TRUE(o->ButtonPodglad->isEnabled());
    o->ButtonZablokuj->click();
    EXPECT_EQ(W(QStringLiteral("select POTW_SMS || '/' || POTW_EMAIL from Schedules where IDREZ=?"), {id.at(0)}).toString(),
              QStringLiteral("-2/-2"));
    EXPECT_FALSE(o->ButtonZablokuj->isEnabled());  // the refresh leaves no selection
    int blok = o->ListViewOdbiorcy->topLevelItem(0)->text(6) == QLatin1String("blok.") ? 0 : 1;
    EXPECT_EQ(Wiersz(blok).mid(5), (QStringList{"blok.", "blok."}));
    o->ListViewOdbiorcy->topLevelItem(blok)->setSelected(true);
    EXPECT_FALSE(o->ButtonZablokuj->isEnabled());
    EXPECT_TRUE(o->ButtonUsunStatus->isEnabled());
    o->ButtonUsunStatus->click();
    EXPECT_EQ(W(QStringLiteral("select POTW_SMS || '/' || POTW_EMAIL from Schedules where IDREZ=?"), {id.at(0)}).toString(),
              QStringLiteral("0/0"));
}

TEST_F(OknoPowiadomien, SprawdzeniaPrzyciskuWyslij)
{
    Pokaz();
    k.pokazane.clear();
    const auto wyslij = [this] {
        for (QPushButton* b : o->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Wyślij"))
                b->click();
    };
    o->CheckBoxEmail->setChecked(false);
    wyslij();
    o->CheckBoxSMS->setChecked(true);
    wyslij();
    o->AdvComboBoxSzablonSMS->setCurrentIndex(0);
    wyslij();
    EXPECT_EQ(k.pokazane, (QStringList{QStringLiteral("Zaznacz sposób wysyłania powiadomień! [SMS lub E-MAIL]!"),
                                       QStringLiteral("Wybierz szablon wiadomości SMS"),
                                       QStringLiteral("Wybierz datę i godzinę kiedy mają być wysłane powiadomienia SMS!")}));
    EXPECT_EQ(W(QStringLiteral("select sum(POTW_EMAIL) + sum(POTW_SMS) from Schedules")).toInt(), 0);
}

TEST_F(OknoPowiadomien, PrzebiegEmailPrzezLokalnySerwer)
{
    testsiec::Certyfikat cert;
    ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("smtp"), cert));
    const QString skrzynka = tmp.filePath(QStringLiteral("skrzynka"));
    QDir().mkpath(skrzynka);
    testsiec::SerwerPythona smtp;
    ASSERT_TRUE(smtp.Uruchom(QStringLiteral(MIR_TESTS_DIR "/data/net/fixtures/smtp_serwer.py"),
                             {"--tryb", "starttls", "--cert", cert.cert, "--key", cert.klucz, "--katalog", skrzynka}))
        << smtp.blad().toStdString();
    Ust.SMTPSerwer = QStringLiteral("127.0.0.1");
    Ust.SMTPPort = smtp.port();
    Ust.SMTPUser = QStringLiteral("lekarz");
    Ust.SMTPPass = QStringLiteral("tajne-hasło");
    Ust.SMTPOd = QStringLiteral("Gabinet");
    Ust.SMTPEmail = QStringLiteral("gabinet@example.pl");
    Ust.PlikCA = cert.cert;
    Pokaz();
    k.pokazane.clear();
    o->ButtonZapiszClick();
    EXPECT_EQ(k.pokazane.value(k.pokazane.size() - 1), QStringLiteral("Zakończono wysyłanie powiadomień."));
    EXPECT_EQ(W(QStringLiteral("select sum(POTW_EMAIL) from Schedules")).toInt(), 2);
    EXPECT_EQ(Wiersz(0).at(5), QStringLiteral("wysłano"));
    const testsiec::Wynik m = testsiec::Uruchom(
        QString::fromLatin1(testsiec::kPython),
        {QStringLiteral("-c"),
         QStringLiteral("import email,email.policy,sys\n"
                        "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
                        "print(m['subject']);print(m.get_body(('html',)).get_content())"),
         skrzynka + QStringLiteral("/1.eml")});
    ASSERT_EQ(m.kod, 0);
    const QString tekst = QString::fromUtf8(m.wyjscie);
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Wizyta 11-03-2026\n"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("&lt;USG&gt;"))) << tekst.toStdString();
}

// A window run against servers of our own: one certificate for the program, a fresh aiosmtpd and gateway per
// test, the program's settings pointing at them.
class PrzebiegOkna : public OknoPowiadomien {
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
        OknoPowiadomien::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        skrzynka = tmp.filePath(QStringLiteral("skrzynka"));
        QDir().mkpath(skrzynka);
        Ust.SMTPSerwer = QStringLiteral("127.0.0.1");
        Ust.SMTPUser = QStringLiteral("lekarz");
        Ust.SMTPPass = QStringLiteral("tajne-hasło");
        Ust.SMTPOd = QStringLiteral("Gabinet");
        Ust.SMTPEmail = QStringLiteral("gabinet@example.pl");
        Ust.PlikCA = cert->cert;
        Ust.SMSUser = QStringLiteral("gabinet");
        Ust.SMSPass = bramka::kHaslo;
        dziennik = tmp.filePath(QStringLiteral("bramka.jsonl"));
        tryb = tmp.filePath(QStringLiteral("tryb.txt"));
        ASSERT_TRUE(sms.Uruchom(bramka::kSerwer, {"--cert", cert->cert, "--key", cert->klucz, "--dziennik", dziennik,
                                                  "--tryb", tryb, "--uzytkownik", "gabinet", "--haslo", bramka::kHaslo}))
            << sms.blad().toStdString();
        Ust.SMSHost = QStringLiteral("127.0.0.1:%1").arg(sms.port());
    }
    void TearDown() override
    {
        Okno<TFormSendEmail>().UstawKodZalacznikow(QString(), false);
        Okno<TFormSendEmail>().AdvOfficeCheckBoxSzyfrujZalaczniki->setChecked(false);
        OknoPowiadomien::TearDown();
    }
    void UruchomPoczte(const QStringList& dodatkowe = {})
    {
        smtp = std::make_unique<testsiec::SerwerPythona>();
        ASSERT_TRUE(smtp->Uruchom(QStringLiteral(MIR_TESTS_DIR "/data/net/fixtures/smtp_serwer.py"),
                                  QStringList{"--tryb", "starttls", "--cert", cert->cert, "--key", cert->klucz,
                                              "--katalog", skrzynka} + dodatkowe))
            << smtp->blad().toStdString();
        Ust.SMTPPort = smtp->port();
    }
    void Tryb(const QByteArray& t)
    {
        QFile f(tryb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(t);
    }
    /// The SMS requests the gateway saw.
    QList<QJsonObject> WyslaneSMS()
    {
        QList<QJsonObject> l;
        for (const QJsonObject& z : testsiec::WierszeJson(dziennik))
            if (z.value(QStringLiteral("sciezka")).toString() == QLatin1String("/sms.do"))
                l << z;
        return l;
    }
    QStringList Sesje(int koniec) { return testsiec::SesjeSMTP(skrzynka, koniec); }
    /// Message `n` as Python's email package reads it: attachment names, plain and HTML body, the envelope's
    /// recipients; the first attachment written to `zapis` when given.
    QJsonObject Odebrana(int n, const QString& zapis = {})
    {
        const testsiec::Wynik m = testsiec::Uruchom(
            QString::fromLatin1(testsiec::kPython),
            {QStringLiteral("-c"),
             QStringLiteral("import email,email.policy,json,sys\n"
                            "m=email.message_from_binary_file(open(sys.argv[1]+'.eml','rb'),policy=email.policy.default)\n"
                            "z=list(m.iter_attachments())\n"
                            "if sys.argv[2]: open(sys.argv[2],'wb').write(z[0].get_content())\n"
                            "print(json.dumps({'nazwy':[a.get_filename() for a in z],"
                            "'tekst':m.get_body(('plain',)).get_content(),"
                            "'html':m.get_body(('html',)).get_content().strip(),"
                            "'odbiorcy':json.load(open(sys.argv[1]+'.json'))['rcpt_tos']}))"),
             skrzynka + QStringLiteral("/%1").arg(n), zapis});
        EXPECT_EQ(m.kod, 0) << m.wyjscie.toStdString();
        return QJsonDocument::fromJson(m.wyjscie).object();
    }
    int Odebrane() { return QDir(skrzynka).entryList({QStringLiteral("*.eml")}, QDir::Files).size(); }
    /// "sms/email" per reservation in time order.
    QString Statusy()
    {
        return W(QStringLiteral("select group_concat(s, ' ') from (select POTW_SMS || '/' || POTW_EMAIL as s "
                                "from Schedules order by STARTTIME)"))
            .toString();
    }
    int Rezerwacja(int pacjent, const QString& email, const QString& telefon, const QString& godzina)
    {
        wspolne::Wykonaj(db(), QStringLiteral("insert into KARTOTEKA (IDKARTY, NAZWISKO, IMIE, EMAIL, telefon) "
                                              "values (?, 'Kowal', 'Ewa', ?, ?)"),
                         {pacjent, email, telefon});
        return wspolne::WstawWiersz(
            db(), QStringLiteral("insert into Schedules (KEYFIELD, ID_STANOWISKA, ID_PACJENTA, STARTTIME, ENDTIME, "
                                 "SUBJECT, POTW_SMS, POTW_EMAIL) values (?, 7, ?, ?, ?, 'Kowal Ewa', 0, 0)"),
            {QStringLiteral("k-%1").arg(pacjent), pacjent, QStringLiteral("2026-03-11 %1:00:00").arg(godzina),
             QStringLiteral("2026-03-11 %1:30:00").arg(godzina)});
    }

    static inline QTemporaryDir* katalogCert = nullptr;
    static inline testsiec::Certyfikat* cert = nullptr;
    static inline bool gotowe = false;
    std::unique_ptr<testsiec::SerwerPythona> smtp;
    testsiec::SerwerPythona sms;
    QString skrzynka, dziennik, tryb;
};

const QString kZakonczono = QStringLiteral("Zakończono wysyłanie powiadomień.");
const QString kBladPrzebiegu =
    QStringLiteral("Wystąpił błąd podczas wysyłania danych. Popraw wyświetlone błędy i spróbuj ponownie.");

// Settings missing, a port nobody listens on, a password refused at AUTH: the run ends before the first row
// with its messages, nothing is sent or stored, and no "Zakończono".
TEST_F(PrzebiegOkna, BezPolaczeniaZSerweremPocztyNicNieWysyla)
{
    UruchomPoczte();
    const int zamkniety = wspolne::WolnyPort();
    ASSERT_GT(zamkniety, 0);
    struct Przypadek {
        const char* opis;
        std::function<void()> ustaw;
        QStringList komunikaty;
        bool ustawienia;
    };
    const QString brakPolaczenia = QStringLiteral("Nie można połączyć się z serwerem poczty SMTP!");
    const Przypadek przypadki[] = {
        {"settings missing",
         [] {
             Ust.SMTPSerwer.clear();
             Ust.SMTPUser.clear();
             Ust.SMTPPass.clear();
         },
         {QStringLiteral("Nie podano: Nazwy serwera SMTP!"), QStringLiteral("Nie podano: Nazwy użytkownika!"),
          QStringLiteral("Nie podano: Hasła użytkownika!"),
          QStringLiteral("Wypełnij ustawienia poczty i ponownie wykonaj funkcję!")},
         true},
        {"connection refused", [&] { Ust.SMTPPort = zamkniety; }, {brakPolaczenia}, false},
        {"535 at AUTH", [] { Ust.SMTPPass = QStringLiteral("inne"); }, {brakPolaczenia}, false},
    };
    const Ustawienia zapisane = Ust;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Ust = zapisane;
        p.ustaw();
        Pokaz();
        k.pokazane.clear();
        QString strona;
        if (p.ustawienia)
            wspolne::PoOtwarciuModalnego([&](QWidget* w) {
                if (auto* u = qobject_cast<TFormUstawienia*>(w))
                    strona = u->PageControl1->currentWidget()->objectName();
            });
        o->ButtonZapiszClick();
        EXPECT_EQ(k.pokazane, p.komunikaty);
        EXPECT_EQ(strona, p.ustawienia ? Okno<TFormUstawienia>().TabSheetPoczta->objectName() : QString());
        EXPECT_EQ(Statusy(), QStringLiteral("0/0 0/0"));
    }
    EXPECT_EQ(Odebrane(), 0);
}

// An empty day with e-mail on opens the session and closes it; a refused recipient is stored as an error and
// the run goes on in the same session.
TEST_F(PrzebiegOkna, PustaListaIOdmowaOdbiorcyWJednejSesji)
{
    UruchomPoczte({QStringLiteral("--odrzuc"), QStringLiteral("brak@example.pl")});
    o->AdvComboBoxDni->setCurrentIndex(2);  // "    za 2 dni": nothing booked
    Pokaz();
    ASSERT_EQ(o->ListViewOdbiorcy->topLevelItemCount(), 0);
    k.pokazane.clear();
    o->ButtonZapiszClick();
    EXPECT_EQ(k.pokazane, QStringList{kZakonczono});
    EXPECT_EQ(Sesje(1), (QStringList{QStringLiteral("start 1"), QStringLiteral("koniec 1")}));

    Rezerwacja(901, QStringLiteral("brak@example.pl"), QString(), QStringLiteral("10"));
    o->AdvComboBoxDni->setCurrentIndex(1);
    Pokaz();
    ASSERT_EQ(o->ListViewOdbiorcy->topLevelItemCount(), 3);
    k.pokazane.clear();
    o->ButtonZapiszClick();
    // The closing message counts the refused e-mail and gives the server's reason.
    ASSERT_EQ(k.pokazane.size(), 1);
    EXPECT_TRUE(k.pokazane.at(0).startsWith(kZakonczono + QStringLiteral("\n\nNie wysłano powiadomień "
                                                                          "e-mail: 1 (na liście mają stan „błąd”):\n")))
        << k.pokazane.at(0).toStdString();
    EXPECT_TRUE(k.pokazane.at(0).contains(QStringLiteral("(brak@example.pl): Serwer poczty odrzucił adres odbiorcy (kod 5")))
        << k.pokazane.at(0).toStdString();
    EXPECT_EQ(Statusy(), QStringLiteral("0/1 0/1 0/-1"));
    EXPECT_EQ(Odebrane(), 2);
    // libcurl gives up a connection after a refused transfer and the next message opens one again: the run's
    // own session is the second one.
    EXPECT_EQ(Sesje(3).filter(QStringLiteral("start")).size(), 3);
}

// The server goes away after the first message: the second row finds no connection, the run stops with its
// two messages and stores nothing for that row.
TEST_F(PrzebiegOkna, ZerwanePolaczenieZatrzymujePrzebieg)
{
    UruchomPoczte();
    Pokaz();
    QObject straz;
    QObject::connect(o->ProgressBar1, &QProgressBar::valueChanged, &straz, [this](int v) {
        if (v == 1)
            smtp.reset();
    });
    k.pokazane.clear();
    o->ButtonZapiszClick();
    EXPECT_EQ(k.pokazane, (QStringList{QStringLiteral("Brak komunikacji z serwerem SMTP.\nWykonaj funkcję ponownie."),
                                       kBladPrzebiegu}));
    EXPECT_EQ(Statusy(), QStringLiteral("0/1 0/0"));
}

// Five pending rows, SMS and e-mail, the gateway refusing the third SMS: rows 1 and 2 sent on both channels,
// the third's e-mail sent and its SMS stored as an error, rows 4 and 5 untouched, no "Zakończono". "Teraz"
// sends without a schedule.
TEST_F(PrzebiegOkna, OdmowaTrzeciegoSMSZatrzymujePrzebieg)
{
    UruchomPoczte();
    for (int i = 0; i < 3; ++i)
        Rezerwacja(910 + i, QStringLiteral("p%1@example.pl").arg(i), QStringLiteral("60100000%1").arg(i),
                   QStringLiteral("1%1").arg(i));
    const int sms = wspolne::WstawWiersz(db(), QStringLiteral("insert into sl_szablony_pow (Nazwa, TRESC) values "
                                                              "('SMS', 'Wizyta #REZERWACJA_DATA# #REZERWACJA_GODZINA#')"));
    Ust.SMSWyslij = true;
    Ust.SMSSzablon = sms;
    Pokaz();
    o->AdvComboBoxDataWyslania->setCurrentIndex(1);  // "Teraz"
    QObject straz;
    QObject::connect(o->ProgressBar1, &QProgressBar::valueChanged, &straz, [this](int v) {
        if (v == 2)
            Tryb("103");
    });
    k.pokazane.clear();
    o->ButtonZapiszClick();
    ASSERT_EQ(k.pokazane.size(), 2) << k.pokazane.join(u'|').toStdString();
    EXPECT_EQ(k.pokazane.at(1), kBladPrzebiegu);
    EXPECT_FALSE(k.pokazane.contains(kZakonczono));
    EXPECT_EQ(Statusy(), QStringLiteral("1/1 1/1 -1/1 0/0 0/0"));
    EXPECT_EQ(Odebrane(), 3);
    const QList<QJsonObject> wyslane = WyslaneSMS();
    ASSERT_EQ(wyslane.size(), 3);
    EXPECT_EQ(bramka::Wartosc(wyslane.at(0), "message"), QStringLiteral("Wizyta 11-03-2026 08:00"));
    for (const QJsonObject& z : wyslane)
        EXPECT_FALSE(bramka::Klucze(z).contains(QStringLiteral("date")));
}

// Another station sent the first reservation's e-mail after this window read its list: the window sends only the
// second, and its closing message, counting the row it skipped, comes once the list read again shows the first as
// sent.
TEST_F(PrzebiegOkna, WyslanePrzezInneStanowiskoPominieteIPoliczone)
{
    UruchomPoczte();
    Pokaz();
    ASSERT_EQ(o->ListViewOdbiorcy->topLevelItemCount(), 2);
    mir::DbConnection druga;
    QString blad;
    ASSERT_TRUE(druga.Open(tmp.filePath(QStringLiteral("baza.db")), Klucz(), false, &blad)) << blad.toStdString();
    ASSERT_TRUE(druga.Exec(QStringLiteral("update Schedules set POTW_EMAIL = 1 where IDREZ = ?"), {id.at(0)}));
    // The e-mail cells of the list as each message shows.
    struct ZapisZLista : wspolne::ZapisKomunikatow {
        std::function<QString()> lista;
        QStringList listy;
        void Pokaz(const QString& t) override
        {
            listy << lista();
            wspolne::ZapisKomunikatow::Pokaz(t);
        }
    } zapis;
    zapis.lista = [this] {
        QStringList komorki;
        for (int i = 0; i < o->ListViewOdbiorcy->topLevelItemCount(); ++i)
            komorki << Wiersz(i).at(5);
        komorki.sort();
        return komorki.join(u',');
    };
    o->Komunikaty = &zapis;
    o->ButtonZapiszClick();
    o->Komunikaty = &k;
    EXPECT_EQ(zapis.pokazane,
              QStringList{kZakonczono + QStringLiteral(
                                            "\n\nPominięto rezerwacje zmienione po odczytaniu listy (usunięte, "
                                            "przeniesione na inny termin lub do innego lekarza, z inną nazwą lub "
                                            "usługą, przekazane innej osobie, ze zmienionym "
                                            "numerem telefonu lub adresem e-mail albo z powiadomieniem wysłanym lub "
                                            "zablokowanym na innym stanowisku): 1. Odświeżona lista pokazuje ich "
                                            "obecny stan.")});
    EXPECT_EQ(zapis.listy, QStringList{QStringLiteral("wysłano,wysłano")});
    EXPECT_EQ(Odebrane(), 1);
    EXPECT_EQ(Statusy(), QStringLiteral("0/1 0/1"));
}

// "Data i godzina" 24-12-2026 18:00 in Warsaw: the question names the day and month in Polish, and the gateway
// gets the seconds of 17:00 UTC as Python's zoneinfo counts them.
TEST_F(PrzebiegOkna, ZaplanowanySMSWSekundachUTC)
{
    const wspolne::StrefaSystemu strefa("Europe/Warsaw");
    const QLocale poprzedni;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const testsiec::Wynik py = testsiec::Uruchom(
        QString::fromLatin1(testsiec::kPython),
        {QStringLiteral("-c"), QStringLiteral("import datetime,zoneinfo;print(int(datetime.datetime(2026,12,24,18,0,"
                                              "tzinfo=zoneinfo.ZoneInfo('Europe/Warsaw')).timestamp()))")});
    ASSERT_EQ(py.kod, 0);
    const int szablon = wspolne::WstawWiersz(db(), QStringLiteral("insert into sl_szablony_pow (Nazwa, TRESC) values "
                                                                  "('SMS', 'Wizyta jutro')"));
    Ust.SMSWyslij = true;
    Ust.MAILWyslij = false;
    Ust.SMSSzablon = szablon;
    Pokaz();
    o->AdvComboBoxDataWyslania->setCurrentIndex(2);
    o->DataWyslania->setDate(QDate(2026, 12, 24));
    o->GodzinaWyslania->setTime(QTime(18, 0));
    QStringList pytania;
    o->Zapytaj = [&](const QString& p) {
        pytania << p;
        return true;
    };
    k.pokazane.clear();
    o->ButtonZapiszClick();
    o->Zapytaj = nullptr;
    QLocale::setDefault(poprzedni);
    ASSERT_EQ(pytania.size(), 1);
    EXPECT_TRUE(pytania.at(0).startsWith(QStringLiteral("Czy chcesz zaplanować wysłanie powiadomień na datę i godzinę:\r\n")))
        << pytania.at(0).toStdString();
    EXPECT_TRUE(pytania.at(0).contains(QStringLiteral("\r\n24 (czw.) gru 2026 18:00?\r\n"))) << pytania.at(0).toStdString();
    EXPECT_EQ(k.pokazane, QStringList{kZakonczono});
    const QList<QJsonObject> wyslane = WyslaneSMS();
    ASSERT_EQ(wyslane.size(), 2);
    EXPECT_EQ(bramka::Wartosc(wyslane.at(0), "date"), QString::fromLatin1(py.wyjscie).trimmed());
    EXPECT_EQ(Statusy(), QStringLiteral("1/0 1/0"));
}

// The template's PDF travels under its caption, encrypted with the sending window's code (qpdf finds it
// password-protected), its copy gone; the visit this window last held stays out of the reminder. A code made
// of a PESEL is never used: those messages are not sent and are stored as errors, and the run goes on.
TEST_F(PrzebiegOkna, ZalacznikSzablonuZaszyfrowanyPodPodpisem)
{
    UruchomPoczte();
    const QString pdf = Pdf(tmp.filePath(QStringLiteral("ulotki/dojazd.pdf")), QStringLiteral("Dojazd"));
    wspolne::Wykonaj(db(), QStringLiteral("update sl_szablony_pow set ZALACZNIK = ?, "
                                          "TRESC = 'Jutro o #REZERWACJA_GODZINA#.#WIZYTA_PACJENT##WIZYTA_ROZPOZNANIE#' "
                                          "where IDS = ?"),
                     {pdf, szablon});
    TFormSendEmail& okno = Okno<TFormSendEmail>();
    okno.UstawNazwePacjenta(QStringLiteral("Anna Poprzednia"));
    okno.UstawTekstyWizyty(QString(), QString(), QStringLiteral("J06.9"), QString());
    okno.AdvOfficeCheckBoxSzyfrujZalaczniki->setChecked(true);
    okno.UstawKodZalacznikow(QStringLiteral("482913"), false);
    const QStringList kopiePrzed = KopieWFolderze();
    Pokaz();
    k.pokazane.clear();
    o->ButtonZapiszClick();
    EXPECT_EQ(k.pokazane, QStringList{kZakonczono});
    EXPECT_EQ(Statusy(), QStringLiteral("0/1 0/1"));
    ASSERT_EQ(Odebrane(), 2);
    EXPECT_EQ(KopieWFolderze(), kopiePrzed);
    const QString zapisany = tmp.filePath(QStringLiteral("zalacznik.pdf"));
    const QJsonObject j = Odebrana(1, zapisany);
    EXPECT_EQ(j.value(QStringLiteral("nazwy")).toArray(), QJsonArray{QStringLiteral("dojazd.pdf")});
    EXPECT_EQ(j.value(QStringLiteral("tekst")).toString(), QStringLiteral("Jutro o 08:00.\n"));
    EXPECT_TRUE(WymagaHasla(zapisany));

    // A code made of a PESEL, and a ".pdf" that is no PDF: nothing can be encrypted soundly.
    const QString uszkodzony = tmp.filePath(QStringLiteral("uszkodzony.pdf"));
    {
        QFile f(uszkodzony);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("to nie jest PDF");
    }
    struct Przypadek {
        const char* opis;
        QString plik, kod;
        bool zPesel;
    };
    for (const Przypadek& p : {Przypadek{"PESEL", pdf, QStringLiteral("85072312343"), true},
                               Przypadek{"no PDF", uszkodzony, QStringLiteral("482913"), false}}) {
        SCOPED_TRACE(p.opis);
        okno.UstawKodZalacznikow(p.kod, p.zPesel);
        wspolne::Wykonaj(db(), QStringLiteral("update sl_szablony_pow set ZALACZNIK = ? where IDS = ?"), {p.plik, szablon});
        wspolne::Wykonaj(db(), QStringLiteral("update Schedules set POTW_EMAIL = 0"));
        o->AdvGlowButton2Click();
        k.pokazane.clear();
        o->ButtonZapiszClick();
        ASSERT_EQ(k.pokazane.size(), 1);
        EXPECT_TRUE(k.pokazane.at(0).startsWith(kZakonczono + QStringLiteral("\n\nNie wysłano powiadomień "
                                                                              "e-mail: 2 (na liście mają stan „błąd”):\n")))
            << k.pokazane.at(0).toStdString();
        EXPECT_EQ(k.pokazane.at(0).count(QStringLiteral("Nie można zaszyfrować załącznika")), 2)
            << k.pokazane.at(0).toStdString();
        EXPECT_EQ(Statusy(), QStringLiteral("0/-1 0/-1"));
        EXPECT_EQ(Odebrane(), 2);
        EXPECT_EQ(KopieWFolderze(), kopiePrzed);
    }
}

// The balance line: the points in the Polish format and the SMS count; a gateway error shown in the label, and
// in a message box only when not quiet.
TEST_F(PrzebiegOkna, LiniaSaldaSMS)
{
    const QLocale poprzedni;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    Pokaz();
    EXPECT_EQ(o->LabelStatus->text(), QStringLiteral("Połączenie OK. Liczba dostępnych punktów: 12,35 (liczba SMS około: 176)"));
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(u'|').toStdString();
    Tryb("blad");
    const QString blad = QStringLiteral("Nie można pobrać informacji o koncie! Błąd: Nieprawidłowy login lub hasło [Błąd: 102]");
    o->PokazSaldoSMS(true);
    EXPECT_EQ(o->LabelStatus->text(), blad);
    EXPECT_TRUE(k.pokazane.isEmpty());
    o->PokazSaldoSMS(false);
    EXPECT_EQ(k.pokazane, QStringList{blad});
    QLocale::setDefault(poprzedni);
}

// The sending window's members the reminders call: a second PolaczSMTP ends the first session before it opens
// its own; without a session nothing goes; a message carries its checked attachments under their captions, the
// body as plain text and as HTML with a line break after every line, and a copy only to a copy address that is
// not blank.
TEST_F(PrzebiegOkna, CzlonkiOknaWysylaniaDlaPrzypomnien)
{
    UruchomPoczte();
    TFormSendEmail& okno = Okno<TFormSendEmail>();
    EXPECT_EQ(okno.WyslijWiadomoscSMTP(), -1);
    ASSERT_EQ(okno.PolaczSMTP(true), 1);
    ASSERT_EQ(okno.PolaczSMTP(true), 1);
    EXPECT_EQ(okno.PolaczSMTP(false), 0);
    EXPECT_EQ(Sesje(2), (QStringList{QStringLiteral("start 1"), QStringLiteral("koniec 1"), QStringLiteral("start 2"),
                                     QStringLiteral("koniec 2")}));

    const auto plik = [this](const char* nazwa) {
        const QString p = tmp.filePath(QString::fromLatin1(nazwa));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(nazwa);
        return p;
    };
    struct Przypadek {
        const char* kopiaDo;
        QJsonArray odbiorcy;
    };
    const Przypadek przypadki[] = {
        {"   ", {QStringLiteral("pacjent@example.pl")}},
        {"kopia@example.pl", {QStringLiteral("pacjent@example.pl"), QStringLiteral("kopia@example.pl")}},
    };
    ASSERT_EQ(okno.PolaczSMTP(true), 1);
    int n = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.kopiaDo);
        Ust.SMTPKopiaDo = QString::fromLatin1(p.kopiaDo);
        okno.PrzygotujWiadomosc(QStringLiteral("pacjent@example.pl"), QStringLiteral("Wizyta"),
                                QStringLiteral("Wizyta jutro\nGodz. 10:00"), plik("a.txt"));
        okno.DodajZalacznik(QString(), plik("b.txt"), false);
        okno.DodajZalacznik(QStringLiteral("wyniki"), plik("c.txt"), true);
        ASSERT_EQ(okno.WyslijWiadomoscSMTP(), 1);
        ++n;
        const QJsonObject j = Odebrana(n);
        EXPECT_EQ(j.value(QStringLiteral("nazwy")).toArray(), (QJsonArray{QStringLiteral("a.txt"), QStringLiteral("wyniki.txt")}));
        EXPECT_EQ(j.value(QStringLiteral("html")).toString(),
                  QStringLiteral("<HTML><BODY><DIV style=\"font-size:10pt;font-family:Tahoma\">Wizyta jutro<br>Godz. "
                                 "10:00<br></DIV></BODY></HTML>"));
        EXPECT_EQ(j.value(QStringLiteral("odbiorcy")).toArray(), p.odbiorcy);
    }
    okno.PolaczSMTP(false);
    EXPECT_EQ(Sesje(3).filter(QStringLiteral("start")).size(), 3);
}

}  // namespace
