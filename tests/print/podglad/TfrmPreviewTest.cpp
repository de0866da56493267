// The preview window on the offscreen platform: zoom texts, page buttons, printing into a PDF printer read
// back by poppler, the attach button across the printer-button loop, and the export by extension.
#include <algorithm>

#include "../WydrukTestPomoc.h"

#include "common/BazaZSzablonu.h"
#include "common/ModalneOkno.h"
#include "common/ZapisKomunikatow.h"
#include "data/db/MirovelBazaModule.h"
#include "print/EksportPDF.h"
#include "print/WyjscieWydruku.h"
#include "print/ui/PodgladStron.h"
#include "print/ui/TfrmPreview.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <functional>

namespace {

// Gives each test a preview window of its own beside the form and the temporary folder of the base
// class. The window's messages go to a recorder and its requests to open a file go to a list, so a
// test can assert both. The program's printer is shared by all tests, so its output settings are
// saved before a test and put back after it.
class Podglad : public pomoc::FormaNaFolderach {
protected:
    void SetUp() override
    {
        // The base goes first, because the form and the folder that the helpers below use come
        // from it.
        pomoc::FormaNaFolderach::SetUp();
        okno = std::make_unique<TfrmPreview>();
        okno->Komunikaty = &komunikaty;
        // The replacement opener keeps the path and reports success, so no viewer starts during
        // the tests. It captures this fixture, so TearDown has to take it out before the fixture
        // is gone.
        mir::UstawOtwieraczPulpitu([this](const QUrl& u) {
            otwarte << u.toLocalFile();
            return true;
        });
        QPrinter& d = mir::druk::DrukarkaProgramu();
        staryFormat = d.outputFormat();
        staryPlik = d.outputFileName();
    }
    void TearDown() override
    {
        // The name goes back before the format, because in Qt setOutputFileName can itself change
        // the format: a name ending in .pdf selects PDF output. Set last, the saved format stands.
        QPrinter& d = mir::druk::DrukarkaProgramu();
        d.setOutputFileName(staryPlik);
        d.setOutputFormat(staryFormat);
        // The window holds the address of the message recorder, so it is destroyed here, while the
        // recorder and the base's form still exist.
        okno.reset();
        mir::UstawOtwieraczPulpitu(nullptr);
        pomoc::FormaNaFolderach::TearDown();
    }
    /// A document of `linii` lines shown in the window, as the output routine gives it.
    void Pokaz(int linii)
    {
        // The order matters: the layout passed to the window is the one Paginuj works out for the
        // text just built, so paging must come after building and before UstawDokument.
        pomoc::ZbudujDokument(*forma, linii);
        forma->Paginuj();
        okno->UstawDokument(mir::druk::DokumentFormy(*forma), forma->UkladWydruku, QStringLiteral("Wydruk testowy"),
                            forma->PlikPDFZewnetrzny);
    }
    // Points the shared printer at a file in the test's folder and returns the path for reading
    // back. Call it before each print: the setting stays, so a second print without a new name
    // would write over the first file.
    QString DoPdf(const QString& nazwa)
    {
        const QString plik = dane.filePath(nazwa);
        mir::druk::DrukarkaProgramu().setOutputFormat(QPrinter::PdfFormat);
        mir::druk::DrukarkaProgramu().setOutputFileName(plik);
        return plik;
    }
    // Takes the page count from the "Pages:" line that pdfinfo prints. If the output has no such
    // line, the capture is empty and toInt gives 0, so an unreadable PDF fails a comparison with 1
    // or 2 instead of passing.
    static int Strony(const QString& pdf)
    {
        const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {pdf}));
        return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    }

    std::unique_ptr<TfrmPreview> okno;
    wspolne::ZapisKomunikatow komunikaty;
    QStringList otwarte;
    QPrinter::OutputFormat staryFormat = QPrinter::NativeFormat;
    QString staryPlik;
};

