#pragma once
// The loyalty-card window: looks a card up by number or binds one to a patient, lists its transactions with
// the balance and discount level, books points through the points dialog and, on the configuration road,
// deletes transactions or the whole card. The visit window books a visit's points through it unseen.
#include "data/uslugi/UslugiPacjentow.h"
#include "patients/KartyLojalnosciowe.h"

#include <QtCore/QDate>
#include <QtWidgets/QDialog>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace mir {
class PytaniaIKomunikaty;
}

/// The points dialog: the kind of a booking, its date, amount, points, operator and remarks.
class TFormKartaPunkty : public QDialog {
    Q_OBJECT
public:
    explicit TFormKartaPunkty(QWidget* parent = nullptr);

    /// Fills the dialog for adding or subtracting with `kwota` spent and `typ` preselected.
    void Przygotuj(bool dodawanie, int kwota, int typ);

    int Punkty = 0;
    int TypTransakcji = 0;

    QLabel* Panel1;
    QComboBox* AdvComboBoxGrupa;
    QDateEdit* DateTimePicker1;
    QLineEdit* AdvEditCena;
    QLabel* Label1;
    QLineEdit* AdvEditLiczbaPunktow;
    QLineEdit* AdvEditOsoba;
    QLineEdit* AdvEditKod;
    QPushButton* Button2;
    QPushButton* Button1;

public slots:
    void FormActivate();
    void AdvEditCenaChange();
    void Button2Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    int m_kurs = 1;
};

class TFormKartaStalego : public QDialog, public uslugi::TFormKartaStalego {
    Q_OBJECT
public:
    explicit TFormKartaStalego(QWidget* parent = nullptr);

    // State kept between uses; callers set the visit fields before loading.
    int IdPacjenta = -1;
    int IdKarty = -1;
    QString NumerKarty;
    bool ZWizyty = false;
    int PunktyWizyty = 0;
    int KwotaWizyty = 0;
    QString DataWizytyTekst;
    QString OperatorWizyty;
    QString UwagiWizyty;
    QDate DataWizyty;
    bool SprawdzPunktyWizyty = false;
    bool PunktyWizytyZapisane = false;
    int Rabat = 0;

    // uslugi::TFormKartaStalego
    void UstawZWizyty(bool zWizyty) override;
    /// Binds the window to a patient and finds or creates the patient's card; `usuwanie` shows the delete
    /// buttons. True when a card is bound.
    bool UstawPacjenta(int idPacjenta, const QString& tekst, bool usuwanie) override;
    void WczytajKarte(const QString& numer, bool tylkoTransakcje) override;
    void UstawPrzyciski() override;
    int ShowModal() override;
    void UstawDaneWizyty(const DaneWizytyKarty& d) override;
    void UstawSprawdzanieDuplikatu(bool wlaczone) override;
    bool Duplikat() const override { return PunktyWizytyZapisane; }
    bool DodajPunktyWizyty() override;
    int RabatKarty() const override { return Rabat; }

    /// Books the visit's points without showing anything.
    bool DodajPunktyWizyty(int punkty, const QDate& data, const QString& operatorWizyty, const QString& uwagi);
    /// Appends the transaction the points dialog describes and refreshes the list.
    bool ZapiszTransakcje();

    /// Where messages and questions go (message boxes when null).
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// Asks for the number of a new card; the one-line prompt unless replaced.
    std::function<bool(QString& numer)> PodajNumerKarty;

    QLineEdit* AdvEditNumer;
    QPushButton* Button2;
    QLineEdit* AdvEditNazwa;
    QLabel* EtykietaUwagi;
    QLineEdit* AdvEditUwagi;
    QLabel* HTMLabelZwolnieniaStopka;
    QTabWidget* PageControl1;
    QTreeWidget* ListViewZwolnienia;
    QPushButton* ButtonPunktyZwizyty;
    QPushButton* ButtonDodajZwolnienie;
    QPushButton* ButtonOdejmijZwolnienie;
    QPushButton* ButtonEdytujZwolnienie;
    QPushButton* ButtonUsunZwolnienie;
    QPushButton* ButtonUsunKarte;
    QPushButton* Button1;
    TFormKartaPunkty* FormKartaPunkty;

public slots:
    void Button2Click();
    void AdvEditNumerChange();
    void ListViewZwolnieniaSelectItem();
    void ButtonDodajZwolnienieClick();
    void ButtonUsunZwolnienieClick();
    void ButtonUsunKarteClick();

protected:
    bool eventFilter(QObject* obiekt, QEvent* e) override;

private:
    /// Enter in the number edit asks for the card.
    bool AdvEditNumerKeyDown(int klawisz);
    void WyczyscListe();
    mir::PytaniaIKomunikaty& K();
    bool m_wypelnianie = false;  // the number edit is being set by the program, not typed
};
