// The output routine: its modes, the PDF-copy decision and question, the copy into the patient's
// documentation (read back by the sqlcipher tool), and the direct print read back by poppler.
#include "../WydrukTestPomoc.h"

#include "common/BazaZSzablonu.h"
#include "common/SqlcipherCli.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/MirovelBazaModule.h"
#include "print/BudowniczowieZewnetrzni.h"
#include "print/DokumentacjaZewnetrzna.h"
#include "print/EksportPDF.h"
#include "print/WyjscieWydruku.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtPrintSupport/QPrinter>

#include <functional>
#include <stdexcept>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using mir::druk::DecyzjaKopii;

namespace {

// SetUp creates the database with this key and WierszeWynikow opens it with the same one, so both
// must go on using the constant.
const QByteArray kKlucz = QByteArrayLiteral("klucz-wyjscia");

// The preview as the routine sees it: what it was given, and what the "user" did in each showing.
class PodgladNagrywany : public mir::druk::OknoPodgladu {
public:
    bool przyciskWlaczony = false;
    int pokazan = 0;
    int ustawienDrukarki = 0;
    int stron = 0;
    QString tytul;
    // Answers of the scripted user, set from przyPokazaniu. `wybierz` is cleared at each showing,
    // the other two only when the PDF button is prepared, so a copy asked for in the first showing
    // still counts after the window has been reopened.
    bool wybierz = false, wydrukowano = false, dolacz = false;
    /// What happens in showing n (from 1); the printer button closes the window when `wybierz` is set.
    std::function<void(PodgladNagrywany&, int)> przyPokazaniu;

