#pragma once
// "Skanowanie dokumentu": pages acquired one by one from a scanner, put in order, turned or deleted, named,
// and handed to the window that asked for them as JPEG files in page order. Pages not handed over are
// deleted: on deletion, when a turned copy replaces them, on closing without acceptance and when the
// program ends with the window open.
//
// The scanner is reached through mir::Skaner (SANE); acquisition runs on a worker thread, so the window
// keeps answering, and "Anuluj" stops the device.
#include "data/uslugi/UslugiPacjentow.h"
#include "patients/Skaner.h"

#include <QtWidgets/QDialog>

#include <functional>
#include <map>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QThread;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormSkanuj : public QDialog, public uslugi::TFormSkanuj {
    Q_OBJECT
public:
    explicit TFormSkanuj(QWidget* parent = nullptr);
    ~TFormSkanuj() override;

    // uslugi::TFormSkanuj
    void Ustaw(int rodzajDokumentu, bool modalne) override;
    void Przygotuj(int tryb) override;
    bool Widoczne() const override { return isVisible(); }
    void PokazNaWierzchu() override;
    int ShowModal() override;
    QStringList StronyDokumentu() const override { return PlikiStron; }
    QString NazwaSkanu() const override { return NazwaDokumentu; }
    int Rodzaj() const override { return RodzajDokumentu; }
    void UstawZapis(int tryb, std::function<void(int)> zapisz) override;
    void Zamknij() override;

    /// The user-files folder + a new braced UUID + ".jpeg".
    QString NowaNazwaPliku() const;

    // Handlers.
    void Button3Click();
    void SpeedButton1Click(int tag);
    void ListViewStronySelectItem();
    void SpeedButtonGoraClick();
    void SpeedButtonDolClick();
    void ButtonUsunClick();
    void PaintBoxGlowneZdjeciePaint();
    void SpeedButtonZatwierdzClick();
    void Button1Click();
    void FormClose();

    /// While a page is being acquired.
    bool Skanowanie() const { return watek_ != nullptr; }

    int Tryb = 0;
    bool Modalne = true;
    int RodzajDokumentu = 0;
    bool Zatwierdzone = false;
    QString NazwaDokumentu;
    QStringList PlikiStron;
    /// Where messages go; message boxes when null.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;

    QPushButton* Button3 = nullptr;
    QLineEdit* AdvEditNazwaDookumentu = nullptr;
    QTreeWidget* ListViewStrony = nullptr;
    QPushButton* ButtonUsun = nullptr;
    QToolButton* SpeedButtonGora = nullptr;
    QToolButton* SpeedButtonDol = nullptr;
    QGroupBox* GroupBoxPodglad = nullptr;
    QWidget* PaintBoxGlowneZdjecie = nullptr;
    QGroupBox* AdvGroupBoxObrot = nullptr;
    QPushButton* SpeedButtonZatwierdz = nullptr;
    QPushButton* Button1 = nullptr;
    QProgressDialog* OknoPostepu = nullptr;

signals:
    /// An acquisition ended (after its page was added or its message shown).
    void SkanZakonczony(int kod);

protected:
    bool eventFilter(QObject* obiekt, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int wynik) override;

private:
    void Komunikat(const QString& tekst);
    QTreeWidgetItem* Wybrana() const;
    void UstawStrzalki();
    void Ponumeruj();
    void DodajStrone(const QString& plik);
    void Przenies(int oIle);
    void ZakonczSkan();
    void UsunNiezatwierdzone();

    std::map<int, std::function<void(int)>> zapisy_;
    std::shared_ptr<mir::Skaner> skaner_;
    std::shared_ptr<mir::WynikSkanu> wynik_;
    QThread* watek_ = nullptr;
    bool porzuc_ = false;  // the window closed while scanning: the page is dropped
};
