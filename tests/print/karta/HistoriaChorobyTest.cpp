// The medical history sheet prepared as the patient form prepares it, put out as PDF: its texts and word
// boxes read by poppler, one page against a stored picture compared by ImageMagick.
#include "../WydrukTestPomoc.h"

#include "print/DrukarkaProgramu.h"
#include "print/EksportPDF.h"
#include "print/WyjscieWydruku.h"
#include "print/ui/TfrmPreview.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>

namespace {

struct Slowo {
    QString tekst;
    double xMin, yMin, xMax;
};

// Every word of page 1 with its box in points, as pdftotext -bbox gives them.
std::vector<Slowo> Slowa(const QString& pdf)
{
    const QString html = QString::fromUtf8(wspolne::UruchomProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                      QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")}));
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    std::vector<Slowo> wynik;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        wynik.push_back({m.captured(4), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()});
    }
    return wynik;
}

class PodgladBezKopii : public mir::druk::OknoPodgladu {
public:
    bool przyciskPdf = true;
    int pokazan = 0;
    void PrzygotujPrzyciskPdf(bool w) override { przyciskPdf = w; }
    void UstawDokument(const mir::druk::DokumentDoDruku&, const mir::druk::UkladStron&, const QString&,
                       const QString&) override
    {
    }
    void PokazModalnie() override { ++pokazan; }
    bool WybranoDrukarke() const override { return false; }
    bool CzyWydrukowano() const override { return true; }
    bool CzyDolaczycPDF() const override { return true; }
    void UstawieniaDrukarki() override {}
};

class HistoriaChoroby : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        FormaNaFolderach::SetUp();
        QPrinter& d = mir::druk::DrukarkaProgramu();
        staryFormat = d.outputFormat();
        staryPlik = d.outputFileName();
        Ust.NazwaPoradni = QStringLiteral("Kardiologicznej");
        forma->ZrodloNaglowka = [] { return QStringLiteral("  Gabinet Testowy\r\nul. Długa 1, Kraków\r\n"); };
        dane.LENazwisko = QStringLiteral("Nowak");
        dane.LEImie = QStringLiteral("Anna");
        dane.AdvEditDataUrodzenia = QStringLiteral("01-01-1986");
        dane.EditPesel = QStringLiteral("86010112340");
        dane.EditKodPocztowy = QStringLiteral("30-001");
        dane.EditAdres = QStringLiteral("Kraków");
        dane.EditUlica = QStringLiteral("Długa");
        dane.EditUlicaNumer = QStringLiteral("5");
        dane.EditTel = QStringLiteral("600100200");
    }
    /// As the patient form prints the sheet: no footer lines, no page numbers, no PDF copy.
    QString Arkusz(const QString& nazwa)
    {
        forma->ListaStopka.clear();
        forma->UstawPacjentaDokumentacji(false, -1, QString());
        Ust.NumerStronyStopka = false;
        forma->PrzygotujHistorieChoroby(dane);
        // On paper: the program's printer, writing a PDF file.
        const QString pdf = mir::DolaczDoFolderu(FolderProgramu(), nazwa);
        QPrinter& drukarka = mir::druk::DrukarkaProgramu();
        drukarka.setOutputFormat(QPrinter::PdfFormat);
        drukarka.setOutputFileName(pdf);
        forma->DrukujOpisBadania();
        EXPECT_TRUE(QFile::exists(pdf));
        return pdf;
    }
    QStringList Linie(const QString& pdf)
    {
        QStringList linie;
        for (const QString& l : pomoc::StronyTekstu(pdf).value(0).split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                linie << l.simplified();
        return linie;
    }
    void TearDown() override
    {
        QPrinter& d = mir::druk::DrukarkaProgramu();
        d.setOutputFileName(staryPlik);
        d.setOutputFormat(staryFormat);
        FormaNaFolderach::TearDown();
    }
    uslugi::DaneHistoriiChoroby dane;
    QPrinter::OutputFormat staryFormat = QPrinter::NativeFormat;
    QString staryPlik;
};

TEST_F(HistoriaChoroby, Teksty)
{
    // The address as the patient's card gives it everywhere else (AdresPacjenta): blank parts go with their
    // separators.
    struct Przypadek {
        const char* opis;
        QString poradnia, miejscowosc, ulica, numer;
        QString poradniaLinia, adres;
    } const przypadki[] = {
        {"pełne", QStringLiteral("Kardiologicznej"), QStringLiteral("Kraków"), QStringLiteral(" Długa "),
         QStringLiteral("5"), QStringLiteral("PORADNI Kardiologicznej"), QStringLiteral("30-001 Kraków, Długa 5")},
        {"bez poradni i ulicy", QString(), QStringLiteral("Kraków"), QString(), QString(), QStringLiteral("PORADNI"),
         QStringLiteral("30-001 Kraków")},
        {"miejscowość z samych spacji", QString(), QStringLiteral("   "), QStringLiteral("Długa"), QStringLiteral("5"),
         QStringLiteral("PORADNI"), QStringLiteral("30-001, Długa 5")},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Ust.NazwaPoradni = c.poradnia;
        dane.EditAdres = c.miejscowosc;
        dane.EditUlica = c.ulica;
        dane.EditUlicaNumer = c.numer;
        const QStringList linie = Linie(Arkusz(QStringLiteral("historia.pdf")));
        const QString wszystko = linie.join('\n');
        for (const QString& t : {QStringLiteral("HISTORIA CHOROBY"), c.poradniaLinia, QStringLiteral("Gabinet Testowy"),
                                 QStringLiteral("ul. Długa 1, Kraków"), QStringLiteral("Nazwisko i imię Nowak Anna"),
                                 QStringLiteral("Data urodzenia 01-01-1986 Adres ") + c.adres,
                                 QStringLiteral("PESEL 86010112340 Tel. 600100200"), QStringLiteral("Data/ICD 10"),
                                 QStringLiteral("Leki: dawkowanie, ilość opakowań wypisanych.")})
            EXPECT_TRUE(wszystko.contains(t)) << t.toStdString() << "\n" << wszystko.toStdString();
        EXPECT_TRUE(wszystko.contains(QStringLiteral("Wywiad, objawy, leczenie. Badanie przedmiotowe i podmiotowe.")));
        EXPECT_FALSE(wszystko.contains(c.adres + QStringLiteral(","))) << wszystko.toStdString();
        for (const char* numer : {"Nr karty ....", "Data zarej. ....", "Nr ks. zdrowia ...."})
            EXPECT_TRUE(wszystko.contains(QString::fromUtf8(numer))) << numer;
    }
}

