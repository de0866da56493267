// The medical certificate, the consent statement with its tags and the short consent: the tags as a table
// of cases read from the built document, the documents' lines as poppler's pdftotext reads them from the PDF
// copy, and the certificate's page against a stored picture by ImageMagick.
#include "../WydrukTestPomoc.h"
#include "common/WypisTekstu.h"

#include "data/stanowiska/Stanowiska.h"
#include "print/EksportPDF.h"
#include "print/SignField.h"

#include <QtCore/QDate>
#include <QtGui/QTextBlock>

#include <algorithm>

// Failures show texts as texts.

namespace {

using Teksty = QMap<QString, QString>;

// Simplified non-empty lines of every page, in order, less the PDF copy's own footer.
QStringList Linie(const QString& pdf)
{
    // Blank lines are dropped here, so gaps between paragraphs can't be checked on this list; the
    // tests check them on the QTextDocument. NFKC turns ligatures and other compatibility
    // characters into plain letters, and simplified() cuts runs of blanks to one, so expected
    // lines are written with single spaces.
    QStringList linie;
    for (const QString& strona : pomoc::StronyTekstu(pdf))
        for (const QString& l : strona.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty() && !l.trimmed().startsWith(QLatin1String("Wydruk z programu")))
                linie << l.normalized(QString::NormalizationForm_KC).simplified();
    return linie;
}

// The paragraphs of the body as text, tables as "[tabela]".
QStringList Akapity(QTextDocument& d)
{
    // Empty paragraphs stay in the list as empty strings, so an index here counts them too.
    QStringList l;
    for (const pomoc::Akapit& a : pomoc::Akapity(d))
        l << a.tekst;
    return l;
}

// The text styles of a paragraph's pieces: "text" for style 0, "*text*" for the bold style 14.
QString Pogrubienia(const QTextBlock& b)
{
    // An empty value leaves no fragment behind, so it gives no pair of asterisks: "w znieczuleniu
    // <#ZNIECZULENIE>." with an empty value reads "w znieczuleniu .".
    QString wynik;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        // intProperty() gives 0 when the fragment carries no such property, so unstyled text
        // counts as plain. Styles other than 14 are shown without a mark as well.
        const bool gruby = f.charFormat().intProperty(mir::druk::NumerStyluTekstu) == 14;
        wynik += gruby ? QLatin1Char('*') + f.text() + QLatin1Char('*') : f.text();
    }
    return wynik;
}

// Fixture for the tests below. Each test first calls one of the form's Przygotuj methods, which
// fills RichViewEdit1, and then reads that document directly or through the PDF made by Pdf(). The
// station list and gSignFields are globals, so they outlive a single test.
class ZgodyZaswiadczenia : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        // The base goes first, because the lines below already use forma.
        FormaNaFolderach::SetUp();
        // The header text holds a tag on purpose: the tests expect <#LEKARZ> to be printed there
        // as it stands. The \r\n makes it two printed lines, which the expected lists count on.
        forma->ZrodloNaglowka = [] { return QStringLiteral("Gabinet Testowy <#LEKARZ>\r\nul. Długa 1"); };
        forma->ListaStopka.clear();
        MirStanowisko st;
        st.IDST = 3;
        st.msc = QStringLiteral("Kraków");
        // The station is in the list before it is selected by its IDST. Its msc opens the place
        // line, as in "Kraków, 24-12-2026 r.".
        ListaWszystkichStanowisk.Dodaj(st);
        forma->UstawStanowisko(3);
        // Emptied both here and in TearDown, so that no sign field passes from one test to another
        // through the global list.
        WyczyscPolaPodpisu(gSignFields);
    }
    void TearDown() override
    {
        WyczyscPolaPodpisu(gSignFields);
        FormaNaFolderach::TearDown();
    }
    static uslugi::MigawkaFormularza Migawka(const Teksty& t)
    {
        uslugi::MigawkaFormularza m;
        m.Teksty = t;
        return m;
    }
    // Prints whatever the form holds at the moment, so a Przygotuj method has to run first. The
    // file lives in the fixture's temporary folder and the path is good only during the test; a
    // second call with the same name overwrites the first file.
    QString Pdf(const QString& nazwa)
    {
        const QString plik = katalog.filePath(nazwa);
        QFile f(plik);
        const QByteArray bajty = mir::druk::DokumentJakoPdf(mir::druk::DokumentFormy(*forma));
        // Checked apart from the write, since writing zero bytes would also match bajty.size().
        // The QFile closes when the method returns, so the data is flushed before the caller reads
        // the path.
        EXPECT_FALSE(bajty.isEmpty());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bajty) == bajty.size());
        return plik;
    }
    // The same day format as the place line, for building the expected text at run time.
    static QString Data() { return QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")); }
    // Default values for the consent statement, keyed by control name; only the title and the
    // template differ from call to call. The cases overwrite single entries of the returned map.
    static Teksty Oswiadczenie(const QString& tytul, const QString& szablon)
    {
        return {{"AdvEditSzablon", tytul},
                {"MemoTrescSzablonu", szablon},
                {"AdvEditPacjentPacjentNazwa", "Nowak Anna"},
                {"AdvEditPacjentPacjentDataUr", "01-02-1980"},
                {"AdvEditPacjentPacjentAdres", "ul. Polna 3, Kraków"},
                {"AdvEditPacjentLekarz", "dr Jan Lis"},
                {"AdvEditNazwaZnieczulenia", "miejscowym"},
                {"AdvEditNazwaZabiegu", "Usunięcie znamienia"},
                {"AdvDateTimePicker1", "24-12-2026"},
                {"AdvDateTimePicker1Godzina", "07:05"}};
    }
    // Removes its folder and the PDFs in it when the fixture is destroyed, after TearDown.
    QTemporaryDir katalog;
};

