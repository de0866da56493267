// The office window's patient-list export (read back by Python's csv module) and its PDF import command.
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

#include "common/ModalneOkno.h"
#include "patients/eksport/PythonCSV.h"
#include "patients/okno/OknoWizytBaza.h"
#include "patients/ui/Importcsv.h"

namespace {

// Adds nothing to its base; deriving gives these tests a suite name of their own over the same
// prepared office window.
class OknoWizytEksport : public okno_wizyt_test::OknoWizytWizyta {};

TEST_F(OknoWizytEksport, EksportZawieraWierszeBiezacegoWyszukiwania)
{
    Otworz();
    ASSERT_FALSE(HasFatalFailure());
    okno->AdvEditSzukaj->setText(QStringLiteral("Nowak"));
    QStringList oczekiwane;
    // The window's own patient query, already narrowed by the search text above.
    mir::TADOQuery& q = dm.ADOQPacjenci;
    // This walk leaves the query at its end, so the export has to go back to the first row itself.
    for (q.First(); !q.Eof(); q.Next())
        oczekiwane << q.FieldByName(QStringLiteral("NAZWISKO")).AsString();
    // With fewer than two rows neither the order nor the numbering would be tested.
    ASSERT_GE(oczekiwane.size(), 2);
    const QString plik = m_katalog.filePath(QStringLiteral("lista.csv"));
    int pytania = 0;
    // The first call answers with an empty path, as a cancelled dialog does, and the second with
    // the real one.
    okno->PlikEksportuCSV = [&] {
        ++pytania;
        return pytania == 1 ? QString() : plik;
    };
    okno->ImiNazwiskoRozpozanaOpispacjenta1->trigger();  // cancelled
    EXPECT_FALSE(QFile::exists(plik));
    okno->ImiNazwiskoRozpozanaOpispacjenta1->trigger();
    EXPECT_EQ(komunikaty.pokazane.last(), QStringLiteral("Eksport został wykonany do pliku: [") + plik + QLatin1Char(']'));
    const QList<QStringList> wiersze = eksport_test::CzytajCSVPythonem(plik);
    QStringList odczytane;
    // Row 0 is the header. Field 0 is a running number from 1 and field 2 the surname; value()
    // gives an empty text for a short row instead of failing.
    for (int i = 1; i < wiersze.size(); ++i)
        odczytane << wiersze[i].value(0) + QLatin1Char('|') + wiersze[i].value(2);
    QStringList numerowane;
    for (int i = 0; i < oczekiwane.size(); ++i)
        numerowane << QString::number(i + 1) + QLatin1Char('|') + oczekiwane[i];
    EXPECT_EQ(odczytane, numerowane);
}

TEST_F(OknoWizytEksport, ImportPDFOtwieraOknoWTrybieDrugimZeStanowiskiem)
{
    Otworz();
    ASSERT_FALSE(HasFatalFailure());
    int tryb = 0, stanowisko = 0;
    bool pdfWidoczny = false;
    // Has to be set before the trigger: the modal window keeps trigger() from returning until it
    // is closed, here by Button5.
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        auto* f = qobject_cast<TFormImportCSV*>(w);
        ASSERT_TRUE(f);
        tryb = f->Tryb;
        stanowisko = f->IdStanowiska;
        pdfWidoczny = f->PageControl1->currentWidget() == f->TabSheetPDF;
        f->Button5->click();
    });
    okno->ImportujplikiPDF1->trigger();
    // The variables start at 0, so a window that never opened fails these checks too.
    EXPECT_EQ(tryb, 2);
    EXPECT_EQ(stanowisko, 1);
    EXPECT_TRUE(pdfWidoczny);
}

// "Plik" > "Import z CSV..." opens the import window as the configuration window does: CSV mode over every
// patient and visit; afterwards the window's own patient list is back.
TEST_F(OknoWizytEksport, ImportCSVOtwieraOknoWTrybiePierwszym)
{
    Otworz();
    ASSERT_FALSE(HasFatalFailure());
    // Kept from before the command, to compare with the query once the window has closed.
    const QString listaOkna = MirDM->ADOQPacjenci.SQL();
    int tryb = 0;
    bool csvWidoczny = false;
    QString listaImportu;
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        auto* f = qobject_cast<TFormImportCSV*>(w);
        ASSERT_TRUE(f);
        tryb = f->Tryb;
        csvWidoczny = f->PageControl1->currentWidget() == f->TabSheetPacjenci;
        // Must be read while the import window is open, as the previous query is put back
        // afterwards.
        listaImportu = MirDM->ADOQPacjenci.SQL();
        f->Button5->click();
    });
    okno->findChild<QAction*>(QStringLiteral("ImportzCSV1"))->trigger();
    EXPECT_EQ(tryb, 1);
    EXPECT_TRUE(csvWidoczny);
    EXPECT_EQ(listaImportu, QStringLiteral("select * from kartoteka order by nazwisko,imie"));
    EXPECT_EQ(MirDM->ADOQPacjenci.SQL(), listaOkna);
}

}  // namespace
