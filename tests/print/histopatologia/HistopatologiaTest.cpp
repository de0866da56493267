// The histopathology card: its lines as poppler reads them from our PDF, empty and filled, the filling of
// the clinical data and remarks, the blank areas printed as dotted lines, and the page against a stored
// picture.
#include "../WydrukTestPomoc.h"

#include "common/ZapisKomunikatow.h"
#include "data/stanowiska/Stanowiska.h"
#include "print/EksportPDF.h"
#include "print/StylWydruku.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextLayout>

#include <gtest/gtest.h>

namespace {

QString BezZnacznikow(QString t) { return t.remove(QChar(0x200B)).replace(QChar(0x00A0), QLatin1Char(' ')); }

uslugi::MigawkaFormularza Karta()
{
    uslugi::MigawkaFormularza m;
    m.Teksty = {{"AdvComboBoxMaterial", "wycinek skóry"},
                {"AdvComboBoxPobrany", "Jan Zieliński"},
                {"AdvComboBoxUtrwalony", "formalina 10%"},
                {"AdvEditPacjentPacjentNazwa", "Nowak Anna"},
                {"AdvEditPacjentPESEL", "80010112345"},
                {"wiek", "46 lat"},
                {"plec", "żeńską"},
                {"DaneKliniczne", "Zmiana barwnikowa na plecach\nod dwóch lat"},
                {"Uwagi", "Pilne"}};
    return m;
}

class KartaHistopatologiczna : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        pomoc::FormaNaFolderach::SetUp();
        staraMiejscowosc = DomyslnaMiejscowosc;
        DomyslnaMiejscowosc = QStringLiteral("Kraków");
        forma->ZrodloNaglowka = [] { return QStringLiteral("Gabinet Lekarski Testowy"); };
    }
    void TearDown() override
    {
        DomyslnaMiejscowosc = staraMiejscowosc;
        pomoc::FormaNaFolderach::TearDown();
    }

    QString Pdf(const QString& nazwa)
    {
        const QString plik = dane.filePath(nazwa);
        wspolne::ZapisKomunikatow k;
        EXPECT_EQ(ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), plik, false, &k), plik);
        return plik;
    }
    /// The lines of the PDF's text with their blanks squeezed, empty lines left out.
    QStringList Linie(const QString& pdf)
    {
        QStringList wynik;
        for (const QString& strona : pomoc::StronyTekstu(pdf))
            for (QString l : strona.split(QLatin1Char('\n'))) {
                l = l.simplified();
                if (!l.isEmpty())
                    wynik << l;
            }
        return wynik;
    }
    /// The body's paragraph that begins with `poczatek`.
    QTextBlock Akapit(const QString& poczatek)
    {
        for (QTextBlock b = forma->RichViewEdit1.begin(); b.isValid(); b = b.next())
            if (b.text().startsWith(poczatek))
                return b;
        ADD_FAILURE() << "no paragraph " << poczatek.toStdString();
        return {};
    }

    QString staraMiejscowosc;
};

