// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// What the sending window sends, read back by software we did not write: an SMS through the stand-in
// gateway, an e-mail through a local aiosmtpd server (STARTTLS and AUTH required, the test authority
// trusted through [Siec] PlikCA) read with Python's email package, its PDF attachments checked with qpdf
// and pdftotext. Also the body's note rules and the mail routine's key list.
#include "SerwerBramki.h"
#include "ZalacznikiPDF.h"

#include "common/ModalneOkno.h"
#include "common/ZapisKomunikatow.h"
#include "messaging/SzyfrowaniePDF.h"
#include "messaging/WiadomoscEmail.h"
#include "messaging/ui/Sendemail.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

using namespace zalaczniki_pdf;

namespace {

const QString kLogin = QStringLiteral("lekarz");
const QString kHasloSMTP = QStringLiteral("tajne-hasło");
const QString kKod = QStringLiteral("482913");

// Creates the missing folders first, because opening a QFile for writing does not make them. The
// path comes back so that a call can stand directly as the argument of an attachment call. The
// QFile closes on return, so the bytes are on disk before the window reads the file.
QString Plik(const QString& sciezka, const QByteArray& dane)
{
    QDir().mkpath(QFileInfo(sciezka).path());
    QFile f(sciezka);
    f.open(QIODevice::WriteOnly);
    f.write(dane);
    return sciezka;
}

// Compares files by content alone: the source PDF before and after a send, and a text attachment
// against the bytes it was written with.
QByteArray Md5Pliku(const QString& p)
{
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
}

/// What pdftotext reads of `pdf` with the password (none: without).
QString TekstPdf(const QString& pdf, const QString& haslo = {})
{
    QStringList a;
    if (!haslo.isEmpty())
        a << QStringLiteral("-upw") << haslo;
    // The final "-" makes pdftotext write the text to standard output instead of a file.
    // simplified() then drops the line ends and the form feed after the page, so a test can
    // compare with the bare text it drew.
    const testsiec::Wynik w = testsiec::Uruchom(QStringLiteral("pdftotext"), a << pdf << QStringLiteral("-"));
    // A non-zero exit gives the marker "<błąd>" rather than an empty string, so a PDF that would
    // not open is told apart from one that opened but holds no text.
    return w.kod == 0 ? QString::fromUtf8(w.wyjscie).simplified() : QStringLiteral("<błąd>");
}

// Each test gets its own certificate, its own running mail server and an empty mailbox folder, and
// the settings in Ust are pointed at them. The window is only borrowed from Okno, not owned, so
// whatever SetUp attaches to it has to be detached in TearDown.
class Poczta : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        skrzynka = tmp.filePath(QStringLiteral("skrzynka"));
        QDir().mkpath(skrzynka);
        // The certificate has to exist before the server starts, since its paths go on the
        // server's command line; the same file later serves as PlikCA.
        ASSERT_TRUE(testsiec::UtworzCertyfikat(tmp.path(), QStringLiteral("smtp"), cert));
        ASSERT_TRUE(serwer.Uruchom(QStringLiteral(MIR_TESTS_DIR "/data/net/fixtures/smtp_serwer.py"),
                                   {"--tryb", "starttls", "--cert", cert.cert, "--key", cert.klucz, "--katalog",
                                    skrzynka, "--login", kLogin, "--haslo", kHasloSMTP}))
            << serwer.blad().toStdString();
        // Starting from a default Ustawienia keeps the values of an earlier test out. The port can
        // be filled in only now, because it is asked of the running server.
        Ust = Ustawienia();
        Ust.SMTPSerwer = QStringLiteral("127.0.0.1");
        Ust.SMTPPort = serwer.port();
        Ust.SMTPUser = kLogin;
        Ust.SMTPPass = kHasloSMTP;
        Ust.SMTPOd = QStringLiteral("Gabinet Łąka");
        Ust.SMTPEmail = QStringLiteral("gabinet@example.pl");
        Ust.SMTPKopiaDo = QStringLiteral("kopia@example.pl");
        Ust.PlikCA = cert.cert;
        // With these two switched on, the tests expect PDFs to arrive encrypted and the note about
        // the code to stand in the body.
        Ust.PDFActvateProtection = true;
        Ust.gTeleAddInfoSzyfr = true;
        o = &Okno<TFormSendEmail>();
        // From here on the window's messages are collected in k.pokazane, which the tests compare
        // with the exact texts and clear between steps.
        o->Komunikaty = &k;
        o->UstawKodZalacznikow(kKod, false);
        o->UstawWiadomosc(QStringLiteral("pacjent@example.pl"), QStringLiteral("Wyniki – Zażółć"), QString(), 0,
                          QDateTime(), false);
        o->show();
        QCoreApplication::processEvents();
        // Taken before a test adds any attachment. Comparing with this list instead of an empty
        // one means that only copies left behind by the current test make it fail.
        kopiePrzed = KopieWFolderze();
    }
    void TearDown() override
    {
        o->hide();
        // k dies with the fixture while the window can be handed out again by Okno, so the pointer
        // must not stay behind.
        o->Komunikaty = nullptr;
        Ust = Ustawienia();
    }

    QStringList Odebrane() const { return QDir(skrzynka).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name); }

    /// The message received `n`-th, its attachments written beside it.
    QJsonObject Odczytaj(int n)
    {
        // One folder per message, for example zal_1 for 1.eml, so attachments of the same name
        // from two messages cannot overwrite each other.
        const QString folder = tmp.filePath(QStringLiteral("zal_%1").arg(n));
        QDir().mkpath(folder);
        const testsiec::Wynik w = testsiec::Uruchom(
            QStringLiteral("python3"), {QStringLiteral(MIR_TESTS_DIR "/messaging/odczyt_poczty.py"),
                                        QDir(skrzynka).filePath(QStringLiteral("%1.eml").arg(n)), folder});
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a method that returns an object. When the script fails, its output is printed
        // and the caller goes on with whatever JSON could be parsed.
        EXPECT_EQ(w.kod, 0) << w.wyjscie.constData();
        return QJsonDocument::fromJson(w.wyjscie).object();
    }

    // Declared before the server, hence destroyed after it: the folder holding the mailbox and the
    // certificate outlives the server object that uses them.
    QTemporaryDir tmp;
    QString skrzynka;
    testsiec::Certyfikat cert;
    testsiec::SerwerPythona serwer;
    TFormSendEmail* o = nullptr;
    wspolne::ZapisKomunikatow k;
    /// Copies other tests of this program keep in the run's folder.
    QStringList kopiePrzed;
};

}  // namespace

