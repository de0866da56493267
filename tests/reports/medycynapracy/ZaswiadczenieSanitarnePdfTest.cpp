// Both documents put out through the output routine as PDF and read back by software we did not write:
// pdftotext (the lines, Polish letters whole), pdffonts (Tahoma embedded), qpdf (structure), and the
// certificate's page against a stored picture by ImageMagick's compare.
#include "reports/RaportyTestPomoc.h"

#include "print/WydrukTestPomoc.h"
#include "reports/ZaswiadczenieSanitarne.h"

#include "common/PodgladDoPdf.h"
#include "common/UruchomProgram.h"
#include "common/ZapisKomunikatow.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace raporty_test {
namespace {

using mir::raporty::DaneMedycynyPracy;

// The snapshot is keyed by control name, and ol is the suffix that tells the two documents'
// controls apart: empty fills the certificate's, "OL" the ruling's. A suffix that does not match
// the document built from it would leave that document looking up keys that were not filled here.
DaneMedycynyPracy Dane(const QString& ol, bool zdolny)
{
    DaneMedycynyPracy d;
    d.ImieNazwisko = QStringLiteral("Łucja Żółkiewska");
    d.Adres = QStringLiteral("00-950 Warszawa, Długa 5");
    uslugi::MigawkaFormularza& m = d.Migawka;
    auto n = [&](const char* nazwa) { return QString::fromLatin1(nazwa) + ol; };
    m.Teksty[QStringLiteral("AdvEditPESEL")] = QStringLiteral("75113012345");
    // This control does not follow the suffix rule, so its whole name is chosen: AdvComboBoxZatr
    // for an empty ol, AdvComboBoxOLCel otherwise. The PESEL above has a single key for both
    // documents.
    m.Teksty[ol.isEmpty() ? QStringLiteral("AdvComboBoxZatr") : QStringLiteral("AdvComboBoxOLCel")] =
        QStringLiteral("ubiegający się o zatrudnienie");
    // The line break matters: kOsoba expects the two halves as separate lines, with "w" before the
    // first one only.
    m.Teksty[n("MemoPraca")] = QStringLiteral("Piekarnia Złoty Kłos\nul. Młyńska 2, Gniezno");
    m.Teksty[n("AdvEditNaStanowisku")] = QStringLiteral("piekarz");
    m.Teksty[n("AdvEditDataNastepnegoBadania")] = QStringLiteral("14-12-2028");
    m.Teksty[n("RadioButtonZd")] =
        ol.isEmpty() ? QStringLiteral("zdolny(a) do wykonywania prac w procesie produkcji o obrocie żywnością")
                     : QStringLiteral("zdolny(a) do podjęcia/wykonywania prac /gdzie istnieje ryzyko przeniesienia "
                                      "zakażenia na inne osoby/ ");
    m.Teksty[n("RadioButtonNieZdl")] =
        ol.isEmpty() ? QStringLiteral("niezdolny (a) do wykonywania")
                     : QStringLiteral("niezdolny (a) do podjęcia/wykonywania prac /gdzie istnieje ryzyko "
                                      "przeniesienia zakażenia na inne osoby/ ");
    // One button of the pair is ticked and the other cleared. The buttons for permanent and
    // temporary unfitness are left unset, and with zdolny false the ruling's test still expects
    // the date beside the temporary alternative.
    m.Zaznaczenia[n("RadioButtonZd")] = zdolny;
    m.Zaznaczenia[n("RadioButtonNieZdl")] = !zdolny;
    m.Zaznaczenia[n("CheckBoxPonowneBadanie")] = true;
    return d;
}

/// The person block of both documents, as pdftotext lays it out.
const QStringList kOsoba{QStringLiteral("Pan(i) Łucja Żółkiewska"), QStringLiteral("Nr PESEL 75113012345"),
                         QStringLiteral("zamieszkały(a) w 00-950 Warszawa, Długa 5"),
                         QStringLiteral("ubiegający się o zatrudnienie"), QStringLiteral("w Piekarnia Złoty Kłos"),
                         QStringLiteral("ul. Młyńska 2, Gniezno"), QStringLiteral("na stanowisku piekarz")};

class SanitarnePdf : public FormaRaportu {
protected:
    void SetUp() override
    {
        // The base set-up goes first, because the next line dereferences forma and asks dane for a
        // path, and neither is declared in this class.
        FormaRaportu::SetUp();
        wyjscie.Podlacz(*forma, dane.filePath(QStringLiteral("zaswiadczenie.pdf")));
    }
    // Puts out whatever forma holds at that moment, so a document has to be prepared first. The
    // tests look at the file in wyjscie.podglad.plik after this call.
    QStringList Pdf() { return wyjscie.Pdf(*forma); }
    WyjsciePdf wyjscie;
};

/// The fonts pdffonts lists: all embedded, Wine's Tahoma among them in its regular and bold faces (the
/// bold one carries the titles and the chosen alternatives).
void TahomaOsadzona(const QString& pdf)
{
    // pdffonts prints a heading and a row of dashes before the fonts, hence mid(2). If the program
    // gives no output the list is empty, the loop checks nothing, and the count of Tahoma faces
    // below is what fails.
    const QStringList czcionki = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdffonts"), {pdf}))
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                     .mid(2);
    QStringList tahoma;
    for (const QString& c : czcionki) {
        // simplified() folds the column padding into single spaces. The type can be more than one
        // word, as in "CID TrueType", so the position of emb varies and is found as the first
        // field that is exactly yes or no.
        const QStringList pola = c.simplified().split(QLatin1Char(' '));
        // name, type, encoding, then the yes/no columns emb, sub and uni.
        const int emb = pola.indexOf(QRegularExpression(QStringLiteral("^(yes|no)$")));
        // A row with no yes/no field gives emb = -1, for which value() returns an empty string, so
        // the row fails here with its text instead of being read out of range.
        EXPECT_EQ(pola.value(emb), QStringLiteral("yes")) << c.toStdString();
        // The name is searched, not compared whole, because an embedded subset carries a prefix of
        // the form ABCDEF+ before the font name.
        if (pola.value(0).contains(QStringLiteral("Tahoma")))
            tahoma << pola.value(0);
    }
    // The count is exact: a third face, or one face embedded twice, fails just as a lost bold
    // does.
    EXPECT_EQ(tahoma.size(), 2) << czcionki.join('\n').toStdString();
    EXPECT_EQ(tahoma.filter(QStringLiteral("Bold")).size(), 1) << czcionki.join('\n').toStdString();
}

TEST_F(SanitarnePdf, ZaswiadczenieSanitarne)
{
    mir::raporty::PrzygotujZaswiadczenieSanitarne(*forma, Dane(QString(), true));
    const QStringList l = Pdf();
    // For a fit person the date stands in the first block and the unfit block keeps its dotted
    // blank. The long paragraphs are left out of this list, since where they wrap depends on the
    // layout; phrases from them are looked for below.
    WKolejnosci(l, QStringList{QString(66, QLatin1Char('.')),
                    QStringLiteral("Pieczęć jednostki organizacyjnej"),
                    QStringLiteral("służby medycyny pracy"),
                    QStringLiteral("(statystyczny numer identyfikacyjny REGON)"),
                    QStringLiteral("Zaświadczenie lekarskie"),
                    QStringLiteral("z badania przeprowadzonego do celów sanitarno-epidemiologicznych"),
                } + kOsoba + QStringList{
                    QStringLiteral("Data następnego badania 14-12-2028"),
                    QStringLiteral("2) wobec przeciwwskazań zdrowotnych - niezdolny (a) do wykonywania"),
                    QStringLiteral("a) trwale"),
                    QStringLiteral("b) czasowo na okres Data następnego badania ......................."),
                    QStringLiteral("(podpis i pieczęć lekarza"),
                    QStringLiteral("przeprowadzającego badanie)"),
                    QStringLiteral("POUCZENIE:"),
                    QStringLiteral("wydał zaświadczenie."),
                    QStringLiteral("Zaświadczenie zostało wydane w wyniku ponownego badania.")});
    // Joining the lines with spaces lets a phrase be found even when the page breaks it between
    // two words.
    const QString tekst = l.join(QLatin1Char(' '));
    EXPECT_TRUE(tekst.contains(QStringLiteral("stosownie do rozporządzenia Ministra Zdrowia z dnia 18 grudnia"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("1) wobec braku przeciwwskazań zdrowotnych - zdolny(a) do wykonywania prac w procesie produkcji o obrocie żywnością")))
        << tekst.toStdString();
    TahomaOsadzona(wyjscie.podglad.plik);

    // The page against its stored picture (looked at before it was stored): blocks, struck and bold
    // alternatives, the dotted signature line.
    const QImage strona = pomoc::StronaJakoObraz(wyjscie.podglad.plik, 1, 96);
    // A null image has zero width and height, so the pixel limit below would be 0; stopping here
    // also keeps such an image from being stored as the reference.
    ASSERT_FALSE(strona.isNull());
    const QString wzorzec = QStringLiteral(MIR_TESTS_DIR "/reports/medycynapracy/zaswiadczenie_sanitarne.png");
    // A run that has just written the reference has nothing independent to compare with, so it is
    // reported as skipped, not passed.
    if (pomoc::ZapiszWzorzecNaZyczenie(strona, wzorzec))
        GTEST_SKIP() << "reference written to " << wzorzec.toStdString();
    const double rozne = pomoc::RozneOdWzorca(strona, wzorzec, 25);
    // A negative result would slip under the upper limit below, so it is ruled out first. That
    // limit is 0.2% of the page: for 800 by 1000 pixels, fewer than 1600 may differ.
    ASSERT_GE(rozne, 0);
    // Anti-aliasing and hinting may move a few hundred pixels; a moved or restyled line moves thousands.
    EXPECT_LT(rozne, strona.width() * strona.height() * 0.002) << rozne << " pixels differ";
}

TEST_F(SanitarnePdf, OrzeczenieEpidemiologiczne)
{
    mir::raporty::PrzygotujOrzeczenieEpidemiologiczne(*forma, Dane(QStringLiteral("OL"), false));
    const QStringList l = Pdf();
    // The unfit case turns the blanks round: the first date is dotted and 14-12-2028 stands beside
    // the temporary alternative.
    WKolejnosci(l, QStringList{QString(88, QLatin1Char('.')),
                    QStringLiteral("pieczęć zakładu opieki zdrowotnej lub lekarza prywatnie praktykującego"),
                    QStringLiteral("prowadzącego badanie profilaktyczne i numer identyfikacyjny REGON"),
                    QStringLiteral("Orzeczenie lekarskie"),
                    QStringLiteral("do celów epidemiologicznych"),
                } + kOsoba + QStringList{
                    QStringLiteral("Data następnego badania .............................."),
                    QStringLiteral("a) trwale"),
                    QStringLiteral("b) czasowo na okres Data następnego badania 14-12-2028"),
                    QStringLiteral("(podpis i pieczęć lekarza"),
                    QStringLiteral("POUCZENIE:"),
                    QStringLiteral("Zaświadczenie zostało wydane w wyniku ponownego badania.")});
    const QString tekst = l.join(QLatin1Char(' '));
    // The joined text makes this absence meaningful: a phrase wrapped over two lines would be
    // missed if the lines were searched one at a time.
    EXPECT_FALSE(tekst.contains(QStringLiteral("rozporządzenia Ministra Zdrowia z dnia 18 grudnia"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("2) wobec przeciwwskazań zdrowotnych - niezdolny (a) do podjęcia/wykonywania prac /gdzie istnieje ryzyko przeniesienia zakażenia na inne osoby/")))
        << tekst.toStdString();
    TahomaOsadzona(wyjscie.podglad.plik);
}

}  // namespace
}  // namespace raporty_test