    void PrzygotujPrzyciskPdf(bool w) override
    {
        // Kept for the tests, which compare it with the state the button should have. The answers
        // of an earlier printout are dropped here, so that they can't leak into the next one.
        przyciskWlaczony = w;
        wydrukowano = dolacz = false;
    }
    void UstawDokument(const mir::druk::DokumentDoDruku&, const mir::druk::UkladStron& u, const QString& t,
                       const QString&) override
    {
        stron = u.LiczbaStron;
        tytul = t;
    }
    void PokazModalnie() override
    {
        // Counted before the callback runs, so the callback sees 1 at the first showing.
        ++pokazan;
        // Without a callback that sets it again the window counts as closed, and the routine's
        // loop ends after one showing.
        wybierz = false;
        if (przyPokazaniu)
            przyPokazaniu(*this, pokazan);
    }
    bool WybranoDrukarke() const override { return wybierz; }
    bool CzyWydrukowano() const override { return wydrukowano; }
    bool CzyDolaczycPDF() const override { return dolacz; }
    void UstawieniaDrukarki() override { ++ustawienDrukarki; }
};

// Runs the form against a database of its own in the test's data folder. Questions and messages,
// the preview and the opening of files are replaced by recorders, so a test can script the user's
// answers and then read what the routine did.
class Wyjscie : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        // The base setup goes first, because the data folder and the form used below come from it.
        pomoc::FormaNaFolderach::SetUp();
        QString blad;
        ASSERT_TRUE(wspolne::NowaBazaZSzablonu(dm, PlikBazy(), kKlucz, &blad)) << blad.toStdString();
        // The program reaches its database through the global MirDM. The old pointer is kept so
        // that TearDown can put it back.
        staryDM = MirDM;
        MirDM = &dm;
        forma->Komunikaty = &komunikaty;
        // The routine gets the fixture's own preview each time, so the counters and answers can
        // still be read after the window is closed.
        forma->ZrodloPodgladu = [this]() -> mir::druk::OknoPodgladu* { return &podglad; };
        // Returns true, as if the desktop had opened the file, and keeps the local path for the
        // comparison with `otwarte`.
        mir::UstawOtwieraczPulpitu([this](const QUrl& u) {
            otwarte << u.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        // The opener holds `this`, so it has to go before the fixture is destroyed.
        mir::UstawOtwieraczPulpitu(nullptr);
        // `dm` is a member and dies with the fixture, so the global pointer must not go on
        // pointing to it.
        MirDM = staryDM;
        pomoc::FormaNaFolderach::TearDown();
    }
    QString PlikBazy() const { return dane.filePath(QStringLiteral("mirovel.db")); }
    // Only the path: the fixture doesn't create the folder, so the first attachment has to make
    // it.
    QString Dokumentacja() const { return dane.filePath(QStringLiteral("dokumentacja")); }
    // Sorted by name, so that it can be compared with a fixed list. A missing folder gives an
    // empty list, which is also what a test with no copy expects.
    QStringList PlikiDokumentacji() const { return QDir(Dokumentacja()).entryList(QDir::Files, QDir::Name); }
    // Temporary PDFs lie in the program's folder under this prefix; tests use the list to see
    // whether one was left behind.
    QStringList PlikiTymczasowe() const
    {
        return QDir(FolderProgramu()).entryList({QStringLiteral("file_temp_*")}, QDir::Files);
    }
    // Writes a small source file under the given name. The attaching tests look at names, rights
    // and rows, so the content only has to begin like a PDF.
    QString Zrodlo(const QString& nazwa, const QByteArray& tresc = QByteArrayLiteral("%PDF-1.4 test"))
    {
        const QString plik = dane.filePath(nazwa);
        QFile f(plik);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is flushed and closed when `f` goes out of scope, so the returned path can be
        // read at once.
        f.write(tresc);
        return plik;
    }
    /// The wyniki rows as the sqlcipher tool reads them: "typ|IDPAC|ID_WYNIK_WIZYTA|data|wartosc|length(nazwa)".
    QStringList WierszeWynikow()
    {
        // Read by a separate program and not through `dm`, so the rows have to be in the database
        // file itself. The order by id puts the newest row last.
        const wspolne::WynikProgramu w = wspolne::SqlcipherZKluczem(
            PlikBazy(), kKlucz,
            wspolne::ZaladujRozszerzenie()
                + "select typ, IDPAC, ID_WYNIK_WIZYTA, data, wartosc, length(nazwa) from wyniki order by id_wynik;");
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        // One line per row. The empty part after the last line break is dropped, so a table
        // without rows gives an empty list.
        return QString::fromUtf8(w.wyjscie).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The date as the rows store it: today in ISO form with the time fixed at midnight.
    QString Dzis() const { return QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 00:00:00"); }

    TMirDM dm;
    TMirDM* staryDM = nullptr;
    wspolne::ZapisKomunikatow komunikaty;
    PodgladNagrywany podglad;
    QStringList otwarte;
};

TEST(DecyzjaKopiiPdf, TabelaRodzajowUstawienIPrzyciskow)
{
    // The kind of document, four settings, what the user did in the preview, the target patient
    // and the expected decision. The decision is a plain function of these, so no form or database
    // is needed.
    struct Przypadek {
        const char* opis;
        int rodzaj;
        bool pdf, opis_, zalecenia, auto_;
        bool wydrukowano, dolacz;
        int pacjent;
        DecyzjaKopii wynik;
    };
    using D = DecyzjaKopii;
    // Without a target (-1) the answer is Nie even if the button was pressed. With one, the button
    // gives Tak even with copies off. Otherwise the document must have been printed and copies be
    // on, kind 1 also needs the description setting and kind 2 the recommendations one. Then the
    // automatic setting picks between Tak and Zapytaj. So kind 2, printed, with just the
    // description setting on gives Nie.
    const Przypadek przypadki[] = {
        {"any document printed: asked", -1, true, false, false, false, true, false, 7, D::Zapytaj},
        {"any document printed, automatic", -1, true, false, false, true, true, false, 7, D::Tak},
        {"printed, copies off", -1, false, false, false, true, true, false, 7, D::Nie},
        {"closed without printing", -1, true, true, true, true, false, false, 7, D::Nie},
        {"description without its setting", 1, true, false, true, true, true, false, 7, D::Nie},
        {"description without its setting, button", 1, true, false, false, false, true, true, 7, D::Tak},
        {"description with its setting", 1, true, true, false, false, true, false, 7, D::Zapytaj},
        {"description, automatic", 1, true, true, false, true, true, false, 7, D::Tak},
        {"recommendations without their setting", 2, true, true, false, true, true, false, 7, D::Nie},
        {"recommendations with their setting", 2, true, false, true, false, true, false, 7, D::Zapytaj},
        {"recommendations, automatic", 2, true, false, true, true, true, false, 7, D::Tak},
        {"button with copies off", -1, false, false, false, false, true, true, 7, D::Tak},
        {"no target, button pressed", -1, true, true, true, true, true, true, -1, D::Nie},
        {"no target, printed", -1, true, true, true, true, true, false, -1, D::Nie},
        {"another kind never qualifies", 3, true, true, true, true, true, false, 7, D::Nie},
        {"patient 0 is a target", -1, true, false, false, false, true, false, 0, D::Zapytaj},
    };
    for (const Przypadek& p : przypadki) {
        mir::druk::UstawieniaKopiiPdf u;
        u.ZapiszJakoPDF = p.pdf;
        u.ZapiszJakoPDFOpis = p.opis_;
        u.ZapiszJakoPDFZalecenia = p.zalecenia;
        u.ZapiszJakoPDFAutomatycznie = p.auto_;
        EXPECT_EQ(mir::druk::DecyzjaKopiiPdf(p.rodzaj, u, p.wydrukowano, p.dolacz, p.pacjent), p.wynik) << p.opis;
    }
}

// The routine after the preview: the attach button's state, the question, the copy and what is left on disk.
TEST_F(Wyjscie, KopiaPdfPoPodgladzie)
{
    // Up to `odpowiedz` the fields are what the test sets up; the rest is what must come out.
    struct Przypadek {
        const char* opis;
        int pacjent;
        bool aktywny;  // AktywnyPrzyciskPDF
        int rodzaj;
        bool automatycznie;
        bool wydrukowano, dolacz;
        bool odpowiedz;
        bool przycisk;  // the attach button enabled
        int wynik;
        bool pytanie, kopia;
    };
    // The result follows the target patient, not the printing: it is 1 with patient 5 even when
    // the window is closed without printing, and 0 with -1. The attach button is enabled by a
    // target or by AktywnyPrzyciskPDF, but in the last row it leads to no copy, as there is no
    // patient to attach to.
    const Przypadek przypadki[] = {
        {"printed, answered yes", 5, false, -1, false, true, false, true, true, 1, true, true},
        {"printed, answered no", 5, false, -1, false, true, false, false, true, 1, true, false},
        {"printed, automatic", 5, false, -1, true, true, false, false, true, 1, false, true},
        {"attach button", 5, false, 1, false, true, true, false, true, 1, false, true},
        {"description without its setting", 5, false, 1, false, true, false, true, true, 1, false, false},
        {"closed without anything", 5, false, -1, false, false, false, true, true, 1, false, false},
        {"no target", -1, false, -1, false, true, false, true, false, 0, false, false},
        {"no target, button asked for and pressed", -1, true, -1, false, true, true, true, true, 0, false, false},
    };
    Ust.ZapiszJakoPDF = true;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // With the folder emptied each copy gets number 1, so one file name fits all the cases.
        // The database rows stay, which is why only the last one is compared at the end.
        QDir(Dokumentacja()).removeRecursively();
        komunikaty.pytania.clear();
        komunikaty.odpowiedz = p.odpowiedz;
        // Only the main setting and the automatic one are touched here. The description setting
        // stays as the fixture has it, so the kind 1 case without the button gets neither question
        // nor copy.
        Ust.ZapiszJakoPDFAutomatycznie = p.automatycznie;
        pomoc::ZbudujDokument(*forma, 5);
        forma->TytulDokumentu = QStringLiteral("Zaświadczenie");
        forma->UstawPacjentaDokumentacji(p.pacjent != -1, p.pacjent, QStringLiteral("etykieta"));
        // Set again in each round because the routine clears it after use.
        forma->AktywnyPrzyciskPDF = p.aktywny;
        forma->IdWizytyDokumentacji = -1;
        forma->DodanoDoDokumentacji = false;
        // Holds `p` by reference, which is fine as it runs only inside the PodgladWydruku call of
        // the same round.
        podglad.przyPokazaniu = [&](PodgladNagrywany& o, int) {
            o.wydrukowano = p.wydrukowano;
            o.dolacz = p.dolacz;
        };
        EXPECT_EQ(forma->PodgladWydruku(false, QString(), p.rodzaj, true, false), p.wynik);
        EXPECT_EQ(podglad.przyciskWlaczony, p.przycisk);
        EXPECT_FALSE(forma->AktywnyPrzyciskPDF) << "one-shot";
        // A question is recorded as title, bar and text. Comparing the whole list also catches a
        // question asked twice.
        EXPECT_EQ(komunikaty.pytania,
                  p.pytanie ? QStringList{QStringLiteral("Uwaga|") + mir::druk::PytanieOKopiiPdf()} : QStringList());
        EXPECT_EQ(PlikiDokumentacji(), p.kopia ? QStringList{QStringLiteral("dokument_p_5_1.pdf")} : QStringList());
        // Reset before the call, so true here can only come from this round's copy.
        EXPECT_EQ(forma->DodanoDoDokumentacji, p.kopia);
        EXPECT_TRUE(PlikiTymczasowe().isEmpty()) << "the temporary PDF is removed";
        EXPECT_TRUE(otwarte.isEmpty());
    }
    EXPECT_EQ(mir::druk::PytanieOKopiiPdf(),
              QStringLiteral("Czy utworzyć obraz dokumentu w postaci pliku PDF i dodać go do danych pacjenta do karty "
                             "[Dokumentacja medyczna zewnętrzna]?"));
    // The copy is the document's PDF, registered under the document's title.
    const QStringList wiersze = WierszeWynikow();
    ASSERT_FALSE(wiersze.isEmpty());
    // Type 4, patient 5, no visit (-1), today, the file's name, and 13 as the length of
    // "Zaświadczenie". It was written by the attach button case, the last one in the table that
    // makes a copy.
    EXPECT_EQ(wiersze.last(), QStringLiteral("4|5|-1|") + Dzis() + QStringLiteral("|dokument_p_5_1.pdf|13"));
}

TEST_F(Wyjscie, PrzyciskDrukarkiPowtarzaPodgladAPrzyciskDolaczeniaLiczySie)
{
    Ust.ZapiszJakoPDF = true;
    pomoc::ZbudujDokument(*forma, 5);
    forma->UstawPacjentaDokumentacji(true, 9, QString());
    // The first two showings end with the printer button and the third closes the window: three
    // showings and two visits to the printer settings. The document is attached and printed in the
    // first one only, and this must still count when the loop ends.
    podglad.przyPokazaniu = [](PodgladNagrywany& o, int n) {
        if (n == 1)
            o.dolacz = o.wydrukowano = true;
        o.wybierz = n < 3;
    };
    EXPECT_EQ(forma->PodgladWydruku(false, QString(), -1, true, false), 1);
    EXPECT_EQ(podglad.pokazan, 3);
    EXPECT_EQ(podglad.ustawienDrukarki, 2);
    // The attach button is already a yes, so no question may follow, though the document was
    // printed too.
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
    EXPECT_EQ(PlikiDokumentacji(), QStringList{QStringLiteral("dokument_p_9_1.pdf")}) << "one copy for the whole loop";
}

// A failed attach leaves DodanoDoDokumentacji as the caller set it, and the external PDF of a document of
// PDF pages stays where its caller keeps it.
TEST_F(Wyjscie, KopiaZPlikuZewnetrznegoINieudanaRejestracja)
{
    Ust.ZapiszJakoPDF = true;
    Ust.ZapiszJakoPDFAutomatycznie = true;
    pomoc::ZbudujDokument(*forma, 3);
    const QString zewnetrzny = dane.filePath(QStringLiteral("skierowanie.pdf"));
    // Makes a real PDF from the document just built; the form then takes this file as its new
    // content.
    ASSERT_FALSE(ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), zewnetrzny, false, &komunikaty).isEmpty());
    ASSERT_TRUE(forma->PrzygotujWydrukPDF(QStringLiteral("Skierowanie"), zewnetrzny));
    forma->UstawPacjentaDokumentacji(true, 4, QString());
    // With a visit set, the copy is named after visit 12 and not after patient 4, though both are
    // known.
    forma->IdWizytyDokumentacji = 12;
    podglad.przyPokazaniu = [](PodgladNagrywany& o, int) { o.wydrukowano = true; };
    EXPECT_EQ(forma->PodgladWydruku(false, QString(), -1, true, false), 1);
    EXPECT_TRUE(forma->DodanoDoDokumentacji);
    EXPECT_TRUE(QFileInfo::exists(zewnetrzny));
    ASSERT_EQ(PlikiDokumentacji(), QStringList{QStringLiteral("dokument_w_12_1.pdf")});
    // Compared byte by byte: the attached file must be the external PDF itself, not a new
    // rendering of its pages.
    QFile a(zewnetrzny), b(QDir(Dokumentacja()).filePath(QStringLiteral("dokument_w_12_1.pdf")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    // The trigger makes each insert into wyniki fail, so from here on the copy can't be
    // registered.
    wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("create trigger bez_wynikow before insert on wyniki "
                                                       "begin select raise(abort, 'zablokowane'); end"));
    forma->DodanoDoDokumentacji = false;
    // The printout itself succeeded, so the result stays 1; the failure shows only in the flag and
    // the message.
    EXPECT_EQ(forma->PodgladWydruku(false, QString(), -1, true, false), 1);
    EXPECT_FALSE(forma->DodanoDoDokumentacji);
    EXPECT_EQ(komunikaty.pokazane.last(), QStringLiteral("Nie można zapisać dokumentu w bazie danych."));
    // The file of the first, successful round stays. The second attempt may not leave another one
    // beside it.
    EXPECT_EQ(PlikiDokumentacji(), QStringList{QStringLiteral("dokument_w_12_1.pdf")}) << "no orphan file";
    EXPECT_TRUE(QFileInfo::exists(zewnetrzny));
}

TEST_F(Wyjscie, TrybyWyjscia)
{
    // The first fields choose the output mode; from `wynik` on they say what must come out: the
    // return value, the number of previews, the Wydruk.doc copy and the kind of PDF.
    struct Przypadek {
        const char* opis;
        int linii;  // -1: an empty body
        bool obrazyStron, podgladDoc, doPliku;
        QString plik;  // "*": a name in the data folder
        int wynik;
        int pokazan;
        bool kopiaDoc;
        const char* pdf;  // "": none; "nazwany", "tymczasowy"
    };
    // No patient is set, so the preview returns 0 while the copy and the exports return 1. A
    // page-image document ignores the word-processor setting and goes to the preview. Without a
    // page nothing is shown, written or opened, also when a file name was given.
    const Przypadek przypadki[] = {
        {"preview (no target patient)", 5, false, false, false, {}, 0, 1, false, ""},
        {"word-processor copy", 5, false, true, false, {}, 1, 0, true, ""},
        {"word-processor copy asked for a page-image document", 5, true, true, false, {}, 0, 1, false, ""},
        {"export with a name", 5, false, false, true, QStringLiteral("*"), 1, 0, false, "nazwany"},
        {"export with an empty name", 5, false, false, true, {}, 1, 0, false, "tymczasowy"},
        {"no page", -1, false, false, false, {}, 0, 0, false, ""},
        {"no page, export", -1, false, false, true, QStringLiteral("*"), 0, 0, false, ""},
    };
    const QString wydrukDoc = mir::DolaczDoFolderu(FolderProgramu(), QStringLiteral("Wydruk.doc"));
    const QString nazwany = dane.filePath(QStringLiteral("skierowanie_eksport.pdf"));
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The cases share the folders, so the files of the previous case are removed; otherwise
        // the checks for existence below would find them.
        QFile::remove(wydrukDoc);
        QFile::remove(nazwany);
        for (const QString& t : PlikiTymczasowe())
            QFile::remove(mir::DolaczDoFolderu(FolderProgramu(), t));
        otwarte.clear();
        podglad.pokazan = 0;
        Ust.PodgladDoc = p.podgladDoc;
        // The body and the page header are cleared separately, so that nothing at all is left to
        // print.
        if (p.linii < 0) {
            forma->WyczyscDokument();
            TFormCreateWydruk::Wyczysc(forma->RichViewEditHeader);
        } else {
            pomoc::ZbudujDokument(*forma, p.linii);
        }
        forma->TrybZleceniaWyrobow = p.obrazyStron;
        EXPECT_EQ(forma->PodgladWydruku(p.doPliku, p.plik == QStringLiteral("*") ? nazwany : p.plik, -1, true, false),
                  p.wynik);
        // Put back at once, so the next case is an ordinary document again.
        forma->TrybZleceniaWyrobow = false;
        EXPECT_EQ(podglad.pokazan, p.pokazan);
        EXPECT_EQ(QFileInfo::exists(wydrukDoc), p.kopiaDoc);
        const QStringList tymczasowe = PlikiTymczasowe();
        EXPECT_EQ(QFileInfo::exists(nazwany), QByteArray(p.pdf) == "nazwany");
        // With an empty name the export picks a temporary name in the program's folder. Unlike the
        // temporary PDF of a patient copy this file stays, as it is the one handed to the desktop.
        EXPECT_EQ(tymczasowe.size(), QByteArray(p.pdf) == "tymczasowy" ? 1 : 0);
        QString otwarty;
        if (p.kopiaDoc) {
            otwarty = wydrukDoc;
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(wydrukDoc).constData(), &st), 0);
            // Readable and writable by its owner only, because the copy holds a patient's
            // document.
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            // unrtf reads the body; neither the page header nor a footer is in the copy.
            const QString tekst = pomoc::TekstZUnrtf(wydrukDoc);
            EXPECT_TRUE(tekst.contains(QStringLiteral("Zażółć gęślą jaźń"))) << tekst.toStdString();
            EXPECT_TRUE(tekst.contains(QStringLiteral("Wiersz treści numer 5")));
            EXPECT_FALSE(tekst.contains(QStringLiteral("Gabinet Testowy Naglowek")));
            EXPECT_FALSE(tekst.contains(QStringLiteral("Strona")));
        } else if (QByteArray(p.pdf) == "nazwany") {
            otwarty = nazwany;
        } else if (!tymczasowe.isEmpty()) {
            otwarty = mir::DolaczDoFolderu(FolderProgramu(), tymczasowe.first());
        }
        // Only the two export cases reach this check; five lines fit on one page.
        if (!otwarty.isEmpty() && otwarty.endsWith(QStringLiteral(".pdf"))) {
            EXPECT_EQ(pomoc::StronyTekstu(otwarty).size(), 1);
        }
        // The file produced is opened exactly once. In the preview and no-page cases the list must
        // be empty.
        EXPECT_EQ(otwarte, otwarty.isEmpty() ? QStringList() : QStringList{otwarty});
    }
}