TEST_F(Podglad, OknoIPanel)
{
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Podgląd wydruku"));
    EXPECT_EQ(okno->size(), QSize(884, 569));
    EXPECT_EQ(okno->cmb->count(), 9);
    EXPECT_EQ(okno->cmb->maxVisibleItems(), 20);
    EXPECT_TRUE(okno->cmb->isEditable());
    // isVisibleTo tells whether the label would show once the window does. Plain isVisible would
    // be false here for every control, as the window has not been shown yet.
    EXPECT_FALSE(okno->LabelKom->isVisibleTo(okno.get()));
    EXPECT_TRUE(okno->ButtonDokZewPDF->font().bold());
    okno->UstawTytul(QStringLiteral("Mirovel Lekarski"));
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Mirovel Lekarski"));
    // Every control of the panel shows its whole caption within the window.
    Pokaz(5);
    // The widths compared below are final only after the layout has run, hence the show and the
    // round of events first.
    okno->show();
    QApplication::processEvents();
    // Picks the caption to measure by the kind of widget. The last branch casts without a check,
    // which holds only while the combo box is the one widget in the list that is neither a button
    // nor a label.
    const auto Napis = [](QWidget* w) {
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->text();
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        return static_cast<QComboBox*>(w)->itemText(7);  // the longest item
    };
    for (QWidget* w : std::initializer_list<QWidget*>{okno->cmb, okno->Button5, okno->Button6, okno->ButtonDokZewPDF,
                                                      okno->Button7, okno->SpeedButton1, okno->Button1, okno->Button4,
                                                      okno->Label1}) {
        EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(Napis(w))) << w->objectName().toStdString();
        // The right edge of the control is mapped to window coordinates and may at most touch the
        // window's edge: in a window 884 wide, a control starting at 800 may be 84 wide.
        EXPECT_LE(w->mapTo(okno.get(), QPoint(w->width(), 0)).x(), okno->width()) << w->objectName().toStdString();
    }
    // The caption the attach button takes after a press fits too.
    okno->ButtonDokZewPDFClick();
    EXPECT_GE(okno->ButtonDokZewPDF->width(), okno->ButtonDokZewPDF->fontMetrics().horizontalAdvance(okno->ButtonDokZewPDF->text()));
    okno->hide();
}

