// MIR_BEZ_JEDNOSTKI: its file-local names clash with a neighbour's in a unity batch.
// The signing status window against the local HTTPS service playing the signing service: the send, the
// status table, cancel, the device change, saving the signed copy for the patient and the close guard.
#include "common/PlikiTestu.h"
#include "common/SerwerSignOnTab.h"
#include "common/ZapisKomunikatow.h"
#include "signing/PdfTestowy.h"
#include "signing/okno/ProgramPodpisu.h"
#include "signing/UnitSignOnTabApi.h"
#include "signing/ui/UnitSignOnTab.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using wspolne::OdpowiedzTestowa;
using wspolne::SerwerSignOnTab;

// Drives the signing status window against a local HTTPS server that plays the signing service,
// and checks what the user sees, what was requested and which files remain. The fixture joins
// server, client and window, and its callbacks stand in for the stored device and the patient's
// documentation. A test first prepares the window, whose activation uploads the PDF and opens a
// request, then scripts the next status answer and clicks the window's buttons. That order
// matters, because a signed answer is by default made from the PDF the server has already
// received. The closing test goes through the free document window and the program's registered
// services instead of the fixture.
wspolne::CertyfikatyPodpisu& C() { return wspolne::CertyfikatyPodpisu::Wspolne(); }

// Wraps a body as a JSON answer of the local server, leaving the other fields of the answer at
// their defaults.
OdpowiedzTestowa Json(const QByteArray& tresc)
{
    OdpowiedzTestowa o;
    o.tresc = tresc;
    o.naglowki = {QByteArray("Content-Type: application/json")};
    return o;
}

// The id of a request is appended directly, so the trailing slash has to stay. The same path
// without an id is where new requests are posted, which is how Utworzone() tells a creation from a
// status check.
const QString kSciezkaZadania = QStringLiteral("/api/v1/sign-requests/");

// One call of the window's attach callback. The content is stored beside the path because the
// window removes the file after a successful attach, so a test could not read it afterwards.
struct Dolaczenie {
    QString opis, plik;
    int wizyta = 0, pacjent = 0;
    QByteArray tresc;
};