TEST_F(Wyjscie, BrakujaceObrazyStronZgloszoneRaz)
{
    pomoc::ZbudujDokument(*forma, 100);  // two pages
    forma->TrybZaswiadczeniaN9N14 = true;
    forma->WzorN9 = true;
    // Only the picture of page 2 is there, so page 1 is the missing one.
    pomoc::ZapiszObrazKoloru(mir::DolaczDoFolderu(FolderProgramu(), QStringLiteral("n9_page2.jpeg")), Qt::blue);
    // The printer button makes the window open twice. The missing picture must be reported once
    // for the whole run, not once per showing.
    podglad.przyPokazaniu = [](PodgladNagrywany& o, int n) { o.wybierz = n == 1; };
    forma->PodgladWydruku(false, QString(), -1, true, false);
    EXPECT_EQ(podglad.pokazan, 2) << "shown despite the missing picture";
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Brak obrazu strony formularza: n9_page1.jpeg")});
}

TEST_F(Wyjscie, DrukujOpisBadaniaNaDrukarceProgramu)
{
    // The printer is one object shared by the program, so its format and file name are saved here
    // and put back at the end; otherwise later prints would go on writing to this PDF.
    QPrinter& drukarka = mir::druk::DrukarkaProgramu();
    const QPrinter::OutputFormat format = drukarka.outputFormat();
    const QString stary = drukarka.outputFileName();
    const QString pdf = dane.filePath(QStringLiteral("druk.pdf"));
    drukarka.setOutputFormat(QPrinter::PdfFormat);
    drukarka.setOutputFileName(pdf);

    pomoc::ZbudujDokument(*forma, 100);
    // Prints without a preview, straight to the program's printer, which now writes a file that
    // pdfinfo can read.
    forma->DrukujOpisBadania();
    const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {pdf}));
    // pdfinfo pads its labels with blanks, hence the \s+. A hundred lines take two pages.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Wydruk z programu MIROVEL\\n"))))
        << info.toStdString();
    EXPECT_EQ(drukarka.copyCount(), 1);

    // The first PDF is removed, so a file found at the end could only come from the second call.
    QFile::remove(pdf);
    forma->WyczyscDokument();
    TFormCreateWydruk::Wyczysc(forma->RichViewEditHeader);
    forma->DrukujOpisBadania();
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "no page: nothing sent";
    drukarka.setOutputFileName(stary);
    // Set after the file name, because QPrinter can change the output format itself when the name
    // is set.
    drukarka.setOutputFormat(format);
}

