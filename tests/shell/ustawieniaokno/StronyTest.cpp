// The handlers of the pages: printers and trays, remote registration stations, mail presets, SMS account,
// eWUŚ login data and one-time code.
#include "OknoUstawienTest.h"

#include "calendar/TFormEksportDanych.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/uslugi/Uslugi.h"
#include "ehealth/eWUS.h"
#include "messaging/BramkaSMS.h"
#include "shell/PolaUstawien.h"
#include "data/net/PrzebiegSieci.h"

#include <QtWidgets/QToolButton>

#include <functional>

using namespace testy;
using ustawieniaokno::RozwijanaLista;

namespace {

// Keeps the order of the rows, so a comparison with a QStringList checks the sorting of a box as
// well as its content.
QStringList Pozycje(const QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

// Opening the popup is what makes the box fetch its items, so the tests go through it instead of
// calling the fill directly. It is closed at once, because an open popup would take the keys and
// clicks that follow.
void Rozwin(RozwijanaLista* lista)
{
    lista->showPopup();
    lista->hidePopup();
}

}  // namespace

// Printers and trays --------------------------------------------------------------------------------

TEST_F(OknoUstawien, PrinterAndTrayListsComeFromThePrintSystem)
{
    drukarki.drukarki = QStringList{QStringLiteral("Brother"), QStringLiteral("HP LaserJet")};
    // Only the HP has an entry here. Brother is listed as a printer but has no trays recorded,
    // which the last part of the test relies on.
    drukarki.podajniki[QStringLiteral("HP LaserJet")] = {{QStringLiteral("Auto Select"), QStringLiteral("Auto"), 1},
                                                         {QStringLiteral("Tray 2"), QStringLiteral("Tray2"), 2}};
    Ust.ReceptaDarukarka = QStringLiteral("HP LaserJet");
    Ust.ReceptaDarukarkaPodajnik = QStringLiteral("Tray 2");
    Pokaz();
    // The page has to be in front because setFocus below takes effect at once only on a visible
    // widget.
    okno->PageControl1->setCurrentWidget(okno->TabSheetRecepta);
    auto* d1 = K<RozwijanaLista>(QStringLiteral("AdvComboBoxReceptaDrukarka"));
    auto* d2 = K<RozwijanaLista>(QStringLiteral("AdvComboBoxReceptaDrukarka1"));
    auto* d3 = K<RozwijanaLista>(QStringLiteral("AdvComboBoxReceptaDrukarka2"));
    auto* p1 = K<RozwijanaLista>(QStringLiteral("AdvComboBoxReceptaDrukarkaPodajnik"));
    auto* p2 = K<RozwijanaLista>(QStringLiteral("AdvComboBoxReceptaDrukarkaPodajnik1"));

    // Dropping down one printer box fills all three and keeps what each shows.
    Rozwin(d2);
    for (QComboBox* d : {d1, d2, d3})
        EXPECT_EQ(Pozycje(d), drukarki.drukarki);
    EXPECT_EQ(d1->currentText(), QStringLiteral("HP LaserJet"));
    EXPECT_EQ(p1->currentText(), QStringLiteral("Tray 2"));
    // A QComboBox that gets its first items selects row 0 by itself, so without putting the text
    // back, layout #2 would show "Brother" after the fill and the next save would store a printer
    // nobody chose.
    EXPECT_TRUE(d2->currentText().isEmpty());

    // The tray box asks for the trays of its own layout's printer.
    Rozwin(p1);
    EXPECT_EQ(Pozycje(p1), (QStringList{QStringLiteral("Auto Select"), QStringLiteral("Tray 2")}));
    EXPECT_EQ(p1->currentText(), QStringLiteral("Tray 2"));
    // Remembered before the box without a printer is opened. An equal count afterwards shows that
    // an empty printer name is settled in the window and does not reach the print system.
    const int zapytania = drukarki.liczbaZapytan;
    Rozwin(p2);  // no printer in layout #2
    EXPECT_TRUE(Pozycje(p2).isEmpty());
    EXPECT_EQ(drukarki.liczbaZapytan, zapytania);

    // Choosing another printer empties that layout's tray box; the others keep theirs.
    p2->setEditText(QStringLiteral("Tray 9"));
    d1->setFocus();
    // Real key presses go through the line edit as the user's own edit and send textEdited, which
    // setEditText does not. After the "x" the text no longer names the HP, so "Tray 2" must go
    // together with its list.
    QTest::keyClicks(d1->lineEdit(), QStringLiteral("x"));
    EXPECT_TRUE(p1->currentText().isEmpty());
    EXPECT_EQ(p1->count(), 0);
    EXPECT_EQ(p2->currentText(), QStringLiteral("Tray 9"));
    // Row 1 is the HP. Setting the index from code does not send textActivated, which QComboBox
    // keeps for a choice made by the user, so the signal is sent by hand on the next line.
    d2->setCurrentIndex(1);
    emit d2->textActivated(d2->currentText());
    EXPECT_TRUE(p2->currentText().isEmpty());

    // A printer the print system cannot answer for gives an empty list and no message.
    d1->setEditText(QStringLiteral("Brother"));
    Rozwin(p1);
    EXPECT_TRUE(Pozycje(p1).isEmpty());
    EXPECT_TRUE(k.pokazane.isEmpty());

    Zapisz();
    EXPECT_EQ(Ust.ReceptaDarukarka, QStringLiteral("Brother"));
    // The numbers of boxes and settings are one apart: the box ending in Drukarka1 is layout #2
    // and is saved in ReceptaDarukarka2. Its tray is saved empty because choosing the printer
    // wiped "Tray 9".
    EXPECT_EQ(Ust.ReceptaDarukarka2, QStringLiteral("HP LaserJet"));
    EXPECT_TRUE(Ust.ReceptaDarukarkaPodajnik2.isEmpty());
}

// Remote registration stations --------------------------------------------------------------------

TEST_F(OknoUstawien, StationsOfTheRemoteDatabaseAreListedByName)
{
    TMirDM dm;
    TMirDM* poprzedni = MirDM;
    MirDM = &dm;
    // The other database is encrypted with the run's password, as every database of the program is
    // (a plain file is never opened).
    dm.HasloBazy = QStringLiteral("medyk");
    const QString baza = Plik("zdalna.db");
    {
        // The inner scope ends this connection before the window opens the same file through its
        // own one.
        mir::DbConnection db;
        ASSERT_TRUE(db.Open(baza, dm.KluczBazy(), true));
        // The rows go in out of order and in mixed case on purpose. By ID the list would start
        // with "Rejestracja", and by plain byte order "gabinet 2" would come last, after the
        // capitals. Only sorting that ignores case gives Archiwum, gabinet 2, Rejestracja.
        ASSERT_TRUE(db.Exec(QStringLiteral("create table STANOWISKA (ID integer primary key, NAZWA varchar(50) COLLATE PL_CI);"
                                           "insert into STANOWISKA (NAZWA) values ('Rejestracja');"
                                           "insert into STANOWISKA (NAZWA) values ('gabinet 2');"
                                           "insert into STANOWISKA (NAZWA) values ('Archiwum')")));
    }
    Ust.Stanowisko = QStringLiteral("gabinet 2");
    Pokaz();
    okno->PageControl1->setCurrentWidget(okno->TabSheet2);
    K<QLineEdit>(QStringLiteral("AdvFileNameEditNazwaBazy"))->setText(baza);
    auto* box = K<RozwijanaLista>(QStringLiteral("AdvComboBoxNazwaStanowiska"));
    Rozwin(box);
    EXPECT_EQ(Ust.Baza, baza) << "the file name becomes the setting at once";
    EXPECT_EQ(Pozycje(box), (QStringList{QStringLiteral("Archiwum"), QStringLiteral("gabinet 2"),
                                         QStringLiteral("Rejestracja")}));
    // The saved station is the middle row, so this also fails if the fill leaves the box on its
    // first item.
    EXPECT_EQ(box->currentText(), QStringLiteral("gabinet 2"));
    // The connection is needed only while the names are read. Left open, it would still point to
    // this file when the user types another name, as the next step does.
    EXPECT_FALSE(dm.ADOConnectionZdalnaBaza.Connected());
    EXPECT_TRUE(k.pokazane.isEmpty());

    const QString brak = Plik("brak.db");
    K<QLineEdit>(QStringLiteral("AdvFileNameEditNazwaBazy"))->setText(brak);
    Rozwin(box);
    // The three names from the first file must not stay: a station picked from them would belong
    // to a database that is no longer the one in the field.
    EXPECT_TRUE(Pozycje(box).isEmpty());
    // The two spaces after "Nie" are part of the message, and the comparison is exact.
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Nie  można połączyć się z bazą danych [") + brak + QLatin1Char(']')});
    EXPECT_FALSE(QFile::exists(brak)) << "the missing file must not be created";
    MirDM = poprzedni;
}

// Mail ----------------------------------------------------------------------------------------------

TEST_F(OknoUstawien, MailPresetsFillServerPortAndSslOnlyOnYes)
{
    Ust.SMTPSerwer = QStringLiteral("moj.serwer");
    // The starting port differs from both ports expected below, so the first row cannot pass on
    // the loaded values.
    Ust.SMTPPort = 25;
    Pokaz();
    auto* presety = K<QComboBox>(QStringLiteral("AdvComboBoxUstwaienia"));
    auto* serwer = K<QLineEdit>(QStringLiteral("AdvEditSMTPSerwer"));
    auto* port = K<QLineEdit>(QStringLiteral("AdvEditSMTPPort"));
    auto* ssl = K<QCheckBox>(QStringLiteral("AdvOfficeCheckBoxSSL"));
    EXPECT_EQ(presety->currentIndex(), -1);

    // The port and ssl of a row are what the fields hold after it, not what its preset contains.
    // The two differ when the answer is no.
    struct Przypadek {
        const char* pozycja;
        bool tak;
        const char* port;
        bool ssl;
    };
    // The rows share one window, so their order matters. O2 is answered with no and expects 587
    // without SSL, which is what WP left there. ONET expects the same pair, so for it the changed
    // server name is the proof that the preset was loaded.
    const Przypadek przypadki[] = {
        {"GMAIL", true, "465", true}, {"WP", true, "587", false}, {"O2", false, "587", false}, {"ONET", true, "587", false}};
    for (const Przypadek& p : przypadki) {
        k.pytania.clear();
        // The answer has to be ready before the index changes, because the question is asked and
        // answered inside setCurrentIndex.
        k.odpowiedz = p.tak;
        const QString przed = serwer->text();
        presety->setCurrentIndex(presety->findText(QString::fromLatin1(p.pozycja)));
        // Comparing the whole list also shows that the chooser's own return to no item does not
        // ask a second question.
        EXPECT_EQ(k.pytania, QStringList{QStringLiteral("Uwaga|Czy chcesz wczytać domyślne ustawienia dla serwera: ")
                                         + QString::fromLatin1(p.pozycja) + QLatin1Char('?')});
        EXPECT_EQ(port->text(), QString::fromLatin1(p.port)) << p.pozycja;
        EXPECT_EQ(ssl->isChecked(), p.ssl) << p.pozycja;
        if (p.tak)
            EXPECT_NE(serwer->text(), przed) << p.pozycja;
        else
            EXPECT_EQ(serwer->text(), przed) << p.pozycja;
        // QComboBox reports only a change of index. If it stayed on GMAIL, choosing GMAIL again
        // would send no currentIndexChanged, and the preset could not be loaded twice in a row.
        EXPECT_EQ(presety->currentIndex(), -1) << "the chooser returns to no item";
    }
    EXPECT_EQ(presety->count(), 9);
}

// SMS -----------------------------------------------------------------------------------------------

TEST_F(OknoUstawien, SmsSenderListBalanceAndAccountChecks)
{
    Ust.SMSeco = false;
    Ust.SMSFrom = QStringLiteral("Gabinet");
    Pokaz();
    okno->PageControl1->setCurrentWidget(okno->TabSheetSMS);
    auto* uzytkownik = K<QLineEdit>(QStringLiteral("AdvEditSMSUser"));
    auto* haslo = K<QLineEdit>(QStringLiteral("AdvEditSMSPass"));
    auto* nadawca = K<RozwijanaLista>(QStringLiteral("AdvComboBoxNazwa"));
    // Loading fills the user and password fields too. That must not count as typing, which empties
    // the sender box, as the end of this test shows.
    EXPECT_EQ(nadawca->currentText(), QStringLiteral("Gabinet")) << "loading the account keeps the sender";

    // Missing account fields: a message, no request.
    Rozwin(nadawca);
    K<QPushButton>(QStringLiteral("BitBtn1"))->click();
    uzytkownik->setText(QStringLiteral("konto"));
    Rozwin(nadawca);
    // The three tries in order: the list with both fields empty, the balance button with both
    // empty, then the list with only the user filled in. The user name is checked first, so the
    // missing password is named only in the third.
    EXPECT_EQ(k.pokazane, (QStringList{QStringLiteral("Wypełnij pole [Nazwa użytkownika]"),
                                         QStringLiteral("Wypełnij pole [Nazwa użytkownika]"),
                                         QStringLiteral("Wypełnij pole [Hasło]")}));
    EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("TFormSendEmail::")).isEmpty());