// Fixture holding one window with its own client, server and folder for each test. The window
// stays unshown until a test calls open(), so tests that only check statuses ask isVisibleTo()
// about buttons, while tests of closing and hiding open it first.
class StatusSignOnTab : public ::testing::Test {
protected:
    // Builds the chain from server to client to window, then the document to send. A failed ASSERT
    // here makes GoogleTest skip the test body, so no test runs against a server that did not
    // start.
    void SetUp() override
    {
        ASSERT_TRUE(C().ok) << "openssl could not make the test certificates";
        ASSERT_TRUE(serwer.Uruchom(C().cert.cert, C().cert.klucz));
        mir::UstawieniaSieci siec;
        // The server uses a certificate made with the throw-away test CA, so the client has to be
        // given that CA to accept the HTTPS connection.
        siec.plikCA = C().cert.ca;
        klient.UstawSiec(siec);
        klient.UstawSerwer(serwer.Adres(), serwer.clientId, serwer.clientSecret);
        okno = std::make_unique<TFormSignOnTab>(klient, &komunikaty);
        StanSignOnTab& s = okno->Stan();
        // The fixture's nazwa and id play the stored default device: this callback reads them and
        // the next one overwrites them. A test can therefore clear the name beforehand, or read
        // both afterwards to see which device was kept.
        s.CzytajUrzadzenie = [this] { return std::make_pair(nazwa, id); };
        s.ZapiszUrzadzenie = [this](const QString& n, const QString& i) {
            nazwa = n;
            id = i;
        };
        s.DodajDoDokumentacji = [this](const QString& opis, const QString& plik, int wizyta, int pacjent) {
            // Recorded before the result is returned, so an attach that is made to fail also adds
            // an entry.
            dolaczone.push_back({opis, plik, wizyta, pacjent, wspolne::Czytaj(plik)});
            return wynikDolaczenia;
        };
        pdf = katalog.filePath(QStringLiteral("dokument.pdf"));
        QPdfWriter pisarz(pdf);
        pisarz.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&pisarz);
        p.drawText(QPointF(100, 100), QStringLiteral("Ankieta pacjenta"));
        // Ending the painter completes the PDF on disk. It has to come before the copy below,
        // which would otherwise hold an unfinished document.
        p.end();
        // A spare for the table tests: saving or closing deletes dokument.pdf, and the next row
        // needs the same document again.
        QFile::copy(pdf, katalog.filePath(QStringLiteral("kopia.pdf")));
    }

    // Brings the window to the state after a send: patient 12, no visit (-1), one checkbox field
    // and an activation. With a device chosen and no request active, the activation uploads the
    // PDF and creates a request.
    void Przygotuj()
    {
        okno->Stan().IdPacjenta = 12;
        okno->Stan().IdWizyty = -1;
        okno->Stan().TytulDokumentacji = QStringLiteral("Ankieta Covid");
        SignField f;
        f.name = QStringLiteral("pole1");
        f.type = QStringLiteral("checkbox");
        f.rect = QRect(10, 10, 40, 30);
        okno->Przygotuj(pdf, QStringLiteral("12_ankieta_covid"), pdf, QRect(50, 700, 300, 760), 1, {f});
        // Called directly in place of a real window activation, so the send does not depend on a
        // window manager or on the window being shown.
        okno->FormActivate();
    }

    // Counts created requests by method and exact path, each match adding 1. Status checks are
    // GETs and cancels are PUTs with longer paths, so neither is counted.
    int Utworzone() const
    {
        int n = 0;
        for (const auto& z : serwer.Zapytania())
            n += z.metoda == "POST" && z.sciezka == "/api/v1/sign-requests/";
        return n;
    }
    int PobraniaUrzadzen() const
    {
        int n = 0;
        for (const auto& z : serwer.Zapytania())
            n += z.metoda == "GET" && z.sciezka == "/api/v1/client-users/";
        return n;
    }

    // Scripts the answer to a status check of the request the server hands out. It takes effect
    // when the window asks, so it must be called before ButtonSprawdzStatus is clicked.
    void Status(const QByteArray& json) { serwer.Skrypt("GET", kSciezkaZadania + serwer.idNowegoZadania, Json(json)); }
    /// A "signed" status answer carrying `dokument`, by default the uploaded PDF signed as the service signs.
    QByteArray Podpisany(const char* podpisy = "", QByteArray dokument = {})
    {
        if (dokument.isEmpty())
            dokument = PodpisanyPrzeslany();
        // The signatures text goes in unescaped as the inside of a JSON array: an empty text gives
        // [], and several entries must bring their own commas.
        return R"({"status":"signed","documents":[{"content":")" + dokument.toBase64() + R"(","signatures":[)" + podpisy
               + "]}]}";
    }
    // Signs the PDF the server last received, so a send must have happened before. It uses EXPECT
    // because ASSERT macros need a function returning void; on failure the caller gets an empty
    // array.
    QByteArray PodpisanyPrzeslany()
    {
        QString blad;
        const QByteArray b = serwer.PodpiszPrzeslany(C().cert.cert, C().cert.klucz, &blad);
        EXPECT_FALSE(b.isEmpty()) << blad.toStdString();
        return b;
    }

    QTemporaryDir katalog;
    QString pdf;
    SerwerSignOnTab serwer;
    wspolne::ZapisKomunikatow komunikaty;
    // Declared after komunikaty, whose address it takes, and before okno, so the window is
    // destroyed before the client it was built on.
    TFormSignTab klient{&komunikaty};
    std::unique_ptr<TFormSignOnTab> okno;
    QString nazwa = QStringLiteral("Tablet w gabinecie"), id = QStringLiteral("u-1");
    QList<Dolaczenie> dolaczone;
    // What the attach callback returns: 41 stands for a successful entry, and -1 makes the window
    // treat the attach as failed.
    int wynikDolaczenia = 41;
};

