#pragma once
// The list of persons: the patients table in a grid with seven filter fields, where persons are added,
// edited and deleted and, when the list serves as a person picker, chosen.
#include "data/uslugi/UslugiPacjentow.h"
#include "patients/ListaOsob.h"

#include <QtWidgets/QDialog>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace mir {
class DataSetModel;
class PytaniaIKomunikaty;
class TADOQuery;
}  // namespace mir

class TFormBazaOsob : public QDialog, public uslugi::TFormBazaOsob {
    Q_OBJECT
public:
    /// The modal result of a choice.
    static constexpr int kWybrano = 6;

    explicit TFormBazaOsob(QWidget* parent = nullptr);

    // uslugi::TFormBazaOsob
    void Przygotuj(int trybWywolania, bool wybierz) override;
    void UstawFiltrPesel(const QString& pesel) override;
    void ZmianaFiltru() override;
    /// Clears the filters only; the caller sets its own filter and runs ZmianaFiltru.
    void AdvGlowButton5Click() override { AdvGlowButton5Click(nullptr); }
    int ShowModal() override;
    int IdWybranejOsoby() const override { return m_idWybranejOsoby; }
    QString NazwaWybranejOsoby() const override { return WybraneNazwiskoImie; }
    QString LekarzProwadzacy() const override { return WybranaJednostkaKierujaca; }

    /// The English variant's labels of the PESEL filter and the name, PESEL and birth-date columns.
    void UstawWersjeIrlandzka(bool irlandzka);

    /// Where messages go (message boxes when null).
    mir::PytaniaIKomunikaty* Komunikaty = nullptr;
    /// Replaces the question before a delete (tests); the yes/no dialog when unset.
    std::function<bool(const QString&)> ZapytajUsun;

    bool TrybWyboru = false;
    bool BlokadaFiltru = false;
    QString SortowanieSQL;
    QString WybraneNazwiskoImie, WybranaJednostkaKierujaca, WybranyTelefon, WybranyEmail;

    QLabel *LabelKarta, *LabelNazwisko, *LabelImie, *LabelPESEL, *LabelAdres, *LabelTelefon, *LabelJedKier;
    QComboBox *AdvOfficeComboBoxKARTA, *AdvOfficeComboBoxNAZWISKO, *AdvOfficeComboBoxIMIE, *AdvOfficeComboBoxPESEL,
        *AdvOfficeComboBoxAdres, *AdvOfficeComboBoxTelefon, *AdvOfficeComboBoxJedKier;
    QPushButton *AdvGlowButton5, *AdvGlowButton2;
    QTableView* DBAdvGridNabywcy;
    QPushButton *AdvGlowButton1, *AdvGlowButton3, *AdvGlowButton4, *AdvGlowButtonWybierz;
    QMenu* AdvPopupMenu1;
    QAction *MenuWybierz, *MenuDodaj, *MenuEdytuj, *MenuUsun;

    /// The grid's columns: the fixed first one has no field.
    static QStringList PolaSiatki();
    FiltryListyOsob Filtry() const;

public slots:
    void AdvGlowButton5Click(QObject* sender);
    void DodajTowar();
    void EdytujTowar();
    void UsunTowarZListy();
    void AdvGlowButtonWybierzClick();
    void AdvGlowButton2Click();
    void AdvOfficeComboBoxNAZWISKOChange();
    void DBAdvGridNabywcyClickSort(int kolumna);
    void DBAdvGridNabywcyDblClickCell(int wiersz, int kolumna);
    void FormActivate();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    mir::TADOQuery* Zapytanie() const;
    bool SaWiersze() const;
    /// Opens the list's query on `sql`; the grid follows it.
    void Otworz(const QString& sql, const QVariantList& parametry);
    mir::PytaniaIKomunikaty& K() const;

    int m_idWybranejOsoby = -1;
    int m_kolumnaSortowania = -1;
    bool m_malejaco = false;
    QString m_sql;                 // the text the list last opened its query with
    mir::DataSetModel* m_model = nullptr;
};
