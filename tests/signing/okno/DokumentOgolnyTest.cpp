// The free document window on the offscreen platform and the PDFs it writes, read back by qpdf, pdfinfo and
// pdftotext.
#include "common/FakeUslugi.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/Pliki.h"
#include "print/SignField.h"
#include "print/TFormCreateWydruk.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "signing/PDFManager.h"
#include "signing/ui/Unitdokumentdowolny.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <typeinfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace {

// Output is decoded as UTF-8, which the Polish texts compared below need. Callers that leave out
// ok notice a failed program only by its output.
QString Uruchom(const QString& program, const QStringList& argumenty, bool* ok = nullptr)
{
    return QString::fromUtf8(wspolne::UruchomProgram(program, argumenty, {}, ok));
}

// Gives each test a filled window whose files land in a temporary folder. Program folders, the
// footer height and the PDF manager's message sink are global, so SetUp saves or sets them and
// TearDown puts them back; a new global changed here needs the same pair. Most tests set the
// document kind directly and save, without going through FormActivate.
class DokumentOgolnyTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    FakeUslugi u;
    wspolne::ZapisKomunikatow k;
    std::unique_ptr<TFormDokumentOgolny> okno;
    mir::FolderyProgramu poprzednie;
    int poprzedniaStopka = 0;

    void SetUp() override
    {
        poprzednie = mir::Foldery();
        mir::Foldery().TrybPrzenosny = false;
        // Both folders lead to the temporary one, so the "tempPDF" and "wstawki" subfolders and
        // the logo path are found under it.
        mir::Foldery().FolderKonfiguracji = folder.path();
        mir::Foldery().FolderDanych = folder.path();
        poprzedniaStopka = Ust.WysokoscStopka;
        // In millimetres; the header and footer test expects it to become a bottom margin of 2.5
        // cm.
        Ust.WysokoscStopka = 25;
        // A raw pointer to this fixture's member in a global object, so it must be cleared before
        // the fixture dies.
        gPDFManager.Komunikaty = &k;
        okno = std::make_unique<TFormDokumentOgolny>();
        okno->Komunikaty = &k;
        okno->IdPacjenta = 17;
        // Polish letters on purpose in the sense of the checks: the extracted PDF text is searched
        // for this exact spelling.
        okno->AdvEditPacjentPacjentNazwa->setText(QStringLiteral("Żółkiewska Anna"));
        okno->AdvEditPacjentPESEL->setText(QStringLiteral("85010112345"));
        okno->AdvEditPacjentPacjentAdres->setText(QStringLiteral("Łódź, ul. Długa 5"));
        okno->AdvEditNazwaTELEFON->setText(QStringLiteral("600100200"));
        okno->MemoTytul->setPlainText(QStringLiteral("ZGODA NA ZABIEG"));
    }
    void TearDown() override
    {
        // The window goes first, while the recorder and services it uses still exist. The other
        // windows follow, and then the globals are restored.
        okno.reset();
        Okna::ZniszczWszystkie();
        gPDFManager.Komunikaty = nullptr;
        Ust.WysokoscStopka = poprzedniaStopka;
        mir::Foldery() = poprzednie;
    }

    QString FolderTemp() const { return folder.filePath(QStringLiteral("tempPDF")); }
    // Gives an empty list when the folder does not exist, so a test can check that nothing was
    // written without creating it.
    QStringList PlikiTemp() const { return QDir(FolderTemp()).entryList(QDir::Files); }
    static QString Tekst(const QString& pdf)
    {
        // -layout keeps a label and its value on one line, which searches such as "PESEL:
        // 85010112345" need; the final "-" sends the text to standard output.
        return Uruchom(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
};

}  // namespace