// Types each text into the zoom box and presses Enter, as a user would, then checks the mode, the
// percentage and the message. One window serves all the cases, so each starts from the zoom the
// previous one left.
TEST_F(Podglad, SkalaZTekstu)
{
    Pokaz(5);
    okno->show();
    struct Przypadek {
        QString tekst;
        int procent;  // 0: a fitting mode
        PodgladStron::Tryb tryb;
        bool blad;
    };
    using T = PodgladStron::Tryb;
    // The order of the rows is part of the test. A refused text must leave the zoom as it was, so
    // the four refused rows expect the 500 set by the row just before them. 10 and 500 are the
    // accepted ends of the range, 5 and 501 fall outside it.
    const Przypadek przypadki[] = {
        {QStringLiteral("75"), 75, T::Procent, false},
        {QStringLiteral("150%"), 150, T::Procent, false},
        {QStringLiteral(" 75% "), 75, T::Procent, false},
        {QStringLiteral("10"), 10, T::Procent, false},
        {QStringLiteral("500"), 500, T::Procent, false},
        {QStringLiteral("5"), 500, T::Procent, true},
        {QStringLiteral("501"), 500, T::Procent, true},
        {QStringLiteral("abc"), 500, T::Procent, true},
        {QString(), 500, T::Procent, true},
        {QStringLiteral("Szerokość strony"), 0, T::SzerokoscStrony, false},
        {QStringLiteral("Cała strona"), 0, T::CalaStrona, false},
        {QStringLiteral("100%"), 100, T::Procent, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tekst.toStdString());
        QString tytul, tekst;
        // The handler is set before Enter is pressed, because the message box runs its own event
        // loop and keyClick does not return until it closes. In accepted cases no handler is set
        // and both strings stay empty, which the checks below expect.
        if (p.blad)
            wspolne::PoOtwarciuModalnego([&](QWidget* w) {
                if (auto* box = qobject_cast<QMessageBox*>(w)) {
                    tytul = box->windowTitle();
                    tekst = box->text();
                    EXPECT_EQ(box->icon(), QMessageBox::Critical);
                }
            });
        okno->cmb->setEditText(p.tekst);
        QTest::keyClick(okno->cmb->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(tytul, p.blad ? QStringLiteral("Skala") : QString());
        EXPECT_EQ(tekst, p.blad ? QStringLiteral("Wpisz skale w zakresie od 10 do 500") : QString());
        EXPECT_EQ(okno->rvpp->TrybSkali(), p.tryb);
        // In a fitting mode the percentage depends on the size of the view, so only a lower bound
        // is checked there. A typed percentage must come back exactly.
        if (p.procent)
            EXPECT_EQ(okno->rvpp->Procent(), p.procent);
        else
            EXPECT_GT(okno->rvpp->Procent(), 10);
        // An accepted text is rewritten as the percentage in force: "75" and " 75% " both become
        // "75%", and a fitting mode's name is replaced by the percentage it worked out.
        if (!p.blad)
            EXPECT_EQ(okno->cmb->currentText(), QString::number(okno->rvpp->Procent()) + QLatin1Char('%'));
        // Enter is consumed: no default button closed the window, no item was added to the list.
        EXPECT_TRUE(okno->isVisible());
        EXPECT_EQ(okno->cmb->count(), 9);
    }
    // The whole page fits the view; the page width is wider than the whole page.
    okno->cmb->setEditText(QStringLiteral("Cała strona"));
    okno->UstawSkale();
    const int cala = okno->rvpp->Procent();
    okno->cmb->setEditText(QStringLiteral("Szerokość strony"));
    okno->UstawSkale();
    EXPECT_GT(okno->rvpp->Procent(), cala);
    okno->hide();
}

// Walks through four pages with the arrow buttons and checks that the label and the page shown
// agree, then that the buttons stand in reading order on the screen.
TEST_F(Podglad, PrzyciskiStronIEtykieta)
{
    Pokaz(230);  // four pages
    ASSERT_EQ(forma->LiczbaStron, 4);
    EXPECT_EQ(okno->Label1->text(), QStringLiteral("1 z 4"));
    // Each step starts where the last one ended: 1 to 2, to the last page 4, next stays at 4, back
    // to 3, to the first page 1, previous stays at 1. The third and sixth steps thus cover the
    // stops at both ends.
    const struct {
        QPushButton* TfrmPreview::*przycisk;
        const char* etykieta;
    } kroki[] = {
        {&TfrmPreview::Button3, "2 z 4"}, {&TfrmPreview::Button4, "4 z 4"}, {&TfrmPreview::Button3, "4 z 4"},
        {&TfrmPreview::Button2, "3 z 4"}, {&TfrmPreview::Button1, "1 z 4"}, {&TfrmPreview::Button2, "1 z 4"},
    };
    for (const auto& k : kroki) {
        QTest::mouseClick(okno.get()->*k.przycisk, Qt::LeftButton);
        EXPECT_EQ(okno->Label1->text(), QString::fromLatin1(k.etykieta));
        // The number before the first space of the label is compared with the view's own page: "3
        // z 4" gives 3. Pages count from 1 in both.
        EXPECT_EQ(okno->rvpp->Strona(), okno->Label1->text().section(QLatin1Char(' '), 0, 0).toInt());
    }
    // Left to right the arrows read "<< < > >>": first, previous, next, last.
    QList<QPushButton*> strzalki{okno->Button1, okno->Button2, okno->Button3, okno->Button4};
    // Sorting by the position in the window, not by the layout's order, tests what the user sees
    // whichever container holds the buttons.
    std::sort(strzalki.begin(), strzalki.end(), [this](QPushButton* a, QPushButton* b) {
        return a->mapTo(okno.get(), QPoint()).x() < b->mapTo(okno.get(), QPoint()).x();
    });
    QStringList napisy;
    for (QPushButton* b : strzalki)
        napisy << b->text();
    EXPECT_EQ(napisy, (QStringList{"<<", "<", ">", ">>"}));
    EXPECT_EQ(strzalki.first(), okno->Button1);
    EXPECT_EQ(strzalki.last(), okno->Button4);
    // A new document starts on its first page.
    Pokaz(5);
    EXPECT_EQ(okno->Label1->text(), QStringLiteral("1 z 1"));
}

// A report shown while it is still being built: its pages so far with more to come, nothing printed or saved
// until it is whole, which keeps the page the user went to; "Przerwij", or closing the window, asks to stop.
TEST_F(Podglad, RaportWTrakcieBudowy)
{
    pomoc::ZbudujDokument(*forma, 230);  // four pages
    ASSERT_EQ(forma->Paginuj(), 4);
    const mir::druk::DokumentDoDruku d = mir::druk::DokumentFormy(*forma);
    // Makes the layout of an unfinished report out of the finished one: a copy marked as growing,
    // cut to its first pages. The list of page starts and the page count must be cut together, and
    // the argument may not exceed the four pages there are, or resize would add empty starts.
    const auto czesc = [this](int stron) {
        mir::druk::UkladStron u = forma->UkladWydruku;
        u.Narastajacy = true;
        u.Poczatki.resize(size_t(stron));
        u.LiczbaStron = stron;
        return u;
    };
    // Collects the names of the disabled output buttons in a fixed order, so one comparison with
    // the full list shows that all five are off, and a failure names those that differ.
    const auto wylaczone = [this] {
        QStringList w;
        for (QWidget* b : std::initializer_list<QWidget*>{okno->Button5, okno->Button6, okno->ButtonDokZewPDF,
                                                          okno->Button7, okno->SpeedButton1})
            if (!b->isEnabled())
                w << b->objectName();
        return w;
    };
    const QStringList wszystkie{"Button5", "Button6", "ButtonDokZewPDF", "Button7", "SpeedButton1"};
    okno->PrzygotujPrzyciskPdf(true);
    okno->UstawTytul(QStringLiteral("Mirovel Lekarski"));
    // The call returns while the window stays open and modal, so the program can go on building
    // the report. The progress is a fraction: 0.25 is shown as 25%.
    ASSERT_TRUE(okno->PokazNarastajacy(d, czesc(2), 0.25));
    EXPECT_TRUE(okno->isVisible());
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Mirovel Lekarski – trwa przygotowanie wydruku"));
    EXPECT_TRUE(okno->isModal());
    EXPECT_EQ(okno->Label1->text(), QStringLiteral("1 z 2…"));
    EXPECT_TRUE(okno->LabelPostep->isVisible());
    EXPECT_EQ(okno->LabelPostep->text(), QStringLiteral("Trwa przygotowanie wydruku... 25%"));
    EXPECT_TRUE(okno->ButtonPrzerwij->isVisible());
    EXPECT_EQ(wylaczone(), wszystkie);
    QTest::mouseClick(okno->Button3, Qt::LeftButton);
    EXPECT_EQ(okno->Label1->text(), QStringLiteral("2 z 2…"));
    // More pages: the page shown stays.
    okno->PokazNarastajacy(d, czesc(3), 0.5);
    EXPECT_EQ(okno->Label1->text(), QStringLiteral("2 z 3…"));
    EXPECT_EQ(okno->rvpp->Strona(), 2);
    // The output routine readies the attach button while the report still grows: it waits for the whole.
    okno->PrzygotujPrzyciskPdf(true);
    EXPECT_EQ(wylaczone(), wszystkie);
    // Handing over the whole layout ends the growing state: the ellipsis, progress text and stop
    // button go, the output buttons come on, and page 2 stays shown.
    okno->UstawDokument(d, forma->UkladWydruku, QStringLiteral("Wydruk testowy"), QString());
    EXPECT_EQ(okno->Label1->text(), QStringLiteral("2 z 4"));
    // The window keeps the title set by UstawTytul. The title passed with the document is the one
    // that ends up in a printed PDF, as the printing test checks.
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Mirovel Lekarski"));
    EXPECT_TRUE(wylaczone().isEmpty()) << wylaczone().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(okno->LabelPostep->isVisible());
    EXPECT_FALSE(okno->ButtonPrzerwij->isVisible());
    EXPECT_FALSE(okno->PrzerwanoNarastajacy());
    okno->hide();

    // "Przerwij" and the window's own closing ask to stop; a report not to be shown whole closes the window.
    const std::function<void()> konce[] = {[this] { QTest::mouseClick(okno->ButtonPrzerwij, Qt::LeftButton); },
                                           [this] { okno->reject(); }};
    // The report stopped so is dropped without another word to the window: the next report shows anew.
    for (const auto& koniec : konce) {
        // A negative progress means it is unknown, and the text then carries no percentage. The
        // second pass also shows that a new report clears the stop request, since the first pass
        // left it set.
        okno->PokazNarastajacy(d, czesc(2), -1);
        EXPECT_TRUE(okno->isVisible());
        EXPECT_EQ(okno->LabelPostep->text(), QStringLiteral("Trwa przygotowanie wydruku..."));
        EXPECT_FALSE(okno->PrzerwanoNarastajacy());
        koniec();
        EXPECT_TRUE(okno->PrzerwanoNarastajacy());
        EXPECT_FALSE(okno->isVisible());
        EXPECT_EQ(okno->windowTitle(), QStringLiteral("Mirovel Lekarski"));
    }
    okno->PokazNarastajacy(d, czesc(2), 0.9);
    // Closing by the program is not a stop request, so the flag stays false here, unlike after the
    // button or reject.
    okno->ZamknijNarastajacy();
    EXPECT_FALSE(okno->isVisible());
    EXPECT_FALSE(okno->PrzerwanoNarastajacy());
}

// Prints the two-page document twice into separate files, first whole and then only the page
// shown, and reads both back with poppler.
TEST_F(Podglad, DrukujWszystkoIBiezacaStrone)
{
    Pokaz(100);  // two pages
    ASSERT_EQ(forma->LiczbaStron, 2);
    okno->PrzygotujPrzyciskPdf(true);
    const QString wszystkie = DoPdf(QStringLiteral("wszystkie.pdf"));
    QTest::mouseClick(okno->Button5, Qt::LeftButton);
    EXPECT_EQ(Strony(wszystkie), 2);
    EXPECT_TRUE(okno->Wydrukowano);
    EXPECT_FALSE(okno->DolaczPDF);

    QTest::mouseClick(okno->Button3, Qt::LeftButton);
    const QString biezaca = DoPdf(QStringLiteral("biezaca.pdf"));
    QTest::mouseClick(okno->Button6, Qt::LeftButton);
    EXPECT_EQ(Strony(biezaca), 1);
    const QStringList strony = pomoc::StronyTekstu(biezaca);
    ASSERT_EQ(strony.size(), 1);
    EXPECT_FALSE(strony[0].contains(QStringLiteral("Zażółć gęślą jaźń"))) << "page 2, not page 1";
    EXPECT_TRUE(strony[0].contains(QStringLiteral("Wiersz treści numer 100")));
    const QString info = QString::fromUtf8(wspolne::UruchomProgram(QStringLiteral("pdfinfo"), {biezaca}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Wydruk testowy\\n")))) << info.toStdString();
}

// With no printer (none set, none in the system: Qt then gives a PDF printer with no file), "Drukuj" says that
// nothing was printed and why, and the document is not taken for printed (no PDF copy offered as after a print).
TEST_F(Podglad, BezDrukarkiMowiDlaczegoINieUznajeZaWydrukowane)
{
    Pokaz(100);
    ASSERT_EQ(forma->LiczbaStron, 2);
    const QString brak = QStringLiteral("Dokument nie został wydrukowany.\r\n\r\nBrak drukarki.");
    QPrinter& d = mir::druk::DrukarkaProgramu();
    // Asked before the loop, because the first case relies on the platform's default printer.
    // Where the system has a printer that case is skipped, as the print would not have to fail
    // there.
    const bool systemBezDrukarek = QPrinterInfo::availablePrinterNames().isEmpty();
    const std::function<void()> drukarki[] = {
        // The printer as this platform gives it, when the system has none.
        [] {},
        [&d] {
            d.setOutputFormat(QPrinter::PdfFormat);
            d.setOutputFileName(QString());
        },
    };
    for (int i = 0; i < 2; ++i) {
        if (i == 0 && !systemBezDrukarek)
            continue;
        drukarki[i]();
        for (QPushButton* b : {okno->Button5, okno->Button6}) {
            okno->PrzygotujPrzyciskPdf(true);
            // Cleared before each press, so the comparison below means exactly one message for
            // this button.
            komunikaty.pokazane.clear();
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_EQ(komunikaty.pokazane, QStringList{brak}) << i << b->objectName().toStdString();
            EXPECT_FALSE(okno->Wydrukowano) << i;
            EXPECT_FALSE(okno->CzyWydrukowano()) << i;
            // Feeds the window's two answers, printed and attach, to the decision about the PDF
            // copy. A failed print must not lead to a copy or to a question about one.
            EXPECT_EQ(mir::druk::DecyzjaKopiiPdf(-1, mir::druk::UstawieniaKopiiPdf{}, okno->CzyWydrukowano(),
                                                 okno->CzyDolaczycPDF(), 7),
                      mir::druk::DecyzjaKopii::Nie);
        }
    }
    // A printer that takes the job: no message, printed.
    DoPdf(QStringLiteral("jest.pdf"));
    // The counterpart of the cases above: the same window and printer, now with a file to write
    // to, must print without a message.
    okno->PrzygotujPrzyciskPdf(true);
    komunikaty.pokazane.clear();
    QTest::mouseClick(okno->Button5, Qt::LeftButton);
    EXPECT_TRUE(komunikaty.pokazane.isEmpty());
    EXPECT_TRUE(okno->Wydrukowano);
}

TEST_F(Podglad, EksportujWylaczonyWUkladzieStalym)
{
    // The prescription comes first and the ordinary document second in the same window, so the
    // test also shows that the export button is enabled again and does not stay off.
    for (const bool recepta : {true, false}) {
        Pokaz(5);
        mir::druk::DokumentDoDruku d = mir::druk::DokumentFormy(*forma);
        d.TrybRecepty = recepta;
        okno->UstawDokument(d, forma->UkladWydruku, QString(), QString());
        // Set before show, because showing the window is what clears it. The hide at the end makes
        // the next pass show the window afresh.
        okno->WybierzDrukarke = true;
        okno->show();
        EXPECT_EQ(okno->Button7->isEnabled(), !recepta);
        EXPECT_FALSE(okno->WybierzDrukarke) << "cleared when the window is shown";
        okno->hide();
    }
}

// Exports to a given path without the file dialog and checks the message, the files in the folder,
// the path opened afterwards and the content.
TEST_F(Podglad, EksportWedlugRozszerzenia)
{
    struct Przypadek {
        const char* opis;
        QString nazwa;
        int tryb;  // 0 ordinary, 1 page images (a medical-devices order), 2 an external PDF's pages
        QString plik;  // what is written, "" none
        QString rodzaj;  // "pdf", "rtf", "kopia"
        QString komunikat;
    };
    // The extension decides the format, without regard to case, and is written in lower case:
    // raport2.PDF becomes raport2.pdf. Page images have no text to put in a DOC, and an external
    // PDF is copied as it is.
    const Przypadek przypadki[] = {
        {"pdf", QStringLiteral("raport.pdf"), 0, QStringLiteral("raport.pdf"), QStringLiteral("pdf"), {}},
        {"PDF upper case", QStringLiteral("raport2.PDF"), 0, QStringLiteral("raport2.pdf"), QStringLiteral("pdf"), {}},
        {"doc holds RTF", QStringLiteral("raport.doc"), 0, QStringLiteral("raport.doc"), QStringLiteral("rtf"), {}},
        {"rtf", QStringLiteral("raport.rtf"), 0, QStringLiteral("raport.rtf"), QStringLiteral("rtf"), {}},
        {"txt refused", QStringLiteral("raport.txt"), 0, {}, {},
         QStringLiteral("Raport można zapisać tylko do formatu RTF, DOC lub PDF")},
        {"page images to doc refused", QStringLiteral("zlecenie.doc"), 1, {}, {},
         QStringLiteral("Tego dokumentu nie można zapisać do formatu DOC!")},
        {"page images to pdf", QStringLiteral("zlecenie.pdf"), 1, QStringLiteral("zlecenie.pdf"), QStringLiteral("pdf"), {}},
        {"external PDF copied", QStringLiteral("kopia.pdf"), 2, QStringLiteral("kopia.pdf"), QStringLiteral("kopia"), {}},
    };
    const QString zewnetrzny = dane.filePath(QStringLiteral("zewnetrzny.pdf"));
    pomoc::ZbudujDokument(*forma, 100);
    // The external PDF is made by the program's own export, so the test needs no ready file. A
    // non-empty result means that it was written.
    ASSERT_FALSE(ZapiszPodgladJakoPDF(mir::druk::DokumentFormy(*forma), zewnetrzny, false, &komunikaty).isEmpty());
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        komunikaty.pokazane.clear();
        otwarte.clear();
        if (p.tryb == 2) {
            ASSERT_TRUE(forma->PrzygotujWydrukPDF(QStringLiteral("Zewnętrzny"), zewnetrzny));
            forma->Paginuj();
            okno->UstawDokument(mir::druk::DokumentFormy(*forma), forma->UkladWydruku, QString(), zewnetrzny);
        } else {
            Pokaz(5);
            mir::druk::DokumentDoDruku d = mir::druk::DokumentFormy(*forma);
            d.TrybZleceniaWyrobow = p.tryb == 1;
            okno->UstawDokument(d, forma->UkladWydruku, QString(), QString());
        }
        // A folder used for nothing else lets the listing below catch a stray or misnamed file as
        // well as a missing one.
        const QString cel = dane.filePath(QStringLiteral("eksport/") + p.nazwa);
        QDir().mkpath(QFileInfo(cel).path());
        okno->Eksportuj(cel);
        EXPECT_EQ(komunikaty.pokazane, p.komunikat.isEmpty() ? QStringList() : QStringList{p.komunikat});
        const QStringList pliki = QDir(dane.filePath(QStringLiteral("eksport"))).entryList(QDir::Files);
        EXPECT_EQ(pliki, p.plik.isEmpty() ? QStringList() : QStringList{p.plik});
        if (p.plik.isEmpty()) {
            EXPECT_TRUE(otwarte.isEmpty());
            continue;
        }
        const QString wynik = dane.filePath(QStringLiteral("eksport/") + p.plik);
        EXPECT_EQ(otwarte, QStringList{wynik});
        QFile f(wynik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray tresc = f.readAll();
        if (p.rodzaj == QStringLiteral("rtf")) {
            EXPECT_TRUE(tresc.startsWith("{\\rtf1"));
            const QString tekst = pomoc::TekstZUnrtf(wynik);
            EXPECT_TRUE(tekst.contains(QStringLiteral("Wiersz treści numer 5")));
            EXPECT_FALSE(tekst.contains(QStringLiteral("Gabinet Testowy Naglowek"))) << "the body only";
        } else if (p.rodzaj == QStringLiteral("kopia")) {
            QFile z(zewnetrzny);
            ASSERT_TRUE(z.open(QIODevice::ReadOnly));
            // Byte for byte, so a PDF produced again from the page images would fail even if it
            // looked the same.
            EXPECT_EQ(tresc, z.readAll());
        } else {
            EXPECT_EQ(Strony(wynik), 1);
        }
        // Emptied so that the next case's listing starts clean. Refused cases leave the loop
        // earlier, having just checked that the folder holds no files.
        QDir(dane.filePath(QStringLiteral("eksport"))).removeRecursively();
    }
}

TEST_F(Podglad, OknoZapisuEksportu)
{
    Pokaz(5);
    QString tytul, rozszerzenie;
    QStringList filtry;
    bool pyta = false;
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w)) {
            tytul = d->windowTitle();
            filtry = d->nameFilters();
            rozszerzenie = d->defaultSuffix();
            // Both conditions are needed: Qt asks about overwriting only in a save dialog that has
            // not switched the question off. If no dialog opens, the flag stays false and the
            // texts empty, so the checks fail.
            pyta = !d->testOption(QFileDialog::DontConfirmOverwrite) && d->acceptMode() == QFileDialog::AcceptSave;
        }
    });
    QTest::mouseClick(okno->Button7, Qt::LeftButton);
    EXPECT_EQ(tytul, QStringLiteral("Eksport do pliku DOC lub PDF"));
    EXPECT_EQ(filtry, (QStringList{QStringLiteral("Plik (*.pdf)"), QStringLiteral("Plik (*.doc)")}));
    EXPECT_EQ(rozszerzenie, QStringLiteral("pdf"));
    EXPECT_TRUE(pyta);
}