    // The gateway gets the MD5 of the password's CP1250 bytes, as an outside tool computes it.
    haslo->setText(QStringLiteral("hasło"));
    // The "ł" is what makes the encoding visible: it is one byte in CP1250 and two in UTF-8, so a
    // hash of the UTF-8 text would differ. A password in plain ASCII would pass either way. The
    // digest is in upper case because the call is compared letter by letter.
    const QString md5 = Uruchom(QStringLiteral("/usr/bin/python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import hashlib;print(hashlib.md5('hasło'.encode('cp1250')).hexdigest().upper())")});
    k.pokazane.clear();
    uslugi.wiadomosci.formSendEmail.nadawcy = QStringList{QStringLiteral("Gabinet"), QStringLiteral("Przychodnia")};
    Rozwin(nadawca);
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("TFormSendEmail::")),
              QStringList{QStringLiteral("TFormSendEmail::PobierzNadawcowSMS(konto,") + md5 + QStringLiteral(",*)")});
    EXPECT_EQ(Pozycje(nadawca), uslugi.wiadomosci.formSendEmail.nadawcy);

    uslugi.wiadomosci.formSendEmail.punkty = 12.5;
    uslugi.wiadomosci.formSendEmail.liczbaSMS = 80;
    K<QPushButton>(QStringLiteral("BitBtn1"))->click();
    // A result of -1 marks a failed request, and then the text in blad is shown instead of the
    // points. The points and the SMS count are still set from the first click, so they must not
    // appear in the second message.
    uslugi.wiadomosci.formSendEmail.wynikSalda = -1;
    uslugi.wiadomosci.formSendEmail.blad = QStringLiteral("Błędny login lub hasło");
    K<QPushButton>(QStringLiteral("BitBtn1"))->click();
    // The 12.5 points are written with a decimal comma, as "12,5".
    EXPECT_EQ(k.pokazane, (QStringList{QStringLiteral("Połączenie OK. Liczba dostępnych punktów: 12,5 (liczba SMS około: 80)"),
                                         QStringLiteral("Błędny login lub hasło")}));

    // Typing into the password empties the sender box and its list.
    haslo->setFocus();
    // Another password may mean another account, whose senders are not the ones listed. A key
    // press is used because setText, which loading also relies on, does not send textEdited.
    QTest::keyClicks(haslo, QStringLiteral("1"));
    EXPECT_TRUE(nadawca->currentText().isEmpty());
    EXPECT_EQ(nadawca->count(), 0);

    // An eco message goes from a random number: no sender box.
    K<QCheckBox>(QStringLiteral("CheckBoxSMSEco"))->click();
    EXPECT_TRUE(nadawca->isHidden());
    EXPECT_TRUE(K<QWidget>(QStringLiteral("Label8"))->isHidden());
    // The second click unticks the box again, so hiding the sender must be undone as well.
    K<QCheckBox>(QStringLiteral("CheckBoxSMSEco"))->click();
    EXPECT_FALSE(nadawca->isHidden());
}

