#pragma once
// "Szkicownik": point and text markers on a background picture (a body outline, a tooth chart), printed
// with the patient's name and an optional page of free text. Markers are kept in picture pixels, so the
// printout puts them where they were clicked whatever the window's size. Nothing is stored in the
// database; markers and background stay from one opening to the next.
#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QDialog>

#include <functional>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace mir {
class PytaniaIKomunikaty;
}

/// One marker, in picture pixels.
struct _SzkicItem {
    int X = 0;
    int Y = 0;
    QColor Kolor;
    QString Tekst;
    int Rozmiar = 0;  ///< a point's diameter; 0 marks a text
};

class TFormSzkicownik : public QDialog {
    Q_OBJECT
public:
    explicit TFormSzkicownik(QWidget* parent = nullptr);
    ~TFormSzkicownik() override;

    /// Markers and the extra text persist; the caller only sets the name and the background.
    void Przygotuj() {}
    int ShowModal() { return exec() == QDialog::Accepted ? 1 : 2; }

    void Odswiez();
    void RysujZnaczniki(QPainter& p, double skala, int przesuniecie);

    // Handlers.
    void FormCreate();
    void FormDestroy();
    void FormActivate();
    void Panel2Resize();
    void PaintBox1Paint();
    void PaintBox1MouseDown(const QPoint& punkt);
    void Button1Click();
    void ListBox1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void PanelKolorTekstClick(QFrame* panel);
    void Button5Click();

    /// The memo's file in the user-files folder.
    QString PlikSzablonu() const;
    /// The printed picture's file, beside the memo's.
    QString PlikWydruku() const;

    QString PlikPodkladu;
    QString NazwiskoPacjenta;
    QList<_SzkicItem> Znaczniki;
    QImage Podklad;
    QSize RozmiarObrazu;
    double SkalaPodkladu = 1;
    int PrzesuniecieX = 0;
    /// Where messages go; message boxes when null.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// For tests: the picture and colour choices in place of the dialogs (empty: the dialogs).
    std::function<QString()> WyborPliku;
    std::function<bool(QColor&)> WyborKoloru;

    QPushButton* Button1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* RadioPunkt = nullptr;
    QRadioButton* RadioTekst = nullptr;
    QGroupBox* GroupBoxLista = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QGroupBox* GroupBoxKolory = nullptr;
    QFrame* PanelKolorTekst = nullptr;
    QFrame* PanelkolorPunkt = nullptr;
    QPushButton* Button5 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* Panel2 = nullptr;
    QWidget* PaintBox1 = nullptr;
    QPlainTextEdit* MemoTrescSzablonu = nullptr;

protected:
    bool eventFilter(QObject* obiekt, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    static QColor KolorPanelu(const QFrame* panel);
    static void UstawKolorPanelu(QFrame* panel, const QColor& kolor);
    int WybranyIndeks() const;
    /// The list box's entries, one per marker in order ("Punkt" or the text).
    void OdswiezListe();
};
