#pragma once
// "Lista osób z rejestracji": the reservations of Schedules filtered by day, range of stations and name. The
// office window chooses a reservation on it; the calendar finds, edits and deletes reservations through it.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtWidgets/QDialog>

#include <functional>

#include "calendar/TFormEksportDanych.h"
#include "data/uslugi/UslugiRejestracji.h"

class QAction;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class TMirDM;

namespace mir {
class PytaniaIKomunikaty;
class TADOQuery;
}  // namespace mir

class ModelListyRezerwacji;

class TFormRejestracjaLista : public QDialog, public uslugi::TFormRejestracjaLista {
    Q_OBJECT
public:
    static constexpr int mrCancel = 2;
    static constexpr int mrYes = 6;
    static constexpr int mrNo = 7;

    explicit TFormRejestracjaLista(QWidget* parent = nullptr);
    ~TFormRejestracjaLista() override;

    // ---- uslugi::TFormRejestracjaLista
    void Przygotuj(int idStanowiska, bool trybWyboru) override;
    int ShowModal() override { return exec(); }
    WynikListyRezerwacji Wynik() const override;
    bool Zmieniono() const override { return m_zmieniono; }

    // ---- handlers
    void ZmianaFiltru();
    void AdvOfficeComboBoxRezerwacjaChange();
    void AdvOfficeComboBoxNAZWAChange();
    void AdvGlowButton5Click();
    void AdvGlowButton2Click();
    void HTMLButton1Click();
    /// `kolumna` counts the fixed column as 0, as the grid's description does.
    QString DBAdvGridNabywcyGetDisplText(int kolumna, int wiersz, const QString& wartosc) const;
    /// An invalid colour: the cell keeps the grid's own.
    QColor DBAdvGridNabywcyGetCellColor(int kolumna, int wiersz) const;
    bool DBAdvGridNabywcyCanSort() const { return false; }
    void DBAdvGridNabywcyClickCell(int kolumna);
    void DBAdvGridNabywcyDblClickCell(int wiersz);
    /// True when the key was consumed.
    bool DBAdvGridNabywcyKeyDown(QKeyEvent* e);
    bool FormShortCut(QKeyEvent* e);
    void AdvGlowButtonWybierzClick();
    void Edytuj1Click();
    void UsunTowarZListy();
    void Zamknij1Click();

    // ---- fields
    bool TrybWyboru = false;
    int IdStanowiska = -1;
    bool WstrzymajFiltr = false;
    QString Sortowanie;
    int KolumnaSortowania = -1;  // the column Sortowanie sorts by
    bool SortowanieMalejace = false;
    bool PierwszeOtwarcie = true;
    WynikListyRezerwacji Wybrany;

    /// Messages and the delete question; null: the program's boxes.
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// The data module; null: the program's.
    TMirDM* Dm = nullptr;
    /// Today; tests fix it.
    std::function<QDate()> Dzisiaj;
    /// Reads the online bookings (from, to, employee id, API key, result, error text); null: the service of
    /// the settings.
    std::function<bool(const QDate&, const QDate&, const QString&, const QString&, RezerwacjaOnlineItemLista&,
                       QString&)>
        CzytnikRezerwacji;

    // ---- controls
    QComboBox *AdvOfficeComboBoxRezerwacja, *AdvOfficeComboBoxZakres, *AdvOfficeComboBoxNAZWA;
    QDateEdit* DateTimePickerDataRez;
    QPushButton *AdvGlowButton5, *AdvGlowButton2, *HTMLButton1;
    QTableView* DBAdvGridNabywcy;
    QLabel* LabelLoadOnline;
    QPushButton *AdvGlowButton3, *AdvGlowButton4, *AdvGlowButtonWybierz;
    QMenu* PopupMenu1;
    QAction *Wybierz1, *Edytuj1, *Zamknij1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TMirDM& dm() const;
    mir::TADOQuery& zapytanie() const;
    mir::PytaniaIKomunikaty& komunikaty();
    QDate dzis() const;
    void UstawPrzyciskOnline();
    bool pusta() const;
    /// The list read again after a write, on the reservation written where it is still shown.
    void odswiezPoZapisie(int idRezerwacji);

    ModelListyRezerwacji* m_model;
    bool m_zmieniono = false;
};
