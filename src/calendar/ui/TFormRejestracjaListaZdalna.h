#pragma once
// "Lista osób z innej bazy danych": the reservations of one station of a second database file kept by a
// separate registration desk. A chosen reservation's person is found among the local patients, or copied
// there, so that a visit can be written for a local patient.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <functional>

#include "data/uslugi/UslugiRejestracji.h"

class QAction;
class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;
class QTableView;
class TMirDM;

namespace mir {
class DataSetModel;
class PytaniaIKomunikaty;
class TADOQuery;
}  // namespace mir

class TFormRejestracjaListaZdalna : public QDialog, public uslugi::TFormRejestracjaListaZdalna {
    Q_OBJECT
public:
    static constexpr int mrYes = 6;

    explicit TFormRejestracjaListaZdalna(QWidget* parent = nullptr);
    ~TFormRejestracjaListaZdalna() override;

    // ---- uslugi::TFormRejestracjaListaZdalna
    void Przygotuj(const QString& stanowisko, bool trybWyboru) override;
    int ShowModal() override { return exec(); }
    WynikListyZdalnej Wynik() const override;

    void ZmianaFiltru();
    /// Finds or creates the local patient of IdPacjenta (the other file's id): 0 with IdPacjenta the local
    /// id, or -1.
    int ImportujOsobe();

    // ---- handlers
    void AdvGlowButtonWybierzClick();
    void AdvGlowButton2Click();
    void AdvGlowButton5Click();
    void AdvOfficeComboBoxNAZWAChange();
    void AdvOfficeComboBoxRezerwacjaChange();
    /// `kolumna` counts the fixed column as 0.
    void DBAdvGridNabywcyClickSort(int kolumna);
    void DBAdvGridNabywcyDblClickCell(int wiersz);
    QString DBAdvGridNabywcyGetDisplText(int kolumna, const QString& wartosc) const;

    // ---- fields
    int IdPacjenta = -1;
    int IdRezerwacji = -1;
    QString Osoba, Opis;
    int Cena = 0;
    bool TrybWyboru = false;
    QString Sortowanie;
    int KolumnaSortowania = -1;
    bool SortowanieMalejace = false;
    bool WstrzymajFiltr = false;
    bool ZmianaDaty = false;
    bool PierwszeOtwarcie = true;
    QString Stanowisko;

    /// The other database file (the setting Baza); tests set it, empty: the setting's.
    QString PlikBazy;
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    TMirDM* Dm = nullptr;
    std::function<QDate()> Dzisiaj;

    // ---- controls
    QDateEdit* DateTimePickerDataRez;
    QComboBox *AdvOfficeComboBoxRezerwacja, *AdvOfficeComboBoxNAZWA, *AdvOfficeComboBoxZakres;
    QPushButton *AdvGlowButton5, *AdvGlowButton2;
    QTableView* DBAdvGridNabywcy;
    QPushButton *AdvGlowButtonDodaj, *AdvGlowButtonEdytuj, *AdvGlowButtonUsun, *AdvGlowButtonWybierz;
    QMenu* PopupMenu1;
    QAction* Wybierz1;

private:
    TMirDM& dm() const;
    mir::TADOQuery& zapytanie() const;
    mir::PytaniaIKomunikaty& komunikaty();
    QDate dzis() const;
    bool pusta() const;
    QString plik() const;

    mir::DataSetModel* m_model;
};