TEST_F(DokumentOgolnyTest, RodzajeOkna)
{
    struct Rodzaj {
        int rodzaj;
        bool wyslij, ankieta, pola;
        const char* filtr;  // Przygotuj's arguments; "" when the list does not open by itself
    };
    // One window serves all the kinds, and the number decides which controls show and how the
    // template list is filtered. Only 160 shows the questionnaire button and both boxes; 150 is
    // the one kind here that opens no list.
    const Rodzaj rodzaje[] = {
        {0, false, false, false, "-1,true,false,false,false,false,false"},
        {10, false, false, false, "-1,true,false,false,false,false,false"},
        {100, true, false, false, "-1,true,true,false,false,false,false"},
        {110, true, false, false, "-1,true,false,false,false,true,false"},
        {150, false, false, false, ""},
        {160, true, true, true, "-1,true,false,false,false,false,true"},
        {200, false, false, false, "-1,true,false,true,false,false,false"},
    };
    // The list answers as if a template had been chosen; its title and text should then land in
    // the window.
    u.wizyty.formSzablonyOpisow.wynikShowModal = uslugi::TFormSzablonyOpisow::mrYes;
    u.wizyty.formSzablonyOpisow.wybrany.NAZWA_WIZYTY = QStringLiteral("Tytuł z szablonu");
    u.wizyty.formSzablonyOpisow.wybrany.TRESC = QStringLiteral("Treść z szablonu");
    for (const Rodzaj& r : rodzaje) {
        SCOPED_TRACE(r.rodzaj);
        // The log collects calls across iterations, so it is emptied to count only this kind's.
        u.wywolania.clear();
        // A known old title shows whether the template replaced it.
        okno->MemoTytul->setPlainText(QStringLiteral("stary"));
        okno->Wpis().UstawZnacznik(QStringLiteral("Rodzaj"), r.rodzaj);
        // This mark makes the next activation treat the window as newly prepared; the second
        // activation below comes without it.
        okno->Wpis().UstawZnacznik(QStringLiteral("Przygotowany"), true);
        okno->FormActivate();
        // The window is never shown in this test, and isVisible() would be false for every child.
        // isHidden() tells whether the control itself was hidden.
        EXPECT_EQ(!okno->ButtonSignOnTab->isHidden(), r.wyslij);
        EXPECT_EQ(!okno->SpeedButtonAnkieta->isHidden(), r.ankieta);
        EXPECT_EQ(!okno->CheckBoxWstawMiejsceNaPodpis->isHidden(), r.pola);
        EXPECT_EQ(!okno->CheckBoxWstawDanePacjenta->isHidden(), r.pola);
        const QStringList w = u.Wywolania(QStringLiteral("TFormSzablonyOpisow::"));
        if (*r.filtr) {
            ASSERT_EQ(w.size(), 2);
            EXPECT_EQ(w[0], QStringLiteral("TFormSzablonyOpisow::Przygotuj(%1)").arg(QLatin1String(r.filtr)));
            EXPECT_EQ(okno->MemoTytul->toPlainText(), "Tytuł z szablonu");
            EXPECT_EQ(okno->MemoTresc->toPlainText(), "Treść z szablonu");
        } else {
            EXPECT_TRUE(w.isEmpty());
            EXPECT_EQ(okno->MemoTytul->toPlainText(), "stary");
        }
        // The choice opens once per preparation.
        u.wywolania.clear();
        okno->FormActivate();
        EXPECT_TRUE(u.Wywolania(QStringLiteral("TFormSzablonyOpisow::")).isEmpty());
    }
    // A list closed without a choice leaves the texts.
    u.wizyty.formSzablonyOpisow.wynikShowModal = 2;
    okno->MemoTytul->setPlainText(QStringLiteral("własny"));
    okno->ButtonWybierzSzablonClick();
    EXPECT_EQ(okno->MemoTytul->toPlainText(), "własny");
}

TEST_F(DokumentOgolnyTest, SlownikiTytuluITresci)
{
    okno->SpeedButton1Click();
    // The log is compared as a list, so the title's dictionary has to be asked first and the
    // content's second, each once.
    okno->SpeedButton2Click();
    EXPECT_EQ(u.Wywolania(QStringLiteral("TFormSlownikWybor::WstawZeSlownika")),
              (QStringList{"TFormSlownikWybor::WstawZeSlownika(DKO_TYTUL,Tytuł dokumentu,false)",
                           "TFormSlownikWybor::WstawZeSlownika(DKO_TRESC,Treść dokumentu,false)"}));
}

TEST_F(DokumentOgolnyTest, NazwyDokumentow)
{
    struct P {
        int rodzaj;
        const char* pesel;
        const char* nazwa;
    };
    // Patient number, PESEL and a suffix chosen by kind are joined by underscores. An empty PESEL
    // takes its underscore with it: "17_rodo", not "17__rodo".
    for (const P& p : {P{100, "85010112345", "17_85010112345_zgoda_na_zabieg"}, P{110, "", "17_rodo"},
                       P{160, "85010112345", "17_85010112345_dokument"}})
        EXPECT_EQ(TFormDokumentOgolny::NazwaDokumentu(p.rodzaj, 17, QString::fromLatin1(p.pesel)), p.nazwa);
}