// Only the name is cleared while the id stays u-1, so an empty name alone counts as no device. The
// activation then ends in the message, with no request created and with checking and hiding
// disabled.
TEST_F(StatusSignOnTab, NoDefaultDeviceSendsNothingAndShowsADash)
{
    nazwa.clear();
    Przygotuj();
    EXPECT_EQ(okno->LabelUrzadzenie->text(), QStringLiteral("[Nie wybrano urządzenia]"));
    EXPECT_EQ(okno->LabelStatus->text(), QStringLiteral("-"));
    EXPECT_EQ(komunikaty.pokazane,
              QStringList{QStringLiteral("Nie wybrano urządzenia na którym ma być podpisany dokument. Kliknij przycisk Zmień!")});
    EXPECT_EQ(Utworzone(), 0);
    EXPECT_FALSE(okno->ButtonSprawdzStatus->isEnabled());
    EXPECT_FALSE(okno->ButtonHideWindow->isEnabled());
}

TEST_F(StatusSignOnTab, TheFirstActivationSendsOnceWithTheFieldsOfThePreparedDocument)
{
    Przygotuj();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join('|').toStdString();
    EXPECT_TRUE(serwer.Bledy().isEmpty()) << serwer.Bledy().join('|').toStdString();
    ASSERT_EQ(Utworzone(), 1);
    EXPECT_TRUE(okno->JestAktywneZadanie());
    EXPECT_EQ(okno->LabelUrzadzenie->text(), nazwa);
    EXPECT_EQ(okno->LabelStatus->text(), QStringLiteral("w trakcie"));
    EXPECT_TRUE(okno->ButtonSprawdzStatus->isEnabled());
    EXPECT_TRUE(okno->ButtonAnulujDokumnet->isEnabled());
    EXPECT_TRUE(okno->ButtonHideWindow->isEnabled());
    EXPECT_TRUE(okno->HTMLabelHideWindowInfo->isEnabled());
    EXPECT_EQ(serwer.PrzeslanyPdf(), wspolne::Czytaj(pdf));
    EXPECT_TRUE(serwer.Zapytania().last().tresc.contains("pole1"));
    // Later activations (after a hide) send nothing.
    okno->FormActivate();
    EXPECT_EQ(Utworzone(), 1);
}

// Each row sends afresh, scripts one status and compares the whole window. A signed request stays
// active, since its copy is not saved yet, but can no longer be checked or cancelled. Canceled and
// failed end it, and an unknown status is shown as received and treated like a pending one. The
// score is the sum of the pool values: 3 and 4 give 7.
TEST_F(StatusSignOnTab, StatusTable)
{
    struct Przypadek {
        const char* nazwa;
        QByteArray json;  // empty: signed with the uploaded file
        const char* podpisy;
        QString pokazany;
        QStringList komunikaty;
        bool aktywne, sprawdz, podpisany;
    };
    const QString anulowane = QStringLiteral("Żądanie podpisu zostało anulowane!");
    for (const Przypadek& p : QList<Przypadek>{
             {"pending", R"({"status":"pending","documents":[{}]})", "", QStringLiteral("w trakcie"), {}, true, true, false},
             {"signed with a score", {}, R"({"value":true,"jsonValue":["pool_value",3]},{"value":true,"jsonValue":["pool_value",4]})",
              QStringLiteral("podpisany"), {QStringLiteral("Suma uzyskanych punktów w ankiecie to: 7")}, true, false, true},
             {"signed without a score", {}, "", QStringLiteral("podpisany"), {}, true, false, true},
             {"canceled", R"({"status":"canceled","documents":[{}]})", "", QStringLiteral("anulowany"), {anulowane}, false, false, false},
             {"failed", R"({"status":"failed","documents":[{}]})", "", QStringLiteral("failed"), {anulowane}, false, false, false},
             {"unknown", R"({"status":"w kolejce","documents":[{}]})", "", QStringLiteral("w kolejce"), {}, true, true, false},
         }) {
        SCOPED_TRACE(p.nazwa);
        Przygotuj();
        ASSERT_TRUE(okno->JestAktywneZadanie());
        komunikaty.pokazane.clear();
        // Has to follow the send in Przygotuj(), because a row without its own JSON signs the
        // document just uploaded.
        Status(p.json.isEmpty() ? Podpisany(p.podpisy) : p.json);
        okno->ButtonSprawdzStatus->click();
        EXPECT_EQ(okno->LabelStatus->text(), p.pokazany);
        EXPECT_EQ(komunikaty.pokazane, p.komunikaty);
        EXPECT_EQ(okno->JestAktywneZadanie(), p.aktywne);
        EXPECT_EQ(okno->ButtonSprawdzStatus->isEnabled(), p.sprawdz);
        EXPECT_EQ(okno->ButtonAnulujDokumnet->isEnabled(), p.sprawdz);
        // The window is not shown in this test, so isVisible() would be false for every button.
        // isVisibleTo() tells whether the button would appear once the window is shown.
        EXPECT_EQ(okno->ButtonPobierz->isVisibleTo(okno.get()), p.podpisany);
        EXPECT_EQ(okno->ButtonPokaz->isVisibleTo(okno.get()), p.podpisany);
        EXPECT_EQ(okno->ButtonHideWindow->isEnabled(), p.aktywne);
        // Pending, signed and unknown rows leave their request active. Clearing the id on the
        // client drops it without asking the service, so the next row can send again.
        klient.IdZadania.clear();
    }
}