// Sends three attachments that differ in how their names reveal the type, then checks the received
// message, the encryption of each file and that the disk is left as it was. The order of adding
// matters, since the received attachments are compared by index.
TEST_F(Poczta, EncryptedAttachmentTravelsUnderItsCaptionWithTheNote)
{
    const QString opis = Pdf(tmp.filePath(QStringLiteral("dane/opis_wizyty_17.pdf")), QStringLiteral("Opis wizyty"));
    o->DodajZalacznikNazwany(opis, QStringLiteral("opis"), true);
    const QString skan = Pdf(tmp.filePath(QStringLiteral("dane/SKAN.PDF")), QStringLiteral("Skan"));
    // The name contains ".pdf" but does not end with it, so this file has to arrive unencrypted;
    // SKAN.PDF above is the opposite case, a PDF whose extension is in capitals.
    const QString txt = Plik(tmp.filePath(QStringLiteral("dane/skan.pdf.txt")), "zwykly tekst");
    o->DodajZalacznik(skan);
    o->DodajZalacznik(txt);
    o->UstawTresc(QStringLiteral("Dzień dobry,\r\n#SZYFROWANIE#\r\nPozdrawiam"));
    const QByteArray przed = Md5Pliku(opis);
    // The code was given to the window in SetUp; checked here because the decryption further down
    // uses kKod and would otherwise fail for an unclear reason.
    ASSERT_EQ(o->AdvEditPassword->text(), kKod);
    o->ButtonZapisz->click();
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Wiadomość została wysłana pomyślnie!")});
    ASSERT_EQ(Odebrane().size(), 1);
    const QJsonObject m = Odczytaj(1);
    EXPECT_EQ(m["subject"].toString(), "Wyniki – Zażółć");
    EXPECT_EQ(m["to"].toString(), "pacjent@example.pl");
    EXPECT_EQ(m["cc"].toString(), "kopia@example.pl");
    // The placeholder stood on a line of its own and the note takes its place, so no blank line
    // appears around it. Line ends are brought to "\n" first, so the comparison does not depend on
    // which form the mail came back in.
    EXPECT_EQ(m["body"].toString().replace(QLatin1String("\r\n"), QLatin1String("\n")),
              "Dzień dobry,\nUwaga! Załączniki szyfrowane są kodem wysłanym wiadomością SMS lub podanym podczas "
              "wizyty.\nPozdrawiam\n");
    const QJsonArray z = m["zalaczniki"].toArray();
    ASSERT_EQ(z.size(), 3);
    // The caption replaces the file name and the extension is kept: opis_wizyty_17.pdf with the
    // caption "opis" arrives as opis.pdf. Files added without a caption keep their own names.
    EXPECT_EQ(z[0]["nazwa"].toString(), "opis.pdf");
    EXPECT_EQ(z[1]["nazwa"].toString(), "SKAN.PDF");
    EXPECT_EQ(z[2]["nazwa"].toString(), "skan.pdf.txt");
    // Only the two PDFs, at indexes 0 and 1. Two tools must agree that they are locked: qpdf asks
    // for a password and pdftotext fails without one.
    for (int i : {0, 1}) {
        EXPECT_TRUE(WymagaHasla(z[i]["plik"].toString())) << i;
        EXPECT_EQ(TekstPdf(z[i]["plik"].toString()), "<błąd>");
    }
    EXPECT_EQ(TekstPdf(z[0]["plik"].toString(), kKod), "Opis wizyty");
    EXPECT_EQ(TekstPdf(z[1]["plik"].toString(), kKod), "Skan");
    EXPECT_EQ(Md5Pliku(z[2]["plik"].toString()), QCryptographicHash::hash("zwykly tekst", QCryptographicHash::Md5));
    // The patient's file is as it was, nothing was written beside it, and the copies are gone.
    EXPECT_EQ(Md5Pliku(opis), przed);
    // Three files were created there: the description, the scan and the text. A fourth would be a
    // protected copy written next to its source.
    EXPECT_EQ(QDir(tmp.filePath(QStringLiteral("dane"))).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(KopieWFolderze(), kopiePrzed);
    // The window stays open, and an SMS after it carries the e-mail's code.
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(o->TekstKoduZalacznikow(), "Kod do załączników: " + kKod);
}

// Both sources are called opis.pdf, so their protected copies must not share a path. If the second
// overwrote the first, both attachments would read "Drugi".
TEST_F(Poczta, TwoPdfsOfOneNameFromTwoFoldersEachEncrypted)
{
    const QString a = Pdf(tmp.filePath(QStringLiteral("a/opis.pdf")), QStringLiteral("Pierwszy"));
    const QString b = Pdf(tmp.filePath(QStringLiteral("b/opis.pdf")), QStringLiteral("Drugi"));
    o->DodajZalacznik(a);
    o->DodajZalacznik(b);
    o->ButtonZapisz->click();
    ASSERT_EQ(Odebrane().size(), 1);
    const QJsonArray z = Odczytaj(1)["zalaczniki"].toArray();
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(TekstPdf(z[0]["plik"].toString(), kKod), "Pierwszy");
    EXPECT_EQ(TekstPdf(z[1]["plik"].toString(), kKod), "Drugi");
    EXPECT_EQ(KopieWFolderze(), kopiePrzed);
}

// Runs four failing sends in a row through the same window, clearing the recorded messages between
// them. Each step repairs what made the previous one fail, so that the next send gets as far as
// its own error. The mailbox is checked once at the end, which covers all four.
TEST_F(Poczta, FailuresSendNothing)
{
    // An attachment gone after it was added.
    const QString txt = Plik(tmp.filePath(QStringLiteral("notatka.txt")), "x");
    o->DodajZalacznik(txt);
    QFile::remove(txt);
    o->ButtonZapisz->click();
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Błąd podczas tworzenia wiadomości e-mail!")});
    // A PDF that cannot be encrypted stops the send, and the copies made so far go too.
    k.pokazane.clear();
    o->UstawWiadomosc(QStringLiteral("pacjent@example.pl"), QString(), QString(), 0, QDateTime(), false);
    // The good PDF goes first on purpose: its copy is already made when the second file fails, so
    // the folder check below really tests the clean-up.
    o->DodajZalacznik(Pdf(tmp.filePath(QStringLiteral("dobry.pdf")), QStringLiteral("Dobry")));
    o->DodajZalacznikNazwany(Plik(tmp.filePath(QStringLiteral("zly.pdf")), "to nie jest PDF"), QStringLiteral("wynik"),
                             true);
    o->AdvEditPassword->setText(kKod);
    o->ButtonZapisz->click();
    // The message names the file by its caption, wynik.pdf, and not by zly.pdf, its name on disk.
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Wystąpił problem z szyfrowaniem pliku: wynik.pdf")});
    EXPECT_EQ(KopieWFolderze(), kopiePrzed);
    // A wrong password at the server.
    k.pokazane.clear();
    // Without this the broken PDF would stop the send again before the server is asked for the
    // password.
    o->ListViewZalaczniki->clear();
    Ust.SMTPPass = QStringLiteral("zle");
    o->ButtonZapisz->click();
    ASSERT_EQ(k.pokazane.size(), 2);
    EXPECT_EQ(k.pokazane.last(), "Błąd podczas wysłania wiadomości e-mail!");
    // No sender: the settings window opens on its mail page.
    k.pokazane.clear();
    Ust.SMTPOd.clear();
    QString strona;
    // Registered before the click, because the click does not return while the modal settings
    // window is open. The callback notes which page is showing, and strona is read after the
    // click.
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        if (auto* u = qobject_cast<TFormUstawienia*>(w))
            strona = u->PageControl1->currentWidget()->objectName();
    });
    o->ButtonZapisz->click();
    EXPECT_EQ(k.pokazane, (QStringList{QStringLiteral("Nie podano nazwy nadawcy wiadomości!"),
                                       QStringLiteral("Sprawdź ustawienia ustawienia poczty!")}));
    EXPECT_EQ(strona, Okno<TFormUstawienia>().TabSheetPoczta->objectName());
    EXPECT_TRUE(Odebrane().isEmpty());
}

