#pragma once
// "Rezerwacja" of a group: the service, duration, price and status of one group reservation and the list
// of its participants with the count of taken places. Participants are written at once by their own
// editor; the caller writes the reservation row back from the results, also after "Zamknij" when the
// taken places changed.
#include <QtCore/QDateTime>
#include <QtWidgets/QDialog>

#include "data/uslugi/UslugiRejestracji.h"

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TMirDM;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormRezerwacjaGrupowaItem : public QDialog, public uslugi::TFormRezerwacjaGrupowaItem {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    /// Columns of ListView1 after the six shown ones: the participant's id_rez_grupa and IDPAC_K.
    static constexpr int kKolumnaId = 6;
    static constexpr int kKolumnaPacjent = 7;

    explicit TFormRezerwacjaGrupowaItem(QWidget* parent = nullptr);
    ~TFormRezerwacjaGrupowaItem() override;

    // ---- uslugi::TFormRezerwacjaGrupowaItem
    void Przygotuj(int idRezerwacji, const QString& temat, const QString& opisUslugi, int status, int cena,
                   int liczbaMiejsc, int czasTrwania, const QDateTime& poczatek) override;
    void UstawIdStanowiska(int idStanowiska) override { IdStanowiska = idStanowiska; }
    int ShowModal() override { return exec(); }
    WynikRezerwacjaGrupowaItem Wynik() const override;

    void WczytajUczestnikow(int idRezerwacji);
    void WybierzZeSlownika();
    void ZapiszDane();
    void ButtonUsunClick();
    void ButtonDodajClick();
    void ButtonEdytujClick();
    void ButtonUstawJakoDomyslnaClick();
    bool FormShortCut(QKeyEvent* e);

    int IdRezerwacji = -1;
    QString Temat;
    QString OpisUslugi;
    int CzasTrwania = 0;
    QDateTime DataRezerwacji;
    int StatusRezerwacji = 0;
    int CenaRezerwacji = 0;
    int LiczbaMiejsc = 0;
    int Zajete = 0;
    int SumaCen = 0;
    int IdStanowiska = -1;
    bool WyslijPowiadomienie = false;

    /// Messages and the delete question; null: message boxes and the program's yes/no question.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    TMirDM* Dm = nullptr;

    QGroupBox *GroupBoxRezerwacja, *GroupBoxLista;
    QPlainTextEdit* MemoOpis;
    QPushButton *Button5, *ButtonUstawJakoDomyslna, *ButtonDodaj, *ButtonEdytuj, *ButtonUsun, *Button2, *Button1;
    QComboBox* AdvComboBoxStatus;
    QLineEdit *AdvEditData, *AdvEditCena, *AdvEditCzasTrwania;
    QTreeWidget* ListView1;
    QLabel* Label3;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Pokaz(const QString& tekst);
    void PokazUczestnika(int idUczestnika);
    void ZaznaczenieZmienione();
};