// The window through the output routine: the attach button pressed, then the printer button: the printer
// dialog, the window again with the button still pressed, and the copy made when it finally closes.
TEST_F(Podglad, PrzyciskDolaczeniaPrzezPetleDrukarki)
{
    TMirDM dm;
    QString blad;
    ASSERT_TRUE(wspolne::NowaBazaZSzablonu(dm, dane.filePath(QStringLiteral("mirovel.db")), "k", &blad))
        << blad.toStdString();
    // The global module points to a local object from here on, so it has to be put back before the
    // test returns. No ASSERT may stand in between, as it would return early and leave the pointer
    // dangling.
    TMirDM* stary = MirDM;
    MirDM = &dm;
    Ust.ZapiszJakoPDF = true;
    forma->Komunikaty = &komunikaty;
    // The output routine gets the fixture's own window, so the handlers can press its buttons. The
    // fixture keeps ownership.
    forma->ZrodloPodgladu = [this]() -> mir::druk::OknoPodgladu* { return okno.get(); };
    pomoc::ZbudujDokument(*forma, 5);
    forma->TytulDokumentu = QStringLiteral("Opis");
    forma->UstawPacjentaDokumentacji(true, 8, QString());

    QStringList przebieg;
    // Describes the attach button as its caption and whether it is enabled. Any other window gives
    // "?", so an unexpected one shows up in the recorded course instead of crashing the test.
    const auto Stan = [&](QWidget* w) {
        auto* o = qobject_cast<TfrmPreview*>(w);
        if (!o)
            return QStringLiteral("?");
        return o->ButtonDokZewPDF->text() + (o->ButtonDokZewPDF->isEnabled() ? QStringLiteral(" [on]") : QStringLiteral(" [off]"));
    };
    // Each handler is set just before the action that opens the next modal window: the preview,
    // the printer dialog, then the preview again. Setting the innermost one earlier would let it
    // catch the dialog instead of the returning preview.
    wspolne::PoOtwarciuModalnego([&](QWidget* w) {
        przebieg << Stan(w);
        QTest::mouseClick(okno->ButtonDokZewPDF, Qt::LeftButton);
        przebieg << Stan(w);
        wspolne::PoOtwarciuModalnego([&](QWidget* d) {
            przebieg << d->objectName();
            wspolne::PoOtwarciuModalnego([&](QWidget* w2) {
                przebieg << Stan(w2);
                okno->reject();
            });
        });
        okno->SpeedButton1->click();
    });
    // Blocks until the innermost handler closes the preview, so the locals captured by reference
    // are alive throughout, and the course is complete when it is compared.
    EXPECT_EQ(forma->PodgladWydruku(false, QString(), 1, true, false), 1);
    EXPECT_EQ(przebieg, (QStringList{QStringLiteral("Zapisz jako PDF do dok. zew. [on]"),
                                     QStringLiteral("Dokument został dodany [off]"), QStringLiteral("PrinterSetupDialog1"),
                                     QStringLiteral("Dokument został dodany [off]")}));
    EXPECT_TRUE(komunikaty.pytania.isEmpty());
    // The 8 in the file name is the patient number given to UstawPacjentaDokumentacji above.
    EXPECT_TRUE(QFileInfo::exists(dane.filePath(QStringLiteral("dokumentacja/dokument_p_8_1.pdf"))));
    EXPECT_TRUE(forma->DodanoDoDokumentacji);
    MirDM = stary;
}