// A builder that is not registered fails, and must not let the previous printout (another patient's, perhaps) go
// out in its place.
TEST_F(Wyjscie, BudowniczyNiedostepnyNieZostawiaPoprzedniegoDokumentu)
{
    // The calls go through slots of the builder table that nothing has filled. An empty
    // std::function throws std::bad_function_call when called, and that is the failure the loop
    // expects.
    const std::function<void(TFormCreateWydruk&)> budowniczowie[] = {
        [](TFormCreateWydruk& f) { f.PrzygotujOrzeczenieKierowcy(); },
        [](TFormCreateWydruk& f) {
            QStringList wyniki{QStringLiteral("stare")};
            f.PrzygotujBadaniePsychiatryczne({}, QStringLiteral("Kowalski Jan"), QString(), QString(), wyniki);
        },
        // The office's "Wydruki" lists, built by the statistics.
        [](TFormCreateWydruk& f) {
            f.PrzygotujPacjentowBezWizyt(QStringLiteral("Lista pacjentów, którzy mieli wizytę ponad rok temu"), -1, 1);
        },
        [](TFormCreateWydruk& f) {
            f.PrzygotujZestawieniePoradZaRok(2025, QStringLiteral("Porady udzielone w roku 2025 r."), 1);
        },
    };
    for (const auto& budowniczy : budowniczowie) {
        // Puts a printable document on the form before each call; without it the empty result
        // below would prove nothing.
        pomoc::ZbudujDokument(*forma, 5);
        komunikaty.pokazane.clear();
        podglad.pokazan = 0;
        EXPECT_THROW(budowniczy(*forma), std::bad_function_call);
        EXPECT_TRUE(komunikaty.pokazane.isEmpty());
        // The result 0 and the absent preview show that the earlier document is gone by the time
        // the exception reaches the caller.
        EXPECT_EQ(forma->PodgladWydruku(false, QString(), -1, true, false), 0);
        EXPECT_EQ(podglad.pokazan, 0);
    }
}