TEST_F(StatusSignOnTab, CancelEndsTheRequest)
{
    Przygotuj();
    okno->ButtonAnulujDokumnet->click();
    EXPECT_EQ(okno->LabelStatus->text(), QStringLiteral("anulowany"));
    EXPECT_FALSE(okno->JestAktywneZadanie());
    EXPECT_FALSE(okno->ButtonAnulujDokumnet->isEnabled());
    EXPECT_FALSE(okno->ButtonHideWindow->isEnabled());
    EXPECT_EQ(serwer.Zapytania().last().metoda, QByteArray("PUT"));
    EXPECT_TRUE(serwer.Zapytania().last().sciezka.endsWith("/cancel"));
}

// Changing the device while a request waits takes two consents: one to cancel it, one to send to
// the chosen device. A refusal at the first must stop everything before the device list is
// fetched.
TEST_F(StatusSignOnTab, SendToAnotherDevice)
{
    Przygotuj();
    // Active, answered No: nothing changes, no list is fetched.
    komunikaty.odpowiedzi = {false};
    okno->ButtonZmien->click();
    EXPECT_EQ(komunikaty.pytania.size(), 1);
    // value(0) gives an empty string when no question was asked, so the test reports a failure
    // instead of reading past the end of the list.
    EXPECT_TRUE(komunikaty.pytania.value(0).startsWith(QStringLiteral("Uwaga|Trwa żądanie podpisania dokumentu aby wysłać")));
    EXPECT_EQ(PobraniaUrzadzen(), 0);
    EXPECT_TRUE(okno->JestAktywneZadanie());

    // Yes: cancelled, the menu offers the devices in key order; a choice answered Yes sends and is kept.
    komunikaty.pytania.clear();
    // Used in order: the first answer agrees to cancel the waiting request, the second to send to
    // the device picked from the menu.
    komunikaty.odpowiedzi = {true, true};
    // Given out of order on purpose of the check below: "Tablet w rejestracji" comes first here
    // but second in the menu, after "Tablet A".
    serwer.urzadzenia = {{QStringLiteral("Tablet w rejestracji"), QStringLiteral("u-2")},
                         {QStringLiteral("Tablet A"), QStringLiteral("u-3")}};
    okno->ButtonZmien->click();
    EXPECT_FALSE(okno->JestAktywneZadanie());
    EXPECT_EQ(PobraniaUrzadzen(), 1);
    const auto akcje = okno->PopupMenu1->actions();
    ASSERT_EQ(akcje.size(), 2);
    EXPECT_EQ(akcje[0]->text(), QStringLiteral("Tablet A"));
    EXPECT_EQ(akcje[1]->text(), QStringLiteral("Tablet w rejestracji"));
    okno->PopupMenu1->close();
    // Triggering the action stands for the user's choice. The window passes the device to the save
    // callback, which changes nazwa and id, and then sends, making the second created request
    // after the one from Przygotuj().
    akcje[1]->trigger();
    EXPECT_EQ(nazwa, QStringLiteral("Tablet w rejestracji"));
    EXPECT_EQ(id, QStringLiteral("u-2"));
    EXPECT_EQ(okno->LabelUrzadzenie->text(), nazwa);
    EXPECT_EQ(komunikaty.pytania.value(1), QStringLiteral("Uwaga|Czy wysłać dokument na urządzenie: Tablet w rejestracji?"));
    EXPECT_EQ(Utworzone(), 2);
    EXPECT_TRUE(okno->JestAktywneZadanie());
    EXPECT_TRUE(serwer.Zapytania().last().tresc.contains("u-2"));
    // The fields sent again are the prepared document's, whatever the last printout put in the shared list.
    EXPECT_TRUE(serwer.Zapytania().last().tresc.contains("pole1"));
}