// eWUŚ ----------------------------------------------------------------------------------------------

TEST_F(OknoUstawien, BranchDecidesWhetherContractorTypeAndIdentifierAreShown)
{
    Ust.gEwusAktive = true;
    Pokaz();
    auto* oddzial = K<QComboBox>(QStringLiteral("AdvEditDomain"));
    // The rows run on one window, so a row that shows the fields after one that hid them proves
    // that they come back. "1" gives the same result as "01", so the leading zero is not required,
    // and an empty branch hides both fields.
    const std::pair<const char*, bool> przypadki[] = {{"01", true},  {"15", false}, {"", false},  {"04", true},
                                                      {"16", false}, {"12", true},  {"07", false}, {"1", true}};
    for (const auto& [tekst, pokazane] : przypadki) {
        oddzial->setEditText(QString::fromLatin1(tekst));
        // isHidden reads the widget's own flag. isVisible would also be false whenever another
        // page is in front, whatever the branch.
        EXPECT_EQ(!K<QWidget>(QStringLiteral("AdvComboBoxType"))->isHidden(), pokazane) << tekst;
        EXPECT_EQ(!K<QWidget>(QStringLiteral("AdvEditIDSWD"))->isHidden(), pokazane) << tekst;
    }
}

TEST_F(OknoUstawien, OneTimeCodeFromA64CharacterSecretMatchesOathtool)
{
    Ust.gEwusAktive = true;
    Pokaz();
    const QString sekret = QStringLiteral("JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP");
    ASSERT_EQ(sekret.size(), 64);
    auto* pole = K<QLineEdit>(QStringLiteral("MemoEwusMFASecret"));
    auto* kod = K<QLabel>(QStringLiteral("LabelKod"));

    // 63 characters is one short of the required length. The refusal must come before any code is
    // worked out, so the label stays empty.
    pole->setText(sekret.left(63));
    okno->Button6Click();
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Parametr do generowania kodu musi mieć 64 znaków!")});
    EXPECT_TRUE(kod->text().isEmpty());

    // With the spaces the field holds 67 characters, yet it is accepted, so the trimming comes
    // before the length check.
    pole->setText(QStringLiteral("  ") + sekret + QStringLiteral(" "));
    // A TOTP code changes with the clock, by default every 30 seconds. The tool is asked before
    // and after the click, so if the code changes in between, the label still equals one of the
    // two answers.
    const QString przed = Uruchom(QStringLiteral("oathtool"), {QStringLiteral("--totp"), QStringLiteral("-b"), sekret});
    okno->Button6Click();
    const QString po = Uruchom(QStringLiteral("oathtool"), {QStringLiteral("--totp"), QStringLiteral("-b"), sekret});
    EXPECT_TRUE(kod->text() == przed || kod->text() == po) << kod->text().toStdString();
    EXPECT_TRUE(okno->Timer1->isActive());
    EXPECT_EQ(okno->Timer1->interval(), 20000);
    // The handler is called directly to avoid waiting the 20 seconds. It wipes the code and stops
    // the timer, so the code is shown for a limited time and the wiping happens once per click.
    okno->Timer1Timer();
    EXPECT_TRUE(kod->text().isEmpty());
    EXPECT_FALSE(okno->Timer1->isActive());
}

