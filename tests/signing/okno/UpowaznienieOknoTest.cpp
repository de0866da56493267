// The authorisation statement and COVID questionnaire window: the patient read by id, the names its
// printouts read, the enabling rule, and the send to the local signing service (the PDF read by pdftotext).
#include "common/BazaZSzablonu.h"
#include "common/FakeUslugi.h"
#include "common/PlikiTestu.h"
#include "common/SqlcipherCli.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/MirovelBazaModule.h"
#include "data/uslugi/FormularzWpisu.h"
#include "data/uslugi/Uslugi.h"
#include "data/util/Pliki.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "print/TFormCreateWydruk.h"
#include "print/ui/UslugiWydrukowImpl.h"
#include "signing/okno/ProgramPodpisu.h"
#include "signing/ui/UpowanienieUnit1.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a window over its own copy of the template database, holding one added patient
// whose id is in idPacjenta. SetUp points the global MirDM and the registry's patient service at
// the fixture's members, and TearDown puts the earlier pointers back. Two tests work on the window
// alone. The other three also start a ProgramPodpisu, whose server keeps what the window sent and
// whose status window then cancels or completes the request. Messages collect in k, read both as
// text to compare and, when empty, as proof that a send went through quietly.
class UpowaznienieOkno : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString blad;
        ASSERT_TRUE(wspolne::OtworzKopieWzorca(dm->ADOBazaMirovel, katalog.filePath(QStringLiteral("m.db")),
                                               QByteArrayLiteral("klucz"), &blad))
            << blad.toStdString();
        poprzedniDm = MirDM;
        MirDM = dm.get();
        // The insert leaves the id to the database, so tests use the returned value and derive
        // document names and expected columns from it. The Polish letters in the name also check
        // that text survives the trip through the database and the window.
        idPacjenta = wspolne::WstawWiersz(dm->ADOBazaMirovel,
                                          QStringLiteral("insert into kartoteka (imie, Nazwisko, pesel, dokument) values (?, ?, ?, ?)"),
                                          {QStringLiteral("Anna"), QStringLiteral("Żółkiewska"), QStringLiteral("85010112345"),
                                           QStringLiteral("Dowód ABC123456")});
        // A document prepared here takes the office window's footer.
        poprzedniePacjenci = RejestrUslug().pacjenci;
        RejestrUslug().pacjenci = &pacjenci;
        // The window is made last, once the database, the patient row and the registry entry are
        // in place, so nothing it looks up while being built can reach the previous ones.
        okno = std::make_unique<TFormUpowaznienie>();
        okno->Komunikaty = &k;
    }
    void TearDown() override
    {
        // The windows go first, while the globals they worked with still point at live objects;
        // only then are the earlier pointers restored.
        okno.reset();
        Okna::ZniszczWszystkie();
        RejestrUslug().pacjenci = poprzedniePacjenci;
        MirDM = poprzedniDm;
    }

    // Members are destroyed in reverse order of declaration, so the directory, declared first,
    // outlives the data module that has m.db open inside it.
    QTemporaryDir katalog;
    std::unique_ptr<TMirDM> dm = std::make_unique<TMirDM>();
    TMirDM* poprzedniDm = nullptr;
    fake::Dziennik dziennik;
    // Built from dziennik, which therefore has to be declared above it.
    fake::Pacjenci pacjenci{dziennik};
    UslugiPacjentow* poprzedniePacjenci = nullptr;
    int idPacjenta = 0;
    wspolne::ZapisKomunikatow k;
    std::unique_ptr<TFormUpowaznienie> okno;

    /// The choice fields of the last document sent, as the service reads them: name → preselected.
    static QMap<QString, bool> Wybory(const wspolne::SerwerSignOnTab& serwer)
    {
        // Reads the newest request only, so at least one must have arrived: last() on an empty
        // list is not allowed. Missing JSON parts do no harm; they turn into empty objects and
        // arrays, and the caller's comparison then fails against an empty map.
        const QJsonObject zadanie = QJsonDocument::fromJson(serwer.Zapytania().last().tresc).object();
        const QJsonArray pola = zadanie.value(QStringLiteral("documents"))
                                    .toArray()
                                    .at(0)
                                    .toObject()
                                    .value(QStringLiteral("signatures"))
                                    .toArray();
        QMap<QString, bool> w;
        for (const QJsonValue& v : pola) {
            const QJsonObject p = v.toObject();
            // Entries of other types in the same array are passed over. Keying by name makes the
            // comparison independent of the order in which the fields were sent.
            if (p.value(QStringLiteral("type")) == QLatin1String("radio"))
                w.insert(p.value(QStringLiteral("name")).toString(), p.value(QStringLiteral("value")).toBool());
        }
        return w;
    }
    /// The text of the PDF last sent, by pdftotext.
    QString TekstPrzeslanego(const wspolne::SerwerSignOnTab& serwer)
    {
        // The same file serves every call; opening it with WriteOnly truncates it, so a shorter
        // PDF leaves no tail of the longer one before it.
        const QString plik = katalog.filePath(QStringLiteral("przeslany.pdf"));
        QFile f(plik);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(serwer.PrzeslanyPdf());
        // Closing flushes the buffer, without which the separate pdftotext process could read an
        // incomplete file.
        f.close();
        return QString::fromUtf8(wspolne::Uruchom(QStringLiteral("pdftotext"), {plik, QStringLiteral("-")}).wyjscie);
    }
};