// A builder of another subsystem that fails half-way leaves no document, neither its half nor the one before.
TEST_F(Wyjscie, BudowniczyZBledemNieZostawiaDokumentu)
{
    // The table of builders is global. This entry writes a line into the document and then throws,
    // as a builder would whose database query fails half-way.
    mir::druk::Budowniczowie().PrzygotujWynikiLaboratoryjne =
        [](uslugi::TFormCreateWydruk& f, const QString&, const QString&, const QString&) {
            // The table passes the base type; the cast holds because the test calls the builder
            // through a TFormCreateWydruk.
            auto& forma = static_cast<TFormCreateWydruk&>(f);
            forma.WyczyscDokument();
            TFormCreateWydruk::DodajTekst(&forma.RichViewEdit1, QStringLiteral("połowa"), 0, 0);
            throw std::runtime_error("błąd bazy");
        };
    pomoc::ZbudujDokument(*forma, 5);
    EXPECT_THROW(forma->PrzygotujWynikiLaboratoryjne(QStringLiteral("Nowak Anna"), QString(), QString()),
                 std::runtime_error);
    // Empties the whole table before the checks, so the throwing builder doesn't reach the tests
    // that follow.
    mir::druk::Budowniczowie() = {};
    podglad.pokazan = 0;
    EXPECT_EQ(forma->PodgladWydruku(false, QString(), -1, true, false), 0);
    EXPECT_EQ(podglad.pokazan, 0);
    // The body held the builder's half and the header that of the earlier document, so both are
    // checked.
    EXPECT_TRUE(forma->RichViewEdit1.toPlainText().trimmed().isEmpty());
    EXPECT_TRUE(forma->RichViewEditHeader.toPlainText().trimmed().isEmpty());
}

