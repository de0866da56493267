#pragma once
// The print preview: the document of the document form page by page, with zoom; printing all pages or
// the current one, the program's printer, export to a PDF, RTF or DOC file and the request of a PDF copy
// for the patient. The window attaches nothing: the output routine reads its three flags after it closes.
#include "data/uslugi/UslugiWydrukow.h"
#include "print/WyjscieWydruku.h"

#include <QtWidgets/QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class PodgladStron;

namespace mir {
class PytaniaIKomunikaty;
}

class TfrmPreview : public QDialog, public uslugi::TfrmPreview, public mir::druk::OknoPodgladu {
    Q_OBJECT
public:
    explicit TfrmPreview(QWidget* parent = nullptr);

    // uslugi::TfrmPreview
    void UstawTytul(const QString& tytul) override;

    // What the output routine sets and reads
    void PrzygotujPrzyciskPdf(bool wlaczony) override;
    void UstawDokument(const mir::druk::DokumentDoDruku& d, const mir::druk::UkladStron& u,
                       const QString& tytulZadania, const QString& plikPdfZewnetrzny) override;
    void PokazModalnie() override;
    bool WybranoDrukarke() const override { return WybierzDrukarke; }
    bool CzyWydrukowano() const override { return Wydrukowano; }
    bool CzyDolaczycPDF() const override { return DolaczPDF; }
    void UstawieniaDrukarki() override;
    bool PokazNarastajacy(const mir::druk::DokumentDoDruku& d, const mir::druk::UkladStron& u, double czesc) override;
    bool PrzerwanoNarastajacy() const override { return przerwanoNarastajacy_; }
    void ZamknijNarastajacy() override;

    /// Applies a zoom text: a whole number of per cent from 10 to 500 (a trailing "%" allowed),
    /// "Szerokość strony" or "Cała strona"; anything else is reported and the zoom stays.
    void UstawSkale();
    /// Any of the five page-image modes: such a document cannot be saved as a word-processor file.
    bool CzyDokumentZeStron() const;
    /// The export to a chosen name, by its extension.
    void Eksportuj(const QString& plik);

    bool WybierzDrukarke = false;
    bool Wydrukowano = false;
    bool DolaczPDF = false;
    QString TytulZadania;

    /// Where the window's messages go (message boxes when null); the zoom error is always a box of its own.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;

    QComboBox* cmb;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* ButtonDokZewPDF;
    QPushButton* Button7;
    QToolButton* SpeedButton1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QLabel* Label1;
    QLabel* LabelKom;
    /// While a report is still being built: how far it got, and its "Przerwij".
    QLabel* LabelPostep;
    QPushButton* ButtonPrzerwij;
    PodgladStron* rvpp;

public slots:
    void FormActivate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void cmbExit();
    void rvppZoomChanged(int procent);
    void Button5Click();
    void Button6Click();
    void BitBtn1Click();
    void ButtonDokZewPDFClick();
    void Button7Click();

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void PokazPozycje();
    void Drukuj(int od, int doStrony);
    /// Printing and saving wait for the whole report.
    void UstawNarastanie(bool narasta);
    bool narastajacy_ = false;
    bool przerwanoNarastajacy_ = false;
    bool pdfWlaczony_ = false;  ///< the attach button's state asked for while the report grows
    QString tytul_;  ///< the window's title but for the note of a report still being built
    mir::druk::DokumentDoDruku dokument_;
    mir::druk::UkladStron uklad_;
    QString plikZewnetrzny_;
    bool skalowanie_ = false;  // a zoom message is up: the focus it takes applies nothing
};
