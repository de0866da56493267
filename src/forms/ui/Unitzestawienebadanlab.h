#pragma once
// "Zestawienie badań laboratoryjnych": a patient's laboratory results as one table, a row per test and a
// column per examination date. The caller gives the stored text and stores TekstZestawienia afterwards,
// whatever closed the dialog. One instance serves every patient; the hidden rows are the user's choice
// for all patients and outlive each use.
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include <functional>

class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TFormZestawienieBadanLab : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TFormZestawienieBadanLab(QWidget* parent = nullptr);

    /// Prepares the dialog for one stored text, editable or read-only.
    void UstawZestawienie(const QString& tekst, bool tylkoDoOdczytu);
    void UstawWyglad();
    /// Unless read-only: the table has unsaved changes exactly when `zmieniono`.
    void UstawZmiany(bool zmieniono);
    /// Shows the dialog modally: mrOk or mrCancel.
    int ShowModal();

    // Handlers.
    bool AdvStringGrid1CanEditCell(int wiersz, int kolumna) const;
    void AdvStringGrid1EditCellDone(int wiersz, int kolumna);
    void DodajKolumne();
    void Button3Click();
    void Button2Click();
    void Button4Click();
    void ButtonZapiszClick();
    void Button1Click();
    void Ukryj1Click();
    void Pokawszystkie1Click();
    /// FormClose: unsaved changes are offered for saving; Cancel keeps the dialog open.
    void done(int wynik) override;

    bool TylkoDoOdczytu = false;
    const QString PustaData;
    QString TekstZestawienia;
    QString PacjentNazwa;
    QString PacjentDataUrodzenia;
    bool Zmieniono = false;
    /// The hidden test rows (real row numbers), shared with the forms core list that module start fills.
    QStringList& UkryteWiersze;

    /// The extra tests of the settings; empty: the settings window's list.
    std::function<QString()> ZrodloBadanDodatkowych;
    /// The printout's header lines; empty: the settings window's header memo.
    std::function<QStringList()> ZrodloNaglowka;
    /// The Yes/No/Cancel question (QMessageBox::StandardButton); empty: a message box.
    std::function<int(const QString& tytul, const QString& pytanie)> Zapytaj;

    QTableWidget* AdvStringGrid1 = nullptr;
    QPushButton* ButtonZapisz = nullptr;
    QPushButton* ButtonZamknij = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* DodajNowa = nullptr;
    QAction* WyczyscDane = nullptr;
    QAction* Usun = nullptr;
    QAction* Ukryj1 = nullptr;
    QAction* Pokawszystkie1 = nullptr;
    QPlainTextEdit* MemoBadaniaPR = nullptr;
    QPlainTextEdit* MemoAll = nullptr;
    QPlainTextEdit* MemoPom = nullptr;

private:
    void UstawKomorke(int wiersz, int kolumna, const QString& tekst);
    QString Komorka(int wiersz, int kolumna) const;
    void NowaKolumna(int kolumna);
    void ZapiszUkryte();
    /// The shown rows and every column, as the printout takes them.
    QList<QStringList> WidocznaTabela() const;

    QStringList badania_;  // names of the test rows 1 …
    bool wypelnianie_ = false;
};
