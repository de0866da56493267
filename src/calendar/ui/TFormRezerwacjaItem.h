#pragma once
// "Rezerwacja": one reservation's person, service, duration, price, status, follow-up mark and referring
// unit. The editor writes nothing to Schedules: the caller stores its results after OK. Its only database
// changes go through the patient form.
#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include "data/uslugi/UslugiRejestracji.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TMirDM;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormRezerwacjaItem : public QDialog, public uslugi::TFormRezerwacjaItem {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TFormRezerwacjaItem(QWidget* parent = nullptr);
    ~TFormRezerwacjaItem() override;

    // ---- uslugi::TFormRezerwacjaItem
    void Ustaw(int idWybranegoPacjenta, int idStanowiska) override;
    void Przygotuj(int idRezerwacji, const QString& osoba, const QString& jednostkaKierujaca, const QString& opis,
                   int status, int cena, int idPacjenta, int czasTrwania, const QDateTime& poczatek,
                   const QString& imieInternet, const QString& nazwiskoInternet, const QString& telefonInternet,
                   const QString& emailInternet, int typ) override;
    int ShowModal() override { return exec(); }
    WynikRezerwacjaItem Wynik() const override;

    // ---- handlers
    void ZapiszDane();
    void ZmienOsobe(bool filtrPesel);
    /// `zPrzycisku` false: the person load of the preparation; true: the patient form.
    void EdytujDane(bool zPrzycisku);
    void WybierzZeSlownika();
    void ButtonWybierzJKClick();
    void ButtonUstawJakoDomyslnaClick();
    void KartaDrukuj();
    void ButtonSprawdzEwusClick();
    void ButtonZgodaClick();
    void FormActivate();
    bool FormShortCut(QKeyEvent* e);
    void UstawPrzyciski();

    // ---- fields
    int IdRezerwacji = -1;
    int IdPacjenta = -1;
    QString Osoba;
    QString JednostkaKierujaca;
    QString Pesel;
    QString ImieInternet, NazwiskoInternet, TelefonInternet, EmailInternet;
    QString Opis;
    int CzasTrwania = 0;
    QDateTime Poczatek;
    int Status = 0;
    int Cena = 0;
    int KolejnaWizyta = 0;
    int IdWybranegoPacjenta = -1;
    int IdStanowiska = -1;

    /// Messages and the question; null: message boxes.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    TMirDM* Dm = nullptr;
    /// The day the last-visit text counts from; invalid: today.
    QDate Dzisiaj;

    // ---- controls
    QGroupBox *GroupBoxOsoba, *GroupBoxRezerwacja;
    QLineEdit *AdvEditNazwisko, *AdvEditTelefon, *AdvEditEmail, *AdvEditPESEL, *AdvEditDataOstatniejWizyty,
        *AdvEditDataNastepnejWizyty;
    QPushButton *ButtonWybierzZmien, *ButtonEdytujNowy, *ButtonDrukuj, *ButtonSprawdzEwus, *ButtonZgoda;
    QLabel* LabelStatus;
    QPlainTextEdit* MemoOpis;
    QPushButton* Button5;
    QLineEdit *AdvEditCzasTrwania, *AdvEditData, *AdvEditCena;
    QComboBox* AdvComboBoxStatus;
    QPushButton* ButtonUstawJakoDomyslna;
    QCheckBox* CheckBoxKolejnaWizyta;
    QLineEdit* AdvEditNazwaJedKier2;
    QPushButton *ButtonWybierzJK, *Button1, *Button2;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Pokaz(const QString& tekst);
    /// What the user can change in the editor, to tell a changed reservation from the prepared one.
    QStringList StanEdycji() const;
    /// Escape: closes as Cancel, after the question when something was changed.
    void ZamknijKlawiszem();
    void TekstyWizyt();
    void OsobaTylkoDoOdczytu();

    QStringList m_stanPrzygotowany;
};