// The dotted lines are as long as each other, twice the longest label; the margins are the right one's
// 10 mm on the left too, for this sheet only; no footer, page number or copy.
TEST_F(HistoriaChoroby, MarginesyKropkiIBezStopki)
{
    const QString pdf = Arkusz(QStringLiteral("historia.pdf"));
    const std::vector<Slowo> slowa = Slowa(pdf);
    ASSERT_FALSE(slowa.empty());
    double lewa = 1e9;
    for (const Slowo& s : slowa)
        lewa = std::min(lewa, s.xMin);
    // The name table's label starts at the margin plus the cell's 2 px.
    const double mm10 = 10 * 72 / 25.4;
    EXPECT_NEAR(lewa, mm10 + 1.5, 2) << "text begins " << lewa << " pt from the left edge";

    // The runs of full stops, top to bottom, all end where twice the longest label would.
    std::vector<Slowo> kropki;
    for (const Slowo& s : slowa)
        if (s.tekst.size() > 5 && s.tekst.count(QLatin1Char('.')) == s.tekst.size())
            kropki.push_back(s);
    ASSERT_EQ(kropki.size(), 3u);
    EXPECT_NEAR(kropki[0].xMax, kropki[1].xMax, 3);
    EXPECT_NEAR(kropki[0].xMax, kropki[2].xMax, 3);
    EXPECT_LT(kropki[0].yMin, kropki[1].yMin);

    // Nothing under the entry table: no footer text, no page number.
    const QStringList linie = Linie(pdf);
    EXPECT_EQ(linie.last(), QStringLiteral("Leki: dawkowanie, ilość opakowań wypisanych."));

    PodgladBezKopii podglad;
    forma->ZrodloPodgladu = [&podglad]() -> mir::druk::OknoPodgladu* { return &podglad; };
    EXPECT_EQ(forma->PodgladWydruku(false, QString(), -1, true, false), 0);
    EXPECT_EQ(podglad.pokazan, 1);
    EXPECT_FALSE(podglad.przyciskPdf);
    EXPECT_FALSE(QDir(mir::DolaczDoFolderu(mir::Foldery().FolderDanych, QStringLiteral("dokumentacja"))).exists());

    // The next document starts from the usual margins again.
    forma->PrzygotujListownik(QStringLiteral("Nowak Anna"), QString(), QString());
    EXPECT_EQ(forma->Strona, mir::druk::UstawieniaStrony{});
}

TEST_F(HistoriaChoroby, StronaJakWzorzec)
{
    const QString pdf = Arkusz(QStringLiteral("historia.pdf"));
    const QImage strona = pomoc::StronaJakoObraz(pdf, 1, 96);
    ASSERT_FALSE(strona.isNull());
    const QString wzorzec = QStringLiteral(MIR_TESTS_DIR "/print/fixtures/historia_choroby.png");
    if (pomoc::ZapiszWzorzecNaZyczenie(strona, wzorzec))
        GTEST_SKIP() << "reference written to " << wzorzec.toStdString();
    const double rozne = pomoc::RozneOdWzorca(strona, wzorzec, 25);
    ASSERT_GE(rozne, 0);
    EXPECT_LT(rozne, strona.width() * strona.height() * 0.002) << rozne << " pixels differ";
}

// A picture of the preview with the sheet for a person to look at: MIR_ZRZUT_HISTORII=<prefix> writes
// <prefix>_cala.png (run under Xvfb for real fonts).
TEST_F(HistoriaChoroby, ZrzutNaZyczenie)
{
    const QByteArray prefiks = qgetenv("MIR_ZRZUT_HISTORII");
    if (prefiks.isEmpty())
        GTEST_SKIP() << "no picture asked for";
    Arkusz(QStringLiteral("historia.pdf"));
    forma->Paginuj();
    TfrmPreview okno;
    okno.UstawDokument(mir::druk::DokumentFormy(*forma), forma->UkladWydruku, forma->TytulZadaniaWydruku,
                       forma->PlikPDFZewnetrzny);
    okno.resize(1100, 900);
    okno.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&okno));
    okno.cmb->setEditText(QStringLiteral("Cała strona"));
    okno.UstawSkale();
    QTest::qWait(300);
    EXPECT_TRUE(okno.grab().save(QString::fromLocal8Bit(prefiks) + QStringLiteral("_cala.png")));
}

}  // namespace