// Saves the same signed copy twice, first with a failing attach and then with a working one. The
// document and its signed copy may be deleted only once the attach has succeeded, otherwise a
// failure would lose the signed document.
TEST_F(StatusSignOnTab, SavingTheSignedCopy)
{
    Przygotuj();
    const QByteArray podpisanyPdf = PodpisanyPrzeslany();
    Status(Podpisany(R"({"value":true,"jsonValue":["pool_value",7]})", podpisanyPdf));
    okno->ButtonSprawdzStatus->click();
    const QString podpisany = katalog.filePath(QStringLiteral("dokument_signed.pdf"));

    // A failing attach keeps the window's request and both files.
    wynikDolaczenia = -1;
    okno->open();
    okno->ButtonPobierz->click();
    EXPECT_TRUE(okno->isVisible());
    EXPECT_TRUE(okno->JestAktywneZadanie());
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(QFile::exists(podpisany));

    wynikDolaczenia = 41;
    okno->ButtonPobierz->click();
    EXPECT_FALSE(okno->isVisible());
    EXPECT_EQ(okno->result(), QDialog::Accepted);
    EXPECT_FALSE(okno->JestAktywneZadanie());
    // The failed try was recorded as well, so entry 0 belongs to it and entry 1 to the successful
    // save.
    ASSERT_EQ(dolaczone.size(), 2);
    EXPECT_EQ(dolaczone[1].opis, QStringLiteral("Ankieta Covid pkt. 7"));
    EXPECT_EQ(dolaczone[1].plik, podpisany);
    // The callback receives -100 as the visit although the window was prepared with -1, so the two
    // values must not be taken for the same one.
    EXPECT_EQ(dolaczone[1].wizyta, -100);
    EXPECT_EQ(dolaczone[1].pacjent, 12);
    // Compares the bytes read during the callback, since the file itself is gone by now.
    EXPECT_EQ(dolaczone[1].tresc, podpisanyPdf);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(podpisany));
    // The score only: a copy whose signature holds carries no note.
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Suma uzyskanych punktów w ankiecie to: 7")});
}

