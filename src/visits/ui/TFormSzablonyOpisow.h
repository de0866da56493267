#pragma once
// "Lista szablonów": the description templates of SZABLONY_OPISOW over the data module's ADOQuerySzablony.
// The user filters, sorts, adds, edits and deletes templates through the template editor; in choose mode
// "Wybierz" closes the list with mrYes and the caller reads the chosen template. One instance, reused.
//
//   auto& l = RejestrUslug().wizyty->FormSzablonyOpisow();
//   l.Przygotuj(-1, true, false, true, false, false, false);
//   if (l.ShowModal() == uslugi::TFormSzablonyOpisow::mrYes) use(l.WybranySzablon());
#include "data/uslugi/UslugiWizyt.h"
#include "visits/SzablonyFormularzy.h"

#include <QtWidgets/QDialog>

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QTableView;

namespace mir {
class PytaniaIKomunikaty;
}

class ModelSzablonow;

class TFormSzablonyOpisow : public QDialog, public uslugi::TFormSzablonyOpisow {
    Q_OBJECT
public:
    static constexpr int mrCancel = 2;

    explicit TFormSzablonyOpisow(QWidget* parent = nullptr);

    // ---- uslugi::TFormSzablonyOpisow
    void Przygotuj(int wywolujacy, bool wybor, bool zgody, bool dokumenty, bool psychiatryczne, bool rodo,
                   bool ankiety) override;
    int ShowModal() override;
    SzablonOpisu WybranySzablon() const override { return Wybrany; }
    bool DodajSzablon(const QString& nazwaSzablonu, const QString& nazwaWizyty) override;

    /// Where messages and the delete question go (null: message boxes and the program's question window).
    void UstawKomunikaty(mir::PytaniaIKomunikaty* k) { m_komunikaty = k; }

    int Wywolujacy = -1;
    szablony::FiltrSzablonow Filtr;  ///< switches and sort column (kept until the program ends)
    bool WstrzymajFiltr = false;
    SzablonOpisu Wybrany;

    // ---- handlers
    /// Rebuilds and reopens the query from the filter boxes, the switches and the sort column.
    void ZmianaFiltru();
    void ButtonUsunFiltrClick();
    /// A click on a column header (0-based over the nine columns).
    void NaglowekKlikniety(int kolumna, bool malejaco);
    void DodajClick();
    void EdytujClick();
    void UsunClick();
    void WybierzClick();
    void DBAdvGridNabywcyDblClick(const QModelIndex& indeks);
    void ButtonFunkcjeClick();

    QLineEdit* EditNazwaSzablonu = nullptr;
    QLineEdit* EditNazwaWizyty = nullptr;
    QPushButton* ButtonUsunFiltr = nullptr;
    QTableView* DBAdvGridNabywcy = nullptr;
    QPushButton* ButtonWybierz = nullptr;
    QPushButton* ButtonDodaj = nullptr;
    QPushButton* ButtonEdytuj = nullptr;
    QPushButton* ButtonUsun = nullptr;
    QPushButton* ButtonFunkcje = nullptr;
    QPushButton* ButtonZamknij = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Wybierz1 = nullptr;
    QAction* Dodaj1 = nullptr;
    QAction* Edytuj1 = nullptr;
    QAction* Usun1 = nullptr;

private:
    /// Prepares and shows the editor; after OK writes the row (a new one when `nowy`). True after OK.
    bool EdytujWEdytorze(const SzablonOpisu& s, bool nowy);
    /// Writes the editor's values into a new or the current row; a failure is shown and the change cancelled.
    /// `konflikt` (when given): the save was refused for another station's change of a field it changes.
    bool ZapiszWiersz(const SzablonOpisu& w, bool nowy, bool* konflikt = nullptr);
    SzablonOpisu BiezacyWiersz() const;
    bool PustaLista() const;
    void Pokaz(const QString& tekst);

    ModelSzablonow* m_model = nullptr;
    mir::PytaniaIKomunikaty* m_komunikaty = nullptr;
};