namespace {

class SMSOkna : public bramka::Bramka {
protected:
    void SetUp() override
    {
        Bramka::SetUp();
        // A fatal failure in the base SetUp only returns from that method, not from this one.
        // Without the check the lines below would use a gateway address and a certificate that may
        // not be there.
        if (HasFatalFailure())
            return;
        Ust = Ustawienia();
        Ust.SMSHost = Host();
        Ust.PlikCA = cert->cert;
        Ust.SMSUser = QStringLiteral("gabinet");
        Ust.SMSPass = bramka::kHaslo;
        Ust.SMSeco = true;
        o = &Okno<TFormSendEmail>();
        o->Komunikaty = &k;
        // The fourth argument selects the kind of message: 1 here for an SMS, 0 in the mail
        // fixture.
        o->UstawWiadomosc(QString(), QString(), QString(), 1, QDateTime(), false);
        o->UstawTresc(QStringLiteral("Zalecenia: odpoczynek"));
    }
    void TearDown() override
    {
        o->Komunikaty = nullptr;
        Ust = Ustawienia();
    }
    TFormSendEmail* o = nullptr;
    wspolne::ZapisKomunikatow k;
};

}  // namespace

// Follows the number of requests the gateway has received through four clicks: 1 after the good
// send, still 1 after the bad number, 2 after the gateway's own error and still 2 without an
// account.
TEST_F(SMSOkna, SentToTheNumberCheckedAndErrorsShown)
{
    o->AdvEditSendto->setText(QStringLiteral("+48 600-123-456"));
    o->ButtonZapisz->click();
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Wiadomość SMS została wysłana")});
    ASSERT_EQ(Zadania().size(), 1);
    // The plus sign, space and dashes are dropped and the country code stays: "+48 600-123-456"
    // becomes 48600123456, which is 11 digits.
    EXPECT_EQ(bramka::Wartosc(Zadania()[0], "to"), "48600123456");
    EXPECT_EQ(bramka::Wartosc(Zadania()[0], "message"), "Zalecenia: odpoczynek");
    EXPECT_EQ(bramka::Wartosc(Zadania()[0], "password"), bramka::Md5(bramka::kHaslo));

    // A number that is not 9 or 11 digits never reaches the gateway.
    k.pokazane.clear();
    // Eight digits once the spaces are gone, one short of the shorter allowed length.
    o->AdvEditSendto->setText(QStringLiteral("600 123 45"));
    o->ButtonZapisz->click();
    ASSERT_EQ(k.pokazane.size(), 1);
    EXPECT_TRUE(k.pokazane[0].startsWith(QStringLiteral("Numer odbiorcy musi mieć 9 lub 11 cyfr!")));
    EXPECT_EQ(Zadania().size(), 1);

    // The gateway's error is shown as its text.
    k.pokazane.clear();
    // From now on the gateway answers with error 103. The request still arrives and is counted,
    // unlike the one with the bad number.
    Tryb(QStringLiteral("103"));
    o->AdvEditSendto->setText(QStringLiteral("600123456"));
    o->ButtonZapisz->click();
    ASSERT_EQ(k.pokazane.size(), 1);
    EXPECT_EQ(k.pokazane[0], mir::BramkaSMS::OpisBleduSMS(QStringLiteral("103")));

    // Without the account the settings open on the SMS page.
    k.pokazane.clear();
    Ust.SMSPass.clear();
    QString strona;
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        if (auto* u = qobject_cast<TFormUstawienia*>(w))
            strona = u->PageControl1->currentWidget()->objectName();
    });
    o->ButtonZapisz->click();
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Wypełnij ustawienia SMS!")});
    EXPECT_EQ(strona, Okno<TFormUstawienia>().TabSheetSMS->objectName());
    EXPECT_EQ(Zadania().size(), 2);
}