// A picture of the window for a person to look at: MIR_ZRZUT_PODGLADU=<prefix> writes <prefix>_100.png and
// <prefix>_cala.png (run under Xvfb for real fonts).
TEST_F(Podglad, ZrzutNaZyczenie)
{
    const QByteArray prefiks = qgetenv("MIR_ZRZUT_PODGLADU");
    // An unset and an empty variable both skip the test, so an ordinary run reports it as skipped
    // and writes nothing.
    if (prefiks.isEmpty())
        GTEST_SKIP() << "no picture asked for";
    Pokaz(100);
    okno->show();
    QTest::qWaitForWindowExposed(okno.get());
    for (const auto& [tekst, nazwa] : {std::pair{QStringLiteral("100%"), "_100.png"},
                                       std::pair{QStringLiteral("Cała strona"), "_cala.png"}}) {
        okno->cmb->setEditText(tekst);
        okno->UstawSkale();
        // Gives the new zoom time to be laid out and painted before the picture is taken.
        QTest::qWait(200);
        // The prefix may hold a folder and letters beyond ASCII, hence the local encoding. A
        // prefix of /tmp/okno gives /tmp/okno_100.png, and the suffix makes Qt write a PNG.
        EXPECT_TRUE(okno->grab().save(QString::fromLocal8Bit(prefiks) + QString::fromLatin1(nazwa)));
    }
}

}  // namespace