// ---------------------------------------------------------------------------------------------------------
// Tags of the consent statement.

TEST_F(ZgodyZaswiadczenia, TagsAreReplacedOnceEverywhereInTheBody)
{
    // The cases fix these rules: tag names match in any letter case, and an inserted value is not
    // searched again. With the procedure "Biopsja <#ZABIEG_DATA>" the inner tag stays as text,
    // while the template's own <#ZABIEG_DATA> becomes 24-12-2026. An unknown tag, or one without
    // its closing bracket, is left as typed.
    struct Przypadek {
        const char* opis;
        QString tytul;
        QString linia;             // the template's one line
        Teksty zmiany;             // values other than the defaults
        QString tytulPo, liniaPo;  // as printed, bold values between asterisks
    } const przypadki[] = {
        {"kilka wystąpień", "Zgoda", "<#LEKARZ> i <#LEKARZ>, <#ZABIEG_DATA> <#ZABIEG_GODZINA>", {}, "Zgoda",
         "*dr Jan Lis* i *dr Jan Lis*, *24-12-2026* *07:05*"},
        {"małe litery", "Zgoda", "pacjent <#pacjent_imie_nazwisko> ur. <#Pacjent_Data_Urodzenia>", {}, "Zgoda",
         "pacjent *Nowak Anna* ur. *01-02-1980*"},
        {"wartość z późniejszym znacznikiem", "Zgoda", "zabieg: <#ZABIEG_NAZWA>, dnia <#ZABIEG_DATA>",
         {{"AdvEditNazwaZabiegu", "Biopsja <#ZABIEG_DATA>"}}, "Zgoda",
         "zabieg: *Biopsja <#ZABIEG_DATA>*, dnia *24-12-2026*"},
        {"wartość z własnym znacznikiem", "Zgoda", "<#LEKARZ>.", {{"AdvEditPacjentLekarz", "<#LEKARZ> Lis"}}, "Zgoda",
         "*<#LEKARZ> Lis*."},
        {"pusta wartość", "Zgoda", "w znieczuleniu <#ZNIECZULENIE>.", {{"AdvEditNazwaZnieczulenia", ""}}, "Zgoda",
         "w znieczuleniu ."},
        {"znacznik w tytule", "Zgoda dla <#PACJENT_IMIE_NAZWISKO>", "adres: <#PACJENT_ADRES>", {},
         "Zgoda dla *Nowak Anna*", "adres: *ul. Polna 3, Kraków*"},
        {"nieznany znacznik", "Zgoda", "<#NIEZNANY> <#LEKARZ", {}, "Zgoda", "<#NIEZNANY> <#LEKARZ"},
    };
    for (const Przypadek& p : przypadki) {
        // Adds the case's name to each failure reported in this pass of the loop.
        SCOPED_TRACE(p.opis);
        Teksty t = Oswiadczenie(p.tytul, p.linia);
        // A key already in the defaults is replaced, so {"AdvEditNazwaZnieczulenia", ""} turns
        // "miejscowym" into an empty value.
        for (auto it = p.zmiany.begin(); it != p.zmiany.end(); ++it)
            t[it.key()] = it.value();
        // One form serves all the cases, so each call has to build the body anew; leftovers would
        // shift the paragraph positions used below.
        forma->PrzygotujOswiadczenieZabieg(Migawka(t));
        QTextDocument& d = forma->RichViewEdit1;
        // Positions in this list are used as block numbers below. That works while no table stands
        // before the title, because a table is one entry here but has blocks of its own in the
        // document.
        const QStringList a = Akapity(d);
        // Guards the lookups that follow: the first empty paragraph is number 1, so the title is
        // block 2 and the template's line, three blocks on, is block 5.
        ASSERT_GE(a.size(), 7);
        // place and date, empty, title, two empty, the line, two empty, the signatures
        const QTextBlock tytul = d.findBlockByNumber(a.indexOf(QStringLiteral("")) + 1);
        EXPECT_EQ(Pogrubienia(tytul), p.tytulPo);
        EXPECT_EQ(Pogrubienia(tytul.next().next().next()), p.liniaPo);
        // The name keeps its tag: "Zgoda dla <#PACJENT_IMIE_NAZWISKO>" stays so here, although the
        // printed title reads "Zgoda dla Nowak Anna".
        EXPECT_EQ(forma->TytulDokumentu, p.tytul) << "the copy is named by the title as typed";
    }
}