// A copy that comes back without a signature, or with one that no longer matches its bytes, is still kept for the
// patient, but the status window and the documentation entry say so. It is checked once, as it arrives: the preview
// and the save take the verdict the window showed then.
TEST_F(StatusSignOnTab, ACopyThatFailsItsSignatureCheckIsKeptAndMarked)
{
    // An empty adnotacja means the signature holds. Otherwise the same text is expected in lower
    // case in the status label, as written in the message, and in square brackets after the title,
    // for example "Ankieta Covid [BEZ PODPISU]".
    struct Przypadek {
        const char* opis;
        bool podpisz;
        bool zmien;
        QString adnotacja;
    };
    for (const Przypadek& p : {Przypadek{"signed", true, false, QString()},
                               Przypadek{"unsigned", false, false, QStringLiteral("BEZ PODPISU")},
                               Przypadek{"altered", true, true, QStringLiteral("PODPIS NIEWAŻNY – DOKUMENT ZMIENIONY")}}) {
        SCOPED_TRACE(p.opis);
        dolaczone.clear();
        komunikaty.pokazane.clear();
        // The document sent goes once its signed copy is saved: each case sends a fresh one.
        QFile::remove(pdf);
        // QFile::copy does not overwrite an existing file, so the old document has to be removed
        // first.
        ASSERT_TRUE(QFile::copy(katalog.filePath(QStringLiteral("kopia.pdf")), pdf));
        Przygotuj();
        QByteArray dokument = p.podpisz ? PodpisanyPrzeslany() : serwer.PrzeslanyPdf();
        if (p.zmien) {
            // A byte inside the signed range that leaves the file readable: a letter of an information key.
            const qsizetype i = dokument.indexOf("/Producer");
            // indexOf() gives -1 when the key is missing, and the write below would then hit the
            // second byte of the file's header instead.
            ASSERT_GT(i, 0);
            // Turns "/Producer" into "/PXoducer". The length is unchanged, so the offsets inside
            // the PDF still hold and only the signature stops matching.
            dokument[i + 2] = 'X';
        }
        Status(Podpisany("", dokument));
        // Created after the send and the signing, so it counts the checks caused by the clicks
        // below: one on arrival, and still one after the preview and the save.
        wspolne::LicznikSprawdzen licznik;
        okno->ButtonSprawdzStatus->click();
        // Told as the copy arrives, before anyone looks at it.
        EXPECT_EQ(okno->LabelStatus->text(), p.adnotacja.isEmpty() ? QStringLiteral("podpisany") : p.adnotacja.toLower());
        EXPECT_EQ(licznik.ile, 1);
        okno->ButtonPokaz->click();
        EXPECT_EQ(okno->LabelStatus->text(), p.adnotacja.isEmpty() ? QStringLiteral("podpisany") : p.adnotacja.toLower());
        okno->open();
        okno->ButtonPobierz->click();
        EXPECT_EQ(licznik.ile, 1);
        ASSERT_EQ(dolaczone.size(), 1);
        EXPECT_EQ(dolaczone[0].opis, p.adnotacja.isEmpty() ? QStringLiteral("Ankieta Covid")
                                                           : QStringLiteral("Ankieta Covid [") + p.adnotacja + u']');
        EXPECT_EQ(dolaczone[0].tresc, dokument);  // kept byte for byte whatever the check found
        if (p.adnotacja.isEmpty())
            EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(u'|').toStdString();
        else
            EXPECT_TRUE(komunikaty.pokazane.value(0).contains(p.adnotacja)) << komunikaty.pokazane.join(u'|').toStdString();
    }
}