TEST_F(OknoUstawien, ZapiszBringsTheEwusClientUpToDateAndCountsOnlyRealChanges)
{
    Ust.gEwusAktive = true;
    Pokaz();
    K<QLineEdit>(QStringLiteral("AdvEditLogin"))->setText(QStringLiteral("TESTlekarz"));
    K<QLineEdit>(QStringLiteral("AdvEditPass"))->setText(QStringLiteral("tajne"));
    // The space and the line break stand for a pasted secret. The client must get it trimmed, as
    // the check of SekretTOTP below shows.
    K<QLineEdit>(QStringLiteral("MemoEwusMFASecret"))->setText(QStringLiteral(" SEKRET \n"));
    Zapisz();
    Pokaz();
    Zapisz();  // nothing changed
    Pokaz();
    K<QLineEdit>(QStringLiteral("AdvEditPass"))->setText(QStringLiteral("inne"));
    Zapisz();
    // Each save calls UstawPlatforme, changed or not. The first argument is true for the test
    // login, the second tells whether the login data differ from the last save: new data give
    // true, the untouched second save gives false, the new password gives true again.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("eWUS::UstawPlatforme")),
              (QStringList{QStringLiteral("eWUS::UstawPlatforme(true,true)"),
                           QStringLiteral("eWUS::UstawPlatforme(true,false)"),
                           QStringLiteral("eWUS::UstawPlatforme(true,true)")}));
    const DaneLogowaniaEWUS& dane = uslugi.ezdrowie.klient.dane;
    EXPECT_EQ(dane.Login, QStringLiteral("TESTlekarz"));
    EXPECT_EQ(dane.Haslo, QStringLiteral("inne"));
    EXPECT_EQ(dane.SekretTOTP, QStringLiteral("SEKRET"));

    // A login that is not a test login moves the client back to the production platform: a change.
    Pokaz();
    K<QLineEdit>(QStringLiteral("AdvEditLogin"))->setText(QStringLiteral("lekarz"));
    Zapisz();
    // Only the last call is looked at, because the list still holds the three earlier ones. The
    // password and the secret are unchanged here, so the login alone makes the second argument
    // true.
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("eWUS::UstawPlatforme")).last(),
              QStringLiteral("eWUS::UstawPlatforme(false,true)"));
}