// Tags in the place line are replaced like the others; those of the page header are the office's and stay.
TEST_F(ZgodyZaswiadczenia, TagsInThePlaceLineButNotInThePageHeader)
{
    // A second station beside the fixture's number 3, with a tag inside its place name.
    MirStanowisko st;
    st.IDST = 4;
    st.msc = QStringLiteral("Gabinet <#LEKARZ>");
    ListaWszystkichStanowisk.Dodaj(st);
    forma->UstawStanowisko(4);
    forma->PrzygotujOswiadczenieZabieg(Migawka(Oswiadczenie(QStringLiteral("Zgoda"), QStringLiteral("x"))));
    // Only the inserted value is bold; the rest of the place name, the comma and the date stay in
    // style 0.
    EXPECT_EQ(Pogrubienia(forma->RichViewEdit1.firstBlock()),
              QStringLiteral("Gabinet *dr Jan Lis*, ") + Data() + QStringLiteral(" r."));
    // The header is a document of its own, so the replacement seen in the body must not show in
    // it.
    EXPECT_TRUE(forma->RichViewEditHeader.toPlainText().contains(QStringLiteral("Gabinet Testowy <#LEKARZ>")));
}

// The default template prints as fourteen paragraphs, the seventh and eighth with no empty one between.
TEST_F(ZgodyZaswiadczenia, DefaultTemplateFourteenLines)
{
    forma->PrzygotujOswiadczenieZabieg(Migawka(Oswiadczenie(QStringLiteral("Oświadczenie"), DomyslnySzablonZgody())));
    const std::vector<pomoc::Akapit> a = pomoc::Akapity(forma->RichViewEdit1);
    // 22 in all: the place line; an empty one, the title and two empty ones; the 14 of the
    // template; two empty ones and the signatures. The size must be exact, since the indexes below
    // rely on it.
    ASSERT_EQ(a.size(), 1u + 4 + 14 + 3);
    const QStringList oczekiwane = {
        "Ja niżej podpisany(a) Nowak Anna, urodzony(a) dnia 01-02-1980 zamieszkały(a) ul. Polna 3, Kraków "
        "oświadczam, że wyrażam zgodę na wykonanie zabiegu: Usunięcie znamienia.",
        "",
        "dr Jan Lis wyjaśnił mi w sposób szczegółowy i wystarczający rodzaj i technikę zabiegu.",
        "",
        "Wiem, że mimo dołożenia wszelkich starań co do poprawności przeprowadzenia w/w zabiegu operacyjnego "
        "możliwe są powikłania, które dr Jan Lis przedstawił mi wyczerpująco.",
        "",
        "Przewidywany jest korzystny efekt operacji, nie może on być jednak zagwarantowany.",
        "W przypadku powikłań, po ustaleniu wskazań do dalszego leczenia, zabieg korekcyjny zostanie wykonany "
        "z częściową odpłatnością.",
        "",
        "Zostałem(am) poinformowany(a), że nieprzestrzeganie zaleceń lekarskich po zabiegu może być przyczyną "
        "złego wyniku operacji.",
        "",
        "Wiem, że zabieg zostanie wykonany w znieczuleniu miejscowym na co wyrażam zgodę.",
        "",
        "Zabieg zaplanowano na dzień 24-12-2026 godz. 07:05",
    };
    // The template starts at index 5, after the 1 + 4 paragraphs before it. Its seventh and eighth
    // lines are therefore a.at(11) and a.at(12), and the comparison shows that no empty paragraph
    // stands between them.
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(a.at(5 + i).tekst, oczekiwane.at(i)) << "line " << i + 1;
        // The template's empty paragraphs carry style 7 too.
        EXPECT_EQ(a.at(5 + i).styl, 7) << "line " << i + 1;
    }
    // Read from the document and not from the PDF lines, where simplified() would cut the 36
    // blanks between the captions to one.
    EXPECT_EQ(a.back().tekst, QStringLiteral("data i podpis pacjenta") + QString(36, QLatin1Char(' '))
                                  + QStringLiteral("data i podpis lekarza"));
    // The printed page keeps the two lines adjacent.
    const QStringList linie = Linie(Pdf(QStringLiteral("oswiadczenie.pdf")));
    // Needs the whole sentence on one printed line; indexOf() gives -1 when it is missing or
    // broken across lines.
    const int siodma = linie.indexOf(QStringLiteral("Przewidywany jest korzystny efekt operacji, nie może on być "
                                                    "jednak zagwarantowany."));
    ASSERT_GE(siodma, 0) << linie.join('\n').toStdString();
    // Only the beginning is compared, since this longer sentence may wrap on the page.
    EXPECT_TRUE(linie.at(siodma + 1).startsWith(QStringLiteral("W przypadku powikłań")));
}