// A copy that cannot be filed at all says why as soon as it arrives, and again on each try to save it; nothing is
// filed.
TEST_F(StatusSignOnTab, ACopyThatIsNoDocumentSaysWhy)
{
    // The first content fails to decode because "*" is not in the base64 alphabet; the second
    // decodes properly but yields HTML. They reach different messages, each expected once on
    // arrival and once more on the save.
    struct Przypadek {
        const char* opis;
        QByteArray tresc;  // the text of "content"
        QString komunikat;
    };
    for (const Przypadek& p : QList<Przypadek>{
             {"not base64", "JVBERi0xLjQK*JVBERi0xLjQK",
              QStringLiteral("Usługa SignOnTab zwróciła dokument, którego treść nie jest poprawnym zapisem base64.")},
             {"not a PDF", QByteArray("<html>Błąd</html>").toBase64(),
              QStringLiteral("Usługa SignOnTab zwróciła plik, który nie jest dokumentem PDF.")},
         }) {
        SCOPED_TRACE(p.opis);
        dolaczone.clear();
        komunikaty.pokazane.clear();
        Przygotuj();
        Status(R"({"status":"signed","documents":[{"content":")" + p.tresc + R"(","signatures":[]}]})");
        okno->ButtonSprawdzStatus->click();
        EXPECT_EQ(okno->LabelStatus->text(), QStringLiteral("podpisany, dokumentu nie sprawdzono"));
        EXPECT_EQ(komunikaty.pokazane, QStringList{p.komunikat});
        okno->open();
        okno->ButtonPobierz->click();
        EXPECT_TRUE(okno->isVisible());
        EXPECT_TRUE(dolaczone.isEmpty());
        EXPECT_EQ(komunikaty.pokazane, (QStringList{p.komunikat, p.komunikat}));
        EXPECT_TRUE(okno->JestAktywneZadanie());
        // Marks the close as a hide, so the close guard does not ask about the request that is
        // still active. The id is then cleared for the next case.
        okno->Stan().UkryjOkno = true;
        okno->close();
        klient.IdZadania.clear();
    }
}

// Closing with an active request asks a question that depends on its state. Yes to an unfinished
// one cancels it with PUT, Yes to a signed but unsaved one removes it with DELETE, and both delete
// the local files. No sends nothing and keeps the window and the files. An unknown status is
// guarded like a pending one.
TEST_F(StatusSignOnTab, CloseGuardTable)
{
    struct Przypadek {
        const char* nazwa;
        QByteArray status;  // empty: no check; "signed": signed with the uploaded file
        bool odpowiedz;
        QString pytanie;  // empty: none
        QByteArray wywolanie;  // the request's method at the end, empty: none
        bool zamkniete, pliki;
    };
    const QString anuluj = QStringLiteral("Uwaga|Trwa żądanie podpisania dokumentu, aby zamknąć formularz trzeba je anulować.\r\n\r\nCzy anulować to żądanie?");
    const QString usun = QStringLiteral("Uwaga|Dokument został podpisany ale nie został zapisany w dokumentacji. Czy chcesz go usunąć?");
    for (const Przypadek& p : QList<Przypadek>{
             {"pending, Yes", "pending", true, anuluj, "PUT", true, false},
             {"pending, No", "pending", false, anuluj, "", false, true},
             {"signed, Yes", "signed", true, usun, "DELETE", true, false},
             {"signed, No", "signed", false, usun, "", false, true},
             {"unknown, Yes", "w kolejce", true, anuluj, "PUT", true, false},
             {"unknown, No", "w kolejce", false, anuluj, "", false, true},
         }) {
        SCOPED_TRACE(p.nazwa);
        komunikaty.pytania.clear();
        Przygotuj();
        Status(p.status == "signed" ? Podpisany() : R"({"status":")" + p.status + R"(","documents":[{}]})");
        okno->ButtonSprawdzStatus->click();
        // Writes the signed copy to disk without filing it, so that the row can check whether
        // closing removes this file too.
        if (p.status == "signed")
            ASSERT_TRUE(klient.ZapiszPodpisanyPlik(okno->Stan().PlikPodpisany));
        // Taken after the send and the status check, so a larger count later means that closing
        // the window made a request of its own.
        const int przed = serwer.Zapytania().size();
        komunikaty.odpowiedzi = {p.odpowiedz};
        okno->open();
        okno->ButtonZamknij->click();
        EXPECT_EQ(komunikaty.pytania, QStringList{p.pytanie});
        const auto z = serwer.Zapytania();
        EXPECT_EQ(z.size() > przed ? z.last().metoda : QByteArray(), p.wywolanie);
        EXPECT_EQ(!okno->isVisible(), p.zamkniete);
        EXPECT_EQ(QFile::exists(pdf), p.pliki);
        // The signed copy exists only in the signed row answered No: the other statuses never
        // wrote one, and Yes deletes it.
        EXPECT_EQ(QFile::exists(okno->Stan().PlikPodpisany), p.pliki && p.status == "signed");
        okno->Stan().UkryjOkno = true;  // leave the window for the next case
        okno->done(QDialog::Rejected);
        klient.IdZadania.clear();
        // Rows answered Yes have deleted the document, so it is restored from the spare copy for
        // the next send.
        if (!QFile::exists(pdf))
            QFile::copy(katalog.filePath(QStringLiteral("kopia.pdf")), pdf);
    }
}