TEST_F(Wyjscie, BudowniczyZarejestrowanyDostajeWywolanie)
{
    QStringList wywolania;
    // Both builders in this test are plain recorders; the first one captures local variables by
    // reference, so the table has to be emptied before the test ends.
    mir::druk::Budowniczowie().PrzygotujWynikiLaboratoryjne =
        [&](uslugi::TFormCreateWydruk& f, const QString& pacjent, const QString& data, const QString& tekst) {
            // The first part becomes 1 only if the builder received this very form. The three
            // texts are put in by one arg() call, so a percent sign inside one of them would not
            // be taken as a placeholder.
            wywolania << QStringLiteral("%1|%2|%3|%4").arg(&f == forma.get()).arg(pacjent, data, tekst);
        };
    mir::druk::Budowniczowie().PrzygotujBadaniePsychologiczne =
        [&](uslugi::TFormCreateWydruk&, const uslugi::MigawkaFormularza&, const QString&, const QString&, const QString&,
            QStringList& wyniki) {
            // The list is an output parameter: what the builder puts in must reach the caller's
            // `wyniki`.
            wyniki = QStringList{QStringLiteral("Powód wizyty: kontrola")};
        };
    forma->PrzygotujWynikiLaboratoryjne(QStringLiteral("Nowak Anna"), QStringLiteral("01-02-1980"), QStringLiteral("Hb"));
    QStringList wyniki;
    forma->PrzygotujBadaniePsychologiczne({}, QStringLiteral("Nowak Anna"), QString(), QString(), wyniki);
    mir::druk::Budowniczowie() = {};
    EXPECT_EQ(wywolania, QStringList{QStringLiteral("1|Nowak Anna|01-02-1980|Hb")});
    EXPECT_EQ(wyniki, QStringList{QStringLiteral("Powód wizyty: kontrola")});
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

// ---- attaching a file ------------------------------------------------------------------------------

TEST_F(Wyjscie, DodajDoDokumentacjiNazwyIWiersze)
{
    const QString pdf = Zrodlo(QStringLiteral("skan.pdf"));
    // An empty `plik` marks a case that must be refused with `komunikat`; the others must succeed
    // without a message.
    struct Przypadek {
        const char* opis;
        QString zrodlo;
        int wizyta, pacjent;
        QString nazwa;
        QString plik;  // "" when refused
        QString komunikat;
    };
    // Longer than the 190 characters of the name that are stored, so the visit case shows the cut.
    const QString dluga(300, QLatin1Char('x'));
    // A visit above 0 gives a w name; 0 and -1 both give a p name. Numbers are counted for each
    // prefix and extension together, so .PDF starts at 1 although dokument_p_3_1.pdf exists. An
    // extension may have ten characters but not eleven, and no blank. The cases build on each
    // other's files, so their order matters.
    const Przypadek przypadki[] = {
        {"first", pdf, -1, 3, QStringLiteral("Skan"), QStringLiteral("dokument_p_3_1.pdf"), {}},
        {"second", pdf, 0, 3, QStringLiteral("Skan"), QStringLiteral("dokument_p_3_2.pdf"), {}},
        {"visit", pdf, 5, 3, dluga, QStringLiteral("dokument_w_5_1.pdf"), {}},
        {"extension as written", Zrodlo(QStringLiteral("Wynik.PDF")), -1, 3, QStringLiteral("w"),
         QStringLiteral("dokument_p_3_1.PDF"), {}},
        {"no extension", Zrodlo(QStringLiteral("README")), -1, 3, QStringLiteral("r"), QStringLiteral("dokument_p_3_1"), {}},
        {"ten characters", Zrodlo(QStringLiteral("a.abcdefghij")), -1, 3, QStringLiteral("t"),
         QStringLiteral("dokument_p_3_1.abcdefghij"), {}},
        {"blank in the extension", Zrodlo(QStringLiteral("a.p df")), -1, 3, QStringLiteral("n"), {},
         QStringLiteral("Nieprawidłowa nazwa pliku: a.p df")},
        {"eleven characters", Zrodlo(QStringLiteral("a.abcdefghijk")), -1, 3, QStringLiteral("n"), {},
         QStringLiteral("Nieprawidłowa nazwa pliku: a.abcdefghijk")},
        {"missing source", dane.filePath(QStringLiteral("brak.pdf")), -1, 3, QStringLiteral("n"), {},
         QStringLiteral("Plik, który ma być skopiowany nie istnieje!")},
        {"empty source", QString(), -1, 3, QStringLiteral("n"), {},
         QStringLiteral("Plik, który ma być skopiowany nie istnieje!")},
    };
    QStringList oczekiwaneWiersze;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        komunikaty.pokazane.clear();
        const int id = forma->DodajDoDokumentacji(p.nazwa, p.zrodlo, p.wizyta, p.pacjent);
        if (p.plik.isEmpty()) {
            EXPECT_EQ(id, -1);
            EXPECT_EQ(komunikaty.pokazane, QStringList{p.komunikat});
            // No row is added to the expected list, so the comparison after the loop also shows
            // that refused files left nothing in the table.
            continue;
        }
        EXPECT_GT(id, 0);
        EXPECT_TRUE(komunikaty.pokazane.isEmpty()) << komunikaty.pokazane.join(QLatin1Char('\n')).toStdString();
        const QString cel = QDir(Dokumentacja()).filePath(p.plik);
        ASSERT_TRUE(QFileInfo(cel).isFile()) << PlikiDokumentacji().join(QLatin1Char(' ')).toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(cel).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // For the visit case this gives 4, 3, 5, the date, dokument_w_5_1.pdf and 190, as the name
        // of 300 characters is cut.
        oczekiwaneWiersze << QStringLiteral("4|%1|%2|%3|%4|%5")
                                 .arg(p.pacjent)
                                 .arg(p.wizyta)
                                 .arg(Dzis(), p.plik)
                                 .arg(std::min<int>(p.nazwa.size(), 190));
    }
    // The whole table in the order of insertion, so a missing, extra or doubled row fails too.
    EXPECT_EQ(WierszeWynikow(), oczekiwaneWiersze);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Dokumentacja()).constData(), &st), 0);
    // The folder was created by the first attachment and may be entered by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A gap left by a removed file is filled first.
    ASSERT_TRUE(QFile::remove(QDir(Dokumentacja()).filePath(QStringLiteral("dokument_p_3_1.pdf"))));
    // dokument_p_3_2.pdf still exists, so counting on from the highest number would give 3. The
    // lowest free number, 1, is expected.
    forma->DodajDoDokumentacji(QStringLiteral("Skan"), pdf, -1, 3);
    EXPECT_TRUE(QFileInfo::exists(QDir(Dokumentacja()).filePath(QStringLiteral("dokument_p_3_1.pdf"))));
}

