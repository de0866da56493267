#pragma once
// "Testowanie podajników": a service window that prints a sample prescription on a chosen printer and
// tray, on the prescription paper or on A4. The selection stays in force afterwards.
#include "data/uslugi/UslugiWydrukow.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>

#include <functional>

class QPushButton;
class TFormCreateWydruk;

namespace mir {
class SterownikDrukarek;
class PytaniaIKomunikaty;
}  // namespace mir

/// A combo box that tells before its list opens, so that the list can be filled then.
class ListaRozwijana : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> PrzedRozwinieciem;
    void showPopup() override
    {
        if (PrzedRozwinieciem)
            PrzedRozwinieciem();
        QComboBox::showPopup();
    }
};

class TFormPodajnikiTest : public QDialog, public uslugi::TFormPodajnikiTest {
    Q_OBJECT
public:
    explicit TFormPodajnikiTest(QWidget* parent = nullptr);

    int ShowModal() override;

    /// Both printer boxes get the installed printers; their texts stay.
    void AdvComboBoxReceptaDrukarkaDropDown();
    /// The tray box of the pair whose Tag `tag` (1 or 2) names it, filled for the pair's printer.
    void AdvComboBoxReceptaDrukarkaPodajnikDropDown(int tag);
    /// Another printer in a pair empties the pair's tray box.
    void AdvComboBoxReceptaDrukarkaChange();
    void AdvComboBoxReceptaDrukarka1Change();
    /// "Recepta": the sample on the prescription paper, first pair.
    void Button1Click();
    /// "A4": the sample on A4, second pair.
    void Button2Click();

    ListaRozwijana* AdvComboBoxReceptaDrukarka;
    ListaRozwijana* AdvComboBoxReceptaDrukarkaPodajnik;
    ListaRozwijana* AdvComboBoxReceptaDrukarka1;
    ListaRozwijana* AdvComboBoxReceptaDrukarkaPodajnik1;
    QPushButton* Button1;
    QPushButton* Button2;

    /// For tests: the document form, the print system and the messages (the program's own when null).
    TFormCreateWydruk* Forma = nullptr;
    mir::SterownikDrukarek* Sterownik = nullptr;
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;

private:
    void DrukujProbke(const QString& drukarka, const QString& podajnik, const QString& papier, bool naglowekStanowiska);
};