TEST_F(UpowaznienieOkno, PreparingReadsThePatientAndEmptiesThePerson)
{
    // The window is dirtied first, so the later checks for a cleared name and the "Nie" choice
    // show that preparing really resets them.
    okno->RadioButtonStanZdrowiaTak->setChecked(true);
    okno->AdvEditStanZdrowiaNazwa->setText(QStringLiteral("poprzednia osoba"));
    QVariant w;
    // Called by its text name through Wpis(), with the result handed back in w; the later calls in
    // this test use the method directly. Either way 1 means prepared and -1 means the patient was
    // not read.
    ASSERT_TRUE(okno->Wpis().Wykonaj(QStringLiteral("PrzygotujFormularz"), {idPacjenta, -1, 1}, &w));
    EXPECT_EQ(w.toInt(), 1);
    EXPECT_EQ(okno->AdvEditPacjentPacjentNazwa->text(), QStringLiteral("Anna Żółkiewska"));
    EXPECT_EQ(okno->AdvEditPacjentPacjentPesel->text(), QStringLiteral("85010112345"));
    EXPECT_EQ(okno->AdvEditNazwaDokumentuTozsamosci->text(), QStringLiteral("Dowód ABC123456"));
    EXPECT_EQ(okno->PeselPacjenta, QStringLiteral("85010112345"));
    EXPECT_TRUE(okno->RadioButtonStanZdrowiaNie->isChecked());
    EXPECT_TRUE(okno->AdvEditStanZdrowiaNazwa->text().isEmpty());
    EXPECT_FALSE(okno->AdvEditStanZdrowiaNazwa->isEnabled());
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Oświadczenie o upoważnieniu"));
    // The window is never shown here, so isVisible() would be false for every child. isVisibleTo()
    // asks whether the child would appear if the window did.
    EXPECT_TRUE(okno->PanelDane->isVisibleTo(okno.get()));
    EXPECT_FALSE(okno->MemoCovidAncietaPytania->isVisibleTo(okno.get()));

    // The names the printouts read are all in the snapshot.
    const uslugi::MigawkaFormularza m = okno->Wpis().Migawka();
    // These names are plain strings, so the compiler cannot notice a renamed widget; a missing one
    // is reported here by name.
    for (const char* n : {"AdvEditPacjentPacjentNazwa", "AdvEditPacjentPacjentPesel", "AdvEditNazwaDokumentuTozsamosci",
                          "AdvEditStanZdrowiaNazwa", "AdvEditStanZdrowiaPesel", "AdvEditStanZdrowiaTelefon",
                          "MemoCovidAncietaPytania"})
        EXPECT_TRUE(m.Teksty.contains(QLatin1String(n))) << n;
    for (const char* n : {"RadioButtonStanZdrowiaTak", "RadioButtonStanZdrowiaNie", "CheckBoxInfoOStanieZdrowia",
                          "CheckBoxDokumentacjaMedyczna", "CheckBoxHideDanePacjenta", "CheckBoxautoDataiMsc",
                          "CheckBoxPokazPustyFormularzNowy"})
        EXPECT_TRUE(m.Zaznaczenia.contains(QLatin1String(n))) << n;
    EXPECT_EQ(m.Tekst(QStringLiteral("AdvEditPacjentPacjentNazwa")), QStringLiteral("Anna Żółkiewska"));

    // Mode 100: the questions instead of the person.
    EXPECT_EQ(okno->PrzygotujFormularz(idPacjenta, 4, 100), 1);
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Ankieta COVID"));
    EXPECT_FALSE(okno->PanelDane->isVisibleTo(okno.get()));
    EXPECT_TRUE(okno->MemoCovidAncietaPytania->isVisibleTo(okno.get()));
    EXPECT_FALSE(okno->CheckBoxPokazPustyFormularzNowy->isVisibleTo(okno.get()));

    // A patient that cannot be read leaves the fields and says so.
    EXPECT_EQ(okno->PrzygotujFormularz(idPacjenta + 100, -1, 1), -1);
    EXPECT_EQ(okno->AdvEditPacjentPacjentNazwa->text(), QStringLiteral("Anna Żółkiewska"));
}

