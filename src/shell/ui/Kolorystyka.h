#pragma once
// The day-colour window: a description, a colour name, a colour and a list of dates of one colour entry of a
// work station. Prepared by Ustaw, shown modally, read back after OK.
#include <QtGui/QColor>
#include <QtWidgets/QDialog>

#include "shell/EdycjaStanowiska.h"

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFormKolorystyka : public QDialog {
    Q_OBJECT
public:
    explicit TFormKolorystyka(QWidget* parent = nullptr);

    /// Description, colour name, colour number as decimal text (0x00BBGGRR; white when it is no number),
    /// dates text. Four empty texts prepare a new entry.
    void Ustaw(const QString& opis, const QString& nazwa, const QString& kolor, const QString& daty);

    /// What the fields hold: description, colour name, colour number, dates.
    mir::WierszKoloru Wpis() const;
    /// Puts `w` into the fields, as Ustaw.
    void UstawWpis(const mir::WierszKoloru& w) { Ustaw(w.Opis, w.NazwaKoloru, w.KolorRGB, w.Daty); }

    /// The panel's colour, and the same as the stored signed decimal number.
    QColor Kolor() const { return m_kolor; }
    QString KolorRGB() const;
    void UstawKolor(const QColor& kolor);

    QLineEdit* AdvEditOpis;
    QLineEdit* AdvEditNazwa;
    QLabel* PanelKolor;
    QPlainTextEdit* MemoDaty;
    QCalendarWidget* MonthCalendar1;
    QPushButton* Button4;
    QPushButton* Button3;

public slots:
    void PanelKolorClick();
    void MonthCalendar1DblClick();

protected:
    bool eventFilter(QObject* obiekt, QEvent* e) override;

private:
    QColor m_kolor = Qt::white;
};