// Hiding is the one way to leave an active request without a question, keeping the request and the
// document. The second half cancels the request from the hidden window, after which an ordinary
// close asks nothing and deletes the document.
TEST_F(StatusSignOnTab, HidingKeepsTheRequestAndTheFiles)
{
    Przygotuj();
    okno->open();
    okno->ButtonHideWindow->click();
    EXPECT_FALSE(okno->isVisible());
    EXPECT_TRUE(okno->JestAktywneZadanie());
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
    // Without a request the window closes without a question.
    okno->ButtonAnulujDokumnet->click();
    okno->open();
    okno->ButtonZamknij->click();
    EXPECT_FALSE(okno->isVisible());
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace

// The free document window's send, through the program's signing services.
#include "signing/ui/Unitdokumentdowolny.h"

#include <QtCore/QDir>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QLineEdit>

namespace {

// Sends from the free document window and checks what reaches the shared status window. The title
// is trimmed for the documentation, while the document name joins the patient id 17, the PESEL
// field and the title in lower case with underscores. A second send during the active request must
// be refused before a new PDF is written.
TEST(StatusSignOnTabDokument, SendPreparesTheWindowAndARefusedSendWritesNoFile)
{
    QTemporaryDir folder;
    wspolne::ZapisKomunikatow k;
    // Declared after the folder and the message recorder it uses, so its destructor puts the
    // program's settings back while both still exist.
    wspolne::ProgramPodpisu program(folder.path(), &k);
    ASSERT_TRUE(program.Gotowy()) << "openssl could not make the test certificates";
    TFormSignOnTab* status = program.status;

    TFormDokumentOgolny okno;
    okno.Komunikaty = &k;
    okno.IdPacjenta = 17;
    okno.IdWizyty = 5;
    okno.Rodzaj = 100;
    okno.AdvEditPacjentPESEL->setText(QStringLiteral("85010112345"));
    okno.MemoTytul->setPlainText(QStringLiteral("  ZGODA NA ZABIEG \n"));
    // The status window may be shown modally during this call; the timer in ProgramPodpisu hides
    // it after its activation has sent, which lets the call return.
    okno.ButtonSignOnTabClick();
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join('|').toStdString();
    EXPECT_TRUE(program.uslugi->SignTab().JestAktywneZadanie());
    EXPECT_EQ(status->Stan().TytulDokumentacji, QStringLiteral("ZGODA NA ZABIEG"));
    EXPECT_EQ(status->Stan().IdPacjenta, 17);
    EXPECT_EQ(status->Stan().IdWizyty, 5);
    EXPECT_EQ(status->Stan().NazwaDokumentu, QStringLiteral("17_85010112345_zgoda_na_zabieg"));
    EXPECT_EQ(program.serwer.PrzeslanyPdf(), wspolne::Czytaj(okno.PlikPDF));
    const QString tempPdf = QDir(folder.path()).filePath(QStringLiteral("tempPDF"));
    EXPECT_EQ(QDir(tempPdf).entryList(QDir::Files).size(), 1);

    // Another send while the request waits: the message, no new file, the same document.
    okno.ButtonSignOnTabClick();
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Trwa żądanie podpisania dokumentu.")});
    EXPECT_EQ(QDir(tempPdf).entryList(QDir::Files).size(), 1);
    // The refused send has changed neither path: the status window still points at the document
    // that is waiting to be signed.
    EXPECT_EQ(status->Stan().PlikPdf, okno.PlikPDF);
}

}  // namespace
