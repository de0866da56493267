// The history card of an unsaved patient through the program's own print services, written to PDF where
// the preview would show it and read back by pdftotext: the sheet, the typed data, no header, no footer and
// no page number although the setting is on, and the next printout numbers its pages again.
#include "FormOsobaDokumentyTest.h"

#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "common/UruchomProgram.h"
#include "print/EksportPDF.h"
#include "print/MalowanieStron.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "print/WyjscieWydruku.h"
#include "print/ui/UslugiWydrukowImpl.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"

using namespace osoba_test;

namespace {

// The preview's pages go to a PDF the way the printer gets them (the preview's own PDF export always
// numbers its pages); once more with page numbers on, to show that this road would print them.
class PodgladDoPdf : public mir::druk::OknoPodgladu {
public:
    QString plik, plikZNumerami;
    int pokazan = 0;
    bool numeryPrzyPodgladzie = true;
    void PrzygotujPrzyciskPdf(bool) override {}
    void UstawDokument(const mir::druk::DokumentDoDruku& d, const mir::druk::UkladStron& u, const QString&,
                       const QString&) override
    {
        numeryPrzyPodgladzie = Ust.NumerStronyStopka;
        Drukuj(d, u, plik);
        const bool bylo = Ust.NumerStronyStopka;
        Ust.NumerStronyStopka = true;
        Drukuj(d, u, plikZNumerami);
        Ust.NumerStronyStopka = bylo;
    }
    static void Drukuj(const mir::druk::DokumentDoDruku& d, const mir::druk::UkladStron& u, const QString& cel)
    {
        QPrinter drukarka(QPrinter::HighResolution);
        drukarka.setOutputFormat(QPrinter::PdfFormat);
        drukarka.setOutputFileName(cel);
        EXPECT_TRUE(mir::druk::DrukujStrony(drukarka, d, u, 1, u.LiczbaStron));
    }
    void PokazModalnie() override { ++pokazan; }
    bool WybranoDrukarke() const override { return false; }
    bool CzyWydrukowano() const override { return false; }
    bool CzyDolaczycPDF() const override { return false; }
    void UstawieniaDrukarki() override {}
};

class HistoriaChorobyPdf : public FormOsobyBaza {
protected:
    void SetUp() override
    {
        FormOsobyBaza::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Ust.PokazDaneWNaglowku = false;
        Ust.NumerStronyStopka = true;
        TFormUstawienia& u = Okno<TFormUstawienia>();
        u.MemoNaglowek->setPlainText(QStringLiteral("Gabinet lekarski"));
        u.MemoStopkaUser->setPlainText(QStringLiteral("Stopka użytkownika"));
        mir::druk::ZarejestrujCzcionki();
        drukowanie = std::make_unique<UslugiWydrukowImpl>();
        RejestrUslug().wydruki = drukowanie.get();
        ::FormCreateWydruk().ZrodloPodgladu = [this]() -> mir::druk::OknoPodgladu* { return &podglad; };
        ::FormCreateWydruk().ZrodloNaglowka = [] { return Okno<TFormUstawienia>().MemoNaglowek->toPlainText(); };
    }
    void TearDown() override
    {
        ::FormCreateWydruk().ZrodloPodgladu = nullptr;
        ::FormCreateWydruk().ZrodloNaglowka = nullptr;
        RejestrUslug().wydruki = &uslugi.wydruki;
        drukowanie.reset();
        Okna::ZniszczWszystkie();
        FormOsobyBaza::TearDown();
    }
    QString Tekst(const QString& pdf)
    {
        return QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf,
                                                                                      QStringLiteral("-")}));
    }

    std::unique_ptr<UslugiWydrukowImpl> drukowanie;
    PodgladDoPdf podglad;
};

TEST_F(HistoriaChorobyPdf, UnsavedPatientsCardHasTheTypedDataAndNoPageNumber)
{
    Nowy();
    form->LENazwisko->setText(QStringLiteral("Wiśniewska"));
    form->LEImie->setText(QStringLiteral("Ewa"));
    form->EditPesel->setText(QStringLiteral("81030512347"));
    form->EditUlica->setText(QStringLiteral("Długa"));
    podglad.plik = dane.filePath(QStringLiteral("karta.pdf"));
    podglad.plikZNumerami = dane.filePath(QStringLiteral("karta_z_numerami.pdf"));
    form->Button2->click();
    ASSERT_EQ(podglad.pokazan, 1);
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
    const QString tekst = Tekst(podglad.plik);
    EXPECT_TRUE(tekst.contains(QStringLiteral("HISTORIA CHOROBY"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Wiśniewska"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("81030512347"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Strona"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Stopka użytkownika"))) << tekst.toStdString();
    EXPECT_FALSE(podglad.numeryPrzyPodgladzie);
    EXPECT_TRUE(Tekst(podglad.plikZNumerami).contains(QStringLiteral("Strona 1 z 1")));
    EXPECT_TRUE(Ust.NumerStronyStopka) << "the next printout numbers its pages again";
}

}  // namespace