// Runs the body rules as a table without window or server. Every expected text is written out in
// full, because the rules differ mainly in where line breaks end up.
TEST(TrescWiadomosci, NoteAndPlaceholderRules)
{
    const QString notka = QStringLiteral("Kod: SMS");
    struct Przypadek {
        const char* opis;
        QStringList linie;
        bool zaszyfrowano;
        QString notka;
        QString wynik;
    };
    // Body lines each end in "\r\n". Without a placeholder the note follows after an empty line
    // and gets no line end of its own. A placeholder alone on its line goes together with that
    // line, so A, placeholder, B gives "A\r\nB\r\n"; as the very first line it leaves an empty
    // line behind, and inside a line only the placeholder itself goes, leaving both spaces.
    const Przypadek przypadki[] = {
        {"note in place of the placeholder", {"A", "#SZYFROWANIE#", "B"}, true, notka, "A\r\nKod: SMS\r\nB\r\n"},
        {"note as a footer", {"A"}, true, notka, "A\r\n\r\nKod: SMS"},
        {"nothing encrypted: the line goes", {"A", "#SZYFROWANIE#", "B"}, false, notka, "A\r\nB\r\n"},
        {"blank note: the line goes", {"A", "#SZYFROWANIE#"}, true, QStringLiteral("  "), "A\r\n"},
        {"placeholder inside a line", {"A #SZYFROWANIE# B"}, false, QString(), "A  B\r\n"},
        {"first line", {"#SZYFROWANIE#", "B"}, false, QString(), "\r\nB\r\n"},
        {"empty body", {}, false, QString(), ""},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(mir::TrescDoWyslania(p.linie, p.zaszyfrowano, p.notka), p.wynik) << p.opis;
}

// Fixes the complete set of keys, not just some of them, so a key added, dropped or renamed shows
// up as a difference.
TEST(TrescWiadomosci, KeyListOfTheMailRoutine)
{
    mir::SerwerWiadomosci s;
    s.host = QStringLiteral("smtp.example.pl");
    s.uzytkownik = QStringLiteral("u");
    s.haslo = QStringLiteral("h");
    s.ssl = true;
    s.port = 465;
    s.nadawca = QStringLiteral("Gabinet");
    s.adresNadawcy = QStringLiteral("g@example.pl");
    // Each pair holds the path to read and the name the recipient sees, which is how
    // x_protected.pdf travels as opis.pdf.
    const UTILStrStrList p = mir::ParametryWiadomosci(s, QStringLiteral("T"), QStringLiteral("a@example.pl"),
                                                      {{QStringLiteral("/p/x_protected.pdf"), QStringLiteral("opis.pdf")},
                                                       {QStringLiteral("/p/b.txt"), QStringLiteral("b.txt")}},
                                                      QStringLiteral("tresc"));
    // The keys come out in alphabetical order. Attachments are numbered from 1, ssl = true is
    // written as "T", and TO_CC and TO_NAME are present even though their values are empty.
    const QStringList oczekiwane{"ATTACHMENT_1=/p/x_protected.pdf", "ATTACHMENT_1_NAME=opis.pdf",
                                 "ATTACHMENT_2=/p/b.txt", "ATTACHMENT_2_NAME=b.txt", "ATTACHMENT_COUNT=2",
                                 "BODY=tresc", "FROM_EMAIL=g@example.pl", "FROM_NAME=Gabinet",
                                 "SMTP_HOST=smtp.example.pl", "SMTP_PASSWORD=h", "SMTP_PORT=465", "SMTP_USERNAME=u",
                                 "SSL=T", "SUBJECT=T", "TO_CC=", "TO_EMAIL=a@example.pl", "TO_NAME="};
    QStringList jest;
    for (int i = 0; i < p.Liczba(); ++i)
        jest << p.PodajKlucz(i) + QLatin1Char('=') + p.PodajWartosc(i);
    EXPECT_EQ(jest, oczekiwane);
}