TEST_F(UpowaznienieOkno, EnablingRule)
{
    // The first two flags are what the user sets, the last two what must be enabled. The person
    // fields need an authorisation and no blank form; the scope boxes need only that the form is
    // not blank. So {false, false, false, true} is a refusal with the scopes still open, while
    // {true, true, false, false} shows the blank form overriding the authorisation.
    struct Przypadek {
        bool pusty, upowazniam, osoba, zakres;
    };
    for (const Przypadek& p : {Przypadek{false, true, true, true}, Przypadek{false, false, false, true},
                               Przypadek{true, true, false, false}, Przypadek{true, false, false, false}}) {
        SCOPED_TRACE(::testing::Message() << p.pusty << p.upowazniam);
        // Set before the radio button is clicked, so whatever the click triggers already sees the
        // new state. setChecked() raises no clicked signal, whereas click() does.
        okno->CheckBoxPokazPustyFormularzNowy->setChecked(p.pusty);
        (p.upowazniam ? okno->RadioButtonStanZdrowiaTak : okno->RadioButtonStanZdrowiaNie)->click();
        EXPECT_EQ(okno->AdvEditStanZdrowiaNazwa->isEnabled(), p.osoba);
        EXPECT_EQ(okno->AdvEditStanZdrowiaTelefon->isEnabled(), p.osoba);
        EXPECT_EQ(okno->CheckBoxInfoOStanieZdrowia->isEnabled(), p.zakres);
        EXPECT_EQ(okno->CheckBoxDokumentacjaMedyczna->isEnabled(), p.zakres);
    }
}