TEST_F(OknoUstawien, LoginTestSavesTheSettingsButNotTheTextFilesAndShowsTheClientsAnswer)
{
    Ust.gEwusAktive = true;
    Pokaz();
    K<QLineEdit>(QStringLiteral("AdvEditLogin"))->setText(QStringLiteral("lekarz"));
    uslugi.ezdrowie.klient.opisStatusu = QStringLiteral("Zalogowano");
    K<QPushButton>(QStringLiteral("Button7"))->click();
    // The login check works on the saved settings, so what was typed has to be in Ust although
    // "Zapisz" was not pressed.
    EXPECT_EQ(Ust.gEwusUser, QStringLiteral("lekarz"));
    EXPECT_TRUE(okno->isVisible()) << "the window stays open";
    EXPECT_EQ(uslugi.Wywolania(QStringLiteral("eWUS::SprawdzUbezpieczenie")),
              QStringList{QStringLiteral("eWUS::SprawdzUbezpieczenie(TEST)")});
    // Looks only at the top level of the data folder and skips hidden files, as entryList does
    // with this filter.
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty()) << "no text file is written";

    // opisStatusu still says "Zalogowano", so the second message shows that the error flag is
    // looked at first.
    uslugi.ezdrowie.klient.blad = true;
    uslugi.ezdrowie.klient.opisBledu = QStringLiteral("Błąd logowania");
    K<QPushButton>(QStringLiteral("Button7"))->click();
    EXPECT_EQ(k.pokazane, (QStringList{QStringLiteral("Zalogowano"), QStringLiteral("Błąd logowania")}));
}