TEST_F(Wyjscie, DodajDoDokumentacjiNieZostawiaPlikuBezWiersza)
{
    // Makes the insert fail, so the file can be stored but not registered.
    wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("create trigger bez_wynikow before insert on wyniki "
                                                       "begin select raise(abort, 'zablokowane'); end"));
    EXPECT_EQ(forma->DodajDoDokumentacji(QStringLiteral("Skan"), Zrodlo(QStringLiteral("skan.pdf")), -1, 3), -1);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Nie można zapisać dokumentu w bazie danych.")});
    // A file without a row would be out of the program's sight, so a failed insert must leave the
    // folder empty.
    EXPECT_TRUE(PlikiDokumentacji().isEmpty());
}

TEST_F(Wyjscie, FolderDokumentacjiPrzezDowiazanieOdrzucony)
{
    QTemporaryDir gdzieIndziej;
    // The documentation folder's path is now a symbolic link to another folder, which could
    // otherwise be written to like an ordinary one.
    ASSERT_TRUE(QFile::link(gdzieIndziej.path(), Dokumentacja()));
    EXPECT_EQ(forma->DodajDoDokumentacji(QStringLiteral("Skan"), Zrodlo(QStringLiteral("skan.pdf")), -1, 3), -1);
    EXPECT_EQ(komunikaty.pokazane, QStringList{QStringLiteral("Pliku nie można skopiować dokumentu do folderu: ")
                                               + dane.path() + QStringLiteral("/dokumentacja/")});
    // Looks at the target of the link: the refusal has to come before anything is written through
    // it.
    EXPECT_TRUE(QDir(gdzieIndziej.path()).isEmpty());
    EXPECT_TRUE(WierszeWynikow().isEmpty());
}