// A questionnaire's cleared boxes are not a consent's: the consent still carries the data and the frame.
TEST_F(DokumentOgolnyTest, ZgodaPoAnkiecieZWylaczonymiPolami)
{
    okno->Rodzaj = 160;
    okno->CheckBoxWstawDanePacjenta->setChecked(false);
    okno->CheckBoxWstawMiejsceNaPodpis->setChecked(false);
    // ASSERT, because the next line reads the file at PlikPDF.
    ASSERT_TRUE(okno->ZapiszPdfTymczasowy());
    EXPECT_FALSE(Tekst(okno->PlikPDF).contains(QStringLiteral("Nazwisko i imię:")));
    EXPECT_EQ(gSignFields.framePage, -1);

    // Same window, boxes still cleared. Their state counts for kind 160 and must be ignored for
    // 100.
    okno->Rodzaj = 100;
    okno->MemoTresc->setPlainText(QStringLiteral("Wyrażam zgodę na zabieg."));
    ASSERT_TRUE(okno->ZapiszPdfTymczasowy());
    const QString t = Tekst(okno->PlikPDF);
    EXPECT_TRUE(t.contains(QStringLiteral("Nazwisko i imię: Żółkiewska Anna"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("TWÓJ PODPIS")));
    EXPECT_EQ(gSignFields.framePage, 1);
    EXPECT_TRUE(k.pokazane.isEmpty()) << k.pokazane.join('|').toStdString();
}

TEST_F(DokumentOgolnyTest, PustyTelefonIAdresPomijaja)
{
    okno->Rodzaj = 110;
    // An empty field drops its whole row, label included. The identity document was never set, so
    // its row is absent too.
    okno->AdvEditPacjentPacjentAdres->clear();
    okno->AdvEditNazwaTELEFON->clear();
    ASSERT_TRUE(okno->ZapiszPdfTymczasowy());
    const QString t = Tekst(okno->PlikPDF);
    EXPECT_TRUE(t.contains(QStringLiteral("PESEL: 85010112345")));
    EXPECT_FALSE(t.contains(QStringLiteral("Adres:")));
    EXPECT_FALSE(t.contains(QStringLiteral("Numer telefonu:")));
    EXPECT_FALSE(t.contains(QStringLiteral("tożsamości")));
}

TEST_F(DokumentOgolnyTest, DokumentTozsamosciTylkoDlaSwojegoDokumentu)
{
    okno->Rodzaj = 110;
    // The value travels as a mark on the window's entry, not in a visible field, so nothing on
    // screen would reveal one left from an earlier patient.
    okno->Wpis().UstawZnacznik(QStringLiteral("DokumentTozsamosci"), QStringLiteral("Dowód osobisty ABC123456"));
    ASSERT_TRUE(okno->ZapiszPdfTymczasowy());
    // The long label wraps in its column; the value stays on one line.
    const QString t = Tekst(okno->PlikPDF);
    EXPECT_TRUE(t.contains(QStringLiteral("tożsamości:"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Dowód osobisty ABC123456"))) << t.toStdString();
    // The next patient's document, prepared by a caller, carries none.
    okno->Wpis().UstawZnacznik(QStringLiteral("Przygotowany"), true);
    ASSERT_TRUE(okno->ZapiszPdfTymczasowy());
    EXPECT_FALSE(Tekst(okno->PlikPDF).contains(QStringLiteral("ABC123456")));
}

TEST_F(DokumentOgolnyTest, ZamkniecieNieZostawiaTresc)
{
    okno->MemoTresc->setPlainText(QStringLiteral("ważna treść"));
    // The window has to be shown, or the visibility checks below would prove nothing.
    okno->show();
    // Answers for the confirmation are prepared in advance: false keeps the window open with its
    // text, true lets it close.
    k.odpowiedzi = {false};
    okno->Button1->click();
    EXPECT_TRUE(okno->isVisible());
    // Questions are recorded as title, bar and text. The single entry also shows that one click
    // asks once.
    EXPECT_EQ(k.pytania, QStringList{"Uwaga|Czy na pewno zamknąć?"});
    EXPECT_EQ(okno->MemoTresc->toPlainText(), "ważna treść");
    k.odpowiedzi = {true};
    okno->Button1->click();
    EXPECT_FALSE(okno->isVisible());
    EXPECT_EQ(okno->result(), OknoWpisu::mrCancel);
}

TEST_F(DokumentOgolnyTest, PodgladAnkietyPiszePdfINieWysyla)
{
    okno->Rodzaj = 160;
    okno->MemoTresc->setPlainText(QStringLiteral("[Q-G-RADIO-R] Jak się czujesz?\nDobrze\n[TEXT]Inaczej\nŹle\n\n"
                                                 "[Q-CHECK] Palę papierosy\n[Q-TEXT] Uwagi"));
    okno->show();
    // A real click, so the button's connection is tested along with the handler.
    okno->ButtonZapisz->click();
    EXPECT_EQ(okno->result(), OknoWpisu::mrOk);
    EXPECT_FALSE(okno->isVisible());
    ASSERT_EQ(PlikiTemp().size(), 1);
    // The caller learns the path from this mark after the window has closed, so it must name the
    // file just written.
    EXPECT_EQ(okno->Wpis().Znacznik(QStringLiteral("PlikPDF")).toString(),
              QDir(FolderTemp()).filePath(PlikiTemp().first()));
    EXPECT_TRUE(PlikiTemp().first().startsWith(QStringLiteral("file_temp_")));
    // Qt keeps permissions as one hexadecimal digit per class, and 0x0077 covers group and others.
    // Zero means that only the owner has access to the folder, and likewise to the file below.
    EXPECT_EQ(QFileInfo(FolderTemp()).permissions() & 0x0077, 0);
    EXPECT_EQ(QFileInfo(okno->PlikPDF).permissions() & 0x0077, 0);
    // The preview never touches the signing window.
    EXPECT_TRUE(u.Wywolania(QStringLiteral("TFormSignTab::")).isEmpty());
    // A second confirmation writes a new file.
    const QString pierwszy = okno->PlikPDF;
    // The handler is called directly because the window is already closed. The earlier file stays,
    // hence two in the folder.
    okno->ButtonZapiszClick();
    EXPECT_NE(okno->PlikPDF, pierwszy);
    EXPECT_EQ(PlikiTemp().size(), 2);
}

// The status window belongs to the program's signing services: over stand-ins the send stops before it
// writes anything.
TEST_F(DokumentOgolnyTest, WyslijBezOknaStatusuNicNiePisze)
{
    okno->Rodzaj = 100;
    // std::bad_cast is what a failed dynamic_cast to a reference throws. The empty folder below
    // shows that the cast comes before any writing, an order to keep.
    EXPECT_THROW(okno->ButtonSignOnTabClick(), std::bad_cast);
    EXPECT_TRUE(k.pokazane.isEmpty());
    EXPECT_TRUE(PlikiTemp().isEmpty());
}

TEST_F(DokumentOgolnyTest, NiezapisanyPdfZostawiaOknoOtwarte)
{
    okno->Rodzaj = 160;
    // The folder's place is taken by a file: nothing can be written under it.
    QFile zajety(FolderTemp());
    ASSERT_TRUE(zajety.open(QIODevice::WriteOnly));
    zajety.close();
    okno->show();
    okno->ButtonZapisz->click();
    EXPECT_TRUE(okno->isVisible());
    // last() needs a non-empty list, so the test stops here if no message came.
    ASSERT_FALSE(k.pokazane.isEmpty());
    // Only the beginning is compared, since the name of the temporary file after the folder
    // differs on every run.
    EXPECT_TRUE(k.pokazane.last().startsWith(QStringLiteral("Nie można zapisać pliku PDF: ") + FolderTemp()))
        << k.pokazane.join('|').toStdString();
}

// The PDF against outside readers: structure, text order, page count and the signature frame's place.
TEST_F(DokumentOgolnyTest, PdfCzytanyZZewnatrz)
{
    okno->Rodzaj = 160;
    QString tresc = QStringLiteral("Proszę odpowiedzieć na pytania.\n");
    // The empty line after the options closes each group. Thirty groups are enough to fill more
    // than one page.
    for (int q = 0; q < 30; ++q)
        tresc += QStringLiteral("[Q-G-RADIO] Pytanie numer %1\nTak\nNie\nNie wiem\n\n").arg(q);
    okno->MemoTresc->setPlainText(tresc);
    ASSERT_TRUE(okno->ZapiszPdfTymczasowy());
    const QString pdf = okno->PlikPDF;

    bool ok = false;
    Uruchom(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &ok);
    EXPECT_TRUE(ok);

    const QString info = Uruchom(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch strony = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(strony.hasMatch());
    EXPECT_GE(strony.captured(1).toInt(), 2);
    // The signature closes the document, so its page, counted from 1, equals the number of pages.
    EXPECT_EQ(strony.captured(1).toInt(), gSignFields.framePage);

    const QString t = Tekst(pdf);
    const QStringList kolejnosc{"ZGODA NA ZABIEG", "Nazwisko i imię: Żółkiewska Anna", "PESEL: 85010112345",
                                "Adres: Łódź, ul. Długa 5", "Numer telefonu: 600100200", "Proszę odpowiedzieć",
                                "Pytanie numer 0", "Nie wiem", "Pytanie numer 29",
                                "TWÓJ PODPIS (CZYTELNE IMIĘ I NAZWISKO)",
                                "W miarę możliwości wykorzystaj całą wielkość ramki."};
    // Each search starts where the last text was found, which makes the loop check order as well
    // as presence. After a miss the position stays, so the remaining texts are still checked.
    qsizetype od = 0;
    for (const QString& s : kolejnosc) {
        const qsizetype i = t.indexOf(s, od);
        EXPECT_GE(i, 0) << s.toStdString();
        if (i >= 0)
            od = i;
    }
    // The total is left open because it depends on the layout; page 1 is enough to show that the
    // footer's placeholders were filled in.
    EXPECT_TRUE(t.contains(QStringLiteral("Strona: 1 z ")));

    // The frame in the content of its page: a rectangle whose corner and size, y turned upward, are the
    // recorded ones (within the whole points they were cut to).
    const QString qdf = folder.filePath(QStringLiteral("qdf.pdf"));
    // qpdf's QDF form stores page content uncompressed, so the drawing operators can be found as
    // plain text.
    Uruchom(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), pdf, qdf});
    // Latin-1 turns every byte into one character, so binary parts such as fonts cannot upset the
    // decoding.
    const QString zawartosc = QString::fromLatin1(wspolne::UruchomProgram(QStringLiteral("cat"), {qdf}));
    const QRect r = gSignFields.frame;
    bool znaleziona = false;
    // In PDF content "re" adds a rectangle and follows its x, y, width and height.
    const QRegularExpression re(QStringLiteral("([-\\d.]+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+) re"));
    for (auto it = re.globalMatch(zawartosc); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double x = m.captured(1).toDouble(), y = m.captured(2).toDouble();
        const double w = m.captured(3).toDouble(), h = m.captured(4).toDouble();
        // PDF measures y from the bottom, and the height may be negative, so the top edge is the
        // smaller of the two distances from the top: y = 200 and h = 140 give 642 and 502, and 502
        // is the top.
        const double gora = std::min(842 - y, 842 - (y + h));
        // width() and height() count both end points and are one larger than the distance between
        // the edges, hence the + 1. The tolerance of one point covers the cutting of both corners.
        if (std::abs(x - r.left()) < 1 && std::abs(gora - r.top()) < 1 && std::abs(std::abs(w) - r.width() + 1) < 1 &&
            std::abs(std::abs(h) - r.height() + 1) < 1)
            znaleziona = true;
    }
    EXPECT_TRUE(znaleziona) << r.left() << "," << r.top() << " " << r.width() << "x" << r.height();
    // Three radio fields a question; each group's closing empty line is an item of its own.
    EXPECT_EQ(gSignFields.fields.size(), 90);
    // The opening sentence is item 0 and each question takes two indexes, its own and that of its
    // closing empty line. Question 29 is item 1 + 2 × 29 = 59, and its third option adds the 2.
    EXPECT_EQ(gSignFields.fields.last().name, "592itemradio");
}

// What the writer is given from the settings and the document form, and the footer's alignments by
// PozycjaStopka.
TEST_F(DokumentOgolnyTest, NaglowekIStopkaZUstawien)
{
    // A full copy, taken after SetUp, so restoring it keeps the fixture's footer height of 25.
    const Ustawienia zapamietane = Ust;
    const QStringList poprzedniaStopka = FormCreateWydruk().ListaStopka;
    okno->Rodzaj = 100;
    FormCreateWydruk().ListaStopka = {QStringLiteral("Gabinet lekarski"), QStringLiteral("ul. Polna 1")};
    Ust.NaglowekLogo = QStringLiteral("logo.png");
    Ust.gAdvEditSkalowanieLogo = 120;
    Ust.PozycjaNaglowek = 2;
    struct Pozycja {
        int pozycja, stopka1, stopka2;
    };
    // The first number places the footer text, the second the page number, which moves to 0 only
    // when the text takes 2. The unknown position 7 behaves like 0.
    for (const Pozycja& p : {Pozycja{0, 0, 2}, Pozycja{1, 1, 2}, Pozycja{2, 2, 0}, Pozycja{7, 0, 2}}) {
        SCOPED_TRACE(p.pozycja);
        Ust.PozycjaStopka = p.pozycja;
        const QString pdf = folder.filePath(QStringLiteral("n%1.pdf").arg(p.pozycja));
        // The manager keeps the values of the last document, so they can be read after the call
        // returns.
        ASSERT_EQ(ZapiszDokumentPdf(*okno, pdf), 1);
        EXPECT_EQ(gPDFManager.WyrownanieStopki1, p.stopka1);
        EXPECT_EQ(gPDFManager.WyrownanieStopki2, p.stopka2);
    }
    // The checks below look at what the manager took over, not at Ust, so the settings can go back
    // already. The second document further down is made with them.
    Ust = zapamietane;
    // 25 mm is 2.5 cm, not 2.
    EXPECT_DOUBLE_EQ(gPDFManager.MarginesDolny, 2.5);
    // The footer list becomes one text with a line break between entries.
    EXPECT_EQ(gPDFManager.TekstStopki1, QStringLiteral("Gabinet lekarski\nul. Polna 1"));
    // The manager holds the template; the numbers appear only in the finished PDF, read below as
    // "Strona: 1 z 1".
    EXPECT_EQ(gPDFManager.TekstStopki2, "Strona: #NR_STRONY# z #LICZBA_STRON#");
    EXPECT_EQ(gPDFManager.TekstNaglowka, "ZGODA NA ZABIEG");
    EXPECT_EQ(gPDFManager.WyrownanieNaglowka, 0);
    // The setting holds a bare file name, which is completed with the program folder.
    EXPECT_EQ(gPDFManager.Naglowek.Logo, QDir(folder.path()).filePath(QStringLiteral("logo.png")));
    EXPECT_EQ(gPDFManager.Naglowek.SzerokoscLogo, 120);
    EXPECT_EQ(gPDFManager.Naglowek.WyrownanieTekstu, 2);
    EXPECT_TRUE(gPDFManager.Naglowek.NaglowekZLogo);
    const QString t = Tekst(folder.filePath(QStringLiteral("n0.pdf")));
    EXPECT_TRUE(t.contains(QStringLiteral("Gabinet lekarski"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ul. Polna 1"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Strona: 1 z 1")));

    // The next document made for another station carries that station's footer, nothing of the last one.
    FormCreateWydruk().ListaStopka = {QStringLiteral("Poradnia Zdrowie, ul. Lipowa 3")};
    const QString nastepny = folder.filePath(QStringLiteral("nastepny.pdf"));
    ASSERT_EQ(ZapiszDokumentPdf(*okno, nastepny), 1);
    const QString t2 = Tekst(nastepny);
    EXPECT_TRUE(t2.contains(QStringLiteral("Poradnia Zdrowie, ul. Lipowa 3"))) << t2.toStdString();
    EXPECT_FALSE(t2.contains(QStringLiteral("Polna"))) << t2.toStdString();
    FormCreateWydruk().ListaStopka = poprzedniaStopka;
}

// Inserts are read from the user-files folder's own "wstawki", made for this user only.
TEST_F(DokumentOgolnyTest, WstawkiZFolderuWstawek)
{
    okno->Rodzaj = 160;
    okno->MemoTresc->setPlainText(QStringLiteral("[Q-FILE]pouczenie\nKoniec"));
    // An insert that is not there yet gives a message but does not stop the document. This first
    // save also creates the folder that the file is put into below.
    ASSERT_TRUE(okno->ZapiszPdfTymczasowy());
    const QString wstawki = folder.filePath(QStringLiteral("wstawki"));
    EXPECT_EQ(QFileInfo(wstawki).permissions() & 0x0077, 0);
    ASSERT_EQ(k.pokazane.size(), 1);  // none there yet
    EXPECT_TRUE(k.pokazane.first().contains(QStringLiteral("[pouczenie]")));
    // The name after [Q-FILE] plus ".ini" is the file looked for.
    QFile plik(QDir(wstawki).filePath(QStringLiteral("pouczenie.ini")));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.write(QStringLiteral("Pouczenie o prawach pacjenta").toUtf8());
    plik.close();
    ASSERT_TRUE(okno->ZapiszPdfTymczasowy());
    // Still one message, the earlier one: the insert was found this time, so files are looked up
    // again at every save.
    EXPECT_EQ(k.pokazane.size(), 1);
    EXPECT_TRUE(Tekst(okno->PlikPDF).contains(QStringLiteral("Pouczenie o prawach pacjenta")));
}