TEST_F(UpowaznienieOkno, SendingTheStatementAndTheQuestionnaire)
{
    wspolne::ProgramPodpisu program(katalog.path(), &k);
    ASSERT_TRUE(program.Gotowy()) << "openssl could not make the test certificates";
    wspolne::SerwerSignOnTab& serwer = program.serwer;
    TFormSignOnTab* status = program.status;
    const QString temp = QDir(katalog.path()).filePath(QStringLiteral("tempPDF"));
    // Counts afresh at each call, and gives 0 while the directory does not exist yet.
    auto pliki = [&] { return QDir(temp).entryList(QDir::Files).size(); };

    ASSERT_EQ(okno->PrzygotujFormularz(idPacjenta, -1, 1), 1);
    okno->RadioButtonStanZdrowiaTak->click();
    // The brackets are deliberate: the request must carry them as round ones, so "Jan ] Nowak" is
    // expected as "Jan ) Nowak" and "{x}" as "(x)".
    okno->AdvEditStanZdrowiaNazwa->setText(QStringLiteral("Jan ] Nowak"));
    okno->AdvEditStanZdrowiaPesel->setText(QStringLiteral("{x}"));
    okno->ButtonSignOnTabClick();
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join('|').toStdString();
    EXPECT_TRUE(serwer.Bledy().isEmpty()) << serwer.Bledy().join('|').toStdString();
    ASSERT_TRUE(program.uslugi->SignTab().JestAktywneZadanie());
    // The name joins the patient's id, the PESEL and the kind of document with underscores; for id
    // 12 it would begin "12_85010112345_".
    EXPECT_EQ(status->Stan().NazwaDokumentu, QString::number(idPacjenta) + QStringLiteral("_85010112345_informacja o stanie zdrowia"));
    EXPECT_EQ(status->Stan().TytulDokumentacji, QStringLiteral("OŚWIADCZENIE O UPOWAŻNIENIU LUB BRAKU UPOWAŻNIENIA"));
    EXPECT_EQ(status->Stan().IdPacjenta, idPacjenta);
    const QString przeslany = katalog.filePath(QStringLiteral("przeslany.pdf"));
    {
        // The inner block ends the life of f, which closes and flushes the file before pdftotext
        // opens it.
        QFile f(przeslany);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(serwer.PrzeslanyPdf());
    }
    const wspolne::WynikProgramu t = wspolne::Uruchom(QStringLiteral("pdftotext"), {przeslany, QStringLiteral("-")});
    EXPECT_TRUE(QString::fromUtf8(t.wyjscie).contains(QStringLiteral("OŚWIADCZENIE O UPOWAŻNIENIU LUB BRAKU UPOWAŻNIENIA"))) << t.wyjscie.toStdString();
    // Searched as raw bytes, so this shows only that each name and replaced text is somewhere in
    // the request, not where.
    const QByteArray tresc = serwer.Zapytania().last().tresc;
    for (const char* n : {"item_0", "item_6", "item_8", "20itemtextarea", "30itemtextarea", "40itemtextarea", "00itemradio",
                          "Jan ) Nowak", "(x)"})
        EXPECT_TRUE(tresc.contains(n)) << n;
    // The answers chosen in the window reach the tablet already marked: the person authorised, neither scope.
    const QMap<QString, bool> wybrane{{QStringLiteral("00itemradio"), true}, {QStringLiteral("01itemradio"), false},
                                      {QStringLiteral("60itemradio"), false}, {QStringLiteral("61itemradio"), true},
                                      {QStringLiteral("80itemradio"), false}, {QStringLiteral("81itemradio"), true}};
    // Comparing whole maps also catches an unexpected extra radio field. Each pair is yes then no:
    // 00 is true because "Tak" was clicked, while 61 and 81 are true because neither scope box was
    // ticked.
    EXPECT_EQ(Wybory(serwer), wybrane);
    EXPECT_EQ(pliki(), 1);

    // While that request waits, another send writes nothing and keeps the first document.
    okno->PrzygotujFormularz(idPacjenta, 7, 100);
    // The refused send leaves the window prepared for mode 100 with 7, which is why the later send
    // needs no new PrzygotujFormularz.
    okno->ButtonSignOnTabClick();
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Trwa żądanie podpisania dokumentu.")});
    EXPECT_EQ(pliki(), 1);
    EXPECT_EQ(status->Stan().TytulDokumentacji, QStringLiteral("OŚWIADCZENIE O UPOWAŻNIENIU LUB BRAKU UPOWAŻNIENIA"));

    // Ended, the questionnaire goes out in a new file.
    status->ButtonAnulujDokumnetClick();
    // The refusal message is still in k and would fail the check for silence below.
    k.pokazane.clear();
    okno->ButtonSignOnTabClick();
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join('|').toStdString();
    // Cancelling does not remove the first PDF, so the questionnaire's file makes two.
    EXPECT_EQ(pliki(), 2);
    EXPECT_EQ(status->Stan().NazwaDokumentu, QString::number(idPacjenta) + QStringLiteral("_85010112345_ankieta_covid"));
    EXPECT_EQ(status->Stan().TytulDokumentacji, QStringLiteral("Ankieta Covid"));
    EXPECT_EQ(status->Stan().IdWizyty, 7);
    EXPECT_TRUE(program.uslugi->SignTab().JestAktywneZadanie());
}

