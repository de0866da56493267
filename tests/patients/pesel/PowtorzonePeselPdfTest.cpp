// "Lista powtórzonych numerów PESEL" through the program's own print services: the preview receives the
// list, which is written to PDF and read back by pdftotext.
#include "patients/pesel/BazaPesel.h"

#include "common/PodgladDoPdf.h"
#include "data/util/Pliki.h"
#include "print/EksportPDF.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/WyjscieWydruku.h"
#include "print/ui/UslugiWydrukowImpl.h"

#include <QtWidgets/QPlainTextEdit>

namespace pesel_test {
namespace {

using wspolne::PodgladDoPdf;

// Prints the list through the real print services and reads its text back. SetUp points the shared
// folders, the service registry and the document form's sources at this fixture; triggering the
// menu item then makes podglad write lista.pdf, and Linie returns its lines. TearDown has to undo
// these links, since they are held outside the fixture.
class PowtorzonePeselPdf : public OknoPesel {
protected:
    void SetUp() override
    {
        OknoPesel::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Ust.PokazDaneWNaglowku = false;
        // Saved before the next lines change the shared folders, so that TearDown can put them
        // back.
        stareFoldery = mir::Foldery();
        mir::Foldery().FolderDanych = FolderDanych;
        mir::Foldery().FolderKonfiguracji = katalog.path() + QStringLiteral("/konf/");
        QDir().mkpath(mir::Foldery().FolderKonfiguracji);
        mir::druk::ZarejestrujCzcionki();
        drukowanie = std::make_unique<UslugiWydrukowImpl>();
        // The registry gets a bare pointer while drukowanie keeps ownership, so TearDown clears
        // the entry before it destroys the services.
        RejestrUslug().wydruki = drukowanie.get();
        podglad.plik = katalog.filePath(QStringLiteral("lista.pdf"));
        ::FormCreateWydruk().ZrodloPodgladu = [this]() -> mir::druk::OknoPodgladu* { return &podglad; };
        ::FormCreateWydruk().ZrodloNaglowka = [] { return Okno<TFormUstawienia>().MemoNaglowek->toPlainText(); };
    }
    // The form's sources are cleared first because the preview one captures this. The window is
    // destroyed while the print services still exist.
    void TearDown() override
    {
        ::FormCreateWydruk().ZrodloPodgladu = nullptr;
        ::FormCreateWydruk().ZrodloNaglowka = nullptr;
        RejestrUslug().wydruki = nullptr;
        okno.reset();
        drukowanie.reset();
        dm->ADOQuery.Close();
        mir::Foldery() = stareFoldery;
        OknoPesel::TearDown();
    }
    QStringList Linie() { return wspolne::LiniePdf(podglad.plik); }

    std::unique_ptr<UslugiWydrukowImpl> drukowanie;
    PodgladDoPdf podglad;
    mir::FolderyProgramu stareFoldery;
};

TEST_F(PowtorzonePeselPdf, NumerowanaListaPeseliJedenastoznakowych)
{
    // Gives 80010112345 three times, 90020254321 twice, 70010112345 once, a ten-character number
    // twice and two people with a null PESEL. The person added after the loop has an empty text
    // instead of null.
    for (const char* pesel : {"90020254321", "90020254321", "80010112345", "80010112345", "80010112345",
                              "70010112345", "1234567890", "1234567890", "", ""})
        Osoba(QStringLiteral("Osoba"), QStringLiteral("A"), *pesel ? QVariant(QString::fromLatin1(pesel)) : QVariant());
    Osoba(QStringLiteral("Osoba"), QStringLiteral("B"), QStringLiteral(""));
    Pozycja("ListapowtrzonychnumerwPESEL2")->trigger();
    EXPECT_EQ(podglad.pokazan, 1);
    const QStringList l = Linie();
    const int tytul = l.indexOf(QStringLiteral("Lista powtórzonych numerów PESEL"));
    ASSERT_GE(tytul, 0) << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Gabinet lekarski"))) << l.join(QLatin1Char('\n')).toStdString();
    // The header row first, then one numbered row per repeated 11-character PESEL, in order.
    const QStringList poTytule = l.mid(tytul + 1);
    ASSERT_FALSE(poTytule.isEmpty());
    // The last column keeps its width of 100 px: its caption may take two lines.
    EXPECT_TRUE(poTytule.first().startsWith(QLatin1String("LP PESEL Liczba"))) << l.join(QLatin1Char('\n')).toStdString();
    // The whole line has to match: row number, PESEL, count. 80010112345 comes first although
    // 90020254321 was inserted earlier, so insertion order does not decide. Index 0 is the header
    // row, hence a result above 0.
    const int pierwszy = poTytule.indexOf(QStringLiteral("1 80010112345 3"));
    ASSERT_GT(pierwszy, 0) << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(poTytule.value(pierwszy + 1), QStringLiteral("2 90020254321 2"));
    const QString calosc = l.join(QLatin1Char('\n'));
    // In a row the number would be followed by a space and its count, as in "1234567890 2", hence
    // the trailing space.
    EXPECT_FALSE(calosc.contains(QLatin1String("1234567890 "))) << calosc.toStdString();
    EXPECT_FALSE(calosc.contains(QLatin1String("70010112345"))) << calosc.toStdString();
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
}

}  // namespace
}  // namespace pesel_test