// The SMS sender list, "Testuj połączenie" and "Sprawdź logowanie" each go once to the service registered
// for them.
TEST_F(OknoUstawien, CommandsWithoutTheirModuleSaySo)
{
    Ust.gEwusAktive = true;
    Pokaz();
    // Both account fields have to be filled: an empty one ends the SMS commands with a message
    // before they reach the service.
    K<QLineEdit>(QStringLiteral("AdvEditSMSUser"))->setText(QStringLiteral("konto"));
    K<QLineEdit>(QStringLiteral("AdvEditSMSPass"))->setText(QStringLiteral("haslo"));
    const struct {
        const char* polecenie;
        std::function<void()> wykonaj;
        const char* wywolanie;
    } polecenia[] = {
        {"sender list", [this] { Rozwin(K<RozwijanaLista>(QStringLiteral("AdvComboBoxNazwa"))); },
         "TFormSendEmail::PobierzNadawcowSMS"},
        {"Testuj połączenie", [this] { K<QPushButton>(QStringLiteral("BitBtn1"))->click(); },
         "TFormSendEmail::PobierzSaldoSMS"},
        {"Sprawdź logowanie", [this] { K<QPushButton>(QStringLiteral("Button7"))->click(); },
         "eWUS::SprawdzUbezpieczenie"},
    };
    for (const auto& p : polecenia) {
        // Cleared before each command, so a call left by the previous one cannot make up for one
        // that is missing. Other calls a command makes on the way, such as those of the save, are
        // left out by the name given in the row.
        uslugi.wywolania.clear();
        p.wykonaj();
        EXPECT_EQ(uslugi.Wywolania(QString::fromLatin1(p.wywolanie)).size(), 1) << p.polecenie;
    }
}