// The signed questionnaire saved for the patient through the program's own attach: the row read back by the
// sqlcipher tool, the file in the documentation folder the one the service signed.
TEST_F(UpowaznienieOkno, TheSignedQuestionnaireIsSavedForThePatient)
{
    wspolne::ProgramPodpisu program(katalog.path(), &k);
    ASSERT_TRUE(program.Gotowy()) << "openssl could not make the test certificates";
    UslugiWydrukowImpl wydruki;
    // The signed document is attached through the registered printing service, so a real one is
    // put in for this test and the previous pointer kept for restoring.
    UslugiWydrukow* poprzednieWydruki = RejestrUslug().wydruki;
    RejestrUslug().wydruki = &wydruki;
    ::FormCreateWydruk().Komunikaty = &k;

    ASSERT_EQ(okno->PrzygotujFormularz(idPacjenta, -1, 100), 1);
    okno->ButtonSignOnTabClick();
    ASSERT_TRUE(program.uslugi->SignTab().JestAktywneZadanie()) << k.pokazane.join('|').toStdString();
    const wspolne::CertyfikatyPodpisu& c = wspolne::CertyfikatyPodpisu::Wspolne();
    // Signs the very PDF the window sent. The bytes are kept because the file found at the end
    // must equal them.
    const QByteArray podpisany = program.serwer.PodpiszPrzeslany(c.cert.cert, c.cert.klucz);
    ASSERT_FALSE(podpisany.isEmpty());
    // Prepares the next status reply: the answers 3 and 4 with the signed file. Their sum, 7, must
    // appear both in the message and in the saved document's name.
    program.serwer.PodpiszNastepnyStatus({3, 4}, podpisany);
    program.status->ButtonSprawdzStatus->click();
    EXPECT_EQ(k.pokazane, QStringList{QStringLiteral("Suma uzyskanych punktów w ankiecie to: 7")});
    // open() shows the window without blocking the test, so finding it hidden after the download
    // proves that the download closed it.
    program.status->open();
    program.status->ButtonPobierz->click();
    EXPECT_FALSE(program.status->isVisible());
    EXPECT_FALSE(program.uslugi->SignTab().JestAktywneZadanie());

    ::FormCreateWydruk().Komunikaty = nullptr;
    RejestrUslug().wydruki = poprzednieWydruki;
    // A separate program reads the database file, so the row must really be written there under
    // the key, not merely be visible to the connection still open. In SQL, joining with a NULL
    // gives NULL, so an unset column would leave too few parts.
    const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
        katalog.filePath(QStringLiteral("m.db")), QByteArrayLiteral("klucz"),
        "select nazwa || '|' || ID_WYNIK_WIZYTA || '|' || IDPAC || '|' || wartosc from wyniki where typ = 4;");
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    const QStringList wiersz = QString::fromUtf8(w.wyjscie).trimmed().split(u'|');
    // Four parts also mean a single row: two rows would split into seven, since the line break
    // between them is not a separator.
    ASSERT_EQ(wiersz.size(), 4) << w.wyjscie.toStdString();
    EXPECT_EQ(wiersz[0], QStringLiteral("Ankieta Covid pkt. 7"));
    // The form was prepared with -1 as its second argument, and the saved row holds -100 in this
    // column.
    EXPECT_EQ(wiersz[1], QStringLiteral("-100"));
    EXPECT_EQ(wiersz[2], QString::number(idPacjenta));
    QStringList kopie;
    // The stored value serves as the file name to look for. Subfolders are searched, so the test
    // does not depend on how the folder is laid out, but exactly one copy must exist.
    QDirIterator it(katalog.filePath(QStringLiteral("dokumentacja")), {wiersz[3]}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        kopie << it.next();
    ASSERT_EQ(kopie.size(), 1) << wiersz[3].toStdString();
    // Compared byte for byte, since a signature over the document would not survive a changed
    // byte.
    EXPECT_EQ(wspolne::Czytaj(kopie[0]), podpisany);
}

// Both documents carry the footer the office window's footer routine has just set for this station, however
// stale the document form's footer lines were after the document made before (read back by pdftotext).
TEST_F(UpowaznienieOkno, TheSentPdfCarriesTheStationsFooter)
{
    wspolne::ProgramPodpisu program(katalog.path(), &k);
    ASSERT_TRUE(program.Gotowy()) << "openssl could not make the test certificates";
    // The document form is shared by the whole program, so its footer is saved here and put back
    // at the end.
    const QStringList poprzedniaStopka = ::FormCreateWydruk().ListaStopka;
    // Stands in for the office window's footer routine: when the fake runs this hook, the
    // station's two lines replace whatever the list held.
    pacjenci.formWizyty.przyStopce = [] {
        ::FormCreateWydruk().ListaStopka = {QStringLiteral("Poradnia Zdrowie"), QStringLiteral("ul. Lipowa 3")};
    };
    for (const int tryb : {1, 100}) {
        SCOPED_TRACE(tryb);
        ::FormCreateWydruk().ListaStopka = {QStringLiteral("Stopka poprzedniego dokumentu")};
        // The stale line is set again on each pass. Without that, mode 100 would start with the
        // right footer left over from mode 1 and pass even if the routine were not called.
        ASSERT_EQ(okno->PrzygotujFormularz(idPacjenta, -1, tryb), 1);
        okno->ButtonSignOnTabClick();
        ASSERT_TRUE(program.uslugi->SignTab().JestAktywneZadanie()) << k.pokazane.join('|').toStdString();
        const QString tekst = TekstPrzeslanego(program.serwer);
        EXPECT_TRUE(tekst.contains(QStringLiteral("Poradnia Zdrowie"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QStringLiteral("ul. Lipowa 3"))) << tekst.toStdString();
        EXPECT_FALSE(tekst.contains(QStringLiteral("poprzedniego"))) << tekst.toStdString();
        // Ends the request, because a send made while one is waiting is refused and the second
        // pass would then read the first document's PDF.
        program.status->ButtonAnulujDokumnetClick();
    }
    ::FormCreateWydruk().ListaStopka = poprzedniaStopka;
}

}  // namespace