QString MiejsceIData()
{
    return QStringLiteral("Kraków, ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" r.");
}

// Every label prints, empty or filled; with nothing entered the age and sex labels end their line. The
// station has no town of its own: the default one prints before the date.
TEST_F(KartaHistopatologiczna, LinesEmptyAndFilled)
{
    const struct {
        const char* nazwa;
        uslugi::MigawkaFormularza karta;
        QStringList linie;
    } przypadki[] = {
        {"empty",
         {},
         {MiejsceIData(), "KARTA BADANIA HISTOPATOLOGICZNEGO", "Nr ................", "materiał (rodzaj):",
          "przez D-ra :", "utrwalono w :", "Nazwisko i imię:", "PESEL:", "Wiek: Płeć:",
          "Dane kliniczne, początek, umiejscowienie, rozpoznanie, dzień cyklu miesiączkowego", "Uwagi",
          "pieczątka i podpis lekarza", "Otrzymano dnia:", "Rozpoznanie histopatologiczne:", "Data:"}},
        {"filled",
         Karta(),
         {MiejsceIData(), "KARTA BADANIA HISTOPATOLOGICZNEGO", "Nr ................", "materiał (rodzaj): wycinek skóry",
          "przez D-ra : Jan Zieliński", "utrwalono w : formalina 10%", "Nazwisko i imię: Nowak Anna",
          "PESEL: 80010112345", "Wiek: 46 lat Płeć: żeńską",
          "Dane kliniczne, początek, umiejscowienie, rozpoznanie, dzień cyklu miesiączkowego",
          "Zmiana barwnikowa na plecach", "od dwóch lat", "Uwagi", "Pilne", "pieczątka i podpis lekarza",
          "Otrzymano dnia:", "Rozpoznanie histopatologiczne:", "Data:"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        forma->PrzygotujSkierowanieHistopatologia(p.karta);
        EXPECT_EQ(forma->TytulDokumentu, QStringLiteral("Skierowanie na badanie histopatologiczne"));
        const QStringList linie = Linie(Pdf(QString::fromLatin1(p.nazwa) + QStringLiteral(".pdf")));
        int i = 0;
        for (const QString& o : p.linie) {
            while (i < linie.size() && linie.at(i) != o)
                ++i;
            ASSERT_LT(i, linie.size()) << "missing or out of order: " << o.toStdString() << "\nin:\n"
                                       << linie.join(QLatin1Char('\n')).toStdString();
            ++i;
        }
    }
    // The page header carries no patient line.
    EXPECT_FALSE(forma->RichViewEditHeader.toPlainText().contains(QStringLiteral("Nowak")));
}

// The clinical data and remarks are filled to 300 characters with two blanks for each one missing: 299
// characters gain two, 300 none, an empty field 600, all in the dotted-underline style.
TEST_F(KartaHistopatologiczna, ClinicalDataFilledTo300)
{
    const struct {
        int znakow, blankow;
    } przypadki[] = {{0, 600}, {1, 598}, {299, 2}, {300, 0}, {301, 0}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.znakow);
        uslugi::MigawkaFormularza m;
        m.Teksty[QStringLiteral("DaneKliniczne")] = p.znakow ? QStringLiteral("Z") + QString(p.znakow - 1, QLatin1Char('x')) : QString();
        m.Teksty[QStringLiteral("Uwagi")] = QStringLiteral("Uwaga");
        forma->PrzygotujSkierowanieHistopatologia(m);
        // Under the label and its empty line.
        const QTextBlock b = Akapit(QStringLiteral("Dane kliniczne")).next().next();
        const QString t = BezZnacznikow(b.text());
        EXPECT_EQ(t.size(), p.znakow + p.blankow);
        EXPECT_EQ(t.mid(p.znakow), QString(p.blankow, QLatin1Char(' ')));
        EXPECT_EQ(b.blockFormat().intProperty(mir::druk::NumerStyluAkapitu), 7);
        QTextFragment ostatni;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
            ostatni = it.fragment();
        EXPECT_EQ(ostatni.charFormat().intProperty(mir::druk::NumerStyluTekstu), p.blankow ? 15 : 0);
        EXPECT_EQ(BezZnacznikow(Akapit(QStringLiteral("Uwaga")).text()), QStringLiteral("Uwaga") + QString(590, QLatin1Char(' ')));
    }
}

// The empty clinical data, the empty remarks and the diagnosis area span several lines of the page.
TEST_F(KartaHistopatologiczna, BlankAreasSpanSeveralLines)
{
    forma->PrzygotujSkierowanieHistopatologia({});
    const QTextBlock dane = Akapit(QStringLiteral("Dane kliniczne")).next().next();
    const QTextBlock rozpoznanie = Akapit(QStringLiteral("Rozpoznanie histopatologiczne"));
    ASSERT_TRUE(dane.isValid() && rozpoznanie.isValid());
    EXPECT_GE(dane.layout()->lineCount(), 3);
    EXPECT_GE(rozpoznanie.layout()->lineCount(), 8);
    EXPECT_GT(rozpoznanie.layout()->lineCount(), dane.layout()->lineCount());
}

// The whole card as drawn, compared with its stored picture (the date may differ).
TEST_F(KartaHistopatologiczna, PageMatchesReference)
{
    forma->PrzygotujSkierowanieHistopatologia(Karta());
    const QImage strona = pomoc::StronaJakoObraz(Pdf(QStringLiteral("karta.pdf")), 1, 96);
    ASSERT_FALSE(strona.isNull());
    const QString wzorzec = QStringLiteral(MIR_TESTS_DIR "/print/fixtures/karta_histopatologiczna.png");
    if (pomoc::ZapiszWzorzecNaZyczenie(strona, wzorzec))
        GTEST_SKIP() << "reference written to " << wzorzec.toStdString();
    const double rozne = pomoc::RozneOdWzorca(strona, wzorzec, 25);
    ASSERT_GE(rozne, 0);
    EXPECT_LT(rozne, strona.width() * strona.height() * 0.002) << rozne << " pixels differ";
}

}  // namespace