// The hosts of the outside services and the files of trusted authorities have a field each on the page that
// holds the service's settings, under the label the messages name; what is typed there is what the services
// use. The messages of an empty host or of a certificate no authority vouches for send the user to that window,
// page and field, never to the settings file. A host field shows the form it takes, and the https address of
// a host is saved as the host.
TEST_F(OknoUstawien, HostyIPlikiCAWPolachIchKart)
{
    // One row ties a field to the page and label the messages name and to the setting it is saved
    // in. An empty komunikat means that no message is compared for that row. The messages are
    // built with the table, from default settings, before anything is typed.
    const struct {
        const char* pole;
        QString karta, etykieta;
        QString Ustawienia::*cel;
        QString komunikat;  // the message of an empty host or an untrusted certificate, as its service gives it
        bool host;
    } pola[] = {
        {"AdvEditEwusSerwer", mir::KartaEWUS, mir::PoleSerweraEWUS, &Ustawienia::gEwusSerwer,
         [] { QString s; return ::eWUS::BladSerwera(s, mir::PoleSerweraEWUS); }(), true},
        {"AdvEditEwusSerwerNS", mir::KartaEWUS, mir::PoleSerweraNSEWUS, &Ustawienia::gEwusSerwerNS,
         [] { QString s; return ::eWUS::BladSerwera(s, mir::PoleSerweraNSEWUS); }(), true},
        {"AdvEditSMSHost", mir::KartaSMS, mir::PoleBramkiSMS, &Ustawienia::SMSHost,
         mir::BramkaSMS(mir::UstawieniaBramkiSMS{}).BladAdresu(), true},
        {"AdvEditP1HostProdukcyjny", mir::KartaP1, mir::PoleHostaP1, &Ustawienia::HostProdukcyjny, {}, true},
        {"AdvEditP1HostIntegracyjny", mir::KartaP1, mir::PoleHostaP1Integracyjnego, &Ustawienia::HostIntegracyjny, {},
         true},
        {"AdvEditP1Domena", mir::KartaP1, mir::PoleDomenyP1, &Ustawienia::Domena, {}, false},
        {"AdvFileNameEditPlikCA", mir::KartaPlikuCA, mir::PolePlikuCA, &Ustawienia::PlikCA,
         mir::siec::PrzyczynaBledu(nullptr, CURLE_SSL_CACERT_BADFILE, nullptr, mir::UstawieniaSieci{}),
         false},
        {"AdvFileNameEditNakiedyPlikCA", mir::KartaRezerwacjiOnline, mir::PolePlikuCARezerwacjiOnline,
         &Ustawienia::NakiedyPlikCA,
         mir::siec::PrzyczynaBledu(nullptr, CURLE_SSL_CACERT_BADFILE, nullptr,
                                   TFormEksportDanych(SerwisRezerwacjiOnline{}).SiecSerwisu()),
         false},
        {"AdvEditNakiedyAdres", mir::KartaRezerwacjiOnline, mir::PoleAdresuRezerwacjiOnline, &Ustawienia::NakiedyAdres,
         [] {
             // The service is built with default values and so has no address. The call fails for
             // that reason and leaves its explanation in OstatniBlad, which is the text wanted
             // here.
             TFormEksportDanych e(SerwisRezerwacjiOnline{});
             RezerwacjaOnlineItemLista lista;
             e.WczytajRezerwacjeOnline(QDate(2024, 3, 5), QDate(2024, 3, 6), QStringLiteral("1"),
                                       QStringLiteral("klucz"), lista);
             return e.OstatniBlad;
         }(),
         false},
    };
    Ust.gEwusAktive = true;
    Pokaz();
    auto* strony = K<QTabWidget>(QStringLiteral("PageControl1"));
    int n = 0;
    for (const auto& h : pola) {
        SCOPED_TRACE(h.pole);
        auto* pole = K<QLineEdit>(QString::fromLatin1(h.pole));
        ASSERT_NE(pole, nullptr);
        QWidget* strona = nullptr;
        // The page is found by asking which tab contains the field, so reordering the tabs does
        // not break the test, while moving a field to another page does.
        for (int i = 0; i < strony->count(); ++i)
            if (strony->widget(i)->isAncestorOf(pole))
                strona = strony->widget(i);
        ASSERT_NE(strona, nullptr);
        EXPECT_EQ(strony->tabText(strony->indexOf(strona)), h.karta);
        bool podpisane = false;
        for (QLabel* l : strona->findChildren<QLabel*>())
            podpisane = podpisane || l->text() == h.etykieta;
        EXPECT_TRUE(podpisane) << h.etykieta.toStdString();
        if (!h.komunikat.isEmpty()) {
            // The page and the label are compared as one phrase, so a message that names the right
            // field on the wrong page fails too.
            EXPECT_TRUE(h.komunikat.contains(QStringLiteral("na karcie \"%1\", w polu \"%2\"").arg(h.karta, h.etykieta)))
                << h.komunikat.toStdString();
            EXPECT_FALSE(h.komunikat.contains(QLatin1Char('['))) << h.komunikat.toStdString();
        }
        if (h.host) {
            EXPECT_TRUE(pole->placeholderText().contains(QStringLiteral("https://"))) << pole->placeholderText().toStdString();
            EXPECT_EQ(pole->toolTip(), mir::kPostacHosta);
            pole->setText(QStringLiteral(" https://127.0.0.1:%1/ ").arg(8440 + n++));
        } else {
            pole->setText(QStringLiteral(" 127.0.0.1:%1 ").arg(8440 + n++));
        }
    }
    // A file field chooses a file: the button beside it opens the chooser.
    for (const char* plik : {"AdvFileNameEditPlikCAWybierz", "AdvFileNameEditNakiedyPlikCAWybierz"})
        EXPECT_NE(okno->findChild<QToolButton*>(QString::fromLatin1(plik)), nullptr) << plik;
    Zapisz();
    // The second loop must walk the table in the same order to get the same numbers. Each of the
    // nine rows has its own port, 8440 to 8448, so two fields saved into each other's settings
    // would be noticed.
    n = 0;
    for (const auto& h : pola)
        EXPECT_EQ(Ust.*h.cel, QStringLiteral("127.0.0.1:%1").arg(8440 + n++)) << h.pole;
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(u'|').toStdString();
}

