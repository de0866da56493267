#pragma once
// "Dokument": a free document, a consent, a data-protection consent or a questionnaire for one patient,
// typed or taken from a description template or the form dictionaries. Confirmed, the caller prints it;
// kinds a patient signs are written as a PDF for the signature tablet. One window for the program's life,
// prepared by its callers through its entry-dialog adapter.
#include "forms/ui/OknoWpisu.h"

#include <QtCore/QString>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class FormularzWpisuOkna;

namespace uslugi {
class FormularzWpisu;
}

class TFormDokumentOgolny : public OknoWpisu {
    Q_OBJECT
public:
    explicit TFormDokumentOgolny(QWidget* parent = nullptr);
    ~TFormDokumentOgolny() override;

    int IdPacjenta = -1;
    int IdWizyty = -1;
    /// The description-template kind: 0, 100 consent, 110 data protection, 150 information for the patient,
    /// 160 consent form or questionnaire, 200 document; 10 the general certificate.
    int Rodzaj = 0;
    /// Open the template choice on the next activation.
    bool Przygotowany = false;
    /// The PDF written last.
    QString PlikPDF;
    /// Name and number of the patient's identity document (the authorisation statement's).
    QString DokumentTozsamosci;
    /// The edits' texts at the last confirmation.
    QString Nazwa, Adres, Pesel, Telefon, Wiek;

    void FormActivate();
    void ButtonWybierzSzablonClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButtonAnkietaClick();
    void ButtonZapiszClick();
    void ButtonSignOnTabClick();

    /// Writes the PDF of a kind the patient signs into "tempPDF" and keeps its path in PlikPDF. False after
    /// "Nie można zapisać pliku PDF: " + the path, or for a kind that is not signed.
    bool ZapiszPdfTymczasowy();
    /// The name a document sent to the tablet is filed under: patient id, PESEL and the kind's ending.
    static QString NazwaDokumentu(int rodzaj, int idPacjenta, const QString& pesel);
    /// Kinds sent to the signature tablet.
    static bool DoPodpisu(int rodzaj);

    uslugi::FormularzWpisu& Wpis();
    FormularzWpisuOkna& WpisOkna();

    QLineEdit *AdvEditPacjentPacjentNazwa = nullptr, *AdvEditPacjentPESEL = nullptr,
              *AdvEditPacjentPacjentAdres = nullptr, *AdvEditNazwaTELEFON = nullptr, *AdvEditLiczbaLat = nullptr;
    QPlainTextEdit *MemoTytul = nullptr, *MemoTresc = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButtonAnkieta = nullptr;
    QPushButton *ButtonWybierzSzablon = nullptr, *ButtonSignOnTab = nullptr, *ButtonZapisz = nullptr,
                *Button1 = nullptr;
    QCheckBox *CheckBoxWstawDanePacjenta = nullptr, *CheckBoxWstawMiejsceNaPodpis = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    std::unique_ptr<FormularzWpisuOkna> wpis_;
};

/// Sets up the page writer's header and footer from the settings and the window, and writes `plik` with the
/// window's patient data and check boxes: 1 when it was written, 0 otherwise.
/// A new temporary PDF path for a document sent to the tablet ("tempPDF" is created when missing).
QString NowyPlikPdfDoPodpisu();
int UtworzPdfDokumentu(TFormDokumentOgolny& okno, const QString& plik, const QString& tytul, const QString& tekst);
/// UtworzPdfDokumentu with the window's title and text.
int ZapiszDokumentPdf(TFormDokumentOgolny& okno, const QString& plik);

/// The program's one "Dokument" window as its callers drive it.
uslugi::FormularzWpisu& FormDokumentOgolnyProgramu();