// ---------------------------------------------------------------------------------------------------------
// The documents as pdftotext reads them.

TEST_F(ZgodyZaswiadczenia, CertificateLines)
{
    // The history is wrapped in blanks and line breaks, and the expected line shows them trimmed.
    // The diagnosis has two lines, of which only the first follows the label.
    const Teksty pelne = {{"AdvEditPacjentPacjentNazwa", "Anna Nowak"},
                          {"AdvEditPacjentPacjentDataUr", "01-02-1980"},
                          {"AdvEditPacjentPacjentAdres", "ul. Polna 3, Kraków"},
                          {"AdvEditPESEL", "80020112345"},
                          {"AdvEditNazwaDokumentuTozsamosci", "dowód ABC123456"},
                          {"MemoRozpoznanie", "J06.9 Ostre zakażenie\nI10 Nadciśnienie"},
                          {"MemoHistoriaHoroby", "  \r\nKaszel od tygodnia.\r\n "},
                          {"MemoCel", "do pracy"}};
    const QString glowa = QStringLiteral("Kraków, ") + Data() + QStringLiteral(" r.");
    // The second case shows that empty fields are not treated alike: an empty PESEL and a history
    // of mere white space lose their whole line, while an empty identity document keeps its label.
    struct Przypadek {
        const char* opis;
        Teksty zmiany;
        QStringList linie;
    } const przypadki[] = {
        {"pełne",
         {},
         {glowa, "ZAŚWIADCZENIE LEKARSKIE", "Nazwisko i imię: Anna Nowak", "Data urodzenia: 01-02-1980",
          "PESEL: 80020112345", "Nazwa i numer dowodu tożsamości: dowód ABC123456",
          "zamieszkały(a): ul. Polna 3, Kraków", "Rozpoznanie: J06.9 Ostre zakażenie", "I10 Nadciśnienie",
          "Historia choroby: Kaszel od tygodnia.", "Cel wydania zaświadczenia: do pracy",
          "Pieczątka i podpis lekarza"}},
        {"bez PESEL, pusty dokument, historia z odstępów",
         {{"AdvEditPESEL", ""}, {"AdvEditNazwaDokumentuTozsamosci", ""}, {"MemoHistoriaHoroby", " \r\n \n\t "}},
         {glowa, "ZAŚWIADCZENIE LEKARSKIE", "Nazwisko i imię: Anna Nowak", "Data urodzenia: 01-02-1980",
          "Nazwa i numer dowodu tożsamości:", "zamieszkały(a): ul. Polna 3, Kraków",
          "Rozpoznanie: J06.9 Ostre zakażenie", "I10 Nadciśnienie", "Cel wydania zaświadczenia: do pracy",
          "Pieczątka i podpis lekarza"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A fresh copy for each case, so one case's changes don't reach the next.
        Teksty t = pelne;
        for (auto it = p.zmiany.begin(); it != p.zmiany.end(); ++it)
            t[it.key()] = it.value();
        forma->PrzygotujZaswiadczenieLekarskie(Migawka(t));
        EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("ZAŚWIADCZENIE LEKARSKIE"));
        QStringList linie = Linie(Pdf(QStringLiteral("zaswiadczenie.pdf")));
        // The page header (the office's lines) comes first.
        ASSERT_GE(linie.size(), 2);
        // The two header lines are taken off the list, so that what remains can be compared with
        // the case's lines as a whole.
        EXPECT_EQ(linie.takeFirst(), QStringLiteral("Gabinet Testowy <#LEKARZ>"));
        EXPECT_EQ(linie.takeFirst(), QStringLiteral("ul. Długa 1"));
        // Compares the full list, so a missing, extra or misplaced line fails. Trailing blanks are
        // gone by now, which is why the caption's 15 are checked on the document after the loop.
        EXPECT_EQ(linie, p.linie);
    }
    // The signature's caption keeps its trailing blanks and stands right.
    EXPECT_EQ(pomoc::Akapity(forma->RichViewEdit1).back(),
              (pomoc::Akapit{QStringLiteral("Pieczątka i podpis lekarza") + QString(15, QLatin1Char(' ')), 3}));
}

// Every section label of the short consent prints even with empty texts; the box follows four empty lines;
// the list of sign fields is empty afterwards.
TEST_F(ZgodyZaswiadczenia, ShortConsentLinesBoxAndNoSignFields)
{
    // Without this entry the list would be empty from SetUp and the later check would prove
    // nothing. Only the first case starts with it.
    SignField stare;
    stare.name = QStringLiteral("z poprzedniego dokumentu");
    DodajPolePodpisu(gSignFields, stare);
    const QString glowa = QStringLiteral("Kraków, ") + Data() + QStringLiteral(" r.");
    // Here teksty is the whole input, not a change to defaults. With the empty map each label
    // still prints, unlike the certificate's PESEL, and "Data:" stays without a value instead of
    // taking today's date.
    struct Przypadek {
        const char* opis;
        Teksty teksty;
        QStringList linie;
    } const przypadki[] = {
        {"wypełniona",
         {{"AdvEditPacjentPacjentNazwa", "Nowak Anna"},
          {"AdvEditPacjentPESEL", "80020112345"},
          {"AdvEditPacjentPacjentAdres", "ul. Polna 3"},
          {"AdvEditNazwaTELEFON", "600700800"},
          {"MemoRozpoznanie", "J06.9 - Ostre zakażenie\nI10 - Nadciśnienie"},
          {"MemoZgoda", "Wyrażam zgodę."},
          {"MemoOswiadczenie", "Nie jestem zaszczepiony/a.\nNie wyrażam zgody."},
          {"DateTimePickerData", "05-03-2026"}},
         {"Gabinet Testowy <#LEKARZ>", "ul. Długa 1", glowa, "Zgoda na zabieg", "Nazwisko i imię: Nowak Anna",
          "PESEL: 80020112345", "Adres: ul. Polna 3", "Rozpoznanie: J06.9 - Ostre zakażenie", "I10 - Nadciśnienie",
          "Zgoda na zabieg: Wyrażam zgodę.", "Oświadczenie: Nie jestem zaszczepiony/a.", "Nie wyrażam zgody.",
          "Data: 05-03-2026", "Podpis pacjenta"}},
        {"pusta",
         {},
         {"Gabinet Testowy <#LEKARZ>", "ul. Długa 1", glowa, "Zgoda na zabieg", "Nazwisko i imię:", "PESEL:",
          "Adres:", "Rozpoznanie:", "Zgoda na zabieg:", "Oświadczenie:", "Data:", "Podpis pacjenta"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        forma->PrzygotujZgodeNaZabieg(Migawka(p.teksty));
        EXPECT_TRUE(gSignFields.fields.isEmpty());
        EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Zgoda na zabieg"));
        // The office's lines therefore have to come from the body, where the expected lists have
        // them first.
        EXPECT_TRUE(forma->RichViewEditHeader.isEmpty() || forma->RichViewEditHeader.toPlainText().trimmed().isEmpty())
            << "the header is at the top of the body";
        const QStringList linie = Linie(Pdf(QStringLiteral("zgoda.pdf")));
        EXPECT_FALSE(linie.join(' ').contains(QStringLiteral("600700800"))) << "the phone is not printed";
        EXPECT_EQ(linie, p.linie);

        // The box: four empty lines after the date, then one 400-pixel cell with its dotted line and caption.
        const std::vector<pomoc::Akapit> a = pomoc::Akapity(forma->RichViewEdit1);
        // Found by its beginning, since the date follows the label in one case and is absent in
        // the other.
        auto data = std::find_if(a.begin(), a.end(), [](const pomoc::Akapit& x) { return x.tekst.startsWith(QStringLiteral("Data:")); });
        ASSERT_NE(data, a.end());
        // The date, four empty paragraphs and the table make six, so data + 5 below is still
        // inside the vector.
        ASSERT_GE(a.end() - data, 6);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(*(data + i), (pomoc::Akapit{QString(), 1}));
        EXPECT_EQ((data + 5)->tekst, QStringLiteral("[tabela]"));
        // The box is the last table of the body, whatever tables come before it.
        QTextTable* ramka = pomoc::Tabele(forma->RichViewEdit1).back();
        ASSERT_EQ(ramka->rows() * ramka->columns(), 1);
        EXPECT_EQ(ramka->format().width(), QTextLength(QTextLength::FixedLength, 400));
        // The cell is read separately, because the paragraph list shows a table only as
        // "[tabela]".
        const std::vector<pomoc::Akapit> komorka = pomoc::AkapityKomorki(ramka, 0, 0);
        ASSERT_EQ(komorka.size(), 2u);
        // The expected line comes from the same LiniaDoWypelnienia, so the test fixes its length
        // of 48 and not the characters it is drawn with.
        EXPECT_EQ(komorka[0], (pomoc::Akapit{mir::druk::LiniaDoWypelnienia(QString(48, QLatin1Char(' '))), 1}));
        EXPECT_EQ(komorka[1], (pomoc::Akapit{QStringLiteral("Podpis pacjenta"), 1}));
    }
}

// The certificate's page against a stored picture (poppler renders, ImageMagick compares).
TEST_F(ZgodyZaswiadczenia, CertificateLayoutAsReference)
{
    forma->PrzygotujZaswiadczenieLekarskie(Migawka({{"AdvEditPacjentPacjentNazwa", "Anna Nowak"},
                                                    {"AdvEditPacjentPacjentDataUr", "01-02-1980"},
                                                    {"AdvEditPacjentPacjentAdres", "ul. Polna 3, Kraków"},
                                                    {"AdvEditPESEL", "80020112345"},
                                                    {"AdvEditNazwaDokumentuTozsamosci", "dowód ABC123456"},
                                                    {"MemoRozpoznanie", "J06.9 Ostre zakażenie górnych dróg"},
                                                    {"MemoHistoriaHoroby", "Kaszel od tygodnia, gorączka 38 °C."},
                                                    {"MemoCel", "do przedłożenia w pracy"}}));
    const QImage strona = pomoc::StronaJakoObraz(Pdf(QStringLiteral("zaswiadczenie.pdf")), 1, 96);
    // Stops here when there is no picture, as its size sets the limit below.
    ASSERT_FALSE(strona.isNull());
    const QString wzorzec = QStringLiteral(MIR_TESTS_DIR "/print/fixtures/zaswiadczenie_lekarskie.png");
    // When the helper has just written the reference, comparing the page with itself would say
    // nothing, so the test is reported as skipped and not as passed.
    if (pomoc::ZapiszWzorzecNaZyczenie(strona, wzorzec))
        GTEST_SKIP() << "reference written to " << wzorzec.toStdString();
    // Today's date in the place line may change a few hundred pixels.
    const double rozne = pomoc::RozneOdWzorca(strona, wzorzec, 25);
    // A negative result has to be caught first, because it would pass the upper limit below.
    ASSERT_GE(rozne, 0);
    // The limit is 0.2 percent of the page's pixels: a picture of 800 by 1100 would allow fewer
    // than 1760 different ones.
    EXPECT_LT(rozne, strona.width() * strona.height() * 0.002) << rozne << " pixels differ";
}

}  // namespace