// A host field that gives no host stops "Zapisz" and "Sprawdź logowanie" with its message on its own page,
// focused, and nothing is saved; an empty one is a service not used and saves.
TEST_F(OknoUstawien, ZlyHostZatrzymujeZapis)
{
    // Three ways to be wrong: a plain http address, another scheme, and an https address with a
    // path after the host. The last differs from an accepted entry only by "/fhir".
    const struct {
        const char* pole;
        QString wpis;
        QString karta, etykieta;
        QString Ustawienia::*cel;
    } przypadki[] = {
        {"AdvEditSMSHost", "http://bramka.example.pl", mir::KartaSMS, mir::PoleBramkiSMS, &Ustawienia::SMSHost},
        {"AdvEditEwusSerwerNS", "ftp://ewus.example.pl", mir::KartaEWUS, mir::PoleSerweraNSEWUS, &Ustawienia::gEwusSerwerNS},
        {"AdvEditP1HostProdukcyjny", "https://p1.example.pl/fhir", mir::KartaP1, mir::PoleHostaP1,
         &Ustawienia::HostProdukcyjny},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pole);
        for (const char* przycisk : {"Button1", "Button7"}) {
            SCOPED_TRACE(przycisk);
            WyzerujUstawienia();
            Ust.gEwusAktive = true;
            // A known old value, so that a refused entry that was saved anyway, or a setting that
            // was emptied, shows up in the check below.
            Ust.*p.cel = QStringLiteral("stary.example.pl");
            k.pokazane.clear();
            uslugi.wywolania.clear();
            // Hiding and showing the window loads it again from Ust. Otherwise the wrong entry of
            // the previous pass would still be in its field.
            okno->hide();
            Pokaz();
            auto* pole = K<QLineEdit>(QString::fromLatin1(p.pole));
            pole->setText(p.wpis);
            K<QPushButton>(QString::fromLatin1(przycisk))->click();
            ASSERT_EQ(k.pokazane.size(), 1);
            // The expected text comes from the same function that reads the entry. That alone
            // would accept any wording, so the next check also requires the message to quote what
            // was typed.
            EXPECT_EQ(k.pokazane[0], mir::CzytajWpisHosta(p.wpis, QString(), p.karta, p.etykieta).blad);
            EXPECT_TRUE(k.pokazane[0].contains(p.wpis)) << k.pokazane[0].toStdString();
            EXPECT_TRUE(okno->isVisible());
            // The page in front must be the one with the field, wherever the user was when
            // pressing the button.
            EXPECT_EQ(okno->PageControl1->tabText(okno->PageControl1->currentIndex()), p.karta);
            // The wrong text stays for the user to correct, while the setting keeps its old value.
            EXPECT_EQ(pole->text(), p.wpis);
            EXPECT_EQ(Ust.*p.cel, QStringLiteral("stary.example.pl"));
            // Matters for Button7, which would otherwise go on to ask the service after a save
            // that was refused.
            EXPECT_TRUE(uslugi.Wywolania(QStringLiteral("eWUS::SprawdzUbezpieczenie")).isEmpty());
        }
    }
    // Emptied: saved as empty, without a word.
    WyzerujUstawienia();
    // Starts from a host that is set, so the empty setting at the end can only come from the save.
    Ust.SMSHost = QStringLiteral("stary.example.pl");
    k.pokazane.clear();
    okno->hide();
    Pokaz();
    K<QLineEdit>(QStringLiteral("AdvEditSMSHost"))->clear();
    Zapisz();
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join(u'|').toStdString();
    EXPECT_TRUE(Ust.SMSHost.isEmpty());
}
