#pragma once
// "Powiększenie": one picture file with zoom and pan. Unlike every other window it is made anew for each
// picture, stays on top, is shown modeless and frees itself when closed, so several may be open at once.
// Open a picture through PokazPowiekszenie, which falls back to the desktop's program for a file the
// viewer does not take.
#include <QtGui/QCursor>
#include <QtWidgets/QWidget>

#include "patients/GFView.h"

class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QWheelEvent;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormPwiekszenie : public QWidget {
    Q_OBJECT
public:
    explicit TFormPwiekszenie(QWidget* parent = nullptr);
    ~TFormPwiekszenie() override;

    /// Prepares the window for one picture. True when the file exists and its extension is one of BMP,
    /// GIF, JFIF, JPG, JPEG, PNG in any letter case; the caller shows the window only then.
    bool PokazPlik(const QString& plik, const QString& tytul, const QString& opis);

    // Handlers.
    void FormResize();
    void PaintBoxZdjeciePaint();
    void PaintBoxZdjecieMouseDown(QMouseEvent* e);
    void PaintBoxZdjecieMouseMove(QMouseEvent* e);
    void PaintBoxZdjecieMouseUp(QMouseEvent* e);
    void AdvPicture1DblClick(QMouseEvent* e);
    /// True when the wheel turned over the picture (the event is then taken).
    bool FormMouseWheel(QWheelEvent* e);
    /// True when the key was handled.
    bool FormShortCut(QKeyEvent* e);
    void ButtonUpClick();
    void ButtonDownClick();
    void Button4Click();
    void Button1Click();

    mir::GFView Widok;
    QString PlikZdjecia;
    QString TytulZdjecia;
    QString OpisZdjecia;
    /// The size-all cursor: the dedicated drag cursor of other systems has no counterpart here.
    QCursor KursorPrzesuwania{Qt::SizeAllCursor};
    /// Where the refusal of an unsafe file is shown; message boxes when null.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;

    // Controls.
    QFrame* Panel1 = nullptr;
    QLabel* PanelTytul = nullptr;
    QFrame* PanelPowiekszenie = nullptr;
    QFrame* PanelPreview = nullptr;
    QScrollArea* ScrollBoxPreview = nullptr;
    QWidget* PanelZdjecieIMG = nullptr;
    QWidget* PaintBoxZdjecie = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QFrame* Panel7 = nullptr;
    QLineEdit* AdvEditData = nullptr;
    QLineEdit* AdvEditKategoria = nullptr;
    QLineEdit* AdvEdit1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QFrame* Panel4 = nullptr;
    QPushButton* ButtonUp = nullptr;
    QPushButton* ButtonDown = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* ButtonMenuObrot = nullptr;
    QFrame* PanelInneZdjecia = nullptr;

protected:
    bool eventFilter(QObject* obiekt, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    /// The pointer relative to the drawn picture, and whether it lies on it.
    bool NaObrazie(const QPointF& wPaintBox, QPoint& punkt) const;
    void UstawPrzyciski();
    void Powieksz(bool powieksz, double x, double y);
    void Przesun(double dx, double dy);

    bool wysrodkowane_ = false;
};

/// Opens a picture in a new viewer (stay-on-top, modeless) and returns it; a file the viewer refuses goes
/// to the one opener of stored paths instead (refusals shown through `komunikaty`), and null comes back.
/// A viewer owned by `wlasciciel` takes input while that window is modal.
TFormPwiekszenie* PokazPowiekszenie(const QString& plik, const QString& tytul, const QString& opis,
                                    mir::PytaniaIKomunikaty* komunikaty = nullptr, QWidget* wlasciciel = nullptr);
