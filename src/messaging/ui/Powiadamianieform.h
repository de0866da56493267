#pragma once
// The reminders window: the chosen day's reservations with each one's contacts and statuses, sent by SMS
// and e-mail from two templates over one SMTP session, blocked or re-armed row by row.
#include "data/uslugi/UslugiWiadomosci.h"
#include "messaging/Powiadomienia.h"

#include <QtCore/QDate>
#include <QtWidgets/QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimeEdit;
class QTreeWidget;

namespace mir {
class PytaniaIKomunikaty;
}

class TFormPowiadomienia : public QDialog, public uslugi::TFormPowiadomienia {
    Q_OBJECT
public:
    explicit TFormPowiadomienia(QWidget* parent = nullptr);

    void UstawRezerwacje(int idRezerwacji) override;
    int ShowModal() override;

    void FormActivate();
    void AdvGlowButton2Click();
    void ButtonZapiszClick();
    void AdvComboBoxDataWyslaniaChange();
    void PodgladWiadomosci();
    void Zablokujwysyanie1Click();
    void Odblokujodbiorc1Click();
    void ListViewOdbiorcySelectItem();
    void Button4Click();
    void ButtonWybierzSzablonClick();
    void AdvComboBoxSzablonSMSDropDown();
    void CheckBoxSMSClick();
    void Button1Click();
    void Button2Click();
    /// The run; true when it stopped on an error.
    bool WyslijPowiadomienia(bool sms, bool email, const QString& harmonogram);
    void PokazSaldoSMS(bool cicho);
    /// IDREZ of the selected row; -1 without one.
    int WybranaRezerwacja() const;

    QComboBox* AdvComboBoxDni = nullptr;
    QComboBox* AdvComboBoxDataWyslania = nullptr;
    QDateEdit* DataWyslania = nullptr;
    QTimeEdit* GodzinaWyslania = nullptr;
    QCheckBox* CheckBoxSMS = nullptr;
    QCheckBox* CheckBoxEmail = nullptr;
    QComboBox* AdvComboBoxSzablonSMS = nullptr;
    QComboBox* AdvComboBoxSzablonEmail = nullptr;
    QTreeWidget* ListViewOdbiorcy = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* LabelStatus = nullptr;
    QPushButton* ButtonPodglad = nullptr;
    QPushButton* ButtonZablokuj = nullptr;
    QPushButton* ButtonUsunStatus = nullptr;

    // Hooks for tests ----------------------------------------------------------------------------------------
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// Today's date (the list's day is counted from it).
    std::function<QDate()> Dzisiaj = [] { return QDate::currentDate(); };
    /// The Yes/No/Cancel question of a scheduled run; true for Yes (null: a message box).
    std::function<bool(const QString&)> Zapytaj;
    /// The rows as listed.
    const QList<mir::WierszPowiadomienia>& Wiersze() const { return m_wiersze; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    mir::PytaniaIKomunikaty& K() const;
    void WypelnijSzablony();
    void ZapiszUstawienia();
    mir::TekstyStanowiska Stanowisko(std::optional<int> id) const;

    QList<mir::WierszPowiadomienia> m_wiersze;
    QString m_tekstSMS, m_trescEmail, m_tematEmail, m_zalacznikEmail;
    /// The closing message of the last run, shown once the list is read again.
    QString m_zakonczenie;
    int m_szablonSMS = -1, m_szablonEmail = -1;
};