// Two stations on one data folder: two processes taking names at the same time never share one.
TEST(DokumentacjaZewnetrzna, DwaProcesyNieDzielaNazwy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    constexpr int kNaProces = 40;
    pid_t dzieci[2];
    for (pid_t& dziecko : dzieci) {
        dziecko = ::fork();
        ASSERT_GE(dziecko, 0);
        // The child only reserves names and counts the successes. It leaves through _exit, so it
        // runs neither the rest of the tests nor the destructor of `folder`, which would delete
        // the directory while the other process still uses it.
        if (dziecko == 0) {
            int ok = 0;
            for (int i = 0; i < kNaProces; ++i)
                ok += !mir::druk::ZarezerwujPlikDokumentacji(folder.path(), QStringLiteral("dokument_p_1_"),
                                                             QStringLiteral(".pdf"))
                           .isEmpty();
            ::_exit(ok == kNaProces ? 0 : 1);
        }
    }
    // Both children must be finished before the files are counted. A child reports by its exit
    // code, 0 when its 40 reservations all gave a name.
    for (pid_t dziecko : dzieci) {
        int stan = 0;
        ASSERT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
        EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);
    }
    const QStringList pliki = QDir(folder.path()).entryList(QDir::Files);
    // 80 files for 80 successful reservations: had the two processes been given one name twice,
    // there would be fewer.
    EXPECT_EQ(pliki.size(), 2 * kNaProces);
    // The names must also run from 1 to 80 without a gap, so a process that loses a race for a
    // number takes the next one and skips none.
    for (int n = 1; n <= 2 * kNaProces; ++n)
        EXPECT_TRUE(pliki.contains(QStringLiteral("dokument_p_1_%1.pdf").arg(n))) << n;
}

}  // namespace
