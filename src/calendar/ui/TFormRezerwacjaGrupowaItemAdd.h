#pragma once
// One participant of a group reservation: the patient (chosen from the person list or made in the
// patient form), the places taken, the price and the status. Saving writes its rez_grupa row at once.
//
//   auto& f = Okno<TFormRezerwacjaGrupowaItemAdd>();
//   f.Przygotuj(idRezerwacji, -1, 0);
//   if (f.ShowModal() == TFormRezerwacjaGrupowaItemAdd::mrOk) reload();
#include <QtWidgets/QDialog>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class TMirDM;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormRezerwacjaGrupowaItemAdd : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TFormRezerwacjaGrupowaItemAdd(QWidget* parent = nullptr);
    ~TFormRezerwacjaGrupowaItemAdd() override;

    void Przygotuj(int idRezerwacji, int idUczestnika, int status);
    void WczytajUczestnika();
    /// Inserts or edits the participant's row; false (nothing stored) with the database's text in `blad`. An
    /// edit writes only what was changed from the row as read, and only while it still holds that: a row
    /// changed there on another station meanwhile, or deleted, is told in `blad`, and the next save writes what
    /// the form holds over the row as it is then.
    bool ZapiszUczestnika(QString* blad);
    /// `zPrzycisku` false: only the person fields from the patient row; true: the patient form.
    void EdytujDane(bool zPrzycisku);
    /// `filtrPesel`: F3, the list opened on the participant's PESEL.
    void ZmienOsobe(bool filtrPesel);
    void UstawPrzyciski();
    void ZapiszDane();
    bool FormShortCut(QKeyEvent* e);
    int ShowModal() { return exec(); }

    int IdUczestnika = -1;
    int IdRezerwacji = -1;
    int IdPacjenta = -1;
    QString NazwaOsoby;
    QString Pesel;
    bool WyslijPowiadomienie = false;

    /// Messages; null: message boxes.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// The data module; null: the program's.
    TMirDM* Dm = nullptr;

    QGroupBox* GroupBoxOsoba;
    QLineEdit *AdvEditNazwisko, *AdvEditTelefon, *AdvEditEmail, *AdvEditLiczba, *AdvEditCena;
    QPushButton *ButtonWybierzZmien, *ButtonEdytujNowy, *ButtonPowiadomienie, *Button2, *Button1;
    QComboBox* AdvComboBoxStatus;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    /// The participant's row as last read or written.
    struct Uczestnik {
        bool Jest = false;
        int IdPacjenta = -1, Status = 0, Cena = 0, Liczba = 0;
    };
    Uczestnik Odczytany;
    bool OdczytajUczestnika(Uczestnik& u, QString* blad);

    void Pokaz(const QString& tekst);
    void PokazOsobe(const QString& nazwa, const QString& pesel, const QString& telefon, const QString& email);
    void FokusNaLiczbe();
};
